#include "invoicing/transmissao/PosAutorizacao.h"

#include "invoicing/transmissao/RegistroEnvios.h"
#include "invoicing/transmissao/TransmissaoNFe.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QStringList>

namespace kiv::invoicing::transmissao {

using platform::db::Params;

namespace {

void marca(platform::db::Connection& conn, int idNfSaida, bool pendente)
{
    conn.execSql(QStringLiteral("update nf_saida set pos_autorizacao_pendente = :p where id_nf_saida = :id"),
                 Params {{QStringLiteral("p"), pendente}, {QStringLiteral("id"), idNfSaida}});
}

// The step of one invoice runs at one workstation at a time (every login runs the pending ones): a
// session lock named by the invoice, not a row lock, as the step may ask the user on the way. Another
// workstation holding it is running that step, so this one leaves it.
class VezDoPasso {
public:
    VezDoPasso(platform::db::Connection& conn, int idNfSaida) : m_conn(conn), m_id(idNfSaida)
    {
        m_tem = conn.selectValue(QStringLiteral("select pg_try_advisory_lock(hashtext('nf_saida_pos_autorizacao'), :id)::int"),
                                 Params {{QStringLiteral("id"), idNfSaida}})
                    .toInt()
                == 1;
    }
    ~VezDoPasso()
    {
        if (!m_tem)
            return;
        try {
            (void)m_conn.selectValue(QStringLiteral("select pg_advisory_unlock(hashtext('nf_saida_pos_autorizacao'), :id)"),
                                     Params {{QStringLiteral("id"), m_id}});
        } catch (...) {
            // A lost connection let go of the lock with the session.
        }
    }
    VezDoPasso(const VezDoPasso&) = delete;
    VezDoPasso& operator=(const VezDoPasso&) = delete;
    [[nodiscard]] bool tem() const { return m_tem; }

private:
    platform::db::Connection& m_conn;
    int m_id;
    bool m_tem = false;
};

} // namespace

void marcaPosAutorizacao(platform::db::Connection& conn, int idNfSaida) { marca(conn, idNfSaida, true); }

bool posAutorizacaoPendente(platform::db::Connection& conn, int idNfSaida)
{
    // The value comes back as text: "f" would read as true.
    return conn.selectValue(QStringLiteral("select coalesce(pos_autorizacao_pendente, false)::int from nf_saida"
                                           " where id_nf_saida = :id"),
                            Params {{QStringLiteral("id"), idNfSaida}})
               .toInt()
           == 1;
}

QList<int> posAutorizacaoPendentes(platform::db::Connection& conn)
{
    platform::db::Query q(conn, QStringLiteral("select id_nf_saida from nf_saida where pos_autorizacao_pendente"
                                               " order by id_nf_saida"));
    q.open();
    QList<int> r;
    for (q.first(); !q.eof(); q.next())
        r << q.field(0).asInteger();
    return r;
}

bool executaPosAutorizacao(platform::db::Connection& conn, int idNfSaida, const PassoPosAutorizacao& passo,
                           const std::optional<QString>& cobranca)
{
    if (!posAutorizacaoPendente(conn, idNfSaida))
        return false;
    const VezDoPasso vez(conn, idNfSaida);
    // Run meanwhile by the workstation that had it, or running there now.
    if (!vez.tem() || !posAutorizacaoPendente(conn, idNfSaida))
        return false;
    // Only an authorised document has titles to make.
    if (RegistroEnvios(conn).documento(idNfSaida).estado != EstadoDocumento::Autorizado) {
        marca(conn, idNfSaida, false);
        return false;
    }
    const QString tipo = cobranca ? *cobranca : cobrancaDaCondicao(conn, conn.selectValue(QStringLiteral("select coalesce(id_condicao_pagamento, 0)"
                                                                        " from nf_saida where id_nf_saida = :id"),
                                                         Params {{QStringLiteral("id"), idNfSaida}})
                                            .toInt());
    if (tipo != QLatin1String("NAO") && passo)
        passo(idNfSaida, tipo);
    marca(conn, idNfSaida, false);
    return true;
}

QStringList retomaPosAutorizacao(platform::db::Connection& conn, const PassoPosAutorizacao& passo)
{
    QStringList falhas;
    for (const int id : posAutorizacaoPendentes(conn)) {
        try {
            (void)executaPosAutorizacao(conn, id, passo);
        } catch (const std::exception& e) {
            falhas << QString::fromUtf8(e.what());
        }
    }
    return falhas;
}

} // namespace kiv::invoicing::transmissao
