// Banese CNAB 240: headers, segments P, Q and R and the return reader; the trailers are the
// generic ones, counted from the lines written.

#include "TZUDaBancoBanese.h"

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

// Each row gives a starting position counted from 1, a length, a filling rule and either a
// constant or the name of a value. Rows must touch: a field at 33 with length 20 is followed by
// one at 53. The names must match the keys that GerarRegistroHeader240 inserts.
constexpr std::array kHeaderArquivo{
    CnabField{1, 8, F::NumericConst, "04700000"},
    CnabField{9, 9, F::AlphaConst, ""},
    CnabField{18, 1, F::Numeric, "TipoInscricao"},
    CnabField{19, 14, F::ZeroText, "CNPJCPF"},
    CnabField{33, 20, F::ZeroText, "Convenio"},
    CnabField{53, 5, F::Numeric, "Agencia"},
    CnabField{58, 1, F::ZeroText, "AgenciaDigito"},
    CnabField{59, 12, F::ZeroText, "Conta"},
    CnabField{71, 1, F::ZeroText, "ContaDigito"},
    CnabField{72, 1, F::AlphaConst, ""},
    CnabField{73, 30, F::Alpha, "Nome"},
    CnabField{103, 30, F::AlphaConst, "BANESE"},
    CnabField{133, 10, F::AlphaConst, ""},
    CnabField{143, 1, F::NumericConst, "1"},
    CnabField{144, 8, F::Numeric, "Data"},
    CnabField{152, 6, F::Numeric, "Hora"},
    CnabField{158, 6, F::Numeric, "NumeroRemessa"},
    CnabField{164, 8, F::NumericConst, "10100000"},
    CnabField{172, 20, F::AlphaConst, ""},
    CnabField{192, 20, F::BlankPadded, "Ambiente"},
    CnabField{212, 29, F::AlphaConst, ""},
};
// Checked at compile time, so a row moved or resized without adjusting its neighbours does not
// build.
static_assert(checkCnabLayout(kHeaderArquivo, 240).check == CnabLayoutCheck::Ok);

// The document takes 15 positions here and 14 in the file header, so the fields from Convenio to
// Nome start one position later. Names are shared with that table on purpose, as one set of values
// fills both.
constexpr std::array kHeaderLote{
    CnabField{1, 8, F::NumericConst, "04700011"},
    CnabField{9, 8, F::AlphaConst, "R01  060"},
    CnabField{17, 1, F::AlphaConst, ""},
    CnabField{18, 1, F::Numeric, "TipoInscricao"},
    CnabField{19, 15, F::ZeroText, "CNPJCPF"},
    CnabField{34, 20, F::ZeroText, "Convenio"},
    CnabField{54, 5, F::Numeric, "Agencia"},
    CnabField{59, 1, F::ZeroText, "AgenciaDigito"},
    CnabField{60, 12, F::ZeroText, "Conta"},
    CnabField{72, 1, F::ZeroText, "ContaDigito"},
    CnabField{73, 1, F::AlphaConst, ""},
    CnabField{74, 30, F::BlankPadded, "Nome"},
    CnabField{104, 80, F::AlphaConst, ""},
    CnabField{184, 8, F::Numeric, "NumeroRemessa"},
    CnabField{192, 8, F::Numeric, "Data"},
    CnabField{200, 8, F::NumericConst, "00000000"},
    CnabField{208, 33, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kHeaderLote, 240).check == CnabLayoutCheck::Ok);

// The first 17 positions, equal in the three segments except for the letter. It is a macro because
// the rows have to be spliced into array initialisers, and it is undefined after the last segment.
// Registro and Movimento must be among the values of each line.
#define KIV_BANESE240_INICIO(letra)                                                                \
    CnabField{1, 8, F::NumericConst, "04700013"}, CnabField{9, 5, F::Numeric, "Registro"},        \
        CnabField{14, 1, F::AlphaConst, letra}, CnabField{15, 1, F::AlphaConst, ""},              \
        CnabField{16, 2, F::Numeric, "Movimento"}

