#include "shell/ui/TfrmConsulta_Produtos_2.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/JanelaConsulta.h"
#include "shell/ui/Telas.h"
#include "shell/ui/TfrmLoading.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <optional>

namespace kiv::shell::ui {

using namespace platform::ui;

namespace {

// One row per product and stock row; the conditions of the search are appended to it.
const char* const kPesquisaProduto =
    "select p.id_produto, p.aplicacao, p.codigo_produto, p.descricao, rtrim(m.marca) as marca, p.descricao_reduzida,"
    " e.tributa_ipi, p.codigo_original, p.local_estoque, ue.abreviatura as unidade_entrada, p.multiplo_entrada,"
    " us.abreviatura as unidade_saida, ic.descricao as tabela_icm, p.tabela_sit_tributaria, e.ativo, p.ncm,"
    " p.largura, p.altura, p.comprimento, e.est_deposito, rd.descricao as tabela_red_base_calc, p.peso_liquido,"
    " p.peso_bruto,"
    " (select cf.classificacao from classificacao_fiscal cf where cf.classificacao = p.ncm"
    "   order by cf.codigo limit 1) as tabela_clas_fiscal,"
    " p.codigo_reduzido, p.paga_comissao, e.estoque, e.codigo_marca, e.atualizadoa, e.atualizadov, e.atualizadoc,"
    " e.preco_custo, e.preco_varejo, e.preco_atacado, e.custo_medio, e.codigo_fabrica,"
    " (select b.codigo_barras from produtos_codigo_barras b where b.id_produto = p.id_produto"
    "   and b.id_marca = e.codigo_marca order by b.id_produto_codigo_barra limit 1) as codigo_barras,"
    " e.desconto_varejo, e.desconto_atacado, e.qtde_desconto, coalesce(e.est_minimo, 0) as est_minimo,"
    " e.ponto_reposicao, e.markup_atacado, e.markup_varejo, e.data_ultima_compra, e.qtd_comprada, e.preco_compra,"
    " e.disposicao, e.tipo_produto, g1.grupo1, g2.grupo2, g3.grupo3, f.fantasia as fornecedor,"
    " e.codigo_fornec_ult_compra as codigo_fornecedor,"
    " (current_date - e.atualizadov) - 1 as dias_defasado_varejo,"
    " (current_date - e.atualizadoa) - 1 as dias_defasado_atacado,"
    " case when coalesce(e.desconto_varejo, 0) = 0 then 0"
    "   else e.preco_varejo - e.preco_varejo * e.desconto_varejo / 100 end as preco_liquido_varejo,"
    " case when coalesce(e.desconto_atacado, 0) = 0 then 0"
    "   else e.preco_atacado - e.preco_atacado * e.desconto_atacado / 100 end as preco_liquido_atacado,"
    " (select count(*) from produtos_imagem i where i.id_produto = p.id_produto) as imagens"
    " from produtos p"
    " join estoque e on e.codigo = p.id_produto"
    " left join marca m on m.codigo = e.codigo_marca"
    " left join unidadeprod ue on ue.codigo = p.unidade_entrada"
    " left join unidadeprod us on us.codigo = p.unidade_saida"
    " left join icminterno ic on ic.codigo = p.tabela_icm"
    " left join reducao rd on rd.codigo = p.tabela_red_base_calc"
    " left join nivel_grupo1 g1 on g1.codigo_grupo1 = p.codigo_grupo1"
    " left join nivel_grupo2 g2 on g2.codigo_grupo2 = p.codigo_grupo2"
    " left join nivel_grupo3 g3 on g3.codigo_grupo3 = p.codigo_grupo3"
    " left join fornecedores f on f.codigo = e.codigo_fornec_ult_compra"
    " where e.ativo is distinct from 'NAO'";

// Re-enables what the search disabled, also when it raises.
class Desabilitados {
public:
    explicit Desabilitados(std::initializer_list<QWidget*> widgets) : m_widgets(widgets)
    {
        for (QWidget* w : m_widgets)
            w->setEnabled(false);
    }
    ~Desabilitados()
    {
        for (QWidget* w : m_widgets)
            w->setEnabled(true);
    }
    Desabilitados(const Desabilitados&) = delete;
    Desabilitados& operator=(const Desabilitados&) = delete;

private:
    QList<QWidget*> m_widgets;
};

} // namespace

TfrmConsulta_Produtos_2::TfrmConsulta_Produtos_2(DialogService& dialogs, Tdmgeral& dmgeral, TfrmLoading* loading,
                                                 QWidget* parent)
    : BaseWindow(parent),
      qryPesquisa_Produto(dmgeral.UniConnection1),
      qryGrupo1(dmgeral.UniConnection1, QStringLiteral("select * from nivel_grupo1 order by grupo1")),
      qryGrupo2(dmgeral.UniConnection1, QStringLiteral("select * from nivel_grupo2 order by grupo2")),
      qryGrupo3(dmgeral.UniConnection1, QStringLiteral("select * from nivel_grupo3 order by grupo3")),
      qryMarca(dmgeral.UniConnection1, QStringLiteral("select * from marca where ativo = 'SIM' order by marca")),
      m_dialogs(dialogs),
      m_dmgeral(dmgeral),
      m_loading(loading)
{
    qryPesquisa_Produto.setName(QStringLiteral("qryPesquisa_Produto"));
    qryPesquisa_Produto.setReadOnly(true);
    cdsPesquisa_Produto.setName(QStringLiteral("cdsPesquisa_Produto"));
    buildUi();
    setKeyPreview(true);
    setEnterAsTab(true);
}

void TfrmConsulta_Produtos_2::buildUi()
{
    const MolduraConsulta moldura = montaMolduraConsulta(*this, QStringLiteral("frmConsulta_Produtos_2"),
                                                           QStringLiteral("Consulta Produtos"), 1000, 640);
    QVBoxLayout* layout = moldura.layout;
    QGroupBox* box = moldura.box;
    QGridLayout* grid = moldura.grid;
    grid->setHorizontalSpacing(10);
    auto label = [box](const QString& text) { return new QLabel(text, box); };
    auto edit = [box](Edit*& e, const char* name) {
        e = new Edit(box);
        e->setObjectName(QString::fromLatin1(name));
        e->setCharCase(CharCase::Upper);
    };
    auto combo = [box](QComboBox*& c, const char* name) {
        c = new QComboBox(box);
        c->setObjectName(QString::fromLatin1(name));
        c->setMinimumWidth(150);
        // Delete clears the choice.
        platform::ui::onKeyDown(c, [c](QKeyEvent& e) {
            if (e.key() != Qt::Key_Delete)
                return false;
            c->setCurrentIndex(-1);
            return true;
        });
    };
    edit(edtCodigo, "edtCodigo");
    edit(edtDescricao, "edtDescricao");
    edit(edtMenos, "edtMenos");
    rbInicia = new QRadioButton(QStringLiteral("Inicia"), box);
    rbInicia->setObjectName(QStringLiteral("rbInicia"));
    rbContido = new QRadioButton(QStringLiteral("Contido"), box);
    rbContido->setObjectName(QStringLiteral("rbContido"));
    rbContido->setChecked(true);
    combo(cbbMarca, "cbbMarca");
    combo(cbbGrupo1, "cbbGrupo1");
    combo(cbbGrupo2, "cbbGrupo2");
    combo(cbbGrupo3, "cbbGrupo3");
    btnPesquisa = new QPushButton(QStringLiteral("Pesquisa"), box);
    btnPesquisa->setObjectName(QStringLiteral("btnPesquisa"));
    btnPesquisa->setProperty("principal", true);

    grid->addWidget(label(QStringLiteral("Cód.Produto")), 0, 0);
    grid->addWidget(label(QStringLiteral("Descrição")), 0, 1);
    grid->addWidget(label(QStringLiteral("Menos")), 0, 3);
    grid->addWidget(edtCodigo, 1, 0);
    grid->addWidget(edtDescricao, 1, 1);
    auto* modo = new QHBoxLayout;
    modo->addWidget(rbInicia);
    modo->addWidget(rbContido);
    grid->addLayout(modo, 1, 2);
    grid->addWidget(edtMenos, 1, 3);
    grid->addWidget(label(QStringLiteral("Marca")), 2, 0);
    grid->addWidget(label(QStringLiteral("Grupo 1")), 2, 1);
    grid->addWidget(label(QStringLiteral("Grupo 2")), 2, 2);
    grid->addWidget(label(QStringLiteral("Grupo 3")), 2, 3);
    grid->addWidget(cbbMarca, 3, 0);
    grid->addWidget(cbbGrupo1, 3, 1);
    grid->addWidget(cbbGrupo2, 3, 2);
    grid->addWidget(cbbGrupo3, 3, 3);
    grid->addWidget(btnPesquisa, 3, 4);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 4);
    grid->setColumnStretch(2, 2);
    grid->setColumnStretch(3, 3);
    layout->addWidget(box);

