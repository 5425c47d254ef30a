// Sicoob CNAB 240: the bank's headers, segments P, Q, R and S, trailers and the return reader.

#include "TZUDaBancoSicoob.h"

#include "TipoDocumentoCnab_p.h"

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/Remessa240_p.h"
#include "finance/boleto/RetornoCnab240_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using F = CnabFill;
using O = TZUDaTipoOcorrencia;
using platform::Decimal;

// The standard headers with a branch of four digits after a zero; the batch's without agreement.
constexpr auto kHeaderArquivo = sobrepor(cnab240::headerArquivo("SICOOB"), std::array{CnabField{53, 1, F::NumericConst, "0"},
                                                                                       CnabField{54, 4, F::Numeric, "Agencia"}});
// The build stops if the fields do not pass checkCnabLayout for 240 columns, so a wrong start or
// width in an override shows up at compile time and not in a written record.
static_assert(checkCnabLayout(kHeaderArquivo, 240).check == CnabLayoutCheck::Ok);

// The branch sits one column further right than in the file header: here a constant zero at 54 and
// four digits at 55 to 58, there the zero at 53 and the digits at 54 to 57. An offset copied from
// one header to the other is therefore off by one. Columns 34 to 53 are written blank, which is
// why the batch values carry no Convenio.
constexpr auto kHeaderLote = sobrepor(cnab240::kHeaderLote, std::array{
                                                                 CnabField{34, 20, F::AlphaConst, ""},
                                                                 CnabField{54, 1, F::NumericConst, "0"},
                                                                 CnabField{55, 4, F::Numeric, "Agencia"},
                                                                 CnabField{59, 1, F::ZeroText, "AgenciaDigito"},
                                                                 CnabField{72, 1, F::ZeroText, "ContaDigito"},
                                                                 CnabField{73, 1, F::AlphaConst, ""},
                                                             });
static_assert(checkCnabLayout(kHeaderLote, 240).check == CnabLayoutCheck::Ok);

// The standard segments with a branch of four after a zero, the number with its instalment,
// kind and form, the wallet as text and the agreement's operation where the contract goes.
constexpr auto kSegmentoP = sobrepor(cnab240::kSegmentoP, std::array{
                                                              CnabField{18, 1, F::NumericConst, "0"},
                                                              CnabField{19, 4, F::Numeric, "Agencia"},
                                                              CnabField{23, 1, F::ZeroText, "AgenciaDigito"},
                                                              CnabField{36, 1, F::ZeroText, "ContaDigito"},
                                                              CnabField{37, 1, F::AlphaConst, ""},
                                                              CnabField{38, 10, F::Numeric, "NossoNumero"},
                                                              CnabField{48, 2, F::Numeric, "Parcela"},
                                                              CnabField{50, 2, F::ZeroText, "Modalidade"},
                                                              CnabField{52, 1, F::NumericConst, "4"},
                                                              CnabField{53, 5, F::AlphaConst, ""},
                                                              CnabField{58, 1, F::Alpha, "Carteira"},
                                                              CnabField{59, 1, F::NumericConst, "0"},
                                                              CnabField{60, 1, F::AlphaConst, ""},
                                                              CnabField{118, 1, F::Alpha, "CodigoJuros"},
                                                              CnabField{224, 1, F::NumericConst, "0"},
                                                              CnabField{225, 3, F::AlphaConst, ""},
                                                              CnabField{230, 10, F::Numeric, "Operacao"},
                                                          });
// Columns 38 to 57 work as one block of twenty: ten digits of number, two of instalment, two of
// Modalidade, the constant 4 and five blanks (10 + 2 + 2 + 1 + 5 = 20). Widening one part means
// narrowing another, or the fields after it collide.
static_assert(checkCnabLayout(kSegmentoP, 240).check == CnabLayoutCheck::Ok);

// A guarantor's type as text and a name of 30.
constexpr auto kSegmentoQ = sobrepor(cnab240::kSegmentoQ, std::array{
                                                              CnabField{154, 1, F::Alpha, "TipoAvalista"},
                                                              CnabField{170, 30, F::Alpha, "NomeAvalista"},
                                                              CnabField{200, 10, F::AlphaConst, ""},
                                                          });
// The name and the blanks share forty columns: 30 from 170 to 199 and 10 from 200 to 209. A longer
// name has to take its columns from the blanks.
static_assert(checkCnabLayout(kSegmentoQ, 240).check == CnabLayoutCheck::Ok);

