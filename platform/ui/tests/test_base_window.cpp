// Base window: Enter as Tab, key preview, modal result, close refusal, posted close, creation order.
#include "platform/ui/Application.h"
#include "platform/ui/BaseWindow.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Edit.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QScreen>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

using namespace kiv::platform::ui;

namespace {

class ThreeEdits : public BaseWindow {
public:
    ThreeEdits()
    {
        auto* layout = new QVBoxLayout(this);
        for (QLineEdit** e : {&a, &b, &c}) {
            *e = new QLineEdit(this);
            layout->addWidget(*e);
        }
        button = new QPushButton(QStringLiteral("OK"), this);
        layout->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, this, [this] { ++clicks; });
    }

    bool onKeyDown(QKeyEvent& event) override
    {
        keysDown.append(event.key());
        return event.key() == Qt::Key_F9;
    }
    bool onKeyPress(QKeyEvent& event) override
    {
        chars += event.text();
        return event.text() == QLatin1String("x");
    }
    void onShow() override
    {
        ++shows;
        if (closeOnShow)
            postClose();
    }
    void onActivate() override { ++activations; }
    void onClose(CloseAction& action) override
    {
        ++closes;
        if (refuseClose)
            action = CloseAction::None;
    }

    QLineEdit* a = nullptr;
    QLineEdit* b = nullptr;
    QLineEdit* c = nullptr;
    QPushButton* button = nullptr;
    QList<int> keysDown;
    QString chars;
    int clicks = 0;
    int shows = 0;
    int closes = 0;
    int activations = 0;
    bool closeOnShow = false;
    bool refuseClose = false;
};

void activate(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

} // namespace

