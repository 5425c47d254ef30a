// Every registered window of both programs on a 1024×768 screen, opened through the programs' own
// registries with the fit-to-screen rule the application object applies: it fits with its frame, also
// shown from a window low on the screen, its controls lie inside it at a readable height with their
// texts whole, no two controls share an Alt letter, its title is in words, it opens with the focus on
// a field or its main action, Tab walks every enabled field and comes back, and Esc closes a window
// with a cancel button or nothing to lose.
#include "app/tests/ProgramaTeste.h"
#include "conf-tool/tests/BancoConf.h"
#include "conf-tool/ui/ContextoConf.h"
#include "conf-tool/ui/JanelasConf.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/ui/Application.h"
#include "platform/ui/testing/FakeDialogService.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <map>
#include <vector>
#include <gtest/gtest.h>

using namespace kiv;

namespace {

// Keys both the findings and the exceptions. A new value needs a text in nome and a place in the
// list confere walks; left out of that list, its findings would be recorded and never reported.
enum class Verificacao { Cabe, Controles, Textos, Letras, Titulo, Foco, Tab, Esc };

const char* nome(Verificacao v)
{
    switch (v) {
    case Verificacao::Cabe: return "fits the screen";
    case Verificacao::Controles: return "controls inside and readable";
    case Verificacao::Foco: return "first focus";
    case Verificacao::Tab: return "Tab walk";
    case Verificacao::Esc: return "Esc closes";
    case Verificacao::Textos: return "texts whole";
    case Verificacao::Letras: return "Alt letters";
    case Verificacao::Titulo: return "title in words";
    }
    return "";
}

// Windows that still fail a check, each with why: {window, check, why}. A window that passes is
// taken off, so the list only shrinks.
struct Excecao {
    // The name the registry gives the window, compared exactly in confere; the title on the screen
    // plays no part.
    const char* janela;
    Verificacao verificacao;
    const char* porque;
};
// An entry excuses one check of one window, so the other checks of that window still count. While
// the list is empty, each finding is a failure.
const std::vector<Excecao> kExcecoes = {
};

// The control a focus lands in: the box that holds an inner line edit.
QWidget* controle(QWidget* w)
{
    // The climb starts at the parent and stops at the window. A line edit inside an editable combo
    // box gives the combo box; a plain control, or a box holding the focus itself, comes back as
    // it is, and null gives null.
    for (QWidget* p = w ? w->parentWidget() : nullptr; p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p))
            return p;
    return w;
}

// The inner parts of a box or a list (line edits, viewports, headers, cell editors) are judged
// through their owner and would otherwise be reported twice. The climb starts at the parent, so
// the owner itself is not left out.
bool dentroDeOutro(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p)
            || qobject_cast<const QAbstractItemView*>(p))
            return true;
    return false;
}

// A control that takes what is typed or chosen.
bool editavel(const QWidget* w)
{
    // A read-only field does not count as a field here, so the Tab walk does not demand it and the
    // first focus should not rest on it.
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return !e->isReadOnly();
    if (const auto* s = qobject_cast<const QAbstractSpinBox*>(w))
        return !s->isReadOnly();
    if (const auto* t = qobject_cast<const QTextEdit*>(w))
        return !t->isReadOnly();
    if (const auto* t = qobject_cast<const QPlainTextEdit*>(w))
        return !t->isReadOnly();
    // These have no read-only state, so their type is enough. Lists and grids are not counted: a
    // window with only a grid and buttons is treated as one without fields.
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w);
}

// Check boxes and radio buttons are also QAbstractButton, but editavel counts them as fields, so
// they are kept out here.
bool botao(const QWidget* w)
{
    return qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w);
}

bool usavel(const QWidget* w)
{
    // isVisible is false for a control on a tab page that is not showing, so the Tab walk asks
    // only for what the window shows as it opens. Names starting with qt_ belong to widgets Qt
    // builds for itself.
    return w->isVisible() && w->isEnabled() && !w->objectName().startsWith(QLatin1String("qt_")) && !dentroDeOutro(w);
}

QString descreve(const QWidget* w)
{
    QString texto;
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        texto = b->text();
    else if (const auto* l = qobject_cast<const QLabel*>(w))
        texto = l->text();
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), texto.remove(QLatin1Char('&')));
}

