/*
 * Loads a filtered list of stock rows, recalculates prices and markups in memory, and writes the
 * differences back to the estoque and produtos tables. carregaListaPrecos fills each row twice, as
 * current and as loaded values. Edits and percentage adjustments go through ListaPrecos::atribui,
 * which changes the current ones, and gravaListaPrecos compares the two to find what to write. The
 * rules share podeAlterar: while it is false, an assignment stores its value and nothing follows
 * from it. The order of Campo ties the parts together, since it indexes the column names, the
 * labels and the numeric columns of the query.
 */
#include "registers/estoque/ManutencaoPrecos.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "shell/Gravacao.h"
#include "registers/produtos/PesquisaProdutos.h"

#include <algorithm>

namespace kiv::registers::estoque {

using kiv::platform::RoundingMode;
using kiv::platform::db::Connection;
using kiv::platform::db::Params;
using kiv::platform::db::Repeat;
using kiv::platform::db::Transaction;

namespace {

// Indexed by Campo and pasted into the updates and the precision lookup as column names, so an
// entry must be the real column at that enum position. The select in carregaListaPrecos lists the
// same columns in the same order; a new field goes in at the same place in both, and in the labels
// of rotuloCampo.
constexpr const char* kNomes[kCampos] = {
    "estoque", "qtde_desconto", "preco_atacado", "preco_varejo", "preco_site", "preco_custo", "markup_varejo",
    "markup_atacado", "markup_site", "est_minimo", "desconto_site", "desconto_varejo", "desconto_atacado",
    "altura", "largura", "comprimento", "peso_bruto",
};

// The columns after the edited ones, in the query's order.
constexpr const char* kOutros[] = {"marca", "codigo_fabrica", "local_estoque", "custo_medio", "ativo", "site",
                                   "tipo_produto", "origem", "grupo1", "grupo2", "grupo3", "unidadeentrada",
                                   "unidadesaida", "img"};

// Tells the columns of produtos from those of estoque by enum position alone: Altura is the first
// dimension, and everything from it on is written to produtos.
bool ehProduto(Campo c)
{
    return c >= Campo::Altura;
}

// Takes a percentage off a price without rounding: 50 with a discount of 10 gives 50 - 0.1 * 50 =
// 45.
Decimal liquido(const Decimal& preco, const Decimal& desconto)
{
    return preco - desconto / Decimal(100) * preco;
}

// The markup is a percentage on top of the cost: markup 40 over cost 10 gives 0.4 * 10 + 10 = 14.
// The result is not rounded.
Decimal precoDeMarkup(const Decimal& markup, const Decimal& custo)
{
    return markup / Decimal(100) * custo + custo;
}

// Inverse of precoDeMarkup, up to rounding: price 10 over cost 3 gives 700 / 3 = 233.333, and that
// markup leads back to 9.99999, not 10. The cost is the divisor, so the caller must rule out zero
// first.
Decimal markupDePreco(const Decimal& preco, const Decimal& custo)
{
    return Decimal::divide((preco - custo) * Decimal(100), custo, 3, RoundingMode::HalfEven);
}

// Price and markup fields of a list.
Campo precoDe(PrecoAjuste p)
{
    switch (p) {
    case PrecoAjuste::Atacado: return Campo::PrecoAtacado;
    case PrecoAjuste::Site: return Campo::PrecoSite;
    case PrecoAjuste::Custo: return Campo::PrecoCusto;
    default: return Campo::PrecoVarejo;
    }
}

// Cost has no markup of its own, so Custo would land on the Varejo field. Callers keep it away:
// validaAjusteMarkup refuses it and ajustaPrecos finishes a cost adjustment before asking for a
// markup field.
Campo markupDe(PrecoAjuste p)
{
    switch (p) {
    case PrecoAjuste::Atacado: return Campo::MarkupAtacado;
    case PrecoAjuste::Site: return Campo::MarkupSite;
    default: return Campo::MarkupVarejo;
    }
}

} // namespace

const char* nomeCampo(Campo c)
{
    return kNomes[static_cast<int>(c)];
}

QString rotuloCampo(Campo c)
{
    // Same order as Campo. The labels hold accented letters, hence the fromUtf8 below instead of a
    // Latin-1 conversion.
    static const char* const rotulos[kCampos] = {
        "Estoque", "Qtde Desconto", "Preço Atacado", "Preço Varejo", "Preço Site", "Preço Custo", "Markup Varejo",
        "Markup Atacado", "Markup Site", "Estoque Mínimo", "Desconto Site", "Desconto Varejo", "Desconto Atacado",
        "Altura", "Largura", "Comprimento", "Peso Bruto",
    };
    return QString::fromUtf8(rotulos[static_cast<int>(c)]);
}

namespace {

// Shared by confereValor and leValorCampo, so that reading a typed number and bounding it agree on
// which fields may be negative.
bool aceitaSinal(Campo c)
{
    return c == Campo::Estoque || c == Campo::MarkupVarejo || c == Campo::MarkupAtacado || c == Campo::MarkupSite;
}

// Picks the kind of bound that shell::checaValor applies. The default takes in the stock level,
// the discount quantity, the minimum stock and the dimensions.
shell::TipoValor tipoDoCampo(Campo c)
{
    switch (c) {
    case Campo::PrecoAtacado:
    case Campo::PrecoVarejo:
    case Campo::PrecoSite:
    case Campo::PrecoCusto:
        return shell::TipoValor::PrecoUnitario;
    case Campo::DescontoSite:
    case Campo::DescontoVarejo:
    case Campo::DescontoAtacado:
        return shell::TipoValor::DescontoPercentual;
    case Campo::MarkupVarejo:
    case Campo::MarkupAtacado:
    case Campo::MarkupSite:
        return shell::TipoValor::Valor;
    default:
        return shell::TipoValor::QuantidadeContada;
    }
}

} // namespace

std::optional<QString> confereValor(Campo c, const Decimal& valor, const QString& rotulo,
                                    const std::optional<shell::Precisao>& precisao)
{
    // A signed field is bounded by its size only.
    return shell::checaValor(tipoDoCampo(c), rotulo, aceitaSinal(c) ? valor.abs() : valor, std::nullopt, precisao);
}

// Reads first, then bounds, and returns either a value or a message, so a caller can show the text
// as it stands. A blank text is reported as a missing field, not as a malformed number.
shell::ValorLido leValorCampo(Campo c, const QString& rotulo, QStringView texto,
                              const std::optional<shell::Precisao>& precisao)
{
    const shell::LeituraNumero l = shell::leNumero(texto, aceitaSinal(c));
    if (!l.ok()) {
        // A second reading with the sign allowed tells a negative number from text that is no
        // number at all: "-5" in a price fails the first reading and passes this one, so the
        // message can speak of the sign.
        if (!texto.trimmed().isEmpty() && !aceitaSinal(c) && shell::leNumero(texto, true).ok())
            return {std::nullopt, QStringLiteral("O campo %1 não pode ser negativo.").arg(rotulo)};
        return {std::nullopt, texto.trimmed().isEmpty() ? QStringLiteral("O campo %1 é obrigatório.").arg(rotulo)
                                                        : QStringLiteral("O campo %1: %2").arg(rotulo, l.motivo)};
    }
    if (auto m = confereValor(c, *l.valor, rotulo, precisao))
        return {std::nullopt, *m};
    return {l.valor, {}};
}

// The net prices are worked out from the current values at each call, so they follow edits and
// adjustments without being stored or refreshed.
Decimal LinhaPreco::liquidoVarejo() const { return liquido(atual[Campo::PrecoVarejo], atual[Campo::DescontoVarejo]); }
Decimal LinhaPreco::liquidoAtacado() const { return liquido(atual[Campo::PrecoAtacado], atual[Campo::DescontoAtacado]); }
Decimal LinhaPreco::liquidoSite() const { return liquido(atual[Campo::PrecoSite], atual[Campo::DescontoSite]); }

// Stores the value before running the rule, because the rule reads the row and has to see the new
// number. Fields outside both groups, such as stock, discounts and dimensions, are just stored.
void ListaPrecos::atribui(LinhaPreco& linha, Campo campo, const Decimal& valor)
{
    linha.atual[campo] = valor;
    switch (campo) {
    case Campo::MarkupVarejo:
    case Campo::MarkupAtacado:
    case Campo::MarkupSite:
    // A new cost keeps the markups and moves the prices: with markup 50, raising the cost from 20
    // to 22 takes the price from 30 to 33.
    case Campo::PrecoCusto:
        altera_markup(linha);
        break;
    case Campo::PrecoVarejo:
    case Campo::PrecoAtacado:
    case Campo::PrecoSite:
        altera_preco(linha);
        break;
    default:
        break;
    }
}

// Rebuilds all three prices, whichever markup or cost was assigned. The prices are set through
// atribui, which calls altera_preco; that returns at once because podeAlterar is false, so the
// markups just used are not recalculated from their own result.
void ListaPrecos::altera_markup(LinhaPreco& linha)
{
    if (!podeAlterar)
        return;
    podeAlterar = false;
    const Decimal custo = linha.atual[Campo::PrecoCusto];
    // With no cost there is nothing to apply a markup to; the formula would turn every price into
    // 0, so the prices stay as they are.
    if (!custo.isZero()) {
        atribui(linha, Campo::PrecoVarejo, precoDeMarkup(linha.atual[Campo::MarkupVarejo], custo));
        atribui(linha, Campo::PrecoAtacado, precoDeMarkup(linha.atual[Campo::MarkupAtacado], custo));
        atribui(linha, Campo::PrecoSite, precoDeMarkup(linha.atual[Campo::MarkupSite], custo));
    }
    podeAlterar = true;
}

// Mirror of altera_markup: all three markups are recalculated from the prices, and the guard keeps
// those assignments from rewriting the prices with rounded markups.
void ListaPrecos::altera_preco(LinhaPreco& linha)
{
    if (!podeAlterar)
        return;
    podeAlterar = false;
    const Decimal custo = linha.atual[Campo::PrecoCusto];
    // markupDePreco divides by the cost, so a row with cost 0 keeps its old markups.
    if (!custo.isZero()) {
        atribui(linha, Campo::MarkupVarejo, markupDePreco(linha.atual[Campo::PrecoVarejo], custo));
        atribui(linha, Campo::MarkupAtacado, markupDePreco(linha.atual[Campo::PrecoAtacado], custo));
        atribui(linha, Campo::MarkupSite, markupDePreco(linha.atual[Campo::PrecoSite], custo));
    }
    podeAlterar = true;
}

Decimal percentual(const QString& texto)
{
    return Decimal::tryParse(texto, QLatin1Char(',')).value_or(Decimal());
}

// A defined markup leaves the markup as the single base; otherwise the sale price and the cost are
// offered. The cost itself is adjusted without a base, so Custo enables none, as does having no
// price chosen.
BasesHabilitadas habilita(PrecoAjuste preco, bool definido)
{
    if (preco == PrecoAjuste::Custo || preco == PrecoAjuste::Nenhum)
        return {};
    if (definido)
        return {false, false, true};
    return {true, true, false};
}

QString validaAjustePreco(PrecoAjuste preco, BaseAjuste base, const QString& percentualTexto)
{
    if (preco == PrecoAjuste::Nenhum)
        return QStringLiteral("Selecione um preço para alterar");
    // Adjusting the cost needs no base, because ajustaPrecos applies the percentage to the cost
    // directly.
    if (preco != PrecoAjuste::Custo && base == BaseAjuste::Nenhuma)
        return QStringLiteral("Selecione baseado em que o preço deve ser alterado");
    // The markup base uses the percentage stored in each row, so the box may stay empty for it.
    if (base != BaseAjuste::Markup && percentualTexto.isEmpty())
        return QStringLiteral("Campo percentual obrigatório");
    return {};
}

QString validaAjusteMarkup(PrecoAjuste markup, const QString& percentualTexto)
{
    if (markup == PrecoAjuste::Nenhum || markup == PrecoAjuste::Custo)
        return QStringLiteral("Selecione um markup para alterar");
    if (percentualTexto.isEmpty())
        return QStringLiteral("Campo percentual obrigatório");
    return {};
}

// Changes the chosen price of every row in memory; nothing reaches the database before
// gravaListaPrecos. The assignments run with the rules on, so a row's other prices or markups can
// move along with the chosen one.
void ajustaPrecos(ListaPrecos& lista, PrecoAjuste preco, BaseAjuste base, const Decimal& p, const Progresso& progresso)
{
    const Decimal c = p / Decimal(100);
    const int total = static_cast<int>(lista.linhas.size());
    int feitas = 0;
    for (auto& l : lista.linhas) {
        // Called before the row is handled, so the count runs from 0 to total - 1 and the total
        // itself is not reported.
        if (progresso)
            progresso(feitas++, total);
        const Decimal custo = l.atual[Campo::PrecoCusto];
        if (preco == PrecoAjuste::Custo) {
            // The rule behind the cost then rebuilds the three prices from the unchanged markups.
            lista.atribui(l, Campo::PrecoCusto, custo * c + custo);
            continue;
        }
        const Campo campo = precoDe(preco);
        switch (base) {
        // Price 50 with p = 10 becomes 55, and altera_preco then brings the markups in line with
        // it.
        case BaseAjuste::PrecoVenda: {
            const Decimal atual = l.atual[campo];
            lista.atribui(l, campo, atual * c + atual);
            break;
        }
        case BaseAjuste::PrecoCusto:
            lista.atribui(l, campo, custo * c + custo);
            // Comes after the price so that the markup ends as exactly p, not as the 3-place value
            // the price rule derived from it. This assignment in turn rebuilds the prices: cost 20
            // and p = 30 give 26 by both ways.
            lista.atribui(l, markupDe(preco), p);
            break;
        case BaseAjuste::Markup:
            // p plays no part here. Without the test for zero cost, the formula would overwrite
            // the price with 0.
            if (!custo.isZero())
                lista.atribui(l, campo, precoDeMarkup(l.atual[markupDe(preco)], custo));
            break;
        case BaseAjuste::Nenhuma:
            break;
        }
    }
}

void ajustaMarkup(ListaPrecos& lista, PrecoAjuste markup, const Decimal& p, const Progresso& progresso)
{
    const Decimal c = p / Decimal(100);
    const int total = static_cast<int>(lista.linhas.size());
    int feitas = 0;
    // The rules are held off for the whole loop, so the other two lists keep their prices and
    // markups. With them on, the price assignment would recalculate all three markups and the
    // markup assignment all three prices.
    lista.podeAlterar = false;
    for (auto& l : lista.linhas) {
        if (progresso)
            progresso(feitas++, total);
        const Decimal custo = l.atual[Campo::PrecoCusto];
        lista.atribui(l, precoDe(markup), custo * c + custo);
        lista.atribui(l, markupDe(markup), p);
    }
    lista.podeAlterar = true;
}

// Collects characters up to and including a blank, then trims it off: "PARAFUSO 10 MM" gives three
// words. An empty text gives one empty word, and a trailing blank adds an empty word at the end.
QStringList palavrasDescricao(const QString& texto)
{
    QStringList out;
    QString atual;
    for (const QChar ch : texto) {
        atual += ch;
        if (ch == QLatin1Char(' ')) {
            out << atual.trimmed();
            atual.clear();
        }
    }
    // The last word ends with the text.
    if (!atual.isEmpty() || texto.isEmpty() || texto.endsWith(QLatin1Char(' ')))
        out << atual.trimmed();
    return out;
}

// Builds one select from the filter, appending a condition only for criteria that are set, and
// turns each result row into a LinhaPreco. Columns are read by position, so the select list, the
// Campo order and kOutros must stay in step.
ListaPrecos carregaListaPrecos(Connection& conn, const FiltroPrecos& f)
{
    using kiv::registers::produtos::padraoContido;
    using kiv::registers::produtos::padraoInicia;
    const bool barras = f.parametro == QLatin1String("CODIGO BARRAS");
    QString sql = QStringLiteral(
        "select p.id_produto, e.codigo_marca, p.codigo_produto, p.descricao, e.disposicao,"
        " e.estoque, e.qtde_desconto, e.preco_atacado, e.preco_varejo, e.preco_site, e.preco_custo,"
        " e.markup_varejo, e.markup_atacado, e.markup_site, e.est_minimo, e.desconto_site, e.desconto_varejo,"
        " e.desconto_atacado, p.altura, p.largura, p.comprimento, p.peso_bruto,"
        " rtrim(m.marca), e.codigo_fabrica, p.local_estoque, e.custo_medio, e.ativo, e.site, e.tipo_produto, e.origem,"
        " g1.grupo1, g2.grupo2, g3.grupo3, ue.abreviatura as unidadeentrada, us.abreviatura as unidadesaida,"
        " (select count(*) from produtos_imagem i where i.id_produto = p.id_produto) as img"
        " from produtos p left join estoque e on e.codigo = p.id_produto"
        " left join marca m on e.codigo_marca = m.codigo"
        " left join nivel_grupo1 g1 on g1.codigo_grupo1 = p.codigo_grupo1"
        " left join nivel_grupo2 g2 on g2.codigo_grupo2 = p.codigo_grupo2"
        " left join nivel_grupo3 g3 on g3.codigo_grupo3 = p.codigo_grupo3"
        " left join unidadeprod ue on ue.codigo = p.unidade_entrada"
        " left join unidadeprod us on us.codigo = p.unidade_saida");
    // Joined for the barcode search only, since the join returns a product once per barcode it
    // has.
    if (barras)
        sql += QStringLiteral(" left join produtos_codigo_barras b on b.id_produto = p.id_produto");
    // Also drops products that have no stock row: the left join gives them a null ativo, which
    // does not equal 'SIM'.
    sql += QStringLiteral(" where e.ativo = 'SIM'");
    Params p;
    int n = 0;
    // Binds a value under the next free name (p1, p2 and so on) and returns its placeholder, so
    // filter text travels as a parameter and is not pasted into the statement.
    const auto param = [&](const QVariant& v) -> QString {
        const QString nome = QStringLiteral("p%1").arg(++n);
        p.add(nome).setValue(v);
        return QLatin1Char(':') + nome;
    };
    const auto padrao = [&](const QString& t) { return f.inicia ? padraoInicia(t) : padraoContido(t); };
    // "MARCAS" matches none of these branches: it adds no text condition and only decides the sort
    // order further down.
    if (!f.argumento.isEmpty()) {
        if (f.parametro == QLatin1String("CODIGO PRODUTO"))
            sql += QStringLiteral(" and upper(p.codigo_produto) like ") + param(padrao(f.argumento.toUpper()));
        else if (barras)
            sql += QStringLiteral(" and upper(b.codigo_barras) like ") + param(padrao(f.argumento.toUpper()));
        else if (f.parametro == QLatin1String("CODIGO FABRICA"))
            sql += QStringLiteral(" and upper(e.codigo_fabrica) like ") + param(padrao(f.argumento.toUpper()));
        else if (f.parametro == QStringLiteral("DESCRIÇÃO")) {
            const QStringList ws = palavrasDescricao(f.argumento);
            for (int i = 0; i < ws.size(); ++i) {
                // Every word must occur, in whatever order, since the conditions are joined by
                // "and". With f.inicia only the first word is tied to the start of the
                // description; the later ones may stand anywhere.
                const bool contido = !f.inicia || i > 0;
                sql += QStringLiteral(" and coalesce(p.descricao, '') like ")
                       + param(contido ? padraoContido(ws[i]) : padraoInicia(ws[i]));
            }
        }
    }
    // The coalesce keeps products without a description in the list; a null compared with "not
    // like" is neither true nor false, and the row would be lost.
    if (!f.menos.isEmpty())
        sql += QStringLiteral(" and upper(coalesce(p.descricao, '')) not like ") + param(padraoContido(f.menos.toUpper()));
    if (!f.disposicao.isEmpty())
        sql += QStringLiteral(" and upper(e.disposicao) like ") + param(padraoContido(f.disposicao.toUpper()));
    // A subselect instead of a join, so a product with several matching supplier codes is still
    // listed once.
    if (!f.codFornecedor.isEmpty())
        sql += QStringLiteral(" and p.id_produto in (select codigo from fornec_itens_estoque where codigo_prod_fornec like ")
               + param(padraoContido(f.codFornecedor)) + QLatin1Char(')');
    if (f.grupos.grupo1 > 0)
        sql += QStringLiteral(" and p.codigo_grupo1 = ") + param(f.grupos.grupo1);
    if (f.grupos.grupo2 > 0)
        sql += QStringLiteral(" and p.codigo_grupo2 = ") + param(f.grupos.grupo2);
    if (f.grupos.grupo3 > 0)
        sql += QStringLiteral(" and p.codigo_grupo3 = ") + param(f.grupos.grupo3);
    if (f.marca > 0)
        sql += QStringLiteral(" and e.codigo_marca = ") + param(f.marca);
    if (f.localEstoque != QLatin1String("TODOS"))
        sql += QStringLiteral(" and p.local_estoque = ") + param(f.localEstoque);
    if (f.atualizaSite != QLatin1String("TODOS"))
        sql += QStringLiteral(" and e.site = ") + param(f.atualizaSite);
    if (f.origem != QLatin1String("TODOS"))
        sql += QStringLiteral(" and e.origem = ") + param(f.origem);
    // Any value other than "SIM" and "NAO" leaves the type unfiltered. The coalesce makes a
    // missing type count as not own production.
    if (f.prodPropria == QLatin1String("SIM"))
        sql += QStringLiteral(" and e.tipo_produto = 'PRODUÇÃO PRÓPRIA'");
    else if (f.prodPropria == QLatin1String("NAO"))
        sql += QStringLiteral(" and coalesce(e.tipo_produto, '') <> 'PRODUÇÃO PRÓPRIA'");
    sql += QStringLiteral(" order by p.descricao, rtrim(m.marca), p.id_produto, e.codigo_marca");

    const auto r = conn.exec(sql, p, Repeat::IfSafe);
    ListaPrecos lista;
    for (int i = 0; i < r.rows(); ++i) {
        LinhaPreco l;
        l.idProduto = r.text(i, 0).toInt();
        l.codigoMarca = r.text(i, 1).toInt();
        l.atual.codigoProduto = textoDe(r, i, 2);
        l.atual.descricao = textoDe(r, i, 3);
        l.atual.disposicao = textoDe(r, i, 4);
        // Columns 0 to 4 are the keys and texts, so field c sits at 5 + c, and the kOutros columns
        // start at 5 + 17 = 22.
        for (int c = 0; c < kCampos; ++c)
            l.atual.num[static_cast<size_t>(c)] = cellDecimal(r, i, 5 + c);
        for (int c = 0; c < static_cast<int>(std::size(kOutros)); ++c)
            l.outros.insert(QLatin1String(kOutros[c]), textoDe(r, i, 5 + kCampos + c));
        // Copied once all editable values are in place. A value filled in after this would look
        // like a user's change and be saved and logged.
        l.carregado = l.atual;
        lista.linhas.push_back(std::move(l));
    }
    const auto chave = [&](const LinhaPreco& l) -> QString {
        if (f.parametro == QLatin1String("CODIGO PRODUTO"))
            return l.atual.codigoProduto;
        if (f.parametro == QLatin1String("MARCAS"))
            return l.outros.value(QStringLiteral("marca")).toString();
        if (f.parametro == QLatin1String("CODIGO FABRICA"))
            return l.outros.value(QStringLiteral("codigo_fabrica")).toString();
        return l.atual.descricao;
    };
    // Sorts by the searched column in QString order, which compares character codes and may differ
    // from the database's collation. The sort is stable, so equal keys keep the query's order by
    // description, brand and ids; a barcode search keeps that order outright.
    if (!barras)
        std::stable_sort(lista.linhas.begin(), lista.linhas.end(),
                         [&](const LinhaPreco& a, const LinhaPreco& b) { return chave(a) < chave(b); });
    return lista;
}

// Drops trailing zeros after the comma: "12,500" becomes "12,5" and "10,000" becomes "10". The
// test for a comma protects whole numbers, since "100" would otherwise shrink to "1".
QString textoLog(const Decimal& d)
{
    QString t = d.toString(QLatin1Char(','));
    if (t.contains(QLatin1Char(','))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char(',')))
            t.chop(1);
    }
    return t;
}

