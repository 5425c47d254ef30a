/*
 * Builds a modal dialog that identifies one user, by password or fingerprint, and loads that
 * user's `acesso` rows as the answer to a release request. A request enters through `solicitante`,
 * whose function stores it with `prepara`, shows the window and returns the rows. Showing empties
 * the previous result, and the first activation after it starts the fingerprint capture where that
 * mode is on. Both ways of identifying end in `identificado`, which fills `m_acesso` and closes
 * with Ok. After a cancel `m_acesso` is still the fresh query made at showing, so the returned
 * dataset itself carries the outcome.
 */
#include "shell/screens/TfrmLiberacao_Master.h"

#include "platform/db/Query.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "shell/DireitosServidor.h"
#include "shell/Tdmgeral.h"
#include "shell/screens/CredenciaisUsuario.h"
#include "shell/ui/EstiloJanelas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::shell::screens {

using platform::db::Query;

TfrmLiberacao_Master::TfrmLiberacao_Master(LiberacaoContext context, QWidget* parent)
    : BaseWindow(parent), m_context(std::move(context)),
      m_acesso(std::make_unique<Query>(m_context.dmgeral.UniConnection1))
{
    setObjectName(QStringLiteral("frmLiberacao_Master"));
    setWindowTitle(QStringLiteral("Liberacao de Permissão Especial"));
    // `onKeyPress` depends on the preview to see Enter while the password box has the focus.
    setKeyPreview(true);
    buildUi();
}

TfrmLiberacao_Master::~TfrmLiberacao_Master() = default;

