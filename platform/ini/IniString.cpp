/*
 * Accepts one string that is either INI text or the name of a file with such text, and tells them
 * apart by the characters it holds. Inline text goes through the code page and has its escapes
 * resolved; a file's content is only decoded, so escapes in it stay as written.
 */
#include "platform/ini/IniString.h"

#include "platform/ini/LocalTextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace kiv::platform {

namespace {

// Only the presence of the three characters counts, not their order.
bool pareceIni(const QString& s)
{
    return s.contains(u'[') && s.contains(u']') && s.contains(u'=');
}

int hexa(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// Both steps work on code-page bytes, so "\xE7" is "ç" as the workstation writes it.
QString reduzEEscapa(const QString& texto)
{
    const QByteArray bytes = encodeLocalText(texto, TextEncoding::Windows1252);
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Both digits must lie within the text; an incomplete or non-hexadecimal escape is copied
        // unchanged.
        if (bytes[i] == '\\' && i + 3 < bytes.size() && (bytes[i + 1] == 'x' || bytes[i + 1] == 'X')) {
            const int a = hexa(QChar::fromLatin1(bytes[i + 2]));
            const int b = hexa(QChar::fromLatin1(bytes[i + 3]));
            if (a >= 0 && b >= 0) {
                out += static_cast<char>(a * 16 + b);
                // With the loop's own step this passes the four bytes of the escape. For "\xE7"
                // the byte added is 14 * 16 + 7 = 231.
                i += 3;
                continue;
            }
        }
        out += bytes[i];
    }
    QStringDecoder ansi("windows-1252");
    return ansi(out);
}

bool pareceJson(const QString& s)
{
    const QString t = s.trimmed();
    return (t.startsWith(u'{') && t.endsWith(u'}')) || (t.startsWith(u'[') && t.endsWith(u']'));
}

} // namespace

QString textoIniDe(const QString& AIniString)
{
    if (pareceIni(AIniString))
        return reduzEEscapa(AIniString);
    const bool xml = AIniString.contains(u'<') && AIniString.contains(u'>');
    // Text that is plainly no file name is reported as invalid input rather than as a file not
    // found; 254 characters is the longest name tried.
    if (AIniString.trimmed().isEmpty() || xml || pareceJson(AIniString) || AIniString.size() >= 255)
        throw IniError(QStringLiteral("String INI informada não é válida."));
    QFile f(AIniString);
    if (!QFileInfo(AIniString).isFile() || !f.open(QIODevice::ReadOnly))
        throw IniError(QStringLiteral("Arquivo: %1 não encontrado.").arg(AIniString));
    return decodeLocalText(f.readAll());
}

// The result has no path, so save() raises IniError until saveAs has given it one.
IniFile iniDe(const QString& AIniString) { return IniFile::fromText(textoIniDe(AIniString)); }

} // namespace kiv::platform
