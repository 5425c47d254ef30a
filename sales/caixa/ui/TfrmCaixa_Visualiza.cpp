/*
 * Three dialogs work on the cash register records: one browses and maintains the registers of a
 * day, one prints period reports and one audits a single register. In the first, mostrar() fills
 * the register list, a change of selection there runs selecionaCaixa(), and that refills the three
 * detail grids for the chosen register. Buttons act on the database key hidden in the selected
 * row, and the changing actions check a rule or a permission, carry out the change through a
 * helper and then reload the grids. In the audit dialog the grid rows run parallel to m_caixas, so
 * a row number is also a list index.
 */
#include "sales/caixa/ui/TfrmCaixa_Visualiza.h"

#include "sales/caixa/ui/TfrmCaixa_Pix_Recebidos.h"

#include "platform/db/Connection.h"
#include "platform/text/TypedDate.h"
#include "sales/caixa/ui/ControlesCaixa.h"
#include "sales/caixa/LancamentosCaixa.h"
#include "sales/caixa/RegistroCaixa.h"
#include "sales/caixa/RelatoriosFechamento.h"
#include "sales/caixa/ui/TfrmCaixa_Cartoes.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QDateTime>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>
#include <libpq-fe.h>
#include <tuple>

namespace kiv::sales::caixa::ui {

namespace {

const QString kAlerta = QStringLiteral("Alerta");

// Fills a grid from a statement; the first column of the result is the row's key (hidden data).
void preenche(QTableWidget* g, platform::db::Connection& conn, const QString& sql, const platform::db::Params& p, int colunas)
{
    // The statement must return colunas + 1 fields, because field 0 is the key and visible column
    // c reads field c + 1. The register list, for instance, passes 5 and selects six fields:
    // id_caixa and then the five that are shown.
    const auto r = conn.exec(sql, p, platform::db::Repeat::IfSafe);
    // The rows must exist before setItem() is called, since QTableWidget does not store an item
    // outside its row range. Shrinking the count also deletes the items of the rows that fall
    // away.
    g->setRowCount(r.rows());
    for (int i = 0; i < r.rows(); ++i)
        for (int c = 0; c < colunas; ++c) {
            // A null becomes an empty cell, and padding from fixed-width columns is cut so that it
            // does not show or disturb later parsing. The grid takes ownership of the item.
            auto* it = new QTableWidgetItem(r.isNull(i, c + 1) ? QString() : r.text(i, c + 1).trimmed());
            // The key sits in the items themselves, so it travels with its row when the payment
            // grid is sorted and a row number never has to match the query's order.
            it->setData(Qt::UserRole, r.text(i, 0));
            g->setItem(i, c, it);
        }
}

// Turns an amount as the database delivers it into display text with grouping and two decimals.
// Text that tryParse() rejects gives an empty cell instead of a zero, so a missing amount cannot
// be mistaken for a real 0.
QString valorTexto(const QString& banco)
{
    const auto v = Decimal::tryParse(banco);
    return v ? v->format(u"#,##0.00") : QString();
}

} // namespace

// Only builds and wires the widgets; the data is loaded in showEvent(), so a dialog that is shown
// again starts with fresh figures. Every widget hangs under a Qt parent that deletes it, which is
// why the members are plain pointers.
TfrmCaixa_Visualiza::TfrmCaixa_Visualiza(ServicosCaixa servicos, QWidget* parent) : QDialog(parent), m_s(std::move(servicos))
{
    setWindowTitle(QStringLiteral("Visualiza caixas"));
    resize(900, 600);
    auto* raiz = new QVBoxLayout(this);
    abasConsulta = new QTabWidget(this);
    raiz->addWidget(abasConsulta);
    auto* porData = new QWidget(abasConsulta);
    auto* v = new QVBoxLayout(porData);
    auto* topo = new QHBoxLayout;
    medt1 = new QLineEdit(porData);
    // The mask fixes the slashes and admits only digits, but it does not know the calendar:
    // 31/02/2024 fits it. That is why mostrar() still parses the text and tests the result.
    medt1->setInputMask(QStringLiteral("99/99/0000;_"));
    topo->addWidget(medt1);
    topo->addWidget(botao(QStringLiteral("Mostrar"), this, [this] { mostrar(); }));
    lblUltimo = new QLabel(porData);
    topo->addWidget(lblUltimo, 1);
    v->addLayout(topo);
    grdCaixas = grade(porData, {QStringLiteral("Num Caixa"), QStringLiteral("Hora Abertura"), QStringLiteral("Hora Fechamento"),
                                QStringLiteral("Total"), QStringLiteral("Operador")});
    v->addWidget(grdCaixas);
    auto* botoesCaixa = new QHBoxLayout;
    botoesCaixa->addWidget(botao(QStringLiteral("Deletar caixa"), this, [this] { deletarCaixa(); }));
    botoesCaixa->addWidget(botao(QStringLiteral("Reabrir"), this, [this] { reabrir(); }));
    botoesCaixa->addWidget(botao(QStringLiteral("Fecha Caixa"), this, [this] { fechaCaixa(false); }));
    botoesCaixa->addWidget(botao(QStringLiteral("Fecha Tele"), this, [this] { fechaCaixa(true); }));
    botoesCaixa->addWidget(botao(QStringLiteral("PIX Recebidos"), this, [this] { pixRecebidos(); }));
    v->addLayout(botoesCaixa);
    abas = new QTabWidget(porData);
    grdMovimentos = grade(abas, {QStringLiteral("Hora"), QStringLiteral("Tipo"), QStringLiteral("Num Pedido"),
                                 QStringLiteral("Total Recebido"), QStringLiteral("Total"), QStringLiteral("Troco"),
                                 QStringLiteral("Cliente"), QStringLiteral("Fornecedor"), QStringLiteral("Obs")});
    grdModalidades = grade(abas, {QStringLiteral("Tipo Registro"), QStringLiteral("Num Pedido"), QStringLiteral("Modalidade"),
                                  QStringLiteral("Valor"), QStringLiteral("Obs"), QStringLiteral("NSU")});
    // A click on a column title sorts the payment rows by it; a new fill keeps the query's order.
    grdModalidades->horizontalHeader()->setSectionsClickable(true);
    // Sorting is done by hand on each click. With the widget's automatic sorting switched on, rows
    // could move while preenche() is still writing cells by row index, and values would land in
    // the wrong rows.
    connect(grdModalidades->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        // The header's own indicator serves as the memory of the last sort. A first click on
        // column 3 sorts ascending, a second click finds column 3 already ascending and turns to
        // descending, and a third turns back. A click on another column starts ascending again.
        const auto ordem = grdModalidades->horizontalHeader()->sortIndicatorSection() == coluna
                                   && grdModalidades->horizontalHeader()->sortIndicatorOrder() == Qt::AscendingOrder
                               ? Qt::DescendingOrder
                               : Qt::AscendingOrder;
        grdModalidades->horizontalHeader()->setSortIndicatorShown(true);
        // Has to be updated together with the sort, because the next click reads it to choose the
        // direction.
        grdModalidades->horizontalHeader()->setSortIndicator(coluna, ordem);
        grdModalidades->sortItems(coluna, ordem);
    });
    grdNF = grade(abas, {QStringLiteral("Num Caixa"), QStringLiteral("Num Pedido"), QStringLiteral("Numero NF"), QStringLiteral("Modelo"),
                         QStringLiteral("Série"), QStringLiteral("Tipo NF"), QStringLiteral("Total")});
    abas->addTab(grdMovimentos, QStringLiteral("Lançamentos"));
    abas->addTab(grdModalidades, QStringLiteral("Modalidades"));
    abas->addTab(grdNF, QStringLiteral("NF"));
    v->addWidget(abas, 1);
    auto* botoesLanc = new QHBoxLayout;
    botoesLanc->addWidget(botao(QStringLiteral("Deletar lança."), this, [this] { deletarLancamento(); }));
    botoesLanc->addWidget(botao(QStringLiteral("Reimprime"), this, [this] { reimprimir(); }));
    btnModificarModalidade = botao(QStringLiteral("&Modificar Modalidade"), this, [this] { modificarModalidade(); });
    btnReimpressaoTef = botao(QStringLiteral("&Reimpressão TEF"), this, [this] { reimpressaoTef(); });
    btnDesfazimentoTef = botao(QStringLiteral("Desfazimento TEF"), this, [this] { desfazimentoTef(); });
    botoesLanc->addWidget(btnModificarModalidade);
    botoesLanc->addWidget(btnReimpressaoTef);
    botoesLanc->addWidget(btnDesfazimentoTef);
    botoesLanc->addWidget(botao(QStringLiteral("Fechar"), this, [this] { accept(); }));
    v->addLayout(botoesLanc);
    abasConsulta->addTab(porData, QStringLiteral("Consulta/Data"));

