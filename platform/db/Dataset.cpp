/*
 * Keeps a table of records in memory and gives access to them through fields and one current
 * record. m_records holds the records, m_view lists the indexes of those that pass the filter in
 * sorted order, and m_cur is a position in m_view, not in m_records. Derived classes supply the
 * rows in doOpen and sourceCell and store changes in doPost and doDelete. A field read goes
 * through cellOf, which picks the edit buffer, a computed value, a changed value or the source
 * cell. Edits collect in m_buffer until post or cancel, and the operations that leave the current
 * record settle a pending edit first.
 */
#include "platform/db/Dataset.h"

#include "platform/db/CellConvert.h"
#include "platform/db/DatasetCell_p.h"
#include "platform/db/DbError.h"
#include "platform/db/FilterExpression.h"

#include <libpq-fe.h>

#include <QCollator>
#include <algorithm>
#include <numeric>
#include <optional>

namespace kiv::platform::db {

namespace {
constexpr int kBuffer = -2;   // active record: the edit buffer
// Both constants are negative so that they cannot collide with a record index, which starts at 0.
// As the value of m_activeOverride this one means that state and cursor decide which record is
// active.
constexpr int kNone = -1;

DatasetError notEditing() { return DatasetError(QStringLiteral("Dataset not in edit or insert mode")); }
} // namespace

// Shared by all datasets and raised by each successful load in open and refresh, so a bookmark can
// tell whether its record id still belongs to the rows now in memory.
quint64 Dataset::s_generation = 0;

namespace {
// Field values travel as QVariant; value().toString() / toDouble() of a decimal must not come out empty.
void registerDecimalConversions()
{
    // The static initialiser runs once per process however many datasets are built. The checks
    // before each registration are needed because Qt refuses a second converter for the same pair
    // of types.
    static const bool once = [] {
        using kiv::platform::Decimal;
        if (!QMetaType::hasRegisteredConverterFunction<Decimal, QString>())
            QMetaType::registerConverter<Decimal, QString>([](const Decimal& d) { return d.toString(); });
        if (!QMetaType::hasRegisteredConverterFunction<Decimal, double>())
            QMetaType::registerConverter<Decimal, double>([](const Decimal& d) { return d.toDouble(); });
        return true;
    }();
    (void)once;
}
} // namespace

Dataset::Dataset() { registerDecimalConversions(); }

Dataset::~Dataset()
{
    // Works on a copy because an observer may call removeObserver from the callback, which would
    // invalidate the iterators of m_observers.
    const auto observers = m_observers;
    for (auto* o : observers)
        o->datasetDestroyed(*this);
}

// ---------------------------------------------------------------- fields

Field& Dataset::field(int index) const
{
    if (index < 0 || index >= fieldCount())
        throw DatasetError(QStringLiteral("Field index out of range: %1").arg(index));
    return *m_fields[static_cast<size_t>(index)];
}

// Names match without regard to case or outer blanks. addField and bindFields build the keys of
// m_fieldIndex with the same trim and lower-casing, and the three must stay alike. Returns nullptr
// for an unknown name, where fieldByName throws.
Field* Dataset::findField(const QString& name) const
{
    return m_fieldIndex.value(name.trimmed().toLower(), nullptr);
}

Field& Dataset::fieldByName(const QString& name) const
{
    if (Field* f = findField(name))
        return *f;
    const QString owner = m_name.isEmpty() ? QString() : m_name + QStringLiteral(": ");
    throw DatasetError(owner + QStringLiteral("Campo '%1' não encontrado").arg(name));
}

QList<Field*> Dataset::fields() const
{
    QList<Field*> out;
    out.reserve(fieldCount());
    for (const auto& f : m_fields)
        out << f.get();
    return out;
}

QStringList Dataset::fieldNames() const
{
    QStringList out;
    for (const auto& f : m_fields)
        out << f->fieldName();
    return out;
}

// Allowed only while closed, since the buffer and the value vectors of the records are sized by
// the number of fields. The field is marked as declared, which makes bindFields insist on finding
// a column for it if its kind is Data.
Field& Dataset::addField(const QString& name, FieldType type, int size, FieldKind kind)
{
    checkInactive();
    if (findField(name))
        throw DatasetError(QStringLiteral("Duplicate field name '%1'").arg(name));
    auto f = std::make_unique<Field>(this, name, type, size, kind);
    f->m_declared = true;
    f->m_index = fieldCount();
    // The reference stays valid after the move below, because the Field lives on the heap and only
    // its owning pointer changes place.
    Field& ref = *f;
    m_fieldIndex.insert(name.trimmed().toLower(), f.get());
    m_fields.push_back(std::move(f));
    return ref;
}

int Dataset::dataFieldCount() const
{
    int n = 0;
    for (const auto& f : m_fields)
        n += f->m_kind == FieldKind::Data ? 1 : 0;
    return n;
}

// Matches the columns of a result to existing Field objects, so that pointers held by callers
// survive a new load. Data fields end up in column order, followed by the other kinds. With A
// (Data) and X (Calculated) present and columns B, A, the order becomes B, A, X with indexes 0, 1,
// 2 and columns 0, 1, -1.
void Dataset::bindFields(const std::vector<FieldSpec>& specs)
{
    std::vector<std::unique_ptr<Field>> old = std::move(m_fields);
    m_fields.clear();
    // Moving the pointer out leaves an empty entry in old. A second column of the same name
    // therefore finds nothing to take and gets a new Field.
    auto take = [&old](const QString& name) -> std::unique_ptr<Field> {
        for (auto& f : old)
            if (f && f->m_kind == FieldKind::Data && f->m_name.compare(name, Qt::CaseInsensitive) == 0)
                return std::move(f);
        return nullptr;
    };
    for (size_t i = 0; i < specs.size(); ++i) {
        const FieldSpec& s = specs[i];
        std::unique_ptr<Field> f = take(s.name);
        if (!f)
            f = std::make_unique<Field>(this, s.name, s.type, s.size, FieldKind::Data);
        // a field declared by code keeps its declared type when the statement's is unknown to us
        if (!(f->m_declared && s.type == FieldType::Unknown))
            f->m_type = s.type;
        f->m_size = s.size;
        f->m_precision = s.precision;
        f->m_typeOid = s.typeOid;
        f->m_originTable = s.originTable;
        f->m_originAttnum = s.originAttnum;
        f->m_column = static_cast<int>(i);
        m_fields.push_back(std::move(f));
    }
    for (auto& f : old) {
        if (!f)
            continue;
        if (f->m_kind != FieldKind::Data) {
            m_fields.push_back(std::move(f));
        } else if (f->m_declared) {
            // Copied before the move, because f is empty afterwards and the message still needs
            // the name.
            const QString name = f->m_name;
            m_retired.push_back(std::move(f));
            m_fields.clear();
            m_fieldIndex.clear();
            throw DatasetError(QStringLiteral("Campo '%1' não encontrado").arg(name));
        } else {
            // The object is kept in m_retired so that pointers to it stay valid. With index -1,
            // cellOf gives an empty cell for it and setFieldValue throws.
            f->m_index = -1;
            f->m_column = -1;
            m_retired.push_back(std::move(f));
        }
    }
    // Indexes are assigned only now, when both groups are in place, because m_index is also the
    // slot in m_buffer and in the records' value vectors. If a name occurs twice, the later field
    // replaces the earlier one in the lookup, while both remain reachable by index.
    m_fieldIndex.clear();
    for (size_t i = 0; i < m_fields.size(); ++i) {
        Field* f = m_fields[i].get();
        f->m_index = static_cast<int>(i);
        if (f->m_kind != FieldKind::Data)
            f->m_column = -1;
        m_fieldIndex.insert(f->m_name.trimmed().toLower(), f);
    }
}

// Creates records that hold nothing but a source row number. Their cells are read through
// sourceCell on demand, and a record gets values of its own only when it is changed.
void Dataset::setSourceRowCount(int rows)
{
    // Record i is source row i from here on. rebuildView combines this with the filter and sort
    // settings to decide m_directRows, which stays false until then.
    m_plainRecords = true;
    m_directRows = false;
    m_records.clear();
    m_records.resize(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        m_records[static_cast<size_t>(i)].source = i;
        m_records[static_cast<size_t>(i)].id = m_nextId++;
    }
}

// Adds a record that carries its own values, given in field index order. m_view is not touched, so
// the record shows only after the view is rebuilt, as rowsLoaded does.
void Dataset::appendRecordValues(std::vector<QVariant> values)
{
    // Fits the vector to the field count, because cellOf indexes it without a range check. Two
    // values for three fields leave the third one null; surplus values are dropped.
    values.resize(m_fields.size());
    Record r;
    r.id = m_nextId++;
    markRecordsChanged();
    r.values = std::make_unique<std::vector<QVariant>>(std::move(values));
    m_records.push_back(std::move(r));
}

// Builds the view for records filled in while the dataset is already active, and puts the cursor
// on the first of them. It throws on a closed dataset.
void Dataset::rowsLoaded()
{
    checkActive();
    rebuildView(kNone);
    m_cur = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    notifyData();
    notifyScroll();
    fire(onAfterScroll);
}

// Replaces the whole key marking, so an empty list clears it. Indexes outside the field range are
// ignored.
void Dataset::markKeyFields(const std::vector<int>& indexes)
{
    for (auto& f : m_fields)
        f->m_key = false;
    for (int i : indexes)
        if (i >= 0 && i < fieldCount())
            m_fields[static_cast<size_t>(i)]->m_key = true;
}

// ---------------------------------------------------------------- cells

int Dataset::activeRecord() const
{
    // The override comes first: while a filter, a calculation or displayTextAt works on some
    // record, field reads must reach that record and not the cursor or the edit buffer.
    if (m_activeOverride != kNone)
        return m_activeOverride;
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        return kBuffer;
    if (m_cur < 0 || m_cur >= static_cast<int>(m_view.size()))
        return kNone;
    return m_view[static_cast<size_t>(m_cur)];
}

// Gives the real record index even during an edit, where activeRecord answers kBuffer, and ignores
// the override. Bookmarks and applyFilterSort need the stored record, not the buffer.
int Dataset::currentRecordIndex() const
{
    if (isEditing())
        return m_editRecord;
    if (m_cur < 0 || m_cur >= static_cast<int>(m_view.size()))
        return kNone;
    return m_view[static_cast<size_t>(m_cur)];
}

Dataset::CellRef Dataset::anyCell(const Field& field) const
{
    return cellOf(activeRecord(), field);
}

// Finds where a value lives without copying it. The result points either at a QVariant or at raw
// source text, so it must be used before the record, the buffer or the source changes. An unbound
// field or kNone gives an empty reference.
Dataset::CellRef Dataset::cellOf(int recordIndex, const Field& field) const
{
    CellRef c;
    const int fi = field.m_index;
    if (fi < 0 || recordIndex == kNone)
        return c;
    if (recordIndex == kBuffer) {
        if (static_cast<size_t>(fi) < m_buffer.size())
            c.var = &m_buffer[static_cast<size_t>(fi)];
        return c;
    }
    const Record& r = m_records[static_cast<size_t>(recordIndex)];
    if (field.m_kind == FieldKind::Calculated) {
        // Calculated values are produced on first read, so this has to run before r.calc is looked
        // at.
        ensureCalc(recordIndex);
        // r.calc can still be empty here: inside onCalcFields, ensureCalc does not start a second
        // calculation for another record, and the cell then reads as empty.
        if (r.calc)
            c.var = &(*r.calc)[static_cast<size_t>(fi)];
        return c;
    }
    // Once a record has its own values they hide the source row completely, which is why they are
    // always stored as a full set of fields.
    if (r.values) {
        c.var = &(*r.values)[static_cast<size_t>(fi)];
        return c;
    }
    if (field.m_column >= 0 && r.source >= 0) {
        const SourceCell s = sourceCell(r.source, field.m_column);
        return CellRef{nullptr, s.data, detail::cellLength(field, s.data, s.length), !s.present};
    }
    return c;
}

QVariant Dataset::variantOf(int recordIndex, const Field& field) const
{
    const CellRef c = cellOf(recordIndex, field);
    if (c.var)
        return *c.var;
    if (c.null)
        return {};
    return detail::textToVariant(field.m_type, c.data, c.length);
}

// Reads the stored record and passes by the edit buffer, so during an edit it gives the value from
// before the edit. A record being inserted has no old values.
QVariant Dataset::oldValueOf(const Field& field) const
{
    if (m_state == DatasetState::Insert)
        return {};
    const int rec = isEditing() ? m_editRecord : activeRecord();
    if (rec < 0)
        return {};
    return variantOf(rec, field);
}

std::vector<QVariant> Dataset::recordValues(int recordIndex) const
{
    std::vector<QVariant> out(m_fields.size());
    for (size_t i = 0; i < m_fields.size(); ++i)
        out[i] = variantOf(recordIndex, *m_fields[i]);
    return out;
}

// Computes the calculated fields of one record on demand and caches them in r.calc. While
// onCalcFields runs, the override makes field reads and writes address this record and m_inCalc
// keeps the call from nesting.
void Dataset::ensureCalc(int recordIndex) const
{
    const Record& r = m_records[static_cast<size_t>(recordIndex)];
    if (r.calc || m_inCalc)
        return;
    // Allocated before the handler runs, so setFieldValue has a place to write and fields the
    // handler leaves alone read as null. Without a handler the empty set is kept, and the next
    // read returns at once.
    r.calc = std::make_unique<std::vector<QVariant>>(m_fields.size());
    if (!onCalcFields)
        return;
    auto* self = const_cast<Dataset*>(this);
    // The earlier override is put back rather than kNone, because this can be reached from within
    // recordPasses or displayTextAt, which still need theirs.
    const int savedOverride = m_activeOverride;
    const DatasetState savedState = m_state;
    m_activeOverride = recordIndex;
    m_inCalc = true;
    self->m_state = DatasetState::CalcFields;
    // Restoring in a destructor also covers a handler that throws; otherwise the dataset would
    // stay in the CalcFields state.
    struct Restore {
        const Dataset* d; int o; DatasetState s;
        ~Restore() { d->m_activeOverride = o; d->m_inCalc = false; const_cast<Dataset*>(d)->m_state = s; }
    } restore{this, savedOverride, savedState};
    self->onCalcFields(*self);
}

// Counterpart of ensureCalc for the record being edited: the results go to m_buffer. It runs after
// each accepted field change and once for a new record.
void Dataset::recalcBuffer()
{
    if (!onCalcFields || m_inCalc)
        return;
    bool any = false;
    for (const auto& f : m_fields)
        any = any || f->m_kind == FieldKind::Calculated;
    if (!any)
        return;
    // Cleared first, so a value the handler does not set this time is not left over from the
    // previous run.
    for (const auto& f : m_fields)
        if (f->m_kind == FieldKind::Calculated)
            m_buffer[static_cast<size_t>(f->m_index)] = QVariant();
    const DatasetState saved = m_state;
    m_activeOverride = kBuffer;
    m_inCalc = true;
    m_state = DatasetState::CalcFields;
    struct Restore {
        Dataset* d; DatasetState s;
        ~Restore() { d->m_activeOverride = kNone; d->m_inCalc = false; d->m_state = s; }
    } restore{this, saved};
    onCalcFields(*this);
}

// Gives direct access to the pending values. Writes through it skip conversion and onValidate and
// do not set m_modified, on which checkBrowseMode bases its choice between post and cancel.
std::vector<QVariant>& Dataset::editBuffer()
{
    if (!isEditing())
        throw notEditing();
    return m_buffer;
}

// Has two modes. Inside onCalcFields it stores into the record under calculation, without events
// and only for fields that are not Data. Otherwise it needs edit or insert state and runs
// conversion, validation, recalculation, onChange and the notification, in that order.
void Dataset::setFieldValue(Field& field, const QVariant& value)
{
    if (field.m_index < 0)
        throw DatasetError(QStringLiteral("O campo '%1' não é de um conjunto de dados aberto").arg(field.m_name));
    if (m_inCalc) {
        // inside onCalcFields: calculated and extra values of the record being computed
        if (field.m_kind == FieldKind::Data)
            throw DatasetError(QStringLiteral("O campo '%1' não pode ser alterado").arg(field.m_name));
        const QVariant v = detail::coerce(field.m_type, value);
        if (m_activeOverride == kBuffer) {
            m_buffer[static_cast<size_t>(field.m_index)] = v;
        } else if (m_activeOverride >= 0) {
            Record& r = m_records[static_cast<size_t>(m_activeOverride)];
            if (field.m_kind == FieldKind::Calculated) {
                if (!r.calc)
                    r.calc = std::make_unique<std::vector<QVariant>>(m_fields.size());
                (*r.calc)[static_cast<size_t>(field.m_index)] = v;
            } else {
                // The record still reads from its source row. Setting one slot switches it to own
                // values, so the current values of all fields are copied first; otherwise the
                // others would turn null.
                if (!r.values) {
                    markRecordsChanged();
                    r.values = std::make_unique<std::vector<QVariant>>(recordValues(m_activeOverride));
                }
                (*r.values)[static_cast<size_t>(field.m_index)] = v;
            }
        }
        return;
    }
    if (!isActive())
        throw DatasetError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    if (!isEditing())
        throw notEditing();
    if (field.m_readOnly || field.m_kind == FieldKind::Calculated)
        throw DatasetError(QStringLiteral("O campo '%1' não pode ser alterado").arg(field.displayLabel()));
    QVariant v = detail::coerce(field.m_type, value);
    // Applies only to String fields with a positive size; size 0 means no limit. With size 5,
    // "ABCDEFG" is stored as "ABCDE".
    if (field.m_type == FieldType::String && field.m_size > 0 && v.metaType().id() == QMetaType::QString) {
        const QString s = v.toString();
        if (s.size() > field.m_size)
            v = s.left(field.m_size); // a string field holds at most its size, as the editors do
    }
    auto& slot = m_buffer[static_cast<size_t>(field.m_index)];
    QVariant previous = slot;
    // Stored before onValidate is called, so the handler reads the new value through the field. If
    // it throws, the previous value returns, and neither m_modified nor the observers are touched.
    slot = v;
    if (field.onValidate) {
        try {
            field.onValidate(field);
        } catch (...) {
            m_buffer[static_cast<size_t>(field.m_index)] = previous; // refused: the old value stays
            throw;
        }
    }
    m_modified = true;
    // Calculated fields are brought up to date before onChange and the observers run, so both see
    // results that match the new value.
    recalcBuffer();
    if (field.onChange)
        field.onChange(field);
    notifyRecord(&field);
}

// ---------------------------------------------------------------- life cycle

void Dataset::checkWritable() const
{
    checkActive();
    if (isReadOnly())
        throw DatasetError(QStringLiteral("Cannot modify a read-only dataset"));
}

void Dataset::checkActive() const
{
    if (!isActive())
        throw DatasetError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void Dataset::checkInactive() const
{
    if (isActive())
        throw DatasetError(QStringLiteral("Cannot perform this operation on an open dataset"));
}

// Does nothing if already active. doOpen fills m_records while the state is still inactive; only
// after it succeeds does the dataset enter Browse. A failure in either stage empties the records,
// calls doClose and passes the exception on.
void Dataset::open()
{
    if (isActive())
        return;
    fire(onBeforeOpen);
    m_records.clear();
    m_view.clear();
    m_forwardOnly = false;
    m_movedOn = false;
    try {
        doOpen();
    } catch (...) {
        m_records.clear();
        doClose();
        throw;
    }
    m_generation = ++s_generation;
    m_state = DatasetState::Browse;
    // Dropped so that rebuildView parses the filter text again for the fields of this load.
    m_filterExpr.reset();
    m_sort.clear();
    try {
        // The sort text can be parsed only now, when the dataset is active and its fields can be
        // looked up. As m_view is still empty, this call only fills m_sort; rebuildView then
        // filters and sorts once.
        setIndexFieldNames(m_indexFieldNames);
        rebuildView(kNone);
    } catch (...) {
        m_state = DatasetState::Inactive;
        m_records.clear();
        m_view.clear();
        doClose();
        throw;
    }
    m_cur = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    notifyActive();
    notifyState();
    notifyData();
    fire(onAfterOpen);
    fire(onAfterScroll);
}

// A pending edit is discarded without onBeforeCancel or onAfterCancel. Filter text, the filtered
// switch and the sort text stay, so the next open applies them again.
void Dataset::close()
{
    if (!isActive())
        return;
    fire(onBeforeClose);
    if (isEditing()) {
        // the pending edit is dropped (a window refuses to close while editing)
        if (m_state == DatasetState::Insert && m_editRecord >= 0) {
            markRecordsChanged();
            m_records.erase(m_records.begin() + m_editRecord);
        }
        m_buffer.clear();
        m_editRecord = kNone;
    }
    doClose();
    m_forwardOnly = false;
    m_records.clear();
    m_records.shrink_to_fit();
    m_view.clear();
    m_view.shrink_to_fit();
    m_cur = -1;
    // Both ends are reported at once, so a loop that runs until the end does nothing on a closed
    // dataset.
    m_bof = m_eof = true;
    m_modified = false;
    m_state = DatasetState::Inactive;
    m_filterExpr.reset();
    m_sort.clear();
    notifyActive();
    notifyState();
    notifyData();
    fire(onAfterClose);
}

// Reloads the rows while staying active, so observers hear of new data but not of a close and
// open. A pending edit is posted or cancelled first. If doOpen fails, the dataset remains active
// without rows and the exception goes on.
void Dataset::refresh()
{
    checkActive();
    checkBidirectional();
    checkBrowseMode();
    fire(onBeforeRefresh);
    // Taken before doClose, because the key values may still have to be read from the old source
    // rows.
    const Bookmark bm = bookmark();
    const int oldPos = m_cur;
    doClose();
    m_records.clear();
    m_view.clear();
    try {
        doOpen();
    } catch (...) {
        m_records.clear();
        m_view.clear();
        m_cur = -1;
        m_bof = m_eof = true;
        notifyData();
        throw;
    }
    m_generation = ++s_generation;
    m_filterExpr.reset();
    setIndexFieldNames(m_indexFieldNames);
    rebuildView(kNone);
    int pos = -1;
    if (!bm.isNull() && !bm.m_key.isEmpty()) {
        // Records have new ids after the reload, so only the key can identify the old one. It may
        // exist and still be outside the filter, in which case pos stays -1.
        const int rec = findRecordByKey(bm.m_key);
        pos = rec >= 0 ? viewPosOfRecord(rec) : -1;
    }
    // Falls back to the old position, kept in range: position 9 with only 5 rows left becomes 4.
    if (pos < 0 && !m_view.empty())
        pos = std::clamp(oldPos, 0, static_cast<int>(m_view.size()) - 1);
    m_cur = m_view.empty() ? -1 : pos;
    m_bof = m_eof = m_view.empty();
    notifyData();
    notifyScroll();
    fire(onAfterRefresh);
    fire(onAfterScroll);
}

// ---------------------------------------------------------------- view: filter and sort

bool Dataset::recordPasses(int recordIndex)
{
    // Makes the candidate the active record, so the expression and onFilterRecord read its fields
    // as if it were current. Both must accept it, and the handler is not asked once the expression
    // refuses. The guard restores the state if either throws.
    const DatasetState saved = m_state;
    m_activeOverride = recordIndex;
    m_state = DatasetState::Filter;
    struct Restore {
        Dataset* d; DatasetState s;
        ~Restore() { d->m_activeOverride = kNone; d->m_state = s; }
    } restore{this, saved};
    if (m_filterExpr && !m_filterExpr->evaluate(recordIndex))
        return false;
    if (onFilterRecord) {
        bool accept = true;
        onFilterRecord(*this, accept);
        return accept;
    }
    return true;
}

void Dataset::sortView()
{
    if (m_sort.empty() || m_view.size() < 2)
        return;
    // Keys are read once per record; text goes through the collator's sort keys.
    struct Key {
        QVariant value;
        std::optional<QCollatorSortKey> text;
    };
    const size_t n = m_view.size();
    const size_t k = m_sort.size();
    // One flat table: the key of row i for sort field j is at i * k + j. With two sort fields, the
    // second key of row 3 is at 7.
    std::vector<Key> keys(n * k);
    std::vector<QCollator> collators;
    for (const auto& s : m_sort) {
        // The default QLocale sets the order of letters, so the same rows may sort differently
        // under another locale.
        QCollator c{QLocale()};
        c.setCaseSensitivity(s.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
        collators.push_back(c);
    }
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < k; ++j) {
            const Field& f = *m_sort[j].field;
            Key& key = keys[i * k + j];
            key.value = variantOf(m_view[i], f);
            if ((f.m_type == FieldType::String || f.m_type == FieldType::Memo) && !key.value.isNull())
                key.text = collators[j].sortKey(key.value.toString());
        }
    }
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = i;
    // Being stable, the sort leaves rows with equal keys in record order. Only the first key that
    // differs decides, and fully equal rows return false, as the strict ordering std::stable_sort
    // needs.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        for (size_t j = 0; j < k; ++j) {
            const Key& ka = keys[a * k + j];
            const Key& kb = keys[b * k + j];
            int c;
            // A null text has no sort key, so a pair with a null on either side goes to
            // compareValues.
            if (ka.text && kb.text)
                c = ka.text->compare(*kb.text);
            else
                c = detail::compareValues(ka.value, kb.value, m_sort[j].caseInsensitive);
            if (c != 0)
                return m_sort[j].descending ? c > 0 : c < 0;
        }
        return false;
    });
    std::vector<int> sorted(n);
    for (size_t i = 0; i < n; ++i)
        sorted[i] = m_view[order[i]];
    m_view = std::move(sorted);
}