QString legenda(const QAbstractButton* b)
{
    // text() hands back a copy, so the button keeps its mnemonic. "&Fechar" becomes "Fechar",
    // which is the form kCancelar is compared with.
    return b->text().remove(QLatin1Char('&')).trimmed();
}

// A window the one under test opens on its own (a look-up it starts with) is closed as it
// appears, as a person would close it, and the examined window goes on.
class FechaOutras : public QObject {
public:
    // Installed on the application, the filter sees the events of every object, so it must exist
    // before the examined window is shown and go away with the examination.
    explicit FechaOutras(QDialog& examinada) : m_examinada(examinada) { qApp->installEventFilter(this); }
    ~FechaOutras() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The dialog is still in the middle of being shown, so the reject is queued and runs when
        // events are next handled. If the dialog was opened with exec, its own loop delivers the
        // call and exec returns, which lets the examined window carry on.
        if (e->type() == QEvent::Show && o != &m_examinada)
            if (auto* d = qobject_cast<QDialog*>(o); d && d->isWindow())
                QMetaObject::invokeMethod(d, &QDialog::reject, Qt::QueuedConnection);
        // False lets the event go on to its object; the filter only watches.
        return false;
    }

private:
    QDialog& m_examinada;
};

// What each check found wrong in the window; empty when it passed.
using Achados = std::map<Verificacao, QString>;

// Handling one event can post another, such as a layout request or the reject queued by
// FechaOutras. Several rounds let these settle before anything is measured.
void processa()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

QSize pedido(QDialog& w)
{
    // WA_Resized tells that a size was set explicitly; without it the size hint is what the window
    // would open with. The result then grows to both minimums: a window set to 400×300 whose
    // layout needs at least 500×200 asks for 500×300.
    QSize s = w.testAttribute(Qt::WA_Resized) ? w.size() : w.sizeHint();
    s = s.expandedTo(w.minimumSize());
    if (QLayout* l = w.layout())
        s = s.expandedTo(l->minimumSize());
    return s;
}

QString foraDoLugar(QDialog& w)
{
    QStringList out;
    const QRect area = w.rect();
    for (QWidget* c : w.findChildren<QWidget*>()) {
        // A dialog parented to this window is also found by findChildren, hence the test on
        // window().
        if (!c->isVisible() || c->isWindow() || c->window() != &w || dentroDeOutro(c))
            continue;
        // Scrolling down is accepted, scrolling sideways is not. One pixel is tolerated: in a
        // viewport 800 wide, contents of 801 pass and 802 are reported.
        if (auto* s = qobject_cast<QScrollArea*>(c); s && s->widget()
            && s->widget()->width() > s->viewport()->width() + 1) {
            out << QStringLiteral("%1 scrolls sideways (%2 in %3)").arg(descreve(c)).arg(s->widget()->width()).arg(s->viewport()->width());
            continue;
        }
        // What lies inside a scroll area may be beyond the window's edge until it is scrolled to,
        // so neither its place nor its height is judged.
        bool rolado = false;
        for (QWidget* p = c->parentWidget(); p && p != &w; p = p->parentWidget())
            if (qobject_cast<QAbstractScrollArea*>(p))
                rolado = true;
        if (rolado)
            continue;
        // Brought to the window's coordinates, since c may sit several parents deep. A control
        // that lies wholly inside must then be at least as tall as one line of its font; labels
        // with no text and multi-line editors are exempt.
        const QRect r(c->mapTo(&w, QPoint()), c->size());
        if (!area.contains(r))
            out << QStringLiteral("%1 at %2,%3 %4×%5 outside").arg(descreve(c)).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        else if ((editavel(c) || qobject_cast<QLabel*>(c)) && !(qobject_cast<QLabel*>(c) && static_cast<QLabel*>(c)->text().isEmpty())
                 && !qobject_cast<QTextEdit*>(c) && !qobject_cast<QPlainTextEdit*>(c)
                 && c->height() < c->fontMetrics().height())
            out << QStringLiteral("%1 %2 px tall").arg(descreve(c)).arg(c->height());
    }
    // Four findings at most keep the failure message short. An empty string means the check
    // passed.
    return out.mid(0, 4).join(QStringLiteral("; "));
}

