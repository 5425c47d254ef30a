/*
 * Offers the filters of the stock report and turns them into a FiltroEstoqueSimples. The
 * constructor adds the filter rows to the form inherited from JanelaRelatorioEstoque, and FormShow
 * loads the lookup lists from the database at each showing. monta then reads the widgets and has
 * relatorioEstoqueSimples produce the data.
 */
#include "registers/estoque/ui/TfrmRel_Estoque.h"

#include "registers/estoque/ui/UiEstoque.h"
#include "shell/Tdmgeral.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>

namespace kiv::registers::estoque::ui {

TfrmRel_Estoque::TfrmRel_Estoque(shell::ui::CadastroContext contexto, QString pastaPrograma, shell::ui::TfrmLoading* loading,
           QWidget* parent)
    : JanelaRelatorioEstoque(std::move(contexto), std::move(pastaPrograma), loading, QStringLiteral("frmRel_Estoque"),
                             QStringLiteral("Relatório Estoque"), parent)
{
    edtCodigoInicial = new QLineEdit(this);
    edtCodigoInicial->setObjectName(QStringLiteral("edtCodigoInicial"));
    edtCodigoFinal = new QLineEdit(this);
    edtCodigoFinal->setObjectName(QStringLiteral("edtCodigoFinal"));
    m_form->addRow(QStringLiteral("Código inicial"), edtCodigoInicial);
    m_form->addRow(QStringLiteral("Código final"), edtCodigoFinal);
    dblkcbbMarca = comboConsulta(this, "dblkcbbMarca");
    m_form->addRow(QStringLiteral("Marca"), dblkcbbMarca);
    grupo("dblkcbb1", 1);
    grupo("dblkcbb2", 2);
    grupo("dblkcbb3", 3);
    cbb2 = new QComboBox(this);
    cbb2->setObjectName(QStringLiteral("cbb2"));
    // The captions are also the values: monta passes the selected text on as f.ordem, so renaming
    // one changes what the report function receives.
    cbb2->addItems({QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), QStringLiteral("LOCAL")});
    m_form->addRow(QStringLiteral("Ordem"), cbb2);
}

void TfrmRel_Estoque::FormShow()
{
    carregaGrupos();
    recarrega(dblkcbbMarca, m_ctx.dmgeral.UniConnection1, QStringLiteral("select codigo, marca from marca order by marca"));
}

// The code limits go as typed text, with no check or conversion here, so an empty box arrives as
// an empty string.
DadosRelatorio TfrmRel_Estoque::monta(const EmpresaRelatorio& empresa)
{
    FiltroEstoqueSimples f;
    f.codigoInicial = edtCodigoInicial->text();
    f.codigoFinal = edtCodigoFinal->text();
    f.marca = chave(dblkcbbMarca);
    f.grupos = grupos();
    f.ordem = cbb2->currentText();
    return relatorioEstoqueSimples(m_ctx.dmgeral.UniConnection1, f, empresa);
}

} // namespace kiv::registers::estoque::ui
