/*
 * Turns the raw bytes a scale sends into a weight in kilograms or one of the special codes in
 * peso, and tells when enough bytes have arrived. Two tables indexed by the model's ordinal hold
 * what differs between models: kModelos has the request, the way of waiting and reading and the
 * reply rule, kQuadros has how a reply ends. modeloBalanca and quadroBalanca pick the rows,
 * quadroCompleto tests the growing buffer, and the rule interprets the result. A rule cuts out the
 * weight field with the 1-based helpers, and many then end in converteTextoPeso, which tells
 * decimal text from a whole number and falls back to a status letter. The rules keep no state of
 * their own, but some write protocol, reply and divisor into the caller's EstadoBalanca.
 */
#include "devices/ModelosBalanca.h"

#include <cstring>

namespace kiv::devices {

using platform::Decimal;

namespace {

constexpr char SOH = 0x01;
constexpr char STX = 0x02;
constexpr char ETX = 0x03;
constexpr char EOT = 0x04;
constexpr char TAB = 0x09;
constexpr char LF = 0x0A;
constexpr char CR = 0x0D;

// Positions are 1-based as the protocols count them; 0 means "not found".
qsizetype pos(const QByteArray& s, const QByteArray& sub, qsizetype desde = 1)
{
    // A start below 1 counts as 1. The rules lean on this: when STX is missing s is 0, and a
    // search from s + 1 simply covers the whole reply.
    const qsizetype i = s.indexOf(sub, std::max<qsizetype>(desde, 1) - 1);
    return i < 0 ? 0 : i + 1;
}

qsizetype pos(const QByteArray& s, char c, qsizetype desde = 1)
{
    const qsizetype i = s.indexOf(c, std::max<qsizetype>(desde, 1) - 1);
    return i < 0 ? 0 : i + 1;
}

// Finds the last occurrence, so with several frames in the buffer a rule reads the newest. The 0
// for "not found" makes p + 1 the first byte of the reply.
qsizetype ultimaPos(const QByteArray& s, char c)
{
    const qsizetype i = s.lastIndexOf(c);
    return i < 0 ? 0 : i + 1;
}

// `n` bytes from position `p` (a start below 1 counts as 1), stopping at the end.
QByteArray copia(const QByteArray& s, qsizetype p, qsizetype n)
{
    if (p < 1)
        p = 1;
    // The rules work out n by subtracting positions, and it can come out zero or negative when a
    // marker is missing or out of order. QByteArray::mid would take -1 as "up to the end", so
    // those cases have to give an empty text here.
    if (n <= 0 || p > s.size())
        return {};
    return s.mid(p - 1, n);
}

// Outside the text the answer is a zero byte, which lets the rules test fixed positions such as
// byte 17 without checking the length of the reply first.
char em(const QByteArray& s, qsizetype p)
{
    return p >= 1 && p <= s.size() ? s.at(p - 1) : '\0';
}

// Blanks and control characters off both ends.
QByteArray apara(const QByteArray& s)
{
    qsizetype i = 0;
    qsizetype f = s.size();
    // The cast matters where char is signed: bytes from 0x80 up would be negative, compare as
    // below a blank and be trimmed away. regraSaturno needs such bytes, since they carry its
    // digits.
    while (i < f && static_cast<unsigned char>(s.at(i)) <= ' ')
        ++i;
    while (f > i && static_cast<unsigned char>(s.at(f - 1)) <= ' ')
        --f;
    return s.mid(i, f - i);
}

QByteArray pontos(QByteArray s)
{
    return s.replace(',', '.');
}

QByteArray soDigitos(const QByteArray& s)
{
    QByteArray r;
    for (const char c : s)
        if (c >= '0' && c <= '9')
            r.append(c);
    return r;
}

char maiuscula(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 32) : c;
}

char minuscula(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + 32) : c;
}

// A decimal number: an optional sign, digits with at most one "." (after "," became "."), blanks around.
std::optional<Decimal> numero(const QByteArray& texto)
{
    const QByteArray t = apara(texto);
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == '+' || t.at(i) == '-'))
        ++i;
    int digitos = 0;
    int pontosVistos = 0;
    for (qsizetype j = i; j < t.size(); ++j) {
        if (t.at(j) >= '0' && t.at(j) <= '9')
            ++digitos;
        else if (t.at(j) == '.' || t.at(j) == ',')
            ++pontosVistos;
        else
            return std::nullopt;
    }
    // Checking the form first keeps tryParse away from exponents, inner blanks and a lone sign.
    // "+001,500" passes and gives 1.5, and so do "5." and ".5" as far as this test goes; leading
    // zeros count towards the 25 digits.
    if (digitos == 0 || pontosVistos > 1 || digitos > 25)
        return std::nullopt;
    return Decimal::tryParse(QString::fromLatin1(pontos(t)), QLatin1Char('.'));
}

// Refuses a point or comma, unlike numero. Callers use that difference to decide whether a divisor
// applies: a text with a decimal mark already is in kilograms.
std::optional<Decimal> inteiro(const QByteArray& texto)
{
    const QByteArray t = apara(texto);
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == '+' || t.at(i) == '-'))
        ++i;
    if (i >= t.size() || t.size() - i > 25)
        return std::nullopt;
    for (qsizetype j = i; j < t.size(); ++j)
        if (t.at(j) < '0' || t.at(j) > '9')
            return std::nullopt;
    return Decimal::tryParse(QString::fromLatin1(t));
}

std::optional<Decimal> codigoLetra(char c, const char* letras)
{
    // letras lists the letters a model can send; a letter outside it is no status, even if the
    // switch knows it. The test for a zero byte is needed because strchr also finds the terminator
    // of the string.
    if (!letras || !c || !std::strchr(letras, c))
        return std::nullopt;
    switch (c) {
    case 'I': return peso::Instavel;
    case 'N': return peso::Negativo;
    case 'S': return peso::Sobrecarga;
    case 'C': return peso::StatusC;
    case 'E': return peso::StatusE;
    default: return std::nullopt;
    }
}

Decimal porLetra(const QByteArray& texto, const char* letras, const Decimal& alternativa)
{
    const QByteArray t = apara(texto);
    // Just the first character after trimming counts, so "IIIII" reads as unstable. An empty text
    // becomes a blank, which is no status letter, and gives the alternative.
    const char c = t.isEmpty() ? ' ' : t.at(0);
    return codigoLetra(c, letras).value_or(alternativa);
}

// "Decimal reading": the text as kilograms, a whole number included.
Decimal leituraDecimal(const QByteArray& texto, const char* letras, const Decimal& alternativa)
{
    // There is no divisor here: "12" is 12 kg, where converteTextoPeso with a divisor of 1000
    // would give 0.012.
    if (const auto v = numero(texto))
        return *v;
    return porLetra(texto, letras, alternativa);
}

Decimal divide(const Decimal& v, int divisor)
{
    // The divisor must not be 0. For the rules that pass e.decimais on, this is a condition on the
    // state the caller hands in.
    return divisor == 1 ? v : v / Decimal(divisor);
}

// The first `n` characters of a long reply read as a whole number divided by 1000 (Filizola, Magna).
std::optional<Decimal> seisPrimeiros(const QByteArray& t)
{
    const auto v = numero(t.left(6));
    if (!v)
        return std::nullopt;
    return *v / Decimal(1000);
}

// ---- reply rules

