/*
 * Turns a title's data into the bank's printed fields, barcode free field and file codes, and
 * turns the codes of a return back into kinds, texts and reasons. Many answers depend on the
 * layout, 240 or 400, which is asked again at each call, so one code can mean two things.
 * Occurrences are looked up in constant tables, one for each layout and one common to both, and a
 * description is reached by going from kind to code and from code to text. The constructor sets
 * the bank's constants; the other methods here leave the object unchanged.
 */
#include "TZUDaBancoSantander.h"

#include "TipoDocumentoCnab_p.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBanco.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <span>

namespace kiv::finance::boleto {

namespace santander {
// The reason tables (TZUDaBancoSantanderMotivos.cpp).
QString motivo240(TZUDaTipoOcorrencia tipo, int codigo);
// Takes no kind: a 400 reason is found by its code alone, while the 240 lookup above needs the
// kind of occurrence too.
QString motivo400(int codigo);
} // namespace santander

namespace {

using namespace cnab;
using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;

// The DDA answers are 51 to 53 in both layouts, the codes FEBRABAN gives them; their
// descriptions are kept under the same codes, so they are found. A 240 return may still bring
// them as 35 to 37, read as the same answers.
constexpr CodigoTipo kTipo240[] = {
    {17, O::toRetornoLiquidadoAposBaixaOuNaoRegistro}, {24, O::toRetornoRetiradoDeCartorio},
    {25, O::toRetornoBaixaPorProtesto}, {26, O::toRetornoInstrucaoRejeitada},
    {51, O::toRetornoTituloDDAReconhecidoPagador}, {52, O::toRetornoTituloDDANaoReconhecidoPagador},
    {53, O::toRetornoTituloDDARecusadoCIP}, {35, O::toRetornoTituloDDAReconhecidoPagador},
    {36, O::toRetornoTituloDDANaoReconhecidoPagador}, {37, O::toRetornoTituloDDARecusadoCIP},
    {61, O::toRetornoConfirmacaoAlteracaoValorNominal},
    {91, O::toRetornoConfirmacaoAlteracaoValorMinimoOuPercentual},
    {92, O::toRetornoConfirmacaoAlteracaoValorMaximoOuPercentual},
};
// Codes 17, 24, 25 and 26 mean something else here than in kTipo240, and the changes of minimum
// and maximum value are 62 and 63 instead of 91 and 92. A code moved to the common table would
// lose that difference.
constexpr CodigoTipo kTipo400[] = {
    {17, O::toRetornoLiquidadoEmCartorio}, {24, O::toRetornoCustasCartorio},
    {25, O::toRetornoRecebimentoInstrucaoProtestar}, {26, O::toRetornoRecebimentoInstrucaoSustarProtesto},
    {51, O::toRetornoTituloDDAReconhecidoPagador}, {52, O::toRetornoTituloDDANaoReconhecidoPagador},
    {53, O::toRetornoTituloDDARecusadoCIP}, {61, O::toRetornoConfirmacaoAlteracaoValorNominal},
    {62, O::toRetornoConfirmacaoAlteracaoValorMinimoOuPercentual},
    {63, O::toRetornoConfirmacaoAlteracaoValorMaximoOuPercentual},
};
// No code here is repeated in the two tables above, so a code has one meaning per layout. Kinds
// can repeat: in 240 both 22 and 24 give toRetornoRetiradoDeCartorio, so going from kind back to
// code cannot restore both.
constexpr CodigoTipo kTipoComum[] = {
    {1, O::toRetornoTituloNaoExiste}, {2, O::toRetornoRegistroConfirmado}, {3, O::toRetornoRegistroRecusado},
    {4, O::toRetornoTransferenciaCarteiraEntrada}, {5, O::toRetornoTransferenciaCarteiraBaixa},
    {6, O::toRetornoLiquidado}, {7, O::toRetornoLiquidadoPorConta}, {8, O::toRetornoLiquidadoSaldoRestante},
    {9, O::toRetornoBaixaAutomatica}, {10, O::toRetornoBaixadoInstAgencia}, {11, O::toRetornoTituloEmSer},
    {12, O::toRetornoAbatimentoConcedido}, {13, O::toRetornoAbatimentoCancelado}, {14, O::toRetornoVencimentoAlterado},
    {15, O::toRetornoProtestado}, {16, O::toRetornoTituloJaBaixado}, {19, O::toRetornoRecebimentoInstrucaoProtestar},
    {20, O::toRetornoRecebimentoInstrucaoSustarProtesto}, {21, O::toRetornoEncaminhadoACartorio},
    {22, O::toRetornoRetiradoDeCartorio}, {23, O::toRetornoEntradaEmCartorio}, {27, O::toRetornoAlteracaoUsoCedente},
    {28, O::toRetornoDebitoTarifas}, {29, O::toRetornoOcorrenciasDoSacado}, {30, O::toRetornoAlteracaoDadosRejeitados},
    {32, O::toRetornoIOFInvalido}, {38, O::toRetornoRecebimentoInstrucaoNaoProtestar},
};
// Reading a command does not depend on the layout, so all the pairs are in one table. Writing
// does, and there the same pairs are split between kComando240 and kComandoComum; a new command
// has to be added on both sides.
constexpr CodigoTipo kRemessa[] = {
    {2, O::toRemessaBaixar}, {4, O::toRemessaConcederAbatimento}, {5, O::toRemessaCancelarAbatimento},
    {6, O::toRemessaAlterarVencimento}, {7, O::toRemessaAlterarControleParticipante},
    {8, O::toRemessaAlterarNumeroControle}, {9, O::toRemessaProtestar}, {10, O::toRemessaConcederDesconto},
    {11, O::toRemessaCancelarDesconto}, {18, O::toRemessaCancelarInstrucaoProtesto}, {31, O::toRemessaAlterarOutrosDados},
    {47, O::toRemessaAlteracaoValorNominal}, {48, O::toRemessaAlterarValorMinimo}, {49, O::toRemessaAlterarValorMaximo},
    {98, O::toRemessaNaoProtestar},
};
// The 240 and 400 movement codes differ only in these; every other kind is the common code.
constexpr CodigoTipo kComando240[] = {
    {10, O::toRemessaConcederDesconto}, {11, O::toRemessaCancelarDesconto}, {31, O::toRemessaAlterarOutrosDados},
};
// A kind found neither here nor, in 240, in the table above is written as "01" by
// TipoOcorrenciaToCodRemessa.
constexpr CodigoTipo kComandoComum[] = {
    {2, O::toRemessaBaixar}, {4, O::toRemessaConcederAbatimento}, {5, O::toRemessaCancelarAbatimento},
    {6, O::toRemessaAlterarVencimento}, {7, O::toRemessaAlterarControleParticipante},
    {8, O::toRemessaAlterarNumeroControle}, {9, O::toRemessaProtestar}, {18, O::toRemessaCancelarInstrucaoProtesto},
    {47, O::toRemessaAlteracaoValorNominal}, {48, O::toRemessaAlterarValorMinimo}, {49, O::toRemessaAlterarValorMaximo},
    {98, O::toRemessaNaoProtestar},
};

// Keyed by the code that TipoOcorrenciaToCod gives, not by the kind. A code with no text here or
// in kTextoComum, such as 61, ends as an empty description.
constexpr Texto kTexto240[] = {
    {17, "17-Liq. Após Baixa/Liq.Tít. não Registrado"},
    {24, "24-Retirada de Cartório/Manutenção em Carteira"},
    {25, "25-Protestado e Baixado"},
    {26, "26-Instrução Rejeitada"},
    {51, "51-Título DDA Reconhecido Pelo Sacado"},
    {52, "52-Título DDA Não Reconhecido Pelo Sacado"},
    {53, "53-Título DDA Recusado Pela CIP"},
};
// Must keep in step with kTipo400: 25 is a protest instruction here and a title protested and
// written off in 240, so each layout needs its own words.
constexpr Texto kTexto400[] = {
    {17, "17-Liquidado em Cartório"},
    {24, "24-Custas de Cartório"},
    {25, "25-Protestar Título"},
    {26, "26-Sustar Protesto"},
    {51, "51-Título DDA Reconhecido Pelo Sacado"},
    {52, "52-Título DDA Não Reconhecido Pelo Sacado"},
    {53, "53-Título DDA Recusado Pela CIP"},
};
// Holds the same codes as kTipoComum; a kind added there needs its text here as well.
constexpr Texto kTextoComum[] = {
    {1, "01-Título Não Existe"},
    {2, "02-Entrada Tít.Confirmada"},
    {3, "03-Entrada Tít.Rejeitada"},
    {4, "04-Transf. de Carteira/Entrada"},
    {5, "05-Transf. de Carteira/Baixa"},
    {6, "06-Liquidação"},
    {7, "07-Liquidação por Conta"},
    {8, "08-Liquidação por Saldo"},
    {9, "09-Baixa Automática"},
    {10, "10-Tít.Baix.Conf.Instrução"},
    {11, "11-Em Ser"},
    {12, "12-Abatimento Concedido"},
    {13, "13-Abatimento Cancelado"},
    {14, "14-Prorrogação de Vencimento"},
    {15, "15-Confirmação de Protesto"},
    {16, "16-Tít.Já Baixado/Liquidado"},
    {19, "19-Recebimento da Instrução Protesto"},
    {20, "20-Recebimento da Instrução Não Protestar"},
    {21, "21-Tít. Enviado a Cartório"},
    {22, "22-Tít. Retirado de Cartório"},
    {23, "23-Remessa a Cartório"},
    {27, "27-Confirmação alt.de outros dados"},
    {28, "28-Débito de tarifas e custas"},
    {29, "29-Ocorrência do sacado"},
    {30, "30-Alteração de dados rejeitada"},
    {32, "32-Código IOF Inválido"},
    {38, "38-Recebimento da Instrução Não Protestar"},
};

// Callers treat whatever is not c240 as 400.
bool eh240(TZUDaLayoutRemessa l) { return l == TZUDaLayoutRemessa::c240; }

} // namespace

// These values are read by the methods of this class and are set once, before any title is
// handled.
TZUDaBancoSantander::TZUDaBancoSantander(TZUDaBanco* banco)
    : TZUDaBancoClass(banco)
{
    Digito = 7;
    Nome = QStringLiteral("BANCO SANTANDER");
    // LerRetorno240 compares this with the first three characters of the return as a number, so
    // "033" in the file matches 33.
    Numero = 33;
    // The number without its check digit; with the digit it takes the 13 positions used in the
    // barcode and in segment P.
    TamanhoMaximoNossoNum = 12;
    TamanhoCarteira = 3;
    // LerRetorno240 pads the nine-digit account of the file with zeros to this width before
    // comparing it with the beneficiary's.
    TamanhoConta = 11;
    CodigosMoraAceitos = QStringLiteral("123456");
    // GerarRegistroHeader240 writes these two as the versions of the file header and of the batch
    // header, which differ.
    LayoutVersaoArquivo = 40;
    LayoutVersaoLote = 30;
    DensidadeGravacao = QStringLiteral("0");
    ModuloMultiplicadorInicial = 0;
    ModuloMultiplicadorFinal = 9;
    ModuloMultiplicadorAtual = 0;
}

// Gives the number as it is stored, with no padding and no digit, unlike MontarCampoNossoNumero.
QString TZUDaBancoSantander::DefineCarteiraNossoNumero(const TZUDaTitulo& titulo) const
{
    return titulo.NossoNumero;
}

QString TZUDaBancoSantander::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    // Pads but does not cut. With 123 stored the field starts as "000000000123", and the digit
    // follows after a space.
    const QString numero = titulo.NossoNumero.rightJustified(12, QLatin1Char('0'));
    // Version V1 of the web service gets the twelve digits alone, without the space and the digit.
    if (boleto().Configuracoes().WebService.VersaoDF == QLatin1String("V1"))
        return numero;
    return numero + QLatin1Char(' ') + CalcularDigitoVerificador(titulo);
}

