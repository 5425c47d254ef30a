// The outgoing-invoice screen's controls and pages, and its instalments and transmission dialogs, apart from what
// the handlers do.
#include "invoicing/telas/ui/TfrmNF_Saida.h"

#include "invoicing/telas/ui/TfrmCad_Msg_Nota_Fiscal.h"



#include "fiscal/nfe/webservices/TZUDaNFe.h"
#include "invoicing/telas/AcoesNfSaida.h"
#include "invoicing/telas/RegrasNfSaida.h"
#include "invoicing/telas/ui/TfrmNF_Saida_Consulta.h"
#include "invoicing/transmissao/ui/TDMFaturamento.h"
#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbDateEdit.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DbMemo.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/TypedWindow.h"
#include "platform/ui/UnhandledError.h"
#include "platform/db/DbError.h"
#include "platform/db/Field.h"
#include "shell/Valores.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kiv::invoicing::telas::ui {

using platform::db::Params;
using platform::db::Query;
using platform::ui::DbGrid;

namespace {

// The position of an entry is what counts, not its text: the combo's handler passes the chosen
// index to codigoPresenca to get the code for indpres. "Não se aplica" is 0 and "Operação não
// presencial, outros" is 6, so inserting or reordering entries here changes what gets saved unless
// codigoPresenca changes with them.
const QStringList kPresencas {QStringLiteral("Não se aplica"), QStringLiteral("Operação presencial"),
                              QStringLiteral("Operação não presencial, pela Internet"),
                              QStringLiteral("Operação não presencial, Teleatendimento"),
                              QStringLiteral("NFC-e em operação com entrega a domicílio"),
                              QStringLiteral("Operação presencial, fora do estabelecimento"),
                              QStringLiteral("Operação não presencial, outros")};

// Turns pairs of field name and title into grid columns, in the order given. Field names are read
// as Latin-1 because they are plain ASCII column names, while titles go through UTF-8 because they
// carry accents, as in "Código".
QList<DbGrid::Column> colunas(std::initializer_list<std::pair<const char*, const char*>> lista)
{
    QList<DbGrid::Column> r;
    for (const auto& [campo, titulo] : lista)
        r.append(DbGrid::Column {QString::fromLatin1(campo), QString::fromUtf8(titulo), 0, true});
    return r;
}

// The button belongs to pai through Qt's parent link, so nobody deletes it by hand. The object
// name is set from nome and not from the text, since several buttons share a caption such as "..."
// or "Cancelar".
QPushButton* botao(QWidget* pai, const QString& texto, const char* nome)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    // In a dialog, Qt makes push buttons auto-default, so Enter in a field could click one of
    // them. The fields and grids here give Enter their own meaning, so that has to be off.
    b->setAutoDefault(false);
    // The small lookup buttons sit beside a field in the same cell; the cap of 32 pixels leaves
    // the width to the field.
    if (texto == QLatin1String("..."))
        b->setMaximumWidth(32);
    return b;
}

} // namespace

