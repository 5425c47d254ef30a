#include "invoicing/telas/ui/TfrmNF_Saida.h"

#include "invoicing/transmissao/RegistroEnvios.h"

#include "invoicing/telas/ui/TfrmCad_Msg_Nota_Fiscal.h"
#include "invoicing/telas/ui/TfrmEtiqueta_Transportadora.h"
#include "invoicing/telas/ui/TfrmNF_Saida_Devolucao.h"
#include "invoicing/telas/ui/TfrmNF_Saida_Referenciadas.h"

#include "fiscal/nfe/danfe/TZUDaNFeDANFEFR.h"
#include "fiscal/nfe/webservices/TNFeWebServices.h"
#include "fiscal/nfe/webservices/TZUDaNFe.h"
#include "invoicing/CarregaNfe.h"
#include "invoicing/GeraNfSaida.h"
#include "invoicing/NumeracaoNf.h"
#include "invoicing/ValidaNfSaida.h"
#include "invoicing/telas/AcoesNfSaida.h"
#include "invoicing/telas/RegrasNfSaida.h"
#include "invoicing/telas/RoteiroNfe.h"
#include "invoicing/telas/ui/TfrmNF_Saida_Consulta.h"
#include "invoicing/transmissao/ui/JanelasTransmissao.h"
#include "invoicing/transmissao/ui/TDMFaturamento.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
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
#include "shell/Gravacao.h"
#include "shell/Valores.h"
#include "shell/ui/JanelaRegistrada.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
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
using platform::ui::DialogButton;
using platform::ui::MessageIcon;

namespace {

const QStringList kPresencas {QStringLiteral("Não se aplica"), QStringLiteral("Operação presencial"),
                              QStringLiteral("Operação não presencial, pela Internet"),
                              QStringLiteral("Operação não presencial, Teleatendimento"),
                              QStringLiteral("NFC-e em operação com entrega a domicílio"),
                              QStringLiteral("Operação presencial, fora do estabelecimento"),
                              QStringLiteral("Operação não presencial, outros")};

int indicePresenca(const QString& codigo)
{
    for (int i = 0; i < kPresencas.size(); ++i)
        if (codigoPresenca(i) == codigo.trimmed())
            return i;
    return -1;
}

QList<DbGrid::Column> colunas(std::initializer_list<std::pair<const char*, const char*>> lista)
{
    QList<DbGrid::Column> r;
    for (const auto& [campo, titulo] : lista)
        r.append(DbGrid::Column {QString::fromLatin1(campo), QString::fromUtf8(titulo), 0, true});
    return r;
}

QPushButton* botao(QWidget* pai, const QString& texto, const char* nome)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    if (texto == QLatin1String("..."))
        b->setMaximumWidth(32);
    return b;
}

int numero(const QString& texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

TfrmNF_Saida::TfrmNF_Saida(platform::db::Connection& conn, ServicosNfSaida s, QWidget* parent)
    : BaseWindow(parent), qryItens(conn), qryModalidades(conn), qryDevolucao(conn), qryReferenciadas(conn),
      qryPedidos(conn), qryLista(conn), qryCondicao(conn), qryModalidade(conn), qryTransportadoras(conn), qryCfop(conn),
      qryMensagens(conn), m_conn(conn), m_s(std::move(s))
{
    setObjectName(QStringLiteral("frmNF_Saida"));
    setWindowTitle(QStringLiteral("NF Saida"));
    setKeyPreview(true);
    resize(1100, 700);
    dsNF_Saida = new platform::ui::DataSource(this);
    dsNF_Saida->setDataset(&m_s.dm->qryNF_Saida);

    qryItens.setSql(QStringLiteral("select i.*, p.codigo_produto, substr(p.descricao, 1, 40) as descricao_produto,"
                                   " m.marca as marca_produto from nf_saida_itens as i"
                                   " left join produtos as p on p.id_produto = i.id_produto"
                                   " left join marca as m on m.codigo = i.id_marca"
                                   " where i.id_nf_saida= :id order by i.id_nf_saida_itens"));
    qryItens.setUpdateTable(QStringLiteral("nf_saida_itens"));
    qryModalidades.setSql(QStringLiteral("select nfm.*, m.descricao from nf_saida_modalidades as nfm"
                                         " left join modalidadepag as m on nfm.id_modalidade=m.codigo"
                                         " where id_nf_saida= :id_nf_saida"));
    qryModalidades.setUpdateTable(QStringLiteral("nf_saida_modalidades"));
    qryDevolucao.setSql(QStringLiteral("select d.*, p.descricao from nf_saida_devolucao as d"
                                       " left join nf_saida_itens as i on i.id_nf_saida_itens = d.id_nf_saida_itens"
                                       " left join produtos as p on p.id_produto = i.id_produto where d.id_nf_saida= :id"
                                       " order by d.id_nf_saida_devolucao"));
    qryReferenciadas.setSql(QStringLiteral("select * from nf_saida_referenciadas where id_nf_saida= :id_nf_saida"
                                           " order by id_nf_saida_referenciada"));
    qryPedidos.setSql(QStringLiteral(
        "select np.num_pedido, p.data_pedido, p.tipo_venda, p.situacao, p.valor_frete, p.total_bruto, p.desconto_produtos,"
        " p.desconto, (select coalesce(sum(d.total), 0) from pedido_devolucao d where d.num_pedido = np.num_pedido)"
        " as total_devolvido, p.total_liquido, p.origem from nf_saida_pedidos np"
        " left join pedidos p on p.num_pedido = np.num_pedido where np.id_nf_saida = :id order by np.id_nf_saida_pedidos"));
    qryLista.setSql(QStringLiteral(
        "select *, (select status from nf_saida_envios as ne where ne.id_nf_saida = nf.id_nf_saida order by"
        " ne.id_nf_saida_envio desc limit 1) as status, (select nnf from nf_saida_envios as ne where ne.id_nf_saida ="
        " nf.id_nf_saida order by ne.id_nf_saida_envio desc limit 1) as nnf_envio,"
        " substr(case when nf.num_pedido_devolucao is not null then (select f.razao_social from garantias as g"
        " left join fornecedores as f on f.codigo=g.id_fornecedor where g.id_garantia=nf.num_pedido_devolucao)"
        " else (select c.nome from pedidos as p left join clientes as c on c.id_cliente=p.codigo_cliente"
        " where p.num_pedido=nf.num_pedido) end, 1, 50) as cliente_fornecedor"
        " from nf_saida as nf where nf.modelo= :modelo order by nf.id_nf_saida asc"));
    qryLista.setReadOnly(true);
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
    btnCancelarNF = botao(this, QStringLiteral("Cancelar"), "btnCancelarNF");
    btnCartaC = botao(this, QStringLiteral("Carta C."), "btnCartaC");
    btnEnviar = botao(this, QStringLiteral("Enviar"), "btnEnviar");
    btnIncNum = botao(this, QStringLiteral("Inc. Num."), "btnIncNum");
    btnInuNum = botao(this, QStringLiteral("Inu. Num."), "btnInuNum");
    btnDevRess = botao(this, QStringLiteral("Dev/ Ress"), "btnDevRess");
    btnEtiqueta = botao(this, QStringLiteral("Etiqueta"), "btnEtiqueta");
    btnAjudaBarra = botao(this, QStringLiteral("Ajuda"), "btnAjudaBarra");
    for (QPushButton* b : {btnFiltro, btnNFe, btn2Via, btnDownload, btnImprimir, btnCancelarNF, btnCartaC, btnEnviar,
                           btnIncNum, btnInuNum, btnDevRess, btnEtiqueta, btnAjudaBarra})
        barra->addWidget(b);
    barra->addStretch();
    v->addLayout(barra);

    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(QStringLiteral("pgcPrincipal"));
    auto* cadastro = new QWidget(pgcPrincipal);
    auto* vc = new QVBoxLayout(cadastro);
    pgcCadastro = new QTabWidget(cadastro);
    pgcCadastro->setObjectName(QStringLiteral("pgcCadastro"));
    vc->addWidget(pgcCadastro);
    pgcPrincipal->addTab(cadastro, QStringLiteral("Cadastro"));
    auto* grade = new QWidget(pgcPrincipal);
    auto* vg = new QVBoxLayout(grade);
    grdLista = new DbGrid(grade);
    grdLista->setObjectName(QStringLiteral("grdLista"));
    auto* dsLista = new platform::ui::DataSource(this);
    dsLista->setDataset(&qryLista);
    grdLista->setDataSource(dsLista);
    grdLista->setColumns(colunas({{"id_nf_saida", "Código"}, {"demi", "Data Emissão"}, {"num_pedido", "Pedido"},
                                  {"num_pedido_devolucao", "Devolução"}, {"cliente_fornecedor", "Cliente/Fornecedor"},
                                  {"nnf_envio", "NNF"}, {"status", "Status"}, {"vnf", "Total NF"}}));
    vg->addWidget(grdLista);
    pgcPrincipal->addTab(grade, QStringLiteral("Grade"));
    v->addWidget(pgcPrincipal, 1);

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

    const auto liga = [this](QPushButton* b, void (TfrmNF_Saida::*f)()) {
        connect(b, &QPushButton::clicked, this, [this, f] { platform::ui::guarded(this, [this, f] { (this->*f)(); }); });
    };
    liga(btnNovo, &TfrmNF_Saida::btnNovoClick);
    liga(btnGravar, &TfrmNF_Saida::btnGravarClick);
    liga(btnModificar, &TfrmNF_Saida::btnModificarClick);
    liga(btnExcluir, &TfrmNF_Saida::btnExcluirClick);
    liga(btnCancelar, &TfrmNF_Saida::btnCancelarClick);
    liga(btnPrimeiro, &TfrmNF_Saida::btnPrimeiroClick);
    liga(btnAnterior, &TfrmNF_Saida::btnAnteriorClick);
    liga(btnProximo, &TfrmNF_Saida::btnProximoClick);
    liga(btnUltimo, &TfrmNF_Saida::btnUltimoClick);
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
    liga(btnDeletarEnvio, &TfrmNF_Saida::btnDeletarEnvioClick);
    liga(btnPesquisaPedido, &TfrmNF_Saida::btnPesquisaPedidoClick);
    liga(btnAdicionarPedido, &TfrmNF_Saida::btnAdicionarPedidoClick);
    liga(btnPesquisaAgrupar, &TfrmNF_Saida::btnPesquisaAgruparClick);
    liga(btnDeletarPedido, &TfrmNF_Saida::btnDeletarPedidoClick);
    liga(btnPesquisaReferenciada, &TfrmNF_Saida::btnPesquisaReferenciadaClick);
    grdEnvios->onDblClick = [this] { grdEnviosDblClick(); };
    grdLista->onDblClick = [this] { grdListaSelect(); };
    grdLista->onKeyDown = [this](QKeyEvent& e) {
        if (e.key() != Qt::Key_Return && e.key() != Qt::Key_Enter)
            return false;
        grdListaSelect();
        return true;
    };
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 0 && isVisible())
            platform::ui::guarded(this, [this] { atualiza_itens(); });
    });
}

