/*
 * Builds a filter dialog for products still pending under warranty and previews the resulting
 * list. The constructor creates and wires the widgets, and FormShow resets the product filter and
 * the dates and opens the three group lists. The radio buttons choose which filter box is visible;
 * rg1Click empties the inputs of the others, so btn3Click can read every field without asking for
 * the mode. From there the path runs from the checked dates to a filter, to rows held in cdsRel,
 * and to a Report given to the preview callback.
 */
#include "purchasing/pedidos/ui/TfrmRel_OG_Produtos_Pendentes.h"

#include "platform/report/Report.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"
#include "purchasing/pedidos/RelatoriosGarantia.h"
#include "purchasing/pedidos/ui/RelatoriosOG.h"
#include "shell/Tdmgeral.h"
#include "shell/rotinas/uFuncoes.h"
#include "shell/ui/TfrmLoading.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kiv::purchasing::pedidos::ui {

using platform::report::Report;
using platform::ui::DbLookupComboBox;
using platform::ui::Edit;

namespace {

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

} // namespace

// The three group queries only receive their SQL here; FormShow opens them.
TfrmRel_OG_Produtos_Pendentes::TfrmRel_OG_Produtos_Pendentes(ServicosPedidos servicos, shell::ui::CadastroContext contexto, QWidget* parent)
    : BaseWindow(parent),
      qryGrupo1(*servicos.conexao, QStringLiteral("select * from nivel_grupo1 order by grupo1")),
      qryGrupo2(*servicos.conexao, QStringLiteral("select * from nivel_grupo2 order by grupo2")),
      qryGrupo3(*servicos.conexao, QStringLiteral("select * from nivel_grupo3 order by grupo3")),
      m_s(std::move(servicos)), m_ctx(std::move(contexto)), m_frxReport1(og::modelo(QStringLiteral("og_produtos_pendentes")))
{
    setObjectName(QStringLiteral("TfrmRel_OG_Produtos_Pendentes"));
    setWindowTitle(QStringLiteral("Relatório de OG de Produtos Pendentes"));
    // CustomizeWindowHint switches off the default title bar hints, so only the title and the
    // close button asked for here remain.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setEnterAsTab(true);
    auto* l = new QVBoxLayout(this);

    chk1 = new QCheckBox(QStringLiteral("Filtrar por data"), this);
    chk1->setObjectName(QStringLiteral("chk1"));
    DataInicio = og::caixaData(this, "DataInicio");
    DataFim = og::caixaData(this, "DataFim");
    btn5 = botao(this, "btn5", QStringLiteral("..."));
    btn6 = botao(this, "btn6", QStringLiteral("..."));
    auto* periodo = new QHBoxLayout;
    periodo->addWidget(DataInicio);
    periodo->addWidget(btn5);
    periodo->addWidget(new QLabel(QStringLiteral("até"), this));
    periodo->addWidget(DataFim);
    periodo->addWidget(btn6);
    periodo->addStretch(1);
    l->addWidget(chk1);
    l->addLayout(periodo);

    rg1 = new QGroupBox(QStringLiteral("Filtrar Produtos"), this);
    rg1->setObjectName(QStringLiteral("rg1"));
    m_rg1 = new QButtonGroup(rg1);
    auto* lr = new QHBoxLayout(rg1);
    int i = 0;
    for (const QString& item : {QStringLiteral("Nenhum"), QStringLiteral("Código produto"), QStringLiteral("Grupo")}) {
        auto* r = new QRadioButton(item, rg1);
        // The id is the position in the list: "Nenhum" 0, "Código produto" 1, "Grupo" 2. rg1Click
        // compares with these numbers, so reordering the texts means changing it too.
        m_rg1->addButton(r, i++);
        lr->addWidget(r);
    }
    m_rg1->button(0)->setChecked(true);
    l->addWidget(rg1);

    grp1 = new QGroupBox(this);
    grp1->setObjectName(QStringLiteral("grp1"));
    auto* l1 = new QHBoxLayout(grp1);
    edt1 = new Edit(grp1);
    edt1->setObjectName(QStringLiteral("edt1"));
    btn1 = botao(grp1, "btn1", QStringLiteral("..."));
    l1->addWidget(new QLabel(QStringLiteral("Código Produto"), grp1));
    l1->addWidget(edt1, 1);
    l1->addWidget(btn1);
    l->addWidget(grp1);

    grp2 = new QGroupBox(this);
    grp2->setObjectName(QStringLiteral("grp2"));
    auto* l2 = new QGridLayout(grp2);
    // The three arrays run in parallel: n = 0 ties DBLookupComboBox1, btn8 and qryGrupo1 together.
    // Pointers to the member pointers let the loop store each new widget in its named field.
    DbLookupComboBox** combos[] = {&DBLookupComboBox1, &DBLookupComboBox2, &DBLookupComboBox3};
    QPushButton** botoes[] = {&btn8, &btn9, &btn10};
    platform::db::Query* listas[] = {&qryGrupo1, &qryGrupo2, &qryGrupo3};
    static const char* const nomesBotao[] = {"btn8", "btn9", "btn10"};
    for (int n = 0; n < 3; ++n) {
        auto* c = new DbLookupComboBox(grp2);
        c->setObjectName(QStringLiteral("DBLookupComboBox%1").arg(n + 1));
        auto* ds = new platform::ui::DataSource(c);
        ds->setDataset(listas[n]);
        c->setListSource(ds);
        // The fields are numbered from 1, so n = 0 gives the key codigo_grupo1 and the text
        // grupo1.
        c->setKeyField(QStringLiteral("codigo_grupo%1").arg(n + 1));
        c->setListField(QStringLiteral("grupo%1").arg(n + 1));
        c->setMinimumWidth(240);
        // Delete empties the choice, which btn3Click then reads as 0. The pointer is captured by
        // value because c ends with each pass of the loop.
        platform::ui::onKeyDown(c, [c](QKeyEvent& e) {
            if (e.key() != Qt::Key_Delete)
                return false;
            c->setKeyValue(QVariant());
            return true;
        });
        *combos[n] = c;
        auto* b = botao(grp2, nomesBotao[n], QStringLiteral("..."));
        *botoes[n] = b;
        l2->addWidget(new QLabel(QStringLiteral("Grupo %1").arg(n + 1), grp2), n, 0);
        l2->addWidget(c, n, 1);
        l2->addWidget(b, n, 2);
        // n is captured by value so that each button keeps its own level: btn8 calls
        // grupoClick(1), btn10 calls grupoClick(3).
        connect(b, &QPushButton::clicked, this, [this, n] { platform::ui::guarded(this, [this, n] { grupoClick(n + 1); }); });
    }
    l->addWidget(grp2);
    // Matches the checked button 0, for which neither box is shown; rg1Click has not run at this
    // point.
    grp1->hide();
    grp2->hide();

    auto* b = new QHBoxLayout;
    btn3 = botao(this, "btn3", QStringLiteral("Visualizar"));
    btn4 = botao(this, "btn4", QStringLiteral("Cancelar"));
    b->addStretch(1);
    b->addWidget(btn3);
    b->addWidget(btn4);
    l->addLayout(b);
    setCancelButton(btn4);

    // idClicked comes only from a click, not from setChecked, which is why setRg1ItemIndex calls
    // rg1Click itself.
    connect(m_rg1, &QButtonGroup::idClicked, this, [this] { rg1Click(); });
    connect(btn1, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [this] { btn1Click(); }); });
    connect(btn3, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [this] { btn3Click(); }); });
    connect(btn4, &QPushButton::clicked, this, [this] { btn4Click(); });
    connect(btn5, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [this] { btn5Click(); }); });
    connect(btn6, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [this] { btn6Click(); }); });
    // The dates are looked at when the user leaves a field, and once more in btn3Click if chk1 is
    // ticked.
    platform::ui::onExit(DataInicio, [this] { DataInicioExit(); });
    platform::ui::onExit(DataFim, [this] { DataFimExit(); });
}

