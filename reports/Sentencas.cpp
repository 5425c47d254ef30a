#include "reports/Sentencas.h"

#include "platform/report/ReportError.h"

namespace kiv::reports {

void periodo(finance::relatorios::Sentenca& s, const QString& coluna, const QDate& inicio, const QDate& fim)
{
    s.linha(QStringLiteral("and %1 >= :datai and %1 <= :dataf").arg(coluna));
    s.data(QStringLiteral("datai"), inicio);
    s.data(QStringLiteral("dataf"), fim);
}

void validaPeriodo(const QDate& inicio, const QDate& fim, const QString& mensagem)
{
    if (!inicio.isValid() || !fim.isValid())
        throw platform::report::ReportError(mensagem);
}

QString dma(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

platform::Decimal decimalDe(const QVariant& v)
{
    if (v.isNull())
        return {};
    return v.metaType() == QMetaType::fromType<platform::Decimal>() ? v.value<platform::Decimal>() : platform::Decimal(v.toLongLong());
}

} // namespace kiv::reports
