/*
 * Turns the INI text into lines with masked secrets and back into the text to store. Reading
 * yields a TextoIni holding the shown text, the hidden values, the encoding and the line-break
 * style; saving needs that same object to undo the masking and restore the format. Both directions
 * walk the lines the same way, tracking the current section, so a secret gets the same
 * "SECAO/CHAVE" name when hidden and when put back.
 */
#include "conf-tool/ArquivoIni.h"

#include "platform/crypto/SecretProtector.h"

#include <QFile>
#include <QStringList>

namespace kiv::conf_tool {

namespace {

struct LinhaIni {
    bool valor = false;   // a "key=value" line
    QString chave;
    QString resto;        // what follows "="
};

// Blank lines, comments, section headers and lines without a key before "=" come back with `valor`
// false. Only the first "=" splits: "SENHA = a=b" gives the key "SENHA" and the rest " a=b", its
// leading space kept.
LinhaIni analisa(const QString& linha)
{
    const QString t = linha.trimmed();
    if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'#') || t.startsWith(u'['))
        return {};
    const qsizetype igual = linha.indexOf(u'=');
    if (igual <= 0)
        return {};
    return {true, linha.left(igual).trimmed(), linha.mid(igual + 1)};
}

// A header line starts a new section, " [Banco] " giving "BANCO"; any other line stays in the
// section passed in.
QString secao(const QString& linha, const QString& atual)
{
    const QString t = linha.trimmed();
    if (t.startsWith(u'[') && t.endsWith(u']'))
        return t.mid(1, t.size() - 2).trimmed().toUpper();
    return atual;
}

QString nome(const QString& sec, const QString& chave)
{
    return sec + u'/' + chave.toUpper();
}

// The secrets the programs read back from the protected form; others are read as written.
bool guardadaProtegida(const QString& n)
{
    // Full names in upper case, as nome() builds them, because the match is exact. A secret key
    // outside this list is still masked, but is written as typed.
    static const QStringList nomes {QStringLiteral("BANCO/SENHA"), QStringLiteral("BANCO/SENHA_EXPORTACAO"), QStringLiteral("BANCO/SENHA_CONSULTA"),
                                    QStringLiteral("BANCO/SENHA_BACKUP"),
                                    QStringLiteral("CENTRAL/SENHA"), QStringLiteral("NFSE/SENHA"),
                                    QStringLiteral("EMAIL/SENHA"), QStringLiteral("NFCE/CSC"),
                                    QStringLiteral("LOJA/SENHA_API")};
    return nomes.contains(n);
}

} // namespace

bool chaveSecreta(const QString& chave)
{
    // "CSC" and "PASSWORD" must be the whole key, while the other words match anywhere in it:
    // "SENHA_API" is secret, "CSC_ID" is not.
    const QString c = chave.trimmed().toUpper();
    return c.contains(QLatin1String("SENHA")) || c == u"CSC" || c.contains(QLatin1String("TOKEN"))
        || c.contains(QLatin1String("SECRET")) || c == u"PASSWORD";
}

TextoIni mascaraSegredos(const QString& conteudo)
{
    TextoIni r;
    r.quebra = conteudo.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString corpo = conteudo;
    r.quebraFinal = corpo.endsWith(u'\n');
    // The last line break is cut off and remembered, or split() would add an empty line at the
    // end: "a\nb\n" has to give two lines.
    if (r.quebraFinal)
        corpo.chop(corpo.endsWith(QLatin1String("\r\n")) ? 2 : 1);
    QStringList linhas = corpo.split(r.quebra);
    QString sec;
    for (QString& linha : linhas) {
        sec = secao(linha, sec);
        const LinhaIni l = analisa(linha);
        if (!l.valor || !chaveSecreta(l.chave))
            continue;
        const QString n = nome(sec, l.chave);
        if (!r.guardados.contains(n))
            r.guardados.insert(n, l.resto);
        // An empty value stays visibly empty, so the editor shows that no secret is set.
        if (!l.resto.trimmed().isEmpty())
            linha = linha.left(linha.indexOf(u'=') + 1) + QString::fromLatin1(kMascaraSegredo);
    }
    r.texto = linhas.join(u'\n');
    return r;
}

TextoIni leArquivoIni(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw platform::IniError(QStringLiteral("Não foi possível abrir %1: %2").arg(caminho, f.errorString()));
    platform::TextEncoding codificacao = platform::TextEncoding::Windows1252;
    const QString conteudo = platform::decodeLocalText(f.readAll(), &codificacao);
    TextoIni r = mascaraSegredos(conteudo);
    // Set afterwards because mascaraSegredos() returns a new TextoIni that carries the default
    // encoding.
    r.codificacao = codificacao;
    return r;
}

QString textoParaGravar(const QString& editado, const TextoIni& lido, const platform::crypto::SecretProtector& segredos)
{
    QString corpo = editado;
    corpo.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList linhas = corpo.split(u'\n');
    QString sec;
    for (QString& linha : linhas) {
        sec = secao(linha, sec);
        const LinhaIni l = analisa(linha);
        if (!l.valor || !chaveSecreta(l.chave))
            continue;
        const QString prefixo = linha.left(linha.indexOf(u'=') + 1);
        const QString n = nome(sec, l.chave);
        QString valor = l.resto;
        // Only the exact mask under a name that was read brings the stored value back, with its
        // original spaces; any other text counts as newly typed.
        if (valor == QLatin1String(kMascaraSegredo) && lido.guardados.contains(n))
            valor = lido.guardados.value(n);
        // a password the programs read protected never stays in clear, typed anew or left from an older file
        if (guardadaProtegida(n) && !valor.trimmed().isEmpty()
            && !platform::crypto::SecretProtector::isProtected(valor.trimmed()))
            valor = segredos.protect(valor.trimmed(), platform::crypto::SecretKind::LocalSetting);
        // The prefix runs through "=", so the key keeps its spelling and spacing.
        linha = prefixo + valor;
    }
    QString texto = linhas.join(lido.quebra);
    if (lido.quebraFinal)
        texto += lido.quebra;
    return texto;
}

void gravaArquivoIni(const QString& caminho, const QString& editado, const TextoIni& lido,
                     const platform::crypto::SecretProtector& segredos)
{
    platform::writeFileAtomically(caminho, platform::encodeLocalText(textoParaGravar(editado, lido, segredos), lido.codificacao),
                                  platform::FileAccess::OwnerOnly);
}

} // namespace kiv::conf_tool
