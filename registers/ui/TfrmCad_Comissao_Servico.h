// The service commission register: the tables with their maximum discount, and on the record page
// the value bands of the current table. It also serves as the picker of a table for services,
// technicians and sellers (its current row when it closes).
#pragma once

#include "registers/ui/TfrmCad_Auxiliar.h"

#include <functional>
#include <memory>

class QPushButton;

namespace kiv::platform::ui {
class DbGrid;
}

namespace kiv::registers::ui {

class TfrmCad_Faixa_Faturamento_Servicos;

class TfrmCad_Comissao_Servico final : public TfrmCad_Auxiliar {
    Q_OBJECT
public:
    explicit TfrmCad_Comissao_Servico(shell::ui::CadastroContext context, QWidget* parent = nullptr);
    ~TfrmCad_Comissao_Servico() override;

    // Shows the band window modally; tests drive it instead.
    std::function<void(TfrmCad_Faixa_Faturamento_Servicos& janela)> mostraFaixa;

    void FormShow() override;
    void btnNovoClick() override;
    void btnModificarClick() override;
    void btnSalvarClick() override;
    void btnPrimeiroClick() override;
    void btnAnteriorClick() override;
    void btnProximoClick() override;
    void btnUltimoClick() override;
    // Re-reads the bands of the current table, lowest first.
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
    [[nodiscard]] platform::db::Query& faixas() const;
    void leFaixas(bool ordenadas);
    void editaFaixa();

    std::unique_ptr<TfrmCad_Faixa_Faturamento_Servicos> m_janelaFaixa;
};

} // namespace kiv::registers::ui
