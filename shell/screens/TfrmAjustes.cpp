/*
 * Lets an administrator look up and edit raw rows of four tables, and writes a log record after a
 * post on the first or second grid. abre grants access through a flag, abreQry1 tests it before it
 * runs a statement, and onClose takes it back. Each tab's button builds a select and hands it to
 * abreQry1. On the first two tabs, opening or scrolling qry1 then reloads qry2 with the child
 * rows. A post on qry1 first asks for a reason, which waits in m_motivo until the log record is
 * written.
 */
#include "shell/screens/TfrmAjustes.h"

#include "platform/db/DbError.h"
#include "platform/text/Numbers.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "shell/Logs.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kiv::shell {

namespace {

// The values are tab positions. They must match the order in which buildUi adds the tabs and the
// order of the rows in gravaAuditoria.
enum Aba { Caixa = 0, Pedidos = 1, Receber = 2, Pagar = 3 };

} // namespace

// The data module, the log module and the dialogs are held by reference, so they must outlive the
// window.
TfrmAjustes::TfrmAjustes(Tdmgeral& dm, TDMSeparado& separado, platform::ui::DialogService& dialogs,
                         AcessoAdministrador acesso, QWidget* parent)
    : BaseWindow(parent), qry1(dm.UniConnection1), qry2(dm.UniConnection1), qry3(dm.UniConnection1), m_dm(dm),
      m_separado(separado), m_dialogs(dialogs), m_acesso(std::move(acesso))
{
    qry1.setName(QStringLiteral("qry1"));
    qry2.setName(QStringLiteral("qry2"));
    qry3.setName(QStringLiteral("qry3"));
    // The two hooks work as a pair: the first stores the reason or stops the post, the second uses
    // it.
    qry1.onBeforePost = [this](platform::db::Dataset&) { qry1BeforePost(); };
    qry1.onAfterPost = [this](platform::db::Dataset&) { gravaAuditoria(); };
    qry2.onAfterPost = [this](platform::db::Dataset&) { gravaAuditoria(); };
    qry1.onAfterScroll = [this](platform::db::Dataset&) { qry1AfterScroll(); };
    // Opening counts as a move, so the child rows of the first record appear without a scroll.
    qry1.onAfterOpen = [this](platform::db::Dataset&) { qry1AfterScroll(); };
    // A replaceable source for the current date. FormShow calls it without a test, so it must not
    // be left empty.
    hoje = [] { return QDate::currentDate(); };
    buildUi();
}

