/*
 * Finds customers by seller, place, segment and contact or purchase history, lets the user tick
 * them and moves them to another seller, or exports the list. On showing, prepara sets up the
 * filters; filtrar passes them through criterios to a search whose rows replace m_linhas. That
 * list, with its ok marks, is the state the other steps share: mostra draws the grid from it,
 * clicks and marcarTodos change the marks, and transferir hands it on with the seller chosen in
 * the small transfer dialog. A change to m_linhas therefore has to be followed by mostra.
 */
#include "sales/telemarketing/ui/TfrmManutencao_Tele_Marketing.h"

#include "platform/db/MemDataset.h"
#include "sales/telefone/ui/GradeLinhas.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::sales::telemarketing::ui {

namespace {

// Grid headings and export labels. celulas must return its values in this same order and number,
// fifteen at present.
const QStringList kTitulos {QStringLiteral("Ok"), QStringLiteral("Vendedor"), QStringLiteral("Representante"),
                            QStringLiteral("Dt Ult Venda"), QStringLiteral("S/ Venda"), QStringLiteral("S/ Contato"),
                            QStringLiteral("Dt Ult Contato"), QStringLiteral("Qtd Ped"), QStringLiteral("Cliente"),
                            QStringLiteral("Ramo Atividade"), QStringLiteral("UF"), QStringLiteral("Cidade"),
                            QStringLiteral("Endereço"), QStringLiteral("Tipo"), QStringLiteral("Dt.Cad")};

// The row as text, for both the grid and the export. The first value is left empty because each
// caller shows the ok mark in its own way: mostra as a tick box, exportar as SIM or NAO. A missing
// count gives an empty cell, while a count of 0 is printed as 0.
QStringList celulas(const LinhaManutencao& l)
{
    // QDate::toString returns an empty string for an invalid date, so a missing date gives a blank
    // cell.
    const auto d = [](const QDate& x) { return x.toString(QStringLiteral("dd/MM/yyyy")); };
    return {QString(), l.vendedor, l.representante, d(l.dataVenda), l.diasSemVenda ? QString::number(*l.diasSemVenda) : QString(),
            l.diasSemContato, d(l.dataContato), l.qtdv ? QString::number(*l.qtdv) : QString(), l.cliente, l.ramoAtividade,
            l.estado, l.cidade, l.rua, l.tp, d(l.dtcad)};
}

// A field for a number of days: digits only and at most four, so typing reaches 9999 at most. The
// pattern also accepts empty text, so the field can be left blank.
QLineEdit* dias(QWidget* pai)
{
    auto* e = new QLineEdit(pai);
    e->setMaxLength(4);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    return e;
}

} // namespace

