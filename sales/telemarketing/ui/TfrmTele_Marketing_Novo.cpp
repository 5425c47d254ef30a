/*
 * Two dialogs record contacts with the customer that is current in the shared data module: one
 * inserts a contact, the other changes an existing row. The base constructor builds the controls
 * for both; the derived one then loads its row over them and points the save button at its own
 * grava. Either grava copies the controls into a plain struct, asks a recusa function for a reason
 * to refuse, asks the user to confirm, and only then writes and sets m_gravou.
 */
#include "sales/telemarketing/ui/TfrmTele_Marketing_Novo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>

namespace kiv::sales::telemarketing::ui {

// The save button is left unconnected here; the constructors bind it, because the two dialogs save
// differently. m_tipos is kept after filling the combo, since saiTipo looks up the days to advance
// there.
void TfrmTele_Marketing_Novo::montaControles(const QString& titulo)
{
    setWindowTitle(titulo);
    auto* f = new QFormLayout(this);
    cbbTipo = new QComboBox(this);
    cbbTipo->setObjectName(QStringLiteral("cbbTipo"));
    // Id 0 stands for no type chosen. It must stay at index 0, which the edit dialog falls back
    // to.
    cbbTipo->addItem(QString(), 0);
    m_tipos = tiposAtivos(*m_s.conn);
    for (const auto& t : m_tipos)
        cbbTipo->addItem(t.tipo, t.id);
    mmoHistorico = new QPlainTextEdit(this);
    mmoHistorico->setObjectName(QStringLiteral("mmoHistorico"));
    dtpAgendamento = new QDateEdit(this);
    dtpAgendamento->setObjectName(QStringLiteral("dtpAgendamento"));
    dtpAgendamento->setCalendarPopup(true);
    dtpAgendamento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    chkHora = new QCheckBox(QStringLiteral("Hora"), this);
    chkHora->setObjectName(QStringLiteral("chkHora"));
    dtpHora = new QTimeEdit(this);
    dtpHora->setObjectName(QStringLiteral("dtpHora"));
    dtpHora->setDisplayFormat(QStringLiteral("hh:mm"));
    // Starts disabled to agree with the unticked chkHora; from then on the toggled signal keeps
    // the two in step.
    dtpHora->setEnabled(false);
    f->addRow(QStringLiteral("Tipo"), cbbTipo);
    f->addRow(QStringLiteral("Digite o histórico"), mmoHistorico);
    f->addRow(QStringLiteral("Data de Agendamento"), dtpAgendamento);
    auto* h = new QHBoxLayout;
    h->addWidget(chkHora);
    h->addWidget(dtpHora);
    f->addRow(h);
    auto* b = new QHBoxLayout;
    btnGravar = new QPushButton(QStringLiteral("Gravar"), this);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    b->addWidget(btnGravar);
    b->addWidget(btnCancelar);
    f->addRow(b);
    connect(chkHora, &QCheckBox::toggled, dtpHora, &QWidget::setEnabled);
    // activated fires for the user's choice, not for setCurrentIndex, so the edit dialog can
    // select the stored type without saiTipo replacing the date it has just loaded.
    connect(cbbTipo, &QComboBox::activated, this, &TfrmTele_Marketing_Novo::saiTipo);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmTele_Marketing_Novo::TfrmTele_Marketing_Novo(const ServicosTelemarketing& s, int idVendedor, QWidget* parent)
    : QDialog(parent), m_s(s), m_vendedor(idVendedor)
{
    setObjectName(QStringLiteral("frmTele_Marketing_Novo"));
    montaControles(QStringLiteral("Lançamento De Histórico"));
    // One clock reading serves both the proposed date and the time.
    const QDateTime agora = m_s.relogio.agora();
    dtpAgendamento->setDate(propostaInicial(*m_s.conn, agora));
    dtpHora->setTime(agora.time());
    cbbTipo->setFocus();
    connect(btnGravar, &QPushButton::clicked, this, &TfrmTele_Marketing_Novo::grava);
}

// Proposes the date again from the chosen type. With the blank type no id matches, dias stays
// empty, and propostaAgendamento gets no number of days.
void TfrmTele_Marketing_Novo::saiTipo()
{
    const int id = cbbTipo->currentData().toInt();
    std::optional<int> dias;
    for (const auto& t : m_tipos)
        if (t.id == id)
            dias = t.diasAvanco;
    dtpAgendamento->setDate(propostaAgendamento(m_s.relogio.agora(), dias));
}

void TfrmTele_Marketing_Novo::grava()
{
    // The check and the write share this one reading, so a contact accepted for a given moment is
    // also stored with that moment.
    const QDateTime agora = m_s.relogio.agora();
    NovoContato c;
    c.idCliente = m_s.dm ? m_s.dm->idCliente() : 0;
    c.idTipoHistorico = cbbTipo->currentData().toInt();
    c.historico = mmoHistorico->toPlainText();
    c.agendamento = dtpAgendamento->date();
    // hora stays empty unless the box is ticked, even though dtpHora always shows a time.
    if (chkHora->isChecked())
        c.hora = dtpHora->time();
    c.idVendedor = m_vendedor;
    // A value here is the text of the refusal; the dialog stays open with what was typed.
    if (const auto r = recusaContato(c, agora)) {
        m_s.avisa(QStringLiteral("Alerta"), *r);
        return;
    }
    // A missing confirma counts as a no: nothing is written.
    if (m_s.confirma && m_s.confirma(QStringLiteral("alerta"), QStringLiteral("Deseja realmente incluir este histórico?"))) {
        gravaContato(*m_s.conn, c, agora);
        m_gravou = true;
        // The loaded agenda row follows, so the screens show the new dates until the next load.
        if (m_s.dm && m_s.dm->corrente()) {
            auto& l = m_s.dm->qryConsultaClientes[m_s.dm->atual];
            l.insert(QStringLiteral("data_agendamento"), c.agendamento);
            l.insert(QStringLiteral("data_ult_historico"), agora.date());
            if (c.hora)
                l.insert(QStringLiteral("hora_agendamento"), *c.hora);
        }
    }
    accept();
}

TfrmTele_Marketing_Modifica_Historico::TfrmTele_Marketing_Modifica_Historico(const ServicosTelemarketing& s, int idVendedor,
                                                                             int idClientesTelemarketing, QWidget* parent)
    : TfrmTele_Marketing_Novo(s, idVendedor, parent), m_id(idClientesTelemarketing)
{
    setObjectName(QStringLiteral("frmTele_Marketing_Modifica_Historico"));
    setWindowTitle(QStringLiteral("Modificar Histórico"));
    // The base constructor has already tied this button to its own grava. Without the disconnect
    // one click would run both, inserting a contact as well as changing this one.
    disconnect(btnGravar, nullptr, this, nullptr);
    connect(btnGravar, &QPushButton::clicked, this, &TfrmTele_Marketing_Modifica_Historico::grava);
    const auto l = consultaLinhas(*s.conn,
                                  QStringLiteral("select data, hora, historico, id_tipo_historico from clientes_telemarketing "
                                                 "where id_clientes_telemarketing = :id"),
                                  {{QStringLiteral("id"), m_id}});
    // If the row is not found, the controls keep the proposals set by the base constructor.
    if (!l.isEmpty()) {
        dtpAgendamento->setDate(sales::data(l[0], QStringLiteral("data")));
        dtpHora->setTime(hora(l[0], QStringLiteral("hora")));
        mmoHistorico->setPlainText(texto(l[0], QStringLiteral("historico")));
        // findData gives -1 for a type that is not in the combo, and the blank entry is then
        // selected.
        const int i = cbbTipo->findData(inteiro(l[0], QStringLiteral("id_tipo_historico")));
        cbbTipo->setCurrentIndex(i >= 0 ? i : 0);
    }
    // The stored time is shown but enters the edit only if the user ticks the box.
    chkHora->setChecked(false);
}

// Unlike the insert, this leaves the loaded agenda row alone, so the caller has to reload to show
// the change.
void TfrmTele_Marketing_Modifica_Historico::grava()
{
    EdicaoHistorico e;
    e.idClientesTelemarketing = m_id;
    e.idCliente = m_s.dm ? m_s.dm->idCliente() : 0;
    e.idTipoHistorico = cbbTipo->currentData().toInt();
    e.historico = mmoHistorico->toPlainText();
    // The control labelled as the next appointment holds the history row's own date in this
    // dialog.
    e.data = dtpAgendamento->date();
    if (chkHora->isChecked())
        e.hora = dtpHora->time();
    e.idVendedor = m_vendedor;
    if (const auto r = recusaEdicao(e)) {
        m_s.avisa(QStringLiteral("Alerta"), *r);
        return;
    }
    if (m_s.confirma && m_s.confirma(QStringLiteral("alerta"), QStringLiteral("Deseja realmente alterar este histórico?"))) {
        gravaEdicao(*m_s.conn, e);
        m_gravou = true;
    }
    accept();
}

} // namespace kiv::sales::telemarketing::ui
