/*
 * Collects the criteria of the tax reports and passes them to the functions that build each
 * report. Constructors lay out the fields, aoMostrar() prepares them, and monta() packs the values
 * with fantasia() and sends them with the dmgeral connection. The two CST windows are thin
 * subclasses of JanelaCst that differ in the CstNota, the object name and the title. Preparation
 * differs on purpose in effect: the CST windows keep their dates and only take focus, the NCM and
 * monophasic ones return to the current month, and the last one reloads its rate list.
 */
#include "reports/ui/JanelasImpostos.h"

#include "shell/Tdmgeral.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace kiv::reports::ui {

namespace {

// The word between the dates is a parameter because the windows use different ones. The returned
// layout has no parent until a form takes it.
QHBoxLayout* periodo(QWidget* pai, QDateEdit* de, const QString& entre, QDateEdit* ate)
{
    auto* l = new QHBoxLayout;
    l->addWidget(de);
    l->addWidget(new QLabel(entre, pai));
    l->addWidget(ate);
    return l;
}

// On 20 May this gives 1 May; together with today's date it forms the default period of the NCM
// and monophasic windows.
QDate inicioDoMes()
{
    const QDate hoje = QDate::currentDate();
    return {hoje.year(), hoje.month(), 1};
}

} // namespace

// The empty QString before parent fills the position where other report windows pass a code such
// as R2700. cst is a plain value, so it can still be read in the body after the other arguments
// were moved.
JanelaCst::JanelaCst(CstNota cst, shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading,
                     const QString& objeto, const QString& titulo, QWidget* parent)
    : JanelaRelatorio(std::move(ctx), std::move(pastaPrograma), loading, objeto, titulo, QString(), parent), m_cst(cst)
{
    dtp1 = data("dtp1");
    dtp2 = data("dtp2");
    // The dates stay as typed from one use to the next; only the first opening offers today.
    dtp1->setDate(QDate::currentDate());
    dtp2->setDate(QDate::currentDate());
    // The CST decides the wording: Icms shows "Data Emissão" with "Final" between the dates,
    // PisCofins shows "Data Entrega" with "a". The labels are set once, here.
    m_form->addRow(cst == CstNota::Icms ? QStringLiteral("Data Emissão") : QStringLiteral("Data Entrega"),
                   periodo(this, dtp1, cst == CstNota::Icms ? QStringLiteral("Final") : QStringLiteral("a"), dtp2));
}

// Only moves the focus to the first date. Setting dates here, as other windows do, would discard
// the period the user typed.
void JanelaCst::aoMostrar() { dtp1->setFocus(); }

// The braces fill the filter by position: CST, start, end, fantasia. Both dates have the same
// type, so swapping them would still compile.
Relatorio JanelaCst::monta() { return notasPorCst(m_ctx.dmgeral.UniConnection1, {m_cst, dtp1->date(), dtp2->date(), fantasia()}); }

TfrmNF_CST_Piscofins::TfrmNF_CST_Piscofins(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading,
                                           QWidget* parent)
    : JanelaCst(CstNota::PisCofins, std::move(ctx), std::move(pastaPrograma), loading, QStringLiteral("frmNF_CST_Piscofins"),
                QStringLiteral("Relatório de NF's por CST (Pis/Cofins)"), parent)
{
}

TfrmRel_NF_CST_ICM::TfrmRel_NF_CST_ICM(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading, QWidget* parent)
    : JanelaCst(CstNota::Icms, std::move(ctx), std::move(pastaPrograma), loading, QStringLiteral("frmRel_NF_CST_ICM"),
                QStringLiteral("Relação de NF por CST de ICM"), parent)
{
}

TfrmRel_Notas_Emitidas_NCM::TfrmRel_Notas_Emitidas_NCM(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading,
                                                       QWidget* parent)
    : JanelaRelatorio(std::move(ctx), std::move(pastaPrograma), loading, QStringLiteral("frmRel_Notas_Emitidas_NCM"),
                      QStringLiteral("Relatório de Notas emitidas p/ NCM"), QString(), parent)
{
    Mdt1 = data("Mdt1");
    Mdt2 = data("Mdt2");
    m_form->addRow(QStringLiteral("Período de Apuração"), periodo(this, Mdt1, QStringLiteral("À"), Mdt2));
    // The common parent makes these three exclusive, so no button group is needed.
    rbEmitidas = new QRadioButton(QStringLiteral("Emitidas"), this);
    rbEmitidas->setObjectName(QStringLiteral("rbEmitidas"));
    rbCanceladas = new QRadioButton(QStringLiteral("Canceladas"), this);
    rbCanceladas->setObjectName(QStringLiteral("rbCanceladas"));
    rbAmbas = new QRadioButton(QStringLiteral("Ambas"), this);
    rbAmbas->setObjectName(QStringLiteral("rbAmbas"));
    auto* status = new QHBoxLayout;
    for (auto* r : {rbEmitidas, rbCanceladas, rbAmbas})
        status->addWidget(r);
    m_form->addRow(QStringLiteral("Status"), status);
    // The chosen text becomes f.modelo unchanged. "Ambas" here concerns the kind of invoice and is
    // separate from the status button of the same caption.
    cbbTipo = lista("cbbTipo", {QStringLiteral("NF-e"), QStringLiteral("NFC-e"), QStringLiteral("Ambas")});
    m_form->addRow(QStringLiteral("Tipo de Nota"), cbbTipo);
    edtNcm = new QLineEdit(this);
    edtNcm->setObjectName(QStringLiteral("edtNcm"));
    // The limit of eight characters counts commas as well as digits.
    edtNcm->setMaxLength(8);
    // The pattern must match the whole text, so a letter is refused while typing; the star also
    // accepts an empty field. The validator belongs to the edit and is deleted with it.
    edtNcm->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), edtNcm));
    m_form->addRow(QStringLiteral("NCM"), edtNcm);
}

