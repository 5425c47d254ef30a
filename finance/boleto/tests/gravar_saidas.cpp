// Writes every bank's output digests (saidas_bancos.txt), and with a folder the texts themselves so
// that a difference can be read: gravar_saidas <digests file> [folder] [first type] [last type].

#include "SaidasBancos.h"

#include "platform/db/LocalZone.h"

#include <QGuiApplication>
#include <QLocale>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    kiv::platform::db::readLocalZoneOnce();
    QGuiApplication app(argc, argv);
    // As the tests and the program run.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    if (argc < 2) {
        std::fprintf(stderr, "gravar_saidas <digests file> [folder] [first] [last]\n");
        return 2;
    }
    const QString pasta = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (!pasta.isEmpty())
        QDir().mkpath(pasta);
    const int de = argc > 3 ? std::atoi(argv[3]) : 1;
    const int ate = argc > 4 ? std::atoi(argv[4]) : int(saidas::TZUDaTipoCobranca::cobBancoAsaas);
    QString digests;
    for (int t = de; t <= ate; ++t) {
        const auto s = saidas::secoes(saidas::TZUDaTipoCobranca(t));
        for (auto it = s.cbegin(); it != s.cend(); ++it) {
            if (!pasta.isEmpty()) {
                QFile f(pasta + QStringLiteral("/%1.%2.txt").arg(t, 2, 10, QLatin1Char('0')).arg(it.key()));
                if (f.open(QIODevice::WriteOnly))
                    f.write(it.value().toUtf8());
            }
            digests += QStringLiteral("%1 %2 %3\n").arg(t).arg(it.key(), saidas::hashDe(it.value()));
        }
        std::fprintf(stderr, "%d\n", t);
    }
    QFile h(QString::fromLocal8Bit(argv[1]));
    if (!h.open(QIODevice::WriteOnly))
        return 1;
    h.write(digests.toUtf8());
    return 0;
}
