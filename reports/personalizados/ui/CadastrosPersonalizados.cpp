/*
 * Builds three maintenance screens on the shared TfrmCad_Modelo form: custom fields, custom
 * reports and scripts. Each constructor binds a query to dsTabela, lays out editors on tsDetalhe
 * and sets the grid's columns, but loads no rows. Rows arrive in FormShow, which sets the access
 * code, checks it and only then opens the query before handing over to the base form. The
 * new-record and search handlers wrap the base ones, adding focus or a filter on one column. Two
 * screens own their query, while the reports screen works on one held by the context's extra
 * module.
 */
#include "reports/personalizados/ui/CadastrosPersonalizados.h"

#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbMemo.h"
#include "platform/ui/Edit.h"
#include "shell/TDMExtra.h"
#include "shell/Tdmgeral.h"

#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>

namespace kiv::reports::personalizados::ui {

using platform::ui::DbEdit;
using platform::ui::DbMemo;

namespace {

// Closes first because the query may still be open from an earlier showing; opening it again runs
// the select anew.
void reabre(platform::db::Query& q, const QString& sql)
{
    q.close();
    q.setSql(sql);
    q.open();
}

// The editor is created as a child of pai, which rotulo later relies on. A tamanho of 0 sets no
// length limit, as the report id does.
DbEdit* editor(QWidget* pai, platform::ui::DataSource* ds, const char* nome, const char* campo, int tamanho)
{
    auto* e = new DbEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setDataSource(ds);
    e->setDataField(QString::fromLatin1(campo));
    if (tamanho > 0)
        e->setMaxLength(tamanho);
    return e;
}

DbMemo* memo(QWidget* pai, platform::ui::DataSource* ds, const char* nome, const char* campo)
{
    auto* m = new DbMemo(pai);
    m->setObjectName(QString::fromLatin1(nome));
    m->setDataSource(ds);
    m->setDataField(QString::fromLatin1(campo));
    return m;
}

// Each field takes two grid rows, the label at linha and the widget just below it, so the next
// field in the same column starts at linha + 2. The label is created under w's parent, so w must
// already have one.
void rotulo(QGridLayout* g, int linha, const QString& texto, QWidget* w, int coluna = 0)
{
    g->addWidget(new QLabel(texto, w->parentWidget()), linha, coluna);
    g->addWidget(w, linha + 1, coluna);
}

} // namespace

TfrmCad_Campo_Personalizado::TfrmCad_Campo_Personalizado(shell::ui::CadastroContext context, QWidget* parent)
    : TfrmCad_Modelo(std::move(context), parent)
{
    // The parameter named context hides the method and was already moved into the base, so this->
    // is needed to reach the stored one.
    qryCampos_personalizados.setConnection(this->context().dmgeral.UniConnection1);
    setObjectName(QStringLiteral("frmCad_Campo_Personalizado"));
    setWindowTitle(QStringLiteral("Cadastros de Campo Personalizado"));
    dsTabela->setDataset(&qryCampos_personalizados);
    auto* g = new QGridLayout(tsDetalhe);
    dbedtTabela = editor(tsDetalhe, dsTabela, "dbedtTabela", "tabela", 25);
    dbedtCampo = editor(tsDetalhe, dsTabela, "dbedtCampo", "campo", 25);
    dbedtTamanho = editor(tsDetalhe, dsTabela, "dbedtTamanho", "tamanho", 9);
    dbedtMascara = editor(tsDetalhe, dsTabela, "dbedtMascara", "mascara", 25);
    rotulo(g, 0, QStringLiteral("Tabela"), dbedtTabela);
    rotulo(g, 0, QStringLiteral("Campo"), dbedtCampo, 1);
    rotulo(g, 2, QStringLiteral("Tamanho"), dbedtTamanho);
    rotulo(g, 2, QStringLiteral("Máscara"), dbedtMascara, 1);
    // The two pairs of fields fill rows 0 to 3; the empty row 4 takes the spare height and keeps
    // them at the top.
    g->setRowStretch(4, 1);
    dbgrdDBGrd1->setColumns({{QStringLiteral("id_campo_personalizado"), QStringLiteral("Id"), 50, false},
                             {QStringLiteral("tabela"), QStringLiteral("Tabela"), 180},
                             {QStringLiteral("campo"), QStringLiteral("Campo"), 180},
                             {QStringLiteral("tamanho"), QStringLiteral("Tamanho"), 80},
                             {QStringLiteral("mascara"), QStringLiteral("Máscara"), 180}});
}

void TfrmCad_Campo_Personalizado::FormShow()
{
    // Set before acessoLiberado() so that the check and the base FormShow both run under this
    // screen's code. When access is denied the base still runs, but the query is not opened here.
    codigo_acesso = QStringLiteral("A0600");
    if (!acessoLiberado()) {
        TfrmCad_Modelo::FormShow();
        return;
    }
    auto& q = qryCampos_personalizados;
    reabre(q, QStringLiteral("select * from campos_personalizado"));
    q.setIndexFieldNames(QStringLiteral("tabela"));
    q.first();
    TfrmCad_Modelo::FormShow();
}

void TfrmCad_Campo_Personalizado::btnNovoClick()
{
    // The base goes first because it is what may put the query into editing; if it did not, focus
    // stays where it was.
    TfrmCad_Modelo::btnNovoClick();
    if (qryCampos_personalizados.isEditing())
        dbedtTabela->setFocus();
}

void TfrmCad_Campo_Personalizado::edtPesquisaChange()
{
    // The table name in any case it was stored in.
    filtro_pesquisa = filtroLike(QStringLiteral("tabela"), edtPesquisa->text());
    // The filter text and the case option are both in place before the base handler runs.
    auto& q = qryCampos_personalizados;
    q.setFilterOptions({.caseInsensitive = true});
    TfrmCad_Modelo::edtPesquisaChange();
}

TfrmCad_Relatorios_Personalizados::TfrmCad_Relatorios_Personalizados(shell::ui::CadastroContext context, QWidget* parent)
    : TfrmCad_Modelo(std::move(context), parent)
{
    setObjectName(QStringLiteral("frmCad_Relatorios_Personalizados"));
    setWindowTitle(QStringLiteral("Cadastro Relatórios Personalizados"));
    // This query lives in the context's extra module, so FormShow's closing and reopening of it is
    // seen by whatever else uses that same object.
    dsTabela->setDataset(&this->context().extra.qryRelatorios_Personalizados);
    auto* g = new QGridLayout(tsDetalhe);
    dbedtId = editor(tsDetalhe, dsTabela, "dbedtId", "id_relatorio_personalizados", 0);
    dbedtId->setReadOnly(true);
    dbedtNome = editor(tsDetalhe, dsTabela, "dbedtNome", "nome", 60);
    dbmmoSql = memo(tsDetalhe, dsTabela, "dbmmoSql", "sql");
    rotulo(g, 0, QStringLiteral("Id"), dbedtId);
    rotulo(g, 0, QStringLiteral("Nome do Relatório"), dbedtNome, 1);
    // Placed by hand because rotulo cannot span columns: the memo covers both, and row 3 takes the
    // spare height.
    g->addWidget(new QLabel(QStringLiteral("Comando Sql"), tsDetalhe), 2, 0);
    g->addWidget(dbmmoSql, 3, 0, 1, 2);
    g->setColumnStretch(1, 1);
    g->setRowStretch(3, 1);
    dbgrdDBGrd1->setColumns({{QStringLiteral("id_relatorio_personalizados"), QStringLiteral("Id"), 50},
                             {QStringLiteral("nome"), QStringLiteral("Nome do Relatório"), 400}});
}

void TfrmCad_Relatorios_Personalizados::FormShow()
{
    codigo_acesso = QStringLiteral("A3500");
    if (!acessoLiberado()) {
        TfrmCad_Modelo::FormShow();
        return;
    }
    reabre(context().extra.qryRelatorios_Personalizados, QStringLiteral("select * from relatorio_personalizados"));
    TfrmCad_Modelo::FormShow();
}

void TfrmCad_Relatorios_Personalizados::btnNovoClick()
{
    TfrmCad_Modelo::btnNovoClick();
    // Without a record being edited, the user stays on the current page.
    if (!context().extra.qryRelatorios_Personalizados.isEditing())
        return;
    // The detail page comes forward first, so the field that gets the focus is on view.
    pgcOpcoes->setCurrentWidget(tsDetalhe);
    dbedtNome->setFocus();
}

void TfrmCad_Relatorios_Personalizados::edtPesquisaChange()
{
    filtro_pesquisa = filtroLike(QStringLiteral("nome"), edtPesquisa->text());
    TfrmCad_Modelo::edtPesquisaChange();
    // Column 0 is the Id only because it comes first in the constructor's setColumns list;
    // reordering that list would hide another column here.
    dbgrdDBGrd1->setColumnVisible(0, false);
}

TfrmCad_Scripts::TfrmCad_Scripts(shell::ui::CadastroContext context, QWidget* parent)
    : TfrmCad_Modelo(std::move(context), parent)
{
    qryPython.setConnection(this->context().dmgeral.UniConnection1);
    setObjectName(QStringLiteral("frmCad_Scripts"));
    setWindowTitle(QStringLiteral("Cadastro de Scripts"));
    dsTabela->setDataset(&qryPython);
    auto* g = new QGridLayout(tsDetalhe);
    dbedtNome = editor(tsDetalhe, dsTabela, "dbedtNome", "nome", 40);
    dbmmoScript = memo(tsDetalhe, dsTabela, "dbmmoScript", "codigo");
    dbmmoLayout = memo(tsDetalhe, dsTabela, "dbmmoLayout", "layout");
    rotulo(g, 0, QStringLiteral("Nome"), dbedtNome);
    rotulo(g, 2, QStringLiteral("Script"), dbmmoScript);
    rotulo(g, 4, QStringLiteral("Layout"), dbmmoLayout);
    // Spare height is shared 3 to 1 between the memos: of 400 extra pixels, the script gets about
    // 300 and the layout about 100.
    g->setRowStretch(3, 3);
    g->setRowStretch(5, 1);
    dbgrdDBGrd1->setColumns({{QStringLiteral("id_python"), QStringLiteral("Id"), 50},
                             {QStringLiteral("nome"), QStringLiteral("Nome"), 300}});
}

void TfrmCad_Scripts::FormShow()
{
    codigo_acesso = QStringLiteral("A2600");
    if (!acessoLiberado()) {
        TfrmCad_Modelo::FormShow();
        return;
    }
    // A script runs with what the scripts' login reads: writing one takes the administrator.
    if (liberacao && !liberacao()) {
        // A refusal leaves no rows from an earlier showing in the grid, and the base FormShow is
        // skipped because the form is asked to close.
        qryPython.close();
        postClose();
        return;
    }
    auto& q = qryPython;
    reabre(q, QStringLiteral("select * from python"));
    q.setIndexFieldNames(QStringLiteral("codigo"));
    q.first();
    TfrmCad_Modelo::FormShow();
}

} // namespace kiv::reports::personalizados::ui
