// Bic CNAB 400: header and the two lines of each title (detail and drawer). The trailer and the
// return reader are the generic ones.

#include "TZUDaBancoBic.h"

#include "LayoutBradesco.h"

#include "finance/boleto/CamposCnab_p.h"
#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using F = CnabFill;

// Each entry holds a first position counted from 1, a width, a fill, and either the constant
// itself or the key of a value. Fields follow one another without gaps: the one at 12 is 15 wide,
// so the next starts at 27.
constexpr std::array kHeader{
    CnabField{1, 11, F::AlphaConst, "01REMESSA02"},
    CnabField{12, 15, F::AlphaConst, "COBRANCA"},
    CnabField{27, 10, F::ZeroText, "CodigoTransmissao"},
    CnabField{37, 7, F::AlphaConst, ""},
    CnabField{44, 3, F::ZeroText, "Modalidade"},
    CnabField{47, 30, F::Alpha, "Nome"},
    CnabField{77, 3, F::NumericConst, "320"},
    CnabField{80, 15, F::AlphaConst, "BICBANCO"},
    CnabField{95, 6, F::Numeric, "Data"},
    CnabField{101, 5, F::NumericConst, "01600"},
    CnabField{106, 3, F::AlphaConst, "BPI"},
    CnabField{109, 7, F::Numeric, "NumeroRemessa"},
    CnabField{116, 279, F::AlphaConst, ""},
    CnabField{395, 6, F::NumericConst, "000001"},
};
// Checked while compiling: widening a field without moving those after it stops the build rather
// than shifting the columns in a file.
static_assert(checkCnabLayout(kHeader, 400).check == CnabLayoutCheck::Ok);

// Three runs joined into one record. The first ends at 147 and the last starts at 193, so
// Bradesco's shared block has to fill exactly the 45 positions from 148 to 192.
constexpr auto kDetalhe = cnab::juntarCampos(
    std::array{
        CnabField{1, 1, F::NumericConst, "1"},
        CnabField{2, 2, F::Numeric, "TipoCedente"},
        CnabField{4, 15, F::ZeroText, "CNPJCedente"},
        CnabField{19, 10, F::ZeroText, "CodigoTransmissao"},
        CnabField{29, 34, F::AlphaConst, ""},
        CnabField{63, 1, F::NumericConst, "0"},
        CnabField{64, 7, F::Alpha, "NossoNumero"},
        CnabField{71, 37, F::AlphaConst, ""},
        CnabField{108, 1, F::Alpha, "Carteira"},
        CnabField{109, 2, F::Numeric, "Ocorrencia"},
        CnabField{111, 10, F::Alpha, "SeuNumero"},
        CnabField{121, 6, F::Numeric, "Vencimento"},
        CnabField{127, 13, F::Numeric, "Valor"},
        CnabField{140, 8, F::NumericConst, "32000900"},
    },
    layoutbradesco::kDocumento400,
    std::array{
        CnabField{193, 13, F::Numeric, "IOF"},
        CnabField{206, 13, F::Numeric, "Abatimento"},
        CnabField{219, 2, F::Numeric, "TipoSacado"},
        CnabField{221, 15, F::ZeroText, "CNPJCPF"},
        CnabField{236, 40, F::Alpha, "NomeSacado"},
        CnabField{276, 40, F::Alpha, "Endereco"},
        CnabField{316, 12, F::Alpha, "Bairro"},
        CnabField{328, 8, F::Alpha, "CEP"},
        CnabField{336, 15, F::Alpha, "Cidade"},
        CnabField{351, 2, F::Alpha, "UF"},
        CnabField{353, 1, F::Numeric, "CodigoMulta"},
        CnabField{354, 6, F::Numeric, "DataMulta"},
        CnabField{360, 13, F::Numeric, "Multa"},
        CnabField{373, 19, F::AlphaConst, ""},
        CnabField{392, 2, F::Alpha, "DiasProtesto"},
        CnabField{394, 1, F::NumericConst, "9"},
        CnabField{395, 6, F::Numeric, "Sequencial"},
    });
static_assert(checkCnabLayout(kDetalhe, 400).check == CnabLayoutCheck::Ok);

