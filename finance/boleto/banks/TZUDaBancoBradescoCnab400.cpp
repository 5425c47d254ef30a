// Bradesco CNAB 400: the detail of type 1, the message record of type 2 and the guarantor's
// address of type 7. Header, trailer and return are the generic ones.

#include "TZUDaBancoBradesco.h"

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "fiscal/base/DFeTexto.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using F = CnabFill;
using platform::Decimal;

// Columns 1 to 400 without gaps, each entry with start, width, fill and key or constant. Rates and
// amounts carry two decimals without a separator: a fine of 2 percent arrives as 200 and fills its
// four columns as 0200, and interest of 1.00 a day arrives as 100. The keys must match those used
// in MontarRegistroTransacao400.
constexpr std::array kDetalhe{
    CnabField{1, 1, F::NumericConst, "1"},
    CnabField{2, 20, F::NumericConst, "00000000000000000000"},
    CnabField{22, 3, F::Numeric, "Carteira"},
    CnabField{25, 5, F::Numeric, "Agencia"},
    CnabField{30, 7, F::Numeric, "Conta"},
    CnabField{37, 1, F::ZeroText, "ContaDigito"},
    CnabField{38, 25, F::Alpha, "SeuNumero"},
    CnabField{63, 3, F::NumericConst, "000"},
    CnabField{66, 1, F::Numeric, "CampoMulta"},
    CnabField{67, 4, F::Numeric, "PercentualMulta"},
    CnabField{71, 11, F::Numeric, "NossoNumero"},
    CnabField{82, 1, F::Alpha, "Digito"},
    CnabField{83, 10, F::Numeric, "DescontoDia"},
    CnabField{93, 1, F::Alpha, "CarteiraEnvio"},
    CnabField{94, 12, F::AlphaConst, ""},
    CnabField{106, 1, F::NumericConst, "2"},
    CnabField{107, 2, F::AlphaConst, ""},
    CnabField{109, 2, F::Numeric, "Ocorrencia"},
    CnabField{111, 10, F::Alpha, "NumeroDocumento"},
    CnabField{121, 6, F::Numeric, "Vencimento"},
    CnabField{127, 13, F::Numeric, "Valor"},
    CnabField{140, 8, F::NumericConst, "00000000"},
    CnabField{148, 2, F::Alpha, "Especie"},
    CnabField{150, 1, F::AlphaConst, "N"},
    CnabField{151, 6, F::Numeric, "DataDocumento"},
    CnabField{157, 4, F::ZeroText, "Instrucoes"},
    CnabField{161, 13, F::Numeric, "MoraDia"},
    CnabField{174, 6, F::Numeric, "DataDesconto"},
    CnabField{180, 13, F::Numeric, "Desconto"},
    CnabField{193, 13, F::Numeric, "IOF"},
    CnabField{206, 13, F::Numeric, "Abatimento"},
    CnabField{219, 2, F::Numeric, "TipoSacado"},
    CnabField{221, 14, F::ZeroText, "CNPJCPF"},
    CnabField{235, 40, F::Alpha, "NomeSacado"},
    CnabField{275, 40, F::Alpha, "Endereco"},
    CnabField{315, 12, F::Alpha, "MensagemSacado"},
    CnabField{327, 8, F::Alpha, "CEP"},
    CnabField{335, 60, F::Alpha, "Observacao"},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
// Checked while compiling, so a wrong start or width cannot produce a program that writes a detail
// of another length.
static_assert(checkCnabLayout(kDetalhe, 400).check == CnabLayoutCheck::Ok);

// Four messages of 80 columns fill 2 to 321, followed by the second and third discounts, for which
// the detail has no room. Columns 367 to 394 repeat the carteira, the account and the nosso
// número, tying the record to its title.
constexpr std::array kMensagem{
    CnabField{1, 1, F::NumericConst, "2"},
    CnabField{2, 80, F::Alpha, "Mensagem1"},
    CnabField{82, 80, F::Alpha, "Mensagem2"},
    CnabField{162, 80, F::Alpha, "Mensagem3"},
    CnabField{242, 80, F::Alpha, "Mensagem4"},
    CnabField{322, 6, F::Numeric, "DataDesconto2"},
    CnabField{328, 13, F::Numeric, "Desconto2"},
    CnabField{341, 6, F::Numeric, "DataDesconto3"},
    CnabField{347, 13, F::Numeric, "Desconto3"},
    CnabField{360, 7, F::AlphaConst, ""},
    CnabField{367, 3, F::Numeric, "Carteira"},
    CnabField{370, 5, F::Numeric, "Agencia"},
    CnabField{375, 7, F::Numeric, "Conta"},
    CnabField{382, 1, F::Alpha, "ContaDigito"},
    CnabField{383, 11, F::Numeric, "NossoNumero"},
    CnabField{394, 1, F::Alpha, "Digito"},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kMensagem, 400).check == CnabLayoutCheck::Ok);

