// Caixa (SIGCB) CNAB 400: header, detail, message record and the return reader; the trailer is the
// generic one.

#include "TZUDaBancoCaixa.h"

#include "TipoDocumentoCnab_p.h"

#include "RemessaCaixa400_p.h"
#include "RetornoCaixa400_p.h"

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using F = CnabFill;
using O = TZUDaTipoOcorrencia;
using platform::Decimal;

// Lays out the CNAB 400 records as tables of position, width, fill and value, fills them from the
// boleto data and reads the bank's return file. In the constant fills the last item is the text
// itself; in the others it is the key looked up in the values given to the record. The remittance
// list ties the writers together: a record's sequence number comes from the list's size, so the
// header goes in first and titles follow in order. The return reader turns detail lines into
// titles in a freshly cleared list.
constexpr std::array kHeader{
    CnabField{1, 11, F::AlphaConst, "01REMESSA01"},
    CnabField{12, 15, F::AlphaConst, "COBRANCA"},
    CnabField{27, 4, F::Alpha, "Agencia"},
    CnabField{31, 7, F::Alpha, "Codigo"},
    CnabField{38, 9, F::AlphaConst, ""},
    CnabField{47, 30, F::Alpha, "Nome"},
    CnabField{77, 3, F::NumericConst, "104"},
    CnabField{80, 15, F::AlphaConst, "C ECON FEDERAL"},
    CnabField{95, 6, F::Numeric, "Data"},
    CnabField{101, 3, F::Alpha, "Versao"},
    CnabField{104, 286, F::AlphaConst, ""},
    CnabField{390, 5, F::Numeric, "NumeroRemessa"},
    CnabField{395, 6, F::NumericConst, "000001"},
};
// Checked while compiling, so a field moved or widened without adjusting its neighbours stops the
// build. Here the last field starts at 395 and is 6 wide, ending exactly at 400.
static_assert(checkCnabLayout(kHeader, 400).check == CnabLayoutCheck::Ok);

// The values come from two places: the map returned by caixa400::valoresTitulo and the keys that
// GerarRegistroTransacao400 inserts into it. A key renamed here must be renamed where it is
// filled.
constexpr std::array kDetalhe{
    CnabField{1, 1, F::NumericConst, "1"},
    CnabField{2, 2, F::Numeric, "TipoInscricao"},
    CnabField{4, 14, F::ZeroText, "CNPJCPF"},
    CnabField{18, 10, F::Numeric, "Identificacao"},
    CnabField{28, 2, F::Numeric, "Emissao"},
    CnabField{30, 2, F::NumericConst, "00"},
    CnabField{32, 25, F::Alpha, "SeuNumero"},
    CnabField{57, 2, F::Numeric, "Modalidade"},
    CnabField{59, 15, F::Numeric, "NossoNumero"},
    CnabField{74, 3, F::AlphaConst, ""},
    CnabField{77, 1, F::Alpha, "CodigoMora"},
    CnabField{78, 6, F::Numeric, "DataMora"},
    CnabField{84, 1, F::Numeric, "CodigoDesconto"},
    CnabField{85, 22, F::AlphaConst, ""},
    CnabField{107, 2, F::NumericConst, "01"},
    CnabField{109, 2, F::Numeric, "Ocorrencia"},
    CnabField{111, 10, F::Alpha, "NumeroDocumento"},
    CnabField{121, 6, F::Numeric, "Vencimento"},
    CnabField{127, 13, F::Numeric, "Valor"},
    CnabField{140, 3, F::NumericConst, "104"},
    CnabField{143, 5, F::NumericConst, "00000"},
    CnabField{148, 2, F::Numeric, "Especie"},
    CnabField{150, 1, F::Alpha, "Aceite"},
    CnabField{151, 6, F::Numeric, "DataDocumento"},
    CnabField{157, 2, F::ZeroText, "Instrucao1"},
    CnabField{159, 2, F::NumericConst, "00"},
    CnabField{161, 13, F::Numeric, "Mora"},
    CnabField{174, 6, F::Numeric, "DataDesconto"},
    CnabField{180, 13, F::Numeric, "Desconto"},
    CnabField{193, 13, F::Numeric, "IOF"},
    CnabField{206, 13, F::Numeric, "Abatimento"},
    CnabField{219, 2, F::Numeric, "TipoSacado"},
    CnabField{221, 14, F::ZeroText, "CNPJCPFSacado"},
    CnabField{235, 40, F::Alpha, "Nome"},
    CnabField{275, 40, F::Alpha, "Endereco"},
    CnabField{315, 12, F::Alpha, "Bairro"},
    CnabField{327, 8, F::Numeric, "CEP"},
    CnabField{335, 15, F::Alpha, "Cidade"},
    CnabField{350, 2, F::Alpha, "UF"},
    CnabField{352, 6, F::Numeric, "DataMulta"},
    CnabField{358, 10, F::Numeric, "Multa"},
    CnabField{368, 22, F::Alpha, "Avalista"},
    CnabField{390, 2, F::ZeroText, "Instrucao3"},
    CnabField{392, 2, F::Numeric, "Dias"},
    CnabField{394, 1, F::NumericConst, "1"},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kDetalhe, 400).check == CnabLayoutCheck::Ok);

