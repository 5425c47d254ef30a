// Banco Pine: digit, barcode, printed fields and code tables.

#include "TZUDaBancoPine.h"

#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;

// Code 01 reads as a confirmed entry too; the type gives back 02.
constexpr CodigoTipo kRetorno[] = {
    {2, O::toRetornoRegistroConfirmado}, {1, O::toRetornoRegistroConfirmado}, {3, O::toRetornoRegistroRecusado},
    {6, O::toRetornoLiquidado}, {8, O::toRetornoLiquidadoEmCartorio}, {9, O::toRetornoBaixaAutomatica},
    {10, O::toRetornoBaixaPorTerSidoLiquidado}, {12, O::toRetornoAbatimentoConcedido}, {13, O::toRetornoAbatimentoCancelado},
    {14, O::toRetornoVencimentoAlterado}, {15, O::toRetornoBaixaRejeitada}, {16, O::toRetornoInstrucaoRejeitada},
    {19, O::toRetornoRecebimentoInstrucaoProtestar}, {20, O::toRetornoRecebimentoInstrucaoSustarProtesto},
    {22, O::toRetornoAlteracaoSeuNumero}, {23, O::toRetornoEncaminhadoACartorio},
    {24, O::toRetornoRecebimentoInstrucaoNaoProtestar}, {28, O::toRetornoTarifaMensalLiquidacoesBancosCorrespCarteira},
    {40, O::toRetornoTarifaDeRelacaoDasLiquidacoes}, {43, O::toRetornoBaixaPorProtesto}, {96, O::toRetornoTarifaInstrucao},
    {97, O::toRetornoTarifaMensalBaixasCarteira},
};
// There is no row for 1: TipoOcorrenciaToDescricao first turns the kind into a code, and a
// confirmed entry always comes back as 2. The other codes of kRetorno each have a text, and a code
// added there needs one here too.
constexpr Texto kTextos[] = {
    {2, "Entrada Confirmada"},
    {3, "Entrada Rejeitada"},
    {6, "Liquidação Normal"},
    {8, "Liquidação em Cartório"},
    {9, "Baixa Automática"},
    {10, "Baixa por ter sido liquidado"},
    {12, "Confirma Abatimento"},
    {13, "Abatimento Cancelado"},
    {14, "Vencimento Alterado"},
    {15, "Baixa Rejeitada"},
    {16, "Instrução Rejeitada"},
    {19, "Confirma Recebimento de Ordem de Protesto"},
    {20, "Confirma Recebimento de Ordem de Sustação"},
    {22, "Seu número alterado"},
    {23, "Título enviado para cartório"},
    {24, "Confirma recebimento de ordem de não protestar"},
    {28, "Débito de Tarifas/Custas – Correspondentes"},
    {40, "Tarifa de Entrada (debitada na Liquidação)"},
    {43, "Baixado por ter sido protestado"},
    {96, "Tarifa Sobre Instruções – Mês anterior"},
    {97, "Tarifa Sobre Baixas – Mês Anterior"},
};
// Code 1 has no row because DefineCodigoOcorrenciaRemessa falls back to it.
constexpr CodigoTipo kMovimento[] = {
    {2, O::toRemessaBaixar}, {4, O::toRemessaConcederAbatimento}, {5, O::toRemessaCancelarAbatimento},
    {6, O::toRemessaAlterarVencimento}, {9, O::toRemessaProtestar}, {18, O::toRemessaSustarProtesto},
    {10, O::toRemessaNaoProtestar}, {47, O::toRemessaAlterarValorTitulo},
};

} // namespace

TZUDaBancoPine::TZUDaBancoPine(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Nome = QStringLiteral("Pine");
    Numero = 643;
    Digito = 2;
    // The widths 10, 4 and 3 are repeated as literals in DefineCampoLivreCodigoBarras, and the 10
    // also in the remittance and return fields below, so a change here has to be carried there.
    TamanhoMaximoNossoNum = 10;
    TamanhoAgencia = 4;
    TamanhoConta = 6;
    TamanhoCarteira = 3;
}

QString TZUDaBancoPine::GetLocalPagamento() const
{
    return fCorrespondente ? QStringLiteral("Pagável preferencialmente na Rede Bradesco ou Bradesco Expresso")
                           : QStringLiteral("Canais eletrônicos, agências ou correspondentes bancários de todo o BRASIL");
}

QString TZUDaBancoPine::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    const QString texto = cedente().Agencia() + titulo.Carteira + titulo.NossoNumero;
    // Comparing the text with its digits alone finds any other character, such as a hyphen in the
    // agency, before it reaches the calculation.
    if (digitosDe(texto) != texto)
        throw EZUDaBoleto(QStringLiteral("Agência, carteira e nosso número \"%1\" devem ser numéricos para o dígito").arg(texto));
    // Modulo keeps its settings between calculations, even though this method is const, so formula
    // and multipliers are set each time and not taken over from an earlier use. The multipliers
    // run between 1 and 2, beginning with 2.
    Modulo.FormulaDigito = fiscal::TZUDaCalcDigFormula::frModulo10;
    Modulo.MultiplicadorInicial = 1;
    Modulo.MultiplicadorFinal = 2;
    Modulo.MultiplicadorAtual = 2;
    Modulo.Documento = texto;
    Modulo.Calcular();
    return QString::number(Modulo.DigitoFinal());
}

