// The Scope client library object: its settings and events, the loading of the library, its
// "scope.ini", the connection and TEF session, the pin-pad, the transaction with its collection
// loop, and the translation of the library's result codes.
#pragma once

#include "payments/tef/scope/ScopeLibC.h"

#include <QLibrary>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace kiv::payments::tef::scope {

class EZUDaTEFScopeAPI : public std::runtime_error {
public:
    explicit EZUDaTEFScopeAPI(const QString& mensagem)
        : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}
    [[nodiscard]] const QString& mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

enum class TZUDaTEFScopeTerminalMensagem { tmTodas, tmOperador, tmCliente };
enum class TZUDaTEFScopeEstadoOperacao {
    scoestFluxoAPI, scoestAguardaUsuario, scoestPinPad, scoestPinPadLerCartao, scoestPinPadDigitacao,
    scoestRemoveCartao, scoestLeituraQRCode
};
enum class TZUDaTEFScopeOperacao {
    scoNone, scoMenu, scoCredito, scoDebito, scoCarteiraVirtual, scoPagto, scoConsCDC, scoCheque, scoCanc,
    scoReimpComp, scoResVenda, scoRecargaCel, scoPreAutCredito
};
[[nodiscard]] QString nomeEnum(TZUDaTEFScopeTerminalMensagem v);
[[nodiscard]] QString nomeEnum(TZUDaTEFScopeEstadoOperacao v);
[[nodiscard]] QString nomeEnum(TZUDaTEFScopeOperacao v);

// One entry point per bound function; empty while the library is not loaded.
struct ScopeFuncoes {
    ScopeOpen_t ScopeOpen = nullptr;
    ScopeSemArgs_t ScopeClose = nullptr;
    ScopeVersao_t ScopeVersao = nullptr;
    ScopeDoisTextos_t ScopeCompraCartaoCredito = nullptr;
    ScopeSemArgs_t ScopeAbreSessaoTEF = nullptr;
    ScopeSemArgs_t ScopeSetAplColeta = nullptr;
    ScopeSemArgs_t ScopeStatus = nullptr;
    ScopeSemArgs_t ScopeStartLog = nullptr;
    ScopeSemArgs_t ScopeStopLog = nullptr;
    ScopeGetParam_t ScopeGetParam = nullptr;
    ScopeGetParam_t ScopeGetParamExt = nullptr;
    ScopeResumeParam_t ScopeResumeParam = nullptr;
    ScopeRegistro_t ScopeGetLastMsg = nullptr;
    ScopeRegistro_t ScopeGetCheque = nullptr;
    ScopeGetCupomEx_t ScopeGetCupomEx = nullptr;
    ScopeFechaSessaoTEF_t ScopeFechaSessaoTEF = nullptr;
    ScopeDoisTextos_t ScopeConsultaCDC = nullptr;
    ScopeTexto_t ScopeCompraCartaoDebito = nullptr;
    ScopeTexto_t ScopeConsultaCheque = nullptr;
    ScopeDoisTextos_t ScopeCancelamento = nullptr;
    ScopeSemArgs_t ScopeReimpressaoOffLine = nullptr;
    ScopeSemArgs_t ScopeResumoVendas = nullptr;
    void* ScopeObtemCampoExt = nullptr;
    void* ScopeObtemCampoExt2 = nullptr;
    ScopeObtemCampoExt3_t ScopeObtemCampoExt3 = nullptr;
    ScopeInteiro_t ScopeObtemHandle = nullptr;
    void* ScopePagamento = nullptr;
    ScopePagamentoConta_t ScopePagamentoConta = nullptr;
    void* ScopeCarteiraVirtualEx = nullptr;
    ScopeCarteiraVirtualEx2_t ScopeCarteiraVirtualEx2 = nullptr;
    ScopeSemArgs_t ScopeRecargaCelular = nullptr;
    ScopeDoisTextos_t ScopePreAutorizacaoCredito = nullptr;
    ScopeRecuperaOperadorasRecCel_t ScopeRecuperaOperadorasRecCel = nullptr;
    ScopeRecuperaValoresRecCel_t ScopeRecuperaValoresRecCel = nullptr;
    ScopeConfigura_t ScopeConfigura = nullptr;
    ScopeByte_t ScopeValidaInterfacePP = nullptr;
    ScopeConsultaPP_t ScopeConsultaPP = nullptr;
    ScopeMenuRecuperaItens_t ScopeMenuRecuperaItens = nullptr;
    ScopeByte_t ScopeMenuSelecionaItem = nullptr;
    ScopeByte_t ScopePPOpen = nullptr;
    ScopePPOpenSecure_t ScopePPOpenSecure = nullptr;
    ScopeTexto_t ScopePPClose = nullptr;
    ScopeBuffer_t ScopePPGetCOMPort = nullptr;
    ScopePPStartGetData_t ScopePPStartGetData = nullptr;
    ScopePPGetData_t ScopePPGetData = nullptr;
    ScopeSemArgs_t ScopePPAbort = nullptr;
    ScopeDoisTextos_t ScopePPStartOptionMenu = nullptr;
    ScopeBuffer_t ScopePPOptionMenu = nullptr;
    ScopeTexto_t ScopePPDisplay = nullptr;
    ScopeInteiro_t ScopeMenu = nullptr;
    ScopeBuffer_t ScopeObtemConsultaValeGas = nullptr;
    ScopePPMMFileList_t ScopePPMMFileList = nullptr;
    ScopeRegistro_t ScopePPMMFileLoad = nullptr;
    ScopeTexto_t ScopePPMMDisplayImage = nullptr;
    ScopeTexto_t ScopePPMMFileDelete = nullptr;
    ScopePPGetInfoEx_t ScopePPGetInfoEx = nullptr;
};

