/*
 * Drives the cost-analysis screen: a search loads an invoice's items into m_linhas, the grid shows
 * them, and a figure typed into an editable cell goes back into its row through the AnaliseCustos
 * functions before that row is drawn again. m_linhas holds the real values and the grid is a
 * formatted copy, with grid row i standing for m_linhas[i]. m_edicao opens the grid and its
 * buttons once an invoice not yet analysed is loaded, and m_mostrando keeps the screen's own
 * drawing from being taken for typing. Saving hands the rows to gravaAnalise and, when that
 * succeeds, empties and locks the screen.
 */
#include "purchasing/custos/ui/TfrmAnalisa_Custas.h"

#include "platform/db/Connection.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/TypedWindow.h"
#include "platform/ui/UnhandledError.h"
#include "purchasing/custos/AnaliseCustos.h"
#include "purchasing/custos/ui/CamposCustos.h"
#include "purchasing/custos/ItemManualNf.h"
#include "purchasing/custos/ui/TfrmAnalise_Custos_Imprime.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace kiv::purchasing::custos::ui {

using platform::ui::guarded;

namespace {

// How mostraLinha turns a column's value into text. Quantidade and Valor use the masks read in
// onShow, Inteiro, Custo and Dois use fixed ones, and Vazio leaves the cell blank.
enum class Formato { Texto, Quantidade, Inteiro, Valor, Custo, Dois, Vazio };

// The flag editavel only decides whether the cell accepts typing; what an edit changes comes from
// the function editavel() below. Both must name the same columns, or typed text would stay in a
// cell without reaching m_linhas.
struct DefColuna {
    const char* titulo;
    Formato formato;
    bool editavel;
};

// Indexed by TfrmAnalisa_Custas::Coluna, so the order must follow that enum: entry 9 is
// cMarkup_Varejo and entry 32 is cFrete_Ipi. Entries 9 to 14 are the retail block, 15 to 20
// wholesale and 21 to 26 the site; cbbPreco_VisivelChange hides them by those ranges.
constexpr DefColuna kDefColunas[] = {
    {"Código", Formato::Texto, false},
    {"Descrição", Formato::Texto, false},
    {"Marca", Formato::Texto, false},
    {"Qtde", Formato::Quantidade, false},
    {"Estoque", Formato::Inteiro, false},
    {"Pr Unitário", Formato::Valor, false},
    {"Custo Médio", Formato::Custo, false},
    {"Custo Atual", Formato::Custo, false},
    {"Custo Novo", Formato::Custo, false},
    {"Markup Varejo", Formato::Dois, true},
    {"Pr Varejo Atual", Formato::Valor, false},
    {"Pr Varejo Novo", Formato::Valor, true},
    {"Desc Varejo", Formato::Dois, true},
    {"Pr Liquido Varejo", Formato::Dois, true},
    {"Markup Var Liq", Formato::Dois, false},
    {"Pr Atacado Atual", Formato::Valor, false},
    {"Markup Atacado", Formato::Dois, true},
    {"Pr Atacado Novo", Formato::Valor, true},
    {"Desconto", Formato::Dois, true},
    {"Pr Liquido Atacado", Formato::Dois, true},
    {"Markup Atac Liq", Formato::Dois, false},
    {"Pr Site Atual", Formato::Dois, false},
    {"Markup Site", Formato::Dois, true},
    {"Pr Site Novo", Formato::Dois, true},
    {"Desconto Site", Formato::Dois, true},
    {"Pr Liquido Site", Formato::Dois, true},
    {"Markup Site Liq", Formato::Dois, false},
    {"Frete", Formato::Dois, false},
    {"Seguro", Formato::Dois, false},
    {"Desp. Acessórias", Formato::Dois, false},
    {"Subst Tributária", Formato::Dois, false},
    {"IPI", Formato::Dois, false},
    {"Frete IPI", Formato::Vazio, false},
};
// Catches a column added to the enum or to the table alone. Two swapped entries still compile and
// would put a value under the wrong heading.
static_assert(std::size(kDefColunas) == TfrmAnalisa_Custas::kColunas);

// Backgrounds for a new value against the current one: red when it is higher, blue when equal,
// green when lower.
const QColor kMaior(0xFF, 0x1C, 0x1C);
const QColor kIgual(0x49, 0x87, 0xB6);
const QColor kMenor(0x5C, 0x9E, 0x3D);

// Compares the stored decimals, not the masked text, so two figures that look alike in the grid
// can still differ in colour. Against a current 10.00, a new 10.50 gives kMaior, 10.00 gives
// kIgual and 9.80 gives kMenor.
QColor compara(const Decimal& novo, const Decimal& atual)
{
    return novo > atual ? kMaior : novo == atual ? kIgual : kMenor;
}

// The list and the part of it a grid column edits.
struct Editavel {
    Lista lista;
    int parte;   // 0 markup, 1 suggested, 2 discount, 3 price after discount
};

// Translates a grid column into the list and part that editaCelula changes; for example column 18,
// cDesconto_Atacado, gives {Atacado, 2}. Current prices, net markups, costs and the other display
// columns give nullopt.
std::optional<Editavel> editavel(int coluna)
{
    using C = TfrmAnalisa_Custas;
    switch (coluna) {
    case C::cMarkup_Varejo: return Editavel {Lista::Varejo, 0};
    case C::cPreco_Sugerido_Varejo: return Editavel {Lista::Varejo, 1};
    case C::cDesconto_Varejo: return Editavel {Lista::Varejo, 2};
    case C::cPreco_Liquido_Varejo: return Editavel {Lista::Varejo, 3};
    case C::cMarkup_Atacado: return Editavel {Lista::Atacado, 0};
    case C::cPreco_Sugerido_Atacado: return Editavel {Lista::Atacado, 1};
    case C::cDesconto_Atacado: return Editavel {Lista::Atacado, 2};
    case C::cPreco_Liquido_Atacado: return Editavel {Lista::Atacado, 3};
    case C::cMarkup_Site: return Editavel {Lista::Site, 0};
    case C::cPreco_Sugerido_Site: return Editavel {Lista::Site, 1};
    case C::cDesconto_Site: return Editavel {Lista::Site, 2};
    case C::cPreco_Liquido_Site: return Editavel {Lista::Site, 3};
    default: return std::nullopt;
    }
}

} // namespace

