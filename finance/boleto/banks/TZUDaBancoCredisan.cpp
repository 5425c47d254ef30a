// Credisan: digit, barcode free field, printed fields, remittance name and occurrence tables.

#include "TZUDaBancoCredisan.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;

// Searched in both directions, by code when reading a return and by type when turning an
// occurrence back into its code. Each type appears once, which keeps the reverse search
// unambiguous.
constexpr CodigoTipo kRetorno[] = {
    {2, O::toRetornoRegistroConfirmado}, {3, O::toRetornoComandoRecusado},
    {4, O::toRetornoTransferenciaCarteiraEntrada}, {5, O::toRetornoLiquidadoSemRegistro}, {6, O::toRetornoLiquidado},
    {9, O::toRetornoBaixaAutomatica}, {10, O::toRetornoBaixaSolicitada}, {11, O::toRetornoTituloEmSer},
    {12, O::toRetornoAbatimentoConcedido}, {13, O::toRetornoAbatimentoCancelado}, {14, O::toRetornoVencimentoAlterado},
    {19, O::toRetornoRecebimentoInstrucaoProtestar}, {20, O::toRetornoDebitoEmConta},
    {21, O::toRetornoNomeSacadoAlterado}, {22, O::toRetornoEnderecoSacadoAlterado},
    {23, O::toRetornoEntradaEmCartorio}, {24, O::toRetornoProtestoSustado}, {25, O::toRetornoJurosDispensados},
    {26, O::toRetornoInstrucaoRejeitada}, {27, O::toRetornoConfirmacaoAlteracaoJurosMora},
    {28, O::toRetornoManutencaoTituloVencido}, {30, O::toRetornoAlteracaoDadosRejeitados},
    {96, O::toRetornoDespesasProtesto}, {97, O::toRetornoDespesasSustacaoProtesto},
    {98, O::toRetornoDebitoCustasAntecipadas},
};
// Keyed by the same codes as kRetorno. A code added there without a row here would leave its
// occurrence with an empty description.
constexpr Texto kTextos[] = {
    {2, "02-Confirmação de Entrada de Título"},
    {3, "03-Comando recusado"},
    {4, "04-Transferencia de Carteira - Entrada"},
    {5, "05-Liquidado sem registro"},
    {6, "06-Liquidação Normal"},
    {9, "09-Baixa de Título"},
    {10, "10-Baixa Solicitada"},
    {11, "11-Titulos em Ser"},
    {12, "12-Abatimento Concedido"},
    {13, "13-Abatimento Cancelado"},
    {14, "14-Alteração de Vencimento do Titulo"},
    {19, "19-Confirmação de recebimento de instruções para protesto"},
    {20, "20-Débito em Conta"},
    {21, "21-Alteração do Nome do Sacado"},
    {22, "22-Alteração do Endereço do Sacado"},
    {23, "23-Encaminhamento para protesto"},
    {24, "24-Sustar Protesto"},
    {25, "25-Dispensar Juros"},
    {26, "26-Instrução Rejeitada"},
    {27, "27-Confirmação de Alteração de Dados"},
    {28, "28-Manutenção de titulo vencido"},
    {30, "30-Alteração de Dados Rejeitada"},
    {96, "96-Despesas de Protesto"},
    {97, "97-Despesas de Sustação de Protesto"},
    {98, "98-Débito de Custas Antecipadas"},
};
// Codes for outgoing instructions, a separate numbering from the return table: 2 asks for a
// write-off here but confirms a registration there. Code 1 has no row because CodigoRemessa uses
// it as the fallback.
constexpr CodigoTipo kRemessa[] = {
    {2, O::toRemessaBaixar}, {3, O::toRemessaDebitarEmConta}, {4, O::toRemessaConcederAbatimento},
    {5, O::toRemessaCancelarAbatimento}, {6, O::toRemessaAlterarVencimento},
    {7, O::toRemessaAlterarControleParticipante}, {8, O::toRemessaAlterarNumeroControle},
    {9, O::toRemessaProtestar}, {10, O::toRemessaCancelarInstrucaoProtestoBaixa}, {11, O::toRemessaDispensarJuros},
    {12, O::toRemessaAlterarNomeEnderecoSacado}, {30, O::toRemessaRecusaAlegacaoSacado},
    {31, O::toRemessaOutrasOcorrencias}, {34, O::toRemessaBaixaporPagtoDiretoCedente},
};

} // namespace

// The barcode method uses its own literal widths, so changing a size here does not change the free
// field; the two have to be kept in step by hand.
TZUDaBancoCredisan::TZUDaBancoCredisan(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Digito = 2;
    Nome = QStringLiteral("CREDISANCED");
    Numero = 89;
    TamanhoMaximoNossoNum = 7;
    TamanhoConta = 7;
    TamanhoAgencia = 4;
    TamanhoCarteira = 1;
    CodigosMoraAceitos = QStringLiteral("2");
}

