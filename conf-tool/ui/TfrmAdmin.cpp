/*
 * Lets the user edit the branch connection list in a grid over the data module's qryEmpresa_bd.
 * FormShow loads the rows and installs the password conversions; the buttons then append, post or
 * delete on that same dataset, and closing posts a pending edit. The dataset belongs to the data
 * module, not to the window, so its state outlasts the window being hidden.
 */
#include "conf-tool/ui/TfrmAdmin.h"

#include "conf-tool/TDMDados.h"
#include "conf-tool/ui/Botoes.h"
#include "conf-tool/ui/ContextoConf.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DialogService.h"

#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kiv::conf_tool::ui {

namespace {
// The display and the input check must use this same text, because an unchanged cell is recognised
// by comparing with it.
const QString kMascara = QStringLiteral("********");
}

// Builds the widgets and links the grid to the dataset, but reads no rows; that is left to
// FormShow.
TfrmAdmin::TfrmAdmin(ContextoConf& contexto, QWidget* parent) : BaseWindow(parent), m_ctx(contexto)
{
    setObjectName(QStringLiteral("frmAdmin"));
    setWindowTitle(QStringLiteral("Admin"));
    resize(760, 420);
    dsEmpresa_bd = new platform::ui::DataSource(this);
    dsEmpresa_bd->setDataset(&m_ctx.dm.qryEmpresa_bd);
    pgc1 = new QTabWidget(this);
    pgc1->setObjectName(QStringLiteral("pgc1"));
    auto* filiais = new QWidget(pgc1);
    auto* lf = new QVBoxLayout(filiais);
    dbgrdFiliais = new platform::ui::DbGrid(filiais);
    dbgrdFiliais->setObjectName(QStringLiteral("dbgrdFiliais"));
    dbgrdFiliais->setDataSource(dsEmpresa_bd);
    dbgrdFiliais->setColumns({{QStringLiteral("filial"), QStringLiteral("Filial"), 160},
                              {QStringLiteral("ip"), QStringLiteral("Servidor"), 150},
                              {QStringLiteral("porta"), QStringLiteral("Porta"), 60},
                              {QStringLiteral("banco"), QStringLiteral("Banco"), 110},
                              {QStringLiteral("usuario"), QStringLiteral("Usuário"), 110},
                              {QStringLiteral("senha"), QStringLiteral("Senha"), 100}});
    dbgrdFiliais->setReadOnly(false);
    lf->addWidget(dbgrdFiliais, 1);
    btnNovo = botao(filiais, QStringLiteral("btnNovo"), QStringLiteral("&Novo"), [this] { btnNovoClick(); });
    btnGravar = botao(filiais, QStringLiteral("btnGravar"), QStringLiteral("&Gravar"), [this] { btnGravarClick(); });
    btnExcluir = botao(filiais, QStringLiteral("btnExcluir"), QStringLiteral("&Excluir"), [this] { btnExcluirClick(); });
    auto* barra = new QHBoxLayout;
    barra->addWidget(btnNovo);
    barra->addWidget(btnGravar);
    barra->addWidget(btnExcluir);
    barra->addStretch();
    lf->addLayout(barra);
    pgc1->addTab(filiais, QStringLiteral("Filiais"));
    auto* opcoes = new QWidget(pgc1);
    auto* lo = new QVBoxLayout(opcoes);
    // no behaviour of their own in this system
    btnIniciarSistema = new QPushButton(QStringLiteral("Iniciar Sistema"), opcoes);
    btnIniciarSistema->setObjectName(QStringLiteral("btnIniciarSistema"));
    btnImportarTabelas = new QPushButton(QStringLiteral("Importar tabelas basicas"), opcoes);
    btnImportarTabelas->setObjectName(QStringLiteral("btnImportarTabelas"));
    lo->addWidget(btnIniciarSistema);
    lo->addWidget(btnImportarTabelas);
    lo->addStretch();
    pgc1->addTab(opcoes, QStringLiteral("Opções"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(pgc1);
}

void TfrmAdmin::FormShow()
{
    auto& q = m_ctx.dm.qryEmpresa_bd;
    // Closing before setting the SQL makes each run of FormShow read the rows afresh.
    q.close();
    q.setSql(QStringLiteral("select * from empresa_bd order by id_empresa_bd"));
    q.open();
    // The password cell shows a mask; what is typed there is kept protected under the site key.
    platform::db::Field& senha = q.fieldByName(QStringLiteral("senha"));
    // An empty password stays visibly empty, so a branch without one can be told from a branch
    // whose password is hidden.
    senha.onGetText = [](const platform::db::Field& f, QString& texto, bool) {
        texto = f.asString().isEmpty() ? QString() : kMascara;
    };
    const platform::crypto::SecretProtector& segredos = m_ctx.dm.segredos();
    // The handler keeps a reference to the data module's protector, so the data module must
    // outlive it.
    senha.onSetText = [&segredos](platform::db::Field& f, const QString& texto) {
        // Leaving the cell with the mask still in it must keep the stored value; otherwise
        // "********" itself would be protected and saved as the password.
        if (texto == kMascara)
            return;
        // Clearing the cell stores an empty string, not a protected one, which the display test
        // for emptiness relies on.
        f.setAsString(texto.isEmpty() ? QString() : segredos.protect(texto, platform::crypto::SecretKind::DatabaseValue));
    };
    dbgrdFiliais->reload();
}

void TfrmAdmin::btnNovoClick()
{
    // The new row stays pending until btnGravarClick or onClose posts it.
    m_ctx.dm.qryEmpresa_bd.append();
    dbgrdFiliais->reload();
}

void TfrmAdmin::btnGravarClick()
{
    auto& q = m_ctx.dm.qryEmpresa_bd;
    if (q.isEditing())
        q.post();
}

void TfrmAdmin::btnExcluirClick()
{
    auto& q = m_ctx.dm.qryEmpresa_bd;
    // Without an open dataset holding a row there is nothing to delete, so the question is not
    // asked.
    if (!q.isActive() || q.isEmpty())
        return;
    if (m_ctx.dialogs.ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente deletar?"),
                          platform::ui::MessageIcon::Question,
                          platform::ui::DialogButton::Ok | platform::ui::DialogButton::Cancel,
                          platform::ui::DialogButton::Cancel)
        != platform::ui::DialogButton::Ok)
        return;
    // A pending edit is dropped first, so the delete does not start from the editing state.
    if (q.isEditing())
        q.cancel();
    q.del();
    dbgrdFiliais->reload();
}

void TfrmAdmin::onClose(platform::ui::CloseAction& action)
{
    // the branch list is stored when the window closes
    platform::ui::guarded(this, [this] {
        if (m_ctx.dm.qryEmpresa_bd.isEditing())
            m_ctx.dm.qryEmpresa_bd.post();
    });
    // Hiding keeps the instance alive for JanelasConf, which hands the same window out again. This
    // is set outside the guarded call, so a post that fails is reported but does not hold the
    // window open.
    action = platform::ui::CloseAction::Hide;
}

} // namespace kiv::conf_tool::ui
