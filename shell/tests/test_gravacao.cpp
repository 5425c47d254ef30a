// The save of a document: the row read again under its lock against the version the window read,
// one more run after a serialisation failure or deadlock, and the user's message of any error.
#include "shell/Gravacao.h"

#include "platform/decimal/Decimal.h"
#include "platform/schema/DdlParser.h"
#include "platform/schema/SchemaApplier.h"
#include "platform/testing/PgTestServer.h"
#include "shell/testing/BancoTeste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <future>
#include <thread>
#include <gtest/gtest.h>
#include <libpq-fe.h>

using namespace kiv::shell;
namespace db = kiv::platform::db;

namespace {

// The pause before a save runs again, counted instead of waited; where a test gives one, it lasts
// until the other station's save is through (what the random pause gives it time for).
std::atomic<int> g_pausas {0};
std::shared_future<void> g_outraConcluiu;
void contaPausa(int)
{
    ++g_pausas;
    if (g_outraConcluiu.valid())
        g_outraConcluiu.wait();
}

class Gravacao : public ::testing::Test {
protected:
    void SetUp() override
    {
        kiv::shell::detalhe::defineEsperaRepeticao(&contaPausa);
        g_pausas = 0;
        // the two stations on the program's login, over a table the test makes for itself
        banco = kiv::shell::testing::bancoComEstrutura(QStringLiteral("gravacao"));
        kiv::shell::testing::conexaoSuperusuario(banco)->execSql(
            QStringLiteral("create table documento (id integer primary key, status varchar(10), valor numeric(15,2));"
                           "insert into documento values (1, 'ENTRADA', 10); create table gravado (estacao text)"));
        janela = kiv::shell::testing::conexaoTeste(banco);
        outra = kiv::shell::testing::conexaoTeste(banco);
    }
    void TearDown() override
    {
        kiv::shell::detalhe::defineEsperaRepeticao(nullptr);
        g_outraConcluiu = {};
        janela.reset();
        outra.reset();
        kiv::testing::PgTestServer::instance().dropDatabase(banco);
    }

    QString versaoLida()
    {
        return janela->selectValue(QStringLiteral("select ") + versaoRegistro() + QStringLiteral(" from documento where id = 1"))
            .toString();
    }

