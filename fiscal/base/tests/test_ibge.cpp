/*
 * Runs TZUDaIBGE, a searchable table of Brazilian states and towns, against a fake TLS service on
 * the local machine and a cache file in a temporary directory. Its data can come from the cache
 * file, a built-in list, the service or handlers set by the caller, and the tests tell these apart
 * mainly by looking at the requests the fake has recorded. Ambiente joins server, directory and
 * component. The cache file has to be written before the first look-up, because a missing file
 * makes the component start from the built-in list unless UsarTabelaInicial is off.
 */
#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/ValidacoesFiscais.h"
#include "fiscal/base/lookups/TZUDaIBGE.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include "platform/crypto/testing/TestPki.h"
#include "platform/net/testing/FakeHttpsServer.h"

#include <zlib.h>

#include <chrono>
#include <mutex>
#include <optional>

using namespace kiv::fiscal;

namespace {

// The authority and the 127.0.0.1 certificate of the stand-in service, made once.
const kiv::platform::crypto::testing::TlsTestPki& pkiIbge()
{
    // A local static is built on the first call and lives until the program ends, so the
    // references handed out stay valid for every fake server.
    static const kiv::platform::crypto::testing::TlsTestPki pki(QStringLiteral("AC IBGE TESTE"), QStringLiteral("cliente"));
    return pki;
}

// A small stand-in for the IBGE data service on 127.0.0.1, over TLS: GET path -> JSON body.
class FakeIbge {
public:
    FakeIbge() : m_servidor(pkiIbge().server.certificate, pkiIbge().server.key)
    {
        // The responder captures this, so the object must stay where it was built; its mutex
        // member already makes it impossible to copy or move.
        m_servidor.setResponder([this](const kiv::platform::net::testing::RecordedRequest& r) {
            // Paths are stored decoded, so routes and expectations can be written with a plain "|"
            // instead of its percent-encoded form.
            const QByteArray path = QByteArray::fromPercentEncoding(r.path);
            kiv::platform::net::testing::ScriptedReply resposta;
            // The lock is held for the whole answer, because a test may change routes or read the
            // request list while the server is replying.
            std::lock_guard g(m_mutex);
            m_requests.append(path);
            if (m_hostil)
                return *m_hostil;
            bool gz = false;
            // The order of choice is the hostile reply, then an exact route, then the fallback,
            // then 404. The request was recorded before any of these, so refused and unknown paths
            // show up in requests() too.
            if (m_routes.contains(path)) {
                resposta.body = m_routes[path].first;
                gz = m_routes[path].second;
            } else if (!m_fallback.isEmpty()) {
                resposta.body = m_fallback;
            } else {
                resposta.status = 404;
            }
            if (gz)
                resposta.body = gzip(resposta.body);
            resposta.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json;charset=UTF-8")));
            return resposta;
        });
    }
    QString url() const { return QStringLiteral("https://127.0.0.1:%1").arg(m_servidor.port()); }
    static QString ca() { return pkiIbge().caFile; }
    // The parameter hides the static function of the same name, so the flag is only stored here
    // and compression takes place when the route is answered. Routing a path again replaces its
    // earlier answer.
    void route(const QByteArray& path, const QByteArray& body, bool gzip = false)
    {
        std::lock_guard g(m_mutex);
        m_routes[path] = {body, gzip};
    }
    // Every request answered with this reply, routes or not.
    void hostil(const kiv::platform::net::testing::ScriptedReply& resposta)
    {
        std::lock_guard g(m_mutex);
        m_hostil = resposta;
    }
    // Answer for any path not routed (instead of 404).
    void fallback(const QByteArray& body)
    {
        std::lock_guard g(m_mutex);
        // An empty body counts as no fallback, and unrouted paths then get 404 again.
        m_fallback = body;
    }
    // Returns a copy made under the lock, so the caller can loop over it while new requests
    // arrive.
    QList<QByteArray> requests()
    {
        std::lock_guard g(m_mutex);
        return m_requests;
    }

private:
    static QByteArray gzip(const QByteArray& in)
    {
        z_stream zs{};
        // 15 is the largest window, and adding 16 makes zlib write a gzip header and trailer
        // instead of its own format.
        deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
        // deflateBound depends on the settings made by deflateInit2, so it must follow that call.
        // A buffer of that size lets one deflate call with Z_FINISH complete the stream, with no
        // loop.
        QByteArray out(int(deflateBound(&zs, uLong(in.size())) + 32), '\0');
        // next_in may be declared without const, hence the cast; deflate only reads the input.
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
        zs.avail_in = uInt(in.size());
        zs.next_out = reinterpret_cast<Bytef*>(out.data());
        zs.avail_out = uInt(out.size());
        deflate(&zs, Z_FINISH);
        // The length has to be taken from zs while the stream is still open, and it cuts off the
        // unused end of the buffer.
        out.resize(qsizetype(zs.total_out));
        deflateEnd(&zs);
        return out;
    }