// Positions 58 to 62, 101 to 105 and 228 to 240 are constants, so nothing in the title changes
// them. NossoNumero has 20 positions for the nine characters that MontarCampoNossoNumero returns.
constexpr std::array kSegmentoP{
    KIV_BANESE240_INICIO("P"),
    CnabField{18, 5, F::Numeric, "Agencia"},
    CnabField{23, 1, F::ZeroText, "AgenciaDigito"},
    CnabField{24, 12, F::ZeroText, "Conta"},
    CnabField{36, 1, F::ZeroText, "ContaDigito"},
    CnabField{37, 1, F::AlphaConst, ""},
    CnabField{38, 20, F::Numeric, "NossoNumero"},
    CnabField{58, 5, F::NumericConst, "11122"},
    CnabField{63, 15, F::Alpha, "NumeroDocumento"},
    CnabField{78, 8, F::Numeric, "Vencimento"},
    CnabField{86, 15, F::Numeric, "Valor"},
    CnabField{101, 5, F::NumericConst, "00000"},
    CnabField{106, 1, F::AlphaConst, ""},
    CnabField{107, 2, F::Alpha, "Especie"},
    CnabField{109, 1, F::Alpha, "Aceite"},
    CnabField{110, 8, F::Numeric, "DataDocumento"},
    CnabField{118, 1, F::Numeric, "CodigoJuros"},
    CnabField{119, 8, F::Numeric, "DataJuros"},
    CnabField{127, 15, F::Numeric, "Juros"},
    CnabField{142, 1, F::Numeric, "CodigoDesconto"},
    CnabField{143, 8, F::Numeric, "DataDesconto"},
    CnabField{151, 15, F::Numeric, "Desconto"},
    CnabField{166, 15, F::Numeric, "IOF"},
    CnabField{181, 15, F::Numeric, "Abatimento"},
    CnabField{196, 25, F::ZeroText, "SeuNumero"},
    CnabField{221, 1, F::Numeric, "CodigoProtesto"},
    CnabField{222, 2, F::Numeric, "DiasProtesto"},
    CnabField{224, 1, F::Numeric, "CodigoBaixa"},
    CnabField{225, 3, F::Numeric, "DiasBaixa"},
    CnabField{228, 12, F::NumericConst, "090000000000"},
    CnabField{240, 1, F::AlphaConst, "1"},
};
static_assert(checkCnabLayout(kSegmentoP, 240).check == CnabLayoutCheck::Ok);

// Payer and guarantor come from the shared pieces, here with blank-padded text. They must fill
// positions 18 to 209 exactly, between the common start and the constants at 210, which the check
// below confirms.
constexpr auto kSegmentoQ = cnab::juntarCampos(
    std::array{
        KIV_BANESE240_INICIO("Q"),
    },
    cnab240::sacadoSegmentoQ(F::BlankPadded),
    cnab240::avalistaSegmentoQ(F::BlankPadded),
    std::array{
        CnabField{210, 23, F::NumericConst, "00000000000000000000000"},
        CnabField{233, 8, F::AlphaConst, ""},
    });
static_assert(checkCnabLayout(kSegmentoQ, 240).check == CnabLayoutCheck::Ok);

// Of this segment the bank gets just the fine, in positions 66 to 89; the remainder after the
// common start is constant.
constexpr std::array kSegmentoR{
    KIV_BANESE240_INICIO("R"),
    CnabField{18, 48, F::NumericConst, "000000000000000000000000000000000000000000000000"},
    CnabField{66, 1, F::Numeric, "CodigoMulta"},
    CnabField{67, 8, F::Numeric, "DataMulta"},
    CnabField{75, 15, F::Numeric, "Multa"},
    CnabField{90, 110, F::AlphaConst, ""},
    CnabField{200, 29, F::NumericConst, "00000000000000000000000000000"},
    CnabField{229, 2, F::AlphaConst, ""},
    CnabField{231, 1, F::NumericConst, "0"},
    CnabField{232, 9, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoR, 240).check == CnabLayoutCheck::Ok);
#undef KIV_BANESE240_INICIO

// Replaces an empty digit alone. A digit given as a blank is passed on as it is.
QString ouZero(const QString& digito) { return digito.isEmpty() ? QStringLiteral("0") : digito; }

// What every record of the beneficiary repeats: agency, account and their digits.
CnabValues contaDoCedente(const TZUDaCedente& c)
{
    // The keys are the field names used by both headers and by segment P. The agency goes into a
    // numeric field, hence digits alone, while the account is passed as stored and its field pads
    // it with zeros.
    return {{QStringLiteral("Agencia"), digitosDe(c.Agencia())},
            {QStringLiteral("AgenciaDigito"), ouZero(c.AgenciaDigito)},
            {QStringLiteral("Conta"), c.Conta()},
            {QStringLiteral("ContaDigito"), ouZero(c.ContaDigito)}};
}

