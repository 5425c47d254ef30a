/*
 * Turns a TNFe record into its XML in a single forward pass: text goes straight into FSaida, so
 * the order of the calls is the order of the elements. GerarXml fixes the formats that depend on
 * the layout version, builds the access key and walks the groups. A group is opened by Abrir,
 * filled through Add or through a campos table given to EscreverCampos, and closed when its parent
 * takes it. FAbertos, the stack of open groups, turns a close out of order into an exception.
 * Doubtful values become alerts and are mostly still written. Some steps also change the record
 * itself.
 */
#include "fiscal/nfe/document/TNFeXmlWriter.h"

#include "fiscal/nfe/document/NFeCampos.h"

#include "fiscal/base/CampoXml_p.h"
#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/DFeUtil.h"
#include "fiscal/base/TSignature.h"
#include "fiscal/base/TZUDaValidador.h"
#include "fiscal/base/ValidacoesFiscais.h"
#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/base/XmlTexto.h"
#include "platform/text/Digits.h"
#include "platform/text/Numbers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <stdexcept>

namespace kiv::fiscal::nfe {

namespace {

using T = TZUDaTipoCampo;

// Hands back the very reference it gets, so nothing is copied and the argument has to outlive the
// use of the result.
const Decimal& D(const Decimal& d) { return d; }

// Strictly above zero. The groups guarded by it treat a zero and a negative amount alike, as not
// informed.
bool pos(const Decimal& d) { return d.sign() > 0; }

// The digits of the text; the text itself when it has nothing else (no new string per field).
QString digitos(const QString& s)
{
    // QString shares its data, so returning `s` costs a reference count and no allocation. An
    // empty text fails the test and takes the general path below.
    if (!s.isEmpty() && std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return s;
    return platform::digitsOf(s);
}

// Two places and a point whatever the locale: 4.0 gives "4.00" and 3.1 gives "3.10", the form the
// versao attributes carry.
QString versaoTexto(double v) { return QString::number(v, 'f', 2); }

// Unsigned, so that the magnitude of the most negative 128-bit coefficient has room.
// `__extension__` keeps a pedantic build quiet about the non-standard type.
__extension__ typedef unsigned __int128 UInt128;

// A decimal separator that needs no escaping and that the text normalisation keeps.
bool separadorSimples(QChar c)
{
    // Blanks, control characters and whatever lies outside printable ASCII are refused too, so the
    // narrowing to `char` done by the Decimal form of Add loses nothing.
    const char16_t u = c.unicode();
    return u > 0x20 && u < 0x7F && u != u'&' && u != u'<' && u != u'>';
}

// Add for decimals reads a result of zero or less as "this type has no decimal places" and leaves
// the field to the general form.
int casasDe(TZUDaTipoCampo t) { return detail::casasDecimais(t); }

// The digits of `u` with at least `casas + 1` of them, the separator before the last `casas`.
int digitosComCasas(bool negativo, std::uint64_t u, int casas, char separador, char* saida)
{
    // A 64-bit value has at most 20 digits. The zero padding below grows to casas + 1 digits,
    // which has to stay within the 24 as well.
    char inverso[24];
    int k = 0;
    // Digits come out last one first. The do-while makes zero yield one digit instead of none.
    do {
        inverso[k++] = char('0' + int(u % 10));
        u /= 10;
    } while (u != 0);
    // Guarantees a digit before the separator. With u = 5 and casas = 2 the buffer becomes '5',
    // '0', '0' and is read backwards as "0.05".
    while (k <= casas)
        inverso[k++] = '0';
    int n = 0;
    if (negativo)
        saida[n++] = '-';
    for (int i = k - 1; i >= casas; --i)
        saida[n++] = inverso[i];
    // With no places asked for there is no separator either, just the integer digits.
    if (casas > 0) {
        saida[n++] = separador;
        for (int i = casas - 1; i >= 0; --i)
            saida[n++] = inverso[i];
    }
    // The length is the only mark of the end: no terminating zero is stored, so callers must carry
    // it along with the buffer.
    return n;
}

// Powers of ten from 0 to 10, indexed by the number of missing places. The last index is the limit
// of 10 tested in decimalFixo.
constexpr std::uint64_t kPotencias[] = {1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL, 10000000ULL,
                                        100000000ULL, 1000000000ULL, 10000000000ULL};

// The value with exactly `casas` places when it needs no rounding to get there (the common case: the
// record holds what is written), as toFixed writes it; 0 when it would need rounding.
int decimalFixo(const Decimal& d, int casas, char separador, char* saida)
{
    // Only the scale is looked at. A value held with three places returns 0 when two are asked
    // for, even if its last digit is zero, and the caller then formats it with toFixed.
    const int escala = d.scale();
    if (escala < 0 || escala > casas)
        return 0;
    const platform::Int128 c = d.coefficient();
    const bool negativo = c < 0;
    // The conversion to unsigned comes before the minus sign: negating the most negative signed
    // value would overflow, while unsigned arithmetic wraps round to the right magnitude.
    UInt128 u = negativo ? -static_cast<UInt128>(c) : static_cast<UInt128>(c);
    // nearly every value fits in 64 bits scaled, where division is cheap
    const int falta = casas - escala;
    // Dividing the limit instead of multiplying the value tests for overflow without causing one.
    // For 12.5 held as 125 with scale 1 and two places asked, falta is 1, the product is 1250 and
    // the text "12.50".
    if (falta <= 10 && u <= UINT64_MAX / kPotencias[falta])
        return digitosComCasas(negativo, std::uint64_t(u) * kPotencias[falta], casas, separador, saida);
    // Reached by values too wide for 64 bits once scaled, or with more than ten places missing.
    // The zeros are appended in 128-bit arithmetic.
    for (int i = escala; i < casas; ++i)
        u *= 10;
    // The largest unsigned 128-bit number has 39 digits, so 48 leaves room to spare.
    char inverso[48];
    int k = 0;
    // 128-bit division is slow, so it strips digits just until the rest fits in 64 bits. The
    // cheaper loop below goes on from there with the same buffer.
    while (u > UINT64_MAX) {
        inverso[k++] = char('0' + int(u % 10));
        u /= 10;
    }
    std::uint64_t curto = std::uint64_t(u);
    do {
        inverso[k++] = char('0' + int(curto % 10));
        curto /= 10;
    } while (curto != 0);
    // Same padding as in digitosComCasas, so that a value below one still has its zero before the
    // separator.
    while (k <= casas)
        inverso[k++] = '0';
    int n = 0;
    if (negativo)
        saida[n++] = '-';
    // The buffer is read from its end. Index `casas` is the units digit, so the separator goes
    // right after it; both routes give the same text for the same value.
    for (int i = k - 1; i >= 0; --i) {
        saida[n++] = inverso[i];
        if (i == casas && casas > 0)
            saida[n++] = separador;
    }
    return n;
}

// The text trimmed as QString::trimmed does; without a call when its ends are plain characters.
QStringView aparado(const QString& s)
{
    // The result is a window on `s` and copies nothing, so `s` must stay alive and unchanged while
    // the view is in use.
    const QStringView v(s);
    if (v.isEmpty())
        return v;
    const char16_t a = v.front().unicode(), z = v.back().unicode();
    // Both ends are printable and not blank, so there is nothing to trim. Anything beyond ASCII
    // goes to `trimmed`, which also knows the Unicode blanks.
    if (a > 0x20 && a < 0x7F && z > 0x20 && z < 0x7F)
        return v;
    return v.trimmed();
}

// Accepts the ASCII digits alone, not those of other scripts.
bool soAlgarismos(QStringView t)
{
    // Empty is not a number: an empty tcEsp field therefore goes to the general form, which
    // decides between an alert, an empty element and nothing.
    if (t.isEmpty())
        return false;
    for (const QChar c : t)
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return false;
    return true;
}

int digitosDe(int v, char* saida)
{
    // An int needs at most ten digits, plus the sign in `saida`, so 16 places suffice for both
    // buffers.
    char inverso[16];
    int k = 0;
    // Subtracting in unsigned arithmetic gives the magnitude of the smallest int too, where `-v`
    // would overflow.
    unsigned u = v < 0 ? 0u - unsigned(v) : unsigned(v);
    do {
        inverso[k++] = char('0' + int(u % 10));
        u /= 10;
    } while (u != 0);
    int n = 0;
    if (v < 0)
        saida[n++] = '-';
    while (k > 0)
        saida[n++] = inverso[--k];
    return n;
}

// The number as QString::number writes it, in `espaco`.
QStringView numeroUtf16(int v, char16_t (&espaco)[16])
{
    // Digits and the minus sign are ASCII, so widening them one by one gives valid UTF-16 without
    // building a QString.
    char buf[16];
    const int n = digitosDe(v, buf);
    for (int i = 0; i < n; ++i)
        espaco[i] = char16_t(buf[i]);
    // The view points into the caller's array, which must live as long as the view is read.
    return QStringView(espaco, n);
}

// The text as NormalizarConteudoXml gives it, when that is only trimming: printable ASCII without
// doubled blanks (when those are folded). Otherwise nothing.
std::optional<QStringView> textoJaNormalizado(QStringView t, bool removerEspacos)
{
    // One pass to prove that the text is plain, then two short loops to trim it; no string is
    // built. Characters that XML escapes, such as '&', pass the test, because only trimming is
    // settled here.
    const char16_t* p = t.utf16();
    const qsizetype n = t.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] < 0x20 || p[i] > 0x7E)
            return std::nullopt;
        // A doubled blank counts even at the ends, where trimming would have removed it. Such a
        // text merely takes the slower general normalisation.
        if (removerEspacos && p[i] == u' ' && i > 0 && p[i - 1] == u' ')
            return std::nullopt;
    }
    // A text made of blanks alone ends with b equal to e and gives an empty view, which is still a
    // result and not "nothing".
    qsizetype b = 0, e = n;
    while (b < e && p[b] == u' ')
        ++b;
    while (e > b && p[e - 1] == u' ')
        --e;
    return t.sliced(b, e - b);
}

// A GTIN that is surely valid (digits only, 8/12/13/14 long, right check digit): ValidarGTIN would
// say nothing, so it need not be asked.
bool gtinCertamenteValido(const QString& codigo)
{
    // False means "not proven", not "invalid": GerarProd then asks ValidarGTIN, which has the last
    // word and the wording of the alert.
    const qsizetype n = codigo.size();
    if (n != 8 && n != 12 && n != 13 && n != 14)
        return false;
    int d[14];
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = codigo[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        d[i] = c - u'0';
    }
    // the code without its check digit, right-aligned in 13 places: weights 3, 1, 3... from the left
    int soma = 0;
    // The offset lets one rule serve all four lengths. For 12345670, n is 8 and desloc 6, so the
    // first digit weighs 3 and the sum is 3 + 2 + 9 + 4 + 15 + 6 + 21 = 60.
    const qsizetype desloc = 13 - (n - 1);
    for (qsizetype i = 0; i < n - 1; ++i)
        soma += d[i] * ((i + desloc) % 2 == 0 ? 3 : 1);
    // The outer remainder turns 10 into 0. A sum of 60 gives 10 - 0 = 10, hence 0, which matches
    // the last digit of 12345670.
    return (10 - soma % 10) % 10 == d[n - 1];
}

// Ends in a blank because AlertaOcorrencias appends the limit directly to it.
const QString kMsgOcorrencias = QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo ");
const QString kConteudoInvalido = QStringLiteral("Conteúdo inválido");

} // namespace

TNFeXmlWriter::TNFeXmlWriter(TNFe& AOwner) : FNFe(AOwner)
{
    // During the construction of the base class a virtual call could not reach this class's
    // CreateOptions; from here it can.
    Inicializar();
}

std::unique_ptr<TZUDaXmlWriterOptions> TNFeXmlWriter::CreateOptions()
{
    // Opcoes() casts to this very type without a check, so an override must return a
    // TNFeXmlWriterOptions or a class derived from it.
    return std::make_unique<TNFeXmlWriterOptions>();
}

TNFeXmlWriterOptions& TNFeXmlWriter::Opcoes()
{
    // A static_cast, so nothing is verified at run time; it rests on what CreateOptions made.
    return static_cast<TNFeXmlWriterOptions&>(TZUDaXmlWriter::Opcoes());
}

TNFeXmlWriter::No TNFeXmlWriter::Abrir(Nome tag)
{
    // The group gets a fresh number and is pushed on FAbertos. The returned No carries just that
    // number, so a handle is good only while its group is still on the stack. GerarXml empties the
    // stack without restarting the count, which keeps a handle from an earlier run from matching a
    // new group.
    FSaida.abrir(tag);
    FAbertos.push_back({++FUltimoId, tag});
    return No(this, FUltimoId);
}

Nome TNFeXmlWriter::Guardar(QByteArrayView nome)
{
    // A Nome is a pointer and a length and owns nothing, so names built at run time need their
    // bytes kept somewhere. They stay here until the next GerarXml clears the list; names from
    // literals need none of this.
    const QByteArray& g = FNomesGuardados.emplace_back(nome.toByteArray());
    return Nome(g.constData(), int(g.size()));
}

void TNFeXmlWriter::Anexar(const No& pai, const No& filho)
{
    // An empty No comes from a group that was left out, a negative one from a field already
    // written by Folha. Both have nothing to close, which is why callers may append the result of
    // a group method without testing it.
    if (filho.m_id <= 0)
        return;
    // Elements go out in document order: a group that is not the innermost open one would land
    // in the wrong place.
    if (FAbertos.empty() || FAbertos.back().id != filho.m_id)
        throw std::logic_error("NF-e writer: a group closed out of order");
    // The child is closed and taken off first, so that its parent has to be the new top of the
    // stack. A parent without a number stands for the root of the document, and then the stack
    // must be empty.
    FSaida.fechar(FAbertos.back().tag);
    FAbertos.pop_back();
    const bool certo = pai.m_id > 0 ? !FAbertos.empty() && FAbertos.back().id == pai.m_id : FAbertos.empty();
    if (!certo)
        throw std::logic_error("NF-e writer: a group appended to a group that is not its parent");
}

void TNFeXmlWriter::Atributo(const No& no, const QString& nome, const QString& valor)
{
    // The UTF-8 copy has to be a named variable: Nome points into it until the call below is over.
    const QByteArray n = nome.toUtf8();
    Atributo(no, Nome(n.constData(), int(n.size())), valor);
}

void TNFeXmlWriter::Atributo(const No& no, Nome nome, QStringView valor)
{
    // An attribute can only join a start tag that has not been finished, so attributes must be
    // written before the first child or text of the group, and to the innermost group.
    if (no.m_id <= 0 || FAbertos.empty() || FAbertos.back().id != no.m_id || !FSaida.inicioAberto())
        throw std::logic_error("NF-e writer: an attribute after the element's content");
    FSaida.atributo(nome, valor);
}

void TNFeXmlWriter::ForaDoGrupo(const char* tag)
{
    // Raised for a mistake in the calling code, not in the record, so it ends the writing instead
    // of becoming an alert.
    throw std::logic_error(std::string("NF-e writer: a field written outside its group: ") + tag);
}

TNFeXmlWriter::No TNFeXmlWriter::Folha(const No& pai, Nome tag, const CampoFormatado& campo)
{
    // Nothing to write, either because the field is optional and empty or because only validation
    // was asked for. The alerts were already added by whoever formatted the field.
    if (campo.saida == CampoFormatado::Nada)
        return {};
    if (!DentroDe(pai, tag))
        return No(this, -1);
    FSaida.abrir(tag);
    // With any other outcome, such as Vazio, the tag is opened and closed without text, which is
    // how a required but empty field shows up.
    if (campo.saida == CampoFormatado::ComTexto)
        FSaida.texto(campo.texto);
    FSaida.fechar(tag);
    return No(this, -1);
}

// For text that is ready to go out: digits, sign and a simple separator. `zeros` is how many '0'
// characters are needed to bring it to the field's minimum size; the text itself stays unpadded in
// the caller's buffer.
TNFeXmlWriter::No TNFeXmlWriter::FolhaPronta(const No& pai, Nome tag, const char* texto, int n, int zeros)
{
    if (!DentroDe(pai, tag))
        return No(this, -1);
    // the room the padding had before: a longer one was not written
    if (zeros < 0 || zeros + n > 96)
        zeros = 0;
    FSaida.folhaPronta(tag, texto, n, zeros);
    return No(this, -1);
}

TNFeXmlWriter::No TNFeXmlWriter::Add(const No& pai, Tipo tipo, const char* id, Nome tag, int min, int max,
                                     int ocorrencia, const QVariant& valor, const char* descricao)
{
    // The general form, to which the faster overloads below turn whenever a field needs an alert,
    // completion or an unusual type. FormatarCampo takes 16-bit sizes, hence the narrowing.
    return Folha(pai, tag,
                 FormatarCampo(tipo, QUtf8StringView(id), QUtf8StringView(tag.p, tag.n), qint16(min), qint16(max),
                               qint16(ocorrencia), valor, QUtf8StringView(descricao)));
}

// Decides on the stack what most amounts need and builds a QString only for the others. The
// possible ends are the general form, when an alert or an odd setting is involved; nothing, for an
// optional zero or a validation run; or a written element.
TNFeXmlWriter::No TNFeXmlWriter::Add(const No& pai, Tipo tipo, const char* id, Nome tag, int min, int max,
                                     int ocorrencia, const Decimal& valor, const char* descricao)
{
    const int casas = casasDe(tipo);
    if (!FOpcoes) [[unlikely]]
        Inicializar();
    const TZUDaXmlWriterOptions& op = *FOpcoes;
    // A negative occurrence, a type without places and a separator that might need escaping are
    // all left to the general form, so the code below may assume plain ASCII.
    if (casas <= 0 || ocorrencia < 0 || !separadorSimples(op.DecimalChar))
        return Add(pai, tipo, id, tag, min, max, ocorrencia, QVariant::fromValue(valor), descricao);
    if (!op.SuprimirDecimais) {
        // an optional zero that fits is left out whatever its scale
        if (valor.isZero() && ocorrencia == 0 && casas + 1 <= max)
            return {};
        // Holds the 48 digits decimalFixo can work with, a sign and a separator.
        char buf[64];
        const int n = decimalFixo(valor, casas, char(op.DecimalChar.unicode()), buf);
        // Zero means that the value needs rounding, or has a scale decimalFixo does not handle;
        // control then falls through to toFixed below. With max = 15 and two places, a text of 16
        // characters such as 1234567890123.45 still fits.
        if (n > 0) {
            // the text written counts the separator: one more than the layout's sizes
            if (n > max + 1) // the general form words the alert
                return Add(pai, tipo, id, tag, min, max, ocorrencia, QVariant::fromValue(valor), descricao);
            // In a validation run the size has been checked by now, so leaving without output
            // loses no alert.
            if (op.SomenteValidar || (valor.isZero() && ocorrencia == 0))
                return {};
            // The minimum counts digits without the separator, hence min + 1. For 5 with two
            // places and min = 1, "5.00" has 4 characters, the difference is negative and no zeros
            // are added.
            return FolhaPronta(pai, tag, buf, n, std::max(0, min + 1 - n));
        }
    }
    // Reached when places must be rounded away or when SuprimirDecimais is on. With that option
    // 5.00 is written "5" but 5.25 keeps its places. Halves go up: 1.005 at two places gives 1.01.
    QString texto = op.SuprimirDecimais && valor == valor.truncate(0)
                        ? valor.toFixed(0, op.DecimalChar, platform::RoundingMode::HalfUp)
                        : valor.toFixed(casas, op.DecimalChar, platform::RoundingMode::HalfUp);
    // With SuprimirDecimais the text may have no separator, so the layout's sizes are taken as
    // they stand; otherwise one character is added for it.
    const int mn = op.SuprimirDecimais ? min : min + 1;
    const int mx = op.SuprimirDecimais ? max : max + 1;
    if (texto.size() < mn)
        texto = texto.rightJustified(mn, QLatin1Char('0'));
    // Too long even after rounding: the general form runs from the original value and adds the
    // alert.
    if (texto.size() > mx)
        return Add(pai, tipo, id, tag, min, max, ocorrencia, QVariant::fromValue(valor), descricao);
    // Tested after the size check, so a validation run still reports a value that is too long.
    if (op.SomenteValidar || (valor.isZero() && ocorrencia == 0))
        return {};
    return Folha(pai, tag, {CampoFormatado::ComTexto, texto});
}

TNFeXmlWriter::No TNFeXmlWriter::AddInt(const No& pai, Tipo tipo, const char* id, Nome tag, int min, int max,
                                        int ocorrencia, int valor, const char* descricao)
{
    // Ints also arrive with types such as tcStr; those follow the rules of the general form.
    if ((tipo != T::tcInt && tipo != T::tcInt64) || ocorrencia < 0)
        return Add(pai, tipo, id, tag, min, max, ocorrencia, QVariant(valor), descricao);
    if (!FOpcoes) [[unlikely]]
        Inicializar();
    char buf[16];
    const int n = digitosDe(valor, buf);
    // Takes in a layout whose minimum exceeds its maximum as well, since padding would then break
    // the upper limit.
    if (std::max(n, min) > max)
        return Add(pai, tipo, id, tag, min, max, ocorrencia, QVariant(valor), descricao);
    if (FOpcoes->SomenteValidar || (valor == 0 && ocorrencia == 0))
        return {};
    // A field of 8 to 8 digits holding 1234 has n = 4 and gets four zeros in front: 00001234.
    return FolhaPronta(pai, tag, buf, n, std::max(0, min - n));
}

// Avoids the QVariant and the normalisation for the plain texts that make up most fields. Order
// matters: type, trimming, sizes and alerts come first, then the cases with nothing to write, and
// only then the choice of the cheapest way to write.
TNFeXmlWriter::No TNFeXmlWriter::Add(const No& pai, Tipo tipo, const char* id, Nome tag, int min, int max,
                                     int ocorrencia, const QString& valor, const char* descricao)
{
    if ((tipo != T::tcStr && tipo != T::tcNumStr && tipo != T::tcStrOrig && tipo != T::tcEsp) || ocorrencia < 0)
        return Add(pai, tipo, id, tag, min, max, ocorrencia, QVariant(valor), descricao);
    if (!FOpcoes) [[unlikely]]
        Inicializar();
    const TZUDaXmlWriterOptions& op = *FOpcoes;
    // tcStrOrig keeps its blanks at the ends, and they count in its size. The view refers to
    // `valor`, which outlives this call.
    const QStringView texto = tipo == T::tcStrOrig ? QStringView(valor) : aparado(valor);
    // a special field is a number's digits; anything else gets the general form's alert
    if (tipo == T::tcEsp && !soAlgarismos(texto))
        return Add(pai, tipo, id, tag, min, max, ocorrencia, QVariant(valor), descricao);
    const bool vazio = texto.isEmpty();
    // A tcNumStr shorter than its minimum is completed by the general form, so it cannot take the
    // quick route even though it is not an error.
    const bool completar = tipo == T::tcNumStr && texto.size() < min;
    // Three reasons for an alert: required but empty with a minimum above 0, shorter than the
    // minimum, or longer than the maximum. A text of a single character is let through below the
    // minimum: with min = 2, "A" passes. A minimum of 0 lets a required field be empty in silence,
    // which the IE fields use.
    const bool alerta = (ocorrencia == 1 && vazio && min > 0) || (texto.size() < min && texto.size() > 1) ||
                        texto.size() > max;
    if (alerta || completar)
        return Add(pai, tipo, id, tag, min, max, ocorrencia, QVariant(valor), descricao);
    // An empty field disappears unless its occurrence is exactly 1; then the next test writes the
    // empty element.
    if (op.SomenteValidar || (vazio && ocorrencia != 1))
        return {};
    if (vazio)
        return Folha(pai, tag, {CampoFormatado::Vazio, {}});
    // printable ASCII without doubled blanks (nearly every field) is only trimmed by the normalisation
    const bool pontas = texto.front() == u' ' || texto.back() == u' ';
    // No blanks at the ends, so the text may go out as it is if the rest proves plain too.
    if (!pontas) {
        if (!DentroDe(pai, tag))
            return No(this, -1);
        // folhaAscii examines and writes at once. When it answers false the element is still to be
        // written, and the full normalisation at the end of this method does it.
        if (FSaida.folhaAscii(tag, texto, op.RetirarEspacos))
            return No(this, -1);
    } else if (const std::optional<QStringView> limpo = textoJaNormalizado(texto, op.RetirarEspacos)) {
        if (!DentroDe(pai, tag))
            return No(this, -1);
        // The trimmed view is written directly; it still points into `valor`.
        FSaida.folha(tag, *limpo);
        return No(this, -1);
    }
    // Accents, line breaks, doubled blanks or characters beyond ASCII: the text is rebuilt
    // following the options and then written as any other leaf.
    return Folha(pai, tag,
                 {CampoFormatado::ComTexto, NormalizarConteudoXml(texto.toString(), op.RetirarAcentos, op.RetirarEspacos,
                                                                  true, op.QuebraLinha)});
}

