/*
 * Runs the counting of received supplier invoices and two companion windows, one listing an
 * invoice's items and one searching entry invoices. Opening a pending invoice loads its items and
 * version into memory; codes read and partial quantities typed change that list, and the save
 * button passes it to ConferenciaNf. habilita switches the window between browsing and counting,
 * and a count left open survives hiding the window. The second tab queries invoices by number and
 * status, sorts them in memory and marks released ones as stored. In the counting window the
 * invoice id travels in the first cell of each invoice row.
 */
#include "purchasing/pedidos/ui/TfrmNF_Entrada_Conferencia.h"

#include "platform/ui/TypedWindow.h"
#include "purchasing/pedidos/Sql_p.h"

#include <QComboBox>
#include <algorithm>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::purchasing::pedidos::ui {

using namespace detalhe;
using platform::Decimal;
using platform::ui::DialogButton;
using platform::ui::DialogButtons;
using platform::ui::MessageIcon;

namespace {

// Editing is off for each grid made here; the counting grid turns it on again for its partial
// column.
QTableWidget* grade(const QStringList& titulos)
{
    auto* g = new QTableWidget(0, static_cast<int>(titulos.size()));
    g->setHorizontalHeaderLabels(titulos);
    g->verticalHeader()->hide();
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// Columns are filled by field name in the order of campos, which has to match the headings given
// to grade. A field missing from the row gives an empty cell. The cells are replaced, so data
// attached to the old ones must be set again afterwards.
void preenche(QTableWidget* g, const QList<Linha>& ls, const QStringList& campos)
{
    g->setRowCount(static_cast<int>(ls.size()));
    for (int r = 0; r < ls.size(); ++r)
        for (int c = 0; c < campos.size(); ++c) {
            // Fields whose names begin with "data" are taken as ISO dates: 2024-05-17 is shown as
            // 17/05/2024. Text that is no date ends up as an empty cell, because an invalid QDate
            // formats to nothing.
            QString t = ls[r].value(campos[c]).trimmed();
            if (campos[c].startsWith(u"data"))
                t = QDate::fromString(t, Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"));
            // The red of a divergent record depends on the row's data and not on the shown
            // columns, so it also works in the pending list, which has no status column. Rows
            // without that field stay plain.
            auto* item = new QTableWidgetItem(t);
            if (ls[r].value(QStringLiteral("status")) == u"DIVERGENTE")
                item->setBackground(QColor(255, 99, 71));
            g->setItem(r, c, item);
        }
}

// The partial quantity takes digits, the comma and the minus sign (a negative count corrects one).
class EditorParcial : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override
    {
        // The pattern limits the characters, not their order, so "5,-" can still be typed; the
        // cellChanged handler takes text it cannot read as zero. The validator is a child of the
        // editor and goes away with it.
        QWidget* w = QStyledItemDelegate::createEditor(pai, opcao, indice);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-0-9,]*")), e));
        return w;
    }
};

// For display alone, as the value passes through a double: 1234.5 becomes "1.234,50".
QString br(const Decimal& d) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(d.toString().toDouble(), 'f', 2); }

} // namespace

