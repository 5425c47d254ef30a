// The product group register: one tab per level of the group hierarchy, the buttons acting on the
// level that is showing, codes proposed as the highest of the level plus one.
#pragma once

#include "platform/db/Query.h"
#include "shell/ui/TfrmCad_Modelo.h"

class QComboBox;

namespace kiv::platform::ui {
class DbComboBox;
class DbEdit;
class DbLookupComboBox;
}

namespace kiv::registers::ui {

class TfrmCad_Grupo_Produtos final : public shell::ui::TfrmCad_Modelo {
    Q_OBJECT
public:
    explicit TfrmCad_Grupo_Produtos(shell::ui::CadastroContext context, QWidget* parent = nullptr);

    // The code for a new group of a level, past the highest code other than 999, never given twice;
    // `tomado` the one its new row already took.
    [[nodiscard]] int codigoProposto(int nivel, int tomado = 0);
    // The level of the tab that is showing (the grid page counts as level 1).
    [[nodiscard]] int nivelAtual() const;

    void FormShow() override;
    void btnNovoClick() override;
    void btnModificarClick() override;
    void btnSalvarClick() override;
    void btnCancelaClick() override;
    void btnExcluirClick() override;
    void btnPrimeiroClick() override;
    void btnAnteriorClick() override;
    void btnProximoClick() override;
    void btnUltimoClick() override;
    void edtPesquisaChange() override;

    QWidget* tsGrupo2 = nullptr;
    QWidget* tsGrupo3 = nullptr;
    platform::ui::DataSource* dsGrupo2 = nullptr;
    platform::ui::DataSource* dsGrupo3 = nullptr;
    platform::ui::DbEdit* edtCodigo1 = nullptr;
    platform::ui::DbEdit* edtGrupo1 = nullptr;
    platform::ui::DbComboBox* cbxVenda_Sem_Estoque = nullptr;
    platform::ui::DbEdit* edtCodigo2 = nullptr;
    platform::ui::DbLookupComboBox* cbxGrupo1 = nullptr;
    platform::ui::DbEdit* edtGrupo2 = nullptr;
    platform::ui::DbEdit* edtCodigo3 = nullptr;
    platform::ui::DbLookupComboBox* cbxGrupo2 = nullptr;
    platform::ui::DbEdit* edtGrupo3 = nullptr;
    QComboBox* cbxNivel = nullptr;   // level searched on "Grade"
    // The rows of the level searched on "Grade".
    platform::db::Query qryPesquisa;

private:
    [[nodiscard]] platform::db::Query& dataset(int nivel) const;
    [[nodiscard]] platform::ui::DbEdit* nome(int nivel) const;
    void entraEdicao();
    void saiEdicao();
    void mostraNiveis(bool todos);

    platform::ui::DataSource* dsPesquisa = nullptr;
};

} // namespace kiv::registers::ui
