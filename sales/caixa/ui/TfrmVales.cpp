/*
 * Two dialogs handle vouchers: a picker for merchandise returns, and the voucher window that
 * lists, creates, changes, settles, deletes, recovers and prints them. The window's state is
 * m_modo: while it is empty the fields mirror the current list row, and while it is set they show
 * the working copy m_edicao. novo(), modificar() and liquida() fill the copy, set the mode and
 * unlock the matching fields; gravar() reads the fields back, checks, asks and stores, and
 * cancelar() just drops the mode. The list holds display text only, so actions read the voucher
 * again from the database by its number.
 */
#include "sales/caixa/ui/TfrmVales.h"

#include "platform/db/Connection.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"
#include "sales/caixa/ui/ControlesCaixa.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QLabel>
#include <QVBoxLayout>

namespace kiv::sales::caixa::ui {

namespace {

const QString kAlerta = QStringLiteral("Alerta");

// An invalid date becomes an empty text, so a voucher that was not used yet shows a blank field.
QString dataTexto(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }
// Counterpart of dataTexto(): an empty or malformed text gives an invalid QDate, so an absent date
// survives the trip through the edit field.
QDate dataDe(const QString& t) { return QDate::fromString(t.trimmed(), QStringLiteral("dd/MM/yyyy")); }

} // namespace

TfrmConsulta_Devolucao_Mercadoria::TfrmConsulta_Devolucao_Mercadoria(platform::db::Connection& conn,
                                                                     std::function<std::optional<int>(QWidget*)> consultaPedidos,
                                                                     QWidget* parent)
    : QDialog(parent), m_conn(conn), m_consultaPedidos(std::move(consultaPedidos))
{
    setWindowTitle(QStringLiteral("Consulta Devolução Mercadoria"));
    auto* v = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    edtPedido = new QLineEdit(this);
    edtPedido->setValidator(nullptr);
    // Nine digit places keep the number within the range of int for the toInt() in pesquisa().
    // text() leaves out the places that were not filled.
    edtPedido->setInputMask(QStringLiteral("999999999;"));
    topo->addWidget(edtPedido);
    topo->addWidget(botao(QStringLiteral("..."), this, [this] {
        if (!m_consultaPedidos)
            return;
        // An empty result means that no order was picked, and the number already typed is kept.
        if (const auto n = m_consultaPedidos(this))
            edtPedido->setText(QString::number(*n));
    }));
    auto* pesquisar = botao(QStringLiteral("Pesquisar"), this, [this] { pesquisa(); });
    // Makes Enter in the number field start the search.
    pesquisar->setDefault(true);
    topo->addWidget(pesquisar);
    v->addLayout(topo);
    grdDevolucoes = new QTableWidget(0, 5, this);
    grdDevolucoes->setHorizontalHeaderLabels({QStringLiteral("Num Pedido"), QStringLiteral("Sequência"), QStringLiteral("Data"),
                                              QStringLiteral("Modalidade Reembolso"), QStringLiteral("Total")});
    grdDevolucoes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDevolucoes->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->addWidget(grdDevolucoes);
    auto* fim = new QHBoxLayout;
    fim->addWidget(botao(QStringLiteral("Selecionar"), this, [this] { accept(); }));
    fim->addWidget(botao(QStringLiteral("Cancelar"), this, [this] { reject(); }));
    v->addLayout(fim);
    // A double click counts as "Selecionar"; the caller then fetches the row with escolhida().
    connect(grdDevolucoes, &QTableWidget::cellDoubleClicked, this, [this] { accept(); });
}

// Expects exactly five fields in the order of the headings. There is no hidden key in this grid:
// order number and sequence are read back from the visible cells of columns 0 and 1. The first row
// is selected, so a list with results can be accepted at once.
void TfrmConsulta_Devolucao_Mercadoria::preenche(const QString& sql, const platform::db::Params& p)
{
    const auto r = m_conn.exec(sql, p, platform::db::Repeat::IfSafe);
    grdDevolucoes->setRowCount(r.rows());
    for (int i = 0; i < r.rows(); ++i)
        for (int c = 0; c < 5; ++c)
            grdDevolucoes->setItem(i, c, new QTableWidgetItem(r.isNull(i, c) ? QString() : r.text(i, c).trimmed()));
    if (r.rows() > 0)
        grdDevolucoes->selectRow(0);
}

// Offers the returns with the 30 highest order numbers as a starting list, before anything is
// searched. The left join keeps returns that have no refund mode.
void TfrmConsulta_Devolucao_Mercadoria::recentes()
{
    preenche(QStringLiteral("select p.num_pedido, p.sequencia, to_char(p.data, 'DD/MM/YYYY'), m.descricao, p.total"
                            " from pedido_devolucao as p left join modalidade_reembolco as m on m.codigo = p.modalidade_reembolso"
                            " order by p.num_pedido desc limit 30"),
             {});
}

// Lists the returns of one order, which can be several with different sequences. An empty number
// leaves the present list alone.
void TfrmConsulta_Devolucao_Mercadoria::pesquisa()
{
    const QString t = edtPedido->text().trimmed();
    if (t.isEmpty())
        return;
    // The literal null holds the place of the refund mode, so the total still lands in the fifth
    // column.
    preenche(QStringLiteral("select num_pedido, sequencia, to_char(data, 'DD/MM/YYYY'), null, total from pedido_devolucao"
                            " where num_pedido = :num"),
             {{QStringLiteral("num"), t.toInt()}});
}

// Returns order number and sequence, since the order number alone does not tell several returns of
// one order apart. With an empty list there is no current row and the result is empty, even if the
// dialog was accepted.
std::optional<std::pair<int, int>> TfrmConsulta_Devolucao_Mercadoria::escolhida() const
{
    const int r = grdDevolucoes->currentRow();
    if (r < 0 || !grdDevolucoes->item(r, 0))
        return std::nullopt;
    return std::pair {grdDevolucoes->item(r, 0)->text().toInt(), grdDevolucoes->item(r, 1)->text().toInt()};
}

TfrmVales::TfrmVales(shell::ui::CadastroContext contexto, ServicosCaixa servicos, QWidget* parent)
    : TfrmCad_Modelo(std::move(contexto), parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmVales"));
    setWindowTitle(QStringLiteral("Vales"));
    using platform::db::FieldType;
    // One entry describes both a dataset field and its grid column, so the two cannot drift apart.
    struct Coluna {
        const char* campo;
        const char* titulo;
        int largura;
    };
    // mostra() writes its values by position, so a column added, removed or moved here needs the
    // same change in the list it builds.
    const Coluna colunas[] {{"num_vale", "Nº Vale", 70}, {"sequencia", "Seq", 45}, {"valor", "Valor Vale", 90}, {"data", "Data", 90},
                            {"num_pedido_devolucao", "Pedido Dev.", 90}, {"valor_devolucao", "Valor Pedido", 100},
                            {"num_pedido_utilizado", "Pedido Util.", 90}, {"valor_utilizado", "Valor Pedido Util.", 140},
                            {"data_utilizado", "Data Util.", 90}, {"usuario", "Usuário", 110}, {"cliente", "Cliente", 200}};
    QList<platform::ui::DbGrid::Column> grade;
    for (const Coluna& c : colunas) {
        // All fields are text, because the rows hold amounts and dates already formatted for
        // display.
        qryVales.addField(QString::fromLatin1(c.campo), FieldType::String, 60);
        grade.append({QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura, true});
    }
    qryVales.setKeyFields(QStringLiteral("num_vale"));
    qryVales.createDataset();
    dsTabela->setDataset(&qryVales);
    dbgrdDBGrd1->setColumns(grade);
    // Moving through the list updates the detail fields, except during an edit, when a refresh
    // would overwrite what is being typed.
    qryVales.onAfterScroll = [this](platform::db::Dataset&) {
        if (!m_modo)
            mostraAtual();
    };

    // The window's own buttons in a second row under the register's toolbar: in one row they would
    // be wider than a 1024-pixel screen.
    auto* raiz = qobject_cast<QBoxLayout*>(layout());
    auto* barra = new QHBoxLayout;
    barra->setContentsMargins(8, 0, 8, 0);
    barra->setSpacing(2);
    // Placed directly behind the pnl1 panel, wherever that stands in the inherited layout.
    raiz->insertLayout(raiz->indexOf(pnl1) + 1, barra);
    const auto botaoBarra = [this, barra](const QString& texto, const char* nome, const std::function<void()>& acao) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setText(texto);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setFixedSize(80, 30);
        b->setFocusPolicy(Qt::TabFocus);
        barra->addWidget(b);
        // The action is copied into the slot. The parameter refers to a temporary that is gone
        // long before the first click.
        connect(b, &QToolButton::clicked, this, [this, acao] { platform::ui::guarded(this, acao); });
        return b;
    };
    btnImprimir = botaoBarra(QStringLiteral("Imprimir"), "btnImprimir", [this] { imprimir(); });
    btnRecupera = botaoBarra(QStringLiteral("Recupera"), "btnRecupera", [this] { recupera(); });
    btnLiquida = botaoBarra(QStringLiteral("Liquida"), "btnLiquida", [this] { liquida(); });
    barra->addStretch(1);

