// The outgoing-invoice screen as the program's registry opens it, on a throwaway database with the shipped
// structure: loading and browsing invoices, the order and warranty look-ups and the grouped orders, issuing the
// NF-e through the invoicing core (the transmission window is closed without sending), and the actions on
// transmitted invoices with their refusals.
#include "invoicing/telas/tests/ProgramaNfSaida.h"
#include "fiscal/nfe/danfe/TZUDaNFeDANFEFR.h"
#include "fiscal/nfe/testing/FakeSefaz.h"
#include "fiscal/nfe/webservices/TZUDaNFe.h"
#include "invoicing/GeraNfSaida.h"
#include "invoicing/NumeracaoNf.h"
#include "invoicing/telas/SenhaEspecial.h"
#include "platform/ini/IniFile.h"
#include "invoicing/telas/AcoesNfSaida.h"
#include "invoicing/telas/EdicaoNfSaida.h"
#include "invoicing/telas/RegrasNfSaida.h"
#include "invoicing/telas/RoteiroNfe.h"
#include "invoicing/transmissao/PosAutorizacao.h"
#include "invoicing/telas/ui/TfrmNF_Saida.h"
#include "invoicing/telas/ui/TfrmNF_Saida_Consulta.h"
#include "invoicing/telas/ui/TfrmSenha_ORV.h"
#include "invoicing/transmissao/ui/JanelasTransmissao.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "sales/caixa/GravadorCaixa.h"
#include "shell/ConfiguraComponentes.h"
#include "shell/Gravacao.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"
#include "shell/uPermissoes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <atomic>
#include <mutex>
#include <thread>

using namespace kiv;
using namespace kiv::invoicing::telas;
using namespace kiv::invoicing::telas::ui;
using platform::ui::DialogButton;

namespace {

using kiv::invoicing::telas::testing::Programa;

// Closes the modal window that opens next (the transmission window, a preview) without acting on it.
void fechaProximaModal()
{
    QTimer::singleShot(0, [] {
        if (QWidget* m = QApplication::activeModalWidget())
            m->close();
    });
}

} // namespace

TEST(NfSaida, OpensFromTheRegistryOnTheOldestInvoiceAndBrowses)
{
    Programa p;
    p.sql("insert into garantias (id_garantia, id_fornecedor) values (30, 8);"
          "insert into fornecedores (codigo, razao_social, fantasia) values (8, 'FORNECEDOR SA', 'FORNECE');"
          "insert into nf_saida (id_nf_saida, modelo, num_pedido, tipo_faturamento, finnfe, indpres) values"
          " (1, '55', 40, 'CLIENTE', 'NORMAL', '2'), (2, '65', 41, 'CLIENTE', 'NORMAL', '1'),"
          " (3, '55', null, 'FORNECEDOR', 'DEVOLUCAO', '9');"
          "update nf_saida set num_pedido_devolucao = 30 where id_nf_saida = 3;"
          "insert into nf_saida_envios (id_nf_saida, status, nnf) values (1, 'ERRO', 7), (1, 'AUTORIZADA', 7);"
          "insert into nf_saida_pedidos (id_nf_saida, num_pedido) values (1, 40), (1, 41)");
    ASSERT_TRUE(p.janelas.registrada(QStringLiteral("TfrmNF_Saida")));
    TfrmNF_Saida& w = p.tela();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("NF Saida"));
    EXPECT_EQ(&w, p.janelas.instancia(QStringLiteral("TfrmNF_Saida"))) << "kept for the run";
    EXPECT_EQ(w.idNfSaida(), 1);
    EXPECT_EQ(w.lblCliente_Titulo->text(), QStringLiteral("Cliente"));
    EXPECT_EQ(w.edtCliente->text(), QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(w.cbbIndPres->currentText(), QStringLiteral("Operação não presencial, pela Internet"));
    EXPECT_EQ(w.cbbFinalidade->count(), 4);
    EXPECT_EQ(w.cbbFinalidade->itemText(0), QStringLiteral("NORMAL"));
    EXPECT_EQ(w.edtPedido->dataField(), QStringLiteral("num_pedido"));
    // The transmissions newest first; the linked orders in link order.
    EXPECT_EQ(w.grdEnvios->dataset()->fieldByName(QStringLiteral("status")).asString(), QStringLiteral("AUTORIZADA"));
    EXPECT_EQ(w.qryPedidos.recordCount(), 2);
    // Browsing: navigation on, editing off, the rights row decides the three editing buttons.
    EXPECT_TRUE(w.btnProximo->isEnabled());
    EXPECT_FALSE(w.btnGravar->isEnabled());
    EXPECT_FALSE(w.edtPedido->isEnabled());
    EXPECT_TRUE(w.grdLista->isEnabled());
    EXPECT_TRUE(w.btnNovo->isEnabled());
    EXPECT_TRUE(w.btnModificar->isEnabled());
    EXPECT_FALSE(w.btnExcluir->isEnabled());
    // The NFC-e is not among them: the next NF-e is the supplier's return.
    w.btnProximoClick();
    EXPECT_EQ(w.idNfSaida(), 3);
    EXPECT_EQ(w.lblCliente_Titulo->text(), QStringLiteral("Fornecedor"));
    EXPECT_EQ(w.edtCliente->text(), QStringLiteral("FORNECE"));
    EXPECT_EQ(w.edtPedido->dataField(), QStringLiteral("num_pedido_devolucao"));
    EXPECT_EQ(w.cbbFinalidade->itemText(1), QStringLiteral("GARANTIA"));
    EXPECT_EQ(w.cbbIndPres->currentText(), QStringLiteral("Operação não presencial, outros"));
    // The list page names the customer or the supplier of each row.
    ASSERT_EQ(w.qryLista.recordCount(), 2);
    w.qryLista.first();
    EXPECT_EQ(w.qryLista.fieldByName(QStringLiteral("cliente_fornecedor")).asString().trimmed(), QStringLiteral("MARIA DA SILVA"));
    w.grdListaSelect();
    EXPECT_EQ(w.idNfSaida(), 1);
    // Modifying an authorised invoice is refused.
    w.btnModificarClick();
    EXPECT_EQ(p.textos(), QStringList {QStringLiteral("Esse pedido já foi faturado, não é possivel editar")});
    EXPECT_FALSE(w.editando());

    // "Filtro": the search dialog of the registry, by the return's number, puts the screen on that invoice.
    QTimer::singleShot(0, [] {
        if (auto* c = dynamic_cast<TfrmNF_Saida_Consulta*>(QApplication::activeModalWidget())) {
            c->rbDevolucao->setChecked(true);
            c->edtPesquisa->setText(QStringLiteral("30"));
            c->btnPesquisarClick();
            c->btnSelecionarClick();
        }
    });
    w.btnFiltroClick();
    EXPECT_EQ(w.idNfSaida(), 3);

    // "Excluir" of the return, never sent: its rows go with it, the receivables are only pointed out.
    p.sql("insert into contas_receber (id_nf_saida) values (3); insert into nf_saida_devolucao (id_nf_saida) values (3)");
    p.dialogs.clear();
    p.dialogs.answer(DialogButton::Ok);
    w.btnExcluirClick();
    EXPECT_EQ(p.textos(), (QStringList {QStringLiteral("Deseja realmente excluir este pedido com todos os itens?"),
                                        QStringLiteral("ATENÇÃO Esta nota possui contas a receber, caso seja necesssário estas "
                                                       "parcelas precisam ser deletadas manualmente")}));
    EXPECT_EQ(p.valor(QStringLiteral("select count(*) from nf_saida where id_nf_saida = 3")), QStringLiteral("0"));
    EXPECT_EQ(p.valor(QStringLiteral("select count(*) from nf_saida_devolucao")), QStringLiteral("0"));
    EXPECT_EQ(p.valor(QStringLiteral("select count(*) from contas_receber")), QStringLiteral("1"));
    EXPECT_EQ(w.idNfSaida(), 1);
}

