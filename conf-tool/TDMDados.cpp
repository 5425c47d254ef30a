/*
 * Sets up the connections and named queries the tool shares and keeps the link to the central
 * database usable. The constructor only binds queries to connections and opens nothing.
 * DataModuleCreate must run before the local database is used, because LeArqIni applies the
 * settings file and connects. The central link is opened on demand by conectaServidor, and reads
 * passed to comServidor get one more attempt after a lost link.
 */
#include "conf-tool/TDMDados.h"

#include "platform/db/DbError.h"
#include "platform/ini/IniFile.h"
#include "shell/CentralDb.h"
#include "shell/Tdmgeral.h"
#include "shell/uPermissoes.h"

namespace kiv::conf_tool {

namespace {

// An empty folder stays empty instead of becoming "/", which would turn "conf.ini" into a path at
// the root of the disk.
QString comBarra(QString pasta)
{
    if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    return pasta;
}

} // namespace

// m_segredos is built from m_pastaPrograma, which is declared before it and so already holds the
// closing slash; the order of these members must stay. The queries are declared after the
// connections, so they are destroyed first.
TDMDados::TDMDados(QString pastaPrograma, std::function<void(int ms)> espera)
    : m_pastaPrograma(comBarra(std::move(pastaPrograma))), m_espera(std::move(espera)), m_segredos(m_pastaPrograma)
{
    con1_config.setServer(QStringLiteral("localhost"));
    con1_config.setPort(5432);
    con1_config.setDatabase(QStringLiteral("kiv"));
    con1_config.setUsername(QStringLiteral("postgres"));
    con1_config.setCharset(QStringLiteral("UTF8"));
    // The main program's update counts its own sessions ("KIV"); this tool is another program.
    con1_config.setApplicationName(QStringLiteral("Kiv_Conf"));
    conServidor.setPort(3306);

    // Each entry pairs a member with its name and its first statement, and the loop below sets all
    // three in one way. "where 1=0" gives a query its columns without rows until a window sets
    // another condition.
    const struct {
        platform::db::Query TDMDados::*membro;
        const char* nome;
        const char* sql;
    } consultas[] = {
        {&TDMDados::qryEmpresa, "qryEmpresa", "select * from empresa"},
        {&TDMDados::qryLogin, "qryLogin", ""},
        {&TDMDados::qryUsuarios, "qryUsuarios", shell::kSelectUsuarios},
        {&TDMDados::qryAcessos, "qryAcessos", "select * from acesso where 1=0"},
        {&TDMDados::qryPermissao, "qryPermissao", "select * from acesso where 1=0"},
        {&TDMDados::qryConsultas, "qryConsultas", ""},
        {&TDMDados::qryConsultas2, "qryConsultas2", ""},
        {&TDMDados::qryConsultas3, "qryConsultas3", ""},
        {&TDMDados::qryProgramas, "qryProgramas", "select * from programas"},
        {&TDMDados::qryEmpresa_Endereco, "qryEmpresa_Endereco", "select * from empresa_endereco"},
        {&TDMDados::qryEmpresa_bd, "qryEmpresa_bd", "select * from empresa_bd"},
        {&TDMDados::qryCEP, "qryCEP", "select * from cep where 1=0"},
        {&TDMDados::qryUF_IBGE, "qryUF_IBGE", "select * from uf_ibge"},
        {&TDMDados::qryMunicipio_IBGE, "qryMunicipio_IBGE", "select * from municipio_ibge where 1=0"},
        {&TDMDados::qryClientes, "qryClientes", "select * from clientes where 1=0"},
        {&TDMDados::qryTipos_Titulo, "qryTipos_Titulo", "select * from tipostitulo"},
        {&TDMDados::qryProdutos, "qryProdutos", "select * from produtos where 1=0"},
        {&TDMDados::qryLocalizacao_Titulos, "qryLocalizacao_Titulos", "select * from localizatitulo"},
        {&TDMDados::qryOperacoes_Cob, "qryOperacoes_Cob", "select * from operacaocobranca"},
        {&TDMDados::qryModalidades_Pagamento, "qryModalidades_Pagamento", "select * from modalidadepag"},
        {&TDMDados::qryCodigo_impressora, "qryCodigo_impressora", "select * from impressoras_codigo where 1=0"},
    };
    for (const auto& c : consultas) {
        platform::db::Query& q = this->*c.membro;
        q.setConnection(con1_config);
        q.setName(QString::fromLatin1(c.nome));
        q.setSql(QString::fromLatin1(c.sql));
    }
    // Joined at run time because the shared select is a constant of the shell; it replaces the
    // text set by the loop.
    qryLogin.setSql(QString::fromLatin1(shell::kSelectUsuarios) + QStringLiteral(" where 1=0"));
    for (auto* q : {&qryServidor_Consulta, &qryServidor_Consulta2}) {
        q->setConnection(conServidor);
        q->setSql(QStringLiteral("select * from estrutura_kiv"));
    }
    qryServidor_Consulta.setName(QStringLiteral("qryServidor_Consulta"));
    qryServidor_Consulta2.setName(QStringLiteral("qryServidor_Consulta2"));
}

void TDMDados::DataModuleCreate()
{
    LeArqIni();
}

void TDMDados::LeArqIni()
{
    // The old session is closed first, so the new settings are applied to a closed connection.
    // This also lets the method run again after the file has changed.
    con1_config.disconnect();
    const platform::IniFile ini(m_pastaPrograma + QStringLiteral("conf.ini"));
    const shell::BancoSettings banco = shell::leConfiguracaoBanco(ini, m_segredos, m_pastaPrograma);
    shell::aplicaConfiguracaoBanco(con1_config, banco);
    con1_config.connect();
}

QString TDMDados::conectaServidor()
{
    return shell::abreCentral(conServidor, m_pastaPrograma);
}

// Disconnecting first discards the dead link before a new one is opened. The message from
// conectaServidor is dropped, but an exception it throws passes to the caller.
void TDMDados::conServidorConnectionLost()
{
    if (m_espera)
        m_espera(5000);
    conServidor.disconnect();
    (void)conectaServidor();
}

// `leitura` may run twice from its beginning, so it must cope with what a broken first run left
// behind, for instance by closing a query before opening it. A failure of the second run reaches
// the caller.
void TDMDados::comServidor(const std::function<void()>& leitura)
{
    try {
        leitura();
    } catch (const platform::db::ConnectionError& e) {
        // Only a link that is gone (the client library's own errors) is worth a second try; an error of
        // the statement is the reader's.
        const bool perdida = e.sqlState() == u"HY000"
            && (e.message().contains(QLatin1String("gone away"), Qt::CaseInsensitive)
                || e.message().contains(QLatin1String("Lost connection"), Qt::CaseInsensitive));
        // HY000 is MySQL's general state and covers many errors, so the message text must also
        // match before the read is repeated.
        if (!perdida)
            throw;
        conServidorConnectionLost();
        leitura();
    }
}

QList<int> TDMDados::sessoesProprias() const
{
    // Holds one id at most, that of con1_config; the list is empty while it is closed.
    QList<int> out;
    if (con1_config.isConnected())
        out.append(con1_config.backendPid());
    return out;
}

} // namespace kiv::conf_tool
