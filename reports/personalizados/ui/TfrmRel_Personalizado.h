// The runner of the shop's own SQL reports: pick one, type its parameters, run it through the read-only login
// into a grid, sort by a column, export to a spreadsheet.
#pragma once

#include "platform/db/Query.h"
#include "platform/ui/BaseWindow.h"
#include "reports/personalizados/ConsultaPersonalizada.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <functional>
#include <memory>

class QListWidget;
class QPushButton;
class QTableWidget;

namespace kiv::platform::ui {
class DataSource;
class DbGrid;
}

namespace kiv::reports::personalizados::ui {

// The read-only login's connection for these windows, made on first use; throws DbError.
using AbreConsulta = std::function<platform::db::Connection&()>;

class TfrmRel_Personalizado : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    TfrmRel_Personalizado(shell::ui::CadastroContext context, AbreConsulta consulta, QWidget* parent = nullptr);

    void FormShow();
    void lstRelatoriosClick();
    void btnMontarClick();
    void btnExportarClick();
    void dbgrdResultadoTitleClick(int coluna);

    QListWidget* lstRelatorios = nullptr;
    QTableWidget* grdParametros = nullptr;
    platform::ui::DbGrid* dbgrdResultado = nullptr;
    QPushButton* btnMontar = nullptr;
    QPushButton* btnExportar = nullptr;
    platform::db::Query qryResultado;

protected:
    void onShow() override { FormShow(); }

private:
    [[nodiscard]] QString comandoAtual() const;
    shell::ui::CadastroContext m_context;
    AbreConsulta m_consulta;
    platform::ui::DataSource* m_dsResultado = nullptr;
    bool m_parametrosMontados = false;
};

} // namespace kiv::reports::personalizados::ui
