// Data-aware controls over an in-memory dataset: what they show, what they write, when they edit.
#include "platform/db/MemDataset.h"
#include "platform/ui/BaseWindow.h"
#include "platform/ui/ColorText.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbCheckBox.h"
#include "platform/ui/DbColorBox.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbDateEdit.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DbMemo.h"
#include "platform/ui/DbRadioGroup.h"
#include "platform/ui/UiError.h"
#include "platform/ui/UnhandledError.h"

#include <QAbstractButton>
#include <algorithm>
#include <QApplication>
#include <QCalendarWidget>
#include <QFormLayout>
#include <QShowEvent>
#include <QSignalSpy>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace kiv::platform::ui;
using kiv::platform::Decimal;
using kiv::platform::db::DatasetState;
using kiv::platform::db::FieldType;
using kiv::platform::db::MemDataset;

namespace {

// Shows the window and waits until it is the active one, because a widget gets the keyboard focus
// only inside an active window and the focus steps of these tests depend on that. The ASSERT
// returns from this helper alone: when activation fails the test is marked failed, but its next
// lines still run.
void activate(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// A window with the editor under test and a second editor to move the focus to.
struct EditFixture {
    // Binds both editors to one dataset that holds a single posted record with null fields. The
    // record is therefore being browsed when a test starts, and an Edit state seen later comes
    // from the test's own steps.
    explicit EditFixture(FieldType type, int size)
    {
        ds.addField("f", type, size);
        ds.addField("outro", FieldType::String, 10);
        ds.createDataset();
        ds.append();
        ds.post();
        source.setDataset(&ds);
        auto* layout = new QVBoxLayout(&window);
        edit = new DbEdit(&window);
        other = new DbEdit(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        edit->setDataSource(&source);
        edit->setDataField("f");
        other->setDataSource(&source);
        other->setDataField("outro");
    }

    // The order of these members matters. They are destroyed from the last to the first, so the
    // window goes first and takes its child editors with it while the data source and the dataset
    // they are bound to still exist.
    MemDataset ds;
    DataSource source;
    BaseWindow window;
    // Both editors are children of the window, which deletes them; the pointers here own nothing.
    DbEdit* edit = nullptr;
    DbEdit* other = nullptr;
};

// One case of the table test: what is set on the field, what is typed, and what must be shown and
// stored afterwards. Exactly one of stored and storedNumber is set in each row, and a non-null
// storedNumber selects the comparison by value.
struct FormatRow {
    const char* name;
    FieldType type;
    int size;
    // Three parts split by semicolons: the mask, then 1 to store the literals or 0 to store only
    // what was typed, then the character shown in blank places. Typing 31122024 under a mask with
    // 1 stores 31/12/2024, while a phone mask with 0 stores the bare digits.
    const char* editMask;
    const char* displayFormat;
    const char* typed;
    // Backspaces sent after the typing. One key and one backspace give an editor that was touched
    // and then emptied, which is not the same case as one never typed into.
    int backspaces;
    const char* shown;        // after leaving the editor
    const char* stored;       // text fields: the stored text
    const char* storedNumber; // decimal fields: the stored value
};

// An emptied mask stores different things by its middle part: with 0 the field gets an empty text,
// with 1 it gets the literals with spaces in the blank places, as in "  /  /    ". In the row with
// letters, the a of 12a3 takes up no place, so 1, 2 and 3 fill the first group and the box shows
// 123.___.___-__.
const FormatRow kFormatRows[] = {
    {"phone mask stores digits", FieldType::String, 14, "(99)9999-9999;0;_", "", "1133334444", 0, "(11)3333-4444", "1133334444", nullptr},
    {"mobile mask", FieldType::String, 14, "(99)99999-9999;0;_", "", "11987654321", 0, "(11)98765-4321", "11987654321", nullptr},
    {"cpf mask", FieldType::String, 14, "!999.999.999-99;0;_", "", "12345678909", 0, "123.456.789-09", "12345678909", nullptr},
    {"date mask keeps literals", FieldType::String, 10, "!99/99/9999;1;_", "", "31122024", 0, "31/12/2024", "31/12/2024", nullptr},
    {"emptied mask stores nothing", FieldType::String, 14, "(99)99999-9999;0;_", "", "1", 1, "(__)_____-____", "", nullptr},
    {"partly typed phone", FieldType::String, 14, "(99)99999-9999;0;_", "", "119", 0, "(11)9____-____", "119", nullptr},
    {"letters refused by the mask", FieldType::String, 14, "!999.999.999-99;0;_", "", "12a3", 0, "123.___.___-__", "123", nullptr},
    {"emptied date keeps its literals", FieldType::String, 10, "!99/99/9999;1;_", "", "3", 1, "__/__/____", "  /  /    ", nullptr},
    {"cep mask", FieldType::String, 9, "99999-999;0;_", "", "01310100", 0, "01310-100", "01310100", nullptr},
    {"upper-case mask", FieldType::String, 8, ">LLL-0000;1;_", "", "abc1234", 0, "ABC-1234", "ABC-1234", nullptr},
    {"money format", FieldType::Decimal, 2, "", "R$ #,##0.00", "1234,5", 0, "R$ 1.234,50", nullptr, "1234.5"},
    {"thousands typed", FieldType::Decimal, 2, "", "#,##0.00", "1.234,56", 0, "1.234,56", nullptr, "1234.56"},
    {"percent format", FieldType::Decimal, 2, "", "##0.00 %", "12,5", 0, "12,50 %", nullptr, "12.5"},
    {"plain text", FieldType::String, 40, "", "", "RUA DAS FLORES", 0, "RUA DAS FLORES", "RUA DAS FLORES", nullptr},
};

} // namespace

// Runs each row on a fresh fixture: format the field, type, leave the editor, compare the shown
// and the stored value, then post and compare what is shown again.
TEST(DbEdit, MaskAndNumberFormatTable)
{
    for (const FormatRow& row : kFormatRows) {
        SCOPED_TRACE(row.name);
        EditFixture fx(row.type, row.size);
        auto& f = fx.ds.fieldByName("f");
        f.setEditMask(QString::fromUtf8(row.editMask));
        f.setDisplayFormat(QString::fromUtf8(row.displayFormat));
        // The fixture bound the editor before the field had its mask and format, so the editor
        // reads the field again before any key is sent.
        fx.edit->reload();
        activate(fx.window);

        fx.edit->setFocus();
        QTest::keyClicks(fx.edit, QString::fromUtf8(row.typed));
        for (int i = 0; i < row.backspaces; ++i)
            QTest::keyClick(fx.edit, Qt::Key_Backspace);
        EXPECT_EQ(fx.ds.state(), DatasetState::Edit) << "typing puts the dataset into edit state";
        // Leaving is what writes the typed text to the field and switches the editor to the
        // display format, so the comparisons come after this step. For the money row, 1234,5 turns
        // into R$ 1.234,50 here.
        fx.other->setFocus();

        // What the box shows is compared, unfilled places included: 119 under the mobile mask must
        // read (11)9____-____ although just three digits are stored.
        EXPECT_EQ(fx.edit->displayText(), QString::fromUtf8(row.shown));
        if (row.storedNumber)
            EXPECT_EQ(f.asDecimal(), Decimal::parse(QString::fromUtf8(row.storedNumber)));
        else
            EXPECT_EQ(f.asString(), QString::fromUtf8(row.stored));
        // Posting makes the editors show the record again, so this second look finds a stored
        // value that would not format back to the same text.
        fx.ds.post();
        EXPECT_EQ(fx.edit->displayText(), QString::fromUtf8(row.shown)) << "shown the same once posted";
    }
}

// A click anywhere on an empty (or part-filled) mask, the right end included, and the digits
// typed next land from the first blank place on, none dropped.
TEST(DbEdit, ClickPastTheTypedPartKeepsEveryDigit)
{
    struct Caso {
        const char* name;
        const char* mask;
        // With 013 stored, the CEP mask opens as 013__-___. The typed 10100 then fills the two
        // places before the dash and the three after it, which gives 01310100.
        const char* before; // stored value before the click
        const char* typed;
        const char* stored;
    };
    const Caso casos[] = {
        {"cpf", "!999.999.999-99;0;_", "", "52998224725", "52998224725"},
        {"cnpj", "!99.999.999/9999-99;0;_", "", "11222333000181", "11222333000181"},
        {"cep", "99999-999;0;_", "", "01310100", "01310100"},
        {"phone", "(99)9999-9999;0;_", "", "1133334444", "1133334444"},
        {"ncm", "9999.99.99;0;_", "", "84713012", "84713012"},
        {"part-filled cep", "99999-999;0;_", "013", "10100", "01310100"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.name);
        EditFixture fx(FieldType::String, 20);
        auto& f = fx.ds.fieldByName("f");
        f.setEditMask(QString::fromUtf8(c.mask));
        // The starting value goes in through an edit and a post, so the click meets a browsed
        // record just as it would for a user.
        fx.ds.edit();
        f.setAsString(QString::fromUtf8(c.before));
        fx.ds.post();
        fx.edit->reload();
        activate(fx.window);
        // The first editor may already have the focus once the window is active. Moving it to the
        // other one makes sure that the click itself is what enters the masked editor.
        fx.other->setFocus();
        // Three pixels in from the right edge at half height lies at the far end of the box, where
        // a plain line edit would put the cursor at the end of the mask rather than on its first
        // blank place.
        QTest::mouseClick(fx.edit, Qt::LeftButton, Qt::NoModifier, QPoint(fx.edit->width() - 3, fx.edit->height() / 2));
        ASSERT_TRUE(fx.edit->hasFocus());
        QTest::keyClicks(fx.edit, QString::fromUtf8(c.typed));
        fx.other->setFocus();
        EXPECT_EQ(f.asString(), QString::fromUtf8(c.stored));
    }
}

// The stages below share one fixture and build on each other. NOVO, posted in the first stage,
// stays the stored value until the end, and the later stages finish with a cancel so that the next
// one starts from it on a browsed record.
TEST(DbEdit, PostTakesThePendingTextAndCancelShowsTheStoredValue)
{
    EditFixture fx(FieldType::String, 40);
    fx.ds.edit();
    fx.ds.fieldByName("f").setAsString("ANTIGO");
    fx.ds.post();
    activate(fx.window);
    EXPECT_EQ(fx.edit->text(), QStringLiteral("ANTIGO"));
    // No length is set on the editor in this test; the 40 comes from the size of the field it is
    // bound to.
    EXPECT_EQ(fx.edit->maxLength(), 40) << "as long as the field";

    fx.edit->setFocus();
    fx.edit->selectAll();
    QTest::keyClicks(fx.edit, QStringLiteral("NOVO"));
    fx.ds.post();    // the focus never left the editor
    EXPECT_EQ(fx.ds.fieldByName("f").asString(), QStringLiteral("NOVO"));

    // The post above left the record browsed, so these keys start a new edit. The cancel must drop
    // both that edit and the text still pending in the editor, otherwise DESCARTADO would stay on
    // screen.
    fx.edit->selectAll();
    QTest::keyClicks(fx.edit, QStringLiteral("DESCARTADO"));
    fx.ds.cancel();
    EXPECT_EQ(fx.edit->text(), QStringLiteral("NOVO"));

    // A text the field refuses stays in the editor, and the error goes to the program's handler.
    QString reported;
    // An error raised while the focus moves has no caller that could catch it, so it arrives here
    // instead of being thrown out of setFocus.
    setUnhandledErrorHandler([&](QObject*, const std::exception& e) { reported = QString::fromUtf8(e.what()); });
    // While the handler runs, the field already reads as the new text, which is how it can be
    // compared with RECUSADO. Throwing refuses the write, and the field is back at NOVO
    // afterwards.
    fx.ds.fieldByName("f").onValidate = [](kiv::platform::db::Field& field) {
        if (field.asString() == QLatin1String("RECUSADO"))
            throw UiError(QStringLiteral("Valor inválido"));
    };
    fx.edit->selectAll();
    QTest::keyClicks(fx.edit, QStringLiteral("RECUSADO"));
    fx.other->setFocus();
    EXPECT_EQ(reported, QStringLiteral("Valor inválido"));
    EXPECT_EQ(fx.edit->text(), QStringLiteral("RECUSADO"));
    EXPECT_EQ(fx.ds.fieldByName("f").asString(), QStringLiteral("NOVO"));
    EXPECT_TRUE(fx.other->hasFocus()) << "leaving is not held back";
    // Saved from elsewhere with the refused text still pending: the refusal takes the focus to that text.
    EXPECT_THROW(fx.ds.post(), UiError);
    // Here the same refusal is thrown to the caller of post, and the editor takes the focus with
    // its whole text selected, so that the next key replaces the refused text.
    EXPECT_TRUE(fx.edit->hasFocus());
    EXPECT_EQ(fx.edit->selectedText(), QStringLiteral("RECUSADO"));
    // The handler writes to a local variable of this test by reference, so it is taken out again
    // before that variable goes out of scope.
    setUnhandledErrorHandler({});
    fx.ds.fieldByName("f").onValidate = nullptr;
    // The refused text is dropped before the focus moves on. Without the cancel it would still be
    // pending, and leaving the editor would write it, now that the validation is gone.
    fx.ds.cancel();
    fx.other->setFocus();

    // A value typed to the end of a box too narrow for it shows its start once the box is left.
    fx.edit->setFixedWidth(60);
    fx.edit->setFocus();
    fx.edit->selectAll();
    QTest::keyClicks(fx.edit, QStringLiteral("UM TEXTO BEM MAIS LONGO QUE A CAIXA"));
    // The cursor is shown to be away from the start first, so that the 0 checked below can only
    // come from leaving the box.
    EXPECT_GT(fx.edit->cursorPosition(), 0);
    fx.other->setFocus();
    EXPECT_EQ(fx.edit->cursorPosition(), 0);
    fx.ds.cancel();
    // setFixedWidth sets both the minimum and the maximum width, so both are given back.
    fx.edit->setMinimumWidth(0);
    fx.edit->setMaximumWidth(QWIDGETSIZE_MAX);

    // Leaving handlers see the text already written; entering handlers run on the way in.
    QString seenOnExit;
    int entered = 0;
    // The handler reads the field and not the editor, which proves the order on leaving: the text
    // is written first and the exit handler runs after that.
    onExit(fx.edit, [&] { seenOnExit = fx.ds.fieldByName("f").asString(); });
    onEnter(fx.edit, [&] { ++entered; });
    fx.edit->setFocus();
    EXPECT_EQ(entered, 1);
    fx.edit->selectAll();
    QTest::keyClicks(fx.edit, QStringLiteral("SAIDA"));
    fx.other->setFocus();
    EXPECT_EQ(seenOnExit, QStringLiteral("SAIDA"));
    fx.ds.cancel();

    // Without auto edit, a browsing dataset refuses the keys.
    fx.source.setAutoEdit(false);
    QTest::keyClicks(fx.edit, QStringLiteral("X"));
    EXPECT_EQ(fx.edit->text(), QStringLiteral("NOVO"));
    EXPECT_EQ(fx.ds.state(), DatasetState::Browse);
}

// What a user types into a number field is read the one way the shop writes numbers, in an
// editor and in a grid cell alike; the program's own writes with a decimal point are not.
TEST(DbEdit, TypedNumbersAreReadInTheShopsFormat)
{
    struct Caso {
        const char* name;
        FieldType type;
        const char* typed;
        const char* stored;   // nullptr: refused, the stored value stays 7
        const char* message;  // part of the refusal
    };
    const Caso casos[] = {
        {"comma decimal", FieldType::Decimal, "10,50", "10.5", nullptr},
        {"keypad point decimal", FieldType::Decimal, "10.50", "10.5", nullptr},
        {"point groups thousands", FieldType::Decimal, "1.234", "1234", nullptr},
        {"thousands and decimals", FieldType::Decimal, "1.234.567,89", "1234567.89", nullptr},
        {"negative", FieldType::Decimal, "-5,25", "-5.25", nullptr},
        {"exponent", FieldType::Decimal, "1e3", nullptr, "\"1e3\" não é um número"},
        {"letters", FieldType::Decimal, "dez", nullptr, "\"dez\" não é um número"},
        {"currency sign", FieldType::Decimal, "R$ 5", nullptr, "não é um número"},
        {"two commas", FieldType::Decimal, "1,2,3", nullptr, "não é um número"},
        {"badly grouped", FieldType::Decimal, "1.23.4", nullptr, "não é um número"},
        {"float column", FieldType::Float, "1.234,5", "1234.5", nullptr},
        {"float exponent", FieldType::Float, "2E2", nullptr, "não é um número"},
        {"integer thousands", FieldType::Integer, "1.234", "1234", nullptr},
        {"integer with a fraction", FieldType::Integer, "10,5", nullptr, "só números inteiros"},
        {"integer exponent", FieldType::LargeInt, "1e3", nullptr, "não é um número"},
        {"integer too big", FieldType::Integer, "3.000.000.000", nullptr, "só números inteiros"},
    };
    QString reported;
    setUnhandledErrorHandler([&](QObject*, const std::exception& e) { reported = QString::fromUtf8(e.what()); });
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.name);
        // Judges one attempt by what reached the error handler and what the field holds. The
        // comparison goes through asDecimal for the integer and float fields as well, so one
        // expected text serves them all. The caller has to clear reported before each attempt, or
        // an earlier refusal would be counted again.
        const auto expect = [&](kiv::platform::db::Field& f, const char* via) {
            SCOPED_TRACE(via);
            if (c.stored) {
                EXPECT_TRUE(reported.isEmpty()) << reported.toStdString();
                EXPECT_EQ(f.asDecimal(), Decimal::parse(QString::fromUtf8(c.stored)));
            } else {
                EXPECT_TRUE(reported.startsWith(QStringLiteral("O campo Valor"))) << reported.toStdString();
                EXPECT_TRUE(reported.contains(QString::fromUtf8(c.message))) << reported.toStdString();
                EXPECT_EQ(f.asDecimal(), Decimal(7)) << "nothing written";
            }
        };

        EditFixture fx(c.type, c.type == FieldType::Decimal ? 2 : 0);
        auto& f = fx.ds.fieldByName("f");
        // The refusal names the field by this label, which is why the messages are expected to
        // start with "O campo Valor".
        f.setDisplayLabel(QStringLiteral("Valor"));
        fx.ds.edit();
        // The 7 is the value a refused text must leave in place. None of the rows stores 7, so it
        // cannot be mistaken for a successful write.
        f.setAsInteger(7);
        fx.ds.post();
        fx.edit->reload();
        activate(fx.window);
        reported.clear();
        fx.edit->setFocus();
        fx.edit->selectAll();
        // inputRejected is the signal a Qt line edit sends when it does not accept a key, so
        // counting it shows a refusal made before the editor is left.
        QSignalSpy refused(fx.edit, &QLineEdit::inputRejected);
        QTest::keyClicks(fx.edit, QString::fromUtf8(c.typed));
        fx.other->setFocus();
        // A letter is refused as it is typed (and said, RefusedInput); the rest is read on leaving.
        const QString typed = QString::fromUtf8(c.typed);
        // Once its letter is refused, 1e3 is left in the editor as 13, which is no longer the text
        // of the row, so the written value is not compared here. The grid step below passes the
        // whole text at once and does check the refusal message of these rows.
        if (std::any_of(typed.begin(), typed.end(), [](QChar ch) { return ch.isLetter(); }))
            EXPECT_GT(refused.count(), 0) << "the letter is refused at the key";
        else
            expect(f, "editor");
        fx.ds.cancel();

        // The same text typed into a grid cell of a row that is not the current one.
        fx.ds.append();
        fx.ds.fieldByName("outro").setAsString("SEGUNDA");
        fx.ds.post();
        DbGrid grid;
        grid.setDataSource(&fx.source);
        grid.setReadOnly(false);
        const QModelIndex cell = grid.model()->index(0, 0);
        EXPECT_EQ(cell.data(Qt::EditRole).toString(), QStringLiteral("7")) << "the cell's own text reads back";
        reported.clear();
        grid.model()->setData(cell, QString::fromUtf8(c.typed), Qt::EditRole);
        // A field reads the current record, so the dataset is put on the first one before the
        // lambda compares the value.
        fx.ds.first();
        expect(f, "grid");
        fx.ds.cancel();
    }
    setUnhandledErrorHandler({});

