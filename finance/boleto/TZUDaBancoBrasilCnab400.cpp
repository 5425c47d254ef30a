// Banco do Brasil CNAB 400: header, detail of type 1 (agreement under 7 characters) or 7, fine
// and negativation records, trailer, and the two return readers.

#include "CnabRecord.h"
#include "TextoCnab_p.h"
#include "banks/TipoDocumentoCnab_p.h"
#include "EZUDaBoleto.h"
#include "LeitorCamposCnab_p.h"
#include "TZUDaBanco.h"
#include "TZUDaBancoBrasil.h"
#include "TZUDaBoleto.h"
#include "banks/ValoresRetorno400_p.h"

#include <array>
#include <cmath>

namespace kiv::finance::boleto {

namespace {

using finance::boleto::cnab::centavos;
using finance::boleto::cnab::digitosDe;
using finance::boleto::cnab::esquerda;
using finance::boleto::cnab::letrasEDigitos;

using F = CnabFill;

// Positions count from 1, as start and width, so the last field runs from 395 to 400. The
// agreement has two places here, 41 to 46 for the short form and 130 to 136 for the seven
// character one, and the writer fills one or the other.
constexpr std::array kHeader{
    CnabField{1, 11, F::AlphaConst, "01REMESSA01"},
    CnabField{12, 15, F::AlphaConst, "COBRANCA"},
    CnabField{27, 4, F::Alpha, "Agencia"},
    CnabField{31, 1, F::Alpha, "AgenciaDigito"},
    CnabField{32, 8, F::Alpha, "Conta"},
    CnabField{40, 1, F::Alpha, "ContaDigito"},
    CnabField{41, 6, F::ZeroText, "Convenio6"},
    CnabField{47, 30, F::Alpha, "Nome"},
    CnabField{77, 3, F::Numeric, "Banco"},
    CnabField{80, 15, F::Alpha, "NomeBanco"},
    CnabField{95, 6, F::Numeric, "Data"},
    CnabField{101, 7, F::Numeric, "NumeroRemessa"},
    CnabField{108, 22, F::AlphaConst, ""},
    CnabField{130, 7, F::Alpha, "Convenio7"},
    CnabField{137, 258, F::AlphaConst, ""},
    CnabField{395, 6, F::NumericConst, "000001"},
};
// The layout check runs while compiling, so a start or width changed without moving its neighbours
// stops the build instead of shifting columns in a generated file.
static_assert(checkCnabLayout(kHeader, 400).check == CnabLayoutCheck::Ok);

// From position 102 on both details are the same.
#define KIV_BB400_CAUDA                                                                            \
    CnabField{102, 5, F::Alpha, "Caracteristica"}, CnabField{107, 2, F::Alpha, "Carteira"},        \
        CnabField{109, 2, F::Numeric, "Movimento"}, CnabField{111, 10, F::Alpha, "NumeroDocumento"}, \
        CnabField{121, 6, F::Numeric, "Vencimento"}, CnabField{127, 13, F::Numeric, "Valor"},      \
        CnabField{140, 7, F::NumericConst, "0010000"}, CnabField{147, 1, F::AlphaConst, ""},       \
        CnabField{148, 2, F::ZeroText, "Especie"}, CnabField{150, 1, F::Alpha, "Aceite"},           \
        CnabField{151, 6, F::Numeric, "DataDocumento"}, CnabField{157, 4, F::Alpha, "Instrucoes"},  \
        CnabField{161, 13, F::Numeric, "Juros"}, CnabField{174, 6, F::Alpha, "DataDesconto"},      \
        CnabField{180, 13, F::Numeric, "Desconto"}, CnabField{193, 13, F::Numeric, "IOF"},          \
        CnabField{206, 13, F::Numeric, "Abatimento"}, CnabField{219, 2, F::Numeric, "InscricaoSacado"}, \
        CnabField{221, 14, F::ZeroText, "CNPJCPFSacado"}, CnabField{235, 37, F::Alpha, "NomeSacado"}, \
        CnabField{272, 3, F::AlphaConst, ""}, CnabField{275, 40, F::Alpha, "Endereco"},             \
        CnabField{315, 12, F::Alpha, "Bairro"}, CnabField{327, 8, F::BlankPadded, "CEP"},           \
        CnabField{335, 15, F::Alpha, "Cidade"}, CnabField{350, 2, F::Alpha, "UF"},                  \
        CnabField{352, 40, F::Alpha, "Observacao"}, CnabField{392, 2, F::Alpha, "DiasProtesto"},    \
        CnabField{394, 1, F::Alpha, "TipoPagamento"}, CnabField{395, 6, F::Numeric, "Sequencial"}

// The six character agreement puts SeuNumero at 38. NossoNumero takes 12 columns, eleven for the
// number and one for its check digit. The zeros from 89 end at 101, which is where the shared tail
// has to pick up.
constexpr std::array kDetalhe1{
    CnabField{1, 1, F::NumericConst, "1"},
    CnabField{2, 2, F::Numeric, "InscricaoCedente"},
    CnabField{4, 14, F::ZeroText, "CNPJCPFCedente"},
    CnabField{18, 4, F::ZeroText, "Agencia"},
    CnabField{22, 1, F::Alpha, "AgenciaDigito"},
    CnabField{23, 8, F::Alpha, "Conta"},
    CnabField{31, 1, F::Alpha, "ContaDigito"},
    CnabField{32, 6, F::Alpha, "Convenio"},
    CnabField{38, 25, F::Alpha, "SeuNumero"},
    CnabField{63, 12, F::Alpha, "NossoNumero"},
    CnabField{75, 4, F::NumericConst, "0000"},
    CnabField{79, 3, F::AlphaConst, ""},
    CnabField{82, 1, F::Alpha, "Avalista"},
    CnabField{83, 3, F::AlphaConst, ""},
    CnabField{86, 3, F::ZeroText, "Modalidade"},
    CnabField{89, 13, F::NumericConst, "0000000000000"},
    KIV_BB400_CAUDA,
};
static_assert(checkCnabLayout(kDetalhe1, 400).check == CnabLayoutCheck::Ok);

// One more column for the agreement moves SeuNumero to 39, and NossoNumero grows to 17 columns
// with no check digit. The zero filler is shorter in return, 95 to 101, so the tail still starts
// at 102. The field names match those of the type 1 table, which lets one set of values serve
// both.
constexpr std::array kDetalhe7{
    CnabField{1, 1, F::NumericConst, "7"},
    CnabField{2, 2, F::Numeric, "InscricaoCedente"},
    CnabField{4, 14, F::ZeroText, "CNPJCPFCedente"},
    CnabField{18, 4, F::ZeroText, "Agencia"},
    CnabField{22, 1, F::Alpha, "AgenciaDigito"},
    CnabField{23, 8, F::Alpha, "Conta"},
    CnabField{31, 1, F::Alpha, "ContaDigito"},
    CnabField{32, 7, F::BlankPadded, "Convenio"},
    CnabField{39, 25, F::Alpha, "SeuNumero"},
    CnabField{64, 17, F::ZeroText, "NossoNumero"},
    CnabField{81, 4, F::NumericConst, "0000"},
    CnabField{85, 3, F::AlphaConst, ""},
    CnabField{88, 1, F::Alpha, "Avalista"},
    CnabField{89, 3, F::AlphaConst, ""},
    CnabField{92, 3, F::ZeroText, "Modalidade"},
    CnabField{95, 7, F::NumericConst, "0000000"},
    KIV_BB400_CAUDA,
};
static_assert(checkCnabLayout(kDetalhe7, 400).check == CnabLayoutCheck::Ok);
#undef KIV_BB400_CAUDA

// Percentual takes the fine multiplied by 100, whether it is a rate or a fixed amount; Codigo
// tells the two apart.
constexpr std::array kMulta{
    CnabField{1, 3, F::NumericConst, "599"},
    CnabField{4, 1, F::Numeric, "Codigo"},
    CnabField{5, 6, F::Numeric, "Data"},
    CnabField{11, 12, F::Numeric, "Percentual"},
    CnabField{23, 3, F::Alpha, "DiasBaixa"},
    CnabField{26, 369, F::AlphaConst, ""},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kMulta, 400).check == CnabLayoutCheck::Ok);

// Numbered like every record of the file, so the bank finds none missing.
constexpr std::array kNegativacao{
    CnabField{1, 3, F::NumericConst, "508"},
    CnabField{4, 2, F::ZeroText, "Orgao"},
    CnabField{6, 389, F::AlphaConst, ""},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kNegativacao, 400).check == CnabLayoutCheck::Ok);