// Writes one group's fields from a table, row by row in table order. A row gives version limits,
// type, sizes, occurrence and the member to read; `valores` supplies the data. Rows for attributes
// must come first, since Atributo refuses them once the element has content. `exigir` matters just
// to rows with exigidoDesde.
template <class G, std::size_t N>
void TNFeXmlWriter::EscreverCampos(const No& g, const G& valores, const campos::Campo<G> (&tabela)[N], bool exigir)
{
    // Sizes without the separator: 100.0000 has 7 digits and 100.00 has 5. The flag is set by
    // GerarXml, so tables written outside of it would depend on an older value.
    const int maxAliquota = FpUsar_tcDe4 ? 7 : 5;
    const double versao = Versao();
    // Lets one check function serve both text and int members: an int is shown to it as its
    // decimal digits.
    const auto comoTexto = [](const auto& v) {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, int>)
            return QString::number(v);
        else
            return v;
    };
    for (const campos::Campo<G>& c : tabela) {
        // `desde` is inclusive and `ate` exclusive: a row from 3.10 until 4.00 is written in 3.10
        // and no longer in 4.00. Sempre switches the limit off.
        if (c.desde != campos::Desde::Sempre && versao < campos::versaoDe(c.desde))
            continue;
        if (c.ate != campos::Desde::Sempre && versao >= campos::versaoDe(c.ate))
            continue;
        const bool aliquota = c.formato == campos::Formato::Aliquota;
        const Tipo tipo = aliquota ? FormatoValor4ou2 : c.tipo;
        const int max = aliquota ? maxAliquota : c.max;
        // An element that was renamed keeps its old tag in the versions before tagDesde, with the
        // same type and sizes.
        const Nome tag = c.tagAntiga && versao < campos::versaoDe(c.tagDesde) ? Nome::de(c.tagAntiga) : c.tag;
        // The occurrence may depend on the group's other values. A negative result drops the row
        // altogether, without an alert.
        int ocorrencia = c.ocorrenciaDe ? c.ocorrenciaDe(valores) : c.ocorrencia;
        if (ocorrencia < 0)
            continue;
        // A requirement that starts at some version is softened to optional before it, and also
        // when the caller did not ask for it: GerarCobr passes the CamposFatObrigatorios option
        // here.
        if (c.exigidoDesde != campos::Desde::Sempre && (!exigir || versao < campos::versaoDe(c.exigidoDesde)))
            ocorrencia = 0;
        if (c.atributo) {
            // Only codes and texts can be attributes. Another member type in such a row is a
            // mistake in the table and raises when the row is reached.
            const QString texto = std::visit(
                [&](const auto& membro) -> QString {
                    using M = std::decay_t<decltype(membro)>;
                    if constexpr (std::is_same_v<M, campos::Codigo<G>>)
                        return membro.texto(valores);
                    else if constexpr (std::is_same_v<M, QString G::*>)
                        return valores.*membro;
                    else
                        throw std::logic_error("NF-e writer: an attribute is text or a code");
                },
                c.membro);
            // The attribute is written even when its text is empty; the checks that follow add an
            // alert at most.
            g.setAttribute(tag.texto(), texto);
            // Attributes do not pass through Add, so their size is checked here, on the trimmed
            // text and only for required rows.
            if (ocorrencia > 0) {
                const qsizetype n = texto.trimmed().size();
                if (n > c.max)
                    AdicionarAlerta(QString::fromLatin1(c.id), tag.texto(),
                                    QStringLiteral("Tamanho maior que o máximo permitido"), QString::fromUtf8(c.descricao));
                else if (n == 0)
                    AdicionarAlerta(QString::fromLatin1(c.id), tag.texto(),
                                    QStringLiteral("Nenhum valor informado"), QString::fromUtf8(c.descricao));
            }
            continue;
        }
        // The type of the member pointer in the row picks the branch at compile time, so a new
        // kind of member needs a branch of its own or must suit the last one.
        std::visit(
            [&](const auto& membro) {
                if constexpr (std::is_same_v<std::decay_t<decltype(membro)>, campos::Documento<G>>) {
                    const QString& numero = valores.*(membro.membro);
                    // With an idCPF the field may be a CNPJ or a CPF and each has its own layout
                    // id; without it the field is a CNPJ and nothing else.
                    if (membro.idCPF)
                        Anexar(g, AddNodeCNPJCPF(QString::fromLatin1(c.id), QString::fromLatin1(membro.idCPF), numero,
                                                 ocorrencia > 0, membro.preencherZeros));
                    else
                        Anexar(g, AddNodeCNPJ(QString::fromLatin1(c.id), numero, 1058, ocorrencia > 0));
                } else if constexpr (std::is_same_v<std::decay_t<decltype(membro)>, campos::Codigo<G>>) {
                    const QString texto = membro.texto(valores);
                    Add(g, tipo, c.id, tag, c.min, max, ocorrencia, texto, c.descricao);
                    // The check runs after the writing: a bad code is both in the document and in
                    // the list of alerts. tagAlerta replaces the tag in the alert when the row
                    // names one.
                    if (c.invalido && c.invalido(texto))
                        AdicionarAlerta(QString::fromLatin1(c.id), QString::fromLatin1(c.tagAlerta ? c.tagAlerta : tag),
                                        kConteudoInvalido,
                                        QString::fromUtf8(c.descricao));
                    // This check sees the whole group and not just the code, and it is skipped
                    // unless ValidarInscricoes is on.
                    if (c.inscricaoInvalida && Opcoes().ValidarInscricoes && c.inscricaoInvalida(valores))
                        AdicionarAlerta(QString::fromLatin1(c.id), tag.texto(), kConteudoInvalido,
                                        QString::fromUtf8(c.descricao));
                } else {
                    // Overload resolution on the member's type chooses between the decimal, text,
                    // int and general forms of Add.
                    Add(g, tipo, c.id, tag, c.min, max, ocorrencia, valores.*membro, c.descricao);
                    using Valor = std::decay_t<decltype(valores.*membro)>;
                    // Content checks work on text, so they exist for text and int members; for the
                    // others this block is not even compiled.
                    if constexpr (std::is_same_v<Valor, QString> || std::is_same_v<Valor, int>)
                        if (c.invalido && c.invalido(comoTexto(valores.*membro)))
                            AdicionarAlerta(QString::fromLatin1(c.id),
                                            QString::fromLatin1(c.tagAlerta ? c.tagAlerta : tag), kConteudoInvalido,
                                            QString::fromUtf8(c.descricao));
                }
            },
            c.membro);
    }
}

// Keeps the base class's node interface while writing straight to the output. The returned node is
// empty because the element already stands in the innermost open group, whichever that is.
XmlNode TNFeXmlWriter::AddNode(TZUDaTipoCampo Tipo, const QString& ID, const QString& TAG, qint16 Min, qint16 Max,
                               qint16 Ocorrencia, const QVariant& Valor, const QString& Descricao, bool ParseTextoXML,
                               const QString& AtributoIn)
{
    if (Ocorrencia < 0)
        return {};
    const QByteArray tag = TAG.trimmed().toUtf8();
    const CampoFormatado campo = FormatarCampo(Tipo, ID.trimmed().toUtf8(), tag, Min, Max, Ocorrencia, Valor,
                                               Descricao.toUtf8(), ParseTextoXML);
    // FormatarCampo has run by then, so its alerts are kept even when no group is open and the
    // element has nowhere to go.
    if (campo.saida == CampoFormatado::Nada || FAbertos.empty())
        return {};
    // Points into `tag`, which therefore has to remain a named variable until the element is
    // closed.
    const Nome nome(tag.constData(), int(tag.size()));
    FSaida.abrir(nome);
    const QString atributo = AtributoIn.trimmed();
    // An attribute accompanies a field with text only. It arrives as name=value and is split at
    // the first '=', so the value may contain more of them; without any '=' the whole text is the
    // name and the value is empty.
    if (campo.saida == CampoFormatado::ComTexto && !atributo.isEmpty()) {
        const qsizetype eq = atributo.indexOf(QLatin1Char('='));
        const QByteArray n = (eq >= 0 ? atributo.left(eq) : atributo).trimmed().toUtf8();
        if (!n.isEmpty())
            FSaida.atributo(Nome(n.constData(), int(n.size())), eq >= 0 ? atributo.mid(eq + 1).trimmed() : QString());
    }
    if (campo.saida == CampoFormatado::ComTexto)
        FSaida.texto(campo.texto);
    FSaida.fechar(nome);
    // Already in place: the caller's append has nothing to do.
    return {};
}

XmlDocument& TNFeXmlWriter::Document()
{
    // The writer makes text, not a tree, so the tree is parsed from FXml when first asked for and
    // then kept. GerarXml lowers the flag, and the next call parses the new text. Nothing here
    // carries a change made to the tree back into FXml.
    if (!FDocumentoLido) {
        *FDocument = FXml.isEmpty() ? XmlDocument() : XmlDocument::parse(FXml);
        FDocumentoLido = true;
    }
    return *FDocument;
}

// Lays out a signature that already exists in the record: the digest, the signature value and the
// certificate are copied, none is computed. The order of the elements is the one XML Signature
// prescribes and cannot be rearranged.
void TNFeXmlWriter::GerarSignatureTexto(const TSignature& signature)
{
    using namespace xmldsig;
    // The three elements that name an algorithm have the same shape, a lone Algorithm attribute
    // and no content.
    const auto algo = [this](Nome nome, const char* algoritmo) {
        FSaida.abrir(nome);
        FSaida.atributo("Algorithm", QString::fromLatin1(algoritmo));
        FSaida.fechar(nome);
    };
    // the signature's names never take the document's prefix
    const QByteArray prefixo = FSaida.prefixo();
    FSaida.setPrefixo({});
    FSaida.abrir("Signature");
    FSaida.atributo("xmlns", QString::fromLatin1(kNamespace));
    FSaida.abrir("SignedInfo");
    algo("CanonicalizationMethod", kC14N);
    algo("SignatureMethod", kRsaSha1);
    FSaida.abrir("Reference");
    FSaida.atributo("URI", signature.URI);
    FSaida.abrir("Transforms");
    algo("Transform", kEnveloped);
    algo("Transform", kC14N);
    FSaida.fechar("Transforms");
    algo("DigestMethod", kSha1);
    // Empty when the signature is generated for a document that has none yet, which taSempre and
    // taSomenteParaNaoAssinada allow.
    FSaida.folha("DigestValue", signature.DigestValue);
    FSaida.fechar("Reference");
    FSaida.fechar("SignedInfo");
    FSaida.folha("SignatureValue", signature.SignatureValue);
    FSaida.abrir("KeyInfo");
    FSaida.abrir("X509Data");
    FSaida.folha("X509Certificate", signature.X509Certificate);
    FSaida.fechar("X509Data");
    FSaida.fechar("KeyInfo");
    FSaida.fechar("Signature");
    FSaida.setPrefixo(prefixo);
}

void TNFeXmlWriter::AlertaOcorrencias(const char* id, const char* tag, int maximo, const char* descricao)
{
    // Only reports. The callers test the size after their loop, so all items are in the document
    // even when there are more than the limit.
    AdicionarAlerta(QString::fromLatin1(id), QString::fromLatin1(tag), kMsgOcorrencias + QString::number(maximo),
                    QString::fromUtf8(descricao));
}

QString TNFeXmlWriter::DataHoraComFuso(const QDateTime& dt) const
{
    // Date and time take 19 characters and an offset such as -03:00 another six, which makes the
    // 25 the callers ask for. The offset depends on the state and on the moment given, so it is
    // worked out for each date.
    return dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + TimeZoneConf.TimeZoneParaUF(FNFe.Ide.cUF, dt);
}

bool TNFeXmlWriter::CompraGovernamental() const
{
    // Both codes must be informed. The same test rules gCompraGov, gTribCompraGov and the
    // obligatory gRed, so these appear or are missing together.
    return FNFe.Ide.gCompraGov.tpEnteGov != TtpEnteGov::tcgNenhum &&
           FNFe.Ide.gCompraGov.tpOperGov != TtpOperGov::togNenhum;
}

QString TNFeXmlWriter::ObterNomeArquivo()
{
    // Uses the ID as the record has it. GerarXml rebuilds that ID, so the name matches the
    // document only when asked for afterwards.
    return RemoverPrefixoChaveAcesso(FNFe.infNFe.ID) + QStringLiteral("-nfe.xml");
}

// Leaves the document in FXml and its alerts in FListaDeAlertas. The order is fixed: formats and
// key first, because the groups read them; then infNFe, infNFeSupl and signature inside NFe; and
// protNFe last, beside NFe.
bool TNFeXmlWriter::GerarXml()
{
    // GerarIBSCBS raises this flag while the items are written and GerarIBSCBSTot reads it in the
    // totals. Without the reset, a document without the group would inherit the answer of the one
    // before.
    FpGerarGrupoIBSCBSTot = false;
    FListaDeAlertas.clear();
    Inicializar();

    FpUsar_tcDe4 = Versao() >= 3.10;
    // Rates have four places from 3.10 on and two before; unit prices have ten from 2.00 on and
    // four before. The groups read these members and do not test the version for it again.
    FormatoValor4ou2 = FpUsar_tcDe4 ? T::tcDe4 : T::tcDe2;
    FormatoValor10ou4 = Versao() >= 2.00 ? T::tcDe10 : T::tcDe4;

    const TIde& ide = FNFe.Ide;
    // A document issued by a public body on someone's behalf carries that body's CNPJ in its key;
    // otherwise the issuer's is used. GerarAvulsa tests for presence in the same way.
    const QString documento = FNFe.Avulsa.CNPJ.trimmed().isEmpty() ? FNFe.Emit.CNPJCPF : FNFe.Avulsa.CNPJ;
    FpChaveNFe = GerarChaveAcesso(ide.cUF, ide.dEmi, documento, ide.serie, ide.nNF,
                                  TipoEmissaoToCodigo(ide.tpEmis).toInt(), ide.cNF, ide.modelo);
    // The record is brought into line with the key just built: ID, check digit and numeric code
    // are read back from it. This must come before GerarIde, which writes cNF and cDV, and before
    // GerarInfNFe, which writes the Id.
    FNFe.infNFe.ID = QStringLiteral("NFe") + FpChaveNFe;
    FNFe.Ide.cDV = ExtrairDigitoChaveAcesso(FNFe.infNFe.ID);
    FNFe.Ide.cNF = ExtrairCodigoNumericoChaveAcesso(FNFe.infNFe.ID);

    // room for the whole document at once: about 750 bytes an item and a few KB of header and totals
    FSaida.limpar(8192 + 1024 * qsizetype(FNFe.Det.size()),
                  FPrefixoPadrao.isEmpty() ? QByteArray() : FPrefixoPadrao.toUtf8() + ':');
    // An earlier run that ended in an exception may have left groups on the stack; if they stayed,
    // Anexar would not find the root when it expects it. The names kept by Guardar are released
    // here too.
    FXml.clear();
    FAbertos.clear();
    FNomesGuardados.clear();
    FDocumentoLido = false;
    const QString ns = QString::fromLatin1(kNamespaceNFe);
    No proc;
    // The protocol number decides: with it the result is nfeProc holding NFe and protNFe, without
    // it NFe alone is the root and `proc` remains an empty handle.
    const bool processada = !FNFe.procNFe.nProt.isEmpty();
    if (processada) {
        proc = Abrir("nfeProc");
        // The namespace goes out first, while the start tag is still open, and the version follows
        // as the second attribute.
        FSaida.atributo("xmlns", ns);
        proc.setAttribute(QStringLiteral("versao"), versaoTexto(Versao()));
    }
    No nfe = Abrir("NFe");
    FSaida.atributo("xmlns", ns);

    // Cleared before the writing, so that a run that fails or is signed leaves no positions from
    // another text behind.
    FInfNFeCanonico = {};
    TrechoCanonico trecho;
    // The call fills trecho.inicio and Anexar then closes the element, so the position taken next
    // is the one just after its end tag.
    Anexar(nfe, GerarInfNFe(trecho.inicio));
    trecho.fim = FSaida.posicao();
    // A prefix would make the text differ from the canonical form, and so might the content;
    // FSaida has been watching the latter since GerarInfNFe asked it to.
    const bool canonico = FSaida.prefixo().isEmpty() && FSaida.canonico();

    if (!FNFe.infNFeSupl.qrCode.isEmpty()) {
        const QString texto = FNFe.infNFeSupl.qrCode;
        // Addresses with "?p=" are the newer form and are written as ordinary text.
        const bool cdata = !texto.contains(QLatin1String("?p="));
        No supl = Abrir("infNFeSupl");
        // The size is checked on the text with the CDATA marks, so an old-style code counts 12
        // characters more than it has. The last argument turns off the normalisation, which would
        // spoil the marks.
        const CampoFormatado qr =
            FormatarCampo(T::tcStr, "ZX02", "qrCode", 60, 1000, 1,
                          cdata ? QStringLiteral("<![CDATA[") + texto + QStringLiteral("]]>") : texto,
                          "Texto com o QR-Code impresso no DANFE NFC-e.", false);
        // An old-style code goes in as a CDATA section.
        if (cdata && qr.saida != CampoFormatado::Nada) {
            FSaida.abrir("qrCode");
            FSaida.cdata(texto);
            FSaida.fechar("qrCode");
        } else {
            Folha(supl, "qrCode", qr);
        }
        // The consultation address joins the group from 4.00 on; earlier versions end it with the
        // QR code.
        if (Versao() >= 4.00)
            Folha(supl, "urlChave",
                  FormatarCampo(T::tcStr, "ZX03", "urlChave", 21, 85, 1, FNFe.infNFeSupl.urlChave,
                                "URL de consulta por chave de acesso a ser impressa no DANFE NFC-e", false));
        nfe.appendChild(supl);
    }

    const TSignature& sig = FNFe.signature;
    // A signature with only some of its three values is neither complete nor empty: it is written
    // under taSempre and left out under both "somente" options.
    const bool cheia = !sig.DigestValue.isEmpty() && !sig.SignatureValue.isEmpty() && !sig.X509Certificate.isEmpty();
    const bool vazia = sig.DigestValue.isEmpty() && sig.SignatureValue.isEmpty() && sig.X509Certificate.isEmpty();
    bool assinar = false;
    switch (Opcoes().GerarTagAssinatura) {
    case TZUDaTagAssinatura::taSempre: assinar = true; break;
    case TZUDaTagAssinatura::taNunca: assinar = false; break;
    case TZUDaTagAssinatura::taSomenteSeAssinada: assinar = cheia; break;
    case TZUDaTagAssinatura::taSomenteParaNaoAssinada: assinar = vazia; break;
    }
    // Remembered beyond this method, since the choice depends on the option and on what the record
    // held at this moment.
    FAssinaturaGerada = assinar;
    if (assinar) {
        // The reference has to name the Id attribute of infNFe, which is "NFe" followed by the
        // key; '#' makes it a reference within the same document.
        FNFe.signature.URI = QStringLiteral("#NFe") + RemoverPrefixoChaveAcesso(FNFe.infNFe.ID);
        GerarSignatureTexto(FNFe.signature);
    }

    // The positions are published only when infNFe is canonical as written and no signature was
    // generated. fimNFe is the place just before NFe's end tag, because the group is closed on the
    // next step.
    if (canonico && !assinar) {
        trecho.fimNFe = FSaida.posicao();
        FInfNFeCanonico = trecho;
    }
    // With an empty `proc` this closes the root element; with an open one it closes NFe inside
    // nfeProc.
    Anexar(proc, nfe);
    if (processada) {
        // The protocol comes after NFe is closed, as its sibling, and then nfeProc is closed as
        // the root.
        proc.appendChild(GerarProtNFe());
        Anexar({}, proc);
    }
    // Takes the finished text over from the output. The positions kept in FInfNFeCanonico are
    // offsets into this text.
    FXml = FSaida.tomar();
    return false;
}

// Writes the document's body in layout order and returns the group still open: GerarXml closes it
// because it needs the position right after. `inicio` receives where the element begins.
TNFeXmlWriter::No TNFeXmlWriter::GerarInfNFe(qsizetype& inicio)
{
    No inf = Abrir("infNFe");
    // Abrir has just written "<infNFe", seven characters, and the array's size counts the
    // terminating zero as an eighth. The count holds for names without a prefix, which is the only
    // case in which GerarXml uses the position.
    inicio = FSaida.posicao() - qsizetype(sizeof "<infNFe" - 1);
    FSaida.vigiarCanonico();
    // Id before versao is also the order canonical XML demands of attributes, by name, so it must
    // not be swapped.
    inf.setAttribute(QStringLiteral("Id"), FNFe.infNFe.ID);
    inf.setAttribute(QStringLiteral("versao"), versaoTexto(Versao()));

    Anexar(inf, GerarIde());
    Anexar(inf, GerarEmit());
    Anexar(inf, GerarAvulsa());
    const TDest& dest = FNFe.Dest;
    // Model 65 may go without a recipient and shows one just when it has a document or a foreign
    // address. The other models write the group in any case.
    if (!dest.CNPJCPF.isEmpty() || !dest.idEstrangeiro.isEmpty() || dest.EnderDest.UF == QLatin1String("EX") ||
        Modelo() != 65)
        Anexar(inf, GerarDest());
    // The street decides whether a pickup or delivery address exists. The letter becomes the first
    // character of the layout ids in the alerts.
    if (!FNFe.Retirada.xLgr.trimmed().isEmpty())
        Anexar(inf, GerarLocal(FNFe.Retirada, "retirada", 'F'));
    if (!FNFe.Entrega.xLgr.trimmed().isEmpty())
        Anexar(inf, GerarLocal(FNFe.Entrega, "entrega", 'G'));
    GerarAutXML(inf);
    // Items have to precede the totals for more than the layout's sake: they set the flag that
    // GerarTotal's IBS and CBS group depends on.
    GerarDet(inf);
    Anexar(inf, GerarTotal());
    Anexar(inf, GerarTransp());
    Anexar(inf, GerarCobr());
    // The payment group exists from 3.00 on for the models other than 55, and for all of them from
    // 4.00 on.
    if ((Versao() >= 3.00 && Modelo() != 55) || Versao() >= 4.00)
        GerarPag(inf);
    Anexar(inf, GerarInfIntermed());
    Anexar(inf, GerarInfAdic());
    Anexar(inf, GerarExporta());
    Anexar(inf, GerarCompra());
    Anexar(inf, GerarCana());
    if (Versao() >= 4.00)
        Anexar(inf, GerarInfRespTec());
    Anexar(inf, GerarAgropecuario());
    return inf;
}

} // namespace kiv::fiscal::nfe

