/*
 * Runs the warranty and supplier-return screen in two states, browsing and editing, over a list of
 * orders held in memory. vaiPara copies one entry of m_conjunto into m_g, loads its items and
 * redraws; edits change m_g, m_itens and m_removidos until btnGravarClick checks them, writes them
 * and reloads the list. habilita and habilita_navegacao are called as a pair with opposite values,
 * one for the editing flag and fields, the other for the buttons. The "Grade" tab has its own
 * query and leads back to m_conjunto by order number.
 */
#include "purchasing/devolucao/ui/TfrmDevolucao_Garantia.h"

#include "invoicing/Linhas.h"
#include "platform/report/ReportExport.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/TypedWindow.h"
#include "purchasing/devolucao/ui/Consultas.h"
#include "purchasing/devolucao/ui/TfrmDevolucao_Garantia_Insere.h"
#include "registers/consultas/ui/EscolhasCadastros.h"
#include "shell/Gravacao.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/JanelaRegistrada.h"

#include <QDir>
#include <QEvent>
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

// With a null barra the button gets a parent but no place in a layout; the caller must add it to
// one, as the "?" buttons of the form do.
QPushButton* botao(QWidget* pai, QBoxLayout* barra, const QString& texto, const char* nome)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    if (barra)
        barra->addWidget(b);
    return b;
}

QLineEdit* campo(QWidget* pai, const char* nome, bool soLeitura = false)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(soLeitura);
    return e;
}

QDateEdit* campoData(QWidget* pai, const char* nome)
{
    auto* d = new QDateEdit(pai);
    d->setObjectName(QString::fromLatin1(nome));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

// Column positions of grdItens, from 0 for cSeq to 8 for cNfe. The header labels and the text list
// in mostraItens follow the same order, so a new column has to be added in all three places and in
// the column count of the grid.
enum Coluna { cSeq, cCodigo, cDescricao, cMarca, cQtde, cQtdeRec, cPreco, cPerc, cNfe };

} // namespace

