/*
 * Gathers purchase orders with their lines and shows them in a report preview. The base window
 * supplies the controls and the frame around a report run; JanelaOrdensOC adds the filters and the
 * two tables. preparaOrdens() has to come first, as it gives the tables their fields and opens the
 * supplier list. visualizaOrdens() then fills the tables, wraps them as report data sources and
 * binds them to a template, all inside a function that visualiza() runs before it sets the title
 * and opens the preview.
 */
#include "purchasing/pedidos/ui/JanelaRelatorioOC.h"

#include "platform/report/DatasetDataSource.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportTemplate.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Edit.h"
#include "registers/consultas/ui/EscolhasCadastros.h"
#include "platform/ui/UnhandledError.h"
#include "shell/TDMExtra.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/JanelaRegistrada.h"
#include "shell/ui/TfrmLoading.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QSet>
#include <memory>
#include <vector>

namespace kiv::purchasing::pedidos::ui {

using platform::ui::BaseWindow;
using platform::ui::guarded;

namespace {

// The orders that have lines: an order panel without lines is not printed.
class OrdensComLinhas : public platform::report::ReportDataSource {
public:
    // Collects the order numbers found in the lines, then keeps the positions of the orders in
    // that set, in table order. With orders 10, 11, 12 and lines for 10, 12, 12, m_linhas becomes
    // {0, 2}. The positions are taken once, so both tables must be filled before this runs, and
    // the order table must not be refilled or sorted while the object is in use.
    OrdensComLinhas(const platform::db::Dataset& ordens, const platform::db::Dataset& itens) : m_ordens(ordens)
    {
        QSet<qlonglong> comLinhas;
        const int doItem = itens.fieldByName(QStringLiteral("oc")).index();
        for (int r = 0; r < itens.recordCount(); ++r)
            comLinhas.insert(itens.valueAt(r, doItem).toLongLong());
        const int daOrdem = ordens.fieldByName(QStringLiteral("oc")).index();
        for (int r = 0; r < ordens.recordCount(); ++r)
            if (comLinhas.contains(ordens.valueAt(r, daOrdem).toLongLong()))
                m_linhas.push_back(r);
    }
    [[nodiscard]] QStringList fieldNames() const override { return m_ordens.fieldNames(); }
    [[nodiscard]] QString displayLabel(int field) const override { return m_ordens.displayLabel(field); }
    [[nodiscard]] int rowCount() const override { return static_cast<int>(m_linhas.size()); }
    [[nodiscard]] QVariant value(int row, int field) const override
    {
        // Translates a report row into a table row: with positions {0, 2}, report row 1 reads
        // table row 2. A row out of range, negative ones included, makes at() throw.
        return m_ordens.value(m_linhas.at(static_cast<std::size_t>(row)), field);
    }

private:
    platform::report::DatasetDataSource m_ordens;
    // Table positions of the printed orders, ascending.
    std::vector<int> m_linhas;
};

} // namespace

JanelaRelatorioOC::JanelaRelatorioOC(ServicosPedidos servicos, shell::ui::CadastroContext ctx, const QString& classe,
                                     const QString& titulo, QWidget* parent)
    : BaseWindow(parent), m_s(std::move(servicos)), m_ctx(std::move(ctx))
{
    setObjectName(classe);
    setWindowTitle(titulo);
    // a dialog with the close box as its only border icon
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    btn3 = new QPushButton(QStringLiteral("Visualizar"), this);
    btn3->setObjectName(QStringLiteral("btn3"));
    btn4 = new QPushButton(QStringLiteral("Cancelar"), this);
    btn4->setObjectName(QStringLiteral("btn4"));
    // Only "Cancelar" is wired at this level; btn3 gets no click handler here.
    connect(btn4, &QPushButton::clicked, this, [this] { guarded(this, [this] { btn4Click(); }); });
    setCancelButton(btn4);
    setKeyPreview(true);
    setEnterAsTab(true);
}

void JanelaRelatorioOC::btn4Click()
{
    close();
}

// The data source and the combo are both children of the window, so Qt deletes them with it.
// `lista` is only pointed to and has to outlive the window.
platform::ui::DbLookupComboBox* JanelaRelatorioOC::combo(const char* nome, platform::db::Dataset& lista, const char* chave,
                                                        const char* mostrado, bool simples)
{
    auto* fonte = new platform::ui::DataSource(this);
    fonte->setDataset(&lista);
    auto* c = new platform::ui::DbLookupComboBox(this);
    c->setObjectName(QLatin1String(nome));
    c->setMinimumWidth(300);
    c->setListSource(fonte);
    c->setKeyField(QLatin1String(chave));
    c->setListField(QLatin1String(mostrado));
    if (simples)
        m_simples << c;
    return c;
}

QPushButton* JanelaRelatorioOC::botaoBusca(const char* nome)
{
    auto* b = new QPushButton(QStringLiteral("..."), this);
    b->setObjectName(QLatin1String(nome));
    b->setFixedWidth(28);
    // Without a focus policy the button stays out of the tab order, and a click leaves the focus
    // in the field where it was.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// True means only that the window was shown: the modal result is dropped, so the caller reads the
// choice from the window itself.
bool JanelaRelatorioOC::abreModal(const QString& classe)
{
    QDialog* w = m_ctx.janela ? m_ctx.janela(classe) : nullptr;
    if (!w) {
        m_ctx.dialogs.showMessage(QStringLiteral("Esta tela não está disponível nesta versão do sistema."));
        return false;
    }
    (void)shell::ui::mostraModal(*w);
    return true;
}

// Gives an empty string when the company query is closed or has no row, or when the column is
// missing or null, so callers need no checks of their own.
QString JanelaRelatorioOC::empresa(const char* campo) const
{
    const auto& q = m_ctx.dmgeral.qryEmpresa;
    if (!q.isActive() || q.isEmpty())
        return {};
    const auto* f = q.findField(QLatin1String(campo));
    return f && !f->isNull() ? f->asString().trimmed() : QString();
}

platform::report::Report JanelaRelatorioOC::modelo(const QString& nome)
{
    // The ":/" prefix is a Qt resource path. `nome` is appended unchanged, so it must be the full
    // name under that folder.
    return platform::report::Report::fromFile(QStringLiteral(":/relatorios/compras/") + nome);
}

void JanelaRelatorioOC::visualiza(const std::function<platform::report::Report()>& monta, const QString& titulo)
{
    // Held by pointer because the busy window is optional. Being a local created before monta()
    // runs, the scope covers the queries as well as the preview, and it is released on return or
    // when an exception passes through.
    std::unique_ptr<shell::ui::LoadingScope> ocupado;
    if (shell::ui::TfrmLoading* l = m_s.loading ? m_s.loading() : nullptr)
        ocupado = std::make_unique<shell::ui::LoadingScope>(*l);
    platform::report::Report r = monta();
    // Set after monta() has loaded the template, so it replaces whatever text the template holds
    // in Memo12.
    r.setText(QStringLiteral("Memo12"), titulo);
    r.setAutoWidth(QStringLiteral("Memo12"), true);
    // without an owner: this window is disabled while the preview is up
    if (m_s.previa)
        m_s.previa(r, nullptr);
}

bool JanelaRelatorioOC::onKeyDown(QKeyEvent& event)
{
    // Clears just the combo that has the focus, and only if it was created with `simples`. Delete
    // anywhere else returns false, like other keys.
    if (event.key() != Qt::Key_Delete)
        return false;
    for (auto* c : m_simples)
        if (focusWidget() == c) {
            c->setKeyValue(QVariant());
            return true;
        }
    return false;
}

JanelaOrdensOC::JanelaOrdensOC(ServicosPedidos servicos, shell::ui::CadastroContext ctx, const QString& classe,
                               const QString& titulo, QWidget* parent)
    : JanelaRelatorioOC(std::move(servicos), std::move(ctx), classe, titulo, parent)
{
    cdsOC.setName(QStringLiteral("cdsOC"));
    cdsItens.setName(QStringLiteral("cdsItens"));
    // Loops over the addresses of the two members, so each new box is stored in its own pointer.
    for (auto** e : {&MEDDataInicio, &MEDDataFim}) {
        *e = new platform::ui::Edit(this);
        (*e)->setEditMask(QStringLiteral("!99/99/0000;1;_"));
        (*e)->setFixedWidth(90);
    }
    MEDDataInicio->setObjectName(QStringLiteral("MEDDataInicio"));
    MEDDataFim->setObjectName(QStringLiteral("MEDDataFim"));
    // Has to read m_ctx, because `ctx` was already moved into the base class.
    dblkcbbFornecedor = combo("dblkcbbFornecedor", m_ctx.dmgeral.qryFornecedores, "codigo", "razao_social");
    btnFornecedor = botaoBusca("btnFornecedor");
    connect(btnFornecedor, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnFornecedorClick(); }); });
}

