/*
 * Turns the filters of a finance report window into a prepared report and shows it. A click on the
 * view button reaches visualizar, which asks the derived window for its data through monta, has
 * montaRelatorio bind that data to the layout, and passes the result to a preview. The protected
 * helpers build the filter widgets that derived windows place in the shared form. The look-up
 * combos among them are also kept in m_consultas, which is how the Delete key finds them. The
 * gathered data has to outlive the report, which is given plain pointers to the rows.
 */
#include "finance/relatorios/ui/JanelaRelatorioFinanceiro.h"

#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/report/MemoryDataSource.h"
#include "platform/report/Report.h"
#include "platform/report/TemplateLocator.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/JanelaRegistrada.h"
#include "shell/ui/TfrmLoading.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

namespace kiv::finance::relatorios::ui {

using namespace platform::ui;
using platform::report::Report;

namespace {

// Bars with their value above and their label below, on a white sheet.
QImage desenhaGrafico(const Grafico& g)
{
    QImage img(1600, 600, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f(QStringLiteral("DejaVu Sans"));
    // A size in pixels keeps the text in proportion to the fixed 1600 x 600 sheet, whatever the
    // resolution of the screen.
    f.setPixelSize(22);
    p.setFont(f);
    Decimal maior;
    for (const auto& v : g.valores)
        maior = std::max(maior, v);
    const int n = static_cast<int>(g.valores.size());
    // The bars use the 470 pixels between topo and base. The 50 above leave room for the value
    // over the tallest bar, the 80 below for the labels.
    const int topo = 50, base = 520, esquerda = 40, largura = img.width() - 2 * esquerda;
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(esquerda, base, esquerda + largura, base);
    for (int i = 0; i < n; ++i) {
        // Each bar gets an equal slot of the 1520 usable pixels. With no values the loop does not
        // run, so there is no division by zero.
        const int passo = largura / n;
        // Height is relative to the largest value: 250 against a largest of 500 gives 0.5, a bar
        // of 235 pixels. When the largest is zero the bars are flat, as the division would have no
        // valid divisor.
        const double parte = maior.isZero() ? 0.0 : Decimal::divide(g.valores[i], maior, 6).toString().toDouble();
        const int h = static_cast<int>((base - topo) * parte);
        // The bar takes two thirds of its slot with a sixth free on either side: four values give
        // slots of 380, bars 253 wide starting 63 in.
        const QRect barra(esquerda + i * passo + passo / 6, base - h, passo * 2 / 3, h);
        p.fillRect(barra, QColor(70, 130, 180));
        p.drawText(QRect(esquerda + i * passo, base - h - 32, passo, 30), Qt::AlignCenter, g.valores[i].format(u"#,##0.00"));
        // Long labels wrap within their slot. value(i) gives an empty text when there are fewer
        // labels than values.
        p.drawText(QRect(esquerda + i * passo, base + 6, passo, 60), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                   g.rotulos.value(i));
    }
    return img;
}

} // namespace

// Data, texts, visibility, pictures and links all go in before prepare, which builds the report
// from them; anything set later would miss that pass.
Report montaRelatorio(const DadosRelatorio& d, const QString& pastaPrograma)
{
    const platform::report::TemplateLocator locator(pastaPrograma);
    Report report = Report::fromFile(locator.chooseByName(QStringLiteral("financeiro"), d.modelo));
    // get() leaves the rows owned by d, so the caller must keep d alive for as long as the report
    // is used.
    for (const auto& c : d.conjuntos)
        report.setDataSource(c.alias, c.dados.get());
    // A customised layout may leave objects out; what it lacks is not written.
    for (auto it = d.textos.begin(); it != d.textos.end(); ++it)
        if (report.hasObject(it.key()))
            report.setText(it.key(), it.value());
    for (auto it = d.visiveis.begin(); it != d.visiveis.end(); ++it)
        if (report.hasObject(it.key()))
            report.setVisible(it.key(), it.value());
    // The chart is drawn only if the layout has a place for it.
    for (const auto& g : d.graficos)
        if (report.hasObject(g.objeto))
            report.setPicture(g.objeto, desenhaGrafico(g));
    for (const auto& l : d.ligacoes)
        if (report.hasObject(l.banda))
            report.setDetailLink(l.banda, l.mestre, l.detalhe);
    report.prepare();
    return report;
}

// Builds the frame only: the filter form stays empty for the derived constructor to fill through
// m_form, and the buttons sit below it. loading may be null, in which case no overlay is shown.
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
    // The derived monta is reached only on a click, once the whole object exists. guarded stands
    // between the slot and Qt because an exception must not escape into the event loop.
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { guarded(this, [this] { visualizar(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { close(); });
    setCancelButton(btnCancelar);
    setKeyPreview(true);
    setEnterAsTab(true);
}

// Works only on the combos made by consulta. With the focus elsewhere it returns false, so Delete
// keeps its usual meaning in the date fields.
bool JanelaRelatorioFinanceiro::onKeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_Delete)
        for (auto* c : m_consultas)
            if (c->hasFocus()) {
                // Index -1 is no selection at all, which also leaves currentData without a value.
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

// The array references fix the sizes at compile time. Filter i owns dates 2i and 2i + 1, while the
// object names count from one: the payment filter, i = 2, is chk3 with dtp5 and dtp6.
void JanelaRelatorioFinanceiro::filtrosData(QCheckBox* (&chk)[4], QDateEdit* (&dtp)[8])
{
    static const char* const rotulos[] = {"Filtrar por data de emissão", "Filtrar por data vencimento",
                                          "Filtrar por data pagamento", "Filtrar por data liquidação"};
    for (int i = 0; i < 4; ++i) {
        chk[i] = new QCheckBox(QString::fromUtf8(rotulos[i]), this);
        chk[i]->setObjectName(QStringLiteral("chk%1").arg(i + 1));
        // The temporary name lives until data returns, and data has copied it into the widget by
        // then.
        dtp[2 * i] = data(QStringLiteral("dtp%1").arg(2 * i + 1).toLatin1().constData());
        dtp[2 * i + 1] = data(QStringLiteral("dtp%1").arg(2 * i + 2).toLatin1().constData());
        auto* h = new QHBoxLayout;
        h->addWidget(dtp[2 * i]);
        h->addWidget(new QLabel(QStringLiteral("até"), this));
        h->addWidget(dtp[2 * i + 1]);
        m_form->addRow(chk[i], h);
    }
}

// Not entered in m_consultas, so Delete leaves a fixed list alone.
QComboBox* JanelaRelatorioFinanceiro::lista(const char* nome, const QStringList& itens)
{
    auto* c = new QComboBox(this);
    c->setObjectName(QLatin1String(nome));
    c->addItems(itens);
    return c;
}

// Comes back empty for the caller to fill. Items need their code as text in the item data if the
// combo goes through comCadastro, which searches by it.
QComboBox* JanelaRelatorioFinanceiro::consulta(const char* nome)
{
    auto* c = new QComboBox(this);
    c->setObjectName(QLatin1String(nome));
    c->setMinimumWidth(220);
    m_consultas << c;
    return c;
}

// Returns a holder with the combo and its button, to be placed in the form instead of the bare
// combo.
QWidget* JanelaRelatorioFinanceiro::comCadastro(QComboBox* combo, const char* botao, const QString& classe,
                                               platform::db::Dataset& lista, const QString& campo)
{
    auto* w = new QWidget(this);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    auto* b = new QPushButton(QStringLiteral("..."), w);
    b->setObjectName(QLatin1String(botao));
    b->setFixedWidth(28);
    l->addWidget(combo, 1);
    l->addWidget(b);
    // lista is captured by reference and read at click time, so the dataset must outlive this
    // window.
    connect(b, &QPushButton::clicked, this, [this, combo, classe, &lista, campo] {
        guarded(this, [&] {
            // Both an unset opener and one that returns null for the class end in the message.
            QDialog* cadastro = m_ctx.janela ? m_ctx.janela(classe) : nullptr;
            if (!cadastro) {
                m_ctx.dialogs.showMessage(QStringLiteral("Esta tela não está disponível nesta versão do sistema."));
                return;
            }
            (void)shell::ui::mostraModal(*cadastro);
            // The result of the dialog is ignored: however the register was closed, its current
            // row is taken. With no row or a blank code the combo keeps its choice.
            if (!lista.isActive() || lista.isEmpty())
                return;
            const QString codigo = lista.fieldByName(campo).asString().trimmed();
            if (codigo.isEmpty())
                return;
            // A code the combo was not loaded with, such as one just registered, is added with the
            // code as its label; otherwise findData would give -1 and clear the choice.
            if (combo->findData(codigo) < 0)
                combo->addItem(codigo, codigo);
            combo->setCurrentIndex(combo->findData(codigo));
        });
    });
    return w;
}

// Gives an empty text when there is no company row or the name is null.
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
    // d is declared before report, so it is destroyed after it and its rows stay valid during the
    // preview.
    const DadosRelatorio d = monta();
    Report report = montaRelatorio(d, m_pasta);
    // The overlay must go before the preview opens, or it would stay up for as long as the user
    // reads the report.
    aguarde.reset();
    if (mostra) {
        mostra(report);
        return;
    }
    // exec returns only when the preview closes, so the local report and its data can be used
    // throughout.
    platform::report::ReportPreview preview(report, this);
    preview.exec();
}

} // namespace kiv::finance::relatorios::ui
