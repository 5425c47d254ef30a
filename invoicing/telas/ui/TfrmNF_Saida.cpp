/*
 * Edits and issues outgoing invoices: one row of the data module's invoice query is the current
 * invoice, and its items, orders, instalments, transmissions and keys are reopened by its id
 * whenever that row changes. Editing starts with a new row or a re-read stored one and ends in a
 * save or a cancel. Links to orders and keys reach the database at once during editing, so a
 * version and a copy are kept to check the save and undo the cancel. Issuing rebuilds the invoice
 * from its orders, prepares it and transmits it through a route object. Reopening the invoice
 * query loses the position, so the id is read beforehand and located again afterwards.
 */
#include "invoicing/telas/ui/TfrmNF_Saida.h"

#include "invoicing/transmissao/RegistroEnvios.h"

#include "invoicing/telas/ui/TfrmCad_Msg_Nota_Fiscal.h"
#include "invoicing/telas/ui/TfrmEtiqueta_Transportadora.h"
#include "invoicing/telas/ui/TfrmNF_Saida_Devolucao.h"
#include "invoicing/telas/ui/TfrmNF_Saida_Referenciadas.h"

#include "fiscal/nfe/danfe/TZUDaNFeDANFEFR.h"
#include "fiscal/nfe/webservices/TNFeWebServices.h"
#include "fiscal/nfe/webservices/TZUDaNFe.h"
#include "invoicing/CarregaNfe.h"
#include "invoicing/GeraNfSaida.h"
#include "invoicing/NumeracaoNf.h"
#include "invoicing/ValidaNfSaida.h"
#include "invoicing/telas/AcoesNfSaida.h"
#include "invoicing/telas/RegrasNfSaida.h"
#include "invoicing/telas/RoteiroNfe.h"
#include "invoicing/telas/ui/TfrmNF_Saida_Consulta.h"
#include "invoicing/transmissao/ui/JanelasTransmissao.h"
#include "invoicing/transmissao/ui/TDMFaturamento.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbDateEdit.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DbMemo.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/TypedWindow.h"
#include "platform/ui/UnhandledError.h"
#include "platform/db/DbError.h"
#include "platform/db/Field.h"
#include "shell/Gravacao.h"
#include "shell/Valores.h"
#include "shell/ui/JanelaRegistrada.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kiv::invoicing::telas::ui {

using platform::db::Params;
using platform::db::Query;
using platform::ui::DbGrid;
using platform::ui::DialogButton;
using platform::ui::MessageIcon;

