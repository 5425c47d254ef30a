// Window, spreadsheet and system routines of the shared routine unit.
#include "shell/rotinas/uFuncoes.h"

#include "platform/db/Dataset.h"
#include "platform/report/DatasetDataSource.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportExport.h"
#include "platform/ui/DialogService.h"
#include "shell/ui/TfrmToast.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSysInfo>
#include <QUrl>
#include <QWidget>

#include <sys/stat.h>
#include <unistd.h>

namespace kiv::shell {

namespace {

// The user's own export folder (0700), made when missing; empty when the path is taken by something
// that is not a folder of this user. Exports from earlier days are removed.
QString pastaExportacoesDoUsuario()
{
    // The user id in the folder name keeps users apart when both variants share a base such as the
    // temp folder. With XDG_RUNTIME_DIR unset or empty, user 1000 gets "kiv-exportacoes-1000"
    // under the temp folder.
    const QString base = qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") ? QDir::tempPath()
                                                                        : qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString pasta = base + QStringLiteral("/kiv-exportacoes-") + QString::number(::getuid());
    const QByteArray nativo = QFile::encodeName(pasta);
    // EEXIST is accepted because the folder normally stays from an earlier export. mkdir leaves an
    // existing entry as it is, so the type, owner and mode still have to be checked below.
    if (::mkdir(nativo.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat st {};
    // lstat: a link planted under the name in a shared folder is refused, not followed
    if (::lstat(nativo.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return {};
    // An existing folder may be open to others, for instance 0755, so it is brought back to 0700
    // before use. If that fails, the empty result makes the export stop.
    if ((st.st_mode & 0777) != 0700 && ::chmod(nativo.constData(), 0700) != 0)
        return {};
    // The limit is the same clock time yesterday, not midnight: at 10:00 today, a file written at
    // 09:00 yesterday goes and one from 11:00 yesterday stays. This leaves recent exports in place
    // for a spreadsheet program that may still have them open.
    const QDateTime ontem = QDateTime::currentDateTime().addDays(-1);
    for (const QFileInfo& f : QDir(pasta).entryInfoList(QDir::Files))
        if (f.lastModified() < ontem)
            QFile::remove(f.filePath());
    return pasta;
}

// One toast window is shared by the whole program. The QPointer turns null by itself when the
// window is destroyed, so exibe_toast can test it and build a new one instead of using a dangling
// pointer.
QPointer<ui::TfrmToast>& toast()
{
    static QPointer<ui::TfrmToast> w;
    return w;
}

} // namespace

void exibe_alerta(platform::ui::DialogService& dialogs, const QString& titulo, const QString& mensagem, bool ciente)
{
    dialogs.alert(titulo, mensagem, ciente);
}

// The answer is stored as text whatever `tipo` was, because inputValue's result goes straight into
// the QVariant. Callers that asked for a number or a date must convert it themselves.
void entrada_valor(platform::ui::DialogService& dialogs, const QString& titulo, const QString& texto, quint8 tipo,
                   QVariant& resultado, int largura, const QString& mascara)
{
    using platform::ui::ValueKind;
    platform::ui::ValuePrompt prompt;
    prompt.title = titulo;
    prompt.prompt = texto;
    // Codes 0, 1 and 2 pick integer, number and date; 3 and above fall back to plain text.
    switch (tipo) {
    case 0: prompt.kind = ValueKind::Integer; break;
    case 1: prompt.kind = ValueKind::Number; break;
    case 2: prompt.kind = ValueKind::Date; break;
    default: prompt.kind = ValueKind::Text; break;
    }
    prompt.editWidth = largura;
    prompt.format = mascara;
    resultado = QVariant(dialogs.inputValue(prompt));
}

// The typed text must match dd/MM/yyyy and be a real day. "31/02/2024", or an empty text, gives a
// null QDate, so callers test the result with isValid().
QDate seleciona_data(platform::ui::DialogService& dialogs)
{
    platform::ui::ValuePrompt prompt;
    prompt.title = QStringLiteral("Calendário");
    prompt.prompt = QStringLiteral("Data:");
    prompt.kind = platform::ui::ValueKind::Date;
    const QDate data = QDate::fromString(dialogs.inputValue(prompt).trimmed(), QStringLiteral("dd/MM/yyyy"));
    return data.isValid() ? data : QDate();
}

ui::TfrmToast* frmToast()
{
    return toast().data();
}

void exibe_toast(const QString& mensagem)
{
    if (!toast())
        toast() = new ui::TfrmToast(nullptr);
    toast()->ShowToast(mensagem, 3500);
}

// Counts this application's top-level windows whose title contains the text, ignoring case. Hidden
// windows count too, since topLevelWidgets() lists them, and an empty text matches every window.
int conta_janelas(const QString& texto)
{
    const QString procurado = texto.toUpper();
    int n = 0;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle().left(255).toUpper().contains(procurado))
            ++n;
    return n;
}

bool abreArquivo(const QString& caminho)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
}

// The path comes back only when the file was written, restricted to its owner and opened by
// `abrir`. Other outcomes give an empty string. Only ReportError is caught here; other exceptions
// pass to the caller.
QString exporta_excel(const platform::db::Dataset& dataset, platform::ui::DialogService& dialogs,
                      const AbreArquivo& abrir)
{
    // A closed or empty dataset ends without a message, unlike a failed export, though the caller
    // receives the same empty string.
    if (!dataset.isActive() || dataset.isEmpty())
        return {};
    const QString pasta = pastaExportacoesDoUsuario();
    // Milliseconds in the name keep quick successive exports apart: 5 March 2024 at 14:07:09.123
    // gives "exportacao_20240305_140709123.xlsx". The path stays empty when the folder was
    // refused, which skips the export below.
    const QString caminho = pasta.isEmpty() ? QString() : QDir(pasta).filePath(
        QStringLiteral("exportacao_%1.xlsx").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmsszzz"))));
    bool aberto = false;
    try {
        if (!caminho.isEmpty()) {
            platform::report::exportDataSourceXlsx(platform::report::DatasetDataSource(dataset), caminho);
            // Permissions come first, and the && stops before `abrir` when they can't be set, so
            // the file is not handed to a viewer while others might read it.
            aberto = QFile::setPermissions(caminho, QFileDevice::ReadOwner | QFileDevice::WriteOwner) && abrir(caminho);
        }
    } catch (const platform::report::ReportError&) {
        aberto = false;
    }
    if (!aberto) {
        // Clears away a file that was partly written or could not be opened. With an empty path
        // there is nothing to remove and the call just fails.
        QFile::remove(caminho);
        dialogs.showMessage(QStringLiteral("Erro ao gerar o arquivo, verifique se o excel está instalado corretamente"));
        return {};
    }
    return caminho;
}

QString nome_computador()
{
    return QSysInfo::machineHostName().left(255);
}

// Walks /proc and compares each process name with the text, ignoring case and accepting a part of
// the name: "relat" finds "Kiv_Relatorios". The calling process is examined as well.
bool processo_em_execucao(const QString& texto)
{
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numero = false;
        (void)pid.toInt(&numero);
        // Process folders in /proc are named by their number, such as "1234"; entries like "sys"
        // or "net" are skipped.
        if (!numero)
            continue;
        // The executable's name; processes of other users hide their link, so fall back on the
        // name the kernel keeps (cut at 15 characters).
        QString nome = QFileInfo(QFileInfo(proc.filePath(pid + QStringLiteral("/exe"))).symLinkTarget()).fileName();
        // Because the kernel's name is cut, a search text longer than 15 characters can't match a
        // process that is reached through this fallback.
        if (nome.isEmpty()) {
            QFile comm(proc.filePath(pid + QStringLiteral("/comm")));
            if (comm.open(QIODevice::ReadOnly))
                nome = QString::fromUtf8(comm.readAll()).trimmed();
        }
        if (!nome.isEmpty() && nome.contains(texto, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace kiv::shell
