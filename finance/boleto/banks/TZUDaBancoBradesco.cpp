#include "TZUDaBancoBradesco.h"

#include "LayoutBradesco.h"

#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBanco.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <span>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;
using platform::Decimal;

constexpr CodigoTipo kTipo240[] = {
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
constexpr CodigoTipo kTipo400[] = {
    {10, O::toRetornoBaixadoInstAgencia}, {15, O::toRetornoLiquidadoEmCartorio}, {16, O::toRetornoTituloPagoEmCheque},
    {18, O::toRetornoAcertoDepositaria}, {21, O::toRetornoAcertoControleParticipante},
    {22, O::toRetornoTituloPagamentoCancelado}, {24, O::toRetornoEntradaRejeitaCEPIrregular},
    {25, O::toRetornoProtestoImediatoFalencia}, {27, O::toRetornoBaixaRejeitada}, {32, O::toRetornoComandoRecusado},
    {33, O::toRetornoRecebimentoInstrucaoAlterarDados}, {34, O::toRetornoRetiradoDeCartorio},
    {40, O::toRetornoEstornoPagamento}, {55, O::toRetornoTituloSustadoJudicialmente},
    {68, O::toRetornoAcertoDadosRateioCredito}, {69, O::toRetornoCancelamentoDadosRateio},
    {74, O::toRetornoConfirmacaoPedidoExclNegativacao},
};
// 66 is settled like 06; the reverse gives 06.
constexpr CodigoTipo kTipoComum[] = {
    {2, O::toRetornoRegistroConfirmado}, {3, O::toRetornoRegistroRecusado}, {6, O::toRetornoLiquidado},
    {66, O::toRetornoLiquidado}, {9, O::toRetornoBaixadoViaArquivo}, {11, O::toRetornoTituloEmSer},
    {12, O::toRetornoAbatimentoConcedido}, {13, O::toRetornoAbatimentoCancelado}, {14, O::toRetornoVencimentoAlterado},
    {17, O::toRetornoLiquidadoAposBaixaOuNaoRegistro}, {19, O::toRetornoRecebimentoInstrucaoProtestar},
    {20, O::toRetornoRecebimentoInstrucaoSustarProtesto}, {23, O::toRetornoEncaminhadoACartorio},
    {28, O::toRetornoDebitoTarifas}, {29, O::toRetornoOcorrenciasDoSacado},
    {30, O::toRetornoAlteracaoOutrosDadosRejeitada}, {35, O::toRetornoDesagendamentoDebitoAutomatico},
    {73, O::toRetornoConfirmacaoRecebPedidoNegativacao},
};
constexpr CodigoTipo kRemessa[] = {
    {2, O::toRemessaBaixar}, {3, O::toRemessaProtestoFinsFalimentares}, {4, O::toRemessaConcederAbatimento},
    {5, O::toRemessaCancelarAbatimento}, {6, O::toRemessaAlterarVencimento},
    {7, O::toRemessaAlterarControleParticipante}, {8, O::toRemessaAlterarNumeroControle}, {9, O::toRemessaProtestar},
    {18, O::toRemessaCancelarInstrucaoProtestoBaixa}, {19, O::toRemessaCancelarInstrucaoProtesto},
    {22, O::toRemessaTransfCessaoCreditoIDProd10}, {23, O::toRemessaTransferenciaCarteira},
    {24, O::toRemessaDevTransferenciaCarteira}, {31, O::toRemessaOutrasOcorrencias},
    {68, O::toRemessaAcertarRateioCredito}, {69, O::toRemessaCancelarRateioCredito},
};

struct Comando {
    TZUDaTipoOcorrencia tipo;
    int c240;
    int c400;
};
constexpr Comando kComandos[] = {
    {O::toRemessaBaixar, 2, 2}, {O::toRemessaConcederAbatimento, 4, 4}, {O::toRemessaCancelarAbatimento, 5, 5},
    {O::toRemessaConcederDesconto, 7, 1}, {O::toRemessaCancelarDesconto, 8, 1}, {O::toRemessaAlterarVencimento, 6, 6},
    {O::toRemessaProtestar, 9, 9}, {O::toRemessaCancelarInstrucaoProtestoBaixa, 10, 18},
    {O::toRemessaCancelarInstrucaoProtesto, 11, 19}, {O::toRemessaDispensarJuros, 13, 1},
    {O::toRemessaAlterarNomeEnderecoSacado, 31, 1}, {O::toRemessaDispensarMulta, 15, 1},
    {O::toRemessaNegativacaoSemProtesto, 45, 1}, {O::toRemessaBaixaTituloNegativadoSemProtesto, 46, 1},
    {O::toRemessaAlterarNumeroControle, 1, 8}, {O::toRemessaOutrasOcorrencias, 1, 31},
    {O::toRemessaAlterarControleParticipante, 1, 7}, {O::toRemessaTransferenciaCarteira, 1, 23},
    {O::toRemessaDevTransferenciaCarteira, 1, 24}, {O::toRemessaProtestoFinsFalimentares, 1, 3},
    {O::toRemessaAlterarValorTitulo, 1, 20},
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
    {43, "43-Confirmação da Alteração dos Dados do Beneficiário Final"},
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
constexpr Texto kTextoComum[] = {
    {2, "02-Entrada Confirmada"},
    {3, "03-Entrada Rejeitada"},
    {6, "06-Liquidação Normal"},
    {66, "06-Liquidação Normal"},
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

} // namespace

namespace bradesco {
// The reason tables, by occurrence (TZUDaBancoBradescoMotivos.cpp).
QString motivo(TZUDaTipoOcorrencia tipo, const QString& codigo);
} // namespace bradesco

TZUDaBancoBradesco::TZUDaBancoBradesco(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Digito = 2;
    Nome = QStringLiteral("BRADESCO");
    Numero = 237;
    TamanhoMaximoNossoNum = 11;
    TamanhoAgencia = 4;
    TamanhoConta = 7;
    TamanhoCarteira = 2;
    LayoutVersaoArquivo = 84;
    LayoutVersaoLote = 42;
    DensidadeGravacao = QStringLiteral("06250");
    ModuloMultiplicadorInicial = 0;
    ModuloMultiplicadorFinal = 7;
    CodParametroMovimento = QStringLiteral("MX");
    CodigosMoraAceitos = QStringLiteral("123");
}

QString TZUDaBancoBradesco::DefineDigitoCalculado() const
{
    return layoutbradesco::digitoPDoResultado(Modulo);
}

QString TZUDaBancoBradesco::DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    return layoutbradesco::campoLivre(c.Agencia(), titulo.Carteira, titulo.NossoNumero, c.Conta());
}

TZUDaBancoClass::NossoNumeroEDigito TZUDaBancoBradesco::DefineNossoNumeroEDigito(const TZUDaTitulo& titulo) const
{
    // The bank numbers its own boletos, unless the beneficiary already has the number.
    if (cedente().ResponEmissao == TZUDaResponEmissao::tbBancoEmite
        && (titulo.NossoNumero.isEmpty() || titulo.NossoNumero == QString(TamanhoMaximoNossoNum, QLatin1Char('0')))) {
        const int tamanho = CalcularTamMaximoNossoNumero(titulo.Carteira, titulo.NossoNumero, QString());
        return {QString(std::max(tamanho, 0), QLatin1Char('0')), QStringLiteral("0")};
    }
    if (titulo.NossoNumero.isEmpty())
        return {QString(), QStringLiteral("0")};
    return {titulo.NossoNumero, CalcularDigitoVerificador(titulo)};
}

QString TZUDaBancoBradesco::DefineNossoNumeroRetorno(const QString& linha) const
{
    if (layoutRemessa() == TZUDaLayoutRemessa::c400 && boleto().LerNossoNumeroCompleto)
        return linha.mid(DefinePosicaoNossoNumeroRetorno() - 1, TamanhoMaximoNossoNum + 1);
    return TZUDaBancoClass::DefineNossoNumeroRetorno(linha);
}

TZUDaTipoOcorrencia TZUDaBancoBradesco::CodOcorrenciaToTipo(int codOcorrencia) const
{
    return tipoRetorno((layoutRemessa() == TZUDaLayoutRemessa::c240) ? std::span<const CodigoTipo>(kTipo240) : kTipo400, kTipoComum,
                       codOcorrencia);
}

QString TZUDaBancoBradesco::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    const auto doLayout = (layoutRemessa() == TZUDaLayoutRemessa::c240) ? std::span<const CodigoTipo>(kTipo240) : kTipo400;
    return esquerda(QString::number(codigoDoTipo(doLayout, kTipoComum, tipo)), 2);
}

