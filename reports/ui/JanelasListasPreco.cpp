/*
 * Builds two price-list dialogs on top of JanelaRelatorio. In the first, the constructor creates
 * the fields without any data, aoMostrar() loads the look-up lists and sets the defaults, filtro()
 * turns the widgets into a FiltroListaPreco, and monta() completes that filter and hands it to
 * listaPrecos(). The three group combos form a chain in which each level is refilled from the key
 * chosen one level up. The second dialog has no options and passes just the connection to its
 * report.
 */
#include "reports/ui/JanelasListasPreco.h"

#include "platform/db/Dataset.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/JanelaRegistrada.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace kiv::reports::ui {

using platform::ui::guarded;

namespace {

// The radio buttons share one parent, and Qt makes siblings without a group exclude each other.
// The QButtonGroup keeps each question separate, so choosing rb4 does not clear rb1.
QRadioButton* radio(QWidget* pai, const char* nome, const QString& texto, QButtonGroup* grupo)
{
    auto* r = new QRadioButton(texto, pai);
    r->setObjectName(QLatin1String(nome));
    grupo->addButton(r);
    return r;
}

// The layout is created without a parent; it gets its owner when the caller passes it to addRow().
QHBoxLayout* linha(std::initializer_list<QWidget*> ws)
{
    auto* l = new QHBoxLayout;
    for (auto* w : ws)
        l->addWidget(w);
    return l;
}

// Used for the first load and again after the brand register closes, so the combo has the same
// order both times.
const QString kMarcas = QStringLiteral("select codigo, marca from marca order by marca");

} // namespace

TfrmRel_ProdutosCusto::TfrmRel_ProdutosCusto(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading,
                                             QWidget* parent)
    : JanelaRelatorio(std::move(ctx), std::move(pastaPrograma), loading, QStringLiteral("frmRel_ProdutosCusto"),
                      QStringLiteral("Relatório de Lista de Preços e Produtos"), QString(), parent)
{
    auto* precos = new QButtonGroup(this);
    rb1 = radio(this, "rb1", QStringLiteral("Preço Varejo"), precos);
    rb2 = radio(this, "rb2", QStringLiteral("Preço Atacado"), precos);
    rb3 = radio(this, "rb3", QStringLiteral("Preço Site"), precos);
    m_form->addRow(QStringLiteral("Tipo de Preço da Lista"), linha({rb1, rb2, rb3}));
    auto* tipo = new QButtonGroup(this);
    rb4 = radio(this, "rb4", QStringLiteral("Bruto"), tipo);
    rb5 = radio(this, "rb5", QStringLiteral("Líquido"), tipo);
    m_form->addRow(QStringLiteral("Tipo de Preço"), linha({rb4, rb5}));
    medt1 = new QSpinBox(this);
    medt1->setObjectName(QStringLiteral("medt1"));
    medt1->setRange(0, 999);
    medt1->setSuffix(QStringLiteral("%"));
    m_form->addRow(QStringLiteral("Margem de Lista Bruta:"), medt1);
    // The margin can be edited only while rb4 is checked. Choosing rb5 disables the spin box but
    // keeps its number, which filtro() still copies next to bruto = false.
    connect(rb4, &QRadioButton::toggled, medt1, &QWidget::setEnabled);

    // Pairs a combo with a "..." button that opens its register. The click handler captures the
    // combo pointer by value because it runs long after this lambda has returned.
    auto comBotao = [this](QComboBox* combo, const char* nome) {
        auto* b = new QPushButton(QStringLiteral("..."), this);
        b->setObjectName(QLatin1String(nome));
        b->setFixedWidth(32);
        connect(b, &QPushButton::clicked, this, [this, combo] { guarded(this, [this, combo] { abreCadastro(combo); }); });
        auto* l = new QHBoxLayout;
        l->addWidget(combo, 1);
        l->addWidget(b);
        return l;
    };
    dblkcbbCODIGO_GRUPO1 = consulta("dblkcbbCODIGO_GRUPO1");
    dblkcbbCODIGO_GRUPO2 = consulta("dblkcbbCODIGO_GRUPO2");
    dblkcbbCODIGO_GRUPO3 = consulta("dblkcbbCODIGO_GRUPO3");
    dblkcbbMarca = consulta("dblkcbbMarca");
    m_form->addRow(QStringLiteral("Grupo 1"), comBotao(dblkcbbCODIGO_GRUPO1, "btnGrupo1"));
    m_form->addRow(QStringLiteral("Grupo 2"), comBotao(dblkcbbCODIGO_GRUPO2, "btnGrupo2"));
    m_form->addRow(QStringLiteral("Grupo 3"), comBotao(dblkcbbCODIGO_GRUPO3, "btnGrupo3"));
    m_form->addRow(QStringLiteral("Marca"), comBotao(dblkcbbMarca, "btnMarca"));
    // Changing a level refills the one below it, so a subgroup that belongs to another parent does
    // not stay selected.
    connect(dblkcbbCODIGO_GRUPO1, &QComboBox::currentIndexChanged, this, [this] { carregaGrupo2(); });
    connect(dblkcbbCODIGO_GRUPO2, &QComboBox::currentIndexChanged, this, [this] { carregaGrupo3(); });
    // These texts are values as well as labels: filtro() passes the current one on as ordem, and
    // aoMostrar() selects by the same spelling.
    cbb1 = lista("cbb1", {QStringLiteral("DESCRICAO"), QStringLiteral("MARCA"), QStringLiteral("CODIGO_PRODUTO")});
    m_form->addRow(QStringLiteral("Ordem do Relatório"), cbb1);
    auto* listaTipo = new QButtonGroup(this);
    rb6 = radio(this, "rb6", QStringLiteral("Ofertas"), listaTipo);
    rb7 = radio(this, "rb7", QStringLiteral("Normal"), listaTipo);
    m_form->addRow(QStringLiteral("Tipo da Lista de Preço"), linha({rb6, rb7}));
    auto* estoque = new QButtonGroup(this);
    rb9 = radio(this, "rb9", QStringLiteral("Mostra Estoque"), estoque);
    rb8 = radio(this, "rb8", QStringLiteral("Não Mostra Estoque"), estoque);
    m_form->addRow(QStringLiteral("Filtro de Estoque"), linha({rb9, rb8}));
}

