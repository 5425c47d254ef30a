/*
 * Lists the descriptions in tipostitulo so that one title type can be picked. The list is read
 * again at each show into the data module's qryTipos_Titulo, and its current row is the choice.
 * The two buttons differ only in the modal result they set.
 */
#include "conf-tool/ui/TfrmCons_Tipo_Titulo.h"

#include "conf-tool/TDMDados.h"
#include "conf-tool/ui/Botoes.h"
#include "conf-tool/ui/ContextoConf.h"
#include "platform/ui/DbGrid.h"
#include "shell/ui/JanelaConsulta.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace kiv::conf_tool::ui {

using platform::ui::ModalResult;

TfrmCons_Tipo_Titulo::TfrmCons_Tipo_Titulo(ContextoConf& contexto, QWidget* parent) : BaseWindow(parent), m_ctx(contexto)
{
    const shell::ui::MolduraConsulta moldura = shell::ui::montaMolduraConsulta(
        *this, QStringLiteral("frmCons_Tipo_Titulo"), QStringLiteral("Consulta Tipos de Titulos"), 420, 400);
    // There is nothing to search by here, so the frame's search box is hidden and left out of the
    // layout.
    moldura.box->hide();
    const shell::ui::GradeConsulta grade = shell::ui::criaGradeConsulta(
        *this, moldura.layout, &m_ctx.dm.qryTipos_Titulo, QStringLiteral("dsTipos_Titulo"), QStringLiteral("dbgrd1"));
    dbgrd1 = grade.grade;
    dbgrd1->setColumns({{QStringLiteral("descricao"), QStringLiteral("Descrição"), 300}});
    // Both buttons read "Selecionar"; the caller takes the current row either way.
    btnSelecionar = botao(this, QStringLiteral("btnSelecionar"), QStringLiteral("Selecionar"),
                          [this] { setModalResult(ModalResult::Ok); });
    btnSelecionar2 = botao(this, QStringLiteral("btnSelecionar2"), QStringLiteral("Selecionar"),
                           [this] { setModalResult(ModalResult::Cancel); });
    shell::ui::adicionaRodapeConsulta(moldura.layout, {btnSelecionar, btnSelecionar2});
}

void TfrmCons_Tipo_Titulo::FormShow()
{
    auto& q = m_ctx.dm.qryTipos_Titulo;
    q.close();
    // No order is asked for, so the rows come in whatever order the database returns them.
    q.setSql(QStringLiteral("select * from tipostitulo"));
    q.open();
    dbgrd1->reload();
}

} // namespace kiv::conf_tool::ui
