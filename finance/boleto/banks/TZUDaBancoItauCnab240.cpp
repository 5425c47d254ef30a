// Itaú CNAB 240: the segments P, Q and R. Headers, trailers and the return are the generic
// ones, with the Itaú answers to the base's field questions.

#include "TZUDaBancoItau.h"

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/Remessa240_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using F = CnabFill;
using platform::Decimal;

// Builds the detail lines of an Itaú CNAB 240 remittance. Constant tables fix the start, width and
// fill of the fields in segments P, Q and R, and one method fills them by field name from the
// title, its payer, its guarantor and the assignor. That method first sets the title's command and
// protest data and raises running totals on the bank object, then writes P, Q and, under some
// conditions, R. The segments take their batch numbers as they are built, so they have to be built
// in the order they are joined.
constexpr std::array kSegmentoP{
    KIV_CNAB240_INICIO_SEGMENTO("P", "Comando"),
    CnabField{18, 1, F::NumericConst, "0"},
    CnabField{19, 4, F::Numeric, "Agencia"},
    CnabField{23, 1, F::AlphaConst, ""},
    CnabField{24, 7, F::NumericConst, "0000000"},
    CnabField{31, 5, F::Numeric, "Conta"},
    CnabField{36, 1, F::AlphaConst, ""},
    CnabField{37, 1, F::Alpha, "ContaDigito"},
    CnabField{38, 3, F::BlankPadded, "Carteira"},
    CnabField{41, 8, F::ZeroText, "NossoNumero"},
    CnabField{49, 1, F::Numeric, "Digito"},
    CnabField{50, 8, F::AlphaConst, ""},
    CnabField{58, 5, F::NumericConst, "00000"},
    CnabField{63, 10, F::Alpha, "NumeroDocumento"},
    CnabField{73, 5, F::AlphaConst, ""},
    CnabField{78, 8, F::Numeric, "Vencimento"},
    CnabField{86, 15, F::Numeric, "Valor"},
    CnabField{101, 6, F::NumericConst, "000000"},
    CnabField{107, 2, F::Alpha, "Especie"},
    CnabField{109, 1, F::Alpha, "Aceite"},
    CnabField{110, 8, F::Numeric, "DataDocumento"},
    CnabField{118, 1, F::NumericConst, "0"},
    CnabField{119, 8, F::Numeric, "DataJuros"},
    CnabField{127, 15, F::Numeric, "Juros"},
    CnabField{142, 1, F::NumericConst, "0"},
    CnabField{143, 8, F::Numeric, "DataDesconto"},
    CnabField{151, 15, F::Numeric, "Desconto"},
    CnabField{166, 15, F::Numeric, "IOF"},
    CnabField{181, 15, F::Numeric, "Abatimento"},
    CnabField{196, 25, F::Alpha, "SeuNumero"},
    CnabField{221, 1, F::Numeric, "CodigoProtesto"},
    CnabField{222, 2, F::Numeric, "DiasProtesto"},
    CnabField{224, 1, F::Numeric, "CodigoBaixa"},
    CnabField{225, 2, F::Numeric, "DiasBaixa"},
    CnabField{227, 13, F::NumericConst, "0000000000000"},
    CnabField{240, 1, F::AlphaConst, ""},
};
// The build stops unless the layout check against 240 columns returns Ok. A field starts where the
// one before it ends, for example Agencia at 19 with 4 columns and the blank at 23, so a changed
// width moves the fields after it.
static_assert(checkCnabLayout(kSegmentoP, 240).check == CnabLayoutCheck::Ok);

// The document fields are ZeroText, not Numeric, because the payer's value goes through
// letrasEDigitos, which keeps letters as well as digits.
constexpr std::array kSegmentoQ{
    KIV_CNAB240_INICIO_SEGMENTO("Q", "Comando"),
    CnabField{18, 1, F::Numeric, "TipoSacado"},
    CnabField{19, 15, F::ZeroText, "CNPJCPF"},
    CnabField{34, 30, F::Alpha, "Nome"},
    CnabField{64, 10, F::AlphaConst, ""},
    CnabField{74, 40, F::Alpha, "Endereco"},
    CnabField{114, 15, F::Alpha, "Bairro"},
    CnabField{129, 8, F::Numeric, "CEP"},
    CnabField{137, 15, F::Alpha, "Cidade"},
    CnabField{152, 2, F::Alpha, "UF"},
    CnabField{154, 1, F::Numeric, "TipoAvalista"},
    CnabField{155, 15, F::ZeroText, "CNPJCPFAvalista"},
    CnabField{170, 30, F::Alpha, "NomeAvalista"},
    CnabField{200, 10, F::AlphaConst, ""},
    CnabField{210, 3, F::NumericConst, "000"},
    CnabField{213, 28, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoQ, 240).check == CnabLayoutCheck::Ok);

