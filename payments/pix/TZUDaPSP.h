// Client of one payment-service provider's PIX API: token state, the request pipeline, redirects, the log.
#pragma once

#include "payments/pix/EZUDaPixException.h"
#include "payments/pix/TZUDaPIXSchema.h"
#include "payments/pix/ZUDaPIXUtil.h"
#include "platform/net/HttpsClient.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <set>

namespace kiv::payments::pix {

class EZUDaPixHttpException : public EZUDaPixException {
public:
    using EZUDaPixException::EZUDaPixException;
};

enum class TZUDaPixCDAmbiente { ambTeste, ambProducao, ambPreProducao };

// The providers answer with JSON documents of charges and payments (a list page included): the longest reply
// read, and what a compressed one may inflate to.
inline constexpr qint64 kMaxRespostaPix = 8 * 1024 * 1024;

enum class TZUDaPSPScope {
    scCobWrite, scCobRead, scCobVWrite, scCobVRead, scLoteCobVWrite, scLoteCobVRead, scPixWrite, scPixRead,
    scWebhookWrite, scWebhookRead, scPayloadLocationWrite, scPayloadLocationRead, scRecWrite, scRecRead,
    scSolicRecWrite, scSolicRecRead, scCobRWrite, scCobRRead, scWebhookRecWrite, scWebhookRecRead,
    scWebhookCobRWrite, scWebhookCobRRead, scPayloadLocationRecWrite, scPayloadLocationRecRead, scBolePixRead,
    scBolePixWrite
};
using TZUDaPSPScopes = std::set<TZUDaPSPScope>;

[[nodiscard]] QString ObterNomeScope(TZUDaPSPScope scope);
// Names of the scopes present, in the enumeration's order, one blank apart.
[[nodiscard]] QString ScopesToString(const TZUDaPSPScopes& scopes);

// Query parameters in order; AsURL encodes names and values.
class TZUDaQueryParams {
public:
    [[nodiscard]] QString AsURL() const;
    void SetAsURL(const QString& text);
    void Values(const QString& name, const QString& value) { m_entries.append({name, value}); }
    void Clear() { m_entries.clear(); }
    [[nodiscard]] const QList<QPair<QString, QString>>& entries() const { return m_entries; }
    [[nodiscard]] QList<QPair<QString, QString>>& entries() { return m_entries; }

private:
    QList<QPair<QString, QString>> m_entries;
};

class TZUDaPSP;

// What the PSP takes from the PIX component it works for.
class TZUDaPSPHost {
public:
    virtual ~TZUDaPSPHost() = default;
    [[nodiscard]] virtual TZUDaPixCDAmbiente Ambiente() const = 0;
    [[nodiscard]] virtual int TimeOut() const = 0;  // seconds; 0 keeps the HTTP client's own
    [[nodiscard]] virtual platform::net::ProxySettings Proxy() const { return {}; }
    [[nodiscard]] virtual int NivelLog() const = 0;
    virtual void RegistrarLog(const QString& linha) = 0;
    // The receiver as configured, compared with the one a provider's code names.
    [[nodiscard]] virtual QString RecebedorNome() const { return {}; }
    [[nodiscard]] virtual QString RecebedorCidade() const { return {}; }
    // The dynamic BR Code for a charge's location, when the provider returns no code of its own.
    [[nodiscard]] virtual QString GerarQRCodeDinamico(const QString& /*location*/) { return {}; }
    // Whether a created charge's copy-and-paste code is checked against its location.
    [[nodiscard]] virtual bool ValidarCopiaECola() const { return true; }
    // The software house's CNPJ, which one bank wants in a header.
    [[nodiscard]] virtual QString CNPJSoftwareHouse() const { return {}; }
    // The provider bound to this host is being destroyed.
    virtual void PSPDestruido(TZUDaPSP* /*psp*/) {}
};

class TZUDaPixEndPoint;
class TZUDaPixEndPointPix;
class TZUDaPixEndPointCob;
class TZUDaPixEndPointCobV;
class TZUDaPixEndPointRec;
class TZUDaPixEndPointSolicRec;
class TZUDaPixEndPointLocRec;
class TZUDaPixEndPointCobR;
class TZUDaPixEndPointWebhook;
class TZUDaPixEndPointWebhookRec;
class TZUDaPixEndPointWebhookCobR;

class TZUDaPSP {
public:
    TZUDaPSP();
    virtual ~TZUDaPSP();
    TZUDaPSP(const TZUDaPSP&) = delete;
    TZUDaPSP& operator=(const TZUDaPSP&) = delete;

