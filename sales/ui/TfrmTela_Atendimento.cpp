#include "sales/ui/TfrmTela_Atendimento.h"

#include "shell/Gravacao.h"
#include "shell/Valores.h"
#include <QColor>
#include <QPalette>
#include <QEvent>
#include <QTimer>
#include <QAbstractItemView>
#include "platform/db/ResultRows.h"
#include "sales/CreditoCliente.h"
#include "sales/ui/TfrmTela_Atendimento_Nfe.h"
#include "sales/NotaPedido.h"

#include "platform/db/Connection.h"
#include "platform/ui/Edit.h"
#include "sales/PedidoExclusao.h"
#include "sales/ui/TfrmConsulta_Cliente_Credito.h"
#include "sales/ui/TfrmPedido_Add_Produto_Qtd.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"
#include "shell/uFuncoes_Pedidos.h"

#include "platform/report/ui/ReportPreview.h"
#include "platform/report/ui/ReportPrinter.h"
#include "sales/ImpressaoPedido.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QPainter>
#include <algorithm>
#include <QCheckBox>
#include <QChart>
#include <QChartView>
#include <QKeyEvent>
#include <QLegend>
#include <QPieSeries>
#include <QRegularExpressionValidator>
#include <QWheelEvent>
#include <QShortcut>
#include <QSizePolicy>
#include <QDate>
#include <QDateEdit>
#include <QDateTime>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QDir>
#include <QTemporaryDir>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <libpq-fe.h>