namespace {

// The presence list's entry of a stored code (-1 when none).
int indicePresenca(const QString& codigo)
{
    // Position i of the list stands for codigoPresenca(i), so the loop turns a stored code back
    // into a position from 0 to 6. The stored text is trimmed first because padding would make an
    // equal code differ.
    for (int i = 0; i <= 6; ++i)
        if (codigoPresenca(i) == codigo.trimmed())
            return i;
    // In a combo box the index -1 means no selection, so an unknown or empty code leaves the
    // presence list blank instead of showing a wrong entry.
    return -1;
}

// Turns typed or stored text into a whole number, with 0 for whatever cannot be read: " 45 " gives
// 45, while "12a", "4.5" and empty text give 0. Callers take 0 as "no number", so text that cannot
// be read behaves like an empty field.
int numero(const QString& texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

// ---- state and lists ----

fiscal::nfe::TZUDaNFe& TfrmNF_Saida::nfe()
{
    // The NF-e component belongs to the data module, not to this window, so documents loaded by
    // one action are still there for the next. That is why the actions here clear its invoice list
    // before loading a file.
    return m_s.dm->ZUDaNFe1;
}

// Gives 0 when the query is closed, has no row, or holds a row whose id is still null; the
// handlers test for 0 before they write rows that point to the invoice.
int TfrmNF_Saida::idNfSaida() const
{
    return campoInteiro("id_nf_saida");
}

// Reads a column of the current invoice as trimmed text. A closed query, an unknown column and a
// null value all come back as empty text, so callers need no checks of their own but cannot tell
// null from blank.
QString TfrmNF_Saida::campoTexto(const char* campo) const
{
    const auto& q = m_s.dm->qryNF_Saida;
    // An empty query that is being edited still has a row worth reading: the one just appended to
    // an empty table by "Novo".
    if (!q.isActive() || (q.isEmpty() && !q.isEditing()))
        return {};
    const auto* f = q.findField(QString::fromLatin1(campo));
    return f && !f->isNull() ? f->asString().trimmed() : QString();
}

int TfrmNF_Saida::campoInteiro(const char* campo) const
{
    // Goes through text, so null, blank and non-numeric values all become 0. A column with
    // decimals would also give 0, which limits this to whole-number columns.
    return numero(campoTexto(campo));
}

void TfrmNF_Saida::editaNota()
{
    auto& q = m_s.dm->qryNF_Saida;
    // A row already in edit or append state is left as it is, so several poeCampo calls in a row
    // work on the same pending changes.
    if (!q.isEditing())
        q.edit();
}

// Sets a column of the current invoice and opens the row for editing if needed. It does not post:
// the value stays pending until the caller posts, the user saves, or the row is cancelled.
void TfrmNF_Saida::poeCampo(const char* campo, const QVariant& valor)
{
    editaNota();
    m_s.dm->qryNF_Saida.fieldByName(QString::fromLatin1(campo)).setValue(valor);
}

// Reads what the combo shows, not the stored tipo_faturamento. Handlers that react to the user's
// choice use this; code that works from the saved invoice reads the column instead.
bool TfrmNF_Saida::tipoClienteCombo() const
{
    return cbbTipo_Faturamento->currentText() == QLatin1String("CLIENTE");
}

// Takes the text first and the title second, the reverse of the dialog service, so that the title
// can be left to its default.
void TfrmNF_Saida::alerta(const QString& texto, const QString& titulo)
{
    m_s.dialogs->alert(titulo, texto);
}

// Asks a yes/no question and returns true only on the affirmative button. okCancel selects the
// button pair, and enterSim selects which button is the default: true puts it on Ok or Yes, false
// on Cancel or No.
bool TfrmNF_Saida::pergunta(const QString& texto, bool okCancel, const QString& titulo, bool enterSim)
{
    if (okCancel)
        return m_s.dialogs->ask(titulo, texto, MessageIcon::Question, DialogButton::Ok | DialogButton::Cancel,
                                enterSim ? DialogButton::Ok : DialogButton::Cancel)
            == DialogButton::Ok;
    return m_s.dialogs->ask(titulo, texto, MessageIcon::Question, DialogButton::Yes | DialogButton::No,
                            enterSim ? DialogButton::Yes : DialogButton::No)
        == DialogButton::Yes;
}

// Opens a fresh password window and returns true only when it closes with Ok. Without a window
// factory, or when the factory gives no window, the answer is false, so the protected action stays
// refused.
bool TfrmNF_Saida::senhaEspecial()
{
    if (!m_s.nova)
        return false;
    std::unique_ptr<QDialog> w = m_s.nova(QStringLiteral("TfrmSenha_ORV"));
    if (!w)
        return false;
    return shell::ui::mostraModal(*w) == platform::ui::ModalResult::Ok;
}

void TfrmNF_Saida::focaPedido()
{
    // The order field is enabled only during editing, and a disabled field cannot take the focus.
    if (edtPedido->isEnabled())
        bringToFront(edtPedido);
}

// Builds a new route on each call, so configuration, user and date are those of the moment the
// action starts. Absent callbacks give a default configuration and user 0. The transmission
// callback captures this window, so the returned route must not outlive it.
RoteiroNfe TfrmNF_Saida::roteiro()
{
    RoteiroNfe::Ambiente a;
    a.configuracao = m_s.configuracao ? m_s.configuracao() : ConfiguracaoFaturamento {};
    a.idUsuario = m_s.idUsuario ? m_s.idUsuario() : 0;
    a.hoje = QDate::currentDate();
    a.posAutorizacao = m_s.posAutorizacao;
    a.transmissao = [this](const RoteiroNfe::Envio& e) {
        (void)transmissao::ui::transmiteNfe(m_s.instancia ? m_s.instancia(QStringLiteral("TfrmGera_NFe")) : nullptr,
                                            e.idNfSaida, e.idCondicaoPagamento);
    };
    return RoteiroNfe(m_conn, *m_s.avisos, std::move(a));
}

// Returns the window to browsing and forgets all that belonged to the editing session. The version
// and the copy are lost here, so a cancel must have used them before this call; callers then read
// the invoice again.
void TfrmNF_Saida::saiDaEdicao()
{
    habilita(false);
    habilita_navegacao(true);
    m_editando = false;
    m_nova = false;
    m_versao.clear();
    m_copia.reset();
    m_recusados.clear();
}

// Closes the query before changing its parameter, so that the new value takes part in the next
// open. An empty parameter name means "run again with the parameters already set", as abreListas
// does.
void TfrmNF_Saida::reabre(Query& q, const QString& param, const QVariant& valor)
{
    q.close();
    if (!param.isEmpty())
        q.setParam(param, valor);
    q.open();
}

void TfrmNF_Saida::abreListas()
{
    // Payment conditions and payment types are limited to active ones; the parameters are set here
    // because the loop below reopens the queries without passing any.
    qryCondicao.setParam(QStringLiteral("ativo"), QStringLiteral("SIM"));
    qryModalidade.setParam(QStringLiteral("ativo"), QStringLiteral("SIM"));
    for (Query* q : {&qryCondicao, &qryModalidade, &qryTransportadoras, &qryCfop, &qryMensagens})
        reabre(*q, {}, {});
    auto& dm = *m_s.dm;
    // The condition 1=0 matches no row: these queries open with their columns known but empty,
    // ready to receive new rows without fetching the table.
    for (Query* q : {&dm.qryNF_Saida_Modalidades, &dm.qryNF_Saida_Devolucao}) {
        q->close();
        q->setSql(q == &dm.qryNF_Saida_Modalidades ? QStringLiteral("select * from nf_saida_modalidades where 1=0")
                                                   : QStringLiteral("select * from nf_saida_devolucao where 1=0"));
        q->open();
    }
    // The combos are filled from the queries opened above, so they are reloaded last; done earlier
    // they would show the previous content.
    for (auto* c : {cbbCondicao, cbbModalidade, cbbTransportadora, cbbMensagem_Especial})
        c->reload();
}

// Reads the model 55 invoices again, attaches the text checks to the volume and weight fields, and
// reopens the list page. The current position is lost, so a caller that wants the same invoice
// reads its id first and calls posicionaNota afterwards.
void TfrmNF_Saida::recarregaNotas()
{
    auto& q = m_s.dm->qryNF_Saida;
    q.close();
    q.setSql(QStringLiteral("select * from nf_saida where modelo= :modelo order by id_nf_saida"));
    q.setParam(QStringLiteral("modelo"), QStringLiteral("55"));
    q.open();
    // Volumes and weights typed in the shop's format; a refused text stays in the field with the reason.
    for (const auto& [coluna, rotulo] : {std::pair {"qvol", "Qtde Volumes"}, std::pair {"pesol", "Peso Liquido"},
                                         std::pair {"pesob", "Peso Bruto"}}) {
        // The handlers are attached after the open, when the fields can be found; a column that
        // the query does not have is passed over.
        platform::db::Field* f = q.findField(QString::fromLatin1(coluna));
        if (!f)
            continue;
        // The volume count takes whole numbers of up to nine digits, while both weights take the
        // precision of their own database column.
        const bool inteiro = QLatin1String(coluna) == QLatin1String("qvol");
        f->onSetText = [this, coluna, rotulo, inteiro](platform::db::Field& campo, const QString& texto) {
            // An earlier refusal of this column is forgotten before the new text is judged;
            // otherwise a corrected value would still stop the save.
            m_recusados.remove(QLatin1String(coluna));
            // Emptying the field stores null rather than zero and also counts as a valid answer to
            // an earlier refusal.
            if (texto.trimmed().isEmpty()) {
                campo.clear();
                return;
            }
            const shell::ValorLido v = shell::leValor(
                shell::TipoValor::QuantidadeContada, QString::fromUtf8(rotulo), texto, std::nullopt,
                inteiro ? std::optional(shell::Precisao {9, 0})
                        : shell::precisaoColuna(m_conn, QStringLiteral("nf_saida"), QString::fromLatin1(coluna)));
            // The reason is kept under the column name, because btnGravarClick looks there and
            // refuses to save while an entry remains. The operation is then aborted, so the
            // refused text does not reach setAsString and the field keeps its former value.
            if (!v.ok()) {
                m_recusados.insert(QLatin1String(coluna), v.mensagem);
                alerta(v.mensagem);
                platform::db::abortOperation();
            }
            campo.setAsString(v.valor->toString());
        };
    }
    reabre(qryLista, QStringLiteral("modelo"), QStringLiteral("55"));
}

// Falls back to the first invoice when the id is not in the query, for example after a cancelled
// new invoice has been discarded.
void TfrmNF_Saida::posicionaNota(int id)
{
    if (!m_s.dm->qryNF_Saida.locate(QStringLiteral("id_nf_saida"), id))
        m_s.dm->qryNF_Saida.first();
}

// Each time the window is shown it starts on the first pages, locked for browsing, with the
// invoices read again. The details come last because atualiza_itens needs both a current invoice
// and the opened lists.
void TfrmNF_Saida::FormShow()
{
    pgcPrincipal->setCurrentIndex(0);
    pgcCadastro->setCurrentIndex(0);
    habilita(false);
    habilita_navegacao(true);
    recarregaNotas();
    abreListas();
    m_s.dm->qryNF_Saida.first();
    atualiza_itens();
}

// One edit box serves two columns: the order number for a customer invoice and the warranty number
// for a supplier one. The reload makes it show the newly bound column.
void TfrmNF_Saida::ligaCampoPedido(bool cliente)
{
    edtPedido->setDataField(cliente ? QStringLiteral("num_pedido") : QStringLiteral("num_pedido_devolucao"));
    edtPedido->reload();
}

// The first entry matters, since cbbTipoFaturamentoChange stores it as the default purpose:
// "NORMAL" for a customer and "DEVOLUCAO" for a supplier. Clearing the list drops the shown
// choice, and the reload brings back the one held by the invoice.
void TfrmNF_Saida::itensFinalidade(bool cliente)
{
    cbbFinalidade->clear();
    cbbFinalidade->addItems(cliente ? QStringList {QStringLiteral("NORMAL"), QStringLiteral("AJUSTE"), QStringLiteral("DEVOLUCAO"),
                                                   QStringLiteral("COMPLEMENTAR")}
                                    : QStringList {QStringLiteral("DEVOLUCAO"), QStringLiteral("GARANTIA"), QStringLiteral("AJUSTE"),
                                                   QStringLiteral("COMPLEMENTAR")});
    cbbFinalidade->reload();
}

// Brings the whole window in line with the current invoice row. It must run after anything that
// moves or reopens the invoice query, because the detail queries are tied to the id by parameter
// and do not follow the row by themselves.
void TfrmNF_Saida::atualiza_itens()
{
    auto& dm = *m_s.dm;
    cbbTipo_Faturamento->reload();
    // An empty type counts as a customer invoice, so a row without a type still gets the order
    // field and the customer's list of purposes.
    const bool clienteCombo = tipoClienteCombo() || cbbTipo_Faturamento->currentText().isEmpty();
    ligaCampoPedido(clienteCombo);
    itensFinalidade(clienteCombo);
    const int id = idNfSaida();
    reabre(qryItens, QStringLiteral("id"), id);
    dm.qryNF_Saida_Faturas.close();
    dm.qryNF_Saida_Faturas.setSql(QStringLiteral("select * from nf_saida_faturas where id_nf_saida= :id order by dvenc"));
    dm.qryNF_Saida_Faturas.setParam(QStringLiteral("id"), id);
    dm.qryNF_Saida_Faturas.open();
    // Transmissions come newest first, so after this open the current row is the latest one.
    // Actions that need the authorised transmission locate it by id instead of relying on that
    // order.
    dm.qryNF_Saida_Envios.close();
    dm.qryNF_Saida_Envios.setSql(QStringLiteral("select * from nf_saida_envios where id_nf_saida= :id"
                                                " order by id_nf_saida_envio desc"));
    dm.qryNF_Saida_Envios.setParam(QStringLiteral("id"), id);
    dm.qryNF_Saida_Envios.open();
    reabre(qryDevolucao, QStringLiteral("id"), id);
    reabre(qryPedidos, QStringLiteral("id"), id);
    reabre(qryModalidades, QStringLiteral("id_nf_saida"), id);
    reabre(qryReferenciadas, QStringLiteral("id_nf_saida"), id);
    // The formats are set on fields of open queries, so this has to follow the opens above.
    formataListas();
    // From here the stored type decides, not the combo text used above; it picks the bound column,
    // the label and where the name comes from.
    const bool cliente = campoTexto("tipo_faturamento") == QLatin1String("CLIENTE") || campoTexto("tipo_faturamento").isEmpty();
    ligaCampoPedido(cliente);
    if (!cliente) {
        lblCliente_Titulo->setText(QStringLiteral("Fornecedor"));
        // The partner's name is looked up and written straight into the box: the supplier through
        // the warranty here, the customer through the order below. A number without a match gives
        // a null value and therefore an empty name.
        edtCliente->setText(m_conn.selectValue(QStringLiteral("select f.fantasia from fornecedores as f left join garantias as g"
                                                              " on g.id_fornecedor= f.codigo where id_garantia= :id"),
                                               Params {{QStringLiteral("id"), campoInteiro("num_pedido_devolucao")}})
                                .toString()
                                .trimmed());
        lblPedido->hide();
    } else {
        lblCliente_Titulo->setText(QStringLiteral("Cliente"));
        edtCliente->setText(m_conn.selectValue(QStringLiteral("select c.nome from clientes as c left join pedidos as p"
                                                              " on p.codigo_cliente= c.id_cliente where num_pedido= :id"),
                                               Params {{QStringLiteral("id"), campoInteiro("num_pedido")}})
                                .toString()
                                .trimmed());
        lblPedido->show();
    }
    cbbIndPres->setCurrentIndex(indicePresenca(campoTexto("indpres")));
    // Each refresh locks the item and payment grids again, so an unlock obtained with F10 lasts
    // until the next refresh.
    liberar_grid(true);
    // Remembers the order the invoice was shown with. btnPesquisaPedidoClick compares num_pedido
    // with it to notice that the order has changed since.
    m_pedidoSalvo = campoInteiro("num_pedido");
}

// Sets how amounts are shown, not what is stored. Columns absent from a query and queries not open
// are skipped, so the lists may name more columns than a query returns.
void TfrmNF_Saida::formataListas()
{
    const auto formata = [](Query& q, std::initializer_list<const char*> colunas, const QString& formato) {
        for (const char* c : colunas)
            if (platform::db::Field* f = q.isActive() ? q.findField(QString::fromLatin1(c)) : nullptr)
                f->setDisplayFormat(formato);
    };
    // This pattern groups thousands and shows two decimals, so 1234.5 appears with its cents as
    // 50; the quantity pattern below shows three decimals.
    const QString dinheiro = QStringLiteral("#,##0.00");
    formata(qryItens, {"vuncom", "vprod", "vuntrib", "vfrete", "vseg", "voutro", "vdesc", "vbc", "picms", "vicms", "picmsst",
                       "vicmsst", "i_vbc", "i_pipi", "i_vipi", "p_vbc", "p_ppis", "p_vpis", "c_vbc", "c_pcofins", "c_vcofins",
                       "vcredicmss", "vipidevol", "pdevol", "vbcefet", "picmsefet", "vicmsefet", "vbcstret", "pst",
                       "vicmsstret", "predbc", "vicmsop", "pdif", "vicmsdif", "ref_vbc"},
            dinheiro);
    formata(qryItens, {"qcom"}, QStringLiteral("#,##0.000"));
    formata(qryPedidos, {"valor_frete", "total_bruto", "desconto_produtos", "desconto", "total_devolvido", "total_liquido"},
            dinheiro);
    // The "Valores" page and the instalments show money with its cents.
    formata(m_s.dm->qryNF_Saida, {"vbc", "vicms", "vbcst", "vst", "vprod", "vfrete", "vseg", "vdesc", "vii", "vipi", "vpis",
                                  "vcofins", "voutro", "vnf", "vtottrib", "vipidevol", "ref_vbcibscbs", "ref_gibsuftot_vibsuf",
                                  "ref_gibsmuntot_vibsmun", "ref_gibsmuntot_vcbs"},
            dinheiro);
    formata(m_s.dm->qryNF_Saida_Faturas, {"vdup"}, dinheiro);
}

// Switches the data entry controls between editing (true) and browsing (false). All child widgets
// are visited first and the exceptions are applied after the loop; moved before it, they would be
// overwritten.
void TfrmNF_Saida::habilita(bool flag)
{
    for (QWidget* w : findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w)
            || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QDateEdit*>(w) || qobject_cast<QAbstractItemView*>(w)) {
            // The combos' own editors and views follow their combo.
            if (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QDateEdit*>(w->parentWidget()))
                continue;
            // Of the item views only the DbGrid ones are switched; others are left as they are.
            if (qobject_cast<QAbstractItemView*>(w) && !qobject_cast<DbGrid*>(w))
                continue;
            w->setEnabled(flag);
        }
    }
    // Orders and transmissions stay usable while browsing, because they can be opened or removed
    // outside editing too.
    grdPedidos->setEnabled(true);
    grdEnvios->setEnabled(true);
    // The invoice list works the other way round: choosing another invoice during editing would
    // move the row under the pending changes.
    grdLista->setEnabled(!flag);
    btnAdicionarPedido->setEnabled(flag);
    // The instalment grid is for viewing in both modes, and the partner's name box below stays
    // enabled in both.
    grdFaturas->setEnabled(false);
    edtCliente->setEnabled(true);
}

