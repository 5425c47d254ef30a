/*
 * Searches orders by many optional criteria, lists them with the items of the selected one, and
 * hands the chosen row to the caller. Showing the dialog checks the access right, loads the
 * combos, runs a first search limited to 50 and applies the column layout stored in the table
 * telas. Later searches start from btnPesquisar: filtro gathers the fields, pesquisa stores the
 * result in m_linhas and fills the grid. Sorting, item display and selection all rely on grid row
 * n being m_linhas[n], so a change to the order of m_linhas must be followed by a refill of the
 * grid.
 */
#include "sales/telefone/ui/TfrmConsulta_Pedidos.h"

#include "platform/db/Connection.h"
#include "sales/telefone/ui/GradeLinhas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::sales::telefone::ui {

namespace {

// The position in this list is the grid's logical column number, used by the header sort and by
// aplicaLayout. Field names must stay in lower case, because aplicaLayout lowers the stored name
// before comparing.
const QList<ColunaGrade> kColunas {
    {QStringLiteral("num_pedido"), QStringLiteral("Pedido"), {}},       {QStringLiteral("data_pedido"), QStringLiteral("Data"), {}},
    {QStringLiteral("hora_pedido"), QStringLiteral("Hora"), {}},        {QStringLiteral("cliente"), QStringLiteral("Cliente"), {}},
    {QStringLiteral("total_liquido"), QStringLiteral("Total"), QStringLiteral("#,##0.00")},
    {QStringLiteral("valor_frete"), QStringLiteral("Frete"), QStringLiteral("#,##0.00")},
    {QStringLiteral("tipo_venda"), QStringLiteral("Tipo"), {}},         {QStringLiteral("situacao"), QStringLiteral("Situação"), {}},
    {QStringLiteral("nnf"), QStringLiteral("Número NF"), {}},           {QStringLiteral("modelo"), QStringLiteral("Modelo"), {}},
    {QStringLiteral("origem"), QStringLiteral("origem"), {}},           {QStringLiteral("modalidade"), QStringLiteral("Modalidade"), {}},
    {QStringLiteral("condicao"), QStringLiteral("Condição"), {}},       {QStringLiteral("vendedor"), QStringLiteral("Vendedor"), {}},
    {QStringLiteral("representante"), QStringLiteral("Representante"), {}},
    {QStringLiteral("transportadora"), QStringLiteral("Transportadora"), {}},
    {QStringLiteral("data_caixa"), QStringLiteral("Data Caixa"), {}},   {QStringLiteral("hora_caixa"), QStringLiteral("Hora Caixa"), {}}};


QComboBox* lista(QWidget* pai, const QStringList& itens)
{
    auto* c = new QComboBox(pai);
    c->addItems(itens);
    return c;
}

// Accepts digits only, or nothing. Nine digits give at most 999999999, which fits a 32-bit int.
// The validator is a child of the edit and is deleted with it.
QLineEdit* numero(QWidget* pai)
{
    auto* e = new QLineEdit(pai);
    e->setMaxLength(9);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    return e;
}

} // namespace

