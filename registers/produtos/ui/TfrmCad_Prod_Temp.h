// The quick product register: a temporary product from a description and a price, with one stock
// row under the catch-all brand, so that an item not yet registered can be sold.
#pragma once

#include "platform/ui/BaseWindow.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <QDateTime>
#include <functional>

class QPushButton;

namespace kiv::platform::ui {
class Edit;
}

namespace kiv::registers::produtos::ui {

class TfrmCad_Prod_Temp : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    // `agora`: the workstation's clock (the temporary codes); empty: the system clock.
    explicit TfrmCad_Prod_Temp(shell::ui::CadastroContext context, std::function<QDateTime()> agora = {},
                               QWidget* parent = nullptr);

    void FormShow();
    void edtPrecoExit();
    void btnGravarClick();
    void btnCancelaClick();

    // The product written by the last save (0 before).
    [[nodiscard]] int novoProduto() const { return m_novo; }

    platform::ui::Edit* edtDescricao = nullptr;
    platform::ui::Edit* edtPreco = nullptr;
    QPushButton* btnGravar = nullptr;
    QPushButton* btnCancela = nullptr;

protected:
    void onShow() override { FormShow(); }

private:
    shell::ui::CadastroContext m_context;
    std::function<QDateTime()> m_agora;
    int m_novo = 0;
};

} // namespace kiv::registers::produtos::ui
