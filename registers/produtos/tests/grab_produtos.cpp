// Offscreen pictures of the stock sheet and the product look-up for the documentation, over a
// throwaway database with the shipped structure: produtos_screens <folder>
#include "platform/ui/Edit.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "registers/produtos/ui/TfrmCad_Estoque.h"
#include "registers/produtos/ui/TfrmConsulta_Produtos.h"
#include "shell/DataModules.h"
#include "shell/TDMExtra.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"
#include "shell/ui/testing/Retrato.h"

#include <QApplication>
#include <QCheckBox>

using namespace kiv::registers::produtos;
using namespace kiv::registers::produtos::ui;
using kiv::shell::testing::BancoTeste;
using namespace kiv::shell::ui::testing;

// Fills an empty database with one small shop, opens the login, the rights and the company row,
// then builds two windows on that data, one after the other, and stores a picture of each in the
// target folder. Control runs straight down and the order counts: rows go in before a dataset
// reads them, and the data modules are ready before the context that refers to them. Each window
// lives in its own block, so it is destroyed before the next is built and before the context, the
// dialogs and the database go away.
int main(int argc, char** argv)
{
    // Qt chooses its platform plugin while QApplication is being constructed, so the offscreen
    // choice has to be made before that line.
    usaOffscreen();
    QApplication app(argc, argv);
    const QDir folder = pastaDestino(argc, argv);

    // Declared ahead of the context and the windows because locals are destroyed in reverse order:
    // dm refers into this object, and the windows work on its data modules until their blocks end.
    BancoTeste banco(QStringLiteral("produtos_telas"));
    auto& dm = *banco.dm;
    // Eight stock rows cover seven products, product 1 having brands 1 and 2. Product 1 in brand 1
    // is the full row, with barcodes, conversions, a supplier code and a last purchase, because
    // the sheet is opened on it. Prices and markups have to agree as they would in a saved sheet:
    // cost 9.45 and retail 18.90 give 100, and wholesale 16.50 gives 16.50 / 9.45 = 1.74603, so
    // 74.603. The telas rows define ten columns, in positions 1 to 10, under the key
    // PRODUTOS_VENDA.
    banco.sql(
        "insert into usuarios (idusuario, nome) values (1, 'ANA');"
        "insert into programas (codigo, descricao) values ('A0550', 'CADASTRO DE ESTOQUE');"
        "insert into acesso (usuarioid, programa, acesso, inclui, altera, exclui, master) values"
        " (1, 'A0550', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM'), (1, 'A0500', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM');"
        "insert into empresa (razaosocial, uf, ordem_preferencial_impressao) values ('LOJA MODELO', 'SP', 'DESCRICAO');"
        "insert into marca (codigo, marca, ativo) values (1, 'CIS', 'SIM'), (2, 'BELENUS', 'SIM'), (3, 'VONDER', 'SIM');"
        "insert into fornecedores (codigo, razao_social, fantasia) values (1, 'DISTRIBUIDORA PARAFUSOS SUL LTDA', 'DPS');"
        "insert into anp (id_anp, codigo, descricao) values (1, '210203001', 'GLP');"
        "insert into nivel_grupo1 (codigo_grupo1, grupo1) values (1, 'FIXACAO'), (2, 'FERRAMENTAS');"
        "insert into unidadeprod (codigo, descricao, abreviatura) values (1, 'UNIDADE', 'UN'), (2, 'CAIXA', 'CX');"
        "insert into produtos (id_produto, codigo_produto, descricao, aplicacao, codigo_grupo1, unidade_saida,"
        " tabela_sit_tributaria, ncm) values"
        " (1, '1001', 'PARAFUSO SEXTAVADO 1/4 X 1', 'ACO ZINCADO - ESTRUTURAS METALICAS', 1, 2, '060', '73181500'),"
        " (2, '1002', 'PARAFUSO SEXTAVADO 5/16 X 1.1/2', 'ACO ZINCADO', 1, 2, '060', '73181500'),"
        " (3, '1003', 'PARAFUSO ALLEN M6 X 20', 'ACO CARBONO', 1, 2, '060', '73181500'),"
        " (4, '1004', 'PARAFUSO PHILIPS 4,2 X 32', 'CHIPBOARD', 1, 2, '060', '73181500'),"
        " (5, '1010', 'PARAFUSO AUTOBROCANTE 12 X 3/4', 'TELHA METALICA', 1, 2, '060', '73181500'),"
        " (7, '1020', 'PARAFUSO FRANCES 5/16 X 3', 'GALVANIZADO', 1, 1, '060', '73181500'),"
        " (8, '1021', 'PARAFUSO MADEIRA CABECA CHATA 5 X 50', 'BICROMATIZADO', 1, 2, '060', '73181500');"
        "insert into estoque (codigo, codigo_marca, ativo, estoque, est_minimo, preco_custo, custo_medio, preco_varejo,"
        " preco_atacado, preco_site, markup_varejo, markup_atacado, markup_site, desconto_varejo, desconto_atacado,"
        " desconto_varejo_max, desconto_atacado_max, desconto_site, qtde_desconto, estoque_oferta, tipo_produto,"
        " origem, tributa_ipi, st_especial, situ_trib_especial, comprar, site, codigo_fabrica, disposicao, validade,"
        " ponto_reposicao, atualizadoc, atualizadov, atualizadoa, data_cadastro, data_ultima_compra, qtd_comprada,"
        " preco_compra, codigo_fornec_ult_compra) values"
        " (1, 1, 'SIM', 48, 10, 9.45, 9.20, 18.90, 16.50, 19.90, 100, 74.603, 110.582, 5, 0, 10, 5, 0, 0, 0,"
        "  'NORMAL', '0', 'NAO', 'NAO', 'NAO', 'SIM', 'SIM', 'SX-1/4', '012.004.001', 0, 12,"
        "  '2026-11-03', '2026-11-03', '2026-11-03', '2025-02-10', '2026-11-03', 500, 9.45, 1),"
        " (1, 2, 'SIM', 3, 10, 8.90, 8.90, 17.80, 15.90, 0, 100, 78.652, 0, 0, 0, 0, 0, 0, 0, 0,"
        "  'NORMAL', '0', 'NAO', 'NAO', 'NAO', 'SIM', 'NAO', null, null, 0, 0, null, null, null, '2025-02-10', null, null, null, null),"
        " (2, 1, 'SIM', 12, 0, 12.30, 12.30, 24.60, 21.90, 0, 100, 78.049, 0, 5, 0, 0, 0, 0, 0, 0,"
        "  'NORMAL', '0', 'NAO', 'NAO', 'NAO', 'SIM', 'NAO', null, null, 0, 0, null, null, null, '2025-02-10', null, null, null, null),"
        " (3, 2, 'SIM', 30, 0, 16.20, 16.20, 32.40, 29.00, 0, 100, 79.012, 0, 0, 0, 0, 0, 0, 0, 0,"
        "  'NORMAL', '0', 'NAO', 'NAO', 'NAO', 'SIM', 'NAO', null, null, 0, 0, null, null, null, '2025-02-10', null, null, null, null),"
        " (4, 2, 'SIM', 0, 0, 7.40, 7.40, 14.80, 12.90, 0, 100, 74.324, 0, 0, 0, 0, 0, 0, 0, 0,"
        "  'NORMAL', '0', 'NAO', 'NAO', 'NAO', 'SIM', 'NAO', null, null, 0, 0, null, null, null, '2025-02-10', null, null, null, null),"
        " (5, 1, 'SIM', 20, 0, 20.50, 20.50, 41.00, 37.50, 0, 100, 82.927, 0, 0, 0, 0, 0, 0, 0, 0,"
        "  'NORMAL', '0', 'NAO', 'NAO', 'NAO', 'SIM', 'NAO', null, null, 0, 0, null, null, null, '2025-02-10', null, null, null, null),"
        " (7, 1, 'SIM', 150, 0, 0.68, 0.68, 1.35, 1.10, 0, 98.529, 61.765, 0, 0, 0, 0, 0, 0, 0, 0,"
        "  'NORMAL', '0', 'NAO', 'NAO', 'NAO', 'SIM', 'NAO', null, null, 0, 0, null, null, null, '2025-02-10', null, null, null, null),"
        " (8, 2, 'SIM', 9, 0, 11.35, 11.35, 22.70, 19.90, 0, 100, 75.330, 0, 0, 0, 0, 0, 0, 0, 0,"
        "  'NORMAL', '0', 'NAO', 'NAO', 'NAO', 'SIM', 'NAO', null, null, 0, 0, null, null, null, '2025-02-10', null, null, null, null);"
        "insert into produtos_codigo_barras (id_produto, id_marca, codigo_barras) values"
        " (1, 1, '7891234567895'), (1, 1, '17891234567892');"
        "insert into nf_entrada (id_nf_entrada, data_emissao, status) values (1, '2026-11-03', 'ENTRADA');"
        "insert into nf_entrada_itens (id_nf_entrada, id_produto, id_marca, vuncom) values (1, 5, 1, 20.50);"
        "insert into convert_itens_estoque (id_produto, id_marca, id_produto_conversao, id_marca_conversao) values"
        " (1, 1, 2, 1), (1, 1, 1, 2);"
        "insert into fornec_itens_estoque (codigo, codigo_marca, codigo_fornecedor, codigo_prod_fornec) values"
        " (1, 1, 1, 'DPS-14X1');"
        "insert into telas (tabela, campo, campo_exibicao, largura, posicao, mascara) values"
        " ('PRODUTOS_VENDA', 'codigo_produto', 'Código', 7, 1, null),"
        " ('PRODUTOS_VENDA', 'descricao', 'Descrição', 36, 2, null),"
        " ('PRODUTOS_VENDA', 'marca', 'Marca', 10, 3, null),"
        " ('PRODUTOS_VENDA', 'unidade_saida', 'Un.', 4, 4, null),"
        " ('PRODUTOS_VENDA', 'estoque', 'Estoque', 8, 5, '#,##0'),"
        " ('PRODUTOS_VENDA', 'preco_varejo', 'Varejo', 9, 6, 'R$ #,##0.00'),"
        " ('PRODUTOS_VENDA', 'preco_liquido_varejo', 'Liq. Varejo', 9, 7, 'R$ #,##0.00'),"
        " ('PRODUTOS_VENDA', 'preco_atacado', 'Atacado', 9, 8, 'R$ #,##0.00'),"
        " ('PRODUTOS_VENDA', 'disposicao', 'Disposição', 10, 9, null),"
        " ('PRODUTOS_VENDA', 'imagens', 'Fotos', 5, 10, null);");
    // Login and rights are opened after the inserts, since user 1 and the acesso rows must be
    // stored before they can be read.
    banco.abreLogin();
    banco.abreAcessos();
    auto& empresa = dm.dmgeral->qryEmpresa;
    // The query is closed before its text is replaced and then opened again, so that it holds the
    // company row inserted above rather than whatever it held before.
    empresa.close();
    empresa.setSql(QStringLiteral("select * from empresa"));
    empresa.open();
    // Takes the place of real message boxes, which nobody could answer in an offscreen run. It is
    // declared before the context so that it outlives the windows using it.
    kiv::platform::ui::testing::FakeDialogService dialogs;
    // One context serves both windows, so they share the same data modules. Its last three members
    // are left value-initialised.
    kiv::shell::ui::CadastroContext ctx{dialogs, *dm.dmgeral, *dm.DMSeparado, *dm.DMExtra, {}, {}, {}};

    {
        TfrmCad_Estoque ficha(ctx);
        // Product 1 and brand 1 select the fully filled stock row. The code and description are
        // passed in as text, so they must be kept equal to the seeded product.
        ficha.abreLinha(1, 1, QStringLiteral("1001"), QStringLiteral("PARAFUSO SEXTAVADO 1/4 X 1"));
        ficha.show();
        // Runs the pending layout and paint events, so that the window is complete before its
        // picture is taken.
        QApplication::processEvents();
        gravaComBarra(ficha, folder.filePath(QStringLiteral("estoque-ficha.png")), "the stock sheet");
        // Leaves the dataset without a pending edit before the closing brace destroys the sheet;
        // the picture needs nothing saved.
        ficha.qryEstoque.cancel();
    }
    {
        TfrmConsulta_Produtos consulta(ctx);
        // Must equal the tabela value of the telas rows above, and is set before the window is
        // shown.
        consulta.tela_origem = QStringLiteral("PRODUTOS_VENDA");
        consulta.show();
        QApplication::processEvents();
        // Every seeded description begins with this word, so the search text suits the whole
        // product list.
        consulta.edtPesquisa->setText(QStringLiteral("PARAFUSO"));
        consulta.btnPesquisaClick();
        // Puts the cursor on the sixth record, so the seed has to keep at least six rows that
        // match the search. The events are processed again afterwards so that the picture shows
        // the new position.
        consulta.cdsPesquisa_Produto.setRecNo(6);
        QApplication::processEvents();
        gravaComBarra(consulta, folder.filePath(QStringLiteral("pesquisa-produtos.png")), "the product look-up");
    }
    return 0;
}
