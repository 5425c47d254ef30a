// Offscreen pictures of the counter order windows for the documentation: sales_screens <folder>
#include "sales/ui/TfrmTela_Atendimento.h"
#include "sales/tests/ProgramaVendas.h"
#include "shell/ui/testing/Retrato.h"

#include <QApplication>
#include <QTabWidget>
#include <QTableWidget>

using namespace kiv;
using namespace kiv::shell::ui::testing;
using kiv::platform::Decimal;

int main(int argc, char** argv)
{
    usaOffscreen();
    QApplication app(argc, argv);
    const QDir pasta = pastaDestino(argc, argv);
    sales::testing::ProgramaVendas p;
    auto* tela = dynamic_cast<sales::ui::TfrmTela_Atendimento*>(p.janelas.instancia(QStringLiteral("TfrmTela_Atendimento")));
    tela->novo();
    (void)tela->sessao().adicionaItem(10, 1, Decimal(2));
    (void)tela->sessao().adicionaItem(11, 2, Decimal(1));
    (void)tela->sessao().adicionaItem(12, 1, Decimal(100));
    // The three items went straight into the session, past the window, so the grid has to be
    // refilled from it first; without the rows, item(1, 7) on the next line would be a null
    // pointer.
    tela->atualizaItens();
    tela->grdItens->item(1, 7)->setText(QStringLiteral("10"));
    gravaComBarra(*tela, pasta.filePath(QStringLiteral("pedido-balcao.png")), "pedido-balcao.png");
    // The page is found by its title, so moving the tabs about does not change the picture.
    for (int i = 0; i < tela->pgcFicha->count(); ++i)
        if (tela->pgcFicha->tabText(i) == QLatin1String("Markup"))
            tela->pgcFicha->setCurrentIndex(i);
    gravaComBarra(*tela, pasta.filePath(QStringLiteral("pedido-markup.png")), "pedido-markup.png");
    tela->pgcFicha->setCurrentIndex(0);
    (void)tela->sessao().verificaGravacao();
    // The closing window works on the session of the order still open in tela, so it must be
    // pictured before cancela() ends that order.
    sales::ui::TfrmGrava_Pedido fechamento(tela->sessao(), sales::ui::ServicosVendas {});
    gravaComBarra(fechamento, pasta.filePath(QStringLiteral("pedido-fechamento.png")), "pedido-fechamento.png");
    tela->sessao().cancela();
    return 0;
}
