/*
 * Gives the base register window a concrete table, editors and grid columns. The constructor just
 * wires them: the editors are bound to dsTabela, which points at qryEmbalagens, and no row is read
 * yet. FormShow reads the rows once the program code has been accepted, so the table must exist
 * before the window is shown. The button and search overrides wrap the base handlers, adding the
 * page, the focus, a default value or the filter text.
 */
#include "shell/ui/tests/CadastroTeste.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DbCheckBox.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbDateEdit.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace kiv::shell::ui::testing {

using namespace platform::ui;

// The serial column numbers the rows 1 to 5 in this order, and the tests count on it: code 1 is
// CAIXA PAPELAO 40X30, code 5 is BALDE 3,6L. The create statement has no "if not exists", so run
// this once per database.
const char* const kEmbalagensSql =
    "create table embalagens (codigo serial primary key, descricao varchar(40), sigla varchar(6),"
    " tipo varchar(12), validade date, ativo varchar(3));"
    "insert into embalagens (descricao, sigla, tipo, validade, ativo) values"
    " ('CAIXA PAPELAO 40X30', 'CX40', 'CAIXA', '2027-03-31', 'SIM'),"
    " ('FARDO 12 UNIDADES', 'FD12', 'FARDO', '2026-12-31', 'SIM'),"
    " ('PACOTE 500G', 'PC500', 'PACOTE', '2027-06-30', 'SIM'),"
    " ('SACO 25KG', 'SC25', 'SACO', '2026-09-30', 'NAO'),"
    " ('BALDE 3,6L', 'BD36', 'UNIDADE', '2028-01-31', 'SIM');"
    "insert into programas (codigo, descricao) values ('Z9000', 'CADASTRO DE EMBALAGENS');";

// The base is built before qryEmbalagens, so the dataset can be handed to dsTabela in the body at
// the earliest.
TfrmCad_Embalagens::TfrmCad_Embalagens(CadastroContext context, platform::db::Connection& connection,
                                       QWidget* parent)
    : TfrmCad_Modelo(std::move(context), parent), qryEmbalagens(connection)
{
    setWindowTitle(QStringLiteral("Cadastro de Embalagens"));
    qryEmbalagens.setName(QStringLiteral("qryEmbalagens"));
    dsTabela->setDataset(&qryEmbalagens);

    auto* page = new QVBoxLayout(tsDetalhe);
    page->setContentsMargins(16, 14, 16, 16);
    auto* dados = new QGroupBox(QStringLiteral("Dados da embalagem"), tsDetalhe);
    dados->setObjectName(QStringLiteral("grpDados"));
    dados->setStyleSheet(QStringLiteral("#grpDados { font-weight: bold; color: #3e4c59; border: 1px solid #d5dbe3;"
                                        " border-radius: 4px; margin-top: 10px; padding: 16px 12px 12px 12px; }"
                                        "#grpDados::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; }"
                                        "#grpDados QLabel, #grpDados QCheckBox { font-weight: normal; color: #1f2933; }"));
    auto* form = new QFormLayout(dados);
    form->setHorizontalSpacing(14);
    form->setVerticalSpacing(10);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Takes the member pointer by reference, so one call both creates the editor and fills the
    // member. The group box is the parent and owns the editor.
    auto edit = [&](DbEdit*& e, const char* name, const char* field, int width) {
        e = new DbEdit(dados);
        e->setObjectName(QString::fromLatin1(name));
        e->setDataSource(dsTabela);
        e->setDataField(QString::fromLatin1(field));
        e->setCharCase(CharCase::Upper);
        e->setFixedWidth(width);
    };
    edit(edtCodigo, "edtCodigo", "codigo", 90);
    // The database assigns the code, so the user can't type one.
    edtCodigo->setReadOnly(true);
    edit(edtDescricao, "edtDescricao", "descricao", 420);
    // Tag 1 marks an editor that must be filled before saving. Sigla has no tag and may stay
    // empty.
    setTag(edtDescricao, 1);
    edit(edtSigla, "edtSigla", "sigla", 90);
    cbxTipo = new DbComboBox(dados);
    cbxTipo->setObjectName(QStringLiteral("cbxTipo"));
    // The entries start with different letters, so a single key picks one: U selects UNIDADE.
    cbxTipo->addItems({QStringLiteral("CAIXA"), QStringLiteral("FARDO"), QStringLiteral("PACOTE"),
                       QStringLiteral("SACO"), QStringLiteral("UNIDADE")});
    cbxTipo->setDataSource(dsTabela);
    cbxTipo->setDataField(QStringLiteral("tipo"));
    cbxTipo->setFixedWidth(180);
    setTag(cbxTipo, 1);
    dtValidade = new DbDateEdit(dados);
    dtValidade->setObjectName(QStringLiteral("dtValidade"));
    dtValidade->setDataSource(dsTabela);
    dtValidade->setDataField(QStringLiteral("validade"));
    dtValidade->setFixedWidth(140);
    setTag(dtValidade, 1);
    chkAtivo = new DbCheckBox(dados);
    chkAtivo->setObjectName(QStringLiteral("chkAtivo"));
    chkAtivo->setText(QStringLiteral("Ativo"));
    chkAtivo->setDataSource(dsTabela);
    chkAtivo->setDataField(QStringLiteral("ativo"));
    form->addRow(QStringLiteral("Código"), edtCodigo);
    form->addRow(QStringLiteral("Descrição"), edtDescricao);
    form->addRow(QStringLiteral("Sigla"), edtSigla);
    form->addRow(QStringLiteral("Tipo"), cbxTipo);
    form->addRow(QStringLiteral("Validade"), dtValidade);
    form->addRow(QString(), chkAtivo);
    page->addWidget(dados);
    page->addStretch(1);

    // The order matters to the tests: section 1, the description, is the title they click to sort.
    dbgrdDBGrd1->setColumns({{QStringLiteral("codigo"), QStringLiteral("Código"), 80},
                             {QStringLiteral("descricao"), QStringLiteral("Descrição"), 380},
                             {QStringLiteral("sigla"), QStringLiteral("Sigla"), 90},
                             {QStringLiteral("tipo"), QStringLiteral("Tipo"), 120},
                             {QStringLiteral("validade"), QStringLiteral("Validade"), 110},
                             {QStringLiteral("ativo"), QStringLiteral("Ativo"), 70}});
    dbgrdDBGrd1->onDblClick = [this] { DBGrd1DblClick(); };
    dbgrdDBGrd1->onKeyDown = [this](QKeyEvent& e) { return DBGrd1KeyDown(e); };
}

