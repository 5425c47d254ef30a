/*
 * Builds CNAB remittance values and lines, and reads CNAB return files, in the form that Bradesco
 * shares with other banks. On the way out, the title's data become named values that a CnabRecord
 * writes, and line numbers come from the size of the remittance list, so records must be appended
 * in file order. On the way in, the header is checked against the bank's number, the beneficiary
 * is taken over if wanted, and the detail lines then become titles in the TZUDaBoleto. Occurrence
 * codes pass through the tables here to give a type, and type and reason code together give the
 * text. The field readers are handed the shared error list along with the line number.
 */
#include "LayoutBradesco.h"

#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBancoClass.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/TZUDaTitulo.h"

#include <algorithm>
#include <array>

namespace kiv::finance::boleto::layoutbradesco {

using namespace cnab;

// Reads the result left in the calculator, so Calcular must have run before. A remainder of 1
// would call for 11 - 1 = 10, which has no single digit, and is written as the letter P.
QString digitoPDoResultado(const fiscal::TZUDaCalcDigito& modulo)
{
    return modulo.ModuloFinal() == 1 ? QStringLiteral("P") : QString::number(modulo.DigitoFinal());
}

// The check digit by modulo 11 with weights up to 7, where DigitoModulo11_p.h keeps the standard
// run up to 9. The caller's calculator is reconfigured and keeps these settings afterwards.
QString digitoP(fiscal::TZUDaCalcDigito& modulo, const QString& documento)
{
    // Comparing the text with its own digits refuses blanks, dots and letters in one test. The
    // empty text needs its own test, since it equals its digits.
    if (documento.isEmpty() || digitosDe(documento) != documento)
        throw EZUDaBoleto(QStringLiteral("Nosso número \"%1\" tem caracteres que não são dígitos").arg(documento));
    // The standard settings come first and the top weight is narrowed after them; in the reverse
    // order the standard weights would replace the 7.
    modulo.CalculoPadrao();
    modulo.MultiplicadorFinal = 7;
    modulo.Documento = documento;
    modulo.Calcular();
    return digitoPDoResultado(modulo);
}

// The bank's own part of the barcode: agency 4, portfolio 2, nosso número 11, account 7 and a
// closing zero, which makes 4 + 2 + 11 + 7 + 1 = 25 positions. The nosso número goes in without
// its check digit.
QString campoLivre(const QString& agencia, const QString& carteira, const QString& nossoNumero11, const QString& conta)
{
    // Only the agency is stripped to its digits here; portfolio and nosso número go in as given.
    // Of a longer account the last 7 characters count.
    return exato(digitosDe(agencia), 4, "Agência") + exato(carteira, 2, "Carteira") + exato(nossoNumero11, 11, "Nosso número")
        + exato(ultimos(conta, 7), 7, "Conta") + QLatin1Char('0');
}

} // namespace kiv::finance::boleto::layoutbradesco

namespace kiv::finance::boleto::bradesco {
// Declared by hand, so the parameters must stay the same as in the definition; a change on one
// side alone shows up only when linking. The function motivo below asks it for the wording of
// reasons that have no text of their own here.
QString motivo(TZUDaTipoOcorrencia tipo, const QString& codigo);
} // namespace kiv::finance::boleto::bradesco

