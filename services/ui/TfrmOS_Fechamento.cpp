/*
 * Shows one service order for closing and passes the user's choices to os::fechaOS, which decides
 * the outcome. The constructor builds empty controls; abre() must then give the order and the two
 * callbacks, and it fills the screen through FormShow. What FormShow loads stays in m_tela, and
 * btnSalvarClick takes the order number and version from there. A closed order calls m_fechada and
 * shuts the window, a reload outcome calls m_recarrega and runs FormShow again, and other outcomes
 * leave the window open as it was.
 */
#include "services/ui/TfrmOS_Fechamento.h"

#include "platform/db/Dataset.h"
#include "platform/ui/DialogService.h"
#include "services/ui/FichaOficina.h"
#include "shell/DataModules.h"
#include "platform/ui/AlertFunction.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::services::ui {

namespace {

// Gives an empty string when the login query is closed or has no row, or when the field is missing
// or null, so callers need no test of their own. For idusuario, that empty text becomes user 0
// through toInt.
QString campoLogin(shell::Tdmgeral& dm, const char* nome)
{
    const auto& q = dm.qryLogin;
    const auto* f = q.isActive() && !q.isEmpty() ? q.findField(QString::fromLatin1(nome)) : nullptr;
    return f && !f->isNull() ? f->asString().trimmed() : QString();
}

// Read-only rather than disabled, so the user can still select and copy the value.
QLineEdit* somenteLeitura(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    return e;
}

// findData returns -1 for a code that is not in the list, for instance a payment condition that is
// no longer active. Index -1 clears the selection, and btnSalvarClick then sends 0 for that field
// instead of some other entry's code.
void escolhe(QComboBox* c, int codigo)
{
    const int i = c->findData(codigo);
    c->setCurrentIndex(i);
}

} // namespace

TfrmOS_Fechamento::TfrmOS_Fechamento(ContextoOS contexto, QWidget* parent)
    : platform::ui::BaseWindow(parent), m_contexto(std::move(contexto))
{
    setObjectName(QStringLiteral("frmOS_Fechamento"));
    setWindowTitle(QStringLiteral("Fechamento da OS"));
    setKeyPreview(true);
    buildUi();
}

