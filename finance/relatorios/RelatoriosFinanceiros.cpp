/*
 * Builds the finance reports: cash flow, overdue payables, the bank collection log, settlements by
 * payment method and the sales summary. Each builder writes SQL and named parameters into a
 * Sentenca, runs it through leLinhas and returns a DadosRelatorio with the layout name, the
 * datasets under their aliases and the caption texts. The cash flow and the sales summary copy the
 * rows into a second MemoryDataSource to add computed columns; the other reports pass the query
 * result on as it is. Those two read the result by column position, so the order of a select list
 * and the indexes in its loop must change together.
 */
#include "finance/relatorios/RelatoriosFinanceiros.h"

#include "finance/relatorios/Auxiliares_p.h"

#include "platform/db/Connection.h"
#include "platform/report/DadosResultado.h"

#include <algorithm>

namespace kiv::finance::relatorios {

using platform::db::Connection;
using platform::db::Repeat;
using platform::report::MemoryDataSource;

namespace {

using detalhe::dma;

} // namespace

// Binds one value under the name its clause uses, without the colon: `:tipo` in the text is bound
// as "tipo". Text and keys go through here, dates through data().
void Sentenca::valor(const QString& nome, const QVariant& v)
{
    params.add(nome).setValue(v);
}

// Separate from valor() so that the parameter is set as a date rather than as a plain variant; the
// period clauses compare it with date columns.
void Sentenca::data(const QString& nome, const QDate& d)
{
    params.add(nome).setAsDate(d);
}

// Runs the statement with its parameters and loads the rows into a data source of their own. The
// Sentenca is taken as const, so a caller may replace its lines afterwards and run it again with
// the same parameters, as the analytic cash flow does.
std::shared_ptr<MemoryDataSource> leLinhas(Connection& conn, const Sentenca& s)
{
    // Fixed-width text comes padded; the layouts print it trimmed.
    return std::make_shared<MemoryDataSource>(platform::report::dadosDoResultado(
        conn.exec(s.sql(), s.params, Repeat::IfSafe, QStringLiteral("relatorios_financeiros")),
        {.nomes = Qt::CaseInsensitive, .semBrancosFinais = true, .booleanos = true}));
}

// Finds a dataset by the alias it was stored under. The comparison is exact, case included, and
// the first match wins; an unknown alias gives a null pointer, so callers must test the result.
std::shared_ptr<MemoryDataSource> DadosRelatorio::conjunto(const QString& alias) const
{
    for (const auto& c : conjuntos)
        if (c.alias == alias)
            return c.dados;
    return {};
}

QString diaSemana(const QDate& d)
{
    // Monday comes first because QDate::dayOfWeek() counts from 1 for Monday to 7 for Sunday; a
    // Wednesday gives 3 and reads index 2, "QUARTA".
    static const char* const kDias[] = {"SEGUNDA", "TERÇA", "QUARTA", "QUINTA", "SEXTA", "SABADO", "DOMINGO"};
    // An invalid date has day of week 0, which would index before the table, hence the check
    // first. fromUtf8 keeps the Ç of "TERÇA" intact.
    return d.isValid() ? QString::fromUtf8(kDias[d.dayOfWeek() - 1]) : QString();
}

// --- cash flow ---

DadosRelatorio fluxoFinanceiro(Connection& conn, const FiltroFluxo& f)
{
    // Lists unpaid titles due in the period with a running balance, either one row per day or one
    // row per title. Both forms fill the same alias, but with different columns and a different
    // layout.
    DadosRelatorio d;
    Sentenca s;
    // These four parameters serve both branches; the analytic one runs two statements on the same
    // Sentenca and only swaps the lines.
    s.data(QStringLiteral("datai"), f.inicio);
    s.data(QStringLiteral("dataf"), f.fim);
    s.valor(QStringLiteral("status1"), QStringLiteral("EXCLUIDO"));
    s.valor(QStringLiteral("status2"), QStringLiteral("EXCLUIDO"));
    // A working copy that the loops move forward; f.saldoInicial stays untouched and is printed as
    // the opening balance at the end.
    Decimal saldo = f.saldoInicial;
    const QString formato = QStringLiteral("#,##0.00");
    if (!f.analitico) {
        d.modelo = QStringLiteral("fluxo_financeiro_sintetico");
        // Each half of the union totals one table per due date and puts 0 in the other's column;
        // the outer sum then merges them into one row per day. With 500 receivable and 200 payable
        // on the same date, the halves give (500, 0) and (0, 200), and the result is (500, 200).
        // Days without open titles have no row.
        s.linhas = QStringList {
            QStringLiteral("SELECT"), QStringLiteral("data,"), QStringLiteral("SUM(total_credito) AS credito,"),
            QStringLiteral("SUM(total_debito) AS debito"), QStringLiteral("FROM ("), QStringLiteral("SELECT"),
            QStringLiteral("cr.data_vencimento AS data,"), QStringLiteral("SUM(cr.valor) AS total_credito,"),
            QStringLiteral("0 AS total_debito"), QStringLiteral("FROM contas_receber cr"),
            QStringLiteral("WHERE cr.data_vencimento BETWEEN :datai AND :dataf and status <> :status1"),
            QStringLiteral("AND cr.data_pagamento IS NULL"), QStringLiteral("GROUP BY cr.data_vencimento"),
            QStringLiteral("UNION ALL"), QStringLiteral("SELECT"), QStringLiteral("cp.data_vencimento AS data,"),
            QStringLiteral("0 AS total_credito,"), QStringLiteral("SUM(cp.valor) AS total_debito"),
            QStringLiteral("FROM contas_pagar cp"),
            QStringLiteral("WHERE cp.data_vencimento BETWEEN :datai AND :dataf and status <> :status2"),
            QStringLiteral("AND cp.data_pagamento IS NULL"), QStringLiteral("GROUP BY cp.data_vencimento"),
            QStringLiteral(") x"), QStringLiteral("GROUP BY data"), QStringLiteral("ORDER BY data")};
        const auto linhas = leLinhas(conn, s);
        auto dados = std::make_shared<MemoryDataSource>(
            QStringList {QStringLiteral("data"), QStringLiteral("credito"), QStringLiteral("debito"), QStringLiteral("saldo")});
        for (int i = 0; i < linhas->rowCount(); ++i) {
            const Decimal c = linhas->value(i, 1).value<Decimal>();
            const Decimal b = linhas->value(i, 2).value<Decimal>();
            // The balance carries over from row to row, so it relies on the order by date. From an
            // opening 100.00, a day with credit 50 and debit 30 shows 120.00, and the next day
            // starts from there.
            saldo = saldo + c - b;
            // A zero credit or debit prints blank.
            dados->addRow({linhas->value(i, 0), c.isZero() ? QVariant() : QVariant::fromValue(c),
                           b.isZero() ? QVariant() : QVariant::fromValue(b), saldo.format(formato)});
        }
        d.conjuntos << Conjunto {QStringLiteral("frxDBFluxo"), dados};
    } else {
        d.modelo = QStringLiteral("fluxo_financeiro_analitico");
        // Common shape for receivables and payables, so that both can be sorted into one list;
        // each entry fills either credito or debito and leaves the other at its default.
        struct Linha {
            QDate data;
            QString tipo, dcto, descricao;
            Decimal credito, debito;
        };
        QList<Linha> todas;
        // The left joins keep a title whose client or title type is not found; its name or type
        // then comes out empty instead of the amount missing from the balance.
        s.linhas = QStringList {QStringLiteral("select cr.id_contas_receber, cr.data_vencimento, cr.valor, c.nome, t.descricao"),
                                QStringLiteral("from contas_receber as cr"),
                                QStringLiteral("left join clientes as c on cr.id_cliente=c.id_cliente"),
                                QStringLiteral("left join tipostitulo as t on cr.codigo_tipo_titulo=t.codigo"),
                                QStringLiteral("where cr.data_vencimento>= :datai and cr.data_vencimento<= :dataf and"
                                               " cr.data_pagamento isnull and status <> :status1")};
        const auto rec = leLinhas(conn, s);
        // Indexes follow the select list above: 0 id, 1 due date, 2 amount, 3 client name, 4 title
        // type. Names are cut to 40 characters.
        for (int i = 0; i < rec->rowCount(); ++i)
            todas << Linha {rec->value(i, 1).toDate(), rec->value(i, 4).toString(), rec->value(i, 0).toString(),
                            rec->value(i, 3).toString().left(40), rec->value(i, 2).value<Decimal>(), Decimal()};
        // Assigning linhas drops the receivables statement while the bound dates and statuses
        // remain in s.
        s.linhas = QStringList {QStringLiteral("select cp.id_contas_pagar, cp.data_vencimento, cp.valor, f.razao_social"),
                                QStringLiteral("from contas_pagar as cp"),
                                QStringLiteral("left join fornecedores as f on cp.id_fornecedor=f.codigo"),
                                QStringLiteral("left join tipostitulo as t on cp.codigo_tipo_titulo=t.codigo"),
                                QStringLiteral("where cp.data_vencimento>= :datai and cp.data_vencimento<= :dataf and"
                                               " cp.data_pagamento isnull and status <> :status2")};
        const auto pag = leLinhas(conn, s);
        // Payables carry the fixed type "BOLETO", since this select does not fetch the type
        // description. The amount goes to the last field, debito, and credito stays at its
        // default.
        for (int i = 0; i < pag->rowCount(); ++i)
            todas << Linha {pag->value(i, 1).toDate(), QStringLiteral("BOLETO"), pag->value(i, 0).toString(),
                            pag->value(i, 3).toString().left(40), Decimal(), pag->value(i, 2).value<Decimal>()};
        // Receivables were appended first and the sort is stable, so on a shared due date credits
        // come before debits. A plain sort could mix them and change the balance shown on each
        // line of that day.
        std::stable_sort(todas.begin(), todas.end(), [](const Linha& a, const Linha& b) { return a.data < b.data; });
        auto dados = std::make_shared<MemoryDataSource>(QStringList {QStringLiteral("data"), QStringLiteral("tipo"),
                                                                     QStringLiteral("dcto"), QStringLiteral("descricao"),
                                                                     QStringLiteral("credito"), QStringLiteral("debito"),
                                                                     QStringLiteral("saldo")});
        for (const auto& l : todas) {
            // Must run after the sort, as each line's balance depends on all the lines before it.
            saldo = saldo - l.debito + l.credito;
            dados->addRow({l.data, l.tipo, l.dcto, l.descricao,
                           l.credito.isZero() ? QVariant() : QVariant::fromValue(l.credito),
                           l.debito.isZero() ? QVariant() : QVariant::fromValue(l.debito), saldo.format(formato)});
        }
        d.conjuntos << Conjunto {QStringLiteral("frxDBFluxo"), dados};
    }
    d.textos.insert(QStringLiteral("memo5"), f.fantasia);
    d.textos.insert(QStringLiteral("Memo12"), QStringLiteral("RELATÓRIO DE FLUXO FINANCEIRO                PERÍODO: ")
                                                   + dma(f.inicio) + QStringLiteral(" À ") + dma(f.fim));
    d.textos.insert(QStringLiteral("memSaldoInicial"), f.saldoInicial.format(formato));
    return d;
}

// --- overdue payables ---

DadosRelatorio contasPagarAtraso(Connection& conn, const FiltroAtrasoPagar& f)
{
    // Lists payables without a payment date and with status NORMAL. Each optional filter adds its
    // clause and its parameter together, so the statement never names a parameter that was not
    // bound.
    DadosRelatorio d;
    d.modelo = QStringLiteral("frxContas_Pagar_Atraso");
    Sentenca s;
    s.linha(QStringLiteral("select cp.*, f.razao_social as fornecedor, l.descricao, o.descricao as operacao"));
    s.linha(QStringLiteral("from contas_pagar as cp"));
    s.linha(QStringLiteral("left join fornecedores as f on f.codigo= cp.id_fornecedor"));
    s.linha(QStringLiteral("left join localizatitulo as l on l.codigo= cp.localizacao"));
    s.linha(QStringLiteral("left join operacaocobranca as o on cp.operacao_cobranca= o.codigo"));
    s.linha(QStringLiteral("where cp.data_pagamento is null and status= :status"));
    s.valor(QStringLiteral("status"), QStringLiteral("NORMAL"));
    // Without a reference date every open title is listed.
    if (f.referencia.isValid()) {
        // Overdue is past the due date: a title due on the reference day is not late yet.
        s.linha(QStringLiteral("and cp.data_vencimento< :data"));
        s.data(QStringLiteral("data"), f.referencia);
    }
    // A key of 0 or below means no filter, and clausulaChave then adds nothing.
    detalhe::clausulaChave(s, f.fornecedor, QStringLiteral("and cp.id_fornecedor= :id_fornecedor"), "id_fornecedor");
    detalhe::clausulaChave(s, f.tipo, QStringLiteral("and codigo_tipo_titulo= :tipo"), "tipo");
    detalhe::clausulaChave(s, f.localizacao, QStringLiteral("and localizacao= :localizacao"), "localizacao");
    detalhe::clausulaChave(s, f.operacao, QStringLiteral("and operacao_cobranca= :operacao"), "operacao");
    // The title id closes both orders, so titles with the same supplier and due date print in the
    // same sequence each time.
    s.linha(f.alfabetica ? QStringLiteral("order by f.razao_social, cp.data_vencimento asc, cp.id_contas_pagar")
                         : QStringLiteral("order by cp.data_vencimento, f.razao_social, cp.id_contas_pagar"));
    d.conjuntos << Conjunto {QStringLiteral("frxDBContas_Pagar_Atraso"), leLinhas(conn, s)};
    d.textos.insert(QStringLiteral("memo5"), f.fantasia);
    d.textos.insert(QStringLiteral("Memo12"), QStringLiteral("RELAÇÃO DE TÍTULOS EM ATRASO - DATA DE REFERÊNCIA: ")
                                                   + (f.referencia.isValid() ? dma(f.referencia) : QString()));
    return d;
}

// --- bank collection log ---

DadosRelatorio cobrancaBanco(Connection& conn, const FiltroCobranca& f)
{
    // Prints the log rows of the period, both end dates included, optionally limited to one type.
    DadosRelatorio d;
    d.modelo = QStringLiteral("cobranca_banco");
    Sentenca s;
    s.linha(QStringLiteral("select * from boletos_log"));
    s.linha(QStringLiteral("where 1=1"));
    s.linha(QStringLiteral("and data>= :datai and data<= :dataf"));
    s.data(QStringLiteral("datai"), f.inicio);
    s.data(QStringLiteral("dataf"), f.fim);
    if (f.tipo != QLatin1String("TODOS")) {
        s.linha(QStringLiteral("and tipo= :tipo"));
        s.valor(QStringLiteral("tipo"), f.tipo);
    }
    s.linha(QStringLiteral("order by data, hora, usuario asc"));
    d.conjuntos << Conjunto {QStringLiteral("frxDBRel_Tabelas"), leLinhas(conn, s)};
    d.textos.insert(QStringLiteral("memo5"), f.fantasia);
    d.textos.insert(QStringLiteral("memo12"), QStringLiteral("RELAÇÃO DE COBRANÇA AO BANCO"));
    return d;
}

// --- settlements by payment method ---

DadosRelatorio liquidacoesModalidades(Connection& conn, const FiltroModalidades& f)
{
    // Runs two statements over the same receipts: one row per payment method line, and one total
    // per method.
    DadosRelatorio d;
    d.modelo = QStringLiteral("rel_modalidades");
    // Adds the shared from and where parts with their parameters, so the detail rows and the
    // totals cover the same set. It must be called after the select line and before the order or
    // group lines, because lines are joined in the order they are added.
    const auto base = [&f](Sentenca& s) {
        s.linha(QStringLiteral("from caixa as c"));
        // A receipt split over two payment methods gives two rows here, one with each part's
        // amount.
        s.linha(QStringLiteral("left join caixa_modalidades as cm on c.id_caixa=cm.id_caixa"));
        s.linha(QStringLiteral("left join clientes as cl on c.id_cliente=cl.id_cliente"));
        s.linha(QStringLiteral("left join modalidadepag as m on cm.id_modalidade_pagamento=m.codigo"));
        s.linha(QStringLiteral("where tipo_registro= :tipo_registro"));
        s.valor(QStringLiteral("tipo_registro"), QStringLiteral("RECEBIMENTO"));
        s.linha(QStringLiteral("and c.data>= :datai and c.data<= :dataf"));
        s.data(QStringLiteral("datai"), f.inicio);
        s.data(QStringLiteral("dataf"), f.fim);
        // This condition also drops receipts without any payment method line, which the left join
        // otherwise keeps with an empty method.
        if (f.modalidade > 0) {
            s.linha(QStringLiteral("and cm.id_modalidade_pagamento= :modalidade"));
            s.valor(QStringLiteral("modalidade"), f.modalidade);
        }
        if (f.cliente > 0) {
            s.linha(QStringLiteral("and cl.id_cliente= :id_cliente"));
            s.valor(QStringLiteral("id_cliente"), f.cliente);
        }
    };
    Sentenca detalhe;
    detalhe.linha(QStringLiteral("select c.data as data_cliente, cl.nome as cliente, c.obs, m.descricao as modalidade,"
                                 " cm.valor as valor_modalidade"));
    base(detalhe);
    detalhe.linha(QStringLiteral("order by cl.nome, c.data asc, c.id_caixa, cm.id_caixa_modalidades"));
    Sentenca totais;
    totais.linha(QStringLiteral("select m.descricao as modalidade, sum(cm.valor) as total_modalidade"));
    base(totais);
    totais.linha(QStringLiteral("group by m.descricao"));
    totais.linha(QStringLiteral("order by m.descricao"));
    d.conjuntos << Conjunto {QStringLiteral("frxDBRel_Tabelas"), leLinhas(conn, detalhe)}
                << Conjunto {QStringLiteral("frxDBRel_Tabelas2"), leLinhas(conn, totais)};
    QString filtro = QStringLiteral("PERIODO DE ") + dma(f.inicio) + QStringLiteral(" A ") + dma(f.fim);
    // The caption tests the same conditions as base(), so it names a client or method exactly when
    // the rows are limited to it.
    if (f.cliente > 0)
        filtro += QStringLiteral(" | CLIENTE: ") + f.nomeCliente;
    if (f.modalidade > 0)
        filtro += QStringLiteral(" | MODALIDADE: ") + f.nomeModalidade;
    d.textos.insert(QStringLiteral("memo5"), f.fantasia);
    d.textos.insert(QStringLiteral("memo12"), QStringLiteral("RELAÇÃO DE LIQUIDAÇÕES P/ MODALIDADES DE PAGAMENTO"));
    d.textos.insert(QStringLiteral("memo17"), filtro);
    return d;
}

// --- financial summary of sales ---

Decimal margem(const Decimal& venda, const Decimal& custo)
{
    // Percentage of the sale over its cost: 150 sold at a cost of 100 gives (1.5 - 1) * 100 =
    // 50.00, and 80 at a cost of 100 gives -20.00. A zero cost has no ratio and returns the
    // default value instead of dividing. Rounding comes last; rounding the ratio first would turn
    // 200 over 150 from 33.33 into 33.00.
    if (custo.isZero())
        return Decimal();
    return ((Decimal::divide(venda, custo, 10) - Decimal(1)) * Decimal(100)).round(2);
}

DadosRelatorio resumoFinanceiroVendas(Connection& conn, const FiltroResumoVendas& f)
{
    // One row per order date: the subqueries compute each amount for the outer row's date, and the
    // margin is worked out afterwards in code.
    DadosRelatorio d;
    d.modelo = QStringLiteral("resumo_financeiro_vendas");
    const bool porTipo = f.tipo != QLatin1String("TODOS");
    // Gives the sale type condition for one table alias, or nothing when all types are wanted.
    // Each subquery has its own alias and needs its own copy; all copies share the single `:tipo`
    // parameter.
    const auto tipo = [porTipo](const char* alias) {
        return porTipo ? QStringLiteral(" and %1.tipo_venda= :tipo").arg(QLatin1String(alias)) : QString();
    };
    Sentenca s;
    s.valor(QStringLiteral("situacao"), QStringLiteral("ATENDIDO"));
    s.valor(QStringLiteral("tipo_dcto"), QStringLiteral("PE"));
    if (porTipo)
        s.valor(QStringLiteral("tipo"), f.tipo);
    s.linha(QStringLiteral("select data_pedido as data,"));
    // Cash sales are those whose payment condition has 0 instalments, term sales those with more
    // than 0. An order without a matching condition falls in neither, yet counts in venda_total,
    // so the two need not add up to it.
    s.linha(QStringLiteral("(select sum(total_liquido) from pedidos as p2"
                           " left join condicaopag as cp1 on cp1.codigo = p2.codigo_cond_pag"
                           " where p2.data_pedido = p.data_pedido%1 and p2.situacao = :situacao"
                           " and cp1.parcelas = 0) as avista, ")
                .arg(tipo("p2")));
    s.linha(QStringLiteral("(select sum(total_liquido) from pedidos as p3"
                           " left join condicaopag as cp2 on cp2.codigo = p3.codigo_cond_pag"
                           " where p3.data_pedido = p.data_pedido%1 and p3.situacao = :situacao"
                           " and cp2.parcelas > 0) as aprazo,")
                .arg(tipo("p3")));
    s.linha(QStringLiteral("(select sum(total_liquido) from pedidos as p5"
                           " where p5.data_pedido = p.data_pedido%1 and p5.situacao = :situacao) as venda_total,")
                .arg(tipo("p5")));
    // Cost counts only what the customer kept: 10 units with 2 returned at a cost of 5 give 40.
    // The order number is cast to text because it is compared with the document number of the
    // stock movement.
    s.linha(QStringLiteral("(select sum(em1.preco_custo*(ip.quantidade-ip.quantidade_devolvida)) from estoque_movimentacao as em1"
                           " left join itens_pedido as ip on em1.num_documento=cast( ip.num_pedido as varchar)"
                           " and em1.id_produto=ip.id_produto and em1.codigo_marca=ip.codigo_marca"
                           " left join pedidos as p4 on em1.num_documento=cast( p4.num_pedido as varchar)"
                           " where p.data_pedido  = p4.data_pedido  and tipo_dcto= :tipo_dcto%1) as prcusto,")
                .arg(tipo("p4")));
    // The percentage applies to what is left after the product discounts, which are then added
    // back. Gross 1000 with 100 of product discounts and 10 percent gives 900 * 0.10 + 100 = 190.
    s.linha(QStringLiteral("sum(((total_bruto-desconto_produtos)*(perc_desconto/100))+desconto_produtos) as desconto"));
    s.linha(QStringLiteral("from pedidos as p"));
    s.linha(QStringLiteral("left join condicaopag as cp on cp.codigo = p.codigo_cond_pag"));
    if (!f.grupo.isEmpty()) {
        s.linha(QStringLiteral("left join itens_pedido as ip on ip.num_pedido = p.num_pedido"));
        s.linha(QStringLiteral("left join produtos as pr on pr.id_produto = ip.id_produto"));
        s.linha(QStringLiteral("left join nivel_grupo1 as ng1 on ng1.codigo_grupo1 = pr.codigo_grupo1"));
        s.linha(QStringLiteral("where ng1.grupo1 = :grupo"));
        s.valor(QStringLiteral("grupo"), f.grupo);
    } else {
        // Both branches open the where part, so the conditions below can start with "and" in
        // either case.
        s.linha(QStringLiteral("where 1=1"));
    }
    s.linha(QStringLiteral("and data_pedido>= :data1 and data_pedido<= :data2"));
    s.data(QStringLiteral("data1"), f.inicio);
    s.data(QStringLiteral("data2"), f.fim);
    if (porTipo)
        s.linha(QStringLiteral("and p.tipo_venda= :tipo"));
    s.linha(QStringLiteral("and situacao = :situacao"));
    s.linha(QStringLiteral("group by p.data_pedido"));
    s.linha(QStringLiteral("order by data_pedido"));
    const auto linhas = leLinhas(conn, s);
    auto dados = std::make_shared<MemoryDataSource>(QStringList {QStringLiteral("data"), QStringLiteral("avista"),
                                                                 QStringLiteral("aprazo"), QStringLiteral("venda_total"),
                                                                 QStringLiteral("prcusto"), QStringLiteral("desconto"),
                                                                 QStringLiteral("margem")});
    // Period totals, kept for the overall margin.
    Decimal vendas, custos;
    for (int i = 0; i < linhas->rowCount(); ++i) {
        const Decimal venda = linhas->value(i, 3).value<Decimal>();
        const Decimal custo = linhas->value(i, 4).value<Decimal>();
        // The overall margin comes from these sums, not from averaging the daily margins. Days of
        // 200 over 100 and 300 over 300 have margins of 100 and 0, averaging 50, but 500 over 400
        // is 25.00.
        vendas += venda;
        custos += custo;
        dados->addRow({linhas->value(i, 0), linhas->value(i, 1), linhas->value(i, 2), linhas->value(i, 3), linhas->value(i, 4),
                       linhas->value(i, 5), QVariant::fromValue(margem(venda, custo))});
    }
    d.conjuntos << Conjunto {QStringLiteral("frxDBResumo_Vendas"), dados};
    d.textos.insert(QStringLiteral("memo5"), f.fantasia);
    d.textos.insert(QStringLiteral("Memo12"), QStringLiteral("RESUMO FINANCEIRO DAS VENDAS DE ") + dma(f.inicio)
                                                   + QStringLiteral(" até ") + dma(f.fim));
    d.textos.insert(QStringLiteral("memMargemTotal"), margem(vendas, custos).format(u"#,##0.00"));
    return d;
}

} // namespace kiv::finance::relatorios
