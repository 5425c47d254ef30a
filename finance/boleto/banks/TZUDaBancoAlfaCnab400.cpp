// Alfa CNAB 400: the detail and message records of a title; header, trailer and reader are the base's.

#include "TZUDaBancoAlfa.h"

#include "LayoutBradesco.h"

#include "finance/boleto/CamposCnab_p.h"
#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "fiscal/base/DFeTexto.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using F = CnabFill;

// Writes a title as one detail record, followed by a message record when the title has more than
// one message line. Both layouts are checked at build time, and the writers fill them by field
// name, so a renamed field must be renamed in the value map as well. The detail joins three
// pieces: its own columns 1 to 160, the shared payer block from 161 to 314, and its own tail from
// 315. Both records take number and digit from DefineNossoNumeroEDigito. The sequence number comes
// from the length of the list, so the detail must be appended before the message is built.
constexpr auto kDetalhe = cnab::juntarCampos(
    std::array{
        CnabField{1, 1, F::NumericConst, "1"},
        CnabField{2, 19, F::AlphaConst, ""},
        CnabField{21, 1, F::NumericConst, "0"},
        CnabField{22, 3, F::Numeric, "Carteira"},
        CnabField{25, 5, F::Numeric, "Agencia"},
        CnabField{30, 7, F::Numeric, "Conta"},
        CnabField{37, 1, F::ZeroText, "ContaDigito"},
        CnabField{38, 25, F::Alpha, "SeuNumero"},
        CnabField{63, 3, F::NumericConst, "025"},
        CnabField{66, 5, F::NumericConst, "00000"},
        CnabField{71, 11, F::Numeric, "NossoNumero"},
        CnabField{82, 1, F::Numeric, "Digito"},
        CnabField{83, 10, F::Numeric, "DescontoAntecipado"},
        CnabField{93, 1, F::Alpha, "CarteiraEnvio"},
        CnabField{94, 1, F::AlphaConst, ""},
        CnabField{95, 10, F::Alpha, "Operacao"},
        CnabField{105, 4, F::AlphaConst, ""},
        CnabField{109, 2, F::Numeric, "Ocorrencia"},
        CnabField{111, 10, F::Alpha, "NumeroDocumento"},
        CnabField{121, 6, F::Numeric, "Vencimento"},
        CnabField{127, 13, F::Numeric, "Valor"},
        CnabField{140, 8, F::NumericConst, "00000000"},
        CnabField{148, 2, F::Alpha, "Especie"},
        CnabField{150, 1, F::Alpha, "Aceite"},
        CnabField{151, 6, F::Numeric, "DataDocumento"},
        CnabField{157, 4, F::Numeric, "Instrucoes"},
    },
    layoutbradesco::kSacado400,
    std::array{
        CnabField{315, 12, F::AlphaConst, ""},
        CnabField{327, 8, F::Numeric, "CEP"},
        CnabField{335, 15, F::ZeroText, "CNPJCPFAvalista"},
        CnabField{350, 2, F::AlphaConst, ""},
        CnabField{352, 43, F::Alpha, "Avalista"},
        CnabField{395, 6, F::Numeric, "Sequencial"},
    });
// The check covers the joined result, so a change in the shared payer block that no longer fits
// between columns 160 and 315 breaks the build here.
static_assert(checkCnabLayout(kDetalhe, 400).check == CnabLayoutCheck::Ok);

// Four lines of 80 characters fill columns 2 to 321. The closing fields repeat wallet, agency,
// account and number from the detail, but at other columns, so the two layouts cannot share them.
constexpr std::array kMensagem{
    CnabField{1, 1, F::NumericConst, "2"},
    CnabField{2, 80, F::Alpha, "Linha2"},
    CnabField{82, 80, F::Alpha, "Linha3"},
    CnabField{162, 80, F::Alpha, "Linha4"},
    CnabField{242, 80, F::Alpha, "Linha5"},
    CnabField{322, 45, F::AlphaConst, ""},
    CnabField{367, 3, F::Numeric, "Carteira"},
    CnabField{370, 5, F::Numeric, "Agencia"},
    CnabField{375, 7, F::Numeric, "Conta"},
    CnabField{382, 1, F::Numeric, "ContaDigito"},
    CnabField{383, 11, F::Numeric, "NossoNumero"},
    CnabField{394, 1, F::Numeric, "Digito"},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
// This checks only the columns. The line limit declared next is tied to the Linha fields by hand,
// and the two have to change together.
static_assert(checkCnabLayout(kMensagem, 400).check == CnabLayoutCheck::Ok);
// The first message line is printed, not sent; the record holds the next four.
constexpr int kUltimaLinhaMensagem = 5;

} // namespace

