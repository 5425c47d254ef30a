// A counter session on the order-entry window as the menu opens it, offscreen: a new order, its
// items, a refused save, the closing dialog, and what the database holds afterwards.
#include "sales/ui/TfrmConsulta_Cliente_Credito.h"
#include "sales/ui/TfrmPedido_Add_Produto_Qtd.h"
#include "sales/ui/TfrmTela_Atendimento.h"
#include "sales/ui/TfrmTela_Atendimento_Nfe.h"
#include "sales/ui/TfrmVisualiza_Relatorio.h"
#include "sales/tests/ProgramaVendas.h"
#include "sales/telefone/LinhasConsulta.h"
#include "sales/telefone/ui/TfrmConsulta_Expedicao.h"
#include "sales/telefone/ui/TfrmConsulta_Pedidos.h"
#include "registers/consultas/ui/TfrmConsulta_Clientes.h"
#include "registers/consultas/ui/TfrmConsulta_Representantes.h"
#include "registers/consultas/ui/TfrmConsulta_Transportadoras.h"
#include "registers/consultas/ui/TfrmConsulta_Vendedores.h"
#include "registers/produtos/ui/TfrmConsulta_Produtos.h"

#include "platform/net/SmtpClient.h"
#include "platform/net/testing/FakeSmtpServer.h"
#include "shell/rotinas/uFuncoes.h"
#include "shell/Globals.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QTemporaryDir>
#include <QComboBox>
#include <QKeyEvent>
#include <QPieSeries>
#include <QPieSlice>
#include <QTabWidget>
#include <QWheelEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

using namespace kiv;
using kiv::platform::Decimal;

namespace {

// Presses the button captioned `texto` of the modal dialog once it is up.
void pressionaNoModal(const QString& texto, bool* visto)
{
    QTimer::singleShot(0, [texto, visto] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        *visto = modal->windowTitle() == QLatin1String("Grava Pedido");
        for (auto* b : modal->findChildren<QPushButton*>())
            if (b->text() == texto)
                b->click();
    });
}

// Runs `acao` on the modal window once it is up, then closes it unless `acao` did.
void noModal(std::function<void(QWidget*)> acao)
{
    QTimer::singleShot(0, [acao = std::move(acao)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        acao(modal);
        if (!modal->isVisible())
            return;
        if (auto* d = qobject_cast<QDialog*>(modal))
            d->reject();
        else
            modal->close();
    });
}

TEST(TelaAtendimento, SessaoNoBalcao)
{
    sales::testing::ProgramaVendas p;
    auto* tela = dynamic_cast<sales::ui::TfrmTela_Atendimento*>(p.janelas.instancia(QStringLiteral("TfrmTela_Atendimento")));
    ASSERT_NE(tela, nullptr);
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Atendimento"));
    tela->show();
    QApplication::processEvents();

    ASSERT_TRUE(tela->btnNovo->isEnabled());
    tela->btnNovo->click();
    ASSERT_TRUE(tela->sessao().editando());
    // The edit runs on a connection of its own: the program's connection is free, and the new
    // order's row is not seen outside the edit until the closing commits it.
    auto& principal = p.banco.dm->dmgeral->UniConnection1;
    EXPECT_NE(tela->sessao().conexao().backendPid(), principal.backendPid());
    EXPECT_FALSE(principal.inTransaction());
    EXPECT_EQ(p.banco.value("select count(*) from pedidos where num_pedido = 12"), QStringLiteral("0"));
    EXPECT_FALSE(tela->btnNovo->isEnabled());
    EXPECT_TRUE(tela->btnGravar->isEnabled());
    // The company's default customer, the user's seller and the sale type of a counter user.
    EXPECT_EQ(tela->cbbCliente->currentText(), QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(tela->cbbVendedor->currentText(), QStringLiteral("JOAO"));
    EXPECT_EQ(tela->cbbTipo->currentText(), QStringLiteral("VENDA"));

    // Items come in through the add-product dialog's path on the window's session.
    ASSERT_FALSE(tela->sessao().adicionaItem(10, 1, Decimal(1)));
    ASSERT_FALSE(tela->sessao().adicionaItem(11, 2, Decimal(1)));
    tela->atualizaItens();
    tela->btnCancelar->setFocus();
    QApplication::processEvents();

    // The markup page, shown with the right to B0110: cost 30 and 20, sale 60 and 40.
    ASSERT_NE(tela->grdMarkup, nullptr);
    ASSERT_EQ(tela->grdMarkup->rowCount(), 2);
    EXPECT_EQ(tela->grdMarkup->item(0, 2)->text(), QStringLiteral("100,00%"));
    EXPECT_EQ(tela->lblPrecoCusto->text(), QStringLiteral("R$ 50,00"));
    EXPECT_EQ(tela->lblMarkupPedido->text(), QStringLiteral("100,00%"));

    // A typed net price in the grid runs the item rules: 12.5 % off 60 is 52.50.
    tela->grdItens->item(0, 7)->setText(QStringLiteral("12,5"));
    EXPECT_EQ(tela->sessao().itens()[0].preco, Decimal::parse(u"52.50"));
    EXPECT_TRUE(tela->sessao().itens()[0].desc_maior);
    tela->grdItens->item(0, 7)->setText(QStringLiteral("0"));

    // Without a seller the save is refused with its message and the order stays open.
    tela->cbbVendedor->setCurrentIndex(0);
    tela->btnGravar->click();
    ASSERT_FALSE(p.dialogs.calls().isEmpty());
    EXPECT_EQ(p.dialogs.calls().last().title, QStringLiteral("Erro"));
    EXPECT_EQ(p.dialogs.calls().last().text, QStringLiteral("Campo vendedor obrigatório"));
    EXPECT_TRUE(tela->sessao().editando());

    tela->cbbVendedor->setCurrentIndex(tela->cbbVendedor->findText(QStringLiteral("JOAO")));
    bool vistoFechamento = false;
    pressionaNoModal(QStringLiteral("Grava"), &vistoFechamento);
    tela->btnGravar->click();
    EXPECT_TRUE(vistoFechamento);
    // No order template in the working folder: the print fails after the commit, which stays.
    EXPECT_TRUE(p.dialogs.calls().last().text.startsWith(QStringLiteral("Erro ao imprimir o pedido! Impressora  não funcionou! \r")));
    EXPECT_FALSE(tela->sessao().editando());
    EXPECT_TRUE(tela->btnNovo->isEnabled());

    auto& b = p.banco;
    EXPECT_EQ(b.value("select trim(situacao) || '|' || total_liquido from pedidos where num_pedido = 12"),
              QStringLiteral("ATENDIDO|100.00"));
    EXPECT_EQ(b.value("select string_agg(estoque::text, ',' order by codigo) from estoque where codigo in (10, 11)"),
              QStringLiteral("49.0000,39.0000"));
    EXPECT_EQ(b.value("select string_agg(valor::text, ',' order by titulo) from contas_receber where num_pedido = 12"),
              QStringLiteral("20.00,26.66,26.67,26.67"));
    EXPECT_EQ(b.value("select data_ult_pedido = current_date from clientes where id_cliente = 5"), QStringLiteral("t"));

    // Recover it from the window: stock returns exactly.
    p.dialogs.answer(platform::ui::DialogButton::Ok);
    tela->btnRecupera->click();
    EXPECT_EQ(b.value("select trim(situacao) from pedidos where num_pedido = 12"), QStringLiteral("RECUPERADO"));
    EXPECT_EQ(b.value("select string_agg(estoque::text, ',' order by codigo) from estoque where codigo in (10, 11)"),
              QStringLiteral("50.0000,40.0000"));
    tela->close();
}

} // namespace

