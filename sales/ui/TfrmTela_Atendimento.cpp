// The order-entry window's handlers: browsing, editing through the order session, the pickers and the hand-offs
// to the program's other windows. Its controls and keys are built in TfrmTela_AtendimentoUi.cpp.
#include "sales/ui/TfrmTela_Atendimento.h"

#include <QScreen>
#include <QResizeEvent>
#include <QShowEvent>
#include <algorithm>

#include "platform/db/Connection.h"
#include "platform/ui/Edit.h"
#include "sales/CreditoCliente.h"
#include "sales/FichaAtendimento.h"
#include "sales/NotaPedido.h"
#include "sales/PedidoExclusao.h"
#include "sales/ui/TfrmConsulta_Cliente_Credito.h"
#include "sales/ui/TfrmPedido_Add_Produto_Qtd.h"
#include "sales/ui/TfrmTela_Atendimento_Nfe.h"
#include "shell/Gravacao.h"
#include "shell/RelogioEmpresa.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"
#include "shell/uFuncoes_Pedidos.h"

#include <QAbstractItemView>
#include <QColor>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPieSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>

namespace kiv::sales::ui {

namespace {

QString dinheiro(const Decimal& d) { return d.format(u"###,##0.00"); }

// The look-ups open on the order's own customer, representative or carrier, when it has one.
QVariant chaveAtual(int codigo) { return codigo > 0 ? QVariant(codigo) : QVariant(); }

// Refills a picker from code and name pairs. The blank first row carries code 0, so reading the
// current data as a number gives 0 for "none chosen". The previous selection is lost; callers have
// to position the picker again.
void enche(QComboBox* c, const QList<std::pair<int, QString>>& opcoes)
{
    c->clear();
    c->addItem(QString(), 0);
    for (const auto& [codigo, nome] : opcoes)
        c->addItem(nome, codigo);
}

// Selects the row that carries the code. A code missing from the list, for example one filtered
// out of it, falls back to the blank row 0 instead of leaving the old choice in place.
void posiciona(QComboBox* c, int codigo)
{
    const int i = c->findData(codigo);
    c->setCurrentIndex(i < 0 ? 0 : i);
}

} // namespace

TfrmTela_Atendimento::TfrmTela_Atendimento(ServicosVendas servicos, QWidget* parent)
    : QDialog(parent), m_servicos(std::move(servicos))
{
    setObjectName(QStringLiteral("frmTela_Atendimento"));
    setWindowTitle(QStringLiteral("Atendimento"));
    ServicosPedido sp;
    auto* dm = m_servicos.dm;
    // The function reads m_sessao and cbbCliente when it is called, not here, where neither exists
    // yet. It must therefore not run before the session is created and buildUi has finished.
    sp.impostos = [dm, this](const QString& uf, int produto, int marca, const Decimal& base) {
        const ClientePedido& c = m_sessao->cliente();
        return shell::calcula_ipi_st(*dm, uf, produto, marca, {cbbCliente->isEnabled(), c.subs_tributario, c.mva}, base);
    };
    sp.liberacao = m_servicos.liberacao;
    sp.titulos = m_servicos.titulos;
    // A workstation's order edit holds its transaction and row lock apart from the program's own
    // reads and writes; without a second session on the server it shares the login's connection.
    m_conexaoEdicao = conexaoDeEdicao(dm->UniConnection1);
    m_sessao = std::make_unique<SessaoPedido>(m_conexaoEdicao ? *m_conexaoEdicao : dm->UniConnection1,
                                              m_servicos.separado->ConSeparado,
                                              m_servicos.usuario ? m_servicos.usuario() : UsuarioPedido {}, std::move(sp));

    // The controls must exist before the lists are loaded, the buttons set and the first order
    // shown, as the calls below all write to them.
    buildUi();

    carregaListas();
    if (m_servicos.alerta)
        for (const QString& aviso : m_sessao->avisosPadroes())
            m_servicos.alerta(QStringLiteral("Alerta"), aviso);
    // The window starts in browsing state; listaPedidos then loads the newest order and fills the
    // screen.
    habilita(false);
    listaPedidos();
    resize(1000, 700);
}

void TfrmTela_Atendimento::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    mantemNaTela();
}

void TfrmTela_Atendimento::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    mantemNaTela();
}

// Its pages grow it after it was placed: moved up so that its bottom, and "Gravar", stay on a small screen.
void TfrmTela_Atendimento::mantemNaTela()
{
    const QScreen* tela = screen();
    if (!tela || !isVisible())
        return;
    const QRect area = tela->availableGeometry();
    const QRect moldura = frameGeometry();
    // Only the vertical position changes. With the area ending at 767 and the frame at 800, the
    // window moves up 33 pixels, but never above the top of the area, so the title bar stays
    // reachable even if the window is taller than the screen.
    if (moldura.bottom() > area.bottom())
        move(x(), std::max(area.top(), y() - (moldura.bottom() - area.bottom())));
}

TfrmTela_Atendimento::~TfrmTela_Atendimento()
{
    // The children outlive the session while the dialog's base class frees them: their last events
    // must not reach the filter.
    for (QComboBox* c : seletores())
        c->removeEventFilter(this);
    for (QWidget* w : std::initializer_list<QWidget*> {mmoMensagem, mmoInterna, cbbTipo})
        w->removeEventFilter(this);
}

// Refills every picker whose options come from the database, which resets their selections. A
// caller that uses this with an order on screen must follow it with atualizaTela.
void TfrmTela_Atendimento::carregaListas()
{
    auto& c = m_servicos.dm->UniConnection1;
    enche(cbbCliente, opcoesFicha(c, ListaFicha::Clientes));
    enche(cbbVendedor, opcoesFicha(c, ListaFicha::Vendedores));
    enche(cbbRepresentante, opcoesFicha(c, ListaFicha::Representantes));
    // Kept apart from the picker because atualizaTela rebuilds that one from this list, leaving
    // out conditions the customer may not use.
    m_condicoes = opcoesFicha(c, ListaFicha::Condicoes);
    enche(cbbCondicao, m_condicoes);
    enche(cbbTransportadora, opcoesFicha(c, ListaFicha::Transportadoras));
    cbbFrete->clear();
    // The freight rows carry an amount as their data instead of a code, and the blank row carries
    // none; enche, which deals in integer codes, is not used for them.
    cbbFrete->addItem(QString());
    for (const auto& [descricao, valor] : fretesFicha(c))
        cbbFrete->addItem(descricao, valor);
    enche(cbbModalidade, opcoesFicha(c, ListaFicha::Modalidades));
}

