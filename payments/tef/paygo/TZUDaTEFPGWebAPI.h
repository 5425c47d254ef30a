// The PayGo Web client library wrapper: where the library is, its start and end, its results,
// its errors as exceptions and the log of every call.
#pragma once

#include "payments/tef/EZUDaTEFErro.h"
#include "payments/tef/TZUDaTEFArquivo.h"
#include "payments/tef/paygo/PGWebLib.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <vector>

namespace kiv::payments::tef::paygo {

class EZUDaTEFPayGoWeb : public EZUDaTEFErro {
public:
    using EZUDaTEFErro::EZUDaTEFErro;
};

enum class TZUDaTEFPGWebAPIExibicaoQRCode { qreNaoSuportado, qreAuto, qreExibirNoPinPad, qreExibirNoCheckOut };
enum class TZUDaTEFPGWebAPITerminalMensagem { tmTodas, tmOperador, tmCliente };
enum class TZUDaTEFPGWebAPIOperacaoPinPad {
    ppGetCard, ppGetPIN, ppGetData, ppGoOnChip, ppFinishChip, ppConfirmData, ppGenericCMD, ppDataConfirmation,
    ppDisplay, ppGetUserData, ppWaitEvent, ppRemoveCard, ppGetPINBlock, ppTestKey, ppLerQRCode
};

// A typed field the library asks for, as the operator event receives it.
struct TZUDaTEFPGWebAPIDefinicaoCampo {
    QString Titulo;
    QString MascaraDeCaptura;
    quint8 TiposEntradaPermitidos = 0;
    qint32 TamanhoMinimo = 0;
    qint32 TamanhoMaximo = 0;
    quint32 ValorMinimo = 0;
    quint32 ValorMaximo = 0;
    bool OcultarDadosDigitados = false;
    // A PWVAL_ value, or 100 manager password, 101 technician password, 102 instalments.
    quint8 ValidacaoDado = 0;
    bool AceitaNulo = false;
    QString ValorInicial;
    bool bTeclasDeAtalho = false;
    QString MsgValidacao, MsgConfirmacao, MsgDadoMaior, MsgDadoMenor;
    quint8 TipoEntradaCodigoBarras = 0;
    bool OmiteMsgAlerta = false;
};

// The names the log lines give the enumerations.
[[nodiscard]] QString NomeTerminal(TZUDaTEFPGWebAPITerminalMensagem t);
[[nodiscard]] QString NomeOperacaoPinPad(TZUDaTEFPGWebAPIOperacaoPinPad o);
// Control and non-ASCII bytes written by name for the log: [CR], [LF], [FS], [200]...
[[nodiscard]] QString NomearControles(const QString& texto);
// The library's escape of a result: every byte below 32 or above 127 as "\xHH".
[[nodiscard]] QString EscaparValor(const QByteArray& valor);

// Dot-separated versions compared part by part, numeric parts as numbers.
[[nodiscard]] int CompararVersoes(const QString& a, const QString& b);
// The library has protection unless the second character of the version's last part is "9".
[[nodiscard]] bool TemProtecao(const QString& versaoLib);
// The pin-pad's idle display: a text of exactly eight characters is an image name shown with the
// default text; an empty text becomes the software house and the application, 16 characters each.
struct MensagemOciosa {
    QString texto;
    QString imagem;
};
[[nodiscard]] MensagemOciosa MensagemOciosaPinPad(const QString& mensagemPinPad, const QString& softwareHouse,
                                                  const QString& nomeAplicacao, const QString& versaoAplicacao);

class TZUDaTEFPGWebAPI {
public:
    // `pastaPrograma` is the program's folder: the library file and the default work folder are
    // looked for there; empty means the running program's own folder.
    explicit TZUDaTEFPGWebAPI(QString pastaPrograma = QString());
    ~TZUDaTEFPGWebAPI();
    TZUDaTEFPGWebAPI(const TZUDaTEFPGWebAPI&) = delete;
    TZUDaTEFPGWebAPI& operator=(const TZUDaTEFPGWebAPI&) = delete;

