/*
 * Decides whether a user may use a program's function and checks the passwords behind that. A
 * permission is a SIM in the program's row, and a user without it can be helped by a supervisor
 * asked for through a callback. User passwords are checked by the server's routines where
 * temDireitosServidor reports them, and otherwise here against the stored hash, with failures
 * counted in tentativas_senha and a growing wait between tries. Release requests to another
 * station are rows that are deleted as their answer is read.
 */
#include "shell/uPermissoes.h"

#include "platform/crypto/PasswordHash.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "shell/DireitosServidor.h"
#include "shell/TDMExtra.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"

#include <QRandomGenerator>

namespace kiv::shell {

using platform::db::Dataset;
using platform::db::Field;
using platform::db::Params;
using platform::db::Query;

// Whatever is missing, be it an open dataset, a row, a column or the code itself, reads as no
// permission. On a match the dataset is left positioned on the program's row.
bool tem_permissao(Dataset& acesso, const QString& codigo, const QString& coluna)
{
    if (!acesso.isActive() || acesso.isEmpty() || codigo.isEmpty())
        return false;
    if (!acesso.findField(QStringLiteral("programa")))
        return false;
    if (!acesso.locate(QStringLiteral("programa"), codigo))
        return false;
    const Field* f = acesso.findField(coluna);
    // Only SIM in capitals grants, with blanks around it ignored.
    return f && f->asString().trimmed() == QLatin1String("SIM");
}

// The user's own permission is tried first, then the supervisor's. The alert appears only when a
// supervisor was obtained and lacks the permission too; a request that brings nobody returns false
// silently.
bool verifica_permissao_liberacao(Tdmgeral& dmgeral, TDMExtra& extra, const SolicitaLiberacao& solicita,
                                  const Alerta& alerta, const QString& codigo, const QString& coluna,
                                  const QString& motivo)
{
    Query& programas = extra.qryProgramas;
    programas.close();
    programas.setSql(QStringLiteral("select * from programas where codigo= :codigo"));
    programas.setParam(QStringLiteral("codigo"), codigo);
    programas.open();
    // The description only feeds the texts shown. A code absent from programas is still checked,
    // with an empty description.
    const QString descricao = programas.isEmpty() ? QString() : programas.fieldByName(QStringLiteral("descricao")).asString();

    if (tem_permissao(dmgeral.qryPermissao, codigo, coluna))
        return true;
    // Without a callback this is a plain check of the current user.
    if (!solicita)
        return false;

    PedidoLiberacao pedido;
    pedido.codigo = codigo;
    pedido.coluna = coluna;
    pedido.titulo = QStringLiteral("Liberação de ") + coluna + QStringLiteral(" ao programa ") + descricao;
    pedido.motivo = motivo;
    // The callback returns the supervisor's permission rows, which are then judged by the same
    // rule as the user's.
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

std::chrono::milliseconds TentativasSenha::atraso(int falhas)
{
    if (falhas <= 0)
        return std::chrono::milliseconds(0);
    // The wait doubles with each failure: 1, 2, 4, 8 and 16 seconds, then 30 from the sixth on,
    // where 32 is cut. Capping the shift at 5 keeps a large count from overflowing it.
    return std::chrono::milliseconds(std::min(1000LL << std::min(falhas - 1, 5), 30000LL));
}

std::chrono::milliseconds TentativasSenha::espera(platform::db::Connection& conexao, const QString& chave)
{
    // The server's clock, the same for every workstation.
    const auto r = conexao.exec(
        QStringLiteral("select falhas, (extract(epoch from clock_timestamp()::timestamp - ultima_falha) * 1000)::bigint"
                       " from tentativas_senha where chave = :chave"),
        {{QStringLiteral("chave"), chave}}, platform::db::Repeat::IfSafe);
    // A key without a row has no failures on record, so there is nothing to wait for.
    if (r.rows() == 0)
        return std::chrono::milliseconds(0);
    const qint64 passado = r.text(0, 1).toLongLong();
    // What is left of the wait: after three failures it is 4000 ms, and with 1500 ms gone 2500
    // remain. A wait already over gives 0 and not a negative time.
    return std::chrono::milliseconds(std::max<qint64>(0, atraso(r.text(0, 0).toInt()).count() - passado));
}

TentativasSenha::Resultado TentativasSenha::confere(platform::db::Connection& conexao, const QString& chave,
                                                    const std::function<bool()>& verifica)
{
    // During the wait verifica is not called and the count does not rise, so a try made too early
    // does not lengthen the wait.
    if (espera(conexao, chave).count() > 0)
        return Resultado::Aguarde;
    const Params p {{QStringLiteral("chave"), chave}};
    if (verifica()) {
        // Deleting the row starts the count over, so the next failure waits one second again.
        conexao.execSql(QStringLiteral("delete from tentativas_senha where chave = :chave"), p);
        return Resultado::Confere;
    }
    // Insert and increment are one statement, so failures from two stations at the same moment
    // both count. It needs a unique index on chave for the conflict to be recognised.
    conexao.execSql(QStringLiteral("insert into tentativas_senha (chave, falhas, ultima_falha)"
                                   " values (:chave, 1, clock_timestamp()::timestamp) on conflict (chave) do update"
                                   " set falhas = tentativas_senha.falhas + 1, ultima_falha = excluded.ultima_falha"),
                    p);
    return Resultado::NaoConfere;
}

// The prefix keeps a user's number apart from other kinds of key in the same table.
QString chaveTentativasUsuario(int idusuario) { return QStringLiteral("usuario:%1").arg(idusuario); }

QString mensagemEspera(std::chrono::milliseconds espera)
{
    // Rounded up, so that the user is not told to come back too early: 2500 ms reads as 3 seconds,
    // and even 0 reads as 1.
    const qint64 segundos = std::max<qint64>(1, (espera.count() + 999) / 1000);
    return QStringLiteral("Aguarde %1 segundo(s) para tentar de novo").arg(segundos);
}

namespace {

// A hash left from an older count is written again at today's, now that the password is known.
void renovaHash(platform::db::Connection& conexao, const QString& sql, const QString& senha, const QVariant& chave,
                const QString& guardado)
{
    // The sql passed in must name its parameters :h and :k. Call this only after senha has matched
    // guardado, since the new hash is made from senha.
    if (!platform::crypto::passwordNeedsRehash(guardado))
        return;
    Query upd(conexao, sql);
    upd.setParam(QStringLiteral("h"), platform::crypto::hashPassword(senha));
    upd.setParam(QStringLiteral("k"), chave);
    upd.execSql();
}

} // namespace

// On Confere the query stays open on the user's row; otherwise it is left open without a user. The
// query must already have a connection, which is dereferenced here.
TentativasSenha::Resultado confereUsuarioSenha(Query& query, int idusuario, const QString& senha)
{
    query.close();
    query.setSql(QString::fromLatin1(kSelectUsuarios) + QStringLiteral(" where idusuario= :id and ativo= :ativo"));
    query.setParam(QStringLiteral("id"), idusuario);
    query.setParam(QStringLiteral("ativo"), QStringLiteral("SIM"));
    query.open();
    platform::db::Connection& conexao = *query.connection();
    TentativasSenha::Resultado r;
    if (temDireitosServidor(conexao)) {
        r = confereSenhaNoServidor(conexao, idusuario, senha);
    } else {
        // A database the set-up never made: the login owns the table and its hashes.
        const QString guardado = conexao.selectValue(QStringLiteral("select senha from usuarios where idusuario= :id "
                                                                    "and ativo= :ativo"),
                                                     {{QStringLiteral("id"), idusuario},
                                                      {QStringLiteral("ativo"), QStringLiteral("SIM")}})
                                     .toString();
        // An unknown or inactive user leaves the query empty and counts as a failed try, without a
        // hash being verified.
        r = TentativasSenha::confere(conexao, chaveTentativasUsuario(idusuario), [&] {
            return !query.isEmpty() && platform::crypto::verifyPassword(senha, guardado);
        });
        if (r == TentativasSenha::Resultado::Confere)
            renovaHash(conexao, QStringLiteral("update usuarios set senha= :h where idusuario= :k"), senha, idusuario,
                       guardado);
    }
    // A match alone is not enough: the active user's row must have been read as well.
    if (r == TentativasSenha::Resultado::Confere && !query.isEmpty())
        return r;
    // A wrong password leaves no user behind for whoever reads the query next.
    query.close();
    // The same statement is run again for an id that no user is expected to have, so the query
    // ends open but empty.
    query.setParam(QStringLiteral("id"), -1);
    query.open();
    // A match without a row becomes NaoConfere. Aguarde passes through unchanged, so the caller
    // can tell a wait from a wrong password.
    return r == TentativasSenha::Resultado::Confere ? TentativasSenha::Resultado::NaoConfere : r;
}

// The hash is made here for both routes, so the password itself is never part of the statement or
// the server call.
void gravaSenhaUsuario(platform::db::Connection& conexao, int idusuario, const QString& senha)
{
    const QString hash = platform::crypto::hashPassword(senha);
    if (temDireitosServidor(conexao))
        (void)gravaSenhaNoServidor(conexao, idusuario, hash);
    else
        conexao.execSql(QStringLiteral("update usuarios set senha= :h where idusuario= :id"),
                        {{QStringLiteral("h"), hash}, {QStringLiteral("id"), idusuario}});
}

// Has to choose the route as confereUsuarioSenha does, or the wait would be read from a counter
// that the check does not keep.
std::chrono::milliseconds esperaUsuario(platform::db::Connection& conexao, int idusuario)
{
    return temDireitosServidor(conexao) ? esperaNoServidor(conexao, idusuario)
                                        : TentativasSenha::espera(conexao, chaveTentativasUsuario(idusuario));
}

// A wrong password and a wait still running both give false; use confereUsuarioSenha where the
// difference matters.
bool carregaUsuarioSenha(Query& query, int idusuario, const QString& senha)
{
    return confereUsuarioSenha(query, idusuario, senha) == TentativasSenha::Resultado::Confere;
}

// Takes the request with the lowest id for this tipo and chave. It is gone after the call whatever
// the answer was, so a second call sees the next request or Nenhuma.
RespostaLiberacao consomeLiberacao(TDMSeparado& separado, const QString& tipo, const QString& chave)
{
    // Read and deleted in one statement: the login may delete a request but not lock it for update, and of two
    // stations reading one answer only one takes it.
    const QVariant resposta = separado.ConSeparado.selectValue(
        QStringLiteral("delete from liberacao_master where id_liberacao_master = (select min(id_liberacao_master)"
                       " from liberacao_master where tipo = :tipo and chave = :chave) returning coalesce(trim(liberado), '')"),
        {{QStringLiteral("tipo"), tipo}, {QStringLiteral("chave"), chave}});
    // The coalesce turns an empty answer into '', so a null here can only mean that no request was
    // deleted.
    if (resposta.isNull())
        return RespostaLiberacao::Nenhuma;
    return resposta.toString() == QLatin1String("SIM") ? RespostaLiberacao::Liberada : RespostaLiberacao::NaoLiberada;
}

void solicitaLiberacao(TDMSeparado& separado, const QString& tipo, const QString& chave, const QString& msg)
{
    (void)pedeLiberacao(separado.ConSeparado, tipo, chave, msg.left(250));
}

QString gera_codigo_seguranca()
{
    QString codigo;
    codigo.reserve(10);
    // bounded(10) gives 0 to 9. The code is kept as text because it may begin with zeros.
    for (int i = 0; i < 10; ++i)
        codigo += QChar(u'0' + QRandomGenerator::system()->bounded(10));
    return codigo;
}

bool confere_senha_root(platform::db::Connection& connection, const QString& senha)
{
    // An empty password, or a server without an administrator password, is refused before a check
    // is made.
    if (senha.isEmpty() || !temSenhaAdministradorServidor(connection))
        return false;
    // (A hash an older version kept among the settings moves at the set-up, as the superuser: the program's login
    // reads none and writes none, not even the first.)
    return confereAdministradorNoServidor(connection, senha) == TentativasSenha::Resultado::Confere;
}

void marcaNotificacoesLidas(platform::db::Connection& conn, int idUsuario)
{
    // Rows that already have a value in lido are left alone, so calling this again changes
    // nothing.
    conn.execSql(QStringLiteral("update notificacoes set lido = :lido where lido is null and id_usuario= :id"),
                 {{QStringLiteral("lido"), QStringLiteral("SIM")}, {QStringLiteral("id"), idUsuario}});
}

} // namespace kiv::shell
