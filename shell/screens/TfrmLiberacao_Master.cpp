#include "shell/screens/TfrmLiberacao_Master.h"

#include "platform/db/Query.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "shell/LeitorDigital.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/EstiloJanelas.h"

#include <QApplication>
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
using platform::ui::DialogButton;
using platform::ui::MessageIcon;

TfrmLiberacao_Master::TfrmLiberacao_Master(LiberacaoContext context, QWidget* parent)
    : BaseWindow(parent), m_context(std::move(context)),
      m_acesso(std::make_unique<Query>(m_context.dmgeral.UniConnection1))
{
    setObjectName(QStringLiteral("frmLiberacao_Master"));
    setWindowTitle(QStringLiteral("Liberacao de Permissão Especial"));
    setKeyPreview(true);
    buildUi();
}

TfrmLiberacao_Master::~TfrmLiberacao_Master() = default;

void TfrmLiberacao_Master::buildUi()
{
    setStyleSheet(ui::estiloConsulta());
    dsUsuarios = new platform::ui::DataSource(this);
    dsUsuarios->setDataset(&m_context.dmgeral.qryUsuarios);

    lblTitulo = new QLabel(this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setAlignment(Qt::AlignCenter);
    lblTitulo->setWordWrap(true);
    lblTitulo->setFixedWidth(273);
    lblTitulo->setMinimumHeight(2 * lblTitulo->fontMetrics().lineSpacing() + 6);
    lblTitulo->setStyleSheet(QStringLiteral("font-weight: bold; color: #1f2933;"));

    lblUsuario = new QLabel(QStringLiteral("Usuário"), this);
    lblUsuario->setObjectName(QStringLiteral("lblUsuario"));
    cbbUsuario = new platform::ui::DbLookupComboBox(this);
    cbbUsuario->setObjectName(QStringLiteral("cbbUsuario"));
    cbbUsuario->setListSource(dsUsuarios);
    cbbUsuario->setKeyField(QStringLiteral("idusuario"));
    cbbUsuario->setListField(QStringLiteral("nome"));

    lblSenha = new QLabel(QStringLiteral("Senha"), this);
    lblSenha->setObjectName(QStringLiteral("lblSenha"));
    edtSenha = new platform::ui::Edit(this);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setCharCase(platform::ui::CharCase::Upper);
    edtSenha->setEchoMode(QLineEdit::Password);

    lblDigital = new QLabel(QStringLiteral("Coloque o dedo no leitor"), this);
    lblDigital->setObjectName(QStringLiteral("lblDigital"));
    lblDigital->setAlignment(Qt::AlignCenter);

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

void TfrmLiberacao_Master::prepara(const PedidoLiberacao& pedido)
{
    m_pedido = pedido;
    lblTitulo->setText(pedido.titulo);
    mmoMotivo->clear();
    mmoMotivo->appendPlainText(pedido.motivo);
}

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
    edtSenha->clear();
    Query& usuarios = m_context.dmgeral.qryUsuarios;
    usuarios.close();
    usuarios.setSql(QStringLiteral("select * from usuarios where ativo=:ativo order by nome"));
    usuarios.setParam(QStringLiteral("ativo"), QStringLiteral("SIM"));
    usuarios.open();
    cbbUsuario->reload();
    cbbUsuario->setFocus();
    m_loopPendente = true;
}

void TfrmLiberacao_Master::onActivate()
{
    if (m_loopPendente) {
        m_loopPendente = false;
        FormActivate();
    }
}

void TfrmLiberacao_Master::mensagemDigital(const QString& texto, bool erro)
{
    lblDigital->setText(texto);
    lblDigital->setStyleSheet(erro ? QStringLiteral("color: #c81e1e;") : QStringLiteral("color: #000000;"));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmLiberacao_Master::FormActivate()
{
    if (modoSenha()) {
        lblDigital->hide();
        return;
    }
    lblDigital->setText(QStringLiteral("Coloque o dedo no leitor"));
    lblDigital->show();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    const AvisoLeitor aviso = [this](const QString& caption, const QString& texto) {
        (void)m_context.dialogs.ask(caption, texto, MessageIcon::Warning, DialogButton::Ok, DialogButton::Ok);
    };
    IdentificacaoDigital passos;
    passos.captura = [this, aviso] {
        return m_context.leitor ? captura_digital(*m_context.leitor, aviso) : QString();
    };
    passos.compara = [this, aviso](const QString& a, const QString& b) {
        return m_context.leitor && compara_digital(*m_context.leitor, aviso, a, b);
    };
    passos.candidatos = [this] { return usuarios_com_digital(m_context.dmgeral.UniConnection1); };
    passos.mensagem = [this](const QString& texto, bool erro) { mensagemDigital(texto, erro); };
    passos.mudaParaSenha = [this] {
        lblDigital->hide();
        if (m_context.muda_tipo_login)
            m_context.muda_tipo_login(QStringLiteral("SENHA"));
    };
    if (const auto id = identifica_digital(passos)) {
        identificado(*id);
    }
}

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
    const QVariant chave = cbbUsuario->keyValue();
    Query usuario(m_context.dmgeral.UniConnection1);
    const bool ok = modoSenha() && !chave.isNull()
                    && carrega_usuario_senha(usuario, chave.toInt(), edtSenha->text());
    if (!ok) {
        m_context.dialogs.showMessage(QStringLiteral("Usuário ou senha invalida"));
        edtSenha->setFocus();
        edtSenha->selectAll();
        return;
    }
    identificado(chave.toInt());
}

void TfrmLiberacao_Master::btnCancelaClick()
{
    setModalResult(platform::ui::ModalResult::Cancel);
}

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
        QPointer<TfrmLiberacao_Master> frm;
        ~Janela() { delete frm.data(); }
    };
    auto janela = std::make_shared<Janela>();
    auto ctx = std::make_shared<LiberacaoContext>(std::move(context));
    QPointer<QWidget> dono(owner);
    return [janela, ctx, dono](const PedidoLiberacao& pedido) -> platform::db::Dataset* {
        if (!janela->frm)
            janela->frm = new TfrmLiberacao_Master(*ctx, dono.data());
        TfrmLiberacao_Master& frm = *janela->frm;
        frm.prepara(pedido);
        (void)frm.showModal();
        return &frm.resultado();
    };
}

} // namespace kiv::shell::screens
