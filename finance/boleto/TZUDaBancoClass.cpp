/*
 * Supplies the defaults of a bank layout: it builds the barcode and the typed line, turns a
 * title's fields into the codes of a remittance record, cuts fields out of return lines and names
 * the remittance file. Methods needing the beneficiary or the settings reach them through
 * boleto(), which throws when m_banco is null. Digit calculations share the one Modulo object, so
 * each must configure it before Calcular and read the result before the next one starts.
 * MontarCodigoBarras must come before MontarLinhaDigitavel, which rearranges its 44 digits.
 */
#include "TZUDaBancoClass.h"

#include "TextoCnab_p.h"
#include "banks/TipoDocumentoCnab_p.h"
#include "EZUDaBoleto.h"
#include "TZUDaBanco.h"
#include "TZUDaBoleto.h"
#include "platform/text/Digits.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <span>

namespace kiv::finance::boleto {

namespace {

using finance::boleto::cnab::letrasEDigitos;

// Day on which the due-date factor is 1000; kCicloFator is the count of factors from 1000 to 9999,
// after which they start again. Factor 9999 falls on 21 February 2025 and the next day is 1000
// again.
const QDate kBaseFator(2000, 7, 3);
constexpr int kCicloFator = 9000;

// Short text gets zeros on the left, "12" at width 4 giving "0012"; long text keeps its leftmost
// characters, "12345" giving "1234". A fixed-width field thus never shifts the ones after it.
QString zeroPadded(const QString& text, int width)
{
    return text.size() >= width ? text.left(width) : text.rightJustified(width, QLatin1Char('0'));
}

} // namespace

QString TZUDaBancoClass::GetLocalPagamento() const
{
    return QStringLiteral("Pagar preferencialmente nas agencias do %1").arg(Nome);
}

// MontarLinhaDigitavel leaves other multipliers in Modulo, so CalculoPadrao comes first. The digit
// at position 5 may not be 0 and must be one character, so results of 0, 10 or more become "1".
QString TZUDaBancoClass::CalcularDigitoCodigoBarras(const QString& codigoBarras43) const
{
    Modulo.CalculoPadrao();
    Modulo.Documento = codigoBarras43;
    Modulo.Calcular();
    const int digito = Modulo.DigitoFinal();
    return (digito == 0 || digito >= 10) ? QStringLiteral("1") : QString::number(digito);
}

// An undated title gets "0000". Otherwise the distance from the base wraps every 9000 days: 0 days
// give 1000, 8999 give 9999 and 9000 give 1000 again.
QString TZUDaBancoClass::CalcularFatorVencimento(const QDate& data) const
{
    if (!data.isValid())
        return QStringLiteral("0000");
    const qint64 dias = kBaseFator.daysTo(data);
    const qint64 resto = dias % kCicloFator; // keeps the sign: dates before the base fall to 0
    // A date 300 days before the base gives 700; one 1200 days before would give -200, and the
    // floor of 0 keeps a minus sign out of the four-digit field.
    const qint64 fator = std::max<qint64>(resto + 1000, 0);
    return zeroPadded(QString::number(fator), 4);
}

// Inverse of CalcularFatorVencimento, except that a factor alone can't tell its cycle, so the
// caller passes it: 1000 is 3 July 2000 with ciclo 0 and 22 February 2025 with ciclo 1. Factor 0
// means no date and, like other values out of range, gives an invalid QDate.
QDate DataDoFatorVencimento(int fator, int ciclo)
{
    if (fator <= 0 || fator > 9999 || ciclo < 0)
        return {};
    return kBaseFator.addDays(qint64(fator) - 1000 + qint64(ciclo) * kCicloFator);
}

// MontarCodigoBarras needs exactly 25 digits from this. The empty default leaves a code of 19
// digits, which conferirCodigoBarras rejects, so a bank that prints barcodes must provide its own.
QString TZUDaBancoClass::DefineCampoLivreCodigoBarras(const TZUDaTitulo&) const { return {}; }

QString TZUDaBancoClass::DefineAceite(const TZUDaTitulo& titulo) const
{
    return titulo.Aceite == TZUDaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N");
}

QString TZUDaBancoClass::DefineAceiteSimNao(const TZUDaTitulo& titulo) const
{
    return titulo.Aceite == TZUDaAceiteTitulo::atSim ? QStringLiteral("S") : QStringLiteral("N");
}

QString TZUDaBancoClass::DefineCodigoMulta(const TZUDaTitulo& titulo) const
{
    return titulo.PercentualMulta <= 0 ? QStringLiteral("0") : QStringLiteral("2");
}

// This is the text CalcularDigitoVerificador runs through Modulo, so its order and padding decide
// the check digit.
QString TZUDaBancoClass::DefineCarteiraNossoNumero(const TZUDaTitulo& titulo) const
{
    return titulo.Carteira + titulo.NossoNumero;
}

QString TZUDaBancoClass::TipoDescontoToString(TZUDaTipoDesconto value) const
{
    return QString::number(static_cast<int>(value));
}

int TZUDaBancoClass::CalcularTamMaximoNossoNumero(const QString&, const QString&, const QString&) const
{
    return TamanhoMaximoNossoNum;
}

// Joins 43 digits first: 3 of bank, the currency 9, 4 of factor, 10 of value and 25 of free field.
// The check digit depends on all of them, so it is computed last and slipped in after the fourth,
// pushing the factor to position 6.
QString TZUDaBancoClass::MontarCodigoBarras(const TZUDaTitulo& titulo) const
{
    const QString fator = CalcularFatorVencimento(titulo.Vencimento());
    const QString valor = valorCodigoBarras(titulo);
    const QString codigo = zeroPadded(QString::number(Numero), 3) + QLatin1Char('9') + fator + valor
        + DefineCampoLivreCodigoBarras(titulo);
    return conferirCodigoBarras(QString(codigo.left(4)) + CalcularDigitoCodigoBarras(codigo) + codigo.mid(4));
}

QString TZUDaBancoClass::MontarCampoNossoNumero(const TZUDaTitulo& titulo) const
{
    return titulo.NossoNumero;
}

QString TZUDaBancoClass::MontarCampoCarteira(const TZUDaTitulo& titulo) const
{
    return titulo.Carteira;
}

// Expects the 44-digit result of MontarCodigoBarras. Free-field digits go into the first three
// groups, each closed by its own modulo 10 digit; the barcode's check digit stands alone as the
// fourth, and factor plus value, 14 digits, form the fifth without a digit of their own.
QString TZUDaBancoClass::MontarLinhaDigitavel(const QString& codigoBarras, const TZUDaTitulo&) const
{
    fiscal::TZUDaCalcDigito& modulo = Modulo;
    modulo.FormulaDigito = fiscal::TZUDaCalcDigFormula::frModulo10;
    modulo.MultiplicadorInicial = 1;
    modulo.MultiplicadorFinal = 2;
    modulo.MultiplicadorAtual = 2;
    auto digito = [&modulo](const QString& documento) -> QString {
        modulo.Documento = documento;
        modulo.Calcular();
        return QString::number(modulo.DigitoFinal());
    };
    // The fourth digit of the first group is always the currency "9", not position 4.
    const QString doc1 = codigoBarras.left(3) + QLatin1Char('9') + codigoBarras.mid(19, 5);
    const QString grupo1 = doc1.left(5) + QLatin1Char('.') + doc1.mid(5, 4) + digito(doc1);
    auto grupoDe10 = [&](qsizetype inicio) -> QString {
        const QString doc = codigoBarras.mid(inicio, 10);
        return doc.left(5) + QLatin1Char('.') + doc.mid(5, 5) + digito(doc);
    };
    return grupo1 + QLatin1Char(' ') + grupoDe10(24) + QLatin1Char(' ') + grupoDe10(34)
        + QLatin1Char(' ') + codigoBarras.mid(4, 1) + QLatin1Char(' ') + codigoBarras.mid(5, 14);
}

// Shifts the decimal point by CasasDecimaisMoraJuros places and writes the whole number: 1.25 with
// 2 places and width 6 gives "000125". Halves go to the even digit, so 0.125 becomes 12. largura
// must hold all the digits, since zeroPadded drops the last ones of a longer text.
QString TZUDaBancoClass::FormatarMoraJurosRemessa(int largura, const TZUDaTitulo& titulo) const
{
    platform::Decimal fator(1);
    for (unsigned i = 0; i < CasasDecimaisMoraJuros; ++i)
        fator *= platform::Decimal(10);
    return zeroPadded((titulo.ValorMoraJuros * fator).round(0, platform::RoundingMode::HalfEven).toString(), largura);
}

// Reads what the last Calcular left in Modulo, so it has meaning only right after one, as at the
// end of CalcularDigitoVerificador.
QString TZUDaBancoClass::DefineDigitoCalculado() const { return QString::number(Modulo.DigitoFinal()); }

QString TZUDaBancoClass::DefineEspecieDoc(const TZUDaTitulo& titulo) const
{
    static constexpr cnab::EspecieCodigo k400[] = {
        {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"REC", "05"}, {"LC", "10"},
        {"ND", "11"}, {"DS", "12"}, {"BDP", "32"}, {"OU", "99"}};
    if (layoutRemessa() == TZUDaLayoutRemessa::c240)
        return cnab::codigoDaEspecie(cnab::kEspecies240, titulo.EspecieDoc, cnab::Sigla::QualquerCaixa, {.codigo = "99"});
    return cnab::codigoDaEspecie(k400, titulo.EspecieDoc, cnab::Sigla::QualquerCaixa, {.recusaLonga = false});
}

// Two characters here, one in DefineTipoSacadoAvalista: the same person type is "01" in one and
// "1" in the other, so the two can't be swapped.
QString TZUDaBancoClass::DefineTipoSacado(const TZUDaTitulo& titulo) const
{
    switch (titulo.Sacado.Pessoa) {
    case TZUDaPessoa::pFisica: return QStringLiteral("01");
    case TZUDaPessoa::pJuridica: return QStringLiteral("02");
    default: return QStringLiteral("99");
    }
}

QString TZUDaBancoClass::DefineTipoSacadoAvalista(const TZUDaTitulo& titulo) const
{
    switch (titulo.Sacado.SacadoAvalista.Pessoa) {
    case TZUDaPessoa::pFisica: return QStringLiteral("1");
    case TZUDaPessoa::pJuridica: return QStringLiteral("2");
    case TZUDaPessoa::pOutras: return QStringLiteral("9");
    case TZUDaPessoa::pNenhum: return QStringLiteral("0");
    }
    return QStringLiteral("0");
}

QString TZUDaBancoClass::DefineCarteiraEnvio(const TZUDaTitulo& titulo) const
{
    return titulo.CarteiraEnvio == TZUDaCarteiraEnvio::tceCedente ? QStringLiteral("2") : QStringLiteral("1");
}

// The first matching case wins. A protest 5 days after the due date with Instrucao1 blank gives
// "0605"; a write-off 30 days after it with Instrucao2 "07" gives "0730"; with neither date, and
// an occurrence other than "31", the two instructions follow each other.
QString TZUDaBancoClass::DefineInstrucaoProtestoBaixa(const TZUDaTitulo& titulo) const
{
    // Nothing is cut: 120 days do not fit two digits, and the record that takes the four
    // characters refuses the title rather than protest it on day 12.
    auto doisDigitos = [](const QString& s) { return s.trimmed().rightJustified(2, QLatin1Char('0')); };
    // Blank instructions become "00", which is how the protest case below spots an unset one and
    // puts "06" in its place.
    const QString i1 = doisDigitos(titulo.Instrucao1);
    const QString i2 = doisDigitos(titulo.Instrucao2);
    auto diasAte = [&](const QDate& d) { return QString::number(titulo.Vencimento().daysTo(d)).rightJustified(2, QLatin1Char('0')); };
    // Strictly later, so the day count is at least 1; a protest on the due date falls through to
    // the next cases.
    if (titulo.DataProtesto().isValid() && titulo.DataProtesto() > titulo.Vencimento())
        return (i1 == QLatin1String("00") ? QStringLiteral("06") : i1) + diasAte(titulo.DataProtesto());
    if (TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo) == QLatin1String("31"))
        return QStringLiteral("9999");
    if (!titulo.DataBaixa.isValid() || titulo.DataBaixa <= titulo.Vencimento())
        return i1 + i2;
    return i2 + diasAte(titulo.DataBaixa);
}

