// Sicredi CNAB 400 (layout 2.00): header, detail of modality A or C with its message, informative,
// guarantor, second-discount and PIX records, trailer, and the return reader.

#include "CnabRecord.h"
#include "TextoCnab_p.h"
#include "banks/TipoDocumentoCnab_p.h"
#include "EZUDaBoleto.h"
#include "LeitorCamposCnab_p.h"
#include "TZUDaBanco.h"
#include "TZUDaBancoSicredi.h"
#include "TZUDaBoleto.h"

#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/TZUDaValidador.h"

#include <array>
#include <cmath>

namespace kiv::finance::boleto {

namespace {

using F = CnabFill;
using namespace cnab;

// Each entry holds a 1-based start column, a width, a fill rule and either constant text or the
// key of a value given at write time. Each start equals the previous start plus the previous
// width: 1 + 11 = 12, 12 + 15 = 27, up to 395 + 6 = 401. Widening a field therefore means moving
// every start after it. The return reader slices its header at these same places with 0-based
// offsets, so column 27 here is mid(26, 5) there.
constexpr std::array kHeader{
    CnabField{1, 11, F::AlphaConst, "01REMESSA01"},
    CnabField{12, 15, F::AlphaConst, "COBRANCA"},
    CnabField{27, 5, F::ZeroText, "CodigoCedente"},
    CnabField{32, 14, F::ZeroText, "CNPJCPF"},
    CnabField{46, 31, F::AlphaConst, ""},
    CnabField{77, 3, F::NumericConst, "748"},
    CnabField{80, 15, F::AlphaConst, "SICREDI"},
    CnabField{95, 8, F::Numeric, "Data"},
    CnabField{103, 8, F::AlphaConst, ""},
    CnabField{111, 7, F::Numeric, "NumeroRemessa"},
    CnabField{118, 273, F::AlphaConst, ""},
    CnabField{391, 4, F::AlphaConst, "2.00"},
    CnabField{395, 6, F::NumericConst, "000001"},
};
// The layout is checked at compile time against a 400-column line, so a slip in a start or width
// stops the build instead of shifting the fields of a record at run time.
static_assert(checkCnabLayout(kHeader, 400).check == CnabLayoutCheck::Ok);

// Positions 1 to 56 and 79 to 274 are the same in both modalities.
#define KIV_SIC400_INICIO                                                                            \
    CnabField{1, 1, F::NumericConst, "1"}, CnabField{2, 1, F::Alpha, "Modalidade"},                  \
        CnabField{3, 1, F::Alpha, "ModalidadeA"}, CnabField{4, 1, F::Alpha, "FormaImpressao"},         \
        CnabField{5, 1, F::AlphaConst, ""}, CnabField{6, 1, F::Alpha, "Pix"},                          \
        CnabField{7, 10, F::AlphaConst, ""}, CnabField{17, 1, F::AlphaConst, "A"},                     \
        CnabField{18, 1, F::Alpha, "TipoDesconto"}, CnabField{19, 1, F::Alpha, "TipoJuros"},           \
        CnabField{20, 1, F::Alpha, "TipoMulta"}, CnabField{21, 8, F::Numeric, "DataMoraJuros"},        \
        CnabField{29, 8, F::Numeric, "DataMulta"}, CnabField{37, 11, F::AlphaConst, ""},               \
        CnabField{48, 9, F::Numeric, "NossoNumero"}
// This block runs on through column 334, because CEP starts at 327 and takes 8 columns, so
// whatever follows it in either layout has to start at 335. The columns are shared but some
// contents are not: the address, the acceptance flag, the protest and negativation pairs and the
// rebate are filled differently for A and C.
#define KIV_SIC400_MEIO                                                                              \
    CnabField{79, 4, F::AlphaConst, ""}, CnabField{83, 10, F::Numeric, "DescontoAntDia"},             \
        CnabField{93, 4, F::Numeric, "PercentualMulta"}, CnabField{97, 12, F::Numeric, "ValorMulta"},  \
        CnabField{109, 2, F::Numeric, "Comando"}, CnabField{111, 10, F::Alpha, "Referencia"},          \
        CnabField{121, 6, F::Numeric, "Vencimento"}, CnabField{127, 13, F::Numeric, "Valor"},          \
        CnabField{140, 9, F::AlphaConst, ""}, CnabField{149, 1, F::Alpha, "Especie"},                  \
        CnabField{150, 1, F::Alpha, "Aceite"}, CnabField{151, 6, F::Numeric, "DataDocumento"},         \
        CnabField{157, 2, F::Alpha, "CodigoProtesto"}, CnabField{159, 2, F::Alpha, "DiasProtesto"},    \
        CnabField{161, 13, F::Numeric, "JurosDia"}, CnabField{174, 6, F::Numeric, "DataDesconto"},     \
        CnabField{180, 13, F::Numeric, "Desconto"}, CnabField{193, 2, F::Alpha, "CodigoNegativacao"},  \
        CnabField{195, 2, F::Alpha, "DiasNegativacao"}, CnabField{197, 9, F::NumericConst, "000000000"}, \
        CnabField{206, 13, F::Numeric, "Abatimento"}, CnabField{219, 1, F::Numeric, "TipoSacado"},     \
        CnabField{220, 1, F::Alpha, "ZeroA"}, CnabField{221, 14, F::ZeroText, "CNPJCPFSacado"},        \
        CnabField{235, 40, F::Alpha, "NomeSacado"}, CnabField{275, 40, F::Alpha, "Endereco"},          \
        CnabField{315, 5, F::NumericConst, "00000"}, CnabField{320, 6, F::NumericConst, "000000"},     \
        CnabField{326, 1, F::AlphaConst, ""}, CnabField{327, 8, F::Alpha, "CEP"}

// Modality A uses columns 57 to 78 for the current date, the complement and the issuing choice
// besides the instalments, and columns 340 to 394 for the guarantor. City and state have no
// columns of their own here, so they travel inside the address.
constexpr std::array kDetalheA{
    KIV_SIC400_INICIO,
    CnabField{57, 6, F::AlphaConst, ""},
    CnabField{63, 8, F::Numeric, "DataAtual"},
    CnabField{71, 1, F::Alpha, "Complemento"},
    CnabField{72, 1, F::Alpha, "Distribuicao"},
    CnabField{73, 1, F::AlphaConst, ""},
    CnabField{74, 1, F::Alpha, "Emissao"},
    CnabField{75, 2, F::Alpha, "Parcela"},
    CnabField{77, 2, F::Alpha, "TotalParcelas"},
    KIV_SIC400_MEIO,
    CnabField{335, 5, F::NumericConst, "00000"},
    CnabField{340, 14, F::Alpha, "CNPJCPFAvalista"},
    CnabField{354, 41, F::Alpha, "NomeAvalista"},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kDetalheA, 400).check == CnabLayoutCheck::Ok);

// Modality C gives city and state their own columns, 335 to 361, where modality A has zeros and
// the guarantor. It has no column for the guarantor, the complement or the issuing choice, so
// those values are in the shared map but are not placed by this layout.
constexpr std::array kDetalheC{
    KIV_SIC400_INICIO,
    CnabField{57, 1, F::AlphaConst, ""},
    CnabField{58, 1, F::AlphaConst, "B"},
    CnabField{59, 13, F::AlphaConst, ""},
    CnabField{72, 1, F::Alpha, "Distribuicao"},
    CnabField{73, 2, F::AlphaConst, ""},
    CnabField{75, 2, F::Alpha, "Parcela"},
    CnabField{77, 2, F::Alpha, "TotalParcelas"},
    KIV_SIC400_MEIO,
    CnabField{335, 25, F::Alpha, "Cidade"},
    CnabField{360, 2, F::Alpha, "UF"},
    CnabField{362, 5, F::NumericConst, "00000"},
    CnabField{367, 28, F::AlphaConst, ""},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kDetalheC, 400).check == CnabLayoutCheck::Ok);