TfrmNF_Saida::~TfrmNF_Saida() = default;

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
    QList<DbGrid::Column> cols = colunas({{"codigo_produto", "Código"}, {"descricao_produto", "Descrição"},
                                          {"marca_produto", "Marca"}});
    for (const char* c : {"ncm", "cfop", "vuncom", "qcom", "vprod", "vuntrib", "vfrete", "vseg", "voutro", "vdesc", "orig",
                          "cst", "vbc", "picms", "vicms", "picmsst", "vicmsst", "i_cst", "i_vbc", "i_pipi", "i_vipi", "p_cst",
                          "p_vbc", "p_ppis", "p_vpis", "c_cst", "c_vbc", "c_pcofins", "c_vcofins", "vcredicmss", "cest",
                          "vipidevol", "pdevol", "vbcefet", "picmsefet", "vicmsefet", "vbcstret", "pst", "vicmsstret",
                          "predbc", "vicmsop", "pdif", "vicmsdif", "ref_cst", "ref_cclasstrib", "ref_vbc"})
        cols.append(DbGrid::Column {QString::fromLatin1(c), QString::fromLatin1(c), 0, true});
    grdItens->setColumns(cols);
    vi->addWidget(grdItens);
    auto* gerar = botao(itens, QStringLiteral("Gerar"), "btnGerar");
    vi->addWidget(gerar, 0, Qt::AlignLeft);
    pgcCadastro->addTab(itens, QStringLiteral("Itens"));

    auto* faturas = new QWidget(pgcCadastro);
    auto* vf = new QVBoxLayout(faturas);
    grdFaturas = new DbGrid(faturas);
    grdFaturas->setObjectName(QStringLiteral("grdFaturas"));
    auto* dsFaturas = new platform::ui::DataSource(this);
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
    grdModalidades->setColumns(colunas({{"descricao", "Modalidade"}, {"valor", "Valor"}}));
    vm->addWidget(grdModalidades);
    pgcCadastro->addTab(modalidades, QStringLiteral("Modalidades"));

    auto* devolucoes = new QWidget(pgcCadastro);
    auto* vd = new QVBoxLayout(devolucoes);
    auto* ld = new QHBoxLayout;
    ld->addWidget(new QLabel(QStringLiteral("Chave da NF"), devolucoes));
    edtChave_Devolucao = new QLineEdit(devolucoes);
    edtChave_Devolucao->setObjectName(QStringLiteral("edtChave_Devolucao"));
    edtChave_Devolucao->setMaxLength(44);
    ld->addWidget(edtChave_Devolucao, 1);
    ld->addWidget(new QLabel(QStringLiteral("Percentual"), devolucoes));
    edtPercentual = new QLineEdit(devolucoes);
    edtPercentual->setObjectName(QStringLiteral("edtPercentual"));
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

