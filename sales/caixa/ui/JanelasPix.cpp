/*
 * Registers the PIX windows, supplies the data module they work on and settles pending payments.
 * The function from dmPixDoPrograma fits the dmPix parameter of registraJanelasPix, whose
 * factories call it at each opening; liquidaPix takes the module itself.
 */
#include "sales/caixa/ui/JanelasPix.h"

#include "payments/pix/TDMPix.h"
#include "sales/caixa/ui/TfrmCad_pix.h"
#include "platform/ui/DialogService.h"
#include "sales/caixa/DiarioPagamentos.h"
#include "sales/caixa/PagamentoTef.h"
#include "sales/caixa/ui/TfrmCaixa_Pix.h"

namespace kiv::sales::caixa::ui {

void registraJanelasPix(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<shell::ui::CadastroContext()> contexto, std::function<payments::pix::TDMPix&()> dmPix, QString pastaPrograma)
{
    registra(QStringLiteral("TfrmCad_pix"), [contexto, dmPix] { return std::make_unique<TfrmCad_pix>(contexto(), dmPix()); });
    registra(QStringLiteral("TfrmCaixa_Pix"), [contexto, dmPix, pastaPrograma] {
        return std::make_unique<TfrmCaixa_Pix>(dmPix(), contexto().dialogs, pastaPrograma);
    });
}

std::function<payments::pix::TDMPix&()> dmPixDoPrograma(platform::db::Connection& conexao,
                                         const platform::crypto::SecretProtector& segredos)
{
    // The shared pointer holds a slot, not the module: every copy of the returned function sees
    // the same slot, so the first call through one of them fills it for all. conexao and segredos
    // are held by reference and must outlive those copies.
    auto dm = std::make_shared<std::unique_ptr<payments::pix::TDMPix>>();
    return [dm, &conexao, &segredos]() -> payments::pix::TDMPix& {
        if (!*dm)
            *dm = std::make_unique<payments::pix::TDMPix>(conexao, segredos);
        return **dm;
    };
}

void liquidaPix(payments::pix::TDMPix& dmPix, platform::ui::DialogService& dialogs, int idUsuario, ServicosTef* tef)
{
    // The receiver is configured once, before the first charge's PSP, and not at all when no
    // charge asks for one; the PSP is configured again for each idPix.
    bool recebedor = false;
    const auto r = liquidaPagamentos(
        dmPix.conexao(), idUsuario,
        [&dmPix, &recebedor](int idPix) {
            if (!recebedor) {
                dmPix.configura_recebedor_pix();
                recebedor = true;
            }
            dmPix.configura_psp_pix(idPix);
            return dmPix.ZUDaPixCD1.PSP();
        },
        [tef](const QString& nsu, const QString& rede) -> std::optional<bool> {
            return tef ? cobrancaNoTef(*tef, nsu, rede) : std::nullopt;
        });
    // Entries without a sale come first, and the heading is added only when failures follow it.
    // With neither, no alert appears.
    QStringList texto = r.semVenda;
    if (!r.falhas.isEmpty())
        texto << QStringLiteral("Pagamentos não conferidos (serão conferidos na próxima abertura):") << r.falhas;
    if (!texto.isEmpty())
        dialogs.alert(QStringLiteral("Alerta"), texto.join(u'\n'));
}

} // namespace kiv::sales::caixa::ui