// The functions in Servicos are optional: each is tested before it is called, so a missing one
// skips its step, and without ocupado the load runs directly.
TfrmConsulta_Pedidos::TfrmConsulta_Pedidos(platform::db::Connection& conn, Servicos s, QWidget* parent)
    : QDialog(parent), m_conn(conn), m_s(std::move(s))
{
    setObjectName(QStringLiteral("frmConsulta_Pedidos"));
    setWindowTitle(QStringLiteral("Consulta Pedidos"));
    resize(1000, 700);
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    edtNumero = numero(this);
    edtNumero->setObjectName(QStringLiteral("edtNumero"));
    edtNota = numero(this);
    edtNota->setObjectName(QStringLiteral("edtNota"));
    cbbCliente = new QComboBox(this);
    cbbCliente->setObjectName(QStringLiteral("cbbCliente"));
    btnCliente = new QPushButton(QStringLiteral("..."), this);
    btnCliente->setObjectName(QStringLiteral("btnCliente"));
    chkEmissao = new QCheckBox(QStringLiteral("Filtrar por emissão"), this);
    chkEmissao->setObjectName(QStringLiteral("chkEmissao"));
    edtDe = new QLineEdit(this);
    edtDe->setObjectName(QStringLiteral("edtDe"));
    edtAte = new QLineEdit(this);
    edtAte->setObjectName(QStringLiteral("edtAte"));
    // The mask supplies the slashes and shows blanks as underscores. An untouched field therefore
    // returns "//" from text(), not an empty string, and filtro turns that into an invalid QDate.
    for (QLineEdit* e : {edtDe, edtAte})
        e->setInputMask(QStringLiteral("99/99/9999;_"));
    cbbProduto = new QComboBox(this);
    cbbProduto->setObjectName(QStringLiteral("cbbProduto"));
    btnProduto = new QPushButton(QStringLiteral("..."), this);
    btnProduto->setObjectName(QStringLiteral("btnProduto"));
    // The texts in these fixed lists go unchanged into the filter, so their spelling, with or
    // without accents, is part of the search and not just display.
    cbbTipo = lista(this, {QStringLiteral("TODOS"), QStringLiteral("ORÇAMENTO"), QStringLiteral("VENDA"), QStringLiteral("INDUSTRIALIZACAO"),
                           QStringLiteral("GARANTIA"), QStringLiteral("BRINDE"), QStringLiteral("TRANSFERENCIA")});
    cbbTipo->setObjectName(QStringLiteral("cbbTipo"));
    cbbModelo = lista(this, {QStringLiteral("TODOS"), QStringLiteral("55"), QStringLiteral("65")});
    cbbModelo->setObjectName(QStringLiteral("cbbModelo"));
    cbbCaixa = lista(this, {QStringLiteral("TODOS"), QStringLiteral("SIM"), QStringLiteral("NAO")});
    cbbCaixa->setObjectName(QStringLiteral("cbbCaixa"));
    cbbVendedor = new QComboBox(this);
    cbbVendedor->setObjectName(QStringLiteral("cbbVendedor"));
    cbbRepresentante = new QComboBox(this);
    cbbRepresentante->setObjectName(QStringLiteral("cbbRepresentante"));
    cbbTransportadora = new QComboBox(this);
    cbbTransportadora->setObjectName(QStringLiteral("cbbTransportadora"));
    cbbModalidade = new QComboBox(this);
    cbbModalidade->setObjectName(QStringLiteral("cbbModalidade"));
    cbbCondicao = new QComboBox(this);
    cbbCondicao->setObjectName(QStringLiteral("cbbCondicao"));
    cbbOrigem = lista(this, {QStringLiteral("TODOS"), QStringLiteral("OS"), QStringLiteral("BALCÃO"), QStringLiteral("PDV"),
                             QStringLiteral("SITE"), QStringLiteral("TELEMARKETING")});
    cbbOrigem->setObjectName(QStringLiteral("cbbOrigem"));
    cbbSituacao = lista(this, {QStringLiteral("TODOS"), QStringLiteral("ATENDIDO"), QStringLiteral("NAO ATENDIDO"),
                               QStringLiteral("EXCLUIDO"), QStringLiteral("CANCELADO")});
    cbbSituacao->setObjectName(QStringLiteral("cbbSituacao"));
    int r = 0, c = 0;
    // Places a label, a field and an optional button in three grid columns, three fields to a row.
    // The first three calls use columns 0, 3 and 6; then c reaches 9 and the next field starts at
    // column 0 of row 1.
    const auto campo = [&](const QString& rotulo, QWidget* w, QWidget* extra = nullptr) {
        g->addWidget(new QLabel(rotulo, this), r, c);
        g->addWidget(w, r, c + 1);
        if (extra)
            g->addWidget(extra, r, c + 2);
        c += 3;
        if (c >= 9) {
            c = 0;
            ++r;
        }
    };
    campo(QStringLiteral("Número Pedido"), edtNumero);
    campo(QStringLiteral("Número da nota"), edtNota);
    campo(QStringLiteral("Cliente"), cbbCliente, btnCliente);
    auto* datas = new QWidget(this);
    auto* dl = new QHBoxLayout(datas);
    dl->setContentsMargins(0, 0, 0, 0);
    dl->addWidget(edtDe);
    dl->addWidget(new QLabel(QStringLiteral("até"), this));
    dl->addWidget(edtAte);
    // The date filter takes the checkbox in place of a label, so it is placed by hand. It opens
    // row 1, where c goes from 0 to 3 and no wrap is due; moving it to the end of a row would need
    // the wrap done here.
    g->addWidget(chkEmissao, r, c);
    g->addWidget(datas, r, c + 1);
    c += 3;
    campo(QStringLiteral("Produto"), cbbProduto, btnProduto);
    campo(QStringLiteral("Tipo Pedido"), cbbTipo);
    campo(QStringLiteral("Modelo"), cbbModelo);
    campo(QStringLiteral("Passou no caixa"), cbbCaixa);
    campo(QStringLiteral("Vendedor"), cbbVendedor);
    campo(QStringLiteral("Representante"), cbbRepresentante);
    campo(QStringLiteral("Transportadora"), cbbTransportadora);
    campo(QStringLiteral("Modalidade"), cbbModalidade);
    campo(QStringLiteral("Condição"), cbbCondicao);
    campo(QStringLiteral("Origem"), cbbOrigem);
    campo(QStringLiteral("Situação"), cbbSituacao);
    v->addLayout(g);
    grdPedidos = novaGrade(kColunas, this);
    grdPedidos->setObjectName(QStringLiteral("grdPedidos"));
    // The grid must not sort by itself: it would move its rows but not m_linhas, and selecionado
    // would then return a different order from the one highlighted. The header click below sorts
    // m_linhas instead.
    grdPedidos->setSortingEnabled(false);
    v->addWidget(grdPedidos, 2);
    grdItens = novaGrade(colunasItensPedido(), this);
    grdItens->setObjectName(QStringLiteral("grdItens"));
    v->addWidget(grdItens, 1);
    auto* b = new QHBoxLayout;
    btnPesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    btnSelecionar = new QPushButton(QStringLiteral("Selecionar"), this);
    btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    // As the default button, this makes Enter in a search field start the search and not accept
    // the dialog.
    btnPesquisar->setDefault(true);
    b->addStretch();
    b->addWidget(btnPesquisar);
    b->addWidget(btnSelecionar);
    b->addWidget(btnCancelar);
    v->addLayout(b);
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { pesquisa(0); });
    connect(btnSelecionar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmConsulta_Pedidos::reject);
    connect(grdPedidos, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    connect(grdPedidos, &QTableWidget::itemSelectionChanged, this, &TfrmConsulta_Pedidos::mostraItens);
    connect(btnCliente, &QPushButton::clicked, this, [this] {
        if (m_s.consultaCliente)
            posicionaCombo(cbbCliente, m_s.consultaCliente(this));
    });
    connect(btnProduto, &QPushButton::clicked, this, [this] {
        if (m_s.consultaProduto)
            posicionaCombo(cbbProduto, m_s.consultaProduto(this));
    });
    // sectionClicked passes the logical column, so kColunas[col] is right even after aplicaLayout
    // has moved columns on screen.
    connect(grdPedidos->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        const QString nomeCampo = kColunas[col].campo;
        // Sorts ascending on each click, and the stable sort keeps the earlier order among equal
        // values: clicking the date and then the customer leaves each customer's orders by date.
        // The seller column is the exception, with ties going by order number, highest first, so
        // orders 120 and 135 of one seller come out as 135, 120.
        std::stable_sort(m_linhas.begin(), m_linhas.end(), [&](const Linha& l1, const Linha& l2) {
            if (nomeCampo == u"vendedor" && texto(l1, nomeCampo) == texto(l2, nomeCampo))
                return inteiro(l1, QStringLiteral("num_pedido")) > inteiro(l2, QStringLiteral("num_pedido"));
            const QVariant x = l1.value(nomeCampo), y = l2.value(nomeCampo);
            return QVariant::compare(x, y) == QPartialOrdering::Less;
        });
        preencheGrade(grdPedidos, kColunas, m_linhas);
    });
}

