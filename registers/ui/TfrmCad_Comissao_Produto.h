// The product commission register: the tables of commission and maximum discount, and on the
// record page the billing ranges of the current table.
#pragma once

#include "registers/ui/TfrmCad_Auxiliar.h"

#include <functional>
#include <memory>

class QPushButton;

namespace kiv::platform::ui {
class DbGrid;
}

namespace kiv::registers::ui {

class TfrmCad_Faixa_Faturamento_Produto;

class TfrmCad_Comissao_Produto final : public TfrmCad_Auxiliar {
    Q_OBJECT
public:
    explicit TfrmCad_Comissao_Produto(shell::ui::CadastroContext context, QWidget* parent = nullptr);
    ~TfrmCad_Comissao_Produto() override;

    // Shows the range window modally; tests drive it instead.
    std::function<void(TfrmCad_Faixa_Faturamento_Produto& janela)> mostraFaixa;
    // The detail rows of the current record, the detail window's own dataset.
    [[nodiscard]] platform::db::Query& faixas() const;

    void FormShow() override;
    void btnNovoClick() override;
    void btnSalvarClick() override;
    void btnPrimeiroClick() override;
    void btnAnteriorClick() override;
    void btnProximoClick() override;
    void btnUltimoClick() override;
    // Re-reads the ranges of the current table.
    void pesq();
    void btnNovoFaixaClick();
    void btnModificarFaixaClick();
    void btnExcluirFaixaClick();

    platform::ui::DataSource* dsFaixas = nullptr;
    platform::ui::DbGrid* dbgrdFaixas = nullptr;
    QPushButton* btnNovoFaixa = nullptr;
    QPushButton* btnModificarFaixa = nullptr;
    QPushButton* btnExcluirFaixa = nullptr;

private:
    void editaFaixa();

    std::unique_ptr<TfrmCad_Faixa_Faturamento_Produto> m_janelaFaixa;
};

} // namespace kiv::registers::ui