namespace kiv::finance::boleto::layoutbradesco {

namespace {

using O = TZUDaTipoOcorrencia;
using ocorrencias::CodigoTipo;
using ocorrencias::Texto;

// From here on the reason tables come in pairs: the codes accepted for one occurrence type, and
// texts for some of them. A code that is listed but has no text gets its wording from
// bradesco::motivo, and one that is in neither table ends as "Outros Motivos".
constexpr int kOutrosDados[] = {1, 4, 5, 8, 15, 16, 17, 18, 24, 26, 27, 28, 29, 30, 31, 32, 33,
                                34, 38, 39, 40, 42, 46, 48, 53, 54, 57, 58, 60, 79, 80, 85, 88, 91};
// These texts are returned exactly as written, with no number put before them, so a number that
// should appear has to be part of the string.
constexpr Texto kOutrosDadosTextos[] = {
    {1, "01-Código do Banco inválido"}, {88, "88-E-mail Sacado não lido no prazo 5 dias"}, {91, "91-E-mail sacado não recebido"}};
// Each of these five codes has its own text below, so this type never needs the wording of
// bradesco::motivo.
constexpr int kBaixadoAgencia[] = {0, 14, 15, 16, 20};
constexpr Texto kBaixadoAgenciaTextos[] = {
    {0, "00-Baixado conforme instrucoes na agencia"}, {14, "14-Titulo protestado"}, {15, "15-Titulo excluido"},
    {16, "16-Titulo baixado pelo banco por decurso de prazo"}, {20, "20-Titulo baixado e transferido para desconto"}};
constexpr int kViaArquivo[] = {0, 10};
constexpr Texto kViaArquivoTextos[] = {{0, "00-Ocorrencia aceita"}, {10, "10=Baixa comandada pelo cliente"}};
constexpr int kBaixaRejeitada[] = {4, 7, 8, 10, 15, 40, 42, 60, 77, 85};
constexpr Texto kBaixaRejeitadaTextos[] = {
    {7, "07-Agencia\\Conta\\Digito invalidos"},
    {42, "42-Codigo para baixa/devolucao via Telebradesco invalido"},
    {77, "70-Transferencia para desconto nao permitido para a carteira"}};
// Only 28 and 94 have their own text; the other codes are listed so that motivo looks them up in
// bradesco::motivo instead of answering "Outros Motivos".
constexpr int kComandoRecusado[] = {1,  2,  4,  5,  7,  8,  10, 15, 16, 17, 18, 20, 21, 22, 24, 28, 29, 30, 31,
                                    33, 34, 36, 38, 39, 40, 41, 42, 45, 46, 47, 48, 50, 53, 60, 85, 86, 94};
constexpr Texto kComandoRecusadoTextos[] = {
    {28, "28-Código de desconto via Telebradesco inválido"}, {94, "94-Título Penhorado – Instrução Não Liberada pela Agência"}};
// 02 to 06, 08, 12 to 107 and 110.
constexpr std::array<int, 103> kTarifas = [] {
    // Filled at compile time: six single codes at 0 to 5, the 96 codes from 12 to 107 at 6 to 101,
    // and 110 at 102, which makes 103. The array size has to follow a change to these ranges: too
    // small fails to compile, too large leaves zeros that would count as an accepted code 0.
    std::array<int, 103> a{};
    int n = 0;
    for (int c : {2, 3, 4, 5, 6, 8})
        a[std::size_t(n++)] = c;
    for (int c = 12; c <= 107; ++c)
        a[std::size_t(n++)] = c;
    a[std::size_t(n)] = 110;
    return a;
}();
constexpr Texto kTarifasTextos[] = {
    {2, "02-Tarifa de permanência título cadastrado"}, {55, "55-BIFAX"}, {85, "85-Sem uso"}, {110, "110-Tarifa reg/pagto Bradesco Expresso"}};
constexpr int kDesagendamento[] = {81, 82, 83, 84};
constexpr Texto kDesagendamentoTextos[] = {
    {81, "81-Tentativas esgotadas, baixado"}, {82, "82-Tentativas esgotadas, pendente"},
    {83, "83-Cancelado pelo Sacado e Mantido Pendente, conforme negociação"},
    {84, "84-Cancelado pelo sacado e baixado, conforme negociação"}};
constexpr int kCep[] = {48};
constexpr Texto kCepTextos[] = {{48, "48-CEP invalido"}};
constexpr int kLiquidado[] = {0, 15, 42};
constexpr Texto kLiquidadoTextos[] = {{0, "00-Titulo pago com dinheiro"}, {15, "15-Titulo pago com cheque"}, {42, "42-Rateio nao efetuado"}};
// Shared by two types in kMotivosComuns, payment at the notary's office and payment after
// write-off or without registration, so an edit here changes both.
constexpr int kLiquidadoCartorio[] = {0, 15};
constexpr Texto kLiquidadoCartorioTextos[] = {{0, "00-Pago com dinheiro"}, {15, "15-Pago com cheque"}};
// Code 116 has three digits. Padding to two positions leaves it whole, because rightJustified does
// not cut unless told to.
constexpr int kSacado[] = {78, 116};
constexpr Texto kSacadoTextos[] = {{78, "78-Sacado alega que faturamento e indevido"}, {116, "116-Sacado aceita/reconhece o faturamento"}};
constexpr int kConfirmado[] = {0, 1, 4, 15, 17, 21, 24, 38, 39, 43, 45, 46, 47, 48, 50, 53, 54, 67, 68, 69, 70, 71, 72, 73, 75, 86, 89, 90};
constexpr Texto kConfirmadoTextos[] = {
    {0, "00-Ocorrencia aceita"}, {67, "67-Débito automático agendado"},
    {90, "90-Email sacado nao enviado - Titulo com cobranca sem registro"}};
constexpr int kRecusado[] = {2,  3,  4,  5,  7,  8,  9,  10, 13, 16, 18, 20, 21, 22, 24, 28, 38,
                             44, 45, 46, 47, 48, 50, 63, 65, 66, 68, 69, 70, 71, 72, 73, 74, 75};
constexpr Texto kRecusadoTextos[] = {
    {2, "02-Codigo do registro detalhe invalido"}, {8, "Nosso numero invalido"},
    {13, "Idetificacao da emissao do boleto invalida"}, {74, "Debito nao agendado - Conforme seu pedido titulo nao registrado"}};

// One group for each type, holding the type, its accepted codes and its own texts. The search in
// motivo ends at the first group of the type, so a second group for the same type would never be
// reached.
const GrupoMotivos kMotivosComuns[] = {
    {O::toRetornoAlteracaoOutrosDadosRejeitada, kOutrosDados, kOutrosDadosTextos},
    {O::toRetornoBaixadoInstAgencia, kBaixadoAgencia, kBaixadoAgenciaTextos},
    {O::toRetornoBaixadoViaArquivo, kViaArquivo, kViaArquivoTextos},
    {O::toRetornoBaixaRejeitada, kBaixaRejeitada, kBaixaRejeitadaTextos},
    {O::toRetornoComandoRecusado, kComandoRecusado, kComandoRecusadoTextos},
    {O::toRetornoDebitoTarifas, kTarifas, kTarifasTextos},
    {O::toRetornoDesagendamentoDebitoAutomatico, kDesagendamento, kDesagendamentoTextos},
    {O::toRetornoEntradaRejeitaCEPIrregular, kCep, kCepTextos},
    {O::toRetornoLiquidado, kLiquidado, kLiquidadoTextos},
    {O::toRetornoLiquidadoAposBaixaOuNaoRegistro, kLiquidadoCartorio, kLiquidadoCartorioTextos},
    {O::toRetornoLiquidadoEmCartorio, kLiquidadoCartorio, kLiquidadoCartorioTextos},
    {O::toRetornoOcorrenciasDoSacado, kSacado, kSacadoTextos},
    {O::toRetornoRegistroConfirmado, kConfirmado, kConfirmadoTextos},
    {O::toRetornoRegistroRecusado, kRecusado, kRecusadoTextos},
};

// Codes that mean the same in the 400 and 240 layouts. None of them occurs in k400 or k240; keep
// it so, because a code present in both places would make the result depend on the order of the
// search.
constexpr CodigoTipo kComum[] = {
    {2, O::toRetornoRegistroConfirmado}, {3, O::toRetornoRegistroRecusado}, {6, O::toRetornoLiquidado},
    {9, O::toRetornoBaixadoViaArquivo}, {11, O::toRetornoTituloEmSer}, {12, O::toRetornoAbatimentoConcedido},
    {13, O::toRetornoAbatimentoCancelado}, {14, O::toRetornoVencimentoAlterado},
    {17, O::toRetornoLiquidadoAposBaixaOuNaoRegistro}, {19, O::toRetornoRecebimentoInstrucaoProtestar},
    {20, O::toRetornoRecebimentoInstrucaoSustarProtesto}, {23, O::toRetornoEncaminhadoACartorio},
    {28, O::toRetornoDebitoTarifas}, {29, O::toRetornoOcorrenciasDoSacado},
    {30, O::toRetornoAlteracaoOutrosDadosRejeitada}, {35, O::toRetornoDesagendamentoDebitoAutomatico},
    {73, O::toRetornoConfirmacaoRecebPedidoNegativacao},
};
// Codes that hold for the 400-position layout only. Each has its text in kTexto400, so a new code
// needs an entry in both tables.
constexpr CodigoTipo k400[] = {
    {10, O::toRetornoBaixadoInstAgencia}, {15, O::toRetornoLiquidadoEmCartorio}, {16, O::toRetornoTituloPagoEmCheque},
    {18, O::toRetornoAcertoDepositaria}, {21, O::toRetornoAcertoControleParticipante},
    {22, O::toRetornoTituloPagamentoCancelado}, {24, O::toRetornoEntradaRejeitaCEPIrregular},
    {25, O::toRetornoProtestoImediatoFalencia}, {27, O::toRetornoBaixaRejeitada}, {32, O::toRetornoComandoRecusado},
    {33, O::toRetornoRecebimentoInstrucaoAlterarDados}, {34, O::toRetornoRetiradoDeCartorio},
    {40, O::toRetornoEstornoPagamento}, {55, O::toRetornoTituloSustadoJudicialmente},
    {68, O::toRetornoAcertoDadosRateioCredito}, {69, O::toRetornoCancelamentoDadosRateio},
    {74, O::toRetornoConfirmacaoPedidoExclNegativacao},
};
// Codes that hold for the 240-position layout only. 15, 24, 25, 27, 33, 34 and 40 also stand in
// k400 with another meaning: 15 is payment at the notary's office there and
// toRetornoBaixadoFrancoPagamento here. A code therefore cannot be read without knowing the
// layout.
constexpr CodigoTipo k240[] = {
    {4, O::toRetornoTransferenciaCarteiraEntrada}, {5, O::toRetornoTransferenciaCarteiraBaixa},
    {7, O::toRetornoRecebimentoInstrucaoConcederDesconto}, {8, O::toRetornoRecebimentoInstrucaoCancelarDesconto},
    {15, O::toRetornoBaixadoFrancoPagamento}, {24, O::toRetornoRetiradoDeCartorio}, {25, O::toRetornoBaixaPorProtesto},
    {26, O::toRetornoComandoRecusado}, {27, O::toRetornoRecebimentoInstrucaoAlterarDados},
    {33, O::toRetornoAcertoDadosRateioCredito}, {34, O::toRetornoCancelamentoDadosRateio},
    {36, O::toRetornoConfirmacaoEmailSMS}, {37, O::toRetornoEmailSMSRejeitado},
    {38, O::toRetornoAlterarPrazoLimiteRecebimento}, {39, O::toRetornoDispensarPrazoLimiteRecebimento},
    {40, O::toRetornoAlteracaoSeuNumero}, {41, O::toRetornoAcertoControleParticipante},
    {42, O::toRetornoRecebimentoInstrucaoAlterarNomeSacado}, {43, O::toRetornoAlterarSacadorAvalista},
    {44, O::toRetornoChequeDevolvido}, {45, O::toRetornoChequeCompensado},
    {46, O::toRetornoRecebimentoInstrucaoSustarProtesto}, {47, O::toRetornoProtestoImediatoFalencia},
    {48, O::toRemessaTransferenciaCarteira}, {49, O::toRetornoTipoCobrancaAlterado},
    {50, O::toRetornoChequePendenteCompensacao}, {51, O::toRetornoTituloDDAReconhecidoPagador},
    {52, O::toRetornoTituloDDANaoReconhecidoPagador}, {53, O::toRetornoTituloDDARecusadoCIP},
    {54, O::toRetornoBaixaTituloNegativadoSemProtesto},
};
// Texts for the codes of kComum, with the same set of codes. textoDoCodigo comes here last, after
// the bank's own texts and those of the layout.
constexpr Texto kTextoComum[] = {
    {2, "02-Entrada Confirmada"},
    {3, "03-Entrada Rejeitada"},
    {6, "06-Liquidação Normal"},
    {9, "09-Baixado Automaticamente via Arquivo"},
    {11, "11-Em Ser - Arquivo de Títulos Pendentes"},
    {12, "12-Abatimento Concedido"},
    {13, "13-Abatimento Cancelado"},
    {14, "14-Vencimento Alterado"},
    {17, "17-Liquidação após baixa ou Título não registrado"},
    {19, "19-Confirmação Recebimento Instrução de Protesto"},
    {20, "20-Confirmação Recebimento Instrução Sustação de Protesto"},
    {23, "23-Entrada do Título em Cartório"},
    {28, "28-Débito de tarifas/custas"},
    {29, "29-Ocorrências do Pagador"},
    {30, "30-Alteração de Outros Dados Rejeitados"},
    {35, "35-Desagendamento do débito automático"},
    {73, "73-Confirmação Recebimento Pedido de Negativação"},
};
constexpr Texto kTexto400[] = {
    {10, "10-Baixado Conforme Instruções da Agência"},
    {15, "15-Liquidação em Cartório"},
    {16, "16-Titulo Pago em Cheque - Vinculado"},
    {18, "18-Acerto de Depositária"},
    {21, "21-Acerto do Controle do Participante"},
    {22, "22-Titulo com Pagamento Cancelado"},
    {24, "24-Entrada Rejeitada por CEP Irregular"},
    {25, "25-Confirmação Recebimento Instrução de Protesto Falimentar"},
    {27, "27-Baixa Rejeitada"},
    {32, "32-Instrução Rejeitada"},
    {33, "33-Confirmação Pedido Alteração Outros Dados"},
    {34, "34-Retirado de Cartório e Manutenção Carteira"},
    {40, "40-Estorno de Pagamento"},
    {55, "55-Sustado Judicial"},
    {68, "68-Acerto dos Dados do Rateio de Crédito"},
    {69, "69-Cancelamento dos Dados do Rateio"},
    {74, "74-Confirmação Pedido de Exclusão de Negatativação"},
};
constexpr Texto kTexto240[] = {
    {4, "04-Transferência de Carteira/Entrada"},
    {5, "05-Transferência de Carteira/Baixa"},
    {7, "07-Confirmação do Recebimento da Instrução de Desconto"},
    {8, "08-Confirmação do Recebimento do Cancelamento do Desconto"},
    {15, "15-Franco de Pagamento"},
    {24, "24-Retirada de Cartório e Manutenção em Carteira"},
    {25, "25-Protestado e Baixado"},
    {26, "26-Instrução Rejeitada"},
    {27, "27-Confirmação do Pedido de Alteração de Outros Dados"},
    {33, "33-Confirmação da Alteração dos Dados do Rateio de Crédito"},
    {34, "34-Confirmação do Cancelamento dos Dados do Rateio de Crédito"},
    {36, "36-Confirmação de Envio de E-mail/SMS"},
    {37, "37-Envio de E-mail/SMS Rejeitado"},
    {38, "38-Confirmação de Alteração do Prazo Limite de Recebimento"},
    {39, "39-Confirmação de Dispensa de Prazo Limite de Recebimento"},
    {40, "40-Confirmação da Alteração do Número do Título Dado pelo Beneficiario"},
    {41, "41-Confirmação da Alteração do Número Controle do Participante"},
    {42, "42-Confirmação da Alteração dos Dados do Pagador"},
    {43, "43-Confirmação da Alteração dos Dados do Sacador/Avalista"},
    {44, "44-Título Pago com Cheque Devolvido"},
    {45, "45-Título Pago com Cheque Compensado"},
    {46, "46-Instrução para Cancelar Protesto Confirmada"},
    {47, "47-Instrução para Protesto para Fins Falimentares Confirmada"},
    {48, "48-Confirmação de Instrução de Transferência de Carteira/Modalidade de Cobrança"},
    {49, "49-Alteração de Contrato de Cobrança"},
    {50, "50-Título Pago com Cheque Pendente de Liquidação"},
    {51, "51-Título DDA Reconhecido pelo Pagador"},
    {52, "52-Título DDA não Reconhecido pelo Pagador"},
    {53, "53-Título DDA recusado pela CIP"},
    {54, "54-Confirmação da Instrução de Baixa de Título Negativado sem Protesto"},
};
} // namespace

// The occurrence type of a return code. The bank's extra entries in `mais` only add codes: they
// are looked at when neither the layout's table nor the common one has the code, so an entry for
// code 6, which is in kComum, would have no effect.
TZUDaTipoOcorrencia tipoDoCodigo(bool c240, int codigo, std::span<const ocorrencias::CodigoTipo> mais)
{
    // The first branch names the span type because k240 and k400 are arrays of different lengths,
    // and the conditional needs one common type.
    const auto doLayout = c240 ? std::span<const ocorrencias::CodigoTipo>(k240) : k400;
    if (!ocorrencias::porCodigo(doLayout, codigo) && !ocorrencias::porCodigo(kComum, codigo))
        if (const ocorrencias::CodigoTipo* e = ocorrencias::porCodigo(mais, codigo))
            return e->tipo;
    // Reached for known codes and also for those found nowhere, so the type given to an unknown
    // code is the choice of ocorrencias::tipoRetorno.
    return ocorrencias::tipoRetorno(doLayout, kComum, codigo);
}

// The way back from type to code, using the same two tables as tipoDoCodigo. The layout matters
// here too: toRetornoRetiradoDeCartorio is 34 in the 400 layout and 24 in the 240 one. A bank's
// extra entries take no part.
QString codigoDoTipo(bool c240, TZUDaTipoOcorrencia tipo)
{
    const auto doLayout = c240 ? std::span<const ocorrencias::CodigoTipo>(k240) : k400;
    return cnab::esquerda(QString::number(ocorrencias::codigoDoTipo(doLayout, kComum, tipo)), 2);
}

// The text of an occurrence code, looked up in the bank's own texts, then the layout's, then the
// common ones; the first hit wins. Unlike the extra entries of tipoDoCodigo, which only fill gaps,
// a text in `proprios` replaces the shared one.
QString textoDoCodigo(bool c240, int codigo, std::span<const ocorrencias::Texto> proprios)
{
    const char* t = ocorrencias::textoDe(proprios, codigo);
    if (!t)
        t = c240 ? ocorrencias::textoDe(kTexto240, codigo) : ocorrencias::textoDe(kTexto400, codigo);
    if (!t)
        t = ocorrencias::textoDe(kTextoComum, codigo);
    // The literals hold accented letters in UTF-8, so a Latin-1 conversion would garble them. A
    // code without a text gives an empty string, not an error.
    return t ? QString::fromUtf8(t) : QString();
}

// Goes from type to code to text, so it can only describe types that codigoDoTipo can turn into a
// code. No bank texts are passed on, which leaves the shared wording.
QString descricaoDoTipo(bool c240, TZUDaTipoOcorrencia tipo)
{
    return textoDoCodigo(c240, codigoDoTipo(c240, tipo).toInt());
}

// Entry point for banks that use the shared reason tables unchanged; a bank with its own groups
// calls motivo with those.
QString motivoDaTabelaComum(TZUDaTipoOcorrencia tipo, int codigo)
{
    return motivo(kMotivosComuns, tipo, codigo);
}

// Cuts the named fields out of a line. Positions count from 1, as in CNAB layouts, while QString
// counts from 0: {"Ocorrencia", 109, 2} takes the characters at indexes 108 and 109.
CnabValues camposDe(const QString& linha, std::initializer_list<CampoLido> campos)
{
    CnabValues v;
    // A line that ends early still gives each field its full width: mid returns what is there, or
    // nothing, and the rest is filled with blanks.
    for (const CampoLido& c : campos)
        v.insert(QLatin1String(c.nome), linha.mid(c.pos - 1, c.tamanho).leftJustified(c.tamanho, QLatin1Char(' ')));
    return v;
}

// The text of a reason code for an occurrence type. For toRetornoBaixaRejeitada and two digits, 7
// has its own text; 4 is listed without one, so bradesco::motivo is asked and "04-Motivo 04"
// stands in if it knows no wording; 5 is not listed and gives "05 - Outros Motivos".
QString motivo(std::span<const GrupoMotivos> grupos, TZUDaTipoOcorrencia tipo, int codigo, int digitos)
{
    const QString codigoTexto = QString::number(codigo).rightJustified(digitos, QLatin1Char('0'));
    for (const GrupoMotivos& g : grupos) {
        if (g.tipo != tipo)
            continue;
        // The group's own text is tried before the list of codes, so a code that has a text is
        // answered even if the list lacks it.
        if (const char* t = ocorrencias::textoDe(g.textos, codigo))
            return QString::fromUtf8(t);
        // Leaving the loop here, rather than going on, leads to the general text at the end; later
        // groups are not searched.
        if (std::find(g.codigos.begin(), g.codigos.end(), codigo) == g.codigos.end())
            break;
        // The code is padded to two digits whatever `digitos` says; that width shapes only the
        // texts made here.
        const QString deBradesco = bradesco::motivo(tipo, QString::number(codigo).rightJustified(2, QLatin1Char('0')));
        // This suffix is how an answer without wording is recognised, so it must match the ending
        // that bradesco::motivo writes, character for character.
        if (!deBradesco.endsWith(QLatin1String(" - Outros Motivos")))
            return deBradesco;
        return codigoTexto + QStringLiteral("-Motivo ") + codigoTexto;
    }
    return codigoTexto + QStringLiteral(" - Outros Motivos");
}

} // namespace kiv::finance::boleto::layoutbradesco

