/*
 * Shared behaviour for the commission register windows: each derived window supplies its range
 * dataset through faixas() and its reading of it through pesq(), and this code builds the grid and
 * buttons around them. A save or a move runs the inherited action first and then pesq(), so the
 * grid follows the current commission row. Editing a range puts the range row in edit and hands
 * over to the derived editaFaixa(), which opens the range window through abreFaixa(). The range
 * dataset is the shared state: grid, buttons and range window all work on its current row.
 */
#include "registers/ui/TfrmCad_Comissao.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"

#include <QBoxLayout>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace kiv::registers::ui {

using namespace platform::ui;

TfrmCad_Comissao::TfrmCad_Comissao(const DescritorAuxiliar& descritor, shell::ui::CadastroContext context,
                                   QWidget* parent)
    : TfrmCad_Auxiliar(descritor, std::move(context), parent)
{
}

TfrmCad_Comissao::~TfrmCad_Comissao() = default;

// Has to be called from the derived constructor, not from this class's own: it calls the pure
// virtual faixas(), which resolves to the derived version only once that constructor's body is
// running. The dataset that faixas() returns must exist by then.
void TfrmCad_Comissao::montaFaixas(const char* rotuloComissao2)
{
    dsFaixas = new DataSource(this);
    dsFaixas->setDataset(&faixas());
    auto* page = qobject_cast<QBoxLayout*>(tsDetalhe->layout());
    auto* titulo = new QLabel(QStringLiteral("Faixas de Faturamento"), tsDetalhe);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold; color: #3e4c59; margin-top: 8px;"));
    dbgrdFaixas = new DbGrid(tsDetalhe);
    dbgrdFaixas->setObjectName(QStringLiteral("dbgrdFaixas"));
    dbgrdFaixas->setReadOnly(true);
    dbgrdFaixas->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgrdFaixas->setDataSource(dsFaixas);
    dbgrdFaixas->setColumns({{QStringLiteral("valor1"), QStringLiteral("De:"), 100},
                             {QStringLiteral("valor2"), QStringLiteral("Até:"), 100},
                             {QStringLiteral("desconto1"), QStringLiteral("Desconto 1"), 90},
                             {QStringLiteral("comissao1"), QStringLiteral("Comissão 1"), 90},
                             {QStringLiteral("desconto2"), QStringLiteral("Desconto 2"), 90},
                             {QStringLiteral("comissao2"), QString::fromUtf8(rotuloComissao2), 90},
                             {QStringLiteral("desconto3"), QStringLiteral("Desconto 3"), 90},
                             {QStringLiteral("comissao3"), QStringLiteral("Comissão 3"), 90}});
    // The button pointer is taken by reference so that one helper can fill the three members.
    // Qt::NoFocus keeps a click from pulling the focus out of the current editor, so pressing one
    // of these buttons does not count as leaving a field.
    auto botao = [this](QPushButton*& b, const char* nome, const char* texto, const char* dica) {
        b = new QPushButton(QString::fromUtf8(texto), tsDetalhe);
        b->setObjectName(QString::fromLatin1(nome));
        b->setToolTip(QString::fromUtf8(dica));
        b->setFocusPolicy(Qt::NoFocus);
    };
    botao(btnNovoFaixa, "btnNovoFaixa", "N&ovo", "Inclui um novo registro");
    botao(btnModificarFaixa, "btnModificarFaixa", "Mo&dificar", "Coloca o sistema em modo de alteração");
    botao(btnExcluirFaixa, "btnExcluirFaixa", "Exc&luir", "Exclui registro selecionado");
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnNovoFaixa);
    botoes->addWidget(btnModificarFaixa);
    botoes->addWidget(btnExcluirFaixa);
    botoes->addStretch(1);
    // Below the table's editors, in place of the page's closing stretch.
    delete page->takeAt(page->count() - 1);
    page->addWidget(titulo);
    // Stretch factor 1 gives the grid the spare height that the removed stretch used to take.
    page->addWidget(dbgrdFaixas, 1);
    page->addLayout(botoes);
    connect(btnNovoFaixa, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnNovoFaixaClick(); }); });
    connect(btnModificarFaixa, &QPushButton::clicked, this,
            [this] { guarded(this, [this] { btnModificarFaixaClick(); }); });
    connect(btnExcluirFaixa, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnExcluirFaixaClick(); }); });
}