    // Search page: field, text, customer, "Pesquisar" and "Mostrar Excluídos".
    lblPesquisa->setText(QStringLiteral("Digite a pesquisa"));
    edtPesquisa->setCharCase(platform::ui::CharCase::Normal);
    // Slashes are admitted next to digits because the same field also takes dates such as
    // 01/02/2024.
    edtPesquisa->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9/]*")), edtPesquisa));
    auto* busca = new QHBoxLayout;
    cbb1 = new QComboBox(grpPesquisa);
    cbb1->setObjectName(QStringLiteral("cbb1"));
    // pesquisar() casts the position in this box straight to CampoPesquisa, so the items must stay
    // in the order of that enumeration.
    cbb1->addItems({QStringLiteral("Num.Pedido"), QStringLiteral("Num.Vale"), QStringLiteral("Valor"), QStringLiteral("Cód.Segurança"),
                    QStringLiteral("Data"), QStringLiteral("Excluído")});
    busca->addWidget(new QLabel(QStringLiteral("Campo p/ pesquisa"), grpPesquisa));
    busca->addWidget(cbb1);
    dblkcbbCliente = new QComboBox(grpPesquisa);
    busca->addWidget(new QLabel(QStringLiteral("Cliente"), grpPesquisa));
    busca->addWidget(dblkcbbCliente, 1);
    auto* btnCliente = botao(QStringLiteral("..."), grpPesquisa, [this] { escolheCliente(); });
    btnCliente->setObjectName(QStringLiteral("btnCliente"));
    busca->addWidget(btnCliente);
    busca->addWidget(botao(QStringLiteral("Pesquisar"), grpPesquisa, [this] { pesquisar(); }));
    chkExcluidos = new QCheckBox(QStringLiteral("Mostrar Excluídos"), grpPesquisa);
    busca->addWidget(chkExcluidos);
    qobject_cast<QBoxLayout*>(grpPesquisa->layout())->addLayout(busca);

    // Detail page.
    auto* f = new QFormLayout(tsDetalhe);
    f->setContentsMargins(16, 14, 16, 16);
    const auto campo = [this, f](const QString& rotulo) {
        auto* e = new QLineEdit(tsDetalhe);
        f->addRow(rotulo, e);
        return e;
    };
    edtNumVale = campo(QStringLiteral("Num Vale"));
    auto* linhaDev = new QHBoxLayout;
    edtDevolucao = new QLineEdit(tsDetalhe);
    linhaDev->addWidget(edtDevolucao);
    linhaDev->addWidget(botao(QStringLiteral("..."), tsDetalhe, [this] { escolheDevolucao(); }));
    f->addRow(QStringLiteral("Nº Ped Devolução"), linhaDev);
    edtSequencia = campo(QStringLiteral("Sequência"));
    edtCodigo = campo(QStringLiteral("Código Segurança"));
    edtValor = campo(QStringLiteral("Valor"));
    edtData = campo(QStringLiteral("Data"));
    edtPedidoUtilizado = new QLineEdit(tsDetalhe);
    auto* linhaUtilizado = new QHBoxLayout;
    linhaUtilizado->addWidget(edtPedidoUtilizado);
    linhaUtilizado->addWidget(botao(QStringLiteral("..."), tsDetalhe, [this] { escolhePedidoUtilizado(); }));
    f->addRow(QStringLiteral("Nº Ped Utilizado"), linhaUtilizado);
    edtDataUtilizado = campo(QStringLiteral("Data Utilizado"));
    edtObs = campo(QStringLiteral("Observação"));
    // Switches at once between the deleted vouchers and the plain list, with no search text and no
    // customer. During an edit the click has no effect on the list.
    connect(chkExcluidos, &QCheckBox::toggled, this, [this](bool excluidos) {
        if (m_modo)
            return;
        mostra(pesquisaVales(*m_s.conn, {excluidos ? CampoPesquisa::Excluido : CampoPesquisa::NumVale, {}, 0}).vales);
    });
    // Starts locked. It comes last because it touches fields and buttons created above.
    editando(false);
}

