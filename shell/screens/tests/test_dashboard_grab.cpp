// Offscreen pictures of the settings window and the dashboard for the documentation:
// test_dashboard_grab <folder>.
#include "platform/crypto/SecretProtector.h"
#include "platform/db/MemDataset.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/screens/TfrmConfiguracao_Local.h"
#include "shell/screens/TfrmDashboard.h"
#include "shell/testing/BancoTeste.h"
#include "shell/ui/testing/Retrato.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace kiv::shell;
using kiv::shell::ui::testing::salvaJanela;
using kiv::platform::db::FieldType;

// Builds the two windows with made-up data, shows them without a screen and saves three PNG files
// into the folder given as the first argument, or the current folder if there is none. The
// settings window is fed from in-memory datasets and an INI text, and the dashboard from a test
// database. Both are driven through FormShow and passed to salvaJanela once they hold their data.
int main(int argc, char** argv)
{
    // Must come before the QApplication is constructed, since Qt picks its platform plugin there;
    // set later, it would have no effect.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString pasta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(pasta);

    {
        // The block ends the settings window before its datasets, protector and temporary folder,
        // as locals are destroyed in reverse order; the folder is deleted last.
        QTemporaryDir dir;
        kiv::platform::crypto::SecretProtector protector(dir.path());
        kiv::platform::ui::testing::FakeDialogService dialogs;
        kiv::platform::db::MemDataset cert;
        // The first entry spells out std::tuple so that the element type can be deduced; the bare
        // braces after it convert to that type. A new entry needs the same order of name, type and
        // size.
        for (const auto& [n, t, s] : {std::tuple{"certificado", FieldType::String, 60}, {"senha", FieldType::String, 255},
                                      {"nome", FieldType::String, 60}, {"validade", FieldType::Date, 0},
                                      {"url", FieldType::String, 250}, {"caminho", FieldType::String, 250}})
            cert.addField(QString::fromLatin1(n), t, s);
        // The fields have to be defined before the dataset is created from them.
        cert.createDataset();
        kiv::platform::db::MemDataset api;
        api.addField(QStringLiteral("id"), FieldType::Integer);
        for (const char* n : {"url", "token", "caminho", "login", "preco_padrao", "ftp_host", "ftp_usuario", "ftp_senha",
                              "ftp_caminho", "atu_pedidos", "atu_produtos", "atu_clientes"})
            api.addField(QString::fromLatin1(n), FieldType::String, 200);
        api.createDataset();
        TfrmConfiguracao_Local w(cert, api, dialogs, protector, dir.path(), dir.path());
        w.setModelosNfse({QStringLiteral("DANFSE.fr3")});
        // Backslashes are doubled for C++, so the server path reads \\SERVIDOR\Kiv once parsed.
        w.carrega(kiv::platform::IniFile::fromText(
            u"[GERAL]\nLOGO=C:\\Kiv\\imagens\\logo.png\nABERTURA_CAIXA=Conectado\nCAIXA_IMPRIME=SIM\nVERSAO=2.1\n"
            u"CAMINHO_SERVIDOR=\\\\SERVIDOR\\Kiv\nCAMINHO_FOTOS=C:\\Kiv\\fotos\\\nTIPO_LOGIN=SENHA\n"
            u"IMPRESSORA_PEDIDO=EPSON TM-T20\nBANCO_PADRAO=001\nCAMINHO_DFE=C:\\Kiv\\dfe\\\nLOG=NAO\n"
            u"CRYPTLIB=cryOpenSSL\nHTTPLIB=httpOpenSSl\nSSLLIB=libOpenSSL\nXMLSIGNLIB=xsLibXML2\nSSLTYPE=LT_TLSv1_2\n"
            u"[NFCE]\nCSC=0123456789\nID=000001\nIMPRESSORA=EPSON TM-T20\nAMBIENTE=1\nPREVIEW=1\nTAMANHO_PAPEL=0\n"
            u"MARGEM_DIREITA=2\nMARGEM_ESQUERDA=2\nMARGEM_SUPERIOR=0\nMARGEM_INFERIOR=0\nSERIE=001\n"
            u"[NFE]\nAMBIENTE=1\nREFORMA=NAO\n"));
        w.FormShow();
        salvaJanela(w, pasta + QStringLiteral("/configuracao-1.png"));
        // Tab indexes count from zero: this is the second page of pgc1, with the third page of
        // pgcDfe inside the next picture.
        w.pgc1->setCurrentIndex(1);
        w.pgcDfe->setCurrentIndex(2);
        salvaJanela(w, pasta + QStringLiteral("/configuracao-2.png"));
    }

    kiv::shell::testing::BancoTeste banco(QStringLiteral("grab"));
    // The rows use current_date because this dashboard keeps its own clock, so the picture is
    // filled on whatever day it is taken. The orders add up to 13076.80, less 30 freight.
    banco.sql("insert into vendedores (codigo, nome) values (1, 'CARLA'), (2, 'DIEGO'), (3, 'MARINA'), (4, 'PAULO');"
              "insert into pedidos (num_pedido, data_pedido, codigo_vendedor, total_liquido, valor_frete) values"
              " (1, current_date, 1, 4820.50, 20), (2, current_date, 2, 2310, 10), (3, current_date, 3, 3675.9, 0),"
              " (4, current_date, 4, 1290.4, 0), (5, current_date, 1, 980, 0);"
              "insert into caixa (tipo_registro, data, total, id_contas_receber) values"
              " ('VENDA', current_date, 6840.30, null), ('RECEBIMENTO', current_date, 1520, 8);"
              "insert into liberacao_master (tipo, chave, msg) values"
              " ('DESCONTO', '1021', 'Pedido 1021 - desconto de 12% acima do limite do vendedor CARLA'),"
              " ('CREDITO', '1022', 'Pedido 1022 - cliente MERCADO BOA VISTA acima do limite de crédito'),"
              " ('PRECO', '1025', 'Pedido 1025 - item abaixo do preço mínimo')");
    kiv::platform::ui::testing::FakeDialogService dialogs;
    TfrmDashboard d(*banco.dm->dmgeral, dialogs, [](const QString&, const QString&) { return true; });
    d.FormShow();
    // A maximised or full-screen window would not keep the size set next, so the state is cleared
    // first.
    d.setWindowState(Qt::WindowNoState);
    d.resize(1100, 620);
    salvaJanela(d, pasta + QStringLiteral("/dashboard.png"));
    return 0;
}
