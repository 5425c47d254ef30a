// The order-entry window's controls, pages and keys, apart from what the handlers do.
#include "sales/ui/TfrmTela_Atendimento.h"

#include "platform/ui/Edit.h"
#include "shell/Valores.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QPainter>
#include <QPieSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QShortcut>
#include <QSizePolicy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace kiv::sales::ui {

namespace {

// Builds a box for values the window shows but the user doesn't type. Read-only blocks typing
// alone, so setText() from code still works and the text can be selected and copied. The parent
// passed in owns the box.
QLineEdit* leitura(QWidget* pai)
{
    auto* e = new QLineEdit(pai);
    e->setReadOnly(true);
    return e;
}

} // namespace

// Builds the whole window and fills the member pointers the other methods use, so it has to run
// before any of them. m_servicos must be set by then, because it decides whether the markup page
// exists. Signals of the sub-pages and the items grid are connected after those have been set up,
// so adding the first tab or setting the headers doesn't run the handlers. Qt parents own the
// controls.
void TfrmTela_Atendimento::buildUi()
{
    auto* raiz = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    auto botao = [this](QBoxLayout* l, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        l->addWidget(b);
        return b;
    };
    // The tools in two rows, so the window fits a 1024-pixel screen.
    auto* barra2 = new QHBoxLayout;
    // Counts the tools made so far. The first eight calls, "Filtro" to "Imprimir", land in the
    // upper row and "Recupera", the ninth, starts the lower one, so the order of the calls below
    // decides the layout.
    int ferramentas = 0;
    const auto nomeado = [&botao, barra, barra2, &ferramentas](const QString& texto, const char* nome) {
        QPushButton* b = botao(ferramentas++ < 8 ? barra : barra2, texto);
        b->setObjectName(QString::fromLatin1(nome));
        return b;
    };
    btnFiltro = nomeado(QStringLiteral("Filtro"), "btnFiltro");
    btnServicos = nomeado(QStringLiteral("Serviços"), "btnServicos");
    btnProduto = nomeado(QStringLiteral("Produto"), "btnProduto");
    btnClientes = nomeado(QStringLiteral("Clientes"), "btnClientes");
    btnPedidos = nomeado(QStringLiteral("Pedidos"), "btnPedidos");
    btnExpedicao = nomeado(QStringLiteral("Expedição"), "btnExpedicao");
    btnCopia = nomeado(QStringLiteral("Copia"), "btnCopia");
    btnImprimir = nomeado(QStringLiteral("Imprimir"), "btnImprimir");
    btnRecupera = nomeado(QStringLiteral("Recupera"), "btnRecupera");
    btnCaixa = nomeado(QStringLiteral("Caixa"), "btnCaixa");
    btnImprimirNf = nomeado(QStringLiteral("Imprimir NF"), "btnImprimirNF");
    btnNfe = nomeado(QStringLiteral("NF-e"), "btnNFe");
    btnNfce = nomeado(QStringLiteral("NFC-e"), "btnNFCe");
    btnDevolucao = nomeado(QStringLiteral("Devolução"), "btnDevolucao");
    // No member keeps this button; it can be found by its object name.
    nomeado(QStringLiteral("Ajuda"), "btnAjuda");
    barra->addStretch();
    barra2->addStretch();
    raiz->addLayout(barra);
    raiz->addLayout(barra2);

    pgcPrincipal = new QTabWidget(this);
    auto* ficha = new QWidget(pgcPrincipal);
    auto* raizFicha = new QVBoxLayout(ficha);
    raizFicha->setContentsMargins(0, 0, 0, 0);
    pgcFicha = new QTabWidget(ficha);
    auto* pedido = new QWidget(pgcFicha);
    auto* grade = new QGridLayout(pedido);
    edtNum = leitura(pedido);
    edtStatus = leitura(pedido);
    // The longest status reads whole.
    edtStatus->setMinimumWidth(edtStatus->fontMetrics().horizontalAdvance(QStringLiteral("NAO ATENDIDO")) + 16);
    edtData = leitura(pedido);
    edtHora = leitura(pedido);
    edtOrigem = leitura(pedido);
    cbbCliente = new QComboBox(pedido);
    cbbVendedor = new QComboBox(pedido);
    cbbRepresentante = new QComboBox(pedido);
    cbbRepresentante->setObjectName(QStringLiteral("cbbRepresentante"));
    grade->addWidget(new QLabel(QStringLiteral("Nº Pedido"), pedido), 0, 0);
    auto* linhaNumero = new QHBoxLayout;
    linhaNumero->addWidget(edtNum);
    btnBuscaNumero = new QPushButton(QStringLiteral("..."), pedido);
    btnBuscaNumero->setObjectName(QStringLiteral("btnBuscaNumero"));
    btnBuscaNumero->setMaximumWidth(30);
    linhaNumero->addWidget(btnBuscaNumero);
    grade->addLayout(linhaNumero, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Status do Pedido"), pedido), 0, 2);
    grade->addWidget(edtStatus, 0, 3);
    grade->addWidget(new QLabel(QStringLiteral("Data do Pedido"), pedido), 0, 4);
    grade->addWidget(edtData, 0, 5);
    grade->addWidget(new QLabel(QStringLiteral("Hora do Pedido"), pedido), 0, 6);
    grade->addWidget(edtHora, 0, 7);
    // A picker with its button beside it.
    const auto comBotao = [](QWidget* pai, QComboBox* c, QPushButton*& b, const char* nome) {
        auto* l = new QHBoxLayout;
        l->addWidget(c, 1);
        // The button is stored through the reference parameter, so this call is what sets the
        // member named by the caller. The clicks are connected further down and need that to have
        // happened.
        b = new QPushButton(QStringLiteral("..."), pai);
        b->setObjectName(QString::fromLatin1(nome));
        b->setMaximumWidth(30);
        // Without a focus stop here, Tab and Enter go from picker to picker instead of halting at
        // each "..." button, and a mouse click on the button leaves the focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        l->addWidget(b);
        return l;
    };
    grade->addWidget(new QLabel(QStringLiteral("Cliente"), pedido), 1, 0);
    grade->addLayout(comBotao(pedido, cbbCliente, btnPesquisaCliente, "btnPesquisaCliente"), 1, 1, 1, 3);
    grade->addWidget(new QLabel(QStringLiteral("Vendedor"), pedido), 1, 4);
    grade->addLayout(comBotao(pedido, cbbVendedor, btnPesquisaVendedor, "btnPesquisaVendedor"), 1, 5);
    grade->addWidget(new QLabel(QStringLiteral("Origem"), pedido), 1, 6);
    grade->addWidget(edtOrigem, 1, 7);
    grade->addWidget(new QLabel(QStringLiteral("Representante"), pedido), 2, 0);
    grade->addLayout(comBotao(pedido, cbbRepresentante, btnPesquisaRepresentante, "btnPesquisaRepresentante"), 2, 1, 1, 3);
    // The order's latest invoice when authorised, and the day of its cash-desk entry.
    edtNumNf = leitura(pedido);
    // Disabled as well as read-only, so this box can't take the focus either.
    edtNumNf->setEnabled(false);
    edtModelo = leitura(pedido);
    edtModelo->setEnabled(false);
    edtCaixa = leitura(pedido);
    auto* linhaNota = new QHBoxLayout;
    linhaNota->addWidget(edtNumNf, 2);
    linhaNota->addWidget(new QLabel(QStringLiteral("Modelo"), pedido));
    linhaNota->addWidget(edtModelo, 1);
    grade->addWidget(new QLabel(QStringLiteral("Num. NF"), pedido), 2, 4);
    grade->addLayout(linhaNota, 2, 5);
    grade->addWidget(new QLabel(QStringLiteral("Caixa"), pedido), 2, 6);
    grade->addWidget(edtCaixa, 2, 7);
    lblFiltro = new QLabel(pedido);
    grade->addWidget(new QLabel(QStringLiteral("Filtro"), pedido), 3, 0);
    grade->addWidget(lblFiltro, 3, 1, 1, 7);
    pgcFicha->addTab(pedido, QStringLiteral("Pedido"));
    auto* entrega = new QWidget(pgcFicha);
    // Label beside box, three to a row: the page is as short as the order page above it (185 pixels).
    auto* fe = new QGridLayout(entrega);
    fe->setVerticalSpacing(4);
    cbbEntrega = new QComboBox(entrega);
    edtDataEntrega = new QDateEdit(entrega);
    edtDataEntrega->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edtDataEntrega->setCalendarPopup(true);
    cbbTransportadora = new QComboBox(entrega);
    fe->addWidget(new QLabel(QStringLiteral("Endereço"), entrega), 0, 0);
    fe->addLayout(comBotao(entrega, cbbEntrega, btnCadEndereco, "btnCadEndereco"), 0, 1);
    fe->addWidget(new QLabel(QStringLiteral("Data de Entrega"), entrega), 0, 2);
    fe->addWidget(edtDataEntrega, 0, 3);
    fe->addWidget(new QLabel(QStringLiteral("Transportadora"), entrega), 0, 4);
    fe->addLayout(comBotao(entrega, cbbTransportadora, btnPesquisaTransportadora, "btnPesquisaTransportadora"), 0, 5);
    {
        edtEntEndereco = leitura(entrega);
        edtEntNumero = leitura(entrega);
        edtEntComplemento = leitura(entrega);
        edtEntBairro = leitura(entrega);
        edtEntCidade = leitura(entrega);
        edtEntUf = leitura(entrega);
        edtEntCep = leitura(entrega);
        edtEntTelefone1 = new platform::ui::Edit(entrega);
        edtEntTelefone1->setReadOnly(true);
        edtEntTelefone2 = new platform::ui::Edit(entrega);
        edtEntTelefone2->setReadOnly(true);
        // The order of this list sets the place of each box on the page, three to a row.
        const QList<std::pair<QString, QLineEdit*>> campos = {
            {QStringLiteral("Endereço"), edtEntEndereco}, {QStringLiteral("Nº"), edtEntNumero},
            {QStringLiteral("Complemento"), edtEntComplemento}, {QStringLiteral("Bairro"), edtEntBairro},
            {QStringLiteral("Cidade"), edtEntCidade}, {QStringLiteral("UF"), edtEntUf}, {QStringLiteral("CEP"), edtEntCep},
            {QStringLiteral("Telefone (1)"), edtEntTelefone1}, {QStringLiteral("Telefone (2)"), edtEntTelefone2}};
        for (int i = 0; i < campos.size(); ++i) {
            // Row 0 already holds the pickers, hence the + 1, and each label and box pair takes
            // two columns. For "Cidade", i = 4: row 4 / 3 + 1 = 2, label in column (4 % 3) * 2 =
            // 2, box in column 3.
            fe->addWidget(new QLabel(campos[i].first, entrega), i / 3 + 1, (i % 3) * 2);
            fe->addWidget(campos[i].second, i / 3 + 1, (i % 3) * 2 + 1);
            // Tab and focusNextChild() pass over these read-only boxes, while a click still gives
            // the focus for copying the text.
            campos[i].second->setFocusPolicy(Qt::ClickFocus);
        }
    }
    // The odd columns hold the boxes; they share the spare width and the labels keep their natural
    // size.
    for (int c : {1, 3, 5})
        fe->setColumnStretch(c, 1);
    // Row 4 lies below the last filled row, 3. It is empty and soaks up spare height, which keeps
    // the rows together at the top.
    fe->setRowStretch(4, 1);
    pgcFicha->addTab(entrega, QStringLiteral("Endereço Entrega"));
    auto* observacao = new QWidget(pgcFicha);
    auto* fo = new QFormLayout(observacao);
    mmoMensagem = new QPlainTextEdit(observacao);
    mmoInterna = new QPlainTextEdit(observacao);
    fo->addRow(QStringLiteral("Mensagem Pedido"), mmoMensagem);
    fo->addRow(QStringLiteral("Observação Interna"), mmoInterna);
    pgcFicha->addTab(observacao, QStringLiteral("Observação"));
    // The service is a callable that may be unset, so it is tested before being called. When it is
    // unset or refuses, the markup grid, chart, series and labels are not created here, and code
    // that fills them has to allow for that.
    if (m_servicos.acessoMarkup && m_servicos.acessoMarkup()) {
        auto* markup = new QWidget(pgcFicha);
        auto* fm = new QVBoxLayout(markup);
        grdMarkup = new QTableWidget(0, 4, markup);
        grdMarkup->setHorizontalHeaderLabels(
            {QStringLiteral("Descrição"), QStringLiteral("Pr.Custo"), QStringLiteral("Markup"), QStringLiteral("Pr.Venda")});
        grdMarkup->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grdMarkup->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        // Created without a parent because the chart view below takes it over.
        auto* grafico = new QChart;
        grafico->setTitle(QStringLiteral("Gráfico de Markup do Pedido"));
        serieMarkup = new QPieSeries(grafico);
        serieMarkup->setName(QStringLiteral("% Na venda"));
        grafico->addSeries(serieMarkup);
        grafico->legend()->setAlignment(Qt::AlignBottom);
        grfMarkup = new QChartView(grafico, markup);
        grfMarkup->setObjectName(QStringLiteral("grfMarkup"));
        grfMarkup->setRenderHint(QPainter::Antialiasing);
        // The chart takes the height the 400-pixel page leaves it.
        grfMarkup->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
        grdMarkup->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
        auto* corpoMarkup = new QHBoxLayout;
        corpoMarkup->addWidget(grfMarkup, 1);
        corpoMarkup->addWidget(grdMarkup, 1);
        fm->addLayout(corpoMarkup, 1);
        auto* rodapeMarkup = new QHBoxLayout;
        lblPrecoCusto = new QLabel(markup);
        lblMarkupPedido = new QLabel(markup);
        rodapeMarkup->addWidget(new QLabel(QStringLiteral("Preço Custo"), markup));
        rodapeMarkup->addWidget(lblPrecoCusto);
        rodapeMarkup->addWidget(new QLabel(QStringLiteral("Markup do Pedido"), markup));
        rodapeMarkup->addWidget(lblMarkupPedido);
        rodapeMarkup->addStretch();
        fm->addLayout(rodapeMarkup);
        pgcFicha->addTab(markup, QStringLiteral("Markup"));
        // Showing the markup page makes the sub-page area 400 pixels high; leaving it, 185.
        connect(pgcFicha, &QTabWidget::currentChanged, this, [this, markup](int) {
            // Both heights must agree with the 185 set once below for the opening state. If the
            // markup page was not built, this handler isn't connected and the height stays at 185.
            const int alvo = pgcFicha->currentWidget() == markup ? 400 : 185;
            pgcFicha->setFixedHeight(alvo);
            // A window too short for the taller page grows to fit it, but never past the screen (a 768-pixel one keeps
            // "Gravar" in view, the window manager's title bar included): there the page gives up the height.
            const int falta = pgcPrincipal->minimumSizeHint().height() - pgcPrincipal->height();
            // The window already has room for the page, so its size is left alone.
            if (falta <= 0)
                return;
            if (screen()) {
                // When no frame is measured the difference is 0, so at least 30 pixels are set
                // aside for the title bar.
                const int moldura = std::max(30, frameGeometry().height() - height());
                // How far the grown window would overshoot the screen. With a height of 700, a
                // shortfall of 100, 768 available and a frame of 30: 800 - 738 = 62, so the page
                // gets 400 - 62 = 338 pixels instead of 400. The page is not cut below 185.
                const int excesso = height() + falta - (screen()->availableGeometry().height() - moldura);
                if (excesso > 0)
                    pgcFicha->setFixedHeight(std::max(185, alvo - excesso));
            }
            // Measured again because the page may just have been shortened; only the shortfall
            // still left is added to the window. The window is only ever enlarged here, so going
            // back to a 185-pixel page leaves it at its grown height.
            const int resta = pgcPrincipal->minimumSizeHint().height() - pgcPrincipal->height();
            if (resta > 0)
                resize(width(), height() + resta);
        });
    }
    // Showing the delivery page while editing gives an order without a carrier the first one.
    connect(pgcFicha, &QTabWidget::currentChanged, this, [this, entrega](int) {
        // m_preenchendo keeps this out while code is filling the controls. An empty picker or a
        // row without data reads as 0, meaning no carrier. Index 1 is the first real carrier, so
        // at least two rows are needed.
        if (pgcFicha->currentWidget() != entrega || !m_sessao->editando() || m_preenchendo
            || cbbTransportadora->currentData().toInt() != 0 || cbbTransportadora->count() < 2)
            return;
        cbbTransportadora->setCurrentIndex(1);
        // setCurrentIndex() doesn't emit activated, so the order's header is set by hand.
        m_sessao->cabecalho().codigo_transportadora = cbbTransportadora->currentData().toInt();
    });
    // The sub-page area is 185 pixels high; the items grid takes the rest.
    pgcFicha->setFixedHeight(185);
    mmoMensagem->setMaximumHeight(60);
    mmoInterna->setMaximumHeight(60);
    raizFicha->addWidget(pgcFicha);

    grdItens = new QTableWidget(0, static_cast<int>(titulosItens().size()), this);
    grdItens->setHorizontalHeaderLabels(titulosItens());
    // ColunaItem is used as a column number, so its values have to stay in the same order as
    // titulosItens().
    grdItens->horizontalHeader()->setSectionResizeMode(ColunaItem::Descricao, QHeaderView::Stretch);
    grdItens->verticalHeader()->hide();
    raizFicha->addWidget(grdItens, 1);

    auto* rodape = new QHBoxLayout;
    auto* pagamento = new QFormLayout;
    cbbCondicao = new QComboBox(this);
    cbbModalidade = new QComboBox(this);
    cbbTipo = new QComboBox(this);
    // The blank first row stands for no type chosen. It shifts the list by one: entry 0 of
    // tiposVenda() sits at index 1.
    cbbTipo->addItem(QString());
    cbbTipo->addItems(tiposVenda());
    pagamento->addRow(QStringLiteral("Prazo de Faturamento"), comBotao(this, cbbCondicao, btnCadCondicao, "btnCadCondicao"));
    pagamento->addRow(QStringLiteral("Modalidade de Pagamento"),
                      comBotao(this, cbbModalidade, btnCadModalidade, "btnCadModalidade"));
    // A form row with a text label makes the box the label's buddy, so Alt+T puts the focus on the
    // sale type.
    pagamento->addRow(QStringLiteral("&Tipo de Pedido"), cbbTipo);
    rodape->addLayout(pagamento, 1);
    auto* totais = new QGroupBox(QStringLiteral("Totais do Fechamento"), this);
    auto* ft = new QFormLayout(totais);
    edtBruto = leitura(totais);
    edtDescProd = leitura(totais);
    edtPercDesc = new QLineEdit(totais);
    cbbFrete = new QComboBox(totais);
    edtSt = leitura(totais);
    edtIpi = leitura(totais);
    edtLiquido = leitura(totais);
    ft->addRow(QStringLiteral("Total Bruto"), edtBruto);
    ft->addRow(QStringLiteral("Desc Prod (R$)"), edtDescProd);
    auto* linhaDesconto = new QHBoxLayout;
    linhaDesconto->addWidget(edtPercDesc, 1);
    btnDescontoValor = new QPushButton(QStringLiteral("..."), totais);
    btnDescontoValor->setObjectName(QStringLiteral("btnDescontoValor"));
    btnDescontoValor->setMaximumWidth(30);
    linhaDesconto->addWidget(btnDescontoValor);
    ft->addRow(QStringLiteral("Desc Pedido (%)"), linhaDesconto);
    ft->addRow(QStringLiteral("Valor do Frete"), comBotao(totais, cbbFrete, btnCadFrete, "btnCadFrete"));
    // Only digits and the comma are typed into the discount boxes.
    for (QLineEdit* e : {edtPercDesc, edtDescProd})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), e));
    ft->addRow(QStringLiteral("ST"), edtSt);
    ft->addRow(QStringLiteral("IPI"), edtIpi);
    ft->addRow(QStringLiteral("Total Liquido"), edtLiquido);
    rodape->addWidget(totais);
    raizFicha->addLayout(rodape);
    pgcPrincipal->addTab(ficha, QStringLiteral("Ficha"));
    grdLista = new QTableWidget(0, 0, pgcPrincipal);
    grdLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    pgcPrincipal->addTab(grdLista, QStringLiteral("Grade"));
    raiz->addWidget(pgcPrincipal, 1);
    connect(grdLista, &QTableWidget::cellDoubleClicked, this, [this](int linha, int) { abreDaGrade(linha); });
    // The widget context limits this shortcut to times when the list itself has the focus, so
    // Return elsewhere in the window isn't taken. currentRow() is -1 when the list has no current
    // row, and that is then what abreDaGrade() receives.
    connect(new QShortcut(QKeySequence(Qt::Key_Return), grdLista, nullptr, nullptr, Qt::WidgetShortcut),
            &QShortcut::activated, this, [this] { abreDaGrade(grdLista->currentRow()); });

    auto* comandos = new QHBoxLayout;
    // Each Alt letter in this window is used once, which is why "Atualizar" takes Z and "Próximo"
    // takes R: A and P belong to "Anterior" and "Primeiro". With a letter shared by two controls,
    // Qt treats the shortcut as ambiguous and presses neither at once.
    btnNovo = botao(comandos, QStringLiteral("&Novo"));
    btnModificar = botao(comandos, QStringLiteral("&Modificar"));
    btnExcluirPedido = botao(comandos, QStringLiteral("&Excluir Pedido"));
    btnGravar = botao(comandos, QStringLiteral("&Gravar"));
    btnCancelar = botao(comandos, QStringLiteral("&Cancelar"));
    btnExcluirItem = botao(comandos, QStringLiteral("Excluir &Item"));
    btnAtualizar = botao(comandos, QStringLiteral("Atuali&zar"));
    comandos->addStretch();
    // The moves on a line of their own, at the right.
    auto* navegacao = new QHBoxLayout;
    navegacao->addStretch();
    btnPrimeiro = botao(navegacao, QStringLiteral("&Primeiro"));
    btnAnterior = botao(navegacao, QStringLiteral("&Anterior"));
    btnProximo = botao(navegacao, QStringLiteral("P&róximo"));
    btnUltimo = botao(navegacao, QStringLiteral("&Último"));
    btnFechar = botao(navegacao, QStringLiteral("&Fechar"));
    raiz->addLayout(comandos);
    raiz->addLayout(navegacao);

    // The lambdas drop the checked flag that clicked carries. Passing this as context ends the
    // connections when the window is destroyed.
    connect(btnNovo, &QPushButton::clicked, this, [this] { novo(); });
    connect(btnModificar, &QPushButton::clicked, this, [this] { modifica(); });
    connect(btnGravar, &QPushButton::clicked, this, [this] { gravar(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { cancelar(); });
    connect(btnExcluirItem, &QPushButton::clicked, this, [this] { excluirItem(); });
    connect(btnExcluirPedido, &QPushButton::clicked, this, [this] { excluirPedido(); });
    connect(btnProduto, &QPushButton::clicked, this, [this] { produto(); });
    connect(btnRecupera, &QPushButton::clicked, this, [this] { recupera(); });
    connect(btnCaixa, &QPushButton::clicked, this, [this] { caixa(); });
    connect(btnDevolucao, &QPushButton::clicked, this, [this] { devolucao(); });
    connect(btnServicos, &QPushButton::clicked, this, [this] { ordensServico(); });
    connect(btnCopia, &QPushButton::clicked, this, [this] { copia(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { imprimir(); });
    connect(btnNfe, &QPushButton::clicked, this, [this] { nfe(); });
    connect(btnImprimirNf, &QPushButton::clicked, this, [this] { imprimirNf(); });
    connect(btnFiltro, &QPushButton::clicked, this, [this] { filtrar(); });
    connect(btnClientes, &QPushButton::clicked, this, [this] { clientes(); });
    connect(btnPedidos, &QPushButton::clicked, this, [this] { buscaNaConsulta(QStringLiteral("TfrmConsulta_Pedidos")); });
    connect(btnExpedicao, &QPushButton::clicked, this,
            [this] { buscaNaConsulta(QStringLiteral("TfrmConsulta_Expedicao")); });
    connect(btnPesquisaCliente, &QPushButton::clicked, this, [this] { pesquisaCliente(); });
    connect(btnPesquisaVendedor, &QPushButton::clicked, this, [this] { pesquisaVendedor(); });
    connect(btnPesquisaRepresentante, &QPushButton::clicked, this, [this] { pesquisaRepresentante(); });
    connect(btnPesquisaTransportadora, &QPushButton::clicked, this, [this] { pesquisaTransportadora(); });
    connect(btnCadCondicao, &QPushButton::clicked, this, [this] { cadastroCondicao(); });
    connect(btnCadModalidade, &QPushButton::clicked, this, [this] { cadastroModalidade(); });
    connect(btnCadFrete, &QPushButton::clicked, this, [this] { cadastroFrete(); });
    connect(btnCadEndereco, &QPushButton::clicked, this, [this] { cadastroEndereco(); });
    // activated reports a choice by the user and not a setCurrentIndex() from code; moveSeletor()
    // emits it itself for the wheel. Outside editing the order's header stays untouched, but the
    // address of the chosen entry is still shown.
    connect(cbbEntrega, &QComboBox::activated, this, [this] {
        if (m_sessao->editando() && !m_preenchendo)
            m_sessao->cabecalho().codigo_entrega = cbbEntrega->currentData().toInt();
        mostraEndereco();
    });
    // A filter sees the pickers' events before they do, which is what lets the window change what
    // the wheel and Enter mean to them.
    for (QComboBox* c : seletores())
        c->installEventFilter(this);
    // The two notes need the filter for Enter, and the sale type for Enter and for the focus it
    // hands on.
    for (QWidget* w : std::initializer_list<QWidget*> {mmoMensagem, mmoInterna, cbbTipo})
        w->installEventFilter(this);
    // The window's keys. A focused picker keeps keys from the window's shortcuts, so the pickers
    // hand them over through the event filter too.
    for (const int tecla : {Qt::Key_F5, Qt::Key_F8, Qt::Key_F9, Qt::Key_F10, Qt::Key_F12})
        connect(new QShortcut(QKeySequence(tecla), this), &QShortcut::activated, this,
                [this, tecla] { (void)teclaDeFuncao(tecla); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPrimeiro, &QPushButton::clicked, this, [this] { primeiro(); });
    connect(btnAnterior, &QPushButton::clicked, this, [this] { anterior(); });
    connect(btnProximo, &QPushButton::clicked, this, [this] { proximo(); });
    connect(btnUltimo, &QPushButton::clicked, this, [this] { ultimo(); });
    connect(btnAtualizar, &QPushButton::clicked, this, [this] { atualizar(); });
    connect(btnBuscaNumero, &QPushButton::clicked, this, [this] { buscaNumero(); });
    connect(btnDescontoValor, &QPushButton::clicked, this, [this] { descontoPorValor(); });
    connect(cbbRepresentante, &QComboBox::activated, this, [this] {
        if (m_sessao->editando() && !m_preenchendo)
            m_sessao->defineRepresentante(cbbRepresentante->currentData().toInt());
    });
    connect(cbbCliente, &QComboBox::activated, this, [this] {
        if (m_sessao->editando() && !m_preenchendo)
            escolheCliente(cbbCliente->currentData().toInt());
    });
    // The first row, or none, passes an empty optional, which keeps "no freight chosen" apart from
    // a freight of zero. Other rows carry their amount as text in the item data, and text that
    // can't be read counts as 0.
    connect(cbbFrete, &QComboBox::activated, this, [this](int i) {
        if (!m_sessao->editando() || m_preenchendo)
            return;
        leCabecalhoDaTela();
        m_sessao->defineFrete(i <= 0 ? std::optional<Decimal>()
                                     : Decimal::tryParse(cbbFrete->itemData(i).toString()).value_or(Decimal()));
        atualizaTela();
    });
    // cellChanged is also emitted when code changes a cell, so filling the grid reaches
    // itemEditado() too, not only typing.
    connect(grdItens, &QTableWidget::cellChanged, this, [this](int l, int c) { itemEditado(l, c); });
    // Runs when the user presses Enter in the box or leaves it. The validator limits the
    // characters, not the form, so text such as "1,,2" gets this far and has to be parsed and
    // checked here.
    connect(edtPercDesc, &QLineEdit::editingFinished, this, [this] {
        if (!m_sessao->editando())
            return;
        const QString texto = edtPercDesc->text().trimmed();
        // An empty box means a discount of 0 and skips the parser.
        const auto v = texto.isEmpty() ? shell::ValorLido {Decimal(0), {}}
                                       : shell::leValor(shell::TipoValor::DescontoPercentual, QStringLiteral("Desc Pedido (%)"), texto);
        if (!v.ok()) {
            alerta(Recusa {QStringLiteral("Alerta"), v.mensagem, {}});
            // A refused entry is replaced by the discount the order still holds, with four
            // decimals; the order itself has not been changed.
            edtPercDesc->setText(m_sessao->cabecalho().perc_desconto.format(u"0.0000"));
            return;
        }
        // The new percentage has to be in the header before calcula() works out the totals, and
        // the totals have to be ready before the screen is refreshed.
        m_sessao->cabecalho().perc_desconto = *v.valor;
        m_sessao->calcula();
        atualizaTela();
    });
}

// One list serves three uses: installing the event filter, recognising a picker under the wheel
// and finding the focused one in moveSeletor(). A picker added here gets all three. cbbTipo is
// left out, so it keeps Qt's own wheel handling. The pointers are set in buildUi(), so the list is
// of use only after they exist.
QList<QComboBox*> TfrmTela_Atendimento::seletores() const
{
    return {cbbVendedor, cbbRepresentante, cbbModalidade, cbbCondicao, cbbFrete, cbbTransportadora, cbbEntrega, cbbCliente};
}

// Sees the events of the pickers, the two notes and the sale type before those controls do.
// Returning true swallows the event; a break lets it go on to the control, by way of
// filtroRepresentante() when it belongs to the representative.
bool TfrmTela_Atendimento::eventFilter(QObject* objeto, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::Wheel:
        // The wheel moves the picker that has the focus, never one the mouse merely passes over.
        if (seletores().contains(qobject_cast<QComboBox*>(objeto))) {
            // Turning the wheel towards the user gives a negative angle and moves down the list:
            // -120 becomes a step of +1. The size of the turn doesn't matter, and a purely
            // sideways turn gives 0, which moves nothing.
            const int y = static_cast<QWheelEvent*>(evento)->angleDelta().y();
            moveSeletor(y < 0 ? 1 : y > 0 ? -1 : 0);
            // Swallowed even if nothing moved, otherwise the picker under the mouse would act on
            // the turn itself.
            return true;
        }
        break;
    case QEvent::KeyPress: {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (teclaDeFuncao(tecla))
            return true;
        if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter)
            break;
        // With the picker's list open, Enter is left alone so that it chooses the highlighted
        // entry.
        if (auto* c = qobject_cast<QComboBox*>(objeto); c && !c->view()->isVisible()) {
            // teclaEnter() returns true when it has dealt with the key itself; only otherwise does
            // Enter act like Tab.
            if (!teclaEnter(c))
                focusNextChild();
            return true;
        }
        // Enter moves from the customer message to the internal note and from there to saving, so
        // neither box receives a line break from it. Modifiers aren't looked at, so Shift+Enter
        // does the same.
        if (objeto == mmoMensagem) {
            mmoInterna->setFocus();
            return true;
        }
        if (objeto == mmoInterna) {
            if (btnGravar->isEnabled())
                gravar();
            // Swallowed even when saving is disabled, so that no line break is typed.
            return true;
        }
        break;
    }
    // Only a forward move counts: Shift+Tab has a reason of its own and isn't redirected. Enter
    // gets here too, since it calls focusNextChild(). The zero timer waits until Qt has finished
    // the focus change under way, which would otherwise override the new target.
    case QEvent::FocusOut:
        // Leaving the sale type by the keyboard goes on to the modality.
        if (objeto == cbbTipo && static_cast<QFocusEvent*>(evento)->reason() == Qt::TabFocusReason
            && cbbModalidade->isEnabled())
            QTimer::singleShot(0, cbbModalidade, [this] { cbbModalidade->setFocus(); });
        break;
    default:
        break;
    }
    if (objeto == cbbRepresentante)
        return filtroRepresentante(evento);
    return QDialog::eventFilter(objeto, evento);
}

// Guards the way into cbbRepresentante. m_representanteLiberado remembers a granted release from
// entry until the focus really leaves, so a click, which brings both a press and a focus event,
// doesn't ask twice.
bool TfrmTela_Atendimento::filtroRepresentante(QEvent* evento)
{
    // Entering the representative needs the master right or a supervisor's release, asked once
    // per visit whether it comes by the keyboard or the mouse.
    const auto libera = [this] {
        // No question is asked when the release was already given, when nothing is being edited,
        // while code fills the controls, or when no release service is set. Apart from the first
        // case the flag stays false, so a later entry during editing still asks.
        if (m_representanteLiberado || !m_sessao->editando() || m_preenchendo || !m_servicos.liberacao)
            return true;
        m_representanteLiberado = m_servicos.liberacao(QStringLiteral("master"), QString());
        return m_representanteLiberado;
    };
    switch (evento->type()) {
    case QEvent::MouseButtonPress:
        if (!cbbRepresentante->hasFocus() && !libera()) {
            // The refused press is swallowed so the list doesn't open, and the focus goes to the
            // client instead.
            cbbCliente->setFocus();
            return true;
        }
        break;
    case QEvent::FocusIn:
        // A focus event reports what has already happened and can't be refused, so the focus is
        // sent away once the event has been dealt with.
        if (!libera())
            QTimer::singleShot(0, cbbCliente, [this] { cbbCliente->setFocus(); });
        break;
    case QEvent::FocusOut:
        // Opening the picker's own list can take its focus too. That isn't leaving, so the release
        // holds while the list is showing.
        if (!cbbRepresentante->view()->isVisible())
            m_representanteLiberado = false;
        break;
    default:
        break;
    }
    // Calls the base class directly; going through this window's eventFilter() would come straight
    // back here without end.
    return QDialog::eventFilter(cbbRepresentante, evento);
}

// Moves the focused picker by the given step and then acts as if the user had made the choice.
// Does nothing when no picker from seletores() has the focus.
void TfrmTela_Atendimento::moveSeletor(int passo)
{
    QComboBox* alvo = nullptr;
    for (QComboBox* c : seletores())
        if (c->hasFocus())
            alvo = c;
    // The test for an empty picker also protects the clamp below, whose upper bound would be -1,
    // under its lower bound of 0, and that is undefined for std::clamp.
    if (!alvo || !alvo->isEnabled() || passo == 0 || alvo->count() == 0)
        return;
    // The ends don't wrap: in a list of five, index 4 plus 1 stays 4 and the method returns
    // without a signal. With nothing selected the index is -1, and a step either way lands on 0.
    const int i = std::clamp(alvo->currentIndex() + passo, 0, static_cast<int>(alvo->count()) - 1);
    if (i == alvo->currentIndex())
        return;
    alvo->setCurrentIndex(i);
    // setCurrentIndex() doesn't emit activated, and the handlers that write the choice to the
    // order listen to that signal. Without this line the screen would show a choice the order
    // never received.
    Q_EMIT alvo->activated(i);
}

void TfrmTela_Atendimento::wheelEvent(QWheelEvent* evento)
{
    // A turn of the wheel that no control took still moves the focused picker.
    const int y = evento->angleDelta().y();
    moveSeletor(y < 0 ? 1 : y > 0 ? -1 : 0);
    // Accepting keeps the turn from travelling on to a parent widget.
    evento->accept();
}

// Makes Enter move through the form. Left to QDialog, Enter would click the default button, and
// push buttons in a dialog can become that on their own. A focused button keeps the standard
// behaviour, as do the other keys, Esc included. Enter on a picker is handled earlier, in
// eventFilter(). A line edit has already emitted editingFinished when its Enter arrives here, so a
// typed discount is applied before the focus moves.
void TfrmTela_Atendimento::keyPressEvent(QKeyEvent* evento)
{
    QWidget* foco = focusWidget();
    if ((evento->key() != Qt::Key_Return && evento->key() != Qt::Key_Enter) || qobject_cast<QAbstractButton*>(foco)) {
        QDialog::keyPressEvent(evento);
        return;
    }
    evento->accept();
    if (!teclaEnter(foco))
        focusNextChild();
}

// Decides what Enter does on controls where it means more than "next". True tells the caller that
// the key has been dealt with; false asks it to move to the next control. Both eventFilter() and
// keyPressEvent() rely on this.
bool TfrmTela_Atendimento::teclaEnter(QWidget* foco)
{
    const auto paraObservacao = [this] {
        // The page is found by its title, so the text has to match the one given to addTab() in
        // buildUi(). If only one of them changes, no page is selected and no error appears.
        for (int i = 0; i < pgcFicha->count(); ++i)
            if (pgcFicha->tabText(i) == u"Observação")
                pgcFicha->setCurrentIndex(i);
        // Focus comes after the page change, because a control on a hidden page can't take it.
        mmoMensagem->setFocus();
    };
    if (foco == cbbEntrega) {
        paraObservacao();
        return true;
    }
    // Freight is the last step of the payment entry, so Enter finishes the order: it saves when
    // the company doesn't demand a carrier, goes to the notes when one is chosen, and otherwise
    // opens the delivery page.
    if (foco == cbbFrete) {
        if (m_sessao->empresa("exige_transportadora") != QLatin1String("SIM")) {
            if (btnGravar->isEnabled())
                gravar();
        } else if (cbbTransportadora->currentData().toInt() != 0) {
            paraObservacao();
        } else {
            // Switching to this page also runs the handler connected in buildUi(), which during
            // editing selects the first carrier if there is one.
            for (int i = 0; i < pgcFicha->count(); ++i)
                if (pgcFicha->tabText(i) == u"Endereço Entrega")
                    pgcFicha->setCurrentIndex(i);
        }
        return true;
    }
    // Enter on an item's code adds a product, up to the company's item limit (none when unset).
    if (foco == grdItens && m_sessao->editando() && grdItens->currentColumn() == ColunaItem::Codigo) {
        // An unset or non-numeric setting converts to 0 and so means no limit. With a limit of 20,
        // Enter still adds a product at 19 items and is refused at 20.
        const int limite = m_sessao->empresa("numitensorcam").toInt();
        if (limite > 0 && m_sessao->itens().size() >= limite) {
            alerta(Recusa {QStringLiteral("Alerta"), QStringLiteral("Pedido excedeu número máximo de itens"), {}});
            return true;
        }
        produto();
        return true;
    }
    // The grids keep Enter for themselves.
    return foco == grdItens || foco == grdLista || foco == grdMarkup;
}

// Runs the window's function keys for both the shortcuts and the event filter. True means the key
// belongs to the window, even when it did nothing, as with F8 and F12 during editing, so the
// focused control doesn't get it. A key added here also needs its shortcut in buildUi().
bool TfrmTela_Atendimento::teclaDeFuncao(int tecla)
{
    switch (tecla) {
    case Qt::Key_F5:
        focoPagamento();
        return true;
    case Qt::Key_F8:
        // Printing only while browsing.
        if (!m_sessao->editando())
            imprimir();
        return true;
    case Qt::Key_F9:
        produto();
        return true;
    case Qt::Key_F10:
        clientes();
        return true;
    case Qt::Key_F12:
        // Filtering, like printing, is held back while an order is being edited.
        if (!m_sessao->editando())
            filtrar();
        return true;
    default:
        return false;
    }
}

// Goes to the modality, or to the condition when the modality is disabled. With both disabled the
// focus stays where it is.
void TfrmTela_Atendimento::focoPagamento()
{
    if (cbbModalidade->isEnabled())
        cbbModalidade->setFocus();
    else if (cbbCondicao->isEnabled())
        cbbCondicao->setFocus();
}

} // namespace kiv::sales::ui