// Builds the widgets and their connections and leaves the window locked. The masks, the supplier
// list and the choice of visible columns wait for onShow.
TfrmAnalisa_Custas::TfrmAnalisa_Custas(ServicosCustos servicos, QWidget* parent)
    : BaseWindow(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmAnalisa_Custas"));
    setWindowTitle(QStringLiteral("Análise de custos"));
    setKeyPreview(true);
    auto* layout = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    edtNumero_Nf = new QLineEdit(this);
    edtNumero_Nf->setObjectName(QStringLiteral("edtNumero_Nf"));
    soNumeros(edtNumero_Nf, false, 9);
    cbbFornecedor = new QComboBox(this);
    cbbFornecedor->setObjectName(QStringLiteral("cbbFornecedor"));
    cbbFornecedor->setMinimumWidth(260);
    btnFornecedor = new QPushButton(QStringLiteral("..."), this);
    btnFornecedor->setObjectName(QStringLiteral("btnFornecedor"));
    edtData_Movimento = campoData(this, "edtData_Movimento");
    cbbPreco_Visivel = new QComboBox(this);
    cbbPreco_Visivel->setObjectName(QStringLiteral("cbbPreco_Visivel"));
    // cbbPreco_VisivelChange compares these exact texts, so renaming one here alone would leave
    // its columns hidden. They are added before the signal is connected, so filling the list does
    // not run the handler.
    cbbPreco_Visivel->addItems({QStringLiteral("VAREJO"), QStringLiteral("ATACADO"), QStringLiteral("SITE"), QStringLiteral("TODOS")});
    g->addWidget(new QLabel(QStringLiteral("Número NF"), this), 0, 0);
    g->addWidget(edtNumero_Nf, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Fornecedor"), this), 0, 1);
    g->addWidget(cbbFornecedor, 1, 1);
    g->addWidget(btnFornecedor, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Data Movimento"), this), 0, 3);
    g->addWidget(edtData_Movimento, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Preço visivel"), this), 0, 4);
    g->addWidget(cbbPreco_Visivel, 1, 4);
    btnBuscar = new QPushButton(QStringLiteral("Buscar"), this);
    btnBuscar->setObjectName(QStringLiteral("btnBuscar"));
    g->addWidget(btnBuscar, 1, 5);
    g->setColumnStretch(6, 1);
    layout->addLayout(g);

    grdAnalise = new QTableWidget(0, kColunas, this);
    grdAnalise->setObjectName(QStringLiteral("grdAnalise"));
    QStringList titulos;
    for (const DefColuna& c : kDefColunas)
        titulos << QString::fromUtf8(c.titulo);
    grdAnalise->setHorizontalHeaderLabels(titulos);
    grdAnalise->verticalHeader()->hide();
    grdAnalise->horizontalHeader()->setDefaultSectionSize(100);
    grdAnalise->setColumnWidth(cCodigo, 60);
    grdAnalise->setColumnWidth(cDescricao, 230);
    grdAnalise->setColumnWidth(cMarca, 70);
    layout->addWidget(grdAnalise, 1);

    auto* botoes = new QHBoxLayout;
    btnAtualizar = new QPushButton(QStringLiteral("&Atualizar"), this);
    btnAtualizar->setObjectName(QStringLiteral("btnAtualizar"));
    btnRelatorio = new QPushButton(QStringLiteral("Relatorio"), this);
    btnRelatorio->setObjectName(QStringLiteral("btnRelatorio"));
    btnRecalc = new QPushButton(QStringLiteral("Recalc. markup"), this);
    btnRecalc->setObjectName(QStringLiteral("btnRecalc"));
    btnCancela = new QPushButton(QStringLiteral("&Cancela"), this);
    btnCancela->setObjectName(QStringLiteral("btnCancela"));
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    for (QPushButton* b : {btnAtualizar, btnRelatorio, btnRecalc, btnCancela})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    setDefaultButton(btnBuscar);
    resize(1000, 560);

    connect(btnBuscar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnBuscarClick(); }); });
    connect(btnAtualizar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnAtualizarClick(); }); });
    connect(btnRelatorio, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnRelatorioClick(); }); });
    connect(btnRecalc, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnRecalcClick(); }); });
    connect(btnCancela, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnCancelaClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnFornecedor, &QPushButton::clicked, this, [this] {
        guarded(this, [this] {
            // The button follows the combo's state, so a disabled combo cannot be changed through
            // the picker either.
            if (cbbFornecedor->isEnabled())
                escolheFornecedor(m_s, cbbFornecedor);
        });
    });
    connect(cbbPreco_Visivel, &QComboBox::currentIndexChanged, this, [this] { cbbPreco_VisivelChange(); });
    connect(grdAnalise, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        // Filling and colouring cells raises itemChanged just as typing does; only a change made
        // outside mostraLinha and mostraLinhas is an edit.
        if (m_mostrando)
            return;
        // Row, column and text are read before the call because editaCelula redraws the row, and
        // setItem deletes the item that `it` points to. Do not use `it` afterwards.
        guarded(this, [this, it] { editaCelula(it->row(), it->column(), it->text()); });
    });
    habilitaEdicao(false);
}

