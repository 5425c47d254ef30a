/*
 * Turns a descriptor into a working register window: editors, grid columns, SQL statement, search
 * and table-specific checks all come from its data. The constructor picks the dataset, binds it to
 * the shared data source and builds the editors; showing the window then opens the data, except
 * for detail windows and refused access. Button handlers wrap the base class steps, with the
 * checks before the base save and the defaults after the base insert. m_query is the dataset
 * edited and listed, while qryChecagem runs the counting queries so that the row being edited is
 * not disturbed.
 */
#include "shell/ui/TfrmCad_Auxiliar.h"

#include "platform/db/Dataset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DbMemo.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "platform/ui/FieldMarks.h"
#include "platform/ui/UnhandledError.h"
#include "shell/Tdmgeral.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace kiv::shell::ui {

using platform::db::DatasetState;
using namespace platform::ui;

namespace {

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// Joins a two-line label for use as a field name: "Data\nInicial" becomes "Data Inicial".
QString rotuloSimples(const char* rotulo)
{
    return s(rotulo).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

const char* const kEstiloGrupo =
    "QGroupBox { font-weight: bold; color: #3e4c59; border: 1px solid #d5dbe3; border-radius: 4px;"
    " margin-top: 10px; padding: 16px 12px 12px 12px; }"
    "QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; }"
    "QGroupBox QLabel, QGroupBox QCheckBox { font-weight: normal; color: #1f2933; }"
    "QGroupBox QGroupBox { margin-top: 14px; }";

} // namespace

// The descriptor is kept by reference and read again in later events, so it must outlive the
// window. m_query points either to a dataset of the data module or to m_propria; taking the
// address of m_propria before it is constructed is allowed because nothing is read through it yet.
TfrmCad_Auxiliar::TfrmCad_Auxiliar(const DescritorAuxiliar& descritor, shell::ui::CadastroContext context,
                                   QWidget* parent)
    : TfrmCad_Modelo(context, parent),
      m_descritor(descritor),
      m_query(descritor.query ? &(context.dmgeral.*descritor.query) : &m_propria),
      qryChecagem(context.dmgeral.UniConnection1),
      m_propria(context.dmgeral.UniConnection1)
{
    // Drops the first letter of the class name, so "TfrmExemplo" gives "frmExemplo".
    setObjectName(s(descritor.classe).mid(1));
    setWindowTitle(s(descritor.titulo));
    qryChecagem.setName(QStringLiteral("qryChecagem"));
    // Only the window's own dataset is named and given a statement here; one from the data module
    // keeps its own until abre() replaces it.
    if (!descritor.query) {
        m_propria.setName(s(descritor.propria));
        m_propria.setSql(QStringLiteral("select * from ") + s(descritor.tabela));
    }
    dsTabela->setDataset(m_query);
    buildEditors();

    QList<DbGrid::Column> colunas;
    for (const ColunaAuxiliar& c : descritor.colunas)
        colunas.append({s(c.campo), s(c.titulo), c.largura, c.visivel});
    dbgrdDBGrd1->setColumns(colunas);
    dbgrdDBGrd1->onDblClick = [this] { DBGrd1DblClick(); };
    dbgrdDBGrd1->onKeyDown = [this](QKeyEvent& e) { return DBGrd1KeyDown(e); };

    if (descritor.ativoInativo) {
        chk1 = new QCheckBox(QStringLiteral("Mostrar Inativos"), grpPesquisa);
        chk1->setObjectName(QStringLiteral("chk1"));
        chk1->setStyleSheet(QStringLiteral("font-weight: normal; color: #1f2933;"));
        grpPesquisa->layout()->addWidget(chk1);
        // clicked fires for user action only, so the setChecked() calls in FormShow() and
        // chk1Click() do not run the filter again.
        connect(chk1, &QCheckBox::clicked, this, [this] { guarded(this, [this] { chk1Click(); }); });
    }
}

// Walks the descriptor's fields once, creating for each an editor bound to dsTabela and a label,
// and records both by column name for editor() and rotulo(). Event handlers are attached after the
// loop because they look their editors up in that list.
void TfrmCad_Auxiliar::buildEditors()
{
    auto* page = new QVBoxLayout(tsDetalhe);
    page->setContentsMargins(16, 14, 16, 16);
    auto* dados = new QGroupBox(QStringLiteral("Dados"), tsDetalhe);
    dados->setObjectName(QStringLiteral("grpDados"));
    dados->setStyleSheet(s(kEstiloGrupo));
    auto* colunas = new QHBoxLayout(dados);
    colunas->setSpacing(28);

    // Long tables go in two columns; creation order is the tab order.
    int principais = 0;
    for (const CampoAuxiliar& c : m_descritor.campos)
        principais += c.noGrupo ? 0 : 1;
    // Grouped fields are not counted. Up to 7 fields stay in one column; 9 fields give (9 + 1) / 2
    // = 5 in the first column and 4 in the second.
    const int porColuna = principais > 7 ? (principais + 1) / 2 : principais;
    auto novoForm = [] {
        auto* f = new QFormLayout;
        f->setHorizontalSpacing(14);
        f->setVerticalSpacing(10);
        f->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
        f->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
        return f;
    };
    QFormLayout* form = novoForm();
    colunas->addLayout(form);
    QGroupBox* grupo = nullptr;
    QFormLayout* formGrupo = nullptr;
    int naColuna = 0;

    for (const CampoAuxiliar& c : m_descritor.campos) {
        QFormLayout* alvo = form;
        QWidget* pai = dados;
        if (c.noGrupo) {
            // The group box is created at the first grouped field and placed in the column being
            // filled then; later grouped fields join it wherever they stand in the descriptor.
            if (!grupo) {
                grupo = new QGroupBox(s(m_descritor.grupo), dados);
                grupo->setObjectName(QStringLiteral("grpParametros"));
                formGrupo = novoForm();
                grupo->setLayout(formGrupo);
                form->addRow(grupo);
            }
            alvo = formGrupo;
            pai = grupo;
        } else if (naColuna == porColuna) {
            form = novoForm();
            colunas->addLayout(form);
            naColuna = 0;
        }
        if (!c.noGrupo)
            ++naColuna;

        QWidget* w = nullptr;
        const QString campo = s(c.campo);
        // Pixels from characters: 10 characters give 10 * 9 + 24 = 114. Widths below 2 count as 2,
        // so the narrowest result is 42.
        const int largura = std::max(c.largura, 2) * 9 + 24;
        if (c.editor == Editor::Escolha) {
            auto* combo = new DbComboBox(pai);
            // "Caption=value" shows the caption and stores the value.
            for (const QString& item : s(c.itens).split(QLatin1Char('|'))) {
                // The split is at the first "=", so a value may itself contain that sign.
                const qsizetype igual = item.indexOf(QLatin1Char('='));
                if (igual < 0)
                    combo->addItem(item);
                else
                    combo->addItem(item.left(igual), item.mid(igual + 1));
            }
            // Starts with no item chosen, before the combo is bound to its column.
            combo->setCurrentIndex(-1);
            combo->setDataSource(dsTabela);
            combo->setDataField(campo);
            combo->setFixedWidth(std::max(largura, 110));
            combo->setObjectName(QStringLiteral("cbx") + campo);
            w = combo;
        } else if (c.editor == Editor::Memo) {
            auto* memo = new DbMemo(pai);
            memo->setObjectName(QStringLiteral("mmo") + campo);
            memo->setDataSource(dsTabela);
            memo->setDataField(campo);
            memo->setFixedSize(420, 90);
            w = memo;
        } else if (c.editor == Editor::Lookup) {
            // Each lookup gets its own source for the list of choices, owned by the window;
            // dsTabela remains the source of the column being edited. The descriptor must give
            // `lista` for this kind of editor, since the member pointer is dereferenced unchecked.
            auto* lista = new DataSource(this);
            lista->setDataset(&(context().dmgeral.*c.lista));
            auto* lookup = new DbLookupComboBox(pai);
            lookup->setListSource(lista);
            lookup->setKeyField(QStringLiteral("codigo"));
            lookup->setListField(QStringLiteral("descricao"));
            lookup->setDataSource(dsTabela);
            lookup->setDataField(campo);
            lookup->setFixedWidth(260);
            lookup->setObjectName(QStringLiteral("cbx") + campo);
            w = lookup;
        } else {
            auto* e = new DbEdit(pai);
            e->setDataSource(dsTabela);
            e->setDataField(campo);
            e->setObjectName(QStringLiteral("edt") + campo);
            if (c.editor == Editor::Texto) {
                e->setCharCase(CharCase::Upper);
                // The mask's length is added to the limit: width 8 with a 10-character mask allows
                // 18 characters.
                e->setMaxLength(c.largura + static_cast<int>(qstrlen(c.mascara)));
            }
            if (c.editor == Editor::Numero)
                e->setAlignment(Qt::AlignRight);
            if (c.editor == Editor::Chave)
                e->setReadOnly(true);
            // Two columns of long fields would pass a 1024-wide screen: narrower boxes, the text scrolls.
            e->setFixedWidth(std::min(largura, porColuna < principais ? 340 : 560));
            w = e;
        }
        // Tag 1 marks the editor of a required column; trocaEditor() copies it to a replacement.
        if (c.obrigatorio)
            setTag(w, 1);
        auto* rotulo = new QLabel(s(c.rotulo), pai);
        rotulo->setBuddy(w);
        alvo->addRow(rotulo, w);
        m_editores.append({campo, w});
        m_rotulos.append({campo, rotulo});
    }
    colunas->addStretch(1);
    page->addWidget(dados);
    page->addStretch(1);

    // An empty name in the descriptor finds no editor, so no automatic save is attached.
    if (QWidget* w = editor(s(m_descritor.gravaAoSair)))
        onExit(w, [this] {
            // The click handler is called directly, so the button's enabled state has to be tested
            // here.
            if (btnSalvar->isEnabled())
                btnSalvarClick();
        });
    if (QWidget* w = editor(s(m_descritor.gravaNoEnter)))
        platform::ui::onKeyDown(w, [this](QKeyEvent& e) {
            if (e.key() != Qt::Key_Return && e.key() != Qt::Key_Enter)
                return false;
            if (btnSalvar->isEnabled())
                btnSalvarClick();
            // Enter is consumed even when the save button is disabled; other keys go on to the
            // editor.
            return true;
        });
    // This rule needs a `codigo` field in the descriptor, and the next one a `descricao` field;
    // the editor found is passed on without a null test.
    if (m_descritor.regra == Regra::CodigoUnicoConta)
        onExit(editor(QStringLiteral("codigo")), [this] { codigoContaExit(); });
    if (m_descritor.regra == Regra::GrupoServicos)
        onExit(editor(QStringLiteral("descricao")), [this] { descricaoGrupoExit(); });
}

// Swaps the widget in the layout, then moves the required tag, the label's buddy and the list
// entry to the new one. The old editor is deleted last because its parent, layout and tag are read
// first. An unknown column changes nothing, and `novo` stays with the caller.
void TfrmCad_Auxiliar::trocaEditor(const QString& campo, QWidget* novo)
{
    for (auto& [nome, w] : m_editores) {
        if (nome.compare(campo, Qt::CaseInsensitive) != 0)
            continue;
        QWidget* antigo = w;
        // replaceWidget() hands back the layout item of the old widget, which the caller must
        // delete; it is null when the widget was not found, and deleting null is harmless.
        if (QLayout* l = antigo->parentWidget() ? antigo->parentWidget()->layout() : nullptr)
            delete l->replaceWidget(antigo, novo, Qt::FindChildrenRecursively);
        setTag(novo, tag(antigo));
        for (const auto& [n, rotulo] : std::as_const(m_rotulos))
            if (auto* r = qobject_cast<QLabel*>(rotulo); r && n.compare(campo, Qt::CaseInsensitive) == 0)
                r->setBuddy(novo);
        w = novo;
        delete antigo;
        return;
    }
}

// Compares names without regard to case and returns the first match, so "CODIGO" finds the editor
// of "codigo".
QWidget* TfrmCad_Auxiliar::editor(const QString& campo) const
{
    for (const auto& [nome, w] : m_editores) {
        if (nome.compare(campo, Qt::CaseInsensitive) == 0)
            return w;
    }
    return nullptr;
}

QWidget* TfrmCad_Auxiliar::rotulo(const QString& campo) const
{
    for (const auto& [nome, w] : m_rotulos) {
        if (nome.compare(campo, Qt::CaseInsensitive) == 0)
            return w;
    }
    return nullptr;
}

// Rebuilds the statement from the descriptor and reopens the dataset. Table `t`, condition "ativo
// = 'SIM'" and order "codigo" give "select * from t where ativo = 'SIM' order by codigo"; empty
// parts leave out their clause. The condition is inserted as written, so it must be complete SQL.
void TfrmCad_Auxiliar::abre(const QString& condicao)
{
    QString sql = QStringLiteral("select * from ") + s(m_descritor.tabela);
    if (!condicao.isEmpty())
        sql += QStringLiteral(" where ") + condicao;
    if (qstrlen(m_descritor.ordem))
        sql += QStringLiteral(" order by ") + s(m_descritor.ordem);
    m_query->close();
    m_query->setSql(sql);
    // Key columns are named before opening; the local sort is applied to the rows once they are
    // loaded.
    if (qstrlen(m_descritor.chaves))
        m_query->setKeyFields(s(m_descritor.chaves));
    m_query->open();
    if (qstrlen(m_descritor.ordenacao))
        m_query->setIndexFieldNames(s(m_descritor.ordenacao));
    m_query->first();
    aplicaFormatos();
}

// Sets label, format and mask on the dataset's fields, not on the editors. Called after each open
// made by abre() or the server search; a descriptor column absent from the result is skipped.
void TfrmCad_Auxiliar::aplicaFormatos()
{
    for (const CampoAuxiliar& c : m_descritor.campos) {
        platform::db::Field* f = m_query->findField(s(c.campo));
        if (!f)
            continue;
        f->setDisplayLabel(m_descritor.rotuloColuna ? s(c.campo) : rotuloSimples(c.rotulo));
        if (qstrlen(c.formato))
            f->setDisplayFormat(s(c.formato));
        if (qstrlen(c.mascara))
            f->setEditMask(s(c.mascara));
        // Fixed-width columns come back padded; the list holds the bare items.
        if (c.editor == Editor::Escolha)
            f->onGetText = [](const platform::db::Field& campo, QString& texto, bool) {
                // Only the displayed text is trimmed, from "SIM  " to "SIM"; the stored value is
                // not touched.
                texto = campo.asString();
                while (texto.endsWith(QLatin1Char(' ')))
                    texto.chop(1);
            };
    }
}

// A detail window only gets its formats and the base show, leaving the opener's row as it is.
// Otherwise the program code is set first, and a refused access skips the opening of the data but
// still runs the base show.
void TfrmCad_Auxiliar::FormShow()
{
    if (m_descritor.detalhe) {
        aplicaFormatos();
        TfrmCad_Modelo::FormShow();
        return;
    }
    codigo_acesso = s(m_descritor.codigo);
    if (!acessoLiberado()) {
        TfrmCad_Modelo::FormShow();
        return;
    }
    if (chk1)
        chk1->setChecked(false);
    abre(s(m_descritor.condicao));
    TfrmCad_Modelo::FormShow();
    // Done after the base show so that the hiding has the last word.
    if (m_descritor.escondeNovo)
        btnNovo->setVisible(false);
    escondeNovoExcluir();
}

void TfrmCad_Auxiliar::FormClose(CloseAction& action)
{
    TfrmCad_Modelo::FormClose(action);
    // Nothing is reopened when the close was called off.
    if (action == CloseAction::None || m_descritor.regra != Regra::GrupoServicos)
        return;
    // The service screens share this query and list the active groups only.
    m_query->close();
    m_query->setSql(QStringLiteral("select * from grupos_servicos where ativo = 'SIM'"));
    m_query->open();
}

// The base sets the general state first; the exceptions are then switched off whatever `valor` is.
// Every field of the descriptor has an editor by now, so the lookup needs no null test.
void TfrmCad_Auxiliar::habilita(bool valor)
{
    TfrmCad_Modelo::habilita(valor);
    if (m_descritor.detalhe)
        tsGeral->setEnabled(false);
    for (const CampoAuxiliar& c : m_descritor.campos) {
        if (c.editor == Editor::Desabilitado)
            editor(s(c.campo))->setEnabled(false);
    }
}

// Repeated after the base steps of show, page change and modify, so that the two buttons stay
// hidden whatever those steps did.
void TfrmCad_Auxiliar::escondeNovoExcluir()
{
    if (!m_descritor.soAltera)
        return;
    btnNovo->setVisible(false);
    btnExcluir->setVisible(false);
}

void TfrmCad_Auxiliar::pgcOpcoesChange()
{
    TfrmCad_Modelo::pgcOpcoesChange();
    escondeNovoExcluir();
}

void TfrmCad_Auxiliar::focaEditor()
{
    pgcOpcoes->setCurrentWidget(tsDetalhe);
    if (QWidget* w = editor(s(m_descritor.foco)))
        w->setFocus();
}

void TfrmCad_Auxiliar::btnNovoClick()
{
    TfrmCad_Modelo::btnNovoClick();
    // Without a focus editor the defaults are skipped too, so `padroes` needs `foco` to take
    // effect. The state test covers a base step that did not start the insert.
    if (!qstrlen(m_descritor.foco) || !m_query->isEditing())
        return;
    // "ativo=SIM;tipo=1" writes "SIM" to `ativo` and "1" to `tipo`; empty parts between semicolons
    // are ignored.
    for (const QString& par : s(m_descritor.padroes).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype igual = par.indexOf(QLatin1Char('='));
        m_query->fieldByName(par.left(igual)).setAsString(par.mid(igual + 1));
    }
    focaEditor();
}

void TfrmCad_Auxiliar::btnModificarClick()
{
    TfrmCad_Modelo::btnModificarClick();
    escondeNovoExcluir();
    if (!qstrlen(m_descritor.foco) || !m_query->isEditing())
        return;
    focaEditor();
}

// Runs a "select count(*)" with one or two named parameters and returns the first column. The
// second parameter is bound only when its name is given, so the statement must contain it exactly
// then.
int TfrmCad_Auxiliar::conta(const QString& sql, const QString& nome, const QVariant& valor, const QString& nome2,
                            const QVariant& valor2)
{
    qryChecagem.close();
    qryChecagem.setSql(sql);
    qryChecagem.setParam(nome, valor);
    if (!nome2.isEmpty())
        qryChecagem.setParam(nome2, valor2);
    qryChecagem.open();
    const int n = qryChecagem.field(0).asInteger();
    qryChecagem.close();
    return n;
}

// Each failed check returns before the base save, leaving the row in edit state for correction.
// The first test also makes a call with nothing being edited harmless.
void TfrmCad_Auxiliar::btnSalvarClick()
{
    if (!m_query->isEditing())
        return;
    if (m_descritor.ativoInativo && m_query->fieldByName(QStringLiteral("ativo")).asString().isEmpty()) {
        dialogs().alert(QStringLiteral("Alerta"), QStringLiteral("Campo obrigatório"));
        platform::ui::markInvalid(editor(QStringLiteral("ativo")));
        return;
    }
    if (m_descritor.regra == Regra::CodigoUnicoMovimento) {
        // The edited row itself is among those found only while its code is unchanged.
        const platform::db::Field& codigo = m_query->fieldByName(QStringLiteral("codigo"));
        int outros = 0;
        // When editing, a code kept at 10 asks for codigo = 10 and codigo <> 10, which finds
        // nothing; changing 10 to 20 counts the rows that already have 20.
        if (m_query->state() == DatasetState::Insert)
            outros = conta(QStringLiteral("select count(*) from movimentoestoque where codigo = :codigo"),
                           QStringLiteral("codigo"), codigo.value());
        else
            outros = conta(QStringLiteral("select count(*) from movimentoestoque where codigo = :codigo"
                                          " and codigo <> :antigo"),
                           QStringLiteral("codigo"), codigo.value(), QStringLiteral("antigo"), codigo.oldValue());
        if (outros > 0) {
            dialogs().alert(QStringLiteral("Alerta"), QStringLiteral("CFOP já cadastrado"));
            return;
        }
    }
    if (m_descritor.regra == Regra::GrupoServicos) {
        auto* descricao = dynamic_cast<DbEdit*>(editor(QStringLiteral("descricao")));
        if (descricao->text().trimmed().isEmpty()) {
            dialogs().alert(QStringLiteral("Erro"), QStringLiteral("Descrição tem que ter um valor"));
            bringToFront(descricao);
            return;
        }
    }
    TfrmCad_Modelo::btnSalvarClick();
    // A detail window closes only once the row has left the edit state; if the base save did not
    // finish, it stays open.
    if (m_descritor.detalhe && !m_query->isEditing())
        close();
}

void TfrmCad_Auxiliar::btnCancelaClick()
{
    TfrmCad_Modelo::btnCancelaClick();
    if (m_descritor.detalhe && !m_query->isEditing())
        close();
}

void TfrmCad_Auxiliar::codigoContaExit()
{
    if (!m_query->isEditing())
        return;
    const platform::db::Field& codigo = m_query->fieldByName(QStringLiteral("codigo"));
    if (codigo.asString().trimmed().isEmpty())
        return;
    // An unchanged code would find its own row and be reported as taken. Both sides are trimmed so
    // that padding alone does not count as a change.
    if (m_query->state() == DatasetState::Edit && codigo.asString().trimmed() == codigo.oldValue().toString().trimmed())
        return;
    if (conta(QStringLiteral("select count(*) from planocontadespesa where codigo = :codigo"), QStringLiteral("codigo"),
              codigo.value())
        > 0) {
        dialogs().alert(QStringLiteral("Alerta"), QStringLiteral("Este código já existe"));
        bringToFront(editor(QStringLiteral("codigo")));
    }
}

// A new record is compared with all groups; an existing one leaves out its own id, so keeping its
// name raises no alert.
void TfrmCad_Auxiliar::descricaoGrupoExit()
{
    if (!m_query->isEditing())
        return;
    const QVariant descricao = m_query->fieldByName(QStringLiteral("descricao")).value();
    if (m_query->state() == DatasetState::Insert) {
        if (conta(QStringLiteral("select count(*) from grupos_servicos where descricao = :descricao"),
                  QStringLiteral("descricao"), descricao)
            > 0) {
            dialogs().alert(QStringLiteral("Erro"), QStringLiteral("Descrição já cadastrada"));
            bringToFront(editor(QStringLiteral("descricao")));
        }
        return;
    }
    if (conta(QStringLiteral("select count(*) from grupos_servicos where descricao = :descricao"
                             " and id_grupos_servicos <> :id"),
              QStringLiteral("descricao"), descricao, QStringLiteral("id"),
              m_query->fieldByName(QStringLiteral("id_grupos_servicos")).value())
        > 0) {
        dialogs().alert(QStringLiteral("Erro"), QStringLiteral("Nome já cadastrado"));
        bringToFront(editor(QStringLiteral("descricao")));
    }
}

// Service groups do not use the base delete: a group that services still refer to is refused
// before the question is asked, and only Yes deletes. Other registers go straight to the base.
void TfrmCad_Auxiliar::btnExcluirClick()
{
    if (m_descritor.regra != Regra::GrupoServicos) {
        TfrmCad_Modelo::btnExcluirClick();
        return;
    }
    if (!m_query->isActive() || m_query->isEmpty())
        return;
    if (conta(QStringLiteral("select count(*) from servicos where id_grupos_servicos = :id"), QStringLiteral("id"),
              m_query->fieldByName(QStringLiteral("id_grupos_servicos")).value())
        > 0) {
        dialogs().alert(QStringLiteral("Erro"), QStringLiteral("Esse grupo esta ligado a um ou mais serviços"));
        return;
    }
    if (dialogs().ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente deletar?"), MessageIcon::Information,
                      DialogButtons(DialogButton::Yes) | DialogButton::No)
        == DialogButton::Yes)
        (void)excluiRegistro(*m_query);
}

