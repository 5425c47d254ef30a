// "certificados.ini": the workstation's certificate list, one positional block of seven lines a row.
#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace kiv::platform {

// A row of the certificate list: a certificate of the store (by serial) or a certificate file
// (path and password). The password is kept as the file holds it (protected or plain).
struct CertificateEntry {
    QString certificado;
    QString senha;
    QString nome;
    QDate validade;
    QString caminho;
    QString url;

    friend bool operator==(const CertificateEntry&, const CertificateEntry&) = default;
};

class CertificateListFile {
public:
    // Blocks of seven lines: "[n]", then CERTIFICADO, SENHA, NOME, VALIDADE, CAMINHO, URL. The reader
    // goes by position: it skips each block's first line and takes what follows the first "=" of the
    // others, whatever their key. A validity that is not a date becomes `today`. A last block cut short
    // leaves the missing lines empty, and blank lines at the end of the file are no block.
    [[nodiscard]] static QList<CertificateEntry> parse(QStringView text, const QDate& today);
    // A missing file is an empty list.
    [[nodiscard]] static QList<CertificateEntry> read(const QString& path, const QDate& today);

    // The whole file, in list order, numbered from 1; an empty list is an empty text.
    [[nodiscard]] static QString format(const QList<CertificateEntry>& rows);
    // Rewrites the whole file (Windows-1252, atomically); raises IniError when it cannot.
    static void write(const QString& path, const QList<CertificateEntry>& rows);

    // The workstation's short date form ("dd/MM/yyyy"), and its reading: day, month and year
    // separated by "/", "-" or "."; a two-digit year falls within fifty years of `today`.
    [[nodiscard]] static QString dateText(const QDate& date);
    [[nodiscard]] static QDate parseDate(QStringView text, const QDate& today);
};

} // namespace kiv::platform
