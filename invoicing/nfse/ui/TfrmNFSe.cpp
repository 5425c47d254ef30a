/*
 * Browses, edits and issues the service notes of nf_servico. m_ids holds the loaded ids in grid
 * order and m_pos the position shown; lista reloads both, and mostraAtual reads that row into
 * m_editores, a map from column name to editor that loading, saving and enabling all walk.
 * m_editando marks an open edit and changes together with habilita and habilita_navegacao, while
 * m_nova tells a new note from an existing one. The buttons check the state, call free functions
 * for the database and fiscal work, then reload. FormShow must fill the code lists before a note
 * is shown.
 */
#include "invoicing/nfse/ui/TfrmNFSe.h"

#include "fiscal/nfse-legacy/component/ZUDaNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "invoicing/nfse/ui/DialogosNfse.h"
#include "platform/db/Connection.h"
#include "platform/decimal/Decimal.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "shell/Gravacao.h"
#include "shell/Valores.h"
#include "platform/ui/AlertFunction.h"

#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kiv::invoicing::nfse::ui {

using platform::db::Params;
using platform::db::TextRow;
using platform::ui::DialogButton;
using platform::ui::DialogButtons;
using platform::ui::MessageIcon;

namespace {

// The descriptions themselves are the stored values: the items added from this list carry no data,
// so valor returns their text and define looks for an exact match. A changed wording would leave
// notes saved with the old one without a selection.
const QStringList& naturezas()
{
    static const QStringList n {QStringLiteral("Tributação no município"), QStringLiteral("Tributação fora do município"),
                                QStringLiteral("Isenção"), QStringLiteral("Imune"),
                                QStringLiteral("Exigibilidade suspensa por decisão judicial"),
                                QStringLiteral("Exigibilidade suspensa por procedimento administrativo")};
    return n;
}

// The columns the editors write (the number, key, status and dates are shown only).
const char* const kSomenteLeitura[] = {"id_os", "data_emissao", "numero", "status", "chave"};

// The button belongs to pai but is placed by l, so a button in a nested layout still has a real
// widget as its parent.
QToolButton* botao(QWidget* pai, QLayout* l, const char* nome, const QString& texto)
{
    auto* b = new QToolButton(pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(texto);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    l->addWidget(b);
    return b;
}

// Turns typed text into a number without raising an error: text that leNumero cannot read becomes
// a default Decimal, so a half-typed amount does not interrupt the tax calculation.
Decimal decimal(const QString& texto)
{
    const auto l = shell::leNumero(texto);
    return l.ok() ? *l.valor : Decimal();
}

// Amounts use the fixed two-place mask. Any casas other than 2 selects the mask with up to four
// optional places, which the percentage columns need and which adds no trailing zeros.
QString mostraDecimal(const Decimal& v, int casas = 2)
{
    return v.format(casas == 2 ? u"0.00" : u"0.####");
}

} // namespace

// Only the widgets are built here. The code lists and the notes are read when the window is shown,
// so constructing the form runs no query of its own.
TfrmNFSe::TfrmNFSe(ServicosNfse servicos, QWidget* parent) : QDialog(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmNFSe"));
    setWindowTitle(QStringLiteral("NFSe"));
    monta();
    resize(1000, 700);
}

// Builds the pages and, along the way, fills m_editores and m_valores. The order matters: Cliente
// comes before Geral, and Geral before Tributário, because the read-only mirrors look up an editor
// that must already exist.
void TfrmNFSe::monta()
{
    auto* raiz = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    raiz->addLayout(barra);
    btnFiltro = botao(this, barra, "btnFiltro", QStringLiteral("Filtro"));
    btnNFSe = botao(this, barra, "btnNFSe", QStringLiteral("NFS-e"));
    btnSegundaVia = botao(this, barra, "btnSegundaVia", QStringLiteral("2° Via"));
    btnImprimir = botao(this, barra, "btnImprimir", QStringLiteral("Imprimir"));
    btnCancelarNota = botao(this, barra, "btnCancelarNota", QStringLiteral("Cancelar"));
    btnCopia = botao(this, barra, "btnCopia", QStringLiteral("Copia"));
    btnIncNum = botao(this, barra, "btnIncNum", QStringLiteral("Inc. Num."));
    btnEnviar = botao(this, barra, "btnEnviar", QStringLiteral("Enviar"));
    btnAjudaBarra = botao(this, barra, "btnAjudaBarra", QStringLiteral("Ajuda"));
    barra->addStretch();

    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(QStringLiteral("pgcPrincipal"));
    raiz->addWidget(pgcPrincipal, 1);
    tsNfse = new QWidget;
    tsGrade = new QWidget;
    pgcPrincipal->addTab(tsNfse, QStringLiteral("NFSe"));
    pgcPrincipal->addTab(tsGrade, QStringLiteral("Grade"));
    auto* lNfse = new QVBoxLayout(tsNfse);
    pgcNfse = new QTabWidget(tsNfse);
    lNfse->addWidget(pgcNfse);
    tsGeral = new QWidget;
    tsCliente = new QWidget;
    tsTributario = new QWidget;
    pgcNfse->addTab(tsGeral, QStringLiteral("Geral"));
    pgcNfse->addTab(tsCliente, QStringLiteral("Cliente"));
    pgcNfse->addTab(tsTributario, QStringLiteral("Tributário"));

    // The column name is both the key in m_editores and the field name used for reading and
    // saving. A box made through this helper is therefore loaded, enabled and written with no
    // further code, and a second one for the same column would replace the first in the map.
    const auto linha = [this](QWidget* pai, const char* coluna, const QString& nome) {
        auto* e = new QLineEdit(pai);
        e->setObjectName(QStringLiteral("edt") + QString::fromLatin1(coluna));
        e->setAccessibleName(nome);
        m_editores.insert(QString::fromLatin1(coluna), e);
        return e;
    };
    // Same registration as linha, for a column picked from a list. The items come later: fixed
    // ones right after the call, those from the database in enche.
    const auto escolha = [this](QWidget* pai, const char* coluna, const QString& nome) {
        auto* c = new QComboBox(pai);
        c->setObjectName(QStringLiteral("cbb") + QString::fromLatin1(coluna));
        c->setAccessibleName(nome);
        // A list of long descriptions would widen the page past the screen: the box shows what fits.
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(16);
        m_editores.insert(QString::fromLatin1(coluna), c);
        return c;
    };
    const auto memo = [this](QWidget* pai, const char* coluna) {
        auto* m = new QPlainTextEdit(pai);
        m->setObjectName(QStringLiteral("mmo") + QString::fromLatin1(coluna));
        m_editores.insert(QString::fromLatin1(coluna), m);
        return m;
    };
    // A second, read-only box that follows the column's editor.
    const auto espelho = [this](QWidget* pai, const char* coluna) {
        // The mirror is not put in m_editores, so it is neither loaded nor saved by itself; it
        // changes only through the source's textChanged signal, whether the text was typed or set
        // by define.
        auto* e = new QLineEdit(pai);
        e->setReadOnly(true);
        e->setObjectName(QStringLiteral("edtVer") + QString::fromLatin1(coluna));
        // The source has to be registered already and be a QLineEdit; otherwise the cast gives
        // null and there is nothing to connect to.
        auto* fonte = qobject_cast<QLineEdit*>(m_editores.value(QString::fromLatin1(coluna)));
        connect(fonte, &QLineEdit::textChanged, e, &QLineEdit::setText);
        return e;
    };

    // Cliente (built first: the Geral page mirrors its name and document).
    auto* gc = new QGridLayout(tsCliente);
    const std::pair<const char*, const char*> clientes[] = {
        {"cliente_nome", "Cliente"}, {"cliente_identificacao", "Identificação"}, {"cliente_documento", "Nº Documento"},
        {"cliente_inscricao_municipal", "Insc. Mun."}, {"cliente_inscricao_estadual", "Insc. Est."},
        {"cliente_endereco", "Endereço"}, {"cliente_numero", "Num"}, {"cliente_complemento", "Complemento"},
        {"cliente_bairro", "Bairro"}, {"cliente_cep", "CEP"}, {"cliente_cidade", "Cidade"}, {"cliente_uf", "UF"},
        {"cliente_cod_mun_ibge", "Cod. Mun. IBGE"}};
    // i is the grid row and advances once per field, in the second addWidget, so a label and its
    // box share the row. After the 13 fields it is 13, the empty row that takes the spare height.
    int i = 0;
    for (const auto& [coluna, rotulo] : clientes) {
        gc->addWidget(new QLabel(QString::fromUtf8(rotulo), tsCliente), i, 0);
        gc->addWidget(linha(tsCliente, coluna, QString::fromUtf8(rotulo)), i++, 1);
    }
    gc->setRowStretch(i, 1);

    // Geral
    auto* gg = new QGridLayout(tsGeral);
    int r = 0;
    // Places a label and its widget side by side in row r, which the caller advances. With col 0
    // the pair takes columns 0 and 1, with col 2 it takes columns 2 and 3, so two pairs fit in one
    // row.
    const auto par = [&](const QString& rotulo, QWidget* w, int col = 0) {
        gg->addWidget(new QLabel(rotulo, tsGeral), r, col);
        gg->addWidget(w, r, col + 1);
    };
    par(QStringLiteral("Nº da OS"), linha(tsGeral, "id_os", QStringLiteral("Nº da OS")));
    par(QStringLiteral("Data Emissão"), linha(tsGeral, "data_emissao", QStringLiteral("Data Emissão")), 2);
    ++r;
    par(QStringLiteral("Nº da NFS-e"), linha(tsGeral, "numero", QStringLiteral("Nº da NFS-e")));
    par(QStringLiteral("Status"), linha(tsGeral, "status", QStringLiteral("Status")), 2);
    ++r;
    par(QStringLiteral(" Nº da NFS-e Subst"), linha(tsGeral, "nfse_substituida", QStringLiteral("Nº da NFS-e Subst")));
    // The key shares its cell with the copy button, so the two go in a layout of their own and
    // par, which takes a single widget, is not used.
    auto* chave = new QHBoxLayout;
    chave->addWidget(linha(tsGeral, "chave", QStringLiteral("Chave")));
    btnChave = botao(tsGeral, chave, "btnChave", QStringLiteral("Copiar"));
    gg->addWidget(new QLabel(QStringLiteral("Chave"), tsGeral), r, 2);
    gg->addLayout(chave, r, 3);
    ++r;
    par(QStringLiteral("Cliente"), espelho(tsGeral, "cliente_nome"));
    par(QStringLiteral("CPF/ CNPJ"), espelho(tsGeral, "cliente_documento"), 2);
    ++r;
    auto* incentivador = escolha(tsGeral, "incentivador", QStringLiteral("Incentivador Cultural"));
    // There is no blank item here, so define turns an empty value into the first one, SIM. That is
    // why novaNota sets NAO explicitly after blanking the editors.
    incentivador->addItems({QStringLiteral("SIM"), QStringLiteral("NAO")});
    par(QStringLiteral("Incentivador Cultural"), incentivador);
    par(QStringLiteral("Modalidade de Pgto."), escolha(tsGeral, "id_modalidade_pagamento", QStringLiteral("Modalidade de Pgto.")), 2);
    ++r;
    par(QStringLiteral("Condição de Pgto."), escolha(tsGeral, "id_condicao_pagamento", QStringLiteral("Condição de Pgto.")));
    par(QStringLiteral("Código de Trib. no Município"), escolha(tsGeral, "id_codigo_trib_mun", QStringLiteral("Código de Trib. no Município")), 2);
    ++r;
    par(QStringLiteral("Item da Lista de Serviços"), escolha(tsGeral, "id_item_lista_servico", QStringLiteral("Item da Lista de Serviços")));
    auto* natureza = escolha(tsGeral, "natureza_operacao", QStringLiteral("Natureza da Operação"));
    // The blank first item lets a note without a nature of operation be shown and saved as empty.
    natureza->addItem(QString());
    natureza->addItems(naturezas());
    par(QStringLiteral("Natureza da Operação"), natureza, 2);
    ++r;
    par(QStringLiteral("Cclasstrib"), escolha(tsGeral, "ref_cclasstrib", QStringLiteral("Cclasstrib")));
    par(QStringLiteral("NBS"), escolha(tsGeral, "ref_nbs", QStringLiteral("NBS")), 2);
    ++r;
    par(QStringLiteral("Tributação"), escolha(tsGeral, "id_trib_nfse", QStringLiteral("Tributação")));
    par(QStringLiteral("OBS especial"), escolha(tsGeral, "id_msg_nfse", QStringLiteral("OBS especial")), 2);
    ++r;
    gg->addWidget(new QLabel(QStringLiteral("Descrição"), tsGeral), r, 0);
    gg->addWidget(memo(tsGeral, "descricao"), r, 1, 1, 3);
    ++r;
    gg->addWidget(new QLabel(QStringLiteral("OBS"), tsGeral), r, 0);
    gg->addWidget(memo(tsGeral, "obs"), r, 1, 1, 3);
    ++r;
    auto* grpValores = new QGroupBox(QStringLiteral("Valores"), tsGeral);
    // Two rows of four: seven amounts side by side asked for more than the screen's width.
    auto* gv = new QGridLayout(grpValores);
    // v counts the amounts: v / 4 is the row, and each amount takes two columns, label then box.
    // For ISSQN, the seventh, v is 6, giving row 1, label in column 4 and box in column 5.
    int v = 0;
    const std::pair<const char*, const char*> valores[] = {{"total_servicos", "Tot. Serviço"}, {"pis", "Val PIS"},
                                                          {"cofins", "Val COFINS"},           {"ir", "Val IR"},
                                                          {"inss", "Val INSS"},               {"csll", "Val CSLL"},
                                                          {"issqn", "Val ISSQN"}};
    for (const auto& [coluna, rotulo] : valores) {
        gv->addWidget(new QLabel(QString::fromUtf8(rotulo), grpValores), v / 4, 2 * (v % 4));
        auto* e = linha(grpValores, coluna, QString::fromUtf8(rotulo));
        gv->addWidget(e, v / 4, 2 * (v % 4) + 1);
        // Membership in m_valores decides two things: the two-place format in mostraAtual and the
        // input validator set further down. The deductions join the same list on the Tributário
        // page.
        m_valores << e;
        ++v;
    }
    gg->addWidget(grpValores, r, 0, 1, 4);

    // Tributário
    // Three columns (amounts, rates, deductions): one column of seventeen rows was taller than the screen.
    auto* gt = new QGridLayout(tsTributario);
    int t = 0;
    // These amounts are edited on the Geral page, so here they only appear as mirrors; the rates
    // and deductions next to them are the real editors of their columns.
    const char* const espelhos[] = {"total_servicos", "issqn", "pis", "cofins", "csll", "ir", "inss"};
    for (const char* coluna : espelhos) {
        gt->addWidget(new QLabel(QString::fromLatin1(coluna), tsTributario), t, 0);
        gt->addWidget(espelho(tsTributario, coluna), t++, 1);
    }
    // The amounts and the rates both have seven rows, so the count taken after the first column
    // also marks the end of the tallest one. t then restarts for each column, and the stretch goes
    // in row 7, below them all.
    const int linhas = t;
    t = 0;
    const char* const taxas[] = {"aliquota", "ppis", "pcofins", "pcsll", "pir", "pinss", "ref_cst"};
    for (const char* coluna : taxas) {
        gt->addWidget(new QLabel(QString::fromLatin1(coluna), tsTributario), t, 2);
        gt->addWidget(linha(tsTributario, coluna, QString::fromLatin1(coluna)), t++, 3);
    }
    t = 0;
    const std::pair<const char*, const char*> deducoes[] = {
        {"deducoes", "Val Deduções"}, {"desconto_cond", "Desc. Cond"}, {"desconto_incond", "Desc. Incond"}};
    for (const auto& [coluna, rotulo] : deducoes) {
        gt->addWidget(new QLabel(QString::fromUtf8(rotulo), tsTributario), t, 4);
        auto* e = linha(tsTributario, coluna, QString::fromUtf8(rotulo));
        gt->addWidget(e, t++, 5);
        m_valores << e;
    }
    gt->setRowStretch(linhas, 1);
    // Only digits and the comma in the amounts.
    for (QWidget* w : m_valores)
        qobject_cast<QLineEdit*>(w)->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), w));
    for (const char* c : kSomenteLeitura)
        qobject_cast<QLineEdit*>(m_editores.value(QString::fromLatin1(c)))->setReadOnly(true);

    // Grade
    auto* lg = new QVBoxLayout(tsGrade);
    grdNotas = new QTableWidget(0, 6, tsGrade);
    grdNotas->setObjectName(QStringLiteral("grdNotas"));
    grdNotas->setHorizontalHeaderLabels({QStringLiteral("Nº OS"), QStringLiteral("Nº NFSe"), QStringLiteral("NFSe Substituida"),
                                         QStringLiteral("Status"), QStringLiteral("Total"), QStringLiteral("Cliente")});
    grdNotas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Whole rows are selected because a row stands for one note: its index is the position of the
    // note's id in m_ids.
    grdNotas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdNotas->horizontalHeader()->setStretchLastSection(true);
    grdNotas->verticalHeader()->hide();
    lg->addWidget(grdNotas);

    auto* rodape = new QHBoxLayout;
    raiz->addLayout(rodape);
    btnNovo = botao(this, rodape, "btnNovo", QStringLiteral("Novo"));
    btnSalvar = botao(this, rodape, "btnSalvar", QStringLiteral("Gravar"));
    btnModificar = botao(this, rodape, "btnModificar", QStringLiteral("Modificar"));
    btnExcluir = botao(this, rodape, "btnExcluir", QStringLiteral("Excluir"));
    btnCancela = botao(this, rodape, "btnCancela", QStringLiteral("Cancelar"));
    btnPrimeiro = botao(this, rodape, "btnPrimeiro", QStringLiteral("Primeiro"));
    btnAnterior = botao(this, rodape, "btnAnterior", QStringLiteral("Anterior"));
    btnProximo = botao(this, rodape, "btnProximo", QStringLiteral("Próximo"));
    btnUltimo = botao(this, rodape, "btnUltimo", QStringLiteral("Último"));
    btnAjuda = botao(this, rodape, "btnAjuda", QStringLiteral("Ajuda"));
    btnSair = botao(this, rodape, "btnSair", QStringLiteral("Fechar"));

    // Wraps a click in guarded, since Qt does not support exceptions leaving a slot. Connecting
    // through here keeps a database error raised by a button method from escaping into the event
    // loop.
    const auto liga = [this](QToolButton* b, void (TfrmNFSe::*f)()) {
        connect(b, &QToolButton::clicked, this, [this, f] { platform::ui::guarded(this, [this, f] { (this->*f)(); }); });
    };
    liga(btnFiltro, &TfrmNFSe::btnFiltroClick);
    liga(btnNFSe, &TfrmNFSe::btnNFSeClick);
    liga(btnSegundaVia, &TfrmNFSe::btnSegundaViaClick);
    liga(btnImprimir, &TfrmNFSe::btnImprimirClick);
    liga(btnCancelarNota, &TfrmNFSe::btnCancelarNotaClick);
    liga(btnCopia, &TfrmNFSe::btnCopiaClick);
    liga(btnIncNum, &TfrmNFSe::btnIncNumClick);
    liga(btnChave, &TfrmNFSe::btnChaveClick);
    liga(btnNovo, &TfrmNFSe::btnNovoClick);
    liga(btnSalvar, &TfrmNFSe::btnSalvarClick);
    liga(btnModificar, &TfrmNFSe::btnModificarClick);
    liga(btnExcluir, &TfrmNFSe::btnExcluirClick);
    liga(btnCancela, &TfrmNFSe::btnCancelaClick);
    // The argument of move is a code, not always a distance: 0 goes to the first note, 2 to the
    // last, and -1 and 1 step by one.
    connect(btnPrimeiro, &QToolButton::clicked, this, [this] { platform::ui::guarded(this, [this] { move(0); }); });
    connect(btnAnterior, &QToolButton::clicked, this, [this] { platform::ui::guarded(this, [this] { move(-1); }); });
    connect(btnProximo, &QToolButton::clicked, this, [this] { platform::ui::guarded(this, [this] { move(1); }); });
    connect(btnUltimo, &QToolButton::clicked, this, [this] { platform::ui::guarded(this, [this] { move(2); }); });
    connect(btnSair, &QToolButton::clicked, this, &QDialog::close);
    connect(grdNotas, &QTableWidget::currentCellChanged, this, [this](int linhaAtual, int, int, int) {
        // A grid click is ignored during an edit, because loading another note would overwrite
        // what has been typed. The comparison with m_pos avoids reading the current note again
        // when only the column changed.
        if (!m_editando && linhaAtual >= 0 && linhaAtual < m_ids.size() && linhaAtual != m_pos) {
            m_pos = linhaAtual;
            mostraAtual();
        }
    });
    // The taxes depend on the service total and on the tax profile, so leaving either editor
    // recalculates them. Outside an edit the calculation returns at once.
    platform::ui::onExit(m_editores.value(QStringLiteral("total_servicos")), [this] {
        platform::ui::guarded(this, [this] { calcula_imposto_nfse(); });
    });
    platform::ui::onExit(m_editores.value(QStringLiteral("id_trib_nfse")), [this] {
        platform::ui::guarded(this, [this] { calcula_imposto_nfse(); });
    });
    // Leaving "Val ISSQN" acts as "Gravar".
    platform::ui::onExit(m_editores.value(QStringLiteral("issqn")), [this] {
        // The check comes first because the focus can also leave this box when no edit is open,
        // and the save must not start then.
        if (m_editando)
            platform::ui::guarded(this, [this] { btnSalvarClick(); });
    });
}