    // The program's own writes keep the decimal point of its arithmetic and files.
    MemDataset ds;
    // Four decimals, so that 1234.5678 and 1.234 are held without rounding.
    ds.addField("v", FieldType::Decimal, 4);
    ds.createDataset();
    ds.append();
    // The same text means different numbers by the way it arrives: 1.234 set by the program is one
    // and a bit, while typed by a user it is 1234. A comma is accepted on this path too, as 12,5
    // shows.
    for (auto [texto, valor] : {std::pair{"1.234", "1.234"}, std::pair{"10.50", "10.5"}, std::pair{"1234.5678", "1234.5678"},
                                std::pair{"-0.5", "-0.5"}, std::pair{"12,5", "12.5"}}) {
        ds.fieldByName("v").setAsString(QString::fromUtf8(texto));
        EXPECT_EQ(ds.fieldByName("v").asDecimal(), Decimal::parse(QString::fromUtf8(valor))) << texto;
    }
    ds.cancel();

    // A decimal cell of another row is offered with the shop's comma, never a point the reader
    // would take for thousands.
    ds.append();
    ds.fieldByName("v").setAsString("1.234");
    ds.post();
    // A second, empty record becomes the current one, so that the first is read as another row of
    // the grid. The assertion on recNo below guards this setup.
    ds.append();
    ds.post();
    DataSource source;
    source.setDataset(&ds);
    DbGrid grid;
    grid.setDataSource(&source);
    grid.setReadOnly(false);
    const QModelIndex first = grid.model()->index(0, 0);
    ASSERT_NE(ds.recNo(), 1);
    EXPECT_EQ(first.data(Qt::EditRole).toString(), QStringLiteral("1,234"));
    // The cell's text is written back unchanged, as happens when a cell is opened and closed.
    // Offered as 1,234 it reads back as 1.234; offered with a point it would come back as 1234.
    ASSERT_TRUE(grid.model()->setData(first, first.data(Qt::EditRole), Qt::EditRole));
    ds.first();
    EXPECT_EQ(ds.fieldByName("v").asDecimal(), Decimal::parse(QStringLiteral("1.234"))) << "unchanged by editing";
}

