#pragma once

// The access token of the REST bank clients: asked of the bank's token endpoint (client
// credentials, password or JWT-bearer grant), kept while valid, or handed in by the program
// through the component's events.

#include "BoletoWSTipos.h"
#include "TZUDaBoletoWebServiceURL.h"
#include "finance/boleto/TZUDaCedente.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

namespace kiv::finance::boleto {

class TBoletoWSHttp;
class TBoletoWSLog;
class TZUDaBoleto;

class TOAuth {
public:
    // The writer's HTTP client (not owned) and the component.
    TOAuth(TBoletoWSHttp* AHTTPSend, TZUDaBoleto& AZUDaBoleto, TBoletoWSLog* ALog = nullptr);
    ~TOAuth();
    TOAuth(const TOAuth&) = delete;
    TOAuth& operator=(const TOAuth&) = delete;

    [[nodiscard]] TZUDaBoletoWebServiceURL& URL() { return *FURL; }

    // "application/x-www-form-urlencoded" while empty.
    [[nodiscard]] QString ContentType() const;
    void setContentType(const QString& v) { FContentType = v; }
    // "client_credentials" while empty.
    [[nodiscard]] QString GrantType() const;
    void setGrantType(const QString& v) { FGrantType = v; }
    [[nodiscard]] const QString& GrantTypeGravado() const { return FGrantType; }
    // Raises "Scope não Informado" when empty; percent-decoded, then encoded again unless Payload.
    [[nodiscard]] QString Scope() const;
    void setScope(const QString& v) { FScope = v; }
    // Raises "Client_ID não Informado" when empty.
    [[nodiscard]] QString ClientID() const;
    void setClientID(const QString& v);
    // Empty when not required; else raises "Client_Secret não Informado" when empty.
    [[nodiscard]] QString ClientSecret() const;
    void setClientSecret(const QString& v);

    TTipoAmbienteWS Ambiente = TTipoAmbienteWS::tawsHomologacao;
    QString Token;
    QDateTime Expire;  // invalid: no expiry read
    QString ErroComunicacao;
    // True: the request text is the body as it stands (a JSON body, say); false: it is a form.
    // Either way it goes in the body, never in the URL.
    bool Payload = false;
    QString ParamsOAuth;
    TpAuthorizationType AuthorizationType = TpAuthorizationType::atBearer;
    bool ExigirClientSecret = true;

    [[nodiscard]] bool TokenValido() const;
    bool GerarToken();
    void ForceNewToken() { FForceNewToken = true; }
    void CarregaCertificados();
    TOAuth& AddHeaderParam(const QString& AParamName, const QString& AParamValue);
    TOAuth& ClearHeaderParams();
    void DoLog(const QString& AMessage, TNivelLog ANivel) const;

    [[nodiscard]] static QString ClassName() { return QStringLiteral("TOAuth"); }

private:
    bool SolicitarToken(const QString& AAuthorization);
    void LerRespostaToken(const QByteArray& AResposta);

    std::unique_ptr<TZUDaBoletoWebServiceURL> FURL;
    QString FContentType, FGrantType, FScope, FClientID, FClientSecret;
    TBoletoWSHttp* FHTTPSend;
    QList<TParams> FHeaderParamsList;
    TZUDaBoleto& FZUDaBoleto;
    TBoletoWSLog* FLog;
    std::unique_ptr<TBoletoWSLog> FLogProprio;
    bool FForceNewToken = false;
};

// The RS256 signature of the bytes with the PEM private key, in Base64url without padding.
[[nodiscard]] QString AssinaturaRS256(const QByteArray& chavePem, const QByteArray& dados);
// A compact RS256 JWT of the claims, signed with the PEM private key.
[[nodiscard]] QString AssinarJWT(const QByteArray& chavePem, const QByteArray& claims);

} // namespace kiv::finance::boleto
