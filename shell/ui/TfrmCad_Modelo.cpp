/*
 * Runs the record cycle that register windows share over one dataset, reached through tabela(). A
 * click reaches a virtual handler, which moves the dataset between browsing, inserting and
 * editing, then has habilita() and habilita_navegacao() switch editors and buttons to match; the
 * two take opposite values. Saving pushes the editors into the record, checks the required ones,
 * asks, posts and re-reads. Rights come from direito(), which looks up the static codigo_acesso,
 * so a descendant sets its code before the window is shown. FormShow() starts each showing and
 * FormClose() refuses to end one while a record is being edited.
 */
#include "shell/ui/TfrmCad_Modelo.h"

#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/DbCheckBox.h"
#include "platform/ui/DbColorBox.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbDateEdit.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DbMemo.h"
#include "platform/ui/DbRadioGroup.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "platform/ui/FieldMarks.h"
#include "platform/ui/UnhandledError.h"
#include "shell/Gravacao.h"
#include "shell/Logs.h"
#include "shell/TDMExtra.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"

#include <QDesktopServices>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace kiv::shell::ui {

using platform::db::DatasetState;
using namespace platform::ui;

namespace {

enum class Picture { Novo, Modificar, Excluir, Gravar, Cancelar, Primeiro, Anterior, Proximo, Ultimo, Ajuda, Fechar };

// The buttons' pictures, drawn as line icons in the colour of their action.
QIcon picture(Picture which)
{
    // With a pixel ratio of 2, the 48 by 48 pixels are drawn on as a 24 by 24 area, matching the
    // icon size the buttons use. Coordinates below therefore run from 0 to 24. The ratio has to be
    // set before the painter starts, and the fill is needed because a new pixmap's content is
    // undefined.
    QPixmap pm(QSize(48, 48));
    pm.setDevicePixelRatio(2.0);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Blue stands for the pictures that fall to the default branch: new, modify and the four
    // navigation ones.
    QColor colour(0x1e, 0x6f, 0xb8);
    switch (which) {
    case Picture::Excluir:
    case Picture::Cancelar:
        colour = QColor(0xc0, 0x39, 0x2b);
        break;
    case Picture::Gravar:
        colour = QColor(0x1e, 0x8e, 0x3e);
        break;
    case Picture::Fechar:
    case Picture::Ajuda:
        colour = QColor(0x4a, 0x55, 0x68);
        break;
    default:
        break;
    }
    QPen pen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Draws a filled arrowhead 6 wide and 12 high, with x as its left edge: tri(8, true) covers x
    // 8 to 14 with its tip at 8, so a second one at 14 touches it. The brush goes back to none
    // afterwards so that later shapes stay outlines.
    auto tri = [&](qreal x, bool left) {
        QPolygonF t = left ? QPolygonF({QPointF(x + 6, 6), QPointF(x, 12), QPointF(x + 6, 18)})
                           : QPolygonF({QPointF(x, 6), QPointF(x + 6, 12), QPointF(x, 18)});
        p.setBrush(colour);
        p.drawPolygon(t);
        p.setBrush(Qt::NoBrush);
    };
    switch (which) {
    case Picture::Novo:
        p.drawRoundedRect(QRectF(5, 3, 13, 18), 2, 2);
        p.drawLine(QPointF(11.5, 8), QPointF(11.5, 16));
        p.drawLine(QPointF(7.5, 12), QPointF(15.5, 12));
        break;
    case Picture::Modificar: {
        QPainterPath path;
        path.moveTo(5, 19);
        path.lineTo(6, 15);
        path.lineTo(16, 5);
        path.lineTo(19, 8);
        path.lineTo(9, 18);
        path.closeSubpath();
        p.drawPath(path);
        p.drawLine(QPointF(14, 7), QPointF(17, 10));
        p.drawLine(QPointF(4, 21), QPointF(20, 21));
        break;
    }
    case Picture::Excluir:
        p.drawLine(QPointF(4, 6.5), QPointF(20, 6.5));
        p.drawLine(QPointF(9.5, 6.5), QPointF(10, 3.5));
        p.drawLine(QPointF(10, 3.5), QPointF(14, 3.5));
        p.drawLine(QPointF(14, 3.5), QPointF(14.5, 6.5));
        p.drawPolyline(QPolygonF({QPointF(6, 7), QPointF(7, 20.5), QPointF(17, 20.5), QPointF(18, 7)}));
        p.drawLine(QPointF(10, 10), QPointF(10, 17));
        p.drawLine(QPointF(14, 10), QPointF(14, 17));
        break;
    case Picture::Gravar:
        p.drawRoundedRect(QRectF(4, 4, 16, 16), 2, 2);
        p.drawRect(QRectF(8, 4, 8, 5));
        p.drawRect(QRectF(7, 13, 10, 7));
        break;
    case Picture::Cancelar:
        p.drawEllipse(QPointF(12, 12), 8, 8);
        p.drawLine(QPointF(8.5, 8.5), QPointF(15.5, 15.5));
        p.drawLine(QPointF(15.5, 8.5), QPointF(8.5, 15.5));
        break;
    case Picture::Primeiro:
        p.drawLine(QPointF(6, 6), QPointF(6, 18));
        tri(8, true);
        tri(14, true);
        break;
    case Picture::Anterior:
        tri(9, true);
        break;
    case Picture::Proximo:
        tri(9, false);
        break;
    case Picture::Ultimo:
        tri(4, false);
        tri(10, false);
        p.drawLine(QPointF(18, 6), QPointF(18, 18));
        break;
    case Picture::Ajuda: {
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        QPainterPath q;
        q.moveTo(9.2, 9.6);
        q.cubicTo(9.2, 6.2, 15, 6.2, 15, 9.6);
        q.cubicTo(15, 12, 12, 12, 12, 14.5);
        p.drawPath(q);
        p.setBrush(colour);
        p.drawEllipse(QPointF(12, 17.3), 1.1, 1.1);
        break;
    }
    case Picture::Fechar:
        p.drawPolyline(QPolygonF({QPointF(13, 4), QPointF(5, 4), QPointF(5, 20), QPointF(13, 20)}));
        p.drawLine(QPointF(10, 12), QPointF(20, 12));
        p.drawPolyline(QPolygonF({QPointF(16.5, 8.5), QPointF(20, 12), QPointF(16.5, 15.5)}));
        break;
    }
    return QIcon(pm);
}

// Data-aware editors the cycle switches on and off.
bool isEditor(QWidget* w)
{
    // The search box is a plain Edit and the list is a DbGrid, so neither matches; habilita()
    // reaches them by switching the whole tsGeral page. A new kind of data editor must be added
    // here, or it will not follow the browse and edit states.
    return dynamic_cast<DbEdit*>(w) || dynamic_cast<DbCheckBox*>(w) || dynamic_cast<DbComboBox*>(w)
        || dynamic_cast<DbRadioGroup*>(w) || dynamic_cast<DbMemo*>(w) || dynamic_cast<DbLookupComboBox*>(w)
        || dynamic_cast<DbDateEdit*>(w) || dynamic_cast<DbColorBox*>(w);
}

} // namespace