TEST(DataControls, CheckBoxWritesItsCheckedAndUncheckedTexts)
{
    MemDataset ds;
    ds.addField("ativo", FieldType::String, 3);
    ds.createDataset();
    // The element type is spelled out because a braced list that mixes string literals with
    // nullptr gives the compiler no single type to deduce.
    for (const char* v : std::initializer_list<const char*>{"NAO", "sim", nullptr}) {
        ds.append();
        if (v)
            ds.fieldByName("ativo").setAsString(QString::fromUtf8(v));
        ds.post();
    }
    ds.first();
    DataSource source;
    source.setDataset(&ds);
    DbCheckBox box(QStringLiteral("Ativo"));
    box.setDataSource(&source);
    box.setDataField("ativo");

    EXPECT_FALSE(box.isChecked());
    // No texts are set on the box, so the SIM and NAO it writes are its own defaults. The click
    // also has to bring the browsed record into edit, and the second click below writes NAO rather
    // than clearing the field.
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(4, box.height() / 2));
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    EXPECT_EQ(ds.fieldByName("ativo").asString(), QStringLiteral("SIM"));
    box.click();
    EXPECT_EQ(ds.fieldByName("ativo").asString(), QStringLiteral("NAO"));
    ds.post();

    ds.next();
    EXPECT_TRUE(box.isChecked()) << "checked texts compare without case";
    ds.next();
    EXPECT_FALSE(box.isChecked()) << "no value reads as unchecked";

    // The dataset stands on the record without a value. A refused click must leave the field null,
    // since writing NAO would look the same in the box but change the record.
    source.setAutoEdit(false);
    box.click();
    EXPECT_FALSE(box.isChecked()) << "a browsing dataset without auto edit keeps its value";
    EXPECT_TRUE(ds.fieldByName("ativo").isNull());
}