TfrmDevolucao_Garantia::TfrmDevolucao_Garantia(ServicosDevolucao servicos, QWidget* parent)
    : BaseWindow(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmDevolucao_Garantia"));
    setWindowTitle(S("Garantias e Devoluções à Fornecedores"));
    setKeyPreview(true);
    resize(980, 640);
    auto* raiz = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    btnImprimir = botao(this, barra, QStringLiteral("Imprimir"), "btnImprimir");
    btnNfe = botao(this, barra, QStringLiteral("NF-e"), "btnNFe");
    btnEnviar = botao(this, barra, QStringLiteral("Enviar"), "btnEnviar");
    btnAjuda = botao(this, barra, QStringLiteral("Ajuda"), "btnAjuda");
    barra->addStretch();
    raiz->addLayout(barra);

    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(QStringLiteral("pgcPrincipal"));
    auto* ficha = new QWidget(pgcPrincipal);
    auto* g = new QGridLayout(ficha);
    edtNumero = campo(ficha, "edtNumero", true);
    btnConsulta = botao(ficha, nullptr, QStringLiteral("?"), "btnConsulta");
    edtData = campoData(ficha, "edtData");
    edtResponsavel = campo(ficha, "edtResponsavel");
    edtResponsavel->setMaxLength(40);
    cbbFornecedor = new QComboBox(ficha);
    cbbFornecedor->setObjectName(QStringLiteral("cbbFornecedor"));
    edtStatus = campo(ficha, "edtStatus", true);
    cbbTransportadora = new QComboBox(ficha);
    cbbTransportadora->setObjectName(QStringLiteral("cbbTransportadora"));
    // Three widgets send their events through eventFilter: this list for Delete, the notes box and
    // the item grid for Enter.
    cbbTransportadora->installEventFilter(this);
    cbbTipo = new QComboBox(ficha);
    cbbTipo->setObjectName(QStringLiteral("cbbTipo"));
    cbbTipo->addItems({QStringLiteral("GARANTIA"), QStringLiteral("DEVOLUCAO")});
    cbbFrete = new QComboBox(ficha);
    cbbFrete->setObjectName(QStringLiteral("cbbFrete"));
    // The blank entry at index 0 is what mostra falls back to when the stored freight text is not
    // in the list.
    cbbFrete->addItem(QString());
    cbbFrete->addItems(fretes());
    edtPrevisao = campoData(ficha, "edtPrevisao");
    mmoObs = new QPlainTextEdit(ficha);
    mmoObs->setObjectName(QStringLiteral("mmoObs"));
    mmoObs->setMaximumHeight(50);
    mmoObs->installEventFilter(this);
    edtNfe = campo(ficha, "edtNfe", true);
    edtStatusNfe = campo(ficha, "edtStatusNfe", true);
    const auto rotulo = [ficha](const QString& t) { return new QLabel(t, ficha); };
    g->addWidget(rotulo(S("Nº")), 0, 0);
    g->addWidget(edtNumero, 0, 1);
    g->addWidget(btnConsulta, 0, 2);
    g->addWidget(rotulo(QStringLiteral("Data")), 0, 3);
    g->addWidget(edtData, 0, 4);
    g->addWidget(rotulo(S("Responsável")), 0, 5);
    g->addWidget(edtResponsavel, 0, 6);
    g->addWidget(rotulo(QStringLiteral("Fornecedor")), 1, 0);
    btnFornecedor = botao(ficha, nullptr, QStringLiteral("?"), "btnFornecedor");
    btnTransportadora = botao(ficha, nullptr, QStringLiteral("?"), "btnTransportadora");
    auto* fornecedor = new QHBoxLayout;
    fornecedor->addWidget(cbbFornecedor, 1);
    fornecedor->addWidget(btnFornecedor);
    g->addLayout(fornecedor, 1, 1, 1, 4);
    g->addWidget(rotulo(QStringLiteral("Status")), 1, 5);
    g->addWidget(edtStatus, 1, 6);
    g->addWidget(rotulo(QStringLiteral("Transportadora")), 2, 0);
    auto* transportadora = new QHBoxLayout;
    transportadora->addWidget(cbbTransportadora, 1);
    transportadora->addWidget(btnTransportadora);
    g->addLayout(transportadora, 2, 1, 1, 4);
    g->addWidget(rotulo(QStringLiteral("Tipo")), 2, 5);
    g->addWidget(cbbTipo, 2, 6);
    g->addWidget(rotulo(QStringLiteral("Frete")), 3, 0);
    g->addWidget(cbbFrete, 3, 1, 1, 4);
    g->addWidget(rotulo(S("Previsão Retorno")), 3, 5);
    g->addWidget(edtPrevisao, 3, 6);
    g->addWidget(rotulo(QStringLiteral("OBS")), 4, 0);
    g->addWidget(mmoObs, 4, 1, 1, 4);
    g->addWidget(rotulo(QStringLiteral("Nfe")), 4, 5);
    auto* nf = new QHBoxLayout;
    nf->addWidget(edtNfe);
    nf->addWidget(rotulo(QStringLiteral("Status NFe")));
    nf->addWidget(edtStatusNfe);
    g->addLayout(nf, 4, 6);

    pgcItens = new QTabWidget(ficha);
    pgcItens->setObjectName(QStringLiteral("pgcItens"));
    grdItens = new QTableWidget(0, 9, pgcItens);
    grdItens->setObjectName(QStringLiteral("grdItens"));
    grdItens->setHorizontalHeaderLabels({QStringLiteral("Seq"), S("Código Produto"), S("Descrição"), QStringLiteral("Marca"),
                                         QStringLiteral("Qtde"), QStringLiteral("Qtde Rec"), S("Preço Un"), QStringLiteral("Perc (%)"),
                                         QStringLiteral("NFE")});
    grdItens->horizontalHeader()->setSectionResizeMode(cDescricao, QHeaderView::Stretch);
    grdItens->verticalHeader()->setVisible(false);
    grdItens->installEventFilter(this);
    pgcItens->addTab(grdItens, QStringLiteral("Itens"));
    auto* detalhes = new QWidget(pgcItens);
    auto* d = new QGridLayout(detalhes);
    edtChave = campo(detalhes, "edtChave");
    // The access key of an NF-e has 44 digits, so longer input is cut off here; the counter beside
    // the box lets the user see when the key is still short.
    edtChave->setMaxLength(44);
    lblCaracteres = new QLabel(QStringLiteral("0"), detalhes);
    lblCaracteres->setObjectName(QStringLiteral("lblCaracteres"));
    edtMotivo = campo(detalhes, "edtMotivo");
    edtMotivo->setMaxLength(60);
    d->addWidget(new QLabel(QStringLiteral("Chave da Nfe"), detalhes), 0, 0);
    d->addWidget(edtChave, 0, 1);
    d->addWidget(lblCaracteres, 0, 2);
    d->addWidget(new QLabel(QStringLiteral("Motivo"), detalhes), 1, 0);
    d->addWidget(edtMotivo, 1, 1, 1, 2);
    d->setRowStretch(2, 1);
    pgcItens->addTab(detalhes, QStringLiteral("Detalhes"));
    g->addWidget(pgcItens, 5, 0, 1, 7);
    auto* totais = new QHBoxLayout;
    lblQtdTotal = new QLabel(ficha);
    lblQtdTotal->setObjectName(QStringLiteral("lblQtdTotal"));
    lblValorTotal = new QLabel(ficha);
    lblValorTotal->setObjectName(QStringLiteral("lblValorTotal"));
    chkExcluidos = new QCheckBox(S("Mostrar Excluídos"), ficha);
    chkExcluidos->setObjectName(QStringLiteral("chkExcluidos"));
    totais->addWidget(chkExcluidos);
    totais->addStretch();
    totais->addWidget(new QLabel(QStringLiteral("Qtd Total"), ficha));
    totais->addWidget(lblQtdTotal);
    totais->addWidget(new QLabel(QStringLiteral("Valor Total"), ficha));
    totais->addWidget(lblValorTotal);
    g->addLayout(totais, 6, 0, 1, 7);
    pgcPrincipal->addTab(ficha, QStringLiteral("Ficha"));

    auto* gradeAba = new QWidget(pgcPrincipal);
    auto* gv = new QVBoxLayout(gradeAba);
    auto* filtro = new QHBoxLayout;
    edtFiltroNumero = campo(gradeAba, "edtFiltroNumero");
    cbbFiltroFornecedor = new QComboBox(gradeAba);
    cbbFiltroFornecedor->setObjectName(QStringLiteral("cbbFiltroFornecedor"));
    filtro->addWidget(new QLabel(S("Nº"), gradeAba));
    filtro->addWidget(edtFiltroNumero);
    filtro->addWidget(new QLabel(QStringLiteral("Fornecedor"), gradeAba));
    filtro->addWidget(cbbFiltroFornecedor, 1);
    btnFiltroFornecedor = botao(gradeAba, filtro, QStringLiteral("?"), "btnFiltroFornecedor");
    btnPesquisa = botao(gradeAba, filtro, QStringLiteral("Pesquisa"), "btnPesquisa");
    gv->addLayout(filtro);
    grdLista = new QTableWidget(0, 11, gradeAba);
    grdLista->setObjectName(QStringLiteral("grdLista"));
    grdLista->setHorizontalHeaderLabels({S("N°"), QStringLiteral("Fornecedor"), QStringLiteral("Data"), QStringLiteral("Tipo"),
                                         S("Situação"), QStringLiteral("Total"), S("Previsão"), S("Nº NF"), QStringLiteral("Status"),
                                         QStringLiteral("Data Rec."), QStringLiteral("Obs")});
    grdLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The user can sort this grid, so a row number says nothing about the position in m_conjunto.
    // The double-click handler therefore works from the order number in column 0.
    grdLista->setSortingEnabled(true);
    gv->addWidget(grdLista);
    pgcPrincipal->addTab(gradeAba, QStringLiteral("Grade"));
    raiz->addWidget(pgcPrincipal);

    auto* baixo = new QHBoxLayout;
    btnFechar = botao(this, baixo, QStringLiteral("&Fechar"), "btnFechar");
    btnExcluirItem = botao(this, baixo, QStringLiteral("Excluir &Item"), "btnExcluirItem");
    btnNovo = botao(this, baixo, QStringLiteral("&Novo"), "btnNovo");
    btnModificar = botao(this, baixo, QStringLiteral("&Modificar"), "btnModificar");
    btnExcluirPedido = botao(this, baixo, QStringLiteral("&Excluir Pedido"), "btnExcluirPedido");
    btnGravar = botao(this, baixo, QStringLiteral("&Gravar"), "btnGravar");
    btnCancelar = botao(this, baixo, QStringLiteral("&Cancelar"), "btnCancelar");
    btnAnterior = botao(this, baixo, QStringLiteral("&Anterior"), "btnAnterior");
    btnProximo = botao(this, baixo, S("P&róximo"), "btnProximo");
    btnUltimo = botao(this, baixo, S("&Último"), "btnUltimo");
    btnPrimeiro = botao(this, baixo, QStringLiteral("&Primeiro"), "btnPrimeiro");
    raiz->addLayout(baixo);

    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(btnNfe, &QPushButton::clicked, this, [this] { btnNfeClick(); });
    connect(btnEnviar, &QPushButton::clicked, this, [this] { btnEnviarClick(); });
    connect(btnConsulta, &QPushButton::clicked, this, [this] { btnConsultaClick(); });
    connect(btnFornecedor, &QPushButton::clicked, this, [this] { btnFornecedorClick(); });
    connect(btnTransportadora, &QPushButton::clicked, this, [this] { btnTransportadoraClick(); });
    connect(btnFiltroFornecedor, &QPushButton::clicked, this, [this] { btnFiltroFornecedorClick(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { close(); });
    connect(btnExcluirItem, &QPushButton::clicked, this, [this] { btnExcluirItemClick(); });
    connect(btnNovo, &QPushButton::clicked, this, [this] { btnNovoClick(); });
    connect(btnModificar, &QPushButton::clicked, this, [this] { btnModificarClick(); });
    connect(btnExcluirPedido, &QPushButton::clicked, this, [this] { btnExcluirPedidoClick(); });
    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnAnterior, &QPushButton::clicked, this, [this] { btnAnteriorClick(); });
    connect(btnProximo, &QPushButton::clicked, this, [this] { btnProximoClick(); });
    connect(btnUltimo, &QPushButton::clicked, this, [this] { btnUltimoClick(); });
    connect(btnPrimeiro, &QPushButton::clicked, this, [this] { btnPrimeiroClick(); });
    connect(btnPesquisa, &QPushButton::clicked, this, [this] { btnPesquisaClick(); });
    connect(chkExcluidos, &QCheckBox::clicked, this, [this] { chkExcluidosClick(); });
    connect(edtChave, &QLineEdit::textChanged, this, [this](const QString& t) {
        lblCaracteres->setText(t.isEmpty() ? QStringLiteral("0") : QString::number(t.size()) + QStringLiteral(" caracteres"));
    });
    // cellChanged fires for cells set by the program as well as for typed ones; leItem tells them
    // apart by m_mostrando and m_editando.
    connect(grdItens, &QTableWidget::cellChanged, this, [this](int linha, int) { leItem(linha); });
    // The key and the reason have no column in the grid, so the "Detalhes" tab shows them for the
    // current row. The row is -1 when the grid has no current cell, which empties both boxes.
    connect(grdItens, &QTableWidget::currentCellChanged, this, [this](int linha) {
        m_mostrando = true;
        edtChave->setText(linha >= 0 && linha < m_itens.size() ? m_itens[linha].chave : QString());
        edtMotivo->setText(linha >= 0 && linha < m_itens.size() ? m_itens[linha].motivo : QString());
        m_mostrando = false;
    });
    // Writes the two boxes straight into the current item, so btnGravarClick finds them in m_itens
    // without reading the tab again. It hangs on textEdited, which Qt emits for typing and not for
    // setText.
    const auto detalhe = [this] {
        const int r = grdItens->currentRow();
        if (m_mostrando || !m_editando || r < 0 || r >= m_itens.size())
            return;
        m_itens[r].chave = edtChave->text();
        m_itens[r].motivo = edtMotivo->text();
    };
    connect(edtChave, &QLineEdit::textEdited, this, detalhe);
    connect(edtMotivo, &QLineEdit::textEdited, this, detalhe);
    // Moving to another order replaces m_g and the items, so a double click is ignored while an
    // edit is open. The grid and m_conjunto come from separate queries; a listed order that is
    // absent from the set ends in the alert.
    connect(grdLista, &QTableWidget::cellDoubleClicked, this, [this](int linha) {
        if (m_editando || !grdLista->item(linha, 0))
            return;
        const int id = grdLista->item(linha, 0)->text().toInt();
        for (int i = 0; i < m_conjunto.size(); ++i)
            if (m_conjunto[i].idGarantia == id) {
                vaiPara(i);
                pgcPrincipal->setCurrentIndex(0);
                return;
            }
        m_s.dialogs->alert(QStringLiteral("Alerta"), S("Garantia não localizado na aba de ficha, refine o filtro para localizar ele"));
    });
}

void TfrmDevolucao_Garantia::alerta(const Recusa& r) { m_s.dialogs->alert(r.titulo, r.mensagem); }

// Brings the screen to its starting state, in browsing mode. The lists are filled before the
// orders are loaded, because mostra selects supplier and carrier by looking for their codes in
// those lists.
void TfrmDevolucao_Garantia::FormShow()
{
    // Each entry carries its code as item data. The blank first entry carries 0, so an order
    // without supplier or carrier finds it, and a filter left blank means no filter.
    const auto enche = [this](QComboBox* c, const char* sql, const char* chave) {
        c->clear();
        c->addItem(QString(), 0);
        for (const auto& l : invoicing::linhas(*m_s.conn, QString::fromLatin1(sql)))
            c->addItem(l.txt(QStringLiteral("razao_social")), l.inteiro(QString::fromLatin1(chave)));
    };
    enche(cbbTransportadora, "select * from transportadoras where ativo= 'SIM' order by razao_social", "codigo");
    enche(cbbFornecedor, "select * from fornecedores where ativo= 'SIM' order by razao_social", "codigo");
    enche(cbbFiltroFornecedor, "select * from fornecedores where ativo= 'SIM' order by razao_social", "codigo");
    carregaLista(false, QString(), 0);
    // Cleared before carregaConjunto, which reads this box to decide what to load. The -1 passed
    // there matches no order, so the screen opens on the last one.
    chkExcluidos->setChecked(false);
    carregaConjunto(-1);
    habilita(false);
    habilita_navegacao(true);
    // Asks the registry for the item dialog and drops the pointer; adicionaItem asks for it again
    // under the same name when it is needed.
    if (m_s.janela)
        (void)m_s.janela(QStringLiteral("TfrmDevolucao_Garantia_Insere"));
}

// Fills the "Grade" tab. The query brings in all orders and the filters are applied in memory.
// Because of the left joins an order without an invoice is still listed, and one with several
// invoices or sendings appears once for each of them.
void TfrmDevolucao_Garantia::carregaLista(bool pesquisa, const QString& numero, int fornecedor)
{
    const auto ls = invoicing::linhas(*m_s.conn,
                                      QStringLiteral("select g.*, f.razao_social, nfe.nnf, nfe.status as status_nfe from garantias as g"
                                                     " left join fornecedores as f on g.id_fornecedor = f.codigo"
                                                     " left join nf_saida as nf on nf.num_pedido_devolucao= g.id_garantia"
                                                     " left join nf_saida_envios as nfe on nfe.id_nf_saida= nf.id_nf_saida"
                                                     " order by id_garantia"));
    QList<invoicing::Linha> filtradas;
    // At opening the excluded orders are left out; a search of the "Grade" tab shows them too.
    for (const auto& l : ls) {
        if (!pesquisa && l.txt(QStringLiteral("situacao")) == S("EXCLUÍDA"))
            continue;
        // A part of the number is enough: "12" keeps orders 12, 120 and 312.
        if (!numero.isEmpty() && !l.txt(QStringLiteral("id_garantia")).contains(numero))
            continue;
        // Supplier 0 is the blank entry of the filter list and lets every supplier through.
        if (fornecedor > 0 && l.inteiro(QStringLiteral("id_fornecedor")) != fornecedor)
            continue;
        filtradas.append(l);
    }
    // Sorting is off during the fill. With it on, setting a cell in the sorted column could move
    // the row at once, and the remaining cells of that record would land in another row.
    grdLista->setSortingEnabled(false);
    grdLista->setRowCount(static_cast<int>(filtradas.size()));
    const QStringList colunas {QStringLiteral("id_garantia"), QStringLiteral("razao_social"), QStringLiteral("data"), QStringLiteral("tipo"),
                               QStringLiteral("situacao"), QStringLiteral("total"), QStringLiteral("previsao_recebimento"),
                               QStringLiteral("nnf"), QStringLiteral("status_nfe"), QStringLiteral("data_recebimento"), QStringLiteral("obs")};
    // Column 5 is the total, formatted as money with two decimals; the others show the field's
    // text as it comes.
    for (int r = 0; r < filtradas.size(); ++r)
        for (int c = 0; c < colunas.size(); ++c)
            grdLista->setItem(r, c,
                              new QTableWidgetItem(c == 5 ? filtradas[r].dec(colunas[c]).format(u"###,##0.00") : filtradas[r].txt(colunas[c])));
    grdLista->setSortingEnabled(true);
}

// Reloads the orders and picks the one to show: the order numbered manter if it is in the new set,
// otherwise the last. With an empty set the index is -1, and vaiPara then shows a blank order.
void TfrmDevolucao_Garantia::carregaConjunto(int manter)
{
    m_conjunto = listaGarantias(*m_s.conn, chkExcluidos->isChecked());
    int indice = static_cast<int>(m_conjunto.size()) - 1;
    for (int i = 0; i < m_conjunto.size(); ++i)
        if (m_conjunto[i].idGarantia == manter)
            indice = i;
    vaiPara(indice);
}

// An index outside the set is allowed and gives an empty Garantia. m_g is a copy, so edits leave
// the entry in m_conjunto as it was loaded, and going to the same index again restores the header.
void TfrmDevolucao_Garantia::vaiPara(int indice)
{
    m_indice = indice;
    m_g = indice >= 0 && indice < m_conjunto.size() ? m_conjunto[indice] : Garantia {};
    atualiza_itens();
}

// Items are read from the database just for an order that has a number and is marked as stored;
// otherwise the list is empty. The removed items belong to the order being left, so they are
// dropped here, before anything of the new order is edited.
void TfrmDevolucao_Garantia::atualiza_itens()
{
    m_itens = m_g.idGarantia > 0 && m_g.gravada ? itensGarantia(*m_s.conn, m_g.idGarantia) : QList<ItemGarantia> {};
    m_removidos.clear();
    const NfeGarantia n = m_g.idGarantia > 0 ? nfeGarantia(*m_s.conn, m_g.idGarantia) : NfeGarantia {};
    edtNfe->setText(n.nnf);
    edtStatusNfe->setText(n.status);
    mostra();
}

// Copies m_g into the header widgets, the reverse of leTela. The flag goes down before
// mostraItens, which raises it again for its own work.
void TfrmDevolucao_Garantia::mostra()
{
    m_mostrando = true;
    edtNumero->setText(m_g.idGarantia > 0 ? QString::number(m_g.idGarantia) : QString());
    // A QDateEdit cannot be blank, so an order without a valid date shows today's; the expected
    // return date is treated the same way.
    edtData->setDate(m_g.data.isValid() ? m_g.data : QDate::currentDate());
    edtResponsavel->setText(m_g.comprador);
    // findData gives -1 for a code that is not in the list, and max turns that into 0, the blank
    // entry. For the type, index 0 is "GARANTIA", so an unknown type shows as that.
    cbbFornecedor->setCurrentIndex(std::max(0, cbbFornecedor->findData(m_g.idFornecedor)));
    edtStatus->setText(m_g.situacao);
    cbbTransportadora->setCurrentIndex(std::max(0, cbbTransportadora->findData(m_g.idTransportadora)));
    cbbTipo->setCurrentIndex(std::max(0, cbbTipo->findText(m_g.tipo)));
    // MatchFixedString ignores case, so a stored freight text finds its entry even when its
    // capitals differ. The type above has to match exactly.
    cbbFrete->setCurrentIndex(std::max(0, cbbFrete->findText(m_g.frete, Qt::MatchFixedString)));
    edtPrevisao->setDate(m_g.previsaoRecebimento.isValid() ? m_g.previsaoRecebimento : QDate::currentDate());
    mmoObs->setPlainText(m_g.obs);
    m_mostrando = false;
    mostraItens();
}

// Rebuilds the whole grid from m_itens, which is the real list; the cells are a view of it. Code
// that adds or removes an item changes m_itens first and then calls this.
void TfrmDevolucao_Garantia::mostraItens()
{
    m_mostrando = true;
    grdItens->setRowCount(static_cast<int>(m_itens.size()));
    for (int r = 0; r < m_itens.size(); ++r) {
        const ItemGarantia& i = m_itens[r];
        // A sequence of 0 stands for an item that has no number yet and is shown as a blank cell;
        // acrescentaItem adds items in that form.
        const QStringList t {i.sequencia > 0 ? QString::number(i.sequencia) : QString(), i.codigoProduto, i.descricao, i.marca,
                             i.quantidade.format(u"#,##0.###"), i.qtdeRecebida.format(u"#,##0.###"), i.preco.format(u"###,##0.00"),
                             i.perc.format(u"0.00"), i.numNfe};
        for (int c = 0; c < t.size(); ++c) {
            auto* it = new QTableWidgetItem(t[c]);
            // Product code, description and brand stay read-only even while editing, since leItem
            // does not read them back. While browsing, no cell can be edited.
            if (!m_editando || c == cCodigo || c == cDescricao || c == cMarca)
                it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            grdItens->setItem(r, c, it);
        }
    }
    lblQtdTotal->setText(qtdTotal(m_itens).normalized().toString(QLatin1Char(',')));
    lblValorTotal->setText(valorTotal(m_itens).format(u"#,##0.00"));
    m_mostrando = false;
    // Done after the flag is down. If this changes the current cell, the handler in the
    // constructor fills the "Detalhes" boxes from the first item.
    if (!m_itens.isEmpty())
        grdItens->setCurrentCell(0, cCodigo);
}

// Takes a grid row back into its item after the user changes a cell. The editable columns are all
// read again, whichever one changed, so the item agrees with the row.
void TfrmDevolucao_Garantia::leItem(int linha)
{
    if (m_mostrando || !m_editando || linha < 0 || linha >= m_itens.size())
        return;
    ItemGarantia& i = m_itens[linha];
    // Numbers are typed with a decimal comma, so "12,5" is read as 12.5. Text that is not a number
    // gives no value, and the item keeps the one it had.
    const auto numero = [this, linha](int c) {
        return grdItens->item(linha, c) ? Decimal::tryParse(grdItens->item(linha, c)->text(), QLatin1Char(',')) : std::nullopt;
    };
    // Unlike the decimal columns, a blank or non-numeric sequence becomes 0, which is again the
    // mark of an item without a number.
    i.sequencia = grdItens->item(linha, cSeq) ? grdItens->item(linha, cSeq)->text().toInt() : i.sequencia;
    i.quantidade = numero(cQtde).value_or(i.quantidade);
    i.qtdeRecebida = numero(cQtdeRec).value_or(i.qtdeRecebida);
    i.preco = numero(cPreco).value_or(i.preco);
    i.perc = numero(cPerc).value_or(i.perc);
    // The invoice number is cut to nine characters: "1234567890" is stored as "123456789".
    i.numNfe = grdItens->item(linha, cNfe) ? grdItens->item(linha, cNfe)->text().left(9) : i.numNfe;
}

// Copies the header widgets into m_g. Number, status and items are not touched; the items are kept
// up to date by leItem and the detail boxes. It must run before anything that relies on the header
// in m_g, such as the checks before saving.
void TfrmDevolucao_Garantia::leTela()
{
    m_g.data = edtData->date();
    m_g.comprador = edtResponsavel->text().toUpper();
    m_g.idFornecedor = cbbFornecedor->currentData().toInt();
    m_g.idTransportadora = cbbTransportadora->currentData().toInt();
    m_g.tipo = cbbTipo->currentText();
    m_g.frete = cbbFrete->currentText();
    m_g.previsaoRecebimento = edtPrevisao->date();
    m_g.obs = mmoObs->toPlainText();
}

// The flag is set before mostraItens, which uses it to decide which cells can be edited; the other
// way round the grid would keep the rules of the previous state.
void TfrmDevolucao_Garantia::habilita(bool valor)
{
    m_editando = valor;
    for (QWidget* w : std::initializer_list<QWidget*> {edtData, edtResponsavel, cbbFornecedor, btnFornecedor, cbbTransportadora,
                                                       btnTransportadora, cbbTipo, cbbFrete, edtPrevisao, mmoObs, edtChave, edtMotivo})
        w->setEnabled(valor);
    mostraItens();
}

// The argument is true for browsing and false for editing. The navigation handlers do not test the
// editing flag themselves; disabling their buttons here is what keeps the user on the order being
// edited.
void TfrmDevolucao_Garantia::habilita_navegacao(bool valor)
{
    // Rights are columns of the entry "E1200". When no rights function was supplied, everything is
    // granted.
    const auto direito = [this](const char* coluna) {
        return !m_s.temPermissao || m_s.temPermissao(QStringLiteral("E1200"), QString::fromLatin1(coluna));
    };
    for (QWidget* w : std::initializer_list<QWidget*> {btnImprimir, cbbFiltroFornecedor, btnFiltroFornecedor, btnAnterior, btnProximo,
                                                       btnPrimeiro, btnUltimo, btnFechar})
        w->setEnabled(valor);
    btnNovo->setEnabled(valor && direito("inclui"));
    btnModificar->setEnabled(valor && direito("altera"));
    btnExcluirPedido->setEnabled(valor && direito("exclui"));
    // Opposite to the order buttons: removing an item needs an open edit, and the right to exclude
    // as well.
    btnExcluirItem->setEnabled(!valor && direito("exclui"));
    btnGravar->setEnabled(!valor);
    btnCancelar->setEnabled(!valor);
    grdItens->setEditTriggers(valor ? QAbstractItemView::NoEditTriggers : QAbstractItemView::AllEditTriggers);
}

// Starts an order that is not yet in m_conjunto. m_indice still points at the order shown before,
// which is where btnCancelarClick goes back to.
void TfrmDevolucao_Garantia::btnNovoClick()
{
    habilita(true);
    habilita_navegacao(false);
    try {
        m_g = novaGarantia(*m_s.conn);
    } catch (const std::exception&) {
        return;   // as far as it got
    }
    // The new order does not pass through vaiPara, so the item lists of the previous one have to
    // be emptied by hand; otherwise they would be saved with the new order.
    m_itens.clear();
    m_removidos.clear();
    mostra();
    // The type can be chosen until the first item arrives; acrescentaItem then locks it.
    cbbTipo->setEnabled(true);
    cbbTipo->setFocus();
}

// The stored order may forbid changes, so bloqueioModificacao is asked first. With a refusal the
// screen shows the message and stays in browsing mode.
void TfrmDevolucao_Garantia::btnModificarClick()
{
    if (m_g.idGarantia <= 0)
        return;
    const Recusa r = bloqueioModificacao(*m_s.conn, m_g);
    if (!r.vazia()) {
        alerta(r);
        return;
    }
    habilita(true);
    habilita_navegacao(false);
    edtResponsavel->setFocus();
}

// Opened by Enter in the code column. It needs an open edit and, when a rights function is
// present, access to "A0500".
void TfrmDevolucao_Garantia::adicionaItem()
{
    if (!m_editando || (m_s.temPermissao && !m_s.temPermissao(QStringLiteral("A0500"), QStringLiteral("acesso"))))
        return;
    // Brings the header into m_g before the dialog opens, because acrescentaItem reads m_g.tipo.
    // Without this, a type just chosen on screen would not count yet.
    leTela();
    auto* d = m_s.janela ? platform::ui::windowAs<TfrmDevolucao_Garantia_Insere>(m_s.janela(QStringLiteral("TfrmDevolucao_Garantia_Insere")))
                         : nullptr;
    if (!d)
        return;
    d->limpaProduto();
    (void)d->showModal();
}

// Adds a copy of the item with its sequence cleared. From then on the type is locked, since the
// items were entered under it.
void TfrmDevolucao_Garantia::acrescentaItem(const ItemGarantia& item)
{
    ItemGarantia i = item;
    i.sequencia = 0;
    m_itens.append(i);
    cbbTipo->setEnabled(false);
    // The key and the reason are open for editing on a return and closed on a warranty. m_g.tipo
    // is current here because adicionaItem read the screen before showing the dialog.
    const bool devolucao = m_g.tipo != u"GARANTIA";
    edtChave->setEnabled(devolucao);
    edtMotivo->setEnabled(devolucao);
    mostraItens();
}

// Saves in a fixed order: read the screen, check, confirm, write, reload. A refusal or a "No"
// leaves the edit open with everything typed so far.
void TfrmDevolucao_Garantia::btnGravarClick()
{
    if (!m_editando)
        return;
    leTela();
    const Recusa r = confereGarantia(m_g, m_itens);
    if (!r.vazia()) {
        alerta(r);
        // The refusal concerns the key or reason boxes, so their tab is opened and the cursor
        // placed in the key box, with the first item as the current row.
        if (r.detalhes) {
            pgcItens->setCurrentIndex(1);
            grdItens->setCurrentCell(0, cCodigo);
            edtChave->setFocus();
        }
        return;
    }
    if (m_s.dialogs->ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente gravar?"), MessageIcon::Information,
                         DialogButtons(DialogButton::Yes) | DialogButton::No, DialogButton::Yes)
        != DialogButton::Yes)
        return;
    const QString erro = gravaGarantia(*m_s.conn, m_g, m_itens, m_removidos);
    if (!erro.isEmpty()) {
        m_s.dialogs->alert(QStringLiteral("Alerta"), erro);
        // The stored order has changed since it was loaded, so a second attempt from the same data
        // would make no sense: the edit is closed and the order read again. After other errors the
        // edit stays open and the user can try again.
        if (erro == shell::kRegistroAlterado) {
            habilita(false);
            habilita_navegacao(true);
            carregaConjunto(m_g.idGarantia);
        }
        return;
    }
    const int id = m_g.idGarantia;
    habilita(false);
    habilita_navegacao(true);
    // The reload replaces the old copy in m_conjunto and keeps the saved order in view instead of
    // jumping to the last one.
    carregaConjunto(id);
}