// Columns 367 to 400 sit exactly as in kMensagem but with other fills: most are text padded with
// zeros, and the two digits are padded with blanks. Copying entries from one table to the other
// would change what is written.
constexpr std::array kAvalista{
    CnabField{1, 1, F::NumericConst, "7"},
    CnabField{2, 45, F::Alpha, "Endereco"},
    CnabField{47, 8, F::Alpha, "CEP"},
    CnabField{55, 20, F::Alpha, "Cidade"},
    CnabField{75, 2, F::Alpha, "UF"},
    CnabField{77, 290, F::AlphaConst, ""},
    CnabField{367, 3, F::ZeroText, "Carteira"},
    CnabField{370, 5, F::Numeric, "Agencia"},
    CnabField{375, 7, F::ZeroText, "Conta"},
    CnabField{382, 1, F::BlankPadded, "ContaDigito"},
    CnabField{383, 11, F::ZeroText, "NossoNumero"},
    CnabField{394, 1, F::BlankPadded, "Digito"},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kAvalista, 400).check == CnabLayoutCheck::Ok);

// Discount and date fields are written only from 2000 on.
QString dataDesde2000(const QDate& d) { return d.isValid() && d >= QDate(2000, 1, 1) ? ddmmaa(d) : QStringLiteral("000000"); }

} // namespace

// Builds the line without adding it to the list. Its sequence number is the size of the list plus
// one, so the caller has to append each record before building the next. With only the header
// present, the detail gets 2. Derived banks override this method, while GerarRegistroTransacao400
// keeps calling it by the same name.
QString TZUDaBancoBradesco::MontarRegistroTransacao400(const TZUDaTitulo& t, const QStringList& remessa) const
{
    static const CnabRecord registro(QStringLiteral("detalhe 400 Bradesco"), kDetalhe, 400);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    // The number and the digit come from one call so that they agree, also when the bank issues
    // the boleto and both are zeros.
    const NossoNumeroEDigito nn = DefineNossoNumeroEDigito(t);
    // One field of 60 columns serves two purposes. A guarantor's document has priority and takes
    // 15 columns, 2 blanks and 43 for the name, which is cut if longer. Without it the first
    // message line goes here, and value(0) gives an empty text when the list has none.
    QString observacao;
    if (!s.SacadoAvalista.CNPJCPF.isEmpty())
        observacao = exato(letrasEDigitos(s.SacadoAvalista.CNPJCPF), 15, "CNPJ/CPF do avalista") + QStringLiteral("  ")
            + s.SacadoAvalista.NomeAvalista.leftJustified(43, QLatin1Char(' '), true);
    else if (!t.Mensagem.value(0).isEmpty())
        observacao = t.Mensagem.value(0);
    // An NF-e key has no place in the record: a line longer than 400 is refused by the bank.
    return maiusculasAscii(registro.write({
        {QStringLiteral("Carteira"), platform::wholeNumberText(t.Carteira)},
        {QStringLiteral("Agencia"), platform::wholeNumberText(digitosDe(c.Agencia()))},
        {QStringLiteral("Conta"), platform::wholeNumberText(digitosDe(c.Conta()))},
        {QStringLiteral("ContaDigito"), c.ContaDigito.trimmed()},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("CampoMulta"), t.PercentualMulta > 0 ? QStringLiteral("2") : QStringLiteral("0")},
        {QStringLiteral("PercentualMulta"), (CalcularPercentualMulta(t) * Decimal(100)).round(0).toString()},
        {QStringLiteral("NossoNumero"), nn.nossoNumero},
        {QStringLiteral("Digito"), nn.digito},
        {QStringLiteral("DescontoDia"), centavos(t.ValorDescontoAntDia)},
        {QStringLiteral("CarteiraEnvio"), DefineCarteiraEnvio(t)},
        {QStringLiteral("Ocorrencia"), TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo)},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Especie"), DefineEspecieDoc(t)},
        {QStringLiteral("DataDocumento"), ddmmaa(t.DataDocumento)},
        {QStringLiteral("Instrucoes"), DefineInstrucaoProtestoBaixa(t)},
        {QStringLiteral("MoraDia"), (CalcularValorMoraDia(t) * Decimal(100)).round(0).toString()},
        {QStringLiteral("DataDesconto"), dataDesde2000(t.DataDesconto)},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("IOF"), centavos(t.ValorIOF)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("TipoSacado"), DefineTipoSacado(t)},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("NomeSacado"), s.NomeSacado},
        {QStringLiteral("Endereco"), s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento + QLatin1Char(' ')
                                         + s.Bairro},
        {QStringLiteral("MensagemSacado"), s.Mensagem},
        {QStringLiteral("CEP"), digitosDe(s.CEP)},
        {QStringLiteral("Observacao"), observacao},
        {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)},
    }));
}

