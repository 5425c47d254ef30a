// The import window "Importar KIV": the folder of the old system's dBase files, a check box per import
// routine on its tab, the options the product and order imports read, the one-off repairs of "Outros", the
// log of the run and its status bar.
#pragma once

#include "platform/ui/BaseWindow.h"

#include <QList>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace kiv::platform::ui {
class Edit;
}

namespace kiv::conf_tool::ui {

struct ContextoConf;

class TfrmImportar_Kiv : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmImportar_Kiv(ContextoConf& contexto, QWidget* parent = nullptr);

    void FormShow();
    void btn2Click();  // "Conexao"
    void btn3Click();  // "Importar"
    void btn4Click();  // "Ajuste MV"
    void btn1Click();  // "Ajuste RTO"
    void btn5Click();  // "ajuste caixa"
    void btn6Click();  // "Ajuste NCM"
    void btn7Click();  // "Ajuste RTO2"
    void chk5Click();  // "Todos"
    void chk7Click();  // "Tudo"

    [[nodiscard]] QCheckBox* caixa(const QString& legenda) const;
    [[nodiscard]] bool conectado() const { return !m_pasta.isEmpty(); }

    // The folder picker of "Conexao" (tests answer it).
    std::function<QString()> escolhePasta;

    QTabWidget* pgc1 = nullptr;
    QList<QCheckBox*> caixas;   // in the order of the run
    QCheckBox* chk5 = nullptr;  // "Todos"
    QCheckBox* chk7 = nullptr;  // "Tudo"
    platform::ui::Edit* edtEmpresa = nullptr;
    QComboBox* cbb1 = nullptr;
    platform::ui::Edit* edtAutoNumera = nullptr;
    QComboBox* cbb2 = nullptr;
    platform::ui::Edit* edt1 = nullptr;
    platform::ui::Edit* edt2 = nullptr;
    QPlainTextEdit* mmo1 = nullptr;
    QPlainTextEdit* mmoNota = nullptr;
    QTableWidget* dbgrdOrigem = nullptr;
    QList<QLabel*> stat1;       // the six panels
    QPushButton* btn3 = nullptr;
    QPushButton* btn2 = nullptr;

protected:
    void onShow() override { FormShow(); }

private:
    void marcaAba(const QString& aba, bool estado);
    void registra(const QString& linha);
    void progresso(const QString& texto);
    bool conectadoOuAvisa();
    template <class F>
    void ajuste(F&& corpo);

    ContextoConf& m_ctx;
    QString m_pasta;
    bool m_primeira = true;
};

} // namespace kiv::conf_tool::ui