void TfrmAjustes::buildUi()
{
    setObjectName(QStringLiteral("frmAjustes"));
    setWindowTitle(QStringLiteral("Ajustes"));
    resize(967, 518);
    auto* lay = new QVBoxLayout(this);
    pgc1 = new QTabWidget(this);
    pgc1->setObjectName(QStringLiteral("pgc1"));
    pgc1->setMaximumHeight(90);
    // Builds one tab with its label, edit and filter button, and returns the edit so that the
    // caller can keep it.
    auto aba = [this](const QString& titulo, const QString& rotulo, const char* edit, const char* botao,
                      void (TfrmAjustes::*h)()) {
        auto* w = new QWidget(pgc1);
        auto* l = new QHBoxLayout(w);
        l->addWidget(new QLabel(rotulo, w));
        auto* e = new QLineEdit(w);
        e->setObjectName(QString::fromLatin1(edit));
        l->addWidget(e);
        auto* b = new QPushButton(QStringLiteral("Filtro"), w);
        b->setObjectName(QString::fromLatin1(botao));
        // The handler pointer is captured by value because the click comes long after this helper
        // has returned.
        connect(b, &QPushButton::clicked, this, [this, h] { platform::ui::guarded(this, [&] { (this->*h)(); }); });
        l->addWidget(b);
        l->addStretch();
        pgc1->addTab(w, titulo);
        return e;
    };
    edtCaixa = aba(QStringLiteral("Caixa"), QStringLiteral("Data"), "edtCaixa", "btnCaixa", &TfrmAjustes::btnCaixaClick);
    edtPedido = aba(QStringLiteral("Pedidos"), QStringLiteral("Pedido"), "edtPedido", "btnPedidos",
                    &TfrmAjustes::btnPedidosClick);
    edtReceber = aba(QStringLiteral("Contas Receber"), QStringLiteral("Titulo"), "edtReceber", "btnReceber",
                     &TfrmAjustes::btnReceberClick);
    edtPagar = aba(QStringLiteral("Contas Pagar"), QStringLiteral("Titulo"), "edtPagar", "btnPagar",
                   &TfrmAjustes::btnPagarClick);
    // Connected only after the tabs exist: adding the first tab changes the current index and
    // emits this signal, and pgc1Change would then use dbgrd3 while it is still null.
    connect(pgc1, &QTabWidget::currentChanged, this, [this] { platform::ui::guarded(this, [&] { pgc1Change(); }); });
    lay->addWidget(pgc1);
    btnSenhaEspecial = new QPushButton(QStringLiteral("Senha especial"), this);
    btnSenhaEspecial->setObjectName(QStringLiteral("btnSenhaEspecial"));
    connect(btnSenhaEspecial, &QPushButton::clicked, this,
            [this] { platform::ui::guarded(this, [&] { btnSenhaEspecialClick(); }); });
    auto* barra = new QHBoxLayout;
    barra->addStretch();
    barra->addWidget(btnSenhaEspecial);
    lay->addLayout(barra);
    // Ties one query to one grid through its data source. The weights 3, 2 and 1 share out the
    // free height; while the third grid is hidden, the other two divide it 3 to 2.
    auto grade = [this, lay](platform::ui::DataSource& ds, platform::db::Query& q, const char* nome, int peso) {
        auto* g = new platform::ui::DbGrid(this);
        g->setObjectName(QString::fromLatin1(nome));
        ds.setDataset(&q);
        g->setDataSource(&ds);
        g->setReadOnly(false);
        lay->addWidget(g, peso);
        return g;
    };
    dbgrd1 = grade(m_ds1, qry1, "dbgrd1", 3);
    dbgrd2 = grade(m_ds2, qry2, "dbgrd2", 2);
    dbgrd3 = grade(m_ds3, qry3, "dbgrd3", 1);
}

// The flag must be set before the window is shown, because the filters do nothing without it. The
// call returns after the window closes, and true means that access was granted, not that something
// was changed.
bool TfrmAjustes::abre()
{
    m_liberado = m_acesso.libera(m_dialogs);
    if (!m_liberado)
        return false;
    showModal();
    return true;
}

// The window is hidden rather than destroyed and can be shown again, so the permission is dropped
// here and the next use has to pass through abre.
void TfrmAjustes::onClose(platform::ui::CloseAction& action)
{
    m_liberado = false;
    action = platform::ui::CloseAction::Hide;
}

// Runs at each showing and goes back to today's date and the first tab. It starts no query; the
// rows come when a filter button is pressed.
void TfrmAjustes::FormShow()
{
    edtCaixa->setText(hoje().toString(QStringLiteral("dd/MM/yyyy")));
    pgc1->setCurrentIndex(Caixa);
    // Called directly because setCurrentIndex emits no signal when the first tab is already the
    // current one, and the third grid would then stay visible.
    pgc1Change();
    btnSenhaEspecial->setVisible(bool(gravaSenhaEspecial));
}

// Nothing is stored until both entries agree, and cancelling a prompt leaves without a message.
void TfrmAjustes::btnSenhaEspecialClick()
{
    // The window may have stood open: the right and the administrator password again, then the new password
    // twice. Only its salted hash is kept.
    if (!gravaSenhaEspecial || !m_acesso.libera(m_dialogs))
        return;
    const QString titulo = QStringLiteral("Senha especial");
    QString nova;
    if (!m_dialogs.inputPassword(titulo, QStringLiteral("Digite a nova senha especial"), nova))
        return;
    // Trimming serves only this test. An entry such as " ab " is accepted, compared and handed on
    // with its spaces.
    if (nova.trimmed().isEmpty()) {
        m_dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("A senha especial não pode ficar vazia."));
        return;
    }
    QString repetida;
    if (!m_dialogs.inputPassword(titulo, QStringLiteral("Digite a nova senha especial de novo"), repetida))
        return;
    if (repetida != nova) {
        m_dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("As senhas digitadas não conferem; nada foi gravado."));
        return;
    }
    gravaSenhaEspecial(nova);
    // Logged after the save, so a save that throws leaves no record of a change. The record names
    // the event and not the password.
    LogRecord r;
    r.tabela = QStringLiteral("CONFIGURACAO");
    r.tipo = QStringLiteral("ALERTA");
    r.descricao = QStringLiteral("SENHA ESPECIAL ALTERADA NA TELA AJUSTE");
    gravaLog(m_separado, usuario(), r);
    m_dialogs.showMessage(QStringLiteral("Senha especial gravada."));
}

