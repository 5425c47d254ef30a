// Banco Safra: digit, barcode, printed fields and code tables.

#include "TZUDaBancoSafra.h"

#include "DigitoModulo11_p.h"

#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;

constexpr CodigoTipo kRetorno[] = {
    {2, O::toRetornoRegistroConfirmado}, {3, O::toRetornoRegistroRecusado},
    {4, O::toRetornoTransferenciaCarteiraEntrada}, {5, O::toRetornoTransferenciaCarteiraBaixa},
    {6, O::toRetornoLiquidado}, {7, O::toRetornoLiquidadoParcialmente}, {9, O::toRetornoBaixaAutomatica},
    {10, O::toRetornoBaixadoInstAgencia}, {11, O::toRetornoTituloEmSer}, {12, O::toRetornoAbatimentoConcedido},
    {13, O::toRetornoAbatimentoCancelado}, {14, O::toRetornoVencimentoAlterado}, {15, O::toRetornoLiquidadoEmCartorio},
    {16, O::toRetornoBaixadoFrancoPagamento}, {17, O::toRetornoEntradaBorderoManual},
    {18, O::toRetornoAlteracaoUsoCedente}, {19, O::toRetornoRecebimentoInstrucaoProtestar},
    {20, O::toRetornoRecebimentoInstrucaoSustarProtesto}, {21, O::toRetornoTransferenciaCedente},
    {23, O::toRetornoEncaminhadoACartorio}, {40, O::toRetornoBaixaPorProtesto},
    {41, O::toRetornoLiquidadoAposBaixaOuNaoRegistro}, {42, O::toRetornoRetiradoDeCartorio},
    {43, O::toRetornoDespesaCartorio}, {44, O::toRetornoDebitoDiretoAutorizado},
    {45, O::toRetornoDebitoDiretoNaoAutorizado}, {51, O::toRetornoRecebimentoInstrucaoAlterarValorTitulo},
    {52, O::toRetornoAlteracaoDataEmissao}, {53, O::toRetornoAlteracaoEspecie}, {54, O::toRetornoAlteracaoSeuNumero},
    {60, O::toRetornoEqualizacaoVendor}, {77, O::toRetornoRecebimentoInstrucaoAlterarJuros},
};
constexpr Texto kTextos[] = {
    {2, "02-ENTRADA CONFIRMADA"},
    {3, "03-ENTRADA REJEITADA"},
    {4, "04-TRANSFERÊNCIA DE CARTEIRA (ENTRADA)"},
    {5, "05-TRANSFERÊNCIA DE CARTEIRA (BAIXA)"},
    {6, "06-LIQUIDAÇÃO NORMAL"},
    {7, "07-LIQUIDAÇÃO PARCIAL"},
    {9, "09-BAIXADO AUTOMATICAMENTE"},
    {10, "10-BAIXADO CONFORME INSTRUÇÕES"},
    {11, "11-TÍTULOS EM SER (PARA ARQUIVO MENSAL)"},
    {12, "12-ABATIMENTO CONCEDIDO"},
    {13, "13-ABATIMENTO CANCELADO"},
    {14, "14-VENCIMENTO ALTERADO"},
    {15, "15-LIQUIDAÇÃO EM CARTÓRIO"},
    {16, "16-BAIXADO POR ENTREGA FRANCO DE PAGAMENTO"},
    {17, "17-ENTRADA POR BORDERO MANUAL"},
    {18, "18-ALTERACAO DE USO DO CEDENTE"},
    {19, "19-CONFIRMAÇÃO DE INSTRUÇÃO DE PROTESTO"},
    {20, "20-CONFIRMAÇÃO DE SUSTAR PROTESTO"},
    {21, "21-TRANSFERÊNCIA DE CEDENTE"},
    {23, "23-TÍTULO ENVIADO A CARTÓRIO"},
    {40, "40-BAIXA DE TÍTULO PROTESTADO"},
    {41, "41-LIQUIDAÇÃO DE TÍTULO BAIXADO"},
    {42, "42-TÍTULO RETIRADO DO CARTÓRIO"},
    {43, "43-DESPESA DE CARTÓRIO"},
    {44, "44-ACEITE DO TÍTULO DDA PELO SACADO"},
    {45, "45-NÃO ACEITE DO TÍTULO DDA PELO SACADO"},
    {51, "51-VALOR DO TÍTULO ALTERADO"},
    {52, "52-ACERTO DE DATA DE EMISSAO"},
    {53, "53-ACERTO DE COD ESPECIE DOCTO"},
    {54, "54-ALTERACAO DE SEU NUMERO"},
    {60, "60-EQUALIZACAO VENDOR"},
    {77, "77-ALT. INSTR. COBR. - JUROS"},
};
constexpr CodigoTipo kRemessa400[] = {
    {2, O::toRemessaBaixar}, {4, O::toRemessaConcederAbatimento}, {5, O::toRemessaCancelarAbatimento},
    {6, O::toRemessaAlterarVencimento}, {7, O::toRemessaAlterarExclusivoCliente}, {8, O::toRemessaAlterarNumeroControle},
    {9, O::toRemessaProtestar}, {10, O::toRemessaNaoProtestar}, {11, O::toRemessaNaoCobrarJurosMora},
    {16, O::toRemessaCobrarJurosMora}, {31, O::toRemessaAlterarValorTitulo},
};
constexpr CodigoTipo kRemessa240[] = {
    {2, O::toRemessaBaixar}, {4, O::toRemessaConcederAbatimento}, {5, O::toRemessaCancelarAbatimento},
    {6, O::toRemessaAlterarVencimento}, {7, O::toRemessaAlterarControleParticipante},
    {8, O::toRemessaAlterarNumeroControle}, {9, O::toRemessaProtestar}, {10, O::toRemessaConcederDesconto},
    {11, O::toRemessaCancelarDesconto}, {18, O::toRemessaCancelarInstrucaoProtesto}, {31, O::toRemessaAlterarOutrosDados},
    {98, O::toRemessaNaoProtestar},
};
// Entries refused; the codes the bank lists without a text here are named by their number.
constexpr Texto kMotivos[] = {
    {1, "001-MOEDA INVÁLIDA"},
    {8, "008-VALOR JUROS AO DIA MAIOR QUE 5% DO VALOR DO TÍTULO"},
    {11, "011-NOSSO NÚMERO FORA DA FAIXA"},
    {13, "013 - CEP FORA DE FAIXA DA CIDADE"},
    {28, "028 - NOSSO NÚMERO NÃO NUMÉRICO OU ZERADO"},
    {29, "029 - NOSSO NÚMERO COM DÍGITO DE CONTROLE ERRADO"},
    {42, "042 - ESPÉCIE DE TÍTULO INVÁLIDO"},
    {63, "063 - Carteira inválida para Cobrança Direta"},
    {80, "080 - TÍTULO JÁ Baixado"},
    {115, "115 - ESPÉCIE DOC INVÁLIDO PARA MODAL/RAMO DE ATIVIDADE (RESERVADO CTO)"},
};

} // namespace

