// Caixa (SICOB) CNAB 400: header, detail and the return reader; the trailer is the generic one.

#include "TZUDaBancoCaixaSicob.h"

#include "LayoutConvenio400_p.h"
#include "RemessaCaixa400_p.h"
#include "RetornoCaixa400_p.h"
#include "TipoDocumentoCnab_p.h"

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

// Rows hold the first column counted from 1, the width, the fill and a text. With the Const fills
// that text is the literal to write; with the others it is the key looked up in the values, so it
// must match the spelling used in GerarRegistroHeader400. The rows join without gaps: 1 plus 11
// gives 12, 12 plus 15 gives 27, and 395 plus 6 ends the line at column 400.
constexpr std::array kHeader{
    CnabField{1, 11, F::AlphaConst, "01REMESSA01"},
    CnabField{12, 15, F::AlphaConst, "COBRANCA"},
    CnabField{27, 16, F::Numeric, "Identificacao"},
    CnabField{43, 4, F::AlphaConst, ""},
    CnabField{47, 30, F::Alpha, "Nome"},
    CnabField{77, 3, F::NumericConst, "104"},
    CnabField{80, 15, F::AlphaConst, "C ECON FEDERAL"},
    CnabField{95, 6, F::Numeric, "Data"},
    CnabField{101, 289, F::AlphaConst, ""},
    CnabField{390, 5, F::Numeric, "NumeroRemessa"},
    CnabField{395, 6, F::NumericConst, "000001"},
};
// Compilation stops here unless the layout checks out against 400 columns, so widening one field
// means moving the start of those after it.
static_assert(checkCnabLayout(kHeader, 400).check == CnabLayoutCheck::Ok);

// GerarRegistroTransacao400 inserts part of these keys itself; the others, such as Vencimento,
// Valor and Sequencial, have to arrive from caixa400::valoresTitulo. NossoNumero has ten columns,
// with its digit apart in column 73.
constexpr std::array kDetalhe{
    CnabField{1, 1, F::Numeric, "Tipo"},
    CnabField{2, 2, F::Numeric, "TipoInscricao"},
    CnabField{4, 14, F::ZeroText, "CNPJCPF"},
    CnabField{18, 16, F::Numeric, "Identificacao"},
    CnabField{34, 2, F::AlphaConst, ""},
    CnabField{36, 2, F::NumericConst, "00"},
    CnabField{38, 25, F::Alpha, "SeuNumero"},
    CnabField{63, 10, F::BlankPadded, "NossoNumero"},
    CnabField{73, 1, F::Alpha, "Digito"},
    CnabField{74, 3, F::AlphaConst, ""},
    CnabField{77, 30, F::Alpha, "Mensagem"},
    CnabField{107, 2, F::Numeric, "Carteira"},
    CnabField{109, 2, F::Numeric, "Ocorrencia"},
    CnabField{111, 10, F::Alpha, "NumeroDocumento"},
    CnabField{121, 6, F::Numeric, "Vencimento"},
    CnabField{127, 13, F::Numeric, "Valor"},
    CnabField{140, 8, F::NumericConst, "10400000"},
    CnabField{148, 2, F::Numeric, "Especie"},
    CnabField{150, 1, F::Alpha, "Aceite"},
    CnabField{151, 6, F::Numeric, "DataDocumento"},
    CnabField{157, 2, F::ZeroText, "Instrucao1"},
    CnabField{159, 2, F::ZeroText, "Instrucao2"},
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
    CnabField{327, 8, F::BlankPadded, "CEP"},
    CnabField{335, 15, F::Alpha, "Cidade"},
    CnabField{350, 2, F::Alpha, "UF"},
    CnabField{352, 6, F::Numeric, "DataMora"},
    CnabField{358, 10, F::Numeric, "Multa"},
    CnabField{368, 22, F::Alpha, "Avalista"},
    CnabField{390, 2, F::NumericConst, "00"},
    CnabField{392, 2, F::Numeric, "DiasProtesto"},
    CnabField{394, 1, F::NumericConst, "1"},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kDetalhe, 400).check == CnabLayoutCheck::Ok);