// The second discount and the last day to pay; no message.
constexpr auto kSegmentoR = sobrepor(cnab240::kSegmentoR,
                                     cnab::juntarCampos(cnab240::kDesconto2SegmentoR,
                                                        std::array{
                                                            CnabField{42, 24, F::NumericConst, "000000000000000000000000"},
                                                            CnabField{90, 110, F::AlphaConst, ""},
                                                            CnabField{200, 8, F::Numeric, "DataLimite"},
                                                            CnabField{208, 8, F::NumericConst, "00000000"},
                                                        }));
// DataLimite fills 200 to 207, right after the 110 blanks that start at 90 (90 + 110 = 200). The
// blanks and the date have to move together.
static_assert(checkCnabLayout(kSegmentoR, 240).check == CnabLayoutCheck::Ok);

// Five message lines of 40.
constexpr auto kSegmentoS = sobrepor(cnab240::kSegmentoS, std::array{
                                                              CnabField{18, 1, F::NumericConst, "3"},
                                                              CnabField{19, 40, F::Alpha, "Mensagem1"},
                                                              CnabField{59, 40, F::Alpha, "Mensagem2"},
                                                              CnabField{99, 40, F::Alpha, "Mensagem3"},
                                                              CnabField{139, 40, F::Alpha, "Mensagem4"},
                                                              CnabField{179, 40, F::Alpha, "Mensagem5"},
                                                          });
// Five lines of 40 from column 19 end at 218 (19 + 5 * 40 = 219 is the next free column).
// GerarRegistroTransacao240 cuts the text with the same 40 and builds the names Mensagem1 to
// Mensagem5 in its loop, so a change of width, count or name has to be made in both places.
static_assert(checkCnabLayout(kSegmentoS, 240).check == CnabLayoutCheck::Ok);

// The constant opens with 756, the same three characters LerRetorno240 demands at the start of a
// return.
constexpr auto kTrailerArquivo = cnab240::trailerArquivo("75699999");
static_assert(checkCnabLayout(kTrailerArquivo, 240).check == CnabLayoutCheck::Ok);

// Read side: segment T as Sicoob lays it out.
constexpr std::array kSegmentoTRetorno{
    CnabField{1, 15, F::Alpha, "_"},
    CnabField{16, 2, F::Alpha, "Ocorrencia"},
    CnabField{18, 22, F::Alpha, "_"},
    CnabField{40, 18, F::Alpha, "_"},
    CnabField{58, 1, F::Alpha, "Carteira"},
    CnabField{59, 15, F::Alpha, "NumeroDocumento"},
    CnabField{74, 8, F::Alpha, "Vencimento"},
    CnabField{82, 15, F::Alpha, "ValorDocumento"},
    CnabField{97, 9, F::Alpha, "_"},
    CnabField{106, 25, F::Alpha, "SeuNumero"},
    CnabField{131, 2, F::Alpha, "_"},
    CnabField{133, 1, F::Alpha, "TipoSacado"},
    CnabField{134, 15, F::Alpha, "CNPJCPF"},
    CnabField{149, 40, F::Alpha, "NomeSacado"},
    CnabField{189, 10, F::Alpha, "_"},
    CnabField{199, 15, F::Alpha, "ValorDespesaCobranca"},
    CnabField{214, 2, F::Alpha, "Motivo1"},
    CnabField{216, 2, F::Alpha, "Motivo2"},
    CnabField{218, 2, F::Alpha, "Motivo3"},
    CnabField{220, 2, F::Alpha, "Motivo4"},
    CnabField{222, 2, F::Alpha, "Motivo5"},
    CnabField{224, 17, F::Alpha, "_"},
};
// Positions here count from 1, while the linha.mid calls in LerRetorno240 count from 0:
// NumeroDocumento at 59 is mid(58, 15) there. Columns 40 to 57 have no name of their own because
// the nosso número in them is cut from the raw line with a length known only at run time.
static_assert(checkCnabLayout(kSegmentoTRetorno, 240).check == CnabLayoutCheck::Ok);

