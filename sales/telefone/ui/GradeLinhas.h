// Read-only grids over rows of a statement, and the look-up boxes of the telephone and
// telemarketing windows.
#pragma once

#include "sales/telefone/LinhasConsulta.h"

#include <QString>

class QComboBox;
class QLayout;
class QPushButton;
class QTableWidget;

namespace kiv::platform::db {
class Connection;
}

namespace kiv::sales::telefone::ui {

struct ColunaGrade {
    QString campo;
    QString titulo;
    QString formato;   // a Decimal display format for numbers; empty: as stored
};

// A grid with the columns' titles, whole-row selection and no editing.
[[nodiscard]] QTableWidget* novaGrade(const QList<ColunaGrade>& colunas, QWidget* pai);
void preencheGrade(QTableWidget* grade, const QList<ColunaGrade>& colunas, const QList<Linha>& linhas);
[[nodiscard]] QString textoCelula(const Linha& l, const ColunaGrade& c);

// The item grid of the order look-ups: code, description, brand, quantity, price, total.
[[nodiscard]] const QList<ColunaGrade>& colunasItensPedido();
// The items of the order on row `linha` of `pedidos` into `grade` (built with the columns above);
// none when no row is current.
void preencheItensPedido(QTableWidget* grade, platform::db::Connection& conn, const QList<Linha>& pedidos, int linha);

// A button that Enter does not press, added to `l`.
[[nodiscard]] QPushButton* botao(const QString& texto, QWidget* pai, QLayout* l);

// A look-up box: an empty first entry (code 0), then the statement's rows (code, text).
void carregaCombo(QComboBox* c, platform::db::Connection& conn, const QString& sql);
[[nodiscard]] int codigoCombo(const QComboBox* c);
void posicionaCombo(QComboBox* c, int codigo);

} // namespace kiv::sales::telefone::ui
