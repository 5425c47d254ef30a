/*
 * Keeps a list of state pairs and, below it on the same page, the origin rates of the current
 * pair. The rate rows belong to the dataset of a second TfrmCad_Auxiliar window, which the grid
 * here displays and in which a row is edited. A data change in the pair list runs abreOrigens(),
 * which reloads the rates when the pair differs from m_par. Saving refuses a duplicate pair, lets
 * the base class save, then completes the fiscal classifications for the destination state.
 */
#include "registers/ui/TfrmCad_Icms_Externo.h"

#include "platform/ui/DbGrid.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "registers/ClassificacaoFiscal.h"
#include "registers/ui/CadastrosAuxiliares.h"
#include "shell/Tdmgeral.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace kiv::registers::ui {

using namespace platform::ui;
using platform::db::DatasetState;

// The context parameter is moved into the base class, so the origin window is built from
// this->context(); the parameter is already spent by then.
TfrmCad_Icms_Externo::TfrmCad_Icms_Externo(shell::ui::CadastroContext context, QWidget* parent)
    : TfrmCad_Auxiliar(descritorAuxiliar("TfrmCad_Icms_Externo"), std::move(context), parent)
{
    // The rates by origin live in their window's own dataset, the grid here shows it.
    m_janelaOrigem = std::make_unique<TfrmCad_Auxiliar>(descritorAuxiliar("TfrmCad_Icms_Externo_Origem"),
                                                        this->context(), this);
    auto* dsOrigem = new DataSource(this);
    dsOrigem->setDataset(&origens());
    auto* page = qobject_cast<QBoxLayout*>(tsDetalhe->layout());
    dbgrdOrigem = new DbGrid(tsDetalhe);
    dbgrdOrigem->setObjectName(QStringLiteral("dbgrdOrigem"));
    dbgrdOrigem->setReadOnly(true);
    dbgrdOrigem->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgrdOrigem->setDataSource(dsOrigem);
    dbgrdOrigem->setColumns({{QStringLiteral("origem"), QStringLiteral("Origem"), 90},
                             {QStringLiteral("aliquota"), QStringLiteral("Alíquota"), 100}});
    // b is a reference to the member pointer, so the call sets the member itself. With Qt::NoFocus
    // a click leaves the keyboard focus where it was.
    auto botao = [this](QPushButton*& b, const char* nome, const char* texto, const char* dica) {
        b = new QPushButton(QString::fromUtf8(texto), tsDetalhe);
        b->setObjectName(QString::fromLatin1(nome));
        b->setToolTip(QString::fromUtf8(dica));
        b->setFocusPolicy(Qt::NoFocus);
    };
    botao(btnNovoOrigem, "btnNovoOrigem", "N&ovo", "Inclui um novo registro");
    botao(btnModificarOrigem, "btnModificarOrigem", "Mo&dificar", "Coloca o sistema em modo de alteração");
    botao(btnExcluirOrigem, "btnExcluirOrigem", "Exc&luir", "Exclui registro selecionado");
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnNovoOrigem);
    botoes->addWidget(btnModificarOrigem);
    botoes->addWidget(btnExcluirOrigem);
    botoes->addStretch(1);
    // takeAt() hands over the last layout item without freeing it, hence the delete. The title,
    // the grid and the buttons then follow at the end of the page.
    delete page->takeAt(page->count() - 1);
    auto* titulo = new QLabel(QStringLiteral("ICMS por Origem"), tsDetalhe);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold; color: #3e4c59; margin-top: 8px;"));
    page->addWidget(titulo);
    page->addWidget(dbgrdOrigem, 1);
    page->addLayout(botoes);
    connect(btnNovoOrigem, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnNovoOrigemClick(); }); });
    connect(btnModificarOrigem, &QPushButton::clicked, this,
            [this] { guarded(this, [this] { btnModificarOrigemClick(); }); });
    connect(btnExcluirOrigem, &QPushButton::clicked, this,
            [this] { guarded(this, [this] { btnExcluirOrigemClick(); }); });
    // The changed field is ignored, since abreOrigens() compares the pair itself and returns early
    // when it is the same.
    dsTabela->onDataChange = [this](platform::db::Field*) { abreOrigens(); };
}

// Members are destroyed before the base class, so m_janelaOrigem no longer exists when the base
// part is torn down. A change reported then would reach abreOrigens() and, through origens(), the
// destroyed window.
TfrmCad_Icms_Externo::~TfrmCad_Icms_Externo()
{
    // The list closes after the origin window is gone: nothing may follow it then.
    dsTabela->onDataChange = {};
}

platform::db::Query& TfrmCad_Icms_Externo::origens() const
{
    return m_janelaOrigem->query();
}

