// The library's callbacks: plain functions without a context, reaching the program's one PayKit
// object, turning the library's texts into its dialogue routines and writing the answers back.
#include "payments/tef/TZUDaTEFResp.h"
#include "payments/tef/paykit/PayKitLib.h"
#include "payments/tef/paykit/TZUDaTEFPayKitAPI.h"
#include "platform/text/Digits.h"
#include "platform/text/Numbers.h"

#include <cstdio>
#include <cstring>

namespace kiv::payments::tef::paykit {

namespace {

using TM = TZUDaTEFPayKitTipoMensagem;
using TE = TZUDaTEFPayKitTiposEntrada;

// Counted in characters, which are single bytes in Latin-1. The terminating zero comes on top, so
// the longest answer written under this ceiling takes 129 bytes.
constexpr int kRespostaMaxima = 128;
// The library's texts are Latin-1, read with QString::fromLatin1, which takes a null pointer as empty.

TZUDaTEFPayKitAPI& api()
{
    return GetTEFPayKitAPI();
}

void log(const QString& l)
{
    api().GravarLog(l);
}

// Arguments go to the log exactly as given, so a callback that handles card data must mask or omit
// it before calling. With arguments "A" and "B" the line ends in "( A, B )"; without any, the
// brackets are left out.
void logChamada(const char* nome, const QStringList& args = {})
{
    QString l = QStringLiteral("  CallBack") + QString::fromLatin1(nome);
    if (!args.isEmpty())
        l += QStringLiteral("( ") + args.join(QStringLiteral(", ")) + QStringLiteral(" )");
    log(l);
}

// The closing log line of a callback, such as "    ret:0, Data:01012030". Without a label the
// value is not logged either, and masking is again up to the caller.
void logRet(int ret, const char* rotulo = nullptr, const QString& valor = {})
{
    QString l = QStringLiteral("    ret:") + QString::number(ret);
    if (rotulo)
        l += QStringLiteral(", ") + QString::fromLatin1(rotulo) + QLatin1Char(':') + valor;
    log(l);
}

// The caller must make sure that the buffer has room for the text and its terminating zero, since
// the size is not known here. With a null buffer the answer is dropped without notice.
void escrever(char* buffer, const QString& texto)
{
    if (!buffer)
        return;
    const QByteArray b = texto.toLatin1();
    std::memcpy(buffer, b.constData(), static_cast<std::size_t>(b.size()));
    buffer[b.size()] = '\0';
}

// Puts the question; on an answer writes it into the buffer, cut to the field's size.
int perguntar(TZUDaTEFPayKitDefinicaoCampo d, char* buffer, QString& resposta)
{
    // The answer starts as the library's own text and acao as 0, so a dialogue routine that
    // touches neither has accepted the initial value, and that is written back.
    resposta = d.ValorInicial;
    int acao = 0;
    api().PerguntarCampo(d, resposta, acao);
    // On any other action the buffer keeps what the library put there, and the action code becomes
    // the callback's return value.
    if (acao == 0) {
        // The library's buffers are small and their size is not told: an answer without a
        // maximum is still kept short.
        resposta = resposta.left(d.TamanhoMaximo > 0 ? d.TamanhoMaximo : kRespostaMaxima);
        escrever(buffer, resposta);
    }
    return acao;
}

// Sizes and value limits stay at zero, so a callback that knows them must set them afterwards.
TZUDaTEFPayKitDefinicaoCampo campo(const char* titulo, TE tipo, const QString& inicial)
{
    TZUDaTEFPayKitDefinicaoCampo d;
    d.TituloPergunta = QString::fromLatin1(titulo);
    d.TipoDeEntrada = tipo;
    d.ValorInicial = inicial;
    return d;
}

// Turns a typed amount into exactly twelve digits without separators: "1.234,56" becomes "123456"
// and then "000000123456". If there are more than twelve digits, the last twelve are kept.
QString doze(const QString& resposta)
{
    const QString d = platform::digitsOf(resposta);
    return platform::wholeNumberText(d).rightJustified(12, QLatin1Char('0')).right(12);
}

// --- the callbacks ----------------------------------------------------------------------------------------
void cbDisplayTerminal(const char* m)
{
    logChamada("DisplayTerminal", {QString::fromLatin1(m)});
    api().ExibirMensagem(QString::fromLatin1(m), TM::msgTerminal, -1);
}

void cbDisplayErro(const char* m)
{
    logChamada("DisplayErro", {QString::fromLatin1(m)});
    api().ExibirMensagem(QString::fromLatin1(m), TM::msgErro, 0);
}

void cbMensagem(const char* m)
{
    logChamada("Mensagem", {QString::fromLatin1(m)});
    api().ExibirMensagem(QString::fromLatin1(m), TM::msgInfo, -1);
}

void cbBeep()
{
    logChamada("Beep");
    // The bell character goes to the error stream and no dialogue routine is involved, so a beep
    // needs neither a handler nor a running transaction.
    std::fputc('\a', stderr);
}

// Answers 0 for yes and 1 for no. Only the first menu entry counts as yes, so a negative index
// from a dismissed menu is also a no.
int cbSolicitaConfirmacao(const char* pergunta)
{
    logChamada("SolicitaConfirmacao", {QString::fromLatin1(pergunta)});
    const QString p = QString::fromLatin1(pergunta).trimmed();
    int ret = 0;
    // A blank question leaves nothing to put in a menu. The last message sent, if there is one, is
    // shown again as an alert, and the result stays 0 without the operator being asked.
    if (p.isEmpty()) {
        const QString ultima = api().UltimaMsgEnviada();
        if (!ultima.isEmpty())
            api().ExibirMensagem(ultima, TM::msgAlerta, 0);
    } else {
        // The menu opens with yes preselected, and a menu routine that leaves item alone confirms.
        int item = 0;
        api().PerguntarMenu(p, {QStringLiteral("1-SIM"), QStringLiteral("2-NAO")}, item);
        ret = item == 0 ? 0 : 1;
    }
    logRet(ret);
    return ret;
}

int cbEntraCartao(const char* titulo, char* buffer)
{
    logChamada("EntraCartao", {QString::fromLatin1(titulo)});
    TZUDaTEFPayKitDefinicaoCampo d = campo(titulo, TE::teCartao, QString::fromLatin1(buffer));
    // Nineteen digits is the longest card number the card numbering standard allows. It also
    // limits what is copied into the buffer.
    d.TamanhoMaximo = 19;
    QString r;
    const int ret = perguntar(d, buffer, r);
    // The card number typed is never logged whole.
    logRet(ret, "Cartao", mascararPAN(QString::fromLatin1(buffer)));
    return ret;
}

// Does not use perguntar because the answer must be reduced to digits before it is cut: "12/2027"
// is written as "122027". At most eight digits reach the buffer, and the log gets only asterisks.
int cbEntraDataValidade(const char* titulo, char* buffer)
{
    logChamada("EntraDataValidade", {QString::fromLatin1(titulo)});
    TZUDaTEFPayKitDefinicaoCampo d = campo(titulo, TE::teValidade, QString::fromLatin1(buffer));
    QString r = d.ValorInicial;
    int acao = 0;
    api().PerguntarCampo(d, r, acao);
    if (acao == 0)
        escrever(buffer, platform::digitsOf(r).left(8));
    logRet(acao, "DataValidade", QStringLiteral("****"));
    return acao;
}

// The answer is written as the dialogue returned it, separators included, so the handler must
// deliver the form the library expects. No maximum is set, so the general ceiling applies.
int cbEntraData(const char* titulo, char* buffer)
{
    logChamada("EntraData", {QString::fromLatin1(titulo)});
    QString r;
    const int ret = perguntar(campo(titulo, TE::teData, QString::fromLatin1(buffer)), buffer, r);
    logRet(ret, "Data", QString::fromLatin1(buffer));
    return ret;
}

int cbEntraCodigoSeguranca(const char* titulo, char* buffer, int tamanho)
{
    // The code already in the buffer is logged as asterisks of the same length, never as its
    // digits.
    logChamada("EntraCodigoSeguranca", {QString::fromLatin1(titulo), QString(QString::fromLatin1(buffer).size(), QLatin1Char('*')), QString::number(tamanho)});
    TZUDaTEFPayKitDefinicaoCampo d = campo(titulo, TE::teCodSeguranca, QString::fromLatin1(buffer));
    // The library states the size here, and perguntar cuts to it. A size of zero or less would
    // fall back to the general ceiling.
    d.TamanhoMaximo = tamanho;
    QString r;
    const int ret = perguntar(d, buffer, r);
    logRet(ret, "Cod", QStringLiteral("***"));
    return ret;
}

// Turns the library's option text into a menu and the choice back into a position. The library
// counts options from 1 and the menu from 0, so the index is shifted on the way in and again on
// the way out.
int cbSelecionaOpcao(const char* titulo, const char* opcoes, int* opcao)
{
    logChamada("SelecionaOpcao", {QString::fromLatin1(titulo), QString::fromLatin1(opcoes), QString::number(opcao ? *opcao : 0)});
    QStringList itens;
    QString codigo;
    // Options may be separated by "#" or by a line break. Splitting yields at least one piece even
    // for an empty text, so itens is never empty and the upper bound of the clamp below cannot
    // fall under 1.
    const QStringList linhas = QString::fromLatin1(opcoes).replace(QLatin1Char('#'), QLatin1Char('\n')).split(QLatin1Char('\n'));
    // Each piece adds one entry, even a blank one, so menu positions stay equal to the positions
    // in the library's text.
    for (const QString& e : linhas) {
        const int virgula = e.indexOf(QLatin1Char(','));
        // The code is what stands between the first character, which is skipped, and the comma. A
        // piece without a comma keeps the code of the piece before it.
        if (virgula >= 0)
            codigo = e.mid(1, virgula - 1);
        QString rotulo;
        const int a1 = e.indexOf(QLatin1Char('"'));
        const int a2 = a1 < 0 ? -1 : e.indexOf(QLatin1Char('"'), a1 + 1);
        // True only when both quotes were found. With one quote or none, a2 is -1 and the label
        // stays empty.
        if (a2 > a1)
            rotulo = e.mid(a1 + 1, a2 - a1 - 1);
        // Avoids showing the code twice. Code "1" with label "CREDITO" gives "1-CREDITO", while a
        // label that already reads "1-CREDITO" is kept as it is.
        itens << (rotulo.startsWith(codigo) ? rotulo : codigo + QLatin1Char('-') + rotulo);
    }
    const int atual = opcao ? *opcao : 1;
    // An out-of-range preselection is pulled to the nearest option: with five options, 3 gives
    // index 2, 0 gives index 0 and 9 gives index 4.
    int item = std::clamp(atual, 1, static_cast<int>(itens.size())) - 1;
    api().PerguntarMenu(QString::fromLatin1(titulo), itens, item);
    int ret = -1;
    // A choice goes back counted from 1, with result 0. A negative index is stored in opcao
    // unchanged, and the result stays -1.
    if (item >= 0) {
        if (opcao)
            *opcao = item + 1;
        ret = 0;
    } else if (opcao) {
        *opcao = item;
    }
    logRet(ret, "OpcaoSelecionada", QString::number(opcao ? *opcao : 0));
    return ret;
}

// Does not use perguntar, whose cut counts separators too. Cut to twelve characters,
// "10.000.000,00" would lose its last digit; doze reads the whole answer and gives "001000000000".
int cbEntraValor(const char* titulo, char* buffer, const char* minimo, const char* maximo)
{
    logChamada("EntraValor", {QString::fromLatin1(titulo), QString::fromLatin1(buffer), QString::fromLatin1(minimo), QString::fromLatin1(maximo)});
    TZUDaTEFPayKitDefinicaoCampo d = campo(titulo, TE::teValor, QString::fromLatin1(buffer));
    // The limits arrive as whole numbers with two implied decimals, so "000000010000" becomes
    // 100.0 for the dialogue.
    d.ValorMinimo = platform::intOrZero(QString::fromLatin1(minimo)) / 100.0;
    d.ValorMaximo = platform::intOrZero(QString::fromLatin1(maximo)) / 100.0;
    // These sizes only inform the dialogue. The written answer has twelve digits in any case,
    // because doze pads it.
    d.TamanhoMinimo = 1;
    d.TamanhoMaximo = 12;
    d.MascaraDeCaptura = QStringLiteral("@@@.@@@.@@@.@@@,@@");
    QString r = d.ValorInicial;
    int acao = 0;
    api().PerguntarCampo(d, r, acao);
    if (acao == 0)
        escrever(buffer, doze(r));
    logRet(acao, "Valor", QString::fromLatin1(buffer));
    return acao;
}

int cbEntraNumero(const char* titulo, char* buffer, const char* minimo, const char* maximo, int tamMin, int tamMax,
                  int tamExato)
{
    logChamada("EntraNumero", {QString::fromLatin1(titulo), QString::fromLatin1(buffer), QString::fromLatin1(minimo), QString::fromLatin1(maximo), QString::number(tamMin),
                               QString::number(tamMax), QString::number(tamExato)});
    TZUDaTEFPayKitDefinicaoCampo d = campo(titulo, TE::teNumero, QString::fromLatin1(buffer));
    // Unlike in cbEntraValor, the limits are plain numbers and are not divided by 100.
    d.ValorMinimo = platform::intOrZero(QString::fromLatin1(minimo));
    d.ValorMaximo = platform::intOrZero(QString::fromLatin1(maximo));
    // An exact size replaces both bounds: with tamExato 4, tamMin 1 and tamMax 10, the answer must
    // be 4 to 4 long. Zero means that the range applies.
    d.TamanhoMinimo = tamExato != 0 ? tamExato : tamMin;
    d.TamanhoMaximo = tamExato != 0 ? tamExato : tamMax;
    QString r;
    const int ret = perguntar(d, buffer, r);
    logRet(ret, "Valor", QString::fromLatin1(buffer));
    return ret;
}

// Returns 1 to stop the operation and 0 to let it go on.
int cbOperacaoCancelada()
{
    logChamada("OperacaoCancelada");
    // The order matters: outside a transaction the answer is 1 at once and the client is not
    // asked. Inside one, the client's refusal to continue gives the same 1.
    const int ret = (!api().EmTransacao() || !api().TransacaoEmAndamento(TZUDaTEFPayKitEstadoOperacao::pkeOperacaoCancelada))
                        ? 1
                        : 0;
    logRet(ret);
    return ret;
}

// The flag is logged but not stored, so it has no effect on what cbOperacaoCancelada answers.
int cbSetaOperacaoCancelada(int flag)
{
    logChamada("SetaOperacaoCancelada", {QString::number(flag)});
    logRet(0);
    return 0;
}

// Runs no event loop; the call only leaves a trace in the log.
void cbProcessaMensagens()
{
    logChamada("ProcessaMensagens");
}

int cbEntraString(const char* titulo, char* buffer, const char* tamMax)
{
    logChamada("EntraString", {QString::fromLatin1(titulo), QString::fromLatin1(buffer), QString::fromLatin1(tamMax)});
    TZUDaTEFPayKitDefinicaoCampo d = campo(titulo, TE::teString, QString::fromLatin1(buffer));
    // The maximum comes as text here, not as a number. If it yields 0, perguntar applies its
    // general ceiling.
    d.TamanhoMaximo = platform::intOrZero(QString::fromLatin1(tamMax));
    QString r;
    const int ret = perguntar(d, buffer, r);
    logRet(ret, "String", QString::fromLatin1(buffer));
    return ret;
}

// Answers -1 and leaves its buffers untouched; they are unnamed because nothing reads them.
int cbConsultaAVS(char*, char*, char*, char*, char*, char*, char*)
{
    logChamada("ConsultaAVS");
    logRet(-1);
    return -1;
}

int cbMensagemAdicional(const char* m)
{
    logChamada("MensagemAdicional", {QString::fromLatin1(m)});
    api().ExibirMensagem(QString::fromLatin1(m), TM::msgAdicional, -1);
    logRet(0);
    return 0;
}

// No image is shown, yet the library is given 0, the same result as for an additional message.
int cbImagemAdicional(int indice)
{
    logChamada("ImagemAdicional", {QString::number(indice)});
    logRet(0);
    return 0;
}

int cbEntraCodigoBarras(const char* titulo, char* buffer)
{
    logChamada("EntraCodigoBarras", {QString::fromLatin1(titulo)});
    QString r;
    // Starts from an empty answer instead of the buffer's content, so an old code is never offered
    // again. If the operator accepts without typing, the buffer becomes an empty string.
    const int ret = perguntar(campo(titulo, TE::teBarrasDigitado, QString()), buffer, r);
    logRet(ret, "Campo", QString::fromLatin1(buffer));
    return ret;
}

// Works as cbEntraCodigoBarras does; only the input kind differs, so that the dialogue can tell a
// scanned code from a typed one.
int cbEntraCodigoBarrasLido(const char* titulo, char* buffer)
{
    logChamada("EntraCodigoBarrasLido", {QString::fromLatin1(titulo)});
    QString r;
    const int ret = perguntar(campo(titulo, TE::teBarrasLido, QString()), buffer, r);
    logRet(ret, "Campo", QString::fromLatin1(buffer));
    return ret;
}

void cbMensagemAlerta(const char* m)
{
    logChamada("MensagemAlerta", {QString::fromLatin1(m)});
    const QString msg = QString::fromLatin1(m);
    // The pending transaction is recognised by the wording of the alert alone. The handler is
    // tested first because calling an empty std::function throws.
    if (msg.contains(QLatin1String("pendente!!!")) && api().QuandoAvaliarTransacaoPendente) {
        const int dp = msg.indexOf(QLatin1Char(':'));
        // Takes the seven characters after the first colon and trims them, so "pendente!!!
        // Controle: 012345" yields "012345". Without a colon the number stays empty and the
        // handler is not called.
        const QString controle = dp < 0 ? QString() : msg.mid(dp + 1, 7).trimmed();
        if (!controle.isEmpty())
            api().QuandoAvaliarTransacaoPendente(controle, msg);
    }
    // The alert is shown whether or not a pending transaction was reported, and only after that
    // handler has returned.
    api().ExibirMensagem(msg, TM::msgAlerta, 0);
}

void cbPreviewComprovante(const char* m)
{
    logChamada("PreviewComprovante", {QString::fromLatin1(m)});
    api().ExibirMensagem(QString::fromLatin1(m), TM::msgPreview, 0);
}

// Answers -1 without reading or writing its arguments, as does the Ex form below.
int cbSelecionaPlanos(char*, char*, char*, char*, char*, char*, char*, char*, char*, char*, char*)
{
    logChamada("SelecionaPlanos");
    logRet(-1);
    return -1;
}

int cbSelecionaPlanosEx(char*, char*)
{
    logChamada("SelecionaPlanosEx");
    logRet(-1);
    return -1;
}

// All limits come in one fixed-width text: characters 0 to 11 hold the minimum, 12 to 23 the
// maximum, and character 24 the number of decimals.
int cbEntraValorEspecial(const char* titulo, char* buffer, const char* limites)
{
    logChamada("EntraValorEspecial", {QString::fromLatin1(titulo), QString::fromLatin1(buffer), QString::fromLatin1(limites)});
    const QString l = QString::fromLatin1(limites);
    bool ok = false;
    // With a text shorter than 25 characters, mid() returns an empty string and the conversion
    // fails, so two decimals are assumed.
    int decimais = l.mid(24, 1).toInt(&ok);
    if (!ok)
        decimais = 2;
    TZUDaTEFPayKitDefinicaoCampo d = campo(titulo, TE::teValorEspecial, QString::fromLatin1(buffer));
    d.ValorMinimo = platform::intOrZero(l.mid(0, 12));
    d.ValorMaximo = platform::intOrZero(l.mid(12, 12));
    // The mask gets one place for each decimal, so 3 decimals end it in ",@@@".
    d.MascaraDeCaptura = QStringLiteral("@@@.@@@.@@@.@@@,") + QString(decimais, QLatin1Char('@'));
    QString r = d.ValorInicial;
    int acao = 0;
    api().PerguntarCampo(d, r, acao);
    // The answer goes back as twelve bare digits without a decimal mark, so the library has to
    // apply the number of decimals it sent.
    if (acao == 0)
        escrever(buffer, doze(r));
    logRet(acao, "Valor", QString::fromLatin1(buffer));
    return acao;
}

int cbComandos(const char* comando, char*)
{
    logChamada("Comandos", {QString::fromLatin1(comando)});
    const QString c = QString::fromLatin1(comando);
    int ret = -1;
    // Command "001" carries a six-digit length and then the data: "001000005ABCDE" has length 5
    // and shows "ABCDE". Any other command is answered with -1.
    if (c.left(3) == QLatin1String("001")) {
        api().ExibirQRCode(c.mid(9, platform::intOrZero(c.mid(3, 6))));
        ret = 0;
    }
    logRet(ret);
    return ret;
}

} // namespace

void RegistrarCallbacks(const PayKitLib& lib, const std::function<void(const QString&)>& registrarLog)
{
    // The rows run in registration order. The casts erase the function types, so the compiler
    // cannot check a signature here; each callback must match in its parameters and return type
    // what the library will call.
    const std::pair<PK, void*> callbacks[] = {
        {PK::RegPDVDisplayTerminal, reinterpret_cast<void*>(&cbDisplayTerminal)},
        {PK::RegPDVDisplayErro, reinterpret_cast<void*>(&cbDisplayErro)},
        {PK::RegPDVMensagem, reinterpret_cast<void*>(&cbMensagem)},
        {PK::RegPDVBeep, reinterpret_cast<void*>(&cbBeep)},
        {PK::RegPDVSolicitaConfirmacao, reinterpret_cast<void*>(&cbSolicitaConfirmacao)},
        {PK::RegPDVEntraCartao, reinterpret_cast<void*>(&cbEntraCartao)},
        {PK::RegPDVEntraDataValidade, reinterpret_cast<void*>(&cbEntraDataValidade)},
        {PK::RegPDVEntraData, reinterpret_cast<void*>(&cbEntraData)},
        {PK::RegPDVEntraCodigoSeguranca, reinterpret_cast<void*>(&cbEntraCodigoSeguranca)},
        {PK::RegPDVSelecionaOpcao, reinterpret_cast<void*>(&cbSelecionaOpcao)},
        {PK::RegPDVEntraValor, reinterpret_cast<void*>(&cbEntraValor)},
        {PK::RegPDVEntraNumero, reinterpret_cast<void*>(&cbEntraNumero)},
        {PK::RegPDVOperacaoCancelada, reinterpret_cast<void*>(&cbOperacaoCancelada)},
        {PK::RegPDVSetaOperacaoCancelada, reinterpret_cast<void*>(&cbSetaOperacaoCancelada)},
        {PK::RegPDVProcessaMensagens, reinterpret_cast<void*>(&cbProcessaMensagens)},
        {PK::RegPDVEntraString, reinterpret_cast<void*>(&cbEntraString)},
        {PK::RegPDVConsultaAVS, reinterpret_cast<void*>(&cbConsultaAVS)},
        {PK::RegPDVMensagemAdicional, reinterpret_cast<void*>(&cbMensagemAdicional)},
        {PK::RegPDVImagemAdicional, reinterpret_cast<void*>(&cbImagemAdicional)},
        {PK::RegPDVEntraCodigoBarras, reinterpret_cast<void*>(&cbEntraCodigoBarras)},
        {PK::RegPDVEntraCodigoBarrasLido, reinterpret_cast<void*>(&cbEntraCodigoBarrasLido)},
        {PK::RegPDVMensagemAlerta, reinterpret_cast<void*>(&cbMensagemAlerta)},
        {PK::RegPDVPreviewComprovante, reinterpret_cast<void*>(&cbPreviewComprovante)},
        {PK::RegPDVSelecionaPlanos, reinterpret_cast<void*>(&cbSelecionaPlanos)},
        {PK::RegPDVSelecionaPlanosEx, reinterpret_cast<void*>(&cbSelecionaPlanosEx)},
        {PK::RegPDVEntraValorEspecial, reinterpret_cast<void*>(&cbEntraValorEspecial)},
        {PK::RegPDVComandos, reinterpret_cast<void*>(&cbComandos)},
    };
    // Stops the build when a row is added or lost without this count being changed as well.
    static_assert(std::size(callbacks) == 27);
    // Each name is logged before its call, so if registration breaks off, the last line in the log
    // tells which entry point was being called. The result of the call is ignored.
    for (const auto& [entrada, cb] : callbacks) {
        // The enum value is the index into the name table, so the two must be kept in the same
        // order.
        registrarLog(QStringLiteral("Lib.") + QString::fromLatin1(kNomesEntradas[static_cast<int>(entrada)]));
        (void)lib.get<PK_Registro>(entrada)(cb);
    }
}

} // namespace kiv::payments::tef::paykit
