/*
 * Builds the bank number, check digit and barcode free field of a title, and translates occurrence
 * and reason codes between numbers, enum values and text. NossoNumeroSemDigito is the base of the
 * first part: the check digit, the full number and the free field all start from it, so an error
 * it throws stops all three. Occurrence codes are looked up in tables shared through
 * layoutbradesco, while the reason lists stand here and are joined in kMotivos.
 */
#include "TZUDaBancoBradescoSicoob.h"

#include "LayoutBradesco.h"

#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;

// Each occurrence has two arrays, the codes listed for it and texts for some or all of them; here
// 20 codes have three texts. Every code in a Textos array also stands in its code list, and new
// entries should keep to that.
constexpr int kOutrosDados[] = {1, 4, 5, 8, 15, 16, 17, 18, 24, 29, 30, 31, 33, 34, 38, 39, 40, 42, 60, 85};
constexpr Texto kOutrosDadosTextos[] = {
    {1, "01-Código do Banco inválido"},
    {31, "31-Concessão de desconto já existente ( Desconto anterior )"},
    {85, "85-Título com Pagamento Vinculado."},
};
constexpr int kBaixadoAgencia[] = {0, 14, 15};
constexpr Texto kBaixadoAgenciaTextos[] = {{0, "00-Baixa Comandada"}, {14, "14-Titulo protestado"}, {15, "15-Titulo excluido"}};
constexpr int kViaArquivo[] = {10};
constexpr Texto kViaArquivoTextos[] = {{10, "10=Baixa comandada pelo cliente"}};
constexpr int kBaixaRejeitada[] = {4, 7, 8, 10, 15, 40, 42, 60, 77, 85};
constexpr Texto kBaixaRejeitadaTextos[] = {
    {7, "07-Agencia\\Conta\\Digito invalidos"},
    {42, "42-Codigo para baixa/devolucao via Telebradesco invalido"},
    {77, "70-Transferencia para desconto nao permitido para a carteira"},
};
constexpr int kComandoRecusado[] = {1,  2,  4,  5,  7,  8,  10, 15, 16, 17, 18, 20, 21, 22, 24, 28, 29, 30,
                                    31, 33, 34, 36, 38, 39, 40, 41, 42, 45, 46, 47, 48, 50, 53, 60, 85, 86};
constexpr Texto kComandoRecusadoTextos[] = {
    {2, "02-Código do registro detalhe inválido"},
    {28, "28-Código de desconto via Telebradesco inválido"},
    {41, "41-Pedido cancelamento/sustação para Título sem instrução de protesto"},
    {86, "86-Seu número inválido"},
};
constexpr int kTarifas[] = {3, 4, 8};
constexpr Texto kTarifasTextos[] = {{3, "03-Tarifa de sustação"}, {4, "04-Tarifa de protesto"}, {8, "08-Custas de protesto"}};
constexpr int kDesagendamento[] = {81, 82};
constexpr Texto kDesagendamentoTextos[] = {{81, "81-Tentativas esgotadas, baixado"}, {82, "82-Tentativas esgotadas, pendente"}};
constexpr int kCep[] = {48};
constexpr Texto kCepTextos[] = {{48, "48-CEP invalido"}};
// 0 is acceptance and not an error. The lists hold int values, so a letter code has no place in
// them.
constexpr int kConfirmado[] = {0, 17, 21, 24, 38, 39, 43, 45, 46, 47, 48, 50, 53, 54, 67, 68, 69, 70, 71, 72, 73, 75, 86};
constexpr Texto kConfirmadoTextos[] = {
    {0, "00-Ocorrencia aceita"},
    {53, "53-Nº de inscrição do Sacador/avalista inválidos (CPF/CNPJ)"},
    {67, "67-Débito automático agendado"},
    {72, "72-Débito não agendado - Código de moeda diferente de R$"},
};
constexpr int kRecusado[] = {2, 3, 4, 5, 7, 8, 9, 10, 16, 18, 20, 21, 22, 24, 38, 44, 50, 63, 68, 69, 70, 71, 72, 73, 74, 75};
constexpr Texto kRecusadoTextos[] = {
    {2, "02-Codigo do registro detalhe invalido"},
    {5, "05-Codigo de Ocorrencia nao numerico"},
    {7, "Agencia\\Conta\\Digito invalido"},
    {74, "Debito nao agendado - Conforme seu pedido titulo nao registrado"},
};