// The pair is joined into one key, such as SP/RJ, and kept in m_par, so a change that leaves it
// alone costs no query. Without a current record the key is a bare slash and the query is reopened
// with both states empty, so the previous pair's rates do not stay on show.
void TfrmCad_Icms_Externo::abreOrigens()
{
    platform::db::Query& q = query();
    const bool comPar = q.isActive() && !q.isEmpty();
    const QString uforigem = comPar ? q.fieldByName(QStringLiteral("uforigem")).asString() : QString();
    const QString ufdestino = comPar ? q.fieldByName(QStringLiteral("ufdestino")).asString() : QString();
    const QString par = uforigem + QLatin1Char('/') + ufdestino;
    platform::db::Query& o = origens();
    if (par == m_par && o.isActive())
        return;
    m_par = par;
    o.close();
    o.setSql(QStringLiteral("select * from icmexterno_origem where uforigem = :uforigem and ufdestino = :ufdestino"
                            " order by origem"));
    o.setParam(QStringLiteral("uforigem"), uforigem.trimmed());
    o.setParam(QStringLiteral("ufdestino"), ufdestino.trimmed());
    o.open();
}

// The pair is noted before the base class starts the edit, while the fields still hold the old
// states.
void TfrmCad_Icms_Externo::btnModificarClick()
{
    if (query().isActive() && !query().isEmpty()) {
        m_origemAnterior = query().fieldByName(QStringLiteral("uforigem")).asString().trimmed();
        m_destinoAnterior = query().fieldByName(QStringLiteral("ufdestino")).asString().trimmed();
    }
    TfrmCad_Auxiliar::btnModificarClick();
}

// An edit that keeps its pair finds its own row in the count, which mesmoPar allows for. Changing
// a rate of SP/RJ passes, while turning it into an existing SP/MG is refused. On an insert any
// match is refused, whatever pair the last btnModificarClick() left behind.
void TfrmCad_Icms_Externo::btnSalvarClick()
{
    platform::db::Query& q = query();
    if (!q.isEditing())
        return;
    const QString uforigem = q.fieldByName(QStringLiteral("uforigem")).asString().trimmed();
    const QString ufdestino = q.fieldByName(QStringLiteral("ufdestino")).asString().trimmed();
    platform::db::Query par(context().dmgeral.UniConnection1,
                            QStringLiteral("select count(*) from icmexterno where uforigem = :o and ufdestino = :d"));
    par.setParam(QStringLiteral("o"), uforigem);
    par.setParam(QStringLiteral("d"), ufdestino);
    par.open();
    const bool existe = par.field(0).asInteger() > 0;
    const bool mesmoPar = uforigem == m_origemAnterior && ufdestino == m_destinoAnterior;
    if (existe && (q.state() == DatasetState::Insert || !mesmoPar)) {
        dialogs().alert(QStringLiteral("Alerta"), QStringLiteral("Já existe cadastro com estes estados"));
        return;
    }
    TfrmCad_Auxiliar::btnSalvarClick();
    // Still editing means the base class did not complete the save, so no classification rows are
    // made for the pair.
    if (q.isEditing())
        return;
    // A new destination state gets its per-state row in every fiscal classification.
    garanteClassificacoesDaUf(context().dmgeral.UniConnection1, ufdestino);
}

// Expects origens() to be in insert or edit already, because the window works on that same dataset
// and takes over the pending row.
void TfrmCad_Icms_Externo::editaOrigem()
{
    m_janelaOrigem->habilita(true);
    m_janelaOrigem->habilita_navegacao(false);
    if (mostraOrigem)
        mostraOrigem(*m_janelaOrigem);
    else
        m_janelaOrigem->showModal();
}

void TfrmCad_Icms_Externo::btnNovoOrigemClick()
{
    if (!query().isActive() || query().isEmpty())
        return;
    // Makes sure the rates are open and belong to the current pair before the append.
    abreOrigens();
    platform::db::Query& o = origens();
    o.append();
    // The pair is copied from the current record, trimmed like the parameters in abreOrigens(), so
    // the new row falls under the pair on show.
    o.fieldByName(QStringLiteral("uforigem")).setAsString(query().fieldByName(QStringLiteral("uforigem")).asString().trimmed());
    o.fieldByName(QStringLiteral("ufdestino")).setAsString(query().fieldByName(QStringLiteral("ufdestino")).asString().trimmed());
    editaOrigem();
}

void TfrmCad_Icms_Externo::btnModificarOrigemClick()
{
    platform::db::Query& o = origens();
    if (!o.isActive() || o.isEmpty())
        return;
    o.edit();
    editaOrigem();
}

void TfrmCad_Icms_Externo::btnExcluirOrigemClick()
{
    platform::db::Query& o = origens();
    if (!o.isActive() || o.isEmpty())
        return;
    // Any answer other than Ok leaves the row in place.
    if (dialogs().ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente deletar?"), MessageIcon::Information,
                      DialogButtons(DialogButton::Ok) | DialogButton::Cancel)
        == DialogButton::Ok)
        o.del();
}

} // namespace kiv::registers::ui
