#include "TZUDaBancoC6.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;

constexpr CodigoTipo kTipo[] = {
    {2, O::toRetornoRegistroConfirmado}, {3, O::toRetornoRegistroRecusado},
    {4, O::toRetornoAlteracaoDadosNovaEntrada}, {5, O::toRetornoAlteracaoDadosBaixa}, {6, O::toRetornoLiquidado},
    {7, O::toRetornoLiquidadoAposBaixaOuNaoRegistro}, {8, O::toRetornoLiquidadoEmCartorio}, {9, O::toRetornoBaixaSimples},
    {10, O::toRetornoBaixadoViaArquivo}, {12, O::toRetornoAbatimentoConcedido}, {13, O::toRetornoAbatimentoCancelado},
    {14, O::toRetornoVencimentoAlterado}, {15, O::toRetornoBaixaRejeitada}, {16, O::toRetornoInstrucaoRejeitada},
    {17, O::toRetornoAlteracaoDadosRejeitados}, {19, O::toRetornoRecebimentoInstrucaoProtestar},
    {20, O::toRetornoRecebimentoInstrucaoSustarProtesto}, {21, O::toRetornoRecebimentoInstrucaoNaoProtestar},
    {23, O::toRetornoEncaminhadoACartorio}, {32, O::toRetornoBaixaPorProtesto}, {35, O::toRetornoAlegacaoDoSacado},
    {36, O::toRetornoCustasEdital}, {37, O::toRetornoCustasSustacaoJudicial}, {38, O::toRetornoTituloSustadoJudicialmente},
    {65, O::toRetornoChequePendenteCompensacao}, {69, O::toRetornoChequeDevolvido}, {71, O::toRetornoDevolvidoPeloCartorio},
    {75, O::toRetornoLiquidadoParcialmente}, {90, O::toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente},
    {95, O::toRetornoAlteracaoUsoCedente}, {96, O::toRetornoTarifaExtratoPosicao},
    {97, O::toRetornoDespesasSustacaoProtesto}, {98, O::toRetornoDespesasProtesto}, {99, O::toRetornoCustasProtesto},
};

constexpr CodigoTipo kRemessa[] = {
    {1, O::toRemessaRegistrar}, {2, O::toRemessaBaixar}, {4, O::toRemessaConcederAbatimento},
    {5, O::toRemessaCancelarAbatimento}, {6, O::toRemessaAlterarVencimento}, {7, O::toRemessaAlterarUsoEmpresa},
    {9, O::toRemessaProtestar}, {10, O::toRemessaNaoProtestar}, {18, O::toRemessaCancelarInstrucaoProtestoBaixa},
    {19, O::toRemessaCancelarInstrucaoProtesto}, {31, O::toRemessaOutrasOcorrencias},
    {34, O::toRemessaBaixaporPagtoDiretoCedente}, {90, O::toRemessaOutrasAlteracoes},
};

} // namespace

namespace c6 {
// The occurrence texts by return code, shared with Pefisa (TZUDaBancoC6Motivos.cpp).
QString textoOcorrencia(int codigo);
// The return codes, under Pefisa's own.
std::span<const ocorrencias::CodigoTipo> tiposRetorno() { return kTipo; }
} // namespace c6

QString TZUDaBancoC6::Numerico(const QString& v, int n, const char* campo)
{
    const QString t = v.trimmed();
    if (digitosDe(t) != t)
        throw EZUDaBoleto(QStringLiteral("%1 \"%2\" deve ser numérico").arg(QString::fromUtf8(campo), v));
    return exato(t, n, campo);
}

TZUDaBancoC6::TZUDaBancoC6(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Digito = 0;
    Nome = QStringLiteral("C6BANK");
    Numero = 336;
    TamanhoMaximoNossoNum = 10;
    TamanhoAgencia = 4;
    TamanhoConta = 11;
    TamanhoCarteira = 2;
    LayoutVersaoArquivo = 22;
    LayoutVersaoLote = 0;
    ModuloMultiplicadorInicial = 2;
    ModuloMultiplicadorFinal = 7;
    CodigosMoraAceitos = QStringLiteral("01");
}

QString TZUDaBancoC6::DefineDigitoCalculado() const
{
    const int r = Modulo.ModuloFinal();
    return r == 1 ? QStringLiteral("P") : r == 0 ? QStringLiteral("0") : QString::number(11 - r);
}