// Works through the shared Modulo object, which changes even though the method is const. The
// number must be set before Calcular, and the result read before another calculation replaces it.
QString TZUDaBancoCredisan::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    // Weights 9 down to 2 from the right; the remainder itself is the digit, 10 is "X".
    Modulo.CalculoPadrao();
    // Set after CalculoPadrao so that these weights replace the standard ones.
    Modulo.MultiplicadorInicial = 9;
    Modulo.MultiplicadorFinal = 2;
    Modulo.Documento = titulo.NossoNumero;
    Modulo.Calcular();
    const int r = Modulo.ModuloFinal();
    return r == 10 ? QStringLiteral("X") : QString::number(r);
}

// Joins fixed-width parts of 1, 4, 2, 7, 8 and 3 digits into the 25 positions of the barcode's
// free field. Wallet 1, agency 0001, modality 01, account 1234567, number 00000012 and instalment
// 001 give "1000101123456700000012001". The order matters as much as the widths, since nothing
// separates the parts.
QString TZUDaBancoCredisan::DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    return exato(titulo.Carteira.trimmed(), 1, "Carteira") + exato(c.Agencia().trimmed(), 4, "Agência")
        + exato(c.Modalidade.trimmed(), 2, "Modalidade") + exato(c.Conta().trimmed(), 7, "Conta")
        + exato(titulo.NossoNumero, 8, "Nosso número") + exato(QString::number(titulo.Parcela()), 3, "Parcela");
}

QString TZUDaBancoCredisan::MontarCampoCarteira(const TZUDaTitulo& titulo) const
{
    return esquerda(titulo.Carteira, 2);
}

// Gives the form "1 / 1234567-D", where D is the check digit, calculated again on each call rather
// than read from the title.
QString TZUDaBancoCredisan::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    return MontarCampoCarteira(titulo) + QStringLiteral(" / ") + titulo.NossoNumero + QLatin1Char('-')
        + CalcularDigitoVerificador(titulo);
}

// The title plays no part. Only the account goes through wholeNumberText; the agency and both
// digits are printed as registered.
QString TZUDaBancoCredisan::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    return c.Agencia() + QLatin1Char('-') + c.AgenciaDigito + QLatin1Char('/') + platform::wholeNumberText(c.Conta())
        + QLatin1Char('-') + c.ContaDigito;
}

// Sequence 0 gives the plain name and 1 to 99 add two digits, so account 1234567 with digit 8 and
// sequence 3 ends in "12345678", the day as ddMMyyyy, "03" and ".REM". Outside that range the
// result is empty, which callers must not take for a path. The day comes from the boleto's own
// clock.
QString TZUDaBancoCredisan::NomeArquivoRemessaDaSequencia(int n) const
{
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    if (n < 0 || n > 99)
        return {};
    const QString base = esquerda(c.Conta(), 9) + esquerda(c.ContaDigito, 1) + b.Relogio().date().toString(QStringLiteral("ddMMyyyy"));
    const QString sequencia = n == 0 ? QString() : QString::number(n).rightJustified(2, QLatin1Char('0'));
    return b.DirArqRemessa + QLatin1Char('/') + base + sequencia + QStringLiteral(".REM");
}

// A code without a row becomes toTipoOcorrenciaNenhum instead of an error.
TZUDaTipoOcorrencia TZUDaBancoCredisan::CodOcorrenciaToTipo(int codOcorrencia) const
{
    const CodigoTipo* e = porCodigo(kRetorno, codOcorrencia);
    return e ? e->tipo : O::toTipoOcorrenciaNenhum;
}

// The code comes back without a leading zero, "6" rather than "06", and empty when the type has no
// row.
QString TZUDaBancoCredisan::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    const CodigoTipo* e = porTipo(kRetorno, tipo);
    return e ? esquerda(QString::number(e->codigo), 2) : QString();
}

// Goes from type to code and from code to text: toRetornoLiquidado gives "6", which finds
// "06-Liquidação Normal".
QString TZUDaBancoCredisan::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    const QString codigo = TipoOcorrenciaToCod(tipo);
    // An empty code is caught first, because toInt would turn it into 0 and search for that.
    const char* t = codigo.isEmpty() ? nullptr : textoDe(kTextos, codigo.toInt());
    return t ? QString::fromUtf8(t) : QString();
}

TZUDaTipoOcorrencia TZUDaBancoCredisan::CodOcorrenciaToTipoRemessa(int codOcorrencia) const
{
    return tipoRemessa(kRemessa, codOcorrencia);
}

// Unlike the return side, a type without a row is not left empty: it is sent as "1". A forgotten
// row therefore goes out as that code without any error.
QString TZUDaBancoCredisan::CodigoRemessa(TZUDaTipoOcorrencia tipo) const
{
    const CodigoTipo* e = porTipo(kRemessa, tipo);
    return esquerda(QString::number(e ? e->codigo : 1), 2);
}

// This bank has no 240 layout here, so both 240 methods throw instead of producing or reading
// anything.
QString TZUDaBancoCredisan::GerarRegistroHeader240(int)
{
    throw EZUDaBoleto(QStringLiteral("Não permitido para o layout deste banco."));
}

void TZUDaBancoCredisan::LerRetorno240(const QStringList&)
{
    throw EZUDaBoleto(QStringLiteral("Não permitido para o layout deste banco."));
}

} // namespace kiv::finance::boleto