// Follows the detail of the same title and repeats its Modalidade, NossoNumero and Ocorrencia.
// Mensagem is 240 wide because it takes six lines of 40 characters, from position 143 to 382.
constexpr std::array kMensagem{
    CnabField{1, 1, F::NumericConst, "2"},
    CnabField{2, 2, F::Numeric, "TipoInscricao"},
    CnabField{4, 14, F::ZeroText, "CNPJCPF"},
    CnabField{18, 4, F::Numeric, "Agencia"},
    CnabField{22, 7, F::Alpha, "Codigo"},
    CnabField{29, 28, F::AlphaConst, ""},
    CnabField{57, 2, F::Numeric, "Modalidade"},
    CnabField{59, 15, F::Numeric, "NossoNumero"},
    CnabField{74, 33, F::AlphaConst, ""},
    CnabField{107, 2, F::NumericConst, "01"},
    CnabField{109, 2, F::Numeric, "Ocorrencia"},
    CnabField{111, 29, F::AlphaConst, ""},
    CnabField{140, 3, F::NumericConst, "104"},
    CnabField{143, 240, F::Alpha, "Mensagem"},
    CnabField{383, 12, F::AlphaConst, ""},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kMensagem, 400).check == CnabLayoutCheck::Ok);


// Any type without a case here goes out as "01", so a new kind of change needs its own case or it
// will be sent under that code.
QString ocorrencia400(TZUDaTipoOcorrencia tipo)
{
    switch (tipo) {
    case O::toRemessaBaixar: return QStringLiteral("02");
    case O::toRemessaConcederAbatimento: return QStringLiteral("03");
    case O::toRemessaCancelarAbatimento: return QStringLiteral("04");
    case O::toRemessaAlterarVencimento: return QStringLiteral("05");
    case O::toRemessaAlterarUsoEmpresa: return QStringLiteral("06");
    case O::toRemessaAlterarPrazoProtesto: return QStringLiteral("07");
    case O::toRemessaAlterarPrazoDevolucao: return QStringLiteral("08");
    case O::toRemessaAlterarOutrosDados: return QStringLiteral("09");
    case O::toRemessaAlterarDadosEmissaoBloqueto: return QStringLiteral("10");
    case O::toRemessaAlterarProtestoDevolucao: return QStringLiteral("11");
    case O::toRemessaAlterarDevolucaoProtesto: return QStringLiteral("12");
    case O::toRemessaAlterarValorTitulo: return QStringLiteral("13");
    default: return QStringLiteral("01");
    }
}

// "DM" gives "01" and "LC" gives "06"; an abbreviation that is not in the table gives "00".
QString especie400(const QString& e)
{
    static constexpr cnab::EspecieCodigo kEspecies[] = {{"DM", "01"}, {"NP", "02"}, {"DS", "03"}, {"NS", "05"}, {"LC", "06"}, {"OU", "09"}};
    return cnab::codigoDaEspecie(kEspecies, e, cnab::Sigla::Aparada, {.codigo = "00"});
}

// Whatever is not a natural person counts as a company, pOutras included.
QString tipoInscricao(const TZUDaCedente& c)
{
    return c.TipoInscricao == TZUDaPessoa::pFisica ? QStringLiteral("01") : QStringLiteral("02");
}

