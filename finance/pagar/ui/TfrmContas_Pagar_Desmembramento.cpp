/*
 * Replaces a group of open titles by a new series of instalments. Showing the window copies the
 * payables screen's restricted list into m_antigos, where clicks mark or unmark titles, and
 * leaving that grid sums the marked ones into the total. Generating turns total, discount, number
 * of instalments and issue date into m_novos and fills the lower grid, which then becomes the
 * source of the data. Saving reads that grid back, checks it, writes it, prints the new titles and
 * has the payables screen filter again. The total must be set through inicia before the window is
 * shown, because FormShow does not compute it.
 */
#include "finance/pagar/ui/TfrmContas_Pagar_Desmembramento.h"

#include "finance/pagar/ui/TfrmContas_Pagar.h"
#include "finance/pagar/ui/UiPagar.h"
#include "platform/db/Connection.h"
#include "platform/report/MemoryDataSource.h"
#include "platform/report/Report.h"
#include "platform/report/TemplateLocator.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "shell/Tdmgeral.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::finance::pagar::ui {

using namespace platform::ui;

TfrmContas_Pagar_Desmembramento::TfrmContas_Pagar_Desmembramento(TfrmContas_Pagar& tela, QWidget* parent)
    : BaseWindow(parent), m_tela(tela)
{
    setObjectName(QStringLiteral("frmContas_Pagar_Desmembramento"));
    setWindowTitle(QStringLiteral("Contas Pagar Desmembramento"));
    setFont(uiFont(QStringLiteral("Tahoma"), 12));
    auto* raiz = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    edtTotal = edit(this, "edtTotal");
    edtTotal->setEnabled(false);
    dblkcbbTipo = comboConsulta(this, "dblkcbbTipo");
    dblkcbbLocalizacao = comboConsulta(this, "dblkcbbLocalizacao");
    dblkcbbOperacao = comboConsulta(this, "dblkcbbOperacao");
    dblkcbbPlano = comboConsulta(this, "dblkcbbPlano");
    edtParcelas = edit(this, "edtParcelas");
    edtParcelas->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtParcelas));
    edtEmissao = dataEdit(this, "edtEmissao");
    edtDesconto = edit(this, "edtDesconto");
    edtDesconto->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,.]*")), edtDesconto));
    btnGerar = botao(this, "btnGerar", QStringLiteral("Gerar"));
    const QList<std::pair<QString, QWidget*>> campos {
        {QStringLiteral("Total dos Títulos"), edtTotal}, {QStringLiteral("Tipo de Título"), dblkcbbTipo},
        {QStringLiteral("Localização"), dblkcbbLocalizacao}, {QStringLiteral("Operação"), dblkcbbOperacao},
        {QStringLiteral("Plano de Conta"), dblkcbbPlano}, {QStringLiteral("Parcelas"), edtParcelas},
        {QStringLiteral("Data de Emissão"), edtEmissao}, {QStringLiteral("Desconto"), edtDesconto}};
    // Four fields to a line, each label in the grid row above its control: i = 5 gives 5 / 4 * 2 =
    // 2, so the label sits at row 2, column 1 and the control at row 3, column 1.
    for (int i = 0; i < campos.size(); ++i) {
        g->addWidget(new QLabel(campos[i].first, this), i / 4 * 2, i % 4);
        g->addWidget(campos[i].second, i / 4 * 2 + 1, i % 4);
    }
    g->addWidget(btnGerar, 3, 4);
    raiz->addLayout(g);
    dbgrdAntigos = grade(this, "dbgrdAntigos",
                         {QStringLiteral("OK"), QStringLiteral("Titulo"), QStringLiteral("Fornecedor"), QStringLiteral("Emissão"),
                          QStringLiteral("Vencimento"), QStringLiteral("Valor"), QStringLiteral("Boleto"), QStringLiteral("Num Banco")});
    dbgrdAntigos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    raiz->addWidget(dbgrdAntigos, 1);
    dbgrdNovos = grade(this, "dbgrdNovos", {QStringLiteral("Título"), QStringLiteral("Data Emissão"),
                                            QStringLiteral("Data Vencimento"), QStringLiteral("Valor")});
    raiz->addWidget(dbgrdNovos, 1);
    auto* b = new QHBoxLayout;
    btnGravar = botao(this, "btnGravar", QStringLiteral("&Gravar"));
    btnCancelar = botao(this, "btnCancelar", QStringLiteral("&Cancelar"));
    b->addStretch(1);
    b->addWidget(btnGravar);
    b->addWidget(btnCancelar);
    raiz->addLayout(b);
    setCancelButton(btnCancelar);
    setEnterAsTab(true);
    resize(900, 620);
    connect(btnGerar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnGerarClick(); }); });
    connect(btnGravar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnGravarClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { close(); });
    // Only the OK column toggles a title; clicks on the other columns just select the cell.
    connect(dbgrdAntigos, &QTableWidget::cellClicked, this, [this](int linha, int coluna) {
        if (coluna == 0)
            alternaOk(linha);
    });
    onExit(dbgrdAntigos, [this] { gradeAntigosExit(); });
    onExit(edtDesconto, [this] { edtDescontoExit(); });
}

