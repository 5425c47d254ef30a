// The service commission register: the tables with their maximum discount, and on the record page
// the value bands of the current table. It also serves as the picker of a table for services,
// technicians and sellers (its current row when it closes).
#pragma once

#include "registers/ui/TfrmCad_Comissao.h"

#include <functional>
#include <memory>

namespace kiv::registers::ui {

class TfrmCad_Faixa_Faturamento_Servicos;

class TfrmCad_Comissao_Servico final : public TfrmCad_Comissao {
    Q_OBJECT
public:
    explicit TfrmCad_Comissao_Servico(shell::ui::CadastroContext context, QWidget* parent = nullptr);
    ~TfrmCad_Comissao_Servico() override;

    // Shows the band window modally; tests drive it instead.
    std::function<void(TfrmCad_Faixa_Faturamento_Servicos& janela)> mostraFaixa;

    void FormShow() override;
    void btnModificarClick() override;
    // Re-reads the bands of the current table, lowest first.
    void pesq() override;
    void btnNovoFaixaClick() override;

private:
    [[nodiscard]] platform::db::Query& faixas() const override;
    void leFaixas(bool ordenadas);
    void editaFaixa() override;

    std::unique_ptr<TfrmCad_Faixa_Faturamento_Servicos> m_janelaFaixa;
};

} // namespace kiv::registers::ui
