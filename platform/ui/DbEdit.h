// Data-aware one-line edit: shows the field's display text, edits its edit text with its mask.
#pragma once

#include "platform/ui/DataControl.h"
#include "platform/ui/Edit.h"

namespace kiv::platform::ui {

class DbEdit : public Edit, public DataControl {
    Q_OBJECT
public:
    explicit DbEdit(QWidget* parent = nullptr);

    // Re-reads the field (the edit's own changes are dropped).
    void reload();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void writeField();
    [[nodiscard]] static bool changesText(const QKeyEvent& event);

    bool m_saindo = false;   // the focus is leaving: a refused text does not call it back
};

} // namespace kiv::platform::ui
