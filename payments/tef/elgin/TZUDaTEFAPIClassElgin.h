// The Elgin TEF client: each component operation opened and closed as a library operation, and
// the library's collection requests (a value to type, an option, a message, a QR code) answered
// through the component's operator events until its final answer.
#pragma once

#include "payments/tef/TZUDaTEFAPIClass.h"
#include "payments/tef/elgin/TZUDaTEFElginAPI.h"

#include <QJsonObject>

namespace kiv::payments::tef {
// Declared and not included, since this header needs it only as a pointer; code that calls through
// that pointer needs the full type.
class TZUDaTEFAPI;
}

namespace kiv::payments::tef::elgin {

// Holds the library wrapper by value. The wrapper deletes its copy operations, so an object of
// this class cannot be copied either, and each one has its own binding to the library.
class TZUDaTEFAPIClassElgin : public TZUDaTEFAPIClass {
public:
    explicit TZUDaTEFAPIClassElgin(TZUDaTEFAPI* owner);
    ~TZUDaTEFAPIClassElgin() override;
    [[nodiscard]] QString NomeClasse() const override { return QStringLiteral("TZUDaTEFAPIClassElgin"); }

    // Gives the live wrapper, not a copy. Its PathDLL has to be set before the first library call,
    // because that call loads the file.
    [[nodiscard]] TZUDaTEFElginAPI& ElginAPI() { return m_api; }
    bool ConfirmaColeta = false;
    bool ComunicacaoPOS = false;
    // A reference to the member, so a caller that must keep the number beyond the current
    // operation has to copy it.
    [[nodiscard]] const QString& Sequencial() const { return m_sequencial; }

    void PrepararOperacao(TZUDaTEFAPIMetodo metodo) override;
    void EncerrarOperacao() override;
    void InterpretarRespostaAPI() override;
    void Inicializar() override;
    void DesInicializar() override;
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
    QString ObterDadoPinPad(TZUDaTEFAPIDadoPinPad tipoDado, int timeOut, qint16 minLen, qint16 maxLen) override;

private:
    void IniciarOperacao();
    void FinalizarOperacao();
    bool tratarRetornoOperacao(const QString& resposta);
    // Takes the request by value, so changes made to it while answering do not reach the caller's
    // object.
    QString ProcessarColeta(QJsonObject requisicao);
    [[nodiscard]] int sequencialInteiro();
    [[nodiscard]] QString caminhoBiblioteca() const;

    TZUDaTEFAPI* m_facade;
    // Destroyed with this object, and its destructor unloads the library, so a reference taken
    // from ElginAPI() must not outlive it.
    TZUDaTEFElginAPI m_api;
    bool m_inFluxoAPI = false;
    QString m_sequencial;
    QString m_cancelarColeta;
    TZUDaTEFModalidadePagamento m_modPagamento = TZUDaTEFModalidadePagamento::tefmpNaoDefinido;
};

} // namespace kiv::payments::tef::elgin
