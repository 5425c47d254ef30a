// The service order's dialogs on a real PostgreSQL, opened through the workshop's registry as the order
// screen opens them: closing, work events, printing, import, search and photographs.
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "services/os/SessaoOS.h"
#include "services/ui/DialogosOS.h"
#include "services/ui/JanelasOficina.h"
#include "services/ui/TfrmImporta_Pedido.h"
#include "services/ui/TfrmManutencao_evento.h"
#include "services/ui/TfrmOS_Fechamento.h"
#include "services/ui/TfrmOS_Pesquisa.h"
#include "services/ui/TfrmReimprime_OS.h"
#include "shell/ui/testing/TesteCadastro.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

using kiv::platform::ui::DialogButton;
using kiv::services::os::SessaoOS;
using kiv::services::ui::ContextoOS;
using kiv::shell::ui::CadastroContext;

namespace {

// Gives the tests a seeded database, a map of dialog factories and an open session, and lets them
// drive the dialogs' own buttons and slots. The contexts passed to the dialogs hold callbacks that
// read the fixture's fields when called, so a test changes rights, clock, chosen file or
// attendance order by assigning a field. A window is built when first asked for and kept until
// TearDown, so its state carries over within a test. Outcomes are then read from the last message,
// the session or the tables.
class DialogosOS : public kiv::shell::ui::testing::TesteCadastro {
protected:
    void SetUp() override
    {
        // Has to come first: the seed below needs an open database, and the session built at the
        // end takes its connection from dm.
        abreBanco(QStringLiteral("dialogosos"));
        // Parents go in before the rows that refer to them. Orders 512 and 513 share customer 5
        // and vehicle 3, which the closing and search tests rely on; 512 carries one approved
        // service of 50 and 513 is empty. Company product 90 exists in produtos, so closing is
        // possible until a test changes it. The on conflict clause tolerates status rows that are
        // already in the table.
        sql("insert into empresa (razaosocial, fantasia, cidade, id_produto_os, tipo_titulo_default, limite_barra_venda,"
            " titulo_barra_venda) values ('OFICINA', 'OFICINA KIV', 'CAMPINAS', 90, 1, 'NAO', 'NAO');"
            "insert into produtos (id_produto, codigo_produto, descricao) values (90, 'SERV', 'SERVICO'), (10, 'P10', 'FILTRO');"
            "insert into marca (codigo, marca) values (1, 'ACME');"
            "insert into estoque (codigo, codigo_marca, estoque) values (90, 1, 0), (10, 1, 5);"
            "insert into clientes (id_cliente, nome, cgc, ativo) values (5, 'MARIA', '12345678000195', 'SIM');"
            "insert into veiculos (id_veiculo, placa, id_cliente, ativo) values (3, 'ABC1D23', 5, 'SIM');"
            "insert into condicaopag (codigo, descricao, parcelas, cobranca, ativo) values (1, 'A VISTA', 0, 'NAO', 'SIM');"
            "insert into modalidadepag (codigo, descricao, titulos, ativo) values (6, 'DINHEIRO', 'NAO', 'SIM');"
            "insert into os_status (id_os_status, descricao, ativo, ordem) values (17, 'ORCAMENTO', 'SIM', 1),"
            " (19, 'EM SERVICO', 'SIM', 3), (25, 'ENTREGUE', 'SIM', 7) on conflict (id_os_status) do nothing;"
            "insert into servicos (codigo, descricao, preco, ativo) values (1, 'ALINHAMENTO', 50, 'SIM');"
            "insert into os (id_os, id_cliente, id_veiculo, situacao, id_os_status, data_os, previsao_entrega, bruto, desconto,"
            " liquido, liquido_geral, id_condicao_pagto, id_modalidadepag) values"
            " (512, 5, 3, 'ABERTA', 19, current_date - 1, current_date, 50, 0, 50, 50, 1, 6),"
            " (513, 5, 3, 'ABERTA', 17, current_date, current_date, 0, 0, 0, 0, 1, 6);"
            "insert into os_servicos (id_os_servico, id_os, item_os, id_servico, descricao, quantidade, preco, status)"
            " values (70, 512, 1, 1, 'ALINHAMENTO', 1, 50, 'APROVADO');");
        direitos = {QStringLiteral("acesso"), QStringLiteral("inclui"), QStringLiteral("altera"), QStringLiteral("exclui")};
        // The first callback merely stores each factory under its class name, so no window is
        // built here. The two contexts are passed as functions, not values, and so can be produced
        // afresh when they are needed.
        kiv::services::ui::registraJanelasOficina(
            [this](const QString& classe, std::function<std::unique_ptr<QDialog>()> f) { fabricas.insert(classe, f); },
            [this] { return cadastro(); }, [this] { return contexto(); });
        kiv::services::os::ServicosOs s;
        // Looks at the column alone and ignores the program, unlike the check in cadastro(). It
        // reads direitos at the time of the call, so a right removed in mid-test also counts for
        // the session already created.
        s.temPermissao = [this](const QString&, const QString& coluna) { return direitos.contains(coluna); };
        // Questions the session asks through this service are always accepted. Questions that go
        // through dialogs are separate and need an answer queued by the test.
        s.confirma = [](const QString&, const QString&) { return true; };
        sessao = std::make_unique<SessaoOS>(dm->dmgeral->UniConnection1, *dm->DMSeparado,
                                            kiv::services::os::UsuarioOs {1, QStringLiteral("ANA")}, s);
    }
    void TearDown() override
    {
        // Windows a test left open are hidden before they are destroyed.
        for (auto& w : instancias)
            w->hide();
        // The order matters: windows that were handed the session go first, then the session,
        // which was built on the database connection, and the database closes last.
        instancias.clear();
        sessao.reset();
        fechaBanco();
    }

