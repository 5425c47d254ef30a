// Alfa: digit, free field, printed fields, occurrence and reason tables.

#include "TZUDaBancoAlfa.h"

#include "TipoDocumentoCnab_p.h"

#include "LayoutBradesco.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;

// Works out Alfa's check digit, barcode free field and printed fields, and translates occurrence
// and reason codes through constant tables. A number is padded to its field and prefixed with the
// wallet to form the text to digest; the digit is then read from the base's Modulo, and number and
// digit travel on as a pair to the barcode and the CNAB records. Return and outgoing occurrences
// use separate tables, because the same code differs by direction: 2 is a confirmed entry in a
// return but a write-off request when sent. Reasons are looked up by occurrence first and code
// second.
constexpr CodigoTipo kRetorno[] = {
    {2, O::toRetornoRegistroConfirmado}, {3, O::toRetornoRegistroRecusado}, {6, O::toRetornoLiquidado},
    {7, O::toRetornoLiquidadoPorConta}, {9, O::toRetornoBaixadoViaArquivo}, {10, O::toRetornoBaixadoInstAgencia},
    {11, O::toRetornoTituloEmSer}, {12, O::toRetornoAbatimentoConcedido}, {13, O::toRetornoAbatimentoCancelado},
    {14, O::toRetornoVencimentoAlterado}, {15, O::toRetornoLiquidadoEmCartorio}, {16, O::toRetornoTituloPagoEmCheque},
    {17, O::toRetornoLiquidadoAposBaixaOuNaoRegistro}, {18, O::toRetornoAcertoDepositaria},
    {19, O::toRetornoRecebimentoInstrucaoProtestar}, {20, O::toRetornoRecebimentoInstrucaoSustarProtesto},
    {21, O::toRetornoAcertoControleParticipante}, {22, O::toRetornoTituloPagamentoCancelado},
    {23, O::toRetornoEncaminhadoACartorio}, {24, O::toRetornoEntradaRejeitaCEPIrregular},
    {27, O::toRetornoBaixaRejeitada}, {28, O::toRetornoDebitoTarifas}, {30, O::toRetornoAlteracaoOutrosDadosRejeitada},
    {32, O::toRetornoInstrucaoRejeitada}, {33, O::toRetornoRecebimentoInstrucaoAlterarDados},
    {34, O::toRetornoRetiradoDeCartorio}, {35, O::toRetornoDesagendamentoDebitoAutomatico},
    {68, O::toRetornoAcertoDadosRateioCredito}, {69, O::toRetornoCancelamentoDadosRateio},
};

// The texts the bank words its own way; the others are its correspondents'.
constexpr Texto kTextos[] = {
    {7, "07-Liquidação por conta"},
    {11, "11-Em Ser – Arquivo de títulos pendentes"},
    {16, "16-Título Pago em Cheque – Vinculado"},
    {22, "22-Título Com Pagamento Cancelado"},
    {68, "68-Acerto dos dados do rateio de Crédito"},
    {69, "69-Cancelamento dos dados do rateio"},
};

// Searched both ways, by code and by kind, so each code and each kind should stay unique here.
// Adding a row makes the kind available to the outgoing detail record.
constexpr CodigoTipo kRemessa[] = {
    {1, O::toRemessaRegistrar}, {2, O::toRemessaBaixar}, {4, O::toRemessaConcederAbatimento},
    {5, O::toRemessaCancelarAbatimento}, {6, O::toRemessaAlterarVencimento}, {7, O::toRemessaAlterarExclusivoCliente},
    {8, O::toRemessaAlterarNumeroTituloBeneficiario}, {9, O::toRemessaProtestar}, {10, O::toRemessaNaoProtestar},
    {18, O::toRemessaSustarProtestoBaixarTitulo}, {19, O::toRemessaSustarProtestoManterCarteira},
    {31, O::toRemessaAlterarOutrosDados},
};

