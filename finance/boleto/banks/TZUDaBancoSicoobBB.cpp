// Sicoob through Banco do Brasil: digit, barcode, printed fields, code tables and the CNAB 240
// records and reader.

#include "TZUDaBancoSicoobBB.h"

#include "LayoutBradesco.h"

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/Remessa240_p.h"
#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "fiscal/base/DFeTexto.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;
using F = CnabFill;

// Read in both directions: CodOcorrenciaToTipo looks up the code, TipoOcorrenciaToCod looks up the
// type. Codes and types each appear once here, and a new row must keep that, or one of the two
// lookups becomes ambiguous.
constexpr CodigoTipo kRetorno[] = {
    {2, O::toRetornoRegistroConfirmado}, {3, O::toRetornoComandoRecusado}, {5, O::toRetornoLiquidadoSemRegistro},
    {6, O::toRetornoLiquidado}, {7, O::toRetornoLiquidadoPorConta}, {9, O::toRetornoBaixado}, {10, O::toRetornoBaixaSolicitada},
    {11, O::toRetornoTituloEmSer}, {12, O::toRetornoAbatimentoConcedido}, {13, O::toRetornoAbatimentoCancelado},
    {14, O::toRetornoVencimentoAlterado}, {15, O::toRetornoLiquidadoEmCartorio}, {19, O::toRetornoRecebimentoInstrucaoProtestar},
    {21, O::toRetornoRecebimentoInstrucaoAlterarNomeSacado}, {22, O::toRetornoRecebimentoInstrucaoAlterarEnderecoSacado},
    {23, O::toRetornoEncaminhadoACartorio}, {24, O::toRetornoProtestoSustado}, {25, O::toRetornoJurosDispensados},
    {28, O::toRetornoManutencaoTituloVencido}, {31, O::toRetornoDescontoConcedido}, {96, O::toRetornoDespesasProtesto},
    {97, O::toRetornoDespesasSustacaoProtesto}, {98, O::toRetornoDebitoCustasAntecipadas},
};
// Codes a type is written back as, though no return code reads as them.
constexpr CodigoTipo kSoEscrita[] = {
    {41, O::toRetornoAcertoControleParticipante}, {20, O::toRetornoDebitoEmConta}, {32, O::toRetornoDescontoCancelado},
    {72, O::toRetornoTipoCobrancaAlterado}, {46, O::toRetornoTituloPagoEmCheque},
};
// Keyed by the written code, not by the type, so it has a row for the codes of kRetorno and for
// those of kSoEscrita. A type added to either table needs its text here too, or
// TipoOcorrenciaToDescricao returns an empty string for it.
constexpr Texto kTextos[] = {
    {2, "02-Confirmação de Entrada de Título"},
    {3, "03-Comando recusado"},
    {5, "05-Liquidado sem registro"},
    {6, "06-Liquidação Normal"},
    {7, "07-Liquidação por Conta"},
    {9, "09-Baixa de Título"},
    {10, "10-Baixa Solicitada"},
    {11, "11-Titulos em Ser"},
    {12, "12-Abatimento Concedido"},
    {13, "13-Abatimento Cancelado"},
    {14, "14-Alteração de Vencimento do Titulo"},
    {15, "15-Liquidação em Cartório"},
    {19, "19-Confirmação de recebimento de instruções para protesto"},
    {20, "20-Débito em Conta"},
    {21, "21-Alteração do Nome do Sacado"},
    {22, "22-Alteração do Endereço do Sacado"},
    {23, "23-Indicação de encaminhamento a cartório"},
    {24, "24-Sustar Protesto"},
    {25, "25-Dispensar Juros"},
    {28, "28-Manutenção de titulo vencido"},
    {31, "31-Conceder desconto"},
    {32, "32-Não conceder desconto"},
    {41, "41-Alteração do número do controle do participante (25 posições)"},
    {46, "46-Título pago com cheque, aguardando compensação"},
    {72, "72-Alteração de tipo de cobrança"},
    {96, "96-Despesas de Protesto"},
    {97, "97-Despesas de Sustação de Protesto"},
    {98, "98-Débito de Custas Antecipadas"},
};
// Also serves both ways: CodOcorrenciaToTipoRemessa reads it by code and CodigoRemessa by type.
// Code 1 has no row because CodigoRemessa uses it for whatever type is not listed.
constexpr CodigoTipo kRemessa[] = {
    {2, O::toRemessaBaixar}, {4, O::toRemessaConcederAbatimento}, {5, O::toRemessaCancelarAbatimento},
    {6, O::toRemessaAlterarVencimento}, {7, O::toRemessaConcederDesconto}, {8, O::toRemessaCancelarDesconto},
    {9, O::toRemessaProtestar}, {10, O::toRemessaCancelarInstrucaoProtestoBaixa}, {31, O::toRemessaOutrasOcorrencias},
};
// The same reason number means different things under different occurrences, which is why the
// reasons are split into tables: 0 is a request by the client on a write-off, but the magnetic
// medium on a confirmed entry.
constexpr Texto kBaixado[] = {{0, "00-Solicitada pelo cliente"}, {15, "15-Protestado"}, {90, "90-Baixa automática"}};
constexpr Texto kLiquidado[] = {{1, "01-Liquidação normal"}, {9, "09-Liquidação em cartório"}};
constexpr Texto kConfirmado[] = {{0, "00-Por meio magnético"}, {11, "11-Por via convencional"}, {16, "16-Por alteração do código do cedente"},
                                 {17, "17-Por alteração da variação"}, {18, "18-Por alteração de carteira"}};
