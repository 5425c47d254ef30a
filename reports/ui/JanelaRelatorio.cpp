/*
 * Turns a Relatorio (rows, texts and the choice of layout) into a printable report, and runs the
 * filter window that report screens derive from. Showing the window checks the right and then
 * calls aoMostrar; the run button goes through visualizar, which gets the data from the subclass's
 * monta, builds the report and opens the preview. Look-up combos share two records: the list of
 * combos that Delete clears, and the statement each was filled from, which lets a list be read
 * again when a key is missing. Errors raised by the window's own buttons and by aoMostrar pass
 * through guarded.
 */
#include "reports/ui/JanelaRelatorio.h"

#include "platform/text/TypedDate.h"

#include "platform/db/Connection.h"
#include "platform/report/MemoryDataSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportTemplate.h"
#include "platform/report/TemplateLocator.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "shell/MenuPrincipal.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/JanelaRegistrada.h"
#include "shell/ui/TemPermissao.h"
#include "shell/ui/TfrmLoading.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

namespace kiv::reports::ui {

using namespace platform::ui;
using platform::report::Report;

// An XML layout held in memory wins, then the built-in one, then the customised file with the
// area's file behind it, and last the area's file by name. The report is given plain pointers to
// the datasets of `r`, so `r` has to outlive it.
Report montaRelatorio(const Relatorio& r, const QString& pastaPrograma)
{
    const auto& d = r.dados;
    // Called only when there is no XML, so a layout held in memory never looks for a file.
    const auto arquivo = [&] {
        const platform::report::TemplateLocator locator(pastaPrograma);
        if (!r.embutido.isEmpty())
            return r.embutido;
        if (r.personalizado.isEmpty())
            return locator.chooseByName(r.area, d.modelo);
        return locator.choose(QStringLiteral("relatorios/personalizados/") + r.personalizado + QStringLiteral(".fr3"),
                              QStringLiteral("relatorios/") + r.area + QLatin1Char('/') + d.modelo + QStringLiteral(".fr3"));
    };
    Report report = r.xml.isEmpty() ? Report::fromFile(arquivo()) : Report(platform::report::ReportTemplate::parse(r.xml, d.modelo));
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
    if (r.tituloLargo && report.hasObject(QStringLiteral("memo12")))
        report.setAutoWidth(QStringLiteral("memo12"), true);
    return report;
}

JanelaRelatorio::JanelaRelatorio(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading,
                                 const QString& objeto, const QString& titulo, QString codigo, QWidget* parent)
    : BaseWindow(parent), m_ctx(std::move(ctx)), m_pasta(std::move(pastaPrograma)), m_codigo(std::move(codigo)), m_loading(loading)
{
    // A caller may bring its own permission check; otherwise the one based on the data module's
    // query is used.
    if (!m_ctx.tem_permissao)
        m_ctx.tem_permissao = shell::ui::permissaoDe(m_ctx.dmgeral.qryPermissao);
    setObjectName(objeto);
    setWindowTitle(titulo);
    setFont(uiFont(QStringLiteral("Tahoma"), 12));
    auto* layout = new QVBoxLayout(this);
    m_form = new QFormLayout;
    layout->addLayout(m_form);
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    btnVisualizar = new QPushButton(QStringLiteral("Visualizar"), this);
    btnVisualizar->setObjectName(QStringLiteral("btnVisualizar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    b->addWidget(btnVisualizar);
    b->addWidget(btnCancelar);
    layout->addLayout(b);
    // A subclass that wants its own error message has to disconnect this first, or both handlers
    // run on one click.
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { guarded(this, [this] { visualizar(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { close(); });
    setCancelButton(btnCancelar);
    setKeyPreview(true);
    setEnterAsTab(true);
}

// An empty code means the window asks for no right. On refusal the message comes first, then the
// window is told to close, and the caller has to stop on false.
bool JanelaRelatorio::confereDireito()
{
    if (m_codigo.isEmpty())
        return true;
    if (m_ctx.tem_permissao && m_ctx.tem_permissao(m_codigo, QStringLiteral("ACESSO")))
        return true;
    m_ctx.dialogs.showMessage(QStringLiteral("Acesso negado para seu usuário!"));
    postClose();
    return false;
}

// With m_direitoAoRodar set, the check waits for visualizar. When the right is refused here,
// aoMostrar doesn't run, so no list is loaded for a window about to close.
void JanelaRelatorio::onShow()
{
    if (!m_direitoAoRodar && !confereDireito())
        return;
    guarded(this, [this] { aoMostrar(); });
}

// Only combos made by `consulta` are cleared; fixed lists keep their choice. Index -1 is what
// `chave` reports as -1, no key. Returning true marks the key as handled.
bool JanelaRelatorio::onKeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_Delete)
        for (auto* c : m_consultas)
            if (c->hasFocus()) {
                c->setCurrentIndex(-1);
                return true;
            }
    return false;
}

namespace {

// A date box typed as a masked one: entered by a click or by Tab it stands on the day, so the eight digits of a
// date typed after it fill day, month and year wherever the click fell.
class DataDigitada : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Events still come while the box is being destroyed, when it is no longer a date box.
        auto* d = qobject_cast<QDateEdit*>(o);
        if (!d)
            return QObject::eventFilter(o, e);
        if (e->type() == QEvent::KeyPress) {
            const QString t = static_cast<QKeyEvent*>(e)->text();
            // "15/12/2026": the box moved on by itself after the day's two digits, so the "/" typed next is the
            // one already passed, not a jump over the month.
            if (t == u"/" || t == u"." || t == u"-") {
                // With "15/12/2026", the "5" is noted in the day section and the box then moves to
                // the month. The "/" finds another section than the noted one and is swallowed.
                // Had the box stayed on the day, the "/" would go through to it.
                const bool passado = m_digito && d->currentSection() != m_secao;
                m_digito = false;
                return passado;
            }
            // The filter runs before the box handles the key, so this is the section the digit was
            // typed in, not the one the box moves to afterwards.
            m_digito = t.size() == 1 && t[0].isDigit();
            m_secao = d->currentSection();
            return false;
        }
        if (e->type() == QEvent::FocusIn) {
            const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
            // Focus set by code, such as setFocus() in aoMostrar, has another reason and leaves
            // the section as it is.
            if (r == Qt::MouseFocusReason || r == Qt::TabFocusReason || r == Qt::BacktabFocusReason) {
                // After the click has placed its cursor.
                QTimer::singleShot(0, d, [d] { d->setSelectedSection(QDateTimeEdit::DaySection); });
            }
        }
        return false;
    }

private:
    // Whether the last key was a digit, and below it the section it was typed in. A separator
    // clears the flag, so a second one in a row reaches the box.
    bool m_digito = false;
    QDateTimeEdit::Section m_secao = QDateTimeEdit::NoSection;
};

} // namespace

QDateEdit* JanelaRelatorio::data(const char* nome)
{
    auto* d = new QDateEdit(this);
    d->setObjectName(QLatin1String(nome));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    // The filter is a child of the box and goes away with it.
    d->installEventFilter(new DataDigitada(d));
    return d;
}

QComboBox* JanelaRelatorio::lista(const char* nome, const QStringList& itens)
{
    auto* c = new QComboBox(this);
    c->setObjectName(QLatin1String(nome));
    c->addItems(itens);
    return c;
}

QComboBox* JanelaRelatorio::consulta(const char* nome)
{
    auto* c = new QComboBox(this);
    c->setObjectName(QLatin1String(nome));
    c->setMinimumWidth(260);
    m_consultas << c;
    return c;
}

// The statement has to return a whole-number key in column 0 and the label in column 1. The
// selection is kept by key, not by position: a key still in the list is found at its new row, and
// one that has gone leaves nothing selected. On the first fill nothing is selected either, where
// the combo by itself would take the first row.
void JanelaRelatorio::carrega(QComboBox* combo, const QString& sql)
{
    m_listas.insert(combo, sql);
    const QVariant antes = combo->currentData();
    combo->clear();
    const auto r = m_ctx.dmgeral.UniConnection1.exec(sql, {}, platform::db::Repeat::IfSafe);
    for (int i = 0; i < r.rows(); ++i)
        combo->addItem(r.text(i, 1).trimmed(), r.text(i, 0).toInt());
    combo->setCurrentIndex(antes.isValid() ? combo->findData(antes) : -1);
}

// No window provider and no window for that class end the same way, in a message and nullptr.
QDialog* JanelaRelatorio::janela(const QString& classe)
{
    QDialog* w = m_ctx.janela ? m_ctx.janela(classe) : nullptr;
    if (!w)
        m_ctx.dialogs.showMessage(shell::kTelaIndisponivel.toString());
    return w;
}

QWidget* JanelaRelatorio::comBotao(QWidget* campo, const char* botao, const std::function<void()>& aoClicar)
{
    auto* b = new QPushButton(QStringLiteral("..."), this);
    b->setObjectName(QLatin1String(botao));
    b->setFixedWidth(32);
    connect(b, &QPushButton::clicked, this, [this, aoClicar] { guarded(this, aoClicar); });
    auto* lado = new QWidget(this);
    auto* h = new QHBoxLayout(lado);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(campo, 1);
    h->addWidget(b);
    return lado;
}

// The button does nothing while the combo is disabled. The combo changes only for a real key: an
// unexpected window (nullopt) and an empty list (null value) both leave the selection alone.
QWidget* JanelaRelatorio::comConsulta(QComboBox* combo, const char* botao, const QString& classe, LeChave leChave)
{
    return comBotao(combo, botao, [this, combo, classe, leChave = std::move(leChave)] {
        if (!combo->isEnabled())
            return;
        QDialog* w = janela(classe);
        if (!w)
            return;
        (void)shell::ui::mostraModal(*w);
        const std::optional<QVariant> k = leChave(w);
        if (k && k->isValid() && !k->isNull())
            poeChave(combo, *k);
    });
}

JanelaRelatorio::LeChave JanelaRelatorio::chaveCadastro(const char* campo)
{
    // Only the pointer to the field name is kept, so `campo` must outlive the function returned; a
    // string literal does.
    return [campo](QDialog* w) -> std::optional<QVariant> {
        platform::db::Dataset* d = w ? shell::ui::tabelaCadastro(*w) : nullptr;
        if (!d)
            return std::nullopt;
        if (!d->isActive() || d->isEmpty())
            return QVariant();
        return d->fieldByName(QLatin1String(campo)).value();
    };
}

// A record just added in the look-up window isn't in the combo yet: the first search gives -1, the
// list is read again and the second search finds it. If the statement leaves the record out, the
// earlier selection stays.
void JanelaRelatorio::poeChave(QComboBox* combo, const QVariant& chave)
{
    const int k = chave.toInt();
    if (combo->findData(k) < 0 && m_listas.contains(combo))
        carrega(combo, m_listas.value(combo));
    const int i = combo->findData(k);
    if (i >= 0)
        combo->setCurrentIndex(i);
}

void JanelaRelatorio::confereAoSair(QDateEdit* d, const QString& campo)
{
    m_datasConferidas.insert(d, campo);
    d->installEventFilter(this);
}

bool JanelaRelatorio::eventFilter(QObject* objeto, QEvent* evento)
{
    auto* d = qobject_cast<QDateEdit*>(objeto);
    if (d && evento->type() == QEvent::FocusOut && m_datasConferidas.contains(d)) {
        // The typed text is read, not date(), because a QDateEdit always holds some valid date.
        // The filter sees FocusOut before the box can correct its text, so 31/02/2026 is still
        // there to be reported.
        const auto* texto = d->findChild<QLineEdit*>();
        if (texto && !QDate::fromString(texto->text(), d->displayFormat()).isValid()) {
            m_ctx.dialogs.showMessage(platform::notADateText(m_datasConferidas.value(d), texto->text()));
            // Focus is still moving at this point, so it is taken back once the current event is
            // done.
            QTimer::singleShot(0, d, [d] { d->setFocus(); });
        }
    }
    return BaseWindow::eventFilter(objeto, evento);
}

int JanelaRelatorio::chave(const QComboBox* combo)
{
    return combo->currentIndex() < 0 ? -1 : combo->currentData().toInt();
}

// Empty when the table has no row or the name is null, so callers needn't check.
QString JanelaRelatorio::fantasia()
{
    const auto r = m_ctx.dmgeral.UniConnection1.exec(QStringLiteral("select fantasia from empresa limit 1"), {},
                                                     platform::db::Repeat::IfSafe);
    return r.rows() && !r.isNull(0, 0) ? r.text(0, 0).trimmed() : QString();
}

QString JanelaRelatorio::mascaraQtd()
{
    const auto r = m_ctx.dmgeral.UniConnection1.exec(QStringLiteral("select mascara_qtd from empresa limit 1"), {},
                                                     platform::db::Repeat::IfSafe);
    return r.rows() && !r.isNull(0, 0) ? r.text(0, 0).trimmed() : QString();
}

void JanelaRelatorio::visualizar()
{
    if (m_direitoAoRodar && !confereDireito())
        return;
    // The overlay goes with the scope on every path, failures included.
    std::optional<shell::ui::LoadingScope> aguarde;
    if (m_loading)
        aguarde.emplace(*m_loading);
    // Has to stay in scope until the preview closes, since the report points into its datasets.
    const Relatorio r = monta();
    Report report = montaRelatorio(r, m_pasta);
    report.prepare();
    // The preview below blocks until it is closed, so the overlay has to go before it opens.
    aguarde.reset();
    if (mostra) {
        mostra(report);
        return;
    }
    platform::report::ReportPreview preview(report, this);
    preview.exec();
}

} // namespace kiv::reports::ui
