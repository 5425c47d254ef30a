// The site key of a database: its id recorded with the database, the key file made once by the set-up,
// and a new key for every protected value of the database in one transaction.
#pragma once

#include <QString>
#include <QStringList>

namespace kiv::platform::crypto {
class SecretProtector;
}
namespace kiv::platform::db {
class Connection;
}

namespace kiv::shell {

// Every column of the database that holds a secret in the protected form, with its table's key.
struct SegredoDoBanco {
    const char* tabela;
    const char* chave;
    const char* coluna;
};
inline constexpr SegredoDoBanco kSegredosDoBanco[] = {
    {"clientes", "id_cliente", "senha"},
    {"atualizacao_ftp", "id_atualizacao_ftp", "senha"},
    {"empresa_bd", "id_empresa_bd", "senha"},
    {"empresa", "id_empresa", "nfe_senha_certificado"},
    {"empresa", "id_empresa", "smtp_senha"},
    {"pix", "id_pix", "clientsecret"},
    {"pix", "id_pix", "senhacertificadopfx"},
    {"bancos", "codigo", "api_clientsecret"},
    {"bancos", "codigo", "api_keyuser"},
    {"bancos", "codigo", "api_senhacertificado"},
    {"bancos", "codigo", "api_segredoaplicacao"},
};

// Tables whose rows are the shop's secrets or rights: no read-only login (exports, the shop's own reports and
// scripts) is ever given them.
inline constexpr const char* kTabelasSemLeitura[] = {"usuarios",         "acesso",        "programas",
                                                     "liberacao_master", "tentativas_senha", "configuracao",
                                                     "atualizacao_ftp",  "empresa_bd",    "chave_site"};

enum class EstadoChaveSite {
    Criada,   // the database had none: this workstation's file is now its key
    Presente, // the database has one and this workstation holds it
};

// For the set-up of a database. Without a key recorded, makes the key file (or takes the one already
// there) and records its id. With one recorded, checks that this workstation's file is that key, and
// throws SiteKeyMissing when it is not: a database never gets a second key this way.
EstadoChaveSite garanteChaveSite(platform::db::Connection& conexao, const platform::crypto::SecretProtector& segredos);

struct NovaChaveSite {
    QString chave;       // the new key's id
    int protegidos = 0;  // values now under it
    // "tabela id" of values kept under another installation's key, which cannot be opened here:
    // left as they are, to be saved again at the workstation that wrote them.
    QStringList deixados;
};

// Makes a new site key and protects every value of kSegredosDoBanco under it, with the recorded id, in one
// transaction; then the new key file takes the place of the old one. Values under the old site key, under
// this installation's key or in plain all move; a value under a site key other than the current one stops
// the whole change (nothing written, old key kept). The other workstations need the new file afterwards.
NovaChaveSite novaChaveSite(platform::db::Connection& conexao, const platform::crypto::SecretProtector& segredos);

} // namespace kiv::shell