    QString banco;
    std::unique_ptr<db::Connection> janela, outra;
};

TEST_F(Gravacao, TheRowUnderItsLockAgainstWhatTheWindowRead)
{
    const QString lida = versaoLida();
    ASSERT_FALSE(lida.isEmpty());
    // Unchanged: the row as it stands, decided from inside the transaction.
    gravaEmTransacao(*janela, [&] {
        const auto r = travaDocumento(*janela, QStringLiteral("documento"), QStringLiteral("id"), 1, lida);
        EXPECT_EQ(r.value(QStringLiteral("status")), QStringLiteral("ENTRADA"));
        EXPECT_EQ(r.value(kColunaVersao), lida);
    });

    struct Caso {
        const char* nome;
        const char* outraEstacao;   // what another workstation did after the window read the row
        int id;
    } casos[] = {
        {"finished elsewhere", "update documento set status = 'LIBERADA' where id = 1", 1},
        {"changed to the same value", "update documento set valor = valor where id = 1", 1},
        {"deleted elsewhere", "delete from documento where id = 1", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        janela->execSql(QStringLiteral("delete from documento; insert into documento values (1, 'ENTRADA', 10)"));
        const QString antes = versaoLida();
        outra->execSql(QString::fromLatin1(c.outraEstacao));
        try {
            gravaEmTransacao(*janela, [&] {
                (void)travaDocumento(*janela, QStringLiteral("documento"), QStringLiteral("id"), c.id, antes);
                janela->execSql(QStringLiteral("update documento set valor = 99 where id = 1"));
            });
            ADD_FAILURE() << "a stale window saved";
        } catch (const RegistroAlterado& e) {
            EXPECT_EQ(e.mensagem(), QStringLiteral("O registro foi alterado em outra estação. Os dados serão recarregados."));
            EXPECT_EQ(mensagemErro(e), kRegistroAlterado);
        }
        EXPECT_EQ(janela->selectValue(QStringLiteral("select count(*) from documento where valor = 99")).toInt(), 0);
        EXPECT_FALSE(janela->inTransaction());
    }
    EXPECT_THROW((void)travaDocumento(*janela, QStringLiteral("documento; drop table x"), QStringLiteral("id"), 1),
                 std::invalid_argument);
}

TEST_F(Gravacao, ASerialisationFailureOrDeadlockRunsAgainAFewTimes)
{
    struct Caso {
        const char* nome;
        const char* estado;
        int falhas;        // how many runs fail
        int execucoes;     // runs seen
        bool gravou;
    } casos[] = {
        {"serialisation failure, then fine", "40001", 1, 2, true},
        {"deadlock, then fine", "40P01", 1, 2, true},
        {"deadlock four times, then fine", "40P01", 4, 5, true},
        {"deadlock at every run reaches the caller after five", "40P01", 99, 5, false},
        {"a unique violation is not run again", "23505", 1, 1, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        janela->execSql(QStringLiteral("update documento set valor = 10"));
        g_pausas = 0;
        int execucoes = 0;
        bool gravou = true;
        try {
            const int r = gravaEmTransacao(*janela, [&] {
                ++execucoes;
                janela->execSql(QStringLiteral("update documento set valor = valor + 1"));
                if (execucoes <= c.falhas)
                    throw db::ConnectionError(QStringLiteral("conflito"), QString::fromLatin1(c.estado));
                return 7;
            });
            EXPECT_EQ(r, 7);
        } catch (const db::DbError& e) {
            gravou = false;
            EXPECT_EQ(e.sqlState(), QLatin1String(c.estado));
        }
        EXPECT_EQ(execucoes, c.execucoes);
        EXPECT_EQ(gravou, c.gravou);
        // A pause before each run again, none after the last.
        EXPECT_EQ(g_pausas.load(), c.execucoes - 1);
        // Every failed run was rolled back: one increment at most.
        EXPECT_EQ(janela->selectValue(QStringLiteral("select valor from documento")).toString(),
                  c.gravou ? QStringLiteral("11.00") : QStringLiteral("10.00"));
    }
}

// Two stations in a real deadlock: each holds one row and waits for the other's. The server picks
// one to fail; its save is rolled back, runs again once the other is through, and lands once. The
// same for a save inside a transaction the window keeps open (under its savepoint).
TEST_F(Gravacao, ASaveForcedIntoADeadlockIsRunAgainAndLandsOnce)
{
    for (const bool transacaoAberta : {false, true}) {
        SCOPED_TRACE(transacaoAberta ? "inside the window's open transaction" : "in a transaction of its own");
        janela->execSql(QStringLiteral("delete from documento; insert into documento values (1, 'A', 0), (2, 'B', 0);"
                                       "delete from gravado"));
        g_pausas = 0;
        std::promise<void> temUm, temDois;
        auto temUmF = temUm.get_future();
        auto temDoisF = temDois.get_future();
        std::atomic<int> execucoes {0};
        // The first save through lets the one that lost the deadlock run again.
        std::promise<void> concluiu;
        std::atomic<bool> avisou {false};
        g_outraConcluiu = concluiu.get_future().share();
        const auto terminou = [&] {
            if (!avisou.exchange(true))
                concluiu.set_value();
        };
        // Takes `primeira`, tells the other, waits until the other holds its row, then takes `segunda`.
        const auto grava = [&](db::Connection& c, int primeira, int segunda, std::promise<void>& avisa,
                               std::future<void>& espera, const char* nome, int& vezes) {
            const auto corpo = [&] {
                ++vezes;
                ++execucoes;
                c.execSql(QStringLiteral("update documento set valor = valor + 1 where id = %1").arg(primeira));
                if (vezes == 1) {
                    avisa.set_value();
                    espera.wait();
                }
                c.execSql(QStringLiteral("update documento set valor = valor + 1 where id = %1").arg(segunda));
                c.execSql(QStringLiteral("insert into gravado values ('%1')").arg(QLatin1String(nome)));
            };
            if (!transacaoAberta) {
                gravaEmTransacao(c, corpo);
            } else {
                c.startTransaction();
                gravaNaTransacaoAberta(c, corpo);
                c.commit();
            }
            terminou();
        };
        QString erroOutra;
        int vezesJanela = 0, vezesOutra = 0;
        std::thread t([&] {
            try {
                grava(*outra, 2, 1, temDois, temUmF, "outra", vezesOutra);
            } catch (const std::exception& e) {
                erroOutra = QString::fromUtf8(e.what());
                terminou();
            }
        });
        temDoisF.wait();
        QString erroJanela;
        try {
            grava(*janela, 1, 2, temUm, temDoisF, "janela", vezesJanela);
        } catch (const std::exception& e) {
            erroJanela = QString::fromUtf8(e.what());
        }
        terminou();   // a station that failed lets nobody wait for it
        t.join();
        g_outraConcluiu = {};
        EXPECT_EQ(erroJanela, QString());
        EXPECT_EQ(erroOutra, QString());
        EXPECT_EQ(execucoes.load(), 3) << "one of them ran again";
        EXPECT_EQ(g_pausas.load(), 1);
        EXPECT_EQ(janela->selectValue(QStringLiteral("select string_agg(valor::text, ',' order by id) from documento")).toString(),
                  QStringLiteral("2.00,2.00"));
        EXPECT_EQ(janela->selectValue(QStringLiteral("select string_agg(estacao, ',' order by estacao) from gravado")).toString(),
                  QStringLiteral("janela,outra"));
    }
}

TEST_F(Gravacao, EveryErrorReachesTheUserInPortuguese)
{
    registraRotulosBanco();
    try {
        janela->execSql(QStringLiteral("update documento set valor = 99999999999999.99"));
        ADD_FAILURE() << "overflow accepted";
    } catch (const std::exception& e) {
        EXPECT_EQ(mensagemErro(e),
                  QStringLiteral("O valor informado é grande demais: o campo aceita até 13 dígitos antes da vírgula."));
    }
    try {
        janela->execSql(QStringLiteral("select * from tabela_que_nao_existe"));
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_EQ(mensagemErro(e), QStringLiteral("Erro no banco de dados; nada foi gravado. Contate o suporte."));
    }
    try {
        (void)(kiv::platform::Decimal::parse(QStringLiteral("9999999999999999999999999999")) * 10);
        ADD_FAILURE() << "no overflow";
    } catch (const std::exception& e) {
        EXPECT_EQ(mensagemErro(e),
                  QStringLiteral("Valor grande demais: o número passa de 28 dígitos e não pode ser calculado."));
    }
    EXPECT_EQ(mensagemErro(GravacaoRecusada(QStringLiteral("Esse título já existe!"))), QStringLiteral("Esse título já existe!"));
}

// A shop's database from before the keys: the structure update converts the purchase orders' money
// to exact numeric and lists the repeated invoices and returns instead of failing or deleting them.
TEST(AtualizacaoDaEstrutura, RepeatedRowsAreListedAndMoneyBecomesExact)
{
    auto& pg = kiv::testing::PgTestServer::instance();
    const QString banco = pg.createDatabase(QStringLiteral("chaves"));
    // the structure step's session
    auto c = kiv::shell::testing::conexaoSuperusuario(banco);
    const QString fontes = qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/schema");
    QTemporaryDir antes;
    for (const QString& f : QDir(fontes).entryList({QStringLiteral("*.sql")}, QDir::Files)) {
        if (!f.startsWith(QStringLiteral("0027"))) {
            ASSERT_TRUE(QFile::copy(fontes + u'/' + f, antes.filePath(f)));
        }
    }
    c->execSql(QStringLiteral("create table ordem_compra (id_ordem_compra integer primary key, total_liquido double precision,"
                              " desconto double precision);"
                              "insert into ordem_compra values (1, 0.1::float8 + 0.2::float8, 12.5)"));
    const auto aplica = [&](const QString& pasta) {
        return kiv::platform::schema::SchemaApplier(c->native()).apply(kiv::platform::schema::DdlParser::fromFolder(pasta));
    };
    ASSERT_TRUE(aplica(antes.path()).ok());
    c->execSql(QStringLiteral("insert into nf_entrada (id_fornecedor, mod, serie, numero_nf) values (7, '55', '1', 1234),"
                              " (7, '55', '1', 1234), (0, '55', '1', 1234), (0, '55', '1', 1234);"
                              "insert into pedido_devolucao (num_pedido, sequencia) values (100, 1), (100, 1), (100, 2)"));

    const auto r = aplica(fontes);
    EXPECT_TRUE(r.ok());
    QStringList conflitos;
    for (const auto& p : r.conflicts)
        conflitos << p.message;
    EXPECT_EQ(conflitos,
              (QStringList{QStringLiteral("chave única pedido_devolucao_sequencia_unica (num_pedido, sequencia) não foi criada:"
                                          " linhas repetidas (100, 1) em 2 linhas; corrija-as e aplique a estrutura de novo"),
                           QStringLiteral("chave única nf_entrada_numero_unico (id_fornecedor, mod, serie, numero_nf) não foi"
                                          " criada: linhas repetidas (7, 55, 1, 1234) em 2 linhas; corrija-as e aplique a"
                                          " estrutura de novo")}));
    // nothing was cleaned up; the keys without repeats stand
    EXPECT_EQ(c->selectValue(QStringLiteral("select count(*) from nf_entrada")).toInt(), 4);
    EXPECT_EQ(c->selectValue(QStringLiteral("select count(*) from pg_class where relname = 'vale_devolucao_unico'")).toInt(), 1);
    EXPECT_EQ(c->selectValue(QStringLiteral("select total_liquido::text || ' ' || desconto::text from ordem_compra")).toString(),
              QStringLiteral("0.3000 12.5000"));

    // Corrected, the next update makes the keys.
    c->execSql(QStringLiteral("update nf_entrada set numero_nf = 1235 where ctid = (select min(ctid) from nf_entrada where id_fornecedor = 7);"
                              "update pedido_devolucao set sequencia = 3 where ctid = (select min(ctid) from pedido_devolucao"
                              " where sequencia = 1)"));
    EXPECT_TRUE(aplica(fontes).conflicts.isEmpty());
    EXPECT_EQ(c->selectValue(QStringLiteral("select count(*) from pg_class where relname in ('nf_entrada_numero_unico',"
                                            " 'pedido_devolucao_sequencia_unica')")).toInt(),
              2);
    c.reset();
    pg.dropDatabase(banco);
}

} // namespace