// Unlike usavel it keeps disabled controls, because a greyed caption must be whole too;
// letrasRepetidas leaves them out itself.
bool naTela(const QWidget* c, const QDialog& w)
{
    return c->isVisible() && !c->isWindow() && c->window() == &w && !dentroDeOutro(c);
}

// A text its control cuts or elides: a caption wider than its button or box, a one-line label wider than itself.
QString textosCortados(QDialog& w)
{
    QStringList out;
    for (QWidget* c : w.findChildren<QWidget*>()) {
        if (!naTela(c, w) || c->width() <= 0)
            continue;
        int precisa = 0;
        if (auto* l = qobject_cast<QLabel*>(c)) {
            // Wrapped text, rich text and scaled contents do not have a width that can be had by
            // measuring plain lines, so they are passed over.
            if (l->wordWrap() || l->text().isEmpty() || Qt::mightBeRichText(l->text()) || l->hasScaledContents())
                continue;
            // The widest line decides. The indent is -1 by default, hence the floor of 0. A line
            // of 90 px with margin 2 and the default indent needs 90 + 4 + 0 = 94; with the pixel
            // of tolerance below, 93 passes and 92 is reported.
            for (const QString& linha : QString(l->text()).remove(QLatin1Char('&')).split(QLatin1Char('\n')))
                precisa = std::max(precisa, l->fontMetrics().horizontalAdvance(linha) + 2 * l->margin() + 2 * std::max(0, l->indent()));
            if (precisa > l->contentsRect().width() + 1)
                out << QStringLiteral("%1 needs %2 px, has %3").arg(descreve(l)).arg(precisa).arg(l->contentsRect().width());
            continue;
        }
        auto* b = qobject_cast<QAbstractButton*>(c);
        if (!b || legenda(b).isEmpty())
            continue;
        // Text under the icon needs only its own width plus 4. Beside an icon both add up: a text
        // of 60 with a 16 px icon needs 60 + 20 + 6 = 86, and 66 without the icon. Check boxes and
        // radio buttons go by their size hint, which includes the mark. Other button types keep
        // precisa at 0 and pass.
        const int texto = b->fontMetrics().horizontalAdvance(legenda(b));
        if (auto* t = qobject_cast<QToolButton*>(b); t && t->toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
            precisa = texto + 4;
        else if (qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b))
            precisa = texto + (b->icon().isNull() ? 0 : b->iconSize().width() + 4) + 6;
        else if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b))
            precisa = b->sizeHint().width() - 2;
        if (precisa > b->width())
            out << QStringLiteral("%1 needs %2 px, has %3").arg(descreve(b)).arg(precisa).arg(b->width());
    }
    return out.mid(0, 4).join(QStringLiteral("; "));
}

// Two controls shown together that answer to the same Alt letter: the second is never reached by it.
QString letrasRepetidas(QDialog& w)
{
    // The first control to claim each letter. It starts empty on every call, so two tab pages may
    // use the same letter as long as they are not shown together.
    std::map<int, QString> dono;
    QStringList out;
    const auto anota = [&](const QString& texto, const QString& quem) {
        // Gives Alt plus the marked letter, or an empty sequence when the text marks none:
        // "&Salvar" gives Alt+S.
        const QKeySequence k = QKeySequence::mnemonic(texto);
        if (k.isEmpty())
            return;
        // Only the key is kept, without Alt, and it is what the message prints. The first owner is
        // not replaced, so a third control with the same letter is reported against the first too.
        const int tecla = k[0].toCombined() & ~Qt::KeyboardModifierMask;
        if (const auto j = dono.find(tecla); j != dono.end())
            out << QStringLiteral("Alt+%1: %2 and %3").arg(QKeySequence(tecla).toString(), j->second, quem);
        else
            dono[tecla] = quem;
    };
    for (QWidget* c : w.findChildren<QWidget*>()) {
        if (!naTela(c, w) || !c->isEnabled())
            continue;
        // Check boxes and radio buttons come in through this branch as well. A label counts only
        // with a buddy, the control its letter would lead to. A tab bar has one text per tab, and
        // only tabs that can be chosen are noted.
        if (auto* b = qobject_cast<QAbstractButton*>(c))
            anota(b->text(), descreve(b));
        else if (auto* l = qobject_cast<QLabel*>(c); l && l->buddy())
            anota(l->text(), QStringLiteral("label \"%1\"").arg(l->text().remove(QLatin1Char('&'))));
        else if (auto* g = qobject_cast<QGroupBox*>(c))
            anota(g->title(), QStringLiteral("group \"%1\"").arg(g->title().remove(QLatin1Char('&'))));
        else if (auto* t = qobject_cast<QTabBar*>(c))
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabEnabled(i) && t->isTabVisible(i))
                    anota(t->tabText(i), QStringLiteral("tab \"%1\"").arg(t->tabText(i).remove(QLatin1Char('&'))));
    }
    return out.mid(0, 4).join(QStringLiteral("; "));
}