    void SetZUDaPixCD(TZUDaPSPHost* host)
    {
        m_host = host;
        if (host)
            m_nomeClasse = ClassName();
    }
    // The provider's own name, as the component's log shows it.
    QString Nome;
    // Kept from the binding, so that the notice of destruction still names the provider's own class.
    [[nodiscard]] QString NomeClasse() const { return m_nomeClasse.isEmpty() ? ClassName() : m_nomeClasse; }
    [[nodiscard]] TZUDaPSPHost* ZUDaPixCD() const { return m_host; }

    [[nodiscard]] const QString& ChavePIX() const { return m_chave; }
    void SetChavePIX(const QString& chave);
    [[nodiscard]] TZUDaPIXTipoChave TipoChave() const { return m_tipoChave; }
    [[nodiscard]] const TZUDaPSPScopes& Scopes() const { return m_scopes; }
    void SetScopes(const TZUDaPSPScopes& s) { m_scopes = s; }
    [[nodiscard]] bool Autenticado() const { return m_autenticado; }
    [[nodiscard]] const QDateTime& ValidadeToken() const { return m_validadeToken; }
    [[nodiscard]] bool IsBacen() const { return true; }
    [[nodiscard]] platform::net::HttpsClient& Http() { return m_http; }

    // The resource families of the API, owned here.
    [[nodiscard]] TZUDaPixEndPointPix& epPix() { return *m_epPix; }
    [[nodiscard]] TZUDaPixEndPointCob& epCob() { return *m_epCob; }
    [[nodiscard]] TZUDaPixEndPointCobV& epCobV() { return *m_epCobV; }
    [[nodiscard]] TZUDaPixEndPointRec& epRec() { return *m_epRec; }
    [[nodiscard]] TZUDaPixEndPointSolicRec& epSolicRec() { return *m_epSolicRec; }
    [[nodiscard]] TZUDaPixEndPointLocRec& epLocRec() { return *m_epLocRec; }
    [[nodiscard]] TZUDaPixEndPointCobR& epCobR() { return *m_epCobR; }
    [[nodiscard]] TZUDaPixEndPointWebhook& epWebhook() { return *m_epWebhook; }
    [[nodiscard]] TZUDaPixEndPointWebhookRec& epWebhookRec() { return *m_epWebhookRec; }
    [[nodiscard]] TZUDaPixEndPointWebhookCobR& epWebhookCobR() { return *m_epWebhookCobR; }
    // The clock the token's validity is judged by.
    void SetRelogio(std::function<QDateTime()> agora) { m_agora = std::move(agora); }

    std::function<void(QString& AURL, QString& AMethod, platform::net::HttpHeaders& ReqHeaders, QByteArray ReqBody)>
        QuandoTransmitirHttp;
    std::function<void(const QString& AURL, const QString& AMethod, const platform::net::HttpHeaders& RespHeaders,
                       int& AResultCode, QByteArray& RespostaHttp)>
        QuandoReceberRespostaHttp;
    std::function<void(QString& aToken, QDateTime& aValidadeToken)> OnAntesAutenticar;
    std::function<void(const QString& aToken, const QDateTime& aValidadeToken)> OnDepoisAutenticar;
    std::function<void(QString& aToken, QDateTime& aValidadeToken)> OnPrecisaAutenticar;

