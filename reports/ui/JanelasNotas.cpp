/*
 * Three dialogs that choose what goes into the invoice and freight reports: issued NF-e and NFC-e,
 * notes by CFOP, and freight per carrier. Each constructor lays out the fields, aoMostrar() loads
 * the look-ups and proposes a period, and monta() reads the fields and calls the report function
 * with the shared connection. The first dialog gathers its many options in filtro(), while the
 * other two build their short parameter lists in place. Search buttons open a consultation window
 * and put the chosen record's key into the combo beside them.
 */
#include "reports/ui/JanelasNotas.h"

#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "registers/consultas/ui/EscolhasCadastros.h"
#include "registers/produtos/ui/EscolhaProduto.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/JanelaRegistrada.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace kiv::reports::ui {

using platform::ui::guarded;

namespace {

// Puts two date fields on one form row with the given word between them. Nothing here checks that
// the first date comes before the second.
QHBoxLayout* periodo(QWidget* pai, QDateEdit* de, const QString& entre, QDateEdit* ate)
{
    auto* l = new QHBoxLayout;
    l->addWidget(de);
    l->addWidget(new QLabel(entre, pai));
    l->addWidget(ate);
    return l;
}

} // namespace

TfrmRel_Notas_Fiscais_Emitidas_Nfe_Nfce::TfrmRel_Notas_Fiscais_Emitidas_Nfe_Nfce(shell::ui::CadastroContext ctx, QString pastaPrograma,
                                                                                 shell::ui::TfrmLoading* loading, QWidget* parent)
    : JanelaRelatorio(std::move(ctx), std::move(pastaPrograma), loading, QStringLiteral("frmRel_Notas_Fiscais_Emitidas_Nfe_Nfce"),
                      QStringLiteral("Relatório de Notas Fiscais  (NF-e e NFC-e)"), QString(), parent)
{
    Mdt1 = data("Mdt1");
    Mdt2 = data("Mdt2");
    m_form->addRow(QStringLiteral("Período de Apuração"), periodo(this, Mdt1, QStringLiteral("A"), Mdt2));
    cbb1 = lista("cbb1", {QStringLiteral("NF-e"), QStringLiteral("NFC-e"), QStringLiteral("Ambas")});
    // Being editable, the combo accepts text outside the three items, and filtro() passes on
    // whatever it holds as modelo.
    cbb1->setEditable(true);
    m_form->addRow(QStringLiteral("Tipo de Nota"), cbb1);
    rb1 = new QRadioButton(QStringLiteral("Emitidas"), this);
    rb1->setObjectName(QStringLiteral("rb1"));
    rb2 = new QRadioButton(QStringLiteral("Canceladas"), this);
    rb2->setObjectName(QStringLiteral("rb2"));
    rb3 = new QRadioButton(QStringLiteral("Ambas"), this);
    rb3->setObjectName(QStringLiteral("rb3"));
    auto* status = new QHBoxLayout;
    for (auto* r : {rb1, rb2, rb3})
        status->addWidget(r);
    m_form->addRow(QStringLiteral("Status"), status);
    // These three buttons have no QButtonGroup. They exclude each other because Qt does that for
    // radio buttons with the same parent, so a second set added to this dialog would need groups.
    rb1->setChecked(true);
    cbb2 = lista("cbb2", {QStringLiteral("SIM"), QStringLiteral("NAO")});
    cbb2->setEditable(true);
    m_form->addRow(QStringLiteral("Mostra Produtos"), cbb2);
    dblkcbbCliente = consulta("dblkcbbCliente");
    dblkcbbID_PRODUTO = consulta("dblkcbbID_PRODUTO");
    dblkcbbFornecedores = consulta("dblkcbbFornecedores");
    m_form->addRow(QStringLiteral("Cliente"), comConsulta(dblkcbbCliente, "SpeedButton1", QStringLiteral("TfrmConsulta_Clientes"),
                                                          registers::consultas::ui::clienteAtual));
    // Products have their own search step instead of comConsulta(). If the window is unavailable,
    // the search reports false or no product is current, the combo keeps its value.
    m_form->addRow(QStringLiteral("Produto"), comBotao(dblkcbbID_PRODUTO, "btn1", [this] {
                       QDialog* w = janela(QStringLiteral("TfrmConsulta_Produtos"));
                       if (!w || !registers::produtos::ui::mostraConsultaProdutos(w))
                           return;
                       if (const auto p = registers::produtos::ui::produtoAtual(w))
                           poeChave(dblkcbbID_PRODUTO, p->idProduto);
                   }));
    m_form->addRow(QStringLiteral("Fornecedor"), comConsulta(dblkcbbFornecedores, "btn5", QStringLiteral("TfrmConsulta_fornecedor"),
                                                             registers::consultas::ui::fornecedorAtual));
    // The helpers above return the whole row and not the button, so the buttons are fetched by
    // object name. The names must equal those passed to the helpers, or findChild() returns null.
    SpeedButton1 = findChild<QPushButton*>(QStringLiteral("SpeedButton1"));
    btn1 = findChild<QPushButton*>(QStringLiteral("btn1"));
    btn5 = findChild<QPushButton*>(QStringLiteral("btn5"));
}

