#pragma once

// Base of the bank clients that speak HTTP with JSON or form bodies, and of their readers: the
// order of one exchange (authorization, URL, content type, certificate, proxy, request, log,
// success test) is here; a bank client fills a few fields in the slots it overrides.

#include "TBoletoWS.h"
#include "TOAuth.h"

#include <QList>
#include <QStringList>

namespace kiv::finance::boleto {

// UTF-8 when the bytes are UTF-8, else Windows-1252 (the banks' older services).
[[nodiscard]] QString TextoDaResposta(const QByteArray& bytes);

class TBoletoWSREST : public TBoletoWSClass {
public:
    explicit TBoletoWSREST(TBoletoWS& ABoletoWS);
    ~TBoletoWSREST() override;

    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TBoletoWSREST"); }

    void GerarRemessa(QString& AText) override;
    bool Enviar() override;
    bool NovoTokenAutenticacao(QString& AToken, QDateTime& AValidadeToken, bool ANewForceToken) override;

    TBoletoWSREST& AddHeaderParam(const QString& AParamName, const QString& AParamValue);
    TBoletoWSREST& ClearHeaderParams();

protected:
    // Sets FPAuthorization (usually "Authorization: Bearer " and the token of ObterTokenOAuth).
    virtual void DefinirAutorizacao();
    virtual void DefinirTipoConteudo();
    // Sets the URLs, the path and FMetodoHTTP for the operation.
    virtual void DefinirURL();
    virtual void GerarHeader();
    virtual void GerarDados();
    // The token of the token client; raises when none came (nothing is sent with an empty bearer).
    virtual void ObterTokenOAuth(QString& AToken);
    virtual void MontarParamsOAuth();
    // What stands before "Erro ao gerar token de Autenticação: " when no token came (a bank
    // client may name itself there).
    [[nodiscard]] virtual QString PrefixoErroToken() const { return {}; }

    void ConfigurarCertificadoHTTP();
    void ConfigurarProxy();
    void ExecutarRequisicao();
    // "Authorization: Bearer " and the token, raising when the token client gave none.
    [[nodiscard]] QString AutorizacaoBearer();

    QStringList FPHeaders;
    QString FPContentType;
    QString FPKeyUser;       // one whole header line
    QString FPIdentificador; // one whole header line
    QString FPAccept;
    QString FPAuthorization; // one whole header line
    TMetodoHTTP FMetodoHTTP = TMetodoHTTP::htPOST;
    QString FParamsOAuth;
    QList<TParams> FHeaderParamsList;
};

class TRetornoEnvioREST : public TRetornoEnvioClass {
public:
    using TRetornoEnvioClass::TRetornoEnvioClass;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TRetornoEnvioREST"); }
    bool RetornoEnvio(int AIndex) override;
};

} // namespace kiv::finance::boleto
