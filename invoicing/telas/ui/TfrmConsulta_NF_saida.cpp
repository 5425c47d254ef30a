/*
 * Lists the outgoing invoices that have a transmission with an access key and lets the user pick
 * one. Each showing runs the query again through lista(), which fills the grid from qryNf.
 * Accepting, by the button or by Enter in the grid, stores nothing: the query stays open on its
 * row and chave() reads it from there, so the caller has to take the key before the window is
 * shown again.
 */
#include "invoicing/telas/ui/TfrmConsulta_NF_saida.h"

#include "invoicing/telas/ui/GradeFerramentas.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::invoicing::telas::ui {

namespace {

// The titled columns without a column of their own show the transmission's number and the invoice's dates.
const ColunaGrade kColunas[] = {
    {"chave", "Chave"},       {"nome", "Cliente"},        {"natop", "Nat. da Operação"},
    {"vprod", "Val Produtos", "#,##0.00"}, {"vnf", "Total NF", "#,##0.00"}, {"nnf", "Num NF"},
    {"demi", "Dt Emissão"},   {"dsaient", "Dt Saída"},
};

} // namespace

TfrmConsulta_NF_saida::TfrmConsulta_NF_saida(platform::db::Connection& conn, QWidget* parent)
    : QDialog(parent), qryNf(conn)
{
    setObjectName(QStringLiteral("frmConsulta_NF_saida"));
    setWindowTitle(QStringLiteral("Consulta de Notas Fiscais de Saída"));
    resize(900, 480);
    auto* v = new QVBoxLayout(this);
    grdNf = novaGrade(this, "grdNf", kColunas);
    grdNf->installEventFilter(this);
    v->addWidget(grdNf, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    btnSelecionar = new QPushButton(QStringLiteral("Selecionar"), this);
    btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
    btnSelecionar->setDefault(true);
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    botoes->addWidget(btnSelecionar);
    botoes->addWidget(btnFechar);
    v->addLayout(botoes);
    connect(btnSelecionar, &QPushButton::clicked, this, &QDialog::accept);
    // The cancel button: nothing is picked.
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    ligaGrade(grdNf, qryNf);
}

// The inner join leaves out invoices that were never transmitted, and an invoice with two keyed
// transmissions gives two rows, the higher send id first. The left joins keep an invoice without
// an order or a client, with `nome` null.
QString TfrmConsulta_NF_saida::sqlLista()
{
    // The transmission's key comes after the invoice's own columns, which hold a `chave` too.
    return QStringLiteral("select nf.*, c.nome, ne.chave, ne.nnf from nf_saida nf"
                          " join nf_saida_envios ne on ne.id_nf_saida=nf.id_nf_saida"
                          " left join pedidos p on p.num_pedido=nf.num_pedido"
                          " left join clientes c on c.id_cliente=p.codigo_cliente"
                          " where coalesce(trim(ne.chave), '') <> ''"
                          " order by nf.demi desc, ne.id_nf_saida_envio desc");
}

void TfrmConsulta_NF_saida::lista()
{
    qryNf.close();
    qryNf.setSql(sqlLista());
    qryNf.open();
    preencheGrade(grdNf, qryNf, kColunas);
}

// Follows the query's current record, not the grid's selection; a query that was not opened yet
// gives an empty text too.
QString TfrmConsulta_NF_saida::chave() const
{
    if (!qryNf.isActive() || qryNf.isEmpty())
        return {};
    return qryNf.fieldByName(QStringLiteral("chave")).asString().trimmed();
}

void TfrmConsulta_NF_saida::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    lista();
}

bool TfrmConsulta_NF_saida::eventFilter(QObject* o, QEvent* e)
{
    // Enter in the grid picks the row as the button does. Returning true ends the key here, so the
    // dialog's default button does not react to the same press.
    if (o == grdNf && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace kiv::invoicing::telas::ui