TEST(NfSaida, OrderLookUpRefusalsAndWhatItFillsIn)
{
    Programa p;
    auto& c = p.conn;
    p.sql("insert into pedidos (num_pedido, codigo_cliente, situacao, total_liquido) values (50, 5, 'NAO ATENDIDO', 10),"
          " (51, 5, 'EXCLUIDO', 10), (52, 5, 'CANCELADO', 10), (53, 5, 'ATENDIDO', 10), (54, 5, 'ATENDIDO', 10),"
          " (55, 5, 'ATENDIDO', 10), (56, 5, 'ATENDIDO', 10), (57, 5, 'ATENDIDO', 10);"
          "insert into os (num_pedido_pecas, situacao) values (53, 'ABERTA'), (57, 'FECHADA');"
          "insert into os (num_pedido_consumo) values (54);"
          // 55 on an authorised NF-e, 56 on one never sent, 41 on a cancelled one and on an NFC-e
          "insert into nf_saida (id_nf_saida, modelo) values (900, '55'), (901, '55'), (902, '55');"
          "insert into nf_saida (id_nf_saida, modelo, num_pedido) values (903, '65', 41);"
          "insert into nf_saida_pedidos (id_nf_saida, num_pedido) values (900, 55), (901, 56), (902, 41);"
          "insert into nf_saida_envios (id_nf_saida, status) values (900, 'ERRO'), (900, 'AUTORIZADA'), (902, 'CANCELADA'),"
          " (903, 'AUTORIZADA')");
    struct Caso {
        int pedido;
        const char* finalidade;
        const char* recusa;
    };
    const Caso casos[] = {
        {99, "NORMAL", "Pedido não encontrado"},
        {50, "NORMAL", "Pedido não atendido não pode ser faturado"},
        {51, "NORMAL", "Pedido excluido não pode ser faturado"},
        {52, "NORMAL", "Pedido cancelado não pode ser faturado"},
        {44, "NORMAL", "Pedido sem itens"},
        {44, "DEVOLUCAO", ""},
        {53, "NORMAL", "Pedido vinculado a uma OS não fechada não pode faturar"},
        {57, "NORMAL", ""},
        {54, "NORMAL", "Pedido de consumo de uma OS não pode faturar"},
        {55, "NORMAL", "Pedido já está faturado"},
        {56, "NORMAL", "Pedido está em outra preparação de nota"},
        {41, "NORMAL", ""},
    };
    const QDateTime agora(QDate(2026, 3, 5), QTime(10, 0));
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.pedido);
        const auto r = pesquisaPedido(c, k.pedido, QString::fromLatin1(k.finalidade), 0, agora);
        EXPECT_EQ(r.recusa.value_or(QString()), QString::fromUtf8(k.recusa));
    }
    p.sql("update empresa set fatura_sem_caixa = 'NAO'");
    EXPECT_EQ(pesquisaPedido(c, 40, QStringLiteral("NORMAL"), 0, agora).recusa, QStringLiteral("Pedido não passou no caixa"));
    EXPECT_FALSE(pesquisaPedido(c, 41, QStringLiteral("NORMAL"), 0, agora).recusa);
    p.sql("update empresa set fatura_sem_caixa = 'SIM', data_base_duplicata = 'PEDIDO'");

    // 41 passed the cash desk: the newest payment row gives mode and condition; the customer's other open
    // attended orders on no invoice are counted: 40, 42, 43, 44, 53, 54 and 57.
    const auto r41 = pesquisaPedido(c, 41, QStringLiteral("NORMAL"), 40, agora);
    EXPECT_EQ(r41.modalidade, 1);
    EXPECT_EQ(r41.condicao, 1);
    EXPECT_EQ(r41.dataDuplicata, QDate(2026, 2, 10)) << "the base is the order the invoice held";
    EXPECT_EQ(r41.natop, QStringLiteral("5102"));
    EXPECT_EQ(r41.cliente, QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(r41.outrosEmAberto, 7);
    EXPECT_FALSE(r41.modfrete);
    EXPECT_TRUE(pedidoGerouNfce(c, 41));
    // 40: the order's own mode and condition, weights of what is still to deliver.
    const auto r40 = pesquisaPedido(c, 40, QStringLiteral("NORMAL"), 40, agora);
    EXPECT_EQ(r40.modalidade, 2);
    EXPECT_EQ(r40.condicao, 4);
    EXPECT_EQ(r40.pesob, platform::Decimal::parse(u"4.5", QLatin1Char('.')));
    EXPECT_EQ(r40.pesol, platform::Decimal::parse(u"3.75", QLatin1Char('.')));
    // Freight with a carrier, freight only; a customer of another state.
    const auto r42 = pesquisaPedido(c, 42, QStringLiteral("NORMAL"), 0, agora);
    EXPECT_EQ(r42.modfrete, QStringLiteral("Frete por conta do destinatário"));
    EXPECT_EQ(r42.transportadora, 9);
    EXPECT_EQ(r42.vfrete, platform::Decimal::parse(u"12.5", QLatin1Char('.')));
    EXPECT_EQ(pesquisaPedido(c, 43, QStringLiteral("NORMAL"), 0, agora).modfrete, QStringLiteral("Frete por conta do remetente"));
    EXPECT_EQ(pesquisaPedido(c, 45, QStringLiteral("NORMAL"), 0, agora).natop, QStringLiteral("6102"));
    // Saving an invoice of an order whose NFC-e got a correction letter asks for the referenced-NF-e CFOP.
    p.sql("insert into nf_saida (id_nf_saida, modelo, num_pedido) values (904, '65', 57);"
          "insert into nf_saida_envios (id_nf_saida, status) values (904, 'CARTA CORREÇÃO')");
    GravacaoNfSaida g;
    g.tipoCombo = g.tipoFaturamento = QStringLiteral("CLIENTE");
    g.pedido = QStringLiteral("57");
    g.numPedido = 57;
    g.natop = QStringLiteral("5102");
    EXPECT_EQ(verificaGravacaoNfSaida(c, g).recusa,
              QStringLiteral("Este pedido gerou NFC-e\r\n\r\nA NF-e Referenciada precisa ter o \"CFOP 5.929 ou 6.929\""));
    g.natop = QStringLiteral("5929");
    EXPECT_EQ(verificaGravacaoNfSaida(c, g).recusa, QStringLiteral("Adicione pelo menos um pedido para gravar a preparação"));
    // An NFC-e with an authorised row and a later error one: it was authorised all the same.
    p.sql("insert into nf_saida_envios (id_nf_saida, status) values (903, 'ERRO')");
    EXPECT_TRUE(pedidoGerouNfce(c, 41));
}

// One order on one live NF-e, whatever two windows do at once: both looked the order up before either
// linked it; the second link, the second "Gravar", and the slower of two stations linking at the same
// moment are refused with the look-up's own message, and nothing is linked or saved twice.
TEST(NfSaida, AnOrderOnOneInvoiceFromTwoWindows)
{
    Programa p;
    auto& c = p.conn;
    const QDateTime agora(QDate(2026, 3, 5), QTime(10, 0));
    const QString preparacao = QStringLiteral("Pedido está em outra preparação de nota");
    const auto ligacoes = [&p] { return p.valor(QStringLiteral("select count(*) from nf_saida_pedidos where num_pedido = 40")); };
    const auto novas = [&p] {
        // (a round's authorised invoice is cleared past the guard of authorised documents, as maintenance can)
        p.sql(QStringLiteral("set session_replication_role = replica;"
                             "delete from nf_saida_pedidos; delete from nf_saida_envios where id_nf_saida in (910, 911);"
                             "delete from nf_saida where id_nf_saida in (910, 911); set session_replication_role = origin;"
                             "insert into nf_saida (id_nf_saida, modelo) values (910, '55'), (911, '55')"));
    };

    // Two windows look the order up, then link it one after the other.
    novas();
    EXPECT_FALSE(pesquisaPedido(c, 40, QStringLiteral("NORMAL"), 0, agora).recusa);
    EXPECT_FALSE(pesquisaPedido(c, 40, QStringLiteral("NORMAL"), 0, agora).recusa);
    EXPECT_FALSE(ligaPedido(c, 910, 40));
    EXPECT_EQ(ligaPedido(c, 911, 40), preparacao);
    EXPECT_FALSE(ligaPedido(c, 910, 40)) << "its own link again is no duplicate";
    EXPECT_EQ(ligacoes(), QStringLiteral("1"));

    // Links both windows made before this check existed: the save of the later one is refused, the
    // earlier one saves; once the earlier is authorised the later still may not, once cancelled it may.
    struct Caso {
        const char* nome;
        const char* primeira;   // the newest transmission of invoice 910 (empty: never sent)
        QString recusa911;
    };
    const Caso casos[] = {
        {"both in preparation", "", preparacao},
        {"the first with an error", "ERRO", preparacao},
        {"the first authorised", "AUTORIZADA", QStringLiteral("Pedido já está faturado")},
        {"the first cancelled", "CANCELADA", QString()},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        novas();
        p.sql(QStringLiteral("insert into nf_saida_pedidos (id_nf_saida, num_pedido) values (910, 40);"
                             "insert into nf_saida_pedidos (id_nf_saida, num_pedido) values (911, 40)"));
        if (*k.primeira)
            p.sql(QStringLiteral("insert into nf_saida_envios (id_nf_saida, status) values (910, '%1')").arg(QLatin1String(k.primeira)));
        QString recusa;
        bool escreveu = false;
        try {
            gravaNfSaida(c, 911, versaoNfSaida(c, 911), [&escreveu] { escreveu = true; });
        } catch (const shell::GravacaoRecusada& e) {
            recusa = e.mensagem();
        }
        EXPECT_EQ(recusa, k.recusa911);
        EXPECT_EQ(escreveu, k.recusa911.isEmpty());
        if (!*k.primeira) {
            EXPECT_NO_THROW(gravaNfSaida(c, 910, versaoNfSaida(c, 910), [] {}));
        }
    }

    // Two stations link the order to their own invoices at the same moment: one link, one refusal.
    for (int rodada = 0; rodada < 5; ++rodada) {
        SCOPED_TRACE(rodada);
        novas();
        std::mutex guarda;
        QStringList recusas;
        std::atomic<int> prontas {0};
        std::vector<std::thread> estacoes;
        for (int nota : {910, 911})
            estacoes.emplace_back([&, nota] {
                auto conexao = shell::testing::conexaoTeste(p.banco.db);
                ++prontas;
                while (prontas < 2) {
                }
                if (const auto r = ligaPedido(*conexao, nota, 40)) {
                    std::lock_guard g(guarda);
                    recusas << *r;
                }
            });
        for (auto& e : estacoes)
            e.join();
        EXPECT_EQ(ligacoes(), QStringLiteral("1"));
        EXPECT_EQ(recusas, QStringList {preparacao});
    }
}

