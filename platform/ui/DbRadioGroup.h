// Data-aware radio group: one button per item; the field holds the item's value (or caption).
#pragma once

#include "platform/ui/DataControl.h"

#include <QGroupBox>
#include <QStringList>
#include <functional>

class QButtonGroup;
class QVBoxLayout;

namespace kiv::platform::ui {

class DbRadioGroup : public QGroupBox, public DataControl {
    Q_OBJECT
public:
    explicit DbRadioGroup(const QString& caption = {}, QWidget* parent = nullptr);

    void setItems(const QStringList& captions);
    [[nodiscard]] const QStringList& items() const { return m_items; }
    // Stored values in item order; without them the captions are stored.
    void setValues(const QStringList& values) { m_values = values; reload(); }
    [[nodiscard]] const QStringList& values() const { return m_values; }

    // -1 when the field's value matches no item.
    [[nodiscard]] int itemIndex() const;
    void reload();
    std::function<void()> onChange;

private:
    void choose(int index);
    [[nodiscard]] QString valueOf(int index) const;

    QStringList m_items;
    QStringList m_values;
    QButtonGroup* m_group = nullptr;
    QVBoxLayout* m_layout = nullptr;
};

} // namespace kiv::platform::ui
