// Sicredi CNAB 240: file and batch headers, segments P, Q, R and the PIX segment Y-04, trailers,
// and the return reader (segments T, U and Y).

#include "CnabRecord.h"
#include "TextoCnab_p.h"
#include "banks/TipoDocumentoCnab_p.h"
#include "EZUDaBoleto.h"
#include "LeitorCamposCnab_p.h"
#include "Remessa240_p.h"
#include "RetornoCnab240_p.h"
#include "TZUDaBanco.h"
#include "TZUDaBancoSicredi.h"
#include "TZUDaBoleto.h"

#include "fiscal/base/DFeTexto.h"

#include <array>
#include <cmath>

namespace kiv::finance::boleto {

namespace {

using F = CnabFill;
using namespace cnab;

// Each field gives its first column counted from one, its width, its fill rule, and then either
// the constant text or the name of a value. The names must match the keys that
// GerarRegistroHeader240 passes to write.
constexpr std::array kHeaderArquivo{
    CnabField{1, 3, F::NumericConst, "748"}, CnabField{4, 4, F::NumericConst, "0000"},
    CnabField{8, 1, F::NumericConst, "0"}, CnabField{9, 9, F::AlphaConst, ""},
    CnabField{18, 1, F::Numeric, "TipoInscricao"}, CnabField{19, 14, F::ZeroText, "CNPJCPF"},
    CnabField{33, 20, F::AlphaConst, ""}, CnabField{53, 5, F::Numeric, "Agencia"},
    CnabField{58, 1, F::AlphaConst, ""}, CnabField{59, 12, F::Numeric, "Conta"},
    CnabField{71, 1, F::Alpha, "ContaDigito"}, CnabField{72, 1, F::Alpha, "DigitoAgenciaConta"},
    CnabField{73, 30, F::Alpha, "Nome"}, CnabField{103, 30, F::AlphaConst, "SICREDI"},
    CnabField{133, 10, F::AlphaConst, ""}, CnabField{143, 1, F::NumericConst, "1"},
    CnabField{144, 8, F::Numeric, "Data"}, CnabField{152, 6, F::Numeric, "Hora"},
    CnabField{158, 6, F::Numeric, "NumeroRemessa"}, CnabField{164, 3, F::Numeric, "VersaoArquivo"},
    CnabField{167, 5, F::NumericConst, "01600"}, CnabField{172, 69, F::AlphaConst, ""},
};
// The layout is checked at compile time against the 240-column record, so a width changed by
// mistake stops the build instead of shifting a line sent to the bank.
static_assert(checkCnabLayout(kHeaderArquivo, 240).check == CnabLayoutCheck::Ok);

// Close to the file header but not the same. The CNPJCPF field has 15 columns here and 14 there,
// so the agency starts at 54 and not 53 and the account and name also move by one. The remittance
// number has eight columns here and six there.
constexpr std::array kHeaderLote{
    CnabField{1, 3, F::NumericConst, "748"}, CnabField{4, 4, F::NumericConst, "0001"},
    CnabField{8, 1, F::NumericConst, "1"}, CnabField{9, 1, F::AlphaConst, "R"},
    CnabField{10, 2, F::NumericConst, "01"}, CnabField{12, 2, F::AlphaConst, ""},
    CnabField{14, 3, F::Numeric, "VersaoLote"}, CnabField{17, 1, F::AlphaConst, ""},
    CnabField{18, 1, F::Numeric, "TipoInscricao"}, CnabField{19, 15, F::ZeroText, "CNPJCPF"},
    CnabField{34, 20, F::AlphaConst, ""}, CnabField{54, 5, F::Numeric, "Agencia"},
    CnabField{59, 1, F::AlphaConst, ""}, CnabField{60, 12, F::Numeric, "Conta"},
    CnabField{72, 1, F::Alpha, "ContaDigito"}, CnabField{73, 1, F::Alpha, "DigitoAgenciaConta"},
    CnabField{74, 30, F::Alpha, "Nome"}, CnabField{104, 80, F::AlphaConst, ""},
    CnabField{184, 8, F::Numeric, "NumeroRemessa"}, CnabField{192, 8, F::Numeric, "Data"},
    CnabField{200, 8, F::NumericConst, "00000000"}, CnabField{208, 33, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kHeaderLote, 240).check == CnabLayoutCheck::Ok);

// The first five fields of segments P, Q and R, which differ only in the letter. The constant
// joins bank 748, batch 0001 and record type 3. Segment Y writes out its own start because its
// columns 16 and 17 are constant.
#define KIV_SIC240_SEGMENTO(letra)                                                                   \
    CnabField{1, 8, F::NumericConst, "74800013"}, CnabField{9, 5, F::Numeric, "Registro"},            \
        CnabField{14, 1, F::AlphaConst, letra}, CnabField{15, 1, F::AlphaConst, ""},                   \
        CnabField{16, 2, F::Numeric, "Comando"}

// Amounts have no decimal separator and are passed in cents. DataDesconto is a text field, unlike
// the other dates, because DefineDataDesconto already hands over eight characters, zeros included.
constexpr std::array kSegmentoP{
    KIV_SIC240_SEGMENTO("P"),
    CnabField{18, 5, F::Numeric, "Agencia"}, CnabField{23, 1, F::AlphaConst, ""},
    CnabField{24, 12, F::Numeric, "Conta"}, CnabField{36, 1, F::Alpha, "ContaDigito"},
    CnabField{37, 1, F::AlphaConst, ""}, CnabField{38, 20, F::Alpha, "NossoNumero"},
    CnabField{58, 1, F::NumericConst, "1"}, CnabField{59, 1, F::NumericConst, "1"},
    CnabField{60, 1, F::Alpha, "TipoDocumento"}, CnabField{61, 2, F::Alpha, "Emissao"},
    CnabField{63, 15, F::Alpha, "NumeroDocumento"}, CnabField{78, 8, F::Numeric, "Vencimento"},
    CnabField{86, 15, F::Numeric, "Valor"}, CnabField{101, 5, F::NumericConst, "00000"},
    CnabField{106, 1, F::AlphaConst, ""}, CnabField{107, 2, F::Numeric, "Especie"},
    CnabField{109, 1, F::Alpha, "Aceite"}, CnabField{110, 8, F::Numeric, "DataDocumento"},
    CnabField{118, 1, F::Alpha, "CodigoMora"}, CnabField{119, 8, F::Numeric, "DataMora"},
    CnabField{127, 15, F::Numeric, "Juros"}, CnabField{142, 1, F::Alpha, "CodigoDesconto"},
    CnabField{143, 8, F::Alpha, "DataDesconto"}, CnabField{151, 15, F::Numeric, "Desconto"},
    CnabField{166, 15, F::Numeric, "IOF"}, CnabField{181, 15, F::Numeric, "Abatimento"},
    CnabField{196, 25, F::Alpha, "SeuNumero"}, CnabField{221, 1, F::Alpha, "CodigoProtesto"},
    CnabField{222, 2, F::Alpha, "DiasProtesto"}, CnabField{224, 1, F::NumericConst, "1"},
    CnabField{225, 3, F::NumericConst, "000"}, CnabField{228, 2, F::NumericConst, "09"},
    CnabField{230, 10, F::NumericConst, "0000000000"}, CnabField{240, 1, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoP, 240).check == CnabLayoutCheck::Ok);

// Payer and guarantor. The CEP is held in two fields, five digits and three, which the writer cuts
// from one eight-digit text.
constexpr std::array kSegmentoQ{
    KIV_SIC240_SEGMENTO("Q"),
    CnabField{18, 1, F::Numeric, "TipoSacado"}, CnabField{19, 15, F::Alpha, "CNPJCPFSacado"},
    CnabField{34, 40, F::Alpha, "NomeSacado"}, CnabField{74, 40, F::Alpha, "Endereco"},
    CnabField{114, 15, F::Alpha, "Bairro"}, CnabField{129, 5, F::Alpha, "CEP"},
    CnabField{134, 3, F::Alpha, "SufixoCEP"}, CnabField{137, 15, F::Alpha, "Cidade"},
    CnabField{152, 2, F::BlankPadded, "UF"}, CnabField{154, 1, F::Numeric, "TipoAvalista"},
    CnabField{155, 15, F::Alpha, "CNPJCPFAvalista"}, CnabField{170, 40, F::Alpha, "NomeAvalista"},
    CnabField{210, 3, F::NumericConst, "000"}, CnabField{213, 28, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoQ, 240).check == CnabLayoutCheck::Ok);

// Written for each title, also when it has no second or third discount and no fine. Column 66 is
// constant, so the Multa field has to hold the same kind of figure for all titles; the writer
// passes a percentage.
constexpr std::array kSegmentoR{
    KIV_SIC240_SEGMENTO("R"),
    CnabField{18, 1, F::Alpha, "TipoDesconto2"}, CnabField{19, 8, F::Numeric, "DataDesconto2"},
    CnabField{27, 15, F::Numeric, "Desconto2"}, CnabField{42, 1, F::Alpha, "TipoDesconto3"},
    CnabField{43, 8, F::Numeric, "DataDesconto3"}, CnabField{51, 15, F::Numeric, "Desconto3"},
    CnabField{66, 1, F::NumericConst, "2"}, CnabField{67, 8, F::Numeric, "DataMulta"},
    CnabField{75, 15, F::Numeric, "Multa"}, CnabField{90, 110, F::AlphaConst, ""},
    CnabField{200, 8, F::NumericConst, "00000000"}, CnabField{208, 3, F::NumericConst, "000"},
    CnabField{211, 5, F::NumericConst, "00000"}, CnabField{216, 1, F::NumericConst, "0"},
    CnabField{217, 12, F::NumericConst, "000000000000"}, CnabField{229, 2, F::AlphaConst, ""},
    CnabField{231, 1, F::NumericConst, "0"}, CnabField{232, 9, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoR, 240).check == CnabLayoutCheck::Ok);

// Written only when the beneficiary has a PIX key. Key and transaction id sit at columns 82 and
// 159, the same places from which LerRetorno240 cuts them out of a returned segment Y.
constexpr std::array kSegmentoY{
    CnabField{1, 8, F::NumericConst, "74800013"}, CnabField{9, 5, F::Numeric, "Registro"},
    CnabField{14, 1, F::AlphaConst, "Y"}, CnabField{15, 1, F::AlphaConst, ""},
    CnabField{16, 2, F::NumericConst, "01"}, CnabField{18, 2, F::NumericConst, "04"},
    CnabField{20, 62, F::AlphaConst, ""}, CnabField{82, 77, F::Alpha, "Chave"},
    CnabField{159, 35, F::Alpha, "TxId"}, CnabField{194, 47, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoY, 240).check == CnabLayoutCheck::Ok);
#undef KIV_SIC240_SEGMENTO

// Only the first count and total are filled from the titles; the other three pairs stay at zero.
constexpr std::array kTrailerLote{
    CnabField{1, 3, F::NumericConst, "748"}, CnabField{4, 4, F::NumericConst, "0001"},
    CnabField{8, 1, F::NumericConst, "5"}, CnabField{9, 9, F::AlphaConst, ""},
    CnabField{18, 6, F::Numeric, "Registros"}, CnabField{24, 6, F::Numeric, "Titulos"},
    CnabField{30, 17, F::Numeric, "Total"}, CnabField{47, 6, F::NumericConst, "000000"},
    CnabField{53, 17, F::NumericConst, "00000000000000000"}, CnabField{70, 6, F::NumericConst, "000000"},
    CnabField{76, 17, F::NumericConst, "00000000000000000"}, CnabField{93, 6, F::NumericConst, "000000"},
    CnabField{99, 17, F::NumericConst, "00000000000000000"}, CnabField{116, 125, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kTrailerLote, 240).check == CnabLayoutCheck::Ok);

// The batch count is the constant 1, which holds because GerarRegistroHeader240 opens a single
// batch. A second batch would need a value here.
constexpr std::array kTrailerArquivo{
    CnabField{1, 3, F::NumericConst, "748"}, CnabField{4, 4, F::NumericConst, "9999"},
    CnabField{8, 1, F::NumericConst, "9"}, CnabField{9, 9, F::AlphaConst, ""},
    CnabField{18, 6, F::NumericConst, "000001"}, CnabField{24, 6, F::Numeric, "Registros"},
    CnabField{30, 6, F::NumericConst, "000000"}, CnabField{36, 205, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kTrailerArquivo, 240).check == CnabLayoutCheck::Ok);

QString arredondado(const platform::Decimal& v) { return v.round(0, platform::RoundingMode::HalfUp).toString(); }


// The caller chooses the code for anyone who is neither a person nor a company: "9" for the
// beneficiary and the payer, "0" for the guarantor.
QString tipoInscricao(TZUDaPessoa p, const char* outro)
{
    return p == TZUDaPessoa::pFisica ? QStringLiteral("1") : p == TZUDaPessoa::pJuridica ? QStringLiteral("2") : QLatin1String(outro);
}

// The instruction code in columns 16 and 17 of segments P, Q and R. A type without a case goes out
// as 01 with no error, so a new kind of instruction needs its own line here.
QString comando(TZUDaTipoOcorrencia tipo)
{
    using O = TZUDaTipoOcorrencia;
    switch (tipo) {
    case O::toRemessaBaixar: return QStringLiteral("02");
    case O::toRemessaConcederAbatimento: return QStringLiteral("04");
    case O::toRemessaCancelarAbatimento: return QStringLiteral("05");
    case O::toRemessaAlterarVencimento: return QStringLiteral("06");
    case O::toRemessaConcederDesconto: return QStringLiteral("07");
    case O::toRemessaCancelarDesconto: return QStringLiteral("08");
    case O::toRemessaProtestar: return QStringLiteral("09");
    case O::toRemessaCancelarInstrucaoProtestoBaixa: return QStringLiteral("10");
    case O::toRemessaCancelarInstrucaoProtesto: return QStringLiteral("11");
    case O::toRemessaAlterarJurosMora: return QStringLiteral("12");
    case O::toRemessaDispensarJuros: return QStringLiteral("13");
    case O::toRemessaAlterarDesconto: return QStringLiteral("16");
    case O::toRemessaNaoConcederDesconto: return QStringLiteral("17");
    case O::toRemessaOutrasOcorrencias: return QStringLiteral("31");
    case O::toRemessaNegativacaoSerasa: return QStringLiteral("45");
    case O::toRemessaExcluirNegativacaoSerasa: return QStringLiteral("75");
    case O::toRemessaExcluirNegativacaoSerasaBaixar: return QStringLiteral("76");
    default: return QStringLiteral("01");
    }
}

// A species that is not in the list is sent as 99 and not refused.
QString especie(const QString& e)
{
    static constexpr cnab::EspecieCodigo kEspecies[] = {
        {"DMI", "03"}, {"DSI", "05"}, {"DR", "06"}, {"LC", "07"}, {"NP", "12"},
        {"NPR", "13"}, {"NS", "16"}, {"RC", "17"}, {"ND", "19"}, {"BP", "32"},
    };
    return cnab::codigoDaEspecie(kEspecies, e, cnab::Sigla::Aparada, {.codigo = "99"});
}

QString emissao(TZUDaResponEmissao r)
{
    switch (r) {
    case TZUDaResponEmissao::tbCliEmite: return QStringLiteral("22");
    case TZUDaResponEmissao::tbBancoEmite: return QStringLiteral("11");
    case TZUDaResponEmissao::tbBancoReemite: return QStringLiteral("41");
    case TZUDaResponEmissao::tbBancoNaoReemite: return QStringLiteral("52");
    // No code is defined for a pre-issue by the bank: the bank issues.
    case TZUDaResponEmissao::tbBancoPreEmite: return QStringLiteral("11");
    }
    // Reached only by a value outside the enum, which is then treated as issued by the client.
    return QStringLiteral("22");
}

// Counts calendar days from the first date to the second. The field has two columns, so 99 days is
// the most it can carry.
QString dias2(const QDate& de, const QDate& ate) { return exato(QString::number(de.daysTo(ate)), 2, "Dias de protesto"); }

// Zeros, blanks or an impossible date give a null QDate and no error, so callers can pass an
// unfilled field straight in.
QDate dataDdmmaaaa(const QString& t)
{
    const QDate d = QDate::fromString(t, QStringLiteral("ddMMyyyy"));
    return d.isValid() ? d : QDate();
}


} // namespace

// Returns the file header and the batch header joined by a line break, with none after the second.
// Both carry the same remittance number, document, agency and account.
QString TZUDaBancoSicredi::GerarRegistroHeader240(int numeroRemessa)
{
    // The records are built from the constant tables on the first call and reused afterwards, so
    // nothing that belongs to one beneficiary may go into them.
    static const CnabRecord arquivo(QStringLiteral("header de arquivo 240 Sicredi"), kHeaderArquivo, 240);
    static const CnabRecord lote(QStringLiteral("header de lote 240 Sicredi"), kHeaderLote, 240);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    // The clock is read once, so the two headers cannot carry different dates when the call runs
    // across midnight.
    const QDateTime agora = b.Relogio();
    const QString tipo = tipoInscricao(c.TipoInscricao, "9");
    const QString cnpj = letrasEDigitos(c.CNPJCPF());
    const QString agencia = digitosDe(c.Agencia());
    const QString conta = digitosDe(c.Conta());
    // An empty account digit is written as 0 in the file header, while the batch header gets the
    // digit as it stands.
    const QString texto = arquivo.write({
        {QStringLiteral("TipoInscricao"), tipo},
        {QStringLiteral("CNPJCPF"), cnpj},
        {QStringLiteral("Agencia"), agencia},
        {QStringLiteral("Conta"), conta},
        {QStringLiteral("ContaDigito"), c.ContaDigito.isEmpty() ? QStringLiteral("0") : c.ContaDigito},
        {QStringLiteral("DigitoAgenciaConta"), c.DigitoVerificadorAgenciaConta},
        {QStringLiteral("Nome"), c.Nome},
        {QStringLiteral("Data"), agora.date().toString(QStringLiteral("ddMMyyyy"))},
        {QStringLiteral("Hora"), agora.time().toString(QStringLiteral("HHmmss"))},
        {QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa)},
        {QStringLiteral("VersaoArquivo"), QString::number(LayoutVersaoArquivo)},
    }) + QStringLiteral("\r\n") + lote.write({
        {QStringLiteral("VersaoLote"), QString::number(LayoutVersaoLote)},
        {QStringLiteral("TipoInscricao"), tipo},
        {QStringLiteral("CNPJCPF"), cnpj},
        {QStringLiteral("Agencia"), agencia},
        {QStringLiteral("Conta"), conta},
        {QStringLiteral("ContaDigito"), c.ContaDigito},
        {QStringLiteral("DigitoAgenciaConta"), c.DigitoVerificadorAgenciaConta},
        {QStringLiteral("Nome"), c.Nome},
        {QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa)},
        {QStringLiteral("Data"), agora.date().toString(QStringLiteral("ddMMyyyy"))},
    });
    // Done on the joined text, so names and digits from both headers come out in capitals whatever
    // the case they were typed in.
    return maiusculasAscii(texto);
}

