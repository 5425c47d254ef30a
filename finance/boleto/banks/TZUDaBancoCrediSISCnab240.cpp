// CrediSIS CNAB 240: file and batch headers, segments P, Q and R, trailers counted from the
// file, and the return reader (segments T and U). Amounts go in the 240 unit, cents in 15
// digits, and numeric fields never carry blanks.

#include "TZUDaBancoCrediSIS.h"

#include "TipoDocumentoCnab_p.h"

#include "LayoutBradesco.h"

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/Remessa240_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "fiscal/base/DFeTexto.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using F = CnabFill;
using O = TZUDaTipoOcorrencia;
using platform::Decimal;

// Writes the CrediSIS CNAB 240 shipment and reads its return. Each layout array gives start,
// width, fill and either a constant or the key of a value; CnabRecord joins it to the pairs passed
// to write. The header method returns two records, the title method three, and the trailer method
// counts lines already written, so it has to run last. Segments P, Q and R share one movement
// code, and P and Q carry the same number field from MontarCampoNossoNumero. The return goes
// through the shared layoutbradesco readers, with the CrediSIS differences passed in as lambdas.
constexpr std::array kHeaderArquivo{
    CnabField{1, 8, F::NumericConst, "09700000"},
    CnabField{9, 9, F::AlphaConst, ""},
    CnabField{18, 1, F::Numeric, "TipoInscricao"},
    CnabField{19, 14, F::ZeroText, "CNPJCPF"},
    CnabField{33, 20, F::Numeric, "Convenio"},
    CnabField{53, 5, F::Numeric, "Agencia"},
    CnabField{58, 1, F::AlphaConst, ""},
    CnabField{59, 12, F::Numeric, "Conta"},
    CnabField{71, 1, F::Alpha, "ContaDigito"},
    CnabField{72, 1, F::AlphaConst, ""},
    CnabField{73, 30, F::Alpha, "Nome"},
    CnabField{103, 30, F::AlphaConst, "097CENTRALCREDI"},
    CnabField{133, 10, F::AlphaConst, ""},
    CnabField{143, 1, F::NumericConst, "1"},
    CnabField{144, 8, F::Numeric, "Data"},
    CnabField{152, 6, F::Numeric, "Hora"},
    CnabField{158, 6, F::Numeric, "NumeroRemessa"},
    CnabField{164, 3, F::NumericConst, "101"},
    CnabField{167, 56, F::AlphaConst, ""},
    CnabField{223, 3, F::AlphaConst, "CSP"},
    CnabField{226, 15, F::AlphaConst, ""},
};
// Checked while compiling. Each start is the previous start plus its width (1 + 8 = 9, 9 + 9 = 18)
// and the last field ends at 226 + 15 - 1 = 240, so a changed width moves all the fields after it.
static_assert(checkCnabLayout(kHeaderArquivo, 240).check == CnabLayoutCheck::Ok);

// The document takes 15 columns here and 14 in the file header, so the fields from Convenio to
// Nome each start one column later than there: 34 against 33, 74 against 73. The shipment number
// is also wider, 8 columns against 6.
constexpr std::array kHeaderLote{
    CnabField{1, 8, F::NumericConst, "09700011"},
    CnabField{9, 1, F::AlphaConst, "R"},
    CnabField{10, 2, F::NumericConst, "01"},
    CnabField{12, 2, F::AlphaConst, ""},
    CnabField{14, 3, F::NumericConst, "060"},
    CnabField{17, 1, F::AlphaConst, ""},
    CnabField{18, 1, F::Numeric, "TipoInscricao"},
    CnabField{19, 15, F::ZeroText, "CNPJCPF"},
    CnabField{34, 20, F::Numeric, "Convenio"},
    CnabField{54, 5, F::Numeric, "Agencia"},
    CnabField{59, 1, F::AlphaConst, ""},
    CnabField{60, 12, F::Numeric, "Conta"},
    CnabField{72, 1, F::Alpha, "ContaDigito"},
    CnabField{73, 1, F::AlphaConst, ""},
    CnabField{74, 30, F::Alpha, "Nome"},
    CnabField{104, 80, F::AlphaConst, ""},
    CnabField{184, 8, F::Numeric, "NumeroRemessa"},
    CnabField{192, 8, F::Numeric, "Data"},
    CnabField{200, 41, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kHeaderLote, 240).check == CnabLayoutCheck::Ok);

