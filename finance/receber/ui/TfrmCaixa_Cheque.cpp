/*
 * Collects a cheque that covers an amount still owed and either writes it as a receivable title or
 * keeps it for the caller to write. The usual order is preparaCaixa, the modal showing, then
 * restante or chequeColetado. The amount to cover lives in the text of lblValor: the showing
 * copies it to the cheque's value, saving subtracts the cheque from it, and the caller reads back
 * what is left. The window is reused, so FormShow clears what an earlier showing left.
 */
#include "finance/receber/ui/TfrmCaixa_Cheque.h"

#include "platform/ui/DialogService.h"
#include "registers/clientes/ClientesRegras.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace kiv::finance::receber::ui {

using platform::Decimal;

namespace {

const QString kAlerta = QStringLiteral("Alerta");

} // namespace

// m_s is set before buildUi runs, which the rows need: they use its dialogs, and the register
// buttons keep a reference to it.
TfrmCaixa_Cheque::TfrmCaixa_Cheque(ServicosReceber servicos, QWidget* parent) : BaseWindow(parent), m_s(std::move(servicos))
{
    buildUi();
    setKeyPreview(true);
    setEnterAsTab(true);
}

void TfrmCaixa_Cheque::buildUi()
{
    setObjectName(QStringLiteral("frmCaixa_Cheque"));
    setWindowTitle(QStringLiteral("Caixa Cheque"));
    resize(520, 640);
    auto* v = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Valor: R$"), this));
    lblValor = new QLabel(QStringLiteral("0,00"), this);
    lblValor->setObjectName(QStringLiteral("lblValor"));
    topo->addWidget(lblValor);
    topo->addStretch(1);
    v->addLayout(topo);
    auto* f = new QFormLayout;
    cheque.cria(this, f);
    edtNumCheque = new QLineEdit(this);
    edtNumCheque->setObjectName(QStringLiteral("edtNumCheque"));
    edtNumCheque->setMaxLength(17);
    emMaiusculas(edtNumCheque);
    f->addRow(QStringLiteral("Nº do Cheque"), edtNumCheque);
    edtEmissao = linhaData(this, f, m_s.selecionaData, *m_s.dialogs, "edtEmissao", "btnEmissao", "Data de Emissão", btnEmissao);
    edtVencimento = linhaData(this, f, m_s.selecionaData, *m_s.dialogs, "edtVencimento", "btnVencimento",
                              "Data de Vencimento", btnVencimento);
    edtValor = novoValor(this, QStringLiteral("edtValor"));
    // Not typed by the user: the value is taken from lblValor at showing, so a cheque covers the
    // whole remaining amount.
    edtValor->setReadOnly(true);
    f->addRow(QStringLiteral("Valor"), edtValor);
    edtObs = new QLineEdit(this);
    edtObs->setObjectName(QStringLiteral("edtObs"));
    emMaiusculas(edtObs);
    f->addRow(QStringLiteral("OBS"), edtObs);
    // The result is assigned to the member after the row exists, hence the inner function that
    // calls lookups() at the click rather than passing the four pointers now.
    const auto lookup = [this, f](const char* nome, const char* botao, const char* rotulo, const char* classe) {
        return linhaCadastro(m_s, [this] { return lookups(); }, this, f, nome, botao, rotulo, classe);
    };
    dblkcbbTipo = lookup("dblkcbbTipo", "btnTipo", "Tipo de Título", "TfrmCad_Tipos_Titulo");
    dblkcbbLocalizacao = lookup("dblkcbbLocalizacao", "btnLocalizacao", "Localização de Título", "TfrmCad_Localizacao_Titulos");
    dblkcbbOperacao = lookup("dblkcbbOperacao", "btnOperacao", "Operação de Cobrança", "TfrmCad_Operacao_Cobranca");
    dblkcbbCliente = lookup("dblkcbbCliente", "btnCliente", "Cliente", "TfrmCad_Clientes");
    v->addLayout(f);
    btnSalvar = novoBotao(this, "btnSalvar", QStringLiteral("Salvar"));
    btnCancelar = novoBotao(this, "btnCancelar", QStringLiteral("Cancelar"));
    linhaBotoes(v, {btnSalvar, btnCancelar});
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    // Switching to another window or opening a popup also takes the focus, but the user has not
    // finished with the field, so the document is not checked then.
    aoSair(cheque.edtCpfCnpj, [this](Qt::FocusReason r) {
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
            (void)edtCpfCnpjExit();
    });
}

LookupsTitulo TfrmCaixa_Cheque::lookups() const
{
    return {dblkcbbCliente, dblkcbbTipo, dblkcbbLocalizacao, dblkcbbOperacao};
}

// Must come before the showing. The look-ups are reopened first, so that the codes selected below
// have rows to match.
void TfrmCaixa_Cheque::preparaCaixa(const Decimal& restante, int idCliente, const QString& documento, int localizacao,
                                    int tipo, int operacao)
{
    reabreLookupsTitulo(m_s, lookups(), true);
    // Tells the next FormShow that the look-ups are fresh and the error text is already cleared.
    m_preparado = true;
    m_erro.clear();
    lblValor->setText(restante.format(u"#,##0.00"));
    selecionaCodigo(dblkcbbCliente, idCliente);
    cheque.edtCpfCnpj->setText(documento);
    selecionaCodigo(dblkcbbLocalizacao, localizacao);
    selecionaCodigo(dblkcbbTipo, tipo);
    selecionaCodigo(dblkcbbOperacao, operacao);
}

// Parses the label's text back to a number; a text that is no number counts as 0.
Decimal TfrmCaixa_Cheque::restante() const
{
    return leValor(lblValor->text()).value_or(Decimal(0));
}

