// Rights on program codes, the supervisor check, release requests and the administrator password,
// against a real PostgreSQL with the shipped structure.
#include "platform/crypto/PasswordHash.h"
#include "platform/db/Query.h"
#include "shell/uPermissoes.h"
#include "shell/testing/BancoTeste.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace kiv::shell;
using kiv::platform::db::Dataset;
using kiv::platform::db::Query;
using kiv::shell::testing::BancoTeste;

namespace {

// Each test gets its own BancoTeste with three active users and their rights. User 1 plays the
// logged-in user, users 2 and 3 the supervisors with and without master. Alerts raised through
// verifica gather in alertas, so a test can check both that one came and that none did.
class PermissoesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The database has to exist before anything else here, because dm() and passaTempo() reach
        // through banco.
        banco = std::make_unique<BancoTeste>(QStringLiteral("permissoes"));
        // A0100 has rights but no programas row, and its master is null rather than 'NAO', so the
        // tests can tell a null right from a refused one.
        banco->sql("insert into usuarios (idusuario, nome, ativo) values (1, 'ANA', 'SIM'), (2, 'CHEFE', 'SIM'), (3, 'BETO', 'SIM');"
                   "insert into programas (codigo, descricao) values ('B0100', 'PEDIDOS');"
                   "insert into acesso (usuarioid, programa, acesso, inclui, master) values"
                   " (1, 'B0100', 'SIM', 'NAO', 'NAO'), (1, 'A0100', 'SIM', 'SIM', null),"
                   " (2, 'B0100', 'SIM', 'SIM', 'SIM'), (3, 'B0100', 'SIM', 'NAO', 'NAO');");
        carregaDireitos(dm().qryPermissao, 1);
    }
    // The reference points into banco, so it is valid only after SetUp has made it and while the
    // fixture lives.
    Tdmgeral& dm() { return *banco->dm->dmgeral; }
    // The waits earned so far have passed.
    void passaTempo() { banco->sql(kiv::shell::testing::kPassaEsperas); }
    // Works on whichever Query it is given, so one loader fills both the logged-in user's
    // qryPermissao and a supervisor's separate dataset.
    void carregaDireitos(Query& q, int id)
    {
        // The query may still be open from an earlier answer; it is closed before its connection
        // and SQL are set again.
        q.close();
        q.setConnection(dm().UniConnection1);
        q.setSql(QStringLiteral("select * from acesso where usuarioid= :id"));
        q.setParam(QStringLiteral("id"), id);
        q.open();
    }
    // Runs the release check with the main and extra modules and a fixed reason, which the
    // supervisor's request must carry back as motivo. Title and text of an alert are joined with
    // '|' so that one string comparison covers both.
    bool verifica(const SolicitaLiberacao& solicita, const QString& codigo, const QString& coluna)
    {
        return verifica_permissao_liberacao(dm(), *banco->dm->DMExtra, solicita,
                                            [this](const QString& t, const QString& m) { alertas << t + u'|' + m; },
                                            codigo, coluna, QStringLiteral("Desconto acima do limite"));
    }

    std::unique_ptr<BancoTeste> banco;
    QStringList alertas;
};

