/*
 * Builds the two warranty-order report windows, pending and received, and prints from them. A
 * shared base window lays out the period, supplier and report-type controls and loads an analytic
 * and a summary template; the derived windows supply the situation, the captions and the names of
 * the date boxes. Showing a window reopens the supplier list and presets the period. The view
 * button then checks the filter, reads the rows, puts the company's number formats on the chosen
 * template, fills the header and hands the prepared report to the preview service. The helpers in
 * og keep no state of their own and work on what they are given.
 */
#include "purchasing/pedidos/ui/RelatoriosOG.h"

#include "platform/text/TypedDate.h"

#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"
#include "shell/Tdmgeral.h"
#include "shell/rotinas/uFuncoes.h"
#include "shell/ui/TfrmLoading.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::purchasing::pedidos::ui {

using platform::report::Report;
using platform::report::ReportTemplate;
using platform::ui::Edit;

namespace og {

ReportTemplate modelo(const QString& nome) { return ReportTemplate::load(QStringLiteral(":/relatorios/compras/%1.fr3").arg(nome)); }

// The format is written into the template, not into a report, so btn3Click calls this before it
// makes the Report. When the mask yields no pattern, the objects keep the format they had, be it
// the template's own or one set by an earlier print. A name that the template lacks is skipped.
void aplicaMascara(ReportTemplate& t, const QString& mascara, std::initializer_list<const char*> objetos)
{
    const QString padrao = padraoDoFormato(formatoRelatorio(mascara));
    if (padrao.isEmpty())
        return;
    for (const char* nome : objetos)
        if (auto* o = t.findObject(QString::fromLatin1(nome)))
            o->format = padrao;
}

Edit* caixaData(QWidget* pai, const char* nome)
{
    auto* e = new Edit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    // The slashes stay part of the text, so an untouched box is not an empty string; dataVazia is
    // what recognises it.
    e->setEditMask(QStringLiteral("!99/99/0000;1;_"));
    e->setMaximumWidth(100);
    return e;
}

bool dataInvalida(const Edit* caixa)
{
    const QString t = caixa->text();
    // The text has to be a real calendar day: 29/02/2024 passes, while 31/02/2024 gives an invalid
    // QDate and is reported.
    return !dataVazia(t) && !QDate::fromString(t.trimmed(), QStringLiteral("dd/MM/yyyy")).isValid();
}

// Runs when the focus leaves the box, whether or not the period filter is ticked. The typed text
// is left in place so that it can be corrected.
void confereData(Edit* caixa, const QString& campo, platform::ui::DialogService& dialogs)
{
    if (dataInvalida(caixa)) {
        shell::exibe_alerta(dialogs, QStringLiteral("Alerta"), platform::notADateText(campo, caixa->text()), false);
        caixa->setFocus();
    }
}

// Reads the row on which the shared company query stands and does not open it. A closed or empty
// query gives blank fields, and so does a column the query lacks, so callers need no check of
// their own.
Empresa empresa(shell::Tdmgeral& dm)
{
    Empresa e;
    const auto& q = dm.qryEmpresa;
    if (!q.isActive() || q.isEmpty())
        return e;
    const auto campo = [&q](const char* nome) {
        const auto* f = q.findField(QString::fromLatin1(nome));
        return f ? f->asString() : QString();
    };
    e.fantasia = campo("fantasia");
    e.mascaraQtd = campo("MASCARA_QTD");
    e.mascaraValor = campo("mascara_valor_entrada");
    return e;
}

// The name of the period memo is a parameter because the templates differ: btn3Click passes Memo37
// for the pending analytic report and Memo7 for the other three.
void cabecalho(Report& r, const QString& fantasia, const QString& titulo, const QString& memoPeriodo, const std::optional<QString>& periodo)
{
    r.setText(QStringLiteral("Memo5"), fantasia);
    r.setText(QStringLiteral("Memo12"), titulo);
    r.setAutoWidth(QStringLiteral("Memo12"), true);
    r.setVisible(memoPeriodo, periodo.has_value());
    if (periodo)
        r.setText(memoPeriodo, *periodo);
}

} // namespace og

