#include "platform/report/ReportDataSource.h"

namespace kiv::platform::report {

QString ReportDataSource::displayLabel(int field) const
{
    return fieldNames().value(field);
}

int ReportDataSource::fieldIndex(const QString& name) const
{
    const QStringList names = fieldNames();
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace kiv::platform::report
