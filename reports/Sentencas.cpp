/*
 * Adds the shared conditions to a report's statement, checks its period and reads its result cells
 * as decimals. The cell overloads of decimalDe all end in the QVariant one, so one conversion rule
 * holds.
 */
#include "reports/Sentencas.h"

#include "platform/db/RowValues.h"
#include "platform/report/ReportError.h"

namespace kiv::reports {

void periodo(finance::relatorios::Sentenca& s, const QString& coluna, const QDate& inicio, const QDate& fim)
{
    // The column name goes into the SQL as text, so pass a fixed name, and a where must already
    // stand before this "and".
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
    return platform::db::decimalOfValue(v);
}

platform::Decimal decimalDe(const platform::report::ReportDataSource& d, int linha, int coluna)
{
    return decimalDe(d.value(linha, coluna));
}

int coluna(const platform::report::ReportDataSource& d, const QString& nome)
{
    const int c = static_cast<int>(d.fieldNames().indexOf(nome));
    // indexOf gives -1 for an absent name, which must not reach value().
    if (c < 0)
        throw platform::report::ReportError(QStringLiteral("Campo ausente: %1").arg(nome));
    return c;
}

platform::Decimal decimalDe(const platform::report::ReportDataSource& d, int linha, const QString& nome)
{
    return decimalDe(d.value(linha, coluna(d, nome)));
}

} // namespace kiv::reports
