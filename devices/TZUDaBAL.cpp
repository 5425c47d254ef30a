/*
 * Drives a scale over its device link: sends the model's request, gathers the reply bytes and
 * turns them into a weight or a negative status code. The protocol object follows its row of the
 * model table, which picks how LePeso waits, how LeSerial reads and which rule interprets the
 * reply. Each reading leaves its outcome in fpUltimoPesoLido and fpUltimaResposta, which the
 * waiting loops and OnLePeso take up afterwards. Errors while reading a reply become peso::Falha,
 * but a missing configuration or an unsupported function throws ErroDispositivo. The component
 * owns the device, the timer and the protocol object, and its LePeso and EnviarPrecoKg activate
 * the link for the call and then restore the earlier state.
 */
#include "devices/TZUDaBAL.h"

#include "devices/TZUDaDeviceSerial.h"

#include <QDateTime>
#include <QTimer>
#include <QtGlobal>

namespace kiv::devices {

using platform::Decimal;

namespace {

constexpr char STX = 0x02;
constexpr char ETX = 0x03;
constexpr char ACK = 0x06;
constexpr char LF = 0x0A;
constexpr char CR = 0x0D;

QByteArray hora()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss:zzz")).toLatin1();
}

} // namespace

QString textoPeso(const Decimal& peso)
{
    return peso.normalized().toString(QLatin1Char(','));
}

// Expects a status code: a value that matches none of the codes tested, even a positive one, ends
// up as "Peso negativo". recusaPeso checks the sign before it calls this.
QString textoStatusPeso(const Decimal& peso)
{
    if (peso == peso::Instavel)
        return QStringLiteral("Peso instável");
    if (peso == peso::Falha)
        return QStringLiteral("Falha na leitura da balança");
    if (peso == peso::Sobrecarga)
        return QStringLiteral("Sobrecarga na balança");
    if (peso == peso::StatusC || peso == peso::StatusE)
        return QStringLiteral("A balança informou o estado %1").arg(peso == peso::StatusC ? u'C' : u'E');
    return QStringLiteral("Peso negativo");
}

// An empty result means the weight can be used. Zero is ambiguous, so the reply decides: with
// "000000" the scale did report zero and the operator is asked to place the product, while a reply
// without a single digit held no readable weight.
QString recusaPeso(const Decimal& peso, const QByteArray& resposta)
{
    if (peso.isNegative())
        return textoStatusPeso(peso);
    if (peso > Decimal(0))
        return {};
    for (const char c : resposta)
        if (c >= '0' && c <= '9')
            return QStringLiteral("Peso zero: coloque o produto na balança");
    return QStringLiteral("A balança respondeu sem um peso legível");
}

// ---- the protocol object

TZUDaBALClass::TZUDaBALClass(TZUDaBAL* AOwner, const ModeloBalanca& modelo) : m_owner(AOwner), m_modelo(&modelo)
{
    if (!AOwner)
        throw ErroDispositivo(QStringLiteral("Essa Classe deve ser instanciada por TZUDaBAL"));
    // setModelo builds a new protocol object on the same device, so these defaults are applied
    // again at each change of model.
    AOwner->Device().SetDefaultValues();
    m_estado.posIni = modelo.posIniPadrao;
    m_estado.posFim = modelo.posFimPadrao;
}

TZUDaBALClass::~TZUDaBALClass() = default;

TZUDaDevice& TZUDaBALClass::device() const
{
    return m_owner->Device();
}

void TZUDaBALClass::setAtivo(bool valor)
{
    if (valor)
        Ativar();
    else
        Desativar();
}

// The handler gets the line first, without the time stamp, and can keep it out of the file by
// setting tratado. With no handler and an empty ArqLOG the line is dropped.
void TZUDaBALClass::GravaLog(const QByteArray& AString, bool Traduz, bool AdicionaTempo)
{
    const QByteArray linha = Traduz ? traduzControles(AString) : AString;
    bool tratado = false;
    if (OnGravarLog)
        OnGravarLog(linha, tratado);
    if (tratado || ArqLOG.isEmpty())
        return;
    anexaLinhaLog(ArqLOG, AdicionaTempo ? "-- " + carimboLog() + " - " + linha : linha);
}

