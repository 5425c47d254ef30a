/*
 * Holds the rules of bank 208: the barcode free field, the printed number, the dates and document
 * numbers in return lines, and the translation of the bank's codes. A return code becomes a type
 * through kTipo; the type leads back to a code, and that code to its text, while type and reason
 * together choose a reason text. Barcode and printed number both read the wallet through
 * carteiraNumero, so they refuse the same input. The check digit comes from the inherited Modulo.
 * CNAB 400 is refused for writing and reading.
 */
#include "TZUDaBancoBTG.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBanco.h"
#include "finance/boleto/TZUDaBoleto.h"

namespace kiv::finance::boleto {

namespace sicoob {
// The FEBRABAN rejection reasons, as Sicoob words them (TZUDaBancoSicoobMotivos.cpp).
QString motivo(TZUDaTipoOcorrencia tipo, int codigo);
} // namespace sicoob

namespace {

using namespace cnab;
using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;

// Searched by code when a return is read and by type when a code or its text is wanted. 62 and 63
// share a type, so the type alone cannot tell which one was read, and a search from the front
// meets 63 first. Gaps such as 10, 16 or 31 become toRetornoOutrasOcorrencias.
constexpr CodigoTipo kTipo[] = {
    {2, O::toRetornoRegistroConfirmado}, {3, O::toRetornoRegistroRecusado}, {4, O::toRetornoTransferenciaCarteiraEntrada},
    {5, O::toRetornoTransferenciaCarteiraBaixa}, {6, O::toRetornoLiquidado}, {7, O::toRetornoRecebimentoInstrucaoConcederDesconto},
    {8, O::toRetornoRecebimentoInstrucaoCancelarDesconto}, {9, O::toRetornoBaixaAutomatica}, {11, O::toRetornoTituloEmSer},
    {12, O::toRetornoAbatimentoConcedido}, {13, O::toRetornoAbatimentoCancelado}, {14, O::toRetornoVencimentoAlterado},
    {15, O::toRetornoBaixadoFrancoPagamento}, {17, O::toRetornoLiquidadoSemRegistro},
    {19, O::toRetornoRecebimentoInstrucaoProtestar}, {20, O::toRetornoRecebimentoInstrucaoSustarProtesto},
    {23, O::toRetornoEntradaEmCartorio}, {24, O::toRetornoRetiradoDeCartorio}, {25, O::toRetornoBaixaPorProtesto},
    {26, O::toRetornoInstrucaoRejeitada}, {27, O::toRetornoAlteracaoUsoCedente}, {28, O::toRetornoDebitoTarifas},
    {29, O::toRetornoOcorrenciasDoSacado}, {30, O::toRetornoAlteracaoDadosRejeitados}, {33, O::toRetornoAcertoDadosRateioCredito},
    {34, O::toRetornoCancelamentoDadosRateio}, {35, O::toRetornoDesagendamentoDebitoAutomatico},
    {36, O::toRetornoConfirmacaoEmailSMS}, {37, O::toRetornoEmailSMSRejeitado}, {38, O::toRetornoAlterarPrazoLimiteRecebimento},
    {39, O::toRetornoDispensarPrazoLimiteRecebimento}, {40, O::toRetornoAlteracaoSeuNumero},
    {41, O::toRetornoAcertoControleParticipante}, {42, O::toRetornoDadosAlterados}, {43, O::toRetornoAlterarSacadorAvalista},
    {44, O::toRetornoChequeDevolvido}, {45, O::toRetornoChequeCompensado}, {46, O::toRetornoProtestoSustado},
    {47, O::toRetornoProtestoImediatoFalencia}, {48, O::toRetornoConfInstrucaoTransferenciaCarteiraModalidadeCobranca},
    {49, O::toRetornoTipoCobrancaAlterado}, {50, O::toRetornoChequePendenteCompensacao},
    {51, O::toRetornoTituloDDAReconhecidoPagador}, {52, O::toRetornoTituloDDANaoReconhecidoPagador},
    {53, O::toRetornoTituloDDARecusadoCIP}, {54, O::toRetornoBaixaTituloNegativadoSemProtesto},
    {55, O::toRetornoConfirmacaoPedidoDispensaMulta}, {56, O::toRetornoConfirmacaoPedidoCobrancaMulta},
    {57, O::toRetornoRecebimentoInstrucaoAlterarJuros}, {58, O::toRetornoAlterarDataDesconto},
    {59, O::toRetornoConfirmacaoPedidoAlteracaoBeneficiarioTitulo}, {60, O::toRetornoRecebimentoInstrucaoDispensarJuros},
    {61, O::toRetornoConfirmacaoAlteracaoValorNominal}, {63, O::toRetornoTituloSustadoJudicialmente},
    {62, O::toRetornoTituloSustadoJudicialmente}, {64, O::toRetornoConfirmacaoAlteracaoValorMinimoOuPercentual},
    {65, O::toRetornoConfirmacaoAlteracaoValorMaximoOuPercentual},
};

// Some codes of kTipo have no text here: 7, 8 and 33, for example, give an empty description. The
// lookup starts from a type, so a row added here also needs its code in kTipo to be reached.
constexpr Texto kTexto[] = {
    {2, "02 – Entrada confirmada"}, {3, "03 – Entrada Rejeitada"}, {4, "04 – Transferência de Carteira/Entrada"},
    {5, "05 – Transferência de Carteira/Baixa"}, {6, "06 – Liquidação"}, {9, "09 – Baixa"},
    {11, "11 – Títulos em Carteira (em ser)"}, {12, "12 – Confirmação Recebimento Instrução de Abatimento"},
    {13, "13 – Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {14, "14 – Confirmação Recebimento Instrução Alteração de Vencimento"}, {15, "15 – Franco de Pagamento"},
    {17, "17 – Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {19, "19 – Confirmação Recebimento Instrução de Protesto"},
    {20, "20 – Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"}, {23, "23 – Remessa a Cartório"},
    {24, "24 – Retirada de Cartório e Manutenção em Carteira"}, {25, "25 – Protestado e Baixado"},
    {26, "26 – Instrução Rejeitada"}, {27, "27 – Confirmação do Pedido de Alteração de Outros Dados"},
    {28, "28 – Débito de Tarifas/Custas"}, {29, "29 – Ocorrências do Sacado"}, {30, "30 – Alteração de Dados Rejeitada"},
    {44, "44 – Título pago com cheque devolvido"}, {50, "50 – Título pago com cheque pendente de compensação"},
};

// Reasons for settlements and automatic write-offs. The numbers jump from 15 to 30, so a reason of
// 16 to 29 gives an empty text.
constexpr Texto kLiquidacao[] = {
    {1, "01-Por Saldo"}, {2, "02-Por Conta"}, {3, "03-Liquidação no Guichê de Caixa em Dinheiro"},
    {4, "04-Compensação Eletrônica"}, {5, "05-Compensação Convencional"}, {6, "06-Por Meio Eletrônico"},
    {7, "07-Após Feriado Local"}, {8, "08-Em Cartório"}, {9, "09-Comandada Banco"}, {10, "10-Comandada Cliente Arquivo"},
    {11, "11-Comandada Cliente On-line"}, {12, "12-Decurso Prazo - Cliente"}, {13, "13-Decurso Prazo - Banco"},
    {14, "14-Protestado"}, {15, "15-Título Excluído"}, {30, "30-Liquidação no Guichê de Caixa em Cheque"},
    {31, "31-Liquidação em banco correspondente"}, {32, "32-Liquidação Terminal de Auto-Atendimento"},
    {33, "33-Liquidação na Internet (Home banking)"}, {34, "34-Liquidado Office Banking"},
    {35, "35-Liquidado Correspondente em Dinheiro"}, {36, "36-Liquidado Correspondente em Cheque"},
    {37, "37-Liquidado por meio de Central de Atendimento (Telefone)"},
};

// The same number has another meaning in kLiquidacao: 8 is protest costs here and a settlement at
// a registry office there. The type must therefore pick the table before the reason is looked up.
constexpr Texto kTarifas[] = {
    {1, "01-Tarifa de Extrato de Posição"}, {2, "02-Tarifa de Manutenção de Título Vencido"}, {3, "03-Tarifa de Sustação"},
    {4, "04-Tarifa de Protesto"}, {5, "05-Tarifa de Outras Instruções"}, {6, "06-Tarifa de Outras Ocorrências"},
    {7, "07-Tarifa de Envio de Duplicata ao Sacado"}, {8, "08-Custas de Protesto"}, {9, "09-Custas de Sustação de Protesto"},
    {10, "10-Custas de Cartório Distribuidor"}, {11, "11-Custas de Edital"}, {12, "12-Tarifa Sobre Devolução de Título Vencido"},
    {13, "13-Tarifa Sobre Registro Cobrada na Baixa/Liquidação"}, {14, "14-Tarifa Sobre Reapresentação Automática"},
    {15, "15-Tarifa Sobre Rateio de Crédito"}, {16, "16-Tarifa Sobre Informações Via Fax"},
    {17, "17-Tarifa Sobre Prorrogação de Vencimento"}, {18, "18-Tarifa Sobre Alteração de Abatimento/Desconto"},
    {19, "19-Tarifa Sobre Arquivo mensal (Em Ser)"}, {20, "20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco"},
};

// A wallet read as a number: a letter in it is refused rather than written as another wallet.
qlonglong carteiraNumero(const QString& carteira)
{
    const QString t = carteira.trimmed();
    // An empty wallet is refused as well, since it would otherwise be converted to 0 and written
    // as if it were a real one.
    if (t.isEmpty() || digitosDe(t) != t)
        throw EZUDaBoleto(QStringLiteral("Carteira \"%1\" deve ser numérica").arg(carteira));
    // Leading zeros vanish in the number, so 21 and 021 are the same wallet and the caller sets
    // the width it needs.
    return t.toLongLong();
}

} // namespace

TZUDaBancoBTGPactual::TZUDaBancoBTGPactual(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Numero = 208;
    Digito = 1;
    Nome = QStringLiteral("BTG Pactual");
    TamanhoMaximoNossoNum = 11;
    TamanhoNumeroDocumento = 20;
    TamanhoAgencia = 4;
    TamanhoConta = 7;
    TamanhoCarteira = 2;
    LayoutVersaoArquivo = 103;
    LayoutVersaoLote = 60;
    DensidadeGravacao = QStringLiteral("01600");
    ModuloMultiplicadorFinal = 7;
}

QString TZUDaBancoBTGPactual::DefineDigitoCalculado() const
{
    // Reads what the last calculation left in Modulo, so it has meaning only after one has run. A
    // remainder of 1 would give 11 - 1 = 10, two characters where one fits, and P takes its place.
    return Modulo.ModuloFinal() == 1 ? QStringLiteral("P") : QString::number(Modulo.DigitoFinal());
}

QString TZUDaBancoBTGPactual::DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    // The parts add up to 4 + 2 + 11 + 7 + 1 = 25 characters. The account is cut to its last seven
    // before the width is applied, so a longer one loses its leading characters; agency, wallet
    // and number are passed uncut.
    return exato(c.Agencia(), 4, "Agência") + exato(QString::number(carteiraNumero(titulo.Carteira)), 2, "Carteira")
        + exato(titulo.NossoNumero, 11, "Nosso número") + exato(ultimos(c.Conta(), 7), 7, "Conta") + QLatin1Char('0');
}

QString TZUDaBancoBTGPactual::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    // The wallet takes three places here against two in the barcode, while the number is printed
    // as stored, without padding: wallet 21, number 00000000123 and a remainder of 1 give
    // 021/00000000123-P.
    return exato(QString::number(carteiraNumero(titulo.Carteira)), 3, "Carteira") + QLatin1Char('/') + titulo.NossoNumero
        + QLatin1Char('-') + CalcularDigitoVerificador(titulo);
}

QString TZUDaBancoBTGPactual::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    // A longer agency is shortened to its last four characters here, unlike in the barcode.
    return ultimos(c.Agencia(), 4) + QLatin1Char('/') + c.CodigoCedente;
}

