/*
 * Turns a title into the bank's numbers and printed texts, and return codes into kinds and
 * descriptions. The wallet text is first reduced to a Produto, and that value picks the size of
 * the number, the check digits, the printed fields and one of two free-field layouts. The check
 * digits run through digito11 on one shared Modulo object, which is set up again for each call. A
 * return code becomes a kind by one table and goes back to a code by another; the description
 * hangs on that second code, so codes that share a kind also share its text.
 */
#include "TZUDaBancoHSBC.h"

#include "LayoutBradesco.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;

// Codes may share a kind: 6 and 16 are both a settlement, 3 and 99 both a refused entry. The kind
// alone can't give back the code that was read, so the way back needs a table of its own.
constexpr CodigoTipo kRetorno[] = {
    {2, O::toRetornoRegistroConfirmado}, {3, O::toRetornoRegistroRecusado}, {6, O::toRetornoLiquidado},
    {9, O::toRetornoBaixadoViaArquivo}, {10, O::toRetornoBaixadoInstAgencia}, {11, O::toRetornoTituloEmSer},
    {12, O::toRetornoAbatimentoConcedido}, {13, O::toRetornoAbatimentoCancelado}, {14, O::toRetornoVencimentoAlterado},
    {15, O::toRetornoLiquidadoEmCartorio}, {16, O::toRetornoLiquidado}, {17, O::toRetornoLiquidadoAposBaixaOuNaoRegistro},
    {18, O::toRetornoAcertoDepositaria}, {19, O::toRetornoRecebimentoInstrucaoProtestar},
    {20, O::toRetornoRecebimentoInstrucaoSustarProtesto}, {21, O::toRetornoAcertoControleParticipante},
    {22, O::toRetornoRecebimentoInstrucaoAlterarDados}, {23, O::toRetornoEncaminhadoACartorio},
    {24, O::toRetornoEntradaRejeitaCEPIrregular}, {27, O::toRetornoBaixaRejeitada}, {28, O::toRetornoDebitoTarifas},
    {29, O::toRetornoOcorrenciasDoSacado}, {30, O::toRetornoAlteracaoOutrosDadosRejeitada},
    {31, O::toRetornoLiquidadoPorConta}, {32, O::toRetornoComandoRecusado},
    {33, O::toRetornoRecebimentoInstrucaoAlterarDados}, {34, O::toRetornoRetiradoDeCartorio},
    {35, O::toRetornoDesagendamentoDebitoAutomatico}, {38, O::toRetornoLiquidadoSemRegistro},
    {99, O::toRetornoRegistroRecusado},
};

// A kind back to its code: the first code of the kind above, except that a title withdrawn
// from the notary has no code of its own and a cheque payment has one no file gives.
constexpr CodigoTipo kCodigoDoTipo[] = {
    {2, O::toRetornoRegistroConfirmado}, {3, O::toRetornoRegistroRecusado}, {6, O::toRetornoLiquidado},
    {9, O::toRetornoBaixadoViaArquivo}, {10, O::toRetornoBaixadoInstAgencia}, {11, O::toRetornoTituloEmSer},
    {12, O::toRetornoAbatimentoConcedido}, {13, O::toRetornoAbatimentoCancelado}, {14, O::toRetornoVencimentoAlterado},
    {15, O::toRetornoLiquidadoEmCartorio}, {16, O::toRetornoTituloPagoEmCheque},
    {17, O::toRetornoLiquidadoAposBaixaOuNaoRegistro}, {18, O::toRetornoAcertoDepositaria},
    {19, O::toRetornoRecebimentoInstrucaoProtestar}, {20, O::toRetornoRecebimentoInstrucaoSustarProtesto},
    {21, O::toRetornoAcertoControleParticipante}, {22, O::toRetornoRecebimentoInstrucaoAlterarDados},
    {23, O::toRetornoEncaminhadoACartorio}, {24, O::toRetornoEntradaRejeitaCEPIrregular},
    {27, O::toRetornoBaixaRejeitada}, {28, O::toRetornoDebitoTarifas}, {29, O::toRetornoOcorrenciasDoSacado},
    {30, O::toRetornoAlteracaoOutrosDadosRejeitada}, {31, O::toRetornoLiquidadoPorConta},
    {32, O::toRetornoComandoRecusado}, {35, O::toRetornoDesagendamentoDebitoAutomatico},
    {38, O::toRetornoLiquidadoSemRegistro},
};

