// Controls the cash desk's and the point of sale's windows build alike.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>

#include <functional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::sales::caixa::ui {

// A button that Enter does not press, running `acao` when clicked.
[[nodiscard]] QPushButton* botao(const QString& texto, QWidget* pai, const std::function<void()>& acao);
// A read-only grid of whole rows, one chosen at a time, without row numbers; the last column stretches.
[[nodiscard]] QTableWidget* grade(QWidget* pai, const QStringList& colunas);
// A text box, read-only when `leitura`.
[[nodiscard]] QLineEdit* campoTexto(QWidget* pai, bool leitura = false);
// A picker of a query's code and description rows (the code as text), none chosen.
void carregaCodigos(QComboBox* combo, platform::db::Connection& conn, const QString& sql);
// An amount typed with the comma and maybe thousands dots; 0 when it is no number.
[[nodiscard]] platform::Decimal valorDigitado(const QString& texto);

} // namespace kiv::sales::caixa::ui
