#include "TZUDaBancoItau.h"

#include "TipoDocumentoCnab_p.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBanco.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <span>

namespace kiv::finance::boleto {

namespace itau {
// The reason tables, by occurrence (TZUDaBancoItauMotivos.cpp).
QString motivo(TZUDaTipoOcorrencia tipo, int codigo);
QString ocorrencia(int codigo, bool c240);
} // namespace itau

namespace {

using namespace cnab;
using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;

constexpr CodigoTipo kTipo400[] = {
    {7, O::toRetornoLiquidadoParcialmente}, {59, O::toRetornoBaixaCreditoCCAtravesSispag},
    {64, O::toRetornoEntradaConfirmadaRateioCredito}, {65, O::toRetornoChequePendenteCompensacao},
    {69, O::toRetornoChequeDevolvido}, {71, O::toRetornoEntradaRegistradaAguardandoAvaliacao},
    {72, O::toRetornoBaixaCreditoCCAtravesSispagSemTituloCorresp}, {73, O::toRetornoConfirmacaoEntradaCobrancaSimples},
    {74, O::toRetornoConfRecPedidoNegativacao}, {75, O::toRetornoConfEntradaNegativacao},
    {76, O::toRetornoChequeCompensado},
};
// Codes 74 and 75 of a 400 return have no way back: their kinds give "02".
constexpr CodigoTipo kCod400[] = {
    {7, O::toRetornoLiquidadoParcialmente}, {59, O::toRetornoBaixaCreditoCCAtravesSispag},
    {64, O::toRetornoEntradaConfirmadaRateioCredito}, {65, O::toRetornoChequePendenteCompensacao},
    {69, O::toRetornoChequeDevolvido}, {71, O::toRetornoEntradaRegistradaAguardandoAvaliacao},
    {72, O::toRetornoBaixaCreditoCCAtravesSispagSemTituloCorresp}, {73, O::toRetornoConfirmacaoEntradaCobrancaSimples},
    {76, O::toRetornoChequeCompensado},
};
constexpr CodigoTipo kTipo240[] = {
    {94, O::toRetornoConfirmaRecebimentoInstrucaoNaoNegativar},
};
constexpr CodigoTipo kTipoComum[] = {
    {2, O::toRetornoRegistroConfirmado}, {3, O::toRetornoRegistroRecusado}, {4, O::toRetornoAlteracaoDadosNovaEntrada},
    {5, O::toRetornoAlteracaoDadosBaixa}, {6, O::toRetornoLiquidado}, {8, O::toRetornoLiquidadoEmCartorio},
    {9, O::toRetornoBaixaSimples}, {10, O::toRetornoBaixaPorTerSidoLiquidado}, {11, O::toRetornoTituloEmSer},
    {12, O::toRetornoAbatimentoConcedido}, {13, O::toRetornoAbatimentoCancelado}, {14, O::toRetornoVencimentoAlterado},
    {15, O::toRetornoBaixaRejeitada}, {16, O::toRetornoInstrucaoRejeitada}, {17, O::toRetornoAlteracaoDadosRejeitados},
    {18, O::toRetornoCobrancaContratual}, {19, O::toRetornoRecebimentoInstrucaoProtestar},
    {20, O::toRetornoRecebimentoInstrucaoSustarProtesto}, {21, O::toRetornoRecebimentoInstrucaoNaoProtestar},
    {23, O::toRetornoEncaminhadoACartorio}, {24, O::toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente},
    {25, O::toRetornoAlegacaoDoSacado}, {26, O::toRetornoTarifaAvisoCobranca}, {27, O::toRetornoTarifaExtratoPosicao},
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
    {57, O::toRetornoInstrucaoCancelada}, {60, O::toRetornoEntradaRejeitadaCarne},
    {61, O::toRetornoTarifaEmissaoAvisoMovimentacaoTitulos}, {62, O::toRetornoDebitoMensalTarifaAvisoMovimentacaoTitulos},
    {63, O::toRetornoTituloSustadoJudicialmente}, {74, O::toRetornoInstrucaoNegativacaoExpressaRejeitada},
    {75, O::toRetornoConfRecebimentoInstEntradaNegativacaoExpressa},
    {77, O::toRetornoConfRecebimentoInstExclusaoEntradaNegativacaoExpressa},
    {78, O::toRetornoConfRecebimentoInstCancelamentoNegativacaoExpressa}, {79, O::toRetornoNegativacaoExpressaInformacional},
    {80, O::toRetornoConfEntradaNegativacaoExpressaTarifa}, {82, O::toRetornoConfCancelamentoNegativacaoExpressaTarifa},
    {83, O::toRetornoConfExclusaoEntradaNegativacaoExpressaPorLiquidacaoTarifa},
    {85, O::toRetornoTarifaPorBoletoAte03EnvioCobrancaAtivaEletronica},
    {86, O::toRetornoTarifaEmailCobrancaAtivaEletronica}, {87, O::toRetornoTarifaSMSCobrancaAtivaEletronica},
    {88, O::toRetornoTarifaMensalPorBoletoAte03EnvioCobrancaAtivaEletronica},
    {89, O::toRetornoTarifaMensalEmailCobrancaAtivaEletronica}, {90, O::toRetornoTarifaMensalSMSCobrancaAtivaEletronica},
    {91, O::toRetornoTarifaMensalExclusaoEntradaNegativacaoExpressa},
    {92, O::toRetornoTarifaMensalCancelamentoNegativacaoExpressa},
    {93, O::toRetornoTarifaMensalExclusaoNegativacaoExpressaPorLiquidacao},
};
constexpr CodigoTipo kRemessa[] = {
    {2, O::toRemessaBaixar}, {4, O::toRemessaConcederAbatimento}, {5, O::toRemessaCancelarAbatimento},
    {6, O::toRemessaAlterarVencimento}, {7, O::toRemessaAlterarUsoEmpresa}, {8, O::toRemessaAlterarSeuNumero},
    {9, O::toRemessaProtestar}, {10, O::toRemessaCancelarInstrucaoProtesto}, {11, O::toRemessaProtestoFinsFalimentares},
    {18, O::toRemessaCancelarInstrucaoProtestoBaixa}, {30, O::toRemessaExcluirSacadorAvalista},
    {31, O::toRemessaOutrasAlteracoes}, {34, O::toRemessaBaixaporPagtoDiretoCedente}, {35, O::toRemessaCancelarInstrucao},
    {37, O::toRemessaAlterarVencimentoSustarProtesto}, {38, O::toRemessaCedenteDiscordaSacado},
    {47, O::toRemessaCedenteSolicitaDispensaJuros}, {49, O::toRemessaAlterarOutrosDados}, {71, O::toRemessaHibrido},
};
constexpr CodigoTipo kComando240[] = {
    {2, O::toRemessaBaixar}, {4, O::toRemessaConcederAbatimento}, {5, O::toRemessaCancelarAbatimento},
    {6, O::toRemessaAlterarVencimento}, {18, O::toRemessaSustarProtesto}, {10, O::toRemessaCancelarInstrucaoProtesto},
};
constexpr CodigoTipo kComando400[] = {
    {2, O::toRemessaBaixar}, {4, O::toRemessaConcederAbatimento}, {5, O::toRemessaCancelarAbatimento},
    {6, O::toRemessaAlterarVencimento}, {9, O::toRemessaProtestar}, {18, O::toRemessaSustarProtesto},
    {8, O::toRemessaAlterarSeuNumero}, {7, O::toRemessaAlterarUsoEmpresa}, {10, O::toRemessaNaoProtestar},
    {11, O::toRemessaProtestoFinsFalimentares}, {34, O::toRemessaBaixaporPagtoDiretoCedente},
    {35, O::toRemessaCancelarInstrucao}, {37, O::toRemessaAlterarVencSustarProtesto},
    {38, O::toRemessaCedenteDiscordaSacado}, {47, O::toRemessaCedenteSolicitaDispensaJuros},
    {31, O::toRemessaOutrasAlteracoes}, {71, O::toRemessaHibrido},
};

// Wallets whose digit takes the wallet and number only.
constexpr const char* kCarteirasCurtas[] = {"116", "117", "119", "134", "135", "136", "104", "147", "105",
                                            "112", "212", "166", "113", "126", "131", "145", "150", "168"};
constexpr const char* kCarteirasDiretas[] = {"102", "103", "107", "172", "173", "196"};

} // namespace

TZUDaBancoItau::TZUDaBancoItau(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Digito = 7;
    Nome = QStringLiteral("BANCO ITAU SA");
    Numero = 341;
    TamanhoMaximoNossoNum = 8;
    TamanhoAgencia = 4;
    TamanhoConta = 5;
    TamanhoCarteira = 3;
    TamanhoNumeroDocumento = 10;
    LayoutVersaoArquivo = 40;
    LayoutVersaoLote = 30;
    DensidadeGravacao = QStringLiteral("0");
    ModuloMultiplicadorInicial = 1;
    ModuloMultiplicadorFinal = 2;
    ModuloMultiplicadorAtual = 2;
    CodigosMoraAceitos = QStringLiteral("123590919305");
}

QString TZUDaBancoItau::DefineCarteiraNossoNumero(const TZUDaTitulo& titulo) const
{
    const QString& w = titulo.Carteira;
    const QString n = titulo.NossoNumero.rightJustified(TamanhoMaximoNossoNum, QLatin1Char('0'));
    for (const char* curta : kCarteirasCurtas)
        if (w == QLatin1String(curta))
            return w + n;
    const TZUDaCedente& c = cedente();
    return c.Agencia() + c.Conta() + w + n;
}

QString TZUDaBancoItau::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    // Modulo 10 with weights 2, 1, 2, 1... from the right.
    Modulo.CalculoPadrao();
    Modulo.FormulaDigito = fiscal::TZUDaCalcDigFormula::frModulo10;
    Modulo.MultiplicadorInicial = ModuloMultiplicadorInicial;
    Modulo.MultiplicadorFinal = ModuloMultiplicadorFinal;
    Modulo.MultiplicadorAtual = ModuloMultiplicadorAtual;
    const QString documento = DefineCarteiraNossoNumero(titulo);
    for (const QChar ch : documento)
        if (ch < u'0' || ch > u'9')
            throw EZUDaBoleto(QStringLiteral("Agência, conta, carteira e nosso número devem ser numéricos para o dígito do nosso número: \"%1\"")
                                  .arg(documento));
    Modulo.Documento = documento;
    Modulo.Calcular();
    return DefineDigitoCalculado();
}

