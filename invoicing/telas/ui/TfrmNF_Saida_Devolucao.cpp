/*
 * Creates an adjustment invoice, either an ICMS-ST refund tied to a supplier or an ICMS credit or
 * debit issued to the company's own client record. showEvent refills the lists and resets the
 * fields, and alternaTipo shows the inputs of the chosen type. btnGerarClick calls gera, which
 * collects the fields into an AjusteIcms and writes the records inside a savepoint. If that
 * succeeds, idNfSaida carries the new invoice to the list refresh, the loading step and the
 * transmission, and the dialog closes.
 */
#include "invoicing/telas/ui/TfrmNF_Saida_Devolucao.h"

#include "invoicing/telas/AjusteIcms.h"
#include "invoicing/ValidaNfSaida.h"
#include "invoicing/transmissao/ui/TDMFaturamento.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/decimal/Decimal.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/TypedWindow.h"
#include "platform/ui/AlertFunction.h"
#include "shell/RelogioEmpresa.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <optional>

namespace kiv::invoicing::telas::ui {

TfrmNF_Saida_Devolucao::TfrmNF_Saida_Devolucao(ServicosFerramentasNF s, QWidget* parent) : QDialog(parent), m_s(std::move(s))
{
    setObjectName(QStringLiteral("frmNF_Saida_Devolucao"));
    setWindowTitle(QStringLiteral("Devolução ICMS/ ST"));
    auto* v = new QVBoxLayout(this);
    auto* tipos = new QHBoxLayout;
    rbIcmsSt = new QRadioButton(QStringLiteral("ICMS-ST"), this);
    rbIcmsSt->setObjectName(QStringLiteral("rbIcmsSt"));
    rbIcms = new QRadioButton(QStringLiteral("ICMS"), this);
    rbIcms->setObjectName(QStringLiteral("rbIcms"));
    tipos->addWidget(rbIcmsSt);
    tipos->addWidget(rbIcms);
    tipos->addStretch();
    v->addLayout(tipos);
    gbFornecedor = new QGroupBox(this);
    auto* hf = new QHBoxLayout(gbFornecedor);
    hf->addWidget(new QLabel(QStringLiteral("Fornecedor"), gbFornecedor));
    cbbFornecedor = new QComboBox(gbFornecedor);
    cbbFornecedor->setObjectName(QStringLiteral("cbbFornecedor"));
    cbbFornecedor->setMinimumWidth(260);
    hf->addWidget(cbbFornecedor, 1);
    btnConsultaFornecedor = new QPushButton(QStringLiteral("..."), gbFornecedor);
    btnConsultaFornecedor->setObjectName(QStringLiteral("btnConsultaFornecedor"));
    hf->addWidget(btnConsultaFornecedor);
    v->addWidget(gbFornecedor);
    gbIcms = new QGroupBox(this);
    auto* hi = new QHBoxLayout(gbIcms);
    hi->addWidget(new QLabel(QStringLiteral("Tipo"), gbIcms));
    cbbTipo = new QComboBox(gbIcms);
    cbbTipo->setObjectName(QStringLiteral("cbbTipo"));
    cbbTipo->addItems({QStringLiteral("CREDITO"), QStringLiteral("DEBITO")});
    hi->addWidget(cbbTipo);
    hi->addWidget(new QLabel(QStringLiteral("Data"), gbIcms));
    edtData = new QLineEdit(gbIcms);
    edtData->setObjectName(QStringLiteral("edtData"));
    // The mask takes digits only, but it doesn't check the calendar: 31/02/2024 can be typed and
    // is turned down later, when gera parses it.
    edtData->setInputMask(QStringLiteral("99/99/9999;_"));
    hi->addWidget(edtData);
    v->addWidget(gbIcms);
    auto* f = new QFormLayout;
    edtBase = new QLineEdit(this);
    edtBase->setObjectName(QStringLiteral("edtBase"));
    f->addRow(QStringLiteral("Base"), edtBase);
    edtValor = new QLineEdit(this);
    edtValor->setObjectName(QStringLiteral("edtValor"));
    f->addRow(QStringLiteral("Valor"), edtValor);
    cbbMensagem = new QComboBox(this);
    cbbMensagem->setObjectName(QStringLiteral("cbbMensagem"));
    f->addRow(QStringLiteral("Mensagem especial"), cbbMensagem);
    mmoObs = new QPlainTextEdit(this);
    mmoObs->setObjectName(QStringLiteral("mmoObs"));
    mmoObs->setTabChangesFocus(true); // a plain dialog: Tab leaves the memo
    f->addRow(QStringLiteral("OBS"), mmoObs);
    v->addLayout(f);
    btnGerar = new QPushButton(QStringLiteral("Gerar"), this);
    btnGerar->setObjectName(QStringLiteral("btnGerar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnGerar);
    v->addLayout(botoes);
    // Fields watched by eventFilter, so Enter walks through the form instead of pressing the
    // dialog's default button.
    for (QWidget* w : std::initializer_list<QWidget*> {cbbFornecedor, cbbTipo, edtData, edtBase, edtValor, cbbMensagem, mmoObs})
        w->installEventFilter(this);

    // The two radio buttons exclude each other, so listening to one of them covers a change in
    // either direction.
    connect(rbIcmsSt, &QRadioButton::toggled, this, &TfrmNF_Saida_Devolucao::alternaTipo);
    connect(edtBase, &QLineEdit::editingFinished, this, [this] { formataValor(edtBase); });
    connect(edtData, &QLineEdit::editingFinished, this, [this] { formataValor(edtBase); });
    connect(edtValor, &QLineEdit::editingFinished, this, [this] { formataValor(edtValor); });
    // activated fires on a user's choice only, so refilling the combo in showEvent doesn't
    // overwrite the memo.
    connect(cbbMensagem, &QComboBox::activated, this, [this](int i) {
        const QVariant codigo = cbbMensagem->itemData(i);
        // The blank first entry carries a null code; choosing it leaves the memo's text alone.
        if (codigo.isNull())
            return;
        mmoObs->setPlainText(m_s.conn->selectValue(QStringLiteral("select mensagem from msg_nota_fiscal where codigo= :c"),
                                                   {{QStringLiteral("c"), codigo}})
                                 .toString());
    });
    connect(btnConsultaFornecedor, &QPushButton::clicked, this, [this] {
        const auto codigo = m_s.consultaFornecedor ? m_s.consultaFornecedor(this) : std::nullopt;
        if (!codigo)
            return;
        // The combo lists active suppliers only. A code that isn't in it gives -1, and the current
        // selection stays.
        if (const int i = cbbFornecedor->findData(*codigo); i >= 0)
            cbbFornecedor->setCurrentIndex(i);
    });
    connect(btnGerar, &QPushButton::clicked, this, &TfrmNF_Saida_Devolucao::btnGerarClick);
}

void TfrmNF_Saida_Devolucao::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Cleared on each showing so that an invoice from an earlier use isn't taken for a new one.
    idNfSaida = 0;
    const UsuarioFerramentas u = m_s.usuario ? m_s.usuario() : UsuarioFerramentas {};
    if (m_s.conn->selectValue(QStringLiteral("select codigo from vendedores where nome_de_usuario= :u limit 1"),
                              {{QStringLiteral("u"), u.id}})
            .isNull()) {
        m_s.dialogs->alert(QStringLiteral("Alerta"), QStringLiteral("Nenhum vendedor ligado ao usuário ") + u.nome);
        return;
    }
    cbbFornecedor->clear();
    platform::db::Query q(*m_s.conn, QStringLiteral("select codigo, razao_social from fornecedores where ativo='SIM'"
                                                    " order by razao_social"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        cbbFornecedor->addItem(q.field(1).asString().trimmed(), q.field(0).asInteger());
    // Adding the first item to an empty combo selects it. Resetting to -1 makes the user pick a
    // supplier; until then currentData() is an invalid QVariant.
    cbbFornecedor->setCurrentIndex(-1);
    rbIcmsSt->setChecked(true);
    // Called directly because toggled stays silent when ICMS-ST was already checked, and the
    // visible groups must match the type from the start.
    alternaTipo();
    cbbMensagem->clear();
    cbbMensagem->addItem(QString(), QVariant());
    platform::db::Query m(*m_s.conn, QStringLiteral("select codigo, nome from msg_nota_fiscal order by nome"));
    m.open();
    for (m.first(); !m.eof(); m.next())
        cbbMensagem->addItem(m.field(1).asString().trimmed(), m.field(0).asInteger());
    cbbMensagem->setCurrentIndex(0);
    mmoObs->clear();
    edtBase->clear();
    edtValor->clear();
    edtData->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

// ICMS-ST needs a supplier, while ICMS needs the credit/debit choice and a date, so one group
// replaces the other. For ICMS the base is emptied and locked, so gera passes an empty base;
// switching back unlocks it but doesn't bring the old value back.
void TfrmNF_Saida_Devolucao::alternaTipo()
{
    const bool st = rbIcmsSt->isChecked();
    gbFornecedor->setVisible(st);
    gbIcms->setVisible(!st);
    if (!st)
        edtBase->clear();
    edtBase->setEnabled(st);
}

void TfrmNF_Saida_Devolucao::formataValor(QLineEdit* campo)
{
    if (campo->text().trimmed().isEmpty())
        return;
    // QString::number writes a point whatever the locale, hence the swap to a comma: a parsed
    // 1234.5 becomes "1234,50". If parsing throws, the user gets a message and the text stays for
    // correction.
    try {
        // "#0.00": two decimals, no thousands separator.
        campo->setText(QString::number(valorDigitado(campo->text()).toDouble(), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')));
    } catch (const std::exception&) {
        m_s.dialogs->showMessage(QStringLiteral("Valor inválido"));
    }
}

bool TfrmNF_Saida_Devolucao::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // Enter in the memo generates the invoice instead of adding a line break, as the memo
            // is the last field of the form.
            if (o == mmoObs)
                btnGerarClick();
            else
                focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Returns true once the records are written and the savepoint is committed. A missing product, a
// missing client or a failed validation returns false; other failures are thrown, and
// btnGerarClick shows them.
bool TfrmNF_Saida_Devolucao::gera()
{
    auto& conn = *m_s.conn;
    const UsuarioFerramentas u = m_s.usuario ? m_s.usuario() : UsuarioFerramentas {};
    AjusteIcms a;
    a.base = edtBase->text();
    a.valor = edtValor->text();
    a.obs = mmoObs->toPlainText();
    a.indpres = indpres;
    a.idUsuario = u.id;
    // An ambienteNfe of 0 gives 1 and 1 gives 2. Without a configuration service the fallback 1
    // also gives 2.
    a.tpamb = (m_s.configuracao ? m_s.configuracao().ambienteNfe : 1) + 1;
    a.hoje = shell::hoje_servidor(conn);
    a.data = QDate::fromString(edtData->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
    a.credito = cbbTipo->currentText() == QLatin1String("CREDITO");
    const bool st = rbIcmsSt->isChecked();
    // The product is looked up by this name, so one must be registered for each of the three
    // cases. The check runs before anything is written.
    const QString nomeProduto = st ? QStringLiteral("RESSARCIMENTO DE ICMS ST")
                                   : a.credito ? QStringLiteral("CREDITO FISCAL")
                                               : QStringLiteral("DEBITO FISCAL");
    const std::optional<ProdutoAjuste> prod = produtoAjuste(conn, nomeProduto);
    if (!prod) {
        m_s.dialogs->alert(QStringLiteral("Alerta"), QStringLiteral("Não existe um produto chamado: ") + nomeProduto);
        return false;
    }
    int idCliente = 0;
    if (!st) {
        // The ICMS invoice goes to the client whose trimmed cgc equals the company's cnpj. If
        // several match, the lowest id_cliente wins; no match converts to 0, which is treated as
        // not found.
        idCliente = conn.selectValue(QStringLiteral("select c.id_cliente from clientes c, empresa e where"
                                                    " trim(c.cgc)=trim(e.cnpj) order by c.id_cliente limit 1"))
                        .toInt();
        if (idCliente == 0) {
            m_s.dialogs->alert(QStringLiteral("Alerta"), QStringLiteral("Não existe um cliente com o mesmo cnpj da empresa"));
            return false;
        }
        // Checked for ICMS only, since the date field is hidden for ICMS-ST.
        if (!a.data.isValid())
            throw std::runtime_error("Data inválida");
    }
    // Inside a caller's transaction only a savepoint: the caller's work is its own to commit or undo.
    platform::db::Savepoint sp(conn);
    try {
        if (st) {
            // The order matters: this call returns the warranty number that nfe_icms_st and
            // valida_nf_saida both take.
            const int garantia = insereGarantiaAjuste(conn, cbbFornecedor->currentData(), u.nome, prod->idProduto, prod->marca);
            idNfSaida = nfe_icms_st(conn, garantia, a);
            const bool valida = valida_nf_saida(conn, garantia, QStringLiteral("NFE"), QStringLiteral("FORNECEDOR"), {},
                                                platform::ui::alertFunction(m_s.dialogs))
                                    .ok;
            // Validation runs before the commit, so a rejected invoice is undone together with its
            // warranty record, and idNfSaida doesn't keep the number of an undone invoice.
            if (!valida) {
                idNfSaida = 0;
                sp.rollback();
                return false;
            }
        } else {
            const int pedido = inserePedidoAjuste(conn, idCliente, u.id, prod->idProduto, prod->marca);
            idNfSaida = nfe_icms(conn, pedido, a);
        }
        sp.commit();
    } catch (...) {
        // Reset before rethrowing for the same reason; the exception then reaches btnGerarClick,
        // which alerts with its text.
        idNfSaida = 0;
        sp.rollback();
        throw;
    }
    return true;
}

void TfrmNF_Saida_Devolucao::btnGerarClick()
{
    try {
        // After a failure the dialog stays open with the fields as typed, so the user can correct
        // them and try again.
        if (!gera())
            return;
    } catch (const std::exception& e) {
        m_s.dialogs->alert(QStringLiteral("Alerta"), QString::fromUtf8(e.what()));
        return;
    }
    const auto ts = m_s.transmissao();
    auto& q = ts.dm->qryNF_Saida;
    // An open invoice list is closed and reopened to pick up the new row, then placed on it. A
    // list that isn't open is left closed.
    if (q.isActive()) {
        q.close();
        q.open();
        (void)q.locate(QStringLiteral("id_nf_saida"), idNfSaida);
    }
    // Stays false when the loading service isn't set, returns false or throws, and transmission is
    // then skipped. The invoice is already committed by now, so the dialog still closes with
    // accept().
    bool carregada = false;
    try {
        carregada = ts.notaSaida.carregaNfeNfSaida && ts.notaSaida.carregaNfeNfSaida(idNfSaida);
    } catch (const std::exception& e) {
        m_s.dialogs->alert(QStringLiteral("Alerta"), QString::fromUtf8(e.what()));
    }
    // The window is requested by name; without a window service, transmiteNfe receives a null
    // pointer.
    if (carregada) {
        (void)transmissao::ui::transmiteNfe(m_s.janela ? m_s.janela(QStringLiteral("TfrmGera_NFe")) : nullptr,
                                            idNfSaida);
    }
    accept();
}

} // namespace kiv::invoicing::telas::ui