// The queries get only their SQL here and are not opened; whoever opens them must bind the
// parameters each text names. The order of the body matters: the data source comes before the
// pages that bind to it, and the pages come before the connections, because several of the buttons
// and grids wired at the end are created by montaPaginas. The services in s are moved into m_s, so
// the body must read m_s and not s.
TfrmNF_Saida::TfrmNF_Saida(platform::db::Connection& conn, ServicosNfSaida s, QWidget* parent)
    : BaseWindow(parent), qryItens(conn), qryModalidades(conn), qryDevolucao(conn), qryReferenciadas(conn),
      qryPedidos(conn), qryLista(conn), qryCondicao(conn), qryModalidade(conn), qryTransportadoras(conn), qryCfop(conn),
      qryMensagens(conn), m_conn(conn), m_s(std::move(s))
{
    setObjectName(QStringLiteral("frmNF_Saida"));
    setWindowTitle(QStringLiteral("NF Saida"));
    setKeyPreview(true);
    resize(1000, 700);
    // Every bound field of the header and values pages takes this pointer while it is being built,
    // so it must exist before montaPaginas runs. The dataset belongs to the data module in m_s.dm,
    // so the screen shows the same current record that the module's other users see.
    dsNF_Saida = new platform::ui::DataSource(this);
    dsNF_Saida->setDataset(&m_s.dm->qryNF_Saida);

    // The left joins keep an item in the grid even when its product or brand row is missing; the
    // joined columns are then null. Descriptions are cut to 40 characters for the grid.
    qryItens.setSql(QStringLiteral("select i.*, p.codigo_produto, substr(p.descricao, 1, 40) as descricao_produto,"
                                   " m.marca as marca_produto from nf_saida_itens as i"
                                   " left join produtos as p on p.id_produto = i.id_produto"
                                   " left join marca as m on m.codigo = i.id_marca"
                                   " where i.id_nf_saida= :id order by i.id_nf_saida_itens"));
    // The select mixes three tables, so the one whose rows are edited has to be named; the joined
    // product and brand columns are for display only.
    qryItens.setUpdateTable(QStringLiteral("nf_saida_itens"));
    // The parameter here is :id_nf_saida, while the items, returns and orders queries call theirs
    // :id. The name must match when the query is opened.
    qryModalidades.setSql(QStringLiteral("select nfm.*, m.descricao from nf_saida_modalidades as nfm"
                                         " left join modalidadepag as m on nfm.id_modalidade=m.codigo"
                                         " where id_nf_saida= :id_nf_saida"));
    qryModalidades.setUpdateTable(QStringLiteral("nf_saida_modalidades"));
    // The return row has no description of its own: it is reached through the invoice item and
    // then that item's product. Both joins are left joins, so a return whose item is gone is still
    // listed.
    qryDevolucao.setSql(QStringLiteral("select d.*, p.descricao from nf_saida_devolucao as d"
                                       " left join nf_saida_itens as i on i.id_nf_saida_itens = d.id_nf_saida_itens"
                                       " left join produtos as p on p.id_produto = i.id_produto where d.id_nf_saida= :id"
                                       " order by d.id_nf_saida_devolucao"));
    qryReferenciadas.setSql(QStringLiteral("select * from nf_saida_referenciadas where id_nf_saida= :id_nf_saida"
                                           " order by id_nf_saida_referenciada"));
    // Returned value is summed per order in a subselect, so an order with several returns still
    // gives one row: returns of 30 and 20 show as 50, and coalesce turns no returns at all into 0
    // instead of null. The rows start from the link table, so a linked order that no longer exists
    // still appears, with empty order columns, and can be removed.
    qryPedidos.setSql(QStringLiteral(
        "select np.num_pedido, p.data_pedido, p.tipo_venda, p.situacao, p.valor_frete, p.total_bruto, p.desconto_produtos,"
        " p.desconto, (select coalesce(sum(d.total), 0) from pedido_devolucao d where d.num_pedido = np.num_pedido)"
        " as total_devolvido, p.total_liquido, p.origem from nf_saida_pedidos np"
        " left join pedidos p on p.num_pedido = np.num_pedido where np.id_nf_saida = :id order by np.id_nf_saida_pedidos"));
    // Status and number come from the latest transmission, the one with the highest id: with
    // transmissions 5 and 9, row 9 is used, and both are null if there was none. The last column
    // depends on num_pedido_devolucao: when filled, it is taken as a garantias id and leads to the
    // supplier; when null, num_pedido leads to the order's client. The invoice model is a
    // parameter, so one list never mixes models.
    qryLista.setSql(QStringLiteral(
        "select *, (select status from nf_saida_envios as ne where ne.id_nf_saida = nf.id_nf_saida order by"
        " ne.id_nf_saida_envio desc limit 1) as status, (select nnf from nf_saida_envios as ne where ne.id_nf_saida ="
        " nf.id_nf_saida order by ne.id_nf_saida_envio desc limit 1) as nnf_envio,"
        " substr(case when nf.num_pedido_devolucao is not null then (select f.razao_social from garantias as g"
        " left join fornecedores as f on f.codigo=g.id_fornecedor where g.id_garantia=nf.num_pedido_devolucao)"
        " else (select c.nome from pedidos as p left join clientes as c on c.id_cliente=p.codigo_cliente"
        " where p.num_pedido=nf.num_pedido) end, 1, 50) as cliente_fornecedor"
        " from nf_saida as nf where nf.modelo= :modelo order by nf.id_nf_saida asc"));
    // The list is for finding an invoice; several of its columns are computed and have no table
    // column to write to.
    qryLista.setReadOnly(true);
    // Payment conditions and modalities are filtered by :ativo, so that parameter must be bound
    // before either list opens. The carriers, CFOP and message lists below take no parameter.
    qryCondicao.setSql(QStringLiteral("select * from condicaopag where ativo= :ativo order by descricao"));
    qryModalidade.setSql(QStringLiteral("select * from modalidadepag where ativo= :ativo order by descricao"));
    qryTransportadoras.setSql(QStringLiteral("select * from transportadoras order by razao_social"));
    qryCfop.setSql(QStringLiteral("select * from movimentoestoque order by codigo"));
    qryMensagens.setSql(QStringLiteral("select * from msg_nota_fiscal order by nome"));

    auto* v = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    btnFiltro = botao(this, QStringLiteral("Filtro"), "btnFiltro");
    btnFiltro->setToolTip(QStringLiteral("Filtro (F9)"));
    btnNFe = botao(this, QStringLiteral("NF-e"), "btnNFe");
    btn2Via = botao(this, QStringLiteral("2° Via"), "btn2Via");
    btnDownload = botao(this, QStringLiteral("Download"), "btnDownload");
    btnImprimir = botao(this, QStringLiteral("Imprimir"), "btnImprimir");
    // The screen has two buttons captioned "Cancelar": this one runs btnCancelarNFClick, while
    // btnCancelar in the bottom row runs btnCancelarClick. Only the object names tell them apart
    // in a search of the children.
    btnCancelarNF = botao(this, QStringLiteral("Cancelar"), "btnCancelarNF");
    btnCartaC = botao(this, QStringLiteral("Carta C."), "btnCartaC");
    btnEnviar = botao(this, QStringLiteral("Enviar"), "btnEnviar");
    btnIncNum = botao(this, QStringLiteral("Inc. Num."), "btnIncNum");
    btnInuNum = botao(this, QStringLiteral("Inu. Num."), "btnInuNum");
    btnDevRess = botao(this, QStringLiteral("Dev/ Ress"), "btnDevRess");
    btnEtiqueta = botao(this, QStringLiteral("Etiqueta"), "btnEtiqueta");
    btnAjudaBarra = botao(this, QStringLiteral("Ajuda"), "btnAjudaBarra");
    // The tools in two rows, so the window fits a 1024-pixel screen.
    auto* barra2 = new QHBoxLayout;
    for (QPushButton* b : {btnFiltro, btnNFe, btn2Via, btnDownload, btnImprimir, btnCancelarNF, btnCartaC})
        barra->addWidget(b);
    for (QPushButton* b : {btnEnviar, btnIncNum, btnInuNum, btnDevRess, btnEtiqueta, btnAjudaBarra})
        barra2->addWidget(b);
    // The stretch at the end of each row keeps the buttons packed to the left at their own width
    // when the window grows.
    barra->addStretch();
    barra2->addStretch();
    v->addLayout(barra);
    v->addLayout(barra2);

    // The outer tabs: index 0 is the record and index 1 the list. The handler at the end of the
    // constructor tests for index 0, so a page added before "Cadastro" would break it.
    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(QStringLiteral("pgcPrincipal"));
    auto* cadastro = new QWidget(pgcPrincipal);
    auto* vc = new QVBoxLayout(cadastro);
    // A second tab widget inside the first page holds the parts of one invoice; montaPaginas fills
    // it and needs it to exist already.
    pgcCadastro = new QTabWidget(cadastro);
    pgcCadastro->setObjectName(QStringLiteral("pgcCadastro"));
    vc->addWidget(pgcCadastro);
    pgcPrincipal->addTab(cadastro, QStringLiteral("Cadastro"));
    auto* grade = new QWidget(pgcPrincipal);
    auto* vg = new QVBoxLayout(grade);
    grdLista = new DbGrid(grade);
    grdLista->setObjectName(QStringLiteral("grdLista"));
    // The data source is a child of the window, not of the page, and is held by a local only: the
    // grid is its one user here.
    auto* dsLista = new platform::ui::DataSource(this);
    dsLista->setDataset(&qryLista);
    grdLista->setDataSource(dsLista);
    // The number column uses nnf_envio, the alias of the subselect in qryLista, so it shows the
    // number of the latest transmission. Renaming an alias in that SQL means renaming it here.
    grdLista->setColumns(colunas({{"id_nf_saida", "Código"}, {"demi", "Data Emissão"}, {"num_pedido", "Pedido"},
                                  {"num_pedido_devolucao", "Devolução"}, {"cliente_fornecedor", "Cliente/Fornecedor"},
                                  {"nnf_envio", "NNF"}, {"status", "Status"}, {"vnf", "Total NF"}}));
    vg->addWidget(grdLista);
    pgcPrincipal->addTab(grade, QStringLiteral("Grade"));
    // The stretch factor of 1 gives the tabs all the spare height; the button rows above and below
    // keep theirs.
    v->addWidget(pgcPrincipal, 1);

    // Must run before the connections below, which use members it creates, such as
    // btnDeletarEnvio, btnPesquisaReferenciada and grdEnvios.
    montaPaginas();

    auto* baixo = new QHBoxLayout;
    btnNovo = botao(this, QStringLiteral("Novo"), "btnNovo");
    btnGravar = botao(this, QStringLiteral("Gravar"), "btnGravar");
    btnModificar = botao(this, QStringLiteral("Modificar"), "btnModificar");
    btnExcluir = botao(this, QStringLiteral("Excluir"), "btnExcluir");
    btnCancelar = botao(this, QStringLiteral("Cancelar"), "btnCancelar");
    btnPrimeiro = botao(this, QStringLiteral("Primeiro"), "btnPrimeiro");
    btnAnterior = botao(this, QStringLiteral("Anterior"), "btnAnterior");
    btnProximo = botao(this, QStringLiteral("Próximo"), "btnProximo");
    btnUltimo = botao(this, QStringLiteral("Último"), "btnUltimo");
    btnAjuda = botao(this, QStringLiteral("Ajuda"), "btnAjuda");
    btnFechar = botao(this, QStringLiteral("Fechar"), "btnFechar");
    for (QPushButton* b : {btnNovo, btnGravar, btnModificar, btnExcluir, btnCancelar, btnPrimeiro, btnAnterior, btnProximo,
                           btnUltimo, btnAjuda, btnFechar})
        baixo->addWidget(b);
    v->addLayout(baixo);

    // Wires a click to a member function through guarded, so an exception from a handler is dealt
    // with there and does not escape into Qt's event loop. The member pointer is captured by value
    // because liga's own parameter is gone by the time of the click. With this as context, Qt
    // drops the connection when the window dies.
    const auto liga = [this](QPushButton* b, void (TfrmNF_Saida::*f)()) {
        connect(b, &QPushButton::clicked, this, [this, f] { platform::ui::guarded(this, [this, f] { (this->*f)(); }); });
    };
    liga(btnNovo, &TfrmNF_Saida::btnNovoClick);
    // Connected only after the pages exist: QTabWidget emits currentChanged when its first tab is
    // added, and the handler would otherwise run halfway through construction.
    connect(pgcCadastro, &QTabWidget::currentChanged, this,
            [this] { platform::ui::guarded(this, [this] { pgcCadastroChange(); }); });
    liga(btnGravar, &TfrmNF_Saida::btnGravarClick);
    liga(btnModificar, &TfrmNF_Saida::btnModificarClick);
    liga(btnExcluir, &TfrmNF_Saida::btnExcluirClick);
    liga(btnCancelar, &TfrmNF_Saida::btnCancelarClick);
    liga(btnPrimeiro, &TfrmNF_Saida::btnPrimeiroClick);
    liga(btnAnterior, &TfrmNF_Saida::btnAnteriorClick);
    liga(btnProximo, &TfrmNF_Saida::btnProximoClick);
    liga(btnUltimo, &TfrmNF_Saida::btnUltimoClick);
    // Closing needs no handler of its own here, so the click goes straight to the dialog's reject
    // slot instead of through liga.
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    liga(btnFiltro, &TfrmNF_Saida::btnFiltroClick);
    liga(btnNFe, &TfrmNF_Saida::btnNFeClick);
    liga(btn2Via, &TfrmNF_Saida::btn2ViaClick);
    liga(btnDownload, &TfrmNF_Saida::btnDownloadClick);
    liga(btnImprimir, &TfrmNF_Saida::btnImprimirClick);
    liga(btnCancelarNF, &TfrmNF_Saida::btnCancelarNFClick);
    liga(btnCartaC, &TfrmNF_Saida::btnCartaCClick);
    liga(btnEnviar, &TfrmNF_Saida::btnEnviarClick);
    liga(btnIncNum, &TfrmNF_Saida::btnIncNumClick);
    liga(btnInuNum, &TfrmNF_Saida::btnInuNumClick);
    liga(btnDevRess, &TfrmNF_Saida::btnDevRessClick);
    liga(btnEtiqueta, &TfrmNF_Saida::btnEtiquetaClick);
    // From here on the buttons are those made by the page builders and not in this constructor.
    liga(btnDeletarEnvio, &TfrmNF_Saida::btnDeletarEnvioClick);
    liga(btnPesquisaPedido, &TfrmNF_Saida::btnPesquisaPedidoClick);
    liga(btnAdicionarPedido, &TfrmNF_Saida::btnAdicionarPedidoClick);
    liga(btnPesquisaAgrupar, &TfrmNF_Saida::btnPesquisaAgruparClick);
    liga(btnDeletarPedido, &TfrmNF_Saida::btnDeletarPedidoClick);
    liga(btnPesquisaReferenciada, &TfrmNF_Saida::btnPesquisaReferenciadaClick);
    // The grids take callbacks as plain assignable members, not signals, so there is one handler
    // at a time: a second assignment replaces the first instead of adding to it.
    grdEnvios->onDblClick = [this] { grdEnviosDblClick(); };
    grdLista->onDblClick = [this] { grdListaSelect(); };
    // Enter on a row does the same as a double click. Both key codes are needed, since Qt reports
    // the main key as Key_Return and the keypad's as Key_Enter. Returning false leaves other keys,
    // such as the arrows, to the grid.
    grdLista->onKeyDown = [this](QKeyEvent& e) {
        if (e.key() != Qt::Key_Return && e.key() != Qt::Key_Enter)
            return false;
        grdListaSelect();
        return true;
    };
    // Coming back from the list to the record refreshes the items. The visibility test skips page
    // changes made by code while the window is not on screen.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 0 && isVisible())
            platform::ui::guarded(this, [this] { atualiza_itens(); });
    });
}

