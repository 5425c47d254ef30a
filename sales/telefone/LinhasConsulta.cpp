/*
 * Runs a statement and copies its whole result into memory, one map per row, then reads single
 * fields out of those maps as text, number, date or time. The readers look at the type the value
 * really has, since a column may arrive as a Decimal, a date, a time or plain text. Field names
 * are stored in lower case, so the readers must be asked for them in lower case.
 */
#include "sales/telefone/LinhasConsulta.h"

#include "platform/db/Query.h"
#include "platform/db/RowValues.h"

namespace kiv::sales {

QList<Linha> consultaLinhas(platform::db::Connection& conn, const QString& sql, const QVariantMap& params)
{
    platform::db::Query q(conn, sql);
    q.setReadOnly(true);
    for (auto i = params.cbegin(); i != params.cend(); ++i)
        q.setParam(i.key(), i.value());
    q.open();
    QList<Linha> out;
    const auto campos = q.fields();
    for (q.first(); !q.eof(); q.next()) {
        Linha l;
        // A null is stored as an empty QVariant, which the readers recognise with isNull(). Two
        // columns with the same name would share one key and the later would win, hence the
        // aliases in the statements.
        for (const auto* f : campos)
            l.insert(f->fieldName().toLower(), f->isNull() ? QVariant() : f->value());
        out << l;
    }
    return out;
}

QString texto(const Linha& l, const QString& campo)
{
    const QVariant v = l.value(campo);
    if (v.isNull())
        return {};
    // The exact type is tested, because canConvert() alone would also accept other types that have
    // a registered conversion to Decimal.
    if (v.canConvert<platform::Decimal>() && v.userType() == qMetaTypeId<platform::Decimal>())
        return v.value<platform::Decimal>().toString();
    if (v.userType() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.userType() == QMetaType::QTime)
        return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    return v.toString().trimmed();
}

int inteiro(const Linha& l, const QString& campo)
{
    const QVariant v = l.value(campo);
    // A Decimal goes through its text so that both branches follow the same reading rules of
    // intOfText().
    if (v.userType() == qMetaTypeId<platform::Decimal>())
        return platform::db::intOfText(v.value<platform::Decimal>().toString());
    return platform::db::intOfText(v.toString());
}

platform::Decimal decimal(const Linha& l, const QString& campo)
{
    const QVariant v = l.value(campo);
    if (v.userType() == qMetaTypeId<platform::Decimal>())
        return v.value<platform::Decimal>();
    return platform::db::decimalOfText(v.toString());
}

QDate data(const Linha& l, const QString& campo)
{
    const QVariant v = l.value(campo);
    return v.isNull() ? QDate() : v.toDate();
}

QTime hora(const Linha& l, const QString& campo)
{
    const QVariant v = l.value(campo);
    if (v.isNull())
        return {};
    if (v.userType() == QMetaType::QTime)
        return v.toTime();
    // Eight characters are just "hh:mm:ss", so fractions are cut off: "14:05:09.123" reads as
    // 14:05:09. Text in another shape gives an invalid time.
    return QTime::fromString(v.toString().trimmed().left(8), QStringLiteral("hh:mm:ss"));
}

} // namespace kiv::sales
