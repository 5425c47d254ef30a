/*
 * Shows a seller's agenda of customers to call, one customer at a time in detail or as a grid. The
 * agenda and the current position live in the shared m_s.dm, which other dialogs also change; this
 * window redraws from it. The usual path is to load the agenda, then mostraAgenda for the grid,
 * atualizaPaineis for the current customer's data and contaregistro for the counters, and the load
 * has to come first because the others read dm. Orders, history and best sellers are kept in
 * member lists whose order matches their grids, so a grid row serves as list index.
 */
#include "sales/telemarketing/ui/TfrmTele_Marketing.h"

#include "sales/telefone/ui/GradeLinhas.h"
#include "sales/telemarketing/ui/TfrmPromocoes.h"
#include "sales/telemarketing/ui/TfrmTele_Marketing_Novo.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::sales::telemarketing::ui {

namespace {

// In these column lists each entry is field name, title and display format; an empty format is
// given for plain text, dates and codes. The field names must match the keys of the rows passed to
// preencheGrade.
const QList<telefone::ui::ColunaGrade> kContatos {{QStringLiteral("nome"), QStringLiteral("Nome"), {}},
                                    {QStringLiteral("cargo"), QStringLiteral("Cargo"), {}},
                                    {QStringLiteral("telefone"), QStringLiteral("Telefone"), {}},
                                    {QStringLiteral("email"), QStringLiteral("Email"), {}},
                                    {QStringLiteral("setor"), QStringLiteral("Setor"), {}}};
const QList<telefone::ui::ColunaGrade> kPedidos {{QStringLiteral("num_pedido"), QStringLiteral("Pedido"), {}},
                                   {QStringLiteral("data_pedido"), QStringLiteral("Data"), {}},
                                   {QStringLiteral("situacao"), QStringLiteral("Situação"), {}},
                                   {QStringLiteral("tipo_venda"), QStringLiteral("Tipo"), {}},
                                   {QStringLiteral("nome_vendedor"), QStringLiteral("Vendedor"), {}},
                                   {QStringLiteral("condicao"), QStringLiteral("Condição"), {}},
                                   {QStringLiteral("total_liquido"), QStringLiteral("Total"), QStringLiteral("R$ #,##0.00")}};
const QList<telefone::ui::ColunaGrade> kItens {{QStringLiteral("codigo_produto"), QStringLiteral("Código"), {}},
                                 {QStringLiteral("descricao"), QStringLiteral("Descrição"), {}},
                                 {QStringLiteral("marca"), QStringLiteral("Marca"), {}},
                                 {QStringLiteral("quantidade"), QStringLiteral("Qtde"), QStringLiteral("##0.000")},
                                 {QStringLiteral("preco"), QStringLiteral("Preço"), QStringLiteral("#,##0.00")},
                                 {QStringLiteral("preco_original"), QStringLiteral("Preço Original"), QStringLiteral("R$ #,##0.00")},
                                 {QStringLiteral("total"), QStringLiteral("Total"), QStringLiteral("R$ #,##0.00")},
                                 {QStringLiteral("desconto"), QStringLiteral("Desconto"), QStringLiteral("##0.0000")},
                                 {QStringLiteral("peso_liquido"), QStringLiteral("Peso Líquido"), QStringLiteral("#,##0.000")}};
// The header click handler takes its sort field from here by column number, so reordering the
// columns keeps sorting right without further changes.
const QList<telefone::ui::ColunaGrade> kMaisVendidos {{QStringLiteral("codigo_produto"), QStringLiteral("Código"), {}},
                                        {QStringLiteral("descricao"), QStringLiteral("Descrição"), {}},
                                        {QStringLiteral("marca"), QStringLiteral("Marca"), {}},
                                        {QStringLiteral("quantidade1"), QStringLiteral("Quantidade"), QStringLiteral("#,##0.###")},
                                        {QStringLiteral("precot"), QStringLiteral("Valor Total"), QStringLiteral("R$ #,##0.00")}};
const QList<telefone::ui::ColunaGrade> kHistorico {{QStringLiteral("data"), QStringLiteral("Data"), {}},
                                     {QStringLiteral("hora"), QStringLiteral("Hora"), {}},
                                     {QStringLiteral("historico"), QStringLiteral("Histórico"), {}},
                                     {QStringLiteral("tipo"), QStringLiteral("Tipo"), {}},
                                     {QStringLiteral("vendedor"), QStringLiteral("Vendedor"), {}}};

// The agenda grid uses the field name as title too. Its columns follow colunasAgenda one for one,
// which lets the header click translate a column number back into a field.
QList<telefone::ui::ColunaGrade> colunasGrade()
{
    QList<telefone::ui::ColunaGrade> c;
    for (const QString& n : colunasAgenda())
        c << telefone::ui::ColunaGrade {n, n, {}};
    return c;
}

// A read-only field owned by pai: the panels display the customer, and nothing typed here could
// reach the database.
QLineEdit* leitura(QWidget* pai)
{
    auto* e = new QLineEdit(pai);
    e->setReadOnly(true);
    return e;
}

// Sorts rows by one field. The direction is part of the comparison, not a reversal afterwards, so
// ties keep their earlier order both ways: A 5, B 5, C 9 sorted descending gives C, A, B.
void ordena(QList<Linha>& l, const OrdemTitulo& o)
{
    std::stable_sort(l.begin(), l.end(), [&](const Linha& a, const Linha& b) {
        const auto c = QVariant::compare(a.value(o.coluna), b.value(o.coluna));
        // Values that QVariant cannot order compare as neither less nor greater, so they count as
        // equal here.
        return o.descendente ? c == QPartialOrdering::Greater : c == QPartialOrdering::Less;
    });
}

} // namespace

