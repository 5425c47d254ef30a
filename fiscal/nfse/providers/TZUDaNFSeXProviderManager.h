// The provider factory: the one table from provider value, own-API flag and layout version to the
// provider class, and the only place that names the classes.
#pragma once

#include "fiscal/nfse/ZUDaNFSeXConversao.h"

#include <memory>
#include <optional>
#include <span>

namespace kiv::fiscal::nfse {

class IZUDaNFSeXProvider;
class TZUDaNFSeX;

// Which values of the own-API flag a row serves.
enum class FlagApiPropria : std::uint8_t { Qualquer, Ligada, Desligada };

struct LinhaFabricaProvedor {
    TnfseProvedor provedor;
    FlagApiPropria api;
    int versao; // a TVersaoNFSe, or kTodasVersoes
    const char* classe;
    // Null: the class is not built yet, and the combination gives no provider.
    std::shared_ptr<IZUDaNFSeXProvider> (*criar)(TZUDaNFSeX*);

    static constexpr int kTodasVersoes = -1;
};

class TZUDaNFSeXProviderManager {
public:
    // A new provider for the component's Provedor, Versao and APIPropria; null when the table lists no
    // class for the combination or the class is not built yet. The provider's own set-up may raise.
    static std::shared_ptr<IZUDaNFSeXProvider> GetProvider(TZUDaNFSeX& ZUDaNFSe);

    // The row the combination selects (the first that fits); none for proNenhum or an unlisted version.
    static const LinhaFabricaProvedor* Linha(TnfseProvedor provedor, TVersaoNFSe versao, bool apiPropria);
    static std::span<const LinhaFabricaProvedor> Tabela();
};

} // namespace kiv::fiscal::nfse
