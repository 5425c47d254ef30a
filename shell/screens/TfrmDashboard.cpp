/*
 * Gathers the day's totals, sales per seller and open release requests with three read-only
 * queries, and shows them as cards, a bar chart and a grid. FormShow fixes the day, loads
 * everything through atualiza and starts the timer, which repeats atualiza for that same day until
 * onClose stops it. The grid's context menu leads to responde, which takes the request from the
 * current row of qryLiberacao, the same query the grid displays. Answers go out through
 * respondeLiberacao and not through these queries, so a refresh is what takes an answered request
 * off the grid.
 */
#include "shell/screens/TfrmDashboard.h"

#include "platform/ui/DbGrid.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "shell/DireitosServidor.h"
#include "shell/Tdmgeral.h"
#include "shell/rotinas/uFuncoes.h"
#include "shell/screens/GraficoVendas.h"
#include "shell/uPermissoes.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::shell {

namespace {

// Returns only the value label, the one part atualiza rewrites later. Object names are built from
// nome: "Caixa" gives the frame "pnlCaixa" and the label "lblCaixa". The card goes in row 1
// because row 0 holds the heading that spans the three columns.
QLabel* cartao(QWidget* pai, QGridLayout* grade, int coluna, const QString& titulo, const char* nome)
{
    auto* f = new QFrame(pai);
    f->setObjectName(QStringLiteral("pnl") + QString::fromLatin1(nome));
    // The selector names this one frame because QLabel derives from QFrame: a plain QFrame rule
    // would draw the border around both labels too. The object name must therefore be set first.
    f->setStyleSheet(QStringLiteral("QFrame#%1 { background: white; border: 1px solid #d0d5dd; border-radius: 6px; }")
                         .arg(f->objectName()));
    auto* l = new QVBoxLayout(f);
    auto* t = new QLabel(titulo, f);
    t->setStyleSheet(QStringLiteral("color: #6b7582; font-size: 13px;"));
    auto* v = new QLabel(QStringLiteral("0,00"), f);
    v->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(nome));
    v->setStyleSheet(QStringLiteral("color: #1f2a37; font-size: 24px; font-weight: bold;"));
    l->addWidget(t);
    l->addWidget(v);
    grade->addWidget(f, 1, coluna);
    return v;
}

} // namespace

TfrmDashboard::TfrmDashboard(Tdmgeral& dm, platform::ui::DialogService& dialogs, TemPermissao tem_permissao,
                             QWidget* parent)
    : BaseWindow(parent), m_dm(dm), m_dialogs(dialogs), m_temPermissao(std::move(tem_permissao))
{
    for (auto* q : {&qryResumo, &qryLiberacao, &qryVendas})
        q->setConnection(dm.UniConnection1);
    qryResumo.setName(QStringLiteral("qryResumo"));
    // Three scalar subqueries without an outer "from" always give exactly one row, and the outer
    // coalesce turns a day without records into 0 instead of null. Orders count net of freight:
    // 100.00 with 12.50 freight adds 87.50, and a null freight counts as 0. A "VENDA" row in caixa
    // that also has id_contas_receber enters both caixa_dia and banco_dia.
    qryResumo.setSql(QStringLiteral(
        "select (select coalesce(sum(coalesce(total_liquido, 0) - coalesce(valor_frete, 0)), 0) from pedidos"
        " where data_pedido = :data) as vendas_dia,"
        " (select coalesce(sum(total), 0) from caixa where data = :data and tipo_registro = 'VENDA') as caixa_dia,"
        " (select coalesce(sum(total), 0) from caixa where data = :data and id_contas_receber is not null) as banco_dia"));
    qryResumo.setReadOnly(true);
    qryLiberacao.setName(QStringLiteral("qryLiberacao"));
    // A null liberado marks a request nobody has answered; once it has a value the row drops out
    // at the next reopening.
    qryLiberacao.setSql(QStringLiteral("select *\nfrom liberacao_master as l\nwhere liberado is null"));
    qryLiberacao.setReadOnly(true);
    qryVendas.setName(QStringLiteral("qryVendas"));
    // The sum has no alias, so atualiza reads the columns by position and their order matters. The
    // left join keeps orders without a matching seller, grouped under a null name. Freight is not
    // deducted here, so an order of 100.00 with 12.50 freight adds 100.00 to its bar but 87.50 to
    // the "Pedidos" card.
    qryVendas.setSql(QStringLiteral("select sum(total_liquido),v.nome\nfrom pedidos as p\n"
                                    "left join vendedores as v on p.codigo_vendedor=v.codigo\n"
                                    "where data_pedido= :data\ngroup by v.nome"));
    qryVendas.setReadOnly(true);
    hoje = [] { return QDate::currentDate(); };
    tmr1.setInterval(10000);
    tmr1.onTimer = [this] { tmr1Timer(); };
    buildUi();
}