    const GradeConsulta grade = criaGradeConsulta(*this, layout, &cdsPesquisa_Produto,
                                                    QStringLiteral("dsPesquisa_Produto"), QStringLiteral("dbgrdProdutos"));
    dsPesquisa_Produto = grade.ds;
    dbgrdProdutos = grade.grade;

    btnSelecionar = new QPushButton(QStringLiteral("Selecionar"), this);
    btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnPesquisa->setAutoDefault(false);
    adicionaRodapeConsulta(layout, {btnSelecionar, btnCancelar});

    connect(btnPesquisa, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnPesquisaClick(); }); });
    connect(btnSelecionar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnSelecionarClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnCancelarClick(); }); });
    dbgrdProdutos->onKeyDown = [this](QKeyEvent& e) { return dbgrdProdutosKeyDown(e); };
}

void TfrmConsulta_Produtos_2::enche(QComboBox& combo, platform::db::Query& query, const QString& codigo,
                                    const QString& nome)
{
    const QVariant escolhido = combo.currentData();
    query.close();
    query.open();
    combo.clear();
    const int c = query.fieldByName(codigo).index();
    const int n = query.fieldByName(nome).index();
    for (int row = 0; row < query.recordCount(); ++row)
        combo.addItem(query.valueAt(row, n).toString().trimmed(), query.valueAt(row, c));
    combo.setCurrentIndex(escolhido.isValid() ? combo.findData(escolhido) : -1);
}

