// The Destaxa client: the component's operations as exchanges with the Destaxa service, its
// questions and messages passed to the component's operator events, and the reply kept whole
// in the stored response.
#pragma once

#include "payments/tef/TZUDaTEFAPIClass.h"
#include "payments/tef/destaxa/ZUDaTEFDestaxaCliente.h"

#include <memory>

namespace kiv::payments::tef {
class TZUDaTEFAPI;
}

namespace kiv::payments::tef::destaxa {

// Every byte of the reply below 32 or above 127 written as "\xHH", so the reply fits one line.
[[nodiscard]] QString escaparResposta(const QByteArray& texto);
[[nodiscard]] QByteArray desescaparResposta(const QString& texto);

class TZUDaTEFRespDestaxa : public TZUDaTEFResp {
public:
    void ConteudoToProperty() override;
    TZUDaTEFDestaxaTransacaoResposta& DestaxaResposta() { return m_resposta; }

private:
    void CarregarParcelas();
    TZUDaTEFDestaxaTransacaoResposta m_resposta;
};

class TZUDaTEFAPIClassDestaxa : public TZUDaTEFAPIClass {
public:
    explicit TZUDaTEFAPIClassDestaxa(TZUDaTEFAPI* owner);
    ~TZUDaTEFAPIClassDestaxa() override;
    [[nodiscard]] QString NomeClasse() const override { return QStringLiteral("TZUDaTEFAPIClassDestaxa"); }

    TZUDaTEFDestaxaClient& DestaxaClient();
    bool TesteComunicacao();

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
    void ExibirMensagemPinPad(const QString& msgPinPad) override;
    QString ObterDadoPinPad(TZUDaTEFAPIDadoPinPad tipoDado, int timeOut, qint16 minLen, qint16 maxLen) override;
    quint8 VerificarPresencaPinPad() override;

private:
    template <class F>
    auto emRequisicao(F&& f);
    TZUDaTEFAPI* m_facade;
    std::unique_ptr<TZUDaTEFDestaxaClient> m_cliente;
    QString m_vendaSemResposta; // why a sale that went out got no whole answer
};

} // namespace kiv::payments::tef::destaxa
