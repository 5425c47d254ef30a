/*
 * Supplies what is particular to Banco da Amazônia: the size and check digit of the nosso número,
 * the barcode, the printed fields, the remittance file name and the translation of return
 * occurrences. The wallet and the beneficiary's agreement decide the size, and wallet "001" takes
 * its own path through padding, digit and barcode. Occurrences go from code to type through a
 * table for the current layout plus one that both layouts share, and from type back to code and on
 * to a text. The CNAB 400 remittance methods here do nothing but raise.
 */
#include "TZUDaBancoAmazonia.h"

#include "finance/boleto/EZUDaBoleto.h"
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

// Code 5 is a transfer out of the wallet here and a payment without registration in kTipo400, so
// an entry belongs in kTipoComum only when both layouts agree on it.
constexpr CodigoTipo kTipo240[] = {
    {4, O::toRetornoTransferenciaCarteiraEntrada}, {5, O::toRetornoTransferenciaCarteiraBaixa}, {9, O::toRetornoBaixaAutomatica},
    {15, O::toRetornoBaixadoFrancoPagamento}, {17, O::toRetornoLiquidadoSemRegistro},
    {20, O::toRetornoRecebimentoInstrucaoSustarProtesto}, {24, O::toRetornoRetiradoDeCartorio}, {25, O::toRetornoBaixaPorProtesto},
    {26, O::toRetornoInstrucaoRejeitada}, {27, O::toRetornoAlteracaoUsoCedente}, {28, O::toRetornoDebitoTarifas},
    {29, O::toRetornoOcorrenciasDoSacado}, {30, O::toRetornoAlteracaoDadosRejeitados}, {50, O::toRetornoChequePendenteCompensacao},
};
// No type appears twice across this table and kTipoComum, which keeps the way back from type to
// code unambiguous; with a second code for the same type, TipoOcorrenciaToCod could answer with
// only one of them.
constexpr CodigoTipo kTipo400[] = {
    {5, O::toRetornoLiquidadoSemRegistro}, {7, O::toRetornoLiquidadoPorConta}, {8, O::toRetornoLiquidadoSaldoRestante},
    {10, O::toRetornoBaixaSolicitada}, {15, O::toRetornoLiquidadoEmCartorio}, {16, O::toRetornoConfirmacaoAlteracaoJurosMora},
    {20, O::toRetornoDebitoEmConta}, {21, O::toRetornoNomeSacadoAlterado}, {22, O::toRetornoEnderecoSacadoAlterado},
    {24, O::toRetornoProtestoSustado}, {25, O::toRetornoJurosDispensados}, {28, O::toRetornoManutencaoTituloVencido},
    {31, O::toRetornoDescontoConcedido}, {32, O::toRetornoDescontoCancelado}, {33, O::toRetornoDescontoRetificado},
    {34, O::toRetornoAlterarDataDesconto}, {35, O::toRetornoRecebimentoInstrucaoAlterarJuros},
    {36, O::toRetornoRecebimentoInstrucaoDispensarJuros}, {37, O::toRetornoDispensarIndexador},
    {38, O::toRetornoDispensarPrazoLimiteRecebimento}, {39, O::toRetornoAlterarPrazoLimiteRecebimento},
    {46, O::toRetornoChequePendenteCompensacao}, {72, O::toRetornoTipoCobrancaAlterado}, {96, O::toRetornoDespesasProtesto},
    {97, O::toRetornoDespesasSustacaoProtesto}, {98, O::toRetornoDebitoCustasAntecipadas},
};
// No code here is repeated in kTipo240 or kTipo400, so the result of a lookup does not hang on
// which table is searched first.
constexpr CodigoTipo kTipoComum[] = {
    {2, O::toRetornoRegistroConfirmado}, {3, O::toRetornoRegistroRecusado}, {6, O::toRetornoLiquidado},
    {11, O::toRetornoTituloEmSer}, {12, O::toRetornoAbatimentoConcedido}, {13, O::toRetornoAbatimentoCancelado},
    {14, O::toRetornoVencimentoAlterado}, {19, O::toRetornoRecebimentoInstrucaoProtestar}, {23, O::toRetornoEntradaEmCartorio},
    {44, O::toRetornoChequeDevolvido},
};

