// "Relatórios de Contas a Receber": ten reports over the receivable titles, with one set of filters.
#pragma once

#include "finance/relatorios/RelatoriosReceber.h"
#include "finance/relatorios/ui/JanelaRelatorioFinanceiro.h"

// Declares the window that filters and launches the receivable reports. Showing it runs FormShow,
// which sets defaults and loads the look-ups; cbb1Change and chk4Click then keep the dependent
// lists in step, and monta builds the report from what filtro returns.
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace kiv::finance::relatorios::ui {

class TfrmRel_Contas_Receber : public JanelaRelatorioFinanceiro {
    Q_OBJECT
public:
    TfrmRel_Contas_Receber(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
                           QWidget* parent = nullptr);
    void FormShow();
    void cbb1Change();
    // Reacts to chk[3]: the method name counts from one, the array from zero.
    void chk4Click();
    [[nodiscard]] FiltroReceber filtro();

    QComboBox* cbb1 = nullptr;
    QComboBox* cbb2 = nullptr;
    QComboBox* cbb3 = nullptr;
    QComboBox* cbb4 = nullptr;
    QComboBox* cbb5 = nullptr;
    QComboBox* dblkcbb1 = nullptr;
    QComboBox* dblkcbbTipo = nullptr;
    QComboBox* dblkcbbLocalizacao = nullptr;
    QComboBox* dblkcbbOperacao = nullptr;
    QComboBox* dblkcbb2 = nullptr;
    QLineEdit* edt1 = nullptr;
    QCheckBox* chk[4] = {nullptr, nullptr, nullptr, nullptr};
    // Start and end dates in pairs: chk[i] governs dtp[2*i] as the start and dtp[2*i+1] as the
    // end.
    QDateEdit* dtp[8] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

protected:
    void onShow() override { FormShow(); }
    bool onKeyDown(QKeyEvent& event) override;
    [[nodiscard]] DadosRelatorio monta() override;
};

} // namespace kiv::finance::relatorios::ui