// The interest code: "1" by the day, "3" a monthly rate, "5" none.
QString codigoMora400(const TZUDaTitulo& t)
{
    // Tested first, so a title without interest gets "5" whatever codes it carries.
    if (t.ValorMoraJuros <= 0)
        return QStringLiteral("5");
    // The numbering differs from the title's own: its "2" becomes "3" here. CodigoMoraJuros counts
    // only when CodigoMora is empty, so a title with CodigoMora "1" and cjTaxaMensal still gets
    // "1".
    if (t.CodigoMora == QLatin1String("2") || (t.CodigoMora.isEmpty() && t.CodigoMoraJuros == TZUDaCodigoJuros::cjTaxaMensal))
        return QStringLiteral("3");
    if (t.CodigoMora == QLatin1String("3"))
        return QStringLiteral("5");
    // The amount of positions 161-173 is by the day unless the title says otherwise.
    return QStringLiteral("1");
}

} // namespace

// Must be the first record of the list, because its sequence number is the constant 000001 and the
// titles count on from the list's size.
void TZUDaCaixaEconomica::GerarRegistroHeader400(int numeroRemessa, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("header 400 Caixa"), kHeader, 400);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    // Upper case is applied to the finished record, so constants and values are treated alike. The
    // version is "007" with a seven-digit code and blank otherwise.
    remessa << maiusculasAscii(registro.write({
        {QStringLiteral("Agencia"), ultimos(c.Agencia(), 4)},
        {QStringLiteral("Codigo"), CodigoBeneficiarioFormatado(c)},
        {QStringLiteral("Nome"), c.Nome},
        {QStringLiteral("Data"), ddmmaa(b.Relogio().date())},
        {QStringLiteral("Versao"), CodigoDeSeteDigitos() ? QStringLiteral("007") : QString()},
        {QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa)},
    }));
}

