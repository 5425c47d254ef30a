// Edit masks of the screens: "(99)9999-9999;0;_", "!99/99/9999;1;_".
#pragma once

#include <QChar>
#include <QList>
#include <QString>

namespace kiv::platform::ui {

// A mask has up to three parts separated by ";": the picture, whether the literal characters are
// kept in the stored value ("1", the default) or dropped ("0"), and the blank character ("_").
// Picture characters: 0 digit, 9 optional digit, # optional digit or sign, L letter, l optional
// letter, A letter or digit, a optional letter or digit, C any character, c optional any
// character, > upper case, < lower case, <> no case change, \ the next character is literal,
// _ a literal blank, ! optional characters as leading blanks. Anything else is literal.
class EditMask {
public:
    EditMask() = default;
    explicit EditMask(const QString& mask);

    [[nodiscard]] bool isNull() const { return m_slots.isEmpty(); }
    [[nodiscard]] const QString& text() const { return m_text; }
    [[nodiscard]] bool saveLiterals() const { return m_saveLiterals; }
    [[nodiscard]] QChar blank() const { return m_blank; }
    [[nodiscard]] int length() const { return static_cast<int>(m_slots.size()); }

    // The same mask in Qt's input-mask notation, for QLineEdit ("" when there is none).
    [[nodiscard]] QString qtInputMask() const;
    // Text shown for a stored value: every position filled, blanks as the blank character.
    [[nodiscard]] QString display(const QString& value) const;
    // Stored value of a shown text. With literals kept, a blank becomes a space ("  /  /    ");
    // without, only the typed characters remain, trailing blanks dropped.
    [[nodiscard]] QString value(const QString& display) const;
    // True when the text holds only blanks and the mask's literal characters.
    [[nodiscard]] bool isBlank(const QString& display) const;
    // Position of the first editable place still blank in a shown text; -1 when all are filled.
    [[nodiscard]] int firstBlank(const QString& display) const;

private:
    enum class Case { None, Upper, Lower };
    struct Slot {
        QChar ch;              // the literal, or the picture character of an editable position
        bool literal = false;
        Case charCase = Case::None;
    };

    QString m_text;
    QList<Slot> m_slots;
    bool m_saveLiterals = true;
    QChar m_blank = QLatin1Char('_');
};

} // namespace kiv::platform::ui
