/*
 * Offers two ways to reach support: a label that opens a chat address with a prepared text, and a
 * button that starts a remote-support program. The button's path runs in a fixed order: look for
 * the program, download it if absent, look again, check its signature, start it. A step that fails
 * ends the path before the start. The outside work is done by the hooks of ServicosSuporte.
 */
#include "shell/screens/TfrmSuporte.h"
#include "shell/MenuPrincipal.h"

#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QtDebug>

namespace kiv::shell {

TfrmSuporte::TfrmSuporte(platform::ui::DialogService& dialogs, ServicosSuporte servicos, QWidget* parent)
    : BaseWindow(parent), m_dialogs(dialogs), m_servicos(std::move(servicos))
{
    setObjectName(QStringLiteral("frmSuporte"));
    setWindowTitle(QStringLiteral("Suporte"));
    setFixedSize(523, 217);
    auto* lay = new QVBoxLayout(this);
    img3 = new QLabel(QStringLiteral("Fale com o suporte do Kiv"), this);
    img3->setObjectName(QStringLiteral("img3"));
    img3->setAlignment(Qt::AlignCenter);
    img3->setCursor(Qt::PointingHandCursor);
    img3->setStyleSheet(QStringLiteral("background: #2b6cb0; color: white; font-size: 20px; font-weight: bold;"
                                       " border-radius: 8px;"));
    // QLabel has no clicked signal, so eventFilter turns the mouse release over it into img3Click.
    img3->installEventFilter(this);
    lay->addWidget(img3, 1);
    btn1 = new QPushButton(QStringLiteral("Abrir Anydesk"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    lay->addWidget(btn1);
    connect(btn1, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [&] { btn1Click(); }); });
}

bool TfrmSuporte::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == img3 && event->type() == QEvent::MouseButtonRelease) {
        platform::ui::guarded(this, [&] { img3Click(); });
        return true;
    }
    return BaseWindow::eventFilter(watched, event);
}

void TfrmSuporte::img3Click()
{
    if (!m_servicos.abre_link || m_servicos.enderecoChat.isEmpty()) {
        m_dialogs.showMessage(kTelaIndisponivel.toString()); // no chat address set
        return;
    }
    QUrl url(m_servicos.enderecoChat);
    QUrlQuery q(url);
    // The query is first read from the address, so parameters already there are kept: one ending
    // in "?id=5" gets "&text=..." after it.
    q.addQueryItem(QStringLiteral("text"), QString::fromLatin1(kTextoChat));
    url.setQuery(q);
    m_servicos.abre_link(url.toString());
}

void TfrmSuporte::btn1Click()
{
    if (!m_servicos.existe_programa) {
        m_dialogs.showMessage(kTelaIndisponivel.toString()); // no remote-support program here
        return;
    }
    if (!m_servicos.existe_programa() && m_servicos.baixa_programa) {
        try {
            m_servicos.baixa_programa();
        } catch (const std::exception& e) {
            // the download stays silent; a partly written file must not be started later
            qWarning() << "support program not downloaded:" << e.what();
            if (m_servicos.apaga_programa)
                m_servicos.apaga_programa();
            return;
        }
    }
    // Asked again because the program may still be absent, either with no download hook set or
    // after a download that left no file.
    if (!m_servicos.existe_programa())
        return;
    // started only when signed by the remote-support program's publisher
    if (!m_servicos.assinatura_valida || !m_servicos.assinatura_valida()) {
        // A missing signature hook counts as a failed check. Deleting the file makes the next
        // click download it again instead of meeting the same refused copy.
        if (m_servicos.apaga_programa)
            m_servicos.apaga_programa();
        m_dialogs.message(QStringLiteral("Erro"), QStringLiteral("Assinatura do programa de suporte inválida"),
                          platform::ui::MessageIcon::Error);
        return;
    }
    if (m_servicos.executa_programa)
        m_servicos.executa_programa();
}

} // namespace kiv::shell
