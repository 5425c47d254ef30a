// "Consulta Expedição": attended orders that never passed the cash desk.
#pragma once

#include "sales/telefone/ConsultaPedidos.h"

#include <QDialog>
#include <functional>
#include <optional>

class QPushButton;
class QTableWidget;

namespace kiv::sales::telefone::ui {

class TfrmConsulta_Expedicao : public QDialog {
public:
    // `ocupado` runs the load under the busy overlay; none: the load runs as it is.
    TfrmConsulta_Expedicao(platform::db::Connection& conn, std::function<bool()> acesso,
                           std::function<void(const QString&)> mensagem,
                           std::function<void(const std::function<void()>&)> ocupado = {}, QWidget* parent = nullptr);
    void carrega();
    // The highlighted order; none after "Cancelar", Esc or a refused right.
    [[nodiscard]] std::optional<int> selecionado() const;
    QTableWidget* grdPedidos;
    QTableWidget* grdItens;
    QPushButton* btnSelecionar;
    QPushButton* btnCancelar;

private:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    platform::db::Connection& m_conn;
    std::function<bool()> m_acesso;
    std::function<void(const QString&)> m_mensagem;
    std::function<void(const std::function<void()>&)> m_ocupado;
    QList<Linha> m_linhas;
    bool m_aberto = false;
};

} // namespace kiv::sales::telefone::ui