// Changes to the header and items sit in members until gravaGarantia is called. Going to the same
// index again overwrites them from m_conjunto and the database, which is all the undoing there is.
void TfrmDevolucao_Garantia::btnCancelarClick()
{
    if (m_s.dialogs->ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente cancelar?"), MessageIcon::Information,
                         DialogButtons(DialogButton::Yes) | DialogButton::No)
        != DialogButton::Yes)
        return;
    habilita(false);
    habilita_navegacao(true);
    vaiPara(m_indice);
}

void TfrmDevolucao_Garantia::btnExcluirPedidoClick()
{
    if (m_g.idGarantia <= 0)
        return;
    const Recusa r = bloqueioExclusao(m_g);
    if (!r.vazia()) {
        alerta(r);
        return;
    }
    if (m_s.dialogs->ask(QStringLiteral("Alerta"), S("Deseja realmente excluir esta garantia com todos os itens?"), MessageIcon::Question,
                         DialogButtons(DialogButton::Ok) | DialogButton::Cancel)
        == DialogButton::Ok) {
        if (const QString erro = excluiGarantia(*m_s.conn, m_g); !erro.isEmpty())
            m_s.dialogs->alert(QStringLiteral("Alerta"), erro);
    }
    // Reached after a "Cancel" and after an error too. The order stays in view if it is still in
    // the set; once it has left, the last one is shown.
    carregaConjunto(m_g.idGarantia);
}