// Runs on every show event, so the code lists and the notes are read again each time the window is
// shown and codes registered in the meantime become available.
void TfrmNFSe::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    platform::ui::guarded(this, [this] { FormShow(); });
}

// Fills a box from a query that must return the columns chave and texto. The text is what the user
// sees, while the key is kept as item data, which valor returns for saving and define searches
// when loading.
void TfrmNFSe::enche(QComboBox* c, const QString& sql, bool vazio)
{
    c->clear();
    // The blank item has an empty key, so choosing it saves the column as empty. It also means
    // that a list of count 1 holds no codes, which btnSalvarClick relies on.
    if (vazio)
        c->addItem(QString(), QString());
    // The parameter ativo is bound for every query. Those that do not filter by it still mention
    // it, in the always true condition :ativo = :ativo, so the same call serves both kinds.
    for (const TextRow& l : platform::db::textRows(*m_s.conn, sql, {{QStringLiteral("ativo"), QStringLiteral("SIM")}}))
        c->addItem(l.value(QStringLiteral("texto")).trimmed(), l.value(QStringLiteral("chave")).trimmed());
}

// Fills the code lists before calling lista, because define can select a note's code only if the
// item is already in its box. It then returns to the first page with no edit open.
void TfrmNFSe::FormShow()
{
    const auto cb = [this](const char* coluna) { return qobject_cast<QComboBox*>(m_editores.value(QString::fromLatin1(coluna))); };
    enche(cb("id_codigo_trib_mun"), QStringLiteral("select id_codigo_trib_mun as chave, descricao as texto from codigo_trib_mun"
                                                   " where :ativo = :ativo order by codigo"));
    enche(cb("id_item_lista_servico"), QStringLiteral("select id_lista_item_servico as chave, descricao as texto"
                                                      " from item_lista_servico where :ativo = :ativo order by codigo"));
    enche(cb("id_msg_nfse"), QStringLiteral("select id_msg_nfse as chave, nome as texto from msg_nfse where :ativo = :ativo"));
    enche(cb("id_condicao_pagamento"), QStringLiteral("select codigo as chave, descricao as texto from condicaopag"
                                                      " where ativo= :ativo order by descricao"));
    enche(cb("id_modalidade_pagamento"), QStringLiteral("select codigo as chave, descricao as texto from modalidadepag"
                                                        " where ativo= :ativo order by descricao"));
    enche(cb("ref_cclasstrib"), QStringLiteral("select cclasstrib as chave, cclasstrib || ' - ' || coalesce(descricao, '') as texto"
                                               " from cclasstribs where :ativo = :ativo order by cclasstrib"));
    enche(cb("ref_nbs"), QStringLiteral("select codigo as chave, codigo || ' - ' || coalesce(descricao, '') as texto from nbs"
                                        " where :ativo = :ativo order by codigo"));
    enche(cb("id_trib_nfse"), QStringLiteral("select id_trib_nfse as chave, nome as texto from trib_nfse where :ativo = :ativo"
                                             " order by nome"));
    // idAtual is still the note shown before, so showing the window again comes back to it when it
    // still exists. On the first show it is 0 and lista falls back to the first note.
    lista(idAtual());
    pgcPrincipal->setCurrentWidget(tsNfse);
    pgcNfse->setCurrentWidget(tsGeral);
    m_editando = false;
    habilita(false);
    habilita_navegacao(true);
}