namespace kiv::finance::boleto::layoutbradesco {

// Reads the reasons of a 400-position detail line into the title. Codes and descriptions go into
// two lists that grow together, so an index in one belongs to the same index in the other. The
// wording comes from the caller's `descricao`.
void lerMotivos400(const QString& linha, int numeroLinha, QStringList& erros, int ocorrencia, TZUDaTitulo& t,
                   const std::function<QString(int)>& descricao)
{
    // Occurrence 19 has no numeric reasons, but one letter at position 295. Only "A" is described
    // as accepted; any other character, a blank included, is described as rejected, while the
    // character itself is stored as read.
    if (ocorrencia == 19) {
        const QString aceite = linha.mid(294, 1);
        t.MotivoRejeicaoComando << aceite;
        t.DescricaoMotivoRejeicaoComando << (aceite == QLatin1String("A") ? QStringLiteral("A - Aceito") : QStringLiteral("D - Desprezado"));
        return;
    }
    // For these occurrences a first reason of 00 has a meaning and goes to `descricao`: in the
    // shared tables, 00 under occurrence 6 is a payment in cash. For the others it is recorded as
    // "Sem Motivo".
    static constexpr int kSempre[] = {2, 6, 9, 10, 15, 17};
    const bool sempre = std::find(std::begin(kSempre), std::end(kSempre), ocorrencia) != std::end(kSempre);
    const CnabValues v = camposDe(linha, {{"Motivo1", 319, 2}, {"Motivo2", 321, 2}, {"Motivo3", 323, 2}, {"Motivo4", 325, 2}, {"Motivo5", 327, 2}});
    const LeitorCamposCnab lm(v, numeroLinha, erros);
    for (int k = 1; k <= 5; ++k) {
        const QByteArray nome = "Motivo" + QByteArray::number(k);
        // A field that yields no number counts as 0 and is then treated like an empty reason.
        const int motivo = int(lm.inteiro(nome.constData()).value_or(0));
        const QString texto = QString::number(motivo).rightJustified(2, QLatin1Char('0'));
        // The first position always gives an entry, so the title has at least one reason. Zeros in
        // positions 2 to 5 are skipped: 04 00 07 00 00 gives two entries, 04 and 07.
        if (k == 1 && !sempre && motivo == 0) {
            t.MotivoRejeicaoComando << QStringLiteral("00");
            t.DescricaoMotivoRejeicaoComando << QStringLiteral("Sem Motivo");
        } else if (k == 1 || motivo != 0) {
            t.MotivoRejeicaoComando << texto;
            t.DescricaoMotivoRejeicaoComando << descricao(motivo);
        }
    }
}

namespace {

// Portfolio and account in the form shared by the detail record and the message record, so that
// both carry the same identification of the title.
struct ContaDetalhe {
    QString carteira, agencia, conta, contaDigito;
};

ContaDetalhe contaDetalhe(const TZUDaCedente& c, const TZUDaTitulo& t)
{
    return {platform::wholeNumberText(t.Carteira), platform::wholeNumberText(digitosDe(c.Agencia())),
            platform::wholeNumberText(digitosDe(c.Conta())), c.ContaDigito.left(1)};
}

} // namespace

// Sets up a bank object for titles collected through Bradesco with a nosso número of at most 6
// digits. The sizes are more than limits: lerRetorno400 uses the agency and account sizes to cut
// those fields out of a line, and compares the number with the header.
void correspondente6(TZUDaBancoClass& banco)
{
    banco.Digito = 2;
    banco.Nome = QStringLiteral("Bradesco");
    banco.Numero = 237;
    banco.TamanhoMaximoNossoNum = 6;
    banco.TamanhoAgencia = 4;
    banco.TamanhoConta = 7;
    banco.TamanhoCarteira = 2;
}

// A type that the correspondent table does not have is sent as code 1, not refused.
QString codigoRemessaCorrespondente(TZUDaTipoOcorrencia tipo)
{
    const ocorrencias::CodigoTipo* e = ocorrencias::porTipo(kRemessaCorrespondente, tipo);
    return cnab::esquerda(QString::number(e ? e->codigo : 1), 2);
}

// The part of a detail record that concerns the document: species, dates, instructions, interest
// and discount. The instructions arrive ready made.
CnabValues valoresDocumento400(const TZUDaTitulo& t, std::span<const Especie> especies, const QString& instrucoes)
{
    // A discount date before 1 January 2000 is treated as not given: 31 December 1999 becomes an
    // invalid date, 1 January 2000 is kept. The discount amount is passed on either way.
    const QDate dataDesconto = t.DataDesconto.isValid() && t.DataDesconto >= QDate(2000, 1, 1) ? t.DataDesconto : QDate();
    return {
        {QStringLiteral("Especie"), codigoDaEspecie(especies, t.EspecieDoc)},
        {QStringLiteral("DataDocumento"), cnab::ddmmaa(t.DataDocumento)},
        {QStringLiteral("Instrucoes"), instrucoes},
        {QStringLiteral("Mora"), cnab::escalado(t.ValorMoraJuros)},
        {QStringLiteral("DataDesconto"), cnab::ddmmaa(dataDesconto)},
        {QStringLiteral("Desconto"), cnab::centavos(t.ValorDesconto)},
    };
}

QString cabecalho400(const CnabRecord& registro, const TZUDaBoleto& b, int numeroRemessa, const CnabValues& proprios)
{
    // The clock is asked only when no file date was set, so a caller can fix the date and get the
    // same header again.
    const QDate data = b.DataArquivo.isValid() ? b.DataArquivo : b.Relogio().date();
    CnabValues v{
        {QStringLiteral("Nome"), b.Cedente().Nome},
        {QStringLiteral("Data"), cnab::ddmmaa(data)},
        {QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa)},
    };
    // Inserted last on purpose: a value of the bank under the same key replaces the general one,
    // so a bank can put its own "Nome" or "Data" in the header.
    v.insert(proprios);
    return cnab::maiusculasAscii(registro.write(v));
}

