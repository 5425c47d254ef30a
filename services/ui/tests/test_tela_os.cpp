// The service-order screen and its look-ups on a real PostgreSQL, opened through the area's registry with
// the user's rights: a new order typed, its service chosen in the look-up, saved and shown; the screen
// refuses to close while editing; the vehicle look-up keeps to the order's customer.
#include "platform/db/Query.h"
#include "platform/ui/Edit.h"
#include "services/ui/ConsultasOficina.h"
#include "services/ui/JanelasOficina.h"
#include "services/ui/TfrmManutencao_evento.h"
#include "services/ui/TfrmOS.h"
#include "shell/ui/testing/TesteCadastro.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTableWidget>
#include <QHeaderView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using kiv::platform::ui::DialogButton;
using kiv::platform::ui::ModalResult;
using kiv::services::ui::TfrmConsulta_Servicos;
using kiv::services::ui::TfrmConsulta_veiculos;
using kiv::services::ui::TfrmOS;
using kiv::shell::ui::CadastroContext;

namespace {

// Drives the service-order screen and its look-ups through their real widgets and compares what
// they show with what the database then holds. SetUp seeds the tables, loads the user's rights and
// collects the window factories by class name; instancia builds a window on first request and
// hands back the same one afterwards, both to the tests and to screens that open others by name.
// Modal windows hold up the call that opens them, so a test queues a zero timer first, and that
// timer acts on the window from inside its event loop. Confirmation answers are likewise queued
// before the click that asks. Rows a test needs on the opened screen are inserted before abre, and
// changed rights count after abreAcessos.
class TelaOs : public kiv::shell::ui::testing::TesteCadastro {
protected:
    void SetUp() override
    {
        abreBanco(QStringLiteral("telaos"));
        // Later checks lean on these rows: vehicle 3 belongs to customer 1 but is inactive, so it
        // must stay out of the plate lists, and vehicle 2 belongs to customer 2. The rights are
        // wiped first, leaving user 1 with O0100 and A0400; the invoicing test needs A3200 to be
        // absent at the start.
        sql("insert into clientes (id_cliente, nome, ativo) values (1, 'JOAO', 'SIM'), (2, 'MARIA', 'SIM');"
            "insert into veiculos (id_veiculo, placa, modelo, fabricante, cor, ano, id_cliente, ativo) values"
            " (1, 'ABC1234', 'GOL', 'VW', 'PRATA', '2011', 1, 'SIM'), (2, 'XYZ9876', 'UNO', 'FIAT', 'AZUL', '2015', 2, 'SIM'),"
            " (3, 'OLD0001', 'FUSCA', 'VW', 'BRANCO', '1970', 1, 'NAO');"
            "insert into vendedores (codigo, nome, ativo) values (1, 'PEDRO', 'SIM');"
            "insert into condicaopag (codigo, descricao, parcelas, ativo) values (1, 'A VISTA', 0, 'SIM');"
            "insert into modalidadepag (codigo, descricao, titulos, ativo) values (1, 'DINHEIRO', 'NAO', 'SIM');"
            "insert into servicos (codigo, descricao, preco, ativo) values (1, 'TROCA DE OLEO', 50, 'SIM'),"
            " (2, 'ALINHAMENTO', 30, 'SIM');"
            "insert into os_status (id_os_status, descricao, ativo, ordem) values (17, 'ORCAMENTO', 'SIM', 1),"
            " (19, 'EM SERVICO', 'SIM', 3), (25, 'ENTREGUE', 'SIM', 7);"
            "insert into empresa (condicao_pagamento_default, modalidade_pagamento_default) values (1, 1);"
            "delete from acesso; insert into acesso (usuarioid, programa, acesso, inclui, altera, exclui, master) values"
            " (1, 'O0100', 'SIM', 'SIM', 'SIM', 'SIM', 'NAO'), (1, 'A0400', 'SIM', 'SIM', 'SIM', 'SIM', 'NAO')");
        // Comes after the insert so that the rights just written are the ones loaded; a test that
        // changes acesso calls it again before expecting a different answer.
        banco->abreAcessos();
        kiv::services::ui::registraJanelasOficina(
            [this](const QString& classe, std::function<std::unique_ptr<QDialog>()> f) { fabricas.insert(classe, f); },
            [this] {
                // The last member sends a screen's request for another window back through
                // instancia, so factories a test adds to the map later are found too.
                return CadastroContext {dialogs, *dm->dmgeral, *dm->DMSeparado, *dm->DMExtra, {}, {},
                                        [this](const QString& classe) { return instancia(classe); }};
            });
    }
    void TearDown() override
    {
        // The windows own queries on this database, so they are destroyed before it is closed.
        janelas.clear();
        fechaBanco();
    }
    // Returns a pointer that janelas owns; it is valid until the map is cleared. An unregistered
    // name gives null and stores nothing, so the same name can still be registered later.
    QDialog* instancia(const QString& classe)
    {
        if (!janelas.contains(classe)) {
            // For an unknown name value() gives an empty std::function, which tests as false below
            // instead of being called.
            const auto f = fabricas.value(classe);
            if (!f)
                return nullptr;
            // QMap copies its values, which a unique_ptr does not allow, so ownership passes to a
            // shared_ptr.
            janelas.insert(classe, std::shared_ptr<QDialog>(f().release()));
        }
        return janelas.value(classe).get();
    }
    // Builds or reuses the order screen and shows it. ASSERT macros need a void function, so a
    // failure is recorded with EXPECT and null is returned; the caller then stops with its own
    // ASSERT.
    TfrmOS* abre()
    {
        auto* w = dynamic_cast<TfrmOS*>(instancia(QStringLiteral("TfrmOS")));
        EXPECT_NE(w, nullptr) << "TfrmOS is not registered";
        if (!w)
            return nullptr;
        w->show();
        // Delivers the events queued by show before the test reads the widgets.
        QApplication::processEvents();
        return w;
    }
    // Selects by the key stored with the item, not by position; a key that is not in the list
    // gives index -1 and leaves nothing selected. setCurrentIndex does not count as a user's
    // choice or as leaving the box, which is why tests call the matching Exit handler themselves.
    static void escolhe(QComboBox* c, int chave) { c->setCurrentIndex(c->findData(chave)); }

