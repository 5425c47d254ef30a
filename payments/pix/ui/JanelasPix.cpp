/*
 * Registers the PIX windows by class name with factories that fetch the context and the data
 * module only when a window is created, and offers a getter that builds that shared module on
 * first use.
 */
#include "payments/pix/ui/JanelasPix.h"

#include "payments/pix/TDMPix.h"
#include "payments/pix/ui/TfrmCad_pix.h"
#include "payments/pix/ui/TfrmCaixa_Pix.h"

namespace kiv::payments::pix::ui {

void registraJanelasPix(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<shell::ui::CadastroContext()> contexto, std::function<TDMPix&()> dmPix, QString pastaPrograma)
{
    registra(QStringLiteral("TfrmCad_pix"), [contexto, dmPix] { return std::make_unique<TfrmCad_pix>(contexto(), dmPix()); });
    registra(QStringLiteral("TfrmCaixa_Pix"), [contexto, dmPix, pastaPrograma] {
        return std::make_unique<TfrmCaixa_Pix>(dmPix(), contexto().dialogs, pastaPrograma);
    });
}

std::function<TDMPix&()> dmPixDoPrograma(platform::db::Connection& conexao,
                                         const platform::crypto::SecretProtector& segredos)
{
    // Copies of the returned function share this holder, so they all reach the same module. The
    // connection and the protector are captured by reference and must outlive them.
    auto dm = std::make_shared<std::unique_ptr<TDMPix>>();
    return [dm, &conexao, &segredos]() -> TDMPix& {
        if (!*dm)
            *dm = std::make_unique<TDMPix>(conexao, segredos);
        return **dm;
    };
}

} // namespace kiv::payments::pix::ui
