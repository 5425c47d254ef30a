/*
 * Supplies the rules of bank 756 for a boleto: the check digit of its number, the printed fields,
 * the barcode, and the translation of occurrence codes to types and texts.
 * CalcularDigitoVerificador is the centre, since both the printed number and the barcode's free
 * field are built on its result. LayoutVersaoArquivo is shared state that changes the outcome: 810
 * means a number without a calculated digit, and -81 takes the number from its first six
 * characters. Occurrences go through constant tables, with one for reading codes and a different
 * one for giving codes back. Values of the wrong form raise EZUDaBoleto.
 */
#include "TZUDaBancoSicoob.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBanco.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <span>

namespace kiv::finance::boleto {

namespace sicoob {
// The reason tables (TZUDaBancoSicoobMotivos.cpp).
QString motivo(TZUDaTipoOcorrencia tipo, int codigo);
} // namespace sicoob

namespace {

using namespace cnab;
using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;

// Used to read codes from a return. Several codes may lead to one type, as 3 and 99 do for a
// refused entry, or 40, 42 and 43 for a changed collection type. The rows are not sorted by code
// (99 follows 3), so a lookup must not count on order.
constexpr CodigoTipo kTipo[] = {
    {2, O::toRetornoRegistroConfirmado}, {3, O::toRetornoRegistroRecusado}, {99, O::toRetornoRegistroRecusado},
    {4, O::toRetornoTransferenciaCarteiraEntrada}, {5, O::toRetornoTransferenciaCarteiraBaixa},
    {6, O::toRetornoLiquidado}, {7, O::toRetornoRecebimentoInstrucaoConcederDesconto},
    {8, O::toRetornoRecebimentoInstrucaoCancelarDesconto}, {9, O::toRetornoBaixaSimples},
    {10, O::toRetornoBaixaSolicitada}, {11, O::toRetornoTituloEmSer}, {12, O::toRetornoAbatimentoConcedido},
    {13, O::toRetornoAbatimentoCancelado}, {14, O::toRetornoVencimentoAlterado}, {15, O::toRetornoLiquidadoEmCartorio},
    {17, O::toRetornoLiquidadoAposBaixaOuNaoRegistro}, {19, O::toRetornoRecebimentoInstrucaoProtestar},
    {21, O::toRetornoRecebimentoInstrucaoProtestar}, {20, O::toRetornoRecebimentoInstrucaoSustarProtesto},
    {23, O::toRetornoEncaminhadoACartorio}, {24, O::toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente},
    {25, O::toRetornoBaixaPorProtesto}, {26, O::toRetornoInstrucaoRejeitada}, {27, O::toRetornoDadosAlterados},
    {28, O::toRetornoDebitoTarifas}, {30, O::toRetornoAlteracaoDadosRejeitados}, {33, O::toRetornoAcertoDadosRateioCredito},
    {37, O::toRetornoEmailSMSRejeitado}, {38, O::toRetornoAlterarPrazoLimiteRecebimento},
    {39, O::toRetornoDispensarPrazoLimiteRecebimento}, {40, O::toRetornoRecebimentoInstrucaoAlterarTipoCobranca},
    {42, O::toRetornoRecebimentoInstrucaoAlterarTipoCobranca}, {43, O::toRetornoRecebimentoInstrucaoAlterarTipoCobranca},
    {44, O::toRetornoChequeDevolvido}, {45, O::toRetornoChequeCompensado},
    {48, O::toRetornoConfInstrucaoTransferenciaCarteiraModalidadeCobranca}, {50, O::toRetornoTituloPagoEmCheque},
    {51, O::toRetornoTarifaMensalRefEntradasBancosCorrespCarteira}, {52, O::toRetornoTarifaMensalBaixasCarteira},
    {53, O::toRetornoTarifaMensalBaixasBancosCorrespCarteira}, {54, O::toRetornoBaixaTituloNegativadoSemProtesto},
    {55, O::toRetornoConfirmacaoPedidoDispensaMulta}, {56, O::toRetornoConfirmacaoPedidoCobrancaMulta},
    {60, O::toRetornoJurosDispensados}, {80, O::toRetornoConfirmacaoRecebPedidoNegativacao}, {98, O::toRetornoProtestado},
};
// Not the inverse of the table above.
constexpr CodigoTipo kCodigo[] = {
    {2, O::toRetornoRegistroConfirmado}, {3, O::toRetornoRegistroRecusado}, {4, O::toRetornoTransferenciaCarteiraEntrada},
    {5, O::toRetornoTransferenciaCarteiraBaixa}, {6, O::toRetornoLiquidado}, {7, O::toRetornoBaixaTransferenciaParaDesconto},
    {9, O::toRetornoBaixaSimples}, {10, O::toRetornoBaixaSolicitada}, {11, O::toRetornoTituloEmSer},
    {12, O::toRetornoAbatimentoConcedido}, {13, O::toRetornoAbatimentoCancelado}, {14, O::toRetornoVencimentoAlterado},
    {15, O::toRetornoLiquidadoEmCartorio}, {17, O::toRetornoLiquidadoAposBaixaOuNaoRegistro},
    {19, O::toRetornoRecebimentoInstrucaoProtestar}, {20, O::toRetornoDebitoEmConta}, {21, O::toRetornoNomeSacadoAlterado},
    {22, O::toRetornoEnderecoSacadoAlterado}, {23, O::toRetornoEncaminhadoACartorio},
    {24, O::toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente}, {25, O::toRetornoBaixaPorProtesto},
    {26, O::toRetornoInstrucaoRejeitada}, {27, O::toRetornoDadosAlterados}, {28, O::toRetornoDebitoTarifas},
    {30, O::toRetornoAlteracaoDadosRejeitados}, {33, O::toRetornoAcertoDadosRateioCredito},
    {37, O::toRetornoEmailSMSRejeitado}, {38, O::toRetornoAlterarPrazoLimiteRecebimento},
    {39, O::toRetornoDispensarPrazoLimiteRecebimento}, {48, O::toRetornoConfInstrucaoTransferenciaCarteiraModalidadeCobranca},
    {50, O::toRetornoTituloPagoEmCheque}, {51, O::toRetornoTarifaMensalRefEntradasBancosCorrespCarteira},
    {52, O::toRetornoTarifaMensalBaixasCarteira}, {53, O::toRetornoTarifaMensalBaixasBancosCorrespCarteira},
    {54, O::toRetornoBaixaTituloNegativadoSemProtesto}, {55, O::toRetornoConfirmacaoPedidoDispensaMulta},
    {56, O::toRetornoConfirmacaoPedidoCobrancaMulta}, {80, O::toRetornoConfirmacaoRecebPedidoNegativacao},
    {96, O::toRetornoDespesasProtesto}, {97, O::toRetornoDespesasSustacaoProtesto}, {98, O::toRetornoDebitoCustasAntecipadas},
};
// Covers instructions sent to the bank, whose numbers mean something else than in a return: 6 is a
// changed due date here and a settlement in kTipo.
constexpr CodigoTipo kRemessa[] = {
    {2, O::toRemessaBaixar}, {4, O::toRemessaConcederAbatimento}, {5, O::toRemessaCancelarAbatimento},
    {6, O::toRemessaAlterarVencimento}, {8, O::toRemessaAlterarNumeroControle}, {9, O::toRemessaProtestar},
    {10, O::toRemessaCancelarInstrucaoProtestoBaixa}, {11, O::toRemessaDispensarJuros},
    {12, O::toRemessaAlterarDadosPagador}, {31, O::toRemessaOutrasOcorrencias},
    {34, O::toRemessaBaixaporPagtoDiretoCedente},
};

// Keyed by the codes that kCodigo gives, not by those read through kTipo. The literals hold
// accented text, which is why TipoOcorrenciaToDescricao converts them with fromUtf8.
constexpr Texto kTexto[] = {
    {2, "02-CONFIRMAÇÃO ENTRADA TÍTULO"},
    {3, "03-COMANDO RECUSADO"},
    {4, "04-TRANSFERENCIA DE CARTEIRA - ENTRADA"},
    {5, "05-LIQUIDAÇÃO SEM REGISTRO"},
    {6, "06-LIQUIDAÇÃO NORMAL"},
    {9, "09-BAIXA DE TÍTULO"},
    {10, "10-BAIXA SOLICITADA"},
    {11, "11-TÍTULOS EM SER"},
    {12, "12-ABATIMENTO CONCEDIDO"},
    {13, "13-ABATIMENTO CANCELADO"},
    {14, "14-ALTERAÇÃO DE VENCIMENTO"},
    {15, "15-LIQUIDAÇÃO EM CARTÓRIO"},
    {17, "17-LIQUIDAÇÃO APÓS BAIXA OU LIQUIDAÇÃO TÍTULO NÃO REGISTRADO"},
    {19, "19-CONFIRMAÇÃO INSTRUÇÃO PROTESTO"},
    {20, "20-DÉBITO EM CONTA"},
    {21, "21-ALTERAÇÃO DE NOME DO SACADO"},
    {22, "22-ALTERAÇÃO DE ENDEREÇO SACADO"},
    {23, "23-ENCAMINHADO A PROTESTO"},
    {24, "24-SUSTAR PROTESTO"},
    {25, "25-BAIXADO E PROTESTADO"},
    {26, "26-INSTRUÇÃO REJEITADA"},
    {27, "27-CONFIRMAÇÃO ALTERAÇÃO DADOS"},
    {28, "28-DÉBITO DE TARIFAS/CUSTAS"},
    {30, "30-ALTERAÇÃO DADOS REJEITADA"},
    {33, "33-CONFIRMAÇÃO DA ALTERAÇÃO DOS DADOS DO RATEIO DE CRÉDITO"},
    {37, "37-ENVIO DE E-MAIL/SMS REJEITADO"},
    {38, "38-CONFIRMAÇÃO DE ALTERAÇÃO DO PRAZO LIMITE DE RECEBIMENTO"},
    {39, "39-CONFIRMAÇÃO DE DISPENSA DE PRAZO LIMITE DE RECEBIMENTO"},
    {48, "48-CONFIRMAÇÃO INSTR. TRANSFERENCIA DE CARTEIRA"},
    {50, "50-TÍTULO PAGO COM CHEQUE PENDENTE DE LIQUIDAÇÃO"},
    {51, "51-TÍTULO DDA RECONHECIDO PELO PAGADOR"},
    {52, "52-TÍTULO DDA NÃO RECONHECIDO PELO PAGADOR"},
    {53, "53-TÍTULO DDA RECUSADO PELO CIP"},
    {54, "54-CONFIRMAÇÃO DA INSTRUÇÃO DE BAIXA/CANCELAMENTO DE TÍTULO NEGATIVADO SEM PROTESTO"},
    {55, "55-CONFIRMAÇÃO DE PEDIDO DE DISPENSA DE MULTA"},
    {56, "56-CONFIRMAÇÃO DO PEDIDO DE COBRANÇA DE MULTA"},
    {80, "80-CONFIRMAÇÃO DA INSTRUÇÃO DE NEGATIVAÇÃO"},
    {96, "96-DESPESAS DE PROTESTO"},
    {97, "97-DESPESAS DE SUSTAÇÃO DE PROTESTO"},
    {98, "98-DESPESAS DE CUSTAS ANTECIPADAS"},
};

// One weight for each of the 21 digits in the check sum: 4 of the branch, 10 of the beneficiary
// code and 7 of the number. The cycle 3, 1, 9, 7 runs on across the three parts without
// restarting.
constexpr const char* kPesos = "319731973197319731973";

// Keeps at least one character: "0001234" becomes "1234", "000" becomes "0", and an empty string
// stays empty.
QString semZerosAEsquerda(const QString& v)
{
    QString r = v;
    while (r.size() > 1 && r.startsWith(QLatin1Char('0')))
        r.remove(0, 1);
    return r;
}

// Accepts just the ASCII digits. Another character would still have a numeric code and would
// silently enter the sum, so it raises an error that names the field and its whole value.
int digitoDe(QChar c, const char* campo, const QString& valor)
{
    if (c < u'0' || c > u'9')
        throw EZUDaBoleto(QStringLiteral("%1 \"%2\" deve ser numérico para o dígito do nosso número").arg(QString::fromUtf8(campo), valor));
    return c.unicode() - u'0';
}

} // namespace

// These values steer the methods below and the base class. With the file layout at 81, numbers get
// a calculated digit; the special branches for 810 and -81 apply only if LayoutVersaoArquivo is
// changed after construction.
TZUDaBancoSicoob::TZUDaBancoSicoob(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Digito = 0;
    Nome = QStringLiteral("SICOOB");
    Numero = 756;
    TamanhoMaximoNossoNum = 9;
    TamanhoCarteira = 1;
    TamanhoConta = 12;
    CodigosMoraAceitos = QStringLiteral("0123");
    LayoutVersaoArquivo = 81;
    LayoutVersaoLote = 40;
}

// Weighted sum modulo 11 over branch, beneficiary code and number. Branch 0001, code 0000012345
// and number 0000021 give 7 + 57 + 17 = 81; 81 leaves 4, and 11 - 4 makes the digit 7. For layout
// 810 the result is empty, and callers must cope with that.
QString TZUDaBancoSicoob::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    if (LayoutVersaoArquivo == 810)
        return {};
    const TZUDaCedente& c = cedente();
    // Stripping the zeros comes first so that a number padded to nine places, such as "000001234",
    // can fit the seven places used in the sum.
    const QString numero = LayoutVersaoArquivo == -81 ? titulo.NossoNumero.left(6) : semZerosAEsquerda(titulo.NossoNumero.trimmed());
    // The three fixed widths add up to 21, the length of kPesos. They keep the index k inside that
    // string, so a width cannot change without changing the weights.
    const QString agencia = exato(c.Agencia(), 4, "Agência");
    const QString codigo = exato(c.CodigoCedente, 10, "Código do beneficiário");
    const QString sete = exato(numero, 7, "Nosso número");
    // Pairs a text with the name shown in an error. It holds a reference, so the strings have to
    // outlive the loop, as the three locals do.
    struct Parte {
        const QString& texto;
        const char* campo;
    };
    int soma = 0;
    int k = 0;
    for (const Parte& p : {Parte{agencia, "Agência"}, Parte{codigo, "Código do beneficiário"}, Parte{sete, "Nosso número"}})
        for (const QChar ch : p.texto)
            soma += digitoDe(ch, p.campo, p.texto) * (kPesos[k++] - '0');
    // The remainder is 0 to 10, so the result is 1 to 11. Remainders 0 and 1 would give 11 and 10,
    // which do not fit one digit and become 0; a remainder of 2 gives 9.
    const int digito = 11 - soma % 11;
    return QString::number(digito > 9 ? 0 : digito);
}

