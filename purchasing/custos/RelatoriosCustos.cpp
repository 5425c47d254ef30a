/*
 * Builds two printable reports, the list of incoming invoices and the cost analysis of one
 * document. Both go the same way: a statement built from the filters, its rows copied into a
 * MemoryDataSource, a template found by name, and then the data source and the header texts
 * attached. The rows are read by column position, so a change to a select list must be carried
 * into the matching addRow and field names. The result owns both the rows and the report that
 * reads them, and the two must stay together.
 */
#include "purchasing/custos/RelatoriosCustos.h"

#include "platform/db/Connection.h"
#include "platform/decimal/Decimal.h"
#include "platform/report/TemplateLocator.h"

#include <QVariantList>

namespace kiv::purchasing::custos {

using platform::Decimal;
using platform::db::Connection;
using platform::db::Params;
using platform::db::Repeat;
using platform::report::MemoryDataSource;
using platform::report::Report;
using platform::report::TemplateLocator;

namespace {

QString s(const char* t) { return QString::fromUtf8(t); }

// Templates can be replaced by customised ones, so a text object the template lacks is skipped
// instead of being treated as an error.
void texto(Report& r, const QString& objeto, const QString& valor)
{
    if (r.hasObject(objeto))
        r.setText(objeto, valor);
}

// A null stays an empty value, so the report can tell a missing amount from a real 0.
QVariant decimal(const platform::db::PgResult& r, int i, int c)
{
    if (r.isNull(i, c))
        return {};
    return QVariant::fromValue(Decimal::parse(r.text(i, c)));
}

// A blank mask falls back to two decimals with a thousands separator.
QString mascara(Connection& conn)
{
    const QString m = conn.selectValue(s("select mascara_valor_entrada from empresa limit 1")).toString().trimmed();
    return m.isEmpty() ? s("###,##0.00") : m;
}

} // namespace

// Each optional condition here has a twin in montaRelatorioNfEntrada that binds its parameter. The
// two sets of tests must stay identical, or a placeholder is left without a value. "AMBOS" and an
// empty type both mean no condition on the type.
QString sqlRelatorioNfEntrada(const FiltroNfEntrada& f)
{
    // The left join keeps invoices whose supplier is not found. Both ends of the date range are
    // included, and an invoice without an issue date never matches.
    QString sql = s("select nf.numero_nf, f.razao_social, nf.tipo_entrada, nf.data_emissao, nf.status, nf.vnf"
                    " from nf_entrada as nf left join fornecedores as f on f.codigo = nf.id_fornecedor"
                    " where nf.data_emissao between :inicial and :final");
    if (!f.numero.trimmed().isEmpty())
        sql += s(" and nf.numero_nf = :numero");
    if (!f.tipoEntrada.isEmpty() && f.tipoEntrada != QLatin1String("AMBOS"))
        sql += s(" and nf.tipo_entrada = :tipo");
    if (f.fornecedor > 0)
        sql += s(" and nf.id_fornecedor = :fornecedor");
    if (!f.status.isEmpty())
        sql += s(" and nf.status = :status");
    return sql + s(" order by nf.data_emissao, f.razao_social");
}

RelatorioMontado montaRelatorioNfEntrada(Connection& conn, const QString& pastaPrograma, const FiltroNfEntrada& f)
{
    Params p {{s("inicial"), f.inicial}, {s("final"), f.final}};
    // The number is bound as an integer: " 123 " is trimmed and compared as 123.
    if (!f.numero.trimmed().isEmpty())
        p.add(s("numero")) = f.numero.trimmed().toLongLong();
    if (!f.tipoEntrada.isEmpty() && f.tipoEntrada != QLatin1String("AMBOS"))
        p.add(s("tipo")) = f.tipoEntrada;
    if (f.fornecedor > 0)
        p.add(s("fornecedor")) = f.fornecedor;
    if (!f.status.isEmpty())
        p.add(s("status")) = f.status;
    const auto r = conn.exec(sqlRelatorioNfEntrada(f), p, Repeat::IfSafe);
    auto dados = std::make_unique<MemoryDataSource>(
        QStringList {s("numero_nf"), s("razao_social"), s("tipo_entrada"), s("data_emissao"), s("status"), s("vnf")});
    // Values are converted to typed ones, the date from its ISO text, so the template can format
    // them; the order must follow both the select list and the field names above.
    for (int i = 0; i < r.rows(); ++i)
        dados->addRow({r.isNull(i, 0) ? QVariant() : QVariant(r.text(i, 0).toLongLong()), r.text(i, 1).trimmed(),
                       r.text(i, 2).trimmed(), r.isNull(i, 3) ? QVariant() : QVariant(QDate::fromString(r.text(i, 3), Qt::ISODate)),
                       r.text(i, 4).trimmed(), decimal(r, i, 5)});
    const TemplateLocator locator(pastaPrograma);
    RelatorioMontado m {std::move(dados), Report::fromFile(locator.chooseByName(s("estoque"), s("nf_entrada_relatorio")))};
    // The report gets a plain pointer to the rows, so they must live as long as it does. Returning
    // m is fine because moving the unique_ptr does not move the object it points to.
    m.report.setDataSource(s("frxDBRel_Tabelas"), m.dados.get());
    texto(m.report, s("memo5"), conn.selectValue(s("select fantasia from empresa limit 1")).toString().trimmed());
    return m;
}

RelatorioMontado montaImpressaoAnalise(Connection& conn, const QString& pastaPrograma, const FiltroAnaliseImpressa& f)
{
    // The "anterior" columns come from the ledger row and the others from the stock row of the
    // same product and brand. Left joins keep a ledger row printed even when its stock, product or
    // brand row is gone.
    QString sql = s("select p.codigo_produto, p.descricao, m.marca, em.preco_custo_anterior, e.preco_custo,"
                    " em.markup_varejo_anterior, e.markup_varejo, em.preco_varejo_anterior, e.preco_varejo,"
                    " em.markup_atacado_anterior, e.markup_atacado, em.preco_atacado_anterior, e.preco_atacado"
                    " from estoque_movimentacao as em"
                    " left join estoque as e on e.codigo = em.id_produto and e.codigo_marca = em.codigo_marca"
                    " left join produtos as p on p.id_produto = em.id_produto"
                    " left join marca as m on m.codigo = em.codigo_marca"
                    " where em.num_documento = :documento and em.data = :data");
    Params p {{s("documento"), f.documento.trimmed()}, {s("data"), f.data}};
    // The condition and its parameter are added together, so the placeholder exists exactly when a
    // value is bound to it.
    if (f.fornecedor > 0) {
        sql += s(" and em.codigo_fornecedor = :fornecedor");
        p.add(s("fornecedor")) = f.fornecedor;
    }
    // Ordering by the ledger's own id keeps repeated prints of a document in the same order.
    sql += s(" order by em.id_estoque_movimentacao");
    const auto r = conn.exec(sql, p, Repeat::IfSafe);
    const QString formato = mascara(conn);
    // Money is turned into masked text here, while the markups go through decimal() and stay
    // numbers for the template to format.
    const auto dinheiro = [&r, &formato](int i, int c) {
        return r.isNull(i, c) ? QVariant() : QVariant(Decimal::parse(r.text(i, c)).format(formato));
    };
    // Two fields are renamed on the way: preco_custo_anterior is printed as custo_atual and
    // preco_custo as custo_novo. The remaining names match the select list.
    auto dados = std::make_unique<MemoryDataSource>(QStringList {
        s("codigo_produto"), s("descricao"), s("marca"), s("custo_atual"), s("custo_novo"), s("markup_varejo_anterior"),
        s("markup_varejo"), s("preco_varejo_anterior"), s("preco_varejo"), s("markup_atacado_anterior"),
        s("markup_atacado"), s("preco_atacado_anterior"), s("preco_atacado")});
    for (int i = 0; i < r.rows(); ++i)
        dados->addRow({r.text(i, 0).trimmed(), r.text(i, 1).trimmed(), r.text(i, 2).trimmed(), dinheiro(i, 3),
                       dinheiro(i, 4), decimal(r, i, 5), decimal(r, i, 6), dinheiro(i, 7), dinheiro(i, 8),
                       decimal(r, i, 9), decimal(r, i, 10), dinheiro(i, 11), dinheiro(i, 12)});
    const TemplateLocator locator(pastaPrograma);
    RelatorioMontado m {std::move(dados), Report::fromFile(locator.chooseByName(s("estoque"), s("analise_custos")))};
    m.report.setDataSource(s("cdsAnalise_Custos"), m.dados.get());
    texto(m.report, s("memDocumento"), f.documento.trimmed());
    texto(m.report, s("memData"), f.data.toString(s("dd/MM/yyyy")));
    texto(m.report, s("memFornecedor"), f.nomeFornecedor);
    return m;
}

} // namespace kiv::purchasing::custos
