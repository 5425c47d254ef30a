/*
 * Works out the check digit, barcode and printed fields of a Daycoval title, and interprets the
 * codes and the number found in the bank's files. The digit starts from a text made of wallet and
 * number, with the agency in front for some wallets, and the same digit then closes both the
 * barcode and the printed number. On the return side, the file version and the option to read the
 * complete number decide together which columns are cut. Occurrence codes become types through
 * constant tables, and the descriptions go back from type to code to text, so those tables have to
 * agree with each other.
 */
#include "TZUDaBancoDaycoval.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBanco.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <QFileInfo>

namespace kiv::finance::boleto {

namespace daycoval {
// The reason tables (TZUDaBancoDaycovalMotivos.cpp).
QString motivo(TZUDaTipoOcorrencia tipo, const QString& codigo);
} // namespace daycoval

namespace {

using namespace cnab;
using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;

// Several codes share one type: 5 and 22, and also 28, 40 and 96 to 99. kTexto has a text for 5
// and 28 but not for the others, so a search by type must land on those two for a description to
// be found. Keep them ahead of their duplicates.
constexpr CodigoTipo kTipo[] = {
    {1, O::toRetornoEntradaConfirmadaNaCip}, {2, O::toRetornoRegistroConfirmado}, {3, O::toRetornoRegistroRecusado},
    {5, O::toRetornoAlteracaoSeuNumero}, {6, O::toRetornoLiquidado}, {8, O::toRetornoLiquidadoEmCartorio},
    {9, O::toRetornoBaixaAutomatica}, {10, O::toRetornoBaixaPorTerSidoLiquidado}, {12, O::toRetornoAbatimentoConcedido},
    {13, O::toRetornoAbatimentoCancelado}, {14, O::toRetornoVencimentoAlterado}, {15, O::toRetornoBaixaRejeitada},
    {16, O::toRetornoInstrucaoRejeitada}, {19, O::toRetornoRecebimentoInstrucaoProtestar},
    {20, O::toRetornoRecebimentoInstrucaoSustarProtesto}, {22, O::toRetornoAlteracaoSeuNumero},
    {23, O::toRetornoEncaminhadoACartorio}, {24, O::toRetornoRecebimentoInstrucaoNaoProtestar},
    {28, O::toRetornoDebitoTarifas}, {40, O::toRetornoDebitoTarifas}, {96, O::toRetornoDebitoTarifas},
    {97, O::toRetornoDebitoTarifas}, {98, O::toRetornoDebitoTarifas}, {99, O::toRetornoDebitoTarifas},
    {43, O::toRetornoProtestado},
};

// Keyed by the bank's code, not by type, and read as UTF-8. A code that becomes the first one for
// its type in kTipo needs a row here, or its description comes out empty.
constexpr Texto kTexto[] = {
    {1, "01 Entrada Confirmada na CIP"}, {2, "02 Entrada Confirmada"}, {3, "03 Entrada Rejeitada"},
    {5, "05 Campo Livre Alterado"}, {6, "06 Liquidação Normal"}, {8, "08 Liquidação em Cartório"},
    {9, "09 Baixa Automática"}, {10, "10 Baixa pôr ter sido liquidado"}, {12, "12 Confirma Abatimento"},
    {13, "13 Abatimento Cancelado"}, {14, "14 Vencimento Alterado"}, {15, "15 Baixa Rejeitada"},
    {16, "16 Instrução Rejeitada"}, {19, "19 Confirma Recebimento de Ordem de Protesto"},
    {20, "20 Confirma Recebimento de Ordem de Sustação"}, {23, "23 Título enviado para Cartório"},
    {24, "24 Confirma recebimento de ordem de não protestar"}, {28, "28 Débito de tarifas/custas – Correspondentes"},
    {43, "43 Baixado por ter sido protestado"},
};

// Codes of instructions sent to the bank. They overlap the numbers of kTipo with other meanings: 6
// is a change of due date here and a normal settlement there, so the two tables cannot be merged.
constexpr CodigoTipo kRemessa[] = {
    {2, O::toRemessaBaixar}, {4, O::toRemessaConcederAbatimento}, {5, O::toRemessaCancelarAbatimento},
    {6, O::toRemessaAlterarVencimento}, {7, O::toRemessaAlterarUsoEmpresa}, {8, O::toRemessaAlterarSeuNumero},
    {9, O::toRemessaProtestar}, {10, O::toRemessaCancelarInstrucaoProtesto}, {11, O::toRemessaProtestoFinsFalimentares},
    {18, O::toRemessaCancelarInstrucaoProtestoBaixa}, {30, O::toRemessaExcluirSacadorAvalista},
    {31, O::toRemessaOutrasAlteracoes}, {34, O::toRemessaBaixaporPagtoDiretoCedente}, {35, O::toRemessaCancelarInstrucao},
    {37, O::toRemessaAlterarVencimentoSustarProtesto}, {38, O::toRemessaCedenteDiscordaSacado},
    {47, O::toRemessaCedenteSolicitaDispensaJuros},
};

// For these wallets the digit is taken without the agency. The comparison is on exact text, so a
// wallet stored as 0116 would not match 116 and would be treated as one of the others.
constexpr const char* kCarteirasDoBanco[] = {"116", "117", "119", "134", "135", "136", "104", "147", "105",
                                             "212", "166", "113", "126", "131", "145", "150", "168"};

// Digits only, zero-filled to n; a longer value or a letter would move every following digit
// of the barcode, so it is refused naming the field.
QString numerico(const QString& v, int n, const char* campo)
{
    const QString t = v.trimmed();
    // digitosDe keeps the digits, so a difference means that something else was in the value.
    // Outer blanks are already gone, and an empty value passes this test and is left to exato.
    if (digitosDe(t) != t)
        throw EZUDaBoleto(QStringLiteral("%1 \"%2\" deve ser numérico").arg(QString::fromUtf8(campo), v));
    return exato(t, n, campo);
}

} // namespace

TZUDaBancoDaycoval::TZUDaBancoDaycoval(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Digito = 2;
    Nome = QStringLiteral("Banco Daycoval");
    Numero = 707;
    // Also the width to which the number is filled before its digit is taken, and the width cut
    // from a return line when the complete number is read in versions other than 6.
    TamanhoMaximoNossoNum = 10;
    TamanhoAgencia = 4;
    TamanhoConta = 7;
    TamanhoCarteira = 3;
    TamanhoNumeroDocumento = 10;
}

QString TZUDaBancoDaycoval::GetLocalPagamento() const { return QStringLiteral("Pagavel em toda rede bancaria"); }

// With number 12345, wallet 116 gives 1160000012345, while wallet 121 with agency 0001 gives
// 00011210000012345. The number is filled to ten digits first, so the digit does not depend on
// whether the title stores its leading zeros.
QString TZUDaBancoDaycoval::DefineDoctoCalculoDigito(const TZUDaTitulo& titulo) const
{
    const QString numero = numerico(titulo.NossoNumero, TamanhoMaximoNossoNum, "Nosso número");
    for (const char* c : kCarteirasDoBanco)
        if (titulo.Carteira == QLatin1String(c))
            return titulo.Carteira + numero;
    return cedente().Agencia() + titulo.Carteira + numero;
}

QString TZUDaBancoDaycoval::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    const QString texto = DefineDoctoCalculoDigito(titulo);
    // The number was checked while the text was built, but wallet and agency were joined as
    // stored, so a letter in either is caught here before the calculation.
    if (digitosDe(texto) != texto)
        throw EZUDaBoleto(QStringLiteral("Agência e carteira \"%1\" devem ser numéricas para o dígito do nosso número").arg(texto));
    // Modulo is kept between calls and used by other calculations, so formula and multipliers are
    // set again each time. Leaving one out would let an earlier calculation change the digit. The
    // weights alternate between 2 and 1, beginning with 2.
    Modulo.FormulaDigito = fiscal::TZUDaCalcDigFormula::frModulo10;
    Modulo.MultiplicadorInicial = 2;
    Modulo.MultiplicadorFinal = 1;
    Modulo.MultiplicadorAtual = 2;
    Modulo.Documento = texto;
    Modulo.Calcular();
    return QString::number(Modulo.DigitoFinal());
}

