/*
 * Loads the database settings from conf.ini, opens two PostgreSQL connections with them, and wires
 * the shared datasets and the notice timer to the main one. The constructor only prepares: it ties
 * each query to its connection, name and SQL. conecta_banco then reads the settings, connects and
 * remembers the version of the company row. Each timer tick moves a counter that decides when to
 * compare that version again and when to look for waiting releases or site orders. Failures while
 * connecting are shown and ask the program to end, but control still returns to the caller.
 */
#include "shell/Tdmgeral.h"

#include "platform/text/TypedDate.h"

#include "platform/crypto/SecretProtector.h"
#include "platform/db/DbError.h"
#include "platform/ini/IniFile.h"
#include "shell/Globals.h"
#include "shell/PapelPrograma.h"
#include "shell/RelogioEmpresa.h"
#include "shell/TDMSeparado.h"
#include "shell/uPermissoes.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>

namespace kiv::shell {

using platform::db::ConnectionLostInfo;
using platform::db::Dataset;
using platform::db::Field;
using platform::db::FieldType;
using platform::db::Query;
using platform::db::RetryMode;

namespace {

// One row of the table that setupDatasets walks. The pointer to member lets a static table name a
// dataset before any module exists; it is resolved against the module being built.
struct SharedQuery {
    Query Tdmgeral::*member;
    const char* name;
    const char* sql;
};

// Each selects all columns of one table; "where 1=0" opens with no rows until a screen gives its own statement.
const SharedQuery kSharedQueries[] = {
        {&Tdmgeral::qryMov_Estoque, "qryMov_Estoque", "select * from movimentoestoque"},
        {&Tdmgeral::qryLogin, "qryLogin", kSelectUsuarios},
        {&Tdmgeral::qryTipos_Titulo, "qryTipos_Titulo", "select * from tipostitulo"},
        {&Tdmgeral::qryMarca, "qryMarca", "select * from marca"},
        {&Tdmgeral::qryLocalizacao_Titulos, "qryLocalizacao_Titulos", "select * from localizatitulo"},
        {&Tdmgeral::qryOperacoes_Cob, "qryOperacoes_Cob", "select * from localizatitulo"},
        {&Tdmgeral::qryPlano_Contas_Despesas, "qryPlano_Contas_Despesas", "select * from planocontadespesa"},
        {&Tdmgeral::qryPrazo_Faturamento, "qryPrazo_Faturamento", "select * from condicaopag"},
        {&Tdmgeral::qryModalidade_Pagamento, "qryModalidade_Pagamento", "select * from modalidadepag"},
        {&Tdmgeral::qryFrete, "qryFrete", "select * from frete"},
        {&Tdmgeral::qrySegmento_Mercado, "qrySegmento_Mercado", "select * from segmercado"},
        {&Tdmgeral::qryComissao_Serv, "qryComissao_Serv", "select * from comissao_serv"},
        {&Tdmgeral::qryGrupo1, "qryGrupo1", "select * from nivel_grupo1"},
        {&Tdmgeral::qryGrupo2, "qryGrupo2", "select * from nivel_grupo2"},
        {&Tdmgeral::qryGrupo3, "qryGrupo3", "select * from nivel_grupo3"},
        {&Tdmgeral::qryClientes, "qryClientes", "select * from clientes"},
        {&Tdmgeral::qryRepresentacoes, "qryRepresentacoes", "select * from representacoes"},
        {&Tdmgeral::qryFornecedores, "qryFornecedores", "select * from fornecedores"},
        {&Tdmgeral::qryVendedores, "qryVendedores", "select * from vendedores"},
        {&Tdmgeral::qryProdutos, "qryProdutos", "select * from produtos"},
        {&Tdmgeral::qryTransportadoras, "qryTransportadoras", "select * from transportadoras"},
        {&Tdmgeral::qryComissao_Serv_faixas, "qryComissao_Serv_faixas", "select * from comissao_serv_faixas"},
        {&Tdmgeral::qryClientes_Contatos, "qryClientes_Contatos", "select * from clientes_contatos where 1=0"},
        {&Tdmgeral::qryRepresentacoes_Contatos, "qryRepresentacoes_Contatos", "select * from representacoes_contatos"},
        {&Tdmgeral::qryFornecedores_Contatos, "qryFornecedores_Contatos", "select * from fornecedores_contatos"},
        {&Tdmgeral::qryCep, "qryCep", "select * from cep"},
        {&Tdmgeral::qryMunicipio_Ibge, "qryMunicipio_Ibge", "select * from municipio_ibge where 1=0"},
        {&Tdmgeral::qryUf_Ibge, "qryUf_Ibge", "select * from uf_ibge where 1=0"},
        {&Tdmgeral::qryPermissao, "qryPermissao", "select * from acesso where 1=0"},
        {&Tdmgeral::qryEmpresa, "qryEmpresa", "select * from empresa"},
        {&Tdmgeral::qryTelas, "qryTelas", "select * from telas where 1=0"},
        {&Tdmgeral::qryFiliais, "qryFiliais", "select * from filiais"},
        {&Tdmgeral::qryEmpresa_BD, "qryEmpresa_BD", "select * from empresa_bd"},
        {&Tdmgeral::qryUsuarios, "qryUsuarios", kSelectUsuarios},
        {&Tdmgeral::qryGrupos_servicos, "qryGrupos_servicos", "select * from grupos_servicos"},
        {&Tdmgeral::qryNotificacoes, "qryNotificacoes", "select * from notificacoes"},
        {&Tdmgeral::qryTimer, "qryTimer", ""},
        {&Tdmgeral::qryAtualizacao_FTP, "qryAtualizacao_FTP", "select * from atualizacao_ftp where 1=0"},
        {&Tdmgeral::qryMsg_Nfse, "qryMsg_Nfse", "select * from msg_nfse where 1=0"},
        {&Tdmgeral::qryTrib_Nfse, "qryTrib_Nfse", "select * from trib_nfse where 1=0"},
        {&Tdmgeral::qryGarantias, "qryGarantias", "select * from garantias"},
        {&Tdmgeral::qryMdfe, "qryMdfe", "select * from mdfe where 1=0"},
        {&Tdmgeral::qryMdfe_Veiculos, "qryMdfe_Veiculos", "select * from mdfe_veiculos where 1=0"},
        {&Tdmgeral::qryMdfe_Condutores, "qryMdfe_Condutores", "select * from mdfe_condutores where 1=0"},
        {&Tdmgeral::qryMdfe_Envios, "qryMdfe_Envios", "select * from mdfe_envios where 1=0"},
        {&Tdmgeral::qryMdfe_NFe, "qryMdfe_NFe", "select * from mdfe_nfe where 1=0"},
        {&Tdmgeral::qryMdfe_Percurso, "qryMdfe_Percurso", "select * from mdfe_percurso where 1=0"},
        {&Tdmgeral::qryConfiguracao, "qryConfiguracao", "select * from configuracao"},
};

// "SERVIDOR" may carry the port as "host:port" (the embedded database listens on a port of its own).
void applyServer(platform::db::SqlConnection& c, const QString& server, int defaultPort)
{
    static const QRegularExpression withPort(QStringLiteral("^(.*[^:]):(\\d{1,5})$"));
    const auto m = withPort.match(server.trimmed());
    // A text with a slash is never split, even when it ends in a colon and digits; it goes whole
    // to setServer with the default port.
    if (m.hasMatch() && !server.contains(QLatin1Char('/'))) {
        c.setServer(m.captured(1));
        c.setPort(m.captured(2).toInt());
    } else {
        c.setServer(server.trimmed());
        c.setPort(defaultPort);
    }
}

} // namespace

void aplicaConfiguracaoBanco(platform::db::Connection& c, const BancoSettings& s)
{
    // Tested before anything is set, so a missing server leaves the connection's earlier settings
    // as they were.
    if (s.servidor.trimmed().isEmpty())
        throw platform::db::ConnectionError(QStringLiteral("servidor não informado"));
    applyServer(c, s.servidor, 5432);
    c.setUsername(s.usuario);
    c.setPassword(s.senha);
    c.setDatabase(s.banco);
    c.setSslRootCert(s.certificadoRaiz);
}

// Folds the whole table into one text, so a single comparison shows a change: rows written by
// transactions 812 and 815 give "812,815". With no row the aggregate is NULL, which reads as empty
// text.
QString versaoEmpresa(platform::db::Connection& c)
{
    // xmin is the transaction that wrote the row's current version: any save changes it.
    return c.selectValue(QStringLiteral("select string_agg(xmin::text, ',') from empresa")).toString();
}

namespace {

// A DbError carries its text as a QString, so it is taken from there; any other exception only has
// what(), which is read as UTF-8.
QString messageOf(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const platform::db::DbError*>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

} // namespace

// The module keeps a reference to `separado`, which must therefore outlive it. The hooks
// showMessage and exibe_alerta are called without a test and must be set; notify, now, wait,
// terminate and onException may be left empty.
Tdmgeral::Tdmgeral(TDMSeparado& separado, ShellHooks hooks, QString programFolder)
    : m_separado(separado), m_hooks(std::move(hooks)), m_programFolder(std::move(programFolder))
{
    // The later code joins file names by plain concatenation, so "/opt/kiv" becomes "/opt/kiv/".
    // An empty folder stays empty: adding the slash would turn "conf.ini" into a file at the root
    // instead of one in the current directory.
    if (!m_programFolder.isEmpty() && !m_programFolder.endsWith(QLatin1Char('/')))
        m_programFolder += QLatin1Char('/');
    // Starting values only: conecta_banco replaces server, port, database, user and password with
    // those of conf.ini before it connects. The application name and the lost-connection handler
    // are set just here and are not touched by it.
    UniConnection1.setServer(QStringLiteral("localhost"));
    UniConnection1.setPort(5432);
    UniConnection1.setDatabase(QStringLiteral("kiv"));
    UniConnection1.setUsername(QStringLiteral("postgres"));
    UniConnection1.setApplicationName(QStringLiteral("KIV"));
    UniConnection1.setCharset(QStringLiteral("UTF8"));
    UniConnection1.setConnectTimeout(0);
    // The handler and the timer slot below capture `this`, which is one reason the module must not
    // be copied or moved.
    UniConnection1.onConnectionLost = [this](ConnectionLostInfo& info) { UniConnection1ConnectionLost(info); };
    UniConnection2.setPort(3306);

    // Milliseconds, so one tick a second at most. The timer is prepared here but not started.
    tmr1.setInterval(1000);
    QObject::connect(&tmr1, &QTimer::timeout, [this] {
        try {
            tmr1Timer();
        } catch (const std::exception& e) {
            // The tick leaves the timer off; the error goes to the general handler.
            if (m_hooks.onException)
                m_hooks.onException(e);
        }
    });
    // Comes after the connections have their basic settings; the datasets are only bound to them
    // here, and no query is opened.
    setupDatasets();
}

Tdmgeral::~Tdmgeral() = default;

void Tdmgeral::setupDatasets()
{
    // Names and SQL are converted as Latin-1, so the table's texts must stay plain ASCII. A new
    // shared query needs its member in the class and a row in the table; without the row it would
    // have no connection.
    for (const SharedQuery& q : kSharedQueries) {
        Query& query = this->*q.member;
        query.setConnection(UniConnection1);
        query.setName(QString::fromLatin1(q.name));
        query.setSql(QString::fromLatin1(q.sql));
    }
    // Same three steps as the loop above, for the queries that run on UniConnection2. Two of them
    // start with empty SQL and need a statement before they can be opened.
    const auto central = [this](platform::db::MySqlQuery& q, const char* name, const char* sql) {
        q.setConnection(UniConnection2);
        q.setName(QString::fromLatin1(name));
        q.setSql(QString::fromLatin1(sql));
    };
    central(qryServidor_Mensagem, "qryServidor_Mensagem", "select * from mensagens");
    central(qryServidor, "qryServidor", "");
    central(qryServidor2, "qryServidor2", "");
    central(qryLog_Kiv, "qryLog_Kiv", "select * from log_kiv where 1=0");
    cdsServidor.setName(QStringLiteral("cdsServidor"));
    cdsServidor2.setName(QStringLiteral("cdsServidor2"));

    // Routes text typed into the two birth date fields through this module's own parsing, so a bad
    // date is reported in the program's words and the edit is cancelled.
    qryClientes.addField(QStringLiteral("DATA_NASCIMENTO"), FieldType::Date).onSetText
        = [this](Field& f, const QString& t) { qryClientesDATA_NASCIMENTOSetText(f, t); };
    qryClientes_Contatos.addField(QStringLiteral("data_nascimento"), FieldType::Date).onSetText
        = [this](Field& f, const QString& t) { qryClientes_Contatosdata_nascimentoSetText(f, t); };

    // These two are not columns of mdfe: qryMdfeCalcFields fills them for each row from the driver
    // and vehicle tables.
    qryMdfe.addCalculatedField(QStringLiteral("condutor"), FieldType::String, 80);
    qryMdfe.addCalculatedField(QStringLiteral("placa"), FieldType::String, 20);
    qryMdfe.onCalcFields = [this](Dataset& d) { qryMdfeCalcFields(d); };

    // The in-memory datasets have no SELECT to take their columns from, so each field is declared
    // here with its type and, for text, its largest size.
    cdsCertificados.setName(QStringLiteral("cdsCertificados"));
    cdsCertificados.addField(QStringLiteral("certificado"), FieldType::String, 60);
    cdsCertificados.addField(QStringLiteral("senha"), FieldType::String, 255);
    cdsCertificados.addField(QStringLiteral("nome"), FieldType::String, 60);
    cdsCertificados.addField(QStringLiteral("validade"), FieldType::Date);
    cdsCertificados.addField(QStringLiteral("url"), FieldType::String, 250);
    cdsCertificados.addField(QStringLiteral("caminho"), FieldType::String, 250);

    cdsApi.setName(QStringLiteral("cdsApi"));
    cdsApi.addField(QStringLiteral("id"), FieldType::Integer);
    const std::pair<const char*, int> apiText[] = {
        {"url", 200}, {"token", 250}, {"caminho", 80}, {"login", 80}, {"preco_padrao", 20},
        {"ftp_host", 80}, {"ftp_usuario", 80}, {"ftp_senha", 80}, {"ftp_caminho", 200},
        {"atu_pedidos", 3}, {"atu_produtos", 3}, {"atu_clientes", 3}};
    for (const auto& [name, size] : apiText)
        cdsApi.addField(QString::fromLatin1(name), FieldType::String, size);
}

void Tdmgeral::DataModuleCreate()
{
    // Set before connecting. Counting from 1, the fifth-tick check first runs after four ticks and
    // the sixtieth-tick check after 59.
    m_contador = 1;
    conecta_banco();
}

// Records the wish to end and passes it on, but does not stop the caller, which must be ready to
// go on. One run of conecta_banco can come here more than once. The flag is set first, so a hook
// that asks terminated() already sees true.
void Tdmgeral::end()
{
    m_terminated = true;
    if (m_hooks.terminate)
        m_hooks.terminate();
}

BancoSettings leConfiguracaoBanco(const platform::IniFile& ini, const platform::crypto::SecretProtector& protector,
                                    const QString& pastaPrograma)
{
    // An entry that is absent reads as empty text and raises no error here; an empty server is
    // refused later, by aplicaConfiguracaoBanco.
    BancoSettings banco;
    banco.servidor = ini.readString(QStringLiteral("BANCO"), QStringLiteral("SERVIDOR"), QString());
    banco.usuario = ini.readString(QStringLiteral("BANCO"), QStringLiteral("USUARIO"), QString());
    banco.senha = protector.unprotect(ini.readString(QStringLiteral("BANCO"), QStringLiteral("SENHA"), QString()));
    banco.banco = ini.readString(QStringLiteral("BANCO"), QStringLiteral("BANCO"), QString());
    banco.senhaExportacao = protector.unprotect(
        ini.readString(QStringLiteral("BANCO"), QString::fromLatin1(kEntradaSenhaExportacao), QString()));
    banco.senhaBackup = protector.unprotect(
        ini.readString(QStringLiteral("BANCO"), QString::fromLatin1(kEntradaSenhaBackup), QString()));
    // filePath joins a relative name to the program folder and returns an absolute one unchanged:
    // "ca.pem" under "/opt/kiv/" gives "/opt/kiv/ca.pem". A blank entry is skipped, since joining
    // it would give the folder itself as the certificate.
    if (const QString raiz = ini.readString(QStringLiteral("BANCO"), QStringLiteral("CERTIFICADO_RAIZ"), QString()).trimmed();
        !raiz.isEmpty())
        banco.certificadoRaiz = QDir(pastaPrograma).filePath(raiz);
    return banco;
}

void Tdmgeral::conecta_banco()
{
    BancoSettings banco;
    QString versao = QStringLiteral("1");
    // Declared outside the try because the program version is read from it further down. It stays
    // null only if the file object could not be made.
    std::unique_ptr<platform::IniFile> ini;
    try {
        ini = std::make_unique<platform::IniFile>(m_programFolder + QStringLiteral("conf.ini"));
        // `banco` is assigned only once all entries are read, so a failure leaves every setting
        // empty. Both connection attempts below then stop at the missing server, each with its own
        // message.
        banco = leConfiguracaoBanco(*ini, platform::crypto::SecretProtector(m_programFolder), m_programFolder);
        m_senhaExportacao = banco.senhaExportacao;
    } catch (const std::exception& e) {
        m_hooks.showMessage(QStringLiteral("Erro ao abrir arquivo conf.ini: ") + messageOf(e));
        end();
    }

    try {
        // Closing first lets this method run again on a live module and connect with settings that
        // have changed since.
        UniConnection1.disconnect();
        aplicaConfiguracaoBanco(UniConnection1, banco);
        UniConnection1.setCharset(QStringLiteral("UTF8"));
        UniConnection1.connect();
    } catch (const std::exception& e) {
        m_hooks.showMessage(QStringLiteral("Erro ao conectar com banco: ") + messageOf(e));
        end();
    }

    // Has its own try, so the outcome of the main connection does not decide whether this one is
    // attempted. Both use the same server, database and login, but as two sessions, so their
    // transactions are independent.
    try {
        m_separado.ConSeparado.disconnect();
        aplicaConfiguracaoBanco(m_separado.ConSeparado, banco);
        m_separado.ConSeparado.connect();
    } catch (const std::exception& e) {
        m_hooks.showMessage(QStringLiteral("Erro ao conectar com banco separado: ") + messageOf(e));
        end();
    }

    // Looks at the state of the main connection itself, so after a failed connect this alert comes
    // in addition to the message above.
    if (!UniConnection1.isConnected()) {
        m_hooks.exibe_alerta(QStringLiteral("Alerta"), QStringLiteral("Não foi possível conectar no servidor"));
        end();
    }

    // Every station's login is the same role, and a role may change its own settings: what another station set on
    // it goes back to the set-up's before this one works (its own sessions pin the path and the read-write state).
    if (UniConnection1.isConnected()) {
        // A database error here is only reported: the connection is open and the program goes on
        // with the login's settings as they are.
        try {
            (void)restauraConfiguracoesDoPrograma(UniConnection1);
        } catch (const platform::db::DbError& e) {
            m_hooks.showMessage(QStringLiteral("As configurações do login do banco de dados foram alteradas fora da"
                                               " instalação e não puderam ser restauradas: ")
                                + e.message());
        }
    }
    // The version falls back to "1" both when the file could not be opened and when the entry is
    // absent. It goes into the shared globals even if no connection was made.
    if (ini)
        versao = ini->readString(QStringLiteral("GERAL"), QStringLiteral("VERSAO"), QStringLiteral("1"));
    globals().versao = versao;
    // Cleared first, so a version read from an earlier connection is never compared with the
    // company rows of this one.
    m_versaoEmpresa.clear();
    if (UniConnection1.isConnected()) {
        try {
            m_versaoEmpresa = versaoEmpresa(UniConnection1);
        } catch (const platform::db::DbError&) {
            // a database without the company table yet: nothing to follow
        }
    }
}

// Called by the timer every fifth tick. The true result means the stored version has moved on,
// even when qryEmpresa was closed and so had nothing to reload.
bool Tdmgeral::releEmpresaSeMudou()
{
    // A failed read inside someone's open transaction would undo it.
    if (!UniConnection1.isConnected() || UniConnection1.inTransaction())
        return false;
    QString versao;
    try {
        versao = versaoEmpresa(UniConnection1);
    } catch (const platform::db::DbError&) {
        // The stored version is left alone, so the comparison is simply made again at the next
        // call.
        return false;
    }
    if (versao == m_versaoEmpresa)
        return false;
    // Returns before the new version is stored. The change thus stays pending and is picked up by
    // the first call after the edit ends; storing it earlier would lose it.
    if (qryEmpresa.isEditing())
        return false;
    m_versaoEmpresa = versao;
    if (qryEmpresa.isActive()) {
        // Closing and opening again runs the query's current SQL, so a statement a screen has put
        // there is kept. A closed dataset is left closed.
        qryEmpresa.close();
        qryEmpresa.open();
    }
    if (const Field* uf = qryEmpresa.isActive() && !qryEmpresa.isEmpty() ? qryEmpresa.findField(QStringLiteral("uf")) : nullptr)
        (void)usa_fuso_da_uf(uf->asString());  // a company moved to another state takes its zone
    return true;
}

// Gives 0 when nobody is logged in: the login dataset is closed or empty, lacks the column, or
// holds a null there.
int Tdmgeral::loggedUserId() const
{
    const Field* id = qryLogin.isActive() && !qryLogin.isEmpty() ? qryLogin.findField(QStringLiteral("IDUSUARIO"))
                                                                 : nullptr;
    return id && !id->isNull() ? id->asInteger() : 0;
}

// The notification hook may be absent or answer false; either way the text falls back to a
// message, so a notice is not lost.
void Tdmgeral::notice(const QString& body)
{
    const bool shown = m_hooks.notify && m_hooks.notify(QStringLiteral("KIV"), QStringLiteral("KIV"), body);
    if (!shown)
        m_hooks.showMessage(body);
}

void Tdmgeral::tmr1Timer()
{
    // Stopped for the whole tick, so slow queries or an open message cannot let a second tick
    // begin inside this one. The start at the end makes the interval run from the end of the work.
    tmr1.stop();
    ++m_contador;

    // Ticks 5, 10, 15 and so on. Tick 60 satisfies this test and the next one, so both checks run
    // then, this one first.
    if (m_contador % 5 == 0) {
        (void)releEmpresaSeMudou();
        // A local query, so the shared qryPermissao that screens may have open is not disturbed.
        // With nobody logged in it looks for user 0.
        Query acesso(UniConnection1, QStringLiteral("select * from acesso where usuarioid= :id and programa= :programa"));
        acesso.setParam(QStringLiteral("id"), loggedUserId());
        acesso.setParam(QStringLiteral("programa"), QStringLiteral("B0100"));
        acesso.open();
        const Field* master = acesso.isEmpty() ? nullptr : acesso.findField(QStringLiteral("master"));
        // Only a user whose access row says "SIM" is told about releases. A missing row or column
        // counts as no.
        if (master && master->asString() == QLatin1String("SIM")) {
            // qryTimer serves both checks in turn, so it is closed before it gets a new statement.
            // Only whether it has rows matters: three waiting releases still give one notice.
            qryTimer.close();
            qryTimer.setSql(QStringLiteral("select * from liberacao_master where liberado is null"));
            qryTimer.open();
            if (!qryTimer.isEmpty())
                notice(QStringLiteral("Liberação master aguardando"));
        }
    }

    if (m_contador % 60 == 0) {
        qryTimer.close();
        qryTimer.setSql(QStringLiteral("select * from pedidos where origem= :origem and situacao= :situacao"));
        qryTimer.setParam(QStringLiteral("origem"), QStringLiteral("SITE"));
        qryTimer.setParam(QStringLiteral("situacao"), QStringLiteral("NAO ATENDIDO"));
        qryTimer.open();
        if (!qryTimer.isEmpty())
            notice(QStringLiteral("Pedido do site em aberto"));
        // Starts the next round, so the counter runs from 0 to 59 between checks. After
        // setContador(59) the very next tick runs both.
        m_contador = 0;
    }

    tmr1.start();
}

void Tdmgeral::UniConnection1ConnectionLost(ConnectionLostInfo& info)
{
    // Each loss replaces the file: it holds the last one only.
    QFile log(QDir::current().filePath(QStringLiteral("log.txt")));
    // A log that cannot be opened is skipped, so the reconnection below does not depend on it.
    if (log.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        const QDateTime now = m_hooks.now ? m_hooks.now() : QDateTime::currentDateTime();
        log.write((now.toString(QStringLiteral("dd-MM-yy hh:mm")) + QStringLiteral(" - conexao com o servidor perdida\n"))
                      .toUtf8());
    }
    // The pause comes before the retry mode is handed back, giving the server time to return
    // before the connection is tried again.
    if (m_hooks.wait)
        m_hooks.wait(5000);
    // Asks the connection layer to reconnect and then run the interrupted command again.
    info.retryMode = RetryMode::ReconnectExecute;
}

namespace {

// The pattern must fit the whole text: two-digit day and month, four-digit year. "5/3/2020" is
// refused for its single digits and "31/02/2020" because that day does not exist. Outer blanks are
// ignored, but the error quotes the text as typed.
QDate parseDate(const QString& text)
{
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        throw platform::db::ConversionError(QStringLiteral("'%1' não é uma data válida").arg(text));
    return d;
}

QDateTime parseDateTime(const QString& text)
{
    const QString t = text.trimmed();
    // Each pattern must fit the whole text, so at most the one with the right parts matches. Parts
    // not given become zero: a date alone means midnight.
    for (const QString& format : {QStringLiteral("dd/MM/yyyy hh:mm:ss"), QStringLiteral("dd/MM/yyyy hh:mm"),
                                  QStringLiteral("dd/MM/yyyy")}) {
        const QDateTime dt = QDateTime::fromString(t, format);
        if (dt.isValid())
            return dt;
    }
    throw platform::db::ConversionError(QStringLiteral("'%1' não é uma data válida").arg(text));
}

} // namespace

void Tdmgeral::qryClientesDATA_NASCIMENTOSetText(Field& sender, const QString& text)
{
    // Compared without trimming, so only the exact blank mask is let through. Wholly empty text is
    // not the mask and is refused as a bad date.
    if (text == QLatin1String("  /  /    "))
        return; // the empty mask keeps the stored date
    QDate d;
    try {
        d = parseDate(text);
    } catch (const platform::db::ConversionError&) {
        m_hooks.showMessage(platform::notADateText(QStringLiteral("Dt.Nascimento"), text));
        // The code relies on abortOperation not returning: otherwise the line after the handler
        // would store an invalid date.
        platform::db::abortOperation();
    }
    sender.setAsDate(d);
}

// Also takes a time after the date, which the client handler refuses. There is no exception for
// the blank mask here: it fits no pattern and brings up the alert.
void Tdmgeral::qryClientes_Contatosdata_nascimentoSetText(Field& sender, const QString& text)
{
    QDateTime dt;
    try {
        dt = parseDateTime(text);
    } catch (const platform::db::ConversionError&) {
        m_hooks.exibe_alerta(QStringLiteral("Atenção"), QStringLiteral("Data inválida."));
        platform::db::abortOperation();
    }
    sender.setAsDateTime(dt);
}

// Runs two small queries for every row it calculates, so a long list costs two extra round trips a
// row.
void Tdmgeral::qryMdfeCalcFields(Dataset& dataset)
{
    if (!qryMdfe.isActive())
        return;
    // Fetches one column of the row with the given id. A null id equals nothing in SQL, so it
    // finds no row and gives empty text, as an id that does not exist does.
    const auto one = [this](const QString& sql, const QVariant& id, const QString& column) {
        Query q(UniConnection1, sql);
        q.setParam(QStringLiteral("id"), id);
        q.open();
        return q.isEmpty() ? QString() : q.fieldByName(column).asString();
    };
    dataset.fieldByName(QStringLiteral("condutor"))
        .setAsString(one(QStringLiteral("select * from mdfe_condutores\nwhere id_mdfe_condutor= :id"),
                         dataset.fieldValue(QStringLiteral("id_mdfe_condutor")), QStringLiteral("nome")));
    dataset.fieldByName(QStringLiteral("placa"))
        .setAsString(one(QStringLiteral("select * from mdfe_veiculos\nwhere id_mdfe_veiculo= :id"),
                         dataset.fieldValue(QStringLiteral("id_mdfe_veiculo")), QStringLiteral("placa")));
}

} // namespace kiv::shell