QString TZUDaBancoPine::DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const
{
    // Agency, wallet, the operation's last seven, the number and its digit.
    const TZUDaCedente& c = cedente();
    // The wallet goes into the field as it is, so its length is checked by hand; one position more
    // or less would shift the operation and the number after it.
    if (titulo.Carteira.size() != 3)
        throw EZUDaBoleto(QStringLiteral("Carteira \"%1\" deve ter 3 posições").arg(titulo.Carteira));
    // The parts add up to 4 + 3 + 7 + 10 + 1 = 25 positions, the length of the free field in a
    // boleto's barcode.
    return exato(digitosDe(c.Agencia()), 4, "Agência") + titulo.Carteira + exato(ultimos(c.Operacao, 7), 7, "Operação")
        + exato(titulo.NossoNumero, 10, "Nosso número") + CalcularDigitoVerificador(titulo);
}

QString TZUDaBancoPine::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    return titulo.NossoNumero + QLatin1Char('-') + CalcularDigitoVerificador(titulo);
}

QString TZUDaBancoPine::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    return cedente().Agencia() + QLatin1Char('/') + cedente().CodigoCedente;
}

TZUDaTipoOcorrencia TZUDaBancoPine::CodOcorrenciaToTipo(int codOcorrencia) const
{
    const CodigoTipo* e = porCodigo(kRetorno, codOcorrencia);
    return e ? e->tipo : O::toTipoOcorrenciaNenhum;
}

QString TZUDaBancoPine::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    // Two rows of kRetorno share toRetornoRegistroConfirmado, and the one with 2 stands first for
    // this lookup. Swapping them would change the code given back. A kind without a row gives an
    // empty string.
    const CodigoTipo* e = porTipo(kRetorno, tipo);
    return e ? esquerda(QString::number(e->codigo), 2) : QString();
}

QString TZUDaBancoPine::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    const QString codigo = TipoOcorrenciaToCod(tipo);
    // The test for an empty code matters because toInt would turn it into 0 and look that up as if
    // it were a real code.
    const char* t = codigo.isEmpty() ? nullptr : textoDe(kTextos, codigo.toInt());
    return t ? QString::fromUtf8(t) : QString();
}

QString TZUDaBancoPine::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const
{
    const char* t = nullptr;
    if (tipo == O::toRetornoBaixaRejeitada)
        t = pine::textoMotivo(pine::GrupoMotivo::BaixaRejeitada, codMotivo);
    else if (tipo == O::toRetornoInstrucaoRejeitada)
        t = pine::textoMotivo(pine::GrupoMotivo::InstrucaoRejeitada, codMotivo);
    else if (tipo == O::toRetornoRegistroRecusado)
        t = pine::textoMotivo(pine::GrupoMotivo::Recusado, codMotivo);
    // A null text has two sources, a code its group does not list and a kind other than the three
    // above; both get the generic line.
    return t ? QString::fromUtf8(t) : esquerda(QString::number(codMotivo), 2) + QStringLiteral(" - Outros Motivos");
}

QString TZUDaBancoPine::DefineCodigoOcorrenciaRemessa(TZUDaTipoOcorrencia tipo)
{
    const CodigoTipo* e = porTipo(kMovimento, tipo);
    // A kind without a row is sent as 1, so an instruction missing from kMovimento goes out under
    // that code.
    return esquerda(QString::number(e ? e->codigo : 1), 2);
}

QString TZUDaBancoPine::MontarNossoNumeroRemessa(const TZUDaTitulo& titulo) const
{
    // When the client issues the boleto, the number's 10 positions and its digit make 11.
    // Otherwise 11 zeros hold the place, so both cases have the same width.
    const QString numero = cedente().ResponEmissao == TZUDaResponEmissao::tbCliEmite
        ? exato(titulo.NossoNumero, 10, "Nosso número") + CalcularDigitoVerificador(titulo)
        : QString(11, QLatin1Char('0'));
    // 11 positions and 16 blanks make the 27 of positions 63 to 89. An override must return the
    // same width, or the fields after it move.
    return numero + QString(16, QLatin1Char(' '));
}

QString TZUDaBancoPine::DefineCodigoEmissaoBoleto(const TZUDaTitulo&) const
{
    // Tests the same condition as MontarNossoNumeroRemessa, so "D" goes with a filled number and
    // "1" with zeros. The two have to change together.
    return cedente().ResponEmissao == TZUDaResponEmissao::tbCliEmite ? QStringLiteral("D") : QStringLiteral("1");
}

void TZUDaBancoPine::LerNossoNumeroRetorno(const QString& linha, TZUDaTitulo& titulo) const
{
    // Index 62 is position 63, and ten characters take the number alone, without a check digit.
    titulo.setNossoNumero(linha.mid(62, 10));
}

} // namespace kiv::finance::boleto
