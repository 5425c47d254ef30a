// The SiTef interactive client library loaded at run time from a full path: one wrapper per
// entry point, each call and its return logged, and the library's return codes as messages.
#pragma once

#include "payments/tef/EZUDaTEFErro.h"

#include <QLibrary>
#include <QString>

#include <functional>

namespace kiv::payments::tef::clisitef {

class EZUDaTEFCliSiTef : public EZUDaTEFErro {
public:
    using EZUDaTEFErro::EZUDaTEFErro;
};

// The library's own file name, looked for in the configured folder.
inline constexpr const char* kArquivoCliSiTef = "CliSiTef32I.dll";

class TZUDaTEFCliSiTefAPI {
public:
    TZUDaTEFCliSiTefAPI() = default;
    ~TZUDaTEFCliSiTefAPI();
    TZUDaTEFCliSiTefAPI(const TZUDaTEFCliSiTefAPI&) = delete;
    TZUDaTEFCliSiTefAPI& operator=(const TZUDaTEFCliSiTefAPI&) = delete;

    // The library file itself or the folder holding it; either must be a full path.
    QString PathDLL;
    std::function<void(const QString& linha, bool& tratado)> OnGravarLog;

    [[nodiscard]] bool Inicializada() const { return m_inicializada; }
    void setInicializada(bool v);
    [[nodiscard]] QString NomeCompleto() const;

    int ConfiguraIntSiTefInterativo(const QString& enderecoIP, const QString& codigoLoja,
                                    const QString& numeroTerminal, qint16 configuraResultado,
                                    const QString& parametrosAdicionais);
    int IniciaFuncaoSiTefInterativo(int modalidade, const QString& valor, const QString& numeroCuponFiscal,
                                    const QString& dataFiscal, const QString& horario, const QString& operador,
                                    const QString& paramAdic);
    // `ocultarEnviado` keeps the answer carried in the buffer (a password, a card number) out of the
    // log; what the library hands back for the card and password fields is masked as well.
    int ContinuaFuncaoSiTefInterativo(int& proximoComando, int& tipoCampo, qint16& tamanhoMinimo,
                                      qint16& tamanhoMaximo, QByteArray& buffer, int tamMaxBuffer,
                                      int continuaNavegacao, bool ocultarEnviado = false);
    void FinalizaFuncaoSiTefInterativo(qint16 confirma, const QString& cupomFiscal, const QString& dataFiscal,
                                       const QString& horaFiscal, const QString& paramAdic);
    int EscreveMensagemPinPad(const QString& mensagem);
    int DefineMensagemPermanentePinPad(const QString& mensagem);
    int ObtemQuantidadeTransacoesPendentes(const QDate& data, const QString& cupomFiscal);
    int EnviaRecebeSiTefDireto(qint16 redeDestino, qint16 funcaoSiTef, qint16 offsetCartao, const QString& dadosTx,
                               QString& dadosRx, qint16& codigoResposta, qint16 tempoEsperaRx,
                               const QString& cupomFiscal, bool confirmar, const QString& operador);
    int ValidaCampoCodigoEmBarras(const QString& dados, qint16& tipo);
    bool VerificaPresencaPinPad();
    QString ObtemDadoPinPadDiretoEx(int tipoDocumento, const QString& chaveAcesso, const QString& identificador);
    int ObtemVersao(QString& versaoCliSiTef, QString& versaoCliSiTefI);
    QString LeDigitoPinPad(const QString& mensagemDisplay);
    int LeSimNaoPinPad(const QString& mensagemDisplay);
    int ObtemInformacoesPinPad(QString& infoPinPad);

    [[nodiscard]] static QString TraduzirErroInicializacao(int sts);
    [[nodiscard]] static QString TraduzirErroTransacao(int sts);

    // The entry points, filled while loading (absent ones stay null).
    struct Funcoes {
        int (*ConfiguraIntSiTefInterativoEx)(const char*, const char*, const char*, short, const char*) = nullptr;
        int (*IniciaFuncaoSiTefInterativo)(int, const char*, const char*, const char*, const char*, const char*,
                                           const char*) = nullptr;
        int (*ContinuaFuncaoSiTefInterativo)(int*, int*, short*, short*, char*, int, int) = nullptr;
        void (*FinalizaFuncaoSiTefInterativo)(short, const char*, const char*, const char*, const char*) = nullptr;
        int (*EscreveMensagemPermanentePinPad)(const char*) = nullptr;
        int (*EscreveMensagemPinPad)(const char*) = nullptr;
        int (*ObtemQuantidadeTransacoesPendentes)(const char*, const char*) = nullptr;
        int (*ValidaCampoCodigoEmBarras)(const char*, short*) = nullptr;
        int (*EnviaRecebeSiTefDireto)(short, short, short, const char*, short, char*, short, short*, short,
                                      const char*, const char*, const char*, const char*, short) = nullptr;
        int (*VerificaPresencaPinPad)() = nullptr;
        int (*ObtemVersao)(char*, char*) = nullptr;
        int (*KeepAlivePinPad)() = nullptr;
        int (*ObtemDadoPinPadDiretoEx)(const char*, const char*, const char*, char*) = nullptr;
        int (*LeDigitoPinPad)(const char*, char*) = nullptr;
        int (*LeSimNaoPinPad)(const char*) = nullptr;
        int (*ObtemInformacoesPinPad)(char*) = nullptr;
    };

private:
    void carregar();
    void descarregar();
    void garantirCarregada();
    void GravarLog(const QString& linha);
    int logRet(int r);
    [[noreturn]] void GerarErro(const QString& msg);

    QLibrary m_lib;
    Funcoes m_f;
    bool m_inicializada = false;
};

// Two lines of 16 characters for the pin-pad display; "|" breaks a line.
[[nodiscard]] QString FormatarMensagemPinPad(const QString& texto);

} // namespace kiv::payments::tef::clisitef