// Builds m_view anew from all records: filter first, then sort. With a record index in keepRecord
// the cursor follows that record, or goes to the first row if it dropped out. With kNone, m_cur is
// left for the caller to set.
void Dataset::rebuildView(int keepRecord)
{
    const bool filtering = m_filtered && (!m_filterText.trimmed().isEmpty() || onFilterRecord);
    if (filtering || !m_sort.empty())
        checkBidirectional();
    // Parsed before m_view is cleared, so an expression that throws leaves the previous view in
    // place.
    if (filtering && !m_filterExpr && !m_filterText.trimmed().isEmpty())
        m_filterExpr = std::make_unique<FilterExpression>(m_filterText, *this, m_filterOptions.caseInsensitive);
    m_view.clear();
    const int n = static_cast<int>(m_records.size());
    if (!filtering) {
        m_view.resize(m_records.size());
        std::iota(m_view.begin(), m_view.end(), 0);
    } else {
        m_view.reserve(m_records.size());
        // The record being edited stays in view even if it fails the filter, because the cursor
        // has to keep pointing at it.
        for (int i = 0; i < n; ++i)
            if ((i == keepRecord && isEditing()) || recordPasses(i))
                m_view.push_back(i);
    }
    sortView();
    // True only when view position, record index and source row are all the same number, so that
    // position 7 is source row 7. A filter, a sort or a changed record breaks this.
    m_directRows = m_plainRecords && !filtering && m_sort.empty();
    if (keepRecord >= 0) {
        m_cur = viewPosOfRecord(keepRecord);
        if (m_cur < 0 && !m_view.empty())
            m_cur = 0;
    }
}

