// Bic through Bradesco: digits, barcode, printed fields, occurrence and reason tables.

#include "TZUDaBancoBic.h"

#include "LayoutBradesco.h"

#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <array>
#include <numeric>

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

constexpr int kOutrosDados[] = {1, 4, 5, 8, 15, 16, 17, 18, 24, 26, 27, 28, 29, 30, 31, 32, 33,
                                34, 38, 39, 40, 42, 46, 48, 53, 54, 57, 58, 60, 79, 80, 85, 88, 91};
constexpr Texto kOutrosDadosTextos[] = {
    {1, "01-Código do Banco inválido"}, {88, "88-E-mail Sacado não lido no prazo 5 dias"}, {91, "91-E-mail sacado não recebido"}};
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
constexpr int kComandoRecusado[] = {1,  2,  4,  5,  7,  8,  10, 15, 16, 17, 18, 20, 21, 22, 24, 28, 29, 30, 31,
                                    33, 34, 36, 38, 39, 40, 41, 42, 45, 46, 47, 48, 50, 53, 60, 85, 86, 94};
constexpr Texto kComandoRecusadoTextos[] = {
    {28, "28-Código de desconto via Telebradesco inválido"}, {94, "94-Título Penhorado – Instrução Não Liberada pela Agência"}};
// 02 to 06, 08, 12 to 107 and 110.
constexpr std::array<int, 103> kTarifas = [] {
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
constexpr int kLiquidadoCartorio[] = {0, 15};
constexpr Texto kLiquidadoCartorioTextos[] = {{0, "00-Pago com dinheiro"}, {15, "15-Pago com cheque"}};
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

const layoutbradesco::GrupoMotivos kMotivos[] = {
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
    return layoutbradesco::motivo(kMotivos, tipo, codMotivo);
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
