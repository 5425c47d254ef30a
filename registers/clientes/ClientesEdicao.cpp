/*
 * Keeps a customer edit reversible without holding a transaction open. inicia copies the
 * customer's satellite rows as JSON and remembers the version read; after that the edit ends
 * either through desfaz, which puts the copies back, or through grava, which checks the version
 * and posts. The copies, the id and the version belong to one edit at a time and are replaced by
 * the next inicia.
 */
#include "registers/clientes/ClientesEdicao.h"

#include "shell/Gravacao.h"

namespace kiv::registers::clientes {

namespace {

// The tables the edit writes at once; the program's own names.
constexpr const char* kSatelites[] = {"clientes_condicao",      "clientes_anexo",   "clientes_cobranca",
                                      "clientes_valor_credito", "clientes_credito", "clientes_entrega"};

platform::db::Params id(const QVariant& idCliente)
{
    platform::db::Params p;
    p.add(QStringLiteral("id")).setValue(idCliente);
    return p;
}

} // namespace

QString ClientesEdicao::versao(platform::db::Connection& conexao, const QVariant& idCliente)
{
    return conexao.selectValue(QStringLiteral("select ") + shell::versaoRegistro()
                                   + QStringLiteral(" from clientes where id_cliente = :id"),
                               {{QStringLiteral("id"), idCliente}})
        .toString();
}

void ClientesEdicao::inicia(const QVariant& idCliente, const QString& versaoLida)
{
    m_linhas.clear();
    for (const char* t : kSatelites) {
        const QString tabela = QLatin1String(t);
        // A customer without rows in the table gives '[]' instead of null, so putting the copy
        // back inserts nothing.
        m_linhas.append({tabela, m_conexao
                                     .selectValue(QStringLiteral("select coalesce(jsonb_agg(to_jsonb(t)), '[]')::text from %1 t"
                                                                 " where id_cliente = :id")
                                                      .arg(tabela),
                                                  id(idCliente))
                                     .toString()});
    }
    m_id = idCliente;
    m_versao = versaoLida;
    // Raised after the last copy is read, so a failed read does not start an edit with half its
    // copies.
    m_ativa = true;
}

void ClientesEdicao::desfaz()
{
    if (!m_ativa)
        return;
    m_ativa = false;
    shell::gravaEmTransacao(m_conexao, [&] {
        for (const auto& [tabela, linhas] : std::as_const(m_linhas)) {
            platform::db::Params p = id(m_id);
            p.add(QStringLiteral("linhas")).setValue(linhas);
            // The present rows go first: those still there would otherwise stand beside their
            // restored copies or collide with them on the key.
            m_conexao.execSql(QStringLiteral("delete from %1 where id_cliente = :id").arg(tabela), id(m_id));
            // The JSON is matched to the table's columns by name, so the rows return with their
            // former keys too.
            m_conexao.execSql(
                QStringLiteral("insert into %1 select * from jsonb_populate_recordset(null::%1, cast(:linhas as jsonb))").arg(tabela),
                p);
        }
    });
}

void ClientesEdicao::grava(bool novo, const std::function<void()>& escreve)
{
    // Counted outside the lambda so that it survives a rerun: the first run sees 1 and posts, a
    // second sees 2 and throws before touching anything.
    int vez = 0;
    shell::gravaEmTransacao(m_conexao, [&] {
        // the window's rows are posted once: a second run would find them posted already
        if (++vez > 1)
            throw shell::GravacaoRecusada(QStringLiteral("A gravação foi interrompida por outra estação; nada foi gravado. "
                                                         "Os dados serão recarregados."));
        if (!novo)
            (void)shell::travaDocumento(m_conexao, QStringLiteral("clientes"), QStringLiteral("id_cliente"), m_id,
                                        m_versao.isEmpty() ? QStringLiteral("-") : m_versao);
        escreve();
    });
    // Not reached when the transaction throws: the edit stays active and desfaz can still restore
    // the copies.
    m_ativa = false;
}

} // namespace kiv::registers::clientes