TEST(NfSaida, NewInvoiceTakesTheOrderWithoutHoldingATransaction)
{
    Programa p;
    TfrmNF_Saida& w = p.tela();
    EXPECT_EQ(w.idNfSaida(), 0);
    w.btnNovoClick();
    ASSERT_TRUE(w.editando());
    EXPECT_TRUE(w.edtPedido->isEnabled());
    EXPECT_FALSE(w.btnNFe->isEnabled());
    p.dialogs.answer(DialogButton::No);   // the customer's other open orders: not looked at
    w.pesq_pedido(40);
    const int id = w.idNfSaida();
    ASSERT_GT(id, 0);
    EXPECT_EQ(w.edtCliente->text(), QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(w.qryPedidos.recordCount(), 1);
    // No transaction sits open while the user types: the server sees this connection idle, another workstation
    // sees the invoice being prepared and a CFOP registered meanwhile, and can lock the invoice at once.
    EXPECT_FALSE(p.conn.inTransaction());
    const QString pid = p.conn.selectValue(QStringLiteral("select pg_backend_pid()")).toString();
    EXPECT_EQ(p.valor(QStringLiteral("select state from pg_stat_activity where pid = ") + pid), QStringLiteral("idle"));
    p.conn.execSql(QStringLiteral("insert into movimentoestoque (codigo, descricao) values ('0000', 'OUTRA SAIDA')"));
    EXPECT_EQ(p.valor(QStringLiteral("select count(*) from movimentoestoque where codigo = '0000'")), QStringLiteral("1"));
    EXPECT_EQ(p.valor(QStringLiteral("select count(*) from nf_saida")), QStringLiteral("1"));
    p.sql(QStringLiteral("set lock_timeout = '1ms'; select 1 from nf_saida where id_nf_saida = %1 for update; reset lock_timeout").arg(id));

    // Typing the same order again finds this invoice: being prepared.
    w.pesq_pedido(40);
    EXPECT_EQ(p.dialogs.calls().last().text, QStringLiteral("Pedido está em outra preparação de nota"));

    // Grouping: another customer's order is ignored silently; one with nothing to invoice is refused whatever
    // the finality; 42 is added and the freight becomes the sum of the linked orders'.
    p.dialogs.clear();
    w.edtAgrupar->setText(QStringLiteral("45"));
    w.btnAdicionarPedidoClick();
    EXPECT_TRUE(p.dialogs.calls().isEmpty());
    EXPECT_EQ(w.qryPedidos.recordCount(), 1);
    w.edtAgrupar->setText(QStringLiteral("44"));
    w.btnAdicionarPedidoClick();
    EXPECT_EQ(p.textos(), QStringList {QStringLiteral("Pedido sem itens")});
    w.edtAgrupar->setText(QStringLiteral("42"));
    w.btnAdicionarPedidoClick();
    EXPECT_EQ(w.qryPedidos.recordCount(), 2);
    EXPECT_EQ(p.conn.selectValue(QStringLiteral("select count(*) from nf_saida_pedidos where id_nf_saida = :id"),
                                 {{QStringLiteral("id"), id}})
                  .toInt(),
              2);
    EXPECT_EQ(freteDosPedidos(p.conn, id), platform::Decimal::parse(u"12.5", QLatin1Char('.')));

    p.dialogs.clear();
    p.dialogs.answer(DialogButton::Ok);
    w.btnGravarClick();
    EXPECT_EQ(p.textos(), QStringList {QStringLiteral("Deseja realmente gravar?")});
    EXPECT_FALSE(w.editando());
    EXPECT_FALSE(p.conn.inTransaction());
    EXPECT_EQ(p.valor(QStringLiteral("select num_pedido || '|' || natop || '|' || modfrete || '|' || vfrete || '|' ||"
                                     " id_condicao_pagamento || '|' || id_modalidade_pagamento || '|' || tpnf || '|' || indpres"
                                     " from nf_saida")),
              QStringLiteral("40|5102|Sem ocorrência de transporte|12.50|4|2|SAIDA|1"));
    EXPECT_EQ(w.btnExcluir->isEnabled(), false) << "the rights row holds no delete right";

    // A second invoice started and cancelled leaves nothing behind.
    w.btnNovoClick();
    p.dialogs.answer(DialogButton::No);
    w.pesq_pedido(43);
    p.dialogs.answer(DialogButton::Ok);
    w.btnCancelarClick();
    EXPECT_EQ(p.valor(QStringLiteral("select count(*) from nf_saida")), QStringLiteral("1"));
    EXPECT_EQ(p.valor(QStringLiteral("select count(*) from nf_saida_pedidos where num_pedido = 43")), QStringLiteral("0"));
    EXPECT_EQ(w.idNfSaida(), id);

    // What "Modificar" wrote at once goes back with "Cancelar".
    w.btnModificarClick();
    ASSERT_TRUE(w.editando());
    w.qryPedidos.last();
    p.dialogs.answer(DialogButton::Yes);
    w.btnDeletarPedidoClick();
    w.edtChave_Devolucao->setText(QStringLiteral("35260311222333000181550010000000071000000070"));
    w.btnAdicionarDevolucaoClick();
    EXPECT_EQ(p.valor(QStringLiteral("select count(*) from nf_saida_pedidos")), QStringLiteral("1"));
    EXPECT_EQ(p.valor(QStringLiteral("select count(*) from nf_saida_devolucao")), QStringLiteral("1"));
    p.dialogs.answer(DialogButton::Ok);
    w.btnCancelarClick();
    EXPECT_FALSE(w.editando());
    EXPECT_EQ(p.valor(QStringLiteral("select string_agg(num_pedido::text, ',' order by num_pedido) from nf_saida_pedidos")),
              QStringLiteral("40,42"));
    EXPECT_EQ(p.valor(QStringLiteral("select count(*) from nf_saida_devolucao")), QStringLiteral("0"));
    EXPECT_EQ(p.valor(QStringLiteral("select vfrete from nf_saida")), QStringLiteral("12.50"));

    // Ungrouping puts the freight back to what the remaining orders carry.
    w.btnModificarClick();
    ASSERT_TRUE(w.editando());
    w.qryPedidos.last();
    p.dialogs.answer(DialogButton::Yes);
    w.btnDeletarPedidoClick();
    EXPECT_EQ(w.qryPedidos.recordCount(), 1);
    EXPECT_EQ(w.grdPedidos->dataset()->fieldByName(QStringLiteral("num_pedido")).asInteger(), 40);
    p.dialogs.answer(DialogButton::Ok);
    w.btnGravarClick();
    EXPECT_EQ(p.valor(QStringLiteral("select vfrete from nf_saida")), QStringLiteral("0.00"));
}

TEST(NfSaida, WarrantyLookUp)
{
    Programa p;
    p.sql("insert into fornecedores (codigo, razao_social, fantasia, uf) values (8, 'FORNECEDOR SA', 'FORNECE', 'RJ'),"
          " (9, 'VIZINHO LTDA', 'VIZINHO', 'SP');"
          "insert into garantias (id_garantia, id_fornecedor, id_transportadora, obs) values (30, 8, 9, 'DEFEITO'),"
          " (31, 9, 0, null);"
          "insert into nf_saida (id_nf_saida, modelo, num_pedido_devolucao) values (905, '55', 31);"
          "insert into nf_saida_envios (id_nf_saida, status) values (905, 'DENEGADA')");
    auto& c = p.conn;
    const auto r = pesquisaGarantia(c, 30, QStringLiteral("DEVOLUCAO"));
    EXPECT_FALSE(r.recusa);
    EXPECT_EQ(r.transportadora, 9);
    EXPECT_EQ(r.natop, QStringLiteral("6202"));
    EXPECT_EQ(r.modalidade, 3) << "SEM PAGAMENTO";
    EXPECT_EQ(r.condicao, 1) << "the condition without instalments";
    EXPECT_EQ(r.obs, QStringLiteral("DEFEITO"));
    EXPECT_EQ(pesquisaGarantia(c, 30, QStringLiteral("GARANTIA")).modalidade, 7);
    // A denied invoice does not hold the warranty; a warranty without carrier leaves the freight alone.
    const auto r31 = pesquisaGarantia(c, 31, QStringLiteral("GARANTIA"));
    EXPECT_FALSE(r31.recusa);
    EXPECT_FALSE(r31.transportadora);
    EXPECT_EQ(r31.natop, QStringLiteral("5202"));
    EXPECT_EQ(pesquisaGarantia(c, 77, QStringLiteral("GARANTIA")).recusa, QStringLiteral("Pedido não encontrado"));
    p.sql("insert into nf_saida (id_nf_saida, modelo, num_pedido_devolucao) values (906, '55', 30)");
    EXPECT_EQ(pesquisaGarantia(c, 30, QStringLiteral("GARANTIA")).recusa,
              QStringLiteral("Garantia está em outra preparação de nota"));
    p.sql("insert into nf_saida_envios (id_nf_saida, status) values (906, 'CARTA CORREÇÃO')");
    EXPECT_EQ(pesquisaGarantia(c, 30, QStringLiteral("GARANTIA")).recusa, QStringLiteral("Garantia já está faturada"));
}

TEST(NfSaida, IssueRefusals)
{
    Programa p;
    p.sql("insert into nf_saida (id_nf_saida, modelo, num_pedido, tipo_faturamento, finnfe, id_condicao_pagamento, vnf)"
          " values (1, '55', 40, 'CLIENTE', 'NORMAL', 4, 0);"
          "insert into nf_saida_pedidos (id_nf_saida, num_pedido) values (1, 40);"
          "insert into contas_receber (num_pedido, numero_no_banco) values (40, '000123')");
    TfrmNF_Saida& w = p.tela();
    struct Caso {
        const char* antes;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"", "Pedido com boleto não pode ser transmitido"},
        {"update contas_receber set numero_no_banco = ''; update pedidos set situacao = 'NAO ATENDIDO' where num_pedido = 40",
         "Somente pedidos atendidos podem gerar nota"},
        {"update pedidos set situacao = 'ATENDIDO'; insert into nf_saida_envios (id_nf_saida, status) values (1, 'DENEGADA')",
         "NFe já transmitida para a SEFAZ."},
        {"update nf_saida_envios set status = 'AUTORIZADA'", "NFe já transmitida para a SEFAZ."},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.mensagem);
        if (k.antes[0])
            p.sql(QString::fromUtf8(k.antes));
        p.dialogs.clear();
        w.btnNFeClick();
        EXPECT_EQ(p.textos(), QStringList {QString::fromUtf8(k.mensagem)});
    }
    EXPECT_EQ(p.valor(QStringLiteral("select count(*) from nf_saida_itens")), QStringLiteral("0"));

    // The instalments confirm only when they add up to the invoice's total, to the cent.
    p.sql("update nf_saida set vnf = 100.00; insert into nf_saida_faturas (id_nf_saida, ndup, vdup) values"
          " (1, '001', 50.00), (1, '002', 49.99)");
    EXPECT_EQ(recusaFaturas(p.conn, 1), QStringLiteral("Total das faturas diferente do total da NF"));
    p.sql("update nf_saida_faturas set vdup = 50.00 where ndup = '002'");
    EXPECT_FALSE(recusaFaturas(p.conn, 1));
}

