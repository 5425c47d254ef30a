// "Apuração de Resultado": the period's receipts against its expenses.
#pragma once

#include "reports/ui/JanelaRelatorio.h"

namespace kiv::reports::ui {

class TfrmRel_Apuracao : public JanelaRelatorio {
    Q_OBJECT
public:
    TfrmRel_Apuracao(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr, QWidget* parent = nullptr);

    QDateEdit* medt1 = nullptr;
    QDateEdit* medt2 = nullptr;

protected:
    void aoMostrar() override;
    [[nodiscard]] Relatorio monta() override;
};

} // namespace kiv::reports::ui
