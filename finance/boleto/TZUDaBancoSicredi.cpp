/*
 * Builds the texts that identify a Sicredi title and translates the bank's occurrence codes. The
 * prefix, sequence and check digit form the printed number, and the barcode takes its digits from
 * that printed number, so a change to one part reaches the others. Occurrence codes go through
 * constant tables: one list for the CNAB layout in use and a common one behind it. Modulo is a
 * calculator shared by the digit calculations, so each of them starts it again with CalculoPadrao
 * before giving it a text.
 */
#include "TZUDaBancoSicredi.h"

#include "TabelaOcorrencias_p.h"
#include "TextoCnab_p.h"
#include "EZUDaBoleto.h"
#include "TZUDaBanco.h"
#include "TZUDaBoleto.h"

#include <QFileInfo>

#include <span>

namespace kiv::finance::boleto {

namespace {

using finance::boleto::cnab::digitosDe;
using finance::boleto::cnab::esquerda;

using O = TZUDaTipoOcorrencia;
using namespace ocorrencias;

// Codes that CNAB 240 reads in its own way. The same number can mean something else in the other
// layout: 24 is toRetornoRetiradoDeCartorio here and toRetornoEntradaRejeitaCEPIrregular in
// kTipo400.
constexpr CodigoTipo kTipo240[] = {
    {7, O::toRetornoRecebimentoInstrucaoConcederDesconto}, {8, O::toRetornoRecebimentoInstrucaoCancelarDesconto},
    {24, O::toRetornoRetiradoDeCartorio}, {25, O::toRetornoBaixaPorProtesto}, {26, O::toRetornoInstrucaoRejeitada},
    {27, O::toRetornoAlteracaoUsoCedente}, {36, O::toRetornoBaixaRejeitada},
    {51, O::toRetornoTituloDDAReconhecidoPagador}, {52, O::toRetornoTituloDDANaoReconhecidoPagador},
    {91, O::toRetornoIntensaoPagamento},
};
// Code 10 repeats an entry of the common list because the way back, member to code, searches
// kCodComum, which has no 10. Without it here toRetornoBaixadoInstAgencia would find no code under
// CNAB 400.
constexpr CodigoTipo kTipo400[] = {
    {7, O::toRetornoIntensaoPagamento}, {10, O::toRetornoBaixadoInstAgencia}, {15, O::toRetornoLiquidadoEmCartorio},
    {24, O::toRetornoEntradaRejeitaCEPIrregular}, {27, O::toRetornoBaixaRejeitada}, {29, O::toRetornoRejeicaoSacado},
    {32, O::toRetornoInstrucaoRejeitada}, {33, O::toRetornoAlteracaoDadosNovaEntrada},
    {34, O::toRetornoRetiradoDeCartorio}, {35, O::toRetornoAceiteSacado},
};
// Used for reading only. A code added here needs an entry in kCodComum as well if its member is to
// be turned back into a code.
constexpr CodigoTipo kTipoComum[] = {
    {2, O::toRetornoRegistroConfirmado}, {3, O::toRetornoRegistroRecusado}, {6, O::toRetornoLiquidado},
    {9, O::toRetornoBaixadoViaArquivo}, {10, O::toRetornoBaixadoInstAgencia},
    {12, O::toRetornoRecebimentoInstrucaoConcederAbatimento}, {13, O::toRetornoRecebimentoInstrucaoCancelarAbatimento},
    {14, O::toRetornoRecebimentoInstrucaoAlterarVencimento}, {17, O::toRetornoLiquidadoAposBaixaOuNaoRegistro},
    {19, O::toRetornoRecebimentoInstrucaoProtestar}, {20, O::toRetornoRecebimentoInstrucaoSustarProtesto},
    {23, O::toRetornoEntradaEmCartorio}, {28, O::toRetornoDebitoTarifas}, {30, O::toRetornoAlteracaoDadosRejeitados},
    {78, O::toRetornoConfRecPedidoNegativacao}, {79, O::toRetornoConfRecPedidoExclusaoNegativacao},
    {80, O::toRetornoConfEntradaNegativacao}, {81, O::toRetornoEntradaNegativacaoRejeitada},
    {82, O::toRetornoConfExclusaoNegativacao}, {83, O::toRetornoExclusaoNegativacaoRejeitada},
    {84, O::toRetornoExcusaoNegativacaoOutrosMotivos}, {85, O::toRetornoOcorrenciaInfOutrosMotivos},
};
// Member to code: the 240 and 400 lists are those above; the common one differs (09 for both
// write-offs, no 10, no 02).
constexpr CodigoTipo kCodComum[] = {
    {30, O::toRetornoAlteracaoDadosRejeitados}, {9, O::toRetornoBaixado}, {9, O::toRetornoBaixadoViaArquivo},
    {28, O::toRetornoDebitoTarifas}, {23, O::toRetornoEntradaEmCartorio}, {6, O::toRetornoLiquidado},
    {17, O::toRetornoLiquidadoAposBaixaOuNaoRegistro}, {14, O::toRetornoRecebimentoInstrucaoAlterarVencimento},
    {13, O::toRetornoRecebimentoInstrucaoCancelarAbatimento}, {12, O::toRetornoRecebimentoInstrucaoConcederAbatimento},
    {19, O::toRetornoRecebimentoInstrucaoProtestar}, {20, O::toRetornoRecebimentoInstrucaoSustarProtesto},
    {3, O::toRetornoRegistroRecusado}, {78, O::toRetornoConfRecPedidoNegativacao},
    {79, O::toRetornoConfRecPedidoExclusaoNegativacao}, {80, O::toRetornoConfEntradaNegativacao},
    {81, O::toRetornoEntradaNegativacaoRejeitada}, {82, O::toRetornoConfExclusaoNegativacao},
    {83, O::toRetornoExclusaoNegativacaoRejeitada}, {84, O::toRetornoExcusaoNegativacaoOutrosMotivos},
    {85, O::toRetornoOcorrenciaInfOutrosMotivos},
};
// Instruction codes of a remittance, number to member. This is not the inverse of the CNAB 240
// writer's comando: the two protest cancellations are 18 and 19 here and 10 and 11 there.
constexpr CodigoTipo kRemessa[] = {
    {2, O::toRemessaBaixar}, {4, O::toRemessaConcederAbatimento}, {5, O::toRemessaCancelarAbatimento},
    {6, O::toRemessaAlterarVencimento}, {9, O::toRemessaProtestar}, {18, O::toRemessaCancelarInstrucaoProtestoBaixa},
    {19, O::toRemessaCancelarInstrucaoProtesto}, {31, O::toRemessaOutrasOcorrencias},
};

// Holds the same codes as kTipo240; a code added to one needs the other, or its description comes
// out empty. The literals are UTF-8 and are decoded when a description is asked for.
constexpr Texto kTexto240[] = {
    {7, "07-Confirmação do Recebimento da Instrução de desconto"},
    {8, "08-Confirmação do Recebimento do Cancelamento do desconto"},
    {24, "24-Retirada de Cartório e Manutenção em Carteira"},
    {25, "25-Protestado e Baixado"},
    {26, "26-Instrução Rejeitada"},
    {27, "27-Confirmação do Pedido de Alteração de Outros Dados"},
    {36, "36-Baixa Rejeitada"},
    {51, "51-Título Dda Reconhecido Pelo Pagador"},
    {52, "52-Título Dda não Reconhecido Pelo Pagador"},
    {91, "07-Intenção de pagamento"},
};
// Holds the same codes as kTipo400, under the same rule.
constexpr Texto kTexto400[] = {
    {7, "07-Intenção de pagamento"},
    {10, "10-Baixado Conforme Instruções da Cooperativa de Crédito"},
    {15, "15-Liquidação em Cartório"},
    {24, "24-Entrada Rejeitada Por Cep Irregular"},
    {27, "27-Baixa Rejeitada"},
    {29, "29-Rejeição do Pagador"},
    {32, "32-Instrução Rejeitada"},
    {33, "33-Confirmação de Pedido de Alteração de Outros Dados"},
    {34, "34-Retirado de Cartório e Manutenção em Carteira"},
    {35, "35-Aceite do Pagador"},
};
// Keyed by code and not by member, so members that share a code share a text: toRetornoBaixado and
// toRetornoBaixadoViaArquivo both give 09 and the text "09-Baixa".
constexpr Texto kTextoComum[] = {
    {2, "02-Entrada Confirmada"},
    {3, "03-Entrada Rejeitada"},
    {6, "06-Liquidação"},
    {9, "09-Baixa"},
    {12, "12-Confirmação do Recebimento Instrução de Abatimento"},
    {13, "13-Confirmação do Recebimento Instrução de Cancelamento Abatimento"},
    {14, "14-Confirmação do Recebimento Instrução Alteração de Vencimento"},
    {17, "17-Liquidação após Baixa ou Liquidação Título não Registrado"},
    {19, "19-Confirmação do Recebimento Instrução de Protesto"},
    {20, "20-Confirmação do Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {23, "23-Entrada de Título em Cartório"},
    {28, "28-Débito de Tarifas Custas"},
    {30, "30-Alteração Rejeitada"},
    {78, "78-Confirmação de Recebimento de Pedido de Negativação"},
    {79, "79-Confirmação de Recebimento de Pedido Exclusão de Negativação"},
    {80, "80-Confirmação de Entrada de Negativação"},
    {81, "81-Entrada de Negativação Rejeitada"},
    {82, "82-Confirmação de Exclusão de Negativação"},
    {83, "83-Exclusão de Negativação Rejeitada"},
    {84, "84-Exclusão de Negativação por Outros Motivos"},
    {85, "85-Ocorrência Informacional por Outros Motivos"},
};

} // namespace

// Fills the constants the base class works with. TamanhoMaximoNossoNum counts the sequence alone,
// without prefix or check digit. LerRetorno240 raises it while it reads and then sets the literal
// 5 again, so a new length must be changed in both places.
TZUDaBancoSicredi::TZUDaBancoSicredi(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Digito = 10;
    Nome = QStringLiteral("Sicredi");
    Numero = 748;
    TamanhoMaximoNossoNum = 5;
    TamanhoAgencia = 4;
    TamanhoConta = 5;
    TamanhoCarteira = 1;
    CodigosMoraAceitos = QStringLiteral("ABC0123");
    CodigosGeracaoAceitos = QStringLiteral("023456789");
    LayoutVersaoArquivo = 81;
    LayoutVersaoLote = 40;
}

QString TZUDaBancoSicredi::GetLocalPagamento() const
{
    return QStringLiteral("Pagável preferencialmente nas cooperativas de crédito do %1").arg(Nome);
}

// The post is kept in the agency digit field. One ASCII letter anywhere in it means there is no
// numeric post and gives "00"; any other text, even an empty one, is returned as it stands, and
// the callers here pad it to two digits.
QString TZUDaBancoSicredi::DefinePosto(const TZUDaCedente& cedente) const
{
    for (const QChar c : cedente.AgenciaDigito)
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            return QStringLiteral("00");
    return cedente.AgenciaDigito;
}

// Two digits of the document's year and the generation code: a 2024 title with code 2 gives "242".
// An invalid document date adds nothing, which leaves the prefix two characters short.
QString TZUDaBancoSicredi::prefixo(const TZUDaTitulo& titulo) const
{
    // A three-character code already fills the whole prefix, so the year is not put before it when
    // the bank issues.
    if (cedente().ResponEmissao == TZUDaResponEmissao::tbBancoEmite && titulo.CodigoGeracao.size() == 3)
        return titulo.CodigoGeracao;
    return titulo.DataDocumento.toString(QStringLiteral("yy")) + titulo.CodigoGeracao;
}

QString TZUDaBancoSicredi::sequencia(const TZUDaTitulo& titulo) const
{
    // The title's setter pads the number to five; pad here as well so the digit text is always whole.
    return esquerda(titulo.NossoNumero.right(5), 5);
}

// Runs Modulo over agency, post, beneficiary, prefix and sequence. The weights go by position, so
// the order of the pieces and their zero padding are part of the result: "7" and "07" as a post do
// not give the same text.
QString TZUDaBancoSicredi::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    Modulo.CalculoPadrao();
    Modulo.Documento = c.Agencia() + esquerda(digitosDe(DefinePosto(c)), 2) + esquerda(c.CodigoCedente, 5)
        + prefixo(titulo) + sequencia(titulo);
    Modulo.Calcular();
    const int d = Modulo.DigitoFinal();
    // The number has room for one digit, so a result of 10 or more is written as 0.
    return d > 9 ? QStringLiteral("0") : QString::number(d);
}

// For year 24, generation code 2 and sequence 00001 this gives "24/200001-" and then the check
// digit. The barcode and segment P strip the separators from this text, so its nine digits must
// stay in this order.
QString TZUDaBancoSicredi::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    const QString nn = titulo.NossoNumero.trimmed();
    // When the bank issues, a blank or all-zero number means that none has been given yet, so the
    // field stays empty instead of showing a digit worked out from zeros.
    if (cedente().ResponEmissao == TZUDaResponEmissao::tbBancoEmite && (nn.isEmpty() || nn == QLatin1String("00000")))
        return {};
    const QString p = prefixo(titulo);
    return p.left(2) + QLatin1Char('/') + p.mid(2) + sequencia(titulo) + QLatin1Char('-') + CalcularDigitoVerificador(titulo);
}

