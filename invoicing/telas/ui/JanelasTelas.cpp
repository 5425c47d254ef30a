/*
 * Registers the invoicing screens by class name, with the services fetched anew each time a window
 * is created. conn must be set for all of them.
 */
#include "invoicing/telas/ui/JanelasTelas.h"

#include "platform/ui/TypedWindow.h"

namespace kiv::invoicing::telas::ui {

void registraJanelasTelas(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<ServicosTelas()> servicos)
{
    registra(QStringLiteral("TfrmNF_Saida_Consulta"), [servicos] {
        ServicosTelas s = servicos();
        return platform::ui::makeWindow<TfrmNF_Saida_Consulta>(*s.conn, std::move(s.consulta));
    });
    // The return type is spelled out because the body returns both nullptr and a pointer to the
    // derived window.
    registra(QStringLiteral("TfrmNF_Saida"), [servicos]() -> std::unique_ptr<QDialog> {
        ServicosTelas s = servicos();
        // Without these services no window is made, so callers must expect null.
        if (!s.nfSaida.dm || !s.nfSaida.dialogs || !s.nfSaida.avisos)
            return nullptr;
        return std::make_unique<TfrmNF_Saida>(*s.conn, std::move(s.nfSaida));
    });
    registra(QStringLiteral("TfrmNF_Saida_Faturas"), [servicos]() -> std::unique_ptr<QDialog> {
        ServicosTelas s = servicos();
        // This window uses only dialogs, so dm and avisos may be missing.
        if (!s.nfSaida.dialogs)
            return nullptr;
        return platform::ui::makeWindow<TfrmNF_Saida_Faturas>(*s.conn, *s.nfSaida.dialogs);
    });
}

} // namespace kiv::invoicing::telas::ui
