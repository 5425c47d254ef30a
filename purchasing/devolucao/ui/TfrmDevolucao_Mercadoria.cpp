/*
 * Shows, creates, changes, deletes and prints the goods returns of orders. carregaLista fills
 * m_lista, and vaiPara copies one entry to m_dev and loads its lines into m_linhas; these two are
 * the working copy that mostra and mostraLinhas draw and leTela reads back. habilita switches
 * between browsing and editing through m_editando. Saving runs calculaTotal, confereGravacao and
 * gravaDevolucao in that order, then depoisDaGravacao deals with the NF-e, prints and reloads the
 * list. Outside editing, m_dev mirrors m_lista[m_indice], so code that reloads the list must call
 * vaiPara afterwards.
 */
#include "purchasing/devolucao/ui/TfrmDevolucao_Mercadoria.h"

#include "invoicing/Linhas.h"
#include "platform/report/Report.h"
#include "platform/report/ReportTemplate.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/TypedWindow.h"
#include "purchasing/devolucao/Autorizacao.h"
#include "purchasing/devolucao/ui/TfrmDevolucao_Itens.h"
#include "purchasing/devolucao/ui/TfrmDevolucao_Mercadoria_Nfe.h"
#include "purchasing/devolucao/ui/TfrmDevolucao_Mercadoria_Novo.h"
#include "registers/produtos/ui/EscolhaProduto.h"
#include "shell/ui/JanelaRegistrada.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace kiv::purchasing::devolucao::ui {

using platform::ui::DialogButton;
using platform::ui::DialogButtons;
using platform::ui::MessageIcon;
using platform::ui::ModalResult;

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }
QString qtd(const Decimal& d) { return d.format(u"#,##0.###"); }
QString valor(const Decimal& d) { return d.format(u"#,##0.00"); }

QPushButton* botao(QWidget* pai, QBoxLayout* barra, const QString& texto, const char* nome)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    barra->addWidget(b);
    return b;
}

QLineEdit* campo(QWidget* pai, const char* nome, bool soLeitura = true)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(soLeitura);
    return e;
}

} // namespace

