// One PayGo Web transaction: opening it with its parameters, the execute loop, the results read
// back, confirmation and undo, the host's pending transaction, abort, version and idle processing.
#include "payments/tef/paygo/TZUDaTEFPGWebAPI.h"

#include "payments/tef/paygo/ZUDaPayGoCodigos.h"
#include "payments/tef/paygo/ZUDaPayGoConstantes.h"

#include <algorithm>

namespace kiv::payments::tef::paygo {

// Makes a result fit on one line of text by writing bytes below 32 and above 127 as \x and two
// capital hex digits. A carriage return becomes \x0D, so a receipt of many lines still makes a
// single key=value entry. Code that reads these entries gets the escaped form, not the raw bytes.
QString EscaparValor(const QByteArray& valor)
{
    QString r;
    for (const char c : valor) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 32 || b > 127)
            r += QStringLiteral("\\x") + QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
        else
            r += QLatin1Char(c);
    }
    return r;
}

// Builds the number that tells the library what this application can do. Each option adds its own
// power of two, so the sum works as a set of bits, and 4 is always present. With only SuportaSaque
// and SuportaViasDiferenciadas on, the result is 4 + 1 + 8 = 13; with everything on it is 511.
quint32 TZUDaTEFPGWebAPI::CapacidadesAutomacao() const
{
    quint32 c = 4;
    if (SuportaSaque)
        c += 1;
    if (SuportaDesconto)
        c += 2;
    if (SuportaViasDiferenciadas)
        c += 8;
    if (ImprimeViaClienteReduzida)
        c += 16;
    if (UtilizaSaldoTotalVoucher)
        c += 32;
    if (RemocaoCartaoPinPad)
        c += 64;
    if (ExibeMensagemCheckout)
        c += 128;
    if (ExibicaoQRCode != TZUDaTEFPGWebAPIExibicaoQRCode::qreNaoSuportado)
        c += 256;
    return c;
}

// Opens a transaction and sends its first parameters; ExecutarTransacao then runs it. Only one can
// be open at a time, and a second call before the first ends is refused. The order is fixed: the
// library must have accepted PW_iNewTransac before it takes any parameter.
void TZUDaTEFPGWebAPI::IniciarTransacao(quint8 iOPER, const QStringList& parametrosAdicionaisTransacao)
{
    VerificarCarregada();
    if (m_emTransacao)
        GerarErro(QStringLiteral("Já foi iniciada uma Transação"));
    // An image left on the pin-pad is taken down before the transaction starts. The result is only
    // logged and the name is cleared in any case, so a failure here does not stop the sale.
    if (!m_nomeImagemNoPinPad.isEmpty()) {
        if (lib().PW_iPPEndDisplayImage) {
            GravarLog(QStringLiteral("PW_iPPEndDisplayImage"));
            const qint16 r = lib().PW_iPPEndDisplayImage();
            GravarLog(QStringLiteral("  ") + NomePWRET(r));
        }
        m_nomeImagemNoPinPad.clear();
    }
    GravarLog(QStringLiteral("PW_iNewTransac( ") + NomePWOPER(iOPER) + QStringLiteral(" )"));
    const qint16 r = lib().PW_iNewTransac(iOPER);
    GravarLog(QStringLiteral("  ") + NomePWRET(r));
    if (r != pw::RET_OK) {
        if (r == pw::RET_NOTINST)
            GerarErro(QStringLiteral("É necessário efetuar uma transação de Instalação"));
        else if (r == pw::RET_DLLNOTINIT)
            GerarErro(QStringLiteral("Biblioteca PGWebLib não foi inicializada"));
        else
            GerarErro(ObterMensagemResultado());
    }
    // Set before the parameters are sent, because EstornarTransacaoEmAndamento in the handler
    // below does nothing while the flag is off. Setting it also empties the results of the
    // previous transaction.
    SetEmTransacao(true);
    try {
        AdicionarDadosObrigatorios();
        // The lines are copied before the list is emptied, so they serve this transaction only and
        // do not leak into the next. Lines added after this point stay in the list, where
        // PreencherDadoAutomaticamente looks for answers.
        const QStringList linhas = ParametrosAdicionais.linhas();
        ParametrosAdicionais.Clear();
        for (const QString& l : linhas)
            AdicionarParametro(l);
        for (const QString& l : parametrosAdicionaisTransacao)
            AdicionarParametro(l);
    } catch (const EZUDaTEFErro& e) {
        EstornarTransacaoEmAndamento();
        GerarErro(e.mensagem());
    }
}

