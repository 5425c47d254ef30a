/*
 * Turns raw input into the text or number a PIX record stores, and refuses bad values. Document,
 * e-mail and state values are first reduced to a plain form, then handed to a check that answers a
 * message. exigir turns a non-empty message into EZUDaPixException, so a refused value is not
 * returned to the caller. The isBacen flag switches the txid and end-to-end checks on.
 */
#include "payments/pix/ZUDaPIXRegras.h"

#include "fiscal/base/TZUDaValidador.h"
#include "payments/pix/ZUDaPIXUtil.h"

namespace kiv::payments::pix::regras {

std::vector<MemberDef> operator+(std::vector<MemberDef> a, const std::vector<MemberDef>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

QString alfanumericoMaiusculo(const QString& v)
{
    QString out;
    for (QChar c : v)
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            out += c.toUpper();
    return out;
}

void exigir(const QString& mensagem)
{
    if (!mensagem.isEmpty())
        throw EZUDaPixException(mensagem);
}

QString regraCpf(const QString& v, bool)
{
    const QString s = alfanumericoMaiusculo(v);
    if (!s.isEmpty())
        exigir(fiscal::ValidarCPF(s));
    return s;
}

QString regraCnpj(const QString& v, bool)
{
    const QString s = alfanumericoMaiusculo(v);
    if (!s.isEmpty())
        exigir(fiscal::ValidarCNPJ(s));
    return s;
}

QString regraEmail(const QString& v, bool)
{
    const QString s = v.trimmed();
    if (!s.isEmpty())
        exigir(fiscal::ValidarEmails(s));
    return s;
}

QString regraUf(const QString& v, bool)
{
    const QString s = v.trimmed().toUpper();
    if (!s.isEmpty())
        exigir(fiscal::ValidarUF(s));
    return s;
}

QString regraCep(const QString& v, bool)
{
    const QString s = alfanumericoMaiusculo(v);
    // "1310-100" arrives here as "1310100" and becomes "01310100"; longer text keeps its first 8
    // characters. Empty stays empty instead of turning into eight zeros.
    return s.isEmpty() ? s : s.rightJustified(8, u'0', true).left(8);
}

QString regraChave(const QString& v, bool)
{
    // An empty key is refused too, since it matches no key kind; the text returned is the
    // untrimmed input.
    exigir(ValidarChavePix(v));
    return v;
}

QString regraTxId(const QString& v, bool isBacen)
{
    const QString s = v.trimmed();
    if (isBacen && !s.isEmpty())
        exigir(ValidarTxIdPix(s, 35, 26));
    return s;
}

QString aparado(const QString& v, bool) { return v.trimmed(); }

qint64 regraRevisao(qint64 v) { return v < 0 ? 0 : v; }

qint64 regraIspb(qint64 v)
{
    exigir(ValidarCodigoISPB(v));
    return v;
}

QString regraTxIdCurta(const QString& v, bool isBacen)
{
    const QString s = v.trimmed();
    if (isBacen && !s.isEmpty())
        exigir(ValidarTxIdPix(s, 35, 1));
    return s;
}

QString regraTxIdPix(const QString& v, bool isBacen)
{
    // Compared before trimming: with isBacen, " ***" goes on to regraTxId and is refused as
    // shorter than 26.
    if (v == u"***")
        return {};
    return regraTxId(v, isBacen);
}

QString regraEndToEnd(const QString& v, bool isBacen)
{
    if (isBacen)
        exigir(ValidarEndToEndIdPix(v));
    return v;
}

} // namespace kiv::payments::pix::regras