TfrmManutencao_tele_marketing_transfere::TfrmManutencao_tele_marketing_transfere(const ServicosTelemarketing& s, QWidget* parent)
    : QDialog(parent), m_s(s)
{
    setObjectName(QStringLiteral("frmManutencao_tele_marketing_transfere"));
    setWindowTitle(QStringLiteral("Transferência de Clientes"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Transferir para:"), this));
    cbbVendedor = new QComboBox(this);
    cbbVendedor->setObjectName(QStringLiteral("cbbVendedor"));
    telefone::ui::carregaCombo(cbbVendedor, *s.conn, QStringLiteral("select codigo, nome from vendedores where ativo = 'SIM' order by nome"));
    v->addWidget(cbbVendedor);
    auto* b = new QHBoxLayout;
    btnTransferir = new QPushButton(QStringLiteral("Transferir"), this);
    btnTransferir->setObjectName(QStringLiteral("btnTransferir"));
    btnCancela = new QPushButton(QStringLiteral("Cancela"), this);
    btnCancela->setObjectName(QStringLiteral("btnCancela"));
    b->addWidget(btnTransferir);
    b->addWidget(btnCancela);
    v->addLayout(b);
    connect(btnTransferir, &QPushButton::clicked, this, &TfrmManutencao_tele_marketing_transfere::transferir);
    connect(btnCancela, &QPushButton::clicked, this, &QDialog::reject);
    cbbVendedor->setFocus();
}

// Ends the dialog with Accepted only when a seller is chosen and the question is answered with
// yes; without a simNao service the answer counts as no. Otherwise the dialog stays open and
// m_vendedor keeps its value.
void TfrmManutencao_tele_marketing_transfere::transferir()
{
    const int v = telefone::ui::codigoCombo(cbbVendedor);
    if (v <= 0) {
        m_s.avisa(QString(), QStringLiteral("Insira o nome do vendedor em que deseja tranferir os clientes."));
        return;
    }
    if (!m_s.simNao
        || !m_s.simNao(QStringLiteral("Manutenção de Tele Marketing"),
                         QStringLiteral("Deseja transferir os clientes para ") + cbbVendedor->currentText() + QStringLiteral(" ?")))
        return;
    m_vendedor = v;
    accept();
}

// Only builds and wires the widgets. The starting dates, the button states and the combo contents
// other than the state list come from prepara at showing.
TfrmManutencao_Tele_Marketing::TfrmManutencao_Tele_Marketing(ServicosTelemarketing s, QWidget* parent)
    : QDialog(parent), m_s(std::move(s))
{
    setObjectName(QStringLiteral("frmManutencao_Tele_Marketing"));
    setWindowTitle(QStringLiteral("Manutenção Tele Marketing "));
    resize(1000, 700);
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    cbbVendedor = new QComboBox(this);
    cbbVendedor->setObjectName(QStringLiteral("cbbVendedor"));
    cbbRepresentante = new QComboBox(this);
    cbbRepresentante->setObjectName(QStringLiteral("cbbRepresentante"));
    cbbTipo = new QComboBox(this);
    cbbTipo->setObjectName(QStringLiteral("cbbTipo"));
    cbbUf = new QComboBox(this);
    cbbUf->setObjectName(QStringLiteral("cbbUf"));
    cbbUf->addItems({QString(), QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AM"), QStringLiteral("AP"), QStringLiteral("BA"),
                     QStringLiteral("CE"), QStringLiteral("ES"), QStringLiteral("GO"), QStringLiteral("MA"), QStringLiteral("MG"),
                     QStringLiteral("MS"), QStringLiteral("MT"), QStringLiteral("PA"), QStringLiteral("PB"), QStringLiteral("PE"),
                     QStringLiteral("PI"), QStringLiteral("PR"), QStringLiteral("RJ"), QStringLiteral("RN"), QStringLiteral("RO"),
                     QStringLiteral("RR"), QStringLiteral("RS"), QStringLiteral("SC"), QStringLiteral("SE"), QStringLiteral("SP"),
                     QStringLiteral("TO")});
    edtBairro = new QLineEdit(this);
    edtBairro->setObjectName(QStringLiteral("edtBairro"));
    edtCidade = new QLineEdit(this);
    edtCidade->setObjectName(QStringLiteral("edtCidade"));
    cbbSegmento = new QComboBox(this);
    cbbSegmento->setObjectName(QStringLiteral("cbbSegmento"));
    edtNomeCliente = new QLineEdit(this);
    edtNomeCliente->setObjectName(QStringLiteral("edtNomeCliente"));
    btnCliente = new QPushButton(QStringLiteral("..."), this);
    btnCliente->setObjectName(QStringLiteral("btnCliente"));
    // textEdited fires for typing and not for setText, so the handler does not call itself, and a
    // name set by the customer look-up is left as it came.
    for (QLineEdit* e : {edtBairro, edtCidade, edtNomeCliente})
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) { e->setText(t.toUpper()); });
    rdbSemFiltro = new QRadioButton(QStringLiteral("Sem filtro"), this);
    rdbSemFiltro->setObjectName(QStringLiteral("rdbSemFiltro"));
    rdbPorData = new QRadioButton(QStringLiteral("Por data"), this);
    rdbPorData->setObjectName(QStringLiteral("rdbPorData"));
    rdbPorDias = new QRadioButton(QStringLiteral("Por dias"), this);
    rdbPorDias->setObjectName(QStringLiteral("rdbPorDias"));
    auto* grupo = new QButtonGroup(this);
    for (auto* r : {rdbSemFiltro, rdbPorData, rdbPorDias}) {
        grupo->addButton(r);
        // A change of choice fires toggled twice, once for the button going off and once for the
        // one going on. contato works from the current states, so the result is right after the
        // second call.
        connect(r, &QRadioButton::toggled, this, &TfrmManutencao_Tele_Marketing::contato);
    }
    dtpInicial = new QDateEdit(this);
    dtpInicial->setObjectName(QStringLiteral("dtpInicial"));
    dtpFinal = new QDateEdit(this);
    dtpFinal->setObjectName(QStringLiteral("dtpFinal"));
    edtDiasDe = dias(this);
    edtDiasDe->setObjectName(QStringLiteral("edtDiasDe"));
    edtDiasAte = dias(this);
    edtDiasAte->setObjectName(QStringLiteral("edtDiasAte"));
    edtDiasSemCompra = dias(this);
    edtDiasSemCompra->setObjectName(QStringLiteral("edtDiasSemCompra"));
    chkMostrarPedidos = new QCheckBox(QStringLiteral("Mostrar Pedidos"), this);
    chkMostrarPedidos->setObjectName(QStringLiteral("chkMostrarPedidos"));
    btnFiltrar = new QPushButton(QStringLiteral("Filtrar"), this);
    btnFiltrar->setObjectName(QStringLiteral("btnFiltrar"));
    btnMarcar = new QPushButton(QStringLiteral("Marcar/Desmarcar todos"), this);
    btnMarcar->setObjectName(QStringLiteral("btnMarcar"));
    int r = 0;
    // Puts a label at column c and its field at c + 1. r is captured by reference, so each ++r
    // below moves the fields that follow to a new row.
    const auto campo = [&](const QString& t, QWidget* w, int c) {
        g->addWidget(new QLabel(t, this), r, c);
        g->addWidget(w, r, c + 1);
    };
    campo(QStringLiteral("Nome do Vendedor"), cbbVendedor, 0);
    campo(QStringLiteral("Representantes"), cbbRepresentante, 2);
    campo(QStringLiteral("Tipo"), cbbTipo, 4);
    ++r;
    campo(QStringLiteral("Uf"), cbbUf, 0);
    campo(QStringLiteral("Bairro"), edtBairro, 2);
    campo(QStringLiteral(" Cidade"), edtCidade, 4);
    ++r;
    campo(QStringLiteral("Segmento de Mercado"), cbbSegmento, 0);
    campo(QStringLiteral("Nome Do Cliente"), edtNomeCliente, 2);
    g->addWidget(btnCliente, r, 4);
    ++r;
    g->addWidget(new QLabel(QStringLiteral("Contato"), this), r, 0);
    g->addWidget(rdbSemFiltro, r, 1);
    g->addWidget(rdbPorData, r, 2);
    g->addWidget(rdbPorDias, r, 3);
    ++r;
    campo(QStringLiteral("Data Inicial"), dtpInicial, 0);
    campo(QStringLiteral("Data Final"), dtpFinal, 2);
    ++r;
    campo(QStringLiteral("Dias do último contato de:"), edtDiasDe, 0);
    campo(QStringLiteral("Até:"), edtDiasAte, 2);
    campo(QStringLiteral("Sem Compra  N° Dias"), edtDiasSemCompra, 4);
    ++r;
    g->addWidget(chkMostrarPedidos, r, 0);
    g->addWidget(btnFiltrar, r, 1);
    g->addWidget(btnMarcar, r, 2);
    v->addLayout(g);
    grdClientes = new QTableWidget(0, static_cast<int>(kTitulos.size()), this);
    grdClientes->setObjectName(QStringLiteral("grdClientes"));
    grdClientes->setHorizontalHeaderLabels(kTitulos);
    grdClientes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(grdClientes, 1);
    auto* b = new QHBoxLayout;
    lblTotal = new QLabel(this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnTransferir = new QPushButton(QStringLiteral("Transferir"), this);
    btnTransferir->setObjectName(QStringLiteral("btnTransferir"));
    btnExportar = new QPushButton(QStringLiteral("Exportar"), this);
    btnExportar->setObjectName(QStringLiteral("btnExportar"));
    b->addWidget(lblTotal);
    b->addStretch();
    b->addWidget(btnFechar);
    b->addWidget(btnTransferir);
    b->addWidget(btnExportar);
    v->addLayout(b);
    connect(btnFiltrar, &QPushButton::clicked, this, &TfrmManutencao_Tele_Marketing::filtrar);
    connect(btnMarcar, &QPushButton::clicked, this, &TfrmManutencao_Tele_Marketing::marcarTodos);
    connect(btnTransferir, &QPushButton::clicked, this, &TfrmManutencao_Tele_Marketing::transferir);
    connect(btnExportar, &QPushButton::clicked, this, &TfrmManutencao_Tele_Marketing::exportar);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCliente, &QPushButton::clicked, this, [this] {
        if (!m_s.consultaCliente)
            return;
        const int id = m_s.consultaCliente(this);
        const auto l = consultaLinhas(*m_s.conn, QStringLiteral("select nome from clientes where id_cliente = :id"),
                                      {{QStringLiteral("id"), id}});
        if (!l.isEmpty())
            edtNomeCliente->setText(texto(l[0], QStringLiteral("nome")));
    });
    // Only a click in the Ok column changes a mark. The grid row serves directly as the index into
    // m_linhas, which holds as long as mostra writes the rows in list order and the grid is not
    // sorted.
    connect(grdClientes, &QTableWidget::cellClicked, this, [this](int linha, int coluna) {
        if (coluna != 0 || linha < 0 || linha >= m_linhas.size())
            return;
        m_linhas[linha].ok = !m_linhas[linha].ok;
        mostra();
    });
}

