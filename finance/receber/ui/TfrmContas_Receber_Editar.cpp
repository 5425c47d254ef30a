/*
 * Lets the user change one receivable title and saves it against the values it had when loaded.
 * abre must run first: it remembers the id, keeps the title as read in m_antes and fills the
 * controls from it. btnSalvarClick rebuilds a title from the controls through titulo(), checks it,
 * asks for confirmation and hands both versions to gravaEdicao. A refusal keeps the window open,
 * while success closes it with Ok. The cheque page has its own check, run when the document field
 * is left, which can refill the page from an earlier cheque.
 */
#include "finance/receber/ui/TfrmContas_Receber_Editar.h"

#include "finance/receber/ContasReceberLista.h"
#include "platform/db/Connection.h"
#include "platform/ui/DialogService.h"
#include "shell/Gravacao.h"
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

TfrmContas_Receber_Editar::TfrmContas_Receber_Editar(ServicosReceber servicos, QWidget* parent)
    : BaseWindow(parent), m_s(std::move(servicos))
{
    buildUi();
    setKeyPreview(true);
    setEnterAsTab(true);
}

// Object names set here are more than labels: btnSalvarClick finds the control to bring forward by
// the name that checaEdicao returns, so renaming a control without changing that rule loses the
// jump to the field.
void TfrmContas_Receber_Editar::buildUi()
{
    setObjectName(QStringLiteral("frmContas_Receber_Editar"));
    setWindowTitle(QStringLiteral("Editar Contas a Receber"));
    resize(540, 520);
    auto* v = new QVBoxLayout(this);
    pgcEditar = new QTabWidget(this);
    pgcEditar->setObjectName(QStringLiteral("pgcEditar"));
    auto* tsTitulo = new QWidget(pgcEditar);
    tsTitulo->setObjectName(QStringLiteral("tsTitulo"));
    pgcEditar->addTab(tsTitulo, QStringLiteral("Título"));
    auto* f = new QFormLayout(tsTitulo);
    dblkcbbCliente = novoLookup(tsTitulo, QStringLiteral("dblkcbbCliente"));
    dblkcbbCliente->setEnabled(false); // the customer changes only through its button
    btnCliente = botaoReticencias(tsTitulo, "btnCliente", [this] {
        const int c = m_s.escolheCliente ? m_s.escolheCliente() : 0;
        if (c > 0)
            selecionaCodigo(dblkcbbCliente, c);
    });
    f->addRow(QStringLiteral("Cliente"), comBotao(tsTitulo, dblkcbbCliente, btnCliente));
    edtTitulo = new QLineEdit(tsTitulo);
    edtTitulo->setObjectName(QStringLiteral("edtTitulo"));
    edtTitulo->setMaxLength(17);
    f->addRow(QStringLiteral("Nº do Título"), edtTitulo);
    // The look-ups are passed as a function, not as a value, because the rows are built one after
    // another: while the "Tipo de Título" row is being made, dblkcbbLocalizacao and
    // dblkcbbOperacao are still null.
    const auto lookup = [this, tsTitulo, f](const char* nome, const char* botao, const char* rotulo, const char* classe) {
        return linhaCadastro(m_s, [this] { return lookups(); }, tsTitulo, f, nome, botao, rotulo, classe);
    };
    dblkcbbTipo = lookup("dblkcbbTipo", "btnTipo", "Tipo de Título", "TfrmCad_Tipos_Titulo");
    edtEmissao = novaData(tsTitulo, QStringLiteral("edtEmissao"));
    f->addRow(QStringLiteral("Data de Emissão"), edtEmissao);
    edtVencimento = novaData(tsTitulo, QStringLiteral("edtVencimento"));
    f->addRow(QStringLiteral("Data de Vencimento"), edtVencimento);
    edtValor = novoValor(tsTitulo, QStringLiteral("edtValor"));
    f->addRow(QStringLiteral("Valor"), edtValor);
    edtNumBanco = new QLineEdit(tsTitulo);
    edtNumBanco->setObjectName(QStringLiteral("edtNumBanco"));
    edtNumBanco->setReadOnly(true);
    f->addRow(QStringLiteral("Número no banco"), edtNumBanco);
    dblkcbbLocalizacao = lookup("dblkcbbLocalizacao", "btnLocalizacao", "Localização de Título", "TfrmCad_Localizacao_Titulos");
    dblkcbbOperacao = lookup("dblkcbbOperacao", "btnOperacao", "Operação de Cobrança", "TfrmCad_Operacao_Cobranca");
    edtStatus = new QLineEdit(tsTitulo);
    edtStatus->setObjectName(QStringLiteral("edtStatus"));
    edtStatus->setReadOnly(true);
    f->addRow(QStringLiteral("Status"), edtStatus);
    mmoObs = new QPlainTextEdit(tsTitulo);
    mmoObs->setObjectName(QStringLiteral("mmoObs"));
    // Without this, Tab would insert a tab character into the remarks, and the save on leaving the
    // field by Tab could not happen.
    mmoObs->setTabChangesFocus(true);
    mmoObs->setMaximumHeight(70);
    f->addRow(QStringLiteral("OBS"), mmoObs);

    auto* tsCheque = new QWidget(pgcEditar);
    tsCheque->setObjectName(QStringLiteral("tsCheque"));
    pgcEditar->addTab(tsCheque, QStringLiteral("Cheque"));
    auto* fc = new QFormLayout(tsCheque);
    cheque.cria(tsCheque, fc);
    edtChqStatus = new QLineEdit(tsCheque);
    edtChqStatus->setObjectName(QStringLiteral("edtChqStatus"));
    edtChqStatus->setMaxLength(10);
    fc->addRow(QStringLiteral("Status"), edtChqStatus);
    v->addWidget(pgcEditar, 1);

    btnSalvar = novoBotao(this, "btnSalvar", QStringLiteral("Salvar"));
    btnCancelar = novoBotao(this, "btnCancelar", QStringLiteral("Cancelar"));
    linhaBotoes(v, {btnSalvar, btnCancelar});
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });

    // The dialog service is dereferenced during construction, so the services passed in must
    // already hold a non-null dialogs pointer.
    ligaDataDigitada(edtEmissao, *m_s.dialogs);
    ligaDataDigitada(edtVencimento, *m_s.dialogs);
    aoEntrar(cheque.edtCpfCnpj, [this] { cheque.edtCpfCnpj->setText(soDigitos(cheque.edtCpfCnpj->text())); });
    // Switching to another window or opening a popup menu does not count as leaving the field, so
    // the user can look a number up elsewhere without being stopped by the check.
    aoSair(cheque.edtCpfCnpj, [this](Qt::FocusReason r) {
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
            (void)edtCpfCnpjExit();
    });
    // Moving on from the remarks by keyboard saves; a click on "Salvar" saves once, by itself.
    aoSair(mmoObs, [this](Qt::FocusReason r) {
        // Shift+Tab reports another focus reason, so going back does not save. The zero timer lets
        // the focus change finish before the save opens its dialogs.
        if (r == Qt::TabFocusReason)
            QTimer::singleShot(0, this, [this] { btnSalvarClick(); });
    });
}

