/*
 * Shows a frameless message on top of other windows and closes it as accepted when its time runs
 * out. TempoEspera must be set before showing, because showEvent turns it into the deadline
 * fFinalEspera and starts the one-second timer. Each tick puts the seconds left on the OK button.
 * A mouse press on the window or message, or a key on the button, goes through pararEspera, after
 * which the window waits for OK.
 */
#include "payments/tef/ui/TFormExibeMensagem.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::payments::tef::ui {

TFormExibeMensagem::TFormExibeMensagem(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormExibeMensagem"));
    // No title bar, but the task switcher names it.
    setWindowTitle(QStringLiteral("Mensagem"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    resize(515, 163);
    auto* lay = new QVBoxLayout(this);
    auto* topo = new QWidget(this);
    topo->setMinimumHeight(92);
    auto* lt = new QVBoxLayout(topo);
    lMensagem = new QLabel(topo);
    lMensagem->setObjectName(QStringLiteral("lMensagem"));
    lMensagem->setAlignment(Qt::AlignCenter);
    lMensagem->setWordWrap(true);
    QFont f = lMensagem->font();
    f.setFamily(QStringLiteral("Sans Serif"));
    f.setPixelSize(19);
    f.setBold(true);
    lMensagem->setFont(f);
    lMensagem->installEventFilter(this);
    lt->addWidget(lMensagem);
    lay->addWidget(topo, 1);
    auto* lb = new QHBoxLayout;
    btOk = new QPushButton(QStringLiteral("OK"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    // Key presses go to the focused widget, so the dialog filters the button to notice them.
    btOk->installEventFilter(this);
    lb->addStretch();
    lb->addWidget(btOk);
    lb->addStretch();
    lay->addLayout(lb);
    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
    tEspera.setInterval(1000);
    connect(&tEspera, &QTimer::timeout, this, [this] { tEsperaTimer(); });
}

QString TFormExibeMensagem::Mensagem() const
{
    return lMensagem->text();
}

void TFormExibeMensagem::setMensagem(const QString& m)
{
    // a carriage return breaks the line, as the vendor libraries write their texts
    QString visivel = m;
    visivel.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lMensagem->setText(visivel);
    // Counted in m because visivel no longer has carriage returns. "A\r\nB\rC" gives 2, so two
    // line heights are added.
    const int linhas = static_cast<int>(m.count(QLatin1Char('\r')));
    // Starts from the base height, not the current one, so repeated calls do not keep enlarging
    // the window.
    resize(width(), m_alturaBase + linhas * QFontMetrics(lMensagem->font()).boundingRect(QLatin1Char('H')).height());
}

void TFormExibeMensagem::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (TempoEspera <= 0) {
        fFinalEspera = QDateTime();
        tEspera.stop();
    } else {
        fFinalEspera = QDateTime::currentDateTime().addMSecs(TempoEspera);
        tEspera.start();
    }
}

void TFormExibeMensagem::tEsperaTimer(const QDateTime& agora)
{
    // No deadline means no countdown, so a tick must not close the window.
    if (!fFinalEspera.isValid())
        return;
    // Whole seconds, rounded down: 2500 ms left shows "OK (2)", and anything under 1000 ms gives 0
    // and closes. A deadline already past is raised to 0.
    const qint64 segundos = std::max<qint64>(agora.msecsTo(fFinalEspera), 0) / 1000;
    if (segundos > 0) {
        btOk->setText(QStringLiteral("OK (%1)").arg(segundos));
        return;
    }
    tEspera.stop();
    accept();
}

void TFormExibeMensagem::pararEspera()
{
    tEspera.stop();
    // Clearing the deadline as well as the timer makes any later tick return at once.
    fFinalEspera = QDateTime();
    btOk->setText(QStringLiteral("OK"));
}

void TFormExibeMensagem::mousePressEvent(QMouseEvent* e)
{
    pararEspera();
    QDialog::mousePressEvent(e);
}

bool TFormExibeMensagem::eventFilter(QObject* o, QEvent* e)
{
    if ((o == lMensagem && e->type() == QEvent::MouseButtonPress) || (o == btOk && e->type() == QEvent::KeyPress))
        pararEspera();
    // The filter only observes: the event still goes on, so a key that presses OK keeps working.
    return QDialog::eventFilter(o, e);
}

} // namespace kiv::payments::tef::ui
