/*
 * Lists the Pix charges the journal holds for a day, for one register or for the whole day, and
 * totals the money received. The constructor builds an empty table, and mostra reads the journal
 * and fills the rows, the heading and the total. Nothing is written back, and mostra can be called
 * again to show another day or register.
 */
#include "sales/caixa/ui/TfrmCaixa_Pix_Recebidos.h"

#include "sales/caixa/DiarioPagamentos.h"
#include "sales/caixa/ui/ControlesCaixa.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::sales::caixa::ui {

namespace {

// How the journal's states read for the operator.
QString situacaoTexto(const QString& s)
{
    if (s == kPixAtiva)
        return QStringLiteral("Aguardando pagamento");
    if (s == kPixPaga)
        return QStringLiteral("Pago, venda não gravada");
    if (s == kPixVenda)
        return QStringLiteral("Pago, venda gravada");
    if (s == kPixCancelada)
        return QStringLiteral("Cancelada");
    if (s == kPixSemVenda)
        return QStringLiteral("Pago sem venda: conferir");
    // A state not listed above is shown as stored, so it stays visible to the operator.
    return s;
}

} // namespace

// The connection is kept by reference and used on each call to mostra, so it must outlive the
// dialog.
TfrmCaixa_Pix_Recebidos::TfrmCaixa_Pix_Recebidos(platform::db::Connection& conn, QWidget* parent)
    : QDialog(parent), m_conn(conn)
{
    setObjectName(QStringLiteral("frmCaixa_Pix_Recebidos"));
    setWindowTitle(QStringLiteral("PIX Recebidos"));
    resize(1060, 420);
    auto* v = new QVBoxLayout(this);
    lblCaixa = new QLabel(this);
    v->addWidget(lblCaixa);
    // The order of these eight titles must match the order of celulas in mostra, which fills the
    // cells by position.
    grdPix = grade(this, {QStringLiteral("Hora"), QStringLiteral("Conta"), QStringLiteral("Pedido"), QStringLiteral("Valor"),
                          QStringLiteral("Situação"), QStringLiteral("End to End"), QStringLiteral("Txid"),
                          QStringLiteral("Operador")});
    grdPix->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    v->addWidget(grdPix, 1);
    auto* fim = new QHBoxLayout;
    lblTotal = new QLabel(this);
    fim->addWidget(lblTotal, 1);
    fim->addWidget(botao(QStringLiteral("Fechar"), this, [this] { accept(); }));
    v->addLayout(fim);
}

void TfrmCaixa_Pix_Recebidos::mostra(const QDate& data, int numCaixa)
{
    lblCaixa->setText(numCaixa > 0 ? QStringLiteral("Caixa %1 de %2").arg(numCaixa).arg(data.toString(QStringLiteral("dd/MM/yyyy")))
                                   : QStringLiteral("Caixas de %1").arg(data.toString(QStringLiteral("dd/MM/yyyy"))));
    const auto linhas = diarioPix(m_conn, data, numCaixa);
    // Sets the exact number of rows, so lines left from a longer earlier list disappear.
    grdPix->setRowCount(static_cast<int>(linhas.size()));
    Decimal recebido;
    for (int i = 0; i < linhas.size(); ++i) {
        const LinhaDiarioPix& l = linhas.at(i);
        // An order number of 0 means there is none, and the cell is left blank.
        const QStringList celulas{l.hora, l.conta, l.numPedido ? QString::number(l.numPedido) : QString(),
                                  l.valor.format(u"#,##0.00"), situacaoTexto(l.situacao), l.endToEnd, l.txid, l.usuario};
        for (int c = 0; c < celulas.size(); ++c) {
            auto* it = new QTableWidgetItem(celulas.at(c));
            // Column 3 is "Valor"; if the columns are reordered, this index has to follow.
            if (c == 3)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item and deletes the one it replaces.
            grdPix->setItem(i, c, it);
        }
        // Paid charges count whether or not a sale was recorded; waiting and cancelled ones are
        // listed but not added. Charges of 10,00 (kPixVenda), 20,00 (kPixSemVenda) and 5,00
        // (kPixCancelada) give a total of 30,00.
        if (l.situacao == kPixVenda || l.situacao == kPixPaga || l.situacao == kPixSemVenda)
            recebido += l.valor;
    }
    lblTotal->setText(QStringLiteral("Total recebido em PIX: R$ %1").arg(recebido.format(u"#,##0.00")));
}

} // namespace kiv::sales::caixa::ui
