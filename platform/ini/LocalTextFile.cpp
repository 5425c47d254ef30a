#include "platform/ini/LocalTextFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>
#include <unistd.h>

namespace kiv::platform {

namespace {

constexpr char kWindows1252[] = "windows-1252";

bool hasNonAscii(const QByteArray& bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

} // namespace

QString decodeLocalText(const QByteArray& bytes, TextEncoding* found)
{
    auto tell = [found](TextEncoding e) {
        if (found)
            *found = e;
    };
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        tell(TextEncoding::Utf8WithBom);
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    }
    if (hasNonAscii(bytes)) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString text = utf8(bytes);
        if (!utf8.hasError()) {
            tell(TextEncoding::Utf8);
            return text;
        }
    }
    tell(TextEncoding::Windows1252);
    QStringDecoder ansi(kWindows1252);
    if (!ansi.isValid())
        throw IniError(QStringLiteral("The Windows-1252 code page is not available"));
    return ansi(bytes);
}

QByteArray encodeLocalText(QStringView text, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return text.toUtf8();
    case TextEncoding::Utf8WithBom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case TextEncoding::Windows1252:
        break;
    }
    QStringEncoder ansi(kWindows1252);
    if (!ansi.isValid())
        throw IniError(QStringLiteral("The Windows-1252 code page is not available"));
    QByteArray bytes = ansi(text);
    if (ansi.hasError()) {
        // The converter marks what the code page lacks with SUB; Windows writes "?" there.
        for (auto& c : bytes)
            if (c == '\x1A')
                c = '?';
    }
    return bytes;
}

QString safeFileName(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-' || u == u'_')
            out += c;
    }
    // Nothing kept, or too long for a file system's name: a name made from the whole text, so two such texts still
    // name two files.
    constexpr qsizetype kMaximo = 100;
    if (!out.isEmpty() && out.size() <= kMaximo)
        return out;
    const QString resumo = QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
    if (out.isEmpty())
        return QStringLiteral("x") + resumo;
    return out.left(kMaximo - 17) + u'-' + resumo;
}

namespace {

// `inPlaceFallback` off: a record, never written in place unless the name is a device or a pipe (a link to one),
// which a rename would replace by a file.
void replaceFile(const QString& path, const QByteArray& bytes, FileAccess access, bool inPlaceFallback,
                 const std::function<void()>& beforeNaming)
{
    const auto failed = [&path](const QString& reason) {
        return IniError(QStringLiteral("Cannot write the file \"%1\": %2").arg(path, reason), reason);
    };
    if (!inPlaceFallback) {
        const QFileInfo existing(path);
        if (existing.exists() && !existing.isFile()) {
            QFile device(path);
            if (!device.open(QIODevice::WriteOnly) || device.write(bytes) != bytes.size() || !device.flush())
                throw failed(device.errorString());
            if (beforeNaming)
                beforeNaming();
            return;
        }
    }
    QSaveFile file(path);
    file.setDirectWriteFallback(inPlaceFallback);
    if (!file.open(QIODevice::WriteOnly))
        throw failed(file.errorString());
    // Set on the temporary file before a byte is written, so the secret is never readable by others.
    if (access == FileAccess::OwnerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.cancelWriting();
        throw failed(file.errorString());
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw failed(reason);
    }
    if (beforeNaming) {
        // On disk before the caller commits what names it.
        if (::fdatasync(file.handle()) != 0) {
            const QString reason = qt_error_string(errno);
            file.cancelWriting();
            throw failed(reason);
        }
        try {
            beforeNaming();
        } catch (...) {
            file.cancelWriting();
            throw;
        }
    }
    if (!file.commit())
        throw failed(file.errorString());
}

} // namespace

void writeFileAtomically(const QString& path, const QByteArray& bytes, FileAccess access)
{
    // The program's folder may belong to another account than the one running it (the embedded default runs
    // the program as "kiv" beside root's files, and gives it its own conf.ini): no temporary file can be made
    // there, so a file the program owns is written in place.
    replaceFile(path, bytes, access, true, {});
}

void writeRecordFile(const QString& path, const QByteArray& bytes, const std::function<void()>& beforeNaming)
{
    replaceFile(path, bytes, FileAccess::Shared, false, beforeNaming);
}

} // namespace kiv::platform