QString TZUDaBancoSantander::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    // Printed in the form 1234-5/1234567. The beneficiary code goes in as stored; only the barcode
    // trims it and asks for seven digits.
    return c.Agencia() + QLatin1Char('-') + c.AgenciaDigito + QLatin1Char('/') + c.CodigoCedente;
}

// The parts add up to the 25 positions of the free field: a fixed 9, seven of the beneficiary
// code, thirteen of the number with its digit, a fixed 0 and three of the modality. The space that
// MontarCampoNossoNumero puts before the digit is removed by digitosDe, and each variable part is
// asked for at its exact length, since one digit more or less would shift all that follows.
QString TZUDaBancoSantander::DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = cedente();
    return QLatin1Char('9') + exato(c.CodigoCedente.trimmed(), 7, "Código do beneficiário")
        + exato(digitosDe(MontarCampoNossoNumero(titulo)), 13, "Nosso número") + QLatin1Char('0')
        + exato(c.Modalidade.trimmed(), 3, "Modalidade");
}

// The same abbreviation has another number in each layout: DM is "02" in 240 and "01" in 400,
// where "02" is NP. The layout therefore has to be settled before the table is chosen. In 240, BCC
// gives "31", which makes GerarRegistroTransacao240 write the due date as zeros.
QString TZUDaBancoSantander::DefineEspecieDoc(const TZUDaTitulo& titulo) const
{
    // In 240 the bank's code itself is taken too, and nothing else.
    static constexpr cnab::EspecieCodigo k240[] = {
        {"DM", "02"}, {"DS", "04"}, {"NP", "12"}, {"NR", "13"}, {"RC", "17"}, {"AP", "20"}, {"BCC", "31"}, {"BDP", "32"},
        {"BDA", "33"}, {"CH", "97"}, {"ND", "98"},
        {"02", "02"}, {"04", "04"}, {"12", "12"}, {"13", "13"}, {"17", "17"}, {"20", "20"}, {"97", "97"}, {"98", "98"}};
    static constexpr cnab::EspecieCodigo k400[] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"},
                                                   {"DS", "06"}, {"LC", "07"}, {"BDP", "08"}, {"BCC", "19"}};
    if (eh240(layoutRemessa()))
        return cnab::codigoDaEspecie(k240, titulo.EspecieDoc, cnab::Sigla::Aparada,
                                     {.recusa = "Espécie de documento informada incorretamente!"});
    return cnab::codigoDaEspecie(k400, titulo.EspecieDoc, cnab::Sigla::Aparada, {.recusaLonga = false});
}

