/*
 * A list of customers and a detail page work over one shared position, m_s.dm->atual, which
 * indexes m_s.dm->qryConsultaClientes. listaClientes builds the filter, runs the query and loads
 * the rows; mostraLista then draws them and atualizaDados fills the detail panels for the current
 * one. The filter is kept in m_filtro, so atualizar can repeat the same query after a change and
 * return to the same customer. The filter dialog does not query the agenda itself: it turns its
 * two pages into a FiltroSimples that the screen asks for. Dialogs, permission checks, printing
 * and export go through callbacks in m_s, several of which may be unset.
 */
#include "sales/telemarketing/ui/TfrmTele_Marketing_simples.h"

#include "platform/text/TypedDate.h"

#include "platform/db/MemDataset.h"
#include "sales/telefone/ui/GradeLinhas.h"
#include "sales/telemarketing/RelatoriosTeleMarketing.h"
#include "sales/telemarketing/ui/TfrmTeleMarketingSilmpesABC_Cliente_por_Produto.h"
#include "sales/telemarketing/ui/TfrmTele_Marketing_Novo.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::sales::telemarketing::ui {

namespace {

// The order here is the column order of the grid. The header click turns a column number into a
// field through this list, and the export walks it for its fields and titles, so a change here
// reaches all three.
const QList<telefone::ui::ColunaGrade> kLista {
    {QStringLiteral("vendedor"), QStringLiteral("Vendedor"), {}},           {QStringLiteral("data_ult_pedido"), QStringLiteral("Dt Ult Compra"), {}},
    {QStringLiteral("total"), QStringLiteral("Dias Sem Compra"), {}},       {QStringLiteral("dias"), QStringLiteral("Dias Sem Lig."), {}},
    {QStringLiteral("data_ult_historico"), QStringLiteral("Dt Ligação"), {}}, {QStringLiteral("nome"), QStringLiteral("Nome"), {}},
    {QStringLiteral("fantasia"), QStringLiteral("Fantasia"), {}},           {QStringLiteral("segmento"), QStringLiteral("Segmento"), {}},
    {QStringLiteral("endereco"), QStringLiteral("Endereço"), {}},           {QStringLiteral("bairro"), QStringLiteral("Bairro"), {}},
    {QStringLiteral("cidade"), QStringLiteral("Cidade"), {}},               {QStringLiteral("uf"), QStringLiteral("Uf"), {}},
    {QStringLiteral("data_cadastro"), QStringLiteral("Dt.Cadastro"), {}},   {QStringLiteral("transportadora"), QStringLiteral("Transportadora"), {}},
    {QStringLiteral("razao_social"), QStringLiteral("Representante"), {}},  {QStringLiteral("frete"), QStringLiteral("Frete"), {}},
    {QStringLiteral("data_agendamento"), QStringLiteral("dt/agendamento"), {}},
    {QStringLiteral("hora_agendamento"), QStringLiteral("Hr.agendamento"), {}}};
// The third value of a column is its number mask; an empty one gives no mask.
const QList<telefone::ui::ColunaGrade> kPedidosItens {
    {QStringLiteral("vendedor"), QStringLiteral("Vendedor"), {}},       {QStringLiteral("num_pedido"), QStringLiteral("Num Pedido"), {}},
    {QStringLiteral("data_pedido"), QStringLiteral("Data Pedido"), {}}, {QStringLiteral("quantidade"), QStringLiteral("Qtd"), QStringLiteral("#,##0.###")},
    {QStringLiteral("codigo_produto"), QStringLiteral("Cod.Prod"), {}}, {QStringLiteral("descricao"), QStringLiteral("Desc.Prod"), {}},
    {QStringLiteral("marca"), QStringLiteral("Marca"), {}},             {QStringLiteral("preco"), QStringLiteral("Preço Orig."), QStringLiteral("R$ #,##0.00")},
    {QStringLiteral("total"), QStringLiteral("Total do Item"), QStringLiteral("R$ #,##0.00")},
    {QStringLiteral("total_liquido"), QStringLiteral("Total Liquido"), QStringLiteral("R$ #,##0.00")},
    {QStringLiteral("data_entrega"), QStringLiteral("Data Entrega"), {}}, {QStringLiteral("tipo_venda"), QStringLiteral("Tipo de Venda"), {}},
    {QStringLiteral("condicao"), QStringLiteral("Cond.Pag"), {}},       {QStringLiteral("modalidade"), QStringLiteral("Mod.Pag"), {}},
    {QStringLiteral("total_bruto"), QStringLiteral("Total Bruto"), QStringLiteral("R$ #,##0.00")},
    {QStringLiteral("desconto_produtos"), QStringLiteral("Desc Produtos"), QStringLiteral("R$ #,##0.00")},
    {QStringLiteral("perc_desconto"), QStringLiteral("% Desc"), QStringLiteral("##0.0000 ")},
    {QStringLiteral("desconto"), QStringLiteral("Desconto"), QStringLiteral("R$ #,##0.00")},
    {QStringLiteral("valor_frete"), QStringLiteral("Valor do Frete"), QStringLiteral("R$ #,##0.00")},
    {QStringLiteral("origem"), QStringLiteral("Origem"), {}}};
const QList<telefone::ui::ColunaGrade> kMaisVendidos {{QStringLiteral("codigo_produto"), QStringLiteral("Código"), {}},
                                        {QStringLiteral("descricao"), QStringLiteral("Descrição"), {}},
                                        {QStringLiteral("marca"), QStringLiteral("Marca"), {}},
                                        {QStringLiteral("quantidade1"), QStringLiteral("Qtd."), QStringLiteral("#,##0.###")},
                                        {QStringLiteral("precot"), QStringLiteral("Valor Total"), QStringLiteral("R$ #,##0.00")}};
const QList<telefone::ui::ColunaGrade> kHistorico {{QStringLiteral("vendedor"), QStringLiteral("Vendedor"), {}},
                                     {QStringLiteral("data"), QStringLiteral("Data"), {}},
                                     {QStringLiteral("hora"), QStringLiteral("Hora"), {}},
                                     {QStringLiteral("tipo"), QStringLiteral("Tipo"), {}},
                                     {QStringLiteral("historico"), QStringLiteral("Histórico"), {}}};
const QList<telefone::ui::ColunaGrade> kClientes {{QStringLiteral("nome"), QStringLiteral("Nome"), {}},
                                    {QStringLiteral("endereco"), QStringLiteral("Endereço"), {}},
                                    {QStringLiteral("cidade"), QStringLiteral("Cidade"), {}},
                                    {QStringLiteral("cgc"), QStringLiteral("Cnpj"), {}},
                                    {QStringLiteral("cpf"), QStringLiteral("Cpf"), {}}};
const QString kSemData = QStringLiteral("  /  /    ");

// Text that is incomplete or names an impossible day, such as 31/02/2024, gives an invalid QDate
// and not an error, so callers test isValid or pass the invalid date on.
QDate dataDe(const QLineEdit* e)
{
    return QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// ---- "Filtrar"

TfrmTele_Marketing_Pesquisa::TfrmTele_Marketing_Pesquisa(const ServicosTelemarketing& s, bool master, QWidget* parent)
    : QDialog(parent), m_s(s), m_master(master)
{
    setObjectName(QStringLiteral("frmTele_Marketing_Pesquisa"));
    setWindowTitle(QStringLiteral("Filtrar"));
    auto* v = new QVBoxLayout(this);
    pgcFiltro = new QTabWidget(this);
    pgcFiltro->setObjectName(QStringLiteral("pgcFiltro"));
    auto* p1 = new QWidget(pgcFiltro);
    auto* v1 = new QVBoxLayout(p1);
    auto* h1 = new QHBoxLayout;
    edtArgumento = new QLineEdit(p1);
    edtArgumento->setObjectName(QStringLiteral("edtArgumento"));
    rdbInicia = new QRadioButton(QStringLiteral("Inicia"), p1);
    rdbInicia->setObjectName(QStringLiteral("rdbInicia"));
    rdbContido = new QRadioButton(QStringLiteral("Contido"), p1);
    rdbContido->setObjectName(QStringLiteral("rdbContido"));
    // One of the two radios has to start checked; pesquisar reads only rdbContido and takes
    // anything else as a search from the start of the text.
    rdbInicia->setChecked(true);
    btnPesquisar = new QPushButton(QStringLiteral("Pesquisar"), p1);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    h1->addWidget(new QLabel(QStringLiteral("Argumento"), p1));
    h1->addWidget(edtArgumento);
    h1->addWidget(rdbInicia);
    h1->addWidget(rdbContido);
    h1->addWidget(btnPesquisar);
    v1->addLayout(h1);
    grdClientes = telefone::ui::novaGrade(kClientes, p1);
    grdClientes->setObjectName(QStringLiteral("grdClientes"));
    v1->addWidget(grdClientes);
    pgcFiltro->addTab(p1, QStringLiteral("Pesquisa"));
    auto* p2 = new QWidget(pgcFiltro);
    auto* f = new QFormLayout(p2);
    edtCidade = new QLineEdit(p2);
    edtCidade->setObjectName(QStringLiteral("edtCidade"));
    edtBairro = new QLineEdit(p2);
    edtBairro->setObjectName(QStringLiteral("edtBairro"));
    edtRua = new QLineEdit(p2);
    edtRua->setObjectName(QStringLiteral("edtRua"));
    cbbVendedor = new QComboBox(p2);
    cbbVendedor->setObjectName(QStringLiteral("cbbVendedor"));
    cbbRepresentante = new QComboBox(p2);
    cbbRepresentante->setObjectName(QStringLiteral("cbbRepresentante"));
    cbbTipo = new QComboBox(p2);
    cbbTipo->setObjectName(QStringLiteral("cbbTipo"));
    cbbSegmento = new QComboBox(p2);
    cbbSegmento->setObjectName(QStringLiteral("cbbSegmento"));
    cbbTipoData = new QComboBox(p2);
    cbbTipoData->setObjectName(QStringLiteral("cbbTipoData"));
    // The position and the text both matter: index 0 keeps the date boxes disabled, and filtro
    // passes the chosen text on as tipoData.
    cbbTipoData->addItems({QStringLiteral("SEM DATA"), QStringLiteral("ÚLTIMA LIGAÇÃO"), QStringLiteral("ÚLTIMA COMPRA")});
    edtDe = new QLineEdit(p2);
    edtDe->setObjectName(QStringLiteral("edtDe"));
    edtAte = new QLineEdit(p2);
    edtAte->setObjectName(QStringLiteral("edtAte"));
    // The boxes start disabled because the combo starts at its first entry; the
    // currentIndexChanged handler below enables them for any later one.
    for (QLineEdit* e : {edtDe, edtAte}) {
        e->setInputMask(QStringLiteral("99/99/9999;_"));
        e->setEnabled(false);
    }
    f->addRow(QStringLiteral("Filtrar por Cidade:"), edtCidade);
    f->addRow(QStringLiteral("Filtrar por Bairro: "), edtBairro);
    f->addRow(QStringLiteral("Filtrar por Rua: "), edtRua);
    f->addRow(QStringLiteral("Filtrar por Vendedor"), cbbVendedor);
    f->addRow(QStringLiteral("Filtrar por Representantes"), cbbRepresentante);
    f->addRow(QStringLiteral("Tipo"), cbbTipo);
    f->addRow(QStringLiteral("Filtrar por Segmento de Mercado"), cbbSegmento);
    f->addRow(QStringLiteral("Filtrar por Data"), cbbTipoData);
    auto* dts = new QHBoxLayout;
    dts->addWidget(edtDe);
    dts->addWidget(edtAte);
    f->addRow(dts);
    pgcFiltro->addTab(p2, QStringLiteral("Filtrar"));
    v->addWidget(pgcFiltro);
    auto* b = new QHBoxLayout;
    btnSelecionar = new QPushButton(QStringLiteral("Selecionar"), this);
    btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    b->addStretch();
    b->addWidget(btnSelecionar);
    b->addWidget(btnCancelar);
    v->addLayout(b);
    // Enter in a search box searches through its own handler; the dialog must not also press a button with it.
    for (QPushButton* botao : {btnPesquisar, btnSelecionar, btnCancelar})
        botao->setAutoDefault(false);
    // textEdited comes only from the user's typing, so the setText inside the handler does not
    // call it again.
    for (QLineEdit* e : {edtArgumento, edtCidade, edtBairro, edtRua})
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) { e->setText(t.toUpper()); });
    connect(edtArgumento, &QLineEdit::returnPressed, this, &TfrmTele_Marketing_Pesquisa::pesquisar);
    connect(btnPesquisar, &QPushButton::clicked, this, &TfrmTele_Marketing_Pesquisa::pesquisar);
    connect(btnSelecionar, &QPushButton::clicked, this, &TfrmTele_Marketing_Pesquisa::selecionar);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // A double click on a customer takes the same path as the select button, date check included.
    connect(grdClientes, &QTableWidget::cellDoubleClicked, this, &TfrmTele_Marketing_Pesquisa::selecionar);
    connect(cbbTipoData, &QComboBox::currentIndexChanged, this, [this](int i) {
        edtDe->setEnabled(i > 0);
        edtAte->setEnabled(i > 0);
    });
}

