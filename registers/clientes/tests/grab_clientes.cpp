// Offscreen pictures of the customer register for the documentation, over a throwaway database
// with the shipped structure: clientes_screens <folder>
#include "platform/ui/testing/FakeDialogService.h"
#include "registers/clientes/ui/TfrmCad_Clientes.h"
#include "shell/DataModules.h"
#include "shell/TDMExtra.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"
#include "shell/ui/testing/Retrato.h"

#include <QApplication>
#include <QTabWidget>

using namespace kiv::registers::clientes;
using namespace kiv::registers::clientes::ui;
using kiv::shell::testing::BancoTeste;
using namespace kiv::shell::ui::testing;

// Fills a throwaway database by SQL, opens the customer register on the first of two sample
// customers and saves two pictures of the window, one per page, into the folder named on the
// command line. The rows go in before the login and the rights are opened, and those before the
// window is built on the same data modules. No event loop runs, so pending events are handled by
// hand before each picture.
int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so the offscreen choice has
    // to come first.
    usaOffscreen();
    QApplication app(argc, argv);
    const QDir folder = pastaDestino(argc, argv);

    // Declared before the context and the window, so it is destroyed after them: both refer to the
    // data modules it owns.
    BancoTeste banco(QStringLiteral("clientes_telas"));
    auto& dm = *banco.dm;
    // Customer 1 is a person with rows in the credit, billing, condition and personal satellites,
    // so both pictured pages have content. Customer 2 is a company with status 2 and only a credit
    // value row. The satellites name their customer by the explicit ids 1 and 2, and the locate
    // below relies on id 1.
    banco.sql(
        "insert into usuarios (idusuario, nome) values (1, 'ANA');"
        "insert into acesso (usuarioid, programa, acesso, inclui, altera, exclui, master) values"
        " (1, 'A0100', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM');"
        "insert into empresa (razaosocial, uf) values ('LOJA MODELO', 'SP');"
        "insert into statuscliente (codigo, descricao, venda, cor) values (1, 'NORMAL', 'SIM', 'clLime'),"
        " (2, 'BLOQUEADO', 'NAO', 'clRed');"
        "insert into vendedores (codigo, nome, ativo) values (1, 'CARLOS SOUZA', 'SIM');"
        "insert into representacoes (codigo, razao_social, ativo) values (1, 'REPRESENTA SUL LTDA', 'SIM');"
        "insert into segmercado (codigo, descricao) values (1, 'VAREJO');"
        "insert into localizatitulo (codigo, descricao, ativo) values (1, 'CARTEIRA', 'SIM');"
        "insert into operacaocobranca (codigo, descricao, ativo) values (1, 'SIMPLES', 'SIM');"
        "insert into condicaopag (codigo, descricao, ativo) values (1, '30/60 DIAS', 'SIM');"
        "insert into clientes (id_cliente, tipo_cliente, nome, fantasia, mala_direta, cep, endereco, numero,"
        " complemento, bairro, cidade, uf, codigo_municipio_ibge, preco_padrao, indicador_ie, inscricao, cpf,"
        " identidade, emissor, telefone1, celular, vendedor, representante, segmento, frete, optante_simples, mva,"
        " subs_tributario, dest_desc_nfe, consumidor_final, ativo, data_cadastro, data_nascimento)"
        " values (1, 'FISICA', 'MARIA APARECIDA DOS SANTOS', 'MARIA', 'NAO', '01310100', 'AV PAULISTA', '1000',"
        " 'AP 12', 'BELA VISTA', 'SAO PAULO', 'SP', '3550308', 'VAREJO', 'NÃO CONTRIBUINTE', 'NÃO CONTRIBUINTE',"
        " '52998224725', '123456789', 'SSP', '1133334444', '11987654321', 1, 1, 1, 'DESTINATARIO', 'SIM', 'NAO',"
        " 'NAO', 'NAO', 'SIM', 'SIM', '2026-01-15', '1980-05-20'),"
        " (2, 'JURIDICA', 'CASA DAS FERRAGENS LTDA', 'FERRAGENS', 'SIM', '30130010', 'RUA DA BAHIA', '55', '',"
        " 'CENTRO', 'BELO HORIZONTE', 'MG', '3106200', 'ATACADO', 'CONTRIBUINTE', '0623079040081', '', '', '',"
        " '3132221100', '', 1, 1, 1, 'EMITENTE', 'NAO', 'NAO', 'NAO', 'NAO', 'NAO', 'SIM', '2025-11-03', null);"
        "insert into clientes_valor_credito (id_cliente, status, limite, num_max_dias, localizacao,"
        " id_operacao_cobranca, cobra_despesa_bancaria, prazo_inatividade, desconto_produto, desconto_servico)"
        " values (1, 1, 2500, 30, 1, 1, 'NAO', 180, 5, 0), (2, 2, 0, 0, null, null, 'NAO', 0, 0, 0);"
        "insert into clientes_cobranca (id_cliente, cep, endereco, numero, bairro, cidade, uf, telefone1) values"
        " (1, '01310100', 'AV PAULISTA', '1000', 'BELA VISTA', 'SAO PAULO', 'SP', '1133334444');"
        "insert into clientes_condicao (id_cliente, id_condicao, valori, valorf) values (1, 1, 0, 99999.99);"
        "insert into clientes_credito (id_cliente, estado_civil, sexo) values (1, 'CASADO', 'F');");
    // Login and rights are read from the user and access rows just inserted, so this cannot move
    // above the inserts.
    banco.abreLogin();
    banco.abreAcessos();
    kiv::platform::ui::testing::FakeDialogService dialogs;
    kiv::shell::ui::CadastroContext ctx{dialogs, *dm.dmgeral, *dm.DMSeparado, *dm.DMExtra, {}, {}, {}};

    TfrmCad_Clientes w(ctx);
    w.show();
    // The shared customer dataset is placed on customer 1 first, because pesq takes no id and
    // works from the current record.
    dm.dmgeral->qryClientes.locate(QStringLiteral("id_cliente"), 1);
    w.pesq();
    // Lets the queued show, layout and paint events run; without it the picture could catch a
    // window not yet laid out.
    QApplication::processEvents();
    gravaComBarra(w, folder.filePath(QStringLiteral("clientes-ficha.png")), "the customer page");
    w.pgcOpcoes->setCurrentWidget(w.tsCredito);
    // The page change queues new layout and paint work, which has to be done before the second
    // picture.
    QApplication::processEvents();
    gravaComBarra(w, folder.filePath(QStringLiteral("clientes-credito.png")), "the credit page");
    w.close();
    return 0;
}