// Agency "0165", digit field "2" and beneficiary "623" print as "0165.02.00623".
QString TZUDaBancoSicredi::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    return c.Agencia() + QLatin1Char('.') + esquerda(digitosDe(c.AgenciaDigito), 2) + QLatin1Char('.')
        + esquerda(c.CodigoCedente, 5);
}

// The free field is 24 digits and its own check digit. With bank and currency (4), due date factor
// (4) and value (10) that makes 43 digits, and the general digit put in at the fifth place
// completes the 44. An empty printed number would leave the free field nine digits short, so the
// title needs its number first.
QString TZUDaBancoSicredi::MontarCodigoBarras(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    const QString modalidade = c.Modalidade.trimmed();
    // Widths are 1 for the modality ("1" when blank), 1 fixed, 9 for the number, 4 for the agency,
    // 2 for the post, 5 for the beneficiary and 2 fixed.
    QString livre = (modalidade.isEmpty() ? QStringLiteral("1") : modalidade.left(1)) + QLatin1Char('1')
        + digitosDe(MontarCampoNossoNumero(titulo)) + esquerda(digitosDe(c.Agencia()), 4)
        + esquerda(digitosDe(DefinePosto(c)), 2) + esquerda(digitosDe(c.CodigoCedente), 5) + QStringLiteral("10");
    // Must come after the free field is joined: MontarCampoNossoNumero runs the same Modulo for
    // the number's digit and would overwrite these settings.
    Modulo.CalculoPadrao();
    Modulo.MultiplicadorFinal = 9;
    Modulo.Documento = livre;
    Modulo.Calcular();
    livre += QString::number(Modulo.DigitoFinal());
    const QString codigo = QStringLiteral("7489") + CalcularFatorVencimento(titulo.Vencimento()) + valorCodigoBarras(titulo) + livre;
    // The general digit is worked out over the 43 digits without it and then inserted after the
    // first four.
    return conferirCodigoBarras(codigo.left(4) + CalcularDigitoCodigoBarras(codigo) + codigo.mid(4));
}