TfrmDevolucao_Mercadoria::TfrmDevolucao_Mercadoria(ServicosDevolucao servicos, QWidget* parent)
    : BaseWindow(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmDevolucao_Mercadoria"));
    setWindowTitle(QStringLiteral("Devolucao de Mercadoria"));
    setKeyPreview(true);
    resize(900, 600);
    auto* raiz = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    btnFiltro = botao(this, barra, QStringLiteral("Filtro"), "btnFiltro");
    btnImprimir = botao(this, barra, QStringLiteral("Imprimir"), "btnImprimir");
    btnContRec = botao(this, barra, QStringLiteral("Cont. Rec."), "btnContRec");
    btnProduto = botao(this, barra, QStringLiteral("Produto"), "btnProduto");
    btnProduto->setToolTip(S("2º Via"));
    btnEtiqueta = botao(this, barra, QStringLiteral("Etiqueta"), "btnEtiqueta");
    btnAjuda = botao(this, barra, QStringLiteral("Ajuda"), "btnAjuda");
    barra->addStretch();
    raiz->addLayout(barra);

    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(QStringLiteral("pgcPrincipal"));
    auto* detalhe = new QWidget(pgcPrincipal);
    auto* g = new QGridLayout(detalhe);
    edtNumPedido = campo(detalhe, "edtNumPedido");
    edtCliente = campo(detalhe, "edtCliente");
    edtDataPedido = campo(detalhe, "edtDataPedido");
    edtModalidade = campo(detalhe, "edtModalidade");
    edtCondicao = campo(detalhe, "edtCondicao");
    edtSequencia = campo(detalhe, "edtSequencia");
    edtSituacao = campo(detalhe, "edtSituacao");
    edtTotal = campo(detalhe, "edtTotal");
    edtData = new QDateEdit(detalhe);
    edtData->setObjectName(QStringLiteral("edtData"));
    edtData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    cbbModalidade = new QComboBox(detalhe);
    cbbModalidade->setObjectName(QStringLiteral("cbbModalidade"));
    cbbModalidade->installEventFilter(this);
    mmoObs = new QPlainTextEdit(detalhe);
    mmoObs->setObjectName(QStringLiteral("mmoObs"));
    mmoObs->setMaximumHeight(60);
    mmoObs->installEventFilter(this);
    grdItens = new QTableWidget(0, 7, detalhe);
    grdItens->setObjectName(QStringLiteral("grdItens"));
    // Positions matter: mostraLinhas makes column 4 editable and puts the reason combo in column
    // 6, and leTela reads those same two columns back. A column added before them shifts both.
    grdItens->setHorizontalHeaderLabels({QStringLiteral("#"), S("Código"), S("Descrição"), QStringLiteral("Marca"),
                                         QStringLiteral("Qtd Devolvida"), QStringLiteral("Pr. Uni."), QStringLiteral("Motivo")});
    grdItens->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    grdItens->verticalHeader()->setVisible(false);
    grdItens->installEventFilter(this);
    const auto rotulo = [detalhe](const QString& t) { return new QLabel(t, detalhe); };
    g->addWidget(rotulo(QStringLiteral("Pedido")), 0, 0);
    g->addWidget(edtNumPedido, 0, 1);
    g->addWidget(rotulo(QStringLiteral("Cliente")), 0, 2);
    g->addWidget(edtCliente, 0, 3, 1, 3);
    g->addWidget(rotulo(QStringLiteral("Data Pedido")), 1, 0);
    g->addWidget(edtDataPedido, 1, 1);
    g->addWidget(rotulo(QStringLiteral("Modalidade")), 1, 2);
    g->addWidget(edtModalidade, 1, 3);
    g->addWidget(rotulo(S("Condição")), 1, 4);
    g->addWidget(edtCondicao, 1, 5);
    g->addWidget(grdItens, 2, 0, 1, 6);
    g->addWidget(rotulo(QStringLiteral("OBS")), 3, 0);
    g->addWidget(mmoObs, 3, 1, 1, 5);
    g->addWidget(rotulo(S("Sequência")), 4, 0);
    g->addWidget(edtSequencia, 4, 1);
    g->addWidget(rotulo(S("Situação")), 4, 2);
    g->addWidget(edtSituacao, 4, 3);
    g->addWidget(rotulo(QStringLiteral("Total")), 4, 4);
    g->addWidget(edtTotal, 4, 5);
    g->addWidget(rotulo(S("Data Devolução")), 5, 0);
    g->addWidget(edtData, 5, 1);
    g->addWidget(rotulo(QStringLiteral("Modalidade de Reembolso")), 5, 2);
    g->addWidget(cbbModalidade, 5, 3, 1, 3);
    pgcPrincipal->addTab(detalhe, QStringLiteral("Detalhe"));
    grdLista = new QTableWidget(0, 7, pgcPrincipal);
    grdLista->setObjectName(QStringLiteral("grdLista"));
    grdLista->setHorizontalHeaderLabels({QStringLiteral("Cliente"), QStringLiteral("Num. Pedido"), QStringLiteral("Seq."),
                                         QStringLiteral("Data"), QStringLiteral("Modalidade"), S("Usuário"), QStringLiteral("Total")});
    grdLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLista->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    pgcPrincipal->addTab(grdLista, QStringLiteral("Grade"));
    raiz->addWidget(pgcPrincipal);

    auto* baixo = new QHBoxLayout;
    btnGravar = botao(this, baixo, QStringLiteral("&Gravar"), "btnGravar");
    btnNovo = botao(this, baixo, QStringLiteral("&Novo"), "btnNovo");
    btnModificar = botao(this, baixo, QStringLiteral("&Modificar"), "btnModificar");
    btnExcluir = botao(this, baixo, QStringLiteral("&Excluir Dev"), "btnExcluir");
    // Twelve buttons in two rows: in one they are wider than a 1024-pixel screen.
    raiz->addLayout(baixo);
    baixo = new QHBoxLayout;
    btnAnterior = botao(this, baixo, QStringLiteral("&Anterior"), "btnAnterior");
    btnProximo = botao(this, baixo, S("P&róximo"), "btnProximo");
    btnAtualizar = botao(this, baixo, QStringLiteral("A&tualizar"), "btnAtualizar");
    btnExcluirItem = botao(this, baixo, QStringLiteral("Excluir &Item"), "btnExcluirItem");
    btnUltimo = botao(this, baixo, S("&Último"), "btnUltimo");
    btnFechar = botao(this, baixo, QStringLiteral("&Fechar"), "btnFechar");
    btnCancelar = botao(this, baixo, QStringLiteral("&Cancelar"), "btnCancelar");
    btnPrimeiro = botao(this, baixo, QStringLiteral("&Primeiro"), "btnPrimeiro");
    raiz->addLayout(baixo);

    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnNovo, &QPushButton::clicked, this, [this] { btnNovoClick(); });
    connect(btnModificar, &QPushButton::clicked, this, [this] { btnModificarClick(); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { btnExcluirClick(); });
    connect(btnAnterior, &QPushButton::clicked, this, [this] { btnAnteriorClick(); });
    connect(btnProximo, &QPushButton::clicked, this, [this] { btnProximoClick(); });
    connect(btnAtualizar, &QPushButton::clicked, this, [this] { btnAtualizarClick(); });
    connect(btnExcluirItem, &QPushButton::clicked, this, [this] { btnExcluirItemClick(); });
    connect(btnUltimo, &QPushButton::clicked, this, [this] { btnUltimoClick(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { close(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnPrimeiro, &QPushButton::clicked, this, [this] { btnPrimeiroClick(); });
    connect(btnFiltro, &QPushButton::clicked, this, [this] { btnFiltroClick(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(btnContRec, &QPushButton::clicked, this, [this] { btnContRecClick(); });
    connect(btnProduto, &QPushButton::clicked, this, [this] { btnProdutoClick(); });
    connect(btnEtiqueta, &QPushButton::clicked, this, [this] { btnEtiquetaClick(); });
    // The list stays clickable during editing, so this test keeps a click from replacing m_dev and
    // dropping unsaved changes.
    connect(grdLista, &QTableWidget::cellClicked, this, [this](int linha, int) {
        if (!m_editando)
            vaiPara(linha);
    });
}

void TfrmDevolucao_Mercadoria::alerta(const QString& titulo, const QString& mensagem) { m_s.dialogs->alert(titulo, mensagem); }

// Gives confereGravacao its way to talk to the user. The lambdas capture this, hence the result
// must not outlive the window; libera is passed on as it stands and may be unset.
Interacao TfrmDevolucao_Mercadoria::interacao()
{
    Interacao ui;
    ui.alerta = [this](const QString& t, const QString& m) { alerta(t, m); };
    ui.confirma = [this](const QString& p) {
        return m_s.dialogs->ask(QStringLiteral("Alerta"), p, MessageIcon::Question, DialogButtons(DialogButton::Ok) | DialogButton::Cancel)
               == DialogButton::Ok;
    };
    ui.libera = m_s.libera;
    return ui;
}

void TfrmDevolucao_Mercadoria::FormShow()
{
    // An unset temPermissao counts as permission granted, here and in the other checks of this
    // window. On refusal the window is asked to close and nothing is loaded, so the lists stay as
    // they were.
    if (m_s.temPermissao && !m_s.temPermissao(QStringLiteral("B0200"), QStringLiteral("acesso"))) {
        alerta(QStringLiteral("Aviso de permissão"), S("Acesso negado para seu usuário!"));
        postClose();
        return;
    }
    // The company's display masks for quantities and values.
    const auto empresa = invoicing::primeira(*m_s.conn, QStringLiteral("select mascara_qtd, mascara_valor_entrada from empresa limit 1"));
    if (!empresa.txt(QStringLiteral("mascara_qtd")).isEmpty())
        m_mascaraQtd = empresa.txt(QStringLiteral("mascara_qtd"));
    if (!empresa.txt(QStringLiteral("mascara_valor_entrada")).isEmpty())
        m_mascaraValor = empresa.txt(QStringLiteral("mascara_valor_entrada"));
    // Reasons and refund kinds have to be loaded before vaiPara: mostraLinhas builds the row
    // combos from m_motivos, and mostra looks up its entry in cbbModalidade. Both are cleared
    // first, so showing the window again does not double the entries.
    m_motivos.clear();
    for (const auto& l : invoicing::linhas(*m_s.conn, QStringLiteral("select * from motivodevolucao order by descricao")))
        m_motivos.append({l.inteiro(QStringLiteral("codigo")), l.txt(QStringLiteral("descricao"))});
    cbbModalidade->clear();
    cbbModalidade->addItem(QString(), 0);
    for (const auto& l : invoicing::linhas(*m_s.conn, QStringLiteral("select * from modalidade_reembolco order by descricao")))
        cbbModalidade->addItem(l.txt(QStringLiteral("descricao")), l.inteiro(QStringLiteral("codigo")));
    carregaLista();
    // Comes before vaiPara because vaiPara redraws the rows, and their edit flags follow
    // m_editando. An index of -1 then stands for an empty list.
    habilita(false);
    vaiPara(m_lista.isEmpty() ? -1 : 0);
}

void TfrmDevolucao_Mercadoria::carregaLista()
{
    m_lista = listaDevolucoes(*m_s.conn);
    grdLista->setRowCount(static_cast<int>(m_lista.size()));
    for (int r = 0; r < m_lista.size(); ++r) {
        const Devolucao& d = m_lista[r];
        // One query per return. The joins on m and u use values from the return itself rather than
        // columns of p, and being left joins they keep the client's name even if the refund kind
        // or the user is not found. u.nome needs its alias, as c.nome already takes the name nome.
        const auto l = invoicing::primeira(*m_s.conn,
                                           QStringLiteral("select c.nome, m.descricao, u.nome as usuario from pedidos p"
                                                          " left join clientes c on c.id_cliente = p.codigo_cliente"
                                                          " left join modalidade_reembolco m on m.codigo = :m"
                                                          " left join usuarios u on u.idusuario = :u where p.num_pedido = :p"),
                                           {{QStringLiteral("m"), d.modalidadeReembolso}, {QStringLiteral("u"), d.usuario},
                                            {QStringLiteral("p"), d.numPedido}});
        const QStringList t {l.txt(QStringLiteral("nome")), QString::number(d.numPedido), QString::number(d.sequencia),
                             d.data.toString(QStringLiteral("dd/MM/yyyy")), l.txt(QStringLiteral("descricao")),
                             l.txt(QStringLiteral("usuario")), valor(d.total)};
        for (int c = 0; c < t.size(); ++c)
            grdLista->setItem(r, c, new QTableWidgetItem(t[c]));
    }
}

// Makes one list entry the current return. An index outside the list gives a blank Devolucao with
// order number 0, which the other methods read as no return. Pending removals and unsaved edits
// are dropped, so call it when editing has ended.
void TfrmDevolucao_Mercadoria::vaiPara(int indice)
{
    m_indice = indice;
    m_dev = indice >= 0 && indice < m_lista.size() ? m_lista[indice] : Devolucao {};
    if (indice < 0 || indice >= m_lista.size())
        m_dev.numPedido = 0;
    m_removidas.clear();
    atualiza();
    mostra();
    if (indice >= 0 && indice < grdLista->rowCount())
        grdLista->selectRow(indice);
}

void TfrmDevolucao_Mercadoria::atualiza()
{
    // Lines are loaded by order number and sequence together, since one order can have several
    // returns. m_linhas is replaced as a whole, so changes not yet saved are lost.
    m_linhas = m_dev.numPedido > 0 ? carregaLinhas(*m_s.conn, m_dev.numPedido, m_dev.sequencia) : QList<LinhaDevolucao> {};
    mostraLinhas();
}

void TfrmDevolucao_Mercadoria::mostra()
{
    const bool tem = m_dev.numPedido > 0;
    edtNumPedido->setText(tem ? QString::number(m_dev.numPedido) : QString());
    const auto p = invoicing::primeira(*m_s.conn,
                                       QStringLiteral("select c.nome, p.data_pedido, cp.descricao from pedidos p"
                                                      " left join clientes c on c.id_cliente = p.codigo_cliente"
                                                      " left join condicaopag cp on cp.codigo = p.codigo_cond_pag"
                                                      " where p.num_pedido = :p"),
                                       {{QStringLiteral("p"), m_dev.numPedido}});
    edtCliente->setText(p.txt(QStringLiteral("nome")));
    // A date that cannot be read gives an invalid QDate, whose toString is an empty string, so the
    // field is left blank.
    edtDataPedido->setText(QDate::fromString(p.txt(QStringLiteral("data_pedido")), Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy")));
    edtCondicao->setText(p.txt(QStringLiteral("descricao")));
    edtModalidade->setText(tem ? modalidadePedido(*m_s.conn, m_dev.numPedido) : QString());
    edtSequencia->setText(tem ? QString::number(m_dev.sequencia) : QString());
    edtSituacao->setText(tem ? m_dev.situacao : QString());
    edtTotal->setText(tem ? m_dev.total.format(m_mascaraValor) : QString());
    // QDateEdit ignores an invalid date and would go on showing that of the previous return;
    // today's date takes its place.
    edtData->setDate(m_dev.data.isValid() ? m_dev.data : QDate::currentDate());
    // findData answers -1 for a code not in the combo; max turns it into 0, the blank entry added
    // in FormShow.
    cbbModalidade->setCurrentIndex(std::max(0, cbbModalidade->findData(m_dev.modalidadeReembolso)));
    mmoObs->setPlainText(m_dev.obs);
}

// Rebuilds the grid from m_linhas, so values typed but not yet taken in by leTela are lost;
// methods that change m_linhas while editing run leTela first. Row r shows m_linhas[r], which
// leTela and btnExcluirItemClick depend on.
void TfrmDevolucao_Mercadoria::mostraLinhas()
{
    grdItens->setRowCount(static_cast<int>(m_linhas.size()));
    for (int r = 0; r < m_linhas.size(); ++r) {
        const LinhaDevolucao& l = m_linhas[r];
        const QStringList t {QString::number(r + 1), l.codigoProduto, l.descricao, l.marca, l.qtdDevolvida.format(m_mascaraQtd),
                             l.precoUnitario.format(m_mascaraValor)};
        for (int c = 0; c < t.size(); ++c) {
            auto* it = new QTableWidgetItem(t[c]);
            // Just the returned quantity can be typed, and that only in editing mode. The flags
            // are fixed when the item is made, which is why habilita ends with a redraw.
            if (c != 4 || !m_editando)
                it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            grdItens->setItem(r, c, it);
        }
        auto* motivo = new QComboBox(grdItens);
        motivo->addItem(QString(), 0);
        for (const auto& [codigo, descricao] : m_motivos)
            motivo->addItem(descricao, codigo);
        motivo->setCurrentIndex(std::max(0, motivo->findData(l.motivo)));
        motivo->setEnabled(m_editando);
        grdItens->setCellWidget(r, 6, motivo);
    }
}

// Copies the screen into m_dev and m_linhas. Notes are cut to 150 characters. A quantity that
// cannot be parsed with a decimal comma leaves the line's former value: with 2 stored, typing abc
// keeps 2. The loop stops at the shorter of list and grid, so neither is overrun.
void TfrmDevolucao_Mercadoria::leTela()
{
    m_dev.obs = mmoObs->toPlainText().left(150);
    m_dev.data = edtData->date();
    m_dev.modalidadeReembolso = cbbModalidade->currentData().toInt();
    for (int r = 0; r < m_linhas.size() && r < grdItens->rowCount(); ++r) {
        if (auto* it = grdItens->item(r, 4))
            m_linhas[r].qtdDevolvida = Decimal::tryParse(it->text(), QLatin1Char(',')).value_or(m_linhas[r].qtdDevolvida);
        if (auto* c = qobject_cast<QComboBox*>(grdItens->cellWidget(r, 6)))
            m_linhas[r].motivo = c->currentData().toInt();
    }
}

// leTela runs first so that the sum uses what is on screen. No value from totalLinhas is reported
// as a missing reason; m_dev.total then keeps its old value, and the false result stops the save.
bool TfrmDevolucao_Mercadoria::calculaTotal()
{
    leTela();
    const auto total = totalLinhas(m_linhas);
    if (!total) {
        alerta(QStringLiteral("Alerta"), S("Escolha o motivo da devolução"));
        grdItens->setFocus();
        return false;
    }
    m_dev.total = *total;
    edtTotal->setText(total->format(m_mascaraValor));
    return true;
}

// The navigation methods do not test m_editando themselves, so disabling their buttons here is
// what keeps them from replacing m_dev in mid-edit. btnContRec, btnProduto and btnEtiqueta are
// left as they are; btnProdutoClick tests m_editando on its own.
void TfrmDevolucao_Mercadoria::habilita(bool editando)
{
    m_editando = editando;
    for (QWidget* w : std::initializer_list<QWidget*> {mmoObs, edtData, cbbModalidade})
        w->setEnabled(editando);
    for (QPushButton* b : {btnExcluirItem, btnGravar, btnCancelar})
        b->setEnabled(editando);
    for (QPushButton* b : {btnExcluir, btnAnterior, btnProximo, btnPrimeiro, btnUltimo, btnAtualizar, btnFechar, btnFiltro, btnImprimir})
        b->setEnabled(!editando);
    const auto direito = [this](const char* coluna) {
        return !m_s.temPermissao || m_s.temPermissao(QStringLiteral("B0200"), QString::fromLatin1(coluna));
    };
    btnNovo->setEnabled(!editando && direito("inclui"));
    btnModificar->setEnabled(!editando && direito("altera"));
    mostraLinhas();
}

bool TfrmDevolucao_Mercadoria::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grdItens && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        // Enter in the # or code column opens the item picker. currentColumn is -1 when no cell is
        // current, so the test also passes on an empty grid, which is how a new return starts.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && grdItens->currentColumn() <= 1 && m_editando) {
            adicionaItens();
            return true;
        }
    }
    // Enter moves on to the date instead of adding a line break to the notes; returning true keeps
    // the key from the text box.
    if (watched == mmoObs && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            edtData->setFocus();
            return true;
        }
    }
    // Recalculates when the focus leaves the grid. Cell editors and reason combos are descendants
    // of the grid, and moving into one of them is no departure; without the isAncestorOf test, the
    // alert about a missing reason would come up just as the user goes to choose it.
    if (watched == grdItens && event->type() == QEvent::FocusOut && m_editando && !grdItens->isAncestorOf(QApplication::focusWidget()))
        (void)calculaTotal();
    // btnGravarClick returns when m_editando is off, so once this has saved the return, a further
    // call from the button does nothing.
    if (watched == cbbModalidade && event->type() == QEvent::FocusOut && m_editando && isVisible())
        btnGravarClick();
    return BaseWindow::eventFilter(watched, event);
}

bool TfrmDevolucao_Mercadoria::onKeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_F5) {
        mmoObs->setFocus();
        return true;
    }
    // The question belongs to the Escape key: btnFechar calls close directly, and habilita
    // disables that button during editing.
    if (event.key() == Qt::Key_Escape) {
        if (m_s.dialogs->ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente sair?"), MessageIcon::Question,
                             DialogButtons(DialogButton::Ok) | DialogButton::Cancel)
            == DialogButton::Ok)
            close();
        return true;
    }
    return false;
}

void TfrmDevolucao_Mercadoria::btnNovoClick()
{
    if (m_editando || (m_s.temPermissao && !m_s.temPermissao(QStringLiteral("B0200"), QStringLiteral("inclui"))))
        return;
    auto* novo = m_s.janela ? platform::ui::windowAs<TfrmDevolucao_Mercadoria_Novo>(m_s.janela(QStringLiteral("TfrmDevolucao_Mercadoria_Novo")))
                            : nullptr;
    if (!novo || novo->showModal() != ModalResult::Ok)
        return;
    m_dev = novaDevolucao(*m_s.conn, novo->edtPedido->text().toInt(), novo->chkVendaNfe->isChecked(), novo->edtChave->text(),
                          QDate::currentDate());
    // Both lists are emptied before habilita, which redraws the rows from m_linhas and would
    // otherwise show those of the return seen before. m_modificando goes off so that cancelling
    // does not speak of an undone return. m_indice keeps its old position, and cancelling goes
    // back to it.
    m_linhas.clear();
    m_removidas.clear();
    m_modificando = false;
    pgcPrincipal->setCurrentIndex(0);
    habilita(true);
    mostra();
    grdItens->setFocus();
}

void TfrmDevolucao_Mercadoria::adicionaItens()
{
    if (m_dev.numPedido <= 0)
        return;
    // Takes in what is typed before the picker opens, because mostraLinhas at the end redraws from
    // m_linhas. If 3 had been typed over 1 and not read, the redraw would show 1 again.
    leTela();
    auto* itens = m_s.janela ? platform::ui::windowAs<TfrmDevolucao_Itens>(m_s.janela(QStringLiteral("TfrmDevolucao_Itens"))) : nullptr;
    if (!itens)
        return;
    itens->abre(m_dev.numPedido);
    if (itens->showModal() != ModalResult::Ok)
        return;
    m_linhas.append(linhasDosItens(itens->itens()));
    mostraLinhas();
}

// Each step must pass before the next: total and reasons, then the checks, which may ask the user,
// then the write. m_removidas goes along so that the save knows which stored lines were taken out.
// It is emptied after a success; after a failure it is kept for the next try, unless the list is
// reloaded. Without idUsuario the user number is 0.
void TfrmDevolucao_Mercadoria::btnGravarClick()
{
    if (!m_editando || !calculaTotal())
        return;
    if (!confereGravacao(*m_s.conn, m_dev, m_linhas, interacao()))
        return;
    const ResultadoGravacao r = gravaDevolucao(*m_s.conn, m_dev, m_linhas, m_removidas, m_s.idUsuario ? m_s.idUsuario() : 0);
    if (!r.gravada) {
        // Nothing was written: no NF-e and no print follow; the return stays in editing, unless
        // another workstation changed it, when the list shows it as it stands.
        alerta(QStringLiteral("Erro"), r.erro);
        if (r.recarregar) {
            habilita(false);
            carregaLista();
            vaiPara(m_lista.isEmpty() ? -1 : 0);
        }
        return;
    }
    m_removidas.clear();
    depoisDaGravacao(r);
}

// Runs once the return is written, and nothing here takes it back: a refused NF-e or a failed
// print ends in an alert, and the list is still reloaded.
void TfrmDevolucao_Mercadoria::depoisDaGravacao(const ResultadoGravacao& r)
{
    if (precisaNfeDevolucao(*m_s.conn, m_dev)) {
        auto* nfe = m_s.janela ? platform::ui::windowAs<TfrmDevolucao_Mercadoria_Nfe>(m_s.janela(QStringLiteral("TfrmDevolucao_Mercadoria_Nfe")))
                               : nullptr;
        // The comma operator runs prepara before showModal and yields the modal result alone; the
        // && in front keeps both from running on a null window. Having no window counts as not
        // authorised.
        const bool autorizada = nfe && (nfe->prepara(m_dev, m_linhas, nfeDaVenda(*m_s.conn, m_dev.numPedido)),
                                        nfe->showModal() == ModalResult::Ok);
        // The release is asked once; a refusal leaves the return saved without its NF-e.
        if (!autorizada
            && !(m_s.libera && m_s.libera(QStringLiteral("B0100"), QStringLiteral("MASTER"),
                                          S("Para evitar a transmissão da NFe é preciso a liberação de um usuário master"))))
            alerta(QStringLiteral("Alerta"), S("Não foi possivel gerar a nota, um usuário master precisa liberar"));
    }
    // Other print models print nothing here, and a voucher needs a number above zero.
    if (r.modeloImpressao == u"AUTORIZACAO")
        imprime_autorizacao(m_dev.numPedido, QString::number(m_dev.sequencia));
    else if (r.modeloImpressao == u"VALE" && r.numVale > 0)
        imprime_vale(r.numVale, m_dev.sequencia);
    // The reload can shift positions, for instance when a new return comes in at the top, so the
    // saved one is sought by order number and sequence. If it is not found, index 0 is shown.
    const int num = m_dev.numPedido, seq = m_dev.sequencia;
    habilita(false);
    carregaLista();
    int indice = 0;
    for (int i = 0; i < m_lista.size(); ++i)
        if (m_lista[i].numPedido == num && m_lista[i].sequencia == seq)
            indice = i;
    vaiPara(m_lista.isEmpty() ? -1 : indice);
}

void TfrmDevolucao_Mercadoria::recupera()
{
    const QString erro = recuperaDevolucao(*m_s.conn, m_dev, m_s.log);
    if (!erro.isEmpty())
        alerta(QStringLiteral("Erro"), S("Erro ao recuperar devolução: ") + erro);
}

void TfrmDevolucao_Mercadoria::btnModificarClick()
{
    if (m_editando || m_dev.numPedido <= 0 || (m_s.temPermissao && !m_s.temPermissao(QStringLiteral("B0200"), QStringLiteral("altera"))))
        return;
    // An empty text means the change is allowed; any other text is the reason shown to the user.
    const QString bloqueio = bloqueioAlteracao(*m_s.conn, m_dev);
    if (!bloqueio.isEmpty()) {
        alerta(QStringLiteral("Alerta"), bloqueio);
        return;
    }
    if (m_s.dialogs->ask(QStringLiteral("Alerta"), QStringLiteral("Esta operação vai desfazer a devolucao"), MessageIcon::Question,
                         DialogButtons(DialogButton::Ok) | DialogButton::Cancel)
        != DialogButton::Ok)
        return;
    pgcPrincipal->setCurrentIndex(0);
    // A return in state GERADA has to be undone first, which needs a master release; an unset
    // libera counts as refused, unlike an unset temPermissao. A return in another state goes
    // straight to editing.
    if (m_dev.situacao == u"GERADA") {
        if (!(m_s.libera && m_s.libera(QStringLiteral("B0200"), QStringLiteral("master"), QString())))
            return;
        const QString erro = modificaDevolucao(*m_s.conn, m_dev, m_s.log);
        if (!erro.isEmpty()) {
            alerta(QStringLiteral("Erro"), S("Erro ao recuperar devolução: ") + erro);
            return;
        }
        // Brings the list entry in line with m_dev after the change. m_indice is valid here,
        // because outside editing a return with an order number comes from m_lista[m_indice].
        m_lista[m_indice] = m_dev;
    }
    // The flag makes btnCancelarClick tell the user that the return has already been undone. The
    // lines are loaded first, and habilita then redraws them as editable.
    m_modificando = true;
    atualiza();
    habilita(true);
    mostra();
    grdItens->setFocus();
}

void TfrmDevolucao_Mercadoria::btnExcluirClick()
{
    if (m_editando || m_dev.numPedido <= 0)
        return;
    if (!(m_s.libera && m_s.libera(QStringLiteral("B0200"), QStringLiteral("master"), QString())))
        return;
    // A spent voucher or credit can no more be taken back than an authorised NF-e.
    const QString bloqueio = bloqueioAlteracao(*m_s.conn, m_dev);
    if (!bloqueio.isEmpty()) {
        alerta(QStringLiteral("Alerta"), bloqueio);
        return;
    }
    if (m_s.dialogs->ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente excluir?"), MessageIcon::Question,
                         DialogButtons(DialogButton::Yes) | DialogButton::No, DialogButton::No)
        != DialogButton::Yes)
        return;
    const QString erro = excluiDevolucao(*m_s.conn, m_dev, m_s.log);
    if (!erro.isEmpty())
        alerta(QStringLiteral("Erro"), S("Erro ao recuperar devolução: ") + erro);
    // The list is reloaded after a failure too, so it shows what the database holds. The index is
    // capped at the new end: deleting index 4, the last of 5, leaves 4 entries, and min(4, 3)
    // shows index 3. In the middle, the following entry moves into the freed place.
    carregaLista();
    vaiPara(m_lista.isEmpty() ? -1 : std::min<int>(m_indice, static_cast<int>(m_lista.size()) - 1));
}

void TfrmDevolucao_Mercadoria::btnCancelarClick()
{
    if (m_s.dialogs->ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente cancelar?"), MessageIcon::Question,
                         DialogButtons(DialogButton::Ok) | DialogButton::Cancel)
        != DialogButton::Ok)
        return;
    if (m_modificando)
        alerta(QStringLiteral("Alerta"), S("Esta devolução já foi desfeita"));
    m_modificando = false;
    habilita(false);
    carregaLista();
    // clamp is reached only with a list that is not empty, as its upper bound would otherwise lie
    // below 0. It lifts the -1 left by a formerly empty list to 0 and cuts an index past the end:
    // with 3 entries, 5 becomes 2.
    vaiPara(m_lista.isEmpty() ? -1 : std::clamp<int>(m_indice, 0, static_cast<int>(m_lista.size()) - 1));
}

