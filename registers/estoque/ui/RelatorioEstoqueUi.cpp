/*
 * Loads a layout, fills it from a DadosRelatorio, prepares it and shows the result, either in the
 * preview window or through a function the caller supplies.
 */
#include "registers/estoque/ui/RelatorioEstoqueUi.h"

#include "platform/report/MemoryDataSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportTemplate.h"
#include "platform/report/ui/ReportPreview.h"

namespace kiv::registers::estoque::ui {

using kiv::platform::report::Report;
using kiv::platform::report::ReportTemplate;

Report montaRelatorio(const DadosRelatorio& d, const QString& modelo)
{
    ReportTemplate tpl = ReportTemplate::load(modelo);
    // Formats go onto the template first, because it is moved into the report below. An object the
    // layout lacks, or a value padraoDeFormato turns into an empty pattern, keeps the layout's own
    // format.
    for (auto it = d.formatos.begin(); it != d.formatos.end(); ++it)
        if (auto* o = tpl.findObject(it.key()))
            if (const QString p = padraoDeFormato(it.value()); !p.isEmpty())
                o->format = p;
    Report report(std::move(tpl));
    report.setDataSource(d.alias, d.dados.get());
    // A customised layout may leave out objects; what it lacks is not written.
    for (auto it = d.textos.begin(); it != d.textos.end(); ++it)
        if (report.hasObject(it.key()))
            report.setText(it.key(), it.value());
    for (auto it = d.visiveis.begin(); it != d.visiveis.end(); ++it)
        if (report.hasObject(it.key()))
            report.setVisible(it.key(), it.value());
    if (report.hasObject(QStringLiteral("memo12")))
        report.setAutoWidth(QStringLiteral("memo12"), true);
    // Comes last, so that the data, texts and visibility set above are in place when the report is
    // prepared.
    report.prepare();
    return report;
}

void mostraRelatorio(Report& report, QWidget* parent, const std::function<void(Report&)>& mostra)
{
    // A supplied function replaces the preview entirely, so no window is opened here.
    if (mostra) {
        mostra(report);
        return;
    }
    kiv::platform::report::ReportPreview preview(report, parent);
    preview.exec();
}

} // namespace kiv::registers::estoque::ui