// Looked up by code, not by type, so a code added to kTipo240 or kTipoComum needs a line here as
// well, or TipoOcorrenciaToDescricao has no text for it.
constexpr Texto kTexto240[] = {
    {2, "02 – Entrada confirmada"},
    {3, "03 – Entrada Rejeitada"},
    {4, "04 – Transferência de Carteira/Entrada"},
    {5, "05 – Transferência de Carteira/Baixa"},
    {6, "06 – Liquidação"},
    {9, "09 – Baixa"},
    {11, "11 – Títulos em Carteira (em ser)"},
    {12, "12 – Confirmação Recebimento Instrução de Abatimento"},
    {13, "13 – Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {14, "14 – Confirmação Recebimento Instrução Alteração de Vencimento"},
    {15, "15 – Franco de Pagamento"},
    {17, "17 – Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {19, "19 – Confirmação Recebimento Instrução de Protesto"},
    {20, "20 – Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {23, "23 – Remessa a Cartório"},
    {24, "24 – Retirada de Cartório e Manutenção em Carteira"},
    {25, "25 – Protestado e Baixado"},
    {26, "26 – Instrução Rejeitada"},
    {27, "27 – Confirmação do Pedido de Alteração de Outros Dados"},
    {28, "28 – Débito de Tarifas/Custas"},
    {29, "29 – Ocorrências do Sacado"},
    {30, "30 – Alteração de Dados Rejeitada"},
    {44, "44 – Título pago com cheque devolvido"},
    {50, "50 – Título pago com cheque pendente de compensação"},
};
// Covers kTipo400 and kTipoComum code for code. The same number can read differently from
// kTexto240: 15 is a payment at the notary's office here and "Franco de Pagamento" there.
constexpr Texto kTexto400[] = {
    {2, "02-Confirmação de Entrada de Título"},
    {3, "03-Comando recusado"},
    {5, "05-Liquidado sem registro"},
    {6, "06-Liquidação Normal"},
    {7, "07-Liquidação por Conta"},
    {8, "08-Liquidação por Saldo"},
    {10, "10-Baixa Solicitada"},
    {11, "11-Titulos em Ser"},
    {12, "12-Abatimento Concedido"},
    {13, "13-Abatimento Cancelado"},
    {14, "14-Alteração de Vencimento do Titulo"},
    {15, "15-Liquidação em Cartório"},
    {16, "16-Confirmação de alteração de juros de mora"},
    {19, "19-Confirmação de recebimento de instruções para protesto"},
    {20, "20-Débito em Conta"},
    {21, "21-Alteração do Nome do Sacado"},
    {22, "22-Alteração do Endereço do Sacado"},
    {23, "23-Indicação de encaminhamento a cartório"},
    {24, "24-Sustar Protesto"},
    {25, "25-Dispensar Juros"},
    {28, "28-Manutenção de titulo vencido"},
    {31, "31-Conceder desconto"},
    {32, "32-Não conceder desconto"},
    {33, "33-Retificar desconto"},
    {34, "34-Alterar data para desconto"},
    {35, "35-Cobrar multa"},
    {36, "36-Dispensar multa"},
    {37, "37-Dispensar indexador"},
    {38, "38-Dispensar prazo limite para recebimento"},
    {39, "39-Alterar prazo limite para recebimento"},
    {44, "44-Título pago com cheque devolvido"},
    {46, "46-Título pago com cheque, aguardando compensação"},
    {72, "72-Alteração de tipo de cobrança"},
    {96, "96-Despesas de Protesto"},
    {97, "97-Despesas de Sustação de Protesto"},
    {98, "98-Débito de Custas Antecipadas"},
};

bool c240(TZUDaLayoutRemessa l) { return l == TZUDaLayoutRemessa::c240; }

} // namespace

namespace amazonia {
// The reason tables, by occurrence (TZUDaBancoAmazoniaMotivos.cpp).
QString motivo(bool c240, TZUDaTipoOcorrencia tipo, int codigo);
} // namespace amazonia

TZUDaBancoAmazonia::TZUDaBancoAmazonia(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Digito = 5;
    Nome = QStringLiteral("Banco da Amazônia");
    Numero = 3;
    // Width of the number in the barcode and in the digit calculation. The size for a given title
    // comes from CalcularTamMaximoNossoNumero and may also be 10 or 20.
    TamanhoMaximoNossoNum = 16;
    TamanhoConta = 7;
    TamanhoAgencia = 3;
    TamanhoCarteira = 3;
    CodigosMoraAceitos = QStringLiteral("123");
}

// The number itself plays no part. Wallet "11" gives 16 with agreement "1234" and 10 with
// "123456"; wallet "001" gives 20 with either.
int TZUDaBancoAmazonia::CalcularTamMaximoNossoNumero(const QString& carteira, const QString&, const QString& convenio) const
{
    // Tested first, so wallet "001" raises too, although its 20 does not depend on the agreement.
    if (convenio.isEmpty())
        throw EZUDaBoleto(QStringLiteral("Banco da Amazonia requer que o número do convênio seja informado."));
    const int s = carteira == QLatin1String("001") ? 20 : 10;
    // The test on s keeps a short agreement from reducing wallet "001" to 16.
    return convenio.trimmed().size() <= 4 && s != 20 ? 16 : s;
}

// Padding never cuts: a number longer than its size comes back whole, so a caller with a fixed
// field must check the length itself. "123" in wallet "11" with a six-character agreement becomes
// "0000000123".
QString TZUDaBancoAmazonia::FormataNossoNumero(const TZUDaTitulo& titulo) const
{
    const int tamanho = CalcularTamMaximoNossoNumero(titulo.Carteira, titulo.NossoNumero, cedente().Convenio);
    return titulo.Carteira == QLatin1String("001") ? titulo.NossoNumero.leftJustified(tamanho, QLatin1Char(' '))
                                                   : titulo.NossoNumero.rightJustified(tamanho, QLatin1Char('0'));
}

// Modulo 11 over the padded digits, each of the first eleven characters times the weight at its
// index. A sum of 25 leaves 3 and gives "8".
QString TZUDaBancoAmazonia::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    const QString d = digitosDe(titulo.NossoNumero);
    const QString texto = titulo.Carteira == QLatin1String("001") ? d.leftJustified(TamanhoMaximoNossoNum, QLatin1Char(' '))
                                                                  : d.rightJustified(TamanhoMaximoNossoNum, QLatin1Char('0'));
    static constexpr int kPesos[] = {7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};
    int soma = 0;
    for (int i = 0; i < 11 && i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        // Wallet "001" pads with blanks, which must add nothing; without this test a blank would
        // subtract 16 times its weight.
        if (c >= u'0' && c <= u'9')
            soma += (c.unicode() - '0') * kPesos[i];
    }
    // 11 - r would be 11 for remainder 0 and 10 for remainder 1, neither of them a single
    // character, hence the "0" and the "X".
    const int r = soma % 11;
    if (r == 0)
        return QStringLiteral("0");
    return r == 1 ? QStringLiteral("X") : QString::number(11 - r);
}

// Builds the code without its check digit first. After "0039", the due factor and the amount come
// 25 positions: in wallet "001" 3 + 1 + 7 + 6 + 8 for agency, its digit, number, due date and
// zeros, otherwise 3 + 1 + 4 + 16 + 1 for agency, its digit, agreement, number and a closing 8.
QString TZUDaBancoAmazonia::MontarCodigoBarras(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    const QString fator = CalcularFatorVencimento(titulo.Vencimento());
    const QString valor = valorCodigoBarras(titulo);
    QString k;
    if (titulo.Carteira == QLatin1String("001")) {
        // An invalid date formats as an empty text, which would shift what follows six places to
        // the left, so zeros hold its place.
        const QDate v = titulo.Vencimento();
        k = QStringLiteral("0039") + fator + valor + c.Agencia() + c.AgenciaDigito + ultimos(digitosDe(titulo.NossoNumero), 7)
            + (v.isValid() ? v.toString(QStringLiteral("ddMMyy")) : QStringLiteral("000000")) + QStringLiteral("00000000");
    } else {
        // A part that does not fit is refused: its first digits alone are another beneficiary's.
        k = QStringLiteral("0039") + fator + valor + exato(digitosDe(c.Agencia()), 3, "Agência")
            + exato(digitosDe(c.AgenciaDigito), 1, "Dígito da agência") + exato(digitosDe(c.Convenio), 4, "Convênio")
            + exato(digitosDe(titulo.NossoNumero), TamanhoMaximoNossoNum, "Nosso número") + QLatin1Char('8');
    }
    // The check digit is calculated over k, which does not contain it, and then goes in fifth
    // place, right after "0039".
    return conferirCodigoBarras(k.left(4) + CalcularDigitoCodigoBarras(k) + k.mid(4));
}

// With a four-character agreement the number is padded to 16, so the printed form has 18
// characters: number, full stop and digit. Wallet "001" and agreements of other lengths print the
// padded number alone.
QString TZUDaBancoAmazonia::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    QString campo = FormataNossoNumero(titulo);
    if (cedente().Convenio.size() == 4 && titulo.Carteira != QLatin1String("001"))
        campo += QLatin1Char('.') + CalcularDigitoVerificador(titulo);
    return campo;
}

