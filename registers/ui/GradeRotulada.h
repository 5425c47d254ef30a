// The record windows' grid of labelled editors: each editor sits under its label, on twelve columns.
#pragma once

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

namespace kiv::registers::ui {

class GradeRotulada {
public:
    explicit GradeRotulada(QWidget* parent) : m_grid(new QGridLayout(parent))
    {
        m_grid->setContentsMargins(10, 8, 10, 8);
        m_grid->setHorizontalSpacing(8);
        m_grid->setVerticalSpacing(2);
        for (int c = 0; c < 12; ++c)
            m_grid->setColumnStretch(c, 1);
    }
    explicit GradeRotulada(QGroupBox* box) : GradeRotulada(static_cast<QWidget*>(box)) {}

    // The label "lbl<editor's name>" on row `row`, the editor (and `beside`, at its right) under it.
    QLabel* add(int row, int col, int span, const QString& caption, QWidget* w, QWidget* beside = nullptr)
    {
        auto* label = new QLabel(caption);
        label->setObjectName(QStringLiteral("lbl") + w->objectName());
        // A long caption takes two lines rather than widening the window past a 1024-pixel screen.
        label->setWordWrap(true);
        m_grid->addWidget(label, row * 2, col, 1, span);
        if (beside) {
            auto* line = new QHBoxLayout;
            line->setSpacing(2);
            line->addWidget(w, 1);
            line->addWidget(beside);
            m_grid->addLayout(line, row * 2 + 1, col, 1, span);
        } else {
            m_grid->addWidget(w, row * 2 + 1, col, 1, span);
        }
        label->setBuddy(w);
        return label;
    }
    // A widget over `rowSpan` rows of label and editor.
    void widget(int row, int col, int rowSpan, int span, QWidget* w) { m_grid->addWidget(w, row * 2, col, rowSpan * 2, span); }
    void stretch(int row) { m_grid->setRowStretch(row * 2 + 1, 1); }
    QGridLayout* layout() const { return m_grid; }

private:
    QGridLayout* m_grid;
};

} // namespace kiv::registers::ui
