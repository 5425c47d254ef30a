#include "registers/estoque/ui/TfrmLevantamento_Estoque.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/MemoryDataSource.h"
#include "platform/report/Report.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "shell/ui/JanelaRegistrada.h"
#include "shell/ui/TfrmCad_Auxiliar.h"
#include "registers/estoque/ui/RelatorioEstoqueUi.h"
#include "registers/estoque/ui/UiEstoque.h"
#include "shell/Tdmgeral.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::registers::estoque::ui {

using namespace platform::ui;
using platform::db::Repeat;

namespace {
const QStringList kTitulos{QStringLiteral("Código produto"), QStringLiteral("Descrição"), QStringLiteral("Marca"),
                           QStringLiteral("Mínimo"), QStringLiteral("Estoque"), QStringLiteral("Qtd"),
                           QStringLiteral("Local"), QStringLiteral("Un.")};
constexpr int kColunaQtd = 5;
} // namespace

TfrmLevantamento_Estoque_novo::TfrmLevantamento_Estoque_novo(shell::ui::CadastroContext contexto,
                                                             TfrmLevantamento_Estoque& levantamento, QWidget* parent)
    : BaseWindow(parent), m_ctx(std::move(contexto)), m_levantamento(levantamento)
{
    setObjectName(QStringLiteral("frmLevantamento_Estoque_novo"));
    setWindowTitle(QStringLiteral("Novo"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    dblkcbbGrupo1 = comboConsulta(this, "dblkcbbGrupo1");
    dblkcbbGrupo2 = comboConsulta(this, "dblkcbbGrupo2");
    dblkcbbGrupo3 = comboConsulta(this, "dblkcbbGrupo3");
    dblkcbbMarca = comboConsulta(this, "dblkcbbMarca");
    dblkcbbFornecedor = comboConsulta(this, "dblkcbbFornecedor");
    cbbLocal = new QComboBox(this);
    cbbLocal->setObjectName(QStringLiteral("cbbLocal"));
    cbbLocal->addItems({QStringLiteral("TODOS"), QStringLiteral("LOJA"), QStringLiteral("DEPOSITO"), QStringLiteral("OUTROS")});
    cbbMostraEstoque = new QComboBox(this);
    cbbMostraEstoque->setObjectName(QStringLiteral("cbbMostraEstoque"));
    cbbMostraEstoque->addItems({QStringLiteral("SIM"), QStringLiteral("NAO")});
    cbbMostraEstoque->setCurrentText(QStringLiteral("NAO"));
    form->addRow(QStringLiteral("Grupo 1"), comCadastro(m_ctx, this, dblkcbbGrupo1, "btn8", QStringLiteral("TfrmCad_Grupo_Produtos"), m_ctx.dmgeral.qryGrupo1, QStringLiteral("codigo_grupo1")));
    form->addRow(QStringLiteral("Grupo 2"), comCadastro(m_ctx, this, dblkcbbGrupo2, "btn9", QStringLiteral("TfrmCad_Grupo_Produtos"), m_ctx.dmgeral.qryGrupo2, QStringLiteral("codigo_grupo2")));
    form->addRow(QStringLiteral("Grupo 3"), comCadastro(m_ctx, this, dblkcbbGrupo3, "btn10", QStringLiteral("TfrmCad_Grupo_Produtos"), m_ctx.dmgeral.qryGrupo3, QStringLiteral("codigo_grupo3")));
    form->addRow(QStringLiteral("Marca"), comCadastro(m_ctx, this, dblkcbbMarca, "btn1", QStringLiteral("TfrmCad_Marca"), m_ctx.dmgeral.qryMarca, QStringLiteral("codigo")));
    form->addRow(QStringLiteral("Fornecedor"), comCadastro(m_ctx, this, dblkcbbFornecedor, "btn2", QStringLiteral("TfrmCad_Fornecedores"), m_ctx.dmgeral.qryFornecedores, QStringLiteral("codigo")));
    form->addRow(QStringLiteral("Local Estoque"), cbbLocal);
    form->addRow(QStringLiteral("Mostra Estoque"), cbbMostraEstoque);
    layout->addLayout(form);
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    btn3 = botao(this, "btn3", QStringLiteral("Gera"));
    btn4 = botao(this, "btn4", QStringLiteral("Cancela"));
    b->addWidget(btn3);
    b->addWidget(btn4);
    layout->addLayout(b);
    connect(btn3, &QPushButton::clicked, this, [this] { guarded(this, [this] { btn3Click(); }); });
    connect(btn4, &QPushButton::clicked, this, [this] { close(); });
}

void TfrmLevantamento_Estoque_novo::FormShow()
{
    auto& conn = m_ctx.dmgeral.UniConnection1;
    recarrega(dblkcbbGrupo1, conn, QStringLiteral("select codigo_grupo1, grupo1 from nivel_grupo1 order by grupo1"));
    recarrega(dblkcbbGrupo2, conn, QStringLiteral("select codigo_grupo2, grupo2 from nivel_grupo2 order by grupo2"));
    recarrega(dblkcbbGrupo3, conn, QStringLiteral("select codigo_grupo3, grupo3 from nivel_grupo3 order by grupo3"));
    recarrega(dblkcbbFornecedor, conn, QStringLiteral("select codigo, razao_social from fornecedores order by razao_social"));
    recarrega(dblkcbbMarca, conn, QStringLiteral("select codigo, marca from marca order by marca"));
}

void TfrmLevantamento_Estoque_novo::btn3Click()
{
    FiltroLevantamento f;
    f.grupos = {chave(dblkcbbGrupo1), chave(dblkcbbGrupo2), chave(dblkcbbGrupo3)};
    f.marca = chave(dblkcbbMarca);
    f.fornecedor = chave(dblkcbbFornecedor);
    const auto n = criaLevantamento(m_ctx.dmgeral.UniConnection1, f);
    m_levantamento.mostraEstoque = cbbMostraEstoque->currentText() == QLatin1String("SIM");
    m_levantamento.carrega(n.codigo);
    m_levantamento.btnImprimeClick();
    close();
}

TfrmLevantamento_Estoque::TfrmLevantamento_Estoque(shell::ui::CadastroContext contexto, QString pastaPrograma,
                                                   QWidget* parent)
    : BaseWindow(parent), m_ctx(std::move(contexto)), m_pasta(std::move(pastaPrograma))
{
    setObjectName(QStringLiteral("frmLevantamento_Estoque"));
    setWindowTitle(QStringLiteral("Levantamento de estoque"));
    setFont(uiFont(QStringLiteral("Tahoma"), 12));
    resize(1000, 560);
    auto* layout = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    lblDocumento = new QLabel(QStringLiteral("Nº Documento:"), this);
    lblAtualizado = new QLabel(QStringLiteral("Atualizado:"), this);
    topo->addWidget(lblDocumento);
    topo->addWidget(lblAtualizado);
    topo->addStretch(1);
    const auto codigo = [this](const char* nome) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->setReadOnly(true);
        e->setFixedWidth(60);
        return e;
    };
    edtCodEntrada = codigo("edtCodEntrada");
    edtTipoEntrada = codigo("edtTipoEntrada");
    edtCodSaida = codigo("edtCodSaida");
    edtTipoSaida = codigo("edtTipoSaida");
    btn8 = botao(this, "btn8", QStringLiteral("Entrada"));
    SpeedButton1 = botao(this, "SpeedButton1", QStringLiteral("Saída"));
    for (QWidget* w : std::initializer_list<QWidget*>{btn8, edtCodEntrada, edtTipoEntrada, SpeedButton1, edtCodSaida, edtTipoSaida})
        topo->addWidget(w);
    layout->addLayout(topo);
    dbgrd1 = new QTableWidget(0, static_cast<int>(kTitulos.size()), this);
    dbgrd1->setObjectName(QStringLiteral("dbgrd1"));
    dbgrd1->setHorizontalHeaderLabels(kTitulos);
    dbgrd1->verticalHeader()->hide();
    dbgrd1->setColumnWidth(1, 260);
    layout->addWidget(dbgrd1, 1);
    auto* b = new QHBoxLayout;
    btnPesquisa = botao(this, "btnPesquisa", QStringLiteral("Pesquisa"));
    btnNovo = botao(this, "btnNovo", QStringLiteral("Novo"));
    btnModificar = botao(this, "btnModificar", QStringLiteral("Modificar"));
    btnSalvar = botao(this, "btnSalvar", QStringLiteral("Atualizar"));
    btnCancela = botao(this, "btnCancela", QStringLiteral("Cancela"));
    btnExcluir = botao(this, "btnExcluir", QStringLiteral("Excluir Dcto"));
    btnImprime = botao(this, "btnImprime", QStringLiteral("Imprimir"));
    btnSair = botao(this, "btnSair", QStringLiteral("Fechar"));
    for (auto* x : {btnPesquisa, btnNovo, btnModificar, btnSalvar, btnCancela, btnExcluir, btnImprime})
        b->addWidget(x);
    b->addStretch(1);
    b->addWidget(btnSair);
    layout->addLayout(b);
    const auto liga = [this](QPushButton* x, void (TfrmLevantamento_Estoque::*f)()) {
        connect(x, &QPushButton::clicked, this, [this, f] { guarded(this, [this, f] { (this->*f)(); }); });
    };
    liga(btnPesquisa, &TfrmLevantamento_Estoque::btnPesquisaClick);
    liga(btnNovo, &TfrmLevantamento_Estoque::btnNovoClick);
    liga(btnModificar, &TfrmLevantamento_Estoque::btnModificarClick);
    liga(btnSalvar, &TfrmLevantamento_Estoque::btnSalvarClick);
    liga(btnCancela, &TfrmLevantamento_Estoque::btnCancelaClick);
    liga(btnExcluir, &TfrmLevantamento_Estoque::btnExcluirClick);
    liga(btnImprime, &TfrmLevantamento_Estoque::btnImprimeClick);
    connect(btn8, &QPushButton::clicked, this, [this] { escolheMovimento(edtCodEntrada, edtTipoEntrada); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { escolheMovimento(edtCodSaida, edtTipoSaida); });
    connect(btnSair, &QPushButton::clicked, this, [this] {
        if (confirma(m_ctx.dialogs, QStringLiteral("Deseja realmente sair?")))
            close();
    });
}

TfrmLevantamento_Estoque::~TfrmLevantamento_Estoque() = default;

void TfrmLevantamento_Estoque::FormShow()
{
    if (acessoNegado(m_ctx, *this, QStringLiteral("E0700")))
        return;
    carrega(m_ctx.dmgeral.UniConnection1.selectValue(QStringLiteral("select max(codigo) from levantamento_estoque")).toInt());
}

void TfrmLevantamento_Estoque::carrega(int codigo)
{
    documento = codigo;
    const auto r = m_ctx.dmgeral.UniConnection1.exec(
        QStringLiteral("select id_levantamento_estoque, codigo_produto, descricao, marca, minimo, estoque, qtd, local,"
                       " unidade, atualizado from levantamento_estoque where codigo = :c"
                       " order by codigo_produto, id_levantamento_estoque"),
        {{QStringLiteral("c"), codigo}}, Repeat::IfSafe);
    m_ids.clear();
    dbgrd1->setRowCount(r.rows());
    m_atualizado = false;
    for (int i = 0; i < r.rows(); ++i) {
        m_ids.push_back(r.text(i, 0).toInt());
        for (int k = 0; k < 8; ++k) {
            QString t = textoDe(r, i, k + 1);
            if (k >= 3 && k <= 5 && !t.isEmpty())
                t = Decimal::parse(t).format(u"#,##0.000");
            auto* item = new QTableWidgetItem(t);
            if (k != kColunaQtd)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            dbgrd1->setItem(i, k, item);
        }
        m_atualizado = textoDe(r, i, 9) == QLatin1String("SIM");
    }
    lblDocumento->setText(QStringLiteral("Nº Documento: ") + (codigo > 0 ? QString::number(codigo) : QString()));
    lblAtualizado->setText(QStringLiteral("Atualizado: ") + (r.rows() > 0 ? (m_atualizado ? QStringLiteral("SIM") : QStringLiteral("NAO")) : QString()));
    botoesEdicao(false);
}

void TfrmLevantamento_Estoque::botoesEdicao(bool edicao)
{
    dbgrd1->setEditTriggers(edicao ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    const bool vazio = m_ids.empty();
    btnPesquisa->setEnabled(!edicao);
    btnNovo->setEnabled(!edicao);
    btnModificar->setEnabled(!edicao && !vazio);
    btnExcluir->setEnabled(!edicao && !vazio);
    btnImprime->setEnabled(!edicao && !vazio);
    btnSalvar->setEnabled(edicao);
    btnCancela->setEnabled(edicao && !vazio);
    btn8->setEnabled(edicao);
    SpeedButton1->setEnabled(edicao);
}

void TfrmLevantamento_Estoque::escolheMovimento(QLineEdit* codigo, QLineEdit* tipo)
{
    QDialog* registro = m_ctx.janela ? m_ctx.janela(QStringLiteral("TfrmCad_Mov_Estoque")) : nullptr;
    if (!registro)
        return;
    (void)shell::ui::mostraModal(*registro);
    // The register leaves the chosen movement type as its current row.
    const platform::db::Dataset* cadastro = shell::ui::tabelaCadastro(*registro);
    if (!cadastro || !cadastro->isActive() || cadastro->isEmpty())
        return;
    codigo->setText(cadastro->fieldByName(QStringLiteral("codigo")).asString().trimmed());
    tipo->setText(cadastro->fieldByName(QStringLiteral("tipodoc")).asString().trimmed());
}

void TfrmLevantamento_Estoque::btnPesquisaClick()
{
    QString texto;
    if (!m_ctx.dialogs.inputQuery(QStringLiteral("Digite o código do levantamento"), QStringLiteral("Pesquisa"), texto)
        || texto.isEmpty())
        return;
    carrega(texto.toInt());
    if (m_ids.empty()) {
        lblDocumento->setText(QStringLiteral("Nº Documento:"));
        lblAtualizado->setText(QStringLiteral("Atualizado:"));
        m_ctx.dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Documento não encontrado"));
    }
}

void TfrmLevantamento_Estoque::btnNovoClick()
{
    if (!m_novo)
        m_novo = std::make_unique<TfrmLevantamento_Estoque_novo>(m_ctx, *this, this);
    m_novo->showModal();
}

void TfrmLevantamento_Estoque::btnModificarClick()
{
    if (m_atualizado) {
        m_ctx.dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Este documento já foi atualizado."));
        return;
    }
    botoesEdicao(true);
}

void TfrmLevantamento_Estoque::btnSalvarClick()
{
    const CodigosLevantamento c{edtCodEntrada->text(), edtTipoEntrada->text(), edtCodSaida->text(), edtTipoSaida->text()};
    if (const QString erro = validaCodigos(c); !erro.isEmpty()) {
        m_ctx.dialogs.alert(QStringLiteral("Alerta"), erro);
        return;
    }
    // Every typed count read before the question: a bad one is named and nothing is posted.
    QHash<int, std::optional<Decimal>> digitadas;
    for (int i = 0; i < static_cast<int>(m_ids.size()); ++i) {
        QString erro;
        const auto q = leQtdContada(dbgrd1->item(i, kColunaQtd)->text(), &erro);
        if (!erro.isEmpty()) {
            m_ctx.dialogs.alert(QStringLiteral("Alerta"), erro);
            dbgrd1->setCurrentCell(i, kColunaQtd);
            return;
        }
        digitadas.insert(m_ids[static_cast<size_t>(i)], q);
    }
    if (!confirma(m_ctx.dialogs, QStringLiteral("Confirma atualização do estoque?")))
        return;
    (void)atualizaLevantamento(m_ctx.dmgeral.UniConnection1, documento, digitadas, c,
                               usuarioLogado(m_ctx.dmgeral).id);
    carrega(documento);
}

void TfrmLevantamento_Estoque::btnCancelaClick()
{
    carrega(documento);
}

void TfrmLevantamento_Estoque::btnExcluirClick()
{
    if (m_atualizado) {
        m_ctx.dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Este documento já foi atualizado e não pode ser exluido."));
        return;
    }
    if (!confirma(m_ctx.dialogs, QStringLiteral("Deseja realmente deletar?")))
        return;
    excluiLevantamento(m_ctx.dmgeral.UniConnection1, documento);
    carrega(0);
}

void TfrmLevantamento_Estoque::btnImprimeClick()
{
    auto& conn = m_ctx.dmgeral.UniConnection1;
    DadosRelatorio d;
    d.alias = QStringLiteral("frxDBRelatorios");
    d.dados = std::make_shared<platform::report::MemoryDataSource>(QStringList{
        QStringLiteral("codigo_produto"), QStringLiteral("descricao"), QStringLiteral("marca"), QStringLiteral("estoque"),
        QStringLiteral("minimo"), QStringLiteral("local")});
    const auto r = conn.exec(QStringLiteral("select codigo_produto, descricao, marca, estoque, minimo, local"
                                            " from levantamento_estoque where codigo = :c order by codigo_produto"),
                             {{QStringLiteral("c"), documento}}, Repeat::IfSafe);
    for (int i = 0; i < r.rows(); ++i)
        d.dados->addRow({textoDe(r, i, 0), textoDe(r, i, 1), textoDe(r, i, 2),
                         QVariant::fromValue(cellDecimal(r, i, 3)), QVariant::fromValue(cellDecimal(r, i, 4)),
                         textoDe(r, i, 5)});
    d.textos.insert(QStringLiteral("memo5"), leEmpresaRelatorio(conn).fantasia);
    d.textos.insert(QStringLiteral("memDocumento"), QString::number(documento));
    d.visiveis.insert(QStringLiteral("memEstoque"), mostraEstoque);
    d.visiveis.insert(QStringLiteral("memTituloEstoque"), mostraEstoque);
    auto report = montaRelatorio(d, localizaModelo(m_pasta, QStringLiteral("frxLevantamento_Estoque.fr3")));
    mostraRelatorio(report, this, mostra);
}

} // namespace kiv::registers::estoque::ui