// Reloads all notes and shows idMostrar. An id that is not in the list falls back to the first
// note; with an empty table m_pos stays at -1 and the editors are blanked.
void TfrmNFSe::lista(int idMostrar)
{
    const auto linhas = platform::db::textRows(
        *m_s.conn, QStringLiteral("select id_nf_servico, id_os, numero, nfse_substituida, status, total_servicos, cliente_nome"
                                  " from nf_servico n order by id_nf_servico"));
    m_ids.clear();
    // Resizing and filling the table can move its current cell. Without the block, the
    // currentCellChanged handler could change m_pos and load a note while the list is only half
    // built.
    const QSignalBlocker bloqueio(grdNotas);
    grdNotas->setRowCount(int(linhas.size()));
    int i = 0;
    for (const TextRow& l : linhas) {
        // The id is appended in the same pass that fills row i, which keeps m_ids and the grid
        // rows parallel. Sorting or filtering only one of them would make a click open the wrong
        // note.
        m_ids << l.value(QStringLiteral("id_nf_servico")).toInt();
        const char* const colunas[] = {"id_os", "numero", "nfse_substituida", "status", "total_servicos", "cliente_nome"};
        int c = 0;
        for (const char* coluna : colunas) {
            QString texto = l.value(QString::fromLatin1(coluna));
            // Index 4 is total_servicos, the only amount in the grid, shown with thousands
            // separators. An empty value is kept out of the parser and stays empty. Reordering the
            // columns means changing this index too.
            if (c == 4 && !texto.isEmpty())
                texto = Decimal::parse(texto).format(u"###,##0.00");
            grdNotas->setItem(i, c++, new QTableWidgetItem(texto));
        }
        ++i;
    }
    m_pos = m_ids.indexOf(idMostrar);
    if (m_pos < 0 && !m_ids.isEmpty())
        m_pos = 0;
    mostraAtual();
}

