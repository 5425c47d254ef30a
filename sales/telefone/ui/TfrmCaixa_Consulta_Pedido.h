// "Consulta Pedido": the cash desk's list of orders still to be received.
#pragma once

#include "sales/telefone/ConsultaPedidos.h"

#include <QDialog>
#include <optional>

class QButtonGroup;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace kiv::sales::telefone::ui {

class TfrmCaixa_Consulta_Pedido : public QDialog {
public:
    TfrmCaixa_Consulta_Pedido(platform::db::Connection& conn, std::function<QString()> atudemcaixa, QWidget* parent = nullptr);
    // Showing: the user's first type, then the search.
    void prepara();
    void pesquisa();
    // A filter the caller sets ("codigo_cliente" of one customer) stays through the searches.
    std::optional<int> filtroCliente;
    [[nodiscard]] std::optional<int> selecionado() const;
    [[nodiscard]] const QList<Linha>& linhas() const { return m_linhas; }
    QList<QRadioButton*> rdbTipos;
    QTableWidget* grdPedidos;
    QTableWidget* grdItens;
    QPushButton* btnSelecionar;
    QPushButton* btnCancelar;

private:
    void showEvent(QShowEvent* e) override;
    void reject() override;
    platform::db::Connection& m_conn;
    std::function<QString()> m_atudemcaixa;
    QList<Linha> m_linhas;
    bool m_aberto = false;
};

} // namespace kiv::sales::telefone::ui
