// "Relatório de Cobranca ao Banco": the rows of the boleto file log of a period.
#pragma once

#include "finance/relatorios/ui/JanelaRelatorioFinanceiro.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace kiv::finance::relatorios::ui {

class TfrmRel_Cobranca_Banco : public JanelaRelatorioFinanceiro {
    Q_OBJECT
public:
    TfrmRel_Cobranca_Banco(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
           QWidget* parent = nullptr);
    void FormShow();

    QDateEdit* dtp1 = nullptr;
    QDateEdit* dtp2 = nullptr;
    QComboBox* cbbTipo = nullptr;

protected:
    void onShow() override { FormShow(); }
    [[nodiscard]] DadosRelatorio monta() override;
};

} // namespace kiv::finance::relatorios::ui
