// A key a box refuses is said, naming the box by its caption: a letter in a number or date box, a
// character past a bounded box's length. Dropped without a word, the value kept is not the one typed
// ("15O,00" kept as 15,00, a name cut at the column's length).
#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

namespace kiv::platform::ui {

class DialogService;

// While it lives, every one-line box of the program says its refused keys through `dialogs`; the
// focus stays in the box. The newest one speaks; gone, the one before it speaks again.
class RefusedInputSaid {
public:
    explicit RefusedInputSaid(DialogService& dialogs);
    ~RefusedInputSaid();
    RefusedInputSaid(const RefusedInputSaid&) = delete;
    RefusedInputSaid& operator=(const RefusedInputSaid&) = delete;

    DialogService& dialogs;
};

// The message for `typed` refused by `box`.
[[nodiscard]] QString refusedInputText(const QLineEdit& box, const QString& typed);

// The characters of a number in the shop's format ("1.234,56", a sign when `allowSign`), for a box the
// program fills with numbers only; whether the whole is a number is the reader's check on leaving the box
// (platform/decimal ShopNumber).
class NumberValidator : public QValidator {
    Q_OBJECT
public:
    explicit NumberValidator(QObject* parent = nullptr, bool allowSign = false) : QValidator(parent), m_allowSign(allowSign) {}
    State validate(QString& input, int& pos) const override;

private:
    bool m_allowSign;
};

} // namespace kiv::platform::ui
