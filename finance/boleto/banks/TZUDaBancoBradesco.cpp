/*
 * Supplies what is particular to Bradesco when a title is turned into a boleto or a remittance,
 * and when a return is read back. The constructor loads the bank's fixed figures into the base
 * class, and the methods then work on those figures, on the beneficiary and on the title passed
 * in. Occurrence codes go through tables, with the layout in force deciding between the 240 and
 * the 400 reading. The nosso número and its digit come as a pair that the 400 records reuse, and
 * so do the daily interest and the fine percentage.
 */
#include "TZUDaBancoBradesco.h"

#include "LayoutBradesco.h"

#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBanco.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <span>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;
using platform::Decimal;

// Bradesco on its family's tables: 66 is settled like 06 (the reverse gives 06), and 43 of the 240
// is worded its own way.
constexpr CodigoTipo kTipoProprio[] = {{66, O::toRetornoLiquidado}};
// These entries take precedence for wording only; the type of a code is decided separately, by
// kTipoProprio.
constexpr Texto kTextoProprio240[] = {
    {43, "43-Confirmação da Alteração dos Dados do Beneficiário Final"},
    {66, "06-Liquidação Normal"},
};
constexpr Texto kTextoProprio400[] = {{66, "06-Liquidação Normal"}};

// Used for reading a remittance code back to its type. The numbers follow the 400 column of
// kComandos: 18 here is the cancellation that a 240 file sends as 10. Changing a 400 command
// therefore means changing both tables.
constexpr CodigoTipo kRemessa[] = {
    {2, O::toRemessaBaixar}, {3, O::toRemessaProtestoFinsFalimentares}, {4, O::toRemessaConcederAbatimento},
    {5, O::toRemessaCancelarAbatimento}, {6, O::toRemessaAlterarVencimento},
    {7, O::toRemessaAlterarControleParticipante}, {8, O::toRemessaAlterarNumeroControle}, {9, O::toRemessaProtestar},
    {18, O::toRemessaCancelarInstrucaoProtestoBaixa}, {19, O::toRemessaCancelarInstrucaoProtesto},
    {22, O::toRemessaTransfCessaoCreditoIDProd10}, {23, O::toRemessaTransferenciaCarteira},
    {24, O::toRemessaDevTransferenciaCarteira}, {31, O::toRemessaOutrasOcorrencias},
    {68, O::toRemessaAcertarRateioCredito}, {69, O::toRemessaCancelarRateioCredito},
};

// One command with its code in each layout, because the same request can have different numbers:
// cancelling only the protest is 11 in 240 and 19 in 400.
struct Comando {
    TZUDaTipoOcorrencia tipo;
    int c240;
    int c400;
};
// Searched from the top by type, so the first match would win if a type were entered twice.
constexpr Comando kComandos[] = {
    {O::toRemessaBaixar, 2, 2}, {O::toRemessaConcederAbatimento, 4, 4}, {O::toRemessaCancelarAbatimento, 5, 5},
    {O::toRemessaConcederDesconto, 7, 1}, {O::toRemessaCancelarDesconto, 8, 1}, {O::toRemessaAlterarVencimento, 6, 6},
    {O::toRemessaProtestar, 9, 9}, {O::toRemessaCancelarInstrucaoProtestoBaixa, 10, 18},
    {O::toRemessaCancelarInstrucaoProtesto, 11, 19}, {O::toRemessaDispensarJuros, 13, 1},
    {O::toRemessaAlterarNomeEnderecoSacado, 31, 1}, {O::toRemessaDispensarMulta, 15, 1},
    {O::toRemessaNegativacaoSemProtesto, 45, 1}, {O::toRemessaBaixaTituloNegativadoSemProtesto, 46, 1},
    {O::toRemessaAlterarNumeroControle, 1, 8}, {O::toRemessaOutrasOcorrencias, 1, 31},
    {O::toRemessaAlterarControleParticipante, 1, 7}, {O::toRemessaTransferenciaCarteira, 1, 23},
    {O::toRemessaDevTransferenciaCarteira, 1, 24}, {O::toRemessaProtestoFinsFalimentares, 1, 3},
    {O::toRemessaAlterarValorTitulo, 1, 20},
};

} // namespace

