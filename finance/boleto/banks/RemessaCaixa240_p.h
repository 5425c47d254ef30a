/*
 * Derives the tables at compile time, each followed by a check that it still makes a 240-column
 * line, and builds the values that fill them. Values meet fields by name, so a field renamed in a
 * table needs the same new name in the functions that supply it. `valoresCabecalho` starts from
 * the standard header values and adds to them, while `valoresP` adds to the caller's values and
 * then hands them to the standard builder. `Variante` carries the differences between the two
 * collections down to `especie` and `emissao`, which keeps those functions free of tests for which
 * collection is being written.
 */
#pragma once

// Caixa's CNAB 240 remittance (SIGCB) as the standard 240 tables with Caixa's fields laid over
// them, and what the older collection (SICOB) writes alike: SICOB lays its account fields over
// these tables in turn.

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/Remessa240_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/banks/TipoDocumentoCnab_p.h"
#include "finance/boleto/TZUDaCedente.h"
#include "finance/boleto/TZUDaTitulo.h"

#include <array>

namespace kiv::finance::boleto::caixa240 {

using cnab::sobrepor;
using F = CnabFill;

// The overlay replaces 58 to 72 as one block, 1 + 7 + 7 = 15 places, with the digit, the code and
// zeros. The literal's fields are joined to it because `sobrepor` is given a single array here.
inline constexpr auto kHeaderArquivo = sobrepor(cnab240::headerArquivo("CAIXA ECONOMICA FEDERAL"),
                                                cnab::juntarCampos(
                                                    std::array{
                                                        CnabField{33, 20, F::NumericConst, "00000000000000000000"},
                                                        CnabField{58, 1, F::ZeroText, "AgenciaDigito"},
                                                        CnabField{59, 7, F::Numeric, "Codigo"},
                                                        CnabField{66, 7, F::NumericConst, "0000000"},
                                                    },
                                                    cnab240::kLiteralHeaderArquivo));
static_assert(checkCnabLayout(kHeaderArquivo, 240).check == CnabLayoutCheck::Ok);

// The beneficiary's code goes in twice under two names, seven digits at 34 and six at 60, so the
// values need both "Codigo" and "Codigo6". Each is followed by zeros that use up the rest of its
// block: 7 + 13 places from 34 to 53, and 6 + 7 + 1 from 60 to 73.
inline constexpr auto kHeaderLote = sobrepor(cnab240::kHeaderLote, std::array{
                                                                       CnabField{12, 2, F::NumericConst, "00"},
                                                                       CnabField{34, 7, F::Numeric, "Codigo"},
                                                                       CnabField{41, 13, F::NumericConst, "0000000000000"},
                                                                       CnabField{59, 1, F::ZeroText, "AgenciaDigito"},
                                                                       CnabField{60, 6, F::Numeric, "Codigo6"},
                                                                       CnabField{66, 7, F::NumericConst, "0000000"},
                                                                       CnabField{73, 1, F::NumericConst, "0"},
                                                                   });
static_assert(checkCnabLayout(kHeaderLote, 240).check == CnabLayoutCheck::Ok);

// The beneficiary's code and the wallet's kind where the account goes, wallet "112" fixed, an
// issue of two digits and a document number of 11.
inline constexpr auto kSegmentoP = sobrepor(cnab240::kSegmentoP, std::array{
                                                                     CnabField{23, 1, F::ZeroText, "AgenciaDigito"},
                                                                     CnabField{24, 7, F::Numeric, "Codigo"},
                                                                     CnabField{31, 10, F::NumericConst, "0000000000"},
                                                                     CnabField{41, 2, F::Numeric, "Modalidade"},
                                                                     CnabField{43, 15, F::Numeric, "NossoNumero"},
                                                                     CnabField{58, 3, F::NumericConst, "112"},
                                                                     CnabField{61, 2, F::Numeric, "Emissao"},
                                                                     CnabField{63, 11, F::Alpha, "NumeroDocumento"},
                                                                     CnabField{74, 4, F::AlphaConst, ""},
                                                                     CnabField{101, 6, F::NumericConst, "000000"},
                                                                     CnabField{118, 1, F::Alpha, "CodigoJuros"},
                                                                 });
// From 23 to 77 the overlay has no gap: 1 + 7 + 10 + 2 + 15 + 3 + 2 + 11 + 4 = 55 places. A field
// made longer there must take its columns from a neighbour, and the starts after it must move too.
static_assert(checkCnabLayout(kSegmentoP, 240).check == CnabLayoutCheck::Ok);

inline constexpr auto kSegmentoQ = sobrepor(cnab240::kSegmentoQ, std::array{CnabField{210, 3, F::Alpha, "Reservado"}});
static_assert(checkCnabLayout(kSegmentoQ, 240).check == CnabLayoutCheck::Ok);

// The e-mail takes 180 to 229 and the blanks run from 230 to 240, so the two together replace the
// whole end of the standard segment.
inline constexpr auto kSegmentoR = sobrepor(cnab240::kSegmentoR, std::array{CnabField{180, 50, F::Alpha, "Email"},
                                                                             CnabField{230, 11, F::AlphaConst, ""}});
static_assert(checkCnabLayout(kSegmentoR, 240).check == CnabLayoutCheck::Ok);

// Zeros fill 47 to 92 and blanks 93 to 240; what the standard table has before 47 stays.
inline constexpr auto kTrailerLote = sobrepor(cnab240::kTrailerLote,
                                              std::array{CnabField{47, 46, F::NumericConst, "0000000000000000000000000000000000000000000000"},
                                                         CnabField{93, 148, F::AlphaConst, ""}});
static_assert(checkCnabLayout(kTrailerLote, 240).check == CnabLayoutCheck::Ok);

// Everything from 30 to the end, 211 places, is blank.
inline constexpr auto kTrailerArquivo = sobrepor(cnab240::trailerArquivo("10499999"), std::array{CnabField{30, 211, F::AlphaConst, ""}});
static_assert(checkCnabLayout(kTrailerArquivo, 240).check == CnabLayoutCheck::Ok);

// What the two collections code otherwise in the same fields.
struct Variante {
    // Counts from the start of `kEspecies240`, so that table's order matters: a kind inserted
    // among the first ones would push another past the limit. It must not exceed the table's size.
    int especies;              // how many of the kinds below it knows, in their order
    bool especieEmMaiusculas;  // whether "dm" reads as "DM"
    // The code written when the beneficiary issues the boleto.
    const char* emissaoCliente;
    // The code written when the bank issues it but does not issue it again.
    const char* emissaoNaoReemite;
};
// Values are given by position, so the order of the fields in `Variante` must not change without
// changing both constants.
inline constexpr Variante kSigcb{25, true, "20", "50"};
inline constexpr Variante kSicob{22, false, "22", "52"};

inline QString especie(const QString& especie, const Variante& v)
{
    // `first` hides the kinds past the variant's limit, so the 23rd to 25th are found for `kSigcb`
    // and not for `kSicob`; "99" is handed on as the code to fall back on.
    return cnab::codigoDaEspecie(std::span(cnab::kEspecies240).first(v.especies), especie,
                                 v.especieEmMaiusculas ? cnab::Sigla::QualquerCaixa : cnab::Sigla::Aparada, {.codigo = "99"});
}

inline QString emissao(TZUDaResponEmissao r, const Variante& v)
{
    // There is no `default`, which lets the compiler warn when a new enumerator is left out. For
    // `tbCliEmite` the result is "20" with `kSigcb` and "22" with `kSicob`, while "41" and "11"
    // are common to both.
    switch (r) {
    case TZUDaResponEmissao::tbCliEmite: return QLatin1String(v.emissaoCliente);
    case TZUDaResponEmissao::tbBancoReemite: return QStringLiteral("41");
    case TZUDaResponEmissao::tbBancoNaoReemite: return QLatin1String(v.emissaoNaoReemite);
    // A boleto the bank printed beforehand is the bank's to issue.
    case TZUDaResponEmissao::tbBancoEmite:
    case TZUDaResponEmissao::tbBancoPreEmite: return QStringLiteral("11");
    }
    // Reached just by a value outside the enumerators listed above.
    return QStringLiteral("11");
}

// A date that does not apply and one that is invalid end alike, as "0", so callers need not test
// validity first.
inline QString dataOuZeros(bool condicao, const QDate& d) { return condicao && d.isValid() ? cnab::ddmmaaaa(d) : QStringLiteral("0"); }

// The field has one column, so a digit text such as "12" is cut to "1", and an empty one becomes
// "0".
inline QString agenciaDigito(const TZUDaCedente& c) { return c.AgenciaDigito.isEmpty() ? QStringLiteral("0") : c.AgenciaDigito.left(1); }

// Both headers' common values, with the branch and whether the file is a test.
inline CnabValues valoresCabecalho(int banco, const TZUDaCedente& c, const QDateTime& agora, int numeroRemessa, bool homologacao)
{
    CnabValues v = cnab240::valoresCabecalho(banco, c, agora, numeroRemessa);
    // The branch keeps its digits alone, so "12-34" is written as "1234"; its check digit travels
    // separately.
    v.insert({
        {QStringLiteral("Agencia"), cnab::digitosDe(c.Agencia())},
        {QStringLiteral("AgenciaDigito"), agenciaDigito(c)},
        {QStringLiteral("Literal"), cnab240::literalRemessa(homologacao)},
    });
    return v;
}

// A segment P's values both collections take alike; `mais` holds the rest.
inline CnabValues valoresP(const TZUDaTitulo& t, const TZUDaCedente& c, const Variante& v, CnabValues mais)
{
    const QDate venc = t.Vencimento();
    // Both dates must be valid and the write-off strictly later than the due date, which keeps the
    // count below at 1 or more. Fifteen days after gives "15"; the same day or earlier gives "0".
    const bool baixa = t.DataBaixa.isValid() && venc.isValid() && t.DataBaixa > venc;
    // Who issues comes from the beneficiary, not from the title, so it is the same for all of one
    // beneficiary's titles. The discount date is written when there is a discount above zero, and
    // a date left over on a title without one goes out as "0".
    mais.insert({
        {QStringLiteral("Agencia"), cnab::digitosDe(c.Agencia())},
        {QStringLiteral("AgenciaDigito"), agenciaDigito(c)},
        {QStringLiteral("Emissao"), emissao(c.ResponEmissao, v)},
        {QStringLiteral("Especie"), especie(t.EspecieDoc, v)},
        {QStringLiteral("DataDesconto"), dataOuZeros(t.ValorDesconto > platform::Decimal(0), t.DataDesconto)},
        {QStringLiteral("DiasBaixa"), baixa ? QString::number(venc.daysTo(t.DataBaixa)) : QStringLiteral("0")},
    });
    // `mais` is this function's own copy, so it can be moved on; the standard builder receives the
    // caller's values and the ones above in one map.
    return cnab240::valoresTituloP(t, std::move(mais));
}

// The fine's own date, the day after the due date when it has none.
inline QDate dataMulta(const TZUDaTitulo& t) { return t.DataMulta.isValid() ? t.DataMulta : t.Vencimento().addDays(1); }

} // namespace kiv::finance::boleto::caixa240