// Builds the widgets and connections without loading data; that waits for prepara when the window
// is shown. The services are moved into m_s, so the body has to use the member and not the emptied
// parameter.
TfrmTele_Marketing::TfrmTele_Marketing(ServicosTelemarketing s, QWidget* parent) : QDialog(parent), m_s(std::move(s))
{
    setObjectName(QStringLiteral("frmTele_Marketing"));
    setWindowTitle(QStringLiteral("Tele Marketing"));
    resize(1000, 720);
    auto* v = new QVBoxLayout(this);
    auto* tb = new QHBoxLayout;
    btnProdutos = telefone::ui::botao(QStringLiteral("Produtos"), this, tb);
    btnProdutos->setObjectName(QStringLiteral("btnProdutos"));
    btnPedidos = telefone::ui::botao(QStringLiteral("Pedidos"), this, tb);
    btnPedidos->setObjectName(QStringLiteral("btnPedidos"));
    btnFiltro = telefone::ui::botao(QStringLiteral("Filtro"), this, tb);
    btnFiltro->setObjectName(QStringLiteral("btnFiltro"));
    btnAtualizar = telefone::ui::botao(QStringLiteral("Atualizar"), this, tb);
    btnAtualizar->setObjectName(QStringLiteral("btnAtualizar"));
    btnClientes = telefone::ui::botao(QStringLiteral("Clientes"), this, tb);
    btnClientes->setObjectName(QStringLiteral("btnClientes"));
    btnPedidos2 = telefone::ui::botao(QStringLiteral("Pedidos"), this, tb);
    btnPedidos2->setObjectName(QStringLiteral("btnPedidos2"));
    btnAjuda = telefone::ui::botao(QStringLiteral("Ajuda"), this, tb);
    btnAjuda->setObjectName(QStringLiteral("btnAjuda"));
    lblLimparFiltros = telefone::ui::botao(QStringLiteral("Limpar Filtros X"), this, tb);
    lblLimparFiltros->setObjectName(QStringLiteral("lblLimparFiltros"));
    lblLimparFiltros->setFlat(true);
    // Stays off until ofertas narrows the agenda to one buyer, and limparFiltros turns it off
    // again.
    lblLimparFiltros->setEnabled(false);
    tb->addStretch();
    lblCodigoVendedor = new QLabel(this);
    lblCodigoVendedor->setObjectName(QStringLiteral("lblCodigoVendedor"));
    lblNomeVendedor = new QLabel(this);
    lblNomeVendedor->setObjectName(QStringLiteral("lblNomeVendedor"));
    // Never shown by this class; the two labels still receive the seller's code and name in
    // prepara.
    lblCodigoVendedor->hide();
    lblNomeVendedor->hide();
    v->addLayout(tb);

    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(QStringLiteral("pgcPrincipal"));
    auto* detalhe = new QWidget(pgcPrincipal);
    auto* dv = new QVBoxLayout(detalhe);
    auto* basicos = new QTabWidget(detalhe);
    auto* pBasicos = new QWidget(basicos);
    auto* g = new QGridLayout(pBasicos);
    edtNome = leitura(pBasicos);
    edtNome->setObjectName(QStringLiteral("edtNome"));
    edtEmail = leitura(pBasicos);
    edtEmail->setObjectName(QStringLiteral("edtEmail"));
    edtTelefone = leitura(pBasicos);
    edtTelefone->setObjectName(QStringLiteral("edtTelefone"));
    edtTelefone2 = leitura(pBasicos);
    edtTelefone2->setObjectName(QStringLiteral("edtTelefone2"));
    edtCelular = leitura(pBasicos);
    edtCelular->setObjectName(QStringLiteral("edtCelular"));
    edtEndereco = leitura(pBasicos);
    edtEndereco->setObjectName(QStringLiteral("edtEndereco"));
    edtNumero = leitura(pBasicos);
    edtNumero->setObjectName(QStringLiteral("edtNumero"));
    edtBairro = leitura(pBasicos);
    edtBairro->setObjectName(QStringLiteral("edtBairro"));
    edtCidade = leitura(pBasicos);
    edtCidade->setObjectName(QStringLiteral("edtCidade"));
    edtDataAg = leitura(pBasicos);
    edtDataAg->setObjectName(QStringLiteral("edtDataAg"));
    edtHoraAg = leitura(pBasicos);
    edtHoraAg->setObjectName(QStringLiteral("edtHoraAg"));
    edtTipoCliente = leitura(pBasicos);
    edtTipoCliente->setObjectName(QStringLiteral("edtTipoCliente"));
    edtVendedor = leitura(pBasicos);
    edtVendedor->setObjectName(QStringLiteral("edtVendedor"));
    edtSegmento = leitura(pBasicos);
    edtSegmento->setObjectName(QStringLiteral("edtSegmento"));
    edtRepresentante = leitura(pBasicos);
    edtRepresentante->setObjectName(QStringLiteral("edtRepresentante"));
    edtLimiteTotal = leitura(pBasicos);
    edtLimiteTotal->setObjectName(QStringLiteral("edtLimiteTotal"));
    edtLimiteRestante = leitura(pBasicos);
    edtLimiteRestante->setObjectName(QStringLiteral("edtLimiteRestante"));
    const QList<QPair<QString, QLineEdit*>> campos {
        {QStringLiteral("Nome Da Empresa"), edtNome}, {QStringLiteral("E-mail"), edtEmail}, {QStringLiteral("Telefone"), edtTelefone},
        {QStringLiteral("Telefone-2"), edtTelefone2}, {QStringLiteral("Celular"), edtCelular}, {QStringLiteral("Endereço"), edtEndereco},
        {QStringLiteral("Número"), edtNumero}, {QStringLiteral("Bairro"), edtBairro}, {QStringLiteral("Cidade"), edtCidade},
        {QStringLiteral("Data Ag."), edtDataAg}, {QStringLiteral("Hora Ag."), edtHoraAg}, {QStringLiteral("Tipo de Cliente"), edtTipoCliente},
        {QStringLiteral("Vendedor"), edtVendedor}, {QStringLiteral("Segmento"), edtSegmento},
        {QStringLiteral("Representante"), edtRepresentante}, {QStringLiteral("Limite Total"), edtLimiteTotal},
        {QStringLiteral("Limite Restante"), edtLimiteRestante}};
    // Three label and field pairs to a grid row, each pair taking two columns. For i = 4, Celular
    // is index 4: row 4 / 3 = 1, label in column 1 * 2 = 2 and field in column 3.
    for (int i = 0; i < campos.size(); ++i) {
        g->addWidget(new QLabel(campos[i].first, pBasicos), i / 3, (i % 3) * 2);
        g->addWidget(campos[i].second, i / 3, (i % 3) * 2 + 1);
    }
    basicos->addTab(pBasicos, QStringLiteral("Dados Básicos"));
    grdContatos = telefone::ui::novaGrade(kContatos, basicos);
    grdContatos->setObjectName(QStringLiteral("grdContatos"));
    basicos->addTab(grdContatos, QStringLiteral("Cliente Contatos"));
    dv->addWidget(basicos);
    auto* pedidos = new QTabWidget(detalhe);
    grdPedidos = telefone::ui::novaGrade(kPedidos, pedidos);
    grdPedidos->setObjectName(QStringLiteral("grdPedidos"));
    pedidos->addTab(grdPedidos, QStringLiteral("Pedidos"));
    grdItens = telefone::ui::novaGrade(kItens, pedidos);
    grdItens->setObjectName(QStringLiteral("grdItens"));
    pedidos->addTab(grdItens, QStringLiteral("Itens pedidos"));
    grdMaisVendidos = telefone::ui::novaGrade(kMaisVendidos, pedidos);
    grdMaisVendidos->setObjectName(QStringLiteral("grdMaisVendidos"));
    pedidos->addTab(grdMaisVendidos, QStringLiteral("Produtos Mais Vendidos"));
    btnMaisPedidos = new QPushButton(QStringLiteral("Mais pedidos"), pedidos);
    btnMaisPedidos->setObjectName(QStringLiteral("btnMaisPedidos"));
    pedidos->setCornerWidget(btnMaisPedidos);
    dv->addWidget(pedidos);
    auto* hist = new QTabWidget(detalhe);
    grdHistorico = telefone::ui::novaGrade(kHistorico, hist);
    grdHistorico->setObjectName(QStringLiteral("grdHistorico"));
    grdHistorico->setColumnWidth(2, 420);
    hist->addTab(grdHistorico, QStringLiteral("Histórico"));
    mmoDetalhes = leitura(hist);
    mmoDetalhes->setObjectName(QStringLiteral("mmoDetalhes"));
    hist->addTab(mmoDetalhes, QStringLiteral("Detalhes"));
    btnMaisHistorico = new QPushButton(QStringLiteral("Mais histórico"), hist);
    btnMaisHistorico->setObjectName(QStringLiteral("btnMaisHistorico"));
    hist->setCornerWidget(btnMaisHistorico);
    dv->addWidget(hist);
    pgcPrincipal->addTab(detalhe, QStringLiteral("Detalhe"));
    grdGrade = telefone::ui::novaGrade(colunasGrade(), pgcPrincipal);
    grdGrade->setObjectName(QStringLiteral("grdGrade"));
    pgcPrincipal->addTab(grdGrade, QStringLiteral("Grade"));
    v->addWidget(pgcPrincipal, 1);

    auto* bb = new QHBoxLayout;
    btnHistorico = telefone::ui::botao(QStringLiteral("Histórico"), this, bb);
    btnHistorico->setObjectName(QStringLiteral("btnHistorico"));
    bb->addStretch();
    btnPrimeiro = telefone::ui::botao(QStringLiteral("Primeiro"), this, bb);
    btnPrimeiro->setObjectName(QStringLiteral("btnPrimeiro"));
    btnAnterior = telefone::ui::botao(QStringLiteral("Anterior"), this, bb);
    btnAnterior->setObjectName(QStringLiteral("btnAnterior"));
    btnProximo = telefone::ui::botao(QStringLiteral("Próximo"), this, bb);
    btnProximo->setObjectName(QStringLiteral("btnProximo"));
    btnUltimo = telefone::ui::botao(QStringLiteral("Último"), this, bb);
    btnUltimo->setObjectName(QStringLiteral("btnUltimo"));
    btnFechar = telefone::ui::botao(QStringLiteral("Fechar"), this, bb);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    v->addLayout(bb);
    auto* st = new QHBoxLayout;
    stbPainel1 = new QLabel(this);
    stbPainel1->setObjectName(QStringLiteral("stbPainel1"));
    stbPainel2 = new QLabel(this);
    stbPainel2->setObjectName(QStringLiteral("stbPainel2"));
    st->addWidget(stbPainel1);
    st->addWidget(stbPainel2);
    st->addStretch();
    v->addLayout(st);

    connect(btnHistorico, &QPushButton::clicked, this, &TfrmTele_Marketing::historico);
    connect(btnMaisPedidos, &QPushButton::clicked, this, &TfrmTele_Marketing::maisPedidos);
    connect(btnMaisHistorico, &QPushButton::clicked, this, &TfrmTele_Marketing::maisHistorico);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnPrimeiro, &QPushButton::clicked, this, &TfrmTele_Marketing::primeiro);
    connect(btnAnterior, &QPushButton::clicked, this, &TfrmTele_Marketing::anterior);
    connect(btnProximo, &QPushButton::clicked, this, &TfrmTele_Marketing::proximo);
    connect(btnUltimo, &QPushButton::clicked, this, &TfrmTele_Marketing::ultimo);
    connect(btnAtualizar, &QPushButton::clicked, this, &TfrmTele_Marketing::atualizar);
    connect(lblLimparFiltros, &QPushButton::clicked, this, &TfrmTele_Marketing::limparFiltros);
    // The second button titled Pedidos opens the offers dialog; btnPedidos further down opens the
    // order window.
    connect(btnPedidos2, &QPushButton::clicked, this, &TfrmTele_Marketing::ofertas);
    // The lookup is opened for viewing; its result is thrown away and the agenda does not change.
    connect(btnProdutos, &QPushButton::clicked, this, [this] {
        if (m_s.consultaProduto)
            (void)m_s.consultaProduto(this);
    });
    connect(btnPedidos, &QPushButton::clicked, this, [this] {
        if (m_s.abreJanela)
            m_s.abreJanela(QStringLiteral("TfrmTela_Atendimento"), this);
        // Runs even when no window callback is set. Orders entered meanwhile may change the agenda
        // and the panels, so both are read again.
        atualizar();
    });
    connect(btnClientes, &QPushButton::clicked, this, [this] {
        // The order of the tests matters: the registration callback is called whenever it is set,
        // and the alert follows if it returned false and an alert callback exists.
        if (m_s.cadastroCliente && !m_s.cadastroCliente(m_s.dm->idCliente(), this) && m_s.alerta)
            m_s.alerta(QStringLiteral("ALERTA"), QStringLiteral("Feche a tela pra acessar o cadastro"));
    });
    connect(grdPedidos, &QTableWidget::itemSelectionChanged, this, &TfrmTele_Marketing::mostraItensPedido);
    connect(grdHistorico, &QTableWidget::itemSelectionChanged, this, [this] {
        // The history grid shows the text in a column; the details tab repeats the current row's
        // text in full, or is cleared when no row is current.
        const int r = grdHistorico->currentRow();
        mmoDetalhes->setText(r >= 0 && r < m_historico.size() ? texto(m_historico[r], QStringLiteral("historico")) : QString());
    });
    connect(grdGrade->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        // A new OrdemTitulo per click, so nothing is remembered from an earlier click, unlike the
        // best sellers grid, which keeps its order in m_ordemMaisVendidos.
        OrdemTitulo o;
        o.coluna = colunasAgenda()[col];
        ordena(m_s.dm->qryConsultaClientes, o);
        // Sorting moves the rows under the old position, so the first row becomes current, or -1
        // when the agenda is empty. The panels must then be redrawn for the new customer.
        m_s.dm->atual = m_s.dm->qryConsultaClientes.isEmpty() ? -1 : 0;
        mostraAgenda();
        atualizaPaineis();
    });
    connect(grdMaisVendidos->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        // clica updates the remembered order from the clicked field. atualizaPaineis does not
        // apply that order, so the next customer's list appears as the query returns it.
        m_ordemMaisVendidos.clica(kMaisVendidos[col].campo);
        ordena(m_maisVendidos, m_ordemMaisVendidos);
        telefone::ui::preencheGrade(grdMaisVendidos, kMaisVendidos, m_maisVendidos);
    });
}

