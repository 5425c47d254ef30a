// Banco Safra CNAB 240: file and batch headers, segments P, Q and R, the trailers with the
// titles of each collection kind, and the return reader (segments T and U).

#include "TZUDaBancoSafra.h"

#include "TipoDocumentoCnab_p.h"

#include "LayoutBradesco.h"

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/Remessa240_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using F = CnabFill;
using platform::Decimal;

// Each row gives a field's first column, counted from 1, its width, how it is filled, and either a
// constant text or the name under which a writer below passes the value. The rows follow one
// another without a gap: the last one here starts at 172 and is 69 wide, so it ends at 240. A
// field's name must be spelled the same in the table and in the writer, because that text is what
// links the two.
constexpr std::array kHeaderArquivo{
    CnabField{1, 3, F::NumericConst, "422"},
    CnabField{4, 5, F::NumericConst, "00000"},
    CnabField{9, 9, F::AlphaConst, ""},
    CnabField{18, 1, F::Numeric, "TipoInscricao"},
    CnabField{19, 14, F::ZeroText, "CNPJCPF"},
    CnabField{33, 20, F::AlphaConst, ""},
    CnabField{53, 5, F::Numeric, "Agencia"},
    CnabField{58, 1, F::AlphaConst, ""},
    CnabField{59, 12, F::Numeric, "Conta"},
    CnabField{71, 1, F::Alpha, "ContaDigito"},
    CnabField{72, 1, F::AlphaConst, ""},
    CnabField{73, 30, F::Alpha, "Nome"},
    CnabField{103, 30, F::AlphaConst, "BANCO SAFRA S/A"},
    CnabField{133, 10, F::AlphaConst, ""},
    CnabField{143, 1, F::NumericConst, "1"},
    CnabField{144, 8, F::Numeric, "Data"},
    CnabField{152, 6, F::Numeric, "Hora"},
    CnabField{158, 6, F::Numeric, "NumeroRemessa"},
    CnabField{164, 3, F::Numeric, "Versao"},
    CnabField{167, 5, F::NumericConst, "01600"},
    CnabField{172, 69, F::AlphaConst, ""},
};
// The check runs at compile time, so a table that does not come out Ok for 240 columns stops the
// build instead of producing shifted records.
static_assert(checkCnabLayout(kHeaderArquivo, 240).check == CnabLayoutCheck::Ok);

// Close to the file header but not column for column: the tax number is 15 wide instead of 14,
// which moves the agency from column 53 to 54 and the account from 59 to 60, and the file number
// has 8 columns instead of 6. The batch number is the constant 0001 here, in the segments and in
// the batch trailer, so these tables describe a file with a single batch.
constexpr std::array kHeaderLote{
    CnabField{1, 3, F::NumericConst, "422"},
    CnabField{4, 4, F::NumericConst, "0001"},
    CnabField{8, 1, F::NumericConst, "1"},
    CnabField{9, 1, F::AlphaConst, "R"},
    CnabField{10, 2, F::NumericConst, "01"},
    CnabField{12, 2, F::AlphaConst, ""},
    CnabField{14, 3, F::Numeric, "Versao"},
    CnabField{17, 1, F::AlphaConst, ""},
    CnabField{18, 1, F::Numeric, "TipoInscricao"},
    CnabField{19, 15, F::ZeroText, "CNPJCPF"},
    CnabField{34, 20, F::AlphaConst, ""},
    CnabField{54, 5, F::Numeric, "Agencia"},
    CnabField{59, 1, F::AlphaConst, ""},
    CnabField{60, 12, F::Numeric, "Conta"},
    CnabField{72, 1, F::Alpha, "ContaDigito"},
    CnabField{73, 1, F::AlphaConst, ""},
    CnabField{74, 30, F::Alpha, "Nome"},
    CnabField{104, 80, F::AlphaConst, ""},
    CnabField{184, 8, F::Numeric, "NumeroRemessa"},
    CnabField{192, 8, F::Numeric, "Data"},
    CnabField{200, 8, F::Numeric, "DataCredito"},
    CnabField{208, 33, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kHeaderLote, 240).check == CnabLayoutCheck::Ok);