// Rebuilds the view and keeps the current record current. If it no longer passes the filter,
// rebuildView has already chosen the first row. The clamp serves the case of no current record
// before, where oldPos -1 becomes 0.
void Dataset::applyFilterSort()
{
    if (!isActive())
        return;
    const int keep = currentRecordIndex();
    const int oldPos = m_cur;
    rebuildView(keep);
    if (keep < 0 || m_cur < 0)
        m_cur = m_view.empty() ? -1 : std::clamp(oldPos, 0, static_cast<int>(m_view.size()) - 1);
    m_bof = m_eof = m_view.empty();
    notifyData();
    notifyScroll();
}

// Reads a list such as "name CIS;date DESC" into two sort keys, the first without regard to case,
// the second descending. On a closed dataset only the text is kept, and open parses it.
void Dataset::setIndexFieldNames(const QString& fieldsText)
{
    if (isActive())
        checkBrowseMode();
    // Collected apart from m_sort, so an unknown field or option throws with the previous sort
    // still in force.
    std::vector<SortKey> keys;
    if (isActive()) {
        for (const QString& part : fieldsText.split(u';', Qt::SkipEmptyParts)) {
            QStringList words = part.simplified().split(u' ', Qt::SkipEmptyParts);
            if (words.isEmpty())
                continue;
            SortKey key{&fieldByName(words.takeFirst()), false, false};
            for (const QString& w : words) {
                if (w.compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0)
                    key.descending = true;
                else if (w.compare(QLatin1String("CIS"), Qt::CaseInsensitive) == 0)
                    key.caseInsensitive = true;
                else if (w.compare(QLatin1String("ASC"), Qt::CaseInsensitive) != 0)
                    throw DatasetError(QStringLiteral("Invalid index field option '%1'").arg(w));
            }
            keys.push_back(key);
        }
    }
    const bool changed = fieldsText != m_indexFieldNames || isActive();
    m_indexFieldNames = fieldsText;
    m_sort = std::move(keys);
    // The test for an empty view also serves open and refresh, which call this with m_view cleared
    // and rebuild the view themselves afterwards.
    if (changed && isActive() && m_state == DatasetState::Browse && !m_view.empty())
        applyFilterSort();
}

