/*
 * Shows the local ini file as text and lets the user change it in two steps, unlocking and then
 * saving. Each show reads the file afresh into m_lido, and that last read goes back to the writer
 * together with the edited text. The memo is therefore only half of what a save needs, and m_lido
 * must always belong to the text on screen.
 */
#include "conf-tool/ui/TfrmArquivo_Ini.h"

#include "conf-tool/TDMDados.h"
#include "conf-tool/ui/Botoes.h"
#include "conf-tool/ui/ContextoConf.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace kiv::conf_tool::ui {

TfrmArquivo_Ini::TfrmArquivo_Ini(ContextoConf& contexto, QWidget* parent) : BaseWindow(parent), m_ctx(contexto)
{
    setObjectName(QStringLiteral("frmArquivo_Ini"));
    setWindowTitle(QStringLiteral("Configurador do Arquivo de Incialização"));
    resize(640, 520);
    mmo1 = new QPlainTextEdit(this);
    mmo1->setObjectName(QStringLiteral("mmo1"));
    // Without wrapping, one line on screen is one line of the file.
    mmo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmo1->setFont(QFont(QStringLiteral("Monospace")));
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    btnModificar = botao(this, QStringLiteral("btnModificar"), QStringLiteral("&Modificar"), [this] { btnModificarClick(); });
    btnGravar = botao(this, QStringLiteral("btnGravar"), QStringLiteral("&Gravar"), [this] { btnGravarClick(); });
    btnFechar = botao(this, QStringLiteral("btnFechar"), QStringLiteral("&Fechar"), [this] { close(); });
    auto* barra = new QHBoxLayout;
    barra->addWidget(lblStatus, 1);
    barra->addWidget(btnModificar);
    barra->addWidget(btnGravar);
    barra->addWidget(btnFechar);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(mmo1, 1);
    lay->addLayout(barra);
}

// The file name is appended with no separator, so pastaPrograma must already end in one.
QString TfrmArquivo_Ini::caminho() const
{
    return m_ctx.dm.pastaPrograma() + QStringLiteral("conf.ini");
}

// Starts locked and replaces the memo text with the file's content, so edits left unsaved at an
// earlier closing do not come back.
void TfrmArquivo_Ini::FormShow()
{
    lblStatus->clear();
    mmo1->setReadOnly(true);
    btnGravar->setEnabled(false);
    btnModificar->setEnabled(true);
    m_lido = leArquivoIni(caminho());
    mmo1->setPlainText(m_lido.texto);
}

void TfrmArquivo_Ini::btnModificarClick()
{
    mmo1->setReadOnly(false);
    lblStatus->setText(QStringLiteral("Edição do Arquivo Habilitada"));
    btnGravar->setEnabled(true);
    btnModificar->setEnabled(false);
}

void TfrmArquivo_Ini::btnGravarClick()
{
    // m_lido still holds the read the edited text started from. It must not be refreshed before
    // this call, or the writer would get a state that does not match the memo.
    gravaArquivoIni(caminho(), mmo1->toPlainText(), m_lido, m_ctx.dm.segredos());
    // what is shown again is what was written, secrets masked
    m_lido = leArquivoIni(caminho());
    mmo1->setPlainText(m_lido.texto);
    mmo1->setReadOnly(true);
    lblStatus->setText(QStringLiteral("Alterações Salvas"));
    btnGravar->setEnabled(false);
    btnModificar->setEnabled(true);
}

} // namespace kiv::conf_tool::ui