// Prefers the date at offset 157, counted from 0, and falls back to the one at 137 when the day
// there is blank or 00. Only the day is tested. 15032025 becomes 15/03/2025; if the second date is
// blank too, the result is still the two slashes around spaces, so a caller must not take a
// non-empty text for a date.
QString TZUDaBancoBTGPactual::DefineDataOcorrencia(const QString& linha) const
{
    const QString d = linha.mid(157, 2).trimmed();
    const int p = d.isEmpty() || d == QLatin1String("00") ? 137 : 157;
    return linha.mid(p, 2) + QLatin1Char('/') + linha.mid(p + 2, 2) + QLatin1Char('/') + linha.mid(p + 4, 4);
}

// The 15 characters come back with their padding, so a caller that compares them must trim first.
QString TZUDaBancoBTGPactual::DefineNumeroDocumentoRetorno(const QString& linha) const { return linha.mid(58, 15); }

TZUDaTipoOcorrencia TZUDaBancoBTGPactual::CodOcorrenciaToTipo(int codOcorrencia) const
{
    // Zero or less counts as no occurrence at all, which is kept apart from a positive code the
    // table lacks, such as 10.
    if (codOcorrencia <= 0)
        return O::toTipoOcorrenciaNenhum;
    const CodigoTipo* e = porCodigo(kTipo, codOcorrencia);
    return e ? e->tipo : O::toRetornoOutrasOcorrencias;
}