void TfrmDevolucao_Mercadoria::btnExcluirItemClick()
{
    const int r = grdItens->currentRow();
    if (!m_editando || r < 0 || r >= m_linhas.size())
        return;
    if (m_s.dialogs->ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente excluir?"), MessageIcon::Question,
                         DialogButtons(DialogButton::Yes) | DialogButton::No, DialogButton::No)
        != DialogButton::Yes)
        return;
    // Reads the whole grid while rows and indexes still agree, so that edits in the other lines
    // survive the redraw.
    leTela();
    // A line with an id above zero is noted for gravaDevolucao; one without is simply dropped from
    // the list.
    if (m_linhas[r].id > 0)
        m_removidas.append(m_linhas[r].id);
    m_linhas.removeAt(r);
    mostraLinhas();
}

// The list is newest first: "Primeiro" is the oldest return, "Próximo" one step towards the newer.
void TfrmDevolucao_Mercadoria::btnPrimeiroClick() { if (!m_lista.isEmpty()) vaiPara(static_cast<int>(m_lista.size()) - 1); }
void TfrmDevolucao_Mercadoria::btnUltimoClick() { if (!m_lista.isEmpty()) vaiPara(0); }
// Anterior raises the index and stops at the last entry; Próximo lowers it and stops at 0. With 3
// entries, Anterior at index 2 tests 3 < 3 and stays put. On an empty list m_indice is -1 and
// neither moves.
void TfrmDevolucao_Mercadoria::btnAnteriorClick() { if (m_indice + 1 < m_lista.size()) vaiPara(m_indice + 1); }
void TfrmDevolucao_Mercadoria::btnProximoClick() { if (m_indice > 0) vaiPara(m_indice - 1); }