TEST(DataControls, ComboBoxAndLookupComboBoxFollowAndWriteTheRecord)
{
    MemDataset segmentos;
    segmentos.addField("codigo", FieldType::Integer);
    segmentos.addField("descricao", FieldType::String, 30);
    segmentos.createDataset();
    for (auto [codigo, descricao] : {std::pair{1, "ATACADO"}, std::pair{2, "VAREJO"}, std::pair{3, "SERVICOS"}}) {
        segmentos.append();
        segmentos.fieldByName("codigo").setAsInteger(codigo);
        segmentos.fieldByName("descricao").setAsString(QString::fromUtf8(descricao));
        segmentos.post();
    }
    // The list starts on its first row, ATACADO, so finding it on code 3 later shows that the
    // choice made in the box moved it.
    segmentos.first();

    MemDataset clientes;
    clientes.addField("tipo_cliente", FieldType::String, 9);
    clientes.addField("segmento", FieldType::Integer);
    clientes.createDataset();
    clientes.append();
    clientes.fieldByName("tipo_cliente").setAsString("JURIDICA");
    clientes.fieldByName("segmento").setAsInteger(2);
    clientes.post();
    // The second record holds a text missing from the fixed list and no segment at all, the two
    // ways for a box to have nothing to select.
    clientes.append();
    clientes.fieldByName("tipo_cliente").setAsString("OUTRO");
    clientes.post();
    clientes.first();

    DataSource dsClientes;
    dsClientes.setDataset(&clientes);
    DataSource dsSegmentos;
    dsSegmentos.setDataset(&segmentos);

    DbComboBox tipo;
    tipo.addItems({QStringLiteral("FISICA"), QStringLiteral("JURIDICA")});
    tipo.setDataSource(&dsClientes);
    tipo.setDataField("tipo_cliente");
    int changes = 0;
    // Set after the binding, so the count starts from the user's own choices.
    tipo.onChange = [&] { ++changes; };

    DbLookupComboBox segmento;
    segmento.setListSource(&dsSegmentos);
    segmento.setKeyField("codigo");
    segmento.setListField("descricao");
    segmento.setDataSource(&dsClientes);
    segmento.setDataField("segmento");

    EXPECT_EQ(tipo.currentText(), QStringLiteral("JURIDICA"));
    EXPECT_EQ(segmento.currentText(), QStringLiteral("VAREJO"));
    EXPECT_EQ(segmento.keyValue().toInt(), 2);

    // The keys move one item from the stored value: up from JURIDICA to FISICA, and down from
    // VAREJO with code 2 to SERVICOS with code 3. The fields change at once, before any post.
    QTest::keyClick(&tipo, Qt::Key_Up);
    EXPECT_EQ(clientes.fieldByName("tipo_cliente").asString(), QStringLiteral("FISICA"));
    EXPECT_EQ(changes, 1);
    QTest::keyClick(&segmento, Qt::Key_Down);
    EXPECT_EQ(clientes.fieldByName("segmento").asInteger(), 3);
    EXPECT_EQ(segmentos.fieldByName("codigo").asInteger(), 3) << "the list's current row follows the choice";
    clientes.post();

    clientes.next();
    EXPECT_EQ(tipo.currentText(), QString()) << "a value outside the list shows as no choice";
    // Without a matching row the look-up has no index, and its key is an invalid variant rather
    // than 0, so no choice can be told apart from a real code.
    EXPECT_EQ(segmento.currentIndex(), -1);
    EXPECT_FALSE(segmento.keyValue().isValid());

    // An editable box writes what was typed when the record is posted.
    tipo.setEditable(true);
    // While the box was a plain list it could not show OUTRO. Now that it has a text line, reading
    // the record again brings the stored text into it.
    tipo.reload();
    EXPECT_EQ(tipo.currentText(), QStringLiteral("OUTRO"));
    // The cursor goes to the end without a selection, so the S is added to OUTRO and does not
    // replace it.
    tipo.lineEdit()->end(false);
    QTest::keyClicks(&tipo, QStringLiteral("S"));
    EXPECT_EQ(clientes.state(), DatasetState::Edit);
    clientes.post();
    EXPECT_EQ(clientes.fieldByName("tipo_cliente").asString(), QStringLiteral("OUTROS"));
    EXPECT_EQ(tipo.count(), 2) << "typed texts do not join the list";

    // Items with a value show their caption and store the value; a stored value shows its caption again.
    DbComboBox pessoa;
    // The second argument is the value to store and the first is what is shown. This box shares
    // its field with tipo, which holds the plain values.
    pessoa.addItem(QStringLiteral("Pessoa física"), QStringLiteral("FISICA"));
    pessoa.addItem(QStringLiteral("Pessoa jurídica"), QStringLiteral("JURIDICA"));
    pessoa.setDataSource(&dsClientes);
    pessoa.setDataField("tipo_cliente");
    // The first record was changed to FISICA and posted earlier in this test, so the caption shown
    // is the one for that value, and one step down reaches JURIDICA.
    clientes.first();
    EXPECT_EQ(pessoa.currentText(), QStringLiteral("Pessoa física"));
    QTest::keyClick(&pessoa, Qt::Key_Down);
    EXPECT_EQ(clientes.fieldByName("tipo_cliente").asString(), QStringLiteral("JURIDICA"));
    clientes.post();
    EXPECT_EQ(pessoa.currentText(), QStringLiteral("Pessoa jurídica"));

    // New choices appear when the list changes.
    segmentos.append();
    segmentos.fieldByName("codigo").setAsInteger(4);
    segmentos.fieldByName("descricao").setAsString("INDUSTRIA");
    segmentos.post();
    EXPECT_EQ(segmento.count(), 4);
}

