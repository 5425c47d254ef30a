/*
 * Runs one HTTP exchange for the bank clients built on it. GerarRemessa has the subclass write the
 * body into FPDadosMsg; Enviar then has it set authorization, URL and content type, and
 * ExecutarRequisicao turns those fields into headers, a body and a call on the shared FHTTPSend.
 * The reply text comes back in FRetornoWS, the status and message in the reader given by
 * RetornoBanco. DefinirAutorizacao, DefinirURL, GerarHeader and GerarDados throw here, so a client
 * must override those its path reaches.
 */
#include "TBoletoWSREST.h"

#include "TOAuth.h"
#include "finance/boleto/BoletoConversoes.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <QStringDecoder>
#include <QUrl>

namespace kiv::finance::boleto {

QString TextoDaResposta(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end count as an error instead of being held for a
    // next call. The bytes 63 E9 75 fail here, since E9 must be followed by continuation bytes,
    // and the fallback below reads them as "céu".
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8.decode(bytes);
    if (!utf8.hasError())
        return texto;
    QStringDecoder ansi("windows-1252");
    // Qt may be built without this codec; Latin-1 then stands in, which differs only for the bytes
    // 80 to 9F.
    return ansi.isValid() ? QString(ansi.decode(bytes)) : QString::fromLatin1(bytes);
}

namespace {

const QString kCRLF = QStringLiteral("\r\n");

} // namespace

TBoletoWSREST::TBoletoWSREST(TBoletoWS& ABoletoWS) : TBoletoWSClass(ABoletoWS)
{
    FTipoRegistro = QStringLiteral("json");
}

TBoletoWSREST::~TBoletoWSREST() = default;

// Pairs are appended without looking for the same name, and neither GerarRemessa nor Enviar
// empties the list: a client used again repeats them until ClearHeaderParams.
TBoletoWSREST& TBoletoWSREST::AddHeaderParam(const QString& AParamName, const QString& AParamValue)
{
    FHeaderParamsList.append({AParamName, AParamValue});
    return *this;
}

TBoletoWSREST& TBoletoWSREST::ClearHeaderParams()
{
    FHeaderParamsList.clear();
    return *this;
}

void TBoletoWSREST::DefinirAutorizacao()
{
    throw EZUDaBoletoWSException(MetodoNaoImplementado(ClassName(), QStringLiteral("Authorization")));
}

// Fills the type only when it is empty, so a value set earlier by the bank client wins.
void TBoletoWSREST::DefinirTipoConteudo()
{
    if (FPContentType.isEmpty())
        FPContentType = QStringLiteral("text/xml; charset=utf-8");
}

void TBoletoWSREST::DefinirURL()
{
    throw EZUDaBoletoWSException(MetodoNaoImplementado(ClassName(), QStringLiteral("DefinirURL")));
}

void TBoletoWSREST::GerarHeader()
{
    throw EZUDaBoletoWSException(MetodoNaoImplementado(ClassName(), QStringLiteral("GerarHeader")));
}

void TBoletoWSREST::GerarDados()
{
    throw EZUDaBoletoWSException(MetodoNaoImplementado(ClassName(), QStringLiteral("GerarDados")));
}

// FPDadosMsg is emptied first because GerarDados may write nothing for an operation without a
// body; the previous request's text would otherwise be sent again.
void TBoletoWSREST::GerarRemessa(QString& AText)
{
    AText.clear();
    FPDadosMsg.clear();
    FHTTPSend->Headers.clear();
    GerarHeader();
    GerarDados();
    AText = FPDadosMsg;
}

// The scope is appended as it comes, because encoding it twice would turn "a%20b" into "a%2520b".
void TBoletoWSREST::MontarParamsOAuth()
{
    ConfigurarCertificadoHTTP();
    // The scope comes percent-encoded from the token client already.
    FParamsOAuth = QStringLiteral("grant_type=") + QString::fromLatin1(QUrl::toPercentEncoding(FOAuth->GrantType()))
                   + QStringLiteral("&scope=") + FOAuth->Scope();
}

void TBoletoWSREST::ObterTokenOAuth(QString& AToken)
{
    AToken.clear();
    if (!FOAuth)
        return;
    DoLog(QStringLiteral("Autenticando Token... "), TNivelLog::logSimples);
    MontarParamsOAuth();
    FOAuth->ParamsOAuth = FParamsOAuth;
    if (FOAuth->GerarToken())
        AToken = FOAuth->Token;
    // A token client that reports success but holds an empty token ends in the same exception as
    // one that reports failure.
    if (AToken.isEmpty()) {
        const QString erro =
            PrefixoErroToken() + QStringLiteral("Erro ao gerar token de Autenticação: %1").arg(FOAuth->ErroComunicacao);
        DoLog(erro, TNivelLog::logSimples);
        throw EZUDaBoletoWSOAuthException(erro);
    }
}

QString TBoletoWSREST::AutorizacaoBearer()
{
    QString token;
    ObterTokenOAuth(token);
    return QStringLiteral("Authorization: Bearer ") + token;
}

// The unnamed flag is ignored: each call forces a new token. FOAuth must exist, and a failed
// request surfaces as the exception of ObterTokenOAuth rather than as false.
bool TBoletoWSREST::NovoTokenAutenticacao(QString& AToken, QDateTime& AValidadeToken, bool)
{
    FOAuth->ForceNewToken();
    QString token;
    ObterTokenOAuth(token);
    AToken = FOAuth->Token;
    AValidadeToken = FOAuth->Expire;
    return !token.isEmpty();
}

void TBoletoWSREST::ConfigurarCertificadoHTTP()
{
    const TZUDaWebService& ws = *FDFeSSL;
    TBoletoWSHttp& h = *FHTTPSend;
    h.CAFile = ws.ArquivoCA;
    h.CADir = ws.PastaCA;
    // FHTTPSend is kept between requests, so a client certificate loaded earlier has to be removed
    // once its use is switched off.
    if (!ws.UseCertificateHTTP) {
        h.LimparCertificadoCliente();
        return;
    }
    if (!ws.Senha().isEmpty())
        h.KeyPassword = ws.Senha();
    // For the PFX, the key and the certificate alike, data held in memory wins over a file path.
    // When both settings are empty the field of FHTTPSend is left as it was.
    if (!ws.DadosPFX().isEmpty())
        h.PFX = ws.DadosPFX();
    else if (!ws.ArquivoPFX().isEmpty())
        h.PFXFile = ws.ArquivoPFX();
    if (!ws.ChavePrivada().isEmpty())
        h.PrivateKey = ws.ChavePrivada();
    else if (!ws.ArquivoKEY().isEmpty())
        h.PrivateKeyFile = ws.ArquivoKEY();
    if (!ws.Certificado().isEmpty())
        h.Certificate = ws.Certificado();
    else if (!ws.ArquivoCRT().isEmpty())
        h.CertificateFile = ws.ArquivoCRT();
}

// Copied without testing for empty, so a proxy removed from the settings also disappears from the
// next request.
void TBoletoWSREST::ConfigurarProxy()
{
    const TZUDaWebService& ws = *FDFeSSL;
    FHTTPSend->ProxyHost = ws.ProxyHost;
    FHTTPSend->ProxyPort = ws.ProxyPort;
    FHTTPSend->ProxyUser = ws.ProxyUser;
    FHTTPSend->ProxyPass = ws.ProxyPass();
}

void TBoletoWSREST::ExecutarRequisicao()
{
    TBoletoWSHttp& h = *FHTTPSend;
    TRetornoEnvioClass& leitor = *FBoletoWS.RetornoBanco();
    // The same FHTTPSend may have served another call just before (TBoletoW_Asaas looks up its
    // customer through it), whose headers and body must not go out with this request.
    h.Headers.clear();
    h.Document.clear();
    h.Timeout = FDFeSSL->TimeOut;
    if (!FPAccept.isEmpty())
        h.Headers << QStringLiteral("Accept: ") + FPAccept;
    // These fields already hold the header name and its value, so they go in unchanged; an empty
    // one would add a blank line to the headers.
    for (const QString& linha : {FPAuthorization, FPKeyUser, FPIdentificador})
        if (!linha.isEmpty())
            h.Headers << linha;
    h.Headers << FPHeaders;
    for (const TParams& p : FHeaderParamsList)
        h.Headers << p.prName + QStringLiteral(": ") + p.PrValue;
    h.MimeType = FPContentType;
    if (!FPDadosMsg.isEmpty())
        h.Document = FPDadosMsg.toUtf8();
    const QString metodo = MetodoHTTPToStr(FMetodoHTTP);
    const QString url = FPURL->GetURL();
    DoLog(QStringLiteral("URL: [") + metodo + QStringLiteral("] ") + url, TNivelLog::logSimples);
    DoLog(QStringLiteral("Header:") + kCRLF + h.Headers.join(kCRLF), TNivelLog::logParanoico);

    // A transport failure after the request left (time-out, a cut or over-long answer) leaves the
    // outcome unknown, whatever status line came before it.
    const bool inteira = h.HTTPMethod(metodo.toLatin1(), url);
    FEnviado = h.Enviado;
    // With FEnviado true and an incomplete exchange this becomes true; if the request never left
    // it stays false, although the call failed too.
    FSemResposta = FEnviado && !inteira;
    FRetornoWS.clear();
    // Decompression comes before the charset test, which can only judge the plain bytes.
    if (!h.Resposta.isEmpty())
        FRetornoWS = TextoDaResposta(DescomprimirResposta(h.Resposta).trimmed());
    // The socket error stands in when no status line came: ResultCode 0 with SockErrorCode 110
    // gives 110, while ResultCode 404 gives 404.
    leitor.CodRetorno = h.ResultCode != 0 ? h.ResultCode : h.SockErrorCode;
    leitor.Msg = QString(QStringLiteral("HTTP_Code=%1 ").arg(h.ResultCode) + h.ResultString + QLatin1Char(' ') + FRetornoWS).trimmed()
                 + QString(QStringLiteral("LastError=%1 ").arg(h.SockErrorCode) + h.SockErrorDesc + QLatin1Char(' ') + FRetornoWS)
                       .trimmed();
    leitor.HTTPResultCode = h.ResultCode;
}

// Clears the reader, then hands ExecutarEnvio two steps: one that prepares and sends, one that
// logs and judges the reply. The first must fill the header fields, URL and certificate before
// ExecutarRequisicao, which reads them.
bool TBoletoWSREST::Enviar()
{
    TRetornoEnvioClass& leitor = *FBoletoWS.RetornoBanco();
    leitor.Clear();
    leitor.HTTPResultCode = 0;
    FSemResposta = false;
    return ExecutarEnvio(
        [this] {
            ConfigurarProxy();
            DefinirAutorizacao();
            DefinirURL();
            DefinirTipoConteudo();
            ConfigurarCertificadoHTTP();
            DoLog(QStringLiteral("Comando Enviar: ") + ClassName(), TNivelLog::logSimples);
            // The body holds the payer's data: only at the debug level.
            DoLog(QStringLiteral("Comando Enviar: ") + FPDadosMsg, TNivelLog::logParanoico);
            ExecutarRequisicao();
        },
        [this, &leitor] {
            // 200 through 207 count as success; a redirect such as 302, or 0 when no status came,
            // does not.
            const bool sucesso = leitor.HTTPResultCode >= 200 && leitor.HTTPResultCode <= 207;
            DoLog(QStringLiteral("Retorno Envio: ") + ClassName(), TNivelLog::logSimples);
            DoLog(QStringLiteral("Código do Envio: %1 ").arg(leitor.HTTPResultCode) + FHTTPSend->Protocol + QLatin1Char(' ')
                      + FHTTPSend->ResultString,
                  TNivelLog::logSimples);
            LogRetorno(sucesso, leitor.CodRetorno);
            DoLog(QStringLiteral("Cookies:") + FHTTPSend->Cookies.join(kCRLF) + kCRLF + FHTTPSend->CertificateFile + kCRLF
                      + FHTTPSend->PrivateKeyFile + kCRLF + QStringLiteral("Header:") + FHTTPSend->Headers.join(kCRLF),
                  TNivelLog::logParanoico);
            FPURL->Clear();
            return sucesso;
        });
}

// An empty title list or a query goes to LerListaRetorno and AIndex is not used; otherwise AIndex
// must be a valid position in the list.
bool TRetornoEnvioREST::RetornoEnvio(int AIndex)
{
    TListadeBoletos& lista = FZUDaBoleto.ListadeBoletos();
    if (lista.Count() == 0 || FZUDaBoleto.Configuracoes().WebService.Operacao == TOperacao::tpConsulta)
        return LerListaRetorno();
    // Set before LerRetorno, since a reader may need the title itself, as TRetornoEnvio_Asaas does
    // to build the bar code.
    FZUDaTitulo = &lista.Objects(AIndex);
    const bool r = LerRetorno(FZUDaTitulo->RetornoWeb);
    (void)FZUDaTitulo->GetQrCode();
    return r;
}

} // namespace kiv::finance::boleto