QString TZUDaBancoClass::DefineCaracTitulo(const TZUDaTitulo& titulo) const
{
    switch (titulo.CaracTitulo) {
    case TZUDaCaracTitulo::tcVinculada: return QStringLiteral("2");
    case TZUDaCaracTitulo::tcCaucionada: return QStringLiteral("3");
    case TZUDaCaracTitulo::tcDescontada: return QStringLiteral("4");
    case TZUDaCaracTitulo::tcVendor: return QStringLiteral("5");
    default: return QStringLiteral("1");
    }
}

// An explicit refusal to protest ("3") or to negativate ("8") differs from no choice at all, which
// is "0".
QString TZUDaBancoClass::DefineCodigoProtesto(const TZUDaTitulo& titulo) const
{
    switch (titulo.CodigoNegativacao) {
    case TZUDaCodigoNegativacao::cnProtestarCorrido: return QStringLiteral("1");
    case TZUDaCodigoNegativacao::cnProtestarUteis: return QStringLiteral("2");
    case TZUDaCodigoNegativacao::cnNaoProtestar: return QStringLiteral("3");
    case TZUDaCodigoNegativacao::cnNegativar: return QStringLiteral("7");
    case TZUDaCodigoNegativacao::cnNaoNegativar: return QStringLiteral("8");
    default: return QStringLiteral("0");
    }
}