void TfrmNF_Saida::montaCabecalho(QWidget* pagina)
{
    using namespace platform::ui;
    auto* g = new QGridLayout(pagina);
    int linha = 0;
    int coluna = 0;
    const auto poe = [&](const QString& rotulo, QWidget* w, int largura = 1) {
        auto* l = new QLabel(rotulo, pagina);
        g->addWidget(l, linha, coluna * 2);
        g->addWidget(w, linha, coluna * 2 + 1, 1, largura * 2 - 1);
        coluna += largura;
        if (coluna >= 3) {
            coluna = 0;
            ++linha;
        }
        return l;
    };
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
    cbbFinalidade = combo("finnfe", "cbbFinalidade", {});
    poe(QStringLiteral("Finalidade"), cbbFinalidade);
    auto* pedido = new QWidget(pagina);
    auto* hp = new QHBoxLayout(pedido);
    hp->setContentsMargins(0, 0, 0, 0);
    edtPedido = edit("num_pedido", "edtPedido");
    edtPedido->setMaxLength(9);
    hp->addWidget(edtPedido, 1);
    btnPesquisaPedido = botao(pedido, QStringLiteral("..."), "btnPesquisaPedido");
    hp->addWidget(btnPesquisaPedido);
    lblPedido = poe(QStringLiteral("Pedido"), pedido);
    auto* cliente = new QWidget(pagina);
    auto* hc = new QHBoxLayout(cliente);
    hc->setContentsMargins(0, 0, 0, 0);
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
    if (coluna != 0) {
        coluna = 0;
        ++linha;
    }
    mmoInfCpl = new DbMemo(pagina);
    mmoInfCpl->setObjectName(QStringLiteral("mmoInfCpl"));
    mmoInfCpl->setDataSource(dsNF_Saida);
    mmoInfCpl->setDataField(QStringLiteral("infcpl"));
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
    caixas->addWidget(envios, 1);
    auto* agrupar = new QGroupBox(QStringLiteral("Agrupar pedidos"), pagina);
    agrupar->setObjectName(QStringLiteral("gbAgrupar"));
    auto* va = new QVBoxLayout(agrupar);
    auto* la = new QHBoxLayout;
    edtAgrupar = new QLineEdit(agrupar);
    edtAgrupar->setObjectName(QStringLiteral("edtAgrupar"));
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
    grdPedidos->setColumns(colunas({{"num_pedido", "Pedido"}, {"data_pedido", "Data"}, {"tipo_venda", "Tipo Venda"},
                                    {"situacao", "Situação"}, {"valor_frete", "Frete"}, {"total_bruto", "Total Bruto"},
                                    {"desconto_produtos", "Desc. Produtos"}, {"desconto", "Desconto"},
                                    {"total_devolvido", "Devolvido"}, {"total_liquido", "Total Líquido"}, {"origem", "Origem"}}));
    va->addWidget(grdPedidos);
    caixas->addWidget(agrupar, 1);
    g->addLayout(caixas, linha + 1, 0, 1, 6);
    g->setRowStretch(linha + 1, 1);
    for (int c = 1; c < 6; c += 2) {
        g->setColumnStretch(c, 1);
        g->setColumnMinimumWidth(c, 260);
    }

    cbbTipo_Faturamento->onChange = [this] { cbbTipoFaturamentoChange(); };
    cbbModFrete->onChange = [this] { cbbModFreteClick(); };
    connect(cbbIndPres, &QComboBox::activated, this, [this](int i) {
        if (m_editando)
            poeCampo("indpres", codigoPresenca(i));
    });
    onExit(edtCfop, [this] { edtCfopExit(); });
    platform::ui::onKeyDown(edtPedido, [this](QKeyEvent& e) {
        if (e.key() != Qt::Key_Return && e.key() != Qt::Key_Enter)
            return false;
        edtPedidoEnter();
        return true;
    });
    platform::ui::onKeyDown(mmoInfCpl, [this](QKeyEvent& e) {
        if (e.key() != Qt::Key_Return && e.key() != Qt::Key_Enter)
            return false;
        btnGravarClick();
        return true;
    });
    connect(btnTransportadora, &QPushButton::clicked, this, [this] {
        platform::ui::guarded(this, [this] {
            if (!m_editando || !m_s.consultaTransportadora)
                return;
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
                edtCfop->setFocus();
            }
        });
    });
    connect(btnMensagem, &QPushButton::clicked, this, [this] {
        platform::ui::guarded(this, [this] {
            if (!m_editando || !m_s.instancia)
                return;
            QDialog* w = m_s.instancia(QStringLiteral("TfrmCad_Msg_Nota_Fiscal"));
            if (!w)
                return;
            w->exec();
            reabre(qryMensagens, {}, {});
            if (auto* cadastro = platform::ui::windowAs<TfrmCad_Msg_Nota_Fiscal>(w))
                if (const std::optional<int> codigo = cadastro->codigoAtual())
                    poeCampo("id_mensagem_especial", *codigo);
            cbbMensagem_Especial->reload();
        });
    });
    connect(btnCadCliente, &QPushButton::clicked, this, [this] {
        platform::ui::guarded(this, [this] {
            if (!m_s.abreCadastro)
                return;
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
        e->setObjectName(QStringLiteral("edt_") + QString::fromLatin1(campo));
        e->setDataSource(dsNF_Saida);
        e->setDataField(QString::fromLatin1(campo));
        e->setReadOnly(true);
        g->addWidget(new QLabel(QString::fromUtf8(rotulo), pagina), i / 4, (i % 4) * 2);
        g->addWidget(e, i / 4, (i % 4) * 2 + 1);
        ++i;
    }
    g->setRowStretch(i / 4 + 1, 1);
}

// ---- state and lists ----

fiscal::nfe::TZUDaNFe& TfrmNF_Saida::nfe()
{
    return m_s.dm->ZUDaNFe1;
}

int TfrmNF_Saida::idNfSaida() const
{
    return campoInteiro("id_nf_saida");
}

QString TfrmNF_Saida::campoTexto(const char* campo) const
{
    const auto& q = m_s.dm->qryNF_Saida;
    if (!q.isActive() || (q.isEmpty() && !q.isEditing()))
        return {};
    const auto* f = q.findField(QString::fromLatin1(campo));
    return f && !f->isNull() ? f->asString().trimmed() : QString();
}

int TfrmNF_Saida::campoInteiro(const char* campo) const
{
    return numero(campoTexto(campo));
}

void TfrmNF_Saida::editaNota()
{
    auto& q = m_s.dm->qryNF_Saida;
    if (!q.isEditing())
        q.edit();
}

void TfrmNF_Saida::poeCampo(const char* campo, const QVariant& valor)
{
    editaNota();
    m_s.dm->qryNF_Saida.fieldByName(QString::fromLatin1(campo)).setValue(valor);
}

bool TfrmNF_Saida::tipoClienteCombo() const
{
    return cbbTipo_Faturamento->currentText() == QLatin1String("CLIENTE");
}

void TfrmNF_Saida::alerta(const QString& texto, const QString& titulo)
{
    m_s.dialogs->alert(titulo, texto);
}

bool TfrmNF_Saida::pergunta(const QString& texto, bool okCancel, const QString& titulo)
{
    if (okCancel)
        return m_s.dialogs->ask(titulo, texto, MessageIcon::Question, DialogButton::Ok | DialogButton::Cancel)
            == DialogButton::Ok;
    return m_s.dialogs->ask(titulo, texto, MessageIcon::Question, DialogButton::Yes | DialogButton::No, DialogButton::No)
        == DialogButton::Yes;
}

bool TfrmNF_Saida::senhaEspecial()
{
    if (!m_s.nova)
        return false;
    std::unique_ptr<QDialog> w = m_s.nova(QStringLiteral("TfrmSenha_ORV"));
    if (!w)
        return false;
    return shell::ui::mostraModal(*w) == platform::ui::ModalResult::Ok;
}

void TfrmNF_Saida::focaPedido()
{
    if (edtPedido->isEnabled())
        bringToFront(edtPedido);
}

RoteiroNfe TfrmNF_Saida::roteiro()
{
    RoteiroNfe::Ambiente a;
    a.configuracao = m_s.configuracao ? m_s.configuracao() : ConfiguracaoFaturamento {};
    a.idUsuario = m_s.idUsuario ? m_s.idUsuario() : 0;
    a.hoje = QDate::currentDate();
    a.posAutorizacao = m_s.posAutorizacao;
    a.transmissao = [this](const RoteiroNfe::Envio& e) {
        if (auto* w = platform::ui::windowAs<transmissao::ui::TfrmGera_NFe>(
                m_s.instancia ? m_s.instancia(QStringLiteral("TfrmGera_NFe")) : nullptr)) {
            w->idNfSaida = e.idNfSaida;
            w->idCondicaoPagamento = e.idCondicaoPagamento;
            (void)w->showModal();
        }
    };
    return RoteiroNfe(m_conn, *m_s.avisos, std::move(a));
}

void TfrmNF_Saida::saiDaEdicao()
{
    habilita(false);
    habilita_navegacao(true);
    m_editando = false;
    m_nova = false;
    m_versao.clear();
    m_copia.reset();
    m_recusados.clear();
}

void TfrmNF_Saida::reabre(Query& q, const QString& param, const QVariant& valor)
{
    q.close();
    if (!param.isEmpty())
        q.setParam(param, valor);
    q.open();
}

void TfrmNF_Saida::abreListas()
{
    qryCondicao.setParam(QStringLiteral("ativo"), QStringLiteral("SIM"));
    qryModalidade.setParam(QStringLiteral("ativo"), QStringLiteral("SIM"));
    for (Query* q : {&qryCondicao, &qryModalidade, &qryTransportadoras, &qryCfop, &qryMensagens})
        reabre(*q, {}, {});
    auto& dm = *m_s.dm;
    for (Query* q : {&dm.qryNF_Saida_Modalidades, &dm.qryNF_Saida_Devolucao}) {
        q->close();
        q->setSql(q == &dm.qryNF_Saida_Modalidades ? QStringLiteral("select * from nf_saida_modalidades where 1=0")
                                                   : QStringLiteral("select * from nf_saida_devolucao where 1=0"));
        q->open();
    }
    for (auto* c : {cbbCondicao, cbbModalidade, cbbTransportadora, cbbMensagem_Especial})
        c->reload();
}

void TfrmNF_Saida::recarregaNotas()
{
    auto& q = m_s.dm->qryNF_Saida;
    q.close();
    q.setSql(QStringLiteral("select * from nf_saida where modelo= :modelo order by id_nf_saida"));
    q.setParam(QStringLiteral("modelo"), QStringLiteral("55"));
    q.open();
    // Volumes and weights typed in the shop's format; a refused text stays in the field with the reason.
    for (const auto& [coluna, rotulo] : {std::pair {"qvol", "Qtde Volumes"}, std::pair {"pesol", "Peso Liquido"},
                                         std::pair {"pesob", "Peso Bruto"}}) {
        platform::db::Field* f = q.findField(QString::fromLatin1(coluna));
        if (!f)
            continue;
        const bool inteiro = QLatin1String(coluna) == QLatin1String("qvol");
        f->onSetText = [this, coluna, rotulo, inteiro](platform::db::Field& campo, const QString& texto) {
            m_recusados.remove(QLatin1String(coluna));
            if (texto.trimmed().isEmpty()) {
                campo.clear();
                return;
            }
            const shell::ValorLido v = shell::leValor(
                shell::TipoValor::QuantidadeContada, QString::fromUtf8(rotulo), texto, std::nullopt,
                inteiro ? std::optional(shell::Precisao {9, 0})
                        : shell::precisaoColuna(m_conn, QStringLiteral("nf_saida"), QString::fromLatin1(coluna)));
            if (!v.ok()) {
                m_recusados.insert(QLatin1String(coluna), v.mensagem);
                alerta(v.mensagem);
                platform::db::abortOperation();
            }
            campo.setAsString(v.valor->toString());
        };
    }
    reabre(qryLista, QStringLiteral("modelo"), QStringLiteral("55"));
}

void TfrmNF_Saida::posicionaNota(int id)
{
    if (!m_s.dm->qryNF_Saida.locate(QStringLiteral("id_nf_saida"), id))
        m_s.dm->qryNF_Saida.first();
}

void TfrmNF_Saida::FormShow()
{
    pgcPrincipal->setCurrentIndex(0);
    pgcCadastro->setCurrentIndex(0);
    habilita(false);
    habilita_navegacao(true);
    recarregaNotas();
    abreListas();
    m_s.dm->qryNF_Saida.first();
    atualiza_itens();
}

void TfrmNF_Saida::ligaCampoPedido(bool cliente)
{
    edtPedido->setDataField(cliente ? QStringLiteral("num_pedido") : QStringLiteral("num_pedido_devolucao"));
    edtPedido->reload();
}

void TfrmNF_Saida::itensFinalidade(bool cliente)
{
    cbbFinalidade->clear();
    cbbFinalidade->addItems(cliente ? QStringList {QStringLiteral("NORMAL"), QStringLiteral("AJUSTE"), QStringLiteral("DEVOLUCAO"),
                                                   QStringLiteral("COMPLEMENTAR")}
                                    : QStringList {QStringLiteral("DEVOLUCAO"), QStringLiteral("GARANTIA"), QStringLiteral("AJUSTE"),
                                                   QStringLiteral("COMPLEMENTAR")});
    cbbFinalidade->reload();
}

void TfrmNF_Saida::atualiza_itens()
{
    auto& dm = *m_s.dm;
    cbbTipo_Faturamento->reload();
    const bool clienteCombo = tipoClienteCombo() || cbbTipo_Faturamento->currentText().isEmpty();
    ligaCampoPedido(clienteCombo);
    itensFinalidade(clienteCombo);
    const int id = idNfSaida();
    reabre(qryItens, QStringLiteral("id"), id);
    dm.qryNF_Saida_Faturas.close();
    dm.qryNF_Saida_Faturas.setSql(QStringLiteral("select * from nf_saida_faturas where id_nf_saida= :id order by dvenc"));
    dm.qryNF_Saida_Faturas.setParam(QStringLiteral("id"), id);
    dm.qryNF_Saida_Faturas.open();
    dm.qryNF_Saida_Envios.close();
    dm.qryNF_Saida_Envios.setSql(QStringLiteral("select * from nf_saida_envios where id_nf_saida= :id"
                                                " order by id_nf_saida_envio desc"));
    dm.qryNF_Saida_Envios.setParam(QStringLiteral("id"), id);
    dm.qryNF_Saida_Envios.open();
    reabre(qryDevolucao, QStringLiteral("id"), id);
    reabre(qryPedidos, QStringLiteral("id"), id);
    reabre(qryModalidades, QStringLiteral("id_nf_saida"), id);
    reabre(qryReferenciadas, QStringLiteral("id_nf_saida"), id);
    const bool cliente = campoTexto("tipo_faturamento") == QLatin1String("CLIENTE") || campoTexto("tipo_faturamento").isEmpty();
    ligaCampoPedido(cliente);
    if (!cliente) {
        lblCliente_Titulo->setText(QStringLiteral("Fornecedor"));
        edtCliente->setText(m_conn.selectValue(QStringLiteral("select f.fantasia from fornecedores as f left join garantias as g"
                                                              " on g.id_fornecedor= f.codigo where id_garantia= :id"),
                                               Params {{QStringLiteral("id"), campoInteiro("num_pedido_devolucao")}})
                                .toString()
                                .trimmed());
        lblPedido->hide();
    } else {
        lblCliente_Titulo->setText(QStringLiteral("Cliente"));
        edtCliente->setText(m_conn.selectValue(QStringLiteral("select c.nome from clientes as c left join pedidos as p"
                                                              " on p.codigo_cliente= c.id_cliente where num_pedido= :id"),
                                               Params {{QStringLiteral("id"), campoInteiro("num_pedido")}})
                                .toString()
                                .trimmed());
        lblPedido->show();
    }
    cbbIndPres->setCurrentIndex(indicePresenca(campoTexto("indpres")));
    liberar_grid(true);
    m_pedidoSalvo = campoInteiro("num_pedido");
}

void TfrmNF_Saida::habilita(bool flag)
{
    for (QWidget* w : findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w)
            || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QDateEdit*>(w) || qobject_cast<QAbstractItemView*>(w)) {
            // The combos' own editors and views follow their combo.
            if (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QDateEdit*>(w->parentWidget()))
                continue;
            if (qobject_cast<QAbstractItemView*>(w) && !qobject_cast<DbGrid*>(w))
                continue;
            w->setEnabled(flag);
        }
    }
    grdPedidos->setEnabled(true);
    grdEnvios->setEnabled(true);
    grdLista->setEnabled(!flag);
    btnAdicionarPedido->setEnabled(flag);
    grdFaturas->setEnabled(false);
    edtCliente->setEnabled(true);
}

