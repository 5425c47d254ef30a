// Offscreen picture of the customer look-up for the documentation, over a throwaway database with
// the shipped structure: consultas_screens <folder>
#include "platform/ui/testing/FakeDialogService.h"
#include "registers/consultas/ui/TfrmConsulta_Clientes.h"
#include "shell/DataModules.h"
#include "shell/TDMExtra.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"
#include "shell/ui/testing/Retrato.h"

#include <QApplication>
#include <QComboBox>

using kiv::shell::testing::BancoTeste;
using namespace kiv::shell::ui::testing;

// Fills a test database, shows the real window over it, saves the picture and ends. The locals are
// destroyed in reverse order, so the window goes before the context, the dialogs and the database
// it works with.
int main(int argc, char** argv)
{
    // Must come before `QApplication`, which chooses its platform plugin while it is being
    // constructed.
    usaOffscreen();
    QApplication app(argc, argv);
    const QDir folder = pastaDestino(argc, argv);

    BancoTeste banco(QStringLiteral("consultas_telas"));
    auto& dm = *banco.dm;
    // Sellers come first because the customers name them by code. Limits sit in a table of their
    // own, one row per customer. The `telas` rows under CLIENTES_CONSULTA decide the grid's
    // titles, widths, order and masks; without them the window would show no column.
    banco.sql(
        "insert into vendedores (codigo, nome, ativo) values (1, 'MARCOS', 'SIM'), (2, 'JULIANA', 'SIM');"
        "insert into clientes (id_cliente, nome, fantasia, cidade, uf, telefone1, celular, cpf, cgc, ativo, vendedor)"
        " values"
        " (101, 'ANA PAULA FERREIRA', null, 'PORTO ALEGRE', 'RS', '5132214455', '51998761234', '39053344705', null,"
        "  'SIM', 1),"
        " (102, 'CONSTRUTORA ALVORADA LTDA', 'ALVORADA', 'CANOAS', 'RS', '5134761200', null, null, '11444777000161',"
        "  'SIM', 2),"
        " (103, 'FERRAGENS SAO JORGE LTDA', 'SAO JORGE', 'NOVO HAMBURGO', 'RS', '5135942233', null, null,"
        "  '11222333000181', 'SIM', 1),"
        " (104, 'JOAO CARLOS DA SILVA', null, 'GRAVATAI', 'RS', null, '51991234567', '52998224725', null, 'SIM', 2),"
        " (105, 'MADEIREIRA DOIS IRMAOS', 'DOIS IRMAOS', 'DOIS IRMAOS', 'RS', '5135641010', null, null,"
        "  '00000000000191', 'SIM', 1),"
        " (106, 'MARIA HELENA SOUZA', null, 'SAO LEOPOLDO', 'RS', '5135903344', null, '11144477735', null, 'SIM', 2),"
        " (107, 'PEDRO HENRIQUE COSTA', null, 'ESTEIO', 'RS', '5134732020', null, '12345678909', null, 'SIM', 1);"
        "insert into clientes_valor_credito (id_cliente, limite) values (101, 1500), (102, 25000), (103, 12000),"
        " (104, 800), (105, 6000), (106, 2000), (107, 0);"
        "insert into telas (tabela, campo, campo_exibicao, largura, posicao, mascara) values"
        " ('CLIENTES_CONSULTA', 'id_cliente', 'Código', 7, 1, null),"
        " ('CLIENTES_CONSULTA', 'nome', 'Nome', 34, 2, null),"
        " ('CLIENTES_CONSULTA', 'fantasia', 'Fantasia', 14, 3, null),"
        " ('CLIENTES_CONSULTA', 'cidade', 'Cidade', 16, 4, null),"
        " ('CLIENTES_CONSULTA', 'uf', 'UF', 3, 5, null),"
        " ('CLIENTES_CONSULTA', 'telefone1', 'Telefone', 14, 6, '(99)9999-9999;0;_'),"
        " ('CLIENTES_CONSULTA', 'limite', 'Limite', 11, 7, '#,##0.00'),"
        " ('CLIENTES_CONSULTA', 'vendedor', 'Vendedor', 10, 8, null)");
    kiv::platform::ui::testing::FakeDialogService dialogs;
    kiv::shell::ui::CadastroContext ctx{dialogs, *dm.dmgeral, *dm.DMSeparado, *dm.DMExtra, {}, {}, {}};
    // Grants whatever is asked, so the access check cannot close the window before the picture is
    // taken.
    ctx.tem_permissao = [](const QString&, const QString&) { return true; };
    kiv::registers::consultas::ui::TfrmConsulta_Clientes w(ctx);
    w.show();
    // Must follow `show`, which reads the list. Customer 103 is third by name, so the picture has
    // its current row inside the list and not on its first line.
    w.qryConsulta_Clientes.locate(QStringLiteral("id_cliente"), 103);
    // Lets pending layout and paint events run, so the picture shows the finished window.
    QApplication::processEvents();
    gravaComBarra(w, folder.filePath(QStringLiteral("consulta-clientes.png")), "consulta-clientes.png");
    w.close();
    return 0;
}
