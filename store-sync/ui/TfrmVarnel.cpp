#include "store-sync/ui/TfrmVarnel.h"

#include "platform/db/Connection.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "shell/Globals.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/JanelaRegistrada.h"
#include "shell/ui/TemPermissao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::store_sync::ui {

using platform::ui::guarded;

namespace {

QComboBox* lista(QWidget* pai, const char* nome, const QStringList& itens, const QString& inicial)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    c->addItems(itens);
    c->setCurrentText(inicial);
    return c;
}

QCheckBox* marca(QWidget* pai, const char* nome, const QString& texto, bool ligada)
{
    auto* c = new QCheckBox(texto, pai);
    c->setObjectName(QLatin1String(nome));
    c->setChecked(ligada);
    return c;
}

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    return b;
}

} // namespace

TfrmVarnel::TfrmVarnel(shell::ui::CadastroContext ctx, QWidget* parent)
    : BaseWindow(parent), qryProdutos(ctx.dmgeral.UniConnection1), m_ctx(std::move(ctx))
{
    if (!m_ctx.tem_permissao)
        m_ctx.tem_permissao = shell::ui::permissaoDe(m_ctx.dmgeral.qryPermissao);
    setObjectName(QStringLiteral("frmVarnel"));
    setWindowTitle(QStringLiteral("Varnel"));
    qryProdutos.setName(QStringLiteral("qryProdutos"));
    qryProdutos.setReadOnly(true);

    JvDBLookupCombo1 = new QComboBox(this);
    JvDBLookupCombo1->setObjectName(QStringLiteral("JvDBLookupCombo1"));
    JvDBLookupCombo2 = new QComboBox(this);
    JvDBLookupCombo2->setObjectName(QStringLiteral("JvDBLookupCombo2"));
    dblkcbb2 = new QComboBox(this);
    dblkcbb2->setObjectName(QStringLiteral("dblkcbb2"));
    for (auto* c : {JvDBLookupCombo1, JvDBLookupCombo2, dblkcbb2})
        c->setMinimumWidth(200);
    cbb2 = lista(this, "cbb2", {QStringLiteral("TODOS"), QStringLiteral("LOJA"), QStringLiteral("DEPOSITO"), QStringLiteral("OUTROS")},
                 QStringLiteral("TODOS"));
    edt1 = new QLineEdit(this);
    edt1->setObjectName(QStringLiteral("edt1"));
    edt1->setMaxLength(20);
    cbbSite = lista(this, "cbbSite", {QStringLiteral("SIM"), QStringLiteral("NAO"), QStringLiteral("TODOS")}, QStringLiteral("SIM"));
    chkAtualizados = marca(this, "chkAtualizados", QStringLiteral("Ignorar produtos atualizados hoje"), false);
    chk1 = marca(this, "chk1", QStringLiteral("Somente não atualizados"), true);
    chk4 = marca(this, "chk4", QStringLiteral("Ofertas"), false);
    btnCadastro = botao(this, "btnCadastro", QStringLiteral("Cadastro"));
    btn18 = botao(this, "btn18", QStringLiteral("Sinc"));
    btn1 = botao(this, "btn1", QStringLiteral("Filtrar"));
    btn7 = botao(this, "btn7", QStringLiteral("Atualizar"));

    auto* filtros = new QGridLayout;
    const std::pair<const char*, QWidget*> campos[] = {{"Grupo 1", JvDBLookupCombo1}, {"Grupo 2", JvDBLookupCombo2},
                                                        {"Marca", dblkcbb2},          {"Local estoque", cbb2},
                                                        {"Cód Produto", edt1},        {"Site", cbbSite}};
    int coluna = 0;
    for (const auto& [rotulo, w] : campos) {
        filtros->addWidget(new QLabel(QString::fromUtf8(rotulo), this), 0, coluna);
        filtros->addWidget(w, 1, coluna++);
    }
    auto* marcas = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*> {chkAtualizados, chk1, chk4})
        marcas->addWidget(w);
    marcas->addStretch(1);
    for (QWidget* w : std::initializer_list<QWidget*> {btnCadastro, btn18, btn1})
        marcas->addWidget(w);

    m_ds = new platform::ui::DataSource(this);
    m_ds->setDataset(&qryProdutos);
    dbgrd1 = new platform::ui::DbGrid(this);
    dbgrd1->setObjectName(QStringLiteral("dbgrd1"));
    dbgrd1->setDataSource(m_ds);
    const std::pair<const char*, const char*> grade[] = {
        {"grupo1", "Grupo1"}, {"grupo2", "Grupo2"}, {"codigo_produto", "Codigo"}, {"descricao", "Descrição"},
        {"marca", "Marca"}, {"estoque", "Estoque"}, {"preco_varejo", "Pr. varejo"}, {"preco_atacado", "Pr. atacado"},
        {"preco_site", "Pr. site"}, {"desconto_site", "Desc. site"}, {"markup_site", ""}, {"peso_liquido", "Peso liq"},
        {"peso_bruto", "Peso bruto"}, {"largura", ""}, {"altura", ""}, {"comprimento", ""}, {"local_estoque", "Local"},
        {"data_ultima_compra", ""}, {"site", ""}, {"ativo", ""}, {"atualizado_site", ""}, {"data_cadastro", ""}};
    QList<platform::ui::DbGrid::Column> colunas;
    for (const auto& [campo, titulo] : grade) {
        const QString t = QString::fromUtf8(titulo);
        colunas.append({QLatin1String(campo), t.isEmpty() ? QLatin1String(campo) : t});
    }
    dbgrd1->setColumns(colunas);

    auto* rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(btn7);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filtros);
    layout->addLayout(marcas);
    layout->addWidget(dbgrd1, 1);
    layout->addLayout(rodape);
    resize(1000, 600);

    connect(btn1, &QPushButton::clicked, this, [this] { guarded(this, [this] { btn1Click(); }); });
    connect(btn7, &QPushButton::clicked, this, [this] { guarded(this, [this] { btn7Click(); }); });
    connect(btnCadastro, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnCadastroClick(); }); });
    connect(btn18, &QPushButton::clicked, this, [this] { guarded(this, [this] { btn18Click(); }); });
    setKeyPreview(true);
}