constexpr std::array kTrailer{
    CnabField{1, 1, F::NumericConst, "9"},
    CnabField{2, 393, F::AlphaConst, ""},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kTrailer, 400).check == CnabLayoutCheck::Ok);

// The columns named "_" are not taken from this table. Some of them hold the participant number,
// the bank's number and the rejection reason, whose places depend on the agreement size, so
// lerRetorno400 cuts those from the raw line. The fields are read as text here and turned into
// numbers and dates afterwards by the field reader.
constexpr std::array kDetalheRetorno{
    CnabField{1, 106, F::Alpha, "_"},
    CnabField{107, 2, F::Alpha, "Carteira"},
    CnabField{109, 2, F::Alpha, "Movimento"},
    CnabField{111, 6, F::Alpha, "DataOcorrencia"},
    CnabField{117, 10, F::Alpha, "NumeroDocumento"},
    CnabField{127, 20, F::Alpha, "_"},
    CnabField{147, 6, F::Alpha, "Vencimento"},
    CnabField{153, 13, F::Alpha, "ValorDocumento"},
    CnabField{166, 10, F::Alpha, "_"},
    CnabField{176, 6, F::Alpha, "DataCredito"},
    CnabField{182, 7, F::Alpha, "ValorDespesaCobranca"},
    CnabField{189, 13, F::Alpha, "ValorOutrasDespesas"},
    CnabField{202, 13, F::Alpha, "_"},
    CnabField{215, 13, F::Alpha, "ValorIOF"},
    CnabField{228, 13, F::Alpha, "ValorAbatimento"},
    CnabField{241, 13, F::Alpha, "ValorDesconto"},
    CnabField{254, 13, F::Alpha, "ValorRecebido"},
    CnabField{267, 13, F::Alpha, "ValorMoraJuros"},
    CnabField{280, 13, F::Alpha, "ValorOutrosCreditos"},
    CnabField{293, 108, F::Alpha, "_"},
};
static_assert(checkCnabLayout(kDetalheRetorno, 400).check == CnabLayoutCheck::Ok);

