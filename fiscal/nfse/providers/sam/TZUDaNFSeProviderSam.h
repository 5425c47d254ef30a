// Sam: the WebFisco protocol in both generations; only the address of its SOAP actions is its own.
#pragma once

#include "fiscal/nfse/providers/webfisco/TZUDaNFSeProviderWebFisco.h"

namespace kiv::fiscal::nfse {

[[nodiscard]] QString EnderecoAcoesSam(TZUDaNFSeX& componente);

class TZUDaNFSeProviderSam : public TZUDaNFSeProviderFamiliaWebFisco<TZUDaNFSeProviderWebFisco, &EnderecoAcoesSam> {
public:
    using TZUDaNFSeProviderFamiliaWebFisco::TZUDaNFSeProviderFamiliaWebFisco;
};

class TZUDaNFSeProviderSam101 : public TZUDaNFSeProviderFamiliaWebFisco<TZUDaNFSeProviderWebFisco101, &EnderecoAcoesSam> {
public:
    using TZUDaNFSeProviderFamiliaWebFisco::TZUDaNFSeProviderFamiliaWebFisco;
};

} // namespace kiv::fiscal::nfse