// Agency 012 with digit 3 and account 45678 with digit 9 print as "012-3 / 45678-9".
QString TZUDaBancoAmazonia::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    return c.Agencia() + QLatin1Char('-') + c.AgenciaDigito + QStringLiteral(" / ") + platform::wholeNumberText(c.Conta())
        + QLatin1Char('-') + c.ContaDigito;
}

// n counts from zero and the extension from one, so 6 gives ".007". An empty name means that n has
// no file name. Date and layout are part of the name, so equal numbers do not clash across days or
// layouts.
QString TZUDaBancoAmazonia::NomeArquivoRemessaDaSequencia(int n) const
{
    // ".001" to ".999": the day's names are bounded.
    if (n < 0 || n > 998)
        return {};
    const TZUDaBoleto& b = boleto();
    return b.DirArqRemessa + QStringLiteral("/VAN_AMZ") + b.Relogio().date().toString(QStringLiteral("yyyyMMdd"))
        + esquerda(cedente().CodigoCedente, 10) + (c240(layoutRemessa()) ? QStringLiteral("_CNAB240REM") : QStringLiteral("_CNAB400REM"))
        + QLatin1Char('.') + QString::number(n + 1).rightJustified(3, QLatin1Char('0'));
}

// The layout set for the remittance also picks the table for returns, so it has to match the file
// being read, or code 5 comes out as the wrong occurrence.
TZUDaTipoOcorrencia TZUDaBancoAmazonia::CodOcorrenciaToTipo(int codOcorrencia) const
{
    // The two arrays differ in length and therefore in type; making one a span gives the
    // conditional a common type.
    return tipoRetorno(c240(layoutRemessa()) ? std::span<const CodigoTipo>(kTipo240) : kTipo400, kTipoComum, codOcorrencia);
}

