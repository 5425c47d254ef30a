#include "registers/estoque/ui/TfrmManutencao_Cadastros.h"

#include "platform/report/MemoryDataSource.h"
#include "platform/report/ReportExport.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "registers/estoque/ui/UiEstoque.h"
#include "shell/CentralDb.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/TfrmConsulta_Produtos_2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::registers::estoque::ui {

using namespace platform::ui;
using platform::report::MemoryDataSource;

namespace {

QLineEdit* caixa(QWidget* pai, const char* nome, bool digitos = false, bool leitura = false)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(leitura);
    if (digitos)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    return e;
}

QGroupBox* grupo(QWidget* pai, const QString& titulo, QLayout* conteudo)
{
    auto* g = new QGroupBox(titulo, pai);
    g->setLayout(conteudo);
    return g;
}

QHBoxLayout* linha(std::initializer_list<QWidget*> ws)
{
    auto* l = new QHBoxLayout;
    for (auto* w : ws)
        l->addWidget(w);
    l->addStretch(1);
    return l;
}

} // namespace

TfrmManutencao_Cadastros::TfrmManutencao_Cadastros(shell::ui::CadastroContext contexto, QString pastaPrograma,
                                                   QWidget* parent)
    : BaseWindow(parent), m_ctx(std::move(contexto)), m_pasta(std::move(pastaPrograma))
{
    setObjectName(QStringLiteral("frmManutencao_Cadastros"));
    setWindowTitle(QStringLiteral("Manutenção de Cadastros"));
    setFont(uiFont(QStringLiteral("Tahoma"), 12));
    resize(900, 620);
    auto* layout = new QVBoxLayout(this);
    paginas = new QTabWidget(this);
    layout->addWidget(paginas);

    // Page "Produtos": sub-pages "Diversos" and "Marca".
    auto* produtos = new QTabWidget(paginas);
    auto* diversos = new QWidget(produtos);
    auto* ld = new QVBoxLayout(diversos);
    dblkcbbUNIDADE_ENTRADA = comboConsulta(diversos, "dblkcbbUNIDADE_ENTRADA");
    btn1 = botao(diversos, "btn1", QStringLiteral("Executar"));
    ld->addWidget(grupo(diversos, QStringLiteral("Unidades de produtos"),
                        linha({new QLabel(QStringLiteral("Ajustar produtos sem unidade de medida para:"), diversos),
                               dblkcbbUNIDADE_ENTRADA, btn1})));
    Button1 = botao(diversos, "Button1", QStringLiteral("Executar"));
    ld->addWidget(grupo(diversos, QStringLiteral("Ajustar código barras"), linha({Button1})));
    btn4 = botao(diversos, "btn4", QStringLiteral("Executar"));
    ld->addWidget(grupo(diversos, QStringLiteral("Analizar codigos de barra em busca de vazios"), linha({btn4})));
    dblkcbbMarca = comboConsulta(diversos, "dblkcbbMarca");
    cbbLocalEstoque = new QComboBox(diversos);
    cbbLocalEstoque->setObjectName(QStringLiteral("cbbLocalEstoque"));
    cbbLocalEstoque->addItems({QStringLiteral("LOJA"), QStringLiteral("DEPOSITO"), QStringLiteral("OUTROS")});
    Button2 = botao(diversos, "Button2", QStringLiteral("Executar"));
    ld->addWidget(grupo(diversos, QStringLiteral("Transferir produtos de uma marca para um local de estoque"),
                        linha({new QLabel(QStringLiteral("Marca:"), diversos),
                               comCadastro(m_ctx, diversos, dblkcbbMarca, "btnConsultaMarca",
                                           QStringLiteral("TfrmCad_Marca"), m_ctx.dmgeral.qryMarca,
                                           QStringLiteral("codigo")),
                               new QLabel(QStringLiteral("Local de Estoque:"), diversos), cbbLocalEstoque, Button2})));
    Button4 = botao(diversos, "Button4", QStringLiteral("Pesquisar Produto"));
    edtCodigo = caixa(diversos, "edtCodigo", false, true);
    edtProduto = caixa(diversos, "edtProduto", false, true);
    edtMarca = caixa(diversos, "edtMarca", false, true);
    dblkcbbalteramarca = comboConsulta(diversos, "dblkcbbalteramarca");
    Button3 = botao(diversos, "Button3", QStringLiteral("Executar"));
    auto* lm = new QVBoxLayout;
    lm->addLayout(linha({Button4, new QLabel(QStringLiteral("Codigo"), diversos), edtCodigo,
                         new QLabel(QStringLiteral("Produto:"), diversos), edtProduto,
                         new QLabel(QStringLiteral("Marca:"), diversos), edtMarca}));
    lm->addLayout(linha({new QLabel(QStringLiteral("Alterar para a Marca:"), diversos), dblkcbbalteramarca, Button3}));
    ld->addWidget(grupo(diversos, QStringLiteral("Alterar a Marca do Produto"), lm));
    ld->addStretch(1);
    produtos->addTab(diversos, QStringLiteral("Diversos"));

    auto* marca = new QWidget(produtos);
    auto* lmarca = new QVBoxLayout(marca);
    dblkcbbCODIGO_MARCA = comboConsulta(marca, "dblkcbbCODIGO_MARCA");
    edt8 = caixa(marca, "edt8");
    edt7 = caixa(marca, "edt7");
    btn2 = botao(marca, "btn2", QStringLiteral("Filtrar"));
    lmarca->addLayout(linha({new QLabel(QStringLiteral("Marca"), marca), dblkcbbCODIGO_MARCA,
                             new QLabel(QStringLiteral("Código"), marca), edt8,
                             new QLabel(QStringLiteral("Descrição"), marca), edt7, btn2}));
    grade = new QTableWidget(0, 3, marca);
    grade->setObjectName(QStringLiteral("grade"));
    grade->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Marca")});
    grade->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lmarca->addWidget(grade, 1);
    dblkcbb1 = comboConsulta(marca, "dblkcbb1");
    btn12 = botao(marca, "btn12", QStringLiteral("Executar"));
    lmarca->addLayout(linha({new QLabel(QStringLiteral("Marca"), marca), dblkcbb1, btn12}));
    produtos->addTab(marca, QStringLiteral("Marca"));
    paginas->addTab(produtos, QStringLiteral("Produtos"));

    // Page "NCM".
    auto* ncm = new QWidget(paginas);
    auto* ln = new QVBoxLayout(ncm);
    btn3 = botao(ncm, "btn3", QStringLiteral("Analizar"));
    ln->addWidget(grupo(ncm, QStringLiteral("Analizar tabela de NCM para encontrar erros"), linha({btn3})));
    btnDuplicados = botao(ncm, "btnDuplicados", QStringLiteral("Deleta  NCM Duplicado"));
    ln->addWidget(grupo(ncm, QStringLiteral("Deleta linhas com o campo Classificação duplicado"), linha({btnDuplicados})));
    edt3 = caixa(ncm, "edt3", true);
    edt4 = caixa(ncm, "edt4");
    cbb1 = new QComboBox(ncm);
    cbb1->setObjectName(QStringLiteral("cbb1"));
    for (const char* uf : {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA", "PB", "PE",
                           "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"})
        cbb1->addItem(QLatin1String(uf));
    cbb2 = new QComboBox(ncm);
    cbb2->setObjectName(QStringLiteral("cbb2"));
    cbb2->addItems({QStringLiteral("4"), QStringLiteral("7"), QStringLiteral("12"), QStringLiteral("saida_original")});
    btn11 = botao(ncm, "btn11", QStringLiteral("Executar"));
    ln->addWidget(grupo(ncm, QStringLiteral("Ajustar MVA pro UF"),
                        linha({new QLabel(QStringLiteral("NCM (Opcional)"), ncm), edt3, new QLabel(QStringLiteral("MVA"), ncm),
                               edt4, new QLabel(QStringLiteral("UF"), ncm), cbb1,
                               new QLabel(QStringLiteral("Aliquota"), ncm), cbb2, btn11})));
    btn10 = botao(ncm, "btn10", QStringLiteral("Criar UF para NCMs"));
    ln->addWidget(grupo(ncm, QStringLiteral("Varro a tabela de NCM para verificar estados sem aliquotas de MVA"),
                        linha({btn10})));
    edt1 = caixa(ncm, "edt1", true);
    edt2 = caixa(ncm, "edt2", true);
    btn6 = botao(ncm, "btn6", QStringLiteral("Executar"));
    ln->addWidget(grupo(ncm, QStringLiteral("Troque o NCM de uma linha inteira"),
                        linha({new QLabel(QStringLiteral("De:"), ncm), edt1, new QLabel(QStringLiteral("Para:"), ncm), edt2,
                               btn6})));
    edt5 = caixa(ncm, "edt5", true);
    edt6 = caixa(ncm, "edt6", true);
    btn13 = botao(ncm, "btn13", QStringLiteral("Executar"));
    ln->addWidget(grupo(ncm, QStringLiteral("Altera o CST de todos os produtos do respectivo NCM (aceita NCM parcial)"),
                        linha({new QLabel(QStringLiteral("NCM"), ncm), edt5, new QLabel(QStringLiteral("CST"), ncm), edt6,
                               btn13})));
    ln->addStretch(1);
    paginas->addTab(ncm, QStringLiteral("NCM"));

    // Page "CEST".
    auto* cest = new QWidget(paginas);
    auto* lc = new QVBoxLayout(cest);
    btn5 = botao(cest, "btn5", QStringLiteral("Analizar"));
    chk1 = new QCheckBox(QStringLiteral("Ajustar automaticamente"), cest);
    chk1->setObjectName(QStringLiteral("chk1"));
    lc->addWidget(grupo(cest, QStringLiteral("Analizar cadastro de produtos para encontrar erros de cest"), linha({btn5, chk1})));
    lc->addStretch(1);
    paginas->addTab(cest, QStringLiteral("CEST"));

    btnSair = botao(this, "btnSair", QStringLiteral("&Fechar"));
    btnSair->setToolTip(QStringLiteral("Volta para a tela inicial do sistema"));
    layout->addLayout(linha({btnSair}));

    const auto liga = [this](QPushButton* b, void (TfrmManutencao_Cadastros::*f)()) {
        connect(b, &QPushButton::clicked, this, [this, f] { guarded(this, [this, f] { (this->*f)(); }); });
    };
    liga(btn1, &TfrmManutencao_Cadastros::btn1Click);
    liga(Button1, &TfrmManutencao_Cadastros::Button1Click);
    liga(btn4, &TfrmManutencao_Cadastros::btn4Click);
    liga(Button2, &TfrmManutencao_Cadastros::Button2Click);
    liga(Button3, &TfrmManutencao_Cadastros::Button3Click);
    liga(btn2, &TfrmManutencao_Cadastros::btn2Click);
    liga(btn12, &TfrmManutencao_Cadastros::btn12Click);
    liga(btn3, &TfrmManutencao_Cadastros::btn3Click);
    liga(btnDuplicados, &TfrmManutencao_Cadastros::btnDuplicadosClick);
    liga(btn11, &TfrmManutencao_Cadastros::btn11Click);
    liga(btn10, &TfrmManutencao_Cadastros::btn10Click);
    liga(btn6, &TfrmManutencao_Cadastros::btn6Click);
    liga(btn13, &TfrmManutencao_Cadastros::btn13Click);
    liga(btn5, &TfrmManutencao_Cadastros::btn5Click);
    connect(Button4, &QPushButton::clicked, this, [this] { guarded(this, [this] { Button4Click(); }); });
    connect(btnSair, &QPushButton::clicked, this, [this] { close(); });
}

