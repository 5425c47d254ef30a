/*
 * Supplies the bank's own rules for a boleto: its number with check digit, the barcode's free
 * field, and the translation between occurrence codes and the program's types. For a barcode, the
 * title's number is cut to eight digits, gets its digit, and joins account, agency and bank in a
 * key that the base class places in the bars; the last 25 characters are then kept for printing.
 * That kept key and the modulo calculator change inside const methods, so the printed key belongs
 * to the last barcode built. Input that would yield a different number or account is refused with
 * an exception. Occurrence lookups depend on the layout in use.
 */
#include "TZUDaBancoBanese.h"

#include "ChaveAsbace.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <algorithm>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using O = TZUDaTipoOcorrencia;

// One row serves the three lookups: code to type, type to code, and code to text. The text is
// UTF-8 and must be read as such, or its accents are lost.
struct Ocorrencia {
    int codigo;
    TZUDaTipoOcorrencia tipo;
    const char* texto;
    bool so240; // known to the bank's 240 return only
};

// Searched from the top with the first match winning, so a second row with the same code or type
// would never be reached. Keep both unique when adding a row, and set the last column if the code
// belongs to the 240 return alone.
constexpr Ocorrencia kOcorrencias[] = {
    {2, O::toRetornoRegistroConfirmado, "02-Entrada Confirmada", false},
    {3, O::toRetornoRegistroRecusado, "03-Entrada Rejeitada", false},
    {4, O::toRetornoTransferenciaCarteiraEntrada, "04-Transferência de Carteira - Entrada", false},
    {5, O::toRetornoTransferenciaCarteiraBaixa, "05-Transferencia Carteira - Baixa", false},
    {6, O::toRetornoLiquidado, "06-Liquidação", false},
    {7, O::toRetornoRecebimentoInstrucaoConcederDesconto, "07-Confirmação do Recebimento da Instrução de Desconto", false},
    {8, O::toRetornoRecebimentoInstrucaoCancelarDesconto, "08-Confirmação do Recebimento do Cancelamento do Desconto", false},
    {9, O::toRetornoBaixado, "09-Baixa", false},
    {11, O::toRetornoTituloEmSer, "11-Título em Carteira(Em Ser)", false},
    {12, O::toRetornoAbatimentoConcedido, "12-Confirmação do Recebimento de Instruções de Abatimento", false},
    {13, O::toRetornoAbatimentoCancelado, "13-Confirmação do Recebimento de Instrução de Cancelamento de Abatimento", false},
    {14, O::toRetornoVencimentoAlterado, "14-Confirmação do Recebimento de Instrução de Alteração de Vencimento", false},
    {17, O::toRetornoLiquidadoAposBaixaOuNaoRegistro, "17-Liquidação após Baixa ou Liquidação de Título não Registrado", false},
    {19, O::toRetornoRecebimentoInstrucaoProtestar, "19-Confirmação de Recebimento de Instrução de Protesto", false},
    {20, O::toRetornoRecebimentoInstrucaoSustarProtesto,
     "20-Confirmação de Recebimento de Instrução de Sustação/Cancelamento de Protesto", false},
    {21, O::toRetornoSegundaViaInstrumentoProtesto, "21-Solicitação de Segunda Via de Instrumento de Protesto", false},
    {22, O::toRetornoSegundaViaInstrumentoProtestoCartorio, "22-Segunda Via de Instrumento de Protesto Emitida pelo Cartório", false},
    {23, O::toRetornoEncaminhadoACartorio, "23-Remessa a Cartório", false},
    {24, O::toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, "24-Retirada de Cartório e Manutenção em Carteira", false},
    {25, O::toRetornoBaixaPorProtesto, "25-Protestado e Baixado", false},
    {26, O::toRetornoInstrucaoRejeitada, "26-Instrução Rejeitada", false},
    {27, O::toRetornoDadosAlterados, "27-Confirmação do Pedido de Alteração Outros Dados", false},
    {28, O::toRetornoDebitoTarifas, "28-Débito de Tarifas/Custas", false},
    {29, O::toRetornoOcorrenciasDoSacado, "29-Ocorrência do Sacado", true},
    {30, O::toRetornoAlteracaoDadosRejeitados, "30-Alteração de Outros Dados Rejeitada", false},
    {33, O::toRetornoAcertoDadosRateioCredito, "33-Confirmação da Alteração dos Dados do Rateio de Crédito", true},
    {34, O::toRetornoCancelamentoDadosRateio, "34-Confirmação do Cancelamento dos Dados do Rateio de Crédito", true},
    {35, O::toRetornoDesagendamentoDebitoAutomatico, "35-Confirmação do Cancelamento do Débito Automático Agendado", true},
    {40, O::toRetornoAlteracaoSeuNumero, "40-Confirmação da Alteração do Número do Título Dado pelo Cedente", false},
    {42, O::toRetornoRecebimentoInstrucaoAlterarDados, "42-Confirmação da Alteração dos Dados do Sacado", false},
    {43, O::toRetornoAlterarSacadorAvalista, "43-Confirmação da Alteração dos Dados do Sacador Avalista", false},
    {51, O::toRetornoTituloDDAReconhecidoPagador, "51-Título DDA Reconhecido pelo Sacado", false},
    {52, O::toRetornoTituloDDANaoReconhecidoPagador, "52-Título DDA Não Reconhecido pelo Sacado", false},
    {53, O::toRetornoTituloDDARecusadoCIP, "53-Título DDA Recusado pela CIP", false},
    {98, O::toRetornoProtestado, "98-Instrução de Protesto Processada", false},
    {99, O::toRetornoRemessaRejeitada, "99-Remessa Rejeitada", false},
};

