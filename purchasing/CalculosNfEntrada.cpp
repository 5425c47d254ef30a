/*
 * Works on Decimal values passed in, with no database access and no state kept between calls.
 * Results are returned, except that ratear rewrites its item list in place. Shares are rounded to
 * cents one by one, so both spreading functions compare their sum with the amount and put the
 * difference on one item: rateioPorValor on the last, ratear on the first and for freight alone.
 */
#include "purchasing/CalculosNfEntrada.h"

#include <QDate>

namespace kiv::purchasing {

StPresumido stPresumido(const Decimal& base, const Decimal& vipi, const Decimal& margem, const Decimal& aliquotaInterna,
                        const Decimal& vicms)
{
    // With base 100, IPI 10, margin 40, internal rate 18 and own ICMS 12, b is 110, vbcst is
    // 154.00 and vicmsst is 27.72 - 12 = 15.72.
    const Decimal b = base + vipi;
    StPresumido r;
    r.vbcst = (b + margem * b / 100).round(2);
    r.vicmsst = (aliquotaInterna * r.vbcst / 100).round(2) - vicms;
    return r;
}

QString colunaMargem(const std::optional<Decimal>& aliquota)
{
    if (aliquota && *aliquota == Decimal(12))
        return QStringLiteral("saida_12");
    if (aliquota && *aliquota == Decimal(7))
        return QStringLiteral("saida_7");
    return QStringLiteral("saida_4");
}

Decimal difal(const Decimal& vbc, const Decimal& picms, const Decimal& nominal, const Decimal& aliquotaInterna)
{
    if (picms != nominal)
        return {};
    const Decimal d = aliquotaInterna - nominal;
    if (d <= Decimal())
        return {};
    return (vbc * d / 100).round(2);
}

std::optional<QList<Decimal>> rateioPorValor(const Decimal& montante, const QList<ValorItem>& itens)
{
    Decimal soma;
    for (const auto& i : itens)
        soma += i.valor * i.quantidade;
    // Leaving here for an empty list also keeps partes.last() below from running on a list without
    // elements.
    if (soma <= Decimal() || itens.isEmpty())
        return std::nullopt;
    const Decimal p = montante / soma * 100;
    QList<Decimal> partes;
    Decimal total;
    for (const auto& i : itens) {
        partes << (i.valor * i.quantidade * p / 100).round(2);
        total += partes.last();
    }
    // 100 over three items worth 10 each gives 33.33 three times, 99.99 in total, so the last
    // share becomes 33.34.
    partes.last() += montante - total;
    return partes;
}

void ratear(QList<ItemRateio>& itens, const TotaisRateio& nf)
{
    Decimal somaFrete;
    for (auto& i : itens) {
        if (!i.informaPreco)
            continue;
        i.vprod = i.qtdeReal * i.valorReal;
        // An invoice without products has nothing to spread by; the items keep their shares.
        if (nf.vprod.isZero())
            continue;
        const Decimal parte = i.vprod / nf.vprod * 100;
        i.vfrete = (nf.vfrete * parte / 100).round(2);
        i.vseg = (nf.vseg * parte / 100).round(2);
        i.voutro = (nf.voutro * parte / 100).round(2);
    }
    // Items skipped above count here with the freight they already had, so after the correction
    // the freights of the whole list add up to nf.vfrete.
    for (const auto& i : itens)
        somaFrete += i.vfrete;
    if (!itens.isEmpty() && !nf.vprod.isZero() && nf.vfrete != somaFrete)
        itens.first().vfrete += nf.vfrete - somaFrete;
}

Decimal totalNf(const TotaisNf& t)
{
    return t.vfrete + t.vprod + t.vseg + t.voutro + t.vipi + t.vst - t.vdesc;
}

std::optional<QString> percentualFrete(const std::optional<Decimal>& frete, const Decimal& freteAnterior,
                                       const Decimal& vnf)
{
    if (!frete)
        return std::nullopt;
    // The divisor is the invoice without its freight: with 40 before the edit, 50 now and vnf
    // still 1040, it is 1000 and the label reads 5%.
    const Decimal f0 = freteAnterior > Decimal() ? freteAnterior : *frete;
    const Decimal divisor = vnf - f0;
    if (divisor.isZero())
        return QStringLiteral("0%");
    return (*frete * 100 / divisor).round(2).normalized().toString(QLatin1Char(',')) + QStringLiteral("%");
}

QString documentoNormalizado(const QString& documento)
{
    // letters stay: the alphanumeric CNPJ
    QString r;
    for (const QChar c : documento)
        if (c.isLetterOrNumber())
            r += c.toUpper();
    return r;
}

QString chaveNua(const QString& chave)
{
    QString t = chave.trimmed();
    // The prefix has to go first, because documentoNormalizado keeps letters and would leave it in
    // the key.
    if (t.startsWith(QLatin1String("NFe"), Qt::CaseInsensitive))
        t = t.mid(3);
    return documentoNormalizado(t);
}

int diasFatura(const QDate& emissao, const QDate& vencimento)
{
    if (!emissao.isValid() || !vencimento.isValid())
        return 0;
    return int(std::max<qint64>(0, emissao.daysTo(vencimento)));
}

} // namespace kiv::purchasing
