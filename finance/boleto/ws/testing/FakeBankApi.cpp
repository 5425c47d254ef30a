#include "FakeBankApi.h"

#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/ws/TBoletoWS.h"
#include "finance/boleto/ws/TZUDaBoletoWebServiceURL.h"

#include <QUrlQuery>

namespace kiv::finance::boleto::testing {

using platform::crypto::testing::CertificateProfile;
using platform::crypto::testing::IssuedCertificate;
using platform::crypto::testing::TlsTestPki;

namespace {

const TlsTestPki& pki()
{
    static const TlsTestPki instance(QStringLiteral("AC BANCO FICTICIO"), QStringLiteral("LOJA TESTE LTDA:11222333000181"));
    return instance;
}

const IssuedCertificate& outroHost()
{
    static const IssuedCertificate c = [] {
        CertificateProfile p;
        p.subject = {{QStringLiteral("CN"), QStringLiteral("outro.banco.invalid")}};
        p.extensions = {{QStringLiteral("subjectAltName"), QStringLiteral("DNS:outro.banco.invalid")},
                        {QStringLiteral("extendedKeyUsage"), QStringLiteral("serverAuth")}};
        return pki().ca.issue(p);
    }();
    return c;
}

QHash<QString, QString> campos(const QByteArray& corpo)
{
    QHash<QString, QString> r;
    for (const QByteArray& par : corpo.split('&')) {
        const qsizetype igual = par.indexOf('=');
        if (igual > 0)
            r.insert(QUrl::fromPercentEncoding(par.left(igual)), QUrl::fromPercentEncoding(QByteArray(par.mid(igual + 1)).replace('+', ' ')));
    }
    return r;
}

QByteArray semQuery(const QByteArray& caminho)
{
    const qsizetype q = caminho.indexOf('?');
    return q < 0 ? caminho : caminho.left(q);
}

QByteArray acaoSoap(const RecordedRequest& r)
{
    QByteArray a = r.header("SOAPAction");
    if (a.startsWith('"') && a.endsWith('"') && a.size() >= 2)
        a = a.mid(1, a.size() - 2);
    return a;
}

} // namespace

FakeBankApi::FakeBankApi(Certificado certificado, bool exigirCertificadoCliente)
{
    const IssuedCertificate& c = certificado == Certificado::Valido ? pki().server : outroHost();
    m_servidor = std::make_unique<platform::net::testing::FakeHttpsServer>(c.certificate, c.key, exigirCertificadoCliente);
    m_servidor->setResponder([this](const RecordedRequest& r) { return atender(r); });
    m_hostAnterior = TZUDaBoletoWebServiceURL::Hosts().value(QStringLiteral("*"));
    TZUDaBoletoWebServiceURL::Hosts().insert(QStringLiteral("*"), origem());
    TZUDaBoletoWebServiceURL::AutoridadeHosts() = caFile();
}

FakeBankApi::~FakeBankApi()
{
    if (m_hostAnterior.isEmpty()) {
        TZUDaBoletoWebServiceURL::Hosts().remove(QStringLiteral("*"));
        TZUDaBoletoWebServiceURL::AutoridadeHosts().clear();
    }
    else
        TZUDaBoletoWebServiceURL::Hosts().insert(QStringLiteral("*"), m_hostAnterior);
    m_servidor.reset();
}

QString FakeBankApi::caFile() { return pki().caFile; }

const IssuedCertificate& FakeBankApi::certificadoLoja() { return pki().client; }

QString FakeBankApi::origem() const { return m_servidor->url(QString()); }

QByteArray FakeBankApi::chave(const QByteArray& metodo, const QByteArray& caminho, const QByteArray& acao)
{
    return metodo + ' ' + caminho + ' ' + acao;
}

void FakeBankApi::rotaToken(const QByteArray& caminho)
{
    std::lock_guard lock(m_mutex);
    m_rotasToken << caminho;
}

void FakeBankApi::aceitarCliente(const QString& clientId, const QString& clientSecret)
{
    std::lock_guard lock(m_mutex);
    m_clientes.insert(clientId, clientSecret);
}

void FakeBankApi::aceitarUsuario(const QString& usuario, const QString& senha)
{
    std::lock_guard lock(m_mutex);
    m_usuarios.insert(usuario, senha);
}

void FakeBankApi::roteiroToken(const ScriptedReply& resposta)
{
    std::lock_guard lock(m_mutex);
    m_roteiroToken << resposta;
}

QStringList FakeBankApi::tokensEmitidos() const
{
    std::lock_guard lock(m_mutex);
    return m_tokens;
}

void FakeBankApi::responder(const QByteArray& metodo, const QByteArray& caminho, const ScriptedReply& resposta,
                            const QByteArray& soapAction)
{
    std::lock_guard lock(m_mutex);
    Rota& r = m_rotas[chave(metodo, caminho, soapAction)];
    r.funcao = nullptr;
    r.fila << resposta;
}

void FakeBankApi::responder(const QByteArray& metodo, const QByteArray& caminho,
                            std::function<ScriptedReply(const RecordedRequest&)> resposta, const QByteArray& soapAction)
{
    std::lock_guard lock(m_mutex);
    Rota& r = m_rotas[chave(metodo, caminho, soapAction)];
    r.fila.clear();
    r.funcao = std::move(resposta);
}

void FakeBankApi::demorar(const QByteArray& metodo, const QByteArray& caminho, int ms, const QByteArray& soapAction)
{
    std::lock_guard lock(m_mutex);
    m_rotas[chave(metodo, caminho, soapAction)].demoraMs = ms;
}

QList<RecordedRequest> FakeBankApi::pedidos() const { return m_servidor->requests(); }

QList<RecordedRequest> FakeBankApi::pedidos(const QByteArray& metodo, const QByteArray& caminho,
                                            const QByteArray& soapAction) const
{
    QList<RecordedRequest> r;
    for (const RecordedRequest& p : m_servidor->requests())
        if (p.method == metodo && semQuery(p.path) == caminho && (soapAction.isEmpty() || acaoSoap(p) == soapAction))
            r << p;
    return r;
}

int FakeBankApi::handshakesRecusados() const { return m_servidor->failedHandshakes(); }

ScriptedReply FakeBankApi::json(int status, const QByteArray& corpo)
{
    return {status, corpo, {{"Content-Type", "application/json"}}, 0, false};
}

ScriptedReply FakeBankApi::xml(int status, const QByteArray& corpo)
{
    return {status, corpo, {{"Content-Type", "text/xml; charset=utf-8"}}, 0, false};
}

ScriptedReply FakeBankApi::token(const RecordedRequest& r)
{
    if (!m_roteiroToken.isEmpty())
        return m_roteiroToken.takeFirst();
    const QHash<QString, QString> f = campos(r.body);
    const QString grant = f.value(QStringLiteral("grant_type"));
    bool aceito = false;
    if (grant == QLatin1String("client_credentials")) {
        QString id = f.value(QStringLiteral("client_id"));
        QString segredo = f.value(QStringLiteral("client_secret"));
        const QByteArray basic = r.header("Authorization");
        if (basic.startsWith("Basic ")) {
            const QByteArray par = QByteArray::fromBase64(basic.mid(6));
            const qsizetype dois = par.indexOf(':');
            id = QString::fromUtf8(par.left(dois));
            segredo = QString::fromUtf8(par.mid(dois + 1));
        }
        aceito = m_clientes.contains(id) && m_clientes.value(id) == segredo;
    } else if (grant == QLatin1String("password")) {
        const QString u = f.value(QStringLiteral("username"));
        aceito = m_usuarios.contains(u) && m_usuarios.value(u) == f.value(QStringLiteral("password"));
    } else if (grant == QLatin1String("urn:ietf:params:oauth:grant-type:jwt-bearer")) {
        aceito = f.value(QStringLiteral("assertion")).split(QLatin1Char('.')).size() == 3;
    }
    if (!aceito)
        return json(401, R"({"error":"invalid_client","error_description":"Credenciais invalidas"})");
    const QString t = QStringLiteral("tok-%1").arg(m_tokens.size() + 1);
    m_tokens << t;
    return json(200, R"({"access_token":")" + t.toUtf8() + R"(","token_type":"Bearer","expires_in":3600})");
}

ScriptedReply FakeBankApi::atender(const RecordedRequest& r)
{
    std::lock_guard lock(m_mutex);
    const QByteArray caminho = semQuery(r.path);
    if (r.method == "POST" && m_rotasToken.contains(caminho))
        return token(r);
    auto it = m_rotas.find(chave(r.method, caminho, acaoSoap(r)));
    if (it == m_rotas.end())
        it = m_rotas.find(chave(r.method, caminho, {}));
    if (it == m_rotas.end())
        return json(404, R"({"mensagem":"rota desconhecida"})");
    Rota& rota = it.value();
    ScriptedReply resposta;
    if (rota.funcao)
        resposta = rota.funcao(r);
    else if (!rota.fila.isEmpty())
        resposta = rota.fila.size() > 1 ? rota.fila.takeFirst() : rota.fila.first();
    if (rota.demoraMs > 0)
        resposta.delayMs = rota.demoraMs;
    return resposta;
}

void PagadorDeTeste(TZUDaSacado& s)
{
    s.CNPJCPF = QStringLiteral("123.456.789-09");
    s.NomeSacado = QStringLiteral("MARIA");
    s.Logradouro = QStringLiteral("RUA B");
    s.Numero = QStringLiteral("5");
    s.Bairro = QStringLiteral("CENTRO");
    s.Cidade = QStringLiteral("CANOAS");
    s.UF = QStringLiteral("RS");
    s.CEP = QStringLiteral("92000-000");
}

bool EnviarOperacao(TZUDaBoleto& boleto, TOperacao op)
{
    boleto.Configuracoes().WebService.Operacao = op;
    TBoletoWS ws(boleto);
    return ws.Enviar();
}

QByteArray CorpoDoPrimeiro(TZUDaBoleto& boleto, TOperacao op)
{
    boleto.Configuracoes().WebService.Operacao = op;
    TBoletoWS ws(boleto);
    ws.SelecionarBanco(boleto.Banco().TipoCobranca());
    ws.Escritor()->FTitulo = &boleto.ListadeBoletos().Objects(0);
    QString texto;
    ws.Escritor()->GerarRemessa(texto);
    return texto.toUtf8();
}

} // namespace kiv::finance::boleto::testing
