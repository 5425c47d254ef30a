// The file and parallel-port transport: writes only; a file port is emptied when the device is
// switched on and every send appends to it.
#pragma once

#include "devices/TZUDaDevice.h"

namespace kiv::devices {

// The file a file or parallel port writes to: "FILE:" removed; "LPT1" is the first parallel port (/dev/lp0).
[[nodiscard]] QString arquivoDaPorta(const QString& porta);

class TZUDaDeviceLPT : public TZUDaDeviceClass {
public:
    explicit TZUDaDeviceLPT(TZUDaDevice* AOwner);

    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TZUDaDeviceLPT"); }
    void Conectar(const QString& APorta, int ATimeOutMilissegundos) override;
    void Desconectar(bool IgnorarErros = false) override;
    void EnviaString(const QByteArray& AString) override;
    void EnviarStringNormal(const QByteArray& AString);
};

} // namespace kiv::devices
