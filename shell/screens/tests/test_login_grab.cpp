// Offscreen pictures of the login and supervisor windows for the documentation: login_screens <folder>.
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/TDMExtra.h"
#include "shell/Tdmgeral.h"
#include "shell/screens/TfrmLiberacao_Master.h"
#include "shell/screens/TfrmLogin.h"
#include "shell/testing/BancoTeste.h"

#include <QApplication>
#include <QDir>
#include <QLocale>

using namespace kiv::shell;
using namespace kiv::shell::screens;

// Draws two windows without a screen and saves them as PNG files in the folder given as the first
// argument, or in the current folder without one. A test database filled with sample rows feeds
// both windows, and a fake dialog service stands in for message boxes. The windows share the data
// module and the login flag and are shown one after the other, the login hidden before the
// supervisor window appears.
int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is being built, so the variable has to be
    // set before that line.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QString pasta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(pasta);

    kiv::shell::testing::BancoTeste banco(QStringLiteral("telas_login"));
    banco.sql("insert into usuarios (nome, ativo) values ('ADMIN', 'SIM'), ('CAIXA01', 'SIM'), ('MARCOS', 'SIM');"
              "insert into empresa_bd (filial, ip, banco, porta) values ('MATRIZ - CENTRO', '127.0.0.1', 'kiv', 5432),"
              " ('FILIAL ZONA SUL', '10.0.0.20', 'kiv', 5432);"
              "insert into programas (codigo, descricao) values ('B0100', 'PEDIDOS');");
    Tdmgeral& dm = *banco.dm->dmgeral;
    kiv::platform::ui::testing::FakeDialogService dialogs;
    bool login_efetuado = false;

    LoginContext ctx {dialogs, dm, *banco.dm->DMExtra, login_efetuado};
    ctx.tipo_login = [] { return QStringLiteral("SENHA"); };
    TfrmLogin login(ctx);
    login.show();
    // The literal key depends on the ids the database gives the users inserted above; another
    // insert order would put another name in the picture.
    login.findChild<kiv::platform::ui::DbLookupComboBox*>(QStringLiteral("cbbUsuario"))->setKeyValue(1);
    login.findChild<kiv::platform::ui::Edit*>(QStringLiteral("edtSenha"))->setText(QStringLiteral("SENHA"));
    // Nothing runs the event loop here, so pending layout and paint events are handled by hand
    // before the grab.
    app.processEvents();
    login.grab().save(QDir(pasta).filePath(QStringLiteral("login.png")));
    login.hide();

    LiberacaoContext lib {dialogs, dm, login_efetuado};
    lib.tipo_login = [] { return QStringLiteral("SENHA"); };
    TfrmLiberacao_Master liberacao(lib);
    liberacao.prepara({QStringLiteral("B0100"), QStringLiteral("master"),
                       QStringLiteral("Liberação de master ao programa PEDIDOS"),
                       QStringLiteral("Desconto ultrapassa o limite do vendedor ou da modalidade")});
    liberacao.show();
    app.processEvents();
    liberacao.findChild<kiv::platform::ui::DbLookupComboBox*>(QStringLiteral("cbbUsuario"))->setKeyValue(3);
    // The size is fitted once the texts and the user are in place, and the events this causes are
    // handled before the grab.
    liberacao.adjustSize();
    app.processEvents();
    liberacao.grab().save(QDir(pasta).filePath(QStringLiteral("liberacao_master.png")));
    return 0;
}
