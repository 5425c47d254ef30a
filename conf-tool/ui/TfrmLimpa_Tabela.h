// The clean-up window: groups of tables to empty, ticked on their tabs, emptied together
// after a confirmation that names every table the emptying reaches; and the restart of the order numbers.
#pragma once

#include "platform/ui/BaseWindow.h"

#include <QList>

class QCheckBox;
class QPushButton;
class QTabWidget;

namespace kiv::platform::ui {
class Edit;
}

namespace kiv::conf_tool::ui {

struct ContextoConf;

class TfrmLimpa_Tabela : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmLimpa_Tabela(ContextoConf& contexto, QWidget* parent = nullptr);

    void FormShow();
    void btn1Click();          // "Limpar"
    void btn2Click();          // "Alterar"
    void chk10Click();         // mark-all of "Tabelas"
    void CheckBox1Click();     // mark-all of "OS"
    void chkTodosClick();      // mark-all of "Cadastros"

    [[nodiscard]] QCheckBox* caixa(const QString& nome) const;

    QTabWidget* pgc1 = nullptr;
    QTabWidget* pageControl1 = nullptr;
    QList<QCheckBox*> caixas;   // in the order of gruposLimpeza()
    QCheckBox* chk10 = nullptr;
    QCheckBox* chkTodos = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    platform::ui::Edit* edt1 = nullptr;
    QPushButton* btn2 = nullptr;
    QPushButton* btn1 = nullptr;

protected:
    void onShow() override { FormShow(); }

private:
    void marcaAba(const QString& aba, bool estado);

    ContextoConf& m_ctx;
    bool m_primeira = true;
};

} // namespace kiv::conf_tool::ui
