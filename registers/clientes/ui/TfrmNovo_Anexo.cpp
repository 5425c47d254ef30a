/*
 * Attaches a file picked by the user to the current customer, as a database row plus a copy in the
 * company's folder. The file button only fills in the path; the attach button checks both fields
 * and then hands over to anexa, which reports each problem by throwing. The click handler turns
 * such an exception into a message and leaves the window open, so closing happens only after a
 * successful commit.
 */
#include "registers/clientes/ui/TfrmNovo_Anexo.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"
#include "registers/clientes/ClientesGravacao.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/EstiloJanelas.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace kiv::registers::clientes::ui {

using namespace platform::ui;

// Builds a file name that is free in the folder. For 5 March 2024 at 14:07, customer "12" and
// "/tmp/nota.pdf" it gives "050324140712nota.pdf", or "050324140712nota (2).pdf" if that one
// exists. The folder is put in front of the name as it stands, so it has to bring its own trailing
// separator.
QString nomeAnexo(const QDateTime& quando, const QString& id_cliente, const QString& arquivo, const QString& pasta)
{
    const QString base = quando.toString(QStringLiteral("ddMMyyhhmm")) + id_cliente;
    const QFileInfo info(arquivo);
    const QString proprio = info.fileName();
    QString nome = base + proprio;
    // Only the last extension is split off: "a.tar.gz" is numbered as "a.tar (2).gz". A name
    // without an extension leaves this empty, and the number then goes at the very end.
    const QString sufixo = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QString raiz = proprio.left(proprio.length() - sufixo.length());
    // The unnumbered name is tested first, so numbering starts at 2 and stops at the first name
    // not found in the folder.
    for (int n = 2; QFileInfo::exists(pasta + nome); ++n)
        nome = base + raiz + QStringLiteral(" (%1)").arg(n) + sufixo;
    return nome;
}

TfrmNovo_Anexo::TfrmNovo_Anexo(shell::ui::CadastroContext context, QWidget* parent)
    : BaseWindow(parent), m_context(std::move(context))
{
    setObjectName(QStringLiteral("frmNovo_Anexo"));
    setWindowTitle(QStringLiteral("Novo Anexo"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(620, 190);
    setFont(uiFont(QStringLiteral("Tahoma"), 13));
    setStyleSheet(shell::ui::estiloConsulta());
    // The picker is a replaceable function; getOpenFileName returns a null string when the user
    // cancels, which btnArquivoClick treats as no choice.
    escolheArquivo = [](QWidget* pai) { return QFileDialog::getOpenFileName(pai); };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    auto* grid = new QGridLayout;
    edtArquivo = new Edit(this);
    edtArquivo->setObjectName(QStringLiteral("edtArquivo"));
    btnArquivo = new QPushButton(QStringLiteral("..."), this);
    btnArquivo->setObjectName(QStringLiteral("btnArquivo"));
    // Inside a QDialog an auto-default button can be pressed by Enter typed in a field; turning
    // this off keeps Enter from opening the picker.
    btnArquivo->setAutoDefault(false);
    btnArquivo->setStyleSheet(QStringLiteral("min-width: 30px; padding: 4px 8px;"));
    edtNome = new Edit(this);
    edtNome->setObjectName(QStringLiteral("edtNome"));
    edtNome->setCharCase(CharCase::Upper);
    edtNome->setMaxLength(40);
    grid->addWidget(new QLabel(QStringLiteral("Arquivo a ser Anexado"), this), 0, 0, 1, 2);
    grid->addWidget(edtArquivo, 1, 0);
    grid->addWidget(btnArquivo, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Nome para o Anexo"), this), 2, 0, 1, 2);
    grid->addWidget(edtNome, 3, 0, 1, 2);
    layout->addLayout(grid);
    layout->addStretch(1);
    auto* bar = new QHBoxLayout;
    btnAnexar = new QPushButton(QStringLiteral("Anexar"), this);
    btnAnexar->setObjectName(QStringLiteral("btnAnexar"));
    btnAnexar->setProperty("principal", true);
    btnAnexar->setAutoDefault(false);
    bar->addStretch(1);
    bar->addWidget(btnAnexar);
    layout->addLayout(bar);

    connect(btnArquivo, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnArquivoClick(); }); });
    connect(btnAnexar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnAnexarClick(); }); });
}

// Both fields start blank at every showing, so a window shown again does not offer the previous
// attachment.
void TfrmNovo_Anexo::FormShow()
{
    edtArquivo->clear();
    edtNome->clear();
}

void TfrmNovo_Anexo::btnArquivoClick()
{
    const QString caminho = escolheArquivo ? escolheArquivo(this) : QString();
    // Cancelling the picker keeps whatever path the field already held.
    if (!caminho.isEmpty())
        edtArquivo->setText(caminho);
}

void TfrmNovo_Anexo::btnAnexarClick()
{
    // Trimming makes a field holding only spaces count as empty, here and for the name below.
    if (edtArquivo->text().trimmed().isEmpty()) {
        m_context.dialogs.showMessage(QStringLiteral("Arquivo não selecionado!"));
        return;
    }
    if (edtNome->text().trimmed().isEmpty()) {
        m_context.dialogs.showMessage(QStringLiteral("Nome do anexo não pode estar em branco!"));
        return;
    }
    try {
        anexa();
    } catch (const std::exception& e) {
        m_context.dialogs.showMessage(QString::fromUtf8(e.what()));
        return;
    }
    close();
}

// The steps run in a fixed order: insert the row, copy the file, commit. The copy comes before the
// commit because a row can still be rolled back at that point.
void TfrmNovo_Anexo::anexa()
{
    auto& dm = m_context.dmgeral;
    if (!dm.qryClientes.isActive() || dm.qryClientes.isEmpty())
        throw std::runtime_error("Nenhum cliente selecionado");
    const QString id = dm.qryClientes.fieldByName(QStringLiteral("id_cliente")).asString();
    // An already open company query is read again, so a folder changed since it was opened is
    // picked up.
    if (dm.qryEmpresa.isActive())
        dm.qryEmpresa.refresh();
    else
        dm.qryEmpresa.open();
    const platform::db::Field* caminho = dm.qryEmpresa.isEmpty() ? nullptr
                                                                 : dm.qryEmpresa.findField(QStringLiteral("caminho_anexo"));
    const QString pasta = caminho ? caminho->asString().trimmed() : QString();
    const QString origem = edtArquivo->text().trimmed();
    const QString nome = nomeAnexo(agora(), id, origem, pasta);
    const QString destino = pasta + nome;
    const auto& login = dm.qryLogin;

    // The row and its copy together: a copy that fails takes the row back.
    platform::db::Transaction transacao(dm.UniConnection1);
    // The row stores the bare file name without the folder, and a null user when nobody is logged
    // in.
    insereAnexo(dm.UniConnection1, edtNome->text().trimmed(), nome, id.toInt(), agora().date(),
                login.isActive() && !login.isEmpty() ? login.fieldByName(QStringLiteral("idusuario")).value() : QVariant());
    // QFile::copy never overwrites: it returns false if the destination exists, and the exception
    // then leaves before the commit.
    if (!QFile::copy(origem, destino))
        throw std::runtime_error(QStringLiteral("Não foi possível copiar o arquivo para %1").arg(destino).toStdString());
    try {
        transacao.commit();
    } catch (...) {
        // The file system is outside the transaction, so a failed commit has to delete the copy by
        // hand; the rethrow lets btnAnexarClick show the original error.
        QFile::remove(destino);
        throw;
    }
}

} // namespace kiv::registers::clientes::ui
