// Bradesco CNAB 240: the segments P, Q and, with a second or third discount or a fine, R.
// Headers, trailers and the return are the generic ones.

#include "TZUDaBancoBradesco.h"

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

// Each entry gives the start column, the width, the fill and either a key or a constant text. The
// start plus the width must equal the next start, as in 18 + 5 = 23, and the last field ends on
// column 240. The keys have to match those that GerarRegistroTransacao240 puts in its values. The
// macro supplies the first 17 columns, including the movement code.
constexpr std::array kSegmentoP{
    KIV_CNAB240_INICIO_SEGMENTO("P", "Movimento"),
    CnabField{18, 5, F::Numeric, "Agencia"},
    CnabField{23, 1, F::ZeroText, "AgenciaDigito"},
    CnabField{24, 12, F::ZeroText, "Conta"},
    CnabField{36, 1, F::ZeroText, "ContaDigito"},
    CnabField{37, 1, F::AlphaConst, ""},
    CnabField{38, 3, F::ZeroText, "Carteira"},
    CnabField{41, 5, F::NumericConst, "00000"},
    CnabField{46, 11, F::ZeroText, "NossoNumero"},
    CnabField{57, 1, F::ZeroText, "Digito"},
    CnabField{58, 1, F::ZeroText, "CaracTitulo"},
    CnabField{59, 2, F::NumericConst, "11"},
    CnabField{61, 1, F::Alpha, "Emissao"},
    CnabField{62, 1, F::Alpha, "Distribuicao"},
    CnabField{63, 15, F::Alpha, "NumeroDocumento"},
    CnabField{78, 8, F::Numeric, "Vencimento"},
    CnabField{86, 15, F::Numeric, "Valor"},
    CnabField{101, 6, F::NumericConst, "000000"},
    CnabField{107, 2, F::Alpha, "Especie"},
    CnabField{109, 1, F::Alpha, "Aceite"},
    CnabField{110, 8, F::Numeric, "DataDocumento"},
    CnabField{118, 1, F::ZeroText, "CodigoMora"},
    CnabField{119, 8, F::Numeric, "DataMora"},
    CnabField{127, 15, F::Numeric, "ValorMora"},
    CnabField{142, 1, F::Numeric, "CodigoDesconto"},
    CnabField{143, 8, F::Numeric, "DataDesconto"},
    CnabField{151, 15, F::Numeric, "Desconto"},
    CnabField{166, 15, F::Numeric, "IOF"},
    CnabField{181, 15, F::Numeric, "Abatimento"},
    CnabField{196, 25, F::Alpha, "SeuNumero"},
    CnabField{221, 1, F::Numeric, "CodigoProtesto"},
    CnabField{222, 2, F::Numeric, "DiasProtesto"},
    CnabField{224, 1, F::Numeric, "CodigoBaixa"},
    CnabField{225, 3, F::Numeric, "DiasBaixa"},
    CnabField{228, 12, F::NumericConst, "090000000000"},
    CnabField{240, 1, F::AlphaConst, ""},
};
// A layout that fails the check stops the compilation, so widening a field means moving the starts
// of those behind it in the same change.
static_assert(checkCnabLayout(kSegmentoP, 240).check == CnabLayoutCheck::Ok);

// Joined from three pieces: the common start, the payer's block shared through sacadoSegmentoQ,
// and the guarantor's part with the filling. The last piece starts at column 154, so the shared
// block has to end at 153. The payer's keys, such as Nome and Cidade, belong to that block and are
// therefore not visible in this table.
constexpr auto kSegmentoQ = cnab::juntarCampos(
    std::array{
        KIV_CNAB240_INICIO_SEGMENTO("Q", "Movimento"),
    },
    cnab240::sacadoSegmentoQ(),
    std::array{
        CnabField{154, 1, F::NumericConst, "0"},
        CnabField{155, 15, F::Alpha, "CNPJCPFAvalista"},
        CnabField{170, 40, F::Alpha, "NomeAvalista"},
        CnabField{210, 3, F::NumericConst, "000"},
        CnabField{213, 28, F::AlphaConst, ""},
    });
static_assert(checkCnabLayout(kSegmentoQ, 240).check == CnabLayoutCheck::Ok);

