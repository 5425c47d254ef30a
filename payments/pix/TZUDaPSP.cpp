#include "payments/pix/TZUDaPSP.h"

#include "payments/pix/TZUDaPixEndPoint.h"

#include <QFile>

#include "payments/pix/ZUDaPIXCopiaECola.h"
#include "payments/pix/ZUDaPIXJws.h"
#include "platform/net/HttpError.h"

#include <QJsonDocument>
#include <QHash>
#include <QJsonObject>
#include <QUrl>

namespace kiv::payments::pix {

using platform::net::HttpHeaders;

namespace {

constexpr const char* kNomesScope[] = {
    "cob.write", "cob.read", "cobv.write", "cobv.read", "lotecobv.write", "lotecobv.read", "pix.write", "pix.read",
    "webhook.write", "webhook.read", "payloadlocation.write", "payloadlocation.read", "rec.write", "rec.read",
    "solicrec.write", "solicrec.read", "cobr.write", "cobr.read", "webhookrec.write", "webhookrec.read",
    "webhookcobr.write", "webhookcobr.read", "payloadlocationrec.write", "payloadlocationrec.read", "bolepix.read",
    "bolepix.write"};

QString codificar(const QString& s) { return QString::fromLatin1(QUrl::toPercentEncoding(s)); }

// Scheme, host and port: a bearer token is only ever sent back where it was meant to go.
QString origem(const QString& url)
{
    const QUrl u(url);
    return u.scheme().toLower() + u"://" + u.host().toLower() + u':' + QString::number(u.port(443));
}

bool ehAutorizacao(const QByteArray& nome) { return nome.trimmed().compare("Authorization", Qt::CaseInsensitive) == 0; }

QString textoHeaders(const HttpHeaders& headers)
{
    QString out;
    for (const auto& [nome, valor] : headers)
        out += QString::fromLatin1(nome) + u": " +
               (ehAutorizacao(nome) ? QStringLiteral("(omitido)") : QString::fromLatin1(valor)) + u"\r\n";
    return out;
}

// gzip or zlib by their first bytes, inflated within `limite`; anything else is returned as it came.
QByteArray descomprimir(const QByteArray& dados, qint64 limite)
{
    if (dados.size() < 2)
        return dados;
    const auto b0 = static_cast<unsigned char>(dados[0]);
    const auto b1 = static_cast<unsigned char>(dados[1]);
    const bool gzip = b0 == 0x1f && b1 == 0x8b;
    const bool zlib = (b0 & 0x0f) == 8 && ((b0 << 8) | b1) % 31 == 0;
    if (!gzip && !zlib)
        return dados;
    return platform::net::inflateBody(dados, limite);
}

// Problem bodies are UTF-8; one that is not is taken as 8-bit text.
QString textoResposta(const QByteArray& bytes)
{
    const QString texto = QString::fromUtf8(bytes);
    return texto.toUtf8() == bytes ? texto : QString::fromLatin1(bytes);
}

// Reason phrases of the status codes providers answer with.
QString textoStatusHttp(int code)
{
    static const QHash<int, QString> textos = {
        {400, QStringLiteral("Bad Request")},         {401, QStringLiteral("Unauthorized")},
        {403, QStringLiteral("Forbidden")},           {404, QStringLiteral("Not Found")},
        {405, QStringLiteral("Method Not Allowed")},  {409, QStringLiteral("Conflict")},
        {415, QStringLiteral("Unsupported Media Type")}, {422, QStringLiteral("Unprocessable Content")},
        {429, QStringLiteral("Too Many Requests")},   {500, QStringLiteral("Internal Server Error")},
        {502, QStringLiteral("Bad Gateway")},         {503, QStringLiteral("Service Unavailable")},
        {504, QStringLiteral("Gateway Timeout")},
    };
    return textos.value(code, QStringLiteral("HTTP %1").arg(code));
}

} // namespace

QString ObterNomeScope(TZUDaPSPScope scope) { return QString::fromLatin1(kNomesScope[static_cast<int>(scope)]); }

QString ScopesToString(const TZUDaPSPScopes& scopes)
{
    QStringList nomes;
    for (TZUDaPSPScope s : scopes)  // std::set keeps the enumeration's order
        nomes << ObterNomeScope(s);
    return nomes.join(u' ');
}

QString TZUDaQueryParams::AsURL() const
{
    QStringList partes;
    for (const auto& [nome, valor] : m_entries)
        if (!nome.isEmpty())
            partes << codificar(nome) + u'=' + codificar(valor);
    return partes.join(u'&');
}

void TZUDaQueryParams::SetAsURL(const QString& text)
{
    m_entries.clear();
    QString t = text.trimmed();
    if (t.startsWith(u'?'))
        t.remove(0, 1);
    for (const QString& parte : t.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype igual = parte.indexOf(u'=');
        const QString nome = igual < 0 ? parte : parte.left(igual);
        const QString valor = igual < 0 ? QString() : parte.mid(igual + 1);
        m_entries.append({QUrl::fromPercentEncoding(nome.toLatin1()), QUrl::fromPercentEncoding(valor.toLatin1())});
    }
}

// ---- TZUDaPSP

TZUDaPSP::TZUDaPSP()
    : m_scopes{TZUDaPSPScope::scCobWrite, TZUDaPSPScope::scCobRead, TZUDaPSPScope::scPixWrite,
               TZUDaPSPScope::scPixRead},
      m_epPix(std::make_unique<TZUDaPixEndPointPix>(this)),
      m_epCob(std::make_unique<TZUDaPixEndPointCob>(this)),
      m_epCobV(std::make_unique<TZUDaPixEndPointCobV>(this)),
      m_epRec(std::make_unique<TZUDaPixEndPointRec>(this)),
      m_epSolicRec(std::make_unique<TZUDaPixEndPointSolicRec>(this)),
      m_epLocRec(std::make_unique<TZUDaPixEndPointLocRec>(this)),
      m_epCobR(std::make_unique<TZUDaPixEndPointCobR>(this)),
      m_epWebhook(std::make_unique<TZUDaPixEndPointWebhook>(this)),
      m_epWebhookRec(std::make_unique<TZUDaPixEndPointWebhookRec>(this)),
      m_epWebhookCobR(std::make_unique<TZUDaPixEndPointWebhookCobR>(this))
{
    m_http.options().maxBodyBytes = kMaxRespostaPix;
    m_http.options().maxInflatedBytes = kMaxRespostaPix;
}

TZUDaPSP::~TZUDaPSP()
{
    if (m_host)
        m_host->PSPDestruido(this);
}

void TZUDaPSP::SetChavePIX(const QString& chave)
{
    if (chave == m_chave)
        return;
    const TZUDaPIXTipoChave tipo = IdentificarTipoChavePix(chave);
    if (tipo == TZUDaPIXTipoChave::tchNenhuma)
        throw EZUDaPixException(QStringLiteral("Chave Inválida: %1").arg(chave));
    m_chave = chave.trimmed();
    m_tipoChave = tipo;
}

TZUDaPSPHost& TZUDaPSP::host() const
{
    if (!m_host)
        throw EZUDaPixException(QStringLiteral("Componente ZUDaPSP não atribuido"));
    return *m_host;
}

void TZUDaPSP::RegistrarLog(const QString& linha, int nivel) const
{
    if (m_host && m_host->NivelLog() >= nivel)
        m_host->RegistrarLog(linha);
}

void TZUDaPSP::levantar(const QString& mensagem) const
{
    RegistrarLog(QStringLiteral("EZUDaPixHttpException: ") + mensagem, 1);
    throw EZUDaPixHttpException(mensagem);
}

QString TZUDaPSP::ObterURLAmbiente(TZUDaPixCDAmbiente)
{
    throw EZUDaPixHttpException(QStringLiteral("Método %1 não implementado na Classe %2")
                                    .arg(QStringLiteral("ObterURLAmbiente"), ClassName()));
}

void TZUDaPSP::ConfigurarHTTP()
{
    RegistrarLog(QStringLiteral("ConfigurarHTTP"), 3);
    ConfigurarProxy();
    ConfigurarTimeOut();
}

void TZUDaPSP::ConfigurarProxy()
{
    RegistrarLog(QStringLiteral("ConfigurarProxy"), 4);
    m_http.options().proxy = host().Proxy();
}

void TZUDaPSP::ConfigurarTimeOut()
{
    RegistrarLog(QStringLiteral("ConfigurarTimeOut"), 4);
    // The setting is in seconds, as it is typed and as providers answer within seconds.
    if (const int t = host().TimeOut(); t > 0)
        m_http.options().timeoutMs = t * 1000;
}

void TZUDaPSP::ConfigurarHeaders(const QString& AMethod, const QString& AURL)
{
    RegistrarLog(QStringLiteral("ConfigurarHeaders( ") + AMethod + u", " + AURL + u" )", 3);
    adicionarHeader("Accept-Encoding", "gzip, compress, deflate");
}

void TZUDaPSP::ConfigurarAutenticacao(const QString& AMethod, const QString& AEndPoint)
{
    RegistrarLog(QStringLiteral("ConfigurarAutenticacao( ") + AMethod + u", " + AEndPoint + u" )", 3);
    if (!m_token.isEmpty())
        m_reqHeaders.prepend({"Authorization", "Bearer " + m_token.toLatin1()});
}

QString TZUDaPSP::AjustarEndPoint(const QString&, const QString& AEndPoint) { return AEndPoint.trimmed(); }

void TZUDaPSP::LimparHTTP()
{
    RegistrarLog(QStringLiteral("LimparHTTP"), 3);
    m_reqHeaders.clear();
    m_reqBody.clear();
    m_reqMime.clear();
    m_resp = {};
    m_pathParams.clear();
    m_queryParams.Clear();
}

void TZUDaPSP::PrepararHTTP()
{
    RegistrarLog(QStringLiteral("PrepararHTTP"), 3);
    (void)host();
    VerificarAutenticacao();
    LimparHTTP();
}

void TZUDaPSP::SetCorpo(const QByteArray& corpo, const QByteArray& mime)
{
    m_reqBody = corpo;
    m_reqMime = mime;
}

void TZUDaPSP::Clear()
{
    LimparHTTP();
    m_ultimoErro.clear();
    for (TZUDaPixEndPoint* ep : std::initializer_list<TZUDaPixEndPoint*>{
             m_epPix.get(), m_epCob.get(), m_epCobV.get(), m_epRec.get(), m_epSolicRec.get(), m_epLocRec.get(),
             m_epCobR.get(), m_epWebhook.get(), m_epWebhookRec.get(), m_epWebhookCobR.get()})
        ep->Clear();
}

QString TZUDaPSP::CalcularURLEndPoint(const QString& AMethod, const QString& AEndPoint)
{
    RegistrarLog(QStringLiteral("CalcularURLEndPoint( ") + AMethod + u", " + AEndPoint + u" )", 4);
    const QString caminho = AjustarEndPoint(AMethod, AEndPoint);
    QString base = ObterURLAmbiente(host().Ambiente()).trimmed();
    while (base.endsWith(u'/'))
        base.chop(1);
    QString url = base + caminho;
    AjustarCaminho(AMethod, AEndPoint);
    AjustarParametrosURL(AMethod, AEndPoint);
    for (const QString& p : std::as_const(m_pathParams)) {
        if (!url.endsWith(u'/'))
            url += u'/';
        QString c = codificar(p);
        while (c.endsWith(u'/'))
            c.chop(1);
        url += c;
    }
    const QString query = m_queryParams.AsURL();
    if (!query.isEmpty())
        url += u'?' + query;
    RegistrarLog(QStringLiteral("  ") + url, 4);
    return url;
}

bool TZUDaPSP::AcessarEndPoint(const QString& AMethod, const QString& AEndPoint, QByteArray& RespostaHttp,
                               int& ResultCode)
{
    RegistrarLog(QStringLiteral("AcessarEndPoint( ") + AMethod + u", " + AEndPoint + u" )", 2);
    ConfigurarAutenticacao(AMethod, AEndPoint);
    QString url = CalcularURLEndPoint(AMethod, AEndPoint);
    QString method = AMethod;
    if (m_quandoAcessarEndPoint) {
        RegistrarLog(QStringLiteral("ChamarEventoQuandoAcessarEndPoint( ") + AEndPoint + u", " + url + u", " + method +
                         u" )",
                     3);
        const QString urlAntes = url;
        const QString methodAntes = method;
        const QByteArray corpoAntes = m_reqBody;
        m_quandoAcessarEndPoint(AEndPoint, url, method);
        if (url != urlAntes)
            RegistrarLog(QStringLiteral("  URL modificada: ") + urlAntes + u" -> " + url, 3);
        if (method != methodAntes)
            RegistrarLog(QStringLiteral("  Method modificado: ") + methodAntes + u" -> " + method, 3);
        if (m_reqBody != corpoAntes) {
            RegistrarLog(QStringLiteral("  Body Modificado"), 3);
            RegistrarLog(QStringLiteral("  Body Original:\r\n") + QString::fromLatin1(corpoAntes), 4);
        }
    }
    const bool ok = TransmitirHttp(method, url, RespostaHttp, ResultCode);
    if (m_quandoReceberRespostaEndPoint) {
        RegistrarLog(QStringLiteral("ChamarEventoQuandoReceberRespostaEndPoint( ") + AEndPoint + u", " + url + u", " +
                         method + u" )",
                     3);
        const int codeAntes = ResultCode;
        const QByteArray respostaAntes = RespostaHttp;
        m_quandoReceberRespostaEndPoint(AEndPoint, url, method, ResultCode, RespostaHttp);
        if (ResultCode != codeAntes)
            RegistrarLog(QStringLiteral("  ResultCode modificado: ") + QString::number(codeAntes) + u" -> " +
                             QString::number(ResultCode),
                         3);
        if (RespostaHttp != respostaAntes) {
            RegistrarLog(QStringLiteral("  RespostaHTTP Modificada:"), 3);
            RegistrarLog(QStringLiteral("  RespostaHttp Original:\r\n") + QString::fromLatin1(respostaAntes), 4);
        }
    }
    RegistrarLog(QStringLiteral("  ResultCode:") + QString::number(ResultCode), 2);
    RegistrarLog(QStringLiteral("  RespostaHttp: ") + QString::fromLatin1(RespostaHttp), 3);
    return ok;
}

bool TZUDaPSP::enviarUmaVez(QString& method, QString& url, QByteArray& resposta, int& code)
{
    ConfigurarHTTP();
    ConfigurarHeaders(method, url);
    if (QuandoTransmitirHttp) {
        RegistrarLog(QStringLiteral("ChamarEventoQuandoTransmitirHttp( ") + method + u", " + url + u" )", 3);
        QuandoTransmitirHttp(url, method, m_reqHeaders, m_reqBody);
    }
    RegistrarLog(QStringLiteral("  Req.Headers:\r\n") + textoHeaders(m_reqHeaders), 3);
    if (!m_respostaSigilosa)
        RegistrarLog(QStringLiteral("  Req.Body:\r\n") + QString::fromLatin1(m_reqBody), 3);

    platform::net::HttpRequest req;
    req.method = method.toLatin1();
    req.url = url;
    req.body = m_reqBody;
    req.headers = m_reqHeaders;
    if (!m_reqMime.isEmpty())
        req.headers.append({"Content-Type", m_reqMime});
    resposta.clear();
    try {
        m_resp = m_http.execute(req);
    } catch (const platform::net::HttpError& e) {
        // No answer at all: the caller sees code 0 and the reason.
        m_resp = {};
        m_ultimoErro = QString::fromUtf8(e.what());
        code = 0;
        RegistrarLog(QStringLiteral("  Sock.LastError: ") + m_ultimoErro, 4);
        return false;
    }
    code = m_resp.status;
    resposta = m_resp.body;
    RegistrarLog(QStringLiteral("  ResultCode: ") + QString::number(code), 2);
    RegistrarLog(QStringLiteral("  Resp.Headers:\r\n") + textoHeaders(m_resp.headers), 4);
    return true;
}

bool TZUDaPSP::TransmitirHttp(const QString& AMethod, const QString& AURL, QByteArray& RespostaHttp, int& ResultCode)
{
    (void)host();
    RegistrarLog(QStringLiteral("TransmitirHttp( ") + AMethod + u", " + AURL + u" )", 2);
    QString method = AMethod;
    QString url = AURL;
    HttpHeaders guardados = m_reqHeaders;
    QByteArray corpo = m_reqBody;
    QByteArray mime = m_reqMime;
    const QString origemInicial = origem(url);

    bool ok = enviarUmaVez(method, url, RespostaHttp, ResultCode);
    int redirecionamentos = 0;
    while (ok && redirecionamentos < 11 &&
           (ResultCode == 301 || ResultCode == 302 || ResultCode == 303 || ResultCode == 307)) {
        QString destino = QString::fromLatin1(m_resp.header("Location"));
        destino = destino.left(destino.indexOf(u';') < 0 ? destino.size() : destino.indexOf(u';')).trimmed();
        const QString minusculo = destino.toLower();
        if (minusculo.startsWith(u"//"))
            destino = QStringLiteral("https:") + destino;
        else if (minusculo.startsWith(u"www."))
            destino = QStringLiteral("https://") + destino;
        else if (!minusculo.contains(u"://"))
            destino = url.left(url.lastIndexOf(u'/') + 1) + destino;
        // Money requests never leave TLS: a redirect to anything but https is not followed.
        if (!destino.startsWith(u"https://", Qt::CaseInsensitive)) {
            RegistrarLog(QStringLiteral("  Redirect recusado: ") + destino, 2);
            break;
        }
        ++redirecionamentos;
        RegistrarLog(QStringLiteral("  Redirect: ") + QString::number(redirecionamentos), 3);
        if (origem(destino) != origemInicial)
            guardados.removeIf([](const auto& h) { return ehAutorizacao(h.first); });
        url = destino;
        if (ResultCode == 303 || ((ResultCode == 301 || ResultCode == 302) && method.compare(u"POST", Qt::CaseInsensitive) == 0)) {
            method = QStringLiteral("GET");
            corpo.clear();
            mime.clear();
        }
        m_reqHeaders = guardados;
        m_reqBody = corpo;
        m_reqMime = mime;
        ok = enviarUmaVez(method, url, RespostaHttp, ResultCode);
    }

    const QByteArray encoding = m_resp.header("Content-Encoding").toLower();
    if (ok && (encoding.contains("gzip") || encoding.contains("compress") || encoding.contains("deflate"))) {
        RegistrarLog(QStringLiteral("    Decompress Content"), 3);
        try {
            RespostaHttp = descomprimir(RespostaHttp, m_http.options().maxInflatedBytes);
        } catch (const platform::net::HttpError& e) {
            // As a reply past the bound: no answer to read, the reason said.
            m_ultimoErro = e.message();
            RegistrarLog(QStringLiteral("  Sock.LastError: ") + m_ultimoErro, 4);
            m_resp = {};
            RespostaHttp.clear();
            ResultCode = 0;
            ok = false;
        }
    }
    RegistrarLog(QStringLiteral("Resp.Body:\r\n") +
                     (m_respostaSigilosa ? QStringLiteral("(omitido)") : QString::fromLatin1(RespostaHttp)),
                 3);
    if (QuandoReceberRespostaHttp) {
        RegistrarLog(QStringLiteral("ChamarEventoQuandoReceberRespostaHttp( ") + method + u", " + url + u" )", 3);
        QuandoReceberRespostaHttp(url, method, m_resp.headers, ResultCode, RespostaHttp);
    }
    return ok;
}

void TZUDaPSP::TratarRetornoComErro(int ResultCode, const QByteArray& RespostaHttp, TZUDaPIXSchema& Problema)
{
    RegistrarLog(QStringLiteral("TratarRetornoComErro( ") + QString::number(ResultCode) + u" )", 3);
    if (ResultCode == 401)
        m_autenticado = false;
    Problema.Clear();
    const QString texto = textoResposta(RespostaHttp).trimmed();
    if (!texto.isEmpty()) {
        try {
            Problema.SetAsJSON(texto);
        } catch (const EZUDaPixException&) {
            Problema.Clear();  // not a problem body: described from the HTTP answer below
        }
        if (Problema.text("detail").isEmpty())
            PreencherProblemaHTTP(Problema);
    } else {
        PreencherProblemaHTTP(Problema);
    }
}

void TZUDaPSP::PreencherProblemaHTTP(TZUDaPIXSchema& Problema)
{
    if (Problema.integer("status") == 0)
        Problema.setInteger("status", m_resp.status);
    if (Problema.text("title").isEmpty())
        Problema.setText("title", m_resp.status == 0 ? m_ultimoErro : textoStatusHttp(m_resp.status));
    if (Problema.text("detail").isEmpty())
        Problema.setText("detail", textoResposta(m_resp.body));
}

void TZUDaPSP::VerificarAutenticacao()
{
    if (!m_autenticado) {
        bool manual = false;
        if (OnAntesAutenticar) {
            QString token;
            QDateTime validade;
            OnAntesAutenticar(token, validade);
            if (!token.isEmpty() && validade.isValid()) {
                m_token = token;
                m_validadeToken = validade;
                m_autenticado = true;
                manual = true;
                RegistrarLog(QStringLiteral("Efetuada autenticação manual - Validade: ") +
                                 validade.toString(Qt::ISODate),
                             2);
            }
        }
        if (!manual) {
            if (OnPrecisaAutenticar)
                OnPrecisaAutenticar(m_token, m_validadeToken);
            else
                Autenticar();
            if (OnDepoisAutenticar)
                OnDepoisAutenticar(m_token, m_validadeToken);
        }
    }
    VerificarValidadeToken();
}

void TZUDaPSP::VerificarValidadeToken()
{
    if (m_validadeToken.isValid() && agora() > m_validadeToken)
        RenovarToken();
}

void TZUDaPSP::RenovarToken()
{
    RegistrarLog(QStringLiteral("RenovarToken"), 3);
    if (OnPrecisaAutenticar)
        OnPrecisaAutenticar(m_token, m_validadeToken);
    else
        Autenticar();
    if (OnDepoisAutenticar)
        OnDepoisAutenticar(m_token, m_validadeToken);
}

bool TZUDaPSP::GerarToken(QString& aToken, QDateTime& aValidadeToken)
{
    RegistrarLog(QStringLiteral("GerarToken"), 1);
    Autenticar();
    aToken = m_token;
    aValidadeToken = m_validadeToken;
    RegistrarLog(QStringLiteral("Validade: ") + m_validadeToken.toString(Qt::ISODate), 3);
    const bool ok = !aToken.isEmpty();
    Clear();
    m_token.clear();
    m_validadeToken = QDateTime();
    m_autenticado = false;
    return ok;
}

void TZUDaPSP::VerificarSegurancaCopiaECola(const QString& CopiaECola, const QString& Location,
                                            const QString& TxIdEsperado)
{
    // Same trust and proxy as the PSP, but no client certificate: the location is public.
    platform::net::HttpsOptions opcoes = m_http.options();
    opcoes.clientPfx.clear();
    opcoes.clientPfxPassword.clear();
    if (m_host) {
        opcoes.proxy = m_host->Proxy();
        if (m_host->TimeOut() > 0)
            opcoes.timeoutMs = m_host->TimeOut() * 1000;
    }
    const auto buscar = [opcoes, this](const QString& url, QString& erro) -> std::optional<QByteArray> {
        try {
            platform::net::HttpsClient cliente(opcoes);
            platform::net::HttpRequest req;
            req.method = "GET";
            req.url = url;
            const platform::net::HttpResponse r = cliente.execute(req);
            if (r.status / 100 == 2)
                return r.body;
            erro = QStringLiteral("HTTP %1").arg(r.status);
            RegistrarLog(QStringLiteral("ALERTA seguranca: GET na location retornou HTTP ") + QString::number(r.status), 1);
        } catch (const platform::net::HttpError& e) {
            erro = QString::fromUtf8(e.what());
            RegistrarLog(QStringLiteral("ALERTA seguranca: falha no GET da location: ") + erro, 1);
        }
        return std::nullopt;
    };
    TZUDaPIXVerificacaoCopiaECola contexto;
    contexto.ChavePIX = m_chave;
    if (m_host) {
        contexto.RecebedorNome = m_host->RecebedorNome();
        contexto.RecebedorCidade = m_host->RecebedorCidade();
    }
    contexto.BuscarLocation = buscar;
    contexto.VerificarAssinatura = VerificadorJwsPorJku(Location, buscar);
    contexto.Log = [this](const QString& linha, int nivel) { RegistrarLog(linha, nivel); };
    payments::pix::VerificarSegurancaCopiaECola(CopiaECola, Location, TxIdEsperado, contexto);
}

// ---- TZUDaPSPCertificate

void TZUDaPSPCertificate::SetClientID(const QString& v)
{
    if (v == m_clientId)
        return;
    m_clientId = v;
    m_autenticado = false;
}

void TZUDaPSPCertificate::SetClientSecret(const QString& v)
{
    if (v == m_clientSecret)
        return;
    m_clientSecret = v;
    m_autenticado = false;
}

void TZUDaPSPCertificate::SetPFX(const QByteArray& pfx)
{
    m_pfx = pfx;
    m_arquivoPfx.clear();
}

void TZUDaPSPCertificate::SetArquivoPFX(const QString& caminho)
{
    m_arquivoPfx = caminho.trimmed();
    m_pfx.clear();
}

void TZUDaPSPCertificate::SetCertificado(const QByteArray& certificado)
{
    m_certificado = certificado;
    m_arquivoCertificado.clear();
}

void TZUDaPSPCertificate::SetArquivoCertificado(const QString& caminho)
{
    m_arquivoCertificado = caminho.trimmed();
    m_certificado.clear();
}

void TZUDaPSPCertificate::SetChavePrivada(const QByteArray& chave)
{
    m_chave = chave;
    m_arquivoChave.clear();
}

void TZUDaPSPCertificate::SetArquivoChavePrivada(const QString& caminho)
{
    m_arquivoChave = caminho.trimmed();
    m_chave.clear();
}

bool TZUDaPSPCertificate::UsaPFX(const QString&, const QString&) const
{
    return !m_pfx.isEmpty() || !m_arquivoPfx.isEmpty();
}

bool TZUDaPSPCertificate::UsaCertificado(const QString&, const QString&) const
{
    return !m_certificado.isEmpty() || !m_arquivoCertificado.isEmpty();
}

bool TZUDaPSPCertificate::UsaChavePrivada(const QString&, const QString&) const
{
    return !m_chave.isEmpty() || !m_arquivoChave.isEmpty();
}

namespace {

QByteArray lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw EZUDaPixException(QStringLiteral("Arquivo: %1 não encontrado.").arg(caminho));
    return f.readAll();
}

} // namespace