TEST(NfSaida, IssuesTheNfeThroughTheCoreAndOpensTheTransmissionWindow)
{
    Programa p;
    TfrmNF_Saida& w = p.tela();
    w.btnNovoClick();
    p.dialogs.answer(DialogButton::No);
    w.pesq_pedido(40);
    p.dialogs.answer(DialogButton::Ok);
    w.btnGravarClick();
    const int id = w.idNfSaida();
    ASSERT_GT(id, 0);
    p.dialogs.clear();

    // Nothing computed yet (vnf empty): no question; the skeletons come from the order lines still to deliver
    // whose product makes invoices, the builder fills them, the instalments are made and the transmission row
    // waits for the window.
    bool abriu = false;
    QTimer::singleShot(0, [&abriu] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            abriu = m->windowTitle() == QStringLiteral("Gera NFe");
            m->close();
        }
    });
    w.btnNFeClick();
    EXPECT_TRUE(p.textos().isEmpty()) << p.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(abriu);
    EXPECT_EQ(p.valor(QStringLiteral("select string_agg(id_produto::text || ':' || cfop, ',' order by id_nf_saida_itens)"
                                     " from nf_saida_itens")),
              QStringLiteral("10:5102,11:5405"));
    EXPECT_EQ(p.valor(QStringLiteral("select vnf from nf_saida")), QStringLiteral("130.00"));
    EXPECT_EQ(p.valor(QStringLiteral("select count(*) || '|' || sum(vdup) from nf_saida_faturas")), QStringLiteral("2|130.00"));
    EXPECT_EQ(p.valor(QStringLiteral("select nnf || '|' || coalesce(status, '') from nf_saida_envios")), QStringLiteral("1|"));
    EXPECT_EQ(p.componentes.ZUDaNFe1->NotasFiscais().Count(), 1);

    // A recalculation the builder refuses half-way (a product lost its NCM) leaves the invoice as it was.
    const QString itensAntes = p.valor(QStringLiteral("select string_agg(id_nf_saida_itens || ':' || id_produto || ':' || vprod"
                                                      " || ':' || cfop, ',' order by id_nf_saida_itens)"
                                                      " from nf_saida_itens"));
    p.sql("update produtos set ncm = null where id_produto = 11");
    p.dialogs.clear();
    p.dialogs.answer(DialogButton::Yes);
    w.btnNFeClick();
    EXPECT_TRUE(p.textos().join(QLatin1Char('|')).contains(QLatin1String("NCM"))) << p.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(p.valor(QStringLiteral("select string_agg(id_nf_saida_itens || ':' || id_produto || ':' || vprod"
                                     " || ':' || cfop, ',' order by id_nf_saida_itens)"
                                     " from nf_saida_itens")),
              itensAntes);
    EXPECT_EQ(p.valor(QStringLiteral("select vnf from nf_saida")), QStringLiteral("130.00"));
    EXPECT_EQ(p.valor(QStringLiteral("select count(*) || '|' || sum(vdup) from nf_saida_faturas")), QStringLiteral("2|130.00"));
    EXPECT_FALSE(p.conn.inTransaction());
    p.sql("update produtos set ncm = '73181500' where id_produto = 11");
    p.dialogs.clear();

    // Again, declining the recalculation keeps the items; the row made before is reused.
    p.dialogs.answer(DialogButton::No);
    fechaProximaModal();
    w.btnNFeClick();
    EXPECT_EQ(p.textos(), QStringList {QStringLiteral("Deseja recalcular a nota?")});
    EXPECT_EQ(p.valor(QStringLiteral("select count(*) from nf_saida_itens")), QStringLiteral("2"));
    EXPECT_EQ(p.valor(QStringLiteral("select count(*) from nf_saida_envios")), QStringLiteral("1"));

    // With "NF0001" the instalments are shown first; going back ends the action before the checks.
    p.sql("insert into configuracao (codigo, valor) values ('NF0001', 'SIM')");
    p.dialogs.clear();
    p.dialogs.answer(DialogButton::Yes);
    bool faturas = false;
    QTimer::singleShot(0, [&faturas] {
        if (auto* m = dynamic_cast<TfrmNF_Saida_Faturas*>(QApplication::activeModalWidget())) {
            faturas = m->windowTitle() == QStringLiteral("Faturas");
            m->btnVoltar->click();
        }
    });
    w.btnNFeClick();
    EXPECT_TRUE(faturas);
    EXPECT_EQ(p.textos(), QStringList {QStringLiteral("Deseja recalcular a nota?")});
}