namespace {

TEST(TelaAtendimento, DialogoDeProduto)
{
    sales::testing::ProgramaVendas p;
    auto& b = p.banco;
    b.sql("update empresa set permite_mesmo_produto = 'NAO';"
          "insert into pedidos (num_pedido, situacao, codigo_cliente, data_pedido, hora_pedido)"
          " values (3, 'ATENDIDO', 5, current_date - 2, '10:00');"
          "insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, quantidade_devolvida,"
          " preco_original, desconto, preco) values (3, 1, 12, 1, 200, 0, 0.35, 7.5, 0.32)");
    auto* tela = dynamic_cast<sales::ui::TfrmTela_Atendimento*>(p.janelas.instancia(QStringLiteral("TfrmTela_Atendimento")));
    ASSERT_NE(tela, nullptr);
    tela->show();
    tela->btnNovo->click();
    QStringList alertas;
    const auto alerta = [&alertas](const QString&, const QString& m) { alertas << m; };

    sales::ui::TfrmPedido_Add_Produto_Qtd d(tela->sessao(), 12, 1, alerta);
    ASSERT_TRUE(d.pronto());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Quantidade/Simulação"));
    EXPECT_EQ(d.edtDesconto->text(), QStringLiteral("5,0000"));
    EXPECT_EQ(d.edtultdesconto->text(), QStringLiteral("7,5000"));
    EXPECT_EQ(d.cbb1->currentText(), QStringLiteral("SP"));
    // 100 is a multiple of the discount quantity 100: 0.35 less 5 %.
    d.edtQtde->setText(QStringLiteral("100"));
    EXPECT_EQ(d.edtValor_Venda->text(), QStringLiteral("0,33"));
    d.edtQtde->setText(QString());
    EXPECT_EQ(d.edtValor_Venda->text(), QStringLiteral("0,35"));
    d.adicionar();
    d.edtQtde->setText(QStringLiteral("301"));
    d.adicionar();
    EXPECT_EQ(alertas, (QStringList {QStringLiteral("Quantidade inválida"),
                                     QStringLiteral("Produto sem estoque suficiente para essa venda")}));
    EXPECT_TRUE(tela->sessao().itens().isEmpty());
    // Enter in "Qtde", as a person confirms it: one refusal, not a second from the dialog's own button.
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.edtQtde->setFocus();
    QTest::keyClick(d.edtQtde, Qt::Key_Return);
    EXPECT_EQ(alertas.size(), 3);
    EXPECT_EQ(alertas.last(), QStringLiteral("Produto sem estoque suficiente para essa venda"));
    EXPECT_TRUE(d.isVisible());
    d.edtQtde->setText(QStringLiteral("100"));
    d.adicionar();
    ASSERT_EQ(tela->sessao().itens().size(), 1);
    EXPECT_EQ(tela->sessao().itens()[0].preco, Decimal::parse(u"0.33"));
    EXPECT_EQ(d.ultimoDesconto(), Decimal::parse(u"7.5"));

    // The same product and brand once more is refused.
    sales::ui::TfrmPedido_Add_Produto_Qtd outra(tela->sessao(), 12, 1, alerta);
    outra.adicionar();
    EXPECT_EQ(alertas.last(), QStringLiteral("Item já está no pedido"));
    EXPECT_EQ(tela->sessao().itens().size(), 1);

    // Leaving a read-only value box turns the net value back into a discount on the list price,
    // retail only for a "VAREJO" customer, and computes nothing again.
    b.sql("insert into clientes (id_cliente, nome, ativo, preco_padrao, uf) values"
          " (6, 'ATACADISTA', 'SIM', 'ATACADO', 'SP'), (7, 'SEM LISTA', 'SIM', '', 'SP')");
    struct Caso {
        int cliente;
        const char* desconto;
        const char* valor;
        const char* depois;
    };
    for (const Caso& c : {Caso {5, "10", "54,00", "10,0000"}, Caso {6, "20", "44,00", "20,0000"},
                          Caso {7, "0", "60,00", "-9,0909"}}) {
        SCOPED_TRACE(c.cliente);
        ASSERT_FALSE(tela->sessao().defineCliente(c.cliente));
        sales::ui::TfrmPedido_Add_Produto_Qtd v(tela->sessao(), 10, 1, alerta);
        ASSERT_TRUE(v.pronto());
        v.edtDesconto->setText(QString::fromLatin1(c.desconto));
        v.calcula();
        EXPECT_EQ(v.edtValor_Venda->text(), QString::fromLatin1(c.valor));
        const QString total = v.edtTotal->text();
        QFocusEvent saida(QEvent::FocusOut);
        QApplication::sendEvent(v.edtTotal, &saida);
        EXPECT_EQ(v.edtDesconto->text(), QString::fromLatin1(c.depois));
        EXPECT_EQ(v.edtValor_Venda->text(), QString::fromLatin1(c.valor));
        EXPECT_EQ(v.edtTotal->text(), total);
    }
    ASSERT_FALSE(tela->sessao().defineCliente(5));

    // A stock row without a price does not open.
    b.sql("update estoque set preco_varejo = 0 where codigo = 11");
    sales::ui::TfrmPedido_Add_Produto_Qtd semPreco(tela->sessao(), 11, 2, alerta);
    EXPECT_FALSE(semPreco.pronto());
    EXPECT_EQ(alertas.last(), QStringLiteral("Produto sem preço"));
    p.dialogs.answer(platform::ui::DialogButton::Ok);
    tela->btnCancelar->click();
    tela->close();
}

} // namespace

