// The interstate ICMS register: one row per ordered pair of states, unique, with the interstate
// rates per product origin of the pair below it.
#pragma once

#include "registers/ui/TfrmCad_Auxiliar.h"

#include <functional>
#include <memory>

class QPushButton;

namespace kiv::platform::ui {
class DbGrid;
}

namespace kiv::registers::ui {

class TfrmCad_Icms_Externo final : public TfrmCad_Auxiliar {
    Q_OBJECT
public:
    explicit TfrmCad_Icms_Externo(shell::ui::CadastroContext context, QWidget* parent = nullptr);
    ~TfrmCad_Icms_Externo() override;

    // Shows the "ICMS por Origem" window modally; tests drive it instead.
    std::function<void(TfrmCad_Auxiliar& janela)> mostraOrigem;
    // The detail rows of the current record, the detail window's own dataset.
    [[nodiscard]] platform::db::Query& origens() const;

    void btnModificarClick() override;
    void btnSalvarClick() override;
    void btnNovoOrigemClick();
    void btnModificarOrigemClick();
    void btnExcluirOrigemClick();

    platform::ui::DbGrid* dbgrdOrigem = nullptr;
    QPushButton* btnNovoOrigem = nullptr;
    QPushButton* btnModificarOrigem = nullptr;
    QPushButton* btnExcluirOrigem = nullptr;

private:
    void abreOrigens();
    void editaOrigem();

    QString m_par;              // pair whose origin rates are listed
    QString m_origemAnterior;   // the pair as it was before "Modificar"
    QString m_destinoAnterior;
    std::unique_ptr<TfrmCad_Auxiliar> m_janelaOrigem;
};

} // namespace kiv::registers::ui