void TfrmDashboard::buildUi()
{
    setObjectName(QStringLiteral("frmDashboard"));
    setWindowTitle(QStringLiteral("Painel"));
    setStyleSheet(QStringLiteral("QDialog#frmDashboard { background: #f3f5f8; }"));
    resize(1000, 680);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(16, 16, 16, 12);
    raiz->setSpacing(12);

    auto* grade = new QGridLayout;
    grade->setHorizontalSpacing(12);
    auto* resumo = new QLabel(QStringLiteral("Resumo do dia"), this);
    resumo->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold; color: #333d4a;"));
    grade->addWidget(resumo, 0, 0, 1, 3);
    lblPedidos = cartao(this, grade, 0, QStringLiteral("Pedidos"), "Pedidos");
    lblCaixa = cartao(this, grade, 1, QStringLiteral("Caixa"), "Caixa");
    lblBanco = cartao(this, grade, 2, QStringLiteral("Receb. Banco"), "Banco");
    raiz->addLayout(grade);

    auto* meio = new QHBoxLayout;
    meio->setSpacing(12);
    grafico = new GraficoVendas(this);
    grafico->setObjectName(QStringLiteral("grafico"));
    grafico->setTitulo(QStringLiteral("Vendas por vendedor"));
    // Stretch 3 here against 2 for the request list shares the width at about three fifths to two
    // fifths.
    meio->addWidget(grafico, 3);

    auto* lado = new QVBoxLayout;
    lblTitulo = new QLabel(QStringLiteral("Pedidos aguardando liberação de master"), this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold; color: #333d4a;"));
    lado->addWidget(lblTitulo);
    dbgrd1 = new platform::ui::DbGrid(this);
    dbgrd1->setObjectName(QStringLiteral("dbgrd1"));
    m_ds.setDataset(&qryLiberacao);
    dbgrd1->setDataSource(&m_ds);
    dbgrd1->setColumns({{QStringLiteral("msg"), QStringLiteral("Mensagem"), 360}});
    dbgrd1->horizontalHeader()->setStretchLastSection(true);
    // the request's text is shown up to 80 characters
    dbgrd1->onDrawCell = [](platform::ui::DbGrid::DrawCell& cell) { cell.text = cell.text.left(80); };
    // Without this policy Qt does not emit customContextMenuRequested, and the menu connected
    // below would never open.
    dbgrd1->setContextMenuPolicy(Qt::CustomContextMenu);
    pm1 = new QMenu(this);
    pm1->setObjectName(QStringLiteral("pm1"));
    QAction* liberar = pm1->addAction(QStringLiteral("Liberar"));
    liberar->setObjectName(QStringLiteral("Liberar1"));
    QAction* naoLiberar = pm1->addAction(QStringLiteral("Não liberar"));
    naoLiberar->setObjectName(QStringLiteral("Noliberar1"));
    connect(liberar, &QAction::triggered, this, [this] { platform::ui::guarded(this, [&] { Liberar1Click(); }); });
    connect(naoLiberar, &QAction::triggered, this, [this] { platform::ui::guarded(this, [&] { Noliberar1Click(); }); });
    // For a scroll area the position arrives in viewport coordinates, so it is mapped through the
    // viewport; mapping through the grid itself would shift the menu by the header's height.
    connect(dbgrd1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { pm1->popup(dbgrd1->viewport()->mapToGlobal(pos)); });
    lado->addWidget(dbgrd1, 1);
    meio->addLayout(lado, 2);
    raiz->addLayout(meio, 1);

    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    btnSair = new QPushButton(QStringLiteral("&Fechar"), this);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    connect(btnSair, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [&] { btnSairClick(); }); });
    rodape->addWidget(btnSair);
    raiz->addLayout(rodape);
}

void TfrmDashboard::FormShow()
{
    setWindowState(windowState() | Qt::WindowMaximized);
    // The day is read once per showing. A window left open past midnight keeps its day until it is
    // shown again.
    m_data = hoje();
    atualiza();
    tmr1.setEnabled(true);
}

