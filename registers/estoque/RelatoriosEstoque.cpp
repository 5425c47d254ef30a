/*
 * Gathers the data for the stock reports and returns it; the queries here only read. Each report
 * function turns its filter into SQL conditions with bound values, mostly through Condicoes, runs
 * the query and fills a DadosRelatorio with in-memory rows, texts and number formats keyed by
 * names of template objects. The company name and masks come in as an EmpresaRelatorio, which
 * leEmpresaRelatorio reads. Select columns, field names and addRow values are paired by position,
 * so the three must change together. avaliaEstoque stands apart and returns plain totals.
 */
#include "registers/estoque/RelatoriosEstoque.h"

#include "platform/db/Connection.h"
#include "platform/db/RowValues.h"
#include "platform/report/MemoryDataSource.h"
#include "platform/report/TemplateLocator.h"
#include "registers/estoque/HistoricoMovimentacao.h"
#include "registers/produtos/PesquisaProdutos.h"

#include <map>
#include <optional>

namespace kiv::registers::estoque {

using kiv::platform::db::cellDecimalOrNull;
using kiv::platform::db::cellTextOrNull;
using kiv::platform::db::Connection;
using kiv::platform::db::Params;
using kiv::platform::db::PgResult;
using kiv::platform::db::Repeat;
using kiv::platform::report::MemoryDataSource;
using kiv::registers::produtos::padraoContido;
using kiv::registers::produtos::padraoInicia;

namespace {

// Gives a date cell as a QDate, or an empty QVariant for null. Only the first ten characters are
// parsed, so a time part behind the date does no harm.
QVariant data(const PgResult& r, int i, int c)
{
    return r.isNull(i, c) ? QVariant() : QVariant(QDate::fromString(r.text(i, c).left(10), Qt::ISODate));
}

// Builds " and col = :name" conditions over bound parameters.
struct Condicoes {
    // Has to begin with a complete " where ..." set by the report, because every fragment appended
    // later starts with " and".
    QString sql;
    // Belongs to sql: both must go to the same exec call, or placeholders and values no longer
    // match.
    Params params;
    // Number of the last placeholder given out. It only grows, so a name is not used twice within
    // one object.
    int n = 0;
    // Binds a value and returns its placeholder, ":c1" for the first, ":c2" for the second. Name
    // and value are stored together, so two calls inside one arg() list stay correct in whichever
    // order the compiler evaluates them.
    QString param(const QVariant& v)
    {
        const QString nome = QStringLiteral("c%1").arg(++n);
        params.add(nome).setValue(v);
        return QLatin1Char(':') + nome;
    }
    // Zero or a negative code means no filter. As the first condition, igual("e.codigo_marca", 7)
    // appends " and e.codigo_marca = :c1" and binds 7. The column name goes into the SQL as text,
    // so pass only literals from the code.
    void igual(const char* coluna, int valor)
    {
        if (valor > 0)
            sql += QStringLiteral(" and %1 = %2").arg(QLatin1String(coluna), param(valor));
    }
    // The query that uses these conditions must give produtos the alias p.
    void grupos(const FiltroGrupos& g)
    {
        igual("p.codigo_grupo1", g.grupo1);
        igual("p.codigo_grupo2", g.grupo2);
        igual("p.codigo_grupo3", g.grupo3);
    }
};

// Registers one number format for several template objects. An empty format, which formatoMascara
// returns for a mask it doesn't know, registers nothing.
void formata(DadosRelatorio& d, const QString& formato, std::initializer_list<const char*> objetos)
{
    if (formato.isEmpty())
        return;
    for (const char* o : objetos)
        d.formatos.insert(QLatin1String(o), formato);
}

// Any unknown order falls back to the product code. Each variant ends with product id and brand,
// so rows with equal descriptions or places come out in the same sequence each time.
QString ordemPosicao(const QString& ordem)
{
    if (ordem == QLatin1String("DESCRICAO"))
        return QStringLiteral(" order by p.descricao, p.id_produto, e.codigo_marca");
    if (ordem == QLatin1String("LOCAL"))
        return QStringLiteral(" order by p.local_estoque, p.codigo_produto, p.id_produto, e.codigo_marca");
    return QStringLiteral(" order by p.codigo_produto, p.id_produto, e.codigo_marca");
}

// Filters shared by the three position reports. The query must use the aliases p for produtos and
// e for estoque.
void condicoesMostrarLocal(Condicoes& c, const FiltroPosicao& f)
{
    c.grupos(f.grupos);
    c.igual("e.codigo_marca", f.marca);
    if (f.localEstoque != QLatin1String("TODOS"))
        c.sql += QStringLiteral(" and p.local_estoque = ") + c.param(f.localEstoque);
    // Any other choice adds no condition. A null quantity passes neither test, so such a row
    // appears only when no stock choice is made.
    if (f.mostrar == QLatin1String("COM ESTOQUE"))
        c.sql += QStringLiteral(" and e.estoque > 0");
    else if (f.mostrar == QLatin1String("SEM ESTOQUE"))
        c.sql += QStringLiteral(" and e.estoque <= 0");
}

} // namespace

// Supplies the heading name and the two masks that the report functions take as a parameter.
// Without a company row the defaults are returned, and the reports then fall back as they do for
// an unknown mask.
EmpresaRelatorio leEmpresaRelatorio(Connection& conn)
{
    const auto r = conn.exec(QStringLiteral("select fantasia, mascara_qtd, mascara_valor_entrada from empresa limit 1"),
                             {}, Repeat::IfSafe);
    if (r.rows() == 0)
        return {};
    // Filled by position: trade name, quantity mask, value mask.
    return {textoDe(r, 0, 0), textoDe(r, 0, 1), textoDe(r, 0, 2)};
}

// Translates a display mask into the report's number format by exact comparison: "###,##0.00"
// gives "%2.2n" and "###,##0" gives "%2.0n". With semMilhar the mask must be written without the
// thousands separator, as "#####0.00"; the resulting format is the same. Anything else returns an
// empty string, which callers read as "no format".
QString formatoMascara(const QString& mascara, bool semMilhar)
{
    const QString base = semMilhar ? QStringLiteral("#####0") : QStringLiteral("###,##0");
    if (mascara == base + QStringLiteral(".000"))
        return QStringLiteral("%2.3n");
    if (mascara == base + QStringLiteral(".00"))
        return QStringLiteral("%2.2n");
    if (mascara == base + QStringLiteral(".0"))
        return QStringLiteral("%2.1n");
    if (mascara == base)
        return QStringLiteral("%2.0n");
    return {};
}

// Goes the other way, from a format of formatoMascara to a number pattern: "%2.3n" gives
// "#,##0.000" and "%2.0n" gives "#,##0". Text of another shape gives an empty string.
QString padraoDeFormato(const QString& formato)
{
    if (formato.size() == 5 && formato.startsWith(QLatin1String("%2.")) && formato.endsWith(QLatin1Char('n'))) {
        // In the five characters of "%2.3n" the digit at index 3 is the number of decimals.
        const int casas = formato.mid(3, 1).toInt();
        // Zero decimals need their own case, or the pattern would end in a bare point.
        return casas == 0 ? QStringLiteral("#,##0") : QStringLiteral("#,##0.") + QString(casas, QLatin1Char('0'));
    }
    return {};
}

// Labels only the levels with a code above zero. The separator is put in front of levels 2 and 3,
// so the caller decides whether they follow on the same line.
QString rotuloGrupos(const GruposEscolhidos& g, const QString& separador)
{
    QString t;
    if (g.codigos.grupo1 > 0)
        t += QStringLiteral("Nivel grupo 1: ") + g.nome1;
    if (g.codigos.grupo2 > 0)
        t += separador + QStringLiteral("Nivel grupo 2: ") + g.nome2;
    if (g.codigos.grupo3 > 0)
        t += separador + QStringLiteral("Nivel grupo 3: ") + g.nome3;
    return t;
}

// Looks up the name of each chosen level and keeps the codes beside the names, the form
// rotuloGrupos expects.
GruposEscolhidos nomesGrupos(Connection& conn, const FiltroGrupos& g)
{
    GruposEscolhidos n;
    n.codigos = g;
    // A code of zero or less runs no query and gives an empty name; a code not found in its table
    // also ends as an empty text.
    const auto nome = [&](const char* sql, int codigo) {
        return codigo > 0 ? conn.selectValue(QLatin1String(sql), {{QStringLiteral("c"), codigo}}).toString() : QString();
    };
    n.nome1 = nome("select grupo1 from nivel_grupo1 where codigo_grupo1 = :c", g.grupo1);
    n.nome2 = nome("select grupo2 from nivel_grupo2 where codigo_grupo2 = :c", g.grupo2);
    n.nome3 = nome("select grupo3 from nivel_grupo3 where codigo_grupo3 = :c", g.grupo3);
    return n;
}

// Offers the locator two candidates with the same file name, one in the customised folder and one
// in the standard folder, both relative to the program folder.
QString localizaModelo(const QString& pastaPrograma, const QString& arquivo)
{
    kiv::platform::report::TemplateLocator locator(pastaPrograma);
    return locator.choose(QStringLiteral("relatorios/personalizados/") + arquivo,
                          QStringLiteral("relatorios/estoque/") + arquivo);
}

// Serves three layouts chosen by f.tipo: the financial position, the counting sheet and, for any
// other type, the group summary. The first two return from their own block, so the code after them
// belongs to the summary alone. Each sets its own template and alias, and the same memo name can
// carry a different text in each.
DadosRelatorio relatorioPosicao(Connection& conn, const FiltroPosicao& f, const EmpresaRelatorio& empresa)
{
    DadosRelatorio d;
    const GruposEscolhidos grupos = nomesGrupos(conn, f.grupos);
    const QString rotulo = rotuloGrupos(grupos);
    d.textos.insert(QStringLiteral("memo5"), empresa.fantasia);
    const QString fq = formatoMascara(empresa.mascaraQtd);
    const QString fv = formatoMascara(empresa.mascaraValor);

    if (f.tipo == TipoPosicao::PosicaoFisicaFinanceira) {
        d.modelo = QStringLiteral("rel_posicao_estoque.fr3");
        d.alias = QStringLiteral("frxDBPosicao_Estoque");
        d.textos.insert(QStringLiteral("memo31"), rotulo);
        d.textos.insert(QStringLiteral("memo12"),
                        QStringLiteral("RELAÇÃO DA POSIÇÃO FISICA-FINANCEIRA DO ESTOQUE          ORDEM: ") + f.ordem);
        Condicoes c;
        // Of the three layouts only this one limits itself to active stock rows.
        c.sql = QStringLiteral(" where e.ativo = 'SIM'");
        if (!f.disposicao.isEmpty())
            c.sql += QStringLiteral(" and e.disposicao = ") + c.param(f.disposicao);
        condicoesMostrarLocal(c, f);
        if (!f.descricao.isEmpty()) {
            // Description and application are searched as one text. The coalesce calls are needed
            // because joining with null gives null, which would hide a product that has only one
            // of the two.
            const QString alvo = QStringLiteral("(coalesce(p.descricao, '') || coalesce(p.aplicacao, ''))");
            // A start search uses the whole typed text as one pattern. Otherwise each word gives
            // its own condition and all must match, in any order: "porca 10" finds a text with
            // "10" before "porca".
            if (f.inicia)
                c.sql += QStringLiteral(" and ") + alvo + QStringLiteral(" like ") + c.param(padraoInicia(f.descricao));
            else
                for (const QString& w : f.descricao.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    c.sql += QStringLiteral(" and ") + alvo + QStringLiteral(" like ") + c.param(padraoContido(w.trimmed()));
        }
        // The supplier's code is read through a subselect limited to one row, because a join would
        // repeat a stock row once for each supplier. It is the last column, index 12, and has no
        // field of its own in the report.
        const auto r = conn.exec(
            QStringLiteral("select p.codigo_produto, p.descricao, rtrim(m.marca), p.local_estoque, u.abreviatura, e.estoque,"
                           " e.est_minimo, e.preco_custo, e.preco_varejo, e.preco_atacado, e.custo_medio, e.disposicao,"
                           " (select rtrim(f.codigo_prod_fornec) from fornec_itens_estoque f where f.codigo = e.codigo"
                           "   and f.codigo_marca = e.codigo_marca order by f.ctid limit 1)"
                           " from estoque e left join produtos p on e.codigo = p.id_produto"
                           " left join marca m on e.codigo_marca = m.codigo"
                           " left join unidadeprod u on p.unidade_saida = u.codigo")
                + c.sql + ordemPosicao(f.ordem),
            c.params, Repeat::IfSafe);
        d.dados = std::make_shared<MemoryDataSource>(QStringList{
            QStringLiteral("codigo"), QStringLiteral("descricao"), QStringLiteral("marca"), QStringLiteral("local"),
            QStringLiteral("un"), QStringLiteral("qtde"), QStringLiteral("minimo"), QStringLiteral("preco_custo"),
            QStringLiteral("preco_varejo"), QStringLiteral("preco_atacado"), QStringLiteral("custo_medio"),
            QStringLiteral("disposicao")});
        // In this mode the supplier's code takes the place of the product code in the first field,
        // cut to the same 20 characters.
        const bool fornecedor = f.codigoUsado == QLatin1String("FORNECEDOR");
        for (int i = 0; i < r.rows(); ++i)
            d.dados->addRow({fornecedor ? QVariant(textoDe(r, i, 12).left(20)) : cellTextOrNull(r, i, 0, 20),
                             cellTextOrNull(r, i, 1, 40), cellTextOrNull(r, i, 2, 20), cellTextOrNull(r, i, 3, 20),
                             cellTextOrNull(r, i, 4, 2), cellDecimalOrNull(r, i, 5), cellDecimalOrNull(r, i, 6),
                             cellDecimalOrNull(r, i, 7), cellDecimalOrNull(r, i, 8), cellDecimalOrNull(r, i, 9),
                             cellDecimalOrNull(r, i, 10), cellTextOrNull(r, i, 11, 11)});
        const QString q = fq.isEmpty() && !empresa.mascaraQtd.isNull() ? QStringLiteral("%2.2n") : fq;
        // An unknown or empty mask means two decimals in this layout. Most other reports pass the
        // empty format to formata instead, which then sets nothing.
        const QString v = fv.isEmpty() ? QStringLiteral("%2.2n") : fv;
        formata(d, fq.isEmpty() ? QStringLiteral("%2.2n") : q,
                {"memo7", "memo26", "SysMemo4", "SysMemo5", "SysMemo6", "SysMemo7", "SysMemo8"});
        formata(d, v, {"memo43", "memo17", "memo18"});
        return d;
    }

    if (f.tipo == TipoPosicao::LevantamentoFisico) {
        d.modelo = QStringLiteral("rel_posicao_estoque_levantamento.fr3");
        d.alias = QStringLiteral("frxDBRelatorios");
        d.textos.insert(QStringLiteral("memo7"), rotulo);
        // Always puts one space before levels 2 and 3, independent of the separator used for
        // memo7.
        QString m14;
        if (f.grupos.grupo1 > 0)
            m14 += QStringLiteral("Nivel grupo 1: ") + grupos.nome1;
        if (f.grupos.grupo2 > 0)
            m14 += QStringLiteral(" Nivel grupo 2: ") + grupos.nome2;
        if (f.grupos.grupo3 > 0)
            m14 += QStringLiteral(" Nivel grupo 3: ") + grupos.nome3;
        d.textos.insert(QStringLiteral("memo14"), m14);
        d.textos.insert(QStringLiteral("memo12"), QStringLiteral("LEVANTAMENTO FÍSICO DE ESTOQUE          ORDEM: ") + f.ordem);
        Condicoes c;
        // Inactive stock rows are included here; the column ativo is given to the template so that
        // it can tell them apart.
        c.sql = QStringLiteral(" where true");
        condicoesMostrarLocal(c, f);
        const auto r = conn.exec(
            QStringLiteral("select p.codigo_produto, p.descricao, rtrim(m.marca), p.local_estoque, u.abreviatura, e.estoque,"
                           " e.est_minimo, e.disposicao, e.ativo"
                           " from estoque e left join produtos p on e.codigo = p.id_produto"
                           " left join marca m on e.codigo_marca = m.codigo"
                           " left join unidadeprod u on p.unidade_saida = u.codigo")
                + c.sql + ordemPosicao(f.ordem),
            c.params, Repeat::IfSafe);
        d.dados = std::make_shared<MemoryDataSource>(QStringList{
            QStringLiteral("codigo_produto"), QStringLiteral("descricao"), QStringLiteral("marca"),
            QStringLiteral("local_estoque"), QStringLiteral("abreviatura"), QStringLiteral("estoque"),
            QStringLiteral("est_minimo"), QStringLiteral("disposicao"), QStringLiteral("ativo")});
        for (int i = 0; i < r.rows(); ++i)
            d.dados->addRow({cellTextOrNull(r, i, 0), cellTextOrNull(r, i, 1), cellTextOrNull(r, i, 2),
                             cellTextOrNull(r, i, 3), cellTextOrNull(r, i, 4), cellDecimalOrNull(r, i, 5),
                             cellDecimalOrNull(r, i, 6), cellTextOrNull(r, i, 7), cellTextOrNull(r, i, 8)});
        // An unknown quantity mask leaves these objects without an entry, as formata skips an
        // empty format.
        formata(d, fq, {"memo26", "memo43"});
        return d;
    }

    // Group summary: a row per level whose code changes, with sums of unit costs over every stock
    // row of the products of that code, whatever the other levels and filters.
    d.modelo = QStringLiteral("rel_posicao_grupos.fr3");
    d.alias = QStringLiteral("frxDBPosicao_Grupos");
    d.textos.insert(QStringLiteral("memo14"), rotulo);
    d.textos.insert(QStringLiteral("memo12"),
                    QStringLiteral("RELAÇÃO DE GRUPOS DE PRODUTO DO ESTOQUE          ORDEM: ") + f.ordem);
    // The two sums are passed as finished text, so the company mask is applied in this function
    // and no format is registered.
    d.dados = std::make_shared<MemoryDataSource>(
        QStringList{QStringLiteral("grupo"), QStringLiteral("preco_custo_total"), QStringLiteral("custo_medio_total")});
    Condicoes c;
    c.sql = QStringLiteral(" where true");
    // These filters decide which group combinations are listed. They don't reach the sums, whose
    // query gets its own parameters.
    condicoesMostrarLocal(c, f);
    // The sorting is what makes the change detection below work: equal codes of a level must
    // follow each other under the same parent. The inner join leaves out products without a stock
    // row.
    const auto combos = conn.exec(QStringLiteral("select distinct p.codigo_grupo1, p.codigo_grupo2, p.codigo_grupo3"
                                                 " from produtos p join estoque e on e.codigo = p.id_produto")
                                      + c.sql
                                      + QStringLiteral(" order by 1 nulls last, 2 nulls last, 3 nulls last"),
                                  c.params, Repeat::IfSafe);
    // Used directly by Decimal::format, so the original mask is needed here and not the "%2.2n"
    // form; an empty one becomes two decimals.
    const QString mascaraValor = empresa.mascaraValor.isEmpty() ? QStringLiteral("#,##0.00") : empresa.mascaraValor;
    Decimal totalCusto, totalMedio;
    // The code last written for each level; empty until the level's first line.
    std::optional<QString> ultimo[3];
    // For each level: the table, its code column and its name column. The code column has the same
    // name in produtos, which lets one query text serve all three levels.
    static const char* const kTabelas[3][3] = {{"nivel_grupo1", "codigo_grupo1", "grupo1"},
                                               {"nivel_grupo2", "codigo_grupo2", "grupo2"},
                                               {"nivel_grupo3", "codigo_grupo3", "grupo3"}};
    // Labels for stock without a group name, already indented by 0, 10 and 15 spaces like the
    // named lines below.
    static const char* const kSemGrupo[3] = {"SEM GRUPO", "          SEM GRUPO 2", "               SEM GRUPO 3"};
    for (int i = 0; i < combos.rows(); ++i) {
        bool acimaEscreveu = false;
        for (int n = 0; n < 3; ++n) {
            // The marker keeps null apart from every numeric code in the comparison with the
            // previous line.
            const QString codigo = combos.isNull(i, n) ? QStringLiteral("<nulo>") : combos.text(i, n);
            // A level is skipped only if its code is unchanged and no level above it was written
            // for this row. For the rows 1/1/1, 1/1/2, 1/2/2 the first writes three lines, the
            // second only level 3, and the third levels 2 and 3, although its level 3 code is
            // still 2.
            if (i > 0 && !acimaEscreveu && ultimo[n] && *ultimo[n] == codigo)
                continue;
            ultimo[n] = codigo;
            acimaEscreveu = true;
            // Null, zero and negative codes all count as "no group" and share one condition.
            const bool semCodigo = combos.isNull(i, n) || combos.text(i, n).toInt() < 1;
            const QString col = QStringLiteral("p.") + QLatin1String(kTabelas[n][1]);
            Params ps;
            QString onde;
            // An equality test with null is never true, so this case spells out the null test and
            // binds no value.
            if (semCodigo)
                onde = QStringLiteral("(%1 is null or %1 < 1)").arg(col);
            else {
                onde = col + QStringLiteral(" = :c");
                ps.add(QStringLiteral("c")).setAsInteger(combos.text(i, n).toInt());
            }
            // Only fixed names from kTabelas and the condition built above are inserted into the
            // text; the code itself is bound. The left join keeps products whose code has no entry
            // in the group table, with a null name.
            const auto s = conn.exec(QStringLiteral("select g.%1, sum(e.custo_medio), sum(e.preco_custo)"
                                                    " from produtos p join estoque e on e.codigo = p.id_produto"
                                                    " left join %2 g on g.%3 = %4 where %5 group by g.%1")
                                         .arg(QLatin1String(kTabelas[n][2]), QLatin1String(kTabelas[n][0]),
                                              QLatin1String(kTabelas[n][1]), col, onde),
                                     ps, Repeat::IfSafe);
            // Grouping is by name, so the query can return more than one row, or none.
            for (int k = 0; k < s.rows(); ++k) {
                const QString nome = textoDe(s, k, 0);
                // The query gives the average cost first and the cost price second, while the
                // report fields are in the opposite order; addRow below swaps them.
                const Decimal medio = cellDecimal(s, k, 1);
                const Decimal custo = cellDecimal(s, k, 2);
                // The indentation shows the level: none for 1, ten spaces for 2, fifteen for 3.
                const QString prefixo = n == 1 ? QString(10, QLatin1Char(' ')) : n == 2 ? QString(15, QLatin1Char(' ')) : QString();
                d.dados->addRow({nome.isEmpty() ? QString::fromLatin1(kSemGrupo[n]) : prefixo + nome,
                                 custo.format(mascaraValor), medio.format(mascaraValor)});
                // Only third-level lines go into the totals, since the lines of levels 1 and 2 sum
                // the same stock rows again.
                if (n == 2) {
                    totalCusto += custo;
                    totalMedio += medio;
                }
            }
        }
    }
    d.textos.insert(QStringLiteral("memo3"), totalCusto.format(mascaraValor));
    d.textos.insert(QStringLiteral("memo13"), totalMedio.format(mascaraValor));
    return d;
}

// Writes one heading line for each product and brand, followed by a line for each movement, all
// into the same eight fields. The heading holds the net quantity and last cost of the selected
// movements; the movement lines hold the booked quantity and a running quantity. The template is
// left for the caller to set.
DadosRelatorio relatorioFichaMovimento(Connection& conn, const FiltroFicha& f, const EmpresaRelatorio& empresa)
{
    DadosRelatorio d;
    d.alias = QStringLiteral("frxDBProdutos");
    d.dados = std::make_shared<MemoryDataSource>(QStringList{
        QStringLiteral("codigo"), QStringLiteral("descricao"), QStringLiteral("marca"), QStringLiteral("qtd"),
        QStringLiteral("preco"), QStringLiteral("qtd_parc"), QStringLiteral("preco_parc"), QStringLiteral("preco_total")});
    Condicoes c;
    c.sql = QStringLiteral(" where true");
    // The code must match exactly here; without one, every product of the chosen groups is listed.
    if (!f.codigoProduto.isEmpty())
        c.sql += QStringLiteral(" and p.codigo_produto = ") + c.param(f.codigoProduto);
    c.grupos(f.grupos);
    // The left join lists a product without a stock row once, with a null brand.
    const auto produtos = conn.exec(QStringLiteral("select p.id_produto, e.codigo_marca, p.codigo_produto, p.descricao, rtrim(m.marca)"
                                                   " from produtos p left join estoque e on e.codigo = p.id_produto"
                                                   " left join marca m on m.codigo = e.codigo_marca")
                                        + c.sql + QStringLiteral(" order by p.id_produto, e.codigo_marca"),
                                    c.params, Repeat::IfSafe);
    for (int i = 0; i < produtos.rows(); ++i) {
        Params p{{QStringLiteral("p"), produtos.text(i, 0).toInt()}};
        // With a null brand the test codigo_marca = :m is never true, so such a product gets a
        // heading with zero quantities and no movement lines.
        if (produtos.isNull(i, 1))
            p.add(QStringLiteral("m")).clear();
        else
            p.add(QStringLiteral("m")).setAsInteger(produtos.text(i, 1).toInt());
        // The period is optional; its two parameters are bound only when the condition using them
        // is added.
        QString periodo;
        if (f.porData) {
            periodo = QStringLiteral(" and x.data between :ini and :fim");
            p.add(QStringLiteral("ini")).setAsDate(f.inicio);
            p.add(QStringLiteral("fim")).setAsDate(f.fim);
        }
        // The order by date, hour and id matters twice: the running quantity adds up in this
        // sequence, and the last cost takes the final one among equal dates.
        const auto movs = conn.exec(
            QStringLiteral("select x.data, x.codigo_movimento_estoque, t.descricao, x.qtde, x.preco, x.preco_custo,"
                           " x.variacao_estoque from estoque_movimentacao x left join movimentoestoque t on t.codigo = x.codigo_movimento_estoque"
                           " where x.id_produto = :p and x.codigo_marca = :m")
                + periodo + QStringLiteral(" order by x.data, x.hora, x.id_estoque_movimentacao"),
            p, Repeat::IfSafe);
        // Quantities follow what each movement really changed on hand (a correction from -3 to -5 is
        // booked as an entry of 2 but took 2 away).
        const auto efeito = [](const platform::db::PgResult& r, int k, int codigo, int qtde, int variacao) {
            // A null variacao_estoque is handed on as nullopt and not as zero, so efeitoMovimento
            // can tell "not recorded" from "no change".
            return efeitoMovimento(textoDe(r, k, codigo), cellDecimal(r, k, qtde),
                                   r.isNull(k, variacao) ? std::nullopt : std::optional<Decimal>(cellDecimal(r, k, variacao)));
        };
        // Net effect of the listed movements only. With 10 on hand before the period and effects
        // of +5 and -3, this is 2, while the running quantity below ends at 12.
        Decimal liquido;
        for (int k = 0; k < movs.rows(); ++k)
            liquido += efeito(movs, k, 1, 3, 6);
        // Last cost: the movement with the latest date (ties: the one written last).
        Decimal ultimoCusto;
        if (movs.rows() > 0) {
            int ult = 0;
            // Compares the dates as text, which gives the right order because ISO dates sort by
            // year, month and day. The >= lets a later row win a tie.
            for (int k = 1; k < movs.rows(); ++k)
                if (textoDe(movs, k, 0) >= textoDe(movs, ult, 0))
                    ult = k;
            ultimoCusto = cellDecimal(movs, ult, 5);
        }
        // Heading line: net quantity, last cost and their product. The two middle fields stay
        // empty because they belong to the movement lines.
        d.dados->addRow({cellTextOrNull(produtos, i, 2, 20), cellTextOrNull(produtos, i, 3, 40),
                         cellTextOrNull(produtos, i, 4, 20), QVariant::fromValue(liquido),
                         QVariant::fromValue(ultimoCusto), QVariant(), QVariant(),
                         QVariant::fromValue(ultimoCusto * liquido)});
        // The running quantity starts from what the movements before the period left (0 without one).
        Decimal corrente;
        // Without a period all movements are already in movs, so the running quantity starts at
        // zero. With one, the earlier effects are added first; the strict "data < :ini" keeps the
        // first day from being counted twice.
        if (f.porData) {
            const auto antes = conn.exec(QStringLiteral("select codigo_movimento_estoque, qtde, variacao_estoque"
                                                        " from estoque_movimentacao"
                                                        " where id_produto = :p and codigo_marca = :m and data < :ini"),
                                         p, Repeat::IfSafe);
            for (int k = 0; k < antes.rows(); ++k)
                corrente += efeito(antes, k, 0, 1, 2);
        }
        // Two quantities are used on each line: q is the quantity as booked and is multiplied by
        // the price, while corrente follows the real effect on stock. They differ for corrections,
        // so don't replace one with the other.
        for (int k = 0; k < movs.rows(); ++k) {
            const Decimal q = cellDecimal(movs, k, 3);
            corrente += efeito(movs, k, 1, 3, 6);
            // Date, movement code and movement name share the description field and are cut to 40
            // characters together, so a long name loses its end.
            const QString descricao = QDate::fromString(textoDe(movs, k, 0), Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"))
                                      + QStringLiteral("   ") + textoDe(movs, k, 1) + QLatin1Char(' ') + textoDe(movs, k, 2);
            d.dados->addRow({QString(), descricao.left(40), QString(), QVariant::fromValue(q),
                             cellDecimalOrNull(movs, k, 4), QVariant::fromValue(corrente),
                             cellDecimalOrNull(movs, k, 5), QVariant::fromValue(q * cellDecimal(movs, k, 4))});
        }
    }
    formata(d, formatoMascara(empresa.mascaraQtd), {"memo17", "memo28"});
    formata(d, formatoMascara(empresa.mascaraValor), {"memo16", "memo29", "memo31", "sysmemo4", "sysmemo5"});
    d.textos.insert(QStringLiteral("memo5"), empresa.fantasia);
    d.textos.insert(QStringLiteral("memo12"), QStringLiteral("FICHA DE MOVIMENTAÇÃO DOS PRODUTOS - PERIODO: ")
                                                  + f.inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" A ")
                                                  + f.fim.toString(QStringLiteral("dd/MM/yyyy")));
    d.textos.insert(QStringLiteral("memo8"), rotuloGrupos(nomesGrupos(conn, f.grupos), QStringLiteral(" - ")));
    return d;
}

// Lists active stock rows with their prices and tax data, one line for each product and brand. The
// left join to estoque has no outer effect here, as the test on e.ativo drops products without a
// stock row.
DadosRelatorio relatorioEstoqueSimples(Connection& conn, const FiltroEstoqueSimples& f, const EmpresaRelatorio& empresa)
{
    DadosRelatorio d;
    d.alias = QStringLiteral("frxDBProdutos");
    Condicoes c;
    c.sql = QStringLiteral(" where e.ativo = 'SIM'");
    // The range applies only if both ends are given. The "C" collation compares character by
    // character, independent of the database language: from "1" to "2" includes "10" and "2" but
    // not "20".
    if (!f.codigoInicial.isEmpty() && !f.codigoFinal.isEmpty())
        c.sql += QStringLiteral(" and p.codigo_produto collate \"C\" between %1 and %2")
                     .arg(c.param(f.codigoInicial), c.param(f.codigoFinal));
    c.igual("e.codigo_marca", f.marca);
    c.grupos(f.grupos);
    // Only these fixed column names reach the SQL; an unknown order means the product code.
    const QString ordem = f.ordem == QLatin1String("DESCRICAO") ? QStringLiteral("p.descricao")
                          : f.ordem == QLatin1String("LOCAL") ? QStringLiteral("p.local_estoque")
                                                              : QStringLiteral("p.codigo_produto");
    // The positions in this list are used again below to tell numbers from texts, so inserting a
    // field means changing the select and the index test too.
    const QStringList campos{QStringLiteral("codigo_produto"), QStringLiteral("descricao"), QStringLiteral("ncm"),
                             QStringLiteral("local_estoque"), QStringLiteral("marca"), QStringLiteral("preco_varejo"),
                             QStringLiteral("preco_atacado"), QStringLiteral("preco_custo"), QStringLiteral("estoque"),
                             QStringLiteral("cst"), QStringLiteral("aliquota"), QStringLiteral("classificacao"),
                             QStringLiteral("saida_aliq_ipi"), QStringLiteral("saida_cst_ipi"),
                             QStringLiteral("saida_aliq_pis"), QStringLiteral("saida_cst_pis"),
                             QStringLiteral("saida_aliq_cofins"), QStringLiteral("saida_cst_cofins")};
    const auto r = conn.exec(
        QStringLiteral("select p.codigo_produto, p.descricao, p.ncm, p.local_estoque, rtrim(m.marca), e.preco_varejo,"
                       " e.preco_atacado, e.preco_custo, e.estoque, coalesce(e.origem, '') || coalesce(p.tabela_icm::text, ''),"
                       " i.aliquota, c.classificacao, c.saida_aliq_ipi, c.saida_cst_ipi, c.saida_aliq_pis, c.saida_cst_pis,"
                       " c.saida_aliq_cofins, c.saida_cst_cofins"
                       " from produtos p left join estoque e on e.codigo = p.id_produto"
                       " left join marca m on m.codigo = e.codigo_marca"
                       " left join classificacao_fiscal c on c.classificacao = p.ncm"
                       " left join icminterno i on i.codigo = p.tabela_icm")
            + c.sql + QStringLiteral(" order by ") + ordem + QStringLiteral(", p.id_produto, e.codigo_marca"),
        c.params, Repeat::IfSafe);
    d.dados = std::make_shared<MemoryDataSource>(campos);
    for (int i = 0; i < r.rows(); ++i) {
        QVariantList v;
        for (int k = 0; k < campos.size(); ++k) {
            // The numeric fields are the three prices and the stock (5 to 8), the ICMS rate (10)
            // and the IPI, PIS and COFINS rates (12, 14 and 16). The CST codes between them stay
            // text, which keeps leading zeros.
            const bool numero = (k >= 5 && k <= 8) || k == 10 || k == 12 || k == 14 || k == 16;
            v << (numero ? cellDecimalOrNull(r, i, k) : cellTextOrNull(r, i, k));
        }
        d.dados->addRow(v);
    }
    // The masks are compared in their form without a thousands separator here, so "#####0.00" is
    // recognised and "###,##0.00" is not.
    formata(d, formatoMascara(empresa.mascaraValor, true), {"memo15", "memo41", "memo43", "sysmemo6", "sysmemo7", "sysmemo8"});
    formata(d, formatoMascara(empresa.mascaraQtd, true), {"memo16", "sysmemo5"});
    // The tax rates don't depend on the company masks and have two decimals in every case.
    formata(d, QStringLiteral("%2.2n"), {"memo23", "memo27", "memo31", "memo35"});
    d.textos.insert(QStringLiteral("memo5"), empresa.fantasia);
    d.textos.insert(QStringLiteral("memo12"), QStringLiteral("RELAÇÃO SIMPLES DE ESTOQUE"));
    return d;
}

// Lists stock rows with a quantity of zero or below. The inner join leaves out products without a
// stock row, and a null quantity matches none of the three conditions.
DadosRelatorio relatorioEstoqueNegativo(Connection& conn, const FiltroEstoqueNegativo& f, const EmpresaRelatorio& empresa)
{
    DadosRelatorio d;
    d.alias = QStringLiteral("frxDBProdutos");
    Condicoes c;
    // Any choice other than the two named ones shows negative and zero together.
    c.sql = f.situacao == QLatin1String("NEGATIVO") ? QStringLiteral(" where e.estoque < 0")
            : f.situacao == QLatin1String("ZERADO") ? QStringLiteral(" where e.estoque = 0")
                                                    : QStringLiteral(" where e.estoque <= 0");
    // Uses exists and not a join, so a product with many movements in the period still appears
    // once for each stock row.
    if (f.porPeriodo)
        c.sql += QStringLiteral(" and exists (select 1 from estoque_movimentacao x where x.id_produto = p.id_produto"
                                " and x.data between %1 and %2)")
                     .arg(c.param(f.inicio), c.param(f.fim));
    c.igual("e.codigo_marca", f.marca);
    // When the last movement isn't wanted, a typed null takes its place. The select keeps nine
    // columns either way, and index 8 below stays valid.
    const QString ult = f.ultimoMovimento
                            ? QStringLiteral("(select max(x.data) from estoque_movimentacao x where x.id_produto = p.id_produto"
                                             " and x.codigo_marca = e.codigo_marca)")
                            : QStringLiteral("null::date");
    // The expected word has its accents here, unlike "DESCRICAO" in the other reports; any other
    // spelling sorts by product code.
    const QString ordem = f.ordem == QStringLiteral("DESCRIÇÃO") ? QStringLiteral("p.descricao") : QStringLiteral("p.codigo_produto");
    // The constant 0 fills the field em_compra. The arg() call applies only to the literal with
    // the select list; the conditions are appended after it.
    const auto r = conn.exec(QStringLiteral("select p.codigo_produto, p.descricao, rtrim(m.marca), e.estoque, e.data_ultima_compra,"
                                            " p.local_estoque, e.qtd_comprada, 0, %1"
                                            " from produtos p join estoque e on e.codigo = p.id_produto"
                                            " left join marca m on m.codigo = e.codigo_marca")
                                 .arg(ult)
                                 + c.sql + QStringLiteral(" order by ") + ordem + QStringLiteral(", p.id_produto, e.codigo_marca"),
                             c.params, Repeat::IfSafe);
    d.dados = std::make_shared<MemoryDataSource>(QStringList{
        QStringLiteral("codigo"), QStringLiteral("descricao"), QStringLiteral("marca"), QStringLiteral("saldo"),
        QStringLiteral("ult_compra"), QStringLiteral("local"), QStringLiteral("ult_qtde"), QStringLiteral("em_compra"),
        QStringLiteral("ult_movimento")});
    for (int i = 0; i < r.rows(); ++i)
        d.dados->addRow({cellTextOrNull(r, i, 0), cellTextOrNull(r, i, 1), cellTextOrNull(r, i, 2),
                         cellDecimalOrNull(r, i, 3), data(r, i, 4), cellTextOrNull(r, i, 5), cellDecimalOrNull(r, i, 6),
                         cellDecimalOrNull(r, i, 7), data(r, i, 8)});
    // Tells the template whether to show the object for the last movement, in step with the null
    // column above.
    d.visiveis.insert(QStringLiteral("memo17"), f.ultimoMovimento);
    formata(d, formatoMascara(empresa.mascaraQtd, true), {"memo8", "memo28", "memo31"});
    d.textos.insert(QStringLiteral("memo5"), empresa.fantasia);
    d.textos.insert(QStringLiteral("memo12"),
                    QStringLiteral("RELAÇÃO ESTOQUE NEGATIVO/ZERADO               Per: ")
                        + (f.porPeriodo ? f.inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ")
                                              + f.fim.toString(QStringLiteral("dd/MM/yyyy"))
                                        : QStringLiteral("Todos")));
    return d;
}

// Starts from stock rows that have a minimum above zero and narrows them by supplier, movement,
// brand, groups and shortage. A row without a minimum never appears, not even with abaixoMinimo
// off.
DadosRelatorio relatorioEstoqueMinimo(Connection& conn, const FiltroEstoqueMinimo& f, const EmpresaRelatorio& empresa)
{
    DadosRelatorio d;
    d.alias = QStringLiteral("frxDBProdutos");
    Condicoes c;
    QString juncao;
    c.sql = QStringLiteral(" where e.est_minimo > 0");
    // The supplier join is added only for this filter. Joining it every time would drop products
    // without a supplier and repeat those with several.
    if (f.fornecedor > 0) {
        juncao = QStringLiteral(" join fornec_itens_estoque fi on fi.codigo = p.id_produto and fi.codigo_marca = e.codigo_marca");
        c.sql += QStringLiteral(" and fi.codigo_fornecedor = ") + c.param(f.fornecedor);
    }
    // Both choices use the same subquery, with "not" put in front for "SEM MOVIMENTO". Any other
    // text leaves the movements and the period out of account.
    if (f.movimento == QLatin1String("COM MOVIMENTO") || f.movimento == QLatin1String("SEM MOVIMENTO"))
        c.sql += QStringLiteral(" and %1 exists (select 1 from estoque_movimentacao x where x.id_produto = p.id_produto"
                                " and x.codigo_marca = e.codigo_marca and x.tipo_dcto = 'PE' and x.data between %2 and %3)")
                     .arg(f.movimento == QLatin1String("SEM MOVIMENTO") ? QStringLiteral("not") : QString(),
                          c.param(f.inicio), c.param(f.fim));
    c.igual("e.codigo_marca", f.marca);
    // Strictly below: a stock of exactly the minimum isn't listed.
    if (f.abaixoMinimo)
        c.sql += QStringLiteral(" and e.estoque < e.est_minimo");
    c.grupos(f.grupos.codigos);
    // The shortage is held at zero from below: a minimum of 10 with 4 in stock gives 6, with 12 in
    // stock it gives 0. The supplier name comes from a subselect limited to one row, so several
    // suppliers don't multiply the lines.
    const auto r = conn.exec(
        QStringLiteral("select p.codigo_produto, p.descricao, rtrim(m.marca), e.est_minimo, e.preco_custo,"
                       " (select fo.fantasia from fornec_itens_estoque f2 join fornecedores fo on fo.codigo = f2.codigo_fornecedor"
                       "   where f2.codigo = p.id_produto and f2.codigo_marca = e.codigo_marca order by f2.ctid limit 1),"
                       " e.estoque, greatest(e.est_minimo - e.estoque, 0)"
                       " from produtos p left join estoque e on e.codigo = p.id_produto"
                       " left join marca m on m.codigo = e.codigo_marca")
            + juncao + c.sql + QStringLiteral(" order by p.id_produto, e.codigo_marca"),
        c.params, Repeat::IfSafe);
    d.dados = std::make_shared<MemoryDataSource>(QStringList{
        QStringLiteral("codigo_produto"), QStringLiteral("descricao"), QStringLiteral("marca"), QStringLiteral("est_minimo"),
        QStringLiteral("preco_custo"), QStringLiteral("fantasia"), QStringLiteral("estoque"), QStringLiteral("diferenca")});
    for (int i = 0; i < r.rows(); ++i)
        d.dados->addRow({cellTextOrNull(r, i, 0), cellTextOrNull(r, i, 1), cellTextOrNull(r, i, 2),
                         cellDecimalOrNull(r, i, 3), cellDecimalOrNull(r, i, 4), cellTextOrNull(r, i, 5),
                         cellDecimalOrNull(r, i, 6), cellDecimalOrNull(r, i, 7)});
    d.textos.insert(QStringLiteral("memo5"), empresa.fantasia);
    d.textos.insert(QStringLiteral("memo26"), rotuloGrupos(f.grupos));
    d.textos.insert(QStringLiteral("memo12"), QStringLiteral("RELAÇÃO DE PRODUTOS EM ESTOQUE MÍNIMO"));
    return d;
}

// Reads the last movement date of each product and brand and drops the recent ones in code, not in
// SQL. The current time is a parameter, so the result depends only on the arguments and the
// database.
DadosRelatorio relatorioSemMovimento(Connection& conn, const QString& dias, const GruposEscolhidos& grupos,
                                     const QDateTime& agora, const EmpresaRelatorio& empresa)
{
    // An empty field gets its own message; other text that isn't a whole number is refused below.
    if (dias.trimmed().isEmpty())
        throw AcaoRecusada("Preencha a qtde de dias para mostrar o relatório");
    bool ok = false;
    const int n = dias.trimmed().toInt(&ok);
    if (!ok)
        throw AcaoRecusada(QStringLiteral("'%1' is not a valid integer value").arg(dias).toStdString());
    // The widening to qint64 comes before the multiplication, as the seconds of many days don't
    // fit in an int: 30,000 days are already 2,592,000,000 seconds.
    const QDateTime corte = agora.addSecs(-qint64(n) * 24 * 3600);
    DadosRelatorio d;
    d.alias = QStringLiteral("frxDBProdutos");
    Condicoes c;
    c.sql = QStringLiteral(" where true");
    c.grupos(grupos.codigos);
    const auto r = conn.exec(QStringLiteral("select p.codigo_produto, p.descricao, rtrim(m.marca), p.local_estoque, e.estoque,"
                                            " e.preco_custo, e.preco_varejo, e.preco_atacado,"
                                            " (select x.data from estoque_movimentacao x where x.id_produto = p.id_produto"
                                            "   and x.codigo_marca = e.codigo_marca order by x.data desc limit 1)"
                                            " from produtos p left join estoque e on e.codigo = p.id_produto"
                                            " left join marca m on m.codigo = e.codigo_marca")
                                 + c.sql + QStringLiteral(" order by p.id_produto, e.codigo_marca"),
                             c.params, Repeat::IfSafe);
    d.dados = std::make_shared<MemoryDataSource>(QStringList{
        QStringLiteral("codigo"), QStringLiteral("descricao"), QStringLiteral("marca"), QStringLiteral("local"),
        QStringLiteral("estoque"), QStringLiteral("pr_custo"), QStringLiteral("pr_varejo"), QStringLiteral("pr_atacado"),
        QStringLiteral("ult_venda")});
    for (int i = 0; i < r.rows(); ++i) {
        // A stock row without movements gets an invalid date, passes the test below and is listed
        // with an empty text. The field is called ult_venda, but movements of every kind count.
        const QDate ultima = r.isNull(i, 8) ? QDate() : QDate::fromString(r.text(i, 8), Qt::ISODate);
        // A date is its midnight: a movement dated N days ago lies before the cut-off.
        if (ultima.isValid() && ultima.startOfDay() >= corte)
            continue;
        // Example for 30 days, run on the 31st at 15:00: the cut-off is the 1st at 15:00. A last
        // movement on the 1st counts from midnight and is listed, one on the 2nd is skipped.
        d.dados->addRow(
            {cellTextOrNull(r, i, 0, 20), cellTextOrNull(r, i, 1, 40), cellTextOrNull(r, i, 2, 20),
             cellTextOrNull(r, i, 3, 20), cellDecimalOrNull(r, i, 4), cellDecimalOrNull(r, i, 5),
             cellDecimalOrNull(r, i, 6), cellDecimalOrNull(r, i, 7),
             ultima.isValid() ? QVariant(ultima.toString(QStringLiteral("dd/MM/yyyy"))) : QVariant(QString())});
    }
    formata(d, formatoMascara(empresa.mascaraQtd), {"memo28"});
    formata(d, formatoMascara(empresa.mascaraValor), {"memo8", "memo29", "memo31", "sysmemo4", "sysmemo5", "sysmemo6"});
    d.textos.insert(QStringLiteral("memo5"), empresa.fantasia);
    d.textos.insert(QStringLiteral("memo12"),
                    QStringLiteral("RELATÓRIO DE PRODUTOS SEM MOVIMENTAÇÃO NOS ÚLTIMOS ") + dias + QStringLiteral(" DIAS."));
    d.textos.insert(QStringLiteral("memo25"), rotuloGrupos(grupos));
    return d;
}

// Lists single movements under a heading text made of the three group names. Each filter is
// optional: the period by its flag, the code range by both ends being filled, the product by an id
// above zero.
DadosRelatorio relatorioMovimentoGrupo(Connection& conn, const FiltroMovimentoGrupo& f, const EmpresaRelatorio& empresa)
{
    DadosRelatorio d;
    d.modelo = QStringLiteral("movimento_estoque_grupo.fr3");
    d.alias = QStringLiteral("frxDBRel_Tabelas");
    Condicoes c;
    c.sql = QStringLiteral(" where true");
    if (f.porData)
        c.sql += QStringLiteral(" and x.data between %1 and %2").arg(c.param(f.inicio), c.param(f.fim));
    // Compares codes as text in the "C" collation, so the range doesn't depend on the language
    // rules of the database.
    if (!f.codigoDe.isEmpty() && !f.codigoAte.isEmpty())
        c.sql += QStringLiteral(" and x.codigo_movimento_estoque collate \"C\" between %1 and %2")
                     .arg(c.param(f.codigoDe), c.param(f.codigoAte));
    c.igual("x.id_produto", f.idProduto);
    // The group text is built in SQL because it is also the first sort key; lines with the same
    // three names stay together. The coalesce calls keep one missing name from turning the whole
    // text into null. The left joins keep movements whose client, supplier or group is missing.
    const auto r = conn.exec(
        QStringLiteral("select 'Grupo 1: ' || coalesce(g1.grupo1, '') || '             Grupo 2: ' || coalesce(g2.grupo2, '')"
                       " || '              Grupo 3: ' || coalesce(g3.grupo3, '') as grupo,"
                       " p.codigo_produto, p.descricao, rtrim(m.marca), x.data,"
                       " coalesce(x.codigo_movimento_estoque, '') || ' - ' || coalesce(t.descricao, ''),"
                       " x.num_documento, x.tipo_dcto, x.qtde, x.preco, c.nome, f.razao_social"
                       " from estoque_movimentacao x left join produtos p on p.id_produto = x.id_produto"
                       " left join marca m on m.codigo = x.codigo_marca"
                       " left join movimentoestoque t on t.codigo = x.codigo_movimento_estoque"
                       " left join clientes c on c.id_cliente = x.codigo_cliente"
                       " left join fornecedores f on f.codigo = x.codigo_fornecedor"
                       " left join nivel_grupo1 g1 on g1.codigo_grupo1 = p.codigo_grupo1"
                       " left join nivel_grupo2 g2 on g2.codigo_grupo2 = p.codigo_grupo2"
                       " left join nivel_grupo3 g3 on g3.codigo_grupo3 = p.codigo_grupo3")
            + c.sql + QStringLiteral(" order by 1, p.codigo_produto, x.data, x.id_estoque_movimentacao"),
        c.params, Repeat::IfSafe);
    d.dados = std::make_shared<MemoryDataSource>(QStringList{
        QStringLiteral("grupo"), QStringLiteral("codigo_produto"), QStringLiteral("descricao"), QStringLiteral("marca"),
        QStringLiteral("data"), QStringLiteral("operacao"), QStringLiteral("num_documento"), QStringLiteral("tipo_dcto"),
        QStringLiteral("qtde"), QStringLiteral("preco"), QStringLiteral("cliente"), QStringLiteral("fornecedor")});
    for (int i = 0; i < r.rows(); ++i)
        d.dados->addRow({cellTextOrNull(r, i, 0), cellTextOrNull(r, i, 1), cellTextOrNull(r, i, 2),
                         cellTextOrNull(r, i, 3), data(r, i, 4), cellTextOrNull(r, i, 5), cellTextOrNull(r, i, 6),
                         cellTextOrNull(r, i, 7), cellDecimalOrNull(r, i, 8), cellDecimalOrNull(r, i, 9),
                         cellTextOrNull(r, i, 10), cellTextOrNull(r, i, 11)});
    formata(d, formatoMascara(empresa.mascaraQtd), {"memo41", "sysmemo4"});
    formata(d, formatoMascara(empresa.mascaraValor), {"memo43", "sysmemo5"});
    d.textos.insert(QStringLiteral("memo5"), empresa.fantasia);
    d.textos.insert(QStringLiteral("memo12"), QStringLiteral("RELAÇÃO DE MOVIMENTOS DE ESTOQUE"));
    d.textos.insert(QStringLiteral("memo25"), f.porData ? QStringLiteral("Período: ") + f.inicio.toString(QStringLiteral("dd/MM/yyyy"))
                                                              + QStringLiteral(" até ") + f.fim.toString(QStringLiteral("dd/MM/yyyy"))
                                                        : QStringLiteral("Período: COMPLETO"));
    return d;
}

namespace {

// Purchases and sales: the code's second to fourth characters between 101 and 127 or 401 and 407.
const char* const kFaixaCfop = "(substr(x.codigo_movimento_estoque, 2, 3) collate \"C\" between '101' and '127'"
                               " or substr(x.codigo_movimento_estoque, 2, 3) collate \"C\" between '401' and '407')";

} // namespace

// Sums the prices of the movements in the period by movement code. Both dates are required and
// included.
DadosRelatorio relatorioMovimentoCfop(Connection& conn, const QDate& inicio, const QDate& fim, const EmpresaRelatorio& empresa)
{
    DadosRelatorio d;
    d.alias = QStringLiteral("frxDBProdutos");
    Params p;
    p.add(QStringLiteral("ini")).setAsDate(inicio);
    p.add(QStringLiteral("fim")).setAsDate(fim);
    // kFaixaCfop brings its own outer brackets, and they are needed: without them its "or" would
    // let movements outside the period through. As an example, code 5102 is tested as "102" and
    // kept, while 5949 gives "949" and is left out.
    const auto r = conn.exec(QStringLiteral("select x.codigo_movimento_estoque, t.descricao, sum(x.preco)"
                                            " from estoque_movimentacao x left join movimentoestoque t"
                                            " on t.codigo = x.codigo_movimento_estoque"
                                            " where x.data between :ini and :fim and %1"
                                            " group by x.codigo_movimento_estoque, t.descricao order by 1, 2")
                                 .arg(QLatin1String(kFaixaCfop)),
                             p, Repeat::IfSafe);
    d.dados = std::make_shared<MemoryDataSource>(
        QStringList{QStringLiteral("cfop"), QStringLiteral("descricao"), QStringLiteral("preco")});
    for (int i = 0; i < r.rows(); ++i)
        d.dados->addRow({cellTextOrNull(r, i, 0), cellTextOrNull(r, i, 1), cellDecimalOrNull(r, i, 2)});
    formata(d, formatoMascara(empresa.mascaraValor), {"memo15"});
    d.textos.insert(QStringLiteral("memo5"), empresa.fantasia);
    d.textos.insert(QStringLiteral("memo12"), QStringLiteral("RELAÇÃO MOVIMENTAÇÃO COMPRA X VENDA"));
    return d;
}

// Works like relatorioMovimentoCfop with the same code ranges, but splits the sums further by the
// origin and tax situation of the product.
DadosRelatorio relatorioMovimentoCst(Connection& conn, const QDate& inicio, const QDate& fim, const EmpresaRelatorio& empresa)
{
    DadosRelatorio d;
    d.alias = QStringLiteral("frxDBProdutos");
    Params p;
    p.add(QStringLiteral("ini")).setAsDate(inicio);
    p.add(QStringLiteral("fim")).setAsDate(fim);
    // The stock row is joined by product and brand. Joining by product alone would repeat a
    // movement for each brand and inflate the sum. A missing origin or tax situation counts as
    // empty text, so the movement is still included.
    const auto r = conn.exec(QStringLiteral("select coalesce(e.origem, '') || coalesce(p.tabela_sit_tributaria, ''),"
                                            " x.codigo_movimento_estoque, t.descricao, sum(x.preco)"
                                            " from estoque_movimentacao x left join movimentoestoque t"
                                            " on t.codigo = x.codigo_movimento_estoque"
                                            " left join produtos p on p.id_produto = x.id_produto"
                                            " left join estoque e on e.codigo = x.id_produto and e.codigo_marca = x.codigo_marca"
                                            " where x.data between :ini and :fim and %1"
                                            " group by 1, x.codigo_movimento_estoque, t.descricao order by 1, 2, 3")
                                 .arg(QLatin1String(kFaixaCfop)),
                             p, Repeat::IfSafe);
    d.dados = std::make_shared<MemoryDataSource>(
        QStringList{QStringLiteral("cst"), QStringLiteral("cfop"), QStringLiteral("descricao"), QStringLiteral("preco")});
    for (int i = 0; i < r.rows(); ++i)
        d.dados->addRow(
            {cellTextOrNull(r, i, 0), cellTextOrNull(r, i, 1), cellTextOrNull(r, i, 2), cellDecimalOrNull(r, i, 3)});
    formata(d, formatoMascara(empresa.mascaraValor), {"memo15"});
    d.textos.insert(QStringLiteral("memo5"), empresa.fantasia);
    d.textos.insert(QStringLiteral("memo12"), QStringLiteral("RELAÇÃO DE MOVIMENTO POR CST         Período:")
                                                  + inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" até ")
                                                  + fim.toString(QStringLiteral("dd/MM/yyyy")));
    return d;
}

// Values the stock on hand at four prices in one query. Only active rows with a quantity above
// zero count, so negative quantities don't reduce the totals.
AvaliacaoEstoque avaliaEstoque(Connection& conn, const FiltroGrupos& grupos, int marca, int fornecedor)
{
    Condicoes c;
    QString juncao;
    c.sql = QStringLiteral(" where e.estoque > 0 and e.ativo = 'SIM'");
    // Joined only when a supplier is chosen, so products without a supplier stay in the general
    // valuation.
    if (fornecedor > 0) {
        juncao = QStringLiteral(" join fornec_itens_estoque fi on fi.codigo = p.id_produto and fi.codigo_marca = e.codigo_marca");
        c.sql += QStringLiteral(" and fi.codigo_fornecedor = ") + c.param(fornecedor);
    }
    c.grupos(grupos);
    c.igual("e.codigo_marca", marca);
    // Each price is multiplied by the quantity within its row before summing: 10 pieces at 2.00
    // and 5 at 4.00 give a quantity of 15 and a value of 40.00. A row with a null price is ignored
    // in that price's sum only.
    const auto r = conn.exec(QStringLiteral("select count(*), sum(e.estoque), sum(e.preco_custo * e.estoque),"
                                            " sum(e.custo_medio * e.estoque), sum(e.preco_varejo * e.estoque),"
                                            " sum(e.preco_atacado * e.estoque)"
                                            " from produtos p left join estoque e on e.codigo = p.id_produto")
                                 + juncao + c.sql,
                             c.params, Repeat::IfSafe);
    AvaliacaoEstoque a;
    // An aggregate without "group by" always returns one row, so row 0 exists even if nothing
    // matched. The count is what tells an empty selection from one whose values add up to zero.
    a.vazio = r.text(0, 0).toInt() == 0;
    a.estoque = cellDecimal(r, 0, 1);
    a.precoCusto = cellDecimal(r, 0, 2);
    a.custoMedio = cellDecimal(r, 0, 3);
    a.precoVarejo = cellDecimal(r, 0, 4);
    a.precoAtacado = cellDecimal(r, 0, 5);
    return a;
}

} // namespace kiv::registers::estoque