// Takes a snapshot of the fields. Combos loaded from the database give a code, the fixed lists
// their text. Dates that are blank or do not exist, such as 31/02/2024, become invalid QDate
// values; filtrarEmissao travels separately from them.
FiltroConsultaPedidos TfrmConsulta_Pedidos::filtro() const
{
    FiltroConsultaPedidos f;
    f.numeroPedido = edtNumero->text();
    f.numeroNota = edtNota->text();
    f.cliente = codigoCombo(cbbCliente);
    f.filtrarEmissao = chkEmissao->isChecked();
    f.de = QDate::fromString(edtDe->text(), QStringLiteral("dd/MM/yyyy"));
    f.ate = QDate::fromString(edtAte->text(), QStringLiteral("dd/MM/yyyy"));
    f.produto = codigoCombo(cbbProduto);
    f.tipoPedido = cbbTipo->currentText();
    f.modelo = cbbModelo->currentText();
    f.passouCaixa = cbbCaixa->currentText();
    f.vendedor = codigoCombo(cbbVendedor);
    f.representante = codigoCombo(cbbRepresentante);
    f.transportadora = codigoCombo(cbbTransportadora);
    f.modalidade = codigoCombo(cbbModalidade);
    f.condicao = codigoCombo(cbbCondicao);
    f.origem = cbbOrigem->currentText();
    f.situacao = cbbSituacao->currentText();
    return f;
}