Decimal regraPosicoes(const QByteArray& r, EstadoBalanca& e)
{
    if (r.isEmpty())
        return 0;
    // No positions, no weight: a reading of 0 kg would pass for a real one.
    if (e.posIni == 0 && e.posFim == 0)
        return peso::Falha;
    // posFim is used as a number of bytes, not as the last position: posIni 7 and posFim 9 read
    // bytes 7 to 15. quadroCompleto counts the same way, so the two must change together.
    return converteTextoPeso(apara(copia(r, e.posIni, e.posFim)), 1000, "INS", 0);
}

Decimal regraFilizola(const QByteArray& r, EstadoBalanca&)
{
    const qsizetype s = pos(r, STX);
    qsizetype f = pos(r, ETX, s + 1);
    if (!f)
        f = pos(r, CR, s + 1);
    // One past the end stands for the missing terminator, so the length f - s - 1 below still
    // comes out right. With STX at 1 and ETX at 8, six bytes are copied from position 2, and
    // "001234" gives 1.234.
    if (!f)
        f = r.size() + 1;
    const QByteArray t = apara(copia(r, s + 1, f - s - 1));
    if (t.isEmpty())
        return 0;
    // A text of more than ten characters is not converted as a whole: its first six are read and
    // divided by 1000, and failing that its first letter is taken as a status.
    if (t.size() > 10) {
        if (const auto v = seisPrimeiros(pontos(t)))
            return *v;
        return porLetra(t, "INS", 0);
    }
    return converteTextoPeso(t, 1000, "INS", 0);
}

Decimal regraToledo(const QByteArray& r, EstadoBalanca& e)
{
    if (r.isEmpty())
        return 0;
    const qsizetype p = ultimaPos(r, STX);
    const auto ate = [&](char c, qsizetype desde) { return pos(r, c, desde); };
    // The formats are told apart by where the terminators fall, and the order of the tests below
    // matters. This frame has an ETX after its STX and would also pass for Protocolo B if that
    // were tried first.
    const bool eth = copia(r, p + 1, 2) == "02" && em(r, p + 60) == ETX;
    const bool a = em(r, p + 21) == CR;
    const bool b = ate(ETX, p + 1) > 0;
    // True when the first STX and the CR are 16 positions apart, as with STX at 1 and CR at 17.
    // Without a CR the end of the text takes its place, so an unterminated frame of 16 bytes
    // counts too.
    const bool p03 = [&] {
        if (em(r, 1) == STX && em(r, 17) == CR)
            return true;
        const qsizetype s = pos(r, STX);
        qsizetype f = ate(CR, s + 1);
        if (!f)
            f = r.size() + 1;
        return f - s == 16;
    }();
    QByteArray t;
    if (eth) {
        const qsizetype f = ate(ETX, p + 1);
        e.protocolo = "Protocolo Eth";
        e.resposta = copia(r, p, f - p);
        t = apara(copia(r, p + 6, 6));
    } else if (a) {
        e.protocolo = "Protocolo A";
        // Bit 0x08 of this byte selects a divisor of 100. The rules in this file set no other
        // value, and the 100 stays in the caller's state afterwards, so the starting divisor is
        // the caller's business.
        if (em(r, 9) & 0x08)
            e.decimais = 100;
        t = apara(copia(r, p + 2, 6));
    } else if (b) {
        const qsizetype f = ate(ETX, p + 1);
        e.protocolo = "Protocolo B";
        t = apara(copia(r, p + 1, f - 1 - p));
    } else if (p03) {
        e.protocolo = "Protocolo P03";
        const qsizetype s = pos(r, STX);
        qsizetype f = ate(CR, s + 1);
        if (!f)
            f = r.size();
        // This branch reads from the first STX, not the last. In the cut frame STX is byte 1, byte
        // 2 holds the bit that selects the divisor of 100, and bytes 5 to 10 hold the weight.
        const QByteArray quadro = copia(r, s, f - s + 1);
        if (em(quadro, 2) & 0x08)
            e.decimais = 100;
        t = copia(quadro, 5, 6);
    } else {
        // This is the fallback for text lines. Without a CR the rest of the reply is read all the
        // same, but e.protocolo keeps the value it had.
        qsizetype f = ate(CR, p + 1);
        if (f)
            e.protocolo = "Protocolo C";
        else
            f = r.size() + 1;
        t = apara(copia(r, p + 1, f - 1 - p)).replace("kg", "");
    }
    // Must run before the conversion. A text such as "+SSS,SSS" starts with a sign, so porLetra
    // would find no status letter and the overload would come out as 0; normalised to "SSSSS" it
    // is recognised.
    t = NormalizarPeso(t);
    if (t.isEmpty())
        return 0;
    return converteTextoPeso(t, e.decimais, "CEINS", 0);
}

Decimal regraRamuza(const QByteArray& r, EstadoBalanca& e)
{
    if (r.isEmpty())
        return 0;
    const qsizetype p = ultimaPos(r, STX);
    QByteArray t;
    // An ETX after the last STX decides for SOF5A before CR is looked at. With neither terminator
    // the rest of the reply is read and e.protocolo is left as it was.
    if (const qsizetype f = pos(r, ETX, p + 1)) {
        e.protocolo = "Protocolo SOF5A";
        t = apara(copia(r, p + 1, f - 1 - p));
    } else {
        qsizetype c = pos(r, CR, p + 1);
        if (c)
            e.protocolo = "Protocolo SOF06";
        else
            c = r.size() + 1;
        t = apara(copia(r, p + 1, c - 1 - p)).replace("kg", "");
    }
    t = NormalizarPeso(t);
    if (t.isEmpty())
        return 0;
    return converteTextoPeso(t, e.decimais, "CEINS", 0);
}

// CR, LF and CR LF each end one line. Empty lines are kept, because regraToledo2090 picks its line
// by index, and a tail without a terminator counts as a line too.
QList<QByteArray> linhas(const QByteArray& r)
{
    QList<QByteArray> out;
    QByteArray atual;
    for (qsizetype i = 0; i < r.size(); ++i) {
        const char c = r.at(i);
        if (c == CR || c == LF) {
            out.append(atual);
            atual.clear();
            if (c == CR && i + 1 < r.size() && r.at(i + 1) == LF)
                ++i;
        } else {
            atual.append(c);
        }
    }
    if (!atual.isEmpty())
        out.append(atual);
    return out;
}

Decimal regraToledo2090(const QByteArray& r, EstadoBalanca&)
{
    if (r.isEmpty())
        return peso::Falha;
    const QList<QByteArray> ls = linhas(r);
    if (ls.size() < 2)
        return peso::Falha;
    // The second line is the one read, so a first line caught halfway through does no harm. A
    // reply that opens with CR LF has an empty first line and its data here.
    const QByteArray& l = ls.at(1);
    if (em(l, 2) != STX && em(l, 1) != STX)
        return peso::Falha;
    if (l.size() != 17 && l.size() != 16)
        return peso::Falha;
    // The length of the line fixes the divisor. The seven bytes from position 5, "0001234", mean
    // 1.234 in a line of 16 and 12.34 in one of 17; a value with a decimal mark ignores it.
    const int divisor = l.size() == 16 ? 1000 : 100;
    const QByteArray t = copia(l, 5, 7);
    if (t.isEmpty())
        return peso::Falha;
    const Decimal v = converteTextoPeso(t, divisor, "", peso::Falha);
    // A failure has to leave before the switch, otherwise status "r" would change the sign of the
    // failure code and callers would no longer recognise it.
    if (v == peso::Falha)
        return v;
    switch (minuscula(em(l, 3))) {
    case 'r': return -v;
    case 's': return peso::Sobrecarga;
    default: return v;
    }
}

