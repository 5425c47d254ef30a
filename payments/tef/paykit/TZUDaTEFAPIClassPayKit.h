// The PayKit TEF client: the component's operations as calls of the PayKit library object, the
// component's data copied into it, and its dialogue events answered through the component's.
#pragma once

#include "payments/tef/TZUDaTEFAPIClass.h"
#include "payments/tef/paykit/TZUDaTEFPayKitAPI.h"

namespace kiv::payments::tef {
// Declared only by name because this header holds no more than a pointer to it; code that reads
// the facade's members needs its full definition.
class TZUDaTEFAPI;
}

namespace kiv::payments::tef::paykit {

// Each instance works on the one PayKit object returned by GetTEFPayKitAPI(), so two instances
// share its settings, its loaded library and its event handlers. The fields below belong to the
// instance itself.
class TZUDaTEFAPIClassPayKit : public TZUDaTEFAPIClass {
public:
    explicit TZUDaTEFAPIClassPayKit(TZUDaTEFAPI* owner);
    ~TZUDaTEFAPIClassPayKit() override;
    [[nodiscard]] QString NomeClasse() const override { return QStringLiteral("TZUDaTEFAPIClassPayKit"); }

    // Const, yet it hands out a modifiable object: the reference is to the process-wide instance,
    // not to part of this class. A change made through it is seen by whoever else calls
    // GetTEFPayKitAPI().
    [[nodiscard]] TZUDaTEFPayKitAPI& TEFPayKitAPI() const { return GetTEFPayKitAPI(); }
    int TempoMsgPinPad = 5000;
    Decimal ValorParcela;
    Decimal ValorTaxaServico;
    bool PermiteAlteracao = false;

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
    void FinalizarVenda() override;

    void ExibirMensagemPinPad(const QString& msgPinPad) override;
    QString ObterDadoPinPad(TZUDaTEFAPIDadoPinPad tipoDado, int timeOut, qint16 minLen, qint16 maxLen) override;
    quint8 VerificarPresencaPinPad() override;
    void ObterListaImagensPinPad(QStringList& aLista) override;
    void ExibirImagemPinPad(const QString& nomeImagem) override;
    void ApagarImagemPinPad(const QString& nomeImagem) override;
    void CarregarImagemPinPad(const QString& nomeImagem, const QByteArray& aStream,
                              TZUDaTEFAPIImagemPinPad tipoImagem) override;
    QString VersaoAPI() override;

    // "host:port" gets the SSL flag ":1" unless it already ends in a one-character flag.
    [[nodiscard]] static QString ComSsl(const QString& endereco);

private:
    // Dereferences the pointer without a check, so the owner passed to the constructor must be
    // non-null and must outlive each use of this object. The method can be const and still return
    // a modifiable facade, since constness covers the pointer and not what it points to.
    [[nodiscard]] TZUDaTEFAPI& facade() const { return *m_facade; }
    TZUDaTEFAPI* m_facade;
};

} // namespace kiv::payments::tef::paykit