// Appends a detail record and, when the title has a message, a message record right after it. The
// list must already hold the header, and one entry must be one record, or the sequence numbers
// will be wrong.
void TZUDaCaixaEconomica::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    static const CnabRecord detalhe(QStringLiteral("detalhe 400 Caixa"), kDetalhe, 400);
    static const CnabRecord mensagem(QStringLiteral("mensagem 400 Caixa"), kMensagem, 400);
    const TZUDaCedente& c = cedente();
    const Decimal zero(0);
    const QDate venc = t.Vencimento();
    const QString modalidade = ModalidadeCarteira(t);
    const QString codigo = CodigoBeneficiarioFormatado(c);
    // With modality 11 the bank numbers the title.
    const QString nossoNumero = modalidade == QLatin1String("11") ? QStringLiteral("0") : digitosDe(t.NossoNumero);
    // Both forms fill the ten positions of the field: "000" plus the seven-digit code 1234567
    // gives 0001234567, while branch 1234 plus the six-digit code 123456 gives 1234123456.
    const QString identificacao = CodigoDeSeteDigitos() ? QStringLiteral("000") + codigo
                                                        : ultimos(digitosDe(c.Agencia()), 4) + codigo;
    const QString ocorrencia = ocorrencia400(t.OcorrenciaOriginal.Tipo);
    // Zeros stand for no date. The value is used again further down as the fine's date when the
    // title has none of its own.
    const QString dataMora = t.ValorMoraJuros > 0 && t.DataMoraJuros.isValid() ? ddmmaa(t.DataMoraJuros) : QStringLiteral("000000");
    QString codigoDesconto = QStringLiteral("0");
    // The discount type is looked at only when there is an amount; otherwise the code stays "0".
    // Types without a case of their own get "1".
    if (t.ValorDesconto > zero) {
        switch (t.TipoDesconto) {
        case TZUDaTipoDesconto::tdPercentualAteDataInformada: codigoDesconto = QStringLiteral("2"); break;
        case TZUDaTipoDesconto::tdValorAntecipacaoDiaCorrido: codigoDesconto = QStringLiteral("3"); break;
        case TZUDaTipoDesconto::tdValorAntecipacaoDiaUtil: codigoDesconto = QStringLiteral("4"); break;
        case TZUDaTipoDesconto::tdPercentualSobreValorNominalDiaCorrido: codigoDesconto = QStringLiteral("5"); break;
        case TZUDaTipoDesconto::tdPercentualSobreValorNominalDiaUtil: codigoDesconto = QStringLiteral("6"); break;
        default: codigoDesconto = QStringLiteral("1");
        }
    }
    const bool multa = t.PercentualMulta > 0;
    // A fixed fine is an amount already; otherwise it is the percentage of the face value.
    const Decimal valorMulta = !multa ? zero
        : t.MultaValorFixo           ? t.PercentualMulta
                                     : t.PercentualMulta * t.ValorDocumento() / Decimal(100);
    // The due date must be valid too, since the days below are counted from it. The strict
    // comparison keeps that count at 1 or more.
    const bool protesto = t.DataProtesto().isValid() && venc.isValid() && t.DataProtesto() > venc;
    const bool baixa = t.DataBaixa.isValid() && venc.isValid() && t.DataBaixa > venc;
    // Protest goes before write-off when both hold. Due on 10 March with protest on 15 March gives
    // 5; with neither date the field gets 99.
    const QString dias = protesto ? QString::number(venc.daysTo(t.DataProtesto()))
        : baixa                   ? QString::number(venc.daysTo(t.DataBaixa))
                                  : QStringLiteral("99");
    // The instruction the record carries; the title keeps its own.
    const QString instrucao1 = protesto ? QStringLiteral("01") : QStringLiteral("02");

    // With only the header in the list its size is 1, so the first detail gets number 2.
    CnabValues v = caixa400::valoresTitulo(t, especie400(t.EspecieDoc), int(remessa.size()) + 1);
    // The fine's date falls back in steps: the title's DataMulta, then the interest date, which is
    // itself zeros when there is none. Without a fine it is "0".
    v.insert({
        {QStringLiteral("TipoInscricao"), tipoInscricao(c)},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(c.CNPJCPF())},
        {QStringLiteral("Identificacao"), identificacao},
        {QStringLiteral("Emissao"), c.ResponEmissao == TZUDaResponEmissao::tbCliEmite ? QStringLiteral("20") : QStringLiteral("11")},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("Modalidade"), modalidade},
        {QStringLiteral("NossoNumero"), nossoNumero},
        {QStringLiteral("CodigoMora"), codigoMora400(t)},
        {QStringLiteral("DataMora"), dataMora},
        {QStringLiteral("CodigoDesconto"), codigoDesconto},
        {QStringLiteral("Ocorrencia"), ocorrencia},
        {QStringLiteral("Instrucao1"), instrucao1},
        {QStringLiteral("DataMulta"), !multa ? QStringLiteral("0") : t.DataMulta.isValid() ? ddmmaa(t.DataMulta) : dataMora},
        {QStringLiteral("Multa"), centavos(valorMulta)},
        {QStringLiteral("Instrucao3"), t.Instrucao3.trimmed()},
        {QStringLiteral("Dias"), dias},
    });
    // The records are collected apart from remessa, so an exception while writing the message does
    // not leave a detail without its companion in the list.
    QStringList registros{maiusculasAscii(detalhe.write(v))};
    if (!t.Mensagem.isEmpty()) {
        QString texto;
        // Goes over six lines even when there are fewer, as value(i) gives an empty string past
        // the end. Cutting and padding to 40 puts the second line at offset 40, the third at 80,
        // and makes 240 in all; further lines are dropped.
        for (int i = 0; i < 6; ++i)
            texto += t.Mensagem.value(i).left(40).leftJustified(40);
        // The number is the size plus 2 because the detail is not in remessa yet. With just the
        // header there, the detail is 2, this record is 3 and the next title starts at 4.
        registros << maiusculasAscii(mensagem.write({
            {QStringLiteral("TipoInscricao"), tipoInscricao(c)},
            {QStringLiteral("CNPJCPF"), letrasEDigitos(c.CNPJCPF())},
            {QStringLiteral("Agencia"), ultimos(digitosDe(c.Agencia()), 4)},
            {QStringLiteral("Codigo"), codigo},
            {QStringLiteral("Modalidade"), modalidade},
            {QStringLiteral("NossoNumero"), nossoNumero},
            {QStringLiteral("Ocorrencia"), ocorrencia},
            {QStringLiteral("Mensagem"), texto},
            {QStringLiteral("Sequencial"), QString::number(remessa.size() + 2)},
        }));
    }
    remessa << registros;
}