QString pad2(const QString& v) { return esquerda(v, 2); }

// An invalid date becomes six zeros, so a date column keeps its width; 5 March 2024 becomes
// "050324".
QString ddmmyy(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("ddMMyy")) : QStringLiteral("000000"); }

// Keeps the right end, so a value that is too long loses its leading characters: "123456789" cut
// to 8 gives "23456789". A shorter value comes back whole.
QString ultimos(const QString& v, int n) { return v.right(n); }

// The code returned here also steers the rest of the detail: "01" adds the fine record, "39"
// replaces the instructions and the discount date, and "02" changes the text for the protest days.
QString movimento(TZUDaTipoOcorrencia tipo)
{
    using O = TZUDaTipoOcorrencia;
    switch (tipo) {
    case O::toRemessaBaixar: return QStringLiteral("02");
    case O::toRemessaConcederAbatimento: return QStringLiteral("04");
    case O::toRemessaCancelarAbatimento: return QStringLiteral("05");
    case O::toRemessaAlterarVencimento: return QStringLiteral("06");
    case O::toRemessaAlterarControleParticipante: return QStringLiteral("07");
    case O::toRemessaAlterarNumeroControle: return QStringLiteral("08");
    case O::toRemessaProtestar: return QStringLiteral("09");
    case O::toRemessaCancelarInstrucaoProtestoBaixa:
    case O::toRemessaCancelarInstrucaoProtesto: return QStringLiteral("10");
    case O::toRemessaDispensarJuros: return QStringLiteral("11");
    case O::toRemessaAlterarNomeEnderecoSacado: return QStringLiteral("12");
    case O::toRemessaConcederDesconto: return QStringLiteral("31");
    case O::toRemessaCancelarDesconto: return QStringLiteral("32");
    case O::toRemessaDispensarMulta: return QStringLiteral("36");
    case O::toRemessaDispensarPrazoLimiteRecebimento: return QStringLiteral("38");
    case O::toRemessaAlterarPrazoLimiteRecebimento: return QStringLiteral("39");
    case O::toRemessaAlterarModalidade: return QStringLiteral("40");
    // A type with no case of its own goes out as "01" and therefore also gets the fine record
    // behind its detail.
    default: return QStringLiteral("01");
    }
}

QString especie(const QString& e)
{
    static constexpr cnab::EspecieCodigo tabela[] = {
        {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"LC", "08"}, {"DS", "12"}, {"ND", "13"}};
    return cnab::codigoDaEspecie(tabela, e, cnab::Sigla::Aparada, {.codigo = "00"});
}

// Result of instrucoes(): f fills columns 157 to 160 and p is the candidate for 392 and 393. The
// two instructions are also returned apart because the caller looks for "88" in them to decide on
// the negativation record.
struct Instrucoes {
    QString f; // four characters
    QString p; // protest days text
    QString i1, i2; // the instructions as the record takes them
};