    auto* porPedido = new QWidget(abasConsulta);
    auto* vp = new QVBoxLayout(porPedido);
    auto* linhaPedido = new QHBoxLayout;
    edtPedido = new QLineEdit(porPedido);
    edtPedido->setMaxLength(9);
    // Nine digits reach at most 999999999, below the 2147483647 limit of a 32-bit int, so toInt()
    // in consultar() cannot overflow.
    edtPedido->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edtPedido));
    linhaPedido->addWidget(new QLabel(QStringLiteral("Num. Pedido"), porPedido));
    linhaPedido->addWidget(edtPedido);
    linhaPedido->addWidget(botao(QStringLiteral("Consultar"), this, [this] { consultar(); }));
    linhaPedido->addStretch(1);
    vp->addLayout(linhaPedido);
    auto* fp = new QFormLayout;
    const auto rotulo = [porPedido] { return new QLabel(porPedido); };
    lblCliente = rotulo();
    lblNota = rotulo();
    lblModelo = rotulo();
    lblTotal = rotulo();
    lblData = rotulo();
    lblHora = rotulo();
    lblTroco = rotulo();
    lblSerie = rotulo();
    fp->addRow(QStringLiteral("Nome Do Cliente:"), lblCliente);
    fp->addRow(QStringLiteral("N° da NFe:"), lblNota);
    // Added without a caption, so this label spans the full width of the form and shows the model
    // text alone.
    fp->addRow(lblModelo);
    grdConsultaModalidades = grade(porPedido, {QStringLiteral("Modalidade"), QStringLiteral("Valor")});
    fp->addRow(QStringLiteral("Modalidades de Pagamento:"), grdConsultaModalidades);
    fp->addRow(QStringLiteral("Total"), lblTotal);
    fp->addRow(QStringLiteral("Data"), lblData);
    fp->addRow(QStringLiteral("Hora"), lblHora);
    fp->addRow(QStringLiteral("Troco"), lblTroco);
    fp->addRow(QStringLiteral("Série"), lblSerie);
    vp->addLayout(fp);
    vp->addWidget(botao(QStringLiteral("Fechar"), this, [this] { accept(); }), 0, Qt::AlignRight);
    abasConsulta->addTab(porPedido, QStringLiteral("Consulta/Pedido"));
    // Connected last, when the three detail grids that selecionaCaixa() writes to already exist.
    connect(grdCaixas, &QTableWidget::itemSelectionChanged, this, [this] { selecionaCaixa(); });
}

