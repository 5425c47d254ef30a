// HTTP back-end base of the facade: request and reply buffers, headers and the two result codes.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

namespace kiv::fiscal {

class TDFeSSL;

// How the last exchange failed, as far as the transport can tell: what a user is told in place of its codes.
enum class TFalhaTransporte : unsigned char {
    Nenhuma,
    SemResposta,          // no answer in time, or the connection dropped before a whole one
    ConexaoRecusada,      // nobody took the connection at the address
    EnderecoDesconhecido, // the service's name does not resolve
    ConexaoSegura,        // the secure connection (certificates) was refused
    StatusHttp,           // an answer with a status that is no success
    Outra,
};

// Lines "name: value"; adding a name already present replaces that line.
class THeaderList {
public:
    void AddHeader(const QString& name, const QString& value);
    [[nodiscard]] QString GetHeaderValue(const QString& name) const;
    [[nodiscard]] const QStringList& Linhas() const { return m_linhas; }
    void Clear() { m_linhas.clear(); }
    [[nodiscard]] int Count() const { return int(m_linhas.size()); }

private:
    QStringList m_linhas;
};

class TDFeSSLHttpClass {
public:
    explicit TDFeSSLHttpClass(TDFeSSL& ssl);
    virtual ~TDFeSSLHttpClass() = default;
    TDFeSSLHttpClass(const TDFeSSLHttpClass&) = delete;
    TDFeSSLHttpClass& operator=(const TDFeSSLHttpClass&) = delete;

    [[nodiscard]] virtual QString ClassName() const { return QStringLiteral("TDFeSSLHttpClass"); }
    // A new back-end of the same class bound to `ssl` (the send thread makes its own).
    [[nodiscard]] virtual std::unique_ptr<TDFeSSLHttpClass> NovaInstancia(TDFeSSL& ssl) const;

    virtual void Execute() { PrepararConexao(); }
    // Breaks off a request in progress; may be called from another thread.
    virtual void Abortar() {}

    void Clear();
    void HTTPMethod(const QString& method, const QString& url);
    QByteArray Enviar(const QByteArray& conteudoXML, const QString& url, const QString& soapAction,
                      const QString& mimeType, const QString& authorizationHeader = QString(),
                      bool validateReturnCode = true);

    QByteArray& DataReq() { return m_dataReq; }
    THeaderList& HeaderReq() { return m_headerReq; }
    [[nodiscard]] const QByteArray& DataResp() const { return m_dataResp; }
    [[nodiscard]] const THeaderList& HeaderResp() const { return m_headerResp; }
    QString URL, Method, SoapAction, MimeType;
    [[nodiscard]] int HTTPResultCode() const { return m_httpResultCode; }
    [[nodiscard]] int InternalErrorCode() const { return m_internalErrorCode; }
    [[nodiscard]] QString LastErrorDesc() const { return GetLastErrorDesc(); }
    [[nodiscard]] TFalhaTransporte Falha() const { return m_falha; }

protected:
    virtual void PrepararConexao();
    [[nodiscard]] virtual QString GetLastErrorDesc() const { return {}; }

    TDFeSSL& m_ssl;
    QByteArray m_dataResp;
    QByteArray m_dataReq;
    THeaderList m_headerReq;
    THeaderList m_headerResp;
    int m_httpResultCode = 0;
    int m_internalErrorCode = 0;
    TFalhaTransporte m_falha = TFalhaTransporte::Nenhuma;
};

} // namespace kiv::fiscal
