// The link between a dataset and the controls that show and edit its current record.
#pragma once

#include "platform/db/Dataset.h"
#include "platform/db/DatasetObserver.h"

#include <QList>
#include <QObject>
#include <functional>

namespace kiv::platform::ui {

class DataLink;

// What happened to the dataset, as the controls see it.
enum class DataEvent {
    Active,    // opened or closed: fields may be new
    Data,      // rows as a whole (refresh, filter, sort, post, delete)
    Record,    // a value of the current record
    Scroll,    // another record became current
    State,     // browse / edit / insert / inactive
    Format,    // how a field is shown or edited (formats, mask): redraw, the values are as they were
};

class DataSource : public QObject, private db::DatasetObserver {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);
    ~DataSource() override;

    void setDataset(db::Dataset* dataset);
    [[nodiscard]] db::Dataset* dataset() const { return m_dataset; }
    [[nodiscard]] db::DatasetState state() const;
    // Typing into a control of a browsing dataset puts it into edit state (on by default).
    void setAutoEdit(bool on) { m_autoEdit = on; }
    [[nodiscard]] bool autoEdit() const { return m_autoEdit; }

    // The current record or one of its values changed (`field` null: the whole record, or another one).
    std::function<void(db::Field* field)> onDataChange;
    std::function<void()> onStateChange;
    // Right before a post, after the controls wrote their pending text.
    std::function<void()> onUpdateData;

private:
    friend class DataLink;
    void addLink(DataLink* link) { m_links.append(link); }
    void removeLink(DataLink* link) { m_links.removeAll(link); }
    void broadcast(DataEvent event, db::Field* field);

    void activeChanged(db::Dataset& dataset) override;
    void dataChanged(db::Dataset& dataset) override;
    void recordChanged(db::Dataset& dataset, db::Field* field) override;
    void scrolled(db::Dataset& dataset) override;
    void stateChanged(db::Dataset& dataset) override;
    void formatChanged(db::Dataset& dataset, db::Field* field) override;
    void updateRecord(db::Dataset& dataset) override;
    void datasetDestroyed(db::Dataset& dataset) override;

    db::Dataset* m_dataset = nullptr;
    QList<DataLink*> m_links;
    bool m_autoEdit = true;
};

// A control's hold on one field of a data source (or on the whole dataset, without a field name).
class DataLink {
public:
    DataLink() = default;
    ~DataLink();
    DataLink(const DataLink&) = delete;
    DataLink& operator=(const DataLink&) = delete;

    void setDataSource(DataSource* source);
    [[nodiscard]] DataSource* dataSource() const { return m_source; }
    void setFieldName(const QString& name);
    [[nodiscard]] const QString& fieldName() const { return m_fieldName; }

    [[nodiscard]] db::Dataset* dataset() const;
    // The field of the current dataset; null while it is closed or has no such field.
    [[nodiscard]] db::Field* field() const;
    [[nodiscard]] bool isEditing() const;
    // Puts a browsing dataset into edit state when the source allows it; true when the field can
    // take a value now.
    bool edit();

    // The control holds a change not yet written to the field.
    void setModified(bool on) { m_modified = on; }
    [[nodiscard]] bool isModified() const { return m_modified; }
    // Writes a pending change now (onUpdateData).
    void updateRecord();

    // Called with what happened; Record only for this link's field or the whole record, Format for
    // this link's field or, on a link to the whole dataset, any field.
    std::function<void(DataEvent event)> onDataEvent;
    // Writes the control's value into the field.
    std::function<void()> onUpdateData;

private:
    friend class DataSource;
    void notify(DataEvent event, db::Field* field);

    DataSource* m_source = nullptr;
    QString m_fieldName;
    bool m_modified = false;
};

} // namespace kiv::platform::ui