// CNAB 240 uses the base class's codes. In any other layout the three percentage kinds give B, and
// the rest, "no discount" included, give A.
QString TZUDaBancoSicredi::TipoDescontoToString(TZUDaTipoDesconto value) const
{
    if (layoutRemessa() == TZUDaLayoutRemessa::c240)
        return TZUDaBancoClass::TipoDescontoToString(value);
    switch (value) {
    case TZUDaTipoDesconto::tdPercentualAteDataInformada:
    case TZUDaTipoDesconto::tdPercentualSobreValorNominalDiaCorrido:
    case TZUDaTipoDesconto::tdPercentualSobreValorNominalDiaUtil: return QStringLiteral("B");
    default: return QStringLiteral("A");
    }
}

// A is a fixed amount and B a percentage. A title without a fine also gives B, since A needs a
// value above zero.
QString TZUDaBancoSicredi::DefineTipoMulta(const TZUDaTitulo& titulo) const
{
    return titulo.PercentualMulta > 0 && titulo.MultaValorFixo ? QStringLiteral("A") : QStringLiteral("B");
}

// The title's own code wins when it comes to A or B; otherwise CodigoMoraJuros decides, with A for
// the kinds not listed.
QString TZUDaBancoSicredi::DefineTipoJuros(const TZUDaTitulo& titulo) const
{
    const QString& c = titulo.CodigoMora;
    QString candidato = c;
    // "1" and "2" become A and B through 64 plus the digit, 65 being the character A. The test is
    // for a substring, so "12" gets in too, turns into L and then fails the letter test below.
    if (!c.isEmpty() && QStringLiteral("12").contains(c))
        candidato = QChar(64 + c.toInt());
    if (!candidato.isEmpty() && QStringLiteral("AB").contains(candidato))
        return candidato;
    switch (titulo.CodigoMoraJuros) {
    case TZUDaCodigoJuros::cjTaxaMensal: return QStringLiteral("C");
    case TZUDaCodigoJuros::cjTaxaDiaria: return QStringLiteral("B");
    default: return QStringLiteral("A");
    }
}

