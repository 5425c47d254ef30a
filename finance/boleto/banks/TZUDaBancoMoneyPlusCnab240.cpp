// Money Plus CNAB 240: segments P, Q and R of a title. Headers, trailers and the reader are
// the generic ones.

#include "TZUDaBancoMoneyPlus.h"

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/Remessa240_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using F = CnabFill;
using platform::Decimal;

// Builds the three 240-column lines, segments P, Q and R, that carry one title to the bank. The
// constexpr tables fix each column's place and fill, and GerarRegistroTransacao240 pairs their
// field names with values from the title, its payer, the cedente and the bank class's Define
// helpers. The three segments share bank and occurrence but each asks proximoRegistroLote for its
// own number, so they must be built in the order in which they are sent. The result is a single
// string with the three lines in it.
constexpr std::array kSegmentoP{
    CnabField{1, 3, F::Numeric, "Banco"}, CnabField{4, 5, F::NumericConst, "00013"},
    CnabField{9, 5, F::Numeric, "Registro"}, CnabField{14, 1, F::AlphaConst, "P"}, CnabField{15, 1, F::AlphaConst, ""},
    CnabField{16, 2, F::Numeric, "Ocorrencia"}, CnabField{18, 5, F::Numeric, "Agencia"},
    CnabField{23, 1, F::Alpha, "AgenciaDigito"}, CnabField{24, 12, F::ZeroText, "Conta"},
    CnabField{36, 1, F::ZeroText, "ContaDigito"}, CnabField{37, 1, F::AlphaConst, ""},
    CnabField{38, 3, F::ZeroText, "Carteira"}, CnabField{41, 5, F::NumericConst, "00000"},
    CnabField{46, 11, F::ZeroText, "NossoNumero"}, CnabField{57, 1, F::ZeroText, "Digito"},
    CnabField{58, 1, F::Numeric, "Carac"}, CnabField{59, 2, F::NumericConst, "11"},
    CnabField{61, 1, F::Numeric, "Emissao"}, CnabField{62, 1, F::Numeric, "Distribuicao"},
    CnabField{63, 15, F::Alpha, "NumeroDocumento"}, CnabField{78, 8, F::Numeric, "Vencimento"},
    CnabField{86, 15, F::Numeric, "Valor"}, CnabField{101, 6, F::NumericConst, "000000"},
    CnabField{107, 2, F::Alpha, "Especie"}, CnabField{109, 1, F::Alpha, "Aceite"},
    CnabField{110, 8, F::Numeric, "DataDocumento"}, CnabField{118, 1, F::Numeric, "CodigoJuros"},
    CnabField{119, 8, F::Numeric, "DataJuros"}, CnabField{127, 15, F::Numeric, "Juros"},
    CnabField{142, 1, F::Numeric, "CodigoDesconto"}, CnabField{143, 8, F::Numeric, "DataDesconto"},
    CnabField{151, 15, F::Numeric, "Desconto"}, CnabField{166, 15, F::Numeric, "IOF"},
    CnabField{181, 15, F::Numeric, "Abatimento"}, CnabField{196, 25, F::Alpha, "Identificacao"},
    CnabField{221, 1, F::Numeric, "CodigoProtesto"}, CnabField{222, 2, F::Numeric, "DiasProtesto"},
    CnabField{224, 1, F::Numeric, "CodigoBaixa"}, CnabField{225, 3, F::Numeric, "DiasBaixa"},
    CnabField{228, 12, F::NumericConst, "090000000000"}, CnabField{240, 1, F::AlphaConst, ""},
};
// Widening or moving a field means shifting the start of those after it: Abatimento begins at 181
// with 15 columns, so Identificacao must begin at 196. A table that fails the check for 240
// columns stops the build, so a wrong layout can't reach a file.
static_assert(checkCnabLayout(kSegmentoP, 240).check == CnabLayoutCheck::Ok);