void TfrmLiberacao_Master::buildUi()
{
    setStyleSheet(ui::estiloConsulta());
    dsUsuarios = new platform::ui::DataSource(this);
    // The user list is the data module's shared `qryUsuarios`, which the login window also shows
    // and reopens; `FormShow` therefore opens it again at each showing.
    dsUsuarios->setDataset(&m_context.dmgeral.qryUsuarios);

    lblTitulo = new QLabel(this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setAlignment(Qt::AlignCenter);
    lblTitulo->setWordWrap(true);
    lblTitulo->setFixedWidth(273);
    // Room for two text lines plus 6 pixels, so a wrapped title is not cut off: with a line
    // spacing of 16 the minimum is 38.
    lblTitulo->setMinimumHeight(2 * lblTitulo->fontMetrics().lineSpacing() + 6);
    lblTitulo->setStyleSheet(QStringLiteral("font-weight: bold; color: #1f2933;"));

    const CamposCredenciais campos = criaCamposCredenciais(this, dsUsuarios);
    lblUsuario = campos.lblUsuario;
    cbbUsuario = campos.cbbUsuario;
    lblSenha = campos.lblSenha;
    edtSenha = campos.edtSenha;
    lblDigital = campos.lblDigital;

    mmoMotivo = new QPlainTextEdit(this);
    mmoMotivo->setObjectName(QStringLiteral("mmoMotivo"));
    mmoMotivo->setReadOnly(true);
    mmoMotivo->setFixedHeight(60);

    btnOk = new QPushButton(QStringLiteral("Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setProperty("principal", true);
    btnCancela = new QPushButton(QStringLiteral("Cancela"), this);
    btnCancela->setObjectName(QStringLiteral("btnCancela"));
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancela, &QPushButton::clicked, this, [this] { btnCancelaClick(); });
    setCancelButton(btnCancela);

    auto* grid = new QGridLayout;
    grid->addWidget(lblUsuario, 0, 0);
    grid->addWidget(cbbUsuario, 0, 1);
    grid->addWidget(lblSenha, 1, 0);
    grid->addWidget(edtSenha, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancela);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->addWidget(lblTitulo, 0, Qt::AlignHCenter);
    layout->addWidget(mmoMotivo);
    layout->addLayout(grid);
    layout->addWidget(lblDigital);
    layout->addLayout(buttons);
    setFixedWidth(320);
}

// Must run before the window is shown. The whole request is kept, not just its texts, because
// `btnOkClick` and `identificado` later need its code and column. The memo is cleared first since
// the window is reused and `appendPlainText` would add to the previous reason.
void TfrmLiberacao_Master::prepara(const PedidoLiberacao& pedido)
{
    m_pedido = pedido;
    lblTitulo->setText(pedido.titulo);
    mmoMotivo->clear();
    mmoMotivo->appendPlainText(pedido.motivo);
}

// Password mode is the fallback: a missing `tipo_login` function, or an answer other than exactly
// "DIGITAL", gives true. The type is asked for at each call, so a change made while the window is
// open counts at the next click on Ok.
bool TfrmLiberacao_Master::modoSenha() const
{
    return !m_context.tipo_login || m_context.tipo_login() != QLatin1String("DIGITAL");
}

void TfrmLiberacao_Master::onShow()
{
    FormShow();
}

void TfrmLiberacao_Master::FormShow()
{
    // A new result each showing: an earlier supervisor's rights never carry over.
    m_acesso = std::make_unique<Query>(m_context.dmgeral.UniConnection1);
    // The window object survives between requests, so the last password typed must be wiped here.
    // The combo is reloaded only after its query has been opened again.
    edtSenha->clear();
    abreUsuariosAtivos(m_context.dmgeral.qryUsuarios);
    cbbUsuario->reload();
    cbbUsuario->setFocus();
    m_loopPendente = true;
}

// A window is activated again whenever it regains the focus, for example after a message box. The
// flag set by `FormShow` limits the capture to once per showing, and it is lowered before the call
// so that an activation during the capture cannot start a second one.
void TfrmLiberacao_Master::onActivate()
{
    if (m_loopPendente) {
        m_loopPendente = false;
        FormActivate();
    }
}

void TfrmLiberacao_Master::FormActivate()
{
    if (modoSenha()) {
        lblDigital->hide();
        return;
    }
    const LeituraDigital leitura {m_context.dialogs, m_context.leitor, m_context.dmgeral.UniConnection1, *lblDigital,
                                  m_context.muda_tipo_login};
    // Without an id the window just stays open, with nothing loaded and no modal result set.
    if (const auto id = leDigital(leitura)) {
        identificado(*id);
    }
}

// Last step of both ways in. The rows are loaded before the right is tested because
// `tem_permissao` reads them. The window closes with Ok even if the right is absent: the caller
// has to judge by the rows, not by the modal result.
void TfrmLiberacao_Master::identificado(int idusuario)
{
    m_acesso->close();
    m_acesso->setSql(QStringLiteral("select * from acesso where usuarioid= :id"));
    m_acesso->setParam(QStringLiteral("id"), idusuario);
    m_acesso->open();
    // Only a supervisor who holds the right being released counts as a login.
    if (tem_permissao(*m_acesso, m_pedido.codigo, m_pedido.coluna))
        m_context.login_efetuado = true;
    setModalResult(platform::ui::ModalResult::Ok);
}

void TfrmLiberacao_Master::btnOkClick()
{
    // With no user chosen, or outside password mode, the answer is `SenhaInvalida` without a call
    // to the database.
    const QVariant chave = cbbUsuario->keyValue();
    // The database checks the password and records the release; the rights rows then say what was released.
    const RespostaDireitos r = modoSenha() && !chave.isNull()
                                   ? concedeLiberacao(m_context.dmgeral.UniConnection1, chave.toInt(), edtSenha->text(),
                                                      m_pedido.codigo, m_pedido.coluna, m_pedido.motivo)
                                   : RespostaDireitos::SenhaInvalida;
    // Only these two answers keep the window open. The others go on to `identificado`, which loads
    // the rights rows.
    if (r == RespostaDireitos::SenhaInvalida || r == RespostaDireitos::Aguarde) {
        m_context.dialogs.showMessage(r == RespostaDireitos::Aguarde ? QString::fromUtf8(kAguardeTentativas)
                                                                     : QStringLiteral("Usuário ou senha invalida"));
        // The text is selected so that the next typing replaces the refused password.
        edtSenha->setFocus();
        edtSenha->selectAll();
        return;
    }
    // The key cannot be null here, as a null one was answered with `SenhaInvalida` above.
    identificado(chave.toInt());
}

void TfrmLiberacao_Master::btnCancelaClick()
{
    setModalResult(platform::ui::ModalResult::Cancel);
}

// Enter confirms only from the password box; elsewhere false leaves the key to the normal
// handling.
bool TfrmLiberacao_Master::onKeyPress(QKeyEvent& event)
{
    if ((event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) && focusWidget() == edtSenha) {
        btnOkClick();
        return true;
    }
    return false;
}

SolicitaLiberacao TfrmLiberacao_Master::solicitante(LiberacaoContext context, QWidget* owner)
{
    // The window goes with the last copy of the check, unless its owner freed it first.
    struct Janela {
        // The pointer turns null by itself when a parent widget deletes the window, and deleting
        // null does nothing, so the window is not freed twice.
        QPointer<TfrmLiberacao_Master> frm;
        ~Janela() { delete frm.data(); }
    };
    // Copying a `std::function` copies its captures. Through the shared pointers all copies use
    // the same window and context. The context is kept beside the window because a window freed by
    // its owner is built again from it at the next call. The objects it refers to must outlive
    // every copy.
    auto janela = std::make_shared<Janela>();
    auto ctx = std::make_shared<LiberacaoContext>(std::move(context));
    QPointer<QWidget> dono(owner);
    return [janela, ctx, dono](const PedidoLiberacao& pedido) -> platform::db::Dataset* {
        if (!janela->frm)
            janela->frm = new TfrmLiberacao_Master(*ctx, dono.data());
        TfrmLiberacao_Master& frm = *janela->frm;
        frm.prepara(pedido);
        (void)frm.showModal();
        // The dataset belongs to the window: the pointer holds until the next showing replaces
        // `m_acesso` or the window is destroyed, so it must be read before then and not deleted.
        return &frm.resultado();
    };
}

} // namespace kiv::shell::screens
