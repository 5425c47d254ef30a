/*
 * Handles the supplier's contacts, its brand links per product group, and the search for suppliers
 * by brand. A contact is put in append or edit on the shared query, edited in a modal window and
 * then re-read, with an unsaved one cancelled. Links are made from two combos but undone from the
 * rows clicked in two lists, whose keys are kept as the selection. After either change the queries
 * are reopened and the selection is checked against them. A search result leads back to the
 * supplier in the main list.
 */
#include "registers/partes/ui/TfrmCad_Fornecedores.h"
#include "platform/ui/TypedWindow.h"
#include "registers/partes/NovosCadastros.h"
#include "registers/partes/PartesRegras.h"
#include "shell/ui/TfrmConsulta_Municipio_Ibge.h"

#include "platform/db/DbError.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DbMemo.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"
#include "registers/partes/ui/TfrmCad_Fornecedores_Contatos.h"
#include "shell/Logs.h"
#include "shell/TDMExtra.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"
#include "shell/rotinas/uFuncoes.h"
#include "shell/ui/TfrmConsulta_CEP.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kiv::registers::partes::ui {

using namespace platform::ui;
using platform::db::Query;

// ---- contacts

void TfrmCad_Fornecedores::btnNovoContatoClick()
{
    // The contact will carry the supplier's code, so a supplier still being entered cannot have
    // contacts yet.
    if (!TemRegistroGravado()) {
        alerta(QStringLiteral("Grave o fornecedor antes de incluir contatos"), QStringLiteral("Atenção"));
        return;
    }
    auto& c = m_context.dmgeral.qryFornecedores_Contatos;
    // A row can only be appended to an open query, and the contacts may not have been loaded yet.
    if (!c.isActive())
        CarregaContatos(codigoAtual());
    c.append();
    // The owner is set before the window opens, so the user does not have to enter it.
    c.fieldByName(QStringLiteral("codigo_fornecedores")).setValue(codigoAtual());
    editaContato();
}

void TfrmCad_Fornecedores::btnModificarContatoClick()
{
    auto& c = m_context.dmgeral.qryFornecedores_Contatos;
    // Nothing to edit means a silent return. The query is tested for being open before it is asked
    // whether it has rows.
    if (!TemRegistroGravado() || !c.isActive() || c.isEmpty())
        return;
    c.edit();
    editaContato();
}

void TfrmCad_Fornecedores::editaContato()
{
    if (!m_contatos)
        m_contatos = std::make_unique<TfrmCad_Fornecedores_Contatos>(m_context, this);
    // The window is kept between uses, so both modes are set each time: no moving to other
    // contacts, and the fields open for the one in edit.
    m_contatos->habilita_navegacao(false);
    m_contatos->habilita(true);
    mostraModal(*m_contatos);
    // Closed without saving: the contact is dropped.
    auto& c = m_context.dmgeral.qryFornecedores_Contatos;
    // The modal call has returned, so a query still in edit means the contact was not saved. After
    // a save this is skipped.
    if (c.isEditing())
        c.cancel();
    CarregaContatos(codigoAtual());
    AtualizaBotoes();
}

void TfrmCad_Fornecedores::btnExcluirContatoClick()
{
    auto& c = m_context.dmgeral.qryFornecedores_Contatos;
    if (!c.isActive() || c.isEmpty()) {
        alerta(QStringLiteral("Sem contato para excluir"), QStringLiteral("Atenção"));
        return;
    }
    // The name comes from the current row, the same row that is deleted after the answer.
    if (!confirma(m_context.dialogs, QStringLiteral("Deseja realmente excluir o contato ")
                                         + c.fieldByName(QStringLiteral("nome")).asString() + QLatin1Char('?')))
        return;
    c.del();
    AtualizaBotoes();
}

// ---- brands and groups

void TfrmCad_Fornecedores::recarregaVinculos()
{
    partes::abreVinculos(qryFornecedores_Marcas, qryGrupo1, valor_vazio(FCodigoAtual) ? 0 : FCodigoAtual.toInt());
}

void TfrmCad_Fornecedores::CarregaMarcas(int grupo)
{
    partes::abreMarcasDoGrupo(qryMarca, valor_vazio(FCodigoAtual) ? 0 : FCodigoAtual.toInt(), grupo);
    // The old key came from the previous rows. Left in place, an unlink could name a brand that is
    // not in the group now shown.
    m_marcaSelecionada = QVariant();
}

void TfrmCad_Fornecedores::dbllGruposClick()
{
    // An empty list clears the selection instead of keeping the last group, and CarregaMarcas then
    // receives 0.
    m_grupoSelecionado = qryGrupo1.isActive() && !qryGrupo1.isEmpty()
        ? qryGrupo1.fieldByName(QStringLiteral("id_grupos")).value()
        : QVariant();
    CarregaMarcas(valor_vazio(m_grupoSelecionado) ? 0 : m_grupoSelecionado.toInt());
}

void TfrmCad_Fornecedores::dbllMarcasClick()
{
    m_marcaSelecionada = qryMarca.isActive() && !qryMarca.isEmpty()
        ? qryMarca.fieldByName(QStringLiteral("id_marcas")).value()
        : QVariant();
}

