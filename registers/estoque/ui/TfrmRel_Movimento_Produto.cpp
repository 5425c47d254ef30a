/*
 * Builds the movement sheet of a product, filtered by product code, three group levels and an
 * optional period. FormShow loads the group pickers and presets the period, and monta gathers the
 * fields into a FiltroFicha for the query.
 */
#include "registers/estoque/ui/TfrmRel_Movimento_Produto.h"

#include "registers/estoque/ui/UiEstoque.h"
#include "shell/Tdmgeral.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>

namespace kiv::registers::estoque::ui {

TfrmRel_Movimento_Produto::TfrmRel_Movimento_Produto(shell::ui::CadastroContext contexto, QString pastaPrograma, shell::ui::TfrmLoading* loading,
           QWidget* parent)
    : JanelaRelatorioEstoque(std::move(contexto), std::move(pastaPrograma), loading, QStringLiteral("frmRel_Movimento_Produto"),
                             QStringLiteral("Ficha de Movimentação de Produto"), parent)
{
    edt1 = new QLineEdit(this);
    edt1->setObjectName(QStringLiteral("edt1"));
    m_form->addRow(QStringLiteral("Código Produto"), edt1);
    // The second argument is the group level; monta gets the choices of the three levels together
    // through grupos().
    grupo("dblkcbb1", 1);
    grupo("dblkcbb2", 2);
    grupo("dblkcbb3", 3);
    chk1 = new QCheckBox(QStringLiteral("Filtrar por data"), this);
    chk1->setObjectName(QStringLiteral("chk1"));
    DataInicio = data("DataInicio");
    DataFim = data("DataFim");
    m_form->addRow(QString(), chk1);
    m_form->addRow(QStringLiteral("Período"), DataInicio);
    m_form->addRow(QStringLiteral("até"), DataFim);
}

void TfrmRel_Movimento_Produto::FormShow()
{
    carregaGrupos();
    const QDate hoje = QDate::currentDate();
    DataInicio->setDate(QDate(hoje.year(), hoje.month(), 1));
    // The last day of the following month (January of the next year in December).
    const QDate seguinte = QDate(hoje.year(), hoje.month(), 1).addMonths(1);
    // On 15 December 2024, seguinte is 1 January 2025, which has 31 days, so the period ends on 31
    // January 2025. Counting from day 1 keeps a date such as 31 January from being clamped when a
    // month is added.
    DataFim->setDate(QDate(seguinte.year(), seguinte.month(), seguinte.daysInMonth()));
    // The product code starts empty on each show, while chk1 keeps the state the user left it in.
    edt1->clear();
}

DadosRelatorio TfrmRel_Movimento_Produto::monta(const EmpresaRelatorio& empresa)
{
    FiltroFicha f;
    f.codigoProduto = edt1->text();
    f.grupos = grupos();
    // The dates go along in any case; this flag tells the query whether to apply them.
    f.porData = chk1->isChecked();
    f.inicio = DataInicio->date();
    f.fim = DataFim->date();
    return relatorioFichaMovimento(m_ctx.dmgeral.UniConnection1, f, empresa);
}

} // namespace kiv::registers::estoque::ui
