/*
 * Finds authorised model 65 invoices by order or invoice number and gives the access key of the
 * chosen one to the caller. A search loads the query and copies its rows to the grid, which
 * ligaGrade ties to that query; the query stays open, because the key is read from its current
 * row. Selecting just accepts the dialog, so the caller runs it modally and asks for the key
 * afterwards. Cancelling closes the query, which leaves no key to take.
 */
#include "invoicing/telas/ui/TfrmNF_Saida_Referenciadas.h"

#include "invoicing/telas/AcoesNfSaida.h"
#include "invoicing/telas/ui/GradeFerramentas.h"
#include "platform/db/Connection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::invoicing::telas::ui {

namespace {

// The first text of each entry is a column of the search's select; renaming one there means
// renaming it here.
const ColunaGrade kColunas[] = {{"nnf", "Nota"}, {"num_pedido", "Pedido"}, {"chave", "Chave"}};

} // namespace

TfrmNF_Saida_Referenciadas::TfrmNF_Saida_Referenciadas(platform::db::Connection& conn, QWidget* parent)
    : QDialog(parent), qryNfce(conn)
{
    setObjectName(QStringLiteral("frmNF_Saida_Referenciadas"));
    setWindowTitle(QStringLiteral("Consulta NFCe"));
    resize(620, 380);
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Pedido ou Número da NFCe"), this));
    auto* linha = new QHBoxLayout;
    edtPesquisa = new QLineEdit(this);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    // Both the order and the NFC-e number are integers.
    edtPesquisa->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edtPesquisa));
    linha->addWidget(edtPesquisa, 1);
    btnPesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    linha->addWidget(btnPesquisar);
    v->addLayout(linha);
    grdNfce = novaGrade(this, "grdNfce", kColunas);
    v->addWidget(grdNfce, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    btnSelecionar = new QPushButton(QStringLiteral("Selecionar"), this);
    btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addWidget(btnSelecionar);
    botoes->addWidget(btnCancelar);
    v->addLayout(botoes);
    connect(btnPesquisar, &QPushButton::clicked, this, &TfrmNF_Saida_Referenciadas::btnPesquisarClick);
    connect(btnSelecionar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmNF_Saida_Referenciadas::btnCancelarClick);
    ligaGrade(grdNfce, qryNfce);
}

void TfrmNF_Saida_Referenciadas::btnPesquisarClick()
{
    const QString texto = edtPesquisa->text().trimmed();
    if (texto.isEmpty())
        return;
    qryNfce.close();
    // One typed number is compared with both columns: 120 lists the invoice of order 120 and also
    // an invoice numbered 120 of another order. The coalesce keeps rows with a null key, which a
    // bare comparison with 'AJUSTE' would drop.
    qryNfce.setSql(QStringLiteral("select ne.nnf, nf.num_pedido, ne.chave from nf_saida_envios ne"
                                  " join nf_saida nf on nf.id_nf_saida=ne.id_nf_saida"
                                  " left join pedidos p on p.num_pedido=nf.num_pedido"
                                  " where nf.modelo='65' and ne.status='AUTORIZADA' and coalesce(ne.chave, '') <> 'AJUSTE'"
                                  " and (nf.num_pedido= :pesq or ne.nnf= :pesq)"
                                  " order by ne.id_nf_saida_envio"));
    qryNfce.setParam(QStringLiteral("pesq"), texto.toLongLong());
    qryNfce.open();
    preencheGrade(grdNfce, qryNfce, kColunas);
}

void TfrmNF_Saida_Referenciadas::btnCancelarClick()
{
    qryNfce.close();
    grdNfce->setRowCount(0);
    reject();
}

QString TfrmNF_Saida_Referenciadas::chaveEscolhida() const
{
    // Before the first search and after a cancel the query is closed, and a search may find
    // nothing; both give an empty key instead of a field read without a row.
    if (!qryNfce.isActive() || qryNfce.isEmpty())
        return {};
    return qryNfce.fieldByName(QStringLiteral("chave")).asString().trimmed();
}

} // namespace kiv::invoicing::telas::ui
