#include "TOAuth.h"

#include "TBoletoWSHttp.h"
#include "TBoletoWSLog.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "platform/crypto/PrivateKey.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QUrl>

namespace kiv::finance::boleto {

namespace {

QByteArray base64url(const QByteArray& b)
{
    return b.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

bool pareceJson(const QByteArray& texto)
{
    const QByteArray t = texto.trimmed();
    return (t.startsWith('{') && t.endsWith('}')) || (t.startsWith('[') && t.endsWith(']'));
}

} // namespace

QString AssinaturaRS256(const QByteArray& chavePem, const QByteArray& dados)
{
    const auto chave = platform::crypto::PrivateKey::fromPem(chavePem);
    return QString::fromLatin1(base64url(chave.sign(platform::crypto::DigestAlgorithm::Sha256, dados)));
}

QString AssinarJWT(const QByteArray& chavePem, const QByteArray& claims)
{
    const QByteArray entrada = base64url(R"({"alg": "RS256","typ": "JWT"})") + '.' + base64url(claims);
    return QString::fromLatin1(entrada) + QLatin1Char('.') + AssinaturaRS256(chavePem, entrada);
}

TOAuth::TOAuth(TBoletoWSHttp* AHTTPSend, TZUDaBoleto& AZUDaBoleto, TBoletoWSLog* ALog)
    : FURL(std::make_unique<TZUDaBoletoWebServiceURL>(AZUDaBoleto.Configuracoes().WebService)),
      FHTTPSend(AHTTPSend), FZUDaBoleto(AZUDaBoleto), FLog(ALog)
{
    Ambiente = AZUDaBoleto.Configuracoes().WebService.Ambiente;
    const TZUDaCedenteWS& c = AZUDaBoleto.Cedente().CedenteWS;
    setClientID(c.ClientID);
    setClientSecret(c.ClientSecret);
    FScope = c.Scope;
    if (!FLog) {
        FLogProprio = std::make_unique<TBoletoWSLog>(AZUDaBoleto);
        FLog = FLogProprio.get();
    }
    FURL->Clear();
}

TOAuth::~TOAuth() = default;

QString TOAuth::ContentType() const
{
    return FContentType.isEmpty() ? QStringLiteral("application/x-www-form-urlencoded") : FContentType;
}

QString TOAuth::GrantType() const { return FGrantType.isEmpty() ? QStringLiteral("client_credentials") : FGrantType; }

QString TOAuth::Scope() const
{
    if (FScope.isEmpty())
        throw EZUDaBoletoWSOAuthException(QStringLiteral("Scope não Informado"));
    const QString claro = QUrl::fromPercentEncoding(FScope.toUtf8());
    return Payload ? claro : QString::fromLatin1(QUrl::toPercentEncoding(claro));
}

QString TOAuth::ClientID() const
{
    if (FClientID.isEmpty())
        throw EZUDaBoletoWSOAuthException(QStringLiteral("Client_ID não Informado"));
    return FClientID;
}

void TOAuth::setClientID(const QString& v) { FClientID = v; }

QString TOAuth::ClientSecret() const
{
    if (!ExigirClientSecret)
        return {};
    if (FClientSecret.isEmpty())
        throw EZUDaBoletoWSOAuthException(QStringLiteral("Client_Secret não Informado"));
    return FClientSecret;
}

void TOAuth::setClientSecret(const QString& v)
{
    FClientSecret = v;
    if (FLog)
        FLog->Segredo(v);
}

bool TOAuth::TokenValido() const
{
    return !Token.isEmpty() && Expire.isValid() && QDateTime::currentDateTime() < Expire;
}

TOAuth& TOAuth::AddHeaderParam(const QString& AParamName, const QString& AParamValue)
{
    FHeaderParamsList.append({AParamName, AParamValue});
    return *this;
}

TOAuth& TOAuth::ClearHeaderParams()
{
    FHeaderParamsList.clear();
    return *this;
}

void TOAuth::DoLog(const QString& AMessage, TNivelLog ANivel) const { FLog->DoLog(AMessage, ANivel); }

void TOAuth::CarregaCertificados()
{
    if (!FHTTPSend)
        return;
    const TZUDaWebService& ws = FZUDaBoleto.Configuracoes().WebService;
    if (ws.UseCertificateHTTP) {
        if (!ws.ChavePrivada().isEmpty())
            FHTTPSend->PrivateKey = ws.ChavePrivada();
        else if (!ws.ArquivoKEY().isEmpty())
            FHTTPSend->PrivateKeyFile = ws.ArquivoKEY();
        if (!ws.Certificado().isEmpty())
            FHTTPSend->Certificate = ws.Certificado();
        else if (!ws.ArquivoCRT().isEmpty())
            FHTTPSend->CertificateFile = ws.ArquivoCRT();
    } else if (AuthorizationType == TpAuthorizationType::atJWT && !ws.ArquivoKEY().isEmpty()) {
        QFile f(ws.ArquivoKEY());
        if (f.open(QIODevice::ReadOnly))
            FHTTPSend->PrivateKey = f.readAll();
    }
}

bool TOAuth::GerarToken()
{
    struct Limpa {
        bool& f;
        ~Limpa() { f = false; }
    } limpa{FForceNewToken};
    bool resultado = false;
    CarregaCertificados();
    if (FZUDaBoleto.OnAntesAutenticar) {
        QString t;
        QDateTime v;
        FZUDaBoleto.OnAntesAutenticar(t, v);
        Token = t;
        Expire = v;
    }
    if (FForceNewToken) {
        Token.clear();
        Expire = QDateTime();
    }
    if (FZUDaBoleto.OnPrecisaAutenticar && !TokenValido() && !FForceNewToken) {
        QString t = Token;
        QDateTime v = Expire;
        FZUDaBoleto.OnPrecisaAutenticar(t, v);
        Token = t;
        Expire = v;
    }
    if (TokenValido()) {
        resultado = true;
    } else if (!FZUDaBoleto.OnPrecisaAutenticar || FForceNewToken) {
        const QByteArray credenciais = (ClientID() + QLatin1Char(':') + ClientSecret()).toUtf8();
        resultado = SolicitarToken(QStringLiteral("Basic ") + QString::fromLatin1(credenciais.toBase64()));
    }
    if (FLog)
        FLog->Segredo(Token);
    if (FZUDaBoleto.OnDepoisAutenticar)
        FZUDaBoleto.OnDepoisAutenticar(Token, Expire);
    return resultado;
}

bool TOAuth::SolicitarToken(const QString& AAuthorization)
{
    ErroComunicacao.clear();
    if (!FHTTPSend)
        throw EZUDaBoletoWSOAuthException(MetodoNaoImplementado(ClassName(), QStringLiteral("DFeSSL")));
    const TZUDaWebService& ws = FZUDaBoleto.Configuracoes().WebService;
    FHTTPSend->Clear();
    CarregaCertificados();
    FHTTPSend->Timeout = ws.TimeOut;
    FHTTPSend->CAFile = ws.ArquivoCA;
    FHTTPSend->CADir = ws.PastaCA;

    switch (AuthorizationType) {
    case TpAuthorizationType::atBearer:
        FHTTPSend->Headers << QStringLiteral("Authorization: ") + AAuthorization;
        break;
    case TpAuthorizationType::atJWT: {
        const QByteArray chave = FHTTPSend->PrivateKey;
        if (!ws.UseCertificateHTTP)
            FHTTPSend->LimparCertificadoCliente();
        QString jwt;
        try {
            jwt = AssinarJWT(chave, ParamsOAuth.toUtf8());
        } catch (const std::exception&) {
            throw EZUDaBoletoWSOAuthException(QStringLiteral("Falha na Autenticação: chave privada inválida para o JWT"));
        }
        ParamsOAuth = FormularioCodificado({{QStringLiteral("grant_type"), FGrantType}, {QStringLiteral("assertion"), jwt}});
        break;
    }
    case TpAuthorizationType::atNoAuth:
    case TpAuthorizationType::atApiKey:
        break;
    }
    for (const TParams& p : FHeaderParamsList)
        FHTTPSend->Headers << p.prName + QStringLiteral(": ") + p.PrValue;
    FHTTPSend->MimeType = ContentType();

    try {
        DoLog(QStringLiteral("Comando Enviar: ") + ClassName(), TNivelLog::logSimples);
        DoLog(QStringLiteral("Header Envio:") + FHTTPSend->Headers.join(QStringLiteral("\r\n")), TNivelLog::logParanoico);
        const QString url = FURL->GetURL();
        DoLog(QStringLiteral("URL: [POST] ") + url, TNivelLog::logSimples);
        DoLog(QStringLiteral("Body Envio (Payload):") + ParamsOAuth, TNivelLog::logParanoico);
        FHTTPSend->Document = ParamsOAuth.toUtf8();
        if (!FHTTPSend->HTTPMethod("POST", url))
            throw EZUDaBoletoWSOAuthException(QStringLiteral("HTTP_Code=0 Erro=") + FHTTPSend->SockErrorDesc);
        LerRespostaToken(FHTTPSend->Resposta);
        DoLog(QStringLiteral("Cookies:") + FHTTPSend->Cookies.join(QStringLiteral("\r\n")) + QStringLiteral("\r\nHeader:")
                  + FHTTPSend->Headers.join(QStringLiteral("\r\n")),
              TNivelLog::logParanoico);
    } catch (const EZUDaBoleto& e) {
        ErroComunicacao = e.message();
    }
    DoLog(QStringLiteral("Header Resposta:") + FHTTPSend->HeadersResposta.join(QStringLiteral("\r\n")), TNivelLog::logParanoico);
    DoLog(QStringLiteral("Body Resposta (payload):") + QString::fromUtf8(FHTTPSend->Resposta), TNivelLog::logParanoico);
    if (!ErroComunicacao.isEmpty())
        throw EZUDaBoletoWSOAuthException(QStringLiteral("Falha na Autenticação: ") + ErroComunicacao);
    return true;
}

void TOAuth::LerRespostaToken(const QByteArray& AResposta)
{
    Token.clear();
    ErroComunicacao.clear();
    Expire = QDateTime();
    const int status = FHTTPSend->ResultCode;
    const auto falha = [&] {
        ErroComunicacao = QStringLiteral("HTTP_Code=%1 Erro=").arg(status) + QString::fromUtf8(AResposta);
        DoLog(QStringLiteral("Erro: ") + ErroComunicacao, TNivelLog::logSimples);
    };
    if (!pareceJson(AResposta)) {
        falha();
        return;
    }
    QJsonParseError erro{};
    const QJsonDocument doc = QJsonDocument::fromJson(AResposta.trimmed(), &erro);
    if (erro.error != QJsonParseError::NoError) {
        falha();
        return;
    }
    const QJsonObject o = doc.object();
    if (status < 200 || status > 205) {
        ErroComunicacao = QStringLiteral("HTTP_Code=%1").arg(status);
        if (doc.isObject()) {
            QString descricao = o.value(QStringLiteral("error_description")).toString();
            if (descricao.isEmpty())
                descricao = o.value(QStringLiteral("error_title")).toString();
            ErroComunicacao += QStringLiteral(" Erro=") + descricao;
        }
        DoLog(QStringLiteral("Erro: ") + ErroComunicacao, TNivelLog::logSimples);
        return;
    }
    Token = o.value(QStringLiteral("access_token")).toString();
    if (FLog)
        FLog->Segredo(Token);
    const QJsonValue validade = o.value(QStringLiteral("expires_in"));
    bool ok = validade.isDouble() && validade.toDouble() == double(validade.toInteger());
    qint64 segundos = validade.toInteger();
    if (validade.isString())
        segundos = validade.toString().toLongLong(&ok);
    if (ok) {
        Expire = QDateTime::currentDateTime().addSecs(segundos);
        DoLog(QStringLiteral("Validade: ") + Expire.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), TNivelLog::logSimples);
    }
}

} // namespace kiv::finance::boleto
