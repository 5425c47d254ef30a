/*
 * Builds the check digit, the printed number and the barcode for bank 322, and translates its
 * occurrence and reason codes. The agreement and title number are joined in one place, and that
 * 19-digit text feeds the digit, the printed field and the barcode, so a change there alters all
 * three. Return and remittance codes have separate tables, each read both from code to kind and
 * from kind to code. Reason texts are sought first among the bank's own wordings, then in lists of
 * codes that borrow Bradesco's text, and last fall back to a generic phrase.
 */
#include "TZUDaBancoSulcredi.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBanco.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <algorithm>
#include <span>

namespace kiv::finance::boleto {

namespace bradesco {
// Bradesco's reason texts (TZUDaBancoBradescoMotivos.cpp): this bank words most of them alike.
QString motivo(TZUDaTipoOcorrencia tipo, const QString& codigo);
} // namespace bradesco

namespace {

using namespace cnab;
using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;

// Return codes and their kinds, read in both directions. Codes 3 and 99 share
// toRetornoRegistroRecusado, so the kind alone cannot tell which of them the file carried.
constexpr CodigoTipo kTipo[] = {
    {2, O::toRetornoRegistroConfirmado}, {3, O::toRetornoRegistroRecusado}, {6, O::toRetornoLiquidado},
    {9, O::toRetornoBaixadoViaArquivo}, {10, O::toRetornoBaixadoInstAgencia}, {11, O::toRetornoTituloEmSer},
    {12, O::toRetornoAbatimentoConcedido}, {13, O::toRetornoAbatimentoCancelado}, {14, O::toRetornoVencimentoAlterado},
    {15, O::toRetornoLiquidadoEmCartorio}, {16, O::toRetornoTituloPagoEmCheque}, {17, O::toRetornoLiquidadoAposBaixaOuNaoRegistro},
    {18, O::toRetornoAcertoDepositaria}, {19, O::toRetornoRecebimentoInstrucaoProtestar},
    {20, O::toRetornoRecebimentoInstrucaoSustarProtesto}, {21, O::toRetornoAcertoControleParticipante},
    {22, O::toRetornoTituloPagamentoCancelado}, {23, O::toRetornoEncaminhadoACartorio},
    {24, O::toRetornoEntradaRejeitaCEPIrregular}, {27, O::toRetornoBaixaRejeitada}, {28, O::toRetornoDebitoTarifas},
    {29, O::toRetornoOcorrenciasDoSacado}, {30, O::toRetornoAlteracaoOutrosDadosRejeitada}, {32, O::toRetornoComandoRecusado},
    {33, O::toRetornoRecebimentoInstrucaoAlterarDados}, {34, O::toRetornoRetiradoDeCartorio},
    {35, O::toRetornoDesagendamentoDebitoAutomatico}, {99, O::toRetornoRegistroRecusado},
};

// Keyed by code, not by kind, and each text already carries its number, so callers add no prefix.
// A code added to kTipo needs a row here too, or its description comes out empty.
constexpr Texto kTexto[] = {
    {2, "02-Entrada Confirmada"}, {3, "03-Entrada Rejeitada"}, {6, "06-Liquidação normal"},
    {9, "09-Baixado Automaticamente via Arquivo"}, {10, "10-Baixado conforme instruções da Agência"},
    {11, "11-Em Ser - Arquivo de Títulos pendentes"}, {12, "12-Abatimento Concedido"}, {13, "13-Abatimento Cancelado"},
    {14, "14-Vencimento Alterado"}, {15, "15-Liquidação em Cartório"}, {16, "16-Titulo Pago em Cheque - Vinculado"},
    {17, "17-Liquidação após baixa ou Título não registrado"}, {18, "18-Acerto de Depositária"},
    {19, "19-Confirmação Recebimento Instrução de Protesto"}, {20, "20-Confirmação Recebimento Instrução Sustação de Protesto"},
    {21, "21-Acerto do Controle do Participante"}, {22, "22-Titulo com Pagamento Cancelado"},
    {23, "23-Entrada do Título em Cartório"}, {24, "24-Entrada rejeitada por CEP Irregular"}, {27, "27-Baixa Rejeitada"},
    {28, "28-Débito de tarifas/custas"}, {29, "29-Ocorrências do Sacado"}, {30, "30-Alteração de Outros Dados Rejeitados"},
    {32, "32-Instrução Rejeitada"}, {33, "33-Confirmação Pedido Alteração Outros Dados"},
    {34, "34-Retirado de Cartório e Manutenção Carteira"}, {35, "35-Desagendamento do débito automático"},
};

// Remittance codes, kept apart from kTipo because the same number means something else there: 9
// asks for a protest here but reports a write-off in a return. Each kind stands in one row, so the
// search by kind has a single answer. Code 1 has no row; it is what TipoOcorrenciaToCodRemessa
// gives for a kind not found here.
constexpr CodigoTipo kRemessa[] = {
    {2, O::toRemessaBaixar}, {3, O::toRemessaProtestoFinsFalimentares}, {4, O::toRemessaConcederAbatimento},
    {5, O::toRemessaCancelarAbatimento}, {6, O::toRemessaAlterarVencimento}, {7, O::toRemessaConcederDesconto},
    {8, O::toRemessaCancelarDesconto}, {9, O::toRemessaProtestar}, {10, O::toRemessaSustarProtestoBaixarTitulo},
    {11, O::toRemessaSustarProtestoManterCarteira}, {12, O::toRemessaAlterarJurosMora}, {13, O::toRemessaDispensarJuros},
    {14, O::toRemessaAlterarMulta}, {15, O::toRemessaDispensarMulta}, {16, O::toRemessaAlterarDesconto},
    {17, O::toRemessaNaoConcederDesconto}, {18, O::toRemessaAlterarValorAbatimento},
    {19, O::toRemessaAlterarPrazoLimiteRecebimento}, {20, O::toRemessaDispensarPrazoLimiteRecebimento},
    {21, O::toRemessaAlterarNumeroTituloBeneficiario}, {22, O::toRemessaAlterarNumeroControle},
    {23, O::toRemessaAlterarDadosPagador}, {24, O::toRemessaAlterarDadosSacadorAvalista},
    {30, O::toRemessaRecusaAlegacaoPagador}, {31, O::toRemessaAlterarOutrosDados},
    {33, O::toRemessaAlterarDadosRateioCredito}, {34, O::toRemessaPedidoCancelamentoDadosRateioCredito},
    {35, O::toRemessaPedidoDesagendamentoDebietoAutom}, {40, O::toRemessaAlterarProtestoDevolucao},
    {42, O::toRemessaAlterarEspecieTitulo}, {43, O::toRemessaTransferenciaCarteira}, {44, O::toRemessaAlterarContratoCobran},
    {45, O::toRemessaNegativacaoSemProtesto}, {46, O::toRemessaBaixaTituloNegativadoSemProtesto},
    {47, O::toRemessaAlterarValorTitulo}, {48, O::toRemessaAlterarValorMinimo}, {49, O::toRemessaAlterarValorMaximo},
    {61, O::toRemessaHibrido},
};

// The reasons the bank words in its own way; the others of the listed codes are Bradesco's words.
struct Proprio {
    // The kind and the code are the key together. Code 15 is "Titulo excluido" under
    // toRetornoBaixadoInstAgencia but "Titulo pago com cheque" under toRetornoLiquidado.
    O tipo;
    int codigo;
    const char* texto;
};
// Searched before the code lists, so a row here wins over Bradesco's wording for the same pair. No
// pair is repeated, so the order of the rows does not matter.
constexpr Proprio kProprios[] = {
    {O::toRetornoBaixadoInstAgencia, 0, "00-Baixado conforme instrucoes na agencia"},
    {O::toRetornoBaixadoInstAgencia, 14, "14-Titulo protestado"},
    {O::toRetornoBaixadoInstAgencia, 15, "15-Titulo excluido"},
    {O::toRetornoBaixadoInstAgencia, 16, "16-Titulo baixado pelo banco por decurso de prazo"},
    {O::toRetornoBaixadoInstAgencia, 20, "20-Titulo baixado e transferido para desconto"},
    {O::toRetornoBaixadoViaArquivo, 0, "00-Ocorrencia aceita"},
    {O::toRetornoBaixadoViaArquivo, 10, "10=Baixa comandada pelo cliente"},
    {O::toRetornoBaixaRejeitada, 4, "04-Codigo de ocorrencia nao permitido para a carteira"},
    {O::toRetornoBaixaRejeitada, 7, "07-Agencia\\Conta\\Digito invalidos"},
    {O::toRetornoBaixaRejeitada, 8, "08-Nosso numero invalido"},
    {O::toRetornoBaixaRejeitada, 10, "10-Carteira invalida"},
    {O::toRetornoBaixaRejeitada, 15, "15-Carteira\\Agencia\\Conta\\NossoNumero invalidos"},
    {O::toRetornoBaixaRejeitada, 40, "40-Titulo com ordem de protesto emitido"},
    {O::toRetornoBaixaRejeitada, 42, "42-Codigo para baixa/devolucao via Telebradesco invalido"},
    {O::toRetornoBaixaRejeitada, 60, "60-Movimento para titulo nao cadastrado"},
    {O::toRetornoBaixaRejeitada, 77, "70-Transferencia para desconto nao permitido para a carteira"},
    {O::toRetornoBaixaRejeitada, 85, "85-Titulo com pagamento vinculado"},
    {O::toRetornoDesagendamentoDebitoAutomatico, 81, "81-Tentativas esgotadas, baixado"},
    {O::toRetornoDesagendamentoDebitoAutomatico, 82, "82-Tentativas esgotadas, pendente"},
    {O::toRetornoDesagendamentoDebitoAutomatico, 83, "83-Cancelado pelo Sacado e Mantido Pendente, conforme negociação"},
    {O::toRetornoDesagendamentoDebitoAutomatico, 84, "84-Cancelado pelo sacado e baixado, conforme negociação"},
    {O::toRetornoEntradaRejeitaCEPIrregular, 48, "48-CEP invalido"},
    {O::toRetornoLiquidado, 0, "00-Titulo pago com dinheiro"},
    {O::toRetornoLiquidado, 15, "15-Titulo pago com cheque"},
    {O::toRetornoLiquidado, 42, "42-Rateio nao efetuado"},
    {O::toRetornoLiquidadoAposBaixaOuNaoRegistro, 0, "00-Pago com dinheiro"},
    {O::toRetornoLiquidadoAposBaixaOuNaoRegistro, 15, "15-Pago com cheque"},
    {O::toRetornoLiquidadoEmCartorio, 0, "00-Pago com dinheiro"},
    {O::toRetornoLiquidadoEmCartorio, 15, "15-Pago com cheque"},
    {O::toRetornoOcorrenciasDoSacado, 78, "78-Sacado alega que faturamento e indevido"},
    {O::toRetornoOcorrenciasDoSacado, 116, "116-Sacado aceita/reconhece o faturamento"},
    {O::toRetornoRegistroConfirmado, 0, "00-Ocorrencia aceita"},
    {O::toRetornoAlteracaoOutrosDadosRejeitada, 1, "01-Código do Banco inválido"},
    {O::toRetornoAlteracaoOutrosDadosRejeitada, 91, "91-E-mail sacado não recebido"},
    {O::toRetornoComandoRecusado, 94, "94-Título Penhorado – Instrução Não Liberada pela Agência"},
    {O::toRetornoDebitoTarifas, 107, "107-Extrato de protesto"},
    {O::toRetornoDebitoTarifas, 110, "110-Tarifa reg/pagto Bradesco Expresso"},
    {O::toRetornoRegistroRecusado, 74, "Debito nao agendado - Conforme seu pedido titulo nao registrado"},
    {O::toRetornoRegistroRecusado, 75, "Debito nao agendado - Tipo de numero de inscricao de debitado invalido"},
};

// Reason codes that are valid for rejected changes of other data. Codes 1 and 91 also have a row
// in kProprios, which answers first, so their presence here does not change the text.
constexpr int kOutrosDados[] = {1, 4, 5, 8, 15, 16, 17, 18, 24, 26, 27, 28, 29, 30, 31, 32, 33, 34,
                                38, 39, 40, 42, 46, 48, 53, 54, 57, 58, 60, 79, 80, 85, 88, 91};
// Reason codes valid for a refused command. Code 94 is answered earlier, by kProprios.
constexpr int kComandoRecusado[] = {1, 2, 4, 5, 7, 8, 10, 15, 16, 17, 18, 20, 21, 22, 24, 28, 29, 30, 31,
                                    33, 34, 36, 38, 39, 40, 41, 42, 45, 46, 47, 48, 50, 53, 60, 85, 86, 94};
// Reason codes valid for a confirmed entry. Code 0 is answered by kProprios; 15, for example, goes
// on to Bradesco's text.
constexpr int kConfirmado[] = {0, 1, 4, 15, 17, 21, 24, 38, 39, 43, 45, 46, 47, 48, 50, 53, 54, 67, 68, 69, 70, 71, 72, 73, 75, 86, 89, 90};
// Reason codes valid for a rejected entry. Codes 74 and 75 take their words from kProprios.
constexpr int kRecusado[] = {2, 3, 4, 5, 7, 8, 9, 10, 13, 16, 18, 20, 21, 22, 24, 28, 38,
                             44, 45, 46, 47, 48, 50, 63, 65, 66, 68, 69, 70, 71, 72, 73, 74, 75};

// Ties a kind to its list of codes. The span does not own the numbers; it points at the constant
// arrays above, which last as long as the program.
struct Grupo {
    O tipo;
    std::span<const int> codigos;
};
// Keep one row per kind: the search assigns its result for each matching row, so a second row for
// a kind would override the first. A row for toRetornoDebitoTarifas would likewise override
// tarifaListada.
constexpr Grupo kGrupos[] = {
    {O::toRetornoAlteracaoOutrosDadosRejeitada, kOutrosDados}, {O::toRetornoComandoRecusado, kComandoRecusado},
    {O::toRetornoRegistroConfirmado, kConfirmado}, {O::toRetornoRegistroRecusado, kRecusado},
};

// Accepts 2 to 6, 8, 12 to 107, and 110; so 7, 9, 10, 11, 108 and 109 are not listed. Codes 107
// and 110 already have their own text in kProprios.
bool tarifaListada(int c) { return (c >= 2 && c <= 6) || (c >= 8 && c != 9 && c != 10 && c != 11 && c <= 107) || c == 110; }

} // namespace

TZUDaBancoSulcredi::TZUDaBancoSulcredi(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    // Numero goes into the barcode without padding, which works because 322 has three digits.
    // TamanhoMaximoNossoNum is also the width that convenioENossoNumero asks for, so changing it
    // changes the length of the barcode.
    Digito = 0;
    Nome = QStringLiteral("SULCREDI");
    Numero = 322;
    TamanhoMaximoNossoNum = 11;
    TamanhoAgencia = 4;
    TamanhoConta = 5;
    TamanhoCarteira = 2;
    LayoutVersaoArquivo = 103;
    LayoutVersaoLote = 60;
}

// Joins the agreement (7), a fixed 9 and the title number (11) into 19 digits. Agreement 1234567
// with number 00000000042 gives 1234567900000000042.
QString TZUDaBancoSulcredi::convenioENossoNumero(const TZUDaTitulo& titulo) const
{
    const QString convenio = cedente().Convenio.trimmed();
    const QString numero = titulo.NossoNumero.trimmed();
    // A text that changes when reduced to its digits held something else, so "12-3" is refused
    // here and not silently turned into 123. Outer spaces are trimmed beforehand and do no harm.
    if (digitosDe(convenio) != convenio || digitosDe(numero) != numero)
        throw EZUDaBoleto(QStringLiteral("Convênio \"%1\" e nosso número \"%2\" devem ser numéricos").arg(convenio, numero));
    return exato(convenio, 7, "Convênio") + QLatin1Char('9') + exato(numero, TamanhoMaximoNossoNum, "Nosso número");
}

QString TZUDaBancoSulcredi::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    // Modulo outlives the call, so formula, weights and the running multiplier are all set again
    // before Calcular; a value left by an earlier calculation could otherwise change the digit.
    // The weights go between 2 and 1, and the digit covers the whole 19-digit text, not just the
    // title number.
    Modulo.FormulaDigito = fiscal::TZUDaCalcDigFormula::frModulo10;
    Modulo.MultiplicadorInicial = 2;
    Modulo.MultiplicadorFinal = 1;
    Modulo.MultiplicadorAtual = 0;
    Modulo.Documento = convenioENossoNumero(titulo);
    Modulo.Calcular();
    return QString::number(Modulo.DigitoFinal());
}