void TfrmDashboard::onClose(platform::ui::CloseAction& action)
{
    // The window is only hidden, so a running timer would go on querying the database behind it;
    // FormShow starts it again.
    tmr1.setEnabled(false);
    action = platform::ui::CloseAction::Hide;
}

// Each query is closed and reopened to fetch fresh rows, with the day set in between where the SQL
// takes one. The cards need no empty check because qryResumo always returns one row.
void TfrmDashboard::atualiza()
{
    qryResumo.close();
    qryResumo.setParam(QStringLiteral("data"), m_data);
    qryResumo.open();
    const QString formato = QStringLiteral("#,##0.00");
    lblPedidos->setText(qryResumo.fieldByName(QStringLiteral("vendas_dia")).asDecimal().format(formato));
    lblCaixa->setText(qryResumo.fieldByName(QStringLiteral("caixa_dia")).asDecimal().format(formato));
    lblBanco->setText(qryResumo.fieldByName(QStringLiteral("banco_dia")).asDecimal().format(formato));

    qryLiberacao.close();
    qryLiberacao.open();
    dbgrd1->reload();

    qryVendas.close();
    qryVendas.setParam(QStringLiteral("data"), m_data);
    qryVendas.open();
    QList<QPair<QString, platform::Decimal>> barras;
    for (qryVendas.first(); !qryVendas.eof(); qryVendas.next())
        barras.append({qryVendas.field(1).asString(), qryVendas.field(0).asDecimal()});
    grafico->setBarras(barras);
}

void TfrmDashboard::tmr1Timer()
{
    // m_data is invalid until the first FormShow, so a tick before that must not query with an
    // empty date.
    if (!m_data.isValid())
        return;
    atualiza();
}

void TfrmDashboard::responde(const QString& resposta)
{
    // only a supervisor answers a release request
    if (!m_temPermissao || !m_temPermissao(QStringLiteral("B0100"), QStringLiteral("master"))) {
        exibe_alerta(m_dialogs, QStringLiteral("Alerta"), QStringLiteral("Acesso negado para seu usuário!"), false);
        return;
    }
    if (!qryLiberacao.isActive() || qryLiberacao.isEmpty())
        return;
    // Taken before the password prompt, so a refresh while the prompt is open cannot change which
    // request gets the answer.
    const int id = qryLiberacao.fieldByName(QStringLiteral("id_liberacao_master")).asInteger();
    // The database writes the answer once it has checked the password of whoever gives it.
    const auto& login = m_dm.qryLogin;
    // Stays null when the login query is closed, empty or lacks the column; the next test then
    // leaves without asking for a password.
    const auto* idUsuario = login.isActive() && !login.isEmpty() ? login.findField(QStringLiteral("idusuario")) : nullptr;
    QString senha;
    if (!idUsuario || !m_dialogs.inputPassword(QStringLiteral("Liberação"), QStringLiteral("Sua senha"), senha))
        return;
    switch (respondeLiberacao(m_dm.UniConnection1, id, idUsuario->asInteger(), senha, resposta)) {
    case RespostaDireitos::Liberado:
    // A request that already has its answer ends as quietly as a successful one. The grid is not
    // reloaded here, so the row can stay visible until the next tick, up to ten seconds later.
    case RespostaDireitos::JaRespondido:
        break;
    case RespostaDireitos::SenhaInvalida:
        m_dialogs.showMessage(QStringLiteral("Senha inválida"));
        break;
    case RespostaDireitos::Aguarde:
        m_dialogs.showMessage(QString::fromUtf8(kAguardeTentativas));
        break;
    // Can still come back after the check at the top has passed, since respondeLiberacao gives its
    // own verdict on the user.
    case RespostaDireitos::SemPermissao:
        exibe_alerta(m_dialogs, QStringLiteral("Alerta"), QStringLiteral("Acesso negado para seu usuário!"), false);
        break;
    }
}

void TfrmDashboard::Liberar1Click()
{
    // The literal reaches respondeLiberacao unchanged as the answer, as does "NAO" below.
    responde(QStringLiteral("SIM"));
}

void TfrmDashboard::Noliberar1Click()
{
    responde(QStringLiteral("NAO"));
}

void TfrmDashboard::btnSairClick()
{
    close();
}

} // namespace kiv::shell