// The reasons the bank lists by occurrence; a code without its own text here takes the wording
// the Bradesco family gives it.
constexpr int kOutrosDados[] = {1, 4, 5, 8, 15, 16, 17, 18, 24, 29, 30, 31, 33, 34, 38, 39, 40, 42, 60, 85};
// The list says which reasons belong to the occurrence, and the table beside it only replaces
// wording. Here 0 has its own text, while 14, 15, 16 and 20 rely on the family's.
constexpr int kBaixadoAgencia[] = {0, 14, 15, 16, 20};
constexpr Texto kBaixadoAgenciaTextos[] = {{0, "00- Baixado conforme instrucoes na agencia"}};
constexpr int kViaArquivo[] = {10};
constexpr Texto kViaArquivoTextos[] = {{10, "10- Baixa comandada pelo cliente"}};
constexpr int kBaixaRejeitada[] = {4, 7, 8, 10, 15, 40, 42, 60, 77, 85};
// The family's wording of 77 carries another number.
constexpr Texto kBaixaRejeitadaTextos[] = {{77, "77- Transferencia para desconto nao permitido para a carteira"}};
constexpr int kTarifas[] = {3, 4, 8};
constexpr Texto kTarifasTextos[] = {{3, "03- Tarifa de sustação"}, {4, "04- Tarifa de protesto"}, {8, "08- Custas de protesto"}};
constexpr int kDesagendamento[] = {81, 82};
constexpr Texto kDesagendamentoTextos[] = {{81, "81- Tentativas esgotadas, baixado"}, {82, "82- Tentativas esgotadas, pendente"}};
constexpr int kCep[] = {48};
constexpr Texto kCepTextos[] = {{48, "48- CEP invalido"}};
constexpr int kInstrucao[] = {1,  2,  4,  5,  7,  8,  10, 15, 16, 17, 18, 20, 21, 22, 24, 28, 29, 30, 31,
                              33, 34, 36, 38, 39, 40, 41, 42, 45, 46, 47, 48, 50, 53, 60, 77, 85, 86};
// Shared by three occurrences that accept the same two reasons but do not all word them alike, so
// a code added here reaches all three.
constexpr int kLiquidado[] = {0, 15};
constexpr Texto kLiquidadoTextos[] = {{0, "00- Titulo pago com dinheiro"}, {15, "15- Titulo pago com cheque"}};
// Serves both settlement at the registry office and settlement after write-off. Reason 15 reads
// "15- Pago com cheque" for these and "15- Titulo pago com cheque" for an ordinary settlement.
constexpr Texto kCartorioTextos[] = {{0, "00- Pago com dinheiro"}, {15, "15- Pago com cheque"}};
constexpr int kConfirmado[] = {0,  1,  4,  15, 17, 21, 24, 38, 39, 43, 45, 46, 47, 48, 50,
                               53, 54, 67, 68, 69, 70, 71, 72, 73, 75, 76, 86, 89, 90};
constexpr Texto kConfirmadoTextos[] = {{0, "00-Ocorrencia aceita"}};
constexpr int kRecusado[] = {2,  3,  4,  5,  7,  8,  9,  10, 16, 18, 20, 21, 22, 24,
                             38, 44, 50, 63, 65, 68, 69, 70, 71, 72, 73, 74, 75};

// Ties each occurrence to its reasons and its own wording; empty braces mean that it has no
// wording of its own. The occurrence has to be part of the key because numbers repeat: 4 is a
// protest fee under toRetornoDebitoTarifas but also a listed reason for a refused entry. A new
// reason needs its code in the list, not just a text.
const layoutbradesco::GrupoMotivos kMotivos[] = {
    {O::toRetornoAlteracaoOutrosDadosRejeitada, kOutrosDados, {}},
    {O::toRetornoBaixadoInstAgencia, kBaixadoAgencia, kBaixadoAgenciaTextos},
    {O::toRetornoBaixadoViaArquivo, kViaArquivo, kViaArquivoTextos},
    {O::toRetornoBaixaRejeitada, kBaixaRejeitada, kBaixaRejeitadaTextos},
    {O::toRetornoDebitoTarifas, kTarifas, kTarifasTextos},
    {O::toRetornoDesagendamentoDebitoAutomatico, kDesagendamento, kDesagendamentoTextos},
    {O::toRetornoEntradaRejeitaCEPIrregular, kCep, kCepTextos},
    {O::toRetornoInstrucaoRejeitada, kInstrucao, {}},
    {O::toRetornoLiquidado, kLiquidado, kLiquidadoTextos},
    {O::toRetornoLiquidadoAposBaixaOuNaoRegistro, kLiquidado, kCartorioTextos},
    {O::toRetornoLiquidadoEmCartorio, kLiquidado, kCartorioTextos},
    {O::toRetornoRegistroConfirmado, kConfirmado, kConfirmadoTextos},
    {O::toRetornoRegistroRecusado, kRecusado, {}},
};

