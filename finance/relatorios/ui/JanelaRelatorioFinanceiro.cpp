#include "finance/relatorios/ui/JanelaRelatorioFinanceiro.h"

#include "platform/db/Connection.h"
#include "platform/report/MemoryDataSource.h"
#include "platform/report/Report.h"
#include "platform/report/TemplateLocator.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/ui/Controls.h"
#include "platform/ui/UnhandledError.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/TfrmLoading.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

namespace kiv::finance::relatorios::ui {

using namespace platform::ui;
using platform::report::Report;

Report montaRelatorio(const DadosRelatorio& d, const QString& pastaPrograma)
{
    const platform::report::TemplateLocator locator(pastaPrograma);
    Report report = Report::fromFile(locator.chooseByName(QStringLiteral("financeiro"), d.modelo));
    for (const auto& c : d.conjuntos)
        report.setDataSource(c.alias, c.dados.get());
    // A customised layout may leave objects out; what it lacks is not written.
    for (auto it = d.textos.begin(); it != d.textos.end(); ++it)
        if (report.hasObject(it.key()))
            report.setText(it.key(), it.value());
    for (auto it = d.visiveis.begin(); it != d.visiveis.end(); ++it)
        if (report.hasObject(it.key()))
            report.setVisible(it.key(), it.value());
    for (const auto& l : d.ligacoes)
        if (report.hasObject(l.banda))
            report.setDetailLink(l.banda, l.mestre, l.detalhe);
    report.prepare();
    return report;
}

JanelaRelatorioFinanceiro::JanelaRelatorioFinanceiro(shell::ui::CadastroContext ctx, QString pastaPrograma,
                                                     shell::ui::TfrmLoading* loading, const QString& objeto,
                                                     const QString& titulo, const QString& botao, QWidget* parent)
    : BaseWindow(parent), m_ctx(std::move(ctx)), m_pasta(std::move(pastaPrograma)), m_loading(loading)
{
    setObjectName(objeto);
    setWindowTitle(titulo);
    setFont(uiFont(QStringLiteral("Tahoma"), 12));
    auto* layout = new QVBoxLayout(this);
    m_form = new QFormLayout;
    layout->addLayout(m_form);
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    btnVisualizar = new QPushButton(botao, this);
    btnVisualizar->setObjectName(QStringLiteral("btn3"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btn4"));
    b->addWidget(btnVisualizar);
    b->addWidget(btnCancelar);
    layout->addLayout(b);
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { guarded(this, [this] { visualizar(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { close(); });
    setCancelButton(btnCancelar);
    setKeyPreview(true);
    setEnterAsTab(true);
}

bool JanelaRelatorioFinanceiro::onKeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_Delete)
        for (auto* c : m_consultas)
            if (c->hasFocus()) {
                c->setCurrentIndex(-1);
                return true;
            }
    return false;
}

QDateEdit* JanelaRelatorioFinanceiro::data(const char* nome)
{
    auto* d = new QDateEdit(this);
    d->setObjectName(QLatin1String(nome));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

QComboBox* JanelaRelatorioFinanceiro::lista(const char* nome, const QStringList& itens)
{
    auto* c = new QComboBox(this);
    c->setObjectName(QLatin1String(nome));
    c->addItems(itens);
    return c;
}

QComboBox* JanelaRelatorioFinanceiro::consulta(const char* nome)
{
    auto* c = new QComboBox(this);
    c->setObjectName(QLatin1String(nome));
    c->setMinimumWidth(220);
    m_consultas << c;
    return c;
}

QString JanelaRelatorioFinanceiro::fantasia()
{
    const auto r = m_ctx.dmgeral.UniConnection1.exec(QStringLiteral("select fantasia from empresa limit 1"), {},
                                                     platform::db::Repeat::IfSafe);
    return r.rows() && !r.isNull(0, 0) ? r.text(0, 0).trimmed() : QString();
}

void JanelaRelatorioFinanceiro::visualizar()
{
    // The overlay goes with the scope on every path, failures included.
    std::optional<shell::ui::LoadingScope> aguarde;
    if (m_loading)
        aguarde.emplace(*m_loading);
    const DadosRelatorio d = monta();
    Report report = montaRelatorio(d, m_pasta);
    aguarde.reset();
    if (mostra) {
        mostra(report);
        return;
    }
    platform::report::ReportPreview preview(report, this);
    preview.exec();
}

} // namespace kiv::finance::relatorios::ui