void TfrmRel_Notas_Fiscais_Emitidas_Nfe_Nfce::aoMostrar()
{
    carrega(dblkcbbCliente, QStringLiteral("select id_cliente, nome from clientes order by nome"));
    // The list shows fantasia but is sorted by razao_social, so the visible names may look out of
    // order.
    carrega(dblkcbbFornecedores, QStringLiteral("select codigo, fantasia from fornecedores order by razao_social"));
    carrega(dblkcbbID_PRODUTO, QStringLiteral("select id_produto, descricao from produtos order by descricao"));
    Mdt1->setDate(QDate::currentDate());
    Mdt2->setDate(QDate::currentDate());
    // Customer and product start with no choice, which filtro() reports as -1. The dates go back
    // to today and the status to issued, while cbb1 and cbb2 are not touched and keep their text.
    dblkcbbCliente->setCurrentIndex(-1);
    dblkcbbID_PRODUTO->setCurrentIndex(-1);
    rb1->setChecked(true);
}

FiltroNotasEmitidas TfrmRel_Notas_Fiscais_Emitidas_Nfe_Nfce::filtro()
{
    FiltroNotasEmitidas f;
    f.inicio = Mdt1->date();
    f.fim = Mdt2->date();
    f.modelo = cbb1->currentText();
    // Issued is the fallback when neither rb2 nor rb3 is checked.
    f.estado = rb2->isChecked() ? EstadoNota::Canceladas : rb3->isChecked() ? EstadoNota::Ambas : EstadoNota::Emitidas;
    // The comparison is exact: "SIM" turns the products on, and any other typed text, "sim"
    // included, leaves them off.
    f.mostraProdutos = cbb2->currentText() == QLatin1String("SIM");
    // Blank text is tested before the key because an editable combo can keep its current item
    // after the text has been erased. Such a field then gives -1, meaning no choice, instead of
    // the old key.
    auto valor = [](QComboBox* c) { return c->currentText().isEmpty() ? -1 : chave(c); };
    f.cliente = valor(dblkcbbCliente);
    f.produto = valor(dblkcbbID_PRODUTO);
    f.fornecedor = valor(dblkcbbFornecedores);
    return f;
}

Relatorio TfrmRel_Notas_Fiscais_Emitidas_Nfe_Nfce::monta()
{
    FiltroNotasEmitidas f = filtro();
    f.fantasia = fantasia();
    return notasEmitidas(m_ctx.dmgeral.UniConnection1, f);
}

TfrmRel_Notas_Cfop::TfrmRel_Notas_Cfop(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading,
                                       QWidget* parent)
    : JanelaRelatorio(std::move(ctx), std::move(pastaPrograma), loading, QStringLiteral("frmRel_Notas_Cfop"),
                      QStringLiteral("Relatório de Notas por CFOP"), QString(), parent)
{
    // The CFOP combo gets no search button, so its list is the only source of codes here.
    dtp1 = data("dtp1");
    dtp2 = data("dtp2");
    m_form->addRow(QStringLiteral("Período de Apuração"), periodo(this, dtp1, QStringLiteral("Até"), dtp2));
    dblkcbbCFOP = consulta("dblkcbbCFOP");
    m_form->addRow(QStringLiteral("CFOP"), dblkcbbCFOP);
}

