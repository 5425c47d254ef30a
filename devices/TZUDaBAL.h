// The weighing-scale component: its device port, the model's protocol object and the reading of a weight.
#pragma once

#include "devices/ModelosBalanca.h"
#include "devices/TZUDaDevice.h"
#include "platform/decimal/Decimal.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QTimer;

namespace kiv::devices {

// A log line offered to the owner first; setting Tratado keeps it out of the log file.
using TZUDaGravarLog = std::function<void(const QByteArray& ALogLine, bool& Tratado)>;
using TZUDaBALLePeso = std::function<void(const platform::Decimal& Peso, const QByteArray& Resposta)>;

class TZUDaBAL;

// The protocol of one model, its behaviour read from the model's row of the table.
class TZUDaBALClass {
public:
    TZUDaBALClass(TZUDaBAL* AOwner, const ModeloBalanca& modelo);
    ~TZUDaBALClass();
    TZUDaBALClass(const TZUDaBALClass&) = delete;
    TZUDaBALClass& operator=(const TZUDaBALClass&) = delete;

    [[nodiscard]] QString ClassName() const { return QString::fromLatin1(m_modelo->classe); }
    [[nodiscard]] QString ModeloStr() const { return QString::fromLatin1(m_modelo->modeloStr); }
    [[nodiscard]] const ModeloBalanca& Modelo() const { return *m_modelo; }
    [[nodiscard]] bool Ativo() const { return fAtivo; }
    void setAtivo(bool valor);

    platform::Decimal EsperarPesoEstavel(int aMillisecTimeOut, bool aReenviarSolicitacao);
    void Ativar();
    void Desativar();
    void SolicitarPeso();
    void LeSerial(int MillisecTimeOut);
    platform::Decimal LePeso(int MillisecTimeOut);
    platform::Decimal InterpretarRepostaPeso(const QByteArray& aResposta);
    bool EnviarPrecoKg(const platform::Decimal& aValor, int aMillisecTimeOut);

    // The self-checkout commands (Toledo and Ramuza); the scale toggles on "T" and "L".
    void AtivarTara();
    void DesativarTara();
    void ZerarDispositivo();
    void LigarDisplay();
    void DesligarDisplay();

    void GravaLog(const QByteArray& AString, bool Traduz = false, bool AdicionaTempo = true);

    QString ArqLOG;
    TZUDaGravarLog OnGravarLog;
    [[nodiscard]] int PosIni() const { return m_estado.posIni; }
    void setPosIni(int valor) { m_estado.posIni = valor; }
    [[nodiscard]] int PosFim() const { return m_estado.posFim; }
    void setPosFim(int valor) { m_estado.posFim = valor; }
    [[nodiscard]] const QByteArray& UltimaResposta() const { return fpUltimaResposta; }
    [[nodiscard]] const platform::Decimal& UltimoPesoLido() const { return fpUltimoPesoLido; }
    [[nodiscard]] const QByteArray& Protocolo() const { return m_estado.protocolo; }
    [[nodiscard]] int Decimais() const { return m_estado.decimais; }

private:
    void leituraPadrao(int tempoMs, const char* separador, bool comProtocolo);
    void leituraLinhas(int tempoMs, int linhas);
    void leituraLibratek(int tempoMs);
    void leituraWeighTRU();
    void leituraTrentin(int tempoMs);
    void logFinal(const char* separador, bool comProtocolo);
    void comando(const char* bytes, const char* texto);
    [[noreturn]] void semFuncionalidade() const;
    [[nodiscard]] TZUDaDevice& device() const;

    TZUDaBAL* m_owner;
    const ModeloBalanca* m_modelo;
    EstadoBalanca m_estado;
    bool fAtivo = false;
    platform::Decimal fpUltimoPesoLido;
    QByteArray fpUltimaResposta;
};

class TZUDaBAL {
public:
    TZUDaBAL();
    ~TZUDaBAL();
    TZUDaBAL(const TZUDaBAL&) = delete;
    TZUDaBAL& operator=(const TZUDaBAL&) = delete;

    [[nodiscard]] TZUDaBALModelo Modelo() const { return fsModelo; }
    void setModelo(TZUDaBALModelo valor);
    [[nodiscard]] const QString& Porta() const;
    void setPorta(const QString& valor);
    [[nodiscard]] int Intervalo() const { return fsIntervalo; }
    void setIntervalo(int valor);
    [[nodiscard]] bool MonitorarBalanca() const { return fsMonitorarBalanca; }
    void setMonitorarBalanca(bool valor);
    [[nodiscard]] const QString& ArqLOG() const { return fsBAL->ArqLOG; }
    void setArqLOG(const QString& valor) { fsBAL->ArqLOG = valor; }
    [[nodiscard]] const TZUDaGravarLog& OnGravarLog() const { return fsBAL->OnGravarLog; }
    void setOnGravarLog(TZUDaGravarLog valor) { fsBAL->OnGravarLog = std::move(valor); }
    [[nodiscard]] int PosIni() const { return fsBAL->PosIni(); }
    void setPosIni(int valor) { fsBAL->setPosIni(valor); }
    [[nodiscard]] int PosFim() const { return fsBAL->PosFim(); }
    void setPosFim(int valor) { fsBAL->setPosFim(valor); }
    [[nodiscard]] TZUDaDevice& Device() const { return *fsDevice; }
    TZUDaBALLePeso OnLePeso;

    [[nodiscard]] bool Ativo() const { return fsAtivo; }
    void setAtivo(bool valor);
    [[nodiscard]] TZUDaBALClass& BAL() const { return *fsBAL; }
    [[nodiscard]] QString ModeloStr() const { return fsBAL->ModeloStr(); }
    [[nodiscard]] const platform::Decimal& UltimoPesoLido() const { return fsBAL->UltimoPesoLido(); }
    [[nodiscard]] const QByteArray& UltimaResposta() const { return fsBAL->UltimaResposta(); }
    [[nodiscard]] bool TimerAtivo() const;

    void Ativar();
    void Desativar();
    platform::Decimal LePeso(int MillisecTimeOut = 3000);
    bool EnviarPrecoKg(const platform::Decimal& aValor, int aMillisecTimeOut);
    void SolicitarPeso();
    platform::Decimal InterpretarRepostaPeso(const QByteArray& aResposta);
    void MonitorarBalancaTimer();

private:
    void avaliaTimer();

    std::unique_ptr<TZUDaDevice> fsDevice;
    std::unique_ptr<QTimer> fsTimer;
    bool fsAtivo = false;
    TZUDaBALModelo fsModelo = TZUDaBALModelo::balNenhum;
    std::unique_ptr<TZUDaBALClass> fsBAL;
    bool fsMonitorarBalanca = false;
    int fsIntervalo = 200;
};

// A weight or status code as the system writes numbers ("1,5", "-9").
[[nodiscard]] QString textoPeso(const platform::Decimal& peso);
// What a negative reading means, for a caller that takes only weights ("Peso instável" for -1).
[[nodiscard]] QString textoStatusPeso(const platform::Decimal& peso);
// Why a reading cannot be sold by weight: a status code, zero, or a reply without a digit in it (which the models
// read as zero); empty for a weight above zero.
[[nodiscard]] QString recusaPeso(const platform::Decimal& peso, const QByteArray& resposta);

} // namespace kiv::devices