QString TZUDaBancoC6::DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    return Numerico(digitosDe(c.CodigoCedente), 12, "Código do cedente") + Numerico(titulo.NossoNumero, 10, "Nosso número")
        + Numerico(titulo.Carteira, 2, "Carteira")
        + (c.ResponEmissao == TZUDaResponEmissao::tbCliEmite ? QStringLiteral("4") : QStringLiteral("3"));
}

QString TZUDaBancoC6::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const { return titulo.NossoNumero; }

QString TZUDaBancoC6::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    return c.Agencia() + QStringLiteral(" / ") + platform::wholeNumberText(c.CodigoCedente);
}

int TZUDaBancoC6::TamanhoDoRegistroRemessa(int, const QString& registro) const
{
    return registro.startsWith(QLatin1Char('1')) ? 710 : 400;
}

TZUDaTipoOcorrencia TZUDaBancoC6::CodOcorrenciaToTipo(int codOcorrencia) const
{
    const CodigoTipo* e = porCodigo(kTipo, codOcorrencia);
    return e ? e->tipo : O::toRetornoOutrasOcorrencias;
}

QString TZUDaBancoC6::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    const CodigoTipo* e = porTipo(kTipo, tipo);
    return esquerda(QString::number(e ? e->codigo : 2), 2);
}

// The code of a kind the bank does not list would be "02": shown so, it would read as a
// confirmed entry.
QString TZUDaBancoC6::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    const CodigoTipo* e = porTipo(kTipo, tipo);
    const QString texto = e ? c6::textoOcorrencia(int(platform::longOrZero(TipoOcorrenciaToCod(tipo)))) : QString();
    return texto.isEmpty() ? QStringLiteral("Ocorrência desconhecida") : texto;
}

TZUDaTipoOcorrencia TZUDaBancoC6::CodOcorrenciaToTipoRemessa(int codOcorrencia) const
{
    return tipoRemessa(kRemessa, codOcorrencia);
}

QString TZUDaBancoC6::TipoOcorrenciaToCodRemessa(TZUDaTipoOcorrencia tipo) const
{
    const CodigoTipo* e = porTipo(kRemessa, tipo);
    return esquerda(QString::number(e ? e->codigo : 1), 2);
}

QString TZUDaBancoC6::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const
{
    const QString texto = MotivoDaTabela(tipo, codMotivo);
    return texto.isEmpty() ? esquerda(QString::number(codMotivo), 4) + QStringLiteral(" - Outros Motivos") : texto;
}

QString TZUDaBancoC6::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, const QString& codMotivo) const
{
    return CodMotivoRejeicaoToDescricao(tipo, int(platform::longOrZero(codMotivo)));
}

QString TZUDaBancoC6::DefineTipoPagamento(TTipo_Pagamento tipo)
{
    switch (tipo) {
    case TTipo_Pagamento::tpAceita_Qualquer_Valor: return QStringLiteral("1");
    case TTipo_Pagamento::tpAceita_Valores_entre_Minimo_Maximo: return QStringLiteral("2");
    case TTipo_Pagamento::tpSomente_Valor_Minimo: return QStringLiteral("4");
    default: return QStringLiteral("3");
    }
}

platform::Decimal TZUDaBancoC6::JurosDiarios(const TZUDaTitulo& t) const
{
    using platform::Decimal;
    if (t.ValorMoraJuros <= 0)
        return Decimal(0);
    const Decimal mora = t.ValorMoraJuros;
    switch (t.CodigoMoraJuros) {
    case TZUDaCodigoJuros::cjTaxaMensal: return arredondarABNT(t.ValorDocumento() * (mora / Decimal(30)) / Decimal(100));
    case TZUDaCodigoJuros::cjValorMensal: return arredondarABNT(mora / Decimal(30));
    case TZUDaCodigoJuros::cjTaxaDiaria: return arredondarABNT(t.ValorDocumento() * mora / Decimal(100));
    default: return mora;
    }
}

QString TZUDaBancoC6::GerarRegistroHeader240(int)
{
    throw EZUDaBoleto(QStringLiteral("Não permitido para o layout deste banco."));
}

void TZUDaBancoC6::LerRetorno240(const QStringList&)
{
    throw EZUDaBoleto(QStringLiteral("Não permitido para o layout deste banco."));
}

} // namespace kiv::finance::boleto