void TfrmCad_Auxiliar::edtPesquisaChange()
{
    if (!m_query->isActive())
        return;
    switch (m_descritor.pesquisa) {
    case Pesquisa::Like:
        // The filter text is stored before the base handler runs, since the base takes no
        // argument.
        filtro_pesquisa = filtroLike(s(m_descritor.colunaPesquisa), edtPesquisa->text());
        TfrmCad_Modelo::edtPesquisaChange();
        break;
    case Pesquisa::Todos:
        m_query->setFiltered(false);
        break;
    case Pesquisa::Servidor:
        m_query->close();
        m_query->setSql(QStringLiteral("select * from ") + s(m_descritor.tabela)
                        + QStringLiteral(" where descricao like :texto order by ")
                        + (m_descritor.regra == Regra::GrupoServicos ? QStringLiteral("descricao")
                                                                      : QStringLiteral("codigo")));
        // The typed text is bound as a parameter, with "ab" becoming "%ab%". An empty box gives
        // "%%", which matches every description that is not null.
        m_query->setParam(QStringLiteral("texto"), QString(QLatin1Char('%') + edtPesquisa->text() + QLatin1Char('%')));
        m_query->open();
        aplicaFormatos();
        break;
    }
    // Applied after all three kinds of search; column 0 is the first one in the descriptor's grid
    // list.
    if (m_descritor.escondeCodigo)
        dbgrdDBGrd1->setColumnVisible(0, false);
}

void TfrmCad_Auxiliar::chk1Click()
{
    if (m_query->isEditing()) {
        dialogs().alert(QStringLiteral("Atenção"), QStringLiteral("Saia do modo de Edição ou Inclusão para filtrar os inativos"));
        QSignalBlocker bloqueio(chk1);
        // The click has already flipped the box, so flipping it again restores the state that
        // matches the listed rows.
        chk1->setChecked(!chk1->isChecked());
        return;
    }
    if (QWidget* descricao = editor(QStringLiteral("descricao")); descricao && descricao->isEnabled()) {
        chk1->setChecked(false);
        return;
    }
    // Ticked lists the inactive rows instead of the active ones, not both together. The statement
    // replaces the descriptor's `condicao`, and the local sort by description set next replaces
    // its `ordenacao`.
    abre(chk1->isChecked() ? QStringLiteral("ativo <> 'SIM'") : QStringLiteral("ativo = 'SIM'"));
    m_query->setIndexFieldNames(QStringLiteral("descricao"));
    m_query->first();
}

} // namespace kiv::shell::ui
