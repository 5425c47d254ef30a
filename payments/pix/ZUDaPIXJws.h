// Verification of the compact JWS a payload location answers, against the provider's published keys.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace kiv::payments::pix {

// RS256 or PS256 over "header.payload" with the key of the JWKS whose "kid" the header names (the only
// key when it names none). Any other algorithm, "none" included, is refused.
[[nodiscard]] bool VerificarJwsComJwks(const QByteArray& jws, const QByteArray& jwks, QString& erro);

// A verifier that fetches the key set named by the header's "jku": https only, on the host of `location`.
[[nodiscard]] std::function<bool(const QByteArray& jws, QString& erro)> VerificadorJwsPorJku(
    const QString& location, std::function<std::optional<QByteArray>(const QString& url, QString& erro)> buscar);

} // namespace kiv::payments::pix