    // Guards the routes, the request list, the fallback and the hostile reply.
    std::mutex m_mutex;
    // Path to body, with a flag telling whether the body is sent compressed.
    QMap<QByteArray, std::pair<QByteArray, bool>> m_routes;
    QList<QByteArray> m_requests;
    QByteArray m_fallback;
    std::optional<kiv::platform::net::testing::ScriptedReply> m_hostil;
    // Declared last so that it is built after, and destroyed before, the mutex and containers its
    // responder uses.
    kiv::platform::net::testing::FakeHttpsServer m_servidor;
};

// Only three states, fewer than the full 27, so the component does not take its state list as
// complete.
const QByteArray kEstados = R"([
 {"id":35,"sigla":"SP","nome":"São Paulo","regiao":{"id":3,"sigla":"SE","nome":"Sudeste"}},
 {"id":41,"sigla":"PR","nome":"Paraná","regiao":{"id":4,"sigla":"S","nome":"Sul"}},
 {"id":33,"sigla":"RJ","nome":"Rio de Janeiro","regiao":{"id":3,"sigla":"SE","nome":"Sudeste"}}
])";
// The towns are deliberately out of code order, and Adamantina has a null microrregiao, so its
// state can be found only through regiao-imediata.
const QByteArray kMunicipiosSP = R"([
 {"id":3550308,"nome":"São Paulo","microrregiao":{"mesorregiao":{"UF":{"id":35,"sigla":"SP"}}}},
 {"id":3509502,"nome":"Campinas","microrregiao":{"mesorregiao":{"UF":{"id":35,"sigla":"SP"}}}},
 {"id":3500105,"nome":"Adamantina","microrregiao":null,"regiao-imediata":{"regiao-intermediaria":{"UF":{"id":35,"sigla":"SP"}}}}
])";
const QByteArray kMunicipiosPR = R"([
 {"id":4106902,"nome":"Curitiba","microrregiao":{"mesorregiao":{"UF":{"id":41,"sigla":"PR"}}}}
])";

// ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper, not the
// calling test. The file is closed at the end of the scope, so its bytes are on disk before the
// component reads them.
void escrever(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A missing file and an empty one give the same result, so tests that care about existence ask
// QFile::exists.
QByteArray ler(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Members are destroyed in reverse order, so ibge goes before the directory and the server it
// points to.
struct Ambiente {
    FakeIbge fake;
    QTemporaryDir dir;
    TZUDaIBGE ibge;
    QString cache;
    Ambiente()
    {
        // The state list is served compressed, so tests that fetch it also cover decompression.
        fake.route("/api/v1/localidades/estados/", kEstados, true);
        fake.route("/api/v1/localidades/estados/35/municipios", kMunicipiosSP);
        fake.route("/api/v1/localidades/estados/41/municipios", kMunicipiosPR);
        cache = dir.filePath("ZUDaIBGE.txt");
        ibge.URLBase = fake.url();
        ibge.ArquivoCA = FakeIbge::ca();
        // Only the path is set here; no file exists until a test writes one or the component
        // saves.
        ibge.setCacheArquivo(cache);
    }
};

} // namespace

TEST(TZUDaIBGE, CacheRoundTripAgainstTheService)
{
    Ambiente a;
    // A cache holding SP: the state list comes from the service, SP's towns from the cache.
    escrever(a.cache, QByteArray("35|SP|S\xE3o Paulo|SE|Sudeste|248219,5|46000000\r\n"
                                 "3550308|S\xE3o Paulo|35|SP|1521.1|12000000\r\n"
                                 "3550308|broken line\r\n"));
    EXPECT_EQ(a.ibge.BuscarPorCodigo(3550308), 1);
    EXPECT_EQ(a.ibge.Cidades().at(0).Municipio, QStringLiteral("São Paulo"));
    EXPECT_DOUBLE_EQ(a.ibge.Cidades().at(0).Area, 1521.1);
    // The cache lacks states, so their list is fetched, but SP's towns are not.
    EXPECT_EQ(a.fake.requests(), QList<QByteArray>{"/api/v1/localidades/estados/"});
    // Find returns a position in the list, not the state code, and that position is what the index
    // operator takes.
    const int sp = a.ibge.ListaUFs().Find(35), pr = a.ibge.ListaUFs().Find(41);
    EXPECT_TRUE(a.ibge.ListaUFs()[sp].CidadesCarregadas);
    EXPECT_FALSE(a.ibge.ListaUFs()[pr].CidadesCarregadas);

    // PR's towns are fetched once and land in the cache beside SP's.
    EXPECT_EQ(a.ibge.BuscarPorUF("PR"), 1);
    // The second search, in lower case, must be answered from memory, so the request count below
    // stays at one.
    EXPECT_EQ(a.ibge.BuscarPorUF("pr"), 1);
    EXPECT_EQ(a.fake.requests().count("/api/v1/localidades/estados/41/municipios"), 1);
    // SP's row now ends in 0|0, because the fetched state list brings no area or population and
    // replaced the cached values. The broken line is gone, each state is followed by its own
    // towns, and RJ is absent since its towns were never loaded. Accents are single bytes.
    EXPECT_EQ(ler(a.cache), QByteArray("35|SP|S\xE3o Paulo|SE|Sudeste|0|0\r\n"
                                       "3550308|S\xE3o Paulo|35|SP|1521.1|12000000\r\n"
                                       "41|PR|Paran\xE1|S|Sul|0|0\r\n"
                                       "4106902|Curitiba|41|PR|0|0\r\n"));

    // A second component takes both states' towns from the cache.
    TZUDaIBGE outra;
    outra.URLBase = a.fake.url();
    outra.ArquivoCA = FakeIbge::ca();
    outra.setCacheArquivo(a.cache);
    // The second component may still ask for the state list, so only the requests made after this
    // point are examined, and only for town paths.
    const auto antes = a.fake.requests().size();
    EXPECT_EQ(outra.BuscarPorCodigo(4106902), 1);
    EXPECT_EQ(outra.Cidades().at(0).UF, QStringLiteral("PR"));
    EXPECT_EQ(outra.BuscarPorCodigo(3550308), 1);
    for (const QByteArray& r : a.fake.requests().mid(antes))
        EXPECT_FALSE(r.endsWith("/municipios")) << r.toStdString();
}

TEST(TZUDaIBGE, DownloadsAStateAndSearchesByName)
{
    Ambiente a;
    // A cache with only PR keeps the built-in list out of play, so SP's three towns must come from
    // the service.
    escrever(a.cache, QByteArray("41|PR|Paran\xE1|S|Sul|0|0\r\n4106902|Curitiba|41|PR|0|0\r\n"));
    EXPECT_EQ(a.ibge.BuscarPorcUF(35), 3);
    EXPECT_EQ(a.ibge.Cidades().at(0).CodMunicipio, 3500105);  // code order; UF from the newer region group
    EXPECT_EQ(a.ibge.Cidades().at(2).CodMunicipio, 3550308);

    // The last argument asks for the whole name. Case and accents count until
    // setIgnorarCaixaEAcentos is turned on, after which the same call finds the town; with false,
    // a part such as "camp" is enough.
    EXPECT_EQ(a.ibge.BuscarPorNome("SAO PAULO", "SP", true), 0);
    a.ibge.setIgnorarCaixaEAcentos(true);
    EXPECT_EQ(a.ibge.BuscarPorNome("SAO PAULO", "SP", true), 1);
    EXPECT_EQ(a.ibge.BuscarPorNome("camp", "SP", false), 1);
    EXPECT_EQ(a.ibge.BuscarPorNome("zzz", "SP", false), 0);
    // An unknown state raises an exception, unlike an unknown town name, which just gives 0.
    try {
        (void)a.ibge.BuscarPorNome("Curitiba", "XX", true);
        ADD_FAILURE();
    } catch (const EZUDaIBGEException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("UF XX não encontrada"));
    }
    try {
        (void)a.ibge.BuscarPorCodigo(0);
        ADD_FAILURE();
    } catch (const EZUDaIBGEException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Código do Município deve ser informado"));
    }
}