// Sends the data that goes with every transaction: who the application is, what it can do and its
// language. The QR code preference is sent only for the checkout ("2") or the pin-pad ("1"); with
// any other setting the parameter is left out.
void TZUDaTEFPGWebAPI::AdicionarDadosObrigatorios()
{
    GravarLog(QStringLiteral("TZUDaTEFPGWebAPI.AdicionarDadosObrigatorios"));
    AdicionarParametro(pw::INFO_AUTNAME, m_nomeAplicacao);
    AdicionarParametro(pw::INFO_AUTVER, m_versaoAplicacao);
    AdicionarParametro(pw::INFO_AUTDEV, m_softwareHouse);
    AdicionarParametro(pw::INFO_AUTCAP, QString::number(CapacidadesAutomacao()));
    AdicionarParametro(pw::INFO_MERCHADDDATA4, QStringLiteral("ZUDaTEFPGWebAPI 1.0.1"));
    if (ExibicaoQRCode == TZUDaTEFPGWebAPIExibicaoQRCode::qreExibirNoCheckOut)
        AdicionarParametro(pw::INFO_DSPQRPREF, QStringLiteral("2"));
    else if (ExibicaoQRCode == TZUDaTEFPGWebAPIExibicaoQRCode::qreExibirNoPinPad)
        AdicionarParametro(pw::INFO_DSPQRPREF, QStringLiteral("1"));
    AdicionarParametro(pw::INFO_LANGUAGE, QString::number(Idioma));
}

void TZUDaTEFPGWebAPI::AdicionarParametro(quint16 iINFO, const QString& aValor)
{
    // The card number, its expiry and the passwords never reach the log.
    static const quint16 sigilosos[] = {pw::INFO_CARDFULLPAN, pw::INFO_CARDEXPDATE, pw::INFO_AUTHMNGTUSER,
                                        pw::INFO_AUTHTECHUSER};
    // Decides the masking by identifier alone, so callers of this form need not remember which
    // values are secret. A new secret identifier must be added to the list above.
    AdicionarParametro(iINFO, aValor, std::find(std::begin(sigilosos), std::end(sigilosos), iINFO) != std::end(sigilosos));
}

// The last step for each parameter, whichever form was called. The sigiloso argument changes only
// the log line, where a value of 16 characters appears as its length; the library receives the
// full value in Latin-1.
void TZUDaTEFPGWebAPI::AdicionarParametro(quint16 iINFO, const QString& aValor, bool sigiloso)
{
    VerificarCarregada();
    GravarLog(QStringLiteral("PW_iAddParam( ") + NomePWINFO(iINFO) + QStringLiteral(", ")
              + (sigiloso ? QStringLiteral("(%1 caracteres)").arg(aValor.size()) : aValor) + QStringLiteral(" )"));
    // Kept in a named variable so that the pointer given to the library stays valid during the
    // call.
    const QByteArray valor = aValor.toLatin1();
    const qint16 r = lib().PW_iAddParam(iINFO, valor.constData());
    GravarLog(QStringLiteral("  ") + NomePWRET(r));
    if (r == pw::RET_OK)
        return;
    if (r == pw::RET_INVPARAM)
        GerarErro(QStringLiteral("Valor %1 Inválido para parâmetro %2").arg(aValor, NomePWINFO(iINFO)));
    else if (r == pw::RET_NOTINST)
        GerarErro(QStringLiteral("É necessário efetuar uma transação de Instalação"));
    else if (r == pw::RET_TRNNOTINIT)
        GerarErro(QStringLiteral("Não foi iniciada uma Transação"));
    else if (r == pw::RET_DLLNOTINIT)
        GerarErro(QStringLiteral("Biblioteca PGWebLib não foi inicializada"));
    else
        GerarErro(ObterMensagemResultado());
}

