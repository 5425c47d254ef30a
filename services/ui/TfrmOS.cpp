#include "services/ui/TfrmOS.h"
#include "services/ui/TfrmOS_p.h"

#include "platform/db/Connection.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "registers/consultas/ui/EscolhasCadastros.h"
#include "registers/produtos/ui/EscolhaProduto.h"
#include "services/ui/ConsultasOficina.h"
#include "platform/db/Dataset.h"
#include "services/ui/FichaOficina.h"
#include "shell/Globals.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/JanelaRegistrada.h"
#include "shell/ui/TemPermissao.h"
#include "platform/ui/AlertFunction.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QScopedValueRollback>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::services::ui {

using os::Grade;
using platform::Decimal;

using namespace detail;


TfrmOS::TfrmOS(ContextoOS contexto, QWidget* parent)
    : BaseWindow(parent), m_os(std::move(contexto)), m_context(m_os.cadastro)
{
    setObjectName(QStringLiteral("frmOS"));
    setWindowTitle(QStringLiteral("Manutenção de OS"));
    setKeyPreview(true);
    setEnterAsTab(true);
    auto& dm = m_context.dmgeral;
    os::ServicosOs s;
    s.temPermissao = [this](const QString& programa, const QString& coluna) { return direito(programa, coluna); };
    s.liberacao = [this](const QString& programa, const QString& coluna, const QString& motivo) {
        if (!motivo.isEmpty())
            m_context.dialogs.alert(QStringLiteral("Manutenção de OS"), motivo);
        return m_os.liberacao && m_os.liberacao(programa, coluna, motivo);
    };
    s.confirma = [this](const QString& titulo, const QString& texto) { return m_context.dialogs.askYesNo(titulo, texto); };
    s.confirmaGravacao = [this](const QString& titulo, const QString& texto) {
        using platform::ui::DialogButton;
        return m_context.dialogs.ask(titulo, texto, platform::ui::MessageIcon::Question,
                                     platform::ui::DialogButtons(DialogButton::Yes) | DialogButton::No, DialogButton::Yes)
               == DialogButton::Yes;
    };
    s.alerta = platform::ui::alertFunction(m_context.dialogs);
    os::UsuarioOs usuario;
    if (dm.qryLogin.isActive() && !dm.qryLogin.isEmpty()) {
        if (const auto* f = dm.qryLogin.findField(QStringLiteral("idusuario")))
            usuario.idusuario = f->asInteger();
        if (const auto* f = dm.qryLogin.findField(QStringLiteral("nome")))
            usuario.nome = f->asString();
    }
    m_sessao = std::make_unique<os::SessaoOS>(dm.UniConnection1, m_context.separado, usuario, std::move(s));
    buildUi();
    resize(1000, 700);
}

TfrmOS::~TfrmOS() = default;

bool TfrmOS::direito(const QString& programa, const QString& coluna) const
{
    return direitoOS(m_os, programa, coluna);
}

bool TfrmOS::mostra(const os::Resultado& r)
{
    if (!r)
        return true;
    if (!r->mensagem.isEmpty()) {
        if (r->titulo.isEmpty())
            m_context.dialogs.showMessage(r->mensagem);
        else
            m_context.dialogs.alert(r->titulo, r->mensagem);
    }
    static const QHash<QString, const char*> caixas {
        {QStringLiteral("cliente"), "dblkcbbid_cliente"}, {QStringLiteral("placa"), "dblkcbbPlaca"},
        {QStringLiteral("data_os"), "dbedtData_os"}, {QStringLiteral("previsao_entrega"), "dbedtPrevisao_entrega"},
        {QStringLiteral("vendedor"), "dblkcbbid_vendedor"}, {QStringLiteral("condicao"), "dblkcbbCondicao"},
        {QStringLiteral("modalidade"), "dblkcbbModalidade"}, {QStringLiteral("desconto"), "dbedtdesconto"},
        {QStringLiteral("numero_controle"), "dbedtNumero_controle"}, {QStringLiteral("servicos"), "dbgrd1"},
        {QStringLiteral("pecas"), "dbgrd2"}, {QStringLiteral("consumo"), "dbgrd3"},
        {QStringLiteral("kilometragem"), "dbedtKilometragem"}};
    if (const char* nome = caixas.value(r->campo))
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(nome)); w && w->isEnabled())
            bringToFront(w);
    // A stale window came back reloaded in browse.
    if (!m_sessao->editando()) {
        habilita(false);
        habilita_navegacao(true);
        mostraOrdem();
    }
    return false;
}

QDialog* TfrmOS::janela(const QString& classe)
{
    QDialog* w = m_context.janela ? m_context.janela(classe) : nullptr;
    if (!w)
        m_context.dialogs.showMessage(QStringLiteral("Esta tela não está disponível nesta versão do sistema."));
    return w;
}

void TfrmOS::abreRegistro(const QString& classe)
{
    if (QDialog* w = janela(classe))
        (void)shell::ui::mostraModal(*w);
}

void TfrmOS::enche(QComboBox* combo, const QString& sql, const QString& chave, const QString& texto)
{
    const int atual = chaveDe(combo);
    const QSignalBlocker b(combo);
    combo->clear();
    combo->addItem(QString(), 0);
    for (const auto& r : platform::db::textRows(m_sessao->conexao(), sql, {{QStringLiteral("ativo"), QStringLiteral("SIM")}}))
        combo->addItem(r.value(texto).trimmed(), r.value(chave).toInt());
    escolhe(combo, atual);
}