Decimal regraUrano(const QByteArray& r, EstadoBalanca&)
{
    qsizetype a = pos(r, ':');
    if (!a)
        a = pos(r, QByteArrayLiteral("N0"));
    const qsizetype p = pos(r, QByteArrayLiteral("PESO"));
    QByteArray t;
    // A blank two bytes before "PESO" marks an unstable reading, and a minus right after the ":"
    // or "N0" a negative one. Both are turned into a single letter, which skips the cut below and
    // is resolved by converteTextoPeso.
    if (em(r, std::max<qsizetype>(p - 2, 1)) == ' ')
        t = "I";
    else if (em(r, std::max<qsizetype>(a + 1, 1)) == '-')
        t = "N";
    else
        t = r;
    if (t.size() > 1) {
        const qsizetype g = pos(t, 'g');
        // Takes the bytes from a + 2 up to the one before "kg". In "*PESO L: 1.234kg" the ":" is
        // at 8 and the "g" at 16, so 16 - 8 - 3 = 5 bytes from position 10 give "1.234". Without a
        // "g" the count is negative and the result 0.
        t = copia(t, a + 2, g - a - 3);
    }
    if (apara(t).isEmpty())
        return 0;
    return converteTextoPeso(t, 1000, "IN", 0);
}

Decimal regraMagna(const QByteArray& r, EstadoBalanca&)
{
    // The count is the position of the last CR, not a distance from the TAB, so it can take in
    // more than the field. The cut from the first blank to the "k" further down is what isolates
    // the weight.
    QByteArray t = copia(r, ultimaPos(r, TAB), ultimaPos(r, CR) - 1);
    const qsizetype f = pos(t, ' ');
    qsizetype k = pos(t, 'k');
    if (!k)
        k = t.size();
    t = copia(t, f, k - f);
    if (apara(t).isEmpty())
        return 0;
    if (t.size() > 10) {
        if (const auto v = seisPrimeiros(pontos(t)))
            return *v;
        return porLetra(t, "N", 0);
    }
    return converteTextoPeso(t, 1000, "N", 0);
}

Decimal regraDigitron(const QByteArray& r, EstadoBalanca&)
{
    if (r.isEmpty())
        return peso::Falha;
    // At most ten bytes matter, STX included; what follows an ETX is dropped. A whole number is
    // divided by 100, so "001234" is 12.34. Empty or unreadable text is a failure here, not a
    // weight of 0.
    QByteArray t = r.left(10);
    if (!t.isEmpty() && t.at(0) == STX)
        t.remove(0, 1);
    if (const qsizetype f = t.indexOf(ETX); f >= 0)
        t.truncate(f);
    if (t.isEmpty())
        return peso::Falha;
    return converteTextoPeso(t, 100, "INS", peso::Falha);
}

Decimal regraMagellan(const QByteArray& r, EstadoBalanca& e)
{
    QByteArray t;
    // The length picks the layout. Up to 20 bytes the weight stands between STX and ETX, with CR
    // or the end of the text as substitutes; longer replies hold it in bytes 3 to 8, with the
    // divisor bit in byte 9.
    if (r.size() <= 20) {
        const qsizetype s = pos(r, STX);
        qsizetype f = pos(r, ETX);
        if (!f) {
            f = pos(r, CR);
            if (!f)
                f = r.size() + 1;
        }
        t = apara(copia(r, s + 1, f - s - 1));
    } else {
        if (em(r, 9) & 0x08)
            e.decimais = 100;
        t = apara(copia(r, 3, 6));
    }
    if (t.isEmpty())
        return 0;
    return converteTextoPeso(t, e.decimais, "INS", 0);
}

Decimal regraUranoPOP(const QByteArray& r, EstadoBalanca&)
{
    QByteArray t;
    if (const qsizetype f = pos(r, QByteArrayLiteral("PESO L:"))) {
        t = copia(r, f, 16);
        const qsizetype a = pos(t, ':');
        if (t.size() > 1) {
            const qsizetype g = pos(t, 'g');
            // The same cut as in regraUrano, within 16 bytes starting at "PESO L:". In "PESO L:
            // 1.234kg" the ":" is at 7 and the "g" at 15, which gives five bytes from position 9.
            t = copia(t, a + 2, g - a - 3);
        }
    } else if (!r.contains("TARA:")) {
        // Without the "PESO L:" label the six bytes from k - 7 to k - 2 are read, leaving out the
        // one right before "kg". A reply with "TARA:" is not searched at all and ends as 0.
        if (const qsizetype k = pos(r, QByteArrayLiteral("kg")))
            t = copia(r, k - 7, 6);
    }
    if (apara(t).isEmpty())
        return 0;
    return converteTextoPeso(t, 1000, "IN", 0);
}

Decimal regraLider(const QByteArray& r, EstadoBalanca&)
{
    if (r.isEmpty())
        return 0;
    // Looks backwards for the letter followed by STX that closes a record, in either case.
    const auto ultimaCom = [&](char letra) -> qsizetype {
        for (qsizetype i = r.size() - 1; i >= 1; --i)
            if (r.at(i) == STX && maiuscula(r.at(i - 1)) == letra)
                return i;  // 1-based position of the letter
        return 0;
    };
    // A finished reading marked "E" wins over an "I", even if the "I" came later; the unstable
    // mark counts when the buffer holds no "E" record.
    qsizetype a = ultimaCom('E');
    if (!a)
        a = ultimaCom('I');
    QByteArray t = r;
    if (a) {
        t = r.left(a + 1);
        if (const qsizetype f = ultimaPos(t, SOH))
            t = copia(t, f, t.size());
    }
    if (t.startsWith(SOH))
        t.remove(0, 1);
    if (t.endsWith(STX))
        t.chop(1);
    // Blanks used as padding become zeros, so the number has no gap that numero would refuse. SOH,
    // "  12,5E" and STX end up as "0012.5E"; the last letter is then removed and 12.5 returned.
    t.replace(' ', '0');
    t = pontos(t);
    const char c = t.isEmpty() ? ' ' : t.back();
    if (c == 'E' || c == 'I')
        t.chop(1);
    if (c == 'E')
        return numero(t).value_or(0);
    if (c == 'I')
        return peso::Instavel;
    return 0;
}

Decimal depoisDoMais(const QByteArray& r, bool soDigitosSemEtx)
{
    // Reads up to seven bytes after the first "+", or the whole reply when there is none. When no
    // ETX closes that piece and soDigitosSemEtx is set, just the digits stay, so a decimal mark is
    // dropped as well.
    QByteArray t = r.contains('+') ? copia(r, pos(r, '+') + 1, 7) : r;
    if (t.endsWith(ETX))
        t.chop(1);
    else if (soDigitosSemEtx)
        t = soDigitos(t);
    if (apara(t).isEmpty())
        return 0;
    return leituraDecimal(t, "INS", 0);
}

Decimal regraRinnert(const QByteArray& r, EstadoBalanca&)
{
    return depoisDoMais(r, false);
}

Decimal regraMuller(const QByteArray& r, EstadoBalanca&)
{
    return depoisDoMais(r, true);
}