    CadastroContext cadastro()
    {
        // Each call builds a new context, but the data modules and the dialogs object in it are
        // the same ones, so contexts made at different moments work on the same state.
        return CadastroContext {dialogs,
                                *dm->dmgeral,
                                *dm->DMSeparado,
                                *dm->DMExtra,
                                [this](const QString& programa, const QString& coluna) {
                                    // Rights hold for program O0100 only; a dialog that asks under
                                    // another program code is denied whatever direitos contains.
                                    return programa == QLatin1String("O0100") && direitos.contains(coluna);
                                },
                                {},
                                [this](const QString& classe) -> QDialog* {
                                    // Builds the window on first request and reuses it afterwards.
                                    // The factory returns a unique_ptr, whose ownership is
                                    // released into a shared_ptr because QMap needs copyable
                                    // values.
                                    if (!instancias.contains(classe) && fabricas.contains(classe))
                                        instancias.insert(classe, std::shared_ptr<QDialog>(fabricas.value(classe)().release()));
                                    // The raw pointer stays valid because the map keeps its own
                                    // shared_ptr. A class that was never registered yields an
                                    // empty shared_ptr, hence null.
                                    return instancias.value(classe).get();
                                }};
    }
    ContextoOS contexto()
    {
        ContextoOS o {cadastro()};
        // The slash is added because QTemporaryDir::path() has none at its end. Report templates
        // and conf.ini are placed under this folder by the tests.
        o.pastaPrograma = pasta.path() + QLatin1Char('/');
        // Captures the fixture, not the value, so assigning agora later also moves the clock of
        // contexts already handed out.
        o.agora = [this] { return agora; };
        o.escolheImagem = [this] { return arquivoEscolhido; };
        o.pedidoEmAtendimento = [this] { return emAtendimento; };
        // Replaces the preview: the report is exported to PDF and turned back into text, so a test
        // can search what would be on paper. Each report overwrites saida.pdf and impresso,
        // leaving just the latest one.
        o.mostraRelatorio = [this](kiv::platform::report::Report& r) {
            const QString pdf = pasta.path() + QStringLiteral("/saida.pdf");
            kiv::platform::report::exportPdf(r, pdf);
            QProcess p;
            p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            // Needs pdftotext on the machine; if it cannot start or runs beyond 60 seconds, the
            // wait returns false and the test fails here.
            EXPECT_TRUE(p.waitForFinished(60000));
            impresso = QString::fromUtf8(p.readAllStandardOutput());
        };
        return o;
    }
    // Returns the same window the code under test gets for that class name, so a test can inspect
    // a dialog it did not open itself. The result is null if the name is not registered or the
    // window is not a T.
    template <class T>
    T* instancia(const char* classe)
    {
        return dynamic_cast<T*>(cadastro().janela(QString::fromLatin1(classe)));
    }