namespace {

// The wording of one field's log row: texto stands between the product description and the old
// value, motivo is stored as the reason.
struct TextoLog {
    Campo campo;
    const char* texto;
    const char* motivo;
};
// The minimum stock and the dimensions have no entry, so changes to them are saved without a log
// row.
constexpr TextoLog kLogs[] = {
    {Campo::Estoque, " ALTERADO O ESTOQUE DE ", "ALTERAÇÃO DE ESTOQUE"},
    {Campo::QtdeDesconto, " ALTERADO QTD PARA DESCONTO DE ", "ALTERAÇÃO DE ESTOQUE"},
    {Campo::PrecoAtacado, " ALTERADO O PRECO ATACADO DE ", "ALTERAÇÃO DE PRECO"},
    {Campo::PrecoVarejo, " ALTERADO O PRECO VAREJO DE ", "ALTERAÇÃO DE PRECO"},
    {Campo::PrecoSite, " ALTERADO O PRECO SITE DE ", "ALTERAÇÃO DE PRECO"},
    {Campo::PrecoCusto, " ALTERADO O PRECO CUSTO DE ", "ALTERAÇÃO DE PRECO"},
    {Campo::MarkupVarejo, " ALTERADO O MARKUP VAREJO DE ", "ALTERAÇÃO DE MARKUP"},
    {Campo::MarkupAtacado, " ALTERADO O MARKUP ATACADO DE ", "ALTERAÇÃO DE MARKUP"},
    {Campo::MarkupSite, " ALTERADO O MARKUP SITE DE ", "ALTERAÇÃO DE MARKUP"},
    {Campo::DescontoSite, " ALTERADO O DESCONTO SITE DE ", "ALTERAÇÃO DE PREÇO"},
    {Campo::DescontoVarejo, " ALTERADO O DESCONTO VAREJO DE ", "ALTERAÇÃO DE PREÇO"},
    {Campo::DescontoAtacado, " ALTERADO O DESCONTO ATACADO DE ", "ALTERAÇÃO DE PREÇO"},
};

const TextoLog* textoDoCampo(Campo c)
{
    for (const auto& t : kLogs)
        if (t.campo == c)
            return &t;
    return nullptr;
}

// Each of the four prices has its own date column in estoque, set on a change; null means the
// field has none.
const char* colunaData(Campo c)
{
    switch (c) {
    case Campo::PrecoCusto: return "atualizadoc";
    case Campo::PrecoVarejo: return "atualizadov";
    case Campo::PrecoAtacado: return "atualizadoa";
    case Campo::PrecoSite: return "atualizados";
    default: return nullptr;
    }
}

} // namespace

