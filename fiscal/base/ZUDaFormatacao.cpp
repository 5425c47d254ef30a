/*
 * Builds the printed forms of documents, postal codes, telephones and state registrations. Most
 * formatters first reduce the input to its digits, or letters and digits, then pad or cut it to
 * length and lay it into a mask from the right. MascaraIE picks the registration's mask by UF and
 * length, and FormatarIE applies it. The functions share constant tables and hold no other state,
 * so they can be called in any order.
 */
#include "fiscal/base/ZUDaFormatacao.h"

#include "platform/text/Digits.h"

#include <array>
#include <string_view>

namespace kiv::fiscal {

namespace {

bool ehDigito(QChar c) { return c >= u'0' && c <= u'9'; }
// ASCII ranges on purpose: accented letters and other scripts' digits do not count.
bool ehLetraOuDigito(QChar c)
{
    return ehDigito(c) || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

QString soLetrasEDigitos(const QString& texto)
{
    QString r;
    for (QChar c : texto)
        if (ehLetraOuDigito(c))
            r += c;
    return r;
}

// Left-pads with "0" to `tamanho`, or keeps the first `tamanho` characters.
QString zerosEsquerda(const QString& texto, int tamanho)
{
    if (texto.size() >= tamanho)
        return texto.left(tamanho);
    return QString(tamanho - texto.size(), u'0') + texto;
}

// `ufs` is a blank-separated list of the UFs that share the mask.
struct MascaraUF {
    std::string_view ufs;
    std::string_view mascara;
};

// UFs whose mask does not depend on the registration's length.
constexpr std::array kMascarasIE{
    MascaraUF{"AC", "**.***.***/***-**"},
    MascaraUF{"AL AP ES MA PI", "*********"},
    MascaraUF{"AM GO MS SE", "**.***.***-*"},
    MascaraUF{"BA", "*******-**"},
    MascaraUF{"CE PB RR", "********-*"},
    MascaraUF{"DF", "***********-**"},
    MascaraUF{"MT", "**********-*"},
    MascaraUF{"MG", "***.***.***/****"},
    MascaraUF{"PA", "**-******-*"},
    MascaraUF{"PR", "***.*****-**"},
    MascaraUF{"RJ", "**.***.**-*"},
    MascaraUF{"RS", "***/*******"},
    MascaraUF{"RO", "*************-*"},
    MascaraUF{"SC", "***.***.***"},
};

} // namespace

// Fills the stars from the last character backwards, so the result has the mask's length: "123" in
// "**.***-*" gives "00.012-3". Stars left over become "0", and characters beyond the number of
// stars are dropped from the left.
QString FormatarMascaraDireita(const QString& texto, const QString& mascara)
{
    const QString t = texto.trimmed();
    QString r(mascara.size(), u' ');
    qsizetype j = t.size() - 1;
    for (qsizetype i = mascara.size() - 1; i >= 0; --i) {
        if (mascara.at(i) == u'*')
            r[i] = j >= 0 ? t.at(j--) : QChar(u'0');
        else
            r[i] = mascara.at(i);
    }
    return r;
}

// Fills from the left and stops when the text runs out, so no separator trails: "1234" in
// "**.***.***" gives "12.34". Text beyond the mask is dropped.
QString FormatarMascara(const QString& texto, const QString& mascara)
{
    const QString t = texto.trimmed();
    QString r;
    qsizetype j = 0;
    for (qsizetype i = 0; i < mascara.size() && j < t.size(); ++i) {
        if (mascara.at(i) == u'*')
            r += t.at(j++);
        else
            r += mascara.at(i);
    }
    return r;
}

// Compares position by position and drops a character only where it equals the mask's own
// separator: "12.34" with "**.***" gives "1234". Text typed without separators keeps its
// characters, up to the mask's length.
QString RemoverMascara(const QString& texto, const QString& mascara)
{
    const QString t = texto.trimmed();
    QString r;
    const qsizetype n = qMin(t.size(), mascara.size());
    for (qsizetype i = 0; i < n; ++i)
        if (mascara.at(i) == u'*' || t.at(i) != mascara.at(i))
            r += t.at(i);
    return r;
}

// Empty input prints as zeros, and digits past the eleventh are cut.
QString FormatarCPF(const QString& documento)
{
    return FormatarMascaraDireita(zerosEsquerda(platform::digitsOf(documento), 11), QStringLiteral("***.***.***-**"));
}

// Letters are kept along with digits, so an alphanumeric number prints whole.
QString FormatarCNPJ(const QString& documento)
{
    return FormatarMascaraDireita(zerosEsquerda(soLetrasEDigitos(documento), 14),
                                  QStringLiteral("**.***.***/****-**"));
}

QString FormatarCAEPF(const QString& documento)
{
    return FormatarMascaraDireita(zerosEsquerda(platform::digitsOf(documento), 14), QStringLiteral("***.***.***/***-**"));
}

// The count is taken before any zero padding, so a number that lost its leading zero matches
// neither length and returns as it came.
QString FormatarCNPJouCPF(const QString& documento)
{
    const qsizetype n = soLetrasEDigitos(documento).size();
    if (n == 11)
        return FormatarCPF(documento);
    if (n == 14)
        return FormatarCNPJ(documento);
    return documento;
}

// Expects the plate without a separator: "abc1d23" gives "ABC-1D23".
QString FormatarPlaca(const QString& placa)
{
    const QString p = placa.trimmed().toUpper();
    return p.left(3) + u'-' + p.mid(3, 4);
}

// The seventh character goes after the dash: "123" is padded to "0000123" and prints "000012-3".
QString FormatarCheque(const QString& numero)
{
    const QString n = zerosEsquerda(numero.trimmed(), 7);
    return n.left(6) + u'-' + n.mid(6, 1);
}

QString FormatarPIS(const QString& numero)
{
    const QString n = zerosEsquerda(numero.trimmed(), 11);
    return n.left(2) + u'.' + n.mid(2, 5) + u'.' + n.mid(7, 3) + u'.' + n.mid(10, 1);
}

// Up to five digits are taken as a prefix, longer input as a full code. "1310" gives "01310-000"
// and "1310100" gives "01310-100".
QString FormatarCEP(const QString& cep)
{
    QString d = platform::digitsOf(cep);
    if (d.size() < 5)
        d = zerosEsquerda(d, 5);
    if (d.size() == 5)
        d += QStringLiteral("000"); // a bare five-digit prefix stands for the whole range
    else
        d = zerosEsquerda(d, 8);
    return d.left(5) + u'-' + d.mid(5, 3);
}

// A number carries no leading zero; the padding in FormatarCEP restores it.
QString FormatarCEPNumero(int cep)
{
    return FormatarCEP(QString::number(cep));
}

QString FormatarSUFRAMA(const QString& numero)
{
    return numero;
}

// `inscricao` should hold bare characters, since its length chooses between a UF's forms.
QString MascaraIE(const QString& inscricao, const QString& uf)
{
    const QString u = uf.toUpper();
    const qsizetype tamanho = inscricao.size();
    if (u == u"PE")
        return tamanho > 9 ? QStringLiteral("**.*.***.*******-*") : QStringLiteral("*******-**");
    if (u == u"RN")
        return tamanho > 9 ? QStringLiteral("**.*.***.***-*") : QStringLiteral("**.***.***-*");
    // A registration starting with P has its own form: "P011004243002" prints as
    // "P-01100424.3/002".
    if (u == u"SP")
        return (tamanho >= 2 && inscricao.at(0) == u'P') ? QStringLiteral("*-********.*/***")
                                                          : QStringLiteral("***.***.***.***");
    if (u == u"TO")
        return tamanho == 11 ? QStringLiteral("**.**.******-*") : QStringLiteral("**.***.***-*");
    if (u.size() == 2) {
        for (const MascaraUF& m : kMascarasIE) {
            const QString ufs = QString::fromLatin1(m.ufs.data(), qsizetype(m.ufs.size()));
            // Compares whole entries; a substring search would find "L " inside "AL AP".
            if (ufs.split(u' ').contains(u))
                return QString::fromLatin1(m.mascara.data(), qsizetype(m.mascara.size()));
        }
    }
    // A UF without a mask gets one star per character, which returns the number unchanged.
    return QString(tamanho, u'*');
}

QString FormatarIE(const QString& inscricao, const QString& uf)
{
    if (inscricao.trimmed().toUpper() == u"ISENTO")
        return inscricao;
    // The mask follows the registration's own characters, so a text typed with its
    // separators gets the same mask as the bare number.
    const QString numero = soLetrasEDigitos(inscricao);
    return FormatarMascaraDireita(numero, MascaraIE(numero, uf));
}

// Drops leading zeros, adds `ddd` when the number looks local, then chooses the mask by digit
// count. Input without a nonzero digit gives an empty string.
QString FormatarFone(const QString& fone, const QString& ddd)
{
    QString d = platform::digitsOf(fone);
    // Noted before the zeros are stripped, as it later helps tell toll-free numbers apart.
    const bool comecaComZero = !d.isEmpty() && d.at(0) == u'0';
    qsizetype z = 0;
    while (z < d.size() - 1 && d.at(z) == u'0')
        ++z;
    d = d.mid(z);
    if (d.isEmpty() || d == u"0")
        return {};

    // Nine digits or fewer cannot include an area code, so the first two characters of `ddd` go in
    // front.
    if (d.size() <= 9 && !ddd.isEmpty())
        d = ddd.left(2) + d;

    // Drops zeros between country and area code: "5501133334444" becomes "551133334444" and prints
    // as "+55(11)3333-4444".
    if (d.size() > 12) {
        qsizetype k = 2;
        while (k < d.size() && d.at(k) == u'0')
            ++k;
        d = d.left(2) + d.mid(k);
    }

    QString mascara;
    switch (d.size()) {
    case 9: mascara = QStringLiteral("*****-****"); break;
    // "08001234567" arrives here as "8001234567"; the toll-free mask has eleven stars, so the
    // right-hand fill puts the lost zero back: "0800-123-4567".
    case 10:
        // toll-free numbers: 0800 and the like
        mascara = (comecaComZero && d.mid(1, 2) == u"00") ? QStringLiteral("****-***-****")
                                                          : QStringLiteral("(**)****-****");
        break;
    case 11: mascara = QStringLiteral("(**)*****-****"); break;
    case 12: mascara = QStringLiteral("+**(**)****-****"); break;
    // Over twelve digits takes the long international mask; eight or fewer are padded with zeros
    // to eight.
    default:
        mascara = d.size() > 12 ? QStringLiteral("+**(**)*****-****") : QStringLiteral("****-****");
        break;
    }
    return FormatarMascaraDireita(d, mascara);
}

} // namespace kiv::fiscal
