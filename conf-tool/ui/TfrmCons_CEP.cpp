/*
 * Searches the cep table by state, city and street and lets the user pick one row of the result.
 * The constructor builds the search boxes, the grid over qryCEP and the buttons, but runs no
 * query; that waits for btnPesquisarClick, which refills qryCEP and reloads the grid.
 * btnSelecionarClick then closes the window with Ok. The picked row is passed on as the current
 * row of qryCEP, which lives in the data module and not in this window.
 */
#include "conf-tool/ui/TfrmCons_CEP.h"

#include "conf-tool/TDMDados.h"
#include "conf-tool/ui/Botoes.h"
#include "conf-tool/ui/ContextoConf.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edit.h"
#include "shell/Estados.h"
#include "shell/ui/JanelaConsulta.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace kiv::conf_tool::ui {

using platform::ui::ModalResult;

TfrmCons_CEP::TfrmCons_CEP(ContextoConf& contexto, QWidget* parent) : BaseWindow(parent), m_ctx(contexto)
{
    const shell::ui::MolduraConsulta moldura =
        shell::ui::montaMolduraConsulta(*this, QStringLiteral("frmCons_CEP"), QStringLiteral("Consulta CEP"), 820, 480);
    setEnterAsTab(true);
    QGroupBox* box = moldura.box;
    cbbUf = new QComboBox(box);
    cbbUf->setObjectName(QStringLiteral("cbbUf"));
    // an empty choice matches every state
    cbbUf->addItem(QString());
    // Added after the blank entry, so the blank keeps index 0 and is the choice a new window
    // starts with.
    cbbUf->addItems(shell::ufs());
    edtCidade = new platform::ui::Edit(box);
    edtCidade->setObjectName(QStringLiteral("edtCidade"));
    edtCidade->setCharCase(platform::ui::CharCase::Upper);
    edtEndereco = new platform::ui::Edit(box);
    edtEndereco->setObjectName(QStringLiteral("edtEndereco"));
    edtEndereco->setCharCase(platform::ui::CharCase::Upper);
    btnPesquisar = botao(box, QStringLiteral("btnPesquisar"), QStringLiteral("&Pesquisar"), [this] { btnPesquisarClick(); });
    moldura.grid->addWidget(new QLabel(QStringLiteral("Uf"), box), 0, 0);
    moldura.grid->addWidget(new QLabel(QStringLiteral("Cidade"), box), 0, 1);
    moldura.grid->addWidget(new QLabel(QStringLiteral("Endereço (sem prefixo de endereço)"), box), 0, 2);
    moldura.grid->addWidget(cbbUf, 1, 0);
    moldura.grid->addWidget(edtCidade, 1, 1);
    moldura.grid->addWidget(edtEndereco, 1, 2);
    moldura.grid->addWidget(btnPesquisar, 1, 3);
    moldura.layout->addWidget(box);
    const shell::ui::GradeConsulta grade = shell::ui::criaGradeConsulta(*this, moldura.layout, &m_ctx.dm.qryCEP,
                                                                         QStringLiteral("dtsCEP"), QStringLiteral("dbgrd1"));
    dbgrd1 = grade.grade;
    dbgrd1->setColumns({{QStringLiteral("cep"), QStringLiteral("CEP"), 90},
                        {QStringLiteral("endereco"), QStringLiteral("Endereço"), 300},
                        {QStringLiteral("bairro"), QStringLiteral("Bairro"), 160},
                        {QStringLiteral("cidade"), QStringLiteral("Cidade"), 150},
                        {QStringLiteral("uf"), QStringLiteral("UF"), 40}});
    // A double click takes the same path as the Selecionar button, so both end in one place.
    dbgrd1->onDblClick = [this] { btnSelecionarClick(); };
    btnSelecionar = botao(this, QStringLiteral("btnSelecionar"), QStringLiteral("Selecionar"), [this] { btnSelecionarClick(); });
    btnCancelar = botao(this, QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"),
                        [this] { setModalResult(ModalResult::Cancel); });
    shell::ui::adicionaRodapeConsulta(moldura.layout, {btnSelecionar, btnCancelar});
}

// Closes the query before its SQL and parameters change, then opens it and reloads the grid. The
// typed text travels as parameter values, so a quote in a street name stays data, while a typed %
// or _ still acts as a LIKE wildcard.
void TfrmCons_CEP::btnPesquisarClick()
{
    auto& q = m_ctx.dm.qryCEP;
    q.close();
    q.setSql(QStringLiteral("select * from cep where endereco like :endereco and cidade like :cidade and uf like :uf"));
    // Each value is wrapped in % so it matches anywhere in the column. Street "FLORES", no city
    // and state "SP" give '%FLORES%', '%%' and '%SP%'; '%%' accepts any text but not a null
    // column.
    q.setParam(QStringLiteral("endereco"), QString(u'%' + edtEndereco->text() + u'%'));
    q.setParam(QStringLiteral("cidade"), QString(u'%' + edtCidade->text() + u'%'));
    q.setParam(QStringLiteral("uf"), QString(u'%' + cbbUf->currentText() + u'%'));
    q.open();
    dbgrd1->reload();
    dbgrd1->setFocus();
}

// Ok tells only how the window was closed; whether qryCEP is open and has a row is for the caller
// to test.
void TfrmCons_CEP::btnSelecionarClick()
{
    setModalResult(ModalResult::Ok);
}

} // namespace kiv::conf_tool::ui