QString TZUDaBancoBTGPactual::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    // toRetornoOutrasOcorrencias and toTipoOcorrenciaNenhum have no row in the table, so they give
    // an empty code.
    const CodigoTipo* e = porTipo(kTipo, tipo);
    return e ? esquerda(QString::number(e->codigo), 2) : QString();
}

QString TZUDaBancoBTGPactual::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    // Goes from type to code to text: toRetornoLiquidado gives code 6, which finds the text for
    // Liquidação. A type without a code ends at a number with no row, and the description is
    // empty.
    const char* t = textoDe(kTexto, int(platform::longOrZero(TipoOcorrenciaToCod(tipo))));
    return t ? QString::fromUtf8(t) : QString();
}

QString TZUDaBancoBTGPactual::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const
{
    switch (tipo) {
    case O::toRetornoAlteracaoDadosRejeitados:
    case O::toRetornoInstrucaoRejeitada:
    case O::toRetornoRegistroConfirmado:
    case O::toRetornoRegistroRecusado: {
        // 90 is refused along with numbers outside 1 to 99, so the Sicoob table is never asked for
        // it.
        if (codMotivo < 1 || codMotivo > 99 || codMotivo == 90)
            return QStringLiteral("XX-Outros motivos");
        // The four types share one set of reasons, so the table is asked under
        // toRetornoRegistroRecusado whichever of them came in.
        QString texto = sicoob::motivo(O::toRetornoRegistroRecusado, codMotivo);
        // Sicoob folds reason 90 into 89's words; this bank has no 90.
        const qsizetype corte = texto.indexOf(QStringLiteral(" ‘90’"));
        // indexOf gives -1 when the mark is absent, and truncating at a negative position would
        // empty the text, so the cut needs this test.
        if (corte >= 0)
            texto.truncate(corte);
        return esquerda(QString::number(codMotivo), 2) + QLatin1Char('-') + texto;
    }
    // Unlike the rejection reasons above, a number missing from this table or the tariff one gives
    // an empty text, not a generic phrase.
    case O::toRetornoBaixaAutomatica:
    case O::toRetornoLiquidado:
    case O::toRetornoLiquidadoSemRegistro: {
        const char* t = textoDe(kLiquidacao, codMotivo);
        return t ? QString::fromUtf8(t) : QString();
    }
    case O::toRetornoDebitoTarifas: {
        const char* t = textoDe(kTarifas, codMotivo);
        return t ? QString::fromUtf8(t) : QString();
    }
    default: return {};
    }
}