// Movement codes for outgoing files. An instruction missing from this list is sent as 01, by
// codigoMovimento.
constexpr ocorrencias::CodigoTipo kMovimentos[] = {
    {2, O::toRemessaBaixar},
    {4, O::toRemessaConcederAbatimento},
    {5, O::toRemessaCancelarAbatimento},
    {6, O::toRemessaAlterarVencimento},
    {8, O::toRemessaAlterarNumeroControle},
    {9, O::toRemessaProtestar},
    {18, O::toRemessaCancelarInstrucaoProtesto},
    {20, O::toRemessaCancelarInstrucaoProtestoBaixa},
    {31, O::toRemessaOutrasOcorrencias},
};

// Names for the channel that the return gives with a settlement. The codes run from 2 to 8; others
// have no text.
constexpr ocorrencias::Texto kCanais[] = {
    {2, "Casa Lotérica"},           {3, "Agências CAIXA"},          {4, "Compensação Eletrônica"},
    {5, "Compensação Convencional"}, {6, "Internet Banking"},       {7, "Correspondente Bancário"},
    {8, "Em Cartório"},
};

// Accepts ASCII digits alone, not those of other scripts. An empty text passes, so callers that
// need a value must test for that themselves.
bool soDigitos(const QString& s)
{
    return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The eight digits the bank keeps of the number: a ninth significant one would be dropped
// from the digit, the key and the files alike.
QString oitoDigitos(const QString& nossoNumero)
{
    // Blanks around the number are dropped before any test, while the error messages quote it as
    // it was given.
    const QString n = nossoNumero.trimmed();
    if (n.isEmpty() || !soDigitos(n))
        throw EZUDaBoleto(QStringLiteral("Nosso número \"%1\" deve ter só dígitos").arg(nossoNumero));
    // Extra characters in front are tolerated when they are zeros. Thus 000012345678 gives
    // 12345678, while 912345678 is refused because its 9 would vanish.
    if (n.size() > 8 && n.left(n.size() - 8).count(QLatin1Char('0')) != n.size() - 8)
        throw EZUDaBoleto(QStringLiteral("Nosso número \"%1\" tem mais de 8 dígitos").arg(nossoNumero));
    // Shorter numbers get zeros on the left: 123 becomes 00000123.
    return esquerda(n.right(8), 8);
}

} // namespace

namespace banese {
// The reason tables, by occurrence (TZUDaBancoBaneseMotivos.cpp).
QString motivo(TZUDaTipoOcorrencia tipo, int codigo);
} // namespace banese

TZUDaBancoBanese::TZUDaBancoBanese(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Digito = 7;
    Nome = QStringLiteral("Banese");
    Numero = 47;
    // The most characters a number read from a return may keep before it is stored. It is one more
    // than the eight that oitoDigitos works with, so a number of nine needs a leading zero to get
    // a digit or a barcode.
    TamanhoMaximoNossoNum = 9;
    TamanhoAgencia = 2;
    TamanhoConta = 9;
    TamanhoCarteira = 2;
}

// Groups the stored key for print. Nothing is computed here: call MontarCodigoBarras for the title
// first, since CalcularCampoASBACE alone does not store its result.
QString TZUDaBancoBanese::ASBACE() const { return asbace::agrupada(m_asbace); }

// The digit covers eleven positions, three of agency and eight of number. Agency 014 with number
// 123 is calculated over 01400000123.
QString TZUDaBancoBanese::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    const QString agencia = cedente().Agencia().trimmed();
    if (!soDigitos(agencia))
        throw EZUDaBoleto(QStringLiteral("Agência \"%1\" deve ter só dígitos").arg(agencia));
    // The calculator is shared by the object, so its standard settings are restored before each
    // use. The document must be set before Calcular, and the digit read after it.
    Modulo.CalculoPadrao();
    Modulo.Documento = exato(agencia, 3, "Agência") + oitoDigitos(titulo.NossoNumero);
    Modulo.Calcular();
    return QString::number(Modulo.DigitoFinal());
}