Decimal regraSaturno(const QByteArray& r, EstadoBalanca&)
{
    QByteArray t = apara(r);
    for (char& c : t) {
        const auto b = static_cast<unsigned char>(c);
        // These bytes are the ASCII digits with the top bit set: 0xB5 becomes "5". The unsigned
        // copy is needed for the range test to work where char is signed.
        if (b >= 0xB0 && b <= 0xB9)
            c = char('0' + (b - 0xB0));
    }
    // The markers are removed both as written-out text and as real control characters, before the
    // nine-character cut below counts positions.
    t.replace("[CR]", "").replace("[LF]", "");
    t.replace(QByteArray(1, CR), "").replace(QByteArray(1, LF), "");
    if (apara(t).isEmpty())
        return 0;
    t = t.toUpper();
    // The number ends at the first "E", or at the first "O" if there is no "E"; without either,
    // nine characters are read. Upper case was applied first, so lower-case marks are found too.
    if (!t.contains('E') && !t.contains('O'))
        t = t.left(9);
    else if (const qsizetype e = t.indexOf('E'); e >= 0)
        t = t.left(e);
    else
        t = t.left(t.indexOf('O'));
    if (apara(t).isEmpty())
        return 0;
    return leituraDecimal(t, "INS", 0);
}

Decimal regraAFTS(const QByteArray& r, EstadoBalanca&)
{
    if (r.isEmpty())
        return 0;
    QByteArray t = apara(copia(r, 2, 7));
    // The digits arrive last one first. "05.2100" in bytes 2 to 8 turns into "0012.50", which
    // reads as 12.5.
    std::reverse(t.begin(), t.end());
    return leituraDecimal(t, "INS", 0);
}

Decimal regraMicheletti(const QByteArray& r, EstadoBalanca&)
{
    if (r.isEmpty())
        return 0;
    // Reads bytes 4 to 10 with no divisor and no status letters, so anything that is not a number
    // gives 0.
    return numero(apara(copia(r, 4, 7))).value_or(0);
}

Decimal regraAlfa(const QByteArray& r, EstadoBalanca&)
{
    if (r.isEmpty())
        return 0;
    const QByteArray t = copia(r, 5, 6);
    if (t.isEmpty())
        return 0;
    const QByteArray p = pontos(t);
    if (p.contains('.')) {
        if (const auto v = numero(p))
            return *v;
    } else if (const auto v = inteiro(soDigitos(t))) {
        // Without a decimal mark, other characters are dropped and the digits divided by 100:
        // "001250" is 12.5. The status letter is therefore looked at when the field holds no
        // digits at all.
        return *v / Decimal(100);
    }
    return porLetra(t, "INS", 0);
}

Decimal regraToledo9091(const QByteArray& r, EstadoBalanca&)
{
    if (r.isEmpty() || !r.contains(STX))
        return peso::Falha;
    // A blank in byte 4 moves the six-digit field one place on, to bytes 5 to 10. The number is
    // taken as whole kilograms, and an unreadable one gives 0, while a reply without STX is a
    // failure.
    const QByteArray t = em(r, 4) == ' ' ? copia(r, 5, 6) : copia(r, 4, 6);
    return inteiro(t).value_or(0);
}

Decimal regraWeightech(const QByteArray& r, int L, int P)
{
    // L is the length of the record after the first LF and P the position of its seven-byte weight
    // field. A record that is not exactly L long gives 0, so one still arriving is not read, and a
    // "1" in its first byte means unstable.
    const QByteArray t = r.contains(LF) ? copia(r, pos(r, LF) + 1, L) : r;
    if (t.size() != L)
        return 0;
    if (t.at(0) == '1')
        return peso::Instavel;
    return numero(copia(t, P, 7)).value_or(0);
}

Decimal regraWT1000(const QByteArray& r, EstadoBalanca&)
{
    return regraWeightech(r, 25, 19);
}

Decimal regraWT3000ABS(const QByteArray& r, EstadoBalanca&)
{
    return regraWeightech(r, 16, 8);
}

Decimal regraMarel(const QByteArray& r, EstadoBalanca& e)
{
    const qsizetype p = ultimaPos(r, STX);
    // The reply is stored before the test for an empty one, so e.resposta is refreshed in that
    // case too. The weight is the nine bytes from 14 after STX, and a whole number is used without
    // a divisor.
    e.resposta = copia(r, p, r.size());
    const QByteArray t = apara(copia(r, p + 14, 9));
    if (r.isEmpty())
        return peso::Falha;
    const QByteArray q = pontos(t);
    if (q.contains('.')) {
        if (const auto v = numero(q))
            return *v;
    } else if (const auto v = inteiro(q)) {
        return *v;
    }
    return porLetra(t, "INS", peso::Falha);
}

Decimal regraToledo2090N(const QByteArray& r, EstadoBalanca& e)
{
    const qsizetype s = pos(r, STX);
    qsizetype f = pos(r, ETX, s + 1);
    if (!f)
        f = r.size() + 1;
    e.resposta = copia(r, s, f - s);
    const QByteArray w = apara(copia(r, s + 4, 6));
    const QByteArray tara = apara(copia(r, s + 10, 6));
    if (w.isEmpty())
        return 0;
    const Decimal v = converteTextoPeso(w, 1000, "", peso::Falha);
    const auto t = numero(tara);
    // Weight and tare must both be readable, or the result is 0. With STX at 1 the weight is bytes
    // 5 to 10, divided by 1000 if it has no decimal mark, and the tare is bytes 11 to 16.
    if (v == peso::Falha || !t)
        return 0;
    const char status = minuscula(em(r, 3));
    // The tare decides how the status byte is read. Without a tare "x", "r" and "s" mean unstable,
    // negative and overload; with one, "y" means unstable and "s" gives 0.
    if (*t <= Decimal(0)) {
        switch (status) {
        case 'x': return peso::Instavel;
        case 'r': return peso::Negativo;
        case 's': return peso::Sobrecarga;
        default: return v;
        }
    }
    switch (status) {
    case 'y': return peso::Instavel;
    case 's': return 0;
    default: return v;
    }
}

Decimal regraBCS21(const QByteArray& r, EstadoBalanca&)
{
    if (r.isEmpty())
        return 0;
    const qsizetype p = ultimaPos(r, STX);
    qsizetype f = pos(r, CR, p + 1);
    if (!f)
        f = r.size() + 1;
    const QByteArray t = pontos(apara(copia(r, p + 1, f - p - 1)));
    // The first two characters carry the state: "S+" is followed by up to eight characters of
    // weight, "S-" is negative, and "D" with either sign is unstable. A stable frame whose number
    // cannot be read is a failure, and any other start gives 0.
    const QByteArray c = t.left(2).toUpper();
    if (c == "S+") {
        const auto v = numero(copia(t, 3, 8));
        return v ? *v : peso::Falha;
    }
    if (c == "S-")
        return peso::Negativo;
    if (c == "D+" || c == "D-")
        return peso::Instavel;
    return 0;
}

// Numbers with a decimal mark are kept and whole ones divided by 1000, so "-001234" is -1.234.
// Unlike converteTextoPeso it looks for no status letter and reports failure for an empty text.
Decimal pesoAssinado(QByteArray w)
{
    if (w.contains('.') || w.contains(','))
        return numero(w).value_or(peso::Falha);
    const auto v = inteiro(w);
    return v ? *v / Decimal(1000) : peso::Falha;
}

