#include "TZUDaBanrisul.h"

#include "TabelaOcorrencias_p.h"
#include "EZUDaBoleto.h"
#include "TZUDaBanco.h"
#include "TZUDaBoleto.h"

#include <span>

namespace kiv::finance {

namespace {

using O = TZUDaTipoOcorrencia;
using namespace ocorrencias;

QString esquerda(const QString& v, int n, QChar c = QLatin1Char('0'))
{
    return v.size() >= n ? v.left(n) : v.rightJustified(n, c);
}

QString digitosDe(const QString& texto)
{
    QString r;
    for (const QChar c : texto)
        if (c >= u'0' && c <= u'9')
            r += c;
    return r;
}

constexpr CodigoTipo kTipo240[] = {
    {4, O::toRetornoTransferenciaCarteira}, {5, O::toRetornoReembolsoDevolucaoDescontoVendor},
    {7, O::toRetornoLiquidadoParcialmente}, {9, O::toRetornoBaixado}, {11, O::toRetornoTituloEmSer},
    {15, O::toRetornoProtestoImediatoFalencia}, {17, O::toRetornoLiquidadoAposBaixaOuNaoRegistro},
    {24, O::toRetornoReservado}, {25, O::toRetornoBaixaPorProtesto}, {26, O::toRetornoInstrucaoRejeitada},
    {27, O::toRetornoDadosAlterados}, {28, O::toRetornoDebitoTarifas}, {30, O::toRetornoAlteracaoDadosRejeitados},
};
constexpr CodigoTipo kTipo400[] = {
    {4, O::toRetornoBaixaLiquidadoEdital}, {7, O::toRetornoLiquidadoParcialmente},
    {8, O::toRetornoLiquidadoSaldoRestante}, {10, O::toRetornoBaixadoInstAgencia}, {15, O::toRetornoLiquidadoEmCartorio},
    {16, O::toRetornoDadosAlterados}, {18, O::toRetornoAlteracaoInstrucao},
    {21, O::toRetornoAguardandoAutorizacaoProtestoEdital}, {22, O::toRetornoProtestoSustado},
    {25, O::toRetornoBaixadoPorDevolucao}, {26, O::toRetornoDevolvidoPeloCartorio}, {30, O::toRetornoCobrancaCreditar},
    {31, O::toRetornoTransitoPagoCartorio}, {32, O::toRetornoReembolsoTransferenciaDescontoVendor},
    {33, O::toRetornoReembolsoDevolucaoDescontoVendor}, {34, O::toRetornoReembolsoNaoEfetuado},
    {40, O::toRetornoBaixaPorProtesto}, {41, O::toRetornoDespesasProtesto},
    {42, O::toRetornoRecebimentoInstrucaoAlterarDados}, {43, O::toRetornoRelacaoDeTitulos},
    {44, O::toRetornoDebitoMensalTarifasManutencaoTitulosVencidos}, {45, O::toRetornoSustacaoEnvioCartorio},
    {46, O::toRetornoDebitoTarifas}, {47, O::toRetornoPagadorDDA}, {68, O::toRetornoAcertoDadosRateioCredito},
    {69, O::toRetornoCancelamentoDadosRateio},
};
constexpr CodigoTipo kTipoComum[] = {
    {2, O::toRetornoRegistroConfirmado}, {3, O::toRetornoRegistroRecusado}, {6, O::toRetornoLiquidado},
    {12, O::toRetornoAbatimentoConcedido}, {13, O::toRetornoAbatimentoCancelado}, {14, O::toRetornoVencimentoAlterado},
    {19, O::toRetornoRecebimentoInstrucaoProtestar}, {20, O::toRetornoInstrucaoCancelada},
    {23, O::toRetornoEntradaEmCartorio}, {999, O::toRetornoEmTransito},
};
// Codes of members are not the inverse of the tables above: the 240 list has no 07.
constexpr CodigoTipo kCod240[] = {
    {4, O::toRetornoTransferenciaCarteira}, {5, O::toRetornoReembolsoDevolucaoDescontoVendor}, {9, O::toRetornoBaixado},
    {11, O::toRetornoTituloEmSer}, {15, O::toRetornoProtestoImediatoFalencia},
    {17, O::toRetornoLiquidadoAposBaixaOuNaoRegistro}, {24, O::toRetornoReservado}, {25, O::toRetornoBaixaPorProtesto},
    {26, O::toRetornoInstrucaoRejeitada}, {27, O::toRetornoDadosAlterados}, {28, O::toRetornoDebitoTarifas},
    {30, O::toRetornoAlteracaoDadosRejeitados},
};
constexpr CodigoTipo kCodComum[] = {
    {3, O::toRetornoRegistroRecusado}, {6, O::toRetornoLiquidado}, {12, O::toRetornoAbatimentoConcedido},
    {13, O::toRetornoAbatimentoCancelado}, {14, O::toRetornoVencimentoAlterado},
    {19, O::toRetornoRecebimentoInstrucaoProtestar}, {20, O::toRetornoInstrucaoCancelada},
    {23, O::toRetornoEntradaEmCartorio}, {999, O::toRetornoEmTransito},
};
constexpr CodigoTipo kRemessa[] = {
    {2, O::toRemessaBaixar}, {4, O::toRemessaConcederAbatimento}, {5, O::toRemessaCancelarAbatimento},
    {6, O::toRemessaAlterarVencimento}, {9, O::toRemessaProtestar}, {10, O::toRemessaSustarProtesto},
    {16, O::toRemessaAlterarNumeroDiasProtesto},
};

constexpr Texto kTexto240[] = {
    {2, "02–Entrada Confirmada"},
    {3, "03–Entrada Rejeitada"},
    {4, "04–Reembolso e Transf. ou Transf. de Carteira"},
    {5, "05–Reembolso e Devolucao Desconto e Vendor"},
    {6, "06–Liquidação"},
    {9, "09–Baixa"},
    {11, "11–Títulos em Carteira (em ser)"},
    {12, "12–Confirmação Recebimento Instrução de Abatimento"},
    {13, "13–Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {14, "14–Confirmação Recebimento Instrução Alteração de Vencimento"},
    {15, "15–Confirmação de Protesto Imediato por Falencia"},
    {17, "17–Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {19, "19–Confirmação Recebimento Instrução de Protesto"},
    {20, "20–Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {23, "23–Remessa a Cartório"},
    {24, "24–Reservado"},
    {25, "25–Protestado e Baixado"},
    {26, "26–Instrução Rejeitada"},
    {27, "27–Confirmação do Pedido de Alteração de Outros Dados"},
    {28, "28–Débito de Tarifas/Custo"},
    {30, "30–Alteração de Dados Rejeitada"},
    {999, "AB – Cobrança a Creditar (em trânsito)*"},
};
constexpr Texto kTexto400[] = {
    {2, "02–Confirmação de entrada"},
    {3, "03–Entrada Rejeitada"},
    {4, "04-Baixa de Título Liquidado por Edital"},
    {6, "06-Liquidação Normal"},
    {7, "07-Liquidação Parcial"},
    {8, "08-Baixa por Pagamento, Liquidação pelo Saldo"},
    {9, "09-Devolução Automática"},
    {10, "10-Baixado Conforme Instruções"},
    {11, "11-Arquivo Levantamento"},
    {12, "12-Concessão de Abatimento"},
    {13, "13-Cancelamento de Abatimento"},
    {14, "14-Vencimento Alterado"},
    {15, "15-Pagamento em Cartório"},
    {16, "16-Alteração de Dados"},
    {18, "18-Alteração de Instruções"},
    {19, "19-Confirmação de Instrução Protesto"},
    {20, "20-Confirmação de Instrução para Sustar Protesto"},
    {21, "21-Aguardando Autorização para Protesto por Edital"},
    {22, "22-Protesto Sustado por Alteração de Vencimento e Prazo de Cartório"},
    {23, "23-Confirmação da Entrada em Cartório"},
    {25, "25-Devolução, Liquidado Anteriormente"},
    {26, "26-Devolvido pelo Cartório - Erro de Informação"},
    {30, "30-Cobrança a Creditar"},
    {31, "31-Título em Trânsito pago em Cartório"},
    {32, "32-Reembolso e Transferência Desconto e Vendor ou Carteira em Garantia"},
    {33, "33-Reembolso e Devolução Desconto e Vendor"},
    {34, "34-Reembolso não Efetuado por Falta de Saldo"},
    {40, "40-Baixa de Títulos Protestados"},
    {41, "41-Despesas de Aponte"},
    {42, "42-Alteração de Título"},
    {43, "43-Relação de Títulos"},
    {44, "44-Manutenção Mensal"},
    {45, "45-Sustação de Cartório e Envio de Título a Cartório"},
    {46, "46-Fornecimento de Formulário Pré-Impresso"},
    {47, "47-Confirmação de Entrada-Pagador DDA"},
    {68, "68-Acerto dos Dados do Rateio de Crédito"},
    {69, "69-Cancelamento dos Dados do Rateio"},
};

int digito(QChar c)
{
    if (c < u'0' || c > u'9')
        throw EZUDaBoleto(QStringLiteral("'%1' is not a valid integer value").arg(c));
    return c.unicode() - u'0';
}

} // namespace

TZUDaBanrisul::TZUDaBanrisul(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Digito = 8;
    Nome = QStringLiteral("Banrisul");
    Numero = 41;
    TamanhoMaximoNossoNum = 8;
    TamanhoAgencia = 4;
    TamanhoConta = 12;
    TamanhoCarteira = 1;
    LayoutVersaoArquivo = 40;
    LayoutVersaoLote = 20;
    CodigosMoraAceitos = QStringLiteral("0123");
    OrientacoesBanco.clear();
    OrientacoesBanco << QStringLiteral("SAC       BANRISUL - 0800 646 1515\r\nOUVIDORIA BANRISUL - 0800 644 2200");
}

QString TZUDaBanrisul::CalculaDigitosChaveASBACE(const QString& chave) const
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = chave.size() - 1; i >= 0; --i) {
        int p = digito(chave.at(i)) * peso;
        if (p > 9)
            p -= 9;
        soma += p;
        peso = peso == 2 ? 1 : 2;
    }
    int d1 = soma % 10 == 0 ? 0 : 10 - soma % 10;
    for (;;) {
        const QString k = chave + QString::number(d1);
        int s = 0;
        int w = 2;
        for (qsizetype i = k.size() - 1; i >= 0; --i) {
            s += digito(k.at(i)) * w;
            w = w == 7 ? 2 : w + 1;
        }
        const int r = s % 11;
        if (r == 1) {
            d1 = (d1 + 1) % 10;
            continue;
        }
        return QString::number(d1) + QString::number(r == 0 ? 0 : 11 - r);
    }
}

QString TZUDaBanrisul::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    const QString nn = esquerda(titulo.NossoNumero, 8);
    return nn + QLatin1Char('.') + CalculaDigitosChaveASBACE(nn);
}

QString TZUDaBanrisul::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    if (LayoutVersaoArquivo > 102)
        return c.CodigoCedente.size() == 13 ? c.CodigoCedente : c.Agencia() + c.CodigoCedente;
    QString r = c.Agencia().left(4);
    if (!c.AgenciaDigito.isEmpty())
        r += QLatin1Char('-') + c.AgenciaDigito;
    return r + QLatin1Char('/') + c.CodigoCedente.left(6) + c.CodigoCedente.mid(6, 1) + QLatin1Char('-')
        + c.CodigoCedente.mid(7, 2);
}

