// What every data-aware control has: a data source and the name of the field it shows.
#pragma once

#include "platform/ui/DataSource.h"

#include <QWidget>

class QWidget;

namespace kiv::platform::ui {

class DataControl {
public:
    virtual ~DataControl() = default;

    void setDataSource(DataSource* source) { m_link.setDataSource(source); }
    [[nodiscard]] DataSource* dataSource() const { return m_link.dataSource(); }
    void setDataField(const QString& name) { m_link.setFieldName(name); }
    [[nodiscard]] const QString& dataField() const { return m_link.fieldName(); }
    [[nodiscard]] db::Field* field() const { return m_link.field(); }
    [[nodiscard]] DataLink& dataLink() { return m_link; }

    // The control itself (every data-aware control is a widget).
    [[nodiscard]] QWidget* widget() { return dynamic_cast<QWidget*>(this); }

protected:
    DataLink m_link;
};

} // namespace kiv::platform::ui