void JanelaOrdensOC::preparaOrdens()
{
    // The fields must exist before fieldByName() can set their formats, so the tables are prepared
    // first.
    preparaTabelasOC(cdsOC, cdsItens);
    cdsItens.fieldByName(QStringLiteral("qtde")).setDisplayFormat(empresa("MASCARA_QTD"));
    cdsItens.fieldByName(QStringLiteral("preco")).setDisplayFormat(empresa("mascara_valor_entrada"));
    auto& q = m_ctx.dmgeral.qryFornecedores;
    // The supplier query is shared with other windows, so its SQL is set anew here instead of
    // relying on what was last left in it.
    q.close();
    q.setSql(QStringLiteral("select * from fornecedores where ativo = 'SIM' order by razao_social"));
    q.open();
}

bool JanelaOrdensOC::fornecedorEscolhido() const
{
    // Both tests count: a selected supplier whose razao_social is blank is treated as not chosen.
    return dblkcbbFornecedor->currentIndex() >= 0 && !dblkcbbFornecedor->currentText().trimmed().isEmpty();
}

void JanelaOrdensOC::btnFornecedorClick()
{
    // A true result also proves that m_ctx.janela is set, so it is called below without a test.
    // That second call relies on getting the same window back, with its cursor still on the chosen
    // row.
    if (!abreModal(QStringLiteral("TfrmConsulta_fornecedor")))
        return;
    // the supplier under the look-up's cursor, however it was closed
    const auto codigo = registers::consultas::ui::fornecedorAtual(m_ctx.janela(QStringLiteral("TfrmConsulta_fornecedor")));
    // No usable code leaves the combo as it was.
    if (codigo && !codigo->isNull() && !codigo->toString().trimmed().isEmpty())
        dblkcbbFornecedor->setKeyValue(*codigo);
}

