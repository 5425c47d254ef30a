// Offscreen picture of the cost analysis for the documentation: custos_screens <folder>
#include "purchasing/custos/ui/TfrmAnalisa_Custas.h"
#include "purchasing/custos/tests/ProgramaCustos.h"
#include "shell/ui/testing/Retrato.h"

#include <QApplication>

using namespace kiv;
using namespace kiv::shell::ui::testing;

// Fills a test database with one invoice of four items, drives the analysis window through its own
// methods as a user would, and writes the picture to the chosen folder.
int main(int argc, char** argv)
{
    // Qt picks its platform plugin when QApplication is constructed, so this call has to come
    // before it.
    usaOffscreen();
    QApplication app(argc, argv);
    const QDir pasta = pastaDestino(argc, argv);
    purchasing::custos::testing::ProgramaCustos p;
    // Supplier 44 and brands 1 and 2 come from ProgramaCustos. In each item the purchase units and
    // the stock units give the same total: 10 x 45.00 and 1000 x 0.45 are both 450.00. Keep vprod
    // in step when changing them.
    p.banco.sql("update empresa set icms_entrada = 'NAO', ipi_entrada = 'SIM', st_entrada = 'SIM', piscofins_entrada = 'NAO',"
                " aliqpispasep = 1.65, aliqcofins = 7.6, mascara_qtd = '#,##0.000';"
                "insert into produtos (id_produto, codigo_produto, descricao) values"
                " (20, '1020', 'PARAFUSO SEXTAVADO ZINCADO 1/4 X 2'), (21, '1021', 'PORCA SEXTAVADA ZINCADA 1/4'),"
                " (22, '1022', 'ARRUELA LISA ZINCADA 1/4'), (23, '1023', 'CHAVE COMBINADA 13 MM');"
                "insert into estoque (codigo, codigo_marca, estoque, preco_custo, custo_medio, markup_varejo, markup_atacado,"
                " markup_site, preco_varejo, preco_atacado, preco_site, desconto_varejo) values"
                " (20, 1, 120, 0.42, 0.40, 90, 60, 80, 0.80, 0.67, 0.76, 0),"
                " (21, 1, 300, 0.15, 0.15, 100, 70, 90, 0.30, 0.26, 0.29, 5),"
                " (22, 2, 500, 0.06, 0.06, 120, 80, 100, 0.13, 0.11, 0.12, 0),"
                " (23, 2, 8, 21.90, 20.50, 60, 35, 50, 35.00, 29.57, 32.85, 0);"
                "insert into nf_entrada (id_nf_entrada, numero_nf, id_fornecedor, data_emissao, analise) values"
                " (1, 5501, 44, '2026-03-16', 'NAO');"
                "insert into nf_entrada_itens (id_nf_entrada, id_produto, id_marca, qcom, qtde_real, vuncom, valor_real, vfrete,"
                " vseg, voutro, vdesc, difal, vicms, vprod, i_vipi, vicmsst) values"
                " (1, 20, 1, 10, 1000, 45.00, 0.45, 12.00, 0, 0, 9.00, 0, 54.00, 450.00, 22.50, 0),"
                " (1, 21, 1, 5, 1000, 32.00, 0.16, 4.00, 0, 0, 0, 0, 19.20, 160.00, 8.00, 0),"
                " (1, 22, 2, 2, 2000, 65.00, 0.065, 3.00, 0, 0, 0, 0, 15.60, 130.00, 6.50, 0),"
                " (1, 23, 2, 6, 6, 23.40, 23.40, 6.00, 0, 2.40, 0, 0, 16.85, 140.40, 7.02, 0)");
    auto* w = dynamic_cast<purchasing::custos::ui::TfrmAnalisa_Custas*>(p.janelas.instancia(QStringLiteral("TfrmAnalisa_Custas")));
    w->show();
    QApplication::processEvents();
    // Number, date and supplier must match the nf_entrada row above, or the search finds no
    // invoice to show.
    w->preenche(QStringLiteral("5501"), QDate(2026, 3, 16), 44);
    w->btnBuscarClick();
    // The price goes in as typed text, with a decimal comma.
    w->editaCelula(3, purchasing::custos::ui::TfrmAnalisa_Custas::cPreco_Sugerido_Varejo, QStringLiteral("39,90"));
    w->resize(1460, 400);
    // No event loop runs here, so the resize and the repaint have to be processed by hand before
    // the picture is taken.
    QApplication::processEvents();
    gravaComBarra(*w, pasta.filePath(QStringLiteral("analise-custo.png")), "analise-custo.png");
    return 0;
}