QString TZUDaBancoItau::DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    return exato(titulo.Carteira, 3, "Carteira") + exato(titulo.NossoNumero, 8, "Nosso número") + CalcularDigitoVerificador(titulo)
        + exato(digitosDe(c.Agencia()), 4, "Agência") + exato(digitosDe(c.Conta()), 5, "Conta")
        + exato(digitosDe(c.ContaDigito), 1, "Dígito da conta") + QStringLiteral("000");
}

QString TZUDaBancoItau::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    QString texto = titulo.Carteira + titulo.NossoNumero.rightJustified(TamanhoMaximoNossoNum, QLatin1Char('0'));
    texto.insert(std::min<qsizetype>(3, texto.size()), QLatin1Char('/'));
    texto.insert(std::min<qsizetype>(12, texto.size()), QLatin1Char('-'));
    return texto + CalcularDigitoVerificador(titulo);
}

QString TZUDaBancoItau::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    return c.Agencia() + QLatin1Char('/') + c.Conta() + QLatin1Char('-') + c.ContaDigito;
}

QString TZUDaBancoItau::DefineEspecieDoc(const TZUDaTitulo& titulo) const
{
    static constexpr cnab::EspecieCodigo k240[] = {
        {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"ME", "04"}, {"RC", "05"}, {"CTR", "06"}, {"CSG", "07"}, {"DS", "08"},
        {"LC", "09"}, {"ND", "13"}, {"DD", "15"}, {"EC", "16"}, {"CPS", "17"}, {"BDP", "18"}};
    static constexpr cnab::EspecieCodigo k400[] = {
        {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"ME", "04"}, {"RC", "05"}, {"CT", "06"}, {"CS", "07"},
        {"DS", "08"}, {"LC", "09"}, {"ND", "13"}, {"DD", "15"}, {"EC", "16"}, {"PS", "17"}};
    // The 240 species are compared in any case, the 400 ones exactly as the bank writes them.
    if (layoutRemessa() == TZUDaLayoutRemessa::c240)
        return cnab::codigoDaEspecie(k240, titulo.EspecieDoc, cnab::Sigla::QualquerCaixa, {.codigo = "99"});
    return cnab::codigoDaEspecie(k400, titulo.EspecieDoc, cnab::Sigla::Aparada, {.codigo = "99"});
}

