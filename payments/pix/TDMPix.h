// The PIX data module: the accounts of table `pix`, the one PIX component and the two banks' providers,
// with the routines that fill the receiver from the company and bind the provider of a chosen account.
#pragma once

#include "payments/pix/TZUDaPSPBancoDoBrasil.h"
#include "payments/pix/TZUDaPSPSicredi.h"
#include "payments/pix/TZUDaPixCD.h"
#include "platform/db/Query.h"

namespace kiv::platform::crypto {
class SecretProtector;
}

namespace kiv::payments::pix {

class TDMPix {
public:
    TDMPix(platform::db::Connection& conexao, const platform::crypto::SecretProtector& segredos);
    TDMPix(const TDMPix&) = delete;
    TDMPix& operator=(const TDMPix&) = delete;

    platform::db::Query qryPix;
    TZUDaPixCD ZUDaPixCD1;
    TZUDaPSPBancoDoBrasil ZUDaPSPBancoDoBrasil1;
    TZUDaPSPSicredi ZUDaPSPSicredi1;

    // The receiver from the company record; the time-out and proxy of every PIX request.
    void configura_recebedor_pix();
    // The time-out of one PIX exchange, in seconds (kTimeOutPadrao unless the program says otherwise).
    static constexpr int kTimeOutPadrao = 30;
    void defineTimeOut(int segundos) { m_timeOutSegundos = segundos > 0 ? segundos : kTimeOutPadrao; }
    [[nodiscard]] int timeOutSegundos() const { return m_timeOutSegundos; }
    // Binds and configures the provider of the account `id_pix`; a bank of neither name changes nothing.
    void configura_psp_pix(int id_pix);

    // The stored form of a secret column, and the value back ("" when it cannot be opened; SiteKeyMissing,
    // with its advice, when this workstation has no site key).
    [[nodiscard]] QString protege(const QString& valor) const;
    [[nodiscard]] QString abre(const QString& guardado) const;

    [[nodiscard]] platform::db::Connection& conexao() const { return m_conexao; }

private:
    platform::db::Connection& m_conexao;
    const platform::crypto::SecretProtector& m_segredos;
    int m_timeOutSegundos = kTimeOutPadrao;
};

} // namespace kiv::payments::pix
