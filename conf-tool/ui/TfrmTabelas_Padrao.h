// The standard-tables window "Tabela Padrão": the 31 tables to copy from the maker's central database,
// ticked, and "&Importar".
#pragma once

#include "platform/ui/BaseWindow.h"

#include <QList>

class QCheckBox;
class QLabel;
class QPushButton;

namespace kiv::conf_tool::ui {

struct ContextoConf;
class TfrmTabelas_Padrao_filtro;

class TfrmTabelas_Padrao : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    TfrmTabelas_Padrao(ContextoConf& contexto, TfrmTabelas_Padrao_filtro& filtro, QWidget* parent = nullptr);

    void FormShow();
    void btn1Click();      // "Marcar Todos"
    void Button1Click();   // "&Importar"
    void btn2Click();      // "&Fechar"

    // The box of a table by its name ("chkNCM").
    [[nodiscard]] QCheckBox* caixa(const QString& nome) const;

    QList<QCheckBox*> caixas;   // in the order of the copy
    QPushButton* btn1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* btn2 = nullptr;
    QLabel* lblProgresso = nullptr;

protected:
    void onShow() override { FormShow(); }

private:
    ContextoConf& m_ctx;
    TfrmTabelas_Padrao_filtro& m_filtro;
};

} // namespace kiv::conf_tool::ui