// Maps a command to the movement code that goes into all four segments of a title. These codes
// belong to the 240 layout and differ from those of ocorrencia400: toRemessaDispensarJuros is 13
// here and 11 there. A new command needs a case of its own, since whatever is not listed is
// written as 01 without an error.
QString ocorrencia240(TZUDaTipoOcorrencia tipo)
{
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
    case O::toRemessaAlterarMulta: return QStringLiteral("14");
    case O::toRemessaDispensarMulta: return QStringLiteral("15");
    case O::toRemessaAlterarPrazoLimiteRecebimento: return QStringLiteral("19");
    case O::toRemessaDispensarPrazoLimiteRecebimento: return QStringLiteral("20");
    case O::toRemessaAlterarDadosPagador: return QStringLiteral("23");
    case O::toRemessaOutrasOcorrencias:
    case O::toRemessaAlterarOutrosDados: return QStringLiteral("31");
    case O::toRemessaNegativacaoSemProtesto: return QStringLiteral("45");
    default: return QStringLiteral("01");
    }
}

// Adds one pair, BDP with 32, to the shared table of the 240 layout and leaves the search to
// codigoDaEspecie, to which 99 is passed as the code option.
QString especie240(const QString& e)
{
    static constexpr auto kEspecies = cnab::especies240Mais<24>(std::array<cnab::EspecieCodigo, 1>{{{"BDP", "32"}}});
    return cnab::codigoDaEspecie(kEspecies, e, cnab::Sigla::Aparada, {.codigo = "99"});
}

// Gives exactly one character: "12" becomes "1" and an empty text "0". A single space is not empty
// and stays a space.
QString primeiroOuZero(const QString& v) { return v.isEmpty() ? QStringLiteral("0") : v.left(1); }

} // namespace

// Writes the file header and the batch header from one set of shared values plus a small set for
// each. It has to run before the first GerarRegistroTransacao240 of a file, because it restarts
// the sequence number that the segments count on.
QString TZUDaBancoSicoob::GerarRegistroHeader240(int numeroRemessa)
{
    static const cnab240::Cabecalhos cabecalhos(QStringLiteral("Sicoob"), kHeaderArquivo, kHeaderLote);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    // Without this reset the segments of a second file made with the same object would go on from
    // the last number of the first.
    NumeroSequencialRegistroNoLote = 0;
    // Both 810 and -81 are written as 81; another value goes through unchanged. This concerns the
    // file header alone, as the batch header writes LayoutVersaoLote as it is.
    const int versao = LayoutVersaoArquivo == 810 || LayoutVersaoArquivo == -81 ? 81 : LayoutVersaoArquivo;
    CnabValues comuns = cnab240::valoresCabecalho(Numero, c, b.Relogio(), numeroRemessa);
    // Branch and account are reduced to their digits here, once for both headers, so that a hyphen
    // or dot in the configuration does not reach the numeric fields.
    comuns.insert({{QStringLiteral("Agencia"), digitosDe(c.Agencia())}, {QStringLiteral("Conta"), digitosDe(c.Conta())}});
    // The file's digits are "0" when missing; the batch's as they are.
    return cabecalhos.escrever(comuns,
                               {
                                   {QStringLiteral("Convenio"), c.Convenio},
                                   {QStringLiteral("AgenciaDigito"), primeiroOuZero(c.AgenciaDigito)},
                                   {QStringLiteral("ContaDigito"), primeiroOuZero(c.ContaDigito)},
                                   {QStringLiteral("DigitoAgenciaConta"), primeiroOuZero(c.DigitoVerificadorAgenciaConta)},
                                   {QStringLiteral("NumeroRemessa"), digitosDe(QString::number(numeroRemessa))},
                                   {QStringLiteral("Versao"), QString::number(versao)},
                               },
                               {
                                   {QStringLiteral("Versao"), QString::number(LayoutVersaoLote)},
                                   {QStringLiteral("AgenciaDigito"), c.AgenciaDigito},
                                   {QStringLiteral("ContaDigito"), c.ContaDigito},
                               });
}

