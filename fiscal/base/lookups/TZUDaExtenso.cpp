/*
 * Writes a decimal amount out in words, unit words included, in Portuguese, Spanish or English, or
 * with unit words set by the caller. TZUDaExtenso holds the amount, the cached text and one
 * language object; setValor hands the amount to that object's TraduzValor, which rounds it, splits
 * the whole part into groups of three digits and lets tresDigitos word each group. The language
 * classes differ in their word tables, and Portuguese adds one spelling rule of its own. Setters
 * other than setValor do not rebuild the text; they raise m_obsoleto, so settings come first and
 * the amount last.
 */
#include "fiscal/base/lookups/TZUDaExtenso.h"

#include "fiscal/base/EZUDaException.h"

namespace kiv::fiscal {

using platform::Decimal;
using platform::RoundingMode;

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }
} // namespace

// Empties the strings but not the number tables, and sets m_formato directly, so no unit words are
// loaded here. Inicializar fills them in again.
void TZUDaExtensoIdiomaClass::Clear()
{
    m_formato = TZUDaExtensoFormato::extPadrao;
    StrZero.clear();
    StrInteiro.clear();
    StrInteiros.clear();
    StrDecimal.clear();
    StrDecimais.clear();
    Conjuncao.clear();
    Preposicao.clear();
    ZeroAEsquerda = true;
}

void TZUDaExtensoIdiomaClass::Inicializar()
{
    // Must run first: it would wipe the StrZero, Conjuncao and Preposicao that CarregarPalavras
    // sets.
    Clear();
    CarregarPalavras();
    carregarUnidades();
}

// Dispatches to the language's own unit words. TZUDaExtensoIdiomaCustom overrides all three with
// empty bodies, so there the caller's words survive a change of format.
void TZUDaExtensoIdiomaClass::carregarUnidades()
{
    switch (m_formato) {
    case TZUDaExtensoFormato::extPadrao: UnidadesPadrao(); break;
    case TZUDaExtensoFormato::extDolar: UnidadesDolar(); break;
    case TZUDaExtensoFormato::extQuilo: UnidadesQuilo(); break;
    }
}

void TZUDaExtensoIdiomaClass::setFormato(TZUDaExtensoFormato f)
{
    // An unchanged format reloads nothing, so unit words written straight into the public strings
    // stay in place.
    if (f == m_formato)
        return;
    m_formato = f;
    carregarUnidades();
}

// Words one group from 0 to 999, where 0 gives an empty string; a larger value would index past
// fsCentenas. In Portuguese 100 gives "Cem", 115 "Cento e Quinze" and 121 "Cento e Vinte e Um".
QString TZUDaExtensoIdiomaClass::tresDigitos(int valor) const
{
    const int c = valor / 100, d = (valor / 10) % 10;
    int un = valor % 10;
    QString s;
    const QString e = QLatin1Char(' ') + Conjuncao + QLatin1Char(' ');
    if (c > 0)
        s = (c == 1 && d == 0 && un == 0) ? fsCentenas[0] : fsCentenas[c];
    if (d > 0) {
        if (!s.isEmpty())
            s += e;
        if (d == 1) {
            s += fsDez[un];
            // Ten to nineteen are single words, so the units digit is already spent and must not
            // be added again below.
            un = 0;
        } else {
            s += fsDezenas[d - 2];
        }
    }
    if (un > 0) {
        if (!s.isEmpty())
            s += e;
        s += fsUnidade[un - 1];
    }
    return s;
}