namespace {

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

// The calendar dialog's date into the box; a cancelled dialog leaves the box as it was.
void calendario(platform::ui::DialogService& dialogs, Edit* caixa)
{
    const QDate d = shell::seleciona_data(dialogs);
    if (d.isValid())
        caixa->setText(d.toString(QStringLiteral("dd/MM/yyyy")));
}

// Delete is the way back to "no supplier": the key becomes invalid, and btn3Click turns an invalid
// key into supplier 0.
void limpaComDelete(platform::ui::DbLookupComboBox* c)
{
    platform::ui::onKeyDown(c, [c](QKeyEvent& e) {
        if (e.key() != Qt::Key_Delete)
            return false;
        c->setKeyValue(QVariant());
        return true;
    });
}

// The literals hold accented UTF-8 text, so the caller has to convert them with fromUtf8;
// fromLatin1, as used for the object names, would garble the accents.
const char* titulo(SituacaoOG s, bool resumo)
{
    if (s == SituacaoOG::Pendentes)
        return resumo ? "RELAÇÃO DE ORDENS DE GARANTIA PENDENTES - RESUMO" : "RELAÇÃO O.GARANTIA PENDENTE DE RECEBIMENTO - ANALÍTICO";
    return resumo ? "RELAÇÃO DE ORDENS DE GARANTIAS RECEBIDAS - RESUMO" : "RELAÇÃO DE ORDEM DE GARANTIAS RECEBIDAS - ANALÍTICO";
}

} // namespace

// servicos and contexto are moved into m_s and m_ctx, so the body must use the members and not the
// parameters.
JanelaOrdensOG::JanelaOrdensOG(ServicosPedidos servicos, shell::ui::CadastroContext contexto, SituacaoOG situacao, const char* classe,
                               const QString& tituloJanela, const char* nomeInicio, const char* nomeFim, QWidget* parent)
    : BaseWindow(parent), m_s(std::move(servicos)), m_ctx(std::move(contexto)), m_situacao(situacao)
{
    const bool pendentes = situacao == SituacaoOG::Pendentes;
    // Both templates are loaded up front and kept as members, so the user can switch the type
    // between prints, and formats set for one print are still there for the next.
    m_frxReport1 = og::modelo(pendentes ? QStringLiteral("og_pendentes_analitico") : QStringLiteral("og_recebidas_analitico"));
    m_frxReport2 = og::modelo(pendentes ? QStringLiteral("og_pendentes_resumo") : QStringLiteral("og_recebidas_resumo"));
    setObjectName(QString::fromLatin1(classe));
    setWindowTitle(tituloJanela);
    // Naming the hints one by one leaves a title and a close button and drops the others, such as
    // minimise and maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setEnterAsTab(true);

    auto* l = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    chk1 = new QCheckBox(QStringLiteral("Filtrar por data"), this);
    chk1->setObjectName(QStringLiteral("chk1"));
    m_inicio = og::caixaData(this, nomeInicio);
    m_fim = og::caixaData(this, nomeFim);
    btn9 = botao(this, "btn9", QStringLiteral("..."));
    SpeedButton1 = botao(this, "SpeedButton1", QStringLiteral("..."));
    auto* periodo = new QHBoxLayout;
    periodo->addWidget(m_inicio);
    periodo->addWidget(btn9);
    periodo->addWidget(new QLabel(QStringLiteral("até"), this));
    periodo->addWidget(m_fim);
    periodo->addWidget(SpeedButton1);
    periodo->addStretch(1);
    g->addWidget(chk1, 0, 0, 1, 2);
    g->addLayout(periodo, 1, 0, 1, 2);

    dblkcbbCODIGO_FORNECEDOR = new platform::ui::DbLookupComboBox(this);
    dblkcbbCODIGO_FORNECEDOR->setObjectName(QStringLiteral("dblkcbbCODIGO_FORNECEDOR"));
    auto* fornecedores = new platform::ui::DataSource(this);
    // The list reads the data module's shared supplier query, which has to outlive this window.
    // Its rows arrive when FormShow reopens it and reloads the combo.
    fornecedores->setDataset(&m_ctx.dmgeral.qryFornecedores);
    dblkcbbCODIGO_FORNECEDOR->setListSource(fornecedores);
    dblkcbbCODIGO_FORNECEDOR->setKeyField(QStringLiteral("CODIGO"));
    dblkcbbCODIGO_FORNECEDOR->setListField(QStringLiteral("RAZAO_SOCIAL"));
    dblkcbbCODIGO_FORNECEDOR->setMinimumWidth(280);
    limpaComDelete(dblkcbbCODIGO_FORNECEDOR);
    btnClientes = botao(this, "btnClientes", QStringLiteral("..."));
    auto* fornecedor = new QHBoxLayout;
    fornecedor->addWidget(dblkcbbCODIGO_FORNECEDOR, 1);
    fornecedor->addWidget(btnClientes);
    g->addWidget(new QLabel(QStringLiteral("Fornecedor"), this), 2, 0);
    g->addLayout(fornecedor, 2, 1);

    cbb1 = new QComboBox(this);
    cbb1->setObjectName(QStringLiteral("cbb1"));
    cbb1->addItems({QStringLiteral("ANALITICO"), QStringLiteral("RESUMO")});
    g->addWidget(new QLabel(QStringLiteral("Tipo"), this), 3, 0);
    g->addWidget(cbb1, 3, 1);
    l->addLayout(g);

    auto* b = new QHBoxLayout;
    btn3 = botao(this, "btn3", QStringLiteral("Visualizar"));
    btn4 = botao(this, "btn4", QStringLiteral("Cancelar"));
    b->addStretch(1);
    b->addWidget(btn3);
    b->addWidget(btn4);
    l->addLayout(b);
    setCancelButton(btn4);

    // Qt does not support exceptions leaving a slot, so the handlers that reach services or the
    // database go through guarded; btn4Click just closes the window.
    connect(btn3, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [this] { btn3Click(); }); });
    connect(btn4, &QPushButton::clicked, this, [this] { btn4Click(); });
    connect(btn9, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [this] { btn9Click(); }); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [this] { SpeedButton1Click(); }); });
    connect(btnClientes, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [this] { btnClientesClick(); }); });
}