TEST(BaseWindow, EnterMovesFocusOnOnlyWhenEnterAsTabIsOn)
{
    ThreeEdits w;
    activate(w);
    EXPECT_EQ(w.activations, 1) << "the activate hook";
    w.a->setFocus();

    QTest::keyClick(w.a, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.a) << "Enter as Tab is off by default";

    w.setEnterAsTab(true);
    QTest::keyClick(w.a, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.b);
    QTest::keyClick(w.b, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(QApplication::focusWidget(), w.c);

    // A control's own key-down handler sees Enter first and may keep it.
    int enters = 0;
    onKeyDown(w.c, [&](QKeyEvent& e) { return e.key() == Qt::Key_Return && ++enters > 0; });
    QTest::keyClick(w.c, Qt::Key_Return);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(QApplication::focusWidget(), w.c);

    // A focused button is still pressed by Enter.
    w.button->setFocus();
    QTest::keyClick(w.button, Qt::Key_Return);
    EXPECT_EQ(w.clicks, 1);
    EXPECT_EQ(QApplication::focusWidget(), w.button);
}

TEST(BaseWindow, KeyPreviewSeesKeysBeforeTheControlsAndMayConsumeThem)
{
    ThreeEdits w;
    activate(w);
    w.a->setFocus();

    QTest::keyClicks(w.a, QStringLiteral("ab"));
    EXPECT_TRUE(w.keysDown.isEmpty()) << "no preview unless switched on";
    EXPECT_EQ(w.a->text(), QStringLiteral("ab"));

    w.setKeyPreview(true);
    QTest::keyClicks(w.a, QStringLiteral("cxd"));
    EXPECT_EQ(w.chars, QStringLiteral("cxd"));
    EXPECT_EQ(w.a->text(), QStringLiteral("abcd")) << "the consumed x never reaches the edit";

    QTest::keyClick(w.a, Qt::Key_F9);
    EXPECT_EQ(w.keysDown.back(), Qt::Key_F9);
    EXPECT_EQ(w.chars, QStringLiteral("cxd")) << "F9 carries no character";

    // An ignored key climbs to the parents, but the window is asked once.
    w.keysDown.clear();
    QTest::keyClick(w.a, Qt::Key_F5);
    EXPECT_EQ(w.keysDown.size(), 1);
}

TEST(BaseWindow, EscDoesNotCloseAWindowWithFieldsUnlessACancelButtonIsSet)
{
    ThreeEdits w;
    activate(w);
    w.a->setFocus();
    QTest::keyClick(w.a, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.clicks, 0);

    w.setCancelButton(w.button);
    QTest::keyClick(w.a, Qt::Key_Escape);
    EXPECT_EQ(w.clicks, 1);
}

// Esc presses the button that leaves the window when none was named for it; a disabled one is
// not pressed, and a named one wins.
TEST(BaseWindow, EscPressesTheEnabledButtonThatLeavesTheWindow)
{
    for (const char* legenda : {"Cancelar", "&Fechar", "Sair"}) {
        SCOPED_TRACE(legenda);
        ThreeEdits w;
        auto* sai = new QPushButton(QString::fromUtf8(legenda), &w);
        w.layout()->addWidget(sai);
        int saidas = 0;
        QObject::connect(sai, &QPushButton::clicked, &w, [&] { ++saidas; });
        activate(w);
        w.a->setFocus();
        sai->setEnabled(false);
        QTest::keyClick(w.a, Qt::Key_Escape);
        EXPECT_EQ(saidas, 0) << "disabled";
        sai->setEnabled(true);
        QTest::keyClick(w.a, Qt::Key_Escape);
        EXPECT_EQ(saidas, 1);
        w.setCancelButton(w.button);
        QTest::keyClick(w.a, Qt::Key_Escape);
        EXPECT_EQ(saidas, 1);
        EXPECT_EQ(w.clicks, 1);
    }
}

// With no button that leaves it, Esc closes a window that has no field to lose, and only that one.
TEST(BaseWindow, EscClosesAWindowWithNothingToLose)
{
    BaseWindow lista;
    auto* layout = new QVBoxLayout(&lista);
    layout->addWidget(new QPushButton(QStringLiteral("Imprimir"), &lista));
    auto* campo = new QLineEdit(&lista);
    layout->addWidget(campo);
    campo->setEnabled(false);
    activate(lista);
    QTest::keyClick(&lista, Qt::Key_Escape);
    EXPECT_FALSE(lista.isVisible()) << "a disabled box holds nothing typed";

    ThreeEdits w;
    activate(w);
    QTest::keyClick(w.a, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible()) << "typing would be lost";
}

// A window opens on the control its code chose; else on its first field in Tab order (not on a page
// tab or a button before it); with every field disabled, on its first button.
TEST(BaseWindow, OpensOnItsFirstFieldUnlessItsCodeChoseAnother)
{
    struct Caso {
        const char* nome;
        bool escolhe;    // the code sets the focus on the third box
        bool desabilita; // every box disabled, as a register browsing
    };
    for (const Caso caso : {Caso {"first field", false, false}, Caso {"chosen", true, false}, Caso {"browsing", false, true}}) {
        SCOPED_TRACE(caso.nome);
        BaseWindow w;
        auto* layout = new QVBoxLayout(&w);
        auto* antes = new QPushButton(QStringLiteral("Filtro"), &w);
        layout->addWidget(antes);
        auto* paginas = new QTabWidget(&w);
        auto* pagina = new QWidget;
        auto* campos = new QVBoxLayout(pagina);
        QLineEdit* caixas[2] {new QLineEdit(pagina), new QLineEdit(pagina)};
        for (QLineEdit* c : caixas) {
            campos->addWidget(c);
            c->setEnabled(!caso.desabilita);
        }
        paginas->addTab(pagina, QStringLiteral("Ficha"));
        layout->addWidget(paginas);
        auto* terceira = new QLineEdit(&w);
        terceira->setEnabled(!caso.desabilita);
        layout->addWidget(terceira);
        QWidget::setTabOrder(antes, paginas);
        if (caso.escolhe)
            terceira->setFocus();
        activate(w);
        QWidget* esperado = caso.escolhe ? terceira : caso.desabilita ? static_cast<QWidget*>(antes) : caixas[0];
        EXPECT_EQ(QApplication::focusWidget(), esperado);
    }
}

// Tab and Shift+Tab leave a memo as any field; Ctrl+Tab types the tab.
TEST(BaseWindow, TabLeavesAMemoAndCtrlTabTypesATab)
{
    ThreeEdits w;
    auto* memo = new QPlainTextEdit(&w);
    w.layout()->addWidget(memo);
    QWidget::setTabOrder(w.a, memo);
    QWidget::setTabOrder(memo, w.b);
    activate(w);
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("ab"));
    QTest::keyClick(memo, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("ab\t"));
    QTest::keyClick(memo, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.b);
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w.a);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("ab\t"));
}

TEST(BaseWindow, ModalResultAndRefusedClose)
{
    ThreeEdits w;
    QTimer::singleShot(0, &w, [&] {
        w.refuseClose = true;
        w.setModalResult(ModalResult::Ok);
        EXPECT_TRUE(w.isVisible()) << "the close hook refused";
        EXPECT_EQ(w.modalResult(), ModalResult::None);
        w.refuseClose = false;
        w.setModalResult(ModalResult::Yes);
    });
    EXPECT_EQ(w.showModal(), ModalResult::Yes);
    EXPECT_EQ(w.shows, 1);
    EXPECT_EQ(w.closes, 2);
    EXPECT_FALSE(w.isVisible());

    QTimer::singleShot(0, &w, [&] { w.close(); });
    EXPECT_EQ(w.showModal(), ModalResult::Cancel) << "the close box gives Cancel";
}

