/*
 * Builds the 400-character header record of a remittance file from a table of field positions and
 * the values in the caller's structure. The table fixes the constants and names the variable
 * fields, and the writer fills those by name.
 */
#include "CabecalhoRemessaMX.h"

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/TextoCnab_p.h"

#include <array>

namespace kiv::finance::boleto::layoutbradesco {

namespace {

using F = CnabFill;

// Each entry gives start and length, and each field begins where the one before ends: 118 + 277 =
// 395, and the last six characters close at 400. Resizing one field means moving all that follow.
constexpr std::array kHeader{
    CnabField{1, 11, F::AlphaConst, "01REMESSA01"},
    CnabField{12, 15, F::AlphaConst, "COBRANCA"},
    CnabField{27, 20, F::ZeroText, "CodigoCedente"},
    CnabField{47, 30, F::Alpha, "Nome"},
    CnabField{77, 3, F::Numeric, "Banco"},
    CnabField{80, 15, F::Alpha, "NomeBanco"},
    CnabField{95, 6, F::Numeric, "Data"},
    CnabField{101, 8, F::AlphaConst, ""},
    CnabField{109, 2, F::AlphaConst, "MX"},
    CnabField{111, 7, F::Numeric, "NumeroRemessa"},
    CnabField{118, 277, F::AlphaConst, ""},
    CnabField{395, 6, F::NumericConst, "000001"},
};
// A layout that fails the check stops the build.
static_assert(checkCnabLayout(kHeader, 400).check == CnabLayoutCheck::Ok);

} // namespace

QString cabecalhoMX(const CabecalhoMX& c)
{
    // Built on the first call and reused afterwards.
    static const CnabRecord registro(QStringLiteral("header 400"), kHeader, 400);
    // The keys must match the field names in the table. Upper-casing runs over the finished record
    // and swaps characters one for one, so positions hold.
    return cnab::maiusculasAscii(registro.write({
        {QStringLiteral("CodigoCedente"), c.codigoCedente},
        {QStringLiteral("Nome"), c.nomeCedente},
        {QStringLiteral("Banco"), c.numeroBanco},
        {QStringLiteral("NomeBanco"), c.nomeBanco},
        {QStringLiteral("Data"), cnab::ddmmaa(c.data)},
        {QStringLiteral("NumeroRemessa"), QString::number(c.numeroRemessa)},
    }));
}

} // namespace kiv::finance::boleto::layoutbradesco
