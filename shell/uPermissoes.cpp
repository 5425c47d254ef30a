#include "shell/uPermissoes.h"

#include "platform/crypto/PasswordHash.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "shell/TDMExtra.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"

#include <QRandomGenerator>
#include <QThread>

namespace kiv::shell {

using platform::db::Dataset;
using platform::db::Field;
using platform::db::Query;

bool tem_permissao(Dataset& acesso, const QString& codigo, const QString& coluna)
{
    if (!acesso.isActive() || acesso.isEmpty() || codigo.isEmpty())
        return false;
    if (!acesso.findField(QStringLiteral("programa")))
        return false;
    if (!acesso.locate(QStringLiteral("programa"), codigo))
        return false;
    const Field* f = acesso.findField(coluna);
    return f && f->asString().trimmed() == QLatin1String("SIM");
}

bool verifica_permissao_liberacao(Tdmgeral& dmgeral, TDMExtra& extra, const SolicitaLiberacao& solicita,
                                  const Alerta& alerta, const QString& codigo, const QString& coluna,
                                  const QString& motivo)
{
    Query& programas = extra.qryProgramas;
    programas.close();
    programas.setSql(QStringLiteral("select * from programas where codigo= :codigo"));
    programas.setParam(QStringLiteral("codigo"), codigo);
    programas.open();
    const QString descricao = programas.isEmpty() ? QString() : programas.fieldByName(QStringLiteral("descricao")).asString();

    if (tem_permissao(dmgeral.qryPermissao, codigo, coluna))
        return true;
    if (!solicita)
        return false;

    PedidoLiberacao pedido;
    pedido.codigo = codigo;
    pedido.coluna = coluna;
    pedido.titulo = QStringLiteral("Liberação de ") + coluna + QStringLiteral(" ao programa ") + descricao;
    pedido.motivo = motivo;
    Dataset* supervisor = solicita(pedido);
    if (!supervisor || !supervisor->isActive() || supervisor->isEmpty())
        return false;
    if (tem_permissao(*supervisor, codigo, coluna))
        return true;
    if (alerta)
        alerta(QStringLiteral("Alerta"),
               QStringLiteral("Sem permissão ") + coluna + QStringLiteral(" no programa ") + descricao);
    return false;
}

TentativasSenha::TentativasSenha(Espera espera) : m_espera(std::move(espera))
{
    if (!m_espera)
        m_espera = [](std::chrono::milliseconds ms) { QThread::msleep(static_cast<unsigned long>(ms.count())); };
}

std::chrono::milliseconds TentativasSenha::atraso(const QString& chave) const
{
    const int falhas = m_falhas.value(chave);
    if (falhas <= 0)
        return std::chrono::milliseconds(0);
    return std::chrono::milliseconds(std::min(1000LL << std::min(falhas - 1, 5), 30000LL));
}

bool TentativasSenha::confere(const QString& chave, const std::function<bool()>& verifica)
{
    const std::chrono::milliseconds espera = atraso(chave);
    if (espera.count() > 0)
        m_espera(espera);
    const bool ok = verifica();
    if (ok)
        m_falhas.remove(chave);
    else
        ++m_falhas[chave];
    return ok;
}

TentativasSenha& TentativasSenha::doProcesso()
{
    static TentativasSenha tentativas;
    return tentativas;
}

namespace {

// A hash left from an older count is written again at today's, now that the password is known.
void renovaHash(platform::db::Connection& conexao, const QString& sql, const QString& senha, const QVariant& chave,
                const QString& guardado)
{
    if (!platform::crypto::passwordNeedsRehash(guardado))
        return;
    Query upd(conexao, sql);
    upd.setParam(QStringLiteral("h"), platform::crypto::hashPassword(senha));
    upd.setParam(QStringLiteral("k"), chave);
    upd.execSql();
}

} // namespace

bool carregaUsuarioSenha(Query& query, int idusuario, const QString& senha)
{
    query.close();
    query.setSql(QStringLiteral("select * from usuarios where idusuario= :id and ativo= :ativo"));
    query.setParam(QStringLiteral("id"), idusuario);
    query.setParam(QStringLiteral("ativo"), QStringLiteral("SIM"));
    query.open();
    const bool confere = TentativasSenha::doProcesso().confere(QStringLiteral("usuario:%1").arg(idusuario), [&] {
        return !query.isEmpty() && platform::crypto::verifyPassword(senha, query.fieldByName(QStringLiteral("senha")).asString());
    });
    if (confere) {
        renovaHash(*query.connection(), QStringLiteral("update usuarios set senha= :h where idusuario= :k"), senha,
                   idusuario, query.fieldByName(QStringLiteral("senha")).asString());
        return true;
    }
    // A wrong password leaves no user behind for whoever reads the query next.
    query.close();
    query.setParam(QStringLiteral("id"), -1);
    query.open();
    return false;
}

RespostaLiberacao consomeLiberacao(TDMSeparado& separado, const QString& tipo, const QString& chave)
{
    Query& q = separado.qryLiberacao_Master;
    q.close();
    q.setSql(QStringLiteral("select * from liberacao_master where tipo= :tipo and chave= :chave"));
    q.setParam(QStringLiteral("tipo"), tipo);
    q.setParam(QStringLiteral("chave"), chave);
    q.open();
    if (q.isEmpty())
        return RespostaLiberacao::Nenhuma;
    const bool liberada = q.fieldByName(QStringLiteral("liberado")).asString().trimmed() == QLatin1String("SIM");
    q.del();
    return liberada ? RespostaLiberacao::Liberada : RespostaLiberacao::NaoLiberada;
}

void solicitaLiberacao(TDMSeparado& separado, const QString& tipo, const QString& chave, const QString& msg)
{
    Query& q = separado.qryLiberacao_Master;
    q.close();
    q.setSql(QStringLiteral("select * from liberacao_master where 1=0"));
    q.open();
    q.append();
    q.fieldByName(QStringLiteral("tipo")).setAsString(tipo);
    q.fieldByName(QStringLiteral("chave")).setAsString(chave);
    q.fieldByName(QStringLiteral("msg")).setAsString(msg.left(250));
    q.post();
}

QString gera_codigo_seguranca()
{
    QString codigo;
    codigo.reserve(10);
    for (int i = 0; i < 10; ++i)
        codigo += QChar(u'0' + QRandomGenerator::system()->bounded(10));
    return codigo;
}

bool confere_senha_root(platform::db::Connection& connection, const QString& senha)
{
    if (senha.isEmpty())
        return false;
    Query q(connection,
            QStringLiteral("select id_configuracao, permite from configuracao where chave= :chave order by id_configuracao"));
    q.setParam(QStringLiteral("chave"), QString::fromLatin1(kChaveSenhaAdministrador));
    q.open();
    const bool confere = TentativasSenha::doProcesso().confere(QStringLiteral("administrador"), [&] {
        return !q.isEmpty() && platform::crypto::verifyPassword(senha, q.fieldByName(QStringLiteral("permite")).asString());
    });
    if (confere)
        renovaHash(connection, QStringLiteral("update configuracao set permite= :h where id_configuracao= :k"), senha,
                   q.fieldByName(QStringLiteral("id_configuracao")).asInteger(),
                   q.fieldByName(QStringLiteral("permite")).asString());
    return confere;
}

void respondeLiberacao(platform::db::Connection& conn, int idLiberacaoMaster, const QString& resposta)
{
    conn.execSql(QStringLiteral("update liberacao_master set liberado = :liberado where id_liberacao_master = :id"),
                 {{QStringLiteral("liberado"), resposta}, {QStringLiteral("id"), idLiberacaoMaster}});
}

void marcaNotificacoesLidas(platform::db::Connection& conn, int idUsuario)
{
    conn.execSql(QStringLiteral("update notificacoes set lido = :lido where lido is null and id_usuario= :id"),
                 {{QStringLiteral("lido"), QStringLiteral("SIM")}, {QStringLiteral("id"), idUsuario}});
}

} // namespace kiv::shell