#undef KIV_SIC400_INICIO
#undef KIV_SIC400_MEIO

// Here the bank number is a 9-column numeric field as in the detail, whereas the guarantor,
// second-discount and PIX layouts give it 15 columns with another fill rule. Both forms receive
// the same digits.
constexpr std::array kMensagem{
    CnabField{1, 1, F::NumericConst, "2"},
    CnabField{2, 11, F::AlphaConst, ""},
    CnabField{13, 9, F::Numeric, "NossoNumero"},
    CnabField{22, 80, F::Alpha, "Linha1"},
    CnabField{102, 80, F::Alpha, "Linha2"},
    CnabField{182, 80, F::Alpha, "Linha3"},
    CnabField{262, 80, F::Alpha, "Linha4"},
    CnabField{342, 10, F::Alpha, "Referencia"},
    CnabField{352, 43, F::AlphaConst, ""},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kMensagem, 400).check == CnabLayoutCheck::Ok);

// Each of the four lines is preceded by its own two-column number, which lets a second record
// continue the count at 5 instead of restarting at 1.
constexpr std::array kInformativo{
    CnabField{1, 2, F::AlphaConst, "5E"},
    CnabField{3, 5, F::ZeroText, "CodigoCedente"},
    CnabField{8, 10, F::Alpha, "Identificacao"},
    CnabField{18, 1, F::AlphaConst, ""},
    CnabField{19, 1, F::Alpha, "Modalidade"},
    CnabField{20, 2, F::Numeric, "N1"},
    CnabField{22, 80, F::Alpha, "Linha1"},
    CnabField{102, 2, F::Numeric, "N2"},
    CnabField{104, 80, F::Alpha, "Linha2"},
    CnabField{184, 2, F::Numeric, "N3"},
    CnabField{186, 80, F::Alpha, "Linha3"},
    CnabField{266, 2, F::Numeric, "N4"},
    CnabField{268, 80, F::Alpha, "Linha4"},
    CnabField{348, 47, F::AlphaConst, ""},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kInformativo, 400).check == CnabLayoutCheck::Ok);

// Name and address have fixed room of 41 and 45 columns. The address value is four parts joined by
// commas, so they share those 45 columns.
constexpr std::array kAvalista{
    CnabField{1, 1, F::NumericConst, "6"},
    CnabField{2, 15, F::BlankPadded, "NossoNumero"},
    CnabField{17, 10, F::Alpha, "Referencia"},
    CnabField{27, 5, F::NumericConst, "00000"},
    CnabField{32, 14, F::ZeroText, "CNPJCPF"},
    CnabField{46, 41, F::Alpha, "Nome"},
    CnabField{87, 45, F::Alpha, "Endereco"},
    CnabField{132, 20, F::Alpha, "Cidade"},
    CnabField{152, 8, F::Alpha, "CEP"},
    CnabField{160, 2, F::Alpha, "UF"},
    CnabField{162, 233, F::AlphaConst, ""},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kAvalista, 400).check == CnabLayoutCheck::Ok);

