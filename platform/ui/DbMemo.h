// Data-aware multi-line text.
#pragma once

#include "platform/ui/DataControl.h"

#include <QPlainTextEdit>

namespace kiv::platform::ui {

class DbMemo : public QPlainTextEdit, public DataControl {
    Q_OBJECT
public:
    explicit DbMemo(QWidget* parent = nullptr);
    void reload();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_loading = false;
};

} // namespace kiv::platform::ui