void TZUDaPSPCertificate::ConfigurarHeaders(const QString& AMethod, const QString& AURL)
{
    TZUDaPSP::ConfigurarHeaders(AMethod, AURL);
    platform::net::HttpsOptions& o = Http().options();
    o.clientPfx.clear();
    o.clientPfxPassword.clear();
    o.clientCertificate.clear();
    o.clientKey.clear();
    o.clientKeyPassword.clear();
    if (UsaPFX(AMethod, AURL)) {
        o.clientPfx = m_pfx.isEmpty() ? lerArquivo(m_arquivoPfx) : m_pfx;
        o.clientPfxPassword = m_senhaPfx;
        RegistrarLog(QStringLiteral("  Http.Sock.SSL.PFX: (presente)"), 4);
        return;
    }
    // PEM text or DER bytes both go to the TLS layer as they are: it tells them apart.
    if (UsaCertificado(AMethod, AURL))
        o.clientCertificate = m_certificado.isEmpty() ? lerArquivo(m_arquivoCertificado) : m_certificado;
    if (UsaChavePrivada(AMethod, AURL)) {
        o.clientKey = m_chave.isEmpty() ? lerArquivo(m_arquivoChave) : m_chave;
        o.clientKeyPassword = m_senhaPfx;
    }
}

void TZUDaPSPCertificate::Autenticar()
{
    RegistrarLog(QStringLiteral("Autenticar"), 3);
    LimparHTTP();
    const QString url = ObterURLToken(host().Ambiente());
    TZUDaQueryParams form;
    form.Values(QStringLiteral("grant_type"), QStringLiteral("client_credentials"));
    form.Values(QStringLiteral("scope"), ScopesToString(Scopes()));
    SetCorpo(form.AsURL().toLatin1(), "application/x-www-form-urlencoded");
    adicionarHeader("Authorization", "Basic " + QByteArray(m_clientId.toLatin1() + ':' + m_clientSecret.toLatin1()).toBase64());

    QByteArray resposta;
    int code = 0;
    m_respostaSigilosa = true;
    const bool ok = TransmitirHttp(QStringLiteral("POST"), url, resposta, code);
    m_respostaSigilosa = false;
    LimparHTTP();
    if (!ok || code != 200)
        levantar(QStringLiteral("Erro HTTP: %1, Metodo: %2, URL: %3").arg(code).arg(QStringLiteral("POST"), url));
    const QJsonObject o = QJsonDocument::fromJson(resposta).object();
    m_token = o.value(u"access_token").toString();
    const qint64 segundos = o.value(u"expires_in").toInteger();
    m_validadeToken = agora().addSecs(segundos);
    DepoisDoToken(o);
    if (m_token.isEmpty())
        levantar(QStringLiteral("Erro de Autenticação"));
    m_autenticado = true;
}

} // namespace kiv::payments::pix