// The dialog object is reused between showings, so the search texts and combos are set again here
// and must be ready before it is shown. It opens on the search page with the result of an empty
// search already listed.
void TfrmTele_Marketing_Pesquisa::prepara()
{
    edtArgumento->clear();
    edtCidade->clear();
    edtBairro->clear();
    edtRua->clear();
    auto& c = *m_s.conn;
    telefone::ui::carregaCombo(cbbTipo, c, QStringLiteral("select id_tipo_historico, tipo from tipo_historico where ativo = 'SIM' order by tipo"));
    telefone::ui::carregaCombo(cbbVendedor, c, QStringLiteral("select codigo, nome from vendedores where ativo = 'SIM' order by nome"));
    telefone::ui::carregaCombo(cbbRepresentante, c,
                 QStringLiteral("select codigo, razao_social from representacoes where ativo = 'SIM' order by razao_social"));
    telefone::ui::carregaCombo(cbbSegmento, c, QStringLiteral("select codigo, descricao from segmercado order by descricao"));
    cbbRepresentante->setCurrentIndex(0);
    cbbTipo->setCurrentIndex(0);
    cbbSegmento->setCurrentIndex(0);
    // Only a master has the seller combo put back to its first entry here; for other users this
    // method leaves the selection as carregaCombo set it.
    if (m_master)
        cbbVendedor->setCurrentIndex(0);
    pgcFiltro->setCurrentIndex(0);
    m_clientes = pesquisaClientes(c, QString(), false);
    telefone::ui::preencheGrade(grdClientes, kClientes, m_clientes);
    edtArgumento->setFocus();
}