// Looks the fields up by name, so it runs after the query is opened; both pesq() paths call it
// again on each reopening.
void TfrmCad_Comissao::formataFaixas(platform::db::Query& f)
{
    for (const char* campo : {"valor1", "valor2"})
        f.fieldByName(QString::fromLatin1(campo)).setDisplayFormat(QStringLiteral("##0.00"));
    for (const char* campo : {"comissao1", "comissao2", "comissao3", "desconto1", "desconto2", "desconto3"})
        f.fieldByName(QString::fromLatin1(campo)).setDisplayFormat(QStringLiteral("##0.00 %"));
}

// Expects the caller to have put the range row in insert or edit already. With an empty
// mostraTeste the modal call blocks until the window closes, which is why callers can re-read the
// ranges on the line after this one.
void TfrmCad_Comissao::abreFaixa(TfrmCad_Auxiliar& janela, const std::function<void()>& mostraTeste)
{
    janela.habilita_navegacao(false);
    janela.habilita(true);
    if (mostraTeste)
        mostraTeste();
    else
        janela.showModal();
}

void TfrmCad_Comissao::btnNovoClick()
{
    TfrmCad_Auxiliar::btnNovoClick();
    // The inherited action may leave the record out of edit; without this check the date would be
    // written to a dataset that is not accepting changes.
    if (!query().isEditing())
        return;
    query().fieldByName(QStringLiteral("data_cadastro")).setValue(QDate::currentDate());
    // A new table has no ranges until it is saved and has its key.
    faixas().close();
}

void TfrmCad_Comissao::btnSalvarClick()
{
    if (!query().isEditing())
        return;
    // The ranges are re-read after the inherited save because btnNovoClick() closed them: only now
    // can a new table's key be used to look them up.
    TfrmCad_Auxiliar::btnSalvarClick();
    pesq();
}

void TfrmCad_Comissao::btnPrimeiroClick()
{
    // The order matters in all four moves: pesq() reads the key of the current row, so calling it
    // before the move would show the ranges of the row just left.
    TfrmCad_Auxiliar::btnPrimeiroClick();
    pesq();
}

void TfrmCad_Comissao::btnAnteriorClick()
{
    TfrmCad_Auxiliar::btnAnteriorClick();
    pesq();
}

void TfrmCad_Comissao::btnProximoClick()
{
    TfrmCad_Auxiliar::btnProximoClick();
    pesq();
}

void TfrmCad_Comissao::btnUltimoClick()
{
    TfrmCad_Auxiliar::btnUltimoClick();
    pesq();
}

void TfrmCad_Comissao::btnModificarFaixaClick()
{
    // A closed or empty range dataset has no row to edit, so the click does nothing.
    if (!faixas().isActive() || faixas().isEmpty())
        return;
    faixas().edit();
    editaFaixa();
}

void TfrmCad_Comissao::btnExcluirFaixaClick()
{
    if (!faixas().isActive() || faixas().isEmpty())
        return;
    // Any answer other than Ok, closing the dialog included, leaves the range in place.
    if (dialogs().ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente deletar"), MessageIcon::Information,
                      DialogButtons(DialogButton::Ok) | DialogButton::Cancel)
        != DialogButton::Ok)
        return;
    faixas().del();
    // The buttons go off only when the last range is gone: deleting one of two leaves them enabled
    // for the other.
    if (faixas().isEmpty()) {
        btnExcluirFaixa->setEnabled(false);
        btnModificarFaixa->setEnabled(false);
    }
}

} // namespace kiv::registers::ui