QString TZUDaBancoDaycoval::MontarCodigoBarras(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    // Assembled without the general digit, which is taken over these 43 positions. The last 25 are
    // the bank's free part: agency 4, wallet 3, operation 7, number 10 and the number's own digit
    // 1.
    const QString codigo = QString::number(Numero) + QLatin1Char('9') + CalcularFatorVencimento(titulo.Vencimento())
        + valorCodigoBarras(titulo) + numerico(c.Agencia(), 4, "Agência")
        + numerico(titulo.Carteira, 3, "Carteira") + numerico(c.Operacao, 7, "Operação")
        + numerico(titulo.NossoNumero, 10, "Nosso número") + CalcularDigitoVerificador(titulo);
    // The general digit goes into position 5, right after the bank number and the currency 9,
    // which makes 44 positions.
    return conferirCodigoBarras(codigo.left(4) + CalcularDigitoCodigoBarras(codigo) + codigo.mid(4));
}

QString TZUDaBancoDaycoval::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    // Wallet 121 and number 0000012345 give 121/0000012345- and then the digit. With a shorter
    // number the hyphen is simply added at the end: 121/12345-.
    QString t = titulo.Carteira + esquerda(titulo.NossoNumero, 10);
    // The limit matters for a wallet and number of less than three characters together: inserting
    // beyond the end would make QString fill the gap with spaces.
    t.insert(std::min<qsizetype>(3, t.size()), QLatin1Char('/'));
    if (t.size() >= 14)
        t.insert(14, QLatin1Char('-'));
    else
        t += QLatin1Char('-');
    return t + CalcularDigitoVerificador(titulo);
}

QString TZUDaBancoDaycoval::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    // The parts are printed as stored, with no filling, and the separators stay even when a digit
    // is empty.
    const TZUDaCedente& c = cedente();
    return c.Agencia() + QLatin1Char('-') + c.AgenciaDigito + QLatin1Char('/') + c.Conta() + QLatin1Char('-') + c.ContaDigito;
}