void TfrmNF_Saida::habilita_navegacao(bool flag)
{
    for (QPushButton* b : {btnAnterior, btnProximo, btnPrimeiro, btnUltimo, btnFechar, btnNFe, btn2Via, btnCartaC, btnCancelarNF,
                           btnFiltro})
        b->setEnabled(flag);
    const auto direito = [this](const char* coluna) { return m_s.direito && m_s.direito(QString::fromLatin1(coluna)); };
    btnNovo->setEnabled(flag && direito("inclui"));
    btnModificar->setEnabled(flag && direito("altera"));
    btnExcluir->setEnabled(flag && direito("exclui"));
    btnCancelar->setEnabled(!flag);
    btnGravar->setEnabled(!flag);
}

void TfrmNF_Saida::liberar_grid(bool flag)
{
    grdItens->setReadOnly(flag);
    grdModalidades->setReadOnly(flag);
}

// ---- bottom buttons ----

void TfrmNF_Saida::btnNovoClick()
{
    if (const auto r = recusaNovaNfSaida(m_conn)) {
        alerta(*r);
        return;
    }
    pgcPrincipal->setCurrentIndex(0);
    pgcCadastro->setCurrentIndex(0);
    m_nova = true;
    m_versao.clear();
    m_copia.reset();
    habilita(true);
    habilita_navegacao(false);
    edtCliente->clear();
    const QString regime = m_conn.selectValue(QStringLiteral("select coalesce(trim(regime_icms), '') from empresa limit 1")).toString();
    const NovaNfSaida n = novaNfSaida(regime, m_s.idUsuario ? m_s.idUsuario() : 0, QDate::currentDate());
    auto& q = m_s.dm->qryNF_Saida;
    q.append();
    const auto poe = [&q](const char* campo, const QVariant& v) { q.fieldByName(QString::fromLatin1(campo)).setValue(v); };
    poe("id_usuario", n.idUsuario);
    poe("demi", n.demi);
    poe("tpnf", n.tpnf);
    poe("indpres", n.indpres);
    poe("modfrete", n.modfrete);
    poe("pesob", n.pesob);
    poe("pesol", n.pesol);
    poe("qvol", n.qvol);
    poe("nvol", n.nvol);
    poe("esp", n.esp);
    poe("marca", n.marca);
    poe("modelo", n.modelo);
    poe("tipo_faturamento", n.tipoFaturamento);
    poe("finnfe", n.finnfe);
    poe("diferimento", n.diferimento);
    m_editando = true;
    m_condicaoSalva = 0;
    cbbTipo_Faturamento->setFocus();
    atualiza_itens();
    m_pedidoSalvo = 0;
}

void TfrmNF_Saida::btnModificarClick()
{
    if (const auto r = recusaModificarNfSaida(m_conn, idNfSaida())) {
        alerta(*r);
        return;
    }
    if (m_s.dm->qryNF_Saida.isEmpty())
        return;
    m_nova = false;
    m_versao = versaoNfSaida(m_conn, idNfSaida());
    m_copia = CopiaNfSaida::le(m_conn, idNfSaida());
    habilita(true);
    habilita_navegacao(false);
    m_pedidoSalvo = campoInteiro("num_pedido");
    m_condicaoSalva = campoInteiro("id_condicao_pagamento");
    editaNota();
    m_editando = true;
}

void TfrmNF_Saida::btnGravarClick()
{
    if (!m_editando)
        return;
    GravacaoNfSaida g;
    g.idNfSaida = idNfSaida();
    g.tipoCombo = cbbTipo_Faturamento->currentText();
    g.tipoFaturamento = campoTexto("tipo_faturamento");
    g.pedido = edtPedido->text();
    g.numPedido = tipoClienteCombo() ? numero(edtPedido->text()) : campoInteiro("num_pedido");
    g.natop = campoTexto("natop");
    g.placa = campoTexto("placa");
    g.ufVeiculo = campoTexto("uf_veiculo");
    g.temModalidade = cbbModalidade->currentIndex() >= 0 && !cbbModalidade->currentText().isEmpty();
    g.temCondicao = cbbCondicao->currentIndex() >= 0 && !cbbCondicao->currentText().isEmpty();
    g.condicaoSalva = m_condicaoSalva;
    g.condicaoNova = campoInteiro("id_condicao_pagamento");
    const ResultadoGravacao r = verificaGravacaoNfSaida(m_conn, g);
    if (r.recusa) {
        alerta(*r.recusa);
        if (r.focaPedido)
            focaPedido();
        return;
    }
    const auto decimal = [this](const char* campo) -> std::optional<platform::Decimal> {
        const auto* f = m_s.dm->qryNF_Saida.findField(QString::fromLatin1(campo));
        return f && !f->isNull() ? std::optional<platform::Decimal>(f->asDecimal()) : std::nullopt;
    };
    // A text a field refused is not silently dropped: it is corrected or cleared first.
    std::optional<QString> recusa = m_recusados.isEmpty() ? std::nullopt : std::optional(m_recusados.cbegin().value());
    if (!recusa)
        recusa = recusaVolumesNfSaida(m_conn, {decimal("qvol"), decimal("pesol"), decimal("pesob")});
    if (recusa) {
        alerta(*recusa);
        return;
    }
    if (r.aviso)
        alerta(*r.aviso);
    if (!pergunta(QStringLiteral("Deseja realmente gravar?"), true))
        return;
    // Written before the screen leaves editing, so a failure leaves it where "Cancelar" still works, with
    // every row still being edited as typed.
    auto& q = m_s.dm->qryNF_Saida;
    EdicoesPendentes pendentes;
    pendentes.guarda(q);
    pendentes.guarda(m_s.dm->qryNF_Saida_Devolucao);
    pendentes.guarda(qryItens);
    try {
        gravaNfSaida(m_conn, idNfSaida(), m_versao, [&] { pendentes.posta(); });
    } catch (const shell::GravacaoRecusada& e) {
        // Changed, sent or authorised at another workstation: this copy is dropped and the invoice read again.
        alerta(e.mensagem());
        const int id = idNfSaida();
        if (q.isEditing())
            q.cancel();
        if (qryItens.isActive() && qryItens.isEditing())
            qryItens.cancel();
        saiDaEdicao();
        recarregaNotas();
        posicionaNota(id);
        atualiza_itens();
        return;
    } catch (const std::exception& e) {
        try {
            pendentes.restaura();
        } catch (const std::exception&) {
            // The rows cannot be read again (the connection is gone): the failure below says why.
        }
        alerta(shell::mensagemErro(e));
        return;
    }
    saiDaEdicao();
    const int id = idNfSaida();
    recarregaNotas();
    posicionaNota(id);
    atualiza_itens();
}