// Eight digits plus the check digit, used in print, in the ASBACE key and in segment P of the 240
// file. A change of format here reaches all three.
QString TZUDaBancoBanese::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    return oitoDigitos(titulo.NossoNumero) + CalcularDigitoVerificador(titulo);
}

QString TZUDaBancoBanese::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    // For print alone; the key prepares the account separately and more strictly. Agency 14,
    // account 12345 and digit 6 give 14/000123456.
    return c.Agencia() + QLatin1Char('/') + esquerda(platform::wholeNumberText(c.Conta()), 8) + c.ContaDigito;
}

// Builds the free field. A two-digit agency, nine positions of account with digit, nine of number
// with digit and three of bank make 23, and the key's two digits bring it to the 25 that
// MontarCodigoBarras cuts from the barcode.
QString TZUDaBancoBanese::CalcularCampoASBACE(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    const QString conta = c.Conta().trimmed();
    // An account that is no number, or longer than the key holds, would send the payment elsewhere.
    if (conta.isEmpty() || !soDigitos(conta))
        throw EZUDaBoleto(QStringLiteral("Conta \"%1\" deve ter só dígitos").arg(c.Conta()));
    // The round trip through a number drops leading zeros, so an account stored as 0000012345 is
    // measured by its five real digits against the eight available.
    const QString contaEDigito = exato(QString::number(conta.toLongLong()), 8, "Conta") + exato(c.ContaDigito.trimmed(), 1, "Dígito da conta");
    return asbace::chave(c.Agencia().trimmed() + contaEDigito + MontarCampoNossoNumero(titulo) + esquerda(QString::number(Numero), 3));
}

QString TZUDaBancoBanese::DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const { return CalcularCampoASBACE(titulo); }

QString TZUDaBancoBanese::MontarCodigoBarras(const TZUDaTitulo& titulo) const
{
    const QString barras = TZUDaBancoClass::MontarCodigoBarras(titulo);
    // The free field is the tail of the 44 digits, so the key is cut from there. Each call
    // replaces the stored key, which is why ASBACE should be read right after its own title's
    // barcode.
    m_asbace = barras.right(25);
    return barras;
}

TZUDaTipoOcorrencia TZUDaBancoBanese::CodOcorrenciaToTipo(int codOcorrencia) const
{
    // The layout decides whether the rows marked for 240 count. Code 29 is an occurrence of the
    // payer in a 240 setup and falls under other occurrences in any other.
    const bool c240 = layoutRemessa() == TZUDaLayoutRemessa::c240;
    for (const Ocorrencia& o : kOcorrencias)
        if (o.codigo == codOcorrencia && (c240 || !o.so240))
            return o.tipo;
    return O::toRetornoOutrasOcorrencias;
}

QString TZUDaBancoBanese::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    const bool c240 = layoutRemessa() == TZUDaLayoutRemessa::c240;
    // Same filter as the reverse lookup, so both directions agree for a given layout. The code
    // comes back with two digits: 9 as 09.
    for (const Ocorrencia& o : kOcorrencias)
        if (o.tipo == tipo && (c240 || !o.so240))
            return esquerda(QString::number(o.codigo), 2);
    return QStringLiteral("02");
}

QString TZUDaBancoBanese::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    // Goes through the code instead of searching by type, so the layout filter is applied there.
    // The search below can then ignore the 240 mark.
    const int codigo = int(platform::longOrZero(TipoOcorrenciaToCod(tipo)));
    for (const Ocorrencia& o : kOcorrencias)
        if (o.codigo == codigo)
            return QString::fromUtf8(o.texto);
    return {};
}

QString TZUDaBancoBanese::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const
{
    return banese::motivo(tipo, codMotivo);
}

QString TZUDaBancoBanese::CodigoLiquidacao_Descricao(int codLiquidacao)
{
    // A code outside the table comes back as a null pointer, which must not reach the conversion;
    // the result is then an empty text. Code 6 gives Internet Banking.
    const char* t = ocorrencias::textoDe(kCanais, codLiquidacao);
    return t ? QString::fromUtf8(t) : QString();
}

QString TZUDaBancoBanese::codigoMovimento(TZUDaTipoOcorrencia tipo)
{
    // A null result means the instruction has no row, and 1 takes its place. Protesting thus gives
    // 09, and a plain registration 01.
    const ocorrencias::CodigoTipo* e = ocorrencias::porTipo(kMovimentos, tipo);
    return esquerda(QString::number(e ? e->codigo : 1), 2);
}

} // namespace kiv::finance::boleto