TEST(TZUDaIBGE, ExpiredCacheIsDeletedAndHandlersTakeOver)
{
    Ambiente a;
    escrever(a.cache, QByteArray("35|SP|S\xE3o Paulo|SE|Sudeste|0|0\r\n3550308|S\xE3o Paulo|35|SP|0|0\r\n"));
    QFile f(a.cache);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // setFileTime needs an open file, and nothing is written after it, as a later write would
    // renew the date. Ten days of age against a validity of five makes the cache expired.
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-10), QFileDevice::FileModificationTime));
    f.close();
    a.ibge.CacheDiasValidade = 5;
    a.ibge.CarregarCache();
    EXPECT_FALSE(QFile::exists(a.cache));
    // Expiry leaves the lists empty; the built-in list does not step in during this load.
    EXPECT_EQ(a.ibge.ListaUFs().Count(), 0);
    EXPECT_EQ(a.ibge.BuscarPorCodigo(3509502), 1);
    EXPECT_TRUE(QFile::exists(a.cache));

    TZUDaIBGE h;
    h.URLBase = a.fake.url();
    h.ArquivoCA = FakeIbge::ca();
    h.setCacheArquivo(a.cache);
    bool gravou = false;
    // Setting tratado to true makes the handler's lines replace the file. The file at that path
    // holds no PR towns, so finding Curitiba without a town request shows that the lines were
    // used.
    h.OnLerCache = [](QStringList& linhas, bool& tratado) {
        linhas << QStringLiteral("41|PR|Paraná|S|Sul|0|0") << QStringLiteral("4106902|Curitiba|41|PR|0|0");
        tratado = true;
    };
    h.OnGravarCache = [&](QStringList&, bool& tratado) {
        gravou = true;
        tratado = true;
    };
    EXPECT_EQ(h.BuscarPorCodigo(4106902), 1);
    EXPECT_EQ(a.fake.requests().count("/api/v1/localidades/estados/41/municipios"), 0);
    h.SalvarCache();
    EXPECT_TRUE(gravou);
}

TEST(TZUDaIBGE, SavingErrors)
{
    TZUDaIBGE ibge;
    QTemporaryDir dir;
    ibge.setCacheArquivo(dir.filePath("c.txt"));
    try {
        ibge.SalvarCache();
        ADD_FAILURE();
    } catch (const EZUDaIBGEException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Tabelas de UF não está na memória"));
    }
    // Adding a state alone passes the first check, so the second call gets as far as the missing
    // towns. The states are therefore checked before the towns.
    TZUDaIBGEUF uf;
    uf.setAsString(QStringLiteral("35|SP|São Paulo|SE|Sudeste|0|0"));
    ibge.ListaUFs().Add(uf);
    try {
        ibge.SalvarCache();
        ADD_FAILURE();
    } catch (const EZUDaIBGEException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Tabelas de Cidades não está na memória"));
    }
    EXPECT_THROW(uf.setAsString(QStringLiteral("35|SP|x")), EZUDaIBGEException);
    EXPECT_THROW(ibge.SalvarCidades(QStringLiteral("  ")), EZUDaIBGEException);
}