namespace kiv::sales::ui {

using platform::db::Repeat;

namespace {

const QStringList kTiposVenda = {QStringLiteral("ORÇAMENTO"), QStringLiteral("VENDA"), QStringLiteral("INDUSTRIALIZACAO"),
                                 QStringLiteral("GARANTIA"), QStringLiteral("BRINDE"), QStringLiteral("TRANSFERENCIA")};

enum Coluna { It, Codigo, Descricao, Marca, Qtd, QtdDev, PrUnitario, PercDesc, PrLiquido, Ipi, St, Total, InfAdicionais };

QString dinheiro(const Decimal& d) { return d.format(u"###,##0.00"); }

// The look-ups open on the order's own customer, representative or carrier, when it has one.
QVariant chaveAtual(int codigo) { return codigo > 0 ? QVariant(codigo) : QVariant(); }

QLineEdit* leitura(QWidget* pai)
{
    auto* e = new QLineEdit(pai);
    e->setReadOnly(true);
    return e;
}

void enche(QComboBox* c, platform::db::Connection& conn, const QString& sql)
{
    c->clear();
    c->addItem(QString(), 0);
    const auto r = conn.exec(sql, {}, Repeat::IfSafe);
    for (int i = 0; i < r.rows(); ++i)
        c->addItem(r.text(i, 1).trimmed(), r.text(i, 0).toInt());
}

const QString kSqlClientes = QStringLiteral("select id_cliente, nome from clientes where ativo = 'SIM' order by nome");
const QString kSqlVendedores = QStringLiteral("select codigo, nome from vendedores where ativo = 'SIM' order by nome");
const QString kSqlRepresentantes =
    QStringLiteral("select codigo, razao_social from representacoes where ativo = 'SIM' order by razao_social");
const QString kSqlCondicoes =
    QStringLiteral("select codigo, descricao from condicaopag where ativo = 'SIM' order by descricao, codigo");
const QString kSqlTransportadoras =
    QStringLiteral("select codigo, razao_social from transportadoras where ativo = 'SIM' order by razao_social");
const QString kSqlModalidades =
    QStringLiteral("select codigo, descricao from modalidadepag where ativo = 'SIM' order by descricao");

// A telephone of more than ten characters is a mobile number.
QString mascaraTelefone(const QString& numero)
{
    return numero.size() > 10 ? QStringLiteral("(99)99999-9999;0;_") : QStringLiteral("(99)9999-9999;0;_");
}

void posiciona(QComboBox* c, int codigo)
{
    const int i = c->findData(codigo);
    c->setCurrentIndex(i < 0 ? 0 : i);
}

} // namespace

void imprimePedido(platform::db::Connection& conn, int numPedido, const QString& tipo, const QString& impressora,
                   QWidget* pai)
{
    if (tipo != QLatin1String("VIDEO") && tipo != QLatin1String("IMPRESSORA"))
        return;
    const ImpressaoPedido dados(conn, numPedido);
    auto report = dados.monta(QDir::currentPath());
    report.prepare();
    if (tipo == QLatin1String("VIDEO")) {
        platform::report::ReportPreview previa(report, pai);
        previa.exec();
        return;
    }
    platform::report::PrintOptions opcoes;
    opcoes.printerName = impressora;
    opcoes.showDialog = impressora.isEmpty();
    opcoes.documentName = QStringLiteral("Pedido %1").arg(numPedido);
    (void)platform::report::printReport(report, opcoes, pai);
}

TfrmReimprime_Pedido::TfrmReimprime_Pedido(platform::db::Connection& conn, int numPedido, const ServicosVendas& servicos,
                                           const QString& impressaoPadrao, QWidget* parent)
    : QDialog(parent), m_conn(conn), m_num(numPedido), m_servicos(servicos)
{
    setObjectName(QStringLiteral("frmReimprime_Pedido"));
    setWindowTitle(QStringLiteral("Reimprimir Pedido"));
    auto* form = new QFormLayout(this);
    cbbTipo = new QComboBox(this);
    cbbTipo->addItems({QString(), QStringLiteral("IMPRESSORA"), QStringLiteral("VIDEO")});
    cbbTipo->setCurrentIndex(std::max(0, static_cast<int>(cbbTipo->findText(impressaoPadrao))));
    form->addRow(QStringLiteral("Tipo"), cbbTipo);
    auto* botoes = new QHBoxLayout;
    btnConfirma = new QPushButton(QStringLiteral("Confirma"), this);
    btnConfirma->setDefault(true);
    btnCancela = new QPushButton(QStringLiteral("Cancela"), this);
    botoes->addWidget(btnConfirma);
    botoes->addWidget(btnCancela);
    form->addRow(botoes);
    connect(btnConfirma, &QPushButton::clicked, this, [this] { confirma(); });
    connect(btnCancela, &QPushButton::clicked, this, &QDialog::reject);
    cbbTipo->setFocus();
}

void TfrmReimprime_Pedido::confirma()
{
    const QString tipo = cbbTipo->currentText();
    try {
        imprimePedido(m_conn, m_num, tipo, m_servicos.impressoraPedido ? m_servicos.impressoraPedido() : QString(), this);
    } catch (const std::exception& e) {
        if (m_servicos.alerta)
            m_servicos.alerta(QStringLiteral("Alerta"), QStringLiteral("Erro ao imprimir o pedido.") + shell::mensagemErro(e));
        reject();
        return;
    }
    // The preview leaves the dialog open; a print closes it.
    if (tipo == QLatin1String("IMPRESSORA"))
        accept();
}

TfrmTela_Atendimento_Filltro::TfrmTela_Atendimento_Filltro(platform::db::Connection& conn, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTela_Atendimento_Filltro"));
    setWindowTitle(QStringLiteral("Tela Atendimento Filltro"));
    auto* form = new QFormLayout(this);
    cbbOrigem = new QComboBox(this);
    cbbOrigem->addItems({QStringLiteral("TODOS"), QStringLiteral("BALCÃO"), QStringLiteral("PDV"), QStringLiteral("SITE"),
                         QStringLiteral("TELEMARKETING"), QStringLiteral("OS")});
    cbbTipo = new QComboBox(this);
    cbbTipo->addItem(QStringLiteral("TODOS"));
    cbbTipo->addItems(kTiposVenda);
    cbbStatus = new QComboBox(this);
    cbbStatus->addItems({QStringLiteral("TODOS"), QStringLiteral("ATENDIDO"), QStringLiteral("NAO ATENDIDO"),
                         QStringLiteral("RECUPERADO"), QStringLiteral("EXCLUIDO")});
    cbbVendedor = new QComboBox(this);
    enche(cbbVendedor, conn, QStringLiteral("select codigo, nome from vendedores where ativo = 'SIM' order by nome"));
    form->addRow(QStringLiteral("Origem"), cbbOrigem);
    form->addRow(QStringLiteral("Tipo"), cbbTipo);
    form->addRow(QStringLiteral("Status"), cbbStatus);
    form->addRow(QStringLiteral("Vendedor"), cbbVendedor);
    auto* botoes = new QHBoxLayout;
    btnFiltrar = new QPushButton(QStringLiteral("Filtrar"), this);
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    botoes->addWidget(btnFiltrar);
    botoes->addWidget(btnFechar);
    form->addRow(botoes);
    connect(btnFiltrar, &QPushButton::clicked, this, [this] {
        m_filtrou = true;
        accept();
    });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    cbbTipo->setFocus();
}

FiltroPedidos TfrmTela_Atendimento_Filltro::filtro() const
{
    return {cbbStatus->currentText(), cbbTipo->currentText(), cbbOrigem->currentText(), cbbVendedor->currentData().toInt()};
}

TfrmGrava_Pedido::TfrmGrava_Pedido(SessaoPedido& sessao, const ServicosVendas& servicos, QWidget* parent)
    : QDialog(parent), m_sessao(sessao), m_servicos(servicos)
{
    setObjectName(QStringLiteral("frmGrava_Pedido"));
    setWindowTitle(QStringLiteral("Grava Pedido"));
    auto* form = new QFormLayout(this);
    cbb1 = new QComboBox(this);
    cbb1->addItems({QString(), QStringLiteral("IMPRESSORA"), QStringLiteral("VIDEO")});
    const QString padrao = sessao.empresa("impressao_padrao");
    cbb1->setCurrentIndex(std::max(0, static_cast<int>(cbb1->findText(padrao))));
    form->addRow(QStringLiteral("Tipo"), cbb1);
    CheckBox1 = new QCheckBox(QStringLiteral("Envia por Email?"), this);
    form->addRow(CheckBox1);
    auto* botoes = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("Grava"), this);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancela"), this);
    botoes->addWidget(BitBtn1);
    botoes->addWidget(BitBtn2);
    form->addRow(botoes);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { grava(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    cbb1->setFocus();
}

void TfrmGrava_Pedido::grava()
{
    BitBtn1->setEnabled(false);
    if (const auto r = m_sessao.fecha()) {
        if (m_servicos.alerta)
            m_servicos.alerta(r->titulo, r->mensagem);
        reject();
        return;
    }
    m_gravou = true;
    // Printing comes after the commit: a print error leaves the order stored.
    const QString impressora = m_servicos.impressoraPedido ? m_servicos.impressoraPedido() : QString();
    try {
        imprimePedido(m_sessao.conexao(), m_sessao.cabecalho().num_pedido, cbb1->currentText(), impressora, this);
    } catch (const std::exception& e) {
        if (m_servicos.alerta)
            m_servicos.alerta(QStringLiteral("Alerta"), QStringLiteral("Erro ao imprimir o pedido! Impressora ") + impressora
                                                            + QStringLiteral(" n o funcionou! \r") + shell::mensagemErro(e));
    }
    if (CheckBox1->isChecked())
        enviaEmail();
    accept();
}

void TfrmGrava_Pedido::enviaEmail()
{
    // Only a stored order is mailed; a mail error leaves it stored.
    const int cliente = m_sessao.cabecalho().codigo_cliente;
    const auto contato = m_servicos.escolheContato ? m_servicos.escolheContato(cliente, this) : std::nullopt;
    QTemporaryDir pasta;
    try {
        (void)enviaPedidoPorEmail(m_sessao.conexao(), m_sessao.cabecalho().num_pedido, cliente, contato,
                                  QDir::currentPath(), pasta.path(), m_servicos.enviaEmail);
    } catch (const std::exception& e) {
        if (m_servicos.alerta)
            m_servicos.alerta(QStringLiteral("Alerta"), shell::mensagemErro(e));
    }
}

TfrmTela_Atendimento::TfrmTela_Atendimento(ServicosVendas servicos, QWidget* parent)
    : QDialog(parent), m_servicos(std::move(servicos))
{
    setObjectName(QStringLiteral("frmTela_Atendimento"));
    setWindowTitle(QStringLiteral("Atendimento"));
    ServicosPedido sp;
    auto* dm = m_servicos.dm;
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

    auto* raiz = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    auto botao = [this](QBoxLayout* l, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        l->addWidget(b);
        return b;
    };
    const auto nomeado = [&botao, barra](const QString& texto, const char* nome) {
        QPushButton* b = botao(barra, texto);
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
    nomeado(QStringLiteral("Ajuda"), "btnAjuda");
    barra->addStretch();
    raiz->addLayout(barra);

    pgcPrincipal = new QTabWidget(this);
    auto* ficha = new QWidget(pgcPrincipal);
    auto* raizFicha = new QVBoxLayout(ficha);
    raizFicha->setContentsMargins(0, 0, 0, 0);
    pgcFicha = new QTabWidget(ficha);
    auto* pedido = new QWidget(pgcFicha);
    auto* grade = new QGridLayout(pedido);
    edtNum = leitura(pedido);
    edtStatus = leitura(pedido);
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
        b = new QPushButton(QStringLiteral("..."), pai);
        b->setObjectName(QString::fromLatin1(nome));
        b->setMaximumWidth(30);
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
    auto* fe = new QFormLayout(entrega);
    cbbEntrega = new QComboBox(entrega);
    edtDataEntrega = new QDateEdit(entrega);
    edtDataEntrega->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edtDataEntrega->setCalendarPopup(true);
    cbbTransportadora = new QComboBox(entrega);
    fe->addRow(QStringLiteral("Endereço"), comBotao(entrega, cbbEntrega, btnCadEndereco, "btnCadEndereco"));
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
        auto* detalhe = new QGridLayout;
        const QList<std::pair<QString, QLineEdit*>> campos = {
            {QStringLiteral("Endereço"), edtEntEndereco}, {QStringLiteral("Nº"), edtEntNumero},
            {QStringLiteral("Complemento"), edtEntComplemento}, {QStringLiteral("Bairro"), edtEntBairro},
            {QStringLiteral("Cidade"), edtEntCidade}, {QStringLiteral("UF"), edtEntUf}, {QStringLiteral("CEP"), edtEntCep},
            {QStringLiteral("Telefone (1)"), edtEntTelefone1}, {QStringLiteral("Telefone (2)"), edtEntTelefone2}};
        for (int i = 0; i < campos.size(); ++i) {
            detalhe->addWidget(new QLabel(campos[i].first, entrega), (i / 3) * 2, i % 3);
            detalhe->addWidget(campos[i].second, (i / 3) * 2 + 1, i % 3);
            campos[i].second->setFocusPolicy(Qt::ClickFocus);
        }
        fe->addRow(detalhe);
    }
    fe->addRow(QStringLiteral("Data de Entrega"), edtDataEntrega);
    fe->addRow(QStringLiteral("Transportadora"),
               comBotao(entrega, cbbTransportadora, btnPesquisaTransportadora, "btnPesquisaTransportadora"));
    pgcFicha->addTab(entrega, QStringLiteral("Endereço Entrega"));
    auto* observacao = new QWidget(pgcFicha);
    auto* fo = new QFormLayout(observacao);
    mmoMensagem = new QPlainTextEdit(observacao);
    mmoInterna = new QPlainTextEdit(observacao);
    fo->addRow(QStringLiteral("Mensagem Pedido"), mmoMensagem);
    fo->addRow(QStringLiteral("Observação Interna"), mmoInterna);
    pgcFicha->addTab(observacao, QStringLiteral("Observação"));
    if (m_servicos.acessoMarkup && m_servicos.acessoMarkup()) {
        auto* markup = new QWidget(pgcFicha);
        auto* fm = new QVBoxLayout(markup);
        grdMarkup = new QTableWidget(0, 4, markup);
        grdMarkup->setHorizontalHeaderLabels(
            {QStringLiteral("Descrição"), QStringLiteral("Pr.Custo"), QStringLiteral("Markup"), QStringLiteral("Pr.Venda")});
        grdMarkup->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grdMarkup->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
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
            pgcFicha->setFixedHeight(pgcFicha->currentWidget() == markup ? 400 : 185);
            // A window too short for the taller page grows to fit it.
            const int falta = pgcPrincipal->minimumSizeHint().height() - pgcPrincipal->height();
            if (falta > 0)
                resize(width(), height() + falta);
        });
    }
    // Showing the delivery page while editing gives an order without a carrier the first one.
    connect(pgcFicha, &QTabWidget::currentChanged, this, [this, entrega](int) {
        if (pgcFicha->currentWidget() != entrega || !m_sessao->editando() || m_preenchendo
            || cbbTransportadora->currentData().toInt() != 0 || cbbTransportadora->count() < 2)
            return;
        cbbTransportadora->setCurrentIndex(1);
        m_sessao->cabecalho().codigo_transportadora = cbbTransportadora->currentData().toInt();
    });
    // The sub-page area is 185 pixels high; the items grid takes the rest.
    pgcFicha->setFixedHeight(185);
    mmoMensagem->setMaximumHeight(60);
    mmoInterna->setMaximumHeight(60);
    raizFicha->addWidget(pgcFicha);