// The instruction pair and protest days; the title's own instructions stay as they are.
Instrucoes instrucoes(const TZUDaTitulo& t, const QString& mov)
{
    QString i1 = t.Instrucao1.trimmed();
    QString i2 = t.Instrucao2.trimmed();
    // "00" stands for no instruction, the same as blank. Clearing it lets the slot count as free
    // below and keeps two "00" from being refused as a repeated instruction.
    if (i1 == QLatin1String("00"))
        i1.clear();
    if (i2 == QLatin1String("00"))
        i2.clear();
    // Two empty instructions are allowed, while "06" with "06" is refused. The exception leaves
    // before the caller has added a line to the remittance.
    if (i1 == i2 && !i1.isEmpty())
        throw EZUDaBoleto(QStringLiteral("A Instrução1 não pode ser igual a Instrução2."));
    // Changes the local copies, so it has to run before the pair is put together from them.
    auto trocar06 = [&]() {
        if (i1 == QLatin1String("06"))
            i1 = QStringLiteral("00");
        if (i2 == QLatin1String("06"))
            i2 = QStringLiteral("00");
    };
    const auto vazioOu = [](const QString& i, const QString& s) { return i.isEmpty() || i == s; };
    const QString s06 = QStringLiteral("06");
    // Instruction 88 settles the matter at once: the protest date is not looked at and the days
    // come from DiasDeProtesto(). With "88" and "06" the pair becomes "8800".
    if (i1 == QLatin1String("88") || i2 == QLatin1String("88")) {
        trocar06();
        return {pad2(i1) + pad2(i2), QString::number(t.DiasDeProtesto()), i1, i2};
    }
    // The title's own pair is the starting value. It stays if both slots are taken by other codes
    // and the protest code finds no room.
    Instrucoes r{pad2(i1) + pad2(i2), QString(), {}, {}};
    const QDate venc = t.Vencimento();
    const QDate protesto = t.DataProtesto();
    // The protest date must fall after the due date; a protest on the due date itself counts as
    // none.
    if (protesto.isValid() && venc.isValid() && protesto > venc) {
        r.p = QStringLiteral("  ");
        const int dc = int(venc.daysTo(protesto));
        const bool corridos = t.TipoDiasProtesto() == TZUDaTipoDiasIntrucao::diCorridos;
        // dc is the count of calendar days and dp the count in the unit the title asks for. dp
        // picks the branch, but when days are written out it is dc that goes into the record.
        const int dp = corridos ? dc : diasUteisEntre(protesto, venc);
        // From 3 to 5 days the instruction code is the day count itself, so 5 days gives "05" and
        // the days column stays blank. The code goes into the first slot if that is free or
        // already holds it, otherwise into the second. If the other slot repeats the code, that
        // slot becomes "00".
        if (dp >= 3 && dp <= 5) {
            const QString s = pad2(QString::number(dp));
            if (vazioOu(i1, s))
                r.f = s + (i2 == s ? QStringLiteral("00") : pad2(i2));
            else if (vazioOu(i2, s))
                r.f = pad2(i1) + s;
        } else {
            // For other counts, below 3 as well as above 5, code 06 says there is a protest and
            // the days column says when. Due on 10 March with protest on 20 March, a free first
            // slot and "06" in the second give "0600" and "10".
            if (vazioOu(i1, s06))
                r.f = s06 + (i2 == s06 ? QStringLiteral("00") : pad2(i2));
            else if (vazioOu(i2, s06))
                r.f = pad2(i1) + s06;
            r.p = QString::number(dc);
        }
        // For calendar days from 6 up this step has the last word on the slot. When both are free,
        // the first test puts 06 in front and the second then moves it to the back, so business
        // and calendar days end with 06 in different slots. If the first instruction is already
        // "06", it stays in front.
        if (corridos && dc >= 6 && (vazioOu(i1, s06) || vazioOu(i2, s06))) {
            if (vazioOu(i1, s06))
                r.f = s06 + pad2(i2);
            if (vazioOu(i2, s06) && i1 != s06)
                r.f = pad2(i1) + s06;
            r.p = QString::number(dc);
        }
    } else {
        // Without a usable protest date the days are two blanks, except for movement "02", which
        // passes an empty text.
        r.p = mov == QLatin1String("02") ? QString() : QStringLiteral("  ");
    }
    // Day counts that the title may name directly as an instruction. Text that is not a number
    // reads as 0, which is not in the list.
    static constexpr int kDiasProtesto[] = {3, 4, 5, 10, 15, 20, 25, 30, 35, 40, 45};
    const auto ehDias = [](const QString& i) {
        const int n = platform::intOrZero(i);
        return std::find(std::begin(kDiasProtesto), std::end(kDiasProtesto), n) != std::end(kDiasProtesto);
    };
    // This comes after the date rules because it overrides them: an instruction that names its own
    // day count wins over the protest date. Any 06 turns into "00", the days go blank and the pair
    // is rebuilt, so "10" with "06" gives "1000" whatever the date says.
    if (ehDias(i1) || ehDias(i2)) {
        trocar06();
        r.p = QStringLiteral("  ");
        r.f = pad2(i1) + pad2(i2);
    }
    r.i1 = i1;
    r.i2 = i2;
    return r;
}

} // namespace

// The sequence number is the constant 000001, while the later records number themselves from the
// size of the list. The header must therefore be the first line put into remessa.
void TZUDaBancoBrasil::GerarRegistroHeader400(int numeroRemessa, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("header 400 BB"), kHeader, 400);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    const QString a = c.Convenio.trimmed();
    // The same limit of seven characters picks the detail type and the return reader. A short
    // agreement goes to column 41 and leaves 130 blank; a longer one writes zeros at 41 and its
    // number at 130.
    const bool curto = a.size() < 7;
    // Works on a copy, so Nome keeps its spaces for messages. A name such as "Banco do Brasil"
    // becomes "BANCODOBRASIL", 13 characters for a field of 15.
    QString nomeBanco = Nome;
    nomeBanco.remove(QLatin1Char(' '));
    remessa << registro.write({
        {QStringLiteral("Agencia"), ultimos(c.Agencia(), 4)},
        {QStringLiteral("AgenciaDigito"), c.AgenciaDigito},
        {QStringLiteral("Conta"), ultimos(c.Conta(), 8)},
        {QStringLiteral("ContaDigito"), c.ContaDigito},
        {QStringLiteral("Convenio6"), curto ? a : QStringLiteral("000000")},
        {QStringLiteral("Nome"), c.Nome},
        {QStringLiteral("Banco"), esquerda(QString::number(Numero), 3)},
        {QStringLiteral("NomeBanco"), nomeBanco.toUpper()},
        {QStringLiteral("Data"), b.Relogio().date().toString(QStringLiteral("ddMMyy"))},
        {QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa)},
        {QStringLiteral("Convenio7"), curto ? QString() : esquerda(a, 7)},
    }).toUpper();
}

