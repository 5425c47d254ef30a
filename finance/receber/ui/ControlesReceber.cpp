/*
 * Builds and wires the Qt controls of the receivables windows: look-up combos, masked dates,
 * amount and cheque fields, buttons and rows. Plain functions create a widget under the caller's
 * parent and attach its behaviour through event filters or signal connections that the widget
 * itself owns. A date edit carries its last accepted value in the dynamic property "dataGuardada";
 * poeData writes it, and confereDataDigitada reads it back when the focus leaves. Cheque data
 * travels between the widgets and DadosCheque through le and poe, which need cria to have run
 * first.
 */
#include "finance/receber/ui/ControlesReceber.h"

#include "platform/db/Dataset.h"
#include "finance/receber/DatasTitulo.h"
#include "platform/db/Field.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/FieldMarks.h"
#include "shell/Estados.h"
#include "platform/text/Digits.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace kiv::finance::receber::ui {

namespace {

// Installed on combos only, since the filter casts the watched object to QComboBox without
// checking. The combo is also its parent and deletes it.
class LimpaComDelete final : public QObject {
public:
    LimpaComDelete(QObject* pai, bool comBackspace) : QObject(pai), m_backspace(comBackspace) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Delete || (m_backspace && k->key() == Qt::Key_Backspace)) {
                static_cast<QComboBox*>(o)->setCurrentIndex(-1);
                // Swallows the key, so the combo does not handle it as well.
                return true;
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    bool m_backspace;
};

// Turns focus events into callbacks. The class of the watched widget is recorded at construction
// and compared on each event: while a widget is destroyed, metaObject() falls back to that of a
// base class, and the callback must not run on a half-destroyed edit. For the same reason the
// filter has to be created after the widget is fully constructed, not inside its own class's
// constructor.
class Foco final : public QObject {
public:
    Foco(QObject* pai, std::function<void(Qt::FocusReason)> sai, std::function<void()> entra)
        : QObject(pai), m_tipo(pai->metaObject()), m_sai(std::move(sai)), m_entra(std::move(entra))
    {
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // A widget being destroyed loses the focus too, when it is no longer the edit it was.
        if (o->metaObject() != m_tipo)
            return QObject::eventFilter(o, e);
        if (e->type() == QEvent::FocusOut && m_sai)
            m_sai(static_cast<QFocusEvent*>(e)->reason());
        else if (e->type() == QEvent::FocusIn && m_entra)
            m_entra();
        // The event goes on to the widget, which still has to draw its cursor and update its focus
        // state.
        return QObject::eventFilter(o, e);
    }

private:
    const QMetaObject* m_tipo;
    std::function<void(Qt::FocusReason)> m_sai;
    std::function<void()> m_entra;
};

} // namespace

void aoSair(QWidget* w, std::function<void(Qt::FocusReason)> f)
{
    // A second call adds another filter and does not replace the first, so both callbacks then
    // run.
    w->installEventFilter(new Foco(w, std::move(f), {}));
}

void aoEntrar(QWidget* w, std::function<void()> f)
{
    w->installEventFilter(new Foco(w, {}, std::move(f)));
}

QComboBox* novoLookup(QWidget* pai, const QString& nome, bool comBackspace)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(nome);
    c->installEventFilter(new LimpaComDelete(c, comBackspace));
    return c;
}

void preencheLookup(QComboBox* c, platform::db::Dataset& d, const QString& chave, const QString& texto)
{
    // Read before clear(), which loses the selection.
    const int atual = codigoDe(c);
    // Keeps listeners from seeing the passing selections while the list is refilled. They are not
    // told of the final one either, so a caller that depends on it must read codigoDe afterwards.
    c->blockSignals(true);
    c->clear();
    if (d.isActive()) {
        const auto* k = d.findField(chave);
        const auto* t = d.findField(texto);
        for (int i = 0; k && t && i < d.recordCount(); ++i)
            c->addItem(d.displayTextAt(i, t->index()).trimmed(), d.valueAt(i, k->index()).toInt());
    }
    // findData gives -1 when the old key is no longer among the rows, which leaves nothing chosen.
    // An inactive dataset or a missing column ends the same way, with an empty list.
    c->setCurrentIndex(c->findData(atual));
    c->blockSignals(false);
}

int codigoDe(const QComboBox* c)
{
    return c->currentIndex() < 0 ? -1 : c->currentData().toInt();
}

// Zero and negative codes mean no choice, and so does a code not in the list. Unlike
// preencheLookup, this lets the combo's change signals through.
void selecionaCodigo(QComboBox* c, int codigo)
{
    c->setCurrentIndex(codigo > 0 ? c->findData(codigo) : -1);
}

QLineEdit* novaData(QWidget* pai, const QString& nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setInputMask(QString::fromLatin1(kMascaraData));
    e->setMaximumWidth(100);
    return e;
}