void Dataset::setFilter(const QString& expression)
{
    if (isActive())
        checkBrowseMode();
    // Parsed ahead of any change, so a faulty expression throws and the old filter remains. While
    // filtering is off the text is only stored, and rebuildView parses it when it is needed.
    std::unique_ptr<FilterExpression> parsed;
    if (isActive() && m_filtered && !expression.trimmed().isEmpty())
        parsed = std::make_unique<FilterExpression>(expression, *this, m_filterOptions.caseInsensitive);
    m_filterText = expression;
    m_filterExpr = std::move(parsed);
    if (isActive() && m_filtered)
        applyFilterSort();
}

void Dataset::setFiltered(bool on)
{
    if (isActive())
        checkBrowseMode();
    if (on == m_filtered)
        return;
    m_filtered = on;
    m_filterExpr.reset();
    if (isActive()) {
        try {
            applyFilterSort();
        } catch (const FilterError&) {
            // The text may have been set while filtering was off and fail only now. The switch
            // goes back to off and the view is rebuilt unfiltered before the caller gets the
            // error.
            m_filtered = false;
            applyFilterSort();
            throw;
        }
    }
}

void Dataset::setFilterOptions(FilterOptions options)
{
    m_filterOptions = options;
    // Case handling is passed in when the expression is built, so a new option needs a new parse.
    m_filterExpr.reset();
    if (isActive() && m_filtered)
        applyFilterSort();
}