TEST(BaseWindow, OpensAboveTheModalWindowTheUserIsIn)
{
    // The shared message windows belong to the main window; opened from a full-screen modal window
    // they must stand above that one, not under it.
    QWidget principal;
    principal.show();
    ThreeEdits mensagem;
    mensagem.setParent(&principal, mensagem.windowFlags());
    QDialog pdv(&principal);
    pdv.open();
    QWindow* acima = nullptr;
    QTimer::singleShot(0, &mensagem, [&] {
        acima = mensagem.windowHandle()->transientParent();
        mensagem.setModalResult(ModalResult::Ok);
    });
    EXPECT_EQ(mensagem.showModal(), ModalResult::Ok);
    EXPECT_EQ(acima, pdv.windowHandle());
    pdv.close();
}

TEST(BaseWindow, HeldAsAPlainDialogItShowsAsItsClass)
{
    // A window the registry hands out as a QDialog: exec() is its showModal().
    QWidget principal;
    principal.show();
    ThreeEdits mensagem;
    mensagem.setParent(&principal, mensagem.windowFlags());
    QDialog pdv(&principal);
    pdv.open();
    QDialog& dialogo = mensagem;
    QWindow* acima = nullptr;
    QTimer::singleShot(0, &mensagem, [&] {
        acima = mensagem.windowHandle()->transientParent();
        mensagem.setModalResult(ModalResult::Yes);
    });
    EXPECT_EQ(dialogo.exec(), static_cast<int>(ModalResult::Yes));
    EXPECT_EQ(acima, pdv.windowHandle());
    QTimer::singleShot(0, &mensagem, [&] { mensagem.close(); });
    EXPECT_EQ(dialogo.exec(), static_cast<int>(ModalResult::Cancel)) << "the close box gives Cancel";
    pdv.close();
}

TEST(BaseWindow, CloseRequestPostedWhileShowingTakesEffectAfterwards)
{
    ThreeEdits w;
    w.closeOnShow = true;
    w.show();
    EXPECT_TRUE(w.isVisible()) << "the rest of the show still runs";
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.closes, 1);
}

TEST(BaseWindow, ControlsComeInCreationOrderAndPagesComeToFront)
{
    BaseWindow w;
    auto* tabs = new QTabWidget(&w);
    auto* first = new QWidget;
    auto* second = new QWidget;
    tabs->addTab(first, QStringLiteral("Ficha"));
    tabs->addTab(second, QStringLiteral("Grade"));
    auto* onSecond = new QLineEdit(second);
    onSecond->setObjectName(QStringLiteral("onSecond"));
    auto* onFirst = new QLineEdit(first);
    onFirst->setObjectName(QStringLiteral("onFirst"));
    auto* late = new QLineEdit;       // built apart, placed afterwards
    late->setObjectName(QStringLiteral("late"));
    (new QVBoxLayout(first))->addWidget(late);
    setTag(onFirst, 1);

    QStringList names;
    for (QLineEdit* e : w.controlsOf<QLineEdit>())
        names.append(e->objectName());
    EXPECT_EQ(names, (QStringList{QStringLiteral("onSecond"), QStringLiteral("onFirst"), QStringLiteral("late")}));
    EXPECT_EQ(tag(onFirst), 1);
    EXPECT_EQ(tag(onSecond), 0);

    w.show();
    ASSERT_EQ(tabs->currentIndex(), 0);
    BaseWindow::bringToFront(onSecond);
    EXPECT_EQ(tabs->currentIndex(), 1);
}