// Runs at each show through onShow, so a period typed earlier is replaced. On 17/05/2024 the boxes
// get 01/05/2024 and 17/05/2024. The query belongs to the data module, and its new SQL stays in
// place for whoever uses it next.
void JanelaOrdensOG::FormShow()
{
    auto& q = m_ctx.dmgeral.qryFornecedores;
    q.close();
    q.setSql(QStringLiteral("select * from fornecedores where ativo = 'SIM' order by razao_social"));
    q.open();
    dblkcbbCODIGO_FORNECEDOR->reload();
    const QDate hoje = QDate::currentDate();
    m_inicio->setText(QDate(hoje.year(), hoje.month(), 1).toString(QStringLiteral("dd/MM/yyyy")));
    m_fim->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    m_inicio->setFocus();
}

void JanelaOrdensOG::btn4Click() { close(); }
void JanelaOrdensOG::btn9Click() { calendario(*m_s.dialogs, m_inicio); }
void JanelaOrdensOG::SpeedButton1Click() { calendario(*m_s.dialogs, m_fim); }

void JanelaOrdensOG::btnClientesClick()
{
    if (!m_s.escolhe)
        return;
    // the supplier under the look-up's cursor, however it was closed
    const Escolhido e = m_s.escolhe(QStringLiteral("TfrmConsulta_fornecedor"), this);
    // An invalid or blank key leaves the present choice standing.
    if (e.chave.isValid() && !e.chave.toString().trimmed().isEmpty())
        dblkcbbCODIGO_FORNECEDOR->setKeyValue(e.chave);
}