// Reads the numbers of the 400 table, so 2 gives NP; a 240 code read here would name another
// species. An unknown code gives an empty string.
QString TZUDaBancoSantander::CodEspecieDocToTipo(const QString& codigo)
{
    switch (platform::longOrZero(codigo)) {
    case 1: return QStringLiteral("DM");
    case 2: return QStringLiteral("NP");
    case 3: return QStringLiteral("NS");
    case 5: return QStringLiteral("RC");
    case 6: return QStringLiteral("DS");
    case 7: return QStringLiteral("LS");
    case 8: return QStringLiteral("BDP");
    case 19: return QStringLiteral("BCC");
    default: return {};
    }
}

// Two digits, of which segment Q keeps only the second: "02" becomes "2" and "99" becomes "9". The
// return after the switch serves a value outside the enumeration.
QString TZUDaBancoSantander::DefineTipoSacado(const TZUDaTitulo& titulo) const
{
    switch (titulo.Sacado.Pessoa) {
    case TZUDaPessoa::pFisica: return QStringLiteral("01");
    case TZUDaPessoa::pJuridica: return QStringLiteral("02");
    case TZUDaPessoa::pOutras: return QStringLiteral("99");
    case TZUDaPessoa::pNenhum: return QStringLiteral("00");
    }
    return QStringLiteral("00");
}