// ddmmyy made of three pieces of a return line; zeros are no date.
QDate dataPartes(const QString& linha, int dia, int mes, int ano, int numeroLinha, QStringList& erros)
{
    // Positions count from 1, as in the layouts, and mid counts from 0. The year's position is
    // that of its last two digits: a date 05032024 starting at 192 is read at 192, 194 and 198 and
    // becomes 050324.
    const CnabValues v{{QStringLiteral("Data"), linha.mid(dia - 1, 2) + linha.mid(mes - 1, 2) + linha.mid(ano - 1, 2)}};
    return LeitorCamposCnab(v, numeroLinha, erros).data("Data");
}

} // namespace

// Writes the file header and the batch header as one text with a line break between them and none
// at the end.
QString TZUDaBancoBanese::GerarRegistroHeader240(int numeroRemessa)
{
    static const CnabRecord arquivo(QStringLiteral("header de arquivo 240 Banese"), kHeaderArquivo, 240);
    static const CnabRecord lote(QStringLiteral("header de lote 240 Banese"), kHeaderLote, 240);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    // The clock is read once, so the date in both headers and the time in the first belong to the
    // same moment even around midnight.
    const QDateTime agora = b.Relogio();
    CnabValues comum = contaDoCedente(c);
    comum.insert({
        {QStringLiteral("TipoInscricao"), DefineTipoInscricao()},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(c.CNPJCPF())},
        {QStringLiteral("Convenio"), c.Convenio},
        {QStringLiteral("Nome"), c.Nome},
        {QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa)},
        {QStringLiteral("Data"), ddmmaaaa(agora.date())},
    });
    // The file header works on a copy, because the time and the environment have no field in the
    // batch header.
    CnabValues h = comum;
    h.insert(QStringLiteral("Hora"), agora.time().toString(QStringLiteral("HHmmss")));
    // The test flag of the boleto component changes this text; a production file must be made with
    // the flag off.
    h.insert(QStringLiteral("Ambiente"), b.Homologacao ? QStringLiteral("REMESSA-TESTE") : QStringLiteral("REMESSA-PRODUCAO"));
    return arquivo.write(h) + QStringLiteral("\r\n") + lote.write(comum);
}