// Brings the dialog back to its starting state: first tabs, empty order query, today's registers.
// The grids are filled before the base class handles the event, and the focus is set after it.
void TfrmCaixa_Visualiza::showEvent(QShowEvent* e)
{
    abasConsulta->setCurrentIndex(0);
    abas->setCurrentIndex(0);
    edtPedido->clear();
    limpaConsulta();
    // The day comes from the database server and not from the workstation, so a wrong local clock
    // does not open the list on another date.
    medt1->setText(m_s.conn->selectValue(QStringLiteral("select current_date")).toDate().toString(QStringLiteral("dd/MM/yyyy")));
    // Looks at the opening entries of all registers and takes the latest date. With no opening on
    // record the value is null and the label keeps only its caption.
    const auto ultimo = m_s.conn->selectValue(QStringLiteral("select data from caixa where tipo_registro = 'ABERTURA' order by data desc limit 1"));
    lblUltimo->setText(QStringLiteral("Último caixa aberto: ") + (ultimo.isNull() ? QString() : ultimo.toDate().toString(QStringLiteral("dd/MM/yyyy"))));
    mostrar();
    QDialog::showEvent(e);
    // The date to look at first: the page tabs come first in Tab order.
    medt1->setFocus();
}

// Reloads the registers of the typed day. Reopening and deleting a register both end here, so the
// list is read again from the database after such a change.
void TfrmCaixa_Visualiza::mostrar()
{
    const QDate d = platform::typedDate(medt1->text());
    // An unreadable date stops before the query, so the grid keeps the registers that were listed
    // before.
    if (!d.isValid()) {
        m_s.alerta(kAlerta, platform::notADateText(QStringLiteral("Data"), medt1->text()));
        medt1->setFocus();
        return;
    }
    // The row that has an opening hour represents the register itself; the movements share its
    // number and date. The total is the '+' rows minus the '-' rows of that pair: inflows of 150
    // and 30 with an outflow of 40 give 140. Missing outflows count as 0 through coalesce, while a
    // register without any '+' row has a null total and shows an empty cell.
    preenche(grdCaixas, *m_s.conn,
             QStringLiteral("select id_caixa, num_caixa, hora_abertura, hora_fechamento,"
                            " (select sum(total) from caixa b where c.num_caixa = b.num_caixa and c.data = b.data and operacao = '+') -"
                            " (select coalesce(sum(total), 0) from caixa b where c.num_caixa = b.num_caixa and c.data = b.data and operacao = '-')"
                            " as total, u.nome from caixa c left join usuarios u on c.id_usuario = u.idusuario"
                            " where data = :data and hora_abertura is not null order by num_caixa"),
             {{QStringLiteral("data"), d}}, 5);
    // Second pass over the column that preenche() filled with raw database text. setText() changes
    // just the visible text, so the key stored in the item survives.
    for (int i = 0; i < grdCaixas->rowCount(); ++i)
        grdCaixas->item(i, 3)->setText(valorTexto(grdCaixas->item(i, 3)->text()));
    // An empty list has no row to select, so the detail grids are brought up to date by a direct
    // call.
    if (grdCaixas->rowCount() > 0)
        grdCaixas->selectRow(0);
    else
        selecionaCaixa();
}

// Returns 0 when no row is current or its first cell is empty; the callers treat 0 as no register.
// The key is read from column 0, although preenche() stores it in each cell of the row.
int TfrmCaixa_Visualiza::idCaixaSelecionado() const
{
    const int r = grdCaixas->currentRow();
    return r < 0 || !grdCaixas->item(r, 0) ? 0 : grdCaixas->item(r, 0)->data(Qt::UserRole).toInt();
}

// Gives the id_caixa of the current movement row, with 0 meaning that nothing is selected.
int TfrmCaixa_Visualiza::idLancamentoSelecionado() const
{
    const int r = grdMovimentos->currentRow();
    return r < 0 || !grdMovimentos->item(r, 0) ? 0 : grdMovimentos->item(r, 0)->data(Qt::UserRole).toInt();
}