// Holds only the refusals that have a wording of their own. CodMotivoRejeicaoToDescricao looks
// here first, so a row added here replaces the numbered text it would otherwise build.
constexpr Texto kRecusado[] = {
    {1, "01 – Código do banco inválido"},
    {6, "06 – Tipo / número de inscrição do Beneficiario inválidos"},
    {8, "08 – Nosso número inválido"},
    {14, "14 - Identificação da distribuição do bloqueto inválida"},
    {19, "19 – Título a cargo de Bancos Correspondentes com vencimento inferior"},
    {31, "31 – Concessão de desconto – já existe desconto anterior"},
    {45, "45 – Nome do Pagador não informado"},
    {63, "63 – Entrada para o título já cadastrado"},
    {67, "67 – Dados para débito incompatível com a identificação da emissão do bloqueto"},
    {88, "88 – Arquivo em duplicidade"},
    {99, "99 – Contrato inexistente"},
};

// Each field gives its first column counted from 1, its width, its fill and then a name or, for
// the Const fills, the literal. The fields must follow on without gaps: the last starts at 208 and
// is 33 wide, so it ends at column 240. The names must match the keys that GerarRegistroHeader240
// passes to write.
constexpr std::array kHeader{
    CnabField{1, 3, F::Numeric, "Banco"},
    CnabField{4, 5, F::NumericConst, "00001"},
    CnabField{9, 1, F::AlphaConst, "R"},
    CnabField{10, 7, F::NumericConst, "0000000"},
    CnabField{17, 2, F::AlphaConst, ""},
    CnabField{19, 4, F::Numeric, "Agencia"},
    CnabField{23, 7, F::Numeric, "CodigoTransmissao"},
    CnabField{30, 11, F::Numeric, "Conta"},
    CnabField{41, 30, F::AlphaConst, ""},
    CnabField{71, 30, F::Alpha, "Nome"},
    CnabField{101, 80, F::AlphaConst, ""},
    CnabField{181, 8, F::Numeric, "NumeroRemessa"},
    CnabField{189, 8, F::Numeric, "Data"},
    CnabField{197, 11, F::NumericConst, "00000000000"},
    CnabField{208, 33, F::AlphaConst, ""},
};
// A wrong start or width stops the build here instead of shifting columns in a file sent to the
// bank.
static_assert(checkCnabLayout(kHeader, 240).check == CnabLayoutCheck::Ok);

