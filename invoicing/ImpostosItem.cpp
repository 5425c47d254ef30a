#include "invoicing/ImpostosItem.h"

#include "invoicing/Arredondamento.h"
#include "invoicing/CstCfop.h"

namespace kiv::invoicing {

namespace {

const QString kSim = QStringLiteral("SIM");
const QString kNao = QStringLiteral("NAO");

// In cents: the base is stored with two places, and the totals must add what is stored.
Decimal baseReduzida(const Decimal& valor, const Decimal& reducao)
{
    return reducao.sign() <= 0 ? valor : centavos(valor * (Decimal(100) - reducao) / Decimal(100));
}

} // namespace

void rateiaDespesas(const Rateio& r, const Decimal& produtos, QList<ItemImposto>& itens)
{
    if (itens.isEmpty())
        return;
    Decimal frete, seguro, outro;
    for (ItemImposto& it : itens) {
        if (produtos.isZero()) {
            it.vfrete = it.vseg = it.voutro = Decimal();
        } else {
            const Decimal parte = it.vprod / produtos * Decimal(100);
            it.vfrete = centavos(percentual(r.frete, parte));
            it.vseg = centavos(percentual(r.seguro, parte));
            it.voutro = centavos(percentual(r.outro, parte));
        }
        frete = frete + it.vfrete;
        seguro = seguro + it.vseg;
        outro = outro + it.voutro;
    }
    ItemImposto& ultimo = itens.last();
    ultimo.vfrete = centavos(ultimo.vfrete + (r.frete - frete));
    ultimo.vseg = centavos(ultimo.vseg + (r.seguro - seguro));
    ultimo.voutro = centavos(ultimo.voutro + (r.outro - outro));
}

void calculaImpostosItem(const ContextoImpostos& c, const ConfiguracaoItem& cfg, ItemImposto& it, TotaisNf& t,
                         QStringList& avisos)
{
    const bool inter = c.interestadual();
    const bool consumidorFinal = c.indfinal == QLatin1String("1");
    it.cest = cfg.cest;
    t.frete = t.frete + it.vfrete;
    t.seguro = t.seguro + it.vseg;
    t.outro = t.outro + it.voutro;

    // The operation's value: the goods less the unconditional discount, with every charge the buyer pays.
    // It is the IPI base, and the revenue PIS and COFINS are figured on.
    const Decimal operacao = it.vprod - it.vdesc + it.vfrete + it.vseg + it.voutro;

    Decimal ipi;
    const auto destacaIpi = [&]() {
        it.i_cst = cfg.saidaCstIpi;
        it.i_pipi = cfg.saidaAliqIpi;
        it.i_vbc = operacao;
        it.i_vipi = centavos(percentual(it.i_pipi, it.i_vbc));
        t.ipi = centavos(t.ipi + it.i_vipi);
        ipi = it.i_vipi;
    };
    if (!c.nfce && cfg.tributaIpi == kSim) {
        if (!c.cliente) {
            if (c.finnfe == QLatin1String("DEVOLUCAO") || c.finnfe == QLatin1String("GARANTIA")) {
                if (!c.destacaIpi) {
                    it.vipidevol = centavos(percentual(operacao, cfg.saidaAliqIpi));
                    t.ipi = centavos(t.ipi + it.vipidevol);
                } else {
                    destacaIpi();
                }
            }
        } else if (cfg.tributaIpiEstoque != kSim) {
            it.i_cst = QStringLiteral("53");
            it.i_pipi = Decimal();
            it.i_vbc = Decimal();
            it.i_vipi = Decimal();
        } else {
            destacaIpi();
        }
    }

    // The ICMS base: the goods less the discount with the charges the company has enter it, and the IPI
    // when the buyer consumes the goods (it is no tax the buyer takes back).
    Decimal extra;
    if (c.freteCompoe)
        extra = extra + it.vfrete;
    if (c.seguroCompoe)
        extra = extra + it.vseg;
    if (c.despesaCompoe)
        extra = extra + it.voutro;
    const Decimal semIpi = it.vprod - it.vdesc + extra;
    const Decimal valor = consumidorFinal ? semIpi + ipi : semIpi;

    if (cfg.csIcms == kSim)
        it.modbc = QStringLiteral("3");

    if (c.regimeIcms == QLatin1String("1") && c.cliente && c.aliqIcmsSimples.sign() > 0 && c.consumidorFinal == kNao
        && grupoTemCreditoSimples(it.cst)) {
        it.pcredsn = c.aliqIcmsSimples;
        it.vcredicmss = centavos(percentual(c.aliqIcmsSimples, valor));
    }

    const bool nfeInterestadual = inter && !c.nfce;
    const bool diferido = !nfeInterestadual && c.diferimento == kSim && c.consumidorFinal == kNao && cfg.situTribEspecial == kSim
                       && cfg.cfDiferimento == kSim && !cfg.cstDiferido.isEmpty();
    if (diferido && c.cstDiferenciado.isEmpty())
        it.cst = cfg.cstDiferido;
    // A reduction the item's group cannot show is no reduction; the deferral's own one is the deferred code's.
    if (!grupoTemReducao(it.cst))
        it.predbc = Decimal();
    else if (diferido)
        it.predbc = cfg.pRedBase;
    // The ST base is always figured by the margin, and a group that carries ST must say so.
    if (grupoTemSt(it.cst))
        it.modbcst = QStringLiteral("4");

    // Without a rate there is no base: a base left from an earlier build must not reach the totals.
    const Decimal aliq = nfeInterestadual ? cfg.aliquotaInterestadual : cfg.aliquotaInterna;
    it.vbc = aliq.sign() > 0 ? baseReduzida(valor, it.predbc) : Decimal();
    it.picms = aliq;
    it.vicms = centavos(percentual(aliq, it.vbc));
    it.pdif = Decimal();
    it.vicmsdif = Decimal();
    it.vicmsop = Decimal();
    if (diferido) {
        // The operation's ICMS on the reduced base; the deferred part of it is not charged.
        it.pdif = cfg.pDiferido;
        it.vicmsop = it.vicms;
        it.vicmsdif = centavos(percentual(it.vicmsop, it.pdif));
        it.vicms = it.vicmsop - it.vicmsdif;
    }

    if (c.cliente) {
        if (consumidorFinal) {
            it.predbcefet = Decimal();
            it.vbcefet = valor;
            it.picmsefet = cfg.aliquotaInternaDestino;
            it.vicmsefet = centavos(percentual(it.vbcefet, it.picmsefet));
        } else if (it.cst == QLatin1String("500") || it.cst == QLatin1String("10") || it.cst == QLatin1String("60")) {
            // Retained ST is carried per unit of the purchase times the quantity invoiced, whichever
            // column of the purchase holds it; a rate never comes from an amount column.
            if (cfg.ultimaCompra) {
                const CompraAnterior& p = *cfg.ultimaCompra;
                const auto porUnidade = [&p](const Decimal& v) {
                    return p.qtrib.isZero() ? Decimal() : centavos(v / p.qtrib);
                };
                if (p.vbcst.sign() > 0) {
                    it.vbcstret = centavos(it.qtrib * porUnidade(p.vbcst));
                    it.pst = p.picmsst;
                    it.vicmsstret = centavos(percentual(it.vbcstret, it.pst));
                } else if (p.pst.sign() > 0) {
                    it.vbcstret = centavos(it.qtrib * porUnidade(p.vBCSTRet));
                    it.pst = p.pst;
                    it.vicmsstret = centavos(it.qtrib * porUnidade(p.vICMSSRet));
                } else {
                    it.vbcstret = Decimal();
                    it.pst = Decimal();
                    it.vicmsstret = Decimal();
                }
            } else if (cfg.primeiroMovimentoNF) {
                const MovimentoNF& m = *cfg.primeiroMovimentoNF;
                if (m.substTributaria.sign() > 0 && !m.qtde.isZero()) {
                    // The movement holds the ST amount: the rate is the state's internal one and the
                    // base follows from amount and rate.
                    it.vicmsstret = centavos(it.qtrib * centavos(m.substTributaria / m.qtde));
                    it.pst = cfg.aliquotaInterna;
                    it.vbcstret = it.pst.sign() > 0 ? centavos(it.vicmsstret * Decimal(100) / it.pst) : Decimal();
                } else {
                    it.vbcstret = Decimal();
                    it.pst = Decimal();
                    it.vicmsstret = Decimal();
                }
            }
        }
    }

    // ST on the operation's value with the IPI; what the company's own ICMS would be on the operation is
    // taken off, whether or not its group shows it.
    const bool substituicao = !c.cliente || c.subsTributarioCliente == kSim;
    if (!grupoTemSt(it.cst)) {
        it.vbcst = Decimal();
        it.vicmsst = Decimal();
    } else if (cfg.substTributario == kSim && substituicao
               && (cfg.tribIcmsSubsTrib == QLatin1String("NORMAL") || cfg.tribIcmsSubsTrib == QLatin1String("SIMPLES"))
               && cfg.csSt == kSim) {
        if (c.mva == kSim) {
            if (inter) {
                it.pmvast = cfg.aliquotaInterestadual == Decimal(12) ? cfg.saida12
                          : cfg.aliquotaInterestadual == Decimal(7)  ? cfg.saida7
                                                                     : cfg.saida4;
            } else {
                it.pmvast = cfg.saidaOriginal;
            }
        }
        const Decimal base = semIpi + ipi;
        it.vbcst = centavos(base + percentual(base, it.pmvast));
        it.picmsst = cfg.aliquotaInternaDestino;
        it.vicmsst = centavos(percentual(it.picmsst, it.vbcst)) - it.vicms;
    }
    t.bcst = t.bcst + it.vbcst;
    t.st = t.st + it.vicmsst;

    // An item whose code has no ICMS of its own carries none, whatever its operation says.
    if (!grupoTemIcmsProprio(it.cst) || (cfg.tributaIcm == kNao && cfg.csIcms == kNao)
        || (c.regimeIcms == QLatin1String("1") && c.finnfe == QLatin1String("NORMAL"))) {
        it.vbc = Decimal();
        it.vicms = Decimal();
        it.picms = Decimal();
        it.pdif = Decimal();
        it.vicmsdif = Decimal();
        it.vicmsop = Decimal();
    }

    if (c.diferimento == kSim && (it.cfop == QLatin1String("5202") || it.cfop == QLatin1String("5949")) && it.vicmsst.isZero()) {
        if (!cfg.origemEncontrada) {
            avisos << QStringLiteral("Erro ao localizar item. Erro 1528");
        } else if (cfg.origemSituTribEspecial == kSim && grupoTemIcmsProprio(it.cst)) {
            it.vbc = baseReduzida(valor, it.predbc);
            it.picms = c.aliquotaDiferimentoFixa;
            it.vicms = centavos(percentual(it.vbc, c.aliquotaDiferimentoFixa));
        }
    }
    t.bc = t.bc + it.vbc;
    t.icms = t.icms + it.vicms;

    if (!c.nfce && c.regimeIcms != QLatin1String("1") && grupoTemIcmsProprio(it.cst)
        && (cfg.tributaIcm == kSim || cfg.csIcms == kSim) && it.picms.isZero())
        avisos << QStringLiteral("Produto com aliquota de ICMS inválida: ") + cfg.descricao;

    // PIS and COFINS on the revenue less the ICMS the item carries.
    it.p_cst = cfg.saidaCstPis;
    it.c_cst = cfg.saidaCstCofins;
    if (cfg.tribPisCofins == kSim) {
        const Decimal receita = operacao - it.vicms;
        if (cfg.saidaAliqPis.sign() > 0) {
            it.p_ppis = cfg.saidaAliqPis;
            it.p_vbc = receita;
            it.p_vpis = centavos(percentual(it.p_ppis, it.p_vbc));
            t.pis = centavos(t.pis + it.p_vpis);
        }
        if (cfg.saidaAliqCofins.sign() > 0) {
            it.c_pcofins = cfg.saidaAliqCofins;
            it.c_vbc = receita;
            it.c_vcofins = centavos(percentual(it.c_pcofins, it.c_vbc));
            t.cofins = centavos(t.cofins + it.c_vcofins);
        }
    }

    // The destination's share goes on an NF-e to a final consumer of another state who is no contributor.
    it.vbcufdest = Decimal();
    it.pfcpufdest = Decimal();
    it.vfcpufdest = Decimal();
    it.picmsufdest = Decimal();
    it.picmsinter = Decimal();
    it.picmsinterpart = Decimal();
    it.vicmsufdest = Decimal();
    it.vicmsufremet = Decimal();
    if ((c.regimeIcms == QLatin1String("2") || c.regimeIcms == QLatin1String("3")) && consumidorFinal && nfeInterestadual
        && c.naoContribuinte && it.picms.sign() > 0) {
        it.vbcufdest = baseReduzida(valor, it.predbc);
        it.picmsufdest = cfg.aliquotaInternaDestino;
        it.picmsinter = cfg.aliquotaInterestadual;
        it.picmsinterpart = Decimal(100);
        it.vicmsufdest = centavos(percentual(it.picmsufdest - it.picmsinter, it.vbc));
        it.vicmsufremet = Decimal();
        t.difalDestino = t.difalDestino + it.vicmsufdest;
        t.difalOrigem = t.difalOrigem + it.vicmsufremet;
    }

    if (c.cliente) {
        const Decimal aproximada = cfg.impEstadual + cfg.impMunicipal + cfg.impFederal + cfg.impImportado;
        it.vtottrib = centavos(aproximada / Decimal(100) * it.vprod);
        t.aproximado = t.aproximado + it.vtottrib;
    }
}

ReformaItem calculaReforma(const QString& cclasstrib, const Decimal& ibs, const Decimal& predibs, const Decimal& cbs,
                           const Decimal& predcbs, const Decimal& vprod, TotaisNf& t)
{
    ReformaItem r;
    r.ref_cst = cclasstrib.left(3);
    r.ref_cClassTrib = cclasstrib;
    r.ref_vbc = vprod;
    r.ref_ibs_uf_predaliq = predibs;
    r.ref_pIBSUF = ibs;
    Decimal aliq = r.ref_pIBSUF;
    if (predibs.sign() > 0) {
        r.ref_ibs_uf_paliqefet = r.ref_pIBSUF - r.ref_pIBSUF * predibs / Decimal(100);
        aliq = r.ref_ibs_uf_paliqefet;
    }
    r.ref_vIBSUF = percentual(vprod, aliq);
    r.ref_ibs_mun_predaliq = predibs;
    r.ref_pIBSMun = Decimal();
    r.ref_vIBSMun = Decimal();
    r.ref_cbs_predaliq = predcbs;
    r.ref_pCBS = cbs;
    aliq = r.ref_pCBS;
    if (predcbs.sign() > 0) {
        r.ref_cbs_paliqefet = r.ref_pCBS - r.ref_pCBS * predcbs / Decimal(100);
        aliq = r.ref_cbs_paliqefet;
    }
    r.ref_vCBS = percentual(vprod, aliq);
    t.refBase = t.refBase + r.ref_vbc;
    t.refIbsUf = t.refIbsUf + r.ref_vIBSUF;
    t.refIbsMun = t.refIbsMun + r.ref_vIBSMun;
    t.refCbs = t.refCbs + r.ref_vCBS;
    return r;
}

TotaisCabecalho totaisCabecalho(const ContextoImpostos& c, const Rateio& r, const TotaisNf& t, const QString& destDescNfe)
{
    TotaisCabecalho h;
    h.vfrete = r.frete;
    h.vseg = r.seguro;
    h.voutro = r.outro;
    h.vpis = t.pis;
    h.vcofins = t.cofins;
    if (!c.nfce) {
        if (!c.cliente && !c.destacaIpi)
            h.vipidevol = t.ipi;
        else
            h.vipi = t.ipi;
    }
    h.vbc = t.bc;
    h.vicms = t.icms;
    h.vst = t.st;
    h.vbcst = t.bcst;
    h.vfcpufdest = Decimal();
    h.vicmsufdest = t.difalDestino;
    h.vicmsufremet = t.difalOrigem;
    h.vprod = t.produtos;
    Decimal desconto;
    if (c.cliente) {
        h.vdesc = destDescNfe == kSim ? t.desconto : Decimal();
        desconto = *h.vdesc;
    }
    h.vnf = h.vprod + h.vst + h.vfrete + t.ipi + h.vseg + h.voutro - desconto;
    h.vtottrib = centavos(t.aproximado);
    return h;
}

PrecoItem precoItemCliente(const Decimal& preco, const Decimal& precoOriginal, const Decimal& percDesconto,
                           const Decimal& quantidade, bool destacaDesconto)
{
    PrecoItem p;
    const Decimal descontoPedido = centavos(percentual(preco, percDesconto));
    if (destacaDesconto) {
        const Decimal descontoItem = centavos(precoOriginal - preco);
        p.vuncom = centavos(preco + descontoItem);
        // Rounded as the header's sum takes it, so the header discount is the sum of the items'.
        p.vdesc = abnt(quantidade * (descontoItem + descontoPedido));
    } else {
        p.vuncom = centavos(preco - descontoPedido);
    }
    p.vprod = abnt(p.vuncom * quantidade);
    return p;
}

PrecoItem precoItemFornecedor(const Decimal& preco, const Decimal& quantidade)
{
    PrecoItem p;
    p.vuncom = centavos(preco);
    p.vprod = abnt(p.vuncom * quantidade);
    return p;
}

} // namespace kiv::invoicing