void TfrmCaixa_Cheque::onShow()
{
    FormShow();
}

void TfrmCaixa_Cheque::FormShow()
{
    // The issuer's document is left out of this loop because preparaCaixa has already filled it by
    // now; clearing it here would lose the caller's value.
    for (QLineEdit* e : {cheque.edtBanco, cheque.edtAgencia, cheque.edtEmitente, cheque.edtEndereco, cheque.edtNumero,
                         cheque.edtComplemento, cheque.edtCidade, edtNumCheque, edtValor})
        e->clear();
    if (!m_preparado) {
        reabreLookupsTitulo(m_s, lookups(), true);
        m_erro.clear();
    }
    // Valid for a single showing: the next one without preparaCaixa reopens the look-ups itself.
    m_preparado = false;
    // Without this a cancelled showing could still offer the cheque of an earlier one.
    m_coletado.reset();
    // After the loop above, which empties this field. With 150 in the label, the cheque is for
    // 150.
    edtValor->setText(lblValor->text());
    const QDate hoje = m_s.hoje ? m_s.hoje() : QDate::currentDate();
    poeData(edtEmissao, hoje);
    poeData(edtVencimento, hoje);
}

bool TfrmCaixa_Cheque::edtCpfCnpjExit()
{
    const QString t = cheque.edtCpfCnpj->text().trimmed();
    // A blank document passes here, so leaving the field untouched does not trap the user.
    if (t.isEmpty())
        return true;
    const QString d = soDigitos(t);
    const bool valido = t.size() == 11 ? registers::clientes::cpfValido(d) : registers::clientes::cnpjValido(d);
    if (valido)
        return true;
    m_s.dialogs->alert(kAlerta, QStringLiteral("Campo CPF/ CNPJ inválido"));
    // Deferred to the event loop, since the focus is still moving to the next control while this
    // runs.
    QTimer::singleShot(0, cheque.edtCpfCnpj, [this] { cheque.edtCpfCnpj->setFocus(); });
    return false;
}

// Ends in one of three ways: Ok with the remaining amount updated, Cancel with the database error
// kept in m_erro, or the window left open after an alert so the user can correct the entry.
void TfrmCaixa_Cheque::btnSalvarClick()
{
    const auto valor = leValor(edtValor->text());
    // Kept from before the save, because lblValor is overwritten on success.
    const Decimal restanteAntes = restante();
    const QDate emissao = dataDe(edtEmissao);
    const QDate vencimento = dataDe(edtVencimento);
    if (!emissao.isValid() || !vencimento.isValid()) {
        m_s.dialogs->alert(kAlerta, QStringLiteral("Valor inválido para esse campo"));
        return;
    }
    ChequeCaixa c;
    c.idCliente = codigoDe(dblkcbbCliente);
    c.tipo = codigoDe(dblkcbbTipo);
    c.localizacao = codigoDe(dblkcbbLocalizacao);
    c.operacao = codigoDe(dblkcbbOperacao);
    c.numero = edtNumCheque->text().trimmed();
    c.emissao = emissao;
    c.vencimento = vencimento;
    c.valor = valor.value_or(Decimal(0));
    c.obs = edtObs->text();
    c.chq = cheque.le();
    // Collecting mode touches no title in the database: the cheque is checked, stored and closed
    // with Ok. For 150 to cover and a cheque of 150, both fields then show 0 left.
    if (m_coleta) {
        if (const QString m = confereCheque(c, restanteAntes); !m.isEmpty()) {
            m_s.dialogs->alert(kAlerta, m);
            // The focus goes to the number field by comparing the message text, so this literal
            // must match the one the cheque rules return; the same holds for the writing path
            // below.
            if (m == QStringLiteral("Digite o número do cheque"))
                edtNumCheque->setFocus();
            return;
        }
        m_coletado = c;
        edtValor->setText((restanteAntes - c.valor).format(u"#,##0.00"));
        lblValor->setText((restanteAntes - c.valor).format(u"#,##0.00"));
        setModalResult(platform::ui::ModalResult::Ok);
        return;
    }
    GravacaoCheque g;
    try {
        g = gravaCheque(*m_s.conn, c, restanteAntes);
    } catch (const std::exception& e) {
        // Not handled here: the caller's transaction is aborted, so the caller gets the error.
        m_erro = QString::fromUtf8(e.what());
        setModalResult(platform::ui::ModalResult::Cancel);
        return;
    }
    // A message means the cheque was refused without a database error, so the window stays open.
    if (!g.mensagem.isEmpty()) {
        m_s.dialogs->alert(kAlerta, g.mensagem);
        if (g.mensagem == QStringLiteral("Digite o número do cheque"))
            edtNumCheque->setFocus();
        return;
    }
    edtValor->setText(g.restante.format(u"#,##0.00"));
    lblValor->setText(g.restante.format(u"#,##0.00"));
    setModalResult(platform::ui::ModalResult::Ok);
}

// Declining the question leaves the window open with its entries.
void TfrmCaixa_Cheque::btnCancelarClick()
{
    if (confirma(*m_s.dialogs, QStringLiteral("Deseja cancelar?")))
        setModalResult(platform::ui::ModalResult::Cancel);
}

// Escape acts as the cancel button, question included; with that button disabled it closes as
// cancelled without asking. Other keys are reported as not handled.
bool TfrmCaixa_Cheque::onKeyDown(QKeyEvent& event)
{
    if (event.key() != Qt::Key_Escape)
        return false;
    if (btnCancelar->isEnabled())
        btnCancelarClick();
    else
        setModalResult(platform::ui::ModalResult::Cancel);
    return true;
}

} // namespace kiv::finance::receber::ui
