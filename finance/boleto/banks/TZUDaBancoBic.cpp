// Bic through Bradesco: digits, barcode, printed fields, occurrence and reason tables.

#include "TZUDaBancoBic.h"

#include "LayoutBradesco.h"

#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"


namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;

constexpr CodigoTipo kRetorno[] = {
    {2, O::toRetornoRegistroConfirmado}, {3, O::toRetornoRegistroRecusado}, {99, O::toRetornoRegistroRecusado},
    {6, O::toRetornoLiquidado}, {9, O::toRetornoBaixadoViaArquivo}, {10, O::toRetornoBaixadoInstAgencia},
    {11, O::toRetornoTituloEmSer}, {12, O::toRetornoAbatimentoConcedido}, {13, O::toRetornoAbatimentoCancelado},
    {14, O::toRetornoVencimentoAlterado}, {15, O::toRetornoLiquidadoEmCartorio}, {16, O::toRetornoTituloPagoEmCheque},
    {17, O::toRetornoLiquidadoAposBaixaOuNaoRegistro}, {18, O::toRetornoAcertoDepositaria},
    {19, O::toRetornoRecebimentoInstrucaoProtestar}, {20, O::toRetornoRecebimentoInstrucaoSustarProtesto},
    {21, O::toRetornoAcertoControleParticipante}, {22, O::toRetornoTituloPagamentoCancelado},
    {23, O::toRetornoEncaminhadoACartorio}, {24, O::toRetornoEntradaRejeitaCEPIrregular},
    {27, O::toRetornoBaixaRejeitada}, {28, O::toRetornoDebitoTarifas}, {29, O::toRetornoOcorrenciasDoSacado},
    {30, O::toRetornoAlteracaoOutrosDadosRejeitada}, {32, O::toRetornoComandoRecusado},
    {33, O::toRetornoRecebimentoInstrucaoAlterarDados}, {34, O::toRetornoRetiradoDeCartorio},
    {35, O::toRetornoDesagendamentoDebitoAutomatico},
};
constexpr Texto kTextos[] = {
    {2, "02-Entrada Confirmada"},
    {3, "03-Entrada Rejeitada"},
    {6, "06-Liquidação normal"},
    {9, "09-Baixado Automaticamente via Arquivo"},
    {10, "10-Baixado conforme instruções da Agência"},
    {11, "11-Em Ser - Arquivo de Títulos pendentes"},
    {12, "12-Abatimento Concedido"},
    {13, "13-Abatimento Cancelado"},
    {14, "14-Vencimento Alterado"},
    {15, "15-Liquidação em Cartório"},
    {16, "16-Titulo Pago em Cheque - Vinculado"},
    {17, "17-Liquidação após baixa ou Título não registrado"},
    {18, "18-Acerto de Depositária"},
    {19, "19-Confirmação Recebimento Instrução de Protesto"},
    {20, "20-Confirmação Recebimento Instrução Sustação de Protesto"},
    {21, "21-Acerto do Controle do Participante"},
    {22, "22-Titulo com Pagamento Cancelado"},
    {23, "23-Entrada do Título em Cartório"},
    {24, "24-Entrada rejeitada por CEP Irregular"},
    {27, "27-Baixa Rejeitada"},
    {28, "28-Débito de tarifas/custas"},
    {29, "29-Ocorrências do Sacado"},
    {30, "30-Alteração de Outros Dados Rejeitados"},
    {32, "32-Instrução Rejeitada"},
    {33, "33-Confirmação Pedido Alteração Outros Dados"},
    {34, "34-Retirado de Cartório e Manutenção Carteira"},
    {35, "35-Desagendamento do débito automático"},
};
constexpr CodigoTipo kRemessa[] = {
    {2, O::toRemessaBaixar}, {4, O::toRemessaConcederAbatimento}, {5, O::toRemessaCancelarAbatimento},
    {6, O::toRemessaAlterarVencimento}, {8, O::toRemessaAlterarNumeroControle}, {9, O::toRemessaProtestar},
    {18, O::toRemessaCancelarInstrucaoProtestoBaixa}, {19, O::toRemessaCancelarInstrucaoProtesto},
    {31, O::toRemessaOutrasOcorrencias},
};

} // namespace