// Monthly figures are spread over a 30-day month: 3.00 a month gives 0.10 a day. A monthly rate is
// divided the same way and stays a rate, as it is not applied to the title's value here. Kinds not
// listed are returned unchanged.
platform::Decimal TZUDaBancoSicredi::CalcularJurosDia(const TZUDaTitulo& titulo) const
{
    switch (titulo.CodigoMoraJuros) {
    case TZUDaCodigoJuros::cjTaxaMensal:
    case TZUDaCodigoJuros::cjValorMensal: return titulo.ValorMoraJuros / platform::Decimal(30);
    case TZUDaCodigoJuros::cjIsento: return platform::Decimal();
    default: return titulo.ValorMoraJuros;
    }
}

// PercentualMulta holds an amount or a percentage, and MultaValorFixo tells which. On a title of
// 500.00 a 2 means 2.00 when fixed and 10.00 when not.
platform::Decimal TZUDaBancoSicredi::CalcularValorMulta(const TZUDaTitulo& titulo) const
{
    if (titulo.MultaValorFixo)
        return titulo.PercentualMulta;
    return titulo.PercentualMulta / platform::Decimal(100) * titulo.ValorDocumento();
}

// The way back from CalcularValorMulta: a fixed 10.00 on a title of 500.00 is 2 percent. A title
// without a positive value gives zero, which avoids a division by zero.
platform::Decimal TZUDaBancoSicredi::CalcularPercentualMulta(const TZUDaTitulo& titulo) const
{
    if (!titulo.MultaValorFixo)
        return titulo.PercentualMulta;
    const platform::Decimal valor = titulo.ValorDocumento();
    return valor > 0 ? titulo.PercentualMulta / valor * platform::Decimal(100) : platform::Decimal();
}