// Runs prepara at each show, so reopening the window starts from a freshly loaded agenda and the
// first tab.
void TfrmTele_Marketing::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    prepara();
}

void TfrmTele_Marketing::prepara()
{
    pgcPrincipal->setCurrentIndex(0);
    // User 0 stands in when there is no user callback. The seller must be known before the next
    // line, because visao is derived from it.
    m_vendedor = vendedorDoUsuario(*m_s.conn, m_s.idUsuario ? m_s.idUsuario() : 0);
    m_s.dm->carrega(agendaDevida(*m_s.conn, m_s.relogio, m_s.visao(m_vendedor)));
    mostraAgenda();
    atualizaPaineis();
    lblCodigoVendedor->setText(m_vendedor.existe() ? QString::number(m_vendedor.codigo) : QString());
    lblNomeVendedor->setText(m_vendedor.nome);
    // Optional callback, called after the agenda and panels are filled.
    if (m_s.ligaAvisos)
        m_s.ligaAvisos();
    contaregistro();
}

// Passes the number of loaded rows and the seller's view to contadores, which returns the status
// texts. At least two entries are needed, since both are read by index.
void TfrmTele_Marketing::contaregistro()
{
    const QStringList c = contadores(*m_s.conn, static_cast<int>(m_s.dm->qryConsultaClientes.size()), m_s.visao(m_vendedor));
    stbPainel1->setText(c[0]);
    stbPainel2->setText(c[1]);
}