QString TZUDaBancoSulcredi::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    // The part before the hyphen is exactly what the digit was calculated over, agreement and
    // fixed 9 included.
    return convenioENossoNumero(titulo) + QLatin1Char('-') + CalcularDigitoVerificador(titulo);
}

QString TZUDaBancoSulcredi::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    return c.Agencia() + QLatin1Char('/') + c.Conta();
}

QString TZUDaBancoSulcredi::MontarCodigoBarras(const TZUDaTitulo& titulo) const
{
    // The free field: 5 fixed digits, the 19 of agreement and number, and their check digit make
    // 25.
    const QString livre = QStringLiteral("01000") + convenioENossoNumero(titulo) + CalcularDigitoVerificador(titulo);
    // Bank (3), currency 9 (1), due-date factor (4), value (10) and free field (25) make 43
    // digits, still without the barcode's own check digit.
    const QString codigo = QString::number(Numero) + QLatin1Char('9') + CalcularFatorVencimento(titulo.Vencimento())
        + valorCodigoBarras(titulo) + livre;
    // The check digit is calculated over the 43 digits and then inserted after the first four, as
    // the fifth of 44. It has to be worked out before the insertion, since it does not count
    // itself.
    return conferirCodigoBarras(codigo.left(4) + CalcularDigitoCodigoBarras(codigo) + codigo.mid(4));
}

