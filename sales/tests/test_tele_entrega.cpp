// A telephone-sales day against a real PostgreSQL: the register opened, a caller found by
// telephone, orders saved with their payment and change, finished with a deliverer, recovered,
// the delivery report; and the order searches.
#include "platform/db/Connection.h"
#include "sales/caixa/GravadorCaixa.h"
#include "sales/telefone/AtendimentoTele.h"
#include "sales/telefone/ConsultaPedidos.h"
#include "sales/telefone/LinhasConsulta.h"
#include "platform/db/DbError.h"
#include "shell/Gravacao.h"
#include "shell/Tdmgeral.h"
#include "shell/Valores.h"
#include "shell/testing/BancoTeste.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace kiv::sales;
using namespace kiv::sales::telefone;
using kiv::platform::Decimal;
using kiv::shell::testing::BancoTeste;

// gtest looks for PrintTo in the namespace of the argument's type, so this overload has to sit in
// Qt's own namespace when Qt is built with one. It makes a failed comparison show the text in
// quotes, where gtest would otherwise fall back to its generic output.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// Builds exact amounts from text, so an expected 12.50 never passes through a binary
// floating-point value. The decimal mark here is the point; texts with a comma and thousands
// points, as a user types them, go through leValor instead.
Decimal d(const char* s) { return Decimal::parse(QString::fromLatin1(s)); }

// gtest builds a new fixture object for each TEST_F, so each test gets its own BancoTeste and its
// own seed. The tests rely on this: they expect order numbers, row counts and stock to start from
// the values of SetUp.
class TeleEntregaTest : public ::testing::Test {
protected:
    // Runs before each TEST_F body. The database must exist before conn() or pedidoCom() is used,
    // since both reach it through b.
    void SetUp() override
    {
        b = std::make_unique<BancoTeste>(QStringLiteral("tele"));
        // The seed fixes many numbers expected later. Seller 3 is tied to user 1, each product
        // sits in its own group, modality 6 is both the company default and the cash one, and
        // product 10 starts with 50 in stock. setval leaves the sequence at 11, so the first order
        // that draws a number becomes 12.
        b->sql("insert into usuarios (idusuario, nome, ativo) values (1, 'ANA', 'SIM');"
               "insert into empresa (razaosocial, fantasia, uf, bairro, cidade, condicao_pagamento_default,"
               " modalidade_pagamento_default) values ('LOJA', 'LOJA DO ZE', 'SP', 'CENTRO', 'CAMPINAS', 1, 6);"
               "insert into marca (codigo, marca) values (1, 'ACME');"
               "insert into nivel_grupo1 (codigo_grupo1, grupo1) values (1, 'GAS'), (2, 'AGUA');"
               "insert into produtos (id_produto, codigo_produto, descricao, codigo_grupo1) values"
               " (10, 'P10', 'BOTIJAO 13KG', 1), (11, 'P11', 'GALAO 20L', 2);"
               "insert into estoque (codigo, codigo_marca, estoque, estoque_oferta, preco_varejo, preco_atacado,"
               " preco_custo, ativo) values (10, 1, 50, 0, 100, 90, 60, 'SIM'), (11, 1, 40, 0, 12.50, 11, 5, 'SIM');"
               "insert into vendedores (codigo, nome, ativo, nome_de_usuario) values (3, 'JOAO', 'SIM', 1);"
               "insert into modalidadepag (codigo, descricao, ativo) values (2, 'BOLETO', 'SIM'), (6, 'Dinheiro', 'SIM');"
               "insert into condicaopag (codigo, descricao, ativo) values (1, 'A VISTA', 'SIM');"
               "insert into msgfechaorc (descricao1, descricao2, descricao3) values ('OBRIGADO', 'VOLTE', 'SEMPRE');"
               "insert into transportadoras (codigo, razao_social, ativo, taxa_minima) values"
               " (7, 'MOTO RAPIDA', 'SIM', 20), (8, 'BIKE', 'SIM', 5), (9, 'PARADO', 'NAO', 1);"
               "select setval('pedidos_num_pedido_seq', 11);");
    }
    // The connection belongs to the data module held by b. The reference is valid only between
    // SetUp and the end of the fixture, and everything done through it shares one database
    // session.
    Connection& conn() { return b->dm->dmgeral->UniConnection1; }
    // The cash register's own writer of its rows, as the program hands it down.
    kiv::sales::caixa::GravadorCaixa lancamentos;
    // Builds a delivery order in memory with the defaults of novoPedido; gravaPedido is what
    // stores it. Each pair is a product number and a quantity with a decimal point. The products
    // must exist in the seed, because the result of itemDoProduto is used without asking whether
    // one was found.
    PedidoTele pedidoCom(const CaixaTele& caixa, int cliente, const QList<std::pair<int, const char*>>& itens)
    {
        PedidoTele p = novoPedido(conn(), caixa, 1);
        p.codigoCliente = cliente;
        p.tipoEntrega = QStringLiteral("ENTREGA");
        for (const auto& [produto, qtd] : itens) {
            auto it = itemDoProduto(conn(), produto, 1);
            it->quantidade = d(qtd);
            // The quantity has just replaced the one itemDoProduto gave, so the item's own amounts
            // must be worked out again before it is copied into the order. After this, changes to
            // *it no longer reach the order.
            recalculaItem(*it);
            p.itens << *it;
        }
        calculaTotais(p);
        return p;
    }
    std::unique_ptr<BancoTeste> b;
};