// servicos has been moved from by the time m_conf is built, so m_conf takes the connection from
// m_s. That needs m_s to be declared before m_conf in the class, and a connection that is not
// null.
TfrmNF_Entrada_Conferencia::TfrmNF_Entrada_Conferencia(ServicosPedidos servicos, ConferenciaNf::RegistraLog registraLog,
                                                       std::function<int()> usuario, QWidget* parent)
    : QDialog(parent), m_s(std::move(servicos)), m_conf(*m_s.conexao, std::move(registraLog)), m_usuario(std::move(usuario))
{
    setObjectName(QStringLiteral("TfrmNF_Entrada_Conferencia"));
    setWindowTitle(QStringLiteral("Conferência"));
    resize(1000, 640);
    auto* raiz = new QVBoxLayout(this);
    pgc = new QTabWidget;
    raiz->addWidget(pgc, 1);

    auto* pend = new QWidget;
    auto* lp = new QHBoxLayout(pend);
    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(new QLabel(QStringLiteral("Nota fiscal")));
    dbgrd3 = grade({QStringLiteral("Data"), QStringLiteral("Fornecedor"), QStringLiteral("N nota")});
    esquerda->addWidget(dbgrd3, 1);
    btnAbrir = new QPushButton(QStringLiteral("Abrir"));
    esquerda->addWidget(btnAbrir);
    lp->addLayout(esquerda, 1);
    auto* direita = new QVBoxLayout;
    auto* g = new QGridLayout;
    edt1 = new QLineEdit;
    edt3 = new QLineEdit;
    edt5 = new QLineEdit;
    edt6 = new QLineEdit;
    edt7 = new QLineEdit;
    edt9 = new QLineEdit;
    for (QLineEdit* e : {edt1, edt3, edt5, edt6, edt7, edt9})
        e->setReadOnly(true);
    dblkcbbResponsavel = new QComboBox;
    edt4 = new QLineEdit;
    // Codes are digits only. An empty text is allowed too, and btnConfirmarClick ignores it.
    edt4->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edt4));
    btnConfirmar = new QPushButton(QStringLiteral("Confirmar"));
    g->addWidget(new QLabel(QStringLiteral("Fornecedor")), 0, 0);
    g->addWidget(edt1, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Transportadora")), 1, 0);
    g->addWidget(edt3, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Qtde. Volumes")), 2, 0);
    g->addWidget(edt5, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Num. Volumes")), 2, 2);
    g->addWidget(edt6, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("Espécie")), 3, 0);
    g->addWidget(edt7, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Dt Entrada Nota")), 3, 2);
    g->addWidget(edt9, 3, 3);
    g->addWidget(new QLabel(QStringLiteral("Usuário responsável")), 4, 0);
    g->addWidget(dblkcbbResponsavel, 4, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Leitor")), 5, 0);
    g->addWidget(edt4, 5, 1, 1, 2);
    g->addWidget(btnConfirmar, 5, 3);
    direita->addLayout(g);
    dbgrd1 = grade({QStringLiteral("Qtd/Par"), QStringLiteral("Qtd"), QStringLiteral("Cód.Produto"), QStringLiteral("Descrição"),
                    QStringLiteral("Marca"), QStringLiteral("UN"), QStringLiteral("Cód.Barras")});
    // Undoes the setting from grade. mostraItens takes the editable flag off the other columns, so
    // the partial in column 0 is what can be typed.
    dbgrd1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    dbgrd1->setItemDelegateForColumn(0, new EditorParcial(dbgrd1));
    direita->addWidget(dbgrd1, 1);
    lp->addLayout(direita, 2);
    pgc->addTab(pend, QStringLiteral("Pendentes"));

    auto* conf = new QWidget;
    auto* lc = new QVBoxLayout(conf);
    auto* filtro = new QHBoxLayout;
    edt2 = new QLineEdit;
    edt2->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edt2));
    cbb1 = new QComboBox;
    cbb1->addItems({QStringLiteral("TODOS"), QStringLiteral("ENTRADA"), QStringLiteral("CONFERIDA"), QStringLiteral("LIBERADA"),
                    QStringLiteral("GUARDADA"), QStringLiteral("DIVERGENTE")});
    auto* btn444 = new QPushButton(QStringLiteral("Consultar"));
    filtro->addWidget(new QLabel(QStringLiteral("Nota de Entrada")));
    filtro->addWidget(edt2);
    filtro->addWidget(new QLabel(QStringLiteral("Status")));
    filtro->addWidget(cbb1);
    filtro->addWidget(btn444);
    filtro->addStretch();
    lc->addLayout(filtro);
    dbgrd2 = grade({QStringLiteral("Fornecedor"), QStringLiteral("Núm. Nota"), QStringLiteral("Status"), QStringLiteral("Data Emissão"),
                    QStringLiteral("Data Entrada")});
    lc->addWidget(dbgrd2, 1);
    auto* botoes = new QHBoxLayout;
    auto* btnGuardar = new QPushButton(QStringLiteral("&Guardar"));
    btnRelatorio = new QPushButton(QStringLiteral("Detalhes"));
    btnRelatorio->setAutoDefault(false);
    botoes->addStretch();
    botoes->addWidget(btnRelatorio);
    botoes->addWidget(btnGuardar);
    lc->addLayout(botoes);
    pgc->addTab(conf, QStringLiteral("Conferidas"));

    auto* rodape = new QHBoxLayout;
    btnSalvar = new QPushButton(QStringLiteral("&Gravar"));
    btnCancela = new QPushButton(QStringLiteral("&Cancela"));
    btnSair = new QPushButton(QStringLiteral("&Fechar"));
    edt8 = new QLineEdit;
    edt8->setReadOnly(true);
    edt8->setAlignment(Qt::AlignRight);
    // Push buttons in a QDialog are auto-default, and Enter would press one of them. Here Enter
    // has to confirm the code in the reader field or move the focus.
    for (QPushButton* b : {btnSalvar, btnCancela, btnSair, btnAbrir, btnConfirmar, btn444, btnGuardar})
        b->setAutoDefault(false);
    rodape->addWidget(btnSalvar);
    rodape->addWidget(btnCancela);
    rodape->addWidget(btnSair);
    rodape->addStretch();
    rodape->addWidget(new QLabel(QStringLiteral("Quantidade total:")));
    rodape->addWidget(edt8);
    raiz->addLayout(rodape);

    connect(btnAbrir, &QPushButton::clicked, this, &TfrmNF_Entrada_Conferencia::btnAbrirClick);
    connect(btnConfirmar, &QPushButton::clicked, this, &TfrmNF_Entrada_Conferencia::btnConfirmarClick);
    // Enter in the reader field does the same as the button, so codes can be read one after
    // another from the keyboard.
    connect(edt4, &QLineEdit::returnPressed, this, &TfrmNF_Entrada_Conferencia::btnConfirmarClick);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmNF_Entrada_Conferencia::btnGravarClick);
    connect(btnCancela, &QPushButton::clicked, this, &TfrmNF_Entrada_Conferencia::btnCancelaClick);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::hide);
    connect(btn444, &QPushButton::clicked, this, &TfrmNF_Entrada_Conferencia::btnConsultarClick);
    connect(btnGuardar, &QPushButton::clicked, this, &TfrmNF_Entrada_Conferencia::btnGuardarClick);
    connect(btnRelatorio, &QPushButton::clicked, this, &TfrmNF_Entrada_Conferencia::btnRelatorioClick);
    connect(dbgrd1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmNF_Entrada_Conferencia::ordenaItens);
    connect(dbgrd2->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmNF_Entrada_Conferencia::ordenaConferidas);
    connect(dbgrd1, &QTableWidget::cellChanged, this, [this](int r, int c) {
        // mostraItens writes cells too and would land here again; m_preenchendo keeps its changes
        // out. The other tests let through just the partial column of a row that has an item.
        if (m_preenchendo || c != 0 || r < 0 || r >= itens.size())
            return;
        Decimal parcial;
        try {
            // The comma is the decimal sign, so "2,5" is two and a half. Empty or unreadable text
            // is caught and counts as zero.
            parcial = Decimal::parse(dbgrd1->item(r, 0)->text().trimmed(), QLatin1Char(','));
        } catch (const std::exception&) {
            parcial = Decimal();
        }
        if (const auto erro = ConferenciaNf::somaParcial(itens[r], parcial))
            m_s.dialogs->alert(QStringLiteral("Alerta"), *erro);
        // Redrawn after a refusal as well, which puts the partial back to 0,00 and shows the
        // quantity the item really holds. The focus then returns to the reader field for the next
        // code.
        mostraItens();
        edt4->setFocus();
    });
    habilita(true);
}

