#include "registers/clientes/ClientesEdicao.h"

#include "shell/Gravacao.h"

#include <libpq-fe.h>

namespace kiv::registers::clientes {

ClientesEdicao::~ClientesEdicao()
{
    try {
        if (ativa())
            m_conexao.rollback();
    } catch (const std::exception&) {
        // the server drops an open transaction with the connection anyway
    }
}

platform::db::Connection& ClientesEdicao::conexao()
{
    if (m_conexao.isConnected())
        return m_conexao;
    m_conexao.setServer(m_principal.server());
    m_conexao.setPort(m_principal.port());
    m_conexao.setUsername(m_principal.username());
    m_conexao.setDatabase(m_principal.database());
    m_conexao.setApplicationName(m_principal.applicationName());
    m_conexao.setCharset(m_principal.charset());
    m_conexao.setConnectTimeout(m_principal.connectTimeout());
    // The password is only in memory: take it from the open main connection.
    if (PGconn* c = m_principal.native(); c && PQpass(c))
        m_conexao.setPassword(QString::fromUtf8(PQpass(c)));
    m_conexao.onConnectionLost = m_principal.onConnectionLost;
    m_conexao.connect();
    return m_conexao;
}

void ClientesEdicao::inicia()
{
    platform::db::Connection& c = conexao();
    if (!c.inTransaction())
        c.startTransaction();
}

void ClientesEdicao::confirma()
{
    if (ativa())
        m_conexao.commit();
}

QString ClientesEdicao::versao(platform::db::Connection& conexao, const QVariant& idCliente)
{
    return conexao.selectValue(QStringLiteral("select ") + shell::versaoRegistro()
                                   + QStringLiteral(" from clientes where id_cliente = :id"),
                               {{QStringLiteral("id"), idCliente}})
        .toString();
}

void ClientesEdicao::travaCliente(const QVariant& idCliente, const QString& versaoLida)
{
    inicia();
    (void)shell::travaDocumento(m_conexao, QStringLiteral("clientes"), QStringLiteral("id_cliente"), idCliente,
                                versaoLida.isEmpty() ? QStringLiteral("-") : versaoLida);
}

void ClientesEdicao::desfaz()
{
    if (ativa())
        m_conexao.rollback();
}

} // namespace kiv::registers::clientes
