// Masks, formats and text routines of the shared routine unit.
#include "shell/rotinas/uFuncoes.h"

#include "platform/crypto/Digest.h"
#include "shell/Cep.h"

#include <array>

namespace kiv::shell {

namespace {

// Kept lower case inside names by primeiras_maiusculas.
constexpr std::array<const char16_t*, 6> kConectivos{u"da", u"de", u"do", u"das", u"dos", u"e"};

} // namespace

// Accepts only the ASCII digits 0 to 9, so digits of other scripts, spaces and signs are refused.
// An empty text returns true; callers that need a value must test for that separately.
bool somente_numeros(const QString& texto)
{
    for (QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Exactly 10 characters select the mask with a four-digit first group; other lengths, including an
// empty number, get the five-digit one.
QString mascara_telefone(const QString& telefone)
{
    return telefone.size() == 10 ? QStringLiteral("(99)9999-9999;0;_") : QStringLiteral("(99)99999-9999;0;_");
}

// Expects the 14 bare digits: "11222333000181" becomes "11.222.333/0001-81". The length is not
// checked, so shorter input still receives the separators, with gaps between them.
QString formata_cnpj(const QString& cnpj)
{
    return cnpj.mid(0, 2) + u'.' + cnpj.mid(2, 3) + u'.' + cnpj.mid(5, 3) + u'/' + cnpj.mid(8, 4) + u'-'
           + cnpj.mid(12, 2);
}

// Expects the 11 bare digits: "12345678909" becomes "123.456.789-09". As with the CNPJ, the length
// is not checked.
QString formata_cpf(const QString& cpf)
{
    return cpf.mid(0, 3) + u'.' + cpf.mid(3, 3) + u'.' + cpf.mid(6, 3) + u'-' + cpf.mid(9, 2);
}

QString formata_cep(const QString& cep, const QString& modo)
{
    if (modo == u"add")
        return chaveCep(cep);
    if (modo == u"retira")
        return digitosDaChave(cep);
    // An unknown mode gives an empty text, not the CEP unchanged.
    return {};
}

// Each listed character is replaced in place, so the length stays the same: "AB-12/C" becomes
// "0001200". Lower-case letters are not in the list and stay.
QString troca_letras_por_zero(const QString& texto)
{
    static const QString letras = QStringLiteral("ABCDEFGHIJLMNOPQRSTUVXZ_/-");
    QString r = texto;
    for (QChar& c : r)
        if (letras.contains(c))
            c = u'0';
    return r;
}

// Works in two passes: "JOSÉ DA SILVA" first becomes "José Da Silva", then the connectives go back
// to lower case, giving "José da Silva". A connective in first place is lowered too.
QString primeiras_maiusculas(const QString& texto)
{
    QString r = texto.toLower();
    for (qsizetype i = 0; i < r.size(); ++i)
        if (i == 0 || r[i - 1] == u' ')
            r[i] = r[i].toUpper();
    // The split keeps empty parts, so repeated spaces survive the join.
    QStringList palavras = r.split(u' ');
    for (QString& p : palavras) {
        const QString minuscula = p.toLower();
        for (const char16_t* conectivo : kConectivos)
            if (minuscula == QStringView(conectivo))
                p = minuscula;
    }
    return palavras.join(u' ');
}

// The digest is taken over the UTF-8 bytes, so accented letters count as more than one byte.
// Comparisons with stored values must use the same encoding and lower-case hex.
QString gera_md5(const QString& texto)
{
    using namespace platform::crypto;
    return QString::fromLatin1(formatDigest(digest(DigestAlgorithm::Md5, texto.toUtf8()), DigestOutput::Hex)).toLower();
}

} // namespace kiv::shell
