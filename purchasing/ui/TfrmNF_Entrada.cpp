#include "purchasing/ui/TfrmNF_Entrada.h"

#include "purchasing/CalculosNfEntrada.h"
#include "purchasing/GravaNfEntrada.h"
#include "purchasing/RecuperaNfEntrada.h"
#include "purchasing/StatusNfEntrada.h"
#include "purchasing/custos/AnaliseCustos.h"
#include "purchasing/ui/TfrmNF_Entrada_Confirma.h"
#include "purchasing/ui/TfrmNf_Entrada_Grava.h"

#include "platform/db/Connection.h"
#include "platform/ui/DialogService.h"
#include "registers/consultas/ui/EscolhasCadastros.h"
#include "registers/produtos/CodigosProduto.h"
#include "registers/produtos/ui/EscolhaProduto.h"
#include "shell/Gravacao.h"
#include "shell/Valores.h"
#include "shell/ui/TfrmLoading.h"

#include <QBrush>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <optional>

namespace kiv::purchasing::ui {

using platform::db::Params;
using platform::ui::DialogButton;
using platform::ui::MessageIcon;

namespace {

struct Coluna {
    const char* campo;
    const char* titulo;
    bool editavel;
    int casas;   // -1 text
};

// The grid's columns in their order.
constexpr Coluna kColunas[] = {
    {"codigo_prod_fornec", "Codigo NF", false, -1}, {"codigo_produto", "Codigo Produto", false, -1},
    {"ucom", "Un", false, -1}, {"descricao", "Descrição", false, -1}, {"marca", "Marca", false, -1},
    {"qcom", "Qtde", false, 3}, {"multiplo", "Multiplo", true, 0}, {"qtde_real", "Qtde Real", true, 3},
    {"qtde_conferida", "Qtde Conferida", true, 3}, {"vuncom", "Preço", true, 3}, {"valor_real", "Preço Real", true, 3},
    {"vprod", "Total", false, 2}, {"custo_real", "Custo Real", false, 2}, {"preco_venda", "Preço Venda", true, 2},
    {"cean", "Cod. Barras", false, -1}, {"ncm", "NCM", false, -1}, {"cfop", "CFOP", false, -1},
    {"vfrete", "Frete", false, 2}, {"vseg", "Seguro", false, 2}, {"voutro", "Desp. Acess.", false, 2},
    {"vdesc", "Desc", false, 2}, {"cst", "CST", false, -1}, {"picms", "%ICMS", false, 2},
    {"vicms", "Valor ICMS", false, 2}, {"difal", "Difal", true, 2}, {"vbcst", "Base ST", true, 2},
    {"pmvast", "%Mva ST", false, 2}, {"picmsst", "%Icms ST", false, 2}, {"vicmsst", "Val Icms ST", false, 2},
    {"i_cst", "CST Ipi", false, -1}, {"i_vbc", "Val Base Ipi", false, 2}, {"i_pipi", "%Ipi", false, 2},
    {"i_vipi", "Valor Ipi", false, 2}, {"p_ppis", "%Pis", true, 2}, {"p_vpis", "PIS", true, 2},
    {"c_pcofins", "%Cofins", true, 2}, {"c_vcofins", "Cofins", true, 2},
};

const QColor kCorDivergente(255, 99, 71);

QString dinheiro(const Decimal& v, int casas = 2)
{
    return v.round(casas).format(casas == 3 ? u"#,##0.000" : (casas == 0 ? u"0" : u"#,##0.00"));
}

// The header's amounts in the shop's format ("1.234,56"; "10.50" is ten and a half); what is no
// number reads as 0, and the save's checks bound the rest.
Decimal leValor(const QString& texto)
{
    return shell::leNumero(texto, true).valor.value_or(Decimal());
}

QDate leData(const QString& texto) { return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy")); }

QString mostraData(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

} // namespace

const QStringList& TfrmNF_Entrada::colunasGrade()
{
    static const QStringList nomes = [] {
        QStringList n;
        for (const auto& c : kColunas)
            n << QString::fromLatin1(c.campo);
        return n;
    }();
    return nomes;
}

TfrmNF_Entrada::TfrmNF_Entrada(ServicosNfEntrada servicos, QWidget* parent) : BaseWindow(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmNF_Entrada"));
    setWindowTitle(QStringLiteral("NF Entrada"));
    setKeyPreview(true);
    setEnterAsTab(true);
    buildUi();
    modo(false);
}

TfrmNF_Entrada::~TfrmNF_Entrada() = default;

void TfrmNF_Entrada::buildUi()
{
    auto* raiz = new QVBoxLayout(this);
    const auto botao = [this](QPushButton*& b, const char* nome, const char* texto, QLayout* onde) {
        b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        onde->addWidget(b);
    };
    auto* barraFerramentas = new QHBoxLayout;
    botao(btnRelatorio, "btnRelatorio", "Relatório", barraFerramentas);
    botao(btnRecupera, "btnRecupera", "Recupera", barraFerramentas);
    botao(btnAnalise, "btnAnalise", "Análise/C", barraFerramentas);
    botao(btnContas_Pagar, "btnContas_Pagar", "C. a Pagar", barraFerramentas);
    botao(btnXml, "btnXml", "Xml", barraFerramentas);
    barraFerramentas->addStretch();
    raiz->addLayout(barraFerramentas);

    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(QStringLiteral("pgcPrincipal"));
    tsFicha = new QWidget;
    tsFicha->setObjectName(QStringLiteral("tsFicha"));
    tsTodas = new QWidget;
    tsTodas->setObjectName(QStringLiteral("tsTodas"));
    pgcPrincipal->addTab(tsFicha, QStringLiteral("Ficha"));
    pgcPrincipal->addTab(tsTodas, QStringLiteral("Todas"));
    raiz->addWidget(pgcPrincipal, 1);

    // "Ficha": the header pages above, the items and instalments below.
    auto* ficha = new QVBoxLayout(tsFicha);
    pgcFicha = new QTabWidget;
    pgcFicha->setObjectName(QStringLiteral("pgcFicha"));
    ficha->addWidget(pgcFicha);
    auto* dados = new QWidget;
    dados->setObjectName(QStringLiteral("tsDados_NF"));
    auto* detalhes = new QWidget;
    detalhes->setObjectName(QStringLiteral("tsDetalhes"));
    pgcFicha->addTab(dados, QStringLiteral("Dados da NF"));
    pgcFicha->addTab(detalhes, QStringLiteral("Detalhes"));

    auto* g = new QGridLayout(dados);
    int linha = 0;
    int coluna = 0;
    const auto campo = [&](QWidget* w, const char* nome, const char* rotulo, int largura = 1) {
        w->setObjectName(QString::fromLatin1(nome));
        if (coluna + largura * 2 > 8) {
            ++linha;
            coluna = 0;
        }
        g->addWidget(new QLabel(QString::fromUtf8(rotulo)), linha, coluna);
        g->addWidget(w, linha, coluna + 1, 1, largura * 2 - 1);
        coluna += largura * 2;
    };
    const auto texto = [](QLineEdit*& e) { return e = new QLineEdit; };
    cmbFornecedor = new QComboBox;
    campo(cmbFornecedor, "cmbFornecedor", "Fornecedor", 2);
    btnPesquisa_Fornecedor = new QPushButton(QStringLiteral("..."));
    btnPesquisa_Fornecedor->setObjectName(QStringLiteral("btnPesquisa_Fornecedor"));
    g->addWidget(btnPesquisa_Fornecedor, linha, coluna - 1, Qt::AlignRight);
    btnPesquisa_Fornecedor->setFixedWidth(28);
    campo(texto(edtNumero_NF), "edtNumero_NF", "Número NF");
    btnPesquisa_NF = new QPushButton(QStringLiteral("..."));
    btnPesquisa_NF->setObjectName(QStringLiteral("btnPesquisa_NF"));
    g->addWidget(btnPesquisa_NF, linha, coluna - 1, Qt::AlignRight);
    btnPesquisa_NF->setFixedWidth(28);
    campo(texto(edtData_Emissao), "edtData_Emissao", "Data Emissao");
    campo(texto(edtStatus), "edtStatus", "Status");
    btnDivergencia = new QPushButton(QStringLiteral("Divergência"));
    btnDivergencia->setObjectName(QStringLiteral("btnDivergencia"));
    g->addWidget(btnDivergencia, linha, coluna);
    coluna += 2;
    cmbTransportadora = new QComboBox;
    campo(cmbTransportadora, "cmbTransportadora", "Transportadora", 2);
    btnPesquisa_Transportadora = new QPushButton(QStringLiteral("..."));
    btnPesquisa_Transportadora->setObjectName(QStringLiteral("btnPesquisa_Transportadora"));
    g->addWidget(btnPesquisa_Transportadora, linha, coluna - 1, Qt::AlignRight);
    btnPesquisa_Transportadora->setFixedWidth(28);
    campo(texto(edtOrdem_Compra), "edtOrdem_Compra", "N° Ord Compra");
    campo(texto(edtOrdem_Garantia), "edtOrdem_Garantia", "N° Ord Garantia");
    campo(texto(edtValor_Total), "edtValor_Total", "Valor Total da Nota");
    campo(texto(edtAnalise), "edtAnalise", "Análise Custo");
    campo(texto(edtResp_Conferencia), "edtResp_Conferencia", "Resp Conferência");
    campo(texto(edtResp_Guardar), "edtResp_Guardar", "Resp P/Guardar");
    campo(texto(edtValor_Desconto), "edtValor_Desconto", "Valor Desconto");
    campo(texto(edtValor_IPI), "edtValor_IPI", "Valor IPI");
    campo(texto(edtValor_Produtos), "edtValor_Produtos", "Valor Total dos Produtos");
    campo(texto(edtNatureza), "edtNatureza", "Natureza da Operação");
    campo(texto(edtValor_ST), "edtValor_ST", "Valor do ICMS ST");
    campo(texto(edtUf), "edtUf", "Uf");
    campo(texto(edtTipo_Entrada), "edtTipo_Entrada", "Tipo de entrada");
    auto* grupoFrete = new QGroupBox;
    auto* gf = new QHBoxLayout(grupoFrete);
    const auto valorFrete = [&](QLineEdit*& e, const char* nome, const char* rotulo) {
        e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(nome));
        gf->addWidget(new QLabel(QString::fromUtf8(rotulo)));
        gf->addWidget(e);
    };
    valorFrete(edtValor_Desp, "edtValor_Desp", "Valor Desp. Aces.");
    valorFrete(edtValor_Seguro, "edtValor_Seguro", "Valor Seguro");
    valorFrete(edtValor_Frete, "edtValor_Frete", "Valor Frete");
    gf->addWidget(new QLabel(QStringLiteral("% Frete")));
    lblPerc_Frete = new QLabel(QStringLiteral("0%"));
    lblPerc_Frete->setObjectName(QStringLiteral("lblPerc_Frete"));
    gf->addWidget(lblPerc_Frete);
    btnRatear = new QPushButton(QStringLiteral("Ratear"));
    btnRatear->setObjectName(QStringLiteral("btnRatear"));
    gf->addWidget(btnRatear);
    lblXml_Nao_Verificado = new QLabel(QStringLiteral("XML não verificado: quem assinou não foi conferido"));
    lblXml_Nao_Verificado->setObjectName(QStringLiteral("lblXml_Nao_Verificado"));
    lblXml_Nao_Verificado->setStyleSheet(QStringLiteral("color: #c81e1e; font-weight: bold;"));
    lblXml_Nao_Verificado->hide();
    gf->addWidget(lblXml_Nao_Verificado);
    grupoFrete->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    g->addWidget(grupoFrete, linha + 1, 0, 1, 8);
    g->setRowStretch(linha + 2, 1);
    pgcFicha->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    auto* fd = new QFormLayout(detalhes);
    const auto detalhe = [&](QLineEdit*& e, const char* nome, const char* rotulo) {
        e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(nome));
        fd->addRow(QString::fromUtf8(rotulo), e);
    };
    detalhe(edtBase_ST, "edtBase_ST", "Base de Calculo de ST");
    detalhe(edtValor_ICMS, "edtValor_ICMS", "Valor ICMS");
    detalhe(edtBase_ICMS, "edtBase_ICMS", "Base de Cálculo de ICMS");
    detalhe(edtSerie, "edtSerie", "Série");
    detalhe(edtChave, "edtChave", "Chave");
    detalhe(edtData_Entrada, "edtData_Entrada", "Data entrada");
    detalhe(edtQuantidade, "edtQuantidade", "Quantidade");
    detalhe(edtPeso_Liquido, "edtPeso_Liquido", "Peso Líquido");
    detalhe(edtPeso_Bruto, "edtPeso_Bruto", "Peso Bruto");
    memXml = new QPlainTextEdit;
    memXml->setObjectName(QStringLiteral("memXml"));
    memXml->setReadOnly(true);
    memXml->setMaximumHeight(90);
    fd->addRow(QStringLiteral("XML"), memXml);