void TfrmManutencao_Tele_Marketing::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    prepara();
}

// Opens the date fields for Por data and the day fields for Por dias; with Sem filtro all four are
// closed. edtDiasSemCompra is outside this choice and stays usable.
void TfrmManutencao_Tele_Marketing::contato()
{
    dtpInicial->setEnabled(rdbPorData->isChecked());
    dtpFinal->setEnabled(rdbPorData->isChecked());
    edtDiasDe->setEnabled(rdbPorDias->isChecked());
    edtDiasAte->setEnabled(rdbPorDias->isChecked());
}

void TfrmManutencao_Tele_Marketing::prepara()
{
    lblTotal->clear();
    rdbSemFiltro->setChecked(true);
    // Called directly because setChecked emits toggled only when the state changes; with
    // rdbSemFiltro already chosen, nothing else would set the fields.
    contato();
    const QDate hoje = m_s.relogio.agora().date();
    // The range runs from yesterday to tomorrow: on 10 March it is 9 to 11 March.
    dtpInicial->setDate(hoje.addDays(-1));
    dtpFinal->setDate(hoje.addDays(1));
    btnTransferir->setEnabled(false);
    btnExportar->setEnabled(false);
    auto& c = *m_s.conn;
    telefone::ui::carregaCombo(cbbTipo, c, QStringLiteral("select id_tipo_historico, tipo from tipo_historico where ativo = 'SIM' order by tipo"));
    telefone::ui::carregaCombo(cbbVendedor, c, QStringLiteral("select codigo, nome from vendedores where ativo = 'SIM' order by nome"));
    telefone::ui::carregaCombo(cbbRepresentante, c,
                 QStringLiteral("select codigo, razao_social from representacoes where ativo = 'SIM' order by razao_social"));
    telefone::ui::carregaCombo(cbbSegmento, c, QStringLiteral("select codigo, descricao from segmercado order by descricao"));
    m_linhas.clear();
    mostra();
    edtNomeCliente->clear();
    edtCidade->clear();
    edtBairro->clear();
    cbbUf->setCurrentIndex(0);
    cbbVendedor->setCurrentIndex(0);
    cbbSegmento->setCurrentIndex(0);
    chkMostrarPedidos->setChecked(false);
}