QDate dataDe(const QLineEdit* e)
{
    // The format wants two-digit days and months and a real calendar date: 31/02/2024 gives a null
    // date, and so does 1/05/2024. Null therefore does not tell an empty field from a wrong one;
    // dataVazia does.
    return QDate::fromString(e->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
}

// With an input mask, text() drops the blanks, so an untouched field reads "//" and not the spaced
// form of kVazioData. Both count as empty.
bool dataVazia(const QLineEdit* e)
{
    return e->text() == QLatin1String(kVazioData) || e->text().trimmed() == QLatin1String("//");
}

// An invalid date empties the field and the kept value together. Text set directly with setText
// would leave the old date in the property, and the next check would work from that.
void poeData(QLineEdit* e, const QDate& d)
{
    e->setText(d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    e->setProperty("dataGuardada", d);
}

bool confereDataDigitada(QLineEdit* e, platform::ui::DialogService& dialogs)
{
    const QDate guardada = e->property("dataGuardada").toDate();
    bool recusada = false;
    // The edit gives the blanks back in its own way; they are the empty mask all the same.
    const QString texto = dataVazia(e) ? QString::fromLatin1(kVazioData) : e->text();
    const QString campo = platform::ui::labelOf(e);
    const QDate d = dataDigitada(texto, guardada, campo.isEmpty() ? QStringLiteral("Data") : campo, [&](const QString& m) {
        recusada = true;
        dialogs.showMessage(m);
    });
    // Runs on both outcomes: an accepted date becomes the new kept value, and after a refusal the
    // text shown matches the property again.
    poeData(e, d);
    return !recusada;
}

// The edit's callback holds `dialogs` by reference, so the service must outlive the edit.
void ligaDataDigitada(QLineEdit* e, platform::ui::DialogService& dialogs)
{
    aoSair(e, [e, &dialogs](Qt::FocusReason r) {
        // Switching windows or opening a popup such as the context menu is not leaving the field,
        // so half-typed text stays unchecked.
        if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason)
            return;
        // The focus change is still under way here, so taking the focus back waits for the event
        // loop. With the edit as context, the timer is dropped if the edit is destroyed first.
        if (!confereDataDigitada(e, dialogs))
            QTimer::singleShot(0, e, [e] { e->setFocus(); });
    });
}

QLineEdit* novoValor(QWidget* pai, const QString& nome, bool comPonto)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    // Limits the characters, not the shape: "1,,2" and an empty text pass, so whoever reads the
    // amount has to parse it with care.
    e->setValidator(new QRegularExpressionValidator(
        QRegularExpression(comPonto ? QStringLiteral("[0-9.,]*") : QStringLiteral("[0-9,]*")), e));
    e->setAlignment(Qt::AlignRight);
    return e;
}

void CamposCheque::cria(QWidget* pai, QFormLayout* form)
{
    // A size of 0 sets no limit; the fields that use it get an input mask, which fixes their
    // length.
    const auto campo = [pai, form](QLineEdit*& e, const char* nome, const char* rotulo, int tamanho, bool maiusculas) {
        e = new QLineEdit(pai);
        e->setObjectName(QString::fromLatin1(nome));
        if (tamanho > 0)
            e->setMaxLength(tamanho);
        if (maiusculas)
            emMaiusculas(e);
        form->addRow(QString::fromUtf8(rotulo), e);
    };
    campo(edtBanco, "edtBanco", "Banco", 3, false);
    campo(edtAgencia, "edtAgencia", "Agência", 5, false);
    // 18 holds a full CNPJ with its punctuation: 14 digits, two dots, a slash and a hyphen.
    campo(edtCpfCnpj, "edtCpfCnpj", "CPF/ CNPJ", 18, false);
    campo(edtEmitente, "edtEmitente", "Nome Emitente", 40, true);
    campo(edtEndereco, "edtEndereco", "Endereço", 40, true);
    campo(edtNumero, "edtNumero", "Número", 10, true);
    campo(edtComplemento, "edtComplemento", "Complemento", 20, true);
    campo(edtCidade, "edtCidade", "Cidade", 40, true);
    cbbUf = new QComboBox(pai);
    cbbUf->setObjectName(QStringLiteral("cbbUf"));
    cbbUf->addItems(shell::ufs());
    // addItems on an empty combo selects the first entry; this leaves the state unchosen.
    cbbUf->setCurrentIndex(-1);
    form->addRow(QStringLiteral("UF"), cbbUf);
    campo(edtCep, "edtCep", "CEP", 0, false);
    edtCep->setInputMask(QStringLiteral("00000-999;_"));
    campo(edtFone, "edtFone", "Fone", 0, false);
    edtFone->setInputMask(QStringLiteral("(99)00000-0009;_"));
}