void TfrmDevolucao_Mercadoria::btnAtualizarClick()
{
    // Unlike a save, which finds its return again, this goes to the newest entry whatever was
    // shown before.
    carregaLista();
    vaiPara(m_lista.isEmpty() ? -1 : 0);
}

void TfrmDevolucao_Mercadoria::btnFiltroClick()
{
    if (m_editando)
        return;
    QString texto;
    if (!m_s.dialogs->inputQuery(QStringLiteral("Pesquisa"), S("Digite o número do pedido"), texto))
        return;
    bool ok = false;
    const int num = texto.trimmed().toInt(&ok);
    if (!ok || num == 0)
        return;
    // Searches the loaded list, not the database. The first match wins, and with the newest return
    // first, an order with several returns shows its latest one.
    for (int i = 0; i < m_lista.size(); ++i)
        if (m_lista[i].numPedido == num) {
            vaiPara(i);
            return;
        }
    alerta(QStringLiteral("Alerta"), S("Pedido não encontrado"));
}

void TfrmDevolucao_Mercadoria::imprime_autorizacao(int numPedido, const QString& sequencia)
{
    // Exceptions become an alert here because depoisDaGravacao calls this after the save: one that
    // escaped would skip its return to browsing and the reload of the list.
    try {
        auto a = montaAutorizacao(*m_s.conn, m_s.pastaPrograma, numPedido, sequencia.toInt(), QDateTime::currentDateTime());
        a.report.prepare();
        if (m_s.mostraRelatorio)
            m_s.mostraRelatorio(a.report, this);
    } catch (const std::exception& e) {
        alerta(QStringLiteral("Erro"), QString::fromUtf8(e.what()));
    }
}