bool TZUDaBancoBrasil::BancoNumera(const TZUDaTitulo& t) const
{
    // Registered online, the bank's number comes back before anything is printed.
    return !ehAPI() && remessaSemNumero(t);
}

// Tells whether the title leaves without a number of its own. BancoNumera builds on it, and the
// 400 detail uses it to write zeros. A wallet that is not a number reads as 0 and gives false.
bool TZUDaBancoBrasil::remessaSemNumero(const TZUDaTitulo& t) const
{
    const int carteira = platform::intOrZero(t.Carteira);
    const bool bancoEmite = cedente().ResponEmissao != TZUDaResponEmissao::tbCliEmite;
    const bool semNumeroProprio = carteira == 11 || carteira == 31 || carteira == 51;
    const bool registrada = carteira == 12 || carteira == 15 || carteira == 17;
    // The 240 layout asks for more: the bank must issue the slip and the title must have no number
    // yet. Wallet 17 issued by the bank with number 123 gives false here but true for the 400
    // layout, which does not look at the number. Wallets 11, 31 and 51 go without one in the 400
    // layout whoever issues the slip.
    if (layoutRemessa() == TZUDaLayoutRemessa::c240)
        return (semNumeroProprio || registrada) && bancoEmite && platform::intOrZero(t.NossoNumero) == 0;
    return semNumeroProprio || (registrada && bancoEmite);
}

