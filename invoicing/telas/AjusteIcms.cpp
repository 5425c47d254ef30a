/*
 * Builds ICMS adjustment invoices directly in SQL, in two variants: one that starts from an order
 * and carries ICMS, and one that starts from a warranty and carries ICMS-ST. Both insert an
 * nf_saida header, insert item rows by selecting the source's lines joined to the product data,
 * copy the first item's tax figures back to the header, and finish with a payment row. The last
 * two functions create the one-line order or warranty that such an invoice can start from, and
 * produtoAjuste finds its product and brand. The steps share only the generated ids and the
 * connection, and no function here opens a transaction itself.
 */
#include "invoicing/telas/AjusteIcms.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/decimal/Decimal.h"

namespace kiv::invoicing::telas {

using platform::Decimal;
using platform::db::Params;

// Reads a typed amount in either notation; the comma decides which one applies. "1.234,56" loses
// its point and becomes "1234.56", while "1234.56" has no comma and is parsed as typed.
Decimal valorDigitado(const QString& texto)
{
    QString t = texto.trimmed();
    // The points must go before the comma is turned into one, or the new decimal point would be
    // removed with the thousands separators.
    if (t.contains(QLatin1Char(',')))
        t = t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    return Decimal::parse(t);
}

// Matches the description exactly and needs a stock row, because the brand comes from there; a
// product without stock rows gives none. When several rows match, the lowest product id and then
// the lowest brand win, so the same description gives the same pair while the data stays
// unchanged.
std::optional<ProdutoAjuste> produtoAjuste(platform::db::Connection& conn, const QString& descricao)
{
    platform::db::Query q(conn, QStringLiteral("select p.id_produto, e.codigo_marca from produtos p join estoque e on"
                                               " e.codigo=p.id_produto where p.descricao= :d order by p.id_produto,"
                                               " e.codigo_marca limit 1"));
    q.setParam(QStringLiteral("d"), descricao);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return ProdutoAjuste {q.field(0).asInteger(), q.field(1).asInteger()};
}

namespace {

// The header columns both variants share.
QString cabecalhoComum()
{
    // Paired by position with valoresComuns: a column added, removed or moved here needs the same
    // change there. Both callers append their own columns after this list, so it ends without a
    // comma.
    return QStringLiteral("id_usuario, verproc, finnfe, serie, dsaient, hsaient, tpemis, procemi, modelo, tpimp, indpag,"
                          " tpamb, indpres, infcpl, vfrete, vseg, voutro, vpis, vcofins, vbc, vprod");
}
// Written so that it fits both a "values (...)" list and a "select ... from", since nfe_icms uses
// the first form and nfe_icms_st the second.
QString valoresComuns()
{
    return QStringLiteral(":usuario, '1.0.0', 'AJUSTE', '001', :hoje, current_time, '1', '0', '55', '1', '0',"
                          " :tpamb, :indpres, :obs, 0, 0, 0, 0, 0, 0, 0");
}
// Binds the names that valoresComuns uses; each caller adds its own to the result. "hoje" fills
// the exit date in both variants, and nfe_icms_st uses it again as the issue date, where nfe_icms
// takes a.data.
Params parametrosComuns(const AjusteIcms& a)
{
    return {{QStringLiteral("usuario"), a.idUsuario}, {QStringLiteral("hoje"), a.hoje},
            {QStringLiteral("tpamb"), QString::number(a.tpamb)}, {QStringLiteral("indpres"), a.indpres},
            {QStringLiteral("obs"), a.obs}};
}

// Must run after the header's vnf is set, because the amount is read back from nf_saida and not
// passed in. The payment type is found by its description, lowest code first; if none contains the
// text, id_modalidade is inserted as null.
void pagamento(platform::db::Connection& conn, int id)
{
    conn.execSql(QStringLiteral("insert into nf_saida_modalidades (id_nf_saida, id_modalidade, valor)"
                                " select nf.id_nf_saida, (select codigo from modalidadepag where descricao like"
                                " '%SEM PAGAMENTO%' order by codigo limit 1), nf.vnf from nf_saida nf where"
                                " nf.id_nf_saida= :id"),
                 {{QStringLiteral("id"), id}});
}

// The item's product columns: stock row, tax situation, sale unit and fiscal classification.
const char* const kJuncoesItem =
    " join produtos p on p.id_produto=x.id_produto"
    " left join estoque e on e.codigo=x.id_produto and e.codigo_marca=x.codigo_marca"
    " left join codsituacaotrib cs on cs.codigo=p.tabela_sit_tributaria"
    " left join unidadeprod u on u.codigo=p.unidade_saida"
    " left join lateral (select saida_cst_pis, saida_cst_cofins from classificacao_fiscal cf"
    " where trim(cf.classificacao)=trim(p.ncm) order by cf.codigo limit 1) cf on true";

} // namespace

// Makes the invoice for an order and returns its id. A credit is an entry with 1949, otherwise it
// is an exit with 5949; the same code goes to the header's natop and the items' cfop, so the two
// choices must stay in step.
int nfe_icms(platform::db::Connection& conn, int numPedido, const AjusteIcms& a)
{
    const Decimal valor = valorDigitado(a.valor);
    // Decides whether the typed amount reaches the item's vicms: with any regime text other than
    // "3" the item gets 0, and the header then copies that 0.
    const bool normal = conn.selectValue(QStringLiteral("select trim(regime_icms) from empresa limit 1")).toString()
                        == QLatin1String("3");
    Params p = parametrosComuns(a);
    p.add(QStringLiteral("pedido")) = numPedido;
    p.add(QStringLiteral("demi")) = a.data;
    p.add(QStringLiteral("tpnf")) = a.credito ? QStringLiteral("ENTRADA") : QStringLiteral("SAIDA");
    p.add(QStringLiteral("natop")) = a.credito ? QStringLiteral("1949") : QStringLiteral("5949");
    const int id = conn.selectValue(QStringLiteral("insert into nf_saida (") + cabecalhoComum()
                                        + QStringLiteral(", tipo_faturamento, indfinal, demi, tpnf, num_pedido, natop)"
                                                         " values (")
                                        + valoresComuns()
                                        + QStringLiteral(", 'CLIENTE', 0, :demi, :tpnf, :pedido, :natop)"
                                                         " returning id_nf_saida"),
                                    p)
                       .toInt();
    // Takes every line of the order that has a product; stock, tax situation, unit and
    // classification are left joins, so a missing one leaves nulls instead of dropping the line.
    // The same vicms goes on each line, which fits the single line that inserePedidoAjuste makes.
    conn.execSql(QStringLiteral("insert into nf_saida_itens (id_nf_saida, id_produto, id_marca, orig, ncm, qcom, qtrib,"
                                " ucom, utrib, indtot, cst, vuncom, vuntrib, vprod, cfop, cest, vfrete, vseg, voutro, vbc,"
                                " picms, pcredsn, vcredicmss, modbc, modbcst, vicms, vbcst, vicmsst, cean, ceantrib,"
                                " p_cst, c_cst)"
                                " select :id, x.id_produto, x.codigo_marca, e.origem, p.ncm, x.quantidade, x.quantidade,"
                                " u.abreviatura, u.abreviatura, '1', trim(cs.codigo), round(x.preco, 2), round(x.preco, 2),"
                                " round(x.preco, 2), :natop, '', 0, 0, 0, 0, 0, 0, 0, '3', '4', :vicms, 0, 0,"
                                " 'SEM GTIN', 'SEM GTIN', cf.saida_cst_pis, cf.saida_cst_cofins"
                                " from itens_pedido x")
                     + QString::fromLatin1(kJuncoesItem) + QStringLiteral(" where x.num_pedido= :pedido"),
                 {{QStringLiteral("id"), id},
                  {QStringLiteral("natop"), a.credito ? QStringLiteral("1949") : QStringLiteral("5949")},
                  {QStringLiteral("vicms"), QVariant::fromValue(normal ? valor : Decimal(0))},
                  {QStringLiteral("pedido"), numPedido}});
    // The header takes its totals from the first item only. For "150,00" under regime "3", vicms
    // becomes 150, but vicmsst was inserted as 0, so vst, vnf and the payment made next are 0.
    conn.execSql(QStringLiteral("update nf_saida nf set vicms=i.vicms, vst=i.vicmsst, vbcst=i.vbcst, vnf=i.vicmsst"
                                " from (select vicms, vicmsst, vbcst from nf_saida_itens where id_nf_saida= :id"
                                " order by id_nf_saida_itens limit 1) i where nf.id_nf_saida= :id"),
                 {{QStringLiteral("id"), id}});
    pagamento(conn, id);
    return id;
}

// Makes the invoice for a warranty and returns its id. Here the typed amounts go to the ST
// columns, base to vbcst and valor to vicmsst, while vicms stays 0 in both header and item.
int nfe_icms_st(platform::db::Connection& conn, int idGarantia, const AjusteIcms& a)
{
    const Decimal base = valorDigitado(a.base);
    const Decimal valor = valorDigitado(a.valor);
    Params p = parametrosComuns(a);
    p.add(QStringLiteral("garantia")) = idGarantia;
    // Selecting from garantias means an unknown warranty inserts no header. The state comparison
    // treats null as empty text: a supplier without a state, or no supplier at all, gives 6603
    // when the company has a state, and 5603 when it has none either.
    const int id = conn.selectValue(QStringLiteral("insert into nf_saida (") + cabecalhoComum()
                                        + QStringLiteral(", tipo_faturamento, demi, tpnf, num_pedido_devolucao, natop, vicms)"
                                                         " select ")
                                        + valoresComuns()
                                        + QStringLiteral(", 'FORNECEDOR', :hoje, 'SAIDA', g.id_garantia,"
                                                         " case when coalesce(f.uf, '') <> coalesce((select uf from empresa"
                                                         " limit 1), '') then '6603' else '5603' end, 0"
                                                         " from garantias g left join fornecedores f on"
                                                         " f.codigo=g.id_fornecedor where g.id_garantia= :garantia"
                                                         " returning id_nf_saida"),
                                    p)
                       .toInt();
    // Only the line with the lowest sequencia is taken, so the typed base and amount enter the
    // invoice once. Its cfop is read back from the header just inserted, which keeps the 6603 or
    // 5603 choice in one place.
    conn.execSql(QStringLiteral("insert into nf_saida_itens (id_nf_saida, id_produto, id_marca, orig, ncm, qcom, qtrib,"
                                " ucom, utrib, indtot, cst, vuncom, vuntrib, vprod, cfop, cest, vfrete, vseg, voutro, vbc,"
                                " picms, pcredsn, vcredicmss, modbcst, vicms, vbcst, vicmsst, cean, ceantrib, pdevol)"
                                " select :id, x.id_produto, x.codigo_marca, e.origem, p.ncm, x.quantidade, x.quantidade,"
                                " u.abreviatura, u.abreviatura, '1', trim(cs.codigo), round(x.preco, 2), round(x.preco, 2),"
                                " round(x.preco, 2), (select natop from nf_saida where id_nf_saida= :id), '0000000',"
                                " 0, 0, 0, 0, 0, 0, 0, '4', 0, :base, :valor, 'SEM GTIN', 'SEM GTIN', coalesce(x.perc, 0)"
                                " from itens_garantia x")
                     + QString::fromLatin1(kJuncoesItem)
                     + QStringLiteral(" where x.id_garantia= :garantia order by x.sequencia limit 1"),
                 {{QStringLiteral("id"), id},
                  {QStringLiteral("base"), QVariant::fromValue(base)},
                  {QStringLiteral("valor"), QVariant::fromValue(valor)},
                  {QStringLiteral("garantia"), idGarantia}});
    // Here the ST amount is also the invoice total: base "1.000,00" and amount "180,00" give vbcst
    // 1000 and vst and vnf 180, and the payment row then takes 180.
    conn.execSql(QStringLiteral("update nf_saida nf set vst=i.vicmsst, vbcst=i.vbcst, vnf=i.vicmsst"
                                " from (select vicmsst, vbcst from nf_saida_itens where id_nf_saida= :id"
                                " order by id_nf_saida_itens limit 1) i where nf.id_nf_saida= :id"),
                 {{QStringLiteral("id"), id}});
    pagamento(conn, id);
    return id;
}

// Creates an open return warranty with a single item of quantity 1 and price 0, so the invoice
// item built from it has no product value and only the typed tax counts. The buyer's name is cut
// to 40 characters before the insert.
int insereGarantiaAjuste(platform::db::Connection& conn, const QVariant& idFornecedor, const QString& comprador, int idProduto,
                         int marca)
{
    const int garantia = conn.selectValue(
                                 QStringLiteral("insert into garantias (id_fornecedor, comprador, situacao, tipo, data,"
                                                " previsao_recebimento, hora) values (:f, :c, 'ABERTA', 'DEVOLUCAO',"
                                                " current_date, current_date, current_time) returning id_garantia"),
                                 {{QStringLiteral("f"), idFornecedor},
                                  {QStringLiteral("c"), comprador.left(40)}})
                             .toInt();
    conn.execSql(QStringLiteral("insert into itens_garantia (id_garantia, id_produto, codigo_marca, sequencia,"
                                " quantidade, preco, total) values (:g, :p, :m, 1, 1, 0, 0)"),
                 {{QStringLiteral("g"), garantia}, {QStringLiteral("p"), idProduto},
                  {QStringLiteral("m"), marca}});
    return garantia;
}

// Creates an order already marked as attended, with zero totals and one item of quantity 1 and
// price 0. Payment type and condition come from the company's defaults, so without an empresa row
// no order is inserted.
int inserePedidoAjuste(platform::db::Connection& conn, int idCliente, int idUsuario, int idProduto, int marca)
{
    // The seller is the one whose nome_de_usuario equals the user's id, lowest code first; a user
    // with no seller leaves codigo_vendedor null.
    const int pedido = conn.selectValue(
                               QStringLiteral("insert into pedidos (codigo_cliente, codigo_vendedor, id_usuario, origem,"
                                              " situacao, data_pedido, data_entrega, hora_pedido, total_bruto, desconto,"
                                              " perc_desconto, total_liquido, valor_frete, obra_encerrada, tipo_entrega,"
                                              " tipo_venda, codigo_modalidade, codigo_cond_pag) select :cliente,"
                                              " (select codigo from vendedores where nome_de_usuario= :u order by codigo"
                                              " limit 1), :u, 'BALCÃO', 'ATENDIDO', current_date, current_date,"
                                              " current_time, 0, 0, 0, 0, 0, 'NAO', 'RETIRA', 'VENDA',"
                                              " modalidade_pagamento_default, condicao_pagamento_default from empresa"
                                              " limit 1 returning num_pedido"),
                               {{QStringLiteral("cliente"), idCliente}, {QStringLiteral("u"), idUsuario}})
                           .toInt();
    conn.execSql(QStringLiteral("insert into itens_pedido (num_pedido, id_produto, codigo_marca, item_pedido,"
                                " quantidade, preco, total) values (:n, :p, :m, 1, 1, 0, 0)"),
                 {{QStringLiteral("n"), pedido}, {QStringLiteral("p"), idProduto},
                  {QStringLiteral("m"), marca}});
    return pedido;
}

} // namespace kiv::invoicing::telas