// Gives a date only for a positive discount of a kind that runs up to a date. Callers write months
// as mm, which Qt would read as minutes, so "ddmmyyyy" becomes "ddMMyyyy" before use.
QString TZUDaBancoSicredi::DefineDataDesconto(const TZUDaTitulo& titulo, const QString& formato) const
{
    const bool ateData = titulo.TipoDesconto == TZUDaTipoDesconto::tdValorFixoAteDataInformada
        || titulo.TipoDesconto == TZUDaTipoDesconto::tdPercentualAteDataInformada;
    if (titulo.ValorDesconto > platform::Decimal(0) && titulo.DataDesconto.isValid() && ateData)
        return titulo.DataDesconto.toString(QString(formato).replace(QLatin1Char('m'), QLatin1Char('M')));
    // One zero for each character of the format keeps the field's width, eight for "ddmmyyyy".
    return QString(formato.size(), QLatin1Char('0'));
}

// The length follows TamanhoMaximoNossoNum as it stands at the call. At the 9 set during
// LerRetorno240 it cuts nine characters, or eight when the check digit is to be left out.
QString TZUDaBancoSicredi::DefineNossoNumeroRetorno(const QString& linha) const
{
    const int tamanho = boleto().LerNossoNumeroCompleto ? TamanhoMaximoNossoNum : TamanhoMaximoNossoNum - 1;
    // The position counts from one and mid from zero. The lower bound matters because mid takes a
    // negative length as "up to the end of the line".
    return linha.mid(DefinePosicaoNossoNumeroRetorno() - 1, std::max(tamanho, 0));
}

// A name set by the caller is used as it is, even if the file exists. Otherwise the name is the
// beneficiary in five digits, one character for the month and the day: "00623" on 5 October gives
// "00623O05.crm". A name is only looked up and not reserved, so write the file before asking for
// the next one.
QString TZUDaBancoSicredi::CalcularNomeArquivoRemessa() const
{
    const TZUDaBoleto& b = boleto();
    if (!b.NomeArqRemessa.isEmpty())
        return b.DirArqRemessa + QLatin1Char('/') + b.NomeArqRemessa;
    const QDate hoje = b.Relogio().date();
    static const char kMeses[] = "123456789OND";
    const QString base = b.DirArqRemessa + QLatin1Char('/') + esquerda(b.Cedente().CodigoCedente.left(5), 5)
        + QLatin1Char(kMeses[hoje.month() - 1]) + hoje.toString(QStringLiteral("dd"));
    QString nome = base + QStringLiteral(".crm");
    // Three characters of extension give 999 more names; past them the day is full.
    for (int n = 1; QFileInfo::exists(nome); ++n) {
        if (n > 999)
            throw EZUDaBoleto(QStringLiteral("Todos os nomes de arquivo de remessa do dia já existem em %1").arg(b.DirArqRemessa));
        // The prefix shrinks as the counter grows, to hold the extension at three characters: .rm1
        // to .rm9, .m10 to .m99, .100 to .999.
        nome = base + (n <= 9 ? QStringLiteral(".rm") : n <= 99 ? QStringLiteral(".m") : QStringLiteral(".")) + QString::number(n);
    }
    return nome;
}