// Leaving an editable box whose text is one of the items changes nothing: Qt reports that as a
// choice, which must not put a browsed record into edit.
// What a box shows is what the record holds: a padded fixed-width key is found, an empty value or one
// outside the list shows nothing, also right after the list is read again.
TEST(DataControls, ComboBoxesShowOnlyTheValueHeld)
{
    MemDataset csts;
    csts.addField("codigo", FieldType::String, 4);
    csts.addField("descricao", FieldType::String, 40);
    csts.createDataset();
    // The keys are padded to the four characters of their field, as a fixed-width column would
    // deliver them. The descriptions are built from the trimmed code, so the expected captions
    // carry no padding.
    for (const char* c : {"00  ", "102 ", "500 "}) {
        csts.append();
        csts.fieldByName("codigo").setAsString(QString::fromLatin1(c));
        csts.fieldByName("descricao").setAsString(QStringLiteral("CST ") + QString::fromLatin1(c).trimmed());
        csts.post();
    }
    MemDataset produtos;
    produtos.addField("cst", FieldType::String, 4);
    produtos.addField("st", FieldType::String, 7);
    produtos.createDataset();
    struct Caso {
        const char* cst;
        const char* st;
        const char* cstMostrado;
        const char* stMostrado;
    };
    // The padding may sit on either side of the comparison: 102 has to find the key "102 ", and
    // "NAO    " has to find the item NAO. The last two rows, null and a value outside the list,
    // must both show an empty box.
    const Caso casos[] = {
        {"102", "NAO    ", "CST 102", "NAO"},
        {"102 ", "SIMPLES", "CST 102", "SIMPLES"},
        {nullptr, nullptr, "", ""},
        {"999", "TALVEZ", "", ""},
    };
    for (const Caso& c : casos) {
        produtos.append();
        if (c.cst)
            produtos.fieldByName("cst").setAsString(QString::fromLatin1(c.cst));
        if (c.st)
            produtos.fieldByName("st").setAsString(QString::fromLatin1(c.st));
        produtos.post();
    }
    DataSource dsCsts;
    dsCsts.setDataset(&csts);
    DataSource dsProdutos;
    dsProdutos.setDataset(&produtos);
    DbLookupComboBox cst;
    cst.setListSource(&dsCsts);
    cst.setKeyField("codigo");
    cst.setListField("descricao");
    cst.setDataSource(&dsProdutos);
    cst.setDataField("cst");
    DbComboBox st;
    st.addItems({QStringLiteral("SIMPLES"), QStringLiteral("NORMAL"), QStringLiteral("NAO")});
    st.setDataSource(&dsProdutos);
    st.setDataField("st");

    produtos.first();
    for (const Caso& c : casos) {
        EXPECT_EQ(cst.currentText(), QString::fromLatin1(c.cstMostrado)) << (c.cst ? c.cst : "null");
        EXPECT_EQ(st.currentText(), QString::fromLatin1(c.stMostrado)) << (c.st ? c.st : "null");
        // Qt selects the first item when an empty list box is filled, so after a reload the
        // records with null or 999 would show CST 00 unless the box looked up the record's value
        // again.
        cst.reload();
        EXPECT_EQ(cst.currentText(), QString::fromLatin1(c.cstMostrado)) << "after the list is read again";
        produtos.next();
    }
    // A choice writes the key without the column's padding.
    produtos.last();
    QTest::keyClick(&cst, Qt::Key_Down);
    EXPECT_EQ(produtos.fieldByName("cst").asString(), QStringLiteral("00"));
}

TEST(DataControls, EditableComboBoxLeftUnchangedKeepsTheRecordBrowsed)
{
    MemDataset ds;
    ds.addField("cst", FieldType::String, 2);
    ds.addField("outro", FieldType::String, 10);
    ds.createDataset();
    ds.append();
    ds.fieldByName("cst").setAsString("04");
    ds.post();
    DataSource source;
    source.setDataset(&ds);

    BaseWindow window;
    auto* layout = new QVBoxLayout(&window);
    auto* cst = new DbComboBox(&window);
    cst->setEditable(true);
    // The stored 04 is one of the items and sits in the middle, so leaving the box can match it,
    // and the later step down has 06 to go to.
    cst->addItems({QStringLiteral("01"), QStringLiteral("04"), QStringLiteral("06")});
    cst->setDataSource(&source);
    cst->setDataField("cst");
    auto* other = new DbEdit(&window);
    other->setDataSource(&source);
    other->setDataField("outro");
    layout->addWidget(cst);
    layout->addWidget(other);
    int changes = 0;
    cst->onChange = [&] { ++changes; };
    activate(window);

    cst->setFocus();
    other->setFocus();
    // Pending events are run first, so that a choice reported late would be seen before the record
    // is declared untouched.
    QApplication::processEvents();
    EXPECT_EQ(ds.state(), DatasetState::Browse);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(cst->currentText(), QStringLiteral("04"));

    // A real choice from the list still edits and writes.
    cst->setFocus();
    QTest::keyClick(cst, Qt::Key_Down);
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    EXPECT_EQ(ds.fieldByName("cst").asString(), QStringLiteral("06"));
    EXPECT_EQ(changes, 1);
}

