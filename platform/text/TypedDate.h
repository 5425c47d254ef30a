// A date typed into a box: the one reading of "dia/mês/ano" and the one message for a text that is not a date,
// naming the field by its caption and what was typed, so that every window refuses a bad date alike.
#pragma once

#include <QDate>
#include <QString>

namespace kiv::platform {

// `typed` as a date written dd/MM/yyyy (blanks around passed); invalid for anything else.
[[nodiscard]] inline QDate typedDate(const QString& typed)
{
    return QDate::fromString(typed.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

// The refusal of `typed` in the date field captioned `field`.
[[nodiscard]] inline QString notADateText(const QString& field, const QString& typed)
{
    return QStringLiteral("O campo %1: \"%2\" não é uma data (dia/mês/ano).").arg(field, typed.trimmed());
}

} // namespace kiv::platform
