/*
 * Builds the common frame of the look-up windows and wires its keys, clicks, filtering and access
 * check. A derived window calls criaPesquisa, criaGrade, botao and fimBarra in the order the parts
 * should appear, since each adds to the bottom of one vertical layout. The wiring helpers use the
 * widgets those calls create, so they come afterwards. Opening a register goes through
 * abreCadastro, which hands over the record key in the global codigo_localizar before showing the
 * window.
 */
#include "registers/consultas/ui/JanelaConsulta.h"

#include "platform/ui/BaseWindow.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "platform/ui/TypedWindow.h"
#include "platform/ui/UiError.h"
#include "platform/ui/UnhandledError.h"
#include "registers/consultas/PesquisaLocal.h"
#include "shell/Globals.h"
#include "shell/ui/EstiloJanelas.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/JanelaRegistrada.h"
#include "shell/ui/TfrmConsulta_Municipio_Ibge.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::registers::consultas::ui {

using namespace platform::ui;

bool ehEnter(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

JanelaConsulta::JanelaConsulta(shell::ui::CadastroContext context, const QString& objeto, const QString& titulo,
                               QWidget* parent)
    : BaseWindow(parent), m_context(std::move(context))
{
    setObjectName(objeto);
    setWindowTitle(titulo);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(900, 560);
    setFont(uiFont(QStringLiteral("Tahoma"), 13));
    setStyleSheet(shell::ui::estiloConsulta());
    setKeyPreview(true);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(10, 6, 10, 10);
    m_layout->setSpacing(8);
}

void JanelaConsulta::criaPesquisa(const QStringList& campos, const QString& rotulo)
{
    // Added without a stretch factor, the box keeps its own height, and the grid, added with
    // stretch 1, takes the rest.
    grpPesquisa = new QGroupBox(QStringLiteral("Pesquisa"), this);
    grpPesquisa->setObjectName(QStringLiteral("grpPesquisa"));
    auto* linha = new QHBoxLayout(grpPesquisa);
    // With an empty list cbbCampo stays null, so such a window must not call filtraPeloCampo,
    // which dereferences it.
    if (!campos.isEmpty()) {
        auto* lbl = new QLabel(QStringLiteral("Campo"), grpPesquisa);
        cbbCampo = new QComboBox(grpPesquisa);
        cbbCampo->setObjectName(QStringLiteral("cbbCampo"));
        cbbCampo->addItems(campos);
        cbbCampo->setCurrentIndex(0);
        cbbCampo->setMinimumWidth(150);
        linha->addWidget(lbl);
        linha->addWidget(cbbCampo);
        linha->addSpacing(12);
    }
    linha->addWidget(new QLabel(rotulo, grpPesquisa));
    edtPesquisa = new Edit(grpPesquisa);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    edtPesquisa->setCharCase(CharCase::Upper);
    linha->addWidget(edtPesquisa, 1);
    m_layout->addWidget(grpPesquisa);
}

void JanelaConsulta::criaGrade(platform::db::Dataset* dataset)
{
    dsConsulta = new DataSource(this);
    dsConsulta->setObjectName(QStringLiteral("dsConsulta"));
    // The dataset is only referenced here; it must outlive the window's use of the grid.
    dsConsulta->setDataset(dataset);
    dbgrd1 = new DbGrid(this);
    dbgrd1->setObjectName(QStringLiteral("dbgrd1"));
    dbgrd1->setDataSource(dsConsulta);
    dbgrd1->setAlternatingRowColors(true);
    dbgrd1->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgrd1->horizontalHeader()->setStretchLastSection(true);
    m_layout->addWidget(dbgrd1, 1);
}

QPushButton* JanelaConsulta::botao(const char* nome, const QString& texto, bool principal)
{
    // The bar is created on first use, so a window may build m_barra itself beforehand, for
    // instance with a leading stretch to push the buttons right.
    if (!m_barra) {
        m_barra = new QHBoxLayout;
        m_barra->setSpacing(8);
    }
    auto* b = new QPushButton(texto, this);
    b->setObjectName(QString::fromLatin1(nome));
    // In a QDialog push buttons are auto-default, and Enter would press one; here Enter is needed
    // for moving to the grid and for picking a row.
    b->setAutoDefault(false);
    // A mouse click leaves the focus where it was, so clicking a button does not by itself run the
    // exit handler of the field being edited.
    b->setFocusPolicy(Qt::TabFocus);
    if (principal)
        b->setProperty("principal", true);
    m_barra->addWidget(b);
    return b;
}

void JanelaConsulta::fimBarra()
{
    // Until this call the bar has no parent layout; adding it passes ownership to m_layout.
    // Nothing happens when no button was made.
    if (m_barra)
        m_layout->addLayout(m_barra);
}

void JanelaConsulta::aoClicar(QPushButton* botao, std::function<void()> acao)
{
    // With this as the context object, Qt drops the connection when the window is destroyed, so
    // the captured pointer cannot dangle.
    connect(botao, &QPushButton::clicked, this, [this, acao = std::move(acao)] { guarded(this, acao); });
}

void JanelaConsulta::aoMudarPesquisa(std::function<void()> acao)
{
    connect(edtPesquisa, &QLineEdit::textChanged, this, [this, acao = std::move(acao)] { guarded(this, acao); });
}

void JanelaConsulta::enterNaPesquisaVaiAGrade()
{
    // Needs the search box now and the grid by the time a key arrives. True is returned for Enter
    // alone, so other keys stay with the edit.
    platform::ui::onKeyDown(edtPesquisa, [this](QKeyEvent& e) {
        if (!ehEnter(e))
            return false;
        dbgrd1->setFocus();
        return true;
    });
}

void JanelaConsulta::aoEnterNaGrade(std::function<void()> acao)
{
    // The handler is a single slot: a second call replaces the earlier action instead of adding to
    // it.
    dbgrd1->onKeyDown = [acao = std::move(acao)](QKeyEvent& e) {
        if (!ehEnter(e))
            return false;
        acao();
        return true;
    };
}

bool JanelaConsulta::cancelaComEsc(const QKeyEvent& event)
{
    if (event.key() != Qt::Key_Escape)
        return false;
    setModalResult(ModalResult::Cancel);
    return true;
}

void JanelaConsulta::filtraPeloCampo(platform::db::Dataset& dataset)
{
    // The text shown in the combo is itself the column name handed to the filter, so the items
    // given to criaPesquisa must be real column names.
    if (dataset.isActive())
        filtraLocal(dataset, {{{cbbCampo->currentText()}}}, edtPesquisa->text());
}

// Cuts the configured rows at the first unknown column, applies what is left, then throws. With
// rows A, B, X, C and no column X, i is 2, resize(2) keeps A and B, both are applied, and the
// error names X.
void JanelaConsulta::aplicaTelasAteErro(const QString& tabela, const shell::ui::TelaPassos& passos)
{
    platform::db::Dataset& dataset = *dsConsulta->dataset();
    QList<shell::ui::TelaColuna> linhas = shell::ui::leTelas(m_context.dmgeral.qryTelas, tabela);
    QString ausente;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        if (!dataset.findField(linhas[i].campo)) {
            // Copied before the resize, which destroys the row holding the name.
            ausente = linhas[i].campo;
            linhas.resize(i);
            break;
        }
    }
    shell::ui::aplicaTelas(*dbgrd1, dataset, linhas, passos);
    if (!ausente.isNull())
        throw UiError(QStringLiteral("%1: Field '%2' not found").arg(dataset.name(), ausente));
}

