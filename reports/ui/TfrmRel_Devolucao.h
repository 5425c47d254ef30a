// "Relação de Devoluçóes": the returned order items of a period, grouped by brand.
#pragma once

#include "reports/ui/JanelaRelatorio.h"

class QLineEdit;

namespace kiv::reports::ui {

class TfrmRel_Devolucao : public JanelaRelatorio {
    Q_OBJECT
public:
    TfrmRel_Devolucao(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
                      QWidget* parent = nullptr);

    // Filters by text, while the combos below filter by key.
    QLineEdit* edtProduto = nullptr;
    QComboBox* cbbCliente = nullptr;
    QComboBox* cbbVendedor = nullptr;
    QComboBox* cbbMarca = nullptr;
    QComboBox* cbbModalidade = nullptr;
    QComboBox* cbbMotivo = nullptr;
    QComboBox* cbbResponsavel = nullptr;
    QDateEdit* dtp1 = nullptr;
    QDateEdit* dtp2 = nullptr;
    // Its text, not its index, goes into the filter.
    QComboBox* cbbOrdem = nullptr;

    // Leaves fantasia and mascaraQtd unset; monta fills them before the report runs, so the result
    // alone is not the complete filter.
    [[nodiscard]] FiltroDevolucao filtro();

protected:
    void aoMostrar() override;
    [[nodiscard]] Relatorio monta() override;
};

} // namespace kiv::reports::ui
