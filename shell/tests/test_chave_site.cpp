// The site key of a database on a real PostgreSQL with the shipped structure: made once by the set-up,
// checked on every later one, and replaced with every protected value of the database in one transaction.
#include "shell/ChaveSite.h"

#include "platform/crypto/SecretProtector.h"
#include "platform/db/Connection.h"
#include "platform/schema/DdlParser.h"
#include "platform/schema/SchemaApplier.h"
#include "platform/testing/PgTestServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libpq-fe.h>

using namespace kiv::shell;
using kiv::platform::crypto::CryptoError;
using kiv::platform::crypto::SecretKind;
using kiv::platform::crypto::SecretProtector;
using kiv::platform::crypto::SiteKeyMissing;

namespace {

// Tests how workstations share one site key, kept as a file on each of them while the database
// records only its id. SetUp gives each test a database with the real structure, and two temporary
// folders play the part of two workstations, each with its own SecretProtector. garanteChaveSite
// makes the key when the database has none recorded and otherwise compares the local file with the
// recorded id. novaChaveSite puts the values of kSegredosDoBanco under a new key and changes file
// and id along with them. A key must exist before a database value can be protected, so the tests
// call garanteChaveSite first.
class ChaveSite : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& pg = kiv::testing::PgTestServer::instance();
        const QString db = pg.createDatabase(QStringLiteral("chave_site"));
        PGconn* c = PQconnectdb(pg.conninfo(db).toUtf8().constData());
        ASSERT_EQ(PQstatus(c), CONNECTION_OK);
        // KIV_SOURCE_DIR has to point at the source tree, because the structure is read from its
        // schema folder.
        const auto model = kiv::platform::schema::DdlParser::fromFolder(qEnvironmentVariable("KIV_SOURCE_DIR")
                                                                         + QStringLiteral("/schema"));
        // The result is kept in a variable so that the raw connection is closed before the ASSERT,
        // which returns from SetUp on failure.
        const bool applied = kiv::platform::schema::SchemaApplier(c).apply(model).ok();
        PQfinish(c);
        ASSERT_TRUE(applied);
        conexao.setServer(pg.host());
        conexao.setPort(pg.port());
        conexao.setUsername(pg.user());
        conexao.setDatabase(db);
        conexao.connect();
    }

    QString chaveDoBanco() { return conexao.selectValue(QStringLiteral("select chave from chave_site")).toString(); }

    // Every protected column, as "tabela id" -> stored text.
    QMap<QString, QString> guardados()
    {
        QMap<QString, QString> out;
        // Walks the same list novaChaveSite has to cover, so a column added to it enters the
        // before and after comparisons by itself.
        for (const SegredoDoBanco& s : kSegredosDoBanco) {
            // Table and column names cannot be bound as parameters. They are put into the text
            // here, and they come from the constant list only.
            const auto r = conexao.exec(QStringLiteral("select %1, %2 from %3").arg(QString::fromLatin1(s.chave),
                                                                                    QString::fromLatin1(s.coluna),
                                                                                    QString::fromLatin1(s.tabela)),
                                        {}, kiv::platform::db::Repeat::IfSafe);
            for (int i = 0; i < r.rows(); ++i)
                out.insert(QString::fromLatin1(s.tabela) + u' ' + r.text(i, 0), r.text(i, 1));
        }
        return out;
    }

    // Inserts one row with the columns its table needs and the given text as its password. Any
    // table other than clientes and empresa_bd lands in atualizacao_ftp, so a further table needs
    // a branch of its own.
    void guarda(const char* tabela, int id, const QString& valor)
    {
        const QString sql = QString::fromLatin1(tabela) == u"clientes"
                                ? QStringLiteral("insert into clientes (id_cliente, nome, senha) values (:id, 'X', :v)")
                            : QString::fromLatin1(tabela) == u"empresa_bd"
                                ? QStringLiteral("insert into empresa_bd (id_empresa_bd, filial, senha) values (:id, 'F', :v)")
                                : QStringLiteral("insert into atualizacao_ftp (id_atualizacao_ftp, arquivo, senha) "
                                                 "values (:id, 'vendas', :v)");
        conexao.execSql(sql, {{QStringLiteral("id"), id}, {QStringLiteral("v"), valor}});
    }

    QTemporaryDir estacaoA;
    QTemporaryDir estacaoB;
    kiv::platform::db::Connection conexao;
};