TfrmNF_Saida::~TfrmNF_Saida() = default;

// The order of the addTab calls fixes the page numbers: NF Saída 0, Valores 1, Itens 2, Faturas 3,
// Modalidades 4, Devoluções 5, Referenciadas 6. Any code that selects or tests a page by number
// depends on it, so a new page is least disruptive at the end. Buttons held in members are wired
// by the constructor; those held in locals are wired here.
void TfrmNF_Saida::montaPaginas()
{
    auto* nf = new QWidget(pgcCadastro);
    montaCabecalho(nf);
    pgcCadastro->addTab(nf, QStringLiteral("NF Saída"));
    auto* valores = new QWidget(pgcCadastro);
    montaValores(valores);
    pgcCadastro->addTab(valores, QStringLiteral("Valores"));

    auto* itens = new QWidget(pgcCadastro);
    auto* vi = new QVBoxLayout(itens);
    grdItens = new DbGrid(itens);
    grdItens->setObjectName(QStringLiteral("grdItens"));
    auto* dsItens = new platform::ui::DataSource(this);
    dsItens->setDataset(&qryItens);
    grdItens->setDataSource(dsItens);
    // These three columns come from the joined product and brand tables; the ones added below come
    // from the item row itself.
    QList<DbGrid::Column> cols = colunas({{"codigo_produto", "Código"}, {"descricao_produto", "Descrição"},
                                          {"marca_produto", "Marca"}});
    // The prefix of a field tells its tax group: i_ for IPI, p_ for PIS, c_ for Cofins and ref_
    // for IBS/CBS, while the ICMS fields have none. The names must match the columns of
    // nf_saida_itens, which the query brings in with i.*.
    cols += colunas({{"ncm", "NCM"}, {"cfop", "CFOP"}, {"vuncom", "Vl. Unitário"}, {"qcom", "Qtde"}, {"vprod", "Vl. Produtos"},
                     {"vuntrib", "Vl. Unit. Trib."}, {"vfrete", "Frete"}, {"vseg", "Seguro"}, {"voutro", "Outros"},
                     {"vdesc", "Desconto"}, {"orig", "Origem"}, {"cst", "CST"}, {"vbc", "BC ICMS"}, {"picms", "% ICMS"},
                     {"vicms", "ICMS"}, {"picmsst", "% ICMS ST"}, {"vicmsst", "ICMS ST"}, {"i_cst", "CST IPI"},
                     {"i_vbc", "BC IPI"}, {"i_pipi", "% IPI"}, {"i_vipi", "IPI"}, {"p_cst", "CST PIS"}, {"p_vbc", "BC PIS"},
                     {"p_ppis", "% PIS"}, {"p_vpis", "PIS"}, {"c_cst", "CST Cofins"}, {"c_vbc", "BC Cofins"},
                     {"c_pcofins", "% Cofins"}, {"c_vcofins", "Cofins"}, {"vcredicmss", "Crédito ICMS SN"}, {"cest", "CEST"},
                     {"vipidevol", "IPI Devolvido"}, {"pdevol", "% Devolução"}, {"vbcefet", "BC Efetiva"},
                     {"picmsefet", "% ICMS Efetivo"}, {"vicmsefet", "ICMS Efetivo"}, {"vbcstret", "BC ST Retido"},
                     {"pst", "% ST"}, {"vicmsstret", "ICMS ST Retido"}, {"predbc", "% Red. BC"}, {"vicmsop", "ICMS da Operação"},
                     {"pdif", "% Diferimento"}, {"vicmsdif", "ICMS Diferido"}, {"ref_cst", "CST IBS/CBS"},
                     {"ref_cclasstrib", "cClassTrib"}, {"ref_vbc", "BC IBS/CBS"}});
    grdItens->setColumns(cols);
    vi->addWidget(grdItens);
    // Kept in a local, so after this function the button can be reached only by its object name.
    // Its click is therefore connected here and not with liga in the constructor.
    auto* gerar = botao(itens, QStringLiteral("Gerar"), "btnGerar");
    gerar->setToolTip(QStringLiteral("Faz os itens e os valores da nota a partir dos seus pedidos"));
    connect(gerar, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [this] { btnGerarClick(); }); });
    vi->addWidget(gerar, 0, Qt::AlignLeft);
    pgcCadastro->addTab(itens, QStringLiteral("Itens"));

    auto* faturas = new QWidget(pgcCadastro);
    auto* vf = new QVBoxLayout(faturas);
    grdFaturas = new DbGrid(faturas);
    grdFaturas->setObjectName(QStringLiteral("grdFaturas"));
    auto* dsFaturas = new platform::ui::DataSource(this);
    // The instalments come from the data module's own query, not from one of this window's, so the
    // grid follows whatever the module has open. The transmissions grid on the header page works
    // the same way.
    dsFaturas->setDataset(&m_s.dm->qryNF_Saida_Faturas);
    grdFaturas->setDataSource(dsFaturas);
    grdFaturas->setColumns(colunas({{"ndup", "Num Duplicata"}, {"dvenc", "D. Vencimento"}, {"vdup", "Valor"}}));
    vf->addWidget(grdFaturas);
    pgcCadastro->addTab(faturas, QStringLiteral("Faturas"));

    auto* modalidades = new QWidget(pgcCadastro);
    auto* vm = new QVBoxLayout(modalidades);
    grdModalidades = new DbGrid(modalidades);
    grdModalidades->setObjectName(QStringLiteral("grdModalidades"));
    auto* dsMod = new platform::ui::DataSource(this);
    dsMod->setDataset(&qryModalidades);
    grdModalidades->setDataSource(dsMod);
    // The description is the joined modalidadepag column; only the value is the invoice's own.
    grdModalidades->setColumns(colunas({{"descricao", "Modalidade"}, {"valor", "Valor"}}));
    vm->addWidget(grdModalidades);
    pgcCadastro->addTab(modalidades, QStringLiteral("Modalidades"));

    auto* devolucoes = new QWidget(pgcCadastro);
    auto* vd = new QVBoxLayout(devolucoes);
    auto* ld = new QHBoxLayout;
    ld->addWidget(new QLabel(QStringLiteral("Chave da NF"), devolucoes));
    edtChave_Devolucao = new QLineEdit(devolucoes);
    edtChave_Devolucao->setObjectName(QStringLiteral("edtChave_Devolucao"));
    // An NF-e access key has 44 digits, so the limit fits a bare key and cuts off one pasted with
    // spaces between its groups.
    edtChave_Devolucao->setMaxLength(44);
    ld->addWidget(edtChave_Devolucao, 1);
    ld->addWidget(new QLabel(QStringLiteral("Percentual"), devolucoes));
    edtPercentual = new QLineEdit(devolucoes);
    edtPercentual->setObjectName(QStringLiteral("edtPercentual"));
    // The limit counts characters, the decimal separator included: 12,345678 just fits.
    edtPercentual->setMaxLength(9);
    ld->addWidget(edtPercentual);
    auto* addDev = botao(devolucoes, QStringLiteral("Adicionar"), "btnAdicionarDevolucao");
    ld->addWidget(addDev);
    auto* delDev = botao(devolucoes, QStringLiteral("Deletar Chave da NF"), "btnDeletarDevolucao");
    ld->addWidget(delDev);
    vd->addLayout(ld);
    grdDevolucao = new DbGrid(devolucoes);
    grdDevolucao->setObjectName(QStringLiteral("grdDevolucao"));
    auto* dsDev = new platform::ui::DataSource(this);
    dsDev->setDataset(&qryDevolucao);
    grdDevolucao->setDataSource(dsDev);
    // The query also brings the product description, which the grid leaves out; a column for it
    // would need only a new pair here.
    grdDevolucao->setColumns(colunas({{"chave", "Chave"}, {"percentual", "Percentual"}}));
    vd->addWidget(grdDevolucao);
    pgcCadastro->addTab(devolucoes, QStringLiteral("Devoluções"));
    connect(addDev, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [this] { btnAdicionarDevolucaoClick(); }); });
    connect(delDev, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [this] { btnDeletarDevolucaoClick(); }); });

    auto* referenciadas = new QWidget(pgcCadastro);
    auto* vr = new QVBoxLayout(referenciadas);
    auto* lr = new QHBoxLayout;
    lr->addWidget(new QLabel(QStringLiteral("Número da NF"), referenciadas));
    edtReferenciada = new QLineEdit(referenciadas);
    edtReferenciada->setObjectName(QStringLiteral("edtReferenciada"));
    // A whole access key has to fit: the chooser puts one here.
    edtReferenciada->setMaxLength(44);
    lr->addWidget(edtReferenciada, 1);
    // This button is a member because the constructor wires it later; the add and delete buttons
    // beside it are locals and are connected at the end of this function.
    btnPesquisaReferenciada = botao(referenciadas, QStringLiteral("..."), "btnPesquisaReferenciada");
    lr->addWidget(btnPesquisaReferenciada);
    auto* addRef = botao(referenciadas, QStringLiteral("Adicionar"), "btnAdicionarReferenciada");
    lr->addWidget(addRef);
    auto* delRef = botao(referenciadas, QStringLiteral("Deletar Nota Referenciada"), "btnDeletarReferenciada");
    lr->addWidget(delRef);
    vr->addLayout(lr);
    grdReferenciadas = new DbGrid(referenciadas);
    grdReferenciadas->setObjectName(QStringLiteral("grdReferenciadas"));
    auto* dsRef = new platform::ui::DataSource(this);
    dsRef->setDataset(&qryReferenciadas);
    grdReferenciadas->setDataSource(dsRef);
    grdReferenciadas->setColumns(colunas({{"chave", "Chave"}}));
    vr->addWidget(grdReferenciadas);
    pgcCadastro->addTab(referenciadas, QStringLiteral("Referenciadas"));
    connect(addRef, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [this] { btnAdicionarReferenciadaClick(); }); });
    connect(delRef, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [this] { btnDeletarReferenciadaClick(); }); });
}

// Lays out the header as a flow of fields: small lambdas create each bound control, and poe puts
// it in the next free place, so the order of the calls is the order on the screen. To move a
// field, move its poe call. The handlers are connected at the end, once all the controls they use
// exist.
void TfrmNF_Saida::montaCabecalho(QWidget* pagina)
{
    using namespace platform::ui;
    auto* g = new QGridLayout(pagina);
    // The place of the next field, counted in fields and not in grid columns. poe advances both by
    // reference, and the code after the last field still reads linha.
    int linha = 0;
    int coluna = 0;
    // Puts a caption and its control in the next free place and moves on. Each field takes two
    // grid columns, so the fourth single field lands at linha 1, coluna 0. It returns the
    // caption's label so that a caller may keep it and change the text later.
    const auto poe = [&](const QString& rotulo, QWidget* w, int largura = 1) {
        auto* l = new QLabel(rotulo, pagina);
        // Three fields a line fit a 1024-pixel screen: long captions wrap, lists are not as wide as their longest entry.
        l->setWordWrap(true);
        // The control may be a combo or a plain widget holding a combo and a button. findChildren
        // looks only inside the widget, never at the widget itself, hence the separate cast. A
        // combo has to be inside its wrapper before poe is called, or it is missed.
        QList<QComboBox*> listas = w->findChildren<QComboBox*>();
        if (auto* c = qobject_cast<QComboBox*>(w))
            listas << c;
        for (QComboBox* c : listas) {
            // With this policy the width hint comes from the six-character minimum below and not
            // from the longest entry, so a long carrier name cannot widen the whole grid column.
            c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            c->setMinimumContentsLength(6);
        }
        g->addWidget(l, linha, coluna * 2);
        // A field of width n covers n pairs of columns less the one its caption uses: width 1
        // spans one column, and width 3 spans five, columns 1 to 5.
        g->addWidget(w, linha, coluna * 2 + 1, 1, largura * 2 - 1);
        coluna += largura;
        // Uses >= and not ==, so a wide field that passes the third place also starts a new line.
        if (coluna >= 3) {
            coluna = 0;
            ++linha;
        }
        return l;
    };
    // The control starts as a child of the page. When it is then added to a wrapper's layout, Qt
    // moves it under that wrapper, so the same lambda serves plain and wrapped fields.
    const auto edit = [&](const char* campo, const char* nome) {
        auto* e = new DbEdit(pagina);
        e->setObjectName(QString::fromLatin1(nome));
        e->setDataSource(dsNF_Saida);
        e->setDataField(QString::fromLatin1(campo));
        return e;
    };
    const auto combo = [&](const char* campo, const char* nome, const QStringList& itens) {
        auto* c = new DbComboBox(pagina);
        c->setObjectName(QString::fromLatin1(nome));
        c->addItems(itens);
        c->setDataSource(dsNF_Saida);
        c->setDataField(QString::fromLatin1(campo));
        return c;
    };
    const auto data = [&](const char* campo, const char* nome) {
        auto* d = new DbDateEdit(pagina);
        d->setObjectName(QString::fromLatin1(nome));
        d->setDataSource(dsNF_Saida);
        d->setDataField(QString::fromLatin1(campo));
        return d;
    };
    // Two data sources meet here: ds supplies the choices, and dsNF_Saida holds the value. For the
    // carrier, the invoice's id_transportadora is matched with codigo in the list, and
    // razao_social is what the user sees. Each call makes its own list source, parented to the
    // window.
    const auto lookup = [&](const char* campo, const char* nome, Query& lista, const char* chave, const char* mostra) {
        auto* ds = new DataSource(this);
        ds->setDataset(&lista);
        auto* c = new DbLookupComboBox(pagina);
        c->setObjectName(QString::fromLatin1(nome));
        c->setListSource(ds);
        c->setKeyField(QString::fromLatin1(chave));
        c->setListField(QString::fromLatin1(mostra));
        c->setDataSource(dsNF_Saida);
        c->setDataField(QString::fromLatin1(campo));
        return c;
    };

    cbbTipo_Faturamento = combo("tipo_faturamento", "cbbTipo_Faturamento", {QStringLiteral("CLIENTE"), QStringLiteral("FORNECEDOR")});
    poe(QStringLiteral("Tipo de Faturamento"), cbbTipo_Faturamento);
    // No entries are given here, unlike the other fixed lists, so the combo is empty until they
    // are added.
    cbbFinalidade = combo("finnfe", "cbbFinalidade", {});
    poe(QStringLiteral("Finalidade"), cbbFinalidade);
    // poe takes one widget per field, so an edit with its lookup button is wrapped in a plain
    // widget. The zero margins keep it in line with the unwrapped fields; the other wrappers below
    // follow the same pattern.
    auto* pedido = new QWidget(pagina);
    auto* hp = new QHBoxLayout(pedido);
    hp->setContentsMargins(0, 0, 0, 0);
    edtPedido = edit("num_pedido", "edtPedido");
    // Nine digits at most, 999999999, still fit in a 32-bit integer.
    edtPedido->setMaxLength(9);
    hp->addWidget(edtPedido, 1);
    btnPesquisaPedido = botao(pedido, QStringLiteral("..."), "btnPesquisaPedido");
    hp->addWidget(btnPesquisaPedido);
    // The captions of this field and of the client's are kept in members, unlike the rest, so they
    // can be reworded after the page is built.
    lblPedido = poe(QStringLiteral("Pedido"), pedido);
    auto* cliente = new QWidget(pagina);
    auto* hc = new QHBoxLayout(cliente);
    hc->setContentsMargins(0, 0, 0, 0);
    // Not bound to the dataset: the invoice reaches its client or supplier through the order or
    // the garantias row, so the name has to be put here by code. That is also why it is read-only.
    edtCliente = new QLineEdit(cliente);
    edtCliente->setObjectName(QStringLiteral("edtCliente"));
    edtCliente->setReadOnly(true);
    hc->addWidget(edtCliente, 1);
    auto* btnCadCliente = botao(cliente, QStringLiteral("..."), "btnCadCliente");
    hc->addWidget(btnCadCliente);
    lblCliente_Titulo = poe(QStringLiteral("Cliente"), cliente);
    edtDemi = data("demi", "edtDemi");
    poe(QStringLiteral("Data Emissão"), edtDemi);
    edtDSaiEnt = data("dsaient", "edtDSaiEnt");
    poe(QStringLiteral("Data Saída"), edtDSaiEnt);
    edtData_Duplicata = data("data_duplicata", "edtData_Duplicata");
    poe(QStringLiteral("Data base para duplicatas"), edtData_Duplicata);
    auto* cfop = new QWidget(pagina);
    auto* hf = new QHBoxLayout(cfop);
    hf->setContentsMargins(0, 0, 0, 0);
    edtCfop = edit("natop", "edtCfop");
    hf->addWidget(edtCfop, 1);
    auto* btnCfop = botao(cfop, QStringLiteral("..."), "btnCfop");
    hf->addWidget(btnCfop);
    poe(QStringLiteral("CFOP"), cfop);
    cbbTpnf = combo("tpnf", "cbbTpnf", {QStringLiteral("SAIDA"), QStringLiteral("ENTRADA")});
    poe(QStringLiteral("Tipo de NF"), cbbTpnf);
    // A plain combo, not a bound one, because what is stored is a code and not the text shown. The
    // handler below writes the code; showing the code of a loaded record must be done by code as
    // well.
    cbbIndPres = new QComboBox(pagina);
    cbbIndPres->setObjectName(QStringLiteral("cbbIndPres"));
    cbbIndPres->addItems(kPresencas);
    poe(QStringLiteral("Ind. Presença"), cbbIndPres);
    cbbModFrete = combo("modfrete", "cbbModFrete", textosModFrete());
    poe(QStringLiteral("Mod Frete"), cbbModFrete);
    auto* transp = new QWidget(pagina);
    auto* ht = new QHBoxLayout(transp);
    ht->setContentsMargins(0, 0, 0, 0);
    cbbTransportadora = lookup("id_transportadora", "cbbTransportadora", qryTransportadoras, "codigo", "razao_social");
    ht->addWidget(cbbTransportadora, 1);
    auto* btnTransportadora = botao(transp, QStringLiteral("..."), "btnPesquisaTransportadora");
    ht->addWidget(btnTransportadora);
    poe(QStringLiteral("Transportadora"), transp);
    edtQvol = edit("qvol", "edtQvol");
    poe(QStringLiteral("Qtde Volumes"), edtQvol);
    edtEsp = edit("esp", "edtEsp");
    poe(QStringLiteral("Espécie"), edtEsp);
    edtNvol = edit("nvol", "edtNvol");
    poe(QStringLiteral("Num Volumes"), edtNvol);
    edtPesol = edit("pesol", "edtPesol");
    poe(QStringLiteral("Peso Liquido"), edtPesol);
    edtPesob = edit("pesob", "edtPesob");
    poe(QStringLiteral("Peso Bruto"), edtPesob);
    edtMarca = edit("marca", "edtMarca");
    poe(QStringLiteral("Marca"), edtMarca);
    edtUf_Veiculo = edit("uf_veiculo", "edtUf_Veiculo");
    poe(QStringLiteral("UF Veículo"), edtUf_Veiculo);
    edtPlaca = edit("placa", "edtPlaca");
    poe(QStringLiteral("Placa"), edtPlaca);
    cbbCondicao = lookup("id_condicao_pagamento", "cbbCondicao", qryCondicao, "codigo", "descricao");
    poe(QStringLiteral("Condição de Pgto."), cbbCondicao);
    cbbModalidade = lookup("id_modalidade_pagamento", "cbbModalidade", qryModalidade, "codigo", "descricao");
    poe(QStringLiteral("Modalidade de Pgto."), cbbModalidade);
    edtCst_Diferenciado = edit("cst_diferenciado", "edtCst_Diferenciado");
    poe(QStringLiteral("CST Diferenciado"), edtCst_Diferenciado);
    auto* msg = new QWidget(pagina);
    auto* hm = new QHBoxLayout(msg);
    hm->setContentsMargins(0, 0, 0, 0);
    cbbMensagem_Especial = lookup("id_mensagem_especial", "cbbMensagem_Especial", qryMensagens, "codigo", "nome");
    hm->addWidget(cbbMensagem_Especial, 1);
    auto* btnMensagem = botao(msg, QStringLiteral("..."), "btnMensagem");
    hm->addWidget(btnMensagem);
    poe(QStringLiteral("Mensagem especial"), msg);
    cbbDiferimento = combo("diferimento", "cbbDiferimento", {QStringLiteral("SIM"), QStringLiteral("NAO")});
    poe(QStringLiteral("Diferimento"), cbbDiferimento);
    // The message needs a line of its own. The 25 fields above fill eight lines and leave
    // Diferimento alone on linha 8 with coluna at 1, so this moves to linha 9. Without it the memo
    // would start in the second place and run past the sixth grid column. The test avoids an empty
    // line when the last one is exactly full.
    if (coluna != 0) {
        coluna = 0;
        ++linha;
    }
    mmoInfCpl = new DbMemo(pagina);
    mmoInfCpl->setObjectName(QStringLiteral("mmoInfCpl"));
    mmoInfCpl->setDataSource(dsNF_Saida);
    mmoInfCpl->setDataField(QStringLiteral("infcpl"));
    // Capped at 60 pixels so that the spare height goes to the two grids below.
    mmoInfCpl->setMaximumHeight(60);
    poe(QStringLiteral("Mensagem"), mmoInfCpl, 3);

    auto* caixas = new QHBoxLayout;
    auto* envios = new QGroupBox(QStringLiteral("XML transmitidos"), pagina);
    auto* ve = new QVBoxLayout(envios);
    grdEnvios = new DbGrid(envios);
    grdEnvios->setObjectName(QStringLiteral("grdEnvios"));
    auto* dsEnvios = new DataSource(this);
    dsEnvios->setDataset(&m_s.dm->qryNF_Saida_Envios);
    grdEnvios->setDataSource(dsEnvios);
    grdEnvios->setColumns(colunas({{"nnf", "NNF"}, {"chave", "Chave"}, {"status", "Status"}}));
    ve->addWidget(grdEnvios);
    btnDeletarEnvio = botao(envios, QStringLiteral("Deletar"), "btnDeletarEnvio");
    ve->addWidget(btnDeletarEnvio, 0, Qt::AlignLeft);
    // Both boxes get a stretch of 1, so they share the width evenly.
    caixas->addWidget(envios, 1);
    auto* agrupar = new QGroupBox(QStringLiteral("Agrupar pedidos"), pagina);
    agrupar->setObjectName(QStringLiteral("gbAgrupar"));
    auto* va = new QVBoxLayout(agrupar);
    auto* la = new QHBoxLayout;
    edtAgrupar = new QLineEdit(agrupar);
    edtAgrupar->setObjectName(QStringLiteral("edtAgrupar"));
    // The validator matches the whole text, so only digits can be typed, nine at most, which keeps
    // the number within a 32-bit integer. An empty box is also acceptable to it, so the handler
    // can still be called with no number.
    edtAgrupar->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edtAgrupar));
    la->addWidget(edtAgrupar, 1);
    btnPesquisaAgrupar = botao(agrupar, QStringLiteral("..."), "btnPesquisaAgrupar");
    la->addWidget(btnPesquisaAgrupar);
    btnAdicionarPedido = botao(agrupar, QStringLiteral("Adicionar"), "btnAdicionarPedido");
    la->addWidget(btnAdicionarPedido);
    btnDeletarPedido = botao(agrupar, QStringLiteral("Deletar Pedido"), "btnDeletarPedido");
    la->addWidget(btnDeletarPedido);
    va->addLayout(la);
    grdPedidos = new DbGrid(agrupar);
    grdPedidos->setObjectName(QStringLiteral("grdPedidos"));
    auto* dsPedidos = new DataSource(this);
    dsPedidos->setDataset(&qryPedidos);
    grdPedidos->setDataSource(dsPedidos);
    // total_devolvido is the alias of the subselect in qryPedidos; the other names are columns of
    // the order or of the link row.
    grdPedidos->setColumns(colunas({{"num_pedido", "Pedido"}, {"data_pedido", "Data"}, {"tipo_venda", "Tipo Venda"},
                                    {"situacao", "Situação"}, {"valor_frete", "Frete"}, {"total_bruto", "Total Bruto"},
                                    {"desconto_produtos", "Desc. Produtos"}, {"desconto", "Desconto"},
                                    {"total_devolvido", "Devolvido"}, {"total_liquido", "Total Líquido"}, {"origem", "Origem"}}));
    va->addWidget(grdPedidos);
    caixas->addWidget(agrupar, 1);
    // The span of 6 covers three fields of two columns each. After the memo, poe has already moved
    // linha to 10, so the boxes go to row 11; a field added above shifts them down by itself.
    g->addLayout(caixas, linha + 1, 0, 1, 6);
    // This is the only row with a stretch, so the boxes take the extra height and the field lines
    // stay compact.
    g->setRowStretch(linha + 1, 1);
    // The fields share the room; three of them a line fit a 1024-pixel screen.
    for (int c = 1; c < 6; c += 2) {
        // c runs over 1, 3 and 5, the control columns; the caption columns between them get no
        // stretch. Three minimums of 200 use 600 pixels and leave the rest of the screen's width
        // to the captions.
        g->setColumnStretch(c, 1);
        g->setColumnMinimumWidth(c, 200);
    }

    cbbTipo_Faturamento->onChange = [this] { cbbTipoFaturamentoChange(); };
    cbbModFrete->onChange = [this] { cbbModFreteClick(); };
    // activated fires only when the user picks an entry, not when code sets the index, so showing
    // a record does not write to it. Outside editing the choice is ignored and the field keeps its
    // value.
    connect(cbbIndPres, &QComboBox::activated, this, [this](int i) {
        if (m_editando)
            poeCampo("indpres", codigoPresenca(i));
    });
    onExit(edtCfop, [this] { edtCfopExit(); });
    // Enter in the order field runs the order lookup. Returning true marks the key as handled, so
    // it does not go on to the dialog.
    platform::ui::onKeyDown(edtPedido, [this](QKeyEvent& e) {
        if (e.key() != Qt::Key_Return && e.key() != Qt::Key_Enter)
            return false;
        edtPedidoEnter();
        return true;
    });
    // Enter in the message saves the invoice and does not start a new line. Shift with Enter has
    // the same key code, so it saves as well.
    platform::ui::onKeyDown(mmoInfCpl, [this](QKeyEvent& e) {
        if (e.key() != Qt::Key_Return && e.key() != Qt::Key_Enter)
            return false;
        btnGravarClick();
        return true;
    });
    connect(btnTransportadora, &QPushButton::clicked, this, [this] {
        platform::ui::guarded(this, [this] {
            // Outside editing there is no record to change, and the chooser is an optional
            // service: when the caller supplied none, the button does nothing.
            if (!m_editando || !m_s.consultaTransportadora)
                return;
            // An empty result means nothing was chosen, and the invoice keeps its carrier. The
            // value goes into the record first and the combo is reloaded after, so that it shows
            // the new carrier.
            if (const auto t = m_s.consultaTransportadora(this)) {
                poeCampo("id_transportadora", *t);
                cbbTransportadora->reload();
            }
        });
    });
    connect(btnCfop, &QPushButton::clicked, this, [this] {
        platform::ui::guarded(this, [this] {
            if (!m_editando || !m_s.consultaCfop)
                return;
            if (const auto c = m_s.consultaCfop(this)) {
                poeCampo("natop", *c);
                // Focus goes back to the field so that leaving it runs edtCfopExit for the chosen
                // value too, just as for a typed one.
                edtCfop->setFocus();
            }
        });
    });
    connect(btnMensagem, &QPushButton::clicked, this, [this] {
        platform::ui::guarded(this, [this] {
            if (!m_editando || !m_s.instancia)
                return;
            // The window is asked for by name and may come back null. It is still read after exec
            // returns, so it must not be one that deletes itself on closing.
            QDialog* w = m_s.instancia(QStringLiteral("TfrmCad_Msg_Nota_Fiscal"));
            if (!w)
                return;
            w->exec();
            // The user may have added or renamed messages in there, so the list is read again
            // however the window was closed, and before a code that may be new is put in the
            // invoice.
            reabre(qryMensagens, {}, {});
            // windowAs gives null if the window is of another type, and codigoAtual is empty when
            // there is no current message; in both cases the invoice keeps its message.
            if (auto* cadastro = platform::ui::windowAs<TfrmCad_Msg_Nota_Fiscal>(w))
                if (const std::optional<int> codigo = cadastro->codigoAtual())
                    poeCampo("id_mensagem_especial", *codigo);
            // Runs even when no code was taken, because the text of the message already chosen may
            // have changed.
            cbbMensagem_Especial->reload();
        });
    });
    connect(btnCadCliente, &QPushButton::clicked, this, [this] {
        platform::ui::guarded(this, [this] {
            // There is no editing test here, unlike in the other lookup buttons: this one only
            // opens a registration screen and writes nothing to the invoice.
            if (!m_s.abreCadastro)
                return;
            // For a supplier invoice, num_pedido_devolucao is a garantias id, the same reading as
            // in the list query, and the supplier comes from that row. Otherwise the client comes
            // from the order. The value found is handed on as it is, with no test for a missing
            // row.
            if (!tipoClienteCombo()) {
                const QVariant f = m_conn.selectValue(QStringLiteral("select id_fornecedor from garantias where id_garantia = :id"),
                                                      Params {{QStringLiteral("id"), campoInteiro("num_pedido_devolucao")}});
                m_s.abreCadastro(QStringLiteral("TfrmCad_Fornecedores"), f);
            } else {
                const QVariant c = m_conn.selectValue(QStringLiteral("select codigo_cliente from pedidos where num_pedido = :n"),
                                                      Params {{QStringLiteral("n"), campoInteiro("num_pedido")}});
                m_s.abreCadastro(QStringLiteral("TfrmCad_Clientes"), c);
            }
        });
    });
}

// Builds the totals page from a table of field and caption, four pairs to a line. The fields are
// read-only, so these totals change only through the record. A new total needs just a new line in
// the table.
void TfrmNF_Saida::montaValores(QWidget* pagina)
{
    auto* g = new QGridLayout(pagina);
    const std::pair<const char*, const char*> campos[] = {
        {"vbc", "Base Calculo"}, {"vicms", "ICMS"}, {"vbcst", "Base ST"}, {"vst", "ST"}, {"vprod", "Valor Produtos"},
        {"vfrete", "Frete"}, {"vseg", "Seguro"}, {"vdesc", "Desconto"}, {"vii", "Imposto Importação"}, {"vipi", "IPI"},
        {"vpis", "PIS"}, {"vcofins", "Cofins"}, {"voutro", "Outros"}, {"vnf", "Total NF"}, {"vtottrib", "Total impostos"},
        {"vipidevol", "IPI Devolvido"}, {"ref_vbcibscbs", "Valor BC IBS CBS"}, {"ref_gibsuftot_vibsuf", "Valor IBS UF"},
        {"ref_gibsmuntot_vibsmun", "Valor IBS Mun"}, {"ref_gibsmuntot_vcbs", "Valor CBS"}};
    int i = 0;
    for (const auto& [campo, rotulo] : campos) {
        auto* e = new platform::ui::DbEdit(pagina);
        // Names come from the field, for example edt_vnf, and the pointers are not kept, so these
        // edits can be found only by that name.
        e->setObjectName(QStringLiteral("edt_") + QString::fromLatin1(campo));
        e->setDataSource(dsNF_Saida);
        e->setDataField(QString::fromLatin1(campo));
        e->setReadOnly(true);
        // Each entry takes two columns, a caption and an edit. Total NF is entry 13, so it sits on
        // row 3 with its caption in column 2 and its edit in column 3.
        g->addWidget(new QLabel(QString::fromUtf8(rotulo), pagina), i / 4, (i % 4) * 2);
        g->addWidget(e, i / 4, (i % 4) * 2 + 1);
        ++i;
    }
    // With 20 entries i ends at 20, so row 6, below the last used row 4, takes the spare height
    // and the fields stay together at the top.
    g->setRowStretch(i / 4 + 1, 1);
}