// NossoNumero is 17 wide because it takes the 10 characters of the agreement and the 7 of the
// number from NossoNumeroCompleto. There is room for one charge only, CodigoEncargo with Encargo,
// so the caller has to choose between fine and interest.
constexpr std::array kSegmentoP{
    CnabField{1, 8, F::NumericConst, "00000003"},
    CnabField{9, 5, F::Numeric, "Sequencia"},
    CnabField{14, 2, F::AlphaConst, "P"},
    CnabField{16, 2, F::Numeric, "Movimento"},
    CnabField{18, 23, F::AlphaConst, ""},
    CnabField{41, 17, F::Numeric, "NossoNumero"},
    CnabField{58, 1, F::NumericConst, "9"},
    CnabField{59, 2, F::Alpha, "Especie"},
    CnabField{61, 2, F::AlphaConst, "2"},
    CnabField{63, 15, F::BlankPadded, "SeuNumero"},
    CnabField{78, 8, F::Numeric, "Vencimento"},
    CnabField{86, 15, F::Numeric, "Valor"},
    CnabField{101, 6, F::NumericConst, "000000"},
    CnabField{107, 1, F::Alpha, "Aceite"},
    CnabField{108, 2, F::AlphaConst, ""},
    CnabField{110, 8, F::Numeric, "DataProcessamento"},
    CnabField{118, 1, F::Numeric, "CodigoEncargo"},
    CnabField{119, 15, F::Numeric, "Encargo"},
    CnabField{134, 9, F::NumericConst, "000000000"},
    CnabField{143, 8, F::Numeric, "DataDesconto"},
    CnabField{151, 15, F::Numeric, "Desconto"},
    CnabField{166, 15, F::AlphaConst, ""},
    CnabField{181, 15, F::Numeric, "Abatimento"},
    CnabField{196, 25, F::BlankPadded, "NumeroDocumento"},
    CnabField{221, 1, F::Numeric, "CodigoProtesto"},
    CnabField{222, 2, F::Numeric, "DiasProtesto"},
    CnabField{224, 17, F::NumericConst, "00000900000000000"},
};
static_assert(checkCnabLayout(kSegmentoP, 240).check == CnabLayoutCheck::Ok);

// Repeats the Movimento of the segment P before it and carries the next sequence number. The two
// tax number fields use ZeroText, not Numeric, in step with the letrasEDigitos call that supplies
// them, since a CNPJ may contain letters.
constexpr std::array kSegmentoQ{
    CnabField{1, 8, F::NumericConst, "00000003"},
    CnabField{9, 5, F::Numeric, "Sequencia"},
    CnabField{14, 2, F::AlphaConst, "Q"},
    CnabField{16, 2, F::Numeric, "Movimento"},
    CnabField{18, 2, F::Numeric, "TipoSacado"},
    CnabField{20, 14, F::ZeroText, "CNPJCPF"},
    CnabField{34, 40, F::BlankPadded, "Nome"},
    CnabField{74, 40, F::BlankPadded, "Endereco"},
    CnabField{114, 15, F::BlankPadded, "Bairro"},
    CnabField{129, 8, F::Numeric, "CEP"},
    CnabField{137, 15, F::BlankPadded, "Cidade"},
    CnabField{152, 2, F::BlankPadded, "UF"},
    CnabField{154, 2, F::Numeric, "TipoAvalista"},
    CnabField{156, 14, F::ZeroText, "CNPJAvalista"},
    CnabField{170, 40, F::Alpha, "NomeAvalista"},
    CnabField{210, 31, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kSegmentoQ, 240).check == CnabLayoutCheck::Ok);

// Total is given in cents over 17 columns, and Registros has 6 columns, so a count above 999999
// does not fit.
constexpr std::array kTrailer{
    CnabField{1, 8, F::NumericConst, "00000005"},
    CnabField{9, 9, F::AlphaConst, ""},
    CnabField{18, 6, F::Numeric, "Registros"},
    CnabField{24, 17, F::Numeric, "Total"},
    CnabField{41, 6, F::NumericConst, "000000"},
    CnabField{47, 194, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kTrailer, 240).check == CnabLayoutCheck::Ok);

// Maps the title's document kind to the two characters of the Especie field in segment P.
constexpr layoutbradesco::Especie kEspecies[] = {
    {"DM", "02"}, {"LC", "07"}, {"RC", "17"}, {"NP", "12"}, {"NS", "20"}, {"ND", "19"}, {"DS", "04"}};

// A date that does not apply must still fill its eight columns, so it becomes zeros. With a
// discount of 0 the result is 00000000 even when the title has a discount date set, and an invalid
// date gives the same.
QString ddmmaaaaSe(bool sim, const QDate& d) { return sim && d.isValid() ? ddmmaaaa(d) : QStringLiteral("00000000"); }

} // namespace

TZUDaBancoBrasilSICOOB::TZUDaBancoBrasilSICOOB(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    // Two bank numbers are in play. The barcode is that of Banco do Brasil, 001 with digit 9,
    // while the files are exchanged under the correspondent's 756.
    Digito = 9;
    Nome = QStringLiteral("Banco do Brasil");
    Numero = 1;
    // Must stay equal to the 7 that NossoNumeroCompleto asks for. A return gives the number
    // together with the agreement, which is longer, and LerRetorno240 handles that without
    // touching this size.
    TamanhoMaximoNossoNum = 7;
    TamanhoConta = 8;
    TamanhoAgencia = 4;
    TamanhoCarteira = 2;
    // Written as the bank in the remittance header and required as the first three characters of a
    // return.
    NumeroCorrespondente = 756;
}

