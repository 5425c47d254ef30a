/*
 * Loads the SiTef client library at run time and turns its C entry points into methods that take
 * and return Qt types. carregar() resolves the names listed in kEntradas into the m_f table; each
 * wrapper calls garantirCarregada() first, so the first call loads the library if
 * setInicializada(true) has not. Texts go out as temporary Latin-1 buffers and come back through
 * fixed-size buffers that are trimmed on the right. A failed load throws EZUDaTEFCliSiTef, while
 * the library's own return codes are handed to the caller, who can turn them into text with the
 * two Traduzir functions. Log lines leave through OnGravarLog.
 */
#include "payments/tef/clisitef/TZUDaTEFCliSiTefAPI.h"

#include "payments/tef/TZUDaTEFResp.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>

#include <vector>

namespace kiv::payments::tef::clisitef {

namespace {

using F = TZUDaTEFCliSiTefAPI::Funcoes;

// One row of the loading table: the exported name, whether its absence stops the load, and the
// function that stores the resolved address in the matching member of Funcoes.
struct Entrada {
    const char* nome;
    bool obrigatorio;
    // A plain function pointer is enough because the lambdas capture nothing. Each row needs its
    // own since each member has a different signature.
    void (*atribuir)(F&, QFunctionPointer);
};

// The one name serves both as the exported symbol and as the Funcoes member, so the two must be
// spelled alike. The cast takes its type from the member; the compiler cannot check that signature
// against the library, so a wrong one shows up only when the call is made.
#define KIV_ENTRADA(nome, obrigatorio)                                                                      \
    Entrada{#nome, obrigatorio, [](F& f, QFunctionPointer p) { f.nome = reinterpret_cast<decltype(f.nome)>(p); }}

// A new entry point needs a row here and a member in Funcoes. With `true` a library lacking it
// cannot be used at all; with `false` the pointer may stay null and the wrapper must test it
// before calling.
const Entrada kEntradas[] = {
    KIV_ENTRADA(ConfiguraIntSiTefInterativoEx, true),
    KIV_ENTRADA(IniciaFuncaoSiTefInterativo, true),
    KIV_ENTRADA(ContinuaFuncaoSiTefInterativo, true),
    KIV_ENTRADA(FinalizaFuncaoSiTefInterativo, true),
    KIV_ENTRADA(EscreveMensagemPermanentePinPad, true),
    KIV_ENTRADA(EscreveMensagemPinPad, true),
    KIV_ENTRADA(ObtemQuantidadeTransacoesPendentes, true),
    KIV_ENTRADA(ValidaCampoCodigoEmBarras, true),
    KIV_ENTRADA(EnviaRecebeSiTefDireto, true),
    KIV_ENTRADA(VerificaPresencaPinPad, true),
    KIV_ENTRADA(ObtemVersao, true),
    KIV_ENTRADA(KeepAlivePinPad, false),
    KIV_ENTRADA(ObtemDadoPinPadDiretoEx, false),
    KIV_ENTRADA(LeDigitoPinPad, false),
    KIV_ENTRADA(LeSimNaoPinPad, false),
    KIV_ENTRADA(ObtemInformacoesPinPad, false),
};

#undef KIV_ENTRADA

// The result is a temporary: in ansi(x).constData() the pointer lives until the end of the full
// call expression, so it can be passed as an argument but must not be stored in a variable.
// Characters outside Latin-1 are lost.
QByteArray ansi(const QString& s)
{
    return s.toLatin1();
}

// Reads up to the first NUL or up to `tamanho` bytes, whichever comes first, so a buffer the
// library filled without a terminator is not overrun. "12", two spaces and a NUL in a 64-byte
// buffer give "12".
QString trimDireita(const char* bytes, int tamanho)
{
    int n = 0;
    while (n < tamanho && bytes[n] != '\0')
        ++n;
    QString t = QString::fromLatin1(bytes, n);
    while (!t.isEmpty() && t.back().isSpace())
        t.chop(1);
    return t;
}

// For text whose length is already known: unlike the overload for bytes it does not stop at a NUL.
QString trimDireita(const QString& s)
{
    QString t = s;
    while (!t.isEmpty() && t.back().isSpace())
        t.chop(1);
    return t;
}

// The card number, its expiry, the manager's password and what the customer typed on the pin-pad
// never reach the log whole.
QString bufferParaLog(int tipoCampo, const QString& texto)
{
    // Empty text is returned as it is, so the log still tells a field with no content from a
    // masked one.
    if (texto.isEmpty())
        return texto;
    if (tipoCampo == 193 || tipoCampo == 2021)
        return mascararPAN(texto);
    if (tipoCampo == 194 || tipoCampo == 500 || tipoCampo == 2971)
        return QStringLiteral("********");
    return texto;
}

} // namespace

TZUDaTEFCliSiTefAPI::~TZUDaTEFCliSiTefAPI()
{
    // Needed because QLibrary does not unload when it is destroyed. The unload is logged, so
    // whatever OnGravarLog captures must still be alive at this point.
    descarregar();
}

// Works out the file to load from PathDLL. Empty gives the bare library name, and a relative path
// is returned unchanged; carregar() refuses both. An existing file is used as it is, and any other
// absolute path is taken for a folder: "C:/TEF" becomes "C:/TEF/CliSiTef32I.dll".
QString TZUDaTEFCliSiTefAPI::NomeCompleto() const
{
    const QString p = PathDLL.trimmed();
    if (p.isEmpty())
        return QString::fromLatin1(kArquivoCliSiTef);
    // An absolute path to a file that does not exist falls past this test and is treated as a
    // folder, so the error raised later shows the library name appended to it.
    if (QFileInfo(p).isFile() || !QFileInfo(p).isAbsolute())
        return p;
    QString pasta = p;
    if (!pasta.endsWith(QLatin1Char('/')) && !pasta.endsWith(QLatin1Char('\\')))
        pasta += QLatin1Char('/');
    return pasta + QString::fromLatin1(kArquivoCliSiTef);
}

// Setting the current state again does nothing. Setting true may throw from carregar(), and the
// flag then stays false.
void TZUDaTEFCliSiTefAPI::setInicializada(bool v)
{
    if (v == m_inicializada)
        return;
    if (v)
        carregar();
    else
        descarregar();
}

void TZUDaTEFCliSiTefAPI::GravarLog(const QString& linha)
{
    // The handler's signature requires this flag, but its value is not used afterwards: without a
    // handler, or with one that leaves it false, the line goes nowhere else.
    bool tratado = false;
    if (OnGravarLog)
        OnGravarLog(linha, tratado);
}

// Returns its argument so that a wrapper can call, log and return in a single expression.
int TZUDaTEFCliSiTefAPI::logRet(int r)
{
    GravarLog(QStringLiteral("  Ret: ") + QString::number(r));
    return r;
}

// Logs before throwing, so the reason is in the log even when a caller swallows the exception. It
// does not return, and the checks in carregar() rely on that.
void TZUDaTEFCliSiTefAPI::GerarErro(const QString& msg)
{
    GravarLog(QStringLiteral("EZUDaTEFCliSiTef: ") + msg);
    throw EZUDaTEFCliSiTef(msg);
}

// Checks the path, loads the file, then resolves each row of kEntradas. A throw at any stage
// leaves m_inicializada false, so the next wrapper call tries again from the top.
void TZUDaTEFCliSiTefAPI::carregar()
{
    const QString nome = NomeCompleto();
    GravarLog(QStringLiteral("TZUDaTEFCliSiTefAPI.LoadDLLFunctions - ") + nome);
    // Only a full path: a bare name would let the system's search order pick up any file.
    if (!QFileInfo(nome).isAbsolute() || !QFileInfo(nome).isFile())
        GerarErro(QStringLiteral("Biblioteca não encontrada: %1").arg(nome));
    // Already loaded here means that an earlier attempt opened the file but stopped at a missing
    // entry point; the handle is reused and only the resolving is repeated.
    if (!m_lib.isLoaded()) {
        m_lib.setFileName(nome);
        if (!m_lib.load())
            GerarErro(QStringLiteral("Erro ao carregar a biblioteca: %1 (%2)").arg(nome, m_lib.errorString()));
    }
    for (const Entrada& e : kEntradas) {
        GravarLog(QStringLiteral("   ") + QString::fromLatin1(e.nome));
        const QFunctionPointer p = m_lib.resolve(e.nome);
        // Stored before the null test, so a repeated load also overwrites what an earlier one
        // left, and an absent optional entry ends up null, as the wrappers expect.
        e.atribuir(m_f, p);
        if (!p && e.obrigatorio)
            GerarErro(QStringLiteral("Erro ao carregar método: %1 da biblioteca: %2").arg(QString::fromLatin1(e.nome), nome));
        if (!p)
            GravarLog(QStringLiteral("     Método não obrigatório: %1 não encontrado na biblioteca: %2")
                          .arg(QString::fromLatin1(e.nome), nome));
    }
    // Set last: from here on the wrappers may call the required entries without testing them.
    m_inicializada = true;
}

void TZUDaTEFCliSiTefAPI::descarregar()
{
    // Both conditions are tested because a load that failed on a missing entry point leaves the
    // library open with the flag still false; the destructor must unload it in that case too.
    if (!m_lib.isLoaded() && !m_inicializada)
        return;
    GravarLog(QStringLiteral("TZUDaTEFCliSiTefAPI.UnLoadDLLFunctions"));
    // The addresses point into the library and are worthless once it is unloaded, so the table
    // goes back to nulls along with it.
    m_f = Funcoes();
    m_lib.unload();
    m_inicializada = false;
}

// Loads on demand, which means that a wrapper can throw EZUDaTEFCliSiTef, and that a call made
// after setInicializada(false) loads the library again.
void TZUDaTEFCliSiTefAPI::garantirCarregada()
{
    if (!m_inicializada)
        carregar();
}

int TZUDaTEFCliSiTefAPI::ConfiguraIntSiTefInterativo(const QString& enderecoIP, const QString& codigoLoja,
                                                      const QString& numeroTerminal, qint16 configuraResultado,
                                                      const QString& parametrosAdicionais)
{
    garantirCarregada();
    GravarLog(QStringLiteral("- ConfiguraIntSiTefInterativoEx - EnderecoIP:") + enderecoIP + QStringLiteral(", CodigoLoja:")
              + codigoLoja + QStringLiteral(", NumeroTerminal:") + numeroTerminal
              + QStringLiteral(", ConfiguraResultado:") + QString::number(configuraResultado)
              + QStringLiteral(", ParametrosAdicionais: ") + parametrosAdicionais);
    // No null test: the entry is marked required, so garantirCarregada() would have thrown without
    // it. The same holds for the start, continue and finalize calls below.
    const int r = m_f.ConfiguraIntSiTefInterativoEx(ansi(enderecoIP).constData(), ansi(codigoLoja).constData(),
                                                    ansi(numeroTerminal).constData(), configuraResultado,
                                                    ansi(parametrosAdicionais).constData());
    GravarLog(QStringLiteral("  Ret: ") + QString::number(r));
    return r;
}

int TZUDaTEFCliSiTefAPI::IniciaFuncaoSiTefInterativo(int modalidade, const QString& valor,
                                                      const QString& numeroCuponFiscal, const QString& dataFiscal,
                                                      const QString& horario, const QString& operador,
                                                      const QString& paramAdic)
{
    garantirCarregada();
    GravarLog(QStringLiteral("- IniciaFuncaoSiTefInterativo - Modalidade:") + QString::number(modalidade)
              + QStringLiteral(", Valor:") + valor + QStringLiteral(", NumeroCuponFiscal:") + numeroCuponFiscal
              + QStringLiteral(", DataFiscal:") + dataFiscal + QStringLiteral(", Horario: ") + horario
              + QStringLiteral(", Operador: ") + operador + QStringLiteral(", ParamAdic: ") + paramAdic);
    const int r = m_f.IniciaFuncaoSiTefInterativo(modalidade, ansi(valor).constData(), ansi(numeroCuponFiscal).constData(),
                                                  ansi(dataFiscal).constData(), ansi(horario).constData(),
                                                  ansi(operador).constData(), ansi(paramAdic).constData());
    GravarLog(QStringLiteral("  Ret: ") + QString::number(r));
    return r;
}

// One step of the interactive dialogue. `buffer` works both ways: it carries the answer to the
// previous command in and the library's next text out. The command, field type and length limits
// are also overwritten by the call, so the caller must act on them before the next step.
int TZUDaTEFCliSiTefAPI::ContinuaFuncaoSiTefInterativo(int& proximoComando, int& tipoCampo, qint16& tamanhoMinimo,
                                                        qint16& tamanhoMaximo, QByteArray& buffer, int tamMaxBuffer,
                                                        int continuaNavegacao, bool ocultarEnviado)
{
    garantirCarregada();
    // The library is told it may write tamMaxBuffer bytes, so the buffer must really have them.
    // The added bytes are NULs, which keeps the answer terminated: "1" with a limit of 100 becomes
    // one character and 99 NULs.
    if (buffer.size() < tamMaxBuffer)
        buffer.resize(tamMaxBuffer, '\0');
    // Taken before the call, because the library writes its reply over the same bytes.
    const QString enviado = trimDireita(buffer.constData(), buffer.size());
    GravarLog(QStringLiteral("- ContinuaFuncaoSiTefInterativo - Buffer: [")
              + (ocultarEnviado && !enviado.isEmpty() ? QStringLiteral("********") : enviado) + QStringLiteral("]")
              + QStringLiteral(", TamMaxBuffer: ") + QString::number(tamMaxBuffer) + QStringLiteral(", ContinuaNavegacao: ")
              + QString::number(continuaNavegacao));
    short mi = tamanhoMinimo, ma = tamanhoMaximo;
    // The non-const data() detaches the byte array first, so the library writes into this buffer
    // alone and not into a copy that shares its memory.
    const int r = m_f.ContinuaFuncaoSiTefInterativo(&proximoComando, &tipoCampo, &mi, &ma, buffer.data(), tamMaxBuffer,
                                                    continuaNavegacao);
    tamanhoMinimo = mi;
    tamanhoMaximo = ma;
    // Forces an end to the text even if the library filled the whole buffer. It requires
    // tamMaxBuffer to be at least 1.
    buffer[tamMaxBuffer - 1] = '\0';
    // The reply is masked by the field type that this same call has just returned, not by the one
    // passed in.
    GravarLog(QStringLiteral("  Ret: ") + QString::number(r) + QStringLiteral(", ProximoComando: ")
              + QString::number(proximoComando) + QStringLiteral(", TipoCampo: ") + QString::number(tipoCampo)
              + QStringLiteral(", TamanhoMinimo: ") + QString::number(tamanhoMinimo) + QStringLiteral(", TamanhoMaximo: ")
              + QString::number(tamanhoMaximo) + QStringLiteral(", Buffer: [")
              + bufferParaLog(tipoCampo, trimDireita(buffer.constData(), buffer.size())) + QStringLiteral("]"));
    return r;
}

// The library's function returns nothing, so neither this wrapper nor its caller learns from it
// whether the confirmation or undo went through.
void TZUDaTEFCliSiTefAPI::FinalizaFuncaoSiTefInterativo(qint16 confirma, const QString& cupomFiscal,
                                                         const QString& dataFiscal, const QString& horaFiscal,
                                                         const QString& paramAdic)
{
    garantirCarregada();
    GravarLog(QStringLiteral("- FinalizaFuncaoSiTefInterativo - Confirma:") + QString::number(confirma)
              + QStringLiteral(", CupomFiscal:") + cupomFiscal + QStringLiteral(", DataFiscal:") + dataFiscal
              + QStringLiteral(", HoraFiscal: ") + horaFiscal + QStringLiteral(", ParamAdic: ") + paramAdic);
    m_f.FinalizaFuncaoSiTefInterativo(confirma, ansi(cupomFiscal).constData(), ansi(dataFiscal).constData(),
                                      ansi(horaFiscal).constData(), ansi(paramAdic).constData());
}

int TZUDaTEFCliSiTefAPI::EscreveMensagemPinPad(const QString& mensagem)
{
    garantirCarregada();
    GravarLog(QStringLiteral("- EscreveMensagemPinPad( ") + mensagem + QStringLiteral(" )"));
    // The entry is required, so this is only a second guard. The -1 it would return is the code
    // that TraduzirErroTransacao words as a module not initialised.
    if (!m_f.EscreveMensagemPinPad)
        return -1;
    return logRet(m_f.EscreveMensagemPinPad(ansi(mensagem).constData()));
}

int TZUDaTEFCliSiTefAPI::DefineMensagemPermanentePinPad(const QString& mensagem)
{
    garantirCarregada();
    GravarLog(QStringLiteral("- EscreveMensagemPermanentePinPad( ") + mensagem + QStringLiteral(" )"));
    if (!m_f.EscreveMensagemPermanentePinPad)
        return -1;
    return logRet(m_f.EscreveMensagemPermanentePinPad(ansi(mensagem).constData()));
}

// The date goes as eight digits, year first; an invalid QDate gives an empty string. -1 is also
// returned when the entry is absent, so a negative result must not be read as a count.
int TZUDaTEFCliSiTefAPI::ObtemQuantidadeTransacoesPendentes(const QDate& data, const QString& cupomFiscal)
{
    garantirCarregada();
    const QString d = data.toString(QStringLiteral("yyyyMMdd"));
    GravarLog(QStringLiteral("- ObtemQuantidadeTransacoesPendentes( ") + d + QStringLiteral(", ") + cupomFiscal
              + QStringLiteral(" )"));
    if (!m_f.ObtemQuantidadeTransacoesPendentes)
        return -1;
    return logRet(m_f.ObtemQuantidadeTransacoesPendentes(ansi(d).constData(), ansi(cupomFiscal).constData()));
}

// Sends one message straight to SiTef and waits for the reply, outside the start, continue and
// finalize cycle. dadosRx is cleared first, so it is empty unless the call returns a positive
// length.
int TZUDaTEFCliSiTefAPI::EnviaRecebeSiTefDireto(qint16 redeDestino, qint16 funcaoSiTef, qint16 offsetCartao,
                                                 const QString& dadosTx, QString& dadosRx, qint16& codigoResposta,
                                                 qint16 tempoEsperaRx, const QString& cupomFiscal, bool confirmar,
                                                 const QString& operador)
{
    garantirCarregada();
    dadosRx.clear();
    if (!m_f.EnviaRecebeSiTefDireto)
        return -1;
    // Read once, so the date and the time sent below belong to the same instant even around
    // midnight.
    const QDateTime agora = QDateTime::currentDateTime();
    const QByteArray tx = ansi(dadosTx);
    std::vector<char> rx(20001, '\0');
    short codigo = codigoResposta;
    // The length sent counts the terminating NUL and travels as a short, so dadosTx must not
    // exceed 32766 characters.
    const int r = m_f.EnviaRecebeSiTefDireto(
        redeDestino, funcaoSiTef, offsetCartao, tx.constData(), static_cast<short>(tx.size() + 1), rx.data(), 20001,
        &codigo, tempoEsperaRx, ansi(cupomFiscal).constData(), ansi(agora.toString(QStringLiteral("yyyyMMdd"))).constData(),
        ansi(agora.toString(QStringLiteral("HHmmss"))).constData(), ansi(operador).constData(), confirmar ? 1 : 0);
    codigoResposta = codigo;
    // A positive result is used as the number of bytes received, capped at the size of the buffer
    // so that a larger figure cannot read past it. Zero or a negative code leaves dadosRx empty.
    if (r > 0)
        dadosRx = trimDireita(QString::fromLatin1(rx.data(), std::min(r, 20001)));
    return r;
}

// `tipo` is passed in and overwritten with what the library answers; it keeps its value if the
// entry is absent.
int TZUDaTEFCliSiTefAPI::ValidaCampoCodigoEmBarras(const QString& dados, qint16& tipo)
{
    garantirCarregada();
    if (!m_f.ValidaCampoCodigoEmBarras)
        return -1;
    short t = tipo;
    const int r = m_f.ValidaCampoCodigoEmBarras(ansi(dados).constData(), &t);
    tipo = t;
    return r;
}

// Uses the optional KeepAlivePinPad when the library exports it and otherwise the required
// VerificaPresencaPinPad. Only a result of 1 counts as present, so error codes read as no pin-pad.
bool TZUDaTEFCliSiTefAPI::VerificaPresencaPinPad()
{
    garantirCarregada();
    if (m_f.KeepAlivePinPad) {
        GravarLog(QStringLiteral("- KeepAlivePinPad"));
        return m_f.KeepAlivePinPad() == 1;
    }
    if (m_f.VerificaPresencaPinPad) {
        GravarLog(QStringLiteral("- VerificaPresencaPinPad"));
        return m_f.VerificaPresencaPinPad() == 1;
    }
    return false;
}

// Asks the customer for a document or phone number on the pin-pad: 1 for a CPF, 2 for a CNPJ,
// typed in two parts, 3 for a mobile number. An unknown type, an absent entry and a failed call
// all give an empty string, so the caller cannot tell them apart.
QString TZUDaTEFCliSiTefAPI::ObtemDadoPinPadDiretoEx(int tipoDocumento, const QString& chaveAcesso,
                                                     const QString& identificador)
{
    garantirCarregada();
    const char* entrada = nullptr;
    int tamanho = 14;
    switch (tipoDocumento) {
    case 1: entrada = "011111DIGITE O CPF                    CONFIRME O CPF  |xxx.xxx.xxx-xx  "; break;
    case 2:
        entrada = "020808CNPJ Entre os 8 digitos iniciais Confirma os 8 ?|xx.xxx.xxx/     0606CNPJ Entre os 6 "
                  "digitos finais  Confirma os 6 ? |xxxx-xx         ";
        tamanho = 19;
        break;
    case 3: entrada = "011111NUMERO CELULAR                  CONFIRME NUMERO |(xx) xxxxx-xxxx  "; break;
    default: return {};
    }
    if (!m_f.ObtemDadoPinPadDiretoEx)
        return {};
    char saida[23] = {};
    const int r = m_f.ObtemDadoPinPadDiretoEx(ansi(chaveAcesso).constData(), ansi(identificador).constData(), entrada,
                                              saida);
    if (r != 0)
        return {};
    // The first four characters are skipped. The trim is bounded by the array's size, so it does
    // not depend on the library writing a terminator.
    QString v = trimDireita(saida, sizeof saida).mid(4, tamanho);
    // A CNPJ is typed as eight digits and then six, and the two characters between the parts are
    // cut out: "12345678" "06" "000199" becomes "12345678000199".
    if (tipoDocumento == 2)
        v.remove(8, 2);
    return v;
}

// Both outputs are cleared first and filled only when the library returns 0, so a failure never
// leaves an earlier version in them.
int TZUDaTEFCliSiTefAPI::ObtemVersao(QString& versaoCliSiTef, QString& versaoCliSiTefI)
{
    garantirCarregada();
    versaoCliSiTef.clear();
    versaoCliSiTefI.clear();
    GravarLog(QStringLiteral("- ObtemVersao"));
    if (!m_f.ObtemVersao)
        return -1;
    char v1[64] = {}, v2[64] = {};
    const int r = m_f.ObtemVersao(v1, v2);
    // The log line below reads both arrays up to a NUL, so the last byte of each is made one
    // whatever the library wrote.
    v1[63] = v2[63] = '\0';
    GravarLog(QStringLiteral("  Ret: ") + QString::number(r) + QStringLiteral(", VersaoCliSiTef:")
              + QString::fromLatin1(v1) + QStringLiteral(", VersaoCliSiTefI:") + QString::fromLatin1(v2));
    if (r == 0) {
        versaoCliSiTef = trimDireita(v1, 64);
        versaoCliSiTefI = trimDireita(v2, 64);
    }
    return r;
}

// Returns at most five characters, since the sixth byte is kept for the terminator. An empty
// string stands for a failure, an absent entry or nothing typed.
QString TZUDaTEFCliSiTefAPI::LeDigitoPinPad(const QString& mensagemDisplay)
{
    garantirCarregada();
    GravarLog(QStringLiteral("- LeDigitoPinPad(") + mensagemDisplay + QStringLiteral(")"));
    if (!m_f.LeDigitoPinPad)
        return {};
    char saida[6] = {};
    const int r = m_f.LeDigitoPinPad(ansi(mensagemDisplay).constData(), saida);
    saida[5] = '\0';
    GravarLog(QStringLiteral("  Ret: ") + QString::number(r) + QStringLiteral(", NumeroDigitado: ") + QString::fromLatin1(saida));
    return r == 0 ? trimDireita(saida, 6) : QString();
}

// The answer is the library's raw code, with -1 when this optional entry is absent; the caller
// must not take every nonzero value for a yes.
int TZUDaTEFCliSiTefAPI::LeSimNaoPinPad(const QString& mensagemDisplay)
{
    garantirCarregada();
    GravarLog(QStringLiteral("- LeSimNaoPinPad(") + mensagemDisplay + QStringLiteral(")"));
    if (!m_f.LeSimNaoPinPad)
        return -1;
    return logRet(m_f.LeSimNaoPinPad(ansi(mensagemDisplay).constData()));
}

int TZUDaTEFCliSiTefAPI::ObtemInformacoesPinPad(QString& infoPinPad)
{
    garantirCarregada();
    infoPinPad.clear();
    GravarLog(QStringLiteral("- ObtemInformacoesPinPad"));
    if (!m_f.ObtemInformacoesPinPad)
        return -1;
    std::vector<char> saida(1025, '\0');
    const int r = m_f.ObtemInformacoesPinPad(saida.data());
    saida[1024] = '\0';
    GravarLog(QStringLiteral("  Ret: ") + QString::number(r) + QStringLiteral(", InfoPinPad: ")
              + QString::fromLatin1(saida.data()));
    if (r == 0)
        infoPinPad = trimDireita(saida.data(), 1025);
    return r;
}

// For the codes of the configuration call only: 1 is a bad IP address here, whereas
// TraduzirErroTransacao reads a positive code as a refusal. Codes without a text, such as 0 or 4,
// give an empty string, so empty does not prove success.
QString TZUDaTEFCliSiTefAPI::TraduzirErroInicializacao(int sts)
{
    switch (sts) {
    case 1: return QStringLiteral("Endereço IP inválido ou não resolvido");
    case 2: return QStringLiteral("Código da loja inválido");
    case 3: return QStringLiteral("Código de terminal inválido");
    case 6: return QStringLiteral("Erro na inicialização do TCP/IP");
    case 7: return QStringLiteral("Falta de memória");
    case 8: return QStringLiteral("Não encontrou a CliSiTef ou ela está com problemas na inicialização");
    case 10: return QStringLiteral("Erro de acesso na pasta CliSiTef");
    case 11: return QStringLiteral("Dados inválidos passados pela automação.");
    case 12: return QStringLiteral("Modo seguro não ativo");
    case 13: return QStringLiteral("Caminho da Biblioteca é inválido");
    default: return {};
    }
}

// Here only 0 gives an empty string. Listed negatives have their own text, other negatives such as
// -7 get the generic internal error, and positives are refusals that carry the code, so 51 gives
// "Negada pelo autorizador (51)".
QString TZUDaTEFCliSiTefAPI::TraduzirErroTransacao(int sts)
{
    switch (sts) {
    case 0: return {};
    case -1: return QStringLiteral("Módulo não inicializado");
    case -2: return QStringLiteral("Operação cancelada pelo operador");
    case -3: return QStringLiteral("Fornecido um código de função inválido");
    case -4: return QStringLiteral("Falta de memória para rodar a função");
    case -5: return QStringLiteral("Sem comunicação com o SiTef");
    case -6: return QStringLiteral("Operação cancelada pelo usuário no PinPad");
    case -8: return QStringLiteral("A CliSiTef não possui a implementação da função necessária, provavelmente está desatualizada");
    case -9: return QStringLiteral("A automação chamou a rotina ContinuaFuncaoSiTefInterativo sem antes iniciar uma função iterativa");
    case -10: return QStringLiteral("Algum parâmetro obrigatório não foi passado pela automação comercial");
    case -12: return QStringLiteral("Erro na execução da rotina iterativa. Provavelmente o processo iterativo anterior não foi executado até o final");
    case -13: return QStringLiteral("Documento fiscal não encontrado nos registros da CliSiTef.");
    case -15: return QStringLiteral("Operação cancelada pela automação comercial");
    case -20: return QStringLiteral("Parâmetro inválido passado para a função");
    case -21: return QStringLiteral("Utilizada uma palavra proibida, por exemplo SENHA, para coletar dados em aberto no pinpad.");
    case -25: return QStringLiteral("Erro no Correspondente Bancário: Deve realizar sangria.");
    case -30: return QStringLiteral("Erro de acesso a arquivo");
    case -40: return QStringLiteral("Transação negada pelo SiTef");
    case -41: return QStringLiteral("Dados inválidos");
    case -43: return QStringLiteral("Problema na execução de alguma das rotinas no pinpad");
    case -50: return QStringLiteral("Transação não segura");
    case -100: return QStringLiteral("Result interno do módulo");
    default: break;
    }
    if (sts < 0)
        return QStringLiteral("Erros detectados internamente pela rotina (%1)").arg(sts);
    return QStringLiteral("Negada pelo autorizador (%1)").arg(sts);
}

// "OBRIGADO|VOLTE SEMPRE" gives "OBRIGADO" with 8 spaces and "VOLTE SEMPRE" with 4, 32 characters
// in all. Text with a single line gives 16 characters, not 32.
QString FormatarMensagemPinPad(const QString& texto)
{
    QStringList linhas;
    for (const QString& parte : texto.split(QLatin1Char('|'))) {
        QString p = parte;
        // Runs at least once, so an empty part still makes a line and "|ABC" puts ABC on the
        // second row. A part longer than 16 characters spills over: one of 20 takes both rows and
        // pushes out what follows.
        do {
            linhas << p.left(16);
            p = p.mid(16);
        } while (!p.isEmpty());
    }
    QString r;
    // Lines past the second are dropped without notice.
    for (int i = 0; i < linhas.size() && i < 2; ++i)
        r += linhas.at(i).leftJustified(16, QLatin1Char(' '));
    return r;
}

} // namespace kiv::payments::tef::clisitef