// Movimento is a value here because segment P is written for whatever movement the title asks for.
// Segments Q and R hold the constant 01 in the same columns.
constexpr std::array kSegmentoP{
    CnabField{1, 3, F::NumericConst, "422"},
    CnabField{4, 4, F::NumericConst, "0001"},
    CnabField{8, 1, F::NumericConst, "3"},
    CnabField{9, 5, F::Numeric, "Sequencia"},
    CnabField{14, 1, F::AlphaConst, "P"},
    CnabField{15, 1, F::AlphaConst, ""},
    CnabField{16, 2, F::Numeric, "Movimento"},
    CnabField{18, 5, F::Numeric, "Agencia"},
    CnabField{23, 1, F::Alpha, "AgenciaDigito"},
    CnabField{24, 12, F::Numeric, "Conta"},
    CnabField{36, 1, F::Alpha, "ContaDigito"},
    CnabField{37, 1, F::AlphaConst, ""},
    CnabField{38, 20, F::Alpha, "NossoNumero"},
    CnabField{58, 1, F::Alpha, "Carteira"},
    CnabField{59, 1, F::Numeric, "Cadastramento"},
    CnabField{60, 1, F::Numeric, "Documento"},
    CnabField{61, 1, F::Numeric, "Emissao"},
    CnabField{62, 1, F::Numeric, "Distribuicao"},
    CnabField{63, 15, F::Alpha, "NumeroDocumento"},
    CnabField{78, 8, F::Numeric, "Vencimento"},
    CnabField{86, 15, F::Numeric, "Valor"},
    CnabField{101, 5, F::Numeric, "AgenciaCobradora"},
    CnabField{106, 1, F::AlphaConst, ""},
    CnabField{107, 2, F::Numeric, "Especie"},
    CnabField{109, 1, F::Alpha, "Aceite"},
    CnabField{110, 8, F::Numeric, "DataDocumento"},
    CnabField{118, 1, F::Numeric, "CodigoMora"},
    CnabField{119, 8, F::Numeric, "DataMora"},
    CnabField{127, 15, F::Numeric, "Mora"},
    CnabField{142, 1, F::Numeric, "CodigoDesconto"},
    CnabField{143, 8, F::Numeric, "DataDesconto"},
    CnabField{151, 15, F::Numeric, "Desconto"},
    CnabField{166, 15, F::Numeric, "IOF"},
    CnabField{181, 15, F::Numeric, "Abatimento"},
    CnabField{196, 25, F::Alpha, "SeuNumero"},
    CnabField{221, 1, F::Numeric, "CodigoProtesto"},
    CnabField{222, 2, F::Numeric, "DiasProtesto"},
    CnabField{224, 1, F::Alpha, "CodigoBaixa"},
    CnabField{225, 3, F::Numeric, "DiasBaixa"},
    CnabField{228, 12, F::NumericConst, "090000000000"},
    CnabField{240, 1, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoP, 240).check == CnabLayoutCheck::Ok);

// The payer's fields fill columns 18 to 153 and come from the shared sacadoSegmentoQ, so the three
// pieces must be joined in column order. GerarRegistroTransacao240 has to supply values for those
// shared fields too, though their names do not appear in this table.
constexpr auto kSegmentoQ = cnab::juntarCampos(
    std::array{
        CnabField{1, 3, F::NumericConst, "422"},
        CnabField{4, 4, F::NumericConst, "0001"},
        CnabField{8, 1, F::NumericConst, "3"},
        CnabField{9, 5, F::Numeric, "Sequencia"},
        CnabField{14, 1, F::AlphaConst, "Q"},
        CnabField{15, 1, F::AlphaConst, ""},
        CnabField{16, 2, F::NumericConst, "01"},
    },
    cnab240::sacadoSegmentoQ(),
    std::array{
        CnabField{154, 1, F::Numeric, "TipoAvalista"},
        CnabField{155, 15, F::ZeroText, "CNPJAvalista"},
        CnabField{170, 40, F::Alpha, "NomeAvalista"},
        CnabField{210, 3, F::NumericConst, "422"},
        CnabField{213, 20, F::Alpha, "NossoNumero"},
        CnabField{233, 8, F::AlphaConst, ""},
    });
static_assert(checkCnabLayout(kSegmentoQ, 240).check == CnabLayoutCheck::Ok);

