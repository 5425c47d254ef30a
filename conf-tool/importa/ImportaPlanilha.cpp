/*
 * Turns a product list and a tax table, already read into a grid of text cells, into database
 * rows. Both imports take the same two stages: a checking pass reads the grid into typed rows and
 * gathers the refusals without touching the database, then gravaTodas hands those rows one at a
 * time to a writing function inside a single transaction. Each typed row carries its grid row
 * number, so a database error names its sheet line just as a refused cell does.
 */
#include "conf-tool/importa/ImportaPlanilha.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "registers/GruposProdutos.h"
#include "registers/produtos/Bloqueios.h"
#include "registers/produtos/MovimentoEstoque.h"
#include "shell/Gravacao.h"
#include "shell/Valores.h"

namespace kiv::conf_tool::importa {

using platform::Decimal;
using platform::db::Connection;
using platform::db::Params;
using platform::db::Repeat;
using shell::TipoValor;

namespace {

// Grid columns of the product sheet.
enum ColProduto { PCodigo = 0, PDescricao, PAplicacao, PCusto, PMarkup, PVarejo, PEstoque, PGrupo, POrigemCst, PNcm, PMarca };
// Grid columns of the NCM sheet.
enum ColNcm { NNcm = 0, NSaida = 2, NSaida4, NSaida7, NSaida12, NCest = 7 };

// A row may hold fewer cells than the sheet has columns; a cell beyond its end reads as empty, so
// the columns at the right need no check of their own.
QString celula(const QStringList& linha, int coluna)
{
    return coluna < linha.size() ? linha[coluna].trimmed() : QString();
}

bool vazia(const QStringList& linha)
{
    for (const QString& c : linha)
        if (!c.trimmed().isEmpty())
            return false;
    return true;
}

// The reason goes in last, so a "%1" inside a cell's text quoted there is not taken for a
// placeholder. Grid row 1, the first below the titles, is reported as "Linha 2".
QString naLinha(int linhaGrade, const QString& motivo)
{
    // The sheet's line: grid row 0 is the sheet's first row.
    return QStringLiteral("Linha %1: %2").arg(linhaGrade + 1).arg(motivo);
}

// The number of a cell, checked as the column holds it; the message when it is refused.
std::optional<Decimal> confere(TipoValor tipo, const QString& campo, const std::optional<Decimal>& lido,
                               const QString& texto, const shell::Precisao& precisao, QStringList& erros, int linha)
{
    if (!lido) {
        erros << naLinha(linha, QStringLiteral("o campo %1 não é um número (\"%2\").").arg(campo, texto));
        return std::nullopt;
    }
    if (auto m = shell::checaValor(tipo, campo, *lido, std::nullopt, precisao)) {
        erros << naLinha(linha, *m);
        return std::nullopt;
    }
    return lido;
}

void confereTamanho(const QString& texto, qsizetype maximo, const QString& campo, QStringList& erros, int linha)
{
    if (texto.size() > maximo)
        erros << naLinha(linha, QStringLiteral("o campo %1 passa de %2 caracteres.").arg(campo).arg(maximo));
}

// The database's error at a row, for the user, naming the line; nothing of the file stays.
[[noreturn]] void falhaNaLinha(int linha, const std::exception& e)
{
    // Before the first row (the lock, the unit) there is no line to name.
    throw ErroImportacaoPlanilha({linha > 0 ? naLinha(linha, shell::mensagemErro(e)) : shell::mensagemErro(e)});
}

// One checked product row. `linha` is the grid row, kept because skipped blank rows make the
// vector's index useless for naming a line.
struct LinhaProduto {
    int linha = 0;
    QString codigo, descricao, aplicacao, grupo, origem, ncm, marca, situacao;
    Decimal custo, markup, varejo, estoque;
};

// Digits before the point, then digits after it: 11 + 4 = 15 for prices and the stock quantity, 5
// + 4 = 9 for the rates.
constexpr shell::Precisao kPreco{11, 4};   // numeric(15,4)
constexpr shell::Precisao kTaxa{5, 4};     // numeric(9,4)

// Collects the refusals of the whole sheet and throws them together; rows are returned only when
// there is none, so the writing stage does not meet a half-checked row.
std::vector<LinhaProduto> confereProdutos(const Grade& grade)
{
    std::vector<LinhaProduto> out;
    QStringList erros;
    for (int i = 1; i < grade.size(); ++i) {
        const QStringList& l = grade[i];
        if (vazia(l))
            continue;
        LinhaProduto p;
        p.linha = i;
        p.codigo = celula(l, PCodigo);
        if (p.codigo.isEmpty()) {
            erros << naLinha(i, QStringLiteral("falta o código do produto."));
            continue;
        }
        p.descricao = celula(l, PDescricao);
        p.aplicacao = celula(l, PAplicacao);
        // The look-up and the new group both take the name's first 40 characters: the column's size.
        p.grupo = (PGrupo < l.size() ? l[PGrupo] : QString()).trimmed().left(40).trimmed();
        // One cell gives two values: from "060" the first character "0" becomes the origin, and
        // the "60" after it makes the tax situation "500".
        const QString origemCst = celula(l, POrigemCst);
        p.origem = origemCst.left(1);
        p.situacao = situacaoTributaria(origemCst);
        p.ncm = celula(l, PNcm);
        p.marca = celula(l, PMarca);
        confereTamanho(p.codigo, 20, QStringLiteral("Código"), erros, i);
        confereTamanho(p.descricao, 150, QStringLiteral("Descrição"), erros, i);
        confereTamanho(p.ncm, 11, QStringLiteral("NCM"), erros, i);
        confereTamanho(p.marca, 40, QStringLiteral("Marca"), erros, i);
        // A refused cell leaves its field at the default value; that value is not stored, since
        // the refusal recorded in `erros` makes the pass throw at its end.
        const auto num = [&](int col, TipoValor tipo, const QString& campo, const shell::Precisao& prec, Decimal& destino) {
            const QString t = celula(l, col);
            if (auto v = confere(tipo, campo, numeroDaCelula(t), t, prec, erros, i))
                destino = *v;
        };
        num(PCusto, TipoValor::PrecoUnitario, QStringLiteral("Preço de custo"), kPreco, p.custo);
        num(PMarkup, TipoValor::Valor, QStringLiteral("Markup"), kTaxa, p.markup);
        num(PVarejo, TipoValor::PrecoUnitario, QStringLiteral("Preço de varejo"), kPreco, p.varejo);
        num(PEstoque, TipoValor::QuantidadeContada, QStringLiteral("Estoque"), kPreco, p.estoque);
        out.push_back(std::move(p));
    }
    if (!erros.isEmpty())
        throw ErroImportacaoPlanilha(erros);
    return out;
}

// First column of the first row as an integer, or a null QVariant when there is no row or the
// value is NULL. The inserts with `returning` go through here too, so a call may write.
QVariant primeiro(Connection& conn, const QString& sql, const Params& p)
{
    const auto r = conn.exec(sql, p, Repeat::Never);
    return r.rows() > 0 && !r.isNull(0, 0) ? QVariant(r.text(0, 0).toInt()) : QVariant();
}

// The unit "UN", or the first unit when there is none.
QVariant unidade(Connection& conn)
{
    // Ordering by code makes the choice repeatable when several units share the abbreviation. With
    // an empty table the result stays null, and the products are inserted with it.
    QVariant u = primeiro(conn, QStringLiteral("select codigo from unidadeprod where abreviatura = 'UN' order by codigo limit 1"), {});
    if (u.isNull())
        u = primeiro(conn, QStringLiteral("select codigo from unidadeprod order by codigo limit 1"), {});
    return u;
}

QVariant nulo(const QString& texto)
{
    return texto.isEmpty() ? QVariant() : QVariant(texto);
}

// The order follows the keys: the group's code goes into the product, then the product's id and
// the brand's code go into the stock row. It relies on the caller's transaction; without one, a
// failure halfway could leave a product with no stock row.
void gravaProduto(Connection& conn, const LinhaProduto& p, const QVariant& un, int idUsuario, const QDateTime& agora,
                  ResultadoPlanilha& r)
{
    // This also settles a code repeated in the sheet: the first row creates the product, and the
    // second finds it within the same transaction and counts as ignored, even with other prices.
    if (!primeiro(conn, QStringLiteral("select id_produto from produtos where codigo_produto = :c limit 1"),
                  {{QStringLiteral("c"), p.codigo}})
             .isNull()) {
        ++r.ignoradas;   // a stored product is never changed
        return;
    }
    const QString sqlGrupo = QStringLiteral("select codigo_grupo1 from nivel_grupo1 where grupo1 = :g order by codigo_grupo1 limit 1");
    QVariant grupo = primeiro(conn, sqlGrupo, {{QStringLiteral("g"), p.grupo}});
    if (grupo.isNull()) {
        registers::insereGrupo(conn, 1, p.grupo, 0);
        grupo = primeiro(conn, sqlGrupo, {{QStringLiteral("g"), p.grupo}});
    }
    const QVariant id = primeiro(
        conn,
        QStringLiteral("insert into produtos (codigo_grupo1, descricao, codigo_produto, paga_comissao, multiplo_entrada, aplicacao,"
                       " unidade_entrada, unidade_saida, tabela_icm, ncm, tabela_sit_tributaria, peso_liquido, peso_bruto, gera_nf)"
                       " values (:g, :d, :c, 'SIM', 1, :a, :u, :u, 1, :n, :s, 0, 0, 'SIM') returning id_produto"),
        {{QStringLiteral("g"), grupo}, {QStringLiteral("d"), p.descricao}, {QStringLiteral("c"), p.codigo},
         {QStringLiteral("a"), p.aplicacao}, {QStringLiteral("u"), un}, {QStringLiteral("n"), p.ncm},
         {QStringLiteral("s"), p.situacao}});
    const QString sqlMarca = QStringLiteral("select codigo from marca where marca = :m order by codigo limit 1");
    QVariant marca = primeiro(conn, sqlMarca, {{QStringLiteral("m"), p.marca}});
    if (marca.isNull())
        marca = primeiro(conn, QStringLiteral("insert into marca (marca) values (:m) returning codigo"), {{QStringLiteral("m"), p.marca}});
    // The row starts empty; its quantity comes in through the stock routine, with its ledger row.
    conn.execSql(QStringLiteral("insert into estoque (codigo, codigo_marca, estoque, preco_custo, preco_varejo, markup_varejo,"
                                " custo_medio, desconto_atacado, desconto_varejo, desconto_varejo_max, desconto_atacado_max,"
                                " tipo_produto, origem, est_minimo, site)"
                                " values (:p, :m, 0, :custo, :varejo, :markup, 0, 0, 0, 0, 0, 'NORMAL', :o, 2, 'NAO')"),
                 {{QStringLiteral("p"), id}, {QStringLiteral("m"), marca}, {QStringLiteral("custo"), p.custo.toString()},
                  {QStringLiteral("varejo"), p.varejo.toString()}, {QStringLiteral("markup"), p.markup.toString()},
                  {QStringLiteral("o"), nulo(p.origem)}});
    if (!p.estoque.isZero())
        (void)registers::produtos::acertaEstoque(conn, id.toInt(), marca.toInt(), p.estoque, idUsuario, agora);
    ++r.gravadas;
}

struct LinhaNcm {
    int linha = 0;
    QString ncm, cest;
    Decimal saida, saida4, saida7, saida12;
};

// Works like confereProdutos, but no row is refused for its NCM: gravaNcm decides whether that
// code matches a classification.
std::vector<LinhaNcm> confereNcm(const Grade& grade)
{
    std::vector<LinhaNcm> out;
    QStringList erros;
    for (int i = 1; i < grade.size(); ++i) {
        const QStringList& l = grade[i];
        if (vazia(l))
            continue;
        LinhaNcm n;
        n.linha = i;
        n.ncm = celula(l, NNcm);
        n.cest = celula(l, NCest);
        // Seven characters leave no room for punctuation: "2803800" passes, while "28.038.00" has
        // nine and is refused.
        confereTamanho(n.cest, 7, QStringLiteral("CEST"), erros, i);
        const auto pct = [&](int col, const QString& campo, Decimal& destino) {
            const QString t = celula(l, col);
            if (auto v = confere(TipoValor::DescontoPercentual, campo, percentualDaCelula(t), t, kTaxa, erros, i))
                destino = *v;
        };
        pct(NSaida, QStringLiteral("Saída"), n.saida);
        pct(NSaida4, QStringLiteral("Saída 4%"), n.saida4);
        pct(NSaida7, QStringLiteral("Saída 7%"), n.saida7);
        pct(NSaida12, QStringLiteral("Saída 12%"), n.saida12);
        out.push_back(std::move(n));
    }
    if (!erros.isEmpty())
        throw ErroImportacaoPlanilha(erros);
    return out;
}

void gravaNcm(Connection& conn, const LinhaNcm& n, ResultadoPlanilha& r)
{
    const auto achadas = conn.exec(QStringLiteral("select codigo from classificacao_fiscal where classificacao = :c"),
                                   {{QStringLiteral("c"), n.ncm}}, Repeat::Never);
    // Two classifications with the same code would leave it open which one to change, so anything
    // but exactly one match counts as ignored, and the row changes nothing.
    if (achadas.rows() != 1) {
        ++r.ignoradas;
        return;
    }
    const int codigo = achadas.text(0, 0).toInt();
    // A CEST in the row decides the situation: "500" with one, "102" without. Products match by
    // the NCM text as the sheet has it. If the sheet repeats an NCM, its last row wins here and in
    // the percentages.
    conn.execSql(QStringLiteral("update produtos set tabela_sit_tributaria = :cst where ncm = :ncm"),
                 {{QStringLiteral("cst"), n.cest.isEmpty() ? QStringLiteral("102") : QStringLiteral("500")},
                  {QStringLiteral("ncm"), n.ncm}});
    if (!n.cest.isEmpty())
        conn.execSql(QStringLiteral("update classificacao_fiscal set cest = :cest where codigo = :c"),
                     {{QStringLiteral("cest"), n.cest}, {QStringLiteral("c"), codigo}});
    const Params pct{{QStringLiteral("c"), codigo},
                     {QStringLiteral("s"), n.saida.toString()},
                     {QStringLiteral("s4"), n.saida4.toString()},
                     {QStringLiteral("s7"), n.saida7.toString()},
                     {QStringLiteral("s12"), n.saida12.toString()}};
    // When the update touches no row, the classification has no "RS" row yet and one is inserted
    // with the same parameters. Empty cells were read as 0, so they replace a stored percentage
    // with 0.
    if (conn.execSql(QStringLiteral("update classificacao_fiscal_uf set saida_original = :s, saida_4 = :s4, saida_7 = :s7,"
                                    " saida_12 = :s12 where classificacao_fiscal = :c and uf = 'RS'"),
                     pct)
        == 0)
        conn.execSql(QStringLiteral("insert into classificacao_fiscal_uf (classificacao_fiscal, uf, saida_original, saida_4,"
                                    " saida_7, saida_12) values (:c, 'RS', :s, :s4, :s7, :s12)"),
                     pct);
    ++r.gravadas;
}

// Every row written in one transaction: a failure at a row undoes the whole file and names the line.
template <class L, class P, class G>
ResultadoPlanilha gravaTodas(Connection& conn, const std::vector<L>& linhas, P&& prepara, G&& grava)
{
    // Kept outside the transaction's body so that the handler below can still tell which row was
    // being written.
    int atual = 0;
    try {
        return shell::gravaEmTransacao(conn, [&] {
            // Counts and row number start afresh inside the body, so a body run a second time
            // would not add to the figures of the first.
            ResultadoPlanilha r;
            atual = 0;
            prepara();
            for (const L& l : linhas) {
                atual = l.linha;
                grava(l, r);
            }
            return r;
        });
    } catch (const std::exception& e) {
        falhaNaLinha(atual, e);
    }
}

} // namespace

// The characters are taken by position after trimming: "160" gives "500", while "60" alone has
// only "0" from its second character on and gives "102".
QString situacaoTributaria(const QString& origemCst)
{
    return origemCst.trimmed().mid(1, 2) == QLatin1String("60") ? QStringLiteral("500") : QStringLiteral("102");
}

std::optional<Decimal> numeroDaCelula(const QString& texto)
{
    const QString t = texto.trimmed();
    // An empty cell is a value, 0, and not an error; only text that cannot be read as a number
    // gives nothing.
    if (t.isEmpty())
        return Decimal();
    return shell::leNumero(t, true).valor;
}

std::optional<Decimal> percentualDaCelula(const QString& texto)
{
    QString t = texto.trimmed();
    // The sign is optional. "12,5 %" loses it, and the space left over is trimmed by
    // numeroDaCelula; a lone "%" ends as empty text and so as 0.
    const qsizetype pct = t.indexOf(u'%');
    if (pct >= 0)
        t.remove(pct, 1);
    return numeroDaCelula(t);
}

ResultadoPlanilha importaProdutos(Connection& conn, const Grade& grade, int idUsuario, const QDateTime& agora)
{
    // Checked before the transaction opens, so a refused sheet takes no lock.
    const auto linhas = confereProdutos(grade);
    QVariant un;
    return gravaTodas(
        conn, linhas,
        [&] {
            // Codes are checked and created under the products' numbering lock, so two workstations
            // importing the same list cannot store one code twice.
            conn.execSql(QStringLiteral("select pg_advisory_xact_lock(:area, :chave)"),
                         {{QStringLiteral("area"), registers::produtos::bloqueio::kArea},
                          {QStringLiteral("chave"), registers::produtos::bloqueio::kCodigoProduto}});
            un = unidade(conn);
        },
        [&](const LinhaProduto& p, ResultadoPlanilha& r) { gravaProduto(conn, p, un, idUsuario, agora, r); });
}

ResultadoPlanilha importaNcm(Connection& conn, const Grade& grade)
{
    const auto linhas = confereNcm(grade);
    return gravaTodas(conn, linhas, [] {}, [&](const LinhaNcm& n, ResultadoPlanilha& r) { gravaNcm(conn, n, r); });
}

} // namespace kiv::conf_tool::importa