// Rebuilds the movement, payment and invoice grids for the current register. It runs on a
// selection change and is also called directly after an entry or a payment was edited, so the
// grids show what is now stored.
void TfrmCaixa_Visualiza::selecionaCaixa()
{
    const auto c = caixaPorId(*m_s.conn, idCaixaSelecionado());
    // Without a register the old rows must go, or the entry and payment buttons would still act on
    // rows of the previous one.
    if (!c) {
        grdMovimentos->setRowCount(0);
        grdModalidades->setRowCount(0);
        grdNF->setRowCount(0);
        return;
    }
    // Movements belong to a register through its date and number together, not through its id.
    // Register 1 of Monday and register 1 of Tuesday are therefore different ones, and both values
    // are needed in each query below.
    const platform::db::Params p {{QStringLiteral("data"), c->data}, {QStringLiteral("num"), c->numCaixa}};
    // Rows with an opening hour are left out because they are the register records already listed
    // in the upper grid. The left joins keep movements that have neither a customer nor a
    // supplier.
    preenche(grdMovimentos, *m_s.conn,
             QStringLiteral("select caixa.id_caixa, caixa.hora, caixa.tipo_registro, caixa.num_pedido, caixa.total_recebido, caixa.total,"
                            " caixa.troco, c.nome, f.razao_social, caixa.obs from caixa"
                            " left join clientes c on caixa.id_cliente = c.id_cliente"
                            " left join fornecedores f on caixa.id_fornecedor = f.codigo"
                            " where data = :data and num_caixa = :num and hora_abertura is null order by num_pedido, id_caixa"),
             p, 9);
    // Visible columns 3, 4 and 5 are total_recebido, total and troco, one position earlier than in
    // the select list because the key comes first there.
    for (int i = 0; i < grdMovimentos->rowCount(); ++i)
        for (int c2 : {3, 4, 5})
            grdMovimentos->item(i, c2)->setText(valorTexto(grdMovimentos->item(i, c2)->text()));
    // Here the key is the payment row, id_caixa_modalidades, and not the movement. An entry paid
    // in two ways thus appears twice with different keys, and the payment buttons act on exactly
    // one of them. Movements without a payment come out of the left join with a null valor and are
    // filtered away.
    preenche(grdModalidades, *m_s.conn,
             QStringLiteral("select cm.id_caixa_modalidades, c.tipo_registro, c.num_pedido, m.descricao, cm.valor, c.obs, cm.tef_nsu"
                            " from caixa c left join caixa_modalidades cm on c.id_caixa = cm.id_caixa"
                            " left join modalidadepag m on cm.id_modalidade_pagamento = m.codigo"
                            " where c.data = :data and c.num_caixa = :num and cm.valor is not null order by c.num_pedido, c.id_caixa"),
             p, 6);
    for (int i = 0; i < grdModalidades->rowCount(); ++i)
        grdModalidades->item(i, 3)->setText(valorTexto(grdModalidades->item(i, 3)->text()));
    // The register's authorised invoices.
    preenche(grdNF, *m_s.conn,
             QStringLiteral("select n.id_nf_saida, c.num_caixa, c.num_pedido, ns.nnf, n.modelo, n.serie, n.tpnf, n.vnf"
                            " from caixa c join nf_saida n on n.num_pedido = c.num_pedido"
                            " join nf_saida_envios ns on n.id_nf_saida = ns.id_nf_saida"
                            " where c.num_pedido is not null and c.num_caixa = :num and c.data = :data"
                            " and ns.nnf is not null and ns.status = 'AUTORIZADA' order by ns.nnf"),
             p, 7);
    // Column 6 is n.vnf, the last of the seven visible fields.
    for (int i = 0; i < grdNF->rowCount(); ++i)
        grdNF->item(i, 6)->setText(valorTexto(grdNF->item(i, 6)->text()));
}

// The journal window is told the register's date and number, not its id. It lives on the stack and
// exec() blocks until it is closed, so the borrowed connection outlives it.
void TfrmCaixa_Visualiza::pixRecebidos()
{
    const auto c = caixaPorId(*m_s.conn, idCaixaSelecionado());
    if (!c) {
        m_s.alerta(kAlerta, QStringLiteral("Selecione um caixa"));
        return;
    }
    TfrmCaixa_Pix_Recebidos janela(*m_s.conn, this);
    janela.mostra(c->data, c->numCaixa);
    janela.exec();
}

// Writes a deletion entry if a log callback is installed. Both deletion methods call it ahead of
// the delete, while the data for the message can still be read.
void TfrmCaixa_Visualiza::registraLog(const QString& descricao)
{
    if (m_s.gravaLog)
        m_s.gravaLog(QStringLiteral("CAIXA"), descricao, QStringLiteral("EXCLUSÃO"));
}

