// INI files with the semantics of the workstation's "conf.ini": case-blind names, raw values,
// defaults for what is missing, and rewrites that leave every other line where it was.
#pragma once

#include <QList>
#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

#include "platform/ini/LocalTextFile.h"

namespace kiv::platform {

// Lines: "[name]" opens a section; "key=value" gives a value, the value being the rest of the
// line after the first "="; blanks around names and values are ignored, and names are compared
// without regard to case. Lines starting with ";", blank lines, lines without "=" and lines before
// the first section are kept but never read. When a section or a key occurs twice, the first one
// counts. A key present with an empty value yields the empty text, not the default.
class IniFile {
public:
    IniFile() = default;
    // Reads the file; a missing or unreadable one is empty, so every read gives its default.
    explicit IniFile(QString path);
    [[nodiscard]] static IniFile fromText(QStringView text);

    [[nodiscard]] const QString& path() const { return m_path; }
    [[nodiscard]] bool existed() const { return m_existed; }
    [[nodiscard]] TextEncoding encoding() const { return m_encoding; }
    void setEncoding(TextEncoding encoding) { m_encoding = encoding; }

    [[nodiscard]] bool sectionExists(QStringView section) const;
    [[nodiscard]] bool valueExists(QStringView section, QStringView key) const;
    [[nodiscard]] std::optional<QString> value(QStringView section, QStringView key) const;
    [[nodiscard]] QString readString(QStringView section, QStringView key, const QString& defaultValue = QString()) const;
    // Decimal, or hexadecimal after "0x" or "$", with an optional sign; anything else gives the default.
    [[nodiscard]] int readInteger(QStringView section, QStringView key, int defaultValue) const;
    // A flag: an integer other than 0 is true; a value that is no integer gives the default.
    [[nodiscard]] bool readBool(QStringView section, QStringView key, bool defaultValue) const;

    // Section names as written in the file, in file order, each name once.
    [[nodiscard]] QStringList sections() const;
    // Keys of the section as written, in file order, each once.
    [[nodiscard]] QStringList keys(QStringView section) const;
    // Key and value pairs of the section, in file order, each key once.
    [[nodiscard]] QList<QPair<QString, QString>> sectionValues(QStringView section) const;

    // Writes change the text in memory; save() puts it in the file. A key that exists keeps its
    // line (and the spelling of its name); a new key goes after the last key of its section, a new
    // section at the end. Names must not be empty nor hold "=", "]" or a line break; values must not
    // hold a line break. Raises IniError otherwise.
    void writeString(QStringView section, QStringView key, QStringView value);
    void writeInteger(QStringView section, QStringView key, int value);
    void writeBool(QStringView section, QStringView key, bool value); // "1" or "0"
    bool deleteKey(QStringView section, QStringView key);
    bool eraseSection(QStringView section);

    [[nodiscard]] QString toText() const;
    [[nodiscard]] bool isModified() const { return m_modified; }
    // Writes the whole text to path() atomically, in the file's encoding; raises IniError.
    void save();
    void saveAs(const QString& path);

private:
    struct Line {
        QString text;
        QString key; // folded key name; empty when the line gives no value
    };
    struct Section {
        QString name; // as written
        QList<Line> lines; // the header is lines[0]
        QHash<QString, int> keyIndex; // folded key -> first line giving it
        void reindex();
        [[nodiscard]] int lastKeyLine() const;
    };

    void parse(QStringView text);
    [[nodiscard]] const Section* findSection(QStringView name) const;
    [[nodiscard]] Section* findSection(QStringView name);
    void reindexSections();

    QString m_path;
    bool m_existed = false;
    bool m_modified = false;
    TextEncoding m_encoding = TextEncoding::Windows1252;
    QString m_lineBreak = QStringLiteral("\r\n");
    bool m_finalBreak = true;
    QList<QString> m_preamble; // lines before the first section
    QList<Section> m_sections;
    QHash<QString, int> m_sectionIndex; // folded name -> first section of that name
};

} // namespace kiv::platform
