// The dataset every screen uses: rows in memory, fields, states, navigation, local sort and filter, events.
#pragma once

#include "platform/db/DatasetObserver.h"
#include "platform/db/Field.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

struct pg_result;

namespace kiv::platform::db {

class FilterExpression;

enum class DatasetState {
    Inactive,
    Browse,
    Edit,
    Insert,
    CalcFields,   // inside onCalcFields
    Filter,       // inside onFilterRecord
};

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;    // text fields: the record's value begins with the searched text
};

struct FilterOptions {
    bool caseInsensitive = false;
};

// A record's place. Stays valid after sort and filter changes; after a refresh or reopen it
// finds the record again by its key values when the dataset knows its key.
class Bookmark {
public:
    Bookmark() = default;
    [[nodiscard]] bool isNull() const { return m_id == 0; }
    friend bool operator==(const Bookmark& a, const Bookmark& b)
    {
        return a.m_generation == b.m_generation && a.m_id == b.m_id;
    }

private:
    friend class Dataset;
    quint64 m_generation = 0;
    quint64 m_id = 0;
    QVariantList m_key;
};

class Dataset {
public:
    Dataset();
    virtual ~Dataset();
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    // Component name (qryClientes); used in messages and the lost-connection handler.
    [[nodiscard]] const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    // ---- life cycle
    void open();
    void close();
    void setActive(bool on) { on ? open() : close(); }
    [[nodiscard]] bool isActive() const { return m_state != DatasetState::Inactive; }
    [[nodiscard]] DatasetState state() const { return m_state; }
    [[nodiscard]] bool isEditing() const { return m_state == DatasetState::Edit || m_state == DatasetState::Insert; }
    // Re-reads the rows; keeps sort, filter and the current record (found again by key).
    virtual void refresh();

    // ---- fields
    [[nodiscard]] int fieldCount() const { return static_cast<int>(m_fields.size()); }
    [[nodiscard]] Field& field(int index) const;
    [[nodiscard]] Field& fieldByName(const QString& name) const;  // throws "Field 'x' not found"
    [[nodiscard]] Field* findField(const QString& name) const;    // case-blind; null when absent
    [[nodiscard]] QList<Field*> fields() const;
    [[nodiscard]] QStringList fieldNames() const;
    // Declared by code before open. Data fields of a query take their type from the statement and
    // keep the properties set here (label, format, visible ...), also across close and open.
    Field& addField(const QString& name, FieldType type, int size = 0, FieldKind kind = FieldKind::Data);
    Field& addCalculatedField(const QString& name, FieldType type, int size = 0)
    {
        return addField(name, type, size, FieldKind::Calculated);
    }
    Field& addExtraField(const QString& name, FieldType type, int size = 0)
    {
        return addField(name, type, size, FieldKind::InternalCalc);
    }
    // Shortcut for fieldByName(name).value().
    [[nodiscard]] QVariant fieldValue(const QString& name) const { return fieldByName(name).value(); }

    // ---- navigation (begin/end flags follow the classic dataset rules)
    void first();
    void last();
    void next();
    void prior();
    int moveBy(int distance);                       // returns how far it moved
    [[nodiscard]] bool bof() const { return m_bof; }
    [[nodiscard]] bool eof() const { return m_eof; }
    [[nodiscard]] bool isEmpty() const { return m_view.empty(); }
    [[nodiscard]] int recordCount() const { return static_cast<int>(m_view.size()); } // with the filter
    [[nodiscard]] int recNo() const { return m_cur + 1; }                              // 0 when empty
    void setRecNo(int recNo);

    // ---- editing
    void append();
    void insert();
    void edit();
    void post();
    void cancel();
    void del();
    // Posts a pending edit (or cancels it when nothing was changed).
    void checkBrowseMode();
    [[nodiscard]] bool isModified() const { return m_modified; }
    // A read-only dataset refuses edit, append, insert and delete.
    [[nodiscard]] virtual bool isReadOnly() const { return false; }

    // ---- bookmarks, locate
    [[nodiscard]] Bookmark bookmark() const;
    bool gotoBookmark(const Bookmark& bookmark);    // false when the record is gone
    [[nodiscard]] bool bookmarkValid(const Bookmark& bookmark) const;
    // fields "a;b" with values (a QVariantList when more than one field). Moves to the first match.
    bool locate(const QString& fields, const QVariant& values, LocateOptions options = {});
    // The result fields' value(s) of the first match, without moving; null when none.
    [[nodiscard]] QVariant lookup(const QString& keyFields, const QVariant& keyValues, const QString& resultFields);

    // ---- local sort: "nome;codigo", a field may end in " DESC" (or " ASC", and " CIS" for case-blind); stable.
    void setIndexFieldNames(const QString& fields);
    [[nodiscard]] const QString& indexFieldNames() const { return m_indexFieldNames; }