int TfrmOS::chaveDe(QComboBox* combo) const
{
    return combo->currentIndex() >= 0 ? combo->currentData().toInt() : 0;
}

void TfrmOS::escolhe(QComboBox* combo, int chave)
{
    const QSignalBlocker b(combo);
    int i = combo->findData(chave);
    if (i < 0 && chave > 0) {
        // A row no longer active still shows on the order that uses it.
        combo->addItem(QStringLiteral("(%1)").arg(chave), chave);
        i = combo->count() - 1;
    }
    combo->setCurrentIndex(i < 0 ? 0 : i);
}

void TfrmOS::listaVeiculos(bool doClienteEOrdem)
{
    const auto& o = m_sessao->os();
    const QSignalBlocker b(dblkcbbPlaca);
    dblkcbbPlaca->clear();
    dblkcbbPlaca->addItem(QString(), 0);
    const auto linhas = platform::db::textRows(
        m_sessao->conexao(),
        doClienteEOrdem ? QStringLiteral("select id_veiculo, placa from veiculos where ativo = :ativo and"
                                         " (id_cliente = :cliente or id_veiculo = :veiculo) order by placa")
                        : QStringLiteral("select id_veiculo, placa from veiculos where id_veiculo = :veiculo"
                                         " or (ativo = :ativo and id_cliente = :cliente) order by placa"),
        {{QStringLiteral("ativo"), QStringLiteral("SIM")},
         {QStringLiteral("cliente"), o.id_cliente},
         {QStringLiteral("veiculo"), o.id_veiculo}});
    for (const auto& r : linhas)
        dblkcbbPlaca->addItem(r.value(QStringLiteral("placa")).trimmed(), r.value(QStringLiteral("id_veiculo")).toInt());
    escolhe(dblkcbbPlaca, o.id_veiculo);
}

void TfrmOS::onShow()
{
    carregaListas();
    const auto ids = m_sessao->lista();
    if (!ids.isEmpty())
        m_sessao->abre(ids.first());
    pgcPrincipal->setCurrentIndex(0);
    pgc1->setCurrentIndex(0);
    pgcFicha->setCurrentIndex(0);
    habilita(false);
    atualizagrid();
    libera();
    placa();
    habilita_navegacao(true);
}

void TfrmOS::onClose(platform::ui::CloseAction& action)
{
    if (m_sessao->editando()) {
        m_context.dialogs.showMessage(QStringLiteral("Salve ou cancele a alteração antes de fechar a tela"));
        action = platform::ui::CloseAction::None;
        return;
    }
    action = platform::ui::CloseAction::Hide;
}

bool TfrmOS::onKeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_Escape) {
        if (m_sessao->editando())
            btnCancelaClick();
        else
            close();
        return true;
    }
    if (event.key() == Qt::Key_F5) {
        dblkcbbCondicao->setFocus();
        return true;
    }
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        QWidget* foco = focusWidget();
        if (foco == dblkcbbModalidade) {
            btnSalvarClick();
            return true;
        }
        // Enter on an empty plate searches for the vehicle, staying on the plate.
        if (foco == dblkcbbPlaca && m_sessao->editando() && chaveDe(dblkcbbPlaca) <= 0 && m_sessao->os().id_cliente > 0) {
            btn1Click();
            return true;
        }
        for (auto [g, coluna] : {std::pair {dbgrd1, int(sCodigo)}, std::pair {dbgrd2, int(pCodigo)},
                                 std::pair {dbgrd3, int(pCodigo)}}) {
            if (foco != g)
                continue;
            // Inside the line grids Enter stays the grid's; on the code column, or in a grid still empty, it adds a line.
            if (m_sessao->editando() && (g->currentColumn() == coluna || g->rowCount() == 0)) {
                if (g == dbgrd1)
                    adicionaServico();
                else
                    adicionaProduto(g == dbgrd2 ? Grade::Pecas : Grade::Consumo);
                return true;
            }
            return false;
        }
    }
    return false;
}

