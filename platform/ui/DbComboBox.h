// Data-aware combo box: the field holds the text chosen from the list (or typed, when editable); an item added
// with a value (addItem(caption, value)) shows its caption and stores its value.
#pragma once

#include "platform/ui/DataControl.h"

#include <QComboBox>
#include <functional>

namespace kiv::platform::ui {

class DbComboBox : public QComboBox, public DataControl {
    Q_OBJECT
public:
    explicit DbComboBox(QWidget* parent = nullptr);

    void reload();
    // After the user's choice reached the field.
    std::function<void()> onChange;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void choose(const QString& text);
    // What the field stores for the item: its value when it has one, else its text.
    [[nodiscard]] QString stored(int index) const;
    // The item a stored text stands for.
    [[nodiscard]] int indexOf(const QString& text) const;
    bool m_loading = false;
};

} // namespace kiv::platform::ui
