/*
 * Lists the customised report templates in a tree and edits the chosen one as plain text.
 * FormShow() fills the tree through enche(), and a change of selection runs tvModelosChange(),
 * which stores the path in m_arquivo once the file has loaded as a template. btnEditarClick()
 * works on m_arquivo alone, so an empty value means there is nothing to edit.
 */
#include "conf-tool/ui/TfrmRel_Personalizados.h"

#include "conf-tool/TDMDados.h"
#include "conf-tool/ui/Botoes.h"
#include "conf-tool/ui/ContextoConf.h"
#include "platform/ini/LocalTextFile.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportTemplate.h"
#include "platform/ui/DialogService.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kiv::conf_tool::ui {

TfrmRel_Personalizados::TfrmRel_Personalizados(ContextoConf& contexto, QWidget* parent) : BaseWindow(parent), m_ctx(contexto)
{
    setObjectName(QStringLiteral("frmRel_Personalizados"));
    setWindowTitle(QStringLiteral("Relatórios Personalizados"));
    resize(480, 520);
    tvModelos = new QTreeWidget(this);
    tvModelos->setObjectName(QStringLiteral("tvModelos"));
    tvModelos->setHeaderHidden(true);
    connect(tvModelos, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* no) {
        platform::ui::guarded(this, [&] { tvModelosChange(no); });
    });
    btnEditar = botao(this, QStringLiteral("btnEditar"), QStringLiteral("Editar"), [this] { btnEditarClick(); });
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(tvModelos, 1);
    lay->addWidget(btnEditar, 0, Qt::AlignRight);
}

QString TfrmRel_Personalizados::pasta() const
{
    QString p = m_ctx.dm.pastaPrograma() + QStringLiteral("relatorios/personalizados");
    // Callers append names directly to this path, so it must end with a slash.
    if (!p.endsWith(u'/'))
        p += u'/';
    return p;
}

// Adds the entries of one folder, sorted by name, and calls itself for each subfolder. A null
// `pai` means the top level of the tree.
void TfrmRel_Personalizados::enche(QTreeWidgetItem* pai, const QString& caminho)
{
    const QDir dir(caminho);
    for (const QFileInfo& info : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        // Hidden entries are listed on purpose, but names that begin with a dot are left out.
        if (info.fileName().startsWith(u'.'))
            continue;
        auto* no = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(tvModelos);
        no->setText(0, info.fileName());
        no->setIcon(0, style()->standardIcon(info.isDir() ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));
        if (info.isDir())
            enche(no, info.absoluteFilePath());
    }
}

void TfrmRel_Personalizados::FormShow()
{
    // Forgets the earlier choice before the tree is rebuilt, so the button cannot open a template
    // picked from the old listing.
    m_arquivo.clear();
    tvModelos->clear();
    enche(nullptr, pasta());
}

void TfrmRel_Personalizados::tvModelosChange(QTreeWidgetItem* no)
{
    // Cleared before any test, so each early return below leaves the edit button without effect.
    m_arquivo.clear();
    if (!no)
        return;
    const QString caminho = no->parent() ? QString(pasta() + no->parent()->text(0) + u'/' + no->text(0))
                                          : QString(pasta() + no->text(0));
    // Only a file inside the folder is ever opened or written, whatever links the folder holds.
    const QString real = QFileInfo(caminho).canonicalFilePath();
    const QString raiz = QFileInfo(pasta()).canonicalFilePath();
    // A path that does not exist has an empty canonical form and stops here. The slash after the
    // root matters: without it a sibling such as "personalizados2/x" would pass as lying inside
    // "personalizados".
    if (real.isEmpty() || raiz.isEmpty() || !real.startsWith(raiz + u'/') || !QFileInfo(real).isFile())
        return;
    try {
        (void)platform::report::ReportTemplate::load(real);
        // Reached only if load() did not throw. The loaded template is dropped, since loading
        // serves here as a test and the editor reads the text again.
        m_arquivo = real;
    } catch (const std::exception&) {
        // not a template: nothing is loaded, and nothing is said
    }
}

void TfrmRel_Personalizados::btnEditarClick()
{
    if (m_arquivo.isEmpty())
        return;
    QFile f(m_arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Não foi possível abrir %1").arg(m_arquivo).toStdString());
    const QString texto = QString::fromUtf8(f.readAll());
    // Closed before the editor opens, so the file is not held while the user types and can be
    // replaced on saving.
    f.close();

    QDialog editor(this);
    editor.setObjectName(QStringLiteral("frmEditor_Modelo"));
    editor.setWindowTitle(QStringLiteral("Modelo - ") + QFileInfo(m_arquivo).fileName());
    auto* mmo = new QPlainTextEdit(&editor);
    mmo->setObjectName(QStringLiteral("mmoModelo"));
    mmo->setFont(QFont(QStringLiteral("Monospace")));
    mmo->setPlainText(texto);
    mmo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The handler captures local variables by reference, which holds because exec() below does not
    // return until the dialog has closed.
    QPushButton* salvar = botao(&editor, QStringLiteral("btnSalvar"), QStringLiteral("Salvar"), [&] {
        // a template that would not load is never written over a good one
        try {
            (void)platform::report::ReportTemplate::parse(mmo->toPlainText(), m_arquivo);
        } catch (const std::exception& e) {
            m_ctx.dialogs.showMessage(QStringLiteral("O modelo não foi salvo: ") + QString::fromUtf8(e.what()));
            // Returns without closing the editor, so the user keeps the rejected text and can
            // correct it.
            return;
        }
        // Written as UTF-8, matching how it was read. accept() comes after the write, so an
        // exception from the write leaves the editor open with its text.
        platform::writeFileAtomically(m_arquivo, mmo->toPlainText().toUtf8());
        editor.accept();
    });
    QPushButton* fechar = botao(&editor, QStringLiteral("btnFechar"), QStringLiteral("Fechar"), [&] { editor.reject(); });
    auto* barra = new QHBoxLayout;
    barra->addStretch();
    barra->addWidget(salvar);
    barra->addWidget(fechar);
    auto* lay = new QVBoxLayout(&editor);
    lay->addWidget(mmo, 1);
    lay->addLayout(barra);
    editor.resize(860, 620);
    (void)editor.exec();
}

} // namespace kiv::conf_tool::ui
