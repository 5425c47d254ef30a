/*
 * Runs the window where incoming invoices are browsed, edited, saved, deleted and recovered.
 * carregaLista reads the invoices into m_lista, m_atual points at one, and atualiza copies it into
 * m_nf and reads its items and instalments. Editing works on m_nf and m_itens in memory:
 * leCabecalho takes the typed header in, calctotal recomputes and repaints, and btnGravarClick
 * hands the result to the save and reloads. Other windows come from the registry by class name and
 * exchange values through dynamic properties. FormShow must run first, since it loads the company
 * settings and creates the dialogs the save uses.
 */
#include "purchasing/ui/TfrmNF_Entrada.h"

#include "platform/text/TypedDate.h"

#include "platform/ui/FieldMarks.h"

#include "purchasing/CalculosNfEntrada.h"
#include "purchasing/GradeNfEntrada.h"
#include "purchasing/GravaNfEntrada.h"
#include "purchasing/RecuperaNfEntrada.h"
#include "purchasing/StatusNfEntrada.h"
#include "purchasing/custos/AnaliseCustos.h"
#include "purchasing/ui/TfrmNF_Entrada_Confirma.h"
#include "purchasing/ui/TfrmNf_Entrada_Grava.h"

#include "platform/db/Connection.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/FieldMarks.h"
#include "registers/consultas/ui/EscolhasCadastros.h"
#include "registers/produtos/CodigosProduto.h"
#include "registers/produtos/ui/EscolhaProduto.h"
#include "shell/Gravacao.h"
#include "shell/Valores.h"
#include "shell/ui/TfrmLoading.h"

#include <QBrush>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTabWidget>
#include <QTableWidget>
#include <optional>

