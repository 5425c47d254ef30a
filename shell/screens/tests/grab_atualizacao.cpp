// Offscreen pictures of the structure-update window and the FTP export register for the
// documentation: grab_atualizacao <folder>.
#include "platform/crypto/SecretProtector.h"
#include "platform/db/MySqlConnection.h"
#include "platform/testing/MariaDbTestServer.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/TDMExtra.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"
#include "shell/screens/TfrmAtualizacao.h"
#include "shell/screens/TfrmAtualizacao_FTP.h"
#include "shell/testing/BancoTeste.h"
#include "shell/ui/testing/Retrato.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>

using namespace kiv::shell;
using kiv::shell::ui::testing::salvaJanela;

int main(int argc, char** argv)
{
    // Has to come before QApplication, which chooses its platform plugin when it is constructed.
    // Offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Without an argument the pictures go to the current folder.
    const QString pasta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(pasta);

    kiv::shell::testing::BancoTeste banco(QStringLiteral("grab_atualizacao"));
    kiv::platform::ui::testing::FakeDialogService dialogs;
    QTemporaryDir dir;
    // The temporary folder is declared first, so it outlives the protector and is removed when
    // main ends.
    kiv::platform::crypto::SecretProtector protector(dir.path());

    // The update window at the end of an update: a table created, columns added to others.
    auto& maria = kiv::testing::MariaDbTestServer::instance();
    // Only the first window needs MariaDB. Without a server its picture is skipped with a note on
    // stderr, the two FTP pictures are still made and the exit code is still 0.
    if (maria.available()) {
        kiv::platform::db::MySqlConnection central;
        maria.configure(central, maria.createDatabase(QStringLiteral("grab")));
        central.connect();
        // Each row describes one column of the expected structure. The two rows for "etiquetas"
        // make up a whole table with its key, while "clientes", "produtos" and "marca" get one
        // column each.
        central.execSql(QStringLiteral("create table estrutura_kiv (id int auto_increment primary key, tabela varchar(100), "
                                       "campo varchar(100), tipo varchar(100), pk tinyint(1), banco varchar(10))"));
        central.execSql(QStringLiteral(
            "insert into estrutura_kiv (tabela, campo, tipo, pk, banco) values "
            "('clientes', 'limite_extra', 'numeric(15,2)', 0, 'KIV'), ('etiquetas', 'id_etiqueta', 'serial', 1, 'KIV'),"
            " ('etiquetas', 'descricao', 'character varying(60)', 0, 'KIV'), ('produtos', 'peso', 'numeric(15,3)', 0, 'KIV'),"
            " ('marca', 'observacao', 'text', 0, 'KIV')"));
        auto& local = banco.dm->dmgeral->UniConnection1;
        auto& separado = banco.dm->DMSeparado->ConSeparado;
        // The process ids are read when the window asks for them, not when it is built, so they
        // follow a reconnection of either local connection.
        TfrmAtualizacao w(local, central, dialogs,
                          [&] { return QList<int> {local.backendPid(), separado.backendPid()}; });
        w.show();
        salvaJanela(w, pasta + QStringLiteral("/atualizacao.png"));
        w.close();
    } else {
        std::fprintf(stderr, "no MariaDB: %s\n", qPrintable(maria.why()));
    }

    // The two exports differ in state, repetition, passive mode, preview and validation command,
    // so the grid shows both sides of those columns. They must be inserted before the window opens
    // to appear in it.
    banco.sql("insert into atualizacao_ftp (data_criacao, repeticao, hora, comando, arquivo, ativo, servidor, porta,"
              " usuario, senha, passive, preview, comando_validacao) values"
              " ('2026-12-01', 'SEMPRE', '08:00', 'select codigo, descricao, preco_venda from produtos', 'produtos',"
              " 'SIM', 'ftp.parceiro.com.br', '21', 'kiv', 'KIVENC1:x', true, 'NAO',"
              " 'select count(*) from produtos where preco_venda is null'),"
              " ('2026-12-05', 'SEGUNDA', '07:30', 'select * from clientes', 'clientes', 'NAO', 'ftp.loja.local', '2121',"
              " 'loja', 'KIVENC1:y', false, 'SIM', null)");
    // The permission check grants everything, so no refusal gets in the way of the pictures.
    kiv::shell::ui::CadastroContext ctx {dialogs, *banco.dm->dmgeral, *banco.dm->DMSeparado, *banco.dm->DMExtra,
                                         [](const QString&, const QString&) { return true; }, {}, {}};
    TfrmAtualizacao_FTP ftp(ctx, protector);
    ftp.show();
    salvaJanela(ftp, pasta + QStringLiteral("/atualizacao-ftp-ficha.png"));
    // The same window gives both pictures: first the page it opens on, then this one.
    ftp.pgcOpcoes->setCurrentWidget(ftp.tsGeral);
    salvaJanela(ftp, pasta + QStringLiteral("/atualizacao-ftp-grade.png"));
    ftp.close();
    return 0;
}
