/*
 * Builds and posts a SOAP request and prepares the XML reply for reading. GerarRemessa collects
 * the body in FGerador and copies it to FPDadosMsg; Enviar has the client set the URL and the
 * envelope, and ExecutarRequisicao posts FPEnvelopeSoap by one of two routes, chosen by whether
 * FPAuthorization is filled. The reply text lands in FRetornoWS, the status and message in the
 * reader from RetornoBanco. On the reading side, helpers cut FRetWS to the wanted part and values
 * are then read through FLeitor.
 */
#include "TBoletoWSSOAP.h"

#include "finance/boleto/TZUDaBoleto.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace kiv::finance::boleto {

TBoletoWSSOAP::TBoletoWSSOAP(TBoletoWS& ABoletoWS) : TBoletoWSClass(ABoletoWS) {}

TBoletoWSSOAP::~TBoletoWSSOAP() = default;

// This virtual call cannot sit in the constructor: C++ would run this class's own version there,
// which throws, instead of the bank client's.
void TBoletoWSSOAP::Iniciar() { FPSoapEnvelopeAtributtes = DefinirAtributosEnvelope(); }

namespace {

// Being noreturn, it lets DefinirAtributosEnvelope, which must give a QString, end in this call
// without a return statement.
[[noreturn]] void naoImplementado(const QString& classe, const QString& palavra)
{
    throw EZUDaBoletoWSSOAPException(MetodoNaoImplementado(classe, palavra));
}

} // namespace

void TBoletoWSSOAP::DefinirEnvelopeSoap() { naoImplementado(ClassName(), QStringLiteral("DefinirEnvelopeSoap")); }
void TBoletoWSSOAP::DefinirURL() { naoImplementado(ClassName(), QStringLiteral("DefinirURL")); }
void TBoletoWSSOAP::DefinirServicoEAction() { naoImplementado(ClassName(), QStringLiteral("DefinirServicoEAction")); }
void TBoletoWSSOAP::DefinirElementoRaiz() { naoImplementado(ClassName(), QStringLiteral("RootElement")); }
void TBoletoWSSOAP::DefinirAutorizacao() { naoImplementado(ClassName(), QStringLiteral("Authorization")); }
void TBoletoWSSOAP::GerarHeader() { naoImplementado(ClassName(), QStringLiteral("GerarHeader")); }
void TBoletoWSSOAP::GerarDados() { naoImplementado(ClassName(), QStringLiteral("GerarDados")); }
QString TBoletoWSSOAP::DefinirAtributosEnvelope() { naoImplementado(ClassName(), QStringLiteral("DefinirAtributosEnvelope")); }

void TBoletoWSSOAP::DefinirTipoConteudo()
{
    if (FPContentType.isEmpty())
        FPContentType = QStringLiteral("text/xml; charset=utf-8");
}

void TBoletoWSSOAP::DefinirTipoMime()
{
    if (FPMimeType.isEmpty())
        FPMimeType = QStringLiteral("text/xml");
}

// Hashes the UTF-8 bytes with Qt for the listed digests and leaves the others to FDFeSSL. With
// SHA-256 the 32 bytes become 44 characters in Base64 or 64 in hexadecimal.
QString TBoletoWSSOAP::CalcularHash(const QString& AAValue)
{
    // An unsigned digest needs no certificate back-end: computed here.
    QCryptographicHash::Algorithm algoritmo = QCryptographicHash::Sha256;
    switch (FSSLDigest) {
    case fiscal::TSSLDgst::dgstMD4: algoritmo = QCryptographicHash::Md4; break;
    case fiscal::TSSLDgst::dgstMD5: algoritmo = QCryptographicHash::Md5; break;
    case fiscal::TSSLDgst::dgstSHA:
    case fiscal::TSSLDgst::dgstSHA1: algoritmo = QCryptographicHash::Sha1; break;
    case fiscal::TSSLDgst::dgstSHA512: algoritmo = QCryptographicHash::Sha512; break;
    case fiscal::TSSLDgst::dgstSHA256: break;
    default: return QString::fromLatin1(FDFeSSL->CalcHash(AAValue.toUtf8(), FSSLDigest, FSSLHashOutput, false));
    }
    const QByteArray d = QCryptographicHash::hash(AAValue.toUtf8(), algoritmo);
    switch (FSSLHashOutput) {
    case fiscal::TSSLHashOutput::outBase64: return QString::fromLatin1(d.toBase64());
    case fiscal::TSSLHashOutput::outHexa: return QString::fromLatin1(d.toHex());
    // Latin-1 maps each byte to one character, so the raw digest can be recovered from the text;
    // decoding it as UTF-8 would destroy bytes.
    case fiscal::TSSLHashOutput::outBinary: return QString::fromLatin1(d);
    }
    return {};
}

