#include "services/ui/TfrmOS.h"

#include "platform/db/Connection.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "registers/consultas/ui/EscolhasCadastros.h"
#include "registers/produtos/ui/EscolhaProduto.h"
#include "services/ui/ConsultasOficina.h"
#include "platform/db/Dataset.h"
#include "services/ui/FichaOficina.h"
#include "shell/Globals.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/JanelaRegistrada.h"
#include "shell/ui/TemPermissao.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QScopedValueRollback>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::services::ui {

using os::Grade;
using platform::Decimal;

namespace {

const QString kDinheiro = QStringLiteral("###,##0.00");

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}

QLineEdit* caixa(QWidget* pai, const char* nome, bool somenteLeitura = false)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(somenteLeitura);
    return e;
}

QComboBox* lista(QWidget* pai, const char* nome)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    c->setMinimumWidth(120);
    return c;
}

// The lowest date stands for "no date" and shows blank, so no date is shown before an order is.
const QDate kSemData(1752, 9, 14);

// An empty date's calendar opens on today's month, not on the stand-in for "no date".
class CalendarioNoMesAtual : public QObject {
public:
    explicit CalendarioNoMesAtual(QDateEdit* d) : QObject(d), m_data(d) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && m_data->date() == kSemData) {
            const QDate hoje = QDate::currentDate();
            static_cast<QCalendarWidget*>(watched)->setCurrentPage(hoje.year(), hoje.month());
        }
        return false;
    }

private:
    QDateEdit* m_data;
};

QDateEdit* campoData(QWidget* pai, const char* nome)
{
    auto* d = new QDateEdit(pai);
    d->setObjectName(QString::fromLatin1(nome));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setMinimumDate(kSemData);
    d->setSpecialValueText(QStringLiteral(" "));
    d->setDate(kSemData);
    d->calendarWidget()->installEventFilter(new CalendarioNoMesAtual(d));
    return d;
}

void poeData(QDateEdit* d, const QDate& data)
{
    d->setDate(data.isValid() ? data : kSemData);
}

QDate dataDe(const QDateEdit* d)
{
    return d->date() == kSemData ? QDate() : d->date();
}

QTableWidget* grade(QWidget* pai, const char* nome, const QStringList& titulos)
{
    auto* g = new QTableWidget(0, int(titulos.size()), pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setHorizontalHeaderLabels(titulos);
    g->verticalHeader()->setVisible(false);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    return g;
}

void poeCelula(QTableWidget* g, int linha, int coluna, const QString& texto, bool editavel)
{
    auto* item = new QTableWidgetItem(texto);
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editavel)
        f |= Qt::ItemIsEditable;
    item->setFlags(f);
    g->setItem(linha, coluna, item);
}

QString dinheiro(const Decimal& d)
{
    return d.format(kDinheiro);
}

// A cell's pick list (the line's status, its technician), dropped down as soon as it opens. The choice's
// key goes into `papel`: the text itself for the status, the technician's code for the technician.
class ListaDaCelula : public QStyledItemDelegate {
public:
    using Itens = QList<std::pair<QString, QVariant>>;
    ListaDaCelula(const char* nome, int papel, std::function<Itens(int linha)> itens, QObject* pai)
        : QStyledItemDelegate(pai), m_nome(QString::fromLatin1(nome)), m_papel(papel), m_itens(std::move(itens))
    {
    }
    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem&, const QModelIndex& indice) const override
    {
        auto* c = new QComboBox(pai);
        c->setObjectName(m_nome);
        for (const auto& [texto, chave] : m_itens(indice.row()))
            c->addItem(texto, chave);
        auto* self = const_cast<ListaDaCelula*>(this);
        connect(c, &QComboBox::activated, self, [self, c] {
            Q_EMIT self->commitData(c);
            Q_EMIT self->closeEditor(c);
        });
        QTimer::singleShot(0, c, [c] { c->showPopup(); });
        return c;
    }
    void setEditorData(QWidget* editor, const QModelIndex& indice) const override
    {
        auto* c = static_cast<QComboBox*>(editor);
        // A key not in the list (a technician no longer active) selects nothing, so leaving changes nothing.
        c->setCurrentIndex(c->findData(indice.data(m_papel)));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const override
    {
        auto* c = static_cast<QComboBox*>(editor);
        if (c->currentIndex() >= 0 && c->currentData() != indice.data(m_papel))
            modelo->setData(indice, c->currentData(), m_papel);
    }

private:
    QString m_nome;
    int m_papel;
    std::function<Itens(int)> m_itens;
};

// Column numbers of the grids.
enum ColunaServico { sIt, sCodigo, sDescricao, sLado, sQtd, sPreco, sBox, sTecnico, sEvento, sBotao, sStatus };
enum ColunaProduto { pIt, pCodigo, pDescricao, pMarca, pQuantidade, pOriginal, pDesconto, pPreco, pTotal };

} // namespace

TfrmOS::TfrmOS(ContextoOS contexto, QWidget* parent)
    : BaseWindow(parent), m_os(std::move(contexto)), m_context(m_os.cadastro)
{
    setObjectName(QStringLiteral("frmOS"));
    setWindowTitle(QStringLiteral("Manutenção de OS"));
    setKeyPreview(true);
    setEnterAsTab(true);
    auto& dm = m_context.dmgeral;
    os::ServicosOs s;
    s.temPermissao = [this](const QString& programa, const QString& coluna) { return direito(programa, coluna); };
    s.liberacao = [this](const QString& programa, const QString& coluna, const QString& motivo) {
        if (!motivo.isEmpty())
            m_context.dialogs.alert(QStringLiteral("Manutenção de OS"), motivo);
        return m_os.liberacao && m_os.liberacao(programa, coluna, motivo);
    };
    s.confirma = [this](const QString& titulo, const QString& texto) { return m_context.dialogs.askYesNo(titulo, texto); };
    s.alerta = [this](const QString& titulo, const QString& texto) { m_context.dialogs.alert(titulo, texto); };
    os::UsuarioOs usuario;
    if (dm.qryLogin.isActive() && !dm.qryLogin.isEmpty()) {
        if (const auto* f = dm.qryLogin.findField(QStringLiteral("idusuario")))
            usuario.idusuario = f->asInteger();
        if (const auto* f = dm.qryLogin.findField(QStringLiteral("nome")))
            usuario.nome = f->asString();
    }
    m_sessao = std::make_unique<os::SessaoOS>(dm.UniConnection1, m_context.separado, usuario, std::move(s));
    buildUi();
}

TfrmOS::~TfrmOS() = default;

bool TfrmOS::direito(const QString& programa, const QString& coluna) const
{
    return direitoOS(m_os, programa, coluna);
}

bool TfrmOS::mostra(const os::Resultado& r)
{
    if (!r)
        return true;
    if (!r->mensagem.isEmpty()) {
        if (r->titulo.isEmpty())
            m_context.dialogs.showMessage(r->mensagem);
        else
            m_context.dialogs.alert(r->titulo, r->mensagem);
    }
    static const QHash<QString, const char*> caixas {
        {QStringLiteral("cliente"), "dblkcbbid_cliente"}, {QStringLiteral("placa"), "dblkcbbPlaca"},
        {QStringLiteral("data_os"), "dbedtData_os"}, {QStringLiteral("previsao_entrega"), "dbedtPrevisao_entrega"},
        {QStringLiteral("vendedor"), "dblkcbbid_vendedor"}, {QStringLiteral("condicao"), "dblkcbbCondicao"},
        {QStringLiteral("modalidade"), "dblkcbbModalidade"}, {QStringLiteral("desconto"), "dbedtdesconto"},
        {QStringLiteral("numero_controle"), "dbedtNumero_controle"}, {QStringLiteral("servicos"), "dbgrd1"},
        {QStringLiteral("pecas"), "dbgrd2"}, {QStringLiteral("consumo"), "dbgrd3"},
        {QStringLiteral("kilometragem"), "dbedtKilometragem"}};
    if (const char* nome = caixas.value(r->campo))
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(nome)); w && w->isEnabled())
            bringToFront(w);
    // A stale window came back reloaded in browse.
    if (!m_sessao->editando()) {
        habilita(false);
        habilita_navegacao(true);
        mostraOrdem();
    }
    return false;
}