// Columns 18 to 65 are constant zeros and take nothing from the title; the title's own data starts
// with the fine at column 66.
constexpr std::array kSegmentoR{
    CnabField{1, 3, F::NumericConst, "422"},
    CnabField{4, 4, F::NumericConst, "0001"},
    CnabField{8, 1, F::NumericConst, "3"},
    CnabField{9, 5, F::Numeric, "Sequencia"},
    CnabField{14, 1, F::AlphaConst, "R"},
    CnabField{15, 1, F::AlphaConst, ""},
    CnabField{16, 2, F::NumericConst, "01"},
    CnabField{18, 48, F::NumericConst, "000000000000000000000000000000000000000000000000"},
    CnabField{66, 1, F::Numeric, "CodigoMulta"},
    CnabField{67, 8, F::Numeric, "DataMulta"},
    CnabField{75, 15, F::Numeric, "Multa"},
    CnabField{90, 10, F::AlphaConst, ""},
    CnabField{100, 40, F::Alpha, "Mensagem1"},
    CnabField{140, 40, F::Alpha, "Mensagem2"},
    CnabField{180, 61, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoR, 240).check == CnabLayoutCheck::Ok);

// Four pairs of count and sum, one for each collection kind. GerarRegistroTrailler240 builds these
// field names at run time from Qtd or Vlr and the kind, so renaming one here means changing the
// list of kinds there.
constexpr std::array kTrailerLote{
    CnabField{1, 3, F::NumericConst, "422"},
    CnabField{4, 4, F::NumericConst, "0001"},
    CnabField{8, 1, F::NumericConst, "5"},
    CnabField{9, 9, F::AlphaConst, ""},
    CnabField{18, 6, F::Numeric, "Registros"},
    CnabField{24, 6, F::Numeric, "QtdSimples"},
    CnabField{30, 17, F::Numeric, "VlrSimples"},
    CnabField{47, 6, F::Numeric, "QtdVinculada"},
    CnabField{53, 17, F::Numeric, "VlrVinculada"},
    CnabField{70, 6, F::Numeric, "QtdCaucionada"},
    CnabField{76, 17, F::Numeric, "VlrCaucionada"},
    CnabField{93, 6, F::Numeric, "QtdDescontada"},
    CnabField{99, 17, F::Numeric, "VlrDescontada"},
    CnabField{116, 125, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kTrailerLote, 240).check == CnabLayoutCheck::Ok);

constexpr std::array kTrailerArquivo{
    CnabField{1, 3, F::NumericConst, "422"},
    CnabField{4, 4, F::NumericConst, "9999"},
    CnabField{8, 1, F::NumericConst, "9"},
    CnabField{9, 9, F::AlphaConst, ""},
    CnabField{18, 6, F::NumericConst, "000001"},
    CnabField{24, 6, F::Numeric, "Registros"},
    CnabField{30, 6, F::NumericConst, "000000"},
    CnabField{36, 205, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kTrailerArquivo, 240).check == CnabLayoutCheck::Ok);

// Used for the payer and the guarantor. A value outside the three listed gives 0, which is also
// what the caller writes when there is no guarantor. The headers do not go through here: they
// write 2 for anything but pFisica.
QString pessoa240(TZUDaPessoa p)
{
    switch (p) {
    case TZUDaPessoa::pFisica: return QStringLiteral("1");
    case TZUDaPessoa::pJuridica: return QStringLiteral("2");
    case TZUDaPessoa::pOutras: return QStringLiteral("9");
    default: return QStringLiteral("0");
    }
}

// Turns the title's document kind into the two digits of segment P. Both "DM" and "02" give "02",
// so titles that already hold the bank's number need no conversion first. The text in recusa is
// handed to the lookup as its refusal message.
QString especie240(const QString& e)
{
    // The bank's code itself is taken too.
    static constexpr cnab::EspecieCodigo kEspecies[] = {
        {"DM", "02"}, {"DS", "04"}, {"NP", "12"}, {"NR", "13"}, {"RC", "17"}, {"AP", "20"}, {"CH", "97"}, {"ND", "98"},
        {"02", "02"}, {"04", "04"}, {"12", "12"}, {"13", "13"}, {"17", "17"}, {"20", "20"}, {"97", "97"}, {"98", "98"}};
    return cnab::codigoDaEspecie(kEspecies, e, cnab::Sigla::Aparada, {.recusa = "Espécie de documento informada incorretamente!"});
}

