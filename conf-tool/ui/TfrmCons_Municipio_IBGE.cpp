/*
 * Lets the user choose a state and then one of its municipalities. FormShow loads the states into
 * qryUF, preselects the first and calls cbbUFChange, which refills the municipality query for the
 * state on which qryUF stands. The search button works inside that open list. The result is read
 * from two places: the current row of the data module's municipality query, and codigoUf() for the
 * state.
 */
#include "conf-tool/ui/TfrmCons_Municipio_IBGE.h"

#include "conf-tool/TDMDados.h"
#include "conf-tool/ui/Botoes.h"
#include "conf-tool/ui/ContextoConf.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Edit.h"
#include "shell/ui/JanelaConsulta.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace kiv::conf_tool::ui {

using platform::ui::ModalResult;

// qryUF is declared before m_ctx in the class and so is initialised before it; that is why it
// takes its connection from the parameter and not from m_ctx.
TfrmCons_Municipio_IBGE::TfrmCons_Municipio_IBGE(ContextoConf& contexto, QWidget* parent)
    : BaseWindow(parent), qryUF(contexto.dm.con1_config), m_ctx(contexto)
{
    const shell::ui::MolduraConsulta moldura = shell::ui::montaMolduraConsulta(
        *this, QStringLiteral("frmCons_Municipio_IBGE"), QStringLiteral("Consulta Município IBGE"), 560, 480);
    qryUF.setName(QStringLiteral("qryUF"));
    qryUF.setReadOnly(true);
    m_dsUF = new platform::ui::DataSource(this);
    m_dsUF->setDataset(&qryUF);
    QGroupBox* box = moldura.box;
    cbbUF = new platform::ui::DbLookupComboBox(box);
    cbbUF->setObjectName(QStringLiteral("cbbUF"));
    cbbUF->setListSource(m_dsUF);
    // The box is keyed by the state's code and shows its abbreviation; the municipalities hang on
    // another column, id_uf_ibge, which cbbUFChange reads from the row.
    cbbUF->setKeyField(QStringLiteral("CODIGO"));
    cbbUF->setListField(QStringLiteral("uf"));
    cbbUF->onChange = [this] { cbbUFChange(); };
    edtCidade = new platform::ui::Edit(box);
    edtCidade->setObjectName(QStringLiteral("edtCidade"));
    edtCidade->setCharCase(platform::ui::CharCase::Upper);
    btnPesquisar = botao(box, QStringLiteral("btnPesquisar"), QStringLiteral("&Pesquisar"), [this] { btnPesquisarClick(); });
    moldura.grid->addWidget(new QLabel(QStringLiteral("UF"), box), 0, 0);
    moldura.grid->addWidget(new QLabel(QStringLiteral("Cidade"), box), 0, 1);
    moldura.grid->addWidget(cbbUF, 1, 0);
    moldura.grid->addWidget(edtCidade, 1, 1);
    moldura.grid->addWidget(btnPesquisar, 1, 2);
    moldura.layout->addWidget(box);
    const shell::ui::GradeConsulta grade = shell::ui::criaGradeConsulta(
        *this, moldura.layout, &m_ctx.dm.qryMunicipio_IBGE, QStringLiteral("dtsMunicipio_IBGE"), QStringLiteral("dbgrd1"));
    dbgrd1 = grade.grade;
    dbgrd1->setColumns({{QStringLiteral("municipio"), QStringLiteral("Município"), 330},
                        {QStringLiteral("codigo"), QStringLiteral("Código"), 90}});
    btnSelecionar = botao(this, QStringLiteral("btnSelecionar"), QStringLiteral("&Selecionar"),
                          [this] { setModalResult(ModalResult::Ok); });
    btnCancelar = botao(this, QStringLiteral("btnCancelar"), QStringLiteral("&Cancelar"),
                        [this] { setModalResult(ModalResult::Cancel); });
    shell::ui::adicionaRodapeConsulta(moldura.layout, {btnSelecionar, btnCancelar});
}

void TfrmCons_Municipio_IBGE::FormShow()
{
    qryUF.close();
    qryUF.setSql(QStringLiteral("select * from uf_ibge"));
    qryUF.open();
    cbbUF->reload();
    // Preselects the first state the table returns; with no states the box is left without a key.
    if (!qryUF.isEmpty())
        cbbUF->setKeyValue(qryUF.fieldByName(QStringLiteral("CODIGO")).value());
    // Called outright so that the municipality query is set up even when there is no state to
    // preselect.
    cbbUFChange();
}

void TfrmCons_Municipio_IBGE::cbbUFChange()
{
    // A city typed for the previous state has no meaning in the new list.
    edtCidade->clear();
    auto& q = m_ctx.dm.qryMunicipio_IBGE;
    q.close();
    q.setSql(QStringLiteral("select * from municipio_ibge\nwhere id_uf_ibge= :id\norder by municipio"));
    // Reads the id from the current row of qryUF, not from the box's key, so this relies on qryUF
    // standing on the chosen state. With no states the parameter is null, and a comparison with
    // null matches nothing, which leaves the grid empty.
    q.setParam(QStringLiteral("id"), qryUF.isEmpty() ? QVariant() : qryUF.fieldByName(QStringLiteral("id_uf_ibge")).value());
    q.open();
    dbgrd1->reload();
}

// Runs no new SQL: the open municipality query and the typed text go to the common search helper.
// Its result is dropped, so this window gives no message about a miss.
void TfrmCons_Municipio_IBGE::btnPesquisarClick()
{
    (void)shell::ui::localizaPeloComeco(m_ctx.dm.qryMunicipio_IBGE, QStringLiteral("municipio"), edtCidade->text());
}

QString TfrmCons_Municipio_IBGE::codigoUf() const
{
    // The active test comes first because qryUF is closed until the first show; closed or empty,
    // the answer is an empty string.
    return qryUF.isActive() && !qryUF.isEmpty() ? qryUF.fieldByName(QStringLiteral("codigo")).asString() : QString();
}

} // namespace kiv::conf_tool::ui
