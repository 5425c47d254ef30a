#include "platform/ui/DbGrid.h"

#include "platform/db/CellConvert.h"
#include "platform/ui/Controls.h"
#include "platform/ui/UnhandledError.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace kiv::platform::ui {

class DbGridModel : public QAbstractTableModel {
public:
    explicit DbGridModel(DataLink& link) : m_link(link) {}

    void setColumns(const QList<DbGrid::Column>& columns)
    {
        beginResetModel();
        m_declared = columns;
        resolve();
        endResetModel();
    }
    void reset()
    {
        beginResetModel();
        resolve();
        endResetModel();
    }
    void rowChanged(int row)
    {
        if (row >= 0 && row < rowCount())
            Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    }

    [[nodiscard]] const QList<DbGrid::Column>& columns() const { return m_columns; }
    QList<DbGrid::Column>& columnsRef() { return m_columns; }
    [[nodiscard]] db::Field* fieldOf(int column) const
    {
        db::Dataset* ds = m_link.dataset();
        if (!ds || !ds->isActive() || column < 0 || column >= m_columns.size())
            return nullptr;
        return ds->findField(m_columns[column].fieldName);
    }

    // Rows as last told to the view; the dataset may have gained or lost one since (append, delete).
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    [[nodiscard]] int datasetRows() const
    {
        db::Dataset* ds = m_link.dataset();
        return !ds || !ds->isActive() ? 0 : ds->recordCount();
    }
    // Re-reads everything when the number of rows no longer matches.
    bool syncRows()
    {
        if (datasetRows() == m_rows)
            return false;
        reset();
        return true;
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        db::Field* f = fieldOf(index.column());
        if (!f || index.row() >= datasetRows())
            return {};
        db::Dataset* ds = m_link.dataset();
        // The record being edited shows its edit buffer.
        const bool current = ds->isEditing() && index.row() == ds->recNo() - 1;
        switch (role) {
        case Qt::DisplayRole:
            return current ? f->displayText() : ds->displayTextAt(index.row(), f->index());
        case Qt::EditRole:
            // The shop's format (a decimal comma) so that the typed-text reader reads it back unchanged.
            return index.row() == ds->recNo() - 1
                ? f->text()
                : db::detail::variantToString(f->dataType(), ds->valueAt(index.row(), f->index()));
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(
                (f->isNumeric() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
        default:
            return {};
        }
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags out = QAbstractTableModel::flags(index);
        db::Field* f = fieldOf(index.column());
        if (!m_readOnly && f && !f->isReadOnly() && !f->isCalculated())
            out |= Qt::ItemIsEditable;
        return out;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        db::Field* f = fieldOf(index.column());
        if (role != Qt::EditRole || !f)
            return false;
        db::Dataset* ds = m_link.dataset();
        bool done = false;
        guarded(nullptr, [&] {
            if (ds->recNo() != index.row() + 1)
                ds->setRecNo(index.row() + 1);
            // setRecNo posts a pending edit and the field belongs to the new current record.
            if (!ds->isEditing())
                ds->edit();
            f->setText(value.toString());
            done = true;
        });
        return done;
    }
    void setReadOnly(bool on) { m_readOnly = on; }
    [[nodiscard]] bool isReadOnly() const { return m_readOnly; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= m_columns.size())
            return QAbstractTableModel::headerData(section, orientation, role);
        const DbGrid::Column& c = m_columns[section];
        if (!c.title.isEmpty())
            return c.title;
        db::Field* f = fieldOf(section);
        return f ? f->displayLabel() : c.fieldName;
    }

private:
    void resolve()
    {
        m_rows = datasetRows();
        m_columns = m_declared;
        db::Dataset* ds = m_link.dataset();
        if (m_columns.isEmpty() && ds && ds->isActive()) {
            for (db::Field* f : ds->fields()) {
                if (f->isVisible())
                    m_columns.append({f->fieldName(), QString(), 0, true});
            }
        }
    }

    DataLink& m_link;
    int m_rows = 0;
    bool m_readOnly = true;
    QList<DbGrid::Column> m_declared;
    QList<DbGrid::Column> m_columns;
};

// Hands each cell to the grid's drawing handler first.
class DbGridDelegate : public QStyledItemDelegate {
public:
    explicit DbGridDelegate(DbGrid& grid) : QStyledItemDelegate(&grid), m_grid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!m_grid.onDrawCell) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        DbGrid::DrawCell cell;
        cell.painter = painter;
        cell.option = option;
        initStyleOption(&cell.option, index);
        cell.row = index.row();
        cell.column = index.column();
        cell.field = m_grid.m_model->fieldOf(index.column());
        cell.text = index.data(Qt::DisplayRole).toString();
        cell.selected = option.state.testFlag(QStyle::State_Selected);
        painter->save();
        guarded(&m_grid, [&] { m_grid.onDrawCell(cell); });
        painter->restore();
        if (cell.handled)
            return;
        // Default drawing with what the handler changed (background, colours, font).
        QStyleOptionViewItem opt = cell.option;
        opt.text = cell.text;
        const QWidget* w = opt.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
    }