TZUDaBancoBic::TZUDaBancoBic(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Digito = 2;
    Nome = QStringLiteral("Bradesco");
    Numero = 237;
    TamanhoMaximoNossoNum = 6;
    TamanhoAgencia = 4;
    TamanhoConta = 7;
    TamanhoCarteira = 2;
}

QString TZUDaBancoBic::numeroDoBeneficiario(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    // Other sizes would give a barcode that is not 44 digits.
    if (c.Modalidade.size() != 3)
        throw EZUDaBoleto(QStringLiteral("Modalidade \"%1\" deve ter 3 caracteres").arg(c.Modalidade));
    if (c.CodigoCedente.size() != 3)
        throw EZUDaBoleto(QStringLiteral("Código do cedente \"%1\" deve ter 3 caracteres").arg(c.CodigoCedente));
    return c.Modalidade.mid(1, 2) + c.CodigoCedente + exato(titulo.NossoNumero, 6, "Nosso número");
}

QString TZUDaBancoBic::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    return layoutbradesco::digitoP(Modulo, titulo.Carteira + numeroDoBeneficiario(titulo));
}

QString TZUDaBancoBic::CalcularDigitoVerificadorArquivo(const TZUDaTitulo& titulo) const
{
    const QString documento = cedente().Modalidade + titulo.NossoNumero;
    if (digitosDe(documento) != documento)
        throw EZUDaBoleto(QStringLiteral("Modalidade e nosso número \"%1\" devem ser dígitos").arg(documento));
    Modulo.CalculoPadrao();
    Modulo.Documento = documento;
    Modulo.Calcular();
    const int r = Modulo.ModuloFinal();
    return QString::number(r == 0 || r == 10 ? 1 : r == 1 ? 0 : 11 - r);
}

QString TZUDaBancoBic::DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    return layoutbradesco::campoLivre(c.Agencia(), titulo.Carteira, numeroDoBeneficiario(titulo), c.Conta());
}

QString TZUDaBancoBic::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    return titulo.Carteira + QLatin1Char('/') + numeroDoBeneficiario(titulo) + QLatin1Char('-') + CalcularDigitoVerificador(titulo);
}

QString TZUDaBancoBic::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    return c.Agencia() + QLatin1Char('-') + c.AgenciaDigito + QLatin1Char('/') + c.Conta() + QLatin1Char('-') + c.ContaDigito;
}

TZUDaTipoOcorrencia TZUDaBancoBic::CodOcorrenciaToTipo(int codOcorrencia) const
{
    return tipoRetorno(kRetorno, {}, codOcorrencia);
}

QString TZUDaBancoBic::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    const CodigoTipo* e = porTipo(kRetorno, tipo);
    return esquerda(QString::number(e ? e->codigo : 1), 2);
}

QString TZUDaBancoBic::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    const char* t = textoDe(kTextos, TipoOcorrenciaToCod(tipo).toInt());
    return t ? QString::fromUtf8(t) : QString();
}

QString TZUDaBancoBic::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const
{
    return layoutbradesco::motivoDaTabelaComum(tipo, codMotivo);
}

QString TZUDaBancoBic::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, const QString& codMotivo) const
{
    bool numero = false;
    const int n = codMotivo.trimmed().toInt(&numero);
    return numero ? CodMotivoRejeicaoToDescricao(tipo, n) : codMotivo + QStringLiteral(" - Outros Motivos");
}

TZUDaTipoOcorrencia TZUDaBancoBic::CodOcorrenciaToTipoRemessa(int codOcorrencia) const
{
    return tipoRemessa(kRemessa, codOcorrencia);
}

QString TZUDaBancoBic::CodigoRemessa(TZUDaTipoOcorrencia tipo) const
{
    const CodigoTipo* e = porTipo(kRemessa, tipo);
    return esquerda(QString::number(e ? e->codigo : 1), 2);
}

} // namespace kiv::finance::boleto