// Positions 2 to 107 repeat the detail's layout, so both lines of a title carry the same
// beneficiary and number; a change there belongs in both tables. TipoSacador is alphabetic so that
// it can stay blank when there is no guarantor.
constexpr std::array kSacador{
    CnabField{1, 1, F::NumericConst, "2"},
    CnabField{2, 2, F::Numeric, "TipoCedente"},
    CnabField{4, 15, F::ZeroText, "CNPJCedente"},
    CnabField{19, 10, F::ZeroText, "CodigoTransmissao"},
    CnabField{29, 34, F::AlphaConst, ""},
    CnabField{63, 1, F::NumericConst, "0"},
    CnabField{64, 7, F::Alpha, "NossoNumero"},
    CnabField{71, 37, F::AlphaConst, ""},
    CnabField{108, 40, F::Alpha, "NomeSacado"},
    CnabField{148, 2, F::Alpha, "TipoSacador"},
    CnabField{150, 15, F::ZeroText, "CNPJSacador"},
    CnabField{165, 230, F::AlphaConst, ""},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kSacador, 400).check == CnabLayoutCheck::Ok);

// Species of the title and the code written for each, handed to the shared block by
// GerarRegistroTransacao400.
constexpr layoutbradesco::Especie kEspecies[] = {
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"ND", "11"}, {"DS", "12"}};

} // namespace

void TZUDaBancoBic::GerarRegistroHeader400(int numeroRemessa, QStringList& remessa)
{
    // Built on the first call and reused by later ones; the values change with each file, the
    // layout does not.
    static const CnabRecord registro(QStringLiteral("header 400 Bic"), kHeader, 400);
    const TZUDaCedente& c = boleto().Cedente();
    // Only the two fields particular to Bic are passed here. The name, date and remittance number
    // that the layout also asks for are left to the shared function.
    remessa << layoutbradesco::cabecalho400(registro, boleto(), numeroRemessa,
                                            {{QStringLiteral("CodigoTransmissao"), c.CodigoTransmissao},
                                             {QStringLiteral("Modalidade"), c.Modalidade}});
}