// Eight zeros fill the date's whole field both when the date does not apply and when it is
// invalid. Callers can therefore pass the condition that governs the related amount and leave the
// date unchecked.
QString ddmmaaaaSe(bool sim, const QDate& d) { return sim && d.isValid() ? ddmmaaaa(d) : QStringLiteral("00000000"); }

} // namespace

// Builds both headers from the beneficiary's data and returns them as one string with a line break
// between them, so a caller gets two records from one call. The record layouts are static and are
// built on the first call only.
QString TZUDaBancoSafra::GerarRegistroHeader240(int numeroRemessa)
{
    static const CnabRecord arquivo(QStringLiteral("header de arquivo 240 Safra"), kHeaderArquivo, 240);
    static const CnabRecord lote(QStringLiteral("header de lote 240 Safra"), kHeaderLote, 240);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    m_numeroRemessa = numeroRemessa;
    // The clock is read once, so the file header and the batch header carry the same date even if
    // midnight passes while they are written.
    const QDateTime agora = b.Relogio();
    const QString tipo = c.TipoInscricao == TZUDaPessoa::pFisica ? QStringLiteral("1") : QStringLiteral("2");
    // Both headers share this value; the file header gives it 14 columns and the batch header 15.
    const QString cnpj = letrasEDigitos(c.CNPJCPF()).trimmed();
    const QString a = arquivo.write({
        {QStringLiteral("TipoInscricao"), tipo},
        {QStringLiteral("CNPJCPF"), cnpj},
        {QStringLiteral("Agencia"), digitosDe(c.Agencia())},
        {QStringLiteral("Conta"), digitosDe(c.Conta())},
        {QStringLiteral("ContaDigito"), c.ContaDigito},
        {QStringLiteral("Nome"), c.Nome},
        {QStringLiteral("Data"), ddmmaaaa(agora.date())},
        {QStringLiteral("Hora"), agora.time().toString(QStringLiteral("HHmmss"))},
        {QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa)},
        {QStringLiteral("Versao"), QString::number(LayoutVersaoArquivo)},
    });
    // The batch header repeats the beneficiary under its own layout version. The credit date is
    // optional: an invalid DataCreditoLanc becomes eight zeros.
    const QString l = lote.write({
        {QStringLiteral("Versao"), QString::number(LayoutVersaoLote)},
        {QStringLiteral("TipoInscricao"), tipo},
        {QStringLiteral("CNPJCPF"), cnpj},
        {QStringLiteral("Agencia"), digitosDe(c.Agencia())},
        {QStringLiteral("Conta"), digitosDe(c.Conta())},
        {QStringLiteral("ContaDigito"), c.ContaDigito},
        {QStringLiteral("Nome"), c.Nome},
        {QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa)},
        {QStringLiteral("Data"), ddmmaaaa(agora.date())},
        {QStringLiteral("DataCredito"), ddmmaaaaSe(true, b.DataCreditoLanc)},
    });
    // Capitals are applied once to the joined text, so names typed in lower case come out the same
    // in both records.
    return maiusculasAscii(a + QStringLiteral("\r\n") + l);
}