TZUDaBancoSafra::TZUDaBancoSafra(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Digito = 7;
    Nome = QStringLiteral("Banco Safra");
    Numero = 422;
    TamanhoAgencia = 5;
    TamanhoConta = 8;
    TamanhoCarteira = 1;
    TamanhoMaximoNossoNum = 9;
    LayoutVersaoArquivo = 87;
    LayoutVersaoLote = 45;
}

QString TZUDaBancoSafra::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    return digito::modulo11DosDigitos(Modulo, titulo.NossoNumero);
}

QString TZUDaBancoSafra::agencia5() const
{
    return exato(cedente().Agencia(), 5, "Agência");
}

QString TZUDaBancoSafra::contaEDigito() const
{
    const TZUDaCedente& c = cedente();
    return exato(c.Conta().trimmed(), 8, "Conta") + exato(c.ContaDigito.trimmed(), 1, "Dígito da conta");
}

QString TZUDaBancoSafra::DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const
{
    return QLatin1Char('7') + agencia5() + contaEDigito() + exato(titulo.NossoNumero, 9, "Nosso número") + QLatin1Char('2');
}

QString TZUDaBancoSafra::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    return exato(titulo.NossoNumero, 9, "Nosso número");
}

QString TZUDaBancoSafra::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    return agencia5() + QStringLiteral(" / ") + contaEDigito();
}

TZUDaTipoOcorrencia TZUDaBancoSafra::CodOcorrenciaToTipo(int codOcorrencia) const
{
    return tipoRetorno(kRetorno, {}, codOcorrencia);
}

QString TZUDaBancoSafra::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    return esquerda(QString::number(codigoDoTipo(kRetorno, {}, tipo)), 2);
}

QString TZUDaBancoSafra::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    const char* t = textoDe(kTextos, TipoOcorrenciaToCod(tipo).toInt());
    return t ? QString::fromUtf8(t) : QString();
}

QString TZUDaBancoSafra::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const
{
    if (tipo != O::toRetornoRegistroRecusado)
        return {};
    const QString codigo = QString::number(codMotivo).rightJustified(3, QLatin1Char('0'));
    if (const char* t = textoDe(kMotivos, codMotivo))
        return QString::fromUtf8(t);
    if (codMotivo >= 1 && codMotivo <= 12)
        return codigo + QStringLiteral("-ENTRADA REJEITADA, MOTIVO ") + codigo;
    if (codMotivo >= 13 && codMotivo <= 99)
        return codigo + QStringLiteral(" - ENTRADA REJEITADA, MOTIVO ") + codigo;
    return codigo + QStringLiteral(" - Outros Motivos");
}

TZUDaTipoOcorrencia TZUDaBancoSafra::CodOcorrenciaToTipoRemessa(int codOcorrencia) const
{
    return tipoRemessa(kRemessa400, codOcorrencia);
}

QString TZUDaBancoSafra::CodigoRemessa400(TZUDaTipoOcorrencia tipo) const
{
    const CodigoTipo* e = porTipo(kRemessa400, tipo);
    return esquerda(QString::number(e ? e->codigo : 1), 2);
}

QString TZUDaBancoSafra::CodigoRemessa240(TZUDaTipoOcorrencia tipo) const
{
    const CodigoTipo* e = porTipo(kRemessa240, tipo);
    return esquerda(QString::number(e ? e->codigo : 1), 2);
}

void TZUDaBancoSafra::IniciarRemessa()
{
    TZUDaBancoClass::IniciarRemessa();
    m_quantidade400 = 0;
    m_total400 = platform::Decimal(0);
}

} // namespace kiv::finance::boleto
