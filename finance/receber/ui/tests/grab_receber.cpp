// Offscreen picture of the receivables screen for the documentation: receber_screens <folder>
#include "finance/receber/ui/TfrmContas_Receber.h"
#include "finance/receber/ui/tests/ProgramaReceber.h"
#include "shell/ui/testing/Retrato.h"

#include <QApplication>

using namespace kiv;
using namespace kiv::shell::ui::testing;

// Fills a test database with six open titles and a customer credit, opens the receivables screen
// over it through the window registry and saves its picture in the chosen folder. The due dates
// are offsets from current_date, so the mix of overdue and coming titles is the same on whatever
// day it runs. The application object is declared before the fixture, so it exists before the
// windows and outlives them.
int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is being constructed, so the offscreen
    // choice has to come first.
    usaOffscreen();
    QApplication app(argc, argv);
    const QDir pasta = pastaDestino(argc, argv);
    finance::receber::testing::ProgramaReceber p;
    p.banco.sql("insert into contas_receber (id_cliente, codigo_tipo_titulo, localizacao, operacao_cobranca, titulo,"
                " data_emissao, data_vencimento, valor, valor_pago, status, boleto, numero_no_banco, obs) values"
                " (1, 1, 1, 1, '000005807-001/003', current_date - 40, current_date - 10, 150.00, 0, 'NORMAL', 'ACEITO',"
                "  '0000000123', 'PEDIDO 5807'),"
                " (1, 1, 1, 1, '000005807-002/003', current_date - 40, current_date + 20, 150.00, 0, 'NORMAL', 'ACEITO',"
                "  '0000000124', 'PEDIDO 5807'),"
                " (1, 1, 1, 1, '000005807-003/003', current_date - 40, current_date + 50, 150.00, 0, 'NORMAL', 'ACEITO',"
                "  '0000000125', 'PEDIDO 5807'),"
                " (2, 2, 1, 1, '850123', current_date - 5, current_date + 25, 1250.00, 0, 'NORMAL', '', '', 'CHEQUE PRE'),"
                " (2, 1, 2, 1, 'NF-3321-1', current_date - 30, current_date - 3, 489.90, 0, 'NORMAL', 'REMESSA', '0000000126', ''),"
                " (2, 1, 1, 1, 'A100-1', current_date - 3, current_date + 27, 75.50, 0, 'NORMAL', '', '', 'ACORDO');"
                "insert into clientes_credito_compra (id_cliente, valor) values (2, 40)");
    auto* w = dynamic_cast<finance::receber::ui::TfrmContas_Receber*>(p.janelas.instancia(QStringLiteral("TfrmContas_Receber")));
    w->resize(1240, 720);
    w->show();
    gravaComBarra(*w, pasta.filePath(QStringLiteral("contas-receber.png")), "contas-receber.png");
    return 0;
}