// Takes the three controls through reading a full record, changing it and posting it. The date is
// left empty at the end of its part, and the last check relies on that.
TEST(DataControls, DateRadioGroupAndMemo)
{
    MemDataset ds;
    ds.addField("data_nascimento", FieldType::Date);
    ds.addField("sexo", FieldType::String, 1);
    ds.addField("observacao", FieldType::Memo);
    ds.createDataset();
    ds.append();
    ds.fieldByName("data_nascimento").setAsDate(QDate(1980, 5, 17));
    ds.fieldByName("sexo").setAsString("F");
    ds.fieldByName("observacao").setAsString("linha 1\nlinha 2");
    ds.post();
    DataSource source;
    source.setDataset(&ds);

    DbDateEdit date;
    date.setDataSource(&source);
    date.setDataField("data_nascimento");
    DbRadioGroup sexo(QStringLiteral("Sexo"));
    // Captions and values are matched by position: the stored F is the second value, so index 1,
    // Feminino, is marked.
    sexo.setItems({QStringLiteral("Masculino"), QStringLiteral("Feminino")});
    sexo.setValues({QStringLiteral("M"), QStringLiteral("F")});
    sexo.setDataSource(&source);
    sexo.setDataField("sexo");
    DbMemo memo;
    memo.setDataSource(&source);
    memo.setDataField("observacao");

    EXPECT_EQ(date.value(), QDate(1980, 5, 17));
    EXPECT_EQ(sexo.itemIndex(), 1);
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("linha 1\nlinha 2"));

    date.setDate(QDate(1981, 6, 18));
    EXPECT_EQ(ds.fieldByName("data_nascimento").asDate(), QDate(1981, 6, 18));
    // Delete stores null at once, with no post and no change of focus needed.
    QTest::keyClick(&date, Qt::Key_Delete);
    EXPECT_TRUE(ds.fieldByName("data_nascimento").isNull());
    EXPECT_TRUE(date.isEmpty());

    // The empty date's calendar opens on today's month and chooses nothing by itself.
    QCalendarWidget* calendario = date.calendarWidget();
    // The show event is sent by hand, so the calendar prepares itself without its popup being
    // opened. Nothing may be picked in doing so, or just looking at the calendar would fill in an
    // empty date.
    QShowEvent aparece;
    QApplication::sendEvent(calendario, &aparece);
    const QDate hoje = QDate::currentDate();
    // Year and month are joined into one number, so that June 2024 is 202406 and a single
    // comparison covers both.
    EXPECT_EQ(calendario->yearShown() * 100 + calendario->monthShown(), hoje.year() * 100 + hoje.month());
    EXPECT_TRUE(ds.fieldByName("data_nascimento").isNull());
    EXPECT_TRUE(date.isEmpty());

    // A date typed into the empty box is taken as typed, with or without its separators.
    date.setFocus();
    // Both texts are read day first, so the third of them in each case, 2026, is the year and
    // 05/03 is the 5th of March. The field is compared without leaving the box.
    for (const char* digitado : {"05/03/2026", "05032026"}) {
        SCOPED_TRACE(digitado);
        QTest::keyClicks(&date, QString::fromLatin1(digitado));
        EXPECT_EQ(date.value(), QDate(2026, 3, 5));
        EXPECT_EQ(ds.fieldByName("data_nascimento").asDate(), QDate(2026, 3, 5));
        // The box is emptied again so that the second text also starts from nothing, and the
        // assertion stops the test if it did not, as the digits would then land in an existing
        // date.
        QTest::keyClick(&date, Qt::Key_Delete);
        ASSERT_TRUE(date.isEmpty());
    }

    sexo.findChildren<QAbstractButton*>().at(0)->click();
    EXPECT_EQ(ds.fieldByName("sexo").asString(), QStringLiteral("M"));
    EXPECT_EQ(sexo.itemIndex(), 0);

    // The cursor is at the start of a freshly loaded memo, so it is moved to the end before the
    // mark is typed. The memo never loses the focus here; the post itself has to collect the text.
    memo.moveCursor(QTextCursor::End);
    QTest::keyClicks(&memo, QStringLiteral("!"));
    ds.post();
    EXPECT_EQ(ds.fieldByName("observacao").asString(), QStringLiteral("linha 1\nlinha 2!"));
    EXPECT_TRUE(date.isEmpty()) << "the emptied date was stored";
}

