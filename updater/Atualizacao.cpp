/*
 * Replaces the installed program with a release, but only after checks that run from cheap to
 * costly. executa goes through local settings, signature, version, staging and replacement in that
 * order and returns at the first failure. Installed files stay untouched until the replacement
 * loop, so an earlier failure has at most the staging folder to clear. The helpers pass results by
 * return value alone. A caller may exchange copia and substitui, while the moves that put old
 * files back use the plain rename directly.
 */
#include "updater/Atualizacao.h"

#include "platform/crypto/Certificate.h"
#include "platform/crypto/Digest.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace kiv::updater {

using platform::crypto::DigestAlgorithm;

namespace {

ResultadoAtualizacao resultado(ResultadoAtualizacao::Estado estado, const QString& mensagem)
{
    ResultadoAtualizacao r;
    r.estado = estado;
    r.mensagem = mensagem;
    return r;
}

// An unreadable file gives the same empty array as an empty one, so callers have one case to test.
QByteArray le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Empty when the file cannot be opened, which can never equal a listed hash of 64 digits.
QByteArray hashArquivo(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return platform::crypto::digest(DigestAlgorithm::Sha256, f).toHex();
}

// A path of the list that stays inside the folder it is read from.
bool caminhoSeguro(const QString& rel)
{
    // A backslash separates folders on Windows and a colon marks a drive, and the split below
    // would see neither.
    if (rel.isEmpty() || rel.startsWith(QLatin1Char('/')) || rel.contains(QLatin1Char('\\')) || rel.contains(QLatin1Char(':')))
        return false;
    // split keeps empty parts, so "a//b" and "a/" are refused too, as is "a/../b" although it
    // would end up inside.
    for (const QString& parte : rel.split(QLatin1Char('/')))
        if (parte.isEmpty() || parte == u"." || parte == u"..")
            return false;
    return true;
}

struct Manifesto {
    QString versao;
    QList<QPair<QString, QByteArray>> arquivos; // path, sha256 hex
};

// Strict on purpose of the format: one line that is neither blank, nor a version, nor a file entry
// refuses the whole list.
std::optional<Manifesto> leManifesto(const QByteArray& texto)
{
    Manifesto m;
    const QList<QByteArray> linhas = texto.split('\n');
    // Only lower-case digits match, because executa compares the hash byte by byte with the output
    // of toHex.
    static const QRegularExpression arquivo(QStringLiteral("^([0-9a-f]{64})  (.+)$"));
    for (QByteArray linha : linhas) {
        if (linha.endsWith('\r'))
            linha.chop(1);
        if (linha.isEmpty())
            continue;
        const QString l = QString::fromUtf8(linha);
        // The prefix has 7 characters with its space, so "VERSAO 2.0" leaves "2.0".
        if (l.startsWith(QStringLiteral("VERSAO "))) {
            if (!m.versao.isEmpty())
                return std::nullopt;
            m.versao = l.mid(7).trimmed();
            continue;
        }
        const auto x = arquivo.match(l);
        if (!x.hasMatch() || !caminhoSeguro(x.captured(2)))
            return std::nullopt;
        m.arquivos.append({x.captured(2), x.captured(1).toLatin1()});
    }
    if (m.versao.isEmpty())
        return std::nullopt;
    return m;
}

// QFile::copy never overwrites, so the target goes first; that remove fails when there is no
// target, which is no error here.
bool copiaPadrao(const QString& de, const QString& para)
{
    QFile::remove(para);
    return QFile::copy(de, para);
}

// QFile::rename returns false when the target exists, so the place must be emptied before each
// move.
bool substituiPadrao(const QString& de, const QString& para)
{
    return QFile::rename(de, para);
}

} // namespace