void TZUDaBALClass::Ativar()
{
    if (fAtivo)
        return;
    const QByteArray tracos(80, '-');
    GravaLog("\r\n" + tracos + "\r\nATIVAR - "
             + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yy hh:mm:ss:zzz")).toLatin1() + " - Modelo: "
             + ansi(ModeloStr()) + " - Porta: " + ansi(device().Porta()) + "         Device: "
             + ansi(device().DeviceToString(false)) + "\r\n" + tracos + "\r\n");
    // With no port the object still becomes active, but no link is opened; Desativar makes the
    // same test so that the two stay paired.
    if (!device().Porta().isEmpty())
        device().Ativar();
    // Set only after the device has opened: if that throws, the object stays inactive and Ativar
    // can be called again.
    fAtivo = true;
    fpUltimaResposta.clear();
    fpUltimoPesoLido = 0;
}

void TZUDaBALClass::Desativar()
{
    if (!fAtivo)
        return;
    if (!device().Porta().isEmpty())
        device().Desativar();
    fAtivo = false;
}

void TZUDaBALClass::SolicitarPeso()
{
    const PedidoBalanca& p = m_modelo->pedido;
    if (!p.bytes)
        return;
    if (p.loga)
        GravaLog(" - " + hora() + " TX -> " + QByteArray(p.bytes));
    // The input is emptied before the request goes out, so that bytes left from an earlier reply
    // are not taken for the answer to this one.
    if (p.limpa)
        device().Limpar();
    device().EnviaString(p.bytes);
    // What has arrived in answer to the first command is discarded before the second one is sent.
    if (p.depois) {
        device().Limpar();
        device().EnviaString(p.depois);
    }
}

// Repeats the reading until it gives something other than Instavel; a failure or an overload
// therefore ends the wait as surely as a weight does. With a time-out of zero or less the loop
// does not run and the result is Instavel.
Decimal TZUDaBALClass::EsperarPesoEstavel(int aMillisecTimeOut, bool aReenviarSolicitacao)
{
    Decimal resultado = peso::Instavel;
    TZUDaDevice& d = device();
    const std::int64_t limite = d.Relogio() + aMillisecTimeOut;
    while (resultado == peso::Instavel && d.Relogio() < limite) {
        if (aReenviarSolicitacao) {
            SolicitarPeso();
            d.Dorme(200);
        }
        // Each read is given at least 1000 ms, so the call can outlast its time-out: with 3000 ms
        // asked and 2500 ms gone, the last read may still wait until about 3500 ms.
        LeSerial(int(std::max<std::int64_t>(limite - d.Relogio(), 1000)));
        resultado = fpUltimoPesoLido;
    }
    return resultado;
}