// Switches the whole window between editing (true) and browsing (false). It does not change the
// session, so callers bring the session into the matching state first. Optional services are
// tested here too, so a button whose window or function is absent stays disabled.
void TfrmTela_Atendimento::habilita(bool sim)
{
    // Without a permission function everything is allowed; the function can only take rights away.
    const auto pode = [this](const char* coluna) {
        return !m_servicos.temPermissao || m_servicos.temPermissao(QString::fromLatin1(coluna));
    };
    btnDescontoValor->setEnabled(sim);
    for (QWidget* w : std::initializer_list<QWidget*> {cbbCliente, cbbVendedor, cbbRepresentante, cbbTipo, cbbCondicao, cbbModalidade, edtPercDesc,
                                                       cbbEntrega, cbbTransportadora, cbbFrete, edtDataEntrega, mmoMensagem,
                                                       mmoInterna})
        w->setEnabled(sim);
    // This opens or closes the grid as a whole. Which columns accept typing is decided cell by
    // cell through the flags set in atualizaTela.
    grdItens->setEditTriggers(sim ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    btnNovo->setEnabled(!sim && pode("inclui"));
    btnModificar->setEnabled(!sim && pode("altera"));
    btnExcluirPedido->setEnabled(!sim && pode("exclui"));
    btnExcluirItem->setEnabled(sim && pode("altera"));
    btnGravar->setEnabled(sim);
    btnCancelar->setEnabled(sim);
    btnFechar->setEnabled(!sim);
    btnRecupera->setEnabled(!sim);
    btnImprimir->setEnabled(!sim);
    btnFiltro->setEnabled(!sim);
    // Invoicing needs both services, and nfe repeats the test before using them.
    btnNfe->setEnabled(!sim && m_servicos.faturamento && m_servicos.boletos);
    btnImprimirNf->setEnabled(!sim && static_cast<bool>(m_servicos.imprimeDanfe));
    btnCaixa->setEnabled(!sim && m_servicos.abreJanela && m_servicos.temJanela
                         && m_servicos.temJanela(QStringLiteral("TfrmCaixa")));
    btnDevolucao->setEnabled(!sim && m_servicos.abreJanela && m_servicos.temJanela
                             && m_servicos.temJanela(QStringLiteral("TfrmDevolucao_Mercadoria")));
    btnNfce->setEnabled(!sim);
    // A copy needs a loaded order as its source, so this button depends on the session's order
    // number as well as on the mode.
    btnCopia->setEnabled(!sim && m_sessao->cabecalho().num_pedido > 0);
    btnProduto->setEnabled(sim);
    btnBuscaNumero->setEnabled(!sim);
    const auto tem = [this](const char* classe) {
        return m_servicos.abreJanela && m_servicos.temJanela && m_servicos.temJanela(QString::fromLatin1(classe));
    };
    btnPesquisaCliente->setEnabled(sim && tem("TfrmConsulta_Clientes"));
    btnPesquisaVendedor->setEnabled(sim && tem("TfrmConsulta_Vendedores"));
    btnPesquisaRepresentante->setEnabled(sim && tem("TfrmConsulta_Representantes"));
    btnPesquisaTransportadora->setEnabled(sim && tem("TfrmConsulta_Transportadoras"));
    btnCadCondicao->setEnabled(sim && tem("TfrmCad_Prazo_Faturamento"));
    btnCadModalidade->setEnabled(sim && tem("TfrmCad_Modalidade_Pagamento"));
    btnCadFrete->setEnabled(sim && tem("TfrmCad_Frete"));
    btnCadEndereco->setEnabled(sim && tem("TfrmCad_Clientes"));
    btnPedidos->setEnabled(!sim && tem("TfrmConsulta_Pedidos"));
    btnServicos->setEnabled(tem("TfrmOS"));
    btnExpedicao->setEnabled(!sim && tem("TfrmConsulta_Expedicao"));
    // "Clientes" keeps its state whether browsing or editing.
    btnClientes->setEnabled(tem("TfrmCad_Clientes"));
    habilitaNavegacao();
}

// Enables the arrows by position. With 3 orders and position 0, the newest, only the ways to older
// orders are open; at position 2 only those to newer ones. An empty list has position -1 and n - 1
// = -1, so all four are off.
void TfrmTela_Atendimento::habilitaNavegacao()
{
    const bool navega = !m_sessao->editando();
    const int n = static_cast<int>(m_lista.size());
    btnAtualizar->setEnabled(navega);
    // The list runs newest first: its end is the oldest order.
    btnAnterior->setEnabled(navega && m_posicao < n - 1);
    btnPrimeiro->setEnabled(navega && m_posicao < n - 1);
    btnProximo->setEnabled(navega && m_posicao > 0);
    btnUltimo->setEnabled(navega && m_posicao > 0);
}

// The single way to move within m_lista. A position out of range is ignored, so the four
// navigation methods can pass the result of their arithmetic unchecked: on an empty list primeiro
// asks for -1 and nothing happens. Moving is refused while editing, as loading would replace the
// order being edited.
void TfrmTela_Atendimento::vaiPara(int posicao)
{
    if (m_sessao->editando() || posicao < 0 || posicao >= m_lista.size())
        return;
    m_posicao = posicao;
    m_sessao->carrega(m_lista[posicao]);
    habilitaNavegacao();
    atualizaTela();
}

// Index 0 is the newest order, so "first" is the last index and "previous" adds one. In a list of
// 5, primeiro goes to 4 and ultimo to 0.
void TfrmTela_Atendimento::primeiro() { vaiPara(static_cast<int>(m_lista.size()) - 1); }
void TfrmTela_Atendimento::anterior() { vaiPara(m_posicao + 1); }
void TfrmTela_Atendimento::proximo() { vaiPara(m_posicao - 1); }
void TfrmTela_Atendimento::ultimo() { vaiPara(0); }

void TfrmTela_Atendimento::atualizar()
{
    // While editing, the order is not read again, since that would discard the changes held in the
    // session; the screen is only redrawn from it.
    if (!m_sessao->editando() && m_sessao->cabecalho().num_pedido > 0)
        m_sessao->carrega(m_sessao->cabecalho().num_pedido);
    atualizaTela();
}

void TfrmTela_Atendimento::filtrar()
{
    TfrmTela_Atendimento_Filltro dialogo(m_servicos.dm->UniConnection1, this);
    dialogo.exec();
    // The three labels stay until the next filter; the seller counts for this rebuild only.
    int vendedor = 0;
    // If the dialog is closed without filtering, the three labels keep their values, yet the list
    // is still rebuilt, this time without a seller.
    if (dialogo.filtrou()) {
        const FiltroPedidos escolhido = dialogo.filtro();
        filtro.situacao = escolhido.situacao;
        filtro.tipo = escolhido.tipo;
        filtro.origem = escolhido.origem;
        vendedor = escolhido.vendedor;
    }
    filtro.vendedor = vendedor;
    listaPedidos();
    filtro.vendedor = 0;
}

// Fills the grid page with its own query, made with the last argument true, whereas m_lista is
// read with false. The two results may differ, which is why abreDaGrade looks an order up in
// m_lista instead of using the row number.
void TfrmTela_Atendimento::carregaGrade()
{
    auto& conn = m_servicos.dm->UniConnection1;
    const GradePedidos g = gradePedidos(conn, sales::listaPedidos(conn, filtro, true));
    // clear also removes the header texts, so columns and titles are set again on each load.
    grdLista->clear();
    grdLista->setColumnCount(static_cast<int>(g.titulos.size()));
    grdLista->setHorizontalHeaderLabels(g.titulos);
    // A negative width means the layout gives none, and the column keeps its current width.
    for (int i = 0; i < g.larguras.size(); ++i)
        if (g.larguras[i] >= 0)
            grdLista->setColumnWidth(i, g.larguras[i]);
    grdLista->setRowCount(static_cast<int>(g.linhas.size()));
    // The order number rides on every cell, whatever columns the layout shows.
    for (int i = 0; i < g.linhas.size(); ++i)
        for (int k = 0; k < g.linhas[i].size(); ++k) {
            auto* cel = new QTableWidgetItem(g.linhas[i][k]);
            cel->setData(Qt::UserRole, g.numeros[i]);
            grdLista->setItem(i, k, cel);
        }
}

void TfrmTela_Atendimento::abreDaGrade(int linha)
{
    const auto* cel = linha >= 0 ? grdLista->item(linha, 0) : nullptr;
    if (!cel || m_sessao->editando())
        return;
    const int num = cel->data(Qt::UserRole).toInt();
    // The grid row is translated to a position through the order number. An order absent from
    // m_lista cannot be navigated to, so the user is told to refine the filter.
    const int posicao = static_cast<int>(m_lista.indexOf(num));
    if (posicao < 0) {
        alerta(Recusa {QString(), QStringLiteral("Pedido não localizado na aba de ficha, refine o filtro para localizar ele"),
                       {}});
        return;
    }
    vaiPara(posicao);
    pgcPrincipal->setCurrentIndex(0);
}

void TfrmTela_Atendimento::caixa()
{
    if (m_sessao->editando())
        return;
    // The order number is remembered, not the position, because the lists are read again after the
    // cash window closes and the same order may then sit elsewhere.
    const int num = m_sessao->cabecalho().num_pedido;
    (void)abreJanela(QStringLiteral("TfrmCaixa"), {});
    m_lista = sales::listaPedidos(m_servicos.dm->UniConnection1, filtro, false);
    carregaGrade();
    const int posicao = static_cast<int>(m_lista.indexOf(num));
    // Stays on the same order if it is still listed, otherwise goes to the newest, or to -1 when
    // nothing is left. The order is loaded again even if unchanged in position, so changes made in
    // the other window show.
    m_posicao = posicao >= 0 ? posicao : (m_lista.isEmpty() ? -1 : 0);
    if (m_posicao >= 0)
        m_sessao->carrega(m_lista[m_posicao]);
    habilitaNavegacao();
    atualizaTela();
}

void TfrmTela_Atendimento::devolucao()
{
    if (m_sessao->editando())
        return;
    (void)abreJanela(QStringLiteral("TfrmDevolucao_Mercadoria"), {});
}

// Passes two gates: the user needs a row for the programme in the permission query, and then the
// access function must agree. Here a missing access function refuses, unlike in clientes, where it
// lets the user through.
void TfrmTela_Atendimento::ordensServico()
{
    // A user without a rights row for the workshop gets nothing, not even the refusal.
    const QString programa = QStringLiteral("O0100");
    if (!m_servicos.dm || !m_servicos.dm->qryPermissao.isActive()
        || !m_servicos.dm->qryPermissao.locate(QStringLiteral("programa"), programa))
        return;
    if (!m_servicos.acesso || !m_servicos.acesso(programa)) {
        alerta(Recusa {QString(), QStringLiteral("Acesso negado para seu usuário!"), {}});
        return;
    }
    (void)abreJanela(QStringLiteral("TfrmOS"), {});
}

// Rebuilds both lists from the current filter and goes to the newest order, so the previous
// position is lost. The query function has the same name as this method and has to be called with
// its namespace.
void TfrmTela_Atendimento::listaPedidos()
{
    lblFiltro->setText(QStringLiteral("Status: %1   Tipo: %2   Origem: %3").arg(filtro.situacao, filtro.tipo, filtro.origem));
    m_lista = sales::listaPedidos(m_servicos.dm->UniConnection1, filtro, false);
    carregaGrade();
    // Position -1 stands for an empty list, and the navigation code relies on it.
    m_posicao = m_lista.isEmpty() ? -1 : 0;
    if (m_posicao == 0)
        m_sessao->carrega(m_lista.first());
    habilitaNavegacao();
    atualizaTela();
}

void TfrmTela_Atendimento::buscaNumero()
{
    if (m_sessao->editando() || !m_servicos.texto)
        return;
    // Surrounding blanks are accepted, so " 152 " searches order 152. A cancelled prompt, text
    // such as "12a", zero and negative numbers all end without a message.
    const auto texto = m_servicos.texto(QStringLiteral("Digite o número do pedido"), QStringLiteral("N° Pedido:"));
    bool ok = false;
    const int num = texto ? texto->trimmed().toInt(&ok) : 0;
    if (!ok || num <= 0)
        return;
    mostraSomente(num);
}

// Replaces the navigation list by the single order found, which turns all four arrows off until a
// list is read again. When the order is not found the list is emptied and the position becomes -1.
// The grid page is left as it was.
void TfrmTela_Atendimento::mostraSomente(int num)
{
    if (!m_sessao->carrega(num)) {
        m_lista.clear();
        m_posicao = -1;
        alerta(Recusa {QStringLiteral("Alerta"), QStringLiteral("Pedido não encontrado"), {}});
    } else {
        m_lista = {num};
        m_posicao = 0;
    }
    habilitaNavegacao();
    atualizaTela();
}

// Redraws the whole window from the session; leCabecalhoDaTela goes the other way. Anything typed
// in the header but not yet in the session is overwritten, so handlers that open another window
// while editing read the header first and redraw last.
void TfrmTela_Atendimento::atualizaTela()
{
    // Marks the filling, so that cells written below are not taken by itemEditado for the user's
    // own edits.
    m_preenchendo = true;
    const CabecalhoPedido& c = m_sessao->cabecalho();
    edtNum->setText(c.num_pedido ? QString::number(c.num_pedido) : QString());
    edtStatus->setText(c.situacao);
    edtStatus->setCursorPosition(0);
    edtData->setText(c.data_pedido.toString(QStringLiteral("dd/MM/yyyy")));
    edtHora->setText(c.hora_pedido.toString(QStringLiteral("HH:mm:ss")));
    edtOrigem->setText(c.origem);
    const NotaCaixaPedido nota = notaCaixaPedido(m_servicos.dm->UniConnection1, c.num_pedido);
    edtNumNf->setText(nota.numNf);
    // The latest invoice's model shows even before it is authorised.
    edtModelo->setText(nota.modelo);
    edtCaixa->setText(nota.caixa);
    posiciona(cbbCliente, c.codigo_cliente);
    posiciona(cbbVendedor, c.codigo_vendedor);
    posiciona(cbbRepresentante, c.codigo_representante);
    atualizaCor();
    // While editing the list holds only the conditions the customer's bands allow.
    const QList<int> permitidas = m_sessao->editando() ? m_sessao->condicoesPermitidas() : QList<int> {};
    // Rebuilt on each redraw, since the permitted conditions can change with the order. If the
    // order's condition is not among them, the picker shows the blank row, and the next
    // leCabecalhoDaTela stores 0.
    cbbCondicao->clear();
    cbbCondicao->addItem(QString(), 0);
    for (const auto& [codigo, descricao] : std::as_const(m_condicoes))
        if (!m_sessao->editando() || permitidas.contains(codigo))
            cbbCondicao->addItem(descricao, codigo);
    posiciona(cbbCondicao, c.codigo_cond_pag);
    posiciona(cbbModalidade, c.codigo_modalidade);
    // An unknown sale type gives -1 from findText and is shown as the first entry.
    cbbTipo->setCurrentIndex(std::max(0, static_cast<int>(cbbTipo->findText(c.tipo_venda))));
    edtBruto->setText(dinheiro(c.total_bruto));
    edtDescProd->setText(dinheiro(c.desconto_produtos));
    edtPercDesc->setText(c.perc_desconto.format(u"0.0000"));
    // The freight picker's key is the amount: the row whose VALOR is the order's freight.
    QStringList valoresFrete;
    // Starts at 1 to skip the blank row. The result of linhaFrete is used directly as the picker's
    // row.
    for (int i = 1; i < cbbFrete->count(); ++i)
        valoresFrete << cbbFrete->itemData(i).toString();
    cbbFrete->setCurrentIndex(linhaFrete(valoresFrete, c));
    // The order of these steps matters: the addresses belong to the order's customer, the chosen
    // one can only be selected after the list is filled, and mostraEndereco reads its code from
    // the picker.
    enche(cbbEntrega, enderecosEntrega(m_servicos.dm->UniConnection1, c.codigo_cliente));
    posiciona(cbbEntrega, c.codigo_entrega);
    mostraEndereco();
    posiciona(cbbTransportadora, c.codigo_transportadora);
    // An order without a delivery date shows today's, and leCabecalhoDaTela will then take that
    // date into the header.
    edtDataEntrega->setDate(c.data_entrega.isValid() ? c.data_entrega : QDate::currentDate());
    mmoMensagem->setPlainText(c.mensagem);
    mmoInterna->setPlainText(c.mensagem_interna);
    edtSt->setText(dinheiro(c.st));
    edtIpi->setText(dinheiro(c.ipi));
    edtLiquido->setText(dinheiro(c.total_liquido));
    const auto& itens = m_sessao->itens();
    grdItens->setRowCount(static_cast<int>(itens.size()));
    for (int l = 0; l < itens.size(); ++l) {
        const ItemPedido& i = itens[l];
        const QStringList textos = textosItem(i);
        for (int col = 0; col < textos.size(); ++col) {
            auto* cel = new QTableWidgetItem(textos[col]);
            // Columns that are not editable lose the flag here, because during editing the grid
            // itself accepts all edit triggers.
            if (!colunaItemEditavel(col))
                cel->setFlags(cel->flags() & ~Qt::ItemIsEditable);
            if (!colunaItemTexto(col))
                cel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Discounts above the seller's limit are shown in red.
            cel->setForeground(i.desc_maior ? Qt::red : Qt::black);
            grdItens->setItem(l, col, cel);
        }
    }
    grdItens->resizeColumnsToContents();
    // The markup controls are optional; when the grid was not created, its chart and labels are
    // not touched either.
    if (grdMarkup) {
        const Markup m = m_sessao->markup();
        grdMarkup->setRowCount(static_cast<int>(m.linhas.size()));
        for (int l = 0; l < m.linhas.size(); ++l) {
            const LinhaMarkup& x = m.linhas[l];
            const QStringList textos = {x.descricao, x.custo.format(u"0.00"),
                                        x.markup ? x.markup->format(u"0.00") + QStringLiteral("%") : QString(),
                                        x.venda.format(u"0.00")};
            for (int col = 0; col < textos.size(); ++col)
                grdMarkup->setItem(l, col, new QTableWidgetItem(textos[col]));
        }
        // Without clearing, each redraw would add another set of slices to the chart.
        serieMarkup->clear();
        for (const LinhaMarkup& x : m.linhas)
            serieMarkup->append(x.descricao, x.perc.toDouble())->setLabelVisible(true);
        lblPrecoCusto->setText(m.custoTotal.format(u"R$ #,##0.00"));
        lblMarkupPedido->setText(m.markupPedido ? m.markupPedido->format(u"0.00") + QStringLiteral("%") : QString());
    }
    m_preenchendo = false;
}

// Leads from the loaded order to the invoice window. preparaNfe decides between three ends, tested
// in this order: hand over to the outgoing invoice window, refuse with a message, or go on with a
// prepared note. An earlier attempt has to be removed before going on, and only if the user agrees
// and the invoicing service does not object.
void TfrmTela_Atendimento::nfe()
{
    const int num = m_sessao->cabecalho().num_pedido;
    if (m_sessao->editando() || num == 0 || !m_servicos.faturamento || !m_servicos.boletos)
        return;
    auto& conn = m_sessao->conexao();
    const QDate hoje = shell::hoje_servidor(conn);
    const auto usuario = m_servicos.usuario ? m_servicos.usuario() : UsuarioPedido {};
    const auto preparo = preparaNfe(conn, num, usuario.idusuario, hoje,
                                    m_servicos.marcaVolume ? m_servicos.marcaVolume() : QString());
    if (preparo.abreNfSaida) {
        if (m_servicos.abreNfSaida)
            m_servicos.abreNfSaida(this);
        return;
    }
    if (preparo.recusa) {
        alerta(preparo.recusa);
        return;
    }
    if (preparo.tentativa) {
        // Without a confirmation function the attempt is never deleted and the operation stops
        // here.
        if (!m_servicos.confirma
            || !m_servicos.confirma(QStringLiteral("Alerta"),
                                    QStringLiteral("Existe uma tentativa de nota, deseja deletar para retransmitir?")))
            return;
        // An attempt the authority may hold is asked about first: deleting an authorised one would invoice the
        // order twice.
        if (const auto recusa = m_servicos.faturamento->recusaApagarTentativa(*preparo.tentativa)) {
            alerta(Recusa {QStringLiteral("Alerta"), *recusa, {}});
            return;
        }
        apagaTentativaNfe(conn, *preparo.tentativa);
    }
    // The window is created on first use and kept, so the services and user number passed here are
    // those of the first opening. abre gives it the current note each time.
    if (!m_nfe) {
        TfrmTela_Atendimento_Nfe::Servicos s;
        // These are plain pointers; m_servicos remains the owner and must keep both objects alive
        // as long as the invoice window exists.
        s.faturamento = m_servicos.faturamento.get();
        s.boletos = m_servicos.boletos.get();
        s.caixa = m_servicos.caixa;
        s.alerta = m_servicos.alerta;
        s.consultaTransportadora = m_servicos.consultaTransportadora;
        s.cadastroMensagem = m_servicos.cadastroMensagem;
        s.idUsuario = usuario.idusuario;
        m_nfe = std::make_unique<TfrmTela_Atendimento_Nfe>(conn, std::move(s), this);
    }
    m_nfe->abre(preparo.nota, caixasAbertos(conn, hoje));
    m_nfe->exec();
}

void TfrmTela_Atendimento::imprimirNf()
{
    const int num = m_sessao->cabecalho().num_pedido;
    if (m_sessao->editando() || num == 0 || !m_servicos.imprimeDanfe)
        return;
    // Covers both the search for the key and the printing, so an exception from either becomes an
    // alert instead of leaving the handler.
    try {
        const auto chave = chaveNotaAutorizada(m_sessao->conexao(), num);
        if (!chave) {
            alerta(Recusa {QStringLiteral("Alerta"), QStringLiteral("Nenuma nota para visualizar"), {}});
            return;
        }
        m_servicos.imprimeDanfe(*chave, this);
    } catch (const std::exception& e) {
        alerta(Recusa {QStringLiteral("Alerta"), shell::mensagemErro(e), {}});
    }
}

// Tints the customer picker with the colour of the customer's status. An invalid colour gives
// white, which also removes the tint of the previous customer.
void TfrmTela_Atendimento::atualizaCor()
{
    const QColor cor(corStatusCliente(m_sessao->conexao(), m_sessao->cabecalho().codigo_cliente));
    QPalette paleta = cbbCliente->palette();
    const QColor fundo = cor.isValid() ? cor : QColor(Qt::white);
    // Both roles are set because a combo box may be painted with either one, depending on the
    // style and on whether it is editable.
    paleta.setColor(QPalette::Base, fundo);
    paleta.setColor(QPalette::Button, fundo);
    cbbCliente->setPalette(paleta);
}

// Turns a desired order value into the header's discount percentage, based on the gross total. The
// answer goes unexamined to descontoParaValor; when that gives no percentage, the order and the
// screen stay as they are.
void TfrmTela_Atendimento::descontoPorValor()
{
    if (!m_sessao->editando() || !m_servicos.texto)
        return;
    const auto resposta = m_servicos.texto(QStringLiteral("Alerta"), QStringLiteral("Digite o valor para o pedido"));
    if (const auto d = descontoParaValor(m_sessao->cabecalho().total_bruto, resposta)) {
        m_sessao->cabecalho().perc_desconto = *d;
        atualizaTela();
    }
}

// Shows the address chosen in the delivery picker. The result must have at least nine texts, also
// for code 0: the first seven follow the order of the boxes below, and 7 and 8 are the telephones.
void TfrmTela_Atendimento::mostraEndereco()
{
    const QStringList texto = enderecoEntrega(m_servicos.dm->UniConnection1, cbbEntrega->currentData().toInt());
    const QList<QLineEdit*> caixas = {edtEntEndereco, edtEntNumero, edtEntComplemento, edtEntBairro,
                                      edtEntCidade,   edtEntUf,     edtEntCep};
    for (int i = 0; i < caixas.size(); ++i)
        caixas[i]->setText(texto[i]);
    for (auto [caixa, coluna] : {std::pair {edtEntTelefone1, 7}, std::pair {edtEntTelefone2, 8}}) {
        // The cast is unchecked, so both telephone boxes have to be created as platform::ui::Edit.
        auto* e = static_cast<platform::ui::Edit*>(caixa);
        const QString& numero = texto[coluna];
        // The mask is chosen from the number itself and set before the value. An empty number gets
        // no mask, so its box stays empty instead of showing the mask's fixed characters.
        e->setEditMask(numero.isEmpty() ? QString() : mascaraTelefone(numero));
        e->setValue(numero);
    }
}

// Refilling clears the selection, so callers finish with atualizaTela or escolheCliente to bring
// it back from the session.
void TfrmTela_Atendimento::recarregaLista(QComboBox* c, ListaFicha lista)
{
    enche(c, opcoesFicha(m_servicos.dm->UniConnection1, lista));
}

// Opens another window by class name. An empty result means there is no answer to use, and callers
// then leave without touching the order; a window closed without a choice is reported inside the
// result instead.
std::optional<EscolhaJanela> TfrmTela_Atendimento::abreJanela(const QString& classe, const QVariant& localizar)
{
    if (!m_servicos.abreJanela)
        return std::nullopt;
    return m_servicos.abreJanela(classe, localizar, this);
}

// The header is read first, because the redraw at the end would otherwise lose what was typed. The
// list is refilled even when nothing is chosen, since customers may have been changed in the
// look-up. An active customer goes through escolheCliente, which applies the authorisation check
// and redraws; an inactive one is refused and the order keeps its customer.
void TfrmTela_Atendimento::pesquisaCliente()
{
    if (!m_sessao->editando() || !cbbCliente->isEnabled())
        return;
    leCabecalhoDaTela();
    const auto e = abreJanela(QStringLiteral("TfrmConsulta_Clientes"), chaveAtual(m_sessao->cabecalho().codigo_cliente));
    if (!e)
        return;
    recarregaLista(cbbCliente, ListaFicha::Clientes);
    if (e->ok && e->chave.isValid() && !e->chave.isNull()) {
        if (!e->ativo) {
            alerta(Recusa {QStringLiteral("Alerta"), QStringLiteral("Este cliente não está ativo"), {}});
        } else {
            escolheCliente(e->chave.toInt());
            return;
        }
    }
    if (e->ok)
        m_sessao->atualizaCondicao();
    atualizaTela();
}

void TfrmTela_Atendimento::pesquisaVendedor()
{
    if (!m_sessao->editando())
        return;
    leCabecalhoDaTela();
    // Opens without a current key, unlike the other three look-ups.
    const auto e = abreJanela(QStringLiteral("TfrmConsulta_Vendedores"));
    if (!e)
        return;
    // Whatever closed the look-up, its current row is taken.
    if (e->chave.isValid() && !e->chave.isNull())
        m_sessao->defineVendedor(e->chave.toInt());
    recarregaLista(cbbVendedor, ListaFicha::Vendedores);
    // Done after the seller is set, so the payment condition is updated for the seller now in the
    // order.
    m_sessao->atualizaCondicao();
    atualizaTela();
}

// The release is asked before the header is read or any window opened, so a refusal changes
// nothing. Without a release function the look-up is open to everyone.
void TfrmTela_Atendimento::pesquisaRepresentante()
{
    if (!m_sessao->editando())
        return;
    // The look-up sets the representative as the picker does, so it asks the picker's right.
    if (m_servicos.liberacao && !m_servicos.liberacao(QStringLiteral("master"), QString()))
        return;
    leCabecalhoDaTela();
    const auto e = abreJanela(QStringLiteral("TfrmConsulta_Representantes"),
                              chaveAtual(m_sessao->cabecalho().codigo_representante));
    if (!e)
        return;
    if (e->chave.isValid() && !e->chave.isNull())
        m_sessao->defineRepresentante(e->chave.toInt());
    recarregaLista(cbbRepresentante, ListaFicha::Representantes);
    atualizaTela();
}

void TfrmTela_Atendimento::pesquisaTransportadora()
{
    if (!m_sessao->editando())
        return;
    leCabecalhoDaTela();
    const auto e = abreJanela(QStringLiteral("TfrmConsulta_Transportadoras"),
                              chaveAtual(m_sessao->cabecalho().codigo_transportadora));
    if (!e)
        return;
    // The carrier is written straight into the header, where customer, seller and representative
    // go through a method of the session.
    if (e->chave.isValid() && !e->chave.isNull())
        m_sessao->cabecalho().codigo_transportadora = e->chave.toInt();
    recarregaLista(cbbTransportadora, ListaFicha::Transportadoras);
    atualizaTela();
}

void TfrmTela_Atendimento::cadastroCondicao()
{
    if (!m_sessao->editando())
        return;
    if (m_servicos.liberacao && !m_servicos.liberacao(QStringLiteral("master"), QString()))
        return;
    leCabecalhoDaTela();
    const auto e = abreJanela(QStringLiteral("TfrmCad_Prazo_Faturamento"));
    if (!e)
        return;
    // The current condition is kept for the case where the register is closed without a key.
    // carregaListas also renews m_condicoes, without which a condition just added could not appear
    // after the redraw.
    const int antes = m_sessao->cabecalho().codigo_cond_pag;
    carregaListas();
    m_sessao->cabecalho().codigo_cond_pag = e->chave.isValid() && !e->chave.isNull() ? e->chave.toInt() : antes;
    atualizaTela();
}

void TfrmTela_Atendimento::cadastroModalidade()
{
    if (!m_sessao->editando())
        return;
    leCabecalhoDaTela();
    const auto e = abreJanela(QStringLiteral("TfrmCad_Modalidade_Pagamento"));
    if (!e)
        return;
    // Without a valid key the order keeps its payment method, and only the list is renewed.
    if (e->chave.isValid() && !e->chave.isNull())
        m_sessao->cabecalho().codigo_modalidade = e->chave.toInt();
    recarregaLista(cbbModalidade, ListaFicha::Modalidades);
    atualizaTela();
}

void TfrmTela_Atendimento::cadastroFrete()
{
    if (!m_sessao->editando())
        return;
    leCabecalhoDaTela();
    const auto e = abreJanela(QStringLiteral("TfrmCad_Frete"));
    if (!e)
        return;
    carregaListas();
    // The key returned here is the freight amount as text, not a code; text that is not a number
    // counts as 0. The totals are calculated again afterwards because they are redrawn from the
    // session.
    if (e->chave.isValid() && !e->chave.isNull())
        m_sessao->defineFrete(Decimal::tryParse(e->chave.toString()).value_or(Decimal()));
    m_sessao->calcula();
    atualizaTela();
    cbbFrete->setFocus();
}

void TfrmTela_Atendimento::cadastroEndereco()
{
    if (!m_sessao->editando())
        return;
    leCabecalhoDaTela();
    if (!abreJanela(QStringLiteral("TfrmCad_Clientes"), m_sessao->cabecalho().codigo_cliente))
        return;
    // The addresses are read again; one added in the register can be chosen now.
    atualizaTela();
}

// Shared by the look-ups that return an order number. It works only while browsing, and a missing,
// null or non-positive key leaves the current order in place.
void TfrmTela_Atendimento::buscaNaConsulta(const QString& classe)
{
    if (m_sessao->editando())
        return;
    const auto e = abreJanela(classe);
    if (e && e->chave.isValid() && !e->chave.isNull() && e->chave.toInt() > 0)
        mostraSomente(e->chave.toInt());
}

// Available both while browsing and while editing. Only in the latter case is the header read from
// the screen and the condition updated, since the register may have changed data the order depends
// on.
void TfrmTela_Atendimento::clientes()
{
    if (m_servicos.acesso && !m_servicos.acesso(QStringLiteral("A0100"))) {
        alerta(Recusa {QString(), QStringLiteral("Acesso negado para seu usuário!"), {}});
        return;
    }
    if (m_sessao->editando())
        leCabecalhoDaTela();
    const int cliente = m_sessao->cabecalho().codigo_cliente;
    if (!abreJanela(QStringLiteral("TfrmCad_Clientes"), cliente > 0 ? QVariant(cliente) : QVariant()))
        return;
    recarregaLista(cbbCliente, ListaFicha::Clientes);
    if (m_sessao->editando())
        m_sessao->atualizaCondicao();
    atualizaTela();
}

// Reports a refusal; an empty result means success and does nothing, so handlers pass results on
// without testing them. The page named in the refusal is brought forward before the message
// appears, letting the user see the field concerned. A refusal without text only changes the page.
void TfrmTela_Atendimento::alerta(const Resultado& r)
{
    if (r && !r->pagina.isEmpty())
        for (int i = 0; i < pgcFicha->count(); ++i)
            if (pgcFicha->tabText(i) == r->pagina)
                pgcFicha->setCurrentIndex(i);
    if (r && !r->mensagem.isEmpty() && m_servicos.alerta)
        m_servicos.alerta(r->titulo, r->mensagem);
}

// Copies the typed header into the session before an action that redraws or saves. Customer,
// representative, freight and discount percentage are not read here, so a change to one of those
// must reach the session by another route.
void TfrmTela_Atendimento::leCabecalhoDaTela()
{
    CabecalhoPedido& c = m_sessao->cabecalho();
    c.codigo_vendedor = cbbVendedor->currentData().toInt();
    c.codigo_cond_pag = cbbCondicao->currentData().toInt();
    c.codigo_modalidade = cbbModalidade->currentData().toInt();
    c.tipo_venda = cbbTipo->currentText();
    c.codigo_entrega = cbbEntrega->currentData().toInt();
    c.codigo_transportadora = cbbTransportadora->currentData().toInt();
    c.data_entrega = edtDataEntrega->date();
    // Longer messages are cut to the session's limits without notice.
    c.mensagem = mmoMensagem->toPlainText().left(kTamanhoMensagem);
    c.mensagem_interna = mmoInterna->toPlainText().left(kTamanhoMensagemInterna);
}

void TfrmTela_Atendimento::itemEditado(int linha, int coluna)
{
    if (m_preenchendo || !m_sessao->editando())
        return;
    // The result is kept until the screen is redrawn, so a refused text has already been replaced
    // by the session's value when the message appears.
    const Resultado r = alteraItem(*m_sessao, linha, coluna, grdItens->item(linha, coluna)->text());
    atualizaTela();
    alerta(r);
}

// Starts an order in the session first; on a refusal the window remains in browsing state. The
// controls have to be enabled before the focus is set, because a disabled picker cannot receive
// it.
void TfrmTela_Atendimento::novo()
{
    const auto r = m_sessao->novo();
    alerta(r);
    if (r)
        return;
    habilita(true);
    atualizaTela();
    cbbCliente->setFocus();
}

void TfrmTela_Atendimento::copia()
{
    // The copy is made from the order on screen, and the window then goes into editing as it does
    // for a new one.
    const auto r = m_sessao->copia(m_sessao->cabecalho().num_pedido);
    alerta(r);
    if (r)
        return;
    habilita(true);
    atualizaTela();
}

// A user without the "altera" right can still go on if the release function grants it; without
// that function the request ends silently. The session may refuse as well, and then the controls
// stay closed.
void TfrmTela_Atendimento::modifica()
{
    if (m_servicos.temPermissao && !m_servicos.temPermissao(QStringLiteral("altera"))
        && !(m_servicos.liberacao && m_servicos.liberacao(QStringLiteral("altera"), QString())))
        return;
    const auto r = m_sessao->modifica(m_sessao->cabecalho().num_pedido);
    alerta(r);
    if (r)
        return;
    habilita(true);
    atualizaTela();
}

// Saves in two stages: the header is read and verified, and only then does the saving dialog open.
// Whether the order was saved is learned from the session, not from the dialog's result: if it is
// still editing, the controls stay open and the user can continue.
void TfrmTela_Atendimento::gravar()
{
    leCabecalhoDaTela();
    const auto r = m_sessao->verificaGravacao();
    atualizaTela();
    if (r) {
        alerta(r);
        return;
    }
    TfrmGrava_Pedido dialogo(*m_sessao, m_servicos, this);
    dialogo.exec();
    if (!m_sessao->editando())
        habilita(false);
    atualizaTela();
}

// Without a confirmation function the edit is cancelled at once. A declined question leaves
// session and controls as they were, which reject relies on to keep the window open.
void TfrmTela_Atendimento::cancelar()
{
    if (m_servicos.confirma && !m_servicos.confirma(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente cancelar?")))
        return;
    alerta(m_sessao->cancela());
    habilita(false);
    atualizaTela();
}

void TfrmTela_Atendimento::produto()
{
    if (!m_sessao->editando() || !m_servicos.pesquisaProduto)
        return;
    // Disabled while the search is open, so the same button cannot start a second one.
    btnProduto->setEnabled(false);
    leCabecalhoDaTela();
    bool simulado = false;
    // The callback refers to a local variable and is valid only during this call; the search must
    // not keep it.
    const auto escolhido = m_servicos.pesquisaProduto(this, [this, &simulado](const ProdutoEscolhido& p) {
        simulado = true;
        simula(p);
    });
    // Chosen without "Simulação": the dialog opens for the chosen row.
    if (escolhido && !simulado)
        simula(*escolhido);
    btnProduto->setEnabled(true);
    atualizaTela();
}

// Runs the quantity dialog and, after a successful addition, offers the discount of the customer's
// last purchase. An accepted dialog is not enough, as it may close that way without adding
// anything, so the item count must have grown. The new item is the last: going from 3 items to 4
// applies the discount to index 3. A last discount of 0 skips the question.
void TfrmTela_Atendimento::simula(const ProdutoEscolhido& p)
{
    TfrmPedido_Add_Produto_Qtd dialogo(*m_sessao, p.idProduto, p.codigoMarca, m_servicos.alerta, this);
    const auto antes = m_sessao->itens().size();
    if (dialogo.pronto() && dialogo.exec() == QDialog::Accepted && m_sessao->itens().size() > antes
        && dialogo.ultimoDesconto() > 0 && m_servicos.confirma
        && m_servicos.confirma(QStringLiteral("Alerta"),
                               QStringLiteral("Repetir o desconto concedido na última venda desse produto para\u00A0o\u00A0cliente?")))
        alerta(m_sessao->alteraDesconto(static_cast<int>(m_sessao->itens().size()) - 1, dialogo.ultimoDesconto()));
    atualizaTela();
}

void TfrmTela_Atendimento::excluirItem()
{
    // Grid rows and session items share the same order, so the row serves as the item's index. The
    // range test covers an empty grid, where the row is -1.
    const int linha = grdItens->currentRow();
    if (linha < 0 || linha >= m_sessao->itens().size())
        return;
    if (m_servicos.confirma && !m_servicos.confirma(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente excluir este item?")))
        return;
    m_sessao->removeItem(linha);
    atualizaTela();
}

void TfrmTela_Atendimento::excluirPedido()
{
    const int num = m_sessao->cabecalho().num_pedido;
    // The exclusion routine asks its questions through these functions. When a service is absent,
    // the right is refused, the confirmation counts as given and the reason is left without a
    // value.
    PerguntasExclusao p;
    p.podeExcluir = [this] {
        return (m_servicos.temPermissao && m_servicos.temPermissao(QStringLiteral("exclui")))
            || (m_servicos.liberacao && m_servicos.liberacao(QStringLiteral("exclui"), QString()));
    };
    p.confirma = [this] {
        return !m_servicos.confirma
            || m_servicos.confirma(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente excluir este pedido com todos os itens?"));
    };
    p.motivo = [this] {
        return m_servicos.texto ? m_servicos.texto(QStringLiteral("Alerta"), QStringLiteral("Motivo da exclusão:"))
                                : std::optional<QString>();
    };
    const auto r = excluiPedido(m_servicos.dm->UniConnection1, *m_servicos.separado, num,
                                m_servicos.usuario ? m_servicos.usuario().nome : QString(), p);
    alerta(r);
    // After a deletion the list is read again and the newest order shown. After a refusal the same
    // order is loaded again, so the screen shows its state in the database.
    if (!r) {
        listaPedidos();
        return;
    }
    m_sessao->carrega(num);
    atualizaTela();
}

// Unlike the exclusion, the order is loaded again whatever the outcome, because it stays in the
// list and only its state may have changed. Without a release function the recovery is not
// granted.
void TfrmTela_Atendimento::recupera()
{
    const int num = m_sessao->cabecalho().num_pedido;
    PerguntasRecuperacao p;
    p.confirma = [this] {
        return !m_servicos.confirma
            || m_servicos.confirma(QStringLiteral("Alerta"),
                                   QStringLiteral("Esta rotina cancela a atualização do pedido, permitindo altera- lo"));
    };
    p.libera = [this] {
        return m_servicos.liberacao && m_servicos.liberacao(QStringLiteral("master"), QStringLiteral("Recuperação do pedido"));
    };
    alerta(recuperaPedido(*m_servicos.dm, *m_servicos.separado, num,
                          m_servicos.usuario ? m_servicos.usuario().nome : QString(), p));
    m_sessao->carrega(num);
    atualizaTela();
}

// Sets the order's customer, with a check for new orders only: if the customer has authorised
// buyers, the validation dialog must approve the person first. A customer without such buyers, or
// an order being modified, goes straight to the session.
void TfrmTela_Atendimento::escolheCliente(int idCliente)
{
    if (m_sessao->novoPedido()) {
        const bool temAutorizados = temCompradoresAutorizados(m_servicos.dm->UniConnection1, idCliente);
        if (temAutorizados) {
            // Created once and used again for later customers. abre must come before exec, because
            // it clears the mark of the previous customer that autorizado reads afterwards.
            if (!m_validacao)
                m_validacao = std::make_unique<TfrmValidacao_Cliente>(
                    m_servicos.dm->UniConnection1,
                    [this] { return m_servicos.liberacao && m_servicos.liberacao(QStringLiteral("master"), QString()); },
                    m_servicos.alerta, m_servicos.confirma, this);
            m_validacao->abre(idCliente);
            m_validacao->exec();
            if (!m_validacao->autorizado()) {
                // The refused customer is not taken: the picker returns to the order's customer.
                alerta(Recusa {QStringLiteral("Erro"), QStringLiteral("Sem Permissão para venda ao cliente"), {}});
                atualizaTela();
                cbbCliente->setFocus();
                return;
            }
        }
    }
    m_sessao->defineCliente(idCliente);
    atualizaTela();
}

void TfrmTela_Atendimento::imprimir()
{
    // Deleted and cancelled orders are stopped here, before the print dialog is created.
    const QString situacao = m_sessao->cabecalho().situacao;
    if (situacao == QLatin1String("EXCLUIDO") || situacao == QLatin1String("CANCELADO")) {
        alerta(Recusa {QString(), QStringLiteral("Pedidos excluídos ou cancelados não podem ser impressos"), {}});
        return;
    }
    // The order of the item list; none without items.
    const int num = m_sessao->itens().isEmpty() ? 0 : m_sessao->cabecalho().num_pedido;
    TfrmReimprime_Pedido dialogo(m_servicos.dm->UniConnection1, num, m_servicos, m_sessao->empresa("impressao_padrao"), this);
    dialogo.exec();
}

// Shows one order on request of other code without changing m_lista or the position, so the arrows
// still continue from where the list stood; mostraSomente, in contrast, replaces the list.
void TfrmTela_Atendimento::mostraPedido(int numPedido)
{
    if (m_sessao->editando())
        return;
    if (!m_sessao->carrega(numPedido) && m_servicos.alerta)
        m_servicos.alerta(QStringLiteral("Alerta"), QStringLiteral("Pedido não encontrado"));
    atualizaTela();
}

void TfrmTela_Atendimento::reject()
{
    // Closing while editing asks to cancel and stays open.
    if (m_sessao->editando()) {
        cancelar();
        return;
    }
    QDialog::reject();
}

} // namespace kiv::sales::ui