// The second discount, the third discount and the fine each take 24 columns, a code of 1, a date
// of 8 and an amount of 15, which puts them at 18, 42 and 66.
constexpr std::array kSegmentoR{
    KIV_CNAB240_INICIO_SEGMENTO("R", "Movimento"),
    CnabField{18, 1, F::Numeric, "TipoDesconto2"},
    CnabField{19, 8, F::Numeric, "DataDesconto2"},
    CnabField{27, 15, F::Numeric, "Desconto2"},
    CnabField{42, 1, F::Numeric, "TipoDesconto3"},
    CnabField{43, 8, F::Numeric, "DataDesconto3"},
    CnabField{51, 15, F::Numeric, "Desconto3"},
    CnabField{66, 1, F::Numeric, "CodigoMulta"},
    CnabField{67, 8, F::Numeric, "DataMulta"},
    CnabField{75, 15, F::Numeric, "Multa"},
    CnabField{90, 38, F::AlphaConst, ""},
    CnabField{128, 8, F::NumericConst, "00000000"},
    CnabField{136, 64, F::AlphaConst, ""},
    CnabField{200, 16, F::NumericConst, "0000000000000000"},
    CnabField{216, 1, F::AlphaConst, ""},
    CnabField{217, 12, F::NumericConst, "000000000000"},
    CnabField{229, 2, F::AlphaConst, ""},
    CnabField{231, 1, F::NumericConst, "3"},
    CnabField{232, 9, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoR, 240).check == CnabLayoutCheck::Ok);

} // namespace

