/*
 * Runs two quotation dialogs. The first loads the quotation's lines into `linhas`, draws them with
 * a supplier box per row, and reads the grid back into `linhas` before a row is removed or the
 * split is handed to `desmembra`. `linhas` is therefore the real state and the grid a view that
 * `mostra` rebuilds. The second collects recipients in a grid whose last row stays blank, and
 * records their codes against the quotation, with or without printing a copy for each.
 */
#include "purchasing/pedidos/ui/TfrmOrdem_Compra_Desmembramento.h"

#include "shell/Valores.h"

#include "purchasing/pedidos/Sql_p.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::purchasing::pedidos::ui {

using namespace detalhe;
using platform::ui::DialogButton;
using platform::ui::DialogButtons;
using platform::ui::MessageIcon;

namespace {

// Closing the question any other way than with Ok counts as a no.
bool pergunta(platform::ui::DialogService& d, const QString& texto)
{
    return d.ask(QStringLiteral("Alerta"), texto, MessageIcon::Question, DialogButtons(DialogButton::Ok) | DialogButton::Cancel)
           == DialogButton::Ok;
}

} // namespace

// Suppliers are loaded before the lines because `mostra` builds a supplier box in every row from
// `m_fornecedores`.
TfrmOrdem_Compra_Desmembramento::TfrmOrdem_Compra_Desmembramento(ServicosPedidos servicos, int idCotacao, QWidget* parent)
    : QDialog(parent), m_s(std::move(servicos)), m_cotacao(idCotacao)
{
    setObjectName(QStringLiteral("TfrmOrdem_Compra_Desmembramento"));
    setWindowTitle(QStringLiteral("Desmembramento de Cotação"));
    resize(860, 420);
    auto* l = new QVBoxLayout(this);
    grdItens = new QTableWidget(0, 5);
    grdItens->setHorizontalHeaderLabels(
        {QStringLiteral("Descrição"), QStringLiteral("Marca"), QStringLiteral("Qtde"), QStringLiteral("Preco"), QStringLiteral("Fornecedor")});
    grdItens->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    l->addWidget(grdItens);
    auto* b = new QHBoxLayout;
    auto* btnGravar = new QPushButton(QStringLiteral("&Gravar"));
    auto* btnExcluir = new QPushButton(QStringLiteral("&Excluir Item"));
    auto* btnCancela = new QPushButton(QStringLiteral("&Cancela"));
    b->addStretch();
    for (QPushButton* p : {btnGravar, btnExcluir, btnCancela}) {
        // Without this, Enter in the dialog could press one of these buttons, Gravar included.
        p->setAutoDefault(false);
        b->addWidget(p);
    }
    l->addLayout(b);
    connect(btnGravar, &QPushButton::clicked, this, &TfrmOrdem_Compra_Desmembramento::btnGravarClick);
    connect(btnExcluir, &QPushButton::clicked, this, &TfrmOrdem_Compra_Desmembramento::btnExcluirItemClick);
    connect(btnCancela, &QPushButton::clicked, this, &QDialog::reject);

    for (const Linha& f : detalhe::linhas(*m_s.conexao,
                                          QStringLiteral("select codigo, fantasia from fornecedores where ativo = 'SIM' order by fantasia")))
        m_fornecedores << qMakePair(rowInt(f, "codigo"), texto(f, "fantasia").trimmed());
    linhas = linhasDesmembramento(*m_s.conexao, idCotacao);
    mostra();
}

