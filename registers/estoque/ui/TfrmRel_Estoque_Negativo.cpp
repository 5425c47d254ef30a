/*
 * Gathers the filters for a report on negative stock, zero stock or both, with optional period and
 * last-movement settings. FormShow reloads the brands and resets the dates at each showing, while
 * the other choices keep their last state. monta copies everything into a FiltroEstoqueNegativo
 * for relatorioEstoqueNegativo.
 */
#include "registers/estoque/ui/TfrmRel_Estoque_Negativo.h"

#include "registers/estoque/ui/UiEstoque.h"
#include "shell/Tdmgeral.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>

namespace kiv::registers::estoque::ui {

TfrmRel_Estoque_Negativo::TfrmRel_Estoque_Negativo(shell::ui::CadastroContext contexto, QString pastaPrograma, shell::ui::TfrmLoading* loading,
           QWidget* parent)
    : JanelaRelatorioEstoque(std::move(contexto), std::move(pastaPrograma), loading, QStringLiteral("frmRel_Estoque_Negativo"),
                             QStringLiteral("Relatório de Estoque Negativo/Zerado"), parent)
{
    cbbSituacao = new QComboBox(this);
    cbbSituacao->setObjectName(QStringLiteral("cbbSituacao"));
    // These captions travel unchanged into f.situacao, as those of cbbOrdem do into f.ordem. The
    // order captions here carry accents, "CÓDIGO" and "DESCRIÇÃO", so they are not interchangeable
    // with the unaccented ones of TfrmRel_Estoque.
    cbbSituacao->addItems({QStringLiteral("NEGATIVO"), QStringLiteral("ZERADO"), QStringLiteral("AMBOS")});
    cbbSituacao->setCurrentText(QStringLiteral("AMBOS"));
    cbbOrdem = new QComboBox(this);
    cbbOrdem->setObjectName(QStringLiteral("cbbOrdem"));
    cbbOrdem->addItems({QStringLiteral("CÓDIGO"), QStringLiteral("DESCRIÇÃO")});
    dblkcbbMarca = comboConsulta(this, "dblkcbbMarca");
    chk1 = new QCheckBox(QStringLiteral("Filtrar por data"), this);
    chk1->setObjectName(QStringLiteral("chk1"));
    chk2 = new QCheckBox(QStringLiteral("Mostrar último movimento"), this);
    chk2->setObjectName(QStringLiteral("chk2"));
    MEDDataInicio = data("MEDDataInicio");
    MEDDataFim = data("MEDDataFim");
    m_form->addRow(QStringLiteral("Estoque"), cbbSituacao);
    m_form->addRow(QStringLiteral("Ordem"), cbbOrdem);
    m_form->addRow(QStringLiteral("Marca"), dblkcbbMarca);
    m_form->addRow(QString(), chk1);
    m_form->addRow(QStringLiteral("Período"), MEDDataInicio);
    m_form->addRow(QStringLiteral("a"), MEDDataFim);
    m_form->addRow(QString(), chk2);
}

void TfrmRel_Estoque_Negativo::FormShow()
{
    recarrega(dblkcbbMarca, m_ctx.dmgeral.UniConnection1, QStringLiteral("select codigo, marca from marca order by marca"));
    const QDate hoje = QDate::currentDate();
    // Opened on 17 March, the period becomes 1 to 17 March, replacing dates typed at an earlier
    // showing.
    MEDDataInicio->setDate(QDate(hoje.year(), hoje.month(), 1));
    MEDDataFim->setDate(hoje);
}

DadosRelatorio TfrmRel_Estoque_Negativo::monta(const EmpresaRelatorio& empresa)
{
    FiltroEstoqueNegativo f;
    // The dates are filled in whether or not chk1 is checked, so this flag is what tells the
    // report function that a period was asked for.
    f.porPeriodo = chk1->isChecked();
    f.inicio = MEDDataInicio->date();
    f.fim = MEDDataFim->date();
    f.ultimoMovimento = chk2->isChecked();
    f.situacao = cbbSituacao->currentText();
    f.ordem = cbbOrdem->currentText();
    f.marca = chave(dblkcbbMarca);
    return relatorioEstoqueNegativo(m_ctx.dmgeral.UniConnection1, f, empresa);
}

} // namespace kiv::registers::estoque::ui
