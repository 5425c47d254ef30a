/*
 * Offers a check box per standard table and imports the ticked ones into the local database. The
 * boxes in `caixas` stand in the order of tabelasPadrao(), and their positions are what
 * Button1Click() passes to CopiaTabelasPadrao. An import first loads the public tables if one of
 * their boxes is ticked, then makes sure of the central connection, and then copies. A failure in
 * these steps leaves as an exception, so the success message appears only at the end of a full
 * run.
 */
#include "conf-tool/ui/TfrmTabelas_Padrao.h"

#include "conf-tool/TDMDados.h"
#include "conf-tool/TabelasPadrao.h"
#include "conf-tool/ui/Botoes.h"
#include "conf-tool/ui/ContextoConf.h"
#include "conf-tool/ui/TfrmTabelas_Padrao_filtro.h"
#include "platform/ui/DialogService.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kiv::conf_tool::ui {

TfrmTabelas_Padrao::TfrmTabelas_Padrao(ContextoConf& contexto, TfrmTabelas_Padrao_filtro& filtro, QWidget* parent)
    : BaseWindow(parent), m_ctx(contexto), m_filtro(filtro)
{
    setObjectName(QStringLiteral("frmTabelas_Padrao"));
    setWindowTitle(QStringLiteral("Tabela Padrão"));
    auto* grade = new QGridLayout;
    int n = 0;
    for (const TabelaPadrao& t : tabelasPadrao()) {
        auto* c = new QCheckBox(t.legenda.toString(), this);
        c->setObjectName(t.caixa.toString());
        // Fills columns of 11 boxes from top to bottom: box 12, counting from 0, lands in row 1 of
        // column 1.
        grade->addWidget(c, n % 11, n / 11);
        caixas << c;
        ++n;
    }
    btn1 = botao(this, QStringLiteral("btn1"), QStringLiteral("Marcar Todos"), [this] { btn1Click(); });
    Button1 = botao(this, QStringLiteral("Button1"), QStringLiteral("&Importar"), [this] { Button1Click(); });
    btn2 = botao(this, QStringLiteral("btn2"), QStringLiteral("&Fechar"), [this] { btn2Click(); });
    lblProgresso = new QLabel(this);
    lblProgresso->setObjectName(QStringLiteral("lblProgresso"));
    auto* barra = new QHBoxLayout;
    barra->addWidget(btn1);
    barra->addWidget(lblProgresso, 1);
    barra->addWidget(Button1);
    barra->addWidget(btn2);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(grade);
    lay->addLayout(barra);
}

// Returns null for an unknown name. The callers here use the result without a test, so the names
// they pass must exist in tabelasPadrao().
QCheckBox* TfrmTabelas_Padrao::caixa(const QString& nome) const
{
    for (QCheckBox* c : caixas)
        if (c->objectName() == nome)
            return c;
    return nullptr;
}

void TfrmTabelas_Padrao::FormShow()
{
    // Removes the progress text that an import ended by an exception leaves behind.
    lblProgresso->clear();
    try {
        (void)m_ctx.dm.conectaServidor();
    } catch (const std::exception&) {
        // silent here: the first table that reads the central database says why it cannot
    }
}

void TfrmTabelas_Padrao::btn1Click()
{
    const bool marcar = !caixa(QStringLiteral("chkClientes"))->isChecked();
    for (QCheckBox* c : std::as_const(caixas))
        c->setChecked(marcar);
    btn1->setText(caixa(QStringLiteral("chkClientes"))->isChecked() ? QStringLiteral("Desmarcar Todos")
                                                                    : QStringLiteral("Marcar Todos"));
}

void TfrmTabelas_Padrao::Button1Click()
{
    QList<int> marcadas;
    for (int i = 0; i < caixas.size(); ++i)
        if (caixas.at(i)->isChecked())
            marcadas << i;
    TDMDados& dm = m_ctx.dm;
    // The public tables come with the program: no central database is needed for them.
    bool publicas = false;
    for (const char* nome : {"chkCST", "chkCFOP", "chkNCM", "chkUnidade_prod"})
        publicas = publicas || caixa(QString::fromLatin1(nome))->isChecked();
    if (publicas) {
        lblProgresso->setText(QStringLiteral("Tabelas públicas (CST, CFOP, unidades, NCM)..."));
        // Lets the label repaint while the import holds the thread. User input is left out, so a
        // click cannot start a second import or close the window halfway.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // A non-empty return value is the error text; it is turned into an exception, which skips
        // the remaining steps.
        if (const QString erro = carregaTabelasPublicas(dm.con1_config, QCoreApplication::applicationDirPath());
            !erro.isEmpty())
            throw std::runtime_error(erro.toStdString());
        lblProgresso->clear();
    }
    // Tried again here because FormShow() ignores a failed connection; this time the reason is
    // reported.
    if (!marcadas.isEmpty() && !dm.conServidor.isConnected()) {
        if (const QString motivo = dm.conectaServidor(); !motivo.isEmpty())
            throw std::runtime_error(motivo.toStdString());
    }
    // Stays empty when no company record is loaded.
    QString regime;
    if (dm.qryEmpresa.isActive() && !dm.qryEmpresa.isEmpty())
        regime = dm.qryEmpresa.fieldByName(QStringLiteral("REGIME_FED")).asString();
    CopiaTabelasPadrao copia(dm.con1_config, dm.conServidor, regime);
    // The callbacks must be in place before executa() runs. They capture `this` and `dm` by
    // reference, which is sound because `copia` lives no longer than this call.
    copia.escolheTelas = [this](const QStringList& filtros) { return m_filtro.escolhe(filtros); };
    copia.leCentral = [&dm](const std::function<void()>& leitura) { dm.comServidor(leitura); };
    copia.progresso = [this](const QString& tabela, int linhas) {
        lblProgresso->setText(QStringLiteral("%1: %2 linha(s)").arg(tabela).arg(linhas));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    (void)copia.executa(marcadas);
    lblProgresso->clear();
    m_ctx.dialogs.showMessage(QStringLiteral("Tarefa concluída com Sucesso!"));
}

void TfrmTabelas_Padrao::btn2Click()
{
    // Hides the window without destroying it, so the ticks are still there when the same window is
    // shown again.
    hide();
}

} // namespace kiv::conf_tool::ui
