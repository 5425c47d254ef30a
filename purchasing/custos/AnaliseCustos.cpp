/*
 * Works out new unit costs and sale prices for the items of an incoming invoice and saves them to
 * the stock rows. regrasDaEmpresa supplies the rules, buscaAnalise builds one LinhaAnalise per
 * item, the edita functions keep markup, price, discount and net price in step while the user
 * changes them, and gravaAnalise writes the result. Each line remembers the values it was loaded
 * with, and the save compares against them to decide what to write and log. Lines are saved in
 * separate transactions, and the invoice is marked as analysed only after the last one, so an
 * interrupted save can be run again.
 */
#include "purchasing/custos/AnaliseCustos.h"

#include "platform/db/Connection.h"
#include "platform/db/ResultRows.h"
#include "platform/db/RowValues.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "shell/Gravacao.h"
#include "shell/Valores.h"
#include "registers/produtos/MovimentoEstoque.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <libpq-fe.h>

namespace kiv::purchasing::custos {

using platform::db::Connection;
using platform::db::Params;
using platform::db::PgResult;
using platform::db::Repeat;

namespace {

QString s(const char* t) { return QString::fromUtf8(t); }

// The stock row's columns an analysis writes, as one text: read at "Buscar" and again under the
// row's lock, so a row another analysis or desk changed meanwhile is not written over.
QString precosEstoque(const char* alias)
{
    const QString a = QString::fromLatin1(alias) + QLatin1Char('.');
    QStringList colunas;
    // Both readings must list the same columns in the same order, because the texts are compared
    // as a whole.
    for (const char* c : {"preco_custo", "custo_medio", "preco_varejo", "preco_atacado", "preco_site", "markup_varejo",
                          "markup_atacado", "markup_site", "desconto_varejo", "desconto_atacado", "desconto_site"})
        colunas << QStringLiteral("coalesce(%1%2::text, '')").arg(a, QString::fromLatin1(c));
    // concat_ws leaves nulls out, so each column is first turned into an empty text to keep its
    // place. Otherwise a null followed by 5 and a 5 followed by a null would both read "5", and a
    // changed row would pass as unchanged.
    return QStringLiteral("concat_ws('|', ") + colunas.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The columns of a result by name.
class Linha {
public:
    // Holds references to the result and the column map, so both must outlive the object. This is
    // why callers keep the map in a named variable instead of passing the call to colunas
    // directly.
    Linha(const PgResult& r, const QHash<QString, int>& colunas, int i) : m_r(r), m_i(i), m_col(colunas) {}
    // Name -> column of a result, read once for all its rows.
    [[nodiscard]] static QHash<QString, int> colunas(const PgResult& r)
    {
        QHash<QString, int> out;
        const QList<platform::db::ResultColumn> cs = platform::db::resultColumns(r);
        // If two columns had the same name the later one would win, so the selects read through
        // this class must give their columns distinct names.
        for (int c = 0; c < cs.size(); ++c)
            out.insert(cs.at(c).name, c);
        return out;
    }
    [[nodiscard]] QString texto(const char* coluna) const
    {
        const int c = m_col.value(QString::fromLatin1(coluna), -1);
        // A name missing from the result reads as empty, the same as a null, so a misspelt column
        // raises no error here.
        return c < 0 || m_r.isNull(m_i, c) ? QString() : m_r.text(m_i, c).trimmed();
    }
    [[nodiscard]] Decimal dec(const char* coluna) const { return platform::db::decimalOfText(texto(coluna)); }
    [[nodiscard]] int inteiro(const char* coluna) const { return platform::db::intOfText(texto(coluna)); }

private:
    const PgResult& m_r;
    int m_i;
    const QHash<QString, int>& m_col;
};

// A value for the log as a plain number: all its places, no trailing zeros, the regional comma.
QString numeroLog(const Decimal& v)
{
    QString t = v.toString(QLatin1Char(','));
    // Zeros are cut only after a comma, so "12,50" becomes "12,5" and "10,00" becomes "10", while
    // "100" stays whole.
    if (t.contains(QLatin1Char(','))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char(',')))
            t.chop(1);
    }
    return t;
}

// Case and outer spaces do not matter, and every other text counts as not defined, the empty one
// included.
bool naoDefinido(const QString& modo) { return modo.trimmed().compare(QLatin1String("DEFINIDO"), Qt::CaseInsensitive) != 0; }

// Price after the discount and markup after it; the retail list rounds both to 2 places.
void liquidos(LinhaAnalise& l, Lista lista)
{
    // Must run after any change to sugerido, desconto or custoNovo, since it derives both net
    // values from them. A price of 19.99 with 10 % off gives 17.991, kept as it is for the
    // wholesale and site lists and rounded to 17.99 for retail.
    ListaPreco& p = l.lista(lista);
    const bool varejo = lista == Lista::Varejo;
    p.liquido = p.sugerido - p.desconto / 100 * p.sugerido;
    if (varejo)
        p.liquido = p.liquido.round(2);
    // Taken from the net price after its rounding, so the retail markup matches the price shown.
    // When no markup can be computed it becomes 0.
    const auto m = markupSobreCusto(p.liquido, l.custoNovo);
    p.markupLiquido = m.ok() ? (varejo ? m.valor->round(2) : *m.valor) : Decimal();
}

void sugeridoDoMarkup(LinhaAnalise& l, Lista lista)
{
    // A cost of 50 with a markup of 40 gives 70. When markup times cost is not above zero the
    // suggestion is 0, not the bare cost.
    ListaPreco& p = l.lista(lista);
    p.sugerido = p.markup * l.custoNovo > Decimal() ? l.custoNovo * (1 + p.markup / 100) : Decimal();
}

} // namespace