    // Steps an end point runs for one request.
    void PrepararHTTP();
    [[nodiscard]] QStringList& PathParams() { return m_pathParams; }
    [[nodiscard]] TZUDaQueryParams& QueryParams() { return m_queryParams; }
    void SetCorpo(const QByteArray& corpo, const QByteArray& mime = "application/json");
    [[nodiscard]] bool AcessarEndPoint(const QString& AMethod, const QString& AEndPoint, QByteArray& RespostaHttp,
                                       int& ResultCode);
    [[nodiscard]] QString CalcularURLEndPoint(const QString& AMethod, const QString& AEndPoint);
    [[nodiscard]] virtual bool TransmitirHttp(const QString& AMethod, const QString& AURL, QByteArray& RespostaHttp,
                                              int& ResultCode);
    // An error answer: 401 means authenticate again; the problem record says what went wrong.
    virtual void TratarRetornoComErro(int ResultCode, const QByteArray& RespostaHttp, TZUDaPIXSchema& Problema);
    void PreencherProblemaHTTP(TZUDaPIXSchema& Problema);
    [[nodiscard]] const QString& UltimoErroHttp() const { return m_ultimoErro; }

    // Refuses (EZUDaPixException) a returned code that does not match the charge or whose location's
    // signed payload does not verify; the location and its keys are fetched with a client of their own.
    virtual void VerificarSegurancaCopiaECola(const QString& CopiaECola, const QString& Location,
                                              const QString& TxIdEsperado);

    virtual void Clear();
    virtual void Autenticar() { m_autenticado = true; }
    void VerificarAutenticacao();
    void VerificarValidadeToken();
    void RenovarToken();
    [[nodiscard]] bool GerarToken(QString& aToken, QDateTime& aValidadeToken);

protected:
    [[nodiscard]] virtual QString ObterURLAmbiente(TZUDaPixCDAmbiente Ambiente);
    [[nodiscard]] virtual QString ClassName() const { return QStringLiteral("TZUDaPSP"); }
    virtual void ConfigurarHTTP();
    virtual void ConfigurarProxy();
    virtual void ConfigurarTimeOut();
    virtual void ConfigurarHeaders(const QString& AMethod, const QString& AURL);
    virtual void ConfigurarAutenticacao(const QString& AMethod, const QString& AEndPoint);
    virtual void AjustarCaminho(const QString&, const QString&) {}
    virtual void AjustarParametrosURL(const QString&, const QString&) {}
    virtual void AjustarCorpoRequisicao(const QString&, const QString&, QByteArray&) {}
    [[nodiscard]] virtual QString AjustarEndPoint(const QString& AMethod, const QString& AEndPoint);
    void LimparHTTP();

    void RegistrarLog(const QString& linha, int nivel) const;
    [[noreturn]] void levantar(const QString& mensagem) const;
    [[nodiscard]] TZUDaPSPHost& host() const;
    void adicionarHeader(const QByteArray& nome, const QByteArray& valor) { m_reqHeaders.append({nome, valor}); }
    [[nodiscard]] QDateTime agora() const { return m_agora(); }

    // Set by a provider on itself, to mend its addresses and its answers.
    std::function<void(const QString& AEndPoint, QString& AURL, QString& AMethod)> m_quandoAcessarEndPoint;
    std::function<void(const QString& AEndPoint, const QString& URL, const QString& AMethod, int& AResultCode,
                       QByteArray& RespostaHttp)>
        m_quandoReceberRespostaEndPoint;

    QString m_token;
    QDateTime m_validadeToken;
    bool m_autenticado = false;
    // Set while the answer carries a token, so that its body stays out of the log.
    bool m_respostaSigilosa = false;

private:
    friend class TZUDaPixEndPoint;
    [[nodiscard]] bool enviarUmaVez(QString& method, QString& url, QByteArray& resposta, int& code);