// ---- the instalments dialog ----

TfrmNF_Saida_Faturas::TfrmNF_Saida_Faturas(platform::db::Connection& conn, platform::ui::DialogService& dialogs, QWidget* parent)
    : BaseWindow(parent), m_conn(conn), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("frmNF_Saida_Faturas"));
    setWindowTitle(QStringLiteral("Faturas"));
    resize(480, 320);
    auto* v = new QVBoxLayout(this);
    // It has no dataset yet; abre supplies it, so abre must be called before the dialog is shown.
    dsFaturas = new platform::ui::DataSource(this);
    grdFaturas = new DbGrid(this);
    grdFaturas->setObjectName(QStringLiteral("grdFaturas"));
    grdFaturas->setDataSource(dsFaturas);
    grdFaturas->setColumns(colunas({{"ndup", "Duplicata"}, {"dvenc", "Vencimento"}, {"vdup", "Valor"}}));
    // Here the instalments can be changed in the grid itself, and the changes go to the query the
    // caller passed in.
    grdFaturas->setReadOnly(false);
    v->addWidget(grdFaturas, 1);
    auto* h = new QHBoxLayout;
    h->addStretch();
    btnConfirmar = botao(this, QStringLiteral("Confirmar"), "btnConfirmar");
    btnVoltar = botao(this, QStringLiteral("Voltar"), "btnVoltar");
    h->addWidget(btnConfirmar);
    h->addWidget(btnVoltar);
    v->addLayout(h);
    connect(btnConfirmar, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [this] { btnConfirmarClick(); }); });
    // Only sets the result. Nothing is undone in the query, so the caller decides what Cancel
    // means for rows already changed.
    connect(btnVoltar, &QPushButton::clicked, this, [this] { setModalResult(platform::ui::ModalResult::Cancel); });
}