// Reads the current note afresh from the database, not from the grid, and spreads it over the
// editors. When m_pos is out of range or the row has gone, r stays empty, so the editors, the
// version and the status are all cleared.
void TfrmNFSe::mostraAtual()
{
    TextRow r;
    if (m_pos >= 0 && m_pos < m_ids.size()) {
        // n.* brings each column of the table under its own name, which is what lets the loop
        // below look values up by the editors' keys. versaoRegistro adds the record's version to
        // the same read.
        const auto l = platform::db::textRows(*m_s.conn,
                                              QStringLiteral("select n.*, ") + shell::versaoRegistro(QStringLiteral("n"))
                                                  + QStringLiteral(" from nf_servico n where id_nf_servico = :id"),
                                              {{QStringLiteral("id"), m_ids.at(m_pos)}});
        if (!l.isEmpty())
            r = l.first();
        // The selection follows m_pos here, so the grid's signal, which serves the user's own
        // moves, is held back.
        const QSignalBlocker b(grdNotas);
        grdNotas->selectRow(m_pos);
    }
    // The version belongs to the values now on screen. It is handed back when saving or deleting,
    // and RegistroAlterado is the answer when the record has changed since this read.
    m_versao = r.value(shell::kColunaVersao);
    // Kept apart from the status box because the buttons decide by the stored status: it is what
    // allows changing, deleting, printing, copying or cancelling.
    m_status = r.value(QStringLiteral("status"));
    for (auto it = m_editores.cbegin(); it != m_editores.cend(); ++it) {
        QString v = r.value(it.key());
        // The first 19 characters drop fractions of a second: 2024-03-05T10:20:30.123 becomes
        // 2024-03-05T10:20:30 and is shown as 05/03/2024. The box is read-only and is not saved,
        // so losing the time does no harm to the record.
        if (it.key() == QLatin1String("data_emissao") && !v.isEmpty())
            v = QDateTime::fromString(v.left(19), Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"));
        else if (!v.isEmpty() && m_valores.contains(it.value()))
            v = mostraDecimal(Decimal::parse(v));
        else if (!v.isEmpty() && qobject_cast<QLineEdit*>(it.value()) && it.key().startsWith(u'p') && it.key() != QLatin1String("pis"))
            v = mostraDecimal(Decimal::parse(v), 4);
        else if (it.key() == QLatin1String("aliquota") && !v.isEmpty())
            v = mostraDecimal(Decimal::parse(v));
        define(it.key(), v);
    }
}

// Reads an editor whatever its kind. A list gives the key of the selected item, or its text when
// the item has no data, as in incentivador and natureza_operacao. An unknown column gives an empty
// string.
QString TfrmNFSe::valor(const QString& coluna) const
{
    QWidget* w = m_editores.value(coluna);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        return m->toPlainText();
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        const QVariant d = c->currentData();
        return d.isValid() ? d.toString() : c->currentText();
    }
    return {};
}

