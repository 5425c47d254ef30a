/*
 * Implements two customer dialogs over a shared database connection. The credit window is used in
 * two steps: atualiza stores the customer code and fills the summary, then showing the window
 * loads the titles through the filter buttons. The authorisation window runs abre, then exec, then
 * autorizado: abre lists the authorised buyers and resets the mark, confirmar sets it on a match
 * or a supervisor's release, and the caller reads it afterwards. Alerts, questions and releases
 * are functions passed in by the caller.
 */
#include "sales/ui/TfrmConsulta_Cliente_Credito.h"

#include "platform/db/Connection.h"

#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::sales::ui {

namespace {

// An invalid date, such as a title not yet paid, gives an empty cell.
QString textoData(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

} // namespace

TfrmConsulta_Cliente_Credito::TfrmConsulta_Cliente_Credito(platform::db::Connection& conn, QWidget* parent)
    : QDialog(parent), m_conn(conn)
{
    setObjectName(QStringLiteral("frmConsulta_Cliente_Credito"));
    setWindowTitle(QStringLiteral("Consulta Cliente Credito"));
    auto* raiz = new QHBoxLayout(this);
    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(new QLabel(QStringLiteral("Resumo"), this));
    grdResumo = new QTableWidget(12, 2, this);
    grdResumo->horizontalHeader()->hide();
    grdResumo->verticalHeader()->hide();
    grdResumo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdResumo->setColumnWidth(0, 200);
    grdResumo->setColumnWidth(1, 100);
    // Arrows move between cells; Tab goes on to the filter and the titles.
    grdResumo->setTabKeyNavigation(false);
    esquerda->addWidget(grdResumo);
    raiz->addLayout(esquerda);
    auto* direita = new QVBoxLayout;
    auto* filtro = new QHBoxLayout;
    rbTodos = new QRadioButton(QStringLiteral("Todos"), this);
    rbVencidos = new QRadioButton(QStringLiteral("Vencidos"), this);
    rbPagos = new QRadioButton(QStringLiteral("Pagos"), this);
    for (QRadioButton* r : {rbTodos, rbVencidos, rbPagos}) {
        filtro->addWidget(r);
        // Changing the choice makes two buttons emit toggled, the one switched off and the one
        // switched on. Reacting only to the latter runs the query once per change.
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                carregaTitulos();
        });
    }
    filtro->addStretch();
    direita->addLayout(filtro);
    grdTitulos = new QTableWidget(0, 11, this);
    grdTitulos->setHorizontalHeaderLabels({QStringLiteral("Vencimento"), QStringLiteral("Valor"), QStringLiteral("Cliente"),
                                           QStringLiteral("Título"), QStringLiteral("Emissão"), QStringLiteral("Valor Pago"),
                                           QStringLiteral("Total"), QStringLiteral("Dias"), QStringLiteral("Dias Atraso"),
                                           QStringLiteral("Pagamento"), QStringLiteral("Obs")});
    grdTitulos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTitulos->setSortingEnabled(true);
    grdTitulos->setTabKeyNavigation(false);
    direita->addWidget(grdTitulos, 1);
    direita->addWidget(new QLabel(QStringLiteral("OBS"), this));
    mmoObs = new QPlainTextEdit(this);
    mmoObs->setReadOnly(true);
    mmoObs->setMaximumHeight(60);
    direita->addWidget(mmoObs);
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    direita->addWidget(fechar, 0, Qt::AlignRight);
    raiz->addLayout(direita, 1);
    // The note is read from the cell in column 10 of the grid, not from m_titulos, because a click
    // on a header sorts the grid and its rows then no longer follow the list's order. Row -1, when
    // nothing is current, empties the box.
    connect(grdTitulos, &QTableWidget::currentCellChanged, this, [this](int linha) {
        const auto* obs = linha >= 0 ? grdTitulos->item(linha, 10) : nullptr;
        mmoObs->setPlainText(obs ? obs->text() : QString());
    });
    resize(1000, 420);
}

