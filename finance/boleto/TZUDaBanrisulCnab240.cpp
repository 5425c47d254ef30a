// Banrisul CNAB 240, old (before version 103) and new layout: headers, segments P, Q, R, Y-04
// and Y-52, trailers with the batch total, and the return reader.

#include "CnabRecord.h"
#include "TextoCnab_p.h"
#include "banks/TipoDocumentoCnab_p.h"
#include "EZUDaBoleto.h"
#include "LeitorCamposCnab_p.h"
#include "RetornoCnab240_p.h"
#include "TZUDaBanco.h"
#include "TZUDaBanrisul.h"
#include "TZUDaBoleto.h"

#include <array>
#include <cmath>

namespace kiv::finance::boleto {

namespace {

using F = CnabFill;
using namespace cnab;

// Each entry gives the first column counted from 1, the width, the way to fill it, and a constant
// or the name that write() receives as key. The fields run on without a gap, so a change of width
// moves everything behind it: CNPJCPF at 19 with 14 places puts Convenio at 33. Renaming a field
// means changing the key in GerarRegistroHeader240 too.
constexpr std::array kHeaderArquivo{
    CnabField{1, 3, F::NumericConst, "041"}, CnabField{4, 4, F::NumericConst, "0000"},
    CnabField{8, 1, F::NumericConst, "0"}, CnabField{9, 9, F::AlphaConst, ""},
    CnabField{18, 1, F::Numeric, "TipoInscricao"}, CnabField{19, 14, F::ZeroText, "CNPJCPF"},
    CnabField{33, 13, F::Numeric, "Convenio"}, CnabField{46, 7, F::AlphaConst, ""},
    CnabField{53, 1, F::NumericConst, "0"}, CnabField{54, 4, F::Numeric, "Agencia"},
    CnabField{58, 1, F::BlankPadded, "AgenciaDigito"}, CnabField{59, 12, F::Numeric, "Conta"},
    CnabField{71, 1, F::Alpha, "ContaDigito"}, CnabField{72, 1, F::AlphaConst, ""},
    CnabField{73, 30, F::Alpha, "Nome"}, CnabField{103, 30, F::Alpha, "NomeBanco"},
    CnabField{133, 10, F::AlphaConst, ""}, CnabField{143, 1, F::NumericConst, "1"},
    CnabField{144, 14, F::Numeric, "DataHora"}, CnabField{158, 6, F::Numeric, "NumeroRemessa"},
    CnabField{164, 3, F::Numeric, "VersaoArquivo"}, CnabField{167, 5, F::NumericConst, "00000"},
    CnabField{172, 69, F::AlphaConst, ""},
};
// Checked while compiling, so a table that does not add up to a valid 240-column record stops the
// build instead of producing a shifted file.
static_assert(checkCnabLayout(kHeaderArquivo, 240).check == CnabLayoutCheck::Ok);

// From CNPJCPF on, the columns lie one further right than in the file header, because that field
// has 15 places here and 14 there. LerRetorno240 reads these positions by number, so they cannot
// be taken from the other header. It also reads the credit date at column 200, where the
// remittance has Reservado2.
constexpr std::array kHeaderLote{
    CnabField{1, 3, F::NumericConst, "041"}, CnabField{4, 4, F::NumericConst, "0001"},
    CnabField{8, 1, F::NumericConst, "1"}, CnabField{9, 1, F::AlphaConst, "R"},
    CnabField{10, 2, F::NumericConst, "01"}, CnabField{12, 2, F::Alpha, "Reservado"},
    CnabField{14, 3, F::Numeric, "VersaoLote"}, CnabField{17, 1, F::AlphaConst, ""},
    CnabField{18, 1, F::Numeric, "TipoInscricao"}, CnabField{19, 15, F::ZeroText, "CNPJCPF"},
    CnabField{34, 13, F::ZeroText, "Convenio"}, CnabField{47, 7, F::AlphaConst, ""},
    CnabField{54, 5, F::Numeric, "Agencia"}, CnabField{59, 1, F::BlankPadded, "AgenciaDigito"},
    CnabField{60, 12, F::Numeric, "Conta"}, CnabField{72, 1, F::Alpha, "ContaDigito"},
    CnabField{73, 1, F::AlphaConst, ""}, CnabField{74, 30, F::Alpha, "Nome"},
    CnabField{104, 80, F::AlphaConst, ""}, CnabField{184, 8, F::Numeric, "NumeroRemessa"},
    CnabField{192, 8, F::Numeric, "Data"}, CnabField{200, 8, F::Alpha, "Reservado2"},
    CnabField{208, 33, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kHeaderLote, 240).check == CnabLayoutCheck::Ok);

// The constant in front is bank 041, batch 0001 and record type 3, the same three fields
// kSegmentoR lists one by one. Juros is a single field of 24 places because its code, date and
// value are built together: 1 + 8 + 15. Protesto likewise joins one code digit and two digits of
// days.
constexpr std::array kSegmentoP{
    CnabField{1, 8, F::NumericConst, "04100013"}, CnabField{9, 5, F::Numeric, "Sequencia"},
    CnabField{14, 1, F::AlphaConst, "P"}, CnabField{15, 1, F::AlphaConst, ""},
    CnabField{16, 2, F::Numeric, "Ocorrencia"}, CnabField{18, 5, F::Numeric, "Agencia"},
    CnabField{23, 1, F::BlankPadded, "AgenciaDigito"}, CnabField{24, 12, F::Numeric, "Conta"},
    CnabField{36, 1, F::BlankPadded, "ContaDigito"}, CnabField{37, 1, F::AlphaConst, ""},
    CnabField{38, 10, F::Numeric, "NossoNumero"}, CnabField{48, 10, F::AlphaConst, ""},
    CnabField{58, 1, F::Alpha, "Carteira"}, CnabField{59, 1, F::NumericConst, "1"},
    CnabField{60, 1, F::Alpha, "Cadastramento"}, CnabField{61, 1, F::Alpha, "Emissao"},
    CnabField{62, 1, F::Alpha, "Distribuicao"}, CnabField{63, 15, F::Alpha, "NumeroDocumento"},
    CnabField{78, 8, F::Numeric, "Vencimento"}, CnabField{86, 15, F::Numeric, "Valor"},
    CnabField{101, 5, F::NumericConst, "00000"}, CnabField{106, 1, F::NumericConst, "0"},
    CnabField{107, 2, F::Alpha, "Especie"}, CnabField{109, 1, F::Alpha, "Aceite"},
    CnabField{110, 8, F::Numeric, "DataProcessamento"}, CnabField{118, 24, F::Alpha, "Juros"},
    CnabField{142, 1, F::Alpha, "CodigoDesconto"}, CnabField{143, 8, F::Numeric, "DataDesconto"},
    CnabField{151, 15, F::Numeric, "Desconto"}, CnabField{166, 15, F::Numeric, "IOF"},
    CnabField{181, 15, F::Numeric, "Abatimento"}, CnabField{196, 25, F::Alpha, "SeuNumero"},
    CnabField{221, 3, F::Alpha, "Protesto"}, CnabField{224, 1, F::Alpha, "CodigoBaixa"},
    CnabField{225, 3, F::Alpha, "DiasBaixa"}, CnabField{228, 2, F::NumericConst, "09"},
    CnabField{230, 10, F::Numeric, "Contrato"}, CnabField{240, 1, F::Alpha, "Final"},
};
static_assert(checkCnabLayout(kSegmentoP, 240).check == CnabLayoutCheck::Ok);

// The segment letter takes two columns, so the blank at column 15 comes from the fill and not from
// a field of its own as in segment P.
constexpr std::array kSegmentoQ{
    CnabField{1, 8, F::NumericConst, "04100013"}, CnabField{9, 5, F::Numeric, "Sequencia"},
    CnabField{14, 2, F::AlphaConst, "Q"}, CnabField{16, 2, F::Numeric, "Ocorrencia"},
    CnabField{18, 1, F::Numeric, "TipoSacado"}, CnabField{19, 15, F::ZeroText, "CNPJCPF"},
    CnabField{34, 40, F::Alpha, "Nome"}, CnabField{74, 40, F::Alpha, "Endereco"},
    CnabField{114, 15, F::Alpha, "Bairro"}, CnabField{129, 8, F::Alpha, "CEP"},
    CnabField{137, 15, F::Alpha, "Cidade"}, CnabField{152, 2, F::Alpha, "UF"},
    CnabField{154, 16, F::NumericConst, "0000000000000000"}, CnabField{170, 40, F::AlphaConst, ""},
    CnabField{210, 3, F::NumericConst, "000"}, CnabField{213, 28, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoQ, 240).check == CnabLayoutCheck::Ok);

// Cauda covers the last 61 columns because their content differs between the old and the new
// layout; GerarRegistroTransacao240 builds it to that exact length.
constexpr std::array kSegmentoR{
    CnabField{1, 3, F::NumericConst, "041"}, CnabField{4, 4, F::NumericConst, "0001"},
    CnabField{8, 1, F::NumericConst, "3"}, CnabField{9, 5, F::Numeric, "Sequencia"},
    CnabField{14, 1, F::AlphaConst, "R"}, CnabField{15, 1, F::AlphaConst, ""},
    CnabField{16, 2, F::Numeric, "Ocorrencia"}, CnabField{18, 48, F::NumericConst, "000000000000000000000000000000000000000000000000"},
    CnabField{66, 1, F::Numeric, "CodigoMulta"}, CnabField{67, 8, F::Numeric, "DataMulta"},
    CnabField{75, 15, F::Numeric, "Multa"}, CnabField{90, 90, F::AlphaConst, ""},
    CnabField{180, 61, F::Alpha, "Cauda"},
};
static_assert(checkCnabLayout(kSegmentoR, 240).check == CnabLayoutCheck::Ok);

// Sequence and occurrence are the variable fields. The PIX key of the beneficiary decides whether
// the line is written but is not part of it.
constexpr std::array kSegmentoY04{
    CnabField{1, 3, F::NumericConst, "041"}, CnabField{4, 4, F::NumericConst, "0001"},
    CnabField{8, 1, F::NumericConst, "3"}, CnabField{9, 5, F::Numeric, "Sequencia"},
    CnabField{14, 1, F::AlphaConst, "Y"}, CnabField{15, 1, F::AlphaConst, ""},
    CnabField{16, 2, F::Numeric, "Ocorrencia"}, CnabField{18, 2, F::NumericConst, "04"},
    CnabField{20, 61, F::AlphaConst, ""}, CnabField{81, 1, F::NumericConst, "5"},
    CnabField{82, 159, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoY04, 240).check == CnabLayoutCheck::Ok);

// One line carries two invoices. The first has four fields of 15 + 15 + 8 + 44 = 82 places; the
// second arrives as one ready text of the same 82 places in SegundaNFe.
constexpr std::array kSegmentoY52{
    CnabField{1, 8, F::NumericConst, "04100013"}, CnabField{9, 5, F::Numeric, "Sequencia"},
    CnabField{14, 1, F::AlphaConst, "Y"}, CnabField{15, 1, F::AlphaConst, ""},
    CnabField{16, 2, F::Numeric, "Ocorrencia"}, CnabField{18, 2, F::NumericConst, "52"},
    CnabField{20, 15, F::Alpha, "NumNFe"}, CnabField{35, 15, F::Numeric, "ValorNFe"},
    CnabField{50, 8, F::Numeric, "EmissaoNFe"}, CnabField{58, 44, F::Alpha, "ChaveNFe"},
    CnabField{102, 82, F::Alpha, "SegundaNFe"}, CnabField{184, 57, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoY52, 240).check == CnabLayoutCheck::Ok);

// Total is in cents and has 17 places, two more than the value of a title. Cauda has to come as
// 194 characters, whichever batch version is written.
constexpr std::array kTrailerLote{
    CnabField{1, 8, F::NumericConst, "04100015"}, CnabField{9, 9, F::AlphaConst, ""},
    CnabField{18, 6, F::Numeric, "Registros"}, CnabField{24, 6, F::Numeric, "Titulos"},
    CnabField{30, 17, F::Numeric, "Total"}, CnabField{47, 194, F::Alpha, "Cauda"},
};
static_assert(checkCnabLayout(kTrailerLote, 240).check == CnabLayoutCheck::Ok);

// The number of batches is the constant 1, which matches the single batch 0001 used in the detail
// records.
constexpr std::array kTrailerArquivo{
    CnabField{1, 8, F::NumericConst, "04199999"}, CnabField{9, 9, F::AlphaConst, ""},
    CnabField{18, 6, F::NumericConst, "000001"}, CnabField{24, 6, F::Numeric, "Registros"},
    CnabField{30, 6, F::NumericConst, "000000"}, CnabField{36, 205, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kTrailerArquivo, 240).check == CnabLayoutCheck::Ok);

// Two decimals, halves away from zero, written in cents.
QString emCentavos(const platform::Decimal& v)
{
    // Scaling comes before rounding so that the rounding acts on whole cents: 10.005 becomes
    // 1000.5 and then 1001. Rounding to no decimals also keeps a decimal point out of the numeric
    // field.
    return (v * platform::Decimal(100)).round(0, platform::RoundingMode::HalfUp).toString();
}


// A blank field, zeros or an impossible day give a null date and no exception, so a return line
// without a credit date can still be read.
QDate dataDdmmaaaa(const QString& t)
{
    const QDate d = QDate::fromString(t, QStringLiteral("ddMMyyyy"));
    return d.isValid() ? d : QDate();
}

// A type without a case goes out as 01, with no error. A movement that must reach the bank as
// something else needs its own case here.
QString ocorrencia(TZUDaTipoOcorrencia tipo)
{
    using O = TZUDaTipoOcorrencia;
    switch (tipo) {
    case O::toRemessaBaixar: return QStringLiteral("02");
    case O::toRemessaConcederAbatimento: return QStringLiteral("04");
    case O::toRemessaCancelarAbatimento: return QStringLiteral("05");
    case O::toRemessaAlterarVencimento: return QStringLiteral("06");
    case O::toRemessaProtestar: return QStringLiteral("09");
    case O::toRemessaAlterarJurosMora: return QStringLiteral("12");
    case O::toRemessaAlterarMulta: return QStringLiteral("14");
    case O::toRemessaCancelarInstrucaoProtestoBaixa: return QStringLiteral("18");
    case O::toRemessaCancelarInstrucaoProtesto: return QStringLiteral("19");
    case O::toRemessaOutrasOcorrencias: return QStringLiteral("31");
    default: return QStringLiteral("01");
    }
}

// The table turns the abbreviation into the two-digit code of segment P; 02, the code of DM, is
// handed over as the default.
QString especie(const QString& e)
{
    static constexpr cnab::EspecieCodigo kEspecies[] = {
        {"DM", "02"}, {"DMI", "03"}, {"DS", "04"}, {"DSI", "05"}, {"LC", "07"}, {"NP", "12"},
        {"PC", "22"}, {"CC", "31"}, {"BDP", "32"}, {"OUTROS", "99"},
    };
    return cnab::codigoDaEspecie(kEspecies, e, cnab::Sigla::Aparada, {.codigo = "02"});
}

// Column 58 of segment P. Simple collection has no case of its own and shares 1 with every type
// not listed.
QString carteira(TZUDaCaracTitulo c)
{
    switch (c) {
    case TZUDaCaracTitulo::tcVinculada: return QStringLiteral("2");
    case TZUDaCaracTitulo::tcCaucionada: return QStringLiteral("3");
    case TZUDaCaracTitulo::tcDescontada: return QStringLiteral("4");
    default: return QStringLiteral("1");
    }
}

// Only pFisica gives 1; pOutras is written as 2, like a company. Used for the beneficiary and for
// the payer alike.
QString tipoInscricao(TZUDaPessoa p) { return p == TZUDaPessoa::pFisica ? QStringLiteral("1") : QStringLiteral("2"); }

// The distance has no sign, so five days before the due date and five days after it both give 5.
// The callers test both dates first, because daysTo gives 0 when one of them is invalid.
int dias(const QDate& a, const QDate& b) { return int(std::abs(a.daysTo(b))); }

} // namespace

// Has to run before the titles of a file, since it resets the sequence and the total they add to.
// The file header and the batch header come back as one string with a line break between them.
QString TZUDaBanrisul::GerarRegistroHeader240(int numeroRemessa)
{
    // Built once, at the first call, and then shared by every object, which works because the
    // record descriptions hold no data of a title or file.
    static const CnabRecord arquivo(QStringLiteral("header de arquivo 240 Banrisul"), kHeaderArquivo, 240);
    static const CnabRecord lote(QStringLiteral("header de lote 240 Banrisul"), kHeaderLote, 240);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    const bool novo = LayoutVersaoArquivo >= 103;
    // The clock is read once, so both headers carry the same moment even when midnight passes
    // between them.
    const QDateTime agora = b.Relogio();
    // The details raise the number before writing it, so the first segment P gets 1.
    m_sequencia240 = 0;
    m_totalCnab240 = platform::Decimal(0);
    const QString tipo = tipoInscricao(c.TipoInscricao);
    // Letters are kept along with digits, as a company number may contain both; the ZeroText
    // fields take it as text.
    const QString cnpj = letrasEDigitos(c.CNPJCPF());
    // The file header takes just the digits of Convenio in either layout, while the batch header
    // keeps its letters in the new one. The two reserved fields of the batch are zeros in the old
    // layout and blank in the new.
    return arquivo.write({
               {QStringLiteral("TipoInscricao"), tipo},
               {QStringLiteral("CNPJCPF"), cnpj},
               {QStringLiteral("Convenio"), digitosDe(c.Convenio)},
               {QStringLiteral("Agencia"), digitosDe(c.Agencia())},
               {QStringLiteral("AgenciaDigito"), c.AgenciaDigito},
               {QStringLiteral("Conta"), digitosDe(c.Conta())},
               {QStringLiteral("ContaDigito"), c.ContaDigito},
               {QStringLiteral("Nome"), c.Nome},
               {QStringLiteral("NomeBanco"), Nome.toUpper()},
               {QStringLiteral("DataHora"), agora.toString(QStringLiteral("ddMMyyyyHHmmss"))},
               {QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa)},
               {QStringLiteral("VersaoArquivo"), QString::number(LayoutVersaoArquivo)},
           })
        + QStringLiteral("\r\n")
        + lote.write({
            {QStringLiteral("Reservado"), novo ? QString() : QStringLiteral("00")},
            {QStringLiteral("VersaoLote"), QString::number(LayoutVersaoLote)},
            {QStringLiteral("TipoInscricao"), tipo},
            {QStringLiteral("CNPJCPF"), cnpj},
            {QStringLiteral("Convenio"), novo ? letrasEDigitos(c.Convenio) : digitosDe(c.Convenio)},
            {QStringLiteral("Agencia"), digitosDe(c.Agencia())},
            {QStringLiteral("AgenciaDigito"), c.AgenciaDigito},
            {QStringLiteral("Conta"), digitosDe(c.Conta())},
            {QStringLiteral("ContaDigito"), c.ContaDigito},
            {QStringLiteral("Nome"), novo ? c.Nome : esquerda(c.Nome, 30, QLatin1Char(' '))},
            {QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa)},
            {QStringLiteral("Data"), agora.date().toString(QStringLiteral("ddMMyyyy"))},
            {QStringLiteral("Reservado2"), novo ? QString() : QStringLiteral("00000000")},
        });
}

