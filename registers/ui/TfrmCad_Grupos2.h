// The product group tree: three lists side by side, one per level with the product count of each
// group, where groups are added, renamed and deleted in place and a group path is chosen.
#pragma once

#include "platform/db/Query.h"
#include "platform/ui/BaseWindow.h"
#include "platform/ui/DataSource.h"
#include "shell/ui/TemPermissao.h"

#include <array>

class QPushButton;

namespace kiv::platform::ui {
class DbGrid;
class DialogService;
class Edit;
}

namespace kiv::shell {
class TDMExtra;
class Tdmgeral;
}

namespace kiv::registers::ui {

class TfrmCad_Grupos2 : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    TfrmCad_Grupos2(platform::ui::DialogService& dialogs, shell::Tdmgeral& dmgeral, shell::TDMExtra& extra,
                    shell::ui::TemPermissao tem_permissao = {}, QWidget* parent = nullptr);
    ~TfrmCad_Grupos2() override;

    // The chosen path: the current group of a level (1 to 3), 0 when its list is closed or empty.
    [[nodiscard]] int codigoGrupo(int nivel) const;

    void FormShow();
    // Handlers of a level (1 to 3).
    void gradeClick(int nivel);
    void pesquisaChange(int nivel);
    void adicionarClick(int nivel);
    void modificarClick(int nivel);
    void deletarClick(int nivel);
    void btnEscolherClick();
    void btnFecharClick();

    struct Nivel {
        platform::db::Query qry;
        platform::ui::DataSource* ds = nullptr;
        platform::ui::Edit* edt = nullptr;
        QPushButton* btnAdicionar = nullptr;
        platform::ui::DbGrid* grade = nullptr;
        QPushButton* btnModificar = nullptr;
        QPushButton* btnDeletar = nullptr;
    };
    std::array<Nivel, 3> niveis;
    QPushButton* btnEscolher = nullptr;
    QPushButton* btnFechar = nullptr;

protected:
    void onShow() override { FormShow(); }

private:
    void buildUi();
    void abre(int nivel, int pai);
    void fecha(int nivel);
    [[nodiscard]] bool permitido(const char* direito);
    // A group of this name in the level's scope (the whole table, or under the parent).
    [[nodiscard]] bool existe(int nivel, const QString& nome);
    [[nodiscard]] int contaUso(const QString& sql, int codigo);

    platform::ui::DialogService& m_dialogs;
    shell::Tdmgeral& m_dmgeral;
    shell::TDMExtra& m_extra;
    shell::ui::TemPermissao m_tem_permissao;
};

} // namespace kiv::registers::ui
