// "Relatório Fluxo Financeiro": open receivables as credits and open payables as debits by due date, from a typed balance.
#pragma once

#include "finance/relatorios/ui/JanelaRelatorioFinanceiro.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace kiv::finance::relatorios::ui {

class TfrmRel_Fluxo_Financeiro : public JanelaRelatorioFinanceiro {
    Q_OBJECT
public:
    TfrmRel_Fluxo_Financeiro(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
           QWidget* parent = nullptr);
    void FormShow();

    QDateEdit* edtDataInicial = nullptr;
    QDateEdit* edtDataFinal = nullptr;
    QLineEdit* edtSaldo = nullptr;
    QComboBox* cbbTipo = nullptr;
    void edtSaldoExit();

protected:
    void onShow() override { FormShow(); }
    [[nodiscard]] DadosRelatorio monta() override;
};

} // namespace kiv::finance::relatorios::ui