// Returns three lines for each title, in the order P, Q, R. The last is written even without a
// fine, with code, date and amount at 0, so a title always takes three record numbers.
QString TZUDaBancoBanese::GerarRegistroTransacao240(const TZUDaTitulo& t)
{
    static const CnabRecord segP(QStringLiteral("segmento P 240 Banese"), kSegmentoP, 240);
    static const CnabRecord segQ(QStringLiteral("segmento Q 240 Banese"), kSegmentoQ, 240);
    static const CnabRecord segR(QStringLiteral("segmento R 240 Banese"), kSegmentoR, 240);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    const TZUDaSacadoAvalista& g = s.SacadoAvalista;
    const QDate venc = t.Vencimento();
    // Computed once because the three segments of a title must carry the same movement.
    const QString movimento = codigoMovimento(t.OcorrenciaOriginal.Tipo);
    const bool juros = t.ValorMoraJuros > 0;
    const bool desconto = t.ValorDesconto > platform::Decimal(0);
    const bool protesto = t.DataProtesto().isValid() && t.DiasDeProtesto() > 0;
    // A write-off on or before the due date is treated as none, and the days then fall back to 60.
    // Due 10 May with write-off on 9 June gives 30.
    const bool baixa = t.DataBaixa.isValid() && venc.isValid() && t.DataBaixa > venc;
    // Used for the write-off code alone: a protest after the due date with no valid write-off
    // gives 2, and the other combinations give 1. The protest code itself depends on the test
    // above, by number of days.
    const bool protestoDepois = t.DataProtesto().isValid() && venc.isValid() && t.DataProtesto() > venc;
    const bool multa = t.PercentualMulta > 0;
    // The first character of the title's own code wins. Without one, an interest amount gives 1
    // and its absence 3, in which case date and amount are sent as 0.
    QString codigoJuros = t.CodigoMora.left(1);
    if (codigoJuros.isEmpty())
        codigoJuros = juros ? QStringLiteral("1") : QStringLiteral("3");

    // Starts from the agency and account shared with the headers. The record number is left out on
    // purpose and is added just before writing.
    CnabValues p = contaDoCedente(c);
    p.insert({
        {QStringLiteral("Movimento"), movimento},
        // The number as the bank prints it: its last eight digits and the digit.
        {QStringLiteral("NossoNumero"), MontarCampoNossoNumero(t)},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaaaa(venc)},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Especie"), DefineEspecieDoc(t)},
        {QStringLiteral("Aceite"), DefineAceite(t)},
        {QStringLiteral("DataDocumento"), ddmmaaaa(t.DataDocumento)},
        {QStringLiteral("CodigoJuros"), codigoJuros},
        {QStringLiteral("DataJuros"), juros ? ddmmaaaa(t.DataMoraJuros) : QStringLiteral("0")},
        {QStringLiteral("Juros"), juros ? escalado(t.ValorMoraJuros) : QStringLiteral("0")},
        {QStringLiteral("CodigoDesconto"), desconto ? QStringLiteral("1") : QStringLiteral("0")},
        // A discount without a date has no date, not the calendar's day zero.
        {QStringLiteral("DataDesconto"), desconto ? ddmmaaaa(t.DataDesconto) : QStringLiteral("0")},
        {QStringLiteral("Desconto"), desconto ? centavos(t.ValorDesconto) : QStringLiteral("0")},
        {QStringLiteral("IOF"), centavos(t.ValorIOF)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("SeuNumero"), t.SeuNumero.isEmpty() ? t.NumeroDocumento : t.SeuNumero},
        {QStringLiteral("CodigoProtesto"), protesto ? QStringLiteral("1") : QStringLiteral("3")},
        {QStringLiteral("DiasProtesto"), protesto ? QString::number(t.DiasDeProtesto()) : QStringLiteral("0")},
        {QStringLiteral("CodigoBaixa"), protestoDepois && !baixa ? QStringLiteral("2") : QStringLiteral("1")},
        {QStringLiteral("DiasBaixa"), baixa ? QString::number(venc.daysTo(t.DataBaixa)) : QStringLiteral("60")},
    });
    // The payer's values are built first and the guarantor's added to the same set, since both
    // people share one segment.
    const CnabValues q = cnab240::valoresAvalistaQ(g, cnab240::valoresSacadoQ(s, {{QStringLiteral("Movimento"), movimento}}));
    // A fine without a date starts the day after the due date: due on 10 May, it applies from 11
    // May. MultaValorFixo decides whether PercentualMulta is sent as an amount (1) or a percentage
    // (2).
    const CnabValues r{
        {QStringLiteral("Movimento"), movimento},
        {QStringLiteral("CodigoMulta"), !multa ? QStringLiteral("0") : t.MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2")},
        {QStringLiteral("DataMulta"), !multa ? QStringLiteral("0") : ddmmaaaa(t.DataMulta.isValid() ? t.DataMulta : venc.addDays(1))},
        {QStringLiteral("Multa"), multa ? escalado(t.PercentualMulta) : QStringLiteral("0")},
    };
    // Each segment its own number in the batch, so titles never share one.
    const auto numerado = [this](CnabValues v) {
        // Each call takes a new number, so it belongs to a line that is certain to be written. The
        // set is received by value, which leaves the caller's one unnumbered.
        v.insert(QStringLiteral("Registro"), QString::number(proximoRegistroLote()));
        return v;
    };
    // P and Q are written to variables first because C++ does not fix the order in which the
    // operands of one long sum are evaluated. Three calls in a single expression could give R a
    // lower number than P.
    const QString linhaP = segP.write(numerado(p));
    const QString linhaQ = segQ.write(numerado(q));
    return linhaP + QStringLiteral("\r\n") + linhaQ + QStringLiteral("\r\n") + segR.write(numerado(r));
}

