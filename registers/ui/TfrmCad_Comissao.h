// What the product and service commission registers share: the table's record page with the grid of
// its ranges below the editors and the three buttons that edit them, each move re-reading the ranges.
#pragma once

#include "registers/ui/TfrmCad_Auxiliar.h"

#include <functional>

class QPushButton;

namespace kiv::platform::ui {
class DbGrid;
}

namespace kiv::registers::ui {

class TfrmCad_Comissao : public TfrmCad_Auxiliar {
    Q_OBJECT
public:
    ~TfrmCad_Comissao() override;

    // The ranges of the current table, the range window's dataset.
    [[nodiscard]] virtual platform::db::Query& faixas() const = 0;
    // Re-reads the ranges of the current table.
    virtual void pesq() = 0;

    void btnNovoClick() override;
    void btnSalvarClick() override;
    void btnPrimeiroClick() override;
    void btnAnteriorClick() override;
    void btnProximoClick() override;
    void btnUltimoClick() override;
    virtual void btnNovoFaixaClick() = 0;
    void btnModificarFaixaClick();
    void btnExcluirFaixaClick();

    platform::ui::DataSource* dsFaixas = nullptr;
    platform::ui::DbGrid* dbgrdFaixas = nullptr;
    QPushButton* btnNovoFaixa = nullptr;
    QPushButton* btnModificarFaixa = nullptr;
    QPushButton* btnExcluirFaixa = nullptr;

protected:
    TfrmCad_Comissao(const DescritorAuxiliar& descritor, shell::ui::CadastroContext context, QWidget* parent);
    // Builds the ranges' block once the derived window has its range dataset; `rotuloComissao2` is the caption
    // the second commission column has always had in each register.
    void montaFaixas(const char* rotuloComissao2);
    // Values and percentages of the opened ranges as the grid shows them.
    static void formataFaixas(platform::db::Query& f);
    virtual void editaFaixa() = 0;
    // The range window ready for one range, shown modally unless `mostraTeste` drives it.
    static void abreFaixa(TfrmCad_Auxiliar& janela, const std::function<void()>& mostraTeste);
};

} // namespace kiv::registers::ui