// m_clientes and the grid are replaced together, because filtro uses the selected grid row as an
// index into m_clientes. Filling one without the other would pick the wrong customer.
void TfrmTele_Marketing_Pesquisa::pesquisar()
{
    m_clientes = pesquisaClientes(*m_s.conn, edtArgumento->text(), rdbContido->isChecked());
    telefone::ui::preencheGrade(grdClientes, kClientes, m_clientes);
}

// An impossible date, such as 31/02/2024, is reported with the name of its box, which gets the
// focus, and the dialog stays open. The check comes before accept, so filtro is not read after a
// date that was refused here.
void TfrmTele_Marketing_Pesquisa::selecionar()
{
    for (QLineEdit* e : {edtDe, edtAte})
        if (e->text() != kSemData && !dataDe(e).isValid()) {
            m_s.avisa(QString(), platform::notADateText(e == edtDe ? QStringLiteral("Data Inicial")
                                                                   : QStringLiteral("Data Final"),
                                                        e->text()));
            e->setFocus();
            return;
        }
    accept();
}

// Besides choosing which half of filtro applies, this tells the screen which of its own tabs to
// open afterwards.
bool TfrmTele_Marketing_Pesquisa::paginaPesquisa() const
{
    return pgcFiltro->currentIndex() == 0;
}