    pgcItens = new QTabWidget;
    pgcItens->setObjectName(QStringLiteral("pgcItens"));
    ficha->addWidget(pgcItens, 1);
    auto* paginaItens = new QWidget;
    paginaItens->setObjectName(QStringLiteral("tsItens"));
    auto* li = new QVBoxLayout(paginaItens);
    dbgItens = new QTableWidget(0, int(std::size(kColunas)));
    dbgItens->setObjectName(QStringLiteral("dbgItens"));
    QStringList titulos;
    for (const auto& c : kColunas)
        titulos << QString::fromUtf8(c.titulo);
    dbgItens->setHorizontalHeaderLabels(titulos);
    dbgItens->verticalHeader()->hide();
    li->addWidget(dbgItens, 1);
    auto* bi = new QHBoxLayout;
    botao(btnExcluir_Item, "btnExcluir_Item", "Excluir Item", bi);
    botao(btnDesvincular_Item, "btnDesvincular_Item", "Desvincular Item", bi);
    bi->addStretch();
    li->addLayout(bi);
    pgcItens->addTab(paginaItens, QStringLiteral("Itens"));
    dbgFaturas = new QTableWidget(0, 4);
    dbgFaturas->setObjectName(QStringLiteral("dbgFaturas"));
    dbgFaturas->setHorizontalHeaderLabels(QStringList{QStringLiteral("N° Duplicata"), QStringLiteral("Vlr. Duplicatas"), QStringLiteral("Vencimento"), QStringLiteral("N° Dias")});
    dbgFaturas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgFaturas->verticalHeader()->hide();
    pgcItens->addTab(dbgFaturas, QStringLiteral("Faturas"));

    // "Todas": the list with its search.
    auto* todas = new QVBoxLayout(tsTodas);
    auto* pesquisa = new QGroupBox(QStringLiteral("Pesquisa"));
    auto* lp = new QHBoxLayout(pesquisa);
    edtPesquisa_Numero = new QLineEdit;
    edtPesquisa_Numero->setObjectName(QStringLiteral("edtPesquisa_Numero"));
    cmbPesquisa_Status = new QComboBox;
    cmbPesquisa_Status->setObjectName(QStringLiteral("cmbPesquisa_Status"));
    cmbPesquisa_Status->addItems(QStringList{QStringLiteral("TODOS"), kEntrada, kConferida, kDivergente, kLiberada, kGuardada});
    cmbPesquisa_Fornecedor = new QComboBox;
    cmbPesquisa_Fornecedor->setObjectName(QStringLiteral("cmbPesquisa_Fornecedor"));
    lp->addWidget(new QLabel(QStringLiteral("Nº da NFe")));
    lp->addWidget(edtPesquisa_Numero);
    lp->addWidget(new QLabel(QStringLiteral("Status")));
    lp->addWidget(cmbPesquisa_Status);
    lp->addWidget(new QLabel(QStringLiteral("Fornecedor")));
    lp->addWidget(cmbPesquisa_Fornecedor, 1);
    botao(btnPesquisa_Fornecedor_Todas, "btnPesquisa_Fornecedor_Todas", "...", lp);
    botao(btnPesquisar, "btnPesquisar", "Pesquisar", lp);
    todas->addWidget(pesquisa);
    dbgTodas = new QTableWidget(0, 7);
    dbgTodas->setObjectName(QStringLiteral("dbgTodas"));
    dbgTodas->setHorizontalHeaderLabels(QStringList{QStringLiteral("Num.Nf"), QStringLiteral("Valor Nf"), QStringLiteral("Fornecedor"),
                                         QStringLiteral("Status"), QStringLiteral("Data Emissão"),
                                         QStringLiteral("Data Entrada"), QStringLiteral("Chave")});
    dbgTodas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgTodas->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgTodas->verticalHeader()->hide();
    todas->addWidget(dbgTodas, 1);

    auto* barra = new QHBoxLayout;
    botao(btnNovo, "btnNovo", "Novo", barra);
    botao(btnGravar, "btnGravar", "Gravar", barra);
    botao(btnModificar, "btnModificar", "Modificar", barra);
    botao(btnExcluir, "btnExcluir", "Excluir", barra);
    botao(btnCancelar, "btnCancelar", "Cancelar", barra);
    barra->addStretch();
    botao(btnPrimeiro, "btnPrimeiro", "Primeiro", barra);
    botao(btnAnterior, "btnAnterior", "Anterior", barra);
    botao(btnProximo, "btnProximo", "Próximo", barra);
    botao(btnUltimo, "btnUltimo", "Último", barra);
    botao(btnFechar, "btnFechar", "Fechar", barra);
    raiz->addLayout(barra);