// The two protest cancellations share code 10. A type without a case of its own goes out as 01, so
// a new instruction that needs another code must get a case here.
QString ocorrencia400(TZUDaTipoOcorrencia tipo)
{
    switch (tipo) {
    case O::toRemessaBaixar: return QStringLiteral("02");
    case O::toRemessaConcederAbatimento: return QStringLiteral("04");
    case O::toRemessaCancelarAbatimento: return QStringLiteral("05");
    case O::toRemessaCancelarDesconto: return QStringLiteral("32");
    case O::toRemessaAlterarVencimento: return QStringLiteral("06");
    case O::toRemessaProtestar: return QStringLiteral("09");
    case O::toRemessaCancelarInstrucaoProtestoBaixa:
    case O::toRemessaCancelarInstrucaoProtesto: return QStringLiteral("10");
    case O::toRemessaDispensarJuros: return QStringLiteral("11");
    case O::toRemessaAlterarNomeEnderecoSacado: return QStringLiteral("12");
    case O::toRemessaAlterarNumeroControle: return QStringLiteral("08");
    case O::toRemessaOutrasOcorrencias: return QStringLiteral("31");
    case O::toRemessaAlterarControleParticipante: return QStringLiteral("07");
    default: return QStringLiteral("01");
    }
}

// DM gives 01 and ND gives 13; 00 is the fallback for an abbreviation outside the table.
QString especie400(const QString& e)
{
    static constexpr cnab::EspecieCodigo kEspecies[] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"},
                                                        {"LC", "08"}, {"DS", "12"}, {"ND", "13"}};
    return cnab::codigoDaEspecie(kEspecies, e, cnab::Sigla::Aparada, {.codigo = "00"});
}

} // namespace

// The beneficiary code is taken from the first title, so the list must already hold one. The
// record carries the fixed sequence 000001 and the details number themselves from the lines
// already present, so this has to run first, on an empty remessa.
void TZUDaCaixaEconomicaSICOB::GerarRegistroHeader400(int numeroRemessa, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("header 400 Caixa SICOB"), kHeader, 400);
    const TZUDaBoleto& b = boleto();
    remessa << maiusculasAscii(registro.write({
        {QStringLiteral("Identificacao"), digitosDe(MontarCampoCodigoCedente(b.ListadeBoletos().Objects(0)))},
        {QStringLiteral("Nome"), b.Cedente().Nome},
        {QStringLiteral("Data"), ddmmaa(b.Relogio().date())},
        {QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa)},
    }));
}

// Collects the general title fields from caixa400::valoresTitulo, adds those with rules of their
// own here and writes one line. The append comes last, so a title refused by an exception adds no
// line to remessa.
void TZUDaCaixaEconomicaSICOB::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("detalhe 400 Caixa SICOB"), kDetalhe, 400);
    const TZUDaCedente& c = cedente();
    const Decimal zero(0);
    const QDate venc = t.Vencimento();
    const int carteira = CodigoCarteiraSICOB(t.Carteira);
    // The bank numbers the titles of these wallets itself.
    const bool bancoNumera = carteira == 11 || (carteira == 12 && c.ResponEmissao != TZUDaResponEmissao::tbCliEmite);
    // Ten zeros and a blank digit go out when the bank numbers the title: wallet 11 whoever issues
    // the slip, wallet 12 unless the issuer is tbCliEmite.
    QString nossoNumero = QString(10, QLatin1Char('0'));
    QString digito = QStringLiteral(" ");
    if (!bancoNumera) {
        nossoNumero = NossoNumeroSICOB(t);
        // The 15-character electronic number has no place in ten: cutting it sends another number.
        if (nossoNumero.size() > 10)
            throw EZUDaBoleto(QStringLiteral("Nosso número \"%1\" não cabe em 10 posições do CNAB 400").arg(nossoNumero));
        digito = CalcularDigitoVerificador(t);
    }
    // The protest date must fall strictly after the due date. Due on the 10th with protest on the
    // 15th sends the title's own Instrucao1 and DiasProtesto 5; protest on the 10th itself, or an
    // invalid date, sends 07 and 0.
    const bool protesto = t.DataProtesto().isValid() && venc.isValid() && t.DataProtesto() > venc;
    // The instruction the record carries; the title keeps its own.
    const QString instrucao1 = protesto ? t.Instrucao1.trimmed() : QStringLiteral("07");
    // In cents like every other amount of the record.
    const Decimal multa = t.PercentualMulta > 0 ? t.PercentualMulta * t.ValorDocumento() / Decimal(100) : zero;
    // The record number is the count of lines so far plus one: with just the header in remessa,
    // the first title gets 2.
    CnabValues v = caixa400::valoresTitulo(t, especie400(t.EspecieDoc), int(remessa.size()) + 1);
    // Tipo follows the length of the trimmed Convenio: six characters give 1, seven give 7.
    // DataMora stays 0 unless there is both interest and a valid date. Multa is an amount and not
    // the percentage: 2 percent of 250.00 is 5.00.
    v.insert({
        {QStringLiteral("Tipo"), c.Convenio.trimmed().size() > 6 ? QStringLiteral("7") : QStringLiteral("1")},
        {QStringLiteral("TipoInscricao"), c.TipoInscricao == TZUDaPessoa::pFisica ? QStringLiteral("01") : QStringLiteral("02")},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(c.CNPJCPF())},
        {QStringLiteral("Identificacao"), digitosDe(MontarCampoCodigoCedente(t))},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("NossoNumero"), nossoNumero},
        {QStringLiteral("Digito"), digito},
        {QStringLiteral("Mensagem"), t.Mensagem.value(0)},
        {QStringLiteral("Carteira"), QString::number(carteira)},
        {QStringLiteral("Ocorrencia"), ocorrencia400(t.OcorrenciaOriginal.Tipo)},
        {QStringLiteral("Instrucao1"), instrucao1},
        {QStringLiteral("Instrucao2"), t.Instrucao2.trimmed()},
        {QStringLiteral("DataMora"), t.ValorMoraJuros > 0 && t.DataMoraJuros.isValid() ? ddmmaa(t.DataMoraJuros) : QStringLiteral("0")},
        {QStringLiteral("Multa"), centavos(multa)},
        {QStringLiteral("DiasProtesto"), protesto ? QString::number(venc.daysTo(t.DataProtesto())) : QStringLiteral("0")},
    });
    remessa << maiusculasAscii(registro.write(v));
}

