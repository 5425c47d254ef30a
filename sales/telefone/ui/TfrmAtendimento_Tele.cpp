// "Tele Entrega": the telephone order window over the register of the telephone sales. Its dialogs are in
// TfrmAtendimento_Tele_Dialogos.cpp.
#include "sales/telefone/ui/TfrmAtendimento_Tele.h"

#include "platform/db/Connection.h"
#include "sales/telefone/ui/GradeLinhas.h"
#include "shell/Gravacao.h"
#include "shell/Logs.h"
#include "shell/Tdmgeral.h"
#include "shell/Valores.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::sales::telefone::ui {

namespace {

QString dinheiro(const Decimal& d)
{
    return d.format(u"###,##0.00");
}

int executaDialogo(const ServicosTele& s, QDialog& d)
{
    // The service may supply its own way of running a dialog; without one the dialog runs modally
    // by itself. Callers treat both results as a QDialog result code.
    return s.executa ? s.executa(d) : d.exec();
}

} // namespace

// Only builds the widgets; the database is first read in showEvent(). From then on m_pedido is the
// order on screen, m_lista the numbers that can be browsed, m_pos the place in that list (-1 when
// empty) and m_editando tells browsing from editing.
TfrmAtendimento_Tele::TfrmAtendimento_Tele(ServicosTele servicos, QWidget* parent) : QDialog(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmAtendimento_Tele"));
    setWindowTitle(QStringLiteral("Tele Entrega"));
    resize(1000, 700);
    buildUi();
}

Connection& TfrmAtendimento_Tele::conn() const
{
    // The data module must be set in the services before the window is used, as it is dereferenced
    // without a test.
    return m_s.vendas.dm->UniConnection1;
}

void TfrmAtendimento_Tele::alerta(const QString& texto, const QString& titulo) const
{
    m_s.alerta(titulo, texto);
}

int TfrmAtendimento_Tele::executa(QDialog& d) const
{
    return executaDialogo(m_s, d);
}

void TfrmAtendimento_Tele::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The boxes are filled before an order is shown, because mostra() selects their entries by
    // code and finds nothing in an empty box.
    carregaListas();
    m_editando = false;
    listaSeteDias();
    atualizaCabecalhoCaixa();
}

void TfrmAtendimento_Tele::carregaListas()
{
    auto& c = conn();
    carregaCombo(cbbCliente, c, QStringLiteral("select id_cliente, nome from clientes where ativo = 'SIM' order by nome"));
    carregaCombo(cbbVendedor, c, QStringLiteral("select codigo, nome from vendedores where ativo = 'SIM' order by nome"));
    carregaCombo(cbbEntregador, c,
                 QStringLiteral("select codigo, razao_social from transportadoras where ativo = 'SIM' order by razao_social"));
    carregaCombo(cbbCondicao, c, QStringLiteral("select codigo, descricao from condicaopag where ativo = 'SIM' order by descricao"));
    carregaCombo(cbbModalidade, c,
                 QStringLiteral("select codigo, descricao from modalidadepag where ativo = 'SIM' order by descricao"));
    // The freight box is keyed by the row's value, which is what the order stores.
    m_mostrando = true;
    // Clearing and filling emit change signals, which the flag marks as the program's own. Unlike
    // carregaCombo(), this does not restore the earlier choice, so the callers go on to mostra(),
    // which selects the freight again from m_pedido.
    cbbFrete->clear();
    cbbFrete->addItem(QString(), QVariant::fromValue(Decimal(0)));
    for (const Linha& l : consultaLinhas(c, QStringLiteral("select descricao, valor from frete order by descricao")))
        cbbFrete->addItem(texto(l, QStringLiteral("descricao")).left(15), QVariant::fromValue(decimal(l, QStringLiteral("valor"))));
    m_mostrando = false;
}

void TfrmAtendimento_Tele::atualizaCabecalhoCaixa()
{
    // Reads the register afresh into m_caixa, as another workstation may have opened or closed it.
    // The actions that depend on an open register call this first and then test m_caixa.
    m_caixa = caixaAberto(conn(), m_s.idUsuario(), caixaAgrupado(conn()));
    const auto c = cabecalhoCaixa(m_caixa, dataServidor(conn()), m_s.nomeUsuario());
    lblCaixa->setText(c.estado);
    lblUsuario->setText(c.usuario);
    lblNumCaixa->setText(c.caixa);
}