// Refills the grid from dm and marks the current row. The marking runs one way, from dm->atual to
// the grid; selecting a grid row does not move the position.
void TfrmTele_Marketing::mostraAgenda()
{
    telefone::ui::preencheGrade(grdGrade, colunasGrade(), m_s.dm->qryConsultaClientes);
    // An empty agenda has position -1 and no row to select.
    if (m_s.dm->atual >= 0)
        grdGrade->selectRow(m_s.dm->atual);
}

// Reloads everything shown about the current customer. With no current row the fields go blank and
// the lists become empty, so nothing of the previous customer stays on screen. It runs several
// queries, on each move through the agenda as well.
void TfrmTele_Marketing::atualizaPaineis()
{
    const Linha* c = m_s.dm->corrente();
    // Yields an empty string without a current row, so the assignments below need no test of their
    // own.
    const auto t = [c](const char* campo) { return c ? texto(*c, QLatin1String(campo)) : QString(); };
    edtNome->setText(t("nome"));
    edtEmail->setText(t("email"));
    edtTelefone->setText(t("telefone1"));
    edtTelefone2->setText(t("telefone2"));
    edtCelular->setText(t("celular"));
    edtEndereco->setText(t("endereco"));
    edtNumero->setText(t("numero"));
    edtBairro->setText(t("bairro"));
    edtCidade->setText(t("cidade"));
    edtDataAg->setText(t("data_agendamento"));
    edtHoraAg->setText(t("hora_agendamento"));
    edtTipoCliente->setText(t("tipo_cliente"));
    edtVendedor->setText(t("vendedor"));
    edtSegmento->setText(t("segmento"));
    edtRepresentante->setText(t("razao_social"));
    const int id = m_s.dm->idCliente();
    // Called even without a current row, with whatever idCliente returns then; the credit object
    // supplies both texts.
    const CreditoAgenda cr = creditoCliente(*m_s.conn, id);
    edtLimiteTotal->setText(cr.textoTotal());
    edtLimiteRestante->setText(cr.textoRestante());
    telefone::ui::preencheGrade(grdContatos, kContatos, c ? contatosCliente(*m_s.conn, id) : QList<Linha> {});
    // Replaces the list with the first page, dropping pages that maisPedidos had added for the
    // customer shown before.
    m_pedidos = c ? pedidosDoCliente(*m_s.conn, id) : QList<Linha> {};
    telefone::ui::preencheGrade(grdPedidos, kPedidos, m_pedidos);
    // A full page may have more behind it.
    btnMaisPedidos->setEnabled(m_pedidos.size() == kPaginaHistorico);
    m_historico = c ? historicoCliente(*m_s.conn, id) : QList<Linha> {};
    telefone::ui::preencheGrade(grdHistorico, kHistorico, m_historico);
    btnMaisHistorico->setEnabled(m_historico.size() == kPaginaHistorico);
    m_maisVendidos = c ? maisVendidos(*m_s.conn, id) : QList<Linha> {};
    telefone::ui::preencheGrade(grdMaisVendidos, kMaisVendidos, m_maisVendidos);
    // Called directly as well as by the selection signal, so the items match the new orders even
    // if refilling the grid raised no signal.
    mostraItensPedido();
}