// The stages run on one grid and depend on their order: after the title click the rows are ANA,
// BRUNO, CARLOS, and the row numbers used further down count on that sorting.
TEST(DbGrid, FollowsTheDatasetAndRaisesItsEvents)
{
    MemDataset ds;
    ds.addField("codigo", FieldType::Integer);
    ds.addField("nome", FieldType::String, 40).setDisplayLabel("Nome");
    ds.createDataset();
    for (auto [codigo, nome] : {std::pair{1, "CARLOS"}, std::pair{2, "ANA"}, std::pair{3, "BRUNO"}}) {
        ds.append();
        ds.fieldByName("codigo").setAsInteger(codigo);
        ds.fieldByName("nome").setAsString(QString::fromUtf8(nome));
        ds.post();
    }
    ds.first();
    DataSource source;
    source.setDataset(&ds);
    DbGrid grid;
    grid.resize(400, 200);
    grid.setDataSource(&source);

    ASSERT_EQ(grid.model()->rowCount(), 3);
    ASSERT_EQ(grid.model()->columnCount(), 2) << "every visible field without declared columns";
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    EXPECT_EQ(grid.model()->index(1, 1).data().toString(), QStringLiteral("ANA"));

    // Grid rows count from 0 and records from 1, so row 2 is record 3.
    grid.setCurrentIndex(grid.model()->index(2, 1));
    EXPECT_EQ(ds.recNo(), 3) << "choosing a row moves the dataset";
    ds.first();
    EXPECT_EQ(grid.currentIndex().row(), 0) << "moving the dataset moves the grid";

    int titleClicked = -1;
    // The sorting is done by this handler and not by the grid, which reports the clicked column
    // and then reads the rows again when the dataset's order changes.
    grid.onTitleClick = [&](int column) {
        titleClicked = column;
        ds.setIndexFieldNames(grid.columns()[column].fieldName);
        ds.first();
    };
    grid.show();
    QHeaderView* header = grid.horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    EXPECT_EQ(titleClicked, 1);
    EXPECT_EQ(grid.model()->index(0, 1).data().toString(), QStringLiteral("ANA")) << "rows re-read after the sort";

    bool f9 = false;
    // Notes whether the key was F9 and returns the same answer to the grid.
    grid.onKeyDown = [&](QKeyEvent& e) { return f9 = e.key() == Qt::Key_F9; };
    QTest::keyClick(&grid, Qt::Key_F9);
    EXPECT_TRUE(f9);

    int doubleClicks = 0;
    grid.onDblClick = [&] { ++doubleClicks; };
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(1, 0)).center());
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(ds.recNo(), 2);

    QStringList drawn;
    // The handler gets each cell before it is painted and may change how it looks. The text is
    // recorded just for the name column, while the yellow background is given to every cell.
    grid.onDrawCell = [&](DbGrid::DrawCell& cell) {
        if (cell.field && cell.field->fieldName() == QLatin1String("nome"))
            drawn.append(cell.text);
        cell.option.backgroundBrush = QColor(Qt::yellow);
    };
    // Replaces the columns taken from the fields by a single one, so the name is column 0 from
    // here on and its title is the one declared here, not the field's label.
    grid.setColumns({{QStringLiteral("nome"), QStringLiteral("Cliente"), 150, true}});
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Cliente"));
    // Grabbing the picture forces a paint, which is what calls the draw handler; drawn would have
    // nothing to check without it.
    const QImage picture = grid.grab().toImage();
    EXPECT_TRUE(drawn.contains(QStringLiteral("BRUNO")));
    // The cell's rectangle is measured from the viewport, while the picture covers the whole grid
    // with its header, so the point has to be mapped first. Two pixels in from the corner keeps it
    // off the text.
    const QRect cell = grid.visualRect(grid.model()->index(2, 0));
    EXPECT_EQ(picture.pixelColor(grid.viewport()->mapTo(&grid, cell.topLeft() + QPoint(2, 2))), QColor(Qt::yellow));

    // Editing a cell writes to that record; moving to another row posts it.
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 0)).testFlag(Qt::ItemIsEditable));
    grid.setReadOnly(false);
    // Row 1 is BRUNO in the sorted order. BRUNA still sorts between ANA and CARLOS, so the record
    // keeps its place and can be found again as record 2 after the post.
    ASSERT_TRUE(grid.model()->setData(grid.model()->index(1, 0), QStringLiteral("BRUNA")));
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    EXPECT_EQ(grid.model()->index(1, 0).data().toString(), QStringLiteral("BRUNA"));
    // Choosing another row posts the edit, so the dataset is browsed again without an explicit
    // call.
    grid.setCurrentIndex(grid.model()->index(0, 0));
    EXPECT_EQ(ds.state(), DatasetState::Browse);
    ds.setRecNo(2);
    EXPECT_EQ(ds.fieldByName("nome").asString(), QStringLiteral("BRUNA"));

    ds.append();
    ds.fieldByName("nome").setAsString("DANIEL");
    EXPECT_EQ(grid.model()->rowCount(), ds.recordCount()) << "an appended row shows at once";
    // Cancelling an append removes the new row from the grid as well, which brings it back to
    // three.
    ds.cancel();
    EXPECT_EQ(grid.model()->rowCount(), 3);

    ds.setFilter("nome = 'ANA'");
    ds.setFiltered(true);
    EXPECT_EQ(grid.model()->rowCount(), 1);
}

// A window that formats its fields after its controls drew them: they redraw in place, and the
// record is neither moved nor edited (no save prompt follows a format).
TEST(DataControls, AFormatSetAfterDrawingRedrawsTheControls)
{
    MemDataset ds;
    ds.addField("valor", FieldType::Decimal, 2);
    ds.addField("nome", FieldType::String, 20);
    ds.createDataset();
    for (const char* valor : {"1234.5", "7"}) {
        ds.append();
        ds.fieldByName("valor").setAsDecimal(Decimal::parse(QString::fromLatin1(valor)));
        ds.post();
    }
    ds.first();
    DataSource source;
    source.setDataset(&ds);
    int dataChanges = 0;
    // Counts the changes the source announces. It has to stay at 0 up to the check after the first
    // format, the binding of the controls included.
    source.onDataChange = [&](kiv::platform::db::Field*) { ++dataChanges; };

    BaseWindow window;
    auto* layout = new QVBoxLayout(&window);
    auto* valor = new DbEdit(&window);
    auto* nome = new DbEdit(&window);
    auto* grid = new DbGrid(&window);
    // The list type is written out because pointers to different widget classes do not deduce to
    // one element type.
    for (QWidget* w : std::initializer_list<QWidget*>{valor, nome, grid})
        layout->addWidget(w);
    valor->setDataSource(&source);
    valor->setDataField("valor");
    nome->setDataSource(&source);
    nome->setDataField("nome");
    grid->setDataSource(&source);
    grid->setColumns({{QStringLiteral("valor"), QString(), 120, true}});
    QStringList drawn;
    grid->onDrawCell = [&](DbGrid::DrawCell& cell) { drawn.append(cell.text); };
    activate(window);
    // The focus is kept out of the number editor, because a focused editor shows its editing text
    // and not the display format. Running the events then lets the first paints finish, so that
    // they are not taken for a redraw caused by the format.
    nome->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(valor->text(), QStringLiteral("1234,5"));

    drawn.clear();
    auto& field = ds.fieldByName("valor");
    field.setDisplayFormat(QStringLiteral("#,##0.00"));
    // The editor changes its text immediately, but the grid repaints through the event loop, so
    // the drawn cells are looked at after the events have run.
    EXPECT_EQ(valor->text(), QStringLiteral("1.234,50"));
    QApplication::processEvents();
    EXPECT_TRUE(drawn.contains(QStringLiteral("1.234,50"))) << drawn.join(u'|').toStdString();
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(ds.state(), DatasetState::Browse);
    EXPECT_FALSE(ds.isModified());
    EXPECT_FALSE(valor->dataLink().isModified());
    EXPECT_EQ(dataChanges, 0) << "a format is no change of the record";

    drawn.clear();
    field.setDisplayFormat(QStringLiteral("#,##0.00"));
    QApplication::processEvents();
    EXPECT_TRUE(drawn.isEmpty()) << "the same format again redraws nothing";

    // Text typed and not yet written stays as typed; written, it shows in the new format.
    valor->setFocus();
    valor->selectAll();
    QTest::keyClicks(valor, QStringLiteral("99,5"));
    field.setDisplayFormat(QStringLiteral("R$ #,##0.00"));
    EXPECT_EQ(valor->text(), QStringLiteral("99,5"));
    // Leaving writes 99.5 and only then shows it as R$ 99,50. The cancel that follows returns the
    // record to 1234.5 for the next stage.
    nome->setFocus();
    EXPECT_EQ(valor->text(), QStringLiteral("R$ 99,50"));
    ds.cancel();

    // The editor's own text and mask follow too.
    field.setEditFormat(QStringLiteral("0.000"));
    // On entering, the editing format applies and 1234.5 reads 1234,500 with three decimals.
    // Nothing is typed, so entering and leaving must not put the record into edit.
    valor->setFocus();
    EXPECT_EQ(valor->text(), QStringLiteral("1234,500"));
    nome->setFocus();
    ds.fieldByName("nome").setEditMask(QStringLiteral(">LLL;1;_"));
    EXPECT_EQ(nome->editMask().text(), QStringLiteral(">LLL;1;_"));
    EXPECT_EQ(ds.state(), DatasetState::Browse);

    // Closed, a format harms nothing and the open shows it.
    ds.close();
    // The field reference is used while the dataset is closed and again after it is opened, so the
    // field and its format outlive the closing.
    field.setDisplayFormat(QStringLiteral("0.0"));
    EXPECT_TRUE(valor->text().isEmpty());
    ds.open();
    ds.append();
    field.setAsDecimal(Decimal::parse(QStringLiteral("2")));
    ds.post();
    EXPECT_EQ(valor->text(), QStringLiteral("2,0"));

    // A look-up's choices read with their list field's format.
    MemDataset precos;
    precos.addField("codigo", FieldType::Integer);
    precos.addField("preco", FieldType::Decimal, 2);
    precos.createDataset();
    precos.append();
    precos.fieldByName("codigo").setAsInteger(1);
    precos.fieldByName("preco").setAsDecimal(Decimal::parse(QStringLiteral("1500")));
    precos.post();
    DataSource listSource;
    listSource.setDataset(&precos);
    DbLookupComboBox lookup;
    lookup.setListSource(&listSource);
    lookup.setKeyField("codigo");
    lookup.setListField("preco");
    // The format arrives after the choices were read, so the look-up has to build their captions
    // again: the stored 1500 becomes 1.500,00.
    precos.fieldByName("preco").setDisplayFormat(QStringLiteral("#,##0.00"));
    EXPECT_EQ(lookup.itemText(0), QStringLiteral("1.500,00"));
}

