// Text files of the workstation: their encoding, and replacing them without leaving half a file.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <functional>
#include <stdexcept>
#include <vector>

namespace kiv::platform {

class IniError : public std::runtime_error {
public:
    explicit IniError(const QString& message, QString reason = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_reason(std::move(reason)) {}
    [[nodiscard]] const QString& message() const { return m_message; }
    // What the system said of a file that could not be written ("No space left on device"), when it said it.
    [[nodiscard]] const QString& reason() const { return m_reason; }

private:
    QString m_message;
    QString m_reason;
};

// How the text of a local file is stored. Files are the workstation's ANSI code page
// (Windows-1252); one that starts with a UTF-8 byte-order mark, or that is valid UTF-8 with
// accented letters in it (edited by hand on Linux), is read as UTF-8 and written back the same way.
enum class TextEncoding { Windows1252, Utf8, Utf8WithBom };

// Decodes file bytes by the rule above and tells which encoding was found.
[[nodiscard]] QString decodeLocalText(const QByteArray& bytes, TextEncoding* found = nullptr);
// Windows-1252 (characters it lacks become "?", as on Windows) or UTF-8.
[[nodiscard]] QByteArray encodeLocalText(QStringView text, TextEncoding encoding = TextEncoding::Windows1252);
// Who may read a written file: as the folder's other files, or its owner alone (a file that holds
// passwords or keys, protected or not, is 0600 whatever mode an older copy had).
enum class FileAccess { Shared, OwnerOnly };

// Replaces the file at `path` by `bytes` in one step (temporary file, then rename), so that a
// crash leaves the old file or the new one, never half of one. Raises IniError.
void writeFileAtomically(const QString& path, const QByteArray& bytes, FileAccess access = FileAccess::Shared);

// The same for a file that stands for a saved record (a fiscal document, a remittance): never written in place
// when no temporary file can be made beside it (a device or a pipe under the name is written into, never replaced). `beforeNaming`, when given, runs once the bytes are on disk under
// no name yet: what it throws leaves no file, so a transaction it commits is what gives the file its name. A kill
// before the name leaves nothing. Raises IniError, or what `beforeNaming` threw.
void writeRecordFile(const QString& path, const QByteArray& bytes, const std::function<void()>& beforeNaming = {});

// One file of a batch of record files.
struct RecordFile {
    QString path;
    QByteArray bytes;
};

// A file of the batch that could not be written (its index in the batch): nothing of it under its name.
struct RecordFileFailure {
    size_t index;
    IniError error;
};

// The batch's files as writeRecordFile writes one, with one flush to disk for all of them: each written under no
// name yet, all flushed together, `beforeNaming` (when given) run, then each named and each folder flushed once.
// A kill before the names leaves none of them, one while naming leaves each file the old one or the new one whole.
// A file that cannot be written is left out, the others written; the failures are returned. With `beforeNaming`
// given, a file that cannot be written raises its error before `beforeNaming` runs, and none is named. The folders
// must exist. Raises what `beforeNaming` threw (then nothing is named).
[[nodiscard]] std::vector<RecordFileFailure> writeRecordFiles(const std::vector<RecordFile>& files,
                                                              const std::function<void()>& beforeNaming = {});

// A file name's part from outside data (a reply's or document's number or id): only ASCII letters, digits, "-", "_",
// so no folder, none above, no extension; never empty, at most 100 (a text that keeps nothing or too much: its hash).
[[nodiscard]] QString safeFileName(const QString& text);

} // namespace kiv::platform