// The key Agencia stands twice, at columns 18 and 101, and the single value passed by the writer
// fills both. NossoNumero has exactly the 20 columns that MontarCampoNossoNumero produces.
constexpr std::array kSegmentoP{
    CnabField{1, 8, F::NumericConst, "09700013"},
    CnabField{9, 5, F::Numeric, "Sequencia"},
    CnabField{14, 2, F::AlphaConst, "P"},
    CnabField{16, 2, F::Numeric, "Movimento"},
    CnabField{18, 5, F::Numeric, "Agencia"},
    CnabField{23, 1, F::AlphaConst, ""},
    CnabField{24, 12, F::Numeric, "Conta"},
    CnabField{36, 1, F::Alpha, "ContaDigito"},
    CnabField{37, 1, F::AlphaConst, ""},
    CnabField{38, 20, F::Alpha, "NossoNumero"},
    CnabField{58, 2, F::NumericConst, "11"},
    CnabField{60, 1, F::AlphaConst, ""},
    CnabField{61, 2, F::Numeric, "Emissao"},
    CnabField{63, 15, F::Alpha, "NumeroDocumento"},
    CnabField{78, 8, F::Numeric, "Vencimento"},
    CnabField{86, 15, F::Numeric, "Valor"},
    CnabField{101, 5, F::Numeric, "Agencia"},
    CnabField{106, 1, F::AlphaConst, ""},
    CnabField{107, 2, F::Alpha, "Especie"},
    CnabField{109, 1, F::Alpha, "Aceite"},
    CnabField{110, 8, F::Numeric, "DataDocumento"},
    CnabField{118, 1, F::Numeric, "CodigoMora"},
    CnabField{119, 8, F::Numeric, "DataMora"},
    CnabField{127, 15, F::Numeric, "Mora"},
    CnabField{142, 1, F::Numeric, "CodigoDesconto"},
    CnabField{143, 8, F::Numeric, "DataDesconto"},
    CnabField{151, 15, F::Numeric, "Desconto"},
    CnabField{166, 30, F::NumericConst, "000000000000000000000000000000"},
    CnabField{196, 25, F::Alpha, "SeuNumero"},
    CnabField{221, 1, F::Numeric, "CodigoProtesto"},
    CnabField{222, 2, F::Numeric, "DiasProtesto"},
    CnabField{224, 1, F::AlphaConst, ""},
    CnabField{225, 3, F::NumericConst, "000"},
    CnabField{228, 2, F::NumericConst, "09"},
    CnabField{230, 11, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoP, 240).check == CnabLayoutCheck::Ok);

// The postal code is split over two numeric fields of 5 and 3 columns, so the writer has to cut it
// and pass digits only.
constexpr std::array kSegmentoQ{
    CnabField{1, 8, F::NumericConst, "09700013"},
    CnabField{9, 5, F::Numeric, "Sequencia"},
    CnabField{14, 2, F::AlphaConst, "Q"},
    CnabField{16, 2, F::Numeric, "Movimento"},
    CnabField{18, 1, F::Numeric, "TipoSacado"},
    CnabField{19, 15, F::ZeroText, "CNPJCPF"},
    CnabField{34, 40, F::Alpha, "Nome"},
    CnabField{74, 40, F::Alpha, "Endereco"},
    CnabField{114, 15, F::Alpha, "Bairro"},
    CnabField{129, 5, F::Numeric, "CEP"},
    CnabField{134, 3, F::Numeric, "SufixoCEP"},
    CnabField{137, 15, F::Alpha, "Cidade"},
    CnabField{152, 2, F::Alpha, "UF"},
    CnabField{154, 56, F::AlphaConst, ""},
    CnabField{210, 3, F::NumericConst, "097"},
    CnabField{213, 20, F::Alpha, "NossoNumero"},
    CnabField{233, 8, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoQ, 240).check == CnabLayoutCheck::Ok);