LookupsTitulo TfrmContas_Receber_Editar::lookups() const
{
    return {dblkcbbCliente, dblkcbbTipo, dblkcbbLocalizacao, dblkcbbOperacao};
}

// Reloads everything from the database, so calling it again discards whatever was typed. The
// look-up lists have to be filled before the selecionaCodigo calls, since a code can only be
// selected once its entry exists.
void TfrmContas_Receber_Editar::abre(int idContasReceber)
{
    m_id = idContasReceber;
    m_antes = leTitulo(*m_s.conn, idContasReceber);
    // Customers of any state: the title's own may no longer be active.
    reabreLookupsTitulo(m_s, {nullptr, dblkcbbTipo, dblkcbbLocalizacao, dblkcbbOperacao}, false);
    const auto clientes = m_s.conn->exec(QStringLiteral("select id_cliente, nome from clientes order by nome"), {},
                                         platform::db::Repeat::IfSafe);
    dblkcbbCliente->clear();
    for (int i = 0; i < clientes.rows(); ++i)
        dblkcbbCliente->addItem(clientes.text(i, 1).trimmed(), clientes.text(i, 0).toInt());
    // Status and bank number are shown read-only and are not taken back by titulo(), so they are
    // read here just for display. Nulls become blanks, and so do both fields if the row is not
    // found.
    const auto extra = m_s.conn->exec(QStringLiteral("select coalesce(status, ''), coalesce(numero_no_banco, '') from contas_receber"
                                                     " where id_contas_receber= :id"),
                                      {{QStringLiteral("id"), idContasReceber}}, platform::db::Repeat::IfSafe);
    pgcEditar->setCurrentIndex(0);
    selecionaCodigo(dblkcbbCliente, m_antes.idCliente);
    edtTitulo->setText(m_antes.titulo);
    selecionaCodigo(dblkcbbTipo, m_antes.tipo);
    poeData(edtEmissao, m_antes.emissao);
    poeData(edtVencimento, m_antes.vencimento);
    // The dots of the mask are stripped so that the field holds plain editable text: a value
    // formatted as 1.234,56 is shown as 1234,56. A title without a value shows a blank field.
    edtValor->setText(m_antes.valor ? m_antes.valor->format(mascaraValor(m_s)).remove(QLatin1Char('.')) : QString());
    selecionaCodigo(dblkcbbLocalizacao, m_antes.localizacao);
    selecionaCodigo(dblkcbbOperacao, m_antes.operacao);
    edtStatus->setText(extra.rows() ? extra.text(0, 0).trimmed() : QString());
    edtNumBanco->setText(extra.rows() ? extra.text(0, 1).trimmed() : QString());
    mmoObs->setPlainText(m_antes.obs);
    cheque.poe(m_antes.chq);
    edtChqStatus->setText(m_antes.chq.status);
}