// The counterpart of habilita: navigation and issuing are open while browsing, save and cancel
// while editing. The two are called with opposite values; with equal ones, the fields and the
// buttons would disagree about the mode.
void TfrmNF_Saida::habilita_navegacao(bool flag)
{
    for (QPushButton* b : {btnAnterior, btnProximo, btnPrimeiro, btnUltimo, btnFechar, btnNFe, btn2Via, btnCartaC, btnCancelarNF,
                           btnFiltro})
        b->setEnabled(flag);
    // Without a rights callback the answer is no, so new, edit and delete stay disabled. While
    // browsing each one follows its own right, and during editing all three are off.
    const auto direito = [this](const char* coluna) { return m_s.direito && m_s.direito(QString::fromLatin1(coluna)); };
    btnNovo->setEnabled(flag && direito("inclui"));
    btnModificar->setEnabled(flag && direito("altera"));
    btnExcluir->setEnabled(flag && direito("exclui"));
    btnCancelar->setEnabled(!flag);
    btnGravar->setEnabled(!flag);
}

// True makes the item and payment grids read-only and false lets them be typed in.
void TfrmNF_Saida::liberar_grid(bool flag)
{
    grdItens->setReadOnly(flag);
    grdModalidades->setReadOnly(flag);
}

// ---- bottom buttons ----

void TfrmNF_Saida::btnNovoClick()
{
    // Asked before any state changes, so a refusal leaves the window browsing the same invoice.
    if (const auto r = recusaNovaNfSaida(m_conn)) {
        alerta(*r);
        return;
    }
    pgcPrincipal->setCurrentIndex(0);
    pgcCadastro->setCurrentIndex(0);
    // This flag makes btnCancelarClick discard the whole new invoice. There is no stored state to
    // return to, so version and copy are emptied as well.
    m_nova = true;
    m_versao.clear();
    m_copia.reset();
    habilita(true);
    habilita_navegacao(false);
    edtCliente->clear();
    // The company's tax regime is an input to the starting values, together with the user and
    // today's date. An absent company row gives an empty regime.
    const QString regime = m_conn.selectValue(QStringLiteral("select coalesce(trim(regime_icms), '') from empresa limit 1")).toString();
    const NovaNfSaida n = novaNfSaida(regime, m_s.idUsuario ? m_s.idUsuario() : 0, QDate::currentDate());
    auto& q = m_s.dm->qryNF_Saida;
    q.append();
    // Writes straight to the row just appended, which is already open for input and needs no
    // editaNota.
    const auto poe = [&q](const char* campo, const QVariant& v) { q.fieldByName(QString::fromLatin1(campo)).setValue(v); };
    poe("id_usuario", n.idUsuario);
    poe("demi", n.demi);
    poe("tpnf", n.tpnf);
    poe("indpres", n.indpres);
    poe("modfrete", n.modfrete);
    poe("pesob", n.pesob);
    poe("pesol", n.pesol);
    poe("qvol", n.qvol);
    poe("nvol", n.nvol);
    poe("esp", n.esp);
    poe("marca", n.marca);
    poe("modelo", n.modelo);
    poe("tipo_faturamento", n.tipoFaturamento);
    poe("finnfe", n.finnfe);
    poe("diferimento", n.diferimento);
    m_editando = true;
    // No payment condition has been saved for a new invoice, so the save compares the chosen one
    // with 0.
    m_condicaoSalva = 0;
    cbbTipo_Faturamento->setFocus();
    atualiza_itens();
    m_pedidoSalvo = 0;
}

void TfrmNF_Saida::btnModificarClick()
{
    // The refusal is checked on the stored invoice before it is read again or unlocked.
    if (const auto r = recusaModificarNfSaida(m_conn, idNfSaida())) {
        alerta(*r);
        return;
    }
    if (m_s.dm->qryNF_Saida.isEmpty())
        return;
    // The invoice as it is stored now, so what is edited and compared on "Gravar" is not an older copy.
    const int id = idNfSaida();
    recarregaNotas();
    posicionaNota(id);
    m_nova = false;
    // Version and copy are taken after the re-read and before the fields open. The version lets
    // the save notice a change made elsewhere; the copy lets "Cancelar" undo order links and keys
    // that reach the database during editing.
    m_versao = versaoNfSaida(m_conn, idNfSaida());
    m_copia = CopiaNfSaida::le(m_conn, idNfSaida());
    habilita(true);
    habilita_navegacao(false);
    // These are the starting points for later comparisons: the order for the search button and the
    // payment condition for the checks on saving.
    m_pedidoSalvo = campoInteiro("num_pedido");
    m_condicaoSalva = campoInteiro("id_condicao_pagamento");
    editaNota();
    m_editando = true;
}

