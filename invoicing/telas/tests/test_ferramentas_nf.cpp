// The invoicing tool windows other than the NFC-e screen, as the program's registry opens them: maintenance, the
// special password, the key and NFC-e pickers, the message register, the XML archive, the carrier label and the
// adjustment invoice.
#include "invoicing/telas/ui/TfrmCad_Msg_Nota_Fiscal.h"
#include "invoicing/telas/AcoesNfSaida.h"
#include "invoicing/telas/AjusteIcms.h"
#include "invoicing/telas/SenhaEspecial.h"
#include "invoicing/telas/ui/TfrmConsulta_NF_saida.h"
#include "invoicing/telas/ui/TfrmEtiqueta_Transportadora.h"
#include "invoicing/telas/ui/TfrmManutencao_NF.h"
#include "invoicing/telas/ui/TfrmNF_Saida_Devolucao.h"
#include "invoicing/telas/ui/TfrmNF_Saida_Referenciadas.h"
#include "invoicing/telas/ui/TfrmNF_Zipa.h"
#include "invoicing/telas/ui/TfrmSenha_ORV.h"
#include "invoicing/telas/tests/FerramentasTeste.h"
#include "sales/ui/TfrmTela_Atendimento.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/db/Transaction.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/ui/Edit.h"
#include "shell/screens/TfrmAjustes.h"
#include "shell/testing/BancoTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <zip.h>

using namespace kiv;
using namespace kiv::invoicing::telas;
using namespace kiv::invoicing::telas::ui;
using namespace kiv::invoicing::telas::testing;
using platform::ui::DialogButton;

namespace {

// With no dialog shown yet this gives an empty string instead of calling last() on an empty list,
// so a missing message fails the comparison and does not crash the test.
QString ultimoTexto(const Programa& p)
{
    return p.dialogs.calls().isEmpty() ? QString() : p.dialogs.calls().last().text;
}

// As the set-up keeps it: the program's login writes no administrator hash.
void senhaAdministrador(Programa& p, const QString& senha)
{
    // Goes in as a hash, so the tests can type the plain text and have it accepted. The text is
    // pasted between single quotes, so neither a quote nor a "%" sequence may be relied on here.
    // The buffer from toUtf8() lives until the end of the statement, long enough for the call.
    p.sql(QStringLiteral("insert into kiv_direitos.senha_administrador (senha) values ('%1')")
              .arg(platform::crypto::hashPassword(senha))
              .toUtf8()
              .constData());
}

// Each report preview the program shows while `acao` runs: its text, then closed.
QStringList previas(const std::function<void()>& acao)
{
    // Filled by the timer's lambda while `acao` is still blocked in a modal window, one entry per
    // preview in the order they appeared.
    QStringList textos;
    QTemporaryDir dir;
    QTimer t;
    // A zero interval fires on each turn of the event loop, the nested loop of a modal dialog
    // included. That is how the lambda gets to run while `acao` waits inside a preview it opened.
    t.setInterval(0);
    QObject::connect(&t, &QTimer::timeout, [&] {
        // Only the topmost modal window is handled per tick. Several in a row are taken on
        // successive ticks.
        QWidget* modal = QApplication::activeModalWidget();
        auto* previa = dynamic_cast<platform::report::ReportPreview*>(modal);
        if (!previa) {
            // A modal window that isn't a preview is closed without being recorded. Left open, it
            // would block `acao` and the test would hang.
            if (modal)
                modal->close();
            return;
        }
        // Named by the number of texts so far, p0.txt, then p1.txt, so that a later export never
        // lands on an earlier one's file.
        const QString arquivo = dir.filePath(QStringLiteral("p%1.txt").arg(textos.size()));
        previa->exportTo(platform::report::ReportPreview::ExportFormat::Text, arquivo);
        QFile f(arquivo);
        // An export that can't be read still adds an empty entry, so the size of the list stays
        // the number of previews shown.
        textos << (f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString());
        // Ends the preview's modal loop and lets `acao` go on. It must come after the export,
        // which needs the preview still there.
        previa->reject();
    });
    t.start();
    acao();
    // The lambda holds the list and the folder by reference, so the timer is stopped before they
    // go out of scope.
    t.stop();
    return textos;
}

// Names of the archive's entries, sorted so that callers need not know the order they were written
// in. An archive that can't be opened gives one marker entry, which keeps it distinct from an
// archive that opens but is empty.
QStringList entradasZip(const QString& arquivo)
{
    QStringList nomes;
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY, &erro);
    if (!z)
        return {QStringLiteral("<não abre>")};
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        // An entry not compressed with deflate gets a suffix, so a comparison of plain names also
        // checks the compression. The name is copied into a QString here because libzip's pointer
        // is good only while the archive is open.
        nomes << QString::fromUtf8(st.name) + (st.comp_method == ZIP_CM_DEFLATE ? QString() : QStringLiteral(" (stored)"));
    }
    zip_close(z);
    nomes.sort();
    return nomes;
}

} // namespace

// ---- maintenance