// The date and amount fill columns 55 to 73. The 6 and 13 columns after them, of the same widths,
// are constant zeros and take no value from the title.
constexpr std::array kDesconto2{
    CnabField{1, 1, F::NumericConst, "7"},
    CnabField{2, 15, F::BlankPadded, "NossoNumero"},
    CnabField{17, 10, F::Alpha, "Referencia"},
    CnabField{27, 14, F::ZeroText, "CNPJCPFSacado"},
    CnabField{41, 14, F::ZeroText, "CNPJCPFAvalista"},
    CnabField{55, 6, F::Numeric, "Data"},
    CnabField{61, 13, F::Numeric, "Valor"},
    CnabField{74, 6, F::NumericConst, "000000"},
    CnabField{80, 13, F::NumericConst, "0000000000000"},
    CnabField{93, 302, F::AlphaConst, ""},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kDesconto2, 400).check == CnabLayoutCheck::Ok);

// The transaction id is written from column 41, while the type 8 record of a return file has it
// from column 21. The two directions do not share a layout, so a change to one must not be copied
// blindly to the other.
constexpr std::array kPix{
    CnabField{1, 1, F::NumericConst, "8"},
    CnabField{2, 15, F::Alpha, "NossoNumero"},
    CnabField{17, 1, F::AlphaConst, ""},
    CnabField{18, 1, F::AlphaConst, "H"},
    CnabField{19, 12, F::AlphaConst, ""},
    CnabField{31, 10, F::Alpha, "Referencia"},
    CnabField{41, 35, F::BlankPadded, "TxId"},
    CnabField{76, 319, F::AlphaConst, ""},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kPix, 400).check == CnabLayoutCheck::Ok);

// The trailer holds no totals. Besides its constants it needs just the beneficiary code and its
// own position in the file.
constexpr std::array kTrailer{
    CnabField{1, 5, F::NumericConst, "91748"},
    CnabField{6, 5, F::ZeroText, "CodigoCedente"},
    CnabField{11, 384, F::AlphaConst, ""},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kTrailer, 400).check == CnabLayoutCheck::Ok);

// Entries named "_" cover columns the reader does not use, so that the layout still spans the full
// 400. Every field is read as text and converted afterwards by LeitorCamposCnab. Positions differ
// from the outgoing detail: the due date is at 147 here and at 121 there, the amount at 153 and
// 127.
constexpr std::array kDetalheRetorno{
    CnabField{1, 13, F::Alpha, "_"},
    CnabField{14, 1, F::Alpha, "Carteira"},
    CnabField{15, 33, F::Alpha, "_"},
    CnabField{48, 9, F::Alpha, "NossoNumero"},
    CnabField{57, 52, F::Alpha, "_"},
    CnabField{109, 2, F::Alpha, "Ocorrencia"},
    CnabField{111, 6, F::Alpha, "DataOcorrencia"},
    CnabField{117, 10, F::Alpha, "SeuNumero"},
    CnabField{127, 20, F::Alpha, "_"},
    CnabField{147, 6, F::Alpha, "Vencimento"},
    CnabField{153, 13, F::Alpha, "ValorDocumento"},
    CnabField{166, 9, F::Alpha, "_"},
    CnabField{175, 1, F::Alpha, "Especie"},
    CnabField{176, 13, F::Alpha, "ValorDespesaCobranca"},
    CnabField{189, 13, F::Alpha, "ValorOutrasDespesas"},
    CnabField{202, 26, F::Alpha, "_"},
    CnabField{228, 13, F::Alpha, "ValorAbatimento"},
    CnabField{241, 13, F::Alpha, "ValorDesconto"},
    CnabField{254, 13, F::Alpha, "ValorRecebido"},
    CnabField{267, 13, F::Alpha, "ValorMoraJuros"},
    CnabField{280, 13, F::Alpha, "ValorOutrosCreditos"},
    CnabField{293, 2, F::Alpha, "_"},
    CnabField{295, 1, F::Alpha, "Aceite"},
    CnabField{296, 23, F::Alpha, "_"},
    CnabField{319, 10, F::Alpha, "Motivos"},
    CnabField{329, 8, F::Alpha, "DataCredito"},
    CnabField{337, 64, F::Alpha, "_"},
};
static_assert(checkCnabLayout(kDetalheRetorno, 400).check == CnabLayoutCheck::Ok);

QString arredondado(const platform::Decimal& v) { return v.round(0, platform::RoundingMode::HalfUp).toString(); }

// A date never set is written as the field's zeros.
QString aaaammdd(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("00000000"); }
// With a two-digit year the century is lost, so a date before 2000 is treated like an unset one.
// 31 December 1999 gives 000000 and 1 January 2000 gives 010100.
QString ddmmaaDesde2000(const QDate& d)
{
    return d.isValid() && d >= QDate(2000, 1, 1) ? d.toString(QStringLiteral("ddMMyy")) : QStringLiteral("000000");
}