void TfrmOS::buildUi()
{
    auto* raiz = new QVBoxLayout(this);

    auto* barra = new QHBoxLayout;
    btnPesquisar = botao(this, "btnPesquisar", QStringLiteral("Pesquisar"));
    SpeedButton2 = botao(this, "SpeedButton2", QStringLiteral("Serviços"));
    SpeedButton4 = botao(this, "SpeedButton4", QStringLiteral("Produtos"));
    SpeedButton3 = botao(this, "SpeedButton3", QStringLiteral("Clientes"));
    SpeedButton5 = botao(this, "SpeedButton5", QStringLiteral("Tecnicos"));
    SpeedButton1 = botao(this, "SpeedButton1", QStringLiteral("Impressão"));
    SpeedButton7 = botao(this, "SpeedButton7", QStringLiteral("Fecha OS"));
    SpeedButton10 = botao(this, "SpeedButton10", QStringLiteral("Recupera"));
    SpeedButton9 = botao(this, "SpeedButton9", QStringLiteral("Alterar Sts"));
    btnNFe = botao(this, "btnNFe", QStringLiteral("NF-e"));
    SpeedButton8 = botao(this, "SpeedButton8", QStringLiteral("NFS-e"));
    SpeedButton11 = botao(this, "SpeedButton11", QStringLiteral("Estoque"));
    SpeedButton12 = botao(this, "SpeedButton12", QStringLiteral("Imp Pedido"));
    SpeedButton14 = botao(this, "SpeedButton14", QStringLiteral("Check Entr."));
    SpeedButton13 = botao(this, "SpeedButton13", QStringLiteral("Check Serv."));
    SpeedButton6 = botao(this, "SpeedButton6", QStringLiteral("Ajuda"));
    for (QPushButton* b : {btnPesquisar, SpeedButton2, SpeedButton4, SpeedButton3, SpeedButton5, SpeedButton1, SpeedButton7,
                           SpeedButton10, SpeedButton9, btnNFe, SpeedButton8, SpeedButton11, SpeedButton12, SpeedButton14,
                           SpeedButton13, SpeedButton6})
        barra->addWidget(b);
    barra->addStretch();
    raiz->addLayout(barra);

    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(QStringLiteral("pgcPrincipal"));
    raiz->addWidget(pgcPrincipal, 1);
    auto* detalhes = new QWidget(pgcPrincipal);
    pgcPrincipal->addTab(detalhes, QStringLiteral("Detalhes"));
    auto* vd = new QVBoxLayout(detalhes);

    pgcFicha = new QTabWidget(detalhes);
    pgcFicha->setObjectName(QStringLiteral("pgcFicha"));
    vd->addWidget(pgcFicha);
    auto* ficha = new QWidget(pgcFicha);
    pgcFicha->addTab(ficha, QStringLiteral("Ficha"));
    auto* g = new QGridLayout(ficha);
    dbedtId_os = caixa(ficha, "dbedtId_os", true);
    dblkcbbid_cliente = lista(ficha, "dblkcbbid_cliente");
    btnCepIndetificacao = reticencias(ficha, "btnCepIndetificacao");
    dblkcbbStatus = lista(ficha, "dblkcbbStatus");
    dbedtSituacao = caixa(ficha, "dbedtSituacao", true);
    dbedtnum_pedido_pecas = caixa(ficha, "dbedtnum_pedido_pecas");
    btnnumpecas = botao(ficha, "btnnumpecas", QStringLiteral("X"));
    dbedtnum_pedido_consumo = caixa(ficha, "dbedtnum_pedido_consumo");
    btnnumconsumo = botao(ficha, "btnnumconsumo", QStringLiteral("X"));
    edtNfe = caixa(ficha, "edtNfe", true);
    edtNfse = caixa(ficha, "edtNfse", true);
    dbedtData_os = campoData(ficha, "dbedtData_os");
    dblkcbbPlaca = lista(ficha, "dblkcbbPlaca");
    btn1 = reticencias(ficha, "btn1");
    edtfabricante = caixa(ficha, "edtfabricante", true);
    edtModelo = caixa(ficha, "edtModelo", true);
    edtCor = caixa(ficha, "edtCor", true);
    edtAno = caixa(ficha, "edtAno", true);
    dbedtKilometragem = caixa(ficha, "dbedtKilometragem");
    dbedtPrevisao_entrega = campoData(ficha, "dbedtPrevisao_entrega");
    dblkcbbid_vendedor = lista(ficha, "dblkcbbid_vendedor");
    btnVendedor = reticencias(ficha, "btnVendedor");
    dblkcbbSeguradora = lista(ficha, "dblkcbbSeguradora");
    btnSeguradoras = reticencias(ficha, "btnSeguradoras");
    dbedtNumero_controle = caixa(ficha, "dbedtNumero_controle");
    dbedtNumero_controle->setMaxLength(20);
    dblkcbbMensagem = lista(ficha, "dblkcbbMensagem");
    btnMensagem = reticencias(ficha, "btnMensagem");
    dbedtData_fechamento = caixa(ficha, "dbedtData_fechamento", true);
    poe(g, 0, 0, QStringLiteral("Nº OS"), dbedtId_os);
    poe(g, 0, 1, QStringLiteral("Cliente"), comBotao(ficha, dblkcbbid_cliente, btnCepIndetificacao), 3, dblkcbbid_cliente);
    poe(g, 0, 4, QStringLiteral("Status"), dblkcbbStatus);
    poe(g, 0, 5, QStringLiteral("Situação"), dbedtSituacao);
    poe(g, 2, 0, QStringLiteral("Nº P. Peças"), comBotao(ficha, dbedtnum_pedido_pecas, btnnumpecas), 1, dbedtnum_pedido_pecas);
    poe(g, 2, 1, QStringLiteral("Nº P. Cons."), comBotao(ficha, dbedtnum_pedido_consumo, btnnumconsumo), 1,
        dbedtnum_pedido_consumo);
    poe(g, 2, 2, QStringLiteral("NF-e"), edtNfe);
    poe(g, 2, 3, QStringLiteral("NFS-e"), edtNfse);
    poe(g, 2, 4, QStringLiteral("Data OS"), dbedtData_os);
    poe(g, 2, 5, QStringLiteral("Data Fechamento"), dbedtData_fechamento);
    poe(g, 4, 0, QStringLiteral("Placa"), comBotao(ficha, dblkcbbPlaca, btn1), 1, dblkcbbPlaca);
    poe(g, 4, 1, QStringLiteral("Fabricante"), edtfabricante);
    poe(g, 4, 2, QStringLiteral("Modelo"), edtModelo);
    poe(g, 4, 3, QStringLiteral("Cor"), edtCor);
    poe(g, 4, 4, QStringLiteral("Ano/Modelo"), edtAno);
    poe(g, 4, 5, QStringLiteral("Kilometragem"), dbedtKilometragem);
    poe(g, 6, 0, QStringLiteral("Prev. de Entrega"), dbedtPrevisao_entrega);
    poe(g, 6, 1, QStringLiteral("Consultor"), comBotao(ficha, dblkcbbid_vendedor, btnVendedor), 2, dblkcbbid_vendedor);
    poe(g, 6, 3, QStringLiteral("Seguradoras"), comBotao(ficha, dblkcbbSeguradora, btnSeguradoras), 2, dblkcbbSeguradora);
    poe(g, 6, 5, QStringLiteral("Nº de Controle/Sinistro"), dbedtNumero_controle);
    poe(g, 8, 0, QStringLiteral("Mensagem de Garantia de OS"), comBotao(ficha, dblkcbbMensagem, btnMensagem), 3,
        dblkcbbMensagem);

    const auto memo = [this](const char* nome, const QString& aba) {
        auto* m = new QPlainTextEdit(pgcFicha);
        m->setObjectName(QString::fromLatin1(nome));
        pgcFicha->addTab(m, aba);
        return m;
    };
    dbmmoOcorrencia = memo("dbmmoOcorrencia", QStringLiteral("Ocorrencia"));
    dbmmoLaudo = memo("dbmmoLaudo", QStringLiteral("Laudo Técnico"));
    dbmmoObservacao = memo("dbmmoObservacao", QStringLiteral("Observação"));
    auto* imagens = new QWidget(pgcFicha);
    auto* vi = new QVBoxLayout(imagens);
    grdImagens = grade(imagens, "grdImagens", {QStringLiteral("Imagem")});
    grdImagens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdImagens->horizontalHeader()->setStretchLastSection(true);
    vi->addWidget(grdImagens);
    auto* bi = new QHBoxLayout;
    btnAdicionaFoto = botao(imagens, "btnAdicionaFoto", QStringLiteral("Adicionar"));
    btnExcluiFoto = botao(imagens, "btnExcluiFoto", QStringLiteral("Excluir"));
    bi->addWidget(btnAdicionaFoto);
    bi->addWidget(btnExcluiFoto);
    bi->addStretch();
    vi->addLayout(bi);
    pgcFicha->addTab(imagens, QStringLiteral("Imagens"));

    pgc1 = new QTabWidget(detalhes);
    pgc1->setObjectName(QStringLiteral("pgc1"));
    vd->addWidget(pgc1, 1);
    dbgrd1 = grade(pgc1, "dbgrd1",
                   {QStringLiteral("It"), QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Lado"),
                    QStringLiteral("Qtd"), QStringLiteral("Pr Unitário"), QStringLiteral("Box"), QStringLiteral("Técnico"),
                    QStringLiteral("Último Evento"), QStringLiteral("Botão"), QStringLiteral("Status")});
    pgc1->addTab(dbgrd1, QStringLiteral("Serviços"));
    {
        const int larguras[] = {20, 42, 307, 46, 35, 78, 26, 147, 73, 61, 87};
        for (int c = 0; c < 11; ++c)
            dbgrd1->setColumnWidth(c, larguras[c] + 12);
    }
    const QStringList colunasProduto {QStringLiteral("It"), QStringLiteral("Código do Produto"),
                                      QStringLiteral("Descrição do Produto"), QStringLiteral("Marca"),
                                      QStringLiteral("Quantidade"), QStringLiteral("Preço Original"),
                                      QStringLiteral("Desc(%)"), QStringLiteral("Preco Unitário"),
                                      QStringLiteral("Preço Total")};
    auto* pecas = new QWidget(pgc1);
    auto* vp = new QVBoxLayout(pecas);
    dbgrd2 = grade(pecas, "dbgrd2", colunasProduto);
    btn4 = botao(pecas, "btn4", QStringLiteral("Excluir"));
    vp->addWidget(dbgrd2);
    vp->addWidget(btn4, 0, Qt::AlignLeft);
    pgc1->addTab(pecas, QStringLiteral("Peças"));
    auto* materiais = new QWidget(pgc1);
    auto* vm = new QVBoxLayout(materiais);
    QStringList colunasMaterial = colunasProduto;
    colunasMaterial[pOriginal] = QStringLiteral("Preco Original");
    dbgrd3 = grade(materiais, "dbgrd3", colunasMaterial);
    btn7 = botao(materiais, "btn7", QStringLiteral("Excluir"));
    vm->addWidget(dbgrd3);
    vm->addWidget(btn7, 0, Qt::AlignLeft);
    pgc1->addTab(materiais, QStringLiteral("Materiais"));

    auto* totais = new QGridLayout;
    dbedtBruto = caixa(detalhes, "dbedtBruto", true);
    dbedtdesconto = caixa(detalhes, "dbedtdesconto");
    edtPeca = caixa(detalhes, "edtPeca", true);
    dbedtLiquido_geral = caixa(detalhes, "dbedtLiquido_geral", true);
    dblkcbbCondicao = lista(detalhes, "dblkcbbCondicao");
    btn3 = reticencias(detalhes, "btn3");
    dblkcbbModalidade = lista(detalhes, "dblkcbbModalidade");
    btn10 = reticencias(detalhes, "btn10");
    poe(totais, 0, 0, QStringLiteral("Val. Serviços"), dbedtBruto);
    poe(totais, 0, 1, QStringLiteral("% Desconto"), dbedtdesconto);
    poe(totais, 0, 2, QStringLiteral("Val. Peças"), edtPeca);
    poe(totais, 0, 3, QStringLiteral("Val. Liquido"), dbedtLiquido_geral);
    poe(totais, 0, 4, QStringLiteral("Condição de Pagamento"), comBotao(detalhes, dblkcbbCondicao, btn3), 1, dblkcbbCondicao);
    poe(totais, 0, 5, QStringLiteral("Modalidade de Pagamento"), comBotao(detalhes, dblkcbbModalidade, btn10), 1,
        dblkcbbModalidade);
    vd->addLayout(totais);

    grdLista = grade(pgcPrincipal, "grdLista",
                     {QStringLiteral("Num. OS"), QStringLiteral("Data"), QStringLiteral("Cliente"), QStringLiteral("Placa"),
                      QStringLiteral("Previsão"), QStringLiteral("Fechamento"), QStringLiteral("Num. Controle"),
                      QStringLiteral("Situação"), QStringLiteral("Tot. Bruto"), QStringLiteral("Desc"),
                      QStringLiteral("Líquido"), QStringLiteral("Peças"), QStringLiteral("Desc Peças"),
                      QStringLiteral("Total OS")});
    grdLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pgcPrincipal->addTab(grdLista, QStringLiteral("Lista"));

    auto* botoes = new QHBoxLayout;
    btnNovo = botao(this, "btnNovo", QStringLiteral("&Novo"));
    btnModificar = botao(this, "btnModificar", QStringLiteral("&Modificar"));
    btnExcluir = botao(this, "btnExcluir", QStringLiteral("&Excluir OS"));
    btnSalvar = botao(this, "btnSalvar", QStringLiteral("&Gravar"));
    btnCancela = botao(this, "btnCancela", QStringLiteral("&Cancelar"));
    btnExclui_item = botao(this, "btnExclui_item", QStringLiteral("Excluir &Item"));
    btnPrimeiro = botao(this, "btnPrimeiro", QStringLiteral("&Primeiro"));
    btnAnterior = botao(this, "btnAnterior", QStringLiteral("&Anterior"));
    btnproximo = botao(this, "btnproximo", QStringLiteral("P&róximo"));
    btnUltimo = botao(this, "btnUltimo", QStringLiteral("&Último"));
    btnSair = botao(this, "btnSair", QStringLiteral("&Fechar"));
    for (QPushButton* b : {btnNovo, btnModificar, btnExcluir, btnSalvar, btnCancela, btnExclui_item, btnPrimeiro, btnAnterior,
                           btnproximo, btnUltimo, btnSair})
        botoes->addWidget(b);
    raiz->addLayout(botoes);

    aoClicar(this, btnNovo, &TfrmOS::btnNovoClick);
    aoClicar(this, btnModificar, &TfrmOS::btnModificarClick);
    aoClicar(this, btnExcluir, &TfrmOS::btnExcluirClick);
    aoClicar(this, btnSalvar, &TfrmOS::btnSalvarClick);
    aoClicar(this, btnCancela, &TfrmOS::btnCancelaClick);
    aoClicar(this, btnExclui_item, &TfrmOS::btnExclui_itemClick);
    aoClicar(this, btnPrimeiro, &TfrmOS::btnPrimeiroClick);
    aoClicar(this, btnAnterior, &TfrmOS::btnAnteriorClick);
    aoClicar(this, btnproximo, &TfrmOS::btnproximoClick);
    aoClicar(this, btnUltimo, &TfrmOS::btnUltimoClick);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::close);
    aoClicar(this, SpeedButton2, &TfrmOS::SpeedButton2Click);
    aoClicar(this, SpeedButton4, &TfrmOS::SpeedButton4Click);
    aoClicar(this, SpeedButton3, &TfrmOS::SpeedButton3Click);
    aoClicar(this, SpeedButton5, &TfrmOS::SpeedButton5Click);
    aoClicar(this, SpeedButton10, &TfrmOS::SpeedButton10Click);
    aoClicar(this, SpeedButton9, &TfrmOS::SpeedButton9Click);
    aoClicar(this, btnNFe, &TfrmOS::btnNFeClick);
    aoClicar(this, SpeedButton8, &TfrmOS::SpeedButton8Click);
    aoClicar(this, btnPesquisar, &TfrmOS::btnPesquisarClick);
    aoClicar(this, SpeedButton1, &TfrmOS::SpeedButton1Click);
    aoClicar(this, SpeedButton7, &TfrmOS::SpeedButton7Click);
    aoClicar(this, SpeedButton11, &TfrmOS::SpeedButton11Click);
    aoClicar(this, SpeedButton12, &TfrmOS::SpeedButton12Click);
    aoClicar(this, SpeedButton14, &TfrmOS::SpeedButton14Click);
    aoClicar(this, SpeedButton13, &TfrmOS::SpeedButton13Click);
    aoClicar(this, btnAdicionaFoto, &TfrmOS::btnAdicionaFotoClick);
    aoClicar(this, btnExcluiFoto, &TfrmOS::btnExcluiFotoClick);
    aoClicar(this, btnCepIndetificacao, &TfrmOS::btnCepIndetificacaoClick);
    aoClicar(this, btn1, &TfrmOS::btn1Click);
    aoClicar(this, btnVendedor, &TfrmOS::btnVendedorClick);
    aoClicar(this, btnSeguradoras, &TfrmOS::btnSeguradorasClick);
    aoClicar(this, btnMensagem, &TfrmOS::btnMensagemClick);
    aoClicar(this, btn3, &TfrmOS::btn3Click);
    aoClicar(this, btn10, &TfrmOS::btn10Click);
    aoClicar(this, btnnumpecas, &TfrmOS::btnnumpecasClick);
    aoClicar(this, btnnumconsumo, &TfrmOS::btnnumconsumoClick);
    aoClicar(this, btn4, &TfrmOS::btn4Click);
    aoClicar(this, btn7, &TfrmOS::BitBtn3Click);

    const auto aoSair = [this](auto* w, void (TfrmOS::*acao)()) {
        connect(w, &std::remove_pointer_t<decltype(w)>::editingFinished, this, [this, acao] {
            if (!m_mostrando && m_sessao->editando())
                platform::ui::guarded(this, [this, acao] { (this->*acao)(); });
        });
    };
    aoSair(dbedtNumero_controle, &TfrmOS::dbedtNumero_controleExit);
    aoSair(dbedtData_os, &TfrmOS::dbedtData_osExit);
    aoSair(dbedtPrevisao_entrega, &TfrmOS::dbedtPrevisao_entregaExit);
    aoSair(dbedtdesconto, &TfrmOS::dbedtdescontoExit);
    aoSair(dbedtKilometragem, &TfrmOS::dbedtKilometragemExit);
    aoSair(dbedtnum_pedido_pecas, &TfrmOS::dbedtnum_pedido_pecasExit);
    aoSair(dbedtnum_pedido_consumo, &TfrmOS::dbedtnum_pedido_consumoExit);
    const auto aoEscolher = [this](QComboBox* c, void (TfrmOS::*acao)()) {
        connect(c, &QComboBox::activated, this, [this, acao] {
            if (!m_mostrando && m_sessao->editando())
                platform::ui::guarded(this, [this, acao] { (this->*acao)(); });
        });
    };
    aoEscolher(dblkcbbid_cliente, &TfrmOS::dblkcbbid_clienteExit);
    aoEscolher(dblkcbbPlaca, &TfrmOS::dblkcbbPlacaExit);
    aoEscolher(dblkcbbid_vendedor, &TfrmOS::dblkcbbid_vendedorExit);
    connect(dbgrd1, &QTableWidget::cellChanged, this, [this](int l, int c) {
        if (!m_mostrando)
            platform::ui::guarded(this, [this, l, c] { celulaServico(l, c); });
    });
    connect(dbgrd2, &QTableWidget::cellChanged, this, [this](int l, int c) {
        if (!m_mostrando)
            platform::ui::guarded(this, [this, l, c] { celulaProduto(Grade::Pecas, l, c); });
    });
    connect(dbgrd3, &QTableWidget::cellChanged, this, [this](int l, int c) {
        if (!m_mostrando)
            platform::ui::guarded(this, [this, l, c] { celulaProduto(Grade::Consumo, l, c); });
    });
    // A line with a current event cannot be rejected.
    dbgrd1->setItemDelegateForColumn(sStatus, new ListaDaCelula("cbbStatusServico", Qt::EditRole, [this](int linha) {
        ListaDaCelula::Itens l {{QStringLiteral("APROVADO"), QStringLiteral("APROVADO")}};
        if (m_sessao->eventoAtual(linha).isEmpty())
            l.append({QStringLiteral("REJEITADO"), QStringLiteral("REJEITADO")});
        return l;
    }, dbgrd1));
    dbgrd1->setItemDelegateForColumn(sTecnico, new ListaDaCelula("cbbTecnicoServico", Qt::UserRole, [this](int) {
        ListaDaCelula::Itens l;
        for (const auto& r : platform::db::textRows(m_sessao->conexao(),
                                                    QStringLiteral("select codigo, nome from tecnicos where ativo = :ativo order by nome"),
                                                    {{QStringLiteral("ativo"), QStringLiteral("SIM")}}))
            l.append({r.value(QStringLiteral("nome")).trimmed(), r.value(QStringLiteral("codigo")).toInt()});
        return l;
    }, dbgrd1));
    // The status and, on an approved line, the technician open their list on a click.
    connect(dbgrd1, &QTableWidget::cellClicked, this, [this](int l, int c) {
        if ((c == sStatus || c == sTecnico) && m_sessao->editando())
            if (QTableWidgetItem* item = dbgrd1->item(l, c); item && (item->flags() & Qt::ItemIsEditable))
                dbgrd1->editItem(item);
    });
    connect(dbgrd1, &QTableWidget::cellDoubleClicked, this, [this](int l, int c) {
        if (!m_sessao->editando())
            return;
        platform::ui::guarded(this, [this, l, c] {
            if (c == sCodigo)
                adicionaServico();
            else if (c == sBotao)
                eventosDaLinha(l);
            else if (c == sTecnico && l < m_sessao->servicos().size() && m_sessao->servicos()[l].aprovado()) {
                const auto t = escolheTecnico(janela(QStringLiteral("TfrmConsulta_tecnicos")));
                if (t) {
                    os::LinhaServico s = m_sessao->servicos()[l];
                    s.id_tecnico = *t;
                    mostra(m_sessao->alteraServico(l, s));
                    mostraGrades();
                }
            }
        });
    });
    for (auto [g2, grade2] : {std::pair {dbgrd2, Grade::Pecas}, std::pair {dbgrd3, Grade::Consumo}})
        connect(g2, &QTableWidget::cellDoubleClicked, this, [this, grade2](int, int c) {
            if (m_sessao->editando() && c == pCodigo)
                platform::ui::guarded(this, [this, grade2] { adicionaProduto(grade2); });
        });
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this](int) {
        if (pgcPrincipal->currentWidget() == grdLista)
            platform::ui::guarded(this, [this] { carregaListas(); });
    });
    connect(grdLista, &QTableWidget::cellDoubleClicked, this, [this](int l, int) {
        if (m_sessao->editando() || !grdLista->item(l, 0))
            return;
        platform::ui::guarded(this, [this, l] {
            m_sessao->abre(grdLista->item(l, 0)->text().toInt());
            pgcPrincipal->setCurrentIndex(0);
            atualizagrid();
            libera();
        });
    });
}

