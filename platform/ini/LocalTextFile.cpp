#include "platform/ini/LocalTextFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <thread>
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

IniError writeFailed(const QString& path, const QString& reason)
{
    return IniError(QStringLiteral("Cannot write the file \"%1\": %2").arg(path, reason), reason);
}

// Replaces the file by a temporary one beside it; written in place when none can be made there.
void replaceFile(const QString& path, const QByteArray& bytes, FileAccess access)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        throw writeFailed(path, file.errorString());
    // Set on the temporary file before a byte is written, so the secret is never readable by others.
    if (access == FileAccess::OwnerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.cancelWriting();
        throw writeFailed(path, file.errorString());
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw writeFailed(path, reason);
    }
    if (!file.commit())
        throw writeFailed(path, file.errorString());
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

// A batch's file on its way to its name.
struct Pending {
    QString path;           // where it goes (a link's target)
    QByteArray nativePath;
    const QByteArray* bytes = nullptr;
    bool device = false;    // a device or a pipe under the name: written into when the others are named
    int fd = -1;            // the file under no name (O_TMPFILE), or under `temporary`
    QByteArray temporary;   // a named temporary file, where the file system makes none without a name
    std::optional<IniError> failure;  // left out of the batch for this
};

// What is left of a batch that did not end: descriptors closed, named temporary files removed.
struct Batch {
    std::vector<Pending> files;
    ~Batch()
    {
        for (Pending& f : files)
            drop(f);
    }
    static void drop(Pending& f)
    {
        if (f.fd >= 0)
            ::close(f.fd);
        f.fd = -1;
        if (!f.temporary.isEmpty())
            ::unlink(f.temporary.constData());
        f.temporary.clear();
    }
};

QByteArray folderOf(const QByteArray& nativePath)
{
    const qsizetype slash = nativePath.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : nativePath.left(slash);
}

// A name beside `target` that no file has, for a file about to take the target's name.
QByteArray temporaryName(const QByteArray& target, int attempt)
{
    return target + ".kiv" + QByteArray::number(qint64(::getpid())) + '-' + QByteArray::number(attempt);
}

void openUnnamed(Pending& f)
{
    struct stat existing {};
    const bool exists = ::stat(f.nativePath.constData(), &existing) == 0;
    const mode_t mode = 0666;
    f.fd = ::open(folderOf(f.nativePath).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (f.fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        for (int attempt = 0; f.fd < 0 && attempt < 100; ++attempt) {
            const QByteArray name = temporaryName(f.nativePath, attempt);
            f.fd = ::open(name.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
            if (f.fd >= 0)
                f.temporary = name;
            else if (errno != EEXIST)
                break;
        }
    }
    if (f.fd < 0)
        throw writeFailed(f.path, qt_error_string(errno));
    // the file it replaces keeps who may read it
    if (exists && ::fchmod(f.fd, existing.st_mode & 07777) != 0)
        throw writeFailed(f.path, qt_error_string(errno));
}

// The files' writing started together and their syncs issued at once, so that the file system commits them in one
// go rather than one flush of the disk per file.
void flushTogether(std::vector<Pending>& files)
{
    std::vector<Pending*> onDisk;
    for (Pending& f : files)
        if (f.fd >= 0) {
            ::sync_file_range(f.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
            onDisk.push_back(&f);
        }
    std::vector<int> failures(onDisk.size(), 0);
    std::atomic<size_t> next {0};
    const auto sync = [&] {
        for (size_t i = next++; i < onDisk.size(); i = next++)
            if (::fdatasync(onDisk[i]->fd) != 0)
                failures[i] = errno;
    };
    constexpr size_t kThreads = 8;
    std::vector<std::thread> helpers;
    for (size_t i = 1; i < std::min(kThreads, onDisk.size()); ++i)
        helpers.emplace_back(sync);
    sync();
    for (std::thread& t : helpers)
        t.join();
    for (size_t i = 0; i < onDisk.size(); ++i)
        if (failures[i] != 0) {
            onDisk[i]->failure = writeFailed(onDisk[i]->path, qt_error_string(failures[i]));
            Batch::drop(*onDisk[i]);
        }
}

void name(Pending& f)
{
    if (f.device) {
        QFile device(f.path);
        if (!device.open(QIODevice::WriteOnly) || device.write(*f.bytes) != f.bytes->size() || !device.flush())
            throw writeFailed(f.path, device.errorString());
        return;
    }
    if (f.temporary.isEmpty()) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(f.fd);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, f.nativePath.constData(), AT_SYMLINK_FOLLOW) == 0)
            return;
        if (errno != EEXIST)
            throw writeFailed(f.path, qt_error_string(errno));
        // a file is there: linked beside it, then renamed over it in one step
        for (int attempt = 0; f.temporary.isEmpty(); ++attempt) {
            const QByteArray name = temporaryName(f.nativePath, attempt);
            if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0)
                f.temporary = name;
            else if (errno != EEXIST || attempt >= 100)
                throw writeFailed(f.path, qt_error_string(errno));
        }
    }
    if (::rename(f.temporary.constData(), f.nativePath.constData()) != 0)
        throw writeFailed(f.path, qt_error_string(errno));
    f.temporary.clear();
}

} // namespace