// True means browsing: the pending list, open and close are usable. False means counting, with the
// save, cancel, item and reader controls usable instead. m_contando records the state for
// showEvent. The reader field and its button are switched here too, so whoever wants them off
// during a count must do so after this call.
void TfrmNF_Entrada_Conferencia::habilita(bool navegacao)
{
    m_contando = !navegacao;
    dbgrd3->setEnabled(navegacao);
    btnAbrir->setEnabled(navegacao);
    btnSair->setEnabled(navegacao);
    for (QWidget* w : std::initializer_list<QWidget*>{btnSalvar, btnCancela, dbgrd1, dblkcbbResponsavel, edt4, btnConfirmar})
        w->setEnabled(!navegacao);
}

void TfrmNF_Entrada_Conferencia::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_s.temPermissao && !m_s.temPermissao(QStringLiteral("E1400"), QStringLiteral("ACESSO"))) {
        m_s.dialogs->showMessage(QStringLiteral("Acesso negado para seu usuário!"));
        // The window is still being shown at this point, so the reject is queued and runs once
        // this event has finished.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    {
        const QSignalBlocker b(dblkcbbResponsavel);
        dblkcbbResponsavel->clear();
        for (const Linha& l : linhas(*m_s.conexao, QStringLiteral("select idusuario, nome from usuarios order by nome")))
            dblkcbbResponsavel->addItem(texto(l, "nome").trimmed(), rowInt(l, "idusuario"));
        // Preselects the logged-in user. findData returns -1 for a user not in the list, and max
        // turns that into the first entry.
        const int eu = m_usuario ? m_usuario() : 0;
        dblkcbbResponsavel->setCurrentIndex(std::max(0, dblkcbbResponsavel->findData(eu)));
    }
    carregaPendentes();
    btnConsultarClick();
    // a count left open by closing the window stays as it was
    if (m_contando)
        return;
    limpa();
    pgc->setCurrentIndex(0);
    habilita(true);
}

// Pending means the status ENTRADA or DIVERGENTE. The oldest issue date comes first, and the id
// settles equal dates so that the order does not change between loads.
void TfrmNF_Entrada_Conferencia::carregaPendentes()
{
    const QList<Linha> ls = linhas(*m_s.conexao, QStringLiteral("select n.id_nf_entrada, n.data_emissao, f.razao_social, n.numero_nf,"
                                                                " n.status from nf_entrada n left join fornecedores f on f.codigo ="
                                                                " n.id_fornecedor where n.status in ('ENTRADA', 'DIVERGENTE')"
                                                                " order by n.data_emissao, n.id_nf_entrada"));
    preenche(dbgrd3, ls, {QStringLiteral("data_emissao"), QStringLiteral("razao_social"), QStringLiteral("numero_nf")});
    // The id and the status ride in the first cell, since neither is a shown column; btnAbrirClick
    // reads them back by position, 0 and 1. This has to follow preenche, which creates the cells.
    for (int r = 0; r < ls.size(); ++r)
        dbgrd3->item(r, 0)->setData(Qt::UserRole, QStringList{texto(ls[r], "id_nf_entrada"), texto(ls[r], "status")});
    if (!ls.isEmpty())
        dbgrd3->selectRow(0);
}