// The one place where agreement and number are joined, used by the check digit, the barcode, the
// printed field and segment P, so that they agree. Agreement 0001234567 with number 0000012 gives
// 00012345670000012, 17 characters. Changing a width here also means changing the barcode's free
// field and the NossoNumero column in kSegmentoP.
QString TZUDaBancoBrasilSICOOB::NossoNumeroCompleto(const TZUDaTitulo& titulo) const
{
    return exato(cedente().Convenio, 10, "Convênio") + exato(titulo.NossoNumero, 7, "Nosso número");
}

QString TZUDaBancoBrasilSICOOB::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    const QString documento = NossoNumeroCompleto(titulo);
    // Comparing the text with its own digits finds a stray character: 12A4 reduces to 124 and no
    // longer matches. The check comes before the sum because the weights apply to digits only.
    if (digitosDe(documento) != documento)
        throw EZUDaBoleto(QStringLiteral("Convênio e nosso número \"%1\" devem ser dígitos").arg(documento));
    // Modulo is a member that outlives this call, so the settings are made again each time. The
    // multipliers are assigned after CalculoPadrao so that its defaults cannot replace them.
    Modulo.CalculoPadrao();
    Modulo.MultiplicadorFinal = 2;
    Modulo.MultiplicadorInicial = 9;
    Modulo.Documento = documento;
    Modulo.Calcular();
    const int r = Modulo.ModuloFinal();
    // The remainder itself is the digit, not its complement to 11. A remainder of 7 gives 7, while
    // 10 would take two characters and becomes 0.
    return QString::number(r == 10 ? 0 : r);
}

QString TZUDaBancoBrasilSICOOB::MontarCodigoBarras(const TZUDaTitulo& titulo) const
{
    // These are the 43 characters of the barcode without its check digit: 4 for bank and currency,
    // 4 for the due date factor, 10 for the value and 25 of free field. The free field is six
    // zeros, the 17 characters of agreement and number, and 2 of the wallet.
    const QString codigo = QStringLiteral("0019") + CalcularFatorVencimento(titulo.Vencimento()) + valorCodigoBarras(titulo)
        + QStringLiteral("000000") + NossoNumeroCompleto(titulo) + exatoADireita(titulo.Carteira, 2, "Carteira");
    // The check digit is computed over the other 43 characters and then inserted as the fifth,
    // after 0019, which brings the code to 44. It cannot be added earlier because it must not take
    // part in its own sum.
    return conferirCodigoBarras(codigo.left(4) + CalcularDigitoCodigoBarras(codigo) + codigo.mid(4));
}

// Printed without the check digit; a caller that wants it must ask CalcularDigitoVerificador.
QString TZUDaBancoBrasilSICOOB::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    return NossoNumeroCompleto(titulo);
}

QString TZUDaBancoBrasilSICOOB::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    // Agency 1234 with digit 5 and account 98765 with digit 0 print as 1234-5/00098765-0. The
    // padding only lengthens: an account of more than 8 digits is printed whole.
    return c.Agencia() + QLatin1Char('-') + c.AgenciaDigito + QLatin1Char('/') + platform::wholeNumberText(c.Conta()).rightJustified(8, QLatin1Char('0'))
        + QLatin1Char('-') + c.ContaDigito;
}

TZUDaTipoOcorrencia TZUDaBancoBrasilSICOOB::CodOcorrenciaToTipo(int codOcorrencia) const
{
    // kSoEscrita is left out on purpose: 20 is written for toRetornoDebitoEmConta but is not read
    // back as that type.
    return tipoRetorno(kRetorno, {}, codOcorrencia);
}

QString TZUDaBancoBrasilSICOOB::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    return esquerda(QString::number(codigoDoTipo(kRetorno, kSoEscrita, tipo)), 2);
}

QString TZUDaBancoBrasilSICOOB::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    // Goes from type to code to text, so that the description and the code shown for a type cannot
    // disagree. A code without a row in kTextos gives an empty string.
    const char* t = textoDe(kTextos, TipoOcorrenciaToCod(tipo).toInt());
    return t ? QString::fromUtf8(t) : QString();
}