// executa refuses only -1, so a release equal to the installed version is put in again.
int comparaVersoes(const QString& a, const QString& b)
{
    const QStringList pa = a.trimmed().split(u'.');
    const QStringList pb = b.trimmed().split(u'.');
    for (qsizetype i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        // toULongLong gives 0 for text that is no number: "2,0" would count as 0 and look older
        // than "1.0". Callers therefore ask versaoLegivel first.
        const qulonglong x = i < pa.size() ? pa[i].toULongLong() : 0;
        const qulonglong y = i < pb.size() ? pb[i].toULongLong() : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

bool versaoLegivel(const QString& versao)
{
    // Nine digits a part at most keeps every number well within qulonglong, where an overflow
    // would read as 0. An empty text fails, as one digit is required.
    static const QRegularExpression numeros(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9})*$"));
    return numeros.match(versao).hasMatch();
}

bool arquivoLocal(const QString& nome)
{
    return nome.contains(QStringLiteral(".ini"), Qt::CaseInsensitive) || nome.contains(QStringLiteral(".cds"), Qt::CaseInsensitive);
}

Atualizador::Atualizador(QString pastaPrograma) : copia(copiaPadrao), substitui(substituiPadrao), m_pasta(std::move(pastaPrograma)) {}

// Reads settings and release afresh and leaves m_pasta alone, so the same object can run again
// after a failure.
ResultadoAtualizacao Atualizador::executa()
{
    using E = ResultadoAtualizacao::Estado;
    const QDir programa(m_pasta);
    const QString iniLocal = programa.filePath(QStringLiteral("conf.ini"));
    if (!QFileInfo::exists(iniLocal))
        return resultado(E::SemIniLocal, QStringLiteral("Arquivo ini local não encontrado"));
    platform::IniFile ini(iniLocal);
    const QString servidor = ini.readString(u"GERAL", u"CAMINHO_SERVIDOR").trimmed();
    if (servidor.isEmpty())
        return resultado(E::SemCaminho, QStringLiteral("Caminho do servidor não encontrado"));
    // The one signer whose releases this installation takes; there is no signer built in.
    const QString assinante = ini.readString(u"GERAL", u"ASSINANTE_ATUALIZACAO").trimmed().remove(QLatin1Char(':')).toLower();
    // Colons are gone and letters lowered by now: a fingerprint configured as "AB:CD" has become
    // "abcd", the form toHex gives.
    if (assinante.isEmpty())
        return resultado(E::SemAssinante, QStringLiteral("Assinante das atualizações não configurado (GERAL, ASSINANTE_ATUALIZACAO)."));

    const QDir release(QDir::fromNativeSeparators(servidor));
    const QString invalida = QStringLiteral("A versão em %1 não está assinada pelo assinante configurado; nada foi atualizado.")
                                 .arg(QDir::toNativeSeparators(release.path()));
    const QByteArray textoManifesto = le(release.filePath(QString::fromLatin1(kManifesto)));
    // A certificate that cannot be parsed becomes a null one, so it ends in the same refusal as a
    // bad signature instead of an exception leaving executa.
    const platform::crypto::Certificate certificado = [&] {
        try {
            return platform::crypto::Certificate::fromPem(le(release.filePath(QString::fromLatin1(kCertificado))));
        } catch (const std::exception&) {
            return platform::crypto::Certificate();
        }
    }();
    const QByteArray assinatura = QByteArray::fromBase64(le(release.filePath(QString::fromLatin1(kAssinatura))).trimmed());
    // The certificate comes from the release folder itself, so it counts only when its SHA-256
    // equals the configured signer. isNull stands before der() and verify, which then never run on
    // a null certificate. The signature covers the exact bytes that leManifesto parses next.
    if (textoManifesto.isEmpty() || certificado.isNull() || assinatura.isEmpty()
        || platform::crypto::digest(DigestAlgorithm::Sha256, certificado.der()).toHex() != assinante.toLatin1()
        || !certificado.verify(DigestAlgorithm::Sha256, textoManifesto, assinatura))
        return resultado(E::ReleaseInvalida, invalida);
    const std::optional<Manifesto> manifesto = leManifesto(textoManifesto);
    if (!manifesto)
        return resultado(E::ReleaseInvalida, invalida);
    // The version recorded is the signed one; the folder's settings must say the same.
    const QString versaoServidor = platform::IniFile(release.filePath(QStringLiteral("conf.ini"))).readString(u"GERAL", u"VERSAO");
    // Compared as text, so "2.0" and "2.00" do not agree.
    if (versaoServidor != manifesto->versao)
        return resultado(E::ReleaseInvalida, invalida);
    // A version that is not dotted numbers cannot be compared: taking the release then could go back.
    const QString instalada = ini.readString(u"GERAL", u"VERSAO").trimmed();
    if (!versaoLegivel(instalada))
        return resultado(E::VersaoIlegivel, QStringLiteral("A versão instalada (GERAL, VERSAO: \"%1\") não pôde ser lida; nada foi atualizado.")
                                                .arg(instalada));
    if (!versaoLegivel(manifesto->versao))
        return resultado(E::VersaoIlegivel, QStringLiteral("A versão \"%1\" em %2 não pôde ser lida; nada foi atualizado.")
                                                .arg(manifesto->versao, QDir::toNativeSeparators(release.path())));
    // A signed older release is still older: going back would bring back what later releases mended.
    if (comparaVersoes(manifesto->versao, instalada) < 0)
        return resultado(E::ReleaseAnterior, QStringLiteral("A versão %1 em %2 é anterior à instalada (%3); nada foi atualizado.")
                                                 .arg(manifesto->versao, QDir::toNativeSeparators(release.path()), instalada));

    // Staging beside the program folder, checked file by file.
    const QString nomePasta = QFileInfo(programa.absolutePath()).fileName();
    QDir pai(programa.absolutePath());
    pai.cdUp();
    const QString preparo = pai.filePath(nomePasta + QStringLiteral(".atualizacao"));
    const QString anterior = pai.filePath(nomePasta + QStringLiteral(".anterior"));
    // Leftovers of an interrupted run must go: an old file still lying in the kept-aside folder
    // would make the rename fail and look like a file in use.
    QDir(preparo).removeRecursively();
    QDir(anterior).removeRecursively();
    const auto falha = [&](E estado, const QString& msg) {
        QDir(preparo).removeRecursively();
        return resultado(estado, msg);
    };
    QList<QString> aplicar;
    for (const auto& [rel, hash] : manifesto->arquivos) {
        if (arquivoLocal(QFileInfo(rel).fileName()))
            continue;
        const QString destino = QDir(preparo).filePath(rel);
        QDir().mkpath(QFileInfo(destino).absolutePath());
        if (!copia(release.filePath(rel), destino))
            return falha(E::Falhou, QStringLiteral("Não foi possível copiar %1 do servidor; nada foi atualizado.").arg(rel));
        // The staged copy is hashed, not the server's file, so the bytes checked are the bytes put
        // in place even if the server changes meanwhile.
        if (hashArquivo(destino) != hash)
            return falha(E::ReleaseInvalida, invalida);
        aplicar << rel;
    }

    // In place, the old files kept aside until every file is in.
    QStringList feitos, novos, emUso;
    for (const QString& rel : aplicar) {
        const QString alvo = programa.filePath(rel);
        const QString guarda = QDir(anterior).filePath(rel);
        QDir().mkpath(QFileInfo(alvo).absolutePath());
        // Must be asked before the old file is moved aside, since afterwards the answer would be
        // no.
        const bool existia = QFileInfo::exists(alvo);
        if (existia) {
            QDir().mkpath(QFileInfo(guarda).absolutePath());
            if (!substitui(alvo, guarda)) {
                emUso << rel;
                break;
            }
        }
        // This file is in neither list yet, so the undo below would miss it; its old copy has to
        // go back here.
        if (!substitui(QDir(preparo).filePath(rel), alvo)) {
            if (existia)
                (void)substituiPadrao(guarda, alvo);
            emUso << rel;
            break;
        }
        (existia ? feitos : novos) << rel;
    }
    if (!emUso.isEmpty()) {
        for (const QString& rel : novos)
            QFile::remove(programa.filePath(rel));
        for (const QString& rel : feitos) {
            // The new file has to leave first, or the rename back would find its target taken.
            QFile::remove(programa.filePath(rel));
            (void)substituiPadrao(QDir(anterior).filePath(rel), programa.filePath(rel));
        }
        QDir(anterior).removeRecursively();
        ResultadoAtualizacao r = falha(E::ArquivosEmUso, QStringLiteral("Arquivo em uso: %1. Feche os programas do sistema e tente de novo;"
                                                                         " nada foi atualizado.")
                                                             .arg(emUso.join(QStringLiteral(", "))));
        r.emUso = emUso;
        return r;
    }
    QDir(preparo).removeRecursively();
    QDir(anterior).removeRecursively();
    // Written last so that a run cut short keeps the old number and the next one takes the release
    // again.
    ini.writeString(u"GERAL", u"VERSAO", manifesto->versao);
    ini.save();
    ResultadoAtualizacao r = resultado(E::Atualizado, QStringLiteral("Atualizado para a versão %1").arg(manifesto->versao));
    r.versao = manifesto->versao;
    return r;
}

} // namespace kiv::updater
