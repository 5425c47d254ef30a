// The SiTef client: the library configured at start-up, one SiTef function run to its end with the
// library's commands answered through the component's operator events, a temporary copy of a
// running transaction, and the component's operations as SiTef functions.
#pragma once

#include "payments/tef/TZUDaTEFAPIClass.h"
#include "payments/tef/clisitef/TZUDaTEFCliSiTefAPI.h"

namespace kiv::payments::tef {
// A forward declaration is enough here because the header only passes and stores a pointer to this
// type; code that calls its members needs the full definition.
class TZUDaTEFAPI;
}

namespace kiv::payments::tef::clisitef {

class TZUDaTEFRespCliSiTef;

// Ties the component, reached through m_facade, to the library wrapper m_api, which it holds by
// value. The wrapper cannot be copied, so neither can this class.
class TZUDaTEFAPIClassCliSiTef : public TZUDaTEFAPIClass {
public:
    explicit TZUDaTEFAPIClassCliSiTef(TZUDaTEFAPI* owner);
    // m_api is destroyed after this destructor's body has run, and its own destructor unloads the
    // library, so the body can still make library calls.
    ~TZUDaTEFAPIClassCliSiTef() override;
    [[nodiscard]] QString NomeClasse() const override { return QStringLiteral("TZUDaTEFAPIClassCliSiTef"); }

    // Hands out the member itself, not a copy: a PathDLL or log handler set through it acts on
    // this client, and the reference must not outlive it.
    [[nodiscard]] TZUDaTEFCliSiTefAPI& TEFCliSiTefAPI() { return m_api; }
    // name=value lines
    QStringList ParamAdicConfig, ParamAdicFuncao, ParamAdicFinalizacao;
    TZUDaTEFParametros RespostasPorTipo;
    int OperacaoCancelamento = 200;
    bool FinalizarTransacaoIndividual = false;
    // The gateway used in production when the settings name no server.
    QString EnderecoIPProducao;
    [[nodiscard]] bool IniciouRequisicao() const { return m_iniciouRequisicao; }
    [[nodiscard]] int UltimoRetorno() const { return m_ultimoRetorno; }

    void Inicializar() override;
    void DesInicializar() override;
    void InterpretarRespostaAPI() override;
    void CarregarPendentes(TZUDaTEFAPIRespostas& respostas) override;
    void ConcluirOperacao() override;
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
    QString VersaoAPI() override;

    bool ExecutarFuncaoSiTef(int funcao, const Decimal& valor);
    // dataHora is taken by value, so the body can adjust it without touching the caller's
    // variable.
    void FinalizarFuncaoSiTef(bool confirma, const QString& documentoVinculado, QDateTime dataHora);
    void VerificarErroTransacao(int sts);
    [[nodiscard]] QString ArquivoBackupTemporario();

private:
    void IniciarFuncaoSiTef(int funcao, const Decimal& valor);
    // Makes sense only after IniciarFuncaoSiTef: the library has a code, -9, for a continue call
    // with no function started, and another, -12, for an earlier function not run to its end.
    void ContinuarFuncaoSiTef();
    void SalvarBackupTransacao();
    [[nodiscard]] QString caminhoBiblioteca() const;
    // A const method returning a mutable reference: the response is not a member held by value
    // here, so it can be changed even from const methods such as gravaCampo.
    [[nodiscard]] TZUDaTEFRespCliSiTef& respSiTef() const;
    void gravaCampo(qint32 identificacao, qint32 sequencia, const QString& valor) const;

    void DoExibirMensagem(const QString& texto, TZUDaTEFAPITela tela, int milissegundos);
    bool DoEsperarOperacao(TZUDaTEFAPIOperacaoAPI operacao);
    QString DoPerguntarSimNao(const QString& titulo);
    QString DoPerguntarMenu(const QString& titulo, const QStringList& opcoes);
    QString DoPerguntarCampo(const TZUDaTEFAPIDefinicaoCampo& definicao);
    void DoExibirQRCode(const QString& dados);

    TZUDaTEFAPI* m_facade;
    TZUDaTEFCliSiTefAPI m_api;
    bool m_iniciouRequisicao = false;
    bool m_interrompida = false;
    // Starts at 0, the code TraduzirErroTransacao gives no message for, so UltimoRetorno() reads
    // as free of error before a function has run.
    int m_ultimoRetorno = 0;
    QString m_cuponsFinalizados;
};

} // namespace kiv::payments::tef::clisitef