QString TZUDaBancoBradesco::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    const int codigo = TipoOcorrenciaToCod(tipo).toInt();
    const char* t = (layoutRemessa() == TZUDaLayoutRemessa::c240) ? textoDe(kTexto240, codigo) : textoDe(kTexto400, codigo);
    if (!t)
        t = textoDe(kTextoComum, codigo);
    return t ? QString::fromUtf8(t) : QString();
}

TZUDaTipoOcorrencia TZUDaBancoBradesco::CodOcorrenciaToTipoRemessa(int codOcorrencia) const
{
    return tipoRemessa(kRemessa, codOcorrencia);
}

QString TZUDaBancoBradesco::TipoOcorrenciaToCodRemessa(TZUDaTipoOcorrencia tipo) const
{
    for (const Comando& c : kComandos)
        if (c.tipo == tipo)
            return esquerda(QString::number((layoutRemessa() == TZUDaLayoutRemessa::c240) ? c.c240 : c.c400), 2);
    return QStringLiteral("01");
}

QString TZUDaBancoBradesco::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, const QString& codMotivo) const
{
    return bradesco::motivo(tipo, codMotivo);
}

QString TZUDaBancoBradesco::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    return titulo.Carteira + QLatin1Char('/') + titulo.NossoNumero + QLatin1Char('-') + CalcularDigitoVerificador(titulo);
}