// Saves in stages: check the invoice, check typed volumes and weights, ask for confirmation,
// write, then leave editing and show what was stored. A refusal before the write returns with the
// window still editing.
void TfrmNF_Saida::btnGravarClick()
{
    if (!m_editando)
        return;
    GravacaoNfSaida g;
    g.idNfSaida = idNfSaida();
    g.tipoCombo = cbbTipo_Faturamento->currentText();
    g.tipoFaturamento = campoTexto("tipo_faturamento");
    g.pedido = edtPedido->text();
    // For a customer invoice the number comes from the edit box, so what was just typed is what
    // gets checked. For a supplier invoice that box is bound to num_pedido_devolucao, so
    // num_pedido is read from its column.
    g.numPedido = tipoClienteCombo() ? numero(edtPedido->text()) : campoInteiro("num_pedido");
    g.natop = campoTexto("natop");
    g.placa = campoTexto("placa");
    g.ufVeiculo = campoTexto("uf_veiculo");
    // Both a position in the list and a visible text are required before a payment type counts as
    // chosen; the payment condition follows the same rule.
    g.temModalidade = cbbModalidade->currentIndex() >= 0 && !cbbModalidade->currentText().isEmpty();
    g.temCondicao = cbbCondicao->currentIndex() >= 0 && !cbbCondicao->currentText().isEmpty();
    g.condicaoSalva = m_condicaoSalva;
    g.condicaoNova = campoInteiro("id_condicao_pagamento");
    const ResultadoGravacao r = verificaGravacaoNfSaida(m_conn, g);
    if (r.recusa) {
        alerta(*r.recusa);
        if (r.focaPedido)
            focaPedido();
        return;
    }
    // Null becomes an empty optional, so the volume check can tell "not filled in" from a typed
    // zero.
    const auto decimal = [this](const char* campo) -> std::optional<platform::Decimal> {
        const auto* f = m_s.dm->qryNF_Saida.findField(QString::fromLatin1(campo));
        return f && !f->isNull() ? std::optional<platform::Decimal>(f->asDecimal()) : std::nullopt;
    };
    // A text a field refused is not silently dropped: it is corrected or cleared first.
    std::optional<QString> recusa = m_recusados.isEmpty() ? std::nullopt : std::optional(m_recusados.cbegin().value());
    // The stored values are checked only when no typed text is outstanding. A refused text did not
    // reach its field, so this check would otherwise judge the previous value and let the save go
    // on.
    if (!recusa)
        recusa = recusaVolumesNfSaida(m_conn, {decimal("qvol"), decimal("pesol"), decimal("pesob")});
    if (recusa) {
        alerta(*recusa);
        return;
    }
    // A warning, unlike a refusal, is shown and the save continues to the confirmation.
    if (r.aviso)
        alerta(*r.aviso);
    if (!pergunta(QStringLiteral("Deseja realmente gravar?"), true, QStringLiteral("Alerta"), true))
        return;
    // Written before the screen leaves editing, so a failure leaves it where "Cancelar" still works, with
    // every row still being edited as typed.
    auto& q = m_s.dm->qryNF_Saida;
    // The pending rows of the invoice, the returned keys and the items are noted before the write,
    // so that a failed write can bring them back as typed.
    EdicoesPendentes pendentes;
    pendentes.guarda(q);
    pendentes.guarda(m_s.dm->qryNF_Saida_Devolucao);
    pendentes.guarda(qryItens);
    // Changed, sent or authorised at another workstation: this copy is dropped and the invoice read again.
    const auto releNota = [&](const QString& mensagem) {
        alerta(mensagem);
        // The id is taken before the cancel and the reload, both of which can change the current
        // row.
        const int id = idNfSaida();
        if (q.isEditing())
            q.cancel();
        if (qryItens.isActive() && qryItens.isEditing())
            qryItens.cancel();
        saiDaEdicao();
        recarregaNotas();
        posicionaNota(id);
        atualiza_itens();
    };
    try {
        // The rows are posted by the callback that gravaNfSaida runs, not before it. The version
        // goes along, so a change made elsewhere ends in one of the two handlers below, which drop
        // this copy and read the invoice again.
        gravaNfSaida(m_conn, idNfSaida(), m_versao, [&] { pendentes.posta(); });
    } catch (const shell::GravacaoRecusada& e) {
        releNota(e.mensagem());
        return;
    } catch (const platform::db::RecordChangedError&) {
        releNota(shell::kRegistroAlterado);
        return;
    } catch (const std::exception& e) {
        // After any other failure the typed rows are put back and editing goes on, so the user can
        // try again or cancel.
        try {
            pendentes.restaura();
        } catch (const std::exception&) {
            // The rows cannot be read again (the connection is gone): the failure below says why.
        }
        alerta(shell::mensagemErro(e));
        return;
    }
    saiDaEdicao();
    // Read before the reload, which loses the position. For a new invoice this is the id its row
    // holds after the write.
    const int id = idNfSaida();
    recarregaNotas();
    posicionaNota(id);
    // Must come before the page check below, which decides by whether the item query is empty and
    // so needs this invoice's items loaded. Editing has already ended, or that check would return
    // at once.
    atualiza_itens();
    // Saved on the items or values page, that page shows what the invoice is issued with, as on turning to it.
    pgcCadastroChange();
}

void TfrmNF_Saida::pgcCadastroChange()
{
    // A saved customer invoice not built yet shows the items and values it will be issued with.
    QWidget* pagina = pgcCadastro->currentWidget();
    // Only the second and third pages (positions 1 and 2) trigger the build, and not during
    // editing, because the rebuild reloads the invoice and would drop what is being typed.
    if (m_editando || !pagina || (pagina != pgcCadastro->widget(1) && pagina != pgcCadastro->widget(2)))
        return;
    // Items already present are kept and a transmitted invoice is left as it was sent. The
    // database is asked last, once the cheaper tests have passed.
    if (campoTexto("tipo_faturamento") != QLatin1String("CLIENTE") || !qryItens.isActive() || !qryItens.isEmpty()
        || nfeJaTransmitida(m_conn, idNfSaida()))
        return;
    geraDosPedidos();
}

void TfrmNF_Saida::geraDosPedidos()
{
    // Rebuilds the invoice from its linked orders and shows the result. It returns silently
    // without an invoice, or for a customer invoice with no linked order, as there is nothing to
    // build from; a supplier invoice goes on without orders, using its warranty number.
    const int atual = idNfSaida();
    const QList<int> pedidos = pedidosDaNota(m_conn, atual);
    if (atual == 0 || (campoTexto("tipo_faturamento") == QLatin1String("CLIENTE") && pedidos.isEmpty()))
        return;
    RoteiroNfe::Origem origem;
    origem.idNfSaida = atual;
    origem.pedidos = pedidos;
    origem.numPedidoDevolucao = campoInteiro("num_pedido_devolucao");
    origem.tipoFaturamento = campoTexto("tipo_faturamento");
    origem.tipoCombo = cbbTipo_Faturamento->currentText();
    // The payment condition chosen on screen is passed along when there is one. An invalid or null
    // key leaves it unset, which differs from passing 0.
    if (cbbCondicao->keyValue().isValid() && !cbbCondicao->keyValue().isNull())
        origem.telas.condicaoNfe = cbbCondicao->keyValue().toInt();
    if (cbbIndPres->currentIndex() >= 0)
        origem.telas.presencaNfe = cbbIndPres->currentIndex();
    const int id = roteiro().reconstroi(origem, true);
    recarregaNotas();
    // The rebuild returns the id of the invoice to show. A value of 0 or less means there is none,
    // and the invoice that was current is shown again.
    posicionaNota(id > 0 ? id : atual);
    atualiza_itens();
}

void TfrmNF_Saida::btnGerarClick()
{
    // The rebuild reloads the invoice query, so it is not started over pending changes; a
    // transmitted invoice must stay as the authority received it.
    if (m_editando)
        return;
    if (nfeJaTransmitida(m_conn, idNfSaida())) {
        alerta(QStringLiteral("NFe já transmitida para a SEFAZ."));
        return;
    }
    geraDosPedidos();
}

// Undoes the editing session: pending rows first, then what had already been written to the
// database, then the window state. Answering no leaves everything as it was, which onClose relies
// on.
void TfrmNF_Saida::btnCancelarClick()
{
    if (!pergunta(QStringLiteral("Deseja realmente cancelar?"), true))
        return;
    // Read before the cancel, since cancelling an appended row moves off it and its id would be
    // lost.
    const int id = idNfSaida();
    auto& q = m_s.dm->qryNF_Saida;
    if (q.isEditing())
        q.cancel();
    if (qryItens.isActive() && qryItens.isEditing())
        qryItens.cancel();
    // What was written at once while editing goes: the new invoice, or the rows as "Modificar" found them.
    try {
        // A new invoice is discarded whole, while an edited one gets the rows of its copy back.
        // Both calls receive the version, so it has to be kept up to date after this window's own
        // writes.
        if (m_nova)
            descartaNfSaidaNova(m_conn, id, m_versao);
        else if (m_copia)
            m_copia->restaura(m_conn, m_versao);
    } catch (const std::exception& e) {
        alerta(shell::mensagemErro(e));
    }
    // Runs even if the undo failed: the message has been shown, and the reload below displays what
    // the database really holds.
    saiDaEdicao();
    recarregaNotas();
    posicionaNota(id);
    atualiza_itens();
}

void TfrmNF_Saida::btnExcluirClick()
{
    const int id = idNfSaida();
    if (id == 0)
        return;
    // Refusal comes first, then the confirmation, so the user is not asked about a deletion that
    // cannot happen.
    if (const auto r = recusaExcluirNfSaida(m_conn, id)) {
        alerta(*r);
        return;
    }
    if (!pergunta(QStringLiteral("Deseja realmente excluir este pedido com todos os itens?"), true))
        return;
    // This only informs. The deletion goes on, and the receivables are left for the user to
    // remove.
    if (nfSaidaTemContasReceber(m_conn, id))
        alerta(QStringLiteral("ATENÇÃO Esta nota possui contas a receber, caso seja necesssário estas parcelas precisam ser "
                              "deletadas manualmente"),
               QStringLiteral("alerta"));
    excluiNfSaida(m_conn, id);
    recarregaNotas();
    atualiza_itens();
}

void TfrmNF_Saida::btnPrimeiroClick()
{
    // Moving the invoice query changes only the current row, so this and the other three
    // navigation handlers refresh the details afterwards. The buttons are disabled during editing.
    m_s.dm->qryNF_Saida.first();
    atualiza_itens();
}
void TfrmNF_Saida::btnAnteriorClick()
{
    m_s.dm->qryNF_Saida.prior();
    atualiza_itens();
}
void TfrmNF_Saida::btnProximoClick()
{
    m_s.dm->qryNF_Saida.next();
    atualiza_itens();
}
void TfrmNF_Saida::btnUltimoClick()
{
    m_s.dm->qryNF_Saida.last();
    atualiza_itens();
}

void TfrmNF_Saida::grdListaSelect()
{
    if (!qryLista.isActive() || qryLista.isEmpty())
        return;
    // The list page has its own query, so the chosen id has to be located in the invoice query. If
    // it is not there, the message is shown and the former invoice stays current.
    const int id = qryLista.fieldByName(QStringLiteral("id_nf_saida")).asInteger();
    if (!m_s.dm->qryNF_Saida.locate(QStringLiteral("id_nf_saida"), id))
        alerta(QStringLiteral("Registro não encontrado"));
    atualiza_itens();
    pgcPrincipal->setCurrentIndex(0);
}