// Loads the customer box and the first list once access is granted; a refused user leaves before
// any query runs.
void TfrmVales::FormShow()
{
    codigo_acesso = QString::fromLatin1(kProgramaVales);
    if (!acessoLiberado())
        return;
    dblkcbbCliente->clear();
    // The blank first entry carries 0, the same value the unfiltered searches pass for the
    // customer.
    dblkcbbCliente->addItem(QString(), 0);
    const auto clientes = m_s.conn->exec(QStringLiteral("select id_cliente, nome from clientes order by nome"), {},
                                         platform::db::Repeat::IfSafe);
    for (int i = 0; i < clientes.rows(); ++i)
        dblkcbbCliente->addItem(clientes.text(i, 1).trimmed(), clientes.text(i, 0).toInt());
    // The mode is cleared before the check box is reset. If the box was ticked, the reset fires
    // its handler, and that returns early while a mode is set.
    m_modo.reset();
    chkExcluidos->setChecked(false);
    auto vales = pesquisaVales(*m_s.conn, {CampoPesquisa::NumVale, {}, 0}).vales;
    // The opening list runs in the opposite order to the one pesquisaVales() delivers; later
    // searches keep the delivered order.
    std::reverse(vales.begin(), vales.end());
    mostra(vales);
    TfrmCad_Modelo::FormShow();
    editando(false);
    dblkcbbCliente->setEnabled(true);
}