// Loads the items of the current order, or empties the grid when no row is current. The row number
// indexes m_pedidos, so that list and its grid must stay in step.
void TfrmTele_Marketing::mostraItensPedido()
{
    const int r = grdPedidos->currentRow();
    telefone::ui::preencheGrade(grdItens, kItens,
                  r >= 0 && r < m_pedidos.size() ? itensPedidoAgenda(*m_s.conn, inteiro(m_pedidos[r], QStringLiteral("num_pedido")))
                                                 : QList<Linha> {});
}

// Appends the next page of the current customer's orders and draws the whole list again. Without a
// customer there is nothing to continue from.
void TfrmTele_Marketing::maisPedidos()
{
    if (!m_s.dm->corrente())
        return;
    // The count already loaded is where the next page starts: with 40 orders in the list, 40 is
    // passed.
    const QList<Linha> mais = pedidosDoCliente(*m_s.conn, m_s.dm->idCliente(), static_cast<int>(m_pedidos.size()));
    // Read before the refill, which may lose the current row; it is selected again below.
    const int linha = grdPedidos->currentRow();
    m_pedidos += mais;
    telefone::ui::preencheGrade(grdPedidos, kPedidos, m_pedidos);
    // With no row current before, -1 becomes 0 and the first order is selected. New orders go to
    // the end, so an old row number still means the same order.
    grdPedidos->selectRow(std::max(linha, 0));
    // Judges the page just read, not the whole list. If the orders end exactly on a page boundary,
    // one more click returns nothing and then disables the button.
    btnMaisPedidos->setEnabled(mais.size() == kPaginaHistorico);
}