// The limit goes straight to consultaPedidos: 0 from btnPesquisar, 50 from the opening load. The
// flag falls and the rows are cleared before the query, so if it throws, selecionado returns
// nullopt and no earlier rows are left behind.
void TfrmConsulta_Pedidos::pesquisa(int limite)
{
    m_aberto = false;
    m_linhas.clear();
    m_linhas = consultaPedidos(m_conn, filtro(), limite);
    m_aberto = true;
    preencheGrade(grdPedidos, kColunas, m_linhas);
    // Called explicitly so that the items match the new rows even when refilling the grid raises
    // no selection signal.
    mostraItens();
}

// Arranges the order grid by the rows stored in telas for tela_origem: which columns show, in what
// order, with which heading and width. Everything is hidden first, so a column missing from the
// stored layout stays hidden.
void TfrmConsulta_Pedidos::aplicaLayout()
{
    for (int c = 0; c < kColunas.size(); ++c)
        grdPedidos->setColumnHidden(c, true);
    const auto l = consultaLinhas(m_conn,
                                  QStringLiteral("select campo, campo_exibicao, largura from telas where tabela = :t order by posicao"),
                                  {{QStringLiteral("t"), tela_origem}});
    // Without a stored layout all columns are shown again; otherwise the grid would stay blank.
    if (l.isEmpty()) {
        for (int c = 0; c < kColunas.size(); ++c)
            grdPedidos->setColumnHidden(c, false);
        return;
    }
    auto* h = grdPedidos->horizontalHeader();
    for (int n = 0; n < l.size(); ++n) {
        const QString campo = texto(l[n], QStringLiteral("campo")).toLower();
        int col = -1;
        for (int c = 0; c < kColunas.size(); ++c)
            if (kColunas[c].campo == campo)
                col = c;
        // A stored name that matches no column stops the layout with an exception. Columns handled
        // before it are already in place, and the remaining ones stay hidden.
        if (col < 0)
            throw std::invalid_argument(QStringLiteral("Field '%1' not found").arg(campo).toStdString());
        grdPedidos->setColumnHidden(col, false);
        // moveSection works with visual positions, which shift after each move, so the column's
        // present one is looked up every time. If the layout lists nnf and then num_pedido, nnf
        // moves from 8 to 0, which pushes num_pedido to 1, and the second move finds it already
        // there.
        h->moveSection(h->visualIndex(col), n);
        grdPedidos->horizontalHeaderItem(col)->setText(texto(l[n], QStringLiteral("campo_exibicao")));
        // A width of zero or less leaves the column as wide as it was.
        if (inteiro(l[n], QStringLiteral("largura")) > 0)
            grdPedidos->setColumnWidth(col, inteiro(l[n], QStringLiteral("largura")));
    }
}

