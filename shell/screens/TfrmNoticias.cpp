/*
 * Shows the news messages as read-only text in a single memo. Each show fetches them again through
 * textoNoticias on the central connection and joins them one per line, so reopening the window
 * refreshes the text. Escape closes it.
 */
#include "shell/screens/TfrmNoticias.h"

#include "shell/Noticias.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace kiv::shell {

TfrmNoticias::TfrmNoticias(platform::db::MySqlConnection& central, QWidget* parent)
    : BaseWindow(parent), m_central(central)
{
    setKeyPreview(true);
    buildUi();
}

void TfrmNoticias::buildUi()
{
    setObjectName(QStringLiteral("frmNoticias"));
    setWindowTitle(QStringLiteral("Mensagem"));
    resize(723, 391);
    auto* lay = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Mensagens"), this);
    titulo->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: #1f2a37;"));
    lay->addWidget(titulo);
    mmo1 = new QPlainTextEdit(this);
    mmo1->setObjectName(QStringLiteral("mmo1"));
    mmo1->setReadOnly(true);
    lay->addWidget(mmo1, 1);
}

bool TfrmNoticias::onKeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return false;
}

// The list becomes one text: two messages "A" and "B" appear as two lines, and an empty list
// leaves the memo blank.
void TfrmNoticias::FormShow()
{
    mmo1->clear();
    mmo1->setPlainText(textoNoticias(m_central).join(QLatin1Char('\n')));
}

} // namespace kiv::shell