void TfrmOS::carregaListas()
{
    enche(dblkcbbid_cliente, QStringLiteral("select id_cliente, nome from clientes where ativo = :ativo order by nome"),
          QStringLiteral("id_cliente"), QStringLiteral("nome"));
    enche(dblkcbbid_vendedor, QStringLiteral("select codigo, nome from vendedores where ativo = :ativo order by nome"),
          QStringLiteral("codigo"), QStringLiteral("nome"));
    enche(dblkcbbSeguradora, QStringLiteral("select id_seguradora, nome from seguradoras where ativo = :ativo order by nome"),
          QStringLiteral("id_seguradora"), QStringLiteral("nome"));
    enche(dblkcbbMensagem, QStringLiteral("select id_msggarantiaos, nome from msggarantiaos where ativo = :ativo order by nome"),
          QStringLiteral("id_msggarantiaos"), QStringLiteral("nome"));
    enche(dblkcbbCondicao, QStringLiteral("select codigo, descricao from condicaopag where ativo = :ativo order by descricao"),
          QStringLiteral("codigo"), QStringLiteral("descricao"));
    enche(dblkcbbModalidade, QStringLiteral("select codigo, descricao from modalidadepag where ativo = :ativo order by descricao"),
          QStringLiteral("codigo"), QStringLiteral("descricao"));
    const auto linhas = platform::db::textRows(
        m_sessao->conexao(),
        QStringLiteral("select o.id_os, o.data_os, c.nome, v.placa, o.previsao_entrega, o.data_fechamento, o.numero_controle,"
                       " o.situacao, o.bruto, o.desconto, o.liquido, o.total_pecas, o.desconto_produto, o.liquido_geral"
                       " from os as o left join veiculos as v on v.id_veiculo = o.id_veiculo"
                       " left join clientes as c on c.id_cliente = o.id_cliente order by o.id_os desc"));
    const QSignalBlocker b(grdLista);
    grdLista->setRowCount(int(linhas.size()));
    static const char* colunas[] = {"id_os", "data_os", "nome", "placa", "previsao_entrega", "data_fechamento",
                                    "numero_controle", "situacao", "bruto", "desconto", "liquido", "total_pecas",
                                    "desconto_produto", "liquido_geral"};
    for (int l = 0; l < linhas.size(); ++l)
        for (int c = 0; c < 14; ++c) {
            QString t = linhas[l].value(QString::fromLatin1(colunas[c])).trimmed();
            if (c == 1 || c == 4 || c == 5)
                t = QDate::fromString(t, Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"));
            else if (c >= 8 && !t.isEmpty())
                t = Decimal::parse(t).format(c == 9 ? QStringLiteral("#0.0000") : kDinheiro);
            poeCelula(grdLista, l, c, t, false);
        }
}

void TfrmOS::placa()
{
    listaVeiculos(false);
    const QStringList v = m_sessao->dadosVeiculo();
    edtModelo->setText(v.value(0));
    edtfabricante->setText(v.value(1));
    edtCor->setText(v.value(2));
    edtAno->setText(v.value(3));
}

void TfrmOS::atualiza_status()
{
    const QSignalBlocker b(dblkcbbStatus);
    dblkcbbStatus->clear();
    for (const auto& [id, descricao] : m_sessao->statusOferecidos())
        dblkcbbStatus->addItem(descricao, id);
    escolhe(dblkcbbStatus, m_sessao->os().id_os_status);
}

void TfrmOS::mostraOrdem()
{
    m_mostrando = true;
    const auto& o = m_sessao->os();
    dbedtId_os->setText(o.id_os > 0 ? QString::number(o.id_os) : QString());
    escolhe(dblkcbbid_cliente, o.id_cliente);
    dbedtSituacao->setText(o.situacao);
    dbedtnum_pedido_pecas->setText(o.num_pedido_pecas > 0 ? QString::number(o.num_pedido_pecas) : QString());
    dbedtnum_pedido_consumo->setText(o.num_pedido_consumo > 0 ? QString::number(o.num_pedido_consumo) : QString());
    poeData(dbedtData_os, o.data_os);
    poeData(dbedtPrevisao_entrega, o.previsao_entrega);
    dbedtData_fechamento->setText(o.data_fechamento.isValid() ? o.data_fechamento.toString(QStringLiteral("dd/MM/yyyy"))
                                                              : QString());
    dbedtKilometragem->setText(QString::number(o.kilometragem));
    escolhe(dblkcbbid_vendedor, o.id_vendedor);
    escolhe(dblkcbbSeguradora, o.id_seguradora);
    dbedtNumero_controle->setText(o.numero_controle);
    escolhe(dblkcbbMensagem, o.id_mens_garantia);
    escolhe(dblkcbbCondicao, o.id_condicao_pagto);
    escolhe(dblkcbbModalidade, o.id_modalidadepag);
    dbmmoOcorrencia->setPlainText(o.ocorrencia);
    dbmmoLaudo->setPlainText(o.laudo_tecnico);
    dbmmoObservacao->setPlainText(o.observacao);
    edtNfe->setText(m_sessao->numeroNfe());
    edtNfse->setText(m_sessao->numeroNfse());
    atualiza_status();
    placa();
    mostraGrades();
    mostraTotais();
    m_fotos = fotosOS(m_os, o.id_os);
    grdImagens->setRowCount(int(m_fotos.size()));
    for (int i = 0; i < m_fotos.size(); ++i)
        poeCelula(grdImagens, i, 0, m_fotos[i].imagem, false);
    m_mostrando = false;
}

void TfrmOS::mostraTotais()
{
    const auto& o = m_sessao->os();
    dbedtBruto->setText(dinheiro(o.bruto));
    dbedtdesconto->setText(o.desconto.format(u"#0.0000"));
    edtPeca->setText(m_sessao->valorPecas().format(u"0.00"));
    dbedtLiquido_geral->setText(dinheiro(o.liquido_geral));
}

void TfrmOS::mostraGrades()
{
    const bool edita = m_sessao->editando();
    const bool mostrando = m_mostrando;
    m_mostrando = true;
    const auto& servicos = m_sessao->servicos();
    dbgrd1->setRowCount(int(servicos.size()));
    for (int l = 0; l < servicos.size(); ++l) {
        const os::LinhaServico& s = servicos[l];
        const bool aberta = edita && s.aprovado();
        const QString tecnico = s.id_tecnico > 0 ? m_sessao->conexao()
                                                      .selectValue(QStringLiteral("select nome from tecnicos where codigo = :c"),
                                                                   {{QStringLiteral("c"), s.id_tecnico}})
                                                      .toString()
                                                      .trimmed()
                                                 : QString();
        poeCelula(dbgrd1, l, sIt, QString::number(s.item_os), false);
        poeCelula(dbgrd1, l, sCodigo, QString::number(s.id_servico), false);
        poeCelula(dbgrd1, l, sDescricao, s.descricao, aberta);
        poeCelula(dbgrd1, l, sLado, s.lado, aberta);
        poeCelula(dbgrd1, l, sQtd, QString::number(s.quantidade), aberta);
        poeCelula(dbgrd1, l, sPreco, s.preco.format(u"#####0.00"), aberta);
        poeCelula(dbgrd1, l, sBox, s.box, aberta);
        poeCelula(dbgrd1, l, sTecnico, tecnico, aberta);
        dbgrd1->item(l, sTecnico)->setData(Qt::UserRole, s.id_tecnico);
        poeCelula(dbgrd1, l, sEvento, m_sessao->eventoAtual(l), false);
        poeCelula(dbgrd1, l, sBotao, QStringLiteral("Eventos"), false);
        poeCelula(dbgrd1, l, sStatus, s.status, edita);
    }
    for (auto [g, grade2] : {std::pair {dbgrd2, Grade::Pecas}, std::pair {dbgrd3, Grade::Consumo}}) {
        const auto& ls = m_sessao->linhas(grade2);
        g->setRowCount(int(ls.size()));
        for (int l = 0; l < ls.size(); ++l) {
            const os::LinhaProduto& p = ls[l];
            poeCelula(g, l, pIt, QString::number(p.item_pedido), false);
            poeCelula(g, l, pCodigo, p.codigo_produto, false);
            poeCelula(g, l, pDescricao, p.produto, false);
            poeCelula(g, l, pMarca, p.marca, false);
            poeCelula(g, l, pQuantidade, p.quantidade.format(u"#,0.000"), edita);
            poeCelula(g, l, pOriginal, dinheiro(p.preco_original), false);
            poeCelula(g, l, pDesconto, p.desconto.format(u"#0.0000"), edita);
            poeCelula(g, l, pPreco, dinheiro(p.preco), edita);
            poeCelula(g, l, pTotal, dinheiro(p.total), false);
        }
    }
    m_mostrando = mostrando;
}

void TfrmOS::atualizagrid()
{
    mostraOrdem();
}

void TfrmOS::habilita(bool valor)
{
    for (QWidget* w : std::initializer_list<QWidget*> {
             dblkcbbid_cliente, dblkcbbStatus, dbedtnum_pedido_pecas, dbedtnum_pedido_consumo, edtNfe, edtNfse, dbedtData_os,
             dblkcbbPlaca, dbedtKilometragem, dbedtPrevisao_entrega, dblkcbbid_vendedor, dblkcbbSeguradora,
             dbedtNumero_controle, dblkcbbMensagem, dbmmoOcorrencia, dbmmoLaudo, dbmmoObservacao, dbedtdesconto,
             dblkcbbCondicao, dblkcbbModalidade, btnnumpecas, btnnumconsumo})
        w->setEnabled(valor);
    dbedtData_os->setEnabled(valor && m_sessao->dataOsEditavel());
    for (QTableWidget* g : {dbgrd1, dbgrd2, dbgrd3})
        g->setEditTriggers(valor ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                       | QAbstractItemView::AnyKeyPressed
                                 : QAbstractItemView::NoEditTriggers);
    for (QWidget* w : std::initializer_list<QWidget*> {dbedtBruto, dbedtLiquido_geral, dbedtData_fechamento, dbedtSituacao})
        w->setEnabled(false);
}

void TfrmOS::habilita_navegacao(bool valor)
{
    const QString programa = QString::fromLatin1(os::kProgramaOs);
    for (QPushButton* b : {btnPrimeiro, btnAnterior, btnproximo, btnUltimo, btnSair})
        b->setEnabled(valor);
    const bool temOrdens = !m_sessao->lista().isEmpty();
    btnNovo->setEnabled(valor && direito(programa, QStringLiteral("inclui")));
    btnModificar->setEnabled(valor && temOrdens && direito(programa, QStringLiteral("altera")));
    btnExcluir->setEnabled(valor && temOrdens && direito(programa, QStringLiteral("exclui")));
    for (QPushButton* b : {btnCancela, btnSalvar, btnExclui_item, btn4, btn7})
        b->setEnabled(!valor);
    for (QPushButton* b : {SpeedButton7, SpeedButton10, SpeedButton1, SpeedButton12})
        b->setEnabled(valor);
    if (valor)
        libera();
}

void TfrmOS::libera()
{
    if (m_sessao->editando())
        return;
    const bool aberta = m_sessao->podeModificar();
    const QString programa = QString::fromLatin1(os::kProgramaOs);
    btnModificar->setEnabled(aberta && direito(programa, QStringLiteral("altera")));
    btnExcluir->setEnabled(aberta && direito(programa, QStringLiteral("exclui")));
    SpeedButton7->setEnabled(aberta);
    SpeedButton10->setEnabled(m_sessao->podeRecuperar());
    SpeedButton9->setEnabled(m_sessao->podeRecuperar());
}

void TfrmOS::atualiza_total()
{
    if (!m_sessao->editando())
        return;
    m_sessao->atualizaTotal();
    mostraTotais();
}

void TfrmOS::coleta()
{
    auto& o = m_sessao->osEditavel();
    o.id_cliente = chaveDe(dblkcbbid_cliente);
    o.id_os_status = chaveDe(dblkcbbStatus);
    o.id_vendedor = chaveDe(dblkcbbid_vendedor);
    o.id_seguradora = chaveDe(dblkcbbSeguradora);
    o.id_mens_garantia = chaveDe(dblkcbbMensagem);
    o.id_condicao_pagto = chaveDe(dblkcbbCondicao);
    o.id_modalidadepag = chaveDe(dblkcbbModalidade);
    o.data_os = dataDe(dbedtData_os);
    o.previsao_entrega = dataDe(dbedtPrevisao_entrega);
    o.numero_controle = dbedtNumero_controle->text().trimmed().toUpper();
    o.ocorrencia = dbmmoOcorrencia->toPlainText();
    o.laudo_tecnico = dbmmoLaudo->toPlainText();
    o.observacao = dbmmoObservacao->toPlainText();
}

// ---- state

void TfrmOS::btnNovoClick()
{
    if (!mostra(m_sessao->novo()))
        return;
    habilita(true);
    habilita_navegacao(false);
    mostraOrdem();
    pgcFicha->setCurrentIndex(0);
    dblkcbbid_cliente->setFocus();
}

void TfrmOS::btnModificarClick()
{
    if (!mostra(m_sessao->modifica()))
        return;
    habilita(true);
    habilita_navegacao(false);
    mostraOrdem();
    pgcFicha->setCurrentIndex(0);
    dblkcbbid_cliente->setFocus();
}

void TfrmOS::btnCancelaClick()
{
    if (!m_context.dialogs.askYesNo(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente cancelar?")))
        return;
    m_sessao->cancela();
    habilita(false);
    habilita_navegacao(true);
    mostraOrdem();
    libera();
}

void TfrmOS::btnSalvarClick()
{
    if (!m_sessao->editando())
        return;
    coleta();
    if (!mostra(m_sessao->grava()))
        return;
    habilita_navegacao(true);
    habilita(false);
    mostraOrdem();
    libera();
}

void TfrmOS::btnExcluirClick()
{
    if (!mostra(m_sessao->exclui()))
        return;
    mostraOrdem();
    habilita_navegacao(true);
}

void TfrmOS::SpeedButton10Click()
{
    if (!mostra(m_sessao->recupera()))
        return;
    mostraOrdem();
    libera();
    dbedtData_fechamento->clear();
}

void TfrmOS::SpeedButton9Click()
{
    const os::Resultado r = m_sessao->alternaStatus();
    mostra(r);
    mostraOrdem();
    // Once toggled, the list holds every active status.
    if (!r) {
        const QSignalBlocker b(dblkcbbStatus);
        dblkcbbStatus->clear();
        for (const auto& [id, descricao] : m_sessao->statusAtivos())
            dblkcbbStatus->addItem(descricao, id);
        escolhe(dblkcbbStatus, m_sessao->os().id_os_status);
    }
    libera();
}

void TfrmOS::btnPrimeiroClick()
{
    if (m_sessao->primeiro())
        atualizagrid();
    libera();
}

void TfrmOS::btnAnteriorClick()
{
    if (m_sessao->anterior())
        atualizagrid();
    libera();
}

void TfrmOS::btnproximoClick()
{
    if (m_sessao->proximo())
        atualizagrid();
    libera();
}

void TfrmOS::btnUltimoClick()
{
    if (m_sessao->ultimo())
        atualizagrid();
    libera();
}

// ---- tool bar

// The invoice screens belong to invoicing: asked for by name from the program's registry.
void TfrmOS::btnNFeClick()
{
    if (QDialog* w = janela(QStringLiteral("TfrmNF_Saida")))
        (void)shell::ui::mostraModal(*w);
}

void TfrmOS::SpeedButton8Click()
{
    if (!direito(QStringLiteral("A3200"), QStringLiteral("acesso"))) {
        m_context.dialogs.showMessage(os::kAcessoNegado);
        return;
    }
    if (QDialog* w = janela(QStringLiteral("TfrmNFSe")))
        (void)shell::ui::mostraModal(*w);
}

void TfrmOS::SpeedButton2Click()
{
    if (!direito(QStringLiteral("A0700"), QStringLiteral("acesso"))) {
        m_context.dialogs.showMessage(os::kAcessoNegado);
        return;
    }
    abreRegistro(QStringLiteral("TfrmCad_Servicos"));
}

void TfrmOS::SpeedButton4Click()
{
    if (!direito(QString::fromLatin1(os::kProgramaOs), QStringLiteral("acesso"))) {
        m_context.dialogs.showMessage(os::kAcessoNegado);
        return;
    }
    abreRegistro(QStringLiteral("TfrmCad_Produtos"));
}

void TfrmOS::SpeedButton3Click()
{
    if (!direito(QString::fromLatin1(os::kProgramaOs), QStringLiteral("acesso"))) {
        m_context.dialogs.showMessage(os::kAcessoNegado);
        return;
    }
    if (chaveDe(dblkcbbid_cliente) > 0)
        shell::globals().codigo_localizar = QString::number(chaveDe(dblkcbbid_cliente));
    abreRegistro(QStringLiteral("TfrmCad_Clientes"));
    carregaListas();
    escolhe(dblkcbbid_cliente, m_sessao->os().id_cliente);
}

void TfrmOS::SpeedButton5Click()
{
    if (!direito(QString::fromLatin1(os::kProgramaOs), QStringLiteral("acesso"))) {
        m_context.dialogs.showMessage(os::kAcessoNegado);
        return;
    }
    const int linha = dbgrd1->currentRow();
    if (linha >= 0 && linha < m_sessao->servicos().size() && m_sessao->servicos()[linha].id_tecnico > 0)
        shell::globals().codigo_localizar = QString::number(m_sessao->servicos()[linha].id_tecnico);
    abreRegistro(QStringLiteral("TfrmCad_Tecnicos"));
}

void TfrmOS::btnPesquisarClick()
{
    if (m_sessao->editando())
        return;
    const auto id = pesquisaOS(m_os);
    if (!id)
        return;
    if (!m_sessao->abre(*id)) {
        m_context.dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Número não encontrado"));
        (void)m_sessao->ultimo();
    }
    atualizagrid();
    libera();
}

void TfrmOS::SpeedButton1Click()
{
    if (!m_sessao->editando())
        reimprimeOS(m_os, *m_sessao);
}

void TfrmOS::SpeedButton7Click()
{
    if (m_sessao->editando())
        return;
    (void)fechaOS(m_os, *m_sessao, [this] {
        atualizagrid();
        libera();
    });
}

void TfrmOS::SpeedButton11Click()
{
    analiseCompras(m_os, *m_sessao);
}

void TfrmOS::SpeedButton12Click()
{
    const auto imp = importaPedido(m_os, *m_sessao);
    if (!imp)
        return;
    if (imp->opcao == os::kNovaOs) {
        if (!mostra(m_sessao->novo()))
            return;
        auto& o = m_sessao->osEditavel();
        o.id_cliente = imp->idCliente;
        o.id_vendedor = imp->idVendedor;
        if (imp->idCondicao > 0)
            o.id_condicao_pagto = imp->idCondicao;
        if (imp->idModalidade > 0)
            o.id_modalidadepag = imp->idModalidade;
        mostra(m_sessao->vinculaPedido(Grade::Pecas, imp->numPedido));
    } else {
        // The order was linked to the one shown in the database: read again and put into modification.
        (void)m_sessao->recarrega();
        if (!mostra(m_sessao->modifica())) {
            atualizagrid();
            return;
        }
    }
    habilita(true);
    habilita_navegacao(false);
    mostraOrdem();
    atualiza_total();
}

void TfrmOS::SpeedButton14Click()
{
    imprimeChecklistEntrada(m_os, *m_sessao);
}

void TfrmOS::SpeedButton13Click()
{
    imprimeChecklistServico(m_os, *m_sessao);
}

void TfrmOS::btnAdicionaFotoClick()
{
    if (adicionaFoto(m_os, *m_sessao))
        mostraOrdem();
}

void TfrmOS::btnExcluiFotoClick()
{
    const int linha = grdImagens->currentRow();
    if (linha >= 0 && linha < m_fotos.size() && excluiFoto(m_os, *m_sessao, m_fotos[linha].idOsImagem))
        mostraOrdem();
}

void TfrmOS::eventosDaLinha(int linha)
{
    if (!m_sessao->editando() || !m_sessao->eventosPermitidos(linha))
        return;
    (void)manutencaoEventos(m_os, *m_sessao, linha);
    mostraGrades();
}

// ---- fields

void TfrmOS::dblkcbbid_clienteExit()
{
    const int antes = m_sessao->os().id_cliente;
    coleta();
    mostra(m_sessao->defineCliente(chaveDe(dblkcbbid_cliente)));
    if (m_sessao->os().id_cliente != antes)
        listaVeiculos(true);
}

void TfrmOS::dbedtNumero_controleExit()
{
    coleta();
    mostra(m_sessao->confereNumeroControle());
}

bool TfrmOS::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving an empty plate runs its checks too (choosing one already did).
    if (watched == dblkcbbPlaca && event->type() == QEvent::FocusOut && !m_mostrando && m_sessao->editando()
        && dblkcbbPlaca->isEnabled() && chaveDe(dblkcbbPlaca) <= 0) {
        const auto motivo = static_cast<QFocusEvent*>(event)->reason();
        // The plate's own list opening takes the focus into it: the user is choosing, not leaving.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason && !dblkcbbPlaca->view()->isVisible())
            platform::ui::guarded(this, [this] { dblkcbbPlacaExit(); });
    }
    return BaseWindow::eventFilter(watched, event);
}

void TfrmOS::dblkcbbPlacaExit()
{
    if (m_saindoPlaca)
        return;
    const QScopedValueRollback guarda(m_saindoPlaca, true);
    // An empty plate: the vehicle search first; a vehicle chosen there is checked by it.
    if (chaveDe(dblkcbbPlaca) <= 0) {
        btn1Click();
        if (m_sessao->os().id_veiculo > 0)
            return;
    }
    QList<os::Aviso> avisos;
    const os::Resultado r = m_sessao->defineVeiculo(chaveDe(dblkcbbPlaca), &avisos);
    for (const os::Aviso& a : avisos)
        m_context.dialogs.alert(a.titulo, a.mensagem);
    mostra(r);
    placa();
}

void TfrmOS::dblkcbbid_vendedorExit()
{
    m_sessao->osEditavel().id_vendedor = chaveDe(dblkcbbid_vendedor);
    mostra(m_sessao->confereVendedor());
}

void TfrmOS::dbedtData_osExit()
{
    m_sessao->osEditavel().data_os = dataDe(dbedtData_os);
    mostra(m_sessao->confereDataOs());
}

void TfrmOS::dbedtPrevisao_entregaExit()
{
    m_sessao->osEditavel().previsao_entrega = dataDe(dbedtPrevisao_entrega);
    mostra(m_sessao->conferePrevisao());
}

void TfrmOS::dbedtdescontoExit()
{
    if (mostra(m_sessao->defineDesconto(dbedtdesconto->text())))
        atualiza_total();
}

void TfrmOS::dbedtKilometragemExit()
{
    mostra(m_sessao->defineKilometragem(dbedtKilometragem->text()));
    dbedtKilometragem->setText(QString::number(m_sessao->os().kilometragem));
}

void TfrmOS::dbedtnum_pedido_pecasExit()
{
    mostra(m_sessao->vinculaPedido(Grade::Pecas, dbedtnum_pedido_pecas->text().toInt()));
    mostraGrades();
    atualiza_total();
}

void TfrmOS::dbedtnum_pedido_consumoExit()
{
    mostra(m_sessao->vinculaPedido(Grade::Consumo, dbedtnum_pedido_consumo->text().toInt()));
    mostraGrades();
}

// ---- search and register buttons

void TfrmOS::btnCepIndetificacaoClick()
{
    if (!m_sessao->editando())
        return;
    QDialog* consulta = janela(QStringLiteral("TfrmConsulta_Clientes"));
    if (!consulta)
        return;
    if (m_sessao->os().id_cliente > 0)
        shell::globals().codigo_localizar = QString::number(m_sessao->os().id_cliente);
    if (const auto id = registers::consultas::ui::escolheCliente(consulta)) {
        coleta();
        mostra(m_sessao->defineCliente(*id));
        listaVeiculos(true);
    }
    carregaListas();
    escolhe(dblkcbbid_cliente, m_sessao->os().id_cliente);
    dblkcbbid_cliente->setFocus();
}

void TfrmOS::btn1Click()
{
    if (!m_sessao->editando() || m_sessao->os().id_cliente <= 0)
        return;
    const auto v = escolheVeiculo(janela(QStringLiteral("TfrmConsulta_veiculos")), m_sessao->os().id_cliente,
                                  m_sessao->os().id_veiculo);
    if (v) {
        if (v->idCliente != m_sessao->os().id_cliente) {
            if (m_context.dialogs.askYesNo(QStringLiteral("Alerta"),
                                           QStringLiteral("Esse veiculo pertence a outro cliente, deseja alterar o"
                                                          " proprietario do veiculo?"))) {
                QList<os::Aviso> avisos;
                const os::Resultado r = m_sessao->defineVeiculo(v->idVeiculo, &avisos);
                for (const os::Aviso& a : avisos)
                    m_context.dialogs.alert(a.titulo, a.mensagem);
                if (mostra(r))
                    m_sessao->trocaProprietario(v->idVeiculo);
            }
        } else {
            QList<os::Aviso> avisos;
            const os::Resultado r = m_sessao->defineVeiculo(v->idVeiculo, &avisos);
            for (const os::Aviso& a : avisos)
                m_context.dialogs.alert(a.titulo, a.mensagem);
            mostra(r);
        }
    }
    dblkcbbPlaca->setFocus();
    placa();
}

void TfrmOS::btnVendedorClick()
{
    if (!m_sessao->editando() || m_sessao->os().id_cliente <= 0 || m_sessao->os().id_veiculo <= 0)
        return;
    QDialog* consulta = janela(QStringLiteral("TfrmConsulta_Vendedores"));
    if (!consulta)
        return;
    (void)shell::ui::mostraModal(*consulta);
    const auto codigo = registers::consultas::ui::vendedorAtual(consulta);
    if (codigo && !codigo->isNull() && codigo->toInt() > 0)
        m_sessao->osEditavel().id_vendedor = codigo->toInt();
    carregaListas();
    escolhe(dblkcbbid_vendedor, m_sessao->os().id_vendedor);
}

void TfrmOS::btnSeguradorasClick()
{
    if (!direito(QStringLiteral("A0600"), QStringLiteral("acesso"))) {
        m_context.dialogs.showMessage(os::kAcessoNegado);
        return;
    }
    if (m_sessao->os().id_cliente <= 0)
        return;
    abreRegistro(QStringLiteral("TfrmCad_Seguradoras"));
    carregaListas();
}

void TfrmOS::btnMensagemClick()
{
    if (!m_sessao->editando())
        return;
    QDialog* w = janela(QStringLiteral("TfrmCad_Msg_Garantia_Servico"));
    if (!w)
        return;
    (void)shell::ui::mostraModal(*w);
    if (auto* t = shell::ui::tabelaCadastro(*w); t && t->isActive() && !t->isEmpty())
        if (const auto* f = t->findField(QStringLiteral("id_msggarantiaos")))
            m_sessao->osEditavel().id_mens_garantia = f->asInteger();
    carregaListas();
    escolhe(dblkcbbMensagem, m_sessao->os().id_mens_garantia);
}

void TfrmOS::btn3Click()
{
    if (!direito(QStringLiteral("A2850"), QStringLiteral("acesso"))) {
        m_context.dialogs.showMessage(os::kAcessoNegado);
        return;
    }
    if (m_sessao->os().id_cliente <= 0)
        return;
    QDialog* w = janela(QStringLiteral("TfrmCad_Prazo_Faturamento"));
    if (!w)
        return;
    (void)shell::ui::mostraModal(*w);
    if (m_sessao->editando())
        if (auto* t = shell::ui::tabelaCadastro(*w); t && t->isActive() && !t->isEmpty())
            if (const auto* f = t->findField(QStringLiteral("codigo")); f && f->asInteger() > 0)
                m_sessao->osEditavel().id_condicao_pagto = f->asInteger();
    carregaListas();
    escolhe(dblkcbbCondicao, m_sessao->os().id_condicao_pagto);
}

void TfrmOS::btn10Click()
{
    if (!direito(QStringLiteral("A2850"), QStringLiteral("acesso"))) {
        m_context.dialogs.showMessage(os::kAcessoNegado);
        return;
    }
    if (m_sessao->os().id_cliente <= 0)
        return;
    abreRegistro(QStringLiteral("TfrmCad_Modalidade_Pagamento"));
    carregaListas();
}

void TfrmOS::btnnumpecasClick()
{
    coleta();
    if (mostra(m_sessao->desvincula(Grade::Pecas)))
        mostraOrdem();
    atualiza_total();
}

void TfrmOS::btnnumconsumoClick()
{
    coleta();
    if (mostra(m_sessao->desvincula(Grade::Consumo)))
        mostraOrdem();
}

// ---- lines

void TfrmOS::adicionaServico()
{
    if (!m_sessao->editando())
        return;
    const auto s = escolheServico(janela(QStringLiteral("TfrmConsulta_Servicos")));
    if (!s)
        return;
    if (mostra(m_sessao->adicionaServico(*s))) {
        mostraGrades();
        atualiza_total();
        dbgrd1->setCurrentCell(int(m_sessao->servicos().size()) - 1, sQtd);
    }
}

void TfrmOS::adicionaProduto(Grade grade2)
{
    if (!m_sessao->editando())
        return;
    QDialog* consulta = janela(QStringLiteral("TfrmConsulta_Produtos"));
    if (!consulta)
        return;
    const auto p = registers::produtos::ui::escolheProduto(
        consulta, grade2 == Grade::Pecas ? QStringLiteral("PRODUTOS_VENDA") : QString());
    if (!p)
        return;
    os::ProdutoEscolhido e {p->idProduto, p->codigoMarca, p->codigoProduto,
                            m_sessao->precoVarejo(p->idProduto, p->codigoMarca)};
    if (mostra(m_sessao->adicionaProduto(grade2, e))) {
        mostraGrades();
        atualiza_total();
        QTableWidget* g = grade2 == Grade::Pecas ? dbgrd2 : dbgrd3;
        g->setCurrentCell(int(m_sessao->linhas(grade2).size()) - 1, pQuantidade);
        g->setFocus();
    }
}

void TfrmOS::celulaServico(int linha, int coluna)
{
    if (!m_sessao->editando() || linha < 0 || linha >= m_sessao->servicos().size() || !dbgrd1->item(linha, coluna))
        return;
    const QString texto = dbgrd1->item(linha, coluna)->text();
    os::Resultado r;
    switch (coluna) {
    case sQtd: r = m_sessao->alteraQuantidadeServico(linha, texto); break;
    case sPreco: r = m_sessao->alteraPrecoServico(linha, texto); break;
    case sStatus: r = m_sessao->alteraStatusServico(linha, texto.trimmed().toUpper()); break;
    case sTecnico: {
        os::LinhaServico s = m_sessao->servicos()[linha];
        s.id_tecnico = dbgrd1->item(linha, coluna)->data(Qt::UserRole).toInt();
        r = m_sessao->alteraServico(linha, s);
        break;
    }
    case sDescricao:
    case sLado:
    case sBox: {
        os::LinhaServico s = m_sessao->servicos()[linha];
        (coluna == sDescricao ? s.descricao : coluna == sLado ? s.lado : s.box) = texto;
        r = m_sessao->alteraServico(linha, s);
        break;
    }
    default: break;
    }
    mostra(r);
    mostraGrades();
    atualiza_total();
}

void TfrmOS::celulaProduto(Grade grade2, int linha, int coluna)
{
    QTableWidget* g = grade2 == Grade::Pecas ? dbgrd2 : dbgrd3;
    if (!m_sessao->editando() || linha < 0 || linha >= m_sessao->linhas(grade2).size() || !g->item(linha, coluna))
        return;
    const QString texto = g->item(linha, coluna)->text();
    os::Resultado r;
    if (coluna == pQuantidade)
        r = m_sessao->alteraQuantidade(grade2, linha, texto);
    else if (coluna == pDesconto)
        r = m_sessao->alteraDescontoItem(grade2, linha, texto);
    else if (coluna == pPreco)
        r = m_sessao->alteraPrecoItem(grade2, linha, texto);
    mostra(r);
    mostraGrades();
    atualiza_total();
}

void TfrmOS::btnExclui_itemClick()
{
    if (pgc1->currentWidget() != dbgrd1) {
        m_context.dialogs.alert(QStringLiteral("Erro"), QStringLiteral("Nenhum serviço foi selecionado"));
        return;
    }
    if (mostra(m_sessao->excluiServico(dbgrd1->currentRow()))) {
        mostraGrades();
        atualiza_total();
    }
}

void TfrmOS::btn4Click()
{
    if (mostra(m_sessao->excluiProduto(Grade::Pecas, dbgrd2->currentRow()))) {
        mostraGrades();
        atualiza_total();
    }
}

void TfrmOS::BitBtn3Click()
{
    if (mostra(m_sessao->excluiProduto(Grade::Consumo, dbgrd3->currentRow())))
        mostraGrades();
}

} // namespace kiv::services::ui
