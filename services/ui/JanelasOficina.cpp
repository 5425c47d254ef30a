/*
 * Gives the registry a factory for each workshop window, keyed by class name. Nothing is built
 * here: a factory asks for its context when it runs, so a window gets the state of that moment,
 * not of start-up. Registers and look-ups take the plain register context, while the order screen
 * and its dialogs take a ContextoOS.
 */
#include "services/ui/JanelasOficina.h"

#include "platform/ui/TypedWindow.h"
#include "services/ui/CadastrosOficina.h"
#include "services/ui/ConsultasOficina.h"
#include "services/ui/TfrmCad_Servicos.h"
#include "services/ui/TfrmCad_Tecnicos.h"
#include "services/ui/TfrmOS.h"
#include "services/ui/TfrmConsulta_Os.h"
#include "services/ui/TfrmImporta_Pedido.h"
#include "services/ui/TfrmManutencao_evento.h"
#include "services/ui/TfrmOS_Fechamento.h"
#include "services/ui/TfrmOS_Pesquisa.h"
#include "services/ui/TfrmReimprime_OS.h"
#include "services/ui/TfrmVeiculos.h"

namespace kiv::services::ui {

// The context functions are copied into the factories, which therefore stay usable after this call
// has returned. `contexto` must not be empty: calling an empty std::function throws.
void registraJanelasOficina(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<shell::ui::CadastroContext()> contexto, std::function<ContextoOS()> contextoOS)
{
    // These registers share one builder that picks the window by name, so the name is captured by
    // value, as a QString, for each factory.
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
    // The service order's dialogs.
    const auto os = [contexto, contextoOS]() { return contextoOS ? contextoOS() : ContextoOS {contexto()}; };
    // `os` is itself captured by value in each factory below. When `contextoOS` is empty it wraps
    // the register context, leaving the additional functions of ContextoOS empty and its program
    // folder blank.
    registra(QStringLiteral("TfrmOS_Fechamento"),
             [os]() -> std::unique_ptr<QDialog> { return platform::ui::makeWindow<TfrmOS_Fechamento>(os()); });
    registra(QStringLiteral("TfrmManutencao_evento"),
             [os]() -> std::unique_ptr<QDialog> { return platform::ui::makeWindow<TfrmManutencao_evento>(os()); });
    registra(QStringLiteral("TfrmReimprime_OS"),
             [os]() -> std::unique_ptr<QDialog> { return platform::ui::makeWindow<TfrmReimprime_OS>(os()); });
    registra(QStringLiteral("TfrmImporta_Pedido"),
             [os]() -> std::unique_ptr<QDialog> { return platform::ui::makeWindow<TfrmImporta_Pedido>(os()); });
    registra(QStringLiteral("TfrmOS_Pesquisa"),
             [os]() -> std::unique_ptr<QDialog> { return platform::ui::makeWindow<TfrmOS_Pesquisa>(os()); });
    registra(QStringLiteral("TfrmConsulta_Os"),
             [os]() -> std::unique_ptr<QDialog> { return platform::ui::makeWindow<TfrmConsulta_Os>(os()); });
    // The look-ups need nothing of the order, so they go back to `contexto`.
    registra(QStringLiteral("TfrmConsulta_veiculos"), [contexto]() -> std::unique_ptr<QDialog> {
        return platform::ui::makeWindow<TfrmConsulta_veiculos>(contexto());
    });
    registra(QStringLiteral("TfrmConsulta_Servicos"), [contexto]() -> std::unique_ptr<QDialog> {
        return platform::ui::makeWindow<TfrmConsulta_Servicos>(contexto());
    });
    registra(QStringLiteral("TfrmConsulta_tecnicos"), [contexto]() -> std::unique_ptr<QDialog> {
        return platform::ui::makeWindow<TfrmConsulta_tecnicos>(contexto());
    });
    // The order screen shares `os` with its dialogs, so both are built from the same kind of
    // context.
    registra(QStringLiteral("TfrmOS"), [os]() -> std::unique_ptr<QDialog> { return platform::ui::makeWindow<TfrmOS>(os()); });
}

} // namespace kiv::services::ui