DadosCheque CamposCheque::le() const
{
    DadosCheque c;
    c.banco = edtBanco->text().trimmed();
    c.agencia = edtAgencia->text().trimmed();
    // Only digits are kept, so a document typed with or without punctuation reads the same; poe
    // puts the punctuation back.
    c.cpfcnpj = soDigitos(edtCpfCnpj->text());
    c.emitente = edtEmitente->text().trimmed();
    c.endereco = edtEndereco->text().trimmed();
    c.numero = edtNumero->text().trimmed();
    c.complemento = edtComplemento->text().trimmed();
    c.cidade = edtCidade->text().trimmed();
    c.uf = cbbUf->currentIndex() < 0 ? QString() : cbbUf->currentText();
    // The masks' literals are not kept: the postal code as typed, the telephone as digits.
    c.cep = edtCep->text().trimmed() == QLatin1String("-") ? QString() : edtCep->text().trimmed();
    c.fone = soDigitos(edtFone->text());
    return c;
}

void CamposCheque::poe(const DadosCheque& c)
{
    edtBanco->setText(c.banco);
    edtAgencia->setText(c.agencia);
    edtCpfCnpj->setText(documentoFormatado(c.cpfcnpj));
    edtEmitente->setText(c.emitente);
    edtEndereco->setText(c.endereco);
    edtNumero->setText(c.numero);
    edtComplemento->setText(c.complemento);
    edtCidade->setText(c.cidade);
    // The match is exact and case-sensitive. A state not in the list leaves none chosen, and le
    // then returns an empty one.
    cbbUf->setCurrentIndex(cbbUf->findText(c.uf));
    edtCep->setText(c.cep);
    edtFone->setText(c.fone);
}

void CamposCheque::limpa()
{
    poe({});
}

QString soDigitos(const QString& texto) { return platform::digitsOf(texto); }

QString documentoFormatado(const QString& digitos)
{
    // Stripping first makes already formatted input safe to pass again. 12345678901 becomes
    // 123.456.789-01, and 12345678000190 becomes 12.345.678/0001-90; any other length comes back
    // as bare digits.
    const QString d = soDigitos(digitos);
    if (d.size() == 11)
        return d.left(3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.mid(9);
    if (d.size() == 14)
        return d.left(2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' + d.mid(12);
    return d;
}

void emMaiusculas(QLineEdit* e)
{
    // textEdited fires for typing but not for setText, so the setText below does not call this
    // again, and text loaded by code keeps its case.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        const QString m = t.toUpper();
        if (m != t) {
            // setText moves the cursor to the end. Typing x after the A of ABC gives AxBC with the
            // cursor at 2, and it has to stay there for the next letter.
            const int pos = e->cursorPosition();
            e->setText(m);
            e->setCursorPosition(pos);
        }
    });
}

bool confirma(platform::ui::DialogService& dialogs, const QString& texto, bool grava)
{
    return dialogs.ask(QStringLiteral("Alerta"), texto, platform::ui::MessageIcon::Question,
                       platform::ui::DialogButton::Ok | platform::ui::DialogButton::Cancel,
                       grava ? platform::ui::DialogButton::Ok : platform::ui::DialogButton::None)
        == platform::ui::DialogButton::Ok;
}

QToolButton* botaoReticencias(QWidget* pai, const char* nome, std::function<void()> f)
{
    auto* b = new QToolButton(pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(QStringLiteral("..."));
    QObject::connect(b, &QToolButton::clicked, b, std::move(f));
    return b;
}

// The layout moves `campo` and `botao` under the new widget, which owns them from then on; `campo`
// takes the spare width.
QWidget* comBotao(QWidget* pai, QWidget* campo, QToolButton* botao)
{
    auto* w = new QWidget(pai);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(campo, 1);
    h->addWidget(botao);
    return w;
}

QLineEdit* linhaData(QWidget* pai, QFormLayout* form, const std::function<QDate()>& selecionaData,
                     platform::ui::DialogService& dialogs, const char* nome, const char* botao, const char* rotulo,
                     QToolButton*& b)
{
    QLineEdit* e = novaData(pai, QString::fromLatin1(nome));
    // `selecionaData` is captured by reference: the caller's std::function object must live as
    // long as the button, and a temporary will not do. It may be assigned after this call.
    b = botaoReticencias(pai, botao, [e, &selecionaData] {
        // With no function set, or no valid date returned, the field keeps what it has.
        if (const QDate d = selecionaData ? selecionaData() : QDate(); d.isValid())
            poeData(e, d);
    });
    form->addRow(QString::fromUtf8(rotulo), comBotao(pai, e, b));
    ligaDataDigitada(e, dialogs);
    return e;
}

QPushButton* novoBotao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    // Inside a QDialog, push buttons are auto-default unless told otherwise, and Enter in a field
    // would click one.
    b->setAutoDefault(false);
    return b;
}

void linhaBotoes(QVBoxLayout* v, std::initializer_list<QPushButton*> botoes)
{
    // Created without a parent; addLayout below hands it to `v`.
    auto* fim = new QHBoxLayout;
    fim->addStretch(1);
    for (QPushButton* b : botoes)
        fim->addWidget(b);
    v->addLayout(fim);
}

} // namespace kiv::finance::receber::ui
