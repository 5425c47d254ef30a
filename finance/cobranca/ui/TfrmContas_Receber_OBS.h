// The remarks of the receivables screen's current title.
#pragma once

#include "finance/cobranca/ui/ServicosCobranca.h"
#include "platform/ui/BaseWindow.h"

class QPlainTextEdit;
class QPushButton;

namespace kiv::finance::cobranca::ui {

// The title is not a constructor argument: the opener attaches its id to the window before showing
// it.
class TfrmContas_Receber_OBS final : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmContas_Receber_OBS(ServicosCobranca servicos, QWidget* parent = nullptr);

    void FormShow();
    void btnSalvarClick();

    QPlainTextEdit* memObs = nullptr;
    QPushButton* btnSalvar = nullptr;
    QPushButton* btnCancelar = nullptr;

protected:
    // Ties loading to showing, so the opener needn't call FormShow itself.
    void onShow() override { FormShow(); }

private:
    ServicosCobranca m_s;
};

} // namespace kiv::finance::cobranca::ui