Decimal regraPrecision(const QByteArray& r, EstadoBalanca&)
{
    const qsizetype s = pos(r, STX);
    qsizetype f = pos(r, CR, s + 1);
    if (!f)
        f = r.size() + 1;
    const QByteArray quadro = copia(r, s, f - s);
    QByteArray w = apara(copia(quadro, s + 2, 6));
    const char primeiro = maiuscula(em(quadro, 1));
    // The second condition is needed because strchr matches a zero byte against the end of the
    // string, and em gives a zero byte for an empty frame.
    if (std::strchr("HILMT", primeiro) && primeiro)
        w.prepend('-');
    if (w.isEmpty() || w == "-")
        return 0;
    // The number has to be readable before the status is considered: a frame with an unreadable
    // weight gives 0, whatever its first character is.
    const Decimal v = pesoAssinado(w);
    if (v == peso::Falha)
        return 0;
    switch (primeiro) {
    case 'G':
    case 'F': return 0;
    case 'A':
    case '@': return peso::Instavel;
    case 'H':
    case 'T':
    case 'M':
    case 'L':
    case 'I': return peso::Negativo;
    default: return v;
    }
}

Decimal regraDigitronUL(const QByteArray& r, EstadoBalanca&)
{
    if (r.isEmpty())
        return peso::Falha;
    QByteArray t = r.left(8);
    // One pass in this order, removing a letter at most once: "DE001234" loses both letters, while
    // "ED001234" loses just the "E". The eight-byte limit was applied before this, so prefixes use
    // up room for digits.
    for (const char c : {'D', 'E', 'F', '@'})
        if (!t.isEmpty() && t.at(0) == c)
            t.remove(0, 1);
    if (t.isEmpty())
        return peso::Falha;
    return converteTextoPeso(t, 100, "INS", peso::Falha);
}

Decimal regraWT27R(const QByteArray& r, EstadoBalanca&)
{
    if (r.isEmpty())
        return 0;
    const QByteArray rr = apara(r);
    if (rr.startsWith('I'))
        return peso::Instavel;
    // Byte 9 holds the sign; in a shorter text the last byte is tested in its place.
    const char nono = rr.size() >= 9 ? rr.at(8) : (rr.isEmpty() ? '\0' : rr.back());
    if (nono == '-')
        return peso::Negativo;
    const QByteArray t = apara(copia(rr, 10, 6));
    if (t.size() != 6)
        return 0;
    if (t == "999999")
        return peso::Sobrecarga;
    // The unit in bytes 4 and 5 matters just for numbers without a decimal mark. "001500" is 1500
    // with "kg" and 1.5 with any other unit, while "01.500" is 1.5 under both.
    int divisor = 1;
    if (!t.contains('.') && !t.contains(',')) {
        const QByteArray unidade = apara(copia(rr, 4, 2)).toLower();
        divisor = unidade == "kg" ? 1 : 1000;
    }
    const auto v = numero(t);
    return v ? divide(*v, divisor) : Decimal(0);
}

Decimal regraCapital(const QByteArray& r, EstadoBalanca&)
{
    const qsizetype b = ultimaPos(r, 'E');
    const qsizetype f = pos(r, CR, b + 1);
    // The weight starts after the last "E". With a CR the count f - b - 2 also leaves out the byte
    // right before it; without one, everything to the end of the reply is read.
    const QByteArray t = apara(f ? copia(r, b + 1, f - b - 2) : copia(r, b + 1, r.size()));
    if (t.isEmpty())
        return 0;
    return numero(t).value_or(0);
}

Decimal regraLenke(const QByteArray& r, EstadoBalanca&)
{
    const qsizetype s = pos(r, STX);
    qsizetype f = pos(r, CR, s + 1);
    if (!f)
        f = r.size() + 1;
    const QByteArray quadro = copia(r, s, f - s);
    // When STX is the first byte of the reply, the eight bytes begin with STX itself. apara
    // removes it as a control character, which leaves bytes 2 to 8 as the weight.
    QByteArray w = apara(copia(quadro, s, 8));
    if (quadro.contains("MN"))
        w.prepend('-');
    if (w.isEmpty() || w == "-")
        return 0;
    const Decimal v = pesoAssinado(w);
    if (v == peso::Falha)
        return 0;
    // The status is reached once the weight has been read, so a frame with "MP" or "MN" but no
    // readable number gives 0.
    const QByteArray status = copia(quadro, 9, 2).toUpper();
    if (status == "MP")
        return peso::Instavel;
    if (status == "MN")
        return peso::Negativo;
    return v;
}

Decimal regraSiciliano(const QByteArray& r, EstadoBalanca& e)
{
    const bool ip09 = [&] {
        if (em(r, 1) == STX && em(r, 15) == ETX)
            return true;
        const qsizetype s = pos(r, STX);
        qsizetype f = pos(r, ETX, s + 1);
        if (!f)
            f = r.size() + 1;
        // IP09 is recognised by the 14 positions between STX and ETX, for example 1 and 15. When
        // ETX is missing, the end of the text is measured in its place.
        return f - s == 14;
    }();
    const qsizetype s = pos(r, STX);
    qsizetype f = pos(r, ETX, s + 1);
    if (!f)
        f = r.size();
    const QByteArray quadro = copia(r, s, f - s + 1);
    QByteArray t;
    if (ip09) {
        e.protocolo = "Protocolo IP09";
        // A "-" in byte 5 makes the reading negative, passed on as the letter "N"; otherwise the
        // weight is bytes 6 to 11.
        t = em(quadro, 5) == '-' ? QByteArray("N") : copia(quadro, 6, 6);
    } else {
        e.protocolo = "Protocolo IP10";
        if (quadro.size() > 1) {
            const auto tara = numero(copia(quadro, 16, 6));
            const auto bruto = numero(copia(quadro, 5, 6));
            if (!tara || !bruto)
                return peso::Falha;
            if (*tara > *bruto) {
                t = "N";
            } else if (em(quadro, 4) == '-') {
                t = "N";
            } else {
                // Gross is bytes 5 to 10 and tare bytes 16 to 21. With 12.5 and 2.5 the result is
                // 10; when both are equal the net is 0 and the gross is returned instead. The
                // value goes back to text so that both protocols share the final reading.
                const Decimal liquido = *bruto - *tara;
                t = (liquido > Decimal(0) ? liquido : *bruto).toString().toLatin1();
            }
        }
    }
    // Tested last, so an empty reply still sets e.protocolo, to IP10, before giving 0.
    if (r.isEmpty())
        return 0;
    return leituraDecimal(t, "INS", 0);
}

Decimal regraLucasTecValor(const QByteArray& texto, const char* chave)
{
    const qsizetype p = texto.toUpper().indexOf(QByteArray(chave).toUpper());
    if (p < 0)
        return 0;
    // Takes the last word before the key: in "x 12.50 kg B" that is "12.50". A number with no
    // blank before it gives 0, as does a missing key, and a whole number is divided by 1000.
    const QByteArray parte = apara(texto.left(p));
    const qsizetype b = parte.lastIndexOf(' ');
    if (b < 0)
        return 0;
    const QByteArray t = pontos(parte.mid(b));
    if (t.contains('.'))
        return numero(t).value_or(0);
    const auto v = inteiro(t);
    return v ? *v / Decimal(1000) : Decimal(0);
}

Decimal regraLucasTec(const QByteArray& r, EstadoBalanca&)
{
    if (r.isEmpty())
        return 0;
    const qsizetype s = r.indexOf(STX);
    const QByteArray t = s >= 0 ? r.mid(s + 1) : r;
    // The blank after "kg B" is part of the test, so a line that stops right after the "B" is
    // treated as unfinished and gives 0.
    if (!t.contains("kg B "))
        return 0;
    const Decimal L = regraLucasTecValor(t, "kg L");
    const Decimal T = regraLucasTecValor(t, "kg T");
    const Decimal B = regraLucasTecValor(t, "kg B");
    if (T > B)
        return peso::Negativo;
    // The "kg L" value is preferred when it is above zero; a missing or zero one falls back to the
    // "kg B" value.
    return L > Decimal(0) ? L : B;
}

