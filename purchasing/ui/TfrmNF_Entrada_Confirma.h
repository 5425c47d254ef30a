// The three-way question asked for each item not linked to a product.
#pragma once

#include "platform/ui/BaseWindow.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace kiv::purchasing::ui {

class TfrmNF_Entrada_Confirma : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmNF_Entrada_Confirma(QWidget* parent = nullptr);

    void btnCadastrarClick();   // answer "0"
    void btnCancelarClick();    // "1" with "Cancelar Todos", else "2"

    QLabel* lblMensagem = nullptr;
    QCheckBox* chkCancelar_Todos = nullptr;
    QPushButton* btnCadastrar = nullptr;
    QPushButton* btnCancelar = nullptr;
    // The answer as the hidden label holds it; closing from the title bar leaves it as it was.
    QLabel* lblResposta = nullptr;
};

} // namespace kiv::purchasing::ui