// The answer depends on the layout set at the time of the call: code 7 is a discount instruction
// under CNAB 240 and a payment intention under CNAB 400. Set the layout before reading a return
// file.
TZUDaTipoOcorrencia TZUDaBancoSicredi::CodOcorrenciaToTipo(int codOcorrencia) const
{
    return tipoRetorno(layoutRemessa() == TZUDaLayoutRemessa::c240 ? std::span<const CodigoTipo>(kTipo240) : kTipo400, kTipoComum,
                       codOcorrencia);
}

QString TZUDaBancoSicredi::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    // The explicit span gives both arms one type, so the two lists may differ in length.
    const auto doLayout = layoutRemessa() == TZUDaLayoutRemessa::c240 ? std::span<const CodigoTipo>(kTipo240) : kTipo400;
    return esquerda(QString::number(codigoDoTipo(doLayout, kCodComum, tipo)), 2);
}

TZUDaTipoOcorrencia TZUDaBancoSicredi::CodOcorrenciaToTipoRemessa(int codOcorrencia) const
{
    return tipoRemessa(kRemessa, codOcorrencia);
}

// Goes from member to code and from code to text, trying the layout's table before the common one.
// A code without a text gives an empty string.
QString TZUDaBancoSicredi::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    const int codigo = TipoOcorrenciaToCod(tipo).toInt();
    const char* t = layoutRemessa() == TZUDaLayoutRemessa::c240 ? textoDe(kTexto240, codigo) : textoDe(kTexto400, codigo);
    if (!t)
        t = textoDe(kTextoComum, codigo);
    return t ? QString::fromUtf8(t) : QString();
}

QString TZUDaBancoSicredi::CompOcorrenciaOutrosDadosToCodigo(TZUDaComplementoOcorrenciaOutrosDados comp) const
{
    using C = TZUDaComplementoOcorrenciaOutrosDados;
    // There is no default label, so a compiler can warn when a member is added to the enum. A
    // value outside it gives a blank, which still fills the one-character field.
    switch (comp) {
    case C::TCompDesconto: return QStringLiteral("A");
    case C::TCompJurosDia: return QStringLiteral("B");
    case C::TCompDescontoDiasAntecipacao: return QStringLiteral("C");
    case C::TCompDataLimiteDesconto: return QStringLiteral("D");
    case C::TCompCancelaProtestoAutomatico: return QStringLiteral("E");
    case C::TCompCarteiraCobranca: return QStringLiteral("F");
    case C::TCompCancelaNegativacaoAutomatica: return QStringLiteral("G");
    }
    return QStringLiteral(" ");
}

QString TZUDaBancoSicredi::CompOcorrenciaOutrosDadosToDescricao(TZUDaComplementoOcorrenciaOutrosDados comp) const
{
    using C = TZUDaComplementoOcorrenciaOutrosDados;
    switch (comp) {
    case C::TCompDesconto: return QStringLiteral("Desconto");
    case C::TCompJurosDia: return QStringLiteral("Juros por dia");
    case C::TCompDescontoDiasAntecipacao: return QStringLiteral("Desconto por dia de antecipação ");
    case C::TCompDataLimiteDesconto: return QStringLiteral("Data limite para concessão de desconto");
    case C::TCompCancelaProtestoAutomatico: return QStringLiteral("Cancelamento de protesto automático ");
    case C::TCompCarteiraCobranca: return QStringLiteral("Carteira de cobrança");
    case C::TCompCancelaNegativacaoAutomatica: return QStringLiteral("Cancelamento de negativação automática");
    }
    return {};
}

} // namespace kiv::finance::boleto
