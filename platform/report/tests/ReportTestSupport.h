// Helpers of the report tests: fixtures and the outside readers that judge the PDFs.
#pragma once

#include "platform/decimal/Decimal.h"
#include "platform/report/MemoryDataSource.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

namespace kiv::platform::report::testing {

inline QVariant dec(const char* text)
{
    // Parses from text, so an amount such as 1000.25 never passes through a binary double.
    return QVariant::fromValue(kiv::platform::Decimal::parse(QString::fromLatin1(text)));
}

// Output of a program, or the empty text when it failed.
inline QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    // A program that can't start, runs past 60 seconds, crashes or returns a nonzero code gives
    // the same empty text, so callers can't tell these apart from a program that printed nothing.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString pdfText(const QString& pdf)
{
    // The final "-" sends the text to standard output, where run() collects it; -layout keeps
    // words of one printed line together.
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

inline QString pdfPageText(const QString& pdf, int page)
{
    const QString n = QString::number(page);
    // The same number as first and last page selects one page, counted from 1.
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), n, QStringLiteral("-l"), n, pdf,
                                             QStringLiteral("-")});
}

inline int pdfPages(const QString& pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    for (const QString& line : info.split(u'\n')) {
        if (line.startsWith(u"Pages:"))
            return line.mid(6).trimmed().toInt();
    }
    // -1 marks a file pdfinfo couldn't read and can't be confused with a page count.
    return -1;
}

// Decoded symbols of the first page ("CODE-128:...", "QR-Code:..."), read from a picture of it at `dpi`.
inline QStringList decodeSymbols(const QString& pdf, const QString& workDir, int dpi = 300)
{
    const QString prefix = workDir + QStringLiteral("/page");
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QStringLiteral("1"),
                                     QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"), pdf, prefix});
    QString png;
    // pdftoppm pads the page number to the width of the last one: "-1" for up to nine pages, "-01"
    // for ten to 99.
    for (const QString& candidate : QStringList{prefix + QStringLiteral("-1.png"), prefix + QStringLiteral("-01.png")}) {
        if (QFile::exists(candidate))
            png = candidate;
    }
    if (png.isEmpty())
        return {};
    return run(QStringLiteral("zbarimg"), {QStringLiteral("-q"), png}).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace kiv::platform::report::testing
