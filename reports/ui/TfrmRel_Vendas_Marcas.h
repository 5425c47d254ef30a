// "Relatório de Compra/Venda por Marca" and "Relatório de Custo de Venda": what each brand bought,
// cost and sold, and the cost of the period's sales.
#pragma once

#include "reports/VendasMarcas.h"
#include "reports/ui/JanelaRelatorio.h"

class QRadioButton;

namespace kiv::reports::ui {

class TfrmRel_Vendas_Marcas : public JanelaRelatorio {
    Q_OBJECT
public:
    TfrmRel_Vendas_Marcas(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
                          QWidget* parent = nullptr);

    void btn1Click();   // brand register
    [[nodiscard]] FiltroVendasMarcas filtro();

    QComboBox* dblkcbbMarca = nullptr;
    QPushButton* btn1 = nullptr;
    QDateEdit* JvDateEdit1 = nullptr;
    QDateEdit* JvDateEdit2 = nullptr;
    QComboBox* cbb1 = nullptr;
    QComboBox* cbb2 = nullptr;
    QComboBox* cbb3 = nullptr;

protected:
    void aoMostrar() override;
    [[nodiscard]] Relatorio monta() override;
};

class TfrmRel_Custo_Venda : public JanelaRelatorio {
    Q_OBJECT
public:
    TfrmRel_Custo_Venda(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
                        QWidget* parent = nullptr);

    // "Confirmar": any failure says only that the report could not be made.
    void confirmar();
    [[nodiscard]] FiltroCustoVenda filtro();

    QDateEdit* dtp1 = nullptr;
    QDateEdit* dtp2 = nullptr;
    QRadioButton* rbAmbas = nullptr;
    QRadioButton* rbComNota = nullptr;
    QRadioButton* rbSemNota = nullptr;

protected:
    void aoMostrar() override;
    [[nodiscard]] Relatorio monta() override;
};

} // namespace kiv::reports::ui
