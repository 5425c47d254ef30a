// A member of a JSON reply as text, whatever type the peer gave it: replies write the same field as a
// string in one version and as a number or a boolean in the next.
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <QString>

#include <cmath>

namespace kiv::platform {

// Strings as they came; a whole number in digits ("12", never "12.0" or "1.2e+01"), any other number in
// its shortest exact form; true/false; an object or array as its compact JSON; null and absent empty.
[[nodiscard]] inline QString jsonText(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::String: return v.toString();
    case QJsonValue::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double d = v.toDouble();
        // beyond ±2^63 the cast to an integer is undefined: such a number keeps its exponent
        if (std::trunc(d) == d && std::fabs(d) < 9.2e18)
            return QString::number(qint64(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Object: return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Array: return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    default: return {};
    }
}

[[nodiscard]] inline QString jsonText(const QJsonObject& o, const char* key)
{
    return jsonText(o.value(QLatin1String(key)));
}

} // namespace kiv::platform