namespace bradesco {
// The reason tables, by occurrence (TZUDaBancoBradescoMotivos.cpp).
QString motivo(TZUDaTipoOcorrencia tipo, const QString& codigo);
} // namespace bradesco

// A derived bank runs this constructor before its own body, so it inherits these figures and can
// replace them there. TamanhoMaximoNossoNum is used in this class both to recognise an all-zero
// number and to cut the number out of a return line.
TZUDaBancoBradesco::TZUDaBancoBradesco(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Digito = 2;
    Nome = QStringLiteral("BRADESCO");
    Numero = 237;
    TamanhoMaximoNossoNum = 11;
    TamanhoAgencia = 4;
    TamanhoConta = 7;
    TamanhoCarteira = 2;
    LayoutVersaoArquivo = 84;
    LayoutVersaoLote = 42;
    DensidadeGravacao = QStringLiteral("06250");
    ModuloMultiplicadorInicial = 0;
    ModuloMultiplicadorFinal = 7;
    CodParametroMovimento = QStringLiteral("MX");
    CodigosMoraAceitos = QStringLiteral("123");
}

QString TZUDaBancoBradesco::DefineDigitoCalculado() const
{
    // Takes the member Modulo and no argument, so the digit reflects whichever calculation last
    // set it.
    return layoutbradesco::digitoPDoResultado(Modulo);
}

QString TZUDaBancoBradesco::DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    // The check digits of the branch and of the account are not passed on; only the numbers
    // themselves take part.
    return layoutbradesco::campoLivre(c.Agencia(), titulo.Carteira, titulo.NossoNumero, c.Conta());
}

// Has three outcomes: zeros with digit 0 when the bank issues and no real number exists, an empty
// number with digit 0 when the number is missing otherwise, and the title's own number with its
// calculated digit. Only an empty number or exactly eleven zeros counts as missing for the bank's
// issue.
TZUDaBancoClass::NossoNumeroEDigito TZUDaBancoBradesco::DefineNossoNumeroEDigito(const TZUDaTitulo& titulo) const
{
    // The bank numbers its own boletos, unless the beneficiary already has the number.
    if (cedente().ResponEmissao == TZUDaResponEmissao::tbBancoEmite
        && (titulo.NossoNumero.isEmpty() || titulo.NossoNumero == QString(TamanhoMaximoNossoNum, QLatin1Char('0')))) {
        // The length depends on the carteira, and a negative answer is raised to zero so that the
        // text is simply empty.
        const int tamanho = CalcularTamMaximoNossoNumero(titulo.Carteira, titulo.NossoNumero, QString());
        return {QString(std::max(tamanho, 0), QLatin1Char('0')), QStringLiteral("0")};
    }
    if (titulo.NossoNumero.isEmpty())
        return {QString(), QStringLiteral("0")};
    return {titulo.NossoNumero, CalcularDigitoVerificador(titulo)};
}

QString TZUDaBancoBradesco::DefineNossoNumeroRetorno(const QString& linha) const
{
    // The position counts from 1 and mid() from 0, hence the minus one; the extra character is the
    // check digit.
    if (layoutRemessa() == TZUDaLayoutRemessa::c400 && boleto().LerNossoNumeroCompleto)
        return linha.mid(DefinePosicaoNossoNumeroRetorno() - 1, TamanhoMaximoNossoNum + 1);
    return TZUDaBancoClass::DefineNossoNumeroRetorno(linha);
}

TZUDaTipoOcorrencia TZUDaBancoBradesco::CodOcorrenciaToTipo(int codOcorrencia) const
{
    return layoutbradesco::tipoDoCodigo(layoutRemessa() == TZUDaLayoutRemessa::c240, codOcorrencia, kTipoProprio);
}

QString TZUDaBancoBradesco::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    return layoutbradesco::codigoDoTipo(layoutRemessa() == TZUDaLayoutRemessa::c240, tipo);
}