QString TZUDaBancoDaycoval::NomeArquivoRemessaDaSequencia(int n) const
{
    const TZUDaBoleto& b = boleto();
    // n counts from zero and the name shows n + 1, so 0 to 98 give the numbers 1 to 99. Outside
    // that range the empty name tells the caller that there is none to use.
    if (n < 0 || n >= 99)
        return {};
    // On 5 March, n = 0 gives 2HQ05031.txt and n = 98 gives 2HQ050399.txt; the number has no
    // leading zero. The date comes from the component's clock and not straight from the system.
    const QString prefixo = b.PrefixArqRemessa.isEmpty() ? QStringLiteral("2HQ") : b.PrefixArqRemessa;
    return b.DirArqRemessa + QLatin1Char('/') + prefixo + b.Relogio().date().toString(QStringLiteral("ddMM"))
        + QString::number(n + 1) + QStringLiteral(".txt");
}

int TZUDaBancoDaycoval::DefinePosicaoNossoNumeroRetorno() const
{
    // Positions count from 1, as columns do. Without the complete number the file version plays no
    // part here, though it still decides the width.
    if (!boleto().LerNossoNumeroCompleto)
        return 63;
    switch (LayoutVersaoArquivo) {
    case 3: return 86;
    case 4: return 84;
    case 6: return 63;
    default: return 1;
    }
}

int TZUDaBancoDaycoval::DefineTamanhoNossoNumeroRetorno() const
{
    // An unknown version leaves the width at zero, so without the complete number nothing is cut
    // from the line and the result is empty.
    int t = 0;
    switch (LayoutVersaoArquivo) {
    case 3: case 4: t = 8; break;
    case 6: t = 10; break;
    default: t = 0;
    }
    return boleto().LerNossoNumeroCompleto ? t + 1 : t;
}

// The width by version, as a parameter: the layout's own maximum is never changed to read it.
QString TZUDaBancoDaycoval::DefineNossoNumeroRetorno(const QString& linha) const
{
    // The complete number replaces the width just obtained. Version 3 then reads ten characters
    // from column 86, and version 6 eleven from column 63; without the option version 6 reads ten
    // from that same column.
    int tamanho = DefineTamanhoNossoNumeroRetorno();
    if (boleto().LerNossoNumeroCompleto)
        tamanho = LayoutVersaoArquivo == 6 ? 11 : TamanhoMaximoNossoNum;
    return linha.mid(DefinePosicaoNossoNumeroRetorno() - 1, tamanho);
}

void TZUDaBancoDaycoval::DefineRejeicaoComplementoRetorno(const QString& linha, TZUDaTitulo& titulo) const
{
    // Four codes of two characters in columns 378 to 385. Blank and 00 are skipped, so a line
    // without reasons adds nothing, and code and description are added together to keep the two
    // lists in step.
    for (int p = 377; p < 385; p += 2) {
        const QString codigo = linha.mid(p, 2).trimmed();
        if (codigo.isEmpty() || codigo == QLatin1String("00"))
            continue;
        titulo.MotivoRejeicaoComando << codigo;
        titulo.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(titulo.OcorrenciaOriginal.Tipo, codigo);
    }
}

TZUDaTipoOcorrencia TZUDaBancoDaycoval::CodOcorrenciaToTipo(int codOcorrencia) const
{
    // A code outside the table, such as 77, becomes toRetornoOutrasOcorrencias. That type has no
    // row in kTipo, so its description is the one for an unknown occurrence.
    const CodigoTipo* e = porCodigo(kTipo, codOcorrencia);
    return e ? e->tipo : O::toRetornoOutrasOcorrencias;
}

QString TZUDaBancoDaycoval::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    // A type without a row gives 2, and types with several codes give one of them, so a code read
    // from a file may not come back the same after passing through its type.
    const CodigoTipo* e = porTipo(kTipo, tipo);
    return esquerda(QString::number(e ? e->codigo : 2), 2);
}

// A kind the bank does not list is not a confirmed entry: it is shown as unknown, and the
// reader puts the code the file gave beside it.
QString TZUDaBancoDaycoval::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    const CodigoTipo* e = porTipo(kTipo, tipo);
    if (!e)
        return QStringLiteral("Ocorrência desconhecida");
    // Type to code, then code to text: toRetornoLiquidado finds 6 and then 06 Liquidação Normal. A
    // code without a text gives an empty string, which differs from the answer for an unknown
    // type.
    const char* t = textoDe(kTexto, e->codigo);
    return t ? QString::fromUtf8(t) : QString();
}

QString TZUDaBancoDaycoval::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, const QString& codMotivo) const
{
    // The code goes on as received, without trimming or filling; DefineRejeicaoComplementoRetorno
    // trims it before calling.
    return daycoval::motivo(tipo, codMotivo);
}

TZUDaTipoOcorrencia TZUDaBancoDaycoval::CodOcorrenciaToTipoRemessa(int codOcorrencia) const
{
    // Searches the instruction table and not kTipo, because the same number means something else
    // in a return.
    return tipoRemessa(kRemessa, codOcorrencia);
}

} // namespace kiv::finance::boleto