// The supplier list is loaded before the selection because findData only matches entries already
// in it. An id that is not there gives index -1, no selection, which the search passes on as
// supplier 0.
void TfrmAnalisa_Custas::preenche(const QString& numero, const QDate& data, int fornecedor)
{
    edtNumero_Nf->setText(numero);
    poeData(edtData_Movimento, data);
    carregaFornecedores(m_s, cbbFornecedor, "razao_social");
    cbbFornecedor->setCurrentIndex(cbbFornecedor->findData(fornecedor));
}

void TfrmAnalisa_Custas::onShow()
{
    // A missing permission callback counts as no permission. The early return leaves the masks and
    // the supplier list unread.
    if (!m_s.temPermissao || !m_s.temPermissao(QStringLiteral("E0300"), QStringLiteral("ACESSO"))) {
        m_s.dialogs->showMessage(QStringLiteral("Acesso negado para seu usuário!"));
        postClose();
        return;
    }
    // A null or blank mask in the company row falls back to a fixed pattern, here and for the
    // quantity below, so that mostraLinha has a pattern to format with.
    m_mascaraValor = m_s.conn->selectValue(QStringLiteral("select mascara_valor_entrada from empresa limit 1")).toString().trimmed();
    if (m_mascaraValor.isEmpty())
        m_mascaraValor = QStringLiteral("###,##0.00");
    m_mascaraQtd = m_s.conn->selectValue(QStringLiteral("select mascara_qtd from empresa limit 1")).toString().trimmed();
    if (m_mascaraQtd.isEmpty())
        m_mascaraQtd = QStringLiteral("#,##0.000");
    // The registry keeps the window between uses, so rows and invoice id from an earlier showing
    // are dropped here.
    esvazia();
    carregaFornecedores(m_s, cbbFornecedor, "razao_social");
    habilitaEdicao(false);
    cbbPreco_Visivel->setCurrentIndex(0);
    // Called directly because setCurrentIndex(0) emits no signal when the index is already 0, and
    // the columns would then keep whatever visibility they had.
    cbbPreco_VisivelChange();
    // "Análise/C" of the incoming-invoice window hands its invoice over as properties, once.
    if (const QVariant numero = property("numero_nf"); numero.isValid()) {
        preenche(numero.toString().trimmed(), property("data_emissao").toDate(), property("id_fornecedor").toInt());
        // Setting an invalid QVariant removes a dynamic property, so a later showing without a new
        // hand-over does not fill in the old invoice again.
        for (const char* p : {"numero_nf", "data_emissao", "id_fornecedor"})
            setProperty(p, QVariant());
    }
}