// The counterpart of valor: it puts a stored value back in the editor of its column. A column with
// no editor is ignored, so callers may pass fields that this screen does not show.
void TfrmNFSe::define(const QString& coluna, const QString& v)
{
    QWidget* w = m_editores.value(coluna);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(v);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        m->setPlainText(v);
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // The key is tried first, then the visible text for items without data: NAO matches no key
        // in incentivador but is found as text at index 1. With no match at all, an empty value
        // selects the first item and any other value selects nothing, so an unknown code is not
        // shown as a different one.
        int i = c->findData(v);
        if (i < 0 || c->itemData(i).isNull())
            i = c->findText(v);
        c->setCurrentIndex(i < 0 ? (v.isEmpty() ? 0 : -1) : i);
    }
}

// Returns 0 when no note is current, and the button methods take 0 as nothing to act on.
int TfrmNFSe::idAtual() const
{
    return m_pos >= 0 && m_pos < m_ids.size() ? m_ids.at(m_pos) : 0;
}

// Looks only in the ids already loaded by lista. When the id is not there it returns false and
// leaves the current note as it was.
bool TfrmNFSe::localiza(int id)
{
    const int p = m_ids.indexOf(id);
    if (p < 0)
        return false;
    m_pos = p;
    mostraAtual();
    return true;
}

// Opens or closes the editors for typing. Columns in kSomenteLeitura stay disabled even during an
// edit, and they are the same ones that btnSalvarClick leaves out.
void TfrmNFSe::habilita(bool on)
{
    for (auto it = m_editores.cbegin(); it != m_editores.cend(); ++it) {
        bool somenteLeitura = false;
        for (const char* c : kSomenteLeitura)
            somenteLeitura = somenteLeitura || it.key() == QLatin1String(c);
        it.value()->setEnabled(on && !somenteLeitura);
    }
}

