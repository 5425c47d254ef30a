// "Relatório de Contas a Receber em Atraso": overdue titles, one by one or per customer.
#pragma once

#include "finance/relatorios/RelatoriosReceber.h"
#include "finance/relatorios/ui/JanelaRelatorioFinanceiro.h"

// Declares the window for overdue receivables, whose fields are set up by FormShow on showing and
// read by monta when the report is built.
class QComboBox;
class QDateEdit;

namespace kiv::finance::relatorios::ui {

class TfrmRel_Contas_Receber_Atraso : public JanelaRelatorioFinanceiro {
    Q_OBJECT
public:
    TfrmRel_Contas_Receber_Atraso(shell::ui::CadastroContext ctx, QString pastaPrograma,
                                  shell::ui::TfrmLoading* loading = nullptr, QWidget* parent = nullptr);
    void FormShow();

    QDateEdit* dtp1 = nullptr;
    QComboBox* cbb1 = nullptr;
    // A drop-down choosing between the detailed listing and the summary; monta reduces it to one
    // flag.
    QComboBox* rg1 = nullptr;
    QComboBox* dblkcbb1 = nullptr;
    QComboBox* dblkcbb2 = nullptr;
    QComboBox* dblkcbbTipo = nullptr;
    QComboBox* dblkcbbOperacao = nullptr;
    QComboBox* dblkcbbLocalizacao = nullptr;

protected:
    void onShow() override { FormShow(); }
    // Depends on the shared connection twice, for the server's date and for the report itself.
    [[nodiscard]] DadosRelatorio monta() override;
};

} // namespace kiv::finance::relatorios::ui