QDialog* TfrmOS::janela(const QString& classe)
{
    QDialog* w = m_context.janela ? m_context.janela(classe) : nullptr;
    if (!w)
        m_context.dialogs.showMessage(QStringLiteral("Esta tela não está disponível nesta versão do sistema."));
    return w;
}

void TfrmOS::abreRegistro(const QString& classe)
{
    if (QDialog* w = janela(classe))
        (void)shell::ui::mostraModal(*w);
}

void TfrmOS::enche(QComboBox* combo, const QString& sql, const QString& chave, const QString& texto)
{
    const int atual = chaveDe(combo);
    const QSignalBlocker b(combo);
    combo->clear();
    combo->addItem(QString(), 0);
    for (const auto& r : platform::db::textRows(m_sessao->conexao(), sql, {{QStringLiteral("ativo"), QStringLiteral("SIM")}}))
        combo->addItem(r.value(texto).trimmed(), r.value(chave).toInt());
    escolhe(combo, atual);
}

int TfrmOS::chaveDe(QComboBox* combo) const
{
    return combo->currentIndex() >= 0 ? combo->currentData().toInt() : 0;
}

void TfrmOS::escolhe(QComboBox* combo, int chave)
{
    const QSignalBlocker b(combo);
    int i = combo->findData(chave);
    if (i < 0 && chave > 0) {
        // A row no longer active still shows on the order that uses it.
        combo->addItem(QStringLiteral("(%1)").arg(chave), chave);
        i = combo->count() - 1;
    }
    combo->setCurrentIndex(i < 0 ? 0 : i);
}