// Turns one title into four lines, segments P, Q, R and S, returned as a single text. The title is
// not changed: codes that have to be adjusted are worked out in local variables. What does change
// is the bank object, whose sequence number advances by four and whose ValorTotalDocs grows by the
// title's value. After the header the first title gets the numbers 1 to 4 and the second 5 to 8.
QString TZUDaBancoSicoob::GerarRegistroTransacao240(const TZUDaTitulo& t)
{
    static const CnabRecord segP(QStringLiteral("segmento P 240 Sicoob"), kSegmentoP, 240);
    static const CnabRecord segQ(QStringLiteral("segmento Q 240 Sicoob"), kSegmentoQ, 240);
    static const CnabRecord segR(QStringLiteral("segmento R 240 Sicoob"), kSegmentoR, 240);
    static const CnabRecord segS(QStringLiteral("segmento S 240 Sicoob"), kSegmentoS, 240);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    const Decimal zero(0);
    const QString ocorrencia = ocorrencia240(t.OcorrenciaOriginal.Tipo);

    // A number made of zeros alone is sent as it stands and gets no check digit. An empty number
    // takes the same path, since zero zeros in a length of zero also compare equal. "0012" has two
    // zeros in four places, so it goes through MontarCampoNossoNumero and loses its hyphen.
    const bool soZeros = t.NossoNumero.count(QLatin1Char('0')) == t.NossoNumero.size();
    const QString nossoNumero = soZeros ? t.NossoNumero : QString(MontarCampoNossoNumero(t)).remove(QLatin1Char('-'));
    // The payer's kind follows the number's length; the title keeps its own.
    const QString documento = letrasEDigitos(s.CNPJCPF);
    // A CPF has 11 characters and gives 1, a CNPJ has 14 and gives 2. An empty document also gives
    // 1. Sacado.Pessoa is not consulted here, unlike in the 400 detail.
    const QString tipoSacado = documento.size() < 12 ? QStringLiteral("1") : QStringLiteral("2");
    // The interest code as the record writes it; the title keeps its own.
    QString codigoMora = t.CodigoMora;
    // A code set on the title wins; only an empty one is derived. An amount per day gives 1, a
    // monthly rate 2 and anything else 0.
    if (codigoMora.isEmpty()) {
        codigoMora = QStringLiteral("0");
        if (t.ValorMoraJuros > 0 && t.CodigoMoraJuros == TZUDaCodigoJuros::cjValorDia)
            codigoMora = QStringLiteral("1");
        else if (t.ValorMoraJuros > 0 && t.CodigoMoraJuros == TZUDaCodigoJuros::cjTaxaMensal)
            codigoMora = QStringLiteral("2");
    }
    // This comes after the derivation so that it also overrides a code set on the title: with no
    // interest to charge the record must not announce any.
    if (t.ValorMoraJuros <= 0)
        codigoMora = QStringLiteral("0");
    // The date goes as 0 both when there is no interest and when there is interest without a valid
    // date.
    const QString dataMora = t.ValorMoraJuros > 0 && t.DataMoraJuros.isValid() ? ddmmaaaa(t.DataMoraJuros) : QStringLiteral("0");
    // The test looks at the first character because that is all the CodigoJuros field receives;
    // code and amount thus stay in step.
    const QString mora = codigoMora.left(1) != QLatin1String("0") ? escalado(t.ValorMoraJuros) : QStringLiteral("0");

    QString codigoProtesto;
    // The title's CodigoNegativacao decides first. Where it names neither a protest in running or
    // working days nor a negative listing, the kind of days set for the protest chooses between 2
    // for working days and 1 for the rest.
    switch (t.CodigoNegativacao) {
    case TZUDaCodigoNegativacao::cnProtestarCorrido: codigoProtesto = QStringLiteral("1"); break;
    case TZUDaCodigoNegativacao::cnProtestarUteis: codigoProtesto = QStringLiteral("2"); break;
    case TZUDaCodigoNegativacao::cnNegativar: codigoProtesto = QStringLiteral("8"); break;
    default:
        codigoProtesto = t.TipoDiasProtesto() == TZUDaTipoDiasIntrucao::diUteis ? QStringLiteral("2") : QStringLiteral("1");
    }
    // The days come from a different member for code 8, so they have to be read before the next
    // step can replace the code with 3.
    const int dias = codigoProtesto == QLatin1String("8") ? t.DiasDeNegativacao() : t.DiasDeProtesto();
    // With no days there is no instruction: cnNegativar with 0 days starts as 8, becomes 3 here,
    // and the DiasProtesto field is then written as 0. A negative count ends the same way.
    if (dias <= 0)
        codigoProtesto = QStringLiteral("3");

    QString emissao;
    // There is no default case, so a new kind of issue needs a case here; otherwise the Emissao
    // field gets an empty text.
    switch (c.ResponEmissao) {
    case TZUDaResponEmissao::tbCliEmite: emissao = QStringLiteral("2"); break;
    case TZUDaResponEmissao::tbBancoEmite: emissao = QStringLiteral("1"); break;
    case TZUDaResponEmissao::tbBancoReemite: emissao = QStringLiteral("3"); break;
    case TZUDaResponEmissao::tbBancoNaoReemite: emissao = QStringLiteral("4"); break;
    // A boleto the bank printed beforehand is the bank's to issue.
    case TZUDaResponEmissao::tbBancoPreEmite: emissao = QStringLiteral("1"); break;
    }

    // Added once for the title and not once for each segment, so four lines count the value a
    // single time. GerarRegistroTrailler240 sets the sum back to zero.
    ValorTotalDocs += t.ValorDocumento();
    // Gives a segment its common fields and takes the next sequence number as a side effect. Call
    // it exactly once per segment and in the order in which the lines are joined; an extra call
    // leaves a gap, and a changed order gives numbers that do not follow the lines. QtdRegsLote is
    // kept equal to the last number given out.
    const auto inicio = [&] {
        QtdRegsLote = int(++NumeroSequencialRegistroNoLote);
        return CnabValues{{QStringLiteral("Banco"), QString::number(Numero)},
                          {QStringLiteral("Sequencial"), QString::number(NumeroSequencialRegistroNoLote)},
                          {QStringLiteral("Movimento"), ocorrencia}};
    };

    CnabValues p = inicio();
    // A Modalidade that is empty or holds only spaces becomes 02.
    const QString modalidade = c.Modalidade.trimmed().isEmpty() ? QStringLiteral("02") : c.Modalidade.trimmed();
    // Parcela is raised to at least 1, so a title with instalment 0 is written as 01. Carteira 9
    // is written as 1 and other wallets stay as they are. Date and amount of the discount are 0
    // unless the discount is above zero, and the date also when it is not valid.
    p.insert({
        {QStringLiteral("Agencia"), digitosDe(c.Agencia())},
        {QStringLiteral("AgenciaDigito"), c.AgenciaDigito},
        {QStringLiteral("Conta"), digitosDe(c.Conta())},
        {QStringLiteral("ContaDigito"), c.ContaDigito},
        {QStringLiteral("NossoNumero"), nossoNumero},
        {QStringLiteral("Parcela"), QString::number(std::max(t.Parcela(), 1))},
        {QStringLiteral("Modalidade"), modalidade},
        {QStringLiteral("Carteira"), t.Carteira == QLatin1String("9") ? QStringLiteral("1") : t.Carteira},
        {QStringLiteral("Emissao"), emissao},
        {QStringLiteral("Distribuicao"), t.CarteiraEnvio == TZUDaCarteiraEnvio::tceCedente ? QStringLiteral("2") : QStringLiteral("1")},
        {QStringLiteral("Especie"), especie240(t.EspecieDoc)},
        {QStringLiteral("CodigoJuros"), codigoMora.left(1)},
        {QStringLiteral("DataJuros"), dataMora},
        {QStringLiteral("Juros"), mora},
        {QStringLiteral("CodigoDesconto"), TipoDescontoToString(t.TipoDesconto)},
        {QStringLiteral("DataDesconto"), t.ValorDesconto > zero && t.DataDesconto.isValid() ? ddmmaaaa(t.DataDesconto) : QStringLiteral("0")},
        {QStringLiteral("Desconto"), t.ValorDesconto > zero ? centavos(t.ValorDesconto) : QStringLiteral("0")},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("CodigoProtesto"), codigoProtesto},
        {QStringLiteral("DiasProtesto"), codigoProtesto == QLatin1String("3") ? QStringLiteral("0") : QString::number(dias)},
        {QStringLiteral("Operacao"), digitosDe(c.Operacao)},
    });
    QStringList segmentos{segP.write(cnab240::valoresTituloP(t, p))};

    const TZUDaSacadoAvalista& a = s.SacadoAvalista;
    QString tipoAvalista = QStringLiteral("0");
    // The guarantor counts as present when the document is filled in: without it the type stays 0
    // whatever Pessoa says. With a document, pNenhum gives a blank, which is why kSegmentoQ
    // declares the field as text and not as a number.
    if (!a.CNPJCPF.isEmpty()) {
        switch (a.Pessoa) {
        case TZUDaPessoa::pFisica: tipoAvalista = QStringLiteral("1"); break;
        case TZUDaPessoa::pJuridica: tipoAvalista = QStringLiteral("2"); break;
        case TZUDaPessoa::pOutras: tipoAvalista = QStringLiteral("9"); break;
        case TZUDaPessoa::pNenhum: tipoAvalista = QStringLiteral(" "); break;
        }
    }
    // The shared helpers fill the record from the inside out: common fields, then payer, then
    // guarantor. The three values inserted afterwards replace what the helpers may have put under
    // the same keys, so this order keeps the types worked out above.
    CnabValues q = cnab240::valoresAvalistaQ(a, cnab240::valoresSacadoQ(s, inicio()));
    q.insert({
        {QStringLiteral("TipoSacado"), tipoSacado},
        {QStringLiteral("CNPJCPF"), documento},
        {QStringLiteral("TipoAvalista"), tipoAvalista},
    });
    segmentos << segQ.write(q);

    // PercentualMulta holds the fine in both forms, and MultaValorFixo says which: 1 for a fixed
    // amount, 2 for a percentage. When it is not above zero, code, date and amount are all written
    // as 0.
    const bool multa = t.PercentualMulta > 0;
    CnabValues r = inicio();
    r.insert({
        {QStringLiteral("CodigoDesconto2"), TipoDescontoToString(t.TipoDesconto2)},
        {QStringLiteral("DataDesconto2"), t.ValorDesconto2 > zero && t.DataDesconto2.isValid() ? ddmmaaaa(t.DataDesconto2) : QStringLiteral("0")},
        {QStringLiteral("Desconto2"), t.ValorDesconto2 > zero ? centavos(t.ValorDesconto2) : QStringLiteral("0")},
        {QStringLiteral("CodigoMulta"), !multa ? QStringLiteral("0") : t.MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2")},
        {QStringLiteral("DataMulta"), multa && t.DataMulta.isValid() ? ddmmaaaa(t.DataMulta) : QStringLiteral("0")},
        {QStringLiteral("Multa"), multa ? escalado(t.PercentualMulta) : QStringLiteral("0")},
        {QStringLiteral("DataLimite"), ddmmaaaa(t.DataLimitePagto)},
    });
    segmentos << segR.write(r);

    QString mensagem = t.Mensagem.join(QString());
    // The lines of a record are separated by CR LF, so a break inside the message would split
    // segment S in two.
    mensagem.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    CnabValues sS = inicio();
    // The text is cut at every 40 characters without regard to where one message line ended and
    // the next began. With 95 characters the fields get 40, 40, 15 and two empty texts, because
    // mid past the end returns nothing. Beyond 200 characters the rest is dropped.
    for (int i = 0; i < 5; ++i)
        sS.insert(QStringLiteral("Mensagem%1").arg(i + 1), mensagem.mid(40 * i, 40));
    segmentos << segS.write(sS);
    // The breaks stand between the four lines and not after the last, so whoever writes the file
    // has to supply the one before the next title.
    return segmentos.join(QStringLiteral("\r\n"));
}