QString TZUDaBancoSulcredi::DefineTipoCarteira(const TZUDaTitulo&) const
{
    // Every wallet type other than tctSimples is written as "1".
    return cedente().TipoCarteira == TZUDaTipoCarteira::tctSimples ? QStringLiteral("2") : QStringLiteral("1");
}

TZUDaTipoOcorrencia TZUDaBancoSulcredi::CodOcorrenciaToTipo(int codOcorrencia) const
{
    const CodigoTipo* e = porCodigo(kTipo, codOcorrencia);
    // A code without a row, such as 25, becomes toRetornoOutrasOcorrencias and raises no error.
    return e ? e->tipo : O::toRetornoOutrasOcorrencias;
}

QString TZUDaBancoSulcredi::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    const CodigoTipo* e = porTipo(kTipo, tipo);
    // A kind without a row gets code 2, the same as a confirmed entry, so the result does not show
    // whether the kind was found. Callers that need to know must search kTipo themselves, as
    // TipoOcorrenciaToDescricao does.
    return esquerda(QString::number(e ? e->codigo : 2), 2);
}

// A kind the bank does not list is unknown, not a confirmed entry; the reader keeps the code
// the file gave beside it.
QString TZUDaBancoSulcredi::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    // This test has to come before the code is asked for: TipoOcorrenciaToCod would answer 2 for
    // an unlisted kind, and the text would then read "02-Entrada Confirmada".
    if (!porTipo(kTipo, tipo))
        return QStringLiteral("Ocorrência desconhecida");
    // The two-character code is turned back into a number because kTexto is keyed by number.
    const char* t = textoDe(kTexto, TipoOcorrenciaToCod(tipo).toInt());
    return t ? QString::fromUtf8(t) : QString();
}