// An open edit blocks closing: the action is set to None and the base class is not called, so the
// working copy cannot be lost by accident.
void TfrmVales::FormClose(platform::ui::CloseAction& action)
{
    if (m_modo) {
        m_s.alerta(kAlerta, QStringLiteral("Grave ou cancele a operação atual"));
        action = platform::ui::CloseAction::None;
        return;
    }
    TfrmCad_Modelo::FormClose(action);
}

// Adds two uses of Enter while editing: in the observation field it saves, and in a still empty
// return field it opens the picker. Returning true marks the key as handled, so the base class
// does not process it too.
bool TfrmVales::FormKeyDown(QKeyEvent& event)
{
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    if (enter && m_modo && edtObs->hasFocus()) {
        gravar();
        return true;
    }
    if (enter && m_modo && edtDevolucao->hasFocus() && edtDevolucao->text().isEmpty()) {
        escolheDevolucao();
        return true;
    }
    return TfrmCad_Modelo::FormKeyDown(event);
}

// Escape during an edit asks whether to cancel it instead of reaching the base class. While
// browsing, the inherited handling applies.
bool TfrmVales::FormKeyPress(QKeyEvent& event)
{
    if (event.key() == Qt::Key_Escape && m_modo) {
        btnCancelaClick();
        return true;
    }
    return TfrmCad_Modelo::FormKeyPress(event);
}