// Writes P and Q for each title, then R for a fine, Y-04 for a PIX key and Y-52 for invoices,
// joined by line breaks without one at the end. The variable parts are worked out first and the
// lines written after. The title's value enters the total last, so a title that raises on the way
// is not summed.
QString TZUDaBanrisul::GerarRegistroTransacao240(const TZUDaTitulo& t)
{
    static const CnabRecord segP(QStringLiteral("segmento P 240 Banrisul"), kSegmentoP, 240);
    static const CnabRecord segQ(QStringLiteral("segmento Q 240 Banrisul"), kSegmentoQ, 240);
    static const CnabRecord segR(QStringLiteral("segmento R 240 Banrisul"), kSegmentoR, 240);
    static const CnabRecord segY04(QStringLiteral("segmento Y-04 240 Banrisul"), kSegmentoY04, 240);
    static const CnabRecord segY52(QStringLiteral("segmento Y-52 240 Banrisul"), kSegmentoY52, 240);
    const TZUDaCedente& c = cedente();
    const bool novo = LayoutVersaoArquivo >= 103;

    // Protest: the days from the due date, "000" when there are none.
    QString protesto = QStringLiteral("000");
    // A protest five days from the due date gives 05 and so 105, code digit and days. On the due
    // date itself the days are 00 and the field stays 000.
    if (t.DataProtesto().isValid() && t.Vencimento().isValid()) {
        const QString d = exato(QString::number(dias(t.DataProtesto(), t.Vencimento())), 2, "Dias de protesto");
        if (d != QLatin1String("00"))
            protesto = QLatin1Char('1') + d;
    }
    // Stands after the day count so that it wins over it: a title marked not to be protested is
    // written as 300 even when it has a protest date.
    if (novo && t.CodigoNegativacao == TZUDaCodigoNegativacao::cnNaoProtestar)
        protesto = QStringLiteral("300");

    // The write-off code the record takes; the title keeps its own.
    QString codigoBaixa = t.Instrucao2.trimmed();
    // A code given in Instrucao2 is used as it is, provided it is 0, 1 or 2; another value raises
    // before a line is numbered. Without one the code follows from the dates.
    if (!codigoBaixa.isEmpty()) {
        if (codigoBaixa != QLatin1String("0") && codigoBaixa != QLatin1String("1") && codigoBaixa != QLatin1String("2"))
            throw EZUDaBoleto(QStringLiteral("Código de Baixa/Devolução informado incorretamente!"));
    } else {
        // Strictly later: a write-off date equal to the due date leaves the code blank, one day
        // after it gives 1.
        const bool baixa = t.DataBaixa.isValid() && t.Vencimento().isValid() && t.DataBaixa > t.Vencimento();
        codigoBaixa = baixa ? QStringLiteral("1") : QString();
    }

    // Code 3 and 23 zeros, for 8 places of date and 15 of value: the full 24 columns of Juros.
    const QString semJuros = QLatin1Char('3') + QString(23, QLatin1Char('0'));
    QString juros;
    // In the old layout the date alone decides. Without it the field is all zeros; with it the
    // code is 1, whatever CodigoMora says, and 1.50 ends the field as 000000000000150.
    if (!novo) {
        juros = !t.DataMoraJuros.isValid() ? QString(24, QLatin1Char('0'))
                                           : QLatin1Char('1') + ddmmaaaa(t.DataMoraJuros) + exato(emCentavos(t.ValorMoraJuros), 15, "Juros de mora");
    } else if (t.CaracTitulo == TZUDaCaracTitulo::tcDescontada) {
        juros = semJuros;
    } else {
        bool ok = false;
        // Text that is no number, or a code other than 1 and 2, counts as 3, without interest.
        int codigo = t.CodigoMora.trimmed().toInt(&ok);
        if (!ok || (codigo != 1 && codigo != 2))
            codigo = 3;
        // A missing amount overrides the code, so the bank does not get code 1 or 2 with a value
        // of zero.
        if (t.ValorMoraJuros <= 0 || codigo == 3) {
            juros = semJuros;
        } else {
            // Only code 2 is a percentage and has this limit; 99.99 itself still passes. With code
            // 1 the same field is an amount and may be larger.
            if (codigo == 2 && t.ValorMoraJuros > platform::Decimal::parse(u"99.99"))
                throw EZUDaBoleto(QStringLiteral("Percentual ValorMoraJuros não pode ser maior que 99,99% !"));
            juros = QString::number(codigo) + ddmmaaaa(t.DataMoraJuros) + exato(emCentavos(t.ValorMoraJuros), 15, "Juros de mora");
        }
    }

    // One flag rules the code, date and value of the discount, so the three agree. Without a
    // discount all are zero; with one but no date the code is 3 and the date stays zeros.
    const bool comDesconto = t.ValorDesconto > platform::Decimal(0);
    const QString ocor = ocorrencia(t.OcorrenciaOriginal.Tipo);
    // The old layout writes 0, and so does the new one for a title that is neither simple nor
    // discounted.
    QString contrato = QStringLiteral("0");
    if (novo && t.CaracTitulo == TZUDaCaracTitulo::tcSimples)
        contrato = QStringLiteral("805076");
    else if (novo && t.CaracTitulo == TZUDaCaracTitulo::tcDescontada)
        contrato = QStringLiteral("603015");
    // The order of the tests matters: with a PIX key the field is P, even if the client
    // distributes the slips. The old layout writes 0 without asking.
    const QString distribuicao = !novo ? QStringLiteral("0")
        : !c.PIX.Chave.isEmpty()       ? QStringLiteral("P")
        : c.IdentDistribuicao == TZUDaIdentDistribuicao::tbClienteDistribui ? QStringLiteral("2")
                                                                           : QStringLiteral("1");
    // Every call uses up a number, so it belongs exactly once in each record, in the order the
    // lines are written. The number runs on over all titles of the file, not per title.
    const auto sequencia = [this] { return QString::number(++m_sequencia240); };

    QStringList registros;
    // The own number is stripped of its dot and fills the ten columns as eight digits and two
    // check digits. An empty SeuNumero is replaced by the document number, as LerRetorno240 also
    // does on the way back. DiasBaixa stays blank unless both dates are valid.
    registros << segP.write({
        {QStringLiteral("Sequencia"), sequencia()},
        {QStringLiteral("Ocorrencia"), ocor},
        {QStringLiteral("Agencia"), digitosDe(c.Agencia())},
        {QStringLiteral("AgenciaDigito"), c.AgenciaDigito},
        {QStringLiteral("Conta"), digitosDe(c.Conta())},
        {QStringLiteral("ContaDigito"), c.ContaDigito},
        {QStringLiteral("NossoNumero"), digitosDe(MontarCampoNossoNumero(t))},
        {QStringLiteral("Carteira"), carteira(t.CaracTitulo)},
        {QStringLiteral("Cadastramento"), novo ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("Emissao"), c.ResponEmissao == TZUDaResponEmissao::tbCliEmite ? QStringLiteral("2") : QStringLiteral("1")},
        {QStringLiteral("Distribuicao"), distribuicao},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaaaa(t.Vencimento())},
        {QStringLiteral("Valor"), emCentavos(t.ValorDocumento())},
        {QStringLiteral("Especie"), especie(t.EspecieDoc)},
        {QStringLiteral("Aceite"), t.Aceite == TZUDaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N")},
        {QStringLiteral("DataProcessamento"), ddmmaaaa(t.DataProcessamento.date())},
        {QStringLiteral("Juros"), juros},
        {QStringLiteral("CodigoDesconto"), !comDesconto ? QStringLiteral("0") : t.DataDesconto.isValid() ? QStringLiteral("1") : QStringLiteral("3")},
        {QStringLiteral("DataDesconto"), comDesconto && t.DataDesconto.isValid() ? ddmmaaaa(t.DataDesconto) : QStringLiteral("00000000")},
        {QStringLiteral("Desconto"), comDesconto ? emCentavos(t.ValorDesconto) : QStringLiteral("0")},
        {QStringLiteral("IOF"), emCentavos(t.ValorIOF)},
        {QStringLiteral("Abatimento"), emCentavos(t.ValorAbatimento)},
        {QStringLiteral("SeuNumero"), t.SeuNumero.isEmpty() ? t.NumeroDocumento : t.SeuNumero},
        {QStringLiteral("Protesto"), protesto},
        {QStringLiteral("CodigoBaixa"), codigoBaixa},
        {QStringLiteral("DiasBaixa"), t.DataBaixa.isValid() && t.Vencimento().isValid()
                                          ? exato(QString::number(dias(t.DataBaixa, t.Vencimento())), 3, "Dias para baixa")
                                          : QString()},
        {QStringLiteral("Contrato"), contrato},
        {QStringLiteral("Final"), novo ? QStringLiteral("1") : QString()},
    });

    const TZUDaSacado& s = t.Sacado;
    // Segment Q has one address field, so street, number and complement are joined with blanks.
    // The postal code loses its hyphen to fit eight columns.
    registros << segQ.write({
        {QStringLiteral("Sequencia"), sequencia()},
        {QStringLiteral("Ocorrencia"), ocor},
        {QStringLiteral("TipoSacado"), tipoInscricao(s.Pessoa)},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("Nome"), s.NomeSacado},
        {QStringLiteral("Endereco"), s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento},
        {QStringLiteral("Bairro"), s.Bairro},
        {QStringLiteral("CEP"), QString(s.CEP).remove(QLatin1Char('-'))},
        {QStringLiteral("Cidade"), s.Cidade},
        {QStringLiteral("UF"), s.UF},
    });

    if (t.PercentualMulta > 0) {
        // A rate keeps both of its decimals (2.55 % is 255, never 260).
        const QString multa = (t.PercentualMulta * platform::Decimal(100)).round(0, platform::RoundingMode::HalfUp).toString();
        // Both texts have 61 characters: 20 + 8 + 9 + 12 + 3 + 9 in the new layout, 28 + 33 in the
        // old. The outer QString gives the two branches the same type, which joined strings need
        // not have.
        const QString cauda = novo ? QString(QString(20, QLatin1Char(' ')) + QString(8, QLatin1Char('0')) + QStringLiteral("00000000 ")
                                             + QString(12, QLatin1Char('0')) + QStringLiteral("  0") + QString(9, QLatin1Char(' ')))
                                   : QString(QString(28, QLatin1Char('0')) + QString(33, QLatin1Char(' ')));
        registros << segR.write({
            {QStringLiteral("Sequencia"), sequencia()},
            {QStringLiteral("Ocorrencia"), ocor},
            {QStringLiteral("CodigoMulta"), t.MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2")},
            {QStringLiteral("DataMulta"), ddmmaaaa(t.DataMulta)},
            {QStringLiteral("Multa"), multa},
            {QStringLiteral("Cauda"), cauda},
        });
        ++QtdSegmentoR;
    }
    if (!c.PIX.Chave.isEmpty()) {
        registros << segY04.write({{QStringLiteral("Sequencia"), sequencia()}, {QStringLiteral("Ocorrencia"), ocor}});
        ++QtdSegmentoY;
    }
    // The first invoice decides for the whole line: with a value of zero no Y-52 is written,
    // whatever the second one holds.
    if (novo && t.ListaDadosNFe.Count() > 0 && t.ListaDadosNFe.Objects(0).ValorNFe > platform::Decimal(0)) {
        // Repeats by hand what the table does for the first invoice: 15 + 15 + 8 + 44 = 82 places.
        // Number and key are cut as well as padded, because a longer text would shift the fields
        // behind it.
        const auto nota = [](const TZUDaDadosNFe& n) -> QString {
            return n.NumNFe.leftJustified(15, QLatin1Char(' '), true) + exato(emCentavos(n.ValorNFe), 15, "Valor da NF-e")
                + ddmmaaaa(n.EmissaoNFe) + n.ChaveNFe.leftJustified(44, QLatin1Char(' '), true);
        };
        const TZUDaDadosNFe& primeira = t.ListaDadosNFe.Objects(0);
        // Without a second invoice its 82 places are 15 blanks for the number and 67 zeros for
        // value, date and key. Invoices after the second are not written.
        registros << segY52.write({
            {QStringLiteral("Sequencia"), sequencia()},
            {QStringLiteral("Ocorrencia"), ocor},
            {QStringLiteral("NumNFe"), primeira.NumNFe},
            {QStringLiteral("ValorNFe"), emCentavos(primeira.ValorNFe)},
            {QStringLiteral("EmissaoNFe"), ddmmaaaa(primeira.EmissaoNFe)},
            {QStringLiteral("ChaveNFe"), primeira.ChaveNFe},
            {QStringLiteral("SegundaNFe"), t.ListaDadosNFe.Count() > 1 ? nota(t.ListaDadosNFe.Objects(1))
                                                                       : QString(QString(15, QLatin1Char(' ')) + QString(67, QLatin1Char('0')))},
        });
        ++QtdSegmentoY;
    }
    m_totalCnab240 = m_totalCnab240 + t.ValorDocumento();
    return registros.join(QStringLiteral("\r\n"));
}

