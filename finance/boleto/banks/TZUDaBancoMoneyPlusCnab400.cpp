// Money Plus CNAB 400: the detail, the message records of versions 2 and 3 and the guarantor
// record of version 2. Header, trailer and reader are the generic ones.

#include "TZUDaBancoMoneyPlus.h"

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using F = CnabFill;
using platform::Decimal;

// Appends the CNAB 400 lines of one title to the remessa: the detail, then whatever instruction
// line MontaInstrucoesCNAB400 gives, then a message record in version 3 or a guarantor record in
// version 2. LayoutVersaoArquivo decides both which extra records follow and what several detail
// columns hold. A line's number is taken from the size of the list, so the list must already hold
// the header and the lines of earlier titles, one entry per line. The text is passed through
// maiusculasAscii before it is appended.
constexpr std::array kDetalhe{
    CnabField{1, 21, F::NumericConst, "100000000000000000000"},
    CnabField{22, 3, F::Numeric, "Carteira"},
    CnabField{25, 5, F::Numeric, "Agencia"},
    CnabField{30, 7, F::Numeric, "Conta"},
    CnabField{37, 1, F::ZeroText, "ContaDigito"},
    CnabField{38, 15, F::Alpha, "SeuNumero"},
    CnabField{53, 10, F::AlphaConst, ""},
    CnabField{63, 3, F::Numeric, "Banco"},
    CnabField{66, 1, F::Numeric, "CodigoMulta"},
    CnabField{67, 4, F::Numeric, "Multa"},
    CnabField{71, 11, F::Numeric, "NossoNumero"},
    CnabField{82, 1, F::Alpha, "Digito"},
    CnabField{83, 10, F::Numeric, "DescontoDia"},
    CnabField{93, 1, F::Alpha, "CarteiraEnvio"},
    CnabField{94, 1, F::Alpha, "Rateio"},
    CnabField{95, 11, F::AlphaConst, ""},
    CnabField{106, 1, F::Alpha, "Aviso"},
    CnabField{107, 2, F::Alpha, "Emissao"},
    CnabField{109, 2, F::Numeric, "Ocorrencia"},
    CnabField{111, 10, F::Alpha, "NumeroDocumento"},
    CnabField{121, 6, F::Numeric, "Vencimento"},
    CnabField{127, 13, F::Numeric, "Valor"},
    CnabField{140, 8, F::NumericConst, "00000000"},
    CnabField{148, 2, F::Alpha, "Especie"},
    CnabField{150, 1, F::AlphaConst, "N"},
    CnabField{151, 6, F::Numeric, "DataDocumento"},
    CnabField{157, 4, F::Alpha, "Instrucoes"},
    CnabField{161, 13, F::Numeric, "Juros"},
    CnabField{174, 6, F::Numeric, "DataDesconto"},
    CnabField{180, 13, F::Numeric, "Desconto"},
    CnabField{193, 13, F::Numeric, "IOF"},
    CnabField{206, 13, F::Numeric, "Abatimento"},
    CnabField{219, 2, F::Numeric, "TipoSacado"},
    CnabField{221, 14, F::ZeroText, "CNPJCPF"},
    CnabField{235, 40, F::Alpha, "Nome"},
    CnabField{275, 40, F::Alpha, "Endereco"},
    CnabField{315, 12, F::Alpha, "MensagemSacado"},
    CnabField{327, 8, F::Alpha, "CEP"},
    CnabField{335, 60, F::Alpha, "Final"},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
// Sequencial starts at 395 with 6 columns and so closes the record at 400. Final, just before it,
// has the 60 columns from 335 to 394, which bounds what GerarRegistroTransacao400 may put together
// for it.
static_assert(checkCnabLayout(kDetalhe, 400).check == CnabLayoutCheck::Ok);

// Four messages of 80 columns fill 2 to 321, and the payer's address follows them. Bairro, UF and
// Cidade have no field in kDetalhe, so this record is where they are sent as separate values.
constexpr std::array kMensagem3{
    CnabField{1, 1, F::NumericConst, "2"},
    CnabField{2, 80, F::Alpha, "Linha1"},
    CnabField{82, 80, F::Alpha, "Linha2"},
    CnabField{162, 80, F::Alpha, "Linha3"},
    CnabField{242, 80, F::Alpha, "Linha4"},
    CnabField{322, 6, F::Alpha, "Numero"},
    CnabField{328, 20, F::Alpha, "Bairro"},
    CnabField{348, 2, F::Alpha, "UF"},
    CnabField{350, 30, F::Alpha, "Cidade"},
    CnabField{380, 15, F::AlphaConst, ""},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kMensagem3, 400).check == CnabLayoutCheck::Ok);