// Compares the wallet as exact text, so "11" matches but "011" or " 11" does not and would be
// digested as stored.
bool carteiraSemDigitos(const QString& carteira)
{
    for (const char* c : {"11", "21", "31", "41"})
        if (carteira == QLatin1String(c))
            return true;
    return false;
}

} // namespace

// Sets the widths and identity that the base class and the methods below work from. Some are
// repeated as literals in the CNAB layouts, so a change here has to be made there too.
TZUDaBancoAlfa::TZUDaBancoAlfa(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Digito = 2;
    Nome = QStringLiteral("BANCO ALFA S.A.");
    // The same number stands as the constant 025 in the detail record.
    Numero = 25;
    // Governs the padding of the number both for the digit and for the records, whose NossoNumero
    // field is also 11 wide.
    TamanhoMaximoNossoNum = 11;
    TamanhoAgencia = 5;
    TamanhoConta = 7;
    TamanhoCarteira = 2;
    CodParametroMovimento = QStringLiteral("32");
    ModuloMultiplicadorInicial = 0;
    ModuloMultiplicadorFinal = 7;
}

QString TZUDaBancoAlfa::GetLocalPagamento() const { return QStringLiteral("Pagável em qualquer Banco, mesmo após o vencimento."); }

// Builds the text the check digit is computed over. For number 123, wallet 21 gives 00 followed by
// 00000000123, while wallet 09 gives 09 followed by the same eleven digits.
QString TZUDaBancoAlfa::DefineDoctoCalculoDigito(const TZUDaTitulo& titulo) const
{
    const QString numero = digitosNoCampo(titulo.NossoNumero, TamanhoMaximoNossoNum, "Nosso número");
    return (carteiraSemDigitos(titulo.Carteira) ? QStringLiteral("00") : titulo.Carteira) + numero;
}

// Hands out the same text as the digit calculation, so the two cannot drift apart.
QString TZUDaBancoAlfa::DefineCarteiraNossoNumero(const TZUDaTitulo& titulo) const { return DefineDoctoCalculoDigito(titulo); }

// Reads the result left in Modulo, so the calculation must already have run for this title. In
// modulo 11 a remainder of 1 leads to 11 - 1 = 10, which does not fit the single position, hence
// the 0.
QString TZUDaBancoAlfa::DefineDigitoCalculado() const
{
    return Modulo.ModuloFinal() == 1 ? QStringLiteral("0") : QString::number(Modulo.DigitoFinal());
}

// The common source of number and digit for the barcode, the detail and the message record, which
// keeps them in agreement.
TZUDaBancoClass::NossoNumeroEDigito TZUDaBancoAlfa::DefineNossoNumeroEDigito(const TZUDaTitulo& titulo) const
{
    // When the bank issues the boleto, the title's own number is not sent: zeros take its place,
    // with 0 as the digit instead of a computed one.
    if (cedente().ResponEmissao == TZUDaResponEmissao::tbBancoEmite)
        return {QString(CalcularTamMaximoNossoNumero(titulo.Carteira, titulo.NossoNumero, QString()), QLatin1Char('0')),
                QStringLiteral("0")};
    return {digitosNoCampo(titulo.NossoNumero, TamanhoMaximoNossoNum, "Nosso número"), CalcularDigitoVerificador(titulo)};
}