// Takes a line such as "17=value". A line that cannot be split, or whose key is not a number from
// 0 to 65535, is skipped without an error. The range is tested before the cast because 65537 would
// otherwise wrap round to identifier 1.
void TZUDaTEFPGWebAPI::AdicionarParametro(const QString& aKeyValueStr)
{
    QString chave, valor;
    if (!SepararChaveValor(aKeyValueStr, chave, valor))
        return;
    bool ok = false;
    const int info = chave.trimmed().toInt(&ok);
    if (!ok || info < 0 || info > 65535)
        return;
    AdicionarParametro(static_cast<quint16>(info), valor);
}

// Leaves the pause to the application, which can keep its screen alive meanwhile. With no callback
// set it returns at once.
void TZUDaTEFPGWebAPI::aguardar(int milissegundos)
{
    if (Aguardar)
        Aguardar(milissegundos);
}

// Runs the opened transaction to its end and returns true only for RET_OK. The inner try turns an
// error raised by a capture or a callback into a message, which leads to the undo. The outer one
// covers errors raised during that treatment: it still reads the results and closes the
// transaction before passing the error on. Call IniciarTransacao first.
bool TZUDaTEFPGWebAPI::ExecutarTransacao()
{
    GravarLog(QStringLiteral("TZUDaTEFPGWebAPI.ExecutarTransacao"));
    VerificarCarregada();
    m_ultimoQRCode.clear();
    m_usouPinPad = false;
    qint16 retorno = pw::RET_CANCEL;
    QString erro;
    try {
        try {
            const QString processando = ObterInfo(pw::INFO_PROCESSMSG).trimmed();
            if (!processando.isEmpty())
                DoExibeMensagem(processando, TZUDaTEFPGWebAPITerminalMensagem::tmCliente, -1);
            std::vector<PW_GetData> capturas(11);
            retorno = pw::RET_OK;
            while (retorno == pw::RET_OK || retorno == pw::RET_NOTHING || retorno == pw::RET_MOREDATA) {
                // Set again on each round because the library overwrites it with the number of
                // items it wants. It is told 10 while the array holds 11, and the count is clamped
                // to that size before ObterDados walks the array.
                short quantidade = 10;
                GravarLog(QStringLiteral("PW_iExecTransac()"));
                const qint16 r = lib().PW_iExecTransac(capturas.data(), &quantidade);
                GravarLog(QStringLiteral("  ") + NomePWRET(r) + QStringLiteral(", NumParams: ") + QString::number(quantidade));
                retorno = r;
                // Three ways on: more data is asked for and the loop goes round with the answers,
                // nothing is ready and it tries again after 300 ms, or any other code, RET_OK
                // included, ends it. A capture that did not end in RET_OK puts its own code in
                // retorno, so a cancel fails the loop's test.
                if (r == pw::RET_MOREDATA) {
                    const qint16 obtido = ObterDados(capturas.data(), std::clamp<short>(quantidade, 0, 11));
                    // A capture that raised leaves the code of the last library call.
                    retorno = obtido == pw::RET_OK ? pw::RET_MOREDATA : obtido;
                    if (obtido == pw::RET_OK)
                        continue;
                } else if (r == pw::RET_NOTHING) {
                    aguardar(300);
                } else {
                    break;
                }
            }
            // An empty code tells the screen to take down the QR code still showing.
            if (!m_ultimoQRCode.isEmpty()) {
                m_ultimoQRCode.clear();
                DoExibeQRCode(QString());
            }
            switch (retorno) {
            case pw::RET_OK: break;
            case pw::RET_NOMANDATORY: erro = QStringLiteral("Parâmetros obrigatórios não informados"); break;
            case pw::RET_DLLNOTINIT: erro = QStringLiteral("Biblioteca PGWebLib não foi inicializada"); break;
            case pw::RET_NOTINST: erro = QStringLiteral("É necessário efetuar uma transação de Instalação"); break;
            case pw::RET_CANCEL: erro = ObterInfo(pw::INFO_CNCDSPMSG); break;
            case pw::RET_TRNNOTINIT: erro = QStringLiteral("Não foi iniciada uma Transação"); break;
            default: erro = ObterMensagemResultado(); break;
            }
        } catch (const EZUDaTEFErro& e) {
            erro = e.mensagem();
        } catch (const std::exception& e) {
            erro = QString::fromLocal8Bit(e.what());
        }
        if (!erro.trimmed().isEmpty()) {
            DoExibeMensagem(erro, TZUDaTEFPGWebAPITerminalMensagem::tmOperador, 5000);
            try {
                const QString pinpad = ObterInfo(pw::INFO_CNCPPMSG);
                if (!pinpad.isEmpty()) {
                    GravarLog(QStringLiteral("xPW_iPPDisplay( ") + pinpad + QStringLiteral(" )"));
                    const qint16 r = lib().PW_iPPDisplay(pinpad.toLatin1().constData());
                    GravarLog(QStringLiteral("  ") + NomePWRET(r));
                }
            } catch (const EZUDaTEFErro&) {
                // the pin-pad's cancellation text is a courtesy
            }
            // Must run before SetEmTransacao(false), since the undo checks that the transaction is
            // still open.
            EstornarTransacaoEmAndamento();
            // An error can arise after the library has already answered RET_OK, for instance in a
            // callback. The code is then changed so that the caller does not take a failed
            // transaction as approved.
            if (retorno == pw::RET_OK)
                retorno = pw::RET_INVCALL;
        }
    } catch (...) {
        ObterDadosDaTransacao();
        m_dadosDaTransacao.setValueInfo(pw::INFO_RET, QString::number(retorno));
        SetEmTransacao(false);
        throw;
    }
    // INFO_RET is added after the reading because that step empties the list first. The results
    // are also needed by TratarTransacaoPendente, which looks there for the references of the
    // pending transaction, and so it comes last.
    ObterDadosDaTransacao();
    m_dadosDaTransacao.setValueInfo(pw::INFO_RET, QString::number(retorno));
    SetEmTransacao(false);
    if (retorno == pw::RET_FROMHOSTPENDTRN)
        TratarTransacaoPendente();
    return retorno == pw::RET_OK;
}