void TfrmVales::btnCancelaClick()
{
    using platform::ui::DialogButton;
    // Any answer other than Yes, including closing the question, continues the edit.
    if (dialogs().ask(kAlerta, QStringLiteral("Deseja realmente cancelar?"), platform::ui::MessageIcon::Information,
                      platform::ui::DialogButtons(DialogButton::Yes) | DialogButton::No)
        != DialogButton::Yes)
        return;
    cancelar();
}

void TfrmVales::speedbutton1Click()
{
    if (m_s.abreAjuda)
        m_s.abreAjuda(QStringLiteral("/ajuda/vales"));
}

// Replaces the whole list with the given vouchers, then goes to the first row and shows it. An
// empty list is allowed and leaves the detail fields blank.
void TfrmVales::mostra(const QList<Vale>& vales)
{
    qryVales.disableControls();
    qryVales.emptyDataset();
    for (const Vale& x : vales) {
        // The eleven texts follow the column order set in the constructor. An order number of 0
        // means that there is no such order, so its amount is left blank too instead of showing a
        // zero.
        const QStringList col {QString::number(x.numVale),
                               QString::number(x.sequencia),
                               x.valor.format(u"#,##0.00"),
                               dataTexto(x.data),
                               x.numPedidoDevolucao ? QString::number(x.numPedidoDevolucao) : QString(),
                               x.numPedidoDevolucao ? x.valorDevolucao.format(u"#,##0.00") : QString(),
                               x.numPedidoUtilizado ? QString::number(x.numPedidoUtilizado) : QString(),
                               x.numPedidoUtilizado ? x.valorUtilizado.format(u"#,##0.00") : QString(),
                               dataTexto(x.dataUtilizado),
                               x.usuario,
                               x.cliente};
        qryVales.append();
        for (int c = 0; c < col.size(); ++c)
            qryVales.field(c).setValue(col.at(c));
        qryVales.post();
    }
    qryVales.first();
    qryVales.enableControls();
    mostraAtual();
}

// Takes only the number from the list and reads the voucher itself from the database. The rule
// checks in modificar(), liquida() and the others therefore judge the stored state and not a list
// that may be out of date. Without a current row the result is empty.
std::optional<Vale> TfrmVales::atual() const
{
    if (!qryVales.isActive() || qryVales.isEmpty())
        return std::nullopt;
    return leVale(*m_s.conn, qryVales.fieldByName(QStringLiteral("num_vale")).asString().toInt());
}

// Writes all detail fields from one voucher: the working copy during an edit, otherwise the
// current row. With no row a default Vale is used, whose zero numbers and invalid dates come out
// as blank fields.
void TfrmVales::mostraAtual()
{
    const Vale x = m_modo ? m_edicao : atual().value_or(Vale());
    edtNumVale->setText(x.numVale ? QString::number(x.numVale) : QString());
    edtDevolucao->setText(x.numPedidoDevolucao ? QString::number(x.numPedidoDevolucao) : QString());
    edtSequencia->setText(x.sequencia ? QString::number(x.sequencia) : QString());
    edtCodigo->setText(x.codigoSeguranca);
    // A new voucher without a number still shows its zero value during the edit, while an empty
    // list shows nothing.
    edtValor->setText(x.numVale || m_modo ? x.valor.format(u"#,##0.00") : QString());
    edtData->setText(dataTexto(x.data));
    edtPedidoUtilizado->setText(x.numPedidoUtilizado ? QString::number(x.numPedidoUtilizado) : QString());
    edtDataUtilizado->setText(dataTexto(x.dataUtilizado));
    edtObs->setText(x.obs);
}