    grdItens = new QTableWidget(0, 13, this);
    grdItens->setHorizontalHeaderLabels({QStringLiteral("It"), QStringLiteral("Codigo"), QStringLiteral("Descricao"),
                                         QStringLiteral("Marca"), QStringLiteral("Qtd"), QStringLiteral("Qtd Dev"),
                                         QStringLiteral("Pr Unitário"), QStringLiteral("%Desc"), QStringLiteral("Pr Liquido"),
                                         QStringLiteral("IPI"), QStringLiteral("ST"), QStringLiteral("Total"),
                                         QStringLiteral("Inf Adicionais")});
    grdItens->horizontalHeader()->setSectionResizeMode(Descricao, QHeaderView::Stretch);
    grdItens->verticalHeader()->hide();
    raizFicha->addWidget(grdItens, 1);

    auto* rodape = new QHBoxLayout;
    auto* pagamento = new QFormLayout;
    cbbCondicao = new QComboBox(this);
    cbbModalidade = new QComboBox(this);
    cbbTipo = new QComboBox(this);
    cbbTipo->addItem(QString());
    cbbTipo->addItems(kTiposVenda);
    pagamento->addRow(QStringLiteral("Prazo de Faturamento"), comBotao(this, cbbCondicao, btnCadCondicao, "btnCadCondicao"));
    pagamento->addRow(QStringLiteral("Modalidade de Pagamento"),
                      comBotao(this, cbbModalidade, btnCadModalidade, "btnCadModalidade"));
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
    connect(new QShortcut(QKeySequence(Qt::Key_Return), grdLista, nullptr, nullptr, Qt::WidgetShortcut),
            &QShortcut::activated, this, [this] { abreDaGrade(grdLista->currentRow()); });