// Refusals come first and return before the busy window appears or a row is read. After that the
// steps depend on each other: rows, formats, Report, data sources, header, prepare, preview.
void JanelaOrdensOG::btn3Click()
{
    const bool pendentes = m_situacao == SituacaoOG::Pendentes;
    auto& dialogs = *m_s.dialogs;
    // The pending report insists on a supplier. The received one goes on without, as supplier 0.
    if (pendentes && (dblkcbbCODIGO_FORNECEDOR->currentIndex() < 0 || dblkcbbCODIGO_FORNECEDOR->currentText().isEmpty())) {
        shell::exibe_alerta(dialogs, QStringLiteral("Alerta"), QStringLiteral("Um fornecedor precisa estar selecionado"), false);
        return;
    }
    FiltroOG filtro;
    const QVariant chave = dblkcbbCODIGO_FORNECEDOR->keyValue();
    filtro.fornecedor = chave.isValid() ? chave.toInt() : 0;
    if (chk1->isChecked()) {
        // typed dates are checked before anything is read
        Periodo p;
        // lePeriodo returns a text when it refuses the dates. The period enters the filter after
        // it accepts them, and with the box unticked filtro.periodo stays unset.
        if (const auto erro = lePeriodo(m_inicio->text(), m_fim->text(), p)) {
            shell::exibe_alerta(dialogs, QStringLiteral("Alerta"), *erro, false);
            return;
        }
        filtro.periodo = p;
    }
    // Index 1 is "RESUMO" by the order of addItems in the constructor, so the two must change
    // together.
    const bool resumo = cbb1->currentIndex() == 1;
    // The scope lives until the method ends, also when an exception leaves it, and so spans the
    // preview call. Without a loading service, or when it returns null, no busy window is shown.
    std::optional<shell::ui::LoadingScope> aguarde;
    if (auto* l = m_s.loading ? m_s.loading() : nullptr)
        aguarde.emplace(*l);
    auto& conexao = *m_s.conexao;
    const og::Empresa emp = og::empresa(m_ctx.dmgeral);
    // The row sources are declared before the report because it receives bare pointers to them.
    // Locals are destroyed in reverse order, so the report goes first and the rows after it.
    std::unique_ptr<platform::report::MemoryDataSource> garantias;
    std::unique_ptr<platform::report::MemoryDataSource> itens;
    std::optional<Report> r;
    if (!resumo) {
        garantias = ordensOG(conexao, m_situacao, filtro);
        itens = itensOG(conexao, m_situacao, filtro);
        og::aplicaMascara(m_frxReport1, emp.mascaraQtd, {"Memo33", "SysMemo6", "SysMemo7"});
        og::aplicaMascara(m_frxReport1, emp.mascaraValor, {"Memo34", "SysMemo4", "SysMemo5"});
        r.emplace(m_frxReport1);
        r->setDataSource(QStringLiteral("frxDBGarantias"), garantias.get());
        r->setDataSource(QStringLiteral("frxDBItens"), itens.get());
    } else {
        garantias = resumoOG(conexao, m_situacao, filtro);
        og::aplicaMascara(m_frxReport2, emp.mascaraValor, {"Memo3", "SysMemo4"});
        r.emplace(m_frxReport2);
        r->setDataSource(QStringLiteral("frxDBGarantias_Resumo"), garantias.get());
        // odd lines light grey, even lines white
        r->onBeforePrint(QStringLiteral("Shape1"), [](platform::report::PrintedObject& o) {
            // The shape's text is a flag and not something to print: "1" shows the shape, other
            // text hides it, and clearing it keeps the flag off the paper.
            o.visible = o.text.trimmed() == QLatin1String("1");
            o.text.clear();
        });
    }
    // The pending analytic report differs in two ways, the memo's name and the accent in the line:
    // "PERÍODO DE 01/05/2024 À 17/05/2024" there, a plain "A" in the others.
    const bool separadorCrase = pendentes && !resumo;
    const QString memoPeriodo = separadorCrase ? QStringLiteral("Memo37") : QStringLiteral("Memo7");
    std::optional<QString> periodo;
    if (chk1->isChecked())
        periodo = QStringLiteral("PERÍODO DE ") + m_inicio->text() + (separadorCrase ? QStringLiteral(" À ") : QStringLiteral(" A "))
            + m_fim->text();
    og::cabecalho(*r, emp.fantasia, QString::fromUtf8(titulo(m_situacao, resumo)), memoPeriodo, periodo);
    // The report has to be prepared before it is previewed. It and its rows are locals, so previa
    // must be done with them when it returns.
    r->prepare();
    if (m_s.previa)
        m_s.previa(*r, this);
}

TfrmRel_OG_Pendentes::TfrmRel_OG_Pendentes(ServicosPedidos servicos, shell::ui::CadastroContext contexto, QWidget* parent)
    : JanelaOrdensOG(std::move(servicos), std::move(contexto), SituacaoOG::Pendentes, "TfrmRel_OG_Pendentes",
                     QStringLiteral("Relatório de OG's Pendentes"), "MEDDataInicio", "MEDDataFim", parent)
{
    // These are second names for the boxes the base constructor has already made, not new widgets.
    // The exit checks are attached here because this window alone has them.
    MEDDataInicio = m_inicio;
    MEDDataFim = m_fim;
    platform::ui::onExit(MEDDataInicio, [this] { MEDDataInicioExit(); });
    platform::ui::onExit(MEDDataFim, [this] { MEDDataFimExit(); });
}

void TfrmRel_OG_Pendentes::MEDDataInicioExit()
{
    og::confereData(MEDDataInicio, QStringLiteral("Data Inicial"), *m_s.dialogs);
}

void TfrmRel_OG_Pendentes::MEDDataFimExit()
{
    og::confereData(MEDDataFim, QStringLiteral("Data Final"), *m_s.dialogs);
}

TfrmRel_OG_Recebidas::TfrmRel_OG_Recebidas(ServicosPedidos servicos, shell::ui::CadastroContext contexto, QWidget* parent)
    : JanelaOrdensOG(std::move(servicos), std::move(contexto), SituacaoOG::Recebidas, "TfrmRel_OG_Recebidas",
                     QStringLiteral("Relatórios OG's Recebidas"), "dtp1", "dtp2", parent)
{
    // Second names for the base's boxes; in this window the dates are checked when the view button
    // calls lePeriodo.
    dtp1 = m_inicio;
    dtp2 = m_fim;
}

} // namespace kiv::purchasing::pedidos::ui
