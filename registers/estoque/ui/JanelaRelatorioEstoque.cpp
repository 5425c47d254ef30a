/*
 * Turns the filters chosen in a stock report window into a previewed report, leaving the rows and
 * the layout name to the derived window. A derived window adds its fields to the shared form, with
 * grupo() for the group lists, and then calls carregaGrupos() to fill them. A click on btn3 reads
 * the company data, calls monta(), joins the rows with the layout found under the program folder
 * and shows the result. The m_grupos array ties these steps together: a level that was never
 * created stays null and counts as not chosen.
 */
#include "registers/estoque/ui/JanelaRelatorioEstoque.h"

#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/ui/Controls.h"
#include "platform/ui/UnhandledError.h"
#include "registers/estoque/ui/RelatorioEstoqueUi.h"
#include "registers/estoque/ui/UiEstoque.h"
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

namespace kiv::registers::estoque::ui {

using namespace platform::ui;

JanelaRelatorioEstoque::JanelaRelatorioEstoque(shell::ui::CadastroContext contexto, QString pastaPrograma,
                                               shell::ui::TfrmLoading* loading, const QString& objeto,
                                               const QString& titulo, QWidget* parent)
    : BaseWindow(parent), m_ctx(std::move(contexto)), m_pasta(std::move(pastaPrograma)), m_loading(loading)
{
    setObjectName(objeto);
    setWindowTitle(titulo);
    setFont(uiFont(QStringLiteral("Tahoma"), 12));
    auto* layout = new QVBoxLayout(this);
    // The form is left empty for the derived window; it sits above the buttons whatever is added
    // later.
    m_form = new QFormLayout;
    layout->addLayout(m_form);
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    btn3 = botao(this, "btn3", QStringLiteral("Visualizar"));
    btn4 = botao(this, "btn4", QStringLiteral("Cancelar"));
    b->addWidget(btn3);
    b->addWidget(btn4);
    layout->addLayout(b);
    // Building the report can throw, for instance when no layout file is found, so the click runs
    // inside guarded.
    connect(btn3, &QPushButton::clicked, this, [this] { guarded(this, [this] { btn3Click(); }); });
    connect(btn4, &QPushButton::clicked, this, [this] { close(); });
    setKeyPreview(true);
}

bool JanelaRelatorioEstoque::onKeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_Escape) {
        close();
        return true;
    }
    // Delete clears the group list that has the focus. With the focus elsewhere the key is
    // reported as unhandled, so it keeps its normal effect in other fields.
    if (event.key() == Qt::Key_Delete)
        for (auto* c : m_grupos)
            if (c && c->hasFocus()) {
                c->setCurrentIndex(-1);
                return true;
            }
    return false;
}

// The level must be 1 to 3, as it indexes m_grupos and picks the button, query and key field.
// Level 2 gives slot 1, btn9, qryGrupo2 and codigo_grupo2.
QComboBox* JanelaRelatorioEstoque::grupo(const char* nome, int nivel)
{
    auto* c = comboConsulta(this, nome);
    m_grupos[nivel - 1] = c;
    // The register button beside each level: btn8, btn9, btn10.
    auto* b = botao(this, nivel == 1 ? "btn8" : nivel == 2 ? "btn9" : "btn10", QStringLiteral("..."));
    m_form->addRow(QStringLiteral("Grupo %1").arg(nivel), comBotao(this, c, b));
    connect(b, &QPushButton::clicked, this, [this, c, nivel] {
        guarded(this, [this, c, nivel] {
            auto& dm = m_ctx.dmgeral;
            // The casts give the three branches one common type, which the conditional operator
            // needs to yield a reference.
            platform::db::Dataset& lista = nivel == 1 ? static_cast<platform::db::Dataset&>(dm.qryGrupo1)
                                           : nivel == 2 ? static_cast<platform::db::Dataset&>(dm.qryGrupo2)
                                                        : static_cast<platform::db::Dataset&>(dm.qryGrupo3);
            escolheNoCadastro(m_ctx, QStringLiteral("TfrmCad_Grupo_Produtos"), c, lista,
                              QStringLiteral("codigo_grupo%1").arg(nivel));
        });
    });
    return c;
}

// Unlike grupo(), this does not add the field to the form or choose a date; both are left to the
// caller.
QDateEdit* JanelaRelatorioEstoque::data(const char* nome)
{
    auto* d = new QDateEdit(this);
    d->setObjectName(QLatin1String(nome));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

// Call this after the grupo() calls, since only lists that already exist are filled.
void JanelaRelatorioEstoque::carregaGrupos()
{
    static const char* const kSql[3] = {"select codigo_grupo1, grupo1 from nivel_grupo1 order by grupo1",
                                        "select codigo_grupo2, grupo2 from nivel_grupo2 order by grupo2",
                                        "select codigo_grupo3, grupo3 from nivel_grupo3 order by grupo3"};
    for (int i = 0; i < 3; ++i)
        if (m_grupos[i])
            recarrega(m_grupos[i], m_ctx.dmgeral.UniConnection1, QString::fromLatin1(kSql[i]));
}

FiltroGrupos JanelaRelatorioEstoque::grupos() const
{
    const auto k = [this](int i) { return m_grupos[i] ? chave(m_grupos[i]) : 0; };
    return {k(0), k(1), k(2)};
}

GruposEscolhidos JanelaRelatorioEstoque::gruposEscolhidos() const
{
    GruposEscolhidos g;
    g.codigos = grupos();
    // The name is taken only with an item selected, so leftover text in a list never passes for a
    // choice.
    const auto n = [this](int i) { return m_grupos[i] && m_grupos[i]->currentIndex() >= 0 ? m_grupos[i]->currentText() : QString(); };
    g.nome1 = n(0);
    g.nome2 = n(1);
    g.nome3 = n(2);
    return g;
}

void JanelaRelatorioEstoque::btn3Click()
{
    // The overlay goes with the scope on every path, failures included.
    std::optional<shell::ui::LoadingScope> aguarde;
    if (m_loading && ocupado() != Ocupado::Nao)
        aguarde.emplace(*m_loading);
    const DadosRelatorio d = monta(leEmpresaRelatorio(m_ctx.dmgeral.UniConnection1));
    auto report = montaRelatorio(d, localizaModelo(m_pasta, modelo()));
    // AtePrevia drops the overlay before the preview opens; AteFechar keeps it until
    // mostraRelatorio returns.
    if (ocupado() == Ocupado::AtePrevia)
        aguarde.reset();
    mostraRelatorio(report, this, mostra);
}

} // namespace kiv::registers::estoque::ui
