// Time-zone setting of one document component: how the offset written in date-times is found.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstdint>

namespace kiv::fiscal {

enum class TTimeZoneModoDeteccao : std::uint8_t { tzSistema, tzPCN, tzManual };

// Each component owns one; nothing here is shared between components.
class TTimeZoneConf {
public:
    [[nodiscard]] TTimeZoneModoDeteccao ModoDeteccao() const { return m_modo; }
    void setModoDeteccao(TTimeZoneModoDeteccao modo);
    [[nodiscard]] const QString& TimeZoneStr() const { return m_timeZoneStr; }
    // Raises EZUDaException with the checks' message; the stored value then stays.
    void setTimeZoneStr(const QString& valor);
    void Assign(const TTimeZoneConf& source);

    // Offset ("-03:00") to write for a date-time of a document of the given IBGE state code.
    [[nodiscard]] QString TimeZoneParaUF(int codigoUF, const QDateTime& dataHora) const;

    // Standard offset of a state, and inside the old daylight-saving periods its summer offset.
    [[nodiscard]] static QString TimeZoneDaUF(int codigoUF, const QDate& data);
    // A date-time read without an offset placed in the zone of the document's state (never the
    // workstation's); one with its own offset stays as read.
    [[nodiscard]] static QDateTime NoFusoDaUF(const QDateTime& lido, int codigoUF);
    // An instant (the database server's clock) as the state's clock reads it, with the state's offset: the date
    // and time of a document, the same on every workstation whatever its own clock and zone.
    [[nodiscard]] static QDateTime InstanteNaUF(const QDateTime& instante, int codigoUF);
    // Brazil's daylight saving, by date; none from the 2019 abolition on.
    [[nodiscard]] static bool EmHorarioDeVerao(const QDate& data);

private:
    TTimeZoneModoDeteccao m_modo = TTimeZoneModoDeteccao::tzSistema;
    QString m_timeZoneStr;
};

} // namespace kiv::fiscal
