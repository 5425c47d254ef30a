// The cash-desk PIX window: pick the account, create the charge for the amount, show its QR code and
// wait for the payment, then close with OK. A charge has a txid of the program's own and is journaled
// before it is asked for; an unanswered one is asked about before another is created; one that is
// left (a new "Gerar", "Cancelar", the window closed) is removed at the provider, or taken as paid
// when it was paid meanwhile.
#pragma once

#include "platform/db/Query.h"
#include "sales/caixa/DiarioPagamentos.h"
#include "platform/ui/BaseWindow.h"
#include "platform/ui/Timer.h"

#include <functional>
#include <optional>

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
    ~TfrmCaixa_Pix() override;

    void FormShow();
    void btnGerarClick();
    void btnContinuarClick();
    void btnCancelarClick();
    void tmrConsultaTimer();

    // What the charges belong to, set by the caller before the window opens.
    caixa::ContextoPix contexto;
    // The payment received, once the window closed with OK.
    [[nodiscard]] const QString& endToEnd() const { return m_endToEnd; }

    // Draws the txid of each new charge (the program's own; tests set it).
    std::function<QString()> novoTxid;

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
    void onClose(platform::ui::CloseAction& action) override;

private:
    void imprimeQrCode();
    // Leaves the open charge: true when it turned out paid (the status is then "Aprovado").
    bool encerraCobranca();
    void aprova(const caixa::ConsultaPix& consulta);
    void mostraCobranca(const QString& txid, QString copiaECola, const QString& location);
    // The sale's charges an earlier window left ATIVA, ended before another is made: false (the operator told)
    // when one could not be ended or turned out paid.
    bool liquidaAbertasDaVenda();
    void soltaVenda();

    payments::pix::TDMPix& m_dmPix;
    platform::ui::DialogService& m_dialogs;
    QString m_pasta;
    QImage m_qr;
    QString m_endToEnd;
    // The charge whose creation went unanswered, journaled and asked about before another is created.
    QString m_semResposta;
    int m_idPixSemResposta = 0;
    // The sale this station holds for its charges (tomaVendaPix), from "Gerar" on.
    std::optional<caixa::ContextoPix> m_venda;
};

} // namespace kiv::sales::caixa::ui
