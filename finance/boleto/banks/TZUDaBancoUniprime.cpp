// Uniprime: digit, barcode, printed fields and code tables.

#include "TZUDaBancoUniprime.h"

#include "LayoutBradesco.h"

#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <span>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;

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
// Read as they come; the writer has its own pairs (20 for a new value, no 22, 68 or 69).
constexpr CodigoTipo kRemessaLida[] = {
    {2, O::toRemessaBaixar}, {3, O::toRemessaProtestoFinsFalimentares}, {4, O::toRemessaConcederAbatimento},
    {5, O::toRemessaCancelarAbatimento}, {6, O::toRemessaAlterarVencimento}, {7, O::toRemessaAlterarControleParticipante},
    {8, O::toRemessaAlterarNumeroControle}, {9, O::toRemessaProtestar}, {18, O::toRemessaCancelarInstrucaoProtestoBaixa},
    {19, O::toRemessaCancelarInstrucaoProtesto}, {22, O::toRemessaTransfCessaoCreditoIDProd10},
    {23, O::toRemessaTransferenciaCarteira}, {24, O::toRemessaDevTransferenciaCarteira}, {31, O::toRemessaOutrasOcorrencias},
    {68, O::toRemessaAcertarRateioCredito}, {69, O::toRemessaCancelarRateioCredito},
};
constexpr CodigoTipo kRemessaEscrita[] = {
    {2, O::toRemessaBaixar}, {3, O::toRemessaProtestoFinsFalimentares}, {4, O::toRemessaConcederAbatimento},
    {5, O::toRemessaCancelarAbatimento}, {6, O::toRemessaAlterarVencimento}, {7, O::toRemessaAlterarControleParticipante},
    {8, O::toRemessaAlterarNumeroControle}, {9, O::toRemessaProtestar}, {18, O::toRemessaCancelarInstrucaoProtestoBaixa},
    {19, O::toRemessaCancelarInstrucaoProtesto}, {20, O::toRemessaAlterarValorTitulo},
    {23, O::toRemessaTransferenciaCarteira}, {24, O::toRemessaDevTransferenciaCarteira}, {31, O::toRemessaOutrasOcorrencias},
};

} // namespace

TZUDaBancoUniprime::TZUDaBancoUniprime(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Digito = 10;
    Nome = QStringLiteral("Uniprime");
    Numero = 99;
    TamanhoMaximoNossoNum = 11;
    TamanhoAgencia = 4;
    TamanhoConta = 7;
    TamanhoCarteira = 2;
}

QString TZUDaBancoUniprime::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    return layoutbradesco::digitoP(Modulo, titulo.Carteira + titulo.NossoNumero);
}

QString TZUDaBancoUniprime::DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    return layoutbradesco::campoLivre(c.Agencia(), titulo.Carteira, titulo.NossoNumero, c.Conta());
}

QString TZUDaBancoUniprime::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    return titulo.Carteira + QLatin1Char('/') + titulo.NossoNumero + QLatin1Char('-') + CalcularDigitoVerificador(titulo);
}

QString TZUDaBancoUniprime::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    return c.Agencia() + QLatin1Char('-') + c.AgenciaDigito + QLatin1Char('/') + c.Conta() + QLatin1Char('-') + c.ContaDigito;
}

TZUDaTipoOcorrencia TZUDaBancoUniprime::CodOcorrenciaToTipo(int codOcorrencia) const
{
    return tipoRetorno(layoutRemessa() == TZUDaLayoutRemessa::c240 ? std::span<const CodigoTipo>(k240) : k400, kComum, codOcorrencia);
}

QString TZUDaBancoUniprime::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    const auto doLayout = layoutRemessa() == TZUDaLayoutRemessa::c240 ? std::span<const CodigoTipo>(k240) : k400;
    return esquerda(QString::number(codigoDoTipo(doLayout, kComum, tipo)), 2);
}

QString TZUDaBancoUniprime::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    const int codigo = TipoOcorrenciaToCod(tipo).toInt();
    const char* t = layoutRemessa() == TZUDaLayoutRemessa::c240 ? textoDe(kTexto240, codigo) : textoDe(kTexto400, codigo);
    if (!t)
        t = textoDe(kTextoComum, codigo);
    return t ? QString::fromUtf8(t) : QString();
}

QString TZUDaBancoUniprime::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const
{
    // The shared table with the bank's own words for four reasons.
    struct Proprio { O tipo; int codigo; const char* texto; };
    static constexpr Proprio kProprios[] = {
        {O::toRetornoBaixaRejeitada, 42, "42-Codigo para baixa/devolucao invalido"},
        {O::toRetornoComandoRecusado, 28, "28-Código de desconto inválido"},
        {O::toRetornoDebitoTarifas, 13, "13-Tarifa titulo pago no Uniprime"},
        {O::toRetornoDebitoTarifas, 110, "110-Tarifa reg/pagto Uniprime"},
    };
    for (const Proprio& p : kProprios)
        if (p.tipo == tipo && p.codigo == codMotivo)
            return QString::fromUtf8(p.texto);
    return layoutbradesco::motivoDaTabelaComum(tipo, codMotivo);
}

TZUDaTipoOcorrencia TZUDaBancoUniprime::CodOcorrenciaToTipoRemessa(int codOcorrencia) const
{
    return tipoRemessa(kRemessaLida, codOcorrencia);
}

QString TZUDaBancoUniprime::CodigoRemessa(TZUDaTipoOcorrencia tipo) const
{
    const CodigoTipo* e = porTipo(kRemessaEscrita, tipo);
    return esquerda(QString::number(e ? e->codigo : 1), 2);
}

} // namespace kiv::finance::boleto