// Wallets 1 to 5 take seven places, or eight in layout 810, and wallet 9 takes nine. Other values
// fall back to seven. The number itself and the third argument play no part.
int TZUDaBancoSicoob::CalcularTamMaximoNossoNumero(const QString& carteira, const QString&, const QString&) const
{
    const qlonglong w = platform::longOrZero(carteira);
    if (w >= 1 && w <= 5)
        return LayoutVersaoArquivo == 810 ? 8 : 7;
    return w == 9 ? 9 : 7;
}

// Layout 810 returns the number as it is held, without a dash, since there is no calculated digit
// to append. Otherwise the zeros are stripped before the number is brought to the wallet's width,
// so extra padding does not count against it.
QString TZUDaBancoSicoob::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    if (LayoutVersaoArquivo == 810)
        return titulo.NossoNumero;
    const int tamanho = CalcularTamMaximoNossoNumero(titulo.Carteira, titulo.NossoNumero, QString());
    return exato(semZerosAEsquerda(titulo.NossoNumero), tamanho, "Nosso número") + QLatin1Char('-')
        + CalcularDigitoVerificador(titulo);
}

QString TZUDaBancoSicoob::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    // Sets the last character of the beneficiary code apart as its digit: branch "0001" and code
    // "123456" give "0001/12345-6". The min keeps chopped from being asked to remove a character
    // from an empty code.
    return c.Agencia() + QLatin1Char('/') + c.CodigoCedente.chopped(std::min<qsizetype>(1, c.CodigoCedente.size()))
        + QLatin1Char('-') + c.CodigoCedente.right(1);
}

