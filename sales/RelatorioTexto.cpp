/*
 * Lays plain text lines out as a one-column Courier New report: the constructor picks the page and
 * font from the line lengths and fills the line table, and `monta` builds the report over that
 * table.
 */
#include "sales/RelatorioTexto.h"

#include "platform/report/ReportTemplate.h"

namespace kiv::sales {

namespace {

constexpr int kLinhaMaxima = 255;
constexpr int kColunasRetrato = 80;
// The band heights of the layout, given in screen pixels at 96 per inch.
constexpr double mm(double pixels) { return pixels * 25.4 / 96.0; }

} // namespace

LayoutTexto layoutTexto(const QStringList& linhas)
{
    // A single line of 81 characters turns the whole report to landscape. The full line is
    // measured, before the constructor cuts it to 255.
    for (const QString& l : linhas)
        if (l.size() > kColunasRetrato)
            return {true, mm(11.6), 9};
    return {false, mm(17), 8};
}

RelatorioTexto::RelatorioTexto(const QStringList& linhas)
    : m_linhas({QStringLiteral("linha")}), m_layout(layoutTexto(linhas))
{
    m_linhas.reserve(static_cast<int>(linhas.size()));
    for (const QString& l : linhas)
        m_linhas.addRow({l.left(kLinhaMaxima)});
}

platform::report::Report RelatorioTexto::monta() const
{
    // A4 with right and bottom margins of 5 mm; the text object widens to its line.
    const QString xml =
        QStringLiteral("<report title=\"Relatorio\"><page size=\"A4\" orientation=\"%1\" margins=\"0 0 5 5\"/>"
                       "<masterData name=\"MasterData1\" dataset=\"frxDBPDF\" height=\"%2\">"
                       "<text name=\"Memo1\" x=\"0\" y=\"0\" w=\"10\" h=\"%2\" font=\"Courier New\" size=\"%3\""
                       " autoWidth=\"true\">[frxDBPDF.linha]</text></masterData></report>")
            .arg(m_layout.paisagem ? QStringLiteral("landscape") : QStringLiteral("portrait"))
            .arg(m_layout.alturaBanda, 0, 'f', 2)
            .arg(m_layout.fonte);
    platform::report::Report r(platform::report::ReportTemplate::parse(xml));
    // The report receives the address of m_linhas, so this object has to stay alive while the
    // report is in use.
    r.setDataSource(QStringLiteral("frxDBPDF"), &m_linhas);
    return r;
}

QString nomeArquivoPdf(const QString& escolhido)
{
    return escolhido.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? escolhido : escolhido + QStringLiteral(".pdf");
}

QStringList linhasPlanilha(const QStringList& linhas)
{
    // Five lines give three rows, the third to the fifth.
    return linhas.size() <= 2 ? QStringList() : linhas.mid(2);
}

} // namespace kiv::sales
