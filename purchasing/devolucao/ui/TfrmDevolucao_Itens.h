// "Devolução Itens": the order's items, how much of each comes back and why.
#pragma once

#include "purchasing/devolucao/ui/ServicosDevolucao.h"
#include "platform/ui/BaseWindow.h"

#include <QPushButton>
#include <QTableWidget>

namespace kiv::purchasing::devolucao::ui {

class TfrmDevolucao_Itens : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmDevolucao_Itens(ServicosDevolucao servicos, QWidget* parent = nullptr);
    // Reads the order's items (the return window's order number).
    void abre(int numPedido);
    void btnTodosClick();
    void btnGravarClick();
    void btnCancelarClick();
    [[nodiscard]] const QList<ItemPedido>& itens() const { return m_itens; }

    QTableWidget* grdItens;
    QPushButton* btnTodos;
    QPushButton* btnGravar;
    QPushButton* btnCancelar;

private:
    void mostra();
    void leLinha(int linha);

    ServicosDevolucao m_s;
    QList<ItemPedido> m_itens;
    QList<std::pair<int, QString>> m_motivos;
    bool m_mostrando = false;
};

} // namespace kiv::purchasing::devolucao::ui
