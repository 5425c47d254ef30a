/*
 * Keeps the register of FTP export jobs on screen, with a connection test and a run of the job
 * shown. Most controls are bound to the current row through `dsTabela`, but the password travels
 * by hand: `btnModificarClick` opens the stored form into `edtSenha`, and `btnSalvarClick` writes
 * a protected form back before the base class saves. `m_senhaAlterada` ties these steps together,
 * since it tells a typed password from a loaded one. The test and the run both take the job from
 * `trabalho()` and their callbacks from `hooks()`, and hand them to `AtualizacaoFtp`.
 */
#include "shell/screens/TfrmAtualizacao_FTP.h"

#include "shell/MenuPrincipal.h"

#include "platform/crypto/SecretProtector.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/net/FtpClient.h"
#include "platform/ui/DbCheckBox.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbMemo.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/TfrmConsultas.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace kiv::shell {

using namespace platform::ui;

namespace {

bool semCriptografia(const QString& servidor)
{
    return servidor.trimmed().startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive);
}

} // namespace


// Once this has run, `m_servicos.ftp` is never null, so `btnTestarClick` and `btnExecutarClick`
// can dereference it unchecked. The window's own client is made just when the caller gave none,
// and `m_ftpProprio` owns that one alone; a client from the caller has to outlive the window.
TfrmAtualizacao_FTP::TfrmAtualizacao_FTP(ui::CadastroContext context, const platform::crypto::SecretProtector& protector,
                                         ServicosFtp servicos, QWidget* parent)
    : TfrmCad_Modelo(std::move(context), parent), m_protector(protector), m_servicos(std::move(servicos))
{
    setObjectName(QStringLiteral("frmAtualizacao_FTP"));
    setWindowTitle(QStringLiteral("Atualização via FTP"));
    if (!m_servicos.ftp) {
        m_ftpProprio = std::make_unique<platform::net::FtpClient>();
        m_servicos.ftp = m_ftpProprio.get();
    }
    dsTabela->setDataset(&this->context().dmgeral.qryAtualizacao_FTP);
    buildDetalhe();
    // The password is not in the grid, in any form.
    dbgrdDBGrd1->setColumns({{QStringLiteral("id_atualizacao_ftp"), QStringLiteral("Código"), 60},
                             {QStringLiteral("data_criacao"), QStringLiteral("Data"), 90},
                             {QStringLiteral("repeticao"), QStringLiteral("Repetição"), 90},
                             {QStringLiteral("hora"), QStringLiteral("Hora"), 70},
                             {QStringLiteral("arquivo"), QStringLiteral("Arquivo"), 160},
                             {QStringLiteral("ativo"), QStringLiteral("Ativo"), 50},
                             {QStringLiteral("servidor"), QStringLiteral("Servidor"), 160},
                             {QStringLiteral("porta"), QStringLiteral("Porta"), 50},
                             {QStringLiteral("usuario"), QStringLiteral("Usuário"), 120},
                             {QStringLiteral("preview"), QStringLiteral("Preview"), 60}});
    // A job without TLS stands out in the list.
    dbgrdDBGrd1->onDrawCell = [this](DbGrid::DrawCell& cell) {
        if (!cell.field || cell.field->fieldName() != u"servidor" || !semCriptografia(cell.text))
            return;
        cell.text = cell.text.trimmed() + QStringLiteral("  (sem criptografia)");
        cell.option.palette.setColor(QPalette::Text, QColor(0xC0, 0, 0));
    };
}

// Defined here and not in the header, where `FtpClient` is just declared: the `unique_ptr` needs
// the complete class to delete it.
TfrmAtualizacao_FTP::~TfrmAtualizacao_FTP() = default;

