// The hook transport: every operation goes to the events the device port's owner supplies.
#pragma once

#include "devices/TZUDaDevice.h"

namespace kiv::devices {

class TZUDaDeviceHook : public TZUDaDeviceClass {
public:
    explicit TZUDaDeviceHook(TZUDaDevice* AOwner);

    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TZUDaDeviceHook"); }
    void Conectar(const QString& APorta, int ATimeOutMilissegundos) override;
    void Desconectar(bool IgnorarErros = false) override;
    void EnviaString(const QByteArray& AString) override;
    QByteArray LeString(int ATimeOutMilissegundos = 0, int NumBytes = 0, const QByteArray& Terminador = {}) override;

    TZUDaDeviceHookAtivar HookAtivar;
    TZUDaDeviceHookDesativar HookDesativar;
    TZUDaDeviceHookEnviaString HookEnviaString;
    TZUDaDeviceHookLeString HookLeString;
};

} // namespace kiv::devices