// Writes the batch and file trailers from a summary that resumirLote takes from the lines already
// produced. It therefore needs the complete list of headers and segments, and has to come after
// the last title.
QString TZUDaBancoSicoob::GerarRegistroTrailler240(const QStringList& remessa)
{
    static const CnabRecord lote(QStringLiteral("trailer de lote 240 Sicoob"), cnab240::kTrailerLote, 240);
    static const CnabRecord arquivo(QStringLiteral("trailer de arquivo 240 Sicoob"), kTrailerArquivo, 240);
    // The destructor clears the total on the way out, after the returned text has been built and
    // also if writing throws. The next file starts from zero in both cases.
    struct Zerar {
        TZUDaBancoSicoob& l;
        ~Zerar() { l.ValorTotalDocs = Decimal(0); }
    } zerar{*this};
    return cnab240::escreverTrailers(lote, arquivo, Numero, cnab240::resumirLote(remessa));
}

// Reads a return in stages: it checks the bank, takes number and dates from the two headers,
// compares the cedente with the configuration or takes it over, empties the list and hands the
// lines to lerSegmentos with three readers of its own. The checks that throw come before the list
// is emptied, so a refused file leaves the earlier titles in place. NumeroArquivo and DataArquivo
// may already be changed by then.
void TZUDaBancoSicoob::LerRetorno240(const QStringList& retorno)
{
    static const CnabRecord segT(QStringLiteral("segmento T de retorno Sicoob"), kSegmentoTRetorno, 240);
    static const CnabRecord segU(QStringLiteral("segmento U de retorno Sicoob"), cnab240::kSegmentoURetorno, 240);
    TZUDaBoleto& b = boleto();
    TZUDaCedente& c = b.Cedente();
    // The test for an empty list has to come first, since at(0) needs a line.
    if (retorno.isEmpty() || retorno.at(0).left(3) != QLatin1String("756"))
        throw EZUDaBoleto(QStringLiteral("%1 não é um arquivo de retorno do %2").arg(b.NomeArqRetorno, Nome));
    // The second line is the batch header, read below with at(1).
    if (retorno.size() < 2)
        throw EZUDaBoleto(QStringLiteral("%1 não tem registros de detalhe").arg(b.NomeArqRetorno));
    const QString& h = retorno.at(0);
    const QString& l2 = retorno.at(1);
    // With LeCedenteRetorno off the configured type decides how the document is cut out of the
    // batch header. With it on, column 18 decides: 1 is a person and anything else a company.
    const TZUDaPessoa tipo = !b.LeCedenteRetorno ? c.TipoInscricao
        : l2.mid(17, 1) == QLatin1String("1")    ? TZUDaPessoa::pFisica
                                                 : TZUDaPessoa::pJuridica;
    const QString nome = h.mid(72, 30).trimmed();
    // Five columns from 53: the constant zero of the file header and the four digits of the
    // branch, as kHeaderArquivo writes them.
    const QString agencia = h.mid(52, 5).trimmed();
    const QString conta = h.mid(58, 12).trimmed();
    const QString contaDigito = h.mid(70, 1);
    CnabValues cabecalho{{QStringLiteral("Numero"), h.mid(157, 6)}, {QStringLiteral("Data"), h.mid(143, 8)}};
    // The credit date is optional. If its first six places are zero the key is not added, and
    // DataCreditoLanc keeps its value instead of a bad date being reported.
    if (platform::longOrZero(l2.mid(199, 6)) != 0)
        cabecalho.insert(QStringLiteral("Credito"), l2.mid(199, 8));
    const LeitorCamposCnab lh(cabecalho, 1, b.ErrosRetorno);
    // A number that cannot be read becomes 0 and does not stop the reading.
    b.NumeroArquivo = int(lh.inteiro("Numero").value_or(0));
    b.DataArquivo = lh.data("Data");
    if (cabecalho.contains(QStringLiteral("Credito")))
        b.DataCreditoLanc = lh.data("Credito");
    // Both cuts end at the same column, 33: 18 + 15 for the company and 22 + 11 for the person.
    // The document is right-aligned in the field, and ultimos removes the padding on the left, one
    // place for a CNPJ of 14.
    const QString documento = tipo == TZUDaPessoa::pJuridica ? ultimos(l2.mid(18, 15).trimmed(), 14)
                                                            : ultimos(l2.mid(22, 11).trimmed(), 11);
    if (!b.LeCedenteRetorno) {
        if (documento != letrasEDigitos(c.CNPJCPF()))
            throw EZUDaBoleto(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
        bool ok1 = false;
        bool ok2 = false;
        // The branches are compared as numbers, so "01234" in the file matches "1234" in the
        // configuration. If either is not a number the file is refused, even when both conversions
        // return 0.
        if (agencia.toInt(&ok1) != digitosDe(c.Agencia()).toInt(&ok2) || !ok1 || !ok2)
            throw EZUDaBoleto(QStringLiteral("Agencia do arquivo %1 inválida, config %2").arg(agencia, digitosDe(c.Agencia())));
        const QString nossa = digitosDe(c.Conta() + c.ContaDigito);
        // Account and digit are compared as one text of digits, so leading zeros count here,
        // unlike in the branch. Characters that are not digits are left out on both sides.
        if (digitosDe(conta + contaDigito) != nossa)
            throw EZUDaBoleto(QStringLiteral("Conta do arquivo %1 inválida, config %2").arg(conta + contaDigito, nossa));
    } else {
        c.TipoInscricao = tipo;
        c.Nome = nome;
        c.setCNPJCPF(documento);
        c.setAgencia(agencia);
        // The branch digit is not taken from the header but set to 0.
        c.AgenciaDigito = QStringLiteral("0");
        c.setConta(conta);
        c.ContaDigito = contaDigito;
    }
    // The account keeps its leading zeros: a second read of the same file must still match.
    b.ListadeBoletos().Clear();

    // Fills a title from segment T. Some fields come from the checked layout through l and others
    // straight from the raw line, where the offsets count from 0.
    const auto lerT = [&](const QString& linha, const LeitorCamposCnab& l, TZUDaTitulo& t) {
        const QString codigo = l.texto("Ocorrencia");
        // The type has to be set before the reasons are read further down, because their
        // descriptions depend on it.
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(l.codigo("Ocorrencia"));
        t.setCarteira(l.texto("Carteira"));
        t.NossoNumero = linha.mid(39, tamanhoNossoNumeroLido());
        t.NumeroDocumento = linha.mid(58, 15);
        // Day, month and the last two digits of the year.
        const CnabValues venc{{QStringLiteral("Vencimento"), linha.mid(73, 4) + linha.mid(79, 2)}};
        // "15032025" becomes "150325". The short date goes through a reader of its own with the
        // same line number and error list, so a bad due date is reported against the right line.
        const LeitorCamposCnab lv(venc, l.linha(), b.ErrosRetorno);
        t.setVencimento(lv.data("Vencimento"));
        t.setValorDocumento(l.valor("ValorDocumento"));
        t.SeuNumero = l.texto("SeuNumero").trimmed();
        const QString pessoa = l.texto("TipoSacado");
        t.Sacado.Pessoa = pessoa == QLatin1String("1") ? TZUDaPessoa::pFisica
            : pessoa == QLatin1String("2")             ? TZUDaPessoa::pJuridica
                                                       : TZUDaPessoa::pOutras;
        // Both cuts end at column 148, the last of the CNPJCPF field: eleven places from 138 or
        // fourteen from 135. For another kind of payer the document is left as it was.
        if (pessoa == QLatin1String("1"))
            t.Sacado.CNPJCPF = linha.mid(137, 11);
        else if (pessoa == QLatin1String("2"))
            t.Sacado.CNPJCPF = linha.mid(134, 14);
        t.Sacado.NomeSacado = l.texto("NomeSacado").trimmed();
        t.ValorDespesaCobranca = l.valor("ValorDespesaCobranca");
        // For these three events columns 214 and 215 are kept as the settlement code. They are the
        // same two columns as Motivo1, so the loop below reads them as well.
        if (codigo == QLatin1String("06") || codigo == QLatin1String("09") || codigo == QLatin1String("17"))
            t.CodigoLiquidacao = linha.mid(213, 2);
        // Up to five reasons. Blanks and zeros mean an unused place and are skipped. The number is
        // written back with two digits, 5 as "05", and each reason adds one entry to both lists,
        // so that code and description share an index.
        for (const char* campo : {"Motivo1", "Motivo2", "Motivo3", "Motivo4", "Motivo5"}) {
            const int motivo = int(platform::longOrZero(l.texto(campo)));
            if (motivo <= 0)
                continue;
            t.MotivoRejeicaoComando << QString::number(motivo).rightJustified(2, QLatin1Char('0'));
            t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo);
        }
    };
    // A date is read only where its first six places hold a number other than zero.
    const auto lerU = [](const QString& linha, const LeitorCamposCnab& l, TZUDaTitulo& t) {
        // The shared reader takes the amounts first. The dates stay here so that a field of zeros
        // leaves the title's date untouched.
        cnab240::lerValoresSegmentoU(l, t);
        if (platform::longOrZero(linha.mid(137, 6)) != 0)
            t.DataOcorrencia = l.data("DataOcorrencia");
        if (platform::longOrZero(linha.mid(145, 6)) != 0)
            t.DataCredito = l.data("DataCredito");
    };
    // A W gives one more reason for the title.
    const auto lerW = [&](const QString& segmento, const QString& linha, int numeroLinha, TZUDaTitulo& t) {
        // The segment letter is passed in, and one other than W is ignored.
        if (segmento != QLatin1String("W"))
            return;
        const QString motivo = linha.mid(28, 2);
        const CnabValues w{{QStringLiteral("Ocorrencia"), linha.mid(15, 2)}, {QStringLiteral("Motivo"), motivo}};
        // The event that explains the reason is taken from the W line itself, columns 16 and 17,
        // and not from the title. The reason joins the list as written in the file; its number
        // serves to find the description and counts as 0 if it cannot be read.
        const LeitorCamposCnab lw(w, numeroLinha, b.ErrosRetorno);
        t.MotivoRejeicaoComando << motivo;
        t.DescricaoMotivoRejeicaoComando
            << CodMotivoRejeicaoToDescricao(CodOcorrenciaToTipo(lw.codigo("Ocorrencia")), int(lw.inteiro("Motivo").value_or(0)));
    };
    cnab240::lerSegmentos(retorno, b, segT, segU, lerT, lerU, lerW);
}

} // namespace kiv::finance::boleto