QString TZUDaExtensoIdiomaClass::TraduzValor(const Decimal& aValor)
{
    // Tested before rounding. The bound itself has two decimals, so an accepted amount cannot
    // round up to a thirteenth digit, which the four groups below could not hold.
    if (aValor > Decimal::parse(u"999999999999.99"))
        throw EZUDaException(QStringLiteral("Valor acima do permitido"));
    const bool quilo = m_formato == TZUDaExtensoFormato::extQuilo;
    const Decimal arredondado = aValor.round(quilo ? 3 : 2, RoundingMode::Abnt);
    const Decimal inteiroDec = arredondado.truncate(0);
    const std::int64_t inteiro = inteiroDec.truncToInt64();
    // Turns the decimals into a whole count of cents or grams: 1234.56 gives 56, and 1.234 in
    // extQuilo gives 234.
    const std::int64_t fracao =
        ((arredondado - inteiroDec) * Decimal(quilo ? 1000 : 100)).round(0, RoundingMode::HalfUp).truncToInt64();
    const QString e = QLatin1Char(' ') + Conjuncao + QLatin1Char(' ');

    QString texto;
    if (inteiro > 0) {
        // Billions, millions, thousands and units, in the order of fsMilharSin and fsMilharPlu:
        // 1234 becomes {0, 0, 1, 234}.
        const int grupos[4] = {int(inteiro / 1000000000 % 1000), int(inteiro / 1000000 % 1000),
                               int(inteiro / 1000 % 1000), int(inteiro % 1000)};
        for (int g = 0; g < 4; ++g) {
            if (grupos[g] == 0)
                continue;
            // The conjunction joins the last group only when no decimals follow, as they bring
            // their own. 1234.00 reads "Um Mil e Duzentos e Trinta e Quatro", while 1234.56 has a
            // comma after "Mil".
            if (!texto.isEmpty())
                texto += (g == 3 && fracao <= 0) ? e : QStringLiteral(", ");
            texto += tresDigitos(grupos[g]);
            if (g < 3)
                texto += QLatin1Char(' ') + (grupos[g] == 1 ? fsMilharSin[g] : fsMilharPlu[g]);
        }
        // Round millions and billions take the preposition: 2000000 gives "Dois Milhões de Reais",
        // but 2000 gives "Dois Mil Reais".
        if (grupos[2] == 0 && grupos[3] == 0 && !Preposicao.isEmpty())
            texto += QLatin1Char(' ') + Preposicao;
        texto += QLatin1Char(' ') + (inteiro == 1 ? StrInteiro : StrInteiros);
    } else if (ZeroAEsquerda) {
        // With ZeroAEsquerda, 0.50 reads "Zero e Cinquenta Centavos"; without it, "Cinquenta
        // Centavos", and a plain zero gives an empty text. The zero word carries no unit.
        texto = StrZero;
    }
    if (fracao > 0) {
        if (!texto.isEmpty())
            texto += e;
        texto += tresDigitos(int(fracao)) + QLatin1Char(' ') + (fracao == 1 ? StrDecimal : StrDecimais);
    }
    return texto;
}

// ---- Portuguese ----

void TZUDaExtensoIdiomaPTBr::CarregarPalavras()
{
    StrZero = u("Zero");
    Conjuncao = u("e");
    Preposicao = u("de");
    fsUnidade = {u("Um"), u("Dois"), u("Três"), u("Quatro"), u("Cinco"), u("Seis"), u("Sete"), u("Oito"), u("Nove")};
    fsDez = {u("Dez"), u("Onze"), u("Doze"), u("Treze"), u("Quatorze"), u("Quinze"), u("Dezesseis"),
             u("Dezessete"), u("Dezoito"), u("Dezenove")};
    fsDezenas = {u("Vinte"), u("Trinta"), u("Quarenta"), u("Cinquenta"), u("Sessenta"), u("Setenta"),
                 u("Oitenta"), u("Noventa")};
    // Entry 0 is the word for exactly one hundred; entry 1 serves 101 to 199.
    fsCentenas = {u("Cem"), u("Cento"), u("Duzentos"), u("Trezentos"), u("Quatrocentos"), u("Quinhentos"),
                  u("Seiscentos"), u("Setecentos"), u("Oitocentos"), u("Novecentos")};
    fsMilharSin = {u("Bilhão"), u("Milhão"), u("Mil")};
    fsMilharPlu = {u("Bilhões"), u("Milhões"), u("Mil")};
}

void TZUDaExtensoIdiomaPTBr::UnidadesPadrao()
{
    StrInteiro = u("Real");
    StrInteiros = u("Reais");
    StrDecimal = u("Centavo");
    StrDecimais = u("Centavos");
}

void TZUDaExtensoIdiomaPTBr::UnidadesDolar()
{
    StrInteiro = u("Dólar");
    StrInteiros = u("Dolares");
    StrDecimal = u("Centavo de Dólar");
    StrDecimais = u("Centavos de Dólar");
}

void TZUDaExtensoIdiomaPTBr::UnidadesQuilo()
{
    StrInteiro = u("Quilo");
    StrInteiros = u("Quilos");
    StrDecimal = u("Grama");
    StrDecimais = u("Gramas");
}

QString TZUDaExtensoIdiomaPTBr::TraduzValor(const Decimal& aValor)
{
    QString texto = TZUDaExtensoIdiomaClass::TraduzValor(aValor);
    if (m_formato == TZUDaExtensoFormato::extPadrao) {
        // Rounds as the base class did, so the range test sees the same whole part as the text:
        // 1999.999 has become 2000 and is left alone, while 1500 turns into "Hum Mil e Quinhentos
        // Reais".
        const Decimal inteiro = aValor.round(2, RoundingMode::Abnt).truncate(0);
        if (inteiro >= Decimal(1000) && inteiro <= Decimal(1999) && texto.startsWith(QLatin1String("Um")))
            texto.replace(0, 2, QStringLiteral("Hum"));
    }
    return texto;
}