// The road without a screen: the order's invoice built, filled and numbered; once authorised its after-step runs
// once, and one that failed is taken up again.
TEST(RoteiroNfe, FromTheOrderToTheAfterStepOnce)
{
    // A notice shown while the road's transaction is open would hold the invoice's rows locked: it is marked.
    struct Avisos : invoicing::AvisosFaturamento {
        platform::db::Connection* conn = nullptr;
        QStringList textos;
        void alerta(const QString&, const QString& m) override { mensagem(m); }
        void mensagem(const QString& m) override
        {
            textos << m + (conn->inTransaction() ? QStringLiteral(" [open transaction]") : QString());
        }
    } avisos;
    Programa p;
    avisos.conn = &p.conn;
    p.sql("insert into nf_saida (id_nf_saida, modelo, num_pedido, tipo_faturamento, finnfe, natop, tpnf, indpres, modfrete,"
          " id_condicao_pagamento, id_modalidade_pagamento, demi, data_duplicata, id_usuario, qvol, pesol, pesob, esp, marca, nvol,"
          " diferimento)"
          " values (1, '55', 40, 'CLIENTE', 'NORMAL', '5102', 'SAIDA', '1', 'Sem ocorrência de transporte', 4, 2,"
          " current_date, current_date, 1, 1, 1, 1, 'CAIXA', 'BOVIM.', '001/001', 'NAO');"
          "insert into nf_saida_pedidos (id_nf_saida, num_pedido) values (1, 40)");
    QList<int> passos;
    bool falha = true;
    RoteiroNfe::Ambiente a;
    a.idUsuario = 1;
    a.hoje = QDate::currentDate();
    a.posAutorizacao = [&](int id, const QString&) {
        if (std::exchange(falha, false))
            throw std::runtime_error("servidor de e-mail fora do ar");
        passos << id;
    };
    RoteiroNfe estrada(p.conn, avisos, a);
    RoteiroNfe::Origem o;
    o.idNfSaida = 1;
    o.pedidos = {40};
    o.tipoFaturamento = o.tipoCombo = QStringLiteral("CLIENTE");
    // Without the instalments' base date nothing is rebuilt, and the field is named.
    p.sql("update nf_saida set data_duplicata = null");
    EXPECT_EQ(estrada.reconstroi(o, true), 0);
    EXPECT_EQ(avisos.textos, QStringList {QStringLiteral("O campo Data base para duplicatas é obrigatório.")});
    EXPECT_EQ(p.valor(QStringLiteral("select count(*) from nf_saida_itens")), QStringLiteral("0"));
    p.sql("update nf_saida set data_duplicata = current_date");
    // An item the builder refuses: what it says comes once the rebuild's transaction has ended, and nothing stays.
    avisos.textos.clear();
    p.sql("update produtos set ncm = '99999999' where id_produto = 11");
    EXPECT_EQ(estrada.reconstroi(o, true), 0);
    ASSERT_FALSE(avisos.textos.isEmpty());
    EXPECT_FALSE(avisos.textos.join(QLatin1Char('|')).contains(QLatin1String("[open transaction]")))
        << avisos.textos.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(p.valor(QStringLiteral("select count(*) from nf_saida_itens")), QStringLiteral("0"));
    p.sql("update produtos set ncm = '73181500' where id_produto = 11");
    avisos.textos.clear();
    ASSERT_EQ(estrada.reconstroi(o, true), 1) << avisos.textos.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(p.valor(QStringLiteral("select string_agg(id_produto::text || ':' || cfop, ',' order by id_nf_saida_itens)"
                                     " from nf_saida_itens")),
              QStringLiteral("10:5102,11:5405"));
    EXPECT_EQ(p.valor(QStringLiteral("select vnf from nf_saida")), QStringLiteral("130.00"));
    EXPECT_EQ(p.valor(QStringLiteral("select count(*) || '|' || sum(vdup) from nf_saida_faturas")), QStringLiteral("2|130.00"));
    QStringList alertas;
    ASSERT_TRUE(estrada.prepara(o, 1, {}, *p.componentes.ZUDaNFe1, [&](const QString&, const QString& m) { alertas << m; }))
        << (alertas + avisos.textos).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(p.valor(QStringLiteral("select nnf || '|' || coalesce(status, '') from nf_saida_envios")), QStringLiteral("1|"));
    EXPECT_EQ(p.componentes.ZUDaNFe1->NotasFiscais().Count(), 1);
    EXPECT_FALSE(estrada.concluiAutorizada(1)) << "nothing pending before the authorisation";

    // The authorisation (here found by consulting the authority) marks the step; a failing run leaves it pending for
    // the next login, which runs it once.
    estrada.registraAutorizacaoRecuperada(p.valor(QStringLiteral("select id_nf_saida_envio from nf_saida_envios")).toInt(), 1,
                                          1, QStringLiteral("35260311222333000181550010000000011000000010"),
                                          QStringLiteral("<nfeProc/>"));
    EXPECT_EQ(p.valor(QStringLiteral("select status from nf_saida_envios")), QStringLiteral("AUTORIZADA"));
    EXPECT_THROW((void)estrada.concluiAutorizada(1), std::runtime_error);
    EXPECT_TRUE(invoicing::transmissao::posAutorizacaoPendente(p.conn, 1));
    EXPECT_TRUE(estrada.retomaPendentes().isEmpty());
    EXPECT_FALSE(estrada.concluiAutorizada(1));
    EXPECT_EQ(passos, QList<int> {1});
}

// The NFC-e's own cash entry, for an order invoiced without the cash desk, goes with its invoice: a build the builder
// refuses leaves neither, and a second workstation that passed the screen's checks before the first one issued finds
// the order issued and writes nothing.
TEST(RoteiroNfe, TheNfceOwnCashEntryGoesWithItsInvoiceOnce)
{
    struct Avisos : invoicing::AvisosFaturamento {
        QStringList textos;
        void alerta(const QString&, const QString& m) override { textos << m; }
        void mensagem(const QString& m) override { textos << m; }
    } avisos;
    Programa p;
    p.sql("update empresa set fatura_sem_caixa = 'SIM'");
    sales::caixa::GravadorCaixa caixa;
    auto outra = shell::testing::conexaoTeste(p.banco.db);
    RoteiroNfe::Ambiente a;
    a.idUsuario = 1;
    a.hoje = QDate::currentDate();
    RoteiroNfe estacao1(p.conn, avisos, a);
    RoteiroNfe estacao2(*outra, avisos, a);
    invoicing::PedidoFaturamento pedido;
    pedido.pedidos = {QStringLiteral("43")};
    pedido.tipo = QStringLiteral("NFCE");
    pedido.tipoFaturamento = QStringLiteral("CLIENTE");
    pedido.idUsuario = 1;
    pedido.hoje = a.hoje;
    const auto caixaDo43 = [&] {
        return p.valor(QStringLiteral("select coalesce(string_agg(c.tipo_registro || '|' || c.num_caixa || '|' || c.id_cliente"
                                      " || '|' || c.total || '|' || c.total_recebido || '|' || c.operacao || '|' || m.valor"
                                      " || '|' || m.id_modalidade_pagamento || '|' || m.id_prazo_pagamento || '|' || c.id_usuario"
                                      " || '|' || (c.data = current_date), ' '), '')"
                                      " from caixa c join caixa_modalidades m on m.id_caixa = c.id_caixa where c.num_pedido = 43"));
    };
    const auto notas = [&] { return p.valor(QStringLiteral("select count(*) from nf_saida")); };

    // A product the builder refuses: the entry goes back with the invoice.
    p.sql("update produtos set ncm = '99999999' where id_produto = 10");
    const RoteiroNfe::GeracaoNfce recusada = estacao1.geraNfce(pedido, {}, &caixa);
    EXPECT_EQ(recusada.idNfSaida, 0);
    EXPECT_EQ(recusada.recusa, QString());
    EXPECT_FALSE(avisos.textos.isEmpty());
    EXPECT_EQ(caixaDo43(), QString());
    EXPECT_EQ(notas(), QStringLiteral("0"));
    p.sql("update produtos set ncm = '73181500' where id_produto = 10");

    avisos.textos.clear();
    const RoteiroNfe::GeracaoNfce emitida = estacao1.geraNfce(pedido, {}, &caixa);
    ASSERT_GT(emitida.idNfSaida, 0) << avisos.textos.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(caixaDo43(), QStringLiteral("VENDA|1|5|60.00|60.00|+|60.00|2|4|1|true"));
    EXPECT_EQ(p.valor(QStringLiteral("select count(*) from nf_saida_pedidos where num_pedido = 43")), QStringLiteral("1"));

    // The other workstation, its dialog answered before the first issued, finds the order issued.
    const RoteiroNfe::GeracaoNfce segunda = estacao2.geraNfce(pedido, {}, &caixa);
    EXPECT_EQ(segunda.idNfSaida, 0);
    EXPECT_EQ(segunda.recusa,
              QStringLiteral("Este pedido já teve uma tentativa de transmissão, selecione-o no grid e retransmita ou exclua"));
    EXPECT_EQ(caixaDo43(), QStringLiteral("VENDA|1|5|60.00|60.00|+|60.00|2|4|1|true"));
    EXPECT_EQ(notas(), QStringLiteral("1"));
}