// Fills the one-digit wallet field of segment P. Simple, direct and linked titles share "5", and a
// kind not named here falls to "1".
QString TZUDaBancoSantander::DefineCaracTitulo(const TZUDaTitulo& titulo) const
{
    switch (titulo.CaracTitulo) {
    case TZUDaCaracTitulo::tcCaucionada: return QStringLiteral("3");
    case TZUDaCaracTitulo::tcDescontada: return QStringLiteral("4");
    case TZUDaCaracTitulo::tcVinculada:
    case TZUDaCaracTitulo::tcDireta:
    case TZUDaCaracTitulo::tcSimplesRapComReg: return QStringLiteral("5");
    case TZUDaCaracTitulo::tcCaucionadaRapComReg: return QStringLiteral("6");
    default: return QStringLiteral("1");
    }
}

QString TZUDaBancoSantander::DefineTipoDiasProtesto(const TZUDaTitulo& titulo) const
{
    switch (titulo.TipoDiasProtesto()) {
    case TZUDaTipoDiasIntrucao::diCorridos: return QStringLiteral("1");
    case TZUDaTipoDiasIntrucao::diUteis: return QStringLiteral("2");
    }
    return QStringLiteral("0");
}

// In 240 the result is always built in the order protest code, days, write-off code, for the four
// positions of ProtestoBaixa. Five calendar days and no instructions give "1" + "05" + "2" =
// "1052"; without a protest it is "0002". In 400 only the days come back, and the instructions
// must be taken from DefineInstrucoes400.
QString TZUDaBancoSantander::DefineInstrucaoProtestoBaixa(const TZUDaTitulo& titulo) const
{
    if (!eh240(layoutRemessa()))
        return DefineInstrucoes400(titulo).dias;
    QString instrucao1 = titulo.Instrucao1.trimmed();
    QString instrucao2 = titulo.Instrucao2.trimmed();
    QString dias = QStringLiteral("00");
    if (titulo.DataProtesto().isValid() && titulo.DiasDeProtesto() > 0) {
        static const QStringList kAceitos{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                          QStringLiteral("9")};
        // A first instruction that is already one of these codes wins over the title's kind of
        // days; anything else, blank included, is replaced.
        if (!kAceitos.contains(instrucao1))
            instrucao1 = DefineTipoDiasProtesto(titulo);
        dias = QString::number(titulo.DiasDeProtesto()).rightJustified(2, QLatin1Char('0'));
    } else {
        // Without a valid date and at least one day, an instruction given in the title is dropped,
        // so no protest code goes out with "00" days.
        instrucao1 = QStringLiteral("0");
    }
    // Blank means "2". Any other code stops the remittance here, instead of being replaced like
    // the first instruction.
    if (instrucao2.isEmpty())
        instrucao2 = QStringLiteral("2");
    else if (instrucao2 != QLatin1String("1") && instrucao2 != QLatin1String("2") && instrucao2 != QLatin1String("3"))
        throw EZUDaBoleto(QStringLiteral("Código de Baixa/Devolução informado incorretamente!"));
    return instrucao1 + dias + instrucao2;
}