QString TZUDaBancoItau::CodEspecieDocToEspecie(int codigo)
{
    switch (codigo) {
    case 0: return QStringLiteral("99");
    case 1: return QStringLiteral("DM");
    case 2: return QStringLiteral("NP");
    case 3: return QStringLiteral("NS");
    case 4: return QStringLiteral("ME");
    case 5: return QStringLiteral("RC");
    case 6: return QStringLiteral("CT");
    case 7: return QStringLiteral("CS");
    case 8: return QStringLiteral("DS");
    case 9: return QStringLiteral("LC");
    case 13: return QStringLiteral("ND");
    case 15: return QStringLiteral("DD");
    case 16: return QStringLiteral("EC");
    case 17: return QStringLiteral("PS");
    default: return QStringLiteral("DV");
    }
}

QString TZUDaBancoItau::DefineTipoSacado(const TZUDaTitulo& titulo) const
{
    switch (titulo.Sacado.Pessoa) {
    case TZUDaPessoa::pFisica: return QStringLiteral("1");
    case TZUDaPessoa::pJuridica: return QStringLiteral("2");
    default: return QStringLiteral("9");
    }
}

QString TZUDaBancoItau::DefineCodigoInscricao400(const TZUDaTitulo& titulo) const
{
    const QString d = letrasEDigitos(titulo.Sacado.SacadoAvalista.CNPJCPF);
    if (layoutRemessa() == TZUDaLayoutRemessa::c400 && !d.isEmpty())
        return d.size() == 11 ? QStringLiteral("3") : d.size() == 14 ? QStringLiteral("4") : QStringLiteral("9");
    switch (cedente().TipoInscricao) {
    case TZUDaPessoa::pFisica: return QStringLiteral("1");
    case TZUDaPessoa::pJuridica: return QStringLiteral("2");
    default: return QStringLiteral("9");
    }
}