class TZUDaTEFScopeAPI {
public:
    // `pastaPrograma`: where the default work folder is made (empty: the running program's).
    explicit TZUDaTEFScopeAPI(QString pastaPrograma = QString());
    ~TZUDaTEFScopeAPI();
    TZUDaTEFScopeAPI(const TZUDaTEFScopeAPI&) = delete;
    TZUDaTEFScopeAPI& operator=(const TZUDaTEFScopeAPI&) = delete;

    // settings (those below frozen while initialised)
    [[nodiscard]] const QString& PathLib() const { return m_pathLib; }
    void setPathLib(const QString& v);
    // The library's file in PathLib: the vendor ships it under other names outside Windows.
    [[nodiscard]] const QString& NomeLib() const { return m_nomeLib; }
    void setNomeLib(const QString& v);
    [[nodiscard]] const QString& DiretorioTrabalho() const { return m_diretorioTrabalho; }
    void setDiretorioTrabalho(const QString& v);
    [[nodiscard]] bool ControleConexao() const { return m_controleConexao; }
    void setControleConexao(bool v);
    [[nodiscard]] bool GravarLogScope() const { return m_gravarLogScope; }
    void setGravarLogScope(bool v);
    [[nodiscard]] const QString& Empresa() const { return m_empresa; }
    void setEmpresa(const QString& v);
    [[nodiscard]] const QString& Filial() const { return m_filial; }
    void setFilial(const QString& v);
    [[nodiscard]] const QString& PDV() const { return m_pdv; }
    void setPDV(const QString& v);
    [[nodiscard]] const QString& EnderecoIP() const { return m_enderecoIP; }
    void setEnderecoIP(const QString& v);
    [[nodiscard]] const QString& PortaTCP() const { return m_portaTCP; }
    void setPortaTCP(const QString& v);
    [[nodiscard]] int IntervaloColeta() const { return m_intervaloColeta; }
    void setIntervaloColeta(int v) { m_intervaloColeta = std::max(v, 300); }
    [[nodiscard]] const QString& VersaoAutomacao() const { return m_versaoAutomacao; }
    void setVersaoAutomacao(const QString& v);
    QString PortaPinPad;
    QString MsgPinPad;
    bool PinPadSeguro = true;
    bool CupomReduzido = false;
    bool PermitirCartaoDigitado = false;
    bool PermitirCancelarOperacaoPinPad = true;
    bool PermitirSaque = true;
    bool ConfirmarTransacoesPendentes = true;
    bool UsarScopeClientConnector = false;
    int InterfacePinPad = 2;

    // state
    [[nodiscard]] bool Carregada() const { return m_carregada; }
    [[nodiscard]] bool Conectado() const { return m_conectado; }
    [[nodiscard]] bool SessaoAberta() const { return m_sessaoAberta; }
    [[nodiscard]] bool EmTransacao() const { return m_emTransacao; }
    [[nodiscard]] bool Inicializada() const { return m_inicializada; }
    void setInicializada(bool v);

    QStringList DadosDaTransacao;
    QStringList RespostasPorEstados;

    // events
    std::function<void(const QString& mensagem, TZUDaTEFScopeTerminalMensagem terminal, int milissegundos)>
        OnExibeMensagem;
    std::function<void(const QString& titulo, const QStringList& opcoes, int& itemSelecionado)> OnExibeMenu;
    std::function<void(const QString& tituloCampo, const TParam_Coleta_Ext& param, QString& resposta,
                       quint8& acaoResposta)>
        OnPerguntaCampo;
    std::function<void(TZUDaTEFScopeEstadoOperacao estado, bool& cancelar)> OnTransacaoEmAndamento;
    std::function<void(const QString& dados)> OnExibeQRCode;
    std::function<void(const QString& linha, bool& tratado)> OnGravarLog;
    // The pauses between polls and the clock of the pin-pad's time-outs (the tests run them at once).
    std::function<void(int milissegundos)> Aguardar;
    std::function<qint64()> Relogio;

