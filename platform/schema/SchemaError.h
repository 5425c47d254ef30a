// Errors of the structure model, its parser and the applier.
#pragma once

#include <QString>
#include <stdexcept>

namespace kiv::platform::schema {

// Base of every error raised by the structure layer.
class SchemaError : public std::runtime_error {
public:
    explicit SchemaError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    [[nodiscard]] QString message() const { return m_message; }

private:
    QString m_message;
};

// A structure file that does not follow the restricted form; names the file and the line.
class SchemaParseError : public SchemaError {
public:
    SchemaParseError(const QString& file, int line, const QString& what)
        : SchemaError(QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(what)),
          m_file(file), m_line(line), m_what(what) {}
    [[nodiscard]] QString file() const { return m_file; }
    [[nodiscard]] int line() const { return m_line; }
    [[nodiscard]] QString reason() const { return m_what; }

private:
    QString m_file;
    int m_line;
    QString m_what;
};

// A model the applier refuses before running anything: a bad name, type or default.
class SchemaModelError : public SchemaError {
public:
    using SchemaError::SchemaError;
};

} // namespace kiv::platform::schema
