// Original: digit, barcode, printed fields and the occurrence codes and texts.

#include "TZUDaBancoOriginal.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

namespace kiv::finance::boleto {

namespace original {
// The reason tables (TZUDaBancoOriginalMotivos.cpp).
QString motivo(TZUDaTipoOcorrencia tipo, const QString& codigo);
} // namespace original

namespace {

using namespace cnab;
using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;

// The rows are searched both ways: by code when a return is read, by type when a description is
// wanted. Row order matters because 19 and 20 share one type, as do 96, 97 and 98, and kTextos has
// a text for just the first of each. Code 97 gives the monthly-tariff type, which leads back to 96
// and its text; with 97 placed ahead of 96, the description would fall back to the general one.
constexpr CodigoTipo kRetorno[] = {
    {1, O::toRetornoEntradaConfirmadaNaCip}, {2, O::toRetornoRegistroConfirmado}, {3, O::toRetornoRegistroRecusado},
    {5, O::toRetornoDadosAlterados}, {6, O::toRetornoLiquidado}, {8, O::toRetornoLiquidadoEmCartorio},
    {9, O::toRetornoBaixaAutomatica}, {10, O::toRetornoBaixaPorTerSidoLiquidado}, {12, O::toRetornoAbatimentoConcedido},
    {13, O::toRetornoAbatimentoCancelado}, {14, O::toRetornoVencimentoAlterado}, {15, O::toRetornoBaixaRejeitada},
    {16, O::toRetornoInstrucaoRejeitada}, {19, O::toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente},
    {20, O::toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente}, {22, O::toRetornoAlteracaoSeuNumero},
    {23, O::toRetornoEncaminhadoACartorio}, {24, O::toRetornoRecebimentoInstrucaoNaoProtestar},
    {40, O::toRetornoDebitoTarifas}, {43, O::toRetornoBaixaPorProtesto},
    {96, O::toRetornoDebitoMensalTarifasOutrasInstrucoes}, {97, O::toRetornoDebitoMensalTarifasOutrasInstrucoes},
    {98, O::toRetornoDebitoMensalTarifasOutrasInstrucoes}, {99, O::toRetornoDebitoMensalTarifasSustacaoProtestos},
};

// Keyed by the first code of each kind in kRetorno.
constexpr Texto kTextos[] = {
    {1, "01-Confirma Entrada Título na CIP"},
    {2, "02–Entrada Confirmada"},
    {3, "03–Entrada Rejeitada"},
    {5, "05-Campo Livre Alterado"},
    {6, "06-Liquidação Normal"},
    {8, "08-Liquidação em Cartório"},
    {9, "09-Baixa Automática"},
    {10, "10-Baixa por ter sido liquidado"},
    {12, "12-Confirma Abatimento"},
    {13, "13-Abatimento Cancelado"},
    {14, "14-Vencimento Alterado"},
    {15, "15-Baixa Rejeitada"},
    {16, "16-Instrução Rejeitadas"},
    {19, "19-Confirma Recebimento de Ordem de Protesto"},
    {22, "22-Seu número alterado"},
    {23, "23-Título enviado para cartório"},
    {24, "24-Confirma recebimento de ordem de não protestar"},
    {40, "40-Tarifa de Entrada (debitada na Liquidação)"},
    {43, "43-Baixado por ter sido protestado"},
    {96, "96, 97 e 98-Tarifas - Mês Anterior"},
    {99, "99-Tarifa Sobre Instruções de Protesto/Sustação – Mês Anterior"},
};

} // namespace

TZUDaBancoOriginal::TZUDaBancoOriginal(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Nome = QStringLiteral("ORIGINAL");
    // Written into the barcode and the records, and compared with columns 77 to 79 of a return's
    // header before anything is read from it.
    Numero = 212;
    Digito = 7;
    // nossoNumero10 fills to this width. The detail's NossoNumero column and the 44-digit barcode
    // both count on 10, so it cannot change alone.
    TamanhoMaximoNossoNum = 10;
    TamanhoAgencia = 4;
    TamanhoConta = 7;
    TamanhoCarteira = 3;
}

QString TZUDaBancoOriginal::GetLocalPagamento() const { return QStringLiteral("Pagavel em qualquer banco até o vencimento."); }

// The digit, the barcode, the printed field and the detail record all take the number from here,
// so they carry the same ten digits.
QString TZUDaBancoOriginal::nossoNumero10(const TZUDaTitulo& titulo) const
{
    return digitosNoCampo(titulo.NossoNumero, TamanhoMaximoNossoNum, "Nosso número");
}

QString TZUDaBancoOriginal::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    // Modulo keeps its settings between calls, so formula, weights and document are all set again
    // before Calcular, and DigitoFinal is read only after it.
    Modulo.FormulaDigito = fiscal::TZUDaCalcDigFormula::frModulo10;
    Modulo.MultiplicadorFinal = 1;
    Modulo.MultiplicadorInicial = 2;
    Modulo.Documento = cedente().Agencia() + titulo.Carteira + nossoNumero10(titulo);
    Modulo.Calcular();
    return QString::number(Modulo.DigitoFinal());
}

