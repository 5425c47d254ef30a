/*
 * Builds an outgoing invoice in the database from customer orders or supplier warranties: header,
 * items, taxes, totals and payment rows. gera_nf_saida_pedido opens a transaction or savepoint and
 * runs one Construtor, whose executa fixes the order: header, items priced and coded in memory,
 * batch write, tax pass over the rows read back, payments. The order matters because the item step
 * sums what the tax pass spreads, and the payments start from the header total the tax pass saved.
 * A failure from the item step on is shown to the user and ends as Recusa, which undoes the build
 * and gives 0.
 */
#include "invoicing/GeraNfSaida.h"

#include "invoicing/Arredondamento.h"
#include "invoicing/CstCfop.h"
#include "invoicing/ImpostosItem.h"
#include "invoicing/Linhas.h"
#include "invoicing/Lotes.h"
#include "platform/db/Connection.h"
#include "platform/db/SaveMark.h"
#include "platform/db/Transaction.h"

#include <QHash>
#include <QSet>
#include <QTime>
#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>

namespace kiv::invoicing {

using platform::db::Params;

namespace {

const QString kSim = QStringLiteral("SIM");

// A failure whose text the user sees in a plain message box (item step) rather than the alert.
class FalhaItem : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// A refusal already shown: roll back and return 0.
class Recusa : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decimals travel to the database as text, so no amount passes through binary floating point. The
// QString overload lets a column list use the same call for both types.
QVariant v(const Decimal& d) { return d.toString(); }
QVariant v(const QString& s) { return s; }

// Column names here are this file's own constants, never input.
void atualiza(platform::db::Connection& conn, const char* tabela, const char* chave, int id, const Colunas& colunas)
{
    // A column's name doubles as its parameter's name: a list holding just troco gives "update
    // nf_saida set troco = :troco where id_nf_saida = :id_chave". No column in the list may
    // therefore be called id_chave.
    Params p;
    QStringList sets;
    for (const auto& [nome, valor] : colunas) {
        sets << nome + QStringLiteral(" = :") + nome;
        p.add(nome).setValue(valor);
    }
    p.add(QStringLiteral("id_chave")).setValue(id);
    conn.execSql(QStringLiteral("update %1 set %2 where %3 = :id_chave")
                     .arg(QString::fromLatin1(tabela), sets.join(QStringLiteral(", ")), QString::fromLatin1(chave)),
                 p);
}

int insere(platform::db::Connection& conn, const char* tabela, const char* chave, const Colunas& colunas)
{
    Params p;
    QStringList nomes, valores;
    for (const auto& [nome, valor] : colunas) {
        nomes << nome;
        valores << QLatin1Char(':') + nome;
        p.add(nome).setValue(valor);
    }
    // Asks that the insert not be repeated, since a second run would add a second row. The
    // returning clause brings back the named column, which for a table with a generated key is the
    // new row's id.
    const auto r = conn.exec(QStringLiteral("insert into %1 (%2) values (%3) returning %4")
                                 .arg(QString::fromLatin1(tabela), nomes.join(QStringLiteral(", ")),
                                      valores.join(QStringLiteral(", ")), QString::fromLatin1(chave)),
                             p, platform::db::Repeat::Never);
    return r.text(0, 0).toInt();
}

Params um(const char* nome, const QVariant& valor) { return Params {{QString::fromLatin1(nome), valor}}; }

QString codigoDoTextoPresenca(const QString& texto)
{
    // The order of this list is the index codigoPresenca expects: "Operação presencial" is entry 1
    // and gives "1", the last is entry 6 and gives "9". A text outside the list comes back
    // unchanged, so a row already saved with a code such as "1" keeps it when the invoice is built
    // again.
    static const QStringList entradas = {QStringLiteral("Não se aplica"), QStringLiteral("Operação presencial"),
                                         QStringLiteral("Operação não presencial, pela Internet"),
                                         QStringLiteral("Operação não presencial, Teleatendimento"),
                                         QStringLiteral("NFC-e em operação com entrega a domicílio"),
                                         QStringLiteral("Operação presencial, fora do estabelecimento"),
                                         QStringLiteral("Operação não presencial, outros")};
    const int i = entradas.indexOf(texto);
    return i >= 0 ? codigoPresenca(i) : texto;
}

ItemImposto itemDoBanco(const Linha& l)
{
    // Starts the tax calculation from what the item step and the screen left in the row. Fields
    // not read here, such as picms, vicms, p_cst and the vicmsufdest group, begin at their
    // ItemImposto defaults, yet colunasImposto writes them back, so their old column values do not
    // survive the pass.
    ItemImposto it;
    const auto d = [&l](const char* c) { return l.dec(QString::fromLatin1(c)); };
    const auto s = [&l](const char* c) { return l.txt(QString::fromLatin1(c)); };
    it.id = l.inteiro(QStringLiteral("id_nf_saida_itens"));
    it.cst = s("cst");
    it.cfop = s("cfop");
    it.vprod = d("vprod");
    it.vdesc = d("vdesc");
    it.qtrib = d("qtrib");
    it.predbc = d("predbc");
    it.vfrete = d("vfrete");
    it.vseg = d("vseg");
    it.voutro = d("voutro");
    it.modbc = s("modbc");
    it.modbcst = s("modbcst");
    it.pcredsn = d("pcredsn");
    it.vcredicmss = d("vcredicmss");
    it.vbc = d("vbc");
    it.predbcefet = d("predbcefet");
    it.vbcefet = d("vbcefet");
    it.picmsefet = d("picmsefet");
    it.vicmsefet = d("vicmsefet");
    it.vbcstret = d("vbcstret");
    it.pst = d("pst");
    it.vicmsstret = d("vicmsstret");
    it.pmvast = d("pmvast");
    it.vbcst = d("vbcst");
    it.picmsst = d("picmsst");
    it.vicmsst = d("vicmsst");
    it.i_cst = s("i_cst");
    it.i_pipi = d("i_pipi");
    it.i_vbc = d("i_vbc");
    it.i_vipi = d("i_vipi");
    it.vipidevol = d("vipidevol");
    it.p_ppis = d("p_ppis");
    it.p_vbc = d("p_vbc");
    it.p_vpis = d("p_vpis");
    it.c_pcofins = d("c_pcofins");
    it.c_vbc = d("c_vbc");
    it.c_vcofins = d("c_vcofins");
    it.vtottrib = d("vtottrib");
    return it;
}

Colunas colunasImposto(const ItemImposto& it)
{
    // The list leaves out cfop, vprod, vdesc and qtrib: the tax step reads them, but a change it
    // made to them would not reach the row. Names and order are the same for all items. A field
    // added to the calculation has to be added here to be saved.
    return {{QStringLiteral("cst"), v(it.cst)}, {QStringLiteral("cest"), v(it.cest)}, {QStringLiteral("predbc"), v(it.predbc)},
            {QStringLiteral("vfrete"), v(it.vfrete)}, {QStringLiteral("vseg"), v(it.vseg)}, {QStringLiteral("voutro"), v(it.voutro)},
            {QStringLiteral("modbc"), v(it.modbc)}, {QStringLiteral("modbcst"), v(it.modbcst)},
            {QStringLiteral("pcredsn"), v(it.pcredsn)}, {QStringLiteral("vcredicmss"), v(it.vcredicmss)},
            {QStringLiteral("vbc"), v(it.vbc)}, {QStringLiteral("picms"), v(it.picms)}, {QStringLiteral("vicms"), v(it.vicms)},
            {QStringLiteral("pdif"), v(it.pdif)}, {QStringLiteral("vicmsdif"), v(it.vicmsdif)}, {QStringLiteral("vicmsop"), v(it.vicmsop)},
            {QStringLiteral("predbcefet"), v(it.predbcefet)}, {QStringLiteral("vbcefet"), v(it.vbcefet)},
            {QStringLiteral("picmsefet"), v(it.picmsefet)}, {QStringLiteral("vicmsefet"), v(it.vicmsefet)},
            {QStringLiteral("vbcstret"), v(it.vbcstret)}, {QStringLiteral("pst"), v(it.pst)},
            {QStringLiteral("vicmsstret"), v(it.vicmsstret)}, {QStringLiteral("pmvast"), v(it.pmvast)},
            {QStringLiteral("vbcst"), v(it.vbcst)}, {QStringLiteral("picmsst"), v(it.picmsst)}, {QStringLiteral("vicmsst"), v(it.vicmsst)},
            {QStringLiteral("i_cst"), v(it.i_cst)}, {QStringLiteral("i_pipi"), v(it.i_pipi)}, {QStringLiteral("i_vbc"), v(it.i_vbc)},
            {QStringLiteral("i_vipi"), v(it.i_vipi)}, {QStringLiteral("vipidevol"), v(it.vipidevol)},
            {QStringLiteral("p_cst"), v(it.p_cst)}, {QStringLiteral("c_cst"), v(it.c_cst)}, {QStringLiteral("p_ppis"), v(it.p_ppis)},
            {QStringLiteral("p_vbc"), v(it.p_vbc)}, {QStringLiteral("p_vpis"), v(it.p_vpis)},
            {QStringLiteral("c_pcofins"), v(it.c_pcofins)}, {QStringLiteral("c_vbc"), v(it.c_vbc)},
            {QStringLiteral("c_vcofins"), v(it.c_vcofins)}, {QStringLiteral("vbcufdest"), v(it.vbcufdest)},
            {QStringLiteral("pfcpufdest"), v(it.pfcpufdest)}, {QStringLiteral("vfcpufdest"), v(it.vfcpufdest)},
            {QStringLiteral("picmsufdest"), v(it.picmsufdest)}, {QStringLiteral("picmsinter"), v(it.picmsinter)},
            {QStringLiteral("picmsinterpart"), v(it.picmsinterpart)}, {QStringLiteral("vicmsufdest"), v(it.vicmsufdest)},
            {QStringLiteral("vicmsufremet"), v(it.vicmsufremet)}, {QStringLiteral("vtottrib"), v(it.vtottrib)}};
}

// A char(n) column compares without its trailing blanks, on both sides.
QString semBrancosFinais(const QString& s)
{
    // Strips the blank character alone, so "60  " and "60" become equal while a tab or an inner
    // blank stays.
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

// SQL trim(): blanks only, both ends.
QString semBrancos(const QString& s)
{
    qsizetype a = 0;
    while (a < s.size() && s.at(a) == QLatin1Char(' '))
        ++a;
    return semBrancosFinais(s.mid(a));
}

// One build of one invoice. It keeps references to the connection, the request, the settings and
// the screen choices, so these must outlive it, and it gathers rows and totals as executa
// advances, which makes it good for a single run.
class Construtor {
public:
    Construtor(platform::db::Connection& conn, const PedidoFaturamento& p, const ConfiguracaoFaturamento& cfg,
               const EntradasTela& telas, AvisosFaturamento& avisos);

    // Returns the invoice's id. A failure from the item step on leaves as Recusa with its message
    // already shown; one in the sources or the header leaves as the exception it was, for the
    // caller to report.
    int executa();

private:
    Linha fonteCabecalho(const QString& entrada);
    QList<Linha> fonteItens(const QString& entrada);
    void escreveCabecalho();
    void preparaItens(const QList<Linha>& fontes);
    void escreveItem(const Linha& fonte, const Linha& cabecalho);
    void gravaItens();
    void passaImpostos();
    void pagamentos();
    const Linha& externo();
    [[nodiscard]] Linha situacao(const QString& codigo);
    [[nodiscard]] QList<QList<Linha>> porPares(const QString& sql, const QStringList& pares);

    platform::db::Connection& m_conn;
    const PedidoFaturamento& m_p;
    const ConfiguracaoFaturamento& m_cfg;
    const EntradasTela& m_telas;
    AvisosFaturamento& m_avisos;
    // A type other than "NFE" counts as an NFC-e, and a billing kind other than "CLIENTE" counts
    // as a supplier's warranty return.
    const bool m_nfce;
    const bool m_cliente;

    // The company's row: its state, tax regime and the flags that say which expenses enter the
    // invoice. Loaded first, since several lookups below need its state.
    Linha m_empresa;
    Linha m_fonte;        // header source of the first entry
    Linha m_nota;         // the header row as saved
    int m_id = 0;
    QString m_operacao;
    QString m_consumidorFinal;
    // Freight, insurance and other expenses still to be spread over the items.
    Rateio m_rateio;
    // Running sums of the whole invoice: products and discount come from escreveItem, the rest
    // from the calculations this object is handed to. The header totals are drawn from it once the
    // last item is done.
    TotaisNf m_totais;
    // Price of the item that is the company's labour product, kept so that pagamentos can take the
    // labour out of what the cash desk received. Zero when the order has no such item.
    Decimal m_maoDeObra;
    // Replaced at each entry, so the tax pass searches the items of the last one.
    QList<Linha> m_itensUltimoPedido;

    // The configuration rows of the items, each read once for every item that names it.
    PorChave m_classificacoes;   // classificacao_fiscal by NCM
    PorChave m_classificacoesUf; // classificacao_fiscal_uf by classification code, of the destination state
    PorChave m_origens;          // icmexterno_origem by origin, of the pair of states
    PorChave m_movimentos;       // movimentoestoque by CFOP
    PorChave m_estoques;         // estoque by product and brand
    PorChave m_internos;         // icminterno by code
    PorChave m_compras;          // the last purchase and the first NF movement by product and brand
    // Unset until the first use; an empty row is also a valid result, which is why being loaded is
    // kept apart from the content.
    std::optional<Linha> m_externo;
    std::optional<QHash<QString, Linha>> m_situacoes;   // codsituacaotrib, a small reference table

    // The item rows an NF-e's screen made, claimed one by one by the items of the build.
    struct Existente {
        int id = 0;
        // Optional because the columns can be null: a row without product or brand then matches no
        // item, instead of matching the number 0.
        std::optional<int> produto, marca;
        bool livre = true;
    };
    QList<Existente> m_existentes;
    // Needed beside the list, which may be empty even after reading. preparaItens runs once per
    // entry, and a second reading would offer rows already claimed.
    bool m_existentesLidos = false;
    // The item writes of the build, in order: a row's id, or -k for the k-th new row.
    QList<std::pair<int, Colunas>> m_escritas;
    // How many new rows are waiting. The count gives each its provisional negative number and
    // tells gravaItens how many ids to reserve.
    int m_novos = 0;
    QStringList m_chavesDevolucao;   // the returned invoices' keys, first appearance first
};

Construtor::Construtor(platform::db::Connection& conn, const PedidoFaturamento& p, const ConfiguracaoFaturamento& cfg,
                       const EntradasTela& telas, AvisosFaturamento& avisos)
    : m_conn(conn), m_p(p), m_cfg(cfg), m_telas(telas), m_avisos(avisos), m_nfce(p.tipo != QLatin1String("NFE")),
      m_cliente(p.tipoFaturamento == QLatin1String("CLIENTE")),
      m_classificacoes([this](const QStringList& k) {
          // The loaders capture this and some read m_fonte and m_empresa, both still empty here;
          // executa fills the two before the first lookup. In the query, unnest with ordinality
          // numbers the keys, so a single statement answers them all and lote_n tells which key a
          // row belongs to. The cast to bpchar makes the comparison ignore trailing blanks, and
          // ctid settles the order of rows sharing a key.
          return linhasPorChave(m_conn,
                                QStringLiteral("select k.n as lote_n, c.* from unnest(cast(:k as bpchar[])) with ordinality k(k, n)"
                                               " join classificacao_fiscal c on c.classificacao = k.k order by k.n, c.ctid"),
                                um("k", arrayTexto(k)), int(k.size()));
      }),
      m_classificacoesUf([this](const QStringList& k) {
          // Keys are held as text and turned into integers for this table; a text that is no
          // number becomes 0. The state is the destination's, taken from the first entry's
          // customer or supplier.
          QList<int> codigos;
          for (const QString& c : k)
              codigos << c.toInt();
          return linhasPorChave(m_conn,
                                QStringLiteral("select k.n as lote_n, u.* from unnest(cast(:k as int[])) with ordinality k(k, n)"
                                               " join classificacao_fiscal_uf u on u.classificacao_fiscal = k.k and u.uf = :uf"
                                               " order by k.n, u.ctid"),
                                Params {{QStringLiteral("k"), arrayInteiros(codigos)},
                                        {QStringLiteral("uf"), m_fonte.txt(QStringLiteral("uf"))}},
                                int(k.size()));
      }),
      m_origens([this](const QStringList& k) {
          // The pair of states is fixed for the build, so the origin alone is enough as a key.
          return linhasPorChave(m_conn,
                                QStringLiteral("select k.n as lote_n, o.* from unnest(cast(:k as text[])) with ordinality k(k, n)"
                                               " join icmexterno_origem o on o.origem = k.k and o.ufdestino = :d and o.uforigem = :o"
                                               " order by k.n, o.ctid"),
                                Params {{QStringLiteral("k"), arrayTexto(k)},
                                        {QStringLiteral("d"), m_fonte.txt(QStringLiteral("uf"))},
                                        {QStringLiteral("o"), m_empresa.txt(QStringLiteral("uf"))}},
                                int(k.size()));
      }),
      m_movimentos([this](const QStringList& k) {
          return linhasPorChave(m_conn,
                                QStringLiteral("select k.n as lote_n, m.* from unnest(cast(:k as bpchar[])) with ordinality k(k, n)"
                                               " join movimentoestoque m on m.codigo = k.k order by k.n, m.ctid"),
                                um("k", arrayTexto(k)), int(k.size()));
      }),
      m_estoques([this](const QStringList& k) {
          return porPares(QStringLiteral("select k.n as lote_n, e.* from %1 join estoque e on e.codigo = k.p and e.codigo_marca = k.m"
                                         " order by k.n, e.ctid"),
                          k);
      }),
      m_internos([this](const QStringList& k) {
          QList<int> codigos;
          for (const QString& c : k)
              codigos << c.toInt();
          return linhasPorChave(m_conn,
                                QStringLiteral("select k.n as lote_n, i.* from unnest(cast(:k as int[])) with ordinality k(k, n)"
                                               " join icminterno i on i.codigo = k.k order by k.n, i.ctid"),
                                um("k", arrayInteiros(codigos)), int(k.size()));
      }),
      m_compras([this](const QStringList& k) {
          // Left joins keep one row per pair even when there was no purchase or movement, and the
          // two flags tell "none found" from "found with zero values". The purchase is the latest
          // by issue date, undated ones last, skipping CFOPs that contain 915, 916 or 945. The
          // coalesce keeps purchases without a CFOP, which a null in "not like" would drop. The
          // movement is the one with the lowest id of type NF.
          return porPares(
              QStringLiteral(
                  "select k.n as lote_n, c.compra_achada, c.vbcst, c.picmsst, c.pst, c.vbcstret, c.vicmssret, c.qtrib,"
                  " mv.movimento_achado, mv.subst_tributaria, mv.qtde from %1"
                  " left join lateral (select true as compra_achada, i.vbcst, i.picmsst, i.pst, i.vbcstret, i.vicmssret, i.qtrib"
                  "  from nf_entrada_itens i join nf_entrada n on n.id_nf_entrada = i.id_nf_entrada"
                  "  where i.id_produto = k.p and i.id_marca = k.m and coalesce(i.cfop, '') not like '%915%'"
                  "  and coalesce(i.cfop, '') not like '%916%' and coalesce(i.cfop, '') not like '%945%'"
                  "  order by n.data_emissao desc nulls last, n.id_nf_entrada desc limit 1) c on true"
                  " left join lateral (select true as movimento_achado, subst_tributaria, qtde from estoque_movimentacao"
                  "  where id_produto = k.p and codigo_marca = k.m and tipo_dcto = 'NF'"
                  "  order by id_estoque_movimentacao limit 1) mv on true"
                  " order by k.n"),
              k);
      })
{
}

QList<QList<Linha>> Construtor::porPares(const QString& sql, const QStringList& pares)
{
    // A key is product and brand joined by a comma: "120,7" puts 120 in one array and 7 in the
    // other. The arrays must stay the same length, because unnest pairs them by position. The
    // given SQL has %1 where this source of pairs goes.
    QList<int> produtos, marcas;
    for (const QString& p : pares) {
        produtos << p.section(QLatin1Char(','), 0, 0).toInt();
        marcas << p.section(QLatin1Char(','), 1, 1).toInt();
    }
    return linhasPorChave(m_conn,
                          sql.arg(QStringLiteral("unnest(cast(:p as int[]), cast(:m as int[])) with ordinality k(p, m, n)")),
                          Params {{QStringLiteral("p"), arrayInteiros(produtos)}, {QStringLiteral("m"), arrayInteiros(marcas)}},
                          int(pares.size()));
}

const Linha& Construtor::externo()
{
    // Read at the first request and kept for the rest of the build, as the pair of states does not
    // change. The returned reference stays good because the member is not reset.
    if (!m_externo)
        m_externo = primeira(m_conn, QStringLiteral("select * from icmexterno where ufdestino = :d and uforigem = :o"),
                             Params {{QStringLiteral("d"), m_fonte.txt(QStringLiteral("uf"))},
                                     {QStringLiteral("o"), m_empresa.txt(QStringLiteral("uf"))}});
    return *m_externo;
}

Linha Construtor::situacao(const QString& codigo)
{
    // The whole table is read once and keyed without trailing blanks, and the lookup strips them
    // too, so a padded column value and a typed "60" meet. An unregistered code gives an empty
    // row, whose empty codigo makes escolheCfop keep the operation's CFOP.
    if (!m_situacoes) {
        m_situacoes.emplace();
        for (const Linha& l : linhas(m_conn, QStringLiteral("select * from codsituacaotrib")))
            m_situacoes->insert(semBrancosFinais(l.bruto(QStringLiteral("codigo"))), l);
    }
    return m_situacoes->value(semBrancosFinais(codigo));
}

Linha Construtor::fonteCabecalho(const QString& entrada)
{
    // The left joins let an order be found even when its customer or payment condition is not; the
    // missing columns are then null. The two queries return different columns, so fields such as
    // valor_frete and consumidor_final exist for a customer alone.
    const auto l = m_cliente
        ? talvez(m_conn,
                 QStringLiteral("select p.num_pedido, p.valor_frete, p.perc_desconto, p.codigo_cliente, p.codigo_cond_pag,"
                                " c.uf, c.inscricao, c.indicador_ie, c.consumidor_final, c.dest_desc_nfe, c.subs_tributario, c.mva, cp.parcelas"
                                " from pedidos p left join clientes c on c.id_cliente = p.codigo_cliente"
                                " left join condicaopag cp on cp.codigo = p.codigo_cond_pag where p.num_pedido = :n"),
                 um("n", entrada.toInt()))
        : talvez(m_conn,
                 QStringLiteral("select g.id_garantia, g.id_fornecedor, f.uf, f.inscricao, f.mva from garantias g"
                                " left join fornecedores f on f.codigo = g.id_fornecedor where g.id_garantia = :n"),
                 um("n", entrada.toInt()));
    // For the first entry this is raised before anything is written and reaches the caller of the
    // build. For the entries read inside the item loop it is shown in a message box and the build
    // is undone.
    if (!l)
        throw std::runtime_error((m_cliente ? QStringLiteral("Pedido não encontrado: ") : QStringLiteral("Garantia não encontrada: "))
                                     .append(entrada)
                                     .toStdString());
    return *l;
}

QList<Linha> Construtor::fonteItens(const QString& entrada)
{
    // The join with produtos is an inner one, so an item whose product is not registered does not
    // come back at all. The others are left joins, and an item without stock row, unit or
    // reduction table arrives with those columns null.
    static const QString juncoes = QStringLiteral(
        " join produtos p on p.id_produto = i.id_produto"
        " left join estoque es on es.codigo = i.id_produto and es.codigo_marca = i.codigo_marca"
        " left join codsituacaotrib cs on cs.codigo = p.tabela_sit_tributaria"
        " left join unidadeprod u on u.codigo = p.unidade_saida"
        " left join reducao r on r.codigo = p.tabela_red_base_calc"
        " left join cclasstribs ct on ct.cclasstrib = p.cclasstrib");
    // Shared by both queries, which is why the item table must carry the alias i in each. The
    // barcode is a subquery limited to the first one registered, so a product with three barcodes
    // still gives a single item row.
    static const QString colunas = QStringLiteral(
        " i.id_produto, i.codigo_marca, i.quantidade, i.preco, p.codigo_produto, p.descricao, p.ncm, p.gera_nf,"
        " es.origem, es.tipo_produto, es.situ_trib_especial, trim(cs.codigo) as cst_produto, u.abreviatura,"
        " r.rd_sai_no_estado, r.rd_sai_fr_estado, ct.cclasstrib as ref_classe, ct.ibs, ct.predibs, ct.cbs, ct.predcbs,"
        " (select b.codigo_barras from produtos_codigo_barras b where b.id_produto = i.id_produto and b.id_marca = i.codigo_marca"
        "  order by b.id_produto_codigo_barra limit 1) as codigo_barras");
    // The order of the rows matters: items claim the screen's rows and receive new ids in this
    // sequence.
    if (m_cliente)
        return linhas(m_conn,
                      QStringLiteral("select") + colunas
                          + QStringLiteral(", i.quantidade_devolvida, i.preco_original, i.inf_adicionais from itens_pedido i")
                          + juncoes + QStringLiteral(" where i.num_pedido = :n order by i.item_pedido"),
                      um("n", entrada.toInt()));
    return linhas(m_conn,
                  QStringLiteral("select") + colunas + QStringLiteral(", i.perc, i.chave from itens_garantia i") + juncoes
                      + QStringLiteral(" where i.id_garantia = :n order by i.sequencia"),
                  um("n", entrada.toInt()));
}

void Construtor::escreveCabecalho()
{
    // The first entry stands for the whole invoice: it finds the header to complete and supplies
    // the customer or supplier data. When several headers match, the newest by id is taken; for a
    // customer the model must match too, so an NFC-e of the same order is not mistaken for its
    // NF-e.
    const int primeiroPedido = m_p.pedidos.first().toInt();
    std::optional<Linha> existente;
    if (m_cliente)
        existente = talvez(m_conn,
                           QStringLiteral("select * from nf_saida where modelo = :modelo and num_pedido = :n order by id_nf_saida desc limit 1"),
                           Params {{QStringLiteral("modelo"), m_nfce ? QStringLiteral("65") : QStringLiteral("55")},
                                   {QStringLiteral("n"), primeiroPedido}});
    else
        existente = talvez(m_conn, QStringLiteral("select * from nf_saida where num_pedido_devolucao = :n order by id_nf_saida desc limit 1"),
                           um("n", primeiroPedido));
    // Every NFC-e attempt has a header of its own; an NF-e completes the row its screen made.
    const bool completa = existente && !m_nfce;
    // The new row is born with just its billing kind, to obtain an id. The remaining columns go
    // through the update at the end, which serves a new row and a completed one alike.
    if (!completa)
        m_id = insere(m_conn, "nf_saida", "id_nf_saida", {{QStringLiteral("tipo_faturamento"), m_p.tipoFaturamento}});
    else
        m_id = existente->inteiro(QStringLiteral("id_nf_saida"));
    // the row found is the one completed: it is not read again
    const Linha atual = completa ? *existente
                                 : primeira(m_conn, QStringLiteral("select * from nf_saida where id_nf_saida = :id"),
                                            um("id", m_id));

    // The hour comes from the database server, in whole seconds and without time zone, while the
    // two dates come from the caller's request.
    const QVariant hora = m_conn.selectValue(QStringLiteral("select current_time(0)::time"));
    // These columns are common to both models. User 0 means no user and is stored as null. The
    // series is a setting on the NFC-e and fixed on the NF-e.
    Colunas c = {{QStringLiteral("id_usuario"), m_p.idUsuario == 0 ? QVariant() : QVariant(m_p.idUsuario)},
                 {QStringLiteral("verproc"), QStringLiteral("1.0.0")},
                 {QStringLiteral("cpfcnpj"), m_p.documento},
                 {QStringLiteral("tipo_faturamento"), m_p.tipoFaturamento},
                 {QStringLiteral("serie"), m_nfce ? m_cfg.serieNfce : QStringLiteral("001")},
                 {QStringLiteral("demi"), m_p.hoje},
                 {QStringLiteral("dsaient"), m_p.hoje},
                 {QStringLiteral("hsaient"), hora},
                 {QStringLiteral("tpemis"), QStringLiteral("1")},
                 {QStringLiteral("procemi"), QStringLiteral("0")}};
    if (m_nfce) {
        m_operacao = QStringLiteral("5102");
        QString presenca;
        // The NFC-e dialog is read second, so it wins when both windows are open. An index outside
        // 0 to 6 gives an empty code, and with none chosen the fallback is "1".
        if (m_telas.presencaCaixa)
            presenca = codigoPresenca(*m_telas.presencaCaixa);
        if (m_telas.presencaNfce)
            presenca = codigoPresenca(*m_telas.presencaNfce);
        if (presenca.isEmpty())
            presenca = QStringLiteral("1");
        // The setting counts from 0 and the column from 1: 0, "Produção", is saved as "1" and 1,
        // "Homologação", as "2".
        c << std::pair {QStringLiteral("natop"), QVariant(m_operacao)} << std::pair {QStringLiteral("modelo"), QVariant(QStringLiteral("65"))}
          << std::pair {QStringLiteral("tpnf"), QVariant(QStringLiteral("SAIDA"))}
          << std::pair {QStringLiteral("tpimp"), QVariant(QStringLiteral("4"))}
          << std::pair {QStringLiteral("tpamb"), QVariant(QString::number(m_cfg.ambienteNfce + 1))}
          << std::pair {QStringLiteral("indpres"), QVariant(presenca)}
          << std::pair {QStringLiteral("indpag"), QVariant(QStringLiteral("9"))};
        // Without freight neither column is written. With it, the carrier is the one registered
        // under the company's own CNPJ, the lowest code when there are several.
        if (m_fonte.dec(QStringLiteral("valor_frete")).sign() > 0) {
            c << std::pair {QStringLiteral("modfrete"), QVariant(QStringLiteral("Frete por conta do destinatário"))};
            const QVariant propria = m_conn.selectValue(QStringLiteral("select codigo from transportadoras where cgc = :cnpj order by codigo limit 1"),
                                                        um("cnpj", m_empresa.txt(QStringLiteral("cnpj"))));
            c << std::pair {QStringLiteral("id_transportadora"), propria};
        }
    } else {
        // On an NF-e the operation is what the screen saved in natop; escolheCfop later derives
        // the items' CFOPs from it, so it has to be in the row before the build.
        m_operacao = atual.txt(QStringLiteral("natop"));
        // A condition chosen on the open screen wins over the saved one.
        const int condicao = m_telas.condicaoNfe ? *m_telas.condicaoNfe : atual.inteiro(QStringLiteral("id_condicao_pagamento"));
        const QVariant parcelas = m_conn.selectValue(QStringLiteral("select parcelas from condicaopag where codigo = :c"), um("c", condicao));
        const QString primeiro = m_operacao.left(1);
        // Fewer than one instalment, or none found, gives indpag "0", otherwise "1". The first
        // digit of the operation gives the direction: 1202 is ENTRADA, 5202 is SAIDA.
        c << std::pair {QStringLiteral("modelo"), QVariant(QStringLiteral("55"))}
          << std::pair {QStringLiteral("tpimp"), QVariant(QStringLiteral("1"))}
          << std::pair {QStringLiteral("tpamb"), QVariant(QString::number(m_cfg.ambienteNfe + 1))}
          << std::pair {QStringLiteral("indpag"), QVariant(parcelas.toInt() < 1 ? QStringLiteral("0") : QStringLiteral("1"))}
          << std::pair {QStringLiteral("tpnf"), QVariant(primeiro == QLatin1String("1") || primeiro == QLatin1String("2")
                                                                 || primeiro == QLatin1String("3")
                                                             ? QStringLiteral("ENTRADA")
                                                             : QStringLiteral("SAIDA"))}
          << std::pair {QStringLiteral("indpres"),
                        QVariant(m_telas.presencaNfe ? codigoPresenca(*m_telas.presencaNfe)
                                                     : codigoDoTextoPresenca(atual.txt(QStringLiteral("indpres"))))};
        // Written just when the screen supplied it; otherwise the saved condition is left as it
        // is.
        if (m_telas.condicaoNfe)
            c << std::pair {QStringLiteral("id_condicao_pagamento"), QVariant(condicao)};
    }
    // This number is what the search at the top finds the row by, so building the same NF-e again
    // completes this header instead of adding another.
    if (!m_cliente) {
        c << std::pair {QStringLiteral("num_pedido_devolucao"), QVariant(m_fonte.inteiro(QStringLiteral("id_garantia")))};
    } else {
        c << std::pair {QStringLiteral("num_pedido"), QVariant(m_fonte.inteiro(QStringLiteral("num_pedido")))};
        // An NFC-e is for a final consumer by nature. On a customer's return invoice the column is
        // not touched, so the value its screen saved stands.
        if (m_nfce)
            c << std::pair {QStringLiteral("indfinal"), QVariant(1)};
        else if (atual.txt(QStringLiteral("finnfe")) != QLatin1String("DEVOLUCAO"))
            c << std::pair {QStringLiteral("indfinal"), QVariant(m_consumidorFinal == kSim ? 1 : 0)};
    }
    // Saved and then read again because the following steps take finnfe, cst_diferenciado,
    // indfinal and the expenses from m_nota, and should see what the columns hold rather than what
    // was sent.
    atualiza(m_conn, "nf_saida", "id_nf_saida", m_id, c);
    m_nota = primeira(m_conn, QStringLiteral("select * from nf_saida where id_nf_saida = :id"), um("id", m_id));
}

void Construtor::preparaItens(const QList<Linha>& fontes)
{
    // Gathers the keys of an entry's items so that their configuration comes in a few batch
    // queries before escreveItem asks for it item by item.
    QStringList ncms, origens;
    for (const Linha& f : fontes) {
        ncms << f.txt(QStringLiteral("ncm"));
        origens << f.txt(QStringLiteral("origem"));
    }
    m_classificacoes.garante(ncms);
    QStringList codigos;
    for (const QString& ncm : std::as_const(ncms)) {
        // The state rows are keyed by the classification's code, so the classifications have to be
        // loaded first. An NCM with no classification or with several is passed over here without
        // complaint; escreveItem refuses it when it reaches the item.
        const QList<Linha> classes = m_classificacoes.todas(ncm);
        if (classes.size() == 1)
            codigos << QString::number(classes.first().inteiro(QStringLiteral("codigo")));
    }
    m_classificacoesUf.garante(codigos);
    m_origens.garante(origens);
    // An NFC-e has just received a header of its own, so there are no earlier rows to claim.
    if (!m_nfce && !m_existentesLidos) {
        m_existentesLidos = true;
        for (const Linha& l : linhas(m_conn, QStringLiteral("select id_nf_saida_itens, id_produto, id_marca from nf_saida_itens"
                                                           " where id_nf_saida = :id order by id_nf_saida_itens"),
                                     um("id", m_id))) {
            Existente e;
            e.id = l.inteiro(QStringLiteral("id_nf_saida_itens"));
            // The null test comes first so that an absent product is kept apart from a product
            // numbered 0.
            if (!l.vazio(QStringLiteral("id_produto")))
                e.produto = l.inteiro(QStringLiteral("id_produto"));
            if (!l.vazio(QStringLiteral("id_marca")))
                e.marca = l.inteiro(QStringLiteral("id_marca"));
            m_existentes << e;
        }
    }
}

void Construtor::escreveItem(const Linha& f, const Linha& cab)
{
    // A warranty's items have no such column, so nothing is deducted for a supplier.
    const Decimal devolvida = m_cliente ? f.dec(QStringLiteral("quantidade_devolvida")) : Decimal();
    const int produto = f.inteiro(QStringLiteral("id_produto"));
    const int marca = f.inteiro(QStringLiteral("codigo_marca"));
    // Done before the test on gera_nf, so the labour is remembered even when its item stays off
    // the invoice, which is just when the payments need adjusting. A company with 0 in
    // id_produto_os has no labour product.
    if (m_empresa.inteiro(QStringLiteral("id_produto_os")) != 0 && produto == m_empresa.inteiro(QStringLiteral("id_produto_os")))
        m_maoDeObra = f.dec(QStringLiteral("preco_original"));
    // What was given back is not invoiced: 10 ordered with 3 returned gives 7, and 10 with 10
    // returned gives 0, which drops the item without a message.
    const Decimal qtd = f.dec(QStringLiteral("quantidade")) - devolvida;
    if (f.txt(QStringLiteral("gera_nf")) != kSim || qtd.sign() <= 0)
        return;

    // An NF-e takes the first row its screen made for the product and brand that no earlier item took.
    Existente* existente = nullptr;
    if (!m_nfce) {
        for (Existente& e : m_existentes) {
            if (e.livre && e.produto == produto && e.marca == marca) {
                existente = &e;
                break;
            }
        }
        // Tells the user but does not stop: the item goes on and is added as a new row.
        if (!existente)
            m_avisos.mensagem(QStringLiteral("Item não localizado"));
    }

    const QString ufDestino = m_fonte.txt(QStringLiteral("uf"));
    const QString ufEmpresa = m_empresa.txt(QStringLiteral("uf"));
    // Compared without regard to case, so "sp" and "SP" are one state. The result steers the
    // reduction column, the situation code and the CFOP.
    const bool interestadual = ufDestino.toUpper() != ufEmpresa.toUpper();
    const QString ncm = f.txt(QStringLiteral("ncm"));
    // Commercial and taxable quantity and unit are the same here, both with the returned quantity
    // already taken off.
    Colunas c = {{QStringLiteral("orig"), f.txt(QStringLiteral("origem"))},
                 {QStringLiteral("id_produto"), produto},
                 {QStringLiteral("id_marca"), marca},
                 {QStringLiteral("qcom"), v(qtd)},
                 {QStringLiteral("qtrib"), v(qtd)},
                 {QStringLiteral("ncm"), ncm},
                 {QStringLiteral("ucom"), f.txt(QStringLiteral("abreviatura"))},
                 {QStringLiteral("utrib"), f.txt(QStringLiteral("abreviatura"))},
                 {QStringLiteral("indtot"), QStringLiteral("1")}};
    if (m_cliente)
        c << std::pair {QStringLiteral("inf_adicionais"), QVariant(f.bruto(QStringLiteral("inf_adicionais")))};
    if (f.txt(QStringLiteral("tipo_produto")) == QStringLiteral("COMBUSTÍVEL"))
        c << std::pair {QStringLiteral("cprodanp"), QVariant(620501002)}
          << std::pair {QStringLiteral("descanp"), QVariant(QStringLiteral("CICLO DIESEL"))}
          << std::pair {QStringLiteral("ufcons"), QVariant(ufDestino)};
    const QString barras = f.txt(QStringLiteral("codigo_barras"));
    // A barcode is used if it has 13 characters and starts with 789; a 12-character one, another
    // prefix or none at all gives "SEM GTIN". The commercial and taxable columns receive the same
    // value.
    const QString gtin = barras.size() == 13 && barras.startsWith(QLatin1String("789")) ? barras : QStringLiteral("SEM GTIN");
    c << std::pair {QStringLiteral("cean"), QVariant(gtin)} << std::pair {QStringLiteral("ceantrib"), QVariant(gtin)};
    if (!m_cliente) {
        // A zero percentage on a return is a warning, not a refusal: the item is still written,
        // with pdevol 0.
        if (m_nota.txt(QStringLiteral("finnfe")) == QLatin1String("DEVOLUCAO") && f.dec(QStringLiteral("perc")).isZero())
            m_avisos.alerta(QStringLiteral("Alerta"), QStringLiteral("Percentual de devolução do item na devolução/grantia está zerado, verifique"));
        c << std::pair {QStringLiteral("pdevol"), v(f.dec(QStringLiteral("perc")))};
    }

    const QString cstDiferenciado = m_nota.txt(QStringLiteral("cst_diferenciado"));
    const QString cstProduto = f.txt(QStringLiteral("cst_produto"));
    // The code forced by the header wins over the product's. The product's own is kept apart,
    // because escolheCfop judges returns by it.
    const QString cstInicial = cstDiferenciado.isEmpty() ? cstProduto : cstDiferenciado;

    const QList<Linha> classes = m_classificacoes.todas(ncm);
    // The NCM must have exactly one classification, since the tax rates are read from it. None or
    // more than one ends the whole build, not just this item, and the text names the product or
    // the NCM to correct.
    if (classes.isEmpty())
        throw FalhaItem(QString(QStringLiteral("NCM não cadastrado no produto: ") + f.txt(QStringLiteral("codigo_produto"))).toStdString());
    if (classes.size() > 1)
        throw FalhaItem(QString(QStringLiteral("NCM duplicado: ") + ncm).toStdString());
    const Linha cfUf = m_classificacoesUf.primeira(QString::number(classes.first().inteiro(QStringLiteral("codigo"))));
    // Named with this-> because the local variable hides the method of the same name.
    const Linha& externo = this->externo();
    const Linha origem = m_origens.primeira(f.txt(QStringLiteral("origem")));

    PrecoItem preco;
    // A customer's price takes in the order's discount and whether the customer wants it shown on
    // the invoice. For a supplier neither vdesc nor predbc is put in the list, so a claimed row
    // keeps the values it had.
    if (m_cliente) {
        preco = precoItemCliente(f.dec(QStringLiteral("preco")), f.dec(QStringLiteral("preco_original")),
                                 cab.dec(QStringLiteral("perc_desconto")), qtd, cab.txt(QStringLiteral("dest_desc_nfe")) == kSim);
        c << std::pair {QStringLiteral("vdesc"), v(preco.vdesc)}
          << std::pair {QStringLiteral("predbc"), v(interestadual ? f.dec(QStringLiteral("rd_sai_fr_estado")) : f.dec(QStringLiteral("rd_sai_no_estado")))};
    } else {
        preco = precoItemFornecedor(f.dec(QStringLiteral("preco")), qtd);
    }
    c << std::pair {QStringLiteral("vuncom"), v(preco.vuncom)} << std::pair {QStringLiteral("vuntrib"), v(preco.vuncom)}
      << std::pair {QStringLiteral("vprod"), v(preco.vprod)};
    // These sums must be complete before passaImpostos spreads the expenses, which is why they are
    // made here. The discount is rounded item by item before being added, so the total is a sum of
    // rounded values.
    m_totais.produtos = m_totais.produtos + preco.vprod;
    m_totais.desconto = m_totais.desconto + abnt(preco.vdesc);

    // The margins are those of the destination state for this NCM, and the rate is the one between
    // the two states for the goods' origin; ajustaCst uses the rate to choose which margin counts.
    EntradaCst ec;
    ec.nfce = m_nfce;
    ec.cliente = m_cliente;
    ec.cstDiferenciado = cstDiferenciado;
    ec.interestadual = interestadual;
    ec.substTributario = externo.txt(QStringLiteral("substtributario"));
    ec.aliquotaInterestadual = origem.dec(QStringLiteral("aliquota"));
    ec.saida12 = cfUf.dec(QStringLiteral("saida_12"));
    ec.saida7 = cfUf.dec(QStringLiteral("saida_7"));
    ec.saida4 = cfUf.dec(QStringLiteral("saida_4"));
    ec.subsTributarioCliente = m_cliente ? m_fonte.txt(QStringLiteral("subs_tributario")) : QString();
    ec.consumidorFinal = m_consumidorFinal;
    const QString cst = ajustaCst(ec, cstInicial);
    // The adjusted code is exchanged for the registered one and trimmed, because the rules in
    // escolheCfop compare exact texts such as "60". A code that is not in the table arrives there
    // empty.
    const Linha situacaoCst = situacao(cst);
    const QString codigo = semBrancos(situacaoCst.bruto(QStringLiteral("codigo")));
    EntradaCfop ef;
    ef.nfce = m_nfce;
    ef.operacao = m_operacao;
    ef.cstDiferenciado = cstDiferenciado;
    ef.cstProduto = cstProduto;
    ef.codigo = codigo;
    ef.tipoProduto = f.txt(QStringLiteral("tipo_produto"));
    ef.consumidorFinal = m_consumidorFinal;
    ef.interestadual = interestadual;
    // "EX" also differs from the company's state, so both flags are set for a foreign customer and
    // the one for abroad prevails.
    ef.exterior = ufDestino.toUpper() == QLatin1String("EX");
    ef.inscricaoDestino = m_fonte.txt(QStringLiteral("inscricao"));
    const QString cfop = escolheCfop(ef);
    // One item whose CFOP the NFC-e does not take refuses the whole invoice: the text becomes a
    // FalhaItem, shown to the user before everything is undone.
    if (m_nfce) {
        const QString recusa = recusaItemNfce(cfop, f.txt(QStringLiteral("codigo_produto")), f.txt(QStringLiteral("descricao")));
        if (!recusa.isEmpty())
            throw FalhaItem(recusa.toStdString());
    }
    c << std::pair {QStringLiteral("cst"), QVariant(cst)} << std::pair {QStringLiteral("cfop"), QVariant(cfop)};

    // Runs under the same setting as the ref_ totals of the header in passaImpostos; m_totais goes
    // along so that those totals can be read from it there.
    if (m_cfg.reforma) {
        const ReformaItem r = calculaReforma(f.txt(QStringLiteral("ref_classe")), f.dec(QStringLiteral("ibs")), f.dec(QStringLiteral("predibs")),
                                             f.dec(QStringLiteral("cbs")), f.dec(QStringLiteral("predcbs")), preco.vprod, m_totais);
        c << std::pair {QStringLiteral("ref_cst"), v(r.ref_cst)} << std::pair {QStringLiteral("ref_cclasstrib"), v(r.ref_cClassTrib)}
          << std::pair {QStringLiteral("ref_vbc"), v(r.ref_vbc)} << std::pair {QStringLiteral("ref_ibs_uf_predaliq"), v(r.ref_ibs_uf_predaliq)}
          << std::pair {QStringLiteral("ref_pibsuf"), v(r.ref_pIBSUF)} << std::pair {QStringLiteral("ref_ibs_uf_paliqefet"), v(r.ref_ibs_uf_paliqefet)}
          << std::pair {QStringLiteral("ref_vibsuf"), v(r.ref_vIBSUF)} << std::pair {QStringLiteral("ref_ibs_mun_predaliq"), v(r.ref_ibs_mun_predaliq)}
          << std::pair {QStringLiteral("ref_pibsmun"), v(r.ref_pIBSMun)} << std::pair {QStringLiteral("ref_ibs_mun_paliqefet"), v(r.ref_ibs_mun_paliqefet)}
          << std::pair {QStringLiteral("ref_vibsmun"), v(r.ref_vIBSMun)} << std::pair {QStringLiteral("ref_cbs_predaliq"), v(r.ref_cbs_predaliq)}
          << std::pair {QStringLiteral("ref_pcbs"), v(r.ref_pCBS)} << std::pair {QStringLiteral("ref_cbs_paliqefet"), v(r.ref_cbs_paliqefet)}
          << std::pair {QStringLiteral("ref_vcbs"), v(r.ref_vCBS)};
    }
    int id = 0;
    if (existente) {
        // Marking the row as taken keeps a second line of the same product and brand from
        // overwriting it; that line claims the next free row or becomes a new one.
        existente->livre = false;
        id = existente->id;
    } else {
        // New rows are numbered -1, -2, -3 until gravaItens exchanges the numbers for real ids, so
        // the sign alone separates inserts from updates.
        id = -(++m_novos);
    }
    m_escritas.append({id, c});
}

void Construtor::gravaItens()
{
    // The new rows' ids in the items' order, as rows inserted one by one would have had them.
    QList<int> novos;
    if (m_novos > 0) {
        // Reserves all the ids in one query. Sequence values are not given back by a rollback, so
        // an undone build leaves a gap in the numbering.
        const auto r = m_conn.exec(QStringLiteral("select nextval('nf_saida_itens_id_nf_saida_itens_seq')"
                                                  " from generate_series(1, :n)"),
                                   Params {{QStringLiteral("n"), m_novos}}, platform::db::Repeat::Never);
        for (int i = 0; i < r.rows(); ++i)
            novos << r.text(i, 0).toInt();
        // Sorted so that the first new item gets the lowest id; the tax pass reads the rows by id
        // and thereby keeps the items' order.
        std::sort(novos.begin(), novos.end());
    }
    QList<std::pair<int, Colunas>> inseridas, atualizadas;
    for (const auto& [id, colunas] : std::as_const(m_escritas)) {
        // With 501, 502 and 503 reserved, the item numbered -2 takes position 1, which is 502. An
        // inserted row also needs the invoice's id, which a claimed row already has.
        if (id < 0)
            inseridas.append({novos.at(-id - 1), Colunas {{QStringLiteral("id_nf_saida"), m_id}} + colunas});
        else
            atualizadas.append({id, colunas});
    }
    insereEmLote(m_conn, "nf_saida_itens", "id_nf_saida_itens", inseridas);
    atualizaEmLote(m_conn, "nf_saida_itens", "id_nf_saida_itens", atualizadas, {"id_nf_saida", m_id});
    m_escritas.clear();
    m_novos = 0;
    // Empty for customers. Keys already linked to the invoice are skipped, so building it again
    // does not double them. The "not exists" cannot see rows added by this same statement, so
    // repeats within the list have to be removed beforehand, as executa does.
    if (!m_chavesDevolucao.isEmpty())
        m_conn.execSql(QStringLiteral("insert into nf_saida_devolucao (chave, id_nf_saida, percentual)"
                                      " select k.k, :id, 0 from unnest(cast(:k as text[])) with ordinality k(k, n)"
                                      " where not exists (select 1 from nf_saida_devolucao d where d.id_nf_saida = :id and d.chave = k.k)"
                                      " order by k.n"),
                       Params {{QStringLiteral("id"), m_id}, {QStringLiteral("k"), arrayTexto(m_chavesDevolucao)}});
    m_chavesDevolucao.clear();
}

void Construtor::passaImpostos()
{
    // What is the same for all items is gathered once. The invoice's own fields come from m_nota,
    // read back after the header was saved, so indfinal is the value escreveCabecalho decided or,
    // on a return, the one it left alone.
    ContextoImpostos ctx;
    ctx.nfce = m_nfce;
    ctx.cliente = m_cliente;
    ctx.ufEmpresa = m_empresa.txt(QStringLiteral("uf"));
    ctx.ufDestino = m_fonte.txt(QStringLiteral("uf"));
    ctx.consumidorFinal = m_consumidorFinal;
    ctx.subsTributarioCliente = m_fonte.txt(QStringLiteral("subs_tributario"));
    ctx.mva = m_fonte.txt(QStringLiteral("mva"));
    ctx.finnfe = m_nota.txt(QStringLiteral("finnfe"));
    ctx.diferimento = m_nota.txt(QStringLiteral("diferimento"));
    ctx.cstDiferenciado = m_nota.txt(QStringLiteral("cst_diferenciado"));
    ctx.indfinal = m_nota.txt(QStringLiteral("indfinal"));
    // A customer is judged by the IE indicator and a supplier by the registration's text, hence
    // both are passed.
    ctx.naoContribuinte = destinoNaoContribuinte(m_cliente, m_fonte.txt(QStringLiteral("indicador_ie")), m_fonte.txt(QStringLiteral("inscricao")));
    ctx.regimeIcms = m_empresa.txt(QStringLiteral("regime_icms"));
    ctx.aliqIcmsSimples = m_empresa.dec(QStringLiteral("aliqicms"));
    // These flags count as yes for exactly "SIM"; an empty column means no.
    ctx.freteCompoe = m_empresa.txt(QStringLiteral("frete_compoe_nf")) == kSim;
    ctx.seguroCompoe = m_empresa.txt(QStringLiteral("seguro_compoe")) == kSim;
    ctx.despesaCompoe = m_empresa.txt(QStringLiteral("despesa_compoe_nf")) == kSim;
    ctx.destacaIpi = m_empresa.txt(QStringLiteral("destaca_ipi_nota")) == kSim;
    ctx.aliquotaDiferimentoFixa = m_cfg.aliquotaDiferimentoFixa;

    // The rows are read back instead of reusing the ones in memory: a claimed row also holds
    // columns the screen filled, such as modbc or pcredsn, and the tables to consult depend on the
    // saved cfop and ncm. Rows of the invoice that no item claimed are part of the pass as well.
    const auto itens = linhas(m_conn, QStringLiteral("select i.*, p.tabela_icm, p.descricao from nf_saida_itens i"
                                                     " left join produtos p on p.id_produto = i.id_produto"
                                                     " where i.id_nf_saida = :id order by i.id_nf_saida_itens"),
                              um("id", m_id));
    // Every configuration row the items name, before the pass.
    QStringList cfops, pares, ncms, tabelas, origens;
    // Collects the keys first so that the loop below finds its rows loaded, in one query per table
    // instead of several per item.
    for (const Linha& l : itens) {
        cfops << l.txt(QStringLiteral("cfop"));
        pares << par(l.inteiro(QStringLiteral("id_produto")), l.inteiro(QStringLiteral("id_marca")));
        ncms << l.txt(QStringLiteral("ncm"));
        tabelas << QString::number(l.inteiro(QStringLiteral("tabela_icm")));
        origens << l.txt(QStringLiteral("orig"));
    }
    m_movimentos.garante(cfops);
    m_estoques.garante(pares);
    m_classificacoes.garante(ncms);
    QStringList codigos;
    // Again the classifications come before their state rows, since the latter are keyed by the
    // code found in the former.
    for (const QString& ncm : std::as_const(ncms))
        codigos << QString::number(m_classificacoes.primeira(ncm).inteiro(QStringLiteral("codigo")));
    m_classificacoesUf.garante(codigos);
    m_internos.garante(tabelas);
    m_origens.garante(origens);
    m_compras.garante(pares);

    QList<ItemImposto> impostos;
    impostos.reserve(itens.size());
    for (const Linha& l : itens)
        impostos << itemDoBanco(l);
    // Works on the whole list at once, because an item's share depends on the total of products.
    // It comes before the loop so that the tax calculation finds freight, insurance and other
    // expenses already in the item.
    rateiaDespesas(m_rateio, m_totais.produtos, impostos);

    QList<std::pair<int, Colunas>> escritas;
    escritas.reserve(itens.size());
    for (qsizetype i = 0; i < itens.size(); ++i) {
        const Linha& l = itens.at(i);
        ItemImposto& it = impostos[i];
        const int produto = l.inteiro(QStringLiteral("id_produto"));
        const int marca = l.inteiro(QStringLiteral("id_marca"));
        // Made anew for each item, so that a purchase or a special situation found for one cannot
        // leak into the next.
        ConfiguracaoItem cfg;
        cfg.descricao = l.txt(QStringLiteral("descricao"));
        // The movement row is found by the CFOP chosen in the item step; its flags say which taxes
        // that operation bears.
        const Linha mov = m_movimentos.primeira(it.cfop);
        cfg.tributaIcm = mov.txt(QStringLiteral("tributaicm"));
        cfg.tributaIpi = mov.txt(QStringLiteral("tributaipi"));
        cfg.tribPisCofins = mov.txt(QStringLiteral("trib_piscofins"));
        cfg.tribIcmsSubsTrib = mov.txt(QStringLiteral("trib_icms_subs_trib"));
        const Linha cs = situacao(it.cst);
        cfg.csIcms = cs.txt(QStringLiteral("icms"));
        cfg.csSt = cs.txt(QStringLiteral("st"));
        const Linha es = m_estoques.primeira(par(produto, marca));
        cfg.situTribEspecial = es.txt(QStringLiteral("situ_trib_especial"));
        cfg.tributaIpiEstoque = es.txt(QStringLiteral("tributa_ipi"));
        const Linha cf = m_classificacoes.primeira(l.txt(QStringLiteral("ncm")));
        cfg.cest = cf.txt(QStringLiteral("cest"));
        cfg.cfDiferimento = cf.txt(QStringLiteral("diferimento"));
        cfg.saidaCstIpi = cf.txt(QStringLiteral("saida_cst_ipi"));
        cfg.saidaAliqIpi = cf.dec(QStringLiteral("saida_aliq_ipi"));
        cfg.saidaCstPis = cf.txt(QStringLiteral("saida_cst_pis"));
        cfg.saidaAliqPis = cf.dec(QStringLiteral("saida_aliq_pis"));
        cfg.saidaCstCofins = cf.txt(QStringLiteral("saida_cst_cofins"));
        cfg.saidaAliqCofins = cf.dec(QStringLiteral("saida_aliq_cofins"));
        cfg.impEstadual = cf.dec(QStringLiteral("imposto_estadual"));
        cfg.impMunicipal = cf.dec(QStringLiteral("imposto_municipal"));
        cfg.impFederal = cf.dec(QStringLiteral("imposto_federal"));
        cfg.impImportado = cf.dec(QStringLiteral("imposto_importado"));
        const Linha cfUf = m_classificacoesUf.primeira(QString::number(cf.inteiro(QStringLiteral("codigo"))));
        cfg.saida12 = cfUf.dec(QStringLiteral("saida_12"));
        cfg.saida7 = cfUf.dec(QStringLiteral("saida_7"));
        cfg.saida4 = cfUf.dec(QStringLiteral("saida_4"));
        cfg.saidaOriginal = cfUf.dec(QStringLiteral("saida_original"));
        const Linha ii = m_internos.primeira(QString::number(l.inteiro(QStringLiteral("tabela_icm"))));
        cfg.aliquotaInterna = ii.dec(QStringLiteral("aliquota"));
        cfg.pRedBase = ii.dec(QStringLiteral("p_red_base"));
        cfg.pDiferido = ii.dec(QStringLiteral("p_diferido"));
        cfg.cstDiferido = ii.txt(QStringLiteral("cst_diferido"));
        // Same row for the whole invoice, as it depends on the two states; origin and NCM are what
        // vary between items.
        const Linha& ie = externo();
        cfg.substTributario = ie.txt(QStringLiteral("substtributario"));
        cfg.aliquotaInternaDestino = ie.dec(QStringLiteral("aliquota_interna"));
        const Linha io = m_origens.primeira(l.txt(QStringLiteral("orig")));
        cfg.aliquotaInterestadual = io.dec(QStringLiteral("aliquota"));
        const Linha compra = m_compras.primeira(par(produto, marca));
        // The database gives a true boolean as the text "t". The last purchase comes first, even
        // with zero values in it; the first NF movement is the substitute when there was no
        // purchase, and with neither both stay unset.
        if (compra.txt(QStringLiteral("compra_achada")) == QLatin1String("t")) {
            cfg.ultimaCompra = CompraAnterior {compra.dec(QStringLiteral("vbcst")), compra.dec(QStringLiteral("picmsst")),
                                               compra.dec(QStringLiteral("pst")), compra.dec(QStringLiteral("vbcstret")),
                                               compra.dec(QStringLiteral("vicmssret")), compra.dec(QStringLiteral("qtrib"))};
        } else if (compra.txt(QStringLiteral("movimento_achado")) == QLatin1String("t")) {
            cfg.primeiroMovimentoNF = MovimentoNF {compra.dec(QStringLiteral("subst_tributaria")), compra.dec(QStringLiteral("qtde"))};
        }
        // Takes the special situation from the first source item with the same product and brand;
        // with no match the flag stays false and tells the calculation there was none.
        cfg.origemEncontrada = false;
        for (const Linha& o : m_itensUltimoPedido) {
            if (o.inteiro(QStringLiteral("id_produto")) == produto && o.inteiro(QStringLiteral("codigo_marca")) == marca) {
                cfg.origemEncontrada = true;
                cfg.origemSituTribEspecial = o.txt(QStringLiteral("situ_trib_especial"));
                break;
            }
        }
        // Warnings do not stop the pass. Their text chooses the box: one beginning with "Erro ao
        // localizar" goes to the plain message, any other to the alert, so rewording that prefix
        // in the calculation changes where it appears.
        QStringList avisos;
        calculaImpostosItem(ctx, cfg, it, m_totais, avisos);
        for (const QString& a : avisos) {
            if (a.startsWith(QLatin1String("Erro ao localizar")))
                m_avisos.mensagem(a);
            else
                m_avisos.alerta(QStringLiteral("Alerta"), a);
        }
        // Kept for one batch update after the loop rather than written item by item.
        escritas.append({it.id, colunasImposto(it)});
    }
    atualizaEmLote(m_conn, "nf_saida_itens", "id_nf_saida_itens", escritas, {"id_nf_saida", m_id});

    // Has to follow the loop: the header is drawn from the sums all items left in m_totais,
    // together with the expenses of m_rateio.
    const TotaisCabecalho h = totaisCabecalho(ctx, m_rateio, m_totais, m_fonte.txt(QStringLiteral("dest_desc_nfe")));
    Colunas c = {{QStringLiteral("vfrete"), v(h.vfrete)}, {QStringLiteral("vseg"), v(h.vseg)}, {QStringLiteral("voutro"), v(h.voutro)},
                 {QStringLiteral("vpis"), v(h.vpis)}, {QStringLiteral("vcofins"), v(h.vcofins)}, {QStringLiteral("vbc"), v(h.vbc)},
                 {QStringLiteral("vicms"), v(h.vicms)}, {QStringLiteral("vst"), v(h.vst)}, {QStringLiteral("vbcst"), v(h.vbcst)},
                 {QStringLiteral("vfcpufdest"), v(h.vfcpufdest)}, {QStringLiteral("vicmsufdest"), v(h.vicmsufdest)},
                 {QStringLiteral("vicmsufremet"), v(h.vicmsufremet)}, {QStringLiteral("vprod"), v(h.vprod)},
                 {QStringLiteral("vnf"), v(h.vnf)}, {QStringLiteral("vtottrib"), v(h.vtottrib)}};
    // The optional totals are written when they have a value; without one the column keeps what it
    // had, which is different from writing zero.
    if (h.vipi)
        c << std::pair {QStringLiteral("vipi"), v(*h.vipi)};
    if (h.vipidevol)
        c << std::pair {QStringLiteral("vipidevol"), v(*h.vipidevol)};
    if (h.vdesc)
        c << std::pair {QStringLiteral("vdesc"), v(*h.vdesc)};
    if (m_cfg.reforma)
        c << std::pair {QStringLiteral("ref_vbcibscbs"), v(m_totais.refBase)}
          << std::pair {QStringLiteral("ref_gibsuftot_vibsuf"), v(m_totais.refIbsUf)}
          << std::pair {QStringLiteral("ref_gibsmuntot_vibsmun"), v(m_totais.refIbsMun)}
          << std::pair {QStringLiteral("ref_gibsmuntot_vcbs"), v(m_totais.refCbs)};
    atualiza(m_conn, "nf_saida", "id_nf_saida", m_id, c);
    // Read again so that pagamentos works with vnf as the column stores it.
    m_nota = primeira(m_conn, QStringLiteral("select * from nf_saida where id_nf_saida = :id"), um("id", m_id));
}

void Construtor::pagamentos()
{
    // Clears the rows of an earlier build of the same NF-e, which would otherwise add up with the
    // new ones.
    m_conn.execSql(QStringLiteral("delete from nf_saida_modalidades where id_nf_saida = :id"), um("id", m_id));
    const Decimal vnf = m_nota.dec(QStringLiteral("vnf"));
    // An NF-e gets a single row for its full total, under the mode saved in the header, or null
    // when none was chosen.
    if (!m_nfce) {
        insere(m_conn, "nf_saida_modalidades", "id_nf_saida_modalidade",
               {{QStringLiteral("id_nf_saida"), m_id},
                {QStringLiteral("id_modalidade"), m_nota.vazio(QStringLiteral("id_modalidade_pagamento")) ? QVariant()
                                                                                                         : QVariant(m_nota.inteiro(QStringLiteral("id_modalidade_pagamento")))},
                {QStringLiteral("valor"), v(vnf)}});
        return;
    }
    // The cash entry also paid the labour, which the NFC-e does not carry.
    const Decimal parte = m_maoDeObra.sign() <= 0 ? Decimal(1) : quatroCasas(Decimal(1) - m_maoDeObra / (vnf + m_maoDeObra));
    // The cash entries are looked up under the first order's number, in a fixed order because the
    // last row receives the rounding difference.
    const auto caixa = linhas(m_conn, QStringLiteral("select c.troco, m.* from caixa c join caixa_modalidades m on m.id_caixa = c.id_caixa"
                                                     " where c.num_pedido = :n order by c.id_caixa, m.id_caixa_modalidades"),
                              um("n", m_p.pedidos.first().toInt()));
    // Without a cash entry there is no payment to declare, so the NFC-e is refused. The alert is
    // given here and the Recusa passes through executa without being shown again.
    if (caixa.isEmpty()) {
        m_avisos.alerta(QStringLiteral("Alerta"), QStringLiteral("Pedido não passou pelo caixa"));
        throw Recusa("sem caixa");
    }
    // The change is reduced by the same part as the payments, so that it still fits them, and is
    // saved in the header.
    const Decimal troco = centavos(caixa.first().dec(QStringLiteral("troco")) * parte);
    atualiza(m_conn, "nf_saida", "id_nf_saida", m_id, {{QStringLiteral("troco"), v(troco)}});
    // Each row in cents, as its column keeps it; the last takes what is left, so the rows less the change
    // are the invoice's total to the cent.
    Decimal soma;
    for (qsizetype i = 0; i < caixa.size(); ++i) {
        const Linha& l = caixa[i];
        // With an invoice of 80.00 and labour of 40.00 the part is 0.6667; three rows of 40.00
        // give 26.67, 26.67 and, for the last, 80.00 - 53.34 = 26.66. With change of 5.00 on a
        // 100.00 invoice the rows add up to 105.00.
        const Decimal valor = i + 1 < caixa.size() ? centavos(l.dec(QStringLiteral("valor")) * parte)
                                                   : centavos(vnf) + troco - soma;
        insere(m_conn, "nf_saida_modalidades", "id_nf_saida_modalidade",
               {{QStringLiteral("id_nf_saida"), m_id},
                {QStringLiteral("id_modalidade"), l.inteiro(QStringLiteral("id_modalidade_pagamento"))},
                {QStringLiteral("valor"), v(valor)},
                {QStringLiteral("tef_nsu"), l.txt(QStringLiteral("tef_nsu"))},
                {QStringLiteral("tef_autorizacao"), l.txt(QStringLiteral("tef_autorizacao"))},
                {QStringLiteral("tef_cnpj"), l.txt(QStringLiteral("tef_cnpj"))},
                {QStringLiteral("tef_bandeira"), l.txt(QStringLiteral("tef_bandeira"))}});
        soma = soma + valor;
    }
}

int Construtor::executa()
{
    // Company and source come before everything else: the header needs both, and the lookups by
    // state read them. As nothing is written yet, a missing order ends here without a trace.
    m_empresa = primeira(m_conn, QStringLiteral("select * from empresa limit 1"));
    m_fonte = fonteCabecalho(m_p.pedidos.first());
    // A supplier has no such column and is treated as not being a final consumer.
    m_consumidorFinal = m_cliente ? m_fonte.txt(QStringLiteral("consumidor_final")) : QStringLiteral("NAO");
    escreveCabecalho();
    // An NFC-e takes its freight from the first order and has no other expenses; an NF-e takes all
    // three from the header its screen saved, which is why the header is settled first.
    if (m_nfce)
        m_rateio = Rateio {m_fonte.dec(QStringLiteral("valor_frete")), Decimal(), Decimal()};
    else
        m_rateio = Rateio {m_nota.dec(QStringLiteral("vfrete")), m_nota.dec(QStringLiteral("vseg")), m_nota.dec(QStringLiteral("voutro"))};
    // The items claimed below receive their NCM again from gravaItens; a row of the screen that no
    // item claims is left without one. On a new header this changes nothing.
    m_conn.execSql(QStringLiteral("update nf_saida_itens set ncm = null where id_nf_saida = :id"), um("id", m_id));
    try {
        for (const QString& entrada : m_p.pedidos) {
            // Links the orders to the NFC-e one by one. The table's third argument just names the
            // column to return, and its result is not used.
            if (m_nfce)
                insere(m_conn, "nf_saida_pedidos", "id_nf_saida", {{QStringLiteral("id_nf_saida"), m_id}, {QStringLiteral("num_pedido"), entrada.toInt()}});
            // Each entry brings its own discount, while the state, registration and consumer flag
            // used for the taxes stay those of the first entry.
            const Linha cab = fonteCabecalho(entrada);
            m_itensUltimoPedido = fonteItens(entrada);
            preparaItens(m_itensUltimoPedido);
            for (const Linha& f : m_itensUltimoPedido) {
                escreveItem(f, cab);
                // Keys go in once, in order of appearance; the insert in gravaItens relies on a
                // list without repeats.
                if (!m_cliente) {
                    const QString chave = f.txt(QStringLiteral("chave"));
                    if (!m_chavesDevolucao.contains(chave))
                        m_chavesDevolucao << chave;
                }
            }
        }
        // Inside the try, so that a database error in the batch is shown and undone in the same
        // way as a refused item.
        gravaItens();
    } catch (const FalhaItem& e) {
        m_avisos.mensagem(QString::fromStdString(e.what()));
        throw Recusa(e.what());
    } catch (const Recusa&) {
        // This clause must stand before the one for std::exception, from which Recusa also
        // descends; otherwise a refusal already shown would be shown a second time.
        throw;
    } catch (const std::exception& e) {
        m_avisos.mensagem(QString::fromStdString(e.what()));
        throw Recusa(e.what());
    }
    // A separate block because failures from here on go to the alert titled "Erro" instead of the
    // plain message box.
    try {
        passaImpostos();
        pagamentos();
    } catch (const Recusa&) {
        throw;
    } catch (const std::exception& e) {
        m_avisos.alerta(QStringLiteral("Erro"), QString::fromStdString(e.what()));
        throw Recusa(e.what());
    }
    return m_id;
}

} // namespace

int gera_nf_saida_pedido(platform::db::Connection& conn, const PedidoFaturamento& pedido, const ConfiguracaoFaturamento& config,
                         const EntradasTela& telas, AvisosFaturamento& avisos)
{
    // The builder takes the first entry without asking, so an empty list has to be turned away
    // here.
    if (pedido.pedidos.isEmpty())
        return 0;
    if (!conn.inTransaction()) {
        // A transaction of its own: an answer to its commit that was lost is asked about at once, so the invoice
        // row that was made is handed back instead of a second one being made.
        platform::db::SaveMark marca;
        return platform::db::saveOnce(conn, marca, [&] {
                   platform::db::Transaction t(conn);
                   int id = 0;
                   try {
                       Construtor c(conn, pedido, config, telas, avisos);
                       id = c.executa();
                   } catch (const Recusa&) {
                       return;   // the guard rolls back
                   }
                   // The mark is written in the invoice's own transaction, so the two are kept or
                   // lost together, and the id it holds is what becomes the return value.
                   marca.write(conn, QString::number(id));
                   t.commit();
               })
            .toInt();
    }
    // Inside a caller's transaction the build may undo just its own work. Going back to the
    // savepoint also clears the failed state PostgreSQL puts a transaction in after an SQL error,
    // so the caller can carry on.
    conn.execSql(QStringLiteral("savepoint gera_nf_saida"));
    const auto desfaz = [&]() { conn.execSql(QStringLiteral("rollback to savepoint gera_nf_saida")); };
    int id = 0;
    try {
        Construtor c(conn, pedido, config, telas, avisos);
        id = c.executa();
    } catch (const Recusa&) {
        desfaz();
        return 0;
    } catch (...) {
        // Failures before the items (sources, header) reach the caller, with nothing left behind.
        desfaz();
        throw;
    }
    // Folds the build into the caller's transaction; the invoice becomes permanent when the caller
    // commits and disappears if it rolls back.
    conn.execSql(QStringLiteral("release savepoint gera_nf_saida"));
    return id;
}

} // namespace kiv::invoicing