// Writes segment P for every title, and segments Q and R as well when the movement is 01. The
// codes that depend on several title fields are worked out first, then the records are written in
// the order P, Q, R. Each write draws the next number of the batch, so an entry takes three
// numbers and any other movement takes one; changing the order of the writes would change the
// numbering.
QString TZUDaBancoSafra::GerarRegistroTransacao240(const TZUDaTitulo& t)
{
    static const CnabRecord segP(QStringLiteral("segmento P Safra"), kSegmentoP, 240);
    static const CnabRecord segQ(QStringLiteral("segmento Q Safra"), kSegmentoQ, 240);
    static const CnabRecord segR(QStringLiteral("segmento R Safra"), kSegmentoR, 240);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    // This code does two jobs: it goes into segment P, and it decides further down whether Q and R
    // follow.
    const QString movimento = CodigoRemessa240(t.OcorrenciaOriginal.Tipo);
    const QString especie = especie240(t.EspecieDoc);

    // The protest code and days are worked out here; the title keeps its own instruction.
    QString codigoProtesto = QStringLiteral("3");
    QString diasProtesto = QStringLiteral("00");
    // A protest needs both a valid date and a positive number of days. If either is missing, code
    // 3 goes out with 00 days, whatever Instrucao1 says.
    if (t.DataProtesto().isValid() && t.DiasDeProtesto() > 0) {
        static const QStringList kMantidos{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4"),
                                           QStringLiteral("5"), QStringLiteral("8"), QStringLiteral("9")};
        // An Instrucao1 from the list is kept as it stands; otherwise the kind of days decides.
        // For example, "5" stays "5", while "7" becomes "2" for working days and "1" for the rest.
        // The comparison is exact, so "05" does not count as "5".
        codigoProtesto = kMantidos.contains(t.Instrucao1) ? t.Instrucao1
            : t.TipoDiasProtesto() == TZUDaTipoDiasIntrucao::diUteis ? QStringLiteral("2")
                                                                      : QStringLiteral("1");
        diasProtesto = exato(QString::number(t.DiasDeProtesto()), 2, "Dias de protesto");
    }
    // One condition governs the interest code, date and amount, which keeps them in agreement:
    // without interest they are 3, zeros and 0.
    const bool comJuros = t.ValorMoraJuros > 0;
    // A title with interest but no code of its own gets code 1. A value of 0 gives 3 even if
    // CodigoMora is filled.
    const QString codigoMora = !comJuros ? QStringLiteral("3") : t.CodigoMora.isEmpty() ? QStringLiteral("1") : t.CodigoMora;
    QString mora = QStringLiteral("0");
    // Code 2 has its own formatting, which is told the field's width of 15 columns; the other
    // codes use the plain scaled value.
    if (comJuros)
        mora = codigoMora == QLatin1String("2") ? FormatarMoraJurosRemessa(15, t) : escalado(t.ValorMoraJuros);
    // Just two discount kinds have a code in segment P; the others go out as 0. The 400 layout
    // codes four.
    QString codigoDesconto = QStringLiteral("0");
    if (t.TipoDesconto == TZUDaTipoDesconto::tdValorFixoAteDataInformada)
        codigoDesconto = QStringLiteral("1");
    else if (t.TipoDesconto == TZUDaTipoDesconto::tdPercentualAteDataInformada)
        codigoDesconto = QStringLiteral("2");
    QString emissao, distribuicao;
    // The meaning of the emission column depends on the batch layout version. In version 60 it
    // tells who issues the slip, and the next column who delivers it. In the other versions it
    // carries the collection kind, and distribution is fixed at 2.
    if (LayoutVersaoLote == 60) {
        emissao = c.ResponEmissao == TZUDaResponEmissao::tbBancoEmite ? QStringLiteral("1") : QStringLiteral("2");
        distribuicao = c.IdentDistribuicao == TZUDaIdentDistribuicao::tbBancoDistribui ? QStringLiteral("1") : QStringLiteral("2");
    } else {
        switch (c.CaracTitulo) {
        case TZUDaCaracTitulo::tcSimples: emissao = QStringLiteral("1"); break;
        case TZUDaCaracTitulo::tcVinculada: emissao = QStringLiteral("5"); break;
        case TZUDaCaracTitulo::tcCaucionada: emissao = QStringLiteral("3"); break;
        case TZUDaCaracTitulo::tcDescontada: emissao = QStringLiteral("4"); break;
        // Thrown before segment P is written, so a title refused here uses up no record number.
        default: throw EZUDaBoleto(QStringLiteral("Característica do título sem código na cobrança Safra"));
        }
        distribuicao = QStringLiteral("2");
    }
    // The beneficiary's agency is written twice in segment P: as its own agency and as the
    // collecting one.
    const QString agencia = digitosDe(c.Agencia());
    // The document number falls back to NossoNumero when empty. DiasBaixa is the distance in days
    // between due date and write-off date: due on 10 March with write-off on 25 March gives 15,
    // and a missing date gives 0. CodigoBaixa is the first character of the trimmed Instrucao2, or
    // blank if that is empty.
    QString linhas = segP.write({
        {QStringLiteral("Sequencia"), QString::number(proximoRegistroLote())},
        {QStringLiteral("Movimento"), movimento},
        {QStringLiteral("Agencia"), agencia},
        {QStringLiteral("AgenciaDigito"), c.AgenciaDigito},
        {QStringLiteral("Conta"), digitosDe(c.Conta())},
        {QStringLiteral("ContaDigito"), c.ContaDigito},
        {QStringLiteral("NossoNumero"), t.NossoNumero},
        {QStringLiteral("Carteira"), t.Carteira},
        {QStringLiteral("Cadastramento"), c.TipoCarteira == TZUDaTipoCarteira::tctRegistrada ? QStringLiteral("1") : QStringLiteral("2")},
        {QStringLiteral("Documento"), c.TipoDocumento == 2 ? QStringLiteral("2") : QStringLiteral("1")},
        {QStringLiteral("Emissao"), emissao},
        {QStringLiteral("Distribuicao"), distribuicao},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento.isEmpty() ? t.NossoNumero : t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaaaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("AgenciaCobradora"), agencia},
        {QStringLiteral("Especie"), especie},
        {QStringLiteral("Aceite"), t.Aceite == TZUDaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N")},
        {QStringLiteral("DataDocumento"), ddmmaaaa(t.DataDocumento)},
        {QStringLiteral("CodigoMora"), codigoMora},
        {QStringLiteral("DataMora"), ddmmaaaaSe(comJuros, t.DataMoraJuros)},
        {QStringLiteral("Mora"), mora},
        {QStringLiteral("CodigoDesconto"), codigoDesconto},
        {QStringLiteral("DataDesconto"), ddmmaaaaSe(t.ValorDesconto > Decimal(0), t.DataDesconto)},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("IOF"), centavos(t.ValorIOF)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("CodigoProtesto"), codigoProtesto.left(1)},
        {QStringLiteral("DiasProtesto"), diasProtesto},
        {QStringLiteral("CodigoBaixa"), t.Instrucao2.trimmed().left(1)},
        {QStringLiteral("DiasBaixa"),
         t.DataBaixa.isValid() && t.Vencimento().isValid() ? QString::number(std::abs(t.Vencimento().daysTo(t.DataBaixa))) : QStringLiteral("0")},
    });
    // Later instructions on a title already registered end here with segment P alone, so the
    // payer's data, including the postal code below, is not looked at for them.
    if (movimento != QLatin1String("01"))
        return linhas;
    // Punctuation is dropped before the length is checked, so "01310-100" is taken as 01310100.
    const QString cep = exato(digitosDe(s.CEP), 8, "CEP");
    // The guarantor counts as absent when its tax number is empty, even if a name is filled in;
    // the type is then 0.
    const bool semAvalista = s.SacadoAvalista.CNPJCPF.isEmpty();
    linhas += QStringLiteral("\r\n") + segQ.write({
        {QStringLiteral("Sequencia"), QString::number(proximoRegistroLote())},
        {QStringLiteral("TipoSacado"), pessoa240(s.Pessoa)},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("Nome"), s.NomeSacado.trimmed()},
        {QStringLiteral("Endereco"), s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento},
        {QStringLiteral("Bairro"), s.Bairro.trimmed()},
        {QStringLiteral("CEP"), cep},
        {QStringLiteral("Cidade"), s.Cidade.trimmed()},
        {QStringLiteral("UF"), s.UF},
        {QStringLiteral("TipoAvalista"), semAvalista ? QStringLiteral("0") : pessoa240(s.SacadoAvalista.Pessoa)},
        {QStringLiteral("CNPJAvalista"), letrasEDigitos(s.SacadoAvalista.CNPJCPF)},
        {QStringLiteral("NomeAvalista"), s.SacadoAvalista.NomeAvalista},
        {QStringLiteral("NossoNumero"), t.NossoNumero},
    });
    // The same field PercentualMulta holds the fine in both forms: MultaValorFixo decides whether
    // it is sent as a fixed amount, code 1, or as a percentage, code 2.
    const bool multa = t.PercentualMulta > 0;
    // Segment R goes out with each entry even without a fine, since it also carries the messages.
    // Just the first two messages fit; value() gives an empty text when the list is shorter, so no
    // length check is needed.
    linhas += QStringLiteral("\r\n") + segR.write({
        {QStringLiteral("Sequencia"), QString::number(proximoRegistroLote())},
        {QStringLiteral("CodigoMulta"), !multa ? QStringLiteral("0") : t.MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2")},
        {QStringLiteral("DataMulta"), ddmmaaaaSe(multa, t.DataMulta)},
        {QStringLiteral("Multa"), multa ? escalado(t.PercentualMulta) : QStringLiteral("0")},
        {QStringLiteral("Mensagem1"), t.Mensagem.value(0)},
        {QStringLiteral("Mensagem2"), t.Mensagem.value(1)},
    });
    return linhas;
}