bool JanelaConsulta::confereAcesso(const QString& codigo)
{
    // A permission function supplied in the context takes precedence; the query on qryPermissao is
    // used only when there is none.
    const auto& tem = m_context.tem_permissao;
    const bool ok = tem ? tem(codigo, QStringLiteral("ACESSO"))
                        : shell::ui::tem_permissao(m_context.dmgeral.qryPermissao, codigo, QStringLiteral("ACESSO"));
    if (ok)
        return true;
    dialogs().showMessage(QString::fromUtf8(kAcessoNegado));
    // The close is posted rather than done here, because the check runs while the window is being
    // shown. The caller must stop on false, as the window still exists at that point.
    postClose();
    return false;
}

bool JanelaConsulta::abreCadastro(const QString& classe, const QString& chave)
{
    QDialog* janela = m_context.janela ? m_context.janela(classe) : nullptr;
    if (!janela) {
        dialogs().showMessage(QString::fromUtf8(kJanelaIndisponivel));
        return false;
    }
    // Set before the modal run so that the register can read it while opening, and after the
    // window check so that a failed call leaves the global untouched. An empty key is stored too,
    // replacing any earlier one.
    shell::globals().codigo_localizar = chave;
    (void)shell::ui::mostraModal(*janela);
    return true;
}

bool JanelaConsulta::abreCadastroDaLinha(const QString& classe, const platform::db::Dataset& consulta)
{
    // Relies on the select listing its key first: reordering the columns would send the wrong
    // value. Without a row the register still opens, with an empty key.
    const QString chave = consulta.isActive() && !consulta.isEmpty() ? consulta.field(0).asString() : QString();
    return abreCadastro(classe, chave);
}

void JanelaConsulta::localizaCadastrado(platform::db::Dataset& consulta, const platform::db::Dataset& cadastro,
                                        const QString& campo)
{
    // Does nothing unless there is a record to copy the key from and an open query to move. The
    // outcome of locate is ignored, so a record absent from the query raises no error here.
    if (cadastro.isActive() && !cadastro.isEmpty() && consulta.isActive())
        consulta.locate(campo, cadastro.fieldByName(campo).value());
}

std::function<bool(int, const QString&)> consultaMunicipio(const shell::ui::CadastroContext& context)
{
    if (!context.janela)
        return {};
    // Captures a copy of the function, not the context, so the result may outlive the context. The
    // window is requested anew on each call, and a null or different window counts as not found.
    return [janela = context.janela](int id_uf_ibge, const QString& municipio) {
        auto* w = platform::ui::windowAs<shell::ui::TfrmConsulta_Municipio_Ibge>(janela(QStringLiteral("TfrmConsulta_Municipio_Ibge")));
        return w && w->consulta(id_uf_ibge, municipio);
    };
}

} // namespace kiv::registers::consultas::ui
