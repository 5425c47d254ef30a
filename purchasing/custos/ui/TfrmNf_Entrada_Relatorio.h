// "NF Entrada Relatório": incoming invoices of a period by supplier, number, entry type and status.
#pragma once

#include "platform/ui/BaseWindow.h"
#include "purchasing/custos/RelatoriosCustos.h"
#include "purchasing/custos/ui/ServicosCustos.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace kiv::purchasing::custos::ui {

// The window stays open after "Confirmar", so several reports can be drawn with changed filters;
// "Fechar" ends it.
class TfrmNf_Entrada_Relatorio : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmNf_Entrada_Relatorio(ServicosCustos servicos, QWidget* parent = nullptr);

    // Reads the fields as they stand now, without checking them.
    [[nodiscard]] FiltroNfEntrada filtro() const;
    void btnConfirmarClick();
    void btnFornecedorClick();

    // The constructor creates these controls as children of the window, which deletes them.
    QComboBox* cbbFornecedor;
    QPushButton* btnFornecedor;
    QLineEdit* edtNum_Doc;
    QLineEdit* edtData_Inicial;
    QPushButton* btnData_Inicial;
    QLineEdit* edtData_Final;
    QPushButton* btnData_Final;
    QComboBox* cbbTipo_Entrada;
    QComboBox* cbbStatus;
    QPushButton* btnConfirmar;
    QPushButton* btnFechar;

protected:
    void onShow() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // The connection and the dialogs it points to must outlive the window.
    ServicosCustos m_s;
};

} // namespace kiv::purchasing::custos::ui
