// Data-aware combo box: the field holds the text chosen from the list (or typed, when editable).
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
    bool m_loading = false;
};

} // namespace kiv::platform::ui
