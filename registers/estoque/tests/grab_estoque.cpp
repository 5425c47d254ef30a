// Offscreen pictures of the stock maintenance for the documentation: estoque_screens <folder>
#include "platform/report/Report.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "registers/estoque/ui/JanelasEstoque.h"
#include "registers/estoque/ui/TfrmManutencao_Precos.h"
#include "registers/estoque/ui/TfrmRel_Fisico_Financeira.h"
#include "shell/DataModules.h"
#include "shell/testing/BancoTeste.h"
#include "shell/ui/testing/Retrato.h"

#include <QApplication>
#include <QMap>
#include <QPushButton>
#include <QTableWidget>

using namespace kiv::registers::estoque;
using namespace kiv::registers::estoque::ui;
using namespace kiv::shell::ui::testing;

// Fills a test database, registers the stock windows in a local map, then opens two of them by
// class name, drives them by button clicks and saves one picture from each into the destination
// folder. Each window lives in its own block, so the first is destroyed before the second is
// built, and both go before the dialogs and the database they work with.
int main(int argc, char** argv)
{
    // Has to come before QApplication, because Qt picks its platform plugin while the application
    // object is constructed.
    usaOffscreen();
    QApplication app(argc, argv);
    const QDir folder = pastaDestino(argc, argv);

    kiv::shell::testing::BancoTeste banco(QStringLiteral("estoque_telas"));
    // The prices are worked out from cost and markup, so the pictures show figures that add up:
    // product 1 of brand 1 costs 21.40, and 75, 50 and 65 % give 37.45, 32.10 and 35.31. A changed
    // cost or markup needs its prices changed too. The telas rows describe the columns of the
    // price grid: field, title, width, position and number mask. Their widths add up to 995.
    banco.sql(
        "insert into usuarios (idusuario, nome) values (1, 'ANA');"
        "insert into empresa (fantasia, mascara_qtd, mascara_valor_entrada) values"
        " ('FERRAGENS BOA VISTA', '###,##0.000', '###,##0.00');"
        "insert into marca (codigo, marca, ativo) values (1, 'TRAMONTINA', 'SIM'), (2, 'VONDER', 'SIM'),"
        " (3, 'STANLEY', 'SIM'), (4, 'TIGRE', 'SIM');"
        "insert into unidadeprod (codigo, descricao, abreviatura) values (1, 'UNIDADE', 'UN'), (2, 'METRO', 'MT');"
        "insert into nivel_grupo1 (codigo_grupo1, grupo1) values (1, 'FERRAMENTAS'), (2, 'HIDRAULICA');"
        "insert into produtos (id_produto, codigo_produto, descricao, unidade_saida, local_estoque, codigo_grupo1) values"
        " (1, '000101', 'ALICATE UNIVERSAL 8 POL', 1, 'LOJA', 1),"
        " (2, '000102', 'ALICATE DE CORTE DIAGONAL 6 POL', 1, 'LOJA', 1),"
        " (3, '000215', 'CHAVE DE FENDA 1/4 X 6', 1, 'LOJA', 1),"
        " (4, '000216', 'CHAVE PHILLIPS 3/16 X 4', 1, 'LOJA', 1),"
        " (5, '000330', 'MARTELO DE UNHA 27 MM', 1, 'DEPOSITO', 1),"
        " (6, '000341', 'SERROTE 20 POL', 1, 'DEPOSITO', 1),"
        " (7, '000450', 'TRENA 5 M', 1, 'LOJA', 1),"
        " (8, '000512', 'TUBO PVC SOLDAVEL 25 MM', 2, 'DEPOSITO', 2),"
        " (9, '000513', 'JOELHO 90 PVC 25 MM', 1, 'LOJA', 2),"
        " (10, '000520', 'REGISTRO DE GAVETA 3/4', 1, 'LOJA', 2),"
        " (11, '000601', 'FITA VEDA ROSCA 18 MM X 25 M', 1, 'LOJA', 2),"
        " (12, '000602', 'ADESIVO PARA PVC 175 G', 1, 'LOJA', 2);"
        "insert into estoque (codigo, codigo_marca, estoque, est_minimo, ativo, preco_custo, custo_medio, preco_varejo,"
        " preco_atacado, preco_site, markup_varejo, markup_atacado, markup_site, desconto_varejo) values"
        " (1, 1, 24, 5, 'SIM', 21.40, 20.95, 37.45, 32.10, 35.31, 75, 50, 65, 0),"
        " (1, 2, 8, 2, 'SIM', 17.80, 17.80, 31.15, 26.70, 29.37, 75, 50, 65, 5),"
        " (2, 1, 15, 3, 'SIM', 19.90, 19.20, 34.83, 29.85, 32.84, 75, 50, 65, 0),"
        " (3, 3, 40, 10, 'SIM', 6.20, 6.05, 11.16, 9.30, 10.23, 80, 50, 65, 0),"
        " (4, 3, 36, 10, 'SIM', 5.90, 5.90, 10.62, 8.85, 9.74, 80, 50, 65, 0),"
        " (5, 1, 12, 4, 'SIM', 28.50, 27.70, 51.30, 42.75, 47.03, 80, 50, 65, 10),"
        " (6, 2, 6, 2, 'SIM', 24.10, 24.10, 43.38, 36.15, 39.77, 80, 50, 65, 0),"
        " (7, 3, 30, 6, 'SIM', 14.75, 14.30, 26.55, 22.13, 24.34, 80, 50, 65, 0),"
        " (8, 4, 180, 60, 'SIM', 3.95, 3.80, 7.11, 5.93, 6.52, 80, 50, 65, 0),"
        " (9, 4, 250, 50, 'SIM', 0.62, 0.60, 1.24, 0.93, 1.02, 100, 50, 65, 0),"
        " (10, 4, 18, 5, 'SIM', 32.40, 31.90, 58.32, 48.60, 53.46, 80, 50, 65, 0),"
        " (11, 4, 96, 24, 'SIM', 1.85, 1.85, 3.70, 2.78, 3.05, 100, 50, 65, 0),"
        " (12, 4, 42, 12, 'SIM', 9.30, 9.10, 16.74, 13.95, 15.35, 80, 50, 65, 0);"
        "insert into telas (tabela, campo, campo_exibicao, largura, posicao, mascara) values"
        " ('MANUTENCAO_PRECOS', 'codigo_produto', 'Código', 70, 1, null),"
        " ('MANUTENCAO_PRECOS', 'descricao', 'Descrição', 250, 2, null),"
        " ('MANUTENCAO_PRECOS', 'marca', 'Marca', 95, 3, null),"
        " ('MANUTENCAO_PRECOS', 'estoque', 'Estoque', 65, 4, '#,##0.000'),"
        " ('MANUTENCAO_PRECOS', 'preco_custo', 'Pr Custo', 75, 5, '#,##0.00'),"
        " ('MANUTENCAO_PRECOS', 'markup_varejo', 'Mk Varejo', 75, 6, '#,##0.000'),"
        " ('MANUTENCAO_PRECOS', 'preco_varejo', 'Pr Varejo', 75, 7, '#,##0.00'),"
        " ('MANUTENCAO_PRECOS', 'desconto_varejo', 'Desc Var', 65, 8, '0.00'),"
        " ('MANUTENCAO_PRECOS', 'preco_varejo_liquido', 'Liq Varejo', 75, 9, '#,##0.00'),"
        " ('MANUTENCAO_PRECOS', 'markup_atacado', 'Mk Atacado', 75, 10, '#,##0.000'),"
        " ('MANUTENCAO_PRECOS', 'preco_atacado', 'Pr Atacado', 75, 11, '#,##0.00');");
    // Comes after the inserts, so the user and company rows already exist when the login is
    // opened.
    banco.abreLogin();
    // Takes the place of real message boxes, which would wait for a click that nobody makes here.
    kiv::platform::ui::testing::FakeDialogService dialogs;
    // Collects the factories under their class names. A name that was not registered yields an
    // empty std::function from value(), and calling that throws std::bad_function_call.
    QMap<QString, std::function<std::unique_ptr<QDialog>()>> fabricas;
    registraJanelasEstoque(
        [&](const QString& classe, std::function<std::unique_ptr<QDialog>()> f) { fabricas.insert(classe, std::move(f)); },
        [&] {
            // No permission callback is supplied, so acessoNegado falls back to the permission
            // query of dmgeral for a window opened with this context.
            return kiv::shell::ui::CadastroContext{dialogs, *banco.dm->dmgeral, *banco.dm->DMSeparado, *banco.dm->DMExtra,
                                                   {}, {}, {}};
        },
        qEnvironmentVariable("KIV_SOURCE_DIR", QStringLiteral(".")) + QStringLiteral("/resources"));

    {
        auto w = fabricas.value(QStringLiteral("TfrmManutencao_Precos"))();
        // The factory returns a plain QDialog; the cast gives access to the window's own buttons
        // and grid.
        auto* precos = dynamic_cast<TfrmManutencao_Precos*>(w.get());
        // Wide enough for the 995 of column widths set up in telas, with room left for the frame
        // and a scroll bar.
        precos->resize(1240, 600);
        precos->show();
        precos->btn3->click();
        // Row and column count from 0, so this is the third row and fifth column. It follows the
        // click so that the picture shows this cell as the current one.
        precos->dbgrd1->setCurrentCell(2, 4);
        // There is no exec() loop in this program, so pending layout and paint events have to be
        // run by hand before the picture is taken.
        QApplication::processEvents();
        gravaComBarra(*precos, folder.filePath(QStringLiteral("estoque-manutencao-precos.png")), "the price maintenance");
        precos->close();
    }
    {
        auto w = fabricas.value(QStringLiteral("TfrmRel_Fisico_Financeira"))();
        auto* rel = dynamic_cast<TfrmRel_Fisico_Financeira*>(w.get());
        rel->show();
        QApplication::processEvents();
        // Receives the report and must be set before the click on btn3 below that leads to it. The
        // preview is built, photographed and destroyed inside the call, so nothing keeps a
        // reference to the report afterwards.
        rel->mostra = [&](kiv::platform::report::Report& r) {
            kiv::platform::report::ReportPreview preview(r);
            preview.resize(1200, 820);
            preview.show();
            // Called once the preview is shown at its final size, and the events are run again so
            // the picture has the new zoom.
            preview.btnLarguraClick();
            QApplication::processEvents();
            gravaComBarra(preview, folder.filePath(QStringLiteral("estoque-posicao-fisico-financeira.png")),
                          "the position report preview");
        };
        rel->btn3->click();
        rel->close();
    }
    return 0;
}