// An XML declaration may stand only at the very start of a document, so a body placed inside an
// envelope has to lose its own. A declaration that is never closed leaves the text unchanged.
QString TBoletoWSSOAP::CorpoSemDeclaracao() const
{
    QString corpo = FPDadosMsg;
    const qsizetype inicio = corpo.indexOf(QStringLiteral("<?"));
    if (inicio >= 0) {
        const qsizetype fim = corpo.indexOf(QStringLiteral("?>"), inicio);
        // The 2 covers the closing mark itself: a declaration starting at 0 whose end mark is at
        // 19 loses 21 characters.
        if (fim >= 0)
            corpo.remove(inicio, fim + 2 - inicio);
    }
    return corpo;
}

// The pattern accepts attributes but not a longer name, so "Body" does not match "BodyPart", and
// it runs to the last closing tag. Without a match captured(1) is empty, and so is FRetWS. Call it
// before RetornoEnvio, which copies FRetWS into FLeitor.
void TRetornoEnvioSOAP::ManterConteudo(const QString& elemento)
{
    const QString nome = QRegularExpression::escape(elemento);
    const QRegularExpression re(QLatin1Char('<') + nome + QStringLiteral("(?:\\s[^>]*)?>(.*)</") + nome + QLatin1Char('>'),
                                QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    FRetWS = re.match(FRetWS).captured(1).trimmed();
}

// The writer is emptied first because it accumulates text. DefinirElementoRaiz has to set both the
// opening and the closing name, as each is written on its own account.
void TBoletoWSSOAP::GerarRemessa(QString& AText)
{
    AText.clear();
    FGerador.ListaDeAlertas.clear();
    FGerador.ArquivoFormatoXML.clear();
    DefinirElementoRaiz();
    if (!FPRootElement.isEmpty())
        FGerador.wGrupo(FPRootElement);
    GerarHeader();
    GerarDados();
    if (!FPCloseRootElement.isEmpty())
        FGerador.wGrupo(QLatin1Char('/') + FPCloseRootElement);
    FPDadosMsg = FGerador.ArquivoFormatoXML;
    AText = FPDadosMsg;
}

void TBoletoWSSOAP::ExecutarRequisicao()
{
    TRetornoEnvioClass& leitor = *FBoletoWS.RetornoBanco();
    TZUDaWebService& ws = *FDFeSSL;
    const QString url = FPURL->GetURL();
    // The destructor fills in the code, the message and the no-reply flag on every way out, an
    // exception included. A status of 0 means that no HTTP reply came.
    struct Final {
        TRetornoEnvioClass& leitor;
        TZUDaWebService& ws;
        bool& semResposta;
        ~Final()
        {
            leitor.CodRetorno = ws.InternalErrorCode();
            leitor.Msg = QStringLiteral("HTTP_Code=%1").arg(ws.HTTPResultCode());
            semResposta = ws.HTTPResultCode() == 0;
        }
    } final{leitor, ws, FSemResposta};
    // Set before the call: if it throws midway, the request may already have reached the bank.
    FEnviado = true;
    if (FPAuthorization.isEmpty()) {
        FRetornoWS = QString::fromUtf8(static_cast<fiscal::TDFeSSL&>(ws).Enviar(FPEnvelopeSoap.toUtf8(), url, FPSoapAction, FPMimeType, QString(), true));
        return;
    }
    fiscal::TDFeSSLHttpClass& http = ws.SSLHttpClass();
    http.Clear();
    http.SoapAction = FPSoapAction;
    http.MimeType = FPMimeType;
    http.HeaderReq().Clear();
    // Splits at the first colon, so the value may contain others: "Authorization: Basic abc" gives
    // the name "Authorization" and the value "Basic abc".
    const qsizetype p = FPAuthorization.indexOf(QLatin1Char(':'));
    http.HeaderReq().AddHeader(FPAuthorization.left(p).trimmed(), FPAuthorization.mid(p + 1).trimmed());
    http.HeaderReq().AddHeader(QStringLiteral("Content-Type"), FPContentType);
    http.DataReq() = FPEnvelopeSoap.toUtf8();
    // Copies the body even when HTTPMethod throws, so that the text of an error reply is kept.
    struct Resposta {
        TBoletoWSSOAP& w;
        fiscal::TDFeSSLHttpClass& http;
        ~Resposta() { w.FRetornoWS = QString::fromUtf8(http.DataResp()); }
    } resposta{*this, http};
    if (ws.UseCertificateHTTP)
        ws.CarregarCertificadoSeNecessario();
    http.HTTPMethod(QStringLiteral("POST"), url);
}

// Clearing FPAuthorization selects the plain route again. DefinirAutorizacao is not called from
// here, so a client that needs the header must fill it within DefinirURL or DefinirEnvelopeSoap.
bool TBoletoWSSOAP::Enviar()
{
    TRetornoEnvioClass& leitor = *FBoletoWS.RetornoBanco();
    leitor.CodRetorno = 0;
    leitor.Msg.clear();
    FPAuthorization.clear();
    FRetornoWS.clear();
    FSemResposta = false;
    return ExecutarEnvio(
        [this] {
            DefinirURL();
            DefinirEnvelopeSoap();
            DoLog(QStringLiteral("Comando Enviar: ") + ClassName(), TNivelLog::logSimples);
            DoLog(QStringLiteral("Envelope Enviar: ") + FPEnvelopeSoap, TNivelLog::logParanoico);
            ExecutarRequisicao();
        },
        [this, &leitor] {
            const int status = FDFeSSL->HTTPResultCode();
            // Narrower than in TBoletoWSREST: 200 to 202 pass, 204 does not.
            const bool sucesso = status >= 200 && status <= 202;
            leitor.HTTPResultCode = status;
            // Replaces the short message left by ExecutarRequisicao with one that includes the
            // reply.
            leitor.Msg = QString(QStringLiteral("HTTP_Code=%1 ").arg(status) + FRetornoWS).trimmed();
            DoLog(QStringLiteral("Retorno Envio: ") + ClassName(), TNivelLog::logSimples);
            DoLog(QStringLiteral("Código do Envio: %1").arg(leitor.HTTPResultCode), TNivelLog::logSimples);
            LogRetorno(sucesso, leitor.CodRetorno);
            FPURL->Clear();
            return sucesso;
        });
}

// Only an empty title list leads to LerListaRetorno, whatever the operation; otherwise AIndex must
// be a valid position.
bool TRetornoEnvioSOAP::RetornoEnvio(int AIndex)
{
    FLeitor.Arquivo = FRetWS;
    FLeitor.Grupo = FRetWS;
    TListadeBoletos& lista = FZUDaBoleto.ListadeBoletos();
    if (lista.Count() == 0)
        return LerListaRetorno();
    return LerRetorno(lista.Objects(AIndex).RetornoWeb);
}

// Matches this exact prefix and letter case; a reply without both tags in order stays whole.
void TRetornoEnvioSOAP::ManterCorpoSoap()
{
    const QString abre = QStringLiteral("<soapenv:Body>");
    const qsizetype inicio = FRetWS.indexOf(abre);
    const qsizetype fim = FRetWS.lastIndexOf(QStringLiteral("</soapenv:Body>"));
    if (inicio >= 0 && fim > inicio)
        FRetWS = FRetWS.mid(inicio + abre.size(), fim - inicio - abre.size()).trimmed();
}

// Removing "ns2:" turns "ns2:codigo" into "codigo" wherever it occurs, while r.JSON keeps the
// reply untouched. Grupo is copied after the removals so that both reader texts agree; Arquivo
// must already be filled by RetornoEnvio.
void TRetornoEnvioSOAP::IniciarRetorno(TZUDaBoletoRetornoWS& r, const QStringList& remover)
{
    r.HTTPResultCode = HTTPResultCode;
    r.JSONEnvio = FEnvWS;
    r.JSON = FRetWS;
    r.Header.Operacao = FZUDaBoleto.Configuracoes().WebService.Operacao;
    for (const QString& texto : remover)
        FLeitor.Arquivo.remove(texto);
    FLeitor.Grupo = FLeitor.Arquivo;
}

QString TRetornoEnvioSOAP::XmlEmbutido(const QString& conteudoEscapado)
{
    return fiscal::DecodificarEntidadesXml(conteudoEscapado);
}

} // namespace kiv::finance::boleto