// The two instruction codes as four positions. A protest date after the due date comes first and
// overrides everything else, then the 9999 of code 31, then the title's own instructions.
QString instrucoes400(const TZUDaTitulo& t, const QString& codigo)
{
    // Due on 10 March with protest on 15 March gives "06" and a count of 5 days. A protest date on
    // or before the due date does not count as a protest order.
    if (t.DataProtesto().isValid() && t.Vencimento().isValid() && t.DataProtesto() > t.Vencimento())
        return QStringLiteral("06") + exato(QString::number(t.Vencimento().daysTo(t.DataProtesto())), 2, "Dias de protesto");
    if (codigo == QLatin1String("31"))
        return QStringLiteral("9999");
    return exato(t.Instrucao1.trimmed(), 2, "Instrução 1") + exato(t.Instrucao2.trimmed(), 2, "Instrução 2");
}

// The values of the detail record for one title. The caller brings the nosso número and its digit,
// since their calculation differs by bank, and still has to write the record.
CnabValues valoresDetalhe400(const TZUDaCedente& c, const TZUDaTitulo& t, const QString& nossoNumero, const QString& digito,
                             std::span<const Especie> especies, const QStringList& remessa)
{
    const TZUDaSacado& s = t.Sacado;
    const QDate dataDesconto = t.DataDesconto.isValid() && t.DataDesconto >= QDate(2000, 1, 1) ? t.DataDesconto : QDate();
    // Payers that are neither a person nor a company are marked 99 instead of being refused.
    const QString tipoSacado =
        s.Pessoa == TZUDaPessoa::pFisica ? QStringLiteral("01") : s.Pessoa == TZUDaPessoa::pJuridica ? QStringLiteral("02") : QStringLiteral("99");
    const ContaDetalhe conta = contaDetalhe(c, t);
    // "Sequencial" is the number the record will have once appended: with only the header in the
    // list, size 1 gives 2. The values must therefore be used before anything else is added. The
    // address parts are joined with blanks even where one is empty.
    return {
        {QStringLiteral("Carteira"), conta.carteira},
        {QStringLiteral("Agencia"), conta.agencia},
        {QStringLiteral("Conta"), conta.conta},
        {QStringLiteral("ContaDigito"), conta.contaDigito},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("NossoNumero"), nossoNumero},
        {QStringLiteral("Digito"), digito},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Especie"), codigoDaEspecie(especies, t.EspecieDoc)},
        {QStringLiteral("DataDocumento"), ddmmaa(t.DataDocumento)},
        {QStringLiteral("Mora"), escalado(t.ValorMoraJuros)},
        {QStringLiteral("DataDesconto"), ddmmaa(dataDesconto)},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("IOF"), centavos(t.ValorIOF)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("TipoSacado"), tipoSacado},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("NomeSacado"), s.NomeSacado},
        {QStringLiteral("Endereco"), QStringList{s.Logradouro, s.Numero, s.Bairro, s.Cidade, s.UF}.join(QLatin1Char(' '))},
        {QStringLiteral("CEP"), s.CEP},
        {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)},
    };
}