void TfrmNF_Saida::btnFiltroClick()
{
    auto* w = platform::ui::windowAs<TfrmNF_Saida_Consulta>(
        m_s.instancia ? m_s.instancia(QStringLiteral("TfrmNF_Saida_Consulta")) : nullptr);
    // Accepting without a row in the result changes nothing. The search window comes from
    // instancia as a plain pointer and is not deleted here.
    if (w && w->exec() == QDialog::Accepted && w->qryNf.isActive() && !w->qryNf.isEmpty()) {
        const int id = w->qryNf.fieldByName(QStringLiteral("id_nf_saida")).asInteger();
        if (!m_s.dm->qryNF_Saida.locate(QStringLiteral("id_nf_saida"), id))
            alerta(QStringLiteral("Não localizado"));
    }
    atualiza_itens();
}

// ---- field reactions ----

void TfrmNF_Saida::cbbTipoFaturamentoChange()
{
    // The user has switched between customer and supplier. The order field and the purposes change
    // first, because the new default purpose is read from the refilled list.
    const bool cliente = tipoClienteCombo();
    ligaCampoPedido(cliente);
    itensFinalidade(cliente);
    poeCampo("finnfe", cbbFinalidade->itemText(0));
    // Both numbers are emptied, since a customer order has no meaning on a supplier invoice, nor a
    // warranty on a customer one. The reloads then show the changed values.
    poeCampo("num_pedido", QVariant());
    poeCampo("num_pedido_devolucao", QVariant());
    cbbFinalidade->reload();
    edtPedido->reload();
}

void TfrmNF_Saida::cbbModFreteClick()
{
    // Without transport there can be no carrier, so the stored one is cleared; other freight modes
    // leave it alone.
    if (cbbModFrete->currentText() == QString::fromUtf8(kSemTransporte)) {
        poeCampo("id_transportadora", QVariant());
        cbbTransportadora->reload();
    }
}

void TfrmNF_Saida::edtCfopExit()
{
    const QString texto = edtCfop->text().trimmed();
    bool ok = false;
    // The code has to be a plain whole number: "5102" is looked up, while "5.102" and empty text
    // are invalid without a query. The number is turned back into text for the lookup, so "05102"
    // is searched as "5102".
    const int codigo = texto.toInt(&ok);
    if (ok && !m_conn.selectValue(QStringLiteral("select 1 from movimentoestoque where codigo= :codigo"),
                                  Params {{QStringLiteral("codigo"), QString::number(codigo)}})
                   .isNull())
        return;
    // This warns and nothing more: the typed text stays and the focus is not held.
    alerta(QStringLiteral("CFOP inválido"));
}

void TfrmNF_Saida::onClose(platform::ui::CloseAction& action)
{
    // Closed while editing: what was written at once goes, as with "Cancelar" (which asks first).
    if (!m_editando)
        return;
    btnCancelarClick();
    // Editing still being on means the user answered no to the cancel question, so the window
    // stays open.
    if (m_editando)
        action = platform::ui::CloseAction::None;
}

bool TfrmNF_Saida::onKeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_Escape) {
        // The order field is enabled during editing and disabled while browsing, so it tells the
        // two modes apart: Escape cancels the first and closes the window in the second.
        if (edtPedido->isEnabled()) {
            btnCancelarClick();
            atualiza_itens();
        } else {
            reject();
        }
        return true;
    }
    if (event.key() == Qt::Key_F10) {
        (void)teclaF10();
        return true;
    }
    // The search button is disabled during editing, so F9 cannot move to another invoice over
    // pending changes.
    if (event.key() == Qt::Key_F9 && btnFiltro->isEnabled()) {
        btnFiltroClick();
        return true;
    }
    return false;
}

bool TfrmNF_Saida::teclaF10()
{
    const bool ok = senhaEspecial();
    // A correct password opens the two grids; a wrong or cancelled one locks them, even if they
    // were open. The value is negated because true means read-only there.
    liberar_grid(!ok);
    return ok;
}

// ---- orders and warranties ----

void TfrmNF_Saida::edtPedidoEnter()
{
    // An empty field opens the search; otherwise the number is looked up as a warranty or as an
    // order, depending on the type shown.
    const QString texto = edtPedido->text().trimmed();
    if (texto.isEmpty()) {
        btnPesquisaPedidoClick();
        return;
    }
    if (!tipoClienteCombo())
        pesq_devolucao(numero(texto));
    else
        pesq_pedido(numero(texto));
}

// Fills the invoice from an order and links the two. The copied values are posted before the link
// is made, so part of this is in the database before "Gravar"; cancelling undoes it through the
// version and the copy.
void TfrmNF_Saida::pesq_pedido(int numPedido)
{
    if (!m_editando)
        return;
    const PedidoDaNota r = pesquisaPedido(m_conn, numPedido, campoTexto("finnfe"), campoInteiro("num_pedido"),
                                          QDateTime::currentDateTime());
    // A refused order stops here, before any value is copied to the invoice.
    if (r.recusa) {
        alerta(*r.recusa);
        focaPedido();
        return;
    }
    // The customer's other open orders are offered for viewing only; the answer does not affect
    // the rest. Without the viewing callback the question is still asked, but nothing opens.
    if (r.outrosEmAberto > 0
        && pergunta(QStringLiteral("Este cliente tem outros ") + QString::number(r.outrosEmAberto)
                        + QStringLiteral(" pedidos em aberto, deseja visualizar?"),
                    false)
        && m_s.mostraConsultas)
        m_s.mostraConsultas(QStringLiteral("Pedidos do cliente que não foram faturados"), sqlPedidosEmAberto(),
                            Params {{QStringLiteral("cliente"), r.codigoCliente}, {QStringLiteral("n"), numPedido}});
    poeCampo("data_duplicata", r.dataDuplicata.isValid() ? QVariant(r.dataDuplicata) : QVariant());
    poeCampo("num_pedido", numPedido);
    edtCliente->setText(r.cliente);
    // The lists stand on the codes when they hold them; what they stand on is stored.
    const auto posiciona = [this](Query& lista, int codigo, const char* campo) {
        if (lista.isActive())
            (void)lista.locate(QStringLiteral("codigo"), codigo);
        poeCampo(campo, lista.isActive() && !lista.isEmpty() ? lista.fieldByName(QStringLiteral("codigo")).value() : QVariant());
    };
    posiciona(qryModalidade, r.modalidade, "id_modalidade_pagamento");
    posiciona(qryCondicao, r.condicao, "id_condicao_pagamento");
    poeCampo("pesob", r.pesob.toString());
    poeCampo("pesol", r.pesol.toString());
    // Freight mode, freight value and carrier are optional: one that the look-up does not supply
    // leaves the invoice's present value in place.
    if (r.modfrete)
        poeCampo("modfrete", *r.modfrete);
    if (r.vfrete)
        poeCampo("vfrete", r.vfrete->toString());
    if (r.transportadora)
        poeCampo("id_transportadora", *r.transportadora);
    poeCampo("natop", r.natop);
    // Posted before linking, so that a new invoice exists as a row, with its id, when ligaPedido
    // refers to it. The row leaves the edit state here, and a later poeCampo opens it again.
    m_s.dm->qryNF_Saida.post();
    if (const auto recusa = ligaPedido(m_conn, idNfSaida(), numPedido)) {
        // Linked to another invoice by another window since the look-up.
        alerta(*recusa);
        // The order number was stored by the post above, so taking it back needs a second post,
        // and with it a newly read version.
        poeCampo("num_pedido", QVariant());
        edtCliente->clear();
        m_s.dm->qryNF_Saida.post();
        if (m_editando)
            m_versao = versaoNfSaida(m_conn, idNfSaida());
        focaPedido();
        return;
    }
    // This screen's own write: the version "Gravar" and "Cancelar" compare with.
    if (m_editando)
        m_versao = versaoNfSaida(m_conn, idNfSaida());
    // A notice only: the order is already linked, and the user decides how to continue.
    if (pedidoGerouNfce(m_conn, numPedido))
        alerta(QStringLiteral("Este pedido gerou NFC-e\r\n\r\nGere uma NF-e Referenciada com o CFOP 5.929 ou 6.929"));
    atualiza_itens();
}

void TfrmNF_Saida::pesq_devolucao(int idGarantia)
{
    // Fills a supplier invoice from a warranty. Unlike pesq_pedido it posts nothing, so the values
    // stay pending until the invoice is saved.
    const GarantiaDaNota r = pesquisaGarantia(m_conn, idGarantia, campoTexto("finnfe"));
    if (r.transportadora) {
        poeCampo("modfrete", textosModFrete().at(1));
        poeCampo("id_transportadora", *r.transportadora);
    }
    if (r.recusa) {
        alerta(*r.recusa);
        focaPedido();
        return;
    }
    // The warranty's own freight text replaces the mode set above, but only if it is one of the
    // texts the combo offers.
    if (textosModFrete().contains(r.frete))
        poeCampo("modfrete", r.frete);
    edtCliente->setText(r.fornecedor);
    poeCampo("natop", r.natop);
    const auto posiciona = [this](Query& lista, int codigo, const char* campo) {
        // Code 0 means the warranty names none, so no search is made.
        if (lista.isActive() && codigo > 0)
            (void)lista.locate(QStringLiteral("codigo"), codigo);
        poeCampo(campo, lista.isActive() && !lista.isEmpty() ? lista.fieldByName(QStringLiteral("codigo")).value() : QVariant());
    };
    posiciona(qryModalidade, r.modalidade, "id_modalidade_pagamento");
    posiciona(qryCondicao, r.condicao, "id_condicao_pagamento");
    poeCampo("infcpl", r.obs);
    // These combos are reloaded so that they show the codes just written to the row.
    for (auto* c : {cbbModalidade, cbbCondicao, cbbTransportadora})
        c->reload();
    cbbModFrete->reload();
}

