/*
 * Pushes one customer from the local database to an online store's JSON API. The entry function
 * reads the customer's row, looks its document number up in the store, and then creates, updates
 * or deactivates the record there; a published customer's delivery address follows. Requests go
 * one at a time through a single method that waits, sends and checks the reply. A failed exchange
 * or unusable reply is thrown as a message and turned into the {"ERRO", why} answer in one place.
 * The local date mark is written only after the last request succeeded.
 */
#include "store-sync/ClienteLoja.h"

#include "platform/crypto/CryptoError.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/ini/IniFile.h"
#include "platform/net/HttpError.h"
#include "platform/text/Digits.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>
#include <climits>
#include <optional>

namespace kiv::store_sync {

using platform::db::Connection;
using platform::db::Repeat;

namespace {

// A failure of one step: the message the user sees. The access code never enters one.
struct Falha {
    QString mensagem;
};

// Counted in QChar units; the ellipsis that marks a cut comes on top.
constexpr int kMaxErro = 300;

// Keys in the order they are written; JSON objects of Qt sort them.
class CorpoJson {
public:
    // The key is copied unescaped, so it must be a plain literal; only the value goes through the
    // JSON writer.
    void add(const char* chave, const QString& valor)
    {
        // Qt writes whole documents only, so the value is wrapped in an array, ["a\"b"], and the
        // brackets are cut off below, which leaves the quoted and escaped string.
        const QByteArray v = QJsonDocument(QJsonArray {valor}).toJson(QJsonDocument::Compact);
        if (!m_texto.isEmpty())
            m_texto += ',';
        m_texto += '"' + QByteArray(chave) + "\":" + v.mid(1, v.size() - 2);
    }
    [[nodiscard]] QByteArray texto() const { return '{' + m_texto + '}'; }

private:
    QByteArray m_texto;
};

// A reply value as text: a JSON number yields its text.
QString texto(const QJsonValue& v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        // A whole value is printed in plain digits, where the 'g' format could switch to an
        // exponent for a large one. A fraction gets 17 significant digits, enough to restore the
        // same double.
        if (d == static_cast<double>(static_cast<qint64>(d)))
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', 17);
    }
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Null, missing, array and object values end here as an empty text, so callers treat a missing
    // field like an empty one.
    return {};
}

// The store's text as a message: one line, printable, bounded.
QString textoSeguro(QString t)
{
    // A run of control characters becomes one space. Trimming comes after it, so that a line break
    // at either end disappears too.
    t.replace(QRegularExpression(QStringLiteral("[\\x00-\\x1f\\x7f]+")), QStringLiteral(" "));
    t = t.trimmed();
    if (t.size() > kMaxErro)
        t = t.left(kMaxErro) + QStringLiteral("…");
    return t;
}

// A whole number in [minimo, INT_MAX] written with digits only; anything else is refused with a message.
int inteiro(const QJsonValue& v, const char* chave, int minimo)
{
    // Going through the text form accepts both 12 and "12" from the store.
    const QString t = texto(v).trimmed();
    // Ten digits always fit a qint64, so the conversion cannot overflow; 9999999999 passes here
    // and is then refused by the INT_MAX check. Signs, fractions and exponents do not match.
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,10}$"));
    bool ok = false;
    const qint64 n = digitos.match(t).hasMatch() ? t.toLongLong(&ok) : 0;
    // A failed match leaves ok false and ends here too. The message shows "(vazio)" for a value
    // that is missing or has no text form, and "" for a string that is really empty.
    if (!ok || n < minimo || n > INT_MAX)
        throw Falha {QStringLiteral("Resposta inválida da loja: \"%1\" = \"%2\"")
                         .arg(QLatin1String(chave), textoSeguro(t.isEmpty() && !v.isString() ? QStringLiteral("(vazio)") : t))};
    return static_cast<int>(n);
}

// Holds the configuration by reference, so that object must outlive this one. One client serves
// all requests of a push.
class Api {
public:
    explicit Api(const ConfiguracaoLoja& c) : m_c(c), m_http(c.https)
    {
        m_http.options().maxBodyBytes = kMaxResposta;
    }