// Same paging as maisPedidos, for the call history, but the current row is not put back after the
// refill.
void TfrmTele_Marketing::maisHistorico()
{
    if (!m_s.dm->corrente())
        return;
    const QList<Linha> mais = historicoCliente(*m_s.conn, m_s.dm->idCliente(), static_cast<int>(m_historico.size()));
    m_historico += mais;
    telefone::ui::preencheGrade(grdHistorico, kHistorico, m_historico);
    btnMaisHistorico->setEnabled(mais.size() == kPaginaHistorico);
}

// Opens the dialog for a new history entry on the current customer, and stops with a message when
// the agenda has none.
void TfrmTele_Marketing::historico()
{
    if (!m_s.dm->corrente()) {
        m_s.avisa(QString(), QStringLiteral("Nenhum cliente encontrado"));
        return;
    }
    TfrmTele_Marketing_Novo d(m_s, m_vendedor.codigo, this);
    m_s.mostra(d);
    // The result of the dialog is not examined: panels and counters are read again even if it was
    // cancelled.
    atualizaPaineis();
    contaregistro();
}

void TfrmTele_Marketing::primeiro()
{
    // Position 0 would point at a missing row in an empty agenda, so the position is left alone
    // there.
    if (!m_s.dm->qryConsultaClientes.isEmpty())
        m_s.dm->atual = 0;
    mostraAgenda();
    atualizaPaineis();
}