void TfrmAjustes::pgc1Change()
{
    dbgrd3->setVisible(pgc1->currentIndex() != Caixa);
}

// The four filters all come through here, which makes this the one place where the permission is
// tested. An empty `parametro` means that the statement takes no parameter, and `valor` is then
// ignored. Opening qry1 fires its hook, which refreshes qry2.
void TfrmAjustes::abreQry1(const QString& sql, const QString& tabela, const QString& chave, const QString& parametro,
                           const QVariant& valor)
{
    // changes reach the tables only for an administrator who passed both checks
    if (!m_liberado)
        return;
    qry1.close();
    qry1.setSql(sql);
    qry1.setUpdateTable(tabela);
    qry1.setKeyFields(chave);
    if (!parametro.isEmpty())
        qry1.setParam(parametro, valor);
    qry1.open();
    dbgrd1->reload();
}

void TfrmAjustes::btnCaixaClick()
{
    const QString texto = edtCaixa->text().trimmed();
    if (texto.isEmpty()) {
        abreQry1(QStringLiteral("select * from caixa order by data desc, id_caixa"), QStringLiteral("caixa"),
                 QStringLiteral("id_caixa"), {}, {});
        return;
    }
    const QDate data = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
    // A date such as 31/02/2024 is refused here, before abreQry1 closes the current result, so the
    // rows already on screen stay.
    if (!data.isValid())
        throw platform::db::ConversionError(QStringLiteral("'%1' is not a valid date").arg(texto));
    abreQry1(QStringLiteral("select * from caixa where data = :data order by data desc, id_caixa"),
             QStringLiteral("caixa"), QStringLiteral("id_caixa"), QStringLiteral("data"), data);
}

void TfrmAjustes::btnPedidosClick()
{
    const QString texto = edtPedido->text().trimmed();
    // Without a number the whole table is listed. Otherwise the text is converted while the
    // arguments are built, so bad input throws before qry1 is closed.
    if (texto.isEmpty())
        abreQry1(QStringLiteral("select * from pedidos order by num_pedido desc"), QStringLiteral("pedidos"),
                 QStringLiteral("num_pedido"), {}, {});
    else
        abreQry1(QStringLiteral("select * from pedidos where num_pedido = :num order by num_pedido desc"),
                 QStringLiteral("pedidos"), QStringLiteral("num_pedido"), QStringLiteral("num"),
                 platform::intOrThrow<platform::db::ConversionError>(texto));
}

void TfrmAjustes::btnReceberClick()
{
    // The text may stand anywhere in the title: 123 becomes %123% and also finds A1234. An empty
    // edit gives %%, which matches each row whose title is not null. The text is not trimmed, so
    // typed spaces count.
    abreQry1(QStringLiteral("select * from contas_receber where titulo like :titulo order by id_contas_receber desc"),
             QStringLiteral("contas_receber"), QStringLiteral("id_contas_receber"), QStringLiteral("titulo"),
             QVariant(QStringLiteral("%") + edtReceber->text() + QStringLiteral("%")));
}

void TfrmAjustes::btnPagarClick()
{
    abreQry1(QStringLiteral("select * from contas_pagar where titulo like :titulo order by id_contas_pagar desc"),
             QStringLiteral("contas_pagar"), QStringLiteral("id_contas_pagar"), QStringLiteral("titulo"),
             QVariant(QStringLiteral("%") + edtPagar->text() + QStringLiteral("%")));
}

