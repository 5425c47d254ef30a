/*
 * Writes bytes to a disk file or a parallel-port device, opening and closing it for every send, so
 * no handle is held between calls. Conectar removes an old disk file and then makes an empty send
 * as a trial, so a bad path shows up at connection and not at the first print.
 */
#include "devices/TZUDaDeviceLPT.h"

#include <QFile>
#include <QRegularExpression>

namespace kiv::devices {

QString arquivoDaPorta(const QString& porta)
{
    QString nome = porta;
    if (nome.startsWith(u"FILE:", Qt::CaseInsensitive))
        nome.remove(0, 5);
    static const QRegularExpression lpt(QStringLiteral("^LPT(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    const auto m = lpt.match(nome);
    // Ports count from 1 and devices from 0: "LPT2" becomes "/dev/lp1". "LPT0" fails the test and
    // stays as it is, like any other path.
    if (m.hasMatch() && m.captured(1).toInt() >= 1)
        return QStringLiteral("/dev/lp%1").arg(m.captured(1).toInt() - 1);
    return nome;
}

TZUDaDeviceLPT::TZUDaDeviceLPT(TZUDaDevice* AOwner) : TZUDaDeviceClass(AOwner) {}

void TZUDaDeviceLPT::Conectar(const QString& APorta, int ATimeOutMilissegundos)
{
    TZUDaDeviceClass::Conectar(APorta, ATimeOutMilissegundos);
    const QString arquivo = arquivoDaPorta(APorta);
    GravaLog("  NomeArq: " + ansi(arquivo));
    try {
        // Only a disk file is removed; a port's device node must survive.
        if (fpOwner->DeviceType() == TZUDaDeviceType::dtFile && QFile::exists(arquivo)) {
            GravaLog("  DeleteFile(" + ansi(arquivo) + ")");
            QFile::remove(arquivo);
        }
        // Opened and closed once: makes the empty file, or proves the port can be written.
        EnviarStringNormal({});
    } catch (const std::exception& e) {
        DoException(ErroDispositivo(ClassName() + QStringLiteral(": ") + QString::fromUtf8(e.what())));
    }
}

void TZUDaDeviceLPT::Desconectar(bool IgnorarErros)
{
    TZUDaDeviceClass::Desconectar(IgnorarErros);
}

void TZUDaDeviceLPT::EnviaString(const QByteArray& AString)
{
    GravaLog("  TZUDaDeviceLPT.EnviaString ");
    EnviarStringNormal(AString);
}

void TZUDaDeviceLPT::EnviarStringNormal(const QByteArray& AString)
{
    const QString arquivo = arquivoDaPorta(fpPorta);
    QFile f(arquivo);
    const bool arquivoTexto = fpOwner->DeviceType() == TZUDaDeviceType::dtFile;
    QIODevice::OpenMode modo = QIODevice::WriteOnly;
    if (arquivoTexto)
        modo |= f.exists() ? QIODevice::Append : QIODevice::Truncate;
    else
        modo |= QIODevice::ExistingOnly;  // a port is the system's device: never a file made in its place
    if (!f.open(modo))
        throw ErroLink(QStringLiteral("EInOutError"), f.errorString(), int(f.error()));
    enviaEmPartes(AString, [&f](const QByteArray& parte) {
        // The flush pushes Qt's buffer out now, so a write error is raised here and not lost when
        // the file closes.
        if (f.write(parte) != parte.size() || !f.flush())
            throw ErroLink(QStringLiteral("EInOutError"), f.errorString(), int(f.error()));
    });
}

} // namespace kiv::devices