// A type without a case of its own falls to 01, so a new instruction that is not added here goes
// out under that code. The result 31 also has a second effect: it makes the transaction writer
// fill the complement column of modality A.
QString comando(TZUDaTipoOcorrencia tipo)
{
    using O = TZUDaTipoOcorrencia;
    switch (tipo) {
    case O::toRemessaBaixar: return QStringLiteral("02");
    case O::toRemessaConcederAbatimento: return QStringLiteral("04");
    case O::toRemessaCancelarAbatimento: return QStringLiteral("05");
    case O::toRemessaAlterarVencimento: return QStringLiteral("06");
    case O::toRemessaProtestar: return QStringLiteral("09");
    case O::toRemessaCancelarInstrucaoProtestoBaixa: return QStringLiteral("18");
    case O::toRemessaCancelarInstrucaoProtesto: return QStringLiteral("19");
    case O::toRemessaOutrasOcorrencias: return QStringLiteral("31");
    case O::toRemessaNegativacaoSerasa: return QStringLiteral("45");
    case O::toRemessaExcluirNegativacaoSerasa: return QStringLiteral("75");
    case O::toRemessaExcluirNegativacaoSerasaBaixar: return QStringLiteral("76");
    default: return QStringLiteral("01");
    }
}

// The return reader keeps the reverse of this table, from letter to species. A species added or
// moved here has to change there too, or a title would come back under a different species than it
// was sent with.
QString letraEspecie(const QString& especie)
{
    static constexpr cnab::EspecieCodigo kEspecies[] = {
        {"DMI", "A"}, {"DR", "B"}, {"NP", "C"}, {"NR", "D"}, {"NS", "E"},
        {"RC", "G"}, {"LC", "H"}, {"ND", "I"}, {"DSI", "J"}, {"OS", "K"},
    };
    return cnab::codigoDaEspecie(kEspecies, especie, cnab::Sigla::Aparada, {.codigo = "A"});
}

// Protest or negativation applies from three days after the due date on.
struct Prazo {
    // The default result means no term applies and leaves dias empty. The caller, not this struct,
    // decides whether that is written as zeros or as blanks.
    bool aplica = false;
    QString dias;
};
Prazo prazoDe(const QDate& vencimento, const QDate& data)
{
    // An invalid date on either side also means no term, and it is tested before any date
    // arithmetic. With a due date on the 10th, the 12th gives no term, while the 13th is the first
    // day that does, with a count of 3.
    if (!data.isValid() || !vencimento.isValid() || data < vencimento.addDays(3))
        return {};
    return {true, exato(QString::number(vencimento.daysTo(data)), 2, "Dias de protesto")};
}

// Empty parts keep their comma, so a street, no number and a district come out as "Rua X,,Centro".
// The place of each part in the text stays the same whether or not the others are filled.
QString juntar(std::initializer_list<QString> partes) { return QStringList(partes).join(QLatin1Char(',')); }

// Text that is not a real date, such as eight zeros or blanks, gives an invalid QDate. The header
// date and the credit date use this eight-digit form; the other dates of the return detail have
// six digits and go through the field reader.
QDate dataAaaammdd(const QString& t)
{
    const QDate d = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
    return d.isValid() ? d : QDate();
}

} // namespace

// The sequence number 000001 is a constant of the layout, so this has to be the first record put
// into an empty list. Later records take their numbers from the size of that list. The date comes
// from the clock of the TZUDaBoleto object, not directly from the system.
void TZUDaBancoSicredi::GerarRegistroHeader400(int numeroRemessa, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("header 400 Sicredi"), kHeader, 400);
    const TZUDaBoleto& b = boleto();
    remessa << maiusculasAscii(registro.write({
        {QStringLiteral("CodigoCedente"), b.Cedente().CodigoCedente},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(b.Cedente().CNPJCPF())},
        {QStringLiteral("Data"), b.Relogio().date().toString(QStringLiteral("yyyyMMdd"))},
        {QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa)},
    }));
}

