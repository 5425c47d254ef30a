// The push of one customer, with its delivery address, to the online store's API (JSON over HTTPS).
#pragma once

#include "platform/net/HttpsClient.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace kiv::platform::crypto {
class SecretProtector;
}
namespace kiv::platform::db {
class Connection;
class Dataset;
}

namespace kiv::store_sync {

// Where conf.ini keeps the store's access code (in the protected form).
inline constexpr const char16_t* kSecaoLoja = u"LOJA";
inline constexpr const char16_t* kChaveSenhaApi = u"SENHA_API";
// The most a reply of the store may hold; more is refused, not read.
inline constexpr qint64 kMaxResposta = 1 << 20;

struct ConfiguracaoLoja {
    bool configurada = false;  // the store-API list has a row
    QString url;               // the API root; resources are appended directly
    QString senha;             // the access code, open in memory only
    platform::net::HttpsOptions https;
    // Before every request the store receives (its rate limit); empty: one second.
    std::function<void()> pausa;
    std::function<QDateTime()> agora;  // empty: the clock
};

// The settings of the current row of the store-API list `cdsApi` and the access code of "conf.ini" in
// `pastaConf`, opened with `segredos`.
[[nodiscard]] ConfiguracaoLoja leConfiguracaoLoja(platform::db::Dataset& cdsApi, const QString& pastaConf,
                                                  const platform::crypto::SecretProtector& segredos);

// The store's form of a password: A-Z lowered, MD5 of the UTF-8 bytes, 32 lower-case hex digits.
[[nodiscard]] QString digestoSenha(const QString& senha);

// Creates, updates or withdraws the customer `id_cliente` in the store and creates or updates its delivery
// address; on success marks `clientes.atualizado_site`. Answers {status, message}: {"", ""} on success,
// {"ERRO", why} on any failure (the mark then stays as it was, so the next push sends the customer again).
// `segredos` opens the customer's password, which is kept under the site key.
[[nodiscard]] QStringList envia_cliente_loja(platform::db::Connection& conn, const ConfiguracaoLoja& config,
                                             const platform::crypto::SecretProtector& segredos, int id_cliente,
                                             bool enviaSenha);

} // namespace kiv::store_sync