    [[nodiscard]] const QString& PathLib() const { return m_pathLib; }
    void setPathLib(const QString& valor);
    [[nodiscard]] const QString& DiretorioTrabalho() const { return m_diretorioTrabalho; }
    void setDiretorioTrabalho(const QString& valor);
    [[nodiscard]] bool Inicializada() const { return m_inicializada; }
    void setInicializada(bool v);
    [[nodiscard]] bool Carregada() const { return m_lib.carregada(); }
    TZUDaTEFPGWebAPIExibicaoQRCode ExibicaoQRCode = TZUDaTEFPGWebAPIExibicaoQRCode::qreAuto;
    [[nodiscard]] const QString& SoftwareHouse() const { return m_softwareHouse; }
    void setSoftwareHouse(const QString& v) { m_softwareHouse = v.trimmed().left(50); }
    [[nodiscard]] const QString& NomeAplicacao() const { return m_nomeAplicacao; }
    void setNomeAplicacao(const QString& v) { m_nomeAplicacao = v.trimmed().left(128); }
    [[nodiscard]] const QString& VersaoAplicacao() const { return m_versaoAplicacao; }
    void setVersaoAplicacao(const QString& v) { m_versaoAplicacao = v.trimmed().left(128); }
    [[nodiscard]] const QString& NomeEstabelecimento() const { return m_nomeEstabelecimento; }
    void setNomeEstabelecimento(const QString& v) { m_nomeEstabelecimento = v.trimmed().left(100); }
    [[nodiscard]] const QString& PontoCaptura() const { return m_pontoCaptura; }
    void setPontoCaptura(const QString& v);
    QString MensagemPinPad;
    // -1 leaves the library's environment as it is.
    qint16 Ambiente = -1;
    [[nodiscard]] const QString& CNPJEstabelecimento() const { return m_cnpjEstabelecimento; }
    // Only the digits are kept; a value that is not a valid CNPJ is refused.
    void setCNPJEstabelecimento(const QString& v);
    QString EnderecoIP;
    QString PortaTCP;
    qint32 PortaPinPad = 0;
    qint16 Idioma = 0;
    bool SuportaSaque = false, SuportaDesconto = false, SuportaViasDiferenciadas = true,
         ImprimeViaClienteReduzida = false, UtilizaSaldoTotalVoucher = false, RemocaoCartaoPinPad = false,
         ExibeMensagemCheckout = true;
    bool AtualizaPGWebLibAutomaticamente = true;
    bool ConfirmarTransacoesPendentesNoHost = true;
    bool PerguntarCartaoDigitadoAposCancelarLeitura = false;
    // number=value lines sent with the next transaction, each once.
    TZUDaTEFParametros ParametrosAdicionais;
    // The results of the last transaction as number=value lines; line 0 is its final code.
    [[nodiscard]] const TZUDaTEFParametros& DadosDaTransacao() const { return m_dadosDaTransacao; }
    [[nodiscard]] bool EmTransacao() const { return m_emTransacao; }
    [[nodiscard]] QString VersaoLib();
    [[nodiscard]] bool TemProtecao() { return kiv::payments::tef::paygo::TemProtecao(VersaoLib()); }
    [[nodiscard]] quint32 CapacidadesAutomacao() const;

    std::function<void(const QString& linha, bool& tratado)> OnGravarLog;
    std::function<void(const QString& titulo, const QStringList& opcoes, int& itemSelecionado, bool& cancelado)>
        OnExibeMenu;
    std::function<void(const TZUDaTEFPGWebAPIDefinicaoCampo& definicao, QString& resposta, bool& validado,
                       bool& cancelado)>
        OnObtemCampo;
    std::function<void(const QString& mensagem, TZUDaTEFPGWebAPITerminalMensagem terminal, int milissegundos)>
        OnExibeMensagem;
    std::function<void(const QString& dados)> OnExibeQRCode;
    std::function<void(TZUDaTEFPGWebAPIOperacaoPinPad operacao, bool& cancelar)> OnAguardaPinPad;
    std::function<void(quint32& status, const QString& reqNum, const QString& locRef, const QString& extRef,
                       const QString& virtMerch, const QString& authSyst)>
        OnAvaliarTransacaoPendente;
    // How the loops wait between polls of the library (300 ms); the default keeps the events flowing.
    std::function<void(int milissegundos)> Aguardar;

    // The library file: the configured folder, else the program's folder; always a full path.
    [[nodiscard]] QString LibFullName();
    void LoadDLLFunctions();
    void UnLoadDLLFunctions();
    void Inicializar();
    void DesInicializar();

    // The operations of a type the library offers (up to 11); nothing without the entry point.
    void ObterOperacoes(quint8 tipoOperacao, TPW_OperationsEx (&operacoes)[11]);
    // True unless the library answers that it was never installed.
    [[nodiscard]] bool EstaInstalado();
    void AjustarAmbiente(qint16 ambiente);

    [[nodiscard]] QString ObterInfo(quint16 iINFO);
    [[nodiscard]] QString ObterMensagemResultado();
    void GerarErro(const QString& msg);
    void VerificarCarregada();
    // With traduz, control and non-ASCII bytes are written by name ([CR], [LF], [FS]...).
    void GravarLog(const QString& aString, bool traduz = false);

    // One transaction: open, parameters, the execute loop with its captures, results, confirmation.
    void IniciarTransacao(quint8 iOPER, const QStringList& parametrosAdicionaisTransacao = {});
    void AdicionarParametro(quint16 iINFO, const QString& aValor);
    void AdicionarParametro(const QString& aKeyValueStr);
    [[nodiscard]] bool ExecutarTransacao();
    void ObterDadosDaTransacao();
    void FinalizarTransacao(quint32 status, const QString& reqNum, const QString& locRef, const QString& extRef,
                            const QString& virtMerch, const QString& authSyst);
    void EstornarTransacaoEmAndamento();
    void TratarTransacaoPendente();
    qint16 AbortarTransacao();
    void SetEmTransacao(bool valor);

