// Named parameters in SQL text, parameter binding, and the like matcher.
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/FilterExpression.h"
#include "platform/db/SqlParams.h"
#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QHash>
#include <QDateTime>

#include <gtest/gtest.h>

using namespace kiv::platform::db;
using kiv::platform::Decimal;

namespace {

// Checks how SQL text and values are prepared for a server, without connecting to one. The parser
// turns :name into the server's own markers and returns the names to bind, parameter lists carry
// values across a change of names, and binding turns each value into text plus a type number. The
// like matcher and the choice of TLS settings by host are tested on their own. Most tests walk a
// table of cases, with SCOPED_TRACE naming the case that failed.
TEST(ParseSql, NamedParametersBecomeMarkers)
{
    struct Case { const char* name; const char* sql; const char* text; QStringList names; };
    // Numbered markers let a repeated name share one slot: :x, :X and :y give $1, $1, $2 and the
    // names x, y, in order of first appearance and with the first spelling. Colons inside strings,
    // quoted identifiers, comments, dollar quotes and :: casts must come through unchanged.
    const std::vector<Case> cases = {
        {"one", "select * from t where id = :id", "select * from t where id = $1", {"id"}},
        {"repeated name, case-blind", "where a = :x or b = :X or c = :y", "where a = $1 or b = $1 or c = $2", {"x", "y"}},
        {"inside longer sql", "values(:a,:b)", "values($1,$2)", {"a", "b"}},
        {"cast untouched", "select :v::numeric, now()::date", "select $1::numeric, now()::date", {"v"}},
        {"quoted string", "select ':no', 'it''s :no', :yes", "select ':no', 'it''s :no', $1", {"yes"}},
        {"escape string", "select E'a\\' :no', :yes", "select E'a\\' :no', $1", {"yes"}},
        {"quoted identifier", "select \"a:b\" from t where x = :p", "select \"a:b\" from t where x = $1", {"p"}},
        {"line comment", "select 1 -- :no\n, :yes", "select 1 -- :no\n, $1", {"yes"}},
        {"block comment", "select /* :no /* :nested */ */ :yes", "select /* :no /* :nested */ */ $1", {"yes"}},
        {"dollar quoting", "select $f$ :no $f$, :yes", "select $f$ :no $f$, $1", {"yes"}},
        {"time literal", "select '10:30:00'::time", "select '10:30:00'::time", {}},
        {"accented name", "where nome = :descrição", "where nome = $1", {"descrição"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case texts are UTF-8, so they are decoded as such. Otherwise :descrição would not
        // arrive as one name made of letters.
        const ParsedSql p = parseSql(QString::fromUtf8(c.sql));
        EXPECT_EQ(p.text, QByteArray(c.text));
        EXPECT_EQ(p.names, c.names);
    }
}

TEST(ParseSql, MySqlMarkersAndQuotes)
{
    // In this dialect a backslash escapes a quote in an ordinary string, so the string runs on
    // past :no. Backticks quote identifiers and # opens a comment up to the end of the line.
    const ParsedSql p = parseSql(QStringLiteral("select `a:b`, 'x\\' :no', :a from t # :no\nwhere b = :a"),
                                 SqlDialect::MySql);
    EXPECT_EQ(p.text, QByteArray("select `a:b`, 'x\\' :no', ? from t # :no\nwhere b = ?"));
    // A ? carries no number, so each one takes the next value in turn. The name a is used twice
    // and must be listed twice.
    EXPECT_EQ(p.names, (QStringList{"a", "a"}));
}

TEST(Params, NewNamesKeepTheValuesOfThoseAlreadyThere)
{
    Params p{{QStringLiteral("id"), 5}, {QStringLiteral("nome"), QStringLiteral("X")}};
    // Values follow the name and not the position: nome moves from place 1 to 0 and keeps X,
    // cidade arrives as null, and id is dropped along with its 5.
    p.setNames({QStringLiteral("nome"), QStringLiteral("cidade")});
    ASSERT_EQ(p.count(), 2);
    EXPECT_EQ(p.at(0).name(), QStringLiteral("nome"));
    EXPECT_EQ(p.at(0).value(), QVariant(QStringLiteral("X")));
    EXPECT_EQ(p.at(1).name(), QStringLiteral("cidade"));
    EXPECT_TRUE(p.at(1).isNull());
    EXPECT_EQ(p.find(QStringLiteral("id")), nullptr);
}

TEST(BindValue, TextFormsTheServerReads)
{
    struct Case { const char* name; QVariant value; QByteArray text; unsigned int oid; };
    // Each case pairs the text sent with PostgreSQL's number for its type. 1 << 40 does not fit in
    // 32 bits and so needs the wider integer type. Plain text goes with 0, which leaves the type
    // for the server to infer, and its quote is not doubled because the value travels apart from
    // the SQL.
    const std::vector<Case> cases = {
        {"decimal exact", QVariant::fromValue(Decimal::parse(QStringLiteral("123456789012345.6789"))),
         "123456789012345.6789", 1700},
        {"date", QDate(2024, 2, 29), "2024-02-29", 1082},
        {"timestamp", QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 6)), "2024-01-02 03:04:05.006", 1114},
        {"bool", true, "t", 16},
        {"int", 42, "42", 23},
        {"int64", QVariant(qlonglong(1) << 40), "1099511627776", 20},
        {"text keeps quotes", QStringLiteral("O'Neil; --"), "O'Neil; --", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Param p(QStringLiteral("x"));
        p.setValue(c.value);
        const BoundValue b = bindValue(p);
        EXPECT_FALSE(b.isNull);
        EXPECT_EQ(b.data, c.text);
        EXPECT_EQ(b.pgType, c.oid);
    }
    Param n(QStringLiteral("n"));
    n.setAsDate(QDate(2024, 1, 1));
    // clear() drops the value but not the type set by setAsDate, so the server still learns that
    // this null is a date.
    n.clear();
    EXPECT_TRUE(bindValue(n).isNull);
    EXPECT_EQ(bindValue(n).pgType, 1082u); // a null keeps its type
    Params ps{{"a", 1}};
    // byName throws for an unknown name, whereas find, tested above, returns a null pointer.
    EXPECT_THROW((void)ps.byName("b"), DatasetError);
}

TEST(LikeMatch, Patterns)
{
    struct Case { const char* text; const char* pattern; bool ci; bool match; };
    // The pattern must cover the whole text, so FUSO alone does not match PARAFUSO. % may stand
    // for nothing at all, while _ needs exactly one character, which is why AC fails A_C. The last
    // pattern asks for four a's where the text has three, so every way of sharing them out must
    // end in no match.
    const std::vector<Case> cases = {
        {"PARAFUSO SEXTAVADO", "%SEXTA%", false, true},
        {"PARAFUSO SEXTAVADO", "%sexta%", false, false},
        {"PARAFUSO SEXTAVADO", "%sexta%", true, true},
        {"PARAFUSO", "PARA%", false, true},
        {"PARAFUSO", "%FUSO", false, true},
        {"PARAFUSO", "FUSO", false, false},
        {"ABC", "A_C", false, true},
        {"AC", "A_C", false, false},
        {"", "%", false, true},
        {"AÇÃO", "%ção", true, true},
        {"aaa", "%a%a%a%a%", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " like " + c.pattern);
        EXPECT_EQ(likeMatch(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern), c.ci), c.match);
    }
}

} // namespace

