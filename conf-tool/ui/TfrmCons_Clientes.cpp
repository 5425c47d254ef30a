/*
 * Lists the clientes table by name so that one customer can be picked. Each show runs the query
 * afresh on qryClientes, which belongs to the data module, and the buttons only set the modal
 * result. The choice is therefore the query's current row, still there after the window has
 * closed.
 */
#include "conf-tool/ui/TfrmCons_Clientes.h"

#include "conf-tool/TDMDados.h"
#include "conf-tool/ui/Botoes.h"
#include "conf-tool/ui/ContextoConf.h"
#include "platform/ui/DbGrid.h"
#include "shell/ui/JanelaConsulta.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace kiv::conf_tool::ui {

using platform::ui::ModalResult;

TfrmCons_Clientes::TfrmCons_Clientes(ContextoConf& contexto, QWidget* parent) : BaseWindow(parent), m_ctx(contexto)
{
    const shell::ui::MolduraConsulta moldura = shell::ui::montaMolduraConsulta(
        *this, QStringLiteral("frmCons_Clientes"), QStringLiteral("Consulta Clientes"), 900, 480);
    // The common frame brings a search box; this list has no search, so the box is hidden and
    // never put in the layout.
    moldura.box->hide();
    const shell::ui::GradeConsulta grade = shell::ui::criaGradeConsulta(*this, moldura.layout, &m_ctx.dm.qryClientes,
                                                                         QStringLiteral("dsClientes"), QStringLiteral("dbgrd1"));
    dbgrd1 = grade.grade;
    QList<platform::ui::DbGrid::Column> colunas;
    // One name serves twice: "NOME" becomes the field nome and the caption NOME.
    for (const char* c : {"NOME", "FANTASIA", "CEP", "ENDERECO", "NUMERO", "COMPLEMENTO", "BAIRRO", "CIDADE", "UF"})
        colunas.append({QString::fromLatin1(c).toLower(), QString::fromLatin1(c), 0});
    dbgrd1->setColumns(colunas);
    btnSelecionar = botao(this, QStringLiteral("btnSelecionar"), QStringLiteral("Selecionar"),
                          [this] { setModalResult(ModalResult::Ok); });
    btnCancelar = botao(this, QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"),
                        [this] { setModalResult(ModalResult::Cancel); });
    shell::ui::adicionaRodapeConsulta(moldura.layout, {btnSelecionar, btnCancelar});
}

void TfrmCons_Clientes::FormShow()
{
    auto& q = m_ctx.dm.qryClientes;
    // Closed first so that the SQL and the read-only flag are set on an idle query before it
    // opens.
    q.close();
    q.setSql(QStringLiteral("select * from clientes order by nome"));
    q.setReadOnly(true);
    q.open();
    dbgrd1->reload();
}

} // namespace kiv::conf_tool::ui