void TfrmNF_Saida::btnPesquisaPedidoClick()
{
    // The type combo is enabled only during editing, so the search does nothing while browsing.
    if (!cbbTipo_Faturamento->isEnabled())
        return;
    if (!tipoClienteCombo()) {
        const auto g = m_s.consultaGarantia ? m_s.consultaGarantia(this) : std::nullopt;
        if (!g) {
            focaPedido();
            return;
        }
        poeCampo("num_pedido_devolucao", *g);
        edtPedido->reload();
        pesq_devolucao(*g);
        return;
    }
    const auto n = m_s.consultaPedido ? m_s.consultaPedido(this) : std::nullopt;
    if (!n)
        return;
    // The order in the row no longer matches the one shown at the last refresh. For example, with
    // order 100 loaded, switching the type to supplier and back empties the number, and 0 differs
    // from 100. The grouped orders belong to the old number, so they are unlinked after
    // confirmation.
    if (campoInteiro("num_pedido") != m_pedidoSalvo) {
        if (!pergunta(QStringLiteral("Pedido diferente do inicial, isso vai resetar os pedidos agrupados. Deseja continuar?"), false))
            return;
        desligaPedidos(m_conn, idNfSaida());
    }
    poeCampo("num_pedido", *n);
    edtPedido->reload();
    pesq_pedido(*n);
}

// Puts the chosen order number in the box and nothing else; linking it is left to the add button.
// The status is checked here so that an unattended order is refused before it gets that far.
void TfrmNF_Saida::btnPesquisaAgruparClick()
{
    if (!m_editando || !m_s.consultaPedido)
        return;
    const auto n = m_s.consultaPedido(this);
    if (!n)
        return;
    const QString situacao = m_conn.selectValue(QStringLiteral("select coalesce(trim(situacao), '') from pedidos where num_pedido = :n"),
                                                Params {{QStringLiteral("n"), *n}})
                                 .toString();
    if (situacao == QLatin1String("NAO ATENDIDO")) {
        alerta(QStringLiteral("Pedido não atendido não pode ser faturado"));
        return;
    }
    edtAgrupar->setText(QString::number(*n));
}

void TfrmNF_Saida::btnAdicionarPedidoClick()
{
    // Empty or non-numeric text gives 0, and an invoice without an id has nothing to attach an
    // order to.
    const int n = numero(edtAgrupar->text());
    if (n == 0 || idNfSaida() == 0)
        return;
    // A new customer invoice without its order yet: the first one added is the invoice's order.
    if (m_editando && tipoClienteCombo() && campoInteiro("num_pedido") == 0) {
        poeCampo("num_pedido", n);
        edtPedido->reload();
        pesq_pedido(n);
        // When the link is refused, pesq_pedido empties num_pedido again, the comparison fails,
        // and the number stays in the box.
        if (campoInteiro("num_pedido") == n)
            edtAgrupar->clear();
        return;
    }
    const Agrupamento a = agrupaPedido(m_conn, idNfSaida(), n, campoInteiro("num_pedido"));
    if (a.recusa) {
        alerta(*a.recusa);
        edtAgrupar->setFocus();
        return;
    }
    // Nothing was added and nothing was refused, so neither the list nor the freight needs to
    // change.
    if (!a.adicionado)
        return;
    reabre(qryPedidos, QStringLiteral("id"), idNfSaida());
    // The freight is worked out again from all linked orders instead of adding the new order's
    // share, so it stays right however the group was formed. It remains pending until the save.
    poeCampo("vfrete", freteDosPedidos(m_conn, idNfSaida()).toString());
    edtAgrupar->clear();
    edtAgrupar->setFocus();
}

void TfrmNF_Saida::btnDeletarPedidoClick()
{
    if (!qryPedidos.isActive() || qryPedidos.isEmpty())
        return;
    if (!pergunta(QStringLiteral("Deseja realmente deletar?"), false))
        return;
    const int id = idNfSaida();
    desagrupaPedido(m_conn, id, qryPedidos.fieldByName(QStringLiteral("num_pedido")).asInteger());
    reabre(qryPedidos, QStringLiteral("id"), id);
    // As when adding, the freight is recalculated from the orders that remain, after the unlinking
    // has been done.
    poeCampo("vfrete", freteDosPedidos(m_conn, id).toString());
    // Outside editing the link is gone at once, and the freight with it.
    if (!m_editando)
        m_s.dm->qryNF_Saida.post();
}

// ---- returned and referenced keys ----

void TfrmNF_Saida::btnAdicionarDevolucaoClick()
{
    const int id = idNfSaida();
    if (id == 0)
        return;
    // The query matches no row and serves to append one, so the new key is written at once, apart
    // from the invoice's own pending changes.
    Query q(m_conn, QStringLiteral("select * from nf_saida_devolucao where 1=0"));
    q.open();
    q.append();
    q.fieldByName(QStringLiteral("chave")).setValue(edtChave_Devolucao->text().trimmed());
    q.fieldByName(QStringLiteral("id_nf_saida")).setValue(id);
    // An empty percentage is left null and not turned into zero.
    if (!edtPercentual->text().trimmed().isEmpty())
        q.fieldByName(QStringLiteral("percentual")).setAsString(edtPercentual->text().trimmed());
    q.post();
    reabre(qryDevolucao, QStringLiteral("id"), id);
    edtChave_Devolucao->clear();
}

void TfrmNF_Saida::btnDeletarDevolucaoClick()
{
    if (!qryDevolucao.isActive() || qryDevolucao.isEmpty()) {
        alerta(QStringLiteral("Nada para ser deletado"), QStringLiteral("Atenção"));
        return;
    }
    if (!pergunta(QStringLiteral("Deseja realmente deletar?"), true))
        return;
    // The key is removed from the database immediately, even during editing; the reopen then shows
    // what is left.
    apagaDevolucao(m_conn, qryDevolucao.fieldByName(QStringLiteral("id_nf_saida_devolucao")).asInteger());
    reabre(qryDevolucao, QStringLiteral("id"), idNfSaida());
}

void TfrmNF_Saida::btnAdicionarReferenciadaClick()
{
    const int id = idNfSaida();
    const QString chave = edtReferenciada->text().trimmed();
    if (id == 0)
        return;
    // On a refusal the typed key stays in the box to be corrected; it is cleared only after it has
    // been added.
    if (const auto recusa = adicionaReferenciada(m_conn, id, chave)) {
        alerta(*recusa);
        return;
    }
    reabre(qryReferenciadas, QStringLiteral("id_nf_saida"), id);
    edtReferenciada->clear();
}

void TfrmNF_Saida::btnPesquisaReferenciadaClick()
{
    if (!m_editando || !m_s.nova)
        return;
    std::unique_ptr<QDialog> w = m_s.nova(QStringLiteral("TfrmNF_Saida_Referenciadas"));
    if (!w)
        return;
    (void)shell::ui::mostraModal(*w);
    // The choice is read after the window closes, while w still owns it. An empty key means that
    // nothing was chosen.
    auto* escolha = platform::ui::windowAs<TfrmNF_Saida_Referenciadas>(w.get());
    const QString chave = escolha ? escolha->chaveEscolhida().trimmed() : QString();
    if (chave.isEmpty())
        return;
    edtReferenciada->setText(chave);
    // The chosen key goes through the same path as a typed one, so the same refusals apply.
    btnAdicionarReferenciadaClick();
}

void TfrmNF_Saida::btnDeletarReferenciadaClick()
{
    if (!qryReferenciadas.isActive() || qryReferenciadas.isEmpty()) {
        alerta(QStringLiteral("Nada para ser deletado"), QStringLiteral("Atenção"));
        return;
    }
    if (!pergunta(QStringLiteral("Deseja realmente deletar?"), true))
        return;
    apagaReferenciada(m_conn, qryReferenciadas.fieldByName(QStringLiteral("id_nf_saida_referenciada")).asInteger());
    reabre(qryReferenciadas, QStringLiteral("id_nf_saida"), idNfSaida());
}

// ---- issuing the NF-e ----