    void Inicializar();
    void DesInicializar();
    void AbrirSessaoTEF();
    // Forgets the open session without closing it: the library keeps its transactions pending
    // for the next start to settle.
    void LiberarSessaoPendente();
    void FecharSessaoTEF();
    void FecharSessaoTEF(bool confirmar, bool& transacaoFoiDesfeita, bool verificaSessaoAberta);
    QString ObterVersaoScope();
    QString AcharPortaPinPad();
    void ExibirMensagemPinPad(const QString& msgPinPad);
    QString ObterDadoPinPad(quint16 dado, quint16 minLen, quint16 maxLen, int timeOutMiliSec);
    int MenuPinPad(const QString& titulo, const QStringList& opcoes, int timeOutMiliSec);
    void ObterListaImagensPinPad(QStringList& aLista);
    void CarregarImagemPinPad(const QString& nomeImagem, const QString& arquivo);
    void ExibirImagemPinPad(const QString& nomeImagem);
    void ApagarImagemPinPad(const QString& nomeImagem);
    QString ObterInformacoesPinPad();
    void ObterDimensoesVisorPinPad(quint16& width, quint16& height);
    void GravarLog(const QString& aString, bool traduz = false);

    // the transaction
    int IniciarTransacao(TZUDaTEFScopeOperacao operacao, const QString& param1 = {}, const QString& param2 = {},
                         const QString& param3 = {}, const QString& param4 = {});
    int ExecutarTransacao();
    int EnviarParametroTransacao(int acao, int codTipoColeta, const QByteArray& dados, quint16 dadosParam);
    void AbortarTransacao();

    [[nodiscard]] QString GetLibFullPath();
    [[nodiscard]] QString ArquivoIni();
    void ConfigurarScopeIni();
    void TratarErroScope(qint64 codigo);
    void TratarErroPinPad(qint64 codigo);
    // "Texto" with every byte below 32 or above 127 as \xHH.
    [[nodiscard]] static QString Escapar(const QString& texto);
    // The 32 characters of the pin-pad display: two lines of 16, split at the first "|".
    [[nodiscard]] static QByteArray TextoDisplay(const QString& texto);

private:
    void doException(const QString& mensagem);
    void verificarNaoInicializada();
    void verificarCarregada();
    QString verificarCaminhoLib();
    void LoadLibFunctions();
    void UnLoadLibFunctions();
    void prepararDiretorioTrabalho();
    void Conectar(bool verificarSessaoAnterior);
    void Desconectar();
    void configurarColeta();
    void VerificaSessaoTEFAnterior();
    void garantirConexao();
    void AbrirPinPad();
    void FecharPinPad();
    int portaPinPad();
    void exibirMensagem(const QString& mensagem, TZUDaTEFScopeTerminalMensagem terminal, int ms);
    bool transacaoEmAndamento(TZUDaTEFScopeEstadoOperacao estado);
    void aguardar();
    qint64 agora();
    // Polls a pin-pad capture until it is no longer 1 or the time runs out (then aborted: 12).
    std::int32_t aguardarPinPad(const std::function<std::int32_t()>& consulta, int timeOut);
    void logRetorno(qint64 ret, const QString& extra = {});

    // collection loop
    void coletar(int status, QByteArray& resposta, int& acao, TParam_Coleta_Ext& param);
    void parametrosColeta(int status, TParam_Coleta_Ext& param);
    void mensagensDescricao(const TParam_Coleta_Ext& param, int msOperador);
    void ultimasMensagens(QString& cliente, QString& operador);
    void perguntarMenu(int tipo, QByteArray& resposta, int& acao);
    void perguntaSimNao(const TParam_Coleta_Ext& param, QByteArray& resposta, int& acao);
    void operadorasRecarga(QByteArray& resposta, int& acao);
    void valoresRecarga(TParam_Coleta_Ext& param, QByteArray& resposta, int& acao);
    void obterCupons();
    void obterCheque();
    void obterValeGas();
    void obterQRCode();
    void obterCamposTransacao();
    QString obterCampo(int mascara, quint32 bit);
    void gravarDado(const QString& nome, const QString& valor);
    [[nodiscard]] QString dado(const QString& nome) const;

    QString m_pastaPrograma;
    QString m_pathLib, m_nomeLib, m_diretorioTrabalho, m_empresa, m_filial, m_pdv, m_enderecoIP, m_portaTCP,
        m_versaoAutomacao;
    bool m_controleConexao = true, m_gravarLogScope = false;
    int m_intervaloColeta = 300;
    bool m_carregada = false, m_conectado = false, m_sessaoAberta = false, m_emTransacao = false,
         m_inicializada = false;
    QString m_infoPinPad;
    QString m_ultimaMsgCliente, m_ultimaMsgOperador;
    QLibrary m_lib;
    ScopeFuncoes m_f;
};

} // namespace kiv::payments::tef::scope
