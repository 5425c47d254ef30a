// BTG Pactual CNAB 240: file and batch headers, segments P, Q, R and S, and the trailers.

#include "TZUDaBancoBTG.h"

#include "TipoDocumentoCnab_p.h"

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/Remessa240_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using F = CnabFill;
using O = TZUDaTipoOcorrencia;
using platform::Decimal;

// The standard 240 tables with BTG's own fields laid over them.
constexpr auto kHeaderArquivo = sobrepor(cnab240::headerArquivo("BANCO BTG PACTUAL S.A."),
                                         std::array{CnabField{53, 5, F::ZeroText, "Agencia"}, CnabField{72, 1, F::AlphaConst, ""},
                                                    CnabField{167, 5, F::ZeroText, "Densidade"}});
// The overlaid fields must still tile the record: an edit that fails the layout check for 240
// positions stops the build instead of shifting columns in a file already sent.
static_assert(checkCnabLayout(kHeaderArquivo, 240).check == CnabLayoutCheck::Ok);

// No file number in the batch header.
constexpr auto kHeaderLote = sobrepor(cnab240::kHeaderLote, std::array{CnabField{54, 5, F::ZeroText, "Agencia"},
                                                                        CnabField{184, 8, F::NumericConst, "00000000"}});
static_assert(checkCnabLayout(kHeaderLote, 240).check == CnabLayoutCheck::Ok);

// The agency fills 18 to 22 and its digit position, 23, stays blank, as does 37. The interest code
// is text rather than a number because it can be the first character of the title's own
// CodigoMora.
constexpr auto kSegmentoP = sobrepor(cnab240::kSegmentoP,
                                     std::array{CnabField{18, 5, F::ZeroText, "Agencia"}, CnabField{23, 1, F::AlphaConst, ""},
                                                CnabField{37, 1, F::AlphaConst, ""}, CnabField{118, 1, F::Alpha, "CodigoJuros"}});
static_assert(checkCnabLayout(kSegmentoP, 240).check == CnabLayoutCheck::Ok);

// The two constants close the record after the guarantor's fields: 23 zeros from 210 reach 232 and
// 8 blanks from 233 reach 240.
constexpr auto kSegmentoQ = sobrepor(cnab240::kSegmentoQ, std::array{
                                                              CnabField{210, 23, F::NumericConst, "00000000000000000000000"},
                                                              CnabField{233, 8, F::AlphaConst, ""},
                                                          });
static_assert(checkCnabLayout(kSegmentoQ, 240).check == CnabLayoutCheck::Ok);

// Printed as given: no choice of front or back.
constexpr auto kSegmentoS = sobrepor(cnab240::kSegmentoS, std::array{CnabField{18, 1, F::NumericConst, "2"}});
static_assert(checkCnabLayout(kSegmentoS, 240).check == CnabLayoutCheck::Ok);

// The titles are not counted in the batch trailer.
constexpr auto kTrailerLote = sobrepor(cnab240::kTrailerLote, std::array{CnabField{24, 6, F::NumericConst, "000000"}});
static_assert(checkCnabLayout(kTrailerLote, 240).check == CnabLayoutCheck::Ok);

// The constant begins with 208, the bank's number, which must agree with the Numero that the
// trailer writer also receives.
constexpr auto kTrailerArquivo = cnab240::trailerArquivo("20899999");
static_assert(checkCnabLayout(kTrailerArquivo, 240).check == CnabLayoutCheck::Ok);

// Turns the title's instruction into the two-digit movement that all its segments share. Types
// without a case, a plain registration among them, go out as 01, and the write-off days in segment
// P are sent just for that 01, so a new case here also changes that field.
QString movimento(TZUDaTipoOcorrencia tipo)
{
    switch (tipo) {
    case O::toRemessaBaixar: return QStringLiteral("02");
    case O::toRemessaConcederAbatimento: return QStringLiteral("04");
    case O::toRemessaConcederDesconto: return QStringLiteral("07");
    case O::toRemessaAlterarVencimento: return QStringLiteral("06");
    case O::toRemessaProtestar: return QStringLiteral("09");
    case O::toRemessaSustarProtesto: return QStringLiteral("11");
    default: return QStringLiteral("01");
    }
}

