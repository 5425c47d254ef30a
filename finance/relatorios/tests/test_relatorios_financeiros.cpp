// The finance reports on a small fixture: the rows each statement yields (clauses, order, totals)
// and the printed report with its title and totals.
#include "finance/relatorios/RelatoriosFinanceiros.h"
#include "finance/relatorios/tests/BaseRelatorio.h"

namespace kiv::finance::relatorios {
namespace {

using teste::celula;
using teste::linhas;

// Drives the report functions for cash flow, overdue payables, settlements by payment method, the
// bank collection log and the sales summary. Each test inserts its own rows over the seeded master
// data, calls a report function with a filter, and compares the named dataset of the result
// through linhas or celula. The same result then goes through pdf, which shows that the values
// also reach the page. Most inserted rows that must not appear carry an amount or date that would
// visibly change a total or a row count if a clause let them in.
class RelatoriosFinanceiros : public teste::BaseRelatorio {
protected:
    RelatoriosFinanceiros() : BaseRelatorio(QStringLiteral("relatorios_financeiros")) {}
    void SetUp() override
    {
        // SetUp runs before each test, and the tests refer to these fixed codes. Supplier 1 is
        // ZETA and supplier 2 is ALFA, so the order by code is the reverse of the order by name.
        banco.sql("insert into empresa (fantasia) values ('LOJA KIV');"
                  "insert into clientes (id_cliente, nome, ativo) values (1, 'ANA', 'SIM'), (2, 'BRUNO', 'SIM');"
                  "insert into fornecedores (codigo, razao_social, ativo) values (1, 'ZETA', 'SIM'), (2, 'ALFA', 'SIM');"
                  "insert into tipostitulo (codigo, descricao) values (1, 'DUPLICATA');"
                  "insert into localizatitulo (codigo, descricao) values (1, 'CARTEIRA');"
                  "insert into operacaocobranca (codigo, descricao) values (1, 'SIMPLES')");
    }
};

TEST_F(RelatoriosFinanceiros, FluxoFinanceiroSinteticoEAnalitico)
{
    // Within March only R1, R2, P1 and P2 may count: R3 already has a payment date, R4 falls due
    // on 1 April and P3 is EXCLUIDO. R3's 900 and P3's 999 would distort the balance at once if
    // they got in.
    banco.sql("insert into contas_receber (id_cliente, codigo_tipo_titulo, titulo, valor, data_vencimento, status) values"
              " (1, 1, 'R1', 300, '2026-03-05', 'NORMAL'), (2, 1, 'R2', 200, '2026-03-05', 'NORMAL'),"
              " (1, 1, 'R3', 900, '2026-03-05', 'NORMAL'), (1, 1, 'R4', 50, '2026-04-01', 'NORMAL');"
              "update contas_receber set data_pagamento = '2026-03-04' where titulo = 'R3';"
              "insert into contas_pagar (id_fornecedor, codigo_tipo_titulo, titulo, valor, data_vencimento, status) values"
              " (1, 1, 'P1', 700, '2026-03-05', 'NORMAL'), (2, 1, 'P2', 100, '2026-03-07', 'NORMAL'),"
              " (2, 1, 'P3', 999, '2026-03-06', 'EXCLUIDO')");
    // The 1000 is the opening balance from which the report starts counting; it comes from the
    // filter, not from the database.
    FiltroFluxo f {QDate(2026, 3, 1), QDate(2026, 3, 31), Decimal(1000), false, QStringLiteral("LOJA KIV")};
    const auto s = fluxoFinanceiro(conn(), f);
    // The summary has one row per due date with a running balance: 1000 + 300 + 200 - 700 = 800 on
    // the 5th, then 800 - 100 = 700 on the 7th. The 6th has no row because its only title is
    // excluded. The empty credit means the cell holds no Decimal, since celula would show a
    // Decimal zero as 0,00.
    EXPECT_EQ(linhas(*s.conjunto(QStringLiteral("frxDBFluxo")), {"data", "credito", "debito", "saldo"}),
              (QStringList {QStringLiteral("05/03/2026|500,00|700,00|800,00"), QStringLiteral("07/03/2026||100,00|700,00")}));
    EXPECT_EQ(s.textos.value(QStringLiteral("Memo12")),
              QStringLiteral("RELATÓRIO DE FLUXO FINANCEIRO                PERÍODO: 01/03/2026 À 31/03/2026"));
    const QString texto = pdf(s);
    EXPECT_TRUE(texto.contains(QStringLiteral("PERÍODO: 01/03/2026 À 31/03/2026"))) << texto.toStdString();
    // No row carries this amount, so finding it proves that the opening balance itself is printed.
    EXPECT_TRUE(texto.contains(QStringLiteral("1.000,00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("LOJA KIV")));

    f.analitico = true;
    // The detailed form gives one row per title: R1, R2 and P1 on the 5th, P2 on the 7th. The
    // balance runs on from title to title, so it reaches 800 after the third row and 700 after the
    // fourth, the same day-end figures as in the summary.
    const auto a = fluxoFinanceiro(conn(), f);
    const auto& d = *a.conjunto(QStringLiteral("frxDBFluxo"));
    ASSERT_EQ(d.rowCount(), 4);
    EXPECT_EQ(celula(d, 2, "saldo"), QStringLiteral("800,00"));
    EXPECT_EQ(celula(d, 3, "saldo"), QStringLiteral("700,00"));
    // The title's type in the database is DUPLICATA, so this column does not show the description
    // from tipostitulo.
    EXPECT_EQ(celula(d, 3, "tipo"), QStringLiteral("BOLETO"));
    EXPECT_EQ(celula(d, 3, "descricao"), QStringLiteral("ALFA"));

    // An empty period: no rows, the balance in the header.
    f.inicio = f.fim = QDate(2027, 1, 1);
    const auto vazio = fluxoFinanceiro(conn(), f);
    // The dataset must exist even without rows, because the test dereferences it and the report is
    // still printed from it.
    EXPECT_EQ(vazio.conjunto(QStringLiteral("frxDBFluxo"))->rowCount(), 0);
    EXPECT_TRUE(pdf(vazio).contains(QStringLiteral("1.000,00")));
}

TEST_F(RelatoriosFinanceiros, TitulosAPagarEmAtraso)
{
    // Each title but ANTES has one reason to stay out at the reference date of 10 March: NO-DIA
    // falls due on that very day, DEPOIS a day later, PAGO is settled and EXCL is excluded.
    banco.sql("insert into contas_pagar (id_fornecedor, codigo_tipo_titulo, titulo, valor, data_vencimento, status, localizacao,"
              " operacao_cobranca, valor_pago, data_pagamento) values"
              " (1, 1, 'NO-DIA', 100, '2026-03-10', 'NORMAL', 1, 1, null, null),"
              " (2, 1, 'ANTES', 40, '2026-03-01', 'NORMAL', 1, 1, null, null),"
              " (2, 1, 'DEPOIS', 70, '2026-03-11', 'NORMAL', 1, 1, null, null),"
              " (2, 1, 'PAGO', 80, '2026-03-01', 'NORMAL', 1, 1, 80, '2026-03-02'),"
              " (2, 1, 'EXCL', 90, '2026-03-01', 'EXCLUIDO', 1, 1, null, null)");
    FiltroAtrasoPagar f;
    f.referencia = QDate(2026, 3, 10);
    f.fantasia = QStringLiteral("LOJA KIV");
    const auto d = contasPagarAtraso(conn(), f);
    EXPECT_EQ(linhas(*d.conjunto(QStringLiteral("frxDBContas_Pagar_Atraso")), {"titulo", "fornecedor", "descricao", "operacao"}),
              QStringList {QStringLiteral("ANTES|ALFA|CARTEIRA|SIMPLES")});
    const QString texto = pdf(d);
    EXPECT_TRUE(texto.contains(QStringLiteral("RELAÇÃO DE TÍTULOS EM ATRASO - DATA DE REFERÊNCIA: 10/03/2026"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Total em atraso:")));
    // A title due on the reference day is not overdue yet, as in the payables window.
    EXPECT_TRUE(texto.contains(QStringLiteral("40,00")));
    // The text 40,00 is also part of 140,00, so the check above needs this one beside it: 140,00
    // would be the total if NO-DIA's 100 were added to ANTES's 40.
    EXPECT_FALSE(texto.contains(QStringLiteral("140,00")));
    f.alfabetica = true;
    f.referencia = QDate(2026, 3, 11);
    // Moving the reference one day on makes NO-DIA overdue, while DEPOIS, due on the 11th, now
    // takes its place on the boundary and stays out.
    EXPECT_EQ(linhas(*contasPagarAtraso(conn(), f).conjunto(QStringLiteral("frxDBContas_Pagar_Atraso")), {"titulo"}),
              (QStringList {QStringLiteral("ANTES"), QStringLiteral("NO-DIA")}));
    f.fornecedor = 1;
    EXPECT_EQ(linhas(*contasPagarAtraso(conn(), f).conjunto(QStringLiteral("frxDBContas_Pagar_Atraso")), {"titulo"}),
              QStringList {QStringLiteral("NO-DIA")});
}

TEST_F(RelatoriosFinanceiros, LiquidacoesPorModalidadeECobrancaAoBanco)
{
    // Receipt 1 is split over two payment methods, so one cash record yields two detail rows.
    // Record 3 is a withdrawal and record 4 lies in April; either would raise DINHEIRO above 30.
    banco.sql("insert into modalidadepag (codigo, descricao) values (1, 'DINHEIRO'), (2, 'PIX');"
              "insert into caixa (id_caixa, tipo_registro, data, id_cliente, obs) values"
              " (1, 'RECEBIMENTO', '2026-03-02', 1, 'T1'), (2, 'RECEBIMENTO', '2026-03-03', 2, 'T2'),"
              " (3, 'RETIRADA', '2026-03-03', null, 'SANGRIA'), (4, 'RECEBIMENTO', '2026-04-01', 1, 'FORA');"
              "insert into caixa_modalidades (id_caixa, valor, id_modalidade_pagamento) values"
              " (1, 30, 1), (1, 20, 2), (2, 15, 2), (3, 99, 1), (4, 5, 1)");
    FiltroModalidades f;
    f.inicio = QDate(2026, 3, 1);
    f.fim = QDate(2026, 3, 31);
    auto d = liquidacoesModalidades(conn(), f);
    // PIX adds up across receipts, 20 from the first and 15 from the second.
    EXPECT_EQ(linhas(*d.conjunto(QStringLiteral("frxDBRel_Tabelas2")), {"modalidade", "total_modalidade"}),
              (QStringList {QStringLiteral("DINHEIRO|30,00"), QStringLiteral("PIX|35,00")}));
    // Three rows from two receipts: the detail counts payment method lines, not cash records.
    EXPECT_EQ(d.conjunto(QStringLiteral("frxDBRel_Tabelas"))->rowCount(), 3);
    EXPECT_EQ(d.textos.value(QStringLiteral("memo17")), QStringLiteral("PERIODO DE 01/03/2026 A 31/03/2026"));
    f.cliente = 2;
    f.nomeCliente = QStringLiteral("BRUNO");
    f.modalidade = 2;
    f.nomeModalidade = QStringLiteral("PIX");
    d = liquidacoesModalidades(conn(), f);
    // The customer and payment method appear in the heading by the names set in the filter, each
    // part added after the period with a bar.
    EXPECT_EQ(d.textos.value(QStringLiteral("memo17")),
              QStringLiteral("PERIODO DE 01/03/2026 A 31/03/2026 | CLIENTE: BRUNO | MODALIDADE: PIX"));
    EXPECT_EQ(linhas(*d.conjunto(QStringLiteral("frxDBRel_Tabelas")), {"cliente", "valor_modalidade", "obs"}),
              QStringList {QStringLiteral("BRUNO|15,00|T2")});
    const QString texto = pdf(d);
    EXPECT_TRUE(texto.contains(QStringLiteral("RELAÇÃO DE LIQUIDAÇÕES P/ MODALIDADES DE PAGAMENTO"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("CLIENTE: BRUNO")));

    // The boleto file log of the remittance and return screens.
    banco.sql("insert into boletos_log (data, hora, usuario, tipo) values ('2026-03-02', '10:00', 'BIA', 'RETORNO'),"
              " ('2026-03-02', '09:00', 'ANA', 'REMESSA'), ('2026-03-01', '11:00', 'ANA', 'REMESSA'),"
              " ('2026-04-02', '09:00', 'ANA', 'REMESSA')");
    FiltroCobranca c {QDate(2026, 3, 1), QDate(2026, 3, 31), QStringLiteral("TODOS"), QStringLiteral("LOJA KIV")};
    EXPECT_EQ(linhas(*cobrancaBanco(conn(), c).conjunto(QStringLiteral("frxDBRel_Tabelas")), {"data", "usuario", "tipo"}),
              (QStringList {QStringLiteral("01/03/2026|ANA|REMESSA"), QStringLiteral("02/03/2026|ANA|REMESSA"),
                            QStringLiteral("02/03/2026|BIA|RETORNO")}));
    c.tipo = QStringLiteral("RETORNO");
    const auto r = cobrancaBanco(conn(), c);
    EXPECT_EQ(r.conjunto(QStringLiteral("frxDBRel_Tabelas"))->rowCount(), 1);
    EXPECT_TRUE(pdf(r).contains(QStringLiteral("RELAÇÃO DE COBRANÇA AO BANCO")));
}

TEST_F(RelatoriosFinanceiros, ResumoFinanceiroDasVendas)
{
    // Orders 1 and 2 share a day but differ in payment terms, with 0 and 1 instalments. Order 3 is
    // still open and order 4 is a GARANTIA, so neither counts as a VENDA. The single item of order
    // 5 has been returned in full.
    banco.sql("insert into condicaopag (codigo, descricao, parcelas) values (1, 'A VISTA', 0), (2, '30 DIAS', 1);"
              "insert into pedidos (num_pedido, data_pedido, codigo_cond_pag, situacao, tipo_venda, total_liquido, total_bruto,"
              " desconto_produtos, perc_desconto) values"
              " (1, '2026-03-05', 1, 'ATENDIDO', 'VENDA', 100, 110, 10, 0),"
              " (2, '2026-03-05', 2, 'ATENDIDO', 'VENDA', 250, 250, 0, 0),"
              " (3, '2026-03-05', 1, 'ABERTO', 'VENDA', 999, 999, 0, 0),"
              " (4, '2026-03-05', 1, 'ATENDIDO', 'GARANTIA', 70, 70, 0, 0),"
              " (5, '2026-03-06', 2, 'ATENDIDO', 'VENDA', 40, 40, 0, 0);"
              "insert into itens_pedido (num_pedido, id_produto, codigo_marca, quantidade, quantidade_devolvida) values"
              " (1, 10, 1, 2, 0), (2, 11, 1, 5, 0), (5, 12, 1, 1, 1);"
              "insert into estoque_movimentacao (num_documento, id_produto, codigo_marca, preco_custo, tipo_dcto) values"
              " ('1', 10, 1, 50, 'PE'), ('2', 11, 1, 20, 'PE'), ('5', 12, 1, 30, 'PE')");
    FiltroResumoVendas f {QDate(2026, 3, 1), QDate(2026, 3, 31), QStringLiteral("VENDA"), QString(), QStringLiteral("LOJA KIV")};
    const auto d = resumoFinanceiroVendas(conn(), f);
    // Terms without instalments fill avista, the others aprazo. The cost of the 5th is 2 x 50 + 5
    // x 20 = 200, and its margin is (350 - 200) / 200 = 75 percent. On the 6th the returned
    // quantity leaves 1 - 1 = 0 units, so the cost is zero while the sale still counts with its
    // 40.
    EXPECT_EQ(linhas(*d.conjunto(QStringLiteral("frxDBResumo_Vendas")),
                     {"data", "avista", "aprazo", "venda_total", "prcusto", "desconto", "margem"}),
              (QStringList {QStringLiteral("05/03/2026|100,00|250,00|350,00|200,00|10,00|75,00"),
                            QStringLiteral("06/03/2026||40,00|40,00|0,00|0,00|0,00")}));
    const QString texto = pdf(d);
    EXPECT_TRUE(texto.contains(QStringLiteral("RESUMO FINANCEIRO DAS VENDAS DE 01/03/2026 até 31/03/2026"))) << texto.toStdString();
    // The printed total over both days, 350 + 40.
    EXPECT_TRUE(texto.contains(QStringLiteral("390,00")));
    f.tipo = QStringLiteral("TODOS");
    EXPECT_EQ(linhas(*resumoFinanceiroVendas(conn(), f).conjunto(QStringLiteral("frxDBResumo_Vendas")), {"venda_total"}).value(0),
              QStringLiteral("420,00"));
    EXPECT_EQ(margem(Decimal(350), Decimal(200)), Decimal(75));
    // The margin is measured on cost, so a zero cost has no quotient; the function answers zero,
    // as in the row of the 6th.
    EXPECT_EQ(margem(Decimal(350), Decimal()), Decimal());
}

} // namespace
} // namespace kiv::finance::relatorios