// The steps run from cheap to binding: the rule check, the operator's confirmation, then the
// supervisor's release. Nobody is asked for a password when the register cannot be reopened
// anyway.
void TfrmCaixa_Visualiza::reabrir()
{
    const int id = idCaixaSelecionado();
    // The helpers answer with a text: empty means allowed or done, anything else is the message to
    // show.
    const QString erro = podeReabrir(*m_s.conn, id);
    if (!erro.isEmpty()) {
        m_s.alerta(kAlerta, erro);
        return;
    }
    if (!m_s.confirma(kAlerta, QStringLiteral("Deseja realmente reabrir o caixa?")))
        return;
    // A closed register's figures are final: reopening takes a supervisor, as deleting one does.
    if (!m_s.liberacao || !m_s.liberacao(QString::fromLatin1(kProgramaCaixa), QStringLiteral("master"),
                                         QStringLiteral("Reabertura de caixa fechado")))
        return;
    // The outcome is reported only on failure, and the list is reloaded in both cases so that it
    // shows the stored state.
    const QString r = reabreCaixa(*m_s.conn, id);
    if (!r.isEmpty())
        m_s.alerta(kAlerta, r);
    mostrar();
}

// Follows the same order as reabrir(): rule, confirmation, supervisor. A missing liberacao
// callback counts as a refusal.
void TfrmCaixa_Visualiza::deletarCaixa()
{
    const int id = idCaixaSelecionado();
    const QString erro = podeDeletarCaixa(*m_s.conn, id);
    if (!erro.isEmpty()) {
        m_s.alerta(kAlerta, erro);
        return;
    }
    if (!m_s.confirma(kAlerta, QStringLiteral("Deseja realmente deletar?")))
        return;
    if (!m_s.liberacao || !m_s.liberacao(QString::fromLatin1(kProgramaCaixa), QStringLiteral("master"), QString()))
        return;
    // The log text names the register's number and date, which have to be read before
    // deletaCaixa() removes the record.
    const auto c = caixaPorId(*m_s.conn, id);
    registraLog(QStringLiteral("EXCLUIDO O CAIXA=%1 do dia %2").arg(c->numCaixa).arg(c->data.toString(QStringLiteral("dd/MM/yyyy"))));
    const QString r = deletaCaixa(*m_s.conn, id);
    if (!r.isEmpty())
        m_s.alerta(kAlerta, r);
    mostrar();
}

// Removes a single movement of the selected register. With no row selected nothing happens, not
// even a message.
void TfrmCaixa_Visualiza::deletarLancamento()
{
    const int id = idLancamentoSelecionado();
    if (id == 0)
        return;
    const QString erro = podeDeletarLancamento(*m_s.conn, id);
    if (!erro.isEmpty()) {
        m_s.alerta(kAlerta, erro);
        return;
    }
    if (!m_s.confirma(kAlerta, QStringLiteral("Deseja realmente deletar?")))
        return;
    if (!m_s.liberacao || !m_s.liberacao(QString::fromLatin1(kProgramaCaixa), QStringLiteral("master"), QString())) {
        m_s.alerta(kAlerta, QStringLiteral("Usuário sem permissão de master para realizar esta exclusão"));
        return;
    }
    // Fetched for the log text before the row disappears; the grid holds the amount only as
    // formatted text.
    const auto total = m_s.conn->selectValue(QStringLiteral("select total from caixa where id_caixa = :id"), {{QStringLiteral("id"), id}});
    registraLog(QStringLiteral("EXCLUIDO O REGISTRO id_caixa=%1 valor:%2").arg(id).arg(total.toString()));
    const QString r = deletaLancamento(*m_s.conn, id);
    if (!r.isEmpty())
        m_s.alerta(kAlerta, r);
    // Refills the detail grids alone, so the operator stays on the same register and can go on
    // with its next entry.
    selecionaCaixa();
}

// A sale entry reprints its order's sale receipt; any other entry its own receipt.
void TfrmCaixa_Visualiza::reimprimir()
{
    const int id = idLancamentoSelecionado();
    if (id == 0)
        return;
    // The coalesce calls turn nulls into an empty type and order 0. An entry without a type
    // therefore takes the general receipt branch below.
    const auto r = m_s.conn->exec(QStringLiteral("select coalesce(tipo_registro, ''), coalesce(num_pedido, 0) from caixa"
                                                 " where id_caixa = :id"),
                                  {{QStringLiteral("id"), id}}, platform::db::Repeat::IfSafe);
    if (!r.rows())
        return;
    // The two callbacks expect different numbers: the sale receipt gets the order number, the
    // general one gets the id of the entry. A trailing blank in the stored type would defeat the
    // comparison, hence trimmed().
    if (r.text(0, 0).trimmed() == QLatin1String("VENDA")) {
        if (m_s.imprimeComprovanteVenda)
            m_s.imprimeComprovanteVenda(r.text(0, 1).toInt());
    } else if (m_s.imprimeLancamentoCaixa) {
        m_s.imprimeLancamentoCaixa(id);
    }
}

// Builds the closing report of the selected register in one of two variants and shows it. Both
// builders return lines together with an error text, and a filled error text stops before anything
// is displayed.
void TfrmCaixa_Visualiza::fechaCaixa(bool tele)
{
    const int id = idCaixaSelecionado();
    if (id == 0)
        return;
    // The heading data names the user who asks for the report and the workstation's current date,
    // not the register's own operator or day.
    const ContextoRelatorio ctx {m_s.usuario().nome, QDate::currentDate()};
    const auto r = tele ? imprimeFechamentoTele(*m_s.conn, id, false, ctx) : imprimeFechamentoCaixa(*m_s.conn, id, false, ctx);
    if (!r.erro.isEmpty()) {
        m_s.alerta(kAlerta, r.erro);
        return;
    }
    if (m_s.mostraRelatorio)
        m_s.mostraRelatorio(r.linhas, this);
}