// ---- identification and parties ------------------------------------------------------------
namespace kiv::fiscal::nfe {

// Writes the identification, with its fields changing name, place and form by version. Checks on
// codes run after the field is written, so an invalid code appears in the document and in the
// alerts.
TNFeXmlWriter::No TNFeXmlWriter::GerarIde()
{
    TIde& ide = FNFe.Ide;
    No g = Abrir("ide");
    Add(g, T::tcInt, "B02", "cUF", 2, 2, 1, ide.cUF, "Código IBGE da UF");
    if (!ValidarCodigoUF(ide.cUF))
        AdicionarAlerta(QStringLiteral("B02"), QStringLiteral("cUF"), kConteudoInvalido, QString());
    Add(g, T::tcInt, "B03", "cNF", 8, 8, 1, ide.cNF, "Código do Documento Fiscal");
    Add(g, T::tcStr, "B04", "natOp", 1, 60, 1, ide.natOp, "Descrição da Natureza da Operação");
    // From 4.00 on this indicator is no longer part of ide.
    if (Versao() < 4.00)
        Add(g, T::tcStr, "B05", "indPag", 1, 1, 1, IndPagToStr(ide.indPag), "Indicador da forma de pagamento");
    Add(g, T::tcInt, "B06", "mod", 2, 2, 1, ide.modelo, "Modelo do Documento Fiscal");
    Add(g, T::tcInt, "B07", "serie", 1, 3, 1, ide.serie, "Série do Documento Fiscal");
    Add(g, T::tcInt, "B08", "nNF", 1, 9, 1, ide.nNF, "Numero do Documento Fiscal");
    // From 3.00 on a moment is one text with its offset; before that, date and hour are separate
    // fields and the hour is written only beside a date.
    if (Versao() >= 3.00) {
        Add(g, T::tcStr, "B09", "dhEmi", 25, 25, 1, DataHoraComFuso(ide.dEmi), "Data de emissão");
        // The exit moment belongs to model 55 alone, and an empty date leaves it out.
        if (Modelo() == 55 && !DataVazia(ide.dSaiEnt))
            Add(g, T::tcStr, "B10", "dhSaiEnt", 25, 25, 0, DataHoraComFuso(ide.dSaiEnt),
                "Data de saída ou entrada da mercadoria/produto");
    } else {
        Add(g, T::tcDat, "B09", "dEmi", 10, 10, 1, ide.dEmi, "Data de emissão");
        Add(g, T::tcDat, "B10", "dSaiEnt", 10, 10, 0, ide.dSaiEnt, "Data de saída ou entrada da mercadoria/produto");
        if (!DataVazia(ide.dSaiEnt))
            Add(g, T::tcHor, "B10a", "hSaiEnt", 8, 8, 0, ide.hSaiEnt, "Hora de saída ou entrada da mercadoria/produto");
    }
    Add(g, T::tcDat, "B09", "dPrevEntrega", 10, 10, 0, ide.dPrevEntrega, "Data de previsão de entrega");
    Add(g, T::tcStr, "B11", "tpNF", 1, 1, 1, TipoNFeToCodigo(ide.tpNF), "Tipo do Documento Fiscal");
    if (Versao() >= 3.00)
        Add(g, T::tcStr, "B11a", "idDest", 1, 1, 1, DestinoOperacaoToStr(ide.idDest), "Destino da Operação");
    Add(g, T::tcInt, "B12", "cMunFG", 7, 7, 1, ide.cMunFG, "Código do Município FG");
    if (!ValidarCodigoMunicipio(ide.cMunFG))
        AdicionarAlerta(QStringLiteral("B12"), QStringLiteral("cMunFG"), kConteudoInvalido, QString());
    // An absent consumption town is zero and skips both the field and its check.
    if (ide.cMunFGIBS > 0) {
        Add(g, T::tcInt, "B12a", "cMunFGIBS", 7, 7, 0, ide.cMunFGIBS,
            "Código do Município de consumo, fato gerador do IBS / CBS");
        if (!ValidarCodigoMunicipio(ide.cMunFGIBS))
            AdicionarAlerta(QStringLiteral("B12a"), QStringLiteral("cMunFGIBS"), kConteudoInvalido, QString());
    }
    // The references stand before tpImp in the layouts below 3.00 and after the contingency data
    // from 3.00 on. The two conditions exclude each other, so they are written once.
    if (Versao() < 3.00)
        GerarNFref(g);
    Add(g, T::tcStr, "B21", "tpImp", 1, 1, 1, TipoImpressaoToCodigo(ide.tpImp),
        "Formato de Impressão do Documento Auxiliar");
    Add(g, T::tcStr, "B22", "tpEmis", 1, 1, 1, TipoEmissaoToCodigo(ide.tpEmis), "Tipo de Emissão");
    Add(g, T::tcInt, "B23", "cDV", 1, 1, 1, ide.cDV, "Digito Verificador");
    Add(g, T::tcStr, "B24", "tpAmb", 1, 1, 1, TipoAmbienteToCodigo(ide.tpAmb), "Identificação do Ambiente");
    Add(g, T::tcStr, "B25", "finNFe", 1, 1, 1, FinalidadeNFeToStr(ide.finNFe), "Finalidade de emissão da NFe");
    // The type of a debit or credit note is meaningful for its own purpose code only, so at most
    // one of the two is written.
    if (Versao() >= 4.00) {
        if (ide.finNFe == TpcnFinalidadeNFe::fnDebito)
            Add(g, T::tcStr, "B25a", "tpNFDebito", 2, 2, 0, tpNFDebitoToStr(ide.tpNFDebito), "Tipo de Nota de Débito");
        if (ide.finNFe == TpcnFinalidadeNFe::fnCredito)
            Add(g, T::tcStr, "B25b", "tpNFCredito", 2, 2, 0, tpNFCreditoToStr(ide.tpNFCredito),
                "Tipo de Nota de Crédito");
    }
    if (Versao() >= 3.00) {
        Add(g, T::tcStr, "B25a", "indFinal", 1, 1, 1, ConsumidorFinalToStr(ide.indFinal),
            "Indicador de Operação com Consumidor Final");
        Add(g, T::tcStr, "B25b", "indPres", 1, 1, 1, PresencaCompradorToStr(ide.indPres),
            "Indicador de Presença do Consumidor Final");
    }
    if (Versao() >= 4.00) {
        Add(g, T::tcStr, "B25b", "indIntermed", 1, 1, 0, IndIntermedToStr(ide.indIntermed),
            "Indicador de Intermediador/marketplace");
        Add(g, T::tcNumStr, "B25c", "cIndOp", 6, 6, 0, ide.cIndOp,
            "Código indicador do local da operação de fornecimento");
    }
    Add(g, T::tcStr, "B26", "procEmi", 1, 1, 1, ProcessoEmissaoToCodigo(ide.procEmi), "Processo de emissão do DF-e");
    Add(g, T::tcStr, "B27", "verProc", 1, 20, 1, ide.verProc, "Versão do processo de emissão");
    // Either half of the contingency data brings both. The missing one is asked for as a required
    // field, so it gives an empty element and an alert instead of going unnoticed.
    if (!DataVazia(ide.dhCont) || !ide.xJust.isEmpty()) {
        // 25 characters with the offset, 19 without. An empty date is passed as an empty text and
        // never formatted.
        if (Versao() >= 3.00)
            Add(g, T::tcStr, "B28", "dhCont", 25, 25, 1, DataVazia(ide.dhCont) ? QString() : DataHoraComFuso(ide.dhCont),
                "Data e Hora da entrada em contingência");
        else
            Add(g, T::tcStr, "B28", "dhCont", 19, 19, 1,
                DataVazia(ide.dhCont) ? QString() : ide.dhCont.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")),
                "Data e Hora da entrada em contingência");
        Add(g, T::tcStr, "B29", "xJust", 1, 256, 1, ide.xJust, "Justificativa da entrada em contingência");
    }
    if (Versao() >= 3.00)
        GerarNFref(g);
    Anexar(g, GerarCompraGov());
    Anexar(g, GerarPagAntecipado());
    return g;
}

// One NFref is opened for each entry, and whichever kinds of reference the entry has filled go
// into it. The groups are closed one by one into `ide`, which must be the innermost open group on
// entry.
void TNFeXmlWriter::GerarNFref(No& ide)
{
    const TNFrefCollection& lista = FNFe.Ide.NFref;
    for (const TNFrefCollectionItem& r : lista) {
        No g = Abrir("NFref");
        // The plain key wins over refNFeSig when both are filled, and only the plain key is
        // validated.
        if (!r.refNFe.isEmpty() || !r.refNFeSig.isEmpty()) {
            if (!r.refNFe.isEmpty()) {
                Add(g, T::tcStr, "B13", "refNFe", 44, 44, 1, RemoverPrefixoChaveAcesso(r.refNFe),
                    "Chave de acesso das NF-e referenciadas");
                if (!ValidarChaveAcesso(r.refNFe))
                    AdicionarAlerta(QStringLiteral("B13"), QStringLiteral("refNFe"), kConteudoInvalido, QString());
            } else {
                Add(g, T::tcStr, "B13", "refNFeSig", 44, 44, 1, RemoverPrefixoChaveAcesso(r.refNFeSig),
                    "Chave de acesso das NF-e referenciadas");
            }
        }
        // A number above zero is what marks a paper invoice as referenced; the other fields are
        // not looked at.
        if (r.RefNF.nNF > 0)
            Anexar(g, GerarRefNF(r.RefNF));
        if (r.RefNFP.nNF > 0)
            Anexar(g, GerarRefNFP(r.RefNFP));
        if (!r.refCTe.isEmpty()) {
            Add(g, T::tcStr, "B20i", "refCTe", 44, 44, 1, RemoverPrefixoChaveAcesso(r.refCTe),
                "Chave de acesso do CT-e referenciado");
            if (!ValidarChaveAcesso(r.refCTe))
                AdicionarAlerta(QStringLiteral("B20i"), QStringLiteral("refCTe"), kConteudoInvalido, QString());
        }
        if (!r.RefECF.nCOO.isEmpty())
            Anexar(g, GerarRefECF(r.RefECF));
        ide.appendChild(g);
    }
    if (lista.size() > 999)
        AlertaOcorrencias("B12a", "NFref", 999, "Quantidade de Documento Fiscal");
}

TNFeXmlWriter::No TNFeXmlWriter::GerarRefNF(const TRefNF& r)
{
    No g = Abrir("refNF");
    Add(g, T::tcInt, "B15", "cUF", 2, 2, 1, r.cUF, "Código IBGE da UF");
    if (!ValidarCodigoUF(r.cUF))
        AdicionarAlerta(QStringLiteral("B15"), QStringLiteral("cUF"), kConteudoInvalido, QStringLiteral("Código IBGE da UF"));
    // As a tcEsp field the period must consist of digits; anything else goes to the general form.
    // Whether it is a real year and month is checked separately below.
    Add(g, T::tcEsp, "B16", "AAMM", 4, 4, 1, r.AAMM, "Ano e Mês");
    if (!ValidarAAMM(r.AAMM))
        AdicionarAlerta(QStringLiteral("B16"), QStringLiteral("AAMM"), QStringLiteral("Periodo inválido"),
                        QStringLiteral("Ano e Mês"));
    Anexar(g, AddNodeCNPJ(QStringLiteral("B17"), r.CNPJ, 1058, true));
    Add(g, T::tcInt, "B18", "mod", 2, 2, 1, r.modelo, "Modelo do Documento Fiscal");
    // Which models may be referenced depends on the layout version, so the version goes along.
    if (!ValidarModeloNFReferenciada(r.modelo, Versao()))
        AdicionarAlerta(QStringLiteral("B18"), QStringLiteral("mod"), QStringLiteral("Modelo de documento inválido"),
                        QStringLiteral("Modelo do Documento Fiscal"));
    Add(g, T::tcInt, "B19", "serie", 1, 3, 1, r.serie, "Série do Documento Fiscal");
    Add(g, T::tcInt, "B20", "nNF", 1, 9, 1, r.nNF, "Numero do Documento Fiscal");
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarRefNFP(const TRefNFP& r)
{
    No g = Abrir("refNFP");
    Add(g, T::tcInt, "B20b", "cUF", 2, 2, 1, r.cUF, "Código IBGE da UF");
    if (!ValidarCodigoUF(r.cUF))
        AdicionarAlerta(QStringLiteral("B20b"), QStringLiteral("cUF"), kConteudoInvalido, QStringLiteral("Código IBGE da UF"));
    Add(g, T::tcEsp, "B20c", "AAMM", 4, 4, 1, r.AAMM, "Ano e Mês");
    if (!ValidarAAMM(r.AAMM))
        AdicionarAlerta(QStringLiteral("B20c"), QStringLiteral("AAMM"), QStringLiteral("Periodo inválido"),
                        QStringLiteral("Ano e Mês"));
    // Two ids because the producer may have a CNPJ or a CPF, and the alert has to name the one
    // that applies.
    Anexar(g, AddNodeCNPJCPF(QStringLiteral("B20d"), QStringLiteral("B20e"), r.CNPJCPF, true, true));
    Add(g, T::tcStr, "B20f", "IE", 1, 14, 1, r.IE, "Inscrição Estadual");
    // The model is text in the record. A text that is no number becomes 0 here.
    Add(g, T::tcInt, "B20f", "mod", 2, 2, 1, r.modelo.trimmed().toInt(), "Modelo do Documento Fiscal");
    Add(g, T::tcInt, "B20g", "serie", 1, 3, 1, r.serie, "Série do Documento Fiscal");
    Add(g, T::tcInt, "B20h", "nNF", 1, 9, 1, r.nNF, "Numero do Documento Fiscal");
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarRefECF(const TRefECF& r)
{
    No g = Abrir("refECF");
    Add(g, T::tcStr, "B20k", "mod", 2, 2, 1, ECFModRefToStr(r.modelo), "Modelo do Documento Fiscal");
    Add(g, T::tcInt, "B20l", "nECF", 3, 3, 1, r.nECF, "Número de ordem seqüencial do ECF");
    // nCOO is text although its type is tcInt, so the text form of Add passes it on to the general
    // form.
    Add(g, T::tcInt, "B20m", "nCOO", 6, 6, 1, r.nCOO, "Número do Contador de Ordem de Operação - COO");
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarCompraGov()
{
    // An empty No is returned and Anexar in GerarIde ignores it, so the caller needs no test.
    if (!CompraGovernamental())
        return {};
    const TgCompraGov& c = FNFe.Ide.gCompraGov;
    No g = Abrir("gCompraGov");
    Add(g, T::tcStr, "BB02", "tpEnteGov", 1, 1, 1, TpEnteGovToStr(c.tpEnteGov), "Tipo de Ente governamental");
    Add(g, T::tcDe4, "BB03", "pRedutor", 1, 7, 1, D(c.pRedutor),
        "Percentual de redução de aliquota em compra governamental");
    Add(g, T::tcStr, "BB04", "tpOperGov", 1, 1, 1, TpOperGovToStr(c.tpOperGov),
        "Tipo de Operação com o ente governamental");
    // No refDFeAnt: the published schema's gCompraGov ends at tpOperGov; the record keeps the keys.
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarPagAntecipado()
{
    const TDFErefCollection& lista = FNFe.Ide.gPagAntecipado.refNFe;
    if (lista.isEmpty())
        return {};
    No g = Abrir("gPagAntecipado");
    // The keys go out as the record has them, without the prefix removal other references get, so
    // they must be stored as bare 44-character keys.
    for (const TDFErefCollectionItem& r : lista)
        Add(g, T::tcStr, "BC02", "refNFe", 44, 44, 1, r.refDFEChave, "Chave de acesso das NF-e referenciadas");
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarEmit()
{
    const TEmit& e = FNFe.Emit;
    No g = Abrir("emit");
    // The address lies between two tables because it sits in the middle of the group. Joining them
    // would move it.
    EscreverCampos(g, e, campos::kEmitIdentificacao);
    Anexar(g, GerarEnderEmit());
    // The word ISENTO passes as it is, other values are reduced to their digits. The minimum of 0
    // keeps Add silent about an empty IE; that alert is given below and depends on the option.
    Add(g, T::tcStr, "C17", "IE", 0, 14, 1, e.IE == QLatin1String("ISENTO") ? e.IE : digitos(e.IE),
        "Inscrição Estadual");
    // A document issued by the tax office itself is not required to have a valid IE. The check
    // uses the rules of the state in ide.cUF, not the one in the address.
    if (Opcoes().ValidarInscricoes && FNFe.Ide.procEmi != TZUDaProcessoEmissao::peAvulsaFisco) {
        if (e.IE.isEmpty())
            AdicionarAlerta(QStringLiteral("C17"), QStringLiteral("IE"), QStringLiteral("Nenhum valor informado"),
                            QStringLiteral("Inscrição Estadual"));
        else if (!IEValida(e.IE, CodigoUFToSigla(FNFe.Ide.cUF)))
            AdicionarAlerta(QStringLiteral("C17"), QStringLiteral("IE"), kConteudoInvalido,
                            QStringLiteral("Inscrição Estadual"));
    }
    EscreverCampos(g, e, campos::kEmitRegistros);
    return g;
}

// Works on the caller's copies, so the record keeps what the user typed. It has two independent
// parts: a foreign country always replaces town and state, while the completion of missing data
// depends on the NormatizarMunicipios option.
void TNFeXmlWriter::AjustarMunicipioUF(int& cMun, QString& xMun, QString& UF, int cPais)
{
    // A country of 0 counts as not informed and is treated like 1058, the domestic code.
    if (!(cPais == 0 || cPais == 1058)) {
        cMun = 9999999;
        xMun = QStringLiteral("EXTERIOR");
        UF = QStringLiteral("EX");
    }
    if (!Opcoes().NormatizarMunicipios)
        return;
    // One of code and name is looked up from the other: a missing code by name and state, a
    // missing name by code. The values set above for a foreign address match neither test, so they
    // stay.
    if (cMun == 0 && xMun != QLatin1String("EXTERIOR")) {
        cMun = ObterCodigoMunicipioPorNome(xMun, UF, Opcoes().PathArquivoMunicipios);
    } else if (xMun.isEmpty() && cMun != 9999999) {
        ObterUFMunicipioPorCodigo(cMun, UF, Opcoes().PathArquivoMunicipios, xMun, true);
    }
}

TNFeXmlWriter::No TNFeXmlWriter::GerarEnderEmit()
{
    const TenderEmit& e = FNFe.Emit.EnderEmit;
    // Copies, because AjustarMunicipioUF changes them.
    int cMun = e.cMun;
    QString xMun = e.xMun;
    QString UF = e.UF;
    // An issuer is domestic by definition, so the country is fixed and the foreign branch cannot
    // be taken.
    AjustarMunicipioUF(cMun, xMun, UF, 1058);
    No g = Abrir("enderEmit");
    Add(g, T::tcStr, "C06", "xLgr", 2, 60, 1, e.xLgr, "Logradouro");
    Add(g, T::tcStr, "C07", "nro", 1, 60, 1, AjustarNumeroLogradouro(Opcoes().AjustarTagNro, e.nro),
        "Número do Logradouro");
    Add(g, T::tcStr, "C08", "xCpl", 1, 60, 0, e.xCpl, "Complemento");
    Add(g, T::tcStr, "C09", "xBairro", 2, 60, 1, e.xBairro, "Bairro");
    Add(g, T::tcInt, "C10", "cMun", 1, 7, 1, cMun, "Código IBGE do município");
    if (!ValidarCodigoMunicipio(cMun))
        AdicionarAlerta(QStringLiteral("C10"), QStringLiteral("cMun"), kConteudoInvalido,
                        QStringLiteral("Código IBGE do município"));
    Add(g, T::tcStr, "C11", "xMun", 2, 60, 1, xMun, "Nome do município");
    Add(g, T::tcStr, "C12", "UF", 2, 2, 1, UF, "Sigla da UF");
    if (!ValidarSiglaUF(UF))
        AdicionarAlerta(QStringLiteral("C12"), QStringLiteral("UF"), kConteudoInvalido, QStringLiteral("Sigla da UF"));
    // The postal code is an int, so its leading zero is restored by the minimum of 8: 1234567 is
    // written 01234567.
    Add(g, T::tcInt, "C13", "CEP", 8, 8, 1, e.CEP, "CEP");
    // Written as a constant, in agreement with the country given to AjustarMunicipioUF, whatever
    // the record says.
    Add(g, T::tcInt, "C14", "cPais", 4, 4, 0, 1058, "Código do País");
    Add(g, T::tcStr, "C15", "xPais", 1, 60, 0, e.xPais, "Nome do País");
    Add(g, T::tcStr, "C16", "fone", 6, 14, 0, digitos(e.fone), "Telefone");
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarAvulsa()
{
    const TAvulsa& a = FNFe.Avulsa;
    // The same condition under which GerarXml puts this CNPJ in the key.
    if (a.CNPJ.trimmed().isEmpty())
        return {};
    No g = Abrir("avulsa");
    Add(g, T::tcStr, "D02", "CNPJ", 14, 14, 1, a.CNPJ, "CNPJ(MF)");
    Add(g, T::tcStr, "D03", "xOrgao", 1, 60, 1, a.xOrgao, "Orgão emitente");
    Add(g, T::tcStr, "D04", "matr", 1, 60, 1, a.matr, "Matrícula do agente");
    Add(g, T::tcStr, "D05", "xAgente", 1, 60, 1, a.xAgente, "Nome do agente");
    Add(g, T::tcStr, "D06", "fone", 6, 14, 0, digitos(a.fone), "Telefone");
    Add(g, T::tcStr, "D07", "UF", 2, 2, 1, a.UF, "Sigla da UF");
    if (!ValidarSiglaUF(a.UF))
        AdicionarAlerta(QStringLiteral("D07"), QStringLiteral("UF"), kConteudoInvalido, QStringLiteral("Sigla da UF"));
    Add(g, T::tcStr, "D08", "nDAR", 1, 60, 0, a.nDAR, "Número do Documento Arrecadação de Receita");
    Add(g, T::tcDat, "D09", "dEmi", 10, 10, 0, a.dEmi, "Data de emissão");
    Add(g, T::tcDe2, "D10", "vDAR", 1, 15, 0, D(a.vDAR),
        "Valor total constante no Documento de arrecadação de Receita");
    Add(g, T::tcStr, "D11", "repEmi", 1, 60, 1, a.repEmi, "Repartição Fiscal emitente");
    Add(g, T::tcDat, "D12", "dPag", 10, 10, 0, a.dPag, "Data de pagamento do Documento de Arrecadação");
    return g;
}

// Besides writing the group this changes the record: the name in a test environment and, in older
// versions, the indicator of the IE.
TNFeXmlWriter::No TNFeXmlWriter::GerarDest()
{
    TDest& d = FNFe.Dest;
    const bool nfe = Modelo() == 55;
    No g = Abrir("dest");
    // A foreign document or a foreign country selects idEstrangeiro from 3.00 on. Its minimum of 0
    // lets a foreign buyer without a document give an empty element without an alert. Otherwise
    // CNPJ or CPF is written, required for model 55 only.
    if (Versao() >= 3.00 &&
        (!d.idEstrangeiro.isEmpty() || !(d.EnderDest.cPais == 0 || d.EnderDest.cPais == 1058)))
        Add(g, T::tcStr, "E03a", "idEstrangeiro", 0, 20, 1, d.idEstrangeiro, "Documento de Identificação do Estrangeiro");
    else
        Anexar(g, AddNodeCNPJCPF(QStringLiteral("E02"), QStringLiteral("E03"), d.CNPJCPF, nfe, true));
    // In the test environment the recipient's name is replaced by a fixed notice, and the record
    // keeps the notice after the writing.
    if (FNFe.Ide.tpAmb == TZUDaTipoAmbiente::taHomologacao)
        d.xNome = QStringLiteral("NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");
    Add(g, T::tcStr, "E04", "xNome", 2, 60, nfe ? 1 : 0, d.xNome, "Razão social ou Nome");
    // GerarEnderDest fills it with the state after adjustment, EX for a foreign address, and the
    // IE check further down uses it. It remains empty when the address is left out.
    QString UF;
    if (nfe || !d.EnderDest.xLgr.isEmpty())
        Anexar(g, GerarEnderDest(UF));
    // Layouts before 3.10 have no such field. Setting the indicator to contributor makes the IE
    // test below treat the recipient as one that may have an IE.
    if (Versao() < 3.10)
        d.indIEDest = TindIEDest::inContribuinte;
    else
        Add(g, T::tcStr, "E16a", "indIEDest", 1, 1, 1, IndIEDestToCodigo(d.indIEDest), "Indicador da IE do Destinatário");
    // An exempt recipient has no IE element. For the others, versions before 3.00 write it even
    // when empty, later ones just when there is a value.
    if (d.indIEDest != TindIEDest::inIsento && (!d.IE.isEmpty() || Versao() < 3.00)) {
        if (d.IE.isEmpty())
            Add(g, T::tcStr, "E17", "IE", 0, 14, 1, QString(), "Inscrição Estadual");
        else if (d.IE == QLatin1String("ISENTO"))
            Add(g, T::tcStr, "E17", "IE", 0, 14, 1, d.IE, "Inscrição Estadual");
        else if (!d.IE.trimmed().isEmpty() || Modelo() != 65)
            Add(g, T::tcStr, "E17", "IE", 0, 14, 1, digitos(d.IE), "Inscrição Estadual");
        // Checked against the recipient's state. Empty and ISENTO are legitimate and not sent to
        // the check.
        if (Opcoes().ValidarInscricoes && !d.IE.isEmpty() && d.IE != QLatin1String("ISENTO") && !IEValida(d.IE, UF))
            AdicionarAlerta(QStringLiteral("E17"), QStringLiteral("IE"), kConteudoInvalido,
                            QStringLiteral("Inscrição Estadual"));
    }
    Add(g, T::tcStr, "E18", "ISUF", 8, 9, 0, d.ISUF, "Inscrição na SUFRAMA");
    if (Opcoes().ValidarInscricoes && !d.ISUF.isEmpty() && !ValidarSUFRAMA(d.ISUF))
        AdicionarAlerta(QStringLiteral("E18"), QStringLiteral("ISUF"), kConteudoInvalido,
                        QStringLiteral("Inscrição na SUFRAMA"));
    Add(g, T::tcStr, "E18a", "IM", 1, 15, 0, d.IM, "Inscrição Municipal");
    Add(g, T::tcStr, "E19", "email", 1, 60, 0, d.Email, "Endereço de E-mail");
    return g;
}

// Also reports the state through UF, in its final form, because GerarDest needs it after the
// address is closed.
TNFeXmlWriter::No TNFeXmlWriter::GerarEnderDest(QString& UF)
{
    const TEnderDest& e = FNFe.Dest.EnderDest;
    int cMun = e.cMun;
    QString xMun = e.xMun;
    UF = e.UF;
    AjustarMunicipioUF(cMun, xMun, UF, e.cPais);
    No g = Abrir("enderDest");
    Add(g, T::tcStr, "E06", "xLgr", 2, 60, 1, e.xLgr, "Logradouro");
    Add(g, T::tcStr, "E07", "nro", 1, 60, 1, AjustarNumeroLogradouro(Opcoes().AjustarTagNro, e.nro),
        "Número do Logradouro");
    Add(g, T::tcStr, "E08", "xCpl", 1, 60, 0, e.xCpl, "Complemento");
    Add(g, T::tcStr, "E09", "xBairro", 1, 60, 1, e.xBairro, "Bairro");
    Add(g, T::tcInt, "E10", "cMun", 1, 7, 1, cMun, "Código IBGE do município");
    if (!ValidarCodigoMunicipio(cMun))
        AdicionarAlerta(QStringLiteral("E10"), QStringLiteral("cMun"), kConteudoInvalido,
                        QStringLiteral("Código IBGE do município"));
    Add(g, T::tcStr, "E11", "xMun", 2, 60, 1, xMun, "Nome do município");
    Add(g, T::tcStr, "E12", "UF", 2, 2, 1, UF, "Sigla da UF");
    if (!ValidarSiglaUF(UF))
        AdicionarAlerta(QStringLiteral("E12"), QStringLiteral("UF"), kConteudoInvalido, QStringLiteral("Sigla da UF"));
    Add(g, T::tcInt, "E13", "CEP", 8, 8, 0, e.CEP, "CEP");
    Add(g, T::tcInt, "E14", "cPais", 2, 4, 0, e.cPais, "Código do País");
    // A result of zero is the answer for an unknown country. The test uses the record's code,
    // which is not touched by AjustarMunicipioUF.
    if (ValidarCodigoPais(e.cPais) == 0)
        AdicionarAlerta(QStringLiteral("E14"), QStringLiteral("cPais"), kConteudoInvalido, QStringLiteral("Código do País"));
    Add(g, T::tcStr, "E15", "xPais", 2, 60, 0, e.xPais, "Nome do País");
    Add(g, T::tcStr, "E16", "fone", 6, 14, 0, digitos(e.fone), "Telefone");
    return g;
}

// Serves the pickup and the delivery address, whose fields are alike and whose layout ids differ
// in the first letter.
TNFeXmlWriter::No TNFeXmlWriter::GerarLocal(const TLocal& l, Nome nome, char letra)
{
    int cMun = l.cMun;
    QString xMun = l.xMun;
    QString UF = l.UF;
    AjustarMunicipioUF(cMun, xMun, UF, l.cPais);
    // Builds ids such as F02 from the letter 'F' and "02". It returns a temporary whose constData
    // is valid until the end of the full expression, long enough for the Add call it stands in but
    // not to be stored.
    const auto id = [letra](const char* sufixo) {
        return (QString(QLatin1Char(letra)) + QLatin1String(sufixo)).toLatin1();
    };
    No g = Abrir(nome);
    // The document is required here, but unlike elsewhere it is not completed with zeros.
    Anexar(g, AddNodeCNPJCPF(QString::fromLatin1(id("02")), QString::fromLatin1(id("02a")), l.CNPJCPF, true, false));
    Add(g, T::tcStr, id("02b").constData(), "xNome", 2, 60, 0, l.xNome, "Razão social ou Nome");
    Add(g, T::tcStr, id("03").constData(), "xLgr", 2, 60, 1, l.xLgr, "Logradouro");
    Add(g, T::tcStr, id("04").constData(), "nro", 1, 60, 1, AjustarNumeroLogradouro(Opcoes().AjustarTagNro, l.nro),
        "Número do Logradouro");
    Add(g, T::tcStr, id("05").constData(), "xCpl", 1, 60, 0, l.xCpl, "Complemento");
    Add(g, T::tcStr, id("06").constData(), "xBairro", 2, 60, 1, l.xBairro, "Bairro");
    Add(g, T::tcInt, id("07").constData(), "cMun", 1, 7, 1, cMun, "Código IBGE do município");
    if (!ValidarCodigoMunicipio(cMun))
        AdicionarAlerta(QString::fromLatin1(id("07")), QStringLiteral("cMun"), kConteudoInvalido,
                        QStringLiteral("Código IBGE do município"));
    Add(g, T::tcStr, id("08").constData(), "xMun", 2, 60, 1, xMun, "Nome do município");
    Add(g, T::tcStr, id("09").constData(), "UF", 2, 2, 1, UF, "Sigla da UF");
    if (!ValidarSiglaUF(UF))
        AdicionarAlerta(QString::fromLatin1(id("09")), QStringLiteral("UF"), kConteudoInvalido,
                        QStringLiteral("Sigla da UF"));
    Add(g, T::tcInt, id("10").constData(), "CEP", 8, 8, 0, l.CEP, "CEP");
    Add(g, T::tcInt, id("11").constData(), "cPais", 1, 4, 0, l.cPais, "Código do País");
    if (ValidarCodigoPais(l.cPais) == 0)
        AdicionarAlerta(QString::fromLatin1(id("11")), QStringLiteral("cPais"), kConteudoInvalido,
                        QStringLiteral("Código do País"));
    Add(g, T::tcStr, id("12").constData(), "xPais", 2, 60, 0, l.xPais, "Nome do País");
    Add(g, T::tcStr, id("13").constData(), "fone", 6, 14, 0, digitos(l.fone), "Telefone");
    Add(g, T::tcStr, id("14").constData(), "email", 1, 60, 0, l.Email, "Endereço de E-mail");
    Add(g, T::tcStr, id("15").constData(), "IE", 2, 14, 0, digitos(l.IE), "Inscrição Estadual");
    return g;
}

void TNFeXmlWriter::GerarAutXML(No& inf)
{
    // as_const makes the loop use the const iterators of a record that is otherwise open to
    // change.
    for (const TautXMLCollectionItem& a : std::as_const(FNFe.autXML)) {
        No g = Abrir("autXML");
        Anexar(g, AddNodeCNPJCPF(QStringLiteral("G51"), QStringLiteral("G52"), a.CNPJCPF, true, true));
        inf.appendChild(g);
    }
    if (FNFe.autXML.size() > 10)
        AlertaOcorrencias("G50", "autXML", 10, "");
}

TNFeXmlWriter::No TNFeXmlWriter::GerarAgropecuario()
{
    const Tagropecuario& a = FNFe.agropecuario;
    // The group holds either pesticides or a transit guide. When both are filled, the pesticides
    // win and the guide is not written.
    if (!a.defensivo.isEmpty()) {
        No g = Abrir("agropecuario");
        for (const TdefensivoCollectionItem& d : a.defensivo) {
            No def = Abrir("defensivo");
            Add(def, T::tcStr, "ZF03", "nReceituario", 1, 30, 1, d.nReceituario);
            Add(def, T::tcStr, "ZF03a", "CPFRespTec", 1, 11, 1, d.CPFRespTec);
            g.appendChild(def);
        }
        if (a.defensivo.size() > 20)
            AlertaOcorrencias("ZF02", "defensivo", 20, "");
        return g;
    }
    // Neither kind is present, so the whole group is left out.
    if (a.guiaTransito.tpGuia == TtpGuia::tpgNenhum)
        return {};
    No g = Abrir("agropecuario");
    No guia = Abrir("guiaTransito");
    Add(guia, T::tcStr, "ZF06", "tpGuia", 0, 1, 1, tpGuiaToStr(a.guiaTransito.tpGuia));
    Add(guia, T::tcStr, "ZF05", "UFGuia", 0, 2, 1, a.guiaTransito.UFGuia);
    Add(guia, T::tcStr, "ZF07", "serieGuia", 1, 9, 0, a.guiaTransito.serieGuia);
    Add(guia, T::tcInt, "ZF08", "nGuia", 1, 9, 1, a.guiaTransito.nGuia);
    g.appendChild(guia);
    return g;
}

} // namespace kiv::fiscal::nfe

// ---- items and product details -------------------------------------------------------------
namespace kiv::fiscal::nfe {

// Items are taken by index and by non-const reference because GerarProd corrects the record while
// writing. Each det is closed before the next one opens.
void TNFeXmlWriter::GerarDet(No& inf)
{
    for (int i = 0; i < FNFe.Det.Count(); ++i) {
        TDetCollectionItem& item = FNFe.Det[i];
        No det = Abrir("det");
        // The attribute's digits live in this array, so it must be declared outside the call that
        // reads the view.
        char16_t numero[16];
        // The number comes from the product and not from the loop, so whoever fills the record has
        // to number the items.
        det.setAttribute("nItem", numeroUtf16(item.Prod.nItem, numero));
        Anexar(det, GerarProd(i));
        Anexar(det, GerarImposto(i));
        // The returned-goods group depends on the percentage; a returned IPI without it is not
        // written.
        if (pos(item.pDevol))
            Anexar(det, GerarImpostoDevol(i));
        Add(det, T::tcStr, "V01", "infAdProd", 1, 500, 0, item.infAdProd, "Informações adicionais do Produto");
        Anexar(det, GerarObsItem(i));
        Add(det, T::tcDe2, "V01", "vItem", 1, 15, 0, D(item.vItem), "Valor total do Item");
        Anexar(det, GerarDFeReferenciado(item.DFeReferenciado));
        inf.appendChild(det);
    }
    if (FNFe.Det.size() > 990)
        AlertaOcorrencias("H02", "nItem", 990, "Numero do item");
}

TNFeXmlWriter::No TNFeXmlWriter::GerarProd(int i)
{
    TProd& p = FNFe.Det[i].Prod;
    const bool v4 = Versao() >= 4.00;
    const QDate limiteGTIN(2018, 12, 1);
    // Puts the words for "no barcode" in the record itself, and only for documents issued after
    // the limit day; on that day an empty code is left alone.
    const auto regraGTIN = [&](QString& codigo) {
        if (v4 && codigo.trimmed().isEmpty() && FNFe.Ide.dEmi.date() > limiteGTIN)
            codigo = QStringLiteral("SEM GTIN");
    };
    // Empty codes and the fixed words are not barcodes to check, and a code proven right by
    // gtinCertamenteValido saves the call. What is left goes to ValidarGTIN, whose text becomes
    // the alert.
    const auto checarGTIN = [&](const QString& codigo, const char* id, const char* tag, const char* desc) {
        if (!codigo.isEmpty() && codigo != QLatin1String("SEM GTIN") && !gtinCertamenteValido(codigo)) {
            const QString msg = ValidarGTIN(codigo);
            if (!msg.isEmpty())
                AdicionarAlerta(QString::fromLatin1(id), QString::fromLatin1(tag), msg, QString::fromUtf8(desc));
        }
    };

    No g = Abrir("prod");
    Add(g, T::tcStr, "I02", "cProd", 1, 60, 1, p.cProd, "Código do produto ou serviço");
    // Before the Add, so that the substituted text is what gets written and checked.
    regraGTIN(p.cEAN);
    Add(g, T::tcStr, "I03", "cEAN", 0, 14, 1, p.cEAN, "Código de Barra do Item");
    checarGTIN(p.cEAN, "I03", "cEAN", "Código de Barra do Item");
    Add(g, T::tcStr, "I03a", "cBarra", 3, 30, 0, p.cBarra, "Código de Barras próprio ou de terceiros");
    const TIde& ide = FNFe.Ide;
    // In the test environment the first item's description is replaced by a notice: for model 65
    // in any format, for model 55 only in the second simplified format. The record keeps the
    // notice.
    if (p.nItem == 1 && ide.tpAmb == TZUDaTipoAmbiente::taHomologacao &&
        (Modelo() == 65 || (Modelo() == 55 && ide.tpImp == TZUDaTipoImpressao::tiSimplificadoTipo2)))
        p.xProd = QStringLiteral("NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");
    Add(g, T::tcStr, "I04", "xProd", 1, 120, 1, p.xProd, "Descrição do Produto ou Serviço");
    Add(g, T::tcStr, "I05", "NCM", 2, 8, Versao() >= 2.00 ? 1 : 0, p.NCM, "Código NCM");
    for (const TNVECollectionItem& n : std::as_const(p.NVE)) {
        Add(g, T::tcStr, "I05a", "NVE", 6, 6, 0, n.NVE, "Nomenclatura de Valor Aduaneiro e Estatística");
        if (!ValidarNVE(n.NVE))
            AdicionarAlerta(QStringLiteral("I05a"), QStringLiteral("NVE"), kConteudoInvalido,
                            QStringLiteral("Nomenclatura de Valor Aduaneiro e Estatística"));
    }
    if (p.NVE.size() > 8)
        AlertaOcorrencias("I05a", "NVE", 8, "Numero do item");
    const QString cest = digitos(p.CEST);
    // From 4.00 on the scale indicator and the manufacturer hang on the CEST and are not written
    // without it. Earlier layouts have the CEST alone, as an optional field.
    if (v4) {
        if (!cest.isEmpty()) {
            Add(g, T::tcStr, "I05c", "CEST", 7, 7, 1, cest, "Código Identificador da Substitução Tributária");
            Add(g, T::tcStr, "I05d", "indEscala", 1, 1, 0, IndEscalaToStr(p.indEscala), "Indicador de Escala de Produção");
            Add(g, T::tcStr, "I05e", "CNPJFab", 14, 14, 0, p.CNPJFab, "CNPJ do Fabricante da Mercadoria");
        }
        Add(g, T::tcStr, "I05f", "cBenef", 8, 10, 0, p.cBenef, "Código de Benefício Fiscal na UF aplicado ao item");
        GerarGCred(g, p);
    } else {
        Add(g, T::tcStr, "I05w", "CEST", 7, 7, 0, cest, "Código Identificador da Substitução Tributária");
    }
    Add(g, T::tcStr, "I06", "tpCredPresIBSZFM", 1, 1, 0, TpCredPresIBSZFMToStr(p.tpCredPresIBSZFM),
        "Classificação de acordo com o art. 450, § 1º, da LC 214/25 para o cálculo do crédito presumido na ZFM");
    Add(g, T::tcStr, "I06", "EXTIPI", 2, 3, 0, p.EXTIPI, "EX_TIPI");
    // Reduced to digits first, so that 5.102 becomes 5102 and fits the four places.
    Add(g, T::tcEsp, "I08", "CFOP", 4, 4, 1, digitos(p.CFOP), "CFOP");
    Add(g, T::tcStr, "I09", "uCom", 1, 6, 1, p.uCom, "Unidade Comercial");
    Add(g, T::tcDe4, "I10", "qCom", 0, 15, 1, D(p.qCom), "Quantidade Comercial");
    // Up to ten places from 2.00 on, in the format chosen by GerarXml; unlike unit prices, the
    // totals stay at two.
    Add(g, FormatoValor10ou4, "I10a", "vUnCom", 0, 21, 1, D(p.vUnCom), "Valor Unitário de Comercialização");
    Add(g, T::tcDe2, "I11", "vProd", 0, 15, 1, D(p.vProd), "Valor Total Bruto dos Produtos ou Serviços");
    regraGTIN(p.cEANTrib);
    Add(g, T::tcStr, "I12", "cEANTrib", 0, 14, 1, p.cEANTrib, "Código de Barra do Item Tributação");
    checarGTIN(p.cEANTrib, "I12", "cEANTrib", "Código de Barra do Item Tributação");
    Add(g, T::tcStr, "I12a", "cBarraTrib", 3, 30, 0, p.cBarraTrib, "Código de Barras próprio ou de terceiros (Tributação)");
    Add(g, T::tcStr, "I13", "uTrib", 1, 6, 1, p.uTrib, "Unidade Tributável");
    Add(g, T::tcDe4, "I14", "qTrib", 0, 15, 1, D(p.qTrib), "Quantidade Tributável");
    Add(g, FormatoValor10ou4, "I14a", "vUnTrib", 0, 21, 1, D(p.vUnTrib), "Valor unitário de Tributação");
    Add(g, T::tcDe2, "I15", "vFrete", 0, 15, 0, D(p.vFrete), "Valor Total do Frete");
    Add(g, T::tcDe2, "I16", "vSeg", 0, 15, 0, D(p.vSeg), "Valor Total do Seguro");
    Add(g, T::tcDe2, "I17", "vDesc", 0, 15, 0, D(p.vDesc), "Valor do desconto");
    Add(g, T::tcDe2, "I17a", "vOutro", 0, 15, 0, D(p.vOutro), "Outras Despesas Acessórias");
    if (Versao() >= 2.00)
        Add(g, T::tcStr, "I17b", "indTot", 1, 1, 1, IndicadorTotalToStr(p.IndTot), "Indicador de soma no total da NFe");
    // Only a yes is worth writing here; a no or an empty indicator leaves the element out.
    if (v4 && p.indBemMovelUsado == TIndicadorEx::tieSim)
        Add(g, T::tcStr, "I17c", "indBemMovelUsado", 1, 1, 1, IndicadorExToCodigo(p.indBemMovelUsado),
            "Indicador de fornecimento de bem móvel usado");
    // The calls from here on follow the layout's sequence: import, export, order data, batches,
    // and then the groups for particular kinds of product. Those without data write nothing.
    GerarDI(g, p);
    GerarDetExport(g, p);
    Add(g, T::tcStr, "I30", "xPed", 1, 15, 0, p.xPed, "Pedido");
    Add(g, T::tcStr, "I31", "nItemPed", 1, 6, 0, digitos(p.nItemPed), "Item do Pedido de Compra da DI – adição");
    Add(g, T::tcStr, "I70", "nFCI", 36, 36, 0, p.nFCI, "Número de Controle da FCI");
    if (v4)
        GerarRastro(g, p);
    Anexar(g, GerarVeicProd(p.veicProd));
    GerarMed(g, p);
    GerarArma(g, p);
    Anexar(g, GerarComb(p.comb));
    Add(g, T::tcStr, "L109", "nRECOPI", 20, 20, 0, p.nRECOPI, "Número do RECOPI");
    // The field is optional, so only a filled number is checked.
    if (!p.nRECOPI.trimmed().isEmpty() && !ValidarNRECOPI(p.nRECOPI))
        AdicionarAlerta(QStringLiteral("L109"), QStringLiteral("nRECOPI"), kConteudoInvalido,
                        QStringLiteral("Número do RECOPI"));
    return g;
}

void TNFeXmlWriter::GerarDI(No& prod, const TProd& p)
{
    for (const TDICollectionItem& di : p.DI) {
        No g = Abrir("DI");
        EscreverCampos(g, di, campos::kDI);
        // The acquirer's document, which exists from 3.00 on and is optional, falls in the middle
        // of the declaration; that is why its fields are split into two tables.
        if (Versao() >= 3.00)
            Anexar(g, AddNodeCNPJCPF(QStringLiteral("I23d"), QStringLiteral("I23d1"), di.CNPJ, false, true));
        EscreverCampos(g, di, campos::kDIAposAdquirente);
        // The additions close inside their own declaration, and the limit of 999 applies to each
        // declaration, not to the product.
        for (const TAdiCollectionItem& a : di.adi) {
            No adi = Abrir("adi");
            EscreverCampos(adi, a, campos::kAdi);
            g.appendChild(adi);
        }
        if (di.adi.size() > 999)
            AlertaOcorrencias("I25", "adi", 999, "Numero do item");
        prod.appendChild(g);
    }
    if (p.DI.size() > 100)
        AlertaOcorrencias("I18", "DI", 100, "Numero do item");
}

void TNFeXmlWriter::GerarDetExport(No& prod, const TProd& p)
{
    for (const TdetExportCollectionItem& d : p.detExport) {
        No g = Abrir("detExport");
        EscreverCampos(g, d, campos::kDetExport);
        // The indirect export group is opened when either the registration or the key is filled,
        // even if the other is missing.
        if (!d.nRE.isEmpty() || !d.chNFe.isEmpty()) {
            No ind = Abrir("exportInd");
            EscreverCampos(ind, d, campos::kExportInd);
            g.appendChild(ind);
        }
        prod.appendChild(g);
    }
    if (p.detExport.size() > 500)
        AlertaOcorrencias("I50", "detExport", 500, "Numero do item");
}

void TNFeXmlWriter::GerarRastro(No& prod, const TProd& p)
{
    // GerarProd calls this from 4.00 on; there is no version test here.
    for (const TRastroCollectionItem& r : p.rastro) {
        No g = Abrir("rastro");
        EscreverCampos(g, r, campos::kRastro);
        prod.appendChild(g);
    }
    if (p.rastro.size() > 500)
        AlertaOcorrencias("I80", "rastro", 500, "Numero do item");
}

TNFeXmlWriter::No TNFeXmlWriter::GerarVeicProd(const TveicProd& v)
{
    // The chassis number alone tells whether the product is a vehicle.
    if (v.chassi.trimmed().isEmpty())
        return {};
    No g = Abrir("veicProd");
    EscreverCampos(g, v, campos::kVeicProd);
    return g;
}

void TNFeXmlWriter::GerarMed(No& prod, const TProd& p)
{
    const bool v4 = Versao() >= 4.00;
    for (const TMedCollectionItem& m : p.med) {
        No g = Abrir("med");
        EscreverCampos(g, m, campos::kMed);
        prod.appendChild(g);
    }
    // The limit fell from 500 to 1 with version 4.00. Extra entries are still written and answered
    // by an alert.
    const int limite = v4 ? 1 : 500;
    if (p.med.size() > limite)
        AlertaOcorrencias("K01", "med", limite, "Numero do item");
}

void TNFeXmlWriter::GerarArma(No& prod, const TProd& p)
{
    for (const TArmaCollectionItem& a : p.arma) {
        No g = Abrir("arma");
        EscreverCampos(g, a, campos::kArma);
        prod.appendChild(g);
    }
    if (p.arma.size() > 500)
        AlertaOcorrencias("L01", "arma", 500, "Numero do item");
}

TNFeXmlWriter::No TNFeXmlWriter::GerarCIDE(const TCIDE& c)
{
    No g = Abrir("CIDE");
    EscreverCampos(g, c, campos::kCIDE);
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarComb(const TComb& c)
{
    // Product codes start at 1; zero means that the item is not a fuel.
    if (c.cProdANP < 1)
        return {};
    No g = Abrir("comb");
    Add(g, T::tcInt, "L102", "cProdANP", 9, 9, 1, c.cProdANP, "Código do produto ANP");
    if (Versao() >= 4.00) {
        Add(g, T::tcStr, "LA03", "descANP", 2, 95, 1, c.descANP, "Descrição do produto conforme ANP");
        // The shares and the starting value are written for this one product code and ignored for
        // the rest.
        if (c.cProdANP == 210203001) {
            const Decimal cem(100);
            // A share of exactly 100 is written with two places, 100.00, and other shares with
            // four, such as 33.3333. The latter are required, so a share of zero appears as 0.0000
            // instead of vanishing.
            const auto parte = [&](const char* id, Nome tag, const Decimal& v, const char* desc) {
                if (v == cem)
                    Add(g, T::tcDe2, id, tag, 1, 7, 0, D(v), desc);
                else
                    Add(g, T::tcDe4, id, tag, 1, 7, 1, D(v), desc);
            };
            parte("LA03a", "pGLP", c.pGLP, "Percentual do GLP derivado do petróleo no produto GLP");
            parte("LA03b", "pGNn", c.pGNn, "Percentual de Gás Natural Nacional – GLGNn para o produto GLP");
            parte("LA03c", "pGNi", c.pGNi, "Percentual de Gás Natural Importado – GLGNi para o produto GLP");
            Add(g, T::tcDe2, "LA03d", "vPart", 1, 15, 0, D(c.vPart), "Valor de partida");
        }
    } else {
        Add(g, T::tcDe4, "L102a", "pMixGN", 0, 6, 0, D(c.pMixGN), "Percentual de Gás Natural");
    }
    if (!c.CODIF.trimmed().isEmpty())
        Add(g, T::tcEsp, "L103", "CODIF", 0, 21, 1, c.CODIF, "Código de autorização / registro do CODIF");
    // Unlike the tests with pos, this one lets a negative quantity through to the document.
    if (!c.qTemp.isZero())
        Add(g, T::tcDe4, "L104", "qTemp", 1, 16, 1, D(c.qTemp),
            "Quantidade de combustível faturada à temperatura ambiente.");
    // True when a fuel ICMS amount is positive in one of its three groups. It serves to recognise
    // records made for the layouts before 2.00.
    const bool icmsComb = pos(c.ICMS.vBCICMS) || pos(c.ICMS.vICMS) || pos(c.ICMS.vBCICMSST) || pos(c.ICMS.vICMSST) ||
                          pos(c.ICMSInter.vBCICMSSTDest) || pos(c.ICMSInter.vICMSSTDest) ||
                          pos(c.ICMSCons.vBCICMSSTCons) || pos(c.ICMSCons.vICMSSTCons);
    const bool cide = pos(c.CIDE.qBCProd) || pos(c.CIDE.vAliqProd) || pos(c.CIDE.vCIDE);
    // The old layout, with ICMSComb and its companions, is used only when the version is below
    // 2.00 and such amounts exist. Otherwise the groups of the current layout are written, each
    // restrained by the version limits in its table.
    if (Versao() >= 2.00 || !icmsComb) {
        EscreverCampos(g, c, campos::kCombUFCons);
        if (cide)
            g.appendChild(GerarCIDE(c.CIDE));
        // A nozzle number above zero is what marks the pump readings as present.
        if (c.encerrante.nBico > 0) {
            No e = Abrir("encerrante");
            EscreverCampos(e, c.encerrante, campos::kEncerrante);
            g.appendChild(e);
        }
        EscreverCampos(g, c, campos::kCombBio);
        for (const TorigCombCollectionItem& o : c.origComb) {
            No e = Abrir("origComb");
            EscreverCampos(e, o, campos::kOrigComb);
            g.appendChild(e);
        }
        if (c.origComb.size() > 30)
            AlertaOcorrencias("LA18", "origComb", 30, "");
    } else {
        if (cide)
            g.appendChild(GerarCIDE(c.CIDE));
        No ic = Abrir("ICMSComb");
        EscreverCampos(ic, c.ICMS, campos::kICMSComb);
        g.appendChild(ic);
        if (pos(c.ICMSInter.vBCICMSSTDest) || pos(c.ICMSInter.vICMSSTDest)) {
            No it = Abrir("ICMSInter");
            EscreverCampos(it, c.ICMSInter, campos::kICMSInter);
            g.appendChild(it);
        }
        // The consumer group also appears when the state alone is known, whereas ICMSInter needs
        // an amount.
        if (pos(c.ICMSCons.vBCICMSSTCons) || pos(c.ICMSCons.vICMSSTCons) || !c.ICMSCons.UFcons.trimmed().isEmpty()) {
            No ct = Abrir("ICMSCons");
            EscreverCampos(ct, c.ICMSCons, campos::kICMSCons);
            g.appendChild(ct);
        }
    }
    return g;
}

} // namespace kiv::fiscal::nfe

// ---- item taxes other than ICMS ------------------------------------------------------------
namespace kiv::fiscal::nfe {

namespace {

bool ipiNaoTributado(TpcnCstIpi cst)
{
    using C = TpcnCstIpi;
    // These codes lead to IPINT, a group with the code alone. The others, ipi00 among them, lead
    // to IPITrib with base and amount.
    switch (cst) {
    case C::ipi01: case C::ipi02: case C::ipi03: case C::ipi04: case C::ipi05:
    case C::ipi51: case C::ipi52: case C::ipi53: case C::ipi54: case C::ipi55:
        return true;
    default:
        return false;
    }
}

// The credit and debit notes that carry only the reform's taxes write no ICMS, IPI, II, PIS or COFINS.
bool impostosClassicos(const TIde& ide)
{
    // A plain document passes the first condition. A credit or debit note, or the receipt of a
    // payment in a government purchase, fails it and has the older taxes only when its type is one
    // of the four named here.
    return (ide.finNFe != TpcnFinalidadeNFe::fnCredito && ide.finNFe != TpcnFinalidadeNFe::fnDebito &&
            ide.gCompraGov.tpOperGov != TtpOperGov::togRecebimentoPag) ||
           ide.tpNFCredito == TtpNFCredito::tcRetorno || ide.tpNFCredito == TtpNFCredito::tcReducaoValores ||
           ide.tpNFCredito == TtpNFCredito::tcRetornoRecusaParcial || ide.tpNFDebito == TtpNFDebito::tdPerdaEmEstoque;
}

// A service item writes ISSQN where a good writes ICMS and II.
bool itemDeServico(const TImposto& imp, double versao)
{
    // The tax situation is enough in any version. The service code counts too, but only in
    // versions above 3.00, so an older document with just that code is treated as goods.
    return imp.ISSQN.cSitTrib != TpcnISSQNcSitTrib::ISSQNcSitTribVazio ||
           (!imp.ISSQN.cListServ.isEmpty() && versao > 3.00);
}

bool icmsDeMercadoria(const TNFe& nfe, const TImposto& imp)
{
    // The same two questions GerarImposto asks before writing ICMS, put together so that
    // ValoresICMSEscritos gives figures for exactly the items that have the group.
    return impostosClassicos(nfe.Ide) && !itemDeServico(imp, nfe.infNFe.Versao);
}

} // namespace

bool GrupoICMSUFDestEscrito(const TNFe& nfe, const TDetCollectionItem& det)
{
    // GerarImposto asks this very function, so another caller gets the same answer as the document
    // shows.
    return impostosClassicos(nfe.Ide) && pos(det.Imposto.ICMSUFDest.pICMSInterPart);
}

// Chooses the tax groups of one item and their order. The older taxes depend on the kind of
// document and on goods or service; IS and IBS/CBS follow outside that condition, so a note with
// only the new taxes still gets them.
TNFeXmlWriter::No TNFeXmlWriter::GerarImposto(int i)
{
    const TDetCollectionItem& item = FNFe.Det[i];
    const TImposto& imp = item.Imposto;
    No g = Abrir("imposto");
    Add(g, T::tcDe2, "M02", "vTotTrib", 1, 15, 0, D(imp.vTotTrib), "Valor Aproximado Total de Tributos");

    if (impostosClassicos(FNFe.Ide)) {
        if (itemDeServico(imp, Versao())) {
            // A service may carry IPI from 3.00 on, and it goes before ISSQN. For goods it goes
            // between ICMS and II.
            if (Versao() >= 3.00)
                Anexar(g, GerarIPI(i));
            Anexar(g, GerarISSQN(i));
        } else {
            Anexar(g, GerarICMS(i));
            Anexar(g, GerarIPI(i));
            Anexar(g, GerarII(i));
        }
        Anexar(g, GerarPIS(i));
        Anexar(g, GerarPISST(i));
        Anexar(g, GerarCOFINS(i));
        Anexar(g, GerarCOFINSST(i));
        if (GrupoICMSUFDestEscrito(FNFe, item))
            Anexar(g, GerarICMSUFDest(i));
    }
    // The selective tax needs both its code and a positive base.
    if (!imp.ISel.CSTIS.isEmpty() && pos(imp.ISel.vBCIS))
        Anexar(g, GerarIS(imp.ISel));
    Anexar(g, GerarIBSCBS(imp.IBSCBS));
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarIPI(int i)
{
    TIPI& ipi = FNFe.Det[i].Imposto.IPI;
    // The consumer document has no IPI, so other models leave here before the record is touched.
    if (Modelo() != 55)
        return {};
    const bool naoTributado = ipiNaoTributado(ipi.CST);
    if (!Opcoes().GerarTagIPIparaNaoTributado && naoTributado)
        return {};
    // The code ipi00 with no framework code and with all amounts at zero counts as a tax that was
    // not informed. Any one of them filled is enough to write the group.
    if (ipi.cEnq.isEmpty() && ipi.CST == TpcnCstIpi::ipi00 && ipi.vBC.isZero() && ipi.qUnid.isZero() &&
        ipi.vUnid.isZero() && ipi.pIPI.isZero() && ipi.vIPI.isZero())
        return {};
    No g = Abrir("IPI");
    // the legal framework's code "999" (general) when none is given; the record keeps it
    if (ipi.cEnq.isEmpty())
        ipi.cEnq = QStringLiteral("999");
    EscreverCampos(g, ipi, campos::kIPI);
    if (naoTributado) {
        No nt = Abrir("IPINT");
        EscreverCampos(nt, ipi, campos::kIPICST);
        g.appendChild(nt);
        return g;
    }
    // Adding the two figures asks in one step whether the form is in use: a rate without base, or
    // a base without rate, still counts.
    const bool porAliquota = pos(ipi.pIPI + ipi.vBC);
    const bool porUnidade = pos(ipi.vUnid + ipi.qUnid);
    if (porAliquota && porUnidade)
        AdicionarAlerta(QStringLiteral("O07"), QStringLiteral("IPITrib"),
                        QStringLiteral("As TAG <vBC> e <pIPI> não podem ser informadas em conjunto com as TAG <qUnid> e "
                                       "<vUnid>"),
                        QStringLiteral("IPI Tributável"));
    No t = Abrir("IPITrib");
    EscreverCampos(t, ipi, campos::kIPICST);
    // Quantity wins when both forms are filled, with the alert above as the notice. When neither
    // is, the rate form is written, so a zero IPI shows base and rate.
    if (!porUnidade)
        EscreverCampos(t, ipi, campos::kIPIPorAliquota);
    else
        EscreverCampos(t, ipi, campos::kIPIPorUnidade);
    EscreverCampos(t, ipi, campos::kIPIValor);
    g.appendChild(t);
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarII(int i)
{
    const TDetCollectionItem& item = FNFe.Det[i];
    const TII& ii = item.Imposto.II;
    // An import operation, whose CFOP begins with 3, gets the group even with all its amounts at
    // zero.
    if (!(pos(ii.vBc) || pos(ii.vDespAdu) || pos(ii.vII) || pos(ii.vIOF) || item.Prod.CFOP.startsWith(QLatin1Char('3'))))
        return {};
    No g = Abrir("II");
    EscreverCampos(g, ii, campos::kII);
    return g;
}

// The one scheme of PIS and COFINS; `cst` is the two-digit code.
struct TNFeXmlWriter::EsquemaPisCofins {
    // The outer group and then its four inner ones, of which GerarPisCofins opens exactly one
    // according to the code.
    Nome grupo;
    Nome aliq;
    Nome qtde;
    Nome nt;
    Nome outr;
    const char* idCST;
    const char* idVBC;
    // Rate and amount tags, with their descriptions, are used by the substitution group as well:
    // PISST also writes pPIS and vPIS.
    Nome tagP;
    const char* idP;
    const char* descP;
    const char* idQBC;
    const char* idVAliq;
    Nome tagV;
    const char* idV;
    const char* descV;
    const char* idConflito;
    const char* msgConflito;
    // The substitution group: its tag, its ids' letter, its alert's text and the sum indicator.
    Nome grupoST;
    // First character of the substitution group's ids: 'R' and "02" make R02.
    char letraST;
    const char* descST;
    Nome tagIndSoma;
    const char* descIndSoma;
};

namespace {

using EsquemaPisCofins = TNFeXmlWriter::EsquemaPisCofins;

// The values are matched to the struct by position. A field inserted there has to be inserted at
// the same place in both constants.
constexpr EsquemaPisCofins kPIS{"PIS", "PISAliq", "PISQtde", "PISNT", "PISOutr", "Q06", "Q07", "pPIS", "Q08",
                                "Alíquota do PIS (em percentual)", "Q10", "Q11", "vPIS", "Q09", "Valor do PIS", "Q05",
                                "As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e "
                                "<vAliqProd>",
                                "PISST", 'R', "Grupo PIS outras operações", "indSomaPISST",
                                "Indica se o valor do PIS ST compõe o valor total da NF-e"};
constexpr EsquemaPisCofins kCOFINS{"COFINS", "COFINSAliq", "COFINSQtde", "COFINSNT", "COFINSOutr", "S06", "S07",
                                   "pCOFINS", "S08", "Alíquota da COFINS (em percentual)", "S09", "S10", "vCOFINS",
                                   "S11", "Valor do COFINS", "S05",
                                   "As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> "
                                   "e <vAliqProd>",
                                   "COFINSST", 'T', "Grupo de COFINS Substituição Tributária", "indSomaCOFINSST",
                                   "Indica se o valor da COFINS ST compõe o valor total da NF-e"};

} // namespace

// PIS and COFINS share one scheme: the group by the CST, the rate or quantity forms, the conflict alert;
// their fields are each tax's rows.
template <const auto& CST, const auto& PorAliquota, const auto& PorQuantidade, const auto& Valor, class G>
TNFeXmlWriter::No TNFeXmlWriter::GerarPisCofins(const EsquemaPisCofins& e, const G& valores, const QString& cst,
                                                const ValoresPisCofins& p)
{
    // `valores` feeds the tables and `p` repeats the same amounts under common names for the
    // tests, so both must come from the same tax. An empty or unreadable code gives 0 and ends up
    // in the "other operations" group.
    const int n = cst.toInt();
    const bool naoTributado = n >= 4 && n <= 9;
    // In models other than 55 a tax with no amounts is left out, unless its code is one that is
    // meaningful without them: 4 to 9, 49 or 99. Model 55 writes the group in every case.
    if (Modelo() != 55 && p.vBC.isZero() && p.aliquota.isZero() && p.valor.isZero() && p.qBCProd.isZero() &&
        p.vAliqProd.isZero() && !naoTributado && n != 49 && n != 99)
        return {};
    No g = Abrir(e.grupo);
    No v;
    // Codes 1 and 2 are by rate, 3 by quantity, 4 to 9 carry the code alone, and the rest go to
    // the open form, where the amounts decide.
    if (n == 1 || n == 2) {
        v = Abrir(e.aliq);
        EscreverCampos(v, valores, CST);
        EscreverCampos(v, valores, PorAliquota);
        EscreverCampos(v, valores, Valor);
    } else if (n == 3) {
        v = Abrir(e.qtde);
        EscreverCampos(v, valores, CST);
        EscreverCampos(v, valores, PorQuantidade);
        EscreverCampos(v, valores, Valor);
    } else if (naoTributado) {
        v = Abrir(e.nt);
        EscreverCampos(v, valores, CST);
    } else {
        v = Abrir(e.outr);
        // Base and rate exclude quantity and unit value. Having both is reported, and the quantity
        // form is the one written.
        if (pos(p.aliquota + p.vBC) && pos(p.vAliqProd + p.qBCProd))
            AdicionarAlerta(QString::fromLatin1(e.idConflito), e.outr.texto(),
                            QString::fromUtf8(e.msgConflito), QStringLiteral("Grupo PIS outras operações"));
        EscreverCampos(v, valores, CST);
        if (!pos(p.vAliqProd + p.qBCProd))
            EscreverCampos(v, valores, PorAliquota);
        else
            EscreverCampos(v, valores, PorQuantidade);
        EscreverCampos(v, valores, Valor);
    }
    // Closes the inner group into the outer one. `v` was assigned by every branch, so there is
    // always something to close.
    g.appendChild(v);
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarPIS(int i)
{
    const TPIS& p = FNFe.Det[i].Imposto.PIS;
    // The braces fill ValoresPisCofins by position: base, rate, amount, quantity, value per unit.
    // The order matters because all five have the same type.
    return GerarPisCofins<campos::kPISCST, campos::kPISPorAliquota, campos::kPISPorQuantidade, campos::kPISValor>(
        kPIS, p, CSTPisToStr(p.CST), {p.vBC, p.pPIS, p.vPIS, p.qBCProd, p.vAliqProd});
}

TNFeXmlWriter::No TNFeXmlWriter::GerarCOFINS(int i)
{
    const TCOFINS& p = FNFe.Det[i].Imposto.COFINS;
    return GerarPisCofins<campos::kCOFINSCST, campos::kCOFINSPorAliquota, campos::kCOFINSPorQuantidade,
                          campos::kCOFINSValor>(kCOFINS, p, CSTCofinsToStr(p.CST),
                                                {p.vBC, p.pCOFINS, p.vCOFINS, p.qBCProd, p.vAliqProd});
}

// The substitution groups of PIS and COFINS: the rate or the quantity form, and the sum indicator from 4.00.
TNFeXmlWriter::No TNFeXmlWriter::GerarPisCofinsST(const EsquemaPisCofins& e, const ValoresPisCofins& p, bool indSomaInformado,
                                        const QString& indSoma)
{
    // Nothing positive means no substitution, and the group is left out without an alert.
    if (!pos(p.vBC) && !pos(p.aliquota) && !pos(p.qBCProd) && !pos(p.vAliqProd) && !pos(p.valor))
        return {};
    // Sums again, so one figure of a pair is enough to select its form.
    const bool porAliquota = pos(p.aliquota + p.vBC);
    const bool porQuantidade = pos(p.vAliqProd + p.qBCProd);
    // Gives a temporary, as in GerarLocal: its constData must be used within the same expression.
    const auto id = [&e](const char* sufixo) {
        return (QString(QLatin1Char(e.letraST)) + QLatin1String(sufixo)).toLatin1();
    };
    if (porAliquota && porQuantidade)
        AdicionarAlerta(QString::fromLatin1(id("01")), e.grupoST.texto(), QString::fromUtf8(e.msgConflito),
                        QString::fromUtf8(e.descST));
    // An amount alone, without base, rate or quantity, gets past the first test and stops here,
    // since there is no form to write it in.
    if (!porAliquota && !porQuantidade)
        return {};
    const int maxP = FpUsar_tcDe4 ? 7 : 5;
    No g = Abrir(e.grupoST);
    // With both forms filled the quantity form is written, the same choice GerarPisCofins makes.
    if (porQuantidade) {
        Add(g, T::tcDe4, id("04").constData(), "qBCProd", 1, 16, 1, D(p.qBCProd), "BC da CIDE");
        Add(g, T::tcDe4, id("05").constData(), "vAliqProd", 1, 15, 1, D(p.vAliqProd), "Valor da alíquota (em reais)");
    } else {
        Add(g, T::tcDe2, id("02").constData(), "vBC", 1, 15, 1, D(p.vBC), "Valor da BC do ICMS");
        Add(g, FormatoValor4ou2, id("03").constData(), e.tagP, 1, maxP, 1, D(p.aliquota), e.descP);
    }
    Add(g, T::tcDe2, id("06").constData(), e.tagV, 1, 15, 1, D(p.valor), e.descV);
    // The caller says separately whether the indicator was informed, so a record that left it open
    // does not produce the element.
    if (Versao() >= 4.00 && indSomaInformado)
        Add(g, T::tcStr, id("07").constData(), e.tagIndSoma, 1, 1, 1, indSoma, e.descIndSoma);
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarPISST(int i)
{
    const TPISST& p = FNFe.Det[i].Imposto.PISST;
    // The text is produced only for an informed indicator; otherwise an empty one goes along and
    // is not used.
    const bool informado = p.indSomaPISST != TIndSomaPISST::ispNenhum;
    return GerarPisCofinsST(kPIS, {p.vBc, p.pPis, p.vPIS, p.qBCProd, p.vAliqProd}, informado,
                            informado ? IndSomaPISSTToStr(p.indSomaPISST) : QString());
}

TNFeXmlWriter::No TNFeXmlWriter::GerarCOFINSST(int i)
{
    const TCOFINSST& p = FNFe.Det[i].Imposto.COFINSST;
    const bool informado = p.indSomaCOFINSST != TIndSomaCOFINSST::iscNenhum;
    return GerarPisCofinsST(kCOFINS, {p.vBC, p.pCOFINS, p.vCOFINS, p.qBCProd, p.vAliqProd}, informado,
                            informado ? IndSomaCOFINSSTToStr(p.indSomaCOFINSST) : QString());
}

TNFeXmlWriter::No TNFeXmlWriter::GerarISSQN(int i)
{
    const TISSQN& s = FNFe.Det[i].Imposto.ISSQN;
    // A town code or a service code is enough for the group, even when base, rate and amount are
    // zero.
    if (!(pos(s.vBC) || pos(s.vAliq) || pos(s.vISSQN) || s.cMunFG >= 1 || !s.cListServ.isEmpty()))
        return {};
    const bool v310 = Versao() >= 3.10;
    No g = Abrir("ISSQN");
    EscreverCampos(g, s, campos::kISSQN);
    // Five characters with the point from 3.10 on, as in 14.01; before that, three or four digits
    // without it.
    Add(g, T::tcStr, "U06", "cListServ", v310 ? 5 : 3, v310 ? 5 : 4, 1, s.cListServ, "Lista Prestação de Serviços");
    if (Opcoes().ValidarListaServicos && !s.cListServ.isEmpty()) {
        // Takes out the point by position: from 14.01 the pieces "14" and "01" give "1401",
        // checked as the number 1401. A text that is no number is checked as zero.
        const QString numero = v310 ? s.cListServ.mid(0, 2) + s.cListServ.mid(3, 2) : s.cListServ;
        if (!ValidarItemListaServico(platform::intOrZero(numero)))
            AdicionarAlerta(QStringLiteral("U06"), QStringLiteral("cListServ"), kConteudoInvalido,
                            QStringLiteral("Lista Prestação de Serviços"));
    }
    EscreverCampos(g, s, campos::kISSQNAposLista);
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarObsItem(int i)
{
    const TDetCollectionItem& item = FNFe.Det[i];
    if (item.obsCont.xTexto.isEmpty() && item.obsFisco.xTexto.isEmpty())
        return {};
    No g = Abrir("obsItem");
    // Both kinds of note share one record type and differ in name and table. Each is written only
    // when it has text.
    const auto obs = [&](const TobsItem& o, Nome nome, const auto& tabela) {
        No e = Abrir(nome);
        EscreverCampos(e, o, tabela);
        g.appendChild(e);
    };
    if (!item.obsCont.xTexto.isEmpty())
        obs(item.obsCont, "obsCont", campos::kObsItemCont);
    if (!item.obsFisco.xTexto.isEmpty())
        obs(item.obsFisco, "obsFisco", campos::kObsItemFisco);
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarImpostoDevol(int i)
{
    const TDetCollectionItem& item = FNFe.Det[i];
    No g = Abrir("impostoDevol");
    // Percentage and amount are required once GerarDet has decided for the group, so a returned
    // IPI of zero is written as 0.00.
    Add(g, T::tcDe2, "U51", "pDevol", 1, 5, 1, D(item.pDevol), "Percentual da Mercadoria Devolvida");
    No ipi = Abrir("IPI");
    Add(ipi, T::tcDe2, "U61", "vIPIDevol", 1, 15, 1, D(item.vIPIDevol), "Valor do IPI Devolvido");
    g.appendChild(ipi);
    return g;
}

void TNFeXmlWriter::GerarGCred(No& prod, const TProd& p)
{
    // Called by GerarProd from 4.00 on. Entries beyond the fourth are written too and reported by
    // the alert.
    for (const TCredPresumidoCollectionItem& c : p.CredPresumido) {
        No g = Abrir("gCred");
        EscreverCampos(g, c, campos::kGCred);
        prod.appendChild(g);
    }
    if (p.CredPresumido.size() > 4)
        AlertaOcorrencias("I05g", "gCred", 4, "Quantidade de Documento Fiscal");
}

} // namespace kiv::fiscal::nfe

// ---- ICMS ----------------------------------------------------------------------------------
namespace kiv::fiscal::nfe {

namespace {

// Translates an option into yes or no for the environment of the document. Any value besides the
// three named gives false.
bool forcar(TForcarGeracaoTag opcao, TZUDaTipoAmbiente amb)
{
    return opcao == TForcarGeracaoTag::fgtSempre ||
           (opcao == TForcarGeracaoTag::fgtSomenteProducao && amb == TZUDaTipoAmbiente::taProducao) ||
           (opcao == TForcarGeracaoTag::fgtSomenteHomologacao && amb == TZUDaTipoAmbiente::taHomologacao);
}

// The ICMS group's name; the members without a layout group get no suffix.
Nome GrupoICMS(TCSTIcms cst, double versao)
{
    using C = TCSTIcms;
    switch (cst) {
    case C::cst00: return "ICMS00";
    case C::cst10: return "ICMS10";
    case C::cst20: return "ICMS20";
    case C::cst30: return "ICMS30";
    // Three codes share one group; the CST field inside it tells them apart.
    case C::cst40: case C::cst41: case C::cst50: return "ICMS40";
    case C::cst51: return "ICMS51";
    case C::cst60: return "ICMS60";
    case C::cst70: return "ICMS70";
    case C::cst80: return "ICMS80";
    case C::cst81: return "ICMS81";
    case C::cst90: return "ICMS90";
    // The sharing variants of 10 and 90 have a group of their own, although they write the same
    // code steps as their plain counterparts.
    case C::cstPart10: case C::cstPart90: return "ICMSPart";
    case C::cstRep41: return "ICMSST";
    // The version decides for this member alone: below 4.00 it is placed in the group of the plain
    // 60.
    case C::cstRep60: return versao >= 4.00 ? Nome("ICMSST") : Nome("ICMS60");
    case C::cst02: return "ICMS02";
    case C::cst15: return "ICMS15";
    case C::cst53: return "ICMS53";
    case C::cst61: return "ICMS61";
    default: return "ICMS";
    }
}

} // namespace

// What each ICMS group writes after its origin and code, in order: single fields, or fields that
// go together under one condition of the layout.
enum class PassoICMS : std::uint8_t {
    // Only names: their order here means nothing, the sequence comes from the lists below. A new
    // step needs a case in the `passo` switch of GerarICMS and, if it writes an amount
    // ValoresICMSDoItem carries, one in ValoresICMSEscritos with the same condition.
    ModBC, VBC, PICMS, VICMS, PRedBC, PRedBCPartilha, FCP00, FCP, FCP70, FCP90, FCPDif, ST, STSeHouver90,
    STSeHouverSN, FCPST, FCPST90, Partilha10, Partilha90, STDeson, STDeson90, DesonPartilha10, Deson20,
    DesonDesde300, DesonDesde310, Isento, ModBC51, PRedBC51, CBenefRBC, VBC51, PICMS51, VICMSOp51, PDif51,
    VICMSDif51, VICMS51, Retido, RetidoSN, FCPSTRetido60, FCPSTRetidoSN, EfetivoV4, Efetivo, ST60Anterior200, Tributado90,
    TributadoSN, VBCSTRetRepasse, SubstitutoRepasse, VICMSSTRet, FCPSTRetRepasse, VBCSTDest, VICMSSTDest, CredSN,
    CredSNSeHouver, Mono, MonoRetencao, MonoDiferido, MonoRetido,
};

namespace {

using Q = PassoICMS;
// Each list is the order of the elements in its group, so moving an entry moves elements in the
// document. The arrays have static storage, which is what lets the functions below return spans of
// them.
constexpr Q k00[] = {Q::ModBC, Q::VBC, Q::PICMS, Q::VICMS, Q::FCP00};
// Serves both the plain 10 and its sharing variant. The steps for sharing and relief look at the
// code themselves and write nothing where they do not apply.
constexpr Q k10[] = {Q::ModBC, Q::VBC, Q::PRedBCPartilha, Q::PICMS, Q::VICMS, Q::FCP, Q::ST, Q::FCPST,
                     Q::Partilha10, Q::STDeson, Q::DesonPartilha10};
constexpr Q k20[] = {Q::ModBC, Q::PRedBC, Q::VBC, Q::PICMS, Q::VICMS, Q::FCP, Q::Deson20};
constexpr Q k30[] = {Q::ST, Q::FCPST, Q::DesonDesde310};
constexpr Q k40[] = {Q::Isento};
constexpr Q k51[] = {Q::ModBC51, Q::PRedBC51, Q::CBenefRBC, Q::VBC51, Q::PICMS51, Q::VICMSOp51, Q::PDif51,
                     Q::VICMSDif51, Q::VICMS51, Q::FCP, Q::FCPDif};
constexpr Q k60[] = {Q::Retido, Q::FCPSTRetido60, Q::EfetivoV4, Q::ST60Anterior200};
constexpr Q k70[] = {Q::ModBC, Q::PRedBC, Q::VBC, Q::PICMS, Q::VICMS, Q::FCP70, Q::ST, Q::FCPST, Q::DesonDesde300,
                     Q::STDeson};
// Shared with the sharing variant of 90; the steps ending in 90 restrict themselves to one of the
// two where the layout differs.
constexpr Q k90[] = {Q::Tributado90, Q::FCP90, Q::FCPDif, Q::STSeHouver90, Q::FCPST90, Q::DesonDesde310,
                     Q::Partilha90, Q::STDeson90};
constexpr Q kRepasse[] = {Q::VBCSTRetRepasse, Q::SubstitutoRepasse, Q::VICMSSTRet, Q::FCPSTRetRepasse,
                          Q::VBCSTDest, Q::VICMSSTDest, Q::Efetivo};
constexpr Q kMono02[] = {Q::Mono};
constexpr Q kMono15[] = {Q::Mono, Q::MonoRetencao};
constexpr Q kMono53[] = {Q::MonoDiferido};
constexpr Q kMono61[] = {Q::MonoRetido};
constexpr Q kSN101[] = {Q::CredSN};
constexpr Q kSN201[] = {Q::ST, Q::FCPST, Q::CredSN};
constexpr Q kSN202[] = {Q::ST, Q::FCPST};
constexpr Q kSN500[] = {Q::RetidoSN, Q::FCPSTRetidoSN, Q::EfetivoV4};
// Both the tax and the credit are conditional here, so this code may end up with its header alone.
constexpr Q kSN900[] = {Q::TributadoSN, Q::STSeHouverSN, Q::FCPST, Q::CredSNSeHouver};

// Regime normal: the codes without a row (80, 81 and the others) write the header only.
std::span<const PassoICMS> passosICMS(TCSTIcms cst)
{
    using C = TCSTIcms;
    // An empty span is a valid answer, not an error: GerarICMS then writes origin and code and
    // closes the group.
    switch (cst) {
    case C::cst00: return k00;
    case C::cst10: case C::cstPart10: return k10;
    case C::cst20: case C::cstPart20: return k20;
    case C::cst30: return k30;
    case C::cst40: case C::cst41: case C::cst50: return k40;
    case C::cst51: return k51;
    case C::cst60: return k60;
    case C::cst70: return k70;
    case C::cst90: case C::cstPart90: return k90;
    case C::cstRep41: case C::cstRep60: return kRepasse;
    default: return {};
    }
}

// The single-phase codes write the same whatever the regime; empty for the others.
std::span<const PassoICMS> passosICMSMonofasico(TCSTIcms cst)
{
    using C = TCSTIcms;
    // Must be consulted before the tables by regime. An empty result is the signal to go on to
    // them, so a code listed here must have at least one step.
    switch (cst) {
    case C::cst02: return kMono02;
    case C::cst15: return kMono15;
    case C::cst53: return kMono53;
    case C::cst61: return kMono61;
    default: return {};
    }
}

std::span<const PassoICMS> passosICMSSN(TCSOSNIcms csosn)
{
    using S = TCSOSNIcms;
    // Codes such as 102 and 300 have no steps and keep just origin and CSOSN. 202 and 203 are 201
    // without the credit.
    switch (csosn) {
    case S::csosn101: return kSN101;
    case S::csosn201: return kSN201;
    case S::csosn202: case S::csosn203: return kSN202;
    case S::csosn500: return kSN500;
    case S::csosn900: return kSN900;
    default: return {};
    }
}

} // namespace

bool TNFeXmlWriter::GerarTagRejeicao938()
{
    // When true, GerarICMS writes the retained-tax block even with all amounts at zero, and makes
    // optional fields in it required so that their zeros appear.
    return forcar(Opcoes().ForcarGerarTagRejeicao938, FNFe.Ide.tpAmb);
}

bool TNFeXmlWriter::GerarTagRejeicao906()
{
    // Concerns the effective-tax block and applies to sales to a final consumer only, whatever the
    // option says.
    return FNFe.Ide.indFinal == TpcnConsumidorFinal::cfConsumidorFinal &&
           forcar(Opcoes().ForcarGerarTagRejeicao906, FNFe.Ide.tpAmb);
}

// Picks a list of steps by single-phase code, regime or CSOSN, writes the header and runs the
// steps in order. The lambdas are the vocabulary: small field writers, then blocks with their
// conditions, then `passo`, which maps each step to them.
TNFeXmlWriter::No TNFeXmlWriter::GerarICMS(int index)
{
    using C = TCSTIcms;
    const TICMS& c = FNFe.Det[index].Imposto.ICMS;
    const double ver = Versao();
    const bool v4 = ver >= 4.00;
    const int maxP = FpUsar_tcDe4 ? 7 : 5;
    const bool r938 = GerarTagRejeicao938();
    const bool r906 = GerarTagRejeicao906();
    No icms = Abrir("ICMS");

    // Field writers of the dictionary: rate (P), amount (D2), text.
    No g;
    // This and the following lambdas hold `g` by reference. It is still empty here, and the group
    // has to be opened and assigned to it before any of them runs.
    const auto P = [&](const char* id, Nome tag, const Decimal& v, int occ, const char* desc) {
        Add(g, FormatoValor4ou2, id, tag, 1, maxP, occ, D(v), desc);
    };
    const auto V = [&](const char* id, Nome tag, const Decimal& v, int occ, const char* desc) {
        Add(g, T::tcDe2, id, tag, 1, 15, occ, D(v), desc);
    };
    const auto modBC = [&]() {
        Add(g, T::tcStr, "N13", "modBC", 1, 1, 1, DeterminacaoBaseIcmsToStr(c.modBC),
            "Modalidade de determinação da BC do ICMS");
    };
    const auto vBC = [&]() { V("N15", "vBC", c.vBC, 1, "Valor da BC do ICMS"); };
    const auto pICMS = [&]() { P("N16", "pICMS", c.pICMS, 1, "Alíquota do imposto"); };
    const auto vICMS = [&]() { V("N17", "vICMS", c.vICMS, 1, "Valor do ICMS"); };
    const auto pRedBC = [&](int occ) { P("N14", "pRedBC", c.pRedBC, occ, "Percentual da Redução de BC"); };
    const auto blocoFCP = [&](const char* id1, const char* id2, const char* id3, int occ, bool cond) {
        // The surcharge exists from 4.00 on and is written as a block when one of its figures is
        // positive. With occ = 1 the other figures appear as zeros, with 0 they are dropped.
        if (!(v4 && cond && (pos(c.vBCFCP) || pos(c.pFCP) || pos(c.vFCP))))
            return;
        V(id1, "vBCFCP", c.vBCFCP, occ, "Valor da Base de Cálculo do FCP");
        P(id2, "pFCP", c.pFCP, occ, "Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
        V(id3, "vFCP", c.vFCP, occ, "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
    };
    const auto blocoST = [&](bool pMVAD2) {
        Add(g, T::tcStr, "N18", "modBCST", 1, 1, 1, DeterminacaoBaseIcmsSTToStr(c.modBCST),
            "Modalidade de determinação da BC do ICMS ST");
        // Code 90 writes the margin with two places, the others use the rate format of the
        // version.
        if (pMVAD2)
            Add(g, T::tcDe2, "N19", "pMVAST", 1, 5, 0, D(c.pMVAST), "Percentual da margem de valor Adicionado do ICMS ST");
        else
            P("N19", "pMVAST", c.pMVAST, 0, "Percentual da margem de valor Adicionado do ICMS ST");
        P("N20", "pRedBCST", c.pRedBCST, 0, "Percentual da Redução de BC do ICMS ST");
        V("N21", "vBCST", c.vBCST, 1, "Valor da BC do ICMS ST");
        P("N22", "pICMSST", c.pICMSST, 1, "Alíquota do imposto do ICMS ST");
        V("N23", "vICMSST", c.vICMSST, 1, "Valor do ICMS Substituição Tributaria");
    };
    const auto blocoFCPST = [&](int occ, bool cond) {
        if (!(v4 && cond && (pos(c.vBCFCPST) || pos(c.pFCPST) || pos(c.vFCPST))))
            return;
        V("N23a", "vBCFCPST", c.vBCFCPST, occ, "Valor da Base de Cálculo do FCP por Substituição Tributária");
        P("N23b", "pFCPST", c.pFCPST, occ, "Percentual do FCP retido por Substituição Tributária");
        V("N23d", "vFCPST", c.vFCPST, occ, "Valor do FCP retido por Substituição Tributária");
    };
    const auto blocoDeson = [&]() {
        V("N27a", "vICMSDeson", c.vICMSDeson, 1, "Valor do ICMS Desoneração");
        Add(g, T::tcStr, "N28", "motDesICMS", 1, 2, 1, MotivoDesoneracaoICMSToStr(c.motDesICMS),
            "Motivo da desoneração do ICMS");
        // The indicator of deduction was added with 4.00 and is optional; the amount and the
        // reason are required as soon as the block is written.
        if (v4)
            Add(g, T::tcStr, "N28b", "indDeduzDeson", 1, 1, 0, IndicadorExToCodigo(c.indDeduzDeson));
    };
    const auto blocoSTDeson = [&](bool cond) {
        if (!(v4 && cond && pos(c.vICMSSTDeson)))
            return;
        V("N33a", "vICMSSTDeson", c.vICMSSTDeson, 1, "Valor do ICMS- ST desonerado");
        Add(g, T::tcStr, "N33b", "motDesICMSST", 1, 2, 1, MotivoDesoneracaoICMSToStr(c.motDesICMSST),
            "Motivo da desoneração do ICMS- ST");
    };
    const auto blocoPart = [&](C membro) {
        // Either figure of the sharing brings the block, and the sharing variant of the code
        // brings it in any case; `membro` says which variant applies.
        if (!(!c.UFST.isEmpty() || !c.pBCOp.isZero() || c.CST == membro))
            return;
        P("N25", "pBCOp", c.pBCOp, 1, "Percentual da BC operação própria");
        Add(g, T::tcStr, "N24", "UFST", 2, 2, 1, c.UFST, "UF para qual é devido o ICMS ST");
    };
    const auto blocoRet = [&]() {
        // The block appears for any positive figure, or is forced by r938.
        if (!(pos(c.vBCSTRet) || pos(c.pST) || pos(c.vICMSSubstituto) || pos(c.vICMSSTRet) || r938))
            return;
        V("N26", "vBCSTRet", c.vBCSTRet, 1, "Valor da BC do ICMS ST Retido");
        if (v4) {
            P("N26.1", "pST", c.pST, 1, "Alíquota suportada pelo Consumidor Final");
            // Normally a zero is dropped here; with r938 the occurrence becomes 1 and 0.00 is
            // written.
            V("N26b", "vICMSSubstituto", c.vICMSSubstituto, r938 ? 1 : 0, "Valor do ICMS Substituto");
        }
        V("N27", "vICMSSTRet", c.vICMSSTRet, 1, "Valor do ICMS Substituição Tributaria Retido");
    };
    const auto blocoFCPSTRet = [&](const char* id1, const char* id3) {
        if (!(v4 && (pos(c.vBCFCPSTRet) || pos(c.pFCPSTRet) || pos(c.vFCPSTRet))))
            return;
        V(id1, "vBCFCPSTRet", c.vBCFCPSTRet, 1, "Valor da Base de Cálculo do FCP por Substituição Tributária");
        P("N27b", "pFCPSTRet", c.pFCPSTRet, 1, "Percentual do FCP retido anteriormente por Substituição Tributária");
        V(id3, "vFCPSTRet", c.vFCPSTRet, 1, "Valor do FCP retido por Substituição Tributária");
    };
    const auto blocoEfet = [&]() {
        // All four figures are required once the block is present, so with r906 a record without
        // them gives four zeros.
        if (!(pos(c.pRedBCEfet) || pos(c.vBCEfet) || pos(c.pICMSEfet) || pos(c.vICMSEfet) || r906))
            return;
        P("N34", "pRedBCEfet", c.pRedBCEfet, 1, "Percentual de redução da base de cálculo efetiva");
        V("N35", "vBCEfet", c.vBCEfet, 1, "Valor da base de cálculo efetiva");
        P("N36", "pICMSEfet", c.pICMSEfet, 1, "Alíquota do ICMS efetiva");
        V("N37", "vICMSEfet", c.vICMSEfet, 1, "Valor do ICMS efetivo");
    };
    const auto origem = [&](int occ) {
        Add(g, T::tcStr, "N11", "orig", 1, 1, occ, OrigemMercadoriaToCodigo(c.orig), "Origem da mercadoria");
    };
    const auto cabecalho = [&]() {
        // Opens the group first, since `origem` and the CST field write into `g`.
        g = Abrir(GrupoICMS(c.CST, ver));
        origem(1);
        Add(g, T::tcStr, "N12", "CST", 2, 2, 1, CSTIcmsToStr(c.CST), "Tributação do ICMS");
    };

    const auto D4 = [&](const char* id, Nome tag, const Decimal& v, int max, int occ, const char* desc) {
        Add(g, T::tcDe4, id, tag, 1, max, occ, D(v), desc);
    };
    const auto cBenefRBC = [&]() {
        Add(g, T::tcStr, "N14a", "cBenefRBC", 8, 10, 0, c.cBenefRBC,
            "Código de Benefício Fiscal na UF aplicado ao item quando houver RBC.");
    };
    const auto fcpDif = [&]() {
        if (!(v4 && (pos(c.pFCPDif) || pos(c.vFCPDif) || pos(c.vFCPEfet))))
            return;
        P("N17d", "pFCPDif", c.pFCPDif, 1, "Percentual do diferimento do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
        V("N17e", "vFCPDif", c.vFCPDif, 1, "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP) diferido");
        V("N17f", "vFCPEfet", c.vFCPEfet, 0, "Valor efetivo do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
    };
    const auto credSN = [&]() {
        P("N29", "pCredSN", c.pCredSN, 1, "Alíquota aplicável de cálculo do crédito (Simples Nacional).");
        V("N30", "vCredICMSSN", c.vCredICMSSN, 1,
          "Valor crédito do ICMS que pode ser aproveitado nos termos do art. 23 da LC 123 (Simples Nacional)");
    };
    // CST 51: the fields are required in the states that ask for them.
    const int cuf = FNFe.Ide.cUF;
    // For these three states the occurrence is 1, so zeros are written as values; elsewhere a zero
    // base, rate or amount is left out of the group.
    const int m51 = (cuf == 33 || cuf == 35 || cuf == 41) ? 1 : 0;
    const bool tributado = pos(c.vBC) || pos(c.vICMS);
    const bool desonerado = pos(c.vICMSDeson);

    using Q = PassoICMS;
    // One step, one case. There is no default, so a compiler that warns about unhandled
    // enumerators can point at a step that was forgotten here.
    const auto passo = [&](Q q) {
        switch (q) {
        case Q::ModBC: modBC(); break;
        case Q::VBC: vBC(); break;
        case Q::PICMS: pICMS(); break;
        case Q::VICMS: vICMS(); break;
        case Q::PRedBC: pRedBC(1); break;
        case Q::PRedBCPartilha:
            // A plain 10 without sharing data does not write the reduction.
            if (!c.UFST.isEmpty() || !c.pBCOp.isZero() || c.CST == C::cstPart10)
                Add(g, T::tcDe2, "N14", "pRedBC", 1, 5, 0, D(c.pRedBC), "Percentual da Redução de BC");
            break;
        case Q::FCP00:
            // The group of code 00 has the rate and the amount of the surcharge but no base, so a
            // base alone does not bring them.
            if (v4 && (pos(c.pFCP) || pos(c.vFCP))) {
                P("N17b", "pFCP", c.pFCP, 1, "Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
                V("N17c", "vFCP", c.vFCP, 1, "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
            }
            break;
        case Q::FCP: blocoFCP("N17a", "N17b", "N17c", 1, true); break;
        // The same block as for other codes; only the ids shown in alerts change.
        case Q::FCP70: blocoFCP("N23a", "N23b", "N23d", 1, true); break;
        // For the plain 90 only, and with optional fields, so zeros in the block are dropped.
        case Q::FCP90: blocoFCP("N17a", "N17b", "N17c", 0, c.CST == C::cst90); break;
        case Q::FCPDif: fcpDif(); break;
        case Q::ST: blocoST(false); break;
        case Q::STSeHouver90:
            // A rate without base or amount is also enough here, unlike in the Simples Nacional
            // step below.
            if (pos(c.vBCST) || pos(c.vICMSST) || pos(c.pICMSST))
                blocoST(true);
            break;
        case Q::STSeHouverSN:
            if (pos(c.vBCST) || pos(c.vICMSST))
                blocoST(false);
            break;
        case Q::FCPST: blocoFCPST(1, true); break;
        case Q::FCPST90: blocoFCPST(0, c.CST == C::cst90); break;
        case Q::Partilha10: blocoPart(C::cstPart10); break;
        case Q::Partilha90: blocoPart(C::cstPart90); break;
        case Q::STDeson: blocoSTDeson(true); break;
        case Q::STDeson90: blocoSTDeson(c.CST == C::cst90); break;
        case Q::DesonPartilha10:
            if (v4 && desonerado && c.CST == C::cstPart10)
                blocoDeson();
            break;
        case Q::Deson20:
            // The plain 20 has the relief from 3.10 on, its sharing variant from 4.00 on.
            if (desonerado && ((ver >= 3.10 && c.CST == C::cst20) || (v4 && c.CST == C::cstPart20)))
                blocoDeson();
            break;
        case Q::DesonDesde300:
            if (ver >= 3.00 && desonerado)
                blocoDeson();
            break;
        case Q::DesonDesde310:
            if (ver >= 3.10 && desonerado)
                blocoDeson();
            break;
        case Q::Isento:
            // Before 3.10 the relieved tax travelled in vICMS, with a reason of one digit and only
            // when positive. Later versions have fields of their own for it and leave the group
            // with its header when there is no relief.
            if (ver < 3.10) {
                V("N17", "vICMS", c.vICMS, 0, "Valor do ICMS");
                if (pos(c.vICMS))
                    Add(g, T::tcStr, "N28", "motDesICMS", 1, 1, 0, MotivoDesoneracaoICMSToStr(c.motDesICMS),
                        "Motivo da desoneração do ICMS");
            } else if (desonerado) {
                V("N13a", "vICMSDeson", c.vICMSDeson, 1, "Valor do ICMS Desoneração");
                Add(g, T::tcStr, "N13b", "motDesICMS", 1, 2, 1, MotivoDesoneracaoICMSToStr(c.motDesICMS),
                    "Motivo da desoneração do ICMS");
                if (v4)
                    Add(g, T::tcStr, "N13c", "indDeduzDeson", 1, 1, 0, IndicadorExToCodigo(c.indDeduzDeson));
            }
            break;
        case Q::ModBC51:
            // Without a chosen method there is no code to write, not even in the states where it
            // is required.
            if (c.modBC != TpcnDeterminacaoBaseIcms::dbiNenhum)
                Add(g, T::tcStr, "N13", "modBC", 1, 1, m51, DeterminacaoBaseIcmsToStr(c.modBC),
                    "Modalidade de determinação da BC do ICMS");
            break;
        case Q::PRedBC51: pRedBC(m51); break;
        case Q::CBenefRBC: cBenefRBC(); break;
        case Q::VBC51: V("N15", "vBC", c.vBC, m51, "Valor da BC do ICMS"); break;
        case Q::PICMS51: P("N16", "pICMS", c.pICMS, m51, "Alíquota do imposto"); break;
        case Q::VICMSOp51: V("N16a", "vICMSOp", c.vICMSOp, m51, "Valor do ICMS"); break;
        case Q::PDif51: P("N16b", "pDif", c.pDif, m51, "Percentual do diferimento"); break;
        case Q::VICMSDif51: V("N16c", "vICMSDif", c.vICMSDif, m51, "Valor do ICMS"); break;
        case Q::VICMS51: V("N17", "vICMS", c.vICMS, m51, "Valor do ICMS"); break;
        case Q::Retido:
            if (ver >= 2.00)
                blocoRet();
            break;
        case Q::RetidoSN: blocoRet(); break;
        case Q::FCPSTRetido60:
            if (ver >= 2.00)
                blocoFCPSTRet("N23a", "N27d");
            break;
        case Q::FCPSTRetidoSN: blocoFCPSTRet("N27a", "N27d"); break;
        case Q::EfetivoV4:
            if (v4 && ver >= 2.00)
                blocoEfet();
            break;
        case Q::Efetivo: blocoEfet(); break;
        case Q::ST60Anterior200:
            // Layouts before 2.00 call the retained base and amount by the names of the ordinary
            // substitution. The steps Retido and ST60Anterior200 exclude each other by version.
            if (ver < 2.00) {
                V("N21", "vBCST", c.vBCST, 1, "Valor da BC do ICMS ST");
                V("N23", "vICMSST", c.vICMSST, 1, "Valor do ICMS Substituição Tributaria");
            }
            break;
        case Q::Tributado90:
            if (tributado) {
                modBC(); vBC(); pRedBC(0); cBenefRBC(); pICMS();
                // The deferral goes between the rate and the amount, for the plain 90 from 4.00
                // on. That is why the step writes all of it and is not made of the smaller ones.
                if (v4 && c.CST == C::cst90 && (pos(c.vICMSOp) || pos(c.pDif) || pos(c.vICMSDif))) {
                    V("N16b", "vICMSOp", c.vICMSOp, 1, "Valor do ICMS");
                    P("N16c", "pDif", c.pDif, 1, "Percentual do diferimento");
                    V("N16d", "vICMSDif", c.vICMSDif, 1, "Valor do ICMS");
                }
                vICMS();
            }
            break;
        case Q::TributadoSN:
            if (tributado) {
                modBC(); vBC(); pRedBC(0); pICMS(); vICMS();
            }
            break;
        case Q::VBCSTRetRepasse: V("N26", "vBCSTRet", c.vBCSTRet, 1, "BC do ICMS ST retido"); break;
        case Q::SubstitutoRepasse:
            if (v4) {
                // Both fields are optional unless r938 turns their zeros into required values. In
                // blocoRet the rate is required in any case.
                P("N26a", "pST", c.pST, r938 ? 1 : 0, "Alíquota suportada pelo Consumidor Final");
                V("N26b", "vICMSSubstituto", c.vICMSSubstituto, r938 ? 1 : 0, "Valor do ICMS Substituto");
            }
            break;
        case Q::VICMSSTRet: V("N27", "vICMSSTRet", c.vICMSSTRet, 1, "Valor do ICMS Substituição Tributaria Retido"); break;
        case Q::FCPSTRetRepasse:
            // Tests no version, unlike the other surcharge steps; ValoresICMSEscritos follows it
            // in that.
            if (pos(c.vBCFCPSTRet) || pos(c.pFCPSTRet) || pos(c.vFCPSTRet)) {
                V("N27a", "vBCFCPSTRet", c.vBCFCPSTRet, 0, "Valor da Base de Cálculo do FCP");
                P("N27b", "pFCPSTRet", c.pFCPSTRet, 0, "Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
                V("N27c", "vFCPSTRet", c.vFCPSTRet, 0, "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
            }
            break;
        case Q::VBCSTDest: V("N31", "vBCSTDest", c.vBCSTDest, 1, "BC do ICMS ST da UF de destino"); break;
        case Q::VICMSSTDest: V("N32", "vICMSSTDest", c.vICMSSTDest, 1, "BC do ICMS ST da UF de destino"); break;
        case Q::CredSN: credSN(); break;
        case Q::CredSNSeHouver:
            if (pos(c.pCredSN))
                credSN();
            break;
        case Q::Mono:
            D4("N15", "qBCMono", c.qBCMono, 15, 1, "Quantidade tributada");
            D4("N15", "adRemICMS", c.adRemICMS, 7, 1, "Alíquota ad rem do imposto");
            V("N17", "vICMSMono", c.vICMSMono, 1, "Valor do ICMS próprio");
            break;
        case Q::MonoRetencao:
            D4("N15", "qBCMonoReten", c.qBCMonoReten, 15, 1, "Quantidade tributada sujeita a retenção");
            D4("N15", "adRemICMSReten", c.adRemICMSReten, 7, 1, "Alíquota ad rem do imposto com retenção ");
            V("N17", "vICMSMonoReten", c.vICMSMonoReten, 1, "Valor do ICMS com retenção");
            // The reduction belongs to the untaxed remainder's own quantity: without a qBCMono it
            // is left out, and with one a reduction of zero is written.
            if (!c.qBCMono.isZero()) {
                Add(g, T::tcDe2, "N15", "pRedAdRem", 1, 5, 1, D(c.pRedAdRem),
                    "Percentual de redução do valor da alíquota adrem do ICMS");
                Add(g, T::tcStr, "N33b", "motRedAdRem", 1, 1, 1, MotRedAdRemToStr(c.motRedAdRem),
                    "Motivo da redução do adrem");
            }
            break;
        case Q::MonoDiferido:
            D4("N15", "qBCMono", c.qBCMono, 15, 1, "Quantidade tributada");
            D4("N15", "adRemICMS", c.adRemICMS, 7, 0, "Alíquota ad rem do imposto");
            V("N15", "vICMSMonoOp", c.vICMSMonoOp, 0, "Valor do ICMS da operação");
            // A full deferral is written 100.00 and a partial one with four places, such as
            // 33.3333. A zero percentage is dropped, since the field is optional.
            FormatoAliq4ou2 = c.pDif == Decimal(100) ? T::tcDe2 : T::tcDe4;
            Add(g, FormatoAliq4ou2, "N15", "pDif", 1, 7, 0, D(c.pDif), "Percentual do diferimento");
            V("N43", "vICMSMonoDif", c.vICMSMonoDif, 0, "Valor do ICMS diferido");
            V("N39", "vICMSMono", c.vICMSMono, 0, "Valor do ICMS próprio");
            break;
        case Q::MonoRetido:
            D4("N15", "qBCMonoRet", c.qBCMonoRet, 15, 1, "Quantidade tributada retida anteriormente");
            D4("N15", "adRemICMSRet", c.adRemICMSRet, 7, 1, "Alíquota ad rem do imposto retido anteriormente");
            V("N17", "vICMSMonoRet", c.vICMSMonoRet, 1, "Valor do ICMS retido anteriormente");
            break;
        }
    };
    // Runs the steps, closes the inner group and returns the outer one still open, for
    // GerarImposto to close.
    const auto escrever = [&](std::span<const PassoICMS> passos) {
        for (const PassoICMS q : passos)
            passo(q);
        icms.appendChild(g);
        return icms;
    };

    // Comes before the regime is looked at: a single-phase code is written the same way by a
    // Simples Nacional issuer, with CST and not CSOSN.
    if (const std::span<const PassoICMS> mono = passosICMSMonofasico(c.CST); !mono.empty()) {
        cabecalho();
        return escrever(mono);
    }
    const TpcnCRT crt = FNFe.Emit.CRT;
    // An issuer that exceeded the Simples revenue limit is treated as one of the normal regime and
    // uses CST.
    if (crt == TpcnCRT::crtSimplesExcessoReceita || crt == TpcnCRT::crtRegimeNormal) {
        cabecalho();
        return escrever(passosICMS(c.CST));
    }

    // Simples Nacional
    using S = TCSOSNIcms;
    const QString grupo = CSOSNIcmsToGrupoICMSSN(c.CSOSN);
    // Names with static storage, so the usual groups need no allocation. The comparison skips the
    // six characters of ICMSSN: for "101" the third step finds nothing and the second entry,
    // ICMSSN101, matches.
    static constexpr Nome kGruposSN[] = {"ICMSSN", "ICMSSN101", "ICMSSN102", "ICMSSN201", "ICMSSN202", "ICMSSN500",
                                         "ICMSSN900"};
    Nome nomeSN;
    for (const Nome& n : kGruposSN)
        if (grupo == QLatin1StringView(n.p + 6, n.n - 6))
            nomeSN = n;
    // A suffix outside the list is still written. Its name is built here and kept by Guardar,
    // because the group's end tag needs the bytes later.
    g = Abrir(nomeSN.n > 0 ? nomeSN : Guardar(QByteArray(QByteArray("ICMSSN") + grupo.toLatin1())));
    const bool origOpcional = c.CSOSN == S::csosn102 || c.CSOSN == S::csosn103 || c.CSOSN == S::csosn300 ||
                              c.CSOSN == S::csosn400 || c.CSOSN == S::csosn900;
    // For the codes above, an empty origin leaves the element out; for the others it gives an
    // empty element and an alert.
    origem(origOpcional ? 0 : 1);
    Add(g, T::tcStr, "N12a", "CSOSN", 3, 3, 1, CSOSNIcmsToCodigo(c.CSOSN),
        "Código de Situação da Operação – Simples Nacional");
    return escrever(passosICMSSN(c.CSOSN));
}

// Tells which ICMS amounts of an item GerarICMS puts in the document, by going through the same
// list of steps without writing. Amounts held in the record but not written for this code, regime
// or version stay at their initial value, so sums made from the result agree with the XML.
ValoresICMSDoItem ValoresICMSEscritos(const TNFe& nfe, const TDetCollectionItem& det)
{
    using C = TCSTIcms;
    using Q = PassoICMS;
    ValoresICMSDoItem r;
    // The item has no ICMS group at all, so nothing is filled in.
    if (!icmsDeMercadoria(nfe, det.Imposto))
        return r;
    const TICMS& c = det.Imposto.ICMS;
    const double ver = nfe.infNFe.Versao;
    const bool v4 = ver >= 4.00;
    const bool normal = nfe.Emit.CRT == TpcnCRT::crtSimplesExcessoReceita || nfe.Emit.CRT == TpcnCRT::crtRegimeNormal;
    // The same precedence as in GerarICMS: single-phase codes first, then the regime. Changing one
    // without the other would make document and figures diverge.
    std::span<const PassoICMS> passos = passosICMSMonofasico(c.CST);
    if (passos.empty())
        passos = normal ? passosICMS(c.CST) : passosICMSSN(c.CSOSN);
    const bool tributado = pos(c.vBC) || pos(c.vICMS);
    const bool desonerado = pos(c.vICMSDeson);
    const auto st = [&] {
        r.vBCST = c.vBCST;
        r.vICMSST = c.vICMSST;
    };
    // The steps of GerarICMS, each with the condition under which it writes the amount.
    for (const PassoICMS q : passos) {
        switch (q) {
        case Q::VBC: case Q::VBC51: r.vBC = c.vBC; break;
        case Q::VICMS: case Q::VICMS51: r.vICMS = c.vICMS; break;
        case Q::Tributado90: case Q::TributadoSN:
            if (tributado) {
                r.vBC = c.vBC;
                r.vICMS = c.vICMS;
            }
            break;
        case Q::ST: st(); break;
        case Q::STSeHouver90:
            // Repeats the condition of the writer's step, including the rate, which may bring the
            // block although base and amount are zero.
            if (pos(c.vBCST) || pos(c.vICMSST) || pos(c.pICMSST))
                st();
            break;
        case Q::STSeHouverSN:
            if (pos(c.vBCST) || pos(c.vICMSST))
                st();
            break;
        case Q::ST60Anterior200:
            if (ver < 2.00)
                st();
            break;
        // The writer also asks for a positive figure in the block. That need not be repeated:
        // where no figure is positive, vFCP has no positive amount to lose.
        case Q::FCP00: case Q::FCP: case Q::FCP70:
            if (v4)
                r.vFCP = c.vFCP;
            break;
        case Q::FCP90:
            if (v4 && c.CST == C::cst90)
                r.vFCP = c.vFCP;
            break;
        case Q::FCPST:
            if (v4)
                r.vFCPST = c.vFCPST;
            break;
        case Q::FCPST90:
            if (v4 && c.CST == C::cst90)
                r.vFCPST = c.vFCPST;
            break;
        case Q::FCPSTRetido60:
            if (v4 && ver >= 2.00)
                r.vFCPSTRet = c.vFCPSTRet;
            break;
        case Q::FCPSTRetidoSN:
            if (v4)
                r.vFCPSTRet = c.vFCPSTRet;
            break;
        // Without a version test, as in the writer's step.
        case Q::FCPSTRetRepasse: r.vFCPSTRet = c.vFCPSTRet; break;
        case Q::DesonPartilha10:
            if (v4 && desonerado && c.CST == C::cstPart10)
                r.vICMSDeson = c.vICMSDeson;
            break;
        case Q::Deson20:
            if (desonerado && ((ver >= 3.10 && c.CST == C::cst20) || (v4 && c.CST == C::cstPart20)))
                r.vICMSDeson = c.vICMSDeson;
            break;
        case Q::DesonDesde300:
            if (ver >= 3.00 && desonerado)
                r.vICMSDeson = c.vICMSDeson;
            break;
        case Q::DesonDesde310:
            if (ver >= 3.10 && desonerado)
                r.vICMSDeson = c.vICMSDeson;
            break;
        case Q::Isento:
            // Mirrors the two ages of the step: the amount counts as tax before 3.10 and as relief
            // afterwards.
            if (ver < 3.10)
                r.vICMS = c.vICMS;
            else if (desonerado)
                r.vICMSDeson = c.vICMSDeson;
            break;
        case Q::MonoRetencao: r.vICMSMonoReten = c.vICMSMonoReten; break;
        // The remaining steps write rates, codes or amounts the result has no place for.
        default: break;
        }
    }
    return r;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarICMSUFDest(int index)
{
    // Has no condition of its own; GerarImposto asks GrupoICMSUFDestEscrito beforehand.
    No g = Abrir("ICMSUFDest");
    EscreverCampos(g, FNFe.Det[index].Imposto.ICMSUFDest, campos::kICMSUFDest);
    return g;
}

} // namespace kiv::fiscal::nfe

// ---- totals ---------------------------------------------------------------------------------
namespace kiv::fiscal::nfe {

// Written after the items. The ICMS totals are there in any document, the other groups return an
// empty No when they have nothing to show.
TNFeXmlWriter::No TNFeXmlWriter::GerarTotal()
{
    const TTotal& t = FNFe.Total;
    No g = Abrir("total");
    Anexar(g, GerarICMSTot());
    Anexar(g, GerarISSQNtot());
    Anexar(g, GerarRetTrib());
    Anexar(g, GerarISTot(t.ISTot));
    Anexar(g, GerarIBSCBSTot(t.IBSCBSTot));
    Add(g, T::tcDe2, "W60", "vNFTot", 1, 15, 0, D(t.vNFTot),
        "Valor Total da NF considerando os impostos por fora IBS, CBS e IS");
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarICMSTot()
{
    No g = Abrir("ICMSTot");
    EscreverCampos(g, FNFe.Total.ICMSTot, campos::kICMSTot);
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarISSQNtot()
{
    const TISSQNtot& t = FNFe.Total.ISSQNtot;
    // A document without services has no such totals, so the group depends on a positive figure.
    if (!(pos(t.vServ) || pos(t.vBC) || pos(t.vISS) || pos(t.vPIS) || pos(t.vCOFINS)))
        return {};
    No g = Abrir("ISSQNtot");
    const auto V = [&](const char* id, Nome tag, const Decimal& v, const char* desc) {
        Add(g, T::tcDe2, id, tag, 1, 15, 0, D(v), desc);
    };
    EscreverCampos(g, t, campos::kISSQNtot);
    // The date of the service is required from 3.10 on; the deductions, discounts and withholding
    // beside it are dropped when zero.
    if (Versao() >= 3.10) {
        Add(g, T::tcDat, "W22a", "dCompet", 10, 10, 1, t.dCompet, "Data da Prestação do Serviço");
        V("W22b", "vDeducao", t.vDeducao, "Valor da Dedução");
        V("W22c", "vOutro", t.vOutro, "Valor Outras Deduções");
        V("W22d", "vDescIncond", t.vDescIncond, "Valor Desconto Incondicionado");
        V("W22e", "vDescCond", t.vDescCond, "Valor Desconto Condicionado");
        V("W22f", "vISSRet", t.vISSRet, "Valor Retenção ISS");
        if (t.cRegTrib != TRegTribISSQN::RTISSNenhum)
            Add(g, T::tcStr, "W22g", "cRegTrib", 1, 1, 0, RegTribISSQNToStr(t.cRegTrib),
                "Código do Regime Especial de Tributação");
    }
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarRetTrib()
{
    const TretTrib& t = FNFe.Total.retTrib;
    // One positive withholding is enough for the group.
    if (!(pos(t.vRetPIS) || pos(t.vRetCOFINS) || pos(t.vRetCSLL) || pos(t.vBCIRRF) || pos(t.vIRRF) ||
          pos(t.vBCRetPrev) || pos(t.vRetPrev)))
        return {};
    No g = Abrir("retTrib");
    EscreverCampos(g, t, campos::kRetTrib);
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarISTot(const TISTot& t)
{
    if (!pos(t.vIS))
        return {};
    No g = Abrir("ISTot");
    Add(g, T::tcDe2, "W35", "vIS", 1, 15, 1, D(t.vIS), "Valor Total do Imposto Seletivo");
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarIBSCBSTot(const TIBSCBSTot& t)
{
    // Depends on what the items wrote and not on the totals themselves: one item with the group is
    // enough, even if the totals are all zero, and without such an item the totals are ignored.
    if (!FpGerarGrupoIBSCBSTot)
        return {};
    No g = Abrir("IBSCBSTot");
    Add(g, T::tcDe2, "W35", "vBCIBSCBS", 1, 15, 1, D(t.vBCIBSCBS), "Valor total da BC do IBS e da CBS");
    const TgIBSTot& i = t.gIBS;
    // Looks into the state and town parts too, because a deferral or a refund can exist while the
    // tax itself is zero.
    if (pos(i.vIBS) || pos(i.gIBSUFTot.vDif) || pos(i.gIBSMunTot.vDif) || pos(i.gIBSUFTot.vDevTrib) ||
        pos(i.gIBSMunTot.vDevTrib) || pos(i.vCredPres) || pos(i.vCredPresCondSus))
        g.appendChild(GerarIBSTot(i));
    const TgCBSTot& c = t.gCBS;
    if (pos(c.vCBS) || pos(c.vDif) || pos(c.vDevTrib) || pos(c.vCredPres) || pos(c.vCredPresCondSus))
        g.appendChild(GerarCBSTot(c));
    const TgMono& m = t.gMono;
    // The single-phase totals appear when one of the six amounts is positive.
    if (pos(m.vIBSMono) || pos(m.vCBSMono) || pos(m.vIBSMonoReten) || pos(m.vCBSMonoReten) || pos(m.vIBSMonoRet) ||
        pos(m.vCBSMonoRet))
        g.appendChild(GerarMonoTot(m));
    if (pos(t.gEstornoCred.vIBSEstCred) || pos(t.gEstornoCred.vCBSEstCred))
        g.appendChild(GerarEstornoCredTot(t.gEstornoCred));
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarIBSTot(const TgIBSTot& t)
{
    No g = Abrir("gIBS");
    // State and town totals are both written, even when only one has amounts, and the three sums
    // after them are required.
    g.appendChild(GerarIBSUFTot(t.gIBSUFTot));
    g.appendChild(GerarIBSMunTot(t.gIBSMunTot));
    Add(g, T::tcDe2, "W48", "vIBS", 1, 15, 1, D(t.vIBS), "Valor da IBS");
    Add(g, T::tcDe2, "W48", "vCredPres", 1, 15, 1, D(t.vCredPres), "Valor do Crédito Presumido");
    Add(g, T::tcDe2, "W49", "vCredPresCondSus", 1, 15, 1, D(t.vCredPresCondSus),
        "Valor do Crédito Presumido em condição suspensiva.");
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarIBSUFTot(const TgIBSUFTot& t)
{
    No g = Abrir("gIBSUF");
    EscreverCampos(g, t, campos::kIBSUFTot);
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarIBSMunTot(const TgIBSMunTot& t)
{
    No g = Abrir("gIBSMun");
    EscreverCampos(g, t, campos::kIBSMunTot);
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarCBSTot(const TgCBSTot& t)
{
    No g = Abrir("gCBS");
    EscreverCampos(g, t, campos::kCBSTot);
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarMonoTot(const TgMono& t)
{
    No g = Abrir("gMono");
    EscreverCampos(g, t, campos::kMonoTot);
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarEstornoCredTot(const TgEstornoCred& t)
{
    // The totals use the same element as the item, so the item's method writes both.
    return GerarEstornoCred(t);
}

// ---- transport, billing and payment ---------------------------------------------------------

TNFeXmlWriter::No TNFeXmlWriter::GerarTransp()
{
    // The freight mode is written for any document; the groups after it appear only when they have
    // data.
    const TTransp& t = FNFe.Transp;
    No g = Abrir("transp");
    EscreverCampos(g, t, campos::kTranspModalidade);

    const TTransporta& tr = t.Transporta;
    // One filled text among the six is enough for the carrier's group.
    if (!tr.CNPJCPF.trimmed().isEmpty() || !tr.xNome.trimmed().isEmpty() || !tr.IE.trimmed().isEmpty() ||
        !tr.xEnder.trimmed().isEmpty() || !tr.xMun.trimmed().isEmpty() || !tr.UF.trimmed().isEmpty()) {
        No e = Abrir("transporta");
        EscreverCampos(e, tr, campos::kTransporta);
        g.appendChild(e);
    }

    const TretTransp& r = t.retTransp;
    if (pos(r.vServ) || pos(r.vBCRet) || pos(r.pICMSRet) || pos(r.vICMSRet) || !r.CFOP.trimmed().isEmpty() ||
        r.cMunFG > 0) {
        No e = Abrir("retTransp");
        EscreverCampos(e, r, campos::kRetTransp);
        g.appendChild(e);
    }

    const TveicTransp& vt = t.veicTransp;
    if (!vt.placa.trimmed().isEmpty() || !vt.UF.trimmed().isEmpty() || !vt.RNTC.trimmed().isEmpty()) {
        No e = Abrir("veicTransp");
        EscreverCampos(e, vt, campos::kVeicTransp);
        g.appendChild(e);
    }
    for (const TReboqueCollectionItem& rb : t.Reboque) {
        No e = Abrir("reboque");
        // Viewed as its base class, for which the table is made: otherwise the compiler would
        // deduce two different types for the template's G.
        EscreverCampos(e, static_cast<const TveicTransp&>(rb), campos::kReboque);
        g.appendChild(e);
    }
    if (t.Reboque.size() > 5)
        AlertaOcorrencias("X22", "reboque", 5, "Reboque");
    EscreverCampos(g, t, campos::kTranspVagaoBalsa);
    for (const TVolCollectionItem& v : t.Vol) {
        No e = Abrir("vol");
        EscreverCampos(e, v, campos::kVol);
        // The seals are closed into their own volume, and the volume into `transp` only
        // afterwards, as the stack of open groups demands.
        for (const TLacresCollectionItem& l : v.Lacres) {
            No la = Abrir("lacres");
            EscreverCampos(la, l, campos::kLacres);
            e.appendChild(la);
        }
        g.appendChild(e);
    }
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarCobr()
{
    const TCobr& c = FNFe.Cobr;
    const bool temFat = !c.Fat.nFat.trimmed().isEmpty() || pos(c.Fat.vOrig) || pos(c.Fat.vDesc) || pos(c.Fat.vLiq);
    // Installments without an invoice, and the reverse, are both accepted; only when both are
    // missing is the group left out.
    if (!temFat && c.Dup.isEmpty())
        return {};
    No g = Abrir("cobr");
    if (temFat) {
        No f = Abrir("fat");
        // The last argument decides whether rows with a starting version for their requirement are
        // treated as required.
        EscreverCampos(f, c.Fat, campos::kFat, Opcoes().CamposFatObrigatorios);
        g.appendChild(f);
    }
    for (const TDupCollectionItem& d : c.Dup) {
        No e = Abrir("dup");
        EscreverCampos(e, d, campos::kDup);
        g.appendChild(e);
    }
    if (c.Dup.size() > 120)
        AlertaOcorrencias("Y07", "dup", 120, "Numero do item");
    return g;
}

// Writes one payment under the name the version asks for; the content is the same in either case.
TNFeXmlWriter::No TNFeXmlWriter::GerarDetPag(const TpagCollectionItem& p, Nome nome)
{
    No g = Abrir(nome);
    EscreverCampos(g, p, campos::kDetPag);
    // The processor's data consist of CNPJ and state, and one of them brings the rows of both.
    if (!p.CNPJPag.isEmpty() || !p.UFPag.isEmpty())
        EscreverCampos(g, p, campos::kDetPagProcessador);
    // The card group depends on the kind of integration being informed, not on the card's own
    // fields.
    if (p.tpIntegra != TtpIntegra::tiNaoInformado) {
        No card = Abrir("card");
        EscreverCampos(card, p, campos::kCartao);
        g.appendChild(card);
    }
    return g;
}

void TNFeXmlWriter::GerarPag(No& inf)
{
    const TpagCollection& pag = FNFe.pag;
    // From 4.00 on one `pag` contains a detPag per payment and the change given, and it is written
    // even without payments. Before that each payment is a `pag` of its own directly under infNFe,
    // with no place for the change.
    if (Versao() >= 4.00) {
        No g = Abrir("pag");
        for (const TpagCollectionItem& p : pag)
            g.appendChild(GerarDetPag(p, "detPag"));
        Add(g, T::tcDe2, "YA09", "vTroco", 1, 15, 0, D(pag.vTroco), "Valor do Pagamento");
        inf.appendChild(g);
    } else {
        for (const TpagCollectionItem& p : pag)
            inf.appendChild(GerarDetPag(p, "pag"));
    }
    if (pag.size() > 100)
        AlertaOcorrencias("YA01", "pag", 100, "");
}

TNFeXmlWriter::No TNFeXmlWriter::GerarInfIntermed()
{
    const TinfIntermed& i = FNFe.infIntermed;
    // Starts with 4.00 and needs the intermediary's CNPJ or identification.
    if (Versao() < 4.00 || (i.CNPJ.trimmed().isEmpty() && i.idCadIntTran.trimmed().isEmpty()))
        return {};
    No g = Abrir("infIntermed");
    EscreverCampos(g, i, campos::kInfIntermed);
    return g;
}

} // namespace kiv::fiscal::nfe

// ---- additional information and closing groups ----------------------------------------------
namespace kiv::fiscal::nfe {

TNFeXmlWriter::No TNFeXmlWriter::GerarInfAdic()
{
    const TInfAdic& a = FNFe.InfAdic;
    // The group is written for either text or for an entry in one of the three lists.
    if (a.infAdFisco.trimmed().isEmpty() && a.infCpl.trimmed().isEmpty() && a.obsCont.isEmpty() &&
        a.obsFisco.isEmpty() && a.procRef.isEmpty())
        return {};
    No g = Abrir("infAdic");
    EscreverCampos(g, a, campos::kInfAdic);
    for (const TobsContCollectionItem& o : a.obsCont) {
        No e = Abrir("obsCont");
        EscreverCampos(e, o, campos::kObsCont);
        g.appendChild(e);
    }
    if (a.obsCont.size() > 10)
        AlertaOcorrencias("Z04", "obsCont", 10, "Observações de interesse do Contribuite");
    for (const TobsFiscoCollectionItem& o : a.obsFisco) {
        No e = Abrir("obsFisco");
        EscreverCampos(e, o, campos::kObsFisco);
        g.appendChild(e);
    }
    // Contributor's and tax office's notes are counted separately, ten of each.
    if (a.obsFisco.size() > 10)
        AlertaOcorrencias("Z07", "obsFisco", 10, "Observações de interesse do Fisco");
    for (const TprocRefCollectionItem& p : a.procRef) {
        No e = Abrir("procRef");
        EscreverCampos(e, p, campos::kProcRef);
        g.appendChild(e);
    }
    if (a.procRef.size() > 100)
        AlertaOcorrencias("Z10", "procRef", 100, "Observações de interesse do Fisco");
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarExporta()
{
    const TExporta& e = FNFe.exporta;
    const char* descUF = "Sigla da UF onde ocorrerá o embarque dos produtos";
    const char* descLocal = "Local onde ocorrerá o embarque dos produtos";
    // Left empty until the version and the data are known: opening the group before a return would
    // leave it on the stack.
    No g;
    // The fields were renamed at 3.10 and the record keeps both sets, so a version looks at its
    // own names and ignores data filled in under the others.
    if (Versao() < 3.10) {
        if (e.UFembarq.trimmed().isEmpty() && e.xLocEmbarq.trimmed().isEmpty())
            return {};
        g = Abrir("exporta");
        Add(g, T::tcStr, "ZA02", "UFEmbarq", 2, 2, 1, e.UFembarq, descUF);
        if (!ValidarSiglaUF(e.UFembarq))
            AdicionarAlerta(QStringLiteral("ZA02"), QStringLiteral("UFEmbarq"), kConteudoInvalido, QString::fromUtf8(descUF));
        Add(g, T::tcStr, "ZA03", "xLocEmbarq", 1, 60, 1, e.xLocEmbarq, descLocal);
    } else {
        if (e.UFSaidaPais.trimmed().isEmpty() && e.xLocExporta.trimmed().isEmpty())
            return {};
        g = Abrir("exporta");
        Add(g, T::tcStr, "ZA02", "UFSaidaPais", 2, 2, 1, e.UFSaidaPais, descUF);
        if (!ValidarSiglaUF(e.UFSaidaPais))
            AdicionarAlerta(QStringLiteral("ZA02"), QStringLiteral("UFSaidaPais"), kConteudoInvalido,
                            QString::fromUtf8(descUF));
        Add(g, T::tcStr, "ZA03", "xLocExporta", 1, 60, 1, e.xLocExporta, descLocal);
        Add(g, T::tcStr, "ZA04", "xLocDespacho", 1, 60, 0, e.xLocDespacho, "Local de Despacho");
    }
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarCompra()
{
    const TCompra& c = FNFe.compra;
    if (c.xNEmp.trimmed().isEmpty() && c.xPed.trimmed().isEmpty() && c.xCont.trimmed().isEmpty())
        return {};
    No g = Abrir("compra");
    EscreverCampos(g, c, campos::kCompra);
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarCana()
{
    const Tcana& c = FNFe.cana;
    // The harvest, the reference month, a daily supply or a deduction is enough for the group.
    if (c.safra.trimmed().isEmpty() && c.ref.trimmed().isEmpty() && c.fordia.isEmpty() && c.deduc.isEmpty())
        return {};
    No g = Abrir("cana");
    // Three tables, because the daily supplies and the deductions stand between the header, the
    // totals and the values.
    EscreverCampos(g, c, campos::kCanaCabecalho);
    for (const TForDiaCollectionItem& f : c.fordia) {
        No e = Abrir("forDia");
        EscreverCampos(e, f, campos::kForDia);
        g.appendChild(e);
    }
    // One entry for each day of a month at most.
    if (c.fordia.size() > 31)
        AlertaOcorrencias("ZC04", "forDia", 31, "Grupo de Fornecimento diário de cana");
    EscreverCampos(g, c, campos::kCanaTotais);
    for (const TDeducCollectionItem& d : c.deduc) {
        No e = Abrir("deduc");
        EscreverCampos(e, d, campos::kDeduc);
        g.appendChild(e);
    }
    if (c.deduc.size() > 10)
        AlertaOcorrencias("ZC10", "deduc", 10, "Grupo de Deduções – Taxas e Contribuições");
    EscreverCampos(g, c, campos::kCanaValores);
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarInfRespTec()
{
    const TinfRespTec& r = FNFe.infRespTec;
    if (r.CNPJ.trimmed().isEmpty())
        return {};
    No g = Abrir("infRespTec");
    EscreverCampos(g, r, campos::kRespTecCNPJ);
    EscreverCampos(g, r, campos::kRespTecContato);
    // Identifier and code belong to the writer and not to the record, and both must be set. The
    // hash is taken over the key GerarXml has just built, so it is valid for this document alone.
    if (IdCSRT != 0 && !CSRT.isEmpty()) {
        Add(g, T::tcInt, "#086", "idCSRT", 2, 2, 1, IdCSRT,
            "Identificador do código de segurança do responsável técnico");
        Add(g, T::tcStr, "#087", "hashCSRT", 28, 28, 1, CalcularHashCSRT(CSRT, FpChaveNFe),
            "Hash do token do código de segurança do responsável técnico");
    }
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarProtNFe()
{
    const TProcNFe& p = FNFe.procNFe;
    No g = Abrir("protNFe");
    g.setAttribute(QStringLiteral("versao"), versaoTexto(Versao()));
    No inf = Abrir("infProt");
    // Bypasses the formatting on purpose of the data: these are the authority's answers, so there
    // is no size check, no alert and no trimming, and an empty value still gives its element.
    const auto texto = [&](Nome tag, const QString& valor) {
        Folha(inf, tag, {CampoFormatado::ComTexto, valor});
    };
    texto("tpAmb", TipoAmbienteToCodigo(p.tpAmb));
    texto("verAplic", p.verAplic);
    texto("chNFe", p.chNFe);
    const QString recebido = p.dhRecbto.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    // The offset follows the issuer's state, as in the dates of ide; before 3.10 the moment goes
    // without it.
    texto("dhRecbto", Versao() >= 3.10 ? recebido + TimeZoneConf.TimeZoneParaUF(FNFe.Ide.cUF, p.dhRecbto) : recebido);
    texto("nProt", p.nProt);
    texto("digVal", p.digVal);
    texto("cStat", QString::number(p.cStat));
    texto("xMotivo", p.xMotivo);
    g.appendChild(inf);
    return g;
}

// ---- tax-reform groups ----------------------------------------------------------------------

TNFeXmlWriter::No TNFeXmlWriter::GerarIS(const TgIS& s)
{
    No g = Abrir("IS");
    EscreverCampos(g, s, campos::kIS);
    // With the code alone the group ends after its first fields. A figure or a unit brings base
    // and amount.
    if (pos(s.vBCIS) || pos(s.pIS) || pos(s.qTrib) || pos(s.vIS) || !s.uTrib.isEmpty()) {
        EscreverCampos(g, s, campos::kISBase);
        // Unit and quantity go between base and amount, and either of them brings both.
        if (!s.uTrib.isEmpty() || pos(s.qTrib))
            EscreverCampos(g, s, campos::kISUnidade);
        EscreverCampos(g, s, campos::kISValor);
    }
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarIBSCBS(const TIBSCBS& s)
{
    using C = TCSTIBSCBS;
    // An item needs the code and the classification; with one missing the group is skipped and
    // does not count for the totals.
    if (s.CST == C::cstNenhum || s.cClassTrib.isEmpty())
        return {};
    // The one place that turns the totals on, which is why GerarDet has to run before GerarTotal.
    FpGerarGrupoIBSCBSTot = true;
    const bool nfe = Modelo() == 55;
    No g = Abrir("IBSCBS");
    EscreverCampos(g, s, campos::kIBSCBSCabecalho);
    // The tax situation selects the one group that may follow the header. Some groups exist for
    // model 55 only, and a code without a case keeps the header alone.
    switch (s.CST) {
    case C::cst000: case C::cst200: case C::cst220: case C::cst510:
        g.appendChild(GerarGrupoIBSCBS(s.gIBSCBS));
        break;
    case C::cst515: case C::cst550: case C::cst830:
        if (nfe)
            g.appendChild(GerarGrupoIBSCBS(s.gIBSCBS));
        break;
    case C::cst620:
        g.appendChild(GerarIBSCBSMono(s.gIBSCBSMono));
        break;
    case C::cst800:
        if (nfe)
            g.appendChild(GerarTransfCred(s.gTransfCred));
        break;
    case C::cst811:
        if (nfe)
            g.appendChild(GerarAjusteCompet(s.gAjusteCompet));
        break;
    default:
        break;
    }
    // A debit note for loss of stock writes the reversal even when its amounts are zero, in model
    // 55.
    if (pos(s.gEstornoCred.vIBSEstCred) || pos(s.gEstornoCred.vCBSEstCred) ||
        (nfe && FNFe.Ide.tpNFDebito == TtpNFDebito::tdPerdaEmEstoque))
        g.appendChild(GerarEstornoCred(s.gEstornoCred));
    // One kind of presumed credit at most: the one of the operation takes precedence over the one
    // of the free zone.
    if (s.gCredPresOper.cCredPres != TcCredPres::cpNenhum)
        g.appendChild(GerarCredPresOper(s.gCredPresOper));
    else if (s.gCredPresIBSZFM.tpCredPresIBSZFM != TTpCredPresIBSZFM::tcpNenhum)
        g.appendChild(GerarCredPresIBSZFM(s.gCredPresIBSZFM));
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarGrupoIBSCBS(const TgIBSCBS& s)
{
    No g = Abrir("gIBSCBS");
    EscreverCampos(g, s, campos::kGIBSCBSBase);
    g.appendChild(GerarIBSUF(s.gIBSUF));
    g.appendChild(GerarIBSMun(s.gIBSMun));
    // The sum of state and town IBS goes after both groups and before CBS.
    EscreverCampos(g, s, campos::kGIBSCBSValor);
    g.appendChild(GerarCBS(s.gCBS));
    if (s.gTribRegular.CSTReg != TCSTIBSCBS::cstNenhum)
        g.appendChild(GerarTribRegular(s.gTribRegular));
    // The same test that writes gCompraGov in ide, so the two groups accompany each other.
    if (CompraGovernamental())
        g.appendChild(GerarTribCompraGov(s.gTribCompraGov));
    return g;
}

// Deferral, refund and reduction: the same three optional groups inside the IBS and CBS groups.
void TNFeXmlWriter::GerarDifDevRed(No& g, const TgDif& dif, const TgDevTrib& dev, const TgRed& red)
{
    // Each of the three depends on its own figure. A government purchase brings the reduction
    // group even when both of its figures are zero.
    if (pos(dif.pDif))
        g.appendChild(GerarDif(dif));
    if (pos(dev.vDevTrib))
        g.appendChild(GerarDevTrib(dev));
    if (pos(red.pRedAliq) || pos(red.pAliqEfet) || CompraGovernamental())
        g.appendChild(GerarRed(red));
}

TNFeXmlWriter::No TNFeXmlWriter::GerarIBSUF(const TgIBSUF& s)
{
    No g = Abrir("gIBSUF");
    EscreverCampos(g, s, campos::kGIBSUFAliquota);
    // Between the rate and the amount, in the state, town and CBS groups alike; that is why each
    // of them has two tables.
    GerarDifDevRed(g, s.gDif, s.gDevTrib, s.gRed);
    EscreverCampos(g, s, campos::kGIBSUFValor);
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarIBSMun(const TgIBSMun& s)
{
    No g = Abrir("gIBSMun");
    EscreverCampos(g, s, campos::kGIBSMunAliquota);
    GerarDifDevRed(g, s.gDif, s.gDevTrib, s.gRed);
    EscreverCampos(g, s, campos::kGIBSMunValor);
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarCBS(const TgCBS& s)
{
    No g = Abrir("gCBS");
    EscreverCampos(g, s, campos::kGCBSAliquota);
    // No gALCZFMCBS: the published schema has no such child of gCBS (rejection 225); the record keeps it.
    GerarDifDevRed(g, s.gDif, s.gDevTrib, s.gRed);
    EscreverCampos(g, s, campos::kGCBSValor);
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarDif(const TgDif& s)
{
    No g = Abrir("gDif");
    EscreverCampos(g, s, campos::kDif);
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarDevTrib(const TgDevTrib& s)
{
    No g = Abrir("gDevTrib");
    EscreverCampos(g, s, campos::kDevTrib);
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarRed(const TgRed& s)
{
    No g = Abrir("gRed");
    EscreverCampos(g, s, campos::kRed);
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarTribRegular(const TgTribRegular& s)
{
    No g = Abrir("gTribRegular");
    EscreverCampos(g, s, campos::kTribRegular);
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarTribCompraGov(const TgTribCompraGov& s)
{
    No g = Abrir("gTribCompraGov");
    EscreverCampos(g, s, campos::kTribCompraGov);
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarIBSCBSMono(const TgIBSCBSMono& s)
{
    No g = Abrir("gIBSCBSMono");
    const TgMonoPadrao& p = s.gMonoPadrao;
    // Four independent parts follow, ordinary, subject to withholding, withheld before and
    // deferred, each present when one of its figures is positive. The totals at the end are
    // written in any case.
    if (pos(p.adRemIBS) || pos(p.adRemCBS) || pos(p.vIBSMono) || pos(p.vCBSMono)) {
        No e = Abrir("gMonoPadrao");
        EscreverCampos(e, p, campos::kMonoPadrao);
        g.appendChild(e);
    }
    const TgMonoReten& r = s.gMonoReten;
    if (pos(r.adRemIBSReten) || pos(r.vIBSMonoReten) || pos(r.adRemCBSReten) || pos(r.vCBSMonoReten)) {
        No e = Abrir("gMonoReten");
        EscreverCampos(e, r, campos::kMonoReten);
        g.appendChild(e);
    }
    const TgMonoRet& t = s.gMonoRet;
    if (pos(t.adRemIBSRet) || pos(t.vIBSMonoRet) || pos(t.adRemCBSRet) || pos(t.vCBSMonoRet)) {
        No e = Abrir("gMonoRet");
        EscreverCampos(e, t, campos::kMonoRet);
        g.appendChild(e);
    }
    const TgMonoDif& d = s.gMonoDif;
    if (pos(d.pDifIBS) || pos(d.vIBSMonoDif) || pos(d.pDifCBS) || pos(d.vCBSMonoDif)) {
        No e = Abrir("gMonoDif");
        EscreverCampos(e, d, campos::kMonoDif);
        g.appendChild(e);
    }
    EscreverCampos(g, s, campos::kIBSCBSMonoTotais);
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarTransfCred(const TgTransfCred& s)
{
    No g = Abrir("gTransfCred");
    EscreverCampos(g, s, campos::kTransfCred);
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarAjusteCompet(const TgAjusteCompet& s)
{
    No g = Abrir("gAjusteCompet");
    EscreverCampos(g, s, campos::kAjusteCompet);
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarEstornoCred(const TgEstornoCred& s)
{
    No g = Abrir("gEstornoCred");
    EscreverCampos(g, s, campos::kEstornoCred);
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarCredPresOper(const TgCredPresOper& s)
{
    No g = Abrir("gCredPresOper");
    EscreverCampos(g, s, campos::kCredPresOper);
    // The IBS and CBS credits have the same content under different names; a positive percentage,
    // not the amount, brings each one.
    if (pos(s.gIBSCredPres.pCredPres))
        g.appendChild(GerarCredPres(s.gIBSCredPres, "gIBSCredPres"));
    if (pos(s.gCBSCredPres.pCredPres))
        g.appendChild(GerarCredPres(s.gCBSCredPres, "gCBSCredPres"));
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarCredPres(const TgIBSCBSCredPres& s, Nome nome)
{
    No g = Abrir(nome);
    EscreverCampos(g, s, campos::kCredPres);
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarCredPresIBSZFM(const TCredPresIBSZFM& s)
{
    No g = Abrir("gCredPresIBSZFM");
    EscreverCampos(g, s, campos::kCredPresIBSZFM);
    return g;
}

TNFeXmlWriter::No TNFeXmlWriter::GerarDFeReferenciado(const TDFeReferenciado& s)
{
    // Without a referenced key the item number would have no meaning, so the whole group depends
    // on the key.
    if (s.chaveAcesso.trimmed().isEmpty())
        return {};
    No g = Abrir("DFeReferenciado");
    Add(g, T::tcStr, "VB02", "chaveAcesso", 44, 44, 1, s.chaveAcesso, "Chave de acesso do DF-e referenciado");
    if (!ValidarChaveAcesso(s.chaveAcesso))
        AdicionarAlerta(QStringLiteral("VB02"), QStringLiteral("chaveAcesso"), kConteudoInvalido,
                        QStringLiteral("Chave de acesso do DF-e referenciado"));
    // Optional, so an item number of zero is left out and the reference is to the document as a
    // whole.
    Add(g, T::tcInt, "VB03", "nItem", 1, 3, 0, s.nItem, "Numero do item");
    return g;
}

} // namespace kiv::fiscal::nfe