TEST(ConnectionTls, ServersOverTheNetworkAreOnlyReachedWithAVerifiedCertificate)
{
    // Local means an empty host, a socket path, localhost in any case, or a loopback address,
    // including all of 127.x.x.x and its IPv6-mapped form. The whole name counts:
    // 127.0.0.1.exemplo.com only begins like a loopback address and is a remote host.
    const struct {
        const char* host;
        bool local;
    } casos[] = {
        {"", true},
        {"/var/run/postgresql", true},
        {"localhost", true},
        {"LocalHost", true},
        {"127.0.0.1", true},
        {"127.4.5.6", true},
        {"::1", true},
        {"[::1]", true},
        {"::ffff:127.0.0.1", true},
        {"192.168.0.10", false},
        {"10.0.0.1", false},
        {"servidor.loja", false},
        {"localhost.exemplo.com", false},
        {"127.0.0.1.exemplo.com", false},
        {"::ffff:10.0.0.1", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.host);
        kiv::platform::db::Connection conn;
        conn.setServer(QString::fromLatin1(c.host));
        // Set for local hosts too, so the checks below show that the host decides on TLS and not
        // the presence of a certificate.
        conn.setSslRootCert(QStringLiteral("/opt/kiv/raiz.pem"));
        QHash<QByteArray, QByteArray> p;
        for (const auto& [k, v] : conn.connectionParameters())
            p.insert(k, v);
        EXPECT_EQ(kiv::platform::db::Connection::isLocalHost(QString::fromLatin1(c.host)), c.local);
        if (c.local) {
            // For a local server the key must be missing altogether, not merely hold a weaker
            // mode.
            EXPECT_FALSE(p.contains("sslmode"));
        } else {
            // verify-full makes libpq check both the certificate chain and that the certificate
            // names this host. The chain is checked against the root file passed beside it.
            EXPECT_EQ(p.value("sslmode"), QByteArray("verify-full"));
            EXPECT_EQ(p.value("sslrootcert"), QByteArray("/opt/kiv/raiz.pem"));
        }
    }
}
