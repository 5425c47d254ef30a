/*
 * Builds the telemarketing printouts as report markup held in strings, parses it into a Report and
 * binds rows in memory to it. Both constructors take the same path: they add rows to m_linhas or
 * m_vendedores, let small helpers produce the header and band markup, and attach the data sources
 * after parsing. Markup and rows meet by name, so the bracketed fields must match the column names
 * in the member initialisers, and a band's dataset must match a name given to setDataSource.
 */
#include "sales/telemarketing/RelatoriosTeleMarketing.h"

#include "platform/report/ReportTemplate.h"

namespace kiv::sales::telemarketing {

using platform::report::MemoryDataSource;
using platform::report::Report;
using platform::report::ReportTemplate;

namespace {

// Makes free text fit for the markup. The ampersand has to go first, or the entities added for the
// angle brackets would be escaped again. Square brackets are doubled because single ones enclose
// fields such as [Page]: Loja [1] becomes Loja [[1]].
QString escapa(QString s)
{
    return s.replace(QLatin1Char('&'), QStringLiteral("&amp;"))
        .replace(QLatin1Char('<'), QStringLiteral("&lt;"))
        .replace(QLatin1Char('>'), QStringLiteral("&gt;"))
        .replace(QLatin1Char('['), QStringLiteral("[["))
        .replace(QLatin1Char(']'), QStringLiteral("]]"));
}

// The page header every report shares: title, company, page, date and time.
QString cabecalho(const QString& titulo, const QString& fantasia, const QString& colunas, double altura)
{
    // The height takes %1, the three strings take %2 to %4 in one step, and the last call is left
    // with %5, the rule 0.5 above the lower edge (18.5 for a height of 19). colunas enters as
    // ready markup, so a caller that puts free text in it must escape that text first.
    return QStringLiteral("<pageHeader name=\"PageHeader1\" height=\"%1\">"
                          "<text name=\"memTitulo\" x=\"0\" y=\"0\" w=\"140\" h=\"6\" bold=\"true\" size=\"11\">%2</text>"
                          "<text name=\"memEmpresa\" x=\"0\" y=\"7\" w=\"140\" h=\"5\" size=\"9\">Empresa: %3</text>"
                          "<text x=\"140\" y=\"0\" w=\"60\" h=\"5\" align=\"right\" size=\"8\">Página: [Page]</text>"
                          "<text x=\"140\" y=\"5\" w=\"60\" h=\"5\" align=\"right\" size=\"8\">Data: [Date]  Hora: [Time|HH:mm]</text>"
                          "%4<line x=\"0\" y=\"%5\" w=\"200\" h=\"0\" width=\"0.3\"/></pageHeader>")
        .arg(altura)
        .arg(escapa(titulo), escapa(fantasia), colunas)
        .arg(altura - 0.5);
}

// One cell of a data row. conteudo is not escaped, since it carries bracketed fields that must
// stay live. Inside this namespace the name hides sales::texto, so the constructors qualify that
// one.
QString texto(double x, double w, const QString& conteudo, const QString& extra = {})
{
    return QStringLiteral("<text x=\"%1\" y=\"0\" w=\"%2\" h=\"4.5\" size=\"8\" %3>%4</text>").arg(x).arg(w).arg(extra, conteudo);
}

// The x positions repeat those of the cells in bandaContatos, so a column that moves has to move
// in both. With y at 13 the titles end at 17.5, above the rule at 18.5 of a header 19 high.
QString colunasContatos(double y)
{
    QString s;
    const QList<std::pair<double, QString>> c {{0, QStringLiteral("Vendedor")}, {45, QStringLiteral("Data")}, {65, QStringLiteral("Hora")},
                                               {80, QStringLiteral("Tipo")},    {115, QStringLiteral("Cliente")}};
    for (const auto& [x, t] : c)
        s += QStringLiteral("<text x=\"%1\" y=\"%2\" w=\"40\" h=\"4.5\" size=\"8\" bold=\"true\">%3</text>").arg(x).arg(y).arg(t);
    return s;
}

QString bandaContatos()
{
    return QStringLiteral("<masterData name=\"MasterData1\" dataset=\"cdsContatos\" height=\"4.5\" stripe=\"#EBEBEB\">")
        + texto(0, 44, QStringLiteral("[vendedor]")) + texto(45, 19, QStringLiteral("[data|dd/mm/yyyy]"))
        + texto(65, 14, QStringLiteral("[hora]")) + texto(80, 34, QStringLiteral("[tipo]")) + texto(115, 85, QStringLiteral("[cliente]"))
        + QStringLiteral("</masterData>");
}

// The seller blocks of the productivity layout, over one row per seller and type.
QString blocosVendedores(const QString& rotuloGeral)
{
    // The group breaks on codigo, so a seller's rows must follow one another. The totals are not
    // summed here: totallig, geral and vendasgeral arrive worked out on each row, and the footer
    // and summary print them. The printIf test reads the S or N written by the constructor.
    return QStringLiteral("<masterData name=\"MasterData2\" dataset=\"qryContagemTeleMarketing\" height=\"4.5\" stripe=\"#EBEBEB\" "
                          "printIf=\"temcontagem = 'S'\">")
        + texto(10, 80, QStringLiteral("[tipo]")) + texto(90, 20, QStringLiteral("[count]"), QStringLiteral("align=\"right\""))
        + QStringLiteral("<group condition=\"codigo\"><groupHeader height=\"6\">")
        + QStringLiteral("<text x=\"0\" y=\"1\" w=\"70\" h=\"5\" size=\"9\" bold=\"true\">[nome]</text>"
                         "<text x=\"70\" y=\"1\" w=\"50\" h=\"5\" size=\"9\">Qtd de vendas: [totalpedidos]</text>"
                         "<text x=\"120\" y=\"1\" w=\"80\" h=\"5\" size=\"9\">Total de Vendas:[totalvendas|R$ #,##0.00]</text>"
                         "</groupHeader><groupFooter height=\"6\">"
                         "<text x=\"10\" y=\"0\" w=\"100\" h=\"5\" size=\"9\" bold=\"true\">Total: [totallig]</text>"
                         "</groupFooter></group></masterData>"
                         "<summary height=\"12\"><text x=\"0\" y=\"1\" w=\"120\" h=\"5\" size=\"9\" bold=\"true\">")
        + rotuloGeral
        + QStringLiteral(" [geral]</text><text x=\"0\" y=\"6\" w=\"160\" h=\"5\" size=\"9\" bold=\"true\">TOTAL EM VENDAS GERAL: "
                         "[vendasgeral|R$ #,##0.00]</text></summary>");
}

} // namespace

// Type 0 fills only m_linhas, type 1 only m_vendedores and type 2 both. Values are added by
// position, so each addRow call has to follow the column order listed here.
RelatorioTeleMarketing::RelatorioTeleMarketing(Connection& conn, int tipoRelatorio, const FiltroRelatorio& f, const QString& fantasia)
    : m_linhas({QStringLiteral("vendedor"), QStringLiteral("data"), QStringLiteral("hora"), QStringLiteral("tipo"), QStringLiteral("cliente")}),
      m_vendedores({QStringLiteral("codigo"), QStringLiteral("nome"), QStringLiteral("totalpedidos"), QStringLiteral("totalvendas"),
                    QStringLiteral("tipo"), QStringLiteral("count"), QStringLiteral("temcontagem"), QStringLiteral("totallig"),
                    QStringLiteral("geral"), QStringLiteral("vendasgeral")})
{
    const QString titulo = tituloRelatorio(tipoRelatorio, f);
    const double margem = tipoRelatorio == 0 ? 5 : 10;
    QString corpo;
    if (tipoRelatorio == 0) {
        for (const Linha& r : ultimasLigacoes(conn, f))
            m_linhas.addRow({sales::texto(r, QStringLiteral("vendedor")), sales::data(r, QStringLiteral("data")),
                             sales::hora(r, QStringLiteral("hora")).toString(QStringLiteral("hh:mm")), sales::texto(r, QStringLiteral("tipo")),
                             sales::texto(r, QStringLiteral("cliente"))});
        corpo = cabecalho(titulo, fantasia, colunasContatos(13), 19) + bandaContatos();
    } else {
        const auto vendedores = produtividade(conn, f, tipoRelatorio == 2);
        // The grand totals need a pass of their own, because each row added below carries them.
        // With one seller counting 3 + 2 contacts and another 4, geral is 9 on all three rows,
        // while soma is 5, 5 and 4.
        int geral = 0;
        Decimal vendas(0);
        for (const auto& v : vendedores) {
            for (const auto& c : v.contagens)
                geral += c.second;
            vendas += v.totalVendas;
        }
        for (const auto& v : vendedores) {
            int soma = 0;
            for (const auto& c : v.contagens)
                soma += c.second;
            const QVariantList base {v.codigo, v.nome, v.totalPedidos, QVariant::fromValue(v.totalVendas)};
            // A seller without contacts still gets one row, marked N, so that the name and sales
            // are there for the group header; the loop below adds nothing for that seller. The
            // four values of base and these six make up the ten columns.
            if (v.contagens.isEmpty())
                m_vendedores.addRow(base + QVariantList {QString(), QVariant(), QStringLiteral("N"), 0, geral, QVariant::fromValue(vendas)});
            for (const auto& c : v.contagens)
                m_vendedores.addRow(base + QVariantList {c.first, c.second, QStringLiteral("S"), soma, geral, QVariant::fromValue(vendas)});
        }
        if (tipoRelatorio == 1) {
            corpo = cabecalho(titulo, fantasia, {}, 13) + blocosVendedores(QStringLiteral("Total Lig."));
        } else {
            // The contact lines, then the sales, by seller, date and time; the seller blocks follow.
            for (const EntradaContato& x : vendasLigacoes(conn, f))
                m_linhas.addRow({x.vendedor, x.data, x.hora, x.tipo, x.cliente});
            corpo = cabecalho(titulo, fantasia, colunasContatos(13), 19) + bandaContatos()
                + blocosVendedores(QStringLiteral("Total Geral de Lig."));
        }
    }
    // corpo is put in by the last arg call, so nothing in it is scanned again for placeholders.
    const QString xml = QStringLiteral("<report title=\"%1\"><page size=\"A4\" orientation=\"portrait\" margins=\"%2\"/>%3</report>")
                            .arg(escapa(titulo))
                            .arg(margem)
                            .arg(corpo);
    m_report = std::make_unique<Report>(ReportTemplate::parse(xml));
    // Both sources are attached whichever of them the layout uses. They are passed as addresses of
    // members, and m_report is declared after them in the class, so it is destroyed before they
    // are.
    m_report->setDataSource(QStringLiteral("cdsContatos"), &m_linhas);
    m_report->setDataSource(QStringLiteral("qryContagemTeleMarketing"), &m_vendedores);
}

// The rows keep the order of lista. m_vendedores plays no part in this report: it gets one column
// and no rows, and is not attached.
RelatorioTeleMarketing::RelatorioTeleMarketing(const QList<Linha>& lista, const QString& periodo, const QString& fantasia)
    : m_linhas({QStringLiteral("vendedor"), QStringLiteral("data_ult_pedido"), QStringLiteral("dias"), QStringLiteral("nome"),
                QStringLiteral("telefone1"), QStringLiteral("telefone2")}),
      m_vendedores({QStringLiteral("x")})
{
    for (const Linha& l : lista)
        m_linhas.addRow({sales::texto(l, QStringLiteral("vendedor")), sales::data(l, QStringLiteral("data_ult_pedido")),
                         l.value(QStringLiteral("dias")), sales::texto(l, QStringLiteral("nome")),
                         sales::texto(l, QStringLiteral("telefone1")), sales::texto(l, QStringLiteral("telefone2"))});
    QString colunas;
    const QList<std::pair<double, QString>> c {{0, QStringLiteral("Vendedor")}, {35, QStringLiteral("Dt Ult Compra")},
                                               {58, QStringLiteral("Dias/s Cont")}, {78, QStringLiteral("Cliente")},
                                               {150, QStringLiteral("Telefone")}, {175, QStringLiteral("Telefone2")}};
    // The titles sit at y 18 to leave 12 to 17 for the period line; they end at 22.5, above the
    // rule at 23.5 of a header 24 high.
    for (const auto& [x, t] : c)
        colunas += QStringLiteral("<text x=\"%1\" y=\"18\" w=\"30\" h=\"4.5\" size=\"8\" bold=\"true\">%2</text>").arg(x).arg(t);
    // The period is free text that travels in the colunas argument, which cabecalho does not
    // escape, so it is escaped here.
    const QString corpo =
        cabecalho(QStringLiteral("RELATÓRIO DE LISTA DE LIGAÇÕES TELEMARKETING"), fantasia,
                  QStringLiteral("<text x=\"0\" y=\"12\" w=\"140\" h=\"5\" size=\"8\">%1</text>").arg(escapa(periodo)) + colunas, 24)
        + QStringLiteral("<masterData name=\"MasterData1\" dataset=\"frxDBLista\" height=\"4.5\" stripe=\"#EBEBEB\">")
        + texto(0, 34, QStringLiteral("[vendedor]")) + texto(35, 22, QStringLiteral("[data_ult_pedido|dd/mm/yyyy]"))
        + texto(58, 19, QStringLiteral("[dias]")) + texto(78, 71, QStringLiteral("[nome]")) + texto(150, 24, QStringLiteral("[telefone1]"))
        + texto(175, 25, QStringLiteral("[telefone2]"))
        + QStringLiteral("</masterData><summary height=\"7\"><text x=\"0\" y=\"1\" w=\"80\" h=\"5\" size=\"9\" bold=\"true\">"
                         "Total de Clientes: [COUNT()]</text></summary>"
                         "<pageFooter height=\"6\"><text x=\"0\" y=\"0\" w=\"200\" h=\"5\" size=\"8\" align=\"right\">"
                         "Página: [Page]  [Date] [Time|HH:mm]</text></pageFooter>");
    const QString xml = QStringLiteral("<report title=\"RELATÓRIO DE LISTA DE LIGAÇÕES TELEMARKETING\"><page size=\"A4\" "
                                       "orientation=\"portrait\" margins=\"5\"/>%1</report>")
                            .arg(corpo);
    m_report = std::make_unique<Report>(ReportTemplate::parse(xml));
    m_report->setDataSource(QStringLiteral("frxDBLista"), &m_linhas);
}

} // namespace kiv::sales::telemarketing
