/*
 * Two report windows, one for purchases and sales by brand and one for the cost of sales, each
 * turning its controls into a filter and handing it to its query function. In both, aoMostrar()
 * sets the starting values and monta() takes filtro(), adds the trade name and builds the report.
 * The brand window can also open the brand register and take over the record left current there.
 * The cost window replaces the base's handling of the view button so that a failure shows its own
 * message.
 */
#include "reports/ui/TfrmRel_Vendas_Marcas.h"

#include "platform/db/Dataset.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/JanelaRegistrada.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace kiv::reports::ui {

using platform::ui::guarded;

namespace {
// Shared by aoMostrar() and btn1Click(), so the list has the same brands and order after a visit
// to the register.
const QString kMarcas = QStringLiteral("select codigo, marca from marca where ativo = 'SIM' order by marca");
}

TfrmRel_Vendas_Marcas::TfrmRel_Vendas_Marcas(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading,
                                             QWidget* parent)
    : JanelaRelatorio(std::move(ctx), std::move(pastaPrograma), loading, QStringLiteral("frmRel_Vendas_Marcas"),
                      QStringLiteral("Relatório de Compra/Venda por Marca"), QString(), parent)
{
    btnVisualizar->setText(QStringLiteral("Confirmar"));
    btnCancelar->setText(QStringLiteral("Fechar"));
    dblkcbbMarca = consulta("dblkcbbMarca");
    btn1 = new QPushButton(QStringLiteral("..."), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->setFixedWidth(32);
    auto* marca = new QHBoxLayout;
    marca->addWidget(dblkcbbMarca, 1);
    marca->addWidget(btn1);
    m_form->addRow(QStringLiteral("Marca"), marca);
    JvDateEdit1 = data("JvDateEdit1");
    JvDateEdit2 = data("JvDateEdit2");
    auto* datas = new QHBoxLayout;
    datas->addWidget(new QLabel(QStringLiteral("De"), this));
    datas->addWidget(JvDateEdit1);
    datas->addWidget(new QLabel(QStringLiteral("Até"), this));
    datas->addWidget(JvDateEdit2);
    m_form->addRow(QStringLiteral("Período de Apuração"), datas);
    cbb1 = lista("cbb1", {QStringLiteral("ANALITICO"), QStringLiteral("SINTETICO")});
    m_form->addRow(QStringLiteral("Tipo"), cbb1);
    cbb2 = lista("cbb2", {QStringLiteral("Total de Compra"), QStringLiteral("Custo de Venda"), QStringLiteral("Total de Venda")});
    // Being editable, this combo can hold a text outside its list, and filtro() passes on whatever
    // it shows.
    cbb2->setEditable(true);
    m_form->addRow(QStringLiteral("Ordem:"), cbb2);
    cbb3 = lista("cbb3", {QStringLiteral("ORÇAMENTO"), QStringLiteral("VENDA"), QStringLiteral("INDUSTRIALIZACAO"), QStringLiteral("GARANTIA"),
                          QStringLiteral("BRINDE"), QStringLiteral("TRANSFERENCIA")});
    cbb3->setEditable(true);
    m_form->addRow(QStringLiteral("Tipo de Pedido"), cbb3);
    // The sort order applies to the summarised kind, so ANALITICO disables it. The chosen text
    // stays and is still sent in the filter.
    connect(cbb1, &QComboBox::currentTextChanged, this, [this](const QString& t) { cbb2->setEnabled(t != QLatin1String("ANALITICO")); });
    connect(btn1, &QPushButton::clicked, this, [this] { guarded(this, [this] { btn1Click(); }); });
}

void TfrmRel_Vendas_Marcas::aoMostrar()
{
    // The period is the whole previous month. On 31 March 2024, addMonths(-1) gives 29 February,
    // so the dates become 1 and 29 February; in January it falls back to December of the year
    // before.
    const QDate mes = QDate::currentDate().addMonths(-1);
    JvDateEdit1->setDate(QDate(mes.year(), mes.month(), 1));
    JvDateEdit2->setDate(QDate(mes.year(), mes.month(), mes.daysInMonth()));
    carrega(dblkcbbMarca, kMarcas);
    cbb1->setCurrentText(QStringLiteral("SINTETICO"));
    cbb2->setCurrentText(QStringLiteral("Total de Venda"));
}

void TfrmRel_Vendas_Marcas::btn1Click()
{
    QDialog* w = janela(QStringLiteral("TfrmCad_Marca"));
    if (!w)
        return;
    (void)shell::ui::mostraModal(*w);
    // Reloaded before the key is set, so that a brand just added in the register is in the list to
    // be selected.
    carrega(dblkcbbMarca, kMarcas);
    auto& q = m_ctx.dmgeral.qryMarca;
    // The register's query may be closed or have no rows; the reloaded list is then left as it is.
    if (q.isActive() && !q.isEmpty())
        poeChave(dblkcbbMarca, q.fieldValue(QStringLiteral("codigo")));
}

FiltroVendasMarcas TfrmRel_Vendas_Marcas::filtro()
{
    FiltroVendasMarcas f;
    f.inicio = JvDateEdit1->date();
    f.fim = JvDateEdit2->date();
    f.analitico = cbb1->currentText() == QLatin1String("ANALITICO");
    f.ordem = cbb2->currentText();
    f.tipoVenda = cbb3->currentText();
    // A negative key becomes 0, so the report never gets a brand code below zero; a key of -1, for
    // example, is sent as 0.
    f.marca = std::max(0, chave(dblkcbbMarca));
    f.nomeMarca = dblkcbbMarca->currentText();
    return f;
}

Relatorio TfrmRel_Vendas_Marcas::monta()
{
    FiltroVendasMarcas f = filtro();
    f.fantasia = fantasia();
    return vendasMarcas(m_ctx.dmgeral.UniConnection1, f);
}

TfrmRel_Custo_Venda::TfrmRel_Custo_Venda(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading,
                                         QWidget* parent)
    : JanelaRelatorio(std::move(ctx), std::move(pastaPrograma), loading, QStringLiteral("frmRel_Custo_Venda"),
                      QStringLiteral("Relatório de Custo de Venda"), QString(), parent)
{
    btnVisualizar->setText(QStringLiteral("Confirmar"));
    btnCancelar->setText(QStringLiteral("Fechar"));
    dtp1 = data("dtp1");
    dtp2 = data("dtp2");
    auto* datas = new QHBoxLayout;
    datas->addWidget(dtp1);
    datas->addWidget(new QLabel(QStringLiteral("até"), this));
    datas->addWidget(dtp2);
    m_form->addRow(QStringLiteral("Período de Apuração"), datas);
    // The buttons share this window as parent, which makes them exclude one another without a
    // button group.
    auto radio = [this](const char* nome, const QString& texto) {
        auto* r = new QRadioButton(texto, this);
        r->setObjectName(QLatin1String(nome));
        return r;
    };
    rbAmbas = radio("rbAmbas", QStringLiteral("Ambos"));
    rbComNota = radio("rbComNota", QStringLiteral("Com Nota"));
    rbSemNota = radio("rbSemNota", QStringLiteral("Sem Nota"));
    auto* notas = new QHBoxLayout;
    for (auto* r : {rbAmbas, rbComNota, rbSemNota})
        notas->addWidget(r);
    m_form->addRow(notas);
    rbAmbas->setChecked(true);
    // Has to come before the connect below, as it removes every link from this click to the
    // window, the new one included if it were already made.
    disconnect(btnVisualizar, &QPushButton::clicked, this, nullptr);
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { confirmar(); });
}

