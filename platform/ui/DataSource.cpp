/*
 * Carries a dataset's notifications to the controls that show its record, and their pending edits
 * back to it. DataSource observes one dataset and turns its callbacks into DataEvents for the
 * attached links; a link first drops a pending change that no longer applies, then tells its
 * control. In the other direction, updateRecord has the links write what is still pending. Source,
 * dataset and links hold plain pointers to each other, so each has to detach before it goes away.
 */
#include "platform/ui/DataSource.h"

#include "platform/ui/UnhandledError.h"

namespace kiv::platform::ui {

DataSource::DataSource(QObject* parent) : QObject(parent) {}

DataSource::~DataSource()
{
    if (m_dataset)
        m_dataset->removeObserver(this);
    // A link may outlive its source: with the pointer cleared, dataset() returns null and
    // ~DataLink does not call removeLink on a destroyed object.
    for (DataLink* link : QList<DataLink*>(m_links))
        link->m_source = nullptr;
}

void DataSource::setDataset(db::Dataset* dataset)
{
    if (dataset == m_dataset)
        return;
    if (m_dataset)
        m_dataset->removeObserver(this);
    m_dataset = dataset;
    if (m_dataset)
        m_dataset->addObserver(this);
    // Sent for a null dataset too, so that the controls let go of the old values. Unlike
    // activeChanged, this does not call onDataChange.
    broadcast(DataEvent::Active, nullptr);
}

db::DatasetState DataSource::state() const
{
    return m_dataset ? m_dataset->state() : db::DatasetState::Inactive;
}

void DataSource::broadcast(DataEvent event, db::Field* field)
{
    // A control may drop its link while it is told.
    for (DataLink* link : QList<DataLink*>(m_links)) {
        // The loop walks a copy, which still holds links removed during an earlier notify; only
        // the live list tells whether the pointer may be used.
        if (m_links.contains(link))
            link->notify(event, field);
    }
}

void DataSource::activeChanged(db::Dataset&)
{
    broadcast(DataEvent::Active, nullptr);
    if (onDataChange)
        onDataChange(nullptr);
}

void DataSource::dataChanged(db::Dataset&)
{
    broadcast(DataEvent::Data, nullptr);
    if (onDataChange)
        onDataChange(nullptr);
}

void DataSource::recordChanged(db::Dataset&, db::Field* field)
{
    broadcast(DataEvent::Record, field);
    if (onDataChange)
        onDataChange(field);
}

void DataSource::scrolled(db::Dataset&)
{
    broadcast(DataEvent::Scroll, nullptr);
    if (onDataChange)
        onDataChange(nullptr);
}

void DataSource::stateChanged(db::Dataset&)
{
    broadcast(DataEvent::State, nullptr);
    if (onStateChange)
        onStateChange();
}

void DataSource::formatChanged(db::Dataset&, db::Field* field)
{
    // No onDataChange: the record is as it was.
    broadcast(DataEvent::Format, field);
}

void DataSource::updateRecord(db::Dataset&)
{
    for (DataLink* link : QList<DataLink*>(m_links))
        link->updateRecord();
    if (onUpdateData)
        onUpdateData();
}

void DataSource::datasetDestroyed(db::Dataset&)
{
    // Cleared before the broadcast, so that controls which reload now get a null field instead of
    // reaching into the dying dataset.
    m_dataset = nullptr;
    broadcast(DataEvent::Active, nullptr);
}

DataLink::~DataLink()
{
    if (m_source)
        m_source->removeLink(this);
}

void DataLink::setDataSource(DataSource* source)
{
    if (source == m_source)
        return;
    if (m_source)
        m_source->removeLink(this);
    m_source = source;
    if (m_source)
        m_source->addLink(this);
    // A pending change was meant for the former source's field; keeping the flag would write it
    // into the new one.
    m_modified = false;
    if (onDataEvent)
        onDataEvent(DataEvent::Active);
}

void DataLink::setFieldName(const QString& name)
{
    m_fieldName = name;
    m_modified = false;
    if (onDataEvent)
        onDataEvent(DataEvent::Active);
}

db::Dataset* DataLink::dataset() const
{
    return m_source ? m_source->dataset() : nullptr;
}

db::Field* DataLink::field() const
{
    db::Dataset* ds = dataset();
    if (!ds || !ds->isActive() || m_fieldName.isEmpty())
        return nullptr;
    return ds->findField(m_fieldName);
}

bool DataLink::isEditing() const
{
    db::Dataset* ds = dataset();
    return ds && ds->isEditing();
}

bool DataLink::edit()
{
    db::Dataset* ds = dataset();
    if (!ds || !ds->isActive())
        return false;
    if (!ds->isEditing()) {
        // Only a dataset in Browse state is switched, and only with autoEdit on; one that is
        // already editing skips this test.
        if (!m_source->autoEdit() || ds->state() != db::DatasetState::Browse)
            return false;
        ds->edit();
    }
    // Edit state alone is not enough when the link has a field: one that cannot be modified still
    // gives false. Without a field, the dataset's state decides.
    db::Field* f = field();
    return f ? f->canModify() : ds->isEditing();
}

void DataLink::updateRecord()
{
    if (!m_modified)
        return;
    // Cleared before the write, so that a nested call made while the control writes its field
    // returns at once.
    m_modified = false;
    if (onUpdateData)
        onUpdateData();
}

void DataLink::notify(DataEvent event, db::Field* changed)
{
    // A null `changed` means the whole record and passes to every link. A link without a field has
    // a null field(), so it skips changes of a single field.
    if (event == DataEvent::Record && changed && changed != field())
        return;
    if (event == DataEvent::Format) {
        // What the person typed and has not written yet stays as typed.
        if (m_modified || (!m_fieldName.isEmpty() && changed != field()))
            return;
        if (onDataEvent)
            guarded(nullptr, [&] { onDataEvent(event); });
        return;
    }
    // The record under the control changed as a whole: a pending change no longer applies.
    if ((event != DataEvent::Record && event != DataEvent::State) || (event == DataEvent::Record && !changed))
        m_modified = false;
    // Leaving edit state drops the pending change; a state change into editing keeps it.
    if (event == DataEvent::State && !isEditing())
        m_modified = false;
    // A control that cannot show the record (a bad display format) must not break the dataset's
    // own operation halfway.
    if (onDataEvent)
        guarded(nullptr, [&] { onDataEvent(event); });
}

} // namespace kiv::platform::ui