void TfrmNF_Saida::btnNFeClick()
{
    // Issues the invoice: the refusals and questions come first, then the rebuild, the optional
    // confirmation of instalments, the preparation and the transmission. Each early return before
    // the rebuild leaves the invoice as it was.
    const int atual = idNfSaida();
    const QList<int> pedidos = pedidosDaNota(m_conn, atual);
    if (const auto r = recusaPedidosEmissao(m_conn, pedidos)) {
        alerta(*r);
        return;
    }
    if (atual == 0) {
        alerta(QStringLiteral("Nenhuma NFe para ser transmitida."));
        return;
    }
    // An adjustment invoice is stopped by a warning that the user may override; any answer but Ok
    // ends the issuing.
    if (campoTexto("finnfe") == QLatin1String("AJUSTE")) {
        alerta(QStringLiteral("Esta nota não deve ser transmitida por aqui."));
        if (m_s.dialogs->ask(QStringLiteral("Alerta"), QStringLiteral("Deseja continuar?"), MessageIcon::Warning,
                             DialogButton::Ok | DialogButton::Cancel)
            != DialogButton::Ok)
            return;
    }
    if (nfeJaTransmitida(m_conn, atual)) {
        alerta(QStringLiteral("NFe já transmitida para a SEFAZ."));
        return;
    }
    // The comparison is made for a single linked order, since several orders have no one condition
    // to compare with.
    if (pedidos.size() == 1 && condicaoDiferenteDoPedido(m_conn, pedidos.first(), campoInteiro("id_condicao_pagamento"))
        && !pergunta(QStringLiteral("Condição de pagamento diferente do pedido, vai ser recriado o contas a receber. Deseja continuar?"),
                     false))
        return;
    RoteiroNfe::Origem origem;
    origem.idNfSaida = atual;
    origem.pedidos = pedidos;
    origem.numPedidoDevolucao = campoInteiro("num_pedido_devolucao");
    origem.tipoFaturamento = campoTexto("tipo_faturamento");
    origem.tipoCombo = cbbTipo_Faturamento->currentText();
    if (cbbCondicao->keyValue().isValid() && !cbbCondicao->keyValue().isNull())
        origem.telas.condicaoNfe = cbbCondicao->keyValue().toInt();
    if (cbbIndPres->currentIndex() >= 0)
        origem.telas.presencaNfe = cbbIndPres->currentIndex();
    // A customer invoice whose orders were all unlinked has nothing to be built from.
    if (origem.tipoFaturamento == QLatin1String("CLIENTE") && pedidos.isEmpty()) {
        alerta(QStringLiteral("Adicione pelo menos um pedido para gravar a preparação"));
        return;
    }
    reabre(qryItens, QStringLiteral("id"), atual);
    bool recalcula = true;
    // The question appears only for an invoice that already has a total above zero. With an empty
    // or zero total there is nothing worth keeping, so the recalculation runs unasked.
    if (campoTexto("vnf").isEmpty() ? false : m_s.dm->qryNF_Saida.fieldByName(QStringLiteral("vnf")).asDecimal() > Decimal())
        recalcula = pergunta(QStringLiteral("Deseja recalcular a nota?"), false, QStringLiteral("Alerta"), true);
    // The same route object is used for the rebuild, the preparation and the transmission.
    RoteiroNfe estrada = roteiro();
    const int id = estrada.reconstroi(origem, recalcula);
    auto& faturas = m_s.dm->qryNF_Saida_Faturas;
    const QString nf0001 = m_conn.selectValue(QStringLiteral("select valor from configuracao where codigo = 'NF0001'")).toString().trimmed();
    // The rebuild may have replaced the instalments, so they are read again before the test for
    // emptiness and before they are shown.
    if (id > 0)
        faturas.refresh();
    // The instalments are shown for confirmation only if there are some and the setting NF0001 is
    // "SIM". Closing that window without Ok stops before anything is prepared or transmitted.
    if (faturas.isActive() && !faturas.isEmpty() && nf0001 == QLatin1String("SIM")) {
        auto* w = platform::ui::windowAs<TfrmNF_Saida_Faturas>(
            m_s.instancia ? m_s.instancia(QStringLiteral("TfrmNF_Saida_Faturas")) : nullptr);
        if (!w)
            return;
        w->abre(faturas, id > 0 ? id : atual);
        if (w->showModal() != platform::ui::ModalResult::Ok)
            return;
        faturas.refresh();
    }
    if (id > 0) {
        // The keys of the returned invoices are gathered from the open query, since the
        // preparation needs them as a list.
        QStringList chaves;
        for (qryDevolucao.first(); !qryDevolucao.eof(); qryDevolucao.next())
            chaves << qryDevolucao.fieldByName(QStringLiteral("chave")).asString().trimmed();
        if (!estrada.prepara(origem, id, chaves, nfe(), [this](const QString& t, const QString& m) { alerta(m, t); }))
            return;
        // The invoice is read again between preparation and transmission, so the payment condition
        // passed on is that of the stored row and the window shows what is being sent.
        recarregaNotas();
        posicionaNota(id);
        atualiza_itens();
        estrada.transmite({id, campoInteiro("id_condicao_pagamento"), 0});
    }
    // Reads the transmissions again so the grid shows the outcome of the attempt.
    m_s.dm->qryNF_Saida_Envios.refresh();
}

// ---- actions on transmissions ----

void TfrmNF_Saida::btn2ViaClick()
{
    // Recovers an invoice from its transmission: the document is loaded, the authority is asked
    // about it and, if it is authorised, the authorisation is recorded, the remaining steps are
    // run and the DANFE is printed.
    const int id = idNfSaida();
    if (const auto r = recusaSegundaVia(m_conn, id)) {
        // An authorised invoice whose receivables, boletos and mail never ran gets them now.
        if (!roteiro().concluiAutorizada(id))
            alerta(*r);
        return;
    }
    auto& envios = m_s.dm->qryNF_Saida_Envios;
    if (!envios.isActive() || envios.isEmpty())
        return;
    // An authorised note's file is its authorisation's, whatever rows came after it.
    if (const auto autorizada = envioAutorizado(m_conn, id))
        (void)envios.locate(QStringLiteral("id_nf_saida_envio"), autorizada->id);
    // Taken now because the refresh further down may change the current transmission row.
    const int idEnvio = envios.fieldByName(QStringLiteral("id_nf_saida_envio")).asInteger();
    const QString arquivo = arquivoNfe(m_s.configuracao ? m_s.configuracao().caminhoDfe : QString(),
                                       envios.fieldByName(QStringLiteral("chave")).asString());
    // A missing file is written again from the XML kept with the transmission, creating its folder
    // if needed, because the component loads documents from a file.
    if (!QFileInfo::exists(arquivo)) {
        QDir().mkpath(QFileInfo(arquivo).absolutePath());
        QFile f(arquivo);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(envios.fieldByName(QStringLiteral("xml")).asString().toUtf8());
    }
    auto& emissor = m_s.dm->emissor;
    // Earlier documents are cleared first, so the query and the printing deal with this invoice
    // alone.
    nfe().NotasFiscais().Clear();
    if (!nfe().NotasFiscais().LoadFromFile(arquivo) || !emissor.temDocumento())
        return;
    emissor.consultar();
    // Status 100 is the authority's answer for an authorised NF-e; any other answer ends here with
    // nothing recorded.
    if (emissor.cStat() != 100)
        return;
    RoteiroNfe estrada = roteiro();
    estrada.registraAutorizacaoRecuperada(idEnvio, id, emissor.nNF(), emissor.chave(), emissor.xml());
    envios.refresh();
    (void)estrada.concluiAutorizada(id);
    auto& danfe = m_s.dm->ZUDaNFeDANFEFR1;
    // The printing settings sit on the data module's shared component, so they are set before each
    // print rather than taken as left by an earlier one.
    danfe.MostraPreview = true;
    danfe.MostraSetup = false;
    danfe.Impressora = m_s.dm->leConfiguracao(QStringLiteral("NFE"), QStringLiteral("IMPRESSORA"));
    danfe.ExibeTotalTributosItem = true;
    danfe.MargemEsquerda = 0;
    danfe.MargemDireita = 0;
    danfe.FastFile() = (m_s.configuracao ? m_s.configuracao().pastaPrograma : QString()) + QStringLiteral("dfe/DANFeRetrato.fr3");
    nfe().NotasFiscais().Imprimir();
}

void TfrmNF_Saida::btnImprimirClick()
{
    // Reprints an authorised invoice and offers to mail it. Unlike btn2ViaClick, it needs the file
    // to be in the folder already and does not write it from the stored XML.
    const auto autorizada = envioAutorizado(m_conn, idNfSaida());
    if (!autorizada) {
        alerta(QStringLiteral("Nenhuma nota para fazer segunda via"), QStringLiteral("alerta"));
        return;
    }
    auto& envios = m_s.dm->qryNF_Saida_Envios;
    if (envios.isActive())
        (void)envios.locate(QStringLiteral("id_nf_saida_envio"), autorizada->id);
    // Loading, the query to the authority, printing and mailing all sit in this block, so a
    // failure in any of them becomes a message.
    try {
        auto& emissor = m_s.dm->emissor;
        const ConfiguracaoFaturamento cfg = m_s.configuracao ? m_s.configuracao() : ConfiguracaoFaturamento {};
        nfe().NotasFiscais().Clear();
        const QString arquivo = arquivoNfe(cfg.caminhoDfe, autorizada->chave);
        if (!QFileInfo::exists(arquivo) || !nfe().NotasFiscais().LoadFromFile(arquivo) || !emissor.temDocumento()) {
            alerta(QStringLiteral("Não foi localizada esta nfe para re-impressão"));
            return;
        }
        // The authority is asked only if the loaded document does not already carry status 100, so
        // an authorised file can be reprinted without a query. The second test judges the answer.
        if (emissor.cStat() != 100)
            emissor.consultar();
        if (emissor.cStat() != 100) {
            alerta(QStringLiteral("NF não autorizada para impressão"));
            return;
        }
        auto& danfe = m_s.dm->ZUDaNFeDANFEFR1;
        danfe.FastFile() = cfg.pastaPrograma + QStringLiteral("dfe/DANFeRetrato.fr3");
        danfe.MostraPreview = true;
        danfe.MostraSetup = false;
        danfe.Impressora = m_s.dm->leConfiguracao(QStringLiteral("NFE"), QStringLiteral("IMPRESSORA"));
        danfe.ExibeTotalTributosItem = true;
        nfe().NotasFiscais().Imprimir();
        if (!m_s.dialogs->askYesNo(QStringLiteral("Alerta"), QStringLiteral("Deseja enviar a nota para o cliente?")))
            return;
        const int cliente = clienteDoPedido(m_conn, campoInteiro("num_pedido"));
        const QString copia = m_s.dm->leConfiguracao(QStringLiteral("EMAIL"), QStringLiteral("EMAILCOPIA"));
        auto destino = destinoEmailNfe(m_conn, cliente, copia);
        // With no recipient and no contact in the "NFE" sector, the contacts window is offered
        // once and the recipient is looked up again. If there is still none, the invoice stays
        // printed but not mailed.
        if (!destino && m_conn.selectValue(QStringLiteral("select 1 from clientes_contatos where id_cliente = :id and setor = 'NFE'"),
                                           Params {{QStringLiteral("id"), cliente}})
                            .isNull()) {
            if (m_s.contatosCliente)
                m_s.contatosCliente(cliente);
            destino = destinoEmailNfe(m_conn, cliente, copia);
        }
        if (!destino)
            return;
        const QString fantasia = m_conn.selectValue(QStringLiteral("select coalesce(trim(fantasia), '') from empresa limit 1")).toString();
        const QStringList corpo {QStringLiteral("NFE enviada por ") + fantasia};
        emissor.nota().EnviarEmail(destino->para, QStringLiteral("Nfe"), &corpo, true, &destino->copias, nullptr, nullptr, true,
                                   nullptr);
    } catch (const std::exception& e) {
        alerta(transmissao::mensagemDe(e));
    }
}

