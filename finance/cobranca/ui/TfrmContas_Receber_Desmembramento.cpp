/*
 * Splits or merges a customer's open titles into new instalments, in a modal window. FormShow
 * loads the titles attached to the window, and ticks and discount feed calculaTotais, which writes
 * the totals into read-only edits. btnGerarClick reads those edits back and has calculaParcelas
 * build the instalments, which the user may retouch in the lower grid. btnSalvarClick collects the
 * retouched rows and passes old and new titles to salvaDesmembramento. Row i of each grid stands
 * for entry i of m_antigos or m_novos, so list and grid must be refilled together.
 */
#include "finance/cobranca/ui/TfrmContas_Receber_Desmembramento.h"

#include "finance/cobranca/SqlCobranca_p.h"
#include "finance/cobranca/ui/ComumCobranca_p.h"
#include "finance/cobranca/ui/JanelaLista_p.h"
#include "platform/db/Dataset.h"
#include "platform/report/MemoryDataSource.h"
#include "platform/report/Report.h"
#include "platform/ui/DialogService.h"
#include "shell/ui/JanelaRegistrada.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace kiv::finance::cobranca::ui {

using platform::Decimal;
using platform::ui::ModalResult;
using namespace ui;

namespace {

// Refills a combo from a query while keeping the user's choice by code rather than by position,
// since a reload can add, drop or reorder rows.
void carrega(platform::db::Connection& c, QComboBox* combo, const QString& sql)
{
    // Must be read before clear(), which discards the item data along with the items.
    const QVariant atual = combo->currentData();
    combo->clear();
    // The code is stored as an int, the same type botaoCadastro passes to findData, so that the
    // lookup matches.
    for (const detalhe::Linha& l : detalhe::linhas(c, sql))
        combo->addItem(l.value(QStringLiteral("descricao")).trimmed(), l.value(QStringLiteral("codigo")).toInt());
    // The index has to be set even when nothing was chosen before: Qt selects the first item added
    // to an empty combo, and btnGerarClick relies on -1 to detect a field left blank. A code that
    // is no longer listed also ends as -1, because findData returns that when it finds nothing.
    combo->setCurrentIndex(atual.isValid() ? combo->findData(atual) : -1);
}

} // namespace

