/*
 * Supplies the Banestes rules for check digits, the ASBACE key, the barcode and the translation of
 * occurrence codes. MontarCodigoBarras gets the key from CalcularCampoASBACE and keeps it in
 * m_asbace, which ASBACE() later returns in groups, so the barcode of a title has to be built
 * before its key is asked for. Return codes and types are translated both ways through one table,
 * and descriptions are found by going from type to code to text. Outgoing commands have their own
 * table, with one column for each file layout. IniciarRemessa clears the totals before a new
 * remittance is built.
 */
#include "TZUDaBancoBanestes.h"

#include "ChaveAsbace.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBanco.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <algorithm>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;

// Searched by code when a return is read and by type when a code is wanted back, so each code and
// each type may appear only once. A new row also needs one in kTextos, or its description comes
// out empty.
constexpr CodigoTipo kRetorno[] = {
    {2, O::toRetornoRegistroConfirmado}, {3, O::toRetornoRegistroRecusado},
    {4, O::toRetornoTransferenciaCarteiraEntrada}, {5, O::toRetornoTransferenciaCarteiraBaixa},
    {6, O::toRetornoLiquidado}, {7, O::toRetornoRecebimentoInstrucaoConcederDesconto},
    {8, O::toRetornoRecebimentoInstrucaoCancelarDesconto}, {9, O::toRetornoBaixado}, {11, O::toRetornoTituloEmSer},
    {12, O::toRetornoAbatimentoConcedido}, {13, O::toRetornoAbatimentoCancelado}, {14, O::toRetornoVencimentoAlterado},
    {17, O::toRetornoLiquidadoAposBaixaOuNaoRegistro}, {19, O::toRetornoRecebimentoInstrucaoProtestar},
    {20, O::toRetornoRecebimentoInstrucaoSustarProtesto}, {21, O::toRetornoSegundaViaInstrumentoProtesto},
    {22, O::toRetornoSegundaViaInstrumentoProtestoCartorio}, {23, O::toRetornoEncaminhadoACartorio},
    {24, O::toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente}, {25, O::toRetornoBaixaPorProtesto},
    {26, O::toRetornoInstrucaoRejeitada}, {27, O::toRetornoDadosAlterados}, {28, O::toRetornoDebitoTarifas},
    {29, O::toRetornoOcorrenciasDoSacado}, {30, O::toRetornoAlteracaoDadosRejeitados},
    {33, O::toRetornoAcertoDadosRateioCredito}, {34, O::toRetornoCancelamentoDadosRateio},
    {35, O::toRetornoDesagendamentoDebitoAutomatico}, {40, O::toRetornoAlteracaoSeuNumero},
    {42, O::toRetornoRecebimentoInstrucaoAlterarDados}, {43, O::toRetornoAlterarSacadorAvalista},
    {51, O::toRetornoTituloDDAReconhecidoPagador}, {52, O::toRetornoTituloDDANaoReconhecidoPagador},
    {53, O::toRetornoTituloDDARecusadoCIP}, {98, O::toRetornoProtestado}, {99, O::toRetornoRemessaRejeitada},
};

// Keyed by the same codes as kRetorno. The texts carry their code as a prefix and hold accented
// UTF-8, which is why they are converted with fromUtf8.
constexpr Texto kTextos[] = {
    {2, "02-Entrada Confirmada"},
    {3, "03-Entrada Rejeitada"},
    {4, "04-Transferência de Carteira - Entrada"},
    {5, "05-Transferencia Carteira - Baixa"},
    {6, "06-Liquidação"},
    {7, "07-Confirmação do Recebimento da Instrução de Desconto"},
    {8, "08-Confirmação do Recebimento do Cancelamento do Desconto"},
    {9, "09-Baixa"},
    {11, "11-Título em Carteira(Em Ser)"},
    {12, "12-Confirmação do Recebimento de Instruções de Abatimento"},
    {13, "13-Confirmação do Recebimento de Instrução de Cancelamento de Abatimento"},
    {14, "14-Confirmação do Recebimento de Instrução de Alteração de Vencimento"},
    {17, "17-Liquidação após Baixa ou Liquidação de Título não Registrado"},
    {19, "19-Confirmação de Recebimento de Instrução de Protesto"},
    {20, "20-Confirmação de Recebimento de Instrução de Sustação/Cancelamento de Protesto"},
    {21, "21-Solicitação de Segunda Via de Instrumento de Protesto"},
    {22, "22-Segunda Via de Instrumento de Protesto Emitida pelo Cartório"},
    {23, "23-Remessa a Cartório"},
    {24, "24-Retirada de Cartório e Manutenção em Carteira"},
    {25, "25-Protestado e Baixado"},
    {26, "26-Instrução Rejeitada"},
    {27, "27-Confirmação do Pedido de Alteração Outros Dados"},
    {28, "28-Débito de Tarifas/Custas"},
    {29, "29-Ocorrência do Sacado"},
    {30, "30-Alteração de Outros Dados Rejeitada"},
    {33, "33-Confirmação da Alteração dos Dados do Rateio de Crédito"},
    {34, "34-Confirmação do Cancelamento dos Dados do Rateio de Crédito"},
    {35, "35-Confirmação do Cancelamento do Débito Automático Agendado"},
    {40, "40-Confirmação da Alteração do Número do Título Dado pelo Cedente"},
    {42, "42-Confirmação da Alteração dos Dados do Sacado"},
    {43, "43-Confirmação da Alteração dos Dados do Sacador Avalista"},
    {51, "51-Título DDA Reconhecido pelo Sacado"},
    {52, "52-Título DDA Não Reconhecido pelo Sacado"},
    {53, "53-Título DDA Recusado pela CIP"},
    {98, "98-Instrução de Protesto Processada"},
    {99, "99-Remessa Rejeitada"},
};