    // ---- local filter
    void setFilter(const QString& expression);      // parsed when filtering is on; FilterError on bad text
    [[nodiscard]] const QString& filter() const { return m_filterText; }
    void setFiltered(bool on);
    [[nodiscard]] bool isFiltered() const { return m_filtered; }
    void setFilterOptions(FilterOptions options);
    [[nodiscard]] FilterOptions filterOptions() const { return m_filterOptions; }
    // Called per record while filtering is on, after the expression; set accept to false to hide it.
    std::function<void(Dataset&, bool& accept)> onFilterRecord;

    // ---- rows other than the current one (grids): `row` is 0-based in the visible order.
    [[nodiscard]] QVariant valueAt(int row, int fieldIndex) const;
    [[nodiscard]] QString displayTextAt(int row, int fieldIndex) const;
    [[nodiscard]] bool isNullAt(int row, int fieldIndex) const;

    // ---- controls
    void disableControls();
    void enableControls();
    [[nodiscard]] bool controlsDisabled() const { return m_disableCount > 0; }
    void addObserver(DatasetObserver* observer);
    void removeObserver(DatasetObserver* observer);

    // ---- events
    using Event = std::function<void(Dataset&)>;
    Event onBeforeOpen, onAfterOpen, onBeforeClose, onAfterClose;
    Event onBeforePost, onAfterPost, onBeforeDelete, onAfterDelete;
    Event onBeforeInsert, onAfterInsert, onBeforeEdit, onAfterEdit;
    Event onBeforeCancel, onAfterCancel, onBeforeScroll, onAfterScroll;
    Event onBeforeRefresh, onAfterRefresh;
    Event onNewRecord;      // new record in place: set default values here
    Event onCalcFields;     // set the calculated fields of the record being computed

protected:
    struct Record {
        int source = -1;                                  // row of the source rows, -1 when none
        quint64 id = 0;
        std::unique_ptr<std::vector<QVariant>> values;    // overlay: every field, when edited/in memory
        mutable std::unique_ptr<std::vector<QVariant>> calc; // calculated values, computed on demand
    };

    // Derived classes: put the fields in place (bindFields) and the source rows (setSourceRowCount).
    virtual void doOpen() = 0;
    virtual void doClose() {}
    // Raw text of a source cell; `present` false for NULL. Returned by value: it comes back in registers.
    struct SourceCell {
        const char* data = nullptr;
        int length = 0;
        bool present = false;
    };
    [[nodiscard]] virtual SourceCell sourceCell(int row, int column) const;
    // A PostgreSQL result whose row r is source row r, read by the fields without the call through
    // sourceCell (and, while nothing is filtered, sorted or changed, without the record look-up); null when
    // the rows come from elsewhere.
    void setDirectCells(const pg_result* result);
    // A cell of a PostgreSQL result (DatasetCell_p.h). A text cell ends at its first zero byte (the server's
    // text holds none), which is cheaper to find than to ask for; a binary one's length is asked for. Only an
    // empty cell needs the null test.
    [[nodiscard]] static inline SourceCell resultCell(const pg_result* result, int row, int column, bool text);
    // Writes the record; `oldValues` is null on insert. May replace `values` by what the store returned.
    virtual void doPost(std::vector<QVariant>& values, const std::vector<QVariant>* oldValues);
    virtual void doDelete(const std::vector<QVariant>& values);
    // A new record's initial values (column defaults); called before onNewRecord.
    virtual void doInitRecord(std::vector<QVariant>& values);
    // Indexes of the key fields (empty when unknown).
    [[nodiscard]] virtual std::vector<int> keyFieldIndexes();
    // Cheap check whether the key is known without asking anybody.
    [[nodiscard]] virtual bool keyKnown() const { return false; }
    // Forward-only reading, set by a derived class in doOpen: one source row at a time, replaced by
    // fetchNextRow() on next(). Moving back, sort, filter, locate, lookup and bookmarks are refused.
    void setForwardOnly(bool on) { m_forwardOnly = on; }
    [[nodiscard]] bool isForwardOnly() const { return m_forwardOnly; }
    // Replaces the single source row by the next one; false at the end (the last row stays current).
    [[nodiscard]] virtual bool fetchNextRow() { return false; }

    struct FieldSpec {
        QString name;
        FieldType type = FieldType::Unknown;
        int size = 0;
        int precision = 0;
        unsigned int typeOid = 0;
        unsigned int originTable = 0;
        int originAttnum = 0;
    };
    // Replaces the data fields by `specs` (reusing declared/previous fields of the same name).
    void bindFields(const std::vector<FieldSpec>& specs);
    void setSourceRowCount(int rows);
    // Adds a record from values (memory datasets, loading).
    void appendRecordValues(std::vector<QVariant> values);
    // After rows were added by appendRecordValues on an open dataset: rebuild the view, go to the first.
    void rowsLoaded();
    [[nodiscard]] std::vector<QVariant> recordValues(int recordIndex) const;
    [[nodiscard]] const std::vector<Record>& records() const { return m_records; }
    [[nodiscard]] int dataFieldCount() const;
    void checkActive() const;
    void checkInactive() const;
    void checkWritable() const;
    [[nodiscard]] int currentRecordIndex() const;
    static QVariant convertText(const Field& field, const char* data, int length);
    void markKeyFields(const std::vector<int>& indexes);

private:
    friend class Field;
    friend class FilterExpression;