// The field is disabled, so its text changes only here and in gradeAntigosExit. Generating and
// saving both parse this text again with leValor, which makes it the working total and not just a
// display.
void TfrmContas_Pagar_Desmembramento::inicia(const Decimal& total)
{
    edtTotal->setText(total.format(u"###0.00"));
}

// Runs at every show, so marks, generated instalments and combo choices from an earlier use are
// dropped. The total is left alone and keeps what inicia wrote.
void TfrmContas_Pagar_Desmembramento::FormShow()
{
    edtDesconto->setText(QStringLiteral("0,00"));
    edtParcelas->setText(QStringLiteral("1"));
    // A date box is never empty: left at its own default the new titles would be dated 01/01/2000.
    edtEmissao->setDate(QDate::currentDate());
    auto& conn = m_tela.contexto().dmgeral.UniConnection1;
    recarrega(dblkcbbTipo, conn, QStringLiteral("select codigo, descricao from tipostitulo"));
    recarrega(dblkcbbLocalizacao, conn, QStringLiteral("select codigo, descricao from localizatitulo"));
    recarrega(dblkcbbOperacao, conn, QStringLiteral("select codigo, descricao from operacaocobranca"));
    recarrega(dblkcbbPlano, conn, QStringLiteral("select codigo, descricao from planocontadespesa order by descricao"));
    m_antigos.clear();
    m_novos.clear();
    const auto& lista = m_tela.restrita();
    // Supplier id and name come from the first title only, so the list is expected to hold a
    // single supplier. An empty list gives id 0 and an empty name.
    m_fornecedor = lista.isEmpty() ? 0 : lista.first().idFornecedor;
    m_nomeFornecedor = lista.isEmpty() ? QString() : lista.first().fornecedor;
    m_filial = filialAtual(m_tela.contexto().dmgeral);
    // Every title starts marked, and the order of restrita() is kept because mostraAntigos matches
    // the two lists by position.
    for (const auto& t : lista)
        m_antigos << TituloAgrupado {t.id, t.titulo, t.valor, true};
    mostraAntigos();
    mostraNovos();
}

// Row i joins the mark, number and value in m_antigos with the supplier and dates at the same
// index of restrita(). The two lists must therefore keep the same order while the window is open;
// value(i) returns a default title instead of reading out of range if the other list is shorter.
void TfrmContas_Pagar_Desmembramento::mostraAntigos()
{
    const auto& lista = m_tela.restrita();
    dbgrdAntigos->setRowCount(static_cast<int>(m_antigos.size()));
    for (int i = 0; i < m_antigos.size(); ++i) {
        const auto& t = m_antigos[i];
        const auto& o = lista.value(i);
        celula(dbgrdAntigos, i, 0, t.ok ? QStringLiteral("SIM") : QStringLiteral("NAO"));
        celula(dbgrdAntigos, i, 1, t.titulo);
        celula(dbgrdAntigos, i, 2, o.fornecedor);
        celula(dbgrdAntigos, i, 3, dataTexto(o.emissao));
        celula(dbgrdAntigos, i, 4, dataTexto(o.vencimento));
        celula(dbgrdAntigos, i, 5, formataValor(t.valor, QStringLiteral("R$ #,##0.00")), true);
        celula(dbgrdAntigos, i, 6, QString());
        celula(dbgrdAntigos, i, 7, QString());
    }
}

