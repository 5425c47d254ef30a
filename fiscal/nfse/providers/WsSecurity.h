// The WS-Security user-name token some towns want in the SOAP header of every call, built by the body
// writer (each value one text).
#pragma once

#include "fiscal/nfse/webservice/CorpoSoap.h"

namespace kiv::fiscal::nfse::wss {

inline constexpr const char* kSecext = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd";
inline constexpr const char* kUtility =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd";
inline constexpr const char* kPasswordText =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-username-token-profile-1.0#PasswordText";
inline constexpr const char* kBase64Binary =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-soap-message-security-1.0#Base64Binary";

// "wsse:Password" of the PasswordText type holding `senha`.
[[nodiscard]] inline soap::Elemento Senha(const QString& senha)
{
    soap::Elemento e = soap::Elemento::Com(QStringLiteral("wsse:Password"), senha);
    e.atributos = {{QStringLiteral("Type"), QString::fromLatin1(kPasswordText)}};
    return e;
}

// The header: "wsse:Security" (mustUnderstand) holding the token `id` with `filhos`.
[[nodiscard]] inline QString Cabecalho(const QString& id, QList<soap::Elemento> filhos)
{
    using E = soap::Elemento;
    const E token = E::Grupo(QStringLiteral("wsse:UsernameToken"), std::move(filhos), {{QStringLiteral("wsu:Id"), id}});
    return soap::Montar(E::Grupo(QStringLiteral("wsse:Security"), {token},
                                 {{QStringLiteral("soapenv:mustUnderstand"), QStringLiteral("1")},
                                  {QStringLiteral("xmlns:wsse"), QString::fromLatin1(kSecext)},
                                  {QStringLiteral("xmlns:wsu"), QString::fromLatin1(kUtility)}}));
}

} // namespace kiv::fiscal::nfse::wss