QString TZUDaBancoSulcredi::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const
{
    // Kind and code must both match. Code 0 of toRetornoRegistroConfirmado is in kConfirmado as
    // well, but ends here with "00-Ocorrencia aceita".
    for (const Proprio& p : kProprios)
        if (p.tipo == tipo && p.codigo == codMotivo)
            return QString::fromUtf8(p.texto);
    // Tariffs are checked by ranges, the kinds in kGrupos by list. For a kind in neither, listado
    // stays false and the generic phrase is used.
    bool listado = tipo == O::toRetornoDebitoTarifas && tarifaListada(codMotivo);
    for (const Grupo& g : kGrupos)
        if (g.tipo == tipo)
            listado = std::find(g.codigos.begin(), g.codigos.end(), codMotivo) != g.codigos.end();
    // The code is passed with at least two digits: 4 becomes "04", while 100 stays as it is.
    // Reason 15 of a confirmed entry arrives here as "15".
    if (listado)
        return bradesco::motivo(tipo, QString::number(codMotivo).rightJustified(2, QLatin1Char('0')));
    const QString n = QString::number(codMotivo);
    // Reason 7 of toRetornoLiquidado has no text of its own and no list, so it gives "07 - Outros
    // Motivos".
    return (n.size() >= 2 ? n.left(2) : n.rightJustified(2, QLatin1Char('0'))) + QStringLiteral(" - Outros Motivos");
}

TZUDaTipoOcorrencia TZUDaBancoSulcredi::CodOcorrenciaToTipoRemessa(int codOcorrencia) const
{
    // Uses the remittance table: code 2 is a write-off request here, whereas CodOcorrenciaToTipo
    // reads 2 as a confirmed entry.
    return tipoRemessa(kRemessa, codOcorrencia);
}

QString TZUDaBancoSulcredi::TipoOcorrenciaToCodRemessa(TZUDaTipoOcorrencia tipo) const
{
    const CodigoTipo* e = porTipo(kRemessa, tipo);
    // A kind without a row is sent as code 1. As kRemessa has no row for 1, the original kind
    // cannot be recovered from that code.
    return esquerda(QString::number(e ? e->codigo : 1), 2);
}

} // namespace kiv::finance::boleto