// The dates and day texts are copied even while their fields are disabled, so f.contato is what
// tells which of them apply. The day limits stay text, which keeps a blank field distinct from 0.
FiltroManutencao TfrmManutencao_Tele_Marketing::criterios() const
{
    FiltroManutencao f;
    f.vendedor = telefone::ui::codigoCombo(cbbVendedor);
    f.representante = telefone::ui::codigoCombo(cbbRepresentante);
    // The type is passed by its text, unlike the seller, representative and segment, which go by
    // code; its code serves here only to tell a real choice from none.
    f.tipo = telefone::ui::codigoCombo(cbbTipo) > 0 ? cbbTipo->currentText() : QString();
    f.uf = cbbUf->currentText();
    f.bairro = edtBairro->text();
    f.cidade = edtCidade->text();
    f.nomeCliente = edtNomeCliente->text();
    f.segmento = telefone::ui::codigoCombo(cbbSegmento);
    f.contato = rdbPorData->isChecked() ? QStringLiteral("Por data") : rdbPorDias->isChecked() ? QStringLiteral("Por dias") : QStringLiteral("Sem filtro");
    f.dataInicial = dtpInicial->date();
    f.dataFinal = dtpFinal->date();
    f.diasDe = edtDiasDe->text();
    f.diasAte = edtDiasAte->text();
    f.diasSemCompra = edtDiasSemCompra->text();
    f.mostrarPedidos = chkMostrarPedidos->isChecked();
    return f;
}