// ---------------------------------------------------------------- navigation

void Dataset::setCurrent(int viewPos, bool scrollEvent)
{
    // Moves the cursor and tells handlers and observers, but leaves m_bof and m_eof alone; callers
    // set them after this returns.
    if (scrollEvent)
        fire(onBeforeScroll);
    m_cur = viewPos;
    notifyScroll();
    if (scrollEvent)
        fire(onAfterScroll);
}

void Dataset::first() { moveToEnd(false); }
void Dataset::last() { moveToEnd(true); }

void Dataset::moveToEnd(bool toLast)
{
    checkActive();
    checkBrowseMode();
    // A forward-only dataset can go to its first row only as long as it has not fetched another
    // one; going to the last row is always refused.
    if (toLast || m_movedOn)
        checkBidirectional();
    if (m_view.empty()) {
        m_bof = m_eof = true;
        return;
    }
    setCurrent(toLast ? static_cast<int>(m_view.size()) - 1 : 0);
    m_bof = !toLast;
    m_eof = toLast;
}

// Returns the signed number of rows really moved and sets m_eof or m_bof when that is less than
// asked. With 5 rows and m_cur 3, moveBy(3) goes to 4, returns 1 and sets m_eof. next() on the
// last row moves 0 and sets m_eof, which ends a reading loop.
int Dataset::moveBy(int distance)
{
    checkActive();
    if (isEditing())
        checkBrowseMode();
    if (m_view.empty()) {
        m_bof = m_eof = true;
        return 0;
    }
    if (m_forwardOnly)
        return moveForwardOnly(distance);
    if ((distance > 0 && m_eof) || (distance < 0 && m_bof) || distance == 0)
        return 0;
    fire(onBeforeScroll);
    m_bof = m_eof = false;
    const int last = static_cast<int>(m_view.size()) - 1;
    const int target = std::clamp(m_cur + distance, 0, last);
    const int moved = target - m_cur;
    if (distance > 0 && moved < distance)
        m_eof = true;
    if (distance < 0 && moved > distance)
        m_bof = true;
    m_cur = target;
    // the usual scroll of a loop has nobody to tell: no call for it
    if (moved != 0 && (m_disableCount > 0 || !m_observers.empty()))
        notifyScroll();
    fire(onAfterScroll);
    return moved;
}

// Steps through a source that cannot go back. Rows are fetched one at a time into the same record,
// so the cursor position does not change. Skipping 3 rows fetches all 3, and m_eof is set when a
// fetch fails.
int Dataset::moveForwardOnly(int distance)
{
    if (distance < 0)
        checkBidirectional();
    if (distance == 0 || m_eof)
        return 0;
    fire(onBeforeScroll);
    m_bof = false;
    int moved = 0;
    while (moved < distance) {
        if (!fetchNextRow()) {
            m_eof = true;
            break;
        }
        // The record now stands for another row, so it gets a new id, and calculated values cached
        // for the previous row are dropped.
        Record& r = m_records.front();
        r.id = m_nextId++;
        r.calc.reset();
        m_movedOn = true;
        ++moved;
    }
    if (moved != 0)
        notifyScroll();
    fire(onAfterScroll);
    return moved;
}

void Dataset::checkBidirectional() const
{
    if (m_forwardOnly)
        throw DatasetError(QStringLiteral("Operation not allowed on a unidirectional dataset"));
}

void Dataset::next() { moveBy(1); }
void Dataset::prior() { moveBy(-1); }

// Counts from 1 and clamps: with 10 rows, 0 selects the first and 99 the last. Neither end flag is
// set afterwards, even on the first or last row.
void Dataset::setRecNo(int recNo)
{
    checkActive();
    checkBrowseMode();
    checkBidirectional();
    if (m_view.empty())
        return;
    setCurrent(std::clamp(recNo, 1, static_cast<int>(m_view.size())) - 1);
    m_bof = m_eof = false;
}

