// Unicred SC under Bradesco (237): free field, species and the CNAB 400 detail.

#include "TZUDaBancoUnicredSC.h"

#include "TipoDocumentoCnab_p.h"

#include "LayoutBradesco.h"

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using F = CnabFill;

// Adapts the inherited Unicred code to bank 237 by resetting the bank's data in the constructor
// and replacing the barcode free field, the species codes and the CNAB 400 detail. Code inherited
// from the base, such as the CNAB 240 segments, then works from the new data. The detail has a
// table of its own because the shared pieces do not fit: the record starts differently, the first
// message line sits at 315-326, and district and city move to 335 and 355. A title passes the line
// check, fills the named fields and is appended, followed by its message record if there is one.
constexpr std::array kDetalhe400{
    CnabField{1, 1, F::NumericConst, "1"},
    CnabField{2, 19, F::AlphaConst, ""},
    CnabField{21, 4, F::NumericConst, "0009"},
    CnabField{25, 1, F::NumericConst, "0"},
    CnabField{26, 4, F::Numeric, "Agencia"},
    CnabField{30, 7, F::Numeric, "Conta"},
    CnabField{37, 1, F::ZeroText, "ContaDigito"},
    CnabField{38, 25, F::Alpha, "SeuNumero"},
    CnabField{63, 3, F::NumericConst, "000"},
    CnabField{66, 1, F::Numeric, "CodigoMulta"},
    CnabField{67, 4, F::Numeric, "Multa"},
    CnabField{71, 11, F::Numeric, "NossoNumero"},
    CnabField{82, 1, F::ZeroText, "Digito"},
    CnabField{83, 10, F::Numeric, "DescontoAntecipado"},
    CnabField{93, 1, F::NumericConst, "2"},
    CnabField{94, 12, F::AlphaConst, ""},
    CnabField{106, 1, F::NumericConst, "2"},
    CnabField{107, 2, F::AlphaConst, ""},
    CnabField{109, 2, F::Numeric, "Ocorrencia"},
    CnabField{111, 10, F::Alpha, "NumeroDocumento"},
    CnabField{121, 6, F::Numeric, "Vencimento"},
    CnabField{127, 13, F::Numeric, "Valor"},
    CnabField{140, 8, F::NumericConst, "00000000"},
    CnabField{148, 2, F::ZeroText, "Especie"},
    CnabField{150, 1, F::AlphaConst, "N"},
    CnabField{151, 6, F::Numeric, "DataDocumento"},
    CnabField{157, 4, F::ZeroText, "Instrucoes"},
    CnabField{161, 13, F::Numeric, "Mora"},
    CnabField{174, 6, F::Numeric, "DataDesconto"},
    CnabField{180, 13, F::Numeric, "Desconto"},
    CnabField{193, 13, F::Numeric, "IOF"},
    CnabField{206, 13, F::Numeric, "Abatimento"},
    CnabField{219, 2, F::Numeric, "TipoSacado"},
    CnabField{221, 14, F::ZeroText, "CNPJCPF"},
    CnabField{235, 40, F::Alpha, "Nome"},
    CnabField{275, 40, F::Alpha, "Endereco"},
    CnabField{315, 12, F::Alpha, "Mensagem"},
    CnabField{327, 8, F::Alpha, "CEP"},
    CnabField{335, 20, F::Alpha, "Bairro"},
    CnabField{355, 38, F::Alpha, "Cidade"},
    CnabField{393, 2, F::Alpha, "UF"},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
// Stops the build if an edit to the table no longer passes the layout check for 400 places.
static_assert(checkCnabLayout(kDetalhe400, 400).check == CnabLayoutCheck::Ok);

// The first line in the detail, lines two to five in the message record.
constexpr int kLinhasDeMensagem = 5;

} // namespace

// The base constructor runs first, so the assignments in the body replace what it set and have to
// stay in the body.
TZUDaBancoUnicredSC::TZUDaBancoUnicredSC(TZUDaBanco* banco)
    : TZUDaBancoUnicredRS(banco)
{
    // Numero reaches the output through the inherited segments, which write it as their bank code,
    // so they go out under 237. The sizes for number, agency and account, 11, 4 and 7, equal the
    // widths of those fields in the detail above.
    Digito = 2;
    Nome = QStringLiteral("BRADESCO");
    Numero = 237;
    TamanhoMaximoNossoNum = 11;
    TamanhoAgencia = 4;
    TamanhoConta = 7;
    TamanhoCarteira = 3;
    CodParametroMovimento = QStringLiteral("MX");
    ModuloMultiplicadorFinal = 7;
}

