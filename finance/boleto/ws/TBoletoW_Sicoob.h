#pragma once

// Sicoob's boleto API, version 2, on the REST base: client-credentials token with the client id
// and no secret (production), the sandbox's access token from the settings (homologação), one
// title per request in a JSON array, and the replies. Version 3 reuses the pieces in `sicoob`.

#include "TBoletoWSJson.h"
#include "TBoletoWSREST.h"

#include <QJsonObject>

namespace kiv::finance::boleto {

namespace sicoob {

inline constexpr const char* kHostApi = "https://api.sicoob.com.br";
inline constexpr const char* kHostSandbox = "https://sandbox.sicoob.com.br";
inline constexpr const char* kHostOAuth = "https://auth.sicoob.com.br";

// The nosso número of paths and queries: digits and the check digit, no leading zeros.
[[nodiscard]] QString NossoNumeroConsulta(const TZUDaBoleto& boleto, const TZUDaTitulo& titulo);
// The digits of the bank's formatted nosso número.
[[nodiscard]] QString DigitosCampoNossoNumero(const TZUDaBoleto& boleto, const TZUDaTitulo& titulo);
// "nossoNumero" of the bodies: the integer of those digits, 0 when empty.
[[nodiscard]] qint64 NossoNumeroCampo(const TZUDaBoleto& boleto, const TZUDaTitulo& titulo);
// Dates of the bodies: version 2 with the time and the local offset, version 3 the day only.
[[nodiscard]] QString Data(const QDate& d, bool v3);
[[nodiscard]] int Inteiro(const QString& texto, int seNao);

// The registration object; version 3 differs in key names, dates and a few keys.
[[nodiscard]] TBoletoWSJsonObjeto Inclusao(const TZUDaBoleto& boleto, TZUDaTitulo& titulo, bool v3);
void GerarDesconto(TBoletoWSJsonObjeto& o, const TZUDaTitulo& titulo, bool v3);
void GerarJuros(TBoletoWSJsonObjeto& o, TZUDaTitulo& titulo, bool v3);
void GerarMulta(TBoletoWSJsonObjeto& o, const TZUDaTitulo& titulo, bool v3);
[[nodiscard]] QString SeuNumero(const TZUDaBoleto& boleto, const TZUDaTitulo& titulo);
[[nodiscard]] QString IdentificacaoEmpresa(const TZUDaBoleto& boleto, const TZUDaTitulo& titulo);

// "yyyy-MM-dd" of the first ten characters of a reply date; invalid: no date.
[[nodiscard]] QDate TextoParaData(const QString& texto);
// The amount written after "R$" in a history line ("2.500,75" reads 2500.75).
[[nodiscard]] platform::Decimal ValorAposRS(const QString& texto);
[[nodiscard]] platform::Decimal Valor(const QJsonValue& v);
[[nodiscard]] QString Texto(const QJsonValue& v);

// The rejections of a refused list reply ("mensagens", or one "codigo" and "mensagem").
void RejeicoesLista(const QJsonObject& o, TZUDaBoletoRetornoWS& retorno);
// One rejection per element of the array "mensagens" of the object.
void RejeicoesMensagens(const QJsonObject& o, TZUDaBoletoRetornoWS& retorno);
// The status, request and operation into the record; a detail query answered 204 gives one
// rejection and false.
bool IniciarLeitura(TRetornoEnvioClass& leitor, TZUDaBoletoRetornoWS& retorno, TOperacao op);
// The registered title of an inclusion or detail reply.
void LerBoleto(const QJsonObject& o, TZUDaBoletoRetornoWS& retorno, const TZUDaTitulo* atual, bool detalhe, bool v3);

} // namespace sicoob

class TBoletoW_Sicoob : public TBoletoWSREST {
public:
    explicit TBoletoW_Sicoob(TBoletoWS& ABoletoWS);
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TBoletoW_Sicoob"); }
    [[nodiscard]] bool ConsultaRegistro() const override { return true; }

    void GerarRemessa(QString& AText) override;
    bool Enviar() override;

protected:
    void DefinirAutorizacao() override;
    void DefinirTipoConteudo() override;
    void DefinirURL() override;
    void GerarHeader() override;
    void GerarDados() override;
    void ObterTokenOAuth(QString& AToken) override;
    void MontarParamsOAuth() override;

    // The version's base path ("/cobranca-bancaria/v2").
    [[nodiscard]] virtual QString Versao() const { return QStringLiteral("v2"); }
    // The URL of the operation, or its refusal when the version lacks it; returns the operation.
    TOperacao IniciarDados();
};

class TRetornoEnvio_Sicoob : public TRetornoEnvioREST {
public:
    using TRetornoEnvioREST::TRetornoEnvioREST;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TRetornoEnvio_Sicoob"); }
    bool LerRetorno(TZUDaBoletoRetornoWS& ARetornoWS) override;
    bool LerListaRetorno() override;
};

} // namespace kiv::finance::boleto