QString TZUDaBancoBrasilSICOOB::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const
{
    // The type picks the table and the reason is then looked up in it; the types that share a
    // table are grouped in one case.
    std::span<const Texto> tabela;
    switch (tipo) {
    case O::toRetornoBaixado:
    case O::toRetornoBaixaSolicitada: tabela = kBaixado; break;
    case O::toRetornoLiquidado:
    case O::toRetornoLiquidadoEmCartorio: tabela = kLiquidado; break;
    case O::toRetornoRegistroConfirmado: tabela = kConfirmado; break;
    // Returns from inside the case because refusals have a fallback that the other tables lack.
    // Reason 63 has its own text, 12 has none and becomes "12 – Recusa 12 do banco", and 70 is
    // outside the accepted numbers and gives an empty string.
    case O::toRetornoComandoRecusado:
        if (const char* t = textoDe(kRecusado, codMotivo))
            return QString::fromUtf8(t);
        // The bank's other refusals, named by their number.
        if ((codMotivo >= 1 && codMotivo <= 67) || codMotivo == 88 || codMotivo == 99)
            return QString::number(codMotivo).rightJustified(2, QLatin1Char('0')) + QStringLiteral(" – Recusa %1 do banco").arg(codMotivo);
        return {};
    default: return {};
    }
    const char* t = textoDe(tabela, codMotivo);
    return t ? QString::fromUtf8(t) : QString();
}

TZUDaTipoOcorrencia TZUDaBancoBrasilSICOOB::CodOcorrenciaToTipoRemessa(int codOcorrencia) const
{
    return tipoRemessa(kRemessa, codOcorrencia);
}

QString TZUDaBancoBrasilSICOOB::CodigoRemessa(TZUDaTipoOcorrencia tipo) const
{
    // A type without a row is sent as 1. A new instruction therefore needs its row in kRemessa
    // first, or its title goes out under code 1 with no error from here.
    const CodigoTipo* e = porTipo(kRemessa, tipo);
    return esquerda(QString::number(e ? e->codigo : 1), 2);
}

QString TZUDaBancoBrasilSICOOB::GerarRegistroHeader240(int numeroRemessa)
{
    // Built on the first call and reused afterwards, which works because the layout is constant
    // and the values are passed to write each time.
    static const CnabRecord registro(QStringLiteral("header 240 Sicoob/BB"), kHeader, 240);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    // The bank is NumeroCorrespondente, 756, and not Numero, which is 1. The date comes from the
    // boleto's own clock, so a caller that sets that clock also decides the date in the file.
    return registro.write({
        {QStringLiteral("Banco"), QString::number(NumeroCorrespondente)},
        {QStringLiteral("Agencia"), digitosDe(c.Agencia())},
        {QStringLiteral("CodigoTransmissao"), c.CodigoTransmissao},
        {QStringLiteral("Conta"), digitosDe(c.Conta()) + c.ContaDigito},
        {QStringLiteral("Nome"), fiscal::RemoverAcentos(c.Nome).toUpper()},
        {QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa)},
        {QStringLiteral("Data"), ddmmaaaa(b.Relogio().date())},
    });
}

