/*
 * Turns the text typed for a manual invoice item into column values, or into a refusal that
 * carries a message and usually the field to focus. Amounts go through one parser, which the
 * display formatter shares. The item builder runs its checks in a fixed order and returns at the
 * first failure, so columns are filled only once they have all passed. It writes nothing itself:
 * the caller receives the columns and, for an invoice without one, the natop to set.
 */
#include "purchasing/custos/ItemManualNf.h"
#include "platform/db/RowValues.h"

namespace kiv::purchasing::custos {

using platform::db::intOfText;
std::optional<Decimal> leValor(const QString& texto)
{
    // Thousands dots go before parsing, so "1.234,50" is read as 1234,50; a failed parse becomes
    // an empty result, so callers need no exception handling.
    QString t = texto.trimmed();
    t.remove(QLatin1Char('.'));
    if (t.isEmpty())
        return std::nullopt;
    try {
        return Decimal::parse(t, QLatin1Char(','));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QString formataValor(const QString& texto)
{
    const Decimal v = leValor(texto).value_or(Decimal());
    return v.round(2).format(u"#,##0.00");
}

QString avisoCfop(const QString& cfop, bool existe)
{
    if (cfop.size() != 4)
        return QStringLiteral("CFOP Inválido");
    return existe ? QString() : QStringLiteral("CFOP não localizado");
}

namespace {

bool codigoAjuste(const QString& cfop)
{
    return cfop.startsWith(QLatin1Char('4')) || cfop.startsWith(QLatin1Char('8'));
}

} // namespace

ResultadoItemManual montaItemManual(const EntradaItemManual& e, const std::function<QString(const QString&)>& converte)
{
    ResultadoItemManual r;
    const QString cfop = e.cfop.trimmed();
    if (cfop.isEmpty()) {
        r.mensagem = QStringLiteral("Próduto inválido CFOP vazio");
        r.foco = FocoItem::Cfop;
        return r;
    }
    const auto qtdeLida = leValor(e.qtde);
    if (!qtdeLida || qtdeLida->isZero()) {
        r.mensagem = QStringLiteral("Campo qtde obrigatorio");
        r.foco = FocoItem::Qtde;
        return r;
    }
    // A code that names no movement type says nothing of its price: it is not taken.
    if (!e.movimento) {
        r.mensagem = QStringLiteral("CFOP não localizado");
        r.alerta = true;
        r.foco = FocoItem::Cfop;
        return r;
    }
    const bool comPreco = e.movimento->informaPreco;
    // A blank or unreadable price counts as 0, so it is refused below when the movement type
    // requires a price.
    const Decimal preco = leValor(e.preco).value_or(Decimal());
    if (comPreco && preco.isZero()) {
        r.mensagem = QStringLiteral("Campo preço obrigatorio");
        r.foco = FocoItem::Preco;
        return r;
    }
    if (!comPreco && !preco.isZero()) {
        r.mensagem = QStringLiteral("Campo preço não pode ser informado");
        r.foco = FocoItem::Preco;
        return r;
    }
    // The invoice's first item decides its natop; later items must fall on the same side, where
    // any natop other than "AJUSTE" counts as entry. r.natop stays empty in that case.
    const bool ajuste = codigoAjuste(cfop);
    const QString natop = e.natopNota.trimmed();
    if (natop.isEmpty()) {
        r.natop = ajuste ? QStringLiteral("AJUSTE") : QStringLiteral("ENTRADA");
    } else if (ajuste != (natop == QLatin1String("AJUSTE"))) {
        r.mensagem = QStringLiteral("CFOP de entrada não pode ser lançado junto com CFOP de ajuste");
        r.alerta = true;
        return r;
    }

    const Decimal qtde = *qtdeLida;
    // Conversion comes after every refusal, so a rejected item never triggers the converter's own
    // message. For example, 1102 is kept and 5102 is converted.
    const QString cfopItem = cfop.toInt() <= 5000 ? cfop : converte(cfop);
    // With a price the multiple is at least 1, which keeps the valor_real division below from
    // dividing by zero. Quantity 2, price 12 and multiple 6 give qtde_real 12, vprod 24 and
    // valor_real 2. Without a price, 0 is stored and qtde_real is the typed quantity.
    const int multiplo = comPreco ? (e.multiploEntrada > 0 ? e.multiploEntrada : 1) : 0;
    auto& c = r.colunas;
    c = {{QStringLiteral("id_produto"), intOfText(e.idProduto)},
         {QStringLiteral("id_marca"), intOfText(e.idMarca)},
         {QStringLiteral("cfop"), cfopItem},
         {QStringLiteral("qcom"), qtde.toString()},
         {QStringLiteral("qtde_real"), (comPreco ? qtde * multiplo : qtde).toString()}};
    if (e.tipoEntradaNota == QLatin1String("MANUAL"))
        c.append({QStringLiteral("qtde_conferida"), qtde.toString()});
    for (const char* z : {"vfrete", "vseg", "vdesc", "i_vipi", "vicmsst", "voutro"})
        c.append({QString::fromLatin1(z), QStringLiteral("0")});
    const Decimal vuncom = comPreco ? preco : Decimal();
    c.append({QStringLiteral("vuncom"), vuncom.toString()});
    c.append({QStringLiteral("vuntrib"), vuncom.toString()});
    c.append({QStringLiteral("vprod"), (comPreco ? qtde * preco : Decimal()).toString()});
    c.append({QStringLiteral("multiplo"), multiplo});
    if (comPreco)
        c.append({QStringLiteral("preco_venda"), e.precoVarejo});
    c.append({QStringLiteral("valor_real"), (comPreco ? vuncom / multiplo : Decimal()).toString()});
    c.append({QStringLiteral("codigo_prod_fornec"), e.codigoFornecedor});
    c.append({QStringLiteral("ncm"), e.ncm});
    c.append({QStringLiteral("cean"), e.codigoBarras});
    c.append({QStringLiteral("ucom"), e.unidade});
    r.ok = true;
    return r;
}

} // namespace kiv::purchasing::custos
