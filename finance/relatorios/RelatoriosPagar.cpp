/*
 * Builds the accounts-payable reports: a report name and a filter go in, and a DadosRelatorio with
 * layout name, rows and heading texts comes out. relatorioPagar picks one builder by name. A
 * builder writes its select and where lines into a Sentenca, binds the status, lets clausulasPagar
 * append the filter's conditions, adds the ordering and hands the statement to leLinhas. That
 * order matters, because the appended conditions begin with "and" and need a where before them,
 * and nothing but ordering or grouping may follow. Three builders then rework the rows in memory:
 * days for the open titles, shares for the ABC curve, and a merge with cash withdrawals for the
 * expense accounts. No state is kept between calls.
 */
#include "finance/relatorios/RelatoriosPagar.h"

#include "finance/relatorios/Auxiliares_p.h"

#include "platform/db/Connection.h"
#include "platform/report/MemoryDataSource.h"

#include <algorithm>

namespace kiv::finance::relatorios {

using platform::db::Connection;
using platform::report::MemoryDataSource;

namespace {

using detalhe::dma;
using detalhe::clausulaChave;

// Binds the value only; the ":status" placeholder has to be in a line the caller writes itself. A
// statement built twice, as in abcFornecedor, needs this call once per Sentenca because each one
// carries its own parameters.
void status(Sentenca& s)
{
    s.valor(QStringLiteral("status"), QStringLiteral("NORMAL"));
}

// The heading is stored under two spellings because the keys of the hash are case-sensitive. A
// text is written only when the layout has that object, so the spelling a layout does not use does
// no harm.
void titulo(DadosRelatorio& d, const QString& texto, const FiltroPagar& f)
{
    d.textos.insert(QStringLiteral("memo5"), f.fantasia);
    d.textos.insert(QStringLiteral("Memo12"), texto);
    d.textos.insert(QStringLiteral("memo12"), texto);
}

} // namespace

// Appends conditions to a statement that already has its where line, and never adds one itself.
// The switches in q let a report drop the conditions it replaces with its own or does not offer,
// while f holds the user's choices.
void clausulasPagar(Sentenca& s, const FiltroPagar& f, const ClausulasPagar& q)
{
    // Any situacao other than the two tested adds no condition, so open and paid titles both come.
    // The test is on the amount: a title of 100 with 30 paid counts as paid here and not as open.
    // The two spellings for open titles mean the same in SQL and differ only in the statement's
    // text.
    if (q.situacao) {
        if (f.situacao == u"ABERTOS")
            s.linha(q.abertosSemEspaco ? QStringLiteral("and (valor_pago is null or valor_pago=0)")
                                       : QStringLiteral("and (valor_pago is null or valor_pago = 0)"));
        else if (f.situacao == u"PAGOS")
            s.linha(QStringLiteral("and valor_pago > 0"));
    }
    // The account arrives as text, and toInt gives 0 for empty or non-numeric input, so such a
    // filter is left out instead of matching nothing. " 12 " passes the test and is bound as the
    // text "12".
    if (q.plano && f.plano.trimmed().toInt() > 0) {
        s.linha(QStringLiteral("and cp.planocontadespesa= :planocontadespesa"));
        s.valor(QStringLiteral("planocontadespesa"), f.plano.trimmed());
    }
    // The single datas switch is passed for all four kinds of period, so a report can't turn off
    // one kind alone through q.
    detalhe::clausulasPeriodos(s, "cp", f, {q.datas, q.datas, q.datas, q.datas});
    if (q.fornecedor)
        clausulaChave(s, f.fornecedor, QStringLiteral("and cp.id_fornecedor= :id_fornecedor"), "id_fornecedor");
    if (q.lookups)
        detalhe::clausulasLookups(s, "cp", f);
}

QString sufixoPeriodo(const FiltroPagar& f)
{
    return detalhe::sufixoDoPeriodo(f);
}

// These names are also the keys relatorioPagar compares against, accents and punctuation included.
// A name changed or added here needs the same change there, otherwise choosing it gives an empty
// result.
QStringList relatoriosPagar()
{
    return {QStringLiteral("TÍTULOS CADASTRADOS"),
            QStringLiteral("TÍTULOS A PAGAR"),
            QStringLiteral("TÍTULOS POR FORNECEDOR"),
            QStringLiteral("TÍTULOS POR LOCALIZAÇÃO"),
            QStringLiteral("TÍTULOS PAGOS"),
            QStringLiteral("TÍTULOS P/ P. DE CONTAS/DESPESAS"),
            QStringLiteral("CURVA ABC P/ FORNECEDOR"),
            QStringLiteral("RELAÇÃO DE PAGAMENTOS POR FONTE")};
}

namespace {

// One flat dataset with no grouping; the supplier and bank are left joins, so a title without
// either still appears, with those columns null.
DadosRelatorio cadastrados(Connection& conn, const FiltroPagar& f)
{
    DadosRelatorio d;
    d.modelo = QStringLiteral("rel_contas_pagar_titulos_cadastrados");
    Sentenca s;
    s.linha(QStringLiteral("select cp.*, b.banco, f.razao_social as credor"));
    s.linha(QStringLiteral("from contas_pagar as cp"));
    s.linha(QStringLiteral("left join fornecedores as f on f.codigo= cp.id_fornecedor"));
    s.linha(QStringLiteral("left join bancos as b on b.codigo= cp.id_banco_pagamento"));
    s.linha(QStringLiteral("where status= :status"));
    status(s);
    clausulasPagar(s, f);
    // The list follows the first active period in this order. With both emission and due date
    // filtered, emission decides the sequence. The title's key at the end of the ordering settles
    // ties, so equal dates print in the same order on each run.
    const QString c = f.emissao.ativo      ? QStringLiteral("data_emissao")
                      : f.vencimento.ativo ? QStringLiteral("data_vencimento")
                                           : QStringLiteral("data_pagamento");
    s.linha(QStringLiteral("order by ") + c + QStringLiteral(", f.razao_social asc, cp.id_contas_pagar"));
    d.conjuntos << Conjunto {QStringLiteral("frxDBRel_Tabelas"), leLinhas(conn, s)};
    titulo(d, QStringLiteral("RELAÇÃO DE TÍTULOS CADASTRADOS") + sufixoPeriodo(f), f);
    return d;
}

// Produces a master and detail pair: one row per due date with its weekday, and the titles beneath
// it. The days are derived from the titles already read, so a day without titles can't appear.
DadosRelatorio aPagar(Connection& conn, const FiltroPagar& f)
{
    DadosRelatorio d;
    d.modelo = QStringLiteral("titulos_a_pagar");
    Sentenca s;
    // The position of cp.* matters. contas_pagar has its own localizacao column, and leLinhas
    // gives the suffix to the later of two equal names: here the description keeps "localizacao"
    // and the table's key becomes "localizacao_1". Moving cp.* to the front would swap them for
    // the layout.
    s.linha(QStringLiteral("select f.razao_social as fornecedor, f.endereco, t.descricao as tipo, l.descricao as localizacao, cp.*"));
    s.linha(QStringLiteral("from contas_pagar as cp"));
    s.linha(QStringLiteral("left join fornecedores as f on f.codigo= cp.id_fornecedor"));
    s.linha(QStringLiteral("left join localizatitulo as l on cp.localizacao= l.codigo"));
    s.linha(QStringLiteral("left join tipostitulo as t on cp.codigo_tipo_titulo= t.codigo"));
    s.linha(QStringLiteral("where status= :status"));
    status(s);
    ClausulasPagar q;
    q.abertosSemEspaco = true;
    clausulasPagar(s, f, q);
    s.linha(QStringLiteral("order by data_vencimento asc, f.razao_social asc, cp.id_contas_pagar"));
    const auto titulos = leLinhas(conn, s);
    auto dias = std::make_shared<MemoryDataSource>(QStringList {QStringLiteral("vencimento"), QStringLiteral("dia")});
    const int c = titulos->fieldIndex(QStringLiteral("data_vencimento"));
    QDate anterior;
    for (int i = 0; i < titulos->rowCount(); ++i) {
        const QDate v = titulos->value(i, c).toDate();
        // Adds a day only when the date changes, which works because the statement is ordered by
        // due date first. Titles due on the 10th, 10th and 12th give two rows. The i == 0 test is
        // needed for a first title without a due date: its null date equals the initial anterior
        // and would otherwise get no master row.
        if (i == 0 || v != anterior) {
            dias->addRow({v, diaSemana(v)});
            anterior = v;
        }
    }
    d.conjuntos << Conjunto {QStringLiteral("frxDBTitulos_a_pagar"), dias}
                << Conjunto {QStringLiteral("frxDBTitulos_a_pagar_Titulos"), titulos};
    // Ties the detail band to the master by value: the band shows the titles whose data_vencimento
    // equals the current vencimento. Both names must match the column names of the two datasets
    // above.
    d.ligacoes << Ligacao {QStringLiteral("DetailData1"), QStringLiteral("vencimento"), QStringLiteral("data_vencimento")};
    titulo(d, QStringLiteral("RELAÇÃO DE TÍTULOS A PAGAR ") + sufixoPeriodo(f), f);
    return d;
}

// Titles are ordered by supplier name so that each supplier's titles lie together. The a_pagar
// column is computed in the statement, with nulls counted as zero: a title of 100 gives 100 when
// valor_pago is null and 70 when 30 is paid.
DadosRelatorio porFornecedor(Connection& conn, const FiltroPagar& f)
{
    DadosRelatorio d;
    d.modelo = QStringLiteral("frxContas_Pagar_Fornecedor");
    Sentenca s;
    // Here cp.* comes first, so the table's own localizacao keeps the plain name and the
    // description is read as "localizacao_1", the reverse of aPagar.
    s.linha(QStringLiteral("select cp.*, t.descricao as tipo, o.descricao as operacao, l.descricao as localizacao,"));
    s.linha(QStringLiteral("f.razao_social as fornecedor, f.telefone1, f.email, ID_FORNECEDOR,"));
    // What is left to pay; a title paid beyond its value counts 0.
    s.linha(QStringLiteral("greatest(coalesce(cp.valor, 0) - coalesce(cp.valor_pago, 0), 0) as a_pagar"));
    s.linha(QStringLiteral("from contas_pagar as cp"));
    s.linha(QStringLiteral("left join tipostitulo as t on t.codigo= cp.codigo_tipo_titulo"));
    s.linha(QStringLiteral("left join operacaocobranca as o on o.codigo= cp.operacao_cobranca"));
    s.linha(QStringLiteral("left join localizatitulo as l on l.codigo= cp.localizacao"));
    s.linha(QStringLiteral("left join fornecedores as f on f.codigo= cp.id_fornecedor"));
    s.linha(QStringLiteral("where 1=1"));
    s.linha(QStringLiteral("and status =:status"));
    status(s);
    clausulasPagar(s, f);
    // The supplier always leads; the first active period adds a date within the supplier. With no
    // period active the titles of a supplier follow their key alone.
    QString ordem = QStringLiteral("order by f.razao_social ");
    if (f.emissao.ativo)
        ordem += QStringLiteral(",data_emissao");
    else if (f.vencimento.ativo)
        ordem += QStringLiteral(",data_vencimento");
    else if (f.pagamento.ativo)
        ordem += QStringLiteral(",data_pagamento");
    else if (f.liquidacao.ativo)
        ordem += QStringLiteral(",data_liquidacao");
    s.linha(ordem + QStringLiteral(", cp.id_contas_pagar"));
    d.conjuntos << Conjunto {QStringLiteral("frxDBContas_Pagar_Fornecedor"), leLinhas(conn, s)};
    titulo(d, QStringLiteral("RELAÇÃO DE TÍTULOS POR FORNECEDOR") + sufixoPeriodo(f), f);
    return d;
}

// Ordered by the location's description first to keep each location's titles together.
DadosRelatorio porLocalizacao(Connection& conn, const FiltroPagar& f)
{
    DadosRelatorio d;
    d.modelo = QStringLiteral("frxContas_Pagar_Localizacao");
    Sentenca s;
    s.linha(QStringLiteral("select cp.*, f.razao_social, t.descricao as tipo, l.descricao as localizacao"));
    s.linha(QStringLiteral("from contas_pagar as cp"));
    s.linha(QStringLiteral("left join fornecedores as f on f.codigo= cp.id_fornecedor"));
    s.linha(QStringLiteral("left join tipostitulo as t on t.codigo= cp.codigo_tipo_titulo"));
    s.linha(QStringLiteral("left join localizatitulo as l on l.codigo= cp.localizacao"));
    s.linha(QStringLiteral("where 1=1 and status= :status"));
    status(s);
    ClausulasPagar q;
    // The account in the filter has no effect on this report.
    q.plano = false;
    clausulasPagar(s, f, q);
    const QString c = f.emissao.ativo      ? QStringLiteral("data_emissao")
                      : f.vencimento.ativo ? QStringLiteral("data_vencimento")
                      : f.pagamento.ativo  ? QStringLiteral("data_pagamento")
                                           : QStringLiteral("data_liquidacao");
    s.linha(QStringLiteral("order by l.descricao,") + c + QStringLiteral(", cp.id_contas_pagar"));
    d.conjuntos << Conjunto {QStringLiteral("frxDBContas_Pagar_Localizacao"), leLinhas(conn, s)};
    titulo(d, QStringLiteral("RELAÇÃO DE TÍTULOS POR LOCALIZAÇÃO") + sufixoPeriodo(f), f);
    return d;
}

// Being paid is decided by the payment date and not by the amount.
DadosRelatorio pagos(Connection& conn, const FiltroPagar& f)
{
    DadosRelatorio d;
    d.modelo = QStringLiteral("frxContas_Pagar_Pagos");
    Sentenca s;
    s.linha(QStringLiteral("select cp.*, f.razao_social as fornecedor, l.descricao as localizacao, t.descricao as tipo,"));
    // The unqualified dates inside the subquery belong to cp2, the inner table, and the outer cp
    // only supplies the key. A title due on the 10th and paid on the 15th gives 5; one paid early
    // gives a negative number, and one without a due date gives null.
    s.linha(QStringLiteral("(select avg(data_pagamento - data_vencimento) from contas_pagar as cp2"
                           " where cp2.id_contas_pagar=cp.id_contas_pagar) as dias_atraso"));
    s.linha(QStringLiteral("from contas_pagar as cp"));
    s.linha(QStringLiteral("left join fornecedores as f on f.codigo= cp.id_fornecedor"));
    s.linha(QStringLiteral("left join localizatitulo as l on l.codigo= cp.localizacao"));
    s.linha(QStringLiteral("left join tipostitulo as t on t.codigo= cp.codigo_tipo_titulo"));
    s.linha(QStringLiteral("where data_pagamento is not null"));
    s.linha(QStringLiteral("and status= :status"));
    status(s);
    ClausulasPagar q;
    // The where line already restricts to paid titles, so the filter's situacao is not consulted.
    // Left on, a choice of open titles would add a contradicting amount condition.
    q.situacao = false;
    clausulasPagar(s, f, q);
    s.linha(QStringLiteral("order by data_pagamento, f.razao_social asc, cp.id_contas_pagar"));
    d.conjuntos << Conjunto {QStringLiteral("frxDBContas_Pagar_Pagos"), leLinhas(conn, s)};
    titulo(d, QStringLiteral("RELAÇÃO DE TÍTULOS PAGOS") + sufixoPeriodo(f), f);
    return d;
}

DadosRelatorio porFonte(Connection& conn, const FiltroPagar& f)
{
    DadosRelatorio d;
    d.modelo = QStringLiteral("frxPagamentoPorFonte");
    Sentenca s;
    s.linha(QStringLiteral("select f.codigo, f.razao_social as fornecedor, f.telefone1, f.email, cp.*, b.banco"));
    s.linha(QStringLiteral("from contas_pagar as cp"));
    s.linha(QStringLiteral("left join fornecedores as f on f.codigo= cp.id_fornecedor"));
    s.linha(QStringLiteral("left join bancos as b on b.codigo = cp.id_banco_pagamento"));
    s.linha(QStringLiteral("where 1=1 and status= :status"));
    status(s);
    clausulasPagar(s, f);
    // The bank has to lead the ordering for the payments of one source to stay together; payment
    // date and supplier only arrange them within it.
    s.linha(QStringLiteral("order by  b.banco, cp.data_pagamento, f.razao_social, cp.id_contas_pagar"));
    d.conjuntos << Conjunto {QStringLiteral("frxDBPagamentoPorFonte"), leLinhas(conn, s)};
    titulo(d, QStringLiteral("RELAÇÃO DE PAGAMENTOS POR FONTE") + sufixoPeriodo(f), f);
    return d;
}

// Ranks suppliers by amount with their share of the whole and a running share. It runs two
// statements, one for the whole and one per supplier; both must keep the same base line, sum and
// conditions, or the shares would no longer add up to about 100.
DadosRelatorio abcFornecedor(Connection& conn, const FiltroPagar& f)
{
    DadosRelatorio d;
    d.modelo = QStringLiteral("frxABC_Fornecedor");
    // Paid titles are weighed by what was paid, all others by their face value. The flag drives
    // both the where line and the sum, so the two can't diverge.
    const bool pagosOn = f.situacao == u"PAGOS";
    const QString base = f.situacao == u"ABERTOS" ? QStringLiteral("where data_pagamento is null")
                         : pagosOn                ? QStringLiteral("where data_pagamento is not null")
                                                  : QStringLiteral("where 1=1");
    const QString soma = pagosOn ? QStringLiteral("sum(cp.valor_pago)") : QStringLiteral("sum(cp.valor)");
    ClausulasPagar q;
    q.situacao = false;
    q.plano = false;
    Sentenca t;
    t.linha(QStringLiteral("select ") + soma + QStringLiteral(" as total from contas_pagar as cp"));
    t.linha(base);
    t.linha(QStringLiteral("and status= :status"));
    status(t);
    clausulasPagar(t, f, q);
    const auto total = leLinhas(conn, t);
    // A sum without grouping returns a row even when no title matches, but its value is null. That
    // converts to a default Decimal, which the division below guards against.
    const Decimal T = total->rowCount() ? total->value(0, 0).value<Decimal>() : Decimal();
    Sentenca g;
    g.linha(QStringLiteral("select f.razao_social, ") + soma + QStringLiteral(" as total from contas_pagar as cp"));
    g.linha(QStringLiteral("left join fornecedores as f on cp.id_fornecedor=f.codigo"));
    g.linha(base);
    g.linha(QStringLiteral("and status= :status"));
    status(g);
    clausulasPagar(g, f, q);
    // The descending total makes the running share a curve. Grouping is by name, so suppliers with
    // the same name share one row, and titles without a supplier gather in one row with no name.
    g.linha(QStringLiteral("group by f.razao_social order by total desc, f.razao_social"));
    const auto grupos = leLinhas(conn, g);
    auto dados = std::make_shared<MemoryDataSource>(
        QStringList {QStringLiteral("fornecedor"), QStringLiteral("valor"), QStringLiteral("perc"), QStringLiteral("acumulado")});
    Decimal acumulado;
    for (int i = 0; i < grupos->rowCount(); ++i) {
        const Decimal v = grupos->value(i, 1).value<Decimal>();
        // With nothing in the whole the shares are 0.
        const Decimal perc = T.isZero() ? Decimal() : Decimal::divide(v * Decimal(100), T, 10);
        // Adds the shares already cut to ten places. Totals of 600, 300 and 100 give shares of 60,
        // 30 and 10 and running values of 60, 90 and 100; with thirds the last value can miss 100
        // in the final places.
        acumulado += perc;
        dados->addRow({grupos->value(i, 0).toString().left(40), QVariant::fromValue(v), QVariant::fromValue(perc),
                       QVariant::fromValue(acumulado)});
    }
    d.conjuntos << Conjunto {QStringLiteral("frxDBABC_Fornecedor"), dados};
    titulo(d, QStringLiteral("CURVA ABC DE FORNECEDORES ") + sufixoPeriodo(f), f);
    return d;
}

// Merges payable titles and cash withdrawals into one list by expense account. Each source is read
// by its own statement into the same row shape, then the list is sorted as a whole, since neither
// statement's ordering covers the other's rows. The chart is summed from the sorted list.
DadosRelatorio porDespesa(Connection& conn, const FiltroPagar& f)
{
    DadosRelatorio d;
    d.modelo = QStringLiteral("frxContas_Pagar_Despesa");
    // valores holds the twelve output columns in the order of the dataset built below, and the
    // chart reads two of them by position. The other fields are typed copies used only for
    // sorting; origem is 0 for titles and 1 for cash.
    struct Linha {
        QVariantList valores;
        int plano = 0;
        QDate vencimento, pagamento;
        int origem = 0;
    };
    QList<Linha> todas;
    QString sufixo;
    // Each source is skipped only when the filter names the other one, so any other text,
    // including an empty one, reads both.
    if (f.origem != u"CAIXA") {
        Sentenca s;
        s.linha(QStringLiteral("select cp.*, f.razao_social, t.descricao as tipo, l.codigo as lcodigo, l.descricao as localizacaos,"));
        s.linha(QStringLiteral("p.codigo as codigo_plano, p.descricao as plano"));
        s.linha(QStringLiteral("from contas_pagar as cp"));
        s.linha(QStringLiteral("left join fornecedores as f on f.codigo= cp.id_fornecedor"));
        s.linha(QStringLiteral("left join tipostitulo as t on t.codigo= cp.codigo_tipo_titulo"));
        s.linha(QStringLiteral("left join localizatitulo as l on l.codigo= cp.localizacao"));
        s.linha(QStringLiteral("left join planocontadespesa as p on p.codigo= cp.planocontadespesa"));
        s.linha(QStringLiteral("where 1=1 "));
        s.linha(QStringLiteral("and status =:status"));
        status(s);
        ClausulasPagar q;
        // The account condition is written further down against the joined account table, so the
        // shared one is turned off to avoid stating it twice. The lookups are off because type,
        // location and operation also get their own lines here.
        q.plano = false;
        q.lookups = false;
        clausulasPagar(s, f, q);
        clausulaChave(s, f.tipoTitulo, QStringLiteral("and codigo_tipo_titulo= :tipo"), "tipo");
        clausulaChave(s, f.localizacao, QStringLiteral("and l.codigo= :localizacao"), "localizacao");
        if (f.plano.trimmed().toInt() > 0) {
            s.linha(QStringLiteral("and p.codigo= :planocontadespesa"));
            s.valor(QStringLiteral("planocontadespesa"), f.plano.trimmed());
        }
        clausulaChave(s, f.operacao, QStringLiteral("and operacao_cobranca= :operacao"), "operacao");
        sufixo = sufixoPeriodo(f);
        const QString c = f.vencimento.ativo    ? QStringLiteral("data_vencimento")
                          : f.pagamento.ativo   ? QStringLiteral("data_pagamento")
                          : f.liquidacao.ativo  ? QStringLiteral("data_liquidacao")
                                                : QStringLiteral("data_emissao");
        s.linha(QStringLiteral("order by p.codigo, ") + c + QStringLiteral(", cp.id_contas_pagar"));
        const auto r = leLinhas(conn, s);
        const auto v = [&r](int i, const char* n) { return r->value(i, r->fieldIndex(QLatin1String(n))); };
        for (int i = 0; i < r->rowCount(); ++i) {
            // A title with nothing paid yet has a null here; zero keeps the column numeric and
            // lets the chart add it.
            const QVariant pago = v(i, "valor_pago");
            todas << Linha{{v(i, "razao_social"), v(i, "titulo"), v(i, "tipo"), v(i, "data_vencimento"),
                            v(i, "data_pagamento"), v(i, "valor"),
                            pago.isNull() ? QVariant::fromValue(Decimal()) : pago, v(i, "obs"), v(i, "localizacaos"),
                            QVariant(v(i, "codigo_plano").toString().trimmed().toInt()), v(i, "plano"),
                            QStringLiteral("C. PAGAR")},
                           v(i, "codigo_plano").toString().trimmed().toInt(),
                           v(i, "data_vencimento").toDate(),
                           v(i, "data_pagamento").toDate(),
                           0};
        }
    }
    if (f.origem != u"C. PAGAR") {
        Sentenca s;
        s.linha(QStringLiteral("select c.*, f.razao_social,"));
        s.linha(QStringLiteral("p.codigo as codigo_plano, p.descricao as plano"));
        s.linha(QStringLiteral("from caixa as c"));
        s.linha(QStringLiteral("left join fornecedores as f on f.codigo= c.id_fornecedor"));
        s.linha(QStringLiteral("left join planocontadespesa as p on p.codigo= c.id_planocontadespesa"));
        s.linha(QStringLiteral("where 1=1 "));
        s.linha(QStringLiteral("and c.tipo_registro= :tiporeg"));
        // Only withdrawals are taken from the cash table, as they are the movements that
        // correspond to payments.
        s.valor(QStringLiteral("tiporeg"), QStringLiteral("RETIRADA"));
        if (f.situacao == u"ABERTOS")
            s.linha(QStringLiteral("and (total is null or total = 0)"));
        else if (f.situacao == u"PAGOS")
            s.linha(QStringLiteral("and total > 0 "));
        // The movement's date stands for every kind of date.
        for (const Periodo* p : {&f.emissao, &f.vencimento, &f.pagamento, &f.liquidacao})
            if (p->ativo) {
                // A cash row has a single date, so only the first active period is applied and the
                // break prevents a second range under the same parameter names. With emission in
                // January and due date in February both active, January is used. Both ends are
                // included.
                s.linha(QStringLiteral("and c.data>= :dataei and c.data<= :dataef"));
                s.data(QStringLiteral("dataei"), p->inicio);
                s.data(QStringLiteral("dataef"), p->fim);
                break;
            }
        if (f.fornecedor > 0) {
            s.linha(QStringLiteral("and c.id_fornecedor= :id_fornecedor"));
            s.valor(QStringLiteral("id_fornecedor"), f.fornecedor);
        }
        if (f.plano.trimmed().toInt() > 0) {
            s.linha(QStringLiteral("and p.codigo= :planocontadespesa"));
            s.valor(QStringLiteral("planocontadespesa"), f.plano.trimmed());
        }
        s.linha(QStringLiteral("order by p.codigo, data, c.id_caixa"));
        const auto r = leLinhas(conn, s);
        const auto v = [&r](int i, const char* n) { return r->value(i, r->fieldIndex(QLatin1String(n))); };
        // Cash rows fill the title's shape: the movement's date serves as due and payment date,
        // its total as value and paid amount, and the title and location stay empty. An account
        // that is missing becomes 0, as for titles.
        for (int i = 0; i < r->rowCount(); ++i)
            todas << Linha {{v(i, "razao_social"), QString(), v(i, "tipo_registro"), v(i, "data"), v(i, "data"), v(i, "total"),
                             v(i, "total"), v(i, "obs"), QString(), QVariant(v(i, "codigo_plano").toString().trimmed().toInt()),
                             v(i, "plano"), QStringLiteral("CAIXA")},
                            v(i, "codigo_plano").toString().trimmed().toInt(), v(i, "data").toDate(), v(i, "data").toDate(), 1};
    }
    const bool porVencimento = f.vencimento.ativo;
    // Orders by account, then date, then source. In account 3, a title and a withdrawal both dated
    // the 5th print title first. Rows without an account have number 0 and lead the list, and a
    // null date sorts before real ones, so unpaid titles precede paid ones of their account when
    // the payment date is used. The stable sort keeps the statement's order for full ties.
    std::stable_sort(todas.begin(), todas.end(), [porVencimento](const Linha& a, const Linha& b) {
        const QDate da = porVencimento ? a.vencimento : a.pagamento;
        const QDate db = porVencimento ? b.vencimento : b.pagamento;
        return std::tie(a.plano, da, a.origem) < std::tie(b.plano, db, b.origem);
    });
    auto dados = std::make_shared<MemoryDataSource>(QStringList {
        QStringLiteral("fornecedor"), QStringLiteral("titulo"), QStringLiteral("tipo_titulo"), QStringLiteral("data_vencimento"),
        QStringLiteral("data_pagamento"), QStringLiteral("valor_titulo"), QStringLiteral("valor_pago"), QStringLiteral("observacao"),
        QStringLiteral("localizacao"), QStringLiteral("codigo_plano"), QStringLiteral("plano"), QStringLiteral("origem")});
    Grafico g {QStringLiteral("picGrafico"), {}, {}};
    for (const auto& l : todas) {
        dados->addRow(l.valores);
        // The paid amount per account, in the order the accounts come.
        const QString plano = l.valores.value(10).toString().trimmed();
        // Positions 10 and 6 are the account's description and the paid amount; inserting a column
        // before them in valores would shift both.
        const Decimal pago = l.valores.value(6).value<Decimal>();
        // Labels and values grow together, so one index serves both lists. Rows of 100 and 50 for
        // one account and 200 for another give two bars, 150 and 200. Matching is by description,
        // so accounts with equal descriptions share a bar, and rows without an account fall under
        // an empty label.
        const auto i = g.rotulos.indexOf(plano);
        if (i < 0) {
            g.rotulos << plano;
            g.valores << pago;
        } else {
            g.valores[i] += pago;
        }
    }
    d.graficos << g;
    d.conjuntos << Conjunto {QStringLiteral("frxdbContas_Pagar_Despesa"), dados};
    titulo(d, QStringLiteral("RELAÇÃO DE TÍTULOS POR PLANO DE CONTAS/DESPESAS") + sufixo, f);
    return d;
}

} // namespace

// The name must match exactly, case and accents included. Only the chosen builder runs, and it
// reads from the database before returning, so the result doesn't depend on the connection for
// further rows.
DadosRelatorio relatorioPagar(Connection& conn, const QString& nome, const FiltroPagar& f)
{
    if (nome == u"TÍTULOS CADASTRADOS")
        return cadastrados(conn, f);
    if (nome == u"TÍTULOS A PAGAR")
        return aPagar(conn, f);
    if (nome == u"TÍTULOS POR FORNECEDOR")
        return porFornecedor(conn, f);
    if (nome == u"TÍTULOS POR LOCALIZAÇÃO")
        return porLocalizacao(conn, f);
    if (nome == u"TÍTULOS PAGOS")
        return pagos(conn, f);
    if (nome == u"TÍTULOS P/ P. DE CONTAS/DESPESAS")
        return porDespesa(conn, f);
    if (nome == u"CURVA ABC P/ FORNECEDOR")
        return abcFornecedor(conn, f);
    if (nome == u"RELAÇÃO DE PAGAMENTOS POR FONTE")
        return porFonte(conn, f);
    // An unknown name gives a result with an empty modelo and no datasets, and no statement is
    // run; the caller has to recognise it by that.
    return {};
}

} // namespace kiv::finance::relatorios
