// The TEF component: the settings, the stored responses of the sale, the fixed order in which
// every operation drives the client, the pending-transaction rules, the events and the log.
#pragma once

#include "payments/tef/TZUDaTEFAPIComumClass.h"
#include "payments/tef/TZUDaTEFAPIRespostas.h"

#include <functional>
#include <memory>

namespace kiv::payments::tef {

class TZUDaTEFAPIComum {
public:
    // `pastaPrograma` is the program's folder (the default work folder and log folder are made in
    // it); empty means the running program's own folder.
    explicit TZUDaTEFAPIComum(QString pastaPrograma = QString());
    virtual ~TZUDaTEFAPIComum();
    TZUDaTEFAPIComum(const TZUDaTEFAPIComum&) = delete;
    TZUDaTEFAPIComum& operator=(const TZUDaTEFAPIComum&) = delete;

    // settings
    QString ArqLOG;
    [[nodiscard]] QString DiretorioTrabalho();
    void setDiretorioTrabalho(const QString& v);
    [[nodiscard]] bool GravarRespostas() const { return m_gravarRespostas; }
    void setGravarRespostas(bool v);
    [[nodiscard]] bool LimparRespostasQuandoNovoIdentificador() const { return m_limparQuandoNovo; }
    void setLimparRespostasQuandoNovoIdentificador(bool v);
    bool ConfirmarTransacaoAutomaticamente = true;
    [[nodiscard]] TZUDaTEFTratamentoTransacaoPendente TratamentoTransacaoPendente() const { return m_pendente; }
    void setTratamentoTransacaoPendente(TZUDaTEFTratamentoTransacaoPendente v);
    [[nodiscard]] TZUDaTEFTratamentoTransacaoInicializacao TratamentoTransacaoInicializacao() const
    {
        return m_inicializacao;
    }
    void setTratamentoTransacaoInicializacao(TZUDaTEFTratamentoTransacaoInicializacao v);
    TZUDaTEFAPIDadosAutomacao DadosAutomacao;
    TZUDaTEFAPIDadosEstabelecimento DadosEstabelecimento;
    TZUDaTEFAPIDadosTerminal DadosTerminal;
    // The certificate (PEM) a client's local HTTPS service must present; empty trusts the system's CAs.
    QString CertificadoServidor;

    // events
    std::function<void(const QString& linha, bool& tratado)> QuandoGravarLog;
    std::function<void(TZUDaTEFResp& resposta)> QuandoFinalizarOperacao;
    std::function<void(TZUDaTEFResp& resposta, TZUDaTEFStatusTransacao status)> QuandoFinalizarTransacao;
    std::function<void(TZUDaTEFResp& resposta, const QString& msgErro)> QuandoDetectarTransacaoPendente;
    // Whether the sale with this identifier was recorded. When assigned, the stored responses
    // found at start-up are settled by the sale's fate instead of by the pending settings: a
    // charge is confirmed when its sale exists and undone (or cancelled) when it does not.
    std::function<bool(const QString& documentoVinculado)> QuandoVerificarVendaGravada;
    // A message for the operator about a stored response that was left in the work folder (a
    // file that could not be read, a charge that could not be cancelled).
    std::function<void(const QString& mensagem)> QuandoAvisoOperador;

    [[nodiscard]] bool Inicializado() const { return m_cliente->Inicializado(); }
    void setInicializado(bool v) { v ? Inicializar() : DesInicializar(); }
    [[nodiscard]] bool Inicializando() const { return m_inicializando; }
    [[nodiscard]] TZUDaTEFAPIRespostas& RespostasTEF() { return *m_respostas; }
    [[nodiscard]] TZUDaTEFResp& UltimaRespostaTEF() { return *m_ultimaResposta; }
    [[nodiscard]] bool EmTransacao() const
    {
        return m_cliente->OperacaoEmAndamento() != TZUDaTEFAPIMetodo::tefmtdNenhuma;
    }
    [[nodiscard]] TZUDaTEFAPIComumClass& TEF() { return *m_cliente; }
    // The program's folder this component was made for (empty: the running program's).
    [[nodiscard]] const QString& pastaPrograma() const { return m_pastaPrograma; }
    // The component's class name, as messages show it.
    [[nodiscard]] virtual QString NomeClasse() const { return QStringLiteral("TZUDaTEFAPIComum"); }