// Looked up by the code TipoOcorrenciaToCod gives, not by the one in the file: a 16 becomes
// toRetornoLiquidado, goes back to 6 and reads "06-Liquidação normal". The texts hold accents, so
// they must be converted with fromUtf8.
constexpr Texto kTexto[] = {
    {2, "02-Entrada Confirmada"}, {3, "03-Entrada Rejeitada"}, {6, "06-Liquidação normal"},
    {9, "09-Baixado Automaticamente via Arquivo"}, {10, "10-Baixado conforme instruções da Agência"},
    {11, "11-Em Ser - Arquivo de Títulos pendentes"}, {12, "12-Abatimento Concedido"}, {13, "13-Abatimento Cancelado"},
    {14, "14-Vencimento Alterado"}, {15, "15-Liquidação em Cartório"}, {16, "16-Titulo Pago em Cheque - Vinculado"},
    {17, "17-Liquidação após baixa ou Título não registrado"}, {18, "18-Acerto de Depositária"},
    {19, "19-Confirmação Recebimento Instrução de Protesto"},
    {20, "20-Confirmação Recebimento Instrução Sustação de Protesto"}, {21, "21-Acerto do Controle do Participante"},
    {22, "22-Titulo com Pagamento Cancelado"}, {23, "23-Entrada do Título em Cartório"},
    {24, "24-Entrada rejeitada por CEP Irregular"}, {27, "27-Baixa Rejeitada"}, {28, "28-Débito de tarifas/custas"},
    {29, "29-Ocorrências do Sacado"}, {30, "30-Alteração de Outros Dados Rejeitados"},
    {31, "31-Liquidação normal em Cheque/Compensação/Banco Correspondente"}, {32, "32-Instrução Rejeitada"},
    {33, "33-Confirmação Pedido Alteração Outros Dados"}, {34, "34-Retirado de Cartório e Manutenção Carteira"},
    {35, "35-Desagendamento do débito automático"}, {38, "38-Liquidação de título não registrado - em dinheiro"},
    {40, "40-Estorno de Pagamento"}, {55, "55-Sustado Judicial"}, {68, "68-Acerto dos dados do rateio de Crédito"},
    {69, "69-Cancelamento dos dados do rateio"},
};

} // namespace

TZUDaBancoHSBC::TZUDaBancoHSBC(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Digito = 9;
    Nome = QStringLiteral("HSBC");
    // The CNAB 400 reader compares this with the file's header, and the CNAB 240 reader puts it in
    // place of a paying bank given as 0.
    Numero = 399;
    TamanhoMaximoNossoNum = 13;
    TamanhoAgencia = 4;
    TamanhoConta = 5;
    TamanhoCarteira = 3;
}

TZUDaBancoHSBC::Produto TZUDaBancoHSBC::ProdutoDaCarteira(const QString& carteira)
{
    const QString t = carteira.trimmed();
    if (t == QLatin1String("CSB"))
        return Produto::Registrada;
    if (t == QLatin1String("CNR"))
        return Produto::NaoRegistrada;
    // The digits-only test comes before the conversion because toLongLong would accept a sign, so
    // "+1" is no wallet here. A run of digits too long for the type converts to 0 and ends as
    // Nenhum too.
    if (t.isEmpty() || digitosDe(t) != t)
        return Produto::Nenhum;
    const qlonglong n = t.toLongLong();
    return n == 1 ? Produto::Registrada : n == 2 ? Produto::NaoRegistrada : Produto::Nenhum;
}

int TZUDaBancoHSBC::CalcularTamMaximoNossoNumero(const QString& carteira, const QString& nossoNumero,
                                                 const QString& convenio) const
{
    if (carteira.trimmed().isEmpty())
        throw EZUDaBoleto(QStringLiteral("Banco HSBC requer que a carteira seja informada antes do Nosso Número."));
    // These 5 digits are the title's own part; NossoNumeroRegistrado puts the 5 of the agreement
    // before them. An unknown wallet isn't refused here but takes the base class's answer.
    if (ProdutoDaCarteira(carteira) == Produto::Registrada)
        return 5;
    return TZUDaBancoClass::CalcularTamMaximoNossoNumero(carteira, nossoNumero, convenio);
}

namespace {

// Modulo 11 from the right with weights 2 to `pesoFinal`; remainders 0 and 1 give 0.
int digito11(fiscal::TZUDaCalcDigito& modulo, const QString& documento, int pesoFinal, const char* campo)
{
    if (documento.isEmpty() || digitosDe(documento) != documento)
        throw EZUDaBoleto(QStringLiteral("%1 \"%2\" deve ser numérico").arg(QString::fromUtf8(campo), documento));
    // The callers hand over the same object, some with a final weight of 9 and one with 7. Each
    // call therefore sets it up again, as a weight left by the other calculation would give
    // another digit.
    modulo.CalculoPadrao();
    modulo.MultiplicadorFinal = pesoFinal;
    modulo.Documento = documento;
    modulo.Calcular();
    return modulo.DigitoFinal();
}

// Strict reading for the terms of a sum: blank text, a sign, a letter or a value beyond 64 bits
// throws instead of counting as 0.
qlonglong numeroDe(const QString& texto, const char* campo)
{
    const QString t = texto.trimmed();
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok || digitosDe(t) != t)
        throw EZUDaBoleto(QStringLiteral("%1 \"%2\" deve ser numérico").arg(QString::fromUtf8(campo), texto));
    return n;
}

} // namespace

