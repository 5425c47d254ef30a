/*
 * Asks the operator for one value and keeps the visible text laid out as money, by a mask, or
 * plain. A key press reaches eventFilter first, which checks kind and length and inserts the
 * character itself; reformatar then rewrites the line. Resposta undoes that layout to give the
 * stored form, and the length limits are measured on it. Kind, mask and limits must be set before
 * showing, since showEvent derives the starting state from them. Confirming goes through accept,
 * which keeps the window open when the length is wrong.
 */
#include "payments/tef/ui/TFormObtemCampo.h"

#include "platform/text/Numbers.h"
#include "platform/ui/DialogService.h"
#include "platform/text/Digits.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::payments::tef::ui {

namespace {

// The digits as a whole number of cents; 0 when there are none or they do not fit 32 bits.
qint64 centavos(const QString& t)
{
    // Separators and the currency sign simply drop out: "R$ 12,34" gives 1234.
    return platform::intOrZero(platform::digitsOf(t));
}

} // namespace

TFormObtemCampo::TFormObtemCampo(platform::ui::DialogService& dialogs, QWidget* parent)
    : QDialog(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("FormObtemCampo"));
    setWindowTitle(QStringLiteral("Entre com a Informação"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    QFont f = font();
    f.setFamily(QStringLiteral("Sans Serif"));
    f.setPixelSize(19);
    setFont(f);
    setMinimumSize(420, 170);
    resize(422, 170);
    auto* lay = new QVBoxLayout(this);
    auto* pTitulo = new QWidget(this);
    pTitulo->setObjectName(QStringLiteral("pTitulo"));
    pTitulo->setMinimumHeight(56);
    auto* lt = new QVBoxLayout(pTitulo);
    lTitulo = new QLabel(pTitulo);
    lTitulo->setObjectName(QStringLiteral("lTitulo"));
    lTitulo->setAlignment(Qt::AlignCenter);
    lTitulo->setWordWrap(true);
    lt->addWidget(lTitulo);
    lay->addWidget(pTitulo, 1);
    edtResposta = new QLineEdit(this);
    edtResposta->setObjectName(QStringLiteral("edtResposta"));
    edtResposta->installEventFilter(this);
    lay->addWidget(edtResposta);
    auto* lb = new QHBoxLayout;
    btVoltar = new QPushButton(QStringLiteral("Voltar"), this);
    btVoltar->setObjectName(QStringLiteral("btVoltar"));
    btCancel = new QPushButton(QStringLiteral("Cancelar"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btOk = new QPushButton(QStringLiteral("&OK"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    lb->addWidget(btVoltar);
    lb->addStretch();
    lb->addWidget(btCancel);
    lb->addWidget(btOk);
    lay->addLayout(lb);
    connect(btOk, &QPushButton::clicked, this, &TFormObtemCampo::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    // 2 is neither Accepted (1) nor Rejected (0), so a caller can tell "back" from a cancel.
    connect(btVoltar, &QPushButton::clicked, this, [this] { done(2); });
    // Catches edits that do not come through the key filter's own insertion, such as Backspace or
    // a paste. textEdited is not emitted by setText, so reformatar can rewrite the line without
    // calling itself again.
    connect(edtResposta, &QLineEdit::textEdited, this, [this] { reformatar(); });
}

QString TFormObtemCampo::Titulo() const
{
    return lTitulo->text();
}

void TFormObtemCampo::setTitulo(const QString& t)
{
    // a carriage return breaks the line, as the vendor libraries write their texts
    QString visivel = t;
    visivel.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lTitulo->setText(visivel);
    // one more line of the label's font for every line break
    const int linhas = static_cast<int>(t.count(QLatin1Char('\r')));
    // Grows from the base height, so setting a second title does not add to the first one's lines.
    resize(width(), m_alturaBase + linhas * QFontMetrics(lTitulo->font()).boundingRect(QLatin1Char('H')).height());
}

bool TFormObtemCampo::dinheiro() const
{
    return TipoCampo == TTipoCampo::tcoCurrency || TipoCampo == TTipoCampo::tcoDecimal;
}

QString TFormObtemCampo::Resposta() const
{
    const QString t = edtResposta->text();
    if (dinheiro()) {
        const qint64 c = centavos(t);
        // The cents are padded to two digits: 123456 becomes "1234.56", 5 becomes "0.05" and an
        // empty line "0.00".
        return QStringLiteral("%1.%2").arg(c / 100).arg(c % 100, 2, 10, QLatin1Char('0'));
    }
    if (m_mascara.isEmpty())
        return t;
    QString r;
    for (int i = 0; i < t.size(); ++i)
        if (i >= m_mascara.size() || m_mascara.at(i) == QLatin1Char('*') || t.at(i) != m_mascara.at(i))
            r.append(t.at(i));
    return r;
}

void TFormObtemCampo::setResposta(const QString& r)
{
    edtResposta->setText(r);
}

void TFormObtemCampo::setMascara(const QString& m)
{
    m_mascara = m;
    m_mascara.replace(QLatin1Char('@'), QLatin1Char('*'));
}

bool TFormObtemCampo::Ocultar() const
{
    return edtResposta->echoMode() == QLineEdit::Password;
}

void TFormObtemCampo::setOcultar(bool o)
{
    edtResposta->setEchoMode(o ? QLineEdit::Password : QLineEdit::Normal);
}

void TFormObtemCampo::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (dinheiro()) {
        edtResposta->setText(TipoCampo == TTipoCampo::tcoCurrency ? QStringLiteral("R$ 0,00") : QStringLiteral("0,00"));
        // Digits enter from the right and push the earlier ones up, so the cursor has to start at
        // the end.
        edtResposta->setCursorPosition(static_cast<int>(edtResposta->text().size()));
        if (TamanhoMaximo > 0)
            ++TamanhoMaximo; // room for the decimal point of the answer
    } else if (!m_mascara.isEmpty()) {
        // Limits left at 0 take the number of free places. "***.***.***-**" gives 11 for both, so
        // the mask must then be filled completely.
        const int lugares = static_cast<int>(m_mascara.count(QLatin1Char('*')));
        if (TamanhoMaximo == 0)
            TamanhoMaximo = lugares;
        if (TamanhoMinimo == 0)
            TamanhoMinimo = lugares;
    }
    edtResposta->setFocus();
}

bool TFormObtemCampo::eventFilter(QObject* o, QEvent* e)
{
    if (o != edtResposta || e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    // Returning true swallows the key; false lets it travel on to the default button and so to
    // accept.
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        // the default button is not pressed while the answer is too short
        return TamanhoMinimo > 0 && Resposta().size() < TamanhoMinimo;
    }
    // Editing and navigation keys skip the checks below, or a full field could no longer be
    // corrected.
    if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Escape || k->text().isEmpty())
        return QDialog::eventFilter(o, e);
    QChar c = k->text().at(0);
    if (!c.isPrint())
        return QDialog::eventFilter(o, e);
    // Plain ASCII ranges: an accented letter such as "ç" is neither, so tcoAlfa and tcoAlfaNum
    // refuse it while tcoString takes it.
    const bool digito = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const bool letra = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    bool aceita = true;
    switch (TipoCampo) {
    case TTipoCampo::tcoNumeric:
    case TTipoCampo::tcoCurrency:
    case TTipoCampo::tcoDecimal: aceita = digito; break;
    case TTipoCampo::tcoAlfa: aceita = letra; break;
    case TTipoCampo::tcoAlfaNum: aceita = digito || letra; break;
    case TTipoCampo::tcoString: break;
    }
    if (TipoCampo == TTipoCampo::tcoAlfa || TipoCampo == TTipoCampo::tcoAlfaNum)
        c = c.toUpper();
    // The size is that of the stored answer, so "R$ " and mask literals use up no room. With a
    // limit of 7, money at "123.45" (6) takes one more digit, and "1234.56" is full.
    if (!aceita || (TamanhoMaximo > 0 && Resposta().size() >= TamanhoMaximo))
        return true;
    // Inserted here because c may have been changed to upper case; returning true afterwards keeps
    // the line edit from typing the original key as well.
    edtResposta->insert(QString(c));
    reformatar();
    return true;
}

void TFormObtemCampo::reformatar()
{
    const QString t = edtResposta->text();
    if (dinheiro()) {
        // Reading the digits anew shifts the amount by one place: "R$ 0,01" plus a typed 5 is "R$
        // 0,015", that is 15 cents, shown as "R$ 0,15". Deleting the last digit shifts it back the
        // same way.
        const qint64 c = centavos(t);
        const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        // Currency uses the Brazilian locale with thousands separators, "1.234,56"; decimal has
        // none, "1234,56".
        QString v = TipoCampo == TTipoCampo::tcoCurrency ? br.toString(static_cast<double>(c) / 100.0, 'f', 2)
                                                         : QString::number(static_cast<double>(c) / 100.0, 'f', 2)
                                                               .replace(QLatin1Char('.'), QLatin1Char(','));
        if (TipoCampo == TTipoCampo::tcoCurrency)
            v = QStringLiteral("R$ ") + v;
        edtResposta->setText(v);
    } else if (!m_mascara.isEmpty()) {
        QString livres;
        for (int i = 0; i < t.size(); ++i)
            if (i >= m_mascara.size() || m_mascara.at(i) == QLatin1Char('*') || t.at(i) != m_mascara.at(i))
                livres.append(t.at(i));
        QString r;
        int j = 0;
        // Lays those characters into the free places and stops when they run out: "123" becomes
        // "12/3", but "12" stays "12" with no trailing "/", so Backspace does not get stuck on a
        // literal. Characters beyond the last place are dropped.
        for (int i = 0; i < m_mascara.size() && j < livres.size(); ++i)
            r.append(m_mascara.at(i) == QLatin1Char('*') ? livres.at(j++) : m_mascara.at(i));
        edtResposta->setText(r);
    }
    edtResposta->setCursorPosition(static_cast<int>(edtResposta->text().size()));
}

void TFormObtemCampo::accept()
{
    // Checks both limits again because a preset or pasted text never passed the key filter's
    // length test. A limit of 0 is off.
    const int n = static_cast<int>(Resposta().size());
    QString aviso;
    if (TamanhoMinimo > 0 && n < TamanhoMinimo)
        aviso = QStringLiteral("O Tamanho Mínimo para este campo e: %1").arg(TamanhoMinimo);
    else if (TamanhoMaximo > 0 && n > TamanhoMaximo)
        aviso = QStringLiteral("O Tamanho Maximo para este campo e: %1").arg(TamanhoMaximo);
    if (!aviso.isEmpty()) {
        m_dialogs.showMessage(aviso);
        edtResposta->setFocus();
        return;
    }
    QDialog::accept();
}

} // namespace kiv::payments::tef::ui
