/*
 * Builds the credential controls and runs the fingerprint step for whichever window holds them.
 * The window creates the controls, opens the user query behind the list and, for a fingerprint,
 * calls leDigital with its own label, reader and connection. leDigital does not hold the sequence
 * of tries itself: it wraps those objects in callbacks and passes them to identificaDigital.
 * Progress texts return through the shared status label.
 */
#include "shell/screens/CredenciaisUsuario.h"

#include "platform/db/Query.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "shell/LeitorDigital.h"
#include "shell/uPermissoes.h"

#include <QApplication>
#include <QLabel>

namespace kiv::shell::screens {

using platform::ui::DialogButton;
using platform::ui::MessageIcon;

// Qt's parent owns the controls, so the returned struct holds plain pointers that are valid only
// while `parent` keeps them. No layout is set; the caller places them.
CamposCredenciais criaCamposCredenciais(QWidget* parent, platform::ui::DataSource* usuarios)
{
    CamposCredenciais c;
    c.lblUsuario = new QLabel(QStringLiteral("Usuário"), parent);
    c.lblUsuario->setObjectName(QStringLiteral("lblUsuario"));
    c.cbbUsuario = new platform::ui::DbLookupComboBox(parent);
    c.cbbUsuario->setObjectName(QStringLiteral("cbbUsuario"));
    c.cbbUsuario->setListSource(usuarios);
    c.cbbUsuario->setKeyField(QStringLiteral("idusuario"));
    c.cbbUsuario->setListField(QStringLiteral("nome"));
    c.cbbUsuario->setTypable(true);

    c.lblSenha = new QLabel(QStringLiteral("Senha"), parent);
    c.lblSenha->setObjectName(QStringLiteral("lblSenha"));
    c.edtSenha = new platform::ui::Edit(parent);
    c.edtSenha->setObjectName(QStringLiteral("edtSenha"));
    // Typed letters become capitals behind the mask, so whatever checks the password must expect
    // upper case.
    c.edtSenha->setCharCase(platform::ui::CharCase::Upper);
    c.edtSenha->setEchoMode(QLineEdit::Password);

    c.lblDigital = new QLabel(QStringLiteral("Coloque o dedo no leitor"), parent);
    c.lblDigital->setObjectName(QStringLiteral("lblDigital"));
    c.lblDigital->setAlignment(Qt::AlignCenter);
    return c;
}

void abreUsuariosAtivos(platform::db::Query& usuarios)
{
    // The where clause is appended to kSelectUsuarios, so that constant must not end with a where
    // or order by of its own. The query needs its connection set beforehand.
    usuarios.close();
    usuarios.setSql(QString::fromLatin1(kSelectUsuarios) + QStringLiteral(" where ativo=:ativo order by nome"));
    usuarios.setParam(QStringLiteral("ativo"), QStringLiteral("SIM"));
    usuarios.open();
}

void mensagemDigital(QLabel& lblDigital, const QString& texto, bool erro)
{
    lblDigital.setText(texto);
    lblDigital.setStyleSheet(erro ? QStringLiteral("color: #c81e1e;") : QStringLiteral("color: #000000;"));
    // Repaints now instead of on return to the event loop. User input stays queued, so a click
    // can't start another action in the middle of a reading.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

std::optional<int> leDigital(const LeituraDigital& leitura)
{
    QLabel& lbl = leitura.lblDigital;
    lbl.setText(QStringLiteral("Coloque o dedo no leitor"));
    lbl.show();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // There is only an Ok button, so the answer carries no information and is dropped.
    const AvisoLeitor aviso = [&leitura](const QString& caption, const QString& texto) {
        (void)leitura.dialogs.ask(caption, texto, MessageIcon::Warning, DialogButton::Ok, DialogButton::Ok);
    };
    // The callbacks hold references to `leitura` and the label, so they are valid only during this
    // call and must not be stored for later.
    IdentificacaoDigital passos;
    passos.captura = [&leitura, aviso] {
        const QString t = leitura.leitor ? captura_digital(*leitura.leitor, aviso) : QString();
        // Reported for each capture, including a failed one, which arrives as an empty text when
        // there is no reader.
        if (leitura.capturada)
            leitura.capturada(t);
        return t;
    };
    passos.compara = [&leitura, aviso](const QString& a, const QString& b) {
        return leitura.leitor && compara_digital(*leitura.leitor, aviso, a, b);
    };
    passos.candidatos = [&leitura] { return usuariosComDigital(leitura.conexao); };
    passos.mensagem = [&lbl](const QString& texto, bool erro) { mensagemDigital(lbl, texto, erro); };
    // The finger prompt is hidden first, then the owner is told to switch to "SENHA" if it
    // supplied a callback for that.
    passos.mudaParaSenha = [&leitura, &lbl] {
        lbl.hide();
        if (leitura.muda_tipo_login)
            leitura.muda_tipo_login(QStringLiteral("SENHA"));
    };
    return identificaDigital(passos);
}

} // namespace kiv::shell::screens