// A cached line whose code or population is no whole number is refused whole; an empty population is 0.
TEST(TZUDaIBGE, CacheLinesWithANonNumberAreRefused)
{
    TZUDaIBGEUF uf;
    // Spaces around the code are trimmed, a comma is accepted in the area, and the empty last
    // field gives a population of 0.
    uf.setAsString(QStringLiteral(" 35 |SP|São Paulo|SE|Sudeste|248219,5|"));
    EXPECT_EQ(uf.CodUF, 35);
    EXPECT_EQ(uf.Populacao, 0);
    TZUDaIBGECidade cidade;
    cidade.setAsString(QStringLiteral("3550308|São Paulo|35|SP||11451245"));
    EXPECT_EQ(cidade.CodMunicipio, 3550308);
    EXPECT_EQ(cidade.CodUF, 35);
    EXPECT_EQ(cidade.Populacao, 11451245);
    for (const char* linha : {"3x|SP|São Paulo|SE|Sudeste|0|0", "|SP|São Paulo|SE|Sudeste|0|0", "35|SP|São Paulo|SE|Sudeste|0|1.5"})
        EXPECT_THROW(uf.setAsString(QString::fromUtf8(linha)), EZUDaIBGEException) << linha;
    // Trimming works only at the ends: the inner space in "3 5" makes the line invalid.
    for (const char* linha : {"3550308|São Paulo|3 5|SP|0|0", "355030a|São Paulo|35|SP|0|0", "3550308|São Paulo|35|SP|0|-"})
        EXPECT_THROW(cidade.setAsString(QString::fromUtf8(linha)), EZUDaIBGEException) << linha;
    // The refused lines have not disturbed the code taken from the last good one.
    EXPECT_EQ(cidade.CodMunicipio, 3550308);
}

TEST(TZUDaIBGE, FirstFillFromTheBuiltInListNeedsNoNetwork)
{
    QTemporaryDir dir;
    TZUDaIBGE ibge;
    ibge.URLBase = QStringLiteral("https://127.0.0.1:1");  // nothing listens there
    ibge.setCacheArquivo(dir.filePath("ZUDaIBGE.txt"));
    // With no cache file the built-in list is loaded and then saved. It has all 27 states, so
    // nothing needs fetching; any attempt would fail at this address.
    EXPECT_EQ(ibge.BuscarPorCodigo(5300108), 1);
    EXPECT_EQ(ibge.Cidades().at(0).Municipio, QStringLiteral("Brasília"));
    EXPECT_EQ(ibge.ListaCidades().Count(), 5571);
    EXPECT_EQ(ibge.ListaUFs().Count(), 27);
    EXPECT_EQ(ibge.BuscarPorcUF(53), 1);
    EXPECT_TRUE(QFile::exists(dir.filePath("ZUDaIBGE.txt")));

    // The shared instance of the look-ups answers from it.
    QString uf, nome;
    // uf and nome are both outputs, with the directory of the saved cache passed between them.
    ObterUFMunicipioPorCodigo(2605459, uf, dir.path(), nome, true);
    EXPECT_EQ(uf, QStringLiteral("PE"));
    EXPECT_EQ(nome, QStringLiteral("Fernando de Noronha"));
    EXPECT_EQ(ObterCodigoMunicipioPorNome(QStringLiteral("Rio de Janeiro"), QStringLiteral("RJ"), dir.path()), 3304557);
}

TEST(TZUDaIBGE, EveryBuiltInCodeFollowsTheCheckDigitRule)
{
    QTemporaryDir dir;
    TZUDaIBGE ibge;
    ibge.setCacheArquivo(dir.filePath("c.txt"));
    // No file exists at this path, so loading the cache brings in the built-in list without any
    // look-up.
    ibge.CarregarCache();
    int invalidos = 0;
    // Failures are counted instead of asserted one by one, so a broken rule gives one message and
    // not thousands.
    for (qsizetype i = 0; i < ibge.ListaCidades().Count(); ++i)
        invalidos += ValidarCodigoMunicipio(ibge.ListaCidades()[i].CodMunicipio) ? 0 : 1;
    EXPECT_EQ(invalidos, 0);
}