    TZUDaPSPHost* m_host = nullptr;
    QString m_nomeClasse;
    QString m_chave;
    TZUDaPIXTipoChave m_tipoChave = TZUDaPIXTipoChave::tchNenhuma;
    TZUDaPSPScopes m_scopes;
    platform::net::HttpsClient m_http;
    std::function<QDateTime()> m_agora = [] { return QDateTime::currentDateTime(); };
    QStringList m_pathParams;
    TZUDaQueryParams m_queryParams;
    platform::net::HttpHeaders m_reqHeaders;
    QByteArray m_reqBody;
    QByteArray m_reqMime;
    platform::net::HttpResponse m_resp;
    QString m_ultimoErro;
    // Last: they take this client when made.
    std::unique_ptr<TZUDaPixEndPointPix> m_epPix;
    std::unique_ptr<TZUDaPixEndPointCob> m_epCob;
    std::unique_ptr<TZUDaPixEndPointCobV> m_epCobV;
    std::unique_ptr<TZUDaPixEndPointRec> m_epRec;
    std::unique_ptr<TZUDaPixEndPointSolicRec> m_epSolicRec;
    std::unique_ptr<TZUDaPixEndPointLocRec> m_epLocRec;
    std::unique_ptr<TZUDaPixEndPointCobR> m_epCobR;
    std::unique_ptr<TZUDaPixEndPointWebhook> m_epWebhook;
    std::unique_ptr<TZUDaPixEndPointWebhookRec> m_epWebhookRec;
    std::unique_ptr<TZUDaPixEndPointWebhookCobR> m_epWebhookCobR;
};

// A provider reached with OAuth client credentials and a client certificate.
class TZUDaPSPCertificate : public TZUDaPSP {
public:
    [[nodiscard]] const QString& ClientID() const { return m_clientId; }
    void SetClientID(const QString& v);
    void SetClientSecret(const QString& v);
    // Data or file, one of each: setting the one empties the other.
    void SetPFX(const QByteArray& pfx);
    void SetArquivoPFX(const QString& caminho);
    void SetCertificado(const QByteArray& certificado);
    void SetArquivoCertificado(const QString& caminho);
    void SetChavePrivada(const QByteArray& chave);
    void SetArquivoChavePrivada(const QString& caminho);
    [[nodiscard]] const QString& ArquivoPFX() const { return m_arquivoPfx; }
    [[nodiscard]] const QString& ArquivoCertificado() const { return m_arquivoCertificado; }
    [[nodiscard]] const QString& ArquivoChavePrivada() const { return m_arquivoChave; }
    // Password of the PFX or of the private key.
    void SetSenhaPFX(const QByteArray& senha) { m_senhaPfx = senha; }

    [[nodiscard]] virtual bool UsaPFX(const QString& AMethod, const QString& AURL) const;
    [[nodiscard]] virtual bool UsaCertificado(const QString& AMethod, const QString& AURL) const;
    [[nodiscard]] virtual bool UsaChavePrivada(const QString& AMethod, const QString& AURL) const;

    void Autenticar() override;

protected:
    // The provider's OAuth token address for the environment.
    [[nodiscard]] virtual QString ObterURLToken(TZUDaPixCDAmbiente Ambiente) = 0;
    void ConfigurarHeaders(const QString& AMethod, const QString& AURL) override;
    // What the token answer held, for a provider that keeps more of it.
    virtual void DepoisDoToken(const QJsonObject&) {}

private:
    QString m_clientId;
    QString m_clientSecret;
    QByteArray m_pfx;
    QString m_arquivoPfx;
    QByteArray m_certificado;
    QString m_arquivoCertificado;
    QByteArray m_chave;
    QString m_arquivoChave;
    QByteArray m_senhaPfx;
};

} // namespace kiv::payments::pix
