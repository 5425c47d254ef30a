// "Relação de Liquidações p/ Modalidades de Pagamento": cash receipts of settlements by payment method.
#pragma once

#include "finance/relatorios/ui/JanelaRelatorioFinanceiro.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace kiv::finance::relatorios::ui {

class TfrmRel_Modalidades : public JanelaRelatorioFinanceiro {
    Q_OBJECT
public:
    TfrmRel_Modalidades(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
           QWidget* parent = nullptr);
    void FormShow();

    QDateEdit* dtp1 = nullptr;
    QDateEdit* dtp2 = nullptr;
    QComboBox* dblkcbbModalidade = nullptr;
    QComboBox* dblkcbbCliente = nullptr;

protected:
    void onShow() override { FormShow(); }
    [[nodiscard]] DadosRelatorio monta() override;
};

} // namespace kiv::finance::relatorios::ui