// The free field holds ten digits of the number and four of the agency: one with more
// significant digits is refused, never cut.
QString TZUDaBancoAlfa::DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    // Taken as a pair so that the digit always belongs to the number placed next to it, including
    // the all-zero case.
    const NossoNumeroEDigito nn = DefineNossoNumeroEDigito(titulo);
    // The parts add up to 25 characters: 4 + 2 + 10 + 1 + 7 + 1. The number arrives with eleven
    // digits and must fit in ten, so its first digit has to be zero. Account and account digit
    // share seven places: 12345 with digit 6 becomes 0123456.
    return digitosNoCampo(c.Agencia(), 4, "Agência") + digitosNoCampo(titulo.Carteira, 2, "Carteira")
        + digitosNoCampo(nn.nossoNumero, 10, "Nosso número") + nn.digito
        + esquerda(ultimos(c.Conta() + c.ContaDigito, 7), 7) + QLatin1Char('0');
}

QString TZUDaBancoAlfa::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    // Number 123 prints as 0000000123, a hyphen and the digit. Only ten digits are shown, yet the
    // digit is computed over the wallet and all eleven.
    return digitosNoCampo(titulo.NossoNumero, 10, "Nosso número") + QLatin1Char('-') + CalcularDigitoVerificador(titulo);
}

QString TZUDaBancoAlfa::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    // Agency 12 and account 345 with digit 6 print as 0012/00003456.
    return digitosNoCampo(c.Agencia(), 4, "Agência") + QLatin1Char('/') + digitosNoCampo(c.Conta(), 7, "Conta") + c.ContaDigito;
}

QString TZUDaBancoAlfa::DefineEspecieDoc(const TZUDaTitulo& titulo) const
{
    // The numbering is the bank's own, and a kind it does not list goes as 99.
    static constexpr cnab::EspecieCodigo kEspecies[] = {
        {"DM", "01"}, {"NP", "02"}, {"RC", "03"}, {"NS", "04"}, {"CH", "05"}};
    return cnab::codigoDaEspecie(kEspecies, titulo.EspecieDoc, cnab::Sigla::Aparada, {.codigo = "99"});
}

TZUDaTipoOcorrencia TZUDaBancoAlfa::CodOcorrenciaToTipo(int codOcorrencia) const
{
    return tipoRetorno(kRetorno, {}, codOcorrencia);
}

QString TZUDaBancoAlfa::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    // Padded to two characters, so 2 becomes "02", the form in which codes stand in a file.
    return esquerda(QString::number(codigoDoTipo(kRetorno, {}, tipo)), 2);
}

// A kind the bank does not list is not a confirmed entry, though its code falls back to 02.
QString TZUDaBancoAlfa::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    // Has to come before the code is asked for, because afterwards the fallback can't be told from
    // a real 02.
    if (!porTipo(kRetorno, tipo))
        return QStringLiteral("Ocorrência desconhecida");
    const int codigo = TipoOcorrenciaToCod(tipo).toInt();
    // The bank's wording wins; the correspondents' table is consulted only when it has none. Code
    // 7 is answered here, code 2 falls through to the second lookup.
    const char* t = textoDe(kTextos, codigo);
    if (!t)
        t = textoDe(layoutbradesco::kTextosCorrespondente, codigo);
    // The table texts hold accented letters as UTF-8 bytes, so they must be decoded as such. A
    // listed kind with no text in either table gives an empty string.
    return t ? QString::fromUtf8(t) : QString();
}

QString TZUDaBancoAlfa::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const
{
    return layoutbradesco::motivo(kMotivos, tipo, codMotivo);
}

QString TZUDaBancoAlfa::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, const QString& codMotivo) const
{
    // Ends in the numeric overload, so both forms of a reason share one table. The lambda borrows
    // tipo by reference and must not outlive this call.
    return motivoLido(codMotivo, [&](int n) { return CodMotivoRejeicaoToDescricao(tipo, n); });
}

TZUDaTipoOcorrencia TZUDaBancoAlfa::CodOcorrenciaToTipoRemessa(int codOcorrencia) const
{
    return tipoRemessa(kRemessa, codOcorrencia);
}

QString TZUDaBancoAlfa::TipoOcorrenciaToCodRemessa(TZUDaTipoOcorrencia tipo) const
{
    // Supplies the Ocorrencia field of the outgoing detail record.
    return codigoRemessa(kRemessa, tipo);
}

} // namespace kiv::finance::boleto