TEST_F(ChaveSite, FeitaUmaVezComOBancoEConferidaNasOutrasEstacoes)
{
    const SecretProtector a(estacaoA.path());
    // The database has no id recorded yet, so this call makes the key file and stores its id. The
    // second call finds the two equal and changes nothing.
    EXPECT_EQ(garanteChaveSite(conexao, a), EstadoChaveSite::Criada);
    ASSERT_TRUE(QFileInfo::exists(a.siteKeyFilePath()));
    EXPECT_EQ(chaveDoBanco(), a.siteKeyId());
    EXPECT_EQ(garanteChaveSite(conexao, a), EstadoChaveSite::Presente);

    // A second workstation set up against the same database does not make a key of its own.
    const SecretProtector b(estacaoB.path());
    // Caught by hand because the message is checked too: it has to name the path where this
    // workstation expects the key file.
    try {
        (void)garanteChaveSite(conexao, b);
        ADD_FAILURE() << "no SiteKeyMissing";
    } catch (const SiteKeyMissing& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Chave do site não encontrada"))) << e.what();
        EXPECT_TRUE(e.message().contains(b.siteKeyFilePath())) << e.what();
    }
    // A key made here would protect values that the other workstations could not open, so the
    // refusal must leave no file behind.
    EXPECT_FALSE(QFileInfo::exists(b.siteKeyFilePath()));

    // Nor takes another key put in its place.
    const QString outra = SecretProtector(estacaoB.path(), estacaoB.filePath(QStringLiteral("outra.key"))).createSiteKey();
    // This is a proper key file in the right place, and only its id differs from the recorded one.
    // Having some key is therefore not enough.
    ASSERT_TRUE(QFile::rename(estacaoB.filePath(QStringLiteral("outra.key")), b.siteKeyFilePath()));
    EXPECT_THROW((void)garanteChaveSite(conexao, b), SiteKeyMissing);
    EXPECT_EQ(chaveDoBanco(), a.siteKeyId());

    // QFile::copy does not overwrite, so the wrong key is removed first. Copying the first
    // workstation's file is what lets the second one in.
    ASSERT_TRUE(QFile::remove(b.siteKeyFilePath()));
    ASSERT_TRUE(QFile::copy(a.siteKeyFilePath(), b.siteKeyFilePath()));
    EXPECT_EQ(garanteChaveSite(conexao, b), EstadoChaveSite::Presente);
}