// Builds the code without its general check digit, works that digit out, and then inserts it. The
// free field is wallet (1), branch (4) and livre (20), 25 places in all.
QString TZUDaBancoSicoob::MontarCodigoBarras(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    const QString carteira = titulo.Carteira;
    // Compares the text exactly, so "01" is refused although CalcularTamMaximoNossoNumero would
    // read it as 1.
    if (carteira != QLatin1String("1") && carteira != QLatin1String("3") && carteira != QLatin1String("9"))
        throw EZUDaBoleto(QStringLiteral("Carteira Inválida.\r\nUtilize \"1\" ou \"3\" ou \"9\"."));
    const QString fator = CalcularFatorVencimento(titulo.Vencimento());
    const QString nn = semZerosAEsquerda(titulo.NossoNumero) + CalcularDigitoVerificador(titulo);
    QString livre;
    // Both layouts of livre must total 20 places: 9 + 9 + 2 for wallet 9, and 2 + 7 + 8 + 3 for
    // the others. Wallet 9 prefers CodigoTransmissao and falls back to CodigoCedente when it is
    // empty.
    if (carteira == QLatin1String("9")) {
        const QString codigo = c.CodigoTransmissao.isEmpty() ? c.CodigoCedente : c.CodigoTransmissao;
        livre = exato(codigo.trimmed(), 9, "Código do beneficiário") + exato(nn, 9, "Nosso número")
            + exato(c.Modalidade.trimmed(), 2, "Modalidade");
    } else {
        // The eight places of the number include its check digit. An instalment of 0 or less is
        // sent as 1.
        livre = exato(c.Modalidade.trimmed(), 2, "Modalidade") + exato(c.CodigoCedente.trimmed(), 7, "Código do beneficiário")
            + exato(nn, 8, "Nosso número") + exato(QString::number(std::max(titulo.Parcela(), 1)), 3, "Parcela");
    }
    const QString codigo = exato(QString::number(Numero), 3, "Banco") + QLatin1Char('9') + fator
        + valorCodigoBarras(titulo) + carteira + exato(digitosDe(c.Agencia()), 4, "Agência")
        + livre;
    // The general digit is calculated over the code without it and goes into the fifth position,
    // after the bank's three digits and the 9.
    return conferirCodigoBarras(codigo.left(4) + CalcularDigitoCodigoBarras(codigo) + codigo.mid(4));
}