// One outgoing command with its code in the 240 and in the 400 column layout; the two often
// differ.
struct Comando {
    TZUDaTipoOcorrencia tipo;
    const char* c240;
    const char* c400;
};
// Can only be read from type to code, as several types share one: granting a discount is 07 in the
// 240 layout and 12 in the 400 one, while a number of changes go out as 01. That is also the code
// of a type without a row.
constexpr Comando kComandos[] = {
    {O::toRemessaBaixar, "02", "02"},
    {O::toRemessaConcederAbatimento, "04", "04"},
    {O::toRemessaCancelarAbatimento, "05", "05"},
    {O::toRemessaConcederDesconto, "07", "12"},
    {O::toRemessaCancelarDesconto, "08", "13"},
    {O::toRemessaAlterarVencimento, "06", "06"},
    {O::toRemessaProtestar, "09", "09"},
    {O::toRemessaCancelarInstrucaoProtestoBaixa, "10", "20"},
    {O::toRemessaCancelarInstrucaoProtesto, "11", "18"},
    {O::toRemessaAlterarSeuNumero, "01", "08"},
    {O::toRemessaAlterarUsoEmpresa, "01", "07"},
    {O::toRemessaNaoProtestar, "01", "10"},
    {O::toRemessaNaoCobrarJurosMora, "13", "11"},
    {O::toRemessaAlterarOutrosDados, "31", "01"},
    {O::toRemessaAlterarJurosMora, "12", "17"},
    {O::toRemessaAlterarMulta, "14", "15"},
    {O::toRemessaDispensarMulta, "15", "16"},
    {O::toRemessaAlterarDesconto, "16", "14"},
    {O::toRemessaAlterarValorAbatimento, "18", "19"},
    {O::toRemessaAlterarNumeroTituloBeneficiario, "21", "01"},
    {O::toRemessaAlterarDadosPagador, "23", "23"},
    {O::toRemessaAlterarDadosSacadorAvalista, "24", "24"},
    {O::toRemessaRecusaAlegacaoPagador, "30", "01"},
    {O::toRemessaAlterarDadosRateioCredito, "33", "01"},
    {O::toRemessaPedidoCancelamentoDadosRateioCredito, "34", "01"},
    {O::toRemessaPedidoDesagendamentoDebietoAutom, "35", "01"},
};

// Accepts ASCII digits only, where QChar::isDigit would also let through digits of other scripts.
// An empty string passes, as there is nothing in it to refuse.
bool soDigitos(const QString& s)
{
    return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

namespace banestes {
// The reason tables, by occurrence (TZUDaBancoBanestesMotivos.cpp).
QString motivo(TZUDaTipoOcorrencia tipo, int codigo);
} // namespace banestes

// These values are tied to code below: the eight digits of the bank's number and the eleven of the
// account are the widths cut in CalcularCampoASBACE, and bank number 21 is repeated as 021 at the
// head of the barcode.
TZUDaBancoBanestes::TZUDaBancoBanestes(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Digito = 3;
    Nome = QStringLiteral("Banestes");
    Numero = 21;
    TamanhoMaximoNossoNum = 8;
    TamanhoAgencia = 3;
    TamanhoConta = 11;
    TamanhoCarteira = 2;
    LayoutVersaoArquivo = 40;
    LayoutVersaoLote = 40;
    CodigosMoraAceitos = QStringLiteral("01239");
}

// Reflects the last title passed to MontarCodigoBarras, not a title of the caller's choice.
QString TZUDaBancoBanestes::ASBACE() const { return asbace::agrupada(m_asbace); }

// Returns two digits as text and throws EZUDaBoleto if the number contains anything but digits.
QString TZUDaBancoBanestes::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    if (!soDigitos(titulo.NossoNumero))
        throw EZUDaBoleto(QStringLiteral("Nosso número \"%1\" deve ter só dígitos").arg(titulo.NossoNumero));
    // Both digits modulo 11 with the weights 2 to 9 taken again from 2, as the bank's own example
    // has it: the ninth digit of the second one weighs 2.
    const auto digito = [this](const QString& documento) {
        // Modulo is a member shared between calculations, so the standard weights are set again
        // before each use.
        Modulo.CalculoPadrao();
        Modulo.Documento = documento;
        Modulo.Calcular();
        return QString::number(Modulo.DigitoFinal());
    };
    // The first digit is appended to the number before the second is calculated, so an eight digit
    // number is summed over eight digits and then over nine. The two steps cannot change places.
    const QString primeiro = digito(titulo.NossoNumero);
    return primeiro + digito(titulo.NossoNumero + primeiro);
}