// Covers three states. Without editing all fields are read-only; editando(true) unlocks value,
// date and observation; editando(true, true) unlocks just the used order and its date. The number,
// the return and the security code can never be typed, as they come from the system or the picker.
void TfrmVales::editando(bool sim, bool soUtilizado)
{
    for (auto* e : {edtNumVale, edtDevolucao, edtSequencia, edtCodigo})
        e->setReadOnly(true);
    for (auto* e : {edtValor, edtData, edtObs})
        e->setReadOnly(!sim || soUtilizado);
    edtPedidoUtilizado->setReadOnly(!(sim && soUtilizado));
    edtDataUtilizado->setReadOnly(!(sim && soUtilizado));
    // The base cycle: grid page off, navigation off, "Novo"/"Modificar"/"Excluir" by the rights.
    habilita(sim);
    habilita_navegacao(!sim);
    // These actions work on the list row, so they are blocked while m_edicao is being edited.
    for (QToolButton* b : {btnLiquida, btnRecupera, btnImprimir})
        b->setEnabled(!sim);
    if (sim)
        pgcOpcoes->setCurrentWidget(tsDetalhe);
}

// Searches by the chosen field, text and customer. gravar(), excluir() and recupera() also end
// here, so the list is refreshed under the criteria still on screen.
void TfrmVales::pesquisar()
{
    PesquisaVale p;
    p.campo = static_cast<CampoPesquisa>(cbb1->currentIndex());
    p.texto = edtPesquisa->text();
    p.idCliente = dblkcbbCliente->currentData().toInt();
    const auto r = pesquisaVales(*m_s.conn, p);
    // On an error, such as a text the search rejects, the previous list stays.
    if (!r.erro.isEmpty()) {
        m_s.alerta(kAlerta, r.erro);
        return;
    }
    mostra(r.vales);
}

void TfrmVales::novo()
{
    if (m_s.temPermissao && !m_s.temPermissao(QString::fromLatin1(kProgramaVales), QStringLiteral("inclui"))) {
        m_s.alerta(kAlerta, QStringLiteral("Sem permissão inclui no programa"));
        return;
    }
    // The copy is filled before the mode is set and the fields are drawn, because mostraAtual()
    // shows m_edicao as soon as a mode is active.
    m_edicao = novoVale(*m_s.conn);
    m_modo = ModoVale::Insere;
    editando(true);
    mostraAtual();
    // A new voucher begins with the choice of a return. Leaving the picker without a choice keeps
    // the new voucher open for editing.
    escolheDevolucao();
}

// Edits a fresh copy of the current voucher if podeModificar() returns no objection. The list and
// the database stay untouched until gravar() succeeds.
void TfrmVales::modificar()
{
    const auto x = atual();
    if (!x)
        return;
    const QString erro = podeModificar(*x);
    if (!erro.isEmpty()) {
        m_s.alerta(kAlerta, erro);
        return;
    }
    m_edicao = *x;
    m_modo = ModoVale::Edita;
    editando(true);
    mostraAtual();
}

// Marks a voucher as used. It shares the edit cycle with modificar(), but its own mode makes
// gravar() take over only the used order and the date of use.
void TfrmVales::liquida()
{
    const auto x = atual();
    if (!x)
        return;
    const QString erro = podeLiquidar(*x);
    if (!erro.isEmpty()) {
        m_s.alerta(kAlerta, erro);
        return;
    }
    m_edicao = *x;
    // Today is just a proposal; the field is open and can be changed before saving.
    m_edicao.dataUtilizado = QDate::currentDate();
    m_modo = ModoVale::Liquida;
    editando(true, true);
    mostraAtual();
    edtPedidoUtilizado->setFocus();
}