Decimal TZUDaBALClass::LePeso(int MillisecTimeOut)
{
    // Without the positions of the weight in the reply every reading would be 0 kg.
    if (m_modelo->posicoes && m_estado.posIni == 0 && m_estado.posFim == 0) {
        if (m_modelo->modelo == TZUDaBALModelo::balNenhum)
            throw ErroDispositivo(QStringLiteral("Nenhuma balança configurada"));
        throw ErroDispositivo(QStringLiteral("Modelo de balança %1 sem as posições do peso na resposta (PosIni e PosFim)")
                                  .arg(ModeloStr()));
    }
    TZUDaDevice& d = device();
    switch (m_modelo->espera) {
    case EsperaBalanca::Espera:
        return EsperarPesoEstavel(MillisecTimeOut, true);
    case EsperaBalanca::EsperaSemPedido:
        return EsperarPesoEstavel(MillisecTimeOut, false);
    case EsperaBalanca::UranoPOP:
        fpUltimoPesoLido = peso::Instavel;
        SolicitarPeso();
        d.Dorme(600);
        LeSerial(MillisecTimeOut);
        return fpUltimoPesoLido;
    case EsperaBalanca::Libratek: {
        // The scale sends by itself: no request, the first positive weight.
        fpUltimoPesoLido = 0;
        fpUltimaResposta.clear();
        Decimal resultado;
        const std::int64_t limite = d.Relogio() + MillisecTimeOut;
        // Status codes are negative, so failed and unstable readings keep the loop going just as
        // zero does. When time runs out, the last such value is returned.
        while (resultado <= Decimal(0) && d.Relogio() < limite) {
            LeSerial(int(limite - d.Relogio()));
            resultado = fpUltimoPesoLido;
        }
        return resultado;
    }
    case EsperaBalanca::Trentin:
        // This road sends its own request byte and does not go through SolicitarPeso, so the
        // request in the model's row plays no part here.
        d.Serial().Purga();
        d.EnviaString(QByteArray(1, 0x05));
        d.Dorme(200);
        LeSerial(MillisecTimeOut);
        return fpUltimoPesoLido;
    case EsperaBalanca::Le:
        break;
    }
    // The scale gets 200 ms to start answering; a single reading follows, and an unstable weight
    // is returned as it is, without another attempt.
    SolicitarPeso();
    d.Dorme(200);
    LeSerial(MillisecTimeOut);
    return fpUltimoPesoLido;
}

void TZUDaBALClass::LeSerial(int MillisecTimeOut)
{
    switch (m_modelo->leitura) {
    case LeituraBalanca::Padrao: return leituraPadrao(MillisecTimeOut, " - Resposta: ", false);
    case LeituraBalanca::PadraoProtocolo: return leituraPadrao(MillisecTimeOut, " - Resposta: ", true);
    case LeituraBalanca::PadraoVirgula: return leituraPadrao(MillisecTimeOut, " , Resposta: ", false);
    case LeituraBalanca::Linhas4: return leituraLinhas(MillisecTimeOut, 4);
    case LeituraBalanca::Linhas5: return leituraLinhas(MillisecTimeOut, 5);
    case LeituraBalanca::Libratek: return leituraLibratek(MillisecTimeOut);
    // This reading takes no time-out from the caller; it uses a fixed 200 ms of its own.
    case LeituraBalanca::WeighTRU: return leituraWeighTRU();
    case LeituraBalanca::Trentin: return leituraTrentin(MillisecTimeOut);
    }
}

void TZUDaBALClass::logFinal(const char* separador, bool comProtocolo)
{
    QByteArray l = "              UltimoPesoLido: " + ansi(textoPeso(fpUltimoPesoLido)) + separador + fpUltimaResposta;
    if (comProtocolo)
        l += " - Protocolo: " + m_estado.protocolo;
    GravaLog(l);
}