TZUDaExtensoIdiomaCustom::TZUDaExtensoIdiomaCustom()
{
    // The Portuguese constructor has already run with its own unit loaders and left "Real" and
    // "Reais" here, since overrides of this class are not reachable until its base is built.
    StrInteiro.clear();
    StrInteiros.clear();
    StrDecimal.clear();
    StrDecimais.clear();
}

QString TZUDaExtensoIdiomaCustom::TraduzValor(const Decimal& aValor)
{
    // Bypasses the Portuguese override, so 1000 keeps "Um" and does not become "Hum".
    return TZUDaExtensoIdiomaClass::TraduzValor(aValor);
}

// ---- Spanish ----

void TZUDaExtensoIdiomaES::CarregarPalavras()
{
    StrZero = u("Cero");
    Conjuncao = u("y");
    Preposicao = u("de");
    fsUnidade = {u("Uno"), u("Dos"), u("Tres"), u("Cuatro"), u("Cinco"), u("Seis"), u("Siete"), u("Ocho"), u("Nueve")};
    fsDez = {u("Diez"), u("Once"), u("Doce"), u("Trece"), u("Catorce"), u("Quince"), u("Dieciséis"),
             u("Diecisiete"), u("Dieciocho"), u("Diecinueve")};
    fsDezenas = {u("Veinte"), u("Treinta"), u("Cuarenta"), u("Cincuenta"), u("Sesenta"), u("Setenta"),
                 u("Ochenta"), u("Noventa")};
    fsCentenas = {u("Cien"), u("Ciento"), u("Doscientos"), u("Trescientos"), u("Cuatrocientos"), u("Quinientos"),
                  u("Seiscientos"), u("Setecientos"), u("Ochocientos"), u("Novecientos")};
    fsMilharSin = {u("Mil Millones"), u("Millones"), u("Miles")};
    fsMilharPlu = {u("Mil Millones"), u("Millones"), u("Miles")};
}

void TZUDaExtensoIdiomaES::UnidadesPadrao()
{
    StrInteiro = u("Real");
    StrInteiros = u("Reales");
    StrDecimal = u("Centavo");
    StrDecimais = u("Centavos");
}

void TZUDaExtensoIdiomaES::UnidadesDolar()
{
    StrInteiro = u("Dólar");
    StrInteiros = u("Dolares");
    StrDecimal = u("Centavo");
    StrDecimais = u("Centavos");
}

void TZUDaExtensoIdiomaES::UnidadesQuilo()
{
    StrInteiro = u("Kilo");
    StrInteiros = u("Kilos");
    StrDecimal = u("Gramo");
    StrDecimais = u("Gramos");
}

// ---- English ----

void TZUDaExtensoIdiomaEN::CarregarPalavras()
{
    StrZero = u("Zero");
    Conjuncao = u("and");
    // Left empty, which makes TraduzValor skip the preposition.
    Preposicao.clear();
    fsUnidade = {u("One"), u("Two"), u("Three"), u("Four"), u("Five"), u("Six"), u("Seven"), u("Eight"), u("Nine")};
    fsDez = {u("Ten"), u("Eleven"), u("Twelve"), u("Thirteen"), u("Fourteen"), u("Fifteen"), u("Sixteen"),
             u("Seventeen"), u("Eighteen"), u("Nineteen")};
    fsDezenas = {u("Twenty"), u("Thirty"), u("Forty"), u("Fifty"), u("Sixty"), u("Seventy"), u("Eighty"), u("Ninety")};
    // The first two entries are equal because English has no separate word for an exact hundred;
    // the shared index scheme still needs both.
    fsCentenas = {u("One hundred"), u("One hundred"), u("Two hundred"), u("Three hundred"), u("Four hundred"),
                  u("Five hundred"), u("Six hundred"), u("Seven hundred"), u("Eight hundred"), u("Nine hundred")};
    fsMilharSin = {u("Billion"), u("Million"), u("Thousand")};
    fsMilharPlu = {u("Billions"), u("Millions"), u("Thousands")};
}

void TZUDaExtensoIdiomaEN::UnidadesPadrao()
{
    StrInteiro = u("Real");
    StrInteiros = u("Reais");
    StrDecimal = u("Cent");
    StrDecimais = u("Cents");
}

void TZUDaExtensoIdiomaEN::UnidadesDolar()
{
    StrInteiro = u("Dollar");
    StrInteiros = u("Dollars");
    StrDecimal = u("Cent");
    StrDecimais = u("Cents");
}