// Appends the optional message record that repeats the title's portfolio, account and nosso
// número. Call it right after the title's detail record was appended, because its sequence number
// is taken from the current length of the list.
void mensagem400(const CnabRecord& registro, const TZUDaCedente& c, const TZUDaTitulo& t, const QString& nossoNumero,
                 const QString& digito, QStringList& remessa)
{
    // The entry at index 0 is not written here, so a title with one message line or none needs no
    // message record.
    if (t.Mensagem.size() < 2)
        return;
    const ContaDetalhe conta = contaDetalhe(c, t);
    CnabValues v{
        {QStringLiteral("Carteira"), conta.carteira},
        {QStringLiteral("Agencia"), conta.agencia},
        {QStringLiteral("Conta"), conta.conta},
        {QStringLiteral("ContaDigito"), conta.contaDigito},
        {QStringLiteral("NossoNumero"), nossoNumero},
        {QStringLiteral("Digito"), digito},
        {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)},
    };
    // Indexes 1 to 4 fill Mensagem1 to Mensagem4: a list of three entries fills the first two, and
    // anything past index 4 is left out.
    for (int i = 1; i <= 4 && i < t.Mensagem.size(); ++i)
        v.insert(QStringLiteral("Mensagem%1").arg(i), t.Mensagem.at(i));
    remessa << maiusculasAscii(registro.write(v));
}

