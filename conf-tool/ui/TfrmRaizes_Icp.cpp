/*
 * Installs certificate authorities from a .zip or a folder into the folder that destino() derives
 * from conf.ini. The two choosers only fill the text field, so a typed path works just as well.
 * btnInstalarClick() reads that field, hands source and destination to fiscal::instalaRaizesIcp()
 * and shows the resulting report.
 */
#include "conf-tool/ui/TfrmRaizes_Icp.h"

#include "conf-tool/TDMDados.h"
#include "conf-tool/ui/Botoes.h"
#include "conf-tool/ui/ContextoConf.h"
#include "fiscal/base/RaizesIcp.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DialogService.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace kiv::conf_tool::ui {

TfrmRaizes_Icp::TfrmRaizes_Icp(ContextoConf& contexto, QWidget* parent) : BaseWindow(parent), m_ctx(contexto)
{
    setObjectName(QStringLiteral("frmRaizes_Icp"));
    setWindowTitle(QStringLiteral("Certificados ICP-Brasil"));
    resize(640, 420);
    auto* rotulo = new QLabel(QStringLiteral("Cadeias da ICP-Brasil publicadas pelo ITI (arquivo .zip ou pasta):"), this);
    edtOrigem = new QLineEdit(this);
    edtOrigem->setObjectName(QStringLiteral("edtOrigem"));
    // The choosers are looked up when a button is clicked, so replacing them after construction
    // takes effect. An unset chooser behaves like a cancelled one.
    escolheArquivo = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("Arquivo .zip (*.zip);;Todos (*)"));
    };
    escolhePasta = [this] { return QFileDialog::getExistingDirectory(this); };
    btnArquivo = botao(this, QStringLiteral("btnArquivo"), QStringLiteral("&Arquivo..."), [this] {
        // A cancelled dialog returns an empty string, and the path already in the field is then
        // kept.
        if (const QString a = escolheArquivo ? escolheArquivo() : QString(); !a.isEmpty())
            edtOrigem->setText(a);
    });
    btnPasta = botao(this, QStringLiteral("btnPasta"), QStringLiteral("&Pasta..."), [this] {
        if (const QString p = escolhePasta ? escolhePasta() : QString(); !p.isEmpty())
            edtOrigem->setText(p);
    });
    btnInstalar = botao(this, QStringLiteral("btnInstalar"), QStringLiteral("&Instalar"), [this] { btnInstalarClick(); });
    btnFechar = botao(this, QStringLiteral("btnFechar"), QStringLiteral("&Fechar"), [this] { close(); });
    mmoRelatorio = new QPlainTextEdit(this);
    mmoRelatorio->setObjectName(QStringLiteral("mmoRelatorio"));
    mmoRelatorio->setReadOnly(true);
    auto* origem = new QHBoxLayout;
    origem->addWidget(edtOrigem, 1);
    origem->addWidget(btnArquivo);
    origem->addWidget(btnPasta);
    auto* barra = new QHBoxLayout;
    barra->addStretch(1);
    barra->addWidget(btnInstalar);
    barra->addWidget(btnFechar);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(rotulo);
    lay->addLayout(origem);
    lay->addWidget(mmoRelatorio, 1);
    lay->addLayout(barra);
}

QString TfrmRaizes_Icp::destino() const
{
    // The file name is appended directly, so pastaPrograma() has to end with a separator:
    // "/opt/kiv/" gives "/opt/kiv/conf.ini".
    const QString pasta = m_ctx.dm.pastaPrograma();
    return fiscal::certificadosConfiaveis(
        pasta, platform::IniFile(pasta + QStringLiteral("conf.ini"))
                   .readString(u"NFE", QString::fromLatin1(fiscal::kEntradaCertificadosConfiaveis)));
}

void TfrmRaizes_Icp::onShow()
{
    // Replaces the report of an earlier installation each time the window is shown, and names the
    // destination before anything is installed.
    mmoRelatorio->setPlainText(QStringLiteral("Os certificados vão para %1.").arg(destino()));
}

void TfrmRaizes_Icp::btnInstalarClick()
{
    // Blanks around the path are dropped, so a field holding only spaces counts as empty.
    const QString origem = edtOrigem->text().trimmed();
    if (origem.isEmpty()) {
        m_ctx.dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Escolha o arquivo .zip ou a pasta dos certificados"));
        return;
    }
    const fiscal::InstalacaoRaizes r = fiscal::instalaRaizesIcp(origem, destino());
    // The report is written before success is tested, so a failed run leaves its details on screen
    // behind the alert.
    mmoRelatorio->setPlainText(r.relatorio());
    if (r.ok())
        m_ctx.dialogs.showMessage(QStringLiteral("%1 certificado(s) de autoridade instalado(s) em %2")
                                      .arg(r.instalados.size())
                                      .arg(destino()));
    else
        m_ctx.dialogs.alert(QStringLiteral("Alerta"), r.erro);
}

} // namespace kiv::conf_tool::ui