TfrmContas_Receber_Desmembramento::TfrmContas_Receber_Desmembramento(ServicosCobranca servicos, QWidget* parent)
    : BaseWindow(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmContas_Receber_Desmembramento"));
    setWindowTitle(QStringLiteral("Contas Receber Desmembramento"));
    setEnterAsTab(true);
    auto* v = new QVBoxLayout(this);
    // The tick must stay in column 0, the one column grdAntigosCellClick reacts to.
    grdAntigos = novaGrade(this, "grdAntigos", {QStringLiteral("OK"), QStringLiteral("Titulo"), QStringLiteral("Cliente"),
                                                QStringLiteral("Emissão"), QStringLiteral("Vencimento"), QStringLiteral("Valor")});
    grdNovos = novaGrade(this, "grdNovos", {QStringLiteral("Título"), QStringLiteral("Data Emissão"), QStringLiteral("Data Vencimento"),
                                            QStringLiteral("Valor")});
    // Titles and dates are typed over directly in this grid; btnGerarClick takes the edit flag off
    // the value cells one by one.
    grdNovos->setEditTriggers(QAbstractItemView::AllEditTriggers);
    v->addWidget(grdAntigos, 1);
    v->addWidget(grdNovos, 1);
    auto* g = new QGridLayout;
    const auto edit = [this](const char* nome, bool leitura) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setReadOnly(leitura);
        return e;
    };
    edtTotal = edit("edtTotal", true);
    edtDesconto = edit("edtDesconto", false);
    // The validator limits the characters, not the form of the number: an empty text or a lone
    // comma can still be typed, and the parse in numero has the last word. It also keeps out a
    // minus sign, so a typed discount cannot raise the net total.
    edtDesconto->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), edtDesconto));
    edtLiquido = edit("edtLiquido", true);
    edtEmissao = edit("edtEmissao", false);
    // The mask only makes sure that digits go in the day, month and year places; an incomplete or
    // impossible date is dealt with in btnGerarClick.
    edtEmissao->setInputMask(QStringLiteral("99/99/9999;_"));
    const auto combo = [this](const char* nome) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    cmbCondicao = combo("cmbCondicao");
    cmbTipo = combo("cmbTipo");
    cmbLocalizacao = combo("cmbLocalizacao");
    cmbOperacao = combo("cmbOperacao");
    g->addWidget(new QLabel(QStringLiteral("Total dos Títulos"), this), 0, 0);
    g->addWidget(edtTotal, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Desconto"), this), 1, 0);
    g->addWidget(edtDesconto, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Total Liq."), this), 2, 0);
    g->addWidget(edtLiquido, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Data Emissão"), this), 3, 0);
    g->addWidget(edtEmissao, 3, 1);
    // One row per combo: label, combo, and the button that opens the register behind it. The
    // combos must already exist here, because their pointers are copied into the table and then
    // captured by the buttons.
    const struct {
        const char* rotulo;
        QComboBox* combo;
        const char* botao;
        const char* classe;
    } pickers[] = {
        {"Prazo de Parcelamento", cmbCondicao, "btnCondicao", "TfrmCad_Prazo_Faturamento"},
        {"Tipo de Título", cmbTipo, "btnTipo", "TfrmCad_Tipos_Titulo"},
        {"Localização", cmbLocalizacao, "btnLocalizacao", "TfrmCad_Localizacao_Titulos"},
        {"Operação", cmbOperacao, "btnOperacao", "TfrmCad_Operacao_Cobranca"},
    };
    int linha = 0;
    for (const auto& p : pickers) {
        g->addWidget(new QLabel(QString::fromUtf8(p.rotulo), this), linha, 2);
        g->addWidget(p.combo, linha, 3);
        g->addWidget(botaoCadastro(p.botao, QString::fromLatin1(p.classe), p.combo), linha, 4);
        ++linha;
    }
    v->addLayout(g);
    auto* h = new QHBoxLayout;
    btnGerar = new QPushButton(QStringLiteral("Gerar"), this);
    btnGerar->setObjectName(QStringLiteral("btnGerar"));
    btnSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    // In a Qt dialog an auto-default button is pressed by Enter; this leaves the key free to move
    // between fields, as setEnterAsTab asks.
    for (QPushButton* b : {btnGerar, btnSalvar, btnCancelar})
        b->setAutoDefault(false);
    h->addWidget(btnGerar);
    h->addStretch();
    h->addWidget(btnSalvar);
    h->addWidget(btnCancelar);
    v->addLayout(h);
    connect(grdAntigos, &QTableWidget::cellClicked, this, [this](int l, int c) { grdAntigosCellClick(l, c); });
    // textChanged also fires for setText, so the totals follow the changes made by code, such as
    // the reformatting below.
    connect(edtDesconto, &QLineEdit::textChanged, this, [this] { calculaTotais(); });
    // Reformats only once the user leaves the field, since doing it at each keystroke would
    // disturb the typing. Text that doesn't parse stays as typed, so that it can be corrected.
    connect(edtDesconto, &QLineEdit::editingFinished, this, [this] {
        bool ok = false;
        const Decimal d = numero(edtDesconto, &ok);
        if (ok)
            edtDesconto->setText(d.format(u"#,##0.00"));
    });
    connect(btnGerar, &QPushButton::clicked, this, [this] { btnGerarClick(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { setModalResult(ModalResult::Cancel); });
    setCancelButton(btnCancelar);
    resize(900, 640);
}

// Builds the "..." button beside a combo. Its click opens the register window of the given class,
// then reloads the lists and moves the combo to the record the register was left on.
QToolButton* TfrmContas_Receber_Desmembramento::botaoCadastro(const char* nome, const QString& classe, QComboBox* combo)
{
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(QStringLiteral("..."));
    connect(b, &QToolButton::clicked, this, [this, classe, combo] {
        // Both an unset janela service and a class it has no window for end here, with the combos
        // untouched.
        QDialog* w = m_s.janela ? m_s.janela(classe) : nullptr;
        if (!w)
            return;
        (void)shell::ui::mostraModal(*w);
        // Has to come before the selection below: a record just created in the register can only
        // be found by findData once it is in the list.
        carregaListas();
        // The register's current code becomes the choice.
        platform::db::Dataset* t = shell::ui::tabelaCadastro(*w);
        // With a closed or empty table the combo keeps the choice restored by carrega. A code the
        // list leaves out, such as a payment term that is not active, makes findData return -1 and
        // clears the choice.
        if (t && t->isActive() && !t->isEmpty())
            if (const platform::db::Field* f = t->findField(QStringLiteral("codigo")))
                combo->setCurrentIndex(combo->findData(f->asInteger()));
    });
    return b;
}

// Runs on each show and after each register visit; carrega keeps the current choices, so a
// repeated call is harmless to what the user has picked.
void TfrmContas_Receber_Desmembramento::carregaListas()
{
    auto& c = *m_s.conexao;
    carrega(c, cmbCondicao, QStringLiteral("select codigo, descricao from condicaopag where ativo='SIM' order by descricao"));
    carrega(c, cmbTipo, QStringLiteral("select codigo, descricao from tipostitulo order by descricao"));
    carrega(c, cmbLocalizacao, QStringLiteral("select codigo, descricao from localizatitulo order by descricao"));
    carrega(c, cmbOperacao, QStringLiteral("select codigo, descricao from operacaocobranca order by descricao"));
}

// Reads Brazilian notation: the dots are dropped as thousands separators and the comma marks the
// decimals, so "1.234,56" becomes "1234,56" and then 1234.56. A dot never counts as a decimal
// mark: "12.50" reads as 1250. Unparseable text returns zero, and only the ok flag tells it from a
// real zero.
Decimal TfrmContas_Receber_Desmembramento::numero(const QLineEdit* e, bool* ok) const
{
    QString t = e->text().trimmed();
    t.remove(QLatin1Char('.'));
    const auto v = Decimal::tryParse(t, QLatin1Char(','));
    if (ok)
        *ok = v.has_value();
    return v.value_or(Decimal());
}

// Starts afresh on each show: earlier instalments and discount are dropped and every title that is
// found starts ticked.
void TfrmContas_Receber_Desmembramento::FormShow()
{
    carregaListas();
    m_antigos.clear();
    m_novos.clear();
    grdNovos->setRowCount(0);
    edtDesconto->setText(QStringLiteral("0,00"));
    // The default issue date comes from the database server, so it doesn't depend on the
    // workstation's clock.
    const QVariant hoje = m_s.conexao->selectValue(QStringLiteral("select current_date"));
    edtEmissao->setText(hoje.toDate().toString(QStringLiteral("dd/MM/yyyy")));
    for (int id : titulosDe(*this)) {
        const auto t = detalhe::linha(*m_s.conexao,
                                      QStringLiteral("select cr.titulo, cr.data_emissao, cr.data_vencimento, cr.valor, c.nome"
                                                     " from contas_receber as cr left join clientes as c on c.id_cliente=cr.id_cliente"
                                                     " where cr.id_contas_receber= :id"),
                                      detalhe::parametros({{"id", id}}));
        // An id with no row any more is skipped, which is why the grid is sized from m_antigos and
        // not from the list of ids.
        if (!t)
            continue;
        m_antigos << Antigo{QStringLiteral("SIM"), id, t->value(QStringLiteral("titulo")), t->value(QStringLiteral("nome")),
                            QDate::fromString(t->value(QStringLiteral("data_emissao")), Qt::ISODate),
                            QDate::fromString(t->value(QStringLiteral("data_vencimento")), Qt::ISODate),
                            Decimal::tryParse(t->value(QStringLiteral("valor"))).value_or(Decimal())};
    }
    grdAntigos->setRowCount(static_cast<int>(m_antigos.size()));
    for (int i = 0; i < m_antigos.size(); ++i) {
        const Antigo& a = m_antigos[i];
        auto* ok = new QTableWidgetItem;
        // Without the editable flag, the cell can be ticked but not typed into.
        ok->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        ok->setCheckState(Qt::Checked);
        grdAntigos->setItem(i, 0, ok);
        celula(grdAntigos, i, 1, a.titulo);
        celula(grdAntigos, i, 2, a.cliente);
        celula(grdAntigos, i, 3, dataTexto(a.emissao));
        celula(grdAntigos, i, 4, dataTexto(a.vencimento));
        celula(grdAntigos, i, 5, a.valor.format(u"R$ #,##0.00"), Qt::AlignRight);
    }
    // Needed although the discount was set above: that setText ran while m_antigos was still
    // empty, and it emits nothing if the text was already "0,00".
    calculaTotais();
}

// Flips the title's mark on a click anywhere in the tick cell. The ok field of m_antigos is what
// counts; the check state is rewritten from it, so it doesn't matter whether Qt had already
// toggled the box itself.
void TfrmContas_Receber_Desmembramento::grdAntigosCellClick(int linha, int coluna)
{
    if (coluna != 0 || linha < 0 || linha >= m_antigos.size())
        return;
    Antigo& a = m_antigos[linha];
    a.ok = a.ok == QLatin1String("SIM") ? QStringLiteral("NAO") : QStringLiteral("SIM");
    grdAntigos->item(linha, 0)->setCheckState(a.ok == QLatin1String("SIM") ? Qt::Checked : Qt::Unchecked);
    calculaTotais();
}

// Adds up the ticked titles and takes off the discount: 100,00 and 50,00 ticked with a discount of
// 10,00 give a total of 150,00 and a net of 140,00. While the discount can't be parsed, the net
// shows "Erro".
void TfrmContas_Receber_Desmembramento::calculaTotais()
{
    Decimal total;
    for (const Antigo& a : m_antigos)
        if (a.ok == QLatin1String("SIM"))
            total += a.valor;
    edtTotal->setText(total.format(u"#,##0.00"));
    bool ok = false;
    const Decimal desconto = numero(edtDesconto, &ok);
    edtLiquido->setText(ok ? (total - desconto).format(u"#,##0.00") : QStringLiteral("Erro"));
}

// Replaces the whole list of new instalments, so pressing it again discards what was typed in the
// lower grid.
void TfrmContas_Receber_Desmembramento::btnGerarClick()
{
    // Only the payment term and the title type are used in this method; location and operation are
    // required here because btnSalvarClick takes their codes without checking them.
    if (cmbCondicao->currentIndex() < 0 || cmbLocalizacao->currentIndex() < 0 || cmbOperacao->currentIndex() < 0
        || cmbTipo->currentIndex() < 0) {
        m_s.dialogs->alert(QStringLiteral("Alerta"), QStringLiteral("Preencha todos os campos"));
        return;
    }
    // Read back from the text calculaTotais wrote, so that format and the parsing in numero must
    // stay in step.
    const Decimal total = numero(edtTotal);
    const Decimal desconto = numero(edtDesconto);
    // The net must be above zero: a discount of 100,00 on a total of 100,00 is refused. With no
    // title ticked the total is zero, so that case stops here too.
    if ((total - desconto).sign() <= 0) {
        m_s.dialogs->alert(QStringLiteral("Alerta"), QStringLiteral("Desconto deve ser menor que o total dos títulos"));
        return;
    }
    QDate emissao = QDate::fromString(edtEmissao->text(), QStringLiteral("dd/MM/yyyy"));
    if (!emissao.isValid())
        emissao = QDate::currentDate();
    // If the payment term has been deleted since the list was loaded, the empty row makes each
    // field below read as zero.
    const auto c = detalhe::linha(*m_s.conexao, QStringLiteral("select * from condicaopag where codigo= :c"),
                                  detalhe::parametros({{"c", cmbCondicao->currentData().toInt()}}))
                       .value_or(detalhe::Linha());
    // Goes through Decimal so that a numeric column with decimals, "3.00" for instance, still
    // yields 3; blank or missing fields yield 0.
    const auto inteiro = [&c](const char* campo) {
        return Decimal::tryParse(c.value(QString::fromLatin1(campo))).value_or(Decimal()).truncToInt64();
    };
    CondicaoParcelamento cond;
    cond.parcelas = static_cast<int>(inteiro("parcelas"));
    cond.percprimparc = Decimal::tryParse(c.value(QStringLiteral("percprimparc"))).value_or(Decimal());
    cond.diasprimparc = static_cast<int>(inteiro("diasprimparc"));
    cond.diasdemaisparc = static_cast<int>(inteiro("diasdemaisparc"));
    m_novos = calculaParcelas(total, desconto, emissao, cond, cmbTipo->currentText());
    grdNovos->setRowCount(static_cast<int>(m_novos.size()));
    for (int i = 0; i < m_novos.size(); ++i) {
        grdNovos->setItem(i, 0, new QTableWidgetItem(m_novos[i].titulo));
        grdNovos->setItem(i, 1, new QTableWidgetItem(dataTexto(m_novos[i].emissao)));
        grdNovos->setItem(i, 2, new QTableWidgetItem(dataTexto(m_novos[i].vencimento)));
        auto* valor = new QTableWidgetItem(m_novos[i].valor.format(u"#,##0.00"));
        // Values stay read-only because leNovos doesn't read them back, and a change would break
        // the split of the net total.
        valor->setFlags(valor->flags() & ~Qt::ItemIsEditable);
        grdNovos->setItem(i, 3, valor);
    }
}

// Copies the typed titles and dates from the grid into m_novos. A date that doesn't parse, such as
// 31 February, leaves the previous one in place, whereas the title is taken even when blank. The
// date cells are read without a null check, since btnGerarClick creates them for each row.
void TfrmContas_Receber_Desmembramento::leNovos()
{
    for (int i = 0; i < m_novos.size(); ++i) {
        m_novos[i].titulo = grdNovos->item(i, 0) ? grdNovos->item(i, 0)->text() : QString();
        const QDate e = QDate::fromString(grdNovos->item(i, 1)->text(), QStringLiteral("dd/MM/yyyy"));
        const QDate v = QDate::fromString(grdNovos->item(i, 2)->text(), QStringLiteral("dd/MM/yyyy"));
        if (e.isValid())
            m_novos[i].emissao = e;
        if (v.isValid())
            m_novos[i].vencimento = v;
    }
}

void TfrmContas_Receber_Desmembramento::btnSalvarClick()
{
    // Must run before m_novos is copied into the request, or edits made in the grid would be lost.
    leNovos();
    Desmembramento d;
    d.id_cliente = property(kPropCliente).toInt();
    d.codigo_tipo_titulo = cmbTipo->currentData().toInt();
    d.localizacao = cmbLocalizacao->currentData().toInt();
    d.operacao_cobranca = cmbOperacao->currentData().toInt();
    d.desconto = numero(edtDesconto);
    for (const Antigo& a : m_antigos)
        if (a.ok == QLatin1String("SIM")) {
            // The ids identify the titles for saving; the numbers, gathered in the same order, are
            // for the report.
            d.antigos << a.id;
            d.numerosAntigos << a.titulo;
        }
    d.novos = m_novos;
    // Handed to salvaDesmembramento as a callback, so the warning and the request for release
    // appear only if it asks for them. With no liberacao service set, the answer is a refusal.
    const auto libera = [this] {
        m_s.dialogs->alert(QStringLiteral("Erro"), QStringLiteral("Atenção: Desmembramento com desconto"));
        return m_s.liberacao && m_s.liberacao(QStringLiteral("B0100"), QStringLiteral("master"),
                                              QStringLiteral("Desmembramento com desconto"));
    };
    const ResultadoDesmembramento r = salvaDesmembramento(*m_s.conexao, d, libera, [this](const QString& tabela, const QString& descricao) {
        if (m_s.registraLog)
            m_s.registraLog({tabela, descricao, {}, QStringLiteral("ALERTA")});
    });
    // The window stays open after a failed save, keeping the entries for another try; an empty
    // message means there is nothing to show.
    if (!r.salvo) {
        if (!r.mensagem.isEmpty())
            m_s.dialogs->alert(QStringLiteral("Alerta"), r.mensagem);
        return;
    }
    // The preview comes after the save, so it only shows instalments that were stored. linhas is
    // declared before relatorio because locals are destroyed in reverse order, and the data source
    // must outlive the report built on it.
    if (m_s.previa) {
        const QString fantasia = m_s.conexao->selectValue(QStringLiteral("select fantasia from empresa limit 1")).toString();
        platform::report::MemoryDataSource linhas({QStringLiteral("titulo"), QStringLiteral("tipo_titulo"), QStringLiteral("emissao"),
                                                   QStringLiteral("vencimento"), QStringLiteral("valor")});
        auto relatorio = relatorioDesmembramento(d.novos, property(kPropNomeCliente).toString(), d.numerosAntigos, fantasia, linhas);
        m_s.previa(*relatorio, this);
    }
    setModalResult(ModalResult::Ok);
}

} // namespace kiv::finance::cobranca::ui
