// The spreadsheet import window "Importar": on "Opções" a product list read into its grid and imported,
// on "ncm" a tax table per NCM read and imported at once. The grids keep their sheet between openings.
#pragma once

#include "platform/ui/BaseWindow.h"

#include <functional>

class QPushButton;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace kiv::conf_tool::ui {

struct ContextoConf;

class TfrmImportar : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmImportar(ContextoConf& contexto, QWidget* parent = nullptr);

    void FormShow();
    void btn3Click();  // "Abrir" (tab "Opções")
    void btn2Click();  // "Importar" (tab "Opções")
    void btn1Click();  // "Importar" (tab "ncm")

    // Reads the file's first worksheet into the grid; on a failure the grid keeps what it held.
    bool XlsToStringGrid(QTableWidget* grade, const QString& caminho);

    // The file dialog (tests answer it); empty when cancelled.
    std::function<QString()> escolheArquivo;

    QTabWidget* pgc1 = nullptr;
    QWidget* tsImportar = nullptr;
    QWidget* ts1 = nullptr;
    QTableWidget* StringGrid2 = nullptr;
    QTableWidget* StringGrid1 = nullptr;
    QPushButton* btn3 = nullptr;
    QPushButton* btn2 = nullptr;
    QPushButton* btn1 = nullptr;

protected:
    void onShow() override { FormShow(); }

private:
    ContextoConf& m_ctx;
    bool m_primeira = true;
};

} // namespace kiv::conf_tool::ui