// Checking rbEmitidas clears the other two buttons. The kind of invoice and the NCM are not reset,
// so they carry over.
void TfrmRel_Notas_Emitidas_NCM::aoMostrar()
{
    Mdt1->setDate(inicioDoMes());
    Mdt2->setDate(QDate::currentDate());
    rbEmitidas->setChecked(true);
}

Relatorio TfrmRel_Notas_Emitidas_NCM::monta()
{
    FiltroNcm f;
    f.inicio = Mdt1->date();
    f.fim = Mdt2->date();
    // Canceladas is tested first, then Ambas; anything else counts as Emitidas, the same state
    // aoMostrar() selects.
    f.estado = rbCanceladas->isChecked() ? EstadoNota::Canceladas : rbAmbas->isChecked() ? EstadoNota::Ambas : EstadoNota::Emitidas;
    f.modelo = cbbTipo->currentText();
    f.ncm = edtNcm->text();
    f.fantasia = fantasia();
    return notasPorNcm(m_ctx.dmgeral.UniConnection1, f);
}

TfrmRel_Fat_Produtos_Monofasicos::TfrmRel_Fat_Produtos_Monofasicos(shell::ui::CadastroContext ctx, QString pastaPrograma,
                                                                   shell::ui::TfrmLoading* loading, QWidget* parent)
    : JanelaRelatorio(std::move(ctx), std::move(pastaPrograma), loading, QStringLiteral("frmRel_Fat_Produtos_Monofasicos"),
                      QStringLiteral("Rel Fat Produtos Monofasicos"), QString(), parent)
{
    Mdt1 = data("Mdt1");
    Mdt2 = data("Mdt2");
    m_form->addRow(QStringLiteral("Período de Apuração"), periodo(this, Mdt1, QStringLiteral("À"), Mdt2));
    cbbCst = lista("cbbCst", {QStringLiteral("00"), QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04"),
                              QStringLiteral("05"), QStringLiteral("06"), QStringLiteral("07"), QStringLiteral("08"), QStringLiteral("09"),
                              QStringLiteral("49"), QStringLiteral("99")});
    // Editable, so a code outside the list can be typed; monta() reads the text and not the index.
    cbbCst->setEditable(true);
    m_form->addRow(QStringLiteral("CST do Pis/Cofins"), cbbCst);
}

void TfrmRel_Fat_Produtos_Monofasicos::aoMostrar()
{
    Mdt1->setDate(inicioDoMes());
    Mdt2->setDate(QDate::currentDate());
    // Puts the code back to "04" together with the dates, so a code typed earlier does not carry
    // over.
    cbbCst->setCurrentText(QStringLiteral("04"));
}

Relatorio TfrmRel_Fat_Produtos_Monofasicos::monta()
{
    return produtosMonofasicos(m_ctx.dmgeral.UniConnection1, {Mdt1->date(), Mdt2->date(), cbbCst->currentText(), fantasia()});
}

TfrmProdutos_cst_00_icm_0::TfrmProdutos_cst_00_icm_0(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading,
                                                     QWidget* parent)
    : JanelaRelatorio(std::move(ctx), std::move(pastaPrograma), loading, QStringLiteral("frmProdutos_cst_00_icm_0"),
                      QStringLiteral("Relatório Produtos de CST 00 e ICMS 0"), QString(), parent)
{
    dblkcbbIcminterno = consulta("dblkcbbIcminterno");
    m_form->addRow(QStringLiteral("Aliquota ICMS"), dblkcbbIcminterno);
}

// Sorted by aliquota although that column is not selected, so the entries run from the lowest rate
// up and not alphabetically.
void TfrmProdutos_cst_00_icm_0::aoMostrar()
{
    carrega(dblkcbbIcminterno, QStringLiteral("select codigo, descricao from icminterno order by aliquota"));
}

Relatorio TfrmProdutos_cst_00_icm_0::monta()
{
    // With no text in the combo the filter gets -1 and chave() is not called; with a rate whose
    // key is 3 it gets 3.
    return produtosCst00(m_ctx.dmgeral.UniConnection1, {dblkcbbIcminterno->currentText().isEmpty() ? -1 : chave(dblkcbbIcminterno), fantasia()});
}

} // namespace kiv::reports::ui