void TZUDaBancoBTGPactual::GerarRegistroHeader400(int, QStringList&)
{
    // Thrown before anything is added, so the caller's list stays as it was.
    throw EZUDaBoleto(QStringLiteral("Não permitido para o layout CNAB400 deste banco."));
}

void TZUDaBancoBTGPactual::LerRetorno400(const QStringList&)
{
    throw EZUDaBoleto(QStringLiteral("Não permitido para o layout CNAB400 deste banco."));
}

// Group 1 takes messages 0 and 1, 80 characters when there are messages; another group takes
// messages 2 to 6, 200 characters.
QString TZUDaBancoBTGPactual::MontarMensagens(const TZUDaTitulo& titulo, int grupo)
{
    if (titulo.Mensagem.isEmpty())
        return QString(80, QLatin1Char(' '));
    const int primeira = grupo == 1 ? 0 : 2;
    const int quantas = grupo == 1 ? 2 : 5;
    QString r;
    // value(i) gives an empty text past the end of the list, which becomes 40 spaces, so the later
    // columns stay in place. With three messages, group 2 yields the third one and 160 spaces. A
    // message over 40 characters is cut, not carried into the next slot.
    for (int i = primeira; i < primeira + quantas; ++i)
        r += titulo.Mensagem.value(i).left(40).leftJustified(40, QLatin1Char(' '));
    return r;
}

} // namespace kiv::finance::boleto
