// Main data module: the main connection, the shared datasets, the notice timer and the lost-connection handler.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/MemDataset.h"
#include "platform/db/MySqlConnection.h"
#include "platform/db/MySqlQuery.h"
#include "platform/db/Query.h"
#include "shell/ShellHooks.h"

#include <QString>
#include <QTimer>

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace kiv::platform {
class IniFile;
}
namespace kiv::platform::crypto {
class SecretProtector;
}

namespace kiv::shell {

// Section [BANCO] of "conf.ini": SERVIDOR, USUARIO, SENHA (protected, or plain as older files and hand
// edits have it), BANCO and CERTIFICADO_RAIZ (a relative path is in the program folder).
struct BancoSettings {
    QString servidor, usuario, senha, banco;
    QString senhaExportacao;   // of the export jobs' login, kept by the set-up; empty: none kept
    QString senhaBackup;       // of the backup's login (kPapelBackup), kept by the set-up; empty: none kept
    QString certificadoRaiz;   // root a server over the network must chain to
};
[[nodiscard]] BancoSettings leConfiguracaoBanco(const platform::IniFile& ini,
                                                  const platform::crypto::SecretProtector& protector,
                                                  const QString& pastaPrograma);
// Points `c` at the settings ("SERVIDOR" may carry ":port"; 5432 otherwise) and TLS root; does not
// connect. Throws ConnectionError when no server is named.
void aplicaConfiguracaoBanco(platform::db::Connection& c, const BancoSettings& s);

// What changes whenever the company row is written (its row version), so a program that holds the row
// reads it again after the configuration tool saved it; empty when there is no row.
[[nodiscard]] QString versaoEmpresa(platform::db::Connection& c);

class TDMSeparado;

class Tdmgeral {
public:
    // `programFolder` holds "conf.ini"; `separado` must exist already (its connection opens here).
    Tdmgeral(TDMSeparado& separado, ShellHooks hooks, QString programFolder);
    ~Tdmgeral();
    Tdmgeral(const Tdmgeral&) = delete;
    Tdmgeral& operator=(const Tdmgeral&) = delete;

    // Sets the tick counter to 1 and connects.
    void DataModuleCreate();
    // Opens both PostgreSQL connections from "conf.ini" and reads the program version;
    // asks the program to end when it cannot connect.
    void conecta_banco();
    // One tick of the notice timer.
    void tmr1Timer();
    // Reads the company row again when it was written since it was last read (the configuration
    // tool saved it); true when it did. Leaves a row being edited alone.
    bool releEmpresaSeMudou();
    // The lost-connection handler of the main connection.
    void UniConnection1ConnectionLost(platform::db::ConnectionLostInfo& info);

    void qryClientesDATA_NASCIMENTOSetText(platform::db::Field& sender, const QString& text);
    void qryClientes_Contatosdata_nascimentoSetText(platform::db::Field& sender, const QString& text);
    void qryMdfeCalcFields(platform::db::Dataset& dataset);

    [[nodiscard]] int contador() const { return m_contador; }
    void setContador(int value) { m_contador = value; }
    [[nodiscard]] bool terminated() const { return m_terminated; }
    [[nodiscard]] const QString& programFolder() const { return m_programFolder; }
    [[nodiscard]] const QString& senhaExportacao() const { return m_senhaExportacao; }

    platform::db::Connection UniConnection1;
    platform::db::MySqlConnection UniConnection2;
    QTimer tmr1;

    platform::db::Query qryMov_Estoque;
    platform::db::Query qryLogin;
    platform::db::Query qryTipos_Titulo;
    platform::db::Query qryMarca;
    platform::db::Query qryLocalizacao_Titulos;
    platform::db::Query qryOperacoes_Cob;
    platform::db::Query qryPlano_Contas_Despesas;
    platform::db::Query qryPrazo_Faturamento;
    platform::db::Query qryModalidade_Pagamento;
    platform::db::Query qryFrete;
    platform::db::Query qrySegmento_Mercado;
    platform::db::Query qryComissao_Serv;
    platform::db::Query qryGrupo1;
    platform::db::Query qryGrupo2;
    platform::db::Query qryGrupo3;
    platform::db::Query qryClientes;
    platform::db::Query qryRepresentacoes;
    platform::db::Query qryFornecedores;
    platform::db::Query qryVendedores;
    platform::db::Query qryProdutos;
    platform::db::Query qryTransportadoras;
    platform::db::Query qryComissao_Serv_faixas;
    platform::db::Query qryClientes_Contatos;
    platform::db::Query qryRepresentacoes_Contatos;
    platform::db::Query qryFornecedores_Contatos;
    platform::db::Query qryCep;
    platform::db::Query qryMunicipio_Ibge;
    platform::db::Query qryUf_Ibge;
    platform::db::Query qryPermissao;
    platform::db::Query qryEmpresa;
    platform::db::Query qryTelas;
    platform::db::Query qryFiliais;
    platform::db::Query qryEmpresa_BD;
    platform::db::Query qryUsuarios;
    platform::db::Query qryGrupos_servicos;
    platform::db::Query qryNotificacoes;
    platform::db::Query qryTimer;
    platform::db::Query qryAtualizacao_FTP;
    platform::db::Query qryMsg_Nfse;
    platform::db::Query qryTrib_Nfse;
    platform::db::Query qryGarantias;
    platform::db::Query qryMdfe;
    platform::db::Query qryMdfe_Veiculos;
    platform::db::Query qryMdfe_Condutores;
    platform::db::Query qryMdfe_Envios;
    platform::db::Query qryMdfe_NFe;
    platform::db::Query qryMdfe_Percurso;
    platform::db::Query qryConfiguracao;

    // On the maker's central database.
    platform::db::MySqlQuery qryServidor_Mensagem;
    platform::db::MySqlQuery qryServidor;
    platform::db::MySqlQuery qryServidor2;
    platform::db::MySqlQuery qryLog_Kiv;
    platform::db::MemDataset cdsServidor;
    platform::db::MemDataset cdsServidor2;

    // Local settings kept in memory.
    platform::db::MemDataset cdsCertificados;
    platform::db::MemDataset cdsApi;

    // An area's own data module, made over this one on first use and kept while it lives: the datasets only that
    // area's windows share (the shell knows nothing of them but the type).
    template <class T>
    T& dadosArea()
    {
        auto& p = m_areas[std::type_index(typeid(T))];
        if (!p)
            p = std::make_shared<T>(*this);
        return *static_cast<T*>(p.get());
    }

private:
    void setupDatasets();
    void end();
    [[nodiscard]] int loggedUserId() const;
    void notice(const QString& body);

    TDMSeparado& m_separado;
    ShellHooks m_hooks;
    QString m_programFolder;
    QString m_senhaExportacao;
    QString m_versaoEmpresa;
    int m_contador = 1;
    bool m_terminated = false;
    // Last, so the areas' datasets go before the connections they use.
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_areas;
};

} // namespace kiv::shell