// An unlisted code does not stop the reading of a return; it becomes the general type for other
// occurrences.
TZUDaTipoOcorrencia TZUDaBancoSicoob::CodOcorrenciaToTipo(int codOcorrencia) const
{
    const CodigoTipo* e = porCodigo(kTipo, codOcorrencia);
    return e ? e->tipo : O::toRetornoOutrasOcorrencias;
}

// Searches kCodigo, so reading a code and converting its type back need not give the same code: 7
// is read as a granted discount, a type with no row here. Types without a row give code 2.
QString TZUDaBancoSicoob::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    const CodigoTipo* e = porTipo(kCodigo, tipo);
    return esquerda(QString::number(e ? e->codigo : 2), 2);
}

// Goes from type to code to text, so the fallback code 2 applies here too. A code without a text
// gives an empty string, as happens with 7, the code of toRetornoBaixaTransferenciaParaDesconto.
QString TZUDaBancoSicoob::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    const char* t = textoDe(kTexto, TipoOcorrenciaToCod(tipo).toInt());
    return t ? QString::fromUtf8(t) : QString();
}

// The type goes along with the code because a reason is looked up within its occurrence.
QString TZUDaBancoSicoob::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const
{
    return sicoob::motivo(tipo, codMotivo);
}

TZUDaTipoOcorrencia TZUDaBancoSicoob::CodOcorrenciaToTipoRemessa(int codOcorrencia) const
{
    return tipoRemessa(kRemessa, codOcorrencia);
}

int TZUDaBancoSicoob::tamanhoNossoNumeroLido() const
{
    // The || binds before the ?:, so either condition alone is enough for eight characters. Under
    // layout 810 this matches the width that CalcularTamMaximoNossoNumero gives for wallets 1 to
    // 5.
    return boleto().LerNossoNumeroCompleto || LayoutVersaoArquivo == 810 ? 8 : 7;
}

} // namespace kiv::finance::boleto