void TfrmManutencao_Tele_Marketing::filtrar()
{
    // Runs behind the busy overlay, or directly when no ocupado service is set. The lines below
    // use the new m_linhas, so trabalha must not return before the load is done. The old list is
    // replaced, and the marks the user had set go with it.
    m_s.trabalha([this] { m_linhas = filtraManutencao(*m_s.conn, criterios(), m_s.relogio.agora()); });
    btnTransferir->setEnabled(!m_linhas.isEmpty());
    btnExportar->setEnabled(!m_linhas.isEmpty());
    mostra();
    lblTotal->setText(QStringLiteral("Total de cliente(s) retornado: ") + QString::number(m_linhas.size()));
    grdClientes->setFocus();
}

// Redraws the whole grid from m_linhas; an empty list leaves it with no rows. setItem takes
// ownership of the new item and deletes the one it replaces, so repeated calls do not pile up
// items.
void TfrmManutencao_Tele_Marketing::mostra()
{
    grdClientes->setRowCount(static_cast<int>(m_linhas.size()));
    for (int r = 0; r < m_linhas.size(); ++r) {
        const QStringList t = celulas(m_linhas[r]);
        for (int c = 0; c < t.size(); ++c) {
            auto* it = new QTableWidgetItem(t[c]);
            if (c == 0)
                it->setCheckState(m_linhas[r].ok ? Qt::Checked : Qt::Unchecked);
            grdClientes->setItem(r, c, it);
        }
    }
}

void TfrmManutencao_Tele_Marketing::marcarTodos()
{
    if (m_linhas.isEmpty()) {
        m_s.avisa(QString(), QStringLiteral("Sem clientes selecionados"));
        return;
    }
    inverteMarcas(m_linhas);
    mostra();
    grdClientes->selectRow(0);
}

void TfrmManutencao_Tele_Marketing::transferir()
{
    if (m_linhas.isEmpty()) {
        m_s.avisa(QString(), QStringLiteral("Sem clientes selecionados"));
        return;
    }
    TfrmManutencao_tele_marketing_transfere d(m_s, this);
    if (m_s.mostra(d) != QDialog::Accepted)
        return;
    (void)transfereClientes(*m_s.conn, m_linhas, d.vendedor());
    // Loads the list again with the same filters, so the grid shows the customers as they stand
    // after the transfer and the marks just used are not kept.
    filtrar();
}

// Copies the list into a dataset in memory, since exporta takes a dataset and not rows. All loaded
// rows go out, marked or not, with the mark written in the first column.
void TfrmManutencao_Tele_Marketing::exportar()
{
    if (!m_s.exporta)
        return;
    platform::db::MemDataset d;
    // Fields get the plain names c0, c1 and so on, while the titles, with their spaces and
    // slashes, serve as labels. Adding them in title order lets field(i) below match the values of
    // celulas.
    for (int i = 0; i < kTitulos.size(); ++i)
        d.addField(QStringLiteral("c%1").arg(i), platform::db::FieldType::String, 250).setDisplayLabel(kTitulos[i]);
    d.createDataset();
    for (const auto& l : m_linhas) {
        const QStringList c = celulas(l);
        d.append();
        for (int i = 0; i < c.size(); ++i)
            d.field(i).setValue(i == 0 ? (l.ok ? QStringLiteral("SIM") : QStringLiteral("NAO")) : c[i]);
        d.post();
    }
    // d ends with this method, so exporta must be done with it before returning.
    m_s.exporta(d);
}

} // namespace kiv::sales::telemarketing::ui