// Drops the count from memory and writes nothing to the database; nfAberta 0 means that no invoice
// is open. The controls are not switched here, so each caller follows up with habilita(true).
void TfrmNF_Entrada_Conferencia::limpa()
{
    itens.clear();
    nfAberta = 0;
    for (QLineEdit* e : {edt1, edt3, edt4, edt5, edt6, edt7, edt9})
        e->clear();
    mostraItens();
}

// Rebuilds the whole grid from itens, which holds the real count. Grid row r is itens[r], and the
// cellChanged handler relies on that, so a change to the list or its order must be followed by
// this call.
void TfrmNF_Entrada_Conferencia::mostraItens()
{
    m_preenchendo = true;
    dbgrd1->setRowCount(static_cast<int>(itens.size()));
    for (int r = 0; r < itens.size(); ++r) {
        const ItemConferencia& i = itens[r];
        // The partial starts again at 0,00 because what was typed has already gone to somaParcial.
        // The column numbers matter elsewhere: the edit handler expects the partial in 0, and
        // ordenaItens sorts by 1 to 6 in this order.
        const QStringList t{QStringLiteral("0,00"), br(i.qtd), i.codigo, i.descricao, i.marca, i.unidade, i.cean};
        // Alternate rows white and grey; on a divergent invoice the rows whose count differs are red.
        const QColor fundo = m_statusAberta == u"DIVERGENTE" && i.qtd != i.qtd_nf ? QColor(255, 99, 71)
                             : r % 2 == 0                                          ? QColor(Qt::white)
                                                                                   : QColor(243, 242, 241);
        for (int c = 0; c < t.size(); ++c) {
            auto* item = new QTableWidgetItem(t[c]);
            item->setBackground(fundo);
            if (c != 0)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            dbgrd1->setItem(r, c, item);
        }
    }
    edt8->setText(br(ConferenciaNf::total(itens)));
    m_preenchendo = false;
}

