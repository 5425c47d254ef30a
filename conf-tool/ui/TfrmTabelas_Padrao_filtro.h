// The filter window "Filtrar" of the screen-settings copy: one group of the central screen settings, all
// of them, or none.
#pragma once

#include "conf-tool/TabelasPadrao.h"
#include "platform/ui/BaseWindow.h"

class QComboBox;
class QPushButton;

namespace kiv::conf_tool::ui {

class TfrmTabelas_Padrao_filtro : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmTabelas_Padrao_filtro(QWidget* parent = nullptr);

    // Shows the central groups and answers the button pressed: "Filtrar" with the choice, "Todos", or
    // "Cancelar" (also the close box).
    [[nodiscard]] FiltroTelas escolhe(const QStringList& filtros);

    QComboBox* dblkcbb1 = nullptr;
    QPushButton* btnFiltrar = nullptr;
    QPushButton* btnTodos = nullptr;
    QPushButton* btnCancelar = nullptr;
};

} // namespace kiv::conf_tool::ui