// Unlike the two other selection readers this returns an id_caixa_modalidades, so it must not be
// handed to functions that expect an id_caixa. Zero again means no selection.
int TfrmCaixa_Visualiza::idPagamentoSelecionado() const
{
    const int r = grdModalidades->currentRow();
    return r < 0 || !grdModalidades->item(r, 0) ? 0 : grdModalidades->item(r, 0)->data(Qt::UserRole).toInt();
}

// Opens the editor for one payment row after a supervisor's release, then rereads the details
// whatever the editor's result was.
void TfrmCaixa_Visualiza::modificarModalidade()
{
    const int id = idPagamentoSelecionado();
    if (id == 0)
        return;
    if (!m_s.liberacao || !m_s.liberacao(QString::fromLatin1(kProgramaCaixa), QStringLiteral("master"), QString())) {
        m_s.alerta(kAlerta, QStringLiteral("Somente usuário com permissão de master pode alterar uma modalidade"));
        return;
    }
    // The editor is created on first use and kept for later calls.
    if (!m_edita)
        m_edita = std::make_unique<TfrmEditaModalidade>(m_s, id, this);
    // Needed on each call, because a reused editor would otherwise still point at the payment it
    // was opened with before.
    m_edita->setIdCaixaModalidades(id);
    m_edita->exec();
    selecionaCaixa();
}

// Prints again the two receipt texts stored with a card payment, first tef_comprovante_cli and
// then tef_comprovante. Nothing is requested when no payment is selected or no TEF service is
// configured.
void TfrmCaixa_Visualiza::reimpressaoTef()
{
    const int id = idPagamentoSelecionado();
    if (id == 0 || !m_s.tef)
        return;
    const auto r = m_s.conn->exec(QStringLiteral("select coalesce(tef_comprovante_cli, ''), coalesce(tef_comprovante, '')"
                                                 " from caixa_modalidades where id_caixa_modalidades = :id"),
                                  {{QStringLiteral("id"), id}}, platform::db::Repeat::IfSafe);
    if (!r.rows())
        return;
    imprime_comprovante_tef(*m_s.tef, r.text(0, 0));
    imprime_comprovante_tef(*m_s.tef, r.text(0, 1));
}

// Cancels a card payment. The result has three outcomes: an error text is shown, a result with
// neither error nor cancellation ends silently, and a real cancellation refreshes the grids and
// prints its receipt.
void TfrmCaixa_Visualiza::desfazimentoTef()
{
    const int id = idPagamentoSelecionado();
    if (id == 0 || !m_s.tef)
        return;
    const auto resposta = m_s.texto(QStringLiteral("Cancelamento"), QStringLiteral("Digite a data da compra (dd/mm/yyyy)"));
    if (!resposta)
        return;
    // The day comes first, so 05/03/2024 is the 5th of March. Spaces around the answer are removed
    // because the format would not match them.
    const QDate data = QDate::fromString(resposta->trimmed(), QStringLiteral("dd/MM/yyyy"));
    const auto d = desfazPagamentoTef(*m_s.tef, id, data, m_s.usuario().idusuario);
    if (!d.erro.isEmpty()) {
        m_s.alerta(kAlerta, d.erro);
        return;
    }
    if (!d.cancelado)
        return;
    // The grids are reloaded before the receipt is sent out, so they already show the cancellation
    // while it prints.
    selecionaCaixa();
    if (m_s.tef->saida) {
        auto relatorio = relatorioCancelamentoTef(d.comprovante);
        m_s.tef->saida(relatorio, true, QString());
    }
}

// Empties all result fields of the order page. consultar() calls it ahead of the lookup, so after
// a failed one no figures of an earlier order remain under the new number.
void TfrmCaixa_Visualiza::limpaConsulta()
{
    for (QLabel* l : {lblCliente, lblNota, lblModelo, lblTotal, lblData, lblHora, lblTroco, lblSerie})
        l->clear();
    grdConsultaModalidades->setRowCount(0);
}

void TfrmCaixa_Visualiza::consultar()
{
    // Needed because toInt() would turn an empty text into order 0.
    if (edtPedido->text().trimmed().isEmpty())
        return;
    limpaConsulta();
    const auto c = consultaPedidoCaixa(*m_s.conn, edtPedido->text().toInt());
    if (!c.erro.isEmpty()) {
        m_s.alerta(kAlerta, c.erro);
        return;
    }
    lblCliente->setText(c.cliente);
    lblNota->setText(c.numeroNota);
    lblModelo->setText(c.modelo);
    // These amounts arrive as Decimal values and can be formatted directly, without the parsing
    // that valorTexto() does for raw database text.
    lblTotal->setText(c.total.format(u"#,##0.00"));
    lblData->setText(c.data.toString(QStringLiteral("dd/MM/yyyy")));
    lblHora->setText(c.hora);
    lblTroco->setText(c.troco.format(u"#,##0.00"));
    lblSerie->setText(c.serie);
    grdConsultaModalidades->setRowCount(static_cast<int>(c.modalidades.size()));
    for (int i = 0; i < c.modalidades.size(); ++i) {
        grdConsultaModalidades->setItem(i, 0, new QTableWidgetItem(c.modalidades.at(i).first));
        grdConsultaModalidades->setItem(i, 1, new QTableWidgetItem(c.modalidades.at(i).second.format(u"#,##0.00")));
    }
}