void TfrmNF_Entrada_Conferencia::btnAbrirClick()
{
    const int r = dbgrd3->currentRow();
    if (dbgrd3->rowCount() == 0 || r < 0) {
        m_s.dialogs->showMessage(QStringLiteral("Nota não encontrada"));
        return;
    }
    const QStringList d = dbgrd3->item(r, 0)->data(Qt::UserRole).toStringList();
    // From here on nfAberta names the invoice being counted, not the selected row:
    // carregaPendentes runs at each show and selects the first row again.
    nfAberta = d.value(0).toInt();
    // Has to be set before mostraItens, which colours differing counts red for this status.
    m_statusAberta = d.value(1);
    // Comes before the check on divergent invoices, because it enables the reader field and button
    // that the check may turn off again.
    habilita(false);
    // With a release service, that service decides. Without one the user's own right does, and
    // with neither the answer is no.
    const auto liberado = [this] {
        if (m_s.liberacao)
            return m_s.liberacao(QStringLiteral("E1400"), QStringLiteral("master"), QString());
        return m_s.temPermissao && m_s.temPermissao(QStringLiteral("E1400"), QStringLiteral("master"));
    };
    // Without the release a divergent invoice still opens, with typing and reading switched off.
    // The edit triggers outlast the invoice, so the other branch has to restore them.
    if (d.value(1) == u"DIVERGENTE" && !liberado()) {
        dbgrd1->setEditTriggers(QAbstractItemView::NoEditTriggers);
        edt4->setEnabled(false);
        btnConfirmar->setEnabled(false);
    } else {
        dbgrd1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    }
    // Left joins keep the invoice when its supplier or carrier is not on file; the name then stays
    // blank.
    const QList<Linha> h = linhas(*m_s.conexao, QStringLiteral("select n.*, f.razao_social as nome_fornecedor, t.razao_social as"
                                                               " nome_transportadora from nf_entrada n left join fornecedores f"
                                                               " on f.codigo = n.id_fornecedor left join transportadoras t"
                                                               " on t.codigo = n.transportadora where n.id_nf_entrada = :id"),
                                  parametros({{"id", nfAberta}}));
    // value(0) gives an empty row when the invoice is not found, so the boxes are blanked instead
    // of reading past the end of the list.
    const Linha l = h.value(0);
    edt1->setText(texto(l, "nome_fornecedor").trimmed());
    edt3->setText(texto(l, "nome_transportadora").trimmed());
    edt5->setText(texto(l, "qvol"));
    edt6->setText(texto(l, "nvol"));
    edt7->setText(texto(l, "esp"));
    edt9->setText(QDate::fromString(texto(l, "data_saida"), Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy")));
    itens = m_conf.itens(nfAberta);
    // Kept for grava, which gets it back with the items so that an invoice changed elsewhere in
    // the meantime can be told apart.
    m_versaoAberta = m_conf.versao(nfAberta);
    mostraItens();
    edt4->setFocus();
}

void TfrmNF_Entrada_Conferencia::btnConfirmarClick()
{
    const QString codigo = edt4->text();
    if (codigo.isEmpty())
        return;
    // A code that is not found stays in the field where the user can see it; a found one is
    // cleared to make room for the next.
    if (!ConferenciaNf::leCodigo(itens, codigo)) {
        // The warning window comes from the program's registry. Without that service, or when it
        // returns null, a plain message takes its place.
        if (QDialog* aviso = m_s.janela ? m_s.janela(QStringLiteral("TfrmNF_Entrada_Conferencia_Aviso")) : nullptr)
            aviso->exec();
        else
            m_s.dialogs->message(QStringLiteral("Aviso"), QStringLiteral("Produto não encontrado !!!"), MessageIcon::Warning);
        return;
    }
    edt4->clear();
    mostraItens();
}

void TfrmNF_Entrada_Conferencia::btnGravarClick()
{
    if (itens.isEmpty())
        return;
    // Cancel does not stop the save: grava is called either way, with finaliza true for Ok and
    // false for the other answer.
    const bool finaliza = m_s.dialogs->ask(QStringLiteral("Alerta"), QStringLiteral("Deseja finalizar a conferência ?"),
                                           MessageIcon::Question, DialogButtons(DialogButton::Ok) | DialogButton::Cancel)
                          == DialogButton::Ok;
    try {
        const auto r = m_conf.grava(nfAberta, itens, finaliza, dblkcbbResponsavel->currentData().toInt(),
                                    dblkcbbResponsavel->currentText(), m_usuario ? m_usuario() : 0, m_versaoAberta);
        if (!r.mensagem.isEmpty())
            m_s.dialogs->showMessage(r.mensagem);
        // The window may stay open and save again, so the version that came back replaces the one
        // read on opening. An empty one leaves the old value alone.
        if (!r.versao.isEmpty())
            m_versaoAberta = r.versao;
        // A refused count or a failed posting keeps the window counting; an invoice that moved on
        // elsewhere (no version back) is reloaded.
        if (r.falhou && !r.versao.isEmpty())
            return;
    } catch (const std::exception& e) {
        // Nothing has been cleared yet, so the count stays on screen and can be saved again.
        m_s.dialogs->showMessage(QString::fromUtf8(e.what()));
        return;
    }
    // Reached after a save that went through, or when the invoice moved on elsewhere. Either may
    // have changed its status, so the pending list is read again before browsing resumes.
    limpa();
    carregaPendentes();
    habilita(true);
}

// Throws away the count in memory alone. The database is not touched, which is why the pending
// list needs no reload.
void TfrmNF_Entrada_Conferencia::btnCancelaClick()
{
    if (m_s.dialogs->ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente cancelar a conferência desta nota com todos os itens?"),
                         MessageIcon::Question, DialogButtons(DialogButton::Ok) | DialogButton::Cancel)
        != DialogButton::Ok)
        return;
    limpa();
    habilita(true);
    dbgrd3->setFocus();
}

void TfrmNF_Entrada_Conferencia::btnConsultarClick()
{
    QString sql = QStringLiteral("select n.id_nf_entrada, f.razao_social, n.numero_nf, n.status, n.data_emissao, n.data_saida from"
                                 " nf_entrada n left join fornecedores f on f.codigo = n.id_fornecedor where true");
    platform::db::Params p;
    if (!edt2->text().isEmpty()) {
        sql += QStringLiteral(" and n.numero_nf = :n");
        p.add(QStringLiteral("n")).setValue(edt2->text().toLongLong());
    }
    if (cbb1->currentText() != u"TODOS") {
        sql += QStringLiteral(" and n.status = :s");
        p.add(QStringLiteral("s")).setValue(cbb1->currentText());
    }
    sql += QStringLiteral(" order by n.data_emissao desc, n.data_saida desc");
    // The rows are kept so that a click on a heading can sort them without another query.
    m_conferidas = linhas(*m_s.conexao, sql, p);
    mostraConferidas();
}

namespace {
// The order is that of the headings of dbgrd2. ordenaConferidas uses the column number as an index
// into it, and btnGuardarClick expects the status in column 2.
const QStringList kCamposConferidas{QStringLiteral("razao_social"), QStringLiteral("numero_nf"), QStringLiteral("status"),
                                    QStringLiteral("data_emissao"), QStringLiteral("data_saida")};
}

void TfrmNF_Entrada_Conferencia::mostraConferidas()
{
    preenche(dbgrd2, m_conferidas, kCamposConferidas);
    // preenche has just replaced the cells, so the ids are attached again after each fill, a sort
    // included.
    for (int r = 0; r < m_conferidas.size(); ++r)
        dbgrd2->item(r, 0)->setData(Qt::UserRole, texto(m_conferidas[r], "id_nf_entrada").toInt());
}

// Sorts upwards. Because the sort is stable, rows with equal values keep their former order: a
// click on the supplier and then on the status gives suppliers in order within each status.
void TfrmNF_Entrada_Conferencia::ordenaConferidas(int coluna)
{
    if (coluna < 0 || coluna >= kCamposConferidas.size())
        return;
    const QString campo = kCamposConferidas[coluna];
    // Numbers compare as numbers; ISO dates and names as text.
    std::stable_sort(m_conferidas.begin(), m_conferidas.end(), [&campo](const LinhaNf& a, const LinhaNf& b) {
        const QString x = a.value(campo).trimmed(), y = b.value(campo).trimmed();
        bool nx = false, ny = false;
        const double dx = x.toDouble(&nx), dy = y.toDouble(&ny);
        // As numbers 9 comes before 10, whereas as text "10" would come first. Dates work as text
        // because the stored form begins with the year.
        return nx && ny ? dx < dy : x < y;
    });
    mostraConferidas();
    if (dbgrd2->rowCount() > 0)
        dbgrd2->setCurrentCell(0, coluna);
}

// Reorders itens itself and not just the grid, so that row r remains item r for the edit handler.
void TfrmNF_Entrada_Conferencia::ordenaItens(int coluna)
{
    const auto chave = [coluna](const ItemConferencia& i) -> QString {
        switch (coluna) {
        case 2: return i.codigo;
        case 3: return i.descricao;
        case 4: return i.marca;
        case 5: return i.unidade;
        case 6: return i.cean;
        default: return {};
        }
    };
    // The quantity is compared as a number; its shown text would put "10,00" before "9,00".
    if (coluna == 1)
        std::stable_sort(itens.begin(), itens.end(), [](const ItemConferencia& a, const ItemConferencia& b) { return a.qtd < b.qtd; });
    else if (coluna >= 2 && coluna <= 6)
        std::stable_sort(itens.begin(), itens.end(), [&chave](const ItemConferencia& a, const ItemConferencia& b) { return chave(a) < chave(b); });
    else
        return; // "Qtd/Par" is the partial being typed, 0 on every row
    mostraItens();
    if (dbgrd1->rowCount() > 0)
        dbgrd1->setCurrentCell(0, coluna);
}

void TfrmNF_Entrada_Conferencia::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F9:
        if (edt4->isEnabled())
            edt4->setFocus();
        return;
    case Qt::Key_Escape:
        // With items loaded, Escape is swallowed, so the key cannot put an open count away;
        // QDialog on its own would reject the window.
        if (itens.isEmpty())
            hide();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves on like Tab; in the reader field it reads the code (its own signal).
        if (focusWidget() != edt4)
            focusNextChild();
        // The base class is not called, which also keeps QDialog from clicking a default button on
        // Enter.
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

void TfrmNF_Entrada_Conferencia::btnGuardarClick()
{
    const int r = dbgrd2->currentRow();
    if (r < 0)
        return;
    const int id = dbgrd2->item(r, 0)->data(Qt::UserRole).toInt();
    // The status is taken from the grid's third column as last queried, so moving that column
    // means changing this index.
    if (dbgrd2->item(r, 2)->text() != u"LIBERADA") {
        m_s.dialogs->showMessage(QStringLiteral("Somente notas liberadas podem ser guardadas"));
        return;
    }
    if (m_s.dialogs->ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente guardar esta NF"), MessageIcon::Question,
                         DialogButtons(DialogButton::Yes) | DialogButton::No, DialogButton::No)
        != DialogButton::Yes)
        return;
    // An empty result means success; otherwise it is the text to show. The responsible user comes
    // from the combo on the first tab. The list is queried again before the message, so the grid
    // behind it is already up to date.
    const QString erro = m_conf.guarda(id, dblkcbbResponsavel->currentData().toInt(), dblkcbbResponsavel->currentText());
    btnConsultarClick();
    m_s.dialogs->showMessage(erro.isEmpty() ? QStringLiteral("NF guardada com sucesso") : erro);
}