// Builds the message record without appending it. nRegistro is the count of records already in the
// list, detail included, and an empty result means that the title needs no such record.
QString TZUDaBancoAlfa::MontaInstrucoesCNAB400(const TZUDaTitulo& t, int nRegistro) const
{
    static const CnabRecord registro(QStringLiteral("mensagem 400 Alfa"), kMensagem, 400);
    // A single line is the printed one, which leaves nothing to send.
    if (t.Mensagem.size() < 2)
        return {};
    // Too many lines are refused with an error instead of being dropped silently. This also
    // ensures that the loop below never produces a key beyond Linha5.
    if (t.Mensagem.size() > kUltimaLinhaMensagem)
        throw EZUDaBoleto(QStringLiteral("Mensagem tem %1 linhas; o registro de mensagem comporta as linhas 2 a %2")
                              .arg(t.Mensagem.size()).arg(kUltimaLinhaMensagem));
    const TZUDaCedente& c = cedente();
    const NossoNumeroEDigito nn = DefineNossoNumeroEDigito(t);
    // ContaDigito is a Numeric field in this record, so only its digits are taken; the detail's
    // field is ZeroText and receives the trimmed text. Sequencial is one more than the records
    // before it: after a header and a detail, nRegistro is 2 and the message is number 3.
    CnabValues v{
        {QStringLiteral("Carteira"), digitosNoCampo(t.Carteira, 3, "Carteira")},
        {QStringLiteral("Agencia"), digitosNoCampo(c.Agencia(), 5, "Agência")},
        {QStringLiteral("Conta"), digitosNoCampo(c.Conta(), 7, "Conta")},
        {QStringLiteral("ContaDigito"), digitosNoCampo(digitosDe(c.ContaDigito), 1, "Dígito da conta")},
        {QStringLiteral("NossoNumero"), nn.nossoNumero},
        {QStringLiteral("Digito"), nn.digito},
        {QStringLiteral("Sequencial"), QString::number(nRegistro + 1)},
    };
    // Starts at index 1 to skip the printed line. Field names count from one, so index 1 fills
    // Linha2; a title with three lines sets Linha2 and Linha3 only.
    for (int i = 1; i < t.Mensagem.size(); ++i)
        v.insert(QStringLiteral("Linha%1").arg(i + 1), fiscal::RemoverAcentos(t.Mensagem.at(i)));
    // Accents are already removed, but upper-casing is left to the caller, which does it for both
    // records.
    return registro.write(v);
}

// Expects earlier records, the header among them, to be in the list already, since its length
// numbers the new ones. One call adds one or two entries.
void TZUDaBancoAlfa::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("detalhe 400 Alfa"), kDetalhe, 400);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    // Computed once for both fields. For a boleto issued by the bank this is the zero number with
    // digit 0.
    const NossoNumeroEDigito nn = DefineNossoNumeroEDigito(t);
    // The sequence number is evaluated before the record is appended, so with one record in the
    // list it is 2. Values from Mora to Endereco belong to the shared payer block and have no
    // field in the arrays above. The wallet is three digits wide here but two in the barcode, so
    // 21 is sent as 021.
    remessa << maiusculasAscii(registro.write({
        {QStringLiteral("Carteira"), digitosNoCampo(t.Carteira, 3, "Carteira")},
        {QStringLiteral("Agencia"), digitosNoCampo(c.Agencia(), 5, "Agência")},
        {QStringLiteral("Conta"), digitosNoCampo(c.Conta(), 7, "Conta")},
        {QStringLiteral("ContaDigito"), c.ContaDigito.trimmed()},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("NossoNumero"), nn.nossoNumero},
        {QStringLiteral("Digito"), nn.digito},
        {QStringLiteral("DescontoAntecipado"), centavos(t.ValorDescontoAntDia)},
        {QStringLiteral("CarteiraEnvio"), DefineCarteiraEnvio(t)},
        {QStringLiteral("Operacao"), c.Operacao},
        {QStringLiteral("Ocorrencia"), TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo)},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Especie"), DefineEspecieDoc(t)},
        {QStringLiteral("Aceite"), DefineAceite(t)},
        {QStringLiteral("DataDocumento"), ddmmaa(t.DataDocumento)},
        {QStringLiteral("Instrucoes"), DefineInstrucaoProtestoBaixa(t)},
        {QStringLiteral("Mora"), escalado(t.ValorMoraJuros)},
        {QStringLiteral("DataDesconto"), DefineDataDesconto(t, QStringLiteral("ddmmyy"))},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("IOF"), centavos(t.ValorIOF)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("TipoSacado"), DefineTipoSacado(t)},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("NomeSacado"), s.NomeSacado},
        {QStringLiteral("Endereco"), s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento},
        // The CEP's eight digits: a CEP typed with its hyphen would lose its last one.
        {QStringLiteral("CEP"), digitosDe(s.CEP)},
        {QStringLiteral("CNPJCPFAvalista"), letrasEDigitos(s.SacadoAvalista.CNPJCPF)},
        {QStringLiteral("Avalista"), s.SacadoAvalista.NomeAvalista},
        {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)},
    }));
    // The list has already grown by the detail, so its size is now the detail's own number and the
    // message takes the next one. Calling this before the append would give both records the same
    // number.
    const QString mensagem = MontaInstrucoesCNAB400(t, int(remessa.size()));
    // An empty text must not be appended: it would put a blank line in the file and shift the
    // number of every later record.
    if (!mensagem.isEmpty())
        remessa << maiusculasAscii(mensagem);
}

} // namespace kiv::finance::boleto