void TfrmDevolucao_Garantia::btnExcluirItemClick()
{
    const int r = grdItens->currentRow();
    if (!m_editando || r < 0 || r >= m_itens.size())
        return;
    // An order already sent keeps its items, even though the edit is open.
    if (m_g.situacao == u"ENVIADA") {
        m_s.dialogs->alert(QStringLiteral("Alerta"), S("Garantia atualizada não pode ser excluída."));
        return;
    }
    if (m_s.dialogs->ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente excluir este item?"), MessageIcon::Question,
                         DialogButtons(DialogButton::Ok) | DialogButton::Cancel)
        != DialogButton::Ok)
        return;
    // The item moves to m_removidos and the database is untouched until btnGravarClick hands that
    // list to gravaGarantia. Cancelling clears the list and reads the items again.
    m_removidos.append(m_itens.takeAt(r));
    mostraItens();
}

void TfrmDevolucao_Garantia::btnPrimeiroClick() { if (!m_conjunto.isEmpty()) vaiPara(0); }
void TfrmDevolucao_Garantia::btnUltimoClick() { if (!m_conjunto.isEmpty()) vaiPara(static_cast<int>(m_conjunto.size()) - 1); }
void TfrmDevolucao_Garantia::btnAnteriorClick() { if (m_indice > 0) vaiPara(m_indice - 1); }
// Holds for an empty set too: the index is -1, and -1 + 1 is not below 0, so nothing happens.
void TfrmDevolucao_Garantia::btnProximoClick() { if (m_indice + 1 < m_conjunto.size()) vaiPara(m_indice + 1); }