// Carries what segment P has no columns for: the second discount, the fine and two instruction
// lines of 40 characters.
constexpr std::array kSegmentoR{
    CnabField{1, 8, F::NumericConst, "09700013"},
    CnabField{9, 5, F::Numeric, "Sequencia"},
    CnabField{14, 2, F::AlphaConst, "R"},
    CnabField{16, 2, F::Numeric, "Movimento"},
    CnabField{18, 1, F::Numeric, "CodigoDesconto2"},
    CnabField{19, 8, F::Numeric, "DataDesconto2"},
    CnabField{27, 15, F::Numeric, "Desconto2"},
    CnabField{42, 24, F::NumericConst, "000000000000000000000000"},
    CnabField{66, 1, F::Numeric, "CodigoMulta"},
    CnabField{67, 8, F::Numeric, "DataMulta"},
    CnabField{75, 15, F::Numeric, "Multa"},
    CnabField{90, 10, F::AlphaConst, ""},
    CnabField{100, 40, F::Alpha, "Instrucao1"},
    CnabField{140, 40, F::Alpha, "Instrucao2"},
    CnabField{180, 61, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoR, 240).check == CnabLayoutCheck::Ok);

// This trailer and the file trailer use the same key, Registros, for different counts: the lines
// of the batch here, those of the whole file there.
constexpr std::array kTrailerLote{
    CnabField{1, 8, F::NumericConst, "09700015"},
    CnabField{9, 9, F::AlphaConst, ""},
    CnabField{18, 6, F::Numeric, "Registros"},
    CnabField{24, 92, F::NumericConst,
              "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"},
    CnabField{116, 125, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kTrailerLote, 240).check == CnabLayoutCheck::Ok);

constexpr std::array kTrailerArquivo{
    CnabField{1, 8, F::NumericConst, "09799999"},
    CnabField{9, 9, F::AlphaConst, ""},
    CnabField{18, 6, F::NumericConst, "000001"},
    CnabField{24, 6, F::Numeric, "Registros"},
    CnabField{30, 211, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kTrailerArquivo, 240).check == CnabLayoutCheck::Ok);

// Separate from kMovimento, which CodigoRemessa uses: toRemessaBaixar is 50 here and 2 there. A
// type without a case goes out as 01, so a new instruction needs its own case.
QString movimento(TZUDaTipoOcorrencia tipo)
{
    switch (tipo) {
    case O::toRemessaBaixar: return QStringLiteral("50");
    case O::toRemessaCancelarInstrucao: return QStringLiteral("51");
    case O::toRemessaAlterarDadosEmissaoBloqueto: return QStringLiteral("31");
    default: return QStringLiteral("01");
    }
}

// Goes from the short name of the document kind to the two-character code of segment P: "NP" gives
// "12".
QString especie(const QString& e)
{
    static constexpr cnab::EspecieCodigo kEspecies[] = {{"DMI", "03"}, {"DSI", "05"}, {"NP", "12"}, {"RC", "17"}, {"ME", "21"}, {"NF", "23"}};
    return cnab::codigoDaEspecie(kEspecies, e);
}

// Gives eight zeros both when the date does not apply and when it is invalid, since a numeric date
// field may not be blank.
QString ddmmaaaaSe(bool sim, const QDate& d) { return sim && d.isValid() ? ddmmaaaa(d) : QStringLiteral("00000000"); }

// An explicit CodigoNegativacao wins over the dates. Only without one do the dates decide,
// negative listing before protest: a title with both dates gets 4 or 5, one with just a protest
// date gets 1, or 2 when counted in working days, and one with neither gets 3.
QString codigoNegativacao(const TZUDaTitulo& t)
{
    const QString negativar = t.TipoDiasNegativacao() == TZUDaTipoDiasIntrucao::diUteis ? QStringLiteral("5") : QStringLiteral("4");
    switch (t.CodigoNegativacao) {
    case TZUDaCodigoNegativacao::cnProtestarCorrido: return QStringLiteral("1");
    case TZUDaCodigoNegativacao::cnProtestarUteis: return QStringLiteral("2");
    case TZUDaCodigoNegativacao::cnNaoProtestar: return QStringLiteral("3");
    case TZUDaCodigoNegativacao::cnNegativar: return negativar;
    case TZUDaCodigoNegativacao::cnNaoNegativar: return QStringLiteral("6");
    default: break;
    }
    if (t.DataNegativacao().isValid())
        return negativar;
    if (t.DataProtesto().isValid())
        return t.TipoDiasProtesto() == TZUDaTipoDiasIntrucao::diUteis ? QStringLiteral("2") : QStringLiteral("1");
    return QStringLiteral("3");
}

} // namespace

