#include "services/ui/JanelasOficina.h"

#include "platform/ui/TypedWindow.h"
#include "services/ui/CadastrosOficina.h"
#include "services/ui/ConsultasOficina.h"
#include "services/ui/TfrmCad_Servicos.h"
#include "services/ui/TfrmCad_Tecnicos.h"
#include "services/ui/TfrmOS.h"
#include "services/ui/TfrmVeiculos.h"

namespace kiv::services::ui {

void registraJanelasOficina(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<shell::ui::CadastroContext()> contexto, shell::SolicitaLiberacao supervisor)
{
    for (const char* classe : classesCadastrosOficina()) {
        const QString nome = QString::fromLatin1(classe);
        registra(nome, [nome, contexto]() -> std::unique_ptr<QDialog> { return criaCadastroOficina(nome, contexto()); });
    }
    registra(QStringLiteral("TfrmCad_Servicos"),
             [contexto]() -> std::unique_ptr<QDialog> { return platform::ui::makeWindow<TfrmCad_Servicos>(contexto()); });
    registra(QStringLiteral("TfrmCad_Tecnicos"),
             [contexto]() -> std::unique_ptr<QDialog> { return platform::ui::makeWindow<TfrmCad_Tecnicos>(contexto()); });
    registra(QStringLiteral("TfrmVeiculos"),
             [contexto]() -> std::unique_ptr<QDialog> { return platform::ui::makeWindow<TfrmVeiculos>(contexto()); });
    registra(QStringLiteral("TfrmConsulta_veiculos"), [contexto]() -> std::unique_ptr<QDialog> {
        return platform::ui::makeWindow<TfrmConsulta_veiculos>(contexto());
    });
    registra(QStringLiteral("TfrmConsulta_Servicos"), [contexto]() -> std::unique_ptr<QDialog> {
        return platform::ui::makeWindow<TfrmConsulta_Servicos>(contexto());
    });
    registra(QStringLiteral("TfrmConsulta_tecnicos"), [contexto]() -> std::unique_ptr<QDialog> {
        return platform::ui::makeWindow<TfrmConsulta_tecnicos>(contexto());
    });
    registra(QStringLiteral("TfrmOS"), [contexto, supervisor]() -> std::unique_ptr<QDialog> {
        return platform::ui::makeWindow<TfrmOS>(contexto(), supervisor);
    });
}

} // namespace kiv::services::ui