TfrmManutencao_Cadastros::~TfrmManutencao_Cadastros() = default;

void TfrmManutencao_Cadastros::FormShow()
{
    auto& conn = m_ctx.dmgeral.UniConnection1;
    recarrega(dblkcbbUNIDADE_ENTRADA, conn,
              QStringLiteral("select codigo, descricao || ' - ' || coalesce(abreviatura, '') from unidadeprod"));
    for (auto* c : {dblkcbbMarca, dblkcbbalteramarca, dblkcbbCODIGO_MARCA, dblkcbb1})
        recarrega(c, conn, QStringLiteral("select codigo, marca from marca order by marca"));
    cbbLocalEstoque->setCurrentIndex(-1);
    produto = {};
    edtCodigo->clear();
    edtProduto->clear();
    edtMarca->clear();
    paginas->setCurrentIndex(0);
}

void TfrmManutencao_Cadastros::exportaLista(const MemoryDataSource& dados)
{
    if (dados.rowCount() == 0)
        return;
    if (exporta) {
        exporta(dados);
        return;
    }
    const QString arquivo = QFileDialog::getSaveFileName(this, QString(), QString(), QStringLiteral("*.xlsx"));
    if (!arquivo.isEmpty())
        platform::report::exportDataSourceXlsx(dados, arquivo);
}