void TfrmAtualizacao_FTP::buildDetalhe()
{
    DataSource* ds = dsTabela;
    // Binds a control to its column and returns it with its own type, so that one expression can
    // create, bind and assign it. The column names are plain ASCII, for which Latin-1 is enough.
    auto bind = [ds](auto* control, const char* campo) {
        control->setDataSource(ds);
        control->setDataField(QString::fromLatin1(campo));
        return control;
    };
    auto* pagina = new QVBoxLayout(tsDetalhe);
    pagina->setContentsMargins(14, 12, 14, 12);
    pagina->setSpacing(8);

    auto* topo = new QHBoxLayout;
    auto* esquerda = new QFormLayout;
    esquerda->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtData_Criacao = bind(new DbEdit(tsDetalhe), "data_criacao");
    edtData_Criacao->setObjectName(QStringLiteral("edtData_Criacao"));
    edtData_Criacao->setMaximumWidth(110);
    esquerda->addRow(QStringLiteral("Data"), edtData_Criacao);
    cbbRepeticao = bind(new DbComboBox(tsDetalhe), "repeticao");
    cbbRepeticao->setObjectName(QStringLiteral("cbbRepeticao"));
    // The schedule values the server agent reads, "QUITA" included.
    cbbRepeticao->addItems({QStringLiteral("SEMPRE"), QStringLiteral("SEGUNDA"), QStringLiteral("TERCA"),
                            QStringLiteral("QUARTA"), QStringLiteral("QUITA"), QStringLiteral("SEXTA"),
                            QStringLiteral("SABADO"), QStringLiteral("DOMINGO"), QStringLiteral("NUNCA")});
    esquerda->addRow(QStringLiteral("Repetição"), cbbRepeticao);
    edtHora = bind(new DbEdit(tsDetalhe), "hora");
    edtHora->setObjectName(QStringLiteral("edtHora"));
    edtHora->setMaximumWidth(110);
    esquerda->addRow(QStringLiteral("Hora"), edtHora);
    edtArquivo = bind(new DbEdit(tsDetalhe), "arquivo");
    edtArquivo->setObjectName(QStringLiteral("edtArquivo"));
    edtArquivo->setMaxLength(80);
    esquerda->addRow(QStringLiteral("Arquivo"), edtArquivo);
    cbbAtivo = bind(new DbComboBox(tsDetalhe), "ativo");
    cbbAtivo->setObjectName(QStringLiteral("cbbAtivo"));
    cbbAtivo->addItems({QStringLiteral("SIM"), QStringLiteral("NAO")});
    esquerda->addRow(QStringLiteral("Ativo"), cbbAtivo);
    // Created with the other job fields, but placed further down, between the two command memos.
    cbbPreview = bind(new DbComboBox(tsDetalhe), "preview");
    cbbPreview->setObjectName(QStringLiteral("cbbPreview"));
    cbbPreview->addItems({QStringLiteral("SIM"), QStringLiteral("NAO")});
    topo->addLayout(esquerda, 1);

    auto* grpFTP = new QGroupBox(QStringLiteral("FTP"), tsDetalhe);
    grpFTP->setObjectName(QStringLiteral("grpFTP"));
    auto* ftp = new QFormLayout(grpFTP);
    ftp->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtServidor = bind(new DbEdit(grpFTP), "servidor");
    edtServidor->setObjectName(QStringLiteral("edtServidor"));
    edtServidor->setMaxLength(80);
    ftp->addRow(QStringLiteral("Servidor"), edtServidor);
    edtPorta = bind(new DbEdit(grpFTP), "porta");
    edtPorta->setObjectName(QStringLiteral("edtPorta"));
    edtPorta->setMaxLength(4);
    edtPorta->setMaximumWidth(70);
    ftp->addRow(QStringLiteral("Porta"), edtPorta);
    edtUsuario = bind(new DbEdit(grpFTP), "usuario");
    edtUsuario->setObjectName(QStringLiteral("edtUsuario"));
    edtUsuario->setMaxLength(80);
    ftp->addRow(QStringLiteral("Usuário"), edtUsuario);
    // Made without `bind`: a bound edit would show the protected text of the column and write
    // typed text into it unprotected.
    edtSenha = new Edit(grpFTP);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    // Its protected form must fit the column.
    edtSenha->setMaxLength(80);
    ftp->addRow(QStringLiteral("Senha"), edtSenha);
    chkPassive = bind(new DbCheckBox(QStringLiteral("Passive"), grpFTP), "passive");
    chkPassive->setObjectName(QStringLiteral("chkPassive"));
    // A boolean column: read back as true/false, written as "true".
    chkPassive->setValueChecked(QStringLiteral("true;True;t;SIM"));
    chkPassive->setValueUnchecked(QStringLiteral("false"));
    btnTestar = new QPushButton(QStringLiteral("Testar conexão"), grpFTP);
    btnTestar->setObjectName(QStringLiteral("btnTestar"));
    // In a dialog, Enter pressed in an edit triggers an auto-default button; a connection test
    // must not start that way.
    btnTestar->setAutoDefault(false);
    auto* linha = new QHBoxLayout;
    linha->addWidget(chkPassive);
    linha->addStretch(1);
    linha->addWidget(btnTestar);
    ftp->addRow(QString(), linha);
    topo->addWidget(grpFTP, 1);
    pagina->addLayout(topo);

    pagina->addWidget(new QLabel(QStringLiteral("Comando"), tsDetalhe));
    mmoComando = bind(new DbMemo(tsDetalhe), "comando");
    mmoComando->setObjectName(QStringLiteral("mmoComando"));
    pagina->addWidget(mmoComando, 2);
    auto* previa = new QFormLayout;
    previa->addRow(QStringLiteral("Preview"), cbbPreview);
    pagina->addLayout(previa);
    pagina->addWidget(new QLabel(QStringLiteral("Comando"), tsDetalhe));
    mmoComando_Validacao = bind(new DbMemo(tsDetalhe), "comando_validacao");
    mmoComando_Validacao->setObjectName(QStringLiteral("mmoComando_Validacao"));
    pagina->addWidget(mmoComando_Validacao, 1);

    // "Executar" beside the base window's buttons, before its help and close buttons.
    btnExecutar = new QToolButton(pnl1);
    btnExecutar->setObjectName(QStringLiteral("btnExecutar"));
    btnExecutar->setText(QStringLiteral("Executar"));
    btnExecutar->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    btnExecutar->setIconSize(QSize(24, 24));
    btnExecutar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnExecutar->setFixedSize(80, 47);
    btnExecutar->setFocusPolicy(Qt::NoFocus);
    btnExecutar->setFont(btnNovo->font());
    // `indexOf` gives -1 when the help button is not in the layout, and `insertWidget` then
    // appends at the end. With a panel layout of another kind the button stays a child of the
    // panel, without a place in the layout.
    if (auto* bar = qobject_cast<QHBoxLayout*>(pnl1->layout()))
        bar->insertWidget(bar->indexOf(speedbutton1), btnExecutar);

    // `textEdited` fires for the user's typing and not for `setText` or `clear`. The flag
    // therefore stays false when `btnModificarClick` loads the stored password.
    connect(edtSenha, &QLineEdit::textEdited, this, [this] { m_senhaAlterada = true; });
    connect(btnTestar, &QPushButton::clicked, this, [this] { guarded(this, [this] { (void)btnTestarClick(); }); });
    connect(btnExecutar, &QToolButton::clicked, this, [this] { guarded(this, [this] { (void)btnExecutarClick(); }); });
}