void TfrmNF_Entrada_Conferencia::btnRelatorioClick()
{
    const int r = dbgrd2->currentRow();
    auto* d = m_s.janela ? platform::ui::windowAs<TfrmNf_Entrada_Conferencia_Detalhes>(m_s.janela(QStringLiteral("TfrmNf_Entrada_Conferencia_Detalhes")))
                         : nullptr;
    // Without the window service, or when no detail window comes back, the button does nothing.
    if (!d)
        return;
    // Set before exec, because the detail window loads its items while it is being shown. With no
    // row selected the id is 0 and its list stays empty.
    d->idNf = r >= 0 && dbgrd2->item(r, 0) ? dbgrd2->item(r, 0)->data(Qt::UserRole).toInt() : 0;
    d->exec();
}

TfrmNf_Entrada_Conferencia_Detalhes::TfrmNf_Entrada_Conferencia_Detalhes(ServicosPedidos servicos, QWidget* parent)
    : QDialog(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("TfrmNf_Entrada_Conferencia_Detalhes"));
    setWindowTitle(QStringLiteral("NF Entrada Conferência Detalhes"));
    resize(800, 450);
    auto* l = new QVBoxLayout(this);
    dbgrd1 = grade({QStringLiteral("Cód.Produto"), QStringLiteral("Descrição"), QStringLiteral("UN"), QStringLiteral("Marca"),
                    QStringLiteral("Cód.Barras")});
    l->addWidget(dbgrd1);
}

