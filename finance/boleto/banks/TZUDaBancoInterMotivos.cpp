// Inter, BS2 and Vortx: the kinds of a return, the remittance codes and the reasons.

#include "TZUDaBancoInterTabelas_p.h"

#include "finance/boleto/TabelaOcorrencias_p.h"

#include <algorithm>
#include <span>

namespace kiv::finance::boleto {

namespace itau {
// The bank words its reasons as Itaú does (TZUDaBancoItauMotivos.cpp).
QString motivo(TZUDaTipoOcorrencia tipo, int codigo);
} // namespace itau

namespace inter {

namespace {

using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;

constexpr CodigoTipo kTipo[] = {
    {2, O::toRetornoRegistroConfirmado}, {3, O::toRetornoRegistroRecusado},
    {6, O::toRetornoLiquidado}, {7, O::toRetornoBaixaSimples},
};

constexpr CodigoTipo kCodigo[] = {
    {2, O::toRetornoRegistroConfirmado}, {3, O::toRetornoRegistroRecusado}, {4, O::toRetornoAlteracaoDadosNovaEntrada},
    {5, O::toRetornoAlteracaoDadosBaixa}, {6, O::toRetornoLiquidado}, {7, O::toRetornoBaixaSimples},
    {7, O::toRetornoLiquidadoParcialmente}, {8, O::toRetornoLiquidadoEmCartorio}, {10, O::toRetornoBaixaPorTerSidoLiquidado},
    {11, O::toRetornoTituloEmSer}, {12, O::toRetornoAbatimentoConcedido}, {13, O::toRetornoAbatimentoCancelado},
    {14, O::toRetornoVencimentoAlterado}, {15, O::toRetornoBaixaRejeitada}, {16, O::toRetornoInstrucaoRejeitada},
    {17, O::toRetornoAlteracaoDadosRejeitados}, {18, O::toRetornoCobrancaContratual},
    {19, O::toRetornoRecebimentoInstrucaoProtestar}, {20, O::toRetornoRecebimentoInstrucaoSustarProtesto},
    {21, O::toRetornoRecebimentoInstrucaoNaoProtestar}, {23, O::toRetornoEncaminhadoACartorio},
    {24, O::toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente}, {25, O::toRetornoAlegacaoDoSacado},
    {26, O::toRetornoTarifaAvisoCobranca}, {27, O::toRetornoTarifaExtratoPosicao},
    {28, O::toRetornoTarifaDeRelacaoDasLiquidacoes}, {29, O::toRetornoTarifaDeManutencaoDeTitulosVencidos},
    {30, O::toRetornoDebitoTarifas}, {32, O::toRetornoBaixaPorProtesto}, {33, O::toRetornoCustasProtesto},
    {34, O::toRetornoCustasSustacao}, {35, O::toRetornoCustasCartorioDistribuidor}, {36, O::toRetornoCustasEdital},
    {37, O::toRetornoTarifaEmissaoBoletoEnvioDuplicata}, {38, O::toRetornoTarifaInstrucao},
    {39, O::toRetornoTarifaOcorrencias}, {40, O::toRetornoTarifaMensalEmissaoBoletoEnvioDuplicata},
    {41, O::toRetornoDebitoMensalTarifasExtradoPosicao}, {42, O::toRetornoDebitoMensalTarifasOutrasInstrucoes},
    {43, O::toRetornoDebitoMensalTarifasManutencaoTitulosVencidos}, {44, O::toRetornoDebitoMensalTarifasOutrasOcorrencias},
    {45, O::toRetornoDebitoMensalTarifasProtestos}, {46, O::toRetornoDebitoMensalTarifasSustacaoProtestos},
    {47, O::toRetornoBaixaTransferenciaParaDesconto}, {48, O::toRetornoCustasSustacaoJudicial},
    {51, O::toRetornoTarifaMensalRefEntradasBancosCorrespCarteira}, {52, O::toRetornoTarifaMensalBaixasCarteira},
    {53, O::toRetornoTarifaMensalBaixasBancosCorrespCarteira}, {54, O::toRetornoTarifaMensalLiquidacoesCarteira},
    {55, O::toRetornoTarifaMensalLiquidacoesBancosCorrespCarteira}, {56, O::toRetornoCustasIrregularidade},
    {57, O::toRetornoInstrucaoCancelada}, {59, O::toRetornoBaixaCreditoCCAtravesSispag},
    {60, O::toRetornoEntradaRejeitadaCarne}, {61, O::toRetornoTarifaEmissaoAvisoMovimentacaoTitulos},
    {62, O::toRetornoDebitoMensalTarifaAvisoMovimentacaoTitulos}, {63, O::toRetornoTituloSustadoJudicialmente},
    {64, O::toRetornoEntradaConfirmadaRateioCredito}, {65, O::toRetornoChequePendenteCompensacao},
    {69, O::toRetornoChequeDevolvido}, {71, O::toRetornoEntradaRegistradaAguardandoAvaliacao},
    {72, O::toRetornoBaixaCreditoCCAtravesSispagSemTituloCorresp}, {73, O::toRetornoConfirmacaoEntradaCobrancaSimples},
    {74, O::toRetornoInstrucaoNegativacaoExpressaRejeitada}, {75, O::toRetornoConfRecebimentoInstEntradaNegativacaoExpressa},
    {76, O::toRetornoChequeCompensado}, {77, O::toRetornoConfRecebimentoInstExclusaoEntradaNegativacaoExpressa},
    {78, O::toRetornoConfRecebimentoInstCancelamentoNegativacaoExpressa}, {79, O::toRetornoNegativacaoExpressaInformacional},
    {80, O::toRetornoConfEntradaNegativacaoExpressaTarifa}, {82, O::toRetornoConfCancelamentoNegativacaoExpressaTarifa},
    {83, O::toRetornoConfExclusaoEntradaNegativacaoExpressaPorLiquidacaoTarifa},
    {85, O::toRetornoTarifaPorBoletoAte03EnvioCobrancaAtivaEletronica}, {86, O::toRetornoTarifaEmailCobrancaAtivaEletronica},
    {87, O::toRetornoTarifaSMSCobrancaAtivaEletronica}, {88, O::toRetornoTarifaMensalPorBoletoAte03EnvioCobrancaAtivaEletronica},
    {89, O::toRetornoTarifaMensalEmailCobrancaAtivaEletronica}, {90, O::toRetornoTarifaMensalSMSCobrancaAtivaEletronica},
    {91, O::toRetornoTarifaMensalExclusaoEntradaNegativacaoExpressa}, {92, O::toRetornoTarifaMensalCancelamentoNegativacaoExpressa},
    {93, O::toRetornoTarifaMensalExclusaoNegativacaoExpressaPorLiquidacao},
};

constexpr Texto kTexto[] = {
    {2, "02-Entrada Confirmada"}, {3, "03-Entrada Rejeitada"}, {6, "06-Liquidação Normal"}, {7, "07-Baixa Simples"},
};

constexpr CodigoTipo kRemessa[] = {
    {2, O::toRemessaBaixar}, {4, O::toRemessaConcederAbatimento}, {5, O::toRemessaCancelarAbatimento},
    {6, O::toRemessaAlterarVencimento}, {7, O::toRemessaAlterarUsoEmpresa}, {8, O::toRemessaAlterarSeuNumero},
    {9, O::toRemessaProtestar}, {10, O::toRemessaCancelarInstrucaoProtesto}, {11, O::toRemessaProtestoFinsFalimentares},
    {18, O::toRemessaCancelarInstrucaoProtestoBaixa}, {30, O::toRemessaExcluirSacadorAvalista},
    {31, O::toRemessaOutrasAlteracoes}, {34, O::toRemessaBaixaporPagtoDiretoCedente}, {35, O::toRemessaCancelarInstrucao},
    {37, O::toRemessaAlterarVencimentoSustarProtesto}, {38, O::toRemessaCedenteDiscordaSacado},
    {47, O::toRemessaCedenteSolicitaDispensaJuros},
};

// The codes each kind's group holds; the words are the ones Itaú gives them.
constexpr int kAlegacao[] = {1313, 1321, 1339, 1347, 1354, 1362, 1370, 1388, 1396, 1404, 1412, 1420, 1438, 1446, 1453, 1461,
                             1479, 1487, 1495, 1503, 1719, 1727, 1735, 1750, 1768, 1776, 1784, 1792, 1800, 1818, 1826};
constexpr int kAlteracao[] = {2, 4, 5, 6, 8, 9, 11, 13, 16, 21, 53, 54, 55, 56, 57, 60, 61, 66, 81};
constexpr int kBaixa[] = {1, 4, 5, 6, 7, 8};
constexpr int kCheque[] = {11, 12, 13, 14, 20, 21, 22, 23, 24, 25, 28, 29, 30, 31, 32, 33, 34, 35, 36, 40, 41, 42, 43, 44, 45, 48, 49};
constexpr int kContratual[] = {16, 40, 41, 42};
constexpr int kRecusado[] = {3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 18, 19, 21, 22, 26, 27, 29, 30,
                             31, 35, 36, 37, 42, 52, 53, 54, 55, 56, 57, 60, 61, 63, 64, 65, 66, 67, 68, 69,
                             70, 78, 80, 81, 82, 83, 84, 85, 86, 87, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99};
constexpr int kCancelada[] = {1156, 2261};
constexpr int kProtesto[] = {1610, 3111, 3228, 3244, 3269, 3301, 3319, 3327, 3335, 3343, 3350, 3368,
                             3376, 3384, 3392, 3400, 3418, 3426, 3434, 3442, 3459, 3467, 3475, 3483};
constexpr int kInstrucao[] = {1, 6, 9, 10, 14, 15, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37};
constexpr int kConfirmado[] = {1};

struct Grupo {
    O tipo;
    std::span<const int> codigos;
};

constexpr Grupo kGrupos[] = {
    {O::toRetornoAlegacaoDoSacado, kAlegacao}, {O::toRetornoAlteracaoDadosRejeitados, kAlteracao},
    {O::toRetornoBaixaRejeitada, kBaixa}, {O::toRetornoChequeDevolvido, kCheque},
    {O::toRetornoCobrancaContratual, kContratual}, {O::toRetornoEntradaRejeitadaCarne, kRecusado},
    {O::toRetornoRegistroRecusado, kRecusado}, {O::toRetornoInstrucaoCancelada, kCancelada},
    {O::toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, kProtesto}, {O::toRetornoInstrucaoRejeitada, kInstrucao},
    {O::toRetornoRegistroConfirmado, kConfirmado},
};

QString outros(int codigo)
{
    const QString numero = QString::number(codigo);
    return (numero.size() >= 2 ? numero.left(2) : numero.rightJustified(2, QLatin1Char('0'))) + QStringLiteral(" - Outros Motivos");
}

} // namespace

TZUDaTipoOcorrencia tipoRetorno(int codigo)
{
    const CodigoTipo* e = porCodigo(kTipo, codigo);
    return e ? e->tipo : O::toTipoOcorrenciaNenhum;
}

QString codigoRetorno(TZUDaTipoOcorrencia tipo, bool baixaSimplesNove)
{
    if (baixaSimplesNove && tipo == O::toRetornoBaixaSimples)
        return QStringLiteral("09");
    const CodigoTipo* e = porTipo(kCodigo, tipo);
    return QString::number(e ? e->codigo : 2).rightJustified(2, QLatin1Char('0'));
}

QString descricao(TZUDaTipoOcorrencia tipo, bool baixaSimplesNove)
{
    if (!porTipo(kCodigo, tipo))
        return QStringLiteral("Ocorrência desconhecida");
    const char* t = textoDe(kTexto, codigoRetorno(tipo, baixaSimplesNove).toInt());
    return t ? QString::fromUtf8(t) : QString();
}

TZUDaTipoOcorrencia tipoRemessa(int codigo) { return ocorrencias::tipoRemessa(kRemessa, codigo); }

QString motivo(TZUDaTipoOcorrencia tipo, int codigo, bool hifen42)
{
    for (const Grupo& g : kGrupos) {
        if (g.tipo != tipo)
            continue;
        if (std::find(g.codigos.begin(), g.codigos.end(), codigo) == g.codigos.end())
            break;
        if (tipo == O::toRetornoCobrancaContratual && codigo == 16)
            return QStringLiteral("ABATIMENTO/ALTERAÇÃO DO VALOR DO TÍTULO OU SOLICITAÇÃO DE BAIXA BLOQUEADOS");
        if (tipo == O::toRetornoCobrancaContratual && codigo == 42 && !hifen42)
            return QStringLiteral("CONFIRMA RECEBIMENTO DE INSTRUÇÃO – PENDENTE DE ANÁLISE");
        return itau::motivo(tipo, codigo);
    }
    return outros(codigo);
}

QString codigoLidoSeOutro(const QString& lido, const QString& doTipo) { return lido == doTipo ? QString() : lido; }

} // namespace inter

} // namespace kiv::finance::boleto
