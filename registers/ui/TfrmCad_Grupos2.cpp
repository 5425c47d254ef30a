/*
 * Drives three dependent lists, one per group level, from the shared table descriptions in
 * kTabelas. Level n sits at index n - 1 of both kTabelas and niveis, while the handlers take 1 to
 * 3. FormShow() opens the lists from the top down, and a click in list 1 or 2 reopens the one
 * below with the current code as :pai. codigoGrupo() reads that code from the open query, so the
 * selection lives in the cursors alone. Adding, renaming and deleting check the user's right and
 * count rows first, then write to the database and refresh the list.
 */
#include "registers/ui/TfrmCad_Grupos2.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"
#include "registers/GruposProdutos.h"
#include "shell/Globals.h"
#include "shell/TDMExtra.h"
#include "shell/Tdmgeral.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::registers::ui {

using namespace platform::ui;

namespace {

// Table, key, name and parent column of each level.
using Tabela = TabelaGrupo;
// Indexed from 0, so kTabelas[nivel] is the table one level below nivel, which deletarClick()
// uses.
constexpr const auto& kTabelas = kTabelasGrupos;

QString s(const char* text)
{
    return QString::fromLatin1(text);
}

} // namespace

// The right check may come in empty; the one built on qryPermissao then takes its place. The
// queries only get their SQL here and stay closed until FormShow().
TfrmCad_Grupos2::TfrmCad_Grupos2(DialogService& dialogs, shell::Tdmgeral& dmgeral, shell::TDMExtra& extra,
                                 shell::ui::TemPermissao tem_permissao, QWidget* parent)
    : BaseWindow(parent), m_dialogs(dialogs), m_dmgeral(dmgeral), m_extra(extra),
      m_tem_permissao(std::move(tem_permissao))
{
    if (!m_tem_permissao)
        m_tem_permissao = shell::ui::permissaoDe(m_dmgeral.qryPermissao);
    for (int i = 0; i < 3; ++i) {
        const Tabela& t = kTabelas[i];
        Nivel& n = niveis[static_cast<size_t>(i)];
        n.qry.setConnection(dmgeral.UniConnection1);
        n.qry.setName(QStringLiteral("qryGrupo%1").arg(i + 1));
        n.qry.setReadOnly(true);
        // %1 fills three places, because the key of the group table is also the name of the column
        // in produtos that points to the group. Level 1 thus compares p.codigo_grupo1 with
        // g.codigo_grupo1 and returns the count as qtd.
        QString sql = QStringLiteral("select g.%1, g.%2, (select count(*) from produtos p where p.%1 = g.%1) as qtd"
                                     " from %3 g")
                          .arg(s(t.chave), s(t.nome), s(t.tabela));
        // Levels 2 and 3 list the groups of one parent, whose code abre() binds to :pai.
        if (i > 0)
            sql += QStringLiteral(" where g.%1 = :pai").arg(s(t.pai));
        n.qry.setSql(sql + QStringLiteral(" order by g.") + s(t.nome));
    }
    buildUi();
}

TfrmCad_Grupos2::~TfrmCad_Grupos2() = default;