void TfrmContas_Pagar_Desmembramento::mostraNovos()
{
    dbgrdNovos->setRowCount(static_cast<int>(m_novos.size()));
    for (int i = 0; i < m_novos.size(); ++i) {
        celula(dbgrdNovos, i, 0, m_novos[i].titulo);
        celula(dbgrdNovos, i, 1, dataTexto(m_novos[i].emissao));
        // The issue date is locked because novos() takes it from m_novos, so a change typed in
        // this cell would be ignored.
        dbgrdNovos->item(i, 1)->setFlags(dbgrdNovos->item(i, 1)->flags() & ~Qt::ItemIsEditable);
        celula(dbgrdNovos, i, 2, dataTexto(m_novos[i].vencimento));
        celula(dbgrdNovos, i, 3, formataValor(m_novos[i].valor, QStringLiteral("#,##0.00")), true);
    }
}

// Reads the instalments as they stand in the grid, including what the user typed over the
// generated values. It needs each row to have been filled by mostraNovos, since it uses the items
// without a null check. A due date must match dd/MM/yyyy: "15/03/2025" is read, while "31/02/2025"
// gives an invalid QDate. A value that leValor cannot read becomes zero.
QList<NovaParcela> TfrmContas_Pagar_Desmembramento::novos() const
{
    QList<NovaParcela> r;
    for (int i = 0; i < dbgrdNovos->rowCount(); ++i)
        r << NovaParcela {dbgrdNovos->item(i, 0)->text().trimmed(), m_novos.value(i).emissao,
                          QDate::fromString(dbgrdNovos->item(i, 2)->text(), QStringLiteral("dd/MM/yyyy")),
                          leValor(dbgrdNovos->item(i, 3)->text()).value_or(Decimal())};
    return r;
}

// Flips the mark and redraws the grid, but leaves the total as it was; that follows in
// gradeAntigosExit once the focus leaves the grid.
void TfrmContas_Pagar_Desmembramento::alternaOk(int linha)
{
    if (linha < 0 || linha >= m_antigos.size())
        return;
    m_antigos[linha].ok = !m_antigos[linha].ok;
    mostraAntigos();
}

// Sums the marked titles only. With 100.00 and 250.50 marked and 80.00 unmarked the total becomes
// 350.50; with nothing marked it is zero.
void TfrmContas_Pagar_Desmembramento::gradeAntigosExit()
{
    Decimal soma;
    for (const auto& t : m_antigos)
        if (t.ok)
            soma += t.valor;
    edtTotal->setText(soma.format(u"###0.00"));
}

// An empty discount becomes 0,00 and a readable one is put in the standard format. Text that the
// validator lets through but leValor cannot read stays as typed.
void TfrmContas_Pagar_Desmembramento::edtDescontoExit()
{
    if (edtDesconto->text().trimmed().isEmpty()) {
        edtDesconto->setText(QStringLiteral("0,00"));
        return;
    }
    if (const auto v = leValor(edtDesconto->text()))
        edtDesconto->setText(formataValor(*v));
}

void TfrmContas_Pagar_Desmembramento::btnGerarClick()
{
    auto& dialogs = m_tela.contexto().dialogs;
    // The conditions are all evaluated while the array is built, but the loop below stops at the
    // first failure, so the order of the entries is the order in which the user is asked. A combo
    // key of zero or less counts as nothing chosen.
    const struct {
        bool falha;
        const char* texto;
        QWidget* foco;
    } checks[] = {
        {edtParcelas->text().trimmed().isEmpty(), "Digite a quantidade de parcelas", edtParcelas},
        {chave(dblkcbbTipo) <= 0, "Digite o tipo de titulo", dblkcbbTipo},
        {chave(dblkcbbLocalizacao) <= 0, "Digite a localização de titulo", dblkcbbLocalizacao},
        {chave(dblkcbbOperacao) <= 0, "Digite a operação", dblkcbbOperacao},
        {chaveTexto(dblkcbbPlano).isEmpty(), "Digite o plano de contas ", dblkcbbPlano},
        {!edtEmissao->date().isValid(), "Digite a data de emissão ", edtEmissao},
    };
    for (const auto& c : checks)
        if (c.falha) {
            dialogs.alert(QStringLiteral("Atenção"), QString::fromUtf8(c.texto));
            c.foco->setFocus();
            return;
        }
    // Generating again replaces m_novos and redraws the grid, so changes typed into the earlier
    // instalments are lost.
    m_novos = geraAgrupamento(leValor(edtTotal->text()).value_or(Decimal()), leValor(edtDesconto->text()).value_or(Decimal()),
                              edtParcelas->text().toInt(), edtEmissao->date());
    mostraNovos();
    dbgrdNovos->setFocus();
}

