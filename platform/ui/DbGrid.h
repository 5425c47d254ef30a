// Data-aware grid over a dataset: columns, title clicks, cell drawing, double click, keys.
#pragma once

#include "platform/ui/DataSource.h"

#include <QStyleOptionViewItem>
#include <QTableView>
#include <functional>
#include <memory>

namespace kiv::platform::ui {

class DbGridModel;

class DbGrid : public QTableView {
    Q_OBJECT
public:
    struct Column {
        QString fieldName;
        QString title;        // the field's display label when empty
        int width = 0;        // pixels; 0: from the field's display width
        bool visible = true;
    };

    // What a cell-drawing handler may change before the cell is drawn, or draw itself.
    struct DrawCell {
        QPainter* painter = nullptr;
        QStyleOptionViewItem option;   // colours, font, alignment, rectangle
        int row = 0;                   // visible row, 0-based
        int column = 0;                // index into columns()
        db::Field* field = nullptr;    // the column's field
        QString text;
        bool selected = false;
        bool handled = false;          // true: the handler drew the cell; no default drawing
    };

    explicit DbGrid(QWidget* parent = nullptr);
    ~DbGrid() override;

    void setDataSource(DataSource* source);
    [[nodiscard]] DataSource* dataSource() const { return m_link.dataSource(); }
    [[nodiscard]] db::Dataset* dataset() const { return m_link.dataset(); }

    // No columns: every visible field of the dataset.
    void setColumns(const QList<Column>& columns);
    [[nodiscard]] const QList<Column>& columns() const;
    void setColumnVisible(int column, bool visible);

    // Read-only by default; an editable grid writes typed cells to the current record (moving to
    // another row posts it).
    void setReadOnly(bool on);
    [[nodiscard]] bool isReadOnly() const;

    // Re-reads the rows and puts the cursor on the dataset's current record.
    void reload();

    // Handlers (the grid's events).
    std::function<void(int column)> onTitleClick;
    std::function<void(DrawCell& cell)> onDrawCell;
    std::function<void()> onDblClick;
    // Return true to consume the key; sees Enter before the window's Enter-as-Tab.
    std::function<bool(QKeyEvent& event)> onKeyDown;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    friend class DbGridDelegate;
    void applyColumnLayout();
    void followDataset();

    DataLink m_link;
    std::unique_ptr<DbGridModel> m_model;
    bool m_syncing = false;
};

} // namespace kiv::platform::ui