// Must be called after the last title, because the totals are read back from the lines in remessa
// rather than from counters kept while writing. Both trailers are returned as one string.
QString TZUDaBancoSafra::GerarRegistroTrailler240(const QStringList& remessa)
{
    static const CnabRecord lote(QStringLiteral("trailer de lote 240 Safra"), kTrailerLote, 240);
    static const CnabRecord arquivo(QStringLiteral("trailer de arquivo 240 Safra"), kTrailerArquivo, 240);
    // Counted from what the file holds: every title of the batch is of the beneficiary's kind.
    const cnab240::ResumoLote r = cnab240::resumirLote(remessa);
    CnabValues v{{QStringLiteral("Registros"), QString::number(r.registrosLote)}};
    // The two arrays are parallel: the name and the kind at the same index belong together, so
    // they must be reordered or extended as a pair.
    const char* tipos[] = {"Simples", "Vinculada", "Caucionada", "Descontada"};
    const TZUDaCaracTitulo kinds[] = {TZUDaCaracTitulo::tcSimples, TZUDaCaracTitulo::tcVinculada, TZUDaCaracTitulo::tcCaucionada,
                                      TZUDaCaracTitulo::tcDescontada};
    for (int i = 0; i < 4; ++i) {
        // One kind receives all the titles and the others get zeros. With tcCaucionada, 3 titles
        // and a total of 250.00, QtdCaucionada is 3 and VlrCaucionada 25000 in cents. A
        // beneficiary whose kind is none of the four leaves every pair at zero.
        const bool esta = cedente().CaracTitulo == kinds[i];
        v.insert(QStringLiteral("Qtd") + QLatin1String(tipos[i]), QString::number(esta ? r.titulos : 0));
        v.insert(QStringLiteral("Vlr") + QLatin1String(tipos[i]), esta ? centavos(r.total) : QStringLiteral("0"));
    }
    return lote.write(v) + QStringLiteral("\r\n") + arquivo.write({{QStringLiteral("Registros"), QString::number(r.registrosArquivo)}});
}