// Asks the library for each known identifier from 2 to INFO_UNIQUEID, except INFO_PPINFO, and
// keeps those that answer RET_OK as "number=value" lines. The buffer is cleared on each turn so
// that a short value is not followed by the rest of a longer one.
void TZUDaTEFPGWebAPI::ObterDadosDaTransacao()
{
    GravarLog(QStringLiteral("TZUDaTEFPGWebAPI.ObterDadosDaTransacao"));
    VerificarCarregada();
    m_dadosDaTransacao.Clear();
    QString ocioso;
    QByteArray buffer(10240, '\0');
    for (const quint16 info : CodigosPWINFO()) {
        if (info < 2 || info > pw::INFO_UNIQUEID || info == pw::INFO_PPINFO)
            continue;
        buffer.fill('\0');
        if (lib().PW_iGetResult(info, buffer.data(), static_cast<unsigned int>(buffer.size())) != pw::RET_OK)
            continue;
        const QByteArray bruto(buffer.constData());
        const QString valor = EscaparValor(bruto);
        // Card data travels in the results; the log keeps none of it.
        const bool cartao = info == pw::INFO_CARDFULLPAN || info == pw::INFO_CARDEXPDATE;
        GravarLog(QStringLiteral("  ") + NomePWINFO(info) + QLatin1Char('=')
                  + (cartao ? QStringLiteral("(%1 caracteres)").arg(bruto.size()) : valor));
        m_dadosDaTransacao.Add(QString::number(info) + QLatin1Char('=') + valor);
        if (info == pw::INFO_IDLEPROCTIME)
            ocioso = valor;
    }
    // Scheduled only after the loop, because a time already past makes the idle processing run at
    // once, and that must not happen halfway through reading the results.
    if (!ocioso.isEmpty())
        AgendarProcessamentoOcioso(ocioso);
}

// Changes state only when the library is initialised and the value differs, so a repeated call
// does not clear the results again. Opening empties them; closing leaves them for the application
// to read, looks up the next idle time and sends an empty message to all the screens.
void TZUDaTEFPGWebAPI::SetEmTransacao(bool valor)
{
    if (!m_inicializada || valor == m_emTransacao)
        return;
    m_emTransacao = valor;
    if (valor) {
        m_dadosDaTransacao.Clear();
        m_usouPinPad = false;
        return;
    }
    try {
        AgendarProcessamentoOcioso();
    } catch (const EZUDaTEFErro&) {
        // the idle time is read again at the next transaction's end
    }
    DoExibeMensagem(QString(), TZUDaTEFPGWebAPITerminalMensagem::tmTodas, -1);
}