    // The answers to the library's captures.
    qint16 ObterDados(PW_GetData* dados, qint16 quantidade);
    // Empty when valid, otherwise the message to show; may reduce the answer to its digits.
    [[nodiscard]] QString ValidarRespostaCampo(QString& aResposta, const TZUDaTEFPGWebAPIDefinicaoCampo& definicao);
    static void PreencherDefinicaoCampo(const PW_GetData& dado, TZUDaTEFPGWebAPIDefinicaoCampo& definicao);

    // Idle processing between transactions.
    void AgendarProcessamentoOcioso(const QString& quando = QString());
    void ExecutarProcessamentoOcioso();
    [[nodiscard]] bool ProcessamentoOciosoAgendado() const { return m_timerOcioso.isActive(); }
    [[nodiscard]] int IntervaloOcioso() const { return m_timerOcioso.interval(); }

    // Pin-pad operations outside a transaction.
    [[nodiscard]] quint8 VerificarPresencaPinPad();
    void ExibirMensagemPinPad(const QString& msgPinPad);
    // Empty when the customer cancels or the time runs out.
    [[nodiscard]] QString ObterDadoPinPad(quint16 iMessageId, quint8 minLen, quint8 maxLen, quint16 timeOutSec);
    // -1 when nothing was chosen.
    [[nodiscard]] int MenuPinPad(const QString& titulo, const QStringList& opcoes, quint32 timeOut);
    void CarregarImagemPinPad(const QString& pathImagem, const QString& nomeImagem);
    void ObterListaImagensPinPad(QStringList& aLista);
    void ApagarImagemPinPad(const QString& nomeImagem);
    void ExibirImagemPinPad(const QString& nomeImagem, quint16 timeOutSec, bool aguardaTecla);
    void DefinirMensagemPinPad(const QString& aMensagem, const QString& nomeImagem);
    [[nodiscard]] const QString& NomeImagemNoPinPad() const { return m_nomeImagemNoPinPad; }

    [[nodiscard]] const PGWebLib& lib() const { return m_lib.funcoes(); }

private:
    // A secret value (typed hidden, card data) is logged by its length only.
    void AdicionarParametro(quint16 iINFO, const QString& aValor, bool sigiloso);
    void AdicionarDadosObrigatorios();
    [[nodiscard]] bool PreencherDadoAutomaticamente(const PW_GetData& dado);
    qint16 CapturarMenu(const PW_GetData& dado);
    qint16 CapturarDigitado(const PW_GetData& dado);
    qint16 CapturarCodigoBarras(const PW_GetData& dado);
    qint16 CapturarDadosCartao(const PW_GetData& dado, quint16 indice);
    qint16 CapturarCartaoDigitado(const PW_GetData& dado);
    qint16 RealizarOperacaoPinPad(quint16 indice, TZUDaTEFPGWebAPIOperacaoPinPad operacao);
    qint16 AguardarOperacaoPinPad(TZUDaTEFPGWebAPIOperacaoPinPad operacao);
    qint16 ExibirCheckout(const PW_GetData& dado);
    bool PerguntarCampo(const PW_GetData& dado, QString& resposta, bool sigiloso = false);
    void GravarLogPWGetData(const PW_GetData& dado, quint16 indice);
    void DoExibeMensagem(const QString& mensagem, TZUDaTEFPGWebAPITerminalMensagem terminal, int milissegundos);
    void DoExibeQRCode(const QString& dados);
    void DoAguardaPinPad(TZUDaTEFPGWebAPIOperacaoPinPad operacao, bool& cancelar);
    QString ObterDadoPendente(quint16 info);
    void aguardar(int milissegundos);

    [[nodiscard]] QString pastaPrograma() const;
    void exigirMetodo(const void* ponteiro, const char* nome);
    void tratarErroImagem(qint16 retorno);

    QString m_pastaPrograma;
    QString m_pathLib;
    QString m_diretorioTrabalho;
    bool m_inicializada = false;
    QString m_nomeImagemNoPinPad;
    QString m_softwareHouse, m_nomeAplicacao, m_versaoAplicacao, m_nomeEstabelecimento, m_pontoCaptura;
    QString m_cnpjEstabelecimento;
    TZUDaTEFParametros m_dadosDaTransacao;
    bool m_emTransacao = false;
    bool m_usouPinPad = false;
    QString m_ultimoQRCode;
    QString m_versaoLib;
    QTimer m_timerOcioso;
    QDateTime m_tempoOcioso;
    PGWebLibCarregada m_lib;
};

} // namespace kiv::payments::tef::paygo