Decimal regraToledo2180(const QByteArray& r, EstadoBalanca&)
{
    if (r.isEmpty())
        return 0;
    const qsizetype a = r.indexOf('`');
    // The weight is the six bytes after the first backquote, read without a divisor. Text that is
    // not a number gives 0.
    const QByteArray t = a < 0 ? QByteArray("I") : r.mid(a + 1, 6);
    return numero(t).value_or(0);
}

Decimal regraLibratekWT3000IR(const QByteArray& r, EstadoBalanca&)
{
    QByteArray t = apara(r.left(19));
    t = apara(t.replace(',', '.'));
    // The status comes from the untrimmed reply. Under "ST" the weight is bytes 8 to 15 and an
    // unreadable one is a failure; under "OL" the sign in byte 7 tells a negative reading from an
    // overload.
    const QByteArray status = r.left(2);
    if (status == "ST") {
        const auto v = numero(copia(t, 8, 8));
        return v ? *v : peso::Falha;
    }
    if (status == "OL")
        return em(r, 7) == '-' ? peso::Negativo : peso::Sobrecarga;
    if (status == "US")
        return peso::Instavel;
    return peso::Falha;
}

Decimal regraWT3000IRABS(const QByteArray& r, EstadoBalanca&)
{
    Decimal lido;
    (void)InterpretarRespostaFm1Fm2Fm9(r, lido);
    return lido;
}

Decimal regraWeighTRU(const QByteArray& r, EstadoBalanca&)
{
    if (r.isEmpty())
        return 0;
    QByteArray t = r;
    // The brackets around the value would make numero refuse it: "[12.5]" becomes "12.5".
    t.replace("[", "").replace("]", "");
    return numero(t).value_or(0);
}

Decimal regraTrentin(const QByteArray& r, EstadoBalanca& e)
{
    QByteArray t;
    if (!r.isEmpty() && r.contains(STX)) {
        e.protocolo = "Protocolo Condec";
        const qsizetype s = pos(r, STX);
        qsizetype f = pos(r, CR, s + 1);
        if (!f)
            f = r.size();
        // In the frame that starts at STX the weight is the seven bytes from 3 to 9. Without a CR
        // the frame runs to the end of the reply.
        t = copia(copia(r, s, f - s + 1), 3, 7);
    } else {
        const qsizetype c = pos(r, CR);
        // Without STX the six bytes before the first CR are read, digits alone. A CR before
        // position 7 leaves no room for them and gives "0".
        t = c >= 7 ? apara(soDigitos(copia(r, c - 6, 6))) : QByteArray("0");
    }
    if (t.isEmpty())
        return 0;
    const QByteArray q = pontos(t);
    if (q.contains('.')) {
        if (const auto v = numero(q))
            return *v;
    } else if (const auto v = inteiro(q)) {
        return divide(*v, e.decimais);
    }
    QByteArray a = apara(t);
    // Padding on the left puts a blank first in a text of one or two characters, so "M" and "O"
    // count as a status just in texts of three or more. It also gives a text of nothing but blanks
    // a first character to test.
    if (a.size() < 3)
        a = QByteArray(3 - a.size(), ' ') + a;
    switch (a.at(0)) {
    case 'M': return peso::StatusC;
    case 'O': return peso::Sobrecarga;
    default: return 0;
    }
}

Decimal regraLibratek(const QByteArray& r, EstadoBalanca& e)
{
    // A scale that sends all the time: the newest complete line is the reading.
    const QByteArray l = ultimaLinhaCompleta(r);
    // The positions come from the caller's state and count within the line. With the 7 and 9 in
    // this model's row, "ST,GS,+00012.50" is read from the sign in byte 7 to byte 15 and gives
    // 12.5.
    const QByteArray t = pontos(apara(copia(l, e.posIni, e.posFim)));
    const QByteArray status = l.left(2);
    if (status == "ST") {
        const auto v = numero(t);
        return v ? *v : peso::Falha;
    }
    if (status == "OL")
        return em(l, 7) == '-' ? peso::Negativo : peso::Sobrecarga;
    if (status == "US")
        return peso::Instavel;
    return 0;
}

constexpr PedidoBalanca kEnq {"\x05", true, true, nullptr};

using E = EsperaBalanca;
using L = LeituraBalanca;
using M = TZUDaBALModelo;