QString TZUDaBancoClass::DefineTipoDiasProtesto(const TZUDaTitulo& titulo) const
{
    return titulo.TipoDiasProtesto() == TZUDaTipoDiasIntrucao::diUteis ? QStringLiteral("2") : QStringLiteral("1");
}

// A CodigoMora filled in on the title wins, even with no interest value. Without it, zero or
// negative interest gives "3", and only then does CodigoMoraJuros matter: monthly rate or amount
// "2", the rest "1".
QString TZUDaBancoClass::DefineCodigoMoraJuros(const TZUDaTitulo& titulo) const
{
    if (!titulo.CodigoMora.isEmpty())
        return titulo.CodigoMora;
    if (titulo.ValorMoraJuros <= 0)
        return QStringLiteral("3");
    const bool mensal = titulo.CodigoMoraJuros == TZUDaCodigoJuros::cjTaxaMensal
        || titulo.CodigoMoraJuros == TZUDaCodigoJuros::cjValorMensal;
    return mensal ? QStringLiteral("2") : QStringLiteral("1");
}

namespace {

// Layout date formats use "mm" for the month, as the bank manuals write them.
QString dataFormatada(const QDate& data, const QString& formato)
{
    // As many zeros as the format has characters, so "ddmmyyyy" gives "00000000" and the record
    // keeps its width.
    if (!data.isValid())
        return QString(formato.size(), QLatin1Char('0'));
    QString qt = formato;
    // In Qt's formats the month is "MM"; "mm" belongs to minutes and wouldn't print it.
    qt.replace(QLatin1String("mm"), QLatin1String("MM"));
    return data.toString(qt);
}

} // namespace