// Adds one to three lines for a title: the detail, then for movement "01" the fine record and,
// with instruction 88, the negativation record. All of them are built first and appended together
// at the end, so an exception leaves remessa as it was. The numbering relies on one list entry per
// record already written.
void TZUDaBancoBrasil::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    static const CnabRecord detalhe1(QStringLiteral("detalhe 1 BB"), kDetalhe1, 400);
    static const CnabRecord detalhe7(QStringLiteral("detalhe 7 BB"), kDetalhe7, 400);
    static const CnabRecord multa(QStringLiteral("multa BB"), kMulta, 400);
    static const CnabRecord negativacao(QStringLiteral("negativação BB"), kNegativacao, 400);
    const TZUDaCedente& c = cedente();
    const QString a = c.Convenio.trimmed();
    const bool tipo7 = a.size() >= 7;

    QString n, d;
    if (remessaSemNumero(t)) {
        // Twenty zeros are enough for either cut made below, 17 characters for type 7 or 11 for
        // type 1. The blank stands where type 1 would have its check digit.
        n = QString(20, QLatin1Char('0'));
        d = QStringLiteral(" ");
    } else {
        n = MontarNossoNumeroCompleto(t);
        d = CalcularDigitoVerificador(t);
    }

    QString v = QString(5, QLatin1Char(' '));
    bool carteiraOk = false;
    // The wallet is parsed strictly here, because the number check above turns bad text into 0
    // without complaint. Anything that is not an integer stops the title.
    const int carteiraV = t.Carteira.trimmed().toInt(&carteiraOk);
    if (!carteiraOk)
        throw EZUDaBoleto(QStringLiteral("'%1' is not a valid integer value").arg(t.Carteira));
    // Wallets 11 and 17 are the ones that carry a characteristic. Each text has exactly five
    // characters to fill columns 102 to 106; other kinds of title keep the five blanks.
    if (carteiraV == 11 || carteiraV == 17) {
        switch (c.CaracTitulo) {
        case TZUDaCaracTitulo::tcVinculada: v = QStringLiteral("02VIN"); break;
        case TZUDaCaracTitulo::tcDescontada: v = QStringLiteral("04DSC"); break;
        case TZUDaCaracTitulo::tcVendor: v = QStringLiteral("08VDR"); break;
        default: break;
        }
    }

    const QString mov = movimento(t.OcorrenciaOriginal.Tipo);
    Instrucoes ins = instrucoes(t, mov);

    // Six characters for the discount date: zeros without a discount, "777777" for a discount with
    // no date or one up to 1 January 2000, otherwise the date itself.
    QString x = QStringLiteral("000000");
    if (t.ValorDesconto > platform::Decimal(0))
        x = (!t.DataDesconto.isValid() || t.DataDesconto <= QDate(2000, 1, 1)) ? QStringLiteral("777777")
                                                                                : ddmmyy(t.DataDesconto);

    // Days from the due date to the later of DataLimitePagto and DataBaixa, for movements "01" and
    // "39". Due on 10 March, with a limit of 30 March and a write-off on 9 April, the count is 30.
    // If neither date is after the due date, the three blanks stay.
    QString w = QStringLiteral("   ");
    if (mov == QLatin1String("01") || mov == QLatin1String("39")) {
        QDate depois = t.DataLimitePagto;
        if (t.DataBaixa.isValid() && (!depois.isValid() || t.DataBaixa > depois))
            depois = t.DataBaixa;
        if (depois.isValid() && t.Vencimento().isValid() && depois > t.Vencimento())
            w = cnab::exato(QString::number(t.Vencimento().daysTo(depois)), 3, "Dias para baixa");
    }
    // This movement uses the discount date column for the day count, followed by "000". It must
    // come after both x and w are known. The column is declared as text, so w may still be blank.
    // The title's instructions are dropped in favour of zeros.
    if (mov == QLatin1String("39")) {
        ins.i1 = QStringLiteral("00");
        ins.i2 = QStringLiteral("00");
        ins.f = QStringLiteral("0000");
        x = w + QStringLiteral("000");
    }

    const TZUDaSacado& s = t.Sacado;
    QString observacao;
    // The cuts make the text fit the 40 columns: 21 of name, 5 of " CNPJ" and 14 digits, or 25 of
    // name, 4 of " CPF" and 11 digits. The sums hold for a document number without punctuation.
    if (!s.SacadoAvalista.CNPJCPF.isEmpty()) {
        observacao = s.SacadoAvalista.Pessoa == TZUDaPessoa::pJuridica
            ? s.SacadoAvalista.NomeAvalista.left(21) + QStringLiteral(" CNPJ") + s.SacadoAvalista.CNPJCPF
            : s.SacadoAvalista.NomeAvalista.left(25) + QStringLiteral(" CPF") + s.SacadoAvalista.CNPJCPF;
    }
    // A message takes the place of the guarantor's text, and just its first line is used, even if
    // that line is empty and a later one is not.
    if (!t.Mensagem.join(QStringLiteral("\r\n")).isEmpty())
        observacao = t.Mensagem.value(0);

    const QString inscricaoSacado = s.Pessoa == TZUDaPessoa::pFisica ? QStringLiteral("01")
        : s.Pessoa == TZUDaPessoa::pJuridica                        ? QStringLiteral("02")
                                                                     : QStringLiteral("00");
    // One set of values for both detail tables, so the names must match theirs. What differs by
    // type is settled here: type 1 joins eleven characters of the number with the check digit, and
    // TipoPagamento stays blank. Interest is rounded half to even, so 0.125 becomes 12. Days of
    // negativation, when above zero, take the protest days' place in the record.
    CnabValues valores{
        {QStringLiteral("InscricaoCedente"), c.TipoInscricao == TZUDaPessoa::pFisica ? QStringLiteral("01") : QStringLiteral("02")},
        {QStringLiteral("CNPJCPFCedente"), letrasEDigitos(c.CNPJCPF())},
        {QStringLiteral("Agencia"), c.Agencia()},
        {QStringLiteral("AgenciaDigito"), c.AgenciaDigito},
        {QStringLiteral("Conta"), ultimos(c.Conta(), 8)},
        {QStringLiteral("ContaDigito"), c.ContaDigito},
        {QStringLiteral("Convenio"), tipo7 ? a : (a.size() == 4 ? esquerda(a, 6) : esquerda(a, 6, QLatin1Char(' ')))},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("NossoNumero"), tipo7 ? n.left(17) : esquerda(n.left(11), 11, QLatin1Char(' ')) + d},
        {QStringLiteral("Avalista"), s.SacadoAvalista.CNPJCPF.isEmpty() ? QString() : QStringLiteral("A")},
        {QStringLiteral("Modalidade"), c.Modalidade.trimmed()},
        {QStringLiteral("Caracteristica"), v},
        {QStringLiteral("Carteira"), t.Carteira},
        {QStringLiteral("Movimento"), mov},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmyy(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Especie"), especie(t.EspecieDoc)},
        {QStringLiteral("Aceite"), t.Aceite == TZUDaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N")},
        {QStringLiteral("DataDocumento"), ddmmyy(t.DataDocumento)},
        {QStringLiteral("Instrucoes"), ins.f},
        {QStringLiteral("Juros"), (t.ValorMoraJuros * platform::Decimal(100)).round(0, platform::RoundingMode::HalfEven).toString()},
        {QStringLiteral("DataDesconto"), x},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("IOF"), centavos(t.ValorIOF)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("InscricaoSacado"), inscricaoSacado},
        {QStringLiteral("CNPJCPFSacado"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("NomeSacado"), s.NomeSacado},
        {QStringLiteral("Endereco"), s.Logradouro.trimmed() + QStringLiteral(", ") + s.Numero.trimmed() + QStringLiteral(", ")
                                        + s.Complemento.trimmed()},
        {QStringLiteral("Bairro"), s.Bairro.trimmed()},
        {QStringLiteral("CEP"), digitosDe(s.CEP)},
        {QStringLiteral("Cidade"), s.Cidade.trimmed()},
        {QStringLiteral("UF"), s.UF},
        {QStringLiteral("Observacao"), observacao},
        {QStringLiteral("DiasProtesto"), t.DiasDeNegativacao() > 0 ? cnab::exato(QString::number(t.DiasDeNegativacao()), 2, "Dias de negativação")
                                                                  : cnab::exato(ins.p, 2, "Dias de protesto")},
        {QStringLiteral("TipoPagamento"), !tipo7 ? QString()
             : t.TipoPagamento == TTipo_Pagamento::tpNao_Aceita_Valor_Divergente ? QStringLiteral("N") : QStringLiteral("S")},
        {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)},
    };
    const QString linhaDetalhe = (tipo7 ? detalhe7 : detalhe1).write(valores).toUpper();
    QStringList linhas{linhaDetalhe};
    // The fine record goes out for each "01", with or without a fine; without one the code is "9"
    // and the date zeros. The detail is not in remessa yet, hence size plus 2: after a header
    // alone, the detail is 2 and the fine 3.
    if (mov == QLatin1String("01")) {
        const bool temMulta = t.PercentualMulta > 0;
        linhas << multa.write({
            {QStringLiteral("Codigo"), !temMulta ? QStringLiteral("9") : t.MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2")},
            {QStringLiteral("Data"), temMulta ? ddmmyy(t.DataMulta) : QStringLiteral("000000")},
            {QStringLiteral("Percentual"), (t.PercentualMulta * platform::Decimal(100)).round(0, platform::RoundingMode::HalfEven).toString()},
            {QStringLiteral("DiasBaixa"), w},
            {QStringLiteral("Sequencial"), QString::number(remessa.size() + 2)},
        }).toUpper();
        // At this point linhas holds the detail and the fine, so the number is the size of remessa
        // plus 3, one after the fine.
        if (ins.i1 == QLatin1String("88") || ins.i2 == QLatin1String("88"))
            linhas << negativacao.write({{QStringLiteral("Orgao"), t.OrgaoNegativador},
                                         {QStringLiteral("Sequencial"), QString::number(remessa.size() + linhas.size() + 1)}})
                          .toUpper();
    }
    remessa << linhas;
}

