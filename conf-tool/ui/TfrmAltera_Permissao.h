// The rights dialog "Altera Permissão": the five flags of one user's row of one program code. The master
// flag can be changed only by someone who holds it for that code.
#pragma once

#include "platform/ui/BaseWindow.h"

class QPushButton;

namespace kiv::platform::ui {
class DataSource;
class DbComboBox;
}

namespace kiv::conf_tool::ui {

struct ContextoConf;

class TfrmAltera_Permissao : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmAltera_Permissao(ContextoConf& contexto, QWidget* parent = nullptr);

    // The data module's qryAcessos row, shown modally and already in edit.
    void abreEditando();
    void habilita(bool editando);
    void btnModificarClick();
    void btnGravarClick();
    void btnCancelaClick();

    platform::ui::DbComboBox* dbcbbAcesso = nullptr;
    platform::ui::DbComboBox* dbcbbInclui = nullptr;
    platform::ui::DbComboBox* dbcbbExclui = nullptr;
    platform::ui::DbComboBox* dbcbbAltera = nullptr;
    platform::ui::DbComboBox* dbcbbMaster = nullptr;
    QPushButton* btnCancela = nullptr;
    QPushButton* btnGravar = nullptr;
    QPushButton* btnModificar = nullptr;
    QPushButton* btnFechar = nullptr;

protected:
    void onShow() override;

private:
    [[nodiscard]] bool podeMaster() const;

    ContextoConf& m_ctx;
    platform::ui::DataSource* dtsAcessos = nullptr;
    bool m_editar = false;
};

} // namespace kiv::conf_tool::ui
