/*
 * Collects the filters of the minimum stock report: movement, period, below-minimum flag, brand,
 * supplier and groups. The movement choice governs the period, as the two dates are enabled only
 * while it is not blank. FormShow reloads the lists and puts the movement and dates back to their
 * defaults, and monta turns the widgets into a FiltroEstoqueMinimo.
 */
#include "registers/estoque/ui/TfrmRel_Estoque_Minimo.h"

#include "registers/estoque/ui/UiEstoque.h"
#include "shell/Tdmgeral.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>

namespace kiv::registers::estoque::ui {

TfrmRel_Estoque_Minimo::TfrmRel_Estoque_Minimo(shell::ui::CadastroContext contexto, QString pastaPrograma, shell::ui::TfrmLoading* loading,
           QWidget* parent)
    : JanelaRelatorioEstoque(std::move(contexto), std::move(pastaPrograma), loading, QStringLiteral("frmRel_Estoque_Minimo"),
                             QStringLiteral("Relatório de Produtos com Estoque Minimo"), parent)
{
    cbb2 = new QComboBox(this);
    cbb2->setObjectName(QStringLiteral("cbb2"));
    // The blank first item stands for no movement choice and is the state FormShow returns to.
    cbb2->addItems({QString(), QStringLiteral("COM MOVIMENTO"), QStringLiteral("SEM MOVIMENTO")});
    MEDDataInicio = data("MEDDataInicio");
    MEDDataFim = data("MEDDataFim");
    cbb1 = new QComboBox(this);
    cbb1->setObjectName(QStringLiteral("cbb1"));
    cbb1->addItems({QStringLiteral("SIM"), QStringLiteral("NAO")});
    cbb1->setCurrentText(QStringLiteral("NAO"));
    dblkcbbMarca = comboConsulta(this, "dblkcbbMarca");
    dblkcbbFornecedor = comboConsulta(this, "dblkcbbFornecedor");
    m_form->addRow(QStringLiteral("Movimento"), cbb2);
    m_form->addRow(QStringLiteral("Período"), MEDDataInicio);
    m_form->addRow(QStringLiteral("até"), MEDDataFim);
    m_form->addRow(QStringLiteral("Abaixo do mínimo"), cbb1);
    m_form->addRow(QStringLiteral("Marca"), dblkcbbMarca);
    m_form->addRow(QStringLiteral("Fornecedor"), dblkcbbFornecedor);
    grupo("dblkcbb1", 1);
    grupo("dblkcbb2", 2);
    grupo("dblkcbb3", 3);
    // Reacts to changes made in code as well as by the user, so setting the combo elsewhere keeps
    // the dates in step.
    connect(cbb2, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        MEDDataInicio->setEnabled(!t.isEmpty());
        MEDDataFim->setEnabled(!t.isEmpty());
    });
}

void TfrmRel_Estoque_Minimo::FormShow()
{
    carregaGrupos();
    auto& conn = m_ctx.dmgeral.UniConnection1;
    recarrega(dblkcbbFornecedor, conn, QStringLiteral("select codigo, razao_social from fornecedores order by razao_social"));
    recarrega(dblkcbbMarca, conn, QStringLiteral("select codigo, marca from marca order by marca"));
    const QDate hoje = QDate::currentDate();
    // The default period runs from the first of the month to today: opened on 17 March, it shows 1
    // March to 17 March.
    MEDDataInicio->setDate(QDate(hoje.year(), hoje.month(), 1));
    MEDDataFim->setDate(hoje);
    cbb2->setCurrentIndex(0);
    // Needed although the combo has a handler: on a first showing index 0 is already current, so
    // setCurrentIndex sends no signal and the dates would stay enabled.
    MEDDataInicio->setEnabled(false);
    MEDDataFim->setEnabled(false);
}

// Both dates are passed even while disabled, so f.movimento, empty or not, is what tells whether a
// movement was chosen.
DadosRelatorio TfrmRel_Estoque_Minimo::monta(const EmpresaRelatorio& empresa)
{
    FiltroEstoqueMinimo f;
    f.movimento = cbb2->currentText();
    f.inicio = MEDDataInicio->date();
    f.fim = MEDDataFim->date();
    f.marca = chave(dblkcbbMarca);
    f.fornecedor = chave(dblkcbbFornecedor);
    // Compares with the exact caption added in the constructor; changing it there alone would make
    // this always false.
    f.abaixoMinimo = cbb1->currentText() == QLatin1String("SIM");
    f.grupos = gruposEscolhidos();
    return relatorioEstoqueMinimo(m_ctx.dmgeral.UniConnection1, f, empresa);
}

} // namespace kiv::registers::estoque::ui