// The access code is set before `acessoLiberado()` is asked. Without access the base window is
// still shown, but the query is not opened here. With access it is closed, given its SQL and
// opened again, so that each showing reads the table anew before the base class runs.
void TfrmAtualizacao_FTP::FormShow()
{
    codigo_acesso = QString::fromLatin1(kCodigoExportacaoFtp);
    if (!acessoLiberado()) {
        TfrmCad_Modelo::FormShow();
        return;
    }
    auto& q = context().dmgeral.qryAtualizacao_FTP;
    q.close();
    q.setSql(QStringLiteral("select * from atualizacao_ftp"));
    q.open();
    TfrmCad_Modelo::FormShow();
}

// Leaving edit mode drops both the text and the flag. The flag matters as much as the text: left
// true, it would make `trabalho()` replace the stored password with an empty one.
void TfrmAtualizacao_FTP::habilita(bool valor)
{
    TfrmCad_Modelo::habilita(valor);
    // The password edit is not data-aware: it follows the editors, and holds nothing while browsing.
    edtSenha->setEnabled(valor);
    if (!valor) {
        edtSenha->clear();
        m_senhaAlterada = false;
    }
}

// The base class starts the insert. If the dataset is not in an editing state afterwards, nothing
// is filled in. A new row starts with the current date and an empty password edit that does not
// count as changed.
void TfrmAtualizacao_FTP::btnNovoClick()
{
    TfrmCad_Modelo::btnNovoClick();
    platform::db::Dataset* ds = tabela();
    if (!ds || !ds->isEditing())
        return;
    // The clock handed in by the caller wins; the system clock serves when there is none.
    const QDateTime agora = m_servicos.agora ? m_servicos.agora() : QDateTime::currentDateTime();
    ds->fieldByName(QStringLiteral("data_criacao")).setValue(agora.date());
    edtSenha->clear();
    m_senhaAlterada = false;
}

