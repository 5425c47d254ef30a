#include "services/ui/TfrmManutencao_evento.h"

#include "platform/ui/DialogService.h"
#include "services/os/SessaoOS.h"
#include "services/ui/FichaOficina.h"
#include "shell/Tdmgeral.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTimeEdit>

namespace kiv::services::ui {

namespace {

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

os::EventoOS deSessao(const os::EventoOs& e) { return {e.id_os_servico, e.item_os, e.evento, e.data, e.horas}; }
os::EventoOs paraSessao(const os::EventoOS& e) { return {e.idOsServico, e.itemOs, e.evento, e.data, e.horas}; }

} // namespace

TfrmManutencao_evento::TfrmManutencao_evento(ContextoOS contexto, QWidget* parent)
    : platform::ui::BaseWindow(parent), m_contexto(std::move(contexto))
{
    setObjectName(QStringLiteral("frmManutencao_evento"));
    setWindowTitle(QStringLiteral("Manutencao de Eventos"));
    setKeyPreview(true);
    buildUi();
}

void TfrmManutencao_evento::buildUi()
{
    auto* g = new QGridLayout(this);
    dbgrd1 = new QTableWidget(0, 3, this);
    dbgrd1->setObjectName(QStringLiteral("dbgrd1"));
    dbgrd1->setHorizontalHeaderLabels({QStringLiteral("Evento"), QStringLiteral("Data"), QStringLiteral("Horas")});
    dbgrd1->setEnabled(false);
    dbgrd1->horizontalHeader()->setStretchLastSection(true);
    dbcbbEvento = new QComboBox(this);
    dbcbbEvento->setObjectName(QStringLiteral("dbcbbEvento"));
    dbedtdata = new QDateEdit(this);
    dbedtdata->setObjectName(QStringLiteral("dbedtdata"));
    dbedtdata->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dbedtdata->setCalendarPopup(true);
    dbedthoras = new QTimeEdit(this);
    dbedthoras->setObjectName(QStringLiteral("dbedthoras"));
    dbedthoras->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    btnNovo = botao(this, "btnNovo", QStringLiteral("&Novo"));
    btnModificar = botao(this, "btnModificar", QStringLiteral("&Modificar"));
    btnExcluir = botao(this, "btnExcluir", QStringLiteral("&Excluir"));
    btnSalvar = botao(this, "btnSalvar", QStringLiteral("&Gravar"));
    btnCancela = botao(this, "btnCancela", QStringLiteral("&Cancelar"));
    btnFecha = botao(this, "btnFecha", QStringLiteral("&Fechar"));
    g->addWidget(dbgrd1, 0, 0, 1, 6);
    poe(g, 1, 0, QStringLiteral("Evento"), dbcbbEvento, 2);
    poe(g, 1, 2, QStringLiteral("Data"), dbedtdata, 2);
    poe(g, 1, 4, QStringLiteral("Horas"), dbedthoras, 2);
    int c = 0;
    for (QPushButton* b : {btnNovo, btnModificar, btnExcluir, btnSalvar, btnCancela, btnFecha})
        g->addWidget(b, 4, c++);
    aoClicar(this, btnNovo, &TfrmManutencao_evento::btnNovoClick);
    aoClicar(this, btnModificar, &TfrmManutencao_evento::btnModificarClick);
    aoClicar(this, btnExcluir, &TfrmManutencao_evento::btnExcluirClick);
    aoClicar(this, btnSalvar, &TfrmManutencao_evento::btnSalvarClick);
    aoClicar(this, btnCancela, &TfrmManutencao_evento::btnCancelaClick);
    aoClicar(this, btnFecha, &TfrmManutencao_evento::btnFechaClick);
    connect(dbedtdata, &QDateEdit::editingFinished, this, [this] { dbedtdataExit(); });
    connect(dbedthoras, &QTimeEdit::editingFinished, this, [this] { dbedthorasExit(); });
}

void TfrmManutencao_evento::abre(os::SessaoOS& sessao, int indice)
{
    m_sessao = &sessao;
    m_indice = indice;
    FormShow();
}

void TfrmManutencao_evento::FormShow()
{
    if (!m_sessao || m_indice < 0 || m_indice >= m_sessao->servicos().size())
        return;
    const auto& linha = m_sessao->servicos().at(m_indice);
    QList<os::EventoOS> eventos;
    for (const auto& e : m_sessao->eventos(m_indice))
        eventos.append(deSessao(e));
    m_edicao.emplace(eventos, linha.id_os_servico, linha.item_os, m_sessao->os().data_os);
    mostra();
    dbcbbEvento->clear();
    if (!eventos.isEmpty())
        dbcbbEvento->addItem(eventos.last().evento);
    editores(false);
    habilita_navegacao(true);
}

void TfrmManutencao_evento::mostra()
{
    dbgrd1->setRowCount(0);
    if (!m_edicao)
        return;
    for (const auto& e : m_edicao->eventos()) {
        const int r = dbgrd1->rowCount();
        dbgrd1->insertRow(r);
        dbgrd1->setItem(r, 0, new QTableWidgetItem(e.evento));
        dbgrd1->setItem(r, 1, new QTableWidgetItem(e.data.toString(QStringLiteral("dd/MM/yyyy"))));
        dbgrd1->setItem(r, 2, new QTableWidgetItem(e.horas.toString(QStringLiteral("HH:mm:ss"))));
    }
}

void TfrmManutencao_evento::editores(bool ligados)
{
    dbcbbEvento->setEnabled(ligados);
    dbedtdata->setEnabled(ligados);
    dbedthoras->setEnabled(ligados);
    btnSalvar->setEnabled(ligados);
    btnCancela->setEnabled(ligados);
}

void TfrmManutencao_evento::habilita_navegacao(bool valor)
{
    // The buttons follow the order program's rights, as the clicks do.
    const auto direito = [this](const char* coluna) {
        return direitoOS(m_contexto, QString::fromLatin1(os::kProgramaOs), QString::fromLatin1(coluna));
    };
    btnNovo->setEnabled(valor && direito("inclui"));
    btnModificar->setEnabled(valor && direito("altera"));
    btnExcluir->setEnabled(valor && direito("exclui"));
    btnCancela->setEnabled(!valor);
    btnSalvar->setEnabled(!valor);
    btnFecha->setEnabled(valor);
}

QDateTime TfrmManutencao_evento::agora() const
{
    return m_contexto.agora ? m_contexto.agora() : QDateTime::currentDateTime();
}

bool TfrmManutencao_evento::pergunta(const QString& texto) const
{
    return m_contexto.cadastro.dialogs.ask(QStringLiteral("Alerta"), texto, platform::ui::MessageIcon::Question,
                                           platform::ui::DialogButton::Yes | platform::ui::DialogButton::No)
        == platform::ui::DialogButton::Yes;
}

void TfrmManutencao_evento::btnNovoClick()
{
    if (!m_edicao)
        return;
    if (const auto m = m_edicao->novo(agora())) {
        m_contexto.cadastro.dialogs.showMessage(*m);
        return;
    }
    dbcbbEvento->clear();
    dbcbbEvento->addItems(m_edicao->opcoes());
    dbcbbEvento->setCurrentText(m_edicao->emEdicao()->evento);
    dbedtdata->setDate(m_edicao->emEdicao()->data);
    dbedthoras->setTime(m_edicao->emEdicao()->horas);
    habilita_navegacao(false);
    editores(true);
    dbcbbEvento->setFocus();
}

void TfrmManutencao_evento::btnModificarClick()
{
    if (!m_edicao)
        return;
    if (const auto m = m_edicao->modifica(agora())) {
        m_contexto.cadastro.dialogs.showMessage(*m);
        return;
    }
    dbcbbEvento->clear();
    dbcbbEvento->addItems(m_edicao->opcoes());
    dbcbbEvento->setCurrentText(m_edicao->emEdicao()->evento);
    dbedtdata->setDate(m_edicao->emEdicao()->data);
    dbedthoras->setTime(m_edicao->emEdicao()->horas);
    habilita_navegacao(false);
    editores(true);
    dbcbbEvento->setFocus();
}

void TfrmManutencao_evento::gravaNaSessao(const QList<os::EventoOS>& antes)
{
    // The session's list follows the line's: the last event added, changed or removed.
    const auto& depois = m_edicao->eventos();
    if (depois.size() > antes.size())
        m_sessao->adicionaEvento(m_indice, depois.last().evento, depois.last().data, depois.last().horas);
    else if (depois.size() < antes.size())
        m_sessao->excluiEvento(m_indice, antes.size() - 1);
    else if (!depois.isEmpty() && !(depois.last() == antes.last()))
        m_sessao->alteraEvento(m_indice, depois.size() - 1, paraSessao(depois.last()));
}

void TfrmManutencao_evento::btnSalvarClick()
{
    if (!m_edicao || !m_edicao->pendente())
        return;
    if (!pergunta(QStringLiteral("Deseja realmente salvar?")))
        return;
    const auto antes = m_edicao->eventos();
    if (const auto m = m_edicao->grava(dbcbbEvento->currentText(), dbedtdata->date(), dbedthoras->time())) {
        m_contexto.cadastro.dialogs.showMessage(*m);
        dbedtdata->setFocus();
        return;
    }
    gravaNaSessao(antes);
    mostra();
    editores(false);
    habilita_navegacao(true);
}

void TfrmManutencao_evento::btnCancelaClick()
{
    if (!m_edicao || !pergunta(QStringLiteral("Deseja realmente cancelar?")))
        return;
    m_edicao->cancela();
    dbcbbEvento->clear();
    if (!m_edicao->eventos().isEmpty())
        dbcbbEvento->addItem(m_edicao->eventos().last().evento);
    editores(false);
    habilita_navegacao(true);
}

void TfrmManutencao_evento::btnExcluirClick()
{
    if (!m_edicao || m_edicao->eventos().isEmpty())
        return;
    if (!pergunta(QStringLiteral("Deseja deletar o último evento?")))
        return;
    const auto antes = m_edicao->eventos();
    m_edicao->exclui();
    gravaNaSessao(antes);
    mostra();
    editores(false);
    habilita_navegacao(true);
}

void TfrmManutencao_evento::btnFechaClick() { close(); }

void TfrmManutencao_evento::dbedtdataExit()
{
    if (!m_edicao || !m_edicao->pendente())
        return;
    const QStringList r = m_edicao->confereData(dbedtdata->date(), dbedthoras->time());
    for (const QString& m : r)
        m_contexto.cadastro.dialogs.showMessage(m);
    if (!r.isEmpty())
        dbedtdata->setFocus();
}

void TfrmManutencao_evento::dbedthorasExit()
{
    if (!m_edicao || !m_edicao->pendente())
        return;
    const QStringList r = m_edicao->confereHora(dbedtdata->date(), dbedthoras->time());
    for (const QString& m : r)
        m_contexto.cadastro.dialogs.showMessage(m);
    if (!r.isEmpty())
        dbedthoras->setFocus();
}

bool TfrmManutencao_evento::temEvento() const { return m_edicao && !m_edicao->eventos().isEmpty(); }

void TfrmManutencao_evento::onClose(platform::ui::CloseAction& action)
{
    if (m_edicao && m_edicao->pendente()) {
        m_contexto.cadastro.dialogs.showMessage(QStringLiteral("Salve ou cancele a alteração antes de fechar a tela"));
        action = platform::ui::CloseAction::None;
    }
}

bool TfrmManutencao_evento::onKeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_Escape) {
        if (m_edicao && m_edicao->pendente() && btnSalvar->isEnabled())
            btnCancelaClick();
        else
            close();
        return true;
    }
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        if (dbcbbEvento->hasFocus()) {
            dbedtdata->setFocus();
            return true;
        }
        if (dbedtdata->hasFocus()) {
            dbedthoras->setFocus();
            return true;
        }
        if (dbedthoras->hasFocus()) {
            btnSalvar->setFocus();
            btnSalvarClick();
            return true;
        }
    }
    return false;
}

} // namespace kiv::services::ui