    // Filled by the registration in SetUp; a test may add names before the screen asks for them.
    QMap<QString, std::function<std::unique_ptr<QDialog>()>> fabricas;
    // One window per class name; clearing the map destroys the windows and makes every pointer
    // from instancia or abre invalid.
    QMap<QString, std::shared_ptr<QDialog>> janelas;
};

} // namespace

// Follows one order from the empty screen to the stored rows, then checks that a withdrawn right
// stops a change. The steps build on each other: the customer fills the plate list, and the plate
// fills the model.
TEST_F(TelaOs, NovaOrdemDigitadaGravadaEMostrada)
{
    TfrmOS* w = abre();
    ASSERT_NE(w, nullptr);
    // No order yet: nothing to modify or delete.
    EXPECT_TRUE(w->btnNovo->isEnabled());
    EXPECT_FALSE(w->btnModificar->isEnabled());
    EXPECT_FALSE(w->btnExcluir->isEnabled());
    EXPECT_FALSE(w->btnSalvar->isEnabled());

    QTest::mouseClick(w->btnNovo, Qt::LeftButton);
    ASSERT_TRUE(w->sessao().editando());
    EXPECT_TRUE(w->btnSalvar->isEnabled());
    // Nothing has been chosen yet, so these are the values a new order starts with: ORCAMENTO has
    // the lowest ordem of the seeded statuses, and condition 1 is the default in empresa.
    EXPECT_EQ(w->dblkcbbStatus->currentText(), QStringLiteral("ORCAMENTO"));
    EXPECT_EQ(w->dblkcbbCondicao->currentData().toInt(), 1);
    escolhe(w->dblkcbbid_cliente, 1);
    w->dblkcbbid_clienteExit();
    // The plate list holds the customer's active vehicles.
    QStringList placas;
    // Starts at 1 because the first entry is not one of the plates. Of the three seeded vehicles,
    // OLD0001 is inactive and XYZ9876 belongs to customer 2, which leaves ABC1234.
    for (int i = 1; i < w->dblkcbbPlaca->count(); ++i)
        placas << w->dblkcbbPlaca->itemText(i);
    EXPECT_EQ(placas, QStringList {QStringLiteral("ABC1234")});
    escolhe(w->dblkcbbPlaca, 1);
    w->dblkcbbPlacaExit();
    EXPECT_EQ(w->edtModelo->text(), QStringLiteral("GOL"));
    escolhe(w->dblkcbbid_vendedor, 1);
    w->dblkcbbid_vendedorExit();

    // The service comes from the look-up, chosen with "Selecionar" on its second row.
    QTimer::singleShot(0, w, [this] {
        auto* c = dynamic_cast<TfrmConsulta_Servicos*>(QApplication::activeModalWidget());
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->qryConsulta_Servicos.recordCount(), 2);
        c->qryConsulta_Servicos.locate(QStringLiteral("codigo"), 1);
        QTest::mouseClick(c->btnSelecionar, Qt::LeftButton);
    });
    // Does not return until the look-up closes; the timer queued above fires while it is open and
    // presses its button. Queued after this call, the timer would never get to run.
    w->adicionaServico();
    ASSERT_EQ(w->dbgrd1->rowCount(), 1);
    EXPECT_EQ(w->dbgrd1->item(0, 2)->text(), QStringLiteral("TROCA DE OLEO"));
    // Changing the cell's text stands for typing a quantity: 2 times the service's price of 50
    // must bring the gross total to 100,00, shown with a decimal comma.
    w->dbgrd1->item(0, 4)->setText(QStringLiteral("2"));
    EXPECT_EQ(w->dbedtBruto->text(), QStringLiteral("100,00"));

    // Closing while editing is refused.
    w->close();
    EXPECT_EQ(ultimo(), QStringLiteral("Salve ou cancele a alteração antes de fechar a tela"));
    EXPECT_TRUE(w->isVisible());

    // The question comes up during the click, so its answer has to be waiting already.
    dialogs.answer(DialogButton::Yes);
    QTest::mouseClick(w->btnSalvar, Qt::LeftButton);
    EXPECT_EQ(ultimo(), QStringLiteral("Deseja realmente salvar?"));
    EXPECT_FALSE(w->sessao().editando());
    // One text compares five columns at once; in SQL a null in any of them makes the whole text
    // null, so a column left unset fails too. The stored amount has a decimal point where the
    // screen shows a comma.
    EXPECT_EQ(value("select id_cliente || '/' || id_veiculo || '/' || id_vendedor || '/' || bruto || '/' || trim(situacao)"
                    " from os"),
              QStringLiteral("1/1/1/100.00/ABERTA"));
    EXPECT_EQ(w->dbedtId_os->text(), value("select id_os from os"));
    EXPECT_EQ(value("select descricao || ' ' || quantidade || ' ' || status from os_servicos"),
              QStringLiteral("TROCA DE OLEO 2 APROVADO"));
    EXPECT_TRUE(w->btnModificar->isEnabled());
    EXPECT_FALSE(w->SpeedButton10->isEnabled());   // "Recupera" only for a closed order

    // A refused right says so and changes nothing.
    sql("update acesso set altera = 'NAO'");
    // Loads the withdrawn right; the update alone changes just the table.
    banco->abreAcessos();
    // Calls the handler directly, so the refusal is checked in the handler itself and does not
    // depend on the button being enabled.
    w->btnModificarClick();
    EXPECT_EQ(ultimo(), QStringLiteral("Acesso negado para seu usuário!"));
    EXPECT_FALSE(w->sessao().editando());
    // The same close that was refused above goes through now that the order is no longer being
    // edited.
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// The headings of the order's service and part grids read whole in the screen's font.
TEST_F(TelaOs, TitulosDasGradesDeItensSeLeemInteiros)
{
    TfrmOS* w = abre();
    ASSERT_NE(w, nullptr);
    for (QTableWidget* g : {w->dbgrd1, w->dbgrd2}) {
        // Measures with the header's own font, which is the one the headings are drawn in.
        const QFontMetrics fm = g->horizontalHeader()->fontMetrics();
        for (int c = 0; c < g->columnCount(); ++c) {
            if (g->isColumnHidden(c) || !g->horizontalHeaderItem(c))
                continue;
            const QString t = g->horizontalHeaderItem(c)->text();
            // Leaves 8 pixels beyond the text itself: a heading 60 pixels wide needs a column of
            // at least 68.
            EXPECT_GE(g->columnWidth(c), fm.horizontalAdvance(t) + 8) << g->objectName().toStdString() << ": " << t.toStdString();
        }
    }
}