// Returns -1 when no button is checked.
int TfrmRel_OG_Produtos_Pendentes::rg1ItemIndex() const { return m_rg1->checkedId(); }

// Selects a mode from code. An index without a button is ignored, and the current index changes
// nothing, so rg1Click runs only on a real change.
void TfrmRel_OG_Produtos_Pendentes::setRg1ItemIndex(int indice)
{
    if (auto* b = m_rg1->button(indice); b && !b->isChecked()) {
        b->setChecked(true);
        rg1Click();
    }
}

// Shows the box of the chosen mode and empties the inputs of the other modes, so a hidden filter
// cannot reach the report. Index 1 clears the three combos, index 2 clears edt1, and index 0
// clears both.
void TfrmRel_OG_Produtos_Pendentes::rg1Click()
{
    const int i = rg1ItemIndex();
    grp1->setVisible(i == 1);
    grp2->setVisible(i == 2);
    if (i != 1)
        edt1->clear();
    if (i != 2)
        for (auto* c : {DBLookupComboBox1, DBLookupComboBox2, DBLookupComboBox3})
            c->setKeyValue(QVariant());
}

// Brings the window back to "Nenhum" and to the current month up to today: opened on 17 March, it
// shows 01/03 to 17/03 of that year. chk1 is not touched and keeps its tick from the last use.
void TfrmRel_OG_Produtos_Pendentes::FormShow()
{
    setRg1ItemIndex(0);
    // lists already open are not read again
    for (auto* q : {&qryGrupo1, &qryGrupo2, &qryGrupo3})
        if (!q->isActive())
            q->open();
    // Needed when the index was already 0, as setRg1ItemIndex then does not call rg1Click.
    grp1->hide();
    grp2->hide();
    const QDate hoje = QDate::currentDate();
    DataInicio->setText(QDate(hoje.year(), hoje.month(), 1).toString(QStringLiteral("dd/MM/yyyy")));
    DataFim->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    DataInicio->setFocus();
}