// A date left on a title without interest is ignored and zeros are written, as DefineDataDesconto
// does without a discount.
QString TZUDaBancoClass::DefineDataMoraJuros(const TZUDaTitulo& titulo, const QString& formato) const
{
    return dataFormatada(titulo.ValorMoraJuros > 0 ? titulo.DataMoraJuros : QDate(), formato);
}

QString TZUDaBancoClass::DefineCodigoDesconto(const TZUDaTitulo& titulo) const
{
    if (titulo.ValorDesconto <= platform::Decimal(0))
        return QStringLiteral("0");
    return titulo.TipoDesconto == TZUDaTipoDesconto::tdPercentualAteDataInformada ? QStringLiteral("2")
                                                                                   : QStringLiteral("1");
}

QString TZUDaBancoClass::DefineDataDesconto(const TZUDaTitulo& titulo, const QString& formato) const
{
    return dataFormatada(titulo.ValorDesconto > platform::Decimal(0) ? titulo.DataDesconto : QDate(), formato);
}

QString TZUDaBancoClass::DefineDataMulta(const TZUDaTitulo& titulo, const QString& formato) const
{
    if (titulo.PercentualMulta <= 0)
        return dataFormatada(QDate(), formato);
    // Without a date of its own the fine starts the day after the due date. If that is invalid
    // too, addDays keeps it invalid and dataFormatada writes zeros.
    const QDate data = titulo.DataMulta.isValid() ? titulo.DataMulta : titulo.Vencimento().addDays(1);
    return dataFormatada(data, formato);
}

// Counts columns from 1, as DefineNossoNumeroRetorno expects: it subtracts 1 before calling mid,
// so 46 reads from index 45.
int TZUDaBancoClass::DefinePosicaoNossoNumeroRetorno() const
{
    return layoutRemessa() == TZUDaLayoutRemessa::c240 ? 46 : 71;
}

int TZUDaBancoClass::DefinePosicaoCarteiraRetorno() const
{
    return layoutRemessa() == TZUDaLayoutRemessa::c240 ? 39 : 22;
}

int TZUDaBancoClass::DefinePosicaoAgenciaRetorno() const
{
    return layoutRemessa() == TZUDaLayoutRemessa::c240 ? 53 : 26;
}

int TZUDaBancoClass::DefinePosicaoAgenciaDigitoRetorno() const
{
    if (layoutRemessa() == TZUDaLayoutRemessa::c240)
        return 58;
    throw EZUDaBoleto(QStringLiteral("Método DefinePosicaoAgenciaDigiretorno  não implementado CNAB400!"));
}