    auto* comandos = new QHBoxLayout;
    btnNovo = botao(comandos, QStringLiteral("&Novo"));
    btnModificar = botao(comandos, QStringLiteral("&Modificar"));
    btnExcluirPedido = botao(comandos, QStringLiteral("&Excluir Pedido"));
    btnGravar = botao(comandos, QStringLiteral("&Gravar"));
    btnCancelar = botao(comandos, QStringLiteral("&Cancelar"));
    btnExcluirItem = botao(comandos, QStringLiteral("Excluir &Item"));
    btnAtualizar = botao(comandos, QStringLiteral("A&tualizar"));
    comandos->addStretch();
    btnPrimeiro = botao(comandos, QStringLiteral("&Primeiro"));
    btnAnterior = botao(comandos, QStringLiteral("&Anterior"));
    btnProximo = botao(comandos, QStringLiteral("P&róximo"));
    btnUltimo = botao(comandos, QStringLiteral("&Último"));
    btnFechar = botao(comandos, QStringLiteral("&Fechar"));
    raiz->addLayout(comandos);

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
    connect(cbbEntrega, &QComboBox::activated, this, [this] {
        if (m_sessao->editando() && !m_preenchendo)
            m_sessao->cabecalho().codigo_entrega = cbbEntrega->currentData().toInt();
        mostraEndereco();
    });
    for (QComboBox* c : seletores())
        c->installEventFilter(this);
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
    connect(cbbFrete, &QComboBox::activated, this, [this](int i) {
        if (!m_sessao->editando() || m_preenchendo)
            return;
        leCabecalhoDaTela();
        m_sessao->defineFrete(i <= 0 ? std::optional<Decimal>()
                                     : Decimal::tryParse(cbbFrete->itemData(i).toString()).value_or(Decimal()));
        atualizaTela();
    });
    connect(grdItens, &QTableWidget::cellChanged, this, [this](int l, int c) { itemEditado(l, c); });
    connect(edtPercDesc, &QLineEdit::editingFinished, this, [this] {
        if (!m_sessao->editando())
            return;
        const QString texto = edtPercDesc->text().trimmed();
        const auto v = texto.isEmpty() ? shell::ValorLido {Decimal(0), {}}
                                       : shell::leValor(shell::TipoValor::DescontoPercentual, QStringLiteral("Desc Pedido (%)"), texto);
        if (!v.ok()) {
            alerta(Recusa {QStringLiteral("Alerta"), v.mensagem, {}});
            edtPercDesc->setText(m_sessao->cabecalho().perc_desconto.format(u"0.0000"));
            return;
        }
        m_sessao->cabecalho().perc_desconto = *v.valor;
        m_sessao->calcula();
        atualizaTela();
    });