void TfrmRel_OG_Produtos_Pendentes::btn4Click() { close(); }

void TfrmRel_OG_Produtos_Pendentes::btn5Click()
{
    // An invalid date from the calendar leaves the text of the field as it was.
    if (const QDate d = shell::seleciona_data(*m_s.dialogs); d.isValid())
        DataInicio->setText(d.toString(QStringLiteral("dd/MM/yyyy")));
}

void TfrmRel_OG_Produtos_Pendentes::btn6Click()
{
    if (const QDate d = shell::seleciona_data(*m_s.dialogs); d.isValid())
        DataFim->setText(d.toString(QStringLiteral("dd/MM/yyyy")));
}

void TfrmRel_OG_Produtos_Pendentes::DataInicioExit()
{
    og::confereData(DataInicio, QStringLiteral("Data Inicial"), *m_s.dialogs);
}

void TfrmRel_OG_Produtos_Pendentes::DataFimExit()
{
    og::confereData(DataFim, QStringLiteral("Data Final"), *m_s.dialogs);
}

void TfrmRel_OG_Produtos_Pendentes::btn1Click()
{
    // The product look-up is an optional callback; without it the button does nothing. A look-up
    // without a result, or with an empty code, keeps the text already in edt1.
    if (!m_s.pesquisaProduto)
        return;
    if (const auto p = m_s.pesquisaProduto(this); p && !p->codigoProduto.isEmpty())
        edt1->setText(p->codigoProduto);
}

