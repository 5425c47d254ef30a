#include "fiscal/base/ssl/TDFeHttpOpenSSL.h"

#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/base/ssl/TDFeOpenSSL.h"
#include "fiscal/base/ssl/TDFeSSL.h"
#include "platform/crypto/CryptoError.h"

namespace kiv::fiscal {

namespace net = platform::net;

namespace {

QString nomeSSLType(TSSLType t)
{
    static const char* const nomes[] = {"LT_all",     "LT_SSLv2",   "LT_SSLv3",   "LT_TLSv1",
                                        "LT_TLSv1_1", "LT_TLSv1_2", "LT_TLSv1_3", "LT_SSHv2"};
    return QString::fromLatin1(nomes[int(t)]);
}

} // namespace

std::unique_ptr<TDFeSSLHttpClass> TDFeHttpOpenSSL::NovaInstancia(TDFeSSL& ssl) const
{
    return std::make_unique<TDFeHttpOpenSSL>(ssl);
}

void TDFeHttpOpenSSL::PrepararConexao()
{
    TDFeSSLHttpClass::PrepararConexao();
    m_lastErrorMsg.clear();
    m_erroSocket.clear();
    net::HttpsOptions& o = m_client.options();
    o = net::HttpsOptions{};
    o.proxy.host = m_ssl.ProxyHost;
    o.proxy.port = m_ssl.ProxyPort.toInt();
    o.proxy.user = m_ssl.ProxyUser;
    o.proxy.password = QString::fromUtf8(m_ssl.ProxyPass());
    o.caFile = m_ssl.ArquivoCA;
    o.caDirectory = m_ssl.PastaCA;
    o.timeoutMs = m_ssl.TimeOut;
    // No document reply is larger than the largest XML a reader takes.
    o.maxBodyBytes = kTamanhoMaximoXml;

    // SSLv2 and SSLv3 are never offered; the open choices negotiate the best version from TLS 1.2 up.
    switch (m_ssl.SSLType) {
    case TSSLType::LT_SSLv2:
    case TSSLType::LT_SSLv3:
        m_lastErrorMsg = QStringLiteral("%1, não suporta %2").arg(TDFeOpenSSL::OpenSSLVersion(),
                                                                    nomeSSLType(m_ssl.SSLType));
        throw ZADOdUVuDuriduvor(m_lastErrorMsg);
    case TSSLType::LT_TLSv1: o.minimumTls = net::TlsVersion::Tls1_0; break;
    case TSSLType::LT_TLSv1_1: o.minimumTls = net::TlsVersion::Tls1_1; break;
    default: o.minimumTls = net::TlsVersion::Tls1_2; break;
    }

    if (m_ssl.UseCertificateHTTP) {
        o.clientPfx = m_ssl.SSLCryptClass().CertPFXData();
        o.clientPfxPassword = m_ssl.Senha();
    }

    m_request = net::HttpRequest{};
    m_request.method = Method.toLatin1();
    m_request.url = URL;
    m_request.body = m_dataReq;
    if (!MimeType.isEmpty())
        m_request.headers.append({"Content-Type", MimeType.toUtf8()});
    if (!SoapAction.isEmpty())
        m_request.headers.append({"SOAPAction", '"' + SoapAction.toUtf8() + '"'});
    for (const QString& linha : m_headerReq.Linhas()) {
        const int p = linha.indexOf(QLatin1Char(':'));
        if (p > 0)
            m_request.headers.append({linha.left(p).trimmed().toUtf8(), linha.mid(p + 1).trimmed().toUtf8()});
    }
}

void TDFeHttpOpenSSL::Execute()
{
    TDFeSSLHttpClass::Execute();
    try {
        const net::HttpResponse resp = m_client.execute(m_request);
        m_httpResultCode = resp.status;
        m_internalErrorCode = 0;
        m_dataResp = resp.body;
        m_headerResp.Clear();
        for (const auto& h : resp.headers)
            m_headerResp.AddHeader(QString::fromUtf8(h.first), QString::fromUtf8(h.second));
        return;
    } catch (const net::HttpError& e) {
        m_httpResultCode = e.status();
        if (e.kind() == net::HttpErrorKind::TimedOut)
            m_internalErrorCode = kErroTimeOut;
        else
            m_internalErrorCode = e.osError() != 0 ? e.osError() : e.curlCode();
        m_erroSocket = e.message();
        switch (e.kind()) {
        case net::HttpErrorKind::TimedOut:
        case net::HttpErrorKind::ConnectionLost: m_falha = TFalhaTransporte::SemResposta; break;
        case net::HttpErrorKind::ConnectionRefused: m_falha = TFalhaTransporte::ConexaoRecusada; break;
        case net::HttpErrorKind::HostNotFound: m_falha = TFalhaTransporte::EnderecoDesconhecido; break;
        case net::HttpErrorKind::TlsFailure: m_falha = TFalhaTransporte::ConexaoSegura; break;
        case net::HttpErrorKind::HttpStatus: m_falha = TFalhaTransporte::StatusHttp; break;
        default: m_falha = TFalhaTransporte::Outra; break;
        }
    } catch (const platform::crypto::CryptoError& e) {
        m_erroSocket = e.message();
        m_falha = TFalhaTransporte::ConexaoSegura;
    }
    const QString msg = QStringLiteral("Erro Interno: %1\r\nErro HTTP: %2\r\nURL: %3")
                            .arg(m_internalErrorCode)
                            .arg(m_httpResultCode)
                            .arg(URL)
                        + QStringLiteral("\r\n") + GetLastErrorDesc();
    m_lastErrorMsg = msg;
    throw ZADOdUVuDuriduvor(msg);
}

} // namespace kiv::fiscal