// Must run before the window is shown: showEvent loads the titles for the code stored here. A
// value that does not convert to a number becomes customer 0. The grid was created with 12 rows,
// so the list below has to keep exactly 12 entries.
void TfrmConsulta_Cliente_Credito::atualiza(const QVariant& idCliente)
{
    m_idCliente = idCliente.toInt();
    const ResumoCredito r = resumoCredito(m_conn, m_idCliente);
    const QList<std::pair<QString, QString>> linhas = {
        {QStringLiteral("Limite cadastro"), r.limite.format(u"#,##0.00")},
        {QStringLiteral("Créditos do cliente"), r.creditos.format(u"#,##0.00")},
        {QStringLiteral("Parcelas vencidas"), r.vencidas.format(u"#,##0.00")},
        {QStringLiteral("Parcelas a vencer"), r.aVencer.format(u"#,##0.00")},
        {QStringLiteral("Total geral a receber"), r.totalReceber.format(u"#,##0.00")},
        {QStringLiteral("Total de compras a prazo"), r.comprasPrazo.format(u"#,##0.00")},
        {QStringLiteral("Total compras a vista"), r.comprasVista.format(u"#,##0.00")},
        {QStringLiteral("Total geral do cliente"), r.totalGeral.format(u"#,##0.00")},
        {QStringLiteral("Limite disponível"), r.limiteDisponivel.format(u"#,##0.00")},
        {QStringLiteral("Total de titulos"), QString::number(r.totalTitulos)},
        {QStringLiteral("Títulos pagos em atraso"), QString::number(r.pagosAtraso)},
        {QStringLiteral("Media de atraso"), r.mediaAtraso.format(u"#0")},
    };
    for (int i = 0; i < linhas.size(); ++i) {
        for (int c = 0; c < 2; ++c) {
            auto* cel = new QTableWidgetItem(c == 0 ? linhas[i].first : linhas[i].second);
            QFont f = cel->font();
            // Rows 4 to 7 are the totals, from "Total geral a receber" to "Total geral do
            // cliente". Inserting a line above them shifts this range.
            f.setBold(i >= 4 && i <= 7);
            cel->setFont(f);
            if (c == 1)
                cel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdResumo->setItem(i, c, cel);
        }
    }
}

void TfrmConsulta_Cliente_Credito::showEvent(QShowEvent* e)
{
    rbTodos->setChecked(true);
    carregaTitulos();
    QDialog::showEvent(e);
}

void TfrmConsulta_Cliente_Credito::carregaTitulos()
{
    // Neither "Vencidos" nor "Pagos" checked falls back to all titles, which also covers the state
    // before any button has been chosen.
    const FiltroTitulos f = rbVencidos->isChecked() ? FiltroTitulos::Vencidos
        : rbPagos->isChecked()                      ? FiltroTitulos::Pagos
                                                    : FiltroTitulos::Todos;
    m_titulos = titulosCliente(m_conn, m_idCliente, f);
    // With sorting on, each setItem in the sorted column could move the row being filled, and the
    // remaining cells would land in another title's row. Switching it back on after the loop sorts
    // once by the header's current column.
    grdTitulos->setSortingEnabled(false);
    grdTitulos->setRowCount(static_cast<int>(m_titulos.size()));
    for (int i = 0; i < m_titulos.size(); ++i) {
        const TituloCliente& t = m_titulos[i];
        // The texts follow the order of the header labels, with the note last at index 10, where
        // the handler for the current cell looks for it.
        const QStringList textos = {textoData(t.vencimento), t.valor.format(u"#,##0.00"), t.cliente, t.titulo, textoData(t.emissao),
                                    t.valorPago.format(u"#,##0.00"), t.total.format(u"#,##0.00"), QString::number(t.dias),
                                    QString::number(t.diasAtraso), textoData(t.pagamento), t.obs};
        for (int c = 0; c < textos.size(); ++c) {
            auto* cel = new QTableWidgetItem(textos[c]);
            // Unpaid and past its own days of grace: red.
            if (t.vencido)
                cel->setForeground(Qt::red);
            grdTitulos->setItem(i, c, cel);
        }
    }
    grdTitulos->setSortingEnabled(true);
    grdTitulos->scrollToTop();
    if (!m_titulos.isEmpty())
        grdTitulos->setCurrentCell(0, 0);
}