TEST(TZUDaIBGE, ServiceErrorsReachTheCaller)
{
    Ambiente a;
    a.fake.route("/api/v1/localidades/estados/", "", false);
    escrever(a.cache, QByteArray("35|SP|S\xE3o Paulo|SE|Sudeste|0|0\r\n3550308|S\xE3o Paulo|35|SP|0|0\r\n"));
    TZUDaIBGE ibge;
    // The extra path segment matches no route and no fallback is set, so the fake answers 404,
    // which must surface as the component's own exception.
    ibge.URLBase = a.fake.url() + QStringLiteral("/nada");
    ibge.ArquivoCA = FakeIbge::ca();
    ibge.setCacheArquivo(a.cache);
    EXPECT_THROW(ibge.ObterUFs(), EZUDaIBGEException);
}

// A service that never stops, announces 600 MB or sends a gzip bomb is refused quickly, the bound said.
TEST(TZUDaIBGE, RepliesPastTheBoundAreRefusedQuickly)
{
    namespace t = kiv::platform::net::testing;
    // The expected texts are built from the library's limits, so they follow when a limit changes.
    const QString corpo = QStringLiteral("Resposta maior que %1 bytes").arg(kiv::platform::net::kDefaultMaxBodyBytes);
    // Two limits apply. The first two replies are too large as received, while the gzip bomb is
    // stopped by the separate limit on its decompressed size and so gives another message.
    const struct {
        const char* nome;
        t::ScriptedReply resposta;
        QString erro;
    } casos[] = {
        {"endless chunks", t::endlessChunkedReply(), QStringLiteral("Erro de comunicação com o IBGE: ") + corpo},
        {"600 MB", t::hugeReply(), QStringLiteral("Erro de comunicação com o IBGE: ") + corpo},
        {"gzip bomb", t::gzipBombReply(),
         QStringLiteral("Erro ao descompactar a resposta do IBGE: Resposta descompactada maior que %1 bytes")
             .arg(kiv::platform::net::kDefaultMaxInflatedBytes)},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each case gets its own server, cache and component, so a refused reply cannot affect the
        // next.
        Ambiente a;
        escrever(a.cache, QByteArray("41|PR|Paran\xE1|S|Sul|0|0\r\n4106902|Curitiba|41|PR|0|0\r\n"));
        a.fake.hostil(caso.resposta);
        // steady_clock never jumps when the system time is adjusted, so the limit of ten seconds
        // below measures real elapsed time.
        const auto inicio = std::chrono::steady_clock::now();
        try {
            (void)a.ibge.BuscarPorcUF(35);
            ADD_FAILURE() << "the reply was taken";
        } catch (const EZUDaIBGEException& e) {
            EXPECT_EQ(e.message(), caso.erro);
        }
        EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(10));
    }
}

// Only https is spoken, and only to a server whose certificate chains to a trusted authority.
TEST(TZUDaIBGE, PlainHttpAndAnUntrustedServerAreRefused)
{
    Ambiente a;
    // Returns the text of the exception, or an empty string if the call succeeded, which then
    // fails the startsWith checks.
    const auto mensagem = [](TZUDaIBGE& ibge) {
        try {
            ibge.ObterUFs();
        } catch (const EZUDaIBGEException& e) {
            return e.message();
        }
        return QString();
    };
    TZUDaIBGE claro;
    claro.URLBase = a.fake.url().replace(QStringLiteral("https://"), QStringLiteral("http://"));
    claro.ArquivoCA = FakeIbge::ca();
    // The built-in list is turned off so that it cannot answer in place of the service and hide
    // the refusal.
    claro.UsarTabelaInicial = false;
    claro.setCacheArquivo(a.cache);
    EXPECT_TRUE(mensagem(claro).startsWith(QStringLiteral("Erro de comunicação com o IBGE"))) << mensagem(claro).toStdString();
    // This component differs from a working one in having no ArquivoCA, so the test authority is
    // unknown to it.
    TZUDaIBGE semAutoridade;
    semAutoridade.URLBase = a.fake.url();
    semAutoridade.UsarTabelaInicial = false;
    semAutoridade.setCacheArquivo(a.cache);
    EXPECT_TRUE(mensagem(semAutoridade).startsWith(QStringLiteral("Erro de comunicação com o IBGE")));
    // The fake records a request before choosing its answer, so an empty list shows that both
    // attempts ended before any HTTP request was handled.
    EXPECT_TRUE(a.fake.requests().isEmpty()) << "nothing reached the service";
    a.ibge.UsarTabelaInicial = false;
    // The same server accepts https with the right authority, which shows that the refusals above
    // came from the scheme and the certificate.
    EXPECT_NO_THROW(a.ibge.ObterUFs());
    EXPECT_EQ(a.fake.requests().size(), 1);
}