// Starts with all sales and a period of one day, today.
void TfrmRel_Custo_Venda::aoMostrar()
{
    rbAmbas->setChecked(true);
    dtp1->setDate(QDate::currentDate());
    dtp2->setDate(QDate::currentDate());
}

// Replaces the details of any standard exception from visualizar() with one fixed message, so it
// doesn't reach the event loop.
void TfrmRel_Custo_Venda::confirmar()
{
    try {
        visualizar();
    } catch (const std::exception&) {
        m_ctx.dialogs.showMessage(QStringLiteral("Relatório não pode ser gerado!"));
    }
}

FiltroCustoVenda TfrmRel_Custo_Venda::filtro()
{
    FiltroCustoVenda f;
    f.inicio = dtp1->date();
    f.fim = dtp2->date();
    // With neither of the two checked the result is Ambos, so rbAmbas itself needs no test.
    f.nota = rbComNota->isChecked() ? NotaCustoVenda::ComNota : rbSemNota->isChecked() ? NotaCustoVenda::SemNota : NotaCustoVenda::Ambos;
    return f;
}

Relatorio TfrmRel_Custo_Venda::monta()
{
    FiltroCustoVenda f = filtro();
    f.fantasia = fantasia();
    return custoVenda(m_ctx.dmgeral.UniConnection1, f);
}

} // namespace kiv::reports::ui
