// The Scope client: the component's operations as transactions of the Scope library object, its
// events answered through the component's operator events, and what a transaction returned read
// into the component's response.
#pragma once

#include "payments/tef/TZUDaTEFAPIClass.h"
#include "payments/tef/scope/TZUDaTEFScopeAPI.h"

#include <memory>

namespace kiv::payments::tef {
class TZUDaTEFAPI;
}

namespace kiv::payments::tef::scope {

class TZUDaTEFAPIClassScope : public TZUDaTEFAPIClass {
public:
    explicit TZUDaTEFAPIClassScope(TZUDaTEFAPI* owner);
    ~TZUDaTEFAPIClassScope() override;
    [[nodiscard]] QString NomeClasse() const override { return QStringLiteral("TZUDaTEFAPIClassScope"); }

    [[nodiscard]] TZUDaTEFScopeAPI& TEFScopeAPI() { return *m_api; }
    [[nodiscard]] const QString& DiretorioTrabalho() const { return m_diretorioTrabalho; }
    void setDiretorioTrabalho(const QString& v);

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
    void ObterDimensoesVisorPinPad(quint16& width, quint16& height) override;
    void ExibirImagemPinPad(const QString& nomeImagem) override;
    void ApagarImagemPinPad(const QString& nomeImagem) override;
    void CarregarImagemPinPad(const QString& nomeImagem, const QByteArray& aStream,
                              TZUDaTEFAPIImagemPinPad tipoImagem) override;
    QString VersaoAPI() override;

    // The field definition the operator is asked with, for a collection step's description.
    [[nodiscard]] static TZUDaTEFAPIDefinicaoCampo DefinicaoCampo(const QString& titulo, const TParam_Coleta_Ext& param,
                                                                  const QString& resposta);
    // Whether an answer passes the checks of its definition and the step's limits.
    [[nodiscard]] static bool RespostaValida(const TZUDaTEFAPIDefinicaoCampo& definicao,
                                             const TParam_Coleta_Ext& param, const QString& resposta,
                                             QDate hoje = QDate::currentDate());

private:
    int IniciarTransacaoScope(TZUDaTEFScopeOperacao operacao, const QString& param1, const QString& param2);
    bool ExecutarOperacaoScope(TZUDaTEFScopeOperacao operacao, const QString& param1 = {}, const QString& param2 = {});
    void perguntarCampo(const QString& titulo, const TParam_Coleta_Ext& param, QString& resposta, quint8& acao);
    void exibirQRCode(const QString& dados);
    void prepararResposta(int codigo, const QString& resposta);
    [[nodiscard]] TZUDaTEFAPI& facade() const { return *m_facade; }

    TZUDaTEFAPI* m_facade;
    std::unique_ptr<TZUDaTEFScopeAPI> m_api;
    QString m_diretorioTrabalho;
};

} // namespace kiv::payments::tef::scope
