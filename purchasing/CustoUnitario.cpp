#include "purchasing/CustoUnitario.h"

namespace kiv::purchasing {

namespace {

bool naoEh(const QString& valor) { return valor.trimmed().compare(QLatin1String("NAO"), Qt::CaseInsensitive) != 0; }

} // namespace

RegrasCusto RegrasCusto::daEmpresa(const QString& icmsEntrada, const QString& ipiEntrada, const QString& stEntrada,
                                   const QString& pisCofinsEntrada, const Decimal& aliqPisPasep,
                                   const Decimal& aliqCofins)
{
    return RegrasCusto{.icmsNoCusto = naoEh(icmsEntrada),
                       .ipiNoCusto = naoEh(ipiEntrada),
                       .stNoCusto = naoEh(stEntrada),
                       .pisCofinsNoCusto = naoEh(pisCofinsEntrada),
                       .aliqPis = aliqPisPasep,
                       .aliqCofins = aliqCofins};
}

ValorCusto custoUnitario(const ItemCusto& item, const RegrasCusto& regras)
{
    if (item.qcom.isZero())
        return {std::nullopt, kQuantidadeZero};
    if (item.multiplo.isZero())
        return {std::nullopt, kMultiploZero};
    // Every term is per own unit, so the grid (qcom and multiplo) and the cost analysis (qtde_real)
    // give the same figure; the credits too, or a box of 12 would take 12 units' credit off one.
    const Decimal q = item.qcom * item.multiplo;
    const auto porUnidade = [&q](const Decimal& total) { return total / q; };

    Decimal custo = item.valorReal + porUnidade(item.vseg) + porUnidade(item.difal) + porUnidade(item.vfrete)
        + porUnidade(item.voutro) - porUnidade(item.vdesc);
    if (!regras.icmsNoCusto) {
        // DIFAL is ICMS as well: credited ICMS takes it out of the cost again.
        custo -= porUnidade(item.vicms);
        custo -= porUnidade(item.difal);
    }
    if (!regras.pisCofinsNoCusto) {
        const Decimal base = item.vprod - item.vicms;
        custo -= porUnidade(regras.aliqPis / 100 * base).round(2);
        custo -= porUnidade(regras.aliqCofins / 100 * base).round(2);
    }
    if (regras.ipiNoCusto)
        custo += porUnidade(item.vipi);
    if (regras.stNoCusto)
        custo += porUnidade(item.vicmsst);
    return {custo, {}};
}

ValorCusto markupSobreCusto(const Decimal& preco, const Decimal& custo)
{
    if (custo.isZero())
        return {std::nullopt, kCustoZero};
    return {(preco / custo - 1) * 100, {}};
}

} // namespace kiv::purchasing