// Collects pieces until quadroCompleto accepts them, then interprets the whole. For example, "00"
// followed by "1500" is judged as "001500", not as two replies.
void TZUDaBALClass::leituraPadrao(int tempoMs, const char* separador, bool comProtocolo)
{
    fpUltimoPesoLido = 0;
    fpUltimaResposta.clear();
    TZUDaDevice& d = device();
    const QuadroBalanca& quadro = quadroBalanca(m_modelo->modelo);
    try {
        // The frame is read until it ends (its end bytes or its length), however its bytes come, within the
        // time-out; each read waits for what is left of it.
        const std::int64_t limite = d.Relogio() + tempoMs;
        bool completo = false;
        do {
            QByteArray pedaco;
            try {
                // The minimum of 1 ms keeps the wait positive when the limit passes between the
                // loop's test and this call.
                pedaco = d.LeString(int(std::max<std::int64_t>(limite - d.Relogio(), 1)), 0, {});
            } catch (const ErroTempoLink&) {
                // Silence from the start is a failure, handled by the outer catch. Once some bytes
                // have come, the time-out only ends the collecting, and exigeFim decides below
                // whether the partial frame counts.
                if (fpUltimaResposta.isEmpty())
                    throw;
                break;
            }
            // A link that answers nothing without waiting (no port) has nothing more to give.
            if (pedaco.isEmpty())
                break;
            fpUltimaResposta += pedaco;
            completo = quadroCompleto(quadro, fpUltimaResposta, m_estado);
        } while (!completo && d.Relogio() < limite);
        GravaLog(" - " + hora() + " RX <- " + fpUltimaResposta);
        // A frame cut short would read as another weight ("001" of "001500").
        fpUltimoPesoLido = !completo && quadro.exigeFim && !fpUltimaResposta.isEmpty() ? peso::Falha : InterpretarRepostaPeso(fpUltimaResposta);
    } catch (const std::exception&) {
        // No reply or a broken link: the reading failed, which is a result, not an error.
        fpUltimoPesoLido = peso::Falha;
    }
    // Outside the try block, so a failed reading is logged too, as -9.
    logFinal(separador, comProtocolo);
}

// Reads the given number of CR-ended lines and interprets each one. The time-out applies to each
// line, not to the total: five lines at 1000 ms may take up to 5000 ms. An error in one line fails
// the whole reading.
void TZUDaBALClass::leituraLinhas(int tempoMs, int linhas)
{
    fpUltimoPesoLido = 0;
    fpUltimaResposta.clear();
    const bool lucasTec = linhas == 4;
    try {
        QList<Decimal> w;
        for (int i = 0; i < linhas; ++i) {
            fpUltimaResposta = device().LeString(tempoMs, 0, QByteArray(1, CR));
            GravaLog(" - " + hora() + " RX <- " + fpUltimaResposta);
            w.append(InterpretarRepostaPeso(fpUltimaResposta));
        }
        // The first readings settle the scale; the last three must agree.
        const qsizetype n = w.size();
        // The indexes need at least three readings; the callers ask for 4 or 5. Readings 1.2, 1.4,
        // 1.5, 1.5, 1.5 give 1.5, while a last one of 1.6 gives Instavel. Three equal status codes
        // pass through as that code.
        fpUltimoPesoLido = (w[n - 3] == w[n - 2] && w[n - 2] == w[n - 1]) ? w[n - 1] : peso::Instavel;
    } catch (const std::exception& e) {
        fpUltimoPesoLido = peso::Falha;
        // For the four-line reading the error text takes the place of the reply, so it shows up in
        // the log line below and in UltimaResposta.
        if (lucasTec)
            fpUltimaResposta = QByteArray(e.what());
    }
    logFinal(lucasTec ? " , Resposta: " : " - Resposta: ", false);
}

// Makes one read without checking for a complete frame, because LeituraLibratek looks for the
// newest complete line itself. LePeso calls this repeatedly until a positive weight comes.
void TZUDaBALClass::leituraLibratek(int tempoMs)
{
    fpUltimoPesoLido = 0;
    fpUltimaResposta.clear();
    try {
        fpUltimaResposta = device().LeString(tempoMs, 0, {});
        GravaLog("- " + hora() + " RX <- " + fpUltimaResposta);
        fpUltimoPesoLido = LeituraLibratek(fpUltimaResposta, m_estado);
    } catch (const std::exception&) {
        fpUltimoPesoLido = peso::Falha;
    }
    logFinal(" , Resposta: ", false);
}

