// An offscreen picture of the scale load-file screen after a generation, for the documentation:
// balanca_screens <folder>
#include "devices/ui/TfrmBalanca.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/TDMExtra.h"
#include "shell/testing/BancoTeste.h"
#include "shell/ui/testing/Retrato.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace kiv::shell::ui::testing;

int main(int argc, char** argv)
{
    // Has to come before QApplication, which picks its platform plugin when constructed.
    usaOffscreen();
    QApplication app(argc, argv);
    const QDir folder = pastaDestino(argc, argv);

    kiv::shell::testing::BancoTeste banco(QStringLiteral("balanca_telas"));
    // Four of the five codes are whole numbers and are exported. 'MORT-1' has six characters, so
    // it passes the query's length limit but fails the conversion, and its product is listed in
    // the log instead.
    banco.sql("insert into marca (codigo, marca) values (1, 'CASA');"
              "insert into produtos (id_produto, descricao) values (1, 'QUEIJO MINAS FRESCAL'), (2, 'PRESUNTO COZIDO'),"
              " (3, 'MORTADELA DEFUMADA'), (4, 'SALAME ITALIANO'), (5, 'QUEIJO PRATO');"
              "insert into estoque (codigo, codigo_marca, preco_varejo, validade) values (1, 1, 45.90, 10), (2, 1, 39.90, 15),"
              " (3, 1, 21.50, 20), (4, 1, 89.00, 60), (5, 1, 52.40, 15);"
              "insert into produtos_codigo_barras (id_produto, id_marca, codigo_barras) values"
              " (1, 1, '1023'), (2, 1, '1031'), (3, 1, 'MORT-1'), (4, 1, '1047'), (5, 1, '1055')");
    kiv::platform::ui::testing::FakeDialogService dialogs;
    QTemporaryDir pasta;
    // escolhePasta stays unset, as the folder button is not pressed here.
    kiv::devices::ui::TfrmBalanca w({dialogs, banco.dm->DMExtra->qryConsultas});
    w.show();
    QApplication::processEvents();
    w.cbbModelo->setCurrentIndex(int(kiv::devices::TZUDaCargaBalModelo::modToledoMGV6));
    w.edtDiretorio->setText(QStringLiteral("/home/loja/balanca/carga"));
    // The generation goes to a folder of its own; the picture shows the folder a shop would type.
    const QString mostrada = w.edtDiretorio->text();
    w.edtDiretorio->setText(pasta.path());
    // Called directly and finished on return, so no event loop has to run. The closing message
    // goes to the fake dialogs.
    w.btnGerarArquivoClick();
    w.edtDiretorio->setText(mostrada);
    // Lets the window paint the restored folder and the final progress before the picture is
    // taken.
    QApplication::processEvents();
    gravaComBarra(w, folder.filePath(QStringLiteral("balanca.png")), "the scale load-file screen");
    return 0;
}
