// INI input given inline or by file name, as the fiscal and payment components take it.
#include "platform/ini/IniString.h"
#include "platform/ini/LocalTextFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using kiv::platform::IniError;
using kiv::platform::iniDe;
using kiv::platform::textoIniDe;

namespace {

// Checks how INI input, given as text or as a file name, becomes an IniFile through iniDe, and
// which input textoIniDe refuses. erroDe turns a refusal into its message, and gives an empty
// string when nothing was raised, so the tests can compare the exact text shown to the user.
QString erroDe(const QString& entrada)
{
    try {
        (void)textoIniDe(entrada);
    } catch (const IniError& e) {
        return e.message();
    }
    return {};
}

} // namespace

TEST(IniString, InlineTextWithEscapesAndCodePage)
{
    // An escape needs two hexadecimal digits: \xE3 becomes the code page's "ã", while \xZZ and \x4
    // stay as typed.
    const auto ini = iniDe(QStringLiteral("[A]\nnome=Jo\\xE3o \\xZZ \\x4\ncafe=caf\u00e9\ngrego=\u03a9"));
    EXPECT_EQ(ini.readString(u"A", u"nome"), QStringLiteral("Jo\u00e3o \\xZZ \\x4"));
    EXPECT_EQ(ini.readString(u"A", u"cafe"), QStringLiteral("caf\u00e9"));
    // What the code page lacks becomes "?", as it would on the workstation.
    EXPECT_EQ(ini.readString(u"A", u"grego"), QStringLiteral("?"));
}

TEST(IniString, FileNamesAndRefusals)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("entrada.ini"));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kiv::platform::encodeLocalText(u"[B]\nx=a\u00e7\u00e3o\n"));
    // Closing flushes the bytes; iniDe opens the file by its name and could otherwise find it
    // empty.
    f.close();
    EXPECT_EQ(iniDe(caminho).readString(u"B", u"x"), QStringLiteral("a\u00e7\u00e3o"));

    const QString ausente = dir.filePath(QStringLiteral("nao.ini"));
    EXPECT_EQ(erroDe(ausente), QStringLiteral("Arquivo: %1 não encontrado.").arg(ausente));
    const QString invalida = QStringLiteral("String INI informada não é válida.");
    for (const QString& s : {QString(), QStringLiteral("  "), QStringLiteral("<a>x</a>"), QStringLiteral(" {\"a\":1} "),
                             QStringLiteral("[1,2]"), QString(300, u'a')})
        EXPECT_EQ(erroDe(s), invalida) << s.left(20).toStdString();
}
