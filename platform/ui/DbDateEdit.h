// Data-aware date editor with a calendar; it can be empty (Delete empties it).
#pragma once

#include "platform/ui/DataControl.h"

#include <QDateEdit>

namespace kiv::platform::ui {

class DbDateEdit : public QDateEdit, public DataControl {
    Q_OBJECT
public:
    explicit DbDateEdit(QWidget* parent = nullptr);

    // Invalid when empty.
    [[nodiscard]] QDate value() const;
    void setValue(const QDate& date);
    [[nodiscard]] bool isEmpty() const { return !value().isValid(); }

    void reload();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void userChanged(const QDate& date);
    bool m_loading = false;
    // The last digit completed a section and moved to the next.
    bool m_secaoCompleta = false;
};

} // namespace kiv::platform::ui