void TfrmManutencao_Cadastros::Button4Click()
{
    if (!m_consulta)
        m_consulta = std::make_unique<shell::ui::TfrmConsulta_Produtos_2>(m_ctx.dialogs, m_ctx.dmgeral, nullptr, this);
    if (m_consulta->showModal() != ModalResult::Ok)
        return;
    const auto& r = m_consulta->cdsPesquisa_Produto;
    if (!r.isActive() || r.isEmpty())
        return;
    produto.idProduto = r.fieldByName(QStringLiteral("id_produto")).asInteger();
    produto.codigoMarca = r.fieldByName(QStringLiteral("codigo_marca")).asInteger();
    produto.codigoProduto = r.fieldByName(QStringLiteral("codigo_produto")).asString();
    produto.descricao = r.fieldByName(QStringLiteral("descricao")).asString();
    produto.marca = r.fieldByName(QStringLiteral("marca")).asString();
    edtCodigo->setText(produto.codigoProduto);
    edtProduto->setText(produto.descricao);
    edtMarca->setText(produto.marca);
}

void TfrmManutencao_Cadastros::btn1Click()
{
    (void)ajustaUnidades(m_ctx.dmgeral.UniConnection1, chave(dblkcbbUNIDADE_ENTRADA));
}

void TfrmManutencao_Cadastros::Button1Click()
{
    (void)ajustaCodigoBarras(m_ctx.dmgeral.UniConnection1);
    m_ctx.dialogs.showMessage(QStringLiteral("Manutenção realizada com sucesso."));
}

