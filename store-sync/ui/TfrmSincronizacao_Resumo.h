// "Resumo de sincronizacao": the log of the store's own synchronisation program, as a summary per day,
// kind and status ("RESUMO") or as the history of one record (`tipo` and `id` set by the caller).
#pragma once

#include "platform/db/Query.h"
#include "platform/ui/BaseWindow.h"
#include "shell/ui/TfrmCad_Modelo.h"

namespace kiv::platform::ui {
class DataSource;
class DbGrid;
}

namespace kiv::store_sync::ui {

class TfrmSincronizacao_Resumo : public platform::ui::BaseWindow {
    Q_OBJECT
    Q_PROPERTY(QString tipo MEMBER tipo)
    Q_PROPERTY(QString id MEMBER id)
public:
    explicit TfrmSincronizacao_Resumo(shell::ui::CadastroContext ctx, QWidget* parent = nullptr);
    ~TfrmSincronizacao_Resumo() override;

    QString tipo;
    QString id;
    platform::db::Query qryLog;
    platform::ui::DbGrid* dbgrd1 = nullptr;

    void FormShow();

protected:
    void onShow() override;

private:
    shell::ui::CadastroContext m_ctx;
    platform::ui::DataSource* m_ds = nullptr;
};

} // namespace kiv::store_sync::ui