// ---- cash reports

TfrmCaixa_Relatorios::TfrmCaixa_Relatorios(ServicosCaixa servicos, QWidget* parent) : QDialog(parent), m_s(std::move(servicos))
{
    setWindowTitle(QStringLiteral("Relatórios"));
    auto* f = new QFormLayout(this);
    medt1 = new QLineEdit(this);
    medt2 = new QLineEdit(this);
    medt1->setInputMask(QStringLiteral("99/99/0000;_"));
    medt2->setInputMask(QStringLiteral("99/99/0000;_"));
    cbb1 = new QComboBox(this);
    // visualizar() decides by position: 0 is the cash summary, 1 the NFC-e listing and 2 the NF-e
    // listing. Reordering these items changes which report is produced.
    cbb1->addItems({QStringLiteral("CAIXA"), QStringLiteral("NFCE"), QStringLiteral("NFC")});
    f->addRow(QStringLiteral("De"), medt1);
    f->addRow(QStringLiteral("Até"), medt2);
    f->addRow(QStringLiteral("Relatório"), cbb1);
    auto* l = new QHBoxLayout;
    l->addWidget(botao(QStringLiteral("Visualizar"), this, [this] { visualizar(); }));
    l->addWidget(botao(QStringLiteral("Cancelar"), this, [this] { reject(); }));
    f->addRow(l);
}

void TfrmCaixa_Relatorios::showEvent(QShowEvent* e)
{
    // Both ends of the period start as today each time the window appears, which gives a one-day
    // report unless the operator types something else.
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    medt1->setText(hoje);
    medt2->setText(hoje);
    QDialog::showEvent(e);
}

void TfrmCaixa_Relatorios::visualizar()
{
    const QDate d1 = platform::typedDate(medt1->text());
    const QDate d2 = platform::typedDate(medt2->text());
    // Checks the two dates in screen order and stops at the first bad one, placing the cursor in
    // its field. The caption goes through fromUtf8() because "Até" contains an accented letter.
    for (const auto& [caixa, data, campo] : {std::tuple {medt1, d1, "De"}, std::tuple {medt2, d2, "Até"}}) {
        if (!data.isValid()) {
            m_s.alerta(kAlerta, platform::notADateText(QString::fromUtf8(campo), caixa->text()));
            caixa->setFocus();
            return;
        }
    }
    // The invoice listings take the period as the typed text and go to the preview callback. The
    // cash summary takes the parsed dates and goes to the line report callback.
    if (cbb1->currentIndex() != 0) {
        auto m = listagemNotas(*m_s.conn, m_s.pastaPrograma, cbb1->currentIndex() == 1 ? ModeloListagem::Nfce : ModeloListagem::Nfe,
                               medt1->text(), medt2->text());
        m.report.prepare();
        if (m_s.previaRelatorio)
            m_s.previaRelatorio(m.report, this);
        return;
    }
    if (m_s.mostraRelatorio)
        m_s.mostraRelatorio(resumoCaixa(*m_s.conn, d1, d2, {m_s.usuario().nome, QDate::currentDate()}), this);
}

// ---- cash audit

TfrmCaixa_Auditoria::TfrmCaixa_Auditoria(ServicosCaixa servicos, QWidget* parent) : QDialog(parent), m_s(std::move(servicos))
{
    setWindowTitle(QStringLiteral("Caixa Auditoria"));
    auto* f = new QFormLayout(this);
    auto* topo = new QHBoxLayout;
    dtp1 = new QDateEdit(QDate::currentDate(), this);
    dtp1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    topo->addWidget(dtp1);
    topo->addWidget(botao(QStringLiteral("Mostrar"), this, [this] { mostrar(); }));
    f->addRow(QStringLiteral("Data"), topo);
    dbgrd1 = grade(this, {QStringLiteral("Caixa"), QStringLiteral("Usuário"), QStringLiteral("Data")});
    f->addRow(dbgrd1);
    cbb1 = new QComboBox(this);
    cbb1->addItems({QStringLiteral("NORMAL"), QStringLiteral("P/ TIPO"), QStringLiteral("FILTRO")});
    cbbTipo = new QComboBox(this);
    cbbTipo->addItem(QStringLiteral("TODOS"));
    cbbTipo->addItems(tiposLancamento().mid(0, 2) + QStringList {kEstorno, kRecebimento, kReforco, kCrCliente});
    dblkcbb1 = new QComboBox(this);
    dblkcbb2 = new QComboBox(this);
    f->addRow(QStringLiteral("Tipo de relatório"), cbb1);
    f->addRow(QStringLiteral("Tipo de registro"), cbbTipo);
    f->addRow(QStringLiteral("Modalidade"), dblkcbb1);
    f->addRow(QStringLiteral("Condição Pgto"), dblkcbb2);
    auto* l = new QHBoxLayout;
    btnVisualizar = botao(QStringLiteral("Visualizar"), this, [this] { visualizar(); });
    l->addWidget(btnVisualizar);
    l->addWidget(botao(QStringLiteral("Cancelar"), this, [this] { reject(); }));
    f->addRow(l);
    // Connected after the boxes were filled, so filling them does not already trigger mudaTipo().
    connect(cbb1, &QComboBox::currentIndexChanged, this, [this] { mudaTipo(); });
    // The report button follows the grid: without a current row there is no register to audit.
    connect(dbgrd1, &QTableWidget::itemSelectionChanged, this, [this] { btnVisualizar->setEnabled(dbgrd1->currentRow() >= 0); });
}