// The dialog borrows the query: it must stay alive while the dialog is in use, and it must hold
// the instalments of idNfSaida, because the check on confirming goes by that id and not by the
// rows on screen.
void TfrmNF_Saida_Faturas::abre(Query& faturas, int idNfSaida)
{
    m_faturas = &faturas;
    m_id = idNfSaida;
    dsFaturas->setDataset(&faturas);
    grdFaturas->reload();
}

// Confirms only if the instalments pass recusaFaturas; otherwise the reason is shown and the
// dialog stays open for correction.
void TfrmNF_Saida_Faturas::btnConfirmarClick()
{
    // The check below gets the connection and the invoice id, not the query, so a row still being
    // edited has to be posted first or its new value would not count. The null test covers a
    // dialog on which abre was not called.
    if (m_faturas && m_faturas->isEditing())
        m_faturas->post();
    // A value here is the reason for refusal, and an empty result means accepted. Returning
    // without a modal result is what keeps the dialog open.
    if (const auto r = recusaFaturas(m_conn, m_id)) {
        m_dialogs.alert(QStringLiteral("Alerta"), *r);
        return;
    }
    setModalResult(platform::ui::ModalResult::Ok);
}

// ---- the transmission viewer ----

TfrmNf_ver::TfrmNf_ver(platform::db::Connection& conn, QWidget* parent) : BaseWindow(parent), qryEnvio(conn)
{
    setObjectName(QStringLiteral("frmNf_ver"));
    setWindowTitle(QStringLiteral("Visualização"));
    resize(700, 520);
    // Reads one transmission by its own id, not by the invoice's, so an older transmission of an
    // invoice can be viewed as well as the latest.
    qryEnvio.setSql(QStringLiteral("select * from nf_saida_envios where id_nf_saida_envio= :id"));
    qryEnvio.setReadOnly(true);
    dsEnvio = new platform::ui::DataSource(this);
    dsEnvio->setDataset(&qryEnvio);
    auto* f = new QFormLayout;
    // Adds one read-only row to the form, in the order of the calls. A tamanho of 0 means no
    // limit; a positive one also cuts what is displayed, without touching the stored value.
    const auto edit = [this, f](const char* rotulo, const char* campo, int tamanho) {
        auto* e = new platform::ui::DbEdit(this);
        e->setDataSource(dsEnvio);
        e->setDataField(QString::fromLatin1(campo));
        e->setReadOnly(true);
        if (tamanho > 0)
            e->setMaxLength(tamanho);
        f->addRow(QString::fromLatin1(rotulo), e);
        return e;
    };
    edtNnf = edit("NNF", "nnf", 0);
    // 47 characters leave room for the 44 digits of an access key and three more.
    edtChave = edit("Chave", "chave", 47);
    edtStatus = edit("Status", "status", 100);
    edtCstat = edit("CSTAT", "cstat", 3);
    edtData = edit("Data", "data", 0);
    edtHora = edit("Hora", "hora", 0);
    edtObs = edit("OBS", "obs", 200);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    mmoXml = new platform::ui::DbMemo(this);
    mmoXml->setDataSource(dsEnvio);
    mmoXml->setDataField(QStringLiteral("xml"));
    mmoXml->setReadOnly(true);
    // Transmitted XML often comes as one very long line. Without wrapping it keeps its real line
    // structure, and the horizontal bar is how the rest of it is reached.
    mmoXml->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmoXml->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmoXml->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    v->addWidget(mmoXml, 1);
}

// Shows one transmission. Closing first lets the same window be used again for another id: the
// parameter is set while the query is closed and takes effect when it opens. An id with no row
// leaves the fields with nothing to show.
void TfrmNf_ver::abre(int idNfSaidaEnvio)
{
    qryEnvio.close();
    qryEnvio.setParam(QStringLiteral("id"), idNfSaidaEnvio);
    qryEnvio.open();
}

} // namespace kiv::invoicing::telas::ui
