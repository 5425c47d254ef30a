// The check of a copy-and-paste text a provider returns with a new charge: it fails closed.
#pragma once

#include "payments/pix/EZUDaPixException.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace kiv::payments::pix {

struct TZUDaPIXVerificacaoCopiaECola {
    QString ChavePIX;         // the receiver's key as configured; empty: not compared
    QString RecebedorNome;    // empty: not compared
    QString RecebedorCidade;
    // GET of "https://" + location; the body on 2xx, else the reason in `erro` and nothing.
    std::function<std::optional<QByteArray>(const QString& url, QString& erro)> BuscarLocation;
    // Verifies a compact JWS (header.payload.signature) against the provider's published key.
    std::function<bool(const QByteArray& jws, QString& erro)> VerificarAssinatura;
    std::function<void(const QString& linha, int nivel)> Log;
};

// Raises EZUDaPixException with the reason when the code cannot be trusted; warnings go to the log.
void VerificarSegurancaCopiaECola(const QString& CopiaECola, const QString& Location, const QString& TxIdEsperado,
                                  const TZUDaPIXVerificacaoCopiaECola& contexto);

} // namespace kiv::payments::pix
