// The customer's orders, newest first, with the items of the current order.
#pragma once

#include "platform/db/Query.h"
#include "platform/ui/BaseWindow.h"
#include "platform/ui/DataSource.h"
#include "shell/ui/TfrmCad_Modelo.h"

class QPushButton;

namespace kiv::platform::ui {
class DbGrid;
}

namespace kiv::registers::clientes::ui {

class TfrmConsulta_PedidosClientes : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmConsulta_PedidosClientes(shell::ui::CadastroContext context, QWidget* parent = nullptr);

    // Opens the orders of the customer.
    void atualiza(const QVariant& id_cliente);
    // Reads the items of the current order.
    void qryPedidosAfterScroll();
    void btnSelecionarClick();
    void btnCancelarClick();
    void btnFecharClick();
    // The next page of older orders below those shown.
    void btnMaisPedidosClick();

    platform::db::Query qryPedidos;
    platform::db::Query qryItens;
    platform::ui::DataSource* dsPedidos = nullptr;
    platform::ui::DataSource* dsItens = nullptr;
    platform::ui::DbGrid* dbgrdPedidos = nullptr;
    platform::ui::DbGrid* dbgrdItens = nullptr;
    QPushButton* btnSelecionar = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* btnFechar = nullptr;
    QPushButton* btnMaisPedidos = nullptr;

    // A customer such as the walk-in one has the shop's whole history: the newest orders first, a page at a time.
    static constexpr int kPagina = 50;

private:
    shell::ui::CadastroContext m_context;
    QVariant m_cliente;
    int m_limite = kPagina;
};

} // namespace kiv::registers::clientes::ui