// Reads the single company row that limit 1 returns; without one the default rules of
// RegrasAnalise are returned and no error is raised.
RegrasAnalise regrasDaEmpresa(Connection& conn)
{
    const auto r = conn.exec(s("select icms_entrada, ipi_entrada, st_entrada, piscofins_entrada, aliqpispasep, aliqcofins,"
                               " markup_varejo, markup_atacado, markup_site from empresa limit 1"),
                             {}, Repeat::IfSafe);
    RegrasAnalise g;
    if (r.rows() == 0)
        return g;
    const auto colunasEmpresa = Linha::colunas(r);
    const Linha e(r, colunasEmpresa, 0);
    g.custo = RegrasCusto::daEmpresa(e.texto("icms_entrada"), e.texto("ipi_entrada"), e.texto("st_entrada"),
                                     e.texto("piscofins_entrada"), e.dec("aliqpispasep"), e.dec("aliqcofins"));
    // A list set to "DEFINIDO" keeps its stored price in buscaAnalise and has its markup derived;
    // the other lists derive the price from the stored markup.
    g.varejoDefinido = !naoDefinido(e.texto("markup_varejo"));
    g.atacadoDefinido = !naoDefinido(e.texto("markup_atacado"));
    g.siteDefinido = !naoDefinido(e.texto("markup_site"));
    return g;
}