QString TZUDaBanrisul::GerarRegistroTrailler240(const QStringList& remessa)
{
    static const CnabRecord lote(QStringLiteral("trailer de lote 240 Banrisul"), kTrailerLote, 240);
    static const CnabRecord arquivo(QStringLiteral("trailer de arquivo 240 Banrisul"), kTrailerArquivo, 240);
    // The destructor runs after the result is built, and also when a write raises, so the counters
    // start from zero for the next file either way. The total is not among them;
    // GerarRegistroHeader240 resets it.
    struct Zerar {
        TZUDaBanrisul& l;
        ~Zerar() { l.QtdSegmentoR = 0; l.QtdSegmentoY = 0; l.m_sequencia240 = 0; }
    } zerar{*this};
    // The list holds the file header, the batch header and every detail line, each already
    // numbered: the counts are those of the lines written.
    int titulos = 0;
    // A title is counted by its segment P, the one segment written exactly once for each. The
    // letter is at column 14, index 13, and the length test keeps at() within the line.
    for (const QString& linha : remessa)
        if (linha.size() >= 14 && linha.at(13) == u'P')
            ++titulos;
    // Takes off the two headers; the lower limit keeps a shorter list from giving a negative
    // count.
    const int detalhes = std::max<int>(int(remessa.size()) - 2, 0);
    // The version of the batch decides here, not that of the file. Both texts fill 194 places: 69
    // + 125 and 77 + 117.
    const QString cauda = LayoutVersaoLote > 59 ? QString(QString(69, QLatin1Char('0')) + QString(125, QLatin1Char(' ')))
                                                : QString(QString(77, QLatin1Char('0')) + QString(117, QLatin1Char(' ')));
    // A title with P, Q and R makes a list of five lines and three details. The batch then counts
    // 5, with its header and trailer, and the file 7, with its own two as well.
    return lote.write({
               {QStringLiteral("Registros"), QString::number(detalhes + 2)},
               {QStringLiteral("Titulos"), QString::number(titulos)},
               {QStringLiteral("Total"), emCentavos(m_totalCnab240)},
               {QStringLiteral("Cauda"), cauda},
           })
        + QStringLiteral("\r\n") + arquivo.write({{QStringLiteral("Registros"), QString::number(detalhes + 4)}});
}