// One title yields two records, P with the debt and Q with the payer and guarantor, returned as a
// single string.
QString TZUDaBancoBrasilSICOOB::GerarRegistroTransacao240(const TZUDaTitulo& t)
{
    static const CnabRecord segP(QStringLiteral("segmento P Sicoob/BB"), kSegmentoP, 240);
    static const CnabRecord segQ(QStringLiteral("segmento Q Sicoob/BB"), kSegmentoQ, 240);
    const TZUDaSacado& s = t.Sacado;
    const QString movimento = CodigoRemessa(t.OcorrenciaOriginal.Tipo);
    // Code 1 with amount 0 is what goes out when the title has neither fine nor interest. The fine
    // is tested first and wins: a title with a 2% fine and daily interest of 0.50 is written as
    // code 3 with the 2%, and the interest is not written.
    QString codigoEncargo = QStringLiteral("1");
    QString encargo = QStringLiteral("0");
    if (t.PercentualMulta > 0) {
        codigoEncargo = QStringLiteral("3");
        encargo = escalado(t.PercentualMulta);
    } else if (t.ValorMoraJuros > 0) {
        codigoEncargo = QStringLiteral("2");
        encargo = escalado(t.ValorMoraJuros);
    }
    // Protest days only with a protest date after the due date.
    QString dias = QStringLiteral("00");
    // The strict comparison keeps the difference at one day or more. The text "00" is therefore
    // free to mean no protest, and CodigoProtesto below is derived from it: due on the 10th with
    // protest on the 15th gives 5 days and code 1, equal dates give 00 and code 0.
    if (t.DataProtesto().isValid() && t.Vencimento().isValid() && t.DataProtesto() > t.Vencimento())
        dias = exato(QString::number(t.Vencimento().daysTo(t.DataProtesto())), 2, "Dias de protesto");
    QString endereco = s.Logradouro + QStringLiteral(", ") + s.Numero;
    // The complement is optional, so its comma is added only with it; otherwise the address would
    // end in a loose separator.
    if (!s.Complemento.isEmpty())
        endereco += QStringLiteral(", ") + s.Complemento;
    // Used for the guarantor, who may be absent or of no stated kind, hence the third answer 09.
    // The payer in segment Q has two answers only: whoever is not a natural person is written as
    // 02.
    const auto pessoa = [](TZUDaPessoa p) {
        return p == TZUDaPessoa::pFisica ? QStringLiteral("01") : p == TZUDaPessoa::pJuridica ? QStringLiteral("02") : QStringLiteral("09");
    };
    // Segments P and Q are written in separate statements because each call to proximoRegistroLote
    // takes the next number of the batch. P must come first: if P gets 5, Q gets 6.
    const QString p = segP.write({
        {QStringLiteral("Sequencia"), QString::number(proximoRegistroLote())},
        {QStringLiteral("Movimento"), movimento},
        {QStringLiteral("NossoNumero"), NossoNumeroCompleto(t)},
        {QStringLiteral("Especie"), cnab::codigoDaEspecie(kEspecies, t.EspecieDoc)},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("Vencimento"), ddmmaaaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Aceite"), t.Aceite == TZUDaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N")},
        {QStringLiteral("DataProcessamento"), ddmmaaaa(t.DataProcessamento.date())},
        {QStringLiteral("CodigoEncargo"), codigoEncargo},
        {QStringLiteral("Encargo"), encargo},
        {QStringLiteral("DataDesconto"), ddmmaaaaSe(t.ValorDesconto > platform::Decimal(0), t.DataDesconto)},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("CodigoProtesto"), dias == QLatin1String("00") ? QStringLiteral("0") : QStringLiteral("1")},
        {QStringLiteral("DiasProtesto"), dias},
    });
    const QString q = segQ.write({
        {QStringLiteral("Sequencia"), QString::number(proximoRegistroLote())},
        {QStringLiteral("Movimento"), movimento},
        {QStringLiteral("TipoSacado"), s.Pessoa == TZUDaPessoa::pFisica ? QStringLiteral("01") : QStringLiteral("02")},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("Nome"), s.NomeSacado},
        {QStringLiteral("Endereco"), endereco},
        {QStringLiteral("Bairro"), s.Bairro},
        {QStringLiteral("CEP"), digitosDe(s.CEP)},
        {QStringLiteral("Cidade"), s.Cidade},
        {QStringLiteral("UF"), s.UF},
        {QStringLiteral("TipoAvalista"), pessoa(s.SacadoAvalista.Pessoa)},
        {QStringLiteral("CNPJAvalista"), letrasEDigitos(s.SacadoAvalista.CNPJCPF)},
        {QStringLiteral("NomeAvalista"), s.SacadoAvalista.NomeAvalista},
    });
    // The line break between the two records is placed here because the caller receives them as
    // one text.
    return p + QStringLiteral("\r\n") + q;
}

QString TZUDaBancoBrasilSICOOB::GerarRegistroTrailler240(const QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("trailer 240 Sicoob/BB"), kTrailer, 240);
    // What the file holds: its records with this one, and the face values of its segments P.
    const cnab240::ResumoLote r = cnab240::resumirLote(remessa);
    return registro.write({
        {QStringLiteral("Registros"), QString::number(remessa.size() + 1)},
        {QStringLiteral("Total"), centavos(r.total)},
    });
}