// Opens the group register and takes over the row left current in the shared query of that level.
// The code is read from dmgeral, not from this window's own list, and goes to the combo of the
// same level.
void TfrmRel_OG_Produtos_Pendentes::grupoClick(int nivel)
{
    QDialog* w = m_ctx.janela ? m_ctx.janela(QStringLiteral("TfrmCad_Grupo_Produtos")) : nullptr;
    if (!w)
        return;
    // A BaseWindow is shown through its own showModal, other dialogs through exec; both return
    // only after the window has closed.
    if (auto* base = dynamic_cast<platform::ui::BaseWindow*>(w))
        (void)base->showModal();
    else
        (void)w->exec();
    // the group the user last stood on in the register, however it was closed
    auto& dm = m_ctx.dmgeral;
    // The casts give the three branches one common type, so the conditional can yield a single
    // Dataset reference.
    const platform::db::Dataset& lista = nivel == 1 ? static_cast<platform::db::Dataset&>(dm.qryGrupo1)
        : nivel == 2                               ? static_cast<platform::db::Dataset&>(dm.qryGrupo2)
                                                   : static_cast<platform::db::Dataset&>(dm.qryGrupo3);
    // A closed or empty list, or below a missing or null code, leaves the combo's present choice
    // alone.
    if (!lista.isActive() || lista.isEmpty())
        return;
    const auto* f = lista.findField(QStringLiteral("codigo_grupo%1").arg(nivel));
    if (!f || f->isNull())
        return;
    DbLookupComboBox* c = nivel == 1 ? DBLookupComboBox1 : nivel == 2 ? DBLookupComboBox2 : DBLookupComboBox3;
    c->setKeyValue(f->value());
}

// Reads the fields into a filter, loads the rows and hands the finished report to the preview. The
// date filter applies only when chk1 is ticked.
void TfrmRel_OG_Produtos_Pendentes::btn3Click()
{
    FiltroProdutosOG filtro;
    if (chk1->isChecked()) {
        // typed dates are checked before anything is read
        Periodo p;
        // Leaving here keeps cdsRel from the previous run and does not bring up the loading
        // window.
        if (const auto erro = lePeriodo(DataInicio->text(), DataFim->text(), p)) {
            shell::exibe_alerta(*m_s.dialogs, QStringLiteral("Alerta"), *erro, false);
            return;
        }
        filtro.periodo = p;
    }
    // Lives until the method ends, so it also spans the preview call. It stays empty when no
    // loading window is supplied.
    std::optional<shell::ui::LoadingScope> aguarde;
    if (auto* l = m_s.loading ? m_s.loading() : nullptr)
        aguarde.emplace(*l);
    filtro.codigoProduto = edt1->text();
    // A combo without a choice has an invalid key, which goes into the filter as 0.
    const auto chave = [](const DbLookupComboBox* c) {
        const QVariant k = c->keyValue();
        return k.isValid() ? k.toInt() : 0;
    };
    filtro.grupo1 = chave(DBLookupComboBox1);
    filtro.grupo2 = chave(DBLookupComboBox2);
    filtro.grupo3 = chave(DBLookupComboBox3);
    // The member owns the rows because the report gets only a raw pointer to them. Assigning frees
    // the rows of the previous run.
    cdsRel = tabelaRelOG(produtosPendentesOG(*m_s.conexao, filtro));
    const og::Empresa emp = og::empresa(m_ctx.dmgeral);
    // The quantity mask is written into the template before the report is built from it.
    og::aplicaMascara(m_frxReport1, emp.mascaraQtd, {"Memo8"});
    Report r(m_frxReport1);
    r.setDataSource(QStringLiteral("frxDBProdutos"), cdsRel.get());
    // Stays empty without the date filter, so og::cabecalho can tell a missing period from a given
    // one.
    std::optional<QString> periodo;
    if (chk1->isChecked())
        periodo = QStringLiteral("PERÍODO DE ") + DataInicio->text() + QStringLiteral(" A ") + DataFim->text();
    og::cabecalho(r, emp.fantasia, QStringLiteral("RELAÇÃO DE PRODUTOS PENDENTES DE ENTREGA POR GARANTIA"), QStringLiteral("Memo20"),
                  periodo);
    r.prepare();
    if (m_s.previa)
        m_s.previa(r, this);
}

} // namespace kiv::purchasing::pedidos::ui
