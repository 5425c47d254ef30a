// The boletos of the receivables screen's list e-mailed to their customers, each marked or not.
#pragma once

#include "finance/cobranca/ui/ServicosCobranca.h"
#include "platform/ui/BaseWindow.h"

class QPushButton;
class QTableWidget;

namespace kiv::finance::cobranca::ui {

class TfrmContas_Receber_Envia final : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmContas_Receber_Envia(ServicosCobranca servicos, QWidget* parent = nullptr);

    void FormShow();
    void btnEnviarClick();
    // The space bar on the current row.
    void alternaLinha();

    QTableWidget* grdEnvia = nullptr;
    QPushButton* btnEnviar = nullptr;
    QPushButton* btnCancelar = nullptr;

protected:
    void onShow() override { FormShow(); }
    bool onKeyDown(QKeyEvent& event) override;

private:
    ServicosCobranca m_s;
    QList<int> m_titulos;
    QStringList m_envia;
};

} // namespace kiv::finance::cobranca::ui
