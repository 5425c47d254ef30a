// "Importa Pedido": a sales order brought into a new service order or into the one shown.
#pragma once

#include "platform/ui/BaseWindow.h"
#include "services/ui/DialogosOS.h"

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kiv::services::ui {

class TfrmImporta_Pedido : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmImporta_Pedido(ContextoOS contexto, QWidget* parent = nullptr);

    // The order shown on the screen, its version and whether its parts list has lines.
    void abre(int idOs, const QString& versaoOs, bool temPecas);
    void FormShow();
    void btnPedidosClick();
    void btnSelecionaClick();
    void btnCancelaClick();
    // What "Seleciona" imported, once the dialog closed with it.
    [[nodiscard]] const std::optional<os::ImportacaoPedido>& importacao() const { return m_importacao; }

    QLineEdit* edtNum_Pedido = nullptr;
    QPushButton* btnPedidos = nullptr;
    QComboBox* cbb1 = nullptr;
    QPushButton* btnSeleciona = nullptr;
    QPushButton* btnCancela = nullptr;

protected:
    bool onKeyDown(QKeyEvent& event) override;

private:
    void buildUi();
    ContextoOS m_contexto;
    int m_idOs = 0;
    QString m_versao;
    bool m_temPecas = false;
    std::optional<os::ImportacaoPedido> m_importacao;
};

} // namespace kiv::services::ui