// The steps form one chain and can't be moved freely. Orders 12, 13, 14 and 15 get their numbers
// from the sequence in the order they are stored, and later steps name them by those numbers, so
// one more stored order in between would shift all the following expectations.
TEST_F(TeleEntregaTest, UmDiaDeTeleEntrega)
{
    // Today is asked of the database server, not of the machine running the test. Rows are
    // compared with this date later, and two clocks on either side of midnight would make those
    // checks fail.
    const QDate hoje = dataServidor(conn());
    ASSERT_FALSE(caixaAberto(conn(), 1, false));
    EXPECT_EQ(cabecalhoCaixa(std::nullopt, hoje, QStringLiteral("ANA")).estado, QStringLiteral("Caixa fechado"));

    // The register: number 1 of the day, the change in cash, one product line per row of the search.
    auto produtos = produtosParaRetirada(conn(), 1);
    ASSERT_EQ(produtos.size(), 1);
    produtos[0].qtde = QStringLiteral("12");
    produtos << produtosParaRetirada(conn(), 2);   // no quantity typed
    const Abertura a = abreCaixa(conn(), lancamentos, 1, d("50"), produtos);
    EXPECT_EQ(a.numCaixa, 1);
    // The opening writes two rows: the opening itself, without operation or amount, and the
    // initial change as a '+' of 50.00. coalesce is needed because in SQL a null makes the whole
    // concatenation null, and string_agg would then drop the opening row silently.
    EXPECT_EQ(b->value("select string_agg(obs || '|' || coalesce(operacao, '') || '|' || coalesce(total::text, ''), ';'"
                       " order by id_caixa) from caixa"),
              QStringLiteral("Abertura de Caixa||;Troco inicial|+|50.00"));
    EXPECT_EQ(b->value("select string_agg(cm.valor || '/' || cm.id_modalidade_pagamento, ';') from caixa_modalidades cm"),
              QStringLiteral("50.00/6"));
    // A quantity left empty is stored as null and not as 0, so the register can tell "not counted"
    // from "none taken". The '-' stands for that null.
    EXPECT_EQ(b->value("select string_agg(id_produto || '=' || coalesce(qtde::text, '-'), ',' order by id_produto)"
                       " from caixa_produtos where num_caixa = 1"),
              QStringLiteral("10=12.0000,11=-"));
    // The report is made from the given values alone, so a fixed date and amount keep the text the
    // same on every run. 1234.5 prints as 1.234,50, and a product without a quantity keeps five
    // blanks so that its name stays under the heading.
    const QStringList abertura = relatorioAbertura(QStringLiteral("LOJA DO ZE"), QStringLiteral("ANA"), 1, QDate(2026, 3, 5),
                                                   d("1234.5"), produtos);
    EXPECT_EQ(abertura, (QStringList {QStringLiteral("   RELATÓRIO DE ABERTURA DE CAIXA"), QStringLiteral("           LOJA DO ZE"),
                                      QStringLiteral("        Usuário: ANA"), QStringLiteral("          Caixa: 1"),
                                      QStringLiteral("           DATA: 05-03-2026"), QStringLiteral("TROCO DE INICIO: 1.234,50"),
                                      QString(), QStringLiteral("Qtde Produto"),
                                      QStringLiteral("---- -----------------------------"), QStringLiteral("12   BOTIJAO 13KG"),
                                      QStringLiteral("     GALAO 20L")}));
    const auto caixa = caixaAberto(conn(), 1, false);
    ASSERT_TRUE(caixa);
    // recusaAbertura returns a message when a new opening must be refused. The same function gives
    // another message when the open register is from an earlier day, which the next test covers.
    EXPECT_EQ(recusaAbertura(caixa, hoje), QStringLiteral("O caixa já está aberto"));
    EXPECT_EQ(cabecalhoCaixa(caixa, hoje, QStringLiteral("ANA")).caixa, QStringLiteral("1"));

    // A caller not on file is registered with the company's place and his satellites.
    EXPECT_FALSE(clientePorTelefone(conn(), QStringLiteral("19999990000")));
    ClienteTele novo = clienteNovoDaEmpresa(conn(), QStringLiteral("19999990000"));
    EXPECT_EQ(novo.cidade, QStringLiteral("CAMPINAS"));
    novo.nome = QStringLiteral("PEDRO");
    novo.endereco = QStringLiteral("RUA A");
    // The city, state and district come from the company, so the caller has to give a name, street
    // and house number. With the number still empty the record is refused as a whole; once it is
    // filled, recusaCliente returns nothing.
    EXPECT_EQ(recusaCliente(novo), QStringLiteral("Preencha todos os campos"));
    novo.numero = QStringLiteral("12");
    ASSERT_FALSE(recusaCliente(novo));
    const int pedro = gravaCliente(conn(), novo);
    // The columns are joined without separators: person type, a CPF of zeros, active, state, a CEP
    // of zeros, district. The quick register fills the document and postal code with zeros because
    // the caller is not asked for them.
    EXPECT_EQ(b->value("select tipo_cliente || cpf || ativo || uf || cep || bairro from clientes where telefone1 = '19999990000'"),
              QStringLiteral("FISICA00000000000SIMSP00000000CENTRO"));
    // The satellites the quick register makes: contact and delivery address too, the credit record with its zeros.
    const QString id = QString::number(pedro);
    // This checks more than the counts. A second row in clientes_entrega or clientes_valor_credito
    // would be an SQL error in its scalar subquery, and a missing one would turn the whole text
    // null.
    EXPECT_EQ(b->value(QStringLiteral("select (select count(*) from clientes_cobranca where id_cliente = %1) || '|'"
                                      " || (select count(*) from clientes_contatos where id_cliente = %1) || '|'"
                                      " || (select count(*) from clientes_credito where id_cliente = %1) || '|'"
                                      " || (select endereco || ',' || numero || ',' || bairro || ',' || cidade from clientes_entrega"
                                      "     where id_cliente = %1) || '|'"
                                      " || (select limite || ',' || num_max_dias from clientes_valor_credito where id_cliente = %1)")
                           .arg(id)
                           .toUtf8()
                           .constData()),
              QStringLiteral("1|1|1|RUA A,12,CENTRO,CAMPINAS|0.00,0"));
    // Found again by the number; a changed state is not stored for him.
    auto achado = clientePorTelefone(conn(), QStringLiteral("19999990000"));
    ASSERT_TRUE(achado);
    EXPECT_EQ(achado->idCliente, pedro);
    achado->uf = QStringLiteral("RJ");
    achado->nome = QStringLiteral("PEDRO SOUZA");
    // The record loaded by telephone carries its idCliente, so this save updates that customer and
    // returns the same id. The new name is stored, while the state stays SP although the record in
    // memory says RJ.
    EXPECT_EQ(gravaCliente(conn(), *achado), pedro);
    EXPECT_EQ(b->value("select nome || uf from clientes where id_cliente = (select max(id_cliente) from clientes)"),
              QStringLiteral("PEDRO SOUZASP"));

    // The order: defaults, totals with freight, the save with change.
    PedidoTele p = pedidoCom(*caixa, pedro, {{10, "2"}, {11, "1"}});
    // Nobody chose a seller: novoPedido was given user 1, and the seed ties seller 3 to that user.
    EXPECT_EQ(p.codigoVendedor, 3);
    // The three texts of msgfechaorc become one message with CR LF between them, ready for a
    // multi-line field.
    EXPECT_EQ(p.mensagem, QStringLiteral("OBRIGADO\r\nVOLTE\r\nSEMPRE"));
    p.valorFrete = d("10");
    // pedidoCom has already worked out the totals without freight, so they must be worked out
    // again after the freight is set. 2 x 100 + 1 x 12.50 = 212.50, and the freight of 10 makes
    // 222.50.
    calculaTotais(p);
    EXPECT_EQ(p.totalLiquido, d("222.50"));
    EXPECT_FALSE(recusaGravacao(p));
    // troco returns an empty result when the amount received is below the total, here 222.00
    // against 222.50. That keeps "not enough" apart from a change of zero.
    EXPECT_EQ(troco(p.totalLiquido, leValor(QStringLiteral("222,00"))), std::nullopt);
    // The same shortfall makes gravaPedido throw, and no order row remains. PostgreSQL does not
    // give back a drawn sequence value on rollback, so the number 12 at the next save also shows
    // that the refusal came before a number was taken.
    EXPECT_THROW((void)gravaPedido(conn(), lancamentos, p, *caixa, d("222"), 1), std::runtime_error);
    EXPECT_EQ(b->value("select count(*) from pedidos"), QStringLiteral("0"));
    EXPECT_EQ(leValor(QStringLiteral("2.500,40")), d("2500.40"));
    EXPECT_EQ(gravaPedido(conn(), lancamentos, p, *caixa, leValor(QStringLiteral("250,00")), 1), 12);
    EXPECT_EQ(b->value("select situacao || '|' || origem || '|' || tipo_venda || '|' || contagem || '|' || total_liquido"
                       " from pedidos where num_pedido = 12"),
              QStringLiteral("NAO ATENDIDO|TELEENTREGA|ORÇAMENTO|1|222.50"));
    EXPECT_EQ(b->value("select string_agg(item_pedido::text, ',' order by item_pedido) from itens_pedido where num_pedido = 12"),
              QStringLiteral("1,2"));
    // 250.00 received less 222.50 leaves 27.50 of change, stored on the same row as the sale. The
    // change gets modality 6, cash, and the row is tied to register 1 of the day.
    EXPECT_EQ(b->value("select total || '|' || total_recebido || '|' || troco || '|' || id_modalidade_troco || '|' || num_caixa"
                       " from caixa where num_pedido = 12"),
              QStringLiteral("222.50|250.00|27.50|6|1"));
    // Stock moves only at the finish.
    EXPECT_EQ(b->value("select estoque from estoque where codigo = 10"), QStringLiteral("50.0000"));

    // A modified order saved again keeps one payment row of the day and takes a new count.
    p.itens[0].quantidade = d("1");
    recalculaItem(p.itens[0]);
    // p kept its number from the first save, so this one updates order 12. calculaTotais was not
    // called after the quantity fell to 1: the items now give 100 + 12.50 + 10 = 122.50, which 200
    // covers, although it would not cover the 222.50 last worked out for p. The save therefore
    // counts from the items.
    EXPECT_EQ(gravaPedido(conn(), lancamentos, p, *caixa, d("200"), 1), 12);
    EXPECT_EQ(b->value("select count(*) || '|' || max(total_recebido) from caixa where num_pedido = 12"),
              QStringLiteral("1|200.00"));
    EXPECT_EQ(b->value("select contagem from pedidos where num_pedido = 12"), QStringLiteral("2"));

    PedidoTele q = pedidoCom(*caixa, pedro, {{11, "3"}});
    q.valorFrete = d("7.50");
    // The whole message is kept, however long (the column holds 2000 characters).
    q.mensagem = QString(300, QLatin1Char('M'));
    calculaTotais(q);
    EXPECT_EQ(gravaPedido(conn(), lancamentos, q, *caixa, q.totalLiquido, 1), 13);
    EXPECT_EQ(b->value("select length(mensagem) from pedidos where num_pedido = 13"), QStringLiteral("300"));
    // 3 x 12.50 + 7.50 = 45.00 was paid exactly. The change is stored as 0.00, not as null.
    EXPECT_EQ(b->value("select troco from caixa where num_pedido = 13"), QStringLiteral("0.00"));

    // The finish: the open orders are offered; no deliverer changes nothing.
    EXPECT_EQ(pedidosParaFinalizar(conn(), QString()).size(), 2);
    // An empty text lists the open orders without a number filter. A text that isn't a number
    // gives an empty list; it is neither an SQL error nor a search for the digits at its start.
    EXPECT_TRUE(pedidosParaFinalizar(conn(), QStringLiteral("1x")).isEmpty());
    // finalizaVenda returns something only when it refuses, so EXPECT_TRUE here means "refused"
    // and the ASSERT_FALSE below means "done". A deliverer of 0 means none was chosen.
    EXPECT_TRUE(finalizaVenda(conn(), 12, 0, 1));
    EXPECT_EQ(b->value("select situacao from pedidos where num_pedido = 12"), QStringLiteral("NAO ATENDIDO"));
    ASSERT_FALSE(finalizaVenda(conn(), 12, 7, 1));
    EXPECT_EQ(b->value("select situacao || '|' || codigo_transportadora || '|' || (upper(mensagem) = mensagem)"
                       " from pedidos where num_pedido = 12"),
              QStringLiteral("ATENDIDO|7|true"));
    // Freight 10 shared by amount: 100 and 12.50 of 112.50 → 8.89 and 1.11.
    EXPECT_EQ(b->value("select string_agg(id_produto || ':' || qtde || ':' || frete, ',' order by id_produto)"
                       " from estoque_movimentacao where num_documento = '12'"),
              QStringLiteral("10:1.0000:8.8900,11:1.0000:1.1100"));
    // Finished again: only the deliverer changes, no second posting.
    ASSERT_FALSE(finalizaVenda(conn(), 12, 8, 1));
    EXPECT_EQ(b->value("select count(*) || '|' || (select codigo_transportadora from pedidos where num_pedido = 12)"
                       " from estoque_movimentacao where num_documento = '12'"),
              QStringLiteral("2|8"));
    // Order 12 goes back to deliverer 7, because the delivery report further down expects 12 and
    // 13 under the same one. This is again a change of deliverer on a finished order, without a
    // second posting of stock.
    ASSERT_FALSE(finalizaVenda(conn(), 12, 7, 1));
    ASSERT_FALSE(finalizaVenda(conn(), 13, 7, 1));

    // An order deleted or cancelled is left alone by the finish.
    PedidoTele r = pedidoCom(*caixa, pedro, {{11, "1"}});
    const int n14 = gravaPedido(conn(), lancamentos, r, *caixa, d("20"), 1);
    EXPECT_EQ(recusaExclusao(QStringLiteral("ATENDIDO")), QStringLiteral("Pedido Atendido não pode ser excluído."));
    // The deletion keeps the order row and marks it EXCLUIDO. Its register row goes, so the day's
    // cash no longer counts it, and its item stays: the "01" checked next is 0 register rows and 1
    // item.
    excluiPedido(conn(), lancamentos, *b->dm->DMSeparado, n14, QStringLiteral("ANA"));
    EXPECT_EQ(b->value("select situacao || (select count(*) from caixa where num_pedido = 14)"
                       " || (select count(*) from itens_pedido where num_pedido = 14) from pedidos where num_pedido = 14"),
              QStringLiteral("EXCLUIDO01"));
    EXPECT_EQ(b->value("select descricao from logs where tabela = 'TELA ATENDIMENTO'"), QStringLiteral("PEDIDO 14 FOI EXCLUIDO "));
    // Asked for by its number, a deleted order is still offered in the list. The protection is in
    // finalizaVenda itself, which refuses it and posts no stock, so a caller must not take being
    // listed as permission to finish.
    EXPECT_EQ(pedidosParaFinalizar(conn(), QStringLiteral("14")).size(), 1);
    EXPECT_TRUE(finalizaVenda(conn(), n14, 7, 1));
    EXPECT_EQ(b->value("select count(*) from estoque_movimentacao where num_documento = '14'"), QStringLiteral("0"));
    PedidoTele cancelado = pedidoCom(*caixa, pedro, {{11, "1"}});
    // An order given up before its first save still takes a number, 15, and leaves a row marked
    // CANCELADO. That row has a total of 0.00 and none of the items that were typed.
    cancelaNovo(conn(), cancelado);
    EXPECT_EQ(b->value("select situacao || total_liquido || (select count(*) from itens_pedido where num_pedido = 15)"
                       " from pedidos where num_pedido = 15"),
              QStringLiteral("CANCELADO0.000"));
    EXPECT_TRUE(finalizaVenda(conn(), 15, 7, 1));

    // The delivery report of the day: only MOTO RAPIDA (orders 12 and 13) carries freight; the
    // deleted order 14 (no freight) counts with him but adds nothing.
    b->sql("update pedidos set hora_pedido = '10:15:00' where num_pedido = 12;"
           "update pedidos set hora_pedido = '11:30:00' where num_pedido = 13;"
           "update pedidos set codigo_transportadora = 8 where num_pedido = 15");
    QFile golden(QStringLiteral(KIV_SALES_TEST_DATA "/entregas.txt"));
    // The file is opened without the Text flag, so its bytes are compared as they are. It must use
    // plain LF line ends and finish with one, which is why the report's lines are joined with LF
    // and one more is added.
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    // The whole text is compared, so nothing in it may come from the running clock. That is why
    // the order times were set by hand above and the last argument is a fixed date.
    const QStringList entregas = relatorioEntregas(conn(), hoje, hoje, QStringLiteral("ANA"), QDate(2026, 3, 5));
    EXPECT_EQ(entregas.join(QLatin1Char('\n')) + QLatin1Char('\n'), QString::fromUtf8(golden.readAll()));

    // Recovery: the finished order returns its stock and loses its cash rows in the same step.
    PerguntasRecuperacao sim {[](const QString&) { return true; }, [] { return true; }};
    auto& dm = *b->dm->dmgeral;
    // recuperaPedido gives back a message when it refuses and nothing when it succeeds. The bool
    // says whether the register is open and is checked first: order 12 is finished and could be
    // recovered, yet it stops here. Both answers in sim are yes, so no refusal comes from the
    // user's side.
    EXPECT_EQ(recuperaPedido(dm, lancamentos, *b->dm->DMSeparado, false, 12, QStringLiteral("ANA"), sim)->texto,
              QStringLiteral("Caixa não está aberto"));
    EXPECT_EQ(recuperaPedido(dm, lancamentos, *b->dm->DMSeparado, true, 15, QStringLiteral("ANA"), sim)->texto,
              QStringLiteral("Somente pedidos atendidos podem ser recuperados"));
    // Order 13 is finished and would pass the check on its status. The receivable with a
    // registered boleto is what stops it.
    b->sql("insert into contas_receber (num_pedido, boleto) values (13, 'REGISTRADO')");
    EXPECT_EQ(recuperaPedido(dm, lancamentos, *b->dm->DMSeparado, true, 13, QStringLiteral("ANA"), sim)->texto,
              QStringLiteral("Pedido que gerou boleto não pode ser recuperado."));
    b->sql("update contas_receber set boleto = 'BAIXADO'");
    EXPECT_FALSE(recuperaPedido(dm, lancamentos, *b->dm->DMSeparado, true, 12, QStringLiteral("ANA"), sim));
    // The finish took one unit of product 10, from 50 to 49, and the recovery puts it back to
    // 50.0000. The 0 between the status and the stock says that the order's register rows are
    // gone.
    EXPECT_EQ(b->value("select situacao || (select count(*) from caixa where num_pedido = 12) ||"
                       " (select estoque from estoque where codigo = 10) from pedidos where num_pedido = 12"),
              QStringLiteral("RECUPERADO050.0000"));
    EXPECT_EQ(b->value("select count(*) from logs where descricao = 'PEDIDO 12 RECUPERADO'"), QStringLiteral("1"));
    // A deleted order can be recovered too, unlike the cancelled order 15. It had posted no stock,
    // so there is nothing to return, and it becomes NAO ATENDIDO instead of RECUPERADO.
    EXPECT_FALSE(recuperaPedido(dm, lancamentos, *b->dm->DMSeparado, true, 14, QStringLiteral("ANA"), sim));
    EXPECT_EQ(b->value("select situacao from pedidos where num_pedido = 14"), QStringLiteral("NAO ATENDIDO"));
    // Saved again, a recovered order is open once more with a new count.
    auto recuperado = carregaPedido(conn(), 12);
    ASSERT_TRUE(recuperado);
    recuperado->tipoEntrega = QStringLiteral("RETIRA");
    (void)gravaPedido(conn(), lancamentos, *recuperado, *caixa, d("300"), 1);
    // The count runs over the saves of all orders, not per order. gravaPedido has succeeded five
    // times by now, for 12, 12, 13, 14 and 12 again, so this save gets 5.
    EXPECT_EQ(b->value("select situacao || contagem from pedidos where num_pedido = 12"), QStringLiteral("NAO ATENDIDO5"));

    // The close-out; the next register of the day is number 2.
    fechaCaixa(conn(), lancamentos, caixa->idCaixa);
    EXPECT_FALSE(caixaAberto(conn(), 1, false));
    EXPECT_EQ(abreCaixa(conn(), lancamentos, 1, d("0"), {}).numCaixa, 2);
    // An opening with a change of zero and no products writes just the opening row. The first
    // opening, with 50, wrote a second row for the change.
    EXPECT_EQ(b->value("select count(*) from caixa where num_caixa = 2"), QStringLiteral("1"));
}