// The code comes back without a leading zero: toRetornoRegistroConfirmado gives "2", not the "02"
// found in a return line.
QString TZUDaBancoAmazonia::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    return esquerda(QString::number(codigoDoTipo(c240(layoutRemessa()) ? std::span<const CodigoTipo>(kTipo240) : kTipo400,
                                                 kTipoComum, tipo)),
                    2);
}

// Goes from type to code and from code to text, both by the current layout.
// toRetornoLiquidadoSemRegistro gets the text of code 17 under CNAB 240 and that of code 5
// otherwise.
QString TZUDaBancoAmazonia::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    const int codigo = int(platform::longOrZero(TipoOcorrenciaToCod(tipo)));
    const char* t = c240(layoutRemessa()) ? textoDe(kTexto240, codigo) : textoDe(kTexto400, codigo);
    // A null from textoDe becomes an empty string. The literals hold accented letters, hence the
    // conversion from UTF-8.
    return t ? QString::fromUtf8(t) : QString();
}

// What a reason code means depends on the occurrence, so the type has to be resolved before this
// call, as the return readers do.
QString TZUDaBancoAmazonia::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const
{
    return amazonia::motivo(c240(layoutRemessa()), tipo, codMotivo);
}

// Raises before touching the list, so no partial record is left in it; the other two CNAB 400
// writers do the same.
void TZUDaBancoAmazonia::GerarRegistroHeader400(int, QStringList&)
{
    throw EZUDaBoleto(QStringLiteral("CNAB 400 não implementado."));
}

void TZUDaBancoAmazonia::GerarRegistroTransacao400(const TZUDaTitulo&, QStringList&)
{
    throw EZUDaBoleto(QStringLiteral("CNAB 400 não implementado."));
}

void TZUDaBancoAmazonia::GerarRegistroTrailler400(QStringList&)
{
    throw EZUDaBoleto(QStringLiteral("CNAB 400 não implementado."));
}

} // namespace kiv::finance::boleto
