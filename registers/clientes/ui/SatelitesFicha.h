// The editors of the customer's satellite registers: one labelled grid on the "Ficha" page.
#pragma once

#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbDateEdit.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DataSource.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace kiv::registers::clientes::ui {

// Lays out a titled group box on a page and fills its grid with data-bound editors. The
// constructor builds the box and grid, `campo` then adds labelled editors tied to the one data
// source, and `adiciona` places loose widgets beside them.
class FichaSatelite {
public:
    FichaSatelite(QWidget* pagina, platform::ui::DataSource* fonte, const QString& titulo) : m_fonte(fonte)
    {
        auto* page = new QVBoxLayout(pagina);
        page->setContentsMargins(16, 14, 16, 16);
        m_box = new QGroupBox(titulo, pagina);
        m_box->setObjectName(QStringLiteral("grpDados"));
        m_box->setStyleSheet(QStringLiteral(
            "#grpDados { font-weight: bold; color: #3e4c59; border: 1px solid #d5dbe3; border-radius: 4px;"
            " margin-top: 10px; padding: 16px 12px 12px 12px; }"
            "#grpDados::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; }"
            "#grpDados QLabel { font-weight: normal; color: #1f2933; }"));
        m_grid = new QGridLayout(m_box);
        m_grid->setHorizontalSpacing(12);
        m_grid->setVerticalSpacing(4);
        page->addWidget(m_box);
        // The stretch below takes the spare height, keeping the box at the top of the page.
        page->addStretch(1);
    }

    // An editor of `campo` under its label at (linha, coluna), spanning `largura` columns.
    template <class T>
    T* campo(const char* nome, const char* campoTabela, const QString& rotulo, int linha, int coluna, int largura = 1)
    {
        // `m_box` is the parent and destroys the editor; the returned pointer is for use, not for
        // deleting.
        auto* e = new T(m_box);
        e->setObjectName(QString::fromLatin1(nome));
        e->setDataSource(m_fonte);
        e->setDataField(QString::fromLatin1(campoTabela));
        // Each logical line takes two grid rows, label above editor: `linha` 2 puts the label in
        // row 4 and the editor in row 5.
        m_grid->addWidget(new QLabel(rotulo, m_box), linha * 2, coluna, 1, largura);
        m_grid->addWidget(e, linha * 2 + 1, coluna, 1, largura);
        return e;
    }
    // Goes in the editor row, level with the editors of the same `linha`; the label row above
    // stays empty.
    void adiciona(QWidget* w, int linha, int coluna) { m_grid->addWidget(w, linha * 2 + 1, coluna); }
    void estica(int coluna) { m_grid->setColumnStretch(coluna, 1); }
    [[nodiscard]] QGroupBox* box() const { return m_box; }

private:
    platform::ui::DataSource* m_fonte;
    QGroupBox* m_box = nullptr;
    QGridLayout* m_grid = nullptr;
};

} // namespace kiv::registers::clientes::ui