void TZUDaBALClass::leituraWeighTRU()
{
    fpUltimoPesoLido = 0;
    fpUltimaResposta.clear();
    QByteArray texto;
    try {
        // The length asked for stays below 256: 300 waiting bytes ask for 44.
        const int n = device().BytesParaLer() % 256;
        fpUltimaResposta = device().LeString(200, n, {});
        texto = fpUltimaResposta;
        // Only the working copy loses its brackets. "[U 1.5]" becomes "U 1.5" and is reported as
        // unstable before the reply rule is consulted.
        texto.replace("[", "").replace("]", "");
        GravaLog(" - " + hora() + " RX <- " + fpUltimaResposta);
        if (texto.isEmpty())
            fpUltimoPesoLido = peso::Falha;
        else if (texto.startsWith('U'))
            fpUltimoPesoLido = peso::Instavel;
        else
            fpUltimoPesoLido = InterpretarRepostaPeso(texto);
    } catch (const std::exception&) {
        GravaLog("              UltimoPesoLido: " + ansi(textoPeso(fpUltimoPesoLido)) + " , Resposta: " + texto);
        fpUltimoPesoLido = peso::Falha;
    }
}

void TZUDaBALClass::leituraTrentin(int tempoMs)
{
    fpUltimoPesoLido = 0;
    fpUltimaResposta.clear();
    try {
        // Straight from the serial port: this model is read only over a serial link.
        PortaSerial& s = device().Serial();
        // Waits only when nothing has arrived yet. The exception does not leave this method: the
        // catch below turns it into Falha.
        if (s.Disponiveis() == 0 && !s.Aguarda(tempoMs))
            throw ErroTempoLink(QStringLiteral("ErroSerial"), QStringLiteral("Tempo esgotado na leitura da porta"), 10060);
        fpUltimaResposta = s.Tira(-1);
        fpUltimoPesoLido = InterpretarRepostaPeso(fpUltimaResposta);
    } catch (const std::exception&) {
        fpUltimoPesoLido = peso::Falha;
    }
}

Decimal TZUDaBALClass::InterpretarRepostaPeso(const QByteArray& aResposta)
{
    // Cleared first, so that a frame kept by an earlier call cannot replace this reply.
    m_estado.resposta.reset();
    const Decimal v = m_modelo->regra(aResposta, m_estado);
    // The readings pass fpUltimaResposta itself as aResposta, so it may be overwritten only after
    // the rule has finished with it.
    if (m_estado.resposta)
        fpUltimaResposta = *m_estado.resposta;
    // For this model a direct call also updates the last weight; for the others only the reading
    // methods store it. A failed interpretation leaves the earlier value alone.
    if (m_modelo->modelo == TZUDaBALModelo::balWeightechWT3000IR_ABS && v != peso::Falha)
        fpUltimoPesoLido = v;
    return v;
}

void TZUDaBALClass::semFuncionalidade() const
{
    throw ErroDispositivo(QStringLiteral("Modelo %1 não possui essa funcionalidade").arg(ModeloStr()));
}

bool TZUDaBALClass::EnviarPrecoKg(const Decimal& aValor, int aMillisecTimeOut)
{
    if (!m_modelo->autoatendimento)
        semFuncionalidade();
    // The frame carries whole cents, rounded half up: 12.345 becomes 1234.5, then 1235, and is
    // sent as "001235" between STX and ETX. The highest price that fits is 9999.99; 10000.00 needs
    // seven digits and is refused.
    const Decimal centavos = (aValor * Decimal(100)).round(0, platform::RoundingMode::HalfUp);
    const QString digitos = centavos.toString();
    // A price cut to its first digits would be another price on the scale's labels.
    if (centavos.isNegative() || digitos.size() > 6)
        throw ErroDispositivo(QStringLiteral("Preço por quilo %1 não cabe nos 6 dígitos do quadro da balança")
                                  .arg(aValor.toFixed(2, QLatin1Char(','))));
    const QByteArray quadro = STX + digitos.rightJustified(6, QLatin1Char('0')).toLatin1() + ETX;
    GravaLog(" - " + hora() + " TX -> " + quadro);
    TZUDaDevice& d = device();
    d.Limpar();
    d.EnviaString(quadro);
    d.Dorme(200);
    // Succeeds only when the reply is exactly one ACK byte; an ACK with other bytes around it
    // counts as a refusal. An error thrown by the read goes to the caller.
    return d.LeString(aMillisecTimeOut, 0, {}) == QByteArray(1, ACK);
}