QString TZUDaBancoCredisis::GerarRegistroHeader240(int numeroRemessa)
{
    // The records are static because they hold only the layout; they are built on the first call
    // and each write receives its own values.
    static const CnabRecord arquivo(QStringLiteral("header de arquivo 240 CrediSIS"), kHeaderArquivo, 240);
    static const CnabRecord lote(QStringLiteral("header de lote 240 CrediSIS"), kHeaderLote, 240);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    // The clock is read once, so the two headers agree on the date even when the call runs across
    // midnight.
    const QDateTime agora = b.Relogio();
    const QString tipo = c.TipoInscricao == TZUDaPessoa::pJuridica ? QStringLiteral("2") : QStringLiteral("1");
    // Segment P applies the same rule, so an account without a digit shows 0 in the headers and in
    // the titles alike.
    const QString contaDigito = c.ContaDigito.isEmpty() ? QStringLiteral("0") : c.ContaDigito;
    // The document goes through letrasEDigitos into a ZeroText field, while the agreement, agency
    // and account are reduced to digits for Numeric ones; digitosDe would lose the letters of an
    // alphanumeric CNPJ.
    return arquivo.write({
               {QStringLiteral("TipoInscricao"), tipo},
               {QStringLiteral("CNPJCPF"), letrasEDigitos(c.CNPJCPF())},
               {QStringLiteral("Convenio"), digitosDe(c.Convenio)},
               {QStringLiteral("Agencia"), digitosDe(c.Agencia())},
               {QStringLiteral("Conta"), digitosDe(c.Conta())},
               {QStringLiteral("ContaDigito"), contaDigito},
               {QStringLiteral("Nome"), fiscal::RemoverAcentos(c.Nome).toUpper()},
               {QStringLiteral("Data"), ddmmaaaa(agora.date())},
               {QStringLiteral("Hora"), agora.time().toString(QStringLiteral("HHmmss"))},
               {QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa)},
           })
        + QStringLiteral("\r\n")
        + lote.write({
            {QStringLiteral("TipoInscricao"), tipo},
            {QStringLiteral("CNPJCPF"), letrasEDigitos(c.CNPJCPF())},
            {QStringLiteral("Convenio"), digitosDe(c.Convenio)},
            {QStringLiteral("Agencia"), digitosDe(c.Agencia())},
            {QStringLiteral("Conta"), digitosDe(c.Conta())},
            {QStringLiteral("ContaDigito"), contaDigito},
            {QStringLiteral("Nome"), c.Nome},
            {QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa)},
            {QStringLiteral("Data"), ddmmaaaa(agora.date())},
        });
}