// Finds the code of a document kind by its abbreviation, in upper or lower case. The bank's eight
// extra kinds are joined to the shared 240 table, so DPD gives 32, and 99 is handed over as the
// code for a kind that the table lacks.
QString especie(const QString& e)
{
    static constexpr auto kEspecies = cnab::especies240Mais<25>(std::array<cnab::EspecieCodigo, 8>{
        {{"WAA", "26"}, {"DAE", "27"}, {"DAM", "28"}, {"DAU", "29"}, {"EC", "30"}, {"CCC", "31"}, {"DPD", "32"}, {"BDA", "33"}}});
    return cnab::codigoDaEspecie(kEspecies, e, cnab::Sigla::QualquerCaixa, {.codigo = "99"});
}

// A natural person is 1, a legal one 2 and any other value 9. There is no code here for "nobody":
// the caller writes 0 itself when the title has no guarantor.
QString pessoa(TZUDaPessoa p)
{
    return p == TZUDaPessoa::pFisica ? QStringLiteral("1") : p == TZUDaPessoa::pJuridica ? QStringLiteral("2") : QStringLiteral("9");
}

// Fills the field named Carteira from the kind of the title, not from the wallet number. Kinds
// without a case of their own are sent as 1.
QString caracteristica(TZUDaCaracTitulo c)
{
    switch (c) {
    case TZUDaCaracTitulo::tcVinculada: return QStringLiteral("2");
    case TZUDaCaracTitulo::tcCaucionada: return QStringLiteral("3");
    case TZUDaCaracTitulo::tcDescontada: return QStringLiteral("4");
    case TZUDaCaracTitulo::tcVendor: return QStringLiteral("5");
    default: return QStringLiteral("1");
    }
}

} // namespace

QString TZUDaBancoBTGPactual::GerarRegistroHeader240(int numeroRemessa)
{
    // Built once and kept for later calls, since the two layouts are compile-time constants and
    // hold nothing of the beneficiary.
    static const cnab240::Cabecalhos cabecalhos(QStringLiteral("BTG"), kHeaderArquivo, kHeaderLote);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    // One set of values feeds both headers, so agency, account and agreement cannot differ between
    // the file and its batch.
    CnabValues comuns = cnab240::valoresCabecalho(Numero, c, b.Relogio(), numeroRemessa);
    comuns.insert({
        {QStringLiteral("Convenio"), c.Convenio},
        {QStringLiteral("Agencia"), c.Agencia()},
        {QStringLiteral("AgenciaDigito"), c.AgenciaDigito},
        {QStringLiteral("Conta"), digitosDe(c.Conta())},
        {QStringLiteral("ContaDigito"), c.ContaDigito},
        {QStringLiteral("DigitoAgenciaConta"), c.DigitoVerificadorAgenciaConta},
    });
    // Both layouts have a field called Versao with different contents, so each header gets its own
    // small set beside the common one. The density exists in the file header alone.
    return cabecalhos.escrever(comuns,
        {{QStringLiteral("Versao"), QString::number(LayoutVersaoArquivo)}, {QStringLiteral("Densidade"), DensidadeGravacao}},
        {{QStringLiteral("Versao"), QString::number(LayoutVersaoLote)}});
}