    // One exchange; a reply whose status is not "OK" is a failure with the store's "erro".
    QJsonObject pede(const QByteArray& metodo, const QString& recurso, const std::optional<QByteArray>& corpo = {})
    {
        // The wait comes before each request, the first included. A pausa function replaces the
        // second of sleep instead of adding to it.
        if (m_c.pausa)
            m_c.pausa();
        else
            QThread::msleep(1000);
        platform::net::HttpRequest r;
        r.method = metodo;
        r.url = m_c.url + recurso;
        r.headers = {{"Accept", "application/json, text/plain; q=0.9, text/html;q=0.8,"},
                     {"Accept-Charset", "UTF-8, *;q=0.8"},
                     {"senha", m_c.senha.toUtf8()}};
        // Only a request with a body announces a content type; the lookups send none.
        if (corpo) {
            r.body = *corpo;
            r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json; charset=utf-8")));
        }
        platform::net::HttpResponse resposta;
        try {
            resposta = m_http.execute(r);
        } catch (const platform::net::HttpError& e) {
            throw Falha {QStringLiteral("Não foi possível falar com a loja: %1").arg(textoSeguro(e.message()))};
        }
        QJsonParseError erro {};
        const QJsonDocument doc = QJsonDocument::fromJson(resposta.body, &erro);
        // The HTTP code alone decides nothing: a reply counts by its JSON, and the code only
        // appears in messages. An HTML error page, for example, fails here and is reported with
        // its code.
        if (erro.error != QJsonParseError::NoError || !doc.isObject())
            throw Falha {QStringLiteral("Resposta inválida da loja (HTTP %1)").arg(resposta.status)};
        QJsonObject o = doc.object();
        // A reply without a status field reads as empty text and is therefore a refusal, not a
        // success.
        if (texto(o.value(QStringLiteral("status"))) != u"OK") {
            const QString e = textoSeguro(texto(o.value(QStringLiteral("erro"))));
            throw Falha {e.isEmpty() ? QStringLiteral("A loja recusou o pedido (HTTP %1)").arg(resposta.status) : e};
        }
        return o;
    }

    // With `chaveId`, the store id of the first record a lookup matched (0 when none); else the count.
    int procura(const QString& recurso, const char* chaveId)
    {
        const QJsonObject o = pede("GET", recurso);
        const int contagem = inteiro(o.value(QStringLiteral("contagem")), "contagem", 0);
        // Record ids are at least 1, so 0 can only mean that nothing matched.
        if (contagem == 0 || !chaveId)
            return contagem;
        const QJsonArray lista = o.value(QStringLiteral("lista")).toArray();
        // A positive count without a record is an error. Taken as "not found", it would make the
        // caller create the customer a second time.
        if (lista.isEmpty() || !lista.first().isObject())
            throw Falha {QStringLiteral("Resposta inválida da loja: \"lista\" vazia com \"contagem\" = %1").arg(contagem)};
        return inteiro(lista.first().toObject().value(QLatin1String(chaveId)), chaveId, 1);
    }

private:
    const ConfiguracaoLoja& m_c;
    platform::net::HttpsClient m_http;
};

QString coluna(const platform::db::PgResult& r, int c)
{
    // SQL null and blanks both come out as empty text. It reads row 0, so the caller must have
    // checked that there is one.
    return r.isNull(0, c) ? QString() : r.text(0, c).trimmed();
}

} // namespace

ConfiguracaoLoja leConfiguracaoLoja(platform::db::Dataset& cdsApi, const QString& pastaConf,
                                    const platform::crypto::SecretProtector& segredos)
{
    ConfiguracaoLoja c;
    // The open state is tested first, so a closed dataset is not asked whether it is empty.
    // Without a row the url stays empty, but the access code is still read.
    c.configurada = cdsApi.isActive() && !cdsApi.isEmpty();
    if (c.configurada)
        c.url = cdsApi.fieldByName(QStringLiteral("url")).asString().trimmed();
    const QString guardada = platform::IniFile(QDir(pastaConf).filePath(QStringLiteral("conf.ini")))
                                 .readString(kSecaoLoja, kChaveSenhaApi)
                                 .trimmed();
    try {
        c.senha = segredos.unprotect(guardada);
    } catch (const platform::crypto::CryptoError&) {
        c.senha.clear();  // protected on another installation: as good as none
    }
    return c;
}

// Only A-Z are lowered, by adding 32 to the code ('A' 65 becomes 'a' 97). Accented capitals stay
// as they are; a general lower-casing would change them, and with them the digest.
QString digestoSenha(const QString& senha)
{
    QString baixa = senha;
    for (QChar& ch : baixa)
        if (ch >= u'A' && ch <= u'Z')
            ch = QChar(ch.unicode() + 32);
    return QString::fromLatin1(QCryptographicHash::hash(baixa.toUtf8(), QCryptographicHash::Md5).toHex());
}

