/*
 * Builds the two receipts of a settlement and flags the settled titles as printed. Both builders
 * take the same path: query titles still flagged 'NAO', turn the caller's payments into an
 * in-memory table, load the template, attach both sources and fill the named texts. They change
 * nothing in the titles themselves. marcaImpressos therefore has to come last, since a title it
 * has flagged no longer matches either builder's query.
 */
#include "finance/liquidacao/ReciboLiquidacao.h"

#include "finance/liquidacao/Banco_p.h"
#include "fiscal/base/TZUDaValidador.h"
#include "platform/report/TemplateLocator.h"

namespace kiv::finance::liquidacao {

using namespace detalhe;
using platform::report::MemoryDataSource;
using platform::report::Report;
using platform::report::TemplateLocator;

namespace {

QString s(const char* t) { return QString::fromUtf8(t); }

// A template may leave out any of the named texts: a missing object is skipped, so one set of
// calls serves differing layouts.
void texto(Report& r, const QString& objeto, const QString& valor)
{
    if (r.hasObject(objeto))
        r.setText(objeto, valor);
}

std::unique_ptr<MemoryDataSource> modalidades(const QList<PagamentoLiquidacao>& pagamentos)
{
    auto m = std::make_unique<MemoryDataSource>(
        QStringList {s("id_modalidade_pagamento"), s("modalidade"), s("valor"), s("vale"), s("codigo_seguranca")});
    // The values must stay in the order of the column names above. A payment without a voucher has
    // vale 0 and gets an empty variant, so the receipt does not show a voucher number 0.
    for (const PagamentoLiquidacao& p : pagamentos)
        m->addRow({p.idModalidade, p.modalidade, QVariant::fromValue(p.valor), p.vale ? QVariant(p.vale) : QVariant(), p.codigoSeguranca});
    return m;
}

} // namespace

// Titles are found by customer and settlement date, not by id, so an earlier settlement of the
// same day that is still unprinted appears too. "Today" is the database server's date, which keeps
// a wrong workstation clock out of the selection.
RelatorioMontado montaReciboFita(Connection& conn, const QString& pastaPrograma, int idCliente,
                                 const QList<PagamentoLiquidacao>& pagamentos)
{
    const TemplateLocator locator(pastaPrograma);
    const QDate hoje = conn.selectValue(s("select current_date")).toDate();
    RelatorioMontado m {fonte(conn,
                              s("select * from contas_receber as cr"
                                " where data_liquidacao = :data and id_cliente = :id_cliente and impresso = :impresso"
                                " order by cr.id_contas_receber"),
                              {{s("data"), hoje}, {s("id_cliente"), idCliente}, {s("impresso"), s("NAO")}}),
                        modalidades(pagamentos), Report::fromFile(locator.chooseByName(s("financeiro"), s("frxLiquidacoes_fita")))};
    // The report gets plain pointers while `m` keeps ownership of both sources, so they must live
    // as long as the report is used. Returning `m` is fine: moving a unique_ptr does not move the
    // object it points to.
    m.report.setDataSource(s("frxDBDataset1"), m.dados.get());
    m.report.setDataSource(s("frxDBDsModalidade"), m.itens.get());
    const auto e = linhas(conn, s("select * from empresa limit 1"));
    // Without a company row an empty one stands in, as first() may not be called on an empty list.
    const Linha emp = e.isEmpty() ? Linha() : e.first();
    const auto campo = [&emp](const char* nome) { return emp.value(QString::fromLatin1(nome)).trimmed(); };
    texto(m.report, s("memFantasia"), campo("fantasia"));
    // simplified() closes the gaps of blank parts: "RUA A", "" and "FUNDOS" give "RUA A FUNDOS"
    // with a single space.
    texto(m.report, s("memEndereco"),
          QStringList {campo("endereco"), campo("numero"), campo("complemento")}.join(QLatin1Char(' ')).simplified());
    texto(m.report, s("memBairro"), campo("bairro"));
    texto(m.report, s("memCidade"), QString(campo("cidade") + QLatin1Char(' ') + campo("uf")).simplified());
    texto(m.report, s("memCnpj"), fiscal::FormatarDocumento(fiscal::TZUDaValTipoDocto::docCNPJ, campo("cnpj")));
    texto(m.report, s("memIE"), campo("inscest"));
    texto(m.report, s("memCliente"),
          conn.selectValue(s("select nome from clientes where id_cliente = :id"), {{s("id"), idCliente}}).toString().trimmed());
    // Only a credit dated today and not yet used counts; with none the receipt shows "0,00".
    const auto credito = conn.selectValue(s("select valor from clientes_credito_compra"
                                            " where data_utilizacao is null and id_cliente = :id_cliente and data = :data"
                                            " order by data desc limit 1"),
                                          {{s("id_cliente"), idCliente}, {s("data"), hoje}});
    texto(m.report, s("memCredito"), credito.isNull() ? s("0,00") : decimalOfText(credito.toString()).format(u"###,##0.00"));
    return m;
}

// Selects by id, yet a listed title still has to be settled and unprinted to appear. `saldo` is
// the amount paid less everything due: 100 plus interest 5 and fine 2, less discount 3, is 104, so
// a payment of 110 leaves 6. The left joins keep a title whose customer or lookup row is absent.
RelatorioMontado montaResumoLiquidacoes(Connection& conn, const QString& pastaPrograma, const QList<int>& liquidados,
                                        const QList<PagamentoLiquidacao>& pagamentos)
{
    QStringList ids;
    // Ids 12 and 15 become "12,15". An empty list gives an empty text, which the server splits
    // into an array without elements, and that matches no row.
    for (const int id : liquidados)
        ids << QString::number(id);
    const TemplateLocator locator(pastaPrograma);
    // The ids travel as one bound text, turned into integers by the server.
    RelatorioMontado m {
        fonte(conn,
              s("select cr.*, c.nome as cliente, t.descricao as tipo, o.descricao as operacao,"
                " l.descricao as localizacao,"
                " cr.valor_pago - (cr.valor + coalesce(cr.juros, 0) + coalesce(cr.multa, 0)"
                "  + coalesce(cr.despesa_bancaria, 0) - coalesce(cr.desconto_titulo, 0)) as saldo,"
                " case when cr.valor_pago - cr.valor > 0 then 'Cre' when cr.valor_pago - cr.valor < 0 then 'Deb'"
                "  else '' end as teste"
                " from contas_receber as cr"
                " left join clientes as c on c.id_cliente = cr.id_cliente"
                " left join tipostitulo as t on t.codigo = cr.codigo_tipo_titulo"
                " left join operacaocobranca as o on o.codigo = cr.operacao_cobranca"
                " left join localizatitulo as l on l.codigo = cr.localizacao"
                " where impresso = :impresso and data_liquidacao is not null"
                " and cr.id_contas_receber = any (string_to_array(:ids, ',')::integer[])"
                " order by cliente, cr.id_contas_receber_agrupador, cr.id_contas_receber"),
              {{s("impresso"), s("NAO")}, {s("ids"), ids.join(QLatin1Char(','))}}),
        modalidades(pagamentos), Report::fromFile(locator.chooseByName(s("financeiro"), s("frxLiquidacoes")))};
    m.report.setDataSource(s("frxDBDataset1"), m.dados.get());
    m.report.setDataSource(s("frxDBDsModalidade"), m.itens.get());
    // The heading carries the server's current date, not the settlement date of the titles listed.
    const QDate hoje = conn.selectValue(s("select current_date")).toDate();
    texto(m.report, s("memo12"), s("RELAÇÃO DE LIQUIDAÇÕES - DATA:") + hoje.toString(s("dd/MM/yyyy")));
    texto(m.report, s("memo5"), conn.selectValue(s("select fantasia from empresa limit 1")).toString().trimmed());
    return m;
}

// Covers all customers, not just the titles of one receipt, so any receipt still wanted must be
// built before this call. The row count is dropped because having nothing to mark is a normal
// outcome.
void marcaImpressos(Connection& conn)
{
    (void)executa(conn,
                  s("update contas_receber set impresso = 'SIM' where impresso = :impresso and data_liquidacao is not null"),
                  {{s("impresso"), s("NAO")}});
}

} // namespace kiv::finance::liquidacao