TEST(TZUDaIBGE, TownStatisticsGoInRequestsOf25AndSaveOnce)
{
    Ambiente a;
    QByteArray towns = "[";
    // Codes rise in steps of ten, from 3500001 to 3500591, so each stays distinct when its last
    // digit is dropped to form the six-digit locality.
    for (int i = 0; i < 60; ++i)
        towns += (i ? "," : "") + QByteArray("{\"id\":") + QByteArray::number(3500000 + i * 10 + 1) +
                 ",\"nome\":\"T" + QByteArray::number(i) +
                 "\",\"microrregiao\":{\"mesorregiao\":{\"UF\":{\"id\":35,\"sigla\":\"SP\"}}}}";
    towns += "]";
    a.fake.route("/api/v1/localidades/estados/35/municipios", towns);
    // Localities are six-digit codes; the last period counts.
    a.fake.fallback(R"([{"id":29167,"res":[{"localidade":350000,"res":{"2010":"1.5","2022":"2.25"}}]},
                        {"id":29171,"res":[{"localidade":350000,"res":{"2022":"1234.9"}}]}])");
    escrever(a.cache, QByteArray("41|PR|Paran\xE1|S|Sul|0|0\r\n4106902|Curitiba|41|PR|0|0\r\n"));
    int gravacoes = 0;
    // The handler only counts and leaves its flag alone, so the component still writes the file
    // that the last check reads.
    a.ibge.OnGravarCache = [&](QStringList&, bool&) { ++gravacoes; };
    a.ibge.ObterEstatisticasCidadesUF(35);
    QList<QByteArray> stats;
    for (const QByteArray& r : a.fake.requests())
        if (r.startsWith("/api/v1/pesquisas/indicadores/29167|29171/resultados/"))
            stats.append(r);
    // Sixty towns in groups of 25 make requests for 25, 25 and 10.
    ASSERT_EQ(stats.size(), 3);
    // One bar separates the two indicator numbers, and one more stands for each town in the
    // request.
    EXPECT_EQ(stats[0].count('|'), 1 + 25);
    EXPECT_EQ(stats[2].count('|'), 1 + 10);
    // One save after the town download, one per request (handler only), one at the end.
    EXPECT_EQ(gravacoes, 1 + 3 + 1);
    EXPECT_EQ(a.ibge.BuscarPorCodigo(3500001), 1);
    EXPECT_DOUBLE_EQ(a.ibge.Cidades().at(0).Area, 2.25);
    // The fraction is cut off, not rounded: 1234.9 gives 1234.
    EXPECT_EQ(a.ibge.Cidades().at(0).Populacao, 1234);
    EXPECT_TRUE(ler(a.cache).contains("3500001|T0|35|SP|2.25|1234"));
}

TEST(TZUDaIBGE, NameSearchOverAllStatesLoadsEveryTown)
{
    Ambiente a;
    a.ibge.UsarTabelaInicial = false;
    // Joins two JSON arrays into one: the closing bracket of the first and the opening bracket of
    // the second are removed and a comma is put between, giving 3 + 1 towns.
    a.fake.route("/api/v1/localidades/municipios", kMunicipiosSP.chopped(1) + "," + kMunicipiosPR.mid(1));
    EXPECT_EQ(a.ibge.BuscarPorNome("Curitiba"), 1);
    EXPECT_EQ(a.ibge.Cidades().at(0).CodMunicipio, 4106902);
    EXPECT_EQ(a.ibge.ListaCidades().Count(), 4);
    // Every state is marked loaded, so a look-up by code needs no further download.
    const auto antes = a.fake.requests().size();
    EXPECT_EQ(a.ibge.BuscarPorCodigo(3509502), 1);
    EXPECT_EQ(a.fake.requests().size(), antes + 1);  // only the state list again (fewer than 27)
    EXPECT_TRUE(ler(a.cache).contains("4106902|Curitiba|41|PR|0|0"));
}
