// Offscreen picture of the product register for the documentation, over a throwaway database with
// the shipped structure: produtos_cadastro_screens <folder>
#include "platform/ui/testing/FakeDialogService.h"
#include "registers/produtos/ui/TfrmCad_Produtos.h"
#include "shell/DataModules.h"
#include "shell/TDMExtra.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"
#include "shell/ui/testing/Retrato.h"

#include <QApplication>
#include <QTabWidget>

using namespace kiv::registers::produtos;
using namespace kiv::registers::produtos::ui;
using kiv::shell::testing::BancoTeste;
using namespace kiv::shell::ui::testing;

// Fills a temporary database with one sample product, opens the product register window over it
// and saves a picture of its detail tab. The order matters: the rows go in first, then the login,
// rights and program data sets are opened, and only then is the window built on them. No event
// loop runs, so pending events are processed by hand before the picture is taken.
int main(int argc, char** argv)
{
    // Has to come before the QApplication, which chooses its platform plugin while it is being
    // constructed.
    usaOffscreen();
    QApplication app(argc, argv);
    const QDir folder = pastaDestino(argc, argv);

    BancoTeste banco(QStringLiteral("produtos_telas"));
    auto& dm = *banco.dm;
    // One product in three brands, the third inactive and without stock, so the picture shows both
    // states. The prices agree with their markups: a cost of 21.5 with 80 percent gives 38.7, and
    // 18.9 with 75 percent gives 33.075, entered as 33.08. Keep them consistent when changing a
    // cost.
    banco.sql(
        "insert into usuarios (idusuario, nome) values (1, 'ANA');"
        "insert into acesso (usuarioid, programa, acesso, inclui, altera, exclui) values"
        " (1, 'A0500', 'SIM', 'SIM', 'SIM', 'SIM'), (1, 'A0550', 'SIM', 'SIM', 'SIM', 'SIM');"
        "insert into empresa (razaosocial, uf, regime_icms) values ('LOJA MODELO', 'SP', '3');"
        "insert into unidadeprod (codigo, descricao, abreviatura) values (1, 'UNIDADE', 'UN'), (2, 'CAIXA', 'CX');"
        "insert into icminterno (codigo, descricao, aliquota) values (1, 'DEZOITO', 18), (2, 'ISENTO', 0);"
        "insert into codsituacaotrib (codigo, descricao, simples) values ('000', 'TRIBUTADA INTEGRALMENTE', 'NAO'),"
        " ('060', 'ICMS COBRADO ANTERIORMENTE POR ST', 'NAO');"
        "insert into classificacao_fiscal (codigo, classificacao, descricao) values (1, '82052000', 'MARTELOS');"
        "insert into reducao (codigo, descricao) values (1, 'SEM REDUCAO');"
        "insert into nivel_grupo1 (codigo_grupo1, grupo1) values (1, 'FERRAMENTAS');"
        "insert into nivel_grupo2 (codigo_grupo2, grupo2, codigo_grupo1) values (1, 'MANUAIS', 1);"
        "insert into nivel_grupo3 (codigo_grupo3, grupo3, codigo_grupo2) values (1, 'MARTELOS', 1);"
        "insert into marca (codigo, marca, ativo) values (1, 'TRAMONTINA', 'SIM'), (2, 'VONDER', 'SIM'),"
        " (3, 'STANLEY', 'SIM');"
        "insert into fornecedores (codigo, razao_social, fantasia) values (1, 'DISTRIBUIDORA SUL LTDA', 'SUL');"
        "insert into produtos (id_produto, codigo_produto, descricao, codigo_original, codigo_reduzido, codigo_grupo1,"
        " codigo_grupo2, codigo_grupo3, ncm, tabela_sit_tributaria, tabela_icm, tabela_red_base_calc, unidade_entrada,"
        " unidade_saida, multiplo_entrada, gera_nf, paga_comissao, local_estoque, peso_liquido, peso_bruto, diametro,"
        " aplicacao) values (1, '1020', 'MARTELO UNHA 27MM CABO MADEIRA', 'MU27', '1020', 1, 1, 1, '82052000', '000',"
        " 1, 1, 1, 1, 1, 'SIM', 'SIM', 'LOJA', 0.65, 0.7, '27MM', 'USO GERAL EM CARPINTARIA');"
        "insert into estoque (codigo, codigo_marca, ativo, estoque, est_minimo, est_deposito, preco_custo,"
        " markup_varejo, preco_varejo, desconto_varejo, qtde_desconto, markup_atacado, preco_atacado,"
        " desconto_atacado, markup_site, preco_site, desconto_site, atualizadov, data_ultima_compra, qtd_comprada,"
        " codigo_fornec_ult_compra) values"
        " (1, 1, 'SIM', 24, 5, 10, 21.5, 80, 38.7, 5, 3, 60, 34.4, 2, 90, 40.85, 0, '2026-06-10', '2026-06-02', 36, 1),"
        " (1, 2, 'SIM', 7, 2, 0, 18.9, 75, 33.08, 0, 0, 55, 29.3, 0, 85, 34.97, 0, '2026-05-20', '2026-05-12', 12, 1),"
        " (1, 3, 'NAO', 0, 0, 0, 29.9, 70, 50.83, 0, 0, 50, 44.85, 0, 80, 53.82, 0, '2025-11-03', '2025-10-28', 6, 1);"
        "insert into fornec_itens_estoque (codigo, codigo_marca, codigo_fornecedor, codigo_prod_fornec) values"
        " (1, 1, 1, 'SUL-4471');");
    // Opened after the inserts, so that the user and rights rows are already there to be read.
    banco.abreLogin();
    banco.abreAcessos();
    dm.DMExtra->qryProgramas.open();
    // Declared before the context and the window, so it is destroyed after them; the context is
    // built on it.
    kiv::platform::ui::testing::FakeDialogService dialogs;
    kiv::shell::ui::CadastroContext ctx{dialogs, *dm.dmgeral, *dm.DMSeparado, *dm.DMExtra, {}, {}, {}};

    ServicosProdutos servicos;
    servicos.pastaFotos = [] { return QString(); };
    TfrmCad_Produtos w(ctx, servicos);
    w.show();
    // Handles the show and first layout events, which would otherwise wait for an event loop that
    // never starts.
    QApplication::processEvents();
    w.pgcOpcoes->setCurrentWidget(w.tsDetalhe);
    // A second round, because changing the tab queues new layout and paint work that must be done
    // before the picture.
    QApplication::processEvents();
    gravaComBarra(w, folder.filePath(QStringLiteral("produtos-cadastro.png")), "the product register");
    w.close();
    return 0;
}