private:
    DbGrid& m_grid;
};

DbGrid::DbGrid(QWidget* parent) : QTableView(parent), m_model(std::make_unique<DbGridModel>(m_link))
{
    setModel(m_model.get());
    setItemDelegate(new DbGridDelegate(*this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(true);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (onTitleClick)
            guarded(this, [&] { onTitleClick(column); });
    });
    // A key-down handler of the control: it also sees Enter before the window moves on.
    platform::ui::onKeyDown(this, [this](QKeyEvent& e) { return onKeyDown && onKeyDown(e); });
    m_link.onDataEvent = [this](DataEvent event) {
        switch (event) {
        case DataEvent::Active:
        case DataEvent::Data:
            reload();
            break;
        case DataEvent::Record:
        case DataEvent::State:
            if (m_model->syncRows()) {
                applyColumnLayout();
                followDataset();
            } else if (db::Dataset* ds = dataset(); ds && ds->isActive()) {
                m_model->rowChanged(ds->recNo() - 1);
            }
            break;
        case DataEvent::Scroll:
            if (m_model->syncRows())
                applyColumnLayout();
            followDataset();
            break;
        case DataEvent::Format:
            // Cells are read as they are drawn; one repaint for however many fields were formatted.
            viewport()->update();
            break;
        }
    };
}

DbGrid::~DbGrid()
{
    // The view lets go of the model before the model goes.
    setModel(nullptr);
}

void DbGrid::setReadOnly(bool on)
{
    m_model->setReadOnly(on);
    setEditTriggers(on ? QAbstractItemView::NoEditTriggers
                       : QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
}

bool DbGrid::isReadOnly() const
{
    return m_model->isReadOnly();
}

void DbGrid::setDataSource(DataSource* source)
{
    m_link.setDataSource(source);
}

void DbGrid::setColumns(const QList<Column>& columns)
{
    m_model->setColumns(columns);
    applyColumnLayout();
    followDataset();
}

const QList<DbGrid::Column>& DbGrid::columns() const
{
    return m_model->columns();
}

void DbGrid::setColumnVisible(int column, bool visible)
{
    if (column < 0 || column >= m_model->columns().size())
        return;
    m_model->columnsRef()[column].visible = visible;
    setColumnHidden(column, !visible);
}

void DbGrid::reload()
{
    m_model->reset();
    applyColumnLayout();
    followDataset();
}

void DbGrid::applyColumnLayout()
{
    const QList<Column>& cols = m_model->columns();
    const int charWidth = fontMetrics().averageCharWidth();
    for (int i = 0; i < cols.size(); ++i) {
        setColumnHidden(i, !cols[i].visible);
        int width = cols[i].width;
        if (width <= 0) {
            db::Field* f = m_model->fieldOf(i);
            const int chars = f && f->displayWidth() > 0 ? f->displayWidth() : (f && f->size() > 0 ? qMin(f->size(), 40) : 12);
            width = qMax(chars, 6) * charWidth + 12;
        }
        // A column is never narrower than its title: a cut title names nothing.
        const QString title = m_model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        QFont bold = horizontalHeader()->font();
        bold.setBold(true);
        width = qMax(width, QFontMetrics(bold).horizontalAdvance(title) + 20);
        setColumnWidth(i, width);
    }
}

void DbGrid::followDataset()
{
    db::Dataset* ds = dataset();
    if (!ds || !ds->isActive() || ds->isEmpty())
        return;
    const int row = ds->recNo() - 1;
    m_syncing = true;
    const int column = qMax(currentIndex().column(), 0);
    setCurrentIndex(m_model->index(row, column));
    m_syncing = false;
}

void DbGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (m_syncing || !current.isValid() || current.row() == previous.row())
        return;
    db::Dataset* ds = dataset();
    if (!ds || !ds->isActive())
        return;
    guarded(this, [&] { ds->setRecNo(current.row() + 1); });
    // A post the move could not make leaves the dataset where it was; so does the cursor.
    if (ds->recNo() != current.row() + 1)
        followDataset();
}

void DbGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (onDblClick)
        guarded(this, onDblClick);
}

} // namespace kiv::platform::ui
