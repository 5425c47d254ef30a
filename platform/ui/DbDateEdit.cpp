#include "platform/ui/DbDateEdit.h"

#include "platform/ui/UnhandledError.h"

#include <QCalendarWidget>
#include <QKeyEvent>

namespace kiv::platform::ui {

namespace {
// The lowest date stands for "no date" and shows as blank.
const QDate kEmpty(1752, 9, 14);

// An empty date's calendar opens on today's month, not on the stand-in for "no date"; nothing is
// chosen until the user picks a day.
class HojeNoCalendario : public QObject {
public:
    HojeNoCalendario(DbDateEdit* edit) : QObject(edit), m_edit(edit) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && m_edit->isEmpty()) {
            const QDate hoje = QDate::currentDate();
            static_cast<QCalendarWidget*>(watched)->setCurrentPage(hoje.year(), hoje.month());
        }
        return false;
    }

private:
    DbDateEdit* m_edit;
};
} // namespace

DbDateEdit::DbDateEdit(QWidget* parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setMinimumDate(kEmpty);
    setSpecialValueText(QStringLiteral(" "));
    setDate(kEmpty);
    calendarWidget()->installEventFilter(new HojeNoCalendario(this));
    m_link.onDataEvent = [this](DataEvent) { reload(); };
    connect(this, &QDateEdit::dateChanged, this, [this](const QDate& d) { userChanged(d); });
}

QDate DbDateEdit::value() const
{
    return date() == kEmpty ? QDate() : date();
}

void DbDateEdit::setValue(const QDate& d)
{
    setDate(d.isValid() ? d : kEmpty);
}

void DbDateEdit::reload()
{
    db::Field* f = field();
    m_loading = true;
    setValue(f && !f->isNull() ? f->asDate() : QDate());
    m_loading = false;
}

void DbDateEdit::userChanged(const QDate& d)
{
    if (m_loading)
        return;
    const QDate wanted = d == kEmpty ? QDate() : d;
    guarded(this, [&] {
        // edit() shows the stored date again; the new one was taken before.
        if (!m_link.edit()) {
            reload();
            return;
        }
        if (db::Field* f = field()) {
            if (wanted.isValid())
                f->setAsDate(wanted);
            else
                f->clear();
        }
    });
    reload();
}

bool DbDateEdit::focusNextPrevChild(bool next)
{
    // An empty box shows no sections to step through, and Qt's date box keeps a Tab it cannot step with:
    // Tab leaves it.
    if (isEmpty())
        return QWidget::focusNextPrevChild(next);
    return QDateEdit::focusNextPrevChild(next);
}

void DbDateEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete && !isReadOnly()) {
        setValue(QDate());
        event->accept();
        return;
    }
    // An empty box shows no sections to type into: the first digit brings today's date with its day chosen, so
    // "30/12/2026" typed over it is taken as it is typed.
    const QString t = event->text();
    const bool digito = t.size() == 1 && t.at(0).isDigit();
    if (isEmpty() && !isReadOnly() && digito) {
        setDate(QDate::currentDate());
        setCurrentSection(QDateTimeEdit::DaySection);
        setSelectedSection(QDateTimeEdit::DaySection);
    }
    // A full section moves on by itself; the separator typed after it would skip the next one.
    if (m_secaoCompleta && (t == QLatin1String("/") || t == QLatin1String(".") || t == QLatin1String("-"))) {
        m_secaoCompleta = false;
        event->accept();
        return;
    }
    const Section antes = currentSection();
    QDateEdit::keyPressEvent(event);
    m_secaoCompleta = digito && currentSection() != antes;
}

} // namespace kiv::platform::ui
