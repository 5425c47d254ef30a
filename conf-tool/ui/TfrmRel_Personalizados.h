// The customised report templates "Relatórios Personalizados": the tree of "relatorios/personalizados/"
// beside the program, which the main program's reports prefer to their standard templates, and the editor
// of the chosen one.
#pragma once

#include "platform/ui/BaseWindow.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kiv::conf_tool::ui {

struct ContextoConf;

class TfrmRel_Personalizados : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmRel_Personalizados(ContextoConf& contexto, QWidget* parent = nullptr);

    void FormShow();
    // Loads the node's template: the folder + its name, or + its parent's name + "/" + its name.
    void tvModelosChange(QTreeWidgetItem* no);
    void btnEditarClick();
    [[nodiscard]] QString pasta() const;
    // The template loaded, empty when the chosen node is none.
    [[nodiscard]] const QString& modeloCarregado() const { return m_arquivo; }

    QTreeWidget* tvModelos = nullptr;
    QPushButton* btnEditar = nullptr;

protected:
    void onShow() override { FormShow(); }

private:
    void enche(QTreeWidgetItem* pai, const QString& pasta);

    ContextoConf& m_ctx;
    QString m_arquivo;
};

} // namespace kiv::conf_tool::ui