    QMap<QString, std::function<std::unique_ptr<QDialog>()>> fabricas;
    QMap<QString, std::shared_ptr<QDialog>> instancias;
    QSet<QString> direitos;
    std::unique_ptr<SessaoOS> sessao;
    QTemporaryDir pasta;
    // Taken once when the fixture is constructed and does not advance by itself, so expected dates
    // and times can be compared exactly.
    QDateTime agora = QDateTime::currentDateTime();
    QString arquivoEscolhido;
    QString impresso;
    // Empty means that no attendance screen is showing an order.
    std::optional<int> emAtendimento;
};

// Goes through the refusals one at a time, putting the previous cause right before the next, so
// each message can come only from its own check. The closing itself follows, with a bad date first
// and a good one after it.
TEST_F(DialogosOS, FechaOSPeloBotaoComSeusDireitosEProduto)
{
    ASSERT_TRUE(sessao->abre(512));
    direitos.remove(QStringLiteral("acesso"));
    EXPECT_FALSE(kiv::services::ui::fechaOS(contexto(), *sessao, {}));
    EXPECT_EQ(ultimo(), QStringLiteral("Acesso negado para seu usuário!"));
    direitos.insert(QStringLiteral("acesso"));
    // Zero stands for a product that was never set; 91 further down is set but has no row in
    // produtos, and the two cases have different messages.
    sql("update empresa set id_produto_os = 0");
    EXPECT_FALSE(kiv::services::ui::fechaOS(contexto(), *sessao, {}));
    EXPECT_EQ(ultimo(), QStringLiteral("É necessário definir o produto \"SERVIÇO\" no configurador do sistema (\"Parâmetros\" > \"Gerais\", \"Parâmetros\" > \"OS\" > \"Produto default\")"));
    sql("update empresa set id_produto_os = 91");
    EXPECT_FALSE(kiv::services::ui::fechaOS(contexto(), *sessao, {}));
    EXPECT_EQ(ultimo(), QStringLiteral("O produto \"SERVIÇO\" no configurador não existe no cadastro de produto"));
    sql("update empresa set id_produto_os = 90");

    int fechadas = 0;
    // The callback counts closings: it must run once after the successful save and not for the
    // date that is refused.
    ASSERT_TRUE(kiv::services::ui::fechaOS(contexto(), *sessao, [&fechadas] { ++fechadas; }));
    auto* w = instancia<kiv::services::ui::TfrmOS_Fechamento>("TfrmOS_Fechamento");
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible()) << "shown without blocking the order screen";
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Fechamento da OS"));
    EXPECT_EQ(w->edt1->text(), QStringLiteral("MARIA"));
    EXPECT_EQ(w->edt2->text(), QStringLiteral("12.345.678/0001-95"));
    EXPECT_EQ(w->medt1->text(), agora.date().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(w->dblkcbbCondicao_pagto->currentText(), QStringLiteral("A VISTA"));
    // Customer 5 has two open orders, 512 and 513; the one being closed is left out, so 513 is the
    // single row.
    EXPECT_EQ(w->DBGrid1->rowCount(), 1) << "the customer's other open order";

    // An absurd date is refused at the window, nothing written.
    w->medt1->setText(QStringLiteral("31/02/2025"));
    QTest::mouseClick(w->btnSalvar, Qt::LeftButton);
    EXPECT_EQ(ultimo(), QStringLiteral("'31/02/2025' não é uma data válida"));
    EXPECT_EQ(value("select situacao from os where id_os = 512"), QStringLiteral("ABERTA"));

    w->medt1->setText(agora.date().toString(QStringLiteral("dd/MM/yyyy")));
    // The answer must be queued before the click, because the question is asked while the click is
    // still being handled.
    dialogs.answer(DialogButton::Yes);
    QTest::mouseClick(w->btnSalvar, Qt::LeftButton);
    // Closing changes the status as well as the situation: the order goes from 19, EM SERVICO, to
    // 25, ENTREGUE.
    EXPECT_EQ(value("select situacao || ' ' || id_os_status from os where id_os = 512"), QStringLiteral("FECHADA 25"));
    EXPECT_EQ(fechadas, 1);
    EXPECT_EQ(sessao->os().situacao, QStringLiteral("FECHADA")) << "the screen's order reloaded";
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// From the menu the order screen is modal: the closing window shown beside it still takes the person's click.
TEST_F(DialogosOS, FechamentoAoLadoDaTelaModalTomaOClique)
{
    ASSERT_TRUE(sessao->abre(512));
    QDialog tela;
    tela.setWindowTitle(QStringLiteral("Manutenção de OS"));
    tela.resize(400, 300);
    bool feito = false;
    // A zero timer fires once exec() below has started its event loop, so the closing window is
    // opened while tela is already modal.
    QTimer::singleShot(0, &tela, [&] {
        ASSERT_TRUE(kiv::services::ui::fechaOS(contexto(), *sessao, {}));
        auto* w = instancia<kiv::services::ui::TfrmOS_Fechamento>("TfrmOS_Fechamento");
        ASSERT_TRUE(w && w->isVisible());
        // Kept above the modal screen and outside its block, as the window manager and Qt see it.
        ASSERT_TRUE(w->windowHandle());
        EXPECT_EQ(w->windowHandle()->transientParent(), tela.windowHandle());
        w->medt1->setText(agora.date().toString(QStringLiteral("dd/MM/yyyy")));
        dialogs.answer(DialogButton::Yes);
        QTest::mouseClick(w->btnSalvar, Qt::LeftButton);
        feito = true;
        tela.accept();
    });
    // Blocks until the timer's code calls accept(); the checks after it therefore see the finished
    // closing.
    tela.exec();
    ASSERT_TRUE(feito);
    EXPECT_EQ(value("select situacao from os where id_os = 512"), QStringLiteral("FECHADA")) << dialogs.texts().join(u'|').toStdString();
}

// Follows one event through refusal, insertion, a clash and deletion. The events are read back
// from the session, which stays in modification until the end.
TEST_F(DialogosOS, EventosDaLinhaNaSessao)
{
    ASSERT_TRUE(sessao->abre(512));
    // A false result means that modification was granted; a refusal would come back as a value.
    ASSERT_FALSE(sessao->modifica());
    auto* w = instancia<kiv::services::ui::TfrmManutencao_evento>("TfrmManutencao_evento");
    ASSERT_TRUE(w);
    // Index 0 is the order's first service line, ALINHAMENTO in the seed.
    w->abre(*sessao, 0);
    w->show();
    EXPECT_TRUE(w->btnNovo->isEnabled());
    EXPECT_FALSE(w->btnSalvar->isEnabled());
    // The slot is called directly, so the message is reached whether or not the button is enabled.
    w->btnModificarClick();
    EXPECT_EQ(ultimo(), QStringLiteral("Esse item não tem nenhum evento relacionado, adicione um evento para poder modificar"));

    // Fixes the clock at 09:00 so that the second event below gets the same moment as the first.
    agora = QDateTime(QDate::currentDate(), QTime(9, 0));
    w->btnNovoClick();
    EXPECT_EQ(w->dbcbbEvento->currentText(), QStringLiteral("INICIO"));
    EXPECT_TRUE(w->btnSalvar->isEnabled());
    // Closing with the event pending is refused.
    w->close();
    EXPECT_EQ(ultimo(), QStringLiteral("Salve ou cancele a alteração antes de fechar a tela"));
    EXPECT_TRUE(w->isVisible());
    dialogs.answer(DialogButton::Yes);
    w->btnSalvarClick();
    ASSERT_EQ(sessao->eventos(0).size(), 1);
    EXPECT_EQ(sessao->eventos(0).first().evento, QStringLiteral("INICIO"));
    EXPECT_TRUE(w->temEvento());

    // The next one at the same moment is refused and stays to be corrected.
    w->btnNovoClick();
    // Once INICIO is recorded, the list offers two events to choose from.
    EXPECT_EQ(w->dbcbbEvento->count(), 2);
    dialogs.answer(DialogButton::Yes);
    // The clock still says 09:00, which is equal to the first event's time and not later, so the
    // save is refused.
    w->btnSalvarClick();
    EXPECT_EQ(ultimo(), QStringLiteral("Datas iguais com hora menor ou igual ao evento anterior"));
    EXPECT_EQ(sessao->eventos(0).size(), 1);
    // Cancelling and deleting each ask their own question, so each gets its own queued Yes.
    dialogs.answer(DialogButton::Yes);
    w->btnCancelaClick();
    dialogs.answer(DialogButton::Yes);
    w->btnExcluirClick();
    EXPECT_TRUE(sessao->eventos(0).isEmpty());

    // The buttons follow the order program's rights.
    direitos.remove(QStringLiteral("inclui"));
    // The window is opened again so that its buttons are set from the reduced rights.
    w->abre(*sessao, 0);
    EXPECT_FALSE(w->btnNovo->isEnabled());
    EXPECT_TRUE(w->btnModificar->isEnabled());
    sessao->cancela();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// Printing is tried first with the order in edition, then outside it, then with a layout whose
// template is absent.
TEST_F(DialogosOS, ImpressaoSoForaDaEdicao)
{
    // QFile::copy does not create folders, so the path has to exist before the template is copied
    // into the program folder.
    QDir(pasta.path()).mkpath(QStringLiteral("relatorios/os"));
    // KIV_SOURCE_DIR must point to the source tree; without it the path starts at /resources and
    // the assertion stops the test.
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/relatorios/os/os.fr3"),
                            pasta.path() + QStringLiteral("/relatorios/os/os.fr3")));
    auto* w = instancia<kiv::services::ui::TfrmReimprime_OS>("TfrmReimprime_OS");
    ASSERT_TRUE(w);
    // Sends the output of this window to the text capture, so that impresso shows whether anything
    // was printed.
    w->mostraRelatorio = contexto().mostraRelatorio;
    // The second argument says that the order is in edition, and then the print button must
    // produce nothing.
    w->abre(512, true);
    w->btn2Click();
    EXPECT_TRUE(impresso.isEmpty()) << "the order is being edited";
    w->cbbMostrarChecklist->setCurrentText(QStringLiteral("AMBOS"));
    w->cbbMostraOBS->setCurrentText(QStringLiteral("SIM"));
    w->abre(512, false);
    // Both choices were changed before this second abre: the notes choice goes back to NÃO, while
    // the checklist keeps AMBOS.
    EXPECT_EQ(w->cbbMostraOBS->currentText(), QStringLiteral("NÃO"));
    EXPECT_EQ(w->cbbMostrarChecklist->currentText(), QStringLiteral("AMBOS")) << "the checklist choice stays";
    w->btn2Click();
    EXPECT_TRUE(impresso.contains(QStringLiteral("Nº OS: 512 (ABERTA - EM SERVICO)"))) << impresso.toStdString();
    EXPECT_TRUE(impresso.contains(QStringLiteral("ALINHAMENTO")));
    // Only os.fr3 was copied, so the internal layout finds no template and the message has to name
    // the missing file.
    w->cbb1->setCurrentText(QStringLiteral("INTERNA"));
    w->btn2Click();
    EXPECT_TRUE(ultimo().contains(QStringLiteral("os_interna.fr3"))) << ultimo().toStdString();
}

// Runs the import in both modes, then the search and the photographs, on one database and one
// session; the later steps depend on the order left open by the earlier ones.
TEST_F(DialogosOS, ImportaPesquisaEFotos)
{
    sql("insert into pedidos (num_pedido, codigo_cliente, situacao, valor_frete, total_bruto, total_liquido) values"
        " (60, 5, 'NAO ATENDIDO', 0, 20, 20);"
        "insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, total) values (60, 1, 10, 1, 2, 20)");
    ASSERT_TRUE(sessao->abre(513));
    auto* imp = instancia<kiv::services::ui::TfrmImporta_Pedido>("TfrmImporta_Pedido");
    ASSERT_TRUE(imp);
    // The order of the attendance screen that is showing is proposed.
    emAtendimento = 60;
    // The window receives the session's version of the order together with its number.
    imp->abre(513, sessao->versao(), false);
    EXPECT_EQ(imp->edtNum_Pedido->text(), QStringLiteral("60"));
    emAtendimento.reset();
    // Exponent notation must not pass for an order number; it ends in the same message as an
    // unknown order and leaves no import behind.
    imp->edtNum_Pedido->setText(QStringLiteral("1e3"));
    imp->btnSelecionaClick();
    EXPECT_EQ(ultimo(), QStringLiteral("Não existe pedido com esse número"));
    EXPECT_FALSE(imp->importacao());
    // This mode writes to the existing order, so 513 itself records sales order 60.
    imp->cbb1->setCurrentText(QStringLiteral("ATUALIZAR OS"));
    imp->edtNum_Pedido->setText(QStringLiteral("60"));
    imp->btnSelecionaClick();
    ASSERT_TRUE(imp->importacao());
    EXPECT_EQ(value("select num_pedido_pecas from os where id_os = 513"), QStringLiteral("60"));

    // "NOVA OS" through the screen's call: what the screen's new order takes from the sales order.
    sql("insert into pedidos (num_pedido, codigo_cliente, codigo_vendedor, situacao, valor_frete, total_bruto, total_liquido,"
        " codigo_cond_pag, codigo_modalidade) values (61, 5, 0, 'NAO ATENDIDO', 0, 35, 30, 1, 6);"
        "insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, total) values (61, 1, 10, 1, 3, 30)");
    ASSERT_TRUE(sessao->abre(512));
    // importaPedido does not return until its window is done, so the choices are scheduled
    // beforehand and run inside that window's event loop.
    QTimer::singleShot(0, [this] {
        auto* p = instancia<kiv::services::ui::TfrmImporta_Pedido>("TfrmImporta_Pedido");
        p->cbb1->setCurrentText(QStringLiteral("NOVA OS"));
        p->edtNum_Pedido->setText(QStringLiteral("61"));
        QTest::mouseClick(p->btnSeleciona, Qt::LeftButton);
    });
    const auto nova = kiv::services::ui::importaPedido(contexto(), *sessao);
    ASSERT_TRUE(nova);
    EXPECT_EQ(nova->opcao, QStringLiteral("NOVA OS"));
    EXPECT_EQ(nova->numPedido, 61);
    // Gross 35 less net 30, with no freight, gives a discount of 5.
    EXPECT_EQ(nova->descontoProduto, kiv::platform::Decimal(5));
    ASSERT_EQ(nova->itens.size(), 1);
    EXPECT_EQ(nova->itens.first().quantidade, kiv::platform::Decimal(3));
    EXPECT_EQ(value("select origem from pedidos where num_pedido = 61"), QStringLiteral("OS"));

    // The search through the screen's call: the plate filter finds both orders.
    QTimer::singleShot(0, [this] {
        auto* p = instancia<kiv::services::ui::TfrmOS_Pesquisa>("TfrmOS_Pesquisa");
        // The fragment lies in the middle of ABC1D23, so the filter has to match inside the plate.
        // Both orders use that vehicle, hence two rows.
        p->edt4->setText(QStringLiteral("1D2"));
        p->btnOS_PesquisaClick();
        EXPECT_EQ(p->dbgrd1->rowCount(), 2);
        // Row 1 is the second line of the result; the expected 512 means that 513 is listed above
        // it.
        p->dbgrd1->selectRow(1);
        p->btn3Click();
    });
    EXPECT_EQ(kiv::services::ui::pesquisaOS(contexto()), 512);

    // Photographs: only in modification, the file in the photo folder under its new name.
    QFile ini(pasta.path() + QStringLiteral("/conf.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Photographs are stored where this setting points, here the temporary folder, with the slash
    // already at its end.
    ini.write(QStringLiteral("[GERAL]\r\nCAMINHO_FOTOS=%1/\r\n").arg(pasta.path()).toUtf8());
    ini.close();
    arquivoEscolhido = pasta.path() + QStringLiteral("/frente.jpg");
    QFile foto(arquivoEscolhido);
    ASSERT_TRUE(foto.open(QIODevice::WriteOnly));
    // Four bytes of text are enough, since the test depends on the file being copied and not on a
    // picture in it.
    foto.write("jpeg");
    foto.close();
    agora = QDateTime(QDate(2025, 3, 3), QTime(9, 41));
    // Order 512 is open but not in modification here, so the file is refused although it exists.
    EXPECT_FALSE(kiv::services::ui::adicionaFoto(contexto(), *sessao));
    EXPECT_EQ(ultimo(), QStringLiteral("Somente no modo de modificação ou inserção"));
    ASSERT_TRUE(sessao->abre(512));
    ASSERT_FALSE(sessao->modifica());
    // The name joins date, time, order and original name: 030325, 0941, 512 and frente.jpg.
    EXPECT_EQ(kiv::services::ui::adicionaFoto(contexto(), *sessao), QStringLiteral("0303250941512frente.jpg"));
    EXPECT_TRUE(QFile::exists(pasta.path() + QStringLiteral("/0303250941512frente.jpg")));
    // A file that cannot be copied stores no row.
    arquivoEscolhido = pasta.path() + QStringLiteral("/nao_existe.jpg");
    EXPECT_FALSE(kiv::services::ui::adicionaFoto(contexto(), *sessao));
    EXPECT_EQ(ultimo(), QStringLiteral("Imagem inválida, escolha outra"));
    const auto fotos = kiv::services::ui::fotosOS(contexto(), 512);
    ASSERT_EQ(fotos.size(), 1);
    // Deleting a photograph asks for confirmation with Ok, not Yes.
    dialogs.answer(DialogButton::Ok);
    EXPECT_TRUE(kiv::services::ui::excluiFoto(contexto(), *sessao, fotos.first().idOsImagem));
    EXPECT_TRUE(kiv::services::ui::fotosOS(contexto(), 512).isEmpty());
    EXPECT_TRUE(QFile::exists(pasta.path() + QStringLiteral("/0303250941512frente.jpg"))) << "the file stays";
    // Leaves modification before TearDown destroys the session.
    sessao->cancela();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace
