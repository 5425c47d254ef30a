/*
 * Searches the active brands and leaves the cursor on the one the user stands on. The query opens
 * once and stays open between showings, so FormShow has only to lift the old filter, and
 * edtPesquisaChange filters the rows already read. Nothing here answers ModalResult::Ok: callers
 * go by the current row, not by the modal result.
 */
#include "registers/consultas/ui/TfrmConsulta_Marcas.h"

#include "platform/ui/DbGrid.h"
#include "platform/ui/Edit.h"
#include "registers/consultas/PesquisaLocal.h"
#include "shell/Tdmgeral.h"

#include <QKeyEvent>
#include <QPushButton>

namespace kiv::registers::consultas::ui {

using namespace platform::ui;

TfrmConsulta_Marcas::TfrmConsulta_Marcas(shell::ui::CadastroContext context, QWidget* parent)
    : JanelaConsulta(std::move(context), QStringLiteral("frmConsulta_Marcas"), QStringLiteral("Consulta Marcas"),
                     parent),
      qryMarcas(this->context().dmgeral.UniConnection1)
{
    qryMarcas.setName(QStringLiteral("qryMarcas"));
    qryMarcas.setReadOnly(true);
    resize(520, 520);
    // There is no list of fields to choose from, as the search is tied to the column marca.
    criaPesquisa({}, QStringLiteral("Marca"));
    criaGrade(&qryMarcas);
    dbgrd1->setColumns({{QStringLiteral("marca"), QStringLiteral("Marca"), 0}});
    Button1 = botao("Button1", QStringLiteral("Acessar Cadastro"));
    m_barra->addStretch(1);
    fimBarra();

    aoMudarPesquisa([this] { edtPesquisaChange(); });
    enterNaPesquisaVaiAGrade();
    // Enter in the grid closes; callers take the row the user stands on.
    aoEnterNaGrade([this] { setModalResult(ModalResult::Cancel); });
    aoClicar(Button1, [this] { Button1Click(); });
}

void TfrmConsulta_Marcas::FormShow()
{
    // Read at the first showing only; a brand added later shows after a restart.
    if (!qryMarcas.isActive()) {
        qryMarcas.setSql(QStringLiteral("select * from marca where ativo = 'SIM' order by marca"));
        qryMarcas.open();
    }
    // The query outlives the showing, and so would a filter from the last search, which would hide
    // brands.
    semFiltro(qryMarcas);
    edtPesquisa->setFocus();
}

void TfrmConsulta_Marcas::edtPesquisaChange()
{
    if (!qryMarcas.isActive())
        return;
    // An emptied search box brings back the whole list without going through a comparison.
    if (edtPesquisa->text().isEmpty()) {
        semFiltro(qryMarcas);
        return;
    }
    filtraLocal(qryMarcas, {{{QStringLiteral("marca")}}}, edtPesquisa->text());
}

bool TfrmConsulta_Marcas::FormKeyPress(QKeyEvent& event)
{
    return cancelaComEsc(event);
}

void TfrmConsulta_Marcas::Button1Click()
{
    if (!abreCadastro(QStringLiteral("TfrmCad_Marca"), QString()))
        return;
    // Uses codigo to bring the list and the register's qryMarca to the same brand. The list is not
    // read again here.
    localizaCadastrado(qryMarcas, context().dmgeral.qryMarca, QStringLiteral("codigo"));
}

} // namespace kiv::registers::consultas::ui
