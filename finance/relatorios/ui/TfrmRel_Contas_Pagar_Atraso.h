// "Relação de Titulos em Atraso ": open payable titles due on or before a reference date.
#pragma once

#include "finance/relatorios/ui/JanelaRelatorioFinanceiro.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace kiv::finance::relatorios::ui {

class TfrmRel_Contas_Pagar_Atraso : public JanelaRelatorioFinanceiro {
    Q_OBJECT
public:
    TfrmRel_Contas_Pagar_Atraso(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
           QWidget* parent = nullptr);
    void FormShow();

    QComboBox* dblkcbbFornecedor = nullptr;
    QComboBox* dblkcbbTipo = nullptr;
    QComboBox* dblkcbbLocalizacao = nullptr;
    QComboBox* dblkcbbOperacao = nullptr;
    QDateEdit* dtpReferencia = nullptr;
    QComboBox* cbbOrdem = nullptr;

protected:
    void onShow() override { FormShow(); }
    [[nodiscard]] DadosRelatorio monta() override;
};

} // namespace kiv::finance::relatorios::ui
