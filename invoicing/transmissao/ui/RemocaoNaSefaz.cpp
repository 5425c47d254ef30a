/*
 * Sets the shared fiscal component to the model and environment of one invoice, then leaves the
 * decision on its removal to liberaRemocao.
 */
#include "invoicing/transmissao/ui/RemocaoNaSefaz.h"

#include "invoicing/transmissao/RegistroEnvios.h"
#include "invoicing/transmissao/ui/TDMFaturamento.h"

namespace kiv::invoicing::transmissao::ui {

LiberacaoRemocao liberaRemocaoNaSefaz(TDMFaturamento& dm, platform::db::Connection& conn, int idNfSaida, int idUsuario)
{
    // Model "65" takes the NFC-e settings; another value, an empty one included, takes those of
    // the NF-e.
    const bool nfce = RegistroEnvios(conn).documento(idNfSaida).modelo == QLatin1String("65");
    auto& c = dm.ZUDaNFe1.Configuracoes();
    c.Geral().setModeloDF(nfce ? fiscal::nfe::TpcnModeloDF::moNFCe : fiscal::nfe::TpcnModeloDF::moNFe);
    const QString ambiente = nfce ? dm.configuracaoNFCe().ambiente : dm.configuracaoNFe().ambiente;
    // Only the exact text "Produção" selects production; an empty or differently spelled setting
    // means homologation.
    c.WebServices().Ambiente = ambiente == QStringLiteral("Produção") ? fiscal::TZUDaTipoAmbiente::taProducao
                                                                      : fiscal::TZUDaTipoAmbiente::taHomologacao;
    return liberaRemocao(conn, dm.emissor, idNfSaida, idUsuario);
}

} // namespace kiv::invoicing::transmissao::ui