// Lets the user pick a return for the voucher being created or changed. While settling, the return
// is fixed and the call ends at once.
void TfrmVales::escolheDevolucao()
{
    if (!m_modo || *m_modo == ModoVale::Liquida)
        return;
    TfrmConsulta_Devolucao_Mercadoria consulta(*m_s.conn, m_s.consultaPedidos, this);
    consulta.recentes();
    if (consulta.exec() != QDialog::Accepted)
        return;
    const auto d = consulta.escolhida();
    if (!d)
        return;
    const QString erro = confereDevolucao(*m_s.conn, d->first, d->second, m_edicao.numVale);
    if (!erro.isEmpty()) {
        m_s.alerta(kAlerta, erro);
        // A return that confereDevolucao() refuses is not kept in the working copy, and 0 makes
        // the field appear blank.
        m_edicao.numPedidoDevolucao = 0;
    } else {
        m_edicao.numPedidoDevolucao = d->first;
        m_edicao.sequencia = d->second;
    }
    mostraAtual();
    edtValor->setFocus();
}

void TfrmVales::escolheCliente()
{
    if (!m_s.consultaCliente)
        return;
    const auto id = m_s.consultaCliente(this);
    if (!id)
        return;
    // Only a customer marked SIM is accepted. A null becomes an empty text and so counts as not
    // active.
    const auto ativo = m_s.conn->selectValue(QStringLiteral("select coalesce(trim(ativo), '') from clientes where id_cliente = :c"),
                                             {{QStringLiteral("c"), *id}});
    if (ativo.toString() != QLatin1String("SIM")) {
        m_s.alerta(kAlerta, QStringLiteral("Este cliente não está ativo"));
        return;
    }
    // The box was loaded when the window was shown. For an id it does not contain, findData()
    // gives -1 and no entry is selected, which pesquisar() then reads as 0.
    dblkcbbCliente->setCurrentIndex(dblkcbbCliente->findData(*id));
}

// Fills the field only. gravar() copies it into the voucher when settling and ignores it in the
// other modes.
void TfrmVales::escolhePedidoUtilizado()
{
    if (!m_modo || !m_s.consultaPedidos)
        return;
    if (const auto n = m_s.consultaPedidos(this))
        edtPedidoUtilizado->setText(QString::number(*n));
}

// Moves the fields into m_edicao, checks, asks and stores. Each early exit leaves m_modo set, so
// the user remains in the edit with the input still there.
void TfrmVales::gravar()
{
    if (!m_modo)
        return;
    if (*m_modo == ModoVale::Liquida) {
        // An empty field gives 0, the value for no order.
        m_edicao.numPedidoUtilizado = edtPedidoUtilizado->text().toInt();
        m_edicao.dataUtilizado = dataDe(edtDataUtilizado->text());
    } else {
        // Removing the dots and reading the comma as decimal sign reverses the display format:
        // 1.234,50 becomes 1234,50 and then the number 1234.50. Text that cannot be read is taken
        // as a default Decimal and goes through confereVale() like other values.
        const auto v = Decimal::tryParse(edtValor->text().remove(QLatin1Char('.')), QLatin1Char(','));
        m_edicao.valor = v ? *v : Decimal();
        m_edicao.data = dataDe(edtData->text());
        m_edicao.obs = edtObs->text();
    }
    // The voucher's own checks first, then the base save's question.
    QString erro = confereVale(*m_s.conn, m_edicao, *m_modo);
    if (!erro.isEmpty()) {
        m_s.alerta(kAlerta, erro);
        // The cursor position depends on the wording of the message, so the value errors in
        // confereVale() must keep beginning with "Campo valor".
        if (*m_modo != ModoVale::Liquida && erro.startsWith(QStringLiteral("Campo valor")))
            edtValor->setFocus();
        return;
    }
    using platform::ui::DialogButton;
    if (dialogs().ask(kAlerta, QStringLiteral("Deseja realmente salvar?"), platform::ui::MessageIcon::Information,
                      platform::ui::DialogButtons(DialogButton::Yes) | DialogButton::No, DialogButton::Yes)
        != DialogButton::Yes)
        return;
    erro = gravaVale(*m_s.conn, m_edicao, *m_modo);
    if (!erro.isEmpty()) {
        m_s.alerta(kAlerta, erro);
        return;
    }
    // The mode has to be cleared before the list is reloaded, or the detail fields would go on
    // showing the working copy instead of the current row.
    m_modo.reset();
    editando(false);
    pesquisar();
}

