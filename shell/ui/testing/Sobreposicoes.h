// What a window draws over its captions: every shown label against every other shown label and control of the
// same window, in the window's coordinates.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>

namespace kiv::shell::ui::testing {

// "a over b" for each shown label whose area another shown label or control takes in part; empty when none.
inline QStringList rotulosCobertos(const QWidget& janela)
{
    const auto nome = [](const QWidget* w) {
        const auto* l = qobject_cast<const QLabel*>(w);
        const QString texto = l ? l->text() : QString();
        return QStringLiteral("%1 \"%2\"").arg(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                                          : w->objectName(),
                                               texto);
    };
    const auto controle = [](const QWidget* w) {
        return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w)
               || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
               || qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QPlainTextEdit*>(w)
               || qobject_cast<const QTextEdit*>(w);
    };
    const auto area = [&janela](const QWidget* w) { return QRect(w->mapTo(&janela, QPoint(0, 0)), w->size()); };
    QList<const QWidget*> vistos;
    for (const QWidget* w : janela.findChildren<const QWidget*>())
        if (w->window() == &janela && w->isVisibleTo(&janela) && controle(w) && !w->size().isEmpty())
            vistos << w;
    QStringList cobertos;
    for (const QWidget* rotulo : vistos) {
        const auto* l = qobject_cast<const QLabel*>(rotulo);
        if (!l || l->text().isEmpty())
            continue;
        for (const QWidget* outro : vistos) {
            // A control's own parts (a combo's line, a spin box's editor) lie inside it by design.
            if (outro == rotulo || outro->isAncestorOf(rotulo) || rotulo->isAncestorOf(outro))
                continue;
            const auto* l2 = qobject_cast<const QLabel*>(outro);
            if (l2 && !l2->text().isEmpty() && outro < rotulo)
                continue;  // two captions once
            if (area(rotulo).intersects(area(outro)))
                cobertos << nome(rotulo) + QStringLiteral(" sob ") + nome(outro);
        }
    }
    return cobertos;
}

} // namespace kiv::shell::ui::testing