// Joins 8 digits of the bank's number, 11 of the account, 1 of modality and 3 of the bank, 23 in
// all; asbace::chave turns them into the key. The calls to left only cut, so a shorter number or
// account is not padded here and would shift what follows it.
QString TZUDaBancoBanestes::CalcularCampoASBACE(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    // A cedente without a modality is treated as modality 4, which keeps that position of the key
    // filled.
    const QString modalidade = c.Modalidade.isEmpty() ? QStringLiteral("4") : c.Modalidade;
    return asbace::chave(titulo.NossoNumero.left(8) + c.Conta().trimmed().left(11) + modalidade
                         + esquerda(QString::number(Numero), 3));
}

// Builds the 44 digits of the barcode in two steps, since the check digit in position 5 is
// calculated over the other 43.
QString TZUDaBancoBanestes::MontarCodigoBarras(const TZUDaTitulo& titulo) const
{
    const QString chave = CalcularCampoASBACE(titulo);
    // Kept for ASBACE(), which has no title from which to work the key out again.
    m_asbace = chave;
    // The head is bank 021 and currency 9. With 4 digits of due date factor and 10 of amount, the
    // key has to bring 25 to reach 4 + 4 + 10 + 25 = 43.
    const QString b43 = QStringLiteral("0219") + CalcularFatorVencimento(titulo.Vencimento())
        + valorCodigoBarras(titulo) + chave;
    // Puts the check digit between the first four digits and the remaining 39, then has the whole
    // code verified before it is returned.
    return conferirCodigoBarras(b43.left(4) + CalcularDigitoCodigoBarras(b43) + b43.mid(4));
}

// Fails with the same exception as CalcularDigitoVerificador when the number is not all digits.
QString TZUDaBancoBanestes::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    return titulo.NossoNumero + QLatin1Char('-') + CalcularDigitoVerificador(titulo);
}

QString TZUDaBancoBanestes::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    return cedente().Agencia() + QLatin1Char('/') + cedente().Conta();
}

// A code missing from the table does not stop the reading; it becomes the general "other
// occurrences" type.
TZUDaTipoOcorrencia TZUDaBancoBanestes::CodOcorrenciaToTipo(int codOcorrencia) const
{
    const CodigoTipo* e = porCodigo(kRetorno, codOcorrencia);
    return e ? e->tipo : O::toRetornoOutrasOcorrencias;
}

// Gives two characters, so 6 becomes "06". A type without a row in kRetorno gets 02.
QString TZUDaBancoBanestes::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    const CodigoTipo* e = porTipo(kRetorno, tipo);
    return esquerda(QString::number(e ? e->codigo : 2), 2);
}

// Goes through TipoOcorrenciaToCod, so its fallback applies here too: a type without a row is
// described with the text of code 02.
QString TZUDaBancoBanestes::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    const char* t = textoDe(kTextos, int(platform::longOrZero(TipoOcorrenciaToCod(tipo))));
    return t ? QString::fromUtf8(t) : QString();
}

// The same reason number has a different meaning under another occurrence, so both values are
// needed.
QString TZUDaBancoBanestes::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const
{
    return banestes::motivo(tipo, codMotivo);
}

// Depends on the layout chosen for the remittance: anything other than c240 takes the 400 column
// code. Changing the layout halfway would mix codes of both kinds.
QString TZUDaBancoBanestes::TipoOcorrenciaToCodRemessa(TZUDaTipoOcorrencia tipo) const
{
    const bool c240 = layoutRemessa() == TZUDaLayoutRemessa::c240;
    for (const Comando& c : kComandos)
        if (c.tipo == tipo)
            return QLatin1String(c240 ? c.c240 : c.c400);
    return QStringLiteral("01");
}

// A counter or total added for another kind of collection has to be cleared here too, or its value
// would carry over into the next remittance.
void TZUDaBancoBanestes::zerarContadores()
{
    SequencialRegistro = 0;
    QuantidadeDesconto = QuantidadeSimples = QuantidadeCaucionada = 0;
    TotalCobrancaDesconto = TotalCobrancaSimples = TotalCobrancaCaucionada = platform::Decimal(0);
}

// The base class does its own preparation first, so the counters are at zero when this returns,
// whatever that step did to them.
void TZUDaBancoBanestes::IniciarRemessa()
{
    TZUDaBancoClass::IniciarRemessa();
    zerarContadores();
}

} // namespace kiv::finance::boleto
