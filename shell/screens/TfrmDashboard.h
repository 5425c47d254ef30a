// The supervisor's dashboard: the day's takings, sales per seller and the release requests waiting
// for an answer.
#pragma once

#include "platform/db/Query.h"
#include "platform/ui/BaseWindow.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Timer.h"

#include <QDate>
#include <functional>

class QLabel;
class QMenu;
class QPushButton;

namespace kiv::platform::ui {
class DbGrid;
class DialogService;
}

namespace kiv::shell {

class GraficoVendas;
class Tdmgeral;

class TfrmDashboard : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    using TemPermissao = std::function<bool(const QString& codigo, const QString& coluna)>;

    TfrmDashboard(Tdmgeral& dm, platform::ui::DialogService& dialogs, TemPermissao tem_permissao,
                  QWidget* parent = nullptr);

    void FormShow();
    void tmr1Timer();
    void Liberar1Click();
    void Noliberar1Click();
    void btnSairClick();

    // The day the window shows; set when it is shown (tests set it before).
    std::function<QDate()> hoje;

    QLabel* lblTitulo = nullptr;
    QLabel* lblPedidos = nullptr;
    QLabel* lblCaixa = nullptr;
    QLabel* lblBanco = nullptr;
    GraficoVendas* grafico = nullptr;
    platform::ui::DbGrid* dbgrd1 = nullptr;
    QMenu* pm1 = nullptr;
    QPushButton* btnSair = nullptr;
    platform::ui::Timer tmr1;

    platform::db::Query qryResumo;
    platform::db::Query qryLiberacao;
    platform::db::Query qryVendas;

protected:
    void onShow() override { FormShow(); }
    void onClose(platform::ui::CloseAction& action) override;

private:
    void buildUi();
    void atualiza();
    void responde(const QString& resposta);

    Tdmgeral& m_dm;
    platform::ui::DialogService& m_dialogs;
    TemPermissao m_temPermissao;
    platform::ui::DataSource m_ds;
    QDate m_data;
};

} // namespace kiv::shell