Decimal TZUDaBancoBradesco::CalcularValorMoraDia(const TZUDaTitulo& titulo) const
{
    const Decimal juros = titulo.ValorMoraJuros;
    const Decimal cem(100);
    Decimal valor(0);
    switch (titulo.CodigoMoraJuros) {
    case TZUDaCodigoJuros::cjValorDia: valor = juros; break;
    case TZUDaCodigoJuros::cjTaxaMensal: valor = juros * titulo.ValorDocumento() / cem / Decimal(30); break;
    case TZUDaCodigoJuros::cjValorMensal: valor = juros / Decimal(30); break;
    case TZUDaCodigoJuros::cjTaxaDiaria: valor = juros * titulo.ValorDocumento() / cem; break;
    default: break;
    }
    if (!valor.isZero())
        return valor;
    return juros > Decimal(0) ? juros : Decimal(0);
}

Decimal TZUDaBancoBradesco::CalcularPercentualMulta(const TZUDaTitulo& titulo) const
{
    const Decimal multa = titulo.PercentualMulta;
    if (!titulo.MultaValorFixo)
        return multa;
    return titulo.ValorDocumento() > Decimal(0) ? multa / titulo.ValorDocumento() * Decimal(100) : Decimal(0);
}

void TZUDaBancoBradesco::LerRetorno400Transacao4(TZUDaTitulo& titulo, const QString& linha)
{
    const QString url = linha.mid(28, 77).trimmed();
    const QString txId = linha.mid(105, 35).trimmed();
    if (!url.isEmpty() && !txId.isEmpty())
        titulo.QrCode.PIXQRCodeDinamico(url, txId, titulo);
}

} // namespace kiv::finance::boleto