int TZUDaBancoClass::DefinePosicaoContaRetorno() const
{
    return layoutRemessa() == TZUDaLayoutRemessa::c240 ? 59 : 30;
}

int TZUDaBancoClass::DefinePosicaoContaDigitoRetorno() const
{
    if (layoutRemessa() == TZUDaLayoutRemessa::c240)
        return 71;
    throw EZUDaBoleto(QStringLiteral("Método DefinePosicaoContaDigitoRetorno  não implementado CNAB400!"));
}

// A multiplier of 0 keeps what CalculoPadrao set, and a positive one replaces it. The overrides
// must sit between CalculoPadrao and Calcular, or they would be lost or come too late.
QString TZUDaBancoClass::CalcularDigitoVerificador(const TZUDaTitulo& titulo) const
{
    Modulo.CalculoPadrao();
    if (ModuloMultiplicadorInicial > 0)
        Modulo.MultiplicadorInicial = ModuloMultiplicadorInicial;
    if (ModuloMultiplicadorFinal > 0)
        Modulo.MultiplicadorFinal = ModuloMultiplicadorFinal;
    if (ModuloMultiplicadorAtual > 0)
        Modulo.MultiplicadorAtual = ModuloMultiplicadorAtual;
    Modulo.Documento = DefineCarteiraNossoNumero(titulo);
    Modulo.Calcular();
    return DefineDigitoCalculado();
}

QString TZUDaBancoClass::TipoOcorrenciaToCodRemessa(TZUDaTipoOcorrencia) const { return QStringLiteral("01"); }

QString TZUDaBancoClass::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia) const { return {}; }

TZUDaTipoOcorrencia TZUDaBancoClass::CodOcorrenciaToTipo(int) const
{
    return TZUDaTipoOcorrencia::toRemessaRegistrar;
}

QString TZUDaBancoClass::TipoOcorrenciaToCod(TZUDaTipoOcorrencia) const { return {}; }

QString TZUDaBancoClass::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia, int) const { return {}; }

QString TZUDaBancoClass::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia, const QString&) const
{
    return {};
}

QString TZUDaBancoClass::CompOcorrenciaOutrosDadosToDescricao(TZUDaComplementoOcorrenciaOutrosDados) const
{
    return {};
}

QString TZUDaBancoClass::CompOcorrenciaOutrosDadosToCodigo(TZUDaComplementoOcorrenciaOutrosDados) const
{
    return {};
}

TZUDaTipoOcorrencia TZUDaBancoClass::CodOcorrenciaToTipoRemessa(int) const
{
    return TZUDaTipoOcorrencia::toRemessaRegistrar;
}

// mid counts from 0, so these are columns 138 to 145 holding day, month and a four-digit year:
// "15032025" becomes "15/03/2025".
QString TZUDaBancoClass::DefineDataOcorrencia(const QString& linha) const
{
    return linha.mid(137, 2) + QLatin1Char('/') + linha.mid(139, 2) + QLatin1Char('/') + linha.mid(141, 4);
}

QString TZUDaBancoClass::DefineSeuNumeroRetorno(const QString& linha) const { return linha.mid(105, 25); }

QString TZUDaBancoClass::DefinerCnpjCPFRetorno240(const QString& linha) const
{
    return platform::digitsOf(linha.mid(18, 14));
}

QString TZUDaBancoClass::DefineNumeroDocumentoRetorno(const QString& linha) const
{
    return linha.mid(58, TamanhoNumeroDocumento);
}

// Reads five two-character codes from columns 214 to 223. Code and description are appended
// together, so the two lists grow in step and match by index. OcorrenciaOriginal.Tipo has to be
// set before the call, because it selects the description.
void TZUDaBancoClass::DefineRejeicaoComplementoRetorno(const QString& linha, TZUDaTitulo& titulo) const
{
    for (int posicao : {214, 216, 218, 220, 222}) {
        const QString codigo = linha.mid(posicao - 1, 2);
        const QString limpo = codigo.trimmed();
        if (limpo.isEmpty() || limpo == QLatin1String("00"))
            continue;
        titulo.MotivoRejeicaoComando << codigo;
        titulo.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(titulo.OcorrenciaOriginal.Tipo, platform::intOrZero(codigo));
    }
}

void TZUDaBancoClass::DefineCanalLiquidacaoRetorno240(const QString&, TZUDaTitulo&) const {}