void TfrmDevolucao_Garantia::chkExcluidosClick()
{
    if (m_editando) {
        m_s.dialogs->alert(S("Atenção"), S("Saia do modo de Edição ou Inclusão para filtrar os Excluídos"));
        // The click has already toggled the box, so it is flipped back. setChecked does not emit
        // clicked, and this handler is not entered a second time.
        chkExcluidos->setChecked(!chkExcluidos->isChecked());
        return;
    }
    carregaConjunto(-1);
}

// Refills the "Grade" tab alone; the set that the navigation buttons walk through stays as it is.
void TfrmDevolucao_Garantia::btnPesquisaClick()
{
    carregaLista(true, edtFiltroNumero->text().toUpper(), cbbFiltroFornecedor->currentData().toInt());
    grdLista->setFocus();
}

namespace {

// A register look-up shown modally; the code of its current row, or 0.
int codigoDaConsulta(QDialog* w, bool transportadora)
{
    if (!w)
        return 0;
    if (auto* b = dynamic_cast<platform::ui::BaseWindow*>(w))
        (void)b->showModal();
    else
        w->exec();
    // The result of the modal call is not looked at. The choice is read from the window after it
    // has closed, which works because the window belongs to the registry and still exists.
    const auto codigo = transportadora ? registers::consultas::ui::transportadoraAtual(w) : registers::consultas::ui::fornecedorAtual(w);
    return codigo && !codigo->isNull() ? codigo->toInt() : 0;
}

void escolheNaCaixa(QComboBox* caixa, int codigo)
{
    // Code 0 is ruled out before the search, because findData(0) would find the blank entry and
    // wipe the present choice. A code that is not in the list leaves the choice alone too.
    if (const int i = codigo > 0 ? caixa->findData(codigo) : -1; i >= 0)
        caixa->setCurrentIndex(i);
}

} // namespace