void TfrmAtendimento_Tele::listaSeteDias()
{
    m_lista = pedidosSeteDias(conn());
    // Starts on the last entry: five orders give position 4, an empty list gives -1, which
    // navega() shows as a blank order.
    m_pos = static_cast<int>(m_lista.size()) - 1;
    navega();
}

void TfrmAtendimento_Tele::navega()
{
    if (m_pos >= 0 && m_pos < m_lista.size()) {
        if (auto p = carregaPedido(conn(), m_lista[m_pos]))
            m_pedido = *p;
    } else {
        m_pedido = PedidoTele {};
    }
    // The order is drawn before the buttons are set, and both read m_pos, m_lista or m_pedido, so
    // whoever moves in the list changes those first and then calls this.
    mostra();
    estado();
}

void TfrmAtendimento_Tele::mostra()
{
    // While this is set, itemEditado() ignores the cell changes that come from filling the grid
    // rather than from the user.
    m_mostrando = true;
    const PedidoTele& p = m_pedido;
    edtNumPedido->setText(p.numPedido > 0 ? QString::number(p.numPedido) : QString());
    edtStatus->setText(p.situacao);
    edtData->setText(p.dataPedido.toString(QStringLiteral("dd/MM/yyyy")));
    edtHora->setText(p.horaPedido.toString(QStringLiteral("hh:mm:ss")));
    posicionaCombo(cbbCliente, p.codigoCliente);
    posicionaCombo(cbbVendedor, p.codigoVendedor);
    posicionaCombo(cbbModalidade, p.codigoModalidade);
    posicionaCombo(cbbCondicao, p.codigoCondPag);
    posicionaCombo(cbbEntregador, p.codigoTransportadora);
    // findText() gives -1 for an unknown delivery type; qMax turns that into the first entry.
    cbbTipoEntrega->setCurrentIndex(qMax(0, cbbTipoEntrega->findText(p.tipoEntrega)));
    mmoObs->setPlainText(p.mensagem);
    // The order stores the amount and not a freight code, so the entry is found by value. The
    // search starts at 1 to skip the empty entry, an amount that matches no row leaves 0 selected,
    // and of two rows with equal values the later one is taken.
    int frete = 0;
    for (int i = 1; i < cbbFrete->count(); ++i)
        if (cbbFrete->itemData(i).value<Decimal>() == p.valorFrete)
            frete = i;
    cbbFrete->setCurrentIndex(frete);
    edtPercDesconto->setText(p.percDesconto.format(u"0.0000"));
    mostraItens();
    m_mostrando = false;
}

void TfrmAtendimento_Tele::mostraItens()
{
    // This runs both inside mostra() and on its own. Restoring the earlier value instead of
    // clearing the flag keeps the guard up for the rest of mostra().
    const bool antes = m_mostrando;
    m_mostrando = true;
    dbgrdd->setRowCount(static_cast<int>(m_pedido.itens.size()));
    for (int r = 0; r < m_pedido.itens.size(); ++r) {
        const QStringList t = textosItemTele(m_pedido.itens[r], r);
        for (int c = 0; c < t.size(); ++c) {
            auto* it = new QTableWidgetItem(t[c]);
            // The grid's edit triggers apply to the whole table, so the cells that must stay fixed
            // are locked one by one; while browsing that is all of them.
            if (!(m_editando && (c == ColunaItemTele::Qtde || c == ColunaItemTele::PrLiquido)))
                it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            dbgrdd->setItem(r, c, it);
        }
    }
    edtTotalBruto->setText(dinheiro(m_pedido.totalBruto));
    edtTotalLiquido->setText(dinheiro(m_pedido.totalLiquido));
    m_mostrando = antes;
}

