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
    PGWebLibCarregada m_lib;
};

} // namespace kiv::tef::paygo