// The three functions may be empty: without an alert nothing is announced, while a missing
// question or release counts as a "no" in confirmar.
TfrmValidacao_Cliente::TfrmValidacao_Cliente(platform::db::Connection& conn, std::function<bool()> liberacao,
                                             std::function<void(const QString&, const QString&)> alerta,
                                             std::function<bool(const QString&, const QString&)> pergunta, QWidget* parent)
    : QDialog(parent), m_conn(conn), m_liberacao(std::move(liberacao)), m_alerta(std::move(alerta)),
      m_pergunta(std::move(pergunta))
{
    setObjectName(QStringLiteral("frmValidacao_Cliente"));
    setWindowTitle(QStringLiteral("Autorização de Venda"));
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(QStringLiteral("Selecione o Cliente"), this));
    grdAutorizados = new QTableWidget(0, 5, this);
    grdAutorizados->setHorizontalHeaderLabels({QStringLiteral("id_cliente_autorizado"), QStringLiteral("id_cliente"),
                                               QStringLiteral("nome"), QStringLiteral("rg"), QStringLiteral("cpf")});
    grdAutorizados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAutorizados->setSelectionBehavior(QAbstractItemView::SelectRows);
    raiz->addWidget(grdAutorizados);
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("CPF/RG"), this));
    edtDocumento = new QLineEdit(this);
    edtDocumento->setMaxLength(15);
    edtDocumento->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), edtDocumento));
    linha->addWidget(edtDocumento);
    auto* confirma = new QPushButton(QStringLiteral("Confirmar"), this);
    auto* cancela = new QPushButton(QStringLiteral("Cancelar"), this);
    linha->addWidget(confirma);
    linha->addWidget(cancela);
    raiz->addLayout(linha);
    connect(confirma, &QPushButton::clicked, this, [this] { confirmar(); });
    connect(cancela, &QPushButton::clicked, this, &QDialog::reject);
}

// Prepares the dialog for one customer and has to be called before each exec, since the same
// window can serve several customers. It replaces the grid's rows and clears the typed document
// and the mark left by the last use.
void TfrmValidacao_Cliente::abre(int idCliente)
{
    platform::db::Params p;
    p.add(QStringLiteral("c")).setValue(idCliente);
    // The select order is the grid's column order, and confirmar depends on it: column 3 is rg and
    // column 4 is cpf.
    const auto r = m_conn.exec(QStringLiteral("select id_cliente_autorizado, id_cliente, nome, rg, cpf from clientes_autorizados"
                                              " where id_cliente = :c order by nome"),
                               p, platform::db::Repeat::IfSafe);
    grdAutorizados->setRowCount(r.rows());
    for (int i = 0; i < r.rows(); ++i)
        for (int c = 0; c < 5; ++c)
            grdAutorizados->setItem(i, c, new QTableWidgetItem(r.isNull(i, c) ? QString() : r.text(i, c)));
    // Column 2, the name, becomes current. With no buyers the grid has no current row, and
    // confirmar then cannot match any document.
    if (r.rows() > 0)
        grdAutorizados->setCurrentCell(0, 2);
    edtDocumento->clear();
    m_marca = QStringLiteral("0");
    grdAutorizados->setFocus();
}

// Decides whether the sale may go on. The document is compared with the current row; if it
// differs, the user must first agree to continue and then obtain a release. The mark becomes "1"
// only together with accept, and every other way out leaves the dialog open with the mark at "0".
void TfrmValidacao_Cliente::confirmar()
{
    // Clears the result of an earlier attempt, so a failed confirmation cannot leave autorizado
    // returning true.
    m_marca = QStringLiteral("0");
    const QString doc = edtDocumento->text();
    if (doc.isEmpty()) {
        if (m_alerta)
            m_alerta(QStringLiteral("Aviso"), QStringLiteral("Este campo não pode estar vazio"));
        edtDocumento->setFocus();
        return;
    }
    // Exact text comparison with the buyer chosen in the grid only.
    const int linha = grdAutorizados->currentRow();
    // Gives an empty text for a missing row or cell. An empty document has already been turned
    // away above, so a buyer whose rg or cpf is blank never matches.
    auto celula = [this, linha](int c) {
        const auto* i = linha >= 0 ? grdAutorizados->item(linha, c) : nullptr;
        return i ? i->text() : QString();
    };
    if (linha >= 0 && (doc == celula(4) || doc == celula(3))) {
        m_marca = QStringLiteral("1");
        accept();
        return;
    }
    if (!m_pergunta || !m_pergunta(QStringLiteral("Alerta"), QStringLiteral("Documento não encontrado. Deseja continuar mesmo assim ?"))) {
        edtDocumento->setFocus();
        return;
    }
    // Reached only after the user answered yes to continuing; that answer alone does not authorise
    // the sale.
    if (m_liberacao && m_liberacao()) {
        m_marca = QStringLiteral("1");
        accept();
        return;
    }
    if (m_alerta)
        m_alerta(QStringLiteral("Erro"), QStringLiteral("Sem Permissão para venda ao cliente"));
    edtDocumento->setFocus();
}

} // namespace kiv::sales::ui