// Returns segments P, Q and R of one title. Each asks proximoRegistroLote() for its own number, so
// the records must be built in the order in which they are joined at the end.
QString TZUDaBancoCredisis::GerarRegistroTransacao240(const TZUDaTitulo& t)
{
    static const CnabRecord segP(QStringLiteral("segmento P CrediSIS"), kSegmentoP, 240);
    static const CnabRecord segQ(QStringLiteral("segmento Q CrediSIS"), kSegmentoQ, 240);
    static const CnabRecord segR(QStringLiteral("segmento R CrediSIS"), kSegmentoR, 240);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    const QString mov = movimento(t.OcorrenciaOriginal.Tipo);
    const QString nossoNumero = MontarCampoNossoNumero(t);
    QString emissao;
    // The default throws, so emissao cannot reach the segment unset. This check and the one on the
    // protest days both run before the first sequence number is taken.
    switch (c.ResponEmissao) {
    case TZUDaResponEmissao::tbCliEmite: emissao = QStringLiteral("22"); break;
    case TZUDaResponEmissao::tbBancoEmite: emissao = QStringLiteral("11"); break;
    case TZUDaResponEmissao::tbBancoReemite: emissao = QStringLiteral("41"); break;
    case TZUDaResponEmissao::tbBancoNaoReemite: emissao = QStringLiteral("52"); break;
    default: throw EZUDaBoleto(QStringLiteral("Emissão pré-emitida pelo banco sem código na remessa CrediSIS"));
    }
    // These two flags keep code, date and amount in step: without interest or discount, the date
    // and the amount go as zeros whatever the title holds in its date fields.
    const bool juros = t.ValorMoraJuros > 0;
    const bool desconto = t.ValorDesconto > Decimal(0);
    QString dias = QStringLiteral("00");
    // Counts from due date to protest date: due on the 10th and protested on the 15th gives 5. A
    // protest date on or before the due date leaves 00. The field has two columns, so exato
    // receives a count of 100 with one digit too many.
    if (t.DataProtesto().isValid() && t.Vencimento().isValid() && t.DataProtesto() > t.Vencimento())
        dias = exato(QString::number(t.Vencimento().daysTo(t.DataProtesto())), 2, "Dias de protesto");
    // The discount code says how to read the other two fields: 0 is no discount, 1 a discount with
    // a valid limit date, 3 a discount without one, whose date goes as zeros. A discount of 10.00
    // dated validly gives code 1 and 1000 cents.
    const QString p = segP.write({
        {QStringLiteral("Sequencia"), QString::number(proximoRegistroLote())},
        {QStringLiteral("Movimento"), mov},
        {QStringLiteral("Agencia"), digitosDe(c.Agencia())},
        {QStringLiteral("Conta"), digitosDe(c.Conta())},
        {QStringLiteral("ContaDigito"), c.ContaDigito.isEmpty() ? QStringLiteral("0") : c.ContaDigito},
        {QStringLiteral("NossoNumero"), nossoNumero},
        {QStringLiteral("Emissao"), emissao},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaaaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Especie"), especie(t.EspecieDoc)},
        {QStringLiteral("Aceite"), t.Aceite == TZUDaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N")},
        {QStringLiteral("DataDocumento"), ddmmaaaa(t.DataDocumento)},
        {QStringLiteral("CodigoMora"), juros ? QStringLiteral("1") : QStringLiteral("3")},
        {QStringLiteral("DataMora"), ddmmaaaaSe(juros, t.DataMoraJuros)},
        {QStringLiteral("Mora"), juros ? escalado(t.ValorMoraJuros) : QStringLiteral("0")},
        {QStringLiteral("CodigoDesconto"), !desconto ? QStringLiteral("0") : t.DataDesconto.isValid() ? QStringLiteral("1") : QStringLiteral("3")},
        {QStringLiteral("DataDesconto"), ddmmaaaaSe(desconto, t.DataDesconto)},
        {QStringLiteral("Desconto"), desconto ? centavos(t.ValorDesconto) : QStringLiteral("0")},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("CodigoProtesto"), codigoNegativacao(t)},
        {QStringLiteral("DiasProtesto"), dias},
    });
    // The hyphen has to go before the cut: 12345-678 becomes 12345678, then 12345 and 678. With
    // fewer than eight digits the suffix comes out short, and exato gets it under the field's
    // name.
    const QString cep = digitosDe(s.CEP);
    const QString q = segQ.write({
        {QStringLiteral("Sequencia"), QString::number(proximoRegistroLote())},
        {QStringLiteral("Movimento"), mov},
        {QStringLiteral("TipoSacado"), s.Pessoa == TZUDaPessoa::pJuridica ? QStringLiteral("2") : QStringLiteral("1")},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("Nome"), s.NomeSacado},
        {QStringLiteral("Endereco"), s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento},
        {QStringLiteral("Bairro"), s.Bairro},
        {QStringLiteral("CEP"), cep.left(5)},
        {QStringLiteral("SufixoCEP"), exato(cep.mid(5), 3, "CEP")},
        {QStringLiteral("Cidade"), s.Cidade},
        {QStringLiteral("UF"), s.UF},
        {QStringLiteral("NossoNumero"), nossoNumero},
    });
    // The date of the second discount depends on this code, not on the amount: with "0" it goes as
    // zeros even when DataDesconto2 is filled. The amount has its own test, ValorDesconto2 above
    // zero.
    const QString codigoDesconto2 = TipoDescontoToString(t.TipoDesconto2);
    // The fine is a percentage. When there is none, the code changes to 1 and both date and value
    // go as zeros.
    const bool multa = t.PercentualMulta > 0;
    const QString r = segR.write({
        {QStringLiteral("Sequencia"), QString::number(proximoRegistroLote())},
        {QStringLiteral("Movimento"), mov},
        {QStringLiteral("CodigoDesconto2"), codigoDesconto2},
        {QStringLiteral("DataDesconto2"), ddmmaaaaSe(codigoDesconto2 != QLatin1String("0"), t.DataDesconto2)},
        {QStringLiteral("Desconto2"), t.ValorDesconto2 > Decimal(0) ? centavos(t.ValorDesconto2) : QStringLiteral("0")},
        {QStringLiteral("CodigoMulta"), multa ? QStringLiteral("2") : QStringLiteral("1")},
        {QStringLiteral("DataMulta"), ddmmaaaaSe(multa, t.DataMulta)},
        {QStringLiteral("Multa"), multa ? escalado(t.PercentualMulta) : QStringLiteral("0")},
        {QStringLiteral("Instrucao1"), t.Instrucao1},
        {QStringLiteral("Instrucao2"), t.Instrucao2},
    });
    // The three records travel as one string, with a line break between them and none after the
    // last, as in the headers and trailers.
    return p + QStringLiteral("\r\n") + q + QStringLiteral("\r\n") + r;
}