// A caption a person reads: not empty, not the window's internal name.
QString tituloInterno(const QDialog& w)
{
    const QString t = w.windowTitle().trimmed();
    // Case matters: "TfrmCad_Scripts" and "FormCliente" match, while "Formulário" does not, since
    // a small letter follows "Form". An underscore anywhere in the title is refused as well.
    static const QRegularExpression interno(QStringLiteral("^T?(frm|Form)[A-Z_]"));
    if (t.isEmpty())
        return QStringLiteral("no title");
    if (t == w.objectName() || interno.match(t).hasMatch() || t.contains(QLatin1Char('_')))
        return QStringLiteral("titled \"%1\"").arg(t);
    return {};
}

// Every page of every tab set in turn, then back to the page each showed.
QString emTodasAsPaginas(QDialog& w, const std::function<QString()>& verifica)
{
    // The window is checked first as it stands. After that one tab set is turned at a time, the
    // others staying on their page, and the first finding ends the search.
    QString achado = verifica();
    for (QTabWidget* t : w.findChildren<QTabWidget*>()) {
        if (!t->isVisible() || !achado.isEmpty())
            continue;
        const int atual = t->currentIndex();
        for (int i = 0; i < t->count() && achado.isEmpty(); ++i) {
            if (!t->isTabEnabled(i) || !t->isTabVisible(i))
                continue;
            t->setCurrentIndex(i);
            // The page just shown must be laid out before its controls are measured.
            processa();
            achado = verifica();
            if (!achado.isEmpty())
                achado = QStringLiteral("page \"%1\": %2").arg(t->tabText(i), achado);
        }
        // Restored even after a finding, so the next check starts from the same pages.
        t->setCurrentIndex(atual);
        processa();
    }
    return achado;
}