// Checks that a 240-position return belongs to this bank and takes the file's date and number from
// its header. The result refers to the first element of `retorno`, so the list must stay alive and
// unchanged while it is used.
const QString& abrirRetorno240(const TZUDaBancoClass& banco, TZUDaBoleto& b, const QStringList& retorno)
{
    if (retorno.isEmpty())
        throw EZUDaBoleto(QStringLiteral("%1 está vazio").arg(b.NomeArqRetorno));
    const QString& header = retorno.at(0);
    bool ok = false;
    // The bank number stands in the first three characters. Testing `ok` as well keeps a header
    // without a number from passing as bank 0. The check comes before anything is stored, so a
    // file of another bank changes nothing in `b`.
    const int numeroBanco = header.left(3).toInt(&ok);
    if (!ok || numeroBanco != banco.Numero)
        throw EZUDaBoleto(QStringLiteral("%1não é um arquivo de retorno do %2").arg(b.NomeArqRetorno, banco.Nome));
    const CnabValues vh = camposDe(header, {{"DataArquivo", 144, 8}, {"NumeroArquivo", 158, 6}});
    const LeitorCamposCnab lh(vh, 1, b.ErrosRetorno);
    b.DataArquivo = lh.data("DataArquivo");
    b.NumeroArquivo = int(lh.inteiro("NumeroArquivo").value_or(0));
    return header;
}

// Takes the beneficiary from the header of a 240-position return, but only when the caller asked
// for it; otherwise ours stays as it is.
void lerCedente240(TZUDaBoleto& b, const QString& header)
{
    if (!b.LeCedenteRetorno)
        return;
    QString convenio = header.mid(32, 9).trimmed();
    // Leading zeros go, but the last character stays: "000012340" becomes "12340", and nine zeros
    // become "0", not an empty text.
    while (convenio.size() > 1 && convenio.startsWith(QLatin1Char('0')))
        convenio.remove(0, 1);
    TZUDaCedente& c = b.Cedente();
    // Only "1" marks a person; any other character, a blank included, makes the beneficiary a
    // company.
    c.TipoInscricao = header.mid(17, 1) == QLatin1String("1") ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
    c.Nome = header.mid(72, 30).trimmed();
    c.setCNPJCPF(letrasEDigitos(header.mid(18, 14)));
    c.Convenio = convenio;
    c.setAgencia(header.mid(52, 5).trimmed());
    c.AgenciaDigito = header.mid(57, 1).trimmed();
    c.setConta(header.mid(58, 12).trimmed());
    c.ContaDigito = header.mid(70, 1).trimmed();
}

// Turns the detail lines into titles. Each segment T opens a new title, and the segments after it
// complete that title until the next T, so the order of the lines in the file decides what belongs
// together. Titles already in the list are dropped first.
void lerDetalhes240(TZUDaBoleto& b, const QStringList& retorno, bool soU, const LerSegmento240& lerT, const LerSegmento240& lerU)
{
    b.ListadeBoletos().Clear();
    TZUDaTitulo* atual = nullptr;
    // The first and the last line are skipped without a look at their type. The loop index counts
    // from 0, so i + 1 is the line number handed to the readers.
    for (int i = 1; i < retorno.size() - 1; ++i) {
        const QString& linha = retorno.at(i);
        if (linha.mid(7, 1) != QLatin1String("3"))
            continue;
        const QString segmento = linha.mid(13, 1);
        if (segmento == QLatin1String("T")) {
            // The pointer moves to the new title at once, so it always refers to the one created
            // last.
            atual = &b.CriarTituloNaLista();
            // With `soU` set, only segment U reaches `lerU`; without it, any other segment after a
            // T does, and `lerU` has to tell them apart. Segments before the first T have no title
            // and are ignored.
            lerT(linha, i + 1, *atual);
        } else if (atual && (!soU || segmento == QLatin1String("U"))) {
            lerU(linha, i + 1, *atual);
        }
    }
}

// Short form for banks that differ only in where the nosso número stands; the remaining settings
// keep the defaults of SegmentoT240.
void lerSegmentoT240(const TZUDaBancoClass& banco, const QString& linha, int numeroLinha, QStringList& erros, TZUDaTitulo& t,
                     int inicioNossoNumero, int tamanhoNossoNumero)
{
    lerSegmentoT240(banco, linha, numeroLinha, erros, t, SegmentoT240{inicioNossoNumero, tamanhoNossoNumero});
}

