/*
 * Forwards connecting, disconnecting, sending and reading to callbacks that may be left unset, in
 * which case the step is skipped. Only reading adds logic of its own: it repeats the callback
 * until enough bytes or the terminator have come, or the time is up.
 */
#include "devices/TZUDaDeviceHook.h"

namespace kiv::devices {

TZUDaDeviceHook::TZUDaDeviceHook(TZUDaDevice* AOwner) : TZUDaDeviceClass(AOwner) {}

void TZUDaDeviceHook::Conectar(const QString& APorta, int ATimeOutMilissegundos)
{
    TZUDaDeviceClass::Conectar(APorta, ATimeOutMilissegundos);
    if (HookAtivar)
        HookAtivar(APorta, fpOwner->DeviceToString(false));
}

void TZUDaDeviceHook::Desconectar(bool IgnorarErros)
{
    TZUDaDeviceClass::Desconectar(IgnorarErros);
    if (HookDesativar)
        HookDesativar(fpPorta);
}

void TZUDaDeviceHook::EnviaString(const QByteArray& AString)
{
    if (!HookEnviaString)
        return;
    GravaLog("  TZUDaDeviceHook.EnviaString");
    HookEnviaString(AString);
}

QByteArray TZUDaDeviceHook::LeString(int ATimeOutMilissegundos, int NumBytes, const QByteArray& Terminador)
{
    QByteArray resultado;
    if (!HookLeString)
        return resultado;
    // With no count given, one byte is enough to end the loop.
    int W = std::max(NumBytes, 1);
    const auto T = Terminador.size();
    const std::int64_t limite = fpOwner->Relogio() + ATimeOutMilissegundos;
    do {
        QByteArray pedaco;
        HookLeString(W, ATimeOutMilissegundos, pedaco);
        // The terminator counts only at the end of a piece. It is cut off, and a target of 0 ends
        // the loop even if fewer than NumBytes have come.
        if (T > 0 && !pedaco.isEmpty() && pedaco.endsWith(Terminador)) {
            pedaco.chop(T);
            W = 0;
        }
        resultado.append(pedaco);
    } while (resultado.size() < W && fpOwner->Relogio() < limite);
    return resultado;
}

} // namespace kiv::devices