// Refusal returns before anything is loaded and leaves m_aberto false, which showEvent uses to
// close the dialog.
void TfrmConsulta_Pedidos::prepara()
{
    m_aberto = false;
    if (m_s.acesso && !m_s.acesso()) {
        if (m_s.mensagem)
            m_s.mensagem(QStringLiteral("Acesso negado para seu usuário!"));
        return;
    }
    const auto carga = [&] {
        // Each query returns the code first and the display text second. Products are listed
        // without an active filter, unlike the other combos.
        carregaCombo(cbbCliente, m_conn, QStringLiteral("select id_cliente, nome from clientes where ativo = 'SIM' order by nome"));
        carregaCombo(cbbProduto, m_conn, QStringLiteral("select id_produto, descricao from produtos order by descricao"));
        carregaCombo(cbbVendedor, m_conn, QStringLiteral("select codigo, nome from vendedores where ativo = 'SIM' order by nome"));
        carregaCombo(cbbRepresentante, m_conn,
                     QStringLiteral("select codigo, razao_social from representacoes where ativo = 'SIM' order by razao_social"));
        carregaCombo(cbbTransportadora, m_conn,
                     QStringLiteral("select codigo, razao_social from transportadoras where ativo = 'SIM' order by razao_social"));
        carregaCombo(cbbModalidade, m_conn,
                     QStringLiteral("select codigo, descricao from modalidadepag where ativo = 'SIM' order by descricao"));
        carregaCombo(cbbCondicao, m_conn, QStringLiteral("select codigo, descricao from condicaopag where ativo = 'SIM' order by descricao"));
        pesquisa(50);
        grdPedidos->setFocus();
        edtNumero->clear();
        edtNota->clear();
        cbbModelo->setCurrentIndex(0);
        cbbCaixa->setCurrentIndex(0);
        cbbTipo->setCurrentIndex(0);
        chkEmissao->setChecked(false);
        edtDe->clear();
        edtAte->clear();
        cbbCliente->setCurrentIndex(0);
        cbbProduto->setCurrentIndex(0);
        // Runs last, so an exception over an unknown field comes after the combos and rows have
        // been loaded.
        aplicaLayout();
    };
    if (m_s.ocupado)
        m_s.ocupado(carga);
    else
        carga();
}

void TfrmConsulta_Pedidos::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    prepara();
    // The right is asked a second time to tell a refusal from other reasons for m_aberto being
    // false, so acesso should give the same answer when repeated. Without acesso the dialog stays
    // open.
    if (!m_aberto && m_s.acesso && !m_s.acesso())
        QDialog::reject();
}

// Esc arrives here as well as btnCancelar, since QDialog calls this virtual method for it; after
// that selecionado has no answer.
void TfrmConsulta_Pedidos::reject()
{
    m_aberto = false;
    QDialog::reject();
}

// Returns a copy of the whole row, not just its number, so the caller can keep it after a new
// search replaces m_linhas. No current cell gives row -1 and therefore nullopt.
std::optional<Linha> TfrmConsulta_Pedidos::selecionado() const
{
    const int r = grdPedidos->currentRow();
    if (!m_aberto || r < 0 || r >= m_linhas.size())
        return std::nullopt;
    return m_linhas[r];
}

// Shared by the selection signal and pesquisa, so m_linhas must already hold the rows the grid
// shows when it runs.
void TfrmConsulta_Pedidos::mostraItens()
{
    preencheItensPedido(grdItens, m_conn, m_linhas, grdPedidos->currentRow());
}

} // namespace kiv::sales::telefone::ui