void TfrmOS::listaVeiculos(bool doClienteEOrdem)
{
    const auto& o = m_sessao->os();
    const QSignalBlocker b(dblkcbbPlaca);
    dblkcbbPlaca->clear();
    dblkcbbPlaca->addItem(QString(), 0);
    const auto linhas = platform::db::textRows(
        m_sessao->conexao(),
        doClienteEOrdem ? QStringLiteral("select id_veiculo, placa from veiculos where ativo = :ativo and"
                                         " (id_cliente = :cliente or id_veiculo = :veiculo) order by placa")
                        : QStringLiteral("select id_veiculo, placa from veiculos where id_veiculo = :veiculo"
                                         " or (ativo = :ativo and id_cliente = :cliente) order by placa"),
        {{QStringLiteral("ativo"), QStringLiteral("SIM")},
         {QStringLiteral("cliente"), o.id_cliente},
         {QStringLiteral("veiculo"), o.id_veiculo}});
    for (const auto& r : linhas)
        dblkcbbPlaca->addItem(r.value(QStringLiteral("placa")).trimmed(), r.value(QStringLiteral("id_veiculo")).toInt());
    escolhe(dblkcbbPlaca, o.id_veiculo);
}

void TfrmOS::onShow()
{
    carregaListas();
    const auto ids = m_sessao->lista();
    if (!ids.isEmpty())
        m_sessao->abre(ids.first());
    pgcPrincipal->setCurrentIndex(0);
    pgc1->setCurrentIndex(0);
    pgcFicha->setCurrentIndex(0);
    habilita(false);
    atualizagrid();
    libera();
    placa();
    habilita_navegacao(true);
}

