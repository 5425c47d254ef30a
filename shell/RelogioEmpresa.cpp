/*
 * Maps a Brazilian state to its time zone and reads the current date and time from the database
 * server. The zone set through usa_fuso_da_uf is held by Connection for the whole program, and
 * agora_servidor reads it back from there. aviso_relogio touches no database: it only compares the
 * two instants it is given.
 */
#include "shell/RelogioEmpresa.h"

#include "platform/db/Connection.h"

#include <QHash>
#include <QStringList>
#include <QTimeZone>

namespace kiv::shell {

QByteArray fuso_da_uf(const QString& uf)
{
    // The states keep no daylight saving since 2019; the zones carry the old periods for older dates.
    static const QHash<QString, QByteArray> fusos {
        {QStringLiteral("AM"), "America/Manaus"},      {QStringLiteral("RO"), "America/Manaus"},
        {QStringLiteral("RR"), "America/Manaus"},      {QStringLiteral("MT"), "America/Cuiaba"},
        {QStringLiteral("MS"), "America/Campo_Grande"}, {QStringLiteral("AC"), "America/Rio_Branco"},
    };
    // Listed apart from the map so that a mistyped or empty state gives an empty zone instead of
    // passing for São Paulo time.
    static const QStringList outras {"AP", "PA", "MA", "PI", "TO", "GO", "CE", "RN", "PB", "PE", "AL", "SE",
                                     "BA", "MG", "ES", "RJ", "SP", "PR", "SC", "RS", "DF"};
    const QString sigla = uf.trimmed().toUpper();
    if (const auto f = fusos.constFind(sigla); f != fusos.constEnd())
        return *f;
    return outras.contains(sigla) ? QByteArrayLiteral("America/Sao_Paulo") : QByteArray();
}

bool usa_fuso_da_uf(const QString& uf)
{
    const QByteArray fuso = fuso_da_uf(uf);
    // The empty check comes first, so an unknown state never reaches setProgramTimeZone and the
    // zone in force stays.
    return !fuso.isEmpty() && platform::db::Connection::setProgramTimeZone(fuso);
}

bool usa_fuso_da_empresa(platform::db::Connection& conn)
{
    return usa_fuso_da_uf(conn.selectValue(QStringLiteral("select uf from empresa limit 1")).toString());
}

QDate hoje_servidor(platform::db::Connection& conn)
{
    return conn.selectValue(QStringLiteral("select current_date")).toDate();
}

QDateTime agora_servidor(platform::db::Connection& conn)
{
    QByteArray fuso = platform::db::Connection::programTimeZone();
    // The company's row is queried only when no program zone has been set.
    if (fuso.isEmpty())
        fuso = fuso_da_uf(conn.selectValue(QStringLiteral("select uf from empresa limit 1")).toString());
    const QDateTime agora = platform::db::serverNow(conn);
    const QTimeZone zona(fuso);
    // Converting changes the clock reading, not the instant; without a usable zone the
    // workstation's own is used.
    return !fuso.isEmpty() && zona.isValid() ? agora.toTimeZone(zona) : agora.toLocalTime();
}

QString aviso_relogio(const QDateTime& estacao, const QDateTime& servidor)
{
    constexpr qint64 kTolerancia = 5 * 60;
    // Positive when the workstation is ahead of the server.
    const qint64 diferenca = servidor.secsTo(estacao);
    if (qAbs(diferenca) <= kTolerancia)
        return {};
    // Rounds to the nearest minute: 329 s gives 5, 330 s gives 6. Exactly 300 s has already
    // returned empty above.
    const qint64 minutos = (qAbs(diferenca) + 30) / 60;
    return QStringLiteral("O relógio deste computador está %1 minutos %2 em relação ao servidor (%3). Acerte a data "
                          "e a hora: as notas e o caixa usam a hora do servidor.")
        .arg(minutos)
        .arg(diferenca > 0 ? QStringLiteral("adiantado") : QStringLiteral("atrasado"))
        .arg(servidor.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
}

} // namespace kiv::shell