// The two pages exclude each other. On the search page only the chosen customer counts and the
// method returns early, so criteria typed on the other page are ignored; on the second page
// clientePesquisa is left untouched.
FiltroSimples TfrmTele_Marketing_Pesquisa::filtro(bool semContato) const
{
    FiltroSimples f;
    f.semContato = semContato;
    f.filtrado = true;
    if (paginaPesquisa()) {
        const int r = grdClientes->currentRow();
        // currentRow is -1 when nothing is selected. The range check then gives customer 0 instead
        // of reading outside m_clientes.
        f.clientePesquisa = r >= 0 && r < m_clientes.size() ? inteiro(m_clientes[r], QStringLiteral("id_cliente")) : 0;
        return f;
    }
    // Seller and representative travel as names, segment and type as codes. The code is tested
    // first, so the text of an entry without a code above 0 does not become a name to filter by.
    f.vendedorNome = telefone::ui::codigoCombo(cbbVendedor) > 0 ? cbbVendedor->currentText() : QString();
    f.representanteNome = telefone::ui::codigoCombo(cbbRepresentante) > 0 ? cbbRepresentante->currentText() : QString();
    f.cidade = edtCidade->text();
    f.bairro = edtBairro->text();
    f.rua = edtRua->text();
    f.segmento = telefone::ui::codigoCombo(cbbSegmento);
    f.tipo = telefone::ui::codigoCombo(cbbTipo);
    f.tipoData = cbbTipoData->currentText();
    // Dates that do not parse are passed on as invalid QDate values.
    f.de = dataDe(edtDe);
    f.ate = dataDe(edtAte);
    return f;
}

// ---- the screen

TfrmTele_Marketing_simples::TfrmTele_Marketing_simples(ServicosTelemarketing s, QWidget* parent) : QDialog(parent), m_s(std::move(s))
{
    setObjectName(QStringLiteral("frmTele_Marketing_simples"));
    setWindowTitle(QStringLiteral("Tele Marketing Simples"));
    resize(1000, 720);
    auto* v = new QVBoxLayout(this);
    auto* tb = new QHBoxLayout;
    btnFiltro = telefone::ui::botao(QStringLiteral("Filtro"), this, tb);
    btnFiltro->setObjectName(QStringLiteral("btnFiltro"));
    btnLimpar = telefone::ui::botao(QStringLiteral("Limpar"), this, tb);
    btnLimpar->setObjectName(QStringLiteral("btnLimpar"));
    btnClientes = telefone::ui::botao(QStringLiteral("Clientes"), this, tb);
    btnClientes->setObjectName(QStringLiteral("btnClientes"));
    btnProduto = telefone::ui::botao(QStringLiteral("Produto"), this, tb);
    btnProduto->setObjectName(QStringLiteral("btnProduto"));
    btnPedidos = telefone::ui::botao(QStringLiteral("Pedidos"), this, tb);
    btnPedidos->setObjectName(QStringLiteral("btnPedidos"));
    btnAbc = telefone::ui::botao(QStringLiteral("ABC"), this, tb);
    btnAbc->setObjectName(QStringLiteral("btnAbc"));
    btnRelatorio = telefone::ui::botao(QStringLiteral("Relatório"), this, tb);
    btnRelatorio->setObjectName(QStringLiteral("btnRelatorio"));
    btnAjuda = telefone::ui::botao(QStringLiteral("Ajuda"), this, tb);
    btnAjuda->setObjectName(QStringLiteral("btnAjuda"));
    chkSemContato = new QCheckBox(QStringLiteral("Clientes sem contato"), this);
    chkSemContato->setObjectName(QStringLiteral("chkSemContato"));
    tb->addWidget(chkSemContato);
    tb->addStretch();
    lblCodigo = new QLabel(this);
    lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    lblNome = new QLabel(this);
    lblNome->setObjectName(QStringLiteral("lblNome"));
    // These two labels are in no layout and stay hidden; prepara still writes the user's seller
    // into them.
    lblCodigo->hide();
    lblNome->hide();
    v->addLayout(tb);
    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(QStringLiteral("pgcPrincipal"));
    grdLista = telefone::ui::novaGrade(kLista, pgcPrincipal);
    grdLista->setObjectName(QStringLiteral("grdLista"));
    pgcPrincipal->addTab(grdLista, QStringLiteral("Lista"));
    auto* det = new QWidget(pgcPrincipal);
    auto* dv = new QVBoxLayout(det);
    auto* f = new QHBoxLayout;
    edtNome = new QLineEdit(det);
    edtNome->setObjectName(QStringLiteral("edtNome"));
    edtFantasia = new QLineEdit(det);
    edtFantasia->setObjectName(QStringLiteral("edtFantasia"));
    edtTelefone = new QLineEdit(det);
    edtTelefone->setObjectName(QStringLiteral("edtTelefone"));
    edtLimiteTotal = new QLineEdit(det);
    edtLimiteTotal->setObjectName(QStringLiteral("edtLimiteTotal"));
    edtLimiteRestante = new QLineEdit(det);
    edtLimiteRestante->setObjectName(QStringLiteral("edtLimiteRestante"));
    // The captions are narrow UTF-8 literals, hence fromUtf8 in the loop. The loop also makes the
    // fields read-only: they show the current customer and are not a way to edit it.
    for (auto [r, e] : std::initializer_list<std::pair<const char*, QLineEdit*>> {{"Nome Da Empresa", edtNome},
                                                                                   {"Nome Fantasia", edtFantasia},
                                                                                   {"Telefone", edtTelefone},
                                                                                   {"Limite Total", edtLimiteTotal},
                                                                                   {"Limite Restante", edtLimiteRestante}}) {
        e->setReadOnly(true);
        f->addWidget(new QLabel(QString::fromUtf8(r), det));
        f->addWidget(e);
    }
    dv->addLayout(f);
    // atualizaDados repeats these five fields when it fills the grid. Both lists must keep the
    // same order, or values would land under the wrong titles.
    grdContatos = telefone::ui::novaGrade({{QStringLiteral("nome"), QStringLiteral("Nome"), {}}, {QStringLiteral("cargo"), QStringLiteral("Cargo"), {}},
                             {QStringLiteral("setor"), QStringLiteral("Setor"), {}}, {QStringLiteral("telefone"), QStringLiteral("Telefone"), {}},
                             {QStringLiteral("email"), QStringLiteral("Email"), {}}},
                            det);
    grdContatos->setObjectName(QStringLiteral("grdContatos"));
    dv->addWidget(grdContatos);
    auto* ped = new QTabWidget(det);
    grdPedidosItens = telefone::ui::novaGrade(kPedidosItens, ped);
    grdPedidosItens->setObjectName(QStringLiteral("grdPedidosItens"));
    ped->addTab(grdPedidosItens, QStringLiteral("Pedidos/Itens"));
    grdMaisVendidos = telefone::ui::novaGrade(kMaisVendidos, ped);
    grdMaisVendidos->setObjectName(QStringLiteral("grdMaisVendidos"));
    ped->addTab(grdMaisVendidos, QStringLiteral("Produtos Mais Vendidos"));
    dv->addWidget(ped);
    auto* hist = new QWidget(det);
    auto* hv = new QVBoxLayout(hist);
    grdHistorico = telefone::ui::novaGrade(kHistorico, hist);
    grdHistorico->setObjectName(QStringLiteral("grdHistorico"));
    hv->addWidget(grdHistorico);
    btnModificar = new QPushButton(QStringLiteral("Modificar"), hist);
    btnModificar->setObjectName(QStringLiteral("btnModificar"));
    hv->addWidget(btnModificar);
    dv->addWidget(hist);
    pgcPrincipal->addTab(det, QStringLiteral("Detalhes"));
    v->addWidget(pgcPrincipal, 1);
    auto* bb = new QHBoxLayout;
    btnFechar = telefone::ui::botao(QStringLiteral("Fechar"), this, bb);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnAtualizar = telefone::ui::botao(QStringLiteral("Atualizar"), this, bb);
    btnAtualizar->setObjectName(QStringLiteral("btnAtualizar"));
    btnHistorico = telefone::ui::botao(QStringLiteral("Histórico"), this, bb);
    btnHistorico->setObjectName(QStringLiteral("btnHistorico"));
    btnUltimo = telefone::ui::botao(QStringLiteral("Último"), this, bb);
    btnUltimo->setObjectName(QStringLiteral("btnUltimo"));
    btnProximo = telefone::ui::botao(QStringLiteral("Próximo"), this, bb);
    btnProximo->setObjectName(QStringLiteral("btnProximo"));
    btnAnterior = telefone::ui::botao(QStringLiteral("Anterior"), this, bb);
    btnAnterior->setObjectName(QStringLiteral("btnAnterior"));
    btnPrimeiro = telefone::ui::botao(QStringLiteral("Primeiro"), this, bb);
    btnPrimeiro->setObjectName(QStringLiteral("btnPrimeiro"));
    stbClientes = new QLabel(this);
    stbClientes->setObjectName(QStringLiteral("stbClientes"));
    bb->addStretch();
    bb->addWidget(stbClientes);
    v->addLayout(bb);
    for (auto [b, n] : std::initializer_list<std::pair<QPushButton*, const char*>> {
             {btnFiltro, "btnFiltro"}, {btnLimpar, "btnLimpar"}, {btnClientes, "btnClientes"}, {btnProduto, "btnProduto"},
             {btnPedidos, "btnPedidos"}, {btnAbc, "btnAbc"}, {btnRelatorio, "btnRelatorio"}, {btnAjuda, "btnAjuda"},
             {btnFechar, "btnFechar"}, {btnAtualizar, "btnAtualizar"}, {btnHistorico, "btnHistorico"}, {btnUltimo, "btnUltimo"},
             {btnProximo, "btnProximo"}, {btnAnterior, "btnAnterior"}, {btnPrimeiro, "btnPrimeiro"}})
        b->setObjectName(QLatin1String(n));
    auto* exportar = new QAction(QStringLiteral("Exportar"), grdLista);
    // With this policy a right click on the list shows the actions added to it, so no menu has to
    // be built.
    grdLista->setContextMenuPolicy(Qt::ActionsContextMenu);
    grdLista->addAction(exportar);
    connect(exportar, &QAction::triggered, this, &TfrmTele_Marketing_simples::exportar);
    connect(btnFiltro, &QPushButton::clicked, this, &TfrmTele_Marketing_simples::filtro);
    connect(btnLimpar, &QPushButton::clicked, this, &TfrmTele_Marketing_simples::limpar);
    // clicked reacts to the user but not to setChecked. prepara and limpar can therefore tick the
    // box and then load once themselves, without a second query from here.
    connect(chkSemContato, &QCheckBox::clicked, this, [this] { listaClientes(false); });
    connect(btnClientes, &QPushButton::clicked, this, [this] {
        // An unset callback makes the button do nothing; the alert is for a callback that is
        // present and returns false.
        if (m_s.cadastroCliente && !m_s.cadastroCliente(m_s.dm->idCliente(), this) && m_s.alerta)
            m_s.alerta(QStringLiteral("ALERTA"), QStringLiteral("Feche a tela pra acessar o cadastro"));
    });
    connect(btnProduto, &QPushButton::clicked, this, [this] {
        if (m_s.consultaProduto)
            (void)m_s.consultaProduto(this);
    });
    // The list is read again once the call returns, since orders entered meanwhile can change the
    // dates and panels shown here.
    connect(btnPedidos, &QPushButton::clicked, this, [this] {
        if (m_s.abreJanela)
            m_s.abreJanela(QStringLiteral("TfrmTela_Atendimento"), this);
        atualizar();
    });
    connect(btnAbc, &QPushButton::clicked, this, &TfrmTele_Marketing_simples::abc);
    connect(btnRelatorio, &QPushButton::clicked, this, &TfrmTele_Marketing_simples::relatorio);
    connect(btnModificar, &QPushButton::clicked, this, &TfrmTele_Marketing_simples::modificar);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnAtualizar, &QPushButton::clicked, this, &TfrmTele_Marketing_simples::atualizar);
    connect(btnHistorico, &QPushButton::clicked, this, &TfrmTele_Marketing_simples::historico);
    // The four buttons share navega: -2 and 2 mean the first and last row, -1 and 1 a single step.
    connect(btnPrimeiro, &QPushButton::clicked, this, [this] { navega(-2); });
    connect(btnAnterior, &QPushButton::clicked, this, [this] { navega(-1); });
    connect(btnProximo, &QPushButton::clicked, this, [this] { navega(1); });
    connect(btnUltimo, &QPushButton::clicked, this, [this] { navega(2); });
    // The grid row is used directly as the index of the loaded rows, so the grid and
    // qryConsultaClientes must stay in the same order. The buttons that act on a customer take it
    // from this position.
    connect(grdLista, &QTableWidget::cellClicked, this, [this](int r) {
        m_s.dm->atual = r;
        stbClientes->setText(QStringLiteral("Clientes: ") + QString::number(m_s.dm->qryConsultaClientes.size()));
    });
    connect(grdLista->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        const QString campo = kLista[col].campo;
        // These two columns are refused before any sorting, so the list and the current position
        // stay as they were.
        if (campo == u"total" || campo == u"dias") {
            m_s.avisa(QStringLiteral("Alerta"), QStringLiteral("Essa coluna não permite ordenação"));
            return;
        }
        auto& l = m_s.dm->qryConsultaClientes;
        // The loaded rows themselves are sorted, not just the grid, so row numbers still match and
        // the report and export follow the new order. The sort is stable: clicking Nome and then
        // Cidade leaves the names in order within each city.
        std::stable_sort(l.begin(), l.end(), [&](const Linha& a, const Linha& b) {
            return QVariant::compare(a.value(campo), b.value(campo)) == QPartialOrdering::Less;
        });
        // The old index would point at another customer after the sort, so the position goes to
        // the first row, or to -1 when there are none.
        m_s.dm->atual = l.isEmpty() ? -1 : 0;
        mostraLista();
    });
}