void TZUDaBancoBrasilSICOOB::LerRetorno240(const QStringList& retorno)
{
    TZUDaBoleto& b = boleto();
    // Must precede the access to the first line, since at(0) on an empty list is out of range.
    if (retorno.isEmpty())
        throw EZUDaBoleto(QStringLiteral("%1 está vazio").arg(b.NomeArqRetorno));
    const QString& header = retorno.at(0);
    bool ok = false;
    const int banco = header.left(3).toInt(&ok);
    // A header that is too short or does not start with a number fails through ok, another bank's
    // file through the comparison. Both stop the reading before the boleto is changed.
    if (!ok || banco != int(NumeroCorrespondente))
        throw EZUDaBoleto(QStringLiteral("%1não é um arquivo de retorno do %2").arg(b.NomeArqRetorno, Nome));
    // Positions here count from 1, as in the layouts above, while the mid calls below count from
    // 0: mid(70, 30) reads columns 71 to 100.
    const CnabValues vh = layoutbradesco::camposDe(header, {{"DataArquivo", 189, 8}, {"NumeroArquivo", 158, 6}});
    const LeitorCamposCnab lh(vh, 1, b.ErrosRetorno);
    b.DataArquivo = lh.data("DataArquivo");
    // A file number that cannot be read becomes 0 and does not stop the reading.
    b.NumeroArquivo = int(lh.inteiro("NumeroArquivo").value_or(0));
    const QString nome = header.mid(70, 30).trimmed();
    // value gives an empty string when the file has only its header, where at would be out of
    // range.
    const QString segunda = retorno.value(1);
    // The beneficiary's tax number is on the second line, columns 136 to 149. It is passed to
    // ValidarDadosRetorno before the block below can store it in the beneficiary; in the opposite
    // order the file's number would be set against itself.
    const QString cnpjcpf = letrasEDigitos(segunda.mid(135, 14));
    (void)ValidarDadosRetorno(QString(), QString(), cnpjcpf, false);
    if (b.LeCedenteRetorno) {
        TZUDaCedente& c = b.Cedente();
        c.Nome = nome;
        // Only 1 means a natural person. Other values, and text that is not a number, count as a
        // company.
        c.TipoInscricao = platform::longOrZero(segunda.mid(133, 2)) == 1 ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
        c.setCNPJCPF(cnpjcpf);
    }

    // These settings must be complete before lerDetalhes240 runs, because the first callback
    // captures them by reference and uses them for its lines.
    layoutbradesco::SegmentoT240 segmentoT;
    segmentoT.inicioNossoNumero = 38;
    // Wider than the 17 characters of agreement and number that segment P sends.
    segmentoT.tamanhoNossoNumero = 20;
    segmentoT.deslocamento = 1;
    segmentoT.tamanhoCarteira = 2;
    // The number as the file gives it (agreement and number); the bank's size stays as it is.
    segmentoT.nossoNumeroComoVem = true;
    // The two callbacks each receive a line, its number and the title to fill: the first takes the
    // title's identification, the second its amounts and dates.
    layoutbradesco::lerDetalhes240(
        b, retorno, true,
        [&](const QString& linha, int numeroLinha, TZUDaTitulo& t) {
            layoutbradesco::lerSegmentoT240(*this, linha, numeroLinha, b.ErrosRetorno, t, segmentoT);
        },
        [&](const QString& linha, int numeroLinha, TZUDaTitulo& t) {
            // Interest and IOF each from their own positions, the amount paid after them.
            const CnabValues v = layoutbradesco::camposDe(
                linha, {{"ValorMoraJuros", 18, 15}, {"ValorDesconto", 33, 15}, {"ValorAbatimento", 48, 15}, {"ValorIOF", 63, 15},
                        {"ValorRecebido", 78, 15}, {"ValorOutrosCreditos", 123, 15}, {"DataOcorrencia", 138, 8}, {"DataCredito", 146, 8}});
            // The reader is given the line number and the shared error list along with the values.
            // The names asked for below must be spelled as in the list above, which is where their
            // columns are set.
            const LeitorCamposCnab l(v, numeroLinha, b.ErrosRetorno);
            t.ValorIOF = l.valor("ValorIOF");
            t.ValorAbatimento = l.valor("ValorAbatimento");
            t.ValorDesconto = l.valor("ValorDesconto");
            t.ValorMoraJuros = l.valor("ValorMoraJuros");
            t.ValorOutrosCreditos = l.valor("ValorOutrosCreditos");
            t.ValorRecebido = l.valor("ValorRecebido");
            t.DataOcorrencia = l.data("DataOcorrencia");
            t.DataCredito = l.data("DataCredito");
        });
}

} // namespace kiv::finance::boleto
