// Offscreen pictures of the goods-return window and the warranty screen for the documentation:
// devolucao_screens <folder>
#include "purchasing/devolucao/Devolucoes.h"
#include "purchasing/devolucao/Garantias.h"
#include "purchasing/devolucao/ui/TfrmDevolucao_Garantia.h"
#include "purchasing/devolucao/ui/TfrmDevolucao_Mercadoria.h"
#include "sales/tests/ProgramaVendas.h"
#include "shell/ui/testing/Retrato.h"

#include <QApplication>

using namespace kiv;
using namespace kiv::shell::ui::testing;
using namespace kiv::purchasing::devolucao;
using namespace kiv::purchasing::devolucao::ui;

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when QApplication is constructed, so the offscreen choice has
    // to come first.
    usaOffscreen();
    QApplication app(argc, argv);
    const QDir pasta = pastaDestino(argc, argv);
    sales::testing::ProgramaVendas p;
    // Order 5807 has no discount and no freight, which keeps the amounts in the picture easy to
    // check: 10 x 60 = 600 and 4 x 40 = 160. Its customer and products are not inserted here and
    // are expected from ProgramaVendas.
    p.banco.sql("insert into motivodevolucao (codigo, descricao, retorna) values (1, 'DEVOLUCAO', 'SIM'), (2, 'DEFEITO', 'NAO');"
                "insert into modalidade_reembolco (codigo, descricao, lanca_credito, modelo_impressao, libera_master) values"
                " (1, 'CREDITO EM CONTA', 'SIM', 'NENHUM', 'NAO');"
                "insert into pedidos (num_pedido, data_pedido, situacao, codigo_cliente, codigo_cond_pag, codigo_modalidade,"
                " perc_desconto, valor_frete) values (5807, current_date - 6, 'ATENDIDO', 5, 1, 6, 0, 0);"
                "insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, quantidade_devolvida,"
                " preco, preco_original, total) values (5807, 1, 10, 1, 10, 0, 60, 60, 600), (5807, 2, 11, 2, 4, 0, 40, 40, 160);"
                "insert into fornecedores (codigo, razao_social, ativo, uf) values (8, 'DISTRIBUIDORA DE FERRAGENS ABC', 'SIM', 'SP');"
                "insert into transportadoras (codigo, razao_social, ativo) values (3, 'TRANSPORTES RAPIDO', 'SIM')");
    auto& conn = p.banco.dm->dmgeral->UniConnection1;
    Devolucao dev = novaDevolucao(conn, 5807, false, QString(), QDate::currentDate());
    dev.modalidadeReembolso = 1;
    QList<ItemPedido> itens = itensPedido(conn, 5807);
    // Two lines with different reasons, one that goes back to stock and one that does not. The
    // refund is 2 x 60 + 1 x 40 = 160.
    itens[0].quantidadeADevolver = 2;
    itens[0].iidMotivo = 1;
    itens[1].quantidadeADevolver = 1;
    itens[1].iidMotivo = 2;
    QList<LinhaDevolucao> linhas = linhasDosItens(itens);
    // value() throws when a line lacks a reason, so both reasons are set above.
    dev.total = totalLinhas(linhas).value();
    // Stops with an error code, so that a failed save does not end in a picture of an empty
    // window.
    if (!gravaDevolucao(conn, dev, linhas, {}, 1).gravada)
        return 1;

    auto* w = dynamic_cast<TfrmDevolucao_Mercadoria*>(p.janelas.instancia(QStringLiteral("TfrmDevolucao_Mercadoria")));
    w->show();
    // Lets Qt handle the pending show and layout events before the window is resized and drawn.
    QApplication::processEvents();
    w->resize(900, 560);
    gravaComBarra(*w, pasta.filePath(QStringLiteral("devolucao.png")), "devolucao.png");
    w->close();

    Garantia g = novaGarantia(conn);
    g.comprador = QStringLiteral("ANA");
    g.idFornecedor = 8;
    g.idTransportadora = 3;
    g.frete = fretes().first();
    g.obs = QStringLiteral("PEÇAS COM DEFEITO DE FABRICAÇÃO");
    QList<ItemGarantia> gi;
    // Quantities and prices stay text until Decimal parses them, avoiding binary fractions. The
    // order comes to 2 x 30 + 1 x 20 = 80, a total the save works out itself.
    for (const auto& [produto, marca, qtde, preco] : {std::tuple {10, 1, "2", "30"}, std::tuple {11, 2, "1", "20"}}) {
        ItemGarantia i;
        i.idProduto = produto;
        i.codigoMarca = marca;
        i.quantidade = platform::Decimal::parse(QString::fromLatin1(qtde));
        i.preco = platform::Decimal::parse(QString::fromLatin1(preco));
        gi.append(i);
    }
    // Here an empty text means success, unlike the gravada flag of the return above.
    if (!gravaGarantia(conn, g, gi, {}).isEmpty())
        return 1;
    // The window is created after the save, so the order is already in the database when it opens.
    auto* gw = dynamic_cast<TfrmDevolucao_Garantia*>(p.janelas.instancia(QStringLiteral("TfrmDevolucao_Garantia")));
    gw->show();
    QApplication::processEvents();
    gw->resize(980, 600);
    gravaComBarra(*gw, pasta.filePath(QStringLiteral("garantia.png")), "garantia.png");
    return 0;
}
