// The check of the date fields of receivable and payable titles, as a date is typed into one.
#pragma once

#include <QDate>
#include <QString>
#include <functional>

namespace kiv::finance::receber {

// The field's value once `texto` was typed: only the mask's blanks keep `atual`; a text that is not a
// date is said through `mensagem`, naming the field by its caption `campo`, and keeps `atual`.
[[nodiscard]] QDate dataDigitada(const QString& texto, const QDate& atual, const QString& campo,
                                 const std::function<void(const QString&)>& mensagem);

} // namespace kiv::finance::receber
