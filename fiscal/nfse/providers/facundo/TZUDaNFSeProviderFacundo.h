// Facundo: the WebFisco protocol in both generations; only the address of its SOAP actions is its own.
#pragma once

#include "fiscal/nfse/providers/webfisco/TZUDaNFSeProviderWebFisco.h"

namespace kiv::fiscal::nfse {

[[nodiscard]] QString EnderecoAcoesFacundo(TZUDaNFSeX& componente);

class TZUDaNFSeProviderFacundo : public TZUDaNFSeProviderFamiliaWebFisco<TZUDaNFSeProviderWebFisco, &EnderecoAcoesFacundo> {
public:
    using TZUDaNFSeProviderFamiliaWebFisco::TZUDaNFSeProviderFamiliaWebFisco;
};

class TZUDaNFSeProviderFacundo101 : public TZUDaNFSeProviderFamiliaWebFisco<TZUDaNFSeProviderWebFisco101, &EnderecoAcoesFacundo> {
public:
    using TZUDaNFSeProviderFamiliaWebFisco::TZUDaNFSeProviderFamiliaWebFisco;
};

} // namespace kiv::fiscal::nfse
