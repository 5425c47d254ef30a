// The brand register: the small register over `marca` with its own grid of stock counts and the
// hand-over of a brand's active flag to its stock rows.
#pragma once

#include "platform/ui/DataSource.h"
#include "registers/ui/TfrmCad_Auxiliar.h"

namespace kiv::registers::ui {

class TfrmCad_Marca final : public TfrmCad_Auxiliar {
    Q_OBJECT
public:
    explicit TfrmCad_Marca(shell::ui::CadastroContext context, QWidget* parent = nullptr);

    void FormShow() override;
    void btnSalvarClick() override;
    void btnExcluirClick() override;
    void edtPesquisaChange() override;
    void DBGrd1DblClick() override;
    void dbgrdDBGrd1TitleClick(int column) override;
    // A click on a grid row: that brand becomes the current row of the shared brand query.
    void DBGrd1CellClick();

    // The grid's own rows: every brand with how many stock rows have stock and how many none.
    platform::db::Query qryPesquisa;
    platform::ui::DataSource* dsPesquisa = nullptr;

private:
    void relePesquisa();
};

} // namespace kiv::registers::ui
