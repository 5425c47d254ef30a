/*
 * Resolves template paths by walking them one part at a time, taking the exact spelling when it
 * exists and otherwise the first entry that matches without regard to case. Choosing between a
 * customised and a standard template rests on that walk: a missing custom file falls through
 * silently, a missing standard file throws. The base folder, set at construction, is the only
 * state.
 */
#include "platform/report/TemplateLocator.h"

#include "platform/report/ReportError.h"

#include <QDir>
#include <QFileInfo>

namespace kiv::platform::report {

TemplateLocator::TemplateLocator(QString baseDir) : m_baseDir(std::move(baseDir)) {}

QString TemplateLocator::find(const QString& relativePath) const
{
    QString normal = relativePath;
    normal.replace(u'\\', u'/');
    const bool absolute = QDir::isAbsolutePath(normal);
    // Empty parts are skipped, so "base//x" resolves like "base/x".
    const QStringList parts = normal.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    QString current = absolute ? QStringLiteral("/") : (m_baseDir.isEmpty() ? QDir::currentPath() : m_baseDir);
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        const bool last = i == parts.size() - 1;
        const QString exact = QDir(current).filePath(part);
        const QFileInfo exactInfo(exact);
        // The last part must be a file and earlier ones folders; a folder named like the template
        // is passed over here.
        if (exactInfo.exists() && (last ? exactInfo.isFile() : exactInfo.isDir())) {
            current = exact;
            continue;
        }
        const QDir dir(current);
        // Sorted by name, so entries differing only in case are tried in a fixed order.
        const QStringList entries =
            dir.entryList(last ? QDir::Files : (QDir::Dirs | QDir::NoDotAndDotDot), QDir::Name);
        QString match;
        for (const QString& e : entries) {
            if (e.compare(part, Qt::CaseInsensitive) == 0) {
                match = e;
                break;
            }
        }
        if (match.isEmpty())
            return {};
        current = dir.filePath(match);
    }
    return current;
}

QString TemplateLocator::choose(const QString& customPath, const QString& standardPath) const
{
    if (!customPath.isEmpty()) {
        const QString custom = find(customPath);
        if (!custom.isEmpty())
            return custom;
    }
    const QString standard = find(standardPath);
    if (standard.isEmpty())
        throw ReportError(QStringLiteral("Modelo de relatório não encontrado: %1").arg(standardPath));
    return standard;
}

QString TemplateLocator::chooseByName(const QString& area, const QString& name) const
{
    return choose(QStringLiteral("relatorios/personalizados/%1.fr3").arg(name),
                  QStringLiteral("relatorios/%1/%2.fr3").arg(area, name));
}

} // namespace kiv::platform::report