// Numbers itself from the lines already present, so it must be called last. After a header, one
// detail and its fine, the trailer is 4.
void TZUDaBancoBrasil::GerarRegistroTrailler400(QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("trailer 400 BB"), kTrailer, 400);
    remessa << registro.write({{QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)}});
}

// Settles the agreement first, because its length decides which columns the reader uses. An empty
// list passes through here and is refused in lerRetorno400.
void TZUDaBancoBrasil::LerRetorno400(const QStringList& retorno)
{
    TZUDaCedente& c = boleto().Cedente();
    if (boleto().LeCedenteRetorno && !retorno.isEmpty()) {
        const QString cabecalho = retorno.first();
        const QString curto = cabecalho.mid(40, 6).trimmed();
        // The short place is tried first. When it holds zeros, blanks or other text that does not
        // read as a number, the agreement is taken from column 150.
        c.Convenio = platform::intOrZero(curto) != 0 ? curto : cabecalho.mid(149, 7).trimmed();
    }
    if (c.Convenio.trimmed().size() < 7)
        LerRetorno400Convenio6(retorno);
    else
        LerRetorno400Convenio7(retorno);
}

void TZUDaBancoBrasil::LerRetorno400Convenio6(const QStringList& retorno) { lerRetorno400(retorno, false); }

void TZUDaBancoBrasil::LerRetorno400Convenio7(const QStringList& retorno) { lerRetorno400(retorno, true); }