TfrmCad_Modelo::TfrmCad_Modelo(CadastroContext context, QWidget* parent)
    : BaseWindow(parent), m_context(std::move(context))
{
    // An opener may leave the rights function empty; it is then built on the permission query.
    // This is done before anything can call direito(), which answers false for an empty function.
    if (!m_context.tem_permissao)
        m_context.tem_permissao = permissaoDe(m_context.dmgeral.qryPermissao);
    buildUi();
    setKeyPreview(true);
    setEnterAsTab(true);
}

TfrmCad_Modelo::~TfrmCad_Modelo() = default;

// Builds the controls first and connects the signals last. The data source exists only near the
// end, so tabela(), which dereferences dsTabela without a check, can be used only after that
// point.
void TfrmCad_Modelo::buildUi()
{
    setObjectName(QStringLiteral("frmCad_Modelo"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(984, 648);
    setFont(uiFont(QStringLiteral("Tahoma"), 13));
    // The selectors starting with # match object names, so renaming a control through
    // setObjectName() drops its styling unless the text here changes too.
    setStyleSheet(QStringLiteral(
        "#frmCad_Modelo { background: #f5f6f8; }"
        "#pnl1 { background: #eef1f5; border-top: 1px solid #d5dbe3; }"
        "#pnl1 QToolButton { background: transparent; color: #1f2933; border: 1px solid transparent;"
        "  border-radius: 5px; padding-top: 3px; }"
        "#pnl1 QToolButton:hover { background: #ffffff; border-color: #c8d1dc; }"
        "#pnl1 QToolButton:pressed { background: #dde5ee; }"
        "#pnl1 QToolButton:disabled { color: #9aa5b1; }"
        "QTabWidget::pane { border: 1px solid #d5dbe3; background: #ffffff; top: -1px; }"
        "QTabBar::tab { background: #e4e8ee; color: #3e4c59; padding: 6px 22px; border: 1px solid #d5dbe3;"
        "  border-bottom: none; border-top-left-radius: 4px; border-top-right-radius: 4px; margin-right: 2px; }"
        "QTabBar::tab:selected { background: #ffffff; color: #1f2933; font-weight: bold; }"
        "#grpPesquisa { font-weight: bold; color: #3e4c59; border: 1px solid #d5dbe3; border-radius: 4px;"
        "  margin-top: 10px; padding: 12px 10px 8px 10px; }"
        "#grpPesquisa::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; }"
        "#lblPesquisa { font-weight: normal; color: #52606d; }"
        "#edtPesquisa { font-weight: normal; padding: 4px 6px; border: 1px solid #b9c2cd; border-radius: 3px;"
        "  background: #ffffff; }"
        "#edtPesquisa:focus { border-color: #1e6fb8; }"
        "QHeaderView::section { background: #eef1f5; color: #3e4c59; padding: 4px 6px; border: none;"
        "  border-right: 1px solid #d5dbe3; border-bottom: 1px solid #d5dbe3; font-weight: bold; }"
        "#dbgrdDBGrd1 { border: 1px solid #d5dbe3; gridline-color: #e4e8ee; alternate-background-color: #f7f9fb;"
        "  selection-background-color: #1e6fb8; selection-color: #ffffff; }"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Created before the pages and editors, so the buttons come first in the creation order the
    // required check walks; they are never editors, so it does not matter to the check.
    pnl1 = new QWidget(this);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    pnl1->setAttribute(Qt::WA_StyledBackground);
    auto* bar = new QHBoxLayout(pnl1);
    bar->setContentsMargins(8, 6, 8, 6);
    bar->setSpacing(2);
    // Takes the member pointer by reference and fills it, so one call both creates a button and
    // stores it. Buttons appear on the bar in the order of the calls.
    auto button = [&](QToolButton*& b, const char* name, const QString& caption, Picture pic) {
        b = new QToolButton(pnl1);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setIcon(picture(pic));
        b->setIconSize(QSize(24, 24));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setFixedSize(80, 47);
        // Tab reaches the actions while the boxes are disabled for browsing; a click leaves the focus in its field.
        b->setFocusPolicy(Qt::TabFocus);
        b->setFont(uiFont(QStringLiteral("Tahoma"), 12));
        bar->addWidget(b);
    };
    // Each action has its Alt letter; "&Pesquisa" of the list page holds the P.
    button(btnNovo, "btnNovo", QStringLiteral("&Novo"), Picture::Novo);
    button(btnModificar, "btnModificar", QStringLiteral("&Modificar"), Picture::Modificar);
    button(btnExcluir, "btnExcluir", QStringLiteral("&Excluir"), Picture::Excluir);
    button(btnSalvar, "btnSalvar", QStringLiteral("&Gravar"), Picture::Gravar);
    button(btnCancela, "btnCancela", QStringLiteral("&Cancelar"), Picture::Cancelar);
    bar->addSpacing(10);
    button(btnPrimeiro, "btnPrimeiro", QStringLiteral("P&rimeiro"), Picture::Primeiro);
    button(btnAnterior, "btnAnterior", QStringLiteral("&Anterior"), Picture::Anterior);
    button(btnProximo, "btnProximo", QStringLiteral("Pró&ximo"), Picture::Proximo);
    button(btnUltimo, "btnUltimo", QStringLiteral("Úl&timo"), Picture::Ultimo);
    bar->addStretch(1);
    button(speedbutton1, "speedbutton1", QStringLiteral("A&juda"), Picture::Ajuda);
    button(btnSair, "btnSair", QStringLiteral("&Fechar"), Picture::Fechar);

    pgcOpcoes = new QTabWidget(this);
    pgcOpcoes->setObjectName(QStringLiteral("pgcOpcoes"));
    pgcOpcoes->setFocusPolicy(Qt::TabFocus);
    pgcOpcoes->tabBar()->setFocusPolicy(Qt::TabFocus);
    pgcOpcoes->setDocumentMode(false);
    // Created without a parent because addTab() hands both pages to the tab widget, which then
    // owns them.
    tsDetalhe = new QWidget;
    tsDetalhe->setObjectName(QStringLiteral("tsDetalhe"));
    tsGeral = new QWidget;
    tsGeral->setObjectName(QStringLiteral("tsGeral"));
    pgcOpcoes->addTab(tsDetalhe, QStringLiteral("Ficha"));
    pgcOpcoes->addTab(tsGeral, QStringLiteral("Grade"));

    auto* geral = new QVBoxLayout(tsGeral);
    geral->setContentsMargins(10, 6, 10, 10);
    geral->setSpacing(8);
    grpPesquisa = new QGroupBox(QStringLiteral("&Pesquisa"), tsGeral);
    grpPesquisa->setObjectName(QStringLiteral("grpPesquisa"));
    auto* pesquisa = new QVBoxLayout(grpPesquisa);
    pesquisa->setSpacing(4);
    lblPesquisa = new QLabel(QStringLiteral("Argumento para pesquisa"), grpPesquisa);
    lblPesquisa->setObjectName(QStringLiteral("lblPesquisa"));
    edtPesquisa = new Edit(grpPesquisa);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    edtPesquisa->setCharCase(CharCase::Upper);
    lblPesquisa->setBuddy(edtPesquisa);
    pesquisa->addWidget(lblPesquisa);
    pesquisa->addWidget(edtPesquisa);
    geral->addWidget(grpPesquisa);
    dbgrdDBGrd1 = new DbGrid(tsGeral);
    dbgrdDBGrd1->setObjectName(QStringLiteral("dbgrdDBGrd1"));
    dbgrdDBGrd1->setReadOnly(true);
    dbgrdDBGrd1->horizontalHeader()->setStretchLastSection(true);
    geral->addWidget(dbgrdDBGrd1, 1);

    auto* pages = new QVBoxLayout;
    pages->setContentsMargins(8, 8, 8, 8);
    pages->addWidget(pgcOpcoes);
    // The pages go in above the bar although the bar was created first: the position on screen
    // comes from this layout order, the creation order from the constructors.
    layout->addLayout(pages, 1);
    layout->addWidget(pnl1);

    dsTabela = new DataSource(this);
    dsTabela->setObjectName(QStringLiteral("dsTabela"));
    dbgrdDBGrd1->setDataSource(dsTabela);

    // The handler is a pointer to a virtual member, so the call through it runs a descendant's
    // replacement where there is one. The connections therefore need no repeating in descendants.
    auto wire = [this](QToolButton* b, void (TfrmCad_Modelo::*handler)()) {
        connect(b, &QToolButton::clicked, this, [this, handler] { guarded(this, [&] { (this->*handler)(); }); });
    };
    wire(btnNovo, &TfrmCad_Modelo::btnNovoClick);
    wire(btnModificar, &TfrmCad_Modelo::btnModificarClick);
    wire(btnExcluir, &TfrmCad_Modelo::btnExcluirClick);
    wire(btnSalvar, &TfrmCad_Modelo::btnSalvarClick);
    wire(btnCancela, &TfrmCad_Modelo::btnCancelaClick);
    wire(btnPrimeiro, &TfrmCad_Modelo::btnPrimeiroClick);
    wire(btnAnterior, &TfrmCad_Modelo::btnAnteriorClick);
    wire(btnProximo, &TfrmCad_Modelo::btnProximoClick);
    wire(btnUltimo, &TfrmCad_Modelo::btnUltimoClick);
    wire(speedbutton1, &TfrmCad_Modelo::speedbutton1Click);
    wire(btnSair, &TfrmCad_Modelo::btnSairClick);
    // Connected after the two addTab() calls, since adding the first page already changes the
    // current index and would run the handler during construction.
    connect(pgcOpcoes, &QTabWidget::currentChanged, this, [this] { guarded(this, [this] { pgcOpcoesChange(); }); });
    connect(edtPesquisa, &QLineEdit::textChanged, this, [this] { guarded(this, [this] { edtPesquisaChange(); }); });
    dbgrdDBGrd1->onTitleClick = [this](int column) { dbgrdDBGrd1TitleClick(column); };
}

// For column NOME and text D'AVILA the result is NOME like '%D''AVILA%'. Quotes are doubled before
// the enclosing pair is added, so that pair stays single. An empty text gives '%%', a pattern that
// any non-null text matches.
QString TfrmCad_Modelo::filtroLike(const QString& coluna, const QString& texto)
{
    QString literal = QLatin1Char('%') + texto + QLatin1Char('%');
    literal.replace(QLatin1Char('\''), QStringLiteral("''"));
    return coluna + QStringLiteral(" like '") + literal + QLatin1Char('\'');
}

// With no rights function the answer is no. The code looked up is the shared static one, so the
// answer changes as soon as another window sets its own.
bool TfrmCad_Modelo::direito(const QString& coluna) const
{
    return m_context.tem_permissao && m_context.tem_permissao(codigo_acesso, coluna);
}

// Answers from the stored result when the current showing was already checked, so a descendant's
// early call and the one in FormShow() give one set of messages. Both conditions are tested even
// if the first fails: with an empty code and no ACESSO right, two messages appear.
bool TfrmCad_Modelo::acessoLiberado()
{
    if (m_acessoConferido)
        return m_acessoLiberado;
    m_acessoConferido = true;
    m_acessoLiberado = true;
    if (codigo_acesso.isEmpty()) {
        dialogs().showMessage(QStringLiteral("Não foi definido o codigo de acesso para essa tela"));
        m_acessoLiberado = false;
    }
    if (!direito(QStringLiteral("ACESSO"))) {
        dialogs().showMessage(QStringLiteral("Acesso negado para seu usuário!"));
        m_acessoLiberado = false;
    }
    if (!m_acessoLiberado)
        postClose();
    return m_acessoLiberado;
}

// Uses up the access answer, then brings pages, editors and buttons into line with the dataset's
// state. A missing or closed dataset counts as not browsing, just like one already inserting or
// editing: editors on, navigation off.
void TfrmCad_Modelo::FormShow()
{
    const bool liberado = acessoLiberado();
    m_acessoConferido = false;  // the next showing asks again
    // Refused: nothing of the register is shown, not even the rows a descendant left open.
    if (!liberado)
        return;
    pgcOpcoes->setCurrentIndex(0);
    testa();
    const bool browsing = tabela() && tabela()->state() == DatasetState::Browse;
    habilita(!browsing);
    habilita_navegacao(browsing);
    // Undoes the hiding that testa() did a few lines up. At this point a missing right shows as a
    // disabled button, set by habilita_navegacao(); the next testa(), for instance on a page
    // change, hides it.
    btnNovo->setVisible(true);
    btnModificar->setVisible(true);
    btnExcluir->setVisible(true);
}

// An unfinished insert or edit blocks the closing, so the user has to decide through "Gravar" or
// "Cancelar". The filter is dropped only when the closing goes ahead, and stays on after a
// refusal.
void TfrmCad_Modelo::FormClose(CloseAction& action)
{
    platform::db::Dataset* ds = tabela();
    if (ds && ds->isEditing()) {
        dialogs().alert(QStringLiteral("Alerta"), QStringLiteral("Grave ou cancele a operação atual"));
        action = CloseAction::None;
        return;
    }
    // The dataset belongs to a data module: the next window that uses it must see every row.
    if (ds)
        ds->setFiltered(false);
}

bool TfrmCad_Modelo::FormKeyDown(QKeyEvent& event)
{
    // The keypad flag is masked out because it says only where the key sits. The comparison is
    // exact otherwise: Ctrl+G opens the list page, Ctrl+Shift+G does not.
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    if (event.key() == Qt::Key_G && mods == Qt::ControlModifier) {
        pgcOpcoes->setCurrentWidget(tsGeral);
        return true;
    }
    return false;
}

// Escape steps back one level: during an insert or edit it acts as "Cancelar", with its question,
// and otherwise it closes the window. Other keys are left unhandled.
bool TfrmCad_Modelo::FormKeyPress(QKeyEvent& event)
{
    if (event.key() != Qt::Key_Escape)
        return false;
    platform::db::Dataset* ds = tabela();
    if (ds && ds->isEditing())
        btnCancelaClick();
    else
        close();
    return true;
}

// Decides visibility only; whether a visible button can be pressed is up to habilita_navegacao().
// "Gravar" and "Cancelar" depend on no right of their own, since an edit starts from a button that
// needed one.
void TfrmCad_Modelo::testa()
{
    btnNovo->setVisible(direito(QStringLiteral("inclui")));
    btnModificar->setVisible(direito(QStringLiteral("altera")));
    btnExcluir->setVisible(direito(QStringLiteral("exclui")));
    btnSalvar->setVisible(true);
    btnCancela->setVisible(true);
}

// True means browsing, false means a record is open for insert or edit. The rights are combined in
// again here, so returning to browsing cannot enable an action the user lacks. The dataset's
// position is not considered; ajustaNavegacao() does that after a move.
void TfrmCad_Modelo::habilita_navegacao(bool valor)
{
    for (QToolButton* b : {btnPrimeiro, btnAnterior, btnProximo, btnUltimo, btnSair})
        b->setEnabled(valor);
    btnNovo->setEnabled(valor && direito(QStringLiteral("inclui")));
    btnModificar->setEnabled(valor && direito(QStringLiteral("altera")));
    btnExcluir->setEnabled(valor && direito(QStringLiteral("exclui")));
    btnCancela->setEnabled(!valor);
    btnSalvar->setEnabled(!valor);
}

// True opens the editors and locks the list page. Disabling tsGeral also disables its children, so
// neither the search nor a click in the grid can move the dataset away from the record being
// edited. The loop covers editors placed by descendants as well.
void TfrmCad_Modelo::habilita(bool valor)
{
    for (QWidget* w : controls()) {
        if (isEditor(w))
            w->setEnabled(valor);
    }
    tsGeral->setEnabled(!valor);
}

void TfrmCad_Modelo::pgcOpcoesChange()
{
    testa();
}

// Opens an insert on freshly read data and shows the "Ficha" page, because the list page is locked
// from here on. If append() throws, the editors and buttons have already been switched;
// abandonaEdicao() is what puts them back.
void TfrmCad_Modelo::btnNovoClick()
{
    platform::db::Dataset* ds = tabela();
    if (!ds)
        return;
    // Re-read first, so rows added at other workstations show; a failed read leaves the window
    // as it was.
    ds->refresh();
    habilita(true);
    habilita_navegacao(false);
    ds->append();
    pgcOpcoes->setCurrentWidget(tsDetalhe);
    // Repeats part of habilita_navegacao(false) so that the buttons end in this state even when a
    // descendant's override, or something run by append(), set them differently.
    for (QToolButton* b : {btnNovo, btnExcluir, btnModificar, btnSair})
        b->setEnabled(false);
    btnCancela->setEnabled(true);
    btnSalvar->setEnabled(true);
}

// Needs a current record, hence the return for a closed or empty dataset. Unlike btnNovoClick(),
// it neither re-reads the data nor changes the page.
void TfrmCad_Modelo::btnModificarClick()
{
    platform::db::Dataset* ds = tabela();
    if (!ds || !ds->isActive() || ds->isEmpty())
        return;
    habilita(true);
    habilita_navegacao(false);
    ds->edit();
    for (QToolButton* b : {btnNovo, btnExcluir, btnModificar, btnSair})
        b->setEnabled(false);
    btnCancela->setEnabled(true);
    btnSalvar->setEnabled(true);
}

// Checks by editor kind, since each has its own idea of empty: an edit holding only spaces is
// empty, a combo box showing a single space is not, and a lookup counts by its key, not its text.
// Other kinds tagged 1, such as check boxes and memos, are never reported. The name is written
// only when an editor is returned.
QWidget* TfrmCad_Modelo::campoObrigatorioVazio(QString& nome) const
{
    for (QWidget* w : controls()) {
        if (tag(w) != 1)
            continue;
        bool vazio = false;
        DataControl* control = nullptr;
        if (auto* e = dynamic_cast<DbEdit*>(w)) {
            // A masked editor holding only blanks and the mask's literals is empty too.
            vazio = e->text().trimmed().isEmpty() || (!e->editMask().isNull() && e->isBlank());
            control = e;
        } else if (auto* c = dynamic_cast<DbComboBox*>(w)) {
            vazio = c->currentText().isEmpty();
            control = c;
        } else if (auto* l = dynamic_cast<DbLookupComboBox*>(w)) {
            vazio = l->keyValue().isNull();
            control = l;
        } else if (auto* d = dynamic_cast<DbDateEdit*>(w)) {
            vazio = d->isEmpty();
            control = d;
        }
        // Only the four branches above can set vazio, and each sets control as well, so control is
        // not null past this line.
        if (!vazio)
            continue;
        // The caption the user sees beside the field names it; the column's label only when it has none.
        const platform::db::Field* f = control->field();
        nome = platform::ui::labelOf(w);
        if (nome.isEmpty())
            nome = f ? f->displayLabel() : control->dataField();
        return w;
    }
    return nullptr;
}

// Every early return leaves the record in edit with its editors open, so the user can correct and
// press again. An exception other than RecordChangedError also skips the switch back to browsing,
// leaving the typed data in place.
void TfrmCad_Modelo::btnSalvarClick()
{
    platform::db::Dataset* ds = tabela();
    if (!ds || !ds->isEditing())
        return;
    // What is still in the box with the focus counts (the button takes no focus from it).
    for (platform::ui::DataControl* c : controlsOf<platform::ui::DataControl>())
        c->dataLink().updateRecord();
    QString nome;
    // Marks from an earlier attempt go first; otherwise a field filled in since then would still
    // look wrong beside the new one.
    platform::ui::clearInvalid(this);
    if (QWidget* vazio = campoObrigatorioVazio(nome)) {
        dialogs().alert(QStringLiteral("Erro"), QStringLiteral("O campo ") + nome + QStringLiteral(" é obrigatório"));
        platform::ui::markInvalid(vazio);
        bringToFront(vazio);
        return;
    }
    if (dialogs().ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente salvar?"), MessageIcon::Information,
                      DialogButtons(DialogButton::Yes) | DialogButton::No, DialogButton::Yes)
        != DialogButton::Yes)
        return;
    try {
        // Only an insert goes through insereNovo(), the hook a descendant can replace; a change is
        // posted directly. Both stand inside the try, so a RecordChangedError from either is
        // treated alike.
        if (ds->state() != DatasetState::Insert)
            ds->post();
        else if (!insereNovo(*ds))
            return;
    } catch (const platform::db::RecordChangedError&) {
        // Changed or deleted at another workstation: nothing written, what was typed stays on the
        // screen, and "Cancelar" reads the record again.
        m_recarregaAoCancelar = true;
        dialogs().alert(QStringLiteral("Alerta"), kRegistroAlterado);
        return;
    }
    m_recarregaAoCancelar = false;
    // The position is taken before the re-read and restored after it, so the user stays on the
    // record just saved while also seeing what others changed.
    const platform::db::Bookmark marca = ds->bookmark();
    ds->refresh();
    ds->gotoBookmark(marca);
    habilita(false);
    habilita_navegacao(true);
}

bool TfrmCad_Modelo::insereNovo(platform::db::Dataset& ds)
{
    ds.post();
    return true;
}

// Any answer but Yes keeps the edit going. After a Yes the window returns to browsing even if the
// dataset was not editing.
void TfrmCad_Modelo::btnCancelaClick()
{
    if (dialogs().ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente cancelar?"), MessageIcon::Information,
                      DialogButtons(DialogButton::Yes) | DialogButton::No)
        != DialogButton::Yes)
        return;
    if (platform::db::Dataset* ds = tabela(); ds && ds->isEditing()) {
        ds->cancel();
        // The flag is read and cleared in one step, and before the isActive() test, so one
        // conflict causes at most one re-read. The record may have been deleted elsewhere, which
        // is why a bookmark that no longer matches is accepted.
        if (std::exchange(m_recarregaAoCancelar, false) && ds->isActive()) {
            const platform::db::Bookmark marca = ds->bookmark();
            ds->refresh();
            (void)ds->gotoBookmark(marca);
        }
    }
    habilita(false);
    habilita_navegacao(true);
}

// Does the work of btnCancelaClick() without the question and without the re-read after a
// conflict.
void TfrmCad_Modelo::abandonaEdicao()
{
    if (platform::db::Dataset* ds = tabela(); ds && ds->isEditing())
        ds->cancel();
    habilita(false);
    habilita_navegacao(true);
}

// Gives an empty name when the login query is closed, has no row or lacks the NOME column; the
// deletion log is then written with that empty name.
QString TfrmCad_Modelo::nomeUsuario() const
{
    const auto& login = m_context.dmgeral.qryLogin;
    if (!login.isActive() || login.isEmpty())
        return {};
    const platform::db::Field* f = login.findField(QStringLiteral("NOME"));
    return f ? f->asString() : QString();
}

// Looks the code up in the program list and falls back to the code itself when the list is closed,
// lacks either column or has no description for it, so the log entry still names the register. The
// columns are tested first so that lookup() is never given a name the dataset does not have.
QString TfrmCad_Modelo::descricaoPrograma(const QString& codigo) const
{
    auto& programas = m_context.extra.qryProgramas;
    if (programas.isActive() && programas.findField(QStringLiteral("codigo"))
        && programas.findField(QStringLiteral("descricao"))) {
        const QVariant d = programas.lookup(QStringLiteral("codigo"), codigo, QStringLiteral("descricao"));
        if (!d.isNull())
            return d.toString();
    }
    return codigo;
}

void TfrmCad_Modelo::btnExcluirClick()
{
    platform::db::Dataset* ds = tabela();
    if (!ds || !ds->isActive() || ds->isEmpty())
        return;
    if (dialogs().ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente excluir o registro?"),
                      MessageIcon::Information, DialogButtons(DialogButton::Yes) | DialogButton::No)
        != DialogButton::Yes)
        return;
    try {
        // The values must be copied before the deletion, because afterwards the dataset no longer
        // stands on that record. Three are always collected, blanks filling in for missing
        // columns: a record with only 7 and AZUL is logged as "EXCLUIDO O REGISTRO 7 - AZUL - ".
        QStringList valores;
        for (int i = 0; i < 3; ++i)
            valores << (i < ds->fieldCount() ? ds->field(i).asString() : QString());
        // False means the user has already been told about the conflict, so nothing is logged and
        // no second message appears.
        if (!excluiRegistro(*ds))
            return;
        LogRecord log;
        log.tipo = QStringLiteral("ALERTA");
        log.tabela = descricaoPrograma(codigo_acesso);
        log.descricao = QStringLiteral("EXCLUIDO O REGISTRO ") + valores.join(QStringLiteral(" - "));
        log.motivo = QStringLiteral("EXCLUSÃO");
        gravaLog(m_context.separado, nomeUsuario(), log);
    } catch (const std::exception&) {
        dialogs().showMessage(QStringLiteral("Este registro não pode ser excluido"));
    }
}

// Handles only the conflict with another workstation. Other errors from del() pass to the caller,
// and btnExcluirClick() turns them into its own message.
bool TfrmCad_Modelo::excluiRegistro(platform::db::Dataset& ds)
{
    try {
        ds.del();
        return true;
    } catch (const platform::db::RecordChangedError&) {
        // Changed or deleted at another workstation since it was read: nothing deleted, the register read again
        // so the user sees what it holds now.
        dialogs().alert(QStringLiteral("Alerta"), kRegistroAlterado);
        if (ds.isActive()) {
            const platform::db::Bookmark marca = ds.bookmark();
            ds.refresh();
            (void)ds.gotoBookmark(marca);
        }
        return false;
    }
}

// Overrides the plain on and off of habilita_navegacao() for the four movement buttons. When both
// flags are set, as a dataset without rows would normally report, all four go off.
void TfrmCad_Modelo::ajustaNavegacao()
{
    platform::db::Dataset* ds = tabela();
    if (!ds)
        return;
    btnProximo->setEnabled(!ds->eof());
    btnUltimo->setEnabled(!ds->eof());
    btnAnterior->setEnabled(!ds->bof());
    btnPrimeiro->setEnabled(!ds->bof());
}

// The four movement handlers share this form: move only an open dataset, then refresh the buttons.
// A null dataset is harmless in the second call too, since ajustaNavegacao() returns and leaves
// the buttons alone.
void TfrmCad_Modelo::btnPrimeiroClick()
{
    if (platform::db::Dataset* ds = tabela(); ds && ds->isActive())
        ds->first();
    ajustaNavegacao();
}

void TfrmCad_Modelo::btnAnteriorClick()
{
    if (platform::db::Dataset* ds = tabela(); ds && ds->isActive())
        ds->prior();
    ajustaNavegacao();
}

void TfrmCad_Modelo::btnProximoClick()
{
    if (platform::db::Dataset* ds = tabela(); ds && ds->isActive())
        ds->next();
    ajustaNavegacao();
}

void TfrmCad_Modelo::btnUltimoClick()
{
    if (platform::db::Dataset* ds = tabela(); ds && ds->isActive())
        ds->last();
    ajustaNavegacao();
}

void TfrmCad_Modelo::speedbutton1Click()
{
    if (endereco_ajuda.isEmpty()) {
        dialogs().alert(QStringLiteral("Alerta"), QStringLiteral("A ajuda não está disponível: o endereço do site de ajuda não foi informado (conf.ini, seção [SUPORTE], SITE_AJUDA)."));
        return;
    }
    // fromUserInput() accepts what a person would type, so a configured host name without a scheme
    // still becomes a full web address.
    const QUrl endereco = QUrl::fromUserInput(endereco_ajuda);
    // The opener's function takes precedence and receives this window as parent; the desktop's own
    // handler is used only when none was given.
    if (m_context.abreEndereco)
        m_context.abreEndereco(endereco, this);
    else
        QDesktopServices::openUrl(endereco);
}

void TfrmCad_Modelo::btnSairClick()
{
    close();
}

void TfrmCad_Modelo::DBGrd1DblClick()
{
    pgcOpcoes->setCurrentWidget(tsDetalhe);
    // Changing the page normally runs testa() through pgcOpcoesChange(); this call keeps the
    // buttons matched to the rights even if a descendant's replacement leaves that out.
    testa();
}

// F9 in the list jumps to the search box; other keys are reported as not handled, leaving them to
// the grid.
bool TfrmCad_Modelo::DBGrd1KeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_F9) {
        edtPesquisa->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    return false;
}

// Orders the rows by the clicked column and goes to the first one. The index is checked before it
// is used on the column list, and a column whose name matches no field of the dataset is ignored.
void TfrmCad_Modelo::dbgrdDBGrd1TitleClick(int column)
{
    platform::db::Dataset* ds = tabela();
    const auto& columns = dbgrdDBGrd1->columns();
    if (!ds || !ds->isActive() || column < 0 || column >= columns.size())
        return;
    const platform::db::Field* f = ds->findField(columns[column].fieldName);
    if (!f)
        return;
    ds->setIndexFieldNames(f->fieldName());
    ds->first();
}

// Does not look at the typed text: it applies filtro_pesquisa as it stands. A descendant therefore
// builds the expression first, for example with filtroLike(), and then calls this one. Typing ANA
// over column NOME would be applied as NOME like '%ANA%'.
void TfrmCad_Modelo::edtPesquisaChange()
{
    platform::db::Dataset* ds = tabela();
    if (!ds || !ds->isActive())
        return;
    // The expression is set before filtering is switched on, so that a first search does not start
    // with an older one. The filter then stays until FormClose() removes it.
    ds->setFilter(filtro_pesquisa);
    ds->setFiltered(true);
}

} // namespace kiv::shell::ui
