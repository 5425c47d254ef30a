// The one-line edit of the screens: edit mask, letter case and digits-only entry.
#pragma once

#include "platform/ui/EditMask.h"

#include <QLineEdit>

namespace kiv::platform::ui {

enum class CharCase { Normal, Upper, Lower };

class Edit : public QLineEdit {
    Q_OBJECT
public:
    explicit Edit(QWidget* parent = nullptr);

    // "" removes the mask. The text shown keeps the mask's literals; value() is the stored form.
    void setEditMask(const QString& mask);
    [[nodiscard]] const EditMask& editMask() const { return m_mask; }

    // The stored form of what is shown: the text itself without a mask.
    [[nodiscard]] QString value() const;
    void setValue(const QString& value);
    // Only blanks and literals (an unmasked edit: empty).
    [[nodiscard]] bool isBlank() const;

    void setCharCase(CharCase charCase) { m_charCase = charCase; }
    [[nodiscard]] CharCase charCase() const { return m_charCase; }
    // Accepts the keys 0-9 (and editing keys) only.
    void setDigitsOnly(bool on) { m_digitsOnly = on; }
    [[nodiscard]] bool digitsOnly() const { return m_digitsOnly; }
    // Accepts the keys of a number in the shop's format (digits, "," "." and a sign) only; a refused key says
    // so (RefusedInput). What is pasted is read on leaving.
    void setNumbersOnly(bool on) { m_numbersOnly = on; }
    [[nodiscard]] bool numbersOnly() const { return m_numbersOnly; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // With a mask: a cursor past the first blank place goes back to it, so typed characters fill
    // the mask from there instead of falling off its end.
    void cursorToFirstBlank();
    // Whether a typed character passes; derived edits add their own rules.
    [[nodiscard]] virtual bool acceptsChar(QChar c) const;
    [[nodiscard]] QString convertCase(const QString& text) const;

private:
    EditMask m_mask;
    CharCase m_charCase = CharCase::Normal;
    bool m_digitsOnly = false;
    bool m_numbersOnly = false;
};

} // namespace kiv::platform::ui