void TfrmOS::onClose(platform::ui::CloseAction& action)
{
    if (m_sessao->editando()) {
        m_context.dialogs.showMessage(QStringLiteral("Salve ou cancele a alteração antes de fechar a tela"));
        action = platform::ui::CloseAction::None;
        return;
    }
    action = platform::ui::CloseAction::Hide;
}

bool TfrmOS::onKeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_Escape) {
        if (m_sessao->editando())
            btnCancelaClick();
        else
            close();
        return true;
    }
    if (event.key() == Qt::Key_F5) {
        dblkcbbCondicao->setFocus();
        return true;
    }
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        QWidget* foco = focusWidget();
        if (foco == dblkcbbModalidade) {
            btnSalvarClick();
            return true;
        }
        // Enter on an empty plate searches for the vehicle, staying on the plate.
        if (foco == dblkcbbPlaca && m_sessao->editando() && chaveDe(dblkcbbPlaca) <= 0 && m_sessao->os().id_cliente > 0) {
            btn1Click();
            return true;
        }
        for (auto [g, coluna] : {std::pair {dbgrd1, int(sCodigo)}, std::pair {dbgrd2, int(pCodigo)},
                                 std::pair {dbgrd3, int(pCodigo)}}) {
            if (foco != g)
                continue;
            // Inside the line grids Enter stays the grid's; on the code column it adds a line.
            if (m_sessao->editando() && g->currentColumn() == coluna) {
                if (g == dbgrd1)
                    adicionaServico();
                else
                    adicionaProduto(g == dbgrd2 ? Grade::Pecas : Grade::Consumo);
                return true;
            }
            return false;
        }
    }
    return false;
}