void TfrmDevolucao_Mercadoria::imprime_vale(int numVale, int sequencia)
{
    try {
        if (m_s.imprimeVale)
            m_s.imprimeVale(numVale, sequencia);
    } catch (const std::exception& e) {
        alerta(QStringLiteral("Erro"), QString::fromUtf8(e.what()));
    }
}

void TfrmDevolucao_Mercadoria::btnImprimirClick()
{
    if (m_editando || m_dev.numPedido <= 0)
        return;
    // The print model is read from the refund kind, since the ResultadoGravacao that carries it
    // after a save is not at hand here. Models other than the two below print nothing.
    const QString modelo = invoicing::primeira(*m_s.conn, QStringLiteral("select modelo_impressao from modalidade_reembolco where codigo = :c"),
                                               {{QStringLiteral("c"), m_dev.modalidadeReembolso}})
                               .txt(QStringLiteral("modelo_impressao"));
    if (modelo == u"AUTORIZACAO") {
        imprime_autorizacao(m_dev.numPedido, QString::number(m_dev.sequencia));
    } else if (modelo == u"VALE") {
        // Should several vouchers carry the same order and sequence, the descending order with
        // limit 1 takes the highest number. Zero or below means there is nothing to print.
        const int vale = invoicing::primeira(*m_s.conn,
                                             QStringLiteral("select num_vale from vale where num_pedido_devolucao = :p and sequencia = :s"
                                                            " order by num_vale desc limit 1"),
                                             {{QStringLiteral("p"), m_dev.numPedido}, {QStringLiteral("s"), m_dev.sequencia}})
                             .inteiro(QStringLiteral("num_vale"));
        if (vale > 0)
            imprime_vale(vale, m_dev.sequencia);
    }
}

