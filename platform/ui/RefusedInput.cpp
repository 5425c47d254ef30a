#include "platform/ui/RefusedInput.h"

#include "platform/ui/DialogService.h"
#include "platform/ui/FieldMarks.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace kiv::platform::ui {

namespace {

constexpr const char* kLigado = "kivRecusaDita";
constexpr const char* kTecla = "kivUltimaTecla";

QList<RefusedInputSaid*> g_speakers;

class RefusedInputFilter : public QObject {
public:
    explicit RefusedInputFilter(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type t = event->type();
        if (t != QEvent::KeyPress && t != QEvent::FocusIn)
            return false;
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (!box)
            return false;
        if (t == QEvent::KeyPress) {
            box->setProperty(kTecla, static_cast<QKeyEvent*>(event)->text());
            // The refusal said is the one of this key; what the program then puts in the box is not typing.
            m_naTecla = box;
            QTimer::singleShot(0, this, [this] { m_naTecla = nullptr; });
        }
        if (!box->property(kLigado).toBool()) {
            box->setProperty(kLigado, true);
            connect(box, &QLineEdit::inputRejected, this, [this, box] { say(box); });
        }
        return false;
    }

private:
    void say(QLineEdit* box)
    {
        if (g_speakers.isEmpty() || m_saying || box->isReadOnly() || !box->isVisible() || m_naTecla != box)
            return;
        const QString typed = box->property(kTecla).toString();
        if (typed.size() != 1 || !typed[0].isPrint())
            return;
        m_saying = true;
        const QPointer<QLineEdit> guard = box;
        g_speakers.constLast()->dialogs.alert(QStringLiteral("Alerta"), refusedInputText(*box, typed));
        m_saying = false;
        if (guard && guard->isVisible()) {
            guard->activateWindow();
            guard->setFocus(Qt::OtherFocusReason);
        }
    }

    bool m_saying = false;
    QPointer<QLineEdit> m_naTecla;
};

} // namespace

RefusedInputSaid::RefusedInputSaid(DialogService& d) : dialogs(d)
{
    static QPointer<RefusedInputFilter> filter;
    if (!filter) {
        filter = new RefusedInputFilter(qApp);
        qApp->installEventFilter(filter);
    }
    g_speakers.append(this);
}

RefusedInputSaid::~RefusedInputSaid()
{
    g_speakers.removeOne(this);
}

QString refusedInputText(const QLineEdit& box, const QString& typed)
{
    QString campo = labelOf(&box);
    if (campo.isEmpty())
        campo = box.placeholderText();
    const QString nome = campo.isEmpty() ? QStringLiteral("Este campo") : QStringLiteral("O campo %1").arg(campo);
    // A full box: what came over its length is not kept.
    if (box.inputMask().isEmpty() && box.text().size() >= box.maxLength() && !box.hasSelectedText())
        return QStringLiteral("%1 aceita no máximo %2 caracteres.").arg(nome).arg(box.maxLength());
    if (typed.isEmpty())
        return QStringLiteral("%1 não aceita o que foi digitado.").arg(nome);
    const QChar c = typed.at(0);
    if (c.isLetter())
        return QStringLiteral("%1 aceita só números: \"%2\" não é um algarismo.").arg(nome, typed);
    return QStringLiteral("%1 não aceita \"%2\".").arg(nome, typed);
}

QValidator::State NumberValidator::validate(QString& input, int&) const
{
    for (const QChar c : std::as_const(input))
        if (!((c >= u'0' && c <= u'9') || c == u',' || c == u'.' || c == u' ' || (m_allowSign && (c == u'-' || c == u'+'))))
            return Invalid;
    return Acceptable;
}

} // namespace kiv::platform::ui
