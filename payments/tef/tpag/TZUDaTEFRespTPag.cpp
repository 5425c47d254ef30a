/*
 * Turns the name=value lines of a card operation into the properties of a response. SetStrings
 * replaces the stored content with the new lines and then calls ConteudoToProperty, which walks
 * that content and fills one property group per key. Since the properties are derived from the
 * stored content alone, ConteudoToProperty can run again on the same content without the original
 * lines. Receipt text is judged last and has the final word on success.
 */
#include "payments/tef/tpag/TZUDaTEFRespTPag.h"

namespace kiv::payments::tef::tpag {

namespace {

// Built on the first call and kept for the life of the program. Three of the names, reasonUndo,
// printReceipt and ret, have no branch of their own in ConteudoToProperty, so their lines go on to
// ProcessarTipoInterno.
const QStringList& nomes()
{
    static const QStringList n{QStringLiteral("msgError"),        QStringLiteral("msgSuccess"),
                               QStringLiteral("nsuRequest"),      QStringLiteral("amount"),
                               QStringLiteral("typeTransaction"), QStringLiteral("installments"),
                               QStringLiteral("transactionStatus"), QStringLiteral("date"),
                               QStringLiteral("nsuResponse"),     QStringLiteral("reasonUndo"),
                               QStringLiteral("transactionReceipt"), QStringLiteral("brand"),
                               QStringLiteral("authentication"),  QStringLiteral("entryMode"),
                               QStringLiteral("merchantCode"),    QStringLiteral("nsuAcquirer"),
                               QStringLiteral("authAcquirer"),    QStringLiteral("printReceipt"),
                               QStringLiteral("panMasked"),       QStringLiteral("ret")};
    return n;
}

} // namespace

// The match is exact and case-sensitive, so "Amount" is not accepted for "amount".
bool TZUDaTEFRespTPag::ChaveLivreValida(const QString& chave) const
{
    return nomes().contains(chave);
}

void TZUDaTEFRespTPag::SetStrings(const QStringList& linhas)
{
    Clear();
    for (const QString& l : linhas) {
        // Only the first '=' separates, so a value may hold more of them: "msgError=a=b" gives the
        // name msgError and the value "a=b". Lines without '=' are skipped.
        const int p = l.indexOf(QLatin1Char('='));
        if (p < 0)
            continue;
        const QString nome = l.left(p);
        QString valor = l.mid(p + 1);
        // The card number is only ever held masked.
        if (nome == QLatin1String("panMasked"))
            valor = mascararPAN(valor);
        Conteudo().GravaInformacao(nome, valor);
    }
    ConteudoToProperty();
}

// Reads the stored lines, which carry " = " between name and value, unlike the bare '=' that
// SetStrings receives. A branch ending in continue has dealt with its line completely.
void TZUDaTEFRespTPag::ConteudoToProperty()
{
    // Cleared first because a key may be absent from the content, and its property would otherwise
    // keep the value of an earlier reading.
    ImagemComprovante1aVia.clear();
    ImagemComprovante2aVia.clear();
    Debito = Credito = Digitado = false;
    TaxaServico = Decimal();
    DataHoraTransacaoCancelada = QDateTime();
    DataHoraTransacaoLocal = QDateTime();
    const QString separador = QStringLiteral(" = ");
    const QStringList linhas = Conteudo().linhas();
    for (const QString& linha : linhas) {
        const int p = linha.indexOf(separador);
        if (p < 0)
            continue;
        const QString chave = linha.left(p);
        const QString valor = linha.mid(p + separador.size());
        const TZUDaInformacao info(valor);
        if (chave == QLatin1String("msgError")) {
            TextoEspecialOperador = valor;
        } else if (chave == QLatin1String("msgSuccess")) {
            TextoEspecialOperador = valor;
            TextoEspecialCliente = valor;
        } else if (chave == QLatin1String("nsuRequest")) {
            Trailer = valor;
            continue;
        } else if (chave == QLatin1String("amount")) {
            bool ok = false;
            (void)valor.trimmed().toLongLong(&ok);
            // Text that is neither a whole number nor blank is reported through RecusarValor, so
            // that "10,50" does not pass silently for an amount.
            if (!ok && !valor.trimmed().isEmpty())
                RecusarValor(valor);
            // The amount arrives in hundredths: "1050" becomes 10.50.
            ValorTotal = Decimal(info.AsInteger()) / Decimal(100);
            continue;
        } else if (chave == QLatin1String("typeTransaction")) {
            // Upper-cased before comparing, so "credit" and "CREDIT" set the same flag; any other
            // word leaves all three flags false.
            ModalidadePagto = valor.toUpper();
            Credito = ModalidadePagto == QLatin1String("CREDIT");
            Debito = ModalidadePagto == QLatin1String("DEBIT");
            Voucher = ModalidadePagto == QLatin1String("VOUCHER");
            continue;
        } else if (chave == QLatin1String("installments")) {
            (void)AceitarParcelas(info.AsInteger());
            continue;
        } else if (chave == QLatin1String("transactionStatus")) {
            StatusTransacao = valor;
            bool ok = false;
            const int s = valor.trimmed().toInt(&ok);
            // Only the numbers 0 and 7 count as success; text that is not a number counts as
            // failure.
            Sucesso = ok && (s == 0 || s == 7);
            continue;
        } else if (chave == QLatin1String("date")) {
            DataHoraTransacaoHost = info.AsTimeStampSQL();
            continue;
        } else if (chave == QLatin1String("nsuResponse")) {
            // One value serves as both the TEF number and the finalization code, while NSU is
            // filled from nsuAcquirer.
            NSU_TEF = valor;
            Finalizacao = valor;
            continue;
        } else if (chave == QLatin1String("transactionReceipt")) {
            // The receipt comes as one line with '@' for each line break: "A@B" gives a customer
            // copy of "VIA CLIENTE", "A", "B" and a second copy with its own heading. Text
            // starting with REIMPRESSAO is taken as it stands and fills the first copy only.
            QString t = valor;
            t.replace(QLatin1Char('@'), QLatin1Char('\n'));
            if (!t.startsWith(QLatin1String("REIMPRESSAO"))) {
                ImagemComprovante1aVia = QString(QStringLiteral("VIA CLIENTE\n") + t).split(QLatin1Char('\n'));
                ImagemComprovante2aVia = QString(QStringLiteral("VIA ESTABELECIMENTO\n") + t).split(QLatin1Char('\n'));
            } else {
                ImagemComprovante1aVia = t.split(QLatin1Char('\n'));
            }
            continue;
        } else if (chave == QLatin1String("brand")) {
            Rede = valor;
            continue;
        } else if (chave == QLatin1String("authentication")) {
            Autenticacao = valor;
            continue;
        } else if (chave == QLatin1String("entryMode")) {
            TipoTransacao = static_cast<int>(info.AsInteger());
            continue;
        } else if (chave == QLatin1String("merchantCode")) {
            // The sale's own identifier, once stored with the response, stays what a restart checks.
            if (Conteudo().AchaLinha(899, 102) < 0)
                DocumentoVinculado = valor;
            continue;
        } else if (chave == QLatin1String("nsuAcquirer")) {
            NSU = valor;
            continue;
        } else if (chave == QLatin1String("authAcquirer")) {
            CodigoAutorizacaoTransacao = valor;
            continue;
        } else if (chave == QLatin1String("panMasked")) {
            setPAN(valor);
            continue;
        }
        // Reached by keys without a branch, and also by msgError and msgSuccess, which set their
        // texts above but do not end the pass.
        TZUDaTEFLinha l;
        l.setLinha(linha);
        ProcessarTipoInterno(l);
    }
    // Done after the loop so that a receipt prevails over transactionStatus wherever that line
    // stood. The longer copy gives the line count, and any receipt at all marks the response as
    // successful and to be confirmed.
    QtdLinhasComprovante = static_cast<int>(std::max(ImagemComprovante1aVia.size(), ImagemComprovante2aVia.size()));
    if (QtdLinhasComprovante > 0) {
        Confirmar = true;
        Sucesso = true;
    }
}

} // namespace kiv::payments::tef::tpag