// Switches between the two states of the screen: while editing, update, cancel and recalculation
// are open and the report is closed; otherwise the reverse. The search button stays available in
// both.
void TfrmAnalisa_Custas::habilitaEdicao(bool sim)
{
    m_edicao = sim;
    btnAtualizar->setEnabled(sim);
    btnCancela->setEnabled(sim);
    btnRecalc->setEnabled(sim);
    btnRelatorio->setEnabled(!sim);
    // This opens or closes the grid as a whole; within an open grid, the item flags set by
    // mostraLinha still keep the display columns read-only.
    grdAnalise->setEditTriggers(sim ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
}

// Rows, invoice id and grid are cleared together, so that no id outlives the rows it belongs to.
// With m_linhas empty, btnAtualizarClick does nothing.
void TfrmAnalisa_Custas::esvazia()
{
    m_linhas.clear();
    m_idNfEntrada = 0;
    grdAnalise->setRowCount(0);
}

void TfrmAnalisa_Custas::cbbPreco_VisivelChange()
{
    const QString v = cbbPreco_Visivel->currentText();
    const auto mostra = [this](int de, int ate, bool sim) {
        for (int c = de; c <= ate; ++c)
            grdAnalise->setColumnHidden(c, !sim);
    };
    const bool todos = v == QLatin1String("TODOS");
    mostra(cMarkup_Varejo, cMarkup_Liquido_Varejo, todos || v == QLatin1String("VAREJO"));
    mostra(cPreco_Atacado, cMarkup_Atacado_Liquido, todos || v == QLatin1String("ATACADO"));
    mostra(cPreco_Site, cMarkup_Site_Liquido, todos || v == QLatin1String("SITE"));
}

// Searches with what the fields hold, with supplier 0 standing for none chosen. On an error the
// rows already loaded stay in m_linhas and in the grid, because they are replaced only after the
// checks have passed.
void TfrmAnalisa_Custas::btnBuscarClick()
{
    const BuscaAnalise b {.numero = edtNumero_Nf->text().trimmed(),
                          .fornecedor = cbbFornecedor->currentIndex() >= 0 ? cbbFornecedor->currentData().toInt() : 0,
                          .data = dataDoCampo(edtData_Movimento)};
    const AnaliseCarregada a = buscaAnalise(*m_s.conn, b, regrasDaEmpresa(*m_s.conn));
    if (!a.erro.isEmpty()) {
        if (a.alerta)
            m_s.dialogs->alert(QStringLiteral("Alerta"), a.erro);
        else
            m_s.dialogs->showMessage(a.erro);
        // Only a document that was not found locks the screen; other errors leave the editing
        // state as it was.
        if (a.erro == kDocumentoNaoEncontrado)
            habilitaEdicao(false);
        return;
    }
    if (a.jaAnalisada)
        m_s.dialogs->showMessage(kJaAtualizado);
    // An invoice already analysed is still shown, but locked and with the report button open, so
    // it cannot be edited or saved a second time from here.
    habilitaEdicao(!a.jaAnalisada);
    m_linhas = a.linhas;
    m_idNfEntrada = a.idNfEntrada;
    mostraLinhas();
}

// Sizes the grid to m_linhas and draws each row. mostraLinha clears m_mostrando when it ends, so
// setting the flag once around the loop would protect only the first row.
void TfrmAnalisa_Custas::mostraLinhas()
{
    m_mostrando = true;
    grdAnalise->setRowCount(int(m_linhas.size()));
    m_mostrando = false;
    for (int i = 0; i < m_linhas.size(); ++i)
        mostraLinha(i);
}

// Draws row i anew with fresh items, which replace and delete the old ones. The row must already
// exist in the grid, since setItem and the item() calls below depend on it.
void TfrmAnalisa_Custas::mostraLinha(int i)
{
    const LinhaAnalise& l = m_linhas.at(i);
    // Must follow the order of Coluna and fit each column's format: value<Decimal>() on a variant
    // of an unrelated type yields a default Decimal, not an error. A missing last entry would also
    // compile, as an empty variant.
    const QVariant valores[kColunas] = {
        l.codigo, l.descricao, l.marca, QVariant::fromValue(l.qtde), QVariant::fromValue(l.estoque),
        QVariant::fromValue(l.precoUnitario), QVariant::fromValue(l.custoMedio), QVariant::fromValue(l.custoAtual),
        QVariant::fromValue(l.custoNovo), QVariant::fromValue(l.varejo.markup), QVariant::fromValue(l.varejo.precoAtual),
        QVariant::fromValue(l.varejo.sugerido), QVariant::fromValue(l.varejo.desconto), QVariant::fromValue(l.varejo.liquido),
        QVariant::fromValue(l.varejo.markupLiquido), QVariant::fromValue(l.atacado.precoAtual),
        QVariant::fromValue(l.atacado.markup), QVariant::fromValue(l.atacado.sugerido),
        QVariant::fromValue(l.atacado.desconto), QVariant::fromValue(l.atacado.liquido),
        QVariant::fromValue(l.atacado.markupLiquido), QVariant::fromValue(l.site.precoAtual),
        QVariant::fromValue(l.site.markup), QVariant::fromValue(l.site.sugerido), QVariant::fromValue(l.site.desconto),
        QVariant::fromValue(l.site.liquido), QVariant::fromValue(l.site.markupLiquido), QVariant::fromValue(l.frete),
        QVariant::fromValue(l.seguro), QVariant::fromValue(l.despesasAcessorias), QVariant::fromValue(l.substTributaria),
        QVariant::fromValue(l.ipi), QVariant()};
    // Needed above all for the colouring below: it touches cMarkup_Atacado and cMarkup_Site, which
    // are editable columns, so without the flag it would call editaCelula with the masked text and
    // draw the row again from inside itself.
    m_mostrando = true;
    for (int c = 0; c < kColunas; ++c) {
        QString texto;
        const QVariant& v = valores[c];
        switch (kDefColunas[c].formato) {
        case Formato::Texto: texto = v.toString(); break;
        case Formato::Quantidade: texto = v.value<Decimal>().format(m_mascaraQtd); break;
        case Formato::Inteiro: texto = v.value<Decimal>().format(u"0"); break;
        case Formato::Valor: texto = v.value<Decimal>().format(m_mascaraValor); break;
        case Formato::Custo: texto = v.value<Decimal>().format(u"#,#0.000"); break;
        case Formato::Dois: texto = v.value<Decimal>().format(u"#,##0.00"); break;
        case Formato::Vazio: break;
        }
        auto* it = new QTableWidgetItem(texto);
        // Items are editable by default, so the flag is removed from the display columns instead
        // of being added to the others.
        if (!kDefColunas[c].editavel)
            it->setFlags(it->flags() & ~Qt::ItemIsEditable);
        if (kDefColunas[c].formato != Formato::Texto)
            it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdAnalise->setItem(i, c, it);
    }
    grdAnalise->item(i, cCusto_Atual)->setBackground(compara(l.custoNovo, l.custoAtual));
    grdAnalise->item(i, cPreco_Varejo)->setBackground(compara(l.varejo.sugerido, l.varejo.precoAtual));
    grdAnalise->item(i, cMarkup_Atacado)->setBackground(compara(l.atacado.sugerido, l.atacado.precoAtual));
    grdAnalise->item(i, cMarkup_Site)->setBackground(compara(l.site.sugerido, l.site.precoAtual));
    m_mostrando = false;
}

// Applies one typed value to the row and redraws it, since a change to one part can move the
// others. It checks m_edicao itself because it is public and can be called without going through
// the grid's edit triggers.
void TfrmAnalisa_Custas::editaCelula(int linha, int coluna, const QString& texto)
{
    const auto e = editavel(coluna);
    if (!e || linha < 0 || linha >= m_linhas.size() || !m_edicao)
        return;
    // Text that leValor cannot read counts as zero: if it returns nothing for the text typed in
    // "Desc Varejo", the call becomes editaDesconto(l, Lista::Varejo, 0).
    const Decimal v = leValor(texto).value_or(Decimal());
    LinhaAnalise& l = m_linhas[linha];
    switch (e->parte) {
    case 0: editaMarkup(l, e->lista, v); break;
    case 1:
        // A refused suggested price is reported, and the redraw below then replaces the typed text
        // with what the row holds.
        if (!editaSugerido(l, e->lista, v))
            m_s.dialogs->showMessage(kCustoZero);
        break;
    case 2: editaDesconto(l, e->lista, v); break;
    default: editaLiquido(l, e->lista, v); break;
    }
    mostraLinha(linha);
}

// Works on m_linhas in place, so every row has to be drawn again afterwards.
void TfrmAnalisa_Custas::btnRecalcClick()
{
    recalculaMarkups(m_linhas);
    mostraLinhas();
}

void TfrmAnalisa_Custas::btnCancelaClick()
{
    habilitaEdicao(false);
    esvazia();
}

// Writes the analysed rows. A cancelled or failed save returns before the screen is emptied, so
// the user's adjustments remain in the grid and can be saved again.
void TfrmAnalisa_Custas::btnAtualizarClick()
{
    if (m_linhas.isEmpty())
        return;
    // The invoice id is the one kept from the search, while number and supplier are read from the
    // fields at this moment.
    const GravacaoAnalise g {.idNfEntrada = m_idNfEntrada,
                             .numero = edtNumero_Nf->text().trimmed(),
                             .fornecedor = cbbFornecedor->currentIndex() >= 0 ? cbbFornecedor->currentData().toInt() : 0,
                             .usuario = m_s.usuario ? m_s.usuario() : QString(),
                             .agora = QDateTime::currentDateTime()};
    // Without a second connection the log rows go through the main one. The first callback asks
    // about a product whose markups are all zero, and true means continue; the second marks the
    // invoice as analysed.
    const ResultadoGravacao r = gravaAnalise(
        *m_s.conn, m_s.logs ? *m_s.logs : *m_s.conn, g, m_linhas,
        [this](const LinhaAnalise& l) {
            m_s.dialogs->alert(QStringLiteral("Atenção"),
                               QStringLiteral("O produto ") + l.descricao + QStringLiteral(" está com todos os markups zerados"));
            return m_s.dialogs->ask(QStringLiteral("Alerta"), QStringLiteral("Deseja continuar a operação"),
                                    platform::ui::MessageIcon::Question,
                                    platform::ui::DialogButtons(platform::ui::DialogButton::Ok) | platform::ui::DialogButton::Cancel)
                == platform::ui::DialogButton::Ok;
        },
        [this, id = m_idNfEntrada](const QDate& data, const QTime& hora) {
            // Three ways to mark the invoice, tried in order until one reports success: the
            // marcaNotaAberta callback, the window in the "janela_nota" property, and finally the
            // database itself. An open window goes first so that its own record shows the change.
            if (marcaNotaAberta && marcaNotaAberta(id, data, hora))
                return;
            // The incoming-invoice window that opened this screen marks it through its own record.
            if (auto* nota = property("janela_nota").value<QObject*>()) {
                bool marcada = false;
                // The call is by name, so no type of that window is needed here. It must be direct
                // to bring back the return value; a missing method or a false answer falls through
                // to the database update.
                if (QMetaObject::invokeMethod(nota, "marcaAnalise", Qt::DirectConnection, Q_RETURN_ARG(bool, marcada), Q_ARG(int, id),
                                              Q_ARG(QDate, data), Q_ARG(QTime, hora))
                    && marcada)
                    return;
            }
            marcaAnaliseNota(*m_s.conn, id, data, hora);
        });
    // The user chose to stop, so there is no message.
    if (r.cancelada)
        return;
    if (!r.ok) {
        m_s.dialogs->alert(QStringLiteral("Alerta"), r.erro);
        return;
    }
    habilitaEdicao(false);
    esvazia();
}

// Opens the print dialog modally with its own fields; the invoice on this screen is not passed to
// it. Without a registry or a window of that class, the click does nothing.
void TfrmAnalisa_Custas::btnRelatorioClick()
{
    auto* w = platform::ui::windowAs<TfrmAnalise_Custos_Imprime>(m_s.janela ? m_s.janela(QStringLiteral("TfrmAnalise_Custos_Imprime")) : nullptr);
    if (!w)
        return;
    w->exec();
}

// Escape asks before closing, while btnFechar closes at once.
bool TfrmAnalisa_Custas::onKeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_Escape) {
        if (m_s.dialogs->ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente fechar?"), platform::ui::MessageIcon::Question,
                             platform::ui::DialogButtons(platform::ui::DialogButton::Ok) | platform::ui::DialogButton::Cancel)
            == platform::ui::DialogButton::Ok)
            reject();
        // Reported as handled even when the user declines; otherwise QDialog's own Escape handling
        // could still close the window.
        return true;
    }
    return false;
}

} // namespace kiv::purchasing::custos::ui