// A question Esc raises counts as Esc working: it asks before anything is lost.
Achados examina(QDialog& w, platform::ui::testing::FakeDialogService& dialogos)
{
    // The order matters: the wanted size is read before fitWindow can change it, the first focus
    // before any key is sent, the Tab walk before pages are turned, and Esc last because it may
    // close the window.
    Achados a;
    const QRect tela = w.screen()->availableGeometry();
    // With 8 px of width and 32 of height kept for the frame, an available area of 1024×768 takes
    // a window of at most 1016×736.
    const QSize quer = pedido(w);
    // The frame the window manager adds, as the fit-to-screen rule counts it.
    if (quer.width() + 8 > tela.width() || quer.height() + 32 > tela.height())
        a[Verificacao::Cabe] = QStringLiteral("asks for %1×%2").arg(quer.width()).arg(quer.height());
    platform::ui::fitWindow(w);
    // Created before show, so a look-up opened while the window is opening is caught.
    FechaOutras outras(w);
    // Opened from a window low on the screen, Qt centres it as low as its title bar lets it.
    QWidget embaixo;
    // On an area of 1024×768 starting at 0,0 this puts the small window at 823,687, near the
    // bottom right corner.
    embaixo.setGeometry(tela.right() - 200, tela.bottom() - 80, 160, 40);
    embaixo.show();
    // Only a window with no parent is lent one, and it is given back before returning: embaixo is
    // local and would delete w as its child. The flags are passed along because setParent without
    // them would turn the dialog into an embedded widget.
    const bool semPai = !w.parentWidget();
    if (semPai)
        w.setParent(&embaixo, w.windowFlags());
    w.show();
    // As the application object does when a window shows.
    platform::ui::fitWindow(w);
    w.activateWindow();
    processa();
    // Shown, with what its opening filled in and its frame, it still ends on the screen.
    if (!a.count(Verificacao::Cabe) && !w.isMaximized() && !w.isFullScreen()) {
        const QSize moldura = w.windowFlags() & Qt::FramelessWindowHint ? QSize() : QSize(8, 32);
        // pos() includes the frame but size() does not, so the frame is added. A window of 400×400
        // at 500,300 ends at 908×732. The + 1 in the message is there because QRect's right and
        // bottom are the last pixel inside.
        const QRect ocupa(w.pos(), w.size() + moldura);
        if (!tela.contains(ocupa))
            a[Verificacao::Cabe] = QStringLiteral("shown at %1,%2 %3×%4, it ends at %5×%6 with its frame")
                                       .arg(w.x()).arg(w.y()).arg(w.width()).arg(w.height()).arg(ocupa.right() + 1).arg(ocupa.bottom() + 1);
    }

    // Listed after showing, so controls created during the opening are included.
    const QList<QWidget*> todos = w.findChildren<QWidget*>();
    QList<QWidget*> campos;
    QList<QWidget*> botoes;
    for (QWidget* c : todos) {
        if (c->window() != &w || !usavel(c))
            continue;
        if (editavel(c))
            campos << c;
        else if (botao(c))
            botoes << c;
    }

    // A list or grid may also hold the first focus. A button may only when the window has no field
    // to fill in.
    QWidget* inicio = QApplication::focusWidget();
    if (!inicio || inicio->window() != &w)
        a[Verificacao::Foco] = QStringLiteral("no focus");
    else if (QWidget* c = controle(inicio);
             !editavel(c) && !qobject_cast<QAbstractItemView*>(c) && !campos.isEmpty())
        a[Verificacao::Foco] = QStringLiteral("on %1").arg(descreve(c));

    // The walk: a field counts as reached when the focus lands in it.
    const QList<QWidget*> pedidos = campos.isEmpty() ? botoes : campos;
    if (!pedidos.isEmpty()) {
        QSet<QWidget*> vistos;
        bool voltou = false;
        QString perdido;
        // With no focus inside the window, one Tab sent to the window itself is tried to find a
        // starting point.
        QWidget* atual = inicio && inicio->window() == &w ? inicio : nullptr;
        if (!atual) {
            QTest::keyClick(&w, Qt::Key_Tab);
            atual = QApplication::focusWidget();
        }
        QWidget* primeiro = atual;
        bool saiu = false;
        int parado = 0;
        // Bounds a walk that never closes its circle: 40 child widgets allow 90 steps, which
        // leaves room for boxes that take several Tabs.
        for (int i = 0; atual && i < 2 * int(todos.size()) + 10; ++i) {
            // The parents are marked too, so a focus inside an inner line edit counts for the
            // combo box around it.
            for (QWidget* x = atual; x && x != &w; x = x->parentWidget())
                vistos.insert(x);
            QTest::keyClick(atual, Qt::Key_Tab);
            processa();
            QWidget* agora = QApplication::focusWidget();
            if (!agora || agora->window() != &w) {
                perdido = agora ? QStringLiteral("the focus went to another window") : QStringLiteral("the focus was lost");
                break;
            }
            // A date box takes a Tab per part before it lets the focus go.
            parado = agora == atual ? parado + 1 : 0;
            // The fifth Tab in a row that does not move the focus ends the walk, and atual still
            // points to the control to be named as stuck.
            if (parado > 4)
                break;
            // Coming back counts only after the focus has left the first control; otherwise the
            // Tabs spent inside a date box at the start would pass for a full round.
            saiu = saiu || controle(agora) != controle(primeiro);
            if (saiu && controle(agora) == controle(primeiro)) {
                voltou = true;
                break;
            }
            atual = agora;
        }
        QStringList faltam;
        QSet<QWidget*> gruposVistos;
        QList<QWidget*> radios;
        for (QWidget* c : pedidos) {
            // A control with a focus proxy never holds the focus itself, so reaching the proxy
            // counts as reaching it.
            const bool visto = vistos.contains(c) || (c->focusProxy() && vistos.contains(c->focusProxy()));
            if (qobject_cast<QRadioButton*>(c)) {
                // Tab enters a group of radio buttons at one of them and the arrows do the rest,
                // so one button reached is enough for all those with the same parent.
                radios << c;
                if (visto)
                    gruposVistos.insert(c->parentWidget());
            } else if (!visto) {
                faltam << descreve(c);
            }
        }
        for (QWidget* r : radios)
            if (!gruposVistos.contains(r->parentWidget())) {
                faltam << descreve(r);
                // Marks the group as dealt with, so a group not reached is named once and not once
                // per button.
                gruposVistos.insert(r->parentWidget());
            }
        // Fewer missing than there are buttons means at least one was reached.
        if (campos.isEmpty() && faltam.size() < botoes.size())
            faltam.clear(); // with no field, reaching the buttons is enough
        int paradas = 0; // the controls Tab can stop at
        // A control with a proxy is not counted, since the focus stops at the proxy.
        for (QWidget* c : todos)
            paradas += c->window() == &w && usavel(c) && (c->focusPolicy() & Qt::TabFocus) && !c->focusProxy();
        if (paradas <= 1 && primeiro)
            voltou = true; // a lone control keeps the focus, as it should
        // One finding is kept, the most telling first: no starting point, then fields not reached,
        // then a walk that did not come back.
        if (!primeiro)
            a[Verificacao::Tab] = QStringLiteral("nothing takes the focus");
        else if (!faltam.isEmpty())
            a[Verificacao::Tab] = QStringLiteral("never reaches %1").arg(faltam.mid(0, 4).join(QStringLiteral(", ")));
        else if (!voltou)
            a[Verificacao::Tab] = perdido.isEmpty() ? QStringLiteral("does not come back; stuck in %1").arg(descreve(controle(atual)))
                                                    : perdido;
    }

    // Only a text that is not empty is stored, because confere takes the mere presence of a key as
    // a failed check.
    if (const QString fora = emTodasAsPaginas(w, [&w] { return foraDoLugar(w); }); !fora.isEmpty())
        a[Verificacao::Controles] = fora;
    if (const QString cortados = emTodasAsPaginas(w, [&w] { return textosCortados(w); }); !cortados.isEmpty())
        a[Verificacao::Textos] = cortados;
    if (const QString letras = emTodasAsPaginas(w, [&w] { return letrasRepetidas(w); }); !letras.isEmpty())
        a[Verificacao::Letras] = letras;
    if (const QString titulo = tituloInterno(w); !titulo.isEmpty())
        a[Verificacao::Titulo] = titulo;

    // Without fields there is nothing typed to lose, so Esc must close the window. With fields it
    // is tried only if an enabled button bears one of the captions below.
    bool cancela = campos.isEmpty();
    static const QSet<QString> kCancelar {QStringLiteral("Cancelar"), QStringLiteral("Fechar"), QStringLiteral("Sair")};
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
        if (b->window() == &w && b->isVisible() && b->isEnabled() && kCancelar.contains(legenda(b)))
            cancela = true;
    // Emptied so that only a question raised by the Esc below is counted.
    dialogos.clear();
    if (cancela && w.isVisible()) {
        QWidget* alvo = QApplication::focusWidget() && QApplication::focusWidget()->window() == &w ? QApplication::focusWidget() : &w;
        // An exception from the window's own closing code must not end the test; whether the
        // window is still visible decides the result.
        try {
            QTest::keyClick(alvo, Qt::Key_Escape);
        } catch (const std::exception&) {
        }
        processa();
        bool perguntou = false;
        for (const auto& c : dialogos.calls())
            perguntou = perguntou || c.kind == platform::ui::testing::DialogKind::Question;
        if (w.isVisible() && !perguntou)
            a[Verificacao::Esc] = QStringLiteral("stays open");
    }
    try {
        w.close();
    } catch (const std::exception&) {
    }
    // A window may refuse close, so it is hidden in any case before the next one is examined.
    w.hide();
    if (semPai)
        w.setParent(nullptr, w.windowFlags());
    processa();
    dialogos.clear();
    return a;
}