QString TZUDaBancoUnicredSC::DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    // The wallet is first brought to two digits, so 9, 09 and 009 all enter the barcode as 09. The
    // nosso número goes in without its check digit.
    return layoutbradesco::campoLivre(c.Agencia(), carteiraDoisDigitos(titulo), titulo.NossoNumero, c.Conta());
}

QString TZUDaBancoUnicredSC::DefineEspecieDoc(const TZUDaTitulo& titulo) const
{
    // The codes are kept as text because they fill two places in the detail and the leading zero
    // counts: DM is "01", not 1.
    static constexpr cnab::EspecieCodigo kEspecies[] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"REC", "05"},
                                            {"LC", "10"}, {"ND", "11"}, {"DS", "12"}, {"OU", "99"}};
    return cnab::codigoDaEspecie(kEspecies, titulo.EspecieDoc, cnab::Sigla::Aparada, {.recusaLonga = false});
}

// Does not call the base version, since that one writes the other table; only the message step at
// the end is shared with it.
void TZUDaBancoUnicredSC::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("detalhe 400 Unicred SC"), kDetalhe400, 400);
    // Comes before anything is written, so a refused title leaves the list as it was. Five lines
    // pass and a sixth throws.
    if (t.Mensagem.size() > kLinhasDeMensagem)
        throw EZUDaBoleto(QStringLiteral("Mensagem com %1 linhas: o layout leva %2 linhas por título")
                              .arg(t.Mensagem.size())
                              .arg(kLinhasDeMensagem));
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    const NossoNumeroEDigito nn = DefineNossoNumeroEDigito(t);
    // One flag drives both fine fields, so code "2" goes with the percentage and code "0" with a
    // zero value.
    const bool multa = t.PercentualMulta > 0;
    // The values are complete before the append takes place, so the size still leaves this record
    // out: with three records in the list the detail is numbered 4. A title without a message
    // gives an empty first line, because value(0) does not fail on an empty list.
    remessa << maiusculasAscii(registro.write({
        {QStringLiteral("Agencia"), platform::wholeNumberText(digitosDe(c.Agencia()))},
        {QStringLiteral("Conta"), platform::wholeNumberText(digitosDe(c.Conta()))},
        {QStringLiteral("ContaDigito"), c.ContaDigito},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("CodigoMulta"), multa ? QStringLiteral("2") : QStringLiteral("0")},
        {QStringLiteral("Multa"), multa ? escalado(t.PercentualMulta) : QStringLiteral("0")},
        {QStringLiteral("NossoNumero"), nn.nossoNumero},
        {QStringLiteral("Digito"), nn.digito},
        {QStringLiteral("DescontoAntecipado"), centavos(t.ValorDescontoAntDia)},
        {QStringLiteral("Ocorrencia"), TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo)},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Especie"), DefineEspecieDoc(t)},
        {QStringLiteral("DataDocumento"), ddmmaa(t.DataDocumento)},
        {QStringLiteral("Instrucoes"), DefineInstrucaoProtestoBaixa(t)},
        {QStringLiteral("Mora"), escalado(t.ValorMoraJuros)},
        {QStringLiteral("DataDesconto"), ddmmaa(t.DataDesconto)},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("IOF"), centavos(t.ValorIOF)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("TipoSacado"), DefineTipoSacado(t)},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("Nome"), s.NomeSacado},
        {QStringLiteral("Endereco"), s.Logradouro + QLatin1Char(' ') + s.Numero},
        {QStringLiteral("Mensagem"), t.Mensagem.value(0)},
        // Digits only: with its hyphen a CEP does not fit eight places.
        {QStringLiteral("CEP"), digitosDe(s.CEP)},
        {QStringLiteral("Bairro"), s.Bairro},
        {QStringLiteral("Cidade"), s.Cidade},
        {QStringLiteral("UF"), s.UF},
        {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)},
    }));
    // Has to follow the append, as the message record is built from a record count that includes
    // the detail.
    anexarMensagem400(t, remessa);
}

} // namespace kiv::finance::boleto