// A row must name the two arrays of the same occurrence, because a mix-up would still compile.
// Occurrences without a row, such as toRetornoLiquidado, have no reasons listed here.
const layoutbradesco::GrupoMotivos kMotivos[] = {
    {O::toRetornoAlteracaoOutrosDadosRejeitada, kOutrosDados, kOutrosDadosTextos},
    {O::toRetornoBaixadoInstAgencia, kBaixadoAgencia, kBaixadoAgenciaTextos},
    {O::toRetornoBaixadoViaArquivo, kViaArquivo, kViaArquivoTextos},
    {O::toRetornoBaixaRejeitada, kBaixaRejeitada, kBaixaRejeitadaTextos},
    {O::toRetornoComandoRecusado, kComandoRecusado, kComandoRecusadoTextos},
    {O::toRetornoDebitoTarifas, kTarifas, kTarifasTextos},
    {O::toRetornoDesagendamentoDebitoAutomatico, kDesagendamento, kDesagendamentoTextos},
    {O::toRetornoEntradaRejeitaCEPIrregular, kCep, kCepTextos},
    {O::toRetornoRegistroConfirmado, kConfirmado, kConfirmadoTextos},
    {O::toRetornoRegistroRecusado, kRecusado, kRecusadoTextos},
};

} // namespace

TZUDaBancoBradescoSICOOB::TZUDaBancoBradescoSICOOB(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    layoutbradesco::correspondente6(*this);
    // Set after the shared setup, so this value stands whatever that call leaves in the field. The
    // remittance header carries the same 756 as a constant of its own, so the two must change
    // together.
    NumeroCorrespondente = 756;
}

QString TZUDaBancoBradescoSICOOB::NossoNumeroSemDigito(const TZUDaTitulo& titulo) const
{
    // An invalid date formats as empty text, which would leave 9 digits where 11 are needed, so it
    // is refused first.
    if (!titulo.DataDocumento.isValid())
        throw EZUDaBoleto(QStringLiteral("Data do documento não informada: o nosso número começa pelo ano"));
    const QString convenio = cedente().Convenio;
    // With a document date in 2024, agreement 123 and number 000045 this gives "24123000045".
    // Moving the document date to another year changes the number, and with it the check digit.
    return titulo.DataDocumento.toString(QStringLiteral("yy")) + exato(convenio, 3, "Convênio")
        + exato(titulo.NossoNumero, 6, "Nosso número");
}

QString TZUDaBancoBradescoSICOOB::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    // The leading 9 enters the calculation only and is not part of the number itself: for
    // "24123000045" the digit is taken over "924123000045".
    return layoutbradesco::digitoP(Modulo, QLatin1Char('9') + NossoNumeroSemDigito(titulo));
}

QString TZUDaBancoBradescoSICOOB::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    return NossoNumeroSemDigito(titulo) + CalcularDigitoVerificador(titulo);
}

QString TZUDaBancoBradescoSICOOB::DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    // The number goes in without its check digit, and so do the agency and the account.
    return layoutbradesco::campoLivre(c.Agencia(), digitosDe(titulo.Carteira), NossoNumeroSemDigito(titulo), c.Conta());
}

QString TZUDaBancoBradescoSICOOB::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    // Agency 1234 with digit 5 and account 0012345 with digit 6 give "1234-5/0012345-6". The title
    // plays no part.
    return c.Agencia() + QLatin1Char('-') + c.AgenciaDigito + QLatin1Char('/') + c.Conta() + QLatin1Char('-') + c.ContaDigito;
}

TZUDaTipoOcorrencia TZUDaBancoBradescoSICOOB::CodOcorrenciaToTipo(int codOcorrencia) const
{
    // Reads the same table as TipoOcorrenciaToCod, so an entry changed there affects both
    // directions.
    return tipoRetorno(layoutbradesco::kRetornoCorrespondente, {}, codOcorrencia);
}

QString TZUDaBancoBradescoSICOOB::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    return esquerda(QString::number(codigoDoTipo(layoutbradesco::kRetornoCorrespondente, {}, tipo)), 2);
}

QString TZUDaBancoBradescoSICOOB::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    const char* t = textoDe(layoutbradesco::kTextosCorrespondente, TipoOcorrenciaToCod(tipo).toInt());
    // A null pointer means that the code has no text, and the caller then gets an empty string.
    return t ? QString::fromUtf8(t) : QString();
}

QString TZUDaBancoBradescoSICOOB::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const
{
    return layoutbradesco::motivo(kMotivos, tipo, codMotivo);
}

TZUDaTipoOcorrencia TZUDaBancoBradescoSICOOB::CodOcorrenciaToTipoRemessa(int codOcorrencia) const
{
    // Remittance codes have a table apart from the return codes, so a number must be read with the
    // method for its own direction.
    return tipoRemessa(layoutbradesco::kRemessaCorrespondente, codOcorrencia);
}

QString TZUDaBancoBradescoSICOOB::CodigoRemessa(TZUDaTipoOcorrencia tipo) const
{
    return layoutbradesco::codigoRemessaCorrespondente(tipo);
}

} // namespace kiv::finance::boleto