TEST(NfSaida, ActionsOnTransmissionsAndTheirRefusals)
{
    Programa p;
    p.sql("insert into nf_saida (id_nf_saida, modelo, num_pedido, tipo_faturamento) values (1, '55', 40, 'CLIENTE'),"
          " (2, '55', 41, 'CLIENTE');"
          "insert into nf_saida_envios (id_nf_saida, status, nnf, chave) values (1, 'ERRO', 5, ''),"
          " (1, 'AUTORIZADA', 5, '35260311222333000181550010000000051000000050'), (2, 'DENEGADA', 6, '')");
    TfrmNF_Saida& w = p.tela();
    ASSERT_EQ(w.idNfSaida(), 1);
    struct Caso {
        void (TfrmNF_Saida::*acao)();
        const char* mensagem;
    };
    const Caso autorizada[] = {
        {&TfrmNF_Saida::btn2ViaClick, "Nota já foi transmitida, tente reimprimir"},
        {&TfrmNF_Saida::btnCancelarNFClick, "Arquivo XML não encontrado na pasta padrão das notas"},
        {&TfrmNF_Saida::btnCartaCClick, "Arquivo XML não encontrado na pasta padrão das notas"},
        {&TfrmNF_Saida::btnImprimirClick, "Não foi localizada esta nfe para re-impressão"},
    };
    for (const Caso& k : autorizada) {
        SCOPED_TRACE(k.mensagem);
        p.dialogs.clear();
        (w.*k.acao)();
        EXPECT_EQ(p.textos(), QStringList {QString::fromUtf8(k.mensagem)});
    }
    // The authorised row is never deleted, not even with the special password; the error row needs only the
    // confirmation.
    p.dialogs.clear();
    w.grdEnvios->dataset()->first();
    w.btnDeletarEnvioClick();
    EXPECT_EQ(p.textos(), QStringList {QStringLiteral("Essa transmissão de NFe não pode ser deletada")});
    p.dialogs.clear();
    w.grdEnvios->dataset()->last();
    p.dialogs.answer(DialogButton::Yes);
    w.btnDeletarEnvioClick();
    EXPECT_EQ(p.textos(), QStringList {QStringLiteral("Deseja realmente deletar?")});
    EXPECT_EQ(p.valor(QStringLiteral("select string_agg(status, ',') from nf_saida_envios where id_nf_saida = 1")),
              QStringLiteral("AUTORIZADA"));

    // The denied invoice: nothing to cancel, print or correct; its row needs the special password, and the
    // password dialog closed without one leaves it.
    w.btnProximoClick();
    ASSERT_EQ(w.idNfSaida(), 2);
    const Caso denegada[] = {
        {&TfrmNF_Saida::btnCancelarNFClick, "Nenhuma nota autorizada para cancelar"},
        {&TfrmNF_Saida::btnCartaCClick, "Nota cancelada não pode fazer carta de correção"},
        {&TfrmNF_Saida::btnImprimirClick, "Nenhuma nota para fazer segunda via"},
        {&TfrmNF_Saida::btnDeletarEnvioClick, "Essa transmissão de NFe não pode ser deletada"},
        {&TfrmNF_Saida::btnEnviarClick, "Funcionalidade indisponível"},
    };
    for (const Caso& k : denegada) {
        SCOPED_TRACE(k.mensagem);
        p.dialogs.clear();
        if (k.acao == &TfrmNF_Saida::btnDeletarEnvioClick)
            fechaProximaModal();
        (w.*k.acao)();
        EXPECT_EQ(p.textos(), QStringList {QString::fromUtf8(k.mensagem)});
    }
    EXPECT_EQ(p.dialogs.calls().last().kind, platform::ui::testing::DialogKind::Message);

    // A cancelled invoice says so (and prints its cancellation letter) before anything else.
    p.sql("insert into nf_saida_envios (id_nf_saida, status, nnf) values (1, 'CANCELADA', 5)");
    w.btnPrimeiroClick();
    p.dialogs.clear();
    fechaProximaModal();
    w.btnCancelarNFClick();
    EXPECT_EQ(p.textos().value(0), QStringLiteral("Nota já foi cancelada."));
    p.dialogs.clear();
    w.btnCartaCClick();
    EXPECT_EQ(p.textos(), QStringList {QStringLiteral("Nota cancelada não pode fazer carta de correção")});
}

TEST(NfSaida, NumberIncrementNeedsTheMasterRightAndConsumesTheNextNumber)
{
    Programa p;
    p.sql("insert into nf_saida (modelo) values ('55');"
          "insert into nf_saida_envios (id_nf_saida, status, nnf) select max(id_nf_saida), 'AUTORIZADA', 12 from nf_saida");
    TfrmNF_Saida& w = p.tela();
    w.btnIncNumClick();
    EXPECT_EQ(p.textos(), QStringList {QStringLiteral("Sem permissão para acessar")});
    EXPECT_EQ(p.valor(QStringLiteral("select count(*) from nf_saida")), QStringLiteral("1"));

    p.sql("update acesso set master = 'SIM'");
    p.banco.abreAcessos();
    p.dialogs.clear();
    p.dialogs.answer(DialogButton::Ok);
    w.btnIncNumClick();
    EXPECT_EQ(p.textos(), QStringList {QStringLiteral("Deseja realmente incrementar a numeracao?")});
    EXPECT_EQ(p.dialogs.calls().first().title, QStringLiteral("alerta"));
    EXPECT_EQ(p.valor(QStringLiteral("select n.natop || '|' || n.modelo || '|' || n.id_usuario || '|' || e.nnf || '|' || e.chave"
                                     " || '|' || e.status from nf_saida n join nf_saida_envios e on e.id_nf_saida = n.id_nf_saida"
                                     " where n.natop = 'AJUSTE'")),
              QStringLiteral("AJUSTE|55|1|13|AJUSTE|AUTORIZADA"));
    EXPECT_EQ(QString::number(w.idNfSaida()), p.valor(QStringLiteral("select max(id_nf_saida) from nf_saida")))
        << "the screen stands on the new invoice";
    EXPECT_EQ(invoicing::proximo_numero_nf(p.conn, QStringLiteral("NFE")), 14);
}

TEST(NfSaida, SecondCopyRecoversAnAuthorisationTheRowMissed)
{
    Programa p;
    fiscal::nfe::testing::FakeSefaz sefaz;
    auto& nfe = *p.componentes.ZUDaNFe1;
    sefaz.configurar(nfe);
    nfe.Configuracoes().WebServices().setUF(QStringLiteral("SP"));
    nfe.Configuracoes().WebServices().Ambiente = fiscal::TZUDaTipoAmbiente::taHomologacao;
    const QString dfe = p.banco.dir.filePath(QStringLiteral("dfe")) + QLatin1Char('/');
    nfe.Configuracoes().Arquivos().PathNFe = dfe + QStringLiteral("temp");
    nfe.Configuracoes().Arquivos().setPathSalvar(dfe + QStringLiteral("temp"));
    nfe.Configuracoes().Arquivos().setPathSchemas(qEnvironmentVariable("KIV_SOURCE_DIR")
                                                  + QStringLiteral("/resources/schemas/nfe/PL_010_V1.30/"));
    // The DANFE template beside the program.
    QDir(p.banco.dir.path()).mkpath(QStringLiteral("dfe"));
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/dfe/DANFeRetrato.fr3"),
                            p.banco.dir.filePath(QStringLiteral("dfe/DANFeRetrato.fr3"))));
    {
        platform::IniFile ini(p.banco.dir.filePath(QStringLiteral("conf.ini")));
        ini.writeString(u"GERAL", u"CAMINHO_DFE", dfe);
        ini.save();
    }
    // The DANFE preview as the program's start-up gives it to the printers.
    QStringList previas;
    p.componentes.danfe->Saida().previsualizar = [&previas](platform::report::ReportDocument&, const QString& titulo) {
        previas << titulo;
    };
    TfrmNF_Saida& w = p.tela();
    w.btnNovoClick();
    p.dialogs.answer(DialogButton::No);
    w.pesq_pedido(40);
    p.dialogs.answer(DialogButton::Ok);
    w.btnGravarClick();
    fechaProximaModal();
    w.btnNFeClick();
    ASSERT_EQ(nfe.NotasFiscais().Count(), 1);
    // Sent, and the answer lost: the row says "ERRO" and holds the signed document; no file was kept.
    nfe.NotasFiscais().Assinar();
    auto& nota = nfe.NotasFiscais().Items(0);
    const QString chave = nota.NFe.infNFe.ID.mid(3, 44);
    const QString digest = nota.NFe.signature.DigestValue;
    p.conn.execSql(QStringLiteral("update nf_saida_envios set status = 'ERRO', chave = :c, xml = :x"),
                   {{QStringLiteral("c"), chave}, {QStringLiteral("x"), nota.XMLOriginal()}});
    const QString arquivo = arquivoNfe(dfe, chave);
    ASSERT_FALSE(QFileInfo::exists(arquivo));
    sefaz.responder(QStringLiteral("NfeConsultaProtocolo"),
                    fiscal::nfe::testing::FakeSefaz::retConsSitNFe(
                        chave, 100, QStringLiteral("Autorizado o uso da NF-e"),
                        fiscal::nfe::testing::FakeSefaz::protNFe(chave, 100, QStringLiteral("Autorizado o uso da NF-e"),
                                                                 QStringLiteral("135260000011111"),
                                                                 digest)));
    nfe.NotasFiscais().Clear();
    w.atualiza_itens();
    p.dialogs.clear();
    // A condition without receivables: the after-authorisation step has nothing to ask here.
    p.sql("update condicaopag set cobranca = 'NAO'");
    w.btn2ViaClick();
    EXPECT_EQ(p.valor(QStringLiteral("select coalesce(pos_autorizacao_pendente, false)::text from nf_saida")),
              QStringLiteral("false"));
    EXPECT_TRUE(QFileInfo::exists(arquivo)) << "written from the row first";
    EXPECT_EQ(p.valor(QStringLiteral("select status || '|' || nnf || '|' || chave from nf_saida_envios")),
              QStringLiteral("AUTORIZADA|1|") + chave);
    EXPECT_TRUE(p.valor(QStringLiteral("select xml from nf_saida_envios")).contains(QLatin1String("135260000011111")));
    EXPECT_EQ(previas.size(), 1) << "the DANFE is shown";
    // Now it is authorised: a second "2° Via" refuses.
    p.dialogs.clear();
    w.btn2ViaClick();
    EXPECT_EQ(p.textos(), QStringList {QStringLiteral("Nota já foi transmitida, tente reimprimir")});

    // "Imprimir": the status query rewrote the kept file with its protocol, so the authority is not asked again;
    // the DANFE is shown and the mail is declined.
    p.dialogs.clear();
    p.dialogs.answer(DialogButton::No);
    w.btnImprimirClick();
    EXPECT_EQ(p.textos(), QStringList {QStringLiteral("Deseja enviar a nota para o cliente?")});
    EXPECT_EQ(previas.size(), 2);
    EXPECT_EQ(sefaz.pedidos(QStringLiteral("NfeConsultaProtocolo")).size(), 1);

    // Cancelling: the receivables are only pointed out; the window gets the first receivable's customer and the
    // kept file as the component's document. The correction letter opens on the same document.
    p.sql("insert into contas_receber (id_nf_saida, id_cliente) select id_nf_saida, 5 from nf_saida");
    p.dialogs.clear();
    int cliente = -1;
    QString janela;
    QTimer::singleShot(0, [&] {
        if (auto* c = dynamic_cast<invoicing::transmissao::ui::TfrmNF_Cancelamento*>(QApplication::activeModalWidget())) {
            cliente = c->CodCliente;
            c->close();
        }
    });
    w.btnCancelarNFClick();
    EXPECT_EQ(cliente, 5);
    ASSERT_EQ(p.dialogs.calls().size(), 1);
    EXPECT_EQ(p.dialogs.calls().first().title, QStringLiteral("alerta"));
    EXPECT_EQ(p.dialogs.calls().first().text,
              QStringLiteral("ATENÇÃO: Esta nota possui contas a receber, caso seja necesssário estas parcelas precisam ser "
                             "excluidas manualmente"));
    EXPECT_EQ(nfe.NotasFiscais().Count(), 1);
    EXPECT_EQ(p.valor(QStringLiteral("select count(*) from contas_receber")), QStringLiteral("1"));
    QTimer::singleShot(0, [&] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            janela = m->windowTitle();
            m->close();
        }
    });
    w.btnCartaCClick();
    EXPECT_EQ(janela, QStringLiteral("Carta de Correcao"));
}

