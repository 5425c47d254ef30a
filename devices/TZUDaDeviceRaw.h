// The raw-printer transport: the bytes spooled to a printer queue as one raw document, and the
// workstation's printer queues, reached through the print server's IPP (the CUPS scheduler).
#pragma once

#include "devices/TZUDaDevice.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace kiv::devices {

// The workstation's printer queues.
class ServicoImpressao {
public:
    virtual ~ServicoImpressao() = default;
    // The installed printers in the system's order; none when the list cannot be had.
    [[nodiscard]] virtual std::optional<QStringList> Impressoras() = 0;
    // The default printer; empty when there is none.
    [[nodiscard]] virtual QString Padrao() = 0;
    // Opens the printer, spools one raw document and closes it; false when the printer cannot be opened.
    virtual bool Imprime(const QString& impressora, const QString& documento, const QByteArray& bytes) = 0;
};

// The print server at `endereco` ("host:port"; by default the CUPS_SERVER setting of the
// environment, else localhost:631), spoken to in IPP over HTTP with the given time-out.
[[nodiscard]] std::unique_ptr<ServicoImpressao> servicoIpp(const QString& endereco = {}, int tempoMs = 3000);

class TZUDaDeviceRaw : public TZUDaDeviceClass {
public:
    explicit TZUDaDeviceRaw(TZUDaDevice* AOwner);
    ~TZUDaDeviceRaw() override;

    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TZUDaDeviceRaw"); }
    void Conectar(const QString& APorta, int ATimeOutMilissegundos) override;
    void EnviaString(const QByteArray& AString) override;

    void AcharPortasRAW(QStringList& AStringList);
    [[nodiscard]] int GetLabelPrinterIndex(const QString& APrinterName);
    [[nodiscard]] int GetPrinterIndex();

    [[nodiscard]] ServicoImpressao& Servico() const { return *m_servico; }
    void setServico(std::unique_ptr<ServicoImpressao> servico) { m_servico = std::move(servico); }

private:
    std::unique_ptr<ServicoImpressao> m_servico;
};

} // namespace kiv::devices