    struct CellRef {
        const QVariant* var = nullptr;
        const char* data = nullptr;
        int length = 0;
        bool null = true;
    };
    // The usual read, a column of the current row as the statement gave it, inline (DatasetCell_p.h) and
    // without the general path's tests.
    [[nodiscard]] inline CellRef cell(const Field& field) const;
    // The current row's cell as the server's text, when the fields read a plain text result straight;
    // null otherwise (then cell() serves). It ends at its first zero byte; null and empty cells read "".
    [[nodiscard]] inline const char* directText(const Field& field) const;
    [[nodiscard]] CellRef anyCell(const Field& field) const;
    [[nodiscard]] CellRef cellOf(int recordIndex, const Field& field) const;
    [[nodiscard]] QVariant variantOf(int recordIndex, const Field& field) const;
    [[nodiscard]] QVariant oldValueOf(const Field& field) const;
    [[nodiscard]] int activeRecord() const;
    void recalcBuffer();
    void ensureCalc(int recordIndex) const;
    void setFieldValue(Field& field, const QVariant& value);
    [[nodiscard]] std::vector<QVariant>& editBuffer();

    void rebuildView(int keepRecord);
    void markRecordsChanged();   // before a record gains values, is added or removed
    void applyFilterSort();
    [[nodiscard]] bool recordPasses(int recordIndex);
    void sortView();
    void setCurrent(int viewPos, bool scrollEvent = true);
    void moveToEnd(bool toLast);  // first() / last()
    [[nodiscard]] int findRecordById(quint64 id) const;
    [[nodiscard]] int viewPosOfRecord(int recordIndex) const;
    [[nodiscard]] QVariantList keyValuesOf(int recordIndex) const;
    [[nodiscard]] int findRecordByKey(const QVariantList& key);
    [[nodiscard]] bool matches(int recordIndex, const std::vector<Field*>& fields, const QVariantList& values,
                               LocateOptions options) const;
    [[nodiscard]] std::vector<Field*> parseFieldList(const QString& names) const;
    void beginInsert(bool atEnd);
    void checkBidirectional() const;
    int moveForwardOnly(int distance);
    void checkRequired();
    void fire(const Event& event)
    {
        if (event)
            event(*this);
    }

    void notifyActive();
    void notifyData();
    void notifyRecord(Field* field);
    void notifyScroll();
    void notifyState();
    void notifyFormat(Field* field);

    QString m_name;
    DatasetState m_state = DatasetState::Inactive;
    std::vector<std::unique_ptr<Field>> m_fields;
    std::vector<std::unique_ptr<Field>> m_retired;   // fields of earlier opens: pointers held elsewhere stay valid
    QHash<QString, Field*> m_fieldIndex;              // lower-case name

    std::vector<Record> m_records;
    const pg_result* m_directCells = nullptr;        // see setDirectCells
    bool m_directText = false;    // m_directCells in text form: a cell ends at its first zero byte
    bool m_plainRecords = true;   // record i is source row i, none with values of its own
    bool m_directRows = false;    // besides, view position i shows record i (no filter, no sort)
    std::vector<int> m_view;                          // record indexes in visible order
    int m_cur = -1;                                   // position in m_view
    bool m_bof = true;
    bool m_eof = true;
    quint64 m_nextId = 1;
    quint64 m_generation = 0;
    static quint64 s_generation;

    // edit buffer
    std::vector<QVariant> m_buffer;
    std::vector<QVariant> m_bufferCalc;
    int m_editRecord = -1;                            // record being edited or inserted
    bool m_modified = false;
    mutable int m_activeOverride = -1;                // record read by fields during calc/filter/valueAt
    mutable bool m_inCalc = false;

    QString m_indexFieldNames;
    struct SortKey { Field* field; bool descending; bool caseInsensitive; };
    std::vector<SortKey> m_sort;

    QString m_filterText;
    bool m_filtered = false;
    FilterOptions m_filterOptions;
    std::unique_ptr<FilterExpression> m_filterExpr;

    bool m_forwardOnly = false;
    bool m_movedOn = false;                           // forward-only: past the first row

    int m_disableCount = 0;
    bool m_pendingNotify = false;
    std::vector<DatasetObserver*> m_observers;
};

} // namespace kiv::platform::db