// Reads the header, compares it with our assignor, and only then replaces the title list. Bad
// fields are noted in ErrosRetorno.
void TZUDaCaixaEconomica::LerRetorno400(const QStringList& retorno)
{
    TZUDaBoleto& b = boleto();
    TZUDaCedente& c = b.Cedente();
    const QString& h = caixa400::cabecalho(b, retorno, Nome);
    // These offsets are the positions of kHeader less one: Nome at 47 is read from 46, Agencia at
    // 27 from 26 and Codigo at 31 from 30.
    const QString nome = h.mid(46, 30).trimmed();
    const QString agencia = h.mid(26, 4);
    const QString codigo = h.mid(30, 7).trimmed();
    CnabValues cabecalho{{QStringLiteral("Numero"), h.mid(389, 5)}, {QStringLiteral("Data"), h.mid(94, 6)}};
    const LeitorCamposCnab lh(cabecalho, 1, b.ErrosRetorno);
    b.NumeroArquivo = int(lh.inteiro("Numero").value_or(0));
    b.DataArquivo = lh.data("Data");
    // The document goes in empty, as none is read from this header. The call precedes the changes
    // to the assignor, so the comparison is still made with our own data.
    ValidarDadosRetorno(agencia, codigo, QString(), true);
    if (b.LeCedenteRetorno) {
        c.Nome = nome;
        c.setAgencia(agencia);
        c.CodigoCedente = codigo;
    }
    // Comes after the validation, so a file refused there does not cost the titles already in the
    // list.
    b.ListadeBoletos().Clear();
    // The callback receives a map already started for the line, adds three more fields to it and
    // then builds the reader on it.
    caixa400::lerDetalhes(retorno, [&](const QString& linha, int numeroLinha, CnabValues& v) {
        v.insert(QStringLiteral("Despesa"), linha.mid(175, 13));
        v.insert(QStringLiteral("Modalidade"), linha.mid(56, 2));
        v.insert(QStringLiteral("Motivo"), linha.mid(79, 2));
        const LeitorCamposCnab l(v, numeroLinha, b.ErrosRetorno);
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.SeuNumero = linha.mid(31, 25);
        t.NumeroDocumento = linha.mid(116, 10);
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(l.codigo("Ocorrencia"));
        t.DataOcorrencia = l.data("DataOcorrencia");
        t.setVencimento(l.data("Vencimento"));
        t.DataCredito = l.data("DataCredito");
        t.setValorDocumento(l.valor("ValorDocumento"));
        t.ValorDespesaCobranca = l.valor("Despesa");
        t.ValorIOF = l.valor("IOF");
        t.ValorAbatimento = l.valor("Abatimento");
        t.ValorDesconto = l.valor("Desconto");
        t.ValorRecebido = l.valor("Recebido");
        t.ValorMoraJuros = l.valor("Mora");
        t.ValorOutrosCreditos = l.valor("OutrosCreditos");
        const int modalidade = int(l.inteiro("Modalidade").value_or(0));
        // As in LerRetorno240, an unknown modality is recorded with its line number and the title
        // is kept, without stopping the rest of the file.
        try {
            t.Carteira = modalidade != 0 ? CarteiraDaModalidade(modalidade) : QString();
        } catch (const EZUDaBoleto& e) {
            b.ErrosRetorno << QStringLiteral("Linha %1: %2").arg(numeroLinha).arg(e.message());
        }
        // Taken as text, so leading zeros stay. Offset 58 is position 59, where kDetalhe writes
        // the same field.
        t.NossoNumero = linha.mid(58, 15);
        // Only refused titles get a reason, and reason 0 adds nothing. Number and text are added
        // together, so an entry in one list matches the entry at the same index in the other.
        if (t.OcorrenciaOriginal.Tipo == O::toRetornoRegistroRecusado) {
            const int motivo = int(l.inteiro("Motivo").value_or(0));
            if (motivo != 0) {
                t.MotivoRejeicaoComando << QString::number(motivo);
                t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo);
            }
        }
    });
}

} // namespace kiv::finance::boleto