// ---------------------------------------------------------------- editing

void Dataset::edit()
{
    // Copies the current record to m_buffer; the record itself stays unchanged until post, so
    // cancel only has to drop the buffer. On an empty view this starts an insert instead.
    checkWritable();
    if (isEditing())
        return;
    if (m_view.empty()) {
        insert();
        return;
    }
    fire(onBeforeEdit);
    m_editRecord = m_view[static_cast<size_t>(m_cur)];
    m_buffer = recordValues(m_editRecord);
    m_modified = false;
    m_state = DatasetState::Edit;
    notifyState();
    fire(onAfterEdit);
}

// Adds an empty record at the end of m_records and shows it at the wanted place in m_view. With
// view 0, 1, 2 and m_cur 1, insert gives 0, 3, 1, 2 and the cursor stays at 1, now on the new
// record; append puts it last.
void Dataset::beginInsert(bool atEnd)
{
    checkWritable();
    checkBrowseMode();
    fire(onBeforeInsert);
    Record r;
    r.id = m_nextId++;
    markRecordsChanged();
    r.values = std::make_unique<std::vector<QVariant>>(m_fields.size());
    m_records.push_back(std::move(r));
    const int rec = static_cast<int>(m_records.size()) - 1;
    int pos = atEnd || m_cur < 0 ? static_cast<int>(m_view.size()) : m_cur;
    m_view.insert(m_view.begin() + pos, rec);
    m_editRecord = rec;
    m_buffer.assign(m_fields.size(), QVariant());
    // Set before doInitRecord and onNewRecord, because setFieldValue accepts values only in edit
    // or insert state. If one of them throws, the new record is taken out of both lists again.
    m_state = DatasetState::Insert;
    m_cur = pos;
    m_bof = m_eof = false;
    try {
        doInitRecord(m_buffer);
        recalcBuffer();
        fire(onNewRecord);
    } catch (...) {
        m_view.erase(m_view.begin() + pos);
        m_records.pop_back();
        m_editRecord = kNone;
        m_buffer.clear();
        m_state = DatasetState::Browse;
        m_cur = m_view.empty() ? -1 : std::min(pos, static_cast<int>(m_view.size()) - 1);
        m_bof = m_eof = m_view.empty();
        throw;
    }
    // Reset after onNewRecord, so default values alone do not count as a change. checkBrowseMode
    // then cancels an untouched new record instead of posting it.
    m_modified = false;
    notifyData();
    notifyState();
    fire(onAfterInsert);
    fire(onAfterScroll);
}

void Dataset::append() { beginInsert(true); }
void Dataset::insert() { beginInsert(false); }

// Looks at the buffer, not the stored record, and only at Data fields. The first empty required
// field stops the post.
void Dataset::checkRequired()
{
    for (const auto& f : m_fields) {
        if (f->m_kind != FieldKind::Data || !f->m_required)
            continue;
        const QVariant& v = m_buffer[static_cast<size_t>(f->m_index)];
        if (!v.isValid() || v.isNull())
            throw DatasetError(QStringLiteral("O campo %1 é obrigatório.").arg(f->displayLabel()));
    }
}

// Writes the buffer through doPost and only then into the record. An exception up to and including
// doPost leaves the dataset editing with its buffer kept, so the user can correct the entry and
// post again.
void Dataset::post()
{
    checkActive();
    if (!isEditing())
        throw notEditing();
    {
        // Observers get the chance to hand over input they still hold, so this has to come before
        // the handler and the check for required fields.
        const auto observers = m_observers;
        for (auto* o : observers)
            o->updateRecord(*this);
    }
    // Runs before checkRequired so that the handler can still fill in required fields.
    fire(onBeforePost);
    checkRequired();
    const bool inserting = m_state == DatasetState::Insert;
    // doPost gets a copy it may alter, for instance with values the storage assigned, and those
    // end up in the record. Calculated slots are emptied because they are not part of what is
    // stored.
    std::vector<QVariant> values = m_buffer;
    for (const auto& f : m_fields)
        if (f->m_kind == FieldKind::Calculated)
            values[static_cast<size_t>(f->m_index)] = QVariant();
    if (inserting) {
        // The null pointer tells doPost that this is an insert; for an edit it receives the values
        // from before the change.
        doPost(values, nullptr);
    } else {
        const std::vector<QVariant> old = recordValues(m_editRecord);
        doPost(values, &old);
    }
    Record& r = m_records[static_cast<size_t>(m_editRecord)];
    values.resize(m_fields.size());
    markRecordsChanged();
    r.values = std::make_unique<std::vector<QVariant>>(std::move(values));
    r.calc.reset();
    const int rec = m_editRecord;
    // Back to Browse before the view is rebuilt. rebuildView exempts a record from the filter only
    // during an edit, and from here the posted values must pass on their own.
    m_state = DatasetState::Browse;
    m_buffer.clear();
    m_editRecord = kNone;
    m_modified = false;
    if ((m_filtered && (m_filterExpr || onFilterRecord)) || !m_sort.empty()) {
        const int oldPos = m_cur;
        rebuildView(rec);
        // The posted record no longer passes the filter. The cursor stays near its old place:
        // position 4 in a view that shrinks to 4 rows becomes 3.
        if (viewPosOfRecord(rec) < 0)
            m_cur = m_view.empty() ? -1 : std::clamp(oldPos, 0, static_cast<int>(m_view.size()) - 1);
    }
    m_bof = m_eof = m_view.empty();
    notifyState();
    notifyData();
    fire(onAfterPost);
}

// Drops the buffer; after an edit the stored record is already right. After an insert the empty
// record is removed too, and the cursor position then shows the row it had pushed down.
void Dataset::cancel()
{
    if (!isEditing())
        return;
    fire(onBeforeCancel);
    if (m_state == DatasetState::Insert) {
        const int rec = m_editRecord;
        const int pos = viewPosOfRecord(rec);
        if (pos >= 0)
            m_view.erase(m_view.begin() + pos);
        markRecordsChanged();
        m_records.erase(m_records.begin() + rec);
        // m_view holds record indexes, so those above the removed record move down by one to keep
        // pointing at the same records.
        for (int& v : m_view)
            if (v > rec)
                --v;
        m_cur = m_view.empty() ? -1 : std::min(m_cur, static_cast<int>(m_view.size()) - 1);
    }
    m_state = DatasetState::Browse;
    m_buffer.clear();
    m_editRecord = kNone;
    m_modified = false;
    m_bof = m_eof = m_view.empty();
    notifyState();
    notifyData();
    fire(onAfterCancel);
}