// Monthly interest passes through unchanged. Otherwise ValorMoraJuros is taken as a percentage of
// the title's value: 0.5 on 300.00 gives 1.50, rounded.
platform::Decimal TZUDaBancoClass::CalcularPadraoJuros(const TZUDaTitulo& titulo) const
{
    const bool valorPronto = titulo.CodigoMoraJuros == TZUDaCodigoJuros::cjTaxaMensal
        || titulo.CodigoMoraJuros == TZUDaCodigoJuros::cjValorMensal
        || titulo.CodigoMora == QLatin1String("2") || titulo.CodigoMora == QLatin1String("B");
    if (valorPronto)
        return titulo.ValorMoraJuros;
    return arredondarABNT(titulo.ValorMoraJuros * titulo.ValorDocumento() / platform::Decimal(100));
}

platform::Decimal TZUDaBancoClass::CalcularPadraoMulta(const TZUDaTitulo& titulo) const
{
    return titulo.MultaValorFixo ? titulo.PercentualMulta * 100 : titulo.PercentualMulta;
}

// The boleto's setting wins once a bank is attached; the own field serves only a layout without
// one. Unlike boleto(), this doesn't throw on a null m_banco.
TZUDaLayoutRemessa TZUDaBancoClass::layoutRemessa() const
{
    return m_banco ? m_banco->ZUDaBoleto()->LayoutRemessa : LayoutRemessa;
}

TZUDaBoleto& TZUDaBancoClass::boleto() const
{
    if (!m_banco)
        throw EZUDaBoleto(QStringLiteral("Layout sem componente de boleto"));
    return *m_banco->ZUDaBoleto();
}

const TZUDaCedente& TZUDaBancoClass::cedente() const { return boleto().Cedente(); }

// When the bank issues the slip, zeros of full length go out and the title's number is ignored. An
// empty number returns before the digit is computed; CalcularDigitoVerificador would otherwise run
// without it.
TZUDaBancoClass::NossoNumeroEDigito TZUDaBancoClass::DefineNossoNumeroEDigito(const TZUDaTitulo& titulo) const
{
    if (cedente().ResponEmissao == TZUDaResponEmissao::tbBancoEmite) {
        const int tamanho = CalcularTamMaximoNossoNumero(titulo.Carteira, titulo.NossoNumero, QString());
        return {QString(std::max(tamanho, 0), QLatin1Char('0')), QStringLiteral("0")};
    }
    if (titulo.NossoNumero.isEmpty())
        return {QString(), QStringLiteral("0")};
    return {titulo.NossoNumero, CalcularDigitoVerificador(titulo)};
}

QString TZUDaBancoClass::DefineNossoNumeroRetorno(const QString& linha) const
{
    const int tamanho = boleto().LerNossoNumeroCompleto ? TamanhoMaximoNossoNum : DefineTamanhoNossoNumeroRetorno();
    return linha.mid(DefinePosicaoNossoNumeroRetorno() - 1, tamanho);
}

QString TZUDaBancoClass::DefineTipoInscricao() const
{
    return cedente().TipoInscricao == TZUDaPessoa::pFisica ? QStringLiteral("1") : QStringLiteral("2");
}

QString TZUDaBancoClass::DefineResponEmissao() const
{
    switch (cedente().ResponEmissao) {
    case TZUDaResponEmissao::tbBancoEmite: return QStringLiteral("1");
    case TZUDaResponEmissao::tbBancoReemite: return QStringLiteral("4");
    case TZUDaResponEmissao::tbBancoNaoReemite: return QStringLiteral("5");
    default: return QStringLiteral("2");
    }
}

QString TZUDaBancoClass::DefineConvenio(int largura) const { return zeroPadded(cedente().Convenio, largura); }

QString TZUDaBancoClass::DefineAgenciaDigito() const { return zeroPadded(cedente().AgenciaDigito, 1); }

QString TZUDaBancoClass::DefineContaDigito() const { return zeroPadded(cedente().ContaDigito, 1); }

// An absent digit is written as a space, unlike the branch and account digits, which become "0"; a
// longer one keeps its first character.
QString TZUDaBancoClass::DefineDigitoAgenciaConta() const
{
    const QString& d = cedente().DigitoVerificadorAgenciaConta;
    return d.isEmpty() ? QStringLiteral(" ") : d.left(1);
}

QString TZUDaBancoClass::DefineCamposReservadosHeader240() const
{
    return QString(20, QLatin1Char(' ')) + QStringLiteral("REMESSA-PRODUCAO").leftJustified(20, QLatin1Char(' '))
        + QString(29, QLatin1Char(' '));
}

