/*
 * Selects the authorised service notes of a period, puts them as typed rows in a memory data
 * source, and fills a report template from it. linhasNotasServico comes first, and its result goes
 * to relatorioNotasServico with the same dates and customer, so that title and filter line match
 * the rows. The report receives the address of the rows, so the caller keeps them alive while the
 * report is in use.
 */
#include "invoicing/nfse/RelatorioNotaServico.h"

#include "platform/db/Connection.h"
#include "platform/decimal/Decimal.h"
#include "platform/report/ReportTemplate.h"

#include <QDateTime>

namespace kiv::invoicing::nfse {

using platform::report::MemoryDataSource;

std::unique_ptr<MemoryDataSource> linhasNotasServico(platform::db::Connection& conn, const QDate& de, const QDate& ate,
                                                     const QString& cliente)
{
    // The period is whole days: a note of the last day counts whatever its time.
    QString sql = QStringLiteral("select n.cliente_nome, n.data_emissao, n.total_servicos, v.placa, n.id_os as idos, n.numero"
                                 " from nf_servico as n\n"
                                 "left join os as o on n.id_os=o.id_os\n"
                                 "left join veiculos as v on v.id_veiculo=o.id_veiculo\n"
                                 "where n.status= :status\n"
                                 "and n.data_emissao >= :data1 and n.data_emissao < :data2");
    // The upper bound is the day after the last one: with ate 31/03 data2 is 01/04, so a note of
    // 31/03 23:59 is in and one of 01/04 00:00 is out.
    platform::db::Params p {{QStringLiteral("status"), QStringLiteral("AUTORIZADA")},
                            {QStringLiteral("data1"), de},
                            {QStringLiteral("data2"), ate.addDays(1)}};
    // The condition and its parameter are added together; an empty customer means all customers.
    if (!cliente.isEmpty()) {
        sql += QStringLiteral("\nand n.cliente_nome= :nome");
        p.add(QStringLiteral("nome")).setValue(cliente.left(40));  // the note keeps 40 characters of the name
    }
    // The id settles the order of notes issued at the same instant.
    sql += QStringLiteral("\norder by n.data_emissao, n.id_nf_servico");
    auto dados = std::make_unique<MemoryDataSource>(QStringList {QStringLiteral("cliente_nome"), QStringLiteral("data_emissao"),
                                                                 QStringLiteral("total_servicos"), QStringLiteral("placa"),
                                                                 QStringLiteral("idos"), QStringLiteral("numero")});
    for (const auto& r : platform::db::textRows(conn, sql, p)) {
        const QString total = r.value(QStringLiteral("total_servicos"));
        // Nineteen characters hold date and time down to the second, dropping any fraction or
        // zone. An empty total becomes the default Decimal instead of being parsed.
        dados->addRow(QVariantList {r.value(QStringLiteral("cliente_nome")),
                       QDateTime::fromString(r.value(QStringLiteral("data_emissao")).left(19), Qt::ISODate).date(),
                       QVariant::fromValue(total.isEmpty() ? platform::Decimal() : platform::Decimal::parse(total)),
                       r.value(QStringLiteral("placa")), r.value(QStringLiteral("idos")), r.value(QStringLiteral("numero"))});
    }
    return dados;
}

platform::report::Report relatorioNotasServico(const MemoryDataSource& linhas, const QDate& de, const QDate& ate,
                                               const QString& cliente, const QString& fantasia)
{
    platform::report::Report r(platform::report::ReportTemplate::load(QStringLiteral(":/relatorios/nfse/rel_nota_servico.fr3")));
    r.setDataSource(QStringLiteral("frxDBNotas"), &linhas);
    // Without a customer the filter line is hidden, not printed empty.
    r.setVisible(QStringLiteral("memo10"), !cliente.isEmpty());
    r.setText(QStringLiteral("memo10"), QStringLiteral("FILTRO: ") + cliente);
    r.setText(QStringLiteral("memo18"), QStringLiteral("RELATÓRIO DE NOTA DE SERVIÇO DE   ") + de.toString(QStringLiteral("dd/MM/yyyy"))
                                            + QStringLiteral(" ATÉ ") + ate.toString(QStringLiteral("dd/MM/yyyy")));
    r.setText(QStringLiteral("memo20"), fantasia);
    return r;
}

} // namespace kiv::invoicing::nfse