void TZUDaBancoBic::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    // Both layouts are built once and serve later titles.
    static const CnabRecord detalhe(QStringLiteral("detalhe 400 Bic"), kDetalhe, 400);
    static const CnabRecord sacador(QStringLiteral("sacador 400 Bic"), kSacador, 400);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    // Wallet 09 is the only one the bank gives a code for.
    if (t.Carteira != QLatin1String("09"))
        throw EZUDaBoleto(QStringLiteral("Carteira \"%1\" sem código na remessa Bic: use 09").arg(t.Carteira));
    // When the client does not issue the boleto and there is no number yet, the digit is a plain
    // 0. In the other cases it is calculated, even for an empty number when the client issues.
    const QString digito = (c.ResponEmissao != TZUDaResponEmissao::tbCliEmite && t.NossoNumero.isEmpty())
        ? QStringLiteral("0")
        : CalcularDigitoVerificadorArquivo(t);
    const QString nossoNumero = t.NossoNumero + digito;
    // Six characters of number and one of digit fill the field: "000789" plus its digit is 7. A
    // longer number stops here instead of being cut in the record.
    if (nossoNumero.size() > 7)
        throw EZUDaBoleto(QStringLiteral("Nosso número \"%1\" não cabe em 7 posições").arg(nossoNumero));
    // The code is needed twice: in the occurrence field and to choose the instructions below.
    const QString codigo = CodigoRemessa(t.OcorrenciaOriginal.Tipo);
    // Both dates must be valid and the protest strictly later than the due date; a protest on the
    // due date itself counts as none.
    const bool protesto = t.DataProtesto().isValid() && t.Vencimento().isValid() && t.DataProtesto() > t.Vencimento();
    QString instrucoes;
    // Four characters, two for each instruction, in order of precedence: a protest wins over code
    // 31, and either one replaces the instructions typed in the title.
    if (protesto)
        instrucoes = QStringLiteral("0700");
    else if (codigo == QLatin1String("31"))
        instrucoes = QStringLiteral("9999");
    else
        instrucoes = exato(t.Instrucao1.trimmed(), 2, "Instrução 1") + exato(t.Instrucao2.trimmed(), 2, "Instrução 2");
    // The beneficiary has two outcomes: whatever is not a natural person is written 02. The payer
    // below has a third, 99, for a kind that is neither natural nor legal person.
    const QString tipoCedente = c.TipoInscricao == TZUDaPessoa::pFisica ? QStringLiteral("01") : QStringLiteral("02");
    const QString cnpjCedente = letrasEDigitos(c.CNPJCPF());
    const QString tipoSacado =
        s.Pessoa == TZUDaPessoa::pFisica ? QStringLiteral("01") : s.Pessoa == TZUDaPessoa::pJuridica ? QStringLiteral("02") : QStringLiteral("99");
    // Taken before anything is appended, since both sequence numbers count from it. With just the
    // header in the list it is 1, so the first title's lines are 2 and 3 and the next title's 4
    // and 5.
    const int antes = int(remessa.size());
    // Starts with the values of the shared block at 148 to 192, the instructions among them; the
    // fields of the other two runs are added next.
    CnabValues v = layoutbradesco::valoresDocumento400(t, kEspecies, instrucoes);
    // The keys must match the names in kDetalhe. Wallet 09, checked above, goes out as 4. The
    // fine's date is the day after the due date even when the percentage is zero, where the fine's
    // code becomes 3; without a due date an empty date is passed. Days of protest are blank
    // without a protest: due on the 10th and protested on the 15th gives 5.
    v.insert({
        {QStringLiteral("TipoCedente"), tipoCedente},
        {QStringLiteral("CNPJCedente"), cnpjCedente},
        {QStringLiteral("CodigoTransmissao"), c.CodigoTransmissao},
        {QStringLiteral("NossoNumero"), nossoNumero},
        {QStringLiteral("Carteira"), QStringLiteral("4")},
        {QStringLiteral("Ocorrencia"), codigo},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("Vencimento"), ddmmaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("IOF"), centavos(t.ValorIOF)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("TipoSacado"), tipoSacado},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("NomeSacado"), s.NomeSacado},
        {QStringLiteral("Endereco"), s.Logradouro + s.Numero},
        {QStringLiteral("Bairro"), s.Bairro},
        {QStringLiteral("CEP"), s.CEP},
        {QStringLiteral("Cidade"), s.Cidade},
        {QStringLiteral("UF"), s.UF},
        {QStringLiteral("CodigoMulta"), t.PercentualMulta > 0 ? QStringLiteral("2") : QStringLiteral("3")},
        {QStringLiteral("DataMulta"), ddmmaa(t.Vencimento().isValid() ? t.Vencimento().addDays(1) : QDate())},
        {QStringLiteral("Multa"), escalado(t.PercentualMulta)},
        {QStringLiteral("DiasProtesto"),
         protesto ? exato(QString::number(t.Vencimento().daysTo(t.DataProtesto())), 2, "Dias de protesto") : QString()},
        {QStringLiteral("Sequencial"), QString::number(antes + 1)},
    });
    // Upper-casing is applied to the finished line, so the values need no treatment one by one.
    remessa << maiusculasAscii(detalhe.write(v));
    // The drawer's document is what the guarantor's name holds in digits.
    const QString avalista = s.SacadoAvalista.NomeAvalista.trimmed();
    const QString digitosAvalista = digitosDe(avalista);
    // The drawer's type follows the count of digits in the name: a name holding 12.345.678/0001-95
    // has 14 and gives 02, any other count gives 01, even none, and an empty name leaves the type
    // blank. The sequence uses the size saved before the detail was appended; reading the size
    // again here would count that line twice.
    remessa << maiusculasAscii(sacador.write({
        {QStringLiteral("TipoCedente"), tipoCedente},
        {QStringLiteral("CNPJCedente"), cnpjCedente},
        {QStringLiteral("CodigoTransmissao"), c.CodigoTransmissao},
        {QStringLiteral("NossoNumero"), nossoNumero},
        {QStringLiteral("NomeSacado"), s.NomeSacado},
        {QStringLiteral("TipoSacador"),
         avalista.isEmpty() ? QString() : digitosAvalista.size() == 14 ? QStringLiteral("02") : QStringLiteral("01")},
        {QStringLiteral("CNPJSacador"), digitosAvalista},
        {QStringLiteral("Sequencial"), QString::number(antes + 2)},
    }));
}

} // namespace kiv::finance::boleto