// Opens the return, checks whose it is, takes the beneficiary from the header and then walks the
// details. The shared Bradesco readers do the parsing; this method supplies the columns that are
// particular to Safra.
void TZUDaBancoSafra::LerRetorno240(const QStringList& retorno)
{
    TZUDaBoleto& b = boleto();
    const QString& header = layoutbradesco::abrirRetorno240(*this, b, retorno);
    // mid counts from 0, so 18 is column 19, where the file header keeps the 14 columns of the tax
    // number. Agency and account are passed empty to the check below, which leaves the tax number
    // as the identification given to it.
    const QString cnpjcpf = letrasEDigitos(header.mid(18, 14));
    (void)ValidarDadosRetorno(QString(), QString(), cnpjcpf, false);
    layoutbradesco::lerCedente240(b, header);

    // The two callbacks receive the line, its number and the title to fill: the first reads
    // segment T, the second segment U. Both report unreadable fields to ErrosRetorno with the line
    // number. The 38 is the column of NossoNumero, the same as in segment P.
    layoutbradesco::lerDetalhes240(
        b, retorno, true,
        [&](const QString& linha, int numeroLinha, TZUDaTitulo& t) {
            layoutbradesco::lerSegmentoT240(*this, linha, numeroLinha, b.ErrosRetorno, t, 38, TamanhoMaximoNossoNum);
        },
        [&](const QString& linha, int numeroLinha, TZUDaTitulo& t) {
            layoutbradesco::lerSegmentoU240(linha, numeroLinha, b.ErrosRetorno, t, true);
        });
}

} // namespace kiv::finance::boleto
