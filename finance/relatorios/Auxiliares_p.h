// Small conversions the finance reports' statements and rows share.
#pragma once

#include "platform/decimal/Decimal.h"
#include "platform/report/MemoryDataSource.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace kiv::finance::relatorios::detalhe {

inline QString dma(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

inline QVariant dec(const platform::Decimal& d)
{
    return QVariant::fromValue(d);
}

// The column of a report row by its field name; -1 when it has none.
inline int campo(const platform::report::MemoryDataSource& d, const char* nome)
{
    return static_cast<int>(d.fieldNames().indexOf(QLatin1String(nome)));
}

} // namespace kiv::finance::relatorios::detalhe