// modeloBalanca indexes this table by ordinal and does not compare the model named in the row, so
// the rows must stay in the order of the enumeration. A missing row would still compile and leave
// a zeroed entry at the end, without a rule to call. A new model needs a row at the same place in
// kQuadros.
const ModeloBalanca kModelos[kModelosBalanca] = {
    {M::balNenhum, "balNenhum", "TZUDaBALClass", "Generica", kEnq, E::Espera, L::Padrao, regraPosicoes, true, false, 0, 0},
    {M::balFilizola, "balFilizola", "TZUDaBALFilizola", "Filizola", kEnq, E::Espera, L::Padrao, regraFilizola, false, false, 0, 0},
    {M::balToledo, "balToledo", "TZUDaBALToledo", "Toledo", kEnq, E::Le, L::PadraoProtocolo, regraToledo, false, true, 0, 0},
    {M::balToledo2090, "balToledo2090", "TZUDaBALToledo2090", "Toledo 2090", {"\x05", false, true, nullptr}, E::Le, L::Padrao,
     regraToledo2090, false, false, 0, 0},
    {M::balToledo2180, "balToledo2180", "TZUDaBALToledo2180", "Toledo 2180", kEnq, E::Le, L::Linhas5, regraToledo2180, false, false, 0, 0},
    {M::balUrano, "balUrano", "TZUDaBALUrano", "Urano", kEnq, E::Espera, L::Padrao, regraUrano, false, false, 0, 0},
    {M::balLucasTec, "balLucasTec", "TZUDaBALLucasTec", "LucasTec", kEnq, E::Le, L::Linhas4, regraLucasTec, false, false, 0, 0},
    {M::balMagna, "balMagna", "TZUDaBALMagna", "Magna", {"P", true, true, nullptr}, E::Le, L::Padrao, regraMagna, false, false, 0, 0},
    {M::balDigitron, "balDigitron", "TZUDaBALDigitron", "Digitron", kEnq, E::Le, L::Padrao, regraDigitron, false, false, 0, 0},
    {M::balMagellan, "balMagellan", "TZUDaBALMagellan", "Magellan", {"W", true, true, nullptr}, E::Le, L::Padrao, regraMagellan, false,
     false, 0, 0},
    {M::balUranoPOP, "balUranoPOP", "TZUDaBALUranoPOP", "Urano", kEnq, E::UranoPOP, L::Padrao, regraUranoPOP, false, false, 0, 0},
    {M::balLider, "balLider", "TZUDaBALLider", "Lider", kEnq, E::EsperaSemPedido, L::PadraoVirgula, regraLider, false, false, 0, 0},
    {M::balRinnert, "balRinnert", "TZUDaBALRinnert", "Rinnert", kEnq, E::Espera, L::Padrao, regraRinnert, false, false, 0, 0},
    {M::balMuller, "balMuller", "TZUDaBALMuller", "Muller", kEnq, E::Espera, L::Padrao, regraMuller, false, false, 0, 0},
    {M::balSaturno, "balSaturno", "TZUDaBALSaturno", "Saturno", kEnq, E::Le, L::Padrao, regraSaturno, false, false, 0, 0},
    {M::balAFTS, "balAFTS", "TZUDaBALAFTS", "AFTS", kEnq, E::Le, L::Padrao, regraAFTS, false, false, 0, 0},
    {M::balGenerica, "balGenerica", "TZUDaBALClass", "Generica", kEnq, E::Espera, L::Padrao, regraPosicoes, true, false, 0, 0},
    {M::balLibratek, "balLibratek", "TZUDaBALLibratek", "Libratek", kEnq, E::Libratek, L::Libratek, regraPosicoes, false, false, 7, 9},
    {M::balMicheletti, "balMicheletti", "TZUDaBALMicheletti", "Micheletti", kEnq, E::Le, L::Padrao, regraMicheletti, false, false, 0, 0},
    {M::balAlfa, "balAlfa", "TZUDaBALAlfa", "Alfa", kEnq, E::Le, L::Padrao, regraAlfa, false, false, 0, 0},
    {M::balToledo9091_8530_8540, "balToledo9091_8530_8540", "TZUDaBALToledo9091_8530_8540", "Toledo 9091 8530 8540", kEnq, E::Le,
     L::Padrao, regraToledo9091, false, false, 0, 0},
    {M::balWeightechWT1000, "balWeightechWT1000", "TZUDaBALWeightechWT1000", "Weightech WT1000", kEnq, E::Espera, L::Padrao,
     regraWT1000, false, false, 0, 0},
    {M::balMarelCG62XL, "balMarelCG62XL", "TZUDaBALMarelCG62XL", "Marel", kEnq, E::Espera, L::Padrao, regraMarel, false, false, 0, 0},
    {M::balWeightechWT3000_ABS, "balWeightechWT3000_ABS", "TZUDaBALWeightechWT3000_ABS", "Weightech WT3000_ABS", kEnq, E::Espera,
     L::Padrao, regraWT3000ABS, false, false, 0, 0},
    {M::balToledo2090N, "balToledo2090N", "TZUDaBALToledo2090N", "Toledo 2090N", kEnq, E::Le, L::Padrao, regraToledo2090N, false, false,
     0, 0},
    {M::balToledoBCS21, "balToledoBCS21", "TZUDaBALToledoBCS21", "Toledo BCS21", kEnq, E::Le, L::Padrao, regraBCS21, false, false, 0, 0},
    {M::balPrecision, "balPrecision", "TZUDaBALPrecision", "Precision", {nullptr, false, false, nullptr}, E::Le, L::Padrao,
     regraPrecision, false, false, 0, 0},
    {M::balDigitron_UL, "balDigitron_UL", "TZUDaBALDigitron_UL", "Digitron_UL", kEnq, E::Le, L::Padrao, regraDigitronUL, false, false,
     0, 0},
    {M::balLibratekWT3000IR, "balLibratekWT3000IR", "TZUDaBALLibratekWT3000IR", "Libratek WT3000IR", kEnq, E::Le, L::Padrao,
     regraLibratekWT3000IR, false, false, 0, 0},
    {M::balToledoTi420, "balToledoTi420", "TZUDaBALToledoTi420", "Toledo Ti420", kEnq, E::Le, L::Linhas5, regraToledo2180, false, false,
     0, 0},
    {M::balWeightechWT27R_ETH, "balWeightechWT27R_ETH", "TZUDabalWeightechWT27R_ETH", "WeightechWT27R_ETH", kEnq, E::Le, L::Padrao,
     regraWT27R, false, false, 0, 0},
    {M::balCapital, "balCapital", "TZUDaBALCapital", "Capital", kEnq, E::Le, L::Padrao, regraCapital, false, false, 0, 0},
    {M::balMarte, "balMarte", "TZUDaBALMarte", "Marte", {"\x05", true, true, "D05"}, E::Le, L::Padrao, regraPosicoes, true, false, 0, 0},
    {M::balLenkeLK2500, "balLenkeLK2500", "TZUDaBALLenkeLK2500", "Lenke LK2500", {nullptr, false, false, nullptr}, E::Le, L::Padrao,
     regraLenke, false, false, 0, 0},
    {M::balWeighTRUTest, "balWeighTRUTest", "TZUDaBALWeighTRUTest", "Weigh TRU-Test", {"{RW}", true, false, nullptr}, E::Espera,
     L::WeighTRU, regraWeighTRU, false, false, 0, 0},
    {M::balUranoUDC, "balUranoUDC", "TZUDaBALUranoUDC", "UranoUDC", {"\x04", true, true, nullptr}, E::Espera, L::Padrao, regraUrano, false,
     false, 0, 0},
    {M::balSiciliano, "balSiciliano", "TZUDaBALSiciliano", "Siciliano", kEnq, E::Le, L::PadraoProtocolo, regraSiciliano, false, false, 0,
     0},
    {M::balTrentin, "balTrentin", "TZUDaBALTrentin", "Trentin", kEnq, E::Trentin, L::Trentin, regraTrentin, false, false, 0, 0},
    {M::balWeightechWT3000IR_ABS, "balWeightechWT3000IR_ABS", "TZUDaBALWeightechWT3000IR_ABS", "Weightech WT3000IR_ABS", kEnq, E::Le,
     L::Padrao, regraWT3000IRABS, false, false, 0, 0},
    {M::balRamuza, "balRamuza", "TZUDaBALRamuza", "Ramuza", kEnq, E::Le, L::PadraoProtocolo, regraRamuza, false, true, 0, 0},
};

// In the order of the enumeration; the models with reads of their own (several CR lines, Libratek, WeighTRU,
// Trentin) never use their row.
constexpr const char* kFimQuadro = "\x03\r\n";
// A row gives the bytes that can end a reply, how many ends to wait for, and a length in bytes
// that also completes it. Length 0 turns that last test off, and -1 derives it from the configured
// positions.
const QuadroBalanca kQuadros[kModelosBalanca] = {
    {kFimQuadro, 1, -1, false},    // balNenhum: the positions
    {"\x03\r", 1, 0, true},       // balFilizola: STX to ETX or CR
    {"\x03\r", 1, 0, true},       // balToledo: the five formats end at ETX or CR
    {"\r\n", 2, 0, true},         // balToledo2090: the second line
    {"\r", 1, 0, true},            // balToledo2180
    {kFimQuadro, 1, 0, false},     // balUrano
    {"\r", 1, 0, true},            // balLucasTec
    {"\r", 1, 0, true},            // balMagna: last TAB to CR
    {kFimQuadro, 1, 10, false},    // balDigitron: the first 10 bytes
    {"\x03\r", 1, 0, false},      // balMagellan
    {kFimQuadro, 1, 0, false},     // balUranoPOP
    {"\x02", 1, 0, false},         // balLider: "E" or "I" and STX
    {kFimQuadro, 1, 0, false},     // balRinnert
    {kFimQuadro, 1, 0, false},     // balMuller
    {"\r\n", 1, 0, false},        // balSaturno
    {kFimQuadro, 1, 10, false},    // balAFTS: within the first 10 bytes
    {kFimQuadro, 1, -1, false},    // balGenerica
    {"\r\n", 1, 0, false},        // balLibratek
    {kFimQuadro, 1, 10, false},    // balMicheletti: bytes 4 to 10
    {kFimQuadro, 1, 10, false},    // balAlfa: bytes 5 to 10
    {"\x03\r", 1, 10, false},     // balToledo9091_8530_8540: 6 bytes from 4 or 5
    {"\r", 1, 26, false},          // balWeightechWT1000: LF and 25 characters
    {"\x03\r", 1, 0, false},      // balMarelCG62XL
    {"\r", 1, 17, false},          // balWeightechWT3000_ABS: LF and 16 characters
    {"\x03", 1, 0, true},          // balToledo2090N: STX to ETX
    {"\r", 1, 0, true},            // balToledoBCS21: STX to CR
    {"\r", 1, 0, true},            // balPrecision
    {kFimQuadro, 1, 8, false},     // balDigitron_UL: the first 8 bytes
    {"\r\n", 1, 19, false},       // balLibratekWT3000IR: 19 bytes
    {"\r", 1, 0, true},            // balToledoTi420
    {"\r\n", 1, 0, false},        // balWeightechWT27R_ETH
    {"\r", 1, 0, true},            // balCapital: last "E" to CR
    {kFimQuadro, 1, -1, false},    // balMarte: the positions
    {"\r", 1, 0, true},            // balLenkeLK2500: STX to CR
    {"\r\n", 1, 0, false},        // balWeighTRUTest
    {kFimQuadro, 1, 0, false},     // balUranoUDC
    {"\x03", 1, 0, true},          // balSiciliano: STX to ETX
    {"\r", 1, 0, false},           // balTrentin
    {"\r\n", 1, 19, false},       // balWeightechWT3000IR_ABS: 19 characters
    {"\x03\r", 1, 0, true},       // balRamuza: ETX or CR
};

} // namespace

