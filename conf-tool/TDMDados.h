// The configuration tool's data module, created first and kept for the whole run: the local connection
// from "conf.ini", the maker's central database, and the queries the tool's windows share.
#pragma once

#include "platform/crypto/SecretProtector.h"
#include "platform/db/Connection.h"
#include "platform/db/MySqlConnection.h"
#include "platform/db/MySqlQuery.h"
#include "platform/db/Query.h"

#include <QList>
#include <QString>
#include <functional>

namespace kiv::conf_tool {

class TDMDados {
public:
    // `pastaPrograma` holds "conf.ini" and the keys; `espera` blocks the window thread (the lost-link wait).
    explicit TDMDados(QString pastaPrograma, std::function<void(int ms)> espera = {});
    TDMDados(const TDMDados&) = delete;
    TDMDados& operator=(const TDMDados&) = delete;

    // Runs LeArqIni.
    void DataModuleCreate();
    // Points con1_config at section "BANCO" of "conf.ini" (the main program's reading: the password in its
    // protected form, "SERVIDOR" with its port) and connects. Throws with the reason when it cannot.
    void LeArqIni();

    // The central database of section "CENTRAL": empty when it is open, kCentralNaoConfigurado when the
    // file names none. Throws when it cannot be reached.
    [[nodiscard]] QString conectaServidor();
    // A read of the central database; a link lost on the way is retried once, after the handler's wait.
    void comServidor(const std::function<void()>& leitura);
    // The lost-link handler: five seconds on the window thread, then a new link.
    void conServidorConnectionLost();

    [[nodiscard]] const QString& pastaPrograma() const { return m_pastaPrograma; }
    [[nodiscard]] const platform::crypto::SecretProtector& segredos() const { return m_segredos; }
    // The server's ids of this tool's own sessions, which the open-sessions check leaves out.
    [[nodiscard]] QList<int> sessoesProprias() const;

    platform::db::Connection con1_config;
    platform::db::MySqlConnection conServidor;

    platform::db::Query qryEmpresa;
    platform::db::Query qryLogin;
    platform::db::Query qryUsuarios;
    platform::db::Query qryAcessos;
    platform::db::Query qryPermissao;
    platform::db::Query qryConsultas;
    platform::db::Query qryConsultas2;
    platform::db::Query qryConsultas3;
    platform::db::Query qryProgramas;
    platform::db::Query qryEmpresa_Endereco;
    platform::db::Query qryEmpresa_bd;
    platform::db::Query qryCEP;
    platform::db::Query qryUF_IBGE;
    platform::db::Query qryMunicipio_IBGE;
    platform::db::Query qryClientes;
    platform::db::Query qryTipos_Titulo;
    platform::db::Query qryProdutos;
    platform::db::Query qryLocalizacao_Titulos;
    platform::db::Query qryOperacoes_Cob;
    platform::db::Query qryModalidades_Pagamento;
    platform::db::Query qryCodigo_impressora;

    platform::db::MySqlQuery qryServidor_Consulta;
    platform::db::MySqlQuery qryServidor_Consulta2;

private:
    QString m_pastaPrograma;
    std::function<void(int ms)> m_espera;
    platform::crypto::SecretProtector m_segredos;
};

} // namespace kiv::conf_tool