void TfrmCad_Embalagens::FormShow()
{
    codigo_acesso = QStringLiteral("Z9000");
    // The code is set first because this check takes no argument. On refusal the base still runs,
    // to tell the user and close, but the query stays closed and no row is read.
    if (!acessoLiberado()) {
        TfrmCad_Modelo::FormShow();
        return;
    }
    qryEmbalagens.close();
    // Ordering by code makes record numbers predictable: record 3 of the starting rows is PACOTE
    // 500G.
    qryEmbalagens.setSql(QStringLiteral("select * from embalagens order by codigo"));
    qryEmbalagens.open();
    qryEmbalagens.fieldByName(QStringLiteral("descricao")).setDisplayLabel(QStringLiteral("Descrição"));
    qryEmbalagens.fieldByName(QStringLiteral("tipo")).setDisplayLabel(QStringLiteral("Tipo"));
    qryEmbalagens.first();
    // The base comes last, so it finds the dataset open and on its first row.
    TfrmCad_Modelo::FormShow();
}

void TfrmCad_Embalagens::btnNovoClick()
{
    // The base puts the table into insert state, which the default "SIM" written below needs.
    TfrmCad_Modelo::btnNovoClick();
    pgcOpcoes->setCurrentWidget(tsDetalhe);
    qryEmbalagens.fieldByName(QStringLiteral("ativo")).setAsString(QStringLiteral("SIM"));
    edtDescricao->setFocus();
}

void TfrmCad_Embalagens::btnModificarClick()
{
    TfrmCad_Modelo::btnModificarClick();
    // The base may decline, for instance on an empty table; then neither the page nor the focus
    // moves.
    if (!qryEmbalagens.isEditing())
        return;
    pgcOpcoes->setCurrentWidget(tsDetalhe);
    edtDescricao->setFocus();
}

void TfrmCad_Embalagens::edtPesquisaChange()
{
    // The filter must be stored before the base handler applies it. filtroLike keeps the typed
    // text as one literal, so a quote in it is searched for like any other character.
    filtro_pesquisa = filtroLike(QStringLiteral("descricao"), edtPesquisa->text());
    TfrmCad_Modelo::edtPesquisaChange();
}

} // namespace kiv::shell::ui::testing
