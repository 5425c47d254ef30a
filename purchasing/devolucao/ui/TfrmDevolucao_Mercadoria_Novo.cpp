/*
 * Asks for the sales order being returned and settles whether an invoice key must go with it.
 * pesquisa looks the order up and keeps the result in m_pesquisa, which also decides the state of
 * the key field. btnOkClick passes that result back for a final check together with the number and
 * key on screen, so the search has to come first. Editing the number disables the OK button until
 * a search goes through again.
 */
#include "purchasing/devolucao/ui/TfrmDevolucao_Mercadoria_Novo.h"

#include "platform/ui/DialogService.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>

namespace kiv::purchasing::devolucao::ui {

TfrmDevolucao_Mercadoria_Novo::TfrmDevolucao_Mercadoria_Novo(ServicosDevolucao servicos, QWidget* parent)
    : BaseWindow(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmDevolucao_Mercadoria_Novo"));
    setWindowTitle(QString::fromUtf8("Nova Devolução"));
    auto* g = new QGridLayout(this);
    // One validator serves both fields. A line edit doesn't take ownership of its validator, so
    // the window is made its parent.
    const auto* digitos = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this);
    edtPedido = new QLineEdit(this);
    edtPedido->setObjectName(QStringLiteral("edtPedido"));
    edtPedido->setValidator(digitos);
    btnPesquisa = new QPushButton(QStringLiteral("..."), this);
    btnPesquisa->setObjectName(QStringLiteral("btnPesquisa"));
    edtChave = new QLineEdit(this);
    edtChave->setObjectName(QStringLiteral("edtChave"));
    edtChave->setMaxLength(44);
    edtChave->setValidator(digitos);
    lblMensagem = new QLabel(this);
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    lblMensagem->setStyleSheet(QStringLiteral("color: red"));
    chkVendaNfe = new QCheckBox(QStringLiteral("Venda com NFe"), this);
    chkVendaNfe->setObjectName(QStringLiteral("chkVendaNfe"));
    // Never put in the layout or shown; it only holds the answer found by the search.
    chkVendaNfe->setVisible(false);
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancela = new QPushButton(QStringLiteral("Cancela"), this);
    btnCancela->setObjectName(QStringLiteral("btnCancela"));
    g->addWidget(new QLabel(QStringLiteral("Pedido"), this), 0, 0);
    g->addWidget(edtPedido, 0, 1);
    g->addWidget(btnPesquisa, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Chave NFe"), this), 1, 0);
    g->addWidget(edtChave, 1, 1, 1, 2);
    g->addWidget(lblMensagem, 2, 0, 1, 3);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(btnOk);
    b->addWidget(btnCancela);
    g->addLayout(b, 3, 0, 1, 3);
    setCancelButton(btnCancela);
    connect(btnPesquisa, &QPushButton::clicked, this, [this] { pesquisa(); });
    connect(edtPedido, &QLineEdit::returnPressed, this, [this] { pesquisa(); });
    connect(edtChave, &QLineEdit::returnPressed, this, [this] { btnOkClick(); });
    // textEdited fires for the user's typing but not for setText, so filling in an order chosen
    // from the list doesn't trigger this. Typing does, since the last search no longer matches the
    // number.
    connect(edtPedido, &QLineEdit::textEdited, this, [this] {
        btnOk->setEnabled(false);
        lblMensagem->clear();
    });
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancela, &QPushButton::clicked, this, [this] { btnCancelaClick(); });
}

// Empties the form and leaves OK disabled, so a new entry starts with a search.
void TfrmDevolucao_Mercadoria_Novo::FormShow()
{
    edtPedido->clear();
    edtChave->clear();
    chkVendaNfe->setChecked(false);
    edtChave->setEnabled(true);
    btnOk->setEnabled(false);
    lblMensagem->clear();
    edtPedido->setFocus();
}

// Runs from the search button and from Enter in the order field. An empty field opens the order
// picker first; a typed number is looked up directly.
void TfrmDevolucao_Mercadoria_Novo::pesquisa()
{
    if (edtPedido->text().isEmpty()) {
        // A missing picker counts as a cancelled one: nothing is searched and the form stays as it
        // was.
        const auto escolhido = m_s.consultaPedido ? m_s.consultaPedido(this) : std::nullopt;
        if (!escolhido)
            return;
        edtPedido->setText(QString::number(*escolhido));
    }
    // toInt gives 0 for digits beyond the range of int, such as 99999999999, so the lookup then
    // runs with 0.
    m_pesquisa = pesquisaPedido(*m_s.conn, edtPedido->text().toInt());
    if (!m_pesquisa.erro.isEmpty()) {
        // The title depends on how the error text begins: one starting with "Somente" gets an
        // empty title. Rewording those messages in pesquisaPedido changes the dialog.
        m_s.dialogs->alert(m_pesquisa.erro.startsWith(QStringLiteral("Somente")) ? QString() : QStringLiteral("Alerta"),
                           m_pesquisa.erro);
        return;
    }
    btnOk->setEnabled(true);
    chkVendaNfe->setChecked(m_pesquisa.vendaComNfe);
    lblMensagem->setText(m_pesquisa.mensagem);
    // A typed key survives a new search unless the result asks for it to be cleared.
    if (m_pesquisa.chaveLimpa)
        edtChave->clear();
    // This state is more than display: btnOkClick passes it to the check along with the key.
    edtChave->setEnabled(m_pesquisa.chaveHabilitada);
}

// Closes with Ok only when the check returns no error. Otherwise the focus goes to the key if the
// message starts with "Chave", and to the order number if not.
void TfrmDevolucao_Mercadoria_Novo::btnOkClick()
{
    Interacao ui;
    // Lets the check ask for a release through the caller's service; the other members of ui keep
    // their defaults.
    ui.libera = m_s.libera;
    const QString erro = confereNovaDevolucao(*m_s.conn, edtPedido->text().toInt(), m_pesquisa, edtChave->text(),
                                              edtChave->isEnabled(), ui);
    if (!erro.isEmpty()) {
        m_s.dialogs->alert(QStringLiteral("Alerta"), erro);
        (erro.startsWith(QStringLiteral("Chave")) ? edtChave : edtPedido)->setFocus();
        return;
    }
    setModalResult(platform::ui::ModalResult::Ok);
}

void TfrmDevolucao_Mercadoria_Novo::btnCancelaClick() { setModalResult(platform::ui::ModalResult::Cancel); }

} // namespace kiv::purchasing::devolucao::ui