// The data is loaded on showing and not in the constructor, so a screen that is opened again
// starts from a fresh list and the default filter.
void TfrmTele_Marketing_simples::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    prepara();
    // The customer list is the work (Enter opens the one chosen), not the tool bar before it.
    grdLista->setFocus();
}

void TfrmTele_Marketing_simples::keyPressEvent(QKeyEvent* e)
{
    // The table holds pointers to members, not to buttons, so one static copy serves any instance
    // of the screen.
    static const QHash<int, QPushButton* TfrmTele_Marketing_simples::*> teclas {
        {Qt::Key_F2, &TfrmTele_Marketing_simples::btnFiltro},     {Qt::Key_F3, &TfrmTele_Marketing_simples::btnLimpar},
        {Qt::Key_F4, &TfrmTele_Marketing_simples::btnClientes},   {Qt::Key_F5, &TfrmTele_Marketing_simples::btnProduto},
        {Qt::Key_F6, &TfrmTele_Marketing_simples::btnPedidos},    {Qt::Key_F7, &TfrmTele_Marketing_simples::btnHistorico},
        {Qt::Key_F8, &TfrmTele_Marketing_simples::btnAtualizar},  {Qt::Key_F9, &TfrmTele_Marketing_simples::btnAbc}};
    // The key goes through click, so it takes the same path as the mouse and has no effect on a
    // disabled button.
    if (const auto i = teclas.find(e->key()); i != teclas.end()) {
        (this->*(*i))->click();
        return;
    }
    // Enter opens the detail page only while the list has the focus. Returning before
    // QDialog::keyPressEvent keeps the same key from also pressing the dialog's default button.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && grdLista->hasFocus()) {
        pgcPrincipal->setCurrentIndex(1);
        atualizaDados();
        return;
    }
    QDialog::keyPressEvent(e);
}

// The order counts: listaClientes needs m_vendedor to decide what the user may see and reads the
// check box for the filter, so both are set before it runs. Without an idUsuario callback the
// seller is looked up for user 0.
void TfrmTele_Marketing_simples::prepara()
{
    pgcPrincipal->setCurrentIndex(0);
    m_vendedor = vendedorDoUsuario(*m_s.conn, m_s.idUsuario ? m_s.idUsuario() : 0);
    lblCodigo->setText(m_vendedor.existe() ? QString::number(m_vendedor.codigo) : QString());
    lblNome->setText(m_vendedor.nome);
    chkSemContato->setChecked(true);
    listaClientes(false);
}

