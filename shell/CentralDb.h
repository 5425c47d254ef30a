// The maker's central database (MySQL): where its endpoint is set, opening it read-mostly,
// and the one row the program writes there, the error log.
#pragma once

#include <QDateTime>
#include <QString>

namespace kiv::platform {
class IniFile;
}
namespace kiv::platform::crypto {
class SecretProtector;
}
namespace kiv::platform::db {
class MySqlConnection;
}

namespace kiv::shell {

// Section "CENTRAL" of "conf.ini": SERVIDOR (host, or host:port), PORTA, USUARIO, SENHA (protected
// or plain), BANCO. No server: the installation has no central database.
struct CentralSettings {
    QString servidor;
    int porta = 3306;
    QString usuario;
    QString senha;
    QString banco;
    // CERTIFICADO_CA: the authorities (PEM) the central server's certificate must chain to; the link
    // is TLS-only and is not made without it. A relative path is beside conf.ini.
    QString certificadoCa;
    int timeoutSegundos = 5;   // so a missing service does not freeze the window for long

    [[nodiscard]] bool configurado() const { return !servidor.trimmed().isEmpty(); }

    static constexpr const char* kSection = "CENTRAL";
};

// What features say when the installation names no central database.
inline constexpr const char* kCentralNaoConfigurado = "Banco de dados central não configurado";

// Reads the section; the password goes through `protector` (plain values are accepted as they are;
// a protected one this installation cannot open throws CryptoError).
[[nodiscard]] CentralSettings leConfiguracaoCentral(const platform::IniFile& ini,
                                                       const platform::crypto::SecretProtector& protector);

// Opens `connection` on the settings (closing it first). False, with the connection closed, when
// nothing is configured; throws DbError when the server cannot be reached.
[[nodiscard]] bool conectaCentral(platform::db::MySqlConnection& connection, const CentralSettings& settings);

// The central database as the windows reach it (through CadastroContext::conectaCentral): the data
// modules' second connection, opened from "conf.ini" of the program folder when it is not open. The
// file is read at each call, so a changed file counts at once. Empty when the connection is open or
// was tried; kCentralNaoConfigurado when the file names no central database. Throws when the
// settings cannot be read or the server cannot be reached.
[[nodiscard]] QString abreCentral(platform::db::MySqlConnection& connection, const QString& programFolder);

// A row of "log_kiv": the error as the general error handler reports it.
struct CentralLogRow {
    QString cnpj;
    QString empresa;     // trade name, cut to 120 characters when written
    QDateTime data;
    QString usuario;
    QString janela;
    QString controle;
    QString mensagem;

    // user " - " CRLF window " - " CRLF control " - " CRLF message
    [[nodiscard]] QString erro() const;
};

// Appends the row when the central connection is open; false (nothing written) when it is not.
// Throws DbError when the insert fails; the error handler ignores that.
[[nodiscard]] bool gravaLogKiv(platform::db::MySqlConnection& connection, const CentralLogRow& row);

} // namespace kiv::shell
