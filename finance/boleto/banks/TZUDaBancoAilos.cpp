// Ailos: nosso número, digit, barcode, printed fields and code tables.

#include "TZUDaBancoAilos.h"

#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;

constexpr CodigoTipo kRetorno400[] = {
    {2, O::toRetornoRegistroConfirmado}, {3, O::toRetornoComandoRecusado}, {6, O::toRetornoLiquidado},
    {7, O::toRetornoRecebimentoInstrucaoConcederDesconto}, {9, O::toRetornoBaixado}, {12, O::toRetornoAbatimentoConcedido},
    {13, O::toRetornoAbatimentoCancelado}, {14, O::toRetornoRecebimentoInstrucaoAlterarVencimento},
    {15, O::toRetornoLiquidadoEmCartorio}, {16, O::toRetornoConfirmacaoAlteracaoJurosMora},
    {17, O::toRetornoLiquidadoAposBaixaOuNaoRegistro}, {19, O::toRetornoConfInstrucaoProtesto},
    {23, O::toRetornoEncaminhadoACartorio}, {24, O::toRetornoConfInstrucaoSustarProtesto}, {25, O::toRetornoProtestado},
    {26, O::toRetornoInstrucaoRejeitada}, {28, O::toRetornoDebitoTarifas},
};
constexpr Texto kTextos400[] = {
    {2, "02-Confirmação de entrada de título"},
    {3, "03-Comando recusado (Motivo indicado na posição 087/088)"},
    {6, "06-Liquidação Normal"},
    {7, "07-Confirmação de recebimento da instrução de desconto"},
    {9, "09-Baixa de Título"},
    {12, "12-Abatimento Concedido"},
    {13, "13-Abatimento Cancelado"},
    {14, "14-Alteração de Vencimento do título"},
    {15, "15-Liquidação em Cartório"},
    {16, "16-Confirmação de alteração de juros de mora"},
    {17, "17-Liquidação após Baixa ou Liquidação de título não registrado"},
    {19, "19-Confirmação de recebimento de instruções para protesto"},
    {23, "23-Indicação de encaminhamento a cartório"},
    {24, "24-Sustar Protesto"},
    {25, "25-Protestado e baixado"},
    {26, "26-Instrução rejeitada"},
    {28, "28–Débito de tarifas/custas"},
};
// 10 is both cancellations; read back it is the write-off's.
constexpr CodigoTipo kRemessa[] = {
    {2, O::toRemessaBaixar}, {4, O::toRemessaConcederAbatimento}, {5, O::toRemessaCancelarAbatimento},
    {6, O::toRemessaAlterarVencimento}, {7, O::toRemessaAlterarControleParticipante}, {8, O::toRemessaAlterarNumeroControle},
    {9, O::toRemessaProtestar}, {10, O::toRemessaCancelarInstrucaoProtestoBaixa}, {10, O::toRemessaCancelarInstrucaoProtesto},
    {11, O::toRemessaDispensarJuros}, {12, O::toRemessaAlterarNomeEnderecoSacado}, {31, O::toRemessaOutrasOcorrencias},
    {32, O::toRemessaCancelarDesconto},
};

struct Motivos {
    O tipo;
    std::span<const Texto> textos;
    const char* outro;
};
constexpr Texto kBaixado[] = {{0, "00-Solicitada pelo cliente"}, {15, "15-Protestado"}, {90, "90-Baixa automática"}};
constexpr Texto kRecusado[] = {
    {1, "01-Identificação inválida"},
    {4, "04-Valor do desconto inválido"},
    {5, "05-Espécie de título inválida para carteira"},
    {8, "08-Valor do título/apólice inválido"},
    {9, "09-Data de vencimento inválida"},
    {18, "18-Endereço do sacado não localizado ou incompleto"},
    {24, "24-Valor do abatimento inválido"},
    {27, "27-Nome do sacado/cedente inválido ou não informado"},
    {28, "28-Data do novo vencimento inválida"},
    {30, "30-Registro de título já liquidado"},
    {36, "36-Dias para fichamento de protesto inválido"},
    {37, "37-Data de emissão do título inválida"},
    {38, "38-Data do vencimento anterior a data da emissão do título"},
    {39, "39-Comando de alteração indevido para a carteira"},
    {41, "41-Abatimento não permitido"},
    {42, "42-CEP/UF inválido/não compatíveis (ECT)"},
    {52, "52-Abatimento igual ou maior que o valor do título"},
    {68, "68-Código/Data/Percentual de multa inválido"},
    {69, "69-Valor/Percentual de juros inválido"},
    {80, "80-Nosso número inválido"},
    {81, "81-Data para concessão do desconto inválida"},
    {82, "82-CEP do sacado inválido"},
    {84, "84-Título não localizado na existencia"},
    {99, "99-Outros motivos"},
};
constexpr Texto kLiquidado[] = {{1, "01-Liquidação normal"}, {9, "09-Liquidação em cartório"}};
constexpr Texto kConfirmado[] = {{0, "00-Por meio magnético"}, {50, "50-Sacado DDA"}};
const Motivos kMotivos400[] = {
    {O::toRetornoBaixado, kBaixado, "Baixado, Motivo não mapeado"},
    {O::toRetornoComandoRecusado, kRecusado, "Recusado, Motivo não mapeado"},
    {O::toRetornoLiquidado, kLiquidado, "Liquidado, retorno não mapeado"},
    {O::toRetornoLiquidadoEmCartorio, kLiquidado, "Liquidado, retorno não mapeado"},
    {O::toRetornoRegistroConfirmado, kConfirmado, "Confirmado, retorno não mapeado"},
};