namespace {

TEST(TelaAtendimento, ValidacaoDoComprador)
{
    sales::testing::ProgramaVendas p;
    p.banco.sql("insert into clientes_autorizados (id_cliente, nome, rg, cpf) values"
                " (5, 'ANA COMPRADORA', '1234567', '123.456.789-09'), (5, 'BETO COMPRADOR', '7654321', '98765432100')");
    QStringList alertas;
    QList<bool> respostas;
    bool libera = false;
    sales::ui::TfrmValidacao_Cliente v(
        p.banco.dm->dmgeral->UniConnection1, [&libera] { return libera; },
        [&alertas](const QString& t, const QString& m) { alertas << t + QStringLiteral(" / ") + m; },
        [&respostas](const QString&, const QString&) { return respostas.takeFirst(); });
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Autorização de Venda"));
    struct Caso {
        int linha;
        const char* documento;
        QList<bool> respostas;
        bool libera;
        bool autorizado;
        const char* alerta;
    };
    const Caso casos[] = {
        {0, "", {}, false, false, "Aviso / Este campo não pode estar vazio"},
        {0, "1234567", {}, false, true, nullptr},
        {1, "98765432100", {}, false, true, nullptr},
        // Digits only do not match a stored text with dots and a dash.
        {0, "12345678909", {false}, false, false, nullptr},
        // Another buyer's document is not found for the one selected.
        {0, "98765432100", {true}, false, false, "Erro / Sem Permissão para venda ao cliente"},
        {0, "98765432100", {true}, true, true, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.documento);
        alertas.clear();
        v.abre(5);
        v.grdAutorizados->setCurrentCell(c.linha, 2);
        v.edtDocumento->setText(QString::fromLatin1(c.documento));
        respostas = c.respostas;
        libera = c.libera;
        v.confirmar();
        EXPECT_EQ(v.autorizado(), c.autorizado);
        EXPECT_EQ(alertas, c.alerta ? QStringList {QString::fromUtf8(c.alerta)} : QStringList {});
        EXPECT_TRUE(respostas.isEmpty());
    }
}

TEST(TelaAtendimento, CreditoPeloRegistro)
{
    sales::testing::ProgramaVendas p;
    p.banco.sql("insert into contas_receber (id_cliente, titulo, valor, data_vencimento, status, localizacao)"
                " values (5, 'A', 1234.5, current_date - 3, 'NORMAL', 1)");
    QDialog* w = p.janelas.instancia(QStringLiteral("TfrmConsulta_Cliente_Credito"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(w, "atualiza", Qt::DirectConnection, Q_ARG(QVariant, QVariant(5))));
    auto* c = dynamic_cast<sales::ui::TfrmConsulta_Cliente_Credito*>(w);
    ASSERT_NE(c, nullptr);
    w->show();
    EXPECT_EQ(c->grdResumo->item(0, 0)->text(), QStringLiteral("Limite cadastro"));
    EXPECT_EQ(c->grdResumo->item(0, 1)->text(), QStringLiteral("5.000,00"));
    EXPECT_EQ(c->grdResumo->item(2, 1)->text(), QStringLiteral("1.234,50"));
    EXPECT_EQ(c->grdResumo->item(8, 1)->text(), QStringLiteral("3.765,50"));
    EXPECT_TRUE(c->grdResumo->item(4, 0)->font().bold());
    EXPECT_FALSE(c->grdResumo->item(8, 0)->font().bold());
    ASSERT_EQ(c->grdTitulos->rowCount(), 1);
    EXPECT_EQ(c->grdTitulos->item(0, 0)->foreground().color(), QColor(Qt::red));
    w->close();
}

} // namespace

namespace {

TEST(TelaAtendimento, ListaNavegacaoEBusca)
{
    sales::testing::ProgramaVendas p;
    p.banco.sql("insert into pedidos (num_pedido, situacao, data_pedido, codigo_cliente) values"
                " (20, 'ATENDIDO', current_date, 5), (21, 'EXCLUIDO', current_date, 5),"
                " (22, 'NAO ATENDIDO', current_date - 40, 5), (23, 'NAO ATENDIDO', current_date - 2, 5),"
                " (24, 'RECUPERADO', current_date, 5);"
                "insert into telas (tabela, campo, campo_exibicao, largura, posicao) values"
                " ('ATENDIMENTO_GRADE', 'num_pedido', 'Pedido', 60, 0), ('ATENDIMENTO_GRADE', 'cliente', 'Cliente', 200, 1),"
                " ('ATENDIMENTO_GRADE', 'data_pedido', 'Data', 80, 2)");
    EXPECT_EQ(sales::listaPedidos(p.banco.dm->dmgeral->UniConnection1, {}, true), (QList<int> {24, 23, 22, 20}));
    sales::FiltroPedidos so;
    so.situacao = QStringLiteral("EXCLUIDO");
    EXPECT_EQ(sales::listaPedidos(p.banco.dm->dmgeral->UniConnection1, so, false), QList<int> {21});

    auto* tela = dynamic_cast<sales::ui::TfrmTela_Atendimento*>(p.janelas.instancia(QStringLiteral("TfrmTela_Atendimento")));
    ASSERT_NE(tela, nullptr);
    // The last month only, newest first, and the window on the newest.
    EXPECT_EQ(tela->listaFicha(), (QList<int> {24, 23, 20}));
    EXPECT_EQ(tela->sessao().cabecalho().num_pedido, 24);
    EXPECT_FALSE(tela->btnUltimo->isEnabled());
    EXPECT_FALSE(tela->btnProximo->isEnabled());
    // "Num. NF" and "Modelo" of the latest invoice's authorised transmission, "Caixa" the day of
    // the cash-desk entry; empty without them.
    EXPECT_EQ(tela->edtNumNf->text() + tela->edtModelo->text() + tela->edtCaixa->text(), QString());
    p.banco.sql("insert into nf_saida (id_nf_saida, num_pedido, modelo) values (1, 24, '55');"
                "insert into nf_saida_envios (id_nf_saida, status, nnf) values (1, 'ERRO', 320), (1, 'AUTORIZADA', 321);"
                "insert into caixa (num_pedido, data) values (24, '2026-12-20')");
    tela->mostraPedido(24);
    EXPECT_EQ(tela->edtNumNf->text(), QStringLiteral("321"));
    EXPECT_EQ(tela->edtModelo->text(), QStringLiteral("55"));
    EXPECT_EQ(tela->edtCaixa->text(), QStringLiteral("20/12/2026"));
    EXPECT_FALSE(tela->edtNumNf->isEnabled());

    // "Grade": three months in the layout's columns; an order only listed there is not opened.
    ASSERT_EQ(tela->grdLista->rowCount(), 4);
    ASSERT_EQ(tela->grdLista->columnCount(), 3);
    EXPECT_EQ(tela->grdLista->horizontalHeaderItem(1)->text(), QStringLiteral("Cliente"));
    EXPECT_EQ(tela->grdLista->item(2, 0)->text(), QStringLiteral("22"));
    EXPECT_EQ(tela->grdLista->item(2, 1)->text(), QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(tela->grdLista->item(2, 2)->text(), QDate::currentDate().addDays(-40).toString(QStringLiteral("dd/MM/yyyy")))
        << "a date column reads as a date, not the server's text";
    tela->abreDaGrade(2);
    EXPECT_EQ(p.dialogs.calls().last().text,
              QStringLiteral("Pedido não localizado na aba de ficha, refine o filtro para localizar ele"));
    tela->abreDaGrade(3);
    EXPECT_EQ(tela->sessao().cabecalho().num_pedido, 20);
    tela->btnUltimo->click();
    tela->btnAnterior->click();
    EXPECT_EQ(tela->sessao().cabecalho().num_pedido, 23);
    tela->btnPrimeiro->click();
    EXPECT_EQ(tela->sessao().cabecalho().num_pedido, 20);
    EXPECT_FALSE(tela->btnPrimeiro->isEnabled());
    EXPECT_FALSE(tela->btnAnterior->isEnabled());
    EXPECT_TRUE(tela->btnUltimo->isEnabled());
    tela->btnProximo->click();
    EXPECT_EQ(tela->sessao().cabecalho().num_pedido, 23);

    // By number: an order outside the list is found; after it both ends are disabled.
    p.dialogs.answerInput(QStringLiteral("22"));
    tela->btnBuscaNumero->click();
    EXPECT_EQ(tela->sessao().cabecalho().num_pedido, 22);
    EXPECT_EQ(tela->listaFicha(), QList<int> {22});
    EXPECT_FALSE(tela->btnPrimeiro->isEnabled());
    EXPECT_FALSE(tela->btnUltimo->isEnabled());
    p.dialogs.answerInput(QStringLiteral("99"));
    tela->btnBuscaNumero->click();
    EXPECT_EQ(p.dialogs.calls().last().text, QStringLiteral("Pedido não encontrado"));
    EXPECT_TRUE(tela->listaFicha().isEmpty());

    // "Pedidos" and "Expedição": the order the search leaves chosen, alone in the list.
    noModal([](QWidget* m) {
        auto* w = dynamic_cast<sales::telefone::ui::TfrmConsulta_Pedidos*>(m);
        ASSERT_NE(w, nullptr);
        const auto& linhas = w->resultado();
        for (int i = 0; i < linhas.size(); ++i)
            if (sales::inteiro(linhas[i], QStringLiteral("num_pedido")) == 23)
                w->grdPedidos->setCurrentCell(i, 0);
        w->btnSelecionar->click();
    });
    tela->btnPedidos->click();
    EXPECT_EQ(tela->listaFicha(), QList<int> {23});
    EXPECT_EQ(tela->sessao().cabecalho().num_pedido, 23);
    // The attended order without a cash entry.
    noModal([](QWidget* m) {
        auto* w = dynamic_cast<sales::telefone::ui::TfrmConsulta_Expedicao*>(m);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->grdPedidos->rowCount(), 1);
        w->grdPedidos->setCurrentCell(0, 0);
        w->btnSelecionar->click();
    });
    tela->btnExpedicao->click();
    EXPECT_EQ(tela->listaFicha(), QList<int> {20});

    // The filter dialog: "Filtrar" keeps its status for the lists that follow.
    QTimer::singleShot(0, [] {
        auto* f = dynamic_cast<sales::ui::TfrmTela_Atendimento_Filltro*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Tela Atendimento Filtro"));
        f->cbbStatus->setCurrentText(QStringLiteral("EXCLUIDO"));
        f->btnFiltrar->click();
    });
    tela->btnFiltro->click();
    EXPECT_EQ(tela->listaFicha(), QList<int> {21});
    EXPECT_EQ(tela->lblFiltro->text(), QStringLiteral("Status: EXCLUIDO   Tipo: TODOS   Origem: TODOS"));
    QTimer::singleShot(0, [] {
        if (auto* f = dynamic_cast<sales::ui::TfrmTela_Atendimento_Filltro*>(QApplication::activeModalWidget()))
            f->btnFechar->click();
    });
    tela->btnFiltro->click();   // "Fechar" copies nothing: the list is rebuilt the same
    EXPECT_EQ(tela->listaFicha(), QList<int> {21});
}

} // namespace

// Invoicing that must not be reached: the dialog stops before it.
struct NadaDeFaturamento final : sales::FaturamentoPedidos, sales::EmissorBoletos {
    void gravaNota(kiv::platform::db::Connection&, sales::NotaSaidaPedido&) override { ADD_FAILURE(); }
    int geraNfSaidaPedido(const QStringList&, const QString&, const QString&, const QString&) override
    {
        ADD_FAILURE();
        return 0;
    }
    int carregaNfeNfSaida(int) override { return 0; }
    void registraEnvio(int, int) override {}
    void transmiteNfe() override {}
    QList<int> titulosAbertos() override { return {}; }
    std::optional<QString> recusaApagarTentativa(int) override { return std::nullopt; }
    void geraBoleto(int, bool) override {}
    void imprime(bool) override {}
};

// The invoice dialog over a new row: the freight mode's rule on the carrier, the lists, and the
// cash register it asks for.
TEST(TelaAtendimento, DialogoDaNfe)
{
    sales::testing::ProgramaVendas p;
    p.banco.sql("insert into transportadoras (codigo, razao_social) values (7, 'RAPIDO LTDA'), (8, 'ALFA CARGAS');"
                "update empresa set fatura_sem_caixa = 'NAO';"
                "update condicaopag set ativo = 'NAO' where codigo = 1;");
    QStringList alertas;
    NadaDeFaturamento nada;
    sales::ui::TfrmTela_Atendimento_Nfe::Servicos s;
    s.faturamento = &nada;
    s.boletos = &nada;
    s.alerta = [&alertas](const QString& t, const QString& m) { alertas << t + QLatin1Char('/') + m; };
    sales::ui::TfrmTela_Atendimento_Nfe nfe(p.banco.dm->dmgeral->UniConnection1, s);
    EXPECT_EQ(nfe.windowTitle(), QStringLiteral("Geração NFe"));
    sales::NotaSaidaPedido nota;
    nota.num_pedido = 12;
    nota.id_transportadora = 7;
    nota.id_condicao_pagamento = 4;
    nota.id_modalidade_pagamento = 2;
    nota.modfrete = QStringLiteral("Frete por conta do remetente");
    nfe.abre(nota, {});
    nfe.show();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), nfe.cbbModalidade);
    EXPECT_EQ(nfe.cbbCondicao->count(), 1);   // active conditions only
    EXPECT_EQ(nfe.cbbModalidade->currentText(), QStringLiteral("BOLETO"));
    EXPECT_EQ(nfe.cbbTransportadora->itemText(1), QStringLiteral("ALFA CARGAS"));   // by name, after the empty one

    struct Caso {
        const char* modo;
        const char* transportadora;
    };
    for (const Caso c : {Caso {"Frete por conta do destinatário", "RAPIDO LTDA"},
                         Caso {"Sem ocorrência de transporte", ""},
                         Caso {"Frete por conta de terceiros", ""}}) {
        SCOPED_TRACE(c.modo);
        nfe.cbbModFrete->setCurrentText(QString::fromUtf8(c.modo));
        EXPECT_EQ(nfe.cbbTransportadora->currentText(), QString::fromUtf8(c.transportadora));
    }

    nfe.btnGerar->click();
    EXPECT_EQ(alertas, QStringList {QStringLiteral("Alerta/Selecione um caixa")});
    EXPECT_EQ(p.banco.value("select count(*) from nf_saida"), QStringLiteral("0"));
}