void TfrmConsulta_Produtos_2::FormShow()
{
    enche(*cbbGrupo1, qryGrupo1, QStringLiteral("codigo_grupo1"), QStringLiteral("grupo1"));
    enche(*cbbGrupo2, qryGrupo2, QStringLiteral("codigo_grupo2"), QStringLiteral("grupo2"));
    enche(*cbbGrupo3, qryGrupo3, QStringLiteral("codigo_grupo3"), QStringLiteral("grupo3"));
    enche(*cbbMarca, qryMarca, QStringLiteral("codigo"), QStringLiteral("marca"));
    edtCodigo->setFocus();
}

FiltroProdutos TfrmConsulta_Produtos_2::filtro() const
{
    FiltroProdutos f;
    f.descricao = edtDescricao->text();
    f.menos = edtMenos->text();
    f.inicia = rbInicia->isChecked();
    f.codigo = edtCodigo->text();
    f.marca = cbbMarca->currentIndex() >= 0 ? cbbMarca->currentText() : QString();
    f.grupo1 = cbbGrupo1->currentIndex() >= 0 ? cbbGrupo1->currentData() : QVariant();
    f.grupo2 = cbbGrupo2->currentIndex() >= 0 ? cbbGrupo2->currentData() : QVariant();
    f.grupo3 = cbbGrupo3->currentIndex() >= 0 ? cbbGrupo3->currentData() : QVariant();
    return f;
}

