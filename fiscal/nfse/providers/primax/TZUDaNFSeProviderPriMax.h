// PriMax: the WebFisco protocol in both generations; only the address of its SOAP actions is its own.
#pragma once

#include "fiscal/nfse/providers/webfisco/TZUDaNFSeProviderWebFisco.h"

namespace kiv::fiscal::nfse {

[[nodiscard]] QString EnderecoAcoesPriMax(TZUDaNFSeX& componente);

class TZUDaNFSeProviderPriMax : public TZUDaNFSeProviderFamiliaWebFisco<TZUDaNFSeProviderWebFisco, &EnderecoAcoesPriMax> {
public:
    using TZUDaNFSeProviderFamiliaWebFisco::TZUDaNFSeProviderFamiliaWebFisco;
};

class TZUDaNFSeProviderPriMax101 : public TZUDaNFSeProviderFamiliaWebFisco<TZUDaNFSeProviderWebFisco101, &EnderecoAcoesPriMax> {
public:
    using TZUDaNFSeProviderFamiliaWebFisco::TZUDaNFSeProviderFamiliaWebFisco;
};

} // namespace kiv::fiscal::nfse