    const auto liga = [this](QPushButton* b, void (TfrmNF_Entrada::*h)()) {
        connect(b, &QPushButton::clicked, this, [this, h] { (this->*h)(); });
    };
    liga(btnNovo, &TfrmNF_Entrada::btnNovoClick);
    liga(btnGravar, &TfrmNF_Entrada::btnGravarClick);
    liga(btnModificar, &TfrmNF_Entrada::btnModificarClick);
    liga(btnExcluir, &TfrmNF_Entrada::btnExcluirClick);
    liga(btnCancelar, &TfrmNF_Entrada::btnCancelarClick);
    liga(btnPrimeiro, &TfrmNF_Entrada::btnPrimeiroClick);
    liga(btnAnterior, &TfrmNF_Entrada::btnAnteriorClick);
    liga(btnProximo, &TfrmNF_Entrada::btnProximoClick);
    liga(btnUltimo, &TfrmNF_Entrada::btnUltimoClick);
    liga(btnRelatorio, &TfrmNF_Entrada::btnRelatorioClick);
    liga(btnRecupera, &TfrmNF_Entrada::btnRecuperaClick);
    liga(btnAnalise, &TfrmNF_Entrada::btnAnaliseClick);
    liga(btnContas_Pagar, &TfrmNF_Entrada::btnContas_PagarClick);
    liga(btnXml, &TfrmNF_Entrada::btnXmlClick);
    liga(btnDivergencia, &TfrmNF_Entrada::btnDivergenciaClick);
    liga(btnRatear, &TfrmNF_Entrada::btnRatearClick);
    liga(btnExcluir_Item, &TfrmNF_Entrada::btnExcluir_ItemClick);
    liga(btnDesvincular_Item, &TfrmNF_Entrada::btnDesvincular_ItemClick);
    liga(btnPesquisar, &TfrmNF_Entrada::btnPesquisarClick);
    liga(btnPesquisa_Fornecedor, &TfrmNF_Entrada::btnPesquisa_FornecedorClick);
    liga(btnPesquisa_Fornecedor_Todas, &TfrmNF_Entrada::btnPesquisa_Fornecedor_TodasClick);
    liga(btnPesquisa_Transportadora, &TfrmNF_Entrada::btnPesquisa_TransportadoraClick);
    liga(btnPesquisa_NF, &TfrmNF_Entrada::btnPesquisa_NFClick);
    connect(btnFechar, &QPushButton::clicked, this, [this] { close(); });
    connect(dbgItens, &QTableWidget::cellChanged, this, [this](int l, int c) {
        if (m_altera && m_editando && dbgItens->item(l, c))
            itemEditado(l, colunasGrade().at(c), dbgItens->item(l, c)->text());
    });
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this](int) {
        edtPesquisa_Numero->clear();
        cmbPesquisa_Status->setCurrentIndex(0);
        const bool naFicha = pgcPrincipal->currentWidget() == tsFicha;
        if (!naFicha)
            for (QPushButton* b : {btnNovo, btnGravar, btnModificar, btnExcluir, btnCancelar, btnPrimeiro, btnAnterior,
                                   btnProximo, btnUltimo, btnFechar})
                b->setEnabled(false);
        if (naFicha) {
            modo(m_editando);
            atualiza();
        } else {
            btnPesquisarClick();
        }
    });
    connect(dbgTodas, &QTableWidget::cellActivated, this, [this](int l, int) {
        const int id = dbgTodas->item(l, 0)->data(Qt::UserRole).toInt();
        for (int i = 0; i < m_lista.size(); ++i)
            if (m_lista[i].inteiro(QStringLiteral("id_nf_entrada")) == id)
                m_atual = i;
        pgcPrincipal->setCurrentWidget(tsFicha);
    });
    for (QLineEdit* e : {edtValor_Desconto, edtValor_IPI, edtValor_ST, edtValor_Frete, edtValor_Desp, edtValor_Seguro,
                         edtValor_Produtos})
        connect(e, &QLineEdit::editingFinished, this, [this] {
            if (m_editando)
                calctotal();
        });
    edtNumero_NF->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edtNumero_NF));
    edtPesquisa_Numero->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edtPesquisa_Numero));
    edtData_Emissao->installEventFilter(this);
    for (QLineEdit* e : {edtValor_Desconto, edtValor_IPI, edtValor_ST, edtValor_Frete, edtValor_Desp, edtValor_Seguro})
        e->installEventFilter(this);
    dbgItens->installEventFilter(this);
    connect(cmbFornecedor, &QComboBox::activated, this, [this](int) { cmbFornecedorChange(); });
    resize(1200, 760);
}

bool TfrmNF_Entrada::eventFilter(QObject* watched, QEvent* event)
{
    // The value boxes take digits and the comma; keys without text (backspace, arrows) pass.
    if (event->type() == QEvent::KeyPress
        && (watched == edtValor_Desconto || watched == edtValor_IPI || watched == edtValor_ST
            || watched == edtValor_Frete || watched == edtValor_Desp || watched == edtValor_Seguro)) {
        const QString t = static_cast<QKeyEvent*>(event)->text();
        if (!t.isEmpty() && t.at(0).isPrint() && !t.at(0).isDigit() && t.at(0) != QLatin1Char(','))
            return true;
    }
    if (m_editando && watched == edtData_Emissao && event->type() == QEvent::FocusOut && !edtData_EmissaoExit()) {
        QTimer::singleShot(0, edtData_Emissao, [this] { edtData_Emissao->setFocus(); });
        return false;
    }
    if (m_editando && watched == dbgItens && event->type() == QEvent::FocusIn)
        (void)dbgItensEnter();
    if (watched == dbgItens && event->type() == QEvent::FocusOut && m_editando)
        calctotal();
    return BaseWindow::eventFilter(watched, event);
}

bool TfrmNF_Entrada::edtData_EmissaoExit()
{
    const QString texto = edtData_Emissao->text().trimmed();
    if (texto.isEmpty())
        return true;
    const QDate data = leData(texto);
    if (!data.isValid()) {
        alerta(QStringLiteral("Alerta"), QStringLiteral("Data Inválida"));
        return false;
    }
    if (data > QDate::currentDate()) {
        alerta(QStringLiteral("Alerta"), QStringLiteral("Data não pode ser maior que o dia de hoje"));
        return false;
    }
    return true;
}

bool TfrmNF_Entrada::dbgItensEnter()
{
    // The movement type of the first item's CFOP stands for the invoice's.
    const QString cfop = m_itens.isEmpty() ? QString() : m_itens.first().item.texto(QStringLiteral("cfop")).trimmed();
    const auto tipo = carrega(*m_s.conn, QStringLiteral("select informaforn from movimentoestoque where codigo = :c"),
                              Params{{QStringLiteral("c"), cfop}});
    if (cmbFornecedor->currentData().toInt() <= 0 && !tipo.isEmpty()
        && tipo.first().texto(QStringLiteral("informaforn")).trimmed() == QLatin1String("SIM")) {
        alerta(QStringLiteral("Atenção"), QStringLiteral("Fornecedor é obrigatório"));
        cmbFornecedor->setFocus();
        return false;
    }
    // A typed invoice's first item decides its nature of operation, which is never typed.
    if (edtNatureza->text().trimmed().isEmpty() && !(m_itens.isEmpty() && aceitaItemNovo())) {
        alerta(QStringLiteral("Atenção"), QStringLiteral("Natureza da operação é obrigatório"));
        edtNatureza->setFocus();
        return false;
    }
    return true;
}

int TfrmNF_Entrada::consulta(const QString& classe)
{
    QDialog* w = m_s.janela ? m_s.janela(classe) : nullptr;
    if (!w)
        return 0;
    if (auto* b = dynamic_cast<platform::ui::BaseWindow*>(w))
        (void)b->showModal();
    else
        w->exec();
    auto codigo = registers::consultas::ui::fornecedorAtual(w);
    if (!codigo)
        codigo = registers::consultas::ui::transportadoraAtual(w);
    return codigo && !codigo->isNull() ? codigo->toInt() : 0;
}

void TfrmNF_Entrada::btnPesquisa_FornecedorClick()
{
    if (!btnPesquisa_Fornecedor->isEnabled())
        return;
    const int codigo = consulta(QStringLiteral("TfrmConsulta_fornecedor"));
    if (codigo <= 0)
        return;
    cmbFornecedor->setCurrentIndex(std::max(0, cmbFornecedor->findData(codigo)));
    cmbFornecedorChange();
}

void TfrmNF_Entrada::btnPesquisa_NFClick()
{
    if (m_editando)
        return;
    QDialog* w = m_s.janela ? m_s.janela(QStringLiteral("TfrmConsulta_NF_Entrada")) : nullptr;
    if (!w)
        return;
    w->exec();
    // The look-up's chosen invoice: its property, or its current row's column.
    int id = w->property("id_nf_entrada").toInt();
    if (id <= 0 && w->metaObject()->indexOfMethod("valorAtual(QString)") >= 0) {
        QString valor;
        QMetaObject::invokeMethod(w, "valorAtual", Q_RETURN_ARG(QString, valor),
                                  Q_ARG(QString, QStringLiteral("id_nf_entrada")));
        id = valor.toInt();
    }
    if (id <= 0)
        return;
    carregaLista();
    for (int i = 0; i < m_lista.size(); ++i)
        if (m_lista[i].inteiro(QStringLiteral("id_nf_entrada")) == id)
            m_atual = i;
    atualiza();
}