bool TfrmConsulta_Produtos_2::pesquisa(const FiltroProdutos& filtro)
{
    auto& conn = m_dmgeral.UniConnection1;
    QString sql = QString::fromLatin1(kPesquisaProduto);
    QList<std::pair<QString, QVariant>> params;
    auto param = [&params](const QString& name, const QVariant& value) -> QString {
        params.append({name, value});
        return QLatin1Char(':') + name;
    };

    const QString codigo = filtro.codigo.trimmed();
    if (codigo.startsWith(QLatin1String("789")) && codigo.size() > 9) {
        const QVariant id = conn.selectValue(
            QStringLiteral("select id_produto from produtos_codigo_barras where codigo_barras = :codigo_barras"
                           " order by id_produto_codigo_barra limit 1"),
            {{QStringLiteral("codigo_barras"), codigo}});
        if (id.isNull()) {
            m_dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Produto não encontrado"));
            return false;
        }
        sql += QStringLiteral(" and p.id_produto = ") + param(QStringLiteral("id_barras"), id);
    }
    const QVariant* grupos[] = {&filtro.grupo1, &filtro.grupo2, &filtro.grupo3};
    for (int i = 0; i < 3; ++i) {
        if (grupos[i]->isValid() && !grupos[i]->isNull())
            sql += QStringLiteral(" and p.codigo_grupo%1 = ").arg(i + 1) + param(QStringLiteral("grupo%1").arg(i + 1), *grupos[i]);
    }
    if (!codigo.isEmpty() && !(codigo.startsWith(QLatin1String("789")) && codigo.size() > 9)) {
        const QString p = param(QStringLiteral("codigo"), codigo);
        const QString teste = filtro.inicia ? QStringLiteral("starts_with(%1, %2)")
                                            : QStringLiteral("strpos(%1, %2) > 0");
        sql += QStringLiteral(" and (") + teste.arg(QStringLiteral("p.codigo_produto"), p) + QStringLiteral(" or ")
            + teste.arg(QStringLiteral("rtrim(p.codigo_original)"), p) + QStringLiteral(" or ")
            + teste.arg(QStringLiteral("rtrim(e.codigo_fabrica)"), p) + QLatin1Char(')');
    }
    if (!filtro.marca.isEmpty())
        sql += QStringLiteral(" and m.marca = ") + param(QStringLiteral("marca"), filtro.marca);
    bool ordena = false;
    if (!filtro.descricao.isEmpty()) {
        // concat takes a null as empty.
        const QString texto = QStringLiteral("concat(p.descricao, p.aplicacao)");
        if (filtro.inicia) {
            sql += QStringLiteral(" and starts_with(") + texto + QStringLiteral(", ")
                + param(QStringLiteral("descricao"), filtro.descricao) + QLatin1Char(')');
        } else {
            const QStringList palavras = filtro.descricao.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (int i = 0; i < palavras.size(); ++i)
                sql += QStringLiteral(" and strpos(") + texto + QStringLiteral(", ")
                    + param(QStringLiteral("d%1").arg(i), palavras[i]) + QStringLiteral(") > 0");
        }
        const QStringList menos = filtro.menos.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (int i = 0; i < menos.size(); ++i)
            sql += QStringLiteral(" and strpos(") + texto + QStringLiteral(", ")
                + param(QStringLiteral("m%1").arg(i), menos[i]) + QStringLiteral(") = 0");
        ordena = true;
    }
    if (ordena)
        sql += QStringLiteral(" order by p.descricao");

    qryPesquisa_Produto.close();
    qryPesquisa_Produto.setSql(sql);
    for (const auto& [name, value] : params)
        qryPesquisa_Produto.setParam(name, value);
    qryPesquisa_Produto.open();
    cdsPesquisa_Produto.loadFrom(qryPesquisa_Produto);
    qryPesquisa_Produto.close();

    QString ordem;
    auto& empresa = m_dmgeral.qryEmpresa;
    if (empresa.isActive() && !empresa.isEmpty())
        if (const platform::db::Field* f = empresa.findField(QStringLiteral("ordem_preferencial_impressao")))
            ordem = f->asString().trimmed();
    if (ordem == QLatin1String("DESCRICAO"))
        cdsPesquisa_Produto.setIndexFieldNames(QStringLiteral("descricao"));
    else if (ordem == QLatin1String("COD INTERNO"))
        cdsPesquisa_Produto.setIndexFieldNames(QStringLiteral("codigo_produto"));
    else if (ordem == QLatin1String("MARCA"))
        cdsPesquisa_Produto.setIndexFieldNames(QStringLiteral("marca"));
    else
        cdsPesquisa_Produto.setIndexFieldNames(QString());

    TelaPassos passos;
    passos.largura = false;
    aplicaTelas(*dbgrdProdutos, cdsPesquisa_Produto, leTelas(m_dmgeral.qryTelas, QStringLiteral("PRODUTOS_COMPRA")),
                 passos);
    // The layout gives no widths here: each column takes what its rows need, within reason.
    for (int i = 0; i < dbgrdProdutos->model()->columnCount(); ++i) {
        dbgrdProdutos->resizeColumnToContents(i);
        dbgrdProdutos->setColumnWidth(i, qMin(dbgrdProdutos->columnWidth(i) + 8, 380));
    }
    cdsPesquisa_Produto.first();
    return true;
}

void TfrmConsulta_Produtos_2::btnPesquisaClick()
{
    std::optional<LoadingScope> carregando;
    if (m_loading)
        carregando.emplace(*m_loading);
    Desabilitados desabilitados{btnPesquisa, dbgrdProdutos};
    if (!pesquisa(filtro()))
        return;
    dbgrdProdutos->setFocus();
}

void TfrmConsulta_Produtos_2::btnSelecionarClick()
{
    setModalResult(ModalResult::Ok);
}

void TfrmConsulta_Produtos_2::btnCancelarClick()
{
    cdsPesquisa_Produto.close();
    setModalResult(ModalResult::Cancel);
}

bool TfrmConsulta_Produtos_2::dbgrdProdutosKeyDown(QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        setModalResult(ModalResult::Ok);
        return true;
    case Qt::Key_Escape:
        cdsPesquisa_Produto.close();
        setModalResult(ModalResult::Cancel);
        return true;
    default:
        return false;
    }
}

} // namespace kiv::shell::ui