void TfrmManutencao_Cadastros::btn4Click()
{
    MemoryDataSource dados({QStringLiteral("codigo_produto"), QStringLiteral("descricao")});
    for (const auto& p : produtosSemCodigoBarras(m_ctx.dmgeral.UniConnection1))
        dados.addRow({p.codigoProduto, p.descricao});
    exportaLista(dados);
}

void TfrmManutencao_Cadastros::Button2Click()
{
    if (chave(dblkcbbMarca) <= 0 || cbbLocalEstoque->currentIndex() < 0) {
        m_ctx.dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Selecione uma marca e um local de estoque."));
        return;
    }
    if (m_ctx.dialogs.ask(QStringLiteral("Alerta"),
                          QStringLiteral("Deseja alterar o local de estoque de todos os produtos desta marca ?"),
                          MessageIcon::Information, DialogButton::Yes | DialogButton::No)
        != DialogButton::Yes)
        return;
    (void)alteraLocalEstoqueMarca(m_ctx.dmgeral.UniConnection1, chave(dblkcbbMarca), cbbLocalEstoque->currentText(),
                                  usuarioLogado(m_ctx.dmgeral).nome);
    m_ctx.dialogs.showMessage(QStringLiteral("Alteração feita com sucesso"));
}

void TfrmManutencao_Cadastros::Button3Click()
{
    if (produto.idProduto <= 0) {
        m_ctx.dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Pesquise um produto!"));
        return;
    }
    if (m_ctx.dialogs.ask(QStringLiteral("Alerta"), QStringLiteral("Deseja alterar a Marca deste produto?"),
                          MessageIcon::Information, DialogButton::Yes | DialogButton::No)
        != DialogButton::Yes)
        return;
    alteraMarcaProduto(m_ctx.dmgeral.UniConnection1, produto, chave(dblkcbbalteramarca), usuarioLogado(m_ctx.dmgeral).nome);
    m_ctx.dialogs.showMessage(QStringLiteral("Alteração feita com sucesso"));
}

void TfrmManutencao_Cadastros::btn2Click()
{
    listaMarca = listaParaMarca(m_ctx.dmgeral.UniConnection1, edt8->text(), edt7->text(), chave(dblkcbbCODIGO_MARCA));
    grade->setRowCount(static_cast<int>(listaMarca.size()));
    for (int i = 0; i < static_cast<int>(listaMarca.size()); ++i) {
        const auto& l = listaMarca[static_cast<size_t>(i)];
        grade->setItem(i, 0, new QTableWidgetItem(l.codigoProduto));
        grade->setItem(i, 1, new QTableWidgetItem(l.descricao));
        grade->setItem(i, 2, new QTableWidgetItem(l.marca));
    }
    grade->setFocus();
}

