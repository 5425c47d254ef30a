// The customer push against a local store speaking its API over HTTPS (a test authority the client must
// verify), on a throwaway database: what the store receives, what it is left holding, and the mark.
#include "store-sync/ClienteLoja.h"

#include "platform/crypto/SecretProtector.h"
#include "platform/crypto/testing/TestPki.h"
#include "platform/db/Connection.h"
#include "platform/db/MemDataset.h"
#include "platform/net/testing/FakeHttpsServer.h"
#include "shell/DataModules.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <mutex>

// GoogleTest finds PrintTo by argument-dependent lookup, so the overloads must sit in the
// namespace of the Qt types. The macros open that namespace when Qt is built with one and expand
// to nothing otherwise.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace kiv::store_sync {
namespace {

using platform::crypto::testing::TlsTestPki;
using platform::net::testing::FakeHttpsServer;
using platform::net::testing::RecordedRequest;
using platform::net::testing::ScriptedReply;

// Built on first use and then shared, so the store's certificate and the authority file given to
// the client come from the same set.
const TlsTestPki& pki()
{
    static const TlsTestPki instance(QStringLiteral("AC LOJA TESTE"), QStringLiteral("CLIENTE TESTE"));
    return instance;
}

// The fake store demands this in the "senha" header, and the tests search bodies, paths and error
// texts for it, so it must stay a text that no other test data contains.
constexpr const char* kSenhaApi = "codigo-da-loja-7";

QByteArray json(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

ScriptedReply resposta(int status, const QByteArray& corpo)
{
    ScriptedReply r;
    r.status = status;
    r.body = corpo;
    return r;
}

// A reply that closes the connection instead of answering, for the case where the client gets no
// HTTP status at all.
ScriptedReply queda()
{
    ScriptedReply r;
    r.dropConnection = true;
    return r;
}

// The store: customers and delivery addresses kept as the API writes them, under "/api/".
class LojaFalsa {
public:
    // The responder captures this, so the object must stay where it was built for as long as the
    // server may call it.
    LojaFalsa() : servidor(pki().server.certificate, pki().server.key)
    {
        servidor.setResponder([this](const RecordedRequest& r) { return responde(r); });
    }

    // The trailing "/api/" belongs to the base address: responde() cuts exactly that prefix off
    // before it compares resource names.
    QString url() const { return servidor.url(QStringLiteral("/api/")); }

    // A reply in place of the store's own for the n-th request (0-based).
    void substitui(int pedido, ScriptedReply r)
    {
        // The number counts requests from the creation of this store, whichever resource they ask
        // for, so the replacement must be in place before its request arrives.
        std::lock_guard g(m);
        trocas.insert(pedido, std::move(r));
    }
    QList<QJsonObject> clientesGuardados() const
    {
        std::lock_guard g(m);
        return clientes;
    }
    QList<QJsonObject> enderecosGuardados() const
    {
        std::lock_guard g(m);
        return enderecos;
    }
    void guardaCliente(const QJsonObject& c)
    {
        std::lock_guard g(m);
        QJsonObject o = c;
        // Numbered as a POST would number it: the first customer gets 100, the second 101. An
        // id_cliente passed in by the test is overwritten.
        o.insert(QStringLiteral("id_cliente"), QString::number(100 + clientes.size()));
        clientes << o;
    }
    void guardaEndereco(const QJsonObject& e)
    {
        std::lock_guard g(m);
        enderecos << e;
    }
    // "METHOD path" of every request, in order.
    QStringList pedidos() const
    {
        QStringList out;
        // The path keeps its query string and percent-encoding, so the tests can compare exactly
        // what was sent, such as cpf=11.222.333%2F0001-81.
        for (const auto& r : servidor.requests())
            out << QString::fromUtf8(r.method + ' ' + r.path);
        return out;
    }
    // An index past the last request, or a body that is not a JSON object, gives an empty object
    // rather than a crash; a test that expects a key then fails on its comparison.
    QJsonObject corpo(int i) const { return QJsonDocument::fromJson(servidor.requests().value(i).body).object(); }
    QByteArray corpoBruto(int i) const { return servidor.requests().value(i).body; }

    FakeHttpsServer servidor;

private:
    ScriptedReply responde(const RecordedRequest& r)
    {
        // Held for the whole reply, because the counter, the replacements and both lists are also
        // reached from the test through the accessors.
        std::lock_guard g(m);
        const int n = contador++;
        // Replacements come before the access-code check and before any change to the lists, so a
        // replaced create leaves the store without the customer.
        if (trocas.contains(n))
            return trocas.value(n);
        if (r.header("senha") != kSenhaApi)
            return resposta(401, json({{"status", "ERRO"}, {"erro", "Acesso negado"}}));
        const QString caminho = QString::fromUtf8(r.path);
        // "/api/clientes?cpf=1" loses its query in section(), then five characters in mid(),
        // leaving "clientes".
        const QString recurso = caminho.section(QLatin1Char('?'), 0, 0).mid(5);  // after "/api/"
        const QUrlQuery q(caminho.section(QLatin1Char('?'), 1));
        const QJsonObject corpo = QJsonDocument::fromJson(r.body).object();
        // The count goes out as text, "1" rather than 1, so the client has to read numbers written
        // as strings.
        const auto lista = [](const QList<QJsonObject>& achados) {
            QJsonArray a;
            for (const auto& o : achados)
                a << o;
            return json({{"status", "OK"}, {"contagem", QString::number(achados.size())}, {"lista", a}});
        };
        if (r.method == "GET" && recurso == u"clientes") {
            QList<QJsonObject> achados;
            // The value is fully decoded before comparing: a CNPJ arrives with %2F for its slash
            // and would otherwise never equal the stored document.
            for (const auto& c : clientes)
                if (c.value(QStringLiteral("cpf")).toString() == q.queryItemValue(QStringLiteral("cpf"), QUrl::FullyDecoded))
                    achados << c;
            return resposta(200, lista(achados));
        }
        if (r.method == "POST" && recurso == u"clientes") {
            QJsonObject o = corpo;
            // Taken before the append, so the first customer created in an empty store is 100.
            const QString id = QString::number(100 + clientes.size());
            o.insert(QStringLiteral("id_cliente"), id);
            clientes << o;
            // The id is a number here but text in the lookup and in the PUT reply, so the client
            // must accept both forms.
            return resposta(200, json({{"status", "OK"}, {"id_cliente", id.toInt()}}));
        }
        if (r.method == "PUT" && recurso.startsWith(QLatin1String("clientes/"))) {
            const QString id = recurso.section(QLatin1Char('/'), 1);
            for (auto& c : clientes)
                if (c.value(QStringLiteral("id_cliente")).toString() == id) {
                    // Merges instead of replacing: keys missing from the body keep their stored
                    // values, so a body holding only "status" leaves the name and id_cliente as
                    // they were.
                    for (auto it = corpo.begin(); it != corpo.end(); ++it)
                        c.insert(it.key(), it.value());
                    return resposta(200, json({{"status", "OK"}, {"id_cliente", id}}));
                }
            return resposta(404, json({{"status", "ERRO"}, {"erro", "Cliente inexistente"}}));
        }
        if (r.method == "GET" && recurso == u"clientes_entrega") {
            QList<QJsonObject> achados;
            // Addresses are found by the customer they belong to; they get no id of their own.
            for (const auto& e : enderecos)
                if (e.value(QStringLiteral("id_cliente")).toString() == q.queryItemValue(QStringLiteral("id_cliente")))
                    achados << e;
            return resposta(200, lista(achados));
        }
        if (r.method == "POST" && recurso == u"clientes_entrega") {
            // Appended without looking for an existing one, so a client that posted again instead
            // of updating would show up in the number of stored addresses.
            enderecos << corpo;
            return resposta(200, json({{"status", "OK"}}));
        }
        if (r.method == "PUT" && recurso.startsWith(QLatin1String("clientes_entrega/"))) {
            const QString id = recurso.section(QLatin1Char('/'), 1);
            // The id in the path is the customer's. The first matching address is replaced whole,
            // so the body must carry id_cliente again for later lookups to find it.
            for (auto& e : enderecos)
                if (e.value(QStringLiteral("id_cliente")).toString() == id) {
                    e = corpo;
                    return resposta(200, json({{"status", "OK"}}));
                }
            return resposta(404, json({{"status", "ERRO"}, {"erro", "Endereço inexistente"}}));
        }
        return resposta(404, json({{"status", "ERRO"}, {"erro", "Recurso desconhecido"}}));
    }

    // Mutable so that the const accessors can lock it too.
    mutable std::mutex m;
    // Index of the next request, counted from 0; it also advances for replaced and refused
    // requests.
    int contador = 0;
    QMap<int, ScriptedReply> trocas;
    QList<QJsonObject> clientes;
    QList<QJsonObject> enderecos;
};

// Gives each test its own database, key folder, fake store and a configuration pointing at that
// store. The path of a push is envia(), then the HTTPS requests to loja, then the mark that
// marca() reads back.
class ClienteLoja : public ::testing::Test {
protected:
    // The key has to exist before guardaSenha() protects the two passwords further down.
    ClienteLoja()
    {
        (void)segredos.createSiteKey();
        // Each row stands for one decision: 1 has a CPF, 2 only a CNPJ, 3 to 5 no usable document,
        // 6 is inactive and 7 is not meant for the site.
        banco.sql("insert into clientes (id_cliente, nome, cpf, cgc, ativo, site, login, segmento, endereco, numero, complemento,"
                  " bairro, cidade, uf, cep, telefone1) values"
                  " (1, 'ANA \"A\" SILVA', '123.456.789-09', null, 'SIM', 'SIM', 'ana@exemplo.com', 4, 'RUA A', '10', 'AP 2',"
                  "  'CENTRO', 'SANTA BÁRBARA D''OESTE', 'SP', '13450-000', '(19)99999-0000'),"
                  " (2, 'EMPRESA', '', '11.222.333/0001-81', 'SIM', 'SIM', 'e@x.com', null, 'AV B', '200', null, 'JD', 'CAMPINAS',"
                  "  'SP', '13000-000', null),"
                  " (3, 'ZEROS', '00000000000', null, 'SIM', 'SIM', null, null, null, null, null, null, null, null, null, null),"
                  " (4, 'ZEROS FORMATADO', '000.000.000-00', null, 'SIM', 'SIM', null, null, null, null, null, null, null, null, null, null),"
                  " (5, 'SEM DOCUMENTO', null, '  ', 'SIM', 'SIM', null, null, null, null, null, null, null, null, null, null),"
                  " (6, 'INATIVO', '987.654.321-00', null, 'NAO', 'SIM', null, null, null, null, null, null, null, null, null, null),"
                  " (7, 'FORA DO SITE', '111.222.333-96', null, 'SIM', 'NAO', null, null, null, null, null, null, null, null, null, null)");
        guardaSenha(1, QStringLiteral("SEGREDO abc"));
        guardaSenha(2, QStringLiteral("ÁBC-XYZ"));
        config.configurada = true;
        config.url = loja.url();
        config.senha = QString::fromLatin1(kSenhaApi);
        config.https.caFile = pki().caFile;
        // Counts the pauses instead of waiting, which keeps the tests quick and lets them check
        // how often the client paused.
        config.pausa = [this] { ++pausas; };
        // A fixed clock makes data_cadastro and the mark predictable; the single-digit hour,
        // minute and second also show that they are padded, as 07:05:09.
        config.agora = [] { return QDateTime(QDate(2026, 12, 28), QTime(7, 5, 9)); };
    }

    void guardaSenha(int id, const QString& senha)
    {
        // Stored protected as a database value, the form in which the push expects to find the
        // password; a plain text here would not exercise the decryption.
        conn().execSql(QStringLiteral("update clientes set senha = :s where id_cliente = :id"),
                       {{QStringLiteral("s"), segredos.protect(senha, platform::crypto::SecretKind::DatabaseValue)},
                        {QStringLiteral("id"), id}});
    }
    platform::db::Connection& conn() { return banco.dm->dmgeral->UniConnection1; }
    QString marca(int id)
    {
        // A null mark is turned into an empty text, so comparing with QString() means "not
        // marked".
        return banco.value(QStringLiteral("select coalesce(atualizado_site::text, '') from clientes where id_cliente = %1")
                               .arg(id)
                               .toUtf8()
                               .constData());
    }
    QStringList envia(int id, bool senha = false) { return envia_cliente_loja(conn(), config, segredos, id, senha); }

    shell::testing::BancoTeste banco {QStringLiteral("loja_clientes")};
    QTemporaryDir pasta;
    // Must be declared after pasta: members are initialised in declaration order, and this one
    // takes the folder's path.
    platform::crypto::SecretProtector segredos {pasta.path()};
    LojaFalsa loja;
    ConfiguracaoLoja config;
    int pausas = 0;
};

// The push answers with two texts, a status and a message. Both are empty on success; a failure
// has "ERRO" and the reason.
const QStringList kSucesso {QString(), QString()};

TEST_F(ClienteLoja, NovoClienteCriadoComEnderecoCabecalhosEMarca)
{
    EXPECT_EQ(envia(1), kSucesso);
    // The order matters: the address requests need the id 100, which is known only once the
    // customer has been created.
    EXPECT_EQ(loja.pedidos(), (QStringList {"GET /api/clientes?cpf=123.456.789-09", "POST /api/clientes",
                                            "GET /api/clientes_entrega?id_cliente=100", "POST /api/clientes_entrega"}));
    EXPECT_EQ(pausas, 4);  // one before every request
    // Request 0 is the lookup, so index 1 is the create, the first request with a body.
    const auto pedido = loja.servidor.requests().at(1);
    EXPECT_EQ(pedido.header("senha"), QByteArray(kSenhaApi));
    EXPECT_EQ(pedido.header("Accept"), QByteArray("application/json, text/plain; q=0.9, text/html;q=0.8,"));
    EXPECT_EQ(pedido.header("Accept-Charset"), QByteArray("UTF-8, *;q=0.8"));
    EXPECT_TRUE(pedido.header("Content-Type").startsWith("application/json"));
    EXPECT_TRUE(loja.servidor.requests().at(0).body.isEmpty());
    // Keys in the order written, whatever the flag says for a new customer; the digest of "segredo abc".
    EXPECT_EQ(loja.corpoBruto(1),
              QByteArray("{\"status\":\"ATIVO\",\"data_cadastro\":\"2026-12-28 07:05:09\","
                         "\"senha\":\"909da6b87befb2b22ad26b5a4c58232d\",\"email\":\"ana@exemplo.com\",\"cod_ant\":\"1\","
                         "\"nome\":\"ANA \\\"A\\\" SILVA\",\"cpf\":\"123.456.789-09\",\"ramo_atividade\":\"4\","
                         "\"endereco\":\"RUA A\",\"numero\":\"10\",\"complemento\":\"AP 2\",\"bairro\":\"CENTRO\","
                         "\"cidade\":\"SANTA BÁRBARA D'OESTE\",\"uf\":\"SP\",\"celular\":\"(19)99999-0000\"}"));
    // The address carries the postal code, which the customer body does not, and names its owner
    // by the id the store has just given, as text. Key order plays no part in this comparison.
    EXPECT_EQ(loja.corpo(3), (QJsonObject {{"id_cliente", "100"}, {"endereco", "RUA A"}, {"numero", "10"}, {"complemento", "AP 2"},
                                           {"bairro", "CENTRO"}, {"cidade", "SANTA BÁRBARA D'OESTE"}, {"cep", "13450-000"},
                                           {"uf", "SP"}}));
    EXPECT_EQ(marca(1), QStringLiteral("2026-12-28"));
    // The access code travels in its header alone.
    for (const auto& r : loja.servidor.requests())
        EXPECT_FALSE(r.body.contains(kSenhaApi) || r.path.contains(kSenhaApi));
}

TEST_F(ClienteLoja, ClienteConhecidoAtualizadoSenhaSoComAMarcaEEnderecoAtualizado)
{
    struct Caso {
        bool enviaSenha;
        bool levaSenha;
    };
    // Both rounds use the same store, so only the first push of the first round creates the
    // customer; later ones find it.
    for (const Caso c : {Caso {false, false}, Caso {true, true}}) {
        SCOPED_TRACE(c.enviaSenha);
        // Brings the store to the state with the old address before the push under test.
        ASSERT_EQ(envia(1), kSucesso);
        // Clearing the mark as well makes the later check prove that the second push set it, not
        // the first.
        conn().execSql(QStringLiteral("update clientes set endereco = 'RUA NOVA', atualizado_site = null where id_cliente = 1"));
        // Requests accumulate over the rounds: 4 have been made at this point in the first round
        // and 12 in the second, so the checks look only past this index.
        const int antes = static_cast<int>(loja.pedidos().size());
        EXPECT_EQ(envia(1, c.enviaSenha), kSucesso);
        EXPECT_EQ(loja.pedidos().mid(antes),
                  (QStringList {"GET /api/clientes?cpf=123.456.789-09", "PUT /api/clientes/100",
                                "GET /api/clientes_entrega?id_cliente=100", "PUT /api/clientes_entrega/100"}));
        // The lookup is at antes and the PUT right after it. An update must not send the
        // registration date, and it sends the password only when asked to.
        const QJsonObject corpo = loja.corpo(antes + 1);
        EXPECT_FALSE(corpo.contains(QStringLiteral("data_cadastro")));
        EXPECT_EQ(corpo.contains(QStringLiteral("senha")), c.levaSenha);
        // Re-runs change what the store holds, never how many.
        EXPECT_EQ(loja.clientesGuardados().size(), 1);
        ASSERT_EQ(loja.enderecosGuardados().size(), 1);
        EXPECT_EQ(loja.enderecosGuardados().at(0).value(QStringLiteral("endereco")).toString(), QStringLiteral("RUA NOVA"));
        EXPECT_EQ(marca(1), QStringLiteral("2026-12-28"));
        // Puts the old address back so that "RUA NOVA" is a real change in the next round too.
        conn().execSql(QStringLiteral("update clientes set endereco = 'RUA A' where id_cliente = 1"));
    }
}

TEST_F(ClienteLoja, ClienteQueALojaTemDuasVezesAtualizadoUmaVez)
{
    // Both entries share one document and get the ids 100 and 101, so the lookup answers with a
    // count of 2. The client takes the first of the list and leaves the other untouched.
    loja.guardaCliente({{"cpf", "123.456.789-09"}, {"nome", "ANA 1"}});
    loja.guardaCliente({{"cpf", "123.456.789-09"}, {"nome", "ANA 2"}});
    EXPECT_EQ(envia(1), kSucesso);
    EXPECT_EQ(loja.pedidos().value(1), QStringLiteral("PUT /api/clientes/100"));
    const auto guardados = loja.clientesGuardados();
    ASSERT_EQ(guardados.size(), 2);
    EXPECT_EQ(guardados.at(0).value(QStringLiteral("nome")).toString(), QStringLiteral("ANA \"A\" SILVA"));
    EXPECT_EQ(guardados.at(1).value(QStringLiteral("nome")).toString(), QStringLiteral("ANA 2"));
}

TEST_F(ClienteLoja, CnpjQuandoNaoHaCpfComSenhaDigeridaSoNasLetrasAZ)
{
    // Customer 2 has an empty CPF, not a null one, and the push must still fall back to the CNPJ.
    // The slash is encoded in the query but plain in the body, where the CNPJ travels under the
    // key "cpf".
    EXPECT_EQ(envia(2), kSucesso);
    EXPECT_EQ(loja.pedidos().value(0), QStringLiteral("GET /api/clientes?cpf=11.222.333%2F0001-81"));
    EXPECT_EQ(loja.corpo(1).value(QStringLiteral("cpf")).toString(), QStringLiteral("11.222.333/0001-81"));
    // Pins the digest of a password with an accented capital and a hyphen, so a change in how
    // letters are lowercased or encoded before hashing shows up here.
    EXPECT_EQ(loja.corpo(1).value(QStringLiteral("senha")).toString(), QStringLiteral("13f906ec339d92fd1bc7d4021a60c83b"));
}

TEST_F(ClienteLoja, RetiradaDaLoja)
{
    // Gets the id 100, the one expected in the PUT below.
    loja.guardaCliente({{"cpf", "987.654.321-00"}, {"nome", "INATIVO"}, {"status", "ATIVO"}});
    struct Caso {
        int id;
        QStringList pedidos;
    };
    // Neither case asks for the delivery address: a customer leaving the store needs the lookup
    // and, if found, one update.
    const Caso casos[] = {
        {6, {"GET /api/clientes?cpf=987.654.321-00", "PUT /api/clientes/100"}},
        // Unknown to the store: only marked.
        {7, {"GET /api/clientes?cpf=111.222.333-96"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id);
        const int antes = static_cast<int>(loja.pedidos().size());
        EXPECT_EQ(envia(c.id), kSucesso);
        EXPECT_EQ(loja.pedidos().mid(antes), c.pedidos);
        EXPECT_EQ(marca(c.id), QStringLiteral("2026-12-28"));
    }
    // Request 1 is the PUT of the first case. The body holds the status alone, so nothing else the
    // store keeps about the customer is overwritten.
    EXPECT_EQ(loja.corpoBruto(1), QByteArray("{\"status\":\"INATIVO\"}"));
    // Customer 7 was not created just to be made inactive.
    EXPECT_EQ(loja.clientesGuardados().size(), 1);
}

TEST_F(ClienteLoja, RecusasAntesDeQualquerPedido)
{
    struct Caso {
        const char* nome;
        int id;
        // Left empty where the configuration stays valid and the customer itself is the reason for
        // the refusal.
        std::function<void(ConfiguracaoLoja&)> ajusta;
        const char* mensagem;
    };
    // A document of nothing but zeros counts as missing, with or without punctuation, and so does
    // a blank CNPJ. The last three cases use customer 1, who is otherwise valid, so that only the
    // setting can cause the refusal.
    const Caso casos[] = {
        {"eleven zeros", 3, {}, "Cliente sem CPF/CNPJ"},
        {"zeros with punctuation", 4, {}, "Cliente sem CPF/CNPJ"},
        {"no document", 5, {}, "Cliente sem CPF/CNPJ"},
        {"no such customer", 99, {}, "Cliente não encontrado"},
        {"no store-API row", 1, [](ConfiguracaoLoja& c) { c.configurada = false; }, "API não configurada"},
        {"plain HTTP", 1, [](ConfiguracaoLoja& c) { c.url.replace(QStringLiteral("https://"), QStringLiteral("http://")); },
         "O endereço da API da loja deve começar com https://"},
        {"no access code", 1, [](ConfiguracaoLoja& c) { c.senha.clear(); },
         "Senha de acesso da API da loja não configurada (conf.ini, [LOJA] SENHA_API)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case alters the shared configuration, so it is restored afterwards; otherwise one
        // broken setting would leak into the next case.
        ConfiguracaoLoja antes = config;
        if (c.ajusta)
            c.ajusta(config);
        EXPECT_EQ(envia(c.id), (QStringList {QStringLiteral("ERRO"), QString::fromUtf8(c.mensagem)}));
        config = antes;
        // Customer 99 has no row from which a mark could be read.
        if (c.id != 99) {
            EXPECT_EQ(marca(c.id), QString());
        }
    }
    // Checked once after the loop, as the cases with an untouched address would all have reached
    // this same store.
    EXPECT_TRUE(loja.pedidos().isEmpty());
}

// Each failure at each step: the message, no mark, and nothing after the step sent.
TEST_F(ClienteLoja, FalhasNoMeioNaoMarcamEDizemPorque)
{
    const auto criado = [](const QJsonValue& id) { return json({{"status", "OK"}, {"id_cliente", id}}); };
    const auto contagem = [](const QJsonValue& n) { return json({{"status", "OK"}, {"contagem", n}, {"lista", QJsonArray {}}}); };
    // Far longer than the 300 characters kept of an error text, so the cut is certain to apply.
    const QString longo = QString(5000, QLatin1Char('x'));
    struct Caso {
        const char* nome;
        // Index of the request whose reply is replaced: 0 customer lookup, 1 create, 2 address
        // lookup, 3 address create. In these cases pedidosFeitos is one more, meaning that nothing
        // follows the failed step.
        int pedido;
        ScriptedReply resposta;
        // Left empty where the text after the fixed prefix comes from the network layer; only the
        // prefix is compared then.
        QString mensagem;
        int pedidosFeitos;
    };
    // A status other than "OK" is a refusal even with HTTP 200. In the bounded text the line break
    // and the tab each become one space, so "linha 1 linha 2 " takes 16 characters, 284 x follow
    // to make 300, and the ellipsis comes on top.
    const Caso casos[] = {
        {"lookup refused", 0, resposta(200, json({{"status", "ERRO"}, {"erro", "Serviço em manutenção"}})), "Serviço em manutenção", 1},
        {"create refused", 1, resposta(200, json({{"status", "ERRO"}, {"erro", "E-mail já cadastrado"}})), "E-mail já cadastrado", 2},
        {"address lookup refused", 2, resposta(500, json({{"status", "FALHA"}, {"erro", "Banco fora"}})), "Banco fora", 3},
        {"address create refused", 3, resposta(200, json({{"status", "ERRO"}, {"erro", "CEP inválido"}})), "CEP inválido", 4},
        {"refusal without a text", 1, resposta(503, json({{"status", "ERRO"}})), "A loja recusou o pedido (HTTP 503)", 2},
        {"error text with line breaks, bounded", 0, resposta(200, json({{"status", "ERRO"}, {"erro", QJsonValue(QStringLiteral("linha 1\r\nlinha 2\t") + longo)}})),
         "linha 1 linha 2 " + QString(300 - 16, QLatin1Char('x')) + QStringLiteral("…"), 1},
        {"reply not JSON", 0, resposta(502, "<html>Bad gateway</html>"), "Resposta inválida da loja (HTTP 502)", 1},
        {"connection dropped", 1, queda(), "", 2},
        {"id of letters", 1, resposta(200, criado("abc")), "Resposta inválida da loja: \"id_cliente\" = \"abc\"", 2},
        {"negative id", 1, resposta(200, criado(-5)), "Resposta inválida da loja: \"id_cliente\" = \"-5\"", 2},
        {"zero id", 1, resposta(200, criado("0")), "Resposta inválida da loja: \"id_cliente\" = \"0\"", 2},
        {"id past the integer", 1, resposta(200, criado("99999999999")), "Resposta inválida da loja: \"id_cliente\" = \"99999999999\"", 2},
        {"fractional id", 1, resposta(200, criado(1.5)), "Resposta inválida da loja: \"id_cliente\" = \"1.5\"", 2},
        {"exponent id", 1, resposta(200, criado("1e3")), "Resposta inválida da loja: \"id_cliente\" = \"1e3\"", 2},
        {"no id", 1, resposta(200, json({{"status", "OK"}})), "Resposta inválida da loja: \"id_cliente\" = \"(vazio)\"", 2},
        {"count of letters", 0, resposta(200, contagem("um")), "Resposta inválida da loja: \"contagem\" = \"um\"", 1},
        {"negative count", 2, resposta(200, contagem(-1)), "Resposta inválida da loja: \"contagem\" = \"-1\"", 3},
        {"count 1 with an empty list", 0, resposta(200, contagem("1")), "Resposta inválida da loja: \"lista\" vazia com \"contagem\" = 1", 1},
        {"reply past the bound", 0, resposta(200, QByteArray("{\"status\":\"OK\",\"lista\":[\"") + QByteArray(kMaxResposta, 'a') + "\"]}"),
         "", 1},
        {"endless chunks", 0, platform::net::testing::endlessChunkedReply(),
         QStringLiteral("Não foi possível falar com a loja: Resposta maior que %1 bytes").arg(kMaxResposta), 1},
        {"600 MB announced", 2, platform::net::testing::hugeReply(),
         QStringLiteral("Não foi possível falar com a loja: Resposta maior que %1 bytes").arg(kMaxResposta), 3},
        // never inflated: its bytes are no JSON
        {"gzip bomb", 1, platform::net::testing::gzipBombReply(), "Resposta inválida da loja (HTTP 200)", 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new store for each case starts with no customers and its counter at 0, so customer 1
        // is always unknown and the request indexes hold.
        LojaFalsa outra;
        config.url = outra.url();
        outra.substitui(c.pedido, c.resposta);
        const QStringList r = envia(1);
        ASSERT_EQ(r.size(), 2);
        EXPECT_EQ(r.at(0), QStringLiteral("ERRO"));
        if (c.mensagem.isEmpty())
            EXPECT_TRUE(r.at(1).startsWith(QStringLiteral("Não foi possível falar com a loja: "))) << r.at(1).toStdString();
        else
            EXPECT_EQ(r.at(1), c.mensagem);
        // The error text is meant to be shown, so it must not carry the access code.
        EXPECT_FALSE(r.at(1).contains(QLatin1String(kSenhaApi)));
        EXPECT_EQ(outra.pedidos().size(), c.pedidosFeitos);
        // No case before this one succeeded either, so the mark stays empty through the whole
        // loop.
        EXPECT_EQ(marca(1), QString());
    }
}

TEST_F(ClienteLoja, ServidorQueOClienteNaoConfirmaNaoRecebeNada)
{
    // Its certificate does not come from the authority in config.https.caFile, so the client has
    // to give up during the TLS handshake, before the headers with the access code are sent.
    FakeHttpsServer estranho(pki().foreignServer.certificate, pki().foreignServer.key);
    config.url = estranho.url(QStringLiteral("/api/"));
    const QStringList r = envia(1);
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.at(0), QStringLiteral("ERRO"));
    EXPECT_TRUE(r.at(1).startsWith(QStringLiteral("Não foi possível falar com a loja: "))) << r.at(1).toStdString();
    EXPECT_TRUE(estranho.requests().isEmpty());
    EXPECT_EQ(marca(1), QString());
}

TEST_F(ClienteLoja, ConfiguracaoDaListaEDoConfIni)
{
    // Stands in for the list that holds the store's API row; only the url field is read from it
    // here.
    platform::db::MemDataset api;
    api.addField(QStringLiteral("url"), platform::db::FieldType::String, 200);
    api.createDataset();
    struct Caso {
        const char* nome;
        bool linha;
        QByteArray entrada;  // conf.ini [LOJA] SENHA_API
        bool configurada;
        QString senha;
    };
    // Protected as a local setting, not as a database value like the customers' passwords: the
    // kind must match the one used when conf.ini is read.
    const QString protegida = segredos.protect(QStringLiteral("abc123"), platform::crypto::SecretKind::LocalSetting);
    const Caso casos[] = {
        {"no row, no code", false, {}, false, {}},
        {"row and protected code", true, protegida.toLatin1(), true, QStringLiteral("abc123")},
        {"code protected elsewhere", true, "KIVENC1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", true, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The dataset outlives the cases, so the row of the one before has to go.
        api.emptyDataset();
        if (c.linha) {
            api.append();
            // The blanks around the address are deliberate: the expected value further down has
            // none.
            api.fieldByName(QStringLiteral("url")).setAsString(QStringLiteral(" https://loja.exemplo/api/ "));
            api.post();
        }
        QFile ini(pasta.filePath(QStringLiteral("conf.ini")));
        // Truncating removes the previous case's entry, which could otherwise survive behind a
        // shorter one.
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[LOJA]\r\nSENHA_API=" + c.entrada + "\r\n");
        // Closing writes the buffered text out before the file is read again by its path.
        ini.close();
        const ConfiguracaoLoja lida = leConfiguracaoLoja(api, pasta.path(), segredos);
        EXPECT_EQ(lida.configurada, c.configurada);
        EXPECT_EQ(lida.url, c.linha ? QStringLiteral("https://loja.exemplo/api/") : QString());
        // An entry that cannot be opened gives an empty code while configurada stays true, so a
        // later push is refused for the missing code and not for a missing API.
        EXPECT_EQ(lida.senha, c.senha);
    }
}

} // namespace
} // namespace kiv::store_sync