void TfrmNF_Saida::btnCancelarClick()
{
    if (!pergunta(QStringLiteral("Deseja realmente cancelar?"), true))
        return;
    const int id = idNfSaida();
    auto& q = m_s.dm->qryNF_Saida;
    if (q.isEditing())
        q.cancel();
    if (qryItens.isActive() && qryItens.isEditing())
        qryItens.cancel();
    // What was written at once while editing goes: the new invoice, or the rows as "Modificar" found them.
    try {
        if (m_nova)
            descartaNfSaidaNova(m_conn, id, m_versao);
        else if (m_copia)
            m_copia->restaura(m_conn, m_versao);
    } catch (const std::exception& e) {
        alerta(shell::mensagemErro(e));
    }
    saiDaEdicao();
    recarregaNotas();
    posicionaNota(id);
    atualiza_itens();
}

void TfrmNF_Saida::btnExcluirClick()
{
    const int id = idNfSaida();
    if (id == 0)
        return;
    if (const auto r = recusaExcluirNfSaida(m_conn, id)) {
        alerta(*r);
        return;
    }
    if (!pergunta(QStringLiteral("Deseja realmente excluir este pedido com todos os itens?"), true))
        return;
    if (nfSaidaTemContasReceber(m_conn, id))
        alerta(QStringLiteral("ATENÇÃO Esta nota possui contas a receber, caso seja necesssário estas parcelas precisam ser "
                              "deletadas manualmente"),
               QStringLiteral("alerta"));
    excluiNfSaida(m_conn, id);
    recarregaNotas();
    atualiza_itens();
}

void TfrmNF_Saida::btnPrimeiroClick()
{
    m_s.dm->qryNF_Saida.first();
    atualiza_itens();
}
void TfrmNF_Saida::btnAnteriorClick()
{
    m_s.dm->qryNF_Saida.prior();
    atualiza_itens();
}
void TfrmNF_Saida::btnProximoClick()
{
    m_s.dm->qryNF_Saida.next();
    atualiza_itens();
}
void TfrmNF_Saida::btnUltimoClick()
{
    m_s.dm->qryNF_Saida.last();
    atualiza_itens();
}

void TfrmNF_Saida::grdListaSelect()
{
    if (!qryLista.isActive() || qryLista.isEmpty())
        return;
    const int id = qryLista.fieldByName(QStringLiteral("id_nf_saida")).asInteger();
    if (!m_s.dm->qryNF_Saida.locate(QStringLiteral("id_nf_saida"), id))
        alerta(QStringLiteral("Registro não encontrado"));
    atualiza_itens();
    pgcPrincipal->setCurrentIndex(0);
}

void TfrmNF_Saida::btnFiltroClick()
{
    auto* w = platform::ui::windowAs<TfrmNF_Saida_Consulta>(
        m_s.instancia ? m_s.instancia(QStringLiteral("TfrmNF_Saida_Consulta")) : nullptr);
    if (w && w->exec() == QDialog::Accepted && w->qryNf.isActive() && !w->qryNf.isEmpty()) {
        const int id = w->qryNf.fieldByName(QStringLiteral("id_nf_saida")).asInteger();
        if (!m_s.dm->qryNF_Saida.locate(QStringLiteral("id_nf_saida"), id))
            alerta(QStringLiteral("Não localizado"));
    }
    atualiza_itens();
}

// ---- field reactions ----

void TfrmNF_Saida::cbbTipoFaturamentoChange()
{
    const bool cliente = tipoClienteCombo();
    ligaCampoPedido(cliente);
    itensFinalidade(cliente);
    poeCampo("finnfe", cbbFinalidade->itemText(0));
    poeCampo("num_pedido", QVariant());
    poeCampo("num_pedido_devolucao", QVariant());
    cbbFinalidade->reload();
    edtPedido->reload();
}

void TfrmNF_Saida::cbbModFreteClick()
{
    if (cbbModFrete->currentText() == QString::fromUtf8(kSemTransporte)) {
        poeCampo("id_transportadora", QVariant());
        cbbTransportadora->reload();
    }
}

void TfrmNF_Saida::edtCfopExit()
{
    const QString texto = edtCfop->text().trimmed();
    bool ok = false;
    const int codigo = texto.toInt(&ok);
    if (ok && !m_conn.selectValue(QStringLiteral("select 1 from movimentoestoque where codigo= :codigo"),
                                  Params {{QStringLiteral("codigo"), QString::number(codigo)}})
                   .isNull())
        return;
    alerta(QStringLiteral("CFOP inválido"));
}

void TfrmNF_Saida::onClose(platform::ui::CloseAction& action)
{
    // Closed while editing: what was written at once goes, as with "Cancelar" (which asks first).
    if (!m_editando)
        return;
    btnCancelarClick();
    if (m_editando)
        action = platform::ui::CloseAction::None;
}

bool TfrmNF_Saida::onKeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_Escape) {
        if (edtPedido->isEnabled()) {
            btnCancelarClick();
            atualiza_itens();
        } else {
            reject();
        }
        return true;
    }
    if (event.key() == Qt::Key_F10) {
        (void)teclaF10();
        return true;
    }
    if (event.key() == Qt::Key_F9 && btnFiltro->isEnabled()) {
        btnFiltroClick();
        return true;
    }
    return false;
}

bool TfrmNF_Saida::teclaF10()
{
    const bool ok = senhaEspecial();
    liberar_grid(!ok);
    return ok;
}

// ---- orders and warranties ----

void TfrmNF_Saida::edtPedidoEnter()
{
    const QString texto = edtPedido->text().trimmed();
    if (texto.isEmpty()) {
        btnPesquisaPedidoClick();
        return;
    }
    if (!tipoClienteCombo())
        pesq_devolucao(numero(texto));
    else
        pesq_pedido(numero(texto));
}

void TfrmNF_Saida::pesq_pedido(int numPedido)
{
    if (!m_editando)
        return;
    const PedidoDaNota r = pesquisaPedido(m_conn, numPedido, campoTexto("finnfe"), campoInteiro("num_pedido"),
                                          QDateTime::currentDateTime());
    if (r.recusa) {
        alerta(*r.recusa);
        focaPedido();
        return;
    }
    if (r.outrosEmAberto > 0
        && pergunta(QStringLiteral("Este cliente tem outros ") + QString::number(r.outrosEmAberto)
                        + QStringLiteral(" pedidos em aberto, deseja visualizar?"),
                    false)
        && m_s.mostraConsultas)
        m_s.mostraConsultas(QStringLiteral("Pedidos do cliente que não foram faturados"), sqlPedidosEmAberto(),
                            Params {{QStringLiteral("cliente"), r.codigoCliente}, {QStringLiteral("n"), numPedido}});
    poeCampo("data_duplicata", r.dataDuplicata.isValid() ? QVariant(r.dataDuplicata) : QVariant());
    poeCampo("num_pedido", numPedido);
    edtCliente->setText(r.cliente);
    // The lists stand on the codes when they hold them; what they stand on is stored.
    const auto posiciona = [this](Query& lista, int codigo, const char* campo) {
        if (lista.isActive())
            (void)lista.locate(QStringLiteral("codigo"), codigo);
        poeCampo(campo, lista.isActive() && !lista.isEmpty() ? lista.fieldByName(QStringLiteral("codigo")).value() : QVariant());
    };
    posiciona(qryModalidade, r.modalidade, "id_modalidade_pagamento");
    posiciona(qryCondicao, r.condicao, "id_condicao_pagamento");
    poeCampo("pesob", r.pesob.toString());
    poeCampo("pesol", r.pesol.toString());
    if (r.modfrete)
        poeCampo("modfrete", *r.modfrete);
    if (r.vfrete)
        poeCampo("vfrete", r.vfrete->toString());
    if (r.transportadora)
        poeCampo("id_transportadora", *r.transportadora);
    poeCampo("natop", r.natop);
    m_s.dm->qryNF_Saida.post();
    ligaPedido(m_conn, idNfSaida(), numPedido);
    // This screen's own write: the version "Gravar" and "Cancelar" compare with.
    if (m_editando)
        m_versao = versaoNfSaida(m_conn, idNfSaida());
    if (pedidoGerouNfce(m_conn, numPedido))
        alerta(QStringLiteral("Este pedido gerou NFC-e\r\n\r\nGere uma NF-e Referenciada com o CFOP 5.929 ou 6.929"));
    atualiza_itens();
}