// on means browsing and off means an edit is open, so saving and cancelling get the opposite state
// of the navigation buttons. Closing by the button and issuing the note are also held back until
// the edit ends.
void TfrmNFSe::habilita_navegacao(bool on)
{
    for (QToolButton* b : {btnPrimeiro, btnAnterior, btnProximo, btnUltimo, btnSair, btnNFSe})
        b->setEnabled(on);
    // A missing rights callback counts as no permission, so the three buttons stay disabled unless
    // the program grants the right.
    const auto direito = [this](const char* coluna) { return m_s.direito && m_s.direito(QString::fromLatin1(coluna)); };
    btnNovo->setEnabled(on && direito("inclui"));
    btnModificar->setEnabled(on && direito("altera"));
    btnExcluir->setEnabled(on && direito("exclui"));
    btnSalvar->setEnabled(!on);
    btnCancela->setEnabled(!on);
}

void TfrmNFSe::alerta(const QString& texto)
{
    m_s.dialogs->alert(QStringLiteral("Alerta"), texto);
}

// True only for the affirmative button, OK or Yes depending on okCancelar; any other answer counts
// as a refusal.
bool TfrmNFSe::pergunta(const QString& titulo, const QString& texto, bool okCancelar)
{
    const DialogButton sim = okCancelar ? DialogButton::Ok : DialogButton::Yes;
    const DialogButton nao = okCancelar ? DialogButton::Cancel : DialogButton::No;
    return m_s.dialogs->ask(titulo, texto, MessageIcon::Question, DialogButtons(sim) | nao, okCancelar ? sim : nao) == sim;
}

// Recalculates rates and taxes from the chosen profile and the service total, replacing whatever
// those boxes held, typed values included. Without a profile, or when its record is not found, the
// boxes are left untouched so that amounts can be entered by hand.
void TfrmNFSe::calcula_imposto_nfse()
{
    if (!m_editando)
        return;
    const int perfil = valor(QStringLiteral("id_trib_nfse")).toInt();
    const auto p = perfil > 0 ? lePerfil(*m_s.conn, perfil) : std::nullopt;
    if (!p)
        return;
    // The namespace is needed because this method has the same name and would hide the free
    // function that does the calculation.
    const ImpostosNota n = nfse::calcula_imposto_nfse(*p, decimal(valor(QStringLiteral("total_servicos"))));
    const std::pair<const char*, Decimal> valores[] = {
        {"pcsll", n.pcsll}, {"csll", n.csll}, {"pcofins", n.pcofins}, {"cofins", n.cofins}, {"ppis", n.ppis},
        {"pis", n.pis},     {"pir", n.pir},   {"ir", n.ir},           {"aliquota", n.aliquota},
        {"issqn", n.issqn}, {"pinss", n.pinss}, {"inss", n.inss}};
    // Follows the same format rule as mostraAtual: up to four places for columns starting with p,
    // except pis, which is an amount, and two for the rest, aliquota included. A change to one
    // should be made in both.
    for (const auto& [coluna, v] : valores)
        define(QString::fromLatin1(coluna), mostraDecimal(v, QByteArray(coluna).startsWith('p') && qstrcmp(coluna, "pis") != 0 ? 4 : 2));
}

// Starts an edit that has no record yet. The editors are blanked first, then the defaults are set,
// then campos is applied, so a value that came from the dialog wins over a default. m_pos does not
// move, which lets btnCancelaClick return to the note shown before.
void TfrmNFSe::novaNota(const CamposNota& campos)
{
    m_editando = true;
    m_nova = true;
    for (auto it = m_editores.cbegin(); it != m_editores.cend(); ++it)
        define(it.key(), QString());
    // This fills only the box on screen: status is one of the read-only columns that
    // btnSalvarClick does not send.
    define(QStringLiteral("status"), QString::fromLatin1(kNaoTransmitida));
    define(QStringLiteral("incentivador"), QStringLiteral("NAO"));
    for (auto it = campos.cbegin(); it != campos.cend(); ++it)
        define(it.key(), it.value());
    habilita(true);
    habilita_navegacao(false);
    pgcPrincipal->setCurrentWidget(tsNfse);
    pgcNfse->setCurrentWidget(tsCliente);
    m_editores.value(QStringLiteral("cliente_nome"))->setFocus();
}

void TfrmNFSe::btnNovoClick()
{
    // The dialog gathers the fields and this form opens the edit only on acceptance, so closing
    // the dialog leaves the current note as it was.
    TfrmNfse_Novo dlg(*this, this);
    if (dlg.exec() == QDialog::Accepted)
        novaNota(dlg.campos());
}

// Opens the current note for editing if its status allows it. The message tells a note still in
// transmission from the other locked ones, as the user may only have to wait for the first.
void TfrmNFSe::btnModificarClick()
{
    if (idAtual() == 0)
        return;
    if (!notaEditavel(m_status)) {
        alerta(m_status == QLatin1String(kEmTransmissao) ? QStringLiteral("Nota em transmissão não pode ser modificada")
                                                          : QStringLiteral("Nota autorizada não pode ser modificada"));
        return;
    }
    m_editando = true;
    m_nova = false;
    habilita(true);
    habilita_navegacao(false);
    pgcPrincipal->setCurrentWidget(tsNfse);
    pgcNfse->setCurrentWidget(tsCliente);
    m_editores.value(QStringLiteral("cliente_nome"))->setFocus();
}