// Checks the header, takes over the file data and then creates one title for each detail line.
// Offsets in mid() count from 0, one less than the columns in the tables. Bad fields are collected
// in ErrosRetorno, while an empty file or one from another bank throws.
void TZUDaBancoBrasil::lerRetorno400(const QStringList& retorno, bool convenio7)
{
    static const CnabRecord detalhe(QStringLiteral("detalhe de retorno 400 BB"), kDetalheRetorno, 400);
    TZUDaBoleto& b = boleto();
    TZUDaCedente& c = b.Cedente();
    b.ErrosRetorno.clear();
    if (retorno.isEmpty())
        throw EZUDaBoleto(QStringLiteral("%1 está vazio").arg(b.NomeArqRetorno));
    const int tamanho = convenio7 ? 20 : 11;
    TamanhoMaximoNossoNum = tamanho;
    // Puts the limit back to 10 on leaving by any path, including the exceptions below. It is
    // declared right after the change so that nothing in between can skip it.
    struct Restaurar {
        TZUDaBancoBrasil& l;
        ~Restaurar() { l.TamanhoMaximoNossoNum = 10; }
    } restaurar{*this};

    const QString& h = retorno.first();
    bool ok = false;
    // Compared as numbers, so "001" matches a Numero of 1. The check comes before the title list
    // is cleared, and a file from another bank leaves the earlier titles in place.
    const int banco = h.mid(76, 3).toInt(&ok);
    if (!ok || banco != Numero)
        throw EZUDaBoleto(QStringLiteral("%1 não é um arquivo de retorno do %2").arg(b.NomeArqRetorno, Nome));
    const QString nome = h.mid(46, 30).trimmed();
    const QString agencia = h.mid(26, 4).trimmed();
    const QString agenciaDigito = h.mid(30, 1);
    const QString conta = h.mid(31, 8).trimmed();
    const QString contaDigito = h.mid(39, 1);
    const QString codigo = convenio7 ? h.mid(149, 7).trimmed() : h.mid(40, 6).trimmed();
    CnabValues cab{{QStringLiteral("NumeroArquivo"), h.mid(100, 7)}, {QStringLiteral("DataArquivo"), h.mid(94, 6)}};
    const LeitorCamposCnab lh(cab, 1, b.ErrosRetorno);
    // A file number that cannot be read becomes 0 and does not stop the reading.
    b.NumeroArquivo = int(lh.inteiro("NumeroArquivo").value_or(0));
    b.DataArquivo = lh.data("DataArquivo");

    (void)ValidarDadosRetorno(agencia, conta, QString(), false);
    // With the option off the registered beneficiary data stays untouched. The update follows
    // ValidarDadosRetorno, which therefore runs against the data as it was before.
    if (b.LeCedenteRetorno) {
        c.Nome = nome;
        c.setAgencia(agencia);
        c.AgenciaDigito = agenciaDigito;
        c.setConta(conta);
        c.ContaDigito = contaDigito;
        c.CodigoCedente = codigo;
        c.Convenio = codigo;
    }
    b.ListadeBoletos().Clear();
    b.Banco().setTamanhoMaximoNossoNum(tamanho);

    // Skips the first and last lines, header and trailer, so a file of two lines gives no titles.
    // Later messages use i + 1, the line as counted from 1.
    for (int i = 1; i < retorno.size() - 1; ++i) {
        const QString& linha = retorno.at(i);
        // An empty line gets a null character and is skipped like any other type. Type 1 is
        // accepted for both agreement sizes, type 7 just for the long one.
        const QChar tipo = linha.isEmpty() ? QChar() : linha.at(0);
        if (!(tipo == u'1' || (convenio7 && tipo == u'7')))
            continue;
        const CnabRecord::Read r = detalhe.read(linha);
        // Errors in the layout are recorded, but the title is still created from what could be
        // read.
        b.ErrosRetorno << r.errors;
        const LeitorCamposCnab l(r.values, i + 1, b.ErrosRetorno);
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.SeuNumero = convenio7 ? linha.mid(38, 25) : linha.mid(37, 25);
        t.NumeroDocumento = l.texto("NumeroDocumento");
        const int mov = int(l.inteiro("Movimento").value_or(0));
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(mov);
        // Movements that get a settlement code. The long agreement keeps the two characters of the
        // line, "06", while the short one writes the parsed number, "6".
        if ((mov >= 5 && mov <= 8) || mov == 15 || mov == 46) {
            t.CodigoLiquidacao = convenio7 ? linha.mid(108, 2) : QString::number(mov);
            t.CodigoLiquidacaoDescricao = TipoOcorrenciaToDescricao(t.OcorrenciaOriginal.Tipo);
        }
        // The two forms part above 84: movement 90 has a reason with the short agreement and none
        // with the long one.
        const bool comMotivo = convenio7 ? ((mov >= 2 && mov <= 10) || mov == 85 || mov == 86)
                                         : ((mov >= 2 && mov <= 10) || mov >= 85);
        if (comMotivo) {
            // A reason that is not a number is that line's fault in both forms; it reads as 0.
            CnabValues m{{QStringLiteral("Motivo"), linha.mid(convenio7 ? 86 : 80, 2)}};
            const LeitorCamposCnab lm(m, i + 1, b.ErrosRetorno);
            const int motivo = int(lm.inteiro("Motivo").value_or(0));
            // Code and description are added together, so the same index in both lists belongs to
            // the same reason.
            t.MotivoRejeicaoComando << esquerda(QString::number(motivo), 2);
            t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo);
        }
        // The lambda supplies the fields that depend on the agreement size. The wallet must be set
        // before the number, since the short form needs it to find the number's length.
        cnab400::lerValoresBrasil(l, t, cnab400::kOrdemBrasil, [&] {
            t.Carteira = l.texto("Carteira");
            if (convenio7) {
                // Takes columns 71 to 80, ten characters. In the type 7 remittance layout these
                // are the last ten of the 17 that NossoNumero fills from column 64.
                t.NossoNumero = linha.mid(70, 10);
                if (tipo == u'7') {
                    switch (platform::intOrZero(linha.mid(80, 1))) {
                    case 2: t.CaracTitulo = TZUDaCaracTitulo::tcVinculada; break;
                    case 4: t.CaracTitulo = TZUDaCaracTitulo::tcDescontada; break;
                    case 7: t.CaracTitulo = TZUDaCaracTitulo::tcDiretaEspecial; break;
                    case 8: t.CaracTitulo = TZUDaCaracTitulo::tcVendor; break;
                    default: t.CaracTitulo = TZUDaCaracTitulo::tcSimples; break;
                    }
                }
            } else {
                // Eleven characters start at column 63; otherwise the number is the five from
                // column 69, the right end of that same stretch.
                const bool onze = CalcularTamMaximoNossoNumero(t.Carteira, QString(), codigo) == 11;
                t.NossoNumero = onze ? linha.mid(62, 11) : linha.mid(68, 5);
            }
        });
    }
}

} // namespace kiv::finance::boleto