// Works in two passes: the first checks every changed value outside the transaction, the second
// locks and writes row by row. Prices or markups moved by a rule differ from the loaded ones too,
// so they are checked, written and logged like typed ones.
void gravaListaPrecos(Connection& conn, const ListaPrecos& lista, const UsuarioLogado& usuario, const QDateTime& agora)
{
    if (lista.linhas.empty())
        return;
    static const QString kTabela = QStringLiteral("MANUT. PREÇO");
    // Bounded before anything is written, each value within its own column.
    std::array<std::optional<std::optional<shell::Precisao>>, kCampos> precisoes;
    for (const auto& l : lista.linhas)
        for (int i = 0; i < kCampos; ++i) {
            const auto c = static_cast<Campo>(i);
            if (l.atual[c] == l.carregado[c])
                continue;
            // The outer optional says whether the column was looked up already, the inner one is
            // the answer, which may be absent. A column is thus queried at most once per save, and
            // only if some row changed it.
            auto& precisao = precisoes[static_cast<size_t>(i)];
            if (!precisao)
                precisao = shell::precisaoColuna(conn, ehProduto(c) ? QStringLiteral("produtos") : QStringLiteral("estoque"),
                                                 QString::fromLatin1(nomeCampo(c)));
            if (auto m = confereValor(c, l.atual[c], rotuloCampo(c), *precisao))
                throw shell::GravacaoRecusada(QStringLiteral("Produto %1: %2").arg(l.atual.codigoProduto.trimmed(), *m));
        }
    Transaction tx(conn);
    // The stock rows in the one order every road takes them, before the first is changed.
    QList<produtos::ChaveEstoque> chaves;
    // Unchanged rows are included, because each row of the list gets an update below.
    for (const auto& l : lista.linhas)
        chaves.append({l.idProduto, l.codigoMarca});
    produtos::travaEstoques(conn, chaves);
    for (const auto& l : lista.linhas) {
        const Params chave{{QStringLiteral("p"), l.idProduto}, {QStringLiteral("m"), l.codigoMarca}};
        // Reads the quantity again now that the row is locked; the loaded one may be out of date.
        // A null quantity counts as 0.
        const auto trava = conn.exec(QStringLiteral("select coalesce(estoque, 0) from estoque"
                                                    " where codigo = :p and codigo_marca = :m for update"),
                                     chave, Repeat::Never);
        // Gives texts such as "PRODUTO X ALTERADO O PRECO VAREJO DE 10 PARA 12,5". The description
        // is the new one if it was changed in the same save.
        const auto log = [&](const char* texto, const QString& de, const QString& para, const char* motivo) {
            gravaLog(conn, {usuario.nome, kTabela,
                            QStringLiteral("PRODUTO ") + l.atual.descricao + QString::fromUtf8(texto) + de
                                + QStringLiteral(" PARA ") + para,
                            QString::fromUtf8(motivo)});
        };

        // Both columns are written when either differs, but only a changed code is logged.
        if (l.atual.descricao != l.carregado.descricao || l.atual.codigoProduto != l.carregado.codigoProduto) {
            Params p{{QStringLiteral("id"), l.idProduto}};
            p.add(QStringLiteral("descricao")).setAsString(l.atual.descricao);
            p.add(QStringLiteral("codigo")).setAsString(l.atual.codigoProduto);
            conn.execSql(QStringLiteral("update produtos set descricao = :descricao, codigo_produto = :codigo"
                                        " where id_produto = :id"),
                         p);
            if (l.atual.codigoProduto != l.carregado.codigoProduto)
                log(" ALTERADO O CODIGO DE ", l.carregado.codigoProduto, l.atual.codigoProduto, "ALTERAÇÃO DE CODIGO");
        }

        // Written for every row, changed or not. It also keeps the set list from being empty, so
        // the update below is valid SQL even when no field changed.
        QStringList sets{QStringLiteral("atualizado_site = null")};
        QStringList setsProduto;
        // Starts with the key parameters p and m of the where clause; field values are added under
        // their column names, which do not clash with those two.
        Params p = chave;
        for (int i = 0; i < kCampos; ++i) {
            const auto c = static_cast<Campo>(i);
            if (l.atual[c] == l.carregado[c])
                continue;
            const QString col = QString::fromLatin1(nomeCampo(c));
            // The quantity on hand has one writer, the products area's stock routine (below).
            if (c != Campo::Estoque) {
                p.add(col).setAsDecimal(l.atual[c]);
                (ehProduto(c) ? setsProduto : sets) << col + QStringLiteral(" = :") + col;
            }
            if (const char* data = colunaData(c)) {
                sets << QString::fromLatin1(data) + QStringLiteral(" = :hoje");
                p.add(QStringLiteral("hoje")).setAsDate(agora.date());
            }
            if (const auto* t = textoDoCampo(c))
                log(t->texto, textoLog(l.carregado[c]), textoLog(l.atual[c]), t->motivo);
            // Reached only if the user changed the quantity. Without a stock row there is nothing
            // to correct, and no movement is posted.
            if (c == Campo::Estoque && trava.rows() > 0) {
                // Measured against the stored quantity under the lock, not the one read earlier.
                const Decimal diferenca = l.atual[c] - cellDecimal(trava, 0, 0);
                if (!diferenca.isZero()) {
                    LancamentoAcerto a;
                    a.idProduto = l.idProduto;
                    a.codigoMarca = l.codigoMarca;
                    // The code carries the direction and qtde the size. Typing 15 while 12 is
                    // stored posts 3 under 4890; typing 9 posts 3 under 8890. The quantity loaded
                    // earlier does not enter into it.
                    a.codigoMovimento = diferenca > Decimal() ? QStringLiteral("4890") : QStringLiteral("8890");
                    a.qtde = diferenca.abs();
                    a.numDocumento = numeroDocumento(agora);
                    a.idUsuario = usuario.id;
                    a.novo = l.atual[c];
                    (void)produtos::lancaEstoque(conn, a);
                }
            }
        }
        if (l.atual.disposicao != l.carregado.disposicao) {
            sets << QStringLiteral("disposicao = :disposicao");
            p.add(QStringLiteral("disposicao")).setAsString(l.atual.disposicao);
        }
        conn.execSql(QStringLiteral("update estoque set ") + sets.join(QStringLiteral(", "))
                         + QStringLiteral(" where codigo = :p and codigo_marca = :m"),
                     p);
        // produtos is touched only when a dimension changed.
        if (!setsProduto.isEmpty()) {
            // Same parameters: the stock ones are simply not used by this statement.
            Params pp{{QStringLiteral("p"), l.idProduto}};
            // Starts at the first dimension and repeats the comparison of the loop above, so every
            // placeholder in setsProduto gets its value and pp holds nothing else but the product
            // id.
            for (int i = static_cast<int>(Campo::Altura); i < kCampos; ++i) {
                const auto c = static_cast<Campo>(i);
                if (l.atual[c] != l.carregado[c])
                    pp.add(QString::fromLatin1(nomeCampo(c))).setAsDecimal(l.atual[c]);
            }
            conn.execSql(QStringLiteral("update produtos set ") + setsProduto.join(QStringLiteral(", "))
                             + QStringLiteral(" where id_produto = :p"),
                         pp);
        }
    }
    // Reached only after every row went through; an exception in any row skips the commit for the
    // whole list.
    tx.commit();
}

} // namespace kiv::registers::estoque