void TfrmAtendimento_Tele::itemEditado(int linha, int coluna)
{
    // Drops changes made by the program, changes outside editing and rows that m_pedido does not
    // hold; row r of the grid is item r of the order.
    if (m_mostrando || !m_editando || linha < 0 || linha >= m_pedido.itens.size())
        return;
    if (coluna != ColunaItemTele::Qtde && coluna != ColunaItemTele::PrLiquido)
        return;
    const QString erro = alteraItemTele(m_pedido.itens[linha], coluna, dbgrdd->item(linha, coluna)->text());
    if (!erro.isEmpty())
        alerta(erro);   // the cell shows the value it held again
    // Runs after a refused entry too, since redrawing from m_pedido is what replaces the rejected
    // text in the cell.
    totais();
}

void TfrmAtendimento_Tele::totais()
{
    if (!m_pedido.itens.isEmpty())
        calculaTotais(m_pedido);
    mostraItens();
}

void TfrmAtendimento_Tele::estado()
{
    // Must be called after each change of m_editando, m_pos or m_lista. Editing blocks browsing,
    // the register actions and a second new order, and frees the order's fields along with save
    // and cancel.
    const bool e = m_editando;
    for (QWidget* w : std::initializer_list<QWidget*> {btnAbre, btnFinVenda, btnProduto, btnClientesTb, btnImprimir, btnRecupera, btnFecha})
        w->setEnabled(!e);
    for (QWidget* w : std::initializer_list<QWidget*> {cbbCliente, btnClientes, cbbVendedor, cbbModalidade, cbbCondicao, cbbTipoEntrega,
                                                       cbbEntregador, mmoObs, edtPercDesconto, cbbFrete})
        w->setEnabled(e);
    btnNovo->setEnabled(!e);
    btnModificar->setEnabled(!e);
    btnExcluirPedido->setEnabled(!e);
    btnFechar->setEnabled(!e);
    btnExcluirItem->setEnabled(e);
    btnGravar->setEnabled(e);
    btnCancela->setEnabled(e);
    btnPedidos->setEnabled(!e);
    // With one order, position 0 is both first and last and all four arrows are off; with five
    // orders, position 2 leaves them all on. An empty list has position -1 and counts as both
    // ends.
    const bool inicio = m_pos <= 0, fim = m_pos < 0 || m_pos >= m_lista.size() - 1;
    btnPrimeiro->setEnabled(!e && !inicio);
    btnAnterior->setEnabled(!e && !inicio);
    btnProximo->setEnabled(!e && !fim);
    btnUltimo->setEnabled(!e && !fim);
    dbgrdd->setEditTriggers(e ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
}

void TfrmAtendimento_Tele::leTela()
{
    // The reverse of mostra() for the order's header. The items are missing here because
    // itemEditado() writes them to m_pedido as they change. Call it before anything that redraws
    // the window, or what was typed into the fields is overwritten by the older values.
    m_pedido.codigoCliente = codigoCombo(cbbCliente);
    m_pedido.codigoVendedor = codigoCombo(cbbVendedor);
    m_pedido.codigoModalidade = codigoCombo(cbbModalidade);
    m_pedido.codigoCondPag = codigoCombo(cbbCondicao);
    m_pedido.codigoTransportadora = codigoCombo(cbbEntregador);
    m_pedido.tipoEntrega = cbbTipoEntrega->currentText();
    m_pedido.mensagem = mmoObs->toPlainText();
    m_pedido.valorFrete = cbbFrete->currentIndex() > 0 ? cbbFrete->currentData().value<Decimal>() : Decimal(0);
    // An empty field is no discount; "Gravar" refuses a bad one at the field.
    m_pedido.percDesconto = shell::leNumero(edtPercDesconto->text(), true).valor.value_or(Decimal(0));
}

void TfrmAtendimento_Tele::abre()
{
    atualizaCabecalhoCaixa();
    if (const auto r = recusaAbertura(m_caixa, dataServidor(conn()))) {
        alerta(*r);
        return;
    }
    TfrmAtendimento_Tele_Abertura d(conn(), m_s, this);
    (void)executa(d);
    // The dialog's result is not needed: reading the register again shows whether one is open now.
    atualizaCabecalhoCaixa();
}

void TfrmAtendimento_Tele::finVenda()
{
    TfrmAtendimento_Tele_Fecha_Venda d(conn(), m_s, this);
    if (executa(d) == QDialog::Accepted) {
        // The number comes from the first column of the chosen row, read while the dialog object
        // still exists. The browse list then shrinks to this one order, which turns the arrows
        // off.
        const int n = d.grdPedidos->currentRow() >= 0 && d.grdPedidos->item(d.grdPedidos->currentRow(), 0)
            ? d.grdPedidos->item(d.grdPedidos->currentRow(), 0)->text().toInt()
            : 0;
        m_lista = {n};
        m_pos = 0;
        navega();
    }
}

void TfrmAtendimento_Tele::produto()
{
    // While editing, the product search adds to the current order; otherwise the product window is
    // opened, which needs an access right.
    if (m_editando) {
        if (!m_s.vendas.pesquisaProduto)
            return;
        if (const auto p = m_s.vendas.pesquisaProduto(this, {}))
            adicionaItem(p->idProduto, p->codigoMarca);
        return;
    }
    // A missing access service counts as a refusal, so nothing opens by default.
    if (!m_s.acesso || !m_s.acesso(QStringLiteral("A0500"))) {
        alerta(QStringLiteral("Acesso negado para seu usuário!"));
        return;
    }
    if (m_s.abreJanela)
        m_s.abreJanela(QStringLiteral("TfrmConsulta_Produtos"), this);
}

void TfrmAtendimento_Tele::clientes()
{
    if (!m_s.acesso || !m_s.acesso(QStringLiteral("A0100"))) {
        alerta(QStringLiteral("Acesso negado para seu usuário!"));
        return;
    }
    if (m_s.abreJanela)
        m_s.abreJanela(QStringLiteral("TfrmCad_Clientes"), this);
    // Customers may have been added or changed in that window. The boxes are refilled and the
    // order is then shown again from m_pedido, which has not changed.
    carregaListas();
    mostra();
}

void TfrmAtendimento_Tele::imprimir()
{
    // The release is asked for before the order number is checked; without a release service
    // nothing is printed.
    if (!m_s.vendas.liberacao || !m_s.vendas.liberacao(QStringLiteral("master"), QString()))
        return;
    if (m_pedido.numPedido <= 0) {
        alerta(QStringLiteral("Erro ao imprimir pedido"));
        return;
    }
    if (m_s.imprimePedido)
        m_s.imprimePedido(m_pedido.numPedido, this);
}

void TfrmAtendimento_Tele::recupera()
{
    if (m_pedido.numPedido <= 0)
        return;
    // recuperaPedido() is told whether a register is open, so that has to be read just before the
    // call.
    atualizaCabecalhoCaixa();
    PerguntasRecuperacao p;
    // Both questions answer no when their service is not set. They capture this window and are
    // meant to be used during the call below.
    p.confirma = [this](const QString& q) { return m_s.vendas.confirma && m_s.vendas.confirma(QStringLiteral("Alerta"), q); };
    p.liberaMaster = [this] { return m_s.vendas.liberacao && m_s.vendas.liberacao(QStringLiteral("master"), QString()); };
    const auto r = recuperaPedido(*m_s.vendas.dm, *m_s.lancamentos, *m_s.vendas.separado, m_caixa.has_value(), m_pedido.numPedido,
                                  m_s.nomeUsuario(), p);
    if (r)
        alerta(r->texto, r->titulo);
    // Loads the order again whether or not a message came back, so the screen follows what is
    // stored.
    navega();
}

void TfrmAtendimento_Tele::relEntrega()
{
    TfrmAtendimento_Tele_Rel d(conn(), m_s, this);
    (void)executa(d);
}

void TfrmAtendimento_Tele::fecha()
{
    atualizaCabecalhoCaixa();
    // The closing dialog needs the id of the open register, so m_caixa must hold one before it is
    // dereferenced.
    if (!m_caixa) {
        alerta(QStringLiteral("O caixa não está aberto."));
        return;
    }
    TfrmAtendimento_Tele_Fechamento d(conn(), m_s, m_caixa->idCaixa, this);
    (void)executa(d);
    atualizaCabecalhoCaixa();
}

void TfrmAtendimento_Tele::novo()
{
    atualizaCabecalhoCaixa();
    if (!m_caixa) {
        alerta(QStringLiteral("Caixa não está aberto"));
        return;
    }
    // A register from another day only brings a warning; the new order is still started on it.
    if (m_caixa->data != dataServidor(conn()))
        alerta(QStringLiteral("Caixa não foi fechado ontem"));
    m_lista = pedidosTresMeses(conn());
    m_pos = static_cast<int>(m_lista.size()) - 1;
    // The new order is not in m_lista: the list and position just loaded stay behind it until
    // listaSeteDias() replaces them on saving or cancelling.
    m_pedido = novoPedido(conn(), *m_caixa, m_s.idUsuario());
    // Set before mostra(), because mostraItens() decides from it which cells can be edited;
    // estado() then switches the fields on.
    m_editando = true;
    mostra();
    estado();
    cbbCliente->setFocus();
}

void TfrmAtendimento_Tele::modifica()
{
    if (!m_s.vendas.liberacao || !m_s.vendas.liberacao(QStringLiteral("altera"), QString()))
        return;
    if (m_pedido.numPedido <= 0)
        return;
    if (const auto r = recusaModificacao(m_pedido.situacao)) {
        alerta(*r);
        return;
    }
    atualizaCabecalhoCaixa();
    if (!m_caixa) {
        alerta(QStringLiteral("Caixa não está aberto"));
        return;
    }
    // Editing starts from the order as stored now, since the copy on screen may have been loaded
    // some time ago.
    if (auto p = carregaPedido(conn(), m_pedido.numPedido))
        m_pedido = *p;
    m_editando = true;
    mostra();
    estado();
}

void TfrmAtendimento_Tele::excluiPedido()
{
    if (!m_s.vendas.liberacao || !m_s.vendas.liberacao(QStringLiteral("exclui"), QString()))
        return;
    if (m_pedido.numPedido <= 0)
        return;
    if (const auto r = recusaExclusao(m_pedido.situacao)) {
        alerta(*r);
        return;
    }
    if (!m_s.vendas.confirma
        || !m_s.vendas.confirma(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente excluir este pedido com todos os itens?")))
        return;
    try {
        // The namespace is needed: inside the class the plain name finds this method and hides the
        // free function that does the deletion.
        telefone::excluiPedido(conn(), *m_s.lancamentos, *m_s.vendas.separado, m_pedido.numPedido, m_s.nomeUsuario());
    } catch (const std::exception& e) {
        alerta(shell::mensagemErro(e));
    }
    // Runs after a failure as well, so the window shows the orders that are really stored.
    listaSeteDias();
}

void TfrmAtendimento_Tele::excluiItem()
{
    // The row is read before the question is asked, so the answer applies to the item that was
    // current at that moment. Only m_pedido changes here; nothing is written to the database.
    const int r = dbgrdd->currentRow();
    if (!m_pedido.itens.isEmpty() && m_s.vendas.confirma
        && m_s.vendas.confirma(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente excluir este item?"))
        && r >= 0 && r < m_pedido.itens.size())
        m_pedido.itens.removeAt(r);
    totais();
}

void TfrmAtendimento_Tele::adicionaItem(int idProduto, int codigoMarca)
{
    if (!m_editando)
        return;
    // A product for which no item can be built leaves the order as it is. Otherwise the item goes
    // to the end of the list and the totals and grid are renewed.
    if (auto i = itemDoProduto(conn(), idProduto, codigoMarca)) {
        m_pedido.itens << *i;
        totais();
    }
}

void TfrmAtendimento_Tele::gravar()
{
    // The fields go into m_pedido first, so that the totals and the checks below work on what the
    // user sees.
    leTela();
    calculaTotais(m_pedido);
    mostraItens();
    // leTela() turns a discount it cannot read into 0, so the text itself is checked here;
    // otherwise a mistyped discount would pass as none. A blank field skips the check.
    if (!edtPercDesconto->text().trimmed().isEmpty()) {
        const auto pd = shell::leValor(shell::TipoValor::DescontoPercentual, QStringLiteral("% Desconto"), edtPercDesconto->text());
        if (!pd.ok()) {
            alerta(pd.mensagem);
            edtPercDesconto->setFocus();
            return;
        }
    }
    if (const auto r = recusaGravacao(m_pedido)) {
        alerta(*r);
        return;
    }
    // The payment goes to the open register; it may have been closed meanwhile at another workstation.
    atualizaCabecalhoCaixa();
    if (!m_caixa) {
        alerta(QStringLiteral("Caixa não está aberto"));
        return;
    }
    // The dialog receives this window to work on. Its result is ignored and m_editando stays as it
    // is, so if gravado() has not run the order remains open for editing.
    TfrmAtendimento_Tele_Grava d(*this, this);
    (void)executa(d);
}

void TfrmAtendimento_Tele::gravado()
{
    m_editando = false;
    // Kept aside because listaSeteDias() loads another order into m_pedido. If the saved order is
    // not in the seven-day list, indexOf() gives -1 and the window stays on the last entry.
    const int n = m_pedido.numPedido;
    listaSeteDias();
    const int i = static_cast<int>(m_lista.indexOf(n));
    if (i >= 0) {
        m_pos = i;
        navega();
    }
}

void TfrmAtendimento_Tele::cancela()
{
    if (!m_s.vendas.confirma || !m_s.vendas.confirma(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente cancelar?")))
        return;
    // A number of 0 or less marks an order not yet saved, which cancelaNovo() receives with the
    // values on screen. For a stored order the changes in memory are simply dropped when the list
    // is loaded again.
    if (m_pedido.numPedido <= 0) {
        leTela();
        cancelaNovo(conn(), m_pedido);
    }
    m_editando = false;
    listaSeteDias();
}

void TfrmAtendimento_Tele::primeiro()
{
    // An empty list needs -1 here, the position navega() takes as no order.
    m_pos = m_lista.isEmpty() ? -1 : 0;
    navega();
}

void TfrmAtendimento_Tele::anterior()
{
    // At the first order the position stays put, and the order is read again from the database.
    if (m_pos > 0)
        --m_pos;
    navega();
}

void TfrmAtendimento_Tele::proximo()
{
    // The size is signed, so an empty list compares -1 with -1 and does not move.
    if (m_pos < m_lista.size() - 1)
        ++m_pos;
    navega();
}

void TfrmAtendimento_Tele::ultimo()
{
    m_pos = static_cast<int>(m_lista.size()) - 1;
    navega();
}

void TfrmAtendimento_Tele::buscaPedido()
{
    if (m_editando || !m_s.vendas.texto)
        return;
    // Cancelling the question leaves the window alone, whereas confirming an empty text fails the
    // conversion and brings the digits message.
    const auto t = m_s.vendas.texto(QStringLiteral("Digite o número do pedido"), QStringLiteral("Alerta"));
    if (!t)
        return;
    bool ok = false;
    const int n = t->trimmed().toInt(&ok);
    if (!ok) {
        alerta(QStringLiteral("Digite apenas números"));
        return;
    }
    if (n > 0) {
        // An unknown number empties the list, which gives position -1, a blank order and the
        // message below. A found one becomes the whole list. Entering 0 or a negative number goes
        // back to the seven-day list instead.
        m_lista = carregaPedido(conn(), n) ? QList<int> {n} : QList<int> {};
        m_pos = static_cast<int>(m_lista.size()) - 1;
        navega();
    } else {
        listaSeteDias();
    }
    if (m_lista.isEmpty())
        alerta(QStringLiteral("Pedido não encontrado"));
}

void TfrmAtendimento_Tele::clienteTelefone()
{
    if (!m_editando)
        return;
    TfrmAtendimento_Tele_Cliente d(conn(), m_s, this);
    if (executa(d) == QDialog::Accepted && d.idCliente() > 0) {
        // The order of these steps matters: the typed fields are saved first, because refilling
        // the boxes and mostra() would lose them. The lists are reloaded so that a customer just
        // registered can be selected, and the new code is set after leTela(), which would
        // otherwise put the old one back.
        leTela();
        carregaListas();
        m_pedido.codigoCliente = d.idCliente();
        mostra();
    }
    // The focus moves on to the seller even when the dialog was cancelled.
    cbbVendedor->setFocus();
}

} // namespace kiv::sales::telefone::ui