// The first piece ends at column 17 (Ocorrencia, 16 plus 2 columns), so the shared payer piece has
// to go on from 18. Its field names are filled by valoresSacadoQ in GerarRegistroTransacao240, and
// the two must change together.
constexpr auto kSegmentoQ = cnab::juntarCampos(
    std::array{
        CnabField{1, 3, F::Numeric, "Banco"},
        CnabField{4, 5, F::NumericConst, "00013"},
        CnabField{9, 5, F::Numeric, "Registro"},
        CnabField{14, 1, F::AlphaConst, "Q"},
        CnabField{15, 1, F::AlphaConst, ""},
        CnabField{16, 2, F::Numeric, "Ocorrencia"},
    },
    cnab240::sacadoSegmentoQ(),
    cnab240::kSemAvalistaSegmentoQ);
// The check runs on the joined table, so a change to a shared piece is tested against this bank's
// 17 opening columns as well.
static_assert(checkCnabLayout(kSegmentoQ, 240).check == CnabLayoutCheck::Ok);

// Besides bank, number and occurrence, the fine's code, date and value are what varies here. The
// 48 constant columns from 18 to 65 keep CodigoMulta at 66.
constexpr std::array kSegmentoR{
    CnabField{1, 3, F::Numeric, "Banco"}, CnabField{4, 5, F::NumericConst, "00013"},
    CnabField{9, 5, F::Numeric, "Registro"}, CnabField{14, 1, F::AlphaConst, "R"}, CnabField{15, 1, F::AlphaConst, ""},
    CnabField{16, 2, F::Numeric, "Ocorrencia"}, CnabField{18, 48, F::NumericConst, "000000000000000000000000000000000000000000000000"},
    CnabField{66, 1, F::Numeric, "CodigoMulta"}, CnabField{67, 8, F::Numeric, "DataMulta"},
    CnabField{75, 15, F::Numeric, "Multa"}, CnabField{90, 110, F::AlphaConst, ""},
    CnabField{200, 16, F::NumericConst, "0000000000000000"}, CnabField{216, 1, F::AlphaConst, ""},
    CnabField{217, 12, F::NumericConst, "000000000000"}, CnabField{229, 2, F::AlphaConst, ""},
    CnabField{231, 1, F::NumericConst, "3"}, CnabField{232, 9, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoR, 240).check == CnabLayoutCheck::Ok);

} // namespace