TEST_F(ChaveSite, NovaChaveProtegeTodosOsValoresNumaSoTransacao)
{
    const SecretProtector a(estacaoA.path());
    ASSERT_EQ(garanteChaveSite(conexao, a), EstadoChaveSite::Criada);
    const SecretProtector b(estacaoB.path()); // another workstation, still with the old key
    ASSERT_TRUE(QFile::copy(a.siteKeyFilePath(), b.siteKeyFilePath()));
    const QString velha = a.siteKeyId();

    // The text expected back from each value that can be put under the new key. Rows 4 and 5 of
    // clientes are missing because they must stay as they are.
    const QMap<QString, QString> abertos = {
        {QStringLiteral("clientes 1"), QStringLiteral("loja-1")},
        {QStringLiteral("clientes 2"), QStringLiteral("loja-2")},
        {QStringLiteral("clientes 3"), QStringLiteral("loja-3")},
        {QStringLiteral("atualizacao_ftp 1"), QStringLiteral("ftp-1")},
        {QStringLiteral("empresa_bd 1"), QStringLiteral("filial-1")},
    };
    guarda("clientes", 1, a.protect(QStringLiteral("loja-1"), SecretKind::DatabaseValue));
    guarda("clientes", 2, a.protect(QStringLiteral("loja-2"), SecretKind::LocalSetting)); // saved before the site key
    guarda("clientes", 3, QStringLiteral("loja-3"));                                      // written by hand
    // Protected as a local setting in the other workstation's folder, so the first workstation
    // cannot open it. Such a value is left alone and reported, and it does not stop the change.
    const QString deOutraEstacao = SecretProtector(estacaoB.path()).protect(QStringLiteral("x"), SecretKind::LocalSetting);
    guarda("clientes", 4, deOutraEstacao);
    guarda("clientes", 5, QString());
    // Written by the other workstation, but under the shared site key, so the first one can open
    // it.
    guarda("atualizacao_ftp", 1, b.protect(QStringLiteral("ftp-1"), SecretKind::DatabaseValue));
    guarda("empresa_bd", 1, a.protect(QStringLiteral("filial-1"), SecretKind::DatabaseValue));

    // A value under neither key stops the whole change: nothing written, the old key kept.
    const SecretProtector estranha(estacaoB.path(), estacaoB.filePath(QStringLiteral("estranha.key")));
    (void)estranha.createSiteKey();
    // Unlike the local setting of clientes 4, this is a database value under a site key that is
    // not this database's, and that one difference must stop the change.
    guarda("atualizacao_ftp", 2, estranha.protect(QStringLiteral("?"), SecretKind::DatabaseValue));
    const QMap<QString, QString> antes = guardados();
    EXPECT_THROW((void)novaChaveSite(conexao, a), SiteKeyMissing);
    EXPECT_EQ(guardados(), antes);
    EXPECT_EQ(chaveDoBanco(), velha);
    EXPECT_EQ(a.siteKeyId(), velha);
    // The new key must not remain beside the old one after the failure, and the transaction must
    // be closed, or later statements on this connection would still run inside it.
    EXPECT_FALSE(QFileInfo::exists(a.siteKeyFilePath() + QStringLiteral(".nova")));
    EXPECT_FALSE(conexao.inTransaction());

    conexao.execSql(QStringLiteral("delete from atualizacao_ftp where id_atualizacao_ftp = 2"));
    const NovaChaveSite r = novaChaveSite(conexao, a);
    // Rows 1 to 3 of clientes and one row of each other table make five. The empty password of
    // clientes 5 is counted neither here nor among those left.
    EXPECT_EQ(r.protegidos, 5);
    EXPECT_EQ(r.deixados, QStringList{QStringLiteral("clientes 4")});
    EXPECT_NE(r.chave, velha);
    EXPECT_EQ(a.siteKeyId(), r.chave);
    EXPECT_EQ(chaveDoBanco(), r.chave);
    // The permission bits of group and others. None may be set, so only the owner can reach the
    // key file.
    const auto aberto = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                        | QFile::ExeOther;
    EXPECT_FALSE(QFile::permissions(a.siteKeyFilePath()) & aberto);

    const QMap<QString, QString> depois = guardados();
    // Each value must name the new key, open to its old text and be closed to the other
    // workstation, which still holds the old key file and needs the new one copied to it.
    for (auto it = abertos.cbegin(); it != abertos.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_EQ(SecretProtector::siteKeyIdOf(depois.value(it.key())), r.chave);
        EXPECT_EQ(a.unprotect(depois.value(it.key())), it.value());
        EXPECT_THROW((void)b.unprotect(depois.value(it.key())), SiteKeyMissing);
    }
    EXPECT_EQ(depois.value(QStringLiteral("clientes 4")), deOutraEstacao);
    EXPECT_EQ(depois.value(QStringLiteral("clientes 5")), QString());
}

} // namespace