// Returns segments P, Q and R of one title, and Y when there is a PIX key, joined by line breaks.
// The record numbers follow that order, so a segment added or moved needs its number and
// QtdRegsCobranca changed with it.
QString TZUDaBancoSicredi::GerarRegistroTransacao240(const TZUDaTitulo& t)
{
    // A discount value with "no discount" as its kind is a discount of that value up to its
    // date (code 1); the bank refuses a value under code 0.
    const auto codigoDesconto = [this](TZUDaTipoDesconto tipo, const platform::Decimal& valor) {
        // A zero value passes through to the ordinary code, so a title without a discount keeps
        // code and value in step. The three discounts of the title all use this rule.
        if (valor > platform::Decimal(0) && tipo == TZUDaTipoDesconto::tdNaoConcederDesconto)
            return QStringLiteral("1");
        return TipoDescontoToString(tipo);
    };
    static const CnabRecord segP(QStringLiteral("segmento P 240 Sicredi"), kSegmentoP, 240);
    static const CnabRecord segQ(QStringLiteral("segmento Q 240 Sicredi"), kSegmentoQ, 240);
    static const CnabRecord segR(QStringLiteral("segmento R 240 Sicredi"), kSegmentoR, 240);
    static const CnabRecord segY(QStringLiteral("segmento Y 240 Sicredi"), kSegmentoY, 240);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    const bool comPix = !c.PIX.Chave.isEmpty();
    // Depends on the beneficiary and not on the title, so all titles written under one beneficiary
    // setting have the same number of lines. The multiplication in registro relies on that, so the
    // key must not change halfway through a file.
    QtdRegsCobranca = comPix ? 4 : 3;
    int indice = 0;
    // The title is found by its address, so the caller must pass the object held in the list and
    // not a copy. A title that is not found keeps index 0 and is numbered as if it were the first.
    for (int k = 0; k < b.ListadeBoletos().Count(); ++k)
        if (&b.ListadeBoletos().Objects(k) == &t) {
            indice = k;
            break;
        }
    // The third title has index 2: with three lines each it gets records 7 to 9, and with the PIX
    // segment 9 to 12.
    const auto registro = [&](int n) { return QString::number(indice * QtdRegsCobranca + n); };

    const QString cmd = comando(t.OcorrenciaOriginal.Tipo);
    // These two values stay when neither a protest nor a negative listing applies.
    QString codigoProtesto = QStringLiteral("3");
    QString diasProtesto = QStringLiteral("00");
    // Protest is tried first, so a title that has both dates in range is sent for protest. The
    // date must be after the due date; one on the due date itself does not count. Due on the 10th
    // with protest on the 15th gives code 1 and a count of 5 days.
    if (t.DataProtesto().isValid() && t.Vencimento().isValid() && t.DataProtesto() > t.Vencimento()) {
        codigoProtesto = QStringLiteral("1");
        diasProtesto = dias2(t.Vencimento(), t.DataProtesto());
    } else if (t.DataNegativacao().isValid() && t.Vencimento().isValid() && t.DataNegativacao() >= t.Vencimento().addDays(3)) {
        // Reached only with at least three days between the two dates. With the due date on the
        // 10th, a listing on the 12th leaves codes 3 and 00, and one on the 13th gives code 8 and
        // 3 days.
        codigoProtesto = QStringLiteral("8");
        diasProtesto = dias2(t.Vencimento(), t.DataNegativacao());
    }
    // The two commands that remove a negative listing replace the code last, whatever the dates
    // gave. The day count keeps the value worked out above.
    if (cmd == QLatin1String("75") || cmd == QLatin1String("76"))
        codigoProtesto = QStringLiteral("9");

    // Leaves the nine digits of prefix, sequence and check digit. The write below fills them with
    // zeros on the right up to 20, so a number that the bank has still to give goes out as twenty
    // zeros.
    const QString nossoNumero = digitosDe(MontarCampoNossoNumero(t));
    // The interest code comes from the inherited DefineCodigoMoraJuros and not from
    // DefineTipoJuros, which gives letters. The interest figure is multiplied by 100 whether it is
    // an amount or a rate, so 2.5 is written as 250.
    QString texto = segP.write({
        {QStringLiteral("Registro"), registro(1)},
        {QStringLiteral("Comando"), cmd},
        {QStringLiteral("Agencia"), digitosDe(c.Agencia())},
        {QStringLiteral("Conta"), digitosDe(c.Conta())},
        {QStringLiteral("ContaDigito"), c.ContaDigito},
        {QStringLiteral("NossoNumero"), nossoNumero.leftJustified(20, QLatin1Char('0'), true)},
        {QStringLiteral("TipoDocumento"), DefineTipoDocumento()},
        {QStringLiteral("Emissao"), emissao(c.ResponEmissao)},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaaaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Especie"), especie(t.EspecieDoc)},
        {QStringLiteral("Aceite"), t.Aceite == TZUDaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N")},
        {QStringLiteral("DataDocumento"), ddmmaaaa(t.DataDocumento)},
        {QStringLiteral("CodigoMora"), DefineCodigoMoraJuros(t)},
        {QStringLiteral("DataMora"), ddmmaaaa(t.DataMoraJuros)},
        {QStringLiteral("Juros"), arredondado(t.ValorMoraJuros * platform::Decimal(100))},
        {QStringLiteral("CodigoDesconto"), codigoDesconto(t.TipoDesconto, t.ValorDesconto)},
        {QStringLiteral("DataDesconto"), DefineDataDesconto(t, QStringLiteral("ddmmyyyy"))},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("IOF"), centavos(t.ValorIOF)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("CodigoProtesto"), codigoProtesto},
        {QStringLiteral("DiasProtesto"), diasProtesto},
    });

    const TZUDaSacado& s = t.Sacado;
    const TZUDaSacadoAvalista& av = s.SacadoAvalista;
    // Padding to eight digits first keeps the two parts apart: "1310-100" becomes "01310100" and
    // then "01310" and "100". An empty CEP gives zeros in both fields.
    const QString cep = esquerda(digitosDe(s.CEP), 8);
    // The comma is added only when there is a house number.
    const QString endereco = (s.Numero.isEmpty() ? s.Logradouro : s.Logradouro + QStringLiteral(", ") + s.Numero).trimmed();
    // Documents are padded to 15 places, so the 11 digits of a CPF get four zeros in front. An
    // empty document is passed on empty, as padding would turn it into a row of zeros. Letters are
    // kept along with the digits, since a CNPJ may contain them.
    texto += QStringLiteral("\r\n") + segQ.write({
        {QStringLiteral("Registro"), registro(2)},
        {QStringLiteral("Comando"), cmd},
        {QStringLiteral("TipoSacado"), tipoInscricao(s.Pessoa, "9")},
        {QStringLiteral("CNPJCPFSacado"), s.CNPJCPF.isEmpty() ? QString() : esquerda(letrasEDigitos(s.CNPJCPF), 15)},
        {QStringLiteral("NomeSacado"), fiscal::RemoverAcentos(s.NomeSacado)},
        {QStringLiteral("Endereco"), endereco},
        {QStringLiteral("Bairro"), fiscal::RemoverAcentos(s.Bairro)},
        {QStringLiteral("CEP"), cep.left(5)},
        {QStringLiteral("SufixoCEP"), cep.right(3)},
        {QStringLiteral("Cidade"), fiscal::RemoverAcentos(s.Cidade)},
        {QStringLiteral("UF"), s.UF},
        {QStringLiteral("TipoAvalista"), tipoInscricao(av.Pessoa, "0")},
        {QStringLiteral("CNPJCPFAvalista"), av.CNPJCPF.isEmpty() ? QString() : esquerda(letrasEDigitos(av.CNPJCPF), 15)},
        {QStringLiteral("NomeAvalista"), fiscal::RemoverAcentos(av.NomeAvalista)},
    });

    // The fine goes out as a percentage even when the title holds a fixed amount: 10.00 on a title
    // of 500.00 becomes 2 and is written as 200.
    const platform::Decimal percentualMulta = CalcularPercentualMulta(t);
    const platform::Decimal zero(0);
    // A second or third discount without a value gets a zero date even if the title holds one. The
    // first discount, in segment P, goes through DefineDataDesconto, which looks at the kind of
    // discount as well.
    texto += QStringLiteral("\r\n") + segR.write({
        {QStringLiteral("Registro"), registro(3)},
        {QStringLiteral("Comando"), cmd},
        {QStringLiteral("TipoDesconto2"), codigoDesconto(t.TipoDesconto2, t.ValorDesconto2)},
        {QStringLiteral("DataDesconto2"), t.ValorDesconto2 == zero ? QStringLiteral("00000000") : ddmmaaaa(t.DataDesconto2)},
        {QStringLiteral("Desconto2"), centavos(t.ValorDesconto2)},
        {QStringLiteral("TipoDesconto3"), codigoDesconto(t.TipoDesconto3, t.ValorDesconto3)},
        {QStringLiteral("DataDesconto3"), t.ValorDesconto3 == zero ? QStringLiteral("00000000") : ddmmaaaa(t.DataDesconto3)},
        {QStringLiteral("Desconto3"), centavos(t.ValorDesconto3)},
        {QStringLiteral("DataMulta"), ddmmaaaa(t.DataMulta)},
        {QStringLiteral("Multa"), percentualMulta > 0 ? arredondado(percentualMulta * platform::Decimal(100)) : QStringLiteral("0")},
    });

    // Uses record number 4, which the count set at the top leaves free for it. The key belongs to
    // the beneficiary and the transaction id to the title.
    if (comPix)
        texto += QStringLiteral("\r\n") + segY.write({
            {QStringLiteral("Registro"), registro(4)},
            {QStringLiteral("Chave"), c.PIX.Chave},
            {QStringLiteral("TxId"), t.QrCode.txId},
        });
    // The PIX key is sent as it is written: with a key the text keeps its case.
    return comPix ? texto : maiusculasAscii(texto);
}