// Validates the search, finds the invoice, loads its items and computes every line without writing
// anything. On each error path linhas ends up empty and erro is set, so a caller never receives
// part of an invoice.
AnaliseCarregada buscaAnalise(Connection& conn, const BuscaAnalise& b, const RegrasAnalise& regras)
{
    AnaliseCarregada a;
    bool numeroOk = false;
    const qint64 numero = b.numero.trimmed().toLongLong(&numeroOk);
    // Blank fields are told apart from a wrong number: an empty number asks for the fields to be
    // filled, while a text such as "12A" goes on and ends as document not found.
    if (b.numero.trimmed().isEmpty() || !b.data.isValid() || b.fornecedor <= 0) {
        a.erro = kPreenchaCampos;
        return a;
    }
    // A number that could not be read is sent as -1, and the test below refuses it whatever the
    // query returns. Should several invoices match, the lowest id is taken.
    const auto nf = conn.exec(s("select id_nf_entrada, analise from nf_entrada where numero_nf = :numero"
                                " and id_fornecedor = :fornecedor and data_emissao = :data order by id_nf_entrada limit 1"),
                              {{s("numero"), numeroOk ? numero : -1}, {s("fornecedor"), b.fornecedor}, {s("data"), b.data}},
                              Repeat::IfSafe);
    if (!numeroOk || nf.rows() == 0) {
        a.erro = kDocumentoNaoEncontrado;
        a.alerta = true;
        return a;
    }
    const auto colunasNota = Linha::colunas(nf);
    a.idNfEntrada = Linha(nf, colunasNota, 0).inteiro("id_nf_entrada");
    // Only reported to the caller; the lines are still loaded for an invoice already analysed.
    a.jaAnalisada = Linha(nf, colunasNota, 0).texto("analise") == QLatin1String("SIM");

    // Left joins keep items without a product, brand or stock row in the result, so an unlinked
    // item is found by the check below instead of vanishing. The join to analise_custo_itens does
    // not multiply items, because the upsert in gravaAnalise requires its three join columns to be
    // unique.
    const auto itens = conn.exec(
        s("select i.id_produto, i.id_marca, i.qtde_real, i.vuncom, i.valor_real, i.vfrete, i.vseg, i.voutro, i.vdesc,"
          " i.difal, i.vicms, i.vprod, i.i_vipi, i.vicmsst,"
          " p.codigo_produto, p.descricao, m.marca, e.estoque, e.custo_medio, e.preco_custo, e.preco_varejo,"
          " e.preco_atacado, e.preco_site, e.markup_varejo, e.markup_atacado, e.markup_site, e.desconto_varejo,"
          " e.desconto_atacado, e.desconto_site, ")
            + precosEstoque("e")
            + s(" as precos_lidos, ac.id_analise_custo_item, ac.preco_custo_anterior, ac.custo_medio_anterior"
          " from nf_entrada_itens as i"
          " left join estoque as e on e.codigo = i.id_produto and e.codigo_marca = i.id_marca"
          " left join produtos as p on p.id_produto = i.id_produto"
          " left join marca as m on m.codigo = i.id_marca"
          " left join analise_custo_itens as ac on ac.id_nf_entrada = i.id_nf_entrada and ac.id_produto = i.id_produto"
          "  and ac.codigo_marca = i.id_marca"
          " where i.id_nf_entrada = :id order by i.id_nf_entrada_itens"),
        {{s("id"), a.idNfEntrada}}, Repeat::IfSafe);
    const auto colunasItens = Linha::colunas(itens);
    // All items are checked before the first line is built, so one unlinked item refuses the whole
    // invoice.
    for (int i = 0; i < itens.rows(); ++i)
        if (Linha(itens, colunasItens, i).inteiro("id_produto") <= 0) {
            a.erro = kNaoVinculado;
            a.alerta = true;
            return a;
        }
    for (int i = 0; i < itens.rows(); ++i) {
        const Linha x(itens, colunasItens, i);
        LinhaAnalise l;
        l.item = i + 1;
        l.idProduto = x.inteiro("id_produto");
        l.codigoMarca = x.inteiro("id_marca");
        l.codigo = x.texto("codigo_produto");
        l.descricao = x.texto("descricao");
        l.marca = x.texto("marca");
        l.qtde = x.dec("qtde_real");
        // The rounded stock stays on the line; gravaAnalise reads the quantity again, unrounded,
        // for the average cost.
        l.estoque = x.dec("estoque").round(0);
        l.precoUnitario = x.dec("vuncom");
        l.precosLidos = x.texto("precos_lidos");
        // A row in analise_custo_itens means an earlier run already replaced this item's cost in
        // the stock. Starting from the new cost would average it a second time, and gravaAnalise
        // would no longer see a change.
        const bool reinicio = !x.texto("id_analise_custo_item").isEmpty();
        // A row an unfinished earlier run already saved: its cost as it was before that run.
        l.custoMedio = reinicio ? x.dec("custo_medio_anterior") : x.dec("custo_medio");
        l.custoAtual = reinicio ? x.dec("preco_custo_anterior") : x.dec("preco_custo");

        const ItemCusto item {.qcom = l.qtde,
                              .multiplo = 1,
                              .valorReal = x.dec("valor_real"),
                              .vfrete = x.dec("vfrete"),
                              .vseg = x.dec("vseg"),
                              .voutro = x.dec("voutro"),
                              .vdesc = x.dec("vdesc"),
                              .difal = x.dec("difal"),
                              .vicms = x.dec("vicms"),
                              .vprod = x.dec("vprod"),
                              .vipi = x.dec("i_vipi"),
                              .vicmsst = x.dec("vicmsst")};
        const ValorCusto custo = custoUnitario(item, regras.custo);
        // The lines built so far are dropped and the message names the product, so the user knows
        // which item to correct.
        if (!custo.ok()) {
            a.erro = custo.erro + QStringLiteral(" (") + l.codigo + QStringLiteral(" ") + l.descricao + QStringLiteral(")");
            a.linhas.clear();
            return a;
        }
        l.custoNovo = *custo.valor;
        // The item totals become shares per unit: freight of 30 on 12 units gives 2.50. They are
        // details beside custoNovo, which is already complete and not changed by them.
        l.frete = item.vfrete / l.qtde;
        l.ipi = item.vipi / l.qtde;
        l.seguro = item.vseg / l.qtde;
        l.despesasAcessorias = item.voutro / l.qtde;
        l.substTributaria = item.vicmsst / l.qtde;

        // Pairs each price list with its columns and its setting, so the three lists go through
        // the same calculation below.
        struct Fonte {
            Lista lista;
            const char* markup;
            const char* preco;
            const char* desconto;
            bool definido;
        };
        const Fonte fontes[] = {{Lista::Atacado, "markup_atacado", "preco_atacado", "desconto_atacado", regras.atacadoDefinido},
                                {Lista::Site, "markup_site", "preco_site", "desconto_site", regras.siteDefinido},
                                {Lista::Varejo, "markup_varejo", "preco_varejo", "desconto_varejo", regras.varejoDefinido}};
        for (const Fonte& f : fontes) {
            ListaPreco& p = l.lista(f.lista);
            p.precoAtual = x.dec(f.preco);
            if (f.definido) {
                // A defined price stays: the markup follows from it and the new cost.
                p.sugerido = p.precoAtual;
                // A price from which no markup can be computed shows a markup of 0 instead of
                // failing the search.
                const auto m = markupSobreCusto(p.sugerido, l.custoNovo);
                p.markup = m.ok() ? *m.valor : Decimal();
            } else {
                p.markup = x.dec(f.markup);
                // A cost of 80 with a markup of 25 gives 80 + 20 = 100. Without a positive markup
                // the suggestion is 0.
                p.sugerido = p.markup > Decimal() ? l.custoNovo + l.custoNovo * p.markup / 100 : Decimal();
            }
            // Recorded after the calculation, so a markup derived for a defined price does not
            // count as a change when saving. The price differs: precoAtual is what the stock row
            // holds, so a suggestion that departs from it is written even if the user edited
            // nothing.
            p.markupCarga = p.markup;
            p.desconto = x.dec(f.desconto);
            p.descontoCarga = p.desconto;
            liquidos(l, f.lista);
        }
        a.linhas << l;
    }
    return a;
}