// "Envia por Email?": after the commit the order goes to the chosen contact, or to the customer
// when the picker was cancelled, through the program's mail with the order as a PDF; a refused
// mail is shown and the order stays stored.
TEST(TelaAtendimento, PedidoPorEmail)
{
    sales::testing::ProgramaVendas p;
    p.banco.sql("update clientes set email = 'Maria@Exemplo.com.br' where id_cliente = 5");
    QTemporaryDir pasta;
    ASSERT_TRUE(QDir(pasta.path()).mkpath(QStringLiteral("relatorios/atendimento")));
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/relatorios/atendimento/pedido.fr3"),
                            pasta.filePath(QStringLiteral("relatorios/atendimento/pedido.fr3"))));
    const QString antes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(pasta.path()));

    platform::net::testing::FakeSmtpServer servidor;
    platform::net::SmtpSettings smtp;
    smtp.host = QStringLiteral("127.0.0.1");
    smtp.port = servidor.port();
    smtp.fromAddress = QStringLiteral("loja@exemplo.com.br");
    smtp.timeoutMs = 5000;
    const platform::net::SmtpClient ZUDaMail1(smtp);

    auto* tela = dynamic_cast<sales::ui::TfrmTela_Atendimento*>(p.janelas.instancia(QStringLiteral("TfrmTela_Atendimento")));
    ASSERT_NE(tela, nullptr);
    tela->show();
    struct Caso {
        const char* nome;
        std::optional<QString> contato;
        bool recusa;
        QString para;
    };
    const Caso casos[] = {
        {"contato escolhido", QStringLiteral(" Compras@Loja.COM "), false, QStringLiteral("<compras@loja.com>")},
        {"seletor cancelado", std::nullopt, false, QStringLiteral("<maria@exemplo.com.br>")},
        {"servidor recusa", std::nullopt, true, {}},
    };
    int enviados = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        tela->novo();
        ASSERT_FALSE(tela->sessao().adicionaItem(10, 1, Decimal(1)));
        const auto r = tela->sessao().verificaGravacao();
        ASSERT_FALSE(r) << r->mensagem.toStdString();
        const int num = tela->sessao().cabecalho().num_pedido;
        sales::ui::ServicosVendas s;
        s.alerta = [&p](const QString& t, const QString& m) { p.dialogs.alert(t, m); };
        s.escolheContato = [&c](int cliente, QWidget*) {
            EXPECT_EQ(cliente, 5);
            return c.contato;
        };
        s.enviaEmail = [&](const QString& para, const QString& assunto, const QString& corpo, const QStringList& anexos) {
            shell::envia_email(*p.banco.dm->dmgeral, ZUDaMail1, p.dialogs, para, assunto, corpo, anexos);
        };
        servidor.rejectRecipients(c.recusa);
        const int chamadas = static_cast<int>(p.dialogs.calls().size());
        sales::ui::TfrmGrava_Pedido grava(tela->sessao(), s);
        grava.cbb1->setCurrentIndex(0);   // no print
        grava.CheckBox1->setChecked(true);
        grava.BitBtn1->click();
        EXPECT_TRUE(grava.gravou());
        EXPECT_EQ(p.banco.value(QStringLiteral("select trim(situacao) from pedidos where num_pedido = %1").arg(num).toUtf8().constData()),
                  QStringLiteral("ATENDIDO"));
        const auto mails = servidor.mails();
        if (c.recusa) {
            EXPECT_EQ(mails.size(), enviados);
            EXPECT_GT(p.dialogs.calls().size(), chamadas);   // the mail's error, shown
            continue;
        }
        ASSERT_EQ(mails.size(), ++enviados);
        EXPECT_EQ(mails.last().rcptTo, QList<QByteArray> {c.para.toUtf8()});
        const QByteArray& data = mails.last().data;
        EXPECT_TRUE(data.contains(QStringLiteral("Pedido_%1.pdf").arg(num).toUtf8()));
        EXPECT_TRUE(data.contains("JVBERi0"));   // "%PDF-" in base64: the order itself
        EXPECT_EQ(p.dialogs.calls().size(), chamadas);
    }
    QDir::setCurrent(antes);
}

