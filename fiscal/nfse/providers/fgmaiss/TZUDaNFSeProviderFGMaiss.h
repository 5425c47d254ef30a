// FGMaiss: the WebFisco protocol in both generations; only the address of its SOAP actions is its own.
#pragma once

#include "fiscal/nfse/providers/webfisco/TZUDaNFSeProviderWebFisco.h"

namespace kiv::fiscal::nfse {

[[nodiscard]] QString EnderecoAcoesFGMaiss(TZUDaNFSeX& componente);

class TZUDaNFSeProviderFGMaiss : public TZUDaNFSeProviderFamiliaWebFisco<TZUDaNFSeProviderWebFisco, &EnderecoAcoesFGMaiss> {
public:
    using TZUDaNFSeProviderFamiliaWebFisco::TZUDaNFSeProviderFamiliaWebFisco;
};

class TZUDaNFSeProviderFGMaiss101 : public TZUDaNFSeProviderFamiliaWebFisco<TZUDaNFSeProviderWebFisco101, &EnderecoAcoesFGMaiss> {
public:
    using TZUDaNFSeProviderFamiliaWebFisco::TZUDaNFSeProviderFamiliaWebFisco;
};

} // namespace kiv::fiscal::nfse