// Only the first two tabs have child rows. On the others it returns at once and leaves qry2 as it
// was.
void TfrmAjustes::qry1AfterScroll()
{
    const int aba = pgc1->currentIndex();
    if (aba != Caixa && aba != Pedidos)
        return;
    const QString chave = aba == Caixa ? QStringLiteral("id_caixa") : QStringLiteral("num_pedido");
    // The tab can change while qry1 still holds rows of another table. If the key column is not
    // among them, there is no parent to follow.
    if (!qry1.findField(chave))
        return;
    // An empty result has no record to read a key from, so 0 is used and qry2 is still reopened,
    // which replaces the children of the previous parent.
    const int id = qry1.isEmpty() ? 0 : qry1.fieldByName(chave).asInteger();
    qry2.close();
    if (aba == Caixa) {
        qry2.setSql(QStringLiteral("select * from caixa_modalidades where id_caixa = :id"));
        qry2.setUpdateTable(QStringLiteral("caixa_modalidades"));
        qry2.setKeyFields(QStringLiteral("id_caixa_modalidades"));
    } else {
        qry2.setSql(QStringLiteral("select * from itens_pedido where num_pedido = :id"));
        qry2.setUpdateTable(QStringLiteral("itens_pedido"));
        // The order number is the same for each row of an order, so the item number is needed to
        // pick out one row.
        qry2.setKeyFields(QStringLiteral("num_pedido;item_pedido"));
    }
    qry2.setParam(QStringLiteral("id"), id);
    qry2.open();
    dbgrd2->reload();
}

// An empty reason stops the post. The text is not trimmed, so a single space passes as a reason.
void TfrmAjustes::qry1BeforePost()
{
    const QString motivo =
        m_dialogs.inputBox(QStringLiteral("Log"), QStringLiteral("Digite o motivo da alteração"), QString());
    if (motivo.isEmpty())
        platform::db::abortOperation();
    m_motivo = motivo;
}

// Gives an empty name when nobody is logged in or the field is absent, so the log record is still
// written.
QString TfrmAjustes::usuario() const
{
    const auto& q = m_dm.qryLogin;
    if (!q.isActive() || q.isEmpty())
        return {};
    const auto* f = q.findField(QStringLiteral("NOME"));
    return f ? f->asString() : QString();
}

// The key is read from the current row of qry1 even when the post was on qry2, so a child's change
// is logged under its parent. With record 42 on the first tab and the reason "erro", the text is
// "CAIXA ALTERADO NA TELA AJUSTE ID_CAIXA 42 erro".
void TfrmAjustes::gravaAuditoria()
{
    struct Texto {
        const char* tabela;
        const char* inicio;
        const char* chave;
    };
    static constexpr Texto kTextos[] = {
        {"CAIXA", "CAIXA ALTERADO NA TELA AJUSTE ID_CAIXA ", "id_caixa"},
        {"PEDIDO", "CAIXA ALTERADO NA TELA AJUSTE NUM_PEDIDO ", "num_pedido"},
        {"CONTAS RECEBER", "CONTAS RECEBER ALTERADO NA TELA AJUSTE ID_CONTAS_RECEBER ", "id_contas_receber"},
        {"CONTAS PAGAR", "CONTAS PAGAR ALTERADO NA TELA AJUSTE ID_CONTAS_PAGAR ", "id_contas_pagar"},
    };
    // The clamp keeps the index inside the four rows, also for the -1 of a tab widget without a
    // current page.
    const Texto& t = kTextos[qBound(0, pgc1->currentIndex(), 3)];
    const auto* campo = qry1.isActive() ? qry1.findField(QString::fromLatin1(t.chave)) : nullptr;
    LogRecord r;
    r.tabela = QString::fromLatin1(t.tabela);
    r.tipo = QStringLiteral("ALERTA");
    r.descricao = QString::fromLatin1(t.inicio) + (campo ? campo->asString() : QString()) + QLatin1Char(' ') + m_motivo;
    // Cleared once it is in the text, so that this reason can't turn up in a later record.
    m_motivo.clear();
    gravaLog(m_separado, usuario(), r);
}

} // namespace kiv::shell