// Nothing was written during the edit, so dropping the mode is enough; mostraAtual() then shows
// the stored voucher again.
void TfrmVales::cancelar()
{
    m_modo.reset();
    editando(false);
    mostraAtual();
}

// A used voucher is refused first, before any question. The reason typed by the user is stored
// with the deletion.
void TfrmVales::excluir()
{
    const auto x = atual();
    if (!x)
        return;
    if (x->numPedidoUtilizado > 0) {
        m_s.alerta(kAlerta, QStringLiteral("Vale utilizado não pode ser deletado"));
        return;
    }
    std::optional<QString> motivo;
    // A blank reason repeats the question, while cancelling it ends the loop with no value.
    // Without a text callback the result is the same as a cancel.
    do {
        motivo = m_s.texto ? m_s.texto(kAlerta, QStringLiteral("Motivo da exclusão:")) : std::nullopt;
    } while (motivo && motivo->trimmed().isEmpty());
    if (!motivo) {
        m_s.alerta(QString(), QStringLiteral("Operação Cancelada !"));
        return;
    }
    const QString erro = excluiVale(*m_s.conn, x->numVale, *motivo);
    if (!erro.isEmpty()) {
        m_s.alerta(kAlerta, erro);
        return;
    }
    // Logged only after excluiVale() reported no error.
    if (m_s.gravaLog)
        m_s.gravaLog(QStringLiteral("VALES"), QStringLiteral("VALE %1 EXCLUÍDO").arg(x->numVale), QStringLiteral("EXCLUSÃO DE VALE"));
    pesquisar();
}

// Two cases lead to the same recuperaVale() call: bringing back a deleted voucher, and making a
// used one available again. Both need a supervisor's release, and a missing callback counts as a
// refusal.
void TfrmVales::recupera()
{
    const auto x = atual();
    if (!x)
        return;
    if (!m_s.liberacao || !m_s.liberacao(QString::fromLatin1(kProgramaVales), QStringLiteral("master"), QString())) {
        m_s.alerta(kAlerta, QStringLiteral("Sem permissão para seu usuário"));
        return;
    }
    if (x->deletado == QLatin1String("SIM")) {
        if (!m_s.confirma(kAlerta, QStringLiteral("Deseja relamente recuperar vale excluído?")))
            return;
    } else {
        // A voucher that is not deleted must have a date of use; without one there is nothing to
        // undo.
        if (!x->dataUtilizado.isValid()) {
            m_s.alerta(kAlerta, QStringLiteral("Somente vales utilizados podem ser recuperados"));
            return;
        }
        // The question warns that cash entries stay as they are, because only the voucher is
        // handled here.
        if (!m_s.confirma(kAlerta, QStringLiteral("Deseja realmente recuperar?\n\n ATENÇÃO: ESTA OPERAÇÃO NÃO DESFAZ LANÇAMENTOS NO CAIXA")))
            return;
        if (m_s.gravaLog)
            m_s.gravaLog(QStringLiteral("VALES"), QStringLiteral("VALE %1 RECUPERADO").arg(x->numVale), QStringLiteral("RECUPERAÇÃO DE VALE"));
    }
    const QString erro = recuperaVale(*m_s.conn, x->numVale);
    if (!erro.isEmpty())
        m_s.alerta(kAlerta, erro);
    pesquisar();
}

// Reprints the current voucher if podeReimprimir() has no objection. The callback gets number and
// sequence, and the fields on screen play no part.
void TfrmVales::imprimir()
{
    const auto x = atual();
    if (!x)
        return;
    const QString erro = podeReimprimir(*x);
    if (!erro.isEmpty()) {
        m_s.alerta(kAlerta, erro);
        return;
    }
    if (m_s.imprimeVale)
        m_s.imprimeVale(x->numVale, x->sequencia);
}

} // namespace kiv::sales::caixa::ui
