// "Resumo Financeiro das Vendas": completed orders day by day, cash and term, discount, cost and margin.
#pragma once

#include "finance/relatorios/ui/JanelaRelatorioFinanceiro.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace kiv::finance::relatorios::ui {

class TfrmRelatorio_Resumo_Financeiro_das_Vendas : public JanelaRelatorioFinanceiro {
    Q_OBJECT
public:
    TfrmRelatorio_Resumo_Financeiro_das_Vendas(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
           QWidget* parent = nullptr);
    void FormShow();

    QDateEdit* edtDataInicial = nullptr;
    QDateEdit* edtDataFinal = nullptr;
    QComboBox* cbbTipo = nullptr;
    QComboBox* dblkcbbGrupo = nullptr;

protected:
    void onShow() override { FormShow(); }
    [[nodiscard]] DadosRelatorio monta() override;
};

} // namespace kiv::finance::relatorios::ui