// Reads segment T: the title's identification, due date, value, occurrence and reasons. `s` tells
// where a bank's layout departs from the common one.
void lerSegmentoT240(const TZUDaBancoClass& banco, const QString& linha, int numeroLinha, QStringList& erros, TZUDaTitulo& t,
                     const SegmentoT240& s)
{
    // Moves the document number, due date, amounts and reasons by the same distance; occurrence,
    // portfolio and the participant's own number stay put. With a shift of 1 the due date is read
    // from position 75 instead of 74.
    const int d = s.deslocamento;
    CnabValues v = camposDe(linha, {{"Ocorrencia", 16, 2}, {"NossoNumero", s.inicioNossoNumero, s.tamanhoNossoNumero}, {"Vencimento", 74 + d, 8},
                                    {"ValorDocumento", 82 + d, 15}, {"ValorDespesaCobranca", 199 + d, 15}, {"Motivo1", 214 + d, 2},
                                    {"Motivo2", 216 + d, 2}, {"Motivo3", 218 + d, 2}, {"Motivo4", 220 + d, 2}, {"Motivo5", 222 + d, 2}});
    const QString nossoNumero = linha.mid(s.inicioNossoNumero - 1, s.tamanhoNossoNumero);
    // The reader sees the trimmed number in this mode, where otherwise the padded field from
    // camposDe stays in place.
    if (s.nossoNumeroComoVem)
        v.insert(QStringLiteral("NossoNumero"), nossoNumero.trimmed());
    const LeitorCamposCnab l(v, numeroLinha, erros);
    t.SeuNumero = linha.mid(105, 25);
    t.NumeroDocumento = linha.mid(58 + d, 15);
    t.setCarteira(linha.mid(57, s.tamanhoCarteira));
    t.setVencimento(l.data("Vencimento"));
    t.setValorDocumento(l.valor("ValorDocumento"));
    (void)l.inteiro("NossoNumero");
    // In this mode the digits go straight into the field, past the setter that the other branch
    // uses.
    if (s.nossoNumeroComoVem)
        t.NossoNumero = digitosDe(nossoNumero.trimmed());
    else
        t.setNossoNumero(digitosDe(nossoNumero));
    t.ValorDespesaCobranca = l.valor("ValorDespesaCobranca");
    // Must come before the reasons, whose descriptions depend on this type.
    t.OcorrenciaOriginal.Tipo = banco.CodOcorrenciaToTipo(l.codigo("Ocorrencia"));
    for (int k = 1; k <= 5; ++k) {
        // A zero-based index, one less than the positions given to camposDe: 213, 215, 217, 219
        // and 221 without a shift. Only blank reasons are skipped here; "00" is recorded, unlike
        // the later zeros in lerMotivos400.
        const QString motivo = linha.mid(213 + d + (k - 1) * 2, 2);
        if (motivo.trimmed().isEmpty())
            continue;
        const QByteArray campoMotivo = "Motivo" + QByteArray::number(k);
        t.MotivoRejeicaoComando << motivo;
        t.DescricaoMotivoRejeicaoComando
            << banco.CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, int(l.inteiro(campoMotivo.constData()).value_or(0)));
    }
}

// Completes the title with the amounts and dates of segment U. `valorPago` tells whether the
// layout keeps the amount paid apart from the amount received.
void lerSegmentoU240(const QString& linha, int numeroLinha, QStringList& erros, TZUDaTitulo& t, bool valorPago)
{
    // With an amount paid, it stands at 78 and the amount received at 93. Without one, the amount
    // received is read from 78 and position 93 is not used.
    const CnabValues v =
        valorPago ? camposDe(linha, {{"ValorMoraJuros", 18, 15}, {"ValorDesconto", 33, 15}, {"ValorAbatimento", 48, 15}, {"ValorIOF", 63, 15},
                                     {"ValorPago", 78, 15}, {"ValorRecebido", 93, 15}, {"ValorOutrasDespesas", 108, 15},
                                     {"ValorOutrosCreditos", 123, 15}, {"DataOcorrencia", 138, 8}, {"DataCredito", 146, 8}})
                  : camposDe(linha, {{"ValorMoraJuros", 18, 15}, {"ValorDesconto", 33, 15}, {"ValorAbatimento", 48, 15}, {"ValorIOF", 63, 15},
                                     {"ValorRecebido", 78, 15}, {"ValorOutrasDespesas", 108, 15}, {"ValorOutrosCreditos", 123, 15},
                                     {"DataOcorrencia", 138, 8}, {"DataCredito", 146, 8}});
    const LeitorCamposCnab l(v, numeroLinha, erros);
    t.ValorMoraJuros = l.valor("ValorMoraJuros");
    t.ValorDesconto = l.valor("ValorDesconto");
    t.ValorAbatimento = l.valor("ValorAbatimento");
    t.ValorIOF = l.valor("ValorIOF");
    // Without the separate field the title's ValorPago keeps the value it had; no zero is written
    // over it.
    if (valorPago)
        t.ValorPago = l.valor("ValorPago");
    t.ValorRecebido = l.valor("ValorRecebido");
    t.ValorOutrasDespesas = l.valor("ValorOutrasDespesas");
    t.ValorOutrosCreditos = l.valor("ValorOutrosCreditos");
    t.DataOcorrencia = l.data("DataOcorrencia");
    t.DataCredito = l.data("DataCredito");
}

// Checks a 400-position return before anything is read from it. `outroBanco` is the message for a
// file of another bank, with %1 for the file name and %2 for the bank. The result refers into
// `retorno`, which must outlive it.
const QString& abrirRetorno400(TZUDaBoleto& b, const QStringList& retorno, int numero, const QString& nomeBanco, const char* outroBanco)
{
    if (retorno.isEmpty())
        throw EZUDaBoleto(QStringLiteral("%1 está vazio").arg(b.NomeArqRetorno));
    const QString& header = retorno.at(0);
    bool ok = false;
    const int numeroBanco = header.mid(76, 3).toInt(&ok);
    // Both arguments go into one arg call, so a file name that itself contains %2 is not filled in
    // a second time.
    if (!ok || numeroBanco != numero)
        throw EZUDaBoleto(QString::fromUtf8(outroBanco).arg(b.NomeArqRetorno, nomeBanco));
    // Guarantees a line after the header, which lerRetorno400 reads without a further check to
    // find the account.
    if (retorno.size() < 2)
        throw EZUDaBoleto(QStringLiteral("%1 não tem registros de detalhe").arg(b.NomeArqRetorno));
    return header;
}

// Reads a whole 400-position return: header, beneficiary, then titles. The header gives the
// company code and name, but registration number, agency and account come from the first line
// after it. `proprio` holds the expected company code and the bank's reader of reasons.
void lerRetorno400(TZUDaBancoClass& banco, TZUDaBoleto& b, const QStringList& retorno, const Retorno400& proprio)
{
    const QString& header = abrirRetorno400(b, retorno, banco.Numero, banco.Nome);
    const CnabValues vh = camposDe(header, {{"NumeroArquivo", 109, 5}, {"DataArquivo", 95, 6}, {"DataCredito", 380, 6}});
    const LeitorCamposCnab lh(vh, 1, b.ErrosRetorno);
    const QString codigoEmpresa = header.mid(26, 20).trimmed();
    const QString nome = header.mid(46, 30).trimmed();
    b.NumeroArquivo = int(lh.inteiro("NumeroArquivo").value_or(0));
    b.DataArquivo = lh.data("DataArquivo");
    b.DataCreditoLanc = lh.data("DataCredito");
    const QString& primeiro = retorno.at(1);
    // The agency ends just before index 29, where the account begins. With sizes 4 and 7 the
    // agency takes 25 to 28 and the account 29 to 35, next to its digit at 36.
    const QString agencia = primeiro.mid(29 - banco.TamanhoAgencia, banco.TamanhoAgencia).trimmed();
    const QString conta = primeiro.mid(29, banco.TamanhoConta).trimmed();
    const QString contaDigito = primeiro.mid(36, 1);
    const bool pessoaFisica = platform::longOrZero(primeiro.mid(1, 2)) == 11;
    // The number fills 14 positions from index 3. A CPF has only 11 digits and stands at the right
    // end, so it starts at 6; both forms end at index 16.
    const QString cnpjcpf = pessoaFisica ? primeiro.mid(6, 11) : primeiro.mid(3, 14);

    (void)banco.ValidarDadosRetorno(agencia, conta, QString(), false);
    // The company code must match only while our beneficiary is kept. When it is to be read from
    // the file, a different code is expected and accepted.
    if (!b.LeCedenteRetorno && codigoEmpresa != proprio.codigoEmpresa)
        throw EZUDaBoleto(QStringLiteral("Código da Empresa do arquivo inválido"));
    // Fields left unset here are not touched by tomarCedente; the company code is filled in only
    // when the bank stores it as the beneficiary's code.
    CedenteLido lido;
    lido.tipo = pessoaFisica ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
    lido.cnpjcpf = cnpjcpf;
    lido.documentoRecusadoFica = true;
    if (proprio.guardaCodigoEmpresa)
        lido.codigoCedente = codigoEmpresa;
    lido.nome = nome;
    lido.agencia = agencia;
    lido.agenciaDigito = QStringLiteral("0");
    lido.conta = conta;
    lido.contaDigito = contaDigito;
    tomarCedente(b, lido);
    Detalhe400 detalhe;
    detalhe.motivos = proprio.motivos;
    lerDetalhes400(banco, b, retorno, detalhe);
}