TEST_F(TeleEntregaTest, CaixaDeOntemETotais)
{
    // The row is inserted directly because the test needs a register dated yesterday. It counts as
    // open because it is an ABERTURA without a closing time; the row inserted below for user 2 has
    // one and counts as closed.
    b->sql("insert into caixa (id_usuario, tipo_registro, data, hora_abertura, num_caixa) values"
           " (1, 'ABERTURA', current_date - 1, '08:00', 4)");
    const QDate hoje = dataServidor(conn());
    const auto ontem = caixaAberto(conn(), 1, false);
    ASSERT_TRUE(ontem);
    EXPECT_EQ(cabecalhoCaixa(ontem, hoje, QStringLiteral("ANA")).estado,
              QStringLiteral("Caixa não foi fechado em: ") + hoje.addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(recusaAbertura(ontem, hoje), QStringLiteral("O caixa não foi fechado no dia anterior"));
    // The day's counter starts after the highest number the day already holds.
    b->sql("insert into caixa (id_usuario, tipo_registro, data, num_caixa, hora_abertura, hora_fechamento) values"
           " (2, 'ABERTURA', current_date, 6, '07:00', '07:30')");
    // The highest number of today is 6, so the next is 7. The unused numbers below 6 are not
    // filled.
    EXPECT_EQ(abreCaixa(conn(), lancamentos, 2, d("0"), {}).numCaixa, 7);
    // Another user's register counts only when grouped.
    EXPECT_FALSE(caixaAberto(conn(), 3, false));
    EXPECT_TRUE(caixaAberto(conn(), 3, true));
    // The new order is dated on the register's day.
    const PedidoTele p = novoPedido(conn(), *ontem, 1);
    // The date comes from the register passed in. An order taken on a register left open since
    // yesterday belongs to yesterday, so it is added up with that register's day.
    EXPECT_EQ(p.dataPedido, hoje.addDays(-1));

    struct Caso {
        const char* qtd;
        const char* devolvida;
        const char* preco;
        const char* original;
        const char* bruto;
    };
    // A raised price counts unrounded, a lowered one at the original price rounded, all returned 0.
    for (const Caso& c : {Caso {"3", "0", "10.005", "10", "30.015"}, Caso {"3", "0", "9", "10.005", "30.02"},
                          Caso {"2", "2", "10", "10", "0"}}) {
        SCOPED_TRACE(c.preco);
        PedidoTele x;
        ItemTele i;
        i.quantidade = d(c.qtd);
        i.quantidadeDevolvida = d(c.devolvida);
        i.preco = d(c.preco);
        i.precoOriginal = d(c.original);
        // The item is filled by hand and does not pass through recalculaItem, so calculaTotais has
        // just these quantities and prices to work from. First row: 3 x 10.005 = 30.015, kept as
        // it is. Second row: the price fell to 9, so 3 x 10.005 is taken and rounded to 30.02.
        x.itens << i;
        x.valorFrete = d("5");
        x.percDesconto = d("10");
        calculaTotais(x);
        EXPECT_EQ(x.totalBruto, d(c.bruto));
        // The net total is the gross plus the freight, for example 30.015 + 5 = 35.015. The
        // discount of 10 percent is filled in to show that calculaTotais does not take it off
        // here.
        EXPECT_EQ(x.totalLiquido, d(c.bruto) + d("5"));
    }
    // The save checks in their order.
    PedidoTele v;
    // recusaGravacao stops at the first thing missing, so filling one field at a time walks
    // through the checks. The total is tested before the items, which is why v can pass it with a
    // total set by hand and still have no item.
    EXPECT_EQ(recusaGravacao(v), QStringLiteral("Tipo de entrega obrigatório"));
    v.tipoEntrega = QStringLiteral("RETIRA");
    EXPECT_EQ(recusaGravacao(v), QStringLiteral("Vendedor obrigatório"));
    v.codigoVendedor = 3;
    EXPECT_EQ(recusaGravacao(v), QStringLiteral("Cliente obrigatório"));
    v.codigoCliente = 1;
    EXPECT_EQ(recusaGravacao(v), QStringLiteral("O total precisa ser maior que zero"));
    v.totalLiquido = d("5");
    EXPECT_EQ(recusaGravacao(v), QStringLiteral("Insira ao menos 1 item ao pedido"));
    EXPECT_EQ(recusaModificacao(QStringLiteral("EXCLUIDO")), QStringLiteral("Pedido Atendido ou Excluído não pode ser alterado."));
    // A recovered order may be changed again, which is how it gets back to being an open order.
    // ATENDIDO and EXCLUIDO are refused.
    EXPECT_FALSE(recusaModificacao(QStringLiteral("RECUPERADO")));
}

TEST_F(TeleEntregaTest, ConsultasDePedidos)
{
    // Each order is set up to be told apart by one or more filters. Order 1 has two register rows,
    // order 2 has the fiscal note 321 of model 65, orders 4 and 5 are deleted and cancelled, and
    // order 6 is open with a total of 0.
    b->sql("insert into clientes (id_cliente, nome, ativo) values (1, 'BETA', 'SIM'), (2, 'ALFA', 'SIM');"
           "insert into representacoes (codigo, razao_social, ativo) values (4, 'REPRESENTA', 'SIM');"
           "insert into pedidos (num_pedido, data_pedido, codigo_cliente, codigo_vendedor, codigo_representante,"
           " codigo_transportadora, codigo_modalidade, codigo_cond_pag, situacao, tipo_venda, origem, total_liquido) values"
           " (1, '2026-01-10', 1, 3, 4, 7, 6, 1, 'ATENDIDO', 'VENDA', 'BALCÃO', 10),"
           " (2, '2026-02-10', 2, 3, null, null, 2, 1, 'ATENDIDO', 'ORÇAMENTO', 'PDV', 20),"
           " (3, '2026-02-11', 2, null, null, null, 6, 1, 'NAO ATENDIDO', 'INDUSTRIALIZACAO', 'SITE', 30),"
           " (4, '2026-02-12', 1, null, null, null, 6, 1, 'EXCLUIDO', 'VENDA', 'BALCÃO', 40),"
           " (5, '2026-02-13', 1, null, null, null, 6, 1, 'CANCELADO', 'VENDA', 'BALCÃO', 50),"
           " (6, '2026-02-14', 1, null, null, null, 6, 1, 'NAO ATENDIDO', 'VENDA', 'BALCÃO', 0);"
           "insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, preco, total) values"
           " (2, 1, 11, 1, 1, 20, 20), (1, 1, 10, 1, 1, 10, 10);"
           "insert into caixa (num_pedido, data, hora) values (1, '2026-01-10', '10:00:00'), (1, '2026-01-11', '11:00:00');"
           "insert into nf_saida (id_nf_saida, modelo) values (1, '65');"
           "insert into nf_saida_pedidos (id_nf_saida, num_pedido) values (1, 2);"
           "insert into nf_saida_envios (id_nf_saida, nnf) values (1, 321);");
    // Joins the order numbers in the sequence of the rows, so one comparison checks which orders
    // came, how they were sorted and how often each appeared.
    const auto nums = [](const QList<Linha>& l) {
        QStringList s;
        for (const Linha& x : l)
            s << QString::number(inteiro(x, QStringLiteral("num_pedido")));
        return s.join(QLatin1Char(','));
    };
    struct Caso {
        const char* nome;
        std::function<void(FiltroConsultaPedidos&)> filtro;
        const char* esperado;
    };
    // The highest number comes first. Order 1 appears twice because the search gives one row for
    // each of its two register rows. Orders 4 and 5 stay out until their status is asked for. Both
    // ends of the date range are included: 10 to 11 February brings 2 and 3.
    const QList<Caso> casos {
        {"sem filtro", [](auto&) {}, "6,3,2,1,1"},
        {"numero", [](auto& f) { f.numeroPedido = QStringLiteral("3"); }, "3"},
        {"nota", [](auto& f) { f.numeroNota = QStringLiteral("321"); }, "2"},
        {"cliente", [](auto& f) { f.cliente = 2; }, "3,2"},
        {"emissao", [](auto& f) { f.filtrarEmissao = true; f.de = QDate(2026, 2, 10); f.ate = QDate(2026, 2, 11); }, "3,2"},
        {"produto", [](auto& f) { f.produto = 11; }, "2"},
        {"tipo", [](auto& f) { f.tipoPedido = QStringLiteral("INDUSTRIALIZACAO"); }, "3"},
        {"modelo", [](auto& f) { f.modelo = QStringLiteral("65"); }, "2"},
        {"caixa sim", [](auto& f) { f.passouCaixa = QStringLiteral("SIM"); }, "1,1"},
        {"caixa nao", [](auto& f) { f.passouCaixa = QStringLiteral("NAO"); }, "6,3,2"},
        {"vendedor", [](auto& f) { f.vendedor = 3; }, "2,1,1"},
        {"representante", [](auto& f) { f.representante = 4; }, "1,1"},
        {"transportadora", [](auto& f) { f.transportadora = 7; }, "1,1"},
        {"modalidade", [](auto& f) { f.modalidade = 2; }, "2"},
        {"condicao", [](auto& f) { f.condicao = 1; }, "6,3,2,1,1"},
        {"origem", [](auto& f) { f.origem = QStringLiteral("SITE"); }, "3"},
        {"excluido", [](auto& f) { f.situacao = QStringLiteral("EXCLUIDO"); }, "4"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        FiltroConsultaPedidos f;
        // Each case starts from a fresh filter and sets one condition, or none, so a wrong result
        // points to that condition alone.
        c.filtro(f);
        EXPECT_EQ(nums(consultaPedidos(conn(), f, 50)), QString::fromLatin1(c.esperado));
    }
    FiltroConsultaPedidos limitado;
    // The limit counts rows, not orders. Without a filter there are five rows, so two of them are
    // returned.
    EXPECT_EQ(consultaPedidos(conn(), limitado, 2).size(), 2);
    FiltroConsultaPedidos semData;
    semData.filtrarEmissao = true;
    // A date filter switched on without dates is refused with an exception. Ignoring it would
    // bring every order as if the range had been applied.
    EXPECT_THROW((void)consultaPedidos(conn(), semData, 50), std::invalid_argument);

    // Dispatch: attended and never at the cash desk, by customer name.
    EXPECT_EQ(nums(consultaExpedicao(conn())), QStringLiteral("2"));
    // The dispatch search returned order 2 alone: order 1 is attended as well, but it has register
    // rows. Its single item is read here.
    EXPECT_EQ(itensDoPedido(conn(), 2).size(), 1);

    // The cash desk: the industrialisation button finds the spelling the orders store.
    EXPECT_EQ(nums(consultaPedidosCaixa(conn(), QStringLiteral("INDUSTRIALIZAÇÃO"))), QStringLiteral("3"));
    // No VENDA order waits at the cash desk: 1 is attended and has register rows, 4 is deleted, 5
    // is cancelled, and 6 is open but has a total of 0.
    EXPECT_EQ(nums(consultaPedidosCaixa(conn(), QStringLiteral("VENDA"))), QString());
    EXPECT_EQ(tipoInicialCaixa(QStringLiteral("CAIXA")), QStringLiteral("ORÇAMENTO"));
    EXPECT_EQ(tipoInicialCaixa(QStringLiteral("BALCAO")), QStringLiteral("VENDA"));
    // generate_series includes both ends, so this makes 91 open orders, more than the cash desk
    // lists. The list keeps the newest 80, from 190 down to 190 - 80 + 1 = 111.
    b->sql("insert into pedidos (num_pedido, situacao, tipo_venda, total_liquido)"
           " select g, 'NAO ATENDIDO', 'GARANTIA', 1 from generate_series(100, 190) g");
    const auto garantia = consultaPedidosCaixa(conn(), QStringLiteral("GARANTIA"));
    ASSERT_EQ(garantia.size(), 80);
    EXPECT_EQ(inteiro(garantia.first(), QStringLiteral("num_pedido")), 190);
    EXPECT_EQ(inteiro(garantia.last(), QStringLiteral("num_pedido")), 111);
}

// Two workstations: one opened the stored order for change, the other finished, deleted or changed it
// meanwhile, then the first one saves. Each row: the refusal, and the order, its stock and its register
// rows as the other workstation left them.
TEST_F(TeleEntregaTest, JanelaDesatualizadaNaoReabrePedido)
{
    struct Caso {
        const char* nome;
        // Receives a second connection and the order's number, and makes the change that the first
        // workstation does not see.
        std::function<void(Connection&, int)> outraEstacao;
        QString mensagem;
    } casos[] = {
        {"finalizado noutra estação", [](Connection& c, int n) { EXPECT_FALSE(finalizaVenda(c, n, 7, 1)); },
         QStringLiteral("Pedido Atendido ou Excluído não pode ser alterado.")},
        {"excluído noutra estação",
         [](Connection& c, int n) {
             c.execSql(QStringLiteral("update pedidos set situacao = 'EXCLUIDO' where num_pedido = %1").arg(n));
         },
         QStringLiteral("Pedido Atendido ou Excluído não pode ser alterado.")},
        {"alterado noutra estação",
         [](Connection& c, int n) {
             // Only the message changes and the order stays open, so a check of the status would
             // let the stale window save. The refusal has to come from comparing the stored order
             // with the one that was loaded.
             c.execSql(QStringLiteral("update pedidos set mensagem = 'TOCAR A CAMPAINHA' where num_pedido = %1").arg(n));
         },
         kiv::shell::kRegistroAlterado},
    };
    (void)abreCaixa(conn(), lancamentos, 1, d("0"), {});
    const auto caixa = caixaAberto(conn(), 1, false);
    ASSERT_TRUE(caixa);
    b->sql("insert into clientes (id_cliente, nome, ativo) values (1, 'MARIA', 'SIM')");
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each case gets a new order, because the one before ends up finished, deleted or changed.
        PedidoTele novo = pedidoCom(*caixa, 1, {{10, "2"}});
        const int n = gravaPedido(conn(), lancamentos, novo, *caixa, d("200"), 1);
        // The query is kept as text and run before and after the refused save. It counts whole
        // tables, so a stray row written for any order shows up too, not just a change in this
        // one.
        const QByteArray foto = "select situacao || '|' || coalesce(mensagem, '') || '|' || total_liquido"
                                " || '|' || (select estoque from estoque where codigo = 10)"
                                " || '|' || (select count(*) from estoque_movimentacao)"
                                " || '|' || (select count(*) from caixa) || '|' || (select count(*) from itens_pedido)"
                                " from pedidos where num_pedido = "
            + QByteArray::number(n);

        auto aberto = carregaPedido(conn(), n);   // "Modificar" at the first workstation
        ASSERT_TRUE(aberto);
        // A separate connection to the same database is a separate session, as another workstation
        // would have. Its change reaches the first one through the database, not through objects
        // in memory.
        auto outra = kiv::shell::testing::conexaoTeste(b->db);
        caso.outraEstacao(*outra, n);
        // Taken after the other workstation's change, because that is the state the refused save
        // must leave untouched.
        const QString antes = b->value(foto.constData());

        // 3 x 100 is 300, exactly what is paid below. The payment check therefore passes, and the
        // refusal can only be about the stale order.
        aberto->itens[0].quantidade = d("3");
        recalculaItem(aberto->itens[0]);
        try {
            (void)gravaPedido(conn(), lancamentos, *aberto, *caixa, d("300"), 1);
            // Reached only when the save went through. ADD_FAILURE marks the test as failed but
            // lets it go on, so the state is still compared and the other cases still run.
            ADD_FAILURE() << "gravou por cima";
        } catch (const kiv::shell::GravacaoRecusada& e) {
            EXPECT_EQ(e.mensagem(), caso.mensagem);
        }
        EXPECT_EQ(b->value(foto.constData()), antes);
        // "Excluir Pedido" from the same stale window: a finished order stays, with its stock.
        if (antes.startsWith(QStringLiteral("ATENDIDO|"))) {
            try {
                excluiPedido(conn(), lancamentos, *b->dm->DMSeparado, n, QStringLiteral("ANA"));
                ADD_FAILURE() << "excluiu o pedido atendido";
            } catch (const kiv::shell::GravacaoRecusada& e) {
                EXPECT_EQ(e.mensagem(), QStringLiteral("Pedido Atendido não pode ser excluído."));
            }
            EXPECT_EQ(b->value(foto.constData()), antes);
        }
        // Finished again by the first workstation: a finished order only changes its deliverer,
        // its stock went out once.
        if (antes.startsWith(QStringLiteral("ATENDIDO|"))) {
            const QString estoque = b->value("select estoque from estoque where codigo = 10");
            // Order n is already finished with deliverer 7. Finishing it again with 8 is accepted,
            // and the stock read before and after must be equal.
            EXPECT_FALSE(finalizaVenda(conn(), n, 8, 1));
            EXPECT_EQ(b->value("select estoque from estoque where codigo = 10"), estoque);
        }
    }
}

// A text typed into the item grid, one after the other on one item: the quantity and the net price are read by
// their captions and give the total; a refused text and the other columns leave the item as it was.
// A searched row's number as the column holds it: a text column's digits read as their number, a fraction
// cut for a whole number; a column that holds no number is refused rather than read as 0.
TEST(LinhasConsulta, NumeroDeCadaColunaOuARecusa)
{
    // One column for each kind of value a search can bring: null, whole number, decimal, number as
    // text with blanks around it, empty text, a word and a date. No database is needed, so this is
    // a plain TEST.
    const Linha l {{QStringLiteral("nulo"), QVariant()},
                   {QStringLiteral("inteiro"), QVariant(qlonglong(23))},
                   {QStringLiteral("numerico"), QVariant::fromValue(d("12.75"))},
                   {QStringLiteral("texto"), QStringLiteral(" 12.75 ")},
                   {QStringLiteral("vazio"), QString()},
                   {QStringLiteral("nome"), QStringLiteral("ANA")},
                   {QStringLiteral("dia"), QDate(2025, 3, 1)}};
    EXPECT_EQ(kiv::sales::inteiro(l, QStringLiteral("nulo")), 0);
    EXPECT_EQ(kiv::sales::inteiro(l, QStringLiteral("inteiro")), 23);
    EXPECT_EQ(kiv::sales::inteiro(l, QStringLiteral("numerico")), 12);
    // The blanks are ignored and 12.75 is cut to 12, not rounded to 13. In such a column the point
    // is the decimal mark, unlike in typed text.
    EXPECT_EQ(kiv::sales::inteiro(l, QStringLiteral("texto")), 12);
    EXPECT_EQ(kiv::sales::inteiro(l, QStringLiteral("vazio")), 0);
    EXPECT_EQ(kiv::sales::decimal(l, QStringLiteral("nulo")), Decimal());
    EXPECT_EQ(kiv::sales::decimal(l, QStringLiteral("inteiro")), Decimal(23));
    EXPECT_EQ(kiv::sales::decimal(l, QStringLiteral("numerico")), d("12.75"));
    EXPECT_EQ(kiv::sales::decimal(l, QStringLiteral("texto")), d("12.75"));
    EXPECT_EQ(kiv::sales::decimal(l, QStringLiteral("vazio")), Decimal());
    // Letters and dates throw a ConversionError. A silent 0 could pass for a real order number or
    // amount, while null and empty text do count as 0.
    for (const char* c : {"nome", "dia"}) {
        SCOPED_TRACE(c);
        EXPECT_THROW((void)kiv::sales::inteiro(l, QString::fromLatin1(c)), kiv::platform::db::ConversionError);
        EXPECT_THROW((void)kiv::sales::decimal(l, QString::fromLatin1(c)), kiv::platform::db::ConversionError);
    }
}

TEST(TeleEntregaGrade, ValorDigitadoNoItem)
{
    using C = ColunaItemTele;
    ItemTele item;
    item.codigoProduto = QStringLiteral("P10");
    item.quantidade = d("2");
    item.preco = d("10");
    item.precoOriginal = d("10");
    // Half a unit was returned, so the total uses the quantity less 0.5. A quantity of 3 gives 2.5
    // x 10 = 25,00, and 1.234,5 gives 1234 x 10 = 12.340,00.
    item.quantidadeDevolvida = d("0.5");
    // The cases run on the same item one after the other, so each row's expected values include
    // what the earlier rows changed. A row that is moved or removed alters what the following ones
    // should show.
    struct Caso {
        int coluna;
        const char* texto;
        QString mensagem;
        const char* quantidade;
        const char* preco;
        const char* total;
    } casos[] = {
        {C::Qtde, "3", {}, "3", "10,00", "25,00"},
        {C::Qtde, "1.234,5", {}, "1.234,5", "10,00", "12.340,00"},
        {C::Qtde, "-2", QStringLiteral("O campo Qtde não pode ser negativo."), "1.234,5", "10,00", "12.340,00"},
        {C::Qtde, "0", QStringLiteral("O campo Qtde precisa ser maior que zero."), "1.234,5", "10,00", "12.340,00"},
        {C::Qtde, "4", {}, "4", "10,00", "35,00"},
        {C::PrLiquido, "12,345", {}, "4", "12,35", "43,21"},
        {C::PrLiquido, "doze", QStringLiteral("O campo Pr. Liquido: \"doze\" não é um número: use algarismos, a vírgula para os"
                                             " decimais e o ponto para os milhares."),
         "4", "12,35", "43,21"},
        {C::Total, "1", {}, "4", "12,35", "43,21"},
        {C::Codigo, "X", {}, "4", "12,35", "43,21"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(titulosItensTele().at(c.coluna).toStdString() + " " + c.texto);
        // An empty message means the text was taken or the column can't be edited; the values read
        // next tell the two apart. Typing into the total or the code gives no message and changes
        // nothing.
        EXPECT_EQ(alteraItemTele(item, c.coluna, QString::fromUtf8(c.texto)), c.mensagem);
        const QStringList textos = textosItemTele(item, 0);
        EXPECT_EQ(textos.at(C::Qtde), QString::fromUtf8(c.quantidade));
        EXPECT_EQ(textos.at(C::PrLiquido), QString::fromUtf8(c.preco));
        // The price is shown rounded but counted as typed. With 12,345 the grid shows 12,35, while
        // the total is 3.5 x 12.345 = 43.2075, shown as 43,21; counting from 12,35 would have
        // given more.
        EXPECT_EQ(textos.at(C::Total), QString::fromUtf8(c.total));
        EXPECT_EQ(textos.at(C::Codigo), QStringLiteral("P10"));
    }
    item.itemPedido = 7;
    EXPECT_EQ(textosItemTele(item, 0).at(C::It), QStringLiteral("7")) << "a stored item keeps its number";
    item.itemPedido = 0;
    // The row index starts at 0, so row 2 shows as 3. An itemPedido of 0 marks an item that has
    // not been stored yet.
    EXPECT_EQ(textosItemTele(item, 2).at(C::It), QStringLiteral("3")) << "a new item is numbered by its row";
}

// Absurd input at the telephone order: what the field reads (as the window reads it) and what the
// save refuses, naming the field; nothing is written.
TEST_F(TeleEntregaTest, ValoresAbsurdosNaoGravam)
{
    using kiv::shell::TipoValor;
    (void)abreCaixa(conn(), lancamentos, 1, d("0"), {});
    const auto caixa = caixaAberto(conn(), 1, false);
    ASSERT_TRUE(caixa);
    b->sql("insert into clientes (id_cliente, nome, ativo) values (1, 'MARIA', 'SIM')");
    struct Caso {
        const char* campo;   // "Qtde", "Pr. Liquido" or "% Desconto"
        const char* texto;
        QString mensagem;
        // Left empty, it means that the save answers with the same message as the field. A
        // quantity of 0 differs: it makes the total 0, and the check on the total answers before
        // the one on the quantity.
        QString naGravacao = {};   // when the save's own check comes first
    } casos[] = {
        {"Qtde", "-2", QStringLiteral("O campo Qtde não pode ser negativo.")},
        {"Qtde", "0", QStringLiteral("O campo Qtde precisa ser maior que zero."),
         QStringLiteral("O total precisa ser maior que zero")},
        {"Qtde", "1e3", QStringLiteral("O campo Qtde: \"1e3\" não é um número: use algarismos, a vírgula para os decimais e o"
                                       " ponto para os milhares.")},
        {"Qtde", "dois", QStringLiteral("O campo Qtde: \"dois\" não é um número: use algarismos, a vírgula para os decimais e"
                                        " o ponto para os milhares.")},
        {"Qtde", "1,23456", QStringLiteral("O campo Qtde aceita no máximo 4 casas decimais.")},
        {"Qtde", "123456789012", QStringLiteral("O campo Qtde aceita no máximo 11 dígitos antes da vírgula.")},
        {"Pr. Liquido", "-30", QStringLiteral("O campo Pr. Liquido não pode ser negativo.")},
        {"% Desconto", "150", QStringLiteral("O campo % Desconto não pode passar de 100%.")},
        {"% Desconto", "-5", QStringLiteral("O campo % Desconto não pode ser negativo.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.texto);
        const QString campo = QString::fromLatin1(c.campo);
        const TipoValor tipo = campo == u"Qtde" ? TipoValor::Quantidade
            : campo == u"Pr. Liquido"           ? TipoValor::PrecoUnitario
                                                : TipoValor::DescontoPercentual;
        // At the field.
        const auto lido = kiv::shell::leValor(tipo, campo, QString::fromLatin1(c.texto));
        EXPECT_EQ(lido.mensagem, c.mensagem);
        // And again at the save, for what reads as a number.
        const auto n = kiv::shell::leNumero(QString::fromLatin1(c.texto), true);
        // "1e3" and "dois" give no number, so there is nothing to put into an order and just the
        // field check applies. The others do read as numbers, and the save must refuse them by
        // itself without relying on the window.
        if (!n.ok())
            continue;
        PedidoTele p = pedidoCom(*caixa, 1, {{10, "1"}});
        if (campo == u"Qtde")
            p.itens[0].quantidade = *n.valor;
        else if (campo == u"Pr. Liquido")
            p.itens[0].preco = *n.valor;
        else
            p.percDesconto = *n.valor;
        recalculaItem(p.itens[0]);
        // The bad value was put into the order directly, past the field's check. The amounts are
        // worked out again so that the save sees an order that agrees with itself.
        calculaTotais(p);
        try {
            (void)gravaPedido(conn(), lancamentos, p, *caixa, d("99999"), 1);
            ADD_FAILURE() << "gravou";
        } catch (const kiv::shell::GravacaoRecusada& e) {
            // The text is compared because the save has several reasons to refuse. 123456789012
            // units at 100 cost far more than the 99999 paid, yet the answer must name the digits
            // of the quantity, so that check has to come before the one on the payment.
            EXPECT_EQ(e.mensagem(), c.naGravacao.isEmpty() ? c.mensagem : c.naGravacao);
        }
        EXPECT_EQ(b->value("select count(*) from pedidos"), QStringLiteral("0"));
        // Filtered by type because the opening above has already written its own row to caixa.
        EXPECT_EQ(b->value("select count(*) from caixa where tipo_registro = 'VENDA'"), QStringLiteral("0"));
    }
}

// A hundred million units fit the quantity column: the telephone order saves them whole.
TEST_F(TeleEntregaTest, QuantidadeGrandeGravaInteira)
{
    (void)abreCaixa(conn(), lancamentos, 1, d("0"), {});
    const auto caixa = caixaAberto(conn(), 1, false);
    ASSERT_TRUE(caixa);
    b->sql("insert into clientes (id_cliente, nome, ativo) values (1, 'MARIA', 'SIM')");
    // The points are thousands marks, so this reads as 99999999, eight digits and within the
    // eleven that the field accepts before the comma.
    const auto lido = kiv::shell::leValor(kiv::shell::TipoValor::Quantidade, QStringLiteral("Qtde"), u"99.999.999");
    ASSERT_TRUE(lido.ok()) << lido.mensagem.toStdString();
    PedidoTele p = pedidoCom(*caixa, 1, {{10, "1"}});
    // The order was built with a quantity of 1 and gets the value read from the field here. At 100
    // each the total is 9999999900, below the amount paid in the save, so the payment check does
    // not interfere.
    p.itens[0].quantidade = *lido.valor;
    recalculaItem(p.itens[0]);
    calculaTotais(p);
    (void)gravaPedido(conn(), lancamentos, p, *caixa, d("99999999999"), 1);
    EXPECT_EQ(b->value("select quantidade from itens_pedido"), QStringLiteral("99999999.0000"));
    // With no freight, the order's total must equal the sum of its items, even at this size. A
    // boolean selected by itself arrives as 't', while one joined to text, as in the finish check
    // of the first test, reads 'true'.
    EXPECT_EQ(b->value("select total_liquido = (select sum(total) from itens_pedido) from pedidos"), QStringLiteral("t"));
}

} // namespace