void TfrmNF_Entrada::btnPesquisa_Fornecedor_TodasClick()
{
    const int codigo = consulta(QStringLiteral("TfrmConsulta_fornecedor"));
    if (codigo > 0)
        cmbPesquisa_Fornecedor->setCurrentIndex(std::max(0, cmbPesquisa_Fornecedor->findData(codigo)));
}

void TfrmNF_Entrada::btnPesquisa_TransportadoraClick()
{
    if (!btnPesquisa_Transportadora->isEnabled())
        return;
    const int codigo = consulta(QStringLiteral("TfrmConsulta_Transportadoras"));
    if (codigo > 0)
        cmbTransportadora->setCurrentIndex(std::max(0, cmbTransportadora->findData(codigo)));
}

void TfrmNF_Entrada::cmbFornecedorChange()
{
    const int codigo = cmbFornecedor->currentData().toInt();
    if (codigo <= 0) {
        edtUf->clear();
        return;
    }
    edtUf->setText(carrega(*m_s.conn, QStringLiteral("select uf from fornecedores where codigo = :id"),
                           Params{{QStringLiteral("id"), codigo}})
                       .value(0)
                       .texto(QStringLiteral("uf")));
}

void TfrmNF_Entrada::alerta(const QString& titulo, const QString& mensagem)
{
    m_s.dialogs->alert(titulo, mensagem);
}

bool TfrmNF_Entrada::confirma(const QString& pergunta)
{
    return m_s.dialogs->ask(QStringLiteral("Alerta"), pergunta, MessageIcon::Question,
                            DialogButton::Ok | DialogButton::Cancel)
           == DialogButton::Ok;
}

QString TfrmNF_Entrada::servidorData()
{
    return m_s.conn->selectValue(QStringLiteral("select current_date::text")).toString();
}

void TfrmNF_Entrada::onShow() { FormShow(); }

bool TfrmNF_Entrada::direito(const char* coluna)
{
    if (!m_s.temPermissao || m_s.temPermissao(QStringLiteral("E0100"), QString::fromLatin1(coluna)))
        return true;
    alerta(QStringLiteral("Aviso de permissão"), QStringLiteral("Acesso negado para seu usuário!"));
    return false;
}

void TfrmNF_Entrada::FormShow()
{
    if (m_s.temPermissao && !m_s.temPermissao(QStringLiteral("E0100"), QStringLiteral("ACESSO"))) {
        alerta(QStringLiteral("Aviso de permissão"), QStringLiteral("Acesso negado para seu usuário!"));
        postClose();
        return;
    }
    m_empresa = EmpresaEntrada::le(*m_s.conn);
    const bool completa = m_empresa.completa();
    dbgItens->setColumnHidden(int(colunasGrade().indexOf(QStringLiteral("vprod"))), completa);
    if (!frmNf_Entrada_Grava)
        frmNf_Entrada_Grava = std::make_unique<TfrmNf_Entrada_Grava>(*m_s.conn, this);
    if (!frmNF_Entrada_Confirma)
        frmNF_Entrada_Confirma = std::make_unique<TfrmNF_Entrada_Confirma>(this);
    const auto lista = [this](QComboBox* combo, const char* sql) {
        combo->clear();
        combo->addItem(QString(), 0);
        for (const Registro& r : carrega(*m_s.conn, QString::fromLatin1(sql), {}))
            combo->addItem(r.texto(QStringLiteral("razao_social")), r.inteiro(QStringLiteral("codigo")));
    };
    lista(cmbFornecedor, "select * from fornecedores order by razao_social");
    lista(cmbPesquisa_Fornecedor, "select * from fornecedores order by razao_social");
    lista(cmbTransportadora, "select * from transportadoras order by razao_social");
    carregaLista();
    m_atual = int(m_lista.size()) - 1;
    pgcPrincipal->setCurrentWidget(tsFicha);
    pgcFicha->setCurrentIndex(0);
    modo(false);
    atualiza();
}

void TfrmNF_Entrada::carregaLista()
{
    m_lista = carrega(*m_s.conn,
                      QStringLiteral("select f.razao_social, f.uf, f.plano_de_contas, nf.*, ") + shell::versaoRegistro(QStringLiteral("nf"))
                          + QStringLiteral(" from nf_entrada as nf"
                                           " left join fornecedores as f on f.codigo = nf.id_fornecedor"
                                           " order by id_nf_entrada"),
                      {});
}

void TfrmNF_Entrada::modo(bool editar)
{
    m_editando = editar;
    for (QPushButton* b : {btnNovo, btnModificar, btnExcluir, btnFechar, btnPrimeiro, btnAnterior, btnProximo, btnUltimo,
                           btnRelatorio, btnRecupera, btnAnalise, btnContas_Pagar, btnXml})
        b->setEnabled(!editar);
    for (QPushButton* b : {btnGravar, btnCancelar, btnExcluir_Item, btnDesvincular_Item, btnRatear, btnDivergencia})
        b->setEnabled(editar);
    for (QLineEdit* e : tsFicha->findChildren<QLineEdit*>())
        e->setReadOnly(!editar);
    cmbFornecedor->setEnabled(editar);
    cmbTransportadora->setEnabled(editar);
    btnPesquisa_Fornecedor->setEnabled(editar);
    btnPesquisa_Transportadora->setEnabled(editar);
    // the invoice look-up moves between stored invoices: browse mode only
    btnPesquisa_NF->setEnabled(!editar);
    // Never typed: they come from the orders, the analysis, the conference or the totals.
    for (QLineEdit* e : {edtOrdem_Compra, edtOrdem_Garantia, edtAnalise, edtValor_Total, edtResp_Conferencia,
                         edtResp_Guardar, edtNatureza, edtStatus, edtUf, edtTipo_Entrada})
        e->setReadOnly(true);
    dbgItens->setEditTriggers(editar ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                           | QAbstractItemView::AnyKeyPressed
                                     : QAbstractItemView::NoEditTriggers);
    mostraItens();
}

void TfrmNF_Entrada::completaItem(ItemGrade& g)
{
    const int produto = g.item.inteiro(QStringLiteral("id_produto"));
    const int marca = g.item.inteiro(QStringLiteral("id_marca"));
    const auto estoque = carrega(*m_s.conn,
                                 QStringLiteral("select e.preco_varejo, p.multiplo_entrada, p.codigo_produto, p.descricao,"
                                                " m.marca from estoque as e left join produtos as p on p.id_produto = e.codigo"
                                                " left join marca as m on m.codigo = e.codigo_marca"
                                                " where e.codigo = :codigo and e.codigo_marca = :marca"),
                                 Params{{QStringLiteral("codigo"), produto}, {QStringLiteral("marca"), marca}});
    const Registro e = estoque.value(0);
    const int multiplo = e.inteiro(QStringLiteral("multiplo_entrada"));
    g.multiplo = multiplo > 0 ? Decimal(multiplo) : Decimal(1);
    g.precoVenda = e.decimal(QStringLiteral("preco_varejo"));
    g.item.set(QStringLiteral("codigo_produto"), e.texto(QStringLiteral("codigo_produto")));
    g.item.set(QStringLiteral("descricao"), estoque.isEmpty() ? g.item.texto(QStringLiteral("descricao_original"))
                                                               : e.texto(QStringLiteral("descricao")));
    g.item.set(QStringLiteral("marca"), e.texto(QStringLiteral("marca")));
}

void TfrmNF_Entrada::atualiza()
{
    m_altera = false;
    m_nf = (m_atual >= 0 && m_atual < m_lista.size()) ? m_lista[m_atual] : Registro();
    const int id = m_nf.inteiro(QStringLiteral("id_nf_entrada"));
    m_itens.clear();
    m_excluidos.clear();
    for (const Registro& r : carrega(*m_s.conn,
                                     QStringLiteral("select * from nf_entrada_itens where id_nf_entrada = :id"
                                                    " order by id_nf_entrada_itens"),
                                     Params{{QStringLiteral("id"), id}})) {
        ItemGrade g{r, 1, {}};
        completaItem(g);
        m_itens << g;
    }
    m_faturas = carrega(*m_s.conn, QStringLiteral("select * from nf_entrada_faturas where id_nf_entrada = :id"
                                                  " order by id_nf_entrada_fatura"),
                        Params{{QStringLiteral("id"), id}});
    m_freteAnterior = m_nf.decimal(QStringLiteral("vfrete"));
    mostraCabecalho();
    mostraItens();
    dbgFaturas->setRowCount(int(m_faturas.size()));
    for (int i = 0; i < m_faturas.size(); ++i) {
        const Registro& f = m_faturas[i];
        const QDate venc = f.data(QStringLiteral("dvenc"));
        const QStringList valores{f.texto(QStringLiteral("ndup")), dinheiro(f.decimal(QStringLiteral("vdup"))),
                                  mostraData(venc),
                                  QString::number(diasFatura(m_nf.data(QStringLiteral("data_emissao")), venc))};
        for (int c = 0; c < valores.size(); ++c)
            dbgFaturas->setItem(i, c, new QTableWidgetItem(valores[c]));
    }
    m_altera = true;
}