// One title yields a detail record and then up to five kinds of optional record, appended in a
// fixed order as they are built. The interest code is checked before the first append, so a title
// refused for that reason leaves the list as it was.
void TZUDaBancoSicredi::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    // The record objects are static, so each is built from its layout on the first call and then
    // reused for every title.
    static const CnabRecord detalheA(QStringLiteral("detalhe A 400 Sicredi"), kDetalheA, 400);
    static const CnabRecord detalheC(QStringLiteral("detalhe C 400 Sicredi"), kDetalheC, 400);
    static const CnabRecord mensagem(QStringLiteral("mensagem 400 Sicredi"), kMensagem, 400);
    static const CnabRecord informativo(QStringLiteral("informativo 400 Sicredi"), kInformativo, 400);
    static const CnabRecord avalista(QStringLiteral("avalista 400 Sicredi"), kAvalista, 400);
    static const CnabRecord desconto2(QStringLiteral("desconto 2 400 Sicredi"), kDesconto2, 400);
    static const CnabRecord pix(QStringLiteral("PIX 400 Sicredi"), kPix, 400);

    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    // The number is the list size plus one, taken just before the append: with the header already
    // in the list, the first detail is 2. This holds as long as the list has exactly one entry per
    // record. The values are taken by copy, so adding the number does not touch the caller's map.
    const auto acrescentar = [&remessa](const CnabRecord& r, CnabValues v) {
        v.insert(QStringLiteral("Sequencial"), QString::number(remessa.size() + 1));
        remessa << maiusculasAscii(r.write(v));
    };

    // The bank's letters for interest and species go into the record; the title keeps its own.
    const QString tipoJuros = DefineTipoJuros(t);
    // The empty code is tested by itself because a text search such as QString::contains reports
    // an empty string as found. The code is compared as DefineTipoJuros returned it and is trimmed
    // only when it is written.
    if (tipoJuros.isEmpty() || !CodigosMoraAceitos.contains(tipoJuros))
        throw EZUDaBoleto(QStringLiteral("Código de Mora/Juros informado não é permitido para este banco!"));
    const QString especie = letraEspecie(t.EspecieDoc);

    bool modalidadeNumero = false;
    const int modalidade = c.Modalidade.trimmed().toInt(&modalidadeNumero);
    // Modality A is also the choice when the text is empty or not a number. "1" and "01" give A,
    // and any other number, such as "3", gives C.
    const bool a = !modalidadeNumero || modalidade == 1;
    const QString nossoNumero = digitosDe(MontarCampoNossoNumero(t));
    // This reference goes into the detail and nearly all of the records that follow it, which ties
    // them to the same title. The document number replaces it only when SeuNumero is truly empty;
    // one made of spaces is kept.
    const QString referencia = t.SeuNumero.isEmpty() ? t.NumeroDocumento : t.SeuNumero;
    // The complement column is filled only when this comes out as 31; for every other command it
    // is left empty.
    const QString cmd = comando(t.OcorrenciaOriginal.Tipo);
    const bool carne = t.TipoImpressao == TZUDaTipoImpressao::tipCarne;
    const TZUDaSacado& s = t.Sacado;
    const TZUDaSacadoAvalista& av = s.SacadoAvalista;
    // The length after cleaning decides the payer type: up to 11 characters, as in a CPF, gives 1,
    // and more, as in a 14-character CNPJ, gives 2. A missing document therefore counts as 1.
    const QString cnpjSacado = letrasEDigitos(s.CNPJCPF);
    const QString cnpjAvalista = letrasEDigitos(av.CNPJCPF);
    // Protest and negativation are each measured from the due date, independently of one another.
    // For a due date of 10 March and a protest date of 15 March, modality A gets code 06 and a
    // count of 5.
    const Prazo protesto = prazoDe(t.Vencimento(), t.DataProtesto());
    const Prazo negativacao = prazoDe(t.Vencimento(), t.DataNegativacao());
    // Modality A writes these zeros when no term applies. Modality C leaves the same code and day
    // columns empty, even if the title has a valid date.
    const QString zeros2 = QStringLiteral("00");

    // One map serves both layouts, so it carries keys that just one of them places. Issuing is B
    // only when the client issues and the title is sent by the beneficiary; any other pairing
    // gives A. Instalment numbers are filled only for booklets and only when above zero. The
    // calculated fine and interest are scaled by 100 before rounding, so a fine percentage of 2 is
    // written as 200.
    CnabValues d{
        {QStringLiteral("Modalidade"), a ? QStringLiteral("A") : QStringLiteral("C")},
        {QStringLiteral("ModalidadeA"), a ? QStringLiteral("A") : QString()},
        {QStringLiteral("FormaImpressao"), carne ? QStringLiteral("B") : QStringLiteral("A")},
        {QStringLiteral("Pix"), c.PIX.Chave.isEmpty() ? QString() : QStringLiteral("H")},
        {QStringLiteral("TipoDesconto"), TipoDescontoToString(t.TipoDesconto)},
        {QStringLiteral("TipoJuros"), tipoJuros.trimmed()},
        {QStringLiteral("TipoMulta"), DefineTipoMulta(t)},
        {QStringLiteral("DataMoraJuros"), aaaammdd(t.DataMoraJuros)},
        {QStringLiteral("DataMulta"), aaaammdd(t.DataMulta)},
        {QStringLiteral("NossoNumero"), nossoNumero},
        {QStringLiteral("DataAtual"), b.Relogio().date().toString(QStringLiteral("yyyyMMdd"))},
        {QStringLiteral("Complemento"), cmd == QLatin1String("31")
                                            ? CompOcorrenciaOutrosDadosToCodigo(t.OcorrenciaOriginal.ComplementoOutrosDados)
                                            : QString()},
        {QStringLiteral("Distribuicao"), t.CarteiraEnvio == TZUDaCarteiraEnvio::tceBanco ? QStringLiteral("S") : QStringLiteral("N")},
        {QStringLiteral("Emissao"), c.ResponEmissao != TZUDaResponEmissao::tbCliEmite || t.CarteiraEnvio != TZUDaCarteiraEnvio::tceCedente
                                        ? QStringLiteral("A")
                                        : QStringLiteral("B")},
        {QStringLiteral("Parcela"), carne && t.Parcela() > 0 ? esquerda(QString::number(t.Parcela()), 2) : QString()},
        {QStringLiteral("TotalParcelas"), carne && t.TotalParcelas() > 0 ? esquerda(QString::number(t.TotalParcelas()), 2) : QString()},
        {QStringLiteral("DescontoAntDia"), centavos(t.ValorDescontoAntDia)},
        {QStringLiteral("PercentualMulta"), arredondado(CalcularPercentualMulta(t) * platform::Decimal(100))},
        {QStringLiteral("ValorMulta"), arredondado(CalcularValorMulta(t) * platform::Decimal(100))},
        {QStringLiteral("Comando"), cmd},
        {QStringLiteral("Referencia"), referencia},
        {QStringLiteral("Vencimento"), ddmmaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Especie"), especie},
        {QStringLiteral("Aceite"), !a ? QString() : t.Aceite == TZUDaAceiteTitulo::atSim ? QStringLiteral("S") : QStringLiteral("N")},
        {QStringLiteral("DataDocumento"), ddmmaa(t.DataDocumento)},
        {QStringLiteral("CodigoProtesto"), !a ? QString() : protesto.aplica ? QStringLiteral("06") : zeros2},
        {QStringLiteral("DiasProtesto"), !a ? QString() : protesto.aplica ? protesto.dias : zeros2},
        {QStringLiteral("JurosDia"), arredondado(CalcularJurosDia(t) * platform::Decimal(100))},
        {QStringLiteral("DataDesconto"), ddmmaaDesde2000(t.DataDesconto)},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("CodigoNegativacao"), !a ? QString() : negativacao.aplica ? QStringLiteral("06") : zeros2},
        {QStringLiteral("DiasNegativacao"), !a ? QString() : negativacao.aplica ? negativacao.dias : zeros2},
        {QStringLiteral("Abatimento"), a ? centavos(t.ValorAbatimento) : QStringLiteral("0")},
        {QStringLiteral("TipoSacado"), cnpjSacado.size() > 11 ? QStringLiteral("2") : QStringLiteral("1")},
        {QStringLiteral("ZeroA"), a ? QStringLiteral("0") : QString()},
        {QStringLiteral("CNPJCPFSacado"), cnpjSacado},
        {QStringLiteral("NomeSacado"), fiscal::RemoverAcentos(s.NomeSacado)},
        {QStringLiteral("Endereco"), fiscal::RemoverAcentos(a ? juntar({s.Logradouro, s.Numero, s.Bairro, s.Cidade, s.UF})
                                                              : juntar({s.Logradouro, s.Numero, s.Bairro}))},
        {QStringLiteral("CEP"), digitosDe(s.CEP)},
        {QStringLiteral("Cidade"), fiscal::RemoverAcentos(s.Cidade)},
        {QStringLiteral("UF"), s.UF},
        {QStringLiteral("CNPJCPFAvalista"), av.CNPJCPF.isEmpty() ? QString() : esquerda(cnpjAvalista, 14)},
        {QStringLiteral("NomeAvalista"), fiscal::RemoverAcentos(s.Avalista())},
    };
    // The detail comes before the optional records because those carry no amount or due date of
    // the title; they only refer back to it by bank number or reference.
    acrescentar(a ? detalheA : detalheC, d);

    // A write-off instruction sends no message even if the title has one. value() returns an empty
    // string past the end of the list, so a single message line still makes a full record, and
    // lines after the fourth are not sent.
    if (!t.Mensagem.isEmpty() && t.OcorrenciaOriginal.Tipo != TZUDaTipoOcorrencia::toRemessaBaixar)
        acrescentar(mensagem, {
            {QStringLiteral("NossoNumero"), nossoNumero},
            {QStringLiteral("Linha1"), t.Mensagem.value(0)},
            {QStringLiteral("Linha2"), t.Mensagem.value(1)},
            {QStringLiteral("Linha3"), t.Mensagem.value(2)},
            {QStringLiteral("Linha4"), t.Mensagem.value(3)},
            {QStringLiteral("Referencia"), referencia},
        });

    // The size test starts a second block only if there is at least one line for it. Four lines
    // give one record, since 4 > 4 is false; five give two, the second with base 4 and lines
    // numbered 5 to 8, of which 6 to 8 are empty. Lines beyond the eighth are not sent.
    for (int bloco = 0; bloco < 2 && t.Informativo.size() > bloco * 4; ++bloco) {
        const int base = bloco * 4;
        // In modality A the record is tied to its title by the reference, in modality C by the
        // bank number cut to the ten columns of the field.
        acrescentar(informativo, {
            {QStringLiteral("CodigoCedente"), c.CodigoCedente},
            {QStringLiteral("Identificacao"), a ? referencia : esquerda(nossoNumero, 10)},
            {QStringLiteral("Modalidade"), bloco == 0 && !a ? QStringLiteral("C") : QStringLiteral("A")},
            {QStringLiteral("N1"), QString::number(base + 1)},
            {QStringLiteral("Linha1"), t.Informativo.value(base)},
            {QStringLiteral("N2"), QString::number(base + 2)},
            {QStringLiteral("Linha2"), t.Informativo.value(base + 1)},
            {QStringLiteral("N3"), QString::number(base + 3)},
            {QStringLiteral("Linha3"), t.Informativo.value(base + 2)},
            {QStringLiteral("N4"), QString::number(base + 4)},
            {QStringLiteral("Linha4"), t.Informativo.value(base + 3)},
        });
    }

    // Fields holding just spaces count as missing. Number, district and complement are not
    // required, and when empty they leave their commas in the joined address. A guarantor who
    // fails this test still appears in the modality A detail, which takes name and document
    // without it.
    const bool avalistaCompleto = !av.NomeAvalista.trimmed().isEmpty() && !av.CNPJCPF.trimmed().isEmpty()
        && !av.Logradouro.trimmed().isEmpty() && !av.CEP.trimmed().isEmpty() && !av.UF.trimmed().isEmpty()
        && !av.Cidade.trimmed().isEmpty();
    if (avalistaCompleto)
        acrescentar(avalista, {
            {QStringLiteral("NossoNumero"), nossoNumero},
            {QStringLiteral("Referencia"), referencia},
            {QStringLiteral("CNPJCPF"), cnpjAvalista},
            {QStringLiteral("Nome"), fiscal::RemoverAcentos(av.NomeAvalista)},
            {QStringLiteral("Endereco"), fiscal::RemoverAcentos(juntar({av.Logradouro, av.Numero, av.Bairro, av.Complemento}))},
            {QStringLiteral("Cidade"), fiscal::RemoverAcentos(av.Cidade)},
            {QStringLiteral("CEP"), av.CEP},
            {QStringLiteral("UF"), av.UF},
        });

    // Amount and date are both needed. A second discount with no valid date produces no record at
    // all, rather than one with a zero date.
    if (t.ValorDesconto2 > platform::Decimal(0) && t.DataDesconto2.isValid())
        acrescentar(desconto2, {
            {QStringLiteral("NossoNumero"), nossoNumero},
            {QStringLiteral("Referencia"), referencia},
            {QStringLiteral("CNPJCPFSacado"), cnpjSacado},
            {QStringLiteral("CNPJCPFAvalista"), cnpjAvalista},
            {QStringLiteral("Data"), ddmmaaDesde2000(t.DataDesconto2)},
            {QStringLiteral("Valor"), centavos(t.ValorDesconto2)},
        });

    // This is the same condition that puts H in the PIX column of the detail, so the flag and the
    // record appear together. Change both or neither. The transaction id itself is not tested and
    // may be empty.
    if (!c.PIX.Chave.isEmpty())
        acrescentar(pix, {
            {QStringLiteral("NossoNumero"), nossoNumero},
            {QStringLiteral("Referencia"), referencia},
            {QStringLiteral("TxId"), t.QrCode.txId},
        });
}