TEST(ManutencaoNF, FiltersByModelPeriodAndCustomer)
{
    Programa p(QStringLiteral("manutencao_filtro"));
    const QString hoje = QDate::currentDate().toString(Qt::ISODate);
    p.sql("insert into clientes (id_cliente, nome, fantasia, ativo) values (5, 'MARIA', 'MARIA', 'SIM'),"
          " (6, 'JOSE', 'JOSE', 'SIM'), (7, 'VELHO', 'VELHO', 'NAO')");
    p.sql("insert into pedidos (num_pedido, codigo_cliente) values (50, 5), (60, 6)");
    // One invoice per reason to be filtered: 1 matches everything, 2 has no order and so no
    // customer, 3 is of model 55, 4 is from 2020, and 5 belongs to JOSE's order.
    p.sql(QStringLiteral("insert into nf_saida (id_nf_saida, num_pedido, modelo, demi) values (1, 50, '65', '%1'),"
                         " (2, null, '65', '%1'), (3, 50, '55', '%1'), (4, 50, '65', '2020-01-10'), (5, 60, '65', '%1')")
              .arg(hoje)
              .toUtf8()
              .constData());
    auto& w = p.janela<TfrmManutencao_NF>("TfrmManutencao_NF");
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Manutenção de NF"));
    w.show();
    EXPECT_TRUE(w.chkEmissao->isChecked());
    // Only active customers are offered.
    EXPECT_EQ(w.cbbCliente->findText(QStringLiteral("VELHO")), -1);
    // Reads the ids from the window's query and not from the grid. It leaves the query past its
    // last row.
    const auto ids = [&w] {
        QStringList r;
        for (w.qryNf.first(); !w.qryNf.eof(); w.qryNf.next())
            r << w.qryNf.fieldByName(QStringLiteral("id_nf_saida")).asString();
        return r;
    };
    // The emission filter is on when the window opens, so four of the five invoices are listed;
    // number 4, of January 2020, is left out.
    EXPECT_EQ(ids().size(), 4);
    struct Caso {
        const char* modelo;
        bool porData;
        const char* cliente;
        QStringList esperados;
    };
    const Caso casos[] = {
        {"65", true, "MARIA", {QStringLiteral("1")}},
        {"65", false, "MARIA", {QStringLiteral("1"), QStringLiteral("4")}},
        {"TODOS", false, "MARIA", {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4")}},
        {"55", true, "", {QStringLiteral("3")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.modelo) + " " + c.cliente);
        w.cbbModelo->setCurrentText(QString::fromLatin1(c.modelo));
        w.chkEmissao->setChecked(c.porData);
        // Index 0 is the entry for no customer; the cases without a name go back to it, so a
        // customer picked by an earlier case does not linger.
        w.cbbCliente->setCurrentIndex(c.cliente[0] ? w.cbbCliente->findText(QString::fromLatin1(c.cliente)) : 0);
        w.btnPesquisa->click();
        QStringList r = ids();
        // The ids are compared as a set: the order of the window's query is not under test.
        // Sorting them as text is enough while they have one digit.
        r.sort();
        EXPECT_EQ(r, c.esperados);
    }
    // Delete clears the customer.
    QTest::keyClick(w.cbbCliente, Qt::Key_Delete);
    EXPECT_EQ(w.cbbCliente->currentIndex(), 0);
    w.hide();
}

// Covers the gates of the delete button in turn: the state of the invoice's transmissions, the
// password, the confirmation and finally the user's right. Invoice 4 is the bystander whose rows
// must survive the deletion of 3.
TEST(ManutencaoNF, DeletingNeedsTheRightThePasswordAndNoAnswerFromTheAuthority)
{
    Programa p(QStringLiteral("manutencao_deleta"));
    senhaAdministrador(p, QStringLiteral("segredo"));
    // All of this month, which the window lists when it opens (on the 1st, yesterday is last month's).
    p.sql("insert into nf_saida (id_nf_saida, modelo, demi) values (1, '55', current_date), (2, '55', current_date),"
          " (3, '55', current_date), (4, '65', current_date)");
    // Invoice 1 carries two rows, authorised and then cancelled, and is refused like the denied
    // invoice 2. Invoice 3 has only failures and can go. Invoice 4 was never sent, which is why
    // its count in this table is 0 further down.
    p.sql("insert into nf_saida_envios (id_nf_saida, status) values (1, 'AUTORIZADA'), (1, 'CANCELADA'), (2, 'DENEGADA'),"
          " (3, 'ERRO'), (3, 'ERRO')");
    // Gives 3 and 4 one row in every dependent table, so the loop after the deletion can tell "all
    // rows of 3" from "all rows".
    for (const char* t : {"nf_saida_pedidos", "nf_saida_faturas", "nf_saida_itens", "nf_saida_devolucao",
                          "nf_saida_modalidades", "nf_saida_referenciadas"})
        p.sql(QStringLiteral("insert into %1 (id_nf_saida) values (3), (4), (1)").arg(QLatin1String(t)).toUtf8().constData());
    auto& w = p.janela<TfrmManutencao_NF>("TfrmManutencao_NF");
    w.show();
    // Selecting a grid row moves qryNf to the same invoice, and the id is read from there, so the
    // tests don't depend on the order of the grid. An id that isn't listed is reported as a
    // failure, but the test goes on.
    const auto seleciona = [&w](int id) {
        for (int l = 0; l < w.grdNf->rowCount(); ++l) {
            w.grdNf->setCurrentCell(l, 0);
            if (w.qryNf.fieldByName(QStringLiteral("id_nf_saida")).asInteger() == id)
                return;
        }
        ADD_FAILURE() << id;
    };
    // Cancelled (still holding its authorisation) and denied invoices stay.
    for (int id : {1, 2}) {
        SCOPED_TRACE(id);
        p.dialogs.clear();
        seleciona(id);
        w.btnDeletar->click();
        // Exactly one dialog: the refusal comes before any password is asked, and no answer was
        // queued for one.
        ASSERT_EQ(p.dialogs.calls().size(), 1);
        EXPECT_EQ(p.dialogs.calls().first().text, QStringLiteral("Essa nota não pode ser deletada"));
    }
    // A wrong password says so and deletes nothing.
    p.dialogs.clear();
    seleciona(3);
    // Answers are queued before the click, because the click returns only after the dialogs it
    // raises have been answered.
    p.dialogs.answerInput(QStringLiteral("errada"));
    w.btnDeletar->click();
    // The first dialog is the password prompt and the last one the refusal, so both ends of the
    // exchange are checked.
    EXPECT_EQ(p.dialogs.calls().first().kind, platform::ui::testing::DialogKind::Password);
    EXPECT_EQ(ultimoTexto(p), QStringLiteral("Senha inválida"));
    EXPECT_EQ(p.valor("select count(*) from nf_saida where id_nf_saida = 3"), QStringLiteral("1"));
    // The right password and OK, once the wrong one's wait has passed: the invoice and every row of it go;
    // another invoice's rows stay.
    p.banco.sql(kiv::shell::testing::kPassaEsperas);
    seleciona(3);
    // The click takes these two in turn: the text for the password prompt, then the OK for the
    // confirmation.
    p.dialogs.answerInput(QStringLiteral("segredo"));
    p.dialogs.answer(DialogButton::Ok);
    w.btnDeletar->click();
    // The confirmation is also the last dialog: a successful deletion ends without a further
    // message.
    EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Deseja realmente deletar"));
    for (const char* t : {"nf_saida", "nf_saida_envios", "nf_saida_pedidos", "nf_saida_faturas", "nf_saida_itens",
                          "nf_saida_devolucao", "nf_saida_modalidades", "nf_saida_referenciadas"}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(p.valor(QStringLiteral("select count(*) from %1 where id_nf_saida = 3").arg(QLatin1String(t)).toUtf8().constData()),
                  QStringLiteral("0"));
        // Invoice 4 keeps its single row in each table, except nf_saida_envios, where it never had
        // one.
        EXPECT_EQ(p.valor(QStringLiteral("select count(*) from %1 where id_nf_saida = 4").arg(QLatin1String(t)).toUtf8().constData()),
                  QLatin1String(t) == QLatin1String("nf_saida_envios") ? QStringLiteral("0") : QStringLiteral("1"));
    }
    // Without the administrator's right nothing is asked.
    p.sql("update acesso set master = 'NAO' where programa = 'Y0400'");
    // Comes between the change to the rights table and the click, so that the changed right is the
    // one the window checks.
    p.banco.abreAcessos();
    p.dialogs.clear();
    seleciona(4);
    w.btnDeletar->click();
    // The whole list of dialogs is compared, which proves that neither the password nor the
    // confirmation was asked for.
    EXPECT_EQ(p.dialogs.texts(), QStringList {QStringLiteral("Acesso negado para seu usuário!")});
    EXPECT_EQ(p.valor("select count(*) from nf_saida where id_nf_saida = 4"), QStringLiteral("1"));
    w.hide();
}

// "NF-e" on a counter order whose earlier attempt went out with its key and has no outcome on record: the
// attempt is deleted (to send again) only once the authority says it holds no such document; one it authorised
// is recorded as such and stays, and while it cannot be asked nothing goes.
TEST(TentativaDoPedido, ApagadaSoDepoisDeAAutoridadeDizerQueNaoATem)
{
    // The same key goes into the stored attempt and into the canned answers, so that the
    // authority's reply is about this very document.
    const QString chave = QStringLiteral("35261211222333000181550010000000151000000153");
    struct Caso {
        const char* nome;
        int cStat;        // the authority's answer to the query; 0: none (HTTP 500)
        bool apagada;
        QString status;   // of the attempt's first row afterwards
        QString mensagem; // the start of the last message shown
    };
    // With 217 the invoice row is gone, so the status and message of that case stay empty and are
    // not compared. With 100 the stored ERRO becomes AUTORIZADA. Without an answer it remains
    // ERRO, since nothing was learnt.
    const Caso casos[] = {
        {"the authority does not know it", 217, true, {}, {}},
        {"the authority authorised it", 100, false, QStringLiteral("AUTORIZADA"),
         QStringLiteral("A nota 15 consta na SEFAZ (100 - Autorizado o uso da NF-e)")},
        {"the authority does not answer", 0, false, QStringLiteral("ERRO"),
         QStringLiteral("Não foi possível confirmar na SEFAZ que a nota 15 não foi autorizada")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Built anew for each case, so no row, canned answer or dialog of one case reaches the
        // next.
        Programa p(QStringLiteral("tentativa_pedido"));
        {
            // The setting is saved to disk before the order window is created further down.
            platform::IniFile conf(p.banco.dir.path() + QStringLiteral("/conf.ini"));
            conf.writeString(u"NFE", u"AMBIENTE", u"1");
            conf.save();
        }
        // Sets up order 30, already attended, of customer 5 with payment method 2, and invoice 70
        // of model 55 hanging from it. That invoice is the earlier attempt.
        p.sql("update empresa set fatura_sem_caixa = 'SIM';"
              "insert into clientes (id_cliente, nome, ativo, uf) values (5, 'MARIA DA SILVA', 'SIM', 'SP');"
              "insert into modalidadepag (codigo, descricao, titulos, ativo, nfe_balcao) values (2, 'BOLETO', 'SIM', 'SIM', 'SIM');"
              "insert into pedidos (num_pedido, situacao, data_pedido, codigo_cliente, codigo_modalidade)"
              " values (30, 'ATENDIDO', current_date, 5, 2);"
              "insert into nf_saida (id_nf_saida, num_pedido, modelo) values (70, 30, '55');");
        // The transmission row is what makes invoice 70 an attempt without outcome: status ERRO,
        // yet with a number and a key, so the authority may hold it after all.
        p.conn().execSql(QStringLiteral("insert into nf_saida_envios (id_nf_saida, status, nnf, chave) values (70, 'ERRO', 15, :c)"),
                         {{QStringLiteral("c"), chave}});
        // Only the answer 100 comes with an authorisation protocol. For cStat 0 nothing is
        // registered here, and that is what leaves the query unanswered.
        if (c.cStat == 217)
            p.sefaz.responder(QStringLiteral("NfeConsultaProtocolo"),
                              fiscal::nfe::testing::FakeSefaz::retConsSitNFe(
                                  chave, 217, QStringLiteral("Rejeição: NF-e não consta na base de dados da SEFAZ")));
        else if (c.cStat == 100)
            p.sefaz.responder(QStringLiteral("NfeConsultaProtocolo"),
                              fiscal::nfe::testing::FakeSefaz::retConsSitNFe(
                                  chave, 100, QStringLiteral("Autorizado o uso da NF-e"),
                                  fiscal::nfe::testing::FakeSefaz::protNFe(chave, 100, QStringLiteral("Autorizado o uso da NF-e"),
                                                                           QStringLiteral("135260000000001"), {})));
        auto& tela = p.janela<sales::ui::TfrmTela_Atendimento>("TfrmTela_Atendimento");
        tela.mostraPedido(30);
        ASSERT_EQ(tela.sessao().cabecalho().num_pedido, 30);
        // Agrees to the question whether to delete the attempt. In the two refused cases the user
        // has therefore said yes and the invoice stays all the same.
        p.dialogs.answer(DialogButton::Ok);
        // The invoice dialog a free attempt leads to is closed unseen.
        QTimer::singleShot(0, [] {
            // Does nothing if no window is modal at that moment, as when the attempt is kept and
            // no invoice dialog follows.
            if (QWidget* m = QApplication::activeModalWidget())
                m->close();
        });
        tela.nfe();
        // Looks for the question anywhere in the list, because in the refused cases another
        // message comes after it.
        EXPECT_TRUE(p.dialogs.texts().contains(QStringLiteral("Existe uma tentativa de nota, deseja deletar para retransmitir?")))
            << p.dialogs.texts().join(QLatin1Char('\n')).toStdString();
        // One query in each of the three cases: the attempt is never deleted unasked, and a failed
        // query is not repeated.
        EXPECT_EQ(p.sefaz.pedidos(QStringLiteral("NfeConsultaProtocolo")).size(), 1);
        EXPECT_EQ(p.valor("select count(*) from nf_saida where id_nf_saida = 70"), c.apagada ? QStringLiteral("0") : QStringLiteral("1"));
        if (!c.apagada) {
            // Only the start of the text is compared; what follows it is left free.
            EXPECT_TRUE(ultimoTexto(p).startsWith(c.mensagem)) << ultimoTexto(p).toStdString();
            // The lowest id is the row inserted above, so a row added during the check could not
            // be mistaken for it.
            EXPECT_EQ(p.valor("select status from nf_saida_envios where id_nf_saida = 70 order by id_nf_saida_envio limit 1"),
                      c.status);
        }
    }
}

// Unlike deletion, detaching acts on one transmission row of the lower grid and leaves the invoice
// and its other transmissions in place.
TEST(ManutencaoNF, DetachingRemovesOnlyAFailedTransmissionRow)
{
    Programa p(QStringLiteral("manutencao_desassocia"));
    senhaAdministrador(p, QStringLiteral("segredo"));
    p.sql("insert into usuarios (idusuario, nome, ativo) values (2, 'BETO', 'SIM')");
    p.sql("insert into nf_saida (id_nf_saida, modelo, demi) values (1, '55', current_date)");
    // Row 10 is authorised and sent by BETO, row 11 is a failure. They appear in the grid in that
    // order, so cell rows 0 and 1 below stand for them.
    p.sql("insert into nf_saida_envios (id_nf_saida_envio, id_nf_saida, status, nnf, id_usuario) values"
          " (10, 1, 'AUTORIZADA', 5, 2), (11, 1, 'ERRO', 6, 1)");
    auto& w = p.janela<TfrmManutencao_NF>("TfrmManutencao_NF");
    w.show();
    ASSERT_EQ(w.grdEnvios->rowCount(), 2);
    // The grid shows the user's name, looked up through id_usuario 2, and not the number.
    EXPECT_EQ(w.grdEnvios->item(0, 3)->text(), QStringLiteral("BETO"));
    w.grdEnvios->setCurrentCell(0, 0);
    w.btnDesassociar->click();
    // The authorised row is refused outright, with no password prompt before the message.
    EXPECT_EQ(p.dialogs.texts(), QStringList {QStringLiteral("Essa nota não pode ser deletada")});
    w.grdEnvios->setCurrentCell(1, 0);
    p.dialogs.clear();
    p.dialogs.answerInput(QStringLiteral("errada"));
    w.btnDesassociar->click();
    EXPECT_EQ(ultimoTexto(p), QStringLiteral("Senha inválida"));
    // Both rows are still there after the wrong password.
    EXPECT_EQ(p.valor("select count(*) from nf_saida_envios"), QStringLiteral("2"));
    // Has to come before the next try: after a wrong password there is a wait, during which even
    // the right one would not do.
    p.banco.sql(kiv::shell::testing::kPassaEsperas);
    w.grdEnvios->setCurrentCell(1, 0);
    // Only a password is queued here, whereas deleting a whole invoice takes an OK as well.
    p.dialogs.answerInput(QStringLiteral("segredo"));
    w.btnDesassociar->click();
    EXPECT_EQ(p.linhas("select id_nf_saida_envio from nf_saida_envios"), QStringList {QStringLiteral("10")});
    // The grid has been reloaded too, and no longer offers the row that went.
    EXPECT_EQ(w.grdEnvios->rowCount(), 1);
    w.hide();
}

// Edits stay in the grid until the current cell moves to another row. Then the row is checked and
// written as a whole, or refused as a whole.
TEST(ManutencaoNF, AChangedItemIsWrittenWhenTheGridLeavesItsRow)
{
    Programa p(QStringLiteral("manutencao_itens"));
    p.sql("insert into produtos (id_produto, codigo_produto, descricao) values (9, 'P9', 'PARAFUSO')");
    p.sql("insert into nf_saida (id_nf_saida, modelo, demi) values (1, '55', current_date)");
    p.sql("insert into nf_saida_itens (id_nf_saida_itens, id_nf_saida, id_produto, vprod, cfop) values"
          " (100, 1, 9, 10, '5102'), (101, 1, 9, 20, '5102')");
    auto& w = p.janela<TfrmManutencao_NF>("TfrmManutencao_NF");
    w.show();
    ASSERT_EQ(w.grdItens->rowCount(), 2);
    EXPECT_EQ(w.grdItens->item(0, 1)->text(), QStringLiteral("PARAFUSO"));
    // The description comes from the product's record and is only shown here, so it must not be
    // open to typing.
    EXPECT_FALSE(w.grdItens->item(0, 1)->flags() & Qt::ItemIsEditable);
    w.grdItens->setCurrentCell(0, 3);
    w.grdItens->item(0, 3)->setText(QStringLiteral("12,50"));   // vprod
    w.grdItens->item(0, 6)->setText(QStringLiteral("5405"));    // cfop
    // Both cells have been changed but the current cell is still on this row, so the database
    // keeps the old value.
    EXPECT_EQ(p.valor("select vprod from nf_saida_itens where id_nf_saida_itens = 100"), QStringLiteral("10.00"));
    // Moving to the second row is the only trigger; no button is pressed.
    w.grdItens->setCurrentCell(1, 3);
    // Sorted by the amount as text, which puts 12.50 before 20.00. The second item shows that only
    // the row left was written.
    EXPECT_EQ(p.linhas("select vprod::text, cfop from nf_saida_itens order by 1"),
              (QStringList {QStringLiteral("12.50|5405"), QStringLiteral("20.00|5102")}));

    // Numbers as a keypad or the shop types them; anything else refused with nothing written (the cfop typed with
    // it included).
    const auto naoNumero = [](const char* t) {
        // The refusal quotes the text exactly as typed, so the expected message is built from the
        // case's own input.
        return QStringLiteral("O campo vprod: \"%1\" não é um número: use algarismos, a vírgula para os decimais e o ponto"
                              " para os milhares.")
            .arg(QLatin1String(t));
    };
    struct Caso {
        const char* texto;
        QString mensagem;     // empty: accepted
        const char* gravado;  // vprod afterwards; the cfop typed with it is written only with it
    };
    // A dot followed by three digits groups thousands, so "1.234" is 1234.00, while "10.50" is
    // read as a decimal. The comma is only for decimals: "1,234" has three of them and is refused.
    // "1e3" is refused although many number parsers would take it, and the last case has 14 digits
    // where 13 fit.
    const Caso casos[] = {
        {"10.50", {}, "10.50"},
        {"1.234", {}, "1234.00"},
        {"1.234,56", {}, "1234.56"},
        {"0", {}, "0.00"},
        {"-5", QStringLiteral("O campo vprod não pode ser negativo."), "20.00"},
        {"1e3", naoNumero("1e3"), "20.00"},
        {"doze", naoNumero("doze"), "20.00"},
        {"1,234", QStringLiteral("O campo vprod aceita no máximo 2 casas decimais."), "20.00"},
        {"99999999999999", QStringLiteral("O campo vprod aceita no máximo 13 dígitos antes da vírgula."), "20.00"},
    };
    // Raised before each use, so the cases type 5201, 5202 and so on. A cfop left over from
    // another case can't pass for the expected one.
    int cfop = 5200;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        // Puts the stored item back to 20 and 5102. An accepted "10.50" must then read 10.50|5201,
        // and a refused text must read 20.00|5102.
        p.sql("update nf_saida_itens set vprod = 20, cfop = '5102' where id_nf_saida_itens = 101");
        p.dialogs.clear();
        // The second row has to be the current one before the edit, or the move to the first row
        // below would not count as leaving it.
        w.grdItens->setCurrentCell(1, 3);
        w.grdItens->item(1, 3)->setText(QString::fromLatin1(c.texto));
        w.grdItens->item(1, 6)->setText(QString::number(++cfop));
        w.grdItens->setCurrentCell(0, 3);
        // An accepted value raises no dialog at all, a refused one exactly one.
        EXPECT_EQ(p.dialogs.texts(), c.mensagem.isEmpty() ? QStringList {} : QStringList {c.mensagem});
        EXPECT_EQ(p.valor("select vprod::text || '|' || cfop from nf_saida_itens where id_nf_saida_itens = 101"),
                  QString::fromLatin1(c.gravado) + (c.mensagem.isEmpty() ? QStringLiteral("|%1").arg(cfop) : QStringLiteral("|5102")));
    }
    w.hide();
}

// ---- special password

// Set from the program's "Ajuste" window, after the right and the administrator password; the invoice screens'
// dialog then takes it, and only its salted hash is kept.
TEST(SenhaEspecial, SetInTheProgramsAdjustmentWindow)
{
    Programa p(QStringLiteral("senha_ajuste"));
    senhaAdministrador(p, QStringLiteral("ROOT-1"));
    auto* ajustes = dynamic_cast<shell::TfrmAjustes*>(p.janelas.instancia(QStringLiteral("TfrmAjustes")));
    ASSERT_TRUE(ajustes);
    // Called directly, without showing the window. The button is then tested with isVisibleTo,
    // which tells whether it would be visible if its window were.
    ajustes->FormShow();
    ASSERT_TRUE(ajustes->btnSenhaEspecial->isVisibleTo(ajustes));
    // Three prompts are answered in turn: the administrator password, the new special password,
    // and the same one again to confirm it.
    for (const char* d : {"ROOT-1", "Loja-7", "Loja-7"})
        p.dialogs.answerInput(QString::fromLatin1(d));
    ajustes->btnSenhaEspecial->click();
    ASSERT_FALSE(p.dialogs.calls().isEmpty());
    EXPECT_EQ(p.dialogs.calls().last().text, QStringLiteral("Senha especial gravada."));
    const QString hash = p.valor("select senha from kiv_direitos.senha_especial");
    // The hash is salted, so its text can't be predicted; it is checked by verifying the password
    // against it.
    EXPECT_TRUE(platform::crypto::verifyPassword(QStringLiteral("Loja-7"), hash));
    EXPECT_FALSE(hash.contains(QLatin1String("Loja")));
    // The dialog is a separate window that shares only the stored hash with the adjustment window.
    auto& w = p.janela<TfrmSenha_ORV>("TfrmSenha_ORV");
    w.edtSenha->setText(QStringLiteral("Loja-7"));
    w.btnOK->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

// The attempts run on one dialog: first with no password stored, then with a wrong one, then with
// the right one. After each failure the wait is skipped in the database, or the next try would be
// held back by it.
TEST(SenhaEspecial, OnlyTheKeptPasswordOpens)
{
    Programa p(QStringLiteral("senha_especial"));
    auto& w = p.janela<TfrmSenha_ORV>("TfrmSenha_ORV");
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Senha especial"));
    EXPECT_EQ(w.edtSenha->echoMode(), QLineEdit::Password);
    // Nothing kept: nothing opens.
    w.edtSenha->setText(QStringLiteral("qualquer"));
    w.btnOK->click();
    // Zero is QDialog::Rejected and also the value before any answer, so the dialog was not
    // accepted.
    EXPECT_EQ(w.result(), 0);
    p.banco.sql(kiv::shell::testing::kPassaEsperas);
    // Stores the password through the same function level as the program's own code, below any
    // window, so no administrator password is needed here.
    gravaSenhaEspecial(p.conn(), QStringLiteral("Chave-9"));
    EXPECT_EQ(p.valor("select count(*) from kiv_direitos.senha_especial where senha like '%Chave-9%'"), QStringLiteral("0"));
    p.dialogs.clear();
    w.edtSenha->setText(QStringLiteral("Chave-8"));
    w.btnOK->click();
    EXPECT_EQ(w.result(), 0);
    EXPECT_EQ(p.dialogs.texts(), QStringList {QStringLiteral("Senha inválida")});
    // A refused text stays in the field and can be corrected.
    EXPECT_EQ(w.edtSenha->text(), QStringLiteral("Chave-8"));
    p.banco.sql(kiv::shell::testing::kPassaEsperas);
    w.edtSenha->setText(QStringLiteral("Chave-9"));
    w.btnOK->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // Showing the dialog again empties the field, so the password typed last time is not left for
    // the next user.
    w.show();
    EXPECT_TRUE(w.edtSenha->text().isEmpty());
    w.hide();
}

// ---- pickers

TEST(EscolheChave, OffersEveryKeyedTransmission)
{
    Programa p(QStringLiteral("escolhe_chave"));
    p.sql("insert into clientes (id_cliente, nome) values (5, 'MARIA')");
    p.sql("insert into pedidos (num_pedido, codigo_cliente) values (50, 5)");
    // Invoice 2 has no order and thus no customer. It must still be offered, with the name left
    // blank.
    p.sql("insert into nf_saida (id_nf_saida, num_pedido, modelo, demi, natop) values (1, 50, '55', '2026-03-02', 'VENDA'),"
          " (2, null, '65', '2026-03-01', 'AJUSTE')");
    // Four transmissions, of which three are expected: the one with an empty key is left out,
    // while the failed K1 stays because it has a key. The literal key AJUSTE counts as a key in
    // this window.
    p.sql("insert into nf_saida_envios (id_nf_saida, status, chave) values (1, 'ERRO', 'K1'), (1, 'AUTORIZADA', 'K2'),"
          " (1, 'ERRO', ''), (2, 'AUTORIZADA', 'AJUSTE')");
    auto& w = p.janela<TfrmConsulta_NF_saida>("TfrmConsulta_NF_saida");
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Consulta de Notas Fiscais de Saída"));
    w.show();
    QStringList chaves;
    for (int l = 0; l < w.grdNf->rowCount(); ++l)
        chaves << w.grdNf->item(l, 0)->text() + QLatin1Char('|') + w.grdNf->item(l, 1)->text();
    chaves.sort();
    EXPECT_EQ(chaves, (QStringList {QStringLiteral("AJUSTE|"), QStringLiteral("K1|MARIA"), QStringLiteral("K2|MARIA")}));
    w.grdNf->setCurrentCell(2, 0);
    const QString escolhida = w.grdNf->item(2, 0)->text();
    // Return in the grid chooses the current row and closes the window as accepted. The key was
    // read from the grid beforehand to compare with what the window hands back.
    QTest::keyClick(w.grdNf, Qt::Key_Return);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.chave(), escolhida);
}

// The number typed is matched against both the order and the invoice number. The picker keeps the
// chosen key for its caller, and adicionaReferenciada then stores such a key for an invoice.
TEST(ReferenciadasNfce, FindsAuthorisedNfceByOrderOrNumber)
{
    Programa p(QStringLiteral("referenciadas"));
    // Searching for 10 must find invoice 1 by its order and invoice 2 by its number. The others
    // each miss one condition: 3 has AJUSTE in place of a key, 4 is of model 55, and 5 was not
    // authorised.
    p.sql("insert into nf_saida (id_nf_saida, num_pedido, modelo) values (1, 10, '65'), (2, 3, '65'), (3, null, '65'),"
          " (4, 10, '55'), (5, 4, '65')");
    p.sql("insert into nf_saida_envios (id_nf_saida, status, nnf, chave) values (1, 'AUTORIZADA', 5, 'KA'),"
          " (2, 'AUTORIZADA', 10, 'KB'), (3, 'AUTORIZADA', 10, 'AJUSTE'), (4, 'AUTORIZADA', 10, 'KC'),"
          " (5, 'ERRO', 10, 'KD')");
    // The window is held by `w` for the whole test; `r` is just a typed view of it.
    auto w = p.janelas.nova(QStringLiteral("TfrmNF_Saida_Referenciadas"));
    auto* r = dynamic_cast<TfrmNF_Saida_Referenciadas*>(w.get());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->windowTitle(), QStringLiteral("Consulta NFCe"));
    r->btnPesquisarClick();
    // An empty search field runs no query at all, so it does not list every invoice.
    EXPECT_FALSE(r->qryNfce.isActive());
    r->edtPesquisa->setText(QStringLiteral("10"));
    r->btnPesquisarClick();
    QStringList chaves;
    for (int l = 0; l < r->grdNfce->rowCount(); ++l)
        chaves << r->grdNfce->item(l, 2)->text();
    chaves.sort();
    EXPECT_EQ(chaves, (QStringList {QStringLiteral("KA"), QStringLiteral("KB")}));
    // The close box keeps the row; "Cancelar" hands none.
    r->grdNfce->setCurrentCell(1, 0);
    // QDialog::reject is what the close box ends in. The result is therefore no guide to whether a
    // key was chosen; callers have to look at chaveEscolhida.
    r->reject();
    EXPECT_EQ(r->chaveEscolhida(), r->grdNfce->item(1, 2)->text());
    r->btnCancelar->click();
    EXPECT_TRUE(r->chaveEscolhida().isEmpty());

    // The function returns the error text, or nothing on success. An unknown key is refused before
    // any row is written, as the single row found below confirms.
    EXPECT_EQ(adicionaReferenciada(p.conn(), 4, QStringLiteral("NAOEXISTE")), std::optional<QString>(QStringLiteral("Chave não localizada no sistema")));
    EXPECT_EQ(adicionaReferenciada(p.conn(), 4, QStringLiteral("KA")), std::nullopt);
    EXPECT_EQ(p.linhas("select id_nf_saida, chave from nf_saida_referenciadas"), QStringList {QStringLiteral("4|KA")});
}

// ---- invoice messages

TEST(MensagensNF, RegisterListsEveryMessageAndEnterInTheTextSaves)
{
    Programa p(QStringLiteral("mensagens_nf"));
    p.sql("insert into msg_nota_fiscal (nome, mensagem) values ('SUSPENSAO', 'ICMS suspenso'), ('DIFERIDO', 'ICMS diferido')");
    auto& w = p.janela<TfrmCad_Msg_Nota_Fiscal>("TfrmCad_Msg_Nota_Fiscal");
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Manutenção de Tabela Auxiliar - Cadastro de Mensagem de Nota Fiscal"));
    w.show();
    // A widget takes the keyboard focus only in the active window, and the Return key test below
    // depends on the focus.
    QApplication::setActiveWindow(&w);
    EXPECT_EQ(w.query().recordCount(), 2);
    // Typing in the search field doesn't narrow this register: a text that matches neither message
    // leaves both listed.
    w.edtPesquisa->setText(QStringLiteral("XYZ"));
    EXPECT_EQ(w.query().recordCount(), 2);
    w.query().last();
    // The current code follows the query's position, here its last row.
    EXPECT_EQ(w.codigoAtual(), std::optional<int>(w.query().fieldByName(QStringLiteral("codigo")).asInteger()));
    w.btnModificar->click();
    EXPECT_TRUE(w.btnSalvar->isEnabled()) << p.dialogs.texts().join(QLatin1Char(',')).toStdString();
    QWidget* mensagem = w.editor(QStringLiteral("mensagem"));
    ASSERT_TRUE(mensagem);
    // The editor has to be on the visible page before it can take the focus.
    w.pgcOpcoes->setCurrentWidget(w.tsDetalhe);
    mensagem->setFocus();
    p.dialogs.clear();
    // Return in the message text asks whether to save. Answering No leaves the change unsaved.
    p.dialogs.answer(DialogButton::No);
    QTest::keyClick(mensagem, Qt::Key_Return);
    ASSERT_FALSE(p.dialogs.calls().isEmpty());
    EXPECT_EQ(p.dialogs.calls().first().text, QStringLiteral("Deseja realmente salvar?"));
    // Queued for whatever the cancel button asks, so that the window leaves the editing state
    // before it is hidden.
    p.dialogs.answer(DialogButton::Yes);
    w.btnCancela->click();
    w.hide();
    // The register's own program code is one the first user can be granted.
    EXPECT_EQ(p.valor("select count(*) from programas where codigo = 'A2900'"), QStringLiteral("1"));
}

// ---- XML archive

TEST(ArquivoXml, MissingNumbers)
{
    struct Caso {
        QList<int> numeros;
        int faltam;
    };
    // Counts the gaps between the lowest and the highest number, whatever their order and
    // repetitions. For 10, 11, 14, 14 the span from 10 to 14 holds five numbers, three are
    // present, so 2 are missing; for 20 and 10 it is 11 - 2 = 9. An empty list or a single number
    // has no gaps.
    const Caso casos[] = {{{10, 11, 14, 14}, 2}, {{}, 0}, {{5}, 0}, {{3, 1, 2}, 0}, {{1, 5}, 3}, {{7, 7}, 0}, {{20, 10}, 9}};
    for (const Caso& c : casos)
        EXPECT_EQ(numerosFaltantes(c.numeros), c.faltam);
}

// Builds a folder with wanted and unwanted documents, runs the window over March 2026, and checks
// the report, the archive and the untouched files. A second run over an empty period and a refusal
// follow on the same window.
TEST(ArquivoXml, AuthorisedDocumentsOfThePeriodAndModelGoIntoANewArchive)
{
    Programa p(QStringLiteral("arquivo_xml"));
    p.sql("update empresa set email_contador = 'contador@example.com'");
    p.copiaModelo("relatorios/notas_xml.fr3");
    const QString pasta = p.dfe + QStringLiteral("nfe/");
    const QString d = QStringLiteral("2026-03-15T10:30:00-03:00");
    QStringList esperados;
    // The helper returns the name without its ending, so the ending is added to get the file name
    // expected in the archive. Leaving out 12 and 13 makes the two missing numbers of the report.
    for (int n : {10, 11, 14})
        esperados << escreveDocumento(pasta, "nfe_icms_regime_normal.xml", n, d, 100) + QStringLiteral("-nfe.xml");
    // The same number again under another name is listed and archived too.
    (void)escreveDocumento(pasta, "nfe_icms_regime_normal.xml", 14, d, 100, QStringLiteral("copia14-nfe.xml"));
    esperados << QStringLiteral("copia14-nfe.xml");
    esperados.sort();
    (void)escreveDocumento(pasta, "nfe_icms_regime_normal.xml", 20, QStringLiteral("2026-04-01T10:00:00-03:00"), 100);
    (void)escreveDocumento(pasta, "nfce_simples_troco.xml", 12, d, 100);
    // Written without an authorisation status, so the window has to ask the authority about it.
    // The answer 217 keeps it out of the archive. Also out are number 20, dated April, and the
    // NFC-e numbered 12, which must not fill the gap at 12 in the NF-e numbering.
    const QString pendente = escreveDocumento(pasta, "nfe_icms_regime_normal.xml", 30, d);
    p.sefaz.responder(QStringLiteral("NfeConsultaProtocolo"),
                      fiscal::nfe::testing::FakeSefaz::retConsSitNFe(
                          pendente, 217, QStringLiteral("Rejeição: NF-e não consta na base de dados da SEFAZ")));
    // Files of the user's that merely hold "rec" or "ped" in their names stay.
    for (const char* nome : {"recibos.txt", "pedido-rec.xml"}) {
        // These sit in the same folder as the documents and are looked for again after the run.
        QFile f(pasta + QString::fromLatin1(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    {
        // An unreadable file already has the archive's name. It must be replaced and not added to:
        // if it were left, entradasZip would return its marker entry.
        QFile velho(pasta + QStringLiteral("notas.zip"));
        ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
        velho.write("not a zip of ours");
    }

    auto& w = p.janela<TfrmNF_Zipa>("TfrmNF_Zipa");
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Transmitir arquivos XML"));
    w.show();
    EXPECT_TRUE(w.chkContador->isChecked());
    EXPECT_EQ(w.edtEmail->text(), QStringLiteral("contador@example.com"));
    // The period proposed starts on the first day of last month. Going to day 1 before subtracting
    // the month avoids short months: from 31 March 2026 it gives 1 March and then 1 February.
    const QDate inicio = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1).addMonths(-1);
    EXPECT_EQ(w.edtDataIni->text(), inicio.toString(QStringLiteral("dd/MM/yyyy")));
    // The fixed dates cover the documents written above, whatever day the test runs.
    w.edtDataIni->setText(QStringLiteral("01/03/2026"));
    w.edtDataFim->setText(QStringLiteral("31/03/2026"));
    const QStringList relatorios = previas([&] { w.btnGerar->click(); });
    // If no report came up, the messages shown instead are printed, since they tell why.
    ASSERT_EQ(relatorios.size(), 1) << p.dialogs.texts().join(QLatin1Char('\n')).toStdString();
    // Four, not three: the copy of number 14 under another name counts as a document of its own.
    // The total is accordingly 4 x 13.007,32 = 52.029,28.
    EXPECT_TRUE(relatorios[0].contains(QStringLiteral("Qtde de notas: 4"))) << relatorios[0].toStdString();
    EXPECT_TRUE(relatorios[0].contains(QStringLiteral("Total: 52.029,28"))) << relatorios[0].toStdString();
    // The missing-numbers line (the plain-text export narrows its dots).
    EXPECT_TRUE(relatorios[0].contains(QRegularExpression(QStringLiteral("NFF\\.+:?\\s*2\\s")))) << relatorios[0].toStdString();
    EXPECT_EQ(ultimoTexto(p), QStringLiteral("Realizado com sucesso"));
    // One query for five NF-e files of the folder: those that already carry their authorisation
    // are not asked about.
    EXPECT_EQ(p.sefaz.pedidos(QStringLiteral("NfeConsultaProtocolo")).size(), 1);
    // Compares names and, through the helper's suffix, that each entry is deflated.
    EXPECT_EQ(entradasZip(pasta + QStringLiteral("notas.zip")), esperados);
    EXPECT_EQ(w.arquivoGerado, pasta + QStringLiteral("notas.zip"));
    for (const char* nome : {"recibos.txt", "pedido-rec.xml"})
        EXPECT_TRUE(QFile::exists(pasta + QString::fromLatin1(nome))) << nome;
    // The button is usable again after a run, which the second period below relies on.
    EXPECT_TRUE(w.btnGerar->isEnabled());

    // A period without authorised documents: an empty report and an archive without entries.
    w.edtDataIni->setText(QStringLiteral("01/01/2025"));
    w.edtDataFim->setText(QStringLiteral("31/01/2025"));
    const QStringList vazio = previas([&] { w.btnGerar->click(); });
    ASSERT_EQ(vazio.size(), 1);
    EXPECT_TRUE(vazio[0].contains(QStringLiteral("Qtde de notas: 0")));
    // An empty list and not the helper's marker, so the archive exists, opens, and holds none of
    // the four entries of the run before.
    EXPECT_EQ(entradasZip(pasta + QStringLiteral("notas.zip")), QStringList {});

    // The accountant's address is removed while the window stays open with its box ticked. The
    // next click has to notice this and stop with that single message, before any report.
    p.sql("update empresa set email_contador = null");
    p.dialogs.clear();
    w.btnGerar->click();
    EXPECT_EQ(p.dialogs.texts(), QStringList {QStringLiteral("Email do contador não preenchido")});
    w.hide();
}

// ---- carrier label

TEST(EtiquetaTransportadora, OneLabelPerVolumeWithTheShipmentsRows)
{
    Programa p(QStringLiteral("etiqueta"));
    p.copiaModelo("relatorios/etiqueta_transportadora.fr3");
    p.sql("insert into clientes (id_cliente, nome) values (5, 'MARIA DA SILVA')");
    p.sql("insert into clientes_entrega (id_cliente_entrega, id_cliente, endereco, numero, complemento, bairro, cidade, uf)"
          " values (8, 5, 'RUA B', '12', null, 'CENTRO', 'CAMPINAS', 'SP')");
    p.sql("insert into transportadoras (codigo, razao_social) values (3, 'TRANSPORTES RAPIDOS')");
    // Order 70 has a delivery address and, below, an invoice; order 71 has neither.
    p.sql("insert into pedidos (num_pedido, codigo_cliente, codigo_entrega) values (70, 5, 8), (71, 5, null)");
    p.sql("insert into nf_saida (id_nf_saida, num_pedido, modelo, qvol, demi, id_transportadora) values"
          " (1, 70, '55', 3, '2026-03-15', 3)");
    // Two transmissions of one invoice, a failure and the authorised one. The label's query
    // returns a row for each.
    p.sql("insert into nf_saida_envios (id_nf_saida, nnf, status) values (1, 321, 'ERRO'), (1, 322, 'AUTORIZADA')");
    auto& w = p.janela<TfrmEtiqueta_Transportadora>("TfrmEtiqueta_Transportadora");
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Gera Etiqueta Transportadora"));
    w.show();
    EXPECT_TRUE(w.edtPedido->text().isEmpty());
    // Both fields are blank here; the message about a missing number comes before any search for
    // the order.
    w.btnVisualizar->click();
    EXPECT_EQ(ultimoTexto(p), QStringLiteral("Insira um Número no campo"));
    w.edtPedido->setText(QStringLiteral("99"));
    // With the volumes filled in, the click gets past the check for blank fields and reaches the
    // search for order 99.
    w.edtVolumes->setText(QStringLiteral("1"));
    w.btnVisualizar->click();
    EXPECT_EQ(ultimoTexto(p), QStringLiteral("Não há pedidos com este número."));

    w.edtPedido->setText(QStringLiteral("70"));
    w.edtVolumes->setText(QStringLiteral("3"));
    // Each volume has a preview of its own, so three volumes give three texts.
    const QStringList etiquetas = previas([&] { w.btnVisualizar->click(); });
    ASSERT_EQ(etiquetas.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Labels are numbered from 1 while the list starts at 0: the first reads "1 / 3" and the
        // last "3 / 3".
        EXPECT_TRUE(etiquetas[i].contains(QStringLiteral("%1 / 3").arg(i + 1))) << etiquetas[i].toStdString();
        EXPECT_TRUE(etiquetas[i].contains(QStringLiteral("LOJA MODELO")));
        EXPECT_TRUE(etiquetas[i].contains(QStringLiteral("TRANSPORTES RAPIDOS")));
        EXPECT_TRUE(etiquetas[i].contains(QStringLiteral("RUA B 12")));
    }
    // One row per transmission row of the NF-e.
    EXPECT_EQ(w.qryRel_Tabelas.recordCount(), 2);

    // An order without NF-e or delivery address: one row, the address three blanks.
    w.edtPedido->setText(QStringLiteral("71"));
    w.edtVolumes->setText(QStringLiteral("1"));
    const QStringList semNota = previas([&] { w.btnVisualizar->click(); });
    ASSERT_EQ(semNota.size(), 1);
    // The order still yields its row although it has no invoice. The invoice number is then null,
    // not zero or blank text.
    ASSERT_EQ(w.qryRel_Tabelas.recordCount(), 1);
    EXPECT_EQ(w.qryRel_Tabelas.fieldByName(QStringLiteral("enderecocompleto")).asString(), QStringLiteral("   "));
    EXPECT_TRUE(w.qryRel_Tabelas.fieldByName(QStringLiteral("nnf")).isNull());
    w.hide();
    // Opened from the menu again, it starts clean.
    w.show();
    // Showing the window clears the order typed before, even though the same window object is
    // reused.
    EXPECT_TRUE(w.edtPedido->text().isEmpty());
    w.hide();
}

// ---- adjustment invoice

class AjusteIcmsTeste : public ::testing::Test {
protected:
    // GoogleTest creates the fixture anew for each test, so every test below starts with its own
    // program and the rows of SetUp.
    Programa p {QStringLiteral("ajuste_icms")};
    void SetUp() override
    {
        // Links a seller to user 1. The window needs this link and complains on opening when it is
        // absent.
        p.sql("insert into vendedores (codigo, nome, nome_de_usuario) values (4, 'ANA', 1)");
        p.sql("insert into unidadeprod (codigo, abreviatura) values (1, 'UN')");
        p.sql("insert into codsituacaotrib (codigo) values ('060')");
        // The codes 49 given here reappear as p_cst and c_cst of the credit invoice's item, which
        // takes them from its product's classification.
        p.sql("insert into classificacao_fiscal (classificacao, saida_cst_pis, saida_cst_cofins) values ('99999999', '49', '49')");
        // One supplier in RJ and one in SP, because the state decides the operation code of the
        // refund invoice.
        p.sql("insert into fornecedores (codigo, razao_social, uf, ativo) values (7, 'FORNECEDOR RJ', 'RJ', 'SIM'),"
              " (8, 'FORNECEDOR SP', 'SP', 'SIM')");
        // Method 9 is the one the credit invoice's payment row ends up with.
        p.sql("insert into modalidadepag (codigo, descricao) values (1, 'DINHEIRO'), (9, '90 SEM PAGAMENTO')");
    }
    // Adds a product and its stock row, both under the same id; arg() replaces every %1 at once.
    // The window looks its products up by description, so tests pass the exact name it expects.
    void produto(int id, const char* descricao)
    {
        p.sql(QStringLiteral("insert into produtos (id_produto, descricao, ncm, tabela_sit_tributaria, unidade_saida) values"
                             " (%1, '%2', '99999999', '060', 1); insert into estoque (codigo, codigo_marca, origem) values (%1, 1, '0')")
                  .arg(id)
                  .arg(QString::fromLatin1(descricao))
                  .toUtf8()
                  .constData());
    }
};

// Walks through the checks in the order the window makes them: first the product for the chosen
// kind of adjustment, then the customer that stands for the company itself. Each case supplies
// what the one before lacked.
TEST_F(AjusteIcmsTeste, RefusalsBeforeAnythingIsWritten)
{
    auto janela = p.janelas.nova(QStringLiteral("TfrmNF_Saida_Devolucao"));
    auto* w = dynamic_cast<TfrmNF_Saida_Devolucao*>(janela.get());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Devolução ICMS/ ST"));
    w->show();
    struct Caso {
        bool st;
        const char* tipo;
        const char* mensagem;
    };
    // The kind of tax and the type select the product's name. With ICMS ST it is the refund
    // product; with plain ICMS it differs between credit and debit.
    const Caso casos[] = {
        {true, "CREDITO", "Não existe um produto chamado: RESSARCIMENTO DE ICMS ST"},
        {false, "CREDITO", "Não existe um produto chamado: CREDITO FISCAL"},
        {false, "DEBITO", "Não existe um produto chamado: DEBITO FISCAL"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        p.dialogs.clear();
        (c.st ? w->rbIcmsSt : w->rbIcms)->setChecked(true);
        w->cbbTipo->setCurrentText(QString::fromLatin1(c.tipo));
        // A valid amount is filled in so that the missing product is the only thing left to
        // complain about.
        w->edtValor->setText(QStringLiteral("10,00"));
        w->btnGerar->click();
        EXPECT_EQ(p.dialogs.texts(), QStringList {QString::fromUtf8(c.mensagem)});
    }
    // With this product in place the same click gets one check further and stops at the missing
    // customer.
    produto(1, "CREDITO FISCAL");
    p.dialogs.clear();
    w->rbIcms->setChecked(true);
    w->cbbTipo->setCurrentText(QStringLiteral("CREDITO"));
    w->btnGerar->click();
    EXPECT_EQ(p.dialogs.texts(), QStringList {QStringLiteral("Não existe um cliente com o mesmo cnpj da empresa")});
    // None of the four refusals may leave a started order or invoice behind.
    for (const char* t : {"garantias", "pedidos", "nf_saida"})
        EXPECT_EQ(p.valor(QStringLiteral("select count(*) from %1").arg(QLatin1String(t)).toUtf8().constData()), QStringLiteral("0"));
    w->hide();

    // A user without a linked seller is told on opening.
    p.sql("delete from vendedores");
    p.dialogs.clear();
    // A new window is opened, because the message about the seller comes on showing it.
    auto outra = p.janelas.nova(QStringLiteral("TfrmNF_Saida_Devolucao"));
    outra->show();
    EXPECT_EQ(p.dialogs.texts(), QStringList {QStringLiteral("Nenhum vendedor ligado ao usuário ANA")});
    outra->hide();
}

// Issues a credit outside the normal tax regime and then a debit inside it, to show how the regime
// decides whether the amount appears as ICMS. In both, the invoice's own total is zero.
TEST_F(AjusteIcmsTeste, IcmsCreditAndDebitInvoices)
{
    produto(1, "CREDITO FISCAL");
    produto(2, "DEBITO FISCAL");
    // The customer with the company's own number is the recipient of an ICMS adjustment; without
    // it the window refuses.
    p.sql("insert into clientes (id_cliente, nome, cgc) values (3, 'PROPRIA', '11222333000181')");
    auto janela = p.janelas.nova(QStringLiteral("TfrmNF_Saida_Devolucao"));
    auto* w = dynamic_cast<TfrmNF_Saida_Devolucao*>(janela.get());
    ASSERT_TRUE(w);
    w->show();
    w->rbIcms->setChecked(true);
    // Plain ICMS uses neither a calculation base nor a supplier, so one field is disabled and the
    // other group hidden.
    EXPECT_FALSE(w->edtBase->isEnabled());
    EXPECT_FALSE(w->gbFornecedor->isVisibleTo(w));
    w->cbbTipo->setCurrentText(QStringLiteral("CREDITO"));
    // Typed day first; it must come back as 2026-03-10 in the invoice's demi.
    w->edtData->setText(QStringLiteral("10/03/2026"));
    w->edtValor->setText(QStringLiteral("150,5"));
    w->mmoObs->setPlainText(QStringLiteral("Crédito de ICMS"));
    // Gerar hands the invoice to the transmission window when its document loads; any window it opens is closed.
    (void)previas([&] { w->btnGerarClick(); });
    const int credito = w->idNfSaida;
    // The id stays 0 when nothing was issued, so a positive value means the invoice was written.
    ASSERT_GT(credito, 0);
    // A company outside the normal regime: no ICMS on item or header; the amount of the invoice and its payment 0.
    EXPECT_EQ(p.linhas(QStringLiteral("select tipo_faturamento, finnfe, modelo, tpnf, natop, demi::text, indfinal, vicms::text,"
                                      " vnf::text, infcpl, p.situacao, p.origem from nf_saida nf join pedidos p on"
                                      " p.num_pedido = nf.num_pedido where id_nf_saida = %1")
                           .arg(credito)
                           .toUtf8()
                           .constData()),
              QStringList {QStringLiteral("CLIENTE|AJUSTE|55|ENTRADA|1949|2026-03-10|0|0.00|0.00|Crédito de ICMS|ATENDIDO|BALCÃO")});
    EXPECT_EQ(p.linhas(QStringLiteral("select cfop, cst, orig, ucom, modbc, modbcst, vicms::text, cean, p_cst, c_cst, cest"
                                      " from nf_saida_itens where id_nf_saida = %1")
                           .arg(credito)
                           .toUtf8()
                           .constData()),
              QStringList {QStringLiteral("1949|060|0|UN|3|4|0.00|SEM GTIN|49|49|")});
    // A payment row is written even though there is nothing to pay, with the method for no payment
    // and the amount zero.
    EXPECT_EQ(p.linhas(QStringLiteral("select id_modalidade, valor::text from nf_saida_modalidades where id_nf_saida = %1")
                           .arg(credito)
                           .toUtf8()
                           .constData()),
              QStringList {QStringLiteral("9|0.00")});

    // The normal regime carries the amount as the item's ICMS; a debit goes out.
    p.sql("update empresa set regime_icms = '3'");
    w->show();
    w->rbIcms->setChecked(true);
    w->cbbTipo->setCurrentText(QStringLiteral("DEBITO"));
    // One decimal is accepted and stored as 150.50.
    w->edtValor->setText(QStringLiteral("150,5"));
    // Under a caller's transaction the invoice is written in it; ending it is the caller's.
    platform::db::Transaction chamador(p.conn());
    (void)previas([&] { w->btnGerarClick(); });
    // The window works inside the open transaction and neither commits it nor rolls it back.
    EXPECT_TRUE(chamador.isActive());
    EXPECT_TRUE(p.conn().inTransaction());
    chamador.commit();
    const int debito = w->idNfSaida;
    // The window now holds a new invoice and not the id of the credit issued before.
    ASSERT_GT(debito, credito);
    // The amount stands in both header and item as ICMS, yet the invoice total remains 0.00. A
    // debit is an outgoing invoice with 5949, where the credit was incoming with 1949.
    EXPECT_EQ(p.linhas(QStringLiteral("select nf.tpnf, nf.natop, nf.vicms::text, i.vicms::text, nf.vnf::text from nf_saida nf"
                                      " join nf_saida_itens i on i.id_nf_saida = nf.id_nf_saida where nf.id_nf_saida = %1")
                           .arg(debito)
                           .toUtf8()
                           .constData()),
              QStringList {QStringLiteral("SAIDA|5949|150.50|150.50|0.00")});
    w->hide();
}

// Calls nfe_icms_st directly, below the window, on a warranty record made by hand. Here the tax is
// the amount of the invoice, unlike the plain ICMS adjustments, whose total is zero.
TEST_F(AjusteIcmsTeste, IcmsStRefundRowsByTheSuppliersState)
{
    produto(5, "RESSARCIMENTO DE ICMS ST");
    struct Caso {
        int fornecedor;
        const char* natop;
    };
    // The supplier in RJ leads to 6603 and the one in SP to 5603. In the CFOP table a first digit
    // 6 marks an operation going to another state and 5 one within the state.
    for (const Caso& c : {Caso {7, "6603"}, Caso {8, "5603"}}) {
        SCOPED_TRACE(c.natop);
        // Undone at the end of each round, so the second supplier starts from the same tables as
        // the first.
        platform::db::Transaction t(p.conn());
        // The new id is needed twice: for the item below, and later as the invoice's
        // num_pedido_devolucao.
        const int garantia = p.conn()
                                 .selectValue(QStringLiteral("insert into garantias (id_fornecedor) values (:f) returning id_garantia"),
                                              {{QStringLiteral("f"), c.fornecedor}})
                                 .toInt();
        // Price and total are zero on purpose: the invoice's amounts have to come from the
        // adjustment data and not from this item.
        p.conn().execSql(QStringLiteral("insert into itens_garantia (id_garantia, id_produto, codigo_marca, sequencia,"
                                        " quantidade, preco, total) values (:g, 5, 1, 1, 1, 0, 0)"),
                         {{QStringLiteral("g"), garantia}});
        // Base and amount are passed as typed text, with dots for thousands and a comma for
        // decimals; "1.000,00" must be stored as 1000.00.
        AjusteIcms a;
        a.base = QStringLiteral("1.000,00");
        a.valor = QStringLiteral("180,00");
        a.obs = QStringLiteral("Ressarcimento");
        a.indpres = QStringLiteral("1");
        a.idUsuario = 1;
        // The day is passed in and not read from the clock, so the expected demi can be a fixed
        // date.
        a.hoje = QDate(2026, 3, 20);
        const int id = nfe_icms_st(p.conn(), garantia, a);
        // The base 1000.00 goes to vbcst and the amount 180.00 to both vst and vnf, while the
        // invoice's own ICMS stays zero. Nullable columns are compared through "is null", which
        // gives a plain true or false.
        EXPECT_EQ(p.linhas(QStringLiteral("select tipo_faturamento, tpnf, natop, (num_pedido_devolucao = %2)::text, demi::text,"
                                          " vicms::text, vst::text, vbcst::text, vnf::text, (indfinal is null)::text, serie, verproc"
                                          " from nf_saida where id_nf_saida = %1")
                               .arg(id)
                               .arg(garantia)
                               .toUtf8()
                               .constData()),
                  QStringList {QStringLiteral("FORNECEDOR|SAIDA|%1|true|2026-03-20|0.00|180.00|1000.00|180.00|true|001|1.0.0")
                                   .arg(QString::fromLatin1(c.natop))});
        // The item repeats base and amount in its ST columns. It has no modbc and no p_cst, in
        // contrast to the item of a plain ICMS adjustment.
        EXPECT_EQ(p.linhas(QStringLiteral("select cfop, cest, (modbc is null)::text, modbcst, vbcst::text, vicmsst::text, vicms::text,"
                                          " pdevol::text, (p_cst is null)::text from nf_saida_itens where id_nf_saida = %1")
                               .arg(id)
                               .toUtf8()
                               .constData()),
                  QStringList {QStringLiteral("%1|0000000|true|4|1000.00|180.00|0.00|0.0000|true").arg(QString::fromLatin1(c.natop))});
        // The payment equals the invoice total, so the refund is an amount to be settled.
        EXPECT_EQ(p.linhas(QStringLiteral("select valor::text from nf_saida_modalidades where id_nf_saida = %1").arg(id).toUtf8().constData()),
                  QStringList {QStringLiteral("180.00")});
        t.rollback();
    }
}

// The product exists here, so the attempt gets past the first checks and has written rows by the
// time it fails. What is tested is that these rows disappear, with and without a transaction of
// the caller's around them.
TEST_F(AjusteIcmsTeste, AFailedCheckLeavesNothingBehind)
{
    produto(5, "RESSARCIMENTO DE ICMS ST");
    auto janela = p.janelas.nova(QStringLiteral("TfrmNF_Saida_Devolucao"));
    auto* w = dynamic_cast<TfrmNF_Saida_Devolucao*>(janela.get());
    ASSERT_TRUE(w);
    w->show();
    w->cbbFornecedor->setCurrentIndex(w->cbbFornecedor->findText(QStringLiteral("FORNECEDOR RJ")));
    w->edtBase->setText(QStringLiteral("100"));
    w->edtValor->setText(QStringLiteral("18"));
    w->btnGerarClick();
    // The supplier lacks what an NF-e needs: the checks say so and the attempt is rolled back.
    EXPECT_FALSE(p.dialogs.calls().isEmpty());
    // The id is not left pointing at an invoice that was rolled back.
    EXPECT_EQ(w->idNfSaida, 0);
    for (const char* t : {"garantias", "itens_garantia", "nf_saida", "nf_saida_itens", "nf_saida_modalidades"})
        EXPECT_EQ(p.valor(QStringLiteral("select count(*) from %1").arg(QLatin1String(t)).toUtf8().constData()), QStringLiteral("0")) << t;
    // The attempt has also closed the transaction it opened itself; one left open would catch
    // whatever the program writes next.
    EXPECT_FALSE(p.conn().inTransaction());

    // Inside a caller's transaction the failed attempt undoes only itself: the caller's row and transaction stay.
    platform::db::Transaction chamador(p.conn());
    // Goes into a table that the attempt writes to as well, so the count below tells the caller's
    // row from the attempt's.
    p.conn().execSql(QStringLiteral("insert into garantias (id_fornecedor) values (8)"));
    w->btnGerarClick();
    EXPECT_EQ(w->idNfSaida, 0);
    ASSERT_TRUE(p.conn().inTransaction());
    // Exactly one: 0 would mean the caller's work was undone with the attempt, 2 that the
    // attempt's own record stayed.
    EXPECT_EQ(p.conn().selectValue(QStringLiteral("select count(*) from garantias")).toInt(), 1);
    EXPECT_EQ(p.conn().selectValue(QStringLiteral("select count(*) from nf_saida")).toInt(), 0);
    chamador.rollback();
    w->hide();
}