TZUDaBancoSantander::Instrucoes400 TZUDaBancoSantander::DefineInstrucoes400(const TZUDaTitulo& titulo) const
{
    Instrucoes400 r{titulo.Instrucao1, titulo.Instrucao2, QStringLiteral("00")};
    const QDate venc = titulo.Vencimento();
    // A protest on or before the due date counts as none: the instructions stay as they are and
    // the days stay "00".
    if (!titulo.DataProtesto().isValid() || titulo.DataProtesto() <= venc)
        return r;
    // Days counted from the due date: due on the 10th and protested on the 15th of the same month
    // gives "05".
    r.dias = QString::number(venc.daysTo(titulo.DataProtesto())).rightJustified(2, QLatin1Char('0'));
    const QString i1 = titulo.Instrucao1.trimmed();
    const QString i2 = titulo.Instrucao2.trimmed();
    // If either instruction already says "06" nothing is added. With the first one blank, "06"
    // goes there; with the first one filled, it goes in the second, in place of whatever that
    // held.
    if (i1 != QLatin1String("06") && i2 != QLatin1String("06")) {
        if (!i1.isEmpty())
            r.instrucao2 = QStringLiteral("06");
        else
            r.instrucao1 = QStringLiteral("06");
    }
    return r;
}

QString TZUDaBancoSantander::DefineFormaCadastramento(const TZUDaTitulo&) const
{
    return cedente().TipoCarteira == TZUDaTipoCarteira::tctRegistrada ? QStringLiteral("1") : QStringLiteral("2");
}

QString TZUDaBancoSantander::DefineCodigoCarteira(const TZUDaTitulo& titulo) const
{
    const QString& w = titulo.Carteira;
    const auto eh = [&w](const char* a, const char* b) { return w == QLatin1String(a) || w == QLatin1String(b); };
    // Must come before the plain test for the same two wallets, or "1" could not be reached: "101"
    // gives "1" when the bank issues the title and "5" otherwise.
    if (cedente().ResponEmissao == TZUDaResponEmissao::tbBancoEmite && eh("101", "005"))
        return QStringLiteral("1");
    if (eh("101", "005"))
        return QStringLiteral("5");
    if (eh("201", "006"))
        return QStringLiteral("6");
    if (eh("102", "004"))
        return QStringLiteral("4");
    // An unlisted wallet gives its first character, so "3" stays "3", and an empty one gives "0".
    return w.isEmpty() ? QStringLiteral("0") : w.left(1);
}

