// "Relatório de Comissão ": the commissions of a period worked out four ways (sellers, representatives,
// service orders, sellers per client), for one seller or representative or for all.
#pragma once

#include "reports/Comissoes.h"
#include "reports/ui/JanelaRelatorio.h"

class QLabel;
class QRadioButton;

namespace kiv::reports::ui {

class TfrmComissao_Vendedor : public JanelaRelatorio {
    Q_OBJECT
public:
    TfrmComissao_Vendedor(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
                          QWidget* parent = nullptr);

    [[nodiscard]] FiltroComissao filtro();

    QDateEdit* dtp1 = nullptr;
    QDateEdit* dtp2 = nullptr;
    QRadioButton* rb1 = nullptr;
    QRadioButton* rb2 = nullptr;
    QRadioButton* rb3 = nullptr;
    QRadioButton* rb4 = nullptr;
    QLabel* lbl2 = nullptr;
    QComboBox* dblkcbbNOME = nullptr;
    QComboBox* dblkcbb1 = nullptr;

protected:
    void aoMostrar() override;
    [[nodiscard]] Relatorio monta() override;

private:
    void mostraConsulta();
};

} // namespace kiv::reports::ui
