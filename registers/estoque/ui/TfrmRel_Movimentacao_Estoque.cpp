/*
 * Puts filters for a range of movement codes, a product and a period on the shared report window
 * and turns them into the stock movement report. The constructor adds the rows to the form of the
 * base class, FormShow loads the products and sets the period to the current month, and monta
 * copies the widgets into one filter for the query.
 */
#include "registers/estoque/ui/TfrmRel_Movimentacao_Estoque.h"

#include "registers/estoque/ui/UiEstoque.h"
#include "shell/Tdmgeral.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>

namespace kiv::registers::estoque::ui {

TfrmRel_Movimentacao_Estoque::TfrmRel_Movimentacao_Estoque(shell::ui::CadastroContext contexto, QString pastaPrograma, shell::ui::TfrmLoading* loading,
           QWidget* parent)
    : JanelaRelatorioEstoque(std::move(contexto), std::move(pastaPrograma), loading, QStringLiteral("frmRel_Movimentacao_Estoque"),
                             QStringLiteral("Relatório de Movimentação de Estoque"), parent)
{
    edt1 = new QLineEdit(this);
    edt1->setObjectName(QStringLiteral("edt1"));
    edt2 = new QLineEdit(this);
    edt2->setObjectName(QStringLiteral("edt2"));
    dblkcbb1 = comboConsulta(this, "dblkcbb1");
    chk1 = new QCheckBox(QStringLiteral("Filtrar por data"), this);
    chk1->setObjectName(QStringLiteral("chk1"));
    MEDDataInicio = data("MEDDataInicio");
    MEDDataFim = data("MEDDataFim");
    m_form->addRow(QStringLiteral("Códigos de Movimentos"), edt1);
    m_form->addRow(QStringLiteral("a"), edt2);
    m_form->addRow(QStringLiteral("Produto"), dblkcbb1);
    m_form->addRow(QString(), chk1);
    m_form->addRow(QStringLiteral("Período"), MEDDataInicio);
    m_form->addRow(QStringLiteral("até"), MEDDataFim);
    // Connected before FormShow first checks the box, so that change already reaches the two date
    // fields.
    connect(chk1, &QCheckBox::toggled, this, [this](bool on) {
        MEDDataInicio->setEnabled(on);
        MEDDataFim->setEnabled(on);
    });
}

void TfrmRel_Movimentacao_Estoque::FormShow()
{
    // The join gives one row per active estoque entry, so distinct is needed: a product with three
    // such entries is listed once. Products without an active entry are left out.
    recarrega(dblkcbb1, m_ctx.dmgeral.UniConnection1,
              QStringLiteral("select distinct p.id_produto, p.descricao from produtos p join estoque e on e.codigo = p.id_produto"
                             " where e.ativo = 'SIM' order by p.descricao"));
    chk1->setChecked(true);
    const QDate hoje = QDate::currentDate();
    // First of the month up to today: on 17 May the period is 1 May to 17 May. Showing the window
    // again replaces dates entered earlier.
    MEDDataInicio->setDate(QDate(hoje.year(), hoje.month(), 1));
    MEDDataFim->setDate(hoje);
}

DadosRelatorio TfrmRel_Movimentacao_Estoque::monta(const EmpresaRelatorio& empresa)
{
    FiltroMovimentoGrupo f;
    f.codigoDe = edt1->text();
    f.codigoAte = edt2->text();
    f.idProduto = chave(dblkcbb1);
    // The dates are copied even when the box is off, so the query has to look at this flag before
    // it uses them.
    f.porData = chk1->isChecked();
    f.inicio = MEDDataInicio->date();
    f.fim = MEDDataFim->date();
    return relatorioMovimentoGrupo(m_ctx.dmgeral.UniConnection1, f, empresa);
}

} // namespace kiv::registers::estoque::ui
