// The PayGo Web client library wrapper: where the library is, its start and end, its results,
// its errors as exceptions and the log of every call.
#pragma once

#include "payments/tef/EZUDaTEFErro.h"
#include "payments/tef/TZUDaTEFArquivo.h"
#include "payments/tef/paygo/PGWebLib.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace kiv::tef::paygo {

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

struct TZUDaTEFPGWebAPIDefinicaoCampo;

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

    // The library file: the configured folder, else the program's folder; always a full path.
    [[nodiscard]] QString LibFullName();
    void LoadDLLFunctions();
    void UnLoadDLLFunctions();
    void Inicializar();
    void DesInicializar();

    // True unless the library answers that it was never installed.
    [[nodiscard]] bool EstaInstalado();
    void AjustarAmbiente(qint16 ambiente);

    [[nodiscard]] QString ObterInfo(quint16 iINFO);
    [[nodiscard]] QString ObterMensagemResultado();
    void GerarErro(const QString& msg);
    void VerificarCarregada();
    // With traduz, control and non-ASCII bytes are written by name ([CR], [LF], [FS]...).
    void GravarLog(const QString& aString, bool traduz = false);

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
    [[nodiscard]] QString pastaPrograma() const;
    void exigirMetodo(const void* ponteiro, const char* nome);
    void tratarErroImagem(qint16 retorno);

    QString m_pastaPrograma;
    QString m_pathLib;
    QString m_diretorioTrabalho;
    bool m_inicializada = false;
    QString m_nomeImagemNoPinPad;
    QString m_softwareHouse, m_nomeAplicacao, m_versaoAplicacao, m_nomeEstabelecimento, m_pontoCaptura;
    PGWebLibCarregada m_lib;
};

} // namespace kiv::tef::paygo