void TfrmOS::carregaListas()
{
    enche(dblkcbbid_cliente, QStringLiteral("select id_cliente, nome from clientes where ativo = :ativo order by nome"),
          QStringLiteral("id_cliente"), QStringLiteral("nome"));
    enche(dblkcbbid_vendedor, QStringLiteral("select codigo, nome from vendedores where ativo = :ativo order by nome"),
          QStringLiteral("codigo"), QStringLiteral("nome"));
    enche(dblkcbbSeguradora, QStringLiteral("select id_seguradora, nome from seguradoras where ativo = :ativo order by nome"),
          QStringLiteral("id_seguradora"), QStringLiteral("nome"));
    enche(dblkcbbMensagem, QStringLiteral("select id_msggarantiaos, nome from msggarantiaos where ativo = :ativo order by nome"),
          QStringLiteral("id_msggarantiaos"), QStringLiteral("nome"));
    enche(dblkcbbCondicao, QStringLiteral("select codigo, descricao from condicaopag where ativo = :ativo order by descricao"),
          QStringLiteral("codigo"), QStringLiteral("descricao"));
    enche(dblkcbbModalidade, QStringLiteral("select codigo, descricao from modalidadepag where ativo = :ativo order by descricao"),
          QStringLiteral("codigo"), QStringLiteral("descricao"));
    const auto linhas = platform::db::textRows(
        m_sessao->conexao(),
        QStringLiteral("select o.id_os, o.data_os, c.nome, v.placa, o.previsao_entrega, o.data_fechamento, o.numero_controle,"
                       " o.situacao, o.bruto, o.desconto, o.liquido, o.total_pecas, o.desconto_produto, o.liquido_geral"
                       " from os as o left join veiculos as v on v.id_veiculo = o.id_veiculo"
                       " left join clientes as c on c.id_cliente = o.id_cliente order by o.id_os desc"));
    const QSignalBlocker b(grdLista);
    grdLista->setRowCount(int(linhas.size()));
    static const char* colunas[] = {"id_os", "data_os", "nome", "placa", "previsao_entrega", "data_fechamento",
                                    "numero_controle", "situacao", "bruto", "desconto", "liquido", "total_pecas",
                                    "desconto_produto", "liquido_geral"};
    for (int l = 0; l < linhas.size(); ++l)
        for (int c = 0; c < 14; ++c) {
            QString t = linhas[l].value(QString::fromLatin1(colunas[c])).trimmed();
            if (c == 1 || c == 4 || c == 5)
                t = QDate::fromString(t, Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"));
            else if (c >= 8 && !t.isEmpty())
                t = Decimal::parse(t).format(c == 9 ? QStringLiteral("#0.0000") : kDinheiro);
            poeCelula(grdLista, l, c, t, false);
        }
}

void TfrmOS::placa()
{
    listaVeiculos(false);
    const QStringList v = m_sessao->dadosVeiculo();
    edtModelo->setText(v.value(0));
    edtfabricante->setText(v.value(1));
    edtCor->setText(v.value(2));
    edtAno->setText(v.value(3));
}

void TfrmOS::atualiza_status()
{
    const QSignalBlocker b(dblkcbbStatus);
    dblkcbbStatus->clear();
    for (const auto& [id, descricao] : m_sessao->statusOferecidos())
        dblkcbbStatus->addItem(descricao, id);
    escolhe(dblkcbbStatus, m_sessao->os().id_os_status);
}

void TfrmOS::mostraOrdem()
{
    m_mostrando = true;
    const auto& o = m_sessao->os();
    dbedtId_os->setText(o.id_os > 0 ? QString::number(o.id_os) : QString());
    escolhe(dblkcbbid_cliente, o.id_cliente);
    dbedtSituacao->setText(o.situacao);
    dbedtnum_pedido_pecas->setText(o.num_pedido_pecas > 0 ? QString::number(o.num_pedido_pecas) : QString());
    dbedtnum_pedido_consumo->setText(o.num_pedido_consumo > 0 ? QString::number(o.num_pedido_consumo) : QString());
    poeData(dbedtData_os, o.data_os);
    poeData(dbedtPrevisao_entrega, o.previsao_entrega);
    dbedtData_fechamento->setText(o.data_fechamento.isValid() ? o.data_fechamento.toString(QStringLiteral("dd/MM/yyyy"))
                                                              : QString());
    dbedtKilometragem->setText(QString::number(o.kilometragem));
    escolhe(dblkcbbid_vendedor, o.id_vendedor);
    escolhe(dblkcbbSeguradora, o.id_seguradora);
    dbedtNumero_controle->setText(o.numero_controle);
    escolhe(dblkcbbMensagem, o.id_mens_garantia);
    escolhe(dblkcbbCondicao, o.id_condicao_pagto);
    escolhe(dblkcbbModalidade, o.id_modalidadepag);
    dbmmoOcorrencia->setPlainText(o.ocorrencia);
    dbmmoLaudo->setPlainText(o.laudo_tecnico);
    dbmmoObservacao->setPlainText(o.observacao);
    edtNfe->setText(m_sessao->numeroNfe());
    edtNfse->setText(m_sessao->numeroNfse());
    atualiza_status();
    placa();
    mostraGrades();
    mostraTotais();
    m_fotos = fotosOS(m_os, o.id_os);
    grdImagens->setRowCount(int(m_fotos.size()));
    for (int i = 0; i < m_fotos.size(); ++i)
        poeCelula(grdImagens, i, 0, m_fotos[i].imagem, false);
    m_mostrando = false;
}

void TfrmOS::mostraTotais()
{
    const auto& o = m_sessao->os();
    dbedtBruto->setText(dinheiro(o.bruto));
    dbedtdesconto->setText(o.desconto.format(u"#0.0000"));
    edtPeca->setText(m_sessao->valorPecas().format(u"0.00"));
    dbedtLiquido_geral->setText(dinheiro(o.liquido_geral));
}

void TfrmOS::mostraGrades()
{
    const bool edita = m_sessao->editando();
    const bool mostrando = m_mostrando;
    m_mostrando = true;
    const auto& servicos = m_sessao->servicos();
    dbgrd1->setRowCount(int(servicos.size()));
    for (int l = 0; l < servicos.size(); ++l) {
        const os::LinhaServico& s = servicos[l];
        const bool aberta = edita && s.aprovado();
        const QString tecnico = s.id_tecnico > 0 ? m_sessao->conexao()
                                                      .selectValue(QStringLiteral("select nome from tecnicos where codigo = :c"),
                                                                   {{QStringLiteral("c"), s.id_tecnico}})
                                                      .toString()
                                                      .trimmed()
                                                 : QString();
        poeCelula(dbgrd1, l, sIt, QString::number(s.item_os), false);
        poeCelula(dbgrd1, l, sCodigo, QString::number(s.id_servico), false);
        poeCelula(dbgrd1, l, sDescricao, s.descricao, aberta);
        poeCelula(dbgrd1, l, sLado, s.lado, aberta);
        poeCelula(dbgrd1, l, sQtd, QString::number(s.quantidade), aberta);
        poeCelula(dbgrd1, l, sPreco, s.preco.format(u"#####0.00"), aberta);
        poeCelula(dbgrd1, l, sBox, s.box, aberta);
        poeCelula(dbgrd1, l, sTecnico, tecnico, aberta);
        dbgrd1->item(l, sTecnico)->setData(Qt::UserRole, s.id_tecnico);
        poeCelula(dbgrd1, l, sEvento, m_sessao->eventoAtual(l), false);
        poeCelula(dbgrd1, l, sBotao, QStringLiteral("Eventos"), false);
        poeCelula(dbgrd1, l, sStatus, s.status, edita);
    }
    for (auto [g, grade2] : {std::pair {dbgrd2, Grade::Pecas}, std::pair {dbgrd3, Grade::Consumo}}) {
        const auto& ls = m_sessao->linhas(grade2);
        g->setRowCount(int(ls.size()));
        for (int l = 0; l < ls.size(); ++l) {
            const os::LinhaProduto& p = ls[l];
            poeCelula(g, l, pIt, QString::number(p.item_pedido), false);
            poeCelula(g, l, pCodigo, p.codigo_produto, false);
            poeCelula(g, l, pDescricao, p.produto, false);
            poeCelula(g, l, pMarca, p.marca, false);
            poeCelula(g, l, pQuantidade, p.quantidade.format(u"#,0.000"), edita);
            poeCelula(g, l, pOriginal, dinheiro(p.preco_original), false);
            poeCelula(g, l, pDesconto, p.desconto.format(u"#0.0000"), edita);
            poeCelula(g, l, pPreco, dinheiro(p.preco), edita);
            poeCelula(g, l, pTotal, dinheiro(p.total), false);
        }
    }
    m_mostrando = mostrando;
}

void TfrmOS::atualizagrid()
{
    mostraOrdem();
}

void TfrmOS::habilita(bool valor)
{
    for (QWidget* w : std::initializer_list<QWidget*> {
             dblkcbbid_cliente, dblkcbbStatus, dbedtnum_pedido_pecas, dbedtnum_pedido_consumo, edtNfe, edtNfse, dbedtData_os,
             dblkcbbPlaca, dbedtKilometragem, dbedtPrevisao_entrega, dblkcbbid_vendedor, dblkcbbSeguradora,
             dbedtNumero_controle, dblkcbbMensagem, dbmmoOcorrencia, dbmmoLaudo, dbmmoObservacao, dbedtdesconto,
             dblkcbbCondicao, dblkcbbModalidade, btnnumpecas, btnnumconsumo})
        w->setEnabled(valor);
    dbedtData_os->setEnabled(valor && m_sessao->dataOsEditavel());
    for (QTableWidget* g : {dbgrd1, dbgrd2, dbgrd3})
        g->setEditTriggers(valor ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                       | QAbstractItemView::AnyKeyPressed
                                 : QAbstractItemView::NoEditTriggers);
    for (QWidget* w : std::initializer_list<QWidget*> {dbedtBruto, dbedtLiquido_geral, dbedtData_fechamento, dbedtSituacao})
        w->setEnabled(false);
}

void TfrmOS::habilita_navegacao(bool valor)
{
    const QString programa = QString::fromLatin1(os::kProgramaOs);
    for (QPushButton* b : {btnPrimeiro, btnAnterior, btnproximo, btnUltimo, btnSair})
        b->setEnabled(valor);
    const bool temOrdens = !m_sessao->lista().isEmpty();
    btnNovo->setEnabled(valor && direito(programa, QStringLiteral("inclui")));
    btnModificar->setEnabled(valor && temOrdens && direito(programa, QStringLiteral("altera")));
    btnExcluir->setEnabled(valor && temOrdens && direito(programa, QStringLiteral("exclui")));
    for (QPushButton* b : {btnCancela, btnSalvar, btnExclui_item, btn4, btn7})
        b->setEnabled(!valor);
    for (QPushButton* b : {SpeedButton7, SpeedButton10, SpeedButton1, SpeedButton12})
        b->setEnabled(valor);
    if (valor)
        libera();
}

void TfrmOS::libera()
{
    if (m_sessao->editando())
        return;
    const bool aberta = m_sessao->podeModificar();
    const QString programa = QString::fromLatin1(os::kProgramaOs);
    btnModificar->setEnabled(aberta && direito(programa, QStringLiteral("altera")));
    btnExcluir->setEnabled(aberta && direito(programa, QStringLiteral("exclui")));
    SpeedButton7->setEnabled(aberta);
    SpeedButton10->setEnabled(m_sessao->podeRecuperar());
    SpeedButton9->setEnabled(m_sessao->podeRecuperar());
}

void TfrmOS::atualiza_total()
{
    if (!m_sessao->editando())
        return;
    m_sessao->atualizaTotal();
    mostraTotais();
}

void TfrmOS::coleta()
{
    auto& o = m_sessao->osEditavel();
    o.id_cliente = chaveDe(dblkcbbid_cliente);
    o.id_os_status = chaveDe(dblkcbbStatus);
    o.id_vendedor = chaveDe(dblkcbbid_vendedor);
    o.id_seguradora = chaveDe(dblkcbbSeguradora);
    o.id_mens_garantia = chaveDe(dblkcbbMensagem);
    o.id_condicao_pagto = chaveDe(dblkcbbCondicao);
    o.id_modalidadepag = chaveDe(dblkcbbModalidade);
    o.data_os = dataDe(dbedtData_os);
    o.previsao_entrega = dataDe(dbedtPrevisao_entrega);
    o.numero_controle = dbedtNumero_controle->text().trimmed().toUpper();
    o.ocorrencia = dbmmoOcorrencia->toPlainText();
    o.laudo_tecnico = dbmmoLaudo->toPlainText();
    o.observacao = dbmmoObservacao->toPlainText();
}

// ---- state

void TfrmOS::btnNovoClick()
{
    if (!mostra(m_sessao->novo()))
        return;
    habilita(true);
    habilita_navegacao(false);
    mostraOrdem();
    pgcFicha->setCurrentIndex(0);
    dblkcbbid_cliente->setFocus();
}

void TfrmOS::btnModificarClick()
{
    if (!mostra(m_sessao->modifica()))
        return;
    habilita(true);
    habilita_navegacao(false);
    mostraOrdem();
    pgcFicha->setCurrentIndex(0);
    dblkcbbid_cliente->setFocus();
}

void TfrmOS::btnCancelaClick()
{
    if (!m_context.dialogs.askYesNo(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente cancelar?")))
        return;
    m_sessao->cancela();
    habilita(false);
    habilita_navegacao(true);
    mostraOrdem();
    libera();
}

void TfrmOS::btnSalvarClick()
{
    if (!m_sessao->editando())
        return;
    coleta();
    if (!mostra(m_sessao->grava()))
        return;
    habilita_navegacao(true);
    habilita(false);
    mostraOrdem();
    libera();
}

void TfrmOS::btnExcluirClick()
{
    if (!mostra(m_sessao->exclui()))
        return;
    mostraOrdem();
    habilita_navegacao(true);
}

void TfrmOS::SpeedButton10Click()
{
    if (!mostra(m_sessao->recupera()))
        return;
    mostraOrdem();
    libera();
    dbedtData_fechamento->clear();
}

void TfrmOS::SpeedButton9Click()
{
    const os::Resultado r = m_sessao->alternaStatus();
    mostra(r);
    mostraOrdem();
    // Once toggled, the list holds every active status.
    if (!r) {
        const QSignalBlocker b(dblkcbbStatus);
        dblkcbbStatus->clear();
        for (const auto& [id, descricao] : m_sessao->statusAtivos())
            dblkcbbStatus->addItem(descricao, id);
        escolhe(dblkcbbStatus, m_sessao->os().id_os_status);
    }
    libera();
}

void TfrmOS::btnPrimeiroClick()
{
    if (m_sessao->primeiro())
        atualizagrid();
    libera();
}

void TfrmOS::btnAnteriorClick()
{
    if (m_sessao->anterior())
        atualizagrid();
    libera();
}

void TfrmOS::btnproximoClick()
{
    if (m_sessao->proximo())
        atualizagrid();
    libera();
}

void TfrmOS::btnUltimoClick()
{
    if (m_sessao->ultimo())
        atualizagrid();
    libera();
}

// ---- tool bar

// The invoice screens belong to invoicing: asked for by name from the program's registry.
void TfrmOS::btnNFeClick()
{
    if (QDialog* w = janela(QStringLiteral("TfrmNF_Saida")))
        (void)shell::ui::mostraModal(*w);
}

void TfrmOS::SpeedButton8Click()
{
    if (!direito(QStringLiteral("A3200"), QStringLiteral("acesso"))) {
        m_context.dialogs.showMessage(os::kAcessoNegado);
        return;
    }
    if (QDialog* w = janela(QStringLiteral("TfrmNFSe")))
        (void)shell::ui::mostraModal(*w);
}

void TfrmOS::SpeedButton2Click()
{
    if (!direito(QStringLiteral("A0700"), QStringLiteral("acesso"))) {
        m_context.dialogs.showMessage(os::kAcessoNegado);
        return;
    }
    abreRegistro(QStringLiteral("TfrmCad_Servicos"));
}

void TfrmOS::SpeedButton4Click()
{
    if (!direito(QString::fromLatin1(os::kProgramaOs), QStringLiteral("acesso"))) {
        m_context.dialogs.showMessage(os::kAcessoNegado);
        return;
    }
    abreRegistro(QStringLiteral("TfrmCad_Produtos"));
}

void TfrmOS::SpeedButton3Click()
{
    if (!direito(QString::fromLatin1(os::kProgramaOs), QStringLiteral("acesso"))) {
        m_context.dialogs.showMessage(os::kAcessoNegado);
        return;
    }
    if (chaveDe(dblkcbbid_cliente) > 0)
        shell::globals().codigo_localizar = QString::number(chaveDe(dblkcbbid_cliente));
    abreRegistro(QStringLiteral("TfrmCad_Clientes"));
    carregaListas();
    escolhe(dblkcbbid_cliente, m_sessao->os().id_cliente);
}

void TfrmOS::SpeedButton5Click()
{
    if (!direito(QString::fromLatin1(os::kProgramaOs), QStringLiteral("acesso"))) {
        m_context.dialogs.showMessage(os::kAcessoNegado);
        return;
    }
    const int linha = dbgrd1->currentRow();
    if (linha >= 0 && linha < m_sessao->servicos().size() && m_sessao->servicos()[linha].id_tecnico > 0)
        shell::globals().codigo_localizar = QString::number(m_sessao->servicos()[linha].id_tecnico);
    abreRegistro(QStringLiteral("TfrmCad_Tecnicos"));
}

void TfrmOS::btnPesquisarClick()
{
    if (m_sessao->editando())
        return;
    const auto id = pesquisaOS(m_os);
    if (!id)
        return;
    if (!m_sessao->abre(*id)) {
        m_context.dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Número não encontrado"));
        (void)m_sessao->ultimo();
    }
    atualizagrid();
    libera();
}

void TfrmOS::SpeedButton1Click()
{
    if (!m_sessao->editando())
        reimprimeOS(m_os, *m_sessao);
}

void TfrmOS::SpeedButton7Click()
{
    if (m_sessao->editando())
        return;
    (void)fechaOS(m_os, *m_sessao, [this] {
        atualizagrid();
        libera();
    });
}

void TfrmOS::SpeedButton11Click()
{
    analiseCompras(m_os, *m_sessao);
}

void TfrmOS::SpeedButton12Click()
{
    const auto imp = importaPedido(m_os, *m_sessao);
    if (!imp)
        return;
    if (imp->opcao == os::kNovaOs) {
        if (!mostra(m_sessao->novo()))
            return;
        auto& o = m_sessao->osEditavel();
        o.id_cliente = imp->idCliente;
        o.id_vendedor = imp->idVendedor;
        if (imp->idCondicao > 0)
            o.id_condicao_pagto = imp->idCondicao;
        if (imp->idModalidade > 0)
            o.id_modalidadepag = imp->idModalidade;
        mostra(m_sessao->vinculaPedido(Grade::Pecas, imp->numPedido));
    } else {
        // The order was linked to the one shown in the database: read again and put into modification.
        (void)m_sessao->recarrega();
        if (!mostra(m_sessao->modifica())) {
            atualizagrid();
            return;
        }
    }
    habilita(true);
    habilita_navegacao(false);
    mostraOrdem();
    atualiza_total();
}

void TfrmOS::SpeedButton14Click()
{
    imprimeChecklistEntrada(m_os, *m_sessao);
}

void TfrmOS::SpeedButton13Click()
{
    imprimeChecklistServico(m_os, *m_sessao);
}

void TfrmOS::btnAdicionaFotoClick()
{
    if (adicionaFoto(m_os, *m_sessao))
        mostraOrdem();
}

void TfrmOS::btnExcluiFotoClick()
{
    const int linha = grdImagens->currentRow();
    if (linha >= 0 && linha < m_fotos.size() && excluiFoto(m_os, *m_sessao, m_fotos[linha].idOsImagem))
        mostraOrdem();
}

void TfrmOS::eventosDaLinha(int linha)
{
    if (!m_sessao->editando() || !m_sessao->eventosPermitidos(linha))
        return;
    (void)manutencaoEventos(m_os, *m_sessao, linha);
    mostraGrades();
}

// ---- fields

void TfrmOS::dblkcbbid_clienteExit()
{
    const int antes = m_sessao->os().id_cliente;
    coleta();
    mostra(m_sessao->defineCliente(chaveDe(dblkcbbid_cliente)));
    if (m_sessao->os().id_cliente != antes)
        listaVeiculos(true);
}

void TfrmOS::dbedtNumero_controleExit()
{
    coleta();
    mostra(m_sessao->confereNumeroControle());
}

bool TfrmOS::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving an empty plate runs its checks too (choosing one already did).
    if (watched == dblkcbbPlaca && event->type() == QEvent::FocusOut && !m_mostrando && m_sessao->editando()
        && dblkcbbPlaca->isEnabled() && chaveDe(dblkcbbPlaca) <= 0) {
        const auto motivo = static_cast<QFocusEvent*>(event)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            platform::ui::guarded(this, [this] { dblkcbbPlacaExit(); });
    }
    return BaseWindow::eventFilter(watched, event);
}

void TfrmOS::dblkcbbPlacaExit()
{
    if (m_saindoPlaca)
        return;
    const QScopedValueRollback guarda(m_saindoPlaca, true);
    // An empty plate: the vehicle search first; a vehicle chosen there is checked by it.
    if (chaveDe(dblkcbbPlaca) <= 0) {
        btn1Click();
        if (m_sessao->os().id_veiculo > 0)
            return;
    }
    QList<os::Aviso> avisos;
    const os::Resultado r = m_sessao->defineVeiculo(chaveDe(dblkcbbPlaca), &avisos);
    for (const os::Aviso& a : avisos)
        m_context.dialogs.alert(a.titulo, a.mensagem);
    mostra(r);
    placa();
}

void TfrmOS::dblkcbbid_vendedorExit()
{
    m_sessao->osEditavel().id_vendedor = chaveDe(dblkcbbid_vendedor);
    mostra(m_sessao->confereVendedor());
}

void TfrmOS::dbedtData_osExit()
{
    m_sessao->osEditavel().data_os = dataDe(dbedtData_os);
    mostra(m_sessao->confereDataOs());
}

void TfrmOS::dbedtPrevisao_entregaExit()
{
    m_sessao->osEditavel().previsao_entrega = dataDe(dbedtPrevisao_entrega);
    mostra(m_sessao->conferePrevisao());
}

void TfrmOS::dbedtdescontoExit()
{
    if (mostra(m_sessao->defineDesconto(dbedtdesconto->text())))
        atualiza_total();
}

void TfrmOS::dbedtKilometragemExit()
{
    mostra(m_sessao->defineKilometragem(dbedtKilometragem->text()));
    dbedtKilometragem->setText(QString::number(m_sessao->os().kilometragem));
}

void TfrmOS::dbedtnum_pedido_pecasExit()
{
    mostra(m_sessao->vinculaPedido(Grade::Pecas, dbedtnum_pedido_pecas->text().toInt()));
    mostraGrades();
    atualiza_total();
}

void TfrmOS::dbedtnum_pedido_consumoExit()
{
    mostra(m_sessao->vinculaPedido(Grade::Consumo, dbedtnum_pedido_consumo->text().toInt()));
    mostraGrades();
}

// ---- search and register buttons

void TfrmOS::btnCepIndetificacaoClick()
{
    if (!m_sessao->editando())
        return;
    QDialog* consulta = janela(QStringLiteral("TfrmConsulta_Clientes"));
    if (!consulta)
        return;
    if (m_sessao->os().id_cliente > 0)
        shell::globals().codigo_localizar = QString::number(m_sessao->os().id_cliente);
    if (const auto id = registers::consultas::ui::escolheCliente(consulta)) {
        coleta();
        mostra(m_sessao->defineCliente(*id));
        listaVeiculos(true);
    }
    carregaListas();
    escolhe(dblkcbbid_cliente, m_sessao->os().id_cliente);
    dblkcbbid_cliente->setFocus();
}

void TfrmOS::btn1Click()
{
    if (!m_sessao->editando() || m_sessao->os().id_cliente <= 0)
        return;
    const auto v = escolheVeiculo(janela(QStringLiteral("TfrmConsulta_veiculos")), m_sessao->os().id_cliente,
                                  m_sessao->os().id_veiculo);
    if (v) {
        if (v->idCliente != m_sessao->os().id_cliente) {
            if (m_context.dialogs.askYesNo(QStringLiteral("Alerta"),
                                           QStringLiteral("Esse veiculo pertence a outro cliente, deseja alterar o"
                                                          " proprietario do veiculo?"))) {
                QList<os::Aviso> avisos;
                const os::Resultado r = m_sessao->defineVeiculo(v->idVeiculo, &avisos);
                for (const os::Aviso& a : avisos)
                    m_context.dialogs.alert(a.titulo, a.mensagem);
                if (mostra(r))
                    m_sessao->trocaProprietario(v->idVeiculo);
            }
        } else {
            QList<os::Aviso> avisos;
            const os::Resultado r = m_sessao->defineVeiculo(v->idVeiculo, &avisos);
            for (const os::Aviso& a : avisos)
                m_context.dialogs.alert(a.titulo, a.mensagem);
            mostra(r);
        }
    }
    dblkcbbPlaca->setFocus();
    placa();
}

void TfrmOS::btnVendedorClick()
{
    if (!m_sessao->editando() || m_sessao->os().id_cliente <= 0 || m_sessao->os().id_veiculo <= 0)
        return;
    QDialog* consulta = janela(QStringLiteral("TfrmConsulta_Vendedores"));
    if (!consulta)
        return;
    (void)shell::ui::mostraModal(*consulta);
    const auto codigo = registers::consultas::ui::vendedorAtual(consulta);
    if (codigo && !codigo->isNull() && codigo->toInt() > 0)
        m_sessao->osEditavel().id_vendedor = codigo->toInt();
    carregaListas();
    escolhe(dblkcbbid_vendedor, m_sessao->os().id_vendedor);
}

void TfrmOS::btnSeguradorasClick()
{
    if (!direito(QStringLiteral("A0600"), QStringLiteral("acesso"))) {
        m_context.dialogs.showMessage(os::kAcessoNegado);
        return;
    }
    if (m_sessao->os().id_cliente <= 0)
        return;
    abreRegistro(QStringLiteral("TfrmCad_Seguradoras"));
    carregaListas();
}

void TfrmOS::btnMensagemClick()
{
    if (!m_sessao->editando())
        return;
    QDialog* w = janela(QStringLiteral("TfrmCad_Msg_Garantia_Servico"));
    if (!w)
        return;
    (void)shell::ui::mostraModal(*w);
    if (auto* t = shell::ui::tabelaCadastro(*w); t && t->isActive() && !t->isEmpty())
        if (const auto* f = t->findField(QStringLiteral("id_msggarantiaos")))
            m_sessao->osEditavel().id_mens_garantia = f->asInteger();
    carregaListas();
    escolhe(dblkcbbMensagem, m_sessao->os().id_mens_garantia);
}

void TfrmOS::btn3Click()
{
    if (!direito(QStringLiteral("A2850"), QStringLiteral("acesso"))) {
        m_context.dialogs.showMessage(os::kAcessoNegado);
        return;
    }
    if (m_sessao->os().id_cliente <= 0)
        return;
    QDialog* w = janela(QStringLiteral("TfrmCad_Prazo_Faturamento"));
    if (!w)
        return;
    (void)shell::ui::mostraModal(*w);
    if (m_sessao->editando())
        if (auto* t = shell::ui::tabelaCadastro(*w); t && t->isActive() && !t->isEmpty())
            if (const auto* f = t->findField(QStringLiteral("codigo")); f && f->asInteger() > 0)
                m_sessao->osEditavel().id_condicao_pagto = f->asInteger();
    carregaListas();
    escolhe(dblkcbbCondicao, m_sessao->os().id_condicao_pagto);
}

void TfrmOS::btn10Click()
{
    if (!direito(QStringLiteral("A2850"), QStringLiteral("acesso"))) {
        m_context.dialogs.showMessage(os::kAcessoNegado);
        return;
    }
    if (m_sessao->os().id_cliente <= 0)
        return;
    abreRegistro(QStringLiteral("TfrmCad_Modalidade_Pagamento"));
    carregaListas();
}

void TfrmOS::btnnumpecasClick()
{
    coleta();
    if (mostra(m_sessao->desvincula(Grade::Pecas)))
        mostraOrdem();
    atualiza_total();
}

void TfrmOS::btnnumconsumoClick()
{
    coleta();
    if (mostra(m_sessao->desvincula(Grade::Consumo)))
        mostraOrdem();
}

// ---- lines

void TfrmOS::adicionaServico()
{
    if (!m_sessao->editando())
        return;
    const auto s = escolheServico(janela(QStringLiteral("TfrmConsulta_Servicos")));
    if (!s)
        return;
    if (mostra(m_sessao->adicionaServico(*s))) {
        mostraGrades();
        atualiza_total();
        dbgrd1->setCurrentCell(int(m_sessao->servicos().size()) - 1, sQtd);
    }
}

void TfrmOS::adicionaProduto(Grade grade2)
{
    if (!m_sessao->editando())
        return;
    QDialog* consulta = janela(QStringLiteral("TfrmConsulta_Produtos"));
    if (!consulta)
        return;
    const auto p = registers::produtos::ui::escolheProduto(
        consulta, grade2 == Grade::Pecas ? QStringLiteral("PRODUTOS_VENDA") : QString());
    if (!p)
        return;
    os::ProdutoEscolhido e {p->idProduto, p->codigoMarca, p->codigoProduto,
                            m_sessao->precoVarejo(p->idProduto, p->codigoMarca)};
    if (mostra(m_sessao->adicionaProduto(grade2, e))) {
        mostraGrades();
        atualiza_total();
        QTableWidget* g = grade2 == Grade::Pecas ? dbgrd2 : dbgrd3;
        g->setCurrentCell(int(m_sessao->linhas(grade2).size()) - 1, pQuantidade);
        g->setFocus();
    }
}

void TfrmOS::celulaServico(int linha, int coluna)
{
    if (!m_sessao->editando() || linha < 0 || linha >= m_sessao->servicos().size() || !dbgrd1->item(linha, coluna))
        return;
    const QString texto = dbgrd1->item(linha, coluna)->text();
    os::Resultado r;
    switch (coluna) {
    case sQtd: r = m_sessao->alteraQuantidadeServico(linha, texto); break;
    case sPreco: r = m_sessao->alteraPrecoServico(linha, texto); break;
    case sStatus: r = m_sessao->alteraStatusServico(linha, texto.trimmed().toUpper()); break;
    case sTecnico: {
        os::LinhaServico s = m_sessao->servicos()[linha];
        s.id_tecnico = dbgrd1->item(linha, coluna)->data(Qt::UserRole).toInt();
        r = m_sessao->alteraServico(linha, s);
        break;
    }
    case sDescricao:
    case sLado:
    case sBox: {
        os::LinhaServico s = m_sessao->servicos()[linha];
        (coluna == sDescricao ? s.descricao : coluna == sLado ? s.lado : s.box) = texto;
        r = m_sessao->alteraServico(linha, s);
        break;
    }
    default: break;
    }
    mostra(r);
    mostraGrades();
    atualiza_total();
}

void TfrmOS::celulaProduto(Grade grade2, int linha, int coluna)
{
    QTableWidget* g = grade2 == Grade::Pecas ? dbgrd2 : dbgrd3;
    if (!m_sessao->editando() || linha < 0 || linha >= m_sessao->linhas(grade2).size() || !g->item(linha, coluna))
        return;
    const QString texto = g->item(linha, coluna)->text();
    os::Resultado r;
    if (coluna == pQuantidade)
        r = m_sessao->alteraQuantidade(grade2, linha, texto);
    else if (coluna == pDesconto)
        r = m_sessao->alteraDescontoItem(grade2, linha, texto);
    else if (coluna == pPreco)
        r = m_sessao->alteraPrecoItem(grade2, linha, texto);
    mostra(r);
    mostraGrades();
    atualiza_total();
}

void TfrmOS::btnExclui_itemClick()
{
    if (pgc1->currentWidget() != dbgrd1) {
        m_context.dialogs.alert(QStringLiteral("Erro"), QStringLiteral("Nenhum serviço foi selecionado"));
        return;
    }
    if (mostra(m_sessao->excluiServico(dbgrd1->currentRow()))) {
        mostraGrades();
        atualiza_total();
    }
}

void TfrmOS::btn4Click()
{
    if (mostra(m_sessao->excluiProduto(Grade::Pecas, dbgrd2->currentRow()))) {
        mostraGrades();
        atualiza_total();
    }
}

void TfrmOS::BitBtn3Click()
{
    if (mostra(m_sessao->excluiProduto(Grade::Consumo, dbgrd3->currentRow())))
        mostraGrades();
}

} // namespace kiv::services::ui
