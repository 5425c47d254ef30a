// "Relatório Contas Pagar": eight reports over the payable titles, with one set of filters.
#pragma once

#include "finance/relatorios/RelatoriosPagar.h"
#include "finance/relatorios/ui/JanelaRelatorioFinanceiro.h"

class QCheckBox;
class QComboBox;
class QDateEdit;

namespace kiv::finance::relatorios::ui {

class TfrmRel_Contas_Pagar : public JanelaRelatorioFinanceiro {
    Q_OBJECT
public:
    TfrmRel_Contas_Pagar(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
                         QWidget* parent = nullptr);
    void FormShow();
    void cbb1Change();
    void chkClick(int i);
    // "Visualizar": a failure shows its text and leaves the window usable.
    void btn3Click();
    [[nodiscard]] FiltroPagar filtro();

    QComboBox* cbb1 = nullptr;
    QComboBox* cbb2 = nullptr;
    QComboBox* cbbOrigem = nullptr;
    QComboBox* dblkcbb1 = nullptr;
    QComboBox* dblkcbbTipo = nullptr;
    QComboBox* dblkcbbLocalizacao = nullptr;
    QComboBox* dblkcbbOperacao = nullptr;
    QComboBox* dblkcbbPlanoConta = nullptr;
    QCheckBox* chk[4] = {nullptr, nullptr, nullptr, nullptr};
    QDateEdit* dtp[8] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

protected:
    void onShow() override { FormShow(); }
    bool onKeyDown(QKeyEvent& event) override;
    [[nodiscard]] DadosRelatorio monta() override;
};

} // namespace kiv::finance::relatorios::ui