// Header values are taken from the controls and the instalments from the grid, once, so the same
// list is checked, written and printed. A failed check or a Recusa from the write shows its text
// and leaves the window open with the input intact.
void TfrmContas_Pagar_Desmembramento::btnGravarClick()
{
    auto& ctx = m_tela.contexto();
    Agrupamento a;
    a.idFornecedor = m_fornecedor;
    a.idFilial = m_filial;
    a.tipo = chave(dblkcbbTipo);
    a.localizacao = chave(dblkcbbLocalizacao);
    a.operacao = chave(dblkcbbOperacao);
    a.plano = chaveTexto(dblkcbbPlano);
    a.total = leValor(edtTotal->text()).value_or(Decimal());
    a.desconto = leValor(edtDesconto->text()).value_or(Decimal());
    const auto lista = novos();
    // An empty string means the group was accepted.
    const QString erro = confereAgrupamento(ctx.dmgeral.UniConnection1, a, lista);
    if (!erro.isEmpty()) {
        ctx.dialogs.alert(QStringLiteral("Alerta"), erro);
        return;
    }
    QStringList agrupados;
    try {
        agrupados = gravaAgrupamento(ctx.dmgeral.UniConnection1, autor(ctx), a, m_antigos, lista);
    } catch (const Recusa& r) {
        ctx.dialogs.alert(QStringLiteral("Alerta"), r.texto());
        return;
    }
    // relatorio prints m_novos, so it must first take over the rows as edited and saved; otherwise
    // the paper would show the generated values.
    m_novos = lista;
    relatorio(m_nomeFornecedor, agrupados);
    m_tela.btnFiltrarClick();
    close();
}

// Prints the instalments in m_novos together with the numbers of the titles they replace. It reads
// the type's name from the combo, so it has to run while the window still holds the user's choice.
void TfrmContas_Pagar_Desmembramento::relatorio(const QString& fornecedor, const QStringList& agrupados)
{
    platform::report::MemoryDataSource dados({QStringLiteral("titulo"), QStringLiteral("emissao"), QStringLiteral("vencimento"),
                                              QStringLiteral("valor"), QStringLiteral("tipo_titulo")});
    for (const auto& n : m_novos)
        dados.addRow({n.titulo, n.emissao, n.vencimento, QVariant::fromValue(n.valor), dblkcbbTipo->currentText()});
    const platform::report::TemplateLocator locator(m_tela.pastaPrograma());
    auto report = platform::report::Report::fromFile(
        locator.chooseByName(QStringLiteral("financeiro"), QStringLiteral("contas_pagar_titulos_gerados")));
    // The report receives the address of a local object, so preparing and showing it must both
    // finish before this method returns.
    report.setDataSource(QStringLiteral("frxDBTitulos_Gerados"), &dados);
    QString referentes;
    // Each number is followed by a separator, the last one too: titles 101 and 102 give "101, 102,
    // ".
    for (const auto& t : agrupados)
        referentes += t + QStringLiteral(", ");
    // Both memos are optional in the template; one that lacks them still prints.
    if (report.hasObject(QStringLiteral("memFornecedor")))
        report.setText(QStringLiteral("memFornecedor"), fornecedor);
    if (report.hasObject(QStringLiteral("memReferentes")))
        report.setText(QStringLiteral("memReferentes"), referentes);
    report.prepare();
    // A hook set on the payables screen takes the place of the modal preview.
    if (m_tela.mostraRelatorio)
        m_tela.mostraRelatorio(report);
    else {
        platform::report::ReportPreview preview(report, this);
        preview.exec();
    }
}

} // namespace kiv::finance::pagar::ui