// Holds the guarantor's address, while columns 367 to 394 repeat wallet, agency, account and title
// number to tie the record to its detail.
constexpr std::array kAvalista{
    CnabField{1, 1, F::NumericConst, "7"},
    CnabField{2, 45, F::Alpha, "Logradouro"},
    CnabField{47, 8, F::Alpha, "CEP"},
    CnabField{55, 20, F::Alpha, "Cidade"},
    CnabField{75, 2, F::Alpha, "UF"},
    CnabField{77, 290, F::AlphaConst, ""},
    CnabField{367, 3, F::ZeroText, "Carteira"},
    CnabField{370, 5, F::Numeric, "Agencia"},
    CnabField{375, 7, F::ZeroText, "Conta"},
    CnabField{382, 1, F::ZeroText, "ContaDigito"},
    CnabField{383, 11, F::ZeroText, "NossoNumero"},
    CnabField{394, 1, F::ZeroText, "Digito"},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kAvalista, 400).check == CnabLayoutCheck::Ok);

} // namespace

// Adds from one to three lines, since the message and guarantor records need different versions.
// The detail is built in full before it is appended, so an exception raised up to that point
// leaves remessa as it was. A discount date before 1 January 2000, or an unset one, is sent as 0.
void TZUDaBancoBradescoMoneyPlus::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    // Built on the first call and shared by later ones; they describe columns and hold no title
    // data.
    static const CnabRecord registro(QStringLiteral("detalhe 400 Money Plus"), kDetalhe, 400);
    static const CnabRecord mensagem3(QStringLiteral("mensagem 400 Money Plus"), kMensagem3, 400);
    static const CnabRecord avalista(QStringLiteral("avalista 400 Money Plus"), kAvalista, 400);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    const TZUDaSacadoAvalista& a = s.SacadoAvalista;
    // Taken once, so the detail and the guarantor record carry the same check digit.
    const NossoNumeroEDigito nn = DefineNossoNumeroEDigito(t);
    // Any version other than 2 takes the second choice in the detail, not just version 3; the
    // message record further down tests for 3 by itself.
    const bool v2 = LayoutVersaoArquivo == 2;
    // Outside version 2 the guarantor travels in these columns. The document takes 14 and the name
    // is cut or padded to 40, which makes 54, so the type in front may use at most 6 of the
    // field's 60. A name of 5 letters gets 35 spaces, and a title without a guarantor gets 40.
    const QString final = v2 ? t.Mensagem.value(0)
                             : DefineTipoSacadoAvalista(t) + esquerda(letrasEDigitos(a.CNPJCPF), 14)
            + a.NomeAvalista.left(40).leftJustified(40, QLatin1Char(' '));
    const QString instrucoesProtesto = DefineInstrucaoProtestoBaixa(t);
    // The field has four columns, and a longer text cut to fit would tell the bank something other
    // than what was asked, so the title is refused instead.
    if (instrucoesProtesto.size() > 4)
        throw EZUDaBoleto(QStringLiteral("Instruções de protesto \"%1\" não cabem em 4 posições").arg(instrucoesProtesto));
    // The value comes from CalcularPercentualMulta, while CodigoMulta below looks at
    // PercentualMulta: 2 when it is above zero, otherwise 0.
    const QString multa = escalado(CalcularPercentualMulta(t));
    // The NF-e key would make the record longer than the bank reads: the record stays 400.
    remessa << maiusculasAscii(registro.write({
        {QStringLiteral("Carteira"), digitosNoCampo(t.Carteira, 3, "Carteira")},
        {QStringLiteral("Agencia"), digitosNoCampo(digitosDe(c.Agencia()), 5, "Agência")},
        {QStringLiteral("Conta"), digitosNoCampo(digitosDe(c.Conta()), 7, "Conta")},
        {QStringLiteral("ContaDigito"), c.ContaDigito.trimmed()},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("Banco"), v2 ? QStringLiteral("274") : QStringLiteral("0")},
        {QStringLiteral("CodigoMulta"), t.PercentualMulta > 0 ? QStringLiteral("2") : QStringLiteral("0")},
        {QStringLiteral("Multa"), multa},
        {QStringLiteral("NossoNumero"), nn.nossoNumero},
        {QStringLiteral("Digito"), nn.digito},
        {QStringLiteral("DescontoDia"), centavos(t.ValorDescontoAntDia)},
        {QStringLiteral("CarteiraEnvio"), v2 ? QString() : DefineCarteiraEnvio(t)},
        {QStringLiteral("Rateio"), v2 ? QString() : QStringLiteral("N")},
        {QStringLiteral("Aviso"), v2 ? QString() : QStringLiteral("2")},
        {QStringLiteral("Emissao"), v2 ? QStringLiteral("01") : QString()},
        {QStringLiteral("Ocorrencia"), TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo)},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Especie"), DefineEspecieDoc(t)},
        {QStringLiteral("DataDocumento"), ddmmaa(t.DataDocumento)},
        {QStringLiteral("Instrucoes"), v2 ? QString() : instrucoesProtesto},
        {QStringLiteral("Juros"), escalado(t.ValorMoraJuros)},
        {QStringLiteral("DataDesconto"), t.DataDesconto >= QDate(2000, 1, 1) ? ddmmaa(t.DataDesconto) : QStringLiteral("0")},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("IOF"), centavos(t.ValorIOF)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("TipoSacado"), DefineTipoSacado(t)},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("Nome"), s.NomeSacado},
        {QStringLiteral("Endereco"), s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento},
        {QStringLiteral("MensagemSacado"), s.Mensagem},
        // Digits only: a CEP typed with its hyphen would lose its last digit in eight places.
        {QStringLiteral("CEP"), exato(digitosDe(s.CEP), 8, "CEP")},
        {QStringLiteral("Final"), final},
        {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)},
    }));
    // Receives the count of lines already there, not the count plus one that the records here use
    // for Sequencial. After a header and a first detail that is 2.
    const QString instrucoes = MontaInstrucoesCNAB400(t, int(remessa.size()));
    // An empty text adds no line; an empty entry would raise the size of the list and leave a gap
    // in the numbers of later records.
    if (!instrucoes.isEmpty())
        remessa << maiusculasAscii(instrucoes);
    // The protest date must be later than the due date: due on the 10th with protest on the 15th
    // writes the record, with protest on the 10th it does not.
    if (LayoutVersaoArquivo == 3 && t.DataProtesto().isValid() && t.DataProtesto() > t.Vencimento()) {
        // The size is read while the values are built, before this line is appended. With header,
        // detail and an instruction line in the list it is 3, so this record gets 4. A title with
        // fewer than four messages is fine, because value() gives an empty string past the end of
        // the list.
        remessa << maiusculasAscii(mensagem3.write({
            {QStringLiteral("Linha1"), t.Mensagem.value(0)},
            {QStringLiteral("Linha2"), t.Mensagem.value(1)},
            {QStringLiteral("Linha3"), t.Mensagem.value(2)},
            {QStringLiteral("Linha4"), t.Mensagem.value(3)},
            {QStringLiteral("Numero"), s.Numero},
            {QStringLiteral("Bairro"), s.Bairro},
            {QStringLiteral("UF"), s.UF},
            {QStringLiteral("Cidade"), s.Cidade},
            {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)},
        }));
    }
    // In version 2 the detail's last columns hold the first message in place of the guarantor,
    // hence a record of its own. The name alone decides: a guarantor with a document but no name
    // gets no record.
    if (v2 && !a.NomeAvalista.isEmpty()) {
        // The digit is the one already worked out for the detail, and the agency is again reduced
        // to its digits. Sequencial counts the instruction line too, if one was added.
        remessa << maiusculasAscii(avalista.write({
            {QStringLiteral("Logradouro"), a.Logradouro},
            {QStringLiteral("CEP"), digitosDe(a.CEP)},
            {QStringLiteral("Cidade"), a.Cidade},
            {QStringLiteral("UF"), a.UF},
            {QStringLiteral("Carteira"), t.Carteira.trimmed()},
            {QStringLiteral("Agencia"), digitosDe(c.Agencia())},
            {QStringLiteral("Conta"), c.Conta()},
            {QStringLiteral("ContaDigito"), c.ContaDigito},
            {QStringLiteral("NossoNumero"), t.NossoNumero},
            {QStringLiteral("Digito"), nn.digito},
            {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)},
        }));
    }
}

} // namespace kiv::finance::boleto