QString TZUDaBancoBradesco::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    // Goes from type to code and then from code to text. TipoOcorrenciaToCod is virtual, so a
    // derived bank that changes the codes also changes which text is looked up here.
    const bool c240 = layoutRemessa() == TZUDaLayoutRemessa::c240;
    // Naming the span in one arm keeps the array lengths; otherwise both arrays would decay to
    // plain pointers.
    return layoutbradesco::textoDoCodigo(c240, TipoOcorrenciaToCod(tipo).toInt(), c240 ? std::span<const Texto>(kTextoProprio240) : kTextoProprio400);
}

TZUDaTipoOcorrencia TZUDaBancoBradesco::CodOcorrenciaToTipoRemessa(int codOcorrencia) const
{
    return tipoRemessa(kRemessa, codOcorrencia);
}

QString TZUDaBancoBradesco::TipoOcorrenciaToCodRemessa(TZUDaTipoOcorrencia tipo) const
{
    // A type without an entry leaves the loop and is sent as 01.
    for (const Comando& c : kComandos)
        if (c.tipo == tipo)
            return esquerda(QString::number((layoutRemessa() == TZUDaLayoutRemessa::c240) ? c.c240 : c.c400), 2);
    return QStringLiteral("01");
}

QString TZUDaBancoBradesco::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, const QString& codMotivo) const
{
    return bradesco::motivo(tipo, codMotivo);
}

QString TZUDaBancoBradesco::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    return titulo.Carteira + QLatin1Char('/') + titulo.NossoNumero + QLatin1Char('-') + CalcularDigitoVerificador(titulo);
}

// Brings each form of interest to an amount per day. On a document of 1000.00, 3 percent a month,
// 30.00 a month and 0.1 percent a day all give 1.00.
Decimal TZUDaBancoBradesco::CalcularValorMoraDia(const TZUDaTitulo& titulo) const
{
    const Decimal juros = titulo.ValorMoraJuros;
    const Decimal cem(100);
    Decimal valor(0);
    switch (titulo.CodigoMoraJuros) {
    case TZUDaCodigoJuros::cjValorDia: valor = juros; break;
    // The month counts as 30 days whatever the calendar says: 3 * 1000 / 100 / 30 = 1.
    case TZUDaCodigoJuros::cjTaxaMensal: valor = juros * titulo.ValorDocumento() / cem / Decimal(30); break;
    case TZUDaCodigoJuros::cjValorMensal: valor = juros / Decimal(30); break;
    case TZUDaCodigoJuros::cjTaxaDiaria: valor = juros * titulo.ValorDocumento() / cem; break;
    default: break;
    }
    // A code outside the four cases leaves valor at zero, and the title's figure is then returned
    // as it stands if positive.
    if (!valor.isZero())
        return valor;
    return juros > Decimal(0) ? juros : Decimal(0);
}

Decimal TZUDaBancoBradesco::CalcularPercentualMulta(const TZUDaTitulo& titulo) const
{
    const Decimal multa = titulo.PercentualMulta;
    if (!titulo.MultaValorFixo)
        return multa;
    // A fixed fine of 20.00 on 1000.00 becomes 2 percent. The test on the document value avoids a
    // division by zero.
    return titulo.ValorDocumento() > Decimal(0) ? multa / titulo.ValorDocumento() * Decimal(100) : Decimal(0);
}

void TZUDaBancoBradesco::LerRetorno400Transacao4(TZUDaTitulo& titulo, const QString& linha)
{
    // Columns 29 to 105 hold the address and 106 to 140 the transaction id. A short line gives
    // empty text from mid(), and the QR code is left untouched unless both are present.
    const QString url = linha.mid(28, 77).trimmed();
    const QString txId = linha.mid(105, 35).trimmed();
    if (!url.isEmpty() && !txId.isEmpty())
        titulo.QrCode.PIXQRCodeDinamico(url, txId, titulo);
}

} // namespace kiv::finance::boleto
