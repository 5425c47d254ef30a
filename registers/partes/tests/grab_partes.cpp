// Offscreen picture of the supplier register for the documentation, over a throwaway database
// with the shipped structure: partes_screens <folder>
#include "platform/ui/testing/FakeDialogService.h"
#include "registers/partes/ui/TfrmCad_Fornecedores.h"
#include "shell/DataModules.h"
#include "shell/TDMExtra.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"
#include "shell/ui/testing/Retrato.h"

#include <QApplication>
#include <QTabWidget>

using namespace kiv::registers::partes;
using namespace kiv::registers::partes::ui;
using kiv::shell::testing::BancoTeste;
using namespace kiv::shell::ui::testing;

// Fills a throwaway database, opens the supplier window on one known row and writes its picture to
// fornecedores.png in the folder taken from the command line. The database and the dialogs are
// declared before the window, so they are destroyed after it.
int main(int argc, char** argv)
{
    // Has to come before QApplication, because Qt chooses its platform plugin while that object is
    // constructed.
    usaOffscreen();
    QApplication app(argc, argv);
    const QDir folder = pastaDestino(argc, argv);

    BancoTeste banco(QStringLiteral("partes_telas"));
    auto& dm = *banco.dm;
    // User 1 needs the A0300 row in acesso for the window to open with its buttons enabled. The
    // five suppliers mix legal and natural persons, active and inactive, with nulls where a
    // supplier has no such data.
    banco.sql(
        "insert into usuarios (idusuario, nome) values (1, 'ANA');"
        "insert into acesso (usuarioid, programa, acesso, inclui, altera, exclui) values"
        " (1, 'A0300', 'SIM', 'SIM', 'SIM', 'SIM');"
        "insert into planocontadespesa (codigo, descricao) values ('02001', 'FRETES SOBRE COMPRAS'),"
        " ('04001', 'MERCADORIAS PARA REVENDA');"
        "insert into fornecedores (tipo_fornecedor, ativo, data_cadastro, razao_social, fantasia, cgc, inscricao, cep,"
        " endereco, numero, bairro, cidade, uf, codigo_municipio_ibge, telefone1, telefone2, fax, email, site,"
        " contribuinte, optante_simples, plano_de_contas, compra_minima) values"
        " ('JURIDICA', 'SIM', '2024-03-11', 'ALFA DISTRIBUIDORA DE FERRAMENTAS LTDA', 'ALFA FERRAMENTAS',"
        "  '11222333000181', '0960012345', '90010000', 'RUA DOS ANDRADAS', '1234', 'CENTRO HISTORICO',"
        "  'PORTO ALEGRE', 'RS', '4314902', '5132214455', '5132214456', '51999887766', 'compras@alfa.com.br',"
        "  'www.alfa.com.br', 'SIM', 'NAO', '04001', 1500),"
        " ('JURIDICA', 'SIM', '2023-08-02', 'BRASIL PARAFUSOS S/A', 'BRASPAR', '11444777000161', 'ISENTO',"
        "  '01310100', 'AVENIDA PAULISTA', '900', 'BELA VISTA', 'SAO PAULO', 'SP', '3550308', '1133445566', null,"
        "  null, 'vendas@braspar.com.br', null, 'SIM', 'NAO', '04001', 800),"
        " ('FISICA', 'NAO', '2021-05-20', 'CARLOS EDUARDO SOUZA', 'CARLOS SOUZA', null, null, '88010000',"
        "  'RUA FELIPE SCHMIDT', '55', 'CENTRO', 'FLORIANOPOLIS', 'SC', '4205407', '48988776655', null, null,"
        "  null, null, 'NAO', 'SIM', null, 0),"
        " ('JURIDICA', 'SIM', '2022-11-30', 'DELTA TINTAS E VERNIZES LTDA', 'DELTA TINTAS', '45723174000110',"
        "  '0960054321', '95010000', 'RUA SINIMBU', '77', 'CENTRO', 'CAXIAS DO SUL', 'RS', '4305108', '5430223344',"
        "  null, null, 'delta@tintas.com.br', null, 'SIM', 'SIM', '02001', 300),"
        " ('JURIDICA', 'SIM', '2020-01-15', 'ELETRO SUL COMERCIO DE MATERIAIS ELETRICOS', 'ELETRO SUL',"
        "  '60701190000104', '0960011111', '90020000', 'AVENIDA BORGES DE MEDEIROS', '410', 'CENTRO',"
        "  'PORTO ALEGRE', 'RS', '4314902', '5132256677', null, null, null, null, 'SIM', 'NAO', '04001', 500);");
    // Comes after the insert, since the rights row does not exist before it.
    banco.abreAcessos();
    kiv::platform::ui::testing::FakeDialogService dialogs;
    // The last three members stay empty: the picture needs no other window to be opened from this
    // one.
    kiv::shell::ui::CadastroContext ctx{dialogs, *dm.dmgeral, *dm.DMSeparado, *dm.DMExtra, {}, {}, {}};
    TfrmCad_Fornecedores w(ctx);
    w.show();
    // Found by trade name, because the insert gives no codes and the database assigns them.
    w.Tabela().locate(QStringLiteral("fantasia"), QStringLiteral("ALFA FERRAMENTAS"));
    // There is no exec() loop here, so the pending layout and paint events are run by hand before
    // the picture is taken.
    QApplication::processEvents();
    gravaComBarra(w, folder.filePath(QStringLiteral("fornecedores.png")), "fornecedores.png", Sombra::Sem);
    w.close();
    return 0;
}