// Each window's findings against the exception list.
void confere(const QString& janela, const Achados& achados)
{
    for (const auto v : {Verificacao::Cabe, Verificacao::Controles, Verificacao::Textos, Verificacao::Letras, Verificacao::Titulo,
                         Verificacao::Foco, Verificacao::Tab, Verificacao::Esc}) {
        // Stays null when no exception covers this window and check. A finding with an exception
        // is silent; a finding without one, and an exception without a finding, both fail.
        // ADD_FAILURE does not stop the test, so one run reports all windows.
        const Excecao* e = nullptr;
        for (const Excecao& x : kExcecoes)
            if (janela == QLatin1String(x.janela) && x.verificacao == v)
                e = &x;
        const auto achado = achados.find(v);
        if (achado != achados.end() && !e)
            ADD_FAILURE() << janela.toStdString() << ": " << nome(v) << ": " << achado->second.toStdString();
        else if (achado == achados.end() && e)
            ADD_FAILURE() << janela.toStdString() << ": " << nome(v) << " passes now; take it off the exception list";
    }
}

} // namespace

TEST(JanelasTeclado, EveryWindowOfTheProgramFitsTheSmallScreenAndWorksByKeyboard)
{
    // The checks measure against the real screen, so on another size their results would mean
    // nothing and the test stops here.
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1024, 768)) << "run on the 1024×768 screen";
    programa::testing::ProgramaTeste p(QStringLiteral("teclado"), [](shell::testing::BancoTeste& b) {
        // Inserted before qryFiliais is opened, so that the query already holds the branch.
        b.sql("insert into filiais (id_filial, filial) values (1, 'MATRIZ')");
        auto& dm = *b.dm->dmgeral;
        dm.qryFiliais.setSql(QStringLiteral("select * from filiais"));
        dm.qryFiliais.open();
    });
    // Stored as a hash of the same word that is given below as the answer to the input; change
    // both together.
    p.banco.sql(QStringLiteral("insert into kiv_direitos.senha_administrador (senha) values ('%1')")
                    .arg(platform::crypto::hashPassword(QStringLiteral("raiz")))
                    .toUtf8()
                    .constData());
    const QSet<QString> pedemAdministrador {QStringLiteral("TfrmCad_Scripts"), QStringLiteral("Tfrmpython")};
    QStringList nomes = p.janelas.nomes();
    // A fixed order matters because the windows share one database and one dialog service, and it
    // keeps the reports comparable between runs.
    nomes.sort();
    for (const QString& n : nomes) {
        // The answer must be waiting before instancia is called.
        if (pedemAdministrador.contains(n))
            p.dialogs.answerInput(QStringLiteral("raiz"));
        QDialog* w = p.janelas.instancia(n);
        ASSERT_NE(w, nullptr) << n.toStdString();
        confere(n, examina(*w, p.dialogs));
    }
}

TEST(JanelasTeclado, EveryWindowOfTheConfigurationToolFitsTheSmallScreenAndWorksByKeyboard)
{
    conf_tool::testing::BancoConf b {QStringLiteral("teclado_conf")};
    // The user and the access are in place before the login, and the login comes before the
    // registry is built.
    b.usuario(1, QStringLiteral("ADMIN"), QStringLiteral("SEGREDO"));
    b.acesso(1, QStringLiteral("Y0050"), QStringLiteral("SIM"), QStringLiteral("SIM"));
    b.loga(1);
    // The context and examina share this one service, which is how the Esc check sees the
    // questions a window asks.
    platform::ui::testing::FakeDialogService dialogs;
    conf_tool::ui::ContextoConf ctx {*b.dm, dialogs};
    conf_tool::ui::JanelasConf janelas(ctx);
    QStringList nomes = janelas.nomes();
    nomes.sort();
    for (const QString& n : nomes) {
        QDialog* w = janelas.janela(n);
        ASSERT_NE(w, nullptr) << n.toStdString();
        confere(n, examina(*w, dialogs));
    }
}