void TfrmCad_Grupos2::buildUi()
{
    setObjectName(QStringLiteral("frmCad_Grupos2"));
    setWindowTitle(QStringLiteral("Grupos de produto"));
    resize(960, 560);
    setFont(uiFont(QStringLiteral("Tahoma"), 13));
    setStyleSheet(QStringLiteral(
        "#frmCad_Grupos2 { background: #f5f6f8; }"
        "QGroupBox { font-weight: bold; color: #3e4c59; border: 1px solid #d5dbe3; border-radius: 4px;"
        "  margin-top: 10px; padding: 14px 8px 8px 8px; background: #ffffff; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; }"
        "QLineEdit { font-weight: normal; padding: 4px 6px; border: 1px solid #b9c2cd; border-radius: 3px; }"
        "QLineEdit:focus { border-color: #1e6fb8; }"
        "QPushButton { font-weight: normal; padding: 5px 12px; border: 1px solid #b9c2cd; border-radius: 4px;"
        "  background: #eef1f5; color: #1f2933; }"
        "QPushButton:hover { background: #ffffff; }"
        "QPushButton#btnEscolher { background: #1e6fb8; color: #ffffff; border-color: #1e6fb8; font-weight: bold; }"
        "QHeaderView::section { background: #eef1f5; color: #3e4c59; padding: 4px 6px; border: none;"
        "  border-right: 1px solid #d5dbe3; border-bottom: 1px solid #d5dbe3; font-weight: bold; }"
        "QTableView { font-weight: normal; border: 1px solid #d5dbe3; gridline-color: #e4e8ee;"
        "  selection-background-color: #1e6fb8; selection-color: #ffffff; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 12);
    auto* colunas = new QHBoxLayout;
    colunas->setSpacing(10);
    for (int i = 0; i < 3; ++i) {
        Nivel& n = niveis[static_cast<size_t>(i)];
        const QString num = QString::number(i + 1);
        auto* box = new QGroupBox(QStringLiteral("Grupo ") + num, this);
        box->setObjectName(QStringLiteral("grpGrupo") + num);
        auto* col = new QVBoxLayout(box);
        auto* topo = new QHBoxLayout;
        n.edt = new Edit(box);
        n.edt->setObjectName(QStringLiteral("edtGrupo") + num);
        n.edt->setCharCase(CharCase::Upper);
        n.edt->setMaxLength(40);
        n.btnAdicionar = new QPushButton(QStringLiteral("Adicionar"), box);
        n.btnAdicionar->setObjectName(QStringLiteral("btnAdicionar") + num);
        topo->addWidget(n.edt, 1);
        topo->addWidget(n.btnAdicionar);
        col->addLayout(topo);
        n.ds = new DataSource(this);
        n.ds->setDataset(&n.qry);
        n.grade = new DbGrid(box);
        n.grade->setObjectName(QStringLiteral("dbgrdGrupo") + num);
        n.grade->setDataSource(n.ds);
        n.grade->setColumns({{s(kTabelas[i].nome), QStringLiteral("Grupo"), 200},
                             {QStringLiteral("qtd"), QStringLiteral("Produtos"), 84}});
        n.grade->horizontalHeader()->setStretchLastSection(false);
        n.grade->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        col->addWidget(n.grade, 1);
        auto* baixo = new QHBoxLayout;
        n.btnModificar = new QPushButton(QStringLiteral("Modificar"), box);
        n.btnModificar->setObjectName(QStringLiteral("btnModificar") + num);
        n.btnDeletar = new QPushButton(QStringLiteral("Deletar"), box);
        n.btnDeletar->setObjectName(QStringLiteral("btnDeletar") + num);
        baixo->addStretch(1);
        baixo->addWidget(n.btnModificar);
        baixo->addWidget(n.btnDeletar);
        col->addLayout(baixo);
        colunas->addWidget(box, 1);

        // Handlers take the level, hence i + 1. i and h are captured by value, since the connected
        // lambda outlives this pass of the loop.
        auto ligar = [this, i](QPushButton* b, void (TfrmCad_Grupos2::*h)(int)) {
            connect(b, &QPushButton::clicked, this, [this, i, h] { guarded(this, [&] { (this->*h)(i + 1); }); });
        };
        ligar(n.btnAdicionar, &TfrmCad_Grupos2::adicionarClick);
        ligar(n.btnModificar, &TfrmCad_Grupos2::modificarClick);
        ligar(n.btnDeletar, &TfrmCad_Grupos2::deletarClick);
        connect(n.grade, &QAbstractItemView::clicked, this, [this, i] { guarded(this, [&] { gradeClick(i + 1); }); });
        connect(n.edt, &QLineEdit::textChanged, this, [this, i] { guarded(this, [&] { pesquisaChange(i + 1); }); });
        // Level 1 is searched in any case, levels 2 and 3 in exact case: ABC finds a group stored
        // as Abc in list 1 but not in list 2.
        const bool semCaixa = i == 0;
        // Reads the box at the moment a row is tested, so a new text needs no new callback, just
        // another pass over the rows.
        n.qry.onFilterRecord = [this, i, semCaixa](platform::db::Dataset& d, bool& aceita) {
            aceita = d.fieldByName(s(kTabelas[i].nome))
                         .asString()
                         .contains(niveis[static_cast<size_t>(i)].edt->text(),
                                   semCaixa ? Qt::CaseInsensitive : Qt::CaseSensitive);
        };
    }
    layout->addLayout(colunas, 1);
    auto* rodape = new QHBoxLayout;
    rodape->addStretch(1);
    btnEscolher = new QPushButton(QStringLiteral("Escolher"), this);
    btnEscolher->setObjectName(QStringLiteral("btnEscolher"));
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    rodape->addWidget(btnEscolher);
    rodape->addWidget(btnFechar);
    layout->addLayout(rodape);
    connect(btnEscolher, &QPushButton::clicked, this, [this] { btnEscolherClick(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { btnFecharClick(); });
}

// 0 stands for "no group", so it must not be used as the code of a real one. The result follows
// the cursor and can differ after a click, a refresh or a change of filter.
int TfrmCad_Grupos2::codigoGrupo(int nivel) const
{
    const platform::db::Query& q = niveis[static_cast<size_t>(nivel - 1)].qry;
    if (!q.isActive() || q.isEmpty())
        return 0;
    return q.fieldByName(s(kTabelas[nivel - 1].chave)).asInteger();
}

void TfrmCad_Grupos2::fecha(int nivel)
{
    niveis[static_cast<size_t>(nivel - 1)].qry.close();
}

// Closes first, so that the new :pai takes hold at open(). Text left in the level's box goes on
// filtering the new rows. The cursor ends on the first row, which makes that group current without
// a click. At level 1 pai is ignored, as its SQL has no such parameter.
void TfrmCad_Grupos2::abre(int nivel, int pai)
{
    platform::db::Query& q = niveis[static_cast<size_t>(nivel - 1)].qry;
    q.close();
    if (nivel > 1)
        q.setParam(QStringLiteral("pai"), pai);
    q.setFiltered(!niveis[static_cast<size_t>(nivel - 1)].edt->text().isEmpty());
    q.open();
    q.first();
}

void TfrmCad_Grupos2::FormShow()
{
    setModalResult(ModalResult::None);
    abre(1, 0);
    // Held by reference, so the clear() below empties the global itself and the next showing does
    // not jump to the same group again. A text such as 12x fails toInt() and, like a code that is
    // not in the list, leaves the first row current.
    QString& localizar = shell::globals().codigo_localizar;
    if (!localizar.isEmpty()) {
        bool ok = false;
        const int codigo = localizar.toInt(&ok);
        if (!ok || !niveis[0].qry.locate(QStringLiteral("codigo_grupo1"), codigo))
            niveis[0].qry.first();
    }
    localizar.clear();
    // The order matters: each list takes its parent from the cursor of the list above, so level 1
    // must already stand on the located row.
    abre(2, codigoGrupo(1));
    abre(3, codigoGrupo(2));
}

// A click in list 1 opens list 2 on its first row but leaves list 3 closed until a group 2 is
// clicked, whereas FormShow() opens all three. Level 3 has no list below it, so its click changes
// nothing.
void TfrmCad_Grupos2::gradeClick(int nivel)
{
    if (nivel == 1) {
        fecha(2);
        fecha(3);
        if (codigoGrupo(1) > 0)
            abre(2, codigoGrupo(1));
    } else if (nivel == 2) {
        fecha(3);
        if (codigoGrupo(2) > 0)
            abre(3, codigoGrupo(2));
    }
}

void TfrmCad_Grupos2::pesquisaChange(int nivel)
{
    Nivel& n = niveis[static_cast<size_t>(nivel - 1)];
    // A closed list has no rows to test; abre() looks at the text itself when it opens the list.
    if (!n.qry.isActive())
        return;
    // Off and on again, so the rows are tested against the new text.
    n.qry.setFiltered(false);
    n.qry.setFiltered(!n.edt->text().isEmpty());
}

// Tells the user of a refusal itself, so the callers just return. direito names the right asked
// for under A2800: inclui, altera or exclui.
bool TfrmCad_Grupos2::permitido(const char* direito)
{
    if (m_tem_permissao(QStringLiteral("A2800"), s(direito)))
        return true;
    m_dialogs.showMessage(QStringLiteral("Acesso negado para seu usuário!"));
    return false;
}

// Levels 2 and 3 search under the current parent only, so the same name may stand under two
// different parents. It runs on the shared qryConsultas, whose previous SQL and rows are lost.
bool TfrmCad_Grupos2::existe(int nivel, const QString& nome)
{
    const Tabela& t = kTabelas[nivel - 1];
    auto& q = m_extra.qryConsultas;
    q.close();
    QString sql = QStringLiteral("select count(*) from %1 where %2 = :nome").arg(s(t.tabela), s(t.nome));
    if (nivel > 1)
        sql += QStringLiteral(" and %1 = :pai").arg(s(t.pai));
    q.setSql(sql);
    q.setParam(QStringLiteral("nome"), nome);
    if (nivel > 1)
        q.setParam(QStringLiteral("pai"), codigoGrupo(nivel - 1));
    q.open();
    const bool achou = q.field(0).asInteger() > 0;
    q.close();
    return achou;
}

// The name is trimmed and put in upper case before the duplicate check, so " leite " is both
// looked up and inserted as LEITE. Below level 1 a current parent is required, because its code
// goes into the new row.
void TfrmCad_Grupos2::adicionarClick(int nivel)
{
    Nivel& n = niveis[static_cast<size_t>(nivel - 1)];
    const QString nome = n.edt->text().trimmed().toUpper();
    if (nome.isEmpty()) {
        m_dialogs.showMessage(QStringLiteral("Nome do grupo é obrigatório"));
        n.edt->setFocus();
        return;
    }
    if (nivel > 1 && codigoGrupo(nivel - 1) == 0) {
        m_dialogs.showMessage(nivel == 2 ? QStringLiteral("Selecione o grupo 1") : QStringLiteral("Selecione o grupo 2"));
        return;
    }
    if (existe(nivel, nome)) {
        m_dialogs.showMessage(QStringLiteral("Grupo já Cadastrado!"));
        return;
    }
    if (!permitido("inclui"))
        return;
    // List 3 can be closed while a group 2 is current, because a click in list 1 reopens list 2
    // alone. Nothing is inserted in that state.
    if (nivel == 3 && !n.qry.isActive())
        return;
    insereGrupo(m_dmgeral.UniConnection1, nivel, nome, nivel > 1 ? codigoGrupo(nivel - 1) : 0);
    // The refresh brings in the new row. Clearing the box then fires textChanged, and
    // pesquisaChange() lifts the filter, so the whole list shows again.
    n.qry.refresh();
    n.edt->clear();
}

void TfrmCad_Grupos2::modificarClick(int nivel)
{
    if (!permitido("altera"))
        return;
    // Read before the dialog opens, so the update goes to the group that was current when the
    // button was pressed.
    const int codigo = codigoGrupo(nivel);
    QString nome;
    if (!m_dialogs.inputQuery(QStringLiteral("Digite um novo nome do grupo"), QStringLiteral("Digite:"), nome))
        return;
    nome = nome.trimmed().toUpper();
    if (existe(nivel, nome)) {
        m_dialogs.showMessage(QStringLiteral("Grupo já Cadastrado!"));
        return;
    }
    // An empty name or a list without a current group ends here with no message and no update.
    if (nome.isEmpty() || codigo == 0)
        return;
    const Tabela& t = kTabelas[nivel - 1];
    auto& q = m_extra.qryConsultas2;
    // A failure in the update ends in the alert, and the list is left as it was, without a
    // refresh.
    try {
        q.close();
        q.setSql(QStringLiteral("update %1 set %2 = :nome where %3 = :codigo").arg(s(t.tabela), s(t.nome), s(t.chave)));
        q.setParam(QStringLiteral("nome"), nome);
        q.setParam(QStringLiteral("codigo"), codigo);
        q.execSql();
    } catch (const std::exception&) {
        m_dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Este grupo não pode ser modificado"));
        return;
    }
    niveis[static_cast<size_t>(nivel - 1)].qry.refresh();
}

// sql must return a single count and take its one value as :codigo. The number is copied out
// before close(), as it shares qryConsultas with existe().
int TfrmCad_Grupos2::contaUso(const QString& sql, int codigo)
{
    auto& q = m_extra.qryConsultas;
    q.close();
    q.setSql(sql);
    q.setParam(QStringLiteral("codigo"), codigo);
    q.open();
    const int n = q.field(0).asInteger();
    q.close();
    return n;
}

// The code is read once at the start, so the question, both counts and the delete all concern the
// same group. Nothing is written until the right, the user's answer and the counts have all let it
// through.
void TfrmCad_Grupos2::deletarClick(int nivel)
{
    const int codigo = codigoGrupo(nivel);
    if (codigo == 0)
        return;
    if (!permitido("exclui"))
        return;
    if (m_dialogs.ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente deletar?"), MessageIcon::Question,
                      DialogButtons(DialogButton::Yes) | DialogButton::No)
        != DialogButton::Yes)
        return;
    const Tabela& t = kTabelas[nivel - 1];
    if (contaUso(QStringLiteral("select count(*) from produtos where %1 = :codigo").arg(s(t.chave)), codigo) > 0) {
        m_dialogs.alert(QStringLiteral("Alerta"),
                        QStringLiteral("Este grupo não pode ser deletado por haver produtos ativos ou inativos com esse grupo"));
        return;
    }
    // The level below refers to its parent through a column named like this level's key. For nivel
    // = 1 this counts the rows of kTabelas[1], the level 2 table, whose codigo_grupo1 is the code.
    // Level 3 is the last one and skips the test.
    if (nivel < 3
        && contaUso(QStringLiteral("select count(*) from %1 where %2 = :codigo").arg(s(kTabelas[nivel].tabela), s(t.chave)),
                    codigo)
            > 0) {
        m_dialogs.alert(QStringLiteral("Alerta"),
                        QStringLiteral("Este grupo não pode ser deletado por have outro grupo ligado ao mesmo por favor exclua"));
        return;
    }
    // The counts above give the user an exact reason; whatever still makes the delete itself fail
    // ends in this general message.
    try {
        apagaGrupo(m_dmgeral.UniConnection1, nivel, codigo);
    } catch (const std::exception&) {
        m_dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Este grupo não pode ser deletado"));
        return;
    }
    niveis[static_cast<size_t>(nivel - 1)].qry.refresh();
    // With the deleted group 2 gone, another one may have become current, so list 3 is reopened
    // for it, or closed when no group 2 is left.
    if (nivel == 2) {
        if (codigoGrupo(2) > 0)
            abre(3, codigoGrupo(2));
        else
            fecha(3);
    }
}

// Sets the result and leaves the queries open, so that the chosen path can still be read through
// codigoGrupo().
void TfrmCad_Grupos2::btnEscolherClick()
{
    setModalResult(ModalResult::Ok);
}

void TfrmCad_Grupos2::btnFecharClick()
{
    setModalResult(ModalResult::Cancel);
}

} // namespace kiv::registers::ui