// The text report preview as the program makes it: PDF under the chosen name, nothing when the
// save is cancelled, the raw print copying the lines unchanged to the port.
TEST(TelaAtendimento, VisualizacaoDeRelatorio)
{
    sales::testing::ProgramaVendas p;
    auto* v = dynamic_cast<sales::ui::TfrmVisualiza_Relatorio*>(p.janelas.instancia(QStringLiteral("TfrmVisualiza_Relatorio")));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Visualização de Relatorio"));
    QTemporaryDir pasta;
    std::optional<QString> escolha;
    sales::ui::TfrmVisualiza_Relatorio::Servicos s;
    s.salvaComo = [&escolha](QWidget*) { return escolha; };
    const QString porta = pasta.filePath(QStringLiteral("lpt"));
    s.portaMatricial = [porta] { return porta; };
    sales::ui::TfrmVisualiza_Relatorio r(s);
    r.adiciona(QStringLiteral("FECHAMENTO DO CAIXA"));
    r.adiciona(QStringLiteral("PEDIDO      12     100,00"));
    EXPECT_EQ(r.linhas().size(), 2);
    r.btnPdf->click();
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).isEmpty());
    escolha = pasta.filePath(QStringLiteral("caixa"));
    r.btnPdf->click();
    QFile pdf(pasta.filePath(QStringLiteral("caixa.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    r.show();
    r.btnImprimirMatricial->click();
    EXPECT_FALSE(r.isVisible());
    QFile lpt(porta);
    ASSERT_TRUE(lpt.open(QIODevice::ReadOnly));
    EXPECT_EQ(lpt.readAll(), QByteArray("FECHAMENTO DO CAIXA\r\nPEDIDO      12     100,00\r\n"));
}

// The header's customer colour, the order discount from a target value, and the representative
// picker, which needs the master right on the order program.
TEST(TelaAtendimento, CabecalhoCorDescontoERepresentante)
{
    sales::testing::ProgramaVendas p;
    p.banco.sql("insert into statuscliente (codigo, descricao, cor) values (1, 'BLOQUEADO', 'red'), (2, 'NORMAL', ''),"
                " (3, 'ESTRANHO', 'naoecor');"
                "insert into representacoes (codigo, razao_social, ativo) values (4, 'REPRES SUL', 'SIM'),"
                " (5, 'REPRES INATIVA', 'NAO');"
                "insert into transportadoras (codigo, razao_social, ativo) values (7, 'RAPIDO', 'SIM'),"
                " (8, 'ALFA', 'SIM'), (9, 'AAA INATIVA', 'NAO')");
    auto* tela = dynamic_cast<sales::ui::TfrmTela_Atendimento*>(p.janelas.instancia(QStringLiteral("TfrmTela_Atendimento")));
    ASSERT_NE(tela, nullptr);
    tela->show();
    tela->novo();
    struct Cor {
        const char* status;
        QColor cor;
    };
    for (const Cor& c : {Cor {"1", QColor(Qt::red)}, Cor {"2", QColor(Qt::white)}, Cor {"3", QColor(Qt::white)},
                         Cor {"null", QColor(Qt::white)}}) {
        SCOPED_TRACE(c.status);
        p.banco.sql(QStringLiteral("update clientes_valor_credito set status = %1 where id_cliente = 5")
                        .arg(QString::fromLatin1(c.status))
                        .toUtf8()
                        .constData());
        tela->escolheCliente(5);
        EXPECT_EQ(tela->cbbCliente->palette().color(QPalette::Base), c.cor);
    }

    // Half of the gross total 120 asked for: 50 %; a cancelled prompt keeps it.
    ASSERT_FALSE(tela->sessao().adicionaItem(10, 1, Decimal(2)));
    tela->atualizaItens();
    ASSERT_EQ(tela->sessao().cabecalho().total_bruto, Decimal(120));
    p.dialogs.answerInput(QStringLiteral("60"));
    tela->btnDescontoValor->click();
    EXPECT_EQ(tela->sessao().cabecalho().perc_desconto, Decimal(50));
    p.dialogs.cancelInput();
    tela->btnDescontoValor->click();
    EXPECT_EQ(tela->sessao().cabecalho().perc_desconto, Decimal(50));

    // Showing "Endereço Entrega" gives the order without a carrier the first active one by name;
    // a carrier already set stays.
    tela->pgcFicha->setCurrentIndex(0);
    tela->sessao().cabecalho().codigo_transportadora = 0;
    tela->atualizaItens();
    tela->pgcFicha->setCurrentIndex(1);
    EXPECT_EQ(tela->sessao().cabecalho().codigo_transportadora, 8);
    tela->pgcFicha->setCurrentIndex(0);
    tela->sessao().cabecalho().codigo_transportadora = 7;
    tela->atualizaItens();
    tela->pgcFicha->setCurrentIndex(1);
    EXPECT_EQ(tela->sessao().cabecalho().codigo_transportadora, 7);
    tela->pgcFicha->setCurrentIndex(0);

    // Only active representatives; choosing one sets the order's.
    ASSERT_EQ(tela->cbbRepresentante->count(), 2);   // the empty entry and REPRES SUL
    tela->cbbRepresentante->setFocus();
    QApplication::processEvents();
    tela->cbbRepresentante->setCurrentIndex(1);
    tela->cbbRepresentante->activated(1);
    EXPECT_EQ(tela->sessao().cabecalho().codigo_representante, 4);

    // Without the master right and no release, the focus goes back to the customer.
    p.banco.sql("update acesso set master = 'NAO' where programa = 'B0100'");
    p.banco.abreAcessos();
    tela->cbbCliente->setFocus();
    QApplication::processEvents();
    tela->cbbRepresentante->setFocus();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), tela->cbbCliente);
    p.dialogs.answer(platform::ui::DialogButton::Ok);
    tela->cancelar();
}