void TfrmNF_Saida::pesq_devolucao(int idGarantia)
{
    const GarantiaDaNota r = pesquisaGarantia(m_conn, idGarantia, campoTexto("finnfe"));
    if (r.transportadora) {
        poeCampo("modfrete", textosModFrete().at(1));
        poeCampo("id_transportadora", *r.transportadora);
    }
    if (r.recusa) {
        alerta(*r.recusa);
        focaPedido();
        return;
    }
    if (textosModFrete().contains(r.frete))
        poeCampo("modfrete", r.frete);
    edtCliente->setText(r.fornecedor);
    poeCampo("natop", r.natop);
    const auto posiciona = [this](Query& lista, int codigo, const char* campo) {
        if (lista.isActive() && codigo > 0)
            (void)lista.locate(QStringLiteral("codigo"), codigo);
        poeCampo(campo, lista.isActive() && !lista.isEmpty() ? lista.fieldByName(QStringLiteral("codigo")).value() : QVariant());
    };
    posiciona(qryModalidade, r.modalidade, "id_modalidade_pagamento");
    posiciona(qryCondicao, r.condicao, "id_condicao_pagamento");
    poeCampo("infcpl", r.obs);
    for (auto* c : {cbbModalidade, cbbCondicao, cbbTransportadora})
        c->reload();
    cbbModFrete->reload();
}

void TfrmNF_Saida::btnPesquisaPedidoClick()
{
    if (!cbbTipo_Faturamento->isEnabled())
        return;
    if (!tipoClienteCombo()) {
        const auto g = m_s.consultaGarantia ? m_s.consultaGarantia(this) : std::nullopt;
        if (!g) {
            focaPedido();
            return;
        }
        poeCampo("num_pedido_devolucao", *g);
        edtPedido->reload();
        pesq_devolucao(*g);
        return;
    }
    const auto n = m_s.consultaPedido ? m_s.consultaPedido(this) : std::nullopt;
    if (!n)
        return;
    if (campoInteiro("num_pedido") != m_pedidoSalvo) {
        if (!pergunta(QStringLiteral("Pedido diferente do inicial, isso vai resetar os pedidos agrupados. Deseja continuar?"), false))
            return;
        desligaPedidos(m_conn, idNfSaida());
    }
    poeCampo("num_pedido", *n);
    edtPedido->reload();
    pesq_pedido(*n);
}

void TfrmNF_Saida::btnPesquisaAgruparClick()
{
    if (!m_editando || !m_s.consultaPedido)
        return;
    const auto n = m_s.consultaPedido(this);
    if (!n)
        return;
    const QString situacao = m_conn.selectValue(QStringLiteral("select coalesce(trim(situacao), '') from pedidos where num_pedido = :n"),
                                                Params {{QStringLiteral("n"), *n}})
                                 .toString();
    if (situacao == QLatin1String("NAO ATENDIDO")) {
        alerta(QStringLiteral("Pedido não atendido não pode ser faturado"));
        return;
    }
    edtAgrupar->setText(QString::number(*n));
}

void TfrmNF_Saida::btnAdicionarPedidoClick()
{
    const int n = numero(edtAgrupar->text());
    if (n == 0 || idNfSaida() == 0)
        return;
    const Agrupamento a = agrupaPedido(m_conn, idNfSaida(), n, campoInteiro("num_pedido"));
    if (a.recusa) {
        alerta(*a.recusa);
        edtAgrupar->setFocus();
        return;
    }
    if (!a.adicionado)
        return;
    reabre(qryPedidos, QStringLiteral("id"), idNfSaida());
    poeCampo("vfrete", freteDosPedidos(m_conn, idNfSaida()).toString());
    edtAgrupar->clear();
    edtAgrupar->setFocus();
}

void TfrmNF_Saida::btnDeletarPedidoClick()
{
    if (!qryPedidos.isActive() || qryPedidos.isEmpty())
        return;
    if (!pergunta(QStringLiteral("Deseja realmente deletar?"), false))
        return;
    const int id = idNfSaida();
    desagrupaPedido(m_conn, id, qryPedidos.fieldByName(QStringLiteral("num_pedido")).asInteger());
    reabre(qryPedidos, QStringLiteral("id"), id);
    poeCampo("vfrete", freteDosPedidos(m_conn, id).toString());
    // Outside editing the link is gone at once, and the freight with it.
    if (!m_editando)
        m_s.dm->qryNF_Saida.post();
}

// ---- returned and referenced keys ----

void TfrmNF_Saida::btnAdicionarDevolucaoClick()
{
    const int id = idNfSaida();
    if (id == 0)
        return;
    Query q(m_conn, QStringLiteral("select * from nf_saida_devolucao where 1=0"));
    q.open();
    q.append();
    q.fieldByName(QStringLiteral("chave")).setValue(edtChave_Devolucao->text().trimmed());
    q.fieldByName(QStringLiteral("id_nf_saida")).setValue(id);
    if (!edtPercentual->text().trimmed().isEmpty())
        q.fieldByName(QStringLiteral("percentual")).setAsString(edtPercentual->text().trimmed());
    q.post();
    reabre(qryDevolucao, QStringLiteral("id"), id);
    edtChave_Devolucao->clear();
}

void TfrmNF_Saida::btnDeletarDevolucaoClick()
{
    if (!qryDevolucao.isActive() || qryDevolucao.isEmpty()) {
        alerta(QStringLiteral("Nada para ser deletado"), QStringLiteral("Atenção"));
        return;
    }
    if (!pergunta(QStringLiteral("Deseja realmente deletar?"), true))
        return;
    apagaDevolucao(m_conn, qryDevolucao.fieldByName(QStringLiteral("id_nf_saida_devolucao")).asInteger());
    reabre(qryDevolucao, QStringLiteral("id"), idNfSaida());
}

void TfrmNF_Saida::btnAdicionarReferenciadaClick()
{
    const int id = idNfSaida();
    const QString chave = edtReferenciada->text().trimmed();
    if (id == 0)
        return;
    if (const auto recusa = adicionaReferenciada(m_conn, id, chave)) {
        alerta(*recusa);
        return;
    }
    reabre(qryReferenciadas, QStringLiteral("id_nf_saida"), id);
    edtReferenciada->clear();
}

void TfrmNF_Saida::btnPesquisaReferenciadaClick()
{
    if (!m_editando || !m_s.nova)
        return;
    std::unique_ptr<QDialog> w = m_s.nova(QStringLiteral("TfrmNF_Saida_Referenciadas"));
    if (!w)
        return;
    (void)shell::ui::mostraModal(*w);
    auto* escolha = platform::ui::windowAs<TfrmNF_Saida_Referenciadas>(w.get());
    const QString chave = escolha ? escolha->chaveEscolhida().trimmed() : QString();
    if (chave.isEmpty())
        return;
    edtReferenciada->setText(chave);
    btnAdicionarReferenciadaClick();
}

void TfrmNF_Saida::btnDeletarReferenciadaClick()
{
    if (!qryReferenciadas.isActive() || qryReferenciadas.isEmpty()) {
        alerta(QStringLiteral("Nada para ser deletado"), QStringLiteral("Atenção"));
        return;
    }
    if (!pergunta(QStringLiteral("Deseja realmente deletar?"), true))
        return;
    apagaReferenciada(m_conn, qryReferenciadas.fieldByName(QStringLiteral("id_nf_saida_referenciada")).asInteger());
    reabre(qryReferenciadas, QStringLiteral("id_nf_saida"), idNfSaida());
}

// ---- issuing the NF-e ----

