/*
 * Runs one HTTP exchange for the facade and turns its failures into a single exception type.
 * Enviar fills the request fields, and HTTPMethod then calls the virtual Execute, where a derived
 * class does the transfer and leaves its reply, codes and failure kind in the shared members.
 * Enviar reads those members back to decide between returning the body and throwing. The base
 * Execute only resets the reply, so nothing is sent without a derived class.
 */
#include "fiscal/base/ssl/TDFeSSLHttpClass.h"

#include "fiscal/base/ZADOdUVuDuriduvor.h"

namespace kiv::fiscal {

void THeaderList::AddHeader(const QString& name, const QString& value)
{
    const QString linha = name + QStringLiteral(": ") + value;
    for (QString& l : m_linhas) {
        const int p = l.indexOf(QLatin1Char(':'));
        // Names match without regard to case, so adding "content-type" rewrites an existing
        // "Content-Type" line in its old position.
        if (p >= 0 && l.left(p).trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
            l = linha;
            return;
        }
    }
    m_linhas.append(linha);
}

QString THeaderList::GetHeaderValue(const QString& name) const
{
    for (const QString& l : m_linhas) {
        const int p = l.indexOf(QLatin1Char(':'));
        // Only the first colon separates, so a value such as "host:8080" comes back whole.
        if (p >= 0 && l.left(p).trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return l.mid(p + 1).trimmed();
    }
    return {};
}

TDFeSSLHttpClass::TDFeSSLHttpClass(TDFeSSL& ssl) : m_ssl(ssl) { Clear(); }

// Each derived class must override this, or its copy would be a base object that sends nothing.
std::unique_ptr<TDFeSSLHttpClass> TDFeSSLHttpClass::NovaInstancia(TDFeSSL& ssl) const
{
    return std::make_unique<TDFeSSLHttpClass>(ssl);
}

// Drops the previous reply and codes, so an exchange that fails early does not report old ones.
void TDFeSSLHttpClass::PrepararConexao()
{
    m_dataResp.clear();
    m_httpResultCode = 0;
    m_internalErrorCode = 0;
}

void TDFeSSLHttpClass::Clear()
{
    m_dataReq.clear();
    m_dataResp.clear();
    m_headerReq.Clear();
    m_headerResp.Clear();
    m_httpResultCode = 0;
    m_internalErrorCode = 0;
    m_falha = TFalhaTransporte::Nenhuma;
    URL.clear();
    Method.clear();
    SoapAction.clear();
    MimeType.clear();
}

void TDFeSSLHttpClass::HTTPMethod(const QString& method, const QString& url)
{
    Method = method;
    URL = url;
    Execute();
}

QByteArray TDFeSSLHttpClass::Enviar(const QByteArray& conteudoXML, const QString& url, const QString& soapAction,
                                    const QString& mimeType, const QString& authorizationHeader,
                                    bool validateReturnCode)
{
    m_dataReq.clear();
    QString metodo = QStringLiteral("GET");
    // The body alone decides the method: empty content means GET, anything else POST.
    if (!conteudoXML.isEmpty()) {
        metodo = QStringLiteral("POST");
        m_dataReq = conteudoXML;
    }
    m_headerReq.Clear();
    if (!authorizationHeader.isEmpty())
        m_headerReq.AddHeader(QStringLiteral("Authorization"), authorizationHeader);
    SoapAction = soapAction;
    MimeType = mimeType;
    QByteArray result;
    bool falhou = false;
    m_falha = TFalhaTransporte::Nenhuma;
    try {
        HTTPMethod(metodo, url);
        result = m_dataResp;
        // Accepts 200 to 202 only, so 204 fails too. Without validation the body of a 500 reply is
        // returned like any other.
        if (validateReturnCode && (m_httpResultCode < 200 || m_httpResultCode > 202)) {
            falhou = true;
            m_falha = TFalhaTransporte::StatusHttp;
        }
    } catch (const std::exception&) {
        falhou = true;
        // Keeps a more exact cause that Execute recorded before throwing.
        if (m_falha == TFalhaTransporte::Nenhuma)
            m_falha = TFalhaTransporte::Outra;
    }
    if (falhou) {
        // The URL goes in last and the other texts are appended, so a "%1" inside them is not
        // taken for a placeholder.
        const QString msg = QStringLiteral("Erro Interno: %1\r\nErro HTTP: %2\r\nURL: %3")
                                .arg(m_internalErrorCode)
                                .arg(m_httpResultCode)
                                .arg(URL)
                            + QStringLiteral("\r\n") + LastErrorDesc() + QStringLiteral("\r\n")
                            + QString::fromUtf8(result);
        throw ZADOdUVuDuriduvor(msg);
    }
    return result;
}

} // namespace kiv::fiscal