void TfrmCad_Fornecedores::btnCadMarcasClick()
{
    // The factory may be unset or may return no window for this name. Both cases end in the same
    // message.
    QDialog* janela = m_context.janela ? m_context.janela(QStringLiteral("TfrmConsulta_Marcas")) : nullptr;
    if (!janela) {
        m_context.dialogs.showMessage(telaIndisponivel());
        return;
    }
    mostraModal(*janela);
    // Closing and opening runs the query again, so changes made in the brands window reach the
    // list.
    qryLista_Marca.close();
    qryLista_Marca.open();
}

void TfrmCad_Fornecedores::btnVincularClick()
{
    const QString titulo = QStringLiteral("Atenção");
    if (!TemRegistroGravado()) {
        alerta(QStringLiteral("Grave o fornecedor antes de vincular marcas"), titulo);
        return;
    }
    const QVariant grupo = dblcGrupo->keyValue();
    if (valor_vazio(grupo)) {
        alerta(QStringLiteral("Selecione o grupo"), titulo);
        dblcGrupo->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QVariant marca = dblcMarca->keyValue();
    if (valor_vazio(marca)) {
        alerta(QStringLiteral("Selecione a marca"), titulo);
        dblcMarca->setFocus(Qt::OtherFocusReason);
        return;
    }
    auto& conn = m_context.dmgeral.UniConnection1;
    const int codigo = codigoAtual();
    // A link is identified by supplier, brand and group together. With brand 5 linked in group 2,
    // asking for 5 in 2 stops here, while 5 in 3 goes on to the question.
    if (partes::marcaVinculada(conn, codigo, marca, grupo)) {
        alerta(QStringLiteral("Marca já vinculada ao fornecedor neste grupo"), titulo);
        return;
    }
    if (!confirma(m_context.dialogs, QStringLiteral("Vincular a marca ") + dblcMarca->currentText().trimmed()
                                         + QStringLiteral(" (grupo ") + dblcGrupo->currentText().trimmed()
                                         + QStringLiteral(") a este fornecedor?")))
        return;
    partes::vinculaMarca(conn, codigo, marca, grupo);
    mostraVinculos();
}

void TfrmCad_Fornecedores::btnDesvincularClick()
{
    const QString titulo = QStringLiteral("Atenção");
    // The group is checked first because the brand list depends on it, and clicking a group
    // empties the brand selection.
    if (valor_vazio(m_grupoSelecionado)) {
        alerta(QStringLiteral("Selecione o grupo na lista da esquerda"), titulo);
        return;
    }
    if (valor_vazio(m_marcaSelecionada)) {
        alerta(QStringLiteral("Selecione a marca na lista da direita"), titulo);
        return;
    }
    if (!confirma(m_context.dialogs, QStringLiteral("Desvincular a marca selecionada deste fornecedor?")))
        return;
    // The group is passed along with the brand, since the same brand may be linked to this
    // supplier in other groups.
    partes::desvinculaMarca(m_context.dmgeral.UniConnection1, codigoAtual(), m_marcaSelecionada, m_grupoSelecionado);
    mostraVinculos();
}

// The queries are reopened first, so the lookup of the group sees the new links. If group 3 has
// just lost its last brand, the lookup fails, the selection is emptied and the brands are loaded
// for group 0. If it still has one, the lookup finds it and its brands are loaded.
void TfrmCad_Fornecedores::mostraVinculos()
{
    recarregaVinculos();
    // A group without brands left is gone from the list, and so is its selection.
    if (!valor_vazio(m_grupoSelecionado) && !qryGrupo1.locate(QStringLiteral("id_grupos"), m_grupoSelecionado))
        m_grupoSelecionado = QVariant();
    CarregaMarcas(valor_vazio(m_grupoSelecionado) ? 0 : m_grupoSelecionado.toInt());
    // Only the brand combo is emptied. The next link needs a fresh brand but can keep the group.
    dblcMarca->setKeyValue(QVariant());
}

void TfrmCad_Fornecedores::btnPesquisarMarcaClick()
{
    // Keys are passed on as they are, empty ones included, without a message for a missing choice.
    const QVariant marca = dblcConsultaMarca->keyValue();
    const QVariant grupo = dblcConsultaGrupo->keyValue();
    partes::abreFornecedoresDaMarca(qryConsulta, marca, grupo);
}

void TfrmCad_Fornecedores::btnLimparConsultaClick()
{
    dblcConsultaGrupo->setKeyValue(QVariant());
    dblcConsultaMarca->setKeyValue(QVariant());
    qryConsulta.close();
}

void TfrmCad_Fornecedores::dbgConsultaDblClick()
{
    // Going to another supplier would leave the record being edited, so the user has to save or
    // cancel first.
    if (EmEdicao()) {
        alerta(QStringLiteral("Saia do modo de edição ou inclusão"), QStringLiteral("Atenção"));
        return;
    }
    if (!qryConsulta.isActive() || qryConsulta.isEmpty())
        return;
    const QVariant codigo = qryConsulta.fieldByName(QStringLiteral("codigo")).value();
    // Filters are given up only as far as needed: first the list as it stands, then without the
    // search text, then with the first entry of cbbSituacao and a reload. A supplier already in
    // the list is reached with the user's filters intact.
    if (!localizaNaLista(codigo)) {
        edtPesquisa->clear();
        if (!localizaNaLista(codigo)) {
            cbbSituacao->setCurrentIndex(0);
            CarregaLista();
            (void)localizaNaLista(codigo);
        }
    }
    pgcPaginas->setCurrentWidget(tsDadosGerais);
}

} // namespace kiv::registers::partes::ui