void TfrmTele_Marketing::anterior()
{
    // Stops at the first row, and also leaves the -1 of an empty agenda as it is.
    if (m_s.dm->atual > 0)
        --m_s.dm->atual;
    mostraAgenda();
    atualizaPaineis();
}

void TfrmTele_Marketing::proximo()
{
    // Stops at the last row: with 5 customers and position 4, 4 < 4 fails. Both sides are signed,
    // so an empty agenda compares -1 < -1 and stays put.
    if (m_s.dm->atual < m_s.dm->qryConsultaClientes.size() - 1)
        ++m_s.dm->atual;
    mostraAgenda();
    atualizaPaineis();
}

void TfrmTele_Marketing::ultimo()
{
    // Needs no test for an empty agenda, because 0 - 1 gives the -1 that means no current row.
    m_s.dm->atual = static_cast<int>(m_s.dm->qryConsultaClientes.size()) - 1;
    mostraAgenda();
    atualizaPaineis();
}

// Reloads the agenda while trying to stay on the same customer. The seller is looked up again too,
// so a changed link between user and seller takes effect here.
void TfrmTele_Marketing::atualizar()
{
    // Must be read before carrega replaces the rows; afterwards the old customer could no longer
    // be identified.
    const int id = m_s.dm->idCliente();
    m_vendedor = vendedorDoUsuario(*m_s.conn, m_s.idUsuario ? m_s.idUsuario() : 0);
    m_s.dm->carrega(agendaDevida(*m_s.conn, m_s.relogio, m_s.visao(m_vendedor)));
    m_s.dm->posiciona(id);
    mostraAgenda();
    atualizaPaineis();
    contaregistro();
}

