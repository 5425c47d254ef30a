// The TCP transport ("TCP:host:port", port 9100 when none is given).
#pragma once

#include "devices/TZUDaDevice.h"

#include <QByteArray>
#include <memory>

class QTcpSocket;

namespace kiv::devices {

class TZUDaDeviceTCP : public TZUDaDeviceClass {
public:
    explicit TZUDaDeviceTCP(TZUDaDevice* AOwner);
    ~TZUDaDeviceTCP() override;

    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TZUDaDeviceTCP"); }
    [[nodiscard]] int MaxSendBandwidth() const override { return m_limiteBanda; }
    [[nodiscard]] int TimeOutMilissegundos() const override { return m_tempoConexao; }
    void setMaxSendBandwidth(int valor) override { m_limiteBanda = valor; }
    void setTimeOutMilissegundos(int valor) override { m_tempoConexao = valor; }
    void Conectar(const QString& APorta, int ATimeOutMilissegundos) override;
    void Desconectar(bool IgnorarErros = false) override;
    int BytesParaLer() override;
    void EnviaString(const QByteArray& AString) override;
    void EnviaByte(std::uint8_t AByte) override;
    QByteArray LeString(int ATimeOutMilissegundos = 0, int NumBytes = 0, const QByteArray& Terminador = {}) override;
    std::uint8_t LeByte(int ATimeOutMilissegundos) override;
    void Limpar() override;

    [[nodiscard]] QTcpSocket& Socket() const { return *fsSocket; }
    [[nodiscard]] const QString& IP() const { return fsIP; }
    [[nodiscard]] const QString& Porta() const { return fsPorta; }

    // Host and TCP port of a "TCP:" port string, as Conectar splits it.
    [[nodiscard]] static std::pair<QString, QString> hostEPorta(const QString& APorta);

private:
    void enviaBytes(const QByteArray& bytes);
    [[noreturn]] void erroSocket() const;

    std::unique_ptr<QTcpSocket> fsSocket;
    QString fsIP;
    QString fsPorta;
    int m_tempoConexao = 3000;
    int m_limiteBanda = 0;
};

} // namespace kiv::devices