void TfrmDevolucao_Garantia::btnFornecedorClick()
{
    if (!m_editando)
        return;
    escolheNaCaixa(cbbFornecedor, codigoDaConsulta(m_s.janela ? m_s.janela(QStringLiteral("TfrmConsulta_fornecedor")) : nullptr, false));
}

void TfrmDevolucao_Garantia::btnTransportadoraClick()
{
    if (!m_editando)
        return;
    escolheNaCaixa(cbbTransportadora,
                   codigoDaConsulta(m_s.janela ? m_s.janela(QStringLiteral("TfrmConsulta_Transportadoras")) : nullptr, true));
}

void TfrmDevolucao_Garantia::btnFiltroFornecedorClick()
{
    escolheNaCaixa(cbbFiltroFornecedor,
                   codigoDaConsulta(m_s.janela ? m_s.janela(QStringLiteral("TfrmConsulta_fornecedor")) : nullptr, false));
}

// Looks for the chosen number in m_conjunto and goes there. An id of 0 matches no order and ends
// in the alert like a number that is not in the set. It is closed during an edit, since vaiPara
// would discard the changes.
void TfrmDevolucao_Garantia::btnConsultaClick()
{
    if (m_editando)
        return;
    auto* c = m_s.janela ? platform::ui::windowAs<TfrmConsulta_Garantias>(m_s.janela(QStringLiteral("TfrmConsulta_Garantias"))) : nullptr;
    if (!c)
        return;
    (void)c->showModal();
    const int id = c->id_garantia();
    for (int i = 0; i < m_conjunto.size(); ++i)
        if (id > 0 && m_conjunto[i].idGarantia == id) {
            vaiPara(i);
            return;
        }
    m_s.dialogs->alert(QStringLiteral("Alerta"), S("Garantia não encontrado"));
}