void TfrmNF_Entrada::mostraCabecalho()
{
    const auto v = [this](const char* c) { return dinheiro(m_nf.decimal(QString::fromLatin1(c))); };
    cmbFornecedor->setCurrentIndex(std::max(0, cmbFornecedor->findData(m_nf.inteiro(QStringLiteral("id_fornecedor")))));
    cmbTransportadora->setCurrentIndex(
        std::max(0, cmbTransportadora->findData(m_nf.inteiro(QStringLiteral("transportadora")))));
    edtNumero_NF->setText(m_nf.texto(QStringLiteral("numero_nf")));
    edtData_Emissao->setText(mostraData(m_nf.data(QStringLiteral("data_emissao"))));
    edtStatus->setText(m_nf.texto(QStringLiteral("status")));
    edtOrdem_Compra->setText(m_nf.texto(QStringLiteral("id_ordem_compra")));
    edtOrdem_Garantia->setText(m_nf.texto(QStringLiteral("id_ordem_compra")));
    edtValor_Total->setText(v("vnf"));
    edtAnalise->setText(m_nf.texto(QStringLiteral("analise")));
    const auto usuario = [this](const char* coluna) {
        return carrega(*m_s.conn, QStringLiteral("select nome from usuarios where idusuario = :id"),
                       Params{{QStringLiteral("id"), m_nf.inteiro(QString::fromLatin1(coluna))}})
            .value(0)
            .texto(QStringLiteral("nome"));
    };
    edtResp_Conferencia->setText(usuario("id_conferencia"));
    edtResp_Guardar->setText(usuario("id_guardador"));
    edtValor_Desconto->setText(v("vdesc"));
    edtValor_IPI->setText(v("vipi"));
    edtValor_Produtos->setText(v("vprod"));
    edtNatureza->setText(m_nf.texto(QStringLiteral("natop")));
    edtValor_ST->setText(v("vst"));
    edtUf->setText(m_nf.texto(QStringLiteral("uf")));
    edtTipo_Entrada->setText(m_nf.texto(QStringLiteral("tipo_entrada")));
    edtValor_Desp->setText(v("voutro"));
    edtValor_Seguro->setText(v("vseg"));
    edtValor_Frete->setText(m_nf.nulo(QStringLiteral("vfrete")) ? QString() : v("vfrete"));
    edtBase_ST->setText(v("vbcst"));
    edtValor_ICMS->setText(v("vicms"));
    edtBase_ICMS->setText(v("vbc"));
    edtSerie->setText(m_nf.texto(QStringLiteral("serie")));
    edtChave->setText(m_nf.texto(QStringLiteral("chave")));
    edtData_Entrada->setText(mostraData(m_nf.data(QStringLiteral("data_saida"))));
    edtQuantidade->setText(m_nf.texto(QStringLiteral("qvol")));
    edtPeso_Liquido->setText(dinheiro(m_nf.decimal(QStringLiteral("pesol")), 3));
    edtPeso_Bruto->setText(dinheiro(m_nf.decimal(QStringLiteral("pesob")), 3));
    memXml->setPlainText(m_nf.texto(QStringLiteral("xml")));
    lblXml_Nao_Verificado->setVisible(m_nf.texto(QStringLiteral("xml_verificado")).trimmed() == QLatin1String("NAO"));
    const auto perc = percentualFrete(m_nf.nulo(QStringLiteral("vfrete")) ? std::nullopt
                                                                           : std::optional(m_nf.decimal(QStringLiteral("vfrete"))),
                                      m_freteAnterior, m_nf.decimal(QStringLiteral("vnf")));
    if (perc)
        lblPerc_Frete->setText(*perc);
}

void TfrmNF_Entrada::leCabecalho()
{
    const auto valor = [this](const char* c, QLineEdit* e) {
        if (e->text().trimmed().isEmpty())
            m_nf.set(QString::fromLatin1(c), QVariant());
        else
            m_nf.set(QString::fromLatin1(c), leValor(e->text()));
    };
    m_nf.set(QStringLiteral("id_fornecedor"), cmbFornecedor->currentData().toInt());
    m_nf.set(QStringLiteral("transportadora"), cmbTransportadora->currentData().toInt());
    m_nf.set(QStringLiteral("numero_nf"), edtNumero_NF->text().trimmed());
    const QDate emissao = leData(edtData_Emissao->text());
    m_nf.set(QStringLiteral("data_emissao"), emissao.isValid() ? QVariant(emissao) : QVariant());
    const QDate entrada = leData(edtData_Entrada->text());
    m_nf.set(QStringLiteral("data_saida"), entrada.isValid() ? QVariant(entrada) : QVariant());
    m_nf.set(QStringLiteral("serie"), edtSerie->text().trimmed());
    valor("vdesc", edtValor_Desconto);
    valor("vipi", edtValor_IPI);
    valor("vst", edtValor_ST);
    valor("vfrete", edtValor_Frete);
    valor("voutro", edtValor_Desp);
    valor("vseg", edtValor_Seguro);
    valor("vprod", edtValor_Produtos);
    valor("vnf", edtValor_Total);
    valor("vbcst", edtBase_ST);
    valor("vicms", edtValor_ICMS);
    valor("vbc", edtBase_ICMS);
    m_nf.set(QStringLiteral("qvol"), edtQuantidade->text().trimmed());
    valor("pesol", edtPeso_Liquido);
    valor("pesob", edtPeso_Bruto);
}

void TfrmNF_Entrada::mostraLinha(int linha)
{
    const ItemGrade& g = m_itens[linha];
    const bool divergente = m_nf.texto(QStringLiteral("status")).trimmed() != kEntrada
                            && g.item.decimal(QStringLiteral("qtde_conferida")) != g.item.decimal(QStringLiteral("qtde_real"));
    const auto custo = custoItem(g, m_empresa);
    for (int c = 0; c < int(std::size(kColunas)); ++c) {
        const Coluna& col = kColunas[c];
        const QString campo = QString::fromLatin1(col.campo);
        QString texto;
        if (campo == QLatin1String("multiplo"))
            texto = g.multiplo.toString();
        else if (campo == QLatin1String("preco_venda"))
            texto = dinheiro(g.precoVenda);
        else if (campo == QLatin1String("custo_real"))
            // a zero quantity or multiple has no unit cost; the cell says why
            texto = custo.ok() ? dinheiro(*custo.valor) : custo.erro;
        else if (col.casas < 0)
            texto = g.item.texto(campo).trimmed();
        else
            texto = dinheiro(g.item.decimal(campo), col.casas);
        auto* cel = new QTableWidgetItem(texto);
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const bool bloqueado = m_empresa.completa()
                               && (campo == QLatin1String("vuncom") || campo == QLatin1String("preco_venda"));
        if (col.editavel && !bloqueado)
            flags |= Qt::ItemIsEditable;
        cel->setFlags(flags);
        if (divergente)
            cel->setForeground(QBrush(kCorDivergente));
        dbgItens->setItem(linha, c, cel);
    }
}

void TfrmNF_Entrada::mostraItens()
{
    const bool antes = m_altera;
    m_altera = false;
    // A typed invoice being edited shows the grid's new row, where a typed item starts.
    const bool linhaNova = aceitaItemNovo();
    dbgItens->setRowCount(int(m_itens.size()) + (linhaNova ? 1 : 0));
    for (int i = 0; i < m_itens.size(); ++i)
        mostraLinha(i);
    if (linhaNova)
        for (int c = 0; c < dbgItens->columnCount(); ++c) {
            auto* cel = new QTableWidgetItem;
            cel->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            dbgItens->setItem(int(m_itens.size()), c, cel);
        }
    dbgItens->resizeColumnsToContents();
    m_altera = antes;
}

