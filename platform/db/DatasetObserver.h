// Listener of a dataset: what data-aware controls (the data source) need to follow it.
#pragma once

namespace kiv::platform::db {

class Dataset;
class Field;

class DatasetObserver {
public:
    virtual ~DatasetObserver() = default;

    // Opened or closed; the field list may be new.
    virtual void activeChanged(Dataset& dataset) { (void)dataset; }
    // Rows changed as a whole (open, close, refresh, filter, sort, append, delete, post, cancel,
    // enableControls): re-read everything shown.
    virtual void dataChanged(Dataset& dataset) { (void)dataset; }
    // One value of the current record changed while editing (also through onNewRecord and handlers).
    virtual void recordChanged(Dataset& dataset, Field* field) { (void)dataset; (void)field; }
    // How a field is shown or edited changed (display or edit format, mask); no value did.
    virtual void formatChanged(Dataset& dataset, Field* field) { (void)dataset; (void)field; }
    // The current record moved.
    virtual void scrolled(Dataset& dataset) { (void)dataset; }
    // Browse / edit / insert / inactive changed.
    virtual void stateChanged(Dataset& dataset) { (void)dataset; }
    // Asked right before post: editors write their pending text into the fields now.
    virtual void updateRecord(Dataset& dataset) { (void)dataset; }
    // The dataset is being destroyed; drop any pointer to it.
    virtual void datasetDestroyed(Dataset& dataset) { (void)dataset; }
};

} // namespace kiv::platform::db