// Tells the library to confirm or undo a transaction, according to status. The five references
// identify it, so the transaction need not be the open one: the pending one is settled here after
// the current one has closed.
void TZUDaTEFPGWebAPI::FinalizarTransacao(quint32 status, const QString& reqNum, const QString& locRef,
                                          const QString& extRef, const QString& virtMerch, const QString& authSyst)
{
    VerificarCarregada();
    GravarLog(QStringLiteral("PW_iConfirmation( ") + NomePWCNF(status) + QStringLiteral(", ") + reqNum
              + QStringLiteral(", ") + locRef + QStringLiteral(", ") + extRef + QStringLiteral(", ") + virtMerch
              + QStringLiteral(", ") + authSyst + QStringLiteral(" ) "));
    // Named variables keep the five converted texts alive until the library call returns.
    const QByteArray a = reqNum.toLatin1(), b = locRef.toLatin1(), c = extRef.toLatin1(), d = virtMerch.toLatin1(),
                     e = authSyst.toLatin1();
    const qint16 r = lib().PW_iConfirmation(status, a.constData(), b.constData(), c.constData(), d.constData(),
                                            e.constData());
    GravarLog(QStringLiteral("  ") + NomePWRET(r));
    if (r == pw::RET_OK)
        return;
    if (r == pw::RET_NOTINST)
        GerarErro(QStringLiteral("É necessário efetuar uma transação de Instalação"));
    else if (r == pw::RET_DLLNOTINIT)
        GerarErro(QStringLiteral("Biblioteca PGWebLib não foi inicializada"));
    else if (r == pw::RET_INVALIDTRN)
        GerarErro(QStringLiteral(
            "A transação informada para confirmação não existe ou já foi confirmada anteriormente"));
    else
        GerarErro(ObterMensagemResultado());
}

// Undoes the open transaction, but only when the library reports that it awaits confirmation
// (INFO_CNFREQ equal to "1"). In any other case there is nothing to undo and it returns without an
// error. The references are read straight from the library because the results have not been
// collected at this point.
void TZUDaTEFPGWebAPI::EstornarTransacaoEmAndamento()
{
    GravarLog(QStringLiteral("TZUDaTEFPGWebAPI.EstornarTransacaoEmAndamento"));
    if (!m_emTransacao || ObterInfo(pw::INFO_CNFREQ).trimmed() != QLatin1String("1"))
        return;
    const QString req = ObterInfo(pw::INFO_REQNUM).trimmed();
    const QString loc = ObterInfo(pw::INFO_AUTLOCREF).trimmed();
    const QString ext = ObterInfo(pw::INFO_AUTEXTREF).trimmed();
    const QString virt = ObterInfo(pw::INFO_VIRTMERCH).trimmed();
    const QString auth = ObterInfo(pw::INFO_AUTHSYST).trimmed();
    FinalizarTransacao(PWCNF_REV_ABORT, req, loc, ext, virt, auth);
}

// Prefers the value saved when the transaction ended and asks the library only when that is empty.
QString TZUDaTEFPGWebAPI::ObterDadoPendente(quint16 info)
{
    const QString v = m_dadosDaTransacao.ValueInfo(info);
    return v.isEmpty() ? ObterInfo(info).trimmed() : v;
}

// Settles a transaction the host still holds as pending. When the application set
// OnAvaliarTransacaoPendente, it receives the confirm status as a starting value and may change
// it; ConfirmarTransacoesPendentesNoHost is then not consulted. Without the callback, that setting
// picks between confirming and undoing.
void TZUDaTEFPGWebAPI::TratarTransacaoPendente()
{
    const QString auth = ObterDadoPendente(pw::INFO_PNDAUTHSYST);
    const QString virt = ObterDadoPendente(pw::INFO_PNDVIRTMERCH);
    const QString req = ObterDadoPendente(pw::INFO_PNDREQNUM);
    const QString loc = ObterDadoPendente(pw::INFO_PNDAUTLOCREF);
    const QString ext = ObterDadoPendente(pw::INFO_PNDAUTEXTREF);
    quint32 status = PWCNF_CNF_MANU_AUT;
    if (OnAvaliarTransacaoPendente)
        OnAvaliarTransacaoPendente(status, req, loc, ext, virt, auth);
    else if (!ConfirmarTransacoesPendentesNoHost)
        status = PWCNF_REV_MANU_AUT;
    // A callback that sets the status to 0 leaves the transaction pending.
    if (status > 0)
        FinalizarTransacao(status, req, loc, ext, virt, auth);
}