// Writes P, then Q, then R if it is needed, and returns them as one text. The method is not const
// because each segment takes a number in the lot and leaves it in QtdRegsLote.
QString TZUDaBancoBradesco::GerarRegistroTransacao240(const TZUDaTitulo& t)
{
    // The three layouts are built on the first call and kept for later ones; nothing of a title is
    // stored in them.
    static const CnabRecord segP(QStringLiteral("segmento P 240 Bradesco"), kSegmentoP, 240);
    static const CnabRecord segQ(QStringLiteral("segmento Q 240 Bradesco"), kSegmentoQ, 240);
    static const CnabRecord segR(QStringLiteral("segmento R 240 Bradesco"), kSegmentoR, 240);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    const Decimal zero(0);
    // Worked out once so that all the segments of a title carry the same command. The code is the
    // 240 one only while the 240 layout is selected, since TipoOcorrenciaToCodRemessa asks
    // layoutRemessa().
    const QString movimento = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
    // Has a side effect besides filling the common keys: every call takes a new lot number. It
    // must be called once for each segment actually written, in the order of writing, or the
    // numbers would no longer follow the lines.
    const auto inicio = [&] {
        QtdRegsLote = proximoRegistroLote();
        return CnabValues{{QStringLiteral("Banco"), QString::number(Numero)},
                          {QStringLiteral("Sequencial"), QString::number(QtdRegsLote)},
                          {QStringLiteral("Movimento"), movimento}};
    };
    // Both a valid date and a positive number of days are needed; otherwise code 3 goes out with
    // zero days.
    const bool protesta = t.DataProtesto().isValid() && t.DiasDeProtesto() > 0;
    // The write-off date must lie after the due date. Due on the 10th and written off on the 25th
    // of the same month gives code 1 and 15 days; the same day for both gives code 2 and 0 days.
    const bool baixa = t.DataBaixa.isValid() && t.Vencimento().isValid() && t.DataBaixa > t.Vencimento();
    // One answer fills two fields, the issue and the distribution of the boleto.
    const QString emissao = DefineResponEmissao();

    CnabValues p = inicio();
    // The interest goes out in the title's own form beside its code, not brought to one day as in
    // the 400 detail. An amount of zero or less is written as 0. When the title has no SeuNumero,
    // its document number takes that place.
    p.insert({
        {QStringLiteral("Agencia"), digitosDe(c.Agencia())},
        {QStringLiteral("AgenciaDigito"), c.AgenciaDigito},
        {QStringLiteral("Conta"), c.Conta()},
        {QStringLiteral("ContaDigito"), c.ContaDigito},
        {QStringLiteral("Carteira"), t.Carteira},
        {QStringLiteral("NossoNumero"), t.NossoNumero},
        {QStringLiteral("Digito"), CalcularDigitoVerificador(t)},
        {QStringLiteral("CaracTitulo"), DefineCaracTitulo(t)},
        {QStringLiteral("Emissao"), emissao},
        {QStringLiteral("Distribuicao"), emissao},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaaaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Especie"), DefineEspecieDoc(t)},
        {QStringLiteral("Aceite"), DefineAceite(t)},
        {QStringLiteral("DataDocumento"), ddmmaaaa(t.DataDocumento)},
        {QStringLiteral("CodigoMora"), DefineCodigoMoraJuros(t)},
        {QStringLiteral("DataMora"), DefineDataMoraJuros(t, QStringLiteral("ddmmyyyy"))},
        {QStringLiteral("ValorMora"), t.ValorMoraJuros > 0 ? escalado(t.ValorMoraJuros) : QStringLiteral("0")},
        {QStringLiteral("CodigoDesconto"), DefineCodigoDesconto(t)},
        {QStringLiteral("DataDesconto"), DefineDataDesconto(t, QStringLiteral("ddmmyyyy"))},
        {QStringLiteral("Desconto"), t.ValorDesconto > zero ? centavos(t.ValorDesconto) : QStringLiteral("0")},
        {QStringLiteral("IOF"), centavos(t.ValorIOF)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("SeuNumero"), t.SeuNumero.isEmpty() ? t.NumeroDocumento : t.SeuNumero},
        {QStringLiteral("CodigoProtesto"), protesta ? DefineTipoDiasProtesto(t) : QStringLiteral("3")},
        {QStringLiteral("DiasProtesto"), protesta ? QString::number(t.DiasDeProtesto()) : QStringLiteral("0")},
        {QStringLiteral("CodigoBaixa"), baixa ? QStringLiteral("1") : QStringLiteral("2")},
        {QStringLiteral("DiasBaixa"), baixa ? QString::number(t.Vencimento().daysTo(t.DataBaixa)) : QStringLiteral("0")},
    });
    QStringList segmentos{segP.write(p)};

    // Starts from fresh values, so nothing from P can reach Q, and takes the next number only
    // after P has been written.
    CnabValues q = inicio();
    const QString avalista = s.SacadoAvalista.CNPJCPF;
    // Any person type other than pJuridica is sent as 1. The payer's document goes through
    // letrasEDigitos, unlike the guarantor's below. The district appears twice, at the end of the
    // address and in its own field.
    q.insert({
        {QStringLiteral("TipoSacado"), s.Pessoa == TZUDaPessoa::pJuridica ? QStringLiteral("2") : QStringLiteral("1")},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("Nome"), s.NomeSacado},
        {QStringLiteral("Endereco"), s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento + QLatin1Char(' ')
                                         + s.Bairro},
        {QStringLiteral("Bairro"), s.Bairro},
        {QStringLiteral("CEP"), digitosDe(s.CEP)},
        {QStringLiteral("Cidade"), s.Cidade},
        {QStringLiteral("UF"), s.UF},
        // The bank takes the guarantor's number as it was typed, filled with zeros behind.
        {QStringLiteral("CNPJCPFAvalista"), exatoADireita(avalista, 15, "CNPJ/CPF do avalista")},
        {QStringLiteral("NomeAvalista"), s.SacadoAvalista.NomeAvalista},
    });
    segmentos << segQ.write(q);

    const auto semDesconto = TZUDaTipoDesconto::tdNaoConcederDesconto;
    // One of the three conditions is enough. A title with only a fine still gets the segment, with
    // the dates and amounts of both discounts as zeros.
    if (t.TipoDesconto2 != semDesconto || t.TipoDesconto3 != semDesconto || t.PercentualMulta > 0) {
        // A date is sent only when the discount type grants one and the date is valid, so a date
        // left over on a title without that discount does not reach the bank.
        const auto data = [&](TZUDaTipoDesconto tipo, const QDate& d) {
            return tipo != semDesconto && d.isValid() ? ddmmaaaa(d) : QStringLiteral("00000000");
        };
        // Applies the same rule to the amount, which must also be above zero.
        const auto valor = [&](TZUDaTipoDesconto tipo, const Decimal& v) {
            return tipo != semDesconto && v > zero ? centavos(v) : QStringLiteral("0");
        };
        // Called inside the condition on purpose: a title without R must not use up a lot number.
        CnabValues r = inicio();
        // The fine is the title's figure unchanged, beside the code from DefineCodigoMulta; the
        // 400 detail instead turns a fixed amount into a percentage.
        r.insert({
            {QStringLiteral("TipoDesconto2"), TipoDescontoToString(t.TipoDesconto2)},
            {QStringLiteral("DataDesconto2"), data(t.TipoDesconto2, t.DataDesconto2)},
            {QStringLiteral("Desconto2"), valor(t.TipoDesconto2, t.ValorDesconto2)},
            {QStringLiteral("TipoDesconto3"), TipoDescontoToString(t.TipoDesconto3)},
            {QStringLiteral("DataDesconto3"), data(t.TipoDesconto3, t.DataDesconto3)},
            {QStringLiteral("Desconto3"), valor(t.TipoDesconto3, t.ValorDesconto3)},
            {QStringLiteral("CodigoMulta"), DefineCodigoMulta(t)},
            {QStringLiteral("DataMulta"), DefineDataMulta(t, QStringLiteral("ddmmyyyy"))},
            {QStringLiteral("Multa"), t.PercentualMulta > 0 ? escalado(t.PercentualMulta) : QStringLiteral("0")},
        });
        segmentos << segR.write(r);
    }
    // The line break stands between segments and not after the last one, so whoever adds this text
    // to a file has to separate it from what follows.
    return segmentos.join(QStringLiteral("\r\n"));
}

} // namespace kiv::finance::boleto