// Cancels a record that was never posted, without calling doDelete. In an edit the pending changes
// are dropped first, and the stored record is deleted.
void Dataset::del()
{
    checkActive();
    if (m_state == DatasetState::Insert) {
        cancel();
        return;
    }
    if (m_state == DatasetState::Edit)
        cancel();
    checkWritable();
    if (m_view.empty())
        throw DatasetError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    fire(onBeforeDelete);
    const int rec = m_view[static_cast<size_t>(m_cur)];
    // Comes before any change in memory, so a refused delete leaves records, view and cursor as
    // they were.
    doDelete(recordValues(rec));
    m_view.erase(m_view.begin() + m_cur);
    markRecordsChanged();
    m_records.erase(m_records.begin() + rec);
    // Removing record 2 turns a remaining view of 4, 0, 3 into 3, 0, 2.
    for (int& v : m_view)
        if (v > rec)
            --v;
    m_cur = m_view.empty() ? -1 : std::min(m_cur, static_cast<int>(m_view.size()) - 1);
    m_bof = m_eof = m_view.empty();
    notifyData();
    notifyScroll();
    fire(onAfterDelete);
    fire(onAfterScroll);
}

// Settles a pending edit before an operation that needs Browse: post if something changed,
// otherwise cancel. If post throws, the dataset is still editing and the caller's operation does
// not take place.
void Dataset::checkBrowseMode()
{
    checkActive();
    if (!isEditing())
        return;
    const auto observers = m_observers;
    // Must precede the test of m_modified, because input handed over here can be the first change
    // to the record.
    for (auto* o : observers)
        o->updateRecord(*this);
    if (m_modified)
        post();
    else
        cancel();
}

// ---------------------------------------------------------------- defaults of derived classes

Dataset::SourceCell Dataset::sourceCell(int, int) const { return {}; }
// These empty hooks let a dataset live in memory alone: post and del then change only m_records.
void Dataset::doPost(std::vector<QVariant>&, const std::vector<QVariant>*) {}
void Dataset::doDelete(const std::vector<QVariant>&) {}
void Dataset::doInitRecord(std::vector<QVariant>&) {}
// Without key fields findRecordByKey finds nothing, so refresh restores the cursor by position
// only.
std::vector<int> Dataset::keyFieldIndexes() { return {}; }

// ---------------------------------------------------------------- bookmarks, locate

int Dataset::findRecordById(quint64 id) const
{
    // ids grow with the records; inserted ones sit at the end, so try a binary search first
    auto it = std::lower_bound(m_records.begin(), m_records.end(), id,
                               [](const Record& r, quint64 v) { return r.id < v; });
    if (it != m_records.end() && it->id == id)
        return static_cast<int>(it - m_records.begin());
    // The scan decides when the binary search misses, so the result does not depend on the ids
    // being in order.
    for (size_t i = 0; i < m_records.size(); ++i)
        if (m_records[i].id == id)
            return static_cast<int>(i);
    return kNone;
}

int Dataset::viewPosOfRecord(int recordIndex) const
{
    if (recordIndex < 0)
        return -1;
    // Quick answer for the common case of the current record; otherwise the view is searched from
    // the start. A record outside the filter gives -1.
    if (m_cur >= 0 && m_cur < static_cast<int>(m_view.size()) && m_view[static_cast<size_t>(m_cur)] == recordIndex)
        return m_cur;
    auto it = std::find(m_view.begin(), m_view.end(), recordIndex);
    return it == m_view.end() ? -1 : static_cast<int>(it - m_view.begin());
}

// The values follow the order of keyFieldIndexes, since findRecordByKey compares them by position.
// The cast is needed because that hook is not const.
QVariantList Dataset::keyValuesOf(int recordIndex) const
{
    QVariantList out;
    const auto keys = const_cast<Dataset*>(this)->keyFieldIndexes();
    for (int k : keys)
        out << variantOf(recordIndex, *m_fields[static_cast<size_t>(k)]);
    return out;
}

// Searches all records, including those the filter hides, so callers check the result with
// viewPosOfRecord. A key with another number of values matches nothing, and the first match wins.
int Dataset::findRecordByKey(const QVariantList& key)
{
    const auto keys = keyFieldIndexes();
    if (keys.empty() || static_cast<qsizetype>(keys.size()) != key.size())
        return kNone;
    for (size_t i = 0; i < m_records.size(); ++i) {
        bool same = true;
        for (size_t j = 0; j < keys.size() && same; ++j)
            same = detail::compareValues(variantOf(static_cast<int>(i), *m_fields[static_cast<size_t>(keys[j])]),
                                         key[static_cast<qsizetype>(j)], false) == 0;
        if (same)
            return static_cast<int>(i);
    }
    return kNone;
}

// Stores two identities: the id, exact but good only for the present load, and the key values,
// which can find the row again after a reload. The bookmark is null if there is no current record.
Bookmark Dataset::bookmark() const
{
    Bookmark bm;
    const int rec = currentRecordIndex();
    if (!isActive() || rec < 0)
        return bm;
    bm.m_generation = m_generation;
    bm.m_id = m_records[static_cast<size_t>(rec)].id;
    // A record being inserted still has only empty stored values, which would make a misleading
    // key.
    if (m_state != DatasetState::Insert)
        bm.m_key = keyValuesOf(rec);
    return bm;
}

// A record that exists but is hidden by the filter counts as not valid, because gotoBookmark could
// not move to it.
bool Dataset::bookmarkValid(const Bookmark& bm) const
{
    if (bm.isNull() || !isActive())
        return false;
    int rec = kNone;
    if (bm.m_generation == m_generation)
        rec = findRecordById(bm.m_id);
    else if (!bm.m_key.isEmpty())
        rec = const_cast<Dataset*>(this)->findRecordByKey(bm.m_key);
    return viewPosOfRecord(rec) >= 0;
}

// Uses the id within the same load and the key after a reload. On failure it returns false with
// the cursor where it was, though a pending edit has already been settled.
bool Dataset::gotoBookmark(const Bookmark& bm)
{
    checkActive();
    checkBrowseMode();
    checkBidirectional();
    if (bm.isNull())
        return false;
    int rec = kNone;
    if (bm.m_generation == m_generation)
        rec = findRecordById(bm.m_id);
    else if (!bm.m_key.isEmpty())
        rec = findRecordByKey(bm.m_key);
    const int pos = viewPosOfRecord(rec);
    if (pos < 0)
        return false;
    setCurrent(pos);
    m_bof = m_eof = false;
    return true;
}

// Splits a list such as "a;b"; an unknown name throws.
std::vector<Field*> Dataset::parseFieldList(const QString& names) const
{
    std::vector<Field*> out;
    for (const QString& n : names.split(u';', Qt::SkipEmptyParts))
        out.push_back(&fieldByName(n.trimmed()));
    return out;
}