void TZUDaBALClass::comando(const char* bytes, const char* texto)
{
    if (!m_modelo->autoatendimento)
        semFuncionalidade();
    device().EnviaString(bytes);
    // Logged after sending, so a command whose sending threw leaves no line. No answer from the
    // scale is read.
    GravaLog(" - " + hora() + texto);
}

// Both tare methods send the same byte and differ only in the log text, as do the two display
// methods. Nothing here records which state the scale is in.
void TZUDaBALClass::AtivarTara() { comando("T", " Ativar Tara"); }
void TZUDaBALClass::DesativarTara() { comando("T", " Desativar Tara"); }
void TZUDaBALClass::ZerarDispositivo() { comando("Z", " Zerar Dispositivo"); }
void TZUDaBALClass::LigarDisplay() { comando("L", " LigarDisplay"); }
void TZUDaBALClass::DesligarDisplay() { comando("L", " DesligarDisplay"); }

// ---- the component

TZUDaBAL::TZUDaBAL() : fsDevice(std::make_unique<TZUDaDevice>()), fsTimer(std::make_unique<QTimer>())
{
    fsDevice->setPorta(QStringLiteral("COM1"));
    fsDevice->setTimeOut(1);
    fsTimer->setInterval(fsIntervalo);
    // The timer is also the context object of the connection, so the lambda, which holds this
    // component's pointer, cannot be called once the timer is destroyed.
    QObject::connect(fsTimer.get(), &QTimer::timeout, fsTimer.get(), [this] {
        try {
            MonitorarBalancaTimer();
        } catch (const std::exception& e) {
            // The tick runs on the window loop, which cannot take the error; monitoring stays off.
            qWarning("Monitoramento da balança: %s", e.what());
        }
    });
    // Built last because the protocol object's constructor already uses Device(), so fsDevice must
    // exist by then.
    fsBAL = std::make_unique<TZUDaBALClass>(this, modeloBalanca(TZUDaBALModelo::balNenhum));
}

TZUDaBAL::~TZUDaBAL()
{
    // An exception leaving a destructor would end the program, so an error while closing the link
    // is only reported.
    try {
        Desativar();
    } catch (const std::exception& e) {
        qWarning("Balança: %s", e.what());
    }
    fsTimer->stop();
}

void TZUDaBAL::setModelo(TZUDaBALModelo valor)
{
    if (valor == fsModelo)
        return;
    if (fsAtivo)
        throw ErroDispositivo(QStringLiteral("Não é possível mudar o Modelo com ZUDaBAL Ativo"));
    // The log file, the handler and the positions live in the protocol object, so they are copied
    // out before it is destroyed and handed to its successor.
    const QString arq = fsBAL->ArqLOG;
    TZUDaGravarLog log = fsBAL->OnGravarLog;
    const int posIni = fsBAL->PosIni();
    const int posFim = fsBAL->PosFim();
    fsBAL.reset();
    fsBAL = std::make_unique<TZUDaBALClass>(this, modeloBalanca(int(valor)));
    // Positions never set leave the new model's own (Libratek reads at 7 and 9).
    if (posIni != 0 || posFim != 0) {
        fsBAL->setPosIni(posIni);
        fsBAL->setPosFim(posFim);
    }
    fsBAL->ArqLOG = arq;
    fsBAL->OnGravarLog = std::move(log);
    fsModelo = valor;
}

const QString& TZUDaBAL::Porta() const
{
    return fsDevice->Porta();
}

void TZUDaBAL::setPorta(const QString& valor)
{
    fsDevice->setPorta(valor);
}