void TfrmDevolucao_Garantia::btnNfeClick()
{
    if (auto* w = m_s.janela ? m_s.janela(QStringLiteral("TfrmNF_Saida")) : nullptr)
        (void)shell::ui::mostraModal(*w);
}

// Builds the order's sheet, then either writes it to a PDF or shows the preview. The preview is
// refused during an edit, the PDF is not; both pass the check of bloqueioImpressao.
void TfrmDevolucao_Garantia::imprime(bool exporta)
{
    if (m_editando && !exporta)
        return;
    const QString recusa = bloqueioImpressao(m_g, cbbTipo->currentText());
    if (!recusa.isEmpty()) {
        m_s.dialogs->showMessage(recusa);
        return;
    }
    try {
        auto ficha = montaFichaGarantia(*m_s.conn, m_s.pastaPrograma, m_g, m_itens, cbbTipo->currentText(), {});
        ficha.report.prepare();
        // The file is named after the type shown on screen, for example "GARANTIA.pdf", with no
        // folder.
        if (exporta)
            platform::report::exportPdf(ficha.report, cbbTipo->currentText() + QStringLiteral(".pdf"));
        else if (m_s.mostraRelatorio)
            m_s.mostraRelatorio(ficha.report, this);
    } catch (const std::exception& e) {
        m_s.dialogs->alert(QStringLiteral("Erro"), QString::fromUtf8(e.what()));
    }
}