TEST_F(TelaOs, ConsultaDeVeiculosDoClienteOuTodos)
{
    auto* c = dynamic_cast<TfrmConsulta_veiculos*>(instancia(QStringLiteral("TfrmConsulta_veiculos")));
    ASSERT_NE(c, nullptr);
    // One search: whether every customer is included, the column, the text typed, and the plates
    // expected, joined by commas in the order the query returns them.
    struct Caso {
        bool todos;
        const char* coluna;
        const char* texto;
        const char* placas;
    };
    const Caso casos[] = {
        {false, "PLACA", "", "ABC1234"},            // the order's customer, active vehicles only
        {true, "PLACA", "", "ABC1234,XYZ9876"},     // every customer
        {true, "MODELO", "UN", "XYZ9876"},
        {true, "COR", "' or '1'='1", ""},           // the text is a value, never SQL
    };
    // Limits the search while chkTodos is off; with it on, customer 2's vehicle must appear as
    // well.
    c->clienteDaOrdem = 1;
    c->show();
    QApplication::processEvents();
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.coluna) + " " + k.texto);
        c->chkTodos->setChecked(k.todos);
        c->cbbCampo->setCurrentText(QString::fromLatin1(k.coluna));
        c->edtPesquisa->setText(QString::fromUtf8(k.texto));
        // Run by hand once the box, the column and the text are all set, so the rows read below
        // belong to this case's full combination.
        c->edtPesquisaChange();
        QStringList placas;
        for (c->qryConsulta_veiculos.first(); !c->qryConsulta_veiculos.eof(); c->qryConsulta_veiculos.next())
            placas << c->qryConsulta_veiculos.fieldByName(QStringLiteral("placa")).asString().trimmed();
        EXPECT_EQ(placas.join(u','), QString::fromLatin1(k.placas));
    }
    // escolheVeiculo shows this same window again, this time modally, so it is closed first.
    c->close();

    // Chosen with OK: the vehicle and its owner; cancelled: nothing.
    QTimer::singleShot(0, c, [c] {
        // The order's customer is 1 and the vehicle wanted belongs to customer 2, so the search
        // must be widened before locate can find it.
        c->chkTodos->setChecked(true);
        c->edtPesquisaChange();
        c->qryConsulta_veiculos.locate(QStringLiteral("id_veiculo"), 2);
        QTest::mouseClick(c->btnSelecionar, Qt::LeftButton);
    });
    const auto v = kiv::services::ui::escolheVeiculo(c, 1, 1);
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->idVeiculo, 2);
    // The owner comes from the chosen vehicle, not from the customer 1 passed in the call.
    EXPECT_EQ(v->idCliente, 2);
    QTimer::singleShot(0, c, [c] { QTest::mouseClick(c->btnCancelar, Qt::LeftButton); });
    EXPECT_FALSE(kiv::services::ui::escolheVeiculo(c, 1, 1).has_value());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TelaOs, BotaoDeEventosSoNaLinhaQueOsAceita)
{
    // The order is stored as an estimate, with an approved service first and a rejected one
    // second, so that status and line can each be the reason for a refusal.
    sql("insert into os (id_os, id_cliente, id_veiculo, data_os, previsao_entrega, id_vendedor, id_condicao_pagto,"
        " id_modalidadepag, id_os_status, situacao) values (5, 1, 1, current_date, current_date, 1, 1, 1, 17, 'ABERTA');"
        "insert into os_servicos (id_os, item_os, id_servico, descricao, quantidade, preco, status) values"
        " (5, 1, 1, 'TROCA DE OLEO', 1, 50, 'APROVADO'), (5, 2, 2, 'ALINHAMENTO', 1, 30, 'REJEITADO')");
    TfrmOS* w = abre();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->dbedtId_os->text(), QStringLiteral("5"));
    QTest::mouseClick(w->btnModificar, Qt::LeftButton);
    ASSERT_TRUE(w->sessao().editando());
    // Neither while the order is an estimate, nor for a rejected line.
    QString aberta;
    // Queues a look at whatever modal window is open when the timer fires, notes its class name
    // and closes the event window so that the call under test can return. With no modal window the
    // name stays empty.
    const auto observa = [&] {
        QTimer::singleShot(0, w, [&] {
            auto* m = QApplication::activeModalWidget();
            aberta = m ? QString::fromLatin1(m->metaObject()->className()) : QString();
            if (auto* e = dynamic_cast<kiv::services::ui::TfrmManutencao_evento*>(m))
                QTest::mouseClick(e->btnFecha, Qt::LeftButton);
        });
    };
    struct Caso {
        int status;
        int linha;
        bool abre;
    };
    // Each refusal has a single cause: status 17 with the approved line, then status 19 with the
    // rejected line. The last case has neither obstacle and must open the window.
    for (const Caso c : {Caso {17, 0, false}, Caso {19, 1, false}, Caso {19, 0, true}}) {
        SCOPED_TRACE(std::to_string(c.status) + " line " + std::to_string(c.linha));
        // Sets the status straight in the order being edited, bypassing the status box and
        // whatever choosing there would trigger.
        w->sessao().osEditavel().id_os_status = c.status;
        aberta.clear();
        observa();
        w->eventosDaLinha(c.linha);
        // When no window opened, the timer is still pending; it has to fire now, or it would write
        // into the next case's result.
        QApplication::processEvents();
        // className includes the namespaces, as in kiv::services::ui::TfrmManutencao_evento, so
        // just the end is compared.
        EXPECT_EQ(aberta.endsWith(QLatin1String("TfrmManutencao_evento")), c.abre) << aberta.toStdString();
    }
    dialogs.answer(DialogButton::Yes);
    QTest::mouseClick(w->btnCancela, Qt::LeftButton);
    EXPECT_FALSE(w->sessao().editando());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TelaOs, NotasDaOrdemAbremAsTelasDoFaturamentoPeloNome)
{
    // The invoicing screens as the program's registry hands them out by name.
    for (const char* classe : {"TfrmNFSe", "TfrmNF_Saida"})
        fabricas.insert(QString::fromLatin1(classe), [classe] {
            auto d = std::make_unique<QDialog>();
            // The object name is how the check below tells which of the two dialogs was opened.
            d->setObjectName(QString::fromLatin1(classe));
            return d;
        });
    TfrmOS* w = abre();
    ASSERT_NE(w, nullptr);
    QString aberta;
    const auto observa = [&] {
        aberta.clear();
        QTimer::singleShot(0, w, [&] {
            if (auto* m = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                aberta = m->objectName();
                // Ends the dialog's modal loop; without it the click that opened the dialog would
                // not return.
                m->reject();
            }
        });
    };
    // "NFS-e" asks for its own right; "NF-e" for none.
    observa();
    QTest::mouseClick(w->SpeedButton8, Qt::LeftButton);
    // The refused click opened nothing, so the timer has not fired yet; running it here keeps it
    // from catching the next dialog.
    QApplication::processEvents();
    EXPECT_EQ(ultimo(), QStringLiteral("Acesso negado para seu usuário!"));
    EXPECT_TRUE(aberta.isEmpty()) << aberta.toStdString();
    observa();
    QTest::mouseClick(w->btnNFe, Qt::LeftButton);
    EXPECT_EQ(aberta, QStringLiteral("TfrmNF_Saida"));

    // Grants A3200, the right that was missing at the first click; after the reload the same
    // button must open its screen.
    sql("insert into acesso (usuarioid, programa, acesso) values (1, 'A3200', 'SIM')");
    banco->abreAcessos();
    observa();
    QTest::mouseClick(w->SpeedButton8, Qt::LeftButton);
    EXPECT_EQ(aberta, QStringLiteral("TfrmNFSe"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TelaOs, PlacaVaziaAoSairAbreAConsultaDeVeiculos)
{
    TfrmOS* w = abre();
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->btnNovo, Qt::LeftButton);
    ASSERT_TRUE(w->sessao().editando());
    escolhe(w->dblkcbbid_cliente, 1);
    w->dblkcbbid_clienteExit();
    ASSERT_EQ(w->dblkcbbPlaca->currentData().toInt(), 0);
    // Imitates leaving the box with Tab by sending the event straight to it, without moving the
    // real focus. sendEvent is synchronous, so a look-up opened by it has been closed by the time
    // sai returns.
    const auto sai = [w] {
        QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w->dblkcbbPlaca, &saida);
    };
    // Cancelled: the plate stays empty and says so.
    QString aberta;
    QTimer::singleShot(0, w, [&] {
        auto* c = dynamic_cast<TfrmConsulta_veiculos*>(QApplication::activeModalWidget());
        aberta = c ? QStringLiteral("veiculos") : QString();
        if (c)
            QTest::mouseClick(c->btnCancelar, Qt::LeftButton);
    });
    sai();
    EXPECT_EQ(aberta, QStringLiteral("veiculos"));
    EXPECT_EQ(ultimo(), QStringLiteral("O campo placa não pode ser vazio"));
    // Zero is the order's value for no vehicle, so cancelling must not have taken one from the
    // look-up's current row.
    EXPECT_EQ(w->sessao().os().id_veiculo, 0);
    // Chosen: the vehicle is the order's.
    QTimer::singleShot(0, w, [] {
        auto* c = dynamic_cast<TfrmConsulta_veiculos*>(QApplication::activeModalWidget());
        ASSERT_NE(c, nullptr);
        c->qryConsulta_veiculos.locate(QStringLiteral("id_veiculo"), 1);
        QTest::mouseClick(c->btnSelecionar, Qt::LeftButton);
    });
    sai();
    EXPECT_EQ(w->sessao().os().id_veiculo, 1);
    EXPECT_EQ(w->dblkcbbPlaca->currentText(), QStringLiteral("ABC1234"));
    EXPECT_EQ(w->edtModelo->text(), QStringLiteral("GOL"));
    // A plate shown is not searched again on leaving.
    aberta.clear();
    QTimer::singleShot(0, w, [&] {
        // Accepts any dialog, not just the vehicle look-up, so an unexpected window is both
        // noticed and closed instead of blocking the test.
        if (auto* m = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            aberta = m->objectName();
            m->reject();
        }
    });
    sai();
    // No window is expected, so the timer has to be run here before its result is read.
    QApplication::processEvents();
    EXPECT_TRUE(aberta.isEmpty()) << aberta.toStdString();
    dialogs.answer(DialogButton::Yes);
    QTest::mouseClick(w->btnCancela, Qt::LeftButton);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TelaOs, AlterarStsMostraTodosOsStatusAtivos)
{
    // Status 22 is active and has a place between EM SERVICO and ENTREGUE; status 30 is inactive
    // although its ordem would put it second. The order is already closed and waits in status 22.
    sql("insert into os_status (id_os_status, descricao, ativo, ordem) values (22, 'AG RETIRADA', 'SIM', 6),"
        " (30, 'VELHO', 'NAO', 2);"
        "insert into os (id_os, id_cliente, id_veiculo, data_os, previsao_entrega, id_vendedor, id_condicao_pagto,"
        " id_modalidadepag, id_os_status, situacao, data_fechamento) values (7, 1, 1, current_date, current_date, 1, 1,"
        " 1, 22, 'FECHADA', current_date)");
    TfrmOS* w = abre();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->dbedtId_os->text(), QStringLiteral("7"));
    const auto itens = [w] {
        QStringList l;
        for (int i = 0; i < w->dblkcbbStatus->count(); ++i)
            l << w->dblkcbbStatus->itemText(i);
        return l.join(u',');
    };
    // While the closed order is in status 22 the box offers that status and ENTREGUE; the earlier
    // stages are missing although they are active.
    EXPECT_EQ(itens(), QStringLiteral("AG RETIRADA,ENTREGUE"));
    ASSERT_TRUE(w->SpeedButton9->isEnabled());
    // Answered No: nothing changes.
    dialogs.answer(DialogButton::No);
    QTest::mouseClick(w->SpeedButton9, Qt::LeftButton);
    EXPECT_EQ(ultimo(), QStringLiteral("Deseja alterar o status dessa OS para Entregue?"));
    EXPECT_EQ(value("select id_os_status from os"), QStringLiteral("22"));
    EXPECT_EQ(itens(), QStringLiteral("AG RETIRADA,ENTREGUE"));
    dialogs.answer(DialogButton::Yes);
    QTest::mouseClick(w->SpeedButton9, Qt::LeftButton);
    EXPECT_EQ(value("select id_os_status from os"), QStringLiteral("25"));
    // Now every active status appears, sorted by ordem 1, 3, 6, 7. VELHO, with ordem 2, would
    // stand second if inactive ones were let in.
    EXPECT_EQ(itens(), QStringLiteral("ORCAMENTO,EM SERVICO,AG RETIRADA,ENTREGUE"));
    EXPECT_EQ(w->dblkcbbStatus->currentText(), QStringLiteral("ENTREGUE"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TelaOs, StatusDaLinhaEscolhidoNaListaQueSeAbreAoClicar)
{
    // The event finds its service through a select because id_os_servico was not given in the
    // insert above and is known only to the database. It is tied to the second line, leaving the
    // first free to change.
    sql("insert into os (id_os, id_cliente, id_veiculo, data_os, previsao_entrega, id_vendedor, id_condicao_pagto,"
        " id_modalidadepag, id_os_status, situacao) values (5, 1, 1, current_date, current_date, 1, 1, 1, 19, 'ABERTA');"
        "insert into os_servicos (id_os, item_os, id_servico, descricao, quantidade, preco, status) values"
        " (5, 1, 1, 'TROCA DE OLEO', 1, 50, 'APROVADO'), (5, 2, 2, 'ALINHAMENTO', 1, 30, 'APROVADO');"
        "insert into os_eventos (evento, id_os_servico, data, horas, item_os) select 'INICIO', id_os_servico,"
        " current_date, '08:00', 2 from os_servicos where item_os = 2");
    TfrmOS* w = abre();
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->btnModificar, Qt::LeftButton);
    ASSERT_TRUE(w->sessao().editando());
    // Clicks the middle of the line's status cell, column 10; visualRect already gives viewport
    // coordinates, so the click goes to the viewport. Returns the list that opened in the cell, or
    // null if there is none.
    const auto clica = [w](int linha) -> QComboBox* {
        const QRect r = w->dbgrd1->visualRect(w->dbgrd1->model()->index(linha, 10));
        QTest::mouseClick(w->dbgrd1->viewport(), Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
        return w->dbgrd1->findChild<QComboBox*>(QStringLiteral("cbbStatusServico"));
    };
    const auto itens = [](QComboBox* c) {
        QStringList l;
        for (int i = 0; i < c->count(); ++i)
            l << c->itemText(i);
        return l.join(u',');
    };
    // A line with an event may only stay approved.
    QComboBox* c = clica(1);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->view()->isVisible());
    EXPECT_EQ(itens(c), QStringLiteral("APROVADO"));
    c->hidePopup();
    w->dbgrd1->setCurrentCell(0, 2);
    // processEvents does not carry out a deleteLater posted at this level, so the first line's
    // closed list could still exist and findChild might return it. Deleting it now ensures that
    // the next list found is the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    c = clica(0);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->view()->isVisible());
    EXPECT_EQ(itens(c), QStringLiteral("APROVADO,REJEITADO"));
    c->hidePopup();
    // Setting the index does not emit activated, which Qt reserves for a user's choice, so the
    // signal is emitted by hand. Index 1 is REJEITADO in the list just checked.
    c->setCurrentIndex(1);
    Q_EMIT c->activated(1);
    QApplication::processEvents();
    // The choice must reach both the session's data, from which the order is saved, and the text
    // in the grid.
    EXPECT_EQ(w->sessao().servicos()[0].status, QStringLiteral("REJEITADO"));
    EXPECT_EQ(w->dbgrd1->item(0, 10)->text(), QStringLiteral("REJEITADO"));
    dialogs.answer(DialogButton::Yes);
    QTest::mouseClick(w->btnCancela, Qt::LeftButton);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TelaOs, TecnicoDaLinhaAprovadaEscolhidoNaListaQueSeAbreAoClicar)
{
    // The approved line has technician 3, who is inactive, and the rejected line has technician 1,
    // who is active. So a missing list on the rejected line cannot be blamed on its technician.
    sql("insert into tecnicos (codigo, nome, ativo) values (1, 'CARLOS', 'SIM'), (2, 'BRUNO', 'SIM'), (3, 'ANTIGO', 'NAO');"
        "insert into os (id_os, id_cliente, id_veiculo, data_os, previsao_entrega, id_vendedor, id_condicao_pagto,"
        " id_modalidadepag, id_os_status, situacao) values (5, 1, 1, current_date, current_date, 1, 1, 1, 19, 'ABERTA');"
        "insert into os_servicos (id_os, item_os, id_servico, descricao, quantidade, preco, status, id_tecnico) values"
        " (5, 1, 1, 'TROCA DE OLEO', 1, 50, 'APROVADO', 3), (5, 2, 2, 'ALINHAMENTO', 1, 30, 'REJEITADO', 1)");
    TfrmOS* w = abre();
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->btnModificar, Qt::LeftButton);
    ASSERT_TRUE(w->sessao().editando());
    const auto clica = [w](int linha) -> QComboBox* {
        // Removes a list closed earlier and waiting for deletion, so that findChild below can only
        // meet one from this click.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QRect r = w->dbgrd1->visualRect(w->dbgrd1->model()->index(linha, 7));
        QTest::mouseClick(w->dbgrd1->viewport(), Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
        return w->dbgrd1->findChild<QComboBox*>(QStringLiteral("cbbTecnicoServico"));
    };
    // A rejected line keeps its technician: no list.
    EXPECT_EQ(clica(1), nullptr);
    EXPECT_EQ(w->dbgrd1->item(1, 7)->text(), QStringLiteral("CARLOS"));
    // An approved line: the active technicians by name, dropped down; the inactive one it has is not chosen.
    QComboBox* c = clica(0);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->view()->isVisible());
    QStringList nomes;
    for (int i = 0; i < c->count(); ++i)
        nomes << c->itemText(i);
    EXPECT_EQ(nomes.join(u','), QStringLiteral("BRUNO,CARLOS"));
    // Technician 3 is not among the items, so no entry is selected and the first name is not
    // offered as if it had been chosen.
    EXPECT_EQ(c->currentIndex(), -1);
    c->hidePopup();
    c->setCurrentIndex(1);
    Q_EMIT c->activated(1);
    QApplication::processEvents();
    // By name, BRUNO (2) comes before CARLOS (1), so index 1 must store key 1; storing a key that
    // follows the position would give 2.
    EXPECT_EQ(w->sessao().servicos()[0].id_tecnico, 1);
    EXPECT_EQ(w->dbgrd1->item(0, 7)->text(), QStringLiteral("CARLOS"));
    dialogs.answer(DialogButton::Yes);
    QTest::mouseClick(w->btnSalvar, Qt::LeftButton);
    // Ordered by line: the first changed from 3 to 1, and the rejected one kept its 1 through the
    // save.
    EXPECT_EQ(value("select string_agg(id_tecnico::text, ',' order by item_os) from os_servicos"), QStringLiteral("1,1"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TelaOs, EnterNaPlacaVaziaAbreAConsultaDeVeiculos)
{
    TfrmOS* w = abre();
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->btnNovo, Qt::LeftButton);
    ASSERT_TRUE(w->sessao().editando());
    escolhe(w->dblkcbbid_cliente, 1);
    w->dblkcbbid_clienteExit();
    w->activateWindow();
    // The box has to hold the focus for the later check to mean anything: the empty-plate message
    // belongs to leaving it, and Enter must not count as leaving.
    w->dblkcbbPlaca->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(w->dblkcbbPlaca->currentData().toInt(), 0);
    QString aberta;
    const auto consulta = [&](bool escolhe) {
        aberta.clear();
        // The flag is captured by value because the timer fires after consulta has returned and
        // its parameter is gone; aberta belongs to the test and may be taken by reference.
        QTimer::singleShot(0, w, [&, escolhe] {
            auto* c = dynamic_cast<TfrmConsulta_veiculos*>(QApplication::activeModalWidget());
            aberta = c ? QStringLiteral("veiculos") : QString();
            // Closes any other dialog that came up, which would otherwise keep the key press from
            // returning.
            if (auto* m = qobject_cast<QDialog*>(QApplication::activeModalWidget()); m && !c)
                m->reject();
            if (!c)
                return;
            if (escolhe)
                c->qryConsulta_veiculos.locate(QStringLiteral("id_veiculo"), 1);
            QTest::mouseClick(escolhe ? c->btnSelecionar : c->btnCancelar, Qt::LeftButton);
        });
    };
    // Enter searches; cancelled, the user is still on the plate, not told it is empty.
    dialogs.clear();
    consulta(false);
    QTest::keyClick(w->dblkcbbPlaca, Qt::Key_Return);
    EXPECT_EQ(aberta, QStringLiteral("veiculos"));
    // The dialogs were cleared just before, so any call listed here was caused by this Enter.
    EXPECT_TRUE(dialogs.calls().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(w->sessao().os().id_veiculo, 0);
    // Chosen: the vehicle is the order's.
    w->dblkcbbPlaca->setFocus();
    consulta(true);
    QTest::keyClick(w->dblkcbbPlaca, Qt::Key_Return);
    EXPECT_EQ(aberta, QStringLiteral("veiculos"));
    EXPECT_EQ(w->sessao().os().id_veiculo, 1);
    EXPECT_EQ(w->dblkcbbPlaca->currentText(), QStringLiteral("ABC1234"));
    // With a plate Enter searches nothing.
    w->dblkcbbPlaca->setFocus();
    consulta(false);
    QTest::keyClick(w->dblkcbbPlaca, Qt::Key_Return);
    // Runs the timer that no look-up consumed, before the name is checked.
    QApplication::processEvents();
    EXPECT_TRUE(aberta.isEmpty()) << aberta.toStdString();
    dialogs.answer(DialogButton::Yes);
    QTest::mouseClick(w->btnCancela, Qt::LeftButton);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TelaOs, DatasVaziasAteUmaOrdemSerMostrada)
{
    // Joins both date boxes with a bar, so two blank boxes read as a lone bar and a missing
    // forecast leaves nothing after it.
    const auto textos = [](TfrmOS* w) -> QString {
        return w->dbedtData_os->text().trimmed() + QLatin1Char('|') + w->dbedtPrevisao_entrega->text().trimmed();
    };
    TfrmOS* w = abre();
    ASSERT_NE(w, nullptr);
    // No order yet: both boxes blank.
    EXPECT_EQ(textos(w), QStringLiteral("|"));
    // A new order takes today; cancelled, the boxes are blank again.
    QTest::mouseClick(w->btnNovo, Qt::LeftButton);
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(textos(w), QString(hoje + QLatin1Char('|') + hoje));
    dialogs.answer(DialogButton::Yes);
    QTest::mouseClick(w->btnCancela, Qt::LeftButton);
    EXPECT_EQ(textos(w), QStringLiteral("|"));
    w->close();
    // Destroys the screen so that the next abre builds a new one, which reads the order inserted
    // below; the old w must not be used until it is assigned again.
    janelas.clear();
    // A stored order without a delivery forecast shows its date and a blank forecast; saved, the forecast is asked
    // for, never taken from what the box showed.
    sql("insert into os (id_os, id_cliente, id_veiculo, data_os, id_vendedor, id_condicao_pagto, id_modalidadepag,"
        " id_os_status, situacao) values (5, 1, 1, date '2026-03-02', 1, 1, 1, 19, 'ABERTA')");
    w = abre();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(textos(w), QStringLiteral("02/03/2026|"));
    QTest::mouseClick(w->btnModificar, Qt::LeftButton);
    ASSERT_TRUE(w->sessao().editando());
    // The blank forecast's calendar opens on the current month.
    QCalendarWidget* calendario = w->dbedtPrevisao_entrega->calendarWidget();
    // A show event sent directly makes the calendar prepare its page without opening the popup on
    // screen.
    QShowEvent mostra;
    QApplication::sendEvent(calendario, &mostra);
    // Both sides are set to day 1, so just the year and the month are compared.
    EXPECT_EQ(QDate(calendario->yearShown(), calendario->monthShown(), 1),
              QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
    QTest::mouseClick(w->btnSalvar, Qt::LeftButton);
    EXPECT_EQ(ultimo(), QStringLiteral("Campo Prev. de Entrega é obrigatório"));
    // The forecast is still null after the refused save; coalesce keeps that null from turning the
    // whole joined text into null.
    EXPECT_EQ(value("select data_os || '|' || coalesce(previsao_entrega::text, '') from os"), QStringLiteral("2026-03-02|"));
    dialogs.answer(DialogButton::Yes);
    QTest::mouseClick(w->btnCancela, Qt::LeftButton);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}