// Copies what a return file says about the beneficiary into the one held by `b`. Optional fields
// without a value leave the present one alone; name, agency, account and account digit are always
// replaced.
void tomarCedente(TZUDaBoleto& b, const CedenteLido& lido)
{
    // The file's beneficiary replaces ours only when asked for, its registration kind included.
    if (!b.LeCedenteRetorno)
        return;
    TZUDaCedente& c = b.Cedente();
    // Sets the name ahead of the registration number, so it is already in place if setCNPJCPF
    // throws; the later assignment then changes nothing.
    if (lido.nomeAntes)
        c.Nome = lido.nome;
    if (lido.tipo)
        c.TipoInscricao = *lido.tipo;
    // With this flag, a registration number that the setter refuses by an exception does not stop
    // the reading, and the remaining fields are still taken. Without it the exception reaches the
    // caller and the fields below stay unchanged.
    if (lido.documentoRecusadoFica) {
        try {
            c.setCNPJCPF(lido.cnpjcpf);
        } catch (const std::exception&) {
        }
    } else {
        c.setCNPJCPF(lido.cnpjcpf);
    }
    if (lido.codigoCedente)
        c.CodigoCedente = *lido.codigoCedente;
    c.Nome = lido.nome;
    c.setAgencia(lido.agencia);
    if (lido.agenciaDigito)
        c.AgenciaDigito = *lido.agenciaDigito;
    c.setConta(lido.conta);
    c.ContaDigito = lido.contaDigito;
}

// Creates one title for each line whose first character is among `tipos` and hands both to `ler`,
// with the line number counted from 1. The first and last lines are never offered, and earlier
// titles are cleared.
void paraCadaDetalhe400(TZUDaBoleto& b, const QStringList& retorno, std::string_view tipos, const LerDetalhe400& ler)
{
    b.ListadeBoletos().Clear();
    for (int i = 1; i < retorno.size() - 1; ++i) {
        const QString& linha = retorno.at(i);
        // The test for an empty line must come first, because at(0) needs a character. One outside
        // Latin-1 becomes a null character, which is not part of a literal such as "1".
        if (linha.isEmpty() || tipos.find(linha.at(0).toLatin1()) == std::string_view::npos)
            continue;
        ler(linha, i + 1, b.CriarTituloNaLista());
    }
}

// Reads the detail lines of type 1. Fixed fields are cut out once for each line, and the steps in
// `d.passos` then decide which of them reach the title and in what order, which lets banks share
// this reader.
void lerDetalhes400(TZUDaBancoClass& banco, TZUDaBoleto& b, const QStringList& retorno, const Detalhe400& d)
{
    paraCadaDetalhe400(b, retorno, "1", [&](const QString& linha, int numeroLinha, TZUDaTitulo& t) {
        const CnabValues v = camposDe(
            linha, {{"NossoNumero", d.inicioNossoNumero, d.tamanhoNossoNumero}, {"Ocorrencia", 109, 2}, {"DataOcorrencia", 111, 6},
                    {"Vencimento", 147, 6}, {"ValorDocumento", 153, 13}, {"ValorDespesaCobranca", 176, 13},
                    {"ValorOutrasDespesas", 189, 13}, {"ValorIOF", 215, 13}, {"ValorAbatimento", 228, 13}, {"ValorDesconto", 241, 13},
                    {"ValorRecebido", 254, 13}, {"ValorMoraJuros", 267, 13}, {"ValorOutrosCreditos", 280, 13}, {"DataCredito", 296, 6}});
        const LeitorCamposCnab l(v, numeroLinha, b.ErrosRetorno);
        t.SeuNumero = linha.mid(37, 25);
        t.NumeroDocumento = linha.mid(116, 10);
        // A start of 0 means that the layout gives no species, and the title's own value stays.
        if (d.inicioEspecie > 0)
            t.EspecieDoc = linha.mid(d.inicioEspecie - 1, 2);
        // Filled by the Ocorrencia step and used by the Motivos step, so a bank's list must name
        // them in that order; otherwise the reasons are read for occurrence 0.
        int ocorrencia = 0;
        for (const Passo400& p : d.passos) {
            switch (p.tipo) {
            case Passo400::NossoNumero:
                (void)l.inteiro("NossoNumero");
                t.setNossoNumero(digitosDe(linha.mid(d.inicioNossoNumero - 1, d.tamanhoNossoNumero)));
                t.setCarteira(linha.mid(d.inicioCarteira - 1, d.tamanhoCarteira));
                break;
            case Passo400::Ocorrencia:
                ocorrencia = l.codigo("Ocorrencia");
                t.OcorrenciaOriginal.Tipo = banco.CodOcorrenciaToTipo(ocorrencia);
                break;
            case Passo400::Motivos: d.motivos(linha, numeroLinha, ocorrencia, t); break;
            case Passo400::DataOcorrencia: t.DataOcorrencia = l.data("DataOcorrencia"); break;
            case Passo400::Vencimento:
                // A day of "00" means that no due date was given; it is skipped, so the title
                // keeps its date and the reader is not asked to parse it.
                if (linha.mid(146, 2) != QLatin1String("00"))
                    t.setVencimento(l.data("Vencimento"));
                break;
            case Passo400::ValorDocumento: t.setValorDocumento(l.valor("ValorDocumento")); break;
            // The step itself names the amounts to store, so a bank can split them over several
            // steps.
            case Passo400::Valores: cnab400::lerValores(l, t, p.valores); break;
            case Passo400::DataCredito: t.DataCredito = l.data("DataCredito"); break;
            case Passo400::DataCreditoSeInformada:
                // Same test on the day as for the due date. The plain DataCredito step reads the
                // field in every case.
                if (linha.mid(295, 2) != QLatin1String("00"))
                    t.DataCredito = l.data("DataCredito");
                break;
            }
        }
    });
}

} // namespace kiv::finance::boleto::layoutbradesco