QString TZUDaBancoItau::DefineInstrucaoProtestoBaixa(const TZUDaTitulo& titulo) const
{
    const QDate venc = titulo.Vencimento();
    if (titulo.DataProtesto().isValid() && titulo.DataProtesto() > venc)
        return titulo.TipoDiasProtesto() == TZUDaTipoDiasIntrucao::diUteis ? QStringLiteral("82") : QStringLiteral("81");
    if (titulo.DataNegativacao().isValid() && titulo.DataNegativacao() > venc)
        return QStringLiteral("66");
    return {};
}

QString TZUDaBancoItau::InstrucaoEfetiva(const TZUDaTitulo& titulo) const
{
    const QString codigo = DefineInstrucaoProtestoBaixa(titulo);
    if (!codigo.isEmpty() && titulo.Instrucao1.trimmed().rightJustified(2, QLatin1Char('0')) == QLatin1String("00"))
        return codigo;
    return titulo.Instrucao1;
}

void TZUDaBancoItau::DefineDataProtestoNegativacao(const TZUDaTitulo& titulo)
{
    const QString c = DefineCodigoProtesto(titulo);
    if (c == QLatin1String("7")) {
        DataProtestoNegativacao = titulo.DataNegativacao();
        DiasProtestoNegativacao = QString::number(titulo.DiasDeNegativacao());
    } else if (c == QLatin1String("0") && titulo.DataLimitePagto.isValid()) {
        DataProtestoNegativacao = titulo.DataLimitePagto;
        DiasProtestoNegativacao = QString::number(std::abs(titulo.Vencimento().daysTo(titulo.DataLimitePagto)));
    } else if (c == QLatin1String("3") || c == QLatin1String("8")) {
        DataProtestoNegativacao = QDate();
        DiasProtestoNegativacao = QStringLiteral("0");
    } else {
        DataProtestoNegativacao = titulo.DataProtesto();
        DiasProtestoNegativacao = QString::number(titulo.DiasDeProtesto());
    }
}

QString TZUDaBancoItau::DiasProtestoEscritos(const TZUDaTitulo& titulo) const
{
    if (DataProtestoNegativacao.isValid() && DataProtestoNegativacao > titulo.Vencimento())
        return DiasProtestoNegativacao;
    return QStringLiteral("0");
}

bool TZUDaBancoItau::EhCarteiraDireta(const QString& carteira)
{
    const QString w = carteira.trimmed();
    for (const char* d : kCarteirasDiretas)
        if (w == QLatin1String(d))
            return true;
    return false;
}

QString TZUDaBancoItau::DefineNossoNumeroRetorno(const QString& linha) const
{
    return linha.mid(DefinePosicaoNossoNumeroRetorno() - 1, boleto().LerNossoNumeroCompleto ? 9 : 8);
}

int TZUDaBancoItau::DefinePosicaoNossoNumeroRetorno() const
{
    return layoutRemessa() == TZUDaLayoutRemessa::c240 ? 41 : 86;
}

int TZUDaBancoItau::DefinePosicaoCarteiraRetorno() const
{
    return layoutRemessa() == TZUDaLayoutRemessa::c240 ? 38 : 83;
}

QString TZUDaBancoItau::DefineConvenio(int largura) const { return QString(largura, QLatin1Char(' ')); }

QString TZUDaBancoItau::DefineAgenciaDigito() const { return QStringLiteral(" "); }

QString TZUDaBancoItau::DefineContaDigito() const { return QStringLiteral(" "); }

QString TZUDaBancoItau::DefineDigitoAgenciaConta() const
{
    const QString& d = cedente().ContaDigito;
    return d.isEmpty() ? QStringLiteral("0") : d.left(1);
}