void TfrmDevolucao_Mercadoria::btnContRecClick()
{
    // Asks for the right on F0100 rather than on B0200, so a user who may work with returns can
    // still be refused here.
    if (m_s.temPermissao && !m_s.temPermissao(QStringLiteral("F0100"), QStringLiteral("acesso"))) {
        alerta(QStringLiteral("Aviso de permissão"), S("Acesso negado para seu usuário!"));
        return;
    }
    if (auto* w = m_s.janela ? m_s.janela(QStringLiteral("TfrmContas_Receber")) : nullptr)
        (void)shell::ui::mostraModal(*w);
}

void TfrmDevolucao_Mercadoria::btnProdutoClick()
{
    if (m_editando || m_dev.numPedido <= 0 || (m_s.temPermissao && !m_s.temPermissao(QStringLiteral("B0200"), QStringLiteral("acesso"))))
        return;
    const auto produto = registers::produtos::ui::escolheProduto(m_s.janela ? m_s.janela(QStringLiteral("TfrmConsulta_Produtos")) : nullptr);
    if (!produto)
        return;
    // These are inner joins: a return line whose user, client, reason, seller or refund kind has
    // no matching row is left out of the result, whereas the left joins in carregaLista and mostra
    // keep the row with blanks.
    const auto ls = invoicing::linhas(
        *m_s.conn,
        QStringLiteral("select pd.data, pd.num_pedido, pd.sequencia, u.nome as responsavel, c.nome as cliente, mo.descricao as motivo,"
                       " i.qtd_devolvida, i.preco_unitario, v.nome as vendedor, mr.descricao as modalidade"
                       " from pedido_devolucao pd join itens_pedido_devolucao i on i.num_pedido = pd.num_pedido and i.sequencia = pd.sequencia"
                       " join usuarios u on u.idusuario = pd.usuario join pedidos p on p.num_pedido = pd.num_pedido"
                       " join clientes c on c.id_cliente = p.codigo_cliente join motivodevolucao mo on mo.codigo = i.motivo_devolucao"
                       " join vendedores v on v.codigo = p.codigo_vendedor join modalidade_reembolco mr on mr.codigo = pd.modalidade_reembolso"
                       " where i.id_produto = :id order by pd.data"),
        {{QStringLiteral("id"), produto->idProduto}});
    // Built on the stack, so its child widgets go with it when the method ends. The grid can still
    // be read after showModal, because closing the window does not destroy it.
    platform::ui::BaseWindow janela(this);
    janela.setWindowTitle(S("Mostrando devoluções do produto ") + produto->descricao);
    auto* v = new QVBoxLayout(&janela);
    auto* grade = new QTableWidget(static_cast<int>(ls.size()), 10, &janela);
    grade->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Pedido"), QStringLiteral("Sequencia"),
                                      QStringLiteral("Responsavel"), QStringLiteral("Cliente"), QStringLiteral("Motivo"),
                                      QStringLiteral("Qtde"), S("Preço Unitário"), QStringLiteral("Vendedor"), QStringLiteral("Modalidade")});
    const QStringList colunas {QStringLiteral("data"), QStringLiteral("num_pedido"), QStringLiteral("sequencia"), QStringLiteral("responsavel"),
                               QStringLiteral("cliente"), QStringLiteral("motivo"), QStringLiteral("qtd_devolvida"),
                               QStringLiteral("preco_unitario"), QStringLiteral("vendedor"), QStringLiteral("modalidade")};
    for (int r = 0; r < ls.size(); ++r)
        for (int c = 0; c < colunas.size(); ++c) {
            QString t = ls[r].txt(colunas[c]);
            // Columns 6 and 7 are read as decimals to get their number format; colunas, the
            // headings and these positions must keep the same order.
            if (c == 6)
                t = qtd(ls[r].dec(colunas[c]));
            else if (c == 7)
                t = valor(ls[r].dec(colunas[c]));
            grade->setItem(r, c, new QTableWidgetItem(t));
        }
    grade->setColumnWidth(4, 200);
    grade->setColumnWidth(8, 100);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->addWidget(grade);
    janela.resize(900, 400);
    (void)janela.showModal();
    // Grid row r matches ls[r] because the grid is not sorted. The modal result is ignored: the
    // row that is current when the window closes decides where to go, and a negative one ends the
    // method.
    const int r = grade->currentRow();
    if (r < 0 || r >= ls.size())
        return;
    const int num = ls[r].inteiro(QStringLiteral("num_pedido"));
    for (int i = 0; i < m_lista.size(); ++i)
        if (m_lista[i].numPedido == num) {
            vaiPara(i);
            return;
        }
}