TEST(NfSaida, MailOfAnInvoiceGoesToTheNfeContacts)
{
    Programa p;
    auto& c = p.conn;
    EXPECT_FALSE(destinoEmailNfe(c, 5, QStringLiteral("copia@loja.com.br")));
    p.sql("insert into clientes_contatos (id_cliente, setor, email) values (5, 'COMPRAS', 'compras@cliente.com.br'),"
          " (5, 'NFE', 'Fiscal@Cliente.com.br'), (5, 'NFE', 'Contador@Cliente.com.br')");
    const auto d = destinoEmailNfe(c, 5, QStringLiteral("copia@loja.com.br"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->para, QStringLiteral("fiscal@cliente.com.br"));
    EXPECT_EQ(d->copias, (QStringList {QStringLiteral("copia@loja.com.br"), QStringLiteral("contador@cliente.com.br")}));
    // A first "NFE" contact without an address sends nothing.
    p.sql("update clientes_contatos set email = '' where email = 'Fiscal@Cliente.com.br'");
    EXPECT_FALSE(destinoEmailNfe(c, 5, QString()));
}

// Two workstations: this screen holds invoice 1 in "Modificar" while the other one changes, authorises or deletes
// it; "Gravar" or "Cancelar" then writes nothing and says why.
TEST(NfSaida, AStaleWindowWritesNothing)
{
    const QString alterado = QStringLiteral("O registro foi alterado em outra estação. Os dados serão recarregados.");
    struct Caso {
        const char* outra;
        bool cancela;
        QString mensagem;
        const char* marca;   // what the invoice holds afterwards ("" when it is gone)
    };
    const Caso casos[] = {
        {"update nf_saida set marca = 'OUTRA'", false, alterado, "OUTRA"},
        {"insert into nf_saida_envios (id_nf_saida, status, nnf) values (1, 'AUTORIZADA', 5)", false,
         QStringLiteral("Esse pedido já foi faturado, não é possivel editar"), "BOVIM."},
        {"delete from nf_saida", false, alterado, ""},
        {"update nf_saida set marca = 'OUTRA'", true, alterado, "OUTRA"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.outra);
        Programa p;
        p.sql("insert into nf_saida (id_nf_saida, modelo, num_pedido, tipo_faturamento, finnfe, natop, marca,"
              " id_condicao_pagamento, id_modalidade_pagamento) values (1, '55', 40, 'CLIENTE', 'NORMAL', '5102', 'BOVIM.', 4, 2);"
              "insert into nf_saida_pedidos (id_nf_saida, num_pedido) values (1, 40)");
        TfrmNF_Saida& w = p.tela();
        w.btnModificarClick();
        ASSERT_TRUE(w.editando());
        w.edtMarca->selectAll();
        QTest::keyClicks(w.edtMarca, QStringLiteral("MINHA"));
        QTest::keyClick(w.edtMarca, Qt::Key_Return);
        p.sql(c.outra);
        p.dialogs.clear();
        p.dialogs.answer(DialogButton::Ok);
        if (c.cancela)
            w.btnCancelarClick();
        else
            w.btnGravarClick();
        EXPECT_EQ(p.textos(), (QStringList {c.cancela ? QStringLiteral("Deseja realmente cancelar?")
                                                      : QStringLiteral("Deseja realmente gravar?"),
                                            c.mensagem}));
        EXPECT_FALSE(w.editando());
        EXPECT_EQ(p.valor(QStringLiteral("select coalesce(string_agg(marca, ','), '') from nf_saida")), QString::fromLatin1(c.marca));
    }
}

// "Gravar" posts the header before the items: a failure after the header's post, or a second run after a
// serialisation failure, must not leave the header counted as written while the database holds the old one.
TEST(NfSaida, AFailedSaveKeepsEveryRowAsTyped)
{
    struct Caso {
        const char* nome;
        const char* qcom;       // the item's quantity as typed first
        bool serializacao;      // the first run ends in a serialisation failure after both posts
    };
    const Caso casos[] = {
        {"the item fails after the header was posted", "12345678901234", false},
        {"the save runs twice", "2", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Programa p;
        p.sql("insert into nf_saida (id_nf_saida, modelo, num_pedido, tipo_faturamento, marca) values (1, '55', 40, 'CLIENTE', 'BOVIM.');"
              "insert into nf_saida_itens (id_nf_saida_itens, id_nf_saida, id_produto, id_marca, qcom) values (1, 1, 10, 1, 1)");
        platform::db::Query nota(p.conn, QStringLiteral("select * from nf_saida where id_nf_saida = 1"));
        platform::db::Query itens(p.conn, QStringLiteral("select * from nf_saida_itens where id_nf_saida = 1"));
        nota.open();
        itens.open();
        const QString versao = versaoNfSaida(p.conn, 1);
        nota.edit();
        nota.fieldByName(QStringLiteral("marca")).setAsString(QStringLiteral("MINHA"));
        itens.edit();
        itens.fieldByName(QStringLiteral("qcom")).setAsString(QString::fromLatin1(c.qcom));
        EdicoesPendentes pendentes;
        pendentes.guarda(nota);
        pendentes.guarda(itens);
        bool primeira = true;
        const auto grava = [&] {
            gravaNfSaida(p.conn, 1, versao, [&] {
                pendentes.posta();
                if (c.serializacao && std::exchange(primeira, false))
                    throw platform::db::DbError(QStringLiteral("could not serialize access"), QStringLiteral("40001"));
            });
        };
        if (!c.serializacao) {
            EXPECT_THROW(grava(), platform::db::DbError);
            pendentes.restaura();
            EXPECT_EQ(p.valor(QStringLiteral("select marca from nf_saida")), QStringLiteral("BOVIM."));
            ASSERT_TRUE(nota.isEditing());
            EXPECT_EQ(nota.fieldByName(QStringLiteral("marca")).asString(), QStringLiteral("MINHA"));
            EXPECT_TRUE(itens.isEditing());
            itens.fieldByName(QStringLiteral("qcom")).setAsString(QStringLiteral("2"));
        }
        grava();
        EXPECT_EQ(p.valor(QStringLiteral("select marca || '|' || (select qcom from nf_saida_itens) from nf_saida")),
                  QStringLiteral("MINHA|2.0000"));
        EXPECT_FALSE(nota.isEditing());
        EXPECT_FALSE(itens.isEditing());
        EXPECT_FALSE(p.conn.inTransaction());
    }
}

// The volumes and weights as typed: what cannot go into the invoice is refused by the field's name before the
// question, and nothing is written.
TEST(NfSaida, AbsurdVolumesAndWeightsWriteNothing)
{
    struct Caso {
        platform::ui::DbEdit* TfrmNF_Saida::*campo;
        const char* texto;
        QString mensagem;    // empty: saved
        const char* gravado; // qvol|pesol afterwards
    };
    const Caso casos[] = {
        {&TfrmNF_Saida::edtPesol, "-5", QStringLiteral("O campo Peso Liquido não pode ser negativo."), "1|1.000"},
        {&TfrmNF_Saida::edtPesol, "1,2345", QStringLiteral("O campo Peso Liquido aceita no máximo 3 casas decimais."), "1|1.000"},
        {&TfrmNF_Saida::edtPesol, "9999999999999",
         QStringLiteral("O campo Peso Liquido aceita no máximo 12 dígitos antes da vírgula."), "1|1.000"},
        {&TfrmNF_Saida::edtPesob, "-0,5", QStringLiteral("O campo Peso Bruto não pode ser negativo."), "1|1.000"},
        {&TfrmNF_Saida::edtQvol, "-1", QStringLiteral("O campo Qtde Volumes não pode ser negativo."), "1|1.000"},
        // Letters never reach a number box: refused at the key (the program says so naming the box).
        {&TfrmNF_Saida::edtPesol, "1e3", {}, "1|13.000"},
        {&TfrmNF_Saida::edtPesol, "doze", {}, "1|1.000"},
        {&TfrmNF_Saida::edtQvol, "2,5", QStringLiteral("O campo Qtde Volumes não aceita casas decimais."), "1|1.000"},
        {&TfrmNF_Saida::edtPesol, "1.234", {}, "1|1234.000"},
        {&TfrmNF_Saida::edtPesol, "0", {}, "1|0.000"},
        {&TfrmNF_Saida::edtPesol, "2,5", {}, "1|2.500"},
    };
    Programa p;
    p.sql("insert into nf_saida (id_nf_saida, modelo, num_pedido, tipo_faturamento, finnfe, natop, qvol, pesol, pesob,"
          " id_condicao_pagamento, id_modalidade_pagamento) values (1, '55', 40, 'CLIENTE', 'NORMAL', '5102', 1, 1, 1, 4, 2);"
          "insert into nf_saida_pedidos (id_nf_saida, num_pedido) values (1, 40)");
    TfrmNF_Saida& w = p.tela();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        p.sql("update nf_saida set qvol = 1, pesol = 1, pesob = 1");
        w.atualiza_itens();
        p.dialogs.clear();
        w.btnModificarClick();
        ASSERT_TRUE(w.editando());
        platform::ui::DbEdit* campo = w.*c.campo;
        campo->selectAll();
        QTest::keyClicks(campo, QString::fromLatin1(c.texto));
        QTest::keyClick(campo, Qt::Key_Return);
        p.dialogs.answer(DialogButton::Ok);
        w.btnGravarClick();
        // A refused text is named at the field and again by "Gravar".
        const QStringList esperados = c.mensagem.isEmpty() ? QStringList {QStringLiteral("Deseja realmente gravar?")}
                                                           : QStringList {c.mensagem, c.mensagem};
        EXPECT_EQ(p.textos(), esperados);
        EXPECT_EQ(p.valor(QStringLiteral("select qvol || '|' || pesol from nf_saida")), QString::fromLatin1(c.gravado));
        if (w.editando()) {
            p.dialogs.answer(DialogButton::Ok);
            w.btnCancelarClick();
        }
        p.dialogs.clear();
    }
}

TEST(NfSaida, KeysAndTheReadOnlyGrids)
{
    Programa p;
    p.sql("insert into nf_saida (modelo, num_pedido, tipo_faturamento) values ('55', 40, 'CLIENTE')");
    TfrmNF_Saida& w = p.tela();
    w.show();
    EXPECT_TRUE(w.grdItens->isReadOnly());
    EXPECT_FALSE(w.grdItens->isEnabled()) << "the grids are off while browsing";
    w.btnModificarClick();
    ASSERT_TRUE(w.editando());
    EXPECT_TRUE(w.grdItens->isEnabled());
    // F10 asks for the special password; without it the columns stay read-only, with it they open.
    QKeyEvent f10(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
    fechaProximaModal();
    QApplication::sendEvent(w.edtCfop, &f10);
    EXPECT_TRUE(w.grdItens->isReadOnly());
    EXPECT_TRUE(w.grdModalidades->isReadOnly());
    invoicing::telas::gravaSenhaEspecial(p.conn, QStringLiteral("orv123"));
    QTimer::singleShot(0, [] {
        if (auto* d = dynamic_cast<invoicing::telas::ui::TfrmSenha_ORV*>(QApplication::activeModalWidget())) {
            d->edtSenha->setText(QStringLiteral("orv123"));
            d->btnOKClick();
        }
    });
    QApplication::sendEvent(w.edtCfop, &f10);
    EXPECT_FALSE(w.grdItens->isReadOnly());
    // Esc while editing is "Cancelar" with its question.
    p.dialogs.answer(DialogButton::Ok);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w.edtCfop, &esc);
    EXPECT_EQ(p.textos(), QStringList {QStringLiteral("Deseja realmente cancelar?")});
    EXPECT_FALSE(w.editando());
    EXPECT_TRUE(w.isVisible());
    // Browsing, Esc closes the window.
    QApplication::sendEvent(w.grdLista, &esc);
    EXPECT_FALSE(w.isVisible());
}

// The "Valores" page shows money with its cents from the first invoice the screen opens on, and after a move.
TEST(NfSaida, TheValuesPageShowsMoneyWithItsCents)
{
    Programa p;
    p.sql("insert into nf_saida (id_nf_saida, modelo, num_pedido, tipo_faturamento, finnfe, indpres, vprod, vnf, vicms) values"
          " (1, '55', 40, 'CLIENTE', 'NORMAL', '1', 71.8, 71.8, 0), (2, '55', 41, 'CLIENTE', 'NORMAL', '1', 12, 1234.5, 2.05)");
    TfrmNF_Saida& w = p.tela();
    const auto texto = [&w](const char* campo) {
        auto* e = w.findChild<platform::ui::DbEdit*>(QStringLiteral("edt_") + QString::fromLatin1(campo));
        return e ? e->text() : QStringLiteral("(no box)");
    };
    ASSERT_EQ(w.idNfSaida(), 1);
    EXPECT_EQ(texto("vprod"), QStringLiteral("71,80"));
    EXPECT_EQ(texto("vicms"), QStringLiteral("0,00"));
    w.btnProximoClick();
    ASSERT_EQ(w.idNfSaida(), 2);
    EXPECT_EQ(texto("vprod"), QStringLiteral("12,00"));
    EXPECT_EQ(texto("vnf"), QStringLiteral("1.234,50"));
}

// "Gravar" pressed with the "Valores" page on view: the page shows the totals the invoice was saved with, the
// freight of its order among them, without waiting for the NF-e step.
TEST(NfSaida, TheValuesPageOnViewShowsTheTotalsOnceSaved)
{
    Programa p;
    TfrmNF_Saida& w = p.tela();
    w.show();
    QTest::mouseClick(w.btnNovo, Qt::LeftButton);
    ASSERT_TRUE(w.editando());
    p.dialogs.answer(DialogButton::No);
    w.pesq_pedido(42);
    ASSERT_GT(w.idNfSaida(), 0);
    QTabBar* abas = w.pgcCadastro->tabBar();
    QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(1).center());
    ASSERT_EQ(w.pgcCadastro->tabText(w.pgcCadastro->currentIndex()), QStringLiteral("Valores"));
    const auto texto = [&w](const char* campo) {
        auto* e = w.findChild<platform::ui::DbEdit*>(QStringLiteral("edt_") + QString::fromLatin1(campo));
        return e ? e->text() : QStringLiteral("(no box)");
    };
    EXPECT_TRUE(texto("vnf").isEmpty()) << "nothing computed while the invoice is prepared";
    p.dialogs.answer(DialogButton::Ok);
    QTest::mouseClick(w.btnGravar, Qt::LeftButton);
    EXPECT_EQ(p.textos().value(1), QStringLiteral("Deseja realmente gravar?")) << p.textos().join(u'|').toStdString();
    ASSERT_FALSE(w.editando());
    EXPECT_EQ(p.valor(QStringLiteral("select vprod || '|' || vfrete || '|' || vnf from nf_saida")), QStringLiteral("60.00|12.50|72.50"));
    const std::pair<const char*, const char*> totais[] = {
        {"vbc", "vbc"}, {"vicms", "vicms"}, {"vprod", "vprod"}, {"vfrete", "vfrete"}, {"vnf", "vnf"}};
    for (const auto& [campo, coluna] : totais) {
        SCOPED_TRACE(campo);
        const QString salvo = p.valor(QStringLiteral("select to_char(%1, 'FM999990.00') from nf_saida").arg(QLatin1String(coluna)));
        ASSERT_FALSE(salvo.isEmpty());
        EXPECT_EQ(texto(campo), QString(salvo).replace(u'.', u','));
    }
}
