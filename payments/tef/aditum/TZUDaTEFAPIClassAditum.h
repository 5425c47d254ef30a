// The client of the TEF service that owns the pin-pad on this workstation and speaks JSON over
// local HTTPS: pin-pad initialisation, card and PIX charges, confirmation and reversal,
// cancellation, recovery by NSU, the service's pending charges and the pin-pad operations.
#pragma once

#include "payments/tef/TZUDaTEFAPIClass.h"

#include <QJsonObject>
#include <QStringList>

#include <functional>

namespace kiv::payments::tef {
class TZUDaTEFAPI;
}

namespace kiv::payments::tef::aditum {

// Reads the service's JSON answer, kept in line 899-200.
class TZUDaTEFRespAditum : public TZUDaTEFResp {
public:
    void ConteudoToProperty() override;
};

class TZUDaTEFAPIClassAditum : public TZUDaTEFAPIClass {
public:
    explicit TZUDaTEFAPIClassAditum(TZUDaTEFAPI* owner);
    [[nodiscard]] QString NomeClasse() const override { return QStringLiteral("TZUDaTEFAPIClassAditum"); }

    [[nodiscard]] const QString& URL() const { return m_url; }
    [[nodiscard]] int HTTPResultCode() const { return m_status; }
    [[nodiscard]] const QByteArray& HTTPResponse() const { return m_resposta; }
    [[nodiscard]] const QStringList& AvailableBrands() const { return m_bandeiras; }
    [[nodiscard]] const QString& HostApplicationVersion() const { return m_versaoHost; }
    // Fetched once per initialisation, on first use.
    [[nodiscard]] const QString& MerchantSettings();
    int TimeOut = 90000;
    // The pause between two looks at a charge in progress (tests make it return at once).
    std::function<void(int ms)> Aguardar;

    void InterpretarRespostaAPI() override;
    void CarregarPendentes(TZUDaTEFAPIRespostas& respostas) override;
    void Inicializar() override;
    void DesInicializar() override;
    void Autenticar() override;
    bool EfetuarPagamento(const Decimal& valorPagto, TZUDaTEFModalidadePagamento modalidade,
                          const TZUDaTEFTiposCartao& cartoesAceitos, TZUDaTEFModalidadeFinanciamento financiamento,
                          quint8 parcelas, const QDateTime& dataPreDatado, const QString& dadosAdicionais) override;
    bool EfetuarAdministrativa(TZUDaTEFOperacao operacaoAdm) override;
    bool EfetuarAdministrativa(const QString& codOperacaoAdm) override;
    bool CancelarTransacao(const QString& nsu, const QString& codigoAutorizacaoTransacao,
                           const QDateTime& dataHoraTransacao, const Decimal& valor, const QString& codigoFinalizacao,
                           const QString& rede) override;
    void FinalizarTransacao(const QString& rede, const QString& nsu, const QString& codigoFinalizacao,
                            TZUDaTEFStatusTransacao status) override;
    void ResolverTransacaoPendente(TZUDaTEFStatusTransacao status) override;
    void AbortarTransacaoEmAndamento() override;

    void ExibirMensagemPinPad(const QString& msgPinPad) override;
    QString ObterDadoPinPad(TZUDaTEFAPIDadoPinPad tipoDado, int timeOut, qint16 minLen, qint16 maxLen) override;
    int MenuPinPad(const QString& titulo, const QStringList& opcoes, int timeOut) override;
    quint8 VerificarPresencaPinPad() override;
    QString VersaoAPI() override { return m_versaoHost; }

    void RecuperarTransacao(const QString& nsu);
    void Deactivation();
    bool Status(bool tentarInicializar);

    // The address as sent: the bytes outside plain ASCII and the unsafe characters as %XX.
    [[nodiscard]] static QString codificarURL(const QString& url);

private:
    void limparHttp();
    void transmitirHttp(const QByteArray& metodo, const QString& caminho, const QJsonObject* corpo = nullptr);
    void transmitirHttpAguardando(const QByteArray& metodo, const QString& caminho, const QJsonObject* corpo = nullptr);
    [[noreturn]] void tratarErroHttp();
    [[nodiscard]] bool temErro(int codigo) const;
    void mostrarQRCode(const QString& dados);
    [[nodiscard]] TZUDaTEFAPI& facade() const { return *m_facade; }

    TZUDaTEFAPI* m_facade;
    QString m_url;
    int m_status = 0;
    QByteArray m_resposta;
    QStringList m_bandeiras;
    QString m_versaoHost;
    QString m_merchant;
};

} // namespace kiv::payments::tef::aditum