// Takes three lot numbers per call, one for each segment, so a caller that counts lines must count
// three per title. R is produced even for a title without a fine.
QString TZUDaBancoBradescoMoneyPlus::GerarRegistroTransacao240(const TZUDaTitulo& t)
{
    // The records are static, so they are built on the first call and reused for later titles;
    // nothing of a title may be kept in them.
    static const CnabRecord p(QStringLiteral("segmento P Money Plus"), kSegmentoP, 240);
    static const CnabRecord q(QStringLiteral("segmento Q Money Plus"), kSegmentoQ, 240);
    static const CnabRecord r(QStringLiteral("segmento R Money Plus"), kSegmentoR, 240);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    const QString banco = QString::number(Numero);
    // Worked out once and written in all three segments, so that P, Q and R of a title can't name
    // different orders.
    const QString ocorrencia = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
    // Needs both a valid protest date and a positive number of days. A valid date with 5 days
    // sends the code of DefineTipoDiasProtesto and 5; with 0 days it sends code 3 and 0.
    const bool protesto = t.DataProtesto().isValid() && t.DiasDeProtesto() > 0;
    // The write-off must fall strictly after the due date, which also keeps daysTo positive below.
    // Due on the 10th and written off on the 25th gives code 1 and 15 days; the same day gives
    // code 2 and 0. DiasBaixa has three columns, which hold up to 999 days.
    const bool baixa = t.DataBaixa.isValid() && t.Vencimento().isValid() && t.DataBaixa > t.Vencimento();
    // One answer fills both Emissao and Distribuicao, so whoever issues the slip is also given as
    // the one who distributes it.
    const QString emissao = DefineResponEmissao();
    // Each name must match a field of kSegmentoP; the constant columns take their text from the
    // table and are not listed. An empty agency digit goes out as 0, and Identificacao falls back
    // to NumeroDocumento when SeuNumero is empty.
    const QString segP = p.write({
        {QStringLiteral("Banco"), banco},
        {QStringLiteral("Registro"), QString::number(proximoRegistroLote())},
        {QStringLiteral("Ocorrencia"), ocorrencia},
        {QStringLiteral("Agencia"), digitosDe(c.Agencia())},
        {QStringLiteral("AgenciaDigito"), c.AgenciaDigito.isEmpty() ? QStringLiteral("0") : c.AgenciaDigito},
        {QStringLiteral("Conta"), c.Conta()},
        {QStringLiteral("ContaDigito"), c.ContaDigito},
        {QStringLiteral("Carteira"), t.Carteira},
        {QStringLiteral("NossoNumero"), t.NossoNumero},
        {QStringLiteral("Digito"), CalcularDigitoVerificador(t)},
        {QStringLiteral("Carac"), DefineCaracTitulo(t)},
        {QStringLiteral("Emissao"), emissao},
        {QStringLiteral("Distribuicao"), emissao},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaaaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Especie"), DefineEspecieDoc(t)},
        {QStringLiteral("Aceite"), DefineAceite(t)},
        {QStringLiteral("DataDocumento"), ddmmaaaa(t.DataDocumento)},
        {QStringLiteral("CodigoJuros"), DefineCodigoMoraJuros(t)},
        {QStringLiteral("DataJuros"), DefineDataMoraJuros(t, QStringLiteral("ddmmyyyy"))},
        {QStringLiteral("Juros"), t.ValorMoraJuros > 0 ? escalado(t.ValorMoraJuros) : QStringLiteral("0")},
        {QStringLiteral("CodigoDesconto"), DefineCodigoDesconto(t)},
        {QStringLiteral("DataDesconto"), DefineDataDesconto(t, QStringLiteral("ddmmyyyy"))},
        {QStringLiteral("Desconto"), t.ValorDesconto > Decimal(0) ? centavos(t.ValorDesconto) : QStringLiteral("0")},
        {QStringLiteral("IOF"), centavos(t.ValorIOF)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("Identificacao"), t.SeuNumero.isEmpty() ? t.NumeroDocumento : t.SeuNumero},
        {QStringLiteral("CodigoProtesto"), protesto ? DefineTipoDiasProtesto(t) : QStringLiteral("3")},
        {QStringLiteral("DiasProtesto"), protesto ? QString::number(t.DiasDeProtesto()) : QStringLiteral("0")},
        {QStringLiteral("CodigoBaixa"), baixa ? QStringLiteral("1") : QStringLiteral("2")},
        {QStringLiteral("DiasBaixa"), baixa ? QString::number(t.Vencimento().daysTo(t.DataBaixa)) : QStringLiteral("0")},
    });
    // Stays after P and before R, because its number is asked for while its value list is built.
    const QString segQ = q.write(cnab240::valoresSacadoQ(s, {
        {QStringLiteral("Banco"), banco},
        {QStringLiteral("Registro"), QString::number(proximoRegistroLote())},
        {QStringLiteral("Ocorrencia"), ocorrencia},
    }));
    // Multa carries the percentage of the title, not an amount in money, and a percentage of zero
    // or less is sent as 0.
    const QString segR = r.write({
        {QStringLiteral("Banco"), banco},
        {QStringLiteral("Registro"), QString::number(proximoRegistroLote())},
        {QStringLiteral("Ocorrencia"), ocorrencia},
        {QStringLiteral("CodigoMulta"), DefineCodigoMulta(t)},
        {QStringLiteral("DataMulta"), DefineDataMulta(t, QStringLiteral("ddmmyyyy"))},
        {QStringLiteral("Multa"), t.PercentualMulta > 0 ? escalado(t.PercentualMulta) : QStringLiteral("0")},
    });
    // The last line has no line end of its own, so whoever joins titles must add it.
    return segP + QStringLiteral("\r\n") + segQ + QStringLiteral("\r\n") + segR;
}

} // namespace kiv::finance::boleto