void TfrmRel_Notas_Cfop::aoMostrar()
{
    dtp1->setDate(QDate::currentDate());
    dtp2->setDate(QDate::currentDate());
    // The code is both key and text.
    const QString antes = dblkcbbCFOP->currentText();
    // Clearing also drops the current text, which is why it was saved first. The items added below
    // carry no separate key.
    dblkcbbCFOP->clear();
    const auto r = m_ctx.dmgeral.UniConnection1.exec(QStringLiteral("select codigo from movimentoestoque order by codigo"), {},
                                                     platform::db::Repeat::IfSafe);
    for (int i = 0; i < r.rows(); ++i)
        dblkcbbCFOP->addItem(r.text(i, 0).trimmed());
    // Selects the earlier code again by its text. If it is no longer in the table, findText()
    // returns -1 and the combo is left without a choice.
    dblkcbbCFOP->setCurrentIndex(dblkcbbCFOP->findText(antes));
}

Relatorio TfrmRel_Notas_Cfop::monta()
{
    // The braces fill the parameters by position: start, end, CFOP text, fantasia. With no code
    // chosen the CFOP text is empty.
    return notasCfop(m_ctx.dmgeral.UniConnection1, {dtp1->date(), dtp2->date(), dblkcbbCFOP->currentText(), fantasia()});
}

TfrmRel_Transportadora_Fretes::TfrmRel_Transportadora_Fretes(shell::ui::CadastroContext ctx, QString pastaPrograma,
                                                             shell::ui::TfrmLoading* loading, QWidget* parent)
    : JanelaRelatorio(std::move(ctx), std::move(pastaPrograma), loading, QStringLiteral("frmRel_Transportadora_Fretes"),
                      QStringLiteral("Rel Transportadora"), QString(), parent)
{
    // The two buttons already exist when this body runs, so only their captions change.
    btnVisualizar->setText(QStringLiteral("Confirmar"));
    btnCancelar->setText(QStringLiteral("Fechar"));
    dblkcbbTransportadora = consulta("dblkcbbTransportadora");
    m_form->addRow(QStringLiteral("Transportadora"), comConsulta(dblkcbbTransportadora, "btnCadTransportadora",
                                                                 QStringLiteral("TfrmConsulta_Transportadoras"),
                                                                 registers::consultas::ui::transportadoraAtual));
    btnCadTransportadora = findChild<QPushButton*>(QStringLiteral("btnCadTransportadora"));
    JvDateEdit1 = data("JvDateEdit1");
    JvDateEdit2 = data("JvDateEdit2");
    m_form->addRow(QStringLiteral("De"), periodo(this, JvDateEdit1, QStringLiteral("Até"), JvDateEdit2));
}

void TfrmRel_Transportadora_Fretes::aoMostrar()
{
    // Only carriers with ativo = 'SIM' are offered.
    carrega(dblkcbbTransportadora, QStringLiteral("select codigo, razao_social from transportadoras where ativo = 'SIM' order by razao_social"));
    const QDate fim = QDate::currentDate();
    // The period runs from the first day of the previous month to today. On 31 March,
    // addMonths(-1) gives the last day of February and the start becomes 1 February. In January
    // both month and year step back, which is why the year is taken from antes too.
    const QDate antes = fim.addMonths(-1);
    JvDateEdit2->setDate(fim);
    JvDateEdit1->setDate(QDate(antes.year(), antes.month(), 1));
}

Relatorio TfrmRel_Transportadora_Fretes::monta()
{
    // A negative key, meaning no carrier chosen, is raised to 0 before the call. The invoice
    // dialog differs here: its filter keeps -1 for no choice.
    return fretesTransportadora(m_ctx.dmgeral.UniConnection1,
                                {JvDateEdit1->date(), JvDateEdit2->date(), std::max(0, chave(dblkcbbTransportadora)), fantasia()});
}

} // namespace kiv::reports::ui
