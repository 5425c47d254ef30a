// The client of the payment service that owns the pin-pad on this workstation and speaks JSON
// over local HTTP: card payments, PIX charges shown as a QR code and polled until paid or expired,
// cancellations and the pin-pad operations.
#pragma once

#include "payments/tef/TZUDaTEFAPIClass.h"

#include <QJsonObject>

#include <functional>

namespace kiv::payments::tef {
class TZUDaTEFAPI;
}

namespace kiv::payments::tef::stone {

// Reads the service's JSON answer, kept whole in line 899-200.
class TZUDaTEFRespStoneAutoTEF : public TZUDaTEFResp {
public:
    void ConteudoToProperty() override;
    void ProcessarTipoInterno(const TZUDaTEFLinha&) override {}
};

class TZUDaTEFAPIClassStoneAutoTEF : public TZUDaTEFAPIClass {
public:
    explicit TZUDaTEFAPIClassStoneAutoTEF(TZUDaTEFAPI* owner);
    [[nodiscard]] QString NomeClasse() const override { return QStringLiteral("TZUDaTEFAPIClassStoneAutoTEF"); }

    [[nodiscard]] int HTTPResultCode() const { return m_status; }
    [[nodiscard]] const QByteArray& HTTPResponse() const { return m_resposta; }
    int TimeOut = 90000;
    [[nodiscard]] const QDateTime& Started() const { return m_started; }
    [[nodiscard]] bool hasBankStone() const { return m_hasBankStone; }
    [[nodiscard]] bool hasPixKey() const { return m_hasPixKey; }
    // The pause between two looks at a PIX charge (tests make it return at once).
    std::function<void(int ms)> Aguardar;

    void InterpretarRespostaAPI() override;
    void Autenticar() override;
    bool EfetuarPagamento(const Decimal& valorPagto, TZUDaTEFModalidadePagamento modalidade,
                          const TZUDaTEFTiposCartao& cartoesAceitos, TZUDaTEFModalidadeFinanciamento financiamento,
                          quint8 parcelas, const QDateTime& dataPreDatado, const QString& dadosAdicionais) override;
    bool EfetuarAdministrativa(TZUDaTEFOperacao operacaoAdm) override;
    bool EfetuarAdministrativa(const QString& codOperacaoAdm) override;
    bool CancelarTransacao(const QString& nsu, const QString& codigoAutorizacaoTransacao,
                           const QDateTime& dataHoraTransacao, const Decimal& valor, const QString& codigoFinalizacao,
                           const QString& rede) override;
    void FinalizarTransacao(const QString&, const QString&, const QString&, TZUDaTEFStatusTransacao) override {}
    void ResolverTransacaoPendente(TZUDaTEFStatusTransacao) override {}
    void AbortarTransacaoEmAndamento() override {}

    void ExibirMensagemPinPad(const QString& msgPinPad) override;
    QString ObterDadoPinPad(TZUDaTEFAPIDadoPinPad tipoDado, int timeOut, qint16 minLen, qint16 maxLen) override;
    int MenuPinPad(const QString& titulo, const QStringList& opcoes, int timeOut) override;
    quint8 VerificarPresencaPinPad() override;

    void EnviarPix(const Decimal& aValor, int expiraEm);
    void ConsultarStatusPIX(const QString& aTransactionId);
    void CancelarPIX(const QString& aTransactionId, const Decimal& aValor);
    bool AguardarPagamentoPIX(const QByteArray& jsonPIX);

private:
    void limparHttp();
    void transmitirHttp(const QByteArray& metodo, const QString& caminho, const QJsonObject* corpo = nullptr);
    [[noreturn]] void tratarErroHttp();
    void naoSuportada(const QString& nome);
    [[nodiscard]] TZUDaTEFAPI& facade() const { return *m_facade; }

    TZUDaTEFAPI* m_facade;
    bool m_enviado = false;
    int m_status = 0;
    QByteArray m_resposta;
    QString m_erroTransporte;  // why the last answer did not come whole
    bool m_cobranca = false;   // the last request was a charge (a card payment or a PIX charge)
    QDateTime m_started;
    bool m_hasBankStone = false;
    bool m_hasPixKey = false;
};

} // namespace kiv::payments::tef::stone
