#include "shell/ui/TfrmErro.h"

#include "platform/ui/Controls.h"

#include <algorithm>

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::shell::ui {

using platform::ui::uiFont;

TfrmErro::TfrmErro(QWidget* parent) : BaseWindow(parent)
{
    buildUi();
    setKeyPreview(true);
    setDefaultButton(btn2);
}

void TfrmErro::buildUi()
{
    setObjectName(QStringLiteral("frmErro"));
    setWindowTitle(QStringLiteral("Alerta"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(422, 295);
    // The window's background is the highlight-text colour of the palette.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::HighlightedText));
    setPalette(pal);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral(
        "#lbl1 { color: #9b1c1c; }"
        "#mmoErro { background: transparent; color: #4a5563; border: none; }"
        "#pnl2 { border-top: 1px solid #e3e6ea; }"
        "#btn2 { background: #b42318; color: #ffffff; border: none; border-radius: 4px; }"
        "#btn2:hover { background: #971d14; }"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    lbl1 = new QLabel(QStringLiteral("-"), this);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lbl1->setWordWrap(true);
    lbl1->setFont(uiFont(QStringLiteral("Verdana"), 16, true));
    lbl1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lbl1->setContentsMargins(14, 8, 14, 4);
    layout->addWidget(lbl1);

    mmoErro = new QPlainTextEdit(this);
    mmoErro->setObjectName(QStringLiteral("mmoErro"));
    mmoErro->setReadOnly(true);
    mmoErro->setFrameShape(QFrame::NoFrame);
    mmoErro->setFont(uiFont(QStringLiteral("Verdana"), 13));
    mmoErro->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* memoBox = new QVBoxLayout;
    memoBox->setContentsMargins(10, 0, 10, 6);
    memoBox->addWidget(mmoErro);
    layout->addLayout(memoBox, 1);

    pnl2 = new QFrame(this);
    pnl2->setObjectName(QStringLiteral("pnl2"));
    auto* bar = new QVBoxLayout(pnl2);
    bar->setContentsMargins(10, 10, 10, 10);
    btn2 = new QPushButton(QStringLiteral("Fechar"), pnl2);
    btn2->setObjectName(QStringLiteral("btn2"));
    btn2->setFixedSize(200, 38);
    btn2->setFont(uiFont(QStringLiteral("Century Gothic"), 16));
    btn2->setDefault(true);
    bar->addWidget(btn2, 0, Qt::AlignHCenter);
    layout->addWidget(pnl2);

    connect(btn2, &QPushButton::clicked, this, [this] { btn2Click(); });
}

void TfrmErro::FormShow()
{
    // A long summary (a refusal that says why) gets a smaller letter, then more room, rather than losing lines.
    const QMargins m = lbl1->contentsMargins();
    const int largura = width() - m.left() - m.right();
    int altura = 0;
    for (int px = 16; px >= 11; --px) {
        const QFont f = uiFont(QStringLiteral("Verdana"), px, true);
        lbl1->setFont(f);
        altura = QFontMetrics(f).boundingRect(QRect(0, 0, largura, 100000), Qt::TextWordWrap, lbl1->text()).height()
                 + m.top() + m.bottom();
        if (altura <= 76)
            break;
    }
    lbl1->setFixedHeight(std::clamp(altura, 76, 170));
}

bool TfrmErro::FormKeyDown(QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        btn2->click();
        return true;
    default:
        return false;
    }
}

void TfrmErro::btn2Click()
{
    close();
}

} // namespace kiv::shell::ui
