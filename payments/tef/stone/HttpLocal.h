// One HTTP exchange with a TEF service of this workstation: plain HTTP only to this machine,
// HTTPS with the server verified against the configured certificate.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace kiv::payments::tef {

struct RespostaHttpLocal {
    int status = 0;      // 0: no answer came
    QByteArray corpo;    // the body; when no answer came, what arrived of one cut short
    QString erro;        // the transport's reason when no answer came
};

// Raises EZUDaTEFAPIErro before sending when the address is plain HTTP to another machine (card
// data would cross the network in clear) or is not HTTP at all. `certificado` is a PEM file of
// the certificate or authority the service is verified with; empty: the system's authorities.
[[nodiscard]] RespostaHttpLocal transmitirHttpLocal(const QByteArray& metodo, const QString& url,
                                                    const QByteArray& corpo,
                                                    const QList<QPair<QByteArray, QByteArray>>& cabecalhos,
                                                    int timeoutMs, const QString& certificado);

// An answer body as a JSON object: UTF-8, or the 8-bit code page when it is not valid UTF-8; not
// an object gives an empty one.
[[nodiscard]] QJsonObject objetoJson(const QByteArray& corpo, bool* valido = nullptr);
// The members that arrived whole of a JSON object cut short (all of them when it is whole); an empty
// object when nothing whole came.
[[nodiscard]] QJsonObject objetoJsonAteOndeVeio(const QByteArray& corpo);
// A member that reads "true", case aside.
[[nodiscard]] bool verdadeJson(const QJsonObject& o, const char* chave);
// A member that must be a number (a JSON number, or a text of one): none when it is anything else.
[[nodiscard]] std::optional<platform::Decimal> numeroJson(const QJsonObject& o, const char* chave);
// An ISO date and time, with or without milliseconds; invalid for any other text.
[[nodiscard]] QDateTime dataIsoJson(const QString& texto);
// The same JSON text with card numbers masked and expiry dates, security codes, typed data and
// passwords blanked, for the log and the stored responses; a text cut short is masked where its
// members stand, the rest kept as it came.
[[nodiscard]] QByteArray protegerJson(const QByteArray& corpo);
[[nodiscard]] QJsonObject protegerJson(const QJsonObject& o);

// "|" breaks a line; at most two lines of 16 characters, each filled with blanks to 16.
[[nodiscard]] QStringList linhasPinPad(const QString& texto);

} // namespace kiv::payments::tef
