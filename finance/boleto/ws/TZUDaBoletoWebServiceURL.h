#pragma once

// The address of one request of a bank client: its production, homologação and sandbox bases and
// its path, resolved for the environment of the web-service settings. Also the one place where a
// path and its query are put together, and where an installation (or a test) points a bank's
// host elsewhere.

#include "BoletoWSTipos.h"

#include <QHash>
#include <QString>

namespace kiv::finance::boleto {

class TZUDaWebService;

class TZUDaBoletoWebServiceURL {
public:
    explicit TZUDaBoletoWebServiceURL(const TZUDaWebService& ABoletoWS) : FBoletoWS(ABoletoWS) {}

    QString URLProducao, URLHomologacao, URLSandBox;

    void Clear();
    void SetPathURI(const QString& APathURI) { FPathURI = APathURI; }
    // The path and its query through MontarCaminho.
    void SetPathURI(const QString& APath, const TBoletoWSPares& AQuery) { FPathURI = MontarCaminho(APath, AQuery); }
    [[nodiscard]] const QString& PathURI() const { return FPathURI; }
    // The base of the environment directly followed by the path; an empty base raises
    // "A URL %s não foi definida para o metodo".
    [[nodiscard]] QString GetURL() const;

    // The path with the query appended: "?" once (or "&" when the path already has a query),
    // keys and values percent-encoded, and pairs with an empty key or value left out.
    [[nodiscard]] static QString MontarCaminho(const QString& APath, const TBoletoWSPares& AQuery);

    // Bank hosts replaced by another origin ("https://host:port"), by host name; the key "*"
    // replaces every host. Empty: the banks' own hosts.
    [[nodiscard]] static QHash<QString, QString>& Hosts();
    [[nodiscard]] static QString AplicarHosts(const QString& url);
    // The authority a replaced host is verified against when the settings name none.
    [[nodiscard]] static QString& AutoridadeHosts();

private:
    const TZUDaWebService& FBoletoWS;
    QString FPathURI;
};

} // namespace kiv::finance::boleto