TfrmVarnel::~TfrmVarnel() = default;

void TfrmVarnel::carrega(QComboBox* combo, const QString& sql)
{
    const QVariant antes = combo->currentData();
    combo->clear();
    const auto r = m_ctx.dmgeral.UniConnection1.exec(sql, {}, platform::db::Repeat::IfSafe);
    for (int i = 0; i < r.rows(); ++i)
        combo->addItem(r.text(i, 1).trimmed(), r.text(i, 0).toInt());
    combo->setCurrentIndex(antes.isValid() ? combo->findData(antes) : -1);
}

void TfrmVarnel::onShow()
{
    guarded(this, [this] {
        carrega(JvDBLookupCombo1, QStringLiteral("select codigo_grupo1, grupo1 from nivel_grupo1 as g order by grupo1"));
        carrega(JvDBLookupCombo2, QStringLiteral("select codigo_grupo2, grupo2 from nivel_grupo2 as g order by grupo2"));
        carrega(dblkcbb2, QStringLiteral("select codigo, marca from marca order by marca"));
    });
}

bool TfrmVarnel::onKeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_Delete && dblkcbb2->hasFocus()) {
        dblkcbb2->setCurrentIndex(-1);
        return true;
    }
    return false;
}

FiltroProdutosLoja TfrmVarnel::filtro() const
{
    const auto chave = [](const QComboBox* c) { return c->currentIndex() < 0 ? -1 : c->currentData().toInt(); };
    FiltroProdutosLoja f;
    f.site = cbbSite->currentText();
    f.grupo1 = chave(JvDBLookupCombo1);
    f.grupo2 = chave(JvDBLookupCombo2);
    f.ofertas = chk4->isChecked();
    f.localEstoque = cbb2->currentText();
    f.codigoProduto = edt1->text().trimmed();
    f.codigoMarca = chave(dblkcbb2);
    f.ignorarAtualizadosHoje = chkAtualizados->isChecked();
    f.somenteNaoAtualizados = chk1->isChecked();
    return f;
}

void TfrmVarnel::abreLista()
{
    const ConsultaLoja c = consultaProdutosLoja(filtro(), hoje ? hoje() : QDate::currentDate());
    qryProdutos.close();
    qryProdutos.setSql(c.sql);
    for (int i = 0; i < c.params.count(); ++i)
        qryProdutos.setParam(c.params.at(i).name(), c.params.at(i).value());
    qryProdutos.open();
    dbgrd1->reload();
}

void TfrmVarnel::btn1Click()
{
    abreLista();
    m_filtrado = true;
}

void TfrmVarnel::btn7Click()
{
    if (!qryProdutos.isActive() || qryProdutos.isEmpty())
        return;
    QList<LinhaLoja> linhas;
    const int antes = qryProdutos.recNo();
    qryProdutos.first();
    while (!qryProdutos.eof()) {
        const auto& marcaProduto = qryProdutos.fieldByName(QStringLiteral("codigo_marca"));
        // A product without a stock row has nothing to mark.
        if (!marcaProduto.isNull())
            linhas.append({qryProdutos.fieldByName(QStringLiteral("id_produto")).asInteger(), marcaProduto.asInteger()});
        qryProdutos.next();
    }
    qryProdutos.setRecNo(antes);
    marcaNaoEnviados(m_ctx.dmgeral.UniConnection1, linhas);
}

int TfrmVarnel::idSelecionado() const
{
    if (!qryProdutos.isActive() || qryProdutos.isEmpty())
        return 0;
    return qryProdutos.fieldByName(QStringLiteral("id_produto")).asInteger();
}

void TfrmVarnel::btnCadastroClick()
{
    const int id = idSelecionado();
    if (id == 0)
        return;
    const int linha = qryProdutos.recNo();
    if (!m_ctx.tem_permissao || !m_ctx.tem_permissao(QStringLiteral("A0500"), QStringLiteral("ACESSO"))) {
        m_ctx.dialogs.showMessage(QStringLiteral("Acesso negado para seu usuário!"));
        return;
    }
    QDialog* cadastro = m_ctx.janela ? m_ctx.janela(QStringLiteral("TfrmCad_Produtos")) : nullptr;
    if (!cadastro || cadastro->isVisible())
        return;
    // The product register opens on the product this names.
    shell::globals().codigo_localizar = QString::number(id);
    (void)shell::ui::mostraModal(*cadastro);
    if (m_filtrado) {
        abreLista();
        if (linha > 0 && linha <= qryProdutos.recordCount())
            qryProdutos.setRecNo(linha);
        dbgrd1->reload();
    }
}

void TfrmVarnel::btn18Click()
{
    QDialog* log = m_ctx.janela ? m_ctx.janela(QStringLiteral("TfrmSincronizacao_Resumo")) : nullptr;
    if (!log)
        return;
    log->setProperty("tipo", QStringLiteral("PRODUTO"));
    log->setProperty("id", QString::number(idSelecionado()));
    (void)shell::ui::mostraModal(*log);
}

} // namespace kiv::store_sync::ui