// Checks the two required codes, asks for confirmation, then collects the editors into an
// EdicaoNota and stores it. It returns at once when no edit is open, since it is also reached from
// the exit of the ISSQN box.
void TfrmNFSe::btnSalvarClick()
{
    if (!m_editando)
        return;
    // The message names the field, and the focus goes to it on its page.
    for (const auto& [coluna, nome] : {std::pair {"ref_nbs", "NBS"}, std::pair {"ref_cclasstrib", "Cclasstrib"}}) {
        if (!valor(QString::fromLatin1(coluna)).trimmed().isEmpty())
            continue;
        QWidget* editor = m_editores.value(QString::fromLatin1(coluna));
        // A new database has no codes to pick: the message says where they are registered.
        const auto* lista = qobject_cast<QComboBox*>(editor);
        // One item is just the blank one added by enche, so the list has no codes at all and the
        // message adds where to register them.
        const bool vazia = lista && lista->count() <= 1;
        alerta(QStringLiteral("Campo %1 obrigatório").arg(QString::fromLatin1(nome))
               + (vazia ? QStringLiteral(" (os códigos ficam em Arquivos > Tabelas > Tributário > %1)").arg(QString::fromLatin1(nome))
                        : QString()));
        if (QWidget* w = editor) {
            // A page's parent is the stack inside the QTabWidget and the grandparent is the tab
            // widget itself, hence the two steps up. The walk goes on to the top because the tabs
            // are nested: for ref_nbs it selects Geral in pgcNfse and then NFSe in pgcPrincipal,
            // and only then can the focus be seen.
            for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
                if (auto* abas = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr);
                    abas && abas->indexOf(p) >= 0)
                    abas->setCurrentWidget(p);
            w->setFocus();
        }
        return;
    }
    if (!pergunta(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente salvar?"), true))
        return;
    EdicaoNota e;
    // Id 0 stands for a note still to be created; an existing one goes with its own id.
    e.id = m_nova ? 0 : idAtual();
    e.versao = m_versao;
    for (auto it = m_editores.cbegin(); it != m_editores.cend(); ++it) {
        bool somenteLeitura = false;
        for (const char* c : kSomenteLeitura)
            somenteLeitura = somenteLeitura || it.key() == QLatin1String(c);
        // Read-only columns are not sent, with one exception: a new note sends id_os, which cannot
        // be typed here and holds what novaNota put in it. Later edits leave the service order
        // out.
        if (!somenteLeitura || (m_nova && it.key() == QLatin1String("id_os")))
            e.campos.insert(it.key(), valor(it.key()));
    }
    try {
        const int id = gravaNotaServico(*m_s.conn, e);
        // The edit is closed before the list is reloaded, and only after the write has returned.
        // If gravaNotaServico throws, this point is not reached and the state is settled in the
        // catch blocks.
        m_editando = false;
        m_nova = false;
        habilita(false);
        habilita_navegacao(true);
        lista(id);
    } catch (const shell::RegistroAlterado&) {
        // The record changed after it was read, so the typed values rest on old data. The edit is
        // closed and the note read again, and the user starts over from the current values.
        alerta(shell::kRegistroAlterado);
        m_editando = false;
        habilita(false);
        habilita_navegacao(true);
        lista(idAtual());
    } catch (const std::exception& ex) {
        // For other errors the edit stays open with everything typed still in the boxes, so the
        // user can correct the field and save again.
        alerta(shell::mensagemErro(ex));
    }
}

// Leaves the edit without writing. mostraAtual reads the record again, which discards the typed
// values; after a new note it brings back the one that was current before.
void TfrmNFSe::btnCancelaClick()
{
    if (!pergunta(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente cancelar?"), true))
        return;
    m_editando = false;
    m_nova = false;
    habilita(false);
    habilita_navegacao(true);
    mostraAtual();
}

// Deletes the current note when its status still allows changes. The version read with the note
// goes along, so a record changed since then raises RegistroAlterado and the user is told.
void TfrmNFSe::btnExcluirClick()
{
    if (idAtual() == 0)
        return;
    if (!notaEditavel(m_status)) {
        alerta(QStringLiteral("Essa nota não pode ser excluida"));
        return;
    }
    if (!pergunta(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente excluir?"), true))
        return;
    try {
        excluiNotaServico(*m_s.conn, idAtual(), m_versao);
    } catch (const shell::RegistroAlterado&) {
        alerta(shell::kRegistroAlterado);
    } catch (const shell::GravacaoRecusada& r) {
        alerta(r.mensagem());
    }
    // m_ids still holds the list from before the reload, so the neighbour can be picked from it:
    // the next note, else the previous one, else 0. With ids 4, 7 and 9, position 1 leads to 9 and
    // position 2 to 7.
    lista(m_pos + 1 < m_ids.size() ? m_ids.at(m_pos + 1) : (m_pos > 0 ? m_ids.at(m_pos - 1) : 0));
}

// Steps are clamped to the ends of the list: with five notes, move(1) at position 4 gives 5, which
// is cut back to 4. The empty list has to return first, because its upper bound would be -1, below
// the lower one, and std::clamp does not allow that.
void TfrmNFSe::move(int para)
{
    if (m_ids.isEmpty())
        return;
    m_pos = para == 0 ? 0 : para == 2 ? int(m_ids.size()) - 1 : std::clamp(m_pos + para, 0, int(m_ids.size()) - 1);
    mostraAtual();
}

// Asked for at each use and not kept, so a changed setting takes effect on the next action.
// Without a provider the defaults of ConfiguracaoNfse apply.
ConfiguracaoNfse TfrmNFSe::configuracao() const
{
    return m_s.configuracao ? m_s.configuracao() : ConfiguracaoNfse {};
}

// Needs both the older component and a configured provider. The component is tested first, so the
// database is not consulted when the program supplies none.
bool serveNotaMunicipal(const ServicosNfse& s)
{
    return s.componenteLegado && !provedorNfse(*s.conn).isEmpty();
}

// Collects the callbacks through which the fiscal functions talk to the user, so those functions
// need no window of their own. The lambdas keep this, so the returned object must not outlive the
// form. Callbacks that the program did not supply are passed on empty.
InteracaoNfse TfrmNFSe::interacao()
{
    InteracaoNfse ui;
    ui.alerta = platform::ui::alertFunction(m_s.dialogs);
    ui.mensagem = [this](const QString& m) { m_s.dialogs->showMessage(m); };
    ui.confirma = [this](const QString& p) {
        return m_s.dialogs->ask(QStringLiteral("Alerta"), p, MessageIcon::Warning, DialogButtons(DialogButton::Yes) | DialogButton::No)
               == DialogButton::Yes;
    };
    ui.statusSandbox = m_s.statusSandbox;
    ui.abreArquivo = m_s.abreArquivo;
    ui.imprime = m_s.imprime;
    ui.imprimePdf = m_s.imprimePdf;
    ui.escolheBanco = m_s.escolheBanco;
    ui.geraBoleto = m_s.geraBoleto;
    ui.aguarda = m_s.aguarda;
    ui.registraLog = m_s.registraLog;
    return ui;
}

// Generates the current note and then offers to send it. An authorised note stops here, since it
// must not be issued twice.
void TfrmNFSe::btnNFSeClick()
{
    const int id = idAtual();
    if (id == 0)
        return;
    if (m_status == QLatin1String(kAutorizada)) {
        alerta(QStringLiteral("Nota já autorizada."));
        return;
    }
    // Runs before the validation, so that valida_nfse checks the note with its customer data
    // already updated.
    atualizaClienteDaNota(*m_s.conn, id);
    int n = 0;
    // The steps form one chain: a validation failure or a provider refusal is shown and n stays 0,
    // and only when both are empty is the note generated.
    if (const QString falha = valida_nfse(*m_s.conn, id); !falha.isEmpty())
        alerta(falha);
    else if (const QString recusa = recusaProvedorMunicipal(*m_s.conn); !recusa.isEmpty())
        alerta(recusa);
    else
        n = gera_nfse(*m_s.conn, m_s.componente(), id, configuracao(), interacao());
    // A number above zero is the RPS number that the transmission dialog takes from lblLote, so
    // the label must be set before the dialog runs.
    if (n > 0) {
        TfrmTransmite_Nfse dlg(*this, this);
        dlg.lblLote->setText(QString::number(n));
        dlg.exec();
    }
    // Reloads in every outcome, as the customer update, the generation and the dialog may all have
    // changed the record.
    lista(id);
}

// Prints an authorised note again. A refusal for a municipal provider is not the end here: it
// selects the route through the stored file or the older component.
void TfrmNFSe::btnImprimirClick()
{
    if (idAtual() == 0)
        return;
    if (m_status != QLatin1String(kAutorizada)) {
        alerta(QStringLiteral("Somente Nota autorizada pode ser reimpressa"));
        return;
    }
    if (const QString recusa = recusaProvedorMunicipal(*m_s.conn); !recusa.isEmpty()) {
        // A municipal provider's note: its kept DANFSe, else its stored file through the older generation.
        const QString pdf = configuracao().caminhoDfe + QStringLiteral("nfse/") + valor(QStringLiteral("numero")) + QStringLiteral("-nfse.pdf");
        if (QFile::exists(pdf) && m_s.abreArquivo)
            m_s.abreArquivo(pdf);
        else if (serveNotaMunicipal(m_s))
            reimprimeNfseMunicipal(*m_s.conn, m_s.componenteLegado(), idAtual(), configuracao(), interacao());
        else
            alerta(recusa);
        return;
    }
    reimprimeNfse(*m_s.conn, m_s.componente(), idAtual(), configuracao(), interacao());
}

// Fetches a second copy by the note's access key. Municipal providers are refused first, before
// the user is asked for a key that could not be used.
void TfrmNFSe::btnSegundaViaClick()
{
    const int id = idAtual();
    if (id == 0)
        return;
    if (const QString recusa = recusaProvedorMunicipal(*m_s.conn); !recusa.isEmpty()) {
        alerta(recusa);
        return;
    }
    QString chave = valor(QStringLiteral("chave"));
    // The key is asked for only when the note has none stored. Cancelling the question ends the
    // action, and so does a key made only of spaces.
    if (chave.isEmpty() && !m_s.dialogs->inputQuery(QStringLiteral("Chave XML"), QStringLiteral("Chave XML"), chave))
        return;
    if (chave.trimmed().isEmpty())
        return;
    segundaViaNfse(*m_s.conn, m_s.componente(), id, chave, configuracao(), interacao());
    lista(id);
}

// The checks run from the cheapest to the most specific: status, provider, stored XML, town
// set-up. The dialog for the justification opens only when all of them pass.
void TfrmNFSe::btnCancelarNotaClick()
{
    const int id = idAtual();
    if (id == 0)
        return;
    if (m_status != QLatin1String(kAutorizada)) {
        alerta(QStringLiteral("Somente Nota autorizada pode ser cancelada"));
        return;
    }
    // A municipal provider's note is cancelled through the older generation, when the program serves one.
    if (const QString recusa = recusaProvedorMunicipal(*m_s.conn); !recusa.isEmpty() && !serveNotaMunicipal(m_s)) {
        alerta(recusa);
        return;
    }
    // The file is found by the note's number, as in nfse/152-nfse.xml, under the same folder used
    // for the PDF when printing.
    if (!QFile::exists(configuracao().caminhoDfe + QStringLiteral("nfse/") + valor(QStringLiteral("numero")) + QStringLiteral("-nfse.xml"))) {
        alerta(QStringLiteral("XML não localizado na pasta das notas"));
        return;
    }
    // What the town's set-up lacks is said here, before the justification is asked for.
    if (!recusaProvedorMunicipal(*m_s.conn).isEmpty()) {
        if (const QString falta = m_s.componenteLegado().Configuracoes().Geral().ConfiguracaoFaltante(); !falta.isEmpty()) {
            alerta(QStringLiteral("A nota não pode ser cancelada daqui: ") + falta);
            return;
        }
    }
    TfrmNfse_Cancelamento dlg(*this, this);
    dlg.exec();
    lista(id);
}

// Makes a new note out of a cancelled one; other statuses are turned away. The list is then
// reloaded on the id that copiaNotaServico returns, so the copy becomes the current note.
void TfrmNFSe::btnCopiaClick()
{
    const int id = idAtual();
    if (id == 0)
        return;
    if (m_status != QLatin1String(kCancelada)) {
        alerta(QStringLiteral("Somente notas canceladas podem ser copiadas"));
        return;
    }
    if (m_s.dialogs->ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente copiar essa nota?"), MessageIcon::Question,
                         DialogButtons(DialogButton::Yes) | DialogButton::No, DialogButton::No)
        != DialogButton::Yes)
        return;
    const int perfil = valor(QStringLiteral("id_trib_nfse")).toInt();
    // A note without a tax profile, or whose profile no longer exists, is copied with an empty
    // PerfilTributacao and not refused.
    const PerfilTributacao p = perfil > 0 ? lePerfil(*m_s.conn, perfil).value_or(PerfilTributacao {}) : PerfilTributacao {};
    try {
        lista(copiaNotaServico(*m_s.conn, id, p));
    } catch (const shell::GravacaoRecusada& r) {
        alerta(r.mensagem());
    }
}

// Advances the RPS numbering only after confirmation. The returned value is not needed, and the
// reload keeps the same note on screen.
void TfrmNFSe::btnIncNumClick()
{
    if (!pergunta(QStringLiteral("alerta"), QStringLiteral("Deseja realmente incrementar a numeracao?"), true))
        return;
    (void)incrementaNumeracaoRps(*m_s.conn);
    lista(idAtual());
}

// The dialog runs its own queries, so the chosen id may be missing from the list loaded here;
// localiza then returns false and the current note stays.
void TfrmNFSe::btnFiltroClick()
{
    TfrmNfse_Consulta dlg(*m_s.conn, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    if (!localiza(dlg.idEscolhido()))
        alerta(QStringLiteral("Não localizado"));
}

// The clipboard and the notice are callbacks supplied by the program, each used only if it was
// set. The key is taken from the box, so it is the one on screen.
void TfrmNFSe::btnChaveClick()
{
    if (m_s.copia)
        m_s.copia(valor(QStringLiteral("chave")));
    if (m_s.toast)
        m_s.toast(QStringLiteral("Chave copiada"));
}

} // namespace kiv::invoicing::nfse::ui