// Carries the second and third discounts and the fine. The codes at columns 18 and 42 are constant
// zeros; CodigoMulta at 66 is the one code here that varies with the title.
constexpr std::array kSegmentoR{
    KIV_CNAB240_INICIO_SEGMENTO("R", "Comando"),
    CnabField{18, 1, F::NumericConst, "0"},
    CnabField{19, 8, F::Numeric, "DataDesconto2"},
    CnabField{27, 15, F::Numeric, "Desconto2"},
    CnabField{42, 1, F::NumericConst, "0"},
    CnabField{43, 8, F::Numeric, "DataDesconto3"},
    CnabField{51, 15, F::Numeric, "Desconto3"},
    CnabField{66, 1, F::Numeric, "CodigoMulta"},
    CnabField{67, 8, F::Numeric, "DataMulta"},
    CnabField{75, 15, F::Numeric, "Multa"},
    CnabField{90, 110, F::AlphaConst, ""},
    CnabField{200, 16, F::NumericConst, "0000000000000000"},
    CnabField{216, 1, F::AlphaConst, ""},
    CnabField{217, 12, F::NumericConst, "000000000000"},
    CnabField{229, 2, F::AlphaConst, ""},
    CnabField{231, 1, F::NumericConst, "0"},
    CnabField{232, 9, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoR, 240).check == CnabLayoutCheck::Ok);

} // namespace