// Checks the document on the cheque page and returns true only when it is accepted. A blank field
// is refused as well as an invalid number. An accepted number brings in the data of an earlier
// cheque with the same document, if there is one, and is then written back formatted.
bool TfrmContas_Receber_Editar::edtCpfCnpjExit()
{
    const QString d = soDigitos(cheque.edtCpfCnpj->text());
    const auto recusa = [this](const QString& m) {
        m_s.dialogs->alert(kAlerta, m);
        // The focus goes back through a zero timer because this runs while the focus is still
        // moving to the next control, which would otherwise end up with it.
        QTimer::singleShot(0, cheque.edtCpfCnpj, [this] { cheque.edtCpfCnpj->setFocus(); });
        return false;
    };
    if (d.isEmpty())
        return recusa(QStringLiteral("Campo com preenchimento obrigatório"));
    // Length decides the kind of document: 123.456.789-09 leaves 11 digits and is checked as a
    // CPF, while any other length, such as 10 or 14, is checked as a CNPJ.
    if (d.size() == 11 ? !registers::clientes::cpfValido(d) : !registers::clientes::cnpjValido(d))
        return recusa(d.size() == 11 ? QStringLiteral("Campo CPF inválido") : QStringLiteral("Campo CNPJ inválido"));
    if (const auto anterior = chequeAnterior(*m_s.conn, d)) {
        // The status in the window is held over the refill, so that the earlier cheque supplies
        // the other cheque data but not the status.
        const QString status = edtChqStatus->text();
        cheque.poe(*anterior);
        edtChqStatus->setText(status);
    }
    cheque.edtCpfCnpj->setText(documentoFormatado(d));
    return true;
}

TituloReceber TfrmContas_Receber_Editar::titulo() const
{
    TituloReceber t;
    t.idCliente = codigoDe(dblkcbbCliente);
    t.tipo = codigoDe(dblkcbbTipo);
    t.localizacao = codigoDe(dblkcbbLocalizacao);
    t.operacao = codigoDe(dblkcbbOperacao);
    t.titulo = edtTitulo->text().trimmed();
    // A blank date becomes a null QDate, which lets checaEdicao tell a missing date from a typed
    // one.
    t.emissao = dataVazia(edtEmissao) ? QDate() : dataDe(edtEmissao);
    t.vencimento = dataVazia(edtVencimento) ? QDate() : dataDe(edtVencimento);
    t.valor = leValor(edtValor->text());
    t.obs = mmoObs->toPlainText();
    t.chq = cheque.le();
    // Must follow cheque.le(), whose result replaces the whole cheque record, status included.
    t.chq.status = edtChqStatus->text().trimmed();
    return t;
}

void TfrmContas_Receber_Editar::btnSalvarClick()
{
    const TituloReceber depois = titulo();
    if (const auto falha = checaEdicao(depois)) {
        m_s.dialogs->alert(kAlerta, falha->mensagem);
        if (auto* w = findChild<QWidget*>(falha->campo))
            bringToFront(w);
        return;
    }
    // The duplicate search runs only when number, type or customer differs from the loaded title.
    // Changing just the value from 100 to 120 skips it, whereas moving the title to another
    // customer does not.
    const bool chaveMudou = depois.titulo != m_antes.titulo || depois.tipo != m_antes.tipo || depois.idCliente != m_antes.idCliente;
    if (chaveMudou && tituloExiste(*m_s.conn, depois.idCliente, depois.tipo, depois.titulo, m_id)) {
        m_s.dialogs->alert(kAlerta, QStringLiteral("Esse título já existe!"));
        return;
    }
    if (!confirma(*m_s.dialogs, QStringLiteral("Deseja realmente salvar?"), true))
        return;
    // A missing permission callback counts as no permission. The answer is not acted on here but
    // passed to gravaEdicao, whose outcome carries the message to show.
    const bool podeAlterar = m_s.temPermissao && m_s.temPermissao(QString::fromLatin1(kProgramaReceber), QStringLiteral("altera"));
    const Desfecho d = gravaEdicao(*m_s.conn, podeAlterar, m_id, m_antes, depois, m_s.gravaLog,
                                   m_s.financeiro ? m_s.financeiro() : nullptr);
    if (!d.feito) {
        m_s.dialogs->alert(kAlerta, d.mensagem);
        // When the refusal says that the record was changed meanwhile, the title is loaded again.
        // That replaces m_antes too, so the next save compares with the current values, but the
        // user has to type the changes again.
        if (d.mensagem == shell::kRegistroAlterado)
            abre(m_id);
        return;
    }
    setModalResult(platform::ui::ModalResult::Ok);
}

void TfrmContas_Receber_Editar::btnCancelarClick()
{
    setModalResult(platform::ui::ModalResult::Cancel);
}

// Escape asks before closing, unlike the "Cancelar" button, which closes at once. It returns true
// even when the user declines, so the key is reported as handled and the window stays.
bool TfrmContas_Receber_Editar::onKeyDown(QKeyEvent& event)
{
    if (event.key() != Qt::Key_Escape)
        return false;
    if (confirma(*m_s.dialogs, QStringLiteral("Deseja realmente sair?")))
        setModalResult(platform::ui::ModalResult::Cancel);
    return true;
}

} // namespace kiv::finance::receber::ui