void TfrmRel_ProdutosCusto::aoMostrar()
{
    carrega(dblkcbbMarca, kMarcas);
    carrega(dblkcbbCODIGO_GRUPO1, QStringLiteral("select codigo_grupo1, grupo1 from nivel_grupo1 order by grupo1"));
    // Called directly so that groups 2 and 3 are rebuilt even if reloading group 1 raises no index
    // change.
    carregaGrupo2();
    medt1->setValue(0);
    // The defaults are wholesale, gross with margin 0, stock shown and a normal list. They agree
    // with the fallbacks in filtro().
    rb2->setChecked(true);
    rb4->setChecked(true);
    medt1->setEnabled(true);
    rb9->setChecked(true);
    rb7->setChecked(true);
    const auto r = m_ctx.dmgeral.UniConnection1.exec(QStringLiteral("select ordem_preferencial_impressao from empresa limit 1"), {},
                                                     platform::db::Repeat::IfSafe);
    // An empresa table without rows gives an empty text, which matches no branch below, so cbb1
    // keeps its current item. The stored value "COD INTERNO" is the one that needs translating, to
    // CODIGO_PRODUTO.
    const QString ordem = r.rows() ? r.text(0, 0).trimmed() : QString();
    if (ordem == QLatin1String("DESCRICAO") || ordem == QLatin1String("MARCA"))
        cbb1->setCurrentText(ordem);
    else if (ordem == QLatin1String("COD INTERNO"))
        cbb1->setCurrentText(QStringLiteral("CODIGO_PRODUTO"));
}

// Empties the combo, then loads the children of the chosen group 1, with the name as text and the
// code as item data, which is where the key lives.
void TfrmRel_ProdutosCusto::carregaGrupo2()
{
    dblkcbbCODIGO_GRUPO2->clear();
    const int g1 = chave(dblkcbbCODIGO_GRUPO1);
    // A negative key means that nothing is chosen: no query runs and the combo stays empty. Key 0
    // counts as a real choice.
    if (g1 >= 0) {
        const auto r = m_ctx.dmgeral.UniConnection1.exec(
            QStringLiteral("select codigo_grupo2, grupo2 from nivel_grupo2 where codigo_grupo1 = :g order by grupo2"), {{QStringLiteral("g"), g1}},
            platform::db::Repeat::IfSafe);
        for (int i = 0; i < r.rows(); ++i)
            dblkcbbCODIGO_GRUPO2->addItem(r.text(i, 1).trimmed(), r.text(i, 0).toInt());
    }
    // Qt can make the first item added to an empty combo current by itself, so the index is set
    // back to -1 to leave the choice open.
    dblkcbbCODIGO_GRUPO2->setCurrentIndex(-1);
    // If group 2 was empty and stays empty, its index never changes and no signal fires. This call
    // clears group 3 in that case too.
    carregaGrupo3();
}