void TfrmNF_Saida::btnNFeClick()
{
    const int atual = idNfSaida();
    const QList<int> pedidos = pedidosDaNota(m_conn, atual);
    if (const auto r = recusaPedidosEmissao(m_conn, pedidos)) {
        alerta(*r);
        return;
    }
    if (atual == 0) {
        alerta(QStringLiteral("Nenhuma NFe para ser transmitida."));
        return;
    }
    if (campoTexto("finnfe") == QLatin1String("AJUSTE")) {
        alerta(QStringLiteral("Esta nota não deve ser transmitida por aqui."));
        if (m_s.dialogs->ask(QStringLiteral("Alerta"), QStringLiteral("Deseja continuar?"), MessageIcon::Warning,
                             DialogButton::Ok | DialogButton::Cancel)
            != DialogButton::Ok)
            return;
    }
    if (nfeJaTransmitida(m_conn, atual)) {
        alerta(QStringLiteral("NFe já transmitida para a SEFAZ."));
        return;
    }
    if (pedidos.size() == 1 && condicaoDiferenteDoPedido(m_conn, pedidos.first(), campoInteiro("id_condicao_pagamento"))
        && !pergunta(QStringLiteral("Condição de pagamento diferente do pedido, vai ser recriado o contas a receber. Deseja continuar?"),
                     false))
        return;
    RoteiroNfe::Origem origem;
    origem.idNfSaida = atual;
    origem.pedidos = pedidos;
    origem.numPedidoDevolucao = campoInteiro("num_pedido_devolucao");
    origem.tipoFaturamento = campoTexto("tipo_faturamento");
    origem.tipoCombo = cbbTipo_Faturamento->currentText();
    if (cbbCondicao->keyValue().isValid() && !cbbCondicao->keyValue().isNull())
        origem.telas.condicaoNfe = cbbCondicao->keyValue().toInt();
    if (cbbIndPres->currentIndex() >= 0)
        origem.telas.presencaNfe = cbbIndPres->currentIndex();
    // A customer invoice whose orders were all unlinked has nothing to be built from.
    if (origem.tipoFaturamento == QLatin1String("CLIENTE") && pedidos.isEmpty()) {
        alerta(QStringLiteral("Adicione pelo menos um pedido para gravar a preparação"));
        return;
    }
    reabre(qryItens, QStringLiteral("id"), atual);
    bool recalcula = true;
    if (campoTexto("vnf").isEmpty() ? false : m_s.dm->qryNF_Saida.fieldByName(QStringLiteral("vnf")).asDecimal() > Decimal())
        recalcula = pergunta(QStringLiteral("Deseja recalcular a nota?"), false);
    RoteiroNfe estrada = roteiro();
    const int id = estrada.reconstroi(origem, recalcula);
    auto& faturas = m_s.dm->qryNF_Saida_Faturas;
    const QString nf0001 = m_conn.selectValue(QStringLiteral("select valor from configuracao where codigo = 'NF0001'")).toString().trimmed();
    if (id > 0)
        faturas.refresh();
    if (faturas.isActive() && !faturas.isEmpty() && nf0001 == QLatin1String("SIM")) {
        auto* w = platform::ui::windowAs<TfrmNF_Saida_Faturas>(
            m_s.instancia ? m_s.instancia(QStringLiteral("TfrmNF_Saida_Faturas")) : nullptr);
        if (!w)
            return;
        w->abre(faturas, id > 0 ? id : atual);
        if (w->showModal() != platform::ui::ModalResult::Ok)
            return;
        faturas.refresh();
    }
    if (id > 0) {
        QStringList chaves;
        for (qryDevolucao.first(); !qryDevolucao.eof(); qryDevolucao.next())
            chaves << qryDevolucao.fieldByName(QStringLiteral("chave")).asString().trimmed();
        if (!estrada.prepara(origem, id, chaves, nfe(), [this](const QString& t, const QString& m) { alerta(m, t); }))
            return;
        recarregaNotas();
        posicionaNota(id);
        atualiza_itens();
        estrada.transmite({id, campoInteiro("id_condicao_pagamento"), 0});
    }
    m_s.dm->qryNF_Saida_Envios.refresh();
}

// ---- actions on transmissions ----

void TfrmNF_Saida::btn2ViaClick()
{
    const int id = idNfSaida();
    if (const auto r = recusaSegundaVia(m_conn, id)) {
        // An authorised invoice whose receivables, boletos and mail never ran gets them now.
        if (!roteiro().concluiAutorizada(id))
            alerta(*r);
        return;
    }
    auto& envios = m_s.dm->qryNF_Saida_Envios;
    if (!envios.isActive() || envios.isEmpty())
        return;
    const int idEnvio = envios.fieldByName(QStringLiteral("id_nf_saida_envio")).asInteger();
    const QString arquivo = arquivoNfe(m_s.configuracao ? m_s.configuracao().caminhoDfe : QString(),
                                       envios.fieldByName(QStringLiteral("chave")).asString());
    if (!QFileInfo::exists(arquivo)) {
        QDir().mkpath(QFileInfo(arquivo).absolutePath());
        QFile f(arquivo);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(envios.fieldByName(QStringLiteral("xml")).asString().toUtf8());
    }
    auto& emissor = m_s.dm->emissor;
    nfe().NotasFiscais().Clear();
    if (!nfe().NotasFiscais().LoadFromFile(arquivo) || !emissor.temDocumento())
        return;
    emissor.consultar();
    if (emissor.cStat() != 100)
        return;
    RoteiroNfe estrada = roteiro();
    estrada.registraAutorizacaoRecuperada(idEnvio, id, emissor.nNF(), emissor.chave(), emissor.xml());
    envios.refresh();
    (void)estrada.concluiAutorizada(id);
    auto& danfe = m_s.dm->ZUDaNFeDANFEFR1;
    danfe.MostraPreview = true;
    danfe.MostraSetup = false;
    danfe.Impressora = m_s.dm->leConfiguracao(QStringLiteral("NFE"), QStringLiteral("IMPRESSORA"));
    danfe.ExibeTotalTributosItem = true;
    danfe.MargemEsquerda = 0;
    danfe.MargemDireita = 0;
    danfe.FastFile() = (m_s.configuracao ? m_s.configuracao().pastaPrograma : QString()) + QStringLiteral("dfe/DANFeRetrato.fr3");
    nfe().NotasFiscais().Imprimir();
}

void TfrmNF_Saida::btnImprimirClick()
{
    const auto autorizada = envioDaNota(m_conn, idNfSaida(), QStringLiteral("AUTORIZADA"));
    if (!autorizada) {
        alerta(QStringLiteral("Nenhuma nota para fazer segunda via"), QStringLiteral("alerta"));
        return;
    }
    auto& envios = m_s.dm->qryNF_Saida_Envios;
    if (envios.isActive())
        (void)envios.locate(QStringLiteral("id_nf_saida_envio"), autorizada->id);
    try {
        auto& emissor = m_s.dm->emissor;
        const ConfiguracaoFaturamento cfg = m_s.configuracao ? m_s.configuracao() : ConfiguracaoFaturamento {};
        nfe().NotasFiscais().Clear();
        const QString arquivo = arquivoNfe(cfg.caminhoDfe, autorizada->chave);
        if (!QFileInfo::exists(arquivo) || !nfe().NotasFiscais().LoadFromFile(arquivo) || !emissor.temDocumento()) {
            alerta(QStringLiteral("Não foi localizada esta nfe para re-impressão"));
            return;
        }
        if (emissor.cStat() != 100)
            emissor.consultar();
        if (emissor.cStat() != 100) {
            alerta(QStringLiteral("NF não autorizada para impressão"));
            return;
        }
        auto& danfe = m_s.dm->ZUDaNFeDANFEFR1;
        danfe.FastFile() = cfg.pastaPrograma + QStringLiteral("dfe/DANFeRetrato.fr3");
        danfe.MostraPreview = true;
        danfe.MostraSetup = false;
        danfe.Impressora = m_s.dm->leConfiguracao(QStringLiteral("NFE"), QStringLiteral("IMPRESSORA"));
        danfe.ExibeTotalTributosItem = true;
        nfe().NotasFiscais().Imprimir();
        if (!m_s.dialogs->askYesNo(QStringLiteral("Alerta"), QStringLiteral("Deseja enviar a nota para o cliente?")))
            return;
        const int cliente = clienteDoPedido(m_conn, campoInteiro("num_pedido"));
        const QString copia = m_s.dm->leConfiguracao(QStringLiteral("EMAIL"), QStringLiteral("EMAILCOPIA"));
        auto destino = destinoEmailNfe(m_conn, cliente, copia);
        if (!destino && m_conn.selectValue(QStringLiteral("select 1 from clientes_contatos where id_cliente = :id and setor = 'NFE'"),
                                           Params {{QStringLiteral("id"), cliente}})
                            .isNull()) {
            if (m_s.contatosCliente)
                m_s.contatosCliente(cliente);
            destino = destinoEmailNfe(m_conn, cliente, copia);
        }
        if (!destino)
            return;
        const QString fantasia = m_conn.selectValue(QStringLiteral("select coalesce(trim(fantasia), '') from empresa limit 1")).toString();
        const QStringList corpo {QStringLiteral("NFE enviada por ") + fantasia};
        emissor.nota().EnviarEmail(destino->para, QStringLiteral("Nfe"), &corpo, true, &destino->copias, nullptr, nullptr, true,
                                   nullptr);
    } catch (const std::exception& e) {
        alerta(transmissao::mensagemDe(e));
    }
}

void TfrmNF_Saida::btnDownloadClick()
{
    auto& envios = m_s.dm->qryNF_Saida_Envios;
    if (!envios.isActive() || envios.isEmpty())
        return;
    const QVariant ibge = m_conn.selectValue(QStringLiteral("select coalesce(trim(id_municipio_ibge), '') from empresa limit 1"));
    const QString cnpj = m_conn.selectValue(QStringLiteral("select coalesce(trim(cnpj), '') from empresa limit 1")).toString();
    (void)nfe().DistribuicaoDFePorChaveNFe(ibge.toString().left(2).toInt(), cnpj,
                                           envios.fieldByName(QStringLiteral("chave")).asString().trimmed());
    const QString destino = m_s.arquivoDownload ? m_s.arquivoDownload() : QString();
    if (destino.isEmpty())
        return;
    QFile f(destino);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(nfe().WebServices().DistribuicaoDFe.RetWS().toUtf8());
}