QString TZUDaBancoSantander::DefineNossoNumeroRetorno(const QString& linha) const
{
    // The position counts from 1, as CNAB does, and mid from 0, hence the minus one. The
    // thirteenth character is the check digit, read only when the whole number is asked for.
    return linha.mid(DefinePosicaoNossoNumeroRetorno() - 1, boleto().LerNossoNumeroCompleto ? 13 : 12);
}

// Segment T in 240 and the detail record in 400; the first agrees with the 13 positions at 41 in
// kSegmentoTRetorno.
int TZUDaBancoSantander::DefinePosicaoNossoNumeroRetorno() const { return eh240(layoutRemessa()) ? 41 : 63; }

TZUDaTipoOcorrencia TZUDaBancoSantander::CodOcorrenciaToTipo(int codOcorrencia) const
{
    // The two arrays have different lengths, 13 and 10, so one side is turned into a span to give
    // the conditional a common type.
    return tipoRetorno(eh240(layoutRemessa()) ? std::span<const CodigoTipo>(kTipo240) : kTipo400, kTipoComum, codOcorrencia);
}

QString TZUDaBancoSantander::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    const auto doLayout = eh240(layoutRemessa()) ? std::span<const CodigoTipo>(kTipo240) : kTipo400;
    return esquerda(QString::number(codigoDoTipo(doLayout, kTipoComum, tipo)), 2);
}

QString TZUDaBancoSantander::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    // Going through the code keeps the text and the number of an occurrence in agreement. It also
    // lets several codes of one kind share a single text.
    const int codigo = TipoOcorrenciaToCod(tipo).toInt();
    const char* t = eh240(layoutRemessa()) ? textoDe(kTexto240, codigo) : textoDe(kTexto400, codigo);
    if (!t)
        t = textoDe(kTextoComum, codigo);
    // The tables hold accented UTF-8 text, so it is decoded as such; without a text the result is
    // a null string.
    return t ? QString::fromUtf8(t) : QString();
}

QString TZUDaBancoSantander::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const
{
    // In 400 the kind is ignored.
    return eh240(layoutRemessa()) ? santander::motivo240(tipo, codMotivo) : santander::motivo400(codMotivo);
}

TZUDaTipoOcorrencia TZUDaBancoSantander::CodOcorrenciaToTipoRemessa(int codOcorrencia) const
{
    return tipoRemessa(kRemessa, codOcorrencia);
}

QString TZUDaBancoSantander::TipoOcorrenciaToCodRemessa(TZUDaTipoOcorrencia tipo) const
{
    // The 240 table is asked first and the common one after it, so a kind that only 240 writes
    // never reaches the 400 file under its 240 code.
    if (eh240(layoutRemessa()))
        if (const CodigoTipo* e = porTipo(kComando240, tipo))
            return esquerda(QString::number(e->codigo), 2);
    const CodigoTipo* e = porTipo(kComandoComum, tipo);
    return e ? esquerda(QString::number(e->codigo), 2) : QStringLiteral("01");
}

QString TZUDaBancoSantander::DefineMensagensSegmentoR(const TZUDaTitulo& titulo)
{
    // The value() call gives an empty text for a missing index, so a title with one message yields
    // that message and 40 blanks. Longer messages are cut at 40.
    const auto linha = [&](int i) { return titulo.Mensagem.value(i).leftJustified(40, QLatin1Char(' '), true); };
    if (titulo.Mensagem.isEmpty())
        return QString(80, QLatin1Char(' '));
    return linha(0) + linha(1);
}

QString TZUDaBancoSantander::DefineMensagensSegmentoS(const TZUDaTitulo& titulo)
{
    // The first two messages belong to segment R, so a title with no more than two leaves this one
    // blank.
    if (titulo.Mensagem.size() <= 2)
        return QString(200, QLatin1Char(' '));
    QString texto;
    // Takes the third to the seventh message, five of 40 characters, which fill the 200 positions.
    // Three messages in the title give 40 characters of text and 160 blanks; an eighth is not
    // written.
    for (int i = 2; i < 7 && i < titulo.Mensagem.size(); ++i)
        texto += titulo.Mensagem.at(i).leftJustified(40, QLatin1Char(' '), true);
    return texto.leftJustified(200, QLatin1Char(' '), true);
}

} // namespace kiv::finance::boleto