// Returns the two or three segments of one title as a single string. A call has lasting effects:
// it counts the title, adds its value to the total and takes batch numbers, so a second call for
// the same title counts it twice.
QString TZUDaBancoItau::GerarRegistroTransacao240(const TZUDaTitulo& t)
{
    // The records are built from their tables on the first call and then reused for later titles
    // and by other objects of the class.
    static const CnabRecord segP(QStringLiteral("segmento P 240 Itaú"), kSegmentoP, 240);
    static const CnabRecord segQ(QStringLiteral("segmento Q 240 Itaú"), kSegmentoQ, 240);
    static const CnabRecord segR(QStringLiteral("segmento R 240 Itaú"), kSegmentoR, 240);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    const TZUDaSacadoAvalista& a = s.SacadoAvalista;
    const Decimal zero(0);

    // Goes up once for a title, while QtdRegsLote follows the number of the last segment, so the
    // two differ: one title with P and Q is one here and two there.
    ++QtdRegsCobranca;
    // The command and the protest data replace what the previous title left on the object. They
    // must be set before the segments, since inicio copies the command and the test for segment R
    // reads it.
    TipoOcorrenciaRemessa = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
    DefineDataProtestoNegativacao(t);
    VlrRegsCobranca += t.ValorDocumento();
    // Gives the values the three segments share and takes the next batch number as it does so.
    // Call it once for a segment, and only when that segment will be written, or the numbering
    // gets a gap.
    const auto inicio = [&] {
        QtdRegsLote = proximoRegistroLote();
        return CnabValues{{QStringLiteral("Banco"), QString::number(Numero)},
                          {QStringLiteral("Sequencial"), QString::number(QtdRegsLote)},
                          {QStringLiteral("Comando"), TipoOcorrenciaRemessa}};
    };
    // The write-off date counts only when it is valid and strictly after the due date. Due on 10
    // March with DataBaixa on 25 March, the title gets code 1 and 15 days; with both on 10 March
    // it gets 0 and 0. DiasBaixa has two columns, so the distance must not pass 99 days.
    const bool baixa = t.DataBaixa.isValid() && t.DataBaixa > t.Vencimento();

    CnabValues p = inicio();
    // Dates are asked for with a four-digit year because their fields have eight columns. Interest
    // goes through escalado and the other amounts through centavos; a zero or negative interest or
    // discount is written as 0.
    p.insert({
        {QStringLiteral("Agencia"), digitosDe(c.Agencia())},
        {QStringLiteral("Conta"), digitosDe(c.Conta())},
        {QStringLiteral("ContaDigito"), c.ContaDigito},
        {QStringLiteral("Carteira"), t.Carteira},
        {QStringLiteral("NossoNumero"), t.NossoNumero},
        {QStringLiteral("Digito"), CalcularDigitoVerificador(t)},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaaaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Especie"), DefineEspecieDoc(t)},
        {QStringLiteral("Aceite"), DefineAceite(t)},
        {QStringLiteral("DataDocumento"), ddmmaaaa(t.DataDocumento)},
        {QStringLiteral("DataJuros"), DefineDataMoraJuros(t, QStringLiteral("ddmmyyyy"))},
        {QStringLiteral("Juros"), t.ValorMoraJuros > 0 ? escalado(t.ValorMoraJuros) : QStringLiteral("0")},
        {QStringLiteral("DataDesconto"), DefineDataDesconto(t, QStringLiteral("ddmmyyyy"))},
        {QStringLiteral("Desconto"), t.ValorDesconto > zero ? centavos(t.ValorDesconto) : QStringLiteral("0")},
        {QStringLiteral("IOF"), centavos(t.ValorIOF)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("CodigoProtesto"), DefineCodigoProtesto(t)},
        {QStringLiteral("DiasProtesto"), DiasProtestoEscritos(t)},
        {QStringLiteral("CodigoBaixa"), baixa ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("DiasBaixa"), baixa ? QString::number(t.Vencimento().daysTo(t.DataBaixa)) : QStringLiteral("0")},
    });
    QStringList segmentos{segP.write(p)};

    CnabValues q = inicio();
    // The guarantor's fields are set without a test for whether there is one. The address joins
    // its three parts with single spaces, so an empty complement leaves a space at the end.
    q.insert({
        {QStringLiteral("TipoSacado"), DefineTipoSacado(t)},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("Nome"), s.NomeSacado},
        {QStringLiteral("Endereco"), s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento},
        {QStringLiteral("Bairro"), s.Bairro},
        // Digits only: a CEP typed with its hyphen would not fit the bank's eight digits.
        {QStringLiteral("CEP"), digitosDe(s.CEP)},
        {QStringLiteral("Cidade"), s.Cidade},
        {QStringLiteral("UF"), s.UF},
        {QStringLiteral("TipoAvalista"), DefineTipoSacadoAvalista(t)},
        {QStringLiteral("CNPJCPFAvalista"), a.CNPJCPF},
        {QStringLiteral("NomeAvalista"), a.NomeAvalista},
    });
    segmentos << segQ.write(q);

    // Under any command but these three the title gets P and Q alone, even when it has a fine or
    // more discounts.
    const bool comando = TipoOcorrenciaRemessa == QLatin1String("01") || TipoOcorrenciaRemessa == QLatin1String("49")
        || TipoOcorrenciaRemessa == QLatin1String("31");
    const bool multa = t.PercentualMulta > 0;
    // One of the three values is enough for the segment. The batch number is taken inside this
    // branch, so a title without R uses none for it.
    if (comando && (t.ValorDesconto2 > zero || t.ValorDesconto3 > zero || multa)) {
        CnabValues r = inicio();
        // A part that does not apply is written as zeros, so a title with just a fine still fills
        // both discounts. PercentualMulta supplies the number in both forms of fine;
        // MultaValorFixo changes the code alone, 1 for a fixed value and 2 for a percentage.
        r.insert({
            {QStringLiteral("DataDesconto2"), t.ValorDesconto2 > zero ? ddmmaaaa(t.DataDesconto2) : QStringLiteral("0")},
            {QStringLiteral("Desconto2"), centavos(t.ValorDesconto2)},
            {QStringLiteral("DataDesconto3"), t.ValorDesconto3 > zero ? ddmmaaaa(t.DataDesconto3) : QStringLiteral("0")},
            {QStringLiteral("Desconto3"), centavos(t.ValorDesconto3)},
            {QStringLiteral("CodigoMulta"), !multa ? QStringLiteral("0") : t.MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2")},
            {QStringLiteral("DataMulta"), multa ? ddmmaaaa(t.DataMulta) : QStringLiteral("0")},
            {QStringLiteral("Multa"), multa ? escalado(t.PercentualMulta) : QStringLiteral("0")},
        });
        segmentos << segR.write(r);
    }
    // No line break follows the last segment, so whoever puts titles together must add the one
    // between them.
    return segmentos.join(QStringLiteral("\r\n"));
}

} // namespace kiv::finance::boleto
