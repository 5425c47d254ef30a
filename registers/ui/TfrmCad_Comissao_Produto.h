// The product commission register: the tables of commission and maximum discount, and on the
// record page the billing ranges of the current table.
#pragma once

#include "registers/ui/TfrmCad_Comissao.h"

#include <functional>
#include <memory>

namespace kiv::registers::ui {

class TfrmCad_Faixa_Faturamento_Produto;

class TfrmCad_Comissao_Produto final : public TfrmCad_Comissao {
    Q_OBJECT
public:
    explicit TfrmCad_Comissao_Produto(shell::ui::CadastroContext context, QWidget* parent = nullptr);
    ~TfrmCad_Comissao_Produto() override;

    // Shows the range window modally; tests drive it instead.
    std::function<void(TfrmCad_Faixa_Faturamento_Produto& janela)> mostraFaixa;
    // The detail rows of the current record, the detail window's own dataset.
    [[nodiscard]] platform::db::Query& faixas() const override;

    void FormShow() override;
    void pesq() override;
    void btnNovoFaixaClick() override;

private:
    void editaFaixa() override;

    std::unique_ptr<TfrmCad_Faixa_Faturamento_Produto> m_janelaFaixa;
};

} // namespace kiv::registers::ui