// With filtrado false the filter starts again from nothing except the check box; with true it is
// taken from the filter dialog. If that dialog was never created, the previous m_filtro stays in
// force. The result is kept in the member because atualizar repeats it.
void TfrmTele_Marketing_simples::listaClientes(bool filtrado)
{
    if (!filtrado) {
        m_filtro = FiltroSimples {};
        m_filtro.semContato = chkSemContato->isChecked();
    } else if (pesquisa) {
        m_filtro = pesquisa->filtro(chkSemContato->isChecked());
    }
    // The limit for marking customers is 30 days before the server's date: on 31/03/2024 it is
    // 01/03/2024. It is set before mostraLista, which colours the rows by it.
    m_corte = m_s.relogio.dataServidor().addDays(-30);
    ListaSimples r;
    // The qualified name is needed because this method hides the free function of the same name. r
    // is filled by reference and read on the next line, so trabalha must have run the function
    // before it returns.
    m_s.trabalha([&] { r = telemarketing::listaClientes(*m_s.conn, m_s.relogio, m_s.visao(m_vendedor), m_filtro); });
    // A query that brings no period leaves the earlier one in place for the report.
    if (r.periodo)
        m_periodo = *r.periodo;
    // The rows must be loaded before the next two calls, which read them and the current position
    // from the data module.
    m_s.dm->carrega(r.linhas);
    mostraLista();
    atualizaDados();
}

// The range check lets a caller pass any row number; one outside the list counts as not marked.
bool TfrmTele_Marketing_simples::semContato(int linha) const
{
    return linha >= 0 && linha < m_s.dm->qryConsultaClientes.size() && semContatoDesde(m_s.dm->qryConsultaClientes[linha], m_corte);
}

// Draws what is already in the data module without querying, so it can follow a load, a sort or
// another dialog's change. Colours are applied after the fill and need an item in each cell,
// because item returns null for a cell that has none.
void TfrmTele_Marketing_simples::mostraLista()
{
    telefone::ui::preencheGrade(grdLista, kLista, m_s.dm->qryConsultaClientes);
    // RGB(255, 99, 71): the customers without contact for 30 days.
    for (int r = 0; r < grdLista->rowCount(); ++r)
        if (semContato(r))
            for (int c = 0; c < grdLista->columnCount(); ++c)
                grdLista->item(r, c)->setBackground(QColor(255, 99, 71));
    // selectRow does not emit cellClicked, so restoring the selection does not run the click
    // handler. A position of -1 selects nothing.
    if (m_s.dm->atual >= 0)
        grdLista->selectRow(m_s.dm->atual);
    stbClientes->setText(QStringLiteral("Clientes: ") + QString::number(m_s.dm->qryConsultaClientes.size()));
}

// Each panel is filled or emptied in the same pass, so nothing of the previous customer remains
// when there is no current one. In that case c is null, the texts become empty and the grids get
// empty lists without a query; only the credit is still asked for, with the id the data module
// gives.
void TfrmTele_Marketing_simples::atualizaDados()
{
    const Linha* c = m_s.dm->corrente();
    const int id = m_s.dm->idCliente();
    edtNome->setText(c ? texto(*c, QStringLiteral("nome")) : QString());
    edtFantasia->setText(c ? texto(*c, QStringLiteral("fantasia_1")) : QString());
    edtTelefone->setText(c ? texto(*c, QStringLiteral("telefone1")) : QString());
    const CreditoAgenda cr = creditoCliente(*m_s.conn, id);
    edtLimiteTotal->setText(cr.textoTotal());
    edtLimiteRestante->setText(cr.textoRestante());
    // Only the field names are given here; the titles were set when the grid was made.
    telefone::ui::preencheGrade(grdContatos,
                  {{QStringLiteral("nome"), {}, {}}, {QStringLiteral("cargo"), {}, {}}, {QStringLiteral("setor"), {}, {}},
                   {QStringLiteral("telefone"), {}, {}}, {QStringLiteral("email"), {}, {}}},
                  c ? contatosCliente(*m_s.conn, id) : QList<Linha> {});
    telefone::ui::preencheGrade(grdPedidosItens, kPedidosItens, c ? itensPedidosDoCliente(*m_s.conn, id) : QList<Linha> {});
    // Kept in a member because modificar uses the selected history row as an index into it. It
    // must be replaced together with the grid.
    m_historico = c ? historicoCliente(*m_s.conn, id) : QList<Linha> {};
    telefone::ui::preencheGrade(grdHistorico, kHistorico, m_historico);
    telefone::ui::preencheGrade(grdMaisVendidos, kMaisVendidos, c ? maisVendidos(*m_s.conn, id) : QList<Linha> {});
}

void TfrmTele_Marketing_simples::filtro()
{
    const bool master = m_s.visao(m_vendedor).master;
    // Created at the first use and owned by the screen, then reused, so the master flag it
    // receives is the one found at that first use. prepara runs before each showing to reset its
    // fields.
    if (!pesquisa)
        pesquisa = new TfrmTele_Marketing_Pesquisa(m_s, master, this);
    pesquisa->prepara();
    if (m_s.mostra(*pesquisa) == QDialog::Accepted)
        listaClientes(true);
    // The search page is about a single customer, so the details open; the criteria page gives a
    // list, so the list opens.
    pgcPrincipal->setCurrentIndex(pesquisa->paginaPesquisa() ? 1 : 0);
}

// Goes back to the state of a first showing: the seller is looked up again, the box is ticked and
// the list is loaded without a filter. The box must be ticked before the load, which reads it.
void TfrmTele_Marketing_simples::limpar()
{
    m_vendedor = vendedorDoUsuario(*m_s.conn, m_s.idUsuario ? m_s.idUsuario() : 0);
    chkSemContato->setChecked(true);
    listaClientes(false);
    pgcPrincipal->setCurrentIndex(0);
}