QString TZUDaBancoClass::DefineTipoDocumento() const
{
    return cedente().TipoDocumento == 2 ? QStringLiteral("2") : QStringLiteral("1");
}

void TZUDaBancoClass::EhObrigatorioAgencia() const
{
    if (cedente().Agencia().isEmpty())
        throw EZUDaBoleto(QStringLiteral("Agência não informada"));
}

void TZUDaBancoClass::EhObrigatorioAgenciaDV() const
{
    if (cedente().AgenciaDigito.isEmpty())
        throw EZUDaBoleto(QStringLiteral("Dígito da agência não informado"));
}

void TZUDaBancoClass::EhObrigatorioConta() const
{
    if (cedente().Conta().isEmpty())
        throw EZUDaBoleto(QStringLiteral("Conta não informada"));
}

void TZUDaBancoClass::EhObrigatorioContaDV() const
{
    if (cedente().ContaDigito.isEmpty())
        throw EZUDaBoleto(QStringLiteral("Dígito da conta não informado"));
}

void TZUDaBancoClass::EhObrigatorioNomeBeneficiario() const
{
    if (cedente().Nome.isEmpty())
        throw EZUDaBoleto(QStringLiteral("Nome do cedente não informado"));
}

void TZUDaBancoClass::NaoPermiteFiltroWSNenhum() const
{
    if (boleto().Configuracoes().WebService.Filtro.indicadorSituacao == TZUDaIndicadorSituacaoBoleto::isbNenhum)
        throw EZUDaBoleto(QStringLiteral("IndicadorSituacao não informado"));
}

QString TZUDaBancoClass::MontarCampoCodigoCedente(const TZUDaTitulo&) const
{
    const TZUDaCedente& c = cedente();
    return c.Agencia() + QLatin1Char('-') + c.AgenciaDigito + QLatin1Char('/') + c.Conta() + QLatin1Char('-')
        + c.ContaDigito;
}

// Returns true or throws, never false. An empty cnpjcpf or contaCedente skips its comparison, and
// LeCedenteRetorno turns both off. agencia is compared only together with the account, so it has
// no effect when contaCedente is empty.
bool TZUDaBancoClass::ValidarDadosRetorno(const QString& agencia, const QString& contaCedente,
                                          const QString& cnpjcpf, bool validaCodCedente) const
{
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    if (!cnpjcpf.isEmpty() && !b.LeCedenteRetorno) {
        // A file carries a CPF zero-padded to a CNPJ's width: compare at the beneficiary's own length.
        const QString nosso = letrasEDigitos(c.CNPJCPF());
        QString doArquivo = cnpjcpf;
        const qsizetype sobra = doArquivo.size() - nosso.size();
        // Only zeros may be dropped. With 14 characters in the file and 11 in the registration,
        // the surplus is 3: "000" is cut, while "120" stays and the comparison fails.
        if (sobra > 0 && doArquivo.left(sobra).count(QLatin1Char('0')) == sobra)
            doArquivo = doArquivo.mid(sobra);
        if (doArquivo != nosso)
            throw EZUDaBoleto(QStringLiteral("CNPJ\\CPF: %1 do arquivo não corresponde aos dados do Cedente!").arg(cnpjcpf));
    }
    if (!contaCedente.isEmpty() && !b.LeCedenteRetorno) {
        const bool agenciaIgual = platform::longOrZero(agencia) == platform::longOrZero(platform::digitsOf(c.Agencia()));
        bool contaIgual = false;
        if (validaCodCedente) {
            contaIgual = platform::longOrZero(contaCedente) == platform::longOrZero(platform::digitsOf(c.CodigoCedente));
        } else {
            // The file's width sets how much is compared: "45678" matches account 12345678 by its
            // last five digits. This is a text comparison, so leading zeros count here, while
            // agencia and CodigoCedente are compared as numbers.
            contaIgual = contaCedente == platform::digitsOf(c.Conta()).right(contaCedente.size());
        }
        if (!agenciaIgual || !contaIgual)
            throw EZUDaBoleto(QStringLiteral("Agencia: %1 \\ Conta: %2 do arquivo não correspondem aos dados do Cedente!")
                                  .arg(agencia, contaCedente));
    }
    return true;
}