// Reads a return file into the boleto component, replacing its titles. A file of another bank, or
// one without a second line, stops with an exception; fields that cannot be read are noted in
// ErrosRetorno with their line and reading goes on. A T segment opens a title, and the U and W
// segments after it complete that same title, so the order of lines matters.
void TZUDaBancoBanese::LerRetorno240(const QStringList& retorno)
{
    static const CnabRecord segU(QStringLiteral("segmento U de retorno Banese"), cnab240::kSegmentoURetorno, 240);
    TZUDaBoleto& b = boleto();
    TZUDaCedente& c = b.Cedente();
    // The empty list is tested first, as at(0) on it would be out of range. The size test that
    // follows protects at(1) in the same way.
    if (retorno.isEmpty() || retorno.at(0).left(3) != QLatin1String("047"))
        throw EZUDaBoleto(QStringLiteral("%1 não é um arquivo de retorno do %2").arg(b.NomeArqRetorno, Nome));
    if (retorno.size() < 2)
        throw EZUDaBoleto(QStringLiteral("%1 não tem registros de detalhe").arg(b.NomeArqRetorno));
    const QString& h = retorno.at(0);
    // Short lines are filled with blanks to 240 characters, so fixed positions can be read even if
    // trailing blanks were stripped from the file.
    const QString lote = retorno.at(1).leftJustified(240);
    // The offsets from here on count from 0: the name at mid(72, 30) is position 73 of the record.
    const QString nome = h.mid(72, 30).trimmed();
    const QString agencia = h.mid(52, 5).trimmed();
    const QString conta = h.mid(58, 5).trimmed();
    const QString contaDigito = h.mid(63, 1);
    const CnabValues cabecalho{{QStringLiteral("NumeroArquivo"), h.mid(157, 6)}};
    // A file number that cannot be read becomes 0 and does not stop the reading.
    b.NumeroArquivo = int(LeitorCamposCnab(cabecalho, 1, b.ErrosRetorno).inteiro("NumeroArquivo").value_or(0));
    b.DataArquivo = dataPartes(lote, 192, 194, 198, 2, b.ErrosRetorno);
    b.DataCreditoLanc = dataPartes(lote, 200, 202, 206, 2, b.ErrosRetorno);
    // Both cuts end at position 33: a company's document is the last 14 of the 15 positions, a
    // person's the last 11. The type comes from the beneficiary as set up before the reading, not
    // from the file.
    const QString documento = c.TipoInscricao == TZUDaPessoa::pJuridica ? ultimos(lote.mid(18, 15).trimmed(), 14)
                                                                        : ultimos(lote.mid(22, 11).trimmed(), 11);
    (void)ValidarDadosRetorno(agencia, conta + contaDigito, documento, true);
    // With this option the beneficiary's data are overwritten by those of the file, after the
    // check above has compared them. The beneficiary code becomes the account followed by its
    // digit.
    if (b.LeCedenteRetorno) {
        c.Nome = nome;
        c.setCNPJCPF(documento);
        c.setAgencia(agencia);
        c.AgenciaDigito = QStringLiteral("0");
        c.setConta(conta);
        c.ContaDigito = contaDigito;
        c.CodigoCedente = conta + contaDigito;
        c.TipoInscricao = platform::longOrZero(lote.mid(17, 1)) == 1 ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
    }

    // The earlier titles are dropped after the checks on the file, so a file refused by them
    // leaves the list as it was.
    b.ListadeBoletos().Clear();
    // Points at the title of the latest T segment, which lives in the list. It is null until the
    // first one, so a U or W that comes earlier is skipped.
    TZUDaTitulo* atual = nullptr;
    // Skips the first line, the file header, and the last, taken as the file trailer. The batch
    // header and trailer pass through the loop and are ignored unless position 14 holds one of the
    // letters handled.
    for (int i = 1; i < retorno.size() - 1; ++i) {
        // Filling the line also matters for at(13), which needs that character to exist, unlike
        // mid.
        const QString linha = retorno.at(i).leftJustified(240);
        const int numeroLinha = i + 1;
        const QChar segmento = linha.at(13);
        if (segmento == u'T') {
            // The numeric pieces go through the field reader, which ties any error to this line.
            // Text fields are cut straight from the line further down.
            const CnabValues v{{QStringLiteral("Ocorrencia"), linha.mid(15, 2)},
                               {QStringLiteral("ValorDocumento"), linha.mid(81, 15)},
                               {QStringLiteral("ValorDespesaCobranca"), linha.mid(198, 15)},
                               {QStringLiteral("Banco"), linha.mid(96, 3)},
                               {QStringLiteral("Canal"), linha.mid(213, 2)},
                               {QStringLiteral("Forma"), linha.mid(215, 2)}};
            const LeitorCamposCnab l(v, numeroLinha, b.ErrosRetorno);
            TZUDaTitulo& t = b.CriarTituloNaLista();
            atual = &t;
            t.SeuNumero = linha.mid(105, 25).trimmed();
            t.NumeroDocumento = linha.mid(58, 11);
            const int ocorrencia = l.codigo("Ocorrencia");
            // The lookup depends on the layout set in the component, so codes 29, 33, 34 and 35
            // are recognised just when that is 240; otherwise they count as other occurrences.
            t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(ocorrencia);
            t.Sacado.NomeSacado = linha.mid(148, 40);
            // The due date is set just when the line holds a real one; zeros leave the new title's
            // date alone.
            if (const QDate d = dataPartes(linha, 74, 76, 80, numeroLinha, b.ErrosRetorno); d.isValid())
                t.setVencimento(d);
            t.setValorDocumento(l.valor("ValorDocumento"));
            t.ValorDespesaCobranca = l.valor("ValorDespesaCobranca");
            // Zeros in front do not change the number: only a longer number is refused.
            QString nossoNumero = digitosDe(linha.mid(41, 15));
            // Stops at nine characters, so zeros within them stay: 000000001234567 becomes
            // 001234567. It also stops at the first other digit, leaving a longer number whole for
            // setNossoNumero to judge.
            while (nossoNumero.size() > TamanhoMaximoNossoNum && nossoNumero.startsWith(QLatin1Char('0')))
                nossoNumero.remove(0, 1);
            t.setNossoNumero(nossoNumero);
            t.setCarteira(linha.mid(39, 2));
            // Positions 214 and 215 have two meanings. For these three occurrences they are the
            // payment channel; for entries and refusals, handled below, the same characters are a
            // reason code.
            if (ocorrencia == 6 || ocorrencia == 9 || ocorrencia == 17) {
                t.CodigoLiquidacao = linha.mid(213, 2);
                t.CodigoLiquidacaoDescricao = CodigoLiquidacao_Descricao(int(l.inteiro("Canal").value_or(0)));
                const qlonglong forma = platform::longOrZero(linha.mid(215, 2));
                // Payment forms other than 1 and 2 leave the text empty.
                t.Liquidacao.FormaPagto = forma == 1 ? QStringLiteral("Dinheiro") : forma == 2 ? QStringLiteral("Cheque") : QString();
            }
            // True for an empty text as well as for one of zeros, since 0 zeros in 0 characters
            // also match. The bank's number then stands in for both references, so this has to
            // come after setNossoNumero.
            if (t.SeuNumero.count(QLatin1Char('0')) == t.SeuNumero.size()) {
                t.SeuNumero = t.NossoNumero;
                t.NumeroDocumento = t.NossoNumero;
            }
            if (ocorrencia == 2 || ocorrencia == 3 || ocorrencia == 26 || ocorrencia == 30) {
                // Zero or an unreadable value means there is no reason. Code and description are
                // added together, which keeps the two lists matched by index.
                if (const int motivo = int(l.inteiro("Canal").value_or(0)); motivo != 0) {
                    t.MotivoRejeicaoComando << QString::number(motivo);
                    t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo);
                }
            }
            // The default of -1 keeps an unreadable bank apart from 000, which is recorded as 104.
            const int banco = int(l.inteiro("Banco").value_or(-1));
            t.Liquidacao.Banco = banco == 0 ? 104 : banco;
            t.Liquidacao.Agencia = linha.mid(99, 5);
            t.Liquidacao.Origem.clear();
        } else if (segmento == u'U' && atual) {
            // Two stages of errors: cutting the line by its layout gives the first, added here,
            // and converting the values below may add more for the same line.
            const CnabRecord::Read r = segU.read(linha);
            b.ErrosRetorno << r.errors;
            const LeitorCamposCnab l(r.values, numeroLinha, b.ErrosRetorno);
            cnab240::lerValoresSegmentoU(l, *atual);
            // A date missing from the segment does not erase one the title already has; the credit
            // date follows the same rule.
            if (const QDate d = l.data("DataOcorrencia"); d.isValid())
                atual->DataOcorrencia = d;
            if (const QDate d = l.data("DataCredito"); d.isValid())
                atual->DataCredito = d;
        } else if (segmento == u'W' && atual) {
            // The occurrence is read from this line rather than taken from the title, because the
            // reason's text is looked up under it.
            const CnabValues v{{QStringLiteral("Ocorrencia"), linha.mid(15, 2)}, {QStringLiteral("Motivo"), linha.mid(28, 2)}};
            const LeitorCamposCnab l(v, numeroLinha, b.ErrosRetorno);
            // The reason is kept as its two characters, so 05 stays 05, whereas the T segment
            // stores it as a number, 5. Reasons are added to those already on the title.
            atual->MotivoRejeicaoComando << linha.mid(28, 2);
            atual->DescricaoMotivoRejeicaoComando
                << CodMotivoRejeicaoToDescricao(CodOcorrenciaToTipo(int(l.inteiro("Ocorrencia").value_or(0))), int(l.inteiro("Motivo").value_or(0)));
        }
    }
}

} // namespace kiv::finance::boleto