void TfrmOS_Fechamento::buildUi()
{
    auto* g = new QGridLayout(this);
    dbedtid_os = somenteLeitura(this, "dbedtid_os");
    edt1 = somenteLeitura(this, "edt1");
    edt2 = somenteLeitura(this, "edt2");
    edt2->setMinimumWidth(150);
    dbedtliquido = somenteLeitura(this, "dbedtliquido");
    dbedtPecas = somenteLeitura(this, "dbedtPecas");
    dbedtPecas->setEnabled(false);
    dbedtTotal_OS = somenteLeitura(this, "dbedtTotal_OS");
    dbedtData_OS = somenteLeitura(this, "dbedtData_OS");
    dbedtPrevisao_entrega = somenteLeitura(this, "dbedtPrevisao_entrega");
    medt1 = new QLineEdit(this);
    medt1->setObjectName(QStringLiteral("medt1"));
    // In a Qt mask, 9 requires a digit while 0 allows a blank, so the year can be left short. The
    // text is therefore not certain to be a full date, and its readers must cope with that.
    medt1->setInputMask(QStringLiteral("99/99/0000;_"));
    btn3 = reticencias(this, "btn3");
    dblkcbbCondicao_pagto = new QComboBox(this);
    dblkcbbCondicao_pagto->setObjectName(QStringLiteral("dblkcbbCondicao_pagto"));
    dblkcbbid_condicao_pagto = new QComboBox(this);
    dblkcbbid_condicao_pagto->setObjectName(QStringLiteral("dblkcbbid_condicao_pagto"));
    DBGrid1 = new QTableWidget(0, 2, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Nº da OS"), QStringLiteral("Data Abertura")});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    btnSalvar = new QPushButton(QStringLiteral("&Fechar OS"), this);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    btnCancela = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancela->setObjectName(QStringLiteral("btnCancela"));

    poe(g, 0, 0, QStringLiteral("Nº da OS"), dbedtid_os);
    poe(g, 0, 1, QStringLiteral("Cliente"), edt1, 2);
    poe(g, 0, 3, QStringLiteral("CPF/CNPJ"), edt2);
    poe(g, 1, 0, QStringLiteral("Total Serviços"), dbedtliquido);
    poe(g, 1, 1, QStringLiteral("Total Peças"), dbedtPecas);
    poe(g, 1, 2, QStringLiteral("Total OS"), dbedtTotal_OS);
    poe(g, 2, 0, QStringLiteral("Data OS"), dbedtData_OS);
    poe(g, 2, 1, QStringLiteral("Prev. de Entrega"), dbedtPrevisao_entrega);
    poe(g, 2, 2, QStringLiteral("Data do Fechamento"), comBotao(this, medt1, btn3), 1, medt1);
    poe(g, 3, 0, QStringLiteral("Condição de Pagamento"), dblkcbbCondicao_pagto, 2);
    poe(g, 3, 2, QStringLiteral("Modalidade de Pagamento"), dblkcbbid_condicao_pagto, 2);
    auto* titulo = new QLabel(QStringLiteral("OS Abertas do Cliente"), this);
    // These widgets go straight into the grid, so rows 8 to 10 must stay below whatever the poe()
    // calls above occupy.
    g->addWidget(titulo, 8, 0, 1, 4);
    g->addWidget(DBGrid1, 9, 0, 1, 4);
    g->addWidget(btnSalvar, 10, 2);
    g->addWidget(btnCancela, 10, 3);
    aoClicar(this, btnSalvar, &TfrmOS_Fechamento::btnSalvarClick);
    aoClicar(this, btnCancela, &TfrmOS_Fechamento::btnCancelaClick);
    aoClicar(this, btn3, &TfrmOS_Fechamento::btn3Click);
}

// Entry point for each order. The number is stored before FormShow, which loads by it. Either
// callback may be empty, as both are tested before use. This fills the window but does not make it
// visible.
void TfrmOS_Fechamento::abre(int idOs, std::function<void()> fechada, std::function<void()> recarrega)
{
    m_idOs = idOs;
    m_fechada = std::move(fechada);
    m_recarrega = std::move(recarrega);
    FormShow();
}

// Also runs after a reload outcome, so it must be repeatable: the lists and the table are emptied
// before being filled, or their entries would double. A second run also puts back the order's own
// payment choices and the current date.
void TfrmOS_Fechamento::FormShow()
{
    auto& conn = m_contexto.cadastro.dmgeral.UniConnection1;
    m_tela = os::carregaFechamento(conn, m_idOs);
    dblkcbbCondicao_pagto->clear();
    for (const auto& o : os::condicoesAtivas(conn))
        dblkcbbCondicao_pagto->addItem(o.descricao, o.codigo);
    dblkcbbid_condicao_pagto->clear();
    for (const auto& o : os::modalidadesAtivas(conn))
        dblkcbbid_condicao_pagto->addItem(o.descricao, o.codigo);
    DBGrid1->setRowCount(0);
    // When the order could not be loaded, m_tela stays empty and btnSalvarClick does nothing.
    if (!m_tela)
        return;
    const auto& t = *m_tela;
    dbedtid_os->setText(QString::number(t.idOs));
    edt1->setText(t.cliente);
    edt2->setText(t.documento);
    dbedtliquido->setText(t.liquido.format(u"#,##0.00"));
    dbedtPecas->setText(t.pecas);
    dbedtTotal_OS->setText(t.liquidoGeral.format(u"#,##0.00"));
    dbedtData_OS->setText(t.dataOs.toString(QStringLiteral("dd/MM/yyyy")));
    dbedtPrevisao_entrega->setText(t.previsaoEntrega.toString(QStringLiteral("dd/MM/yyyy")));
    // Selecting works by searching the entries, so it has to come after both lists are filled.
    escolhe(dblkcbbCondicao_pagto, t.idCondicao);
    escolhe(dblkcbbid_condicao_pagto, t.idModalidade);
    for (const auto& a : t.abertasDoCliente) {
        // The row count before inserting is the index of the new last row: with two rows present,
        // r is 2.
        const int r = DBGrid1->rowCount();
        DBGrid1->insertRow(r);
        DBGrid1->setItem(r, 0, new QTableWidgetItem(QString::number(a.idOs)));
        DBGrid1->setItem(r, 1, new QTableWidgetItem(a.data.toString(QStringLiteral("dd/MM/yyyy"))));
    }
    // A clock supplied in the context takes precedence over the system clock; the same one is
    // handed to fechaOS when saving.
    const QDateTime agora = m_contexto.agora ? m_contexto.agora() : QDateTime::currentDateTime();
    medt1->setText(agora.date().toString(QStringLiteral("dd/MM/yyyy")));
    medt1->setFocus();
}

void TfrmOS_Fechamento::btnSalvarClick()
{
    if (!m_tela)
        return;
    auto& dialogs = m_contexto.cadastro.dialogs;
    os::ServicosFechamento s;
    s.idUsuario = campoLogin(m_contexto.cadastro.dmgeral, "idusuario").toInt();
    s.usuario = campoLogin(m_contexto.cadastro.dmgeral, "nome");
    s.agora = m_contexto.agora;
    // Captures dialogs by reference, which holds because s is a local that lives no longer than
    // this call.
    s.confirma = [&dialogs](const QString& titulo, const QString& texto) {
        // Closing is what the window is for: Enter answers Yes.
        return dialogs.ask(titulo, texto, platform::ui::MessageIcon::Information,
                           platform::ui::DialogButton::Yes | platform::ui::DialogButton::No, platform::ui::DialogButton::Yes)
            == platform::ui::DialogButton::Yes;
    };
    s.alerta = platform::ui::alertFunction(dialogs);
    s.liberacao = m_contexto.liberacao;
    // The version is the one read with the screen, not a fresh one, so it stands for the state of
    // the order the user was looking at. The date goes as typed.
    os::PedidoFechamento p {m_tela->idOs, m_tela->versao, medt1->text(), dblkcbbCondicao_pagto->currentData().toInt(),
                            dblkcbbid_condicao_pagto->currentData().toInt()};
    const auto r = os::fechaOS(m_contexto.cadastro.dmgeral.UniConnection1, m_contexto.cadastro.separado.ConSeparado, p, s);
    using D = os::ResultadoFechamento::Desfecho;
    // The message comes before the focus change, since a dialog opened afterwards would take the
    // focus away from the field to correct.
    if (r.mensagem)
        dialogs.alert(r.mensagem->titulo, r.mensagem->texto);
    if (r.focoCondicao)
        dblkcbbCondicao_pagto->setFocus();
    if (r.desfecho == D::Fechada) {
        if (m_fechada)
            m_fechada();
        close();
    } else if (r.desfecho == D::Recarregar) {
        if (m_recarrega)
            m_recarrega();
        FormShow();
    }
}

void TfrmOS_Fechamento::btnCancelaClick() { close(); }

// The calendar lives for this call alone; its widgets belong to the local dialog and go with it.
void TfrmOS_Fechamento::btn3Click()
{
    QDialog d(this);
    d.setObjectName(QStringLiteral("frmCalendario"));
    auto* l = new QVBoxLayout(&d);
    auto* cal = new QCalendarWidget(&d);
    // An incomplete date does not parse, and the calendar then keeps its default, today.
    const QDate atual = QDate::fromString(medt1->text(), QStringLiteral("dd/MM/yyyy"));
    if (atual.isValid())
        cal->setSelectedDate(atual);
    l->addWidget(cal);
    // QCalendarWidget sends activated on a double click or Enter, so a single click just moves the
    // selection. Leaving with Escape rejects the dialog and keeps the typed date.
    connect(cal, &QCalendarWidget::activated, &d, &QDialog::accept);
    if (d.exec() == QDialog::Accepted)
        medt1->setText(cal->selectedDate().toString(QStringLiteral("dd/MM/yyyy")));
}

// Escape acts like Cancelar: it closes without running either callback.
bool TfrmOS_Fechamento::onKeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return false;
}

} // namespace kiv::services::ui