void TfrmNF_Saida::btnCancelarNFClick()
{
    const int id = idNfSaida();
    if (const auto c = envioDaNota(m_conn, id, QStringLiteral("CANCELADA"))) {
        alerta(QStringLiteral("Nota já foi cancelada."));
        m_s.dm->imprime_cancelamento_nf(c->id);
        return;
    }
    const auto a = envioDaNota(m_conn, id, QStringLiteral("AUTORIZADA"));
    if (!a) {
        alerta(QStringLiteral("Nenhuma nota autorizada para cancelar"));
        return;
    }
    auto& envios = m_s.dm->qryNF_Saida_Envios;
    (void)envios.locate(QStringLiteral("id_nf_saida_envio"), a->id);
    const QString arquivo = arquivoNfe(m_s.configuracao ? m_s.configuracao().caminhoDfe : QString(), a->chave);
    if (!QFileInfo::exists(arquivo)) {
        alerta(QStringLiteral("Arquivo XML não encontrado na pasta padrão das notas"));
        return;
    }
    if (nfSaidaTemContasReceber(m_conn, id))
        alerta(QStringLiteral("ATENÇÃO: Esta nota possui contas a receber, caso seja necesssário estas parcelas precisam ser "
                              "excluidas manualmente"),
               QStringLiteral("alerta"));
    nfe().NotasFiscais().Clear();
    (void)nfe().NotasFiscais().LoadFromFile(arquivo);
    if (auto* w = platform::ui::windowAs<transmissao::ui::TfrmNF_Cancelamento>(
            m_s.instancia ? m_s.instancia(QStringLiteral("TfrmNF_Cancelamento")) : nullptr)) {
        w->CodCliente = clienteDasContasReceber(m_conn, id);
        w->idNfSaida = id;
        (void)w->showModal();
    }
    envios.refresh();
}

void TfrmNF_Saida::btnCartaCClick()
{
    const int id = idNfSaida();
    const auto a = envioDaNota(m_conn, id, QStringLiteral("AUTORIZADA"));
    if (envioDaNota(m_conn, id, QStringLiteral("CANCELADA")) || !a) {
        alerta(QStringLiteral("Nota cancelada não pode fazer carta de correção"));
        return;
    }
    auto& envios = m_s.dm->qryNF_Saida_Envios;
    (void)envios.locate(QStringLiteral("id_nf_saida_envio"), a->id);
    const QString arquivo = arquivoNfe(m_s.configuracao ? m_s.configuracao().caminhoDfe : QString(), a->chave);
    if (!QFileInfo::exists(arquivo)) {
        alerta(QStringLiteral("Arquivo XML não encontrado na pasta padrão das notas"));
        return;
    }
    nfe().NotasFiscais().Clear();
    (void)nfe().NotasFiscais().LoadFromFile(arquivo);
    if (auto* w = platform::ui::windowAs<transmissao::ui::TfrmCarta_Correcao>(
            m_s.instancia ? m_s.instancia(QStringLiteral("TfrmCarta_Correcao")) : nullptr)) {
        w->idNfSaida = id;
        (void)w->showModal();
    }
    envios.refresh();
}

void TfrmNF_Saida::btnDeletarEnvioClick()
{
    auto& envios = m_s.dm->qryNF_Saida_Envios;
    if (!envios.isActive() || envios.isEmpty())
        return;
    const QString status = envios.fieldByName(QStringLiteral("status")).asString();
    if (envioNuncaApagado(status) || (envioPedeSenha(status) && !senhaEspecial())) {
        alerta(QStringLiteral("Essa transmissão de NFe não pode ser deletada"));
        return;
    }
    if (m_s.dialogs->ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente deletar?"), MessageIcon::Warning,
                         DialogButton::Yes | DialogButton::No, DialogButton::No)
        != DialogButton::Yes)
        return;
    transmissao::RegistroEnvios(m_conn).apaga(envios.fieldByName(QStringLiteral("id_nf_saida_envio")).asInteger());
    envios.refresh();
}

void TfrmNF_Saida::grdEnviosDblClick()
{
    auto& envios = m_s.dm->qryNF_Saida_Envios;
    if (!envios.isActive() || envios.isEmpty())
        return;
    TfrmNf_ver ver(m_conn, this);
    ver.abre(envios.fieldByName(QStringLiteral("id_nf_saida_envio")).asInteger());
    (void)ver.showModal();
}

void TfrmNF_Saida::btnIncNumClick()
{
    if (!m_s.liberacao || !m_s.liberacao(QString::fromLatin1(kProgramaNfSaida), QStringLiteral("master"), QString())) {
        alerta(QStringLiteral("Sem permissão para acessar"));
        return;
    }
    if (!pergunta(QStringLiteral("Deseja realmente incrementar a numeracao?"), true, QStringLiteral("alerta")))
        return;
    (void)consomeNumeroNfe(m_conn, m_s.idUsuario ? m_s.idUsuario() : 0);
    recarregaNotas();
    m_s.dm->qryNF_Saida.last();
    atualiza_itens();
}

void TfrmNF_Saida::btnInuNumClick()
{
    if (QDialog* w = m_s.instancia ? m_s.instancia(QStringLiteral("TfrmInutilizacao_Num")) : nullptr)
        (void)shell::ui::mostraModal(*w);
}

void TfrmNF_Saida::btnDevRessClick()
{
    if (std::unique_ptr<QDialog> w = m_s.nova ? m_s.nova(QStringLiteral("TfrmNF_Saida_Devolucao")) : nullptr) {
        // the adjustment invoice takes this invoice's presence
        if (auto* ajuste = platform::ui::windowAs<TfrmNF_Saida_Devolucao>(w.get()); ajuste && !campoTexto("indpres").isEmpty())
            ajuste->indpres = campoTexto("indpres");
        (void)w->exec();
    }
}

void TfrmNF_Saida::btnEtiquetaClick()
{
    QDialog* w = m_s.instancia ? m_s.instancia(QStringLiteral("TfrmEtiqueta_Transportadora")) : nullptr;
    if (!w)
        return;
    if (auto* etiqueta = platform::ui::windowAs<TfrmEtiqueta_Transportadora>(w)) {
        etiqueta->edtPedido->setText(edtPedido->text().trimmed());
        etiqueta->edtVolumes->setText(edtQvol->text().trimmed());
        etiqueta->tipoFaturamento = tipoClienteCombo() ? QStringLiteral("CLIENTE") : QStringLiteral("FORNECEDOR");
        etiqueta->abertaPelaNota = true;
    }
    (void)w->exec();
}

void TfrmNF_Saida::btnEnviarClick()
{
    m_s.dialogs->showMessage(QStringLiteral("Funcionalidade indisponível"));
}

// ---- the instalments dialog ----

TfrmNF_Saida_Faturas::TfrmNF_Saida_Faturas(platform::db::Connection& conn, platform::ui::DialogService& dialogs, QWidget* parent)
    : BaseWindow(parent), m_conn(conn), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("frmNF_Saida_Faturas"));
    setWindowTitle(QStringLiteral("Faturas"));
    resize(480, 320);
    auto* v = new QVBoxLayout(this);
    dsFaturas = new platform::ui::DataSource(this);
    grdFaturas = new DbGrid(this);
    grdFaturas->setObjectName(QStringLiteral("grdFaturas"));
    grdFaturas->setDataSource(dsFaturas);
    grdFaturas->setColumns(colunas({{"ndup", "Duplicata"}, {"dvenc", "Vencimento"}, {"vdup", "Valor"}}));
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
    connect(btnVoltar, &QPushButton::clicked, this, [this] { setModalResult(platform::ui::ModalResult::Cancel); });
}

void TfrmNF_Saida_Faturas::abre(Query& faturas, int idNfSaida)
{
    m_faturas = &faturas;
    m_id = idNfSaida;
    dsFaturas->setDataset(&faturas);
    grdFaturas->reload();
}

void TfrmNF_Saida_Faturas::btnConfirmarClick()
{
    if (m_faturas && m_faturas->isEditing())
        m_faturas->post();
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
    qryEnvio.setSql(QStringLiteral("select * from nf_saida_envios where id_nf_saida_envio= :id"));
    qryEnvio.setReadOnly(true);
    dsEnvio = new platform::ui::DataSource(this);
    dsEnvio->setDataset(&qryEnvio);
    auto* f = new QFormLayout;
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
    mmoXml->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmoXml->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmoXml->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    v->addWidget(mmoXml, 1);
}

void TfrmNf_ver::abre(int idNfSaidaEnvio)
{
    qryEnvio.close();
    qryEnvio.setParam(QStringLiteral("id"), idNfSaidaEnvio);
    qryEnvio.open();
}

} // namespace kiv::invoicing::telas::ui