    carregaListas();
    if (m_servicos.alerta)
        for (const QString& aviso : m_sessao->avisosPadroes())
            m_servicos.alerta(QStringLiteral("Alerta"), aviso);
    habilita(false);
    listaPedidos();
    resize(1100, 720);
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

void TfrmTela_Atendimento::carregaListas()
{
    auto& c = m_servicos.dm->UniConnection1;
    enche(cbbCliente, c, kSqlClientes);
    enche(cbbVendedor, c, kSqlVendedores);
    enche(cbbRepresentante, c, kSqlRepresentantes);
    enche(cbbCondicao, c, kSqlCondicoes);
    m_condicoes.clear();
    for (int i = 1; i < cbbCondicao->count(); ++i)
        m_condicoes.append({cbbCondicao->itemData(i).toInt(), cbbCondicao->itemText(i)});
    enche(cbbTransportadora, c, kSqlTransportadoras);
    cbbFrete->clear();
    cbbFrete->addItem(QString());
    {
        const auto r = c.exec(QStringLiteral("select descricao, valor from frete order by descricao"), {}, Repeat::IfSafe);
        for (int i = 0; i < r.rows(); ++i)
            cbbFrete->addItem(r.text(i, 0).trimmed(), r.isNull(i, 1) ? QStringLiteral("0") : r.text(i, 1));
    }
    enche(cbbModalidade, c, kSqlModalidades);
}

QList<QComboBox*> TfrmTela_Atendimento::seletores() const
{
    return {cbbVendedor, cbbRepresentante, cbbModalidade, cbbCondicao, cbbFrete, cbbTransportadora, cbbEntrega, cbbCliente};
}

void TfrmTela_Atendimento::habilita(bool sim)
{
    const auto pode = [this](const char* coluna) {
        return !m_servicos.temPermissao || m_servicos.temPermissao(QString::fromLatin1(coluna));
    };
    btnDescontoValor->setEnabled(sim);
    for (QWidget* w : std::initializer_list<QWidget*> {cbbCliente, cbbVendedor, cbbRepresentante, cbbTipo, cbbCondicao, cbbModalidade, edtPercDesc,
                                                       cbbEntrega, cbbTransportadora, cbbFrete, edtDataEntrega, mmoMensagem,
                                                       mmoInterna})
        w->setEnabled(sim);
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
    btnNfe->setEnabled(!sim && m_servicos.faturamento && m_servicos.boletos);
    btnImprimirNf->setEnabled(!sim && static_cast<bool>(m_servicos.imprimeDanfe));
    btnCaixa->setEnabled(!sim && m_servicos.abreJanela && m_servicos.temJanela
                         && m_servicos.temJanela(QStringLiteral("TfrmCaixa")));
    btnDevolucao->setEnabled(!sim && m_servicos.abreJanela && m_servicos.temJanela
                             && m_servicos.temJanela(QStringLiteral("TfrmDevolucao_Mercadoria")));
    btnNfce->setEnabled(!sim);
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

void TfrmTela_Atendimento::vaiPara(int posicao)
{
    if (m_sessao->editando() || posicao < 0 || posicao >= m_lista.size())
        return;
    m_posicao = posicao;
    m_sessao->carrega(m_lista[posicao]);
    habilitaNavegacao();
    atualizaTela();
}

void TfrmTela_Atendimento::primeiro() { vaiPara(static_cast<int>(m_lista.size()) - 1); }
void TfrmTela_Atendimento::anterior() { vaiPara(m_posicao + 1); }
void TfrmTela_Atendimento::proximo() { vaiPara(m_posicao - 1); }
void TfrmTela_Atendimento::ultimo() { vaiPara(0); }

void TfrmTela_Atendimento::atualizar()
{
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

void TfrmTela_Atendimento::carregaGrade()
{
    auto& conn = m_servicos.dm->UniConnection1;
    const QList<int> numeros = sales::listaPedidos(conn, filtro, true);
    // Only the columns the layout names, in its order, with its titles and widths.
    const auto layout = conn.exec(QStringLiteral("select campo, campo_exibicao, largura, mascara from telas"
                                                 " where tabela = 'ATENDIMENTO_GRADE' order by posicao"),
                                  {}, Repeat::IfSafe);
    QStringList campos;
    QStringList titulos;
    for (int i = 0; i < layout.rows(); ++i) {
        campos << layout.text(i, 0).trimmed().toLower();
        titulos << (layout.isNull(i, 1) ? layout.text(i, 0).trimmed() : layout.text(i, 1).trimmed());
    }
    grdLista->clear();
    grdLista->setColumnCount(static_cast<int>(campos.size()));
    grdLista->setHorizontalHeaderLabels(titulos);
    for (int i = 0; i < layout.rows(); ++i)
        if (!layout.isNull(i, 2))
            grdLista->setColumnWidth(i, layout.text(i, 2).toInt());
    grdLista->setRowCount(0);
    if (campos.isEmpty() || numeros.isEmpty())
        return;
    platform::db::Params p;
    QStringList lista;
    for (int n : numeros)
        lista << QString::number(n);
    p.add(QStringLiteral("numeros")).setValue(QString(QStringLiteral("{") + lista.join(QLatin1Char(',')) + QStringLiteral("}")));
    const auto r = conn.exec(QStringLiteral("select p.*, v.nome as vendedor, c.nome as cliente from pedidos p"
                                            " left join vendedores v on v.codigo = p.codigo_vendedor"
                                            " left join clientes c on c.id_cliente = p.codigo_cliente"
                                            " where p.num_pedido = any(:numeros::int[]) order by p.num_pedido desc"),
                             p, Repeat::IfSafe);
    const QList<platform::db::ResultColumn> doResultado = platform::db::resultColumns(r);
    QList<int> colunas;
    for (const QString& campo : std::as_const(campos)) {
        int achada = -1;
        for (int c = 0; c < doResultado.size(); ++c)
            if (doResultado.at(c).name == campo)
                achada = c;
        colunas << achada;
    }
    grdLista->setRowCount(r.rows());
    for (int i = 0; i < r.rows(); ++i) {
        for (int k = 0; k < colunas.size(); ++k) {
            const int c = colunas[k];
            QString texto = c < 0 || r.isNull(i, c) ? QString() : r.text(i, c).trimmed();
            // Dates as the user reads them everywhere else, not the server's ISO text.
            const platform::db::FieldType tipo = c >= 0 ? doResultado.at(c).type : platform::db::FieldType::Unknown;
            if (!texto.isEmpty() && tipo == platform::db::FieldType::Date)
                texto = QDate::fromString(texto, Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"));
            else if (!texto.isEmpty() && tipo == platform::db::FieldType::DateTime)
                texto = QDateTime::fromString(texto.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                            .toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
            const QString mascara = layout.isNull(k, 3) ? QString() : layout.text(k, 3).trimmed();
            if (!mascara.isEmpty() && !texto.isEmpty())
                if (const auto d = Decimal::tryParse(texto))
                    texto = d->format(mascara);
            auto* cel = new QTableWidgetItem(texto);
            cel->setData(Qt::UserRole, r.text(i, 0).toInt());
            grdLista->setItem(i, k, cel);
        }
    }
    // The order number rides on every cell, whatever columns the layout shows.
    for (int i = 0; i < r.rows(); ++i)
        if (auto* cel = grdLista->item(i, 0))
            cel->setData(Qt::UserRole, r.text(i, 0).toInt());
}

void TfrmTela_Atendimento::abreDaGrade(int linha)
{
    const auto* cel = linha >= 0 ? grdLista->item(linha, 0) : nullptr;
    if (!cel || m_sessao->editando())
        return;
    const int num = cel->data(Qt::UserRole).toInt();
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
    const int num = m_sessao->cabecalho().num_pedido;
    (void)abreJanela(QStringLiteral("TfrmCaixa"), {});
    m_lista = sales::listaPedidos(m_servicos.dm->UniConnection1, filtro, false);
    carregaGrade();
    const int posicao = static_cast<int>(m_lista.indexOf(num));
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

void TfrmTela_Atendimento::listaPedidos()
{
    lblFiltro->setText(QStringLiteral("Status: %1   Tipo: %2   Origem: %3").arg(filtro.situacao, filtro.tipo, filtro.origem));
    m_lista = sales::listaPedidos(m_servicos.dm->UniConnection1, filtro, false);
    carregaGrade();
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
    const auto texto = m_servicos.texto(QStringLiteral("Digite o número do pedido"), QStringLiteral("N° Pedido:"));
    bool ok = false;
    const int num = texto ? texto->trimmed().toInt(&ok) : 0;
    if (!ok || num <= 0)
        return;
    mostraSomente(num);
}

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

void TfrmTela_Atendimento::atualizaTela()
{
    m_preenchendo = true;
    const CabecalhoPedido& c = m_sessao->cabecalho();
    edtNum->setText(c.num_pedido ? QString::number(c.num_pedido) : QString());
    edtStatus->setText(c.situacao);
    edtData->setText(c.data_pedido.toString(QStringLiteral("dd/MM/yyyy")));
    edtHora->setText(c.hora_pedido.toString(QStringLiteral("HH:mm:ss")));
    edtOrigem->setText(c.origem);
    {
        platform::db::Params pn;
        pn.add(QStringLiteral("n")).setValue(c.num_pedido);
        auto& conn = m_servicos.dm->UniConnection1;
        const auto nota = conn.exec(QStringLiteral("select e.nnf, n.modelo from nf_saida n"
                                                   " left join nf_saida_envios e on e.id_nf_saida = n.id_nf_saida"
                                                   " and e.status = 'AUTORIZADA'"
                                                   " where n.num_pedido = :n order by n.id_nf_saida desc,"
                                                   " e.id_nf_saida_envio desc limit 1"),
                                    pn, Repeat::IfSafe);
        edtNumNf->setText(nota.rows() > 0 && !nota.isNull(0, 0) ? nota.text(0, 0).trimmed() : QString());
        // The latest invoice's model shows even before it is authorised.
        edtModelo->setText(nota.rows() > 0 && !nota.isNull(0, 1) ? nota.text(0, 1).trimmed() : QString());
        const auto caixa = conn.exec(QStringLiteral("select data from caixa where num_pedido = :n order by id_caixa limit 1"),
                                     pn, Repeat::IfSafe);
        edtCaixa->setText(caixa.rows() > 0 && !caixa.isNull(0, 0)
                              ? QDate::fromString(caixa.text(0, 0), Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"))
                              : QString());
    }
    posiciona(cbbCliente, c.codigo_cliente);
    posiciona(cbbVendedor, c.codigo_vendedor);
    posiciona(cbbRepresentante, c.codigo_representante);
    atualizaCor();
    // While editing the list holds only the conditions the customer's bands allow.
    const QList<int> permitidas = m_sessao->editando() ? m_sessao->condicoesPermitidas() : QList<int> {};
    cbbCondicao->clear();
    cbbCondicao->addItem(QString(), 0);
    for (const auto& [codigo, descricao] : std::as_const(m_condicoes))
        if (!m_sessao->editando() || permitidas.contains(codigo))
            cbbCondicao->addItem(descricao, codigo);
    posiciona(cbbCondicao, c.codigo_cond_pag);
    posiciona(cbbModalidade, c.codigo_modalidade);
    cbbTipo->setCurrentIndex(std::max(0, static_cast<int>(cbbTipo->findText(c.tipo_venda))));
    edtBruto->setText(dinheiro(c.total_bruto));
    edtDescProd->setText(dinheiro(c.desconto_produtos));
    edtPercDesc->setText(c.perc_desconto.format(u"0.0000"));
    // The freight picker's key is the amount: the row whose VALOR is the order's freight.
    int frete = 0;
    for (int i = 1; i < cbbFrete->count() && c.freteEscolhido; ++i)
        if (Decimal::tryParse(cbbFrete->itemData(i).toString()) == c.valor_frete) {
            frete = i;
            break;
        }
    cbbFrete->setCurrentIndex(frete);
    {
        cbbEntrega->clear();
        cbbEntrega->addItem(QString(), 0);
        platform::db::Params pe;
        pe.add(QStringLiteral("c")).setValue(c.codigo_cliente);
        const auto r = m_servicos.dm->UniConnection1.exec(
            QStringLiteral("select id_cliente_entrega, endereco from clientes_entrega"
                           " where id_cliente = :c order by id_cliente_entrega"),
            pe, Repeat::IfSafe);
        for (int i = 0; i < r.rows(); ++i)
            cbbEntrega->addItem(r.text(i, 1).trimmed(), r.text(i, 0).toInt());
        posiciona(cbbEntrega, c.codigo_entrega);
        mostraEndereco();
    }
    posiciona(cbbTransportadora, c.codigo_transportadora);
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
        const QStringList textos = {QString::number(i.item_pedido), i.codigo_produto, i.descricao, i.marca,
                                    i.quantidade.format(u"0.###"), i.quantidade_devolvida.format(u"0.###"),
                                    i.preco_original.format(u"#,##0.00"), i.desconto.format(u"##0.0000"),
                                    i.preco.format(u"#,##0.00"), dinheiro(i.ipi), dinheiro(i.st), dinheiro(i.total),
                                    i.inf_adicionais};
        for (int col = 0; col < textos.size(); ++col) {
            auto* cel = new QTableWidgetItem(textos[col]);
            const bool editavel = col == Qtd || col == PrUnitario || col == PercDesc || col == PrLiquido || col == InfAdicionais;
            if (!editavel)
                cel->setFlags(cel->flags() & ~Qt::ItemIsEditable);
            if (col != Descricao && col != Marca && col != Codigo && col != InfAdicionais)
                cel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Discounts above the seller's limit are shown in red.
            cel->setForeground(i.desc_maior ? Qt::red : Qt::black);
            grdItens->setItem(l, col, cel);
        }
    }
    grdItens->resizeColumnsToContents();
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
        serieMarkup->clear();
        for (const LinhaMarkup& x : m.linhas)
            serieMarkup->append(x.descricao, x.perc.toDouble())->setLabelVisible(true);
        lblPrecoCusto->setText(m.custoTotal.format(u"R$ #,##0.00"));
        lblMarkupPedido->setText(m.markupPedido ? m.markupPedido->format(u"0.00") + QStringLiteral("%") : QString());
    }
    m_preenchendo = false;
}

void TfrmTela_Atendimento::nfe()
{
    const int num = m_sessao->cabecalho().num_pedido;
    if (m_sessao->editando() || num == 0 || !m_servicos.faturamento || !m_servicos.boletos)
        return;
    auto& conn = m_sessao->conexao();
    const QDate hoje = QDate::currentDate();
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
        if (!m_servicos.confirma
            || !m_servicos.confirma(QStringLiteral("Alerta"),
                                    QStringLiteral("Existe uma tentativa de nota, deseja deletar para retransmitir?")))
            return;
        apagaTentativaNfe(conn, *preparo.tentativa);
    }
    if (!m_nfe) {
        TfrmTela_Atendimento_Nfe::Servicos s;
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

void TfrmTela_Atendimento::atualizaCor()
{
    const QColor cor(corStatusCliente(m_sessao->conexao(), m_sessao->cabecalho().codigo_cliente));
    QPalette paleta = cbbCliente->palette();
    const QColor fundo = cor.isValid() ? cor : QColor(Qt::white);
    paleta.setColor(QPalette::Base, fundo);
    paleta.setColor(QPalette::Button, fundo);
    cbbCliente->setPalette(paleta);
}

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

bool TfrmTela_Atendimento::eventFilter(QObject* objeto, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::Wheel:
        // The wheel moves the picker that has the focus, never one the mouse merely passes over.
        if (seletores().contains(qobject_cast<QComboBox*>(objeto))) {
            const int y = static_cast<QWheelEvent*>(evento)->angleDelta().y();
            moveSeletor(y < 0 ? 1 : y > 0 ? -1 : 0);
            return true;
        }
        break;
    case QEvent::KeyPress: {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (teclaDeFuncao(tecla))
            return true;
        if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter)
            break;
        if (auto* c = qobject_cast<QComboBox*>(objeto); c && !c->view()->isVisible()) {
            if (!teclaEnter(c))
                focusNextChild();
            return true;
        }
        if (objeto == mmoMensagem) {
            mmoInterna->setFocus();
            return true;
        }
        if (objeto == mmoInterna) {
            if (btnGravar->isEnabled())
                gravar();
            return true;
        }
        break;
    }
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

bool TfrmTela_Atendimento::filtroRepresentante(QEvent* evento)
{
    // Entering the representative needs the master right or a supervisor's release, asked once
    // per visit whether it comes by the keyboard or the mouse.
    const auto libera = [this] {
        if (m_representanteLiberado || !m_sessao->editando() || m_preenchendo || !m_servicos.liberacao)
            return true;
        m_representanteLiberado = m_servicos.liberacao(QStringLiteral("master"), QString());
        return m_representanteLiberado;
    };
    switch (evento->type()) {
    case QEvent::MouseButtonPress:
        if (!cbbRepresentante->hasFocus() && !libera()) {
            cbbCliente->setFocus();
            return true;
        }
        break;
    case QEvent::FocusIn:
        if (!libera())
            QTimer::singleShot(0, cbbCliente, [this] { cbbCliente->setFocus(); });
        break;
    case QEvent::FocusOut:
        if (!cbbRepresentante->view()->isVisible())
            m_representanteLiberado = false;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(cbbRepresentante, evento);
}

void TfrmTela_Atendimento::moveSeletor(int passo)
{
    QComboBox* alvo = nullptr;
    for (QComboBox* c : seletores())
        if (c->hasFocus())
            alvo = c;
    if (!alvo || !alvo->isEnabled() || passo == 0 || alvo->count() == 0)
        return;
    const int i = std::clamp(alvo->currentIndex() + passo, 0, static_cast<int>(alvo->count()) - 1);
    if (i == alvo->currentIndex())
        return;
    alvo->setCurrentIndex(i);
    Q_EMIT alvo->activated(i);
}

void TfrmTela_Atendimento::wheelEvent(QWheelEvent* evento)
{
    // A turn of the wheel that no control took still moves the focused picker.
    const int y = evento->angleDelta().y();
    moveSeletor(y < 0 ? 1 : y > 0 ? -1 : 0);
    evento->accept();
}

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

bool TfrmTela_Atendimento::teclaEnter(QWidget* foco)
{
    const auto paraObservacao = [this] {
        for (int i = 0; i < pgcFicha->count(); ++i)
            if (pgcFicha->tabText(i) == u"Observação")
                pgcFicha->setCurrentIndex(i);
        mmoMensagem->setFocus();
    };
    if (foco == cbbEntrega) {
        paraObservacao();
        return true;
    }
    if (foco == cbbFrete) {
        if (m_sessao->empresa("exige_transportadora") != QLatin1String("SIM")) {
            if (btnGravar->isEnabled())
                gravar();
        } else if (cbbTransportadora->currentData().toInt() != 0) {
            paraObservacao();
        } else {
            for (int i = 0; i < pgcFicha->count(); ++i)
                if (pgcFicha->tabText(i) == u"Endereço Entrega")
                    pgcFicha->setCurrentIndex(i);
        }
        return true;
    }
    // Enter on an item's code adds a product, up to the company's item limit (none when unset).
    if (foco == grdItens && m_sessao->editando() && grdItens->currentColumn() == Codigo) {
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
        if (!m_sessao->editando())
            filtrar();
        return true;
    default:
        return false;
    }
}

void TfrmTela_Atendimento::focoPagamento()
{
    if (cbbModalidade->isEnabled())
        cbbModalidade->setFocus();
    else if (cbbCondicao->isEnabled())
        cbbCondicao->setFocus();
}

void TfrmTela_Atendimento::mostraEndereco()
{
    const int id = cbbEntrega->currentData().toInt();
    platform::db::Params p;
    p.add(QStringLiteral("id")).setValue(id);
    const auto r = m_servicos.dm->UniConnection1.exec(
        QStringLiteral("select endereco, numero, complemento, bairro, cidade, uf, cep, telefone1, telefone2"
                       " from clientes_entrega where id_cliente_entrega = :id"),
        p, Repeat::IfSafe);
    const auto texto = [&r](int c) { return r.rows() > 0 && !r.isNull(0, c) ? r.text(0, c).trimmed() : QString(); };
    const QList<QLineEdit*> caixas = {edtEntEndereco, edtEntNumero, edtEntComplemento, edtEntBairro,
                                      edtEntCidade,   edtEntUf,     edtEntCep};
    for (int i = 0; i < caixas.size(); ++i)
        caixas[i]->setText(texto(i));
    for (auto [caixa, coluna] : {std::pair {edtEntTelefone1, 7}, std::pair {edtEntTelefone2, 8}}) {
        auto* e = static_cast<platform::ui::Edit*>(caixa);
        const QString numero = texto(coluna);
        e->setEditMask(numero.isEmpty() ? QString() : mascaraTelefone(numero));
        e->setValue(numero);
    }
}

void TfrmTela_Atendimento::recarregaLista(QComboBox* c, const QString& sql)
{
    enche(c, m_servicos.dm->UniConnection1, sql);
}

std::optional<EscolhaJanela> TfrmTela_Atendimento::abreJanela(const QString& classe, const QVariant& localizar)
{
    if (!m_servicos.abreJanela)
        return std::nullopt;
    return m_servicos.abreJanela(classe, localizar, this);
}

void TfrmTela_Atendimento::pesquisaCliente()
{
    if (!m_sessao->editando() || !cbbCliente->isEnabled())
        return;
    leCabecalhoDaTela();
    const auto e = abreJanela(QStringLiteral("TfrmConsulta_Clientes"), chaveAtual(m_sessao->cabecalho().codigo_cliente));
    if (!e)
        return;
    recarregaLista(cbbCliente, kSqlClientes);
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
    const auto e = abreJanela(QStringLiteral("TfrmConsulta_Vendedores"));
    if (!e)
        return;
    // Whatever closed the look-up, its current row is taken.
    if (e->chave.isValid() && !e->chave.isNull())
        m_sessao->defineVendedor(e->chave.toInt());
    recarregaLista(cbbVendedor, kSqlVendedores);
    m_sessao->atualizaCondicao();
    atualizaTela();
}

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
    recarregaLista(cbbRepresentante, kSqlRepresentantes);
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
    if (e->chave.isValid() && !e->chave.isNull())
        m_sessao->cabecalho().codigo_transportadora = e->chave.toInt();
    recarregaLista(cbbTransportadora, kSqlTransportadoras);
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
    if (e->chave.isValid() && !e->chave.isNull())
        m_sessao->cabecalho().codigo_modalidade = e->chave.toInt();
    recarregaLista(cbbModalidade, kSqlModalidades);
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

void TfrmTela_Atendimento::buscaNaConsulta(const QString& classe)
{
    if (m_sessao->editando())
        return;
    const auto e = abreJanela(classe);
    if (e && e->chave.isValid() && !e->chave.isNull() && e->chave.toInt() > 0)
        mostraSomente(e->chave.toInt());
}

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
    recarregaLista(cbbCliente, kSqlClientes);
    if (m_sessao->editando())
        m_sessao->atualizaCondicao();
    atualizaTela();
}

void TfrmTela_Atendimento::alerta(const Resultado& r)
{
    if (r && !r->pagina.isEmpty())
        for (int i = 0; i < pgcFicha->count(); ++i)
            if (pgcFicha->tabText(i) == r->pagina)
                pgcFicha->setCurrentIndex(i);
    if (r && !r->mensagem.isEmpty() && m_servicos.alerta)
        m_servicos.alerta(r->titulo, r->mensagem);
}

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
    c.mensagem = mmoMensagem->toPlainText().left(kTamanhoMensagem);
    c.mensagem_interna = mmoInterna->toPlainText().left(kTamanhoMensagemInterna);
}

void TfrmTela_Atendimento::itemEditado(int linha, int coluna)
{
    if (m_preenchendo || !m_sessao->editando())
        return;
    const QString texto = grdItens->item(linha, coluna)->text();
    Resultado r;
    if (coluna == InfAdicionais) {
        m_sessao->alteraInformacao(linha, texto);
    } else if (coluna == Qtd || coluna == PercDesc || coluna == PrLiquido || coluna == PrUnitario) {
        using shell::TipoValor;
        const TipoValor tipo = coluna == Qtd ? TipoValor::Quantidade
            : coluna == PercDesc             ? TipoValor::DescontoPercentual
                                             : TipoValor::PrecoUnitario;
        // A zero quantity keeps the session's own rule (back to 1 with its message).
        const auto v = coluna == Qtd && shell::leNumero(texto).valor == Decimal(0)
            ? shell::ValorLido {Decimal(0), {}}
            : shell::leValor(tipo, grdItens->horizontalHeaderItem(coluna)->text(), texto);
        if (!v.ok())
            r = Recusa {QStringLiteral("Alerta"), v.mensagem, {}};
        else if (coluna == Qtd)
            r = m_sessao->alteraQuantidade(linha, *v.valor);
        else if (coluna == PercDesc)
            r = m_sessao->alteraDesconto(linha, *v.valor);
        else if (coluna == PrLiquido)
            r = m_sessao->alteraPreco(linha, *v.valor);
        else
            r = m_sessao->alteraPrecoOriginal(linha, *v.valor);
    }
    atualizaTela();
    alerta(r);
}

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
    const auto r = m_sessao->copia(m_sessao->cabecalho().num_pedido);
    alerta(r);
    if (r)
        return;
    habilita(true);
    atualizaTela();
}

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
    btnProduto->setEnabled(false);
    leCabecalhoDaTela();
    bool simulado = false;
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
    if (!r) {
        listaPedidos();
        return;
    }
    m_sessao->carrega(num);
    atualizaTela();
}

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

void TfrmTela_Atendimento::escolheCliente(int idCliente)
{
    if (m_sessao->novoPedido()) {
        platform::db::Params p;
        p.add(QStringLiteral("c")).setValue(idCliente);
        const bool temAutorizados =
            m_servicos.dm->UniConnection1
                .exec(QStringLiteral("select 1 from clientes_autorizados where id_cliente = :c limit 1"), p, Repeat::IfSafe)
                .rows()
            > 0;
        if (temAutorizados) {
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