// Digits only, read as a number and written back without leading zeros; refused when none.
QString semZeros(const QString& texto, const char* campo)
{
    const QString digitos = digitosDe(texto);
    bool ok = false;
    const qulonglong n = digitos.toULongLong(&ok);
    if (!ok)
        throw EZUDaBoleto(QStringLiteral("%1 \"%2\" não é um número").arg(QString::fromUtf8(campo), texto));
    return QString::number(n);
}

} // namespace

TZUDaBancoAilos::TZUDaBancoAilos(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Digito = 0;
    Nome = QStringLiteral("AILOS");
    Numero = 85;
    TamanhoMaximoNossoNum = 17;
    TamanhoConta = 8;
    TamanhoAgencia = 4;
    TamanhoCarteira = 2;
    LayoutVersaoArquivo = 87;
    LayoutVersaoLote = 45;
}

QString TZUDaBancoAilos::GetLocalPagamento() const
{
    return QStringLiteral("Pagar preferencialmente nas cooperativas do Sistema Ailos.");
}

QString TZUDaBancoAilos::DefineCodigoProtestoNegativacao(const TZUDaTitulo& titulo) const
{
    switch (titulo.CodigoNegativacao) {
    case TZUDaCodigoNegativacao::cnProtestarCorrido:
    case TZUDaCodigoNegativacao::cnProtestarUteis: return QStringLiteral("1");
    case TZUDaCodigoNegativacao::cnNegativar: return QStringLiteral("2");
    default: return QStringLiteral("3");
    }
}

int TZUDaBancoAilos::CalcularTamMaximoNossoNumero(const QString&, const QString&, const QString&) const
{
    if (cedente().Conta().trimmed().isEmpty())
        throw EZUDaBoleto(QStringLiteral("Banco Cecred requer que a Conta seja informada."));
    return 17;
}

QString TZUDaBancoAilos::FormatarNossoNumero(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    return exato(semZeros(c.Conta() + c.ContaDigito, "Conta"), 8, "Conta e dígito")
        + exato(semZeros(titulo.NossoNumero, "Nosso número"), 9, "Nosso número");
}

QString TZUDaBancoAilos::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    Modulo.CalculoPadrao();
    Modulo.MultiplicadorInicial = 9;
    Modulo.MultiplicadorFinal = 2;
    Modulo.Documento = FormatarNossoNumero(titulo);
    Modulo.Calcular();
    const int r = Modulo.ModuloFinal();
    return QString::number(r == 10 ? 1 : r);
}

QString TZUDaBancoAilos::DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    return exato(semZeros(c.Convenio, "Convênio"), 6, "Convênio") + exato(semZeros(c.Conta() + c.ContaDigito, "Conta"), 8, "Conta e dígito")
        + exato(semZeros(titulo.NossoNumero, "Nosso número"), 9, "Nosso número") + exatoADireita(titulo.Carteira, 2, "Carteira");
}

QString TZUDaBancoAilos::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    return FormatarNossoNumero(titulo);
}

QString TZUDaBancoAilos::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    return c.Agencia() + QLatin1Char('-') + c.AgenciaDigito + QLatin1Char('/') + QString::number(inteiroOuZero(c.Conta())) + QLatin1Char('-')
        + c.ContaDigito;
}

TZUDaTipoOcorrencia TZUDaBancoAilos::CodOcorrenciaToTipo(int codOcorrencia) const
{
    return tipoRetorno(layoutRemessa() == TZUDaLayoutRemessa::c240 ? std::span<const CodigoTipo>() : kRetorno400, {}, codOcorrencia);
}

QString TZUDaBancoAilos::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    // A type the layout does not list has no code.
    const CodigoTipo* e = porTipo(layoutRemessa() == TZUDaLayoutRemessa::c240 ? std::span<const CodigoTipo>() : kRetorno400, tipo);
    return e ? esquerda(QString::number(e->codigo), 2) : QString();
}

QString TZUDaBancoAilos::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    const QString codigo = TipoOcorrenciaToCod(tipo);
    if (codigo.isEmpty() || layoutRemessa() == TZUDaLayoutRemessa::c240)
        return {};
    const char* t = textoDe(kTextos400, codigo.toInt());
    return t ? QString::fromUtf8(t) : QString();
}

QString TZUDaBancoAilos::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const
{
    if (layoutRemessa() == TZUDaLayoutRemessa::c240)
        return {};
    for (const Motivos& m : kMotivos400) {
        if (m.tipo != tipo)
            continue;
        const char* t = textoDe(m.textos, codMotivo);
        return QString::fromUtf8(t ? t : m.outro);
    }
    return {};
}

TZUDaTipoOcorrencia TZUDaBancoAilos::CodOcorrenciaToTipoRemessa(int codOcorrencia) const
{
    return tipoRemessa(kRemessa, codOcorrencia);
}

QString TZUDaBancoAilos::CodigoRemessa(TZUDaTipoOcorrencia tipo) const
{
    const CodigoTipo* e = porTipo(kRemessa, tipo);
    return esquerda(QString::number(e ? e->codigo : 1), 2);
}

} // namespace kiv::finance::boleto