// Last link of the chain: it filters by the group 2 key alone and has no lower level to refresh.
void TfrmRel_ProdutosCusto::carregaGrupo3()
{
    dblkcbbCODIGO_GRUPO3->clear();
    const int g2 = chave(dblkcbbCODIGO_GRUPO2);
    if (g2 >= 0) {
        const auto r = m_ctx.dmgeral.UniConnection1.exec(
            QStringLiteral("select codigo_grupo3, grupo3 from nivel_grupo3 where codigo_grupo2 = :g order by grupo3"), {{QStringLiteral("g"), g2}},
            platform::db::Repeat::IfSafe);
        for (int i = 0; i < r.rows(); ++i)
            dblkcbbCODIGO_GRUPO3->addItem(r.text(i, 1).trimmed(), r.text(i, 0).toInt());
    }
    dblkcbbCODIGO_GRUPO3->setCurrentIndex(-1);
}

// Opens the brand register or the one window shared by all three group levels. The dialog's result
// is ignored, so the current row is taken over however the window was closed.
void TfrmRel_ProdutosCusto::abreCadastro(QComboBox* combo)
{
    const bool marca = combo == dblkcbbMarca;
    QDialog* w = janela(marca ? QStringLiteral("TfrmCad_Marca") : QStringLiteral("TfrmCad_Grupo_Produtos"));
    if (!w)
        return;
    (void)shell::ui::mostraModal(*w);
    auto& dm = m_ctx.dmgeral;
    // The record comes from the dmgeral query that belongs to the combo, not from the dialog. The
    // choice of campo below must follow the same order, since it names the key column of this
    // query.
    platform::db::Query* q = marca                             ? &dm.qryMarca
                             : combo == dblkcbbCODIGO_GRUPO1 ? &dm.qryGrupo1
                             : combo == dblkcbbCODIGO_GRUPO2 ? &dm.qryGrupo2
                                                             : &dm.qryGrupo3;
    const QString campo = marca                             ? QStringLiteral("codigo")
                          : combo == dblkcbbCODIGO_GRUPO1 ? QStringLiteral("codigo_grupo1")
                          : combo == dblkcbbCODIGO_GRUPO2 ? QStringLiteral("codigo_grupo2")
                                                          : QStringLiteral("codigo_grupo3");
    // Reloading comes before poeChave() so that a record just added in the register is already in
    // the list when its key is set.
    if (marca)
        carrega(dblkcbbMarca, kMarcas);
    else if (combo == dblkcbbCODIGO_GRUPO1)
        carrega(dblkcbbCODIGO_GRUPO1, QStringLiteral("select codigo_grupo1, grupo1 from nivel_grupo1 order by grupo1"));
    // A closed or empty query has no current row, so no key is taken from it.
    if (q->isActive() && !q->isEmpty())
        poeChave(combo, q->fieldValue(campo));
}

FiltroListaPreco TfrmRel_ProdutosCusto::filtro()
{
    FiltroListaPreco f;
    // Wholesale is the fallback when neither rb1 nor rb3 is checked. In the same way bruto and
    // mostraEstoque are tested through the opposite button, so an unanswered question counts as
    // gross and as showing stock.
    f.preco = rb1->isChecked() ? PrecoLista::Varejo : rb3->isChecked() ? PrecoLista::Site : PrecoLista::Atacado;
    f.bruto = !rb5->isChecked();
    f.margem = medt1->value();
    f.grupo1 = chave(dblkcbbCODIGO_GRUPO1);
    f.grupo2 = chave(dblkcbbCODIGO_GRUPO2);
    f.grupo3 = chave(dblkcbbCODIGO_GRUPO3);
    f.nomeGrupo1 = dblkcbbCODIGO_GRUPO1->currentText();
    f.nomeGrupo2 = dblkcbbCODIGO_GRUPO2->currentText();
    f.nomeGrupo3 = dblkcbbCODIGO_GRUPO3->currentText();
    f.marca = chave(dblkcbbMarca);
    f.ordem = cbb1->currentText();
    f.ofertas = rb6->isChecked();
    f.mostraEstoque = !rb8->isChecked();
    return f;
}

// filtro() covers the widgets only; fantasia is added here, just before the report is built.
Relatorio TfrmRel_ProdutosCusto::monta()
{
    FiltroListaPreco f = filtro();
    f.fantasia = fantasia();
    return listaPrecos(m_ctx.dmgeral.UniConnection1, f);
}

// Adds no rows to the form, since monta() needs no input from the user.
TfrmRel_Lista_Preco::TfrmRel_Lista_Preco(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading, QWidget* parent)
    : JanelaRelatorio(std::move(ctx), std::move(pastaPrograma), loading, QStringLiteral("frmRel_Lista_Preco"),
                      QStringLiteral("Relatório de Lista de Preço"), QString(), parent)
{
}

Relatorio TfrmRel_Lista_Preco::monta() { return listaPrecoGrupos(m_ctx.dmgeral.UniConnection1); }

} // namespace kiv::reports::ui