void TfrmNF_Entrada::itemEditado(int linha, const QString& coluna, const QString& texto)
{
    if (linha < 0 || linha >= m_itens.size())
        return;
    ItemGrade& g = m_itens[linha];
    Registro& i = g.item;
    // Bounded at the field: a negative count, "1e3" or letters are told here and change nothing.
    const auto lido = leValorDigitado(coluna, texto);
    if (!lido.valor) {
        alerta(QStringLiteral("Atenção"), lido.mensagem);
        mostraItens();
        return;
    }
    const Decimal v = *lido.valor;
    const bool manual = m_nf.texto(QStringLiteral("tipo_entrada")).trimmed() == QLatin1String("MANUAL");
    const auto dec = [&i](const char* c) { return i.decimal(QString::fromLatin1(c)); };
    if (coluna == QLatin1String("multiplo")) {
        g.multiplo = v;
        i.set(QStringLiteral("qtde_real"), v * dec("qcom"));
        if (!v.isZero())
            i.set(QStringLiteral("valor_real"), dec("vuncom") / v);
        if (m_empresa.confereEntradaNf == QLatin1String("NAO"))
            i.set(QStringLiteral("qtde_conferida"), v * dec("qcom"));
    } else if (coluna == QLatin1String("preco_venda")) {
        g.precoVenda = v;
    } else {
        i.set(coluna, v);
        const auto mesmo = [&](std::initializer_list<const char*> colunas) {
            for (const char* c : colunas)
                i.set(QString::fromLatin1(c), v);
        };
        if (manual && coluna == QLatin1String("qtde_conferida"))
            mesmo({"qtde_real", "qcom", "qtrib"});
        if (manual && coluna == QLatin1String("qtde_real"))
            mesmo({"qcom", "qtrib", "qtde_conferida"});
        if (coluna == QLatin1String("qtde_conferida") || coluna == QLatin1String("qtde_real")
            || coluna == QLatin1String("valor_real"))
            i.set(QStringLiteral("vprod"), dec("valor_real") * dec("qtde_real"));
    }
    btnRatearClick();
}

void TfrmNF_Entrada::btnRatearClick()
{
    leCabecalho();
    QList<ItemRateio> rateio;
    for (const ItemGrade& g : m_itens) {
        const auto tipo = carrega(*m_s.conn, QStringLiteral("select informapreco from movimentoestoque where codigo = :c"),
                                  Params{{QStringLiteral("c"), g.item.texto(QStringLiteral("cfop")).trimmed()}});
        const auto d = [&g](const char* c) { return g.item.decimal(QString::fromLatin1(c)); };
        rateio << ItemRateio{.informaPreco = !tipo.isEmpty()
                                             && tipo.first().texto(QStringLiteral("informapreco")).trimmed()
                                                    == QLatin1String("SIM"),
                             .qtdeReal = d("qtde_real"),
                             .valorReal = d("valor_real"),
                             .vprod = d("vprod"),
                             .vfrete = d("vfrete"),
                             .vseg = d("vseg"),
                             .voutro = d("voutro")};
    }
    const auto d = [this](const char* c) { return m_nf.decimal(QString::fromLatin1(c)); };
    ratear(rateio, TotaisRateio{d("vprod"), d("vfrete"), d("vseg"), d("voutro")});
    for (int i = 0; i < m_itens.size(); ++i) {
        m_itens[i].item.set(QStringLiteral("vprod"), rateio[i].vprod);
        m_itens[i].item.set(QStringLiteral("vfrete"), rateio[i].vfrete);
        m_itens[i].item.set(QStringLiteral("vseg"), rateio[i].vseg);
        m_itens[i].item.set(QStringLiteral("voutro"), rateio[i].voutro);
    }
    calctotal();
}

void TfrmNF_Entrada::calctotal()
{
    if (m_editando)
        leCabecalho();
    Decimal vprod;
    for (const ItemGrade& g : m_itens)
        vprod += g.item.decimal(QStringLiteral("vprod"));
    m_nf.set(QStringLiteral("vprod"), vprod);
    const auto d = [this](const char* c) { return m_nf.decimal(QString::fromLatin1(c)); };
    m_nf.set(QStringLiteral("vnf"), totalNf({vprod, d("vfrete"), d("vseg"), d("voutro"), d("vipi"), d("vst"), d("vdesc")}));
    const bool antes = m_altera;
    m_altera = false;
    mostraCabecalho();
    mostraItens();
    m_altera = antes;
}

void TfrmNF_Entrada::btnNovoClick()
{
    if (!direito("INCLUI"))
        return;
    QDialog* dialogo = m_s.janela ? m_s.janela(QStringLiteral("TfrmNF_Entrada_Novo")) : nullptr;
    // The busy window stays on top: shown over the modal dialog it would cover the dialog itself, so it
    // comes up only for the reading that follows (the dialog shows it during its own long steps).
    if (dialogo && dialogo->exec() == QDialog::Accepted) {
        shell::ui::TfrmLoading* loading = m_s.loading ? m_s.loading() : nullptr;
        std::optional<shell::ui::LoadingScope> ocupado;
        if (loading)
            ocupado.emplace(*loading);
        const int id = dialogo->property("id_nf_entrada").toInt();
        carregaLista();
        if (id > 0) {
            m_atual = int(m_lista.size()) - 1;
            for (int i = 0; i < m_lista.size(); ++i)
                if (m_lista[i].inteiro(QStringLiteral("id_nf_entrada")) == id)
                    m_atual = i;
            modo(true);
            atualiza();
        } else {
            // A typed invoice: a record of this window only, stored by "Gravar", dropped by "Cancelar".
            modo(true);
            m_altera = false;
            m_nf = Registro();
            const QVariantMap nf = dialogo->property("nf_entrada").toMap();
            for (auto i = nf.cbegin(); i != nf.cend(); ++i)
                m_nf.set(i.key(), i.value());
            m_itens.clear();
            m_excluidos.clear();
            m_faturas.clear();
            dbgFaturas->setRowCount(0);
            m_freteAnterior = Decimal();
        }
        m_altera = false;
        for (ItemGrade& g : m_itens) {
            g.item.set(QStringLiteral("qtde_real"), g.multiplo * g.item.decimal(QStringLiteral("qcom")));
            g.item.set(QStringLiteral("valor_real"), g.item.decimal(QStringLiteral("vuncom")) / g.multiplo);
        }
        m_nf.set(QStringLiteral("data_saida"), QDate::fromString(servidorData(), Qt::ISODate));
        mostraCabecalho();
        mostraItens();
        m_altera = true;
    }
    pgcPrincipal->setCurrentWidget(tsFicha);
    pgcFicha->setCurrentIndex(0);
    if (edtNumero_NF->isEnabled())
        edtNumero_NF->setFocus();
}

DialogosGravacao TfrmNF_Entrada::dialogosGravacao()
{
    DialogosGravacao d;
    d.alerta = [this](const QString& t, const QString& m) { alerta(t, m); };
    d.confirma = [this](const QString& p) { return confirma(p); };
    d.naoVinculado = [this](const QString& p, ItemGrade& item) {
        frmNF_Entrada_Confirma->lblMensagem->setText(p);
        frmNF_Entrada_Confirma->showModal();
        const QString resposta = frmNF_Entrada_Confirma->lblResposta->text();
        if (resposta == QLatin1String("0") && m_s.janela) {
            // The new-product dialog links the item when it saves.
            if (QDialog* novo = m_s.janela(QStringLiteral("TfrmEstoque_Lancamento_Dcto_Cad_Prod"))) {
                for (const char* c : {"descricao", "cean", "codigo_prod_fornec", "ncm", "cest", "ucom", "cst"})
                    novo->setProperty(c, item.item.texto(QString::fromLatin1(c)).trimmed());
                const auto custo = custoItem(item, m_empresa);
                novo->setProperty("custo_real", custo.ok() ? custo.valor->toString() : QString());
                novo->setProperty("id_fornecedor", m_nf.inteiro(QStringLiteral("id_fornecedor")));
                if (novo->exec() == QDialog::Accepted && novo->property("id_produto").toInt() > 0)
                    for (const char* c : {"id_produto", "id_marca", "codigo_produto"})
                        item.item.set(QString::fromLatin1(c), novo->property(c));
            }
        }
        return resposta;
    };
    d.dialogoPagar = [this] { return frmNf_Entrada_Grava->pergunta(m_empresa); };
    d.log = [this](const LogNf& l) {
        if (m_s.log)
            m_s.log(l);
    };
    return d;
}

void TfrmNF_Entrada::btnGravarClick()
{
    leCabecalho();
    const auto antes = m_itens.size();
    varreItensSemDescricao(m_itens, m_excluidos);
    if (m_itens.size() != antes) {
        mostraItens();
        calctotal();
    }
    if (const auto falha = checaGravacao(*m_s.conn, m_nf, m_itens)) {
        alerta(falha->titulo, falha->mensagem);
        return;
    }
    const UsuarioNf usuario = m_s.usuario ? m_s.usuario() : UsuarioNf{};
    ResultadoGravacao r;
    {
        shell::ui::TfrmLoading* loading = m_s.loading ? m_s.loading() : nullptr;
        std::optional<shell::ui::LoadingScope> ocupado;
        if (loading)
            ocupado.emplace(*loading);
        dbgItens->setUpdatesEnabled(false);
        r = gravaNfEntrada(*m_s.conn, m_empresa, m_nf, m_itens, m_excluidos, usuario, dialogosGravacao());
        dbgItens->setUpdatesEnabled(true);
    }
    if (r.recarregar) {
        // changed at another workstation: the invoice as it stands now
        carregaLista();
        modo(false);
        atualiza();
    }
    if (!r.gravada)
        return;
    const int id = r.idNfEntrada;
    carregaLista();
    for (int i = 0; i < m_lista.size(); ++i)
        if (m_lista[i].inteiro(QStringLiteral("id_nf_entrada")) == id)
            m_atual = i;
    modo(false);
    atualiza();
}