// The suggested price has to be renewed before the net values, which are computed from it. The
// discount percentage stays.
void editaMarkup(LinhaAnalise& l, Lista lista, const Decimal& markup)
{
    l.lista(lista).markup = markup;
    sugeridoDoMarkup(l, lista);
    liquidos(l, lista);
}

// The markup is computed before anything is assigned, so a refused price returns false and leaves
// the line as it was.
bool editaSugerido(LinhaAnalise& l, Lista lista, const Decimal& sugerido)
{
    const auto m = markupSobreCusto(sugerido, l.custoNovo);
    if (!m.ok())
        return false;
    ListaPreco& p = l.lista(lista);
    p.sugerido = sugerido;
    p.markup = *m.valor;
    liquidos(l, lista);
    return true;
}

// Suggested price and markup stay; only the net price and its markup follow the new discount.
void editaDesconto(LinhaAnalise& l, Lista lista, const Decimal& desconto)
{
    l.lista(lista).desconto = desconto;
    liquidos(l, lista);
}

// Goes the opposite way to liquidos, from the net price back to the discount. It does not call
// liquidos, because a rounded discount may not lead back to the typed price: 200 out of 300 gives
// 33.33 %, and applying that would give 200.01.
void editaLiquido(LinhaAnalise& l, Lista lista, const Decimal& liquido)
{
    ListaPreco& p = l.lista(lista);
    const bool varejo = lista == Lista::Varejo;
    p.liquido = liquido;
    // Without a suggested price there is nothing to take a percentage of, so the discount keeps
    // its value.
    if (p.sugerido > Decimal()) {
        p.desconto = (p.sugerido - liquido) / p.sugerido * 100;
        if (varejo)
            p.desconto = p.desconto.round(2);
    }
    const auto m = markupSobreCusto(liquido, l.custoNovo);
    p.markupLiquido = m.ok() ? (varejo ? m.valor->round(2) : *m.valor) : Decimal();
}

