/*
 * Shows a local page in a text browser that fills the window; carrega chooses the page and Escape
 * closes the window.
 */
#include "shell/screens/TfrmAjuda.h"

#include <QKeyEvent>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace kiv::shell {

TfrmAjuda::TfrmAjuda(QWidget* parent) : BaseWindow(parent)
{
    setObjectName(QStringLiteral("frmAjuda"));
    setWindowTitle(QStringLiteral("Ajuda"));
    resize(1051, 388);
    setKeyPreview(true);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    WebBrowser1 = new QTextBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // local pages only: links outside the program's folder are not followed
    WebBrowser1->setOpenExternalLinks(false);
    lay->addWidget(WebBrowser1);
}

void TfrmAjuda::carrega(const QString& arquivo)
{
    // Builds a file URL from a plain path, so the argument must be a file path and not an address
    // already in URL form.
    WebBrowser1->setSource(QUrl::fromLocalFile(arquivo));
}

bool TfrmAjuda::onKeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return false;
}

} // namespace kiv::shell