QString TZUDaBancoCredisis::GerarRegistroTrailler240(const QStringList& remessa)
{
    static const CnabRecord lote(QStringLiteral("trailer de lote 240 CrediSIS"), kTrailerLote, 240);
    static const CnabRecord arquivo(QStringLiteral("trailer de arquivo 240 CrediSIS"), kTrailerArquivo, 240);
    // A title takes three lines, so the totals come from the lines themselves and not from the
    // number of titles; remessa must already hold the headers and all the titles.
    const cnab240::ResumoLote r = cnab240::resumirLote(remessa);
    return lote.write({{QStringLiteral("Registros"), QString::number(r.registrosLote)}}) + QStringLiteral("\r\n")
        + arquivo.write({{QStringLiteral("Registros"), QString::number(r.registrosArquivo)}});
}

// Works in a fixed order: open the file, compare the beneficiary's document, read the beneficiary,
// then the titles. The comparison comes before lerCedente240 so that a file belonging to someone
// else is refused before that call and before its details are read.
void TZUDaBancoCredisis::LerRetorno240(const QStringList& retorno)
{
    TZUDaBoleto& b = boleto();
    const QString& header = layoutbradesco::abrirRetorno240(*this, b, retorno);
    // Index 18 counts from zero, so this is column 19 with 14 characters, the place and width of
    // CNPJCPF in kHeaderArquivo.
    const QString cnpjcpf = letrasEDigitos(header.mid(18, 14));
    // With LeCedenteRetorno on, the beneficiary is to be taken from the file, so there is nothing
    // to compare and a different document is accepted.
    if (!b.LeCedenteRetorno && letrasEDigitos(b.Cedente().CNPJCPF()) != cnpjcpf)
        throw EZUDaBoleto(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    layoutbradesco::lerCedente240(b, header);

    // The lambdas capture b by reference; they add to its ErrosRetorno with the number of the line
    // they were given. The first handles segment T and the second segment U.
    layoutbradesco::lerDetalhes240(
        b, retorno, true,
        [&](const QString& linha, int numeroLinha, TZUDaTitulo& t) {
            layoutbradesco::lerSegmentoT240(*this, linha, numeroLinha, b.ErrosRetorno, t, 52, 6);
            // Has to follow the segment T reader, which receives the title first. A return without
            // a document number then shows the bank's number in its place; blanks alone count as
            // empty.
            if (t.NumeroDocumento.trimmed().isEmpty())
                t.NumeroDocumento = t.NossoNumero;
        },
        [&](const QString& linha, int numeroLinha, TZUDaTitulo& t) {
            layoutbradesco::lerSegmentoU240(linha, numeroLinha, b.ErrosRetorno, t, false);
        });
}

} // namespace kiv::finance::boleto
