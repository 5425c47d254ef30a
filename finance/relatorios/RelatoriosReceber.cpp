/*
 * Builds the receivables reports: each builder writes SQL text and bound values into a Sentenca,
 * reads the rows through leLinhas and returns a DadosRelatorio with the layout name, the named
 * datasets, the links between them and the heading texts. relatorioReceber picks the builder by
 * report name, while contasReceberAtraso is called on its own with another filter type.
 * clausulasReceber adds the shared filters as lines that begin with "and", so a builder has to
 * write its from and where before calling it and any group by or order by afterwards. The filter
 * lines rely on contas_receber having the alias cr. No state is kept from one report to the next.
 */
#include "finance/relatorios/RelatoriosReceber.h"

#include "finance/relatorios/Auxiliares_p.h"

#include "platform/db/Connection.h"
#include "platform/db/RowValues.h"
#include "platform/report/MemoryDataSource.h"

#include <QSet>

namespace kiv::finance::relatorios {

using platform::db::Connection;
using platform::report::MemoryDataSource;

namespace {

using detalhe::dma;
using detalhe::clausulaChave;

// Looks the column up by name on each call and leaves the conversion to decimalOfValue. The name
// is taken as Latin-1, which suits the plain column names used here.
Decimal valorDe(const MemoryDataSource& d, int linha, const char* nome)
{
    return platform::db::decimalOfValue(d.value(linha, d.fieldIndex(QLatin1String(nome))));
}

// The column a date filter or the "Ordem" list sorts by.
QString colunaOrdem(const QString& ordem)
{
    // The texts are compared exactly, accents included. Any other text gives an empty string,
    // which callers test with isEmpty() to keep the order they had already chosen.
    if (ordem == u"Data de Emissão")
        return QStringLiteral("cr.data_emissao");
    if (ordem == u"Data de Vencimento")
        return QStringLiteral("cr.data_vencimento");
    if (ordem == u"Data de Pagamento")
        return QStringLiteral("cr.data_pagamento");
    if (ordem == u"Data de Liquidação")
        return QStringLiteral("cr.data_liquidacao");
    return {};
}

// The last date filter on in the order issue, due, payment, settlement; then "Ordem" wins.
QString ordemPorFiltros(const FiltroReceber& f, const QString& padrao, bool comPagamento = true)
{
    // Each later test overwrites the earlier one: with issue and settlement both on, the result is
    // data_liquidacao. comPagamento = false only stops the payment period from choosing the
    // column; "Data de Pagamento" in f.ordem still sorts by cr.data_pagamento.
    QString c = padrao;
    if (f.emissao.ativo)
        c = QStringLiteral("data_emissao");
    if (f.vencimento.ativo)
        c = QStringLiteral("data_vencimento");
    if (comPagamento && f.pagamento.ativo)
        c = QStringLiteral("data_pagamento");
    if (f.liquidacao.ativo)
        c = QStringLiteral("data_liquidacao");
    if (const QString o = colunaOrdem(f.ordem); !o.isEmpty())
        c = o;
    return c;
}

// The column goes into the SQL as text, not as a bound value, so it has to be a name written in
// this code, never something typed by the user. The title id after it settles the order of titles
// that share a date.
void ordena(Sentenca& s, const QString& coluna)
{
    // Without an order column the rows follow the title ids, so a report reads the same twice.
    s.linha(coluna.isEmpty() ? QStringLiteral("order by cr.id_contas_receber")
                             : QStringLiteral("order by ") + coluna + QStringLiteral(", cr.id_contas_receber"));
}

// The two forms differ for a title without an order, where the sum over no rows is null. With
// true, null = 0 does not hold and the else branch gives 'SIM'; with false, coalesce turns the
// null into 0 and gives 'NAO'. Both need the alias cr in the outer query and bring no trailing
// comma, so the caller adds one if more columns follow.
QString temDesconto(bool semPedidoSim)
{
    return semPedidoSim ? QStringLiteral("case when (select sum(px.desconto) from pedidos px where px.num_pedido = cr.num_pedido) = 0"
                                         " then 'NAO' else 'SIM' end as tem_desconto")
                        : QStringLiteral("case when coalesce((select sum(px.desconto) from pedidos px where px.num_pedido ="
                                         " cr.num_pedido), 0) > 0 then 'SIM' else 'NAO' end as tem_desconto");
}

void titulo(DadosRelatorio& d, const QString& texto, const FiltroReceber& f)
{
    d.textos.insert(QStringLiteral("memo5"), f.fantasia);
    d.textos.insert(QStringLiteral("Memo12"), texto);
}

// A curve: each group's share of the whole and the running share.
std::shared_ptr<MemoryDataSource> curva(const MemoryDataSource& grupos, const Decimal& total, const char* nome, int largura)
{
    // The groups are read by position, label in column 0 and amount in column 1, so the grouping
    // query has to select them in that order. The running share follows the row order of that
    // query. With a total of 200 and groups of 120 and 80, the shares are 60 and 40 and the
    // running shares 60 and 100.
    auto dados = std::make_shared<MemoryDataSource>(
        QStringList {QString::fromLatin1(nome), QStringLiteral("valor"), QStringLiteral("perc"), QStringLiteral("acumulado")});
    Decimal acumulado;
    for (int i = 0; i < grupos.rowCount(); ++i) {
        // A cell that cannot be converted to Decimal comes out as a default-built one, since that
        // is how QVariant::value behaves.
        const Decimal v = grupos.value(i, 1).value<Decimal>();
        // With nothing in the whole the shares are 0.
        const Decimal perc = total.isZero() ? Decimal() : Decimal::divide(v * Decimal(100), total, 10);
        // Sums the shares as already rounded, so the last row can miss 100 by a trace: three equal
        // groups give 33.33... each and end at 99.99...
        acumulado += perc;
        // The label is cut only for printing, after the grouping, so two groups with the same
        // first characters stay two rows.
        dados->addRow({grupos.value(i, 0).toString().left(largura), QVariant::fromValue(v), QVariant::fromValue(perc),
                       QVariant::fromValue(acumulado)});
    }
    return dados;
}

} // namespace

// Each flag in q switches off one group of filters, for reports that replace it with a condition
// of their own or do without it. Some lines name valor_pago without an alias, so a query that
// keeps q.situacao on must not join another table having a column of that name, or the database
// rejects it as ambiguous.
void clausulasReceber(Sentenca& s, const FiltroReceber& f, const Clausulas& q)
{
    if (q.situacao) {
        if (f.situacao == u"ABERTOS")
            s.linha(QStringLiteral("and (valor_pago is null or valor_pago = 0)"));
        else if (f.situacao == u"PAGOS")
            s.linha(QStringLiteral("and valor_pago > 0"));
    }
    // The braces are matched by position: issue, due, payment, settlement. Swapping two of them
    // would switch off the wrong period.
    detalhe::clausulasPeriodos(s, "cr", f, {q.emissao, q.vencimento, q.pagamento, q.liquidacao});
    if (q.cliente)
        clausulaChave(s, f.cliente, QStringLiteral("and cr.id_cliente= :id_cliente"), "id_cliente");
    // This flag governs the seller as well as the lookups. The exists test leaves the number of
    // rows unchanged, which the summing reports depend on; a join to pedidos could count a title
    // more than once.
    if (q.lookups) {
        detalhe::clausulasLookups(s, "cr", f);
        // The title carries no seller: it is the seller of the order the title comes from.
        clausulaChave(s, f.vendedor,
                      QStringLiteral("and exists (select 1 from pedidos pv where pv.num_pedido = cr.num_pedido"
                                     " and pv.codigo_vendedor= :codigo_vendedor)"),
                      "codigo_vendedor");
    }
    // Finds the text anywhere in the title number: "12" is bound as "%12%" and matches "0123". The
    // wildcards are part of the bound value, so the SQL text stays the same whatever is typed, and
    // a % or _ in the typed text also acts as a wildcard.
    if (q.titulo && !f.titulo.isEmpty()) {
        s.linha(QStringLiteral("and cr.titulo like :titulo"));
        s.valor(QStringLiteral("titulo"), QString(QLatin1Char('%') + f.titulo + QLatin1Char('%')));
    }
}

QString sufixoPeriodo(const FiltroReceber& f)
{
    return detalhe::sufixoDoPeriodo(f);
}

QStringList relatoriosReceber()
{
    // These texts are also the keys that relatorioReceber compares, so a change here, even to an
    // accent, has to be made there too. The last entry is empty and matches no report, which gives
    // an empty DadosRelatorio.
    return {QStringLiteral("P/ CLIENTE"),
            QStringLiteral("TÍTULOS EMITIDOS"),
            QStringLiteral("TÍTULOS A RECEBER"),
            QStringLiteral("TÍTULOS P/ LOCALIZAÇÃO"),
            QStringLiteral("TÍTULOS LIQUIDADOS"),
            QStringLiteral("RELACAO DE JUROS NÃO RECEBIDOS"),
            QStringLiteral("ABC P/ SEGMENTO"),
            QStringLiteral("ABC P/ CLIENTE"),
            QStringLiteral("DESCONTOS CONCEDIDOS"),
            QStringLiteral("TITULOS P/ VENDEDOR-REPRESENTANTE"),
            QString()};
}

namespace {

// Runs two queries under the same filters, one for the customers and one for their titles, and
// links them by id_cliente. A filter applied to only one of them would leave customers without
// titles or titles without a customer to hang from.
DadosRelatorio porCliente(Connection& conn, const FiltroReceber& f)
{
    DadosRelatorio d;
    d.modelo = QStringLiteral("titulos_a_receber_cliente");
    Sentenca c;
    // distinct works on the whole row; the parentheses around the id do not limit it. The other
    // columns depend on the customer alone, so a customer with many titles still gives one row.
    c.linha(QStringLiteral("select distinct(c.id_cliente), c.nome as cliente, c.telefone1, c.email,"));
    // Adds up only the credits whose data_utilizacao is still null. A customer without such
    // credits gets null, not 0.
    c.linha(QStringLiteral("(select sum(valor) from clientes_credito_compra as ccc where ccc.id_cliente= c.id_cliente"
                           " and data_utilizacao is null) as credito"));
    c.linha(QStringLiteral("from contas_receber as cr"));
    c.linha(QStringLiteral("left join clientes as c on c.id_cliente= cr.id_cliente"));
    c.linha(QStringLiteral("left join pedidos as p on p.num_pedido= cr.num_pedido"));
    c.linha(QStringLiteral("where 1=1"));
    // A title whose status is null is left out too, because null <> 'EXCLUIDO' is not true in SQL.
    c.linha(QStringLiteral("and cr.status<> :status"));
    c.valor(QStringLiteral("status"), QStringLiteral("EXCLUIDO"));
    clausulasReceber(c, f);
    // With select distinct the database only accepts sort columns that are in the select list, as
    // both of these are.
    c.linha(QStringLiteral("order by cliente, c.id_cliente"));
    // Here the first active period wins, the reverse of ordemPorFiltros, and settlement is the
    // fallback. With issue and payment both on, this sorts by data_emissao where ordemPorFiltros
    // would give data_pagamento. A choice in f.ordem overrides either.
    QString ordem = QStringLiteral("data_liquidacao");
    if (f.emissao.ativo)
        ordem = QStringLiteral("data_emissao");
    else if (f.vencimento.ativo)
        ordem = QStringLiteral("data_vencimento");
    else if (f.pagamento.ativo)
        ordem = QStringLiteral("data_pagamento");
    if (const QString o = colunaOrdem(f.ordem); !o.isEmpty())
        ordem = o;
    Sentenca t;
    t.linha(QStringLiteral("select cr.*, t.descricao as tipo, cr.obs,  o.descricao as operacao,"));
    // The balance is paid minus face value, so 90 paid on a title of 100 gives -10; it is null
    // while valor_pago is null.
    t.linha(QStringLiteral("l.descricao as localizacao, cr.valor_pago - cr.valor as saldo,"));
    // This column and the next split a title by whether anything was paid. An unpaid title of 100
    // gives 100 issued and 100 to receive; once 90 is paid it gives 90 and 0, with no remainder
    // carried.
    t.linha(QStringLiteral("case when coalesce(cr.valor_pago, 0) <> 0 then cr.valor_pago else cr.valor end as total_emitido,"));
    t.linha(QStringLiteral("case when coalesce(cr.valor_pago, 0) <> 0 then 0 else cr.valor end as total_receber,"));
    t.linha(temDesconto(false) + QLatin1Char(','));
    // Without a matching transmission nfe.status is null, both tests fail and the result is '-'.
    // The lateral join below picks the cancelled row by sorting the status text downwards, as
    // 'CANCELADA' comes after 'AUTORIZADA'; renaming either status could upset that choice.
    t.linha(QStringLiteral("case WHEN nfe.status = :status3 THEN cast(nfe.nnf as varchar) when nfe.status = :status5"
                           " then 'NF Canc' else '-' END as notafiscal"));
    t.linha(QStringLiteral("from contas_receber as cr"));
    t.linha(QStringLiteral("left join tipostitulo as t on t.codigo= cr.codigo_tipo_titulo"));
    t.linha(QStringLiteral("left join operacaocobranca as o on o.codigo= cr.operacao_cobranca"));
    t.linha(QStringLiteral("left join localizatitulo as l on l.codigo= cr.localizacao"));
    t.linha(QStringLiteral("left join nf_saida as nf on nf.id_nf_saida=cr.id_nf_saida "));
    // One transmission per invoice: a cancelled one wins over the authorised one.
    t.linha(QStringLiteral("left join lateral (select nfe2.status, nfe2.nnf from nf_saida_envios as nfe2"
                           " where nfe2.id_nf_saida = cr.id_nf_saida and nfe2.status in (:status3, :status5)"
                           " order by nfe2.status  desc limit 1) as nfe on true"));
    t.linha(QStringLiteral("where cr.status<> :status4"));
    // status3 and status5 are each used twice in the text, in the select list and in the lateral
    // join, but are bound once by name.
    t.valor(QStringLiteral("status3"), QStringLiteral("AUTORIZADA"));
    t.valor(QStringLiteral("status4"), QStringLiteral("EXCLUIDO"));
    t.valor(QStringLiteral("status5"), QStringLiteral("CANCELADA"));
    clausulasReceber(t, f);
    // The customer comes first so that the titles of one customer stay together; the chosen date
    // only orders them within that customer.
    t.linha(QStringLiteral("order by cr.id_cliente, ") + ordem + QStringLiteral(", cr.id_contas_receber"));
    const auto titulos = leLinhas(conn, t);
    // Each title's remark, for layouts that print it from a dataset of its own.
    auto obs = std::make_shared<MemoryDataSource>(QStringList {QStringLiteral("obs"), QStringLiteral("id_contas_receber")});
    // One row per title, in the order of the titles set. cr.obs repeats a column that cr.* already
    // brings, so whichever of the two fieldIndex finds holds the same value.
    for (int i = 0; i < titulos->rowCount(); ++i)
        obs->addRow({titulos->value(i, titulos->fieldIndex(QStringLiteral("obs"))),
                     titulos->value(i, titulos->fieldIndex(QStringLiteral("id_contas_receber")))});
    d.conjuntos << Conjunto {QStringLiteral("frxDBClientes"), leLinhas(conn, c)}
                << Conjunto {QStringLiteral("frxDBClientes_CR"), titulos} << Conjunto {QStringLiteral("frxDBClientes_OBS"), obs};
    d.ligacoes << Ligacao {QStringLiteral("DetailData1"), QStringLiteral("id_cliente"), QStringLiteral("id_cliente")};
    titulo(d, QStringLiteral("RELAÇÃO DE TÍTULOS POR CLIENTE") + sufixoPeriodo(f), f);
    return d;
}

// Shared by the summary and the detailed list of liquidados. The select lists and filtroCaixa
// depend on the aliases given here: m for the payment mode, l for the location, c for the
// customer.
const QString kDeLiquidados = QStringLiteral(
    "from contas_receber as cr\n"
    "left join contas_receber_liquidacao as crl on crl.id_contas_receber= cr.id_contas_receber\n"
    "left join localizatitulo as l on l.codigo= cr.localizacao\n"
    "left join modalidadepag as m on m.codigo= crl.id_modalidade\n"
    "left join clientes as c on c.id_cliente= cr.id_cliente");

// Only "SIM" and "NAO" filter; any other value leaves the rows as they are. The payment mode comes
// from a left join, so a title without one has a null m.caixa and is dropped by either choice.
// Needs the alias m, hence a query built on kDeLiquidados.
void filtroCaixa(Sentenca& s, const FiltroReceber& f)
{
    if (f.passouNoCaixa == u"SIM" || f.passouNoCaixa == u"NAO") {
        s.linha(QStringLiteral("and m.caixa= :caixa"));
        s.valor(QStringLiteral("caixa"), f.passouNoCaixa);
    }
}

// Gives the detailed list only for the exact text "ANALÍTICO" and the summary by payment date for
// anything else. The open/paid filter is off in both, since each where clause sets its own test
// for payment: the summary asks for a payment date, the list for a valor_pago that is not null.
DadosRelatorio liquidados(Connection& conn, const FiltroReceber& f)
{
    DadosRelatorio d;
    Clausulas q;
    q.situacao = false;
    Sentenca s;
    if (f.tipo != u"ANALÍTICO") {
        d.modelo = QStringLiteral("frxTitulos_Liquidados_Resumo");
        s.linha(QStringLiteral("select data_pagamento, sum(cr.valor) as valor, sum(valor_pago) valor_pago,"
                               " sum(juros) as juros, sum(multa) as multa, sum(desconto_titulo) as desconto"));
        s.linha(kDeLiquidados);
        s.linha(QStringLiteral("where data_pagamento is not null"));
        filtroCaixa(s, f);
        clausulasReceber(s, f, q);
        // Has to follow the filters, because where conditions cannot come after group by. Each
        // payment date becomes one row.
        s.linha(QStringLiteral("group by data_pagamento"));
        s.linha(QStringLiteral("order by data_pagamento"));
        d.conjuntos << Conjunto {QStringLiteral("frxDBTitulos_Liquidados_Resumo"), leLinhas(conn, s)};
    } else {
        d.modelo = QStringLiteral("frxTitulos_Liquidados");
        s.linha(QStringLiteral("select cr.*, l.descricao as localizacao, c.nome as cliente,"));
        s.linha(temDesconto(true));
        s.linha(kDeLiquidados);
        s.linha(QStringLiteral("where valor_pago is NOT null"));
        filtroCaixa(s, f);
        clausulasReceber(s, f, q);
        // With the empty default, no active period and no choice in f.ordem, ordena falls back to
        // the title id.
        ordena(s, ordemPorFiltros(f, QString()));
        d.conjuntos << Conjunto {QStringLiteral("frxDBTitulos_Liquidados"), leLinhas(conn, s)};
    }
    titulo(d, QStringLiteral("RELAÇÃO DE TÍTULOS LIQUIDADOS"), f);
    return d;
}

DadosRelatorio descontos(Connection& conn, const FiltroReceber& f)
{
    DadosRelatorio d;
    d.modelo = QStringLiteral("frxDesconto_Concedido");
    Sentenca s;
    s.linha(QStringLiteral("select cr.*, c.nome as cliente"));
    s.linha(QStringLiteral("from contas_receber as cr"));
    s.linha(QStringLiteral("left join clientes as c on c.id_cliente= cr.id_cliente"));
    // Null discounts fail this test as well as zero ones, so no separate null check is needed.
    s.linha(QStringLiteral("where desconto_titulo > 0"));
    Clausulas q;
    // The open/paid choice of the window has no effect on this report: discounts are listed
    // whatever was paid.
    q.situacao = false;
    clausulasReceber(s, f, q);
    ordena(s, ordemPorFiltros(f, QString()));
    d.conjuntos << Conjunto {QStringLiteral("frxDBDesconto_Concedido"), leLinhas(conn, s)};
    titulo(d, QStringLiteral("RELAÇÃO DE DESCONTOS CONCEDIDOS"), f);
    return d;
}

// The seller printed is the one on the customer record (c.vendedor), while the seller filter in
// clausulasReceber looks at the order the title comes from. The two can differ, so a row kept by
// the filter may show another seller's name.
DadosRelatorio vendedorRepresentante(Connection& conn, const FiltroReceber& f)
{
    DadosRelatorio d;
    d.modelo = QStringLiteral("frxContas_Receber_Vendedor_Representante");
    Sentenca s;
    s.linha(QStringLiteral("select c.nome as cliente, v.nome as vendedor, r.razao_social as representante,"));
    s.linha(QStringLiteral("t.descricao as tipo_titulo, cr.* from contas_receber as cr"));
    s.linha(QStringLiteral("left join clientes as c on cr.id_cliente=c.id_cliente"));
    s.linha(QStringLiteral("left join vendedores as v on c.vendedor=v.codigo"));
    s.linha(QStringLiteral("left join representacoes as r on c.representante=r.codigo"));
    s.linha(QStringLiteral("left join tipostitulo as t on cr.codigo_tipo_titulo=t.codigo"));
    s.linha(QStringLiteral("where 1=1"));
    Clausulas q;
    q.situacao = false;
    clausulasReceber(s, f, q);
    ordena(s, ordemPorFiltros(f, QString()));
    d.conjuntos << Conjunto {QStringLiteral("frxDBContas_Receber_Vendedor_Representante"), leLinhas(conn, s)};
    titulo(d, QStringLiteral("RELAÇÃO DE TÍTULOS POR VENDEDOR E REPRESENTANTE"), f);
    return d;
}

// Computes what each late-paid title would have cost with the fine and daily interest from
// despesafinanc, and lists it beside what was paid. The rows are calculated here, not in SQL, so
// the layout gets a table built by hand instead of the query result.
DadosRelatorio jurosNaoRecebidos(Connection& conn, const FiltroReceber& f)
{
    DadosRelatorio d;
    d.modelo = QStringLiteral("frxJuros_Nao_Recebidos");
    Sentenca s;
    s.linha(QStringLiteral("select cr.*, l.descricao as localizacao, c.nome as cliente,"));
    s.linha(temDesconto(true));
    s.linha(QStringLiteral("from contas_receber as cr"));
    s.linha(QStringLiteral("left join localizatitulo as l on l.codigo= cr.localizacao"));
    s.linha(QStringLiteral("left join clientes as c on c.id_cliente= cr.id_cliente"));
    // Keeps titles paid after their due date. A null in either date makes the comparison fail and
    // drops the title.
    s.linha(QStringLiteral("where valor_pago is NOT null and cr.data_pagamento > cr.data_vencimento"));
    Clausulas q;
    q.situacao = false;
    // The payment period is ignored in this report, which is why ordemPorFiltros is also told not
    // to sort by it.
    q.pagamento = false;
    clausulasReceber(s, f, q);
    ordena(s, ordemPorFiltros(f, QStringLiteral("data_emissao"), false));
    const auto linhas = leLinhas(conn, s);
    Decimal multa, juros;
    const auto taxas = conn.exec(QStringLiteral("select multa, juros from despesafinanc limit 1"), {},
                                 platform::db::Repeat::IfSafe);
    // Without a row in despesafinanc, or with a null in it, the rate stays 0 and the amount to
    // charge equals the face value. The text is parsed with a point as decimal mark, whatever the
    // locale of the machine.
    if (taxas.rows()) {
        multa = taxas.isNull(0, 0) ? Decimal() : Decimal::parse(taxas.text(0, 0), QLatin1Char('.'));
        juros = taxas.isNull(0, 1) ? Decimal() : Decimal::parse(taxas.text(0, 1), QLatin1Char('.'));
    }
    // addRow below fills these columns by position, so the two lists have to change together.
    auto dados = std::make_shared<MemoryDataSource>(QStringList {
        QStringLiteral("cliente"), QStringLiteral("titulo"), QStringLiteral("vencimento"), QStringLiteral("pagamento"),
        QStringLiteral("valor"), QStringLiteral("valor_cobrar"), QStringLiteral("valor_pago"), QStringLiteral("diferenca"),
        QStringLiteral("despesa")});
    const int cCliente = linhas->fieldIndex(QStringLiteral("cliente")),
              cTitulo = linhas->fieldIndex(QStringLiteral("titulo"));
    const int cVenc = linhas->fieldIndex(QStringLiteral("data_vencimento")),
              cPag = linhas->fieldIndex(QStringLiteral("data_pagamento"));
    for (int i = 0; i < linhas->rowCount(); ++i) {
        const QDate venc = linhas->value(i, cVenc).toDate();
        const QDate pag = linhas->value(i, cPag).toDate();
        const Decimal valor = valorDe(*linhas, i, "valor");
        // The where clause let through only payments later than the due date, so the count of days
        // is not negative.
        const Decimal dias(static_cast<std::int64_t>(venc.daysTo(pag)));
        // Simple interest by day plus a one-time fine, both on the face value. With juros 0.1,
        // multa 2, a title of 200 and 10 days late: a = 0.001 * 10 * 200 = 2, b = 0.02 * 200 + 2 =
        // 6, and valor_cobrar is 206.
        const Decimal a = Decimal::divide(juros, Decimal(100), 10) * dias * valor;
        const Decimal b = Decimal::divide(multa, Decimal(100), 10) * valor + a;
        // The last two columns, diferenca and despesa, are handed over empty.
        dados->addRow({linhas->value(i, cCliente).toString().left(40), linhas->value(i, cTitulo).toString().left(17),
                       venc, pag, QVariant::fromValue(valor), QVariant::fromValue(valor + b),
                       QVariant::fromValue(valorDe(*linhas, i, "valor_pago")), QVariant(), QVariant()});
    }
    d.conjuntos << Conjunto {QStringLiteral("frxDBJuros_Nao_Recebidos"), dados};
    titulo(d, QStringLiteral("RELAÇÃO DE JUROS NÃO COBRADOS"), f);
    return d;
}

// Reads the whole and the groups in two queries with identical filters, so that the shares refer
// to the same titles. The query for the whole joins no other table, so a filter line added to
// clausulasReceber may use only cr or a subquery, or this report breaks.
DadosRelatorio abcSegmento(Connection& conn, const FiltroReceber& f)
{
    DadosRelatorio d;
    d.modelo = QStringLiteral("frxABC_Segmento");
    Clausulas q;
    q.situacao = false;
    Sentenca t;
    t.linha(QStringLiteral("select sum(cr.valor_pago) as total from contas_receber as cr"));
    t.linha(QStringLiteral("where 1=1"));
    clausulasReceber(t, f, q);
    const auto total = leLinhas(conn, t);
    // A sum without group by returns one row even when no title matches, and its value is then
    // null.
    const Decimal soma = total->rowCount() ? total->value(0, 0).value<Decimal>() : Decimal();
    Sentenca g;
    g.linha(QStringLiteral("select s.descricao, sum(cr.valor_pago) as total from contas_receber as cr"));
    g.linha(QStringLiteral("left join clientes as c on cr.id_cliente=c.id_cliente"));
    g.linha(QStringLiteral("left join segmercado as s on s.codigo=c.segmento"));
    g.linha(QStringLiteral("where 1=1"));
    clausulasReceber(g, f, q);
    g.linha(QStringLiteral("group by s.descricao"));
    // The smallest segment comes first, so the running share climbs from the small groups to the
    // large ones; abcCliente sorts the other way.
    g.linha(QStringLiteral("order by total, s.descricao"));
    d.conjuntos << Conjunto {QStringLiteral("frxDBABC_Segmento"), curva(*leLinhas(conn, g), soma, "segmento", 20)};
    titulo(d, QStringLiteral("CURVA ABC - SEGMENTO"), f);
    return d;
}

// Builds the curve like abcSegmento, but the situation filter also decides which amount is summed.
// Open and paid are told apart by the payment date here, so the valor_pago test of
// clausulasReceber is switched off.
DadosRelatorio abcCliente(Connection& conn, const FiltroReceber& f)
{
    DadosRelatorio d;
    d.modelo = QStringLiteral("frxABC_Cliente");
    const bool pagos = f.situacao == u"PAGOS";
    const QString base = f.situacao == u"ABERTOS" ? QStringLiteral("where data_pagamento is null")
                         : pagos                  ? QStringLiteral("where data_pagamento is not null")
                                                  : QStringLiteral("where 1=1");
    const QString soma = pagos ? QStringLiteral("sum(cr.valor_pago)") : QStringLiteral("sum(cr.valor)");
    Clausulas q;
    q.situacao = false;
    Sentenca t;
    t.linha(QStringLiteral("select ") + soma + QStringLiteral(" as total from contas_receber as cr"));
    t.linha(base);
    clausulasReceber(t, f, q);
    const auto total = leLinhas(conn, t);
    Sentenca g;
    g.linha(QStringLiteral("select c.nome, ") + soma + QStringLiteral(" as total from contas_receber as cr"));
    g.linha(QStringLiteral("left join clientes as c on cr.id_cliente=c.id_cliente"));
    g.linha(base);
    clausulasReceber(g, f, q);
    // Grouping is by name, not by id, so customers with the same name share one row.
    g.linha(QStringLiteral("group by c.nome order by total desc, c.nome"));
    d.conjuntos << Conjunto {QStringLiteral("frxDBABC_Cliente"),
                             curva(*leLinhas(conn, g), total->rowCount() ? total->value(0, 0).value<Decimal>() : Decimal(),
                                   "cliente", 40)};
    titulo(d, QStringLiteral("CURVA ABC - CLIENTE"), f);
    return d;
}

// Produces a list of due days and, linked to each, the titles due on it. The days are derived from
// a first reading of the titles, the printed titles from a second one.
DadosRelatorio aReceber(Connection& conn, const FiltroReceber& f)
{
    DadosRelatorio d;
    d.modelo = QStringLiteral("frxTitulos_Receber");
    // Both queries start from the same joins and the same status test, so a table or condition
    // added here reaches the days and the titles alike.
    const auto base = [](Sentenca& s) {
        s.linha(QStringLiteral("select c.nome as cliente, c.endereco, t.descricao as tipo, l.descricao as localizacao, cr.*"));
        s.linha(QStringLiteral("from contas_receber as cr"));
        s.linha(QStringLiteral("left join clientes as c on c.id_cliente= cr.id_cliente"));
        s.linha(QStringLiteral("left join localizatitulo as l on cr.localizacao= l.codigo"));
        s.linha(QStringLiteral("left join tipostitulo as t on cr.codigo_tipo_titulo= t.codigo"));
        s.linha(QStringLiteral("left join pedidos as p on p.num_pedido= cr.num_pedido"));
        s.linha(QStringLiteral("where 1=1"));
        s.linha(QStringLiteral("and cr.status <> :status_excluido"));
        s.valor(QStringLiteral("status_excluido"), QStringLiteral("EXCLUIDO"));
    };
    Sentenca dia;
    base(dia);
    clausulasReceber(dia, f);
    // The loop below merges equal neighbours only, so the due date has to be the first sort key;
    // otherwise a day could be listed twice.
    dia.linha(QStringLiteral("order by data_vencimento, cr.id_contas_receber"));
    const auto dias = leLinhas(conn, dia);
    auto tabela = std::make_shared<MemoryDataSource>(QStringList {QStringLiteral("vencimento"), QStringLiteral("dia")});
    QDate anterior;
    const int cVenc = dias->fieldIndex(QStringLiteral("data_vencimento"));
    for (int i = 0; i < dias->rowCount(); ++i) {
        const QDate v = dias->value(i, cVenc).toDate();
        // Adds a row when the date changes: due dates 5, 5 and 8 give two rows. The test for i ==
        // 0 is needed because anterior starts as a null date, and a first title without a due date
        // would otherwise compare equal and get no row.
        if (i == 0 || v != anterior) {
            tabela->addRow({v, diaSemana(v)});
            anterior = v;
        }
    }
    Sentenca t;
    base(t);
    // The titles under each day leave out paid ones when the due dates are filtered.
    Clausulas q;
    // The due period is written by hand below under other parameter names; leaving the flag on
    // would apply it twice.
    q.vencimento = false;
    clausulasReceber(t, f, q);
    if (f.vencimento.ativo) {
        // Both ends of the period are included.
        t.linha(QStringLiteral("and cr.data_vencimento>= :datavi and cr.data_vencimento<= :datavf"
                               " and (valor_pago=0 or valor_pago is null)"));
        t.data(QStringLiteral("datavi"), f.vencimento.inicio);
        t.data(QStringLiteral("datavf"), f.vencimento.fim);
    }
    t.linha(QStringLiteral("order by data_vencimento, cr.id_contas_receber"));
    d.conjuntos << Conjunto {QStringLiteral("frxDBTitulos_Receber"), tabela}
                << Conjunto {QStringLiteral("frxDBTitulos_Receber_Titulos"), leLinhas(conn, t)};
    // The first field belongs to the table of days, the second to the titles. Here the names
    // differ, so their order matters.
    d.ligacoes << Ligacao {QStringLiteral("DetailData1"), QStringLiteral("vencimento"), QStringLiteral("data_vencimento")};
    titulo(d, QStringLiteral("RELAÇÃO DE TÍTULOS A RECEBER ") + sufixoPeriodo(f), f);
    return d;
}

// Lists the customers with titles under the filters and links each to its titles by id_cliente.
DadosRelatorio emitidos(Connection& conn, const FiltroReceber& f)
{
    DadosRelatorio d;
    d.modelo = QStringLiteral("frxTitulos_Emitidos");
    Sentenca c;
    c.linha(QStringLiteral("select distinct(c.id_cliente), c.nome as cliente"));
    c.linha(QStringLiteral("from contas_receber as cr"));
    c.linha(QStringLiteral("left join clientes as c on c.id_cliente= cr.id_cliente"));
    c.linha(QStringLiteral("left join pedidos as p on p.num_pedido= cr.num_pedido"));
    c.linha(QStringLiteral("where 1=1"));
    clausulasReceber(c, f);
    c.linha(QStringLiteral("order by cliente, c.id_cliente"));
    Sentenca t;
    t.linha(QStringLiteral("select cr.*, l.descricao as localizacao"));
    t.linha(QStringLiteral("from contas_receber as cr"));
    t.linha(QStringLiteral("left join localizatitulo as l on l.codigo= cr.localizacao"));
    t.linha(QStringLiteral("where 1=1"));
    Clausulas q;
    // The customer filter is applied only to the customers above. The titles query may read titles
    // of others, but the link on id_cliente attaches only those of the customers listed.
    q.cliente = false;
    clausulasReceber(t, f, q);
    t.linha(QStringLiteral("order by cr.id_cliente, cr.id_contas_receber"));
    d.conjuntos << Conjunto {QStringLiteral("frxDBRel_Titulos_Emitidos"), leLinhas(conn, c)}
                << Conjunto {QStringLiteral("frxDBTitulos_Emitidos_Titulos"), leLinhas(conn, t)};
    d.ligacoes << Ligacao {QStringLiteral("DetailData1"), QStringLiteral("id_cliente"), QStringLiteral("id_cliente")};
    // A customer total only when a period on spans at least two days.
    bool rodape = false;
    // One active period is enough. From the 1st to the 1st daysTo gives 0 and the footer stays
    // hidden; from the 1st to the 2nd it gives 1 and the footer shows. An invalid date also gives
    // 0.
    for (const Periodo* p : {&f.emissao, &f.vencimento, &f.pagamento, &f.liquidacao})
        if (p->ativo && p->inicio.daysTo(p->fim) >= 1)
            rodape = true;
    d.visiveis.insert(QStringLiteral("Footer1"), rodape);
    titulo(d, QStringLiteral("RELAÇÃO DE TÍTULOS EMITIDOS ") + sufixoPeriodo(f), f);
    return d;
}

// The filters decide only which locations appear; the titles are then fetched by location code
// alone, so clausulasReceber is deliberately applied to the first query and not to the second.
DadosRelatorio porLocalizacao(Connection& conn, const FiltroReceber& f)
{
    DadosRelatorio d;
    d.modelo = QStringLiteral("frxTitulos_Localizacao");
    Sentenca l;
    l.linha(QStringLiteral("select distinct(descricao), cr.localizacao from contas_receber as cr"));
    l.linha(QStringLiteral("left join localizatitulo as l on l.codigo= cr.localizacao"));
    l.linha(QStringLiteral("where 1=1"));
    clausulasReceber(l, f);
    l.linha(QStringLiteral("order by descricao, cr.localizacao"));
    const auto locais = leLinhas(conn, l);
    QStringList codigos;
    // Column 1 is cr.localizacao in the select above. Titles without a location give a null there,
    // which has no place in the array of codes.
    for (int i = 0; i < locais->rowCount(); ++i)
        if (!locais->value(i, 1).isNull())
            codigos << locais->value(i, 1).toString();
    // Every title of each location listed, whatever the filters.
    Sentenca t;
    t.linha(QStringLiteral("select cr.*, c.nome"));
    t.linha(QStringLiteral("from contas_receber as cr"));
    t.linha(QStringLiteral("left join clientes as c on c.id_cliente= cr.id_cliente"));
    // All codes travel as one bound text in array form: 3 and 7 become "{3,7}". With no codes it
    // is "{}", an empty array that matches no title, so the query remains valid.
    t.linha(QStringLiteral("where cr.localizacao = any(cast(:locais as integer[]))"));
    t.valor(QStringLiteral("locais"), QString(QLatin1Char('{') + codigos.join(QLatin1Char(',')) + QLatin1Char('}')));
    t.linha(QStringLiteral("order by cr.localizacao, cr.id_contas_receber"));
    d.conjuntos << Conjunto {QStringLiteral("frxDBTitulos_Localizacao"), locais}
                << Conjunto {QStringLiteral("frxDBTitulos_Localizacao_Titulos"), leLinhas(conn, t)};
    d.ligacoes << Ligacao {QStringLiteral("DetailData1"), QStringLiteral("localizacao"), QStringLiteral("localizacao")};
    titulo(d, QStringLiteral("RELAÇÃO DE TÍTULOS POR LOCALIZAÇÃO"), f);
    return d;
}

} // namespace

// Compares the whole name with each entry of relatoriosReceber. A name that matches none, the
// empty one included, returns an empty DadosRelatorio without using the connection, so callers can
// meet a result with no layout and no datasets.
DadosRelatorio relatorioReceber(Connection& conn, const QString& nome, const FiltroReceber& f)
{
    if (nome == u"P/ CLIENTE")
        return porCliente(conn, f);
    if (nome == u"TÍTULOS EMITIDOS")
        return emitidos(conn, f);
    if (nome == u"TÍTULOS A RECEBER")
        return aReceber(conn, f);
    if (nome == u"TÍTULOS P/ LOCALIZAÇÃO")
        return porLocalizacao(conn, f);
    if (nome == u"TÍTULOS LIQUIDADOS")
        return liquidados(conn, f);
    if (nome == u"RELACAO DE JUROS NÃO RECEBIDOS")
        return jurosNaoRecebidos(conn, f);
    if (nome == u"ABC P/ SEGMENTO")
        return abcSegmento(conn, f);
    if (nome == u"ABC P/ CLIENTE")
        return abcCliente(conn, f);
    if (nome == u"DESCONTOS CONCEDIDOS")
        return descontos(conn, f);
    if (nome == u"TITULOS P/ VENDEDOR-REPRESENTANTE")
        return vendedorRepresentante(conn, f);
    return {};
}

QString formataTelefone(const QString& t)
{
    // Cuts at fixed positions: "11987654321" becomes "(11) 98765-4321". Characters after the
    // eleventh are dropped and nothing checks that they are digits. Trimming serves only the test
    // for empty text, so the caller has to pass the number without leading spaces.
    if (t.trimmed().isEmpty())
        return {};
    return QStringLiteral("(") + t.left(2) + QStringLiteral(") ") + t.mid(2, 5) + QLatin1Char('-') + t.mid(7, 4);
}

// Lists overdue titles one by one or, with f.resumo, summed by customer. Both forms take their
// where clause from the lambda fixas, so they cover the same titles and their totals agree.
DadosRelatorio contasReceberAtraso(Connection& conn, const FiltroAtrasoReceber& f)
{
    DadosRelatorio d;
    Sentenca s;
    // Days late are counted to the server's date, the date that makes a title overdue.
    s.data(QStringLiteral("data"), f.hoje);
    // A title due today is not yet late: with hoje on the 10th, one due on the 9th is taken with 1
    // day and one due on the 10th is left out. The issue date may equal f.referencia. Since the
    // lambda writes the where itself, it has to run after the joins and before any grouping or
    // sorting.
    const auto fixas = [&f](Sentenca& x) {
        x.linha(QStringLiteral("where cr.data_pagamento is null"));
        x.linha(QStringLiteral("and cr.status<> :status"));
        x.linha(QStringLiteral("and cr.data_vencimento< :data_venc"));
        x.linha(QStringLiteral("and cr.data_emissao<= :data_emissao"));
        x.valor(QStringLiteral("status"), QStringLiteral("EXCLUIDO"));
        x.data(QStringLiteral("data_venc"), f.hoje);
        x.data(QStringLiteral("data_emissao"), f.referencia);
        // Zero and negative keys mean no filter; both the condition and its value are then
        // skipped, so no parameter is bound without being used.
        const auto chave = [&x](int v, const char* linha, const char* nome) {
            if (v > 0) {
                x.linha(QLatin1String(linha));
                x.valor(QLatin1String(nome), v);
            }
        };
        chave(f.cliente, "and cr.id_cliente= :id_cliente", "id_cliente");
        chave(f.tipoTitulo, "and cr.codigo_tipo_titulo= :tipo", "tipo");
        chave(f.localizacao, "and cr.localizacao= :localizacao", "localizacao");
        chave(f.operacao, "and cr.operacao_cobranca= :operacao", "operacao");
        chave(f.vendedor,
              "and exists (select 1 from pedidos pv where pv.num_pedido = cr.num_pedido and pv.codigo_vendedor= :codigo_vendedor)",
              "codigo_vendedor");
    };
    if (!f.resumo) {
        d.modelo = QStringLiteral("frxTitulos_Atraso");
        // The cast gives the bound value the type date, so the subtraction yields whole days. The
        // description of the operation is delivered under two names, operacao and cobranca.
        s.linha(QStringLiteral("select cr.*, l.descricao as localizacao, o.descricao as operacao, c.nome as cliente,"
                               " cast(:data as date) - cr.data_vencimento as dias_atraso, o.descricao as cobranca"));
        s.linha(QStringLiteral("from contas_receber as cr"));
        s.linha(QStringLiteral("left join localizatitulo as l on l.codigo= cr.localizacao"));
        s.linha(QStringLiteral("left join operacaocobranca as o on o.codigo= cr.operacao_cobranca"));
        s.linha(QStringLiteral("left join clientes as c on c.id_cliente= cr.id_cliente"));
        fixas(s);
        s.linha(f.alfabetica ? QStringLiteral("order by c.nome asc, cr.data_vencimento asc, cr.id_contas_receber")
                             : QStringLiteral("order by cr.data_vencimento asc, c.nome asc, cr.id_contas_receber"));
        d.conjuntos << Conjunto {QStringLiteral("frxDBTitulos_Atraso"), leLinhas(conn, s)};
    } else {
        d.modelo = QStringLiteral("frxTitulos_Atraso_Resumo");
        // Counts and days over the titles the filter took (open, past due, not deleted), not the customer's whole
        // history; the report's average is over those titles, not an average of the customers' averages.
        s.linha(QStringLiteral("select c.nome as cliente, c.telefone1, sum(cr.valor) as total, count(*) as cont,"));
        // soma_dias and cont allow the overall average to be weighted. One customer with a single
        // title 30 days late and another with three titles 10 days late give 60 / 4 = 15 days,
        // while averaging the two averages would give 20.
        s.linha(QStringLiteral("avg(cast(:data as date) - cr.data_vencimento) as dias_atraso,"
                               " sum(cast(:data as date) - cr.data_vencimento) as soma_dias,"));
        // The balance is the credit limit less the overdue titles. For a customer without a row in
        // clientes_valor_credito both the limit and the balance are null.
        s.linha(QStringLiteral("cvc.limite, cvc.limite - sum(cr.valor) as saldo"));
        s.linha(QStringLiteral("from contas_receber as cr"));
        s.linha(QStringLiteral("left join clientes as c on c.id_cliente= cr.id_cliente"));
        s.linha(QStringLiteral("left join clientes_valor_credito as cvc on cvc.id_cliente= cr.id_cliente"));
        fixas(s);
        // Every selected column that is not an aggregate has to appear here, limite included. The
        // id keeps customers with the same name apart.
        s.linha(QStringLiteral("group by c.id_cliente, c.nome, c.telefone1, cvc.limite"));
        s.linha(QStringLiteral("order by c.nome"));
        const auto linhas = leLinhas(conn, s);
        // Copies the result and adds the formatted phone as one more column at the end. The loop
        // appends the values in the order of the field names and the phone last, so the row
        // matches this header.
        auto dados = std::make_shared<MemoryDataSource>(linhas->fieldNames() << QStringLiteral("telefone"));
        for (int i = 0; i < linhas->rowCount(); ++i) {
            QVariantList l;
            for (int c = 0; c < linhas->fieldNames().size(); ++c)
                l << linhas->value(i, c);
            l << formataTelefone(
                linhas->value(i, linhas->fieldIndex(QStringLiteral("telefone1"))).toString().trimmed());
            dados->addRow(std::move(l));
        }
        d.conjuntos << Conjunto {QStringLiteral("frxDBTitulos_Atraso_Resumo"), dados};
    }
    // Only memo5 is set; titulo is not used because it takes the other filter type, so this report
    // carries no Memo12 heading.
    d.textos.insert(QStringLiteral("memo5"), f.fantasia);
    return d;
}

} // namespace kiv::finance::relatorios
