// A workstation whose clock reads another day than the company's state, for tests of the program's one clock.
#pragma once

#include "platform/db/Connection.h"

#include <QByteArray>
#include <QDateTime>
#include <ctime>

namespace kiv::shell::testing {

// Moves the test process's zone (TZ) so that its clock reads 01:xx of a state's next day, or 22:xx of its day
// before, whichever the hour allows; puts TZ and the program's zone back when it ends.
class EstacaoEmOutroDia {
public:
    EstacaoEmOutroDia() = default;
    ~EstacaoEmOutroDia()
    {
        qputenv("TZ", m_tz);
        ::tzset();
        (void)platform::db::Connection::setProgramTimeZone({});
    }
    EstacaoEmOutroDia(const EstacaoEmOutroDia&) = delete;
    EstacaoEmOutroDia& operator=(const EstacaoEmOutroDia&) = delete;

    // `fuso`: the state's offset from UTC, in seconds.
    void mudaPara(int fuso)
    {
        const int hora = QDateTime::currentDateTimeUtc().addSecs(fuso).time().hour();
        const int f = fuso / 3600;
        const int horas = hora >= 11 + f ? 25 + f - hora : f - hora - 2;  // the workstation's, from UTC
        qputenv("TZ", (horas > 0 ? QStringLiteral("Etc/GMT-%1") : QStringLiteral("Etc/GMT+%1")).arg(qAbs(horas)).toLatin1());
        ::tzset();
    }

private:
    QByteArray m_tz = qgetenv("TZ");
};

} // namespace kiv::shell::testing