// Rebuilds the grid from `linhas`. Whatever was typed and not yet taken over by `leGrade` is lost,
// so a caller with pending edits reads the grid first.
void TfrmOrdem_Compra_Desmembramento::mostra()
{
    grdItens->setRowCount(static_cast<int>(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i) {
        const LinhaDesmembramento& d = linhas[i];
        grdItens->setItem(i, 0, new QTableWidgetItem(d.descricao));
        grdItens->setItem(i, 1, new QTableWidgetItem(d.marca));
        grdItens->setItem(i, 2, new QTableWidgetItem(d.qtde.normalized().toString(QLatin1Char(','))));
        grdItens->setItem(i, 3, new QTableWidgetItem(d.preco.round(2).format(u"#,##0.00")));
        auto* c = new QComboBox;
        // The blank entry with code 0 stands for no supplier chosen and must stay at index 0, the
        // fallback used below.
        c->addItem(QString(), 0);
        for (const auto& [codigo, nome] : m_fornecedores)
            c->addItem(nome, codigo);
        // `findData` gives -1 when the line's supplier is 0-less or missing from the active list;
        // `max` turns that into 0, the blank entry.
        c->setCurrentIndex(std::max(0, c->findData(d.id_fornecedor)));
        // The table takes ownership of the box, and `leGrade` finds it again by row and column.
        grdItens->setCellWidget(i, 4, c);
    }
}

void TfrmOrdem_Compra_Desmembramento::btnExcluirItemClick()
{
    const int r = grdItens->currentRow();
    // With no current row `r` is -1, and the test stops before the question is asked.
    if (r < 0 || r >= linhas.size() || !pergunta(*m_s.dialogs, QStringLiteral("Deseja realmente excluir este item?")))
        return;
    leGrade(); // the other rows keep what was typed and chosen in them
    // Row `r` is also index `r` in `linhas`, since `mostra` draws one row per line in list order;
    // the redraw afterwards restores that match.
    linhas.removeAt(r);
    mostra();
}

// Grid row i goes back to `linhas[i]`. Text that is no number becomes 0 instead of stopping the
// read, and the description and brand cells are not read back.
void TfrmOrdem_Compra_Desmembramento::leGrade()
{
    for (int i = 0; i < linhas.size() && i < grdItens->rowCount(); ++i) {
        linhas[i].qtde = shell::leNumero(grdItens->item(i, 2)->text(), true).valor.value_or(Decimal());
        linhas[i].preco = shell::leNumero(grdItens->item(i, 3)->text(), true).valor.value_or(Decimal());
        // The cast is unchecked and relies on `mostra` having put a QComboBox in column 4 of every
        // row.
        linhas[i].id_fornecedor = static_cast<QComboBox*>(grdItens->cellWidget(i, 4))->currentData().toInt();
    }
}

void TfrmOrdem_Compra_Desmembramento::btnGravarClick()
{
    leGrade();
    const ResultadoDesmembramento r = desmembra(*m_s.conexao, m_cotacao, linhas);
    // A message from `desmembra` keeps the dialog open with the typed values still in the grid, so
    // the user can change them and press Gravar again.
    if (!r.mensagem.isEmpty()) {
        m_s.dialogs->alert(QStringLiteral("Alerta"), r.mensagem);
        return;
    }
    // Deleting the quotation is offered only after the split ended without a message. Either
    // answer closes the dialog as accepted.
    if (pergunta(*m_s.dialogs, QStringLiteral("Deseja deletar a cotação?")))
        excluiCotacao(*m_s.conexao, m_cotacao);
    accept();
}

// `cotacao` is called when recipients are recorded, not here, so the quotation number is the one
// current at that moment. It must be callable, while `imprime` may be empty.
TfrmOrdem_Compra_Fornecedores::TfrmOrdem_Compra_Fornecedores(ServicosPedidos servicos, std::function<int()> cotacao,
                                                             std::function<void(int)> imprime, QWidget* parent)
    : QDialog(parent), m_s(std::move(servicos)), m_cotacao(std::move(cotacao)), m_imprime(std::move(imprime))
{
    setObjectName(QStringLiteral("TfrmOrdem_Compra_Fornecedores"));
    setWindowTitle(QStringLiteral("Envia ordem de compra para  os fornecedores"));
    resize(620, 360);
    auto* l = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Destinatário")));
    dblkcbbDestinatario = new QComboBox;
    topo->addWidget(dblkcbbDestinatario, 1);
    btnBuscaFornecedor = new QPushButton(QStringLiteral("..."));
    btnBuscaFornecedor->setAutoDefault(false);
    btnBuscaFornecedor->setFixedWidth(28);
    topo->addWidget(btnBuscaFornecedor);
    // This is the one button left with auto-default, so Enter in the dialog can add the chosen
    // recipient.
    auto* mais = new QPushButton(QStringLiteral("+"));
    topo->addWidget(mais);
    l->addLayout(topo);
    // Recipients fill the rows above one blank last row, where "+" writes the next one.
    grdDestinatarios = new QTableWidget(1, 3);
    grdDestinatarios->horizontalHeader()->hide();
    grdDestinatarios->verticalHeader()->setDefaultSectionSize(20);
    grdDestinatarios->setColumnWidth(0, 48);
    grdDestinatarios->setColumnWidth(1, 280);
    grdDestinatarios->setColumnWidth(2, 243);
    // The code in column 0 is later read back as a number by `destinatarios`, so the cells are
    // closed to typing.
    grdDestinatarios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Arrows move between cells; Tab goes on to the buttons.
    grdDestinatarios->setTabKeyNavigation(false);
    l->addWidget(grdDestinatarios);
    auto* b = new QHBoxLayout;
    auto* btnExcluir = new QPushButton(QStringLiteral("Excluir Destinatário"));
    auto* btnImprimir = new QPushButton(QStringLiteral("Imprimir"));
    auto* btnEnviar = new QPushButton(QStringLiteral("Enviar"));
    auto* btnCancelar = new QPushButton(QStringLiteral("Cancelar"));
    for (QPushButton* p : {btnExcluir, btnImprimir, btnEnviar, btnCancelar}) {
        p->setAutoDefault(false);
        b->addWidget(p);
    }
    l->addLayout(b);
    connect(mais, &QPushButton::clicked, this, &TfrmOrdem_Compra_Fornecedores::btnAdicionaClick);
    connect(btnBuscaFornecedor, &QPushButton::clicked, this, &TfrmOrdem_Compra_Fornecedores::btnBuscaFornecedorClick);
    connect(btnExcluir, &QPushButton::clicked, this, &TfrmOrdem_Compra_Fornecedores::btnExcluirClick);
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmOrdem_Compra_Fornecedores::btnImprimirClick);
    connect(btnEnviar, &QPushButton::clicked, this, &TfrmOrdem_Compra_Fornecedores::btnEnviarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// The supplier box is refilled at every showing and so follows changes in the table; recipients
// already in the grid stay.
void TfrmOrdem_Compra_Fornecedores::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    dblkcbbDestinatario->clear();
    // The entry's data is a pair of texts, code first and e-mail second. `btnAdicionaClick` and
    // `btnBuscaFornecedorClick` read them by that position.
    for (const Linha& f : detalhe::linhas(*m_s.conexao, QStringLiteral("select codigo, fantasia, email from fornecedores"
                                                                       " where ativo = 'SIM' order by fantasia")))
        dblkcbbDestinatario->addItem(texto(f, "fantasia").trimmed(), QStringList{texto(f, "codigo"), texto(f, "email").trimmed()});
}

void TfrmOrdem_Compra_Fornecedores::btnAdicionaClick()
{
    const QStringList d = dblkcbbDestinatario->currentData().toStringList();
    // A box with nothing selected gives an empty list, and there is nothing to add.
    if (d.size() < 2)
        return;
    // With two recipients the grid has 3 rows, so r is 2, the blank one. It is filled, and the row
    // inserted at 3 becomes the new blank row.
    const int r = grdDestinatarios->rowCount() - 1;
    grdDestinatarios->setItem(r, 0, new QTableWidgetItem(d[0]));
    grdDestinatarios->setItem(r, 1, new QTableWidgetItem(dblkcbbDestinatario->currentText()));
    grdDestinatarios->setItem(r, 2, new QTableWidgetItem(d[1]));
    grdDestinatarios->insertRow(r + 1);
}

void TfrmOrdem_Compra_Fornecedores::btnBuscaFornecedorClick()
{
    if (!m_s.escolhe)
        return;
    const Escolhido e = m_s.escolhe(QStringLiteral("TfrmConsulta_fornecedor"), this);
    // The key is turned into a number and back so that it compares as plain digits with the stored
    // code. An invalid key gives an empty text, the loop does not run and the choice stays.
    const QString codigo = e.chave.isValid() ? QString::number(e.chave.toInt()) : QString();
    for (int i = 0; i < dblkcbbDestinatario->count() && !codigo.isEmpty(); ++i)
        if (dblkcbbDestinatario->itemData(i).toStringList().value(0) == codigo)
            dblkcbbDestinatario->setCurrentIndex(i);
}

// The blank last row stays, so "+" always has its row to write into.
void TfrmOrdem_Compra_Fornecedores::btnExcluirClick()
{
    const int r = grdDestinatarios->currentRow();
    if (r >= 0 && r < grdDestinatarios->rowCount() - 1)
        grdDestinatarios->removeRow(r);
}

QList<int> TfrmOrdem_Compra_Fornecedores::destinatarios() const
{
    QList<int> r;
    // Stops one short of the end to skip the blank row: 3 rows give two codes, and a lone blank
    // row gives an empty list.
    for (int i = 0; i + 1 < grdDestinatarios->rowCount(); ++i)
        if (const QTableWidgetItem* c = grdDestinatarios->item(i, 0))
            r << c->text().toInt();
    return r;
}

// Prints first and records afterwards, so an exception while printing leaves nothing recorded and
// the dialog open. The list is read once, so the printed and recorded suppliers are the same.
void TfrmOrdem_Compra_Fornecedores::btnImprimirClick()
{
    const QList<int> fs = destinatarios();
    for (int f : fs)
        if (m_imprime)
            m_imprime(f);
    RepositorioOrdens(*m_s.conexao).registraFornecedores(m_cotacao(), fs);
    accept();
}

// Records the same list as Imprimir but leaves the dialog open.
void TfrmOrdem_Compra_Fornecedores::btnEnviarClick()
{
    RepositorioOrdens(*m_s.conexao).registraFornecedores(m_cotacao(), destinatarios());
}

} // namespace kiv::purchasing::pedidos::ui