void TfrmTele_Marketing_simples::historico()
{
    // The dialog takes its customer from the data module, so one must be current before it opens.
    if (!m_s.dm->corrente()) {
        m_s.avisa(QString(), QStringLiteral("Nenhum cliente encontrado"));
        return;
    }
    // A contact is stored under a seller's code; a user with no seller has none to give.
    if (!m_vendedor.existe()) {
        m_s.avisa(QStringLiteral("Alerta"), QStringLiteral("Nenhum vendedor lidago a este usuário"));
        return;
    }
    TfrmTele_Marketing_Novo d(m_s, m_vendedor.codigo, this);
    m_s.mostra(d);
    // The panels are read again whatever the user did in the dialog, as gravou is not consulted
    // here.
    atualizaDados();
}

// The checks run from the cheapest to the one that involves somebody: there must be a history, a
// customer and a row that may be changed before permission is asked, so nobody is asked to
// authorise a change that would be refused anyway.
void TfrmTele_Marketing_simples::modificar()
{
    if (m_historico.isEmpty()) {
        m_s.avisa(QString(), QStringLiteral("Sem histórico para modificar"));
        return;
    }
    if (!m_s.dm->corrente()) {
        m_s.avisa(QString(), QStringLiteral("Nenhum cliente encontrado"));
        return;
    }
    // Without a selected row currentRow is -1 and qMax turns it into 0, the first row. That index
    // exists because an empty history has already returned.
    const int r = qMax(0, grdHistorico->currentRow());
    if (texto(m_historico[r], QStringLiteral("tipo")) == u"VENDA") {
        m_s.avisa(QString(), QStringLiteral("Histórico de venda não pode ser alterado "));
        return;
    }
    // A missing permission callback counts as a refusal, so the dialog stays closed.
    if (!m_s.liberacao || !m_s.liberacao(QStringLiteral("master"))) {
        m_s.avisa(QStringLiteral("Alerta"), QStringLiteral("Somente master pode editar um histórico"));
        return;
    }
    TfrmTele_Marketing_Modifica_Historico d(m_s, m_vendedor.codigo, inteiro(m_historico[r], QStringLiteral("id_clientes_telemarketing")),
                                            this);
    m_s.mostra(d);
    // A full reload is needed because the edit dialog does not touch the loaded agenda rows.
    atualizar();
}

// Repeats the last query with m_filtro as it stands; the check box and the filter dialog are not
// read again. The customer's id is taken before carrega replaces the rows, since afterwards the
// old index may belong to somebody else, and posiciona then looks for that id.
void TfrmTele_Marketing_simples::atualizar()
{
    const int id = m_s.dm->idCliente();
    const auto r = telemarketing::listaClientes(*m_s.conn, m_s.relogio, m_s.visao(m_vendedor), m_filtro);
    m_s.dm->carrega(r.linhas);
    m_s.dm->posiciona(id);
    mostraLista();
    atualizaDados();
}

void TfrmTele_Marketing_simples::navega(int passo)
{
    // A reference, so the assignment below moves the position shared with the other dialogs.
    auto& a = m_s.dm->atual;
    const int n = static_cast<int>(m_s.dm->qryConsultaClientes.size());
    // With no rows the upper bound would be -1, below the lower one, which qBound does not allow.
    if (n == 0)
        return;
    // Steps stop at the ends and do not wrap. With 5 rows, position 4 and step 1 give 5, held at
    // 4; position 0 and step -1 stay at 0; step 2 goes straight to 4.
    a = passo == -2 ? 0 : passo == 2 ? n - 1 : qBound(0, a + passo, n - 1);
    grdLista->selectRow(a);
    atualizaDados();
}

// Prints the rows already loaded, in their present order, so a sort by header shows in the report
// too. The period is the last one a query returned, and the company name is empty when the table
// has no row. r lives only until this method returns.
void TfrmTele_Marketing_simples::relatorio()
{
    const auto e = consultaLinhas(*m_s.conn, QStringLiteral("select fantasia from empresa limit 1"));
    RelatorioTeleMarketing r(m_s.dm->qryConsultaClientes, m_periodo, e.isEmpty() ? QString() : texto(e[0], QStringLiteral("fantasia")));
    if (m_s.mostraReport)
        m_s.mostraReport(r.report(), this);
}

void TfrmTele_Marketing_simples::exportar()
{
    if (!m_s.exporta)
        return;
    platform::db::MemDataset d;
    // Each column becomes a text field of 250 characters, whatever its type, because the values
    // written below are already formatted. The fields have to be defined before createDataset, and
    // the dataset created before the first append.
    for (const auto& c : kLista)
        d.addField(c.campo, platform::db::FieldType::String, 250).setDisplayLabel(c.titulo);
    d.createDataset();
    for (const Linha& l : m_s.dm->qryConsultaClientes) {
        d.append();
        // The text comes from textoCelula with the column's own definition, so its mask applies to
        // the exported value.
        for (const auto& c : kLista)
            d.fieldByName(c.campo).setValue(telefone::ui::textoCelula(l, c));
        // Closes the row opened by append before the next one starts.
        d.post();
    }
    m_s.exporta(d);
}

// The dialog shares m_s and therefore the same data module. On acceptance the rows and position
// found there are only drawn, with no new agenda query, and the details of the current customer
// are opened; otherwise the screen stays as it was.
void TfrmTele_Marketing_simples::abc()
{
    TfrmTeleMarketingSilmpesABC_Cliente_por_Produto d(m_s, m_s.visao(m_vendedor), this);
    if (m_s.mostra(d) == QDialog::Accepted) {
        mostraLista();
        atualizaDados();
        pgcPrincipal->setCurrentIndex(1);
    }
}

} // namespace kiv::sales::telemarketing::ui
