// Offscreen pictures of the purchase-order register and the replenishment window for the
// documentation, over a throwaway database with the shipped structure: pedidos_screens <folder>
#include "platform/ui/testing/FakeDialogService.h"
#include "purchasing/pedidos/ImpressaoOrdem.h"
#include "purchasing/pedidos/ui/JanelasPedidosCompra.h"
#include "purchasing/pedidos/ui/TfrmOrdem_Compra.h"
#include "purchasing/pedidos/ui/TfrmOrdem_Compra_Geracao2.h"
#include "shell/testing/BancoTeste.h"
#include "shell/ui/testing/Retrato.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>

using namespace kiv::purchasing::pedidos;
using kiv::shell::testing::BancoTeste;
using namespace kiv::shell::ui::testing;

// Seeds the database, opens the two windows one after the other on the same services, and writes
// one picture of each into the folder. The printed order goes to a PDF when a further argument
// names it.
int main(int argc, char** argv)
{
    // Has to run before QApplication is constructed, because Qt picks its platform plugin there.
    usaOffscreen();
    QApplication app(argc, argv);
    const QDir folder = pastaDestino(argc, argv);

    // Declared before the services and the windows, so it is destroyed after them and the windows
    // still have their database while they close.
    BancoTeste banco(QStringLiteral("pedidos_telas"));
    // Order 1040 and its four items give the register something to show. As an example of a line
    // with discount, 8 × 61.30 is 490.40, and 2.5 % off (12.26) leaves 478.14. The `telas` rows
    // name the columns of the replenishment grid. Inserting an explicit id does not advance a
    // PostgreSQL sequence, so the closing setval moves it to 1040 and the next generated number is
    // 1041.
    banco.sql(
        "insert into empresa (razaosocial, fantasia, ordem_preferencial_impressao, mascara_qtd, mascara_valor_entrada) values"
        " ('AUTO PECAS BOA VIAGEM LTDA', 'BOA VIAGEM', 'DESCRICAO', '###,##0.000', '###,##0.00');"
        "insert into empresa_endereco (id_empresa_endereco, razaosocial) values (1, 'DEPOSITO CENTRAL');"
        "insert into fornecedores (codigo, razao_social, fantasia, compra_minima, ativo) values"
        " (1, 'DISTRIBUIDORA SUL PECAS LTDA', 'SUL PECAS', 1500, 'SIM'), (2, 'ROLAMENTOS NORTE SA', 'NORTE', 0, 'SIM');"
        "insert into transportadoras (codigo, razao_social, ativo) values (1, 'TRANSPORTES RAPIDO LTDA', 'SIM');"
        "insert into condicaopag_fornec (codigo, descricao, desconto, ativo) values (1, '30/60/90 DIAS', 0, 'SIM');"
        "insert into marca (codigo, marca, ativo) values (1, 'BOSCH', 'SIM'), (2, 'NGK', 'SIM'), (3, 'SKF', 'SIM'), (4, 'FRAS-LE', 'SIM');"
        "insert into unidadeprod (codigo, descricao, abreviatura) values (1, 'UNIDADE', 'UN'), (2, 'JOGO', 'JG');"
        "insert into produtos (id_produto, codigo_produto, descricao, unidade_saida, unidade_entrada, local_estoque) values"
        " (1, '10.220', 'VELA DE IGNICAO BKR6E', 1, 1, 'A-01'), (2, '10.310', 'FILTRO DE OLEO PH5949', 1, 1, 'A-03'),"
        " (3, '20.015', 'ROLAMENTO RODA DIANTEIRA', 1, 1, 'B-12'), (4, '30.440', 'PASTILHA DE FREIO DIANT', 2, 2, 'C-02'),"
        " (5, '30.450', 'LONA DE FREIO TRASEIRA', 2, 2, 'C-04'), (6, '10.225', 'CABO DE VELA JOGO', 2, 2, 'A-02');"
        "insert into estoque (codigo, codigo_marca, estoque, est_minimo, preco_custo, preco_varejo, desconto_varejo, ativo, comprar,"
        " data_ultima_compra, qtd_comprada, codigo_fornec_ult_compra) values"
        " (1, 2, 4, 20, 14.90, 29.90, 0, 'SIM', 'SIM', '2026-11-03', 40, 1), (2, 1, 0, 12, 22.50, 41.00, 5, 'SIM', 'SIM', '2026-10-21', 24, 1),"
        " (3, 3, 6, 6, 88.00, 149.00, 0, 'SIM', 'SIM', '2026-09-15', 10, 2), (4, 4, 2, 10, 61.30, 118.00, 0, 'SIM', 'SIM', '2026-11-20', 12, 1),"
        " (5, 4, 15, 8, 54.00, 99.00, 0, 'SIM', 'SIM', '2026-08-02', 8, 1), (6, 2, 1, 5, 96.40, 179.00, 0, 'SIM', 'SIM', '2026-10-30', 6, 1);"
        "insert into estoque_movimentacao (id_produto, codigo_marca, data, qtde, codigo_movimento_estoque) values"
        " (1, 2, '2026-12-17', 36, '5102'), (2, 1, '2026-12-07', 18, '5102'), (4, 4, '2026-12-22', 9, '5102'),"
        " (5, 4, '2026-11-17', 4, '5102'), (6, 2, '2026-12-15', 3, '5102');"
        "insert into ordem_compra (id_ordem_compra, tipo, data, previsao, id_fornecedor, comprador, condicao, codigo_cond_pag_fornec,"
        " id_transportadora, id_empresa_endereco, desconto, frete, total_bruto, desconto_produtos, total_liquido, situacao, menagem,"
        " hora, versao) values (1040, 'ORDEM COMPRA', '2027-01-04', '2027-01-14', 1, 'MARCOS', 'A COMBINAR', 1, 1, 1, 2, 35,"
        " 1255.20, 12.26, 1252.84, 'NAO ATUALIZADA', 'ENTREGAR PELA DOCA 2', '09:12', 1);"
        "insert into itens_ordem_compra (id_ordem_compra, sequencia, id_produto, codigo_marca, quantidade_sugerida, quantidade,"
        " quantidade_recebida, preco, desconto, total) values"
        " (1040, 1, 6, 2, 4, 4, 0, 96.40, 0, 385.60), (1040, 2, 2, 1, 12, 12, 0, 22.50, 0, 270.00),"
        " (1040, 3, 4, 4, 8, 8, 0, 61.30, 2.5, 478.14), (1040, 4, 1, 2, null, 8, 0, 14.90, 0, 119.20);"
        "insert into telas (tela, tabela, campo, campo_exibicao, largura, posicao, mascara) values"
        " ('OC', 'OC_GERACAO_PRODUTO', 'codigo_produto', 'Código', 8, 1, ''), ('OC', 'OC_GERACAO_PRODUTO', 'descricao', 'Descrição', 28, 2, ''),"
        " ('OC', 'OC_GERACAO_PRODUTO', 'marca', 'Marca', 8, 3, ''), ('OC', 'OC_GERACAO_PRODUTO', 'estoque', 'Estoque', 7, 4, '#,##0'),"
        " ('OC', 'OC_GERACAO_PRODUTO', 'estoque_minimo', 'Est. Min.', 7, 5, '#,##0'), ('OC', 'OC_GERACAO_PRODUTO', 'qtde', 'Qtde', 6, 6, '#,##0'),"
        " ('OC', 'OC_GERACAO_PRODUTO', 'em_compra', 'Em Compra', 8, 7, '#,##0'), ('OC', 'OC_GERACAO_PRODUTO', 'repor', 'Repor', 6, 8, '#,##0'),"
        " ('OC', 'OC_GERACAO_PRODUTO', 'preco_custo', 'Preço Custo', 9, 9, '#,##0.00'),"
        " ('OC', 'OC_GERACAO_PRODUTO', 'custo_total', 'Custo Total', 9, 10, '#,##0.00'),"
        " ('OC', 'OC_GERACAO_PRODUTO', 'fornecedor_ult_compra', 'Fornecedor', 16, 11, '');"
        "select setval('ordem_compra_id_ordem_compra_seq', 1040)");
    kiv::platform::ui::testing::FakeDialogService dialogs;
    // The rights callback answers yes to every question, so neither window can be refused for a
    // missing right. The temporary folder is passed twice, first with a trailing slash and then
    // without: the first is used as a prefix for file names.
    ui::ServicosPedidos s = servicosPedidos(*banco.dm, dialogs, [](const QString&, const QString&) { return true; },
                                            banco.dir.path() + u'/', banco.dir.path(), {}, {});

    ui::TfrmOrdem_Compra oc(s);
    oc.show();
    // Lets the pending show, layout and paint events run before the picture is taken; otherwise
    // the window could be caught half laid out.
    QApplication::processEvents();
    gravaComBarra(oc, folder.filePath(QStringLiteral("ordem-compra.png")), "ordem-compra.png");

    ui::TfrmOrdem_Compra_Geracao2 rep(s, {});
    rep.show();
    QApplication::processEvents();
    // The period and the filter are set before the search, so that the search finds them in place.
    // The seeded stock movements run from 17 November to 22 December 2026 and so fall inside these
    // two dates.
    rep.dtp1->setDate(QDate(2026, 10, 27));
    rep.dtp2->setDate(QDate(2026, 12, 27));
    rep.cbb3->setCurrentText(QStringLiteral("TODOS"));
    // The slot is called directly, so the search has run by the time the call returns; the events
    // it posted are then processed before the picture.
    rep.btnPesquisarClick();
    QApplication::processEvents();
    gravaComBarra(rep, folder.filePath(QStringLiteral("reposicao.png")), "reposicao.png");
    // a second argument: the printed order, to look at
    if (argc > 2)
        ImpressaoOrdem(*s.conexao, qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/"), 1040, 1)
            .exportaPdf(QString::fromLocal8Bit(argv[2]));
    return 0;
}