void TfrmNF_Entrada::btnModificarClick()
{
    if (m_nf.inteiro(QStringLiteral("id_nf_entrada")) <= 0 || !direito("ALTERA"))
        return;
    if (const auto p = permite(AcaoNf::Modificar, m_nf.texto(QStringLiteral("status")).trimmed(), m_empresa.confere());
        !p.permitido) {
        alerta(p.titulo, p.mensagem);
        return;
    }
    m_freteAnterior = m_nf.decimal(QStringLiteral("vfrete"));
    modo(true);
}

void TfrmNF_Entrada::btnExcluirClick()
{
    const int id = m_nf.inteiro(QStringLiteral("id_nf_entrada"));
    if (id <= 0 || !direito("EXCLUI"))
        return;
    DialogosGravacao d = dialogosGravacao();
    const bool excluida = excluiNfEntrada(*m_s.conn, m_empresa, id, d, m_nf.texto(shell::kColunaVersao));
    carregaLista();
    if (!excluida) {
        atualiza();   // as it stands now, when another workstation moved it
        return;
    }
    m_atual = std::min(m_atual, int(m_lista.size()) - 1);
    atualiza();
}

void TfrmNF_Entrada::btnCancelarClick()
{
    if (!confirma(QStringLiteral("Deseja realmente cancelar esta nota com todos os produtos?")))
        return;
    carregaLista();
    atualiza();
    modo(false);
}

void TfrmNF_Entrada::btnPrimeiroClick()
{
    m_atual = m_lista.isEmpty() ? -1 : 0;
    atualiza();
}

void TfrmNF_Entrada::btnAnteriorClick()
{
    m_atual = std::max(m_lista.isEmpty() ? -1 : 0, m_atual - 1);
    atualiza();
}

void TfrmNF_Entrada::btnProximoClick()
{
    m_atual = std::min(int(m_lista.size()) - 1, m_atual + 1);
    atualiza();
}

void TfrmNF_Entrada::btnUltimoClick()
{
    m_atual = int(m_lista.size()) - 1;
    atualiza();
}

void TfrmNF_Entrada::btnRelatorioClick()
{
    if (QDialog* w = m_s.janela ? m_s.janela(QStringLiteral("TfrmNf_Entrada_Relatorio")) : nullptr)
        w->exec();
}

void TfrmNF_Entrada::btnRecuperaClick()
{
    const int id = m_nf.inteiro(QStringLiteral("id_nf_entrada"));
    if (id <= 0 || !direito("ALTERA"))
        return;
    const UsuarioNf usuario = m_s.usuario ? m_s.usuario() : UsuarioNf{};
    (void)recuperaNfEntrada(*m_s.conn, id, usuario, dialogosGravacao(), m_nf.texto(shell::kColunaVersao));
    carregaLista();
    atualiza();
}

void TfrmNF_Entrada::btnAnaliseClick()
{
    QDialog* w = m_s.janela ? m_s.janela(QStringLiteral("TfrmAnalisa_Custas")) : nullptr;
    if (!w)
        return;
    // The analysis takes the invoice it is to open from these.
    w->setProperty("numero_nf", m_nf.texto(QStringLiteral("numero_nf")));
    w->setProperty("data_emissao", m_nf.data(QStringLiteral("data_emissao")));
    w->setProperty("id_fornecedor", m_nf.inteiro(QStringLiteral("id_fornecedor")));
    // The analysis marks the invoice through this window's record when it is the one shown here.
    w->setProperty("janela_nota", QVariant::fromValue<QObject*>(this));
    w->exec();
    w->setProperty("janela_nota", QVariant());
    // the analysis marks the invoice: its version as it stands now
    carregaLista();
    atualiza();
}

bool TfrmNF_Entrada::marcaAnalise(int idNfEntrada, const QDate& data, const QTime& hora)
{
    if (idNfEntrada <= 0 || m_nf.inteiro(QStringLiteral("id_nf_entrada")) != idNfEntrada)
        return false;
    custos::marcaAnaliseNota(*m_s.conn, idNfEntrada, data, hora);
    // The record takes the mark and the row's new version, so this window's next save is not stale.
    const QString versao = m_s.conn
                               ->selectValue(QStringLiteral("select ") + shell::versaoRegistro()
                                                 + QStringLiteral(" from nf_entrada where id_nf_entrada = :id"),
                                             {{QStringLiteral("id"), idNfEntrada}})
                               .toString();
    QList<Registro*> registros {&m_nf};
    if (m_atual >= 0 && m_atual < m_lista.size())
        registros << &m_lista[m_atual];
    for (Registro* r : registros) {
        r->set(QStringLiteral("analise"), QStringLiteral("SIM"));
        r->set(QStringLiteral("data_analise"), QVariant(data));
        r->set(QStringLiteral("hora_analise"), QVariant(hora));
        r->set(shell::kColunaVersao, versao);
    }
    edtAnalise->setText(QStringLiteral("SIM"));
    return true;
}

void TfrmNF_Entrada::btnContas_PagarClick()
{
    if (carrega(*m_s.conn, QStringLiteral("select * from filiais"), {}).size() > 1)
        if (QDialog* f = m_s.janela ? m_s.janela(QStringLiteral("TfrmEscolhe_Filial")) : nullptr)
            f->exec();
    if (QDialog* w = m_s.janela ? m_s.janela(QStringLiteral("TfrmContas_Pagar")) : nullptr)
        w->exec();
}

void TfrmNF_Entrada::btnXmlClick()
{
    const QString xml = m_nf.texto(QStringLiteral("xml"));
    if (xml.trimmed().isEmpty()) {
        alerta(QStringLiteral("Alerta"), QStringLiteral("Esta nota não possui um XML salvo"));
        return;
    }
    const QString caminho = QDir(m_s.pastaTrabalho.isEmpty() ? QDir::tempPath() : m_s.pastaTrabalho)
                                .filePath(QStringLiteral("temp.xml"));
    QFile f(caminho);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write(xml.toUtf8());
        f.close();
        if (m_s.abreArquivo)
            m_s.abreArquivo(caminho);
        // the viewer has had its time to read it
        QTimer::singleShot(10000, [caminho] { QFile::remove(caminho); });
    }
}

void TfrmNF_Entrada::btnDivergenciaClick()
{
    const QString status = m_nf.texto(QStringLiteral("status")).trimmed();
    if (const auto p = permite(AcaoNf::Divergencia, status, m_empresa.confere()); !p.permitido) {
        alerta(p.titulo, p.mensagem);
        return;
    }
    m_nf.set(QStringLiteral("status"), kDivergente);
    edtStatus->setText(kDivergente);
}

void TfrmNF_Entrada::btnExcluir_ItemClick()
{
    if (m_nf.texto(QStringLiteral("tipo_entrada")).trimmed() == QLatin1String("XML")) {
        alerta(QStringLiteral("Alerta"), QStringLiteral("Nota que deu entrada por XML não pode excluir item"));
        return;
    }
    const int linha = dbgItens->currentRow();
    if (linha < 0 || linha >= m_itens.size() || !confirma(QStringLiteral("Deseja realmente deletar este produto?")))
        return;
    const int id = m_itens[linha].item.inteiro(QStringLiteral("id_nf_entrada_itens"));
    if (id > 0)
        m_excluidos << id;
    m_itens.removeAt(linha);
    calctotal();
}

void TfrmNF_Entrada::btnDesvincular_ItemClick()
{
    const int linha = dbgItens->currentRow();
    if (m_itens.isEmpty() || linha < 0 || linha >= m_itens.size())
        return;
    ItemGrade& g = m_itens[linha];
    if (m_nf.texto(QStringLiteral("chave")).trimmed().isEmpty()) {
        m_s.dialogs->showMessage(QStringLiteral("Entrada manual não possui desvinculação"));
        return;
    }
    if (g.item.inteiro(QStringLiteral("id_produto")) <= 0) {
        m_s.dialogs->showMessage(QStringLiteral("Produto não esta vinculado"));
        return;
    }
    if (const auto p = permite(AcaoNf::Desvincular, m_nf.texto(QStringLiteral("status")).trimmed(), m_empresa.confere());
        !p.permitido) {
        alerta(p.titulo, p.mensagem);
        return;
    }
    if (!confirma(QStringLiteral("Deseja desvincular este item")))
        return;
    registers::produtos::apagaCodigoFornecedor(*m_s.conn, g.item.inteiro(QStringLiteral("id_produto")),
                                               g.item.inteiro(QStringLiteral("id_marca")),
                                               m_nf.inteiro(QStringLiteral("id_fornecedor")),
                                               g.item.texto(QStringLiteral("codigo_prod_fornec")));
    desligaItemNfEntrada(*m_s.conn, g.item.inteiro(QStringLiteral("id_nf_entrada_itens")));
    g.item.set(QStringLiteral("id_produto"), QVariant());
    g.item.set(QStringLiteral("id_marca"), QVariant());
    completaItem(g);
    mostraItens();
}

