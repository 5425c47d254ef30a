// Products with their groups, brands, stock rows and supplier references; barcodes; services; the stock
// history; and the repairs of products imported earlier.
#include "conf-tool/importa/Contexto.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QDateTime>

namespace kiv::conf_tool::importa {

using platform::db::Params;

namespace {

// Moves legacy product data into the new database and later patches what earlier runs left in it.
// The import routines walk an old table row by row, find what already exists through the old code
// kept in cod_ant, and insert, update or skip accordingly. Products come first, because barcodes
// and stock history look a product up by its old code and take its brand from the stock row. The
// repairs run through one wrapper that commits once at the end, and they rely on the same old
// codes. The last method touches no database and only returns rows of the legacy file.
bool titulo(const TabelaDbf& t, int i)
{
    const QString local = s(t, i, u"flocal");
    return local == u"TITUL" || local == u"TITULO";
}

// A number or date that the column keeps when the legacy value is not one.
void seNumero(Colunas& col, const QString& coluna, const TabelaDbf& t, int i, QStringView campo)
{
    // Leaving the pair out, instead of writing null, is what preserves the stored value on an
    // update; on an insert the column falls to the table's default.
    if (const std::optional<Decimal> d = numero(t, i, campo))
        col.push_back({coluna, QVariant::fromValue(*d)});
}
// The date counterpart of seNumero. The legacy field may arrive as a real date or as text, and
// both forms end in the same QDate.
void seData(Colunas& col, const QString& coluna, const TabelaDbf& t, int i, QStringView campo)
{
    const QVariant& v = t.valor(i, campo);
    // Text must be eight digits, year first: "20050317" becomes 17 March 2005, while a blank or
    // "00000000" gives an invalid date and the column is left out.
    const QDate d = v.metaType().id() == QMetaType::QDate ? v.toDate()
                                                           : QDate::fromString(v.toString().trimmed(), QStringLiteral("yyyyMMdd"));
    if (d.isValid())
        col.push_back({coluna, d});
}

// Unlike seNumero, this yields a value for every row, so the column is written on updates too and
// replaces what the stock row held.
QVariant zeroSeInvalido(const TabelaDbf& t, int i, QStringView campo) { return semNulo(numero(t, i, campo)); }

// A null result means that no product carries the old code. impProdutos takes it as the signal to
// insert, so cod_ant must stay filled for a second run to find the same product.
QVariant produtoPorCodAnt(Contexto& c, const QString& cod)
{
    return c.porCodAnt(QStringLiteral("produtos"), QStringLiteral("id_produto"), cod);
}

// The supplier a reference goes to: by old code, else the catch-all supplier of that name.
QVariant fornecedorDaReferencia(Contexto& c, const QVariant& codigoLegado, int n)
{
    // The lowest codigo wins when several suppliers share the name, so that repeated runs settle
    // on the same one.
    const auto porNome = [&](const QString& nome) {
        const QVariant f = c.valor(QStringLiteral("select codigo from fornecedores where razao_social = :n order by codigo limit 1"),
                                   Params{{QStringLiteral("n"), nome}});
        // A named catch-all that does not exist falls back to "DIVERSOS", which the supplier import makes.
        return f.isNull() ? c.valor(QStringLiteral("select codigo from fornecedores where razao_social = 'DIVERSOS'"
                                                   " order by codigo limit 1"))
                          : f;
    };
    // A blank code is never looked up as an old code. Reference 2 then goes to DIVERSOS2, and
    // references 1, 3 and 4 go to DIVERSOS.
    if (codigoLegado.isNull() || codigoLegado.toString().isEmpty())
        return porNome(n == 2 ? QStringLiteral("DIVERSOS2") : QStringLiteral("DIVERSOS"));
    const QVariant f = c.porCodAnt(QStringLiteral("fornecedores"), QStringLiteral("codigo"), codigoLegado.toString());
    // A code that is filled in but unknown is split differently: only reference 4 has a name of
    // its own here. An unknown code in reference 2 therefore lands on DIVERSOS, not on DIVERSOS2.
    return f.isNull() ? porNome(n == 4 ? QStringLiteral("DIVERSOS4") : QStringLiteral("DIVERSOS")) : f;
}
} // namespace

// Each product row is handled as a chain in which every step needs the key of the one before: the
// product gives id, the brand gives marca, the two together identify the stock row, and the
// supplier references hang on that pair. A product already known by its old code is updated, so
// running the import again overwrites the mapped columns with the legacy values.
void impProdutos(Contexto& c)
{
    const TabelaDbf& t = c.tabela(QStringLiteral("dkiv250"));
    std::vector<int> linhas = c.daEmpresa(t);
    // The loop below relies on this order: a title row has to come before the products of its
    // group, which works because a shorter code sorts ahead of the longer ones that start with it,
    // as "01" does before "01/0001". The stable sort keeps the file order among equal codes.
    std::stable_sort(linhas.begin(), linhas.end(), [&](int a, int b) { return s(t, a, u"fcodig") < s(t, b, u"fcodig"); });
    c.progresso(QStringLiteral("total na origem %1").arg(linhas.size()));
    c.log(QStringLiteral("produtos:"));
    c.log(QStringLiteral("Total: %1").arg(linhas.size()));

    // Both settings come from the company with the lowest id. With no company row the texts are
    // empty, so products keep their old code and the normal tax conversion is used.
    const QString autonumera = c.valor(QStringLiteral("select autonumera from empresa order by id_empresa limit 1")).toString();
    const bool simples = c.valor(QStringLiteral("select regime_fed from empresa order by id_empresa limit 1")).toString() == u"SIMPLES";
    // Carried from row to row: a title row sets it and the products after it take it, until the
    // next title. Products ahead of the first title get group 0.
    QVariant grupo = 0;
    int importados = 0;
    for (int i : linhas) {
        const QString cod = tr(t, i, u"fcodig");
        // Title rows are group headings kept among the products. They create or find a group and
        // never become a product, nor do they count in importados.
        if (titulo(t, i)) {
            grupo = c.porCodAnt(QStringLiteral("nivel_grupo1"), QStringLiteral("codigo_grupo1"), cod);
            if (grupo.isNull())
                grupo = c.insere(QStringLiteral("nivel_grupo1"),
                                 {{QStringLiteral("grupo1"), v(t, i, u"fdescr")}, {QStringLiteral("cod_ant"), cod}},
                                 QStringLiteral("codigo_grupo1"));
            continue;
        }
        // An error in one product is logged with its old code and the loop goes on to the next.
        // The variables the body changes are captured by reference, so grupo and importados keep
        // their values across rows.
        const bool ok = c.protegida(
            [&] {
                // Not const, because a new product gets its key from the insert further down, and
                // everything after that uses id without caring which path was taken.
                QVariant id = produtoPorCodAnt(c, cod);
                const QString descricao = tr(t, i, u"fdescr");
                // The gera_nf test looks for its words inside the upper-cased description, so
                // "Frete interior" is recognised as FRETE and gets NAO. The stored description
                // keeps its own case.
                const QString maiuscula = descricao.toUpper();
                QString aplicacao = s(t, i, u"fobser");
                // Line breaks inside the remark become spaces, which keeps aplicacao on one line.
                aplicacao.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
                // These columns go to the insert and the update alike. codigo_reduzido is the
                // number of products done before this one, so the first gets "0", and a product
                // that fails leaves its number to the next. Both weights come from the single
                // legacy field fpesol. The lookups that follow add a column only when they find
                // something, so a failed lookup does not blank a value already stored.
                Colunas col{{QStringLiteral("diametro"), v(t, i, u"fdiame")},
                            {QStringLiteral("cod_ant"), cod},
                            {QStringLiteral("descricao"), descricao},
                            {QStringLiteral("multiplo_entrada"), 1},
                            {QStringLiteral("codigo_reduzido"), QString::number(importados)},
                            {QStringLiteral("aplicacao"), aplicacao},
                            {QStringLiteral("codigo_grupo1"), grupo},
                            {QStringLiteral("codigo_grupo2"), 0},
                            {QStringLiteral("paga_comissao"), s(t, i, u"fcomis").toUpper() == u"S" ? QStringLiteral("SIM") : QStringLiteral("NAO")},
                            {QStringLiteral("peso_bruto"), zeroSeInvalido(t, i, u"fpesol")},
                            {QStringLiteral("peso_liquido"), zeroSeInvalido(t, i, u"fpesol")},
                            {QStringLiteral("gera_nf"), (maiuscula.contains(u"FRETE") || maiuscula.contains(u"MAO-DE-OBRA") ||
                                                         maiuscula.contains(u"SERVICO") || s(t, i, u"fcodig") == u"99/999999999")
                                                            ? QStringLiteral("NAO")
                                                            : QStringLiteral("SIM")}};
                // The setting fcodfaPara decides where the legacy fcodfa goes: to codigo_original
                // here, to codigo_produto after the product is saved, or to codigo_fabrica on the
                // stock row. With another value it is not copied.
                if (c.op.fcodfaPara == u"CODIGO_ORIGINAL")
                    col.push_back({QStringLiteral("codigo_original"), v(t, i, u"fcodfa")});
                // Units are matched on their first two letters in capitals, so "unid" is looked up
                // as "UN". The one unit found serves both entry and exit.
                const QVariant unidade = c.valor(QStringLiteral("select codigo from unidadeprod where abreviatura = :a order by codigo limit 1"),
                                                 Params{{QStringLiteral("a"), s(t, i, u"funida").left(2).toUpper()}});
                if (!unidade.isNull())
                    col.insert(col.end(), {{QStringLiteral("unidade_entrada"), unidade}, {QStringLiteral("unidade_saida"), unidade}});
                // The description of an icminterno row is the old rate code, which is how
                // impIcmInterno stores it. That import has to run before this one for the link to
                // be found.
                const QVariant icm = c.valor(QStringLiteral("select codigo from icminterno where descricao = :d order by codigo limit 1"),
                                             Params{{QStringLiteral("d"), s(t, i, u"fcodtr")}});
                if (!icm.isNull())
                    col.push_back({QStringLiteral("tabela_icm"), icm});
                // The classification is copied only if it is already registered. Otherwise ncm is
                // left out, and a new product with no ncm is what ajusteNcm later picks up.
                if (!c.valor(QStringLiteral("select 1 from classificacao_fiscal where classificacao = :n"),
                             Params{{QStringLiteral("n"), s(t, i, u"fclasf")}})
                         .isNull())
                    col.push_back({QStringLiteral("ncm"), s(t, i, u"fclasf")});
                // The legacy fcodst holds two things: the first character is the origin and the
                // next two are the tax situation. From "060" this reads "60", and the stock row
                // below takes "0" as origem. The column name is put in with arg because SQL
                // parameters can carry values but not names; it comes from the two literals here,
                // not from the data.
                const QVariant cst = c.valor(QStringLiteral("select %1 from codsituacaotrib where codigo = :c limit 1")
                                                 .arg(simples ? QStringLiteral("conversao_simples") : QStringLiteral("conversao_normal")),
                                             Params{{QStringLiteral("c"), s(t, i, u"fcodst").mid(1, 2)}});
                if (!cst.isNull())
                    col.push_back({QStringLiteral("tabela_sit_tributaria"), cst});
                // The insert returns the new key and the update reuses the known one. Either way
                // id is set before codigo_produto, the stock row and the references are written.
                if (id.isNull())
                    id = c.insere(QStringLiteral("produtos"), col, QStringLiteral("id_produto"));
                else
                    c.atualiza(QStringLiteral("produtos"), QStringLiteral("id_produto"), id, col);
                // The product's own code: the factory code, the old code, or its new key.
                QVariant codigo;
                // The factory code wins when the setting asks for it, whatever autonumera says.
                // Otherwise, with autonumera at SIM, a product saved under key 512 gets the code
                // "512"; without it the legacy code stays.
                if (c.op.fcodfaPara == u"CODIGO_PRODUTO")
                    codigo = v(t, i, u"fcodfa");
                else if (autonumera != u"SIM")
                    codigo = s(t, i, u"fcodig");
                else
                    codigo = id.toString();
                // A separate statement after the save, since the automatic code is the key itself
                // and a new product has no key until it has been inserted.
                c.conn.execSql(QStringLiteral("update produtos set codigo_produto = :c where id_produto = :id"),
                               Params{{QStringLiteral("c"), codigo}, {QStringLiteral("id"), id}});

                // A product with no brand goes under DIVERSOS, because the stock row is keyed by
                // product and brand and cannot do without one.
                const QString nomeMarca = tr(t, i, u"fmarca").isEmpty() ? QStringLiteral("DIVERSOS") : tr(t, i, u"fmarca");
                QVariant marca = c.valor(QStringLiteral("select codigo from marca where marca = :m order by codigo limit 1"),
                                         Params{{QStringLiteral("m"), nomeMarca}});
                // The brand is created on first use, so the next product that names it finds it
                // here.
                if (marca.isNull())
                    marca = c.insere(QStringLiteral("marca"), {{QStringLiteral("marca"), nomeMarca}, {QStringLiteral("ativo"), QStringLiteral("SIM")}},
                                     QStringLiteral("codigo"));

                // The stock columns are gathered without their key, so that the same list can
                // serve the insert and the update below. Retail and wholesale prices both start
                // from fbruto, and both discounts from fdesco.
                Colunas est{{QStringLiteral("tipo_produto"), s(t, i, u"ffamil") == u"99" ? QStringLiteral("PRODUÇÃO PRÓPRIA") : QStringLiteral("NORMAL")},
                            {QStringLiteral("desconto_varejo_max"), 0},
                            {QStringLiteral("desconto_atacado_max"), 0},
                            {QStringLiteral("ativo"), QStringLiteral("SIM")},
                            {QStringLiteral("origem"), s(t, i, u"fcodst").left(1)},
                            {QStringLiteral("estoque"), zeroSeInvalido(t, i, u"fsaldo")},
                            {QStringLiteral("preco_custo"), zeroSeInvalido(t, i, u"fprcus")},
                            {QStringLiteral("custo_medio"), zeroSeInvalido(t, i, u"fctmed")},
                            {QStringLiteral("desconto_atacado"), zeroSeInvalido(t, i, u"fdesco")},
                            {QStringLiteral("desconto_varejo"), zeroSeInvalido(t, i, u"fdesco")},
                            {QStringLiteral("preco_atacado"), zeroSeInvalido(t, i, u"fbruto")},
                            {QStringLiteral("preco_varejo"), zeroSeInvalido(t, i, u"fbruto")},
                            {QStringLiteral("disposicao"), v(t, i, u"flocal")},
                            {QStringLiteral("preco_compra"), v(t, i, u"fultpr")},
                            {QStringLiteral("site"), s(t, i, u"fsitex") == u"S" ? QStringLiteral("SIM") : QStringLiteral("NAO")}};
                // From here on a value that is missing or unreadable leaves its column out of the
                // list, so that an update does not disturb what the stock row has.
                seNumero(est, QStringLiteral("ponto_reposicao"), t, i, u"fminim");
                // The three update dates all take the one date the legacy row has.
                for (const char* coluna : {"atualizadoa", "atualizadov", "atualizadoc"})
                    seData(est, QString::fromLatin1(coluna), t, i, u"fdataa");
                seNumero(est, QStringLiteral("est_minimo"), t, i, u"festmi");
                // An unknown last supplier is skipped, not written as null, and so an earlier link
                // survives.
                const QVariant ultimo = c.porCodAnt(QStringLiteral("fornecedores"), QStringLiteral("codigo"), s(t, i, u"fultfo"));
                if (!ultimo.isNull())
                    est.push_back({QStringLiteral("codigo_fornec_ult_compra"), ultimo});
                seData(est, QStringLiteral("data_ultima_compra"), t, i, u"fultco");
                seNumero(est, QStringLiteral("qtd_comprada"), t, i, u"fqtdco");
                seNumero(est, QStringLiteral("markup_atacado"), t, i, u"fmarge");
                seNumero(est, QStringLiteral("markup_varejo"), t, i, u"fmarge");
                if (c.op.fcodfaPara == u"CODIGO_FABRICA")
                    est.push_back({QStringLiteral("codigo_fabrica"), v(t, i, u"fcodfa")});
                // The same two parameters serve the existence check and the update, which start
                // from this pair of product and brand.
                const Params chave{{QStringLiteral("p"), id}, {QStringLiteral("m"), marca}};
                if (c.valor(QStringLiteral("select 1 from estoque where codigo = :p and codigo_marca = :m"), chave).isNull()) {
                    // The key columns are needed only when the row is new; in an update they stand
                    // in the where clause and must not be set.
                    est.insert(est.begin(), {{QStringLiteral("codigo"), id}, {QStringLiteral("codigo_marca"), marca}});
                    c.insere(QStringLiteral("estoque"), est);
                } else {
                    // Builds the set list from whatever columns were collected. With k = 5 the
                    // column estoque gives "estoque = :e5" and the value is bound under e5; the
                    // letter and number keep these names apart from :p and :m, which p already
                    // holds from chave.
                    QStringList sets;
                    Params p = chave;
                    for (std::size_t k = 0; k < est.size(); ++k) {
                        sets << QStringLiteral("%1 = :e%2").arg(est[k].first).arg(k);
                        p.add(QStringLiteral("e%1").arg(k)).setValue(est[k].second);
                    }
                    c.conn.execSql(QStringLiteral("update estoque set %1 where codigo = :p and codigo_marca = :m").arg(sets.join(QStringLiteral(", "))), p);
                    // The update is sent as plain SQL and not through the context's own insert or
                    // update, so the written row is reported by hand.
                    c.linhaGravada();
                }

                // Up to four supplier references; a failing one only ends the references.
                c.protegida(
                    [&] {
                        // A blank reference is skipped without ending the loop, so a row with only
                        // frefe1 and frefe3 filled still brings both. Each frefe goes with the
                        // fforn of the same number.
                        for (int n = 1; n <= 4; ++n) {
                            const QString ref = s(t, i, QStringLiteral("frefe%1").arg(n));
                            if (ref.isEmpty())
                                continue;
                            const QVariant fornecedor = fornecedorDaReferencia(c, t.valor(i, QStringLiteral("fforn%1").arg(n)), n);
                            const Params r{{QStringLiteral("p"), id}, {QStringLiteral("m"), marca},
                                           {QStringLiteral("f"), fornecedor}, {QStringLiteral("r"), ref}};
                            // All four values form the identity of a reference. A second run adds
                            // nothing, and the same reference listed twice under one supplier is
                            // stored once.
                            if (c.valor(QStringLiteral("select 1 from fornec_itens_estoque where codigo = :p and codigo_marca = :m"
                                                       " and codigo_fornecedor = :f and codigo_prod_fornec = :r"), r)
                                    .isNull())
                                c.insere(QStringLiteral("fornec_itens_estoque"), {{QStringLiteral("codigo"), id},
                                                                                  {QStringLiteral("codigo_marca"), marca},
                                                                                  {QStringLiteral("codigo_fornecedor"), fornecedor},
                                                                                  {QStringLiteral("codigo_prod_fornec"), ref}});
                        }
                    },
                    [](const QString&) {});
            },
            [&](const QString& e) { c.log(QStringLiteral("erro no produto: %1 - %2").arg(s(t, i, u"fcodig"), e)); });
        // The counter moves only when ok is true, because && stops before the increment otherwise.
        // Progress is shown at 10, 20 and so on.
        if (ok && ++importados % 10 == 0)
            c.progresso(QStringLiteral("Importando produtos %1").arg(importados));
    }
    c.log(QStringLiteral("Total importado: %1").arg(importados));
    c.log(QString());
}

// Runs after impProdutos, since it finds the product by its old code and the brand through the
// stock row. Title rows and rows without a barcode are passed over.
void impCodBarras(Contexto& c)
{
    const TabelaDbf& t = c.tabela(QStringLiteral("dkiv250"));
    int importados = 0;
    for (int i : c.daEmpresa(t)) {
        if (titulo(t, i) || tr(t, i, u"fcodba").isEmpty())
            continue;
        c.protegida(
            [&] {
                const QVariant id = produtoPorCodAnt(c, tr(t, i, u"fcodig"));
                // Without a product there is no stock row to ask for a brand, so the lookup is not
                // made.
                const QVariant marca = id.isNull() ? QVariant() : marcaDoEstoque(c, id);
                // The ids are made non-null before the check, because in SQL a comparison with
                // null never matches and the duplicate would not be seen on the next run.
                const QVariant idp = zeroSeNulo(id);
                const QVariant idm = zeroSeNulo(marca);
                // The same barcode may belong to several products, so the check covers product,
                // brand and code together. The return leaves the lambda, which ends this row and
                // not the import.
                if (!c.valor(QStringLiteral("select 1 from produtos_codigo_barras where id_produto = :p and id_marca = :m"
                                            " and codigo_barras = :b"),
                             Params{{QStringLiteral("p"), idp}, {QStringLiteral("m"), idm}, {QStringLiteral("b"), s(t, i, u"fcodba")}})
                         .isNull())
                    return;
                c.insere(QStringLiteral("produtos_codigo_barras"), {{QStringLiteral("id_produto"), idp},
                                                                    {QStringLiteral("id_marca"), idm},
                                                                    {QStringLiteral("codigo_barras"), s(t, i, u"fcodba")}});
                // Counted inside the body, so the total holds only barcodes inserted in this run
                // and not the ones already there.
                ++importados;
            },
            [&](const QString& e) { c.log(QStringLiteral("erro no produto: %1 - %2").arg(s(t, i, u"fcodig"), e)); });
    }
    c.log(QStringLiteral("Total importado: %1").arg(importados));
    c.log(QString());
}

// Add-only: a service already known by its old code keeps its current price and description. Rows
// are not wrapped in protegida, so an error is not confined to its row.
void impServicos(Contexto& c)
{
    // The service register has no ICMS table nor time column; the old price and code come over.
    const TabelaDbf& t = c.tabela(QStringLiteral("dkiv270"));
    for (int i = 0; i < t.linhas(); ++i) {
        const QString cod = s(t, i, u"fcodig");
        if (c.existeCodAnt(QStringLiteral("servicos"), cod))
            continue;
        c.insere(QStringLiteral("servicos"), {{QStringLiteral("cod_ant"), cod},
                                              {QStringLiteral("descricao"), v(t, i, u"fdescr")},
                                              {QStringLiteral("preco"), v(t, i, u"fpreco")},
                                              {QStringLiteral("ativo"), QStringLiteral("SIM")},
                                              {QStringLiteral("tipo"), QStringLiteral("PROPRIO")},
                                              {QStringLiteral("custo"), 0},
                                              {QStringLiteral("data_cadastro"), QDate::currentDate()}});
    }
    // The second figure counts the whole table, so it includes services that were there before
    // this run.
    c.resumo(QStringLiteral("servicos:"), t.linhas(), c.conta(QStringLiteral("servicos")));
}

// Needs products with stock rows, and suppliers and customers too if their links are to be filled,
// since they are all found by old code.
void impEstoqueMovimentacao(Contexto& c)
{
    // The old history, copied as it stood: its balances are already in the stock rows the product import
    // brought over, so nothing is posted again. A movement comes over once (its row of the old file).
    const TabelaDbf& t = c.tabela(QStringLiteral("dkiv410"));
    int importados = 0;
    for (int i = 0; i < t.linhas(); ++i) {
        // The row's identity is its product code plus its position counted from 1: code "A12" in
        // the seventh row gives "A12#7". This holds only while the old file keeps its row order;
        // with rows removed or reordered, movements already imported would get another identity
        // and come in again.
        const QString codLinha = QStringLiteral("%1#%2").arg(s(t, i, u"fcodig")).arg(i + 1);
        if (c.existeCodAnt(QStringLiteral("estoque_movimentacao"), codLinha))
            continue;
        c.protegida(
            [&] {
                const QVariant produto = c.porCodAnt(QStringLiteral("produtos"), QStringLiteral("id_produto"), s(t, i, u"fcodig"));
                const QVariant marca = produto.isNull() ? QVariant() : marcaDoEstoque(c, produto);
                // A null variant converts to 0, so this one test covers an unknown product, a
                // product with no stock row, and a key of zero. Such rows are left out and not
                // counted.
                if (produto.toInt() <= 0 || marca.toInt() <= 0)
                    return;
                QString tipo = s(t, i, u"ftipod");
                // Document type OR is recorded as PE; the other types are copied unchanged.
                if (tipo == u"OR")
                    tipo = QStringLiteral("PE");
                // The cost fields map differently here than in impProdutos: preco_custo takes
                // fctmed and preco takes fprcus, while on the stock row those two go to
                // custo_medio and preco_custo. The movement code passes through semPrimeiroPonto,
                // as in impMovimentoEstoque, so that the two tables agree on it.
                Colunas col{{QStringLiteral("id_produto"), produto},
                            {QStringLiteral("codigo_marca"), marca},
                            {QStringLiteral("data"), data(t, i, u"fdatal")},
                            {QStringLiteral("codigo_movimento_estoque"), semPrimeiroPonto(s(t, i, u"fcodla"))},
                            {QStringLiteral("num_documento"), s(t, i, u"fnumdo")},
                            {QStringLiteral("tipo_dcto"), tipo},
                            {QStringLiteral("preco_custo"), v(t, i, u"fctmed")},
                            {QStringLiteral("preco"), v(t, i, u"fprcus")},
                            {QStringLiteral("qtde"), v(t, i, u"fqtdmo")},
                            {QStringLiteral("ipi"), v(t, i, u"fipiva")},
                            {QStringLiteral("frete"), v(t, i, u"ffrete")},
                            {QStringLiteral("desconto"), v(t, i, u"fdesco")},
                            {QStringLiteral("cod_ant"), codLinha}};
                // Supplier and customer are optional. A blank or unknown code leaves the column
                // out and the movement is still stored.
                if (!s(t, i, u"fforne").isEmpty())
                    if (const QVariant f = c.porCodAnt(QStringLiteral("fornecedores"), QStringLiteral("codigo"), s(t, i, u"fforne")); f.toInt() > 0)
                        col.push_back({QStringLiteral("codigo_fornecedor"), f});
                if (!s(t, i, u"fclien").isEmpty())
                    if (const QVariant cl = c.porCodAnt(QStringLiteral("clientes"), QStringLiteral("id_cliente"), s(t, i, u"fclien")); cl.toInt() > 0)
                        col.push_back({QStringLiteral("codigo_cliente"), cl});
                c.insere(QStringLiteral("estoque_movimentacao"), col);
                ++importados;
            },
            [&](const QString& e) { c.log(QStringLiteral("erro no registro :%1 - %2").arg(s(t, i, u"fcodig"), e)); });
    }
    c.resumo(QStringLiteral("estoque_movimentacao:"), t.linhas(), importados);
}

// --- the repairs of the tab "Outros" ---

namespace {
// Gives a repair the same context an import routine has, with an empty progress callback and
// Rotina::Produtos as its routine. The commit is reached only when corpo returns normally, so an
// exception that leaves corpo skips it. Row errors handled inside by protegida do not stop the
// commit.
template <class F>
void ajuste(platform::db::Connection& conn, const OpcoesImportacao& op, const SaidaImportacao& saida, F&& corpo)
{
    const std::function<void(Rotina, int)> nada;
    Contexto c(conn, op, saida, nada, Rotina::Produtos);
    platform::db::Transaction tx(conn);
    corpo(c);
    tx.commit();
}

} // namespace

// Overwrites origin, tax flags, balance, cost and retail price on the stock row of products that
// already exist. It creates nothing: a row whose product or stock brand is not found is passed
// over by the early returns.
void Importacao::ajusteRto()
{
    ajuste(m_conn, m_opcoes, m_saida, [](Contexto& c) {
        const TabelaDbf& t = c.tabela(QStringLiteral("dkiv240"));
        c.progresso(QStringLiteral("total na origem %1").arg(t.linhas()));
        c.log(QStringLiteral("produtos:"));
        c.log(QStringLiteral("Total: %1").arg(t.linhas()));
        int conta = 0;
        for (int i = 0; i < t.linhas(); ++i) {
            const bool ok = c.protegida(
                [&] {
                    const QVariant produto = c.porCodAnt(QStringLiteral("produtos"), QStringLiteral("id_produto"), tr(t, i, u"fcodigo"));
                    if (produto.isNull())
                        return;
                    const QVariant marca = marcaDoEstoque(c, produto);
                    if (marca.isNull())
                        return;
                    // The first character is the origin, and it also decides the IPI flag below:
                    // "160" gives origem "1" and tributa_ipi SIM, while "060" gives "0" and NAO.
                    const QString origem = s(t, i, u"fcodsit").left(1);
                    // Only the stock row of the brand that marcaDoEstoque returns is changed; rows
                    // of the same product under other brands stay as they are.
                    c.conn.execSql(QStringLiteral("update estoque set origem = :o, tributa_ipi = :ipi, situ_trib_especial = 'SIM',"
                                                  " estoque = :e, preco_custo = :c, preco_varejo = :v"
                                                  " where codigo = :p and codigo_marca = :m"),
                                   Params{{QStringLiteral("o"), origem},
                                          {QStringLiteral("ipi"), origem == u"1" ? QStringLiteral("SIM") : QStringLiteral("NAO")},
                                          {QStringLiteral("e"), v(t, i, u"FSALDOFIS")},
                                          {QStringLiteral("c"), v(t, i, u"fcustmbal")},
                                          {QStringLiteral("v"), v(t, i, u"fprecoven")},
                                          {QStringLiteral("p"), produto},
                                          {QStringLiteral("m"), marca}});
                },
                [&](const QString& e) { c.log(QStringLiteral("erro no produto: %1 - %2").arg(s(t, i, u"fcodigo"), e)); });
            if (ok && ++conta % 10 == 0)
                c.progresso(QStringLiteral("Importando produtos %1").arg(conta));
        }
        c.log(QStringLiteral("Total importado: %1").arg(conta));
        c.log(QString());
    });
}

// A narrower repair over the same table: where the legacy origin is "3", the stock row's origin
// becomes '0'. No other column is touched, and running it twice gives the same result.
void Importacao::ajusteRto2()
{
    ajuste(m_conn, m_opcoes, m_saida, [](Contexto& c) {
        const TabelaDbf& t = c.tabela(QStringLiteral("dkiv240"));
        int conta = 0;
        for (int i = 0; i < t.linhas(); ++i) {
            const bool ok = c.protegida(
                [&] {
                    const QVariant produto = c.porCodAnt(QStringLiteral("produtos"), QStringLiteral("id_produto"), tr(t, i, u"fcodigo"));
                    const QVariant marca = produto.isNull() ? QVariant() : marcaDoEstoque(c, produto);
                    // An unknown product has already produced a null marca, so this one test
                    // covers both lookups.
                    if (marca.isNull() || s(t, i, u"forigem") != u"3")
                        return;
                    c.conn.execSql(QStringLiteral("update estoque set origem = '0' where codigo = :p and codigo_marca = :m"),
                                   Params{{QStringLiteral("p"), produto}, {QStringLiteral("m"), marca}});
                },
                [&](const QString& e) { c.log(QStringLiteral("erro no produto: %1 - %2").arg(s(t, i, u"fcodigo"), e)); });
            if (ok && ++conta % 10 == 0)
                c.progresso(QStringLiteral("Importando produtos %1").arg(conta));
        }
        c.log(QStringLiteral("finalizado"));
        c.log(QString());
    });
}

// Fills the classification of imported products that have none or only the zero code, taking it
// from the legacy product. If that classification is not registered yet, it is created from the
// old classification table. Products without an old code are not considered, as there would be
// nothing to match them by.
void Importacao::ajusteNcm()
{
    ajuste(m_conn, m_opcoes, m_saida, [](Contexto& c) {
        const TabelaDbf& produtos = c.tabela(QStringLiteral("dkiv250"));
        const TabelaDbf& classes = c.tabela(QStringLiteral("dkiv197"));
        platform::db::PgResult r = c.conn.exec(
            QStringLiteral("select id_produto, cod_ant from produtos where (ncm = :ncm or ncm is null) and cod_ant is not null"
                           " order by id_produto"),
            Params{{QStringLiteral("ncm"), QStringLiteral("00000000")}}, platform::db::Repeat::IfSafe);
        for (int k = 0; k < r.rows(); ++k) {
            const QString codAnt = r.text(k, 1);
            c.log(codAnt);
            // Stays at -1 until a match. The loop condition ends the search at the first legacy
            // row with this code, so later duplicates are ignored.
            int legado = -1;
            for (int i = 0; i < produtos.linhas() && legado < 0; ++i)
                if (s(produtos, i, u"fcodig") == codAnt)
                    legado = i;
            if (legado < 0)
                continue;
            c.log(QStringLiteral("entrou"));
            const QString ncm = s(produtos, legado, u"fclasf");
            // The code is written before its registration is checked, the reverse of impProdutos,
            // which drops an unregistered one. Here the missing classification is added right
            // after.
            c.conn.execSql(QStringLiteral("update produtos set ncm = :n where id_produto = :p"),
                           Params{{QStringLiteral("n"), ncm}, {QStringLiteral("p"), r.text(k, 0)}});
            // Several products often share one classification. The first creates it and the others
            // stop here, as they do when it was already registered.
            if (!c.valor(QStringLiteral("select 1 from classificacao_fiscal where classificacao = :n"), Params{{QStringLiteral("n"), ncm}}).isNull())
                continue;
            for (int i = 0; i < classes.linhas(); ++i) {
                if (s(classes, i, u"fclasf") != ncm)
                    continue;
                Colunas col{{QStringLiteral("classificacao"), ncm}};
                // The columns derived from fperci are built by the same helper as in
                // impClassificacaoFiscal, so both routes store them alike.
                for (auto& parcela : parcelasDaCarga(numero(classes, i, u"fperci")))
                    col.push_back(parcela);
                // Entry and exit columns are both filled from the old row, whereas
                // impClassificacaoFiscal sets the entry ones to 0. The rates of PIS and COFINS
                // have separate entry fields, but the situation code fcstpi serves both taxes in
                // both directions.
                col.insert(col.end(), {
                          {QStringLiteral("entrada_aliq_ipi"), v(classes, i, u"faliqt")},
                          {QStringLiteral("saida_aliq_ipi"), v(classes, i, u"faliqt")},
                          {QStringLiteral("entrada_cst_ipi"), v(classes, i, u"fcstip")},
                          {QStringLiteral("saida_cst_ipi"), v(classes, i, u"fcstip")},
                          {QStringLiteral("entrada_cst_pis"), v(classes, i, u"fcstpi")},
                          {QStringLiteral("saida_cst_pis"), v(classes, i, u"fcstpi")},
                          {QStringLiteral("entrada_aliq_pis"), v(classes, i, u"fALQPIEN")},
                          {QStringLiteral("saida_aliq_pis"), v(classes, i, u"falqpi")},
                          {QStringLiteral("entrada_aliq_cofins"), v(classes, i, u"falqcoen")},
                          {QStringLiteral("saida_aliq_cofins"), v(classes, i, u"falqco")},
                          {QStringLiteral("entrada_cst_cofins"), v(classes, i, u"fcstpi")},
                          {QStringLiteral("saida_cst_cofins"), v(classes, i, u"fcstpi")},
                          {QStringLiteral("cest"), v(classes, i, u"fcestp")},
                          {QStringLiteral("aliquota_importacao"), 0},
                          {QStringLiteral("mod_det_bc_st"), QStringLiteral("4")}});
                c.insere(QStringLiteral("classificacao_fiscal"), col);
                // The first row with this code is enough; going on could insert the classification
                // once more for each repeated row.
                break;
            }
        }
    });
}

// Lists the legacy products whose code starts with AMOR, for display or export by the caller. The
// column names go out through colunas, which is filled even when no row matches.
QList<QStringList> Importacao::produtosAmor(QStringList& colunas) const
{
    const TabelaDbf t = TabelaDbf::abre(m_opcoes.pasta, QStringLiteral("dkiv250"));
    colunas.clear();
    for (const CampoDbf& f : t.campos())
        colunas << f.nome;
    QList<QStringList> linhas;
    // The column position is resolved once, ahead of the loop, instead of by name for each row.
    const int codigo = t.exige(u"fcodig");
    for (int i = 0; i < t.linhas(); ++i) {
        // The comparison is case-sensitive and looks at the start of the code only: "AMOR001" is
        // taken, "amor001" and "XAMOR" are not.
        if (!t.valor(i, codigo).toString().startsWith(u"AMOR"))
            continue;
        QStringList l;
        // Goes through the fields in the order used for colunas, so the cell at position k always
        // belongs to the heading at position k.
        for (const CampoDbf& f : t.campos())
            l << t.texto(i, f.nome);
        linhas << l;
    }
    return linhas;
}

} // namespace kiv::conf_tool::importa
