#include "shell/ui/TpxEdit.h"

#include "platform/decimal/Decimal.h"
#include "platform/ui/UnhandledError.h"

#include <QKeyEvent>
#include <QLocale>

namespace kiv::shell::ui {

namespace {
constexpr QChar kBackspace(8);

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
} // namespace

TpxEdit::TpxEdit(QWidget* parent) : QLineEdit(parent), Tamanho(QStringLiteral("9")) {}

void TpxEdit::KeyPress(QChar& key) const
{
    switch (Tipo) {
    case TpxTipo::Inteiro:
        if (key != kBackspace && !isDigit(key))
            key = QChar();
        break;
    case TpxTipo::Numero:
        if (key != kBackspace && key != QLatin1Char(',') && key != QLatin1Char('.') && !isDigit(key))
            key = QChar();
        else if (key == QLatin1Char(',') && text().contains(QLatin1Char(',')))
            key = QChar();
        break;
    case TpxTipo::Data:
    case TpxTipo::texto:
        break;
    }
}

void TpxEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    // Enter, Esc and Tab travel on to the window whatever the filter says.
    const int k = event->key();
    const bool windowKey = k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape || k == Qt::Key_Tab
                        || k == Qt::Key_Backtab;
    if (typed.size() == 1 && !windowKey) {
        QChar key = typed[0];
        KeyPress(key);
        if (key.isNull()) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TpxEdit::DoExit()
{
    if (Tipo != TpxTipo::Numero)
        return;
    // "." groups thousands in the Brazilian format; it goes before the text is read.
    QString t = text();
    t.remove(QLatin1Char('.'));
    setText(t);
    const QString separator = QLocale().decimalPoint();
    const platform::Decimal value =
        t.isEmpty() ? platform::Decimal(0) : platform::Decimal::parse(t, separator.isEmpty() ? QLatin1Char(',') : separator[0]);
    setText(Mascara.isEmpty() ? value.toString(QLatin1Char(',')) : value.format(Mascara));
}

void TpxEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Only leaving for another control counts, not a popup or another window taking the focus.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    platform::ui::guarded(this, [this] { DoExit(); });
}

} // namespace kiv::shell::ui
