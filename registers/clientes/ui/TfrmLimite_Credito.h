// A new credit limit for the customer current in qryClientes: the limit of its credit row and a
// history row, stored together.
#pragma once

#include "platform/db/Query.h"
#include "platform/ui/BaseWindow.h"
#include "platform/ui/DataSource.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <QDateTime>
#include <functional>

// Forward declarations are enough here because this header uses these types only through pointers
// and references; code that touches their members needs the full headers.
class QKeyEvent;
class QPushButton;

namespace kiv::platform::ui {
class DbGrid;
class Edit;
}

namespace kiv::registers::clientes::ui {

class TfrmLimite_Credito : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmLimite_Credito(shell::ui::CadastroContext context, QWidget* parent = nullptr);

    void FormShow();
    bool FormKeyPress(QKeyEvent& event);
    void btnIncluirClick();
    void btnFecharClick();
    void dbgrd1TitleClick(int column);

    // Source of the current time, held as a callable so that another clock can be put in its
    // place. An empty function must not be assigned, since calling one throws
    // std::bad_function_call.
    std::function<QDateTime()> agora = [] { return QDateTime::currentDateTime(); };

    // Held by value, so its full header is included above, while the controls below are plain
    // pointers that start out null.
    platform::db::Query qryHistorico;
    platform::ui::DataSource* dsHistorico = nullptr;
    platform::ui::DbGrid* dbgrd1 = nullptr;
    platform::ui::Edit* edtLimite = nullptr;
    platform::ui::Edit* edtObservacao = nullptr;
    QPushButton* btnIncluir = nullptr;
    QPushButton* btnFechar = nullptr;

protected:
    void onShow() override { FormShow(); }
    bool onKeyPress(QKeyEvent& event) override { return FormKeyPress(event); }

private:
    void releHistorico();
    [[nodiscard]] QVariant idCliente() const;

    shell::ui::CadastroContext m_context;
};

} // namespace kiv::registers::clientes::ui
