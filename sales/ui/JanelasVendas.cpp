/*
 * Registers factories for three sales dialogs under their class names, so a caller can create them
 * without knowing their types. The services function is captured by copy and called inside the
 * first two factories, so those windows get the services as they stand when created, not at
 * registration.
 */
#include "sales/ui/JanelasVendas.h"

#include "sales/ui/TfrmConsulta_Cliente_Credito.h"
#include "sales/ui/TfrmVisualiza_Relatorio.h"
#include "shell/Tdmgeral.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

namespace kiv::sales::ui {

void registraJanelasVendas(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<ServicosVendas()> servicos)
{
    registra(QStringLiteral("TfrmTela_Atendimento"),
             [servicos] { return std::make_unique<TfrmTela_Atendimento>(servicos()); });
    registra(QStringLiteral("TfrmConsulta_Cliente_Credito"),
             [servicos] { return std::make_unique<TfrmConsulta_Cliente_Credito>(servicos().dm->UniConnection1); });
    registra(QStringLiteral("TfrmVisualiza_Relatorio"), [] {
        TfrmVisualiza_Relatorio::Servicos s;
        s.salvaComo = [](QWidget* pai) -> std::optional<QString> {
            const QString nome = QFileDialog::getSaveFileName(pai, QStringLiteral("Salvar"));
            // An empty name means the file dialog was cancelled; the window receives no value
            // instead of an empty path.
            if (nome.isEmpty())
                return std::nullopt;
            return nome;
        };
        s.portaMatricial = [] { return QStringLiteral("/dev/lp0"); };
        s.abrePlanilha = [](const QString& arquivo) { QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo)); };
        return std::make_unique<TfrmVisualiza_Relatorio>(std::move(s));
    });
}

} // namespace kiv::sales::ui
