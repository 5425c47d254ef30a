/*
 * Fills tables and combo boxes from database rows for the telephone windows. A list of ColunaGrade
 * describes a grid: novaGrade() takes the titles from it and preencheGrade() the field names and
 * formats, so both must be given the same list in the same order. The combo helpers keep the code
 * as item data, with 0 standing for no choice.
 */
#include "sales/telefone/ui/GradeLinhas.h"

#include "platform/db/Connection.h"
#include "sales/telefone/ConsultaPedidos.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QLayout>
#include <QPushButton>
#include <QTableWidget>

namespace kiv::sales::telefone::ui {

QTableWidget* novaGrade(const QList<ColunaGrade>& colunas, QWidget* pai)
{
    auto* g = new QTableWidget(0, static_cast<int>(colunas.size()), pai);
    QStringList titulos;
    for (const auto& c : colunas)
        titulos << c.titulo;
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setVisible(false);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

QString textoCelula(const Linha& l, const ColunaGrade& c)
{
    // A null goes to texto() even in a formatted column and leaves the cell blank; decimal() would
    // read it as 0 and show a zero amount.
    if (c.formato.isEmpty() || l.value(c.campo).isNull())
        return texto(l, c.campo);
    return decimal(l, c.campo).format(c.formato);
}

void preencheGrade(QTableWidget* grade, const QList<ColunaGrade>& colunas, const QList<Linha>& linhas)
{
    // Dropping to no rows first removes the old items and the old selection, so selecting row 0
    // below is a real change and is signalled even when a row was selected before.
    grade->setRowCount(0);
    grade->setRowCount(static_cast<int>(linhas.size()));
    for (int r = 0; r < linhas.size(); ++r)
        for (int c = 0; c < colunas.size(); ++c) {
            auto* item = new QTableWidgetItem(textoCelula(linhas[r], colunas[c]));
            if (!colunas[c].formato.isEmpty())
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grade->setItem(r, c, item);
        }
    if (!linhas.isEmpty())
        grade->selectRow(0);
}

void carregaCombo(QComboBox* c, platform::db::Connection& conn, const QString& sql)
{
    // The chosen code is read before the box is cleared and looked up again afterwards, so a
    // reload keeps the choice although its position may move. A code that is no longer listed
    // falls back to the empty entry.
    const int atual = codigoCombo(c);
    c->clear();
    c->addItem(QString(), 0);
    const auto r = conn.exec(sql, {}, platform::db::Repeat::IfSafe);
    for (int i = 0; i < r.rows(); ++i)
        c->addItem(r.text(i, 1).trimmed(), r.text(i, 0).toInt());
    posicionaCombo(c, atual);
}

int codigoCombo(const QComboBox* c)
{
    // A box that has no entries yet has index -1 and counts as code 0.
    return c->currentIndex() >= 0 ? c->currentData().toInt() : 0;
}

void posicionaCombo(QComboBox* c, int codigo)
{
    const int i = c->findData(codigo);
    c->setCurrentIndex(i >= 0 ? i : 0);
}

QPushButton* botao(const QString& texto, QWidget* pai, QLayout* l)
{
    auto* b = new QPushButton(texto, pai);
    // Push buttons inside a QDialog are auto-default unless told otherwise, and Enter in a field
    // would then press one of them.
    b->setAutoDefault(false);
    l->addWidget(b);
    return b;
}

const QList<ColunaGrade>& colunasItensPedido()
{
    // Built once and kept for the life of the program, so the returned reference stays valid.
    static const QList<ColunaGrade> colunas {{QStringLiteral("codigo_produto"), QStringLiteral("Código"), {}},
                                             {QStringLiteral("descricao"), QStringLiteral("Descrição"), {}},
                                             {QStringLiteral("marca"), QStringLiteral("Marca"), {}},
                                             {QStringLiteral("quantidade"), QStringLiteral("Qtde"), QStringLiteral("####0")},
                                             {QStringLiteral("preco"), QStringLiteral("Preço"), QStringLiteral("#,##0.00")},
                                             {QStringLiteral("total"), QStringLiteral("Total"), QStringLiteral("#,##0.00")}};
    return colunas;
}

void preencheItensPedido(QTableWidget* grade, platform::db::Connection& conn, const QList<Linha>& pedidos, int linha)
{
    // A row outside the list, such as -1 from a table without a current row, clears the grid
    // without a query.
    preencheGrade(grade, colunasItensPedido(),
                  linha >= 0 && linha < pedidos.size() ? itensDoPedido(conn, inteiro(pedidos[linha], QStringLiteral("num_pedido")))
                                                       : QList<Linha> {});
}

} // namespace kiv::sales::telefone::ui