void TfrmDevolucao_Mercadoria::btnEtiquetaClick()
{
    if (m_dev.numPedido <= 0)
        return;
    // The bracketed names must be among the columns declared in dados, and the dataset name
    // Etiquetas must equal the one given to setDataSource.
    static const char* kEtiqueta = R"(<?xml version="1.0" encoding="UTF-8"?>
<report title="Etiqueta Devolução de Mercadoria">
  <page size="A4" margins="8 8 8 8"/>
  <pageHeader name="PageHeader1" height="8"><text x="0" y="0" w="190" h="7" size="12" bold="true">Etiqueta Devolução de Mercadoria</text></pageHeader>
  <masterData name="MasterData1" dataset="Etiquetas" height="44" columns="2">
    <rect x="0" y="0" w="92" h="42" width="0.3"/>
    <text x="2" y="1" w="88" h="5" size="8">Pedido: [num_pedido]</text>
    <text x="2" y="6" w="88" h="5" size="8">Data Pedido: [data_pedido]</text>
    <text x="2" y="11" w="88" h="5" size="8">Data Devolução: [data]</text>
    <text x="2" y="16" w="88" h="5" size="8">Cliente: [cliente]</text>
    <text x="2" y="21" w="88" h="5" size="8">Código: [codigo_produto]</text>
    <text x="2" y="26" w="88" h="5" size="8">Descrição: [descricao]</text>
    <text x="2" y="31" w="88" h="5" size="8">Motivo: [motivo]</text>
    <text x="2" y="36" w="88" h="5" size="8">Obs: [obs]</text>
  </masterData>
</report>)";
    try {
        platform::report::MemoryDataSource dados({QStringLiteral("num_pedido"), QStringLiteral("data_pedido"), QStringLiteral("data"),
                                                 QStringLiteral("cliente"), QStringLiteral("codigo_produto"), QStringLiteral("descricao"),
                                                 QStringLiteral("motivo"), QStringLiteral("obs")});
        // One label per line of the return. Values are added in the order of the columns declared
        // above; a reason code missing from m_motivos leaves that text empty.
        for (const auto& l : m_linhas) {
            QString motivo;
            for (const auto& [codigo, descricao] : m_motivos)
                if (codigo == l.motivo)
                    motivo = descricao;
            dados.addRow({m_dev.numPedido, edtDataPedido->text(), m_dev.data.toString(QStringLiteral("dd/MM/yyyy")), edtCliente->text(),
                          l.codigoProduto, l.descricao, motivo, m_dev.obs});
        }
        platform::report::Report r(platform::report::ReportTemplate::parse(QString::fromUtf8(kEtiqueta)));
        // The report is handed the address of dados, so dados has to outlive it; being declared
        // first in the block, it is destroyed last.
        r.setDataSource(QStringLiteral("Etiquetas"), &dados);
        r.prepare();
        if (m_s.mostraRelatorio)
            m_s.mostraRelatorio(r, this);
    } catch (const std::exception& e) {
        alerta(QStringLiteral("Erro"), QString::fromUtf8(e.what()));
    }
}

} // namespace kiv::purchasing::devolucao::ui