// Returns the title's lines as one string, joined by line breaks and with none after the last. P
// and Q are always written, the other two on demand, so a title takes from two to four record
// numbers of the batch.
QString TZUDaBancoBTGPactual::GerarRegistroTransacao240(const TZUDaTitulo& t)
{
    static const CnabRecord p(QStringLiteral("segmento P BTG"), kSegmentoP, 240);
    static const CnabRecord q(QStringLiteral("segmento Q BTG"), kSegmentoQ, 240);
    static const CnabRecord r(QStringLiteral("segmento R BTG"), cnab240::kSegmentoR, 240);
    static const CnabRecord s(QStringLiteral("segmento S BTG"), kSegmentoS, 240);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& sac = t.Sacado;
    const QString mov = movimento(t.OcorrenciaOriginal.Tipo);
    // Each call draws the next record number of the batch. It must therefore run once per segment,
    // in the order the segments are written, and not for a segment that is then left out, or the
    // numbering would have a gap.
    const auto inicio = [&] { return cnab240::inicioSegmento(Numero, proximoRegistroLote(), mov); };
    const bool comJuros = t.ValorMoraJuros > 0;
    const bool comDesconto = t.ValorDesconto > Decimal(0);
    QString codigoDesconto = QStringLiteral("0");
    // The missing date is tested first, so a discount without one is 3 even when its type is a
    // percentage. With a date, a percentage up to that date is 2 and the rest are 1; no discount
    // stays at 0.
    if (comDesconto)
        codigoDesconto = !t.DataDesconto.isValid() ? QStringLiteral("3")
            : t.TipoDesconto == TZUDaTipoDesconto::tdPercentualAteDataInformada ? QStringLiteral("2")
                                                                               : QStringLiteral("1");
    const QDate venc = t.Vencimento();
    // A protest counts just when it falls after the due date. Due on the 10th with protest on the
    // 15th gives code 1 and 5 days; protest on the 10th itself gives code 3 and 0 days.
    const bool protesto = t.DataProtesto().isValid() && venc.isValid() && t.DataProtesto() > venc;
    const bool baixa = t.DataBaixa.isValid() && venc.isValid() && t.DataBaixa > venc;
    QDate limite = t.DataBaixa;
    // Takes the later of the write-off date and the payment limit, and the limit alone when there
    // is no write-off date. Due 1 March, write-off 31 March and limit 30 April give 60 days, not
    // 30.
    if (t.DataLimitePagto.isValid() && (!limite.isValid() || t.DataLimitePagto > limite))
        limite = t.DataLimitePagto;
    // The days go out with movement 01 alone; another instruction on the same title sends 0. Both
    // dates must be valid and the limit after the due date, so the count is never negative.
    const bool diasBaixa = mov == QLatin1String("01") && limite.isValid() && venc.isValid() && limite > venc;
    // Trimmed so that a code of blanks counts as none. A real code wins over the amount and its
    // first character is sent; without one, interest gives 1 and no interest gives 3.
    const QString codigoMora = t.CodigoMora.trimmed();
    CnabValues valoresP = inicio();
    valoresP.insert({
        {QStringLiteral("Agencia"), c.Agencia()},
        {QStringLiteral("Conta"), digitosDe(c.Conta())},
        {QStringLiteral("ContaDigito"), c.ContaDigito},
        {QStringLiteral("NossoNumero"), t.NossoNumero},
        {QStringLiteral("Carteira"), caracteristica(t.CaracTitulo)},
        {QStringLiteral("Cadastramento"), c.TipoCarteira == TZUDaTipoCarteira::tctSimples ? QStringLiteral("2") : QStringLiteral("1")},
        {QStringLiteral("TipoDocumento"), c.TipoDocumento == 2 ? QStringLiteral("2") : QStringLiteral("1")},
        {QStringLiteral("Emissao"), c.ResponEmissao == TZUDaResponEmissao::tbBancoEmite ? QStringLiteral("1") : QStringLiteral("2")},
        {QStringLiteral("Distribuicao"), c.IdentDistribuicao == TZUDaIdentDistribuicao::tbBancoDistribui ? QStringLiteral("1") : QStringLiteral("2")},
        {QStringLiteral("Especie"), especie(t.EspecieDoc)},
        {QStringLiteral("CodigoJuros"), !codigoMora.isEmpty() ? codigoMora.left(1) : comJuros ? QStringLiteral("1") : QStringLiteral("3")},
        {QStringLiteral("DataJuros"), comJuros ? ddmmaaaa(t.DataMoraJuros) : QStringLiteral("0")},
        {QStringLiteral("Juros"), escalado(t.ValorMoraJuros)},
        {QStringLiteral("CodigoDesconto"), codigoDesconto},
        {QStringLiteral("DataDesconto"), comDesconto ? ddmmaaaa(t.DataDesconto) : QStringLiteral("0")},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("SeuNumero"), t.SeuNumero.isEmpty() ? t.NumeroDocumento : t.SeuNumero},
        {QStringLiteral("CodigoProtesto"), protesto ? QStringLiteral("1") : QStringLiteral("3")},
        {QStringLiteral("DiasProtesto"), protesto ? QString::number(venc.daysTo(t.DataProtesto())) : QStringLiteral("0")},
        {QStringLiteral("CodigoBaixa"), baixa ? QStringLiteral("1") : QStringLiteral("2")},
        {QStringLiteral("DiasBaixa"), diasBaixa ? QString::number(venc.daysTo(limite)) : QStringLiteral("0")},
    });
    QStringList segmentos;
    // The values set above are handed to the shared builder, which completes them from the title
    // before the line is written.
    segmentos << p.write(cnab240::valoresTituloP(t, valoresP));
    // The guarantor's document padded on the left, as every document is: on the right it is another one.
    const QString avalista = letrasEDigitos(sac.SacadoAvalista.CNPJCPF);
    // True for an empty document as well as for one of zeros: an empty text has 0 zeros in 0
    // characters, and 00000000000000 has 14 in 14. Either way the guarantor's type is 0.
    const bool semAvalista = avalista.count(QLatin1Char('0')) == avalista.size();
    CnabValues valoresQ = cnab240::valoresAvalistaQ(sac.SacadoAvalista, cnab240::valoresSacadoQ(sac, inicio()));
    valoresQ.insert({
        {QStringLiteral("TipoSacado"), pessoa(sac.Pessoa)},
        {QStringLiteral("Endereco"), (sac.Numero.isEmpty() ? sac.Logradouro : sac.Logradouro + QStringLiteral(", ") + sac.Numero).trimmed()},
        {QStringLiteral("TipoAvalista"), semAvalista ? QStringLiteral("0") : pessoa(sac.SacadoAvalista.Pessoa)},
    });
    segmentos << q.write(valoresQ);
    // PercentualMulta holds the fine in both forms; MultaValorFixo says whether it is an amount
    // (code 1) or a percentage (code 2). When the segment is written for its messages alone, code
    // and date are 0.
    const bool multa = t.PercentualMulta > 0;
    if (multa || !t.Mensagem.isEmpty()) {
        CnabValues v = inicio();
        v.insert({
            {QStringLiteral("CodigoMulta"), !multa ? QStringLiteral("0") : t.MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2")},
            {QStringLiteral("DataMulta"), multa ? ddmmaaaa(t.DataMulta) : QStringLiteral("0")},
            {QStringLiteral("Multa"), escalado(t.PercentualMulta)},
            {QStringLiteral("Mensagem"), MontarMensagens(t, 1)},
        });
        segmentos << r.write(v);
    }
    // The threshold matches what segment R carries: two message lines fit there, and the third
    // makes this segment necessary. Changing one side without the other would lose or repeat
    // lines.
    if (t.Mensagem.size() > 2) {
        CnabValues v = inicio();
        v.insert(QStringLiteral("Mensagem"), MontarMensagens(t, 2));
        segmentos << s.write(v);
    }
    return segmentos.join(QStringLiteral("\r\n"));
}

// Closes the batch and the file from the lines already written, not from counters kept along the
// way, so the list passed in must hold the whole file up to here.
QString TZUDaBancoBTGPactual::GerarRegistroTrailler240(const QStringList& remessa)
{
    static const CnabRecord lote(QStringLiteral("trailer de lote 240 BTG"), kTrailerLote, 240);
    static const CnabRecord arquivo(QStringLiteral("trailer de arquivo 240 BTG"), kTrailerArquivo, 240);
    const cnab240::ResumoLote resumo = cnab240::resumirLote(remessa);
    // Resets the state of the file being written, so the next one made with this object starts its
    // batch afresh. The totals were taken from the lines just before and are not touched.
    IniciarRemessa();
    return cnab240::escreverTrailers(lote, arquivo, Numero, resumo);
}

} // namespace kiv::finance::boleto
