/*
 * Turns a stored PayKit response into payment properties, and holds the escaping that lets a
 * receipt with line breaks sit in one text line. ConteudoToProperty reads lines numbered 899: a
 * few go to ProcessarTipoInterno, 300 holds the escaped receipt and 200 the JSON log. The plain
 * lines are processed first, so that what they supply is in place when the log is read. Confirmar
 * is settled in two steps, first by the presence of a receipt and at the end by the control
 * number.
 */
#include "payments/tef/paykit/TZUDaTEFRespPayKit.h"

#include "platform/text/Numbers.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace kiv::payments::tef::paykit {

QString EscaparTexto(const QString& texto)
{
    QString r;
    for (const char c : texto.toLatin1()) {
        const auto b = static_cast<unsigned char>(c);
        // The backslash is escaped too, or a receipt that already holds "\x41" would come back as
        // "A". A line feed becomes "\x0A". toUpper covers only the two digits, so the "x" stays
        // lower case as DesescaparTexto expects.
        if (b < 32 || b > 127 || c == '\\')
            r += QStringLiteral("\\x") + QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
        else
            r += QLatin1Char(c);
    }
    return r;
}

QString DesescaparTexto(const QString& texto)
{
    QByteArray r;
    const QByteArray t = texto.toLatin1();
    for (qsizetype i = 0; i < t.size(); ++i) {
        // An escape needs four characters, hence i + 3 < size; a shorter tail is copied as it
        // stands.
        if (t.at(i) == '\\' && i + 3 < t.size() && t.at(i + 1) == 'x') {
            bool ok = false;
            const int b = t.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                r.append(static_cast<char>(b));
                // Three here and one from the loop step over the four characters. When the digits
                // are not hexadecimal, the backslash is copied and the rest follows as ordinary
                // text.
                i += 3;
                continue;
            }
        }
        r.append(t.at(i));
    }
    return QString::fromLatin1(r);
}

namespace {

QString texto(const QJsonObject& o, const char* nome)
{
    const QJsonValue v = o.value(QLatin1String(nome));
    if (v.isString())
        return v.toString();
    // The log may carry a field as a number or as text; both end up as text here. A missing key or
    // another kind of value gives an empty string.
    if (v.isDouble())
        return QString::number(v.toInteger());
    return {};
}

qint64 inteiro(const QJsonObject& o, const char* nome)
{
    const QJsonValue v = o.value(QLatin1String(nome));
    if (v.isDouble())
        return v.toInteger();
    return platform::longOrZero(v.toString());
}

} // namespace

