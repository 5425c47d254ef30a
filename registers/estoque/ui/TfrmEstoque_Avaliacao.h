// "Avaliação de Estoque": total quantity and its value at cost, average cost, retail and
// wholesale, for all active stock or a group, brand or supplier.
#pragma once

#include "platform/ui/BaseWindow.h"
#include "registers/estoque/RelatoriosEstoque.h"
#include "shell/ui/TfrmCad_Modelo.h"

class QComboBox;
class QPushButton;
class QTableWidget;

namespace kiv::registers::estoque::ui {

class TfrmEstoque_Avaliacao : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmEstoque_Avaliacao(shell::ui::CadastroContext contexto, QWidget* parent = nullptr);
    void FormShow();
    void btn2Click();     // "&Calcular"
    void btn4Click();     // "&Exporta xls"
    void btnSairClick();  // "&Fechar"

    // Where the export goes; empty: asked with the save dialog.
    std::function<QString()> arquivoExportacao;

    QComboBox* JvDBLookupCombo1 = nullptr;
    QComboBox* JvDBLookupCombo2 = nullptr;
    QComboBox* JvDBLookupCombo3 = nullptr;
    QComboBox* dblkcbbMarca = nullptr;
    QComboBox* dblkcbbFornecedor = nullptr;
    QTableWidget* dbgrd1 = nullptr;
    QPushButton* btn2 = nullptr;
    QPushButton* btn4 = nullptr;
    QPushButton* btnSair = nullptr;
    AvaliacaoEstoque resultado;

protected:
    void onShow() override { FormShow(); }
    bool onKeyDown(QKeyEvent& event) override;

private:
    shell::ui::CadastroContext m_ctx;
};

} // namespace kiv::registers::estoque::ui