namespace kiv::purchasing::ui {

using platform::db::Params;
using platform::ui::DialogButton;
using platform::ui::MessageIcon;

namespace {

// Colours the text of an item whose counts differ, and the background of a divergent invoice's row
// in the search list.
const QColor kCorDivergente(255, 99, 71);

// Rounds first and formats after. Only 3 and 0 have masks of their own; another casas rounds to
// that many places and then goes through the two-place mask. Text columns, marked by a negative
// casas in the grid, do not come here.
QString dinheiro(const Decimal& v, int casas = 2)
{
    return v.round(casas).format(casas == 3 ? u"#,##0.000" : (casas == 0 ? u"0" : u"#,##0.00"));
}

// The header's amounts in the shop's format ("1.234,56"; "10.50" is ten and a half); what is no
// number reads as 0, and the save's checks bound the rest.
Decimal leValor(const QString& texto)
{
    return shell::leNumero(texto, true).valor.value_or(Decimal());
}

// Text in another form, or an impossible day such as 31/02/2024, gives an invalid date, so callers
// test isValid before using it.
QDate leData(const QString& texto) { return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy")); }

// An invalid date shows as an empty box, which leCabecalho turns back into null, so a missing date
// survives being shown and read again.
QString mostraData(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

} // namespace

// The list is built once, in the order of colunasGradeNfEntrada. mostraLinha numbers its cells by
// that same order, so the position of a name here is its grid column, and FormShow finds vprod
// that way.
const QStringList& TfrmNF_Entrada::colunasGrade()
{
    static const QStringList nomes = [] {
        QStringList n;
        for (const auto& c : colunasGradeNfEntrada())
            n << QString::fromLatin1(c.campo);
        return n;
    }();
    return nomes;
}

TfrmNF_Entrada::TfrmNF_Entrada(ServicosNfEntrada servicos, QWidget* parent) : BaseWindow(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmNF_Entrada"));
    setWindowTitle(QStringLiteral("NF Entrada"));
    setKeyPreview(true);
    setEnterAsTab(true);
    // The widgets must exist before modo, which sets their state and paints the still empty grid.
    // The company settings and the lists wait for FormShow.
    buildUi();
    modo(false);
}

TfrmNF_Entrada::~TfrmNF_Entrada() = default;

// Returns true when the text may stand: an empty box, or a valid date up to and including today.
// Today is the workstation's date here, not the server's. A refused date is told to the user
// before false is returned.
bool TfrmNF_Entrada::edtData_EmissaoExit()
{
    const QString texto = edtData_Emissao->text().trimmed();
    if (texto.isEmpty())
        return true;
    const QDate data = leData(texto);
    if (!data.isValid()) {
        alerta(QStringLiteral("Alerta"), platform::notADateText(QStringLiteral("Data Emissão"), texto));
        return false;
    }
    if (data > QDate::currentDate()) {
        alerta(QStringLiteral("Alerta"), QStringLiteral("Data não pode ser maior que o dia de hoje"));
        return false;
    }
    return true;
}

// Decides whether the user may go on to the items. It returns false, with the focus moved to the
// missing field, when a supplier or a nature of operation is still needed.
bool TfrmNF_Entrada::dbgItensEnter()
{
    // The movement type of the first item's CFOP stands for the invoice's.
    const QString cfop = m_itens.isEmpty() ? QString() : m_itens.first().item.texto(QStringLiteral("cfop")).trimmed();
    // The supplier is required only if this movement type exists and its informaforn is SIM. A
    // code that matches no row asks for no supplier.
    const auto tipo = carrega(*m_s.conn, QStringLiteral("select informaforn from movimentoestoque where codigo = :c"),
                              Params{{QStringLiteral("c"), cfop}});
    if (cmbFornecedor->currentData().toInt() <= 0 && !tipo.isEmpty()
        && tipo.first().texto(QStringLiteral("informaforn")).trimmed() == QLatin1String("SIM")) {
        alerta(QStringLiteral("Atenção"), QStringLiteral("Fornecedor é obrigatório"));
        cmbFornecedor->setFocus();
        return false;
    }
    // A typed invoice's first item decides its nature of operation, which is never typed.
    if (edtNatureza->text().trimmed().isEmpty() && !(m_itens.isEmpty() && aceitaItemNovo())) {
        alerta(QStringLiteral("Atenção"), QStringLiteral("Natureza da operação é obrigatório"));
        edtNatureza->setFocus();
        return false;
    }
    return true;
}

// Shows a look-up from the registry and returns the code it stands on, or 0 when there is no such
// window or no choice. Callers treat 0 and below as leaving their field as it was.
int TfrmNF_Entrada::consulta(const QString& classe)
{
    QDialog* w = m_s.janela ? m_s.janela(classe) : nullptr;
    if (!w)
        return 0;
    if (auto* b = dynamic_cast<platform::ui::BaseWindow*>(w))
        (void)b->showModal();
    else
        w->exec();
    // One method serves both look-ups: the supplier is asked for first and the carrier only if
    // there is none. The registry keeps its windows, so w can still be read after it closes.
    auto codigo = registers::consultas::ui::fornecedorAtual(w);
    if (!codigo)
        codigo = registers::consultas::ui::transportadoraAtual(w);
    return codigo && !codigo->isNull() ? codigo->toInt() : 0;
}

void TfrmNF_Entrada::btnPesquisa_FornecedorClick()
{
    // modo enables this button only while editing, so the test also stops a call that reaches the
    // handler by another route in browse mode.
    if (!btnPesquisa_Fornecedor->isEnabled())
        return;
    const int codigo = consulta(QStringLiteral("TfrmConsulta_fornecedor"));
    if (codigo <= 0)
        return;
    // findData gives -1 for a code the combo does not hold, and max turns that into 0, the blank
    // entry carregaCadastros puts first. cmbFornecedorChange then brings the state of the new
    // choice.
    cmbFornecedor->setCurrentIndex(std::max(0, cmbFornecedor->findData(codigo)));
    cmbFornecedorChange();
}

void TfrmNF_Entrada::btnPesquisa_NFClick()
{
    // Moving to another invoice reloads the record and its items, which would drop what is being
    // edited.
    if (m_editando)
        return;
    QDialog* w = m_s.janela ? m_s.janela(QStringLiteral("TfrmConsulta_NF_Entrada")) : nullptr;
    if (!w)
        return;
    w->exec();
    // The look-up's chosen invoice: its property, or its current row's column.
    int id = w->property("id_nf_entrada").toInt();
    // The slot is tried only when the property gave no id, and its presence is checked first
    // because a look-up may offer just one of the two ways.
    if (id <= 0 && w->metaObject()->indexOfMethod("valorAtual(QString)") >= 0) {
        QString valor;
        QMetaObject::invokeMethod(w, "valorAtual", Q_RETURN_ARG(QString, valor),
                                  Q_ARG(QString, QStringLiteral("id_nf_entrada")));
        id = valor.toInt();
    }
    if (id <= 0)
        return;
    // The list is read again so that an invoice stored since the last load can be found. If the id
    // is still not there, m_atual keeps its place.
    carregaLista();
    for (int i = 0; i < m_lista.size(); ++i)
        if (m_lista[i].inteiro(QStringLiteral("id_nf_entrada")) == id)
            m_atual = i;
    atualiza();
}

// Sets only the filter of the search page, not a field of the invoice, so it works in browse mode
// too. The filter takes effect at the next btnPesquisarClick.
void TfrmNF_Entrada::btnPesquisa_Fornecedor_TodasClick()
{
    const int codigo = consulta(QStringLiteral("TfrmConsulta_fornecedor"));
    if (codigo > 0)
        cmbPesquisa_Fornecedor->setCurrentIndex(std::max(0, cmbPesquisa_Fornecedor->findData(codigo)));
}

void TfrmNF_Entrada::btnPesquisa_TransportadoraClick()
{
    if (!btnPesquisa_Transportadora->isEnabled())
        return;
    const int codigo = consulta(QStringLiteral("TfrmConsulta_Transportadoras"));
    if (codigo > 0)
        cmbTransportadora->setCurrentIndex(std::max(0, cmbTransportadora->findData(codigo)));
}

void TfrmNF_Entrada::cmbFornecedorChange()
{
    const int codigo = cmbFornecedor->currentData().toInt();
    if (codigo <= 0) {
        edtUf->clear();
        return;
    }
    // value(0) gives an empty record when no row comes back, so a supplier no longer in the table
    // does not break the reading.
    edtUf->setText(carrega(*m_s.conn, QStringLiteral("select uf from fornecedores where codigo = :id"),
                           Params{{QStringLiteral("id"), codigo}})
                       .value(0)
                       .texto(QStringLiteral("uf")));
}

void TfrmNF_Entrada::alerta(const QString& titulo, const QString& mensagem)
{
    m_s.dialogs->alert(titulo, mensagem);
}

// Only Ok counts as yes; any other way out of the question is a no. The caller picks the button
// that is preselected, according to how much the action can undo.
bool TfrmNF_Entrada::confirma(const QString& pergunta, DialogButton padrao)
{
    return m_s.dialogs->ask(QStringLiteral("Alerta"), pergunta, MessageIcon::Question,
                            DialogButton::Ok | DialogButton::Cancel, padrao)
           == DialogButton::Ok;
}

// Taken from the database, so the entry date proposed for a new invoice does not depend on the
// workstation's clock. btnNovoClick parses the text as an ISO date.
QString TfrmNF_Entrada::servidorData()
{
    return m_s.conn->selectValue(QStringLiteral("select current_date::text")).toString();
}

void TfrmNF_Entrada::onShow() { FormShow(); }

// Asks for one column of the right E0100, for instance ALTERA before an edit, and tells the user
// about a refusal itself, so callers simply return. Where no temPermissao was given, the right is
// granted.
bool TfrmNF_Entrada::direito(const char* coluna)
{
    if (!m_s.temPermissao || m_s.temPermissao(QStringLiteral("E0100"), QString::fromLatin1(coluna)))
        return true;
    alerta(QStringLiteral("Aviso de permissão"), QStringLiteral("Acesso negado para seu usuário!"));
    return false;
}

void TfrmNF_Entrada::FormShow()
{
    // Without the access right the window closes before anything is loaded, so the save dialogs
    // may not exist yet and the record stays empty.
    if (m_s.temPermissao && !m_s.temPermissao(QStringLiteral("E0100"), QStringLiteral("ACESSO"))) {
        alerta(QStringLiteral("Aviso de permissão"), QStringLiteral("Acesso negado para seu usuário!"));
        postClose();
        return;
    }
    // The settings come before modo and atualiza, because mostraLinha uses them for the unit cost
    // and for which cells may be edited.
    m_empresa = EmpresaEntrada::le(*m_s.conn);
    const bool completa = m_empresa.completa();
    dbgItens->setColumnHidden(int(colunasGrade().indexOf(QStringLiteral("vprod"))), completa);
    // Created at the first showing and kept for the later ones. The save reaches both through
    // dialogosGravacao, without testing that they exist.
    if (!frmNf_Entrada_Grava)
        frmNf_Entrada_Grava = std::make_unique<TfrmNf_Entrada_Grava>(*m_s.conn, this);
    if (!frmNF_Entrada_Confirma)
        frmNF_Entrada_Confirma = std::make_unique<TfrmNF_Entrada_Confirma>(this);
    // The combos are filled before atualiza, which selects the supplier and the carrier by looking
    // their codes up in them.
    carregaCadastros();
    carregaLista();
    // The list is ordered by id, so the last row is the highest id. An empty list gives -1, which
    // atualiza shows as a blank invoice.
    m_atual = int(m_lista.size()) - 1;
    pgcPrincipal->setCurrentWidget(tsFicha);
    pgcFicha->setCurrentIndex(0);
    modo(false);
    atualiza();
}

void TfrmNF_Entrada::carregaCadastros()
{
    const auto lista = [this](QComboBox* combo, const char* sql) {
        combo->clear();
        // The blank entry with code 0 has to stay first: index 0 is where failed look-ups land,
        // and a code of 0 or less is read as no choice. As clear drops the selection,
        // mostraCabecalho must run afterwards to restore it.
        combo->addItem(QString(), 0);
        for (const Registro& r : carrega(*m_s.conn, QString::fromLatin1(sql), {}))
            combo->addItem(r.texto(QStringLiteral("razao_social")), r.inteiro(QStringLiteral("codigo")));
    };
    lista(cmbFornecedor, "select * from fornecedores order by razao_social");
    lista(cmbPesquisa_Fornecedor, "select * from fornecedores order by razao_social");
    lista(cmbTransportadora, "select * from transportadoras order by razao_social");
}

// Reads every invoice, with the row's version as an extra column; deleting and recovering hand
// that version on, to notice a change made elsewhere. The left join keeps invoices without a
// supplier. m_atual is not touched, so callers that may have shifted the rows find their invoice
// again or bound the index.
void TfrmNF_Entrada::carregaLista()
{
    m_lista = carrega(*m_s.conn,
                      QStringLiteral("select f.razao_social, f.uf, f.plano_de_contas, nf.*, ") + shell::versaoRegistro(QStringLiteral("nf"))
                          + QStringLiteral(" from nf_entrada as nf"
                                           " left join fornecedores as f on f.codigo = nf.id_fornecedor"
                                           " order by id_nf_entrada"),
                      {});
}

// Switches the whole window between browsing and editing. The two groups of buttons are opposites,
// and onClose relies on that: an enabled btnCancelar means an edit is open.
void TfrmNF_Entrada::modo(bool editar)
{
    m_editando = editar;
    for (QPushButton* b : {btnNovo, btnModificar, btnExcluir, btnFechar, btnPrimeiro, btnAnterior, btnProximo, btnUltimo,
                           btnRelatorio, btnRecupera, btnAnalise, btnContas_Pagar, btnXml})
        b->setEnabled(!editar);
    for (QPushButton* b : {btnGravar, btnCancelar, btnExcluir_Item, btnDesvincular_Item, btnRatear, btnDivergencia})
        b->setEnabled(editar);
    // This opens each line edit of the page, so the loop that locks the computed boxes again has
    // to come after it.
    for (QLineEdit* e : tsFicha->findChildren<QLineEdit*>())
        e->setReadOnly(!editar);
    cmbFornecedor->setEnabled(editar);
    cmbTransportadora->setEnabled(editar);
    btnPesquisa_Fornecedor->setEnabled(editar);
    btnPesquisa_Transportadora->setEnabled(editar);
    // the invoice look-up moves between stored invoices: browse mode only
    btnPesquisa_NF->setEnabled(!editar);
    // Never typed: they come from the orders, the analysis, the conference or the totals.
    for (QLineEdit* e : {edtOrdem_Compra, edtOrdem_Garantia, edtAnalise, edtValor_Total, edtResp_Conferencia,
                         edtResp_Guardar, edtNatureza, edtStatus, edtUf, edtTipo_Entrada})
        e->setReadOnly(true);
    dbgItens->setEditTriggers(editar ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                           | QAbstractItemView::AnyKeyPressed
                                     : QAbstractItemView::NoEditTriggers);
    // Painted after m_editando has changed, because that flag decides whether the grid ends with
    // the row for a typed item.
    mostraItens();
}

void TfrmNF_Entrada::completaItem(ItemGrade& g) { completaItemGrade(*m_s.conn, g); }

// Rebuilds the window from the row m_atual points at. Whatever was changed in m_nf, the items or
// the list of deleted items and not saved is dropped here, which is what cancelling relies on.
void TfrmNF_Entrada::atualiza()
{
    // m_altera is false while the code itself fills the widgets, and true again when the record is
    // complete.
    m_altera = false;
    // An index outside the list, -1 included, gives an empty record, so an empty table shows a
    // blank invoice and does not read past the end.
    m_nf = (m_atual >= 0 && m_atual < m_lista.size()) ? m_lista[m_atual] : Registro();
    const int id = m_nf.inteiro(QStringLiteral("id_nf_entrada"));
    m_itens.clear();
    m_excluidos.clear();
    for (const Registro& r : carrega(*m_s.conn,
                                     QStringLiteral("select * from nf_entrada_itens where id_nf_entrada = :id"
                                                    " order by id_nf_entrada_itens"),
                                     Params{{QStringLiteral("id"), id}})) {
        // The item starts with a multiple of 1, under which a quantity of 5 stays 5 and a price
        // stays as it is, before completaItem works on it.
        ItemGrade g{r, 1, {}};
        completaItem(g);
        m_itens << g;
    }
    m_faturas = carrega(*m_s.conn, QStringLiteral("select * from nf_entrada_faturas where id_nf_entrada = :id"
                                                  " order by id_nf_entrada_fatura"),
                        Params{{QStringLiteral("id"), id}});
    // Kept as the freight to compare with, and needed by mostraCabecalho just below for the
    // freight percentage.
    m_freteAnterior = m_nf.decimal(QStringLiteral("vfrete"));
    mostraCabecalho();
    mostraItens();
    dbgFaturas->setRowCount(int(m_faturas.size()));
    for (int i = 0; i < m_faturas.size(); ++i) {
        const Registro& f = m_faturas[i];
        const QDate venc = f.data(QStringLiteral("dvenc"));
        const QStringList valores{f.texto(QStringLiteral("ndup")), dinheiro(f.decimal(QStringLiteral("vdup"))),
                                  mostraData(venc),
                                  QString::number(diasFatura(m_nf.data(QStringLiteral("data_emissao")), venc))};
        for (int c = 0; c < valores.size(); ++c)
            dbgFaturas->setItem(i, c, new QTableWidgetItem(valores[c]));
    }
    m_altera = true;
}

// Writes m_nf into the boxes, the reverse of leCabecalho. Text typed since the last leCabecalho is
// overwritten, so an edit in progress must be read in before this runs.
void TfrmNF_Entrada::mostraCabecalho()
{
    const auto v = [this](const char* c) { return dinheiro(m_nf.decimal(QString::fromLatin1(c))); };
    cmbFornecedor->setCurrentIndex(std::max(0, cmbFornecedor->findData(m_nf.inteiro(QStringLiteral("id_fornecedor")))));
    cmbTransportadora->setCurrentIndex(
        std::max(0, cmbTransportadora->findData(m_nf.inteiro(QStringLiteral("transportadora")))));
    edtNumero_NF->setText(m_nf.texto(QStringLiteral("numero_nf")));
    edtData_Emissao->setText(mostraData(m_nf.data(QStringLiteral("data_emissao"))));
    edtStatus->setText(m_nf.texto(QStringLiteral("status")));
    edtOrdem_Compra->setText(m_nf.texto(QStringLiteral("id_ordem_compra")));
    edtOrdem_Garantia->setText(m_nf.texto(QStringLiteral("id_ordem_compra")));
    edtValor_Total->setText(v("vnf"));
    edtAnalise->setText(m_nf.texto(QStringLiteral("analise")));
    // The invoice holds only the ids of the two users. Each repaint looks the names up again, and
    // an id without a user gives an empty record.
    const auto usuario = [this](const char* coluna) {
        return carrega(*m_s.conn, QStringLiteral("select nome from usuarios where idusuario = :id"),
                       Params{{QStringLiteral("id"), m_nf.inteiro(QString::fromLatin1(coluna))}})
            .value(0)
            .texto(QStringLiteral("nome"));
    };
    edtResp_Conferencia->setText(usuario("id_conferencia"));
    edtResp_Guardar->setText(usuario("id_guardador"));
    edtValor_Desconto->setText(v("vdesc"));
    edtValor_IPI->setText(v("vipi"));
    edtValor_Produtos->setText(v("vprod"));
    edtNatureza->setText(m_nf.texto(QStringLiteral("natop")));
    edtValor_ST->setText(v("vst"));
    edtUf->setText(m_nf.texto(QStringLiteral("uf")));
    edtTipo_Entrada->setText(m_nf.texto(QStringLiteral("tipo_entrada")));
    edtValor_Desp->setText(v("voutro"));
    edtValor_Seguro->setText(v("vseg"));
    // A null freight shows as blank, not as zero, and leCabecalho reads blank back as null, so a
    // freight not given stays distinct from a freight of 0. The other amounts go through the same
    // formatting whether null or not.
    edtValor_Frete->setText(m_nf.nulo(QStringLiteral("vfrete")) ? QString() : v("vfrete"));
    edtBase_ST->setText(v("vbcst"));
    edtValor_ICMS->setText(v("vicms"));
    edtBase_ICMS->setText(v("vbc"));
    edtSerie->setText(m_nf.texto(QStringLiteral("serie")));
    edtChave->setText(m_nf.texto(QStringLiteral("chave")));
    edtData_Entrada->setText(mostraData(m_nf.data(QStringLiteral("data_saida"))));
    edtQuantidade->setText(m_nf.texto(QStringLiteral("qvol")));
    edtPeso_Liquido->setText(dinheiro(m_nf.decimal(QStringLiteral("pesol")), 3));
    edtPeso_Bruto->setText(dinheiro(m_nf.decimal(QStringLiteral("pesob")), 3));
    memXml->setPlainText(m_nf.texto(QStringLiteral("xml")));
    // Only the value NAO shows the warning; an invoice with nothing in this column, such as one
    // never imported, does not.
    lblXml_Nao_Verificado->setVisible(m_nf.texto(QStringLiteral("xml_verificado")).trimmed() == QLatin1String("NAO"));
    // A missing freight is passed as no value, again distinct from zero, along with the freight
    // kept when the invoice was loaded or its edit began.
    const auto perc = percentualFrete(m_nf.nulo(QStringLiteral("vfrete")) ? std::nullopt
                                                                           : std::optional(m_nf.decimal(QStringLiteral("vfrete"))),
                                      m_freteAnterior, m_nf.decimal(QStringLiteral("vnf")));
    if (perc)
        lblPerc_Frete->setText(*perc);
}

// Takes the boxes into m_nf. The nature of operation, the status and the entry type are not read
// back, so what the code has put in m_nf for them stays.
void TfrmNF_Entrada::leCabecalho()
{
    // A blank box becomes null and anything else a number. The box holds the rounded text, so an
    // amount loaded as 10.126 is shown with two places and comes back as 10.13.
    const auto valor = [this](const char* c, QLineEdit* e) {
        if (e->text().trimmed().isEmpty())
            m_nf.set(QString::fromLatin1(c), QVariant());
        else
            m_nf.set(QString::fromLatin1(c), leValor(e->text()));
    };
    // The blank entry stores 0, not null, for both the supplier and the carrier.
    m_nf.set(QStringLiteral("id_fornecedor"), cmbFornecedor->currentData().toInt());
    m_nf.set(QStringLiteral("transportadora"), cmbTransportadora->currentData().toInt());
    m_nf.set(QStringLiteral("numero_nf"), edtNumero_NF->text().trimmed());
    // A date that cannot be read is stored as null, the same as an empty box; the wrong text
    // itself is not kept.
    const QDate emissao = leData(edtData_Emissao->text());
    m_nf.set(QStringLiteral("data_emissao"), emissao.isValid() ? QVariant(emissao) : QVariant());
    const QDate entrada = leData(edtData_Entrada->text());
    m_nf.set(QStringLiteral("data_saida"), entrada.isValid() ? QVariant(entrada) : QVariant());
    m_nf.set(QStringLiteral("serie"), edtSerie->text().trimmed());
    valor("vdesc", edtValor_Desconto);
    valor("vipi", edtValor_IPI);
    valor("vst", edtValor_ST);
    valor("vfrete", edtValor_Frete);
    valor("voutro", edtValor_Desp);
    valor("vseg", edtValor_Seguro);
    valor("vprod", edtValor_Produtos);
    valor("vnf", edtValor_Total);
    valor("vbcst", edtBase_ST);
    valor("vicms", edtValor_ICMS);
    valor("vbc", edtBase_ICMS);
    m_nf.set(QStringLiteral("qvol"), edtQuantidade->text().trimmed());
    valor("pesol", edtPeso_Liquido);
    valor("pesob", edtPeso_Bruto);
}

// Builds the cells of one item. The multiple, the sale price and the unit cost come from the
// item's own values or from custoItem, and the other columns straight from the record by column
// name.
void TfrmNF_Entrada::mostraLinha(int linha)
{
    const ItemGrade& g = m_itens[linha];
    // Counted and real quantities are compared until the invoice has the status kEntrada: 8
    // counted against 10 real colours the row, and after the entry the same difference no longer
    // does.
    const bool divergente = m_nf.texto(QStringLiteral("status")).trimmed() != kEntrada
                            && g.item.decimal(QStringLiteral("qtde_conferida")) != g.item.decimal(QStringLiteral("qtde_real"));
    const auto custo = custoItem(g, m_empresa);
    const auto colunas = colunasGradeNfEntrada();
    for (int c = 0; c < int(colunas.size()); ++c) {
        const ColunaGrade& col = colunas[c];
        const QString campo = QString::fromLatin1(col.campo);
        QString texto;
        if (campo == QLatin1String("multiplo"))
            texto = g.multiplo.toString();
        else if (campo == QLatin1String("preco_venda"))
            texto = dinheiro(g.precoVenda);
        else if (campo == QLatin1String("custo_real"))
            // a zero quantity or multiple has no unit cost; the cell says why
            texto = custo.ok() ? dinheiro(*custo.valor) : custo.erro;
        else if (col.casas < 0)
            texto = g.item.texto(campo).trimmed();
        else
            texto = dinheiro(g.item.decimal(campo), col.casas);
        auto* cel = new QTableWidgetItem(texto);
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // For a company with completa, the unit price and the sale price are locked here even
        // though their columns are marked editable.
        const bool bloqueado = m_empresa.completa()
                               && (campo == QLatin1String("vuncom") || campo == QLatin1String("preco_venda"));
        if (col.editavel && !bloqueado)
            flags |= Qt::ItemIsEditable;
        cel->setFlags(flags);
        if (divergente)
            cel->setForeground(QBrush(kCorDivergente));
        // The table takes ownership of the cell and deletes the one it replaces, so a repaint
        // needs no clean-up of its own.
        dbgItens->setItem(linha, c, cel);
    }
}

// Repaints the whole grid from m_itens. The value of m_altera is saved and put back, not simply
// set to true, so that a caller already holding it at false, as calctotal does, is not disturbed.
void TfrmNF_Entrada::mostraItens()
{
    const bool antes = m_altera;
    m_altera = false;
    // A typed invoice being edited shows the grid's new row, where a typed item starts.
    const bool linhaNova = aceitaItemNovo();
    // With three items and an edit open there are four rows, and index 3, one past the last item,
    // is what vinculaItem takes for the new row.
    dbgItens->setRowCount(int(m_itens.size()) + (linhaNova ? 1 : 0));
    for (int i = 0; i < m_itens.size(); ++i)
        mostraLinha(i);
    if (linhaNova)
        for (int c = 0; c < dbgItens->columnCount(); ++c) {
            auto* cel = new QTableWidgetItem;
            // The cells can be selected but not typed in: a typed item begins by choosing a
            // product through vinculaItem.
            cel->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            dbgItens->setItem(int(m_itens.size()), c, cel);
        }
    dbgItens->resizeColumnsToContents();
    m_altera = antes;
}

// Takes a value typed into a grid cell. The row for a new item lies past m_itens and is ignored by
// the range test.
void TfrmNF_Entrada::itemEditado(int linha, const QString& coluna, const QString& texto)
{
    if (linha < 0 || linha >= m_itens.size())
        return;
    ItemGrade& g = m_itens[linha];
    // Bounded at the field: a negative count, "1e3" or letters are told here and change nothing.
    const auto lido = leValorDigitado(coluna, texto);
    // The cell still shows the refused text, while the item was not touched, so repainting puts
    // the former value back.
    if (!lido.valor) {
        alerta(QStringLiteral("Atenção"), lido.mensagem);
        mostraItens();
        return;
    }
    // The value is applied with two facts about its context: whether the invoice is a MANUAL one,
    // and whether the company does without the conference of entries.
    aplicaValorItem(g, coluna, *lido.valor, m_nf.texto(QStringLiteral("tipo_entrada")).trimmed() == QLatin1String("MANUAL"),
                    m_empresa.confereEntradaNf == QLatin1String("NAO"));
    // One changed item can alter the division over all of them, so the apportioning and the totals
    // run for the whole invoice and end in a repaint.
    btnRatearClick();
}

void TfrmNF_Entrada::btnRatearClick()
{
    // The header is read first so that a freight or discount just typed is the one divided among
    // the items. The totals come last, since they sum the items the division has changed.
    leCabecalho();
    rateiaItens(*m_s.conn, m_itens, m_nf);
    calctotal();
}

// Recomputes the totals and shows them. The order matters: the typed header goes into m_nf, the
// totals are worked out on it, and only then are the boxes rewritten.
void TfrmNF_Entrada::calctotal()
{
    // While browsing, m_nf is the stored record and the boxes only mirror it with rounding, so
    // they are not read back.
    if (m_editando)
        leCabecalho();
    totalizaNf(m_nf, m_itens);
    const bool antes = m_altera;
    m_altera = false;
    mostraCabecalho();
    mostraItens();
    m_altera = antes;
}

// Starts a new invoice from the dialog, which ends in one of two ways: it leaves the id of an
// invoice already stored, or only the header values of a typed one. Both leave the window in edit
// mode.
void TfrmNF_Entrada::btnNovoClick()
{
    if (!direito("INCLUI"))
        return;
    QDialog* dialogo = m_s.janela ? m_s.janela(QStringLiteral("TfrmNF_Entrada_Novo")) : nullptr;
    // The busy window stays on top: shown over the modal dialog it would cover the dialog itself, so it
    // comes up only for the reading that follows (the dialog shows it during its own long steps).
    if (dialogo && dialogo->exec() == QDialog::Accepted) {
        shell::ui::TfrmLoading* loading = m_s.loading ? m_s.loading() : nullptr;
        // The scope lives to the end of this block, so the overlay covers the reloading and goes
        // away by itself. Without an overlay the optional stays empty.
        std::optional<shell::ui::LoadingScope> ocupado;
        if (loading)
            ocupado.emplace(*loading);
        const int id = dialogo->property("id_nf_entrada").toInt();
        // The import may have registered the invoice's supplier and carrier: the lists show them.
        carregaCadastros();
        carregaLista();
        if (id > 0) {
            // The last row, the highest id, is the fallback if the id is not found in the list.
            m_atual = int(m_lista.size()) - 1;
            for (int i = 0; i < m_lista.size(); ++i)
                if (m_lista[i].inteiro(QStringLiteral("id_nf_entrada")) == id)
                    m_atual = i;
            modo(true);
            atualiza();
        } else {
            // A typed invoice: a record of this window only, stored by "Gravar", dropped by "Cancelar".
            modo(true);
            m_altera = false;
            // This record has no row in m_lista, and m_atual still points at the invoice shown
            // before. Cancelling therefore returns to that one.
            m_nf = Registro();
            // The keys of the map are column names of nf_entrada and go into the record as they
            // come.
            const QVariantMap nf = dialogo->property("nf_entrada").toMap();
            for (auto i = nf.cbegin(); i != nf.cend(); ++i)
                m_nf.set(i.key(), i.value());
            m_itens.clear();
            m_excluidos.clear();
            m_faturas.clear();
            dbgFaturas->setRowCount(0);
            m_freteAnterior = Decimal();
        }
        m_altera = false;
        for (ItemGrade& g : m_itens) {
            // The invoice counts purchase units and the stock counts single ones. With a multiple
            // of 12, 2 boxes at 60.00 become 24 pieces at 5.00, and the total stays 120.00. A
            // typed invoice has no items yet, so the loop passes it by.
            g.item.set(QStringLiteral("qtde_real"), g.multiplo * g.item.decimal(QStringLiteral("qcom")));
            g.item.set(QStringLiteral("valor_real"), g.item.decimal(QStringLiteral("vuncom")) / g.multiplo);
        }
        // The entry date starts as the server's current date. It is only in memory, can be typed
        // over, and is stored by the save.
        m_nf.set(QStringLiteral("data_saida"), QDate::fromString(servidorData(), Qt::ISODate));
        mostraCabecalho();
        mostraItens();
        m_altera = true;
    }
    // Reached after a cancelled dialog too, so the window returns to its first page in either
    // case.
    pgcPrincipal->setCurrentWidget(tsFicha);
    pgcFicha->setCurrentIndex(0);
    if (edtNumero_NF->isEnabled())
        edtNumero_NF->setFocus();
}

// Gives the save, the deletion and the recovery their questions and messages as functions, so that
// they need not know this window. The functions hold this window's pointer and must not be kept
// beyond its life.
DialogosGravacao TfrmNF_Entrada::dialogosGravacao()
{
    DialogosGravacao d;
    d.alerta = [this](const QString& t, const QString& m) { alerta(t, m); };
    // Asked while saving, which the user chose: Enter goes on with it.
    d.confirma = [this](const QString& p) { return confirma(p, DialogButton::Ok); };
    // The item comes by reference, so a product linked here is in the very item the caller is
    // working on. The answer is the text the confirmation dialog left in lblResposta, returned
    // unchanged even after the new-product dialog has run.
    d.naoVinculado = [this](const QString& p, ItemGrade& item) {
        frmNF_Entrada_Confirma->lblMensagem->setText(p);
        frmNF_Entrada_Confirma->showModal();
        const QString resposta = frmNF_Entrada_Confirma->lblResposta->text();
        if (resposta == QLatin1String("0") && m_s.janela) {
            // The new-product dialog links the item when it saves.
            if (QDialog* novo = m_s.janela(QStringLiteral("TfrmEstoque_Lancamento_Dcto_Cad_Prod"))) {
                // The new product starts from what the supplier's invoice says about the item,
                // passed on as properties named after the columns.
                for (const char* c : {"descricao", "cean", "codigo_prod_fornec", "ncm", "cest", "ucom", "cst"})
                    novo->setProperty(c, item.item.texto(QString::fromLatin1(c)).trimmed());
                const auto custo = custoItem(item, m_empresa);
                // A cost that cannot be worked out is passed as empty text, not as zero, which
                // would look like a real cost.
                novo->setProperty("custo_real", custo.ok() ? custo.valor->toString() : QString());
                novo->setProperty("id_fornecedor", m_nf.inteiro(QStringLiteral("id_fornecedor")));
                // The link is copied only after an accepted dialog with a real product id;
                // otherwise the item stays unlinked.
                if (novo->exec() == QDialog::Accepted && novo->property("id_produto").toInt() > 0)
                    for (const char* c : {"id_produto", "id_marca", "codigo_produto"})
                        item.item.set(QString::fromLatin1(c), novo->property(c));
            }
        }
        return resposta;
    };
    d.dialogoPagar = [this] { return frmNf_Entrada_Grava->pergunta(m_empresa); };
    d.log = [this](const LogNf& l) {
        if (m_s.log)
            m_s.log(l);
    };
    return d;
}

// Saves in steps: reads the header, drops items without a description, checks, writes, and
// reloads. A refusal by the check leaves the window in edit mode with what was typed.
void TfrmNF_Entrada::btnGravarClick()
{
    leCabecalho();
    const auto antes = m_itens.size();
    // The deleted-items list goes along so that a dropped item already stored can be noted there.
    // Totals are computed again only if the number of items changed.
    varreItensSemDescricao(m_itens, m_excluidos);
    if (m_itens.size() != antes) {
        mostraItens();
        calctotal();
    }
    if (const auto falha = checaGravacao(*m_s.conn, m_nf, m_itens)) {
        alerta(falha->titulo, falha->mensagem);
        // The refused field's box, on its page, takes the focus.
        const std::pair<const char*, QWidget*> caixas[] = {
            {"data_saida", edtData_Entrada}, {"id_fornecedor", cmbFornecedor}, {"numero_nf", edtNumero_NF},
            {"data_emissao", edtData_Emissao}, {"vfrete", edtValor_Frete}, {"vnf", edtValor_Total}};
        // The check names the refused column, and this table leads from it to the box. A column
        // not listed here gets the message but no mark.
        for (const auto& [campo, caixa] : caixas)
            if (caixa && falha->foco == QLatin1String(campo))
                platform::ui::markInvalid(caixa);
        return;
    }
    const UsuarioNf usuario = m_s.usuario ? m_s.usuario() : UsuarioNf{};
    ResultadoGravacao r;
    {
        // The inner block ends the overlay as soon as the writing is over, before the window
        // reloads.
        shell::ui::TfrmLoading* loading = m_s.loading ? m_s.loading() : nullptr;
        std::optional<shell::ui::LoadingScope> ocupado;
        if (loading)
            ocupado.emplace(*loading);
        // The save may change the items while it runs, so the grid is not painted until it
        // returns. Both calls must stay paired, or the grid would remain frozen.
        dbgItens->setUpdatesEnabled(false);
        r = gravaNfEntrada(*m_s.conn, m_empresa, m_nf, m_itens, m_excluidos, usuario, dialogosGravacao());
        dbgItens->setUpdatesEnabled(true);
    }
    // Tested apart from gravada, because a refused save can still ask for a reload. That ends the
    // edit and drops the typed changes in favour of the stored invoice.
    if (r.recarregar) {
        // changed at another workstation: the invoice as it stands now
        carregaLista();
        modo(false);
        atualiza();
    }
    // Not saved and no reload asked for: the edit stays open as it was, and the user can correct
    // it and try again.
    if (!r.gravada)
        return;
    // A typed invoice had no id until now, so the row is found by the id the save returned and not
    // by m_atual.
    const int id = r.idNfEntrada;
    carregaLista();
    for (int i = 0; i < m_lista.size(); ++i)
        if (m_lista[i].inteiro(QStringLiteral("id_nf_entrada")) == id)
            m_atual = i;
    modo(false);
    atualiza();
}

void TfrmNF_Entrada::btnModificarClick()
{
    // An empty window has no id and nothing to change. The id is tested before the right, so no
    // refusal is shown for it.
    if (m_nf.inteiro(QStringLiteral("id_nf_entrada")) <= 0 || !direito("ALTERA"))
        return;
    // The status and the company's use of the conference decide together whether an edit may
    // begin; the refusal carries its own title and text.
    if (const auto p = permite(AcaoNf::Modificar, m_nf.texto(QStringLiteral("status")).trimmed(), m_empresa.confere());
        !p.permitido) {
        alerta(p.titulo, p.mensagem);
        return;
    }
    // From here on the percentage is compared with the freight as it was when the edit began. The
    // record is not read again at this point.
    m_freteAnterior = m_nf.decimal(QStringLiteral("vfrete"));
    modo(true);
}

void TfrmNF_Entrada::btnExcluirClick()
{
    const int id = m_nf.inteiro(QStringLiteral("id_nf_entrada"));
    if (id <= 0 || !direito("EXCLUI"))
        return;
    DialogosGravacao d = dialogosGravacao();
    // The version loaded with the list goes along, so that an invoice changed meanwhile at another
    // workstation can be noticed.
    const bool excluida = excluiNfEntrada(*m_s.conn, m_empresa, id, d, m_nf.texto(shell::kColunaVersao));
    carregaLista();
    if (!excluida) {
        atualiza();   // as it stands now, when another workstation moved it
        return;
    }
    // Deleting the last of 10 rows moves the index from 9 to 8. Deleting in the middle keeps it,
    // which shows the next invoice, and deleting the only one gives -1.
    m_atual = std::min(m_atual, int(m_lista.size()) - 1);
    atualiza();
}

void TfrmNF_Entrada::btnCancelarClick()
{
    if (!confirma(QStringLiteral("Deseja realmente cancelar esta nota com todos os produtos?")))
        return;
    // Reloading is the whole undo: the edit lives in m_nf and m_itens, which atualiza replaces.
    // modo comes last and repaints the grid without the row for a typed item.
    carregaLista();
    atualiza();
    modo(false);
}

void TfrmNF_Entrada::btnPrimeiroClick()
{
    // Moving between invoices uses the list already in memory: the header is as of the last
    // carregaLista, while atualiza reads the items and instalments afresh.
    m_atual = m_lista.isEmpty() ? -1 : 0;
    atualiza();
}

void TfrmNF_Entrada::btnAnteriorClick()
{
    // On the first row, 0 - 1 is raised back to 0, so the button simply stays there. With an empty
    // list the lower bound is -1.
    m_atual = std::max(m_lista.isEmpty() ? -1 : 0, m_atual - 1);
    atualiza();
}

void TfrmNF_Entrada::btnProximoClick()
{
    // On the last of 5 rows, index 4, the step to 5 is cut back to 4. An empty list has -1 as its
    // bound.
    m_atual = std::min(int(m_lista.size()) - 1, m_atual + 1);
    atualiza();
}

void TfrmNF_Entrada::btnUltimoClick()
{
    m_atual = int(m_lista.size()) - 1;
    atualiza();
}

void TfrmNF_Entrada::btnRelatorioClick()
{
    if (QDialog* w = m_s.janela ? m_s.janela(QStringLiteral("TfrmNf_Entrada_Relatorio")) : nullptr)
        w->exec();
}

// Recovers the shown invoice under the same right as an edit. The outcome is not looked at: the
// list and the record are read again either way, so the window shows what is stored now.
void TfrmNF_Entrada::btnRecuperaClick()
{
    const int id = m_nf.inteiro(QStringLiteral("id_nf_entrada"));
    if (id <= 0 || !direito("ALTERA"))
        return;
    const UsuarioNf usuario = m_s.usuario ? m_s.usuario() : UsuarioNf{};
    (void)recuperaNfEntrada(*m_s.conn, id, usuario, dialogosGravacao(), m_nf.texto(shell::kColunaVersao));
    carregaLista();
    atualiza();
}

// Opens the cost analysis on the shown invoice. It is identified by number, issue date and
// supplier, passed as properties before the window runs.
void TfrmNF_Entrada::btnAnaliseClick()
{
    QDialog* w = m_s.janela ? m_s.janela(QStringLiteral("TfrmAnalisa_Custas")) : nullptr;
    if (!w)
        return;
    // The analysis takes the invoice it is to open from these.
    w->setProperty("numero_nf", m_nf.texto(QStringLiteral("numero_nf")));
    w->setProperty("data_emissao", m_nf.data(QStringLiteral("data_emissao")));
    w->setProperty("id_fornecedor", m_nf.inteiro(QStringLiteral("id_fornecedor")));
    // The analysis marks the invoice through this window's record when it is the one shown here.
    w->setProperty("janela_nota", QVariant::fromValue<QObject*>(this));
    w->exec();
    // The registry keeps the analysis window after it closes, so the pointer to this one is taken
    // back and does not linger in it.
    w->setProperty("janela_nota", QVariant());
    // the analysis marks the invoice: its version as it stands now
    carregaLista();
    atualiza();
}

// Marks an invoice as analysed for the analysis window. If another invoice is shown here, it
// returns false and writes nothing, so the caller knows the mark was not made through this window.
bool TfrmNF_Entrada::marcaAnalise(int idNfEntrada, const QDate& data, const QTime& hora)
{
    if (idNfEntrada <= 0 || m_nf.inteiro(QStringLiteral("id_nf_entrada")) != idNfEntrada)
        return false;
    // The mark is written before the version is read; in the other order the record would keep the
    // version from before its own change.
    custos::marcaAnaliseNota(*m_s.conn, idNfEntrada, data, hora);
    // The record takes the mark and the row's new version, so this window's next save is not stale.
    const QString versao = m_s.conn
                               ->selectValue(QStringLiteral("select ") + shell::versaoRegistro()
                                                 + QStringLiteral(" from nf_entrada where id_nf_entrada = :id"),
                                             {{QStringLiteral("id"), idNfEntrada}})
                               .toString();
    // m_nf is a copy of its row in m_lista, so both take the new values. Otherwise moving away and
    // back would bring the old version again.
    QList<Registro*> registros {&m_nf};
    if (m_atual >= 0 && m_atual < m_lista.size())
        registros << &m_lista[m_atual];
    for (Registro* r : registros) {
        r->set(QStringLiteral("analise"), QStringLiteral("SIM"));
        r->set(QStringLiteral("data_analise"), QVariant(data));
        r->set(QStringLiteral("hora_analise"), QVariant(hora));
        r->set(shell::kColunaVersao, versao);
    }
    // Only this box is refreshed. A full repaint of the header would overwrite values typed but
    // not yet read in.
    edtAnalise->setText(QStringLiteral("SIM"));
    return true;
}

void TfrmNF_Entrada::btnContas_PagarClick()
{
    // The branch is asked for only when there is more than one. The accounts window opens
    // afterwards whatever was answered.
    if (carrega(*m_s.conn, QStringLiteral("select * from filiais"), {}).size() > 1)
        if (QDialog* f = m_s.janela ? m_s.janela(QStringLiteral("TfrmEscolhe_Filial")) : nullptr)
            f->exec();
    if (QDialog* w = m_s.janela ? m_s.janela(QStringLiteral("TfrmContas_Pagar")) : nullptr)
        w->exec();
}

void TfrmNF_Entrada::btnXmlClick()
{
    const QString xml = m_nf.texto(QStringLiteral("xml"));
    if (xml.trimmed().isEmpty()) {
        alerta(QStringLiteral("Alerta"), QStringLiteral("Esta nota não possui um XML salvo"));
        return;
    }
    // The file has a fixed name, so opening another invoice's XML replaces the former one. Without
    // a working folder the system's temporary one is used.
    const QString caminho = QDir(m_s.pastaTrabalho.isEmpty() ? QDir::tempPath() : m_s.pastaTrabalho)
                                .filePath(QStringLiteral("temp.xml"));
    QFile f(caminho);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write(xml.toUtf8());
        f.close();
        // The path is captured by value and the window is not, so the removal still works if the
        // window is gone when the timer fires.
        if (m_s.abreArquivo)
            m_s.abreArquivo(caminho);
        // the viewer has had its time to read it
        QTimer::singleShot(10000, [caminho] { QFile::remove(caminho); });
    }
}

void TfrmNF_Entrada::btnDivergenciaClick()
{
    const QString status = m_nf.texto(QStringLiteral("status")).trimmed();
    if (const auto p = permite(AcaoNf::Divergencia, status, m_empresa.confere()); !p.permitido) {
        alerta(p.titulo, p.mensagem);
        return;
    }
    // The status changes only in memory. leCabecalho leaves it alone, so it lasts until the save
    // stores it or a cancel drops it.
    m_nf.set(QStringLiteral("status"), kDivergente);
    edtStatus->setText(kDivergente);
}

void TfrmNF_Entrada::btnExcluir_ItemClick()
{
    if (m_nf.texto(QStringLiteral("tipo_entrada")).trimmed() == QLatin1String("XML")) {
        alerta(QStringLiteral("Alerta"), QStringLiteral("Nota que deu entrada por XML não pode excluir item"));
        return;
    }
    const int linha = dbgItens->currentRow();
    // The row for a new item has an index equal to the number of items, so it is refused here
    // without a question.
    if (linha < 0 || linha >= m_itens.size() || !confirma(QStringLiteral("Deseja realmente deletar este produto?")))
        return;
    // A stored item's id is remembered for the save, as its row in the database still exists. An
    // item typed in this edit has no id and just disappears. The id has to be read before removeAt
    // shifts the list.
    const int id = m_itens[linha].item.inteiro(QStringLiteral("id_nf_entrada_itens"));
    if (id > 0)
        m_excluidos << id;
    m_itens.removeAt(linha);
    calctotal();
}

void TfrmNF_Entrada::btnDesvincular_ItemClick()
{
    const int linha = dbgItens->currentRow();
    if (m_itens.isEmpty() || linha < 0 || linha >= m_itens.size())
        return;
    ItemGrade& g = m_itens[linha];
    // The absence of an access key is what marks the invoice as a manual entry here, not its
    // tipo_entrada.
    if (m_nf.texto(QStringLiteral("chave")).trimmed().isEmpty()) {
        m_s.dialogs->showMessage(QStringLiteral("Entrada manual não possui desvinculação"));
        return;
    }
    if (g.item.inteiro(QStringLiteral("id_produto")) <= 0) {
        m_s.dialogs->showMessage(QStringLiteral("Produto não esta vinculado"));
        return;
    }
    if (const auto p = permite(AcaoNf::Desvincular, m_nf.texto(QStringLiteral("status")).trimmed(), m_empresa.confere());
        !p.permitido) {
        alerta(p.titulo, p.mensagem);
        return;
    }
    if (!confirma(QStringLiteral("Deseja desvincular este item")))
        return;
    // Called at once and not left to the save, so cancelling the edit does not take it back. The
    // supplier's code goes first, because it is found through the product and brand that are
    // cleared below.
    registers::produtos::apagaCodigoFornecedor(*m_s.conn, g.item.inteiro(QStringLiteral("id_produto")),
                                               g.item.inteiro(QStringLiteral("id_marca")),
                                               m_nf.inteiro(QStringLiteral("id_fornecedor")),
                                               g.item.texto(QStringLiteral("codigo_prod_fornec")));
    desligaItemNfEntrada(*m_s.conn, g.item.inteiro(QStringLiteral("id_nf_entrada_itens")));
    g.item.set(QStringLiteral("id_produto"), QVariant());
    g.item.set(QStringLiteral("id_marca"), QVariant());
    // The values that depend on the product are worked out again for the item without its link.
    completaItem(g);
    mostraItens();
}

// Records the supplier's code for the product and brand linked to the item. The supplier is taken
// from m_nf, not from the combo, so one just chosen counts only after leCabecalho.
void TfrmNF_Entrada::ensinaFornecedor(const ItemGrade& g)
{
    const int fornecedor = m_nf.inteiro(QStringLiteral("id_fornecedor"));
    const QString codigo = g.item.texto(QStringLiteral("codigo_prod_fornec")).trimmed();
    if (fornecedor <= 0 || codigo.isEmpty())
        return;
    // The next import of this supplier links the item by itself.
    registers::produtos::gravaCodigoFornecedor(*m_s.conn, g.item.inteiro(QStringLiteral("id_produto")),
                                               g.item.inteiro(QStringLiteral("id_marca")), fornecedor, codigo);
}

// Anything but an XML invoice takes typed items, one with an empty entry type included. The grid's
// extra row, the nature check and vinculaItem rely on this same rule, so they stay in step.
bool TfrmNF_Entrada::aceitaItemNovo() const
{
    return m_editando && m_nf.texto(QStringLiteral("tipo_entrada")).trimmed() != QLatin1String("XML");
}

void TfrmNF_Entrada::vinculaItem(int linha)
{
    // The row past the last one is the grid's new row, for a typed item.
    const bool linhaNova = linha == m_itens.size() || (linha < 0 && m_itens.isEmpty());
    if (!m_editando || (!linhaNova && (linha < 0 || linha >= m_itens.size()))
        || !permite(AcaoNf::Vincular, m_nf.texto(QStringLiteral("status")).trimmed(), m_empresa.confere()).permitido)
        return;
    if (linhaNova && !aceitaItemNovo())
        return;
    // Nothing changes until a product has been chosen; closing the look-up without one leaves the
    // item as it was.
    const auto escolhido = registers::produtos::ui::escolheProduto(
        m_s.janela ? m_s.janela(QStringLiteral("TfrmConsulta_Produtos")) : nullptr, QStringLiteral("PRODUTOS_COMPRA"));
    if (!escolhido || escolhido->idProduto <= 0)
        return;
    if (linhaNova || m_itens[linha].item.texto(QStringLiteral("codigo_prod_fornec")).trimmed().isEmpty()) {
        insereItemDigitado(escolhido->idProduto, escolhido->codigoMarca);
        return;
    }
    ItemGrade& g = m_itens[linha];
    m_altera = false;
    g.item.set(QStringLiteral("id_produto"), escolhido->idProduto);
    g.item.set(QStringLiteral("id_marca"), escolhido->codigoMarca);
    // The two lines below depend on the multiple, so the item must be completed for the new
    // product first. With a multiple of 6, 4 packs at 30.00 give 24 pieces at 5.00.
    completaItem(g);
    g.item.set(QStringLiteral("qtde_real"), g.multiplo * g.item.decimal(QStringLiteral("qcom")));
    g.item.set(QStringLiteral("valor_real"), g.item.decimal(QStringLiteral("vuncom")) / g.multiplo);
    ensinaFornecedor(g);
    mostraItens();
    m_altera = true;
}

// Adds an item to a typed invoice: the product's data goes to the dialog as properties, and the
// finished item comes back as a map of columns.
void TfrmNF_Entrada::insereItemDigitado(int produto, int marca)
{
    QDialog* dialogo = m_s.janela ? m_s.janela(QStringLiteral("TfrmNF_Entrada_insere")) : nullptr;
    if (!dialogo)
        return;
    // The left joins keep a product without barcode, unit, brand or stock row. One with several
    // barcodes would give several rows, hence the limit of one.
    const Registro p = carrega(*m_s.conn,
                               QStringLiteral("select u.descricao as unidade, pr.codigo_produto, pr.descricao, pr.ncm,"
                                              " pr.multiplo_entrada, pc.codigo_barras, m.marca, e.preco_varejo"
                                              " from produtos as pr"
                                              " left join produtos_codigo_barras as pc on pc.id_produto = pr.id_produto"
                                              " left join unidadeprod as u on pr.unidade_entrada = u.codigo"
                                              " left join marca as m on m.codigo = :marca"
                                              " left join estoque as e on e.codigo = pr.id_produto and e.codigo_marca = :marca"
                                              " where pr.id_produto = :id limit 1"),
                               Params{{QStringLiteral("id"), produto}, {QStringLiteral("marca"), marca}})
                           .value(0);
    const QString codigo = p.texto(QStringLiteral("codigo_produto")).trimmed();
    const std::pair<const char*, QVariant> campos[] = {
        {"id_produto", produto},
        {"id_marca", marca},
        {"codigo_produto", codigo},
        {"descricao", p.texto(QStringLiteral("descricao"))},
        {"marca", p.texto(QStringLiteral("marca"))},
        // the product's own code stands for the supplier's
        {"codigo_prod_fornec", codigo},
        {"ncm", p.texto(QStringLiteral("ncm"))},
        {"cean", p.texto(QStringLiteral("codigo_barras"))},
        {"ucom", p.texto(QStringLiteral("unidade"))},
        {"multiplo_entrada", p.inteiro(QStringLiteral("multiplo_entrada"))},
        {"preco_varejo", p.valor(QStringLiteral("preco_varejo"))},
        {"natop", m_nf.texto(QStringLiteral("natop")).trimmed()},
        {"tipo_entrada", m_nf.texto(QStringLiteral("tipo_entrada")).trimmed()},
    };
    for (const auto& [nome, valor] : campos)
        dialogo->setProperty(nome, valor);
    const bool aceito = dialogo->exec() == QDialog::Accepted;
    const QVariantMap colunas = dialogo->property("item").toMap();
    // An accepted dialog with an empty map counts as no item, so no blank line enters the invoice.
    if (!aceito || colunas.isEmpty())
        return;
    m_altera = false;
    // Read in before ensinaFornecedor, which needs the supplier chosen in the combo to be in m_nf
    // already.
    leCabecalho();
    // The nature decided in the dialog goes straight into the record. leCabecalho does not read
    // that box, so the one inside calctotal does not overwrite it.
    m_nf.set(QStringLiteral("natop"), dialogo->property("natop").toString());
    ItemGrade g;
    for (auto i = colunas.cbegin(); i != colunas.cend(); ++i)
        g.item.set(i.key(), i.value());
    completaItem(g);
    m_itens << g;
    ensinaFornecedor(g);
    // Set before calctotal, which puts back the value it finds; set to true only then, the flag
    // would be left false by the repaint.
    m_altera = true;
    calctotal();
}

// Fills the search page by reading all invoices, newest issue date first, and filtering them in
// memory. The list the navigation uses, m_lista, is not touched.
void TfrmNF_Entrada::btnPesquisarClick()
{
    const QString numero = edtPesquisa_Numero->text().trimmed();
    const QString status = cmbPesquisa_Status->currentText();
    const int fornecedor = cmbPesquisa_Fornecedor->currentData().toInt();
    const auto todas = carrega(*m_s.conn,
                               QStringLiteral("select f.razao_social, f.uf, f.plano_de_contas, nf.* from nf_entrada as nf"
                                              " left join fornecedores as f on f.codigo = nf.id_fornecedor"
                                              " order by data_emissao desc, data_saida desc"),
                               {});
    QList<Registro> filtradas;
    for (const Registro& r : todas) {
        // The number matches anywhere in the text: 12 finds 12, 112 and 3120.
        if (!numero.isEmpty() && !r.texto(QStringLiteral("numero_nf")).contains(numero))
            continue;
        if (!status.isEmpty() && status != QLatin1String("TODOS") && r.texto(QStringLiteral("status")).trimmed() != status)
            continue;
        if (fornecedor > 0 && r.inteiro(QStringLiteral("id_fornecedor")) != fornecedor)
            continue;
        filtradas << r;
    }
    dbgTodas->setRowCount(int(filtradas.size()));
    for (int i = 0; i < filtradas.size(); ++i) {
        const Registro& r = filtradas[i];
        const QStringList valores{r.texto(QStringLiteral("numero_nf")), dinheiro(r.decimal(QStringLiteral("vnf"))),
                                  r.texto(QStringLiteral("razao_social")), r.texto(QStringLiteral("status")),
                                  mostraData(r.data(QStringLiteral("data_emissao"))),
                                  mostraData(r.data(QStringLiteral("data_saida"))), r.texto(QStringLiteral("chave"))};
        const bool divergente = r.texto(QStringLiteral("status")).trimmed() == kDivergente;
        for (int c = 0; c < valores.size(); ++c) {
            auto* cel = new QTableWidgetItem(valores[c]);
            // The first cell carries the invoice's id, which no visible column shows; a number
            // alone could belong to invoices of several suppliers.
            if (c == 0)
                cel->setData(Qt::UserRole, r.inteiro(QStringLiteral("id_nf_entrada")));
            if (divergente)
                cel->setBackground(QBrush(kCorDivergente));
            dbgTodas->setItem(i, c, cel);
        }
    }
}

// Closing during an edit goes through the cancel question first. If the user refuses, m_editando
// is still true and the window stays open with the edit intact.
void TfrmNF_Entrada::onClose(platform::ui::CloseAction& action)
{
    if (btnCancelar->isEnabled()) {
        btnCancelarClick();
        if (m_editando) {
            action = platform::ui::CloseAction::None;
            return;
        }
    }
    // The window is hidden and not destroyed, as the registry keeps it for the next opening, when
    // FormShow loads everything again.
    action = platform::ui::CloseAction::Hide;
}

} // namespace kiv::purchasing::ui