// D1 is taken over the 13 digits; then the number followed by D1 and "4" is added to the due date
// and the beneficiary code, and D2 is taken over that sum. For 0000000000123, D1 is 6 (3x2 + 2x3 +
// 1x4 = 16, remainder 5). Due on 04/07/2008 with code 1234567, the sum is 12364 + 40708 + 1234567
// = 1287639, whose weighted total 156 leaves 2, so D2 is 9 and the code is "649".
QString TZUDaBancoHSBC::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    const QString n = esquerda(ultimos(titulo.NossoNumero, 13), 13);
    const int d1 = digito11(Modulo, n, 9, "Nosso número");
    const qlonglong soma = numeroDe(n + QString::number(d1) + QLatin1Char('4'), "Nosso número")
        + platform::longOrZero(ddmmaa(titulo.Vencimento())) + numeroDe(cedente().CodigoCedente, "Código do cedente");
    const int d2 = digito11(Modulo, QString::number(soma), 9, "Soma do código de verificação");
    return QString::number(d1) + QLatin1Char('4') + QString::number(d2);
}

QString TZUDaBancoHSBC::NossoNumeroRegistrado(const TZUDaTitulo& titulo) const
{
    const QString& nn = titulo.NossoNumero;
    // More than 5 characters are taken as a number that already carries its agreement, and the
    // agreement isn't added again. Agreement 12345 and number 67 give 1234500067; the weights
    // start again at 2 after 7, the total is 97, the remainder 9 and the digit 2, so the result is
    // 12345000672.
    const QString base = nn.size() > 5 ? ultimos(nn, 10)
                                       : exato(cedente().Convenio.trimmed(), 5, "Convênio") + esquerda(ultimos(nn, 5), 5);
    return ultimos(base, 10) + QString::number(digito11(Modulo, base, 7, "Nosso número"));
}

QString TZUDaBancoHSBC::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    if (ProdutoDaCarteira(titulo.Carteira) == Produto::Registrada)
        return NossoNumeroRegistrado(titulo);
    return titulo.NossoNumero + QLatin1Char('-') + CalcularDigitoVerificador(titulo);
}

QString TZUDaBancoHSBC::MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    if (ProdutoDaCarteira(titulo.Carteira) == Produto::Registrada)
        return c.Agencia() + QLatin1Char('-') + c.CodigoCedente;
    return c.CodigoCedente;
}

QString TZUDaBancoHSBC::DataJuliana(const QDate& data)
{
    if (!data.isValid())
        return QStringLiteral("0000");
    // 4 July 2008 is day 186 of a leap year and gives "1868"; 1 February 2010 gives "0320". The
    // day is filled to three places so that the year's digit stays in the fourth.
    return esquerda(QString::number(data.dayOfYear()), 3) + QString::number(data.year() % 10);
}

QString TZUDaBancoHSBC::DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    switch (ProdutoDaCarteira(titulo.Carteira)) {
    case Produto::Registrada:
        // The parts make the 25 places of a barcode's free field: 11 + 4 + 5 + 2 + 3. A part too
        // long is refused by exato, as it would push the ones after it out of place.
        return exato(NossoNumeroRegistrado(titulo), 11, "Nosso número") + exato(digitosDe(c.Agencia()), 4, "Agência")
            + exato(digitosDe(c.Conta()), 5, "Conta") + exato(digitosDe(c.ContaDigito), 2, "Dígito da conta")
            + QStringLiteral("001");
    case Produto::NaoRegistrada: {
        const QString codigo = c.CodigoCedente.trimmed();
        if (digitosDe(codigo) != codigo)
            throw EZUDaBoleto(QStringLiteral("Código do cedente \"%1\" deve ser numérico").arg(codigo));
        // Again 25 places, 7 + 13 + 4 + 1. The number goes in without its check code, and the due
        // date enters only as the four digits of DataJuliana.
        return exato(codigo, 7, "Código do cedente") + exato(ultimos(titulo.NossoNumero, 13), 13, "Nosso número")
            + DataJuliana(titulo.Vencimento()) + QLatin1Char('2');
    }
    case Produto::Nenhum: break;
    }
    throw EZUDaBoleto(QStringLiteral("Carteira Inválida.\r\nUtilize \"CSB\", \"CNR\", \"1\" ou \"2\""));
}

TZUDaTipoOcorrencia TZUDaBancoHSBC::CodOcorrenciaToTipo(int codOcorrencia) const
{
    return tipoRetorno(kRetorno, {}, codOcorrencia);
}

QString TZUDaBancoHSBC::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    return esquerda(QString::number(codigoDoTipo(kCodigoDoTipo, {}, tipo)), 2);
}

QString TZUDaBancoHSBC::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    const char* t = textoDe(kTexto, int(platform::longOrZero(TipoOcorrenciaToCod(tipo))));
    return t ? QString::fromUtf8(t) : QString();
}

QString TZUDaBancoHSBC::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const
{
    // The family's table, but for the tariff this bank words its own way.
    if (tipo == O::toRetornoDebitoTarifas && codMotivo == 104)
        return QStringLiteral("104-TR Crédito on-line");
    // Both return readers send their reason numbers here, after the title's kind is known, because
    // the text depends on the kind as well as on the number.
    return layoutbradesco::motivoDaTabelaComum(tipo, codMotivo);
}

} // namespace kiv::finance::boleto
