// The check of the date fields of receivable and payable titles, as a date is typed into one.
#pragma once

#include <QDate>
#include <QString>
#include <functional>

namespace kiv::finance::receber {

// The field's value once `texto` was typed: only the mask's blanks keep `atual`; a text that is not a
// date shows "Data Inválida" through `mensagem` and keeps `atual`.
[[nodiscard]] QDate dataDigitada(const QString& texto, const QDate& atual,
                                 const std::function<void(const QString&)>& mensagem);

} // namespace kiv::finance::receber