void TZUDaExtensoIdiomaEN::UnidadesQuilo()
{
    StrInteiro = u("Kilo");
    StrInteiros = u("Kilos");
    StrDecimal = u("Gram");
    StrDecimais = u("Grams");
}

// ---- component ----

TZUDaExtenso::TZUDaExtenso()
{
    // Creates the language object, which the other methods dereference without a test.
    Clear();
}

std::unique_ptr<TZUDaExtensoIdiomaClass> TZUDaExtenso::criar(TZUDaExtensoIdioma idioma)
{
    switch (idioma) {
    case TZUDaExtensoIdioma::idiPortuguesBr: return std::make_unique<TZUDaExtensoIdiomaPTBr>();
    case TZUDaExtensoIdioma::idiEspanhol: return std::make_unique<TZUDaExtensoIdiomaES>();
    case TZUDaExtensoIdioma::idiIngles: return std::make_unique<TZUDaExtensoIdiomaEN>();
    case TZUDaExtensoIdioma::idiCustom: break;
    }
    // idiCustom and a value outside the enum both end here, so the result is not null.
    return std::make_unique<TZUDaExtensoIdiomaCustom>();
}

void TZUDaExtenso::Clear()
{
    m_valor = Decimal();
    m_texto.clear();
    m_idioma = TZUDaExtensoIdioma::idiCustom;
    m_idiomaObj = criar(m_idioma);
    m_obsoleto = true;
}

void TZUDaExtenso::setValor(const Decimal& valor)
{
    if (!m_obsoleto && valor == m_valor)
        return;
    // Translated before any member changes: if the amount is over the limit, the exception leaves
    // the old amount and text together.
    m_texto = m_idiomaObj->TraduzValor(valor);
    m_valor = valor;
    m_obsoleto = false;
}

QString TZUDaExtenso::ValorToTexto(const Decimal& valor, TZUDaExtensoFormato formato)
{
    // Raises m_obsoleto, so setValor recalculates here even for an unchanged amount.
    setFormato(formato);
    setValor(valor);
    return m_texto;
}

// Swaps in a fresh custom object. Format goes back to extPadrao, ZeroAEsquerda to true and all
// four unit words to empty, so set those after the first custom word.
void TZUDaExtenso::paraCustom()
{
    if (m_idioma == TZUDaExtensoIdioma::idiCustom)
        return;
    m_idioma = TZUDaExtensoIdioma::idiCustom;
    m_idiomaObj = criar(m_idioma);
    m_obsoleto = true;
}

void TZUDaExtenso::setStrMoeda(const QString& s)
{
    // The language is part of the test: the same word under a built-in language must still switch
    // to custom.
    if (m_idioma == TZUDaExtensoIdioma::idiCustom && s == m_idiomaObj->StrInteiro)
        return;
    paraCustom();
    m_idiomaObj->StrInteiro = s;
    m_obsoleto = true;
}

void TZUDaExtenso::setStrMoedas(const QString& s)
{
    if (m_idioma == TZUDaExtensoIdioma::idiCustom && s == m_idiomaObj->StrInteiros)
        return;
    paraCustom();
    m_idiomaObj->StrInteiros = s;
    m_obsoleto = true;
}

void TZUDaExtenso::setStrCentavo(const QString& s)
{
    if (m_idioma == TZUDaExtensoIdioma::idiCustom && s == m_idiomaObj->StrDecimal)
        return;
    paraCustom();
    m_idiomaObj->StrDecimal = s;
    m_obsoleto = true;
}

void TZUDaExtenso::setStrCentavos(const QString& s)
{
    // Has no equality test, so each call forces a new translation.
    paraCustom();
    m_idiomaObj->StrDecimais = s;
    m_obsoleto = true;
}

void TZUDaExtenso::setZeroAEsquerda(bool v)
{
    // Stored in the language object, so changing the language brings it back to true.
    m_idiomaObj->ZeroAEsquerda = v;
    m_obsoleto = true;
}

void TZUDaExtenso::setFormato(TZUDaExtensoFormato f)
{
    // Under idiCustom the words stay, but the number of decimals still follows the format.
    m_idiomaObj->setFormato(f);
    m_obsoleto = true;
}

void TZUDaExtenso::setIdioma(TZUDaExtensoIdioma idioma)
{
    if (idioma == m_idioma)
        return;
    m_idioma = idioma;
    // The new object starts in extPadrao with ZeroAEsquerda on; nothing set on the old one carries
    // over.
    m_idiomaObj = criar(idioma);
    m_obsoleto = true;
}

} // namespace kiv::fiscal
