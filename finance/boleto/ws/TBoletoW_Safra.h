#pragma once

// Safra's boleto API on the REST base: password-grant token, registration of one title as JSON,
// the query of titles by account (or one title by its numbers), and the replies.

#include "BoletoWSTipos.h"
#include "TBoletoWSREST.h"

#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QJsonObject>
#include <QJsonValue>

namespace kiv::finance::boleto {

// A JSON object written in the order its members are added (the banks check it); a member set
// twice keeps its first place and takes the later value.
class JsonOrdenado {
public:
    JsonOrdenado& texto(const QString& chave, const QString& valor);
    JsonOrdenado& inteiro(const QString& chave, qint64 valor);
    // The amount as a JSON number, without trailing zeros.
    JsonOrdenado& numero(const QString& chave, const platform::Decimal& valor);
    JsonOrdenado& objeto(const QString& chave, const JsonOrdenado& valor);
    // An array of objects.
    JsonOrdenado& lista(const QString& chave, const QList<JsonOrdenado>& itens);
    JsonOrdenado& logico(const QString& chave, bool valor);
    // A list of texts.
    JsonOrdenado& textos(const QString& chave, const QStringList& valores);
    [[nodiscard]] QString Compacto() const;
    [[nodiscard]] bool Vazio() const { return m_pares.isEmpty(); }

private:
    JsonOrdenado& bruto(const QString& chave, const QString& json);
    QList<QPair<QString, QString>> m_pares;
};

// An amount read from a reply (a JSON number or a text), to four places.
[[nodiscard]] platform::Decimal ValorJson(const QJsonValue& valor);
// A member that may come as a number or as a text, as text.
[[nodiscard]] QString TextoJson(const QJsonValue& valor);

// A reply that must be one JSON object; false when it is not.
[[nodiscard]] bool LerObjetoJson(const QString& texto, QJsonObject& objeto);
// Year, month and day at their places in "YYYY-MM-DD..." (no other date order is guessed);
// an invalid date when they do not make one.
[[nodiscard]] QDate DataAnoMesDia(const QString& texto);

// The record of the i-th title of a list reply: the first record for the first, a new one in the
// component's list, with the first one's status and request, for each further title.
[[nodiscard]] TZUDaBoletoRetornoWS& RegistroDaLista(TZUDaBoleto& boleto, TZUDaBoletoRetornoWS& primeiro, qsizetype i);

// A REST client that loads the shop's certificate before building and before sending, and whose
// token parameters travel in the body as they are.
class TBoletoWSRESTCertificado : public TBoletoWSREST {
public:
    using TBoletoWSREST::TBoletoWSREST;
    void GerarRemessa(QString& AText) override;
    bool Enviar() override;

protected:
    void ObterTokenOAuth(QString& AToken) override;
};

class TBoletoW_Safra final : public TBoletoWSREST {
public:
    explicit TBoletoW_Safra(TBoletoWS& ABoletoWS);
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TBoletoW_Safra"); }
    // A registration whose answer was lost is looked up by the title's numbers.
    [[nodiscard]] bool ConsultaRegistro() const override { return true; }

protected:
    void DefinirAutorizacao() override;
    void DefinirURL() override;
    void DefinirTipoConteudo() override;
    void GerarHeader() override;
    void GerarDados() override;
    void ObterTokenOAuth(QString& AToken) override;
    void MontarParamsOAuth() override;

private:
    [[nodiscard]] QString CorpoInclusao();
};

class TRetornoEnvio_Safra final : public TRetornoEnvioREST {
public:
    using TRetornoEnvioREST::TRetornoEnvioREST;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TRetornoEnvio_Safra"); }
    bool LerRetorno(TZUDaBoletoRetornoWS& ARetornoWS) override;
    bool LerListaRetorno() override;
};

} // namespace kiv::finance::boleto