// Lets the user pick the supplier's e-mail addresses and sends the order to them. The busy overlay
// goes on at the start, and each way out after that has to switch it off: no choice, the end of
// the sending and an exception.
void TfrmDevolucao_Garantia::btnEnviarClick()
{
    if (m_g.idGarantia <= 0 || !m_s.dm)
        return;
    const QString tipo = cbbTipo->currentText();
    const auto ocupado = [this](bool on) {
        if (m_s.ocupado)
            m_s.ocupado(on);
    };
    ocupado(true);
    try {
        // The contact picker reads this shared query, so it is reopened for the order's supplier
        // before the picker is shown; otherwise it would list the contacts of an earlier one.
        auto& contatos = m_s.dm->qryFornecedores_Contatos;
        contatos.close();
        contatos.setSql(QStringLiteral("select * from fornecedores_contatos where codigo_fornecedores= :cod"));
        contatos.setParam(QStringLiteral("cod"), m_g.idFornecedor);
        contatos.open();
        const auto emails = registers::consultas::ui::escolheEmailsFornecedor(
            m_s.janela ? m_s.janela(QStringLiteral("TfrmFornecedores_Contato")) : nullptr, cbbFornecedor->currentText());
        // No value means that the picker gave no answer, and nothing is sent. An empty list is a
        // different case and goes on to enviaGarantia.
        if (!emails) {
            ocupado(false);
            return;
        }
        QList<Contato> marcados;
        for (const QString& e : *emails)
            marcados.append({e, true});
        const QString erro = enviaGarantia(*m_s.conn, m_s.pastaPrograma, QDir::currentPath(), m_g, m_itens, tipo, marcados, m_s.enviaEmail);
        // Switched off before the alert, so that the message does not appear while the overlay is
        // still up.
        ocupado(false);
        if (!erro.isEmpty())
            m_s.dialogs->alert(QStringLiteral("Alerta"), erro);
    } catch (const std::exception& e) {
        ocupado(false);
        m_s.dialogs->alert(QStringLiteral("Alerta"), S("Erro ao enviar") + tipo + QString::fromUtf8(e.what()));
    }
}

// Returning true consumes the key, so the widget does not act on it as well; other events go on to
// the base class.
bool TfrmDevolucao_Garantia::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (watched == grdItens && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && grdItens->currentColumn() == cCodigo
            && m_editando) {
            adicionaItem();
            return true;
        }
        // Enter leaves the notes for the item grid instead of starting a new line.
        if (watched == mmoObs && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            pgcItens->setCurrentIndex(0);
            grdItens->setFocus();
            return true;
        }
        // Index 0 is the blank entry with code 0, so Delete removes the carrier from the order.
        if (watched == cbbTransportadora && k->key() == Qt::Key_Delete && m_editando) {
            cbbTransportadora->setCurrentIndex(0);
            return true;
        }
    }
    return BaseWindow::eventFilter(watched, event);
}

// Escape cancels an open edit, or else offers to leave the screen. btnCancelar is enabled just
// while editing, so it tells the two states apart. The key counts as handled whatever the user
// answers.
bool TfrmDevolucao_Garantia::onKeyDown(QKeyEvent& event)
{
    if (event.key() != Qt::Key_Escape)
        return false;
    if (btnCancelar->isEnabled())
        btnCancelarClick();
    else if (m_s.dialogs->ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente sair?"), MessageIcon::Question,
                              DialogButtons(DialogButton::Ok) | DialogButton::Cancel)
             == DialogButton::Ok)
        close();
    return true;
}

// Closing during an edit asks the cancel question and keeps the window open whatever the answer.
// After a "Yes" the screen is back in browsing mode, and the next attempt to close goes through.
void TfrmDevolucao_Garantia::onClose(platform::ui::CloseAction& action)
{
    if (m_editando) {
        btnCancelarClick();
        action = platform::ui::CloseAction::None;
    }
}

} // namespace kiv::purchasing::devolucao::ui