// After the $ come eight hex digits in the order 00, blue, green, red. In $00FF8000 blue is FF,
// green is 80 and red is 00, which gives QColor(0, 0x80, 0xFF). Six digits are not enough, and
// names are matched without case.
TEST(ColorText, StandardNamesAndBlueGreenRedHex)
{
    struct Row {
        const char* text;
        std::optional<QColor> color;
    };
    const Row rows[] = {
        {"clRed", QColor(255, 0, 0)},
        {"CLMONEYGREEN", QColor(0xC0, 0xDC, 0xC0)},
        {"$000000FF", QColor(255, 0, 0)},
        {"$00FF8000", QColor(0, 0x80, 0xFF)},
        {"$80000005", std::nullopt},      // a system colour is no colour of its own
        {"$00FF80", std::nullopt},
        {"vermelho", std::nullopt},
        {"", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(colorFromText(QString::fromUtf8(row.text)), row.color);
    }
    EXPECT_EQ(colorToText(QColor(255, 0, 0)), QStringLiteral("clRed"));
    // A colour with a standard name is written by that name; the others fall back to hex with red
    // last, so (1, 2, 3) becomes $00030201.
    EXPECT_EQ(colorToText(QColor(1, 2, 3)), QStringLiteral("$00030201"));

    MemDataset ds;
    ds.addField("cor", FieldType::String, 10);
    ds.createDataset();
    ds.append();
    ds.fieldByName("cor").setAsString("$00030201");
    ds.post();
    DataSource source;
    source.setDataset(&ds);
    DbColorBox box;
    box.setDataSource(&source);
    box.setDataField("cor");
    EXPECT_EQ(box.color(), QColor(1, 2, 3)) << "a colour outside the list shows too";
    // Home selects the first entry of the list, and the field receives its name, clBlack, in place
    // of the hex text.
    QTest::keyClick(&box, Qt::Key_Home);
    EXPECT_EQ(ds.fieldByName("cor").asString(), QStringLiteral("clBlack"));
}

// A number the box refuses on leaving: the message names the field by the caption the window shows (the column has
// none of its own), and the person is brought back to the refused text instead of typing on in the next box.
TEST(DbEdit, ARefusalOnLeavingNamesTheCaptionAndBringsTheTextBack)
{
    MemDataset ds;
    ds.addField("aliqicms", FieldType::Decimal, 2);
    ds.addField("outro", FieldType::String, 10);
    ds.createDataset();
    ds.append();
    ds.post();
    DataSource source;
    source.setDataset(&ds);
    BaseWindow window;
    auto* form = new QFormLayout(&window);
    auto* aliquota = new DbEdit(&window);
    auto* outro = new DbEdit(&window);
    // The caption ends in its own colon, while the message is expected with a single one after the
    // name, so the colon has to be taken off before the text is put together.
    form->addRow(QStringLiteral("Aliquota de ICMS:"), aliquota);
    form->addRow(QStringLiteral("Outro"), outro);
    aliquota->setDataSource(&source);
    aliquota->setDataField("aliqicms");
    outro->setDataSource(&source);
    outro->setDataField("outro");
    QString reported;
    setUnhandledErrorHandler([&](QObject*, const std::exception& e) { reported = QString::fromUtf8(e.what()); });
    activate(window);
    aliquota->setFocus();
    QTest::keyClicks(aliquota, QStringLiteral("1,2,3"));
    QTest::keyClick(aliquota, Qt::Key_Tab);
    // The events are run before the focus is checked, since the move to the next box has to finish
    // before the focus can come back to the refused text.
    QApplication::processEvents();
    setUnhandledErrorHandler({});
    EXPECT_TRUE(reported.startsWith(QStringLiteral("O campo Aliquota de ICMS: "))) << reported.toStdString();
    EXPECT_TRUE(aliquota->hasFocus()) << "back at the refused text";
    EXPECT_EQ(aliquota->selectedText(), QStringLiteral("1,2,3"));
    EXPECT_TRUE(ds.fieldByName("aliqicms").isNull()) << "nothing written";
}

// Tab leaves an empty date box: it has no sections to step through, and Qt's box kept the key.
TEST(DataControls, TabLeavesAnEmptyDateBox)
{
    QWidget janela;
    auto* layout = new QVBoxLayout(&janela);
    auto* data = new DbDateEdit(&janela);
    // Qt's default tab order follows the order in which the widgets are created, so this line edit
    // is the next stop after the date box.
    auto* depois = new QLineEdit(&janela);
    layout->addWidget(data);
    layout->addWidget(depois);
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    ASSERT_TRUE(data->isEmpty());
    data->setFocus();
    QTest::keyClick(data, Qt::Key_Tab);
    // The application is asked who has the focus, so a failure also covers the case of Tab leading
    // somewhere else than the next box.
    EXPECT_EQ(QApplication::focusWidget(), depois);
}
