/*
 * Works out an item's IPI and ICMS-ST, turns outgoing CFOP codes into incoming ones and takes the
 * remainder of a division, all from the values passed in and with no state kept between calls. For
 * the taxes, codigoSituacaoSt first gives the code under which the caller finds the ST flag, and
 * calcula_ipi_st then needs that flag in its input. Its amounts are rounded to cents along the
 * way, so merging or reordering the steps can change the result.
 */
#include "shell/uFuncoes_Impostos.h"

#include <array>
#include <string_view>

namespace kiv::shell {

using platform::Decimal;
using platform::RoundingMode;

namespace {

// A tie goes to the even cent: 0.125 becomes 0.12 and 0.135 becomes 0.14.
Decimal centavos(const Decimal& valor)
{
    return valor.round(2, RoundingMode::HalfEven);
}

const Decimal kCem(100);

struct LinhaCfop {
    std::string_view saidas; // blank-separated
    std::string_view entrada;
};

// Codes starting with 5 map to 1 and those with 6 to 2. No row starts with 7, so such a code ends
// in the message of converte_cfop_entrada.
constexpr std::array kCfopEntrada{
    LinhaCfop{"5101 5102 5103 5104 5105 5106 5107 5108", "1102"},
    LinhaCfop{"6101 6102 6103 6104 6105 6106 6107 6108", "2102"},
    LinhaCfop{"5124", "1124"},
    LinhaCfop{"6124", "2124"},
    LinhaCfop{"5118", "1118"},
    LinhaCfop{"6118", "2118"},
    LinhaCfop{"5122", "1122"},
    LinhaCfop{"6122", "2122"},
    LinhaCfop{"5202", "1202"},
    LinhaCfop{"6202", "2202"},
    LinhaCfop{"5353", "1353"},
    LinhaCfop{"6353", "2353"},
    LinhaCfop{"5401 5402 5403 5405", "1403"},
    LinhaCfop{"6401 6402 6403 6404", "2403"},
    LinhaCfop{"5411", "1411"},
    LinhaCfop{"6411", "2411"},
    LinhaCfop{"5551", "1551"},
    LinhaCfop{"6551", "2551"},
    LinhaCfop{"5652 5655 5656", "1652"},
    LinhaCfop{"6652 6655", "2652"},
    LinhaCfop{"5902", "1902"},
    LinhaCfop{"6902", "2902"},
    LinhaCfop{"5903", "1903"},
    LinhaCfop{"6903", "2903"},
    LinhaCfop{"5909", "1909"},
    LinhaCfop{"6909", "2909"},
    LinhaCfop{"5910", "1910"},
    LinhaCfop{"6910", "2910"},
    LinhaCfop{"5911", "1911"},
    LinhaCfop{"6911", "2911"},
    LinhaCfop{"5914", "1914"},
    LinhaCfop{"6914", "2914"},
    LinhaCfop{"5915", "1915"},
    LinhaCfop{"6915", "2915"},
    LinhaCfop{"5916", "1916"},
    LinhaCfop{"6916", "2916"},
    LinhaCfop{"5949", "1949"},
    LinhaCfop{"6949", "2949"},
};

QString texto(std::string_view s)
{
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

} // namespace

std::optional<QString> codigoSituacaoSt(const QString& uf_destino, const QString& uf_empresa,
                                          const QString& subs_tributario, const QString& tabela_sit_tributaria)
{
    // Both conditions are needed for the swap. A sale within the state, or to a customer without
    // ST, keeps the product's own code.
    if (uf_destino != uf_empresa && subs_tributario == u"SIM") {
        // an ST customer in another state: the code the goods would carry with ST
        if (tabela_sit_tributaria == u"60")
            return QStringLiteral("10");
        if (tabela_sit_tributaria == u"500")
            return QStringLiteral("201");
        return std::nullopt;
    }
    return tabela_sit_tributaria;
}

ValoresIpiSt calcula_ipi_st(const DadosIpiSt& d, const Decimal& base)
{
    ValoresIpiSt r;
    if (d.destaca_ipi_nota == u"SIM" && d.tributa_ipi == u"SIM")
        r.ipi = centavos(d.saida_aliq_ipi / kCem * base);

    const bool clienteST = d.seletor_cliente_habilitado ? d.subs_tributario == u"SIM" : true;
    // One flag other than SIM, including the empty text of a missing row, ends here with the IPI
    // alone.
    if (d.SUBSTTRIBUTARIO != u"SIM" || !clienteST || d.st != u"SIM")
        return r;

    Decimal mva;
    // Within the state saida_original applies. Otherwise the interstate rate picks the margin, and
    // a rate other than 12 or 7, even 0, takes saida_4.
    if (d.mva == u"SIM") {
        if (d.uf_destino == d.uf_empresa)
            mva = d.saida_original;
        else if (d.aliquota == Decimal(12))
            mva = d.saida_12;
        else if (d.aliquota == Decimal(7))
            mva = d.saida_7;
        else
            mva = d.saida_4;
    }

    // Base 1000, IPI 100, rate 12, MVA 40 and internal rate 18: own ICMS is 120, taken without the
    // IPI; the ST base is 1100 + 440 = 1540, its tax 277.20, and icms_st 157.20.
    const Decimal icmsProprio = centavos(base * d.aliquota / kCem);
    const Decimal baseComIpi = base + r.ipi;
    const Decimal baseST = centavos(baseComIpi * mva / kCem + baseComIpi);
    const Decimal totalST = centavos(d.ALIQUOTA_INTERNA / kCem * baseST);
    r.icms_st = totalST - icmsProprio;
    return r;
}

QString converte_cfop_entrada(const QString& cfop, const std::function<void(const QString&)>& mostrar_mensagem)
{
    if (cfop.isEmpty() || !(cfop.at(0) == u'5' || cfop.at(0) == u'6' || cfop.at(0) == u'7'))
        return cfop;
    // Whole codes are compared after the split, so a partial "510" finds nothing.
    for (const LinhaCfop& linha : kCfopEntrada)
        if (texto(linha.saidas).split(u' ').contains(cfop))
            return texto(linha.entrada);
    if (mostrar_mensagem)
        mostrar_mensagem(QStringLiteral("cfop inválido, altere antes de salvar"));
    return cfop;
}

Decimal resto_divisao(int divisor, const Decimal& valor)
{
    if (divisor == 0)
        return Decimal();
    try {
        // Truncation goes towards zero, so the remainder keeps the sign of valor: 7.5 by 2 leaves
        // 1.5, and -7 by 2 leaves -1.
        const Decimal inteiro = Decimal::divide(valor, Decimal(divisor), 0, RoundingMode::Truncate);
        return valor - inteiro * Decimal(divisor);
    } catch (const platform::DecimalError&) {
        return Decimal(); // the routine never fails: an overflow reads as no remainder
    }
}

} // namespace kiv::shell