// Checks the bank first, then the beneficiary, and only then replaces the list of titles. Each T
// line makes one title, completed from the U line after it and from a Y line after that. Faults in
// a title are gathered in ErrosRetorno while reading goes on, and the method raises at the end if
// a step failed.
void TZUDaBanrisul::LerRetorno240(const QStringList& retorno)
{
    static const CnabRecord segT(QStringLiteral("segmento T 240 Banrisul"), finance::boleto::cnab240::kSegmentoTRetorno, 240);
    static const CnabRecord segU(QStringLiteral("segmento U 240 Banrisul"), finance::boleto::cnab240::kSegmentoURetorno, 240);
    TZUDaBoleto& b = boleto();
    TZUDaCedente& c = b.Cedente();
    b.ErrosRetorno.clear();
    // Both headers are read by index below, so fewer than two lines must stop here.
    if (retorno.size() < 2)
        throw EZUDaBoleto(QStringLiteral("%1 está vazio").arg(b.NomeArqRetorno));
    const QString& h = retorno.at(0);
    const QString& l2 = retorno.at(1);
    bool ok = false;
    // 041 is read as 41 and compared with Numero; letters in these columns fail the conversion and
    // are refused as well.
    const int banco = h.left(3).toInt(&ok);
    if (!ok || banco != Numero)
        throw EZUDaBoleto(QStringLiteral("\"%1\" não é um arquivo de retorno do(a) %2").arg(b.NomeArqRetorno, Nome.toUpper()));

    // mid() counts from 0, so each position is one less than the column in the header tables: 72
    // is column 73, Nome.
    const QString nome = h.mid(72, 30).trimmed();
    const QString convenio = l2.mid(33, 13).trimmed();
    const QString agencia = l2.mid(53, 5).trimmed();
    const QString agenciaDigito = l2.mid(58, 1).trimmed();
    const QString conta = l2.mid(59, 12).trimmed();
    const QString contaDigito = l2.mid(71, 1).trimmed();
    CnabValues cab{{QStringLiteral("NumeroArquivo"), h.mid(157, 6)}};
    const LeitorCamposCnab lh(cab, 1, b.ErrosRetorno);
    b.NumeroArquivo = int(lh.inteiro("NumeroArquivo").value_or(0));
    // Column 144 holds date and time together; the first eight characters are the date.
    b.DataArquivo = dataDdmmaaaa(h.mid(143, 8));
    b.DataCreditoLanc = dataDdmmaaaa(l2.mid(199, 8));
    // The field starts at column 19 with 15 places; skipping the first leaves the 14 of a company
    // number.
    const QString cnpjcpf = letrasEDigitos(l2.mid(19, 14));

    // Remembers a failure and delays the exception, so one bad title does not keep the rest from
    // being read.
    bool falhou = false;
    try {
        (void)ValidarDadosRetorno(agencia, conta, cnpjcpf, false);
        // The file's beneficiary replaces ours only when asked to.
        if (b.LeCedenteRetorno) {
            c.Nome = nome;
            c.setCNPJCPF(cnpjcpf);
            c.TipoInscricao = h.mid(17, 1) == QLatin1String("1") ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
            c.Convenio = convenio;
            c.setAgencia(agencia);
            c.AgenciaDigito = agenciaDigito;
            c.setConta(conta);
            c.ContaDigito = contaDigito;
        }
    } catch (const EZUDaBoleto&) {
        falhou = true;
    }

    if (!falhou) {
        // Reached only after the beneficiary was accepted, so a file that fails there leaves the
        // earlier list as it was.
        b.ListadeBoletos().Clear();
        // Starts after the two headers. The last possible T is followed by its U and two trailers,
        // hence size - 4: with six lines only index 2 is visited. The size is cast to int first,
        // so a short file gives a negative limit and no pass.
        for (int i = 2; i <= int(retorno.size()) - 4; ++i) {
            const QString& linha = retorno.at(i);
            // U and Y lines are passed over here because they are read from their T by position.
            if (linha.size() < 14 || linha.at(13) != u'T')
                continue;
            TZUDaTitulo& t = b.CriarTituloNaLista();
            try {
                const CnabRecord::Read rt = segT.read(linha);
                b.ErrosRetorno << rt.errors;
                const LeitorCamposCnab lt(rt.values, i + 1, b.ErrosRetorno);
                const QString ocor = lt.texto("Ocorrencia");
                // AB is no number, so it is replaced by 999, the key of toRetornoEmTransito. A
                // code that cannot be read counts as 0.
                t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(ocor == QLatin1String("AB")
                                                                    ? 999
                                                                    : int(lt.inteiro("Ocorrencia").value_or(0)));
                t.Carteira = linha.mid(57, 1);
                // Starts where segment P has the own number and takes eight places, leaving out
                // the two check digits, as a title keeps them apart.
                t.NossoNumero = linha.mid(37, TamanhoMaximoNossoNum).trimmed();
                t.NumeroDocumento = linha.mid(58, 15).trimmed();
                t.setVencimento(dataDdmmaaaa(lt.texto("Vencimento")));
                t.setValorDocumento(lt.valor("ValorDocumento"));
                const QString seu = linha.mid(105, 25);
                // The test is on the trimmed text, but a number that is present is stored with its
                // padding.
                t.SeuNumero = seu.trimmed().isEmpty() ? t.NumeroDocumento : seu;
                const QString pessoa = linha.mid(132, 1);
                t.Sacado.Pessoa = pessoa == QLatin1String("1") ? TZUDaPessoa::pFisica
                    : pessoa == QLatin1String("2")             ? TZUDaPessoa::pJuridica
                                                               : TZUDaPessoa::pOutras;
                // The number is right-aligned in 15 places ending at column 148, so the kind of
                // person tells how many of the last places count: 11 for a person, 14 for a
                // company, all 15 otherwise.
                t.Sacado.CNPJCPF = t.Sacado.Pessoa == TZUDaPessoa::pFisica ? linha.mid(137, 11)
                    : t.Sacado.Pessoa == TZUDaPessoa::pJuridica           ? linha.mid(134, 14)
                                                                          : linha.mid(133, 15);
                t.Sacado.NomeSacado = linha.mid(148, 40).trimmed();
                t.ValorDespesaCobranca = lt.valor("ValorDespesaCobranca");
                // Five reasons of two characters each, from column 214 on. Blank ones are skipped
                // in both lists, so a reason and its description keep the same index.
                for (int k = 0; k < 5; ++k) {
                    const QString m = linha.mid(213 + 2 * k, 2);
                    if (m.isEmpty() || m == QLatin1String("  "))
                        continue;
                    t.MotivoRejeicaoComando << m;
                    t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, m.trimmed());
                }
                // Index i + 1 is the U line; the reader gets i + 2 because messages count lines
                // from 1.
                if (i + 1 < retorno.size()) {
                    const CnabRecord::Read ru = segU.read(retorno.at(i + 1));
                    b.ErrosRetorno << ru.errors;
                    const LeitorCamposCnab lu(ru.values, i + 2, b.ErrosRetorno);
                    finance::boleto::cnab240::lerValoresSegmentoU(lu, t);
                    t.DataOcorrencia = dataDdmmaaaa(lu.texto("DataOcorrencia"));
                    t.DataCredito = dataDdmmaaaa(lu.texto("DataCredito"));
                }
                // The Y line is optional, and without it this is often the T of the next title. So
                // the letter is tested, and the text from column 82 on must not be blank before
                // the QR code is set.
                if (i + 2 < retorno.size()) {
                    const QString& y = retorno.at(i + 2);
                    if (y.size() >= 14 && y.at(13) == u'Y' && !y.mid(81, 77).trimmed().isEmpty())
                        t.QrCode.PIXQRCodeDinamico(y.mid(81, 77).trimmed(), y.mid(158, 35).trimmed(), t);
                }
            } catch (const EZUDaBoleto& e) {
                // Recorded with its line number, and the loop goes on to the next title. The title
                // already stands in the list, with the fields set up to that point.
                b.ErrosRetorno << QStringLiteral("Linha %1: %2").arg(i + 1).arg(e.message());
                falhou = true;
            }
        }
    }
    // Raised after the loop, so the caller can still find the titles read and the messages in
    // ErrosRetorno.
    if (falhou)
        throw EZUDaBoleto(QStringLiteral("Não foi possível realizar a leitura do arquivo de retorno \"%1\" do(a) %2")
                              .arg(b.NomeArqRetorno, Nome.toUpper()));
}

} // namespace kiv::finance::boleto