// Starts each showing without registers and without filters. The operator has to press "Mostrar"
// before a report can be requested.
void TfrmCaixa_Auditoria::showEvent(QShowEvent* e)
{
    m_caixas.clear();
    dbgrd1->setRowCount(0);
    // Loads a lookup box with the description as text and the code as item data, which
    // visualizar() reads back.
    const auto carrega = [this](QComboBox* c, const QString& sql) {
        c->clear();
        const auto r = m_s.conn->exec(sql, {}, platform::db::Repeat::IfSafe);
        for (int i = 0; i < r.rows(); ++i)
            c->addItem(r.text(i, 1).trimmed(), r.text(i, 0).toInt());
        // Adding the first item to an empty box selects it, so the selection is removed again; -1
        // means that no filter was chosen.
        c->setCurrentIndex(-1);
    };
    carrega(dblkcbb2, QStringLiteral("select codigo, descricao from condicaopag order by descricao"));
    carrega(dblkcbb1, QStringLiteral("select codigo, descricao from modalidadepag order by descricao"));
    btnVisualizar->setEnabled(false);
    // Fires mudaTipo() only if the index really changes. When it is 0 already no signal comes, so
    // the other boxes are reset explicitly below.
    cbb1->setCurrentIndex(0);
    cbbTipo->setCurrentIndex(0);
    dblkcbb1->setEnabled(false);
    dblkcbb2->setEnabled(false);
    QDialog::showEvent(e);
}

// Opens just the inputs that belong to the report type: 1 enables the entry type, 2 enables
// payment mode and condition, 0 none of them. All choices are cleared first, because visualizar()
// reads the three boxes even when they are disabled and an old choice would slip into the filter.
void TfrmCaixa_Auditoria::mudaTipo()
{
    cbbTipo->setCurrentIndex(0);
    dblkcbb1->setCurrentIndex(-1);
    dblkcbb2->setCurrentIndex(-1);
    const int t = cbb1->currentIndex();
    cbbTipo->setEnabled(t == 1);
    dblkcbb1->setEnabled(t == 2);
    dblkcbb2->setEnabled(t == 2);
}

void TfrmCaixa_Auditoria::mostrar()
{
    // Row i of the grid and entry i of m_caixas describe the same register, and visualizar()
    // relies on it. Sorting the grid alone would make it audit another register.
    m_caixas = caixasDoDia(*m_s.conn, dtp1->date());
    dbgrd1->setRowCount(static_cast<int>(m_caixas.size()));
    for (int i = 0; i < m_caixas.size(); ++i) {
        dbgrd1->setItem(i, 0, new QTableWidgetItem(QString::number(m_caixas.at(i).numCaixa)));
        dbgrd1->setItem(i, 1, new QTableWidgetItem(m_caixas.at(i).usuario));
        dbgrd1->setItem(i, 2, new QTableWidgetItem(m_caixas.at(i).data.toString(QStringLiteral("dd/MM/yyyy"))));
    }
    if (!m_caixas.isEmpty())
        dbgrd1->selectRow(0);
    // Set directly as well, which also covers a day without registers.
    btnVisualizar->setEnabled(!m_caixas.isEmpty());
}

void TfrmCaixa_Auditoria::visualizar()
{
    const int r = dbgrd1->currentRow();
    // Guards the index into m_caixas against a missing selection or a row beyond the list.
    if (r < 0 || r >= m_caixas.size())
        return;
    FiltroAuditoria f;
    f.tipoRegistro = cbbTipo->currentText();
    // An index of -1 becomes 0, the value for no choice. A chosen entry yields the code that
    // carrega() stored with it.
    f.idModalidade = dblkcbb1->currentIndex() >= 0 ? dblkcbb1->currentData().toInt() : 0;
    f.idCondicao = dblkcbb2->currentIndex() >= 0 ? dblkcbb2->currentData().toInt() : 0;
    // Maps the box positions 0, 1 and 2 to the three audit types, so it must follow the item order
    // set in the constructor.
    const auto tipo = cbb1->currentIndex() == 0 ? TipoAuditoria::Normal : cbb1->currentIndex() == 1 ? TipoAuditoria::PorTipo : TipoAuditoria::Filtro;
    if (m_s.mostraRelatorio)
        m_s.mostraRelatorio(auditoriaCaixa(*m_s.conn, m_caixas.at(r).numCaixa, m_caixas.at(r).data, tipo, f,
                                           {m_s.usuario().nome, QDate::currentDate()}),
                            this);
}

} // namespace kiv::sales::caixa::ui