// The pickers' look-up and register buttons, the delivery address shown with its telephones, the
// markup chart, and the keys and wheel of the header.
TEST(TelaAtendimento, SeletoresEnderecoGraficoETeclas)
{
    sales::testing::ProgramaVendas p;
    auto& b = p.banco;
    auto& dm = *b.dm->dmgeral;
    b.sql("update empresa set exige_transportadora = 'SIM';"
          "insert into vendedores (codigo, nome, ativo, tabela_comissao, perm_desc_itens) values"
          " (4, 'ANTONIO', 'SIM', 1, 'SIM');"
          "insert into clientes (id_cliente, nome, ativo, preco_padrao, uf) values (8, 'ANA CLIENTE', 'SIM', 'VAREJO', 'SP'),"
          " (9, 'AAA PRIMEIRO', 'SIM', 'VAREJO', 'SP');"
          "insert into transportadoras (codigo, razao_social, ativo) values (7, 'RAPIDO', 'SIM'), (8, 'ALFA', 'SIM'),"
          " (6, 'BETA', 'SIM');"
          "insert into representacoes (codigo, razao_social, ativo) values (4, 'REPRES SUL', 'SIM'), (3, 'ALFA REPRES', 'SIM');"
          "insert into frete (codigo, descricao, valor) values (1, 'ENTREGA', 15), (2, 'MOTOBOY', 12.50);"
          "insert into clientes_entrega (id_cliente, endereco, numero, complemento, bairro, cidade, uf, cep,"
          " telefone1, telefone2) values (5, 'RUA DAS FLORES', '12', 'FUNDOS', 'CENTRO', 'CAMPINAS', 'SP', '13010000',"
          " '11987654321', '1133334444')");
    auto* tela = dynamic_cast<sales::ui::TfrmTela_Atendimento*>(p.janelas.instancia(QStringLiteral("TfrmTela_Atendimento")));
    ASSERT_NE(tela, nullptr);
    tela->show();
    QApplication::processEvents();
    EXPECT_FALSE(tela->btnPesquisaVendedor->isEnabled());
    EXPECT_TRUE(tela->btnClientes->isEnabled());
    EXPECT_TRUE(tela->btnServicos->isEnabled());
    // the cash register and the goods return are the program's: open while browsing, not while an order is edited
    EXPECT_TRUE(tela->btnCaixa->isEnabled());
    EXPECT_TRUE(tela->btnDevolucao->isEnabled());
    tela->novo();
    ASSERT_TRUE(tela->sessao().editando());
    EXPECT_FALSE(tela->btnCaixa->isEnabled());
    EXPECT_FALSE(tela->btnDevolucao->isEnabled());
    for (QPushButton* botao : {tela->btnPesquisaCliente, tela->btnPesquisaVendedor, tela->btnPesquisaRepresentante,
                               tela->btnPesquisaTransportadora, tela->btnCadCondicao, tela->btnCadModalidade,
                               tela->btnCadFrete, tela->btnCadEndereco})
        EXPECT_TRUE(botao->isEnabled()) << botao->objectName().toStdString();

    // The delivery address of the default customer, read-only, its telephones masked by length.
    EXPECT_EQ(tela->edtEntCidade->text(), QStringLiteral("CAMPINAS"));
    EXPECT_EQ(tela->edtEntComplemento->text(), QStringLiteral("FUNDOS"));
    EXPECT_TRUE(tela->edtEntEndereco->isReadOnly());
    EXPECT_EQ(tela->edtEntTelefone1->text(), QStringLiteral("(11)98765-4321"));
    EXPECT_EQ(tela->edtEntTelefone2->text(), QStringLiteral("(11)3333-4444"));

    // The seller look-up: its chosen row is the order's seller.
    noModal([](QWidget* m) {
        auto* w = dynamic_cast<registers::consultas::ui::TfrmConsulta_Vendedores*>(m);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->qryConsulta_Vendedores.locate(QStringLiteral("codigo"), 4));
        w->btn2->click();
    });
    tela->btnPesquisaVendedor->click();
    EXPECT_EQ(tela->sessao().cabecalho().codigo_vendedor, 4);
    EXPECT_EQ(tela->cbbVendedor->currentText(), QStringLiteral("ANTONIO"));

    // The carrier look-up the same way.
    noModal([](QWidget* m) {
        auto* w = dynamic_cast<registers::consultas::ui::TfrmConsulta_Transportadoras*>(m);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->qryConsulta_Transportadoras.locate(QStringLiteral("codigo"), 7));
    });
    tela->btnPesquisaTransportadora->click();
    EXPECT_EQ(tela->sessao().cabecalho().codigo_transportadora, 7);
    // Opened again, it stands on the order's carrier, not on its first row.
    int naTransportadora = 0;
    noModal([&naTransportadora](QWidget* m) {
        auto* w = dynamic_cast<registers::consultas::ui::TfrmConsulta_Transportadoras*>(m);
        ASSERT_NE(w, nullptr);
        naTransportadora = w->qryConsulta_Transportadoras.fieldByName(QStringLiteral("codigo")).asInteger();
    });
    tela->btnPesquisaTransportadora->click();
    EXPECT_EQ(naTransportadora, 7);
    EXPECT_TRUE(shell::globals().codigo_localizar.isEmpty());

    // The freight register: its current row's amount becomes the freight, and the totals follow.
    ASSERT_FALSE(tela->sessao().adicionaItem(10, 1, Decimal(1)));
    ASSERT_FALSE(tela->sessao().adicionaItem(11, 2, Decimal(1)));
    tela->atualizaItens();
    noModal([&dm](QWidget*) { ASSERT_TRUE(dm.qryFrete.locate(QStringLiteral("descricao"), QStringLiteral("MOTOBOY"))); });
    tela->btnCadFrete->click();
    EXPECT_EQ(tela->sessao().cabecalho().valor_frete, Decimal::parse(u"12.50"));
    EXPECT_EQ(tela->sessao().cabecalho().total_liquido, Decimal::parse(u"112.50"));
    EXPECT_EQ(tela->cbbFrete->currentText(), QStringLiteral("MOTOBOY"));

    // The markup chart: each item's share of the net total 112.50, sales 60 and 40 with the
    // freight shared 7.50 and 5.00.
    ASSERT_NE(tela->serieMarkup, nullptr);
    EXPECT_EQ(tela->serieMarkup->name(), QStringLiteral("% Na venda"));
    ASSERT_EQ(tela->serieMarkup->count(), 2);
    EXPECT_EQ(tela->serieMarkup->slices()[0]->label(), QStringLiteral("PARAFUSO SEXTAVADO 1/4"));
    EXPECT_DOUBLE_EQ(tela->serieMarkup->slices()[0]->value(), 60);
    EXPECT_DOUBLE_EQ(tela->serieMarkup->slices()[1]->value(), 40);

    // The customer look-up on OK takes its current row.
    noModal([](QWidget* m) {
        auto* w = dynamic_cast<registers::consultas::ui::TfrmConsulta_Clientes*>(m);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->qryConsulta_Clientes.locate(QStringLiteral("id_cliente"), 8));
        w->BitBtn1->click();
    });
    tela->btnPesquisaCliente->click();
    EXPECT_EQ(tela->sessao().cabecalho().codigo_cliente, 8);
    EXPECT_EQ(tela->cbbCliente->currentText(), QStringLiteral("ANA CLIENTE"));
    int noCliente = 0;
    noModal([&noCliente](QWidget* m) {
        auto* w = dynamic_cast<registers::consultas::ui::TfrmConsulta_Clientes*>(m);
        ASSERT_NE(w, nullptr);
        noCliente = w->qryConsulta_Clientes.fieldByName(QStringLiteral("id_cliente")).asInteger();
    });
    tela->btnPesquisaCliente->click();
    EXPECT_EQ(noCliente, 8);
    EXPECT_EQ(tela->sessao().cabecalho().codigo_cliente, 8);

    // "Clientes" opens the register on the order's customer; without the right it is refused.
    int noRegistro = 0;
    noModal([&dm, &noRegistro](QWidget*) { noRegistro = dm.qryClientes.fieldByName(QStringLiteral("id_cliente")).asInteger(); });
    tela->btnClientes->click();
    EXPECT_EQ(noRegistro, 8);
    b.sql("update acesso set acesso = 'NAO' where programa = 'A0100'");
    b.abreAcessos();
    tela->btnClientes->click();
    EXPECT_EQ(p.dialogs.calls().last().text, QStringLiteral("Acesso negado para seu usuário!"));

    // "Serviços" opens the service orders; a refused right says so; no rights row, nothing at all.
    QString servicos;
    noModal([&servicos](QWidget* m) { servicos = QString::fromLatin1(m->metaObject()->className()); });
    tela->btnServicos->click();
    EXPECT_TRUE(servicos.endsWith(QLatin1String("TfrmOS"))) << servicos.toStdString();
    b.sql("update acesso set acesso = 'NAO' where programa = 'O0100'");
    b.abreAcessos();
    const auto chamadas = p.dialogs.calls().size();
    tela->btnServicos->click();
    ASSERT_EQ(p.dialogs.calls().size(), chamadas + 1);
    EXPECT_EQ(p.dialogs.calls().last().text, QStringLiteral("Acesso negado para seu usuário!"));
    b.sql("delete from acesso where programa = 'O0100'");
    b.abreAcessos();
    servicos.clear();
    noModal([&servicos](QWidget* m) { servicos = QString::fromLatin1(m->metaObject()->className()); });
    tela->btnServicos->click();
    QApplication::processEvents();
    EXPECT_TRUE(servicos.isEmpty()) << servicos.toStdString();
    EXPECT_EQ(p.dialogs.calls().size(), chamadas + 1);

    // Keys: F5 goes to the modality, the wheel moves only the picker that has the focus.
    tela->activateWindow();
    // From a picker, which keeps keys from the window's shortcuts, and from a memo.
    tela->cbbVendedor->setFocus();
    QApplication::processEvents();
    QTest::keyClick(tela->cbbVendedor, Qt::Key_F5);
    ASSERT_EQ(QApplication::focusWidget(), tela->cbbModalidade);
    tela->mmoMensagem->setFocus();
    QApplication::processEvents();
    QTest::keyClick(tela->mmoMensagem, Qt::Key_F5);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), tela->cbbModalidade);
    ASSERT_EQ(tela->cbbModalidade->currentText(), QStringLiteral("BOLETO"));
    const auto roda = [](QWidget* w, int y) {
        QWheelEvent e(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, y), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    };
    roda(tela->cbbModalidade, -120);
    EXPECT_EQ(tela->cbbModalidade->currentText(), QStringLiteral("DINHEIRO"));
    const QString vendedor = tela->cbbVendedor->currentText();
    roda(tela->cbbVendedor, -120);
    EXPECT_EQ(tela->cbbVendedor->currentText(), vendedor);
    EXPECT_EQ(tela->cbbModalidade->currentText(), QStringLiteral("DINHEIRO"));
    roda(tela->cbbModalidade, 120);
    EXPECT_EQ(tela->cbbModalidade->currentText(), QStringLiteral("BOLETO"));

    // The modality register leaves its current row as the order's modality.
    noModal([&dm](QWidget*) { ASSERT_TRUE(dm.qryModalidade_Pagamento.locate(QStringLiteral("codigo"), 6)); });
    tela->btnCadModalidade->click();
    EXPECT_EQ(tela->sessao().cabecalho().codigo_modalidade, 6);
    EXPECT_EQ(tela->cbbModalidade->currentText(), QStringLiteral("DINHEIRO"));

    // The representative look-up asks the picker's master right: without it nothing opens.
    bool abriu = false;
    noModal([&abriu](QWidget* m) {
        abriu = true;
        auto* w = dynamic_cast<registers::consultas::ui::TfrmConsulta_Representantes*>(m);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->qryConsulta_Representantes.locate(QStringLiteral("codigo"), 4));
    });
    tela->btnPesquisaRepresentante->click();
    EXPECT_TRUE(abriu);
    EXPECT_EQ(tela->sessao().cabecalho().codigo_representante, 4);
    int noRepresentante = 0;
    noModal([&noRepresentante](QWidget* m) {
        auto* w = dynamic_cast<registers::consultas::ui::TfrmConsulta_Representantes*>(m);
        ASSERT_NE(w, nullptr);
        noRepresentante = w->qryConsulta_Representantes.fieldByName(QStringLiteral("codigo")).asInteger();
    });
    tela->btnPesquisaRepresentante->click();
    EXPECT_EQ(noRepresentante, 4);
    b.sql("update acesso set master = 'NAO' where programa = 'B0100'");
    b.abreAcessos();
    abriu = false;
    noModal([&abriu](QWidget*) { abriu = true; });
    tela->btnPesquisaRepresentante->click();
    QApplication::processEvents();
    EXPECT_FALSE(abriu);
    tela->activateWindow();
    QApplication::processEvents();

    // Enter: in the freight picker with carriers required and none chosen it shows the delivery
    // page; with one, the messages; in the order message it goes to the internal note.
    const auto enter = [](QWidget* w) {
        w->setFocus();
        QApplication::processEvents();
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
        QApplication::processEvents();
    };
    tela->cbbTransportadora->setCurrentIndex(0);
    enter(tela->cbbFrete);
    EXPECT_EQ(tela->pgcFicha->tabText(tela->pgcFicha->currentIndex()), QStringLiteral("Endereço Entrega"));
    tela->cbbTransportadora->setCurrentIndex(1);
    tela->pgcFicha->setCurrentIndex(0);
    enter(tela->cbbFrete);
    EXPECT_EQ(tela->pgcFicha->tabText(tela->pgcFicha->currentIndex()), QStringLiteral("Observação"));
    EXPECT_EQ(QApplication::focusWidget(), tela->mmoMensagem);
    enter(tela->mmoMensagem);
    EXPECT_EQ(QApplication::focusWidget(), tela->mmoInterna);
    // Enter on an item's code adds a product unless the order holds the company's item limit.
    b.sql("update empresa set numitensorcam = 2");
    ASSERT_FALSE(tela->sessao().cancela());
    tela->novo();
    ASSERT_FALSE(tela->sessao().adicionaItem(10, 1, Decimal(1)));
    ASSERT_FALSE(tela->sessao().adicionaItem(11, 2, Decimal(1)));
    tela->atualizaItens();
    tela->grdItens->setCurrentCell(1, 1);
    enter(tela->grdItens);
    EXPECT_EQ(p.dialogs.calls().last().text, QStringLiteral("Pedido excedeu número máximo de itens"));
    p.dialogs.answer(platform::ui::DialogButton::Ok);
    tela->excluirItem();
    ASSERT_EQ(tela->sessao().itens().size(), 1);
    bool consulta = false;
    tela->grdItens->setCurrentCell(0, 1);
    tela->grdItens->setFocus();
    QApplication::processEvents();
    noModal([&consulta](QWidget* m) { consulta = dynamic_cast<registers::produtos::ui::TfrmConsulta_Produtos*>(m) != nullptr; });
    QKeyEvent codigo(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(tela->grdItens, &codigo);
    EXPECT_TRUE(consulta);

    p.dialogs.answer(platform::ui::DialogButton::Ok);
    tela->cancelar();
}

TEST(TelaAtendimento, AvisaPadroesInvalidosAoAbrir)
{
    sales::testing::ProgramaVendas p;
    p.banco.sql("update empresa set condicao_pagamento_default = 77");
    auto* tela = dynamic_cast<sales::ui::TfrmTela_Atendimento*>(p.janelas.instancia(QStringLiteral("TfrmTela_Atendimento")));
    ASSERT_NE(tela, nullptr);
    EXPECT_EQ(p.dialogs.texts(),
              QStringList {QStringLiteral("Atenção: condição de pagamento default inválida, ajuste no configurador (Kiv_Conf, menu "
                       "Parâmetros > Gerais, página Vendas > Parâmetros do Pedido, campo Condição de pagamento Padrão.)")});
}