void TfrmManutencao_Cadastros::btn12Click()
{
    if (listaMarca.empty()) {
        m_ctx.dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Pesquise um produto!"));
        return;
    }
    if (m_ctx.dialogs.ask(QStringLiteral("Alerta"), QStringLiteral("Deseja alterar a Marca deste produto?"),
                          MessageIcon::Information, DialogButton::Yes | DialogButton::No)
        != DialogButton::Yes)
        return;
    alteraMarcaLista(m_ctx.dmgeral.UniConnection1, listaMarca, chave(dblkcbb1), usuarioLogado(m_ctx.dmgeral).nome);
    m_ctx.dialogs.showMessage(QStringLiteral("Alteração feita com sucesso"));
}

void TfrmManutencao_Cadastros::btn3Click()
{
    // The central database named in conf.ini; unreachable: the error stops here, nothing exported.
    const QString aviso = m_ctx.conectaCentral ? m_ctx.conectaCentral()
                                               : shell::abreCentral(m_ctx.dmgeral.UniConnection2, m_pasta);
    if (!aviso.isEmpty()) {
        m_ctx.dialogs.alert(QStringLiteral("Alerta"), aviso);
        return;
    }
    MemoryDataSource dados({QStringLiteral("codigo_produto"), QStringLiteral("descricao"), QStringLiteral("ncm")});
    for (const auto& e : analisaNcm(m_ctx.dmgeral.UniConnection1, m_ctx.dmgeral.UniConnection2))
        dados.addRow({e.codigoProduto, e.descricao, e.ncm});
    exportaLista(dados);
}

void TfrmManutencao_Cadastros::btnDuplicadosClick()
{
    (void)deletaNcmDuplicado(m_ctx.dmgeral.UniConnection1);
}

void TfrmManutencao_Cadastros::btn11Click()
{
    try {
        (void)ajustaMva(m_ctx.dmgeral.UniConnection1, edt3->text(), edt4->text(), cbb1->currentText(), cbb2->currentText());
    } catch (const AcaoRecusada& e) {
        m_ctx.dialogs.alert(QStringLiteral("Alerta"), QString::fromUtf8(e.what()));
    }
}

void TfrmManutencao_Cadastros::btn10Click()
{
    (void)criaUfParaNcms(m_ctx.dmgeral.UniConnection1);
}

void TfrmManutencao_Cadastros::btn6Click()
{
    if (edt1->text().isEmpty() || edt2->text().isEmpty())
        return;
    try {
        (void)transfereNcm(m_ctx.dmgeral.UniConnection1, edt1->text(), edt2->text());
    } catch (const AcaoRecusada& e) {
        m_ctx.dialogs.alert(QStringLiteral("Atenção"), QString::fromUtf8(e.what()));
        return;
    }
    m_ctx.dialogs.alert(QStringLiteral("Atenção"), QStringLiteral("NCM trocado com sucesso"));
}

void TfrmManutencao_Cadastros::btn13Click()
{
    try {
        (void)alteraCst(m_ctx.dmgeral.UniConnection1, edt5->text(), edt6->text());
    } catch (const AcaoRecusada& e) {
        m_ctx.dialogs.alert(QStringLiteral("Alerta"), QString::fromUtf8(e.what()));
        return;
    }
    m_ctx.dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Atualização executada com sucesso"));
}

void TfrmManutencao_Cadastros::btn5Click()
{
    const auto erros = analisaCest(m_ctx.dmgeral.UniConnection1, chk1->isChecked());
    if (chk1->isChecked())
        return;
    MemoryDataSource dados({QStringLiteral("codigo_produto"), QStringLiteral("descricao"), QStringLiteral("ncm"),
                            QStringLiteral("cest"), QStringLiteral("tabela_sit_tributaria"), QStringLiteral("id_produto")});
    for (const auto& e : erros)
        dados.addRow({e.codigoProduto, e.descricao, e.ncm, e.cest, e.tabelaSitTributaria, e.idProduto});
    exportaLista(dados);
}

} // namespace kiv::registers::estoque::ui