    virtual void Inicializar();
    virtual void DesInicializar();
    virtual void DoException(const QString& aErrorMsg);
    virtual bool EfetuarAdministrativa(TZUDaTEFOperacao operacao, const QString& identificadorTransacao);
    virtual bool EfetuarAdministrativa(const QString& operacao, const QString& identificadorTransacao);
    virtual bool EfetuarPagamento(const QString& identificadorTransacao, const Decimal& valorPagto,
                                  TZUDaTEFModalidadePagamento modalidade = TZUDaTEFModalidadePagamento::tefmpNaoDefinido,
                                  const TZUDaTEFTiposCartao& cartoesAceitos = {},
                                  TZUDaTEFModalidadeFinanciamento financiamento =
                                      TZUDaTEFModalidadeFinanciamento::tefmfNaoDefinido,
                                  quint8 parcelas = 0, const QDateTime& dataPreDatado = {},
                                  const QString& dadosAdicionais = {});
    virtual bool CancelarTransacao(const QString& nsu, const QString& codigoAutorizacaoTransacao,
                                   const QDateTime& dataHoraTransacao, const Decimal& valor,
                                   const QString& codigoFinalizacao = {}, const QString& rede = {});
    virtual void FinalizarTransacao(const QString& rede, const QString& nsu, const QString& codigoFinalizacao,
                                    TZUDaTEFStatusTransacao status = TZUDaTEFStatusTransacao::tefstsSucessoAutomatico);
    virtual void FinalizarTransacao(TZUDaTEFStatusTransacao status);
    virtual void ProcessarTransacaoPendente(const QString& msgErro);
    virtual void ResolverTransacaoPendente(TZUDaTEFStatusTransacao status);
    virtual void CarregarRespostasPendentes();
    virtual void GravarLog(const QString& aString);

    void AbortarTransacaoEmAndamento();
    void LimparRespostasTEF();
    void CarregarRespostasDoDiretorioTrabalho();
    void VerificarTransacoesPendentes();
    void ConfirmarTransacoesPendentes();
    void EstornarTransacoesPendentes();
    void FinalizarTransacoesPendentes(TZUDaTEFStatusTransacao status);
    void FinalizarVenda();
    void CancelarOuEstornarTransacoesDiretorioTrabalho();

    void CriarRespostasTEF();
    void CriarUltimaRespostaTEF();
    // Replaces the client (the facade does this when a vendor is chosen).
    void setCliente(std::unique_ptr<TZUDaTEFAPIComumClass> cliente);

    // The journal of a payment's answer being read (a "ZUDa_leitura_*.jnl" of the work folder): opened when
    // the answer arrives, before it is read; closed once it is read into a stored response or a
    // refusal. A cut, unreadable or refused approval, or a stop while reading it, leaves it (with the
    // answer as it came, card data masked) for the next start, which settles it like a stop after the
    // approval, or tells the operator when it holds no charge the vendor could undo.
    void AbrirDiarioLeitura();
    void GuardarNoDiarioLeitura(const TZUDaTEFArquivo& conteudo, const QString& motivo);
    void FecharDiarioLeitura();

    // Before another charge of the sale `identificadorTransacao`: each of its answers not read to the end (an
    // approval cut short) is settled now as the next start would settle it, through the client's own calls (the
    // pending one undone, a final one cancelled by its NSU). What cannot be settled stays in the work folder and
    // comes back, one warning per charge to check; `ArquivarCobrancaCortada` once the operator has it, so the
    // next start does not tell it again.
    struct CobrancaCortada {
        QString arquivo;
        QString aviso;
    };
    [[nodiscard]] QList<CobrancaCortada> ResolverCobrancasCortadas(const QString& identificadorTransacao);
    void ArquivarCobrancaCortada(const CobrancaCortada& cobranca);

    // The status the component chooses by itself to confirm or to undo.
    [[nodiscard]] TZUDaTEFStatusTransacao statusConfirmar() const;
    [[nodiscard]] TZUDaTEFStatusTransacao statusDesfazer() const;

private:
    void verificarAlteracao(bool diferente, const char* nome);
    void tratarInicializacao();
    void recuperarPelaVenda();
    void avisarArquivosInvalidos();
    void resolverDiarioLeitura();
    // The warning for the operator when the journal's charge could not be settled (empty: settled, file gone).
    [[nodiscard]] QString resolverDiarioLeitura(const QString& arq);
    template <class F>
    bool executarOperacao(TZUDaTEFAPIMetodo metodo, F&& operacao);

    QString m_pastaPrograma;
    QString m_dirTrabalho;
    bool m_gravarRespostas = true;
    bool m_limparQuandoNovo = true;
    TZUDaTEFTratamentoTransacaoPendente m_pendente = TZUDaTEFTratamentoTransacaoPendente::tefpenConfirmar;
    TZUDaTEFTratamentoTransacaoInicializacao m_inicializacao =
        TZUDaTEFTratamentoTransacaoInicializacao::tefopiProcessarPendentes;
    bool m_inicializando = false;
    Decimal m_valorEmCurso;  // the amount of the payment in progress
    QString m_diarioLeitura; // the journal of the answer being read
    std::unique_ptr<TZUDaTEFAPIComumClass> m_cliente;
    std::unique_ptr<TZUDaTEFAPIRespostas> m_respostas;
    std::unique_ptr<TZUDaTEFResp> m_ultimaResposta;
};

// 2345.6 as "2.345,60".
[[nodiscard]] QString valorBrasileiro(const Decimal& valor);

} // namespace kiv::payments::tef