// Starts the edit through the base class, then shows the stored password in its opened form. It
// does nothing more when the dataset did not enter an editing state.
void TfrmAtualizacao_FTP::btnModificarClick()
{
    TfrmCad_Modelo::btnModificarClick();
    platform::db::Dataset* ds = tabela();
    if (!ds || !ds->isEditing())
        return;
    m_senhaAlterada = false;
    // Removes the error text that an earlier failed opening may have left there.
    edtSenha->setPlaceholderText(QString());
    try {
        edtSenha->setText(m_protector.unprotect(senhaGuardada()));
    } catch (const platform::crypto::CryptoError& e) {
        // Left as stored unless a new one is typed; the edit says why it is empty.
        edtSenha->clear();
        edtSenha->setPlaceholderText(e.message());
        // A missing site key is also said in a dialog; other crypto errors show just as the edit's
        // placeholder.
        if (dynamic_cast<const platform::crypto::SiteKeyMissing*>(&e))
            dialogs().showMessage(e.message());
    }
}

// Settles the server question and the password field before the base class saves the row. Either
// step can return early, and then the row stays in edit with the user's input.
void TfrmAtualizacao_FTP::btnSalvarClick()
{
    platform::db::Dataset* ds = tabela();
    if (ds && ds->isEditing()) {
        // "ftp://" sends the password and the file in the clear: asked when the job is made so, not at every save.
        const platform::db::Field& servidor = ds->fieldByName(QStringLiteral("servidor"));
        if (semCriptografia(servidor.asString())
            && (ds->state() == platform::db::DatasetState::Insert || !semCriptografia(servidor.oldValue().toString()))
            && !dialogs().askYesNo(QStringLiteral("FTP sem criptografia"),
                                  QStringLiteral("O servidor \"%1\" começa com \"ftp://\": a senha e o arquivo irão sem "
                                                 "criptografia, legíveis por quem estiver na rede. Gravar assim?")
                                      .arg(servidor.asString().trimmed())))
            return;
        platform::db::Field& senha = ds->fieldByName(QStringLiteral("senha"));
        // A typed password is protected anew, even when it was typed empty. An untouched one is
        // rewritten just when its protection is no longer the current kind, so old rows are
        // renewed as they are saved; otherwise the field is left alone.
        try {
            if (m_senhaAlterada)
                senha.setAsString(m_protector.protect(edtSenha->text(), platform::crypto::SecretKind::DatabaseValue));
            else if (!m_protector.isCurrent(senha.asString(), platform::crypto::SecretKind::DatabaseValue))
                senha.setAsString(m_protector.reprotect(senha.asString(), platform::crypto::SecretKind::DatabaseValue));
        } catch (const platform::crypto::CryptoError& e) {
            // A typed password is not saved in a form the other workstations cannot open; an older
            // stored one this workstation cannot open stays as it is.
            if (m_senhaAlterada) {
                dialogs().showMessage(e.message());
                return;
            }
        }
    }
    TfrmCad_Modelo::btnSalvarClick();
}

