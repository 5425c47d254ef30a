// The DirectPin client: the component's payment and cancellation as one JSON request each to the
// terminal on the serial port, and its answer as the component's response.
#pragma once

#include "payments/tef/TZUDaTEFAPIClass.h"
#include "payments/tef/directpin/TDPAPI.h"

#include <memory>

namespace kiv::payments::tef {
class TZUDaTEFAPI;
}

namespace kiv::payments::tef::directpin {

// The terminal's answer is kept whole in field 899-200 and every property is read from it.
class TZUDaTEFRespDirectPin : public TZUDaTEFResp {
public:
    void ConteudoToProperty() override;
};

class TZUDaTEFAPIDirectPin : public TZUDaTEFAPIClass {
public:
    explicit TZUDaTEFAPIDirectPin(TZUDaTEFAPI* owner);
    ~TZUDaTEFAPIDirectPin() override;
    [[nodiscard]] QString NomeClasse() const override { return QStringLiteral("TZUDaTEFAPIDirectPin"); }

    [[nodiscard]] TDPAPI& DPAPI() { return *m_api; }
    int TimeOut = 90000;
    [[nodiscard]] const QString& UltimaResposta() const { return m_ultimaResposta; }

    void InterpretarRespostaAPI() override;
    void Inicializar() override;
    void DesInicializar() override;
    bool EfetuarPagamento(const Decimal& valorPagto, TZUDaTEFModalidadePagamento modalidade,
                          const TZUDaTEFTiposCartao& cartoesAceitos, TZUDaTEFModalidadeFinanciamento financiamento,
                          quint8 parcelas, const QDateTime& dataPreDatado, const QString& dadosAdicionais) override;
    bool CancelarTransacao(const QString& nsu, const QString& codigoAutorizacaoTransacao,
                           const QDateTime& dataHoraTransacao, const Decimal& valor, const QString& codigoFinalizacao,
                           const QString& rede) override;
    void FinalizarTransacao(const QString& rede, const QString& nsu, const QString& codigoFinalizacao,
                            TZUDaTEFStatusTransacao status) override;
    void ResolverTransacaoPendente(TZUDaTEFStatusTransacao status) override;
    void AbortarTransacaoEmAndamento() override;

private:
    TZUDaTEFAPI* m_facade;
    std::unique_ptr<TDPAPI> m_api;
    QString m_ultimaResposta;
};

} // namespace kiv::payments::tef::directpin