QString TZUDaBanrisul::MontarCodigoBarras(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    const QString produto = c.ResponEmissao == TZUDaResponEmissao::tbCliEmite ? QStringLiteral("2") : QStringLiteral("1");
    QString codigoCedente = c.CodigoCedente;
    if (LayoutVersaoArquivo > 102 && codigoCedente.size() == 13)
        codigoCedente = codigoCedente.mid(4, 9);
    const QString chave = produto + QLatin1Char('1') + esquerda(c.Agencia().trimmed().left(4), 4)
        + esquerda(digitosDe(codigoCedente), 7) + esquerda(titulo.NossoNumero, 8) + QStringLiteral("40");
    const auto centavos = (titulo.ValorDocumento() * platform::Decimal(100)).round(0, platform::RoundingMode::HalfEven);
    const QString codigo = esquerda(QString::number(Numero), 3) + QLatin1Char('9') + CalcularFatorVencimento(titulo.Vencimento())
        + esquerda(centavos.toString(), 10) + chave + CalculaDigitosChaveASBACE(chave);
    return codigo.left(4) + CalcularDigitoCodigoBarras(codigo) + codigo.mid(4);
}

TZUDaTipoOcorrencia TZUDaBanrisul::CodOcorrenciaToTipo(int codOcorrencia) const
{
    const CodigoTipo* e = layoutRemessa() == TZUDaLayoutRemessa::c240 ? porCodigo(kTipo240, codOcorrencia)
                                                                      : porCodigo(kTipo400, codOcorrencia);
    if (!e)
        e = porCodigo(kTipoComum, codOcorrencia);
    return e ? e->tipo : O::toRetornoOutrasOcorrencias;
}

QString TZUDaBanrisul::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    const CodigoTipo* e = layoutRemessa() == TZUDaLayoutRemessa::c240 ? porTipo(kCod240, tipo) : porTipo(kTipo400, tipo);
    if (!e)
        e = porTipo(kCodComum, tipo);
    return esquerda(QString::number(e ? e->codigo : 2), 2);
}

TZUDaTipoOcorrencia TZUDaBanrisul::CodOcorrenciaToTipoRemessa(int codOcorrencia) const
{
    const CodigoTipo* e = porCodigo(kRemessa, codOcorrencia);
    return e ? e->tipo : O::toRemessaRegistrar;
}

QString TZUDaBanrisul::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    const int codigo = TipoOcorrenciaToCod(tipo).toInt();
    const bool c240 = layoutRemessa() == TZUDaLayoutRemessa::c240;
    if (const char* t = c240 ? textoDe(kTexto240, codigo) : textoDe(kTexto400, codigo))
        return QString::fromUtf8(t);
    return c240 ? QString() : QStringLiteral("Outras ocorrências");
}

} // namespace kiv::finance