bool Dataset::matches(int recordIndex, const std::vector<Field*>& flds, const QVariantList& values,
                      LocateOptions options) const
{
    for (size_t i = 0; i < flds.size(); ++i) {
        const Field& f = *flds[i];
        // A list shorter than the fields yields an invalid value here, which counts as null. A
        // null matches only a null.
        const QVariant wanted = values.value(static_cast<qsizetype>(i));
        const QVariant have = variantOf(recordIndex, f);
        const bool wantNull = !wanted.isValid() || wanted.isNull();
        if (wantNull || have.isNull()) {
            if (wantNull != have.isNull())
                return false;
            continue;
        }
        if (f.m_type == FieldType::String || f.m_type == FieldType::Memo) {
            const QString h = have.toString();
            QString w = wanted.toString();
            // A code padded to a char(n) width (as other readers of the column give it) is the same code.
            if (f.typeOid() == detail::kOidFixedWidth && !options.partialKey)
                while (w.endsWith(u' '))
                    w.chop(1);
            const auto cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
            // With partialKey the wanted text only has to be the beginning: "AB" finds "ABC".
            if (options.partialKey ? !h.startsWith(w, cs) : h.compare(w, cs) != 0)
                return false;
            continue;
        }
        QVariant typed;
        try {
            typed = detail::coerce(f.m_type, wanted);
        } catch (const ConversionError&) {
            return false; // a value of another type matches nothing
        }
        if (detail::compareValues(have, typed, false) != 0)
            return false;
    }
    return true;
}

// Searches the view from its first row, whatever the current position, so repeated calls find the
// same row. Without a match the cursor does not move.
bool Dataset::locate(const QString& fieldsText, const QVariant& values, LocateOptions options)
{
    checkActive();
    checkBrowseMode();
    checkBidirectional();
    const auto flds = parseFieldList(fieldsText);
    // For a single field the value is taken as it is; for several it must be a list in the order
    // of the field names.
    const QVariantList list = flds.size() == 1 ? QVariantList{values} : values.toList();
    for (size_t pos = 0; pos < m_view.size(); ++pos) {
        if (matches(m_view[pos], flds, list, options)) {
            setCurrent(static_cast<int>(pos));
            m_bof = m_eof = false;
            return true;
        }
    }
    return false;
}

// Reads without moving the cursor, firing events or ending an edit. It sees stored records, so
// unposted changes are not found. One result field gives its plain value, several give a list, and
// no match gives an invalid QVariant.
QVariant Dataset::lookup(const QString& keyFields, const QVariant& keyValues, const QString& resultFields)
{
    checkActive();
    checkBidirectional();
    const auto flds = parseFieldList(keyFields);
    const auto results = parseFieldList(resultFields);
    const QVariantList list = flds.size() == 1 ? QVariantList{keyValues} : keyValues.toList();
    for (int rec : m_view) {
        if (!matches(rec, flds, list, {}))
            continue;
        if (results.size() == 1)
            return variantOf(rec, *results.front());
        QVariantList out;
        for (Field* f : results)
            out << variantOf(rec, *f);
        return out;
    }
    return {};
}

// ---------------------------------------------------------------- other rows

QVariant Dataset::valueAt(int row, int fieldIndex) const
{
    // A row outside the view gives an empty value, whereas a bad field index throws in field().
    // That check also covers the access to m_buffer below.
    if (row < 0 || row >= static_cast<int>(m_view.size()))
        return {};
    const int rec = m_view[static_cast<size_t>(row)];
    const Field& f = field(fieldIndex);
    if (isEditing() && rec == m_editRecord)
        return m_buffer[static_cast<size_t>(fieldIndex)];
    return variantOf(rec, f);
}

bool Dataset::isNullAt(int row, int fieldIndex) const
{
    // A row outside the view therefore counts as null as well.
    const QVariant v = valueAt(row, fieldIndex);
    return !v.isValid() || v.isNull();
}

QString Dataset::displayTextAt(int row, int fieldIndex) const
{
    if (row < 0 || row >= static_cast<int>(m_view.size()))
        return {};
    const int rec = m_view[static_cast<size_t>(row)];
    const Field& f = field(fieldIndex);
    // displayText reads the active record, so the wanted row is made active for the duration of
    // the call. The row being edited is mapped to the buffer and so shows its pending text.
    const int saved = m_activeOverride;
    m_activeOverride = (isEditing() && rec == m_editRecord) ? kBuffer : rec;
    struct Restore {
        const Dataset* d; int s;
        ~Restore() { d->m_activeOverride = s; }
    } restore{this, saved};
    return f.displayText();
}

// ---------------------------------------------------------------- observers

void Dataset::disableControls() { ++m_disableCount; }

// Calls nest, and only the one that brings the count to 0 has an effect. Whatever was held back is
// reported as one round of data, state and scroll calls; a surplus call is ignored.
void Dataset::enableControls()
{
    if (m_disableCount == 0)
        return;
    if (--m_disableCount == 0 && m_pendingNotify) {
        // Cleared before the observers run, so a notification held back during these calls is
        // remembered for the next round.
        m_pendingNotify = false;
        const auto observers = m_observers;
        for (auto* o : observers) {
            o->dataChanged(*this);
            o->stateChanged(*this);
            o->scrolled(*this);
        }
    }
}

// Null and repeated observers are ignored. Only the pointer is kept, so an observer has to remove
// itself before it is destroyed.
void Dataset::addObserver(DatasetObserver* observer)
{
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void Dataset::removeObserver(DatasetObserver* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

// Contains return statements that leave the enclosing method, so nothing may follow the macro
// there. It loops over a copy, since callbacks may add or remove observers.
#define KIV_NOTIFY(call)                                   \
    do {                                                   \
        if (m_disableCount > 0) {                          \
            m_pendingNotify = true;                        \
            return;                                        \
        }                                                  \
        if (m_observers.empty())                           \
            return;                                        \
        const auto observers = m_observers;                \
        for (auto* o : observers)                          \
            o->call;                                       \
    } while (false)

void Dataset::notifyActive()
{
    // open and close reach the controls even while they are disabled: the field list changed
    const auto observers = m_observers;
    for (auto* o : observers)
        o->activeChanged(*this);
}
void Dataset::notifyData() { KIV_NOTIFY(dataChanged(*this)); }
void Dataset::notifyRecord(Field* f) { KIV_NOTIFY(recordChanged(*this, f)); }
void Dataset::notifyScroll() { KIV_NOTIFY(scrolled(*this)); }
void Dataset::notifyState() { KIV_NOTIFY(stateChanged(*this)); }
void Dataset::notifyFormat(Field* f) { KIV_NOTIFY(formatChanged(*this, f)); }

#undef KIV_NOTIFY

// Only the pointer is stored, so the result must stay alive while its cells are read this way.
// PQbinaryTuples returns 0 when the result holds text, the form the text conversion expects.
void Dataset::setDirectCells(const pg_result* result)
{
    m_directCells = result;
    m_directText = result && PQbinaryTuples(result) == 0;
}

// Has to accompany each change after which record i is no longer exactly source row i. Since
// m_plainRecords goes too, rebuildView cannot turn direct rows on again until setSourceRowCount
// starts a new load.
void Dataset::markRecordsChanged()
{
    m_plainRecords = false;
    m_directRows = false;
}

// Applies the same length rule and conversion as cellOf and variantOf, so text taken straight from
// the source gives the same value as a normal field read.
QVariant Dataset::convertText(const Field& field, const char* data, int length)
{
    return detail::textToVariant(field.m_type, data, detail::cellLength(field, data, length));
}

} // namespace kiv::platform::db