QString TZUDaBancoClass::CalcularNomeArquivoRemessa() const
{
    const TZUDaBoleto& b = boleto();
    // "/" joins the directory on every platform the program runs on.
    if (!b.NomeArqRemessa.isEmpty())
        return b.DirArqRemessa + QLatin1Char('/') + b.NomeArqRemessa;
    // Tries each number in turn and returns the first name with no file on disk; the empty name
    // after the last number ends the loop and leads to the exception. A name set in NomeArqRemessa
    // returns earlier, without this check.
    for (int n = 0;; ++n) {
        const QString nome = NomeArquivoRemessaDaSequencia(n);
        if (nome.isEmpty())
            break;
        if (!QFileInfo::exists(nome))
            return nome;
    }
    throw EZUDaBoleto(QStringLiteral("Todos os nomes de arquivo de remessa do dia já existem em %1").arg(b.DirArqRemessa));
}

QString TZUDaBancoClass::NomeArquivoRemessaDaSequencia(int n) const
{
    const TZUDaBoleto& b = boleto();
    // The clamp to 9 keeps the power of ten within an int, and the minimum of 1 keeps a number in
    // the name.
    const int digitos = std::clamp(DigitosSequencialArquivoRemessa, 1, 9);
    // With 2 digits limite ends at 100: n = 98 still gives number 99, and n = 99 gives an empty
    // name.
    int limite = 1;
    for (int i = 0; i < digitos; ++i)
        limite *= 10;
    // Numbers from 1 up to the largest that fits the digits; then the day is full.
    if (n < 0 || n + 1 >= limite)
        return {};
    // For n = 0 on 15 March with 2 digits the name ends in "/cb150301.rem". The day comes from the
    // boleto's Relogio.
    return b.DirArqRemessa + QStringLiteral("/cb") + b.Relogio().date().toString(QStringLiteral("ddMM"))
        + QString::number(n + 1).rightJustified(digitos, QLatin1Char('0')) + QStringLiteral(".rem");
}

int TZUDaBancoClass::TamanhoRegistroRemessa() const
{
    return layoutRemessa() == TZUDaLayoutRemessa::c240 ? 240 : 400;
}

int TZUDaBancoClass::TamanhoDoRegistroRemessa(int, const QString&) const { return TamanhoRegistroRemessa(); }

// Must run before a new remittance; without it the counters and the total would carry over from
// the one before.
void TZUDaBancoClass::IniciarRemessa()
{
    QtdRegsLote = 0;
    QtdRegsCobranca = 0;
    VlrRegsCobranca = platform::Decimal(0);
    m_registroLote = 0;
}

// Rounds to whole cents, halves to even, then pads to ten digits: 123.45 gives "0000012345".
QString TZUDaBancoClass::valorCodigoBarras(const TZUDaTitulo& titulo)
{
    const platform::Decimal centavos = (titulo.ValorDocumento() * platform::Decimal(100)).round(0, platform::RoundingMode::HalfEven);
    // Tests the rounded value, so an amount that rounds up past 99,999,999.99 is refused too. An
    // eleventh digit would push the free field out of place, hence an exception and no cut. The
    // limit needs 64 bits.
    if (centavos.isNegative() || centavos > platform::Decimal(std::int64_t(9999999999))) {
        QStringList quem;
        if (!titulo.NumeroDocumento.trimmed().isEmpty())
            quem << QStringLiteral("documento %1").arg(titulo.NumeroDocumento.trimmed());
        if (!titulo.NossoNumero.trimmed().isEmpty())
            quem << QStringLiteral("nosso número %1").arg(titulo.NossoNumero.trimmed());
        throw EZUDaBoleto(QStringLiteral("O valor %1 do título%2 não cabe nos dez dígitos do código de barras (até 99.999.999,99)")
                              .arg(titulo.ValorDocumento().format(u"#,##0.00"),
                                   quem.isEmpty() ? QString() : QStringLiteral(" (") + quem.join(QStringLiteral(", ")) + QLatin1Char(')')));
    }
    return centavos.toString().rightJustified(10, QLatin1Char('0'));
}

// Length catches a free field of the wrong size; the explicit 0 to 9 test refuses letters and also
// digits of other scripts, which QChar::isDigit would accept. An empty code passes all_of but
// fails on length.
QString TZUDaBancoClass::conferirCodigoBarras(const QString& codigo)
{
    const bool digitos = std::all_of(codigo.cbegin(), codigo.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (codigo.size() != 44 || !digitos)
        throw EZUDaBoleto(QStringLiteral("Código de barras inválido (%1): deve ter 44 dígitos. Confira os dados do banco e do título.")
                              .arg(codigo));
    return codigo;
}

} // namespace kiv::finance::boleto
