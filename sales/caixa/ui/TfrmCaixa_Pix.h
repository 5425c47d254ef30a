// The cash-desk PIX window: pick the account, create the charge for the amount, show its QR code and
// wait for the payment, then close with OK.
#pragma once

#include "platform/db/Query.h"
#include "platform/ui/BaseWindow.h"
#include "platform/ui/Timer.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kiv::platform::report {
class Report;
}
namespace kiv::platform::ui {
class DialogService;
}

namespace kiv::payments::pix {
class TDMPix;
}

namespace kiv::sales::caixa::ui {


class TfrmCaixa_Pix : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    // `pastaPrograma`: where "conf.ini" and the report templates are.
    TfrmCaixa_Pix(payments::pix::TDMPix& dmPix, platform::ui::DialogService& dialogs, QString pastaPrograma,
                  QWidget* parent = nullptr);

    void FormShow();
    void btnGerarClick();
    void btnContinuarClick();
    void btnCancelarClick();
    void tmrConsultaTimer();

    // How the QR page is put out: preview with the print dialog, or straight to the NFC-e printer.
    std::function<void(platform::report::Report& report, bool preview, const QString& impressora)> imprime;

    platform::db::Query qryPsp;
    QComboBox* cbbPsp = nullptr;
    QLineEdit* edtValor = nullptr;
    QLineEdit* edtStatus = nullptr;
    QLineEdit* edtTxid = nullptr;
    QLabel* imgQrCode = nullptr;
    QPlainTextEdit* mmCopiaECola = nullptr;
    QPushButton* btnGerar = nullptr;
    QPushButton* btnContinuar = nullptr;
    QPushButton* btnCancelar = nullptr;
    platform::ui::Timer tmrConsulta;

    [[nodiscard]] payments::pix::TDMPix& dmPix() const { return m_dmPix; }
    // The QR image as painted, before the label scales it.
    [[nodiscard]] const QImage& qrCode() const { return m_qr; }

protected:
    void onShow() override { FormShow(); }

private:
    void imprimeQrCode();

    payments::pix::TDMPix& m_dmPix;
    platform::ui::DialogService& m_dialogs;
    QString m_pasta;
    QImage m_qr;
};

} // namespace kiv::sales::caixa::ui