TEST_F(PermissoesTest, TemPermissaoReadsTheCodesRowAndColumn)
{
    struct Caso {
        const char* nome;
        const char* codigo;
        const char* coluna;
        bool esperado;
    };
    // B0100 and A0100 sit on different rows of the open dataset, so a right answer for both needs
    // a search by code, not a read of the current row. 'NAO', null, a missing row and a missing
    // column must all come out as false.
    const Caso casos[] = {
        {"acesso SIM", "B0100", "acesso", true},
        {"column name in upper case", "B0100", "ACESSO", true},
        {"master NAO", "B0100", "master", false},
        {"null value", "A0100", "master", false},
        {"second row", "A0100", "inclui", true},
        {"no row for the code", "C0100", "acesso", false},
        {"no such column", "B0100", "apaga", false},
        {"empty code", "", "acesso", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(tem_permissao(dm().qryPermissao, QString::fromUtf8(c.codigo), QString::fromUtf8(c.coluna)), c.esperado);
    }
    // A query that was never opened and has no connection must answer false instead of throwing.
    Query fechada;
    EXPECT_FALSE(tem_permissao(fechada, QStringLiteral("B0100"), QStringLiteral("acesso")));
}

TEST_F(PermissoesTest, VerificaAsksASupervisorOnlyWhenTheUserLacksTheRight)
{
    // The callback hands out this object's address and its rows are read after the callback
    // returns, so it has to outlive each verifica call.
    Query supervisor;
    QList<PedidoLiberacao> pedidos;
    // Builds a supervisor prompt that answers as the given user; 0 stands for a cancelled prompt.
    // Every call is noted in pedidos, which shows whether anyone was asked.
    const auto responde = [&](int id) {
        // id is copied because the outer lambda's parameter is gone when this one runs. The return
        // type is written out since nullptr and the Query address would not deduce to one type.
        return [&, id](const PedidoLiberacao& p) -> Dataset* {
            pedidos << p;
            if (id == 0)
                return nullptr;
            carregaDireitos(supervisor, id);
            return &supervisor;
        };
    };

    // User 1 holds acesso on B0100 himself, so the prompt must not run at all.
    EXPECT_TRUE(verifica(responde(2), QStringLiteral("B0100"), QStringLiteral("acesso")));
    EXPECT_TRUE(pedidos.isEmpty());

    // The user lacks master on B0100: the supervisor is asked with the program's description.
    EXPECT_TRUE(verifica(responde(2), QStringLiteral("B0100"), QStringLiteral("master")));
    // An assertion that stops the test, because the next lines index the first request.
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(pedidos[0].titulo, QStringLiteral("Liberação de master ao programa PEDIDOS"));
    EXPECT_EQ(pedidos[0].motivo, QStringLiteral("Desconto acima do limite"));
    EXPECT_EQ(pedidos[0].codigo, QStringLiteral("B0100"));
    EXPECT_TRUE(alertas.isEmpty());
    // The logged-in user's rights are untouched.
    EXPECT_FALSE(tem_permissao(dm().qryPermissao, QStringLiteral("B0100"), QStringLiteral("master")));

    // Nobody identified (cancelled): false without a message.
    EXPECT_FALSE(verifica(responde(0), QStringLiteral("B0100"), QStringLiteral("master")));
    EXPECT_TRUE(alertas.isEmpty());

    // Identified but without the right.
    EXPECT_FALSE(verifica(responde(3), QStringLiteral("B0100"), QStringLiteral("master")));
    // Comparing the whole list also proves that the calls before this one left no alert behind.
    EXPECT_EQ(alertas, QStringList {QStringLiteral("Alerta|Sem permissão master no programa PEDIDOS")});

    // A code without a programas row: an empty description, the check works on acesso alone.
    alertas.clear();
    // User 3 has no acesso row for Z0100 either, so the answer is false. With no description,
    // title and alert end in the blank after "programa".
    EXPECT_FALSE(verifica(responde(3), QStringLiteral("Z0100"), QStringLiteral("acesso")));
    EXPECT_EQ(pedidos.last().titulo, QStringLiteral("Liberação de acesso ao programa "));
    EXPECT_EQ(alertas, QStringList {QStringLiteral("Alerta|Sem permissão acesso no programa ")});
}

TEST_F(PermissoesTest, UserPasswordIsCheckedAgainstTheHashOfActiveUsersOnly)
{
    // Users 1 and 3 share this hash, so ativo is what tells them apart below, while user 2 keeps
    // no password. The text is in mixed case, yet SEGREDO1 and segredo1 must both match it: case
    // does not count.
    const QString hash = kiv::platform::crypto::hashPassword(QStringLiteral("Segredo1"));
    // as the set-up keeps it: the program's login writes no password hash
    banco->sql(QStringLiteral("update usuarios set senha = '%1' where idusuario in (1, 3)").arg(hash).toUtf8().constData());
    banco->sql("update usuarios set ativo='NAO' where idusuario=3");

    Query q;
    q.setConnection(dm().UniConnection1);
    EXPECT_TRUE(carregaUsuarioSenha(q, 1, QStringLiteral("SEGREDO1")));
    // A good check leaves the query standing on the user's row, from which the caller can read his
    // data.
    EXPECT_EQ(q.fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("ANA"));
    EXPECT_TRUE(carregaUsuarioSenha(q, 1, QStringLiteral("segredo1")));
    EXPECT_FALSE(carregaUsuarioSenha(q, 1, QStringLiteral("SEGREDO")));
    // After a failed check the query is open but holds no row, so nothing of the user can be read
    // from it.
    EXPECT_TRUE(q.isActive() && q.isEmpty());
    EXPECT_FALSE(carregaUsuarioSenha(q, 3, QStringLiteral("SEGREDO1")));   // inactive
    EXPECT_FALSE(carregaUsuarioSenha(q, 2, QString()));                    // no password kept
}

// Made by Python's hashlib.pbkdf2_hmac("sha256", b"ABC", b"0123456789abcdef", 210000): the count hashes had before.
const char* const kHashAntigoAbc = "pbkdf2-sha256$210000$MDEyMzQ1Njc4OWFiY2RlZg==$tRLQ6iibukuPOHlyNy3tcjdKTxnLUOxr6Eua5nsI4MU=";

// Covers both password stores, the user's row and the administrator's. A wrong password must leave
// the old hash as it was; a right one is the moment the plain text is at hand to make a new one.
TEST_F(PermissoesTest, OlderHashIsReplacedOnTheNextGoodCheckOnly)
{
    // The administrator's hash is copied from user 1, so both stores start from the same
    // 210000-round value.
    banco->sql("update usuarios set senha='pbkdf2-sha256$210000$MDEyMzQ1Njc4OWFiY2RlZg==$tRLQ6iibukuPOHlyNy3tcjdKTxnLUOxr6Eua5nsI4MU='"
               " where idusuario=1;"
               "insert into kiv_direitos.senha_administrador (senha) select senha from usuarios where idusuario=1");
    Query q;
    q.setConnection(dm().UniConnection1);
    EXPECT_FALSE(carregaUsuarioSenha(q, 1, QStringLiteral("ABD")));
    EXPECT_FALSE(confere_senha_root(dm().UniConnection1, QStringLiteral("ABD")));
    EXPECT_EQ(banco->value("select senha from usuarios where idusuario=1"), QString::fromLatin1(kHashAntigoAbc));

    // The wrong passwords above have earned waits, during which even the right password is
    // refused.
    passaTempo();
    // The old hash was made from "ABC"; typing "abc" has to match it as well.
    EXPECT_TRUE(carregaUsuarioSenha(q, 1, QStringLiteral("abc")));
    EXPECT_TRUE(confere_senha_root(dm().UniConnection1, QStringLiteral("abc")));
    for (const char* sql : {"select senha from usuarios where idusuario=1",
                            "select senha from kiv_direitos.senha_administrador"}) {
        SCOPED_TRACE(sql);
        const QString novo = banco->value(sql);
        // The prefix carries the round count, so it shows that the hash went from 210000 to
        // 600000.
        EXPECT_TRUE(novo.startsWith(QStringLiteral("pbkdf2-sha256$600000$"))) << novo.toStdString();
        // A new prefix alone would not prove much: the replacement must still belong to the same
        // password.
        EXPECT_TRUE(kiv::platform::crypto::verifyPassword(QStringLiteral("ABC"), novo));
    }
    EXPECT_TRUE(carregaUsuarioSenha(q, 1, QStringLiteral("ABC")));
}

// Follows one user through two failures and a success. The count lives in the database, a check
// during the wait is refused and not counted, and a good check after it removes the count.
TEST_F(PermissoesTest, FailedChecksEarnAWaitEveryWorkstationKeepsAndNothingSleeps)
{
    using R = TentativasSenha::Resultado;
    const QString hash = kiv::platform::crypto::hashPassword(QStringLiteral("Segredo1"));
    // as the set-up keeps it: the program's login writes no password hash
    banco->sql(QStringLiteral("update usuarios set senha = '%1' where idusuario in (1, 3)").arg(hash).toUtf8().constData());
    Query q;
    q.setConnection(dm().UniConnection1);
    // The first failure sets the count to 1 and starts a wait of 1000 ms.
    EXPECT_EQ(confereUsuarioSenha(q, 1, QStringLiteral("errada")), R::NaoConfere);
    // Asked again at once: refused without a check, even with the right password, and not counted.
    EXPECT_EQ(confereUsuarioSenha(q, 1, QStringLiteral("Segredo1")), R::Aguarde);
    // A refused check leaves the query as a failed one does, open and without rows.
    EXPECT_TRUE(q.isActive() && q.isEmpty());
    // counted by the database, where the program's login cannot clear it
    EXPECT_EQ(banco->value("select falhas from kiv_direitos.tentativas where id_usuario = 1"), QStringLiteral("1"));
    // Another workstation sees the same wait (read before any slow password check lets it run out).
    kiv::platform::db::Connection outra;
    kiv::shell::testing::conectaTeste(outra, banco->db);
    // Read once into a variable, because the remaining time shrinks between calls and both bounds
    // must judge the same value.
    const qint64 espera = esperaUsuario(outra, 1).count();
    EXPECT_GT(espera, 0);
    EXPECT_LE(espera, 1000);
    // Another user's failures are his own.
    EXPECT_EQ(confereUsuarioSenha(q, 3, QStringLiteral("Segredo1")), R::Confere);

    // Lets the wait run out but keeps the failure count, which is why the next failure earns the
    // second step and not the first again.
    passaTempo();
    EXPECT_EQ(confereUsuarioSenha(q, 1, QStringLiteral("errada")), R::NaoConfere);
    const qint64 segunda = esperaUsuario(outra, 1).count();
    // More than 1000 ms proves that the count went on from 1 to 2; a count begun anew would give
    // 1000 at most.
    EXPECT_GT(segunda, 1000);
    EXPECT_LE(segunda, 2000);
    passaTempo();
    // The right password still gets in once the wait has passed, and clears the count.
    EXPECT_EQ(confereUsuarioSenha(q, 1, QStringLiteral("Segredo1")), R::Confere);
    // Success deletes the user's row instead of setting its count to zero.
    EXPECT_EQ(banco->value("select count(*) from kiv_direitos.tentativas where id_usuario = 1"), QStringLiteral("0"));

    QList<qint64> atrasos;
    // No failure means no wait. From 1000 ms the wait doubles with each failure up to 16000 at the
    // fifth; the sixth would give 32000 and is held at 30000.
    for (int falhas = 0; falhas < 8; ++falhas)
        atrasos << TentativasSenha::atraso(falhas).count();
    EXPECT_EQ(atrasos, (QList<qint64> {0, 1000, 2000, 4000, 8000, 16000, 30000, 30000}));
    // Part seconds are rounded up, 1500 ms to 2 seconds, so the user is not told to come back
    // before the wait is over.
    EXPECT_EQ(mensagemEspera(std::chrono::milliseconds(1500)), QStringLiteral("Aguarde 2 segundo(s) para tentar de novo"));
}

// A request is a row in liberacao_master whose liberado stays null until someone answers. Reading
// the answer deletes the row, so each answer is delivered once.
TEST_F(PermissoesTest, ReleaseRequestLivesUntilTheOrderReadsItsAnswer)
{
    TDMSeparado& separado = *banco->dm->DMSeparado;
    // With no row for the key the reply is Nenhuma, not a refusal.
    EXPECT_EQ(consomeLiberacao(separado, QStringLiteral("PEDIDO"), QStringLiteral("55")), RespostaLiberacao::Nenhuma);

    solicitaLiberacao(separado, QStringLiteral("PEDIDO"), QStringLiteral("55"),
                       QStringLiteral("Vendedor JOAO solicitando desconto para o cliente MARIA, pedido de 100,00 por 80,00"));
    // The coalesce is needed because in SQL a null joined with || makes the whole text null.
    EXPECT_EQ(banco->value("select coalesce(liberado, '<nulo>') || '|' || tipo || '|' || chave from liberacao_master"),
              QStringLiteral("<nulo>|PEDIDO|55"));

    // The dashboard answers on the main connection.
    banco->sql("update liberacao_master set liberado='NAO'");
    // The refusal is handed over and its row goes with it, so the second read below finds nothing.
    EXPECT_EQ(consomeLiberacao(separado, QStringLiteral("PEDIDO"), QStringLiteral("55")), RespostaLiberacao::NaoLiberada);
    EXPECT_EQ(banco->value("select count(*) from liberacao_master"), QStringLiteral("0"));
    EXPECT_EQ(consomeLiberacao(separado, QStringLiteral("PEDIDO"), QStringLiteral("55")), RespostaLiberacao::Nenhuma);

    // Key 55 can be asked for again now that its first request is used up. Key 56 is there to show
    // that reading one order's answer leaves the other's request alone.
    solicitaLiberacao(separado, QStringLiteral("PEDIDO"), QStringLiteral("55"), QStringLiteral("outra"));
    solicitaLiberacao(separado, QStringLiteral("PEDIDO"), QStringLiteral("56"), QStringLiteral("outro pedido"));
    banco->sql("update liberacao_master set liberado='SIM' where chave='55'");
    EXPECT_EQ(consomeLiberacao(separado, QStringLiteral("PEDIDO"), QStringLiteral("55")), RespostaLiberacao::Liberada);
    // Joining all remaining keys into one value would reveal a row too many as well as one too
    // few.
    EXPECT_EQ(banco->value("select string_agg(chave, ',') from liberacao_master"), QStringLiteral("56"));
}

TEST_F(PermissoesTest, AdministratorPasswordIsCheckedAgainstTheKeptHash)
{
    // Without a kept hash no password is accepted, neither a text nor an empty one.
    EXPECT_FALSE(confere_senha_root(dm().UniConnection1, QStringLiteral("qualquer")));   // none kept
    EXPECT_FALSE(confere_senha_root(dm().UniConnection1, QString()));

    // While none is kept, a settings row of an older version's form written by the program's login is no password
    // and stays where it is: only the set-up writes the first hash.
    Query ins(dm().UniConnection1, QStringLiteral("insert into configuracao (chave, permite, descricao) values (:c, :h, :d)"));
    ins.setParam(QStringLiteral("c"), QString::fromLatin1(kChaveSenhaAdministrador));
    // The row holds a valid hash of the very password tried below, so a refusal can only come from
    // where it is kept, not from a mismatch.
    ins.setParam(QStringLiteral("h"), kiv::platform::crypto::hashPassword(QStringLiteral("Forjada#1")));
    ins.setParam(QStringLiteral("d"), QStringLiteral("Senha do administrador"));
    ins.execSql();
    // Rules out a wait still running from the checks above as the reason for the false that
    // follows.
    passaTempo();
    EXPECT_FALSE(confere_senha_root(dm().UniConnection1, QStringLiteral("Forjada#1")));
    // One row here and none in senha_administrador: the settings row was neither moved nor copied.
    EXPECT_EQ(banco->value("select count(*) from configuracao"), QStringLiteral("1"));
    EXPECT_EQ(banco->value("select count(*) from kiv_direitos.senha_administrador"), QStringLiteral("0"));

    banco->sql(QStringLiteral("insert into kiv_direitos.senha_administrador (senha) values ('%1')")
                   .arg(kiv::platform::crypto::hashPassword(QStringLiteral("Raiz#2024")))
                   .toUtf8()
                   .constData());
    passaTempo();
    EXPECT_TRUE(confere_senha_root(dm().UniConnection1, QStringLiteral("Raiz#2024")));
    EXPECT_TRUE(confere_senha_root(dm().UniConnection1, QStringLiteral("raiz#2024")));
    // The wrong passwords come after the right ones, so that no wait they earn can stand in the
    // way of a good check.
    EXPECT_FALSE(confere_senha_root(dm().UniConnection1, QStringLiteral("Raiz#2025")));
    EXPECT_FALSE(confere_senha_root(dm().UniConnection1, QString()));
    // A plain text kept by hand is not a hash and never matches.
    banco->sql("update kiv_direitos.senha_administrador set senha='RAIZ#2024'");
    // With no wait running, the false below comes from the kept text itself.
    passaTempo();
    EXPECT_FALSE(confere_senha_root(dm().UniConnection1, QStringLiteral("Raiz#2024")));
}

TEST(CodigoSeguranca, TenDigitsThatDoNotRepeat)
{
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{10}$"));
    // A repeated code would leave fewer than 50 entries. With ten digits there are 10,000,000,000
    // codes, so a chance repeat among 50 evenly drawn ones is about one in eight million.
    QSet<QString> vistos;
    for (int i = 0; i < 50; ++i) {
        const QString c = gera_codigo_seguranca();
        EXPECT_TRUE(digitos.match(c).hasMatch()) << c.toStdString();
        vistos.insert(c);
    }
    // Codes made in the same minute differ (a clock-derived code would not).
    EXPECT_EQ(vistos.size(), 50);
}

} // namespace