// A window laid out for a large screen is cut to a small one, and one placed off its edge comes
// back; one that fits is left as it is.
TEST(FitToScreen, WindowsNeverLargerThanTheScreen)
{
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    struct Caso {
        const char* name;
        QSize size;
        QPoint at;
        bool fits;
    };
    const Caso casos[] = {
        {"larger both ways", room.size() + QSize(400, 300), room.topLeft(), false},
        {"taller only", QSize(300, room.height() + 120), room.topLeft(), false},
        {"off the bottom right", QSize(300, 200), room.bottomRight() - QPoint(50, 50), false},
        {"fits", QSize(300, 200), room.topLeft() + QPoint(10, 10), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.name);
        QWidget w;
        w.resize(c.size);
        w.move(c.at);
        fitToScreen(w);
        EXPECT_LE(w.width(), room.width());
        EXPECT_LE(w.height(), room.height());
        EXPECT_TRUE(room.contains(QRect(w.pos(), w.size()))) << w.x() << "," << w.y();
        if (c.fits) {
            EXPECT_EQ(w.size(), c.size);
            EXPECT_EQ(w.pos(), c.at);
        }
    }
    // A layout that asks a few pixels more than the screen has, with the frame: the window ends on
    // the screen all the same, shown.
    QWidget alta;
    auto* layout = new QVBoxLayout(&alta);
    auto* conteudo = new QWidget(&alta);
    conteudo->setMinimumSize(300, room.height() - 26);
    layout->addWidget(conteudo);
    alta.move(room.topLeft());
    alta.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&alta));
    fitToScreen(alta);
    EXPECT_LE(alta.height() + 32, room.height());
    EXPECT_TRUE(room.contains(QRect(alta.pos(), alta.size() + QSize(0, 32)))) << alta.y() << "+" << alta.height();
    // Sized narrower than its tool bar, a window grows to the bar before it is shown: its last button
    // was past its edge.
    QWidget estreita;
    auto* barra = new QHBoxLayout(&estreita);
    auto* botoes = new QWidget(&estreita);
    botoes->setMinimumSize(room.width() - 100, 40);
    barra->addWidget(botoes);
    estreita.resize(room.width() / 2, 300);
    fitToScreen(estreita);
    EXPECT_GE(estreita.width(), barra->minimumSize().width());
    EXPECT_EQ(estreita.height(), 300);
    // A dialog Qt centres over a window low on the screen ends above the screen's edge with its frame, and is
    // centred afresh when shown again.
    QWidget embaixo;
    embaixo.setGeometry(room.right() - 200, room.bottom() - 80, 160, 40);
    embaixo.show();
    QDialog dialogo(&embaixo);
    dialogo.resize(room.width() / 2, room.height() - 100);
    dialogo.show();
    fitWindow(dialogo);
    EXPECT_TRUE(room.contains(QRect(dialogo.pos(), dialogo.size() + QSize(8, 32))))
        << dialogo.x() << "," << dialogo.y() << " " << dialogo.width() << "×" << dialogo.height();
    EXPECT_FALSE(dialogo.testAttribute(Qt::WA_Moved));
}

// A window narrower than its title is widened until the bar shows it whole, a fixed one staying fixed; one wide
// enough, or without a title, keeps its width; none grows past its screen.
TEST(FitToScreen, WindowsAtLeastAsWideAsTheirTitle)
{
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    struct Caso {
        const char* name;
        QString title;
        int width;
        bool fixed;
        bool widened;
    };
    const Caso casos[] = {
        {"short window, long title", QStringLiteral("Transmite Nfse"), 120, false, true},
        {"fixed width", QStringLiteral("Cadastro de Técnicos e Mecânicos"), 150, true, true},
        {"wide enough", QStringLiteral("Nfse"), 600, false, false},
        {"no title", QString(), 150, false, false},
        {"title longer than the screen", QString(400, QLatin1Char('M')), 200, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.name);
        QDialog w;
        auto* layout = new QVBoxLayout(&w);
        layout->addWidget(new QPushButton(QStringLiteral("Ok"), &w));
        w.setWindowTitle(c.title);
        w.move(room.topLeft());
        if (c.fixed)
            w.setFixedSize(c.width, 90);
        else
            w.resize(c.width, 90);
        fitWindow(w);
        EXPECT_LE(w.width(), room.width());
        if (!c.widened)
            EXPECT_EQ(w.width(), c.width);
        else
            EXPECT_EQ(w.width(), std::min(titleBarWidth(w), room.width() - 8));
        EXPECT_GT(titleBarWidth(w), QFontMetrics(w.font()).horizontalAdvance(c.title));
        if (c.fixed)
            EXPECT_EQ(w.minimumWidth(), w.maximumWidth());
    }
}

TEST(Controls, ExitHandlersRunWhenTheFocusMovesOnButNotWhenTheFieldIsDestroyed)
{
    // The field is destroyed with the focus in it: on its own, or with the form it sits on
    // (a form on a page of the main window).
    for (const bool withForm : {false, true}) {
        SCOPED_TRACE(withForm ? "form destroyed" : "field destroyed");
        BaseWindow window;
        auto* form = new QWidget(&window);
        auto* layout = new QVBoxLayout(form);
        auto* cep = new Edit(form);
        auto* other = new QLineEdit(form);
        layout->addWidget(cep);
        layout->addWidget(other);
        (new QVBoxLayout(&window))->addWidget(form);
        cep->setEditMask(QStringLiteral("99999-999;0;_"));
        QStringList seen;
        onExit(cep, [&] { seen.append(cep->value()); });
        activate(window);

        cep->setFocus();
        cep->setValue(QStringLiteral("01310100"));
        other->setFocus();
        EXPECT_EQ(seen, QStringList{QStringLiteral("01310100")});

        cep->setFocus();
        ASSERT_TRUE(cep->hasFocus());
        if (withForm)
            delete form;
        else
            delete cep;
        EXPECT_EQ(seen, QStringList{QStringLiteral("01310100")}) << "no exit while being destroyed";
    }
}