// Loads at each show, so one window can serve several invoices once idNf has been changed.
void TfrmNf_Entrada_Conferencia_Detalhes::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // This window just reads items, so the log callback is left empty.
    ConferenciaNf conf(*m_s.conexao, {});
    const QList<ItemConferencia> itens = idNf > 0 ? conf.itens(idNf) : QList<ItemConferencia>();
    dbgrd1->setRowCount(static_cast<int>(itens.size()));
    for (int r = 0; r < itens.size(); ++r) {
        // Same order as the five headings given to grade in the constructor; the loop bound goes
        // with them.
        const QString valores[] = {itens[r].codigo, itens[r].descricao, itens[r].unidade, itens[r].marca, itens[r].cean};
        for (int c = 0; c < 5; ++c)
            dbgrd1->setItem(r, c, new QTableWidgetItem(valores[c].trimmed()));
    }
}

TfrmConsulta_NF_Entrada::TfrmConsulta_NF_Entrada(ServicosPedidos servicos, QWidget* parent) : QDialog(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("TfrmConsulta_NF_Entrada"));
    setWindowTitle(QStringLiteral("Consulta NF Entrada"));
    resize(1000, 600);
    auto* l = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    edtPesquisa = new QLineEdit;
    edtPesquisa->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edtPesquisa));
    dblkcbb1 = new QComboBox;
    auto* btn1 = new QPushButton(QStringLiteral("Pesquisa"));
    topo->addWidget(new QLabel(QStringLiteral("Número da NF")));
    topo->addWidget(edtPesquisa);
    topo->addWidget(new QLabel(QStringLiteral("Fornecedor")));
    topo->addWidget(dblkcbb1, 1);
    btn5 = new QPushButton(QStringLiteral("..."));
    btn5->setAutoDefault(false);
    btn5->setFixedWidth(28);
    topo->addWidget(btn5);
    btn1->setAutoDefault(false);
    topo->addWidget(btn1);
    l->addLayout(topo);
    dbgrd1 = grade({QStringLiteral("Chave"), QStringLiteral("Num NF"), QStringLiteral("Fornecedor"), QStringLiteral("Nat. da Operação"),
                    QStringLiteral("Dt Emissão"), QStringLiteral("Dt Saída"), QStringLiteral("Val Produtos"), QStringLiteral("Total NF")});
    l->addWidget(dbgrd1, 2);
    dbgrd2 = grade({QStringLiteral("Código Produto"), QStringLiteral("Descrição"), QStringLiteral("Marca"), QStringLiteral("NCM"),
                    QStringLiteral("CFOP"), QStringLiteral("Un."), QStringLiteral("Orig"), QStringLiteral("CST"), QStringLiteral("Qtde"),
                    QStringLiteral("Preço"), QStringLiteral("Base ST"), QStringLiteral("MVA %"), QStringLiteral("Valor ST"),
                    QStringLiteral("Base IPI"), QStringLiteral("IPI %"), QStringLiteral("Valor IPI")});
    l->addWidget(dbgrd2, 1);
    auto* b = new QHBoxLayout;
    btn2 = new QPushButton(QStringLiteral("Selecionar"));
    auto* btn3 = new QPushButton(QStringLiteral("Fechar"));
    // Enter selects the invoice, and the other buttons give up auto-default so that they cannot
    // take the key.
    btn2->setDefault(true);
    btn3->setAutoDefault(false);
    b->addStretch();
    b->addWidget(btn2);
    b->addWidget(btn3);
    l->addLayout(b);
    connect(btn1, &QPushButton::clicked, this, &TfrmConsulta_NF_Entrada::btnPesquisaClick);
    connect(btn2, &QPushButton::clicked, this, &QDialog::accept);
    connect(btn3, &QPushButton::clicked, this, &QDialog::reject);
    connect(btn5, &QPushButton::clicked, this, &TfrmConsulta_NF_Entrada::btn5Click);
    // The item grid follows the current row. The signal also fires when just the column changes,
    // and the same items are then read again.
    connect(dbgrd1, &QTableWidget::currentCellChanged, this, [this] { mostraItens(); });
    // The combo and the grid receive their keys before the dialog does, so Delete and Enter have
    // to be caught by a filter on them.
    dblkcbb1->installEventFilter(this);
    dbgrd1->installEventFilter(this);
}