// Prices stay and markups follow from them and the new cost. A list whose markup cannot be
// computed is skipped and keeps its old values.
void recalculaMarkups(QList<LinhaAnalise>& linhas)
{
    for (LinhaAnalise& l : linhas)
        for (const Lista lista : {Lista::Varejo, Lista::Atacado, Lista::Site}) {
            const auto m = markupSobreCusto(l.lista(lista).sugerido, l.custoNovo);
            if (!m.ok())
                continue;
            l.lista(lista).markup = *m.valor;
            liquidos(l, lista);
        }
}

// Runs in stages: confirmation of lines without markup, bounds of all values, one transaction per
// line, and the mark on the invoice. The first two stages write nothing. A failure in a line ends
// the save, but lines already kept remain and linhasGravadas tells how many.
ResultadoGravacao gravaAnalise(Connection& conn, Connection& logs, const GravacaoAnalise& g,
                               const QList<LinhaAnalise>& linhas, const std::function<bool(const LinhaAnalise&)>& continua,
                               const std::function<void(const QDate&, const QTime&)>& marcaNota)
{
    ResultadoGravacao r;
    for (const LinhaAnalise& l : linhas) {
        const auto todos = {l.atacado.markup, l.varejo.markup, l.site.markup};
        // A line is asked about only when none of its three markups is above zero. Without a
        // continua callback the answer counts as no, and the whole save is cancelled.
        if (std::all_of(todos.begin(), todos.end(), [](const Decimal& m) { return m <= Decimal(); })
            && !(continua && continua(l))) {
            r.cancelada = true;
            return r;
        }
    }
    // Every value bounded before the first row is written, as it is stored: costs and prices (two
    // places) not negative and within their columns; discounts 0 to 100 % (computed ones keep
    // their places, the column rounds them).
    for (const LinhaAnalise& l : linhas) {
        using shell::TipoValor;
        const auto confere = [&](TipoValor tipo, const QString& campo, const Decimal& v) {
            const auto precisao = tipo == TipoValor::DescontoPercentual ? std::optional<shell::Precisao>(shell::Precisao {5, 28})
                                                                        : std::nullopt;
            if (const auto m = shell::checaValor(tipo, campo, tipo == TipoValor::DescontoPercentual ? v : v.round(2), std::nullopt,
                                                 precisao)) {
                // Sets the message as a side effect; the callers below then return r, whose ok is
                // set to true only at the very end.
                r.erro = s("Erro ao salvar, motivo: ") + l.descricao + s(": ") + *m;
                return false;
            }
            return true;
        };
        if (!confere(TipoValor::PrecoUnitario, s("Custo Novo"), l.custoNovo))
            return r;
        for (const auto& [lista, nome] : {std::pair {Lista::Varejo, "Varejo"}, std::pair {Lista::Atacado, "Atacado"},
                                          std::pair {Lista::Site, "Site"}}) {
            const ListaPreco& lp = l.lista(lista);
            if (!confere(TipoValor::PrecoUnitario, s("Preço ") + s(nome), lp.sugerido)
                || !confere(TipoValor::DescontoPercentual, s("Desconto ") + s(nome), lp.desconto))
                return r;
        }
    }
    // Collects the current line's changes while its transaction runs. They go out through the
    // separate logs connection, which a rollback on conn would not undo, so they must wait until
    // the row is kept.
    QStringList logsLinha;
    const auto log = [&](const char* mudanca, const LinhaAnalise& l, const Decimal& de, const Decimal& para) {
        logsLinha << QString(s(mudanca) + l.descricao + s(" de ") + numeroLog(de) + s(" para ") + numeroLog(para)).left(250);
    };
    const auto gravaLogs = [&] {
        for (const QString& descricao : logsLinha)
            logs.execSql(s("insert into logs (tabela, descricao, motivo, data, hora, tipo, usuario)"
                           " values ('ESTOQUE', :descricao, 'ANÁLISE DE CUSTO', :data, :hora, 'ALERTA', :usuario)"),
                         {{s("descricao"), descricao},
                          {s("data"), g.agora.date()},
                          {s("hora"), g.agora.time()},
                          {s("usuario"), g.usuario.left(40)}});
        logsLinha.clear();
    };
    QSet<std::pair<int, int>> gravados;   // a product and brand this save wrote already (an invoice may repeat it)
    for (const LinhaAnalise& l : linhas) {
        try {
          // One transaction per line keeps the lock on a stock row short. analise_custo_itens
          // makes up for the lost all-or-nothing: it keeps the earlier costs for a later run.
          shell::gravaEmTransacao(conn, [&] {
            // Cleared inside the step, so if the step were run again its changes would not be
            // logged twice.
            logsLinha.clear();
            // Another desk that finished this invoice's analysis meanwhile: nothing is written twice.
            if (g.idNfEntrada > 0) {
                const auto nf = shell::travaDocumento(conn, s("nf_entrada"), s("id_nf_entrada"), g.idNfEntrada);
                if (nf.value(s("analise")).trimmed() == QLatin1String("SIM"))
                    throw shell::GravacaoRecusada(kJaAtualizado);
            }
            const Params chave {{s("codigo"), l.idProduto}, {s("marca"), l.codigoMarca}};
            // The lock holds the row from this comparison to the update below. Column 0 is the
            // current stock and column 1 the same price text that buscaAnalise read.
            const auto est = conn.exec(s("select estoque, ") + precosEstoque("estoque")
                                           + s(" from estoque where codigo = :codigo and codigo_marca = :marca for update"),
                                       chave, Repeat::Never);
            if (est.rows() == 0)
                throw std::runtime_error(QStringLiteral("produto %1 sem estoque na marca %2")
                                             .arg(l.codigo, QString::number(l.codigoMarca))
                                             .toStdString());
            // A product and brand already written by this save differs from the text loaded
            // because of that write, so it is not compared again. A line loaded without a price
            // text is not compared either.
            if (!l.precosLidos.isNull() && !gravados.contains({l.idProduto, l.codigoMarca}) && est.text(0, 1) != l.precosLidos)
                throw shell::RegistroAlterado();
            QStringList sets;
            // Starts as a copy of the key, since the update's where clause uses the same two
            // parameters.
            Params p = chave;
            // Adds the assignment and its parameter together, so the statement has no placeholder
            // without a value.
            const auto poe = [&sets, &p](const QString& coluna, const QVariant& valor) {
                sets << coluna + s(" = :") + coluna;
                p.add(coluna) = valor;
            };
            struct Campos {
                Lista lista;
                const char* markup;
                const char* preco;
                const char* atualizado;
                const char* desconto;
                const char* logMarkup;
                const char* logPreco;
                const char* logDesconto;
            };
            const Campos atacado {Lista::Atacado, "markup_atacado", "preco_atacado", "atualizadoa", "desconto_atacado",
                                  "ALTERADO O MARKUP ATACADO DO PRODUTO ", "ALTERADO O PREÇO ATACADO DO PRODUTO ",
                                  "ALTERADO O DESCONTO ATACADO DO PRODUTO "};
            const Campos varejo {Lista::Varejo, "markup_varejo", "preco_varejo", "atualizadov", "desconto_varejo",
                                 "ALTERADO O MARKUP VAREJO DO PRODUTO ", "ALTERADO O PREÇO VAREJO DO PRODUTO ",
                                 "ALTERADO O DESCONTO VAREJO DO PRODUTO "};
            const Campos site {Lista::Site, "markup_site", "preco_site", "atualizados", "desconto_site",
                               "ALTERADO O MARKUP SITE DO PRODUTO ", "ALTERADO O PREÇO SITE DO PRODUTO ",
                               "ALTERADO O DESCONTO SITE DO PRODUTO "};
            // Markups, prices, cost and discounts are handled in separate passes, which also fixes
            // the order of the log rows.
            for (const Campos* c : {&atacado, &varejo, &site}) {
                const ListaPreco& lp = l.lista(c->lista);
                if (lp.markup != lp.markupCarga) {
                    log(c->logMarkup, l, lp.markupCarga, lp.markup);
                    poe(s(c->markup), lp.markup.toString());
                }
            }
            for (const Campos* c : {&atacado, &varejo, &site}) {
                const ListaPreco& lp = l.lista(c->lista);
                // The update date of a list moves only together with its price, not with a markup
                // or discount alone.
                if (lp.sugerido != lp.precoAtual) {
                    log(c->logPreco, l, lp.precoAtual, lp.sugerido);
                    poe(s(c->preco), lp.sugerido.round(2).toString());
                    sets << s(c->atualizado) + s(" = current_date");
                }
            }
            // The statement below inserts the earlier costs the first time, and on conflict renews
            // only the new ones. The values from before the first run therefore survive any number
            // of repeated runs.
            if (l.custoNovo != l.custoAtual) {
                log("ALTERADO O PREÇO DE CUSTO DO PRODUTO ", l, l.custoAtual, l.custoNovo);
                // Read under the lock, so movements made since the search are included. A null
                // stock counts as 0.
                const Decimal estoque = est.isNull(0, 0) ? Decimal() : Decimal::parse(est.text(0, 0));
                const Decimal total = estoque + l.qtde;
                // Average weighted by quantity: 10 in stock at 5.00 and 5 bought at 8.00 give (50
                // + 40) / 15 = 6.00. Without a positive old cost or a positive total there is
                // nothing sensible to weigh, and the new cost is used, which also avoids dividing
                // by zero.
                const Decimal medio = l.custoAtual > Decimal() && total > Decimal()
                    ? ((estoque * l.custoAtual + l.qtde * l.custoNovo) / total).round(2)
                    : l.custoNovo.round(2);
                poe(s("preco_custo"), l.custoNovo.round(2).toString());
                poe(s("custo_medio"), medio.toString());
                sets << s("atualizadoc = current_date");
                // What the stock row held before this analysis, kept for a run after a failure.
                conn.execSql(s("insert into analise_custo_itens (id_nf_entrada, id_produto, codigo_marca,"
                               " preco_custo_anterior, custo_medio_anterior, preco_custo, custo_medio, data, hora)"
                               " values (:nf, :codigo, :marca, :anterior, :medio_anterior, :custo, :medio, current_date,"
                               " current_time)"
                               " on conflict (id_nf_entrada, id_produto, codigo_marca) do update"
                               " set preco_custo = excluded.preco_custo, custo_medio = excluded.custo_medio,"
                               " data = excluded.data, hora = excluded.hora"),
                             {{s("nf"), g.idNfEntrada},
                              {s("codigo"), l.idProduto},
                              {s("marca"), l.codigoMarca},
                              {s("anterior"), l.custoAtual.toString()},
                              {s("medio_anterior"), l.custoMedio.toString()},
                              {s("custo"), l.custoNovo.round(2).toString()},
                              {s("medio"), medio.toString()}});
            }
            for (const Campos* c : {&varejo, &atacado, &site}) {
                const ListaPreco& lp = l.lista(c->lista);
                if (lp.desconto != lp.descontoCarga) {
                    log(c->logDesconto, l, lp.descontoCarga, lp.desconto);
                    poe(s(c->desconto), lp.desconto.toString());
                }
            }
            // Added for every line, so the set list is never empty and the update stays valid even
            // when nothing else changed.
            sets << s("atualizado_site = null");
            conn.execSql(s("update estoque set ") + sets.join(s(", ")) + s(" where codigo = :codigo and codigo_marca = :marca"),
                         p);
            // Inside the transaction, so the movement is marked only if the stock row's new values
            // are kept.
            registers::produtos::marcaMovimentoAnalisado(conn, l.idProduto, l.codigoMarca, g.fornecedor, g.numero.trimmed());
          });
        } catch (const shell::GravacaoRecusada& e) {
            r.erro = e.mensagem();
            return r;
        } catch (const platform::db::DbError& e) {
            // A function of the database (class P0: a rule of the stock rows) raises its own text:
            // shown as it is; other errors translated.
            r.erro = s("Erro ao salvar, motivo: ")
                + (e.sqlState().startsWith(QLatin1String("P0")) ? e.primaryMessage() : shell::mensagemErro(e));
            return r;
        } catch (const std::exception& e) {
            r.erro = s("Erro ao salvar, motivo: ") + shell::mensagemErro(e);
            return r;
        }
        // The row's log rows once the row is kept: a rolled-back row logs nothing.
        gravaLogs();
        // Recorded only after the transaction succeeded, because the comparison of the price text
        // is skipped for the pairs listed here.
        gravados.insert({l.idProduto, l.codigoMarca});
        ++r.linhasGravadas;
    }
    // The mark uses the database's clock, while the log rows use g.agora. time(0) leaves out
    // fractions of a second, so the text parses as hours, minutes and seconds.
    const auto agora = conn.exec(s("select current_date, current_time::time(0)"), {}, Repeat::IfSafe);
    const QDate data = QDate::fromString(agora.text(0, 0), Qt::ISODate);
    const QTime hora = QTime::fromString(agora.text(0, 1), Qt::ISODate);
    // A caller that gives marcaNota takes over the marking, and the update here is not run. Either
    // way this point is reached only when all lines were saved; until then the invoice stays open
    // to another run.
    if (marcaNota)
        marcaNota(data, hora);
    else
        conn.execSql(s("update nf_entrada set analise = 'SIM', data_analise = :data, hora_analise = :hora"
                       " where id_nf_entrada = :id"),
                     {{s("data"), data}, {s("hora"), hora}, {s("id"), g.idNfEntrada}});
    r.ok = true;
    return r;
}

// Makes the same mark as the end of gravaAnalise, with a date and time chosen by the caller, such
// as those handed to marcaNota. From then on gravaAnalise refuses to write lines for this invoice.
void marcaAnaliseNota(Connection& conn, int idNfEntrada, const QDate& data, const QTime& hora)
{
    conn.execSql(QStringLiteral("update nf_entrada set analise = 'SIM', data_analise = :data, hora_analise = :hora"
                                " where id_nf_entrada = :id"),
                 {{QStringLiteral("data"), data}, {QStringLiteral("hora"), hora}, {QStringLiteral("id"), idNfEntrada}});
}

} // namespace kiv::purchasing::custos