// Call this last. Its number is the list size before the append plus one, so a header and three
// records give 5, which is also the total number of lines in the file.
void TZUDaBancoSicredi::GerarRegistroTrailler400(QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("trailer 400 Sicredi"), kTrailer, 400);
    remessa << maiusculasAscii(registro.write({
        {QStringLiteral("CodigoCedente"), cedente().CodigoCedente},
        {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)},
    }));
}

// The steps run from checks to changes: bank and beneficiary are verified on the first line before
// the title list is cleared, so a file refused there leaves the existing titles in place. The
// error list, file number and file date are not covered by this: they are already replaced when
// the beneficiary check throws.
void TZUDaBancoSicredi::LerRetorno400(const QStringList& retorno)
{
    static const CnabRecord detalhe(QStringLiteral("detalhe de retorno 400 Sicredi"), kDetalheRetorno, 400);
    TZUDaBoleto& b = boleto();
    TZUDaCedente& c = b.Cedente();
    b.ErrosRetorno.clear();
    // This must come before first(), which may not be called on an empty list.
    if (retorno.isEmpty())
        throw EZUDaBoleto(QStringLiteral("%1 está vazio").arg(b.NomeArqRetorno));
    // The destructor runs on every way out, including the exceptions thrown below, so the length
    // limit used while reading does not outlive this call. It sets a fixed 5, not the value found
    // on entry.
    struct Restaurar {
        TZUDaBancoSicredi& l;
        ~Restaurar() { l.TamanhoMaximoNossoNum = 5; }
    } restaurar{*this};
    TamanhoMaximoNossoNum = 20;

    const QString& h = retorno.first();
    bool ok = false;
    // The offset is column 77, where the outgoing header has its constant 748. A line too short to
    // reach it gives an empty string, the conversion fails, and the file is refused like one from
    // another bank.
    const int banco = h.mid(76, 3).toInt(&ok);
    if (!ok || banco != 748)
        throw EZUDaBoleto(QStringLiteral("%1 não é um arquivo de retorno do %2").arg(b.NomeArqRetorno, Nome));
    const QString codigo = h.mid(26, 5).trimmed();
    QString cnpj = h.mid(31, 14).trimmed();
    CnabValues cab{{QStringLiteral("NumeroArquivo"), h.mid(110, 7)}};
    const LeitorCamposCnab lh(cab, 1, b.ErrosRetorno);
    b.NumeroArquivo = int(lh.inteiro("NumeroArquivo").value_or(0));
    b.DataArquivo = dataAaaammdd(h.mid(94, 8));

    // The comparison is between texts, not numbers, so leading zeros count: 01234 and 1234 are
    // different codes. It is skipped when the beneficiary is to be taken from the file.
    if (!b.LeCedenteRetorno && codigo != digitosDe(c.CodigoCedente))
        throw EZUDaBoleto(QStringLiteral("Agencia\\Conta do arquivo inválido"));
    // The file's beneficiary replaces ours only when asked to.
    if (b.LeCedenteRetorno) {
        // Just the code and the document are taken from the file header. Name, agency and account
        // are blanked so that the old beneficiary's data is not left beside the new code.
        c.Nome.clear();
        c.setAgencia(QString());
        c.AgenciaDigito.clear();
        c.setConta(QString());
        c.ContaDigito.clear();
        c.TipoInscricao = TZUDaPessoa::pJuridica;
        // Ten leading zeros are taken to mean that the header has no usable document, and the
        // document already held is kept.
        if (cnpj.left(10) != QLatin1String("0000000000")) {
            // A non-empty result from the validator means the text is not a valid CNPJ. It is then
            // taken as a CPF right-aligned in 14 columns, and the three columns before it are
            // dropped: 00011122233344 becomes 11122233344.
            if (!fiscal::ValidarCNPJ(cnpj).isEmpty()) {
                cnpj = cnpj.mid(3, 11);
                c.TipoInscricao = TZUDaPessoa::pFisica;
            }
            c.setCNPJCPF(cnpj);
        }
        c.CodigoCedente = codigo;
    }

    b.ListadeBoletos().Clear();
    // The limit now matches the 9 columns of NossoNumero in the return detail, and it has to be
    // set before the loop assigns bank numbers to titles.
    TamanhoMaximoNossoNum = 9;

    // This points to the title created by the latest type 1 line, so that a later type 8 line can
    // add its PIX data to it. It is set after the list is cleared and stays valid because nothing
    // in the loop clears the list again.
    TZUDaTitulo* atual = nullptr;
    // The first and last lines are left out by position, without looking at their type. A file of
    // one or two lines therefore yields no titles.
    for (int i = 1; i < retorno.size() - 1; ++i) {
        const QString& linha = retorno.at(i);
        // An empty line gives a null character, which matches neither type and is skipped, and
        // at(0) is not called on it.
        const QChar tipo = linha.isEmpty() ? QChar() : linha.at(0);
        if (tipo == u'8') {
            if (atual) {
                // These are raw slices with 0-based offsets: columns 135 to 390, 21 to 55 and 57
                // to 133. Padding spaces are kept, and a second type 8 line for the same title
                // overwrites the first.
                atual->QrCode.emv = linha.mid(134, 256);
                atual->QrCode.txId = linha.mid(20, 35);
                atual->QrCode.url = linha.mid(56, 77);
            }
            continue;
        }
        if (tipo != u'1')
            continue;
        const CnabRecord::Read r = detalhe.read(linha);
        // Layout errors are collected and reading goes on, so a line with a problem still produces
        // a title with whatever could be read.
        b.ErrosRetorno << r.errors;
        // i counts from 0, so i + 1 is the line number a person would see in the file.
        const LeitorCamposCnab l(r.values, i + 1, b.ErrosRetorno);
        TZUDaTitulo& t = b.CriarTituloNaLista();
        atual = &t;
        t.Carteira = l.texto("Carteira");
        // Other values of Carteira get a reduced reading: the bank number as it stands in its
        // field, no due date, species or expenses, and just the first reason code.
        const bool completa = t.Carteira == QLatin1String("1") || t.Carteira == QLatin1String("A");
        if (!completa) {
            t.NossoNumero = l.texto("NossoNumero");
        } else {
            // The whole line is passed, not the field, so DefineNossoNumeroRetorno works from
            // positions in the full record.
            t.NossoNumero = DefineNossoNumeroRetorno(linha);
            t.setVencimento(l.data("Vencimento"));
            const QString e = l.texto("Especie").trimmed();
            static const std::pair<const char*, const char*> kEspecies[] = {
                {"", "OS"}, {"K", "OS"}, {"A", "DMI"}, {"B", "DR"}, {"C", "NP"}, {"D", "NR"},
                {"E", "NS"}, {"G", "RC"}, {"H", "LC"}, {"I", "ND"}, {"J", "DSI"},
            };
            // A letter that is not in the table, such as F, matches nothing and leaves EspecieDoc
            // as it was when the title was created.
            for (const auto& [letra, sigla] : kEspecies)
                if (e == QLatin1String(letra)) {
                    t.EspecieDoc = QLatin1String(sigla);
                    break;
                }
            t.ValorDespesaCobranca = l.valor("ValorDespesaCobranca");
            t.ValorOutrasDespesas = l.valor("ValorOutrasDespesas");
        }
        t.SeuNumero = l.texto("SeuNumero");
        // The file carries one reference. It was filled from SeuNumero or, failing that, from the
        // document number when sent, so both fields receive it here.
        t.NumeroDocumento = t.SeuNumero;
        t.setValorDocumento(l.valor("ValorDocumento"));
        t.ValorAbatimento = l.valor("ValorAbatimento");
        t.ValorDesconto = l.valor("ValorDesconto");
        t.ValorRecebido = l.valor("ValorRecebido");
        t.ValorMoraJuros = l.valor("ValorMoraJuros");
        t.ValorOutrosCreditos = l.valor("ValorOutrosCreditos");
        // Reading the field as a number first filters out zeros and unreadable text, so an unpaid
        // title keeps the credit date it was created with. A value such as 20240315 passes and
        // becomes 15 March 2024.
        if (l.inteiro("DataCredito").value_or(0) != 0)
            t.DataCredito = dataAaaammdd(l.texto("DataCredito"));

        const int ocorrencia = int(l.inteiro("Ocorrencia").value_or(0));
        // The type has to be set before the reasons are read, because each description is looked
        // up by type and code together.
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(ocorrencia);
        t.DataOcorrencia = l.data("DataOcorrencia");
        // Occurrence 19 is answered by the single letter in column 295, not by the reason pairs.
        // Anything other than A is described as D, while the list of codes keeps the text actually
        // read.
        if (ocorrencia == 19) {
            const QString aceite = l.texto("Aceite");
            t.MotivoRejeicaoComando << aceite;
            t.DescricaoMotivoRejeicaoComando << (aceite == QLatin1String("A") ? QStringLiteral("A - Aceito")
                                                                                : QStringLiteral("D - Desprezado"));
        } else {
            const QString motivos = l.texto("Motivos");
            // The ten columns hold five codes of two characters each.
            const int quantos = completa ? 5 : 1;
            for (int k = 0; k < quantos; ++k) {
                const QString m = motivos.mid(k * 2, 2);
                // The first pair is kept even when it is 00 or blank, so a title always gets at
                // least one entry here; later ones are dropped. 0305000000 gives 03 and 05, and
                // ten zeros give a single 00. Code and description are added together, which keeps
                // the two lists parallel by index.
                if (k > 0 && (m == QLatin1String("00") || m.trimmed().isEmpty()))
                    continue;
                t.MotivoRejeicaoComando << m;
                t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, m);
            }
        }
    }
}

} // namespace kiv::finance::boleto