void TfrmNF_Entrada::ensinaFornecedor(const ItemGrade& g)
{
    const int fornecedor = m_nf.inteiro(QStringLiteral("id_fornecedor"));
    const QString codigo = g.item.texto(QStringLiteral("codigo_prod_fornec")).trimmed();
    if (fornecedor <= 0 || codigo.isEmpty())
        return;
    // The next import of this supplier links the item by itself.
    registers::produtos::gravaCodigoFornecedor(*m_s.conn, g.item.inteiro(QStringLiteral("id_produto")),
                                               g.item.inteiro(QStringLiteral("id_marca")), fornecedor, codigo);
}

bool TfrmNF_Entrada::aceitaItemNovo() const
{
    return m_editando && m_nf.texto(QStringLiteral("tipo_entrada")).trimmed() != QLatin1String("XML");
}

void TfrmNF_Entrada::vinculaItem(int linha)
{
    // The row past the last one is the grid's new row, for a typed item.
    const bool linhaNova = linha == m_itens.size() || (linha < 0 && m_itens.isEmpty());
    if (!m_editando || (!linhaNova && (linha < 0 || linha >= m_itens.size()))
        || !permite(AcaoNf::Vincular, m_nf.texto(QStringLiteral("status")).trimmed(), m_empresa.confere()).permitido)
        return;
    if (linhaNova && !aceitaItemNovo())
        return;
    const auto escolhido = registers::produtos::ui::escolheProduto(
        m_s.janela ? m_s.janela(QStringLiteral("TfrmConsulta_Produtos")) : nullptr, QStringLiteral("PRODUTOS_COMPRA"));
    if (!escolhido || escolhido->idProduto <= 0)
        return;
    if (linhaNova || m_itens[linha].item.texto(QStringLiteral("codigo_prod_fornec")).trimmed().isEmpty()) {
        insereItemDigitado(escolhido->idProduto, escolhido->codigoMarca);
        return;
    }
    ItemGrade& g = m_itens[linha];
    m_altera = false;
    g.item.set(QStringLiteral("id_produto"), escolhido->idProduto);
    g.item.set(QStringLiteral("id_marca"), escolhido->codigoMarca);
    completaItem(g);
    g.item.set(QStringLiteral("qtde_real"), g.multiplo * g.item.decimal(QStringLiteral("qcom")));
    g.item.set(QStringLiteral("valor_real"), g.item.decimal(QStringLiteral("vuncom")) / g.multiplo);
    ensinaFornecedor(g);
    mostraItens();
    m_altera = true;
}

void TfrmNF_Entrada::insereItemDigitado(int produto, int marca)
{
    QDialog* dialogo = m_s.janela ? m_s.janela(QStringLiteral("TfrmNF_Entrada_insere")) : nullptr;
    if (!dialogo)
        return;
    const Registro p = carrega(*m_s.conn,
                               QStringLiteral("select u.descricao as unidade, pr.codigo_produto, pr.descricao, pr.ncm,"
                                              " pr.multiplo_entrada, pc.codigo_barras, m.marca, e.preco_varejo"
                                              " from produtos as pr"
                                              " left join produtos_codigo_barras as pc on pc.id_produto = pr.id_produto"
                                              " left join unidadeprod as u on pr.unidade_entrada = u.codigo"
                                              " left join marca as m on m.codigo = :marca"
                                              " left join estoque as e on e.codigo = pr.id_produto and e.codigo_marca = :marca"
                                              " where pr.id_produto = :id limit 1"),
                               Params{{QStringLiteral("id"), produto}, {QStringLiteral("marca"), marca}})
                           .value(0);
    const QString codigo = p.texto(QStringLiteral("codigo_produto")).trimmed();
    const std::pair<const char*, QVariant> campos[] = {
        {"id_produto", produto},
        {"id_marca", marca},
        {"codigo_produto", codigo},
        {"descricao", p.texto(QStringLiteral("descricao"))},
        {"marca", p.texto(QStringLiteral("marca"))},
        // the product's own code stands for the supplier's
        {"codigo_prod_fornec", codigo},
        {"ncm", p.texto(QStringLiteral("ncm"))},
        {"cean", p.texto(QStringLiteral("codigo_barras"))},
        {"ucom", p.texto(QStringLiteral("unidade"))},
        {"multiplo_entrada", p.inteiro(QStringLiteral("multiplo_entrada"))},
        {"preco_varejo", p.valor(QStringLiteral("preco_varejo"))},
        {"natop", m_nf.texto(QStringLiteral("natop")).trimmed()},
        {"tipo_entrada", m_nf.texto(QStringLiteral("tipo_entrada")).trimmed()},
    };
    for (const auto& [nome, valor] : campos)
        dialogo->setProperty(nome, valor);
    const bool aceito = dialogo->exec() == QDialog::Accepted;
    const QVariantMap colunas = dialogo->property("item").toMap();
    if (!aceito || colunas.isEmpty())
        return;
    m_altera = false;
    leCabecalho();
    m_nf.set(QStringLiteral("natop"), dialogo->property("natop").toString());
    ItemGrade g;
    for (auto i = colunas.cbegin(); i != colunas.cend(); ++i)
        g.item.set(i.key(), i.value());
    completaItem(g);
    m_itens << g;
    ensinaFornecedor(g);
    m_altera = true;
    calctotal();
}

void TfrmNF_Entrada::btnPesquisarClick()
{
    const QString numero = edtPesquisa_Numero->text().trimmed();
    const QString status = cmbPesquisa_Status->currentText();
    const int fornecedor = cmbPesquisa_Fornecedor->currentData().toInt();
    const auto todas = carrega(*m_s.conn,
                               QStringLiteral("select f.razao_social, f.uf, f.plano_de_contas, nf.* from nf_entrada as nf"
                                              " left join fornecedores as f on f.codigo = nf.id_fornecedor"
                                              " order by data_emissao desc, data_saida desc"),
                               {});
    QList<Registro> filtradas;
    for (const Registro& r : todas) {
        if (!numero.isEmpty() && !r.texto(QStringLiteral("numero_nf")).contains(numero))
            continue;
        if (!status.isEmpty() && status != QLatin1String("TODOS") && r.texto(QStringLiteral("status")).trimmed() != status)
            continue;
        if (fornecedor > 0 && r.inteiro(QStringLiteral("id_fornecedor")) != fornecedor)
            continue;
        filtradas << r;
    }
    dbgTodas->setRowCount(int(filtradas.size()));
    for (int i = 0; i < filtradas.size(); ++i) {
        const Registro& r = filtradas[i];
        const QStringList valores{r.texto(QStringLiteral("numero_nf")), dinheiro(r.decimal(QStringLiteral("vnf"))),
                                  r.texto(QStringLiteral("razao_social")), r.texto(QStringLiteral("status")),
                                  mostraData(r.data(QStringLiteral("data_emissao"))),
                                  mostraData(r.data(QStringLiteral("data_saida"))), r.texto(QStringLiteral("chave"))};
        const bool divergente = r.texto(QStringLiteral("status")).trimmed() == kDivergente;
        for (int c = 0; c < valores.size(); ++c) {
            auto* cel = new QTableWidgetItem(valores[c]);
            if (c == 0)
                cel->setData(Qt::UserRole, r.inteiro(QStringLiteral("id_nf_entrada")));
            if (divergente)
                cel->setBackground(QBrush(kCorDivergente));
            dbgTodas->setItem(i, c, cel);
        }
    }
}

bool TfrmNF_Entrada::onKeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_Escape) {
        if (btnCancelar->isEnabled())
            btnCancelarClick();
        else
            close();
        return true;
    }
    if ((event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) && dbgItens->hasFocus()) {
        if (colunasGrade().value(dbgItens->currentColumn()) == QLatin1String("codigo_produto"))
            vinculaItem(dbgItens->currentRow());
        else
            dbgItens->setCurrentCell(dbgItens->currentRow(),
                                     std::min(dbgItens->columnCount() - 1, dbgItens->currentColumn() + 1));
        return true;
    }
    return false;
}

void TfrmNF_Entrada::onClose(platform::ui::CloseAction& action)
{
    if (btnCancelar->isEnabled()) {
        btnCancelarClick();
        if (m_editando) {
            action = platform::ui::CloseAction::None;
            return;
        }
    }
    action = platform::ui::CloseAction::Hide;
}

} // namespace kiv::purchasing::ui