void TZUDaBAL::setIntervalo(int valor)
{
    // QTimer gets no negative interval, while fsIntervalo keeps the value as given, so zero or
    // less means no monitoring: -5 sets the timer to 0 and avaliaTimer then stops it.
    fsTimer->setInterval(std::max(valor, 0));
    fsIntervalo = valor > 0 ? fsTimer->interval() : valor;
    avaliaTimer();
}

void TZUDaBAL::setMonitorarBalanca(bool valor)
{
    fsMonitorarBalanca = valor;
    avaliaTimer();
}

void TZUDaBAL::avaliaTimer()
{
    // Monitoring needs all three conditions, so each setter that changes one of them ends here.
    // Starting a timer that already runs begins its interval anew.
    if (fsMonitorarBalanca && fsAtivo && fsIntervalo > 0)
        fsTimer->start();
    else
        fsTimer->stop();
}

bool TZUDaBAL::TimerAtivo() const
{
    return fsTimer->isActive();
}

void TZUDaBAL::setAtivo(bool valor)
{
    if (valor)
        Ativar();
    else
        Desativar();
}

void TZUDaBAL::Ativar()
{
    if (fsAtivo)
        return;
    fsBAL->Ativar();
    fsAtivo = true;
    // Called for its evaluation of the timer, which starts only if fsAtivo is already true; hence
    // the order of these lines.
    setIntervalo(fsIntervalo);
}

void TZUDaBAL::Desativar()
{
    if (!fsAtivo)
        return;
    fsTimer->stop();
    fsBAL->Desativar();
    fsAtivo = false;
}

Decimal TZUDaBAL::LePeso(int MillisecTimeOut)
{
    const bool ativo = fsAtivo;
    const bool monitora = fsMonitorarBalanca;
    // Restoring closes the link only if this call opened it, since setAtivo(true) on an active
    // component does nothing. Monitoring comes second because its timer depends on the active
    // state.
    const auto restaura = [&] {
        setAtivo(ativo);
        setMonitorarBalanca(monitora);
    };
    Decimal resultado;
    try {
        // Monitoring stays off through the reading and the OnLePeso handler, so no timer tick
        // takes bytes that belong to this reply.
        setMonitorarBalanca(false);
        Ativar();
        resultado = fsBAL->LePeso(MillisecTimeOut);
        if (OnLePeso)
            OnLePeso(fsBAL->UltimoPesoLido(), fsBAL->UltimaResposta());
    } catch (...) {
        // An error thrown by the OnLePeso handler comes through here too: the state is restored
        // and the caller gets the exception instead of the weight.
        restaura();
        throw;
    }
    restaura();
    return resultado;
}

bool TZUDaBAL::EnviarPrecoKg(const Decimal& aValor, int aMillisecTimeOut)
{
    const bool ativo = fsAtivo;
    bool r = false;
    try {
        Ativar();
        r = fsBAL->EnviarPrecoKg(aValor, aMillisecTimeOut);
    } catch (...) {
        setAtivo(ativo);
        throw;
    }
    setAtivo(ativo);
    return r;
}

void TZUDaBAL::SolicitarPeso()
{
    fsBAL->SolicitarPeso();
}

Decimal TZUDaBAL::InterpretarRepostaPeso(const QByteArray& aResposta)
{
    return fsBAL->InterpretarRepostaPeso(aResposta);
}

void TZUDaBAL::MonitorarBalancaTimer()
{
    // Stopped while reading, so the next tick comes a full interval after this one has finished,
    // however long the reading took.
    fsTimer->stop();
    // Sends no request: it reads only when bytes are already waiting, which suits a scale that
    // transmits by itself. The handler gets status codes as well as weights.
    if (fsDevice->Ativo() && fsDevice->BytesParaLer() > 0) {
        fsBAL->LeSerial(500);
        if (OnLePeso)
            OnLePeso(fsBAL->UltimoPesoLido(), fsBAL->UltimaResposta());
    }
    avaliaTimer();
}

} // namespace kiv::devices