// The filter on the file name is set before the base handler runs, so that the handler works with
// the new text.
void TfrmAtualizacao_FTP::edtPesquisaChange()
{
    filtro_pesquisa = filtroLike(QStringLiteral("arquivo"), edtPesquisa->text());
    TfrmCad_Modelo::edtPesquisaChange();
}

// Returns the column as stored, still protected. Without a dataset, with a closed one or without
// the column it returns an empty string.
QString TfrmAtualizacao_FTP::senhaGuardada() const
{
    const platform::db::Dataset* ds = tabela();
    const platform::db::Field* f = ds && ds->isActive() ? ds->findField(QStringLiteral("senha")) : nullptr;
    return f ? f->asString() : QString();
}

// While a first row is being inserted the table can still count as empty, so the editing state is
// accepted as well. With no usable row the job keeps its default values, apart from a typed
// password.
TrabalhoFtp TfrmAtualizacao_FTP::trabalho() const
{
    TrabalhoFtp t;
    if (const platform::db::Dataset* ds = tabela(); ds && ds->isActive() && (!ds->isEmpty() || ds->isEditing()))
        t = TrabalhoFtp::fromDataset(*ds);
    // A password typed in this edit has not reached the table yet.
    if (m_senhaAlterada)
        t.senha = edtSenha->text();
    return t;
}

// The callbacks capture this window and the query window by pointer, so they must not outlive
// either. Both callers build them afresh for an `AtualizacaoFtp` that lives within the call.
AtualizacaoFtpHooks TfrmAtualizacao_FTP::hooks()
{
    AtualizacaoFtpHooks h;
    h.mensagem = [this](const QString& m) { dialogs().showMessage(m); };
    h.ocupado = m_servicos.ocupado;
    h.agora = m_servicos.agora;
    // The stored form is opened only to connect; a plain one (typed, or stored by hand) is itself.
    h.abreSenha = [this](const QString& guardada) { return m_protector.unprotect(guardada); };
    h.senhaExportacao = context().dmgeral.senhaExportacao();
    // Without a query window `legenda` and `preview` stay empty.
    ui::TfrmConsultas* consultas = m_servicos.consultas ? m_servicos.consultas() : nullptr;
    if (consultas) {
        h.legenda = [consultas](const QString& texto) { consultas->setWindowTitle(texto); };
        h.preview = [consultas](platform::db::Dataset& linhas) {
            platform::db::Dataset* antes = consultas->dsConsultas->dataset();
            // The query window is kept between uses, so its own dataset has to come back. The
            // scope guard restores it on return and also when `showModal` throws; otherwise the
            // window would go on pointing at rows that belong to this run. Just an Ok answer gives
            // true.
            consultas->dsConsultas->setDataset(&linhas);
            const auto volta = qScopeGuard([&] { consultas->dsConsultas->setDataset(antes); });
            return consultas->showModal() == ModalResult::Ok;
        };
    }
    return h;
}

// Tests the job as it stands on screen, including a password that is not saved yet.
bool TfrmAtualizacao_FTP::btnTestarClick()
{
    const TrabalhoFtp t = trabalho();
    AtualizacaoFtp ftp(context().dmgeral.UniConnection1, *m_servicos.ftp, hooks(), m_servicos.pasta);
    return ftp.testaConexao(t);
}

// Runs the job on screen without saving it first. It differs from the test in the last call alone,
// so a change to how the job or the callbacks are built belongs in both.
ResultadoFtp TfrmAtualizacao_FTP::btnExecutarClick()
{
    const TrabalhoFtp t = trabalho();
    AtualizacaoFtp ftp(context().dmgeral.UniConnection1, *m_servicos.ftp, hooks(), m_servicos.pasta);
    return ftp.executa(t);
}

} // namespace kiv::shell
