// The boleto status of every title of the receivables screen's list, set by hand.
#pragma once

#include "finance/cobranca/ui/ServicosCobranca.h"
#include "platform/ui/BaseWindow.h"

class QComboBox;
class QPushButton;

namespace kiv::finance::cobranca::ui {

class TfrmAlterar_Status final : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmAlterar_Status(ServicosCobranca servicos, QWidget* parent = nullptr);

    void FormShow();
    void btnConfirmarClick();

    QComboBox* cmbStatus = nullptr;  // "Status"
    QPushButton* btnConfirmar = nullptr;
    QPushButton* btnCancelar = nullptr;

protected:
    void onShow() override { FormShow(); }

private:
    ServicosCobranca m_s;
};

} // namespace kiv::finance::cobranca::ui