void TfrmNF_Saida::btnDownloadClick()
{
    auto& envios = m_s.dm->qryNF_Saida_Envios;
    if (!envios.isActive() || envios.isEmpty())
        return;
    // The first two digits of an IBGE municipality code are the state code, which the distribution
    // service needs: 3550308 gives 35.
    const QVariant ibge = m_conn.selectValue(QStringLiteral("select coalesce(trim(id_municipio_ibge), '') from empresa limit 1"));
    const QString cnpj = m_conn.selectValue(QStringLiteral("select coalesce(trim(cnpj), '') from empresa limit 1")).toString();
    (void)nfe().DistribuicaoDFePorChaveNFe(ibge.toString().left(2).toInt(), cnpj,
                                           envios.fieldByName(QStringLiteral("chave")).asString().trimmed());
    // The destination is asked for after the download; an empty path means the user gave up, and
    // the answer is not saved.
    const QString destino = m_s.arquivoDownload ? m_s.arquivoDownload() : QString();
    if (destino.isEmpty())
        return;
    QFile f(destino);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(nfe().WebServices().DistribuicaoDFe.RetWS().toUtf8());
}

void TfrmNF_Saida::btnCancelarNFClick()
{
    const int id = idNfSaida();
    // A cancelled invoice is not cancelled twice; its cancellation document is printed again
    // instead.
    if (const auto c = envioDaNota(m_conn, id, QStringLiteral("CANCELADA"))) {
        alerta(QStringLiteral("Nota já foi cancelada."));
        m_s.dm->imprime_cancelamento_nf(c->id);
        return;
    }
    const auto a = envioAutorizado(m_conn, id);
    if (!a) {
        alerta(QStringLiteral("Nenhuma nota autorizada para cancelar"));
        return;
    }
    auto& envios = m_s.dm->qryNF_Saida_Envios;
    (void)envios.locate(QStringLiteral("id_nf_saida_envio"), a->id);
    const QString arquivo = arquivoNfe(m_s.configuracao ? m_s.configuracao().caminhoDfe : QString(), a->chave);
    // The cancellation window works on the document loaded below, so the stored XML must exist in
    // the invoice folder.
    if (!QFileInfo::exists(arquivo)) {
        alerta(QStringLiteral("Arquivo XML não encontrado na pasta padrão das notas"));
        return;
    }
    // The warning about receivables does not stop the cancellation; it reminds the user to remove
    // them by hand.
    if (nfSaidaTemContasReceber(m_conn, id))
        alerta(QStringLiteral("ATENÇÃO: Esta nota possui contas a receber, caso seja necesssário estas parcelas precisam ser "
                              "excluidas manualmente"),
               QStringLiteral("alerta"));
    nfe().NotasFiscais().Clear();
    (void)nfe().NotasFiscais().LoadFromFile(arquivo);
    if (auto* w = platform::ui::windowAs<transmissao::ui::TfrmNF_Cancelamento>(
            m_s.instancia ? m_s.instancia(QStringLiteral("TfrmNF_Cancelamento")) : nullptr)) {
        w->CodCliente = clienteDasContasReceber(m_conn, id);
        // The window receives the invoice and the customer before it is shown; it may be a reused
        // instance still holding those of an earlier cancellation.
        w->idNfSaida = id;
        (void)w->showModal();
    }
    // Read again whatever the window's result, so a new cancellation row shows up in the grid.
    envios.refresh();
}

void TfrmNF_Saida::btnCartaCClick()
{
    const int id = idNfSaida();
    const auto a = envioAutorizado(m_conn, id);
    // One message covers both cases: an invoice already cancelled and one without an authorised
    // transmission.
    if (envioDaNota(m_conn, id, QStringLiteral("CANCELADA")) || !a) {
        alerta(QStringLiteral("Nota cancelada não pode fazer carta de correção"));
        return;
    }
    auto& envios = m_s.dm->qryNF_Saida_Envios;
    (void)envios.locate(QStringLiteral("id_nf_saida_envio"), a->id);
    const QString arquivo = arquivoNfe(m_s.configuracao ? m_s.configuracao().caminhoDfe : QString(), a->chave);
    if (!QFileInfo::exists(arquivo)) {
        alerta(QStringLiteral("Arquivo XML não encontrado na pasta padrão das notas"));
        return;
    }
    // The correction letter refers to the loaded document, so the list is emptied first and then
    // holds this invoice.
    nfe().NotasFiscais().Clear();
    (void)nfe().NotasFiscais().LoadFromFile(arquivo);
    if (auto* w = platform::ui::windowAs<transmissao::ui::TfrmCarta_Correcao>(
            m_s.instancia ? m_s.instancia(QStringLiteral("TfrmCarta_Correcao")) : nullptr)) {
        w->idNfSaida = id;
        (void)w->showModal();
    }
    envios.refresh();
}

void TfrmNF_Saida::btnDeletarEnvioClick()
{
    auto& envios = m_s.dm->qryNF_Saida_Envios;
    if (!envios.isActive() || envios.isEmpty())
        return;
    const QString status = envios.fieldByName(QStringLiteral("status")).asString();
    // The order of the tests matters: a status that can never be deleted is refused without asking
    // for a password, and the password is asked only for a status that requires one.
    if (envioNuncaApagado(status) || (envioPedeSenha(status) && !senhaEspecial())) {
        alerta(QStringLiteral("Essa transmissão de NFe não pode ser deletada"));
        return;
    }
    // The default button is No, so pressing Enter by reflex does not delete the transmission.
    if (m_s.dialogs->ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente deletar?"), MessageIcon::Warning,
                         DialogButton::Yes | DialogButton::No, DialogButton::No)
        != DialogButton::Yes)
        return;
    transmissao::RegistroEnvios(m_conn).apaga(envios.fieldByName(QStringLiteral("id_nf_saida_envio")).asInteger());
    envios.refresh();
}

void TfrmNF_Saida::grdEnviosDblClick()
{
    auto& envios = m_s.dm->qryNF_Saida_Envios;
    if (!envios.isActive() || envios.isEmpty())
        return;
    // The viewer lives only for this call; it is loaded with the transmission's id before it is
    // shown.
    TfrmNf_ver ver(m_conn, this);
    ver.abre(envios.fieldByName(QStringLiteral("id_nf_saida_envio")).asInteger());
    (void)ver.showModal();
}

void TfrmNF_Saida::btnIncNumClick()
{
    // An absent permission callback counts as a refusal, so the numbering cannot be advanced by
    // default.
    if (!m_s.liberacao || !m_s.liberacao(QString::fromLatin1(kProgramaNfSaida), QStringLiteral("master"), QString())) {
        alerta(QStringLiteral("Sem permissão para acessar"));
        return;
    }
    if (!pergunta(QStringLiteral("Deseja realmente incrementar a numeracao?"), true, QStringLiteral("alerta")))
        return;
    (void)consomeNumeroNfe(m_conn, m_s.idUsuario ? m_s.idUsuario() : 0);
    // The invoices are read again after the number has been used, and the window moves to the last
    // one.
    recarregaNotas();
    m_s.dm->qryNF_Saida.last();
    atualiza_itens();
}

void TfrmNF_Saida::btnInuNumClick()
{
    // The window comes from instancia and is not owned here, unlike those from nova, which are
    // destroyed when their handler ends.
    if (QDialog* w = m_s.instancia ? m_s.instancia(QStringLiteral("TfrmInutilizacao_Num")) : nullptr)
        (void)shell::ui::mostraModal(*w);
}

void TfrmNF_Saida::btnDevRessClick()
{
    if (std::unique_ptr<QDialog> w = m_s.nova ? m_s.nova(QStringLiteral("TfrmNF_Saida_Devolucao")) : nullptr) {
        // the adjustment invoice takes this invoice's presence
        if (auto* ajuste = platform::ui::windowAs<TfrmNF_Saida_Devolucao>(w.get()); ajuste && !campoTexto("indpres").isEmpty())
            ajuste->indpres = campoTexto("indpres");
        (void)w->exec();
    }
}

void TfrmNF_Saida::btnEtiquetaClick()
{
    QDialog* w = m_s.instancia ? m_s.instancia(QStringLiteral("TfrmEtiqueta_Transportadora")) : nullptr;
    if (!w)
        return;
    if (auto* etiqueta = platform::ui::windowAs<TfrmEtiqueta_Transportadora>(w)) {
        // The label window is filled before it opens with the order, the volumes and the type as
        // they are on screen now, including values not saved yet. The flag tells it that it was
        // opened from an invoice.
        etiqueta->edtPedido->setText(edtPedido->text().trimmed());
        etiqueta->edtVolumes->setText(edtQvol->text().trimmed());
        etiqueta->tipoFaturamento = tipoClienteCombo() ? QStringLiteral("CLIENTE") : QStringLiteral("FORNECEDOR");
        etiqueta->abertaPelaNota = true;
    }
    (void)w->exec();
}

void TfrmNF_Saida::btnEnviarClick()
{
    // The button just shows this message; nothing is sent.
    m_s.dialogs->showMessage(QStringLiteral("Funcionalidade indisponível"));
}

} // namespace kiv::invoicing::telas::ui