// Returns the batch trailer and the file trailer, joined by a line break. As the figures are read
// from the lines passed in, call it when the list already holds the headers and the segments of
// the last title.
QString TZUDaBancoSicredi::GerarRegistroTrailler240(const QStringList& remessa)
{
    static const CnabRecord lote(QStringLiteral("trailer de lote 240 Sicredi"), kTrailerLote, 240);
    static const CnabRecord arquivo(QStringLiteral("trailer de arquivo 240 Sicredi"), kTrailerArquivo, 240);
    // The counts and the total are those of the lines written.
    const cnab240::ResumoLote r = cnab240::resumirLote(remessa);
    return lote.write({{QStringLiteral("Registros"), QString::number(r.registrosLote)},
                       {QStringLiteral("Titulos"), QString::number(r.titulos)},
                       {QStringLiteral("Total"), centavos(r.total)}})
        + QStringLiteral("\r\n") + arquivo.write({{QStringLiteral("Registros"), QString::number(r.registrosArquivo)}});
}

// Reads the two headers, then makes one title from each segment T and fills it from the lines that
// follow. An empty file or another bank's file raises an exception before the title list is
// cleared, so the titles loaded earlier survive. Faults in single fields are gathered in
// ErrosRetorno and do not stop the reading.
void TZUDaBancoSicredi::LerRetorno240(const QStringList& retorno)
{
    static const CnabRecord segT(QStringLiteral("segmento T 240 Sicredi"), finance::boleto::cnab240::kSegmentoTRetorno, 240);
    static const CnabRecord segU(QStringLiteral("segmento U 240 Sicredi"), finance::boleto::cnab240::kSegmentoURetorno, 240);
    TZUDaBoleto& b = boleto();
    TZUDaCedente& c = b.Cedente();
    b.ErrosRetorno.clear();
    if (retorno.isEmpty())
        throw EZUDaBoleto(QStringLiteral("%1 está vazio").arg(b.NomeArqRetorno));
    const QString& h = retorno.first();
    bool ok = false;
    // A first line that does not start with a number fails through ok and gets the same message as
    // a file from another bank.
    const int banco = h.left(3).toInt(&ok);
    if (!ok || banco != 748)
        throw EZUDaBoleto(QStringLiteral("\"%1\" não é um arquivo de retorno do(a) %2").arg(b.NomeArqRetorno, Nome.toUpper()));

    // The cuts count from zero, one less than the layout columns: the name at column 73 starts at
    // 72 here.
    const QString nome = h.mid(72, 30).trimmed();
    TZUDaPessoa tipo = c.TipoInscricao;
    // The file's own person type is believed only when the beneficiary is to be taken from the
    // file. Otherwise our beneficiary's type decides how the document is cut.
    if (b.LeCedenteRetorno)
        tipo = platform::longOrZero(h.mid(17, 1)) == 1 ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
    // The document has 14 columns starting at 19. A CPF sits at the right end of them, so its 11
    // digits begin three columns later.
    const QString cnpjcpf = tipo == TZUDaPessoa::pJuridica ? h.mid(18, 14) : h.mid(21, 11);
    const QString codigo = h.mid(32, 5);
    // Starts one column after the place where our own header puts its five-digit agency, which
    // leaves the last four digits.
    const QString agencia = h.mid(53, 4);
    const QString agenciaDigito = h.mid(57, 1);
    const QString conta = h.mid(58, 12);
    const QString contaDigito = h.mid(70, 1);
    CnabValues cab{{QStringLiteral("NumeroArquivo"), h.mid(157, 6)}};
    const LeitorCamposCnab lh(cab, 1, b.ErrosRetorno);
    b.NumeroArquivo = int(lh.inteiro("NumeroArquivo").value_or(0));
    b.DataArquivo = dataDdmmaaaa(h.mid(143, 8));
    // The credit date stands in the batch header, the second line. When its day is "00" or blank,
    // DataCreditoLanc keeps the value it had.
    if (retorno.size() > 1) {
        const QString credito = retorno.at(1).mid(199, 2);
        if (credito != QLatin1String("00") && !credito.trimmed().isEmpty())
            b.DataCreditoLanc = dataDdmmaaaa(retorno.at(1).mid(199, 8));
    }

    (void)ValidarDadosRetorno(agencia, codigo, QString(), true);
    // The file's beneficiary replaces ours only when asked to.
    if (b.LeCedenteRetorno) {
        c.Nome = nome;
        // Ten zeros at the start mean that the file carries no document, and then the one already
        // set stays.
        if (cnpjcpf.left(10) != QLatin1String("0000000000"))
            c.setCNPJCPF(cnpjcpf);
        c.CodigoCedente = codigo;
        c.setAgencia(agencia);
        c.AgenciaDigito = digitosDe(agenciaDigito);
        c.setConta(conta);
        c.ContaDigito = contaDigito;
        c.TipoInscricao = TZUDaPessoa::pJuridica;
    }

    // From here on the titles of the file replace those in the list.
    b.ListadeBoletos().Clear();
    // Puts the length back to the constructor's 5 on every way out, exceptions included. Left at
    // 9, it would change how numbers are handled for the remittances made later with the same
    // object.
    struct Restaurar {
        TZUDaBancoSicredi& l;
        ~Restaurar() { l.TamanhoMaximoNossoNum = 5; }
    } restaurar{*this};
    // Nine characters cover the number as the file has it: two for the year, one for generation,
    // five for the sequence and one for the check digit. The guard above must already exist when
    // this is set.
    TamanhoMaximoNossoNum = 9;

    // The first line is the file header and the last one its trailer, so both stay outside the
    // loop. The other lines without a title of their own are dropped by the letter test.
    for (int i = 1; i < retorno.size() - 1; ++i) {
        const QString& linha = retorno.at(i);
        // The length is tested first because reading column 14 of a shorter line would go out of
        // bounds.
        if (linha.size() < 14 || linha.at(13) != u'T')
            continue;
        const CnabRecord::Read rt = segT.read(linha);
        b.ErrosRetorno << rt.errors;
        // Messages use line numbers counted from one, hence the added 1 here and 2 for the segment
        // U that follows.
        const LeitorCamposCnab lt(rt.values, i + 1, b.ErrosRetorno);
        // Added to the list even when the line above reported field errors, so the number of
        // titles matches the number of T segments.
        TZUDaTitulo& t = b.CriarTituloNaLista();

        const QString pessoa = linha.mid(132, 1);
        t.Sacado.Pessoa = pessoa == QLatin1String("1") ? TZUDaPessoa::pFisica
            : pessoa == QLatin1String("2")             ? TZUDaPessoa::pJuridica
                                                       : TZUDaPessoa::pOutras;
        // The document field has 15 columns and is aligned to the right, so each kind is cut from
        // a different start to the same end: 11 digits for a CPF, 14 for a CNPJ, and the whole
        // field for anyone else.
        t.Sacado.CNPJCPF = t.Sacado.Pessoa == TZUDaPessoa::pFisica ? linha.mid(137, 11)
            : t.Sacado.Pessoa == TZUDaPessoa::pJuridica           ? linha.mid(134, 14)
                                                                  : linha.mid(133, 15);
        t.Sacado.NomeSacado = linha.mid(148, 40).trimmed();
        t.NumeroDocumento = linha.mid(58, 15).trimmed();
        t.SeuNumero = linha.mid(105, 25).trimmed();
        t.Carteira = linha.mid(57, 1);
        // The number starts at column 38, where segment P also puts it. The ninth character is the
        // check digit and is left out unless the full number was asked for.
        t.NossoNumero = linha.mid(37, b.LerNossoNumeroCompleto ? 9 : 8).trimmed();
        t.setVencimento(dataDdmmaaaa(lt.texto("Vencimento")));
        t.setValorDocumento(lt.valor("ValorDocumento"));
        t.ValorDespesaCobranca = lt.valor("ValorDespesaCobranca");
        // Must be set before the reasons below are read, because their descriptions depend on it.
        // An unreadable code is looked up as 0.
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(int(lt.inteiro("Ocorrencia").value_or(0)));

        // The line right after a T is read as its segment U without a look at its letter, so the
        // two must stand next to each other in the file. It brings the amounts and dates of the
        // movement.
        if (i + 1 < retorno.size()) {
            const QString& u = retorno.at(i + 1);
            const CnabRecord::Read ru = segU.read(u);
            b.ErrosRetorno << ru.errors;
            const LeitorCamposCnab lu(ru.values, i + 2, b.ErrosRetorno);
            finance::boleto::cnab240::lerValoresSegmentoU(lu, t);
            t.DataOcorrencia = dataDdmmaaaa(lu.texto("DataOcorrencia"));
            // A blank credit date falls back to the occurrence date.
            t.DataCredito = lu.texto("DataCredito").left(2).trimmed().isEmpty() ? t.DataOcorrencia
                                                                                 : dataDdmmaaaa(lu.texto("DataCredito"));
        }
        // Segment Y is optional, so this line may as well be the next title's T or a trailer, and
        // its letter is tested before anything is cut from it. For the last title it can also lie
        // past the end of the list.
        if (i + 2 < retorno.size()) {
            const QString& y = retorno.at(i + 2);
            if (y.size() >= 14 && y.at(13) == u'Y') {
                const QString url = y.mid(81, 77).trimmed();
                const QString txid = y.mid(158, 35).trimmed();
                // Both parts are needed to build the QR code; with only one of them the title's
                // code is left as it was.
                if (!url.isEmpty() && !txid.isEmpty())
                    t.QrCode.PIXQRCodeDinamico(url, txid, t);
            }
        }
        // Up to five reasons of two characters start at column 214, so the third one, k = 2, is
        // cut at 217 counting from zero. A blank place is skipped and does not end the loop, so a
        // reason after a gap is still read.
        for (int k = 0; k < 5; ++k) {
            const QString motivo = linha.mid(213 + 2 * k, 2);
            if (motivo.trimmed().isEmpty())
                continue;
            // Code and description are added together, which keeps the two lists in step: the same
            // index in both belongs to the same reason.
            t.MotivoRejeicaoComando << motivo;
            t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo);
        }
    }
}

} // namespace kiv::finance::boleto
