// The client that drives a TEF manager program through the file exchange, with the commands of
// the standard manager or of PayGo, keeping the operator informed while it waits.
#pragma once

#include "payments/tef/TZUDaTEFAPIClass.h"
#include "payments/tef/txt/TZUDaTEFTXTGerenciadores.h"

#include <memory>

namespace kiv::payments::tef {
class TZUDaTEFAPI;
}

namespace kiv::payments::tef::txt {

// Only teftxtPayGo has a branch of its own in setModelo. teftxtNenhum is the value held until the
// constructor selects the standard manager.
enum class TZUDaTEFTXTModelo { teftxtNenhum, teftxtGerenciadorPadrao, teftxtPayGo, teftxtSiTEF };

class TZUDaTEFAPIClassTXT : public TZUDaTEFAPIClass {
public:
    // Keeps the pointer without taking ownership, so the owner must outlive this object.
    explicit TZUDaTEFAPIClassTXT(TZUDaTEFAPI* owner);
    [[nodiscard]] QString NomeClasse() const override { return QStringLiteral("TZUDaTEFAPIClassTXT"); }

    // The reference holds only until setModelo switches to another model, which destroys the
    // manager.
    [[nodiscard]] TZUDaTEFTXTGerenciadorPadrao& TEFTXT() { return *m_gerenciador; }
    [[nodiscard]] TZUDaTEFTXTModelo Modelo() const { return m_modelo; }
    void setModelo(TZUDaTEFTXTModelo modelo);
    // True during both waits, for the status file as well as for the answer.
    [[nodiscard]] bool AguardandoResposta() const { return m_aguardando; }

    void InterpretarRespostaAPI() override;
    void CarregarPendentes(TZUDaTEFAPIRespostas& respostas) override;
    void Inicializar() override;
    bool EfetuarPagamento(const Decimal& valorPagto, TZUDaTEFModalidadePagamento modalidade,
                          const TZUDaTEFTiposCartao& cartoesAceitos, TZUDaTEFModalidadeFinanciamento financiamento,
                          quint8 parcelas, const QDateTime& dataPreDatado, const QString& dadosAdicionais) override;
    // The two overloads end in the same ADM command, except for the communication test.
    bool EfetuarAdministrativa(TZUDaTEFOperacao operacaoAdm) override;
    bool EfetuarAdministrativa(const QString& codOperacaoAdm) override;
    bool CancelarTransacao(const QString& nsu, const QString& codigoAutorizacaoTransacao,
                           const QDateTime& dataHoraTransacao, const Decimal& valor, const QString& codigoFinalizacao,
                           const QString& rede) override;
    void FinalizarTransacao(const QString& rede, const QString& nsu, const QString& codigoFinalizacao,
                            TZUDaTEFStatusTransacao status) override;
    void ResolverTransacaoPendente(TZUDaTEFStatusTransacao status) override;
    // Sends nothing to the manager program. The polling loop notices the cleared flag through
    // aoAguardar at its next step, so the wait ends shortly after the call, not within it.
    void AbortarTransacaoEmAndamento() override { m_aguardando = false; }
    QString ObterDadoPinPad(TZUDaTEFAPIDadoPinPad tipoDado, int timeOut, qint16 minLen, qint16 maxLen) override;
    int MenuPinPad(const QString& titulo, const QStringList& opcoes, int timeOut) override;
    quint8 VerificarPresencaPinPad() override;
    QString VersaoAPI() override { return m_gerenciador->VersaoTEF(); }

private:
    void ligar(TZUDaTEFTXTGerenciadorPadrao& g);
    void aoAguardar(const QString& arquivo, double segundos, bool& interromper);
    [[nodiscard]] TZUDaTEFTXTPayGo* paygo();
    [[nodiscard]] TZUDaTEFAPI& facade() const { return *m_facade; }

    TZUDaTEFAPI* m_facade;
    // Never null once the constructor has finished. A PayGo manager is held here through its base
    // type and reached through paygo().
    std::unique_ptr<TZUDaTEFTXTGerenciadorPadrao> m_gerenciador;
    TZUDaTEFTXTModelo m_modelo = TZUDaTEFTXTModelo::teftxtNenhum;
    // Written by the status callback and by AbortarTransacaoEmAndamento, and read by aoAguardar to
    // decide whether to keep waiting.
    bool m_aguardando = false;
    QString m_respostaCortada; // why a payment's answer file could not be read to its end
};

} // namespace kiv::payments::tef::txt