// Stops the pin-pad operation under way. Success is returned as RET_CANCEL, not RET_OK, so that
// the capture loops treat it as the user giving up and do not go on to the next item.
qint16 TZUDaTEFPGWebAPI::AbortarTransacao()
{
    VerificarCarregada();
    GravarLog(QStringLiteral("PW_iPPAbort"));
    const qint16 r = lib().PW_iPPAbort();
    GravarLog(QStringLiteral("  ") + NomePWRET(r));
    if (r == pw::RET_OK)
        return pw::RET_CANCEL;
    if (r == pw::RET_DLLNOTINIT)
        GerarErro(QStringLiteral("Biblioteca PGWebLib não foi inicializada"));
    else if (r == pw::RET_PPCOMERR)
        GerarErro(QStringLiteral("Falha na comunicação com o PIN-pad."));
    else
        GerarErro(ObterMensagemResultado());
    return r;
}

// The version is obtained by running a whole transaction of its own, once, and is then kept. The
// first call therefore fails if a transaction is open, and it replaces the results of the previous
// one, so read those before asking. An empty answer is not kept as final and the next call tries
// again.
QString TZUDaTEFPGWebAPI::VersaoLib()
{
    if (m_versaoLib.isEmpty()) {
        if (!m_inicializada)
            Inicializar();
        IniciarTransacao(pw::OPER_VERSION);
        (void)ExecutarTransacao();
        m_versaoLib = m_dadosDaTransacao.ValueInfo(pw::INFO_RESULTMSG);
    }
    return m_versaoLib;
}

// Plans when the library's idle processing must run. With no time given, a stored one still in the
// future is kept; otherwise the library is asked. An empty or unreadable time changes nothing.
void TZUDaTEFPGWebAPI::AgendarProcessamentoOcioso(const QString& quando)
{
    const QDateTime agora = QDateTime::currentDateTime();
    if (quando.isEmpty() && m_tempoOcioso.isValid() && m_tempoOcioso > agora)
        return;
    const QString texto = quando.isEmpty() ? ObterInfo(pw::INFO_IDLEPROCTIME).trimmed() : quando.trimmed();
    if (texto.isEmpty())
        return;
    // The time comes with a two-digit year, so the current century is put in front: "251231235900"
    // becomes 20251231235900, one minute before midnight on 31 December 2025.
    const QString seculo = QString::number(QDate::currentDate().year()).left(2);
    const QDateTime momento = QDateTime::fromString(seculo + texto, QStringLiteral("yyyyMMddHHmmss"));
    if (!momento.isValid())
        return;
    // A time already past runs the processing now. A new future time restarts the timer, with a
    // wait of at most 300000 ms: two hours ahead would be 7200000 and becomes five minutes, a
    // value that also fits the timer's int. A time equal to the stored one leaves the running
    // timer alone.
    if (momento <= agora) {
        ExecutarProcessamentoOcioso();
    } else if (momento != m_tempoOcioso) {
        m_timerOcioso.stop();
        m_timerOcioso.setInterval(static_cast<int>(std::min<qint64>(agora.msecsTo(momento), 300000)));
        m_timerOcioso.start();
    }
    m_tempoOcioso = momento;
}

// The timer is stopped first, so it stays stopped even when the library is not initialised. The
// result is only logged: a failure here raises no error.
void TZUDaTEFPGWebAPI::ExecutarProcessamentoOcioso()
{
    m_timerOcioso.stop();
    if (!m_inicializada)
        return;
    GravarLog(QStringLiteral("PW_iIdleProc"));
    const qint16 r = lib().PW_iIdleProc();
    GravarLog(QStringLiteral("  ") + NomePWRET(r));
}

} // namespace kiv::payments::tef::paygo