QStringList envia_cliente_loja(Connection& conn, const ConfiguracaoLoja& config,
                               const platform::crypto::SecretProtector& segredos, int id_cliente, bool enviaSenha)
{
    const auto erro = [](const QString& m) { return QStringList {QStringLiteral("ERRO"), m}; };
    if (!config.configurada)
        return erro(QStringLiteral("API não configurada"));
    // Only a verified server hears the access code and the customers' data.
    if (!config.url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) || !QUrl(config.url).isValid())
        return erro(QStringLiteral("O endereço da API da loja deve começar com https://"));
    if (config.senha.isEmpty())
        return erro(QStringLiteral("Senha de acesso da API da loja não configurada (conf.ini, [LOJA] SENHA_API)"));

    // The column order is a contract with the numbers passed to coluna() below, from cpf at 0 to
    // senha at 15; a column put in the middle shifts all that follow it.
    const auto r = conn.exec(QStringLiteral("select cpf, cgc, ativo, site, login, nome, segmento, endereco, numero,"
                                            " complemento, bairro, cidade, uf, cep, telefone1, senha"
                                            " from clientes where id_cliente = :id_cliente"),
                             {{QStringLiteral("id_cliente"), id_cliente}}, Repeat::IfSafe);
    if (r.rows() == 0)
        return erro(QStringLiteral("Cliente não encontrado"));
    const QString cpf = coluna(r, 0);
    const QString documento = cpf.isEmpty() ? coluna(r, 1) : cpf;
    // Judged by its digits: a formatted "000.000.000-00" or no document at all would find another customer.
    const QString digitos = platform::digitsOf(documento);
    if (digitos.isEmpty() || digitos.startsWith(QLatin1String("00000")))
        return erro(QStringLiteral("Cliente sem CPF/CNPJ"));

    try {
        Api api(config);
        // The document is sent as stored, punctuation included, so it has to be encoded:
        // "12.345.678/0001-90" becomes "12.345.678%2F0001-90".
        const QString procuraCliente = QStringLiteral("clientes?cpf=") + QString::fromLatin1(QUrl::toPercentEncoding(documento));
        // Both flags must be exactly "SIM"; any other value, null included, withdraws the
        // customer.
        const bool publica = coluna(r, 2) == u"SIM" && coluna(r, 3) == u"SIM";
        // A customer the store holds twice is updated once, in its first record, never created again.
        const int idLoja = api.procura(procuraCliente, "id_cliente");
        if (!publica) {
            // An unpublished customer the store does not know needs no request beyond the lookup,
            // and still counts as pushed.
            if (idLoja > 0) {
                CorpoJson corpo;
                corpo.add("status", QStringLiteral("INATIVO"));
                (void)api.pede("PUT", QStringLiteral("clientes/%1").arg(idLoja), corpo.texto());
            }
        } else {
            const bool novo = idLoja == 0;
            CorpoJson corpo;
            corpo.add("status", QStringLiteral("ATIVO"));
            const QDateTime agora = config.agora ? config.agora() : QDateTime::currentDateTime();
            if (novo)
                corpo.add("data_cadastro", agora.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            // An ordinary update leaves the password out of the body; it goes along for a new
            // customer or when the caller asks for it.
            if (novo || enviaSenha) {
                QString senha;
                // A password that cannot be opened stops the push here, before the store has been
                // sent any change.
                try {
                    senha = segredos.unprotect(coluna(r, 15));
                } catch (const platform::crypto::CryptoError& e) {
                    throw Falha {e.message()};
                }
                corpo.add("senha", digestoSenha(senha));
            }
            corpo.add("email", coluna(r, 4));
            corpo.add("cod_ant", QString::number(id_cliente));
            corpo.add("nome", coluna(r, 5));
            corpo.add("cpf", documento);
            corpo.add("ramo_atividade", coluna(r, 6));
            const char* endereco[] = {"endereco", "numero", "complemento", "bairro", "cidade", "uf"};
            // Columns 7 to 12 in select order; cep, column 13, goes only into the delivery
            // address.
            for (int i = 0; i < 6; ++i)
                corpo.add(endereco[i], coluna(r, 7 + i));
            corpo.add("celular", coluna(r, 14));
            const QJsonObject resposta = novo ? api.pede("POST", QStringLiteral("clientes"), corpo.texto())
                                              : api.pede("PUT", QStringLiteral("clientes/%1").arg(idLoja), corpo.texto());
            // Taken from the reply in both cases, as a new customer has no store id before the
            // POST.
            const int idCliente = inteiro(resposta.value(QStringLiteral("id_cliente")), "id_cliente", 1);

            // One address per customer, found by the store's customer id; a moved customer's is updated.
            const int enderecos = api.procura(QStringLiteral("clientes_entrega?id_cliente=%1").arg(idCliente), nullptr);
            CorpoJson entrega;
            entrega.add("id_cliente", QString::number(idCliente));
            const char* campos[] = {"endereco", "numero", "complemento", "bairro", "cidade", "cep", "uf"};
            // Pairs with campos by position. The select has uf before cep and the body has them
            // the other way round, hence 13 before 12.
            const int colunas[] = {7, 8, 9, 10, 11, 13, 12};
            for (int i = 0; i < 7; ++i)
                entrega.add(campos[i], coluna(r, colunas[i]));
            if (enderecos == 0)
                (void)api.pede("POST", QStringLiteral("clientes_entrega"), entrega.texto());
            else
                (void)api.pede("PUT", QStringLiteral("clientes_entrega/%1").arg(idCliente), entrega.texto());
        }
    } catch (const Falha& f) {
        // The local mark is skipped on this path, even when some requests had already gone
        // through.
        return erro(f.mensagem);
    }
    // Last, so a push broken off midway is sent again next time.
    conn.execSql(QStringLiteral("update clientes set atualizado_site = :agora where id_cliente = :id_cliente"),
                 {{QStringLiteral("agora"), (config.agora ? config.agora() : QDateTime::currentDateTime()).date()},
                  {QStringLiteral("id_cliente"), id_cliente}});
    return {QString(), QString()};
}

} // namespace kiv::store_sync