void writeFileAtomically(const QString& path, const QByteArray& bytes, FileAccess access)
{
    // The program's folder may belong to another account than the one running it (the embedded default runs
    // the program as "kiv" beside root's files, and gives it its own conf.ini): no temporary file can be made
    // there, so a file the program owns is written in place.
    replaceFile(path, bytes, access);
}

void writeRecordFile(const QString& path, const QByteArray& bytes, const std::function<void()>& beforeNaming)
{
    const std::vector<RecordFileFailure> failures = writeRecordFiles({{path, bytes}}, beforeNaming);
    if (!failures.empty())
        throw failures.front().error;
}

std::vector<RecordFileFailure> writeRecordFiles(const std::vector<RecordFile>& files,
                                                const std::function<void()>& beforeNaming)
{
    Batch batch;
    batch.files.reserve(files.size());
    for (const RecordFile& r : files) {
        Pending& f = batch.files.emplace_back();
        const QFileInfo existing(r.path);
        // a link is written through, as a rename would replace the link itself
        f.path = existing.isSymLink() && existing.exists() ? existing.canonicalFilePath() : r.path;
        f.nativePath = QFile::encodeName(f.path);
        f.bytes = &r.bytes;
        f.device = existing.exists() && !existing.isFile();
        if (f.device)
            continue;
        try {
            openUnnamed(f);
            if (!writeAll(f.fd, r.bytes))
                throw writeFailed(f.path, qt_error_string(errno));
        } catch (const IniError& e) {
            f.failure = e;
            Batch::drop(f);
        }
    }
    flushTogether(batch.files);
    if (beforeNaming) {
        // What it commits stands for every file of the batch: a file not on disk stops it, and nothing is named.
        for (const Pending& f : batch.files)
            if (f.failure)
                throw *f.failure;
        beforeNaming();
    }
    std::vector<QByteArray> folders;
    for (Pending& f : batch.files) {
        if (f.failure)
            continue;
        try {
            name(f);
        } catch (const IniError& e) {
            f.failure = e;
            Batch::drop(f);
            continue;
        }
        const QByteArray folder = folderOf(f.nativePath);
        if (!f.device && std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    for (const QByteArray& folder : folders) {
        const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const int failure = fd < 0 || ::fsync(fd) != 0 ? errno : 0;
        if (fd >= 0)
            ::close(fd);
        if (failure == 0)
            continue;
        // the names there may not last: told against the folder's files
        for (Pending& f : batch.files)
            if (!f.failure && !f.device && folderOf(f.nativePath) == folder)
                f.failure = writeFailed(f.path, qt_error_string(failure));
    }
    std::vector<RecordFileFailure> failures;
    for (size_t i = 0; i < batch.files.size(); ++i)
        if (batch.files[i].failure)
            failures.push_back({i, *batch.files[i].failure});
    return failures;
}

} // namespace kiv::platform