// The kModelos row of this model names regraPosicoes, which does not look at the "ST", "OL" and
// "US" statuses. A caller that wants them has to come through here.
Decimal LeituraLibratek(const QByteArray& resposta, EstadoBalanca& estado)
{
    return regraLibratek(resposta, estado);
}

const ModeloBalanca& modeloBalanca(int ordinal)
{
    // An ordinal outside the table gets row 0, so callers receive a usable row for any number,
    // such as one from an old setting.
    if (ordinal < 1 || ordinal >= kModelosBalanca)
        return kModelos[0];
    return kModelos[ordinal];
}

const ModeloBalanca& modeloBalanca(TZUDaBALModelo modelo)
{
    return modeloBalanca(int(modelo));
}

Decimal converteTextoPeso(const QByteArray& texto, int divisor, const char* letras, const Decimal& alternativa)
{
    // An empty text is 0 even when the caller passes the failure code as alternative, so rules
    // that treat it as a failure must test for it beforehand.
    if (texto.isEmpty())
        return 0;
    const QByteArray t = pontos(texto);
    if (t.contains('.')) {
        if (const auto v = numero(t))
            return *v;
    } else if (const auto v = inteiro(t)) {
        // The divisor applies to whole numbers alone. With 1000, "001234" is 1.234 and "1,234" is
        // 1.234 as well, because its comma already marks the decimals.
        return divide(*v, divisor);
    }
    return porLetra(texto, letras, alternativa);
}

QByteArray NormalizarPeso(const QByteArray& texto)
{
    QByteArray t = apara(texto);
    if (t.isEmpty())
        return t;
    // These patterns contain the signs, so they must be replaced before the signs are removed.
    // "-III,III" becomes "NNNNN", so it reads as negative rather than unstable.
    t.replace("+III,III", "IIIII").replace("-III,III", "NNNNN").replace("+SSS,SSS", "SSSSS");
    t.replace("+", "");
    // The sign of a negative weight stays: "-001,500" is -1.5 kg, not 1.5 kg.
    const bool negativo = t.startsWith('-');
    t.replace("-", "");
    return negativo ? "-" + t : t;
}

bool InterpretarRespostaFm1Fm2Fm9(const QByteArray& resposta, Decimal& pesoLido)
{
    // Set first, so a return of false leaves the failure code in pesoLido and not what the caller
    // had there.
    pesoLido = peso::Falha;
    QByteArray t = apara(resposta);
    if (resposta.size() > 18) {
        // The search runs on the trimmed text. In the raw reply the last LF could be the one that
        // ends the record, and nothing would be left after it.
        if (const qsizetype l = t.lastIndexOf(LF); l >= 0)
            t = t.mid(l + 1);
        t = t.left(19);
    }
    if (t.size() != 19)
        return false;
    const QByteArray status = t.left(2).toUpper();
    const QByteArray tipo = copia(t, 4, 2).toUpper();
    const char sinal = em(t, 7);
    // A record is accepted on its 19 characters, the status in 1 and 2, the type in 4 and 5 and
    // the sign in 7. This guards against reading a weight out of a line that started late.
    if ((status != "ST" && status != "US" && status != "OL") || (tipo != "GS" && tipo != "NT" && tipo != "TR")
        || (sinal != '+' && sinal != '-'))
        return false;
    if (status == "ST") {
        QByteArray q = apara(t.replace('.', '.'));
        q = apara(q.replace(',', '.'));
        // Bytes 8 to 15 hold the number, so "00012.50" gives 12.5. The record has already been
        // accepted, so an unreadable number gives 0 and the function still returns true.
        pesoLido = numero(copia(q, 8, 8)).value_or(0);
    } else if (status == "US") {
        pesoLido = peso::Instavel;
    } else {
        pesoLido = sinal == '-' ? peso::Negativo : peso::Sobrecarga;
    }
    return true;
}

QByteArray ultimaLinhaCompleta(const QByteArray& resposta)
{
    qsizetype fim = resposta.size();
    // Drops the unfinished tail first; the next loop drops the line ends before it. For "A", CR
    // LF, "B", CR LF, "C" this leaves the end of "B", and the walk back below finds its start.
    while (fim > 0 && resposta.at(fim - 1) != CR && resposta.at(fim - 1) != LF)
        --fim;
    while (fim > 0 && (resposta.at(fim - 1) == CR || resposta.at(fim - 1) == LF))
        --fim;
    // With no complete line yet, the reply is returned as it came, so the caller may get a partial
    // line and must check its content.
    if (fim == 0)
        return resposta;
    qsizetype inicio = fim;
    while (inicio > 0 && resposta.at(inicio - 1) != CR && resposta.at(inicio - 1) != LF)
        --inicio;
    return resposta.mid(inicio, fim - inicio);
}

const QuadroBalanca& quadroBalanca(TZUDaBALModelo modelo)
{
    const int i = int(modelo);
    return kQuadros[i >= 1 && i < kModelosBalanca ? i : 0];
}

bool quadroCompleto(const QuadroBalanca& quadro, const QByteArray& lido, const EstadoBalanca& estado)
{
    // The derived length is the last byte the positions cover: 7 and 9 give 7 + 9 - 1 = 15. A
    // start of 0 counts as 1, as in copia, and with both at 0 the length is 0 and the terminators
    // alone decide.
    const int comprimento = quadro.comprimento < 0 ? std::max(estado.posIni, 1) + estado.posFim - 1 : quadro.comprimento;
    // Reaching the length is enough, even if no terminator has come; otherwise the terminators are
    // counted below.
    if (comprimento > 0 && lido.size() >= comprimento)
        return true;
    int fins = 0;
    for (qsizetype i = 0; i < lido.size(); ++i) {
        const char c = lido.at(i);
        // A zero byte in the reply must be skipped explicitly, since strchr would match it against
        // the end of the list and count it as a terminator.
        if (c == '\0' || !std::strchr(quadro.fins, c))
            continue;
        // CR LF ends one line.
        if (c == LF && i > 0 && lido.at(i - 1) == CR && std::strchr(quadro.fins, CR))
            continue;
        // Ends are counted, not lines with content, so two CR in a row count twice. A row that
        // asks for two lines is complete at the second end.
        if (++fins >= quadro.linhas)
            return true;
    }
    return false;
}

} // namespace kiv::devices