QString TZUDaBancoItau::DefineCamposReservadosHeader240() const
{
    return QString(54, QLatin1Char(' ')) + QStringLiteral("000") + QString(12, QLatin1Char(' '));
}

TZUDaTipoOcorrencia TZUDaBancoItau::CodOcorrenciaToTipo(int codOcorrencia) const
{
    return tipoRetorno(layoutRemessa() == TZUDaLayoutRemessa::c240 ? std::span<const CodigoTipo>(kTipo240) : kTipo400,
                       kTipoComum, codOcorrencia);
}

QString TZUDaBancoItau::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    const auto doLayout = layoutRemessa() == TZUDaLayoutRemessa::c240 ? std::span<const CodigoTipo>(kTipo240) : kCod400;
    return esquerda(QString::number(codigoDoTipo(doLayout, kTipoComum, tipo)), 2);
}

QString TZUDaBancoItau::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    return itau::ocorrencia(TipoOcorrenciaToCod(tipo).toInt(), layoutRemessa() == TZUDaLayoutRemessa::c240);
}

QString TZUDaBancoItau::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const
{
    return itau::motivo(tipo, codMotivo);
}

TZUDaTipoOcorrencia TZUDaBancoItau::CodOcorrenciaToTipoRemessa(int codOcorrencia) const
{
    return tipoRemessa(kRemessa, codOcorrencia);
}

QString TZUDaBancoItau::TipoOcorrenciaToCodRemessa(TZUDaTipoOcorrencia tipo) const
{
    const CodigoTipo* e = porTipo(layoutRemessa() == TZUDaLayoutRemessa::c240 ? std::span<const CodigoTipo>(kComando240)
                                                                              : kComando400,
                                  tipo);
    return e ? esquerda(QString::number(e->codigo), 2) : QStringLiteral("01");
}

QString TZUDaBancoItau::CodigoLiquidacao_Descricao(const QString& codigo)
{
    struct Canal {
        const char* codigo;
        const char* texto;
    };
    static constexpr Canal kCanais[] = {
        {"AA", "CAIXA ELETRÔNICO BANCO ITAÚ"},
        {"AC", "PAGAMENTO EM CARTÓRIO AUTOMATIZADO"},
        {"AO", "ACERTO ONLINE"},
        {"BC", "BANCOS CORRESPONDENTES"},
        {"BF", "ITAÚ BANKFONE"},
        {"BL", "ITAÚ BANKLINE"},
        {"B0", "OUTROS BANCOS – RECEBIMENTO OFF-LINE"},
        {"B1", "OUTROS BANCOS – PELO CÓDIGO DE BARRAS"},
        {"B2", "OUTROS BANCOS – PELA LINHA DIGITÁVEL"},
        {"B3", "OUTROS BANCOS – PELO AUTO ATENDIMENTO"},
        {"B4", "OUTROS BANCOS – RECEBIMENTO EM CASA LOTÉRICA"},
        {"B5", "OUTROS BANCOS – CORRESPONDENTE"},
        {"B6", "OUTROS BANCOS – TELEFONE"},
        {"B7", "OUTROS BANCOS – ARQUIVO ELETRÔNICO"},
        {"CC", "AGÊNCIA ITAÚ – COM CHEQUE DE OUTRO BANCO ou (CHEQUE ITAÚ)"},
        {"CI", "CORRESPONDENTE ITAÚ"},
        {"CK", "SISPAG – SISTEMA DE CONTAS A PAGAR ITAÚ"},
        {"CP", "AGÊNCIA ITAÚ – POR DÉBITO EM CONTA CORRENTE, CHEQUE ITAÚ OU DINHEIRO"},
        {"DG", "AGÊNCIA ITAÚ – CAPTURADO EM OFF-LINE"},
        {"LC", "PAGAMENTO EM CARTÓRIO DE PROTESTO COM CHEQUE"},
        {"EA", "TERMINAL DE CAIXA"},
        {"Q0", "AGENDAMENTO – PAGAMENTO AGENDADO VIA BANKLINE OU OUTRO CANAL ELETRÔNICO E LIQUIDADO NA DATA INDICADA"},
        {"RA", "DIGITAÇÃO – REALIMENTAÇÃO AUTOMÁTICA"},
        {"ST", "PAGAMENTO VIA SELTEC"},
    };
    const QString c = codigo.trimmed().toUpper();
    for (const Canal& k : kCanais)
        if (c == QLatin1String(k.codigo))
            return QString::fromUtf8(k.texto);
    return {};
}

} // namespace kiv::finance::boleto
