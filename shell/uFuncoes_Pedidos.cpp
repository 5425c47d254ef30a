/*
 * Collects from the database the flags and rates behind one item's IPI and ICMS-ST, then hands
 * them to the calculation that works on DadosIpiSt. The lookups depend on each other: the company
 * gives the state, and the product gives the ncm, the origin and the tax code that later queries
 * take as parameters. One query object serves all the tax tables, so what a row holds must be
 * copied out before the next reopen.
 */
#include "shell/uFuncoes_Pedidos.h"

#include "platform/db/Query.h"
#include "shell/Tdmgeral.h"

namespace kiv::shell {

using platform::Decimal;
using platform::db::Query;

namespace {

// The first row's column as text/decimal, or empty/zero when there is no row or no column.
QString text(const Query& q, const char* column)
{
    // No row, no such column and a null all end as empty text. Trimming lets a padded "SIM " still
    // equal SIM in the calculation.
    const auto* f = q.isEmpty() ? nullptr : q.findField(QString::fromLatin1(column));
    return f && !f->isNull() ? f->asString().trimmed() : QString();
}

Decimal number(const Query& q, const char* column)
{
    const auto* f = q.isEmpty() ? nullptr : q.findField(QString::fromLatin1(column));
    return f && !f->isNull() ? f->asDecimal() : Decimal();
}

// Closes first, because the query may still hold the previous table's rows; those are gone once
// this returns.
void reopen(Query& q, const QString& sql, std::initializer_list<std::pair<const char*, QVariant>> params)
{
    q.close();
    q.setSql(sql);
    for (const auto& [name, value] : params)
        q.setParam(QString::fromLatin1(name), value);
    q.open();
}

} // namespace

ValoresIpiSt calcula_ipi_st(Tdmgeral& dm, const QString& uf_destino, int id_produto, int codigo_marca,
                            const ClienteIpiSt& cliente, const Decimal& base)
{
    auto& c = dm.UniConnection1;
    Query produto(c);
    // The left join keeps the product's row when the brand has no stock row, so its tax fields are
    // still read.
    reopen(produto,
           QStringLiteral("select * from produtos as p\nleft join estoque as e on e.codigo=p.id_produto and "
                          "e.codigo_marca=:codigo_marca\nwhere p.id_produto= :id_produto"),
           {{"codigo_marca", codigo_marca}, {"id_produto", id_produto}});
    Query empresa(c);
    // There is no filter, so the fields come from the first company row.
    reopen(empresa, QStringLiteral("select * from empresa"), {});

    DadosIpiSt d;
    d.uf_destino = uf_destino;
    d.uf_empresa = text(empresa, "uf");
    d.destaca_ipi_nota = text(empresa, "destaca_ipi_nota");
    d.tributa_ipi = text(produto, "tributa_ipi");
    d.seletor_cliente_habilitado = cliente.seletor_habilitado;
    d.subs_tributario = cliente.subs_tributario;
    d.mva = cliente.mva;

    Query q(c);
    const QString ncm = text(produto, "ncm");
    reopen(q, QStringLiteral("select * from classificacao_fiscal where classificacao= :ncm"), {{"ncm", ncm}});
    d.saida_aliq_ipi = number(q, "saida_aliq_ipi");
    // Taken before q is reopened for the next table. An invalid value marks that the ncm has no
    // classification.
    const QVariant codigoNcm = q.isEmpty() ? QVariant() : q.fieldValue(QStringLiteral("codigo"));

    reopen(q, QStringLiteral("select * from icmexterno where ufdestino= :destino and uforigem= :origem"),
           {{"destino", uf_destino}, {"origem", d.uf_empresa}});
    d.SUBSTTRIBUTARIO = text(q, "substtributario");
    d.ALIQUOTA_INTERNA = number(q, "aliquota_interna");

    reopen(q,
           QStringLiteral("select * from icmexterno_origem where origem= :origem and ufdestino= :destino and "
                          "uforigem= :uf_empresa"),
           {{"origem", text(produto, "origem")}, {"destino", uf_destino}, {"uf_empresa", d.uf_empresa}});
    d.aliquota = number(q, "aliquota");

    const auto cst = codigoSituacaoSt(uf_destino, d.uf_empresa, cliente.subs_tributario,
                                        text(produto, "tabela_sit_tributaria"));
    // Without a code d.st stays empty, and the calculation stops after the IPI.
    if (cst) {
        reopen(q, QStringLiteral("select * from codsituacaotrib where codigo= :codigo"), {{"codigo", *cst}});
        d.st = text(q, "st");
    }

    // With no classification there is nothing to look up by, and the four margins keep their
    // default.
    if (codigoNcm.isValid()) {
        reopen(q,
               QStringLiteral("select * from classificacao_fiscal_uf where classificacao_fiscal= :codigo and uf= :uf"),
               {{"codigo", codigoNcm}, {"uf", uf_destino}});
        d.saida_original = number(q, "saida_original");
        d.saida_4 = number(q, "saida_4");
        d.saida_7 = number(q, "saida_7");
        d.saida_12 = number(q, "saida_12");
    }
    return calcula_ipi_st(d, base);
}

} // namespace kiv::shell