bool TfrmConsulta_NF_Entrada::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (objeto == dblkcbb1 && tecla == Qt::Key_Delete) {
            // Index 0 is the blank entry that showEvent puts first, with supplier code 0.
            dblkcbb1->setCurrentIndex(0);
            return true;
        }
        if (objeto == dbgrd1 && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
            // Going through the button keeps one path for selecting; returning true ends the key
            // press here.
            btn2->click();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmConsulta_NF_Entrada::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    const QSignalBlocker b(dblkcbb1);
    dblkcbb1->clear();
    // The blank entry stands for "no supplier" and must stay first, since Delete and the fallback
    // below both go to index 0.
    dblkcbb1->addItem(QString(), 0);
    for (const Linha& f : linhas(*m_s.conexao, QStringLiteral("select codigo, razao_social from fornecedores order by razao_social")))
        dblkcbb1->addItem(texto(f, "razao_social").trimmed(), rowInt(f, "codigo"));
    // The opener may set this property before showing the window. Unset it reads as 0 and the
    // blank entry stays; a supplier missing from the list falls back to the blank entry too.
    if (const int f = property(kFornecedorGarantia).toInt(); f > 0)
        dblkcbb1->setCurrentIndex(std::max(0, dblkcbb1->findData(f)));
    // An earlier search is dropped so that valorAtual cannot return its row. The list is cleared
    // before the grids, because emptying a grid can fire currentCellChanged, and mostraItens then
    // finds no invoice and runs no query.
    m_notas.clear();
    dbgrd1->setRowCount(0);
    dbgrd2->setRowCount(0);
}

void TfrmConsulta_NF_Entrada::btn5Click()
{
    if (!m_s.escolhe)
        return;
    const Escolhido e = m_s.escolhe(QStringLiteral("TfrmConsulta_fornecedor"), this);
    // A key is taken if it is positive and present in the combo; otherwise the present choice
    // stands.
    if (const int f = e.chave.isValid() ? e.chave.toInt() : 0; f > 0 && dblkcbb1->findData(f) >= 0)
        dblkcbb1->setCurrentIndex(dblkcbb1->findData(f));
}

void TfrmConsulta_NF_Entrada::btnPesquisaClick()
{
    // The product, like the supplier, is a property set by the opener and reads as 0 when unset.
    m_notas = pesquisaNfEntrada(*m_s.conexao, edtPesquisa->text(), dblkcbb1->currentData().toInt(),
                                property(kProdutoGarantia).toInt());
    QList<LinhaNf> mostradas = m_notas; // callers read the stored values, the grid shows them formatted
    // The two totals are stored with a point as decimal sign. A text that is not a number is shown
    // as it came.
    for (LinhaNf& n : mostradas)
        for (const QString& campo : {QStringLiteral("vprod"), QStringLiteral("vnf")})
            if (const auto v = Decimal::tryParse(n.value(campo), QLatin1Char('.')))
                n[campo] = v->format(u"#,##0.00");
    // Grid rows and m_notas run in parallel: mostraItens and valorAtual use the row number as an
    // index, so this grid must not be sorted on its own.
    preenche(dbgrd1, mostradas, {QStringLiteral("chave"), QStringLiteral("numero_nf"), QStringLiteral("razao_social"), QStringLiteral("natop"),
                               QStringLiteral("data_emissao"), QStringLiteral("data_saida"), QStringLiteral("vprod"), QStringLiteral("vnf")});
    if (!m_notas.isEmpty())
        dbgrd1->selectRow(0);
    // Called outright because currentCellChanged does not fire when row 0 was already the current
    // one, and the old items would stay.
    mostraItens();
    dbgrd1->setFocus();
}

void TfrmConsulta_NF_Entrada::mostraItens()
{
    const int r = dbgrd1->currentRow();
    // With no current row, or one beyond the list, the id is 0 and the item grid is emptied
    // without a query.
    const int id = r >= 0 && r < m_notas.size() ? m_notas[r].value(QStringLiteral("id_nf_entrada")).toInt() : 0;
    preenche(dbgrd2, id > 0 ? itensNfEntrada(*m_s.conexao, id) : QList<Linha>(),
             {QStringLiteral("codigo_produto"), QStringLiteral("descricao"), QStringLiteral("marca"), QStringLiteral("ncm"),
              QStringLiteral("cfop"), QStringLiteral("ucom"), QStringLiteral("orig"), QStringLiteral("cst"), QStringLiteral("qcom"),
              QStringLiteral("vuncom"), QStringLiteral("vbcst"), QStringLiteral("pmvast"), QStringLiteral("vicmsst"),
              QStringLiteral("i_vbc"), QStringLiteral("i_pipi"), QStringLiteral("i_vipi")});
}

// Gives the stored text from m_notas and not the formatted cell, so amounts keep their point as
// decimal sign. With no current row, or a column the record lacks, the result is an empty string.
QString TfrmConsulta_NF_Entrada::valorAtual(const QString& coluna) const
{
    const int r = dbgrd1->currentRow();
    return r >= 0 && r < m_notas.size() ? m_notas[r].value(coluna) : QString();
}

} // namespace kiv::purchasing::pedidos::ui
