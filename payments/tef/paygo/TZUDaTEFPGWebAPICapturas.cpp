// The answers to what the PayGo Web library asks for during a transaction: automatic answers from
// the settings, menus, typed fields with their checks, bar codes, card reads and pin-pad waits.
#include "payments/tef/paygo/TZUDaTEFPGWebAPI.h"

#include "fiscal/base/TZUDaValidador.h"
#include "payments/tef/paygo/ZUDaPayGoCodigos.h"
#include "payments/tef/paygo/ZUDaPayGoConstantes.h"
#include "payments/tef/paygo/ZUDaPayGoValidacao.h"
#include "platform/text/Digits.h"

#include <QDate>

namespace kiv::payments::tef::paygo {

namespace {

// Reads a fixed-size character field of the library's structure as Latin-1. The scan stops at the
// first zero byte or at tamanho, whichever comes first, so a field filled to its last byte with no
// terminator is not read past its end.
QString texto(const char* campo, std::size_t tamanho)
{
    return QString::fromLatin1(campo, static_cast<qsizetype>(qstrnlen(campo, static_cast<uint>(tamanho))));
}

// Takes the size from the array type itself, so callers cannot pass a wrong length. It works only
// on true arrays, not on a pointer.
template <std::size_t N>
QString texto(const char (&campo)[N])
{
    return texto(campo, N);
}

QString booleano(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

// Answers the items of one library request in order and stops at the first result other than
// RET_OK, which goes back to ExecutarTransacao and ends its loop when it is a cancel or a timeout.
// The index i is more than a counter: the pin-pad calls use it to tell the library which item of
// this same array they serve, so the array must not be reordered or filtered on the way.
qint16 TZUDaTEFPGWebAPI::ObterDados(PW_GetData* dados, qint16 quantidade)
{
    GravarLog(QStringLiteral("TZUDaTEFPGWebAPI.ObterDados( ") + QString::number(quantidade) + QStringLiteral(" )"));
    qint16 resultado = pw::RET_OK;
    for (int i = 0; i < quantidade && resultado == pw::RET_OK; ++i) {
        const PW_GetData& d = dados[i];
        GravarLogPWGetData(d, static_cast<quint16>(i));
        // An item answered from the settings skips both the previous message and the capture loop,
        // so the operator sees nothing of it.
        if (PreencherDadoAutomaticamente(d))
            continue;
        const QString previa = texto(d.szMsgPrevia).trimmed();
        if (!previa.isEmpty())
            DoExibeMensagem(previa, TZUDaTEFPGWebAPITerminalMensagem::tmOperador, 5000);
        using Op = TZUDaTEFPGWebAPIOperacaoPinPad;
        // A count of 0 still means one capture, and 3 means the same item is asked three times. A
        // cancel on the second pass ends both loops, because each tests resultado.
        const int passes = std::max<int>(d.bNumeroCapturas, 1);
        for (int passo = 1; passo <= passes && resultado == pw::RET_OK; ++passo) {
            GravarLog(QStringLiteral("   Loop:") + QString::number(passo) + QStringLiteral(", TipoDeDado:")
                      + NomePWDAT(d.bTipoDeDado));
            const auto indice = static_cast<quint16>(i);
            switch (d.bTipoDeDado) {
            case 0: break;
            case pw::DAT_MENU: resultado = CapturarMenu(d); break;
            case pw::DAT_TYPED:
            case pw::DAT_USERAUTH: resultado = CapturarDigitado(d); break;
            case pw::DAT_CARDINF: resultado = CapturarDadosCartao(d, indice); break;
            case pw::DAT_PPENTRY: resultado = RealizarOperacaoPinPad(indice, Op::ppGetData); break;
            case pw::DAT_PPENCPIN: resultado = RealizarOperacaoPinPad(indice, Op::ppGetPIN); break;
            case pw::DAT_CARDOFF: resultado = RealizarOperacaoPinPad(indice, Op::ppGoOnChip); break;
            case pw::DAT_CARDONL: resultado = RealizarOperacaoPinPad(indice, Op::ppFinishChip); break;
            case pw::DAT_PPCONF: resultado = RealizarOperacaoPinPad(indice, Op::ppConfirmData); break;
            case pw::DAT_BARCODE: resultado = CapturarCodigoBarras(d); break;
            case pw::DAT_PPREMCRD:
                // The flag has to be read before RealizarOperacaoPinPad, which sets it on each
                // call; tested afterwards it would be true even when no earlier step of this
                // transaction had used the pin-pad.
                if (m_usouPinPad) {
                    DoExibeMensagem(QStringLiteral("REMOVER O CARTAO"), TZUDaTEFPGWebAPITerminalMensagem::tmTodas, -1);
                    m_usouPinPad = false;
                }
                resultado = RealizarOperacaoPinPad(indice, Op::ppRemoveCard);
                break;
            case pw::DAT_PPGENCMD: resultado = RealizarOperacaoPinPad(indice, Op::ppGenericCMD); break;
            case pw::DAT_PPDATAPOSCNF: resultado = RealizarOperacaoPinPad(indice, Op::ppDataConfirmation); break;
            case pw::DAT_DSPCHECKOUT: resultado = ExibirCheckout(d); break;
            case pw::DAT_TSTKEY: resultado = RealizarOperacaoPinPad(indice, Op::ppTestKey); break;
            case pw::DAT_DSPQRCODE: {
                // The library can ask for the same QR code in round after round while it waits for
                // the payment. Keeping the last one shown means the screen is redrawn only when
                // the code changes. ExecutarTransacao clears this memory before its loop, and
                // after it sends an empty code to the screen if one had been shown.
                const QString qr = ObterInfo(pw::INFO_AUTHPOSQRCODE);
                if (qr != m_ultimoQRCode) {
                    m_ultimoQRCode = qr;
                    DoExibeQRCode(qr);
                }
                resultado = ExibirCheckout(d);
                break;
            }
            default:
                GerarErro(QStringLiteral("Não sei tratar Tipo de Dado: %1").arg(d.bTipoDeDado));
            }
        }
    }
    return resultado;
}

// Handles one round of a wait at the checkout: shows the prompt, gives the application one chance
// to cancel and answers the item. It does not loop here; the repetition comes from
// ExecutarTransacao calling the library again.
qint16 TZUDaTEFPGWebAPI::ExibirCheckout(const PW_GetData& d)
{
    const QString prompt = texto(d.szPrompt).trimmed();
    if (!prompt.isEmpty())
        DoExibeMensagem(prompt, TZUDaTEFPGWebAPITerminalMensagem::tmCliente, -1);
    bool cancelar = false;
    DoAguardaPinPad(TZUDaTEFPGWebAPIOperacaoPinPad::ppLerQRCode, cancelar);
    if (cancelar)
        return AbortarTransacao();
    // The item still needs an answer, so an empty value is sent under its identifier before
    // control goes back to the library.
    AdicionarParametro(d.wIdentificador, QString());
    return pw::RET_OK;
}

// Tries to answer an item without the user. Returning true means the value has already been sent
// to the library; returning false means nothing was sent and ObterDados must ask. Card, pin-pad,
// bar code and display items are refused at once, since they depend on something happening at the
// counter.
bool TZUDaTEFPGWebAPI::PreencherDadoAutomaticamente(const PW_GetData& d)
{
    if (d.bTipoDeDado != pw::DAT_MENU && d.bTipoDeDado != pw::DAT_TYPED && d.bTipoDeDado != pw::DAT_USERAUTH)
        return false;
    QString resposta;
    bool achou = false;
    const QString nome = QString::number(d.wIdentificador);
    // ParametrosAdicionais comes before the settings, and the first line with the item's number
    // wins. A matching line with an empty value still sets achou, so the settings are skipped and,
    // with resposta empty, the user is asked.
    for (const QString& l : ParametrosAdicionais.linhas()) {
        QString chave, valor;
        if (SepararChaveValor(l, chave, valor) && chave == nome) {
            resposta = valor;
            achou = true;
            break;
        }
    }
    if (!achou) {
        switch (d.wIdentificador) {
        case pw::INFO_POSID: resposta = m_pontoCaptura; break;
        case pw::INFO_DESTTCPIP:
            // The answer has the form address:port. With no address there is no answer and the
            // user is asked; with an address but no port, 17502 is used and also stored in
            // PortaTCP, where it stays for later transactions.
            if (!EnderecoIP.isEmpty()) {
                if (PortaTCP.isEmpty())
                    PortaTCP = QStringLiteral("17502");
                resposta = EnderecoIP + QLatin1Char(':') + PortaTCP;
            }
            break;
        case pw::INFO_MERCHCNPJCPF: resposta = platform::digitsOf(m_cnpjEstabelecimento); break;
        case pw::INFO_MERCHNAMEPDC: resposta = m_nomeEstabelecimento; break;
        // A negative PortaPinPad stands for no pin-pad and gives "0"; port 0 and above give "1".
        case pw::INFO_USINGPINPAD: resposta = PortaPinPad >= 0 ? QStringLiteral("1") : QStringLiteral("0"); break;
        case pw::INFO_PPCOMMPORT: resposta = QString::number(PortaPinPad); break;
        default: break;
        }
    }
    if (resposta.isEmpty())
        return false;
    GravarLog(QStringLiteral("  ParametrosAdicionais"));
    // For a menu the value must equal one of the option values, not the text shown beside it.
    // Stopping here gives an error that names the bad setting, before anything is sent to the
    // library.
    if (d.bNumOpcoesMenu > 0) {
        bool valido = false;
        for (int i = 0; i < std::min<int>(d.bNumOpcoesMenu, 40); ++i)
            if (texto(d.vszValorMenu[i], 256) == resposta)
                valido = true;
        if (!valido)
            GerarErro(QStringLiteral("ParametrosAdicionais: Valor %1 é inválido para %2")
                          .arg(resposta, NomePWINFO(d.wIdentificador)));
    }
    AdicionarParametro(d.wIdentificador, resposta);
    return true;
}

// Shows the options through OnExibeMenu, which changes item and cancelado by reference, and sends
// back the value paired with the chosen row. Both arrays are read with the same index, so opcoes
// must keep the library's order and leave no row out.
qint16 TZUDaTEFPGWebAPI::CapturarMenu(const PW_GetData& d)
{
    const int n = std::min<int>(d.bNumOpcoesMenu, 40);
    QStringList opcoes;
    for (int i = 0; i < n; ++i) {
        QString t = texto(d.vszTextoMenu[i], 41).trimmed();
        // Rows are numbered from 1 for the user while item counts from 0: the row shown as "1 - "
        // is item 0.
        if (d.bTeclasDeAtalho == 1)
            t = QString::number(i + 1) + QStringLiteral(" - ") + t;
        opcoes << t;
    }
    int item = d.bItemInicial;
    bool cancelado = false;
    const QString prompt = texto(d.szPrompt);
    GravarLog(QStringLiteral("  OnExibeMenu( ") + prompt + QStringLiteral(" )"), true);
    OnExibeMenu(prompt.trimmed(), opcoes, item, cancelado);
    GravarLog(QStringLiteral("    Resposta: ") + QString::number(item) + QStringLiteral(", Cancelado: ")
              + booleano(cancelado));
    // An index outside the list counts as a cancel, which also protects the array read below. With
    // 3 options, items 0 to 2 are accepted and 3 or -1 cancels; with no options any index cancels.
    if (cancelado || item < 0 || item >= n)
        return pw::RET_CANCEL;
    AdicionarParametro(d.wIdentificador, texto(d.vszValorMenu[item], 256));
    return pw::RET_OK;
}

// Turns the library's raw item into the definition handed to OnObtemCampo, with texts trimmed and
// byte flags as booleans. It depends only on its input, which lets CapturarDigitado build the same
// definition again after the question.
void TZUDaTEFPGWebAPI::PreencherDefinicaoCampo(const PW_GetData& d, TZUDaTEFPGWebAPIDefinicaoCampo& c)
{
    c.Titulo = texto(d.szPrompt).trimmed();
    c.MascaraDeCaptura = texto(d.szMascaraDeCaptura).trimmed();
    c.ValorInicial = texto(d.szValorInicial).trimmed();
    c.MsgValidacao = texto(d.szMsgValidacao).trimmed();
    c.MsgConfirmacao = texto(d.szMsgConfirmacao).trimmed();
    c.MsgDadoMaior = texto(d.szMsgDadoMaior).trimmed();
    c.MsgDadoMenor = texto(d.szMsgDadoMenor).trimmed();
    c.TiposEntradaPermitidos = d.bTiposEntradaPermitidos;
    c.TamanhoMinimo = d.bTamanhoMinimo;
    c.TamanhoMaximo = d.bTamanhoMaximo;
    c.ValorMinimo = d.ulValorMinimo;
    c.ValorMaximo = d.ulValorMaximo;
    c.ValidacaoDado = d.bValidacaoDado;
    c.TipoEntradaCodigoBarras = d.bTipoEntradaCodigoBarras;
    c.OcultarDadosDigitados = d.bOcultarDadosDigitados == 1;
    c.AceitaNulo = d.bAceitaNulo == 1;
    c.bTeclasDeAtalho = d.bTeclasDeAtalho == 1;
    c.OmiteMsgAlerta = d.bOmiteMsgAlerta == 1;
    // Out-of-range values are brought back to known ones: input types above 7 become 7, and an
    // unknown validation becomes 0, no check. This must come before the block below, whose own
    // codes 100 to 102 lie above 6 and would be wiped out.
    if (c.TiposEntradaPermitidos > 7)
        c.TiposEntradaPermitidos = 7;
    if (c.ValidacaoDado > 6)
        c.ValidacaoDado = 0;
    // Codes 100, 101 and 102 are not sent by the library; they let the application recognise a
    // manager password, a technical password and an instalment count. ValidarRespostaCampo has no
    // rule of its own for them, so they get only its general range check, and the passwords skip
    // even that because their input types are set to 7.
    if (d.wIdentificador == pw::INFO_INSTALLMENTS) {
        c.ValidacaoDado = 102;
    } else if (d.wIdentificador == pw::INFO_AUTHMNGTUSER || d.wIdentificador == pw::INFO_AUTHTECHUSER) {
        const bool gerente = d.wIdentificador == pw::INFO_AUTHMNGTUSER;
        c.ValidacaoDado = gerente ? 100 : 101;
        c.TiposEntradaPermitidos = 7;
        c.OcultarDadosDigitados = true;
        if (c.Titulo.isEmpty())
            c.Titulo = gerente ? QStringLiteral("INFORME A SENHA DO GERENTE") : QStringLiteral("INFORME A SENHA TÉCNICA");
    }
}

// Asks for one field until the answer is accepted or the user cancels, and returns false only on a
// cancel. The callback can set validado itself, and then its answer is taken as it stands,
// untrimmed and without the checks here. Otherwise a refused answer stays in resposta, so the next
// round starts from what was typed. CapturarCartaoDigitado passes sigiloso to mask the log of a
// field that is not itself marked as hidden.
bool TZUDaTEFPGWebAPI::PerguntarCampo(const PW_GetData& d, QString& resposta, bool sigiloso)
{
    TZUDaTEFPGWebAPIDefinicaoCampo def;
    PreencherDefinicaoCampo(d, def);
    resposta = def.ValorInicial;
    QString primeira;
    bool validado = false, cancelado = false;
    while (!validado && !cancelado) {
        GravarLog(QStringLiteral("  OnObtemCampo"));
        OnObtemCampo(def, resposta, validado, cancelado);
        // A hidden field's answer (a password) or a typed card is not written to the log.
        GravarLog(QStringLiteral("    Resposta: ")
                  + (sigiloso || def.OcultarDadosDigitados ? QString(resposta.size(), QLatin1Char('*')) : resposta)
                  + QStringLiteral(", Valido: ") + booleano(validado) + QStringLiteral(", Cancelado: ")
                  + booleano(cancelado));
        if (validado || cancelado)
            break;
        resposta = resposta.trimmed();
        QString msg;
        // Validation 6 asks twice. The first answer is kept, the title changes to the confirmation
        // text and the field starts again from its initial value. A second answer that differs is
        // reported, and the following attempts are still compared with that first one: after
        // "1234" and then "1243", only "1234" matches.
        if (def.ValidacaoDado == 6) {
            if (primeira.isEmpty()) {
                primeira = resposta;
                def.Titulo = texto(d.szMsgConfirmacao).trimmed();
                resposta = def.ValorInicial;
                continue;
            }
            if (resposta != primeira)
                msg = def.MsgValidacao;
        } else {
            msg = ValidarRespostaCampo(resposta, def);
        }
        validado = msg.isEmpty();
        if (!validado && !def.OmiteMsgAlerta)
            DoExibeMensagem(msg, TZUDaTEFPGWebAPITerminalMensagem::tmOperador, 5000);
    }
    return !cancelado;
}

// Checks an answer against the definition and returns the message for a refusal; PerguntarCampo
// takes an empty return as accepted. The answer is passed by reference because validations 2 to 5
// also rewrite it.
QString TZUDaTEFPGWebAPI::ValidarRespostaCampo(QString& r, const TZUDaTEFPGWebAPIDefinicaoCampo& def)
{
    bool valido = true;
    QString msg = def.MsgValidacao;
    if (def.ValidacaoDado >= 2 && def.ValidacaoDado <= 5) {
        // Punctuation goes before the checks, and the shortened text is what the caller later
        // sends: "12/27" becomes "1227".
        r = platform::digitsOf(r);
        switch (def.ValidacaoDado) {
        case 2: valido = ValidarModulo10(r); break;
        case 3: valido = fiscal::ValidarCNPJouCPF(r).isEmpty(); break;
        // Month and year, with the century fixed at 20. "1227" gives 1 December 2027 and passes;
        // "1327" has no month 13 and fails. Day 1 is used because it exists in each month.
        case 4: valido = r.size() == 4 && QDate(2000 + r.mid(2, 2).toInt(), r.left(2).toInt(), 1).isValid(); break;
        default: {
            // Day, month and year, with the century taken from the current date. In a year that
            // begins with 20, "310125" gives 31 January 2025 and passes, while "310225" fails
            // because February has no day 31.
            const int ano = QString::number(QDate::currentDate().year()).left(2).toInt() * 100 + r.mid(4, 2).toInt();
            valido = r.size() == 6 && QDate(ano, r.mid(2, 2).toInt(), r.left(2).toInt()).isValid();
            break;
        }
        }
    } else {
        // Only validation 1 refuses an empty answer by itself. The range applies when input type 1
        // is the only one allowed, and a limit of 0 means no limit.
        valido = !(def.ValidacaoDado == 1 && r.isEmpty());
        if (valido && def.TiposEntradaPermitidos == 1) {
            bool ok = false;
            // Text that does not convert becomes -1, which falls below any minimum that is set.
            // With limits 1 and 12, "13" gets the text for a value too large, while "0" and an
            // empty answer get the one for a value too small.
            qint64 n = r.toLongLong(&ok);
            if (!ok)
                n = -1;
            if (def.ValorMaximo != 0 && n > static_cast<qint64>(def.ValorMaximo)) {
                valido = false;
                msg = def.MsgDadoMaior;
            } else if (def.ValorMinimo != 0 && n < static_cast<qint64>(def.ValorMinimo)) {
                valido = false;
                msg = def.MsgDadoMenor;
            }
        }
    }
    return valido ? QString() : msg.trimmed();
}

// Asks for a typed field or a password and sends the answer under the item's own identifier. A
// cancel returns before anything is sent.
qint16 TZUDaTEFPGWebAPI::CapturarDigitado(const PW_GetData& d)
{
    QString resposta;
    if (!PerguntarCampo(d, resposta))
        return pw::RET_CANCEL;
    if (d.wIdentificador == pw::INFO_MERCHCNPJCPF)
        resposta = platform::digitsOf(resposta);
    // PerguntarCampo keeps its definition to itself, so it is built again to learn whether the
    // field was hidden. The explicit true masks the log for any hidden field; the two-argument
    // call masks only the identifiers on its own list.
    TZUDaTEFPGWebAPIDefinicaoCampo def;
    PreencherDefinicaoCampo(d, def);
    if (def.OcultarDadosDigitados)
        AdicionarParametro(d.wIdentificador, resposta, true);
    else
        AdicionarParametro(d.wIdentificador, resposta);
    return pw::RET_OK;
}

// The answer goes out as two parameters under fixed identifiers, not under the item's own: the
// code and its entry mode. The mode is the one that came with the request.
qint16 TZUDaTEFPGWebAPI::CapturarCodigoBarras(const PW_GetData& d)
{
    QString resposta;
    if (!PerguntarCampo(d, resposta))
        return pw::RET_CANCEL;
    AdicionarParametro(pw::INFO_BARCODE, resposta);
    AdicionarParametro(pw::INFO_BARCODENTMODE, QString::number(d.bTipoEntradaCodigoBarras));
    return pw::RET_OK;
}

// Chooses between reading the card and typing it. Entry type 1 goes straight to typing; any other
// starts with the pin-pad, and typing may follow depending on how the read ended.
qint16 TZUDaTEFPGWebAPI::CapturarDadosCartao(const PW_GetData& d, quint16 indice)
{
    if (d.ulTipoEntradaCartao == 1)
        return CapturarCartaoDigitado(d);
    const qint16 r = RealizarOperacaoPinPad(indice, TZUDaTEFPGWebAPIOperacaoPinPad::ppGetCard);
    // A fallback answer leads to typing whatever the entry type. A cancelled read does so only
    // when the type is not 2 and the application has turned the option on; otherwise the cancel
    // goes back and ends the capture.
    if (r == pw::RET_FALLBACK
        || (d.ulTipoEntradaCartao != 2 && r == pw::RET_CANCEL && PerguntarCartaoDigitadoAposCancelarLeitura))
        return CapturarCartaoDigitado(d);
    return r;
}

// Asks for the card number and then, if needed, its expiry. It works on a copy because the same
// item is edited to serve as the second question, and the original sits in the array
// ExecutarTransacao handed to the library.
qint16 TZUDaTEFPGWebAPI::CapturarCartaoDigitado(const PW_GetData& original)
{
    PW_GetData d = original;
    // With no input type given, type 1 is assumed, which also brings the numeric range check of
    // ValidarRespostaCampo into play.
    if (d.bTiposEntradaPermitidos == 0)
        d.bTiposEntradaPermitidos = 1;
    QString resposta;
    if (!PerguntarCampo(d, resposta, true))
        return pw::RET_CANCEL;
    AdicionarParametro(pw::INFO_CARDFULLPAN, resposta);
    // Zero is the value that asks for the expiry; any other ends the capture with the number
    // alone.
    if (d.bCapturarDataVencCartao != 0)
        return pw::RET_OK;
    // The copy becomes the expiry question. Validation 4 checks month and year and strips the
    // slash of the mask, and the initial value is emptied so that a preset meant for the number is
    // not offered as a date.
    qstrncpy(d.szPrompt, "VENCIMENTO CARTAO", sizeof d.szPrompt);
    qstrncpy(d.szMascaraDeCaptura, "@@/@@", sizeof d.szMascaraDeCaptura);
    d.bValidacaoDado = 4;
    d.szValorInicial[0] = '\0';
    if (!PerguntarCampo(d, resposta, true))
        return pw::RET_CANCEL;
    AdicionarParametro(pw::INFO_CARDEXPDATE, resposta);
    return pw::RET_OK;
}

// Starts one pin-pad operation and, if the library accepts it, waits for its end. RET_OK from the
// start call means only that the operation began; the result that counts comes from
// AguardarOperacaoPinPad.
qint16 TZUDaTEFPGWebAPI::RealizarOperacaoPinPad(quint16 indice, TZUDaTEFPGWebAPIOperacaoPinPad operacao)
{
    using Op = TZUDaTEFPGWebAPIOperacaoPinPad;
    m_usouPinPad = true;
    qint16 r = pw::RET_CANCEL;
    // The library's functions are reached through pointers. When one is null the call is skipped
    // and r keeps RET_CANCEL, so the operation ends in the error branch below and never reaches
    // the wait.
    const auto comIndice = [&](PW_iPPIndice_t f, const char* nome) {
        if (!f)
            return;
        GravarLog(QString::fromLatin1(nome) + QStringLiteral("( ") + QString::number(indice) + QStringLiteral(" )"));
        r = f(indice);
    };
    switch (operacao) {
    case Op::ppGetCard: comIndice(lib().PW_iPPGetCard, "PW_iPPGetCard"); break;
    case Op::ppGetPIN: comIndice(lib().PW_iPPGetPIN, "PW_iPPGetPIN"); break;
    case Op::ppGetData: comIndice(lib().PW_iPPGetData, "PW_iPPGetData"); break;
    case Op::ppGoOnChip: comIndice(lib().PW_iPPGoOnChip, "PW_iPPGoOnChip"); break;
    case Op::ppFinishChip: comIndice(lib().PW_iPPFinishChip, "PW_iPPFinishChip"); break;
    case Op::ppConfirmData: comIndice(lib().PW_iPPConfirmData, "PW_iPPConfirmData"); break;
    case Op::ppGenericCMD: comIndice(lib().PW_iPPGenericCMD, "PW_iPPGenericCMD"); break;
    case Op::ppDataConfirmation: comIndice(lib().PW_iPPDataConfirmation, "PW_iPPDataConfirmation"); break;
    case Op::ppTestKey: comIndice(lib().PW_iPPTestKey, "PW_iPPTestKey"); break;
    case Op::ppRemoveCard:
        GravarLog(QStringLiteral("PW_iPPRemoveCard"));
        r = lib().PW_iPPRemoveCard();
        break;
    default: GerarErro(QStringLiteral("Parâmetros obrigatórios não informados"));
    }
    GravarLog(QStringLiteral("  ") + NomePWRET(r));
    if (r == pw::RET_OK)
        return AguardarOperacaoPinPad(operacao);
    if (r == pw::RET_INVPARAM)
        GerarErro(QStringLiteral("O valor de uiIndex informado não corresponde a uma captura de dados deste tipo."));
    else if (r == pw::RET_DLLNOTINIT)
        GerarErro(QStringLiteral("Biblioteca PGWebLib não foi inicializada"));
    else
        GerarErro(ObterMensagemResultado());
    return r;
}

// Drives a started operation by calling the event loop again and again until it ends or the
// application cancels. The buffer is cleared before each call so that a text from an earlier round
// cannot be shown again.
qint16 TZUDaTEFPGWebAPI::AguardarOperacaoPinPad(TZUDaTEFPGWebAPIOperacaoPinPad operacao)
{
    QByteArray buffer(512, '\0');
    qint16 resultado = pw::RET_CANCEL;
    bool cancelar = false;
    while (!cancelar) {
        GravarLog(QStringLiteral("PW_iPPEventLoop"));
        buffer.fill('\0');
        const qint16 r = lib().PW_iPPEventLoop(buffer.data(), 512);
        GravarLog(QStringLiteral("  ") + NomePWRET(r));
        // These four codes end the operation and are returned as they are, so that
        // CapturarDadosCartao can tell a fallback from a cancel. Leaving here skips the cancel
        // question, so a finished operation is not aborted.
        if (r == pw::RET_OK || r == pw::RET_CANCEL || r == pw::RET_TIMEOUT || r == pw::RET_FALLBACK) {
            resultado = r;
            break;
        }
        if (r == pw::RET_DISPLAY)
            DoExibeMensagem(QString::fromLatin1(buffer.constData()), TZUDaTEFPGWebAPITerminalMensagem::tmTodas, -1);
        else if (r == pw::RET_NOTHING)
            aguardar(300);
        else if (r == pw::RET_INVCALL)
            GerarErro(QStringLiteral("Não há captura de dados no PIN-pad em curso."));
        else if (r == pw::RET_DLLNOTINIT)
            GerarErro(QStringLiteral("Biblioteca PGWebLib não foi inicializada"));
        else if (r == pw::RET_PPCOMERR)
            GerarErro(QStringLiteral("Falha na comunicação com o PIN-pad."));
        else
            GerarErro(ObterMensagemResultado());
        // The application is asked once per unfinished round, after any message of that round was
        // shown. A cancel ends the loop and the operation is then aborted in the library, which
        // gives RET_CANCEL when it succeeds.
        DoAguardaPinPad(operacao, cancelar);
    }
    if (cancelar)
        resultado = AbortarTransacao();
    return resultado;
}

void TZUDaTEFPGWebAPI::DoExibeMensagem(const QString& mensagem, TZUDaTEFPGWebAPITerminalMensagem terminal,
                                       int milissegundos)
{
    GravarLog(QStringLiteral("  OnExibeMensagem( ") + mensagem + QStringLiteral(", ") + NomeTerminal(terminal)
                  + QStringLiteral(", ") + QString::number(milissegundos) + QStringLiteral(" )"),
              true);
    QString m = mensagem;
    // One leading carriage return is removed for the screen. The log line above keeps the text as
    // it came.
    if (m.startsWith(QLatin1Char('\r')))
        m.remove(0, 1);
    if (OnExibeMensagem)
        OnExibeMensagem(m, terminal, milissegundos);
}

void TZUDaTEFPGWebAPI::DoExibeQRCode(const QString& dados)
{
    GravarLog(QStringLiteral("  OnExibeQRCode( ") + dados + QStringLiteral(" )"));
    if (OnExibeQRCode)
        OnExibeQRCode(dados);
}

void TZUDaTEFPGWebAPI::DoAguardaPinPad(TZUDaTEFPGWebAPIOperacaoPinPad operacao, bool& cancelar)
{
    // Reset first, so that with no callback set, or one that leaves it alone, the wait goes on.
    cancelar = false;
    GravarLog(QStringLiteral("  OnAguardaPinPad( ") + NomeOperacaoPinPad(operacao) + QStringLiteral(" )"));
    if (OnAguardaPinPad)
        OnAguardaPinPad(operacao, cancelar);
    GravarLog(QStringLiteral("    Cancelado: ") + booleano(cancelar));
}

// Writes the whole request to the log as one block, built in t and sent in a single call.
// ObterDados calls it before answering, so the log shows the item even when its capture then
// fails. The texts passed through NomearControles can hold control characters, which would
// otherwise break up the lines.
void TZUDaTEFPGWebAPI::GravarLogPWGetData(const PW_GetData& d, quint16 indice)
{
    const QString fim = QStringLiteral("\r\n");
    QString t = QStringLiteral(" PW_GetData: ") + QString::number(indice) + fim;
    const auto linha = [&](const char* nome, const QString& valor) {
        t += QStringLiteral("  ") + QString::fromLatin1(nome) + QStringLiteral(": ") + valor + fim;
    };
    const auto n = [](unsigned v) { return QString::number(v); };
    linha("wIdentificador", NomePWINFO(d.wIdentificador));
    linha("bTipoDeDado", NomePWDAT(d.bTipoDeDado));
    linha("szPrompt", NomearControles(texto(d.szPrompt)));
    linha("bNumOpcoesMenu", n(d.bNumOpcoesMenu));
    for (int i = 0; i < std::min<int>(d.bNumOpcoesMenu, 40); ++i) {
        t += QStringLiteral("  vszTextoMenu_%1: ").arg(i) + texto(d.vszTextoMenu[i], 41) + fim;
        t += QStringLiteral("  vszValorMenu_%1: ").arg(i) + texto(d.vszValorMenu[i], 256) + fim;
    }
    linha("szMascaraDeCaptura", texto(d.szMascaraDeCaptura));
    linha("bTiposEntradaPermitidos", NomePWTYP(d.bTiposEntradaPermitidos));
    linha("bTamanhoMinimo", n(d.bTamanhoMinimo));
    linha("bTamanhoMaximo", n(d.bTamanhoMaximo));
    linha("ulValorMinimo", n(d.ulValorMinimo));
    linha("ulValorMaximo", n(d.ulValorMaximo));
    linha("bOcultarDadosDigitados", n(d.bOcultarDadosDigitados));
    linha("bValidacaoDado", NomePWVAL(d.bValidacaoDado));
    linha("bAceitaNulo", n(d.bAceitaNulo));
    linha("szValorInicial", texto(d.szValorInicial));
    linha("bTeclasDeAtalho", n(d.bTeclasDeAtalho));
    linha("szMsgValidacao", NomearControles(texto(d.szMsgValidacao)));
    linha("szMsgConfirmacao", NomearControles(texto(d.szMsgConfirmacao)));
    linha("szMsgDadoMaior", NomearControles(texto(d.szMsgDadoMaior)));
    linha("szMsgDadoMenor", NomearControles(texto(d.szMsgDadoMenor)));
    linha("bCapturarDataVencCartao", n(d.bCapturarDataVencCartao));
    linha("ulTipoEntradaCartao", n(d.ulTipoEntradaCartao));
    linha("bItemInicial", n(d.bItemInicial));
    linha("bNumeroCapturas", n(d.bNumeroCapturas));
    linha("szMsgPrevia", NomearControles(texto(d.szMsgPrevia)));
    linha("bTipoEntradaCodigoBarras", n(d.bTipoEntradaCodigoBarras));
    linha("bOmiteMsgAlerta", n(d.bOmiteMsgAlerta));
    linha("bIniciaPelaEsquerda", n(d.bIniciaPelaEsquerda));
    linha("bNotificarCancelamento", n(d.bNotificarCancelamento));
    linha("bAlinhaPelaDireita", n(d.bAlinhaPelaDireita));
    GravarLog(t, false);
}

} // namespace kiv::payments::tef::paygo