// Reloads the due agenda in place of a narrowed one. Unlike atualizar it does not return to the
// customer shown before.
void TfrmTele_Marketing::limparFiltros()
{
    m_vendedor = vendedorDoUsuario(*m_s.conn, m_s.idUsuario ? m_s.idUsuario() : 0);
    const Visao v = m_s.visao(m_vendedor);
    // The fourth argument, left to its default in prepara and atualizar, is true here for an
    // ordinary seller and false for a master.
    m_s.dm->carrega(agendaDevida(*m_s.conn, m_s.relogio, v, !v.master));
    mostraAgenda();
    atualizaPaineis();
    contaregistro();
    lblLimparFiltros->setEnabled(false);
}

// Opens the offers dialog, which works on the same dm through a reference to m_s; m_s is a member
// and so outlives the local dialog.
void TfrmTele_Marketing::ofertas()
{
    TfrmPromocoes d(m_s, this);
    // On acceptance selecionar has already replaced the agenda, so redrawing is enough and no load
    // happens here. After a rejection dm is unchanged and the screen stays as it is.
    if (m_s.mostra(d) == QDialog::Accepted) {
        mostraAgenda();
        atualizaPaineis();
        contaregistro();
        // The agenda now holds the chosen buyer alone, so the way back to the full one is opened.
        lblLimparFiltros->setEnabled(true);
    }
}

} // namespace kiv::sales::telemarketing::ui