// Rebuilds the title list from the return lines. The header is read before the list is cleared, so
// an exception thrown there would leave the earlier titles in place. Offsets given to mid count
// from 0 while the layouts above count from 1: Carteira at offset 106 is column 107.
void TZUDaCaixaEconomicaSICOB::LerRetorno400(const QStringList& retorno)
{
    TZUDaBoleto& b = boleto();
    layoutconvenio::lerCabecalho400(*this, b, caixa400::cabecalho(b, retorno, Nome), {150, 7, false, "Numero", "Data"});
    b.ListadeBoletos().Clear();
    // The number without its digit, unless the whole field is asked for.
    const int tamanhoNossoNumero = b.LerNossoNumeroCompleto ? 11 : 10;
    // The three inserts must precede the reads through l, which look up Motivo, Despesa and
    // OutrasDespesas by those keys. The other keys read below, such as Ocorrencia and Vencimento,
    // have to be in v when lerDetalhes calls the lambda.
    caixa400::lerDetalhes(retorno, [&](const QString& linha, int numeroLinha, CnabValues& v) {
        v.insert(QStringLiteral("Motivo"), linha.mid(86, 2));
        v.insert(QStringLiteral("Despesa"), linha.mid(181, 7));
        v.insert(QStringLiteral("OutrasDespesas"), linha.mid(188, 13));
        const LeitorCamposCnab l(v, numeroLinha, b.ErrosRetorno);
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.Carteira = linha.mid(106, 2);
        t.SeuNumero = linha.mid(38, 25);
        t.NumeroDocumento = linha.mid(116, 10);
        const int codigoOcorrencia = l.codigo("Ocorrencia");
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(codigoOcorrencia);
        // Reasons are kept for occurrences 2 to 10, both included. The raw code and its
        // description are appended together, so one index serves both lists. A reason without a
        // numeric value is looked up as 0.
        if (codigoOcorrencia >= 2 && codigoOcorrencia <= 10) {
            const QString motivo = linha.mid(86, 2);
            t.MotivoRejeicaoComando << motivo;
            t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, int(l.inteiro("Motivo").value_or(0)));
        }
        t.DataOcorrencia = l.data("DataOcorrencia");
        t.setVencimento(l.data("Vencimento"));
        t.setValorDocumento(l.valor("ValorDocumento"));
        t.ValorIOF = l.valor("IOF");
        t.ValorAbatimento = l.valor("Abatimento");
        t.ValorDesconto = l.valor("Desconto");
        t.ValorRecebido = l.valor("Recebido");
        t.ValorMoraJuros = l.valor("Mora");
        t.ValorOutrosCreditos = l.valor("OutrosCreditos");
        t.ValorDespesaCobranca = l.valor("Despesa");
        t.ValorOutrasDespesas = l.valor("OutrasDespesas");
        // Offset 62 is column 63: ten characters take the number, and eleven also take the digit
        // in column 73, the same places as in kDetalhe.
        t.NossoNumero = linha.mid(62, tamanhoNossoNumero);
        // The credit date is tested where it is read.
        if (platform::longOrZero(linha.mid(293, 6)) != 0)
            t.DataCredito = l.data("DataCredito");
    });
}

} // namespace kiv::finance::boleto
