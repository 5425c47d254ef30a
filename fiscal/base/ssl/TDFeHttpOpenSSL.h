// HTTP back-end over libcurl with OpenSSL TLS: proxy, client certificate from the PFX bytes, one time-out,
// and the server's certificate always checked against the facade's authorities.
#pragma once

#include "fiscal/base/ssl/TDFeSSLHttpClass.h"
#include "platform/net/HttpsClient.h"

namespace kiv::fiscal {

class TDFeHttpOpenSSL : public TDFeSSLHttpClass {
public:
    explicit TDFeHttpOpenSSL(TDFeSSL& ssl) : TDFeSSLHttpClass(ssl) {}
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TDFeHttpOpenSSL"); }
    [[nodiscard]] std::unique_ptr<TDFeSSLHttpClass> NovaInstancia(TDFeSSL& ssl) const override;

    void Execute() override;
    void Abortar() override { m_client.abort(); }

    // Socket error code reported for a time-out, as the web-service frame expects it.
    static constexpr int kErroTimeOut = 10060;

protected:
    void PrepararConexao() override;
    [[nodiscard]] QString GetLastErrorDesc() const override
    {
        return m_erroSocket.isEmpty() ? m_lastErrorMsg : m_erroSocket;
    }

private:
    platform::net::HttpsClient m_client;
    platform::net::HttpRequest m_request;
    QString m_lastErrorMsg;
    QString m_erroSocket;  // the transport's own text of the last failure
};

// The Windows HTTP choices select the same transport here.
class TDFeHttpWinHttp : public TDFeHttpOpenSSL {
public:
    using TDFeHttpOpenSSL::TDFeHttpOpenSSL;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TDFeHttpWinHttp"); }
    [[nodiscard]] std::unique_ptr<TDFeSSLHttpClass> NovaInstancia(TDFeSSL& ssl) const override
    {
        return std::make_unique<TDFeHttpWinHttp>(ssl);
    }
};

class TDFeHttpIndy : public TDFeHttpOpenSSL {
public:
    using TDFeHttpOpenSSL::TDFeHttpOpenSSL;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TDFeHttpIndy"); }
    [[nodiscard]] std::unique_ptr<TDFeSSLHttpClass> NovaInstancia(TDFeSSL& ssl) const override
    {
        return std::make_unique<TDFeHttpIndy>(ssl);
    }
};

} // namespace kiv::fiscal
