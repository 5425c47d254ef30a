// The PayGo Web client: the component's operations as PayGo Web transactions, the component's
// data copied into the library wrapper, and the wrapper's operator events answered through the
// component's events.
#pragma once

#include "payments/tef/TZUDaTEFAPIClass.h"
#include "payments/tef/paygo/TZUDaTEFPGWebAPI.h"

#include <memory>

namespace kiv::payments::tef {
// Only a pointer to it is kept here, so the full header is needed in the .cpp alone.
class TZUDaTEFAPI;
}

namespace kiv::payments::tef::paygo {

class TZUDaTEFAPIClassPayGoWeb : public TZUDaTEFAPIClass {
public:
    // owner is kept as a plain pointer and used by the callbacks, so it must outlive this object.
    explicit TZUDaTEFAPIClassPayGoWeb(TZUDaTEFAPI* owner);
    ~TZUDaTEFAPIClassPayGoWeb() override;
    [[nodiscard]] QString NomeClasse() const override { return QStringLiteral("TZUDaTEFAPIClassPayGoWeb"); }

    // Inicializar overwrites the wrapper's configuration, so values set through this reference
    // before the start may be replaced.
    [[nodiscard]] TZUDaTEFPGWebAPI& TEFPayGoAPI() { return *m_api; }
    [[nodiscard]] const QString& DiretorioTrabalho() const { return m_diretorioTrabalho; }
    void setDiretorioTrabalho(const QString& v);
    // The three operation codes are read at each call, so a change takes effect from the next
    // transaction.
    quint8 OperacaoVenda = 33;
    quint8 OperacaoAdministrativa = 32;
    quint8 OperacaoCancelamento = 34;
    // Empty leaves the network field out; in CancelarTransacao the rede argument comes first.
    QString Autorizador;

    void PrepararOperacao(TZUDaTEFAPIMetodo metodo) override;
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
    int MenuPinPad(const QString& titulo, const QStringList& opcoes, int timeOut) override;
    quint8 VerificarPresencaPinPad() override;
    void ObterListaImagensPinPad(QStringList& aLista) override;
    void ExibirImagemPinPad(const QString& nomeImagem) override;
    void ApagarImagemPinPad(const QString& nomeImagem) override;
    void CarregarImagemPinPad(const QString& nomeImagem, const QByteArray& aStream,
                              TZUDaTEFAPIImagemPinPad tipoImagem) override;
    QString VersaoAPI() override;

private:
    // Only hands over the operation code and the fields; ExecutarTransacao has to follow for the
    // transaction to run.
    void IniciarTransacao(quint8 operacao, const TZUDaTEFParametros& parametros);
    void limparPendente();
    [[nodiscard]] TZUDaTEFAPI& facade() const { return *m_facade; }

    TZUDaTEFAPI* m_facade;
    // Sole owner of the wrapper, and through it of the loaded library.
    std::unique_ptr<TZUDaTEFPGWebAPI> m_api;
    // Empty means that Inicializar derives the folder from the component's own working directory.
    QString m_diretorioTrabalho;
    // Valid only as a group: an empty m_pndReqNum means that no pending transaction is held.
    QString m_pndReqNum, m_pndLocRef, m_pndExtRef, m_pndVirtMerch, m_pndAuthSyst;
};

} // namespace kiv::payments::tef::paygo