// Returns an empty text when no message record is needed. nRegistro is the number of records
// already in the file, the detail included, so the record numbers itself one higher.
QString TZUDaBancoBradesco::MontaInstrucoesCNAB400(const TZUDaTitulo& t, int nRegistro) const
{
    static const CnabRecord registro(QStringLiteral("mensagem 400 Bradesco"), kMensagem, 400);
    // The lines go in upper case without accents; the title keeps its own text.
    QStringList linhas;
    for (const QString& l : t.Mensagem)
        linhas << fiscal::RemoverAcentos(l).toUpper();
    // The first line has its place in the detail, so a second record is worth writing only from
    // two lines on.
    if (linhas.size() <= 1)
        return {};
    const TZUDaCedente& c = cedente();
    const NossoNumeroEDigito nn = DefineNossoNumeroEDigito(t);
    // An invalid date becomes six zeros. Unlike dataDesde2000, this accepts valid dates before
    // 2000.
    const auto data = [](const QDate& d) { return d.isValid() ? ddmmaa(d) : QStringLiteral("000000"); };
    CnabValues v{
        {QStringLiteral("DataDesconto2"), data(t.DataDesconto2)},
        {QStringLiteral("Desconto2"), centavos(t.ValorDesconto2)},
        {QStringLiteral("DataDesconto3"), data(t.DataDesconto3)},
        {QStringLiteral("Desconto3"), centavos(t.ValorDesconto3)},
        {QStringLiteral("Carteira"), platform::wholeNumberText(t.Carteira)},
        {QStringLiteral("Agencia"), platform::wholeNumberText(digitosDe(c.Agencia()))},
        {QStringLiteral("Conta"), platform::wholeNumberText(digitosDe(c.Conta()))},
        {QStringLiteral("ContaDigito"), c.ContaDigito},
        {QStringLiteral("NossoNumero"), nn.nossoNumero},
        {QStringLiteral("Digito"), nn.digito},
        {QStringLiteral("Sequencial"), QString::number(nRegistro + 1)},
    };
    for (int i = 1; i <= 4 && i < linhas.size(); ++i)
        v.insert(QStringLiteral("Mensagem%1").arg(i), linhas.at(i));
    return registro.write(v);
}

// Adds between one and three records for a title, in the order detail, messages, guarantor. Each
// takes its sequence number from the current length of the list, so neither the order nor the
// moment of appending can change alone.
void TZUDaBancoBradesco::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    static const CnabRecord avalista(QStringLiteral("avalista 400 Bradesco"), kAvalista, 400);
    // The line is complete before it is appended, so the size it sees does not yet count itself.
    remessa << MontarRegistroTransacao400(t, remessa);
    // The size now includes the detail: with a header and one detail, 2 is passed and the message
    // record gets number 3.
    const QString mensagem = MontaInstrucoesCNAB400(t, int(remessa.size()));
    // An empty text must not be appended, as it would add a blank line and shift the later
    // sequence numbers.
    if (!mensagem.isEmpty())
        remessa << maiusculasAscii(mensagem);
    const TZUDaSacadoAvalista& a = t.Sacado.SacadoAvalista;
    // The guarantor's name decides whether type 7 is written, whereas in the detail it is the
    // document that decides.
    if (a.NomeAvalista.isEmpty())
        return;
    const TZUDaCedente& c = cedente();
    const NossoNumeroEDigito nn = DefineNossoNumeroEDigito(t);
    const QString cep = digitosDe(a.CEP);
    // The number is again size plus one: 4 after a header, a detail and a message record, or 3
    // when there was no message. The address is trimmed because its joining blanks remain even if
    // the street or the district is empty.
    remessa << maiusculasAscii(avalista.write({
        {QStringLiteral("Endereco"), QString(a.Logradouro + QLatin1Char(' ') + a.Numero + QLatin1Char(' ') + a.Bairro).trimmed()},
        {QStringLiteral("CEP"), exatoADireita(cep, 8, "CEP do avalista")},
        {QStringLiteral("Cidade"), a.Cidade},
        {QStringLiteral("UF"), a.UF},
        {QStringLiteral("Carteira"), t.Carteira},
        {QStringLiteral("Agencia"), digitosDe(c.Agencia())},
        {QStringLiteral("Conta"), c.Conta()},
        {QStringLiteral("ContaDigito"), c.ContaDigito},
        {QStringLiteral("NossoNumero"), nn.nossoNumero},
        {QStringLiteral("Digito"), nn.digito},
        {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)},
    }));
}

} // namespace kiv::finance::boleto