void TZUDaTEFRespPayKit::ConteudoToProperty()
{
    TZUDaTEFArquivo& c = Conteudo();
    for (int i = 0; i < c.Count(); ++i) {
        TZUDaTEFLinha l;
        l.setLinha(c.linhas().at(i));
        // Only these three sequences are passed on; the receipt (300) and the log (200) are read
        // separately below.
        if (l.Identificacao() == 899 && (l.Sequencia() == 1 || l.Sequencia() == 100 || l.Sequencia() == 102))
            ProcessarTipoInterno(l);
    }
    // An absent line reads as a blank.
    const QString comprovante = c.AchaLinha(899, 300) < 0 ? QString() : DesescaparTexto(LeInformacao(899, 300).AsString());
    ImagemComprovante1aVia.clear();
    ImagemComprovante2aVia.clear();
    if (!comprovante.isEmpty()) {
        QStringList linhas = comprovante.split(QLatin1Char('\n'));
        for (QString& s : linhas)
            if (s.endsWith(QLatin1Char('\r')))
                s.chop(1);
        // The text may hold two copies of the receipt one after the other. The second is taken to
        // start where the first line appears again: lines A, B, C, A, B, C give corte = 3, so each
        // copy gets three lines. With no repetition the whole text is the first copy.
        const QString primeira = linhas.first();
        int corte = -1;
        for (int i = 1; i < linhas.size(); ++i)
            if (linhas.at(i) == primeira) {
                corte = i;
                break;
            }
        ImagemComprovante1aVia = corte < 0 ? linhas : linhas.mid(0, corte);
        if (corte >= 0)
            ImagemComprovante2aVia = linhas.mid(corte);
        while (!ImagemComprovante1aVia.isEmpty() && ImagemComprovante1aVia.last().trimmed().isEmpty())
            ImagemComprovante1aVia.removeLast();
        // Runs after the blank tail is removed, so a single receipt serves as both copies in its
        // trimmed form.
        if (ImagemComprovante2aVia.isEmpty())
            ImagemComprovante2aVia = ImagemComprovante1aVia;
    }
    QtdLinhasComprovante = static_cast<int>(std::max(ImagemComprovante1aVia.size(), ImagemComprovante2aVia.size()));
    Confirmar = !comprovante.isEmpty();

    const QJsonDocument doc = QJsonDocument::fromJson(LeInformacao(899, 200).AsString().trimmed().toUtf8());
    const QJsonObject log = doc.object().value(QStringLiteral("LogTransacao")).toObject();
    // Text that is not valid JSON gives an empty document, so this test fails and the properties
    // filled from the log keep their earlier values.
    if (doc.object().value(QStringLiteral("LogTransacao")).isObject()) {
        NFCeSAT.CNPJCredenciadora = texto(log, "CNPJRedeAdquirente");
        NFCeSAT.DataExpiracao = texto(log, "VencimentoCartao");
        NFCeSAT.DonoCartao = texto(log, "NomePortador");
        setPAN(texto(log, "NumeroCartao"));
        const QString tipo = texto(log, "TipoRegistro").toUpper();
        Debito = tipo == QLatin1String("CDB");
        Credito = tipo == QLatin1String("CCR");
        Voucher = tipo == QLatin1String("CCV");
        // Time comes first: "143015" and "2512" join to "1430152512", read as 14:30:15 on day 25
        // of month 12. Without a full four-digit year, that is under 14 characters, the current
        // year is used. An invalid date or time leaves both timestamps untouched.
        QString dh = texto(log, "Hora") + texto(log, "Data");
        if (dh.size() >= 10) {
            bool ok = false;
            int ano = dh.mid(10, 4).toInt(&ok);
            if (!ok || dh.size() < 14)
                ano = QDate::currentDate().year();
            const QDate d(ano, dh.mid(8, 2).toInt(), dh.mid(6, 2).toInt());
            const QTime t(dh.mid(0, 2).toInt(), dh.mid(2, 2).toInt(), dh.mid(4, 2).toInt());
            if (d.isValid() && t.isValid()) {
                DataHoraTransacaoHost = QDateTime(d, t);
                DataHoraTransacaoLocal = DataHoraTransacaoHost;
            }
        }
        const QString op = texto(log, "TipoOperacao");
        // The empty code is excluded before contains(), which is true for an empty text; otherwise
        // a log with no operation type would count as instalments.
        if (op == QLatin1String("PD"))
            TipoOperacao = TZUDaTEFRespTipoOperacao::opPreDatado;
        else if (!op.isEmpty() && QStringLiteral("FL,FA,PC,PS").contains(op))
            TipoOperacao = TZUDaTEFRespTipoOperacao::opParcelado;
        else
            TipoOperacao = TZUDaTEFRespTipoOperacao::opAvista;
        ParceladoPor = op == QLatin1String("FA") ? TZUDaTEFRespParceladoPor::parcADM : TZUDaTEFRespParceladoPor::parcLoja;
        (void)AceitarParcelas(inteiro(log, "NumeroParcelas"));
        Digitado = texto(log, "TipoColetaCartao") == QLatin1String("1");
        // Amounts arrive in whole cents: 1050 becomes 10.50.
        Desconto = Decimal(inteiro(log, "ValorDesconto")) / Decimal(100);
        // A number or an absent field skips this check. Text must convert to a whole number:
        // "1050" passes, while "12,50" is handed to RecusarValor, as is "?" for a value that is
        // not text at all.
        if (const QJsonValue v = log.value(QLatin1String("ValorFinal")); v.isString() || v.isBool() || v.isObject() || v.isArray()) {
            bool ok = false;
            (void)v.toString().trimmed().toLongLong(&ok);
            if (!ok)
                RecusarValor(v.isString() ? v.toString() : QStringLiteral("?"));
        }
        ValorTotal = Decimal(inteiro(log, "ValorFinal")) / Decimal(100);
        TaxaServico = Decimal(inteiro(log, "ValorTaxaServico")) / Decimal(100);
        CodigoBandeiraPadrao = texto(log, "CodigoBandeira");
        CodigoRedeAutorizada = texto(log, "CodigoOperadora");
        NomeAdministradora = texto(log, "NomeOperadora");
        CodigoPSP = texto(log, "CodigoPSP");
        EndToEndID = texto(log, "IdEndToEnd");
        // The sale identifier stored with the response (899-102) is what a restart asks about; the
        // library's coupon number, the identifier cut to six digits, only fills in when it is missing.
        if (DocumentoVinculado.isEmpty())
            DocumentoVinculado = texto(log, "NumeroCupom");
        NSU = texto(log, "NumeroAutorizacaoRede");
        Finalizacao = texto(log, "NumeroControle");
        NSU_TEF = Finalizacao;
        Sucesso = inteiro(log, "CodigoResposta") == 0;
    }
    // Stands outside the log block because it must override the value set from the receipt, even
    // when no log was read.
    if (Finalizacao == QLatin1String("999999"))
        Confirmar = false;
}

} // namespace kiv::payments::tef::paykit
