/*
 * Looks up service orders by four text filters and lets the user pick one. A search passes the
 * filters to os::pesquisaOS, keeps the rows it returns in m_linhas and shows them in the grid in
 * the same order. That shared order is what lets selecionada() turn the grid's current row back
 * into an order id. The window only ends with Ok or Cancel; whoever opened it reads selecionada()
 * afterwards.
 */
#include "services/ui/TfrmOS_Pesquisa.h"

#include "platform/ui/DialogService.h"
#include "services/ui/FichaOficina.h"
#include "shell/Tdmgeral.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace kiv::services::ui {

namespace {

QLineEdit* maiusculas(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    // textEdited fires for the user's typing but not for setText, so the handler does not call
    // itself. setText moves the cursor to the end, hence the saved position: typing b inside "AC"
    // gives "AbC" with the cursor at 2, and it is still at 2 in "ABC".
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        const int c = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(c);
    });
    return e;
}

QTableWidget* grade(QWidget* pai, const QStringList& titulos)
{
    auto* t = new QTableWidget(0, titulos.size(), pai);
    t->setObjectName(QStringLiteral("dbgrd1"));
    t->setHorizontalHeaderLabels(titulos);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    return t;
}

void poeLinha(QTableWidget* t, const QStringList& valores)
{
    // The old row count is also the index of the new row, which must exist before its cells are
    // set.
    const int r = t->rowCount();
    t->insertRow(r);
    for (int c = 0; c < valores.size(); ++c)
        t->setItem(r, c, new QTableWidgetItem(valores.at(c)));
}

// An invalid QDate formats to an empty string, so a missing date leaves its cell blank.
QString dataTexto(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
// Zero stands for no linked order and shows as a blank cell.
QString numero(int n) { return n ? QString::number(n) : QString(); }

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

} // namespace

TfrmOS_Pesquisa::TfrmOS_Pesquisa(ContextoOS contexto, QWidget* parent)
    : platform::ui::BaseWindow(parent), m_contexto(std::move(contexto))
{
    setObjectName(QStringLiteral("frmOS_Pesquisa"));
    setWindowTitle(QStringLiteral("OS Pesquisa"));
    buildUi();
}

void TfrmOS_Pesquisa::buildUi()
{
    edt1 = maiusculas(this, "edt1");
    edt2 = maiusculas(this, "edt2");
    edt3 = maiusculas(this, "edt3");
    edt4 = maiusculas(this, "edt4");
    btnOS_Pesquisa = botao(this, "btnOS_Pesquisa", QStringLiteral("OK"));
    dbgrd1 = grade(this, {QStringLiteral("Num. OS"), QStringLiteral("Cliente"), QStringLiteral("Placa"), QStringLiteral("Data OS"),
                          QStringLiteral("Data Fechamento"), QStringLiteral("Total Bruto"), QStringLiteral("Total Liq."),
                          QStringLiteral("Situação"), QStringLiteral("Num Pedido Consumo"), QStringLiteral("Num Pedido Pecas")});
    btn3 = botao(this, "btn3", QStringLiteral("Selecionar"));
    btn2 = botao(this, "btn2", QStringLiteral("Cancelar"));
    auto* g = new QGridLayout(this);
    poe(g, 0, 0, QStringLiteral("OS"), edt1);
    poe(g, 0, 1, QStringLiteral("Pedido Peças"), edt2);
    poe(g, 0, 2, QStringLiteral("Pedido Consumo"), edt3);
    poe(g, 0, 3, QStringLiteral("Placa"), edt4);
    g->addWidget(btnOS_Pesquisa, 1, 4);
    g->addWidget(dbgrd1, 2, 0, 1, 5);
    g->addWidget(btn3, 3, 3);
    g->addWidget(btn2, 3, 4);
    aoClicar(this, btnOS_Pesquisa, &TfrmOS_Pesquisa::btnOS_PesquisaClick);
    aoClicar(this, btn3, &TfrmOS_Pesquisa::btn3Click);
    aoClicar(this, btn2, &TfrmOS_Pesquisa::btn2Click);
}

void TfrmOS_Pesquisa::FormShow()
{
    // The other filters keep their text between searches.
    m_linhas.clear();
    dbgrd1->setRowCount(0);
    edt1->clear();
}

void TfrmOS_Pesquisa::btnOS_PesquisaClick()
{
    // The old result goes before the query runs, so after an error both list and grid are empty
    // and selecionada() finds nothing.
    m_linhas.clear();
    dbgrd1->setRowCount(0);
    const auto r = os::pesquisaOS(m_contexto.cadastro.dmgeral.UniConnection1,
                                  {edt1->text(), edt2->text(), edt3->text(), edt4->text()});
    if (!r.erro.isEmpty()) {
        m_contexto.cadastro.dialogs.showMessage(r.erro);
        return;
    }
    m_linhas = r.linhas;
    for (const auto& l : m_linhas)
        poeLinha(dbgrd1, {QString::number(l.idOs), l.nome, l.placa, dataTexto(l.dataOs), dataTexto(l.dataFechamento), l.bruto.format(u"#,##0.00"),
                          l.liquido.format(u"#,##0.00"), l.situacao, numero(l.numPedidoConsumo), numero(l.numPedidoPecas)});
    // Selecting the first row also makes it current, so Selecionar works straight after a search.
    if (!m_linhas.isEmpty())
        dbgrd1->selectRow(0);
}

std::optional<int> TfrmOS_Pesquisa::selecionada() const
{
    // currentRow() is -1 when no cell is current. Sorting the grid alone would break the match
    // with m_linhas.
    const int r = dbgrd1->currentRow();
    if (r < 0 || r >= m_linhas.size())
        return std::nullopt;
    return m_linhas.at(r).idOs;
}

void TfrmOS_Pesquisa::btn3Click() { setModalResult(platform::ui::ModalResult::Ok); }
void TfrmOS_Pesquisa::btn2Click() { setModalResult(platform::ui::ModalResult::Cancel); }

} // namespace kiv::services::ui