void JanelaOrdensOC::visualizaOrdens(SituacaoOC situacao, const std::optional<Periodo>& periodo, const QString& nomeModelo)
{
    const QVariant fornecedor = fornecedorEscolhido() ? dblkcbbFornecedor->keyValue() : QVariant();
    // The function captures by reference, which holds because visualiza() runs it before
    // returning. The title argument is worked out before the queries start, from the text in the
    // date boxes.
    visualiza(
        [&] {
            preencheOrdens(m_ctx.extra.qryConsultas, m_ctx.extra.qryConsultas2, situacao, periodo, fornecedor, cdsOC, cdsItens);
            // Created after preencheOrdens(), since the constructor reads the filled tables. The
            // report gets bare pointers, so both sources are members: locals would be gone when
            // the preview draws. The next run replaces them.
            m_frxDBOC = std::make_unique<OrdensComLinhas>(cdsOC, cdsItens);
            m_frxDBItens = std::make_unique<platform::report::DatasetDataSource>(cdsItens);
            platform::report::Report r = modelo(nomeModelo);
            r.setDataSource(QStringLiteral("frxDBOC"), m_frxDBOC.get());
            r.setDataSource(QStringLiteral("frxDBItens"), m_frxDBItens.get());
            return r;
        },
        tituloOC(situacao, periodo.has_value(), MEDDataInicio->value(), MEDDataFim->value()));
}

} // namespace kiv::purchasing::pedidos::ui
