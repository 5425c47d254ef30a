/*
 * Shows the product name, contact details and version text in a small fixed-width window. All its
 * content is set in the constructor, and the site address is the one value read from conf.ini.
 */
#include "conf-tool/ui/TfrmSobre.h"

#include "conf-tool/TDMDados.h"
#include "conf-tool/ui/Botoes.h"
#include "conf-tool/ui/ContextoConf.h"
#include "platform/ini/IniFile.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace kiv::conf_tool::ui {

TfrmSobre::TfrmSobre(ContextoConf& contexto, QWidget* parent) : BaseWindow(parent)
{
    setObjectName(QStringLiteral("frmSobre"));
    setWindowTitle(QStringLiteral("Sobre"));
    setKeyPreview(true);
    auto* nome = new QLabel(QStringLiteral("KIV"), this);
    nome->setStyleSheet(QStringLiteral("font-size: 24px; font-weight: bold; color: #1e6fb8;"));
    auto* descricao = new QLabel(QStringLiteral("Configuração e administração do sistema de gestão"), this);
    QString site;
    // A settings file that cannot be read must not keep this window from opening, so the error is
    // swallowed and `site` keeps its initial empty text.
    try {
        site = platform::IniFile(contexto.dm.pastaPrograma() + QStringLiteral("conf.ini"))
                   .readString(QStringLiteral("SUPORTE"), QStringLiteral("PAGINA"));
    } catch (const std::exception&) {
        // no settings file: the site stays blank
    }
    auto* contato = new QFormLayout;
    contato->addRow(QStringLiteral("Fone:"), new QLabel(QString(), this));
    contato->addRow(QStringLiteral("Email:"), new QLabel(QStringLiteral("suporte@kiv.com.br"), this));
    contato->addRow(QStringLiteral("Site:"), new QLabel(site, this));
    mmo1 = new QPlainTextEdit(this);
    mmo1->setObjectName(QStringLiteral("mmo1"));
    mmo1->setReadOnly(true);
    mmo1->setPlainText(QStringLiteral("Versão: 0.1.1\nData: 12/04/2013\nFirebird: 2.1"));
    mmo1->setMaximumHeight(80);
    btnOK = botao(this, QStringLiteral("btnOK"), QStringLiteral("OK"), [this] { close(); });
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(nome);
    lay->addWidget(descricao);
    lay->addLayout(contato);
    lay->addWidget(mmo1);
    lay->addWidget(btnOK, 0, Qt::AlignRight);
    // Only the width is fixed; the height still follows the layout.
    setFixedWidth(380);
}

// Return and the keypad Enter are separate key codes in Qt, so both are tested beside Esc. True
// tells the caller that the key was used; other keys yield false.
bool TfrmSobre::onKeyPress(QKeyEvent& event)
{
    if (event.key() == Qt::Key_Escape || event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        close();
        return true;
    }
    return false;
}

} // namespace kiv::conf_tool::ui