QString TZUDaBancoOriginal::MontarCodigoBarras(const TZUDaTitulo& titulo) const
{
    bool ok = false;
    // toLongLong yields 0 for empty, non-numeric or overflowing text, so those are refused along
    // with a number made of zeros alone.
    if (titulo.NossoNumero.trimmed().toLongLong(&ok) == 0 || !ok)
        throw EZUDaBoleto(QStringLiteral("Banco %1:: Nosso Número não Informado").arg(Nome));
    const TZUDaCedente& c = cedente();
    // Everything but the check digit, 43 digits. The part the bank defines is the last 25: agency
    // 4, wallet 3, operation 7, number 10 and its digit 1. The pieces are placed by position
    // alone, so neither their order nor a width may change.
    const QString codigo = esquerda(QString::number(Numero), 3) + QLatin1Char('9') + CalcularFatorVencimento(titulo.Vencimento())
        + valorCodigoBarras(titulo) + digitosNoCampo(c.Agencia(), 4, "Agência")
        + digitosNoCampo(titulo.Carteira, 3, "Carteira") + digitosNoCampo(c.Operacao, 7, "Operação")
        + nossoNumero10(titulo) + CalcularDigitoVerificador(titulo);
    // The check digit is computed over the 43 digits and then becomes the fifth: "2129", digit,
    // remaining 39.
    return conferirCodigoBarras(codigo.left(4) + CalcularDigitoCodigoBarras(codigo) + codigo.mid(4));
}

// Agency 0001 with digit 9, wallet 112 and number 123 print as "00019/112/0000000123-" followed by
// the check digit.
QString TZUDaBancoOriginal::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    return c.Agencia() + c.AgenciaDigito + QLatin1Char('/') + titulo.Carteira + QLatin1Char('/') + nossoNumero10(titulo)
        + QLatin1Char('-') + CalcularDigitoVerificador(titulo);
}

// Prints CodigoCedente, while the barcode and the company code carry Operacao. The title plays no
// part.
QString TZUDaBancoOriginal::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    return c.Agencia() + c.AgenciaDigito + QLatin1Char('/') + c.CodigoCedente;
}

// Agency 1, digit 9 and operation 1234567 give "090000191234567": 15 characters, inside the 20
// columns the records reserve.
QString TZUDaBancoOriginal::MontarCodigoEmpresa() const
{
    const TZUDaCedente& c = cedente();
    return QStringLiteral("090") + digitosNoCampo(c.Agencia(), 4, "Agência") + digitosNoCampo(c.AgenciaDigito, 1, "Dígito da agência")
        + digitosNoCampo(c.Operacao, 7, "Operação");
}

// A code outside the table is no error: the reader keeps the title with the "none" type.
TZUDaTipoOcorrencia TZUDaBancoOriginal::CodOcorrenciaToTipo(int codOcorrencia) const
{
    const CodigoTipo* e = porCodigo(kRetorno, codOcorrencia);
    return e ? e->tipo : O::toTipoOcorrenciaNenhum;
}

// Goes from type to code and from code to text; a miss at either step gives the general
// description. The literals hold accents and long dashes, hence fromUtf8.
QString TZUDaBancoOriginal::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    const CodigoTipo* e = porTipo(kRetorno, tipo);
    const char* t = e ? textoDe(kTextos, e->codigo) : nullptr;
    return t ? QString::fromUtf8(t) : QStringLiteral("Outras ocorrências");
}

QString TZUDaBancoOriginal::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, const QString& codMotivo) const
{
    return original::motivo(tipo, codMotivo);
}

} // namespace kiv::finance::boleto
