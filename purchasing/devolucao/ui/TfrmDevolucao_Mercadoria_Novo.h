// "Nova Devolução": which sales order comes back, and whether its sale had an NF-e.
#pragma once

#include "purchasing/devolucao/ui/ServicosDevolucao.h"
#include "platform/ui/BaseWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kiv::purchasing::devolucao::ui {

class TfrmDevolucao_Mercadoria_Novo : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmDevolucao_Mercadoria_Novo(ServicosDevolucao servicos, QWidget* parent = nullptr);
    void FormShow();
    void pesquisa();
    void btnOkClick();
    void btnCancelaClick();

    QLineEdit* edtPedido;
    QLineEdit* edtChave;
    QLabel* lblMensagem;
    QCheckBox* chkVendaNfe;   // hidden "Venda com NFe"
    QPushButton* btnPesquisa;
    QPushButton* btnOk;
    QPushButton* btnCancela;

protected:
    void onShow() override { FormShow(); }

private:
    ServicosDevolucao m_s;
    PesquisaPedido m_pesquisa;
};

} // namespace kiv::purchasing::devolucao::ui
