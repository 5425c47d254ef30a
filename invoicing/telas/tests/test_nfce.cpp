// The NFC-e screen as the program's registry opens it: the list, the issue's refusals and its own cash entry, the
// identification dialog, what retransmitting and deleting may remove, the number increment, and the recovery of
// an authorised NFC-e from the document folder.
#include "invoicing/NumeracaoNf.h"
#include "invoicing/telas/AcoesNfSaida.h"
#include "invoicing/telas/RegrasNfSaida.h"
#include "invoicing/telas/ui/TfrmNfce.h"
#include "invoicing/telas/tests/FerramentasTeste.h"
#include "invoicing/tests/AssuntoEmail.h"
#include "fiscal/base/TZUDaMailSmtp.h"
#include "platform/net/testing/FakeSmtpServer.h"
#include "registers/consultas/ui/TfrmClientes_Contato.h"

#include <QApplication>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

using namespace kiv;
using namespace kiv::invoicing::telas;
using namespace kiv::invoicing::telas::ui;
using namespace kiv::invoicing::telas::testing;
using platform::ui::DialogButton;

namespace {

// Gives an empty text when no dialog was recorded, so a test can expect silence by comparing with
// "" and last() is not called on an empty list.
QString ultimoTexto(const Programa& p)
{
    return p.dialogs.calls().isEmpty() ? QString() : p.dialogs.calls().last().text;
}

// Positions the screen's list on the first row of the invoice and transmission status given.
void seleciona(TfrmNfce& w, int idNfSaida, const QString& status)
{
    // Grid row and query record are walked in step, and record numbers count from one, so grid row
    // 0 is record 1. A change that makes the grid show rows in another order than the query would
    // break this pairing.
    for (int l = 0; l < w.grdNfce->rowCount(); ++l) {
        w.qryNfce.setRecNo(l + 1);
        if (w.qryNfce.fieldByName(QStringLiteral("id_nf_saida")).asInteger() == idNfSaida
            && w.qryNfce.fieldByName(QStringLiteral("status")).asString().trimmed() == status) {
            // The query already stands on this record when the grid cell becomes current, so both
            // agree on the selected invoice before a test clicks a button.
            w.grdNfce->setCurrentCell(l, 0);
            return;
        }
    }
    // This failure does not stop the calling test, which goes on with the query on the last record
    // tried. Later failures in the same test may only follow from this one.
    ADD_FAILURE() << "row not listed: " << idNfSaida << " " << status.toStdString();
}

} // namespace

// Checks the list through its grid cells: which rows it holds, the error filter and ordering by a
// column. The filter is driven through the check box alone, so the test also proves that toggling
// it refreshes the list without another lista().
TEST(TelaNfce, ListsNfceRowsAndFiltersErrors)
{
    Programa p(QStringLiteral("nfce_lista"));
    p.sql("insert into clientes (id_cliente, nome) values (5, 'MARIA')");
    p.sql("insert into pedidos (num_pedido, codigo_cliente, data_pedido) values (50, 5, '2026-03-01')");
    p.sql("insert into nf_saida (id_nf_saida, num_pedido, modelo, demi, vnf) values"
          " (1, 50, '65', '2026-03-01', 10), (2, null, '65', '2026-03-02', 20), (3, 50, '55', '2026-03-03', 30)");
    // Invoice 1 gets two transmission rows and invoice 2 gets one, which makes the three rows
    // expected below. Invoice 3 has model 55 and no transmission.
    p.sql("insert into nf_saida_envios (id_nf_saida, status, nnf) values (1, 'ERRO', 7), (1, 'AUTORIZADA', 7),"
          " (2, 'AUTORIZADA', 8)");
    auto& w = p.janela<TfrmNfce>("TfrmNfce");
    EXPECT_EQ(w.windowTitle(), QStringLiteral("NFCe"));
    w.lista();
    // One row per transmission row; the NF-e is not listed; newest first.
    EXPECT_EQ(w.grdNfce->rowCount(), 3);
    // Invoice 2 is the newest, so its number 8 comes first. Rows 1 and 2 both belong to invoice 1,
    // so the customer and value checks on row 1 hold whichever of its two transmissions is listed
    // there.
    EXPECT_EQ(w.grdNfce->item(0, 3)->text(), QStringLiteral("8"));
    EXPECT_EQ(w.grdNfce->item(1, 6)->text(), QStringLiteral("MARIA"));
    EXPECT_EQ(w.grdNfce->item(1, 4)->text(), QStringLiteral("10,00"));
    w.chkErros->setChecked(true);
    ASSERT_EQ(w.grdNfce->rowCount(), 1);
    EXPECT_EQ(w.grdNfce->item(0, 5)->text(), QStringLiteral("ERRO"));
    // The filter is taken off before the ordering check, which expects all three rows again.
    w.chkErros->setChecked(false);
    // Ordering by a column keeps the same rows and goes to the first.
    w.ordena(5);
    EXPECT_EQ(w.grdNfce->rowCount(), 3);
    // Column 5 holds the status. Sorted upwards it gives AUTORIZADA, AUTORIZADA, ERRO, so the
    // error row ends up last, at index 2.
    EXPECT_EQ(w.grdNfce->item(2, 5)->text(), QStringLiteral("ERRO"));
    EXPECT_EQ(w.grdNfce->currentRow(), 0);
}

// Runs faz_nfce on five orders that differ only in what was transmitted for them before. The
// company's fatura_sem_caixa is not touched here, and orders 4 and 5, which have no cash entry,
// get as far as the cash desk check and stop there.
TEST(TelaNfce, IssueRefusalsByTheOrdersLastTransmissionAndTheCashDesk)
{
    Programa p(QStringLiteral("nfce_recusas"));
    p.sql("insert into pedidos (num_pedido, total_liquido) values (1, 10), (2, 10), (3, 10), (4, 10), (5, 10)");
    p.sql("insert into nf_saida (id_nf_saida, num_pedido, modelo) values (11, 1, '65'), (12, 2, '65'), (13, 3, '65'),"
          " (14, 4, '65')");
    // Order 5 is left out on purpose: it has neither invoice nor link row and stands for an order
    // that was never issued.
    p.sql("insert into nf_saida_pedidos (id_nf_saida, num_pedido) values (11, 1), (12, 2), (13, 3), (14, 4)");
    // The transmission ids are given explicitly because they decide which row is the last. For
    // invoice 14, row 3 authorises and row 4 cancels, so the cancellation counts. Invoice 13 gets
    // no row at all.
    p.sql("insert into nf_saida_envios (id_nf_saida_envio, id_nf_saida, status) values (1, 11, 'AUTORIZADA'),"
          " (2, 12, 'ERRO'), (3, 14, 'AUTORIZADA'), (4, 14, 'CANCELADA')");
    auto& w = p.janela<TfrmNfce>("TfrmNfce");
    struct Caso {
        int pedido;
        const char* mensagem;
    };
    const Caso casos[] = {
        {1, "NFCe já transmitida"},
        {2, "Este pedido já teve uma tentativa de transmissão, selecione-o no grid e retransmita ou exclua"},
        // a link row without any transmission is an attempt too
        {3, "Este pedido já teve uma tentativa de transmissão, selecione-o no grid e retransmita ou exclua"},
        // the last transmission cancelled: the order may be issued again, so the cash desk is checked next
        {4, "NFCe não passou no caixa"},
        {5, "NFCe não passou no caixa"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pedido);
        // The recorded dialogs add up over the cases, so they are cleared for the count of exactly
        // one alert to hold in each.
        p.dialogs.clear();
        EXPECT_FALSE(w.faz_nfce(c.pedido));
        ASSERT_EQ(p.dialogs.calls().size(), 1);
        EXPECT_EQ(p.dialogs.calls().first().title, QStringLiteral("Alerta"));
        EXPECT_EQ(p.dialogs.calls().first().text, QString::fromUtf8(c.mensagem));
    }
    // Checked once after the loop: the table is still empty after all five refusals, so none of
    // them wrote a cash entry.
    EXPECT_EQ(p.valor("select count(*) from caixa"), QStringLiteral("0"));
}

// The issue's own cash entry is written with the invoice, after the identification: a dialog cancelled, or an
// identification the issue refuses after the dialog let it through, leaves no cash entry behind.
TEST(TelaNfce, AnIdentificationCancelledOrRefusedLeavesNoCashEntry)
{
    Programa p(QStringLiteral("nfce_caixa"));
    // With this set, order 60 passes the cash desk check although it has no cash entry, and
    // faz_nfce goes on to the identification dialog. Without it the dialog under test might not be
    // reached.
    p.sql("update empresa set fatura_sem_caixa = 'SIM'");
    p.sql("insert into clientes (id_cliente, nome, cpf, cgc) values (5, 'MARIA', '52998224725', '')");
    p.sql("insert into pedidos (num_pedido, codigo_cliente, total_liquido, codigo_modalidade, codigo_cond_pag)"
          " values (60, 5, 123.45, 2, 3)");
    // The earlier cash entry of another order stays.
    p.sql("insert into caixa (tipo_registro, num_pedido, total) values ('VENDA', 59, 1)");
    auto& w = p.janela<TfrmNfce>("TfrmNfce");
    struct Caso {
        const char* nome;
        const char* aceito;  // what the dialog hands back on OK; null: "Cancelar"
        const char* alerta;  // the last thing said
    };
    const Caso casos[] = {
        {"cancelled", nullptr, ""},
        // the issue checks the identification again itself, whatever the dialog let through
        {"invalid CPF after the dialog", "52998224726", "Campo CPF/ CNPJ inválido"},
        {"invalid CNPJ after the dialog", "11222333000182", "Campo CPF/ CNPJ inválido"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        p.dialogs.clear();
        QString noDialogo;
        // faz_nfce blocks in the dialog's own event loop, so the dialog has to be handled by
        // something queued beforehand. The zero timer fires inside that loop, when gera() exists.
        // The captures by reference stay valid because faz_nfce returns within the same pass of
        // the loop.
        QTimer::singleShot(0, &w, [&] {
            noDialogo = p.valor("select count(*) from caixa");
            ASSERT_TRUE(w.gera());
            // The dialog opens filled in from the order: the customer's CPF, and the second entry
            // of the presence list.
            EXPECT_EQ(w.gera()->edtCpfCnpj->text(), QStringLiteral("52998224725"));
            EXPECT_EQ(w.gera()->cbbPresenca->currentIndex(), 1);
            if (!c.aceito) {
                w.gera()->btnCancelar->click();
                return;
            }
            w.gera()->edtCpfCnpj->setText(QString::fromLatin1(c.aceito));
            // accept() is called directly instead of clicking the save button, which skips the
            // dialog's own check. That is how an invalid number gets through to the issue:
            // 52998224726 is the customer's valid CPF with its last digit changed.
            w.gera()->accept();
        });
        EXPECT_FALSE(w.faz_nfce(60));
        // The single entry counted is the one of order 59 from the set-up. A count of 2 would mean
        // that the issue wrote its own entry before the user had confirmed.
        EXPECT_EQ(noDialogo, QStringLiteral("1")) << "nothing is written while the dialog asks";
        EXPECT_EQ(ultimoTexto(p), QString::fromUtf8(c.alerta));
        EXPECT_EQ(p.valor("select count(*) from caixa_modalidades"), QStringLiteral("0"));
        // Compares the order numbers and not just a count, so it also fails if the entry of order
        // 59 were replaced by one for order 60.
        EXPECT_EQ(p.linhas("select num_pedido from caixa"), QStringList {QStringLiteral("59")});
        EXPECT_EQ(p.valor("select count(*) from nf_saida"), QStringLiteral("0"));
    }
}

// Opens the identification dialog by itself, without an issue around it, and runs one table of
// inputs through its save handler. The presence chosen decides how strict the check is: index 1
// accepts a sale without document, while 2 refuses a missing document or one that belongs to no
// registered customer.
TEST(TelaNfce, IdentificationDialogRules)
{
    Programa p(QStringLiteral("nfce_gera"));
    p.sql("insert into clientes (id_cliente, nome, cpf, cgc) values (1, 'JOAO', '52998224725', ''),"
          " (2, 'EMPRESA', '', '11444777000161')");
    auto& g = p.janela<TfrmNfce_gera>("TfrmNfce_gera");
    EXPECT_EQ(g.windowTitle(), QStringLiteral("Nfce Gera"));
    // A hard stop, because the next line reads entry 6 and the cases below select entries by
    // index. With fewer entries those checks would say nothing about the rules.
    ASSERT_EQ(g.cbbPresenca->count(), 7);
    EXPECT_EQ(g.cbbPresenca->itemText(6), QStringLiteral("Operação não presencial, outros"));
    struct Caso {
        const char* nome;
        int presenca;
        const char* texto;
        const char* alerta;  // empty: closes with OK
        const char* fica;    // the edit afterwards
    };
    // The same input is tried under different presences to show which rule decides. 11222333000181
    // is accepted at index 1 and refused at 2 because no customer has it. A text made only of
    // zeros is emptied first: at index 1 it then passes as no document, at 2 it is refused as
    // missing. The twelve characters are a valid CPF plus a 0, and fail since they are checked as
    // a CNPJ.
    const Caso casos[] = {
        {"present, no document", 1, "", "", ""},
        {"zeros are no document", 1, "00000000000", "", ""},
        {"present, valid CPF", 1, "52998224725", "", "52998224725"},
        {"present, valid CNPJ of nobody", 1, "11222333000181", "", "11222333000181"},
        {"present, invalid CPF", 1, "52998224726", "Campo CPF/ CNPJ inválido", "52998224726"},
        {"twelve characters are a CNPJ here", 1, "529982247250", "Campo CPF/ CNPJ inválido", "529982247250"},
        {"internet sale without document", 2, "", "Esta venda exige CFP/ CNPJ", ""},
        {"internet sale, zeros", 2, "000000000000", "Esta venda exige CFP/ CNPJ", ""},
        {"internet sale, unknown customer", 2, "11222333000181", "Este cliente precisa estar no cadastro de clientes",
         "11222333000181"},
        {"internet sale, known CPF", 2, "52998224725", "", "52998224725"},
        {"delivery, known CNPJ", 4, "11444777000161", "", "11444777000161"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        p.dialogs.clear();
        // One dialog object serves all cases, so the result is reset. Otherwise the Accepted left
        // by an earlier case would remain after a refusal and the check for 0 would fail.
        g.setResult(0);
        g.cbbPresenca->setCurrentIndex(c.presenca);
        g.edtCpfCnpj->setText(QString::fromLatin1(c.texto));
        g.btnGravarClick();
        if (c.alerta[0]) {
            EXPECT_EQ(g.result(), 0);
            ASSERT_EQ(p.dialogs.calls().size(), 1);
            EXPECT_EQ(p.dialogs.calls().first().text, QString::fromUtf8(c.alerta));
        } else {
            EXPECT_EQ(g.result(), QDialog::Accepted);
            EXPECT_TRUE(p.dialogs.calls().isEmpty());
        }
        EXPECT_EQ(g.edtCpfCnpj->text(), QString::fromLatin1(c.fica));
    }
}

// Follows three invoices through both buttons: one authorised after an error, one cancelled and
// one that only failed. Only the failed one may go, and only after the user confirms.
TEST(TelaNfce, RetransmitAndDeleteNeverRemoveAnInvoiceTheAuthorityAnswered)
{
    Programa p(QStringLiteral("nfce_exclui"));
    p.sql("insert into pedidos (num_pedido) values (70), (71)");
    // Invoice 1: an error row and, later, its authorisation; listed by status its error row comes first.
    p.sql("insert into nf_saida (id_nf_saida, num_pedido, modelo, demi) values (1, 70, '65', '2026-03-01'),"
          " (2, 71, '65', '2026-03-02'), (3, 71, '65', '2026-02-01')");
    // Number 31 failed and number 29 was cancelled for the same order, 71. This pair shows later
    // that deleting works on the invoice and not on the whole order.
    p.sql("insert into nf_saida_envios (id_nf_saida, status, nnf) values (1, 'ERRO', 30), (1, 'AUTORIZADA', 30),"
          " (2, 'ERRO', 31), (3, 'CANCELADA', 29)");
    // Invoice 2 gets a row in each dependent table that the loop after the deletion looks at, so a
    // table forgotten by the deletion shows up as a count of 1. The authorised invoice 1 gets an
    // item as well.
    p.sql("insert into nf_saida_itens (id_nf_saida) values (1), (2)");
    p.sql("insert into nf_saida_devolucao (id_nf_saida, chave) values (2, 'X')");
    p.sql("insert into nf_saida_modalidades (id_nf_saida, valor) values (2, 1)");
    auto& w = p.janela<TfrmNfce>("TfrmNfce");
    w.lista();
    w.ordena(5);
    seleciona(w, 1, QStringLiteral("ERRO"));
    // The selected row says ERRO, yet the click must be refused: the decision has to look at all
    // transmissions of the invoice, and the other row of invoice 1 is AUTORIZADA. Judging by the
    // selected row alone would remove an authorised invoice.
    w.btnRetransmitir->click();
    EXPECT_EQ(ultimoTexto(p), QStringLiteral("Nota autorizada não pode ser retransmitida, tente imprimir"));
    w.btnExcluir->click();
    EXPECT_EQ(ultimoTexto(p), QStringLiteral("Notas autorizadas não podem ser deletadas"));
    EXPECT_EQ(p.valor("select count(*) from nf_saida_envios where id_nf_saida = 1"), QStringLiteral("2"));

    // The cancelled earlier NFC-e of the same order is refused too, and stays when the failed one goes.
    seleciona(w, 3, QStringLiteral("CANCELADA"));
    w.btnExcluir->click();
    EXPECT_EQ(ultimoTexto(p), QStringLiteral("Notas autorizadas não podem ser deletadas"));
    seleciona(w, 2, QStringLiteral("ERRO"));
    // Answers are queued before the click, because the question is asked and answered while
    // click() is still running.
    p.dialogs.answer(DialogButton::Cancel);
    w.btnExcluir->click();
    EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Deseja realmente deletar"));
    EXPECT_EQ(p.valor("select count(*) from nf_saida where id_nf_saida = 2"), QStringLiteral("1"));
    // The row is selected again so that the second attempt does not depend on where the list
    // stands after the cancelled one.
    seleciona(w, 2, QStringLiteral("ERRO"));
    p.dialogs.answer(DialogButton::Ok);
    w.btnExcluir->click();
    for (const char* tabela : {"nf_saida", "nf_saida_envios", "nf_saida_itens", "nf_saida_devolucao", "nf_saida_modalidades"})
        EXPECT_EQ(p.valor(QStringLiteral("select count(*) from %1 where id_nf_saida = 2").arg(QLatin1String(tabela)).toUtf8().constData()),
                  QStringLiteral("0"))
            << tabela;
    // Invoice 3 survives although it shares order 71 with the deleted invoice 2.
    EXPECT_EQ(p.linhas("select id_nf_saida from nf_saida order by 1"), (QStringList {QStringLiteral("1"), QStringLiteral("3")}));
}

// The increment button uses up a number by writing an invoice that stands for no sale. The test
// first cancels the question and expects nothing written, then confirms and compares the whole
// row.
TEST(TelaNfce, NumberIncrementConsumesTheNextNumber)
{
    Programa p(QStringLiteral("nfce_incrementa"));
    p.sql("insert into nf_saida (id_nf_saida, modelo) values (1000, '65')");
    p.sql("insert into nf_saida_envios (id_nf_saida, status, nnf, chave) values (1000, 'AUTORIZADA', 40, 'K')");
    auto& w = p.janela<TfrmNfce>("TfrmNfce");
    p.dialogs.answer(DialogButton::Cancel);
    w.btnIncNum->click();
    EXPECT_EQ(p.dialogs.last().title, QStringLiteral("alerta"));
    EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Deseja realmente incrementar a numeracao?"));
    EXPECT_EQ(p.valor("select count(*) from nf_saida"), QStringLiteral("1"));

    // Read after the cancelled click and before the confirmed one. Looking the number up does not
    // use it up, since the row written by the button is expected to carry this same number.
    const int proximo = invoicing::proximo_numero_nf(p.conn(), QStringLiteral("NFCE"));
    p.dialogs.answer(DialogButton::Ok);
    w.btnIncNum->click();
    // Invoice 1000 from the set-up is left out, so exactly one new row is expected. It has no
    // order, today's date, and AJUSTE as both its operation and its key.
    EXPECT_EQ(p.linhas("select nf.modelo, nf.natop, (nf.num_pedido is null)::text, (nf.demi = current_date)::text, ne.nnf, ne.chave,"
                       " ne.status from nf_saida nf join nf_saida_envios ne on ne.id_nf_saida = nf.id_nf_saida"
                       " where nf.id_nf_saida <> 1000"),
              QStringList {QStringLiteral("65|AJUSTE|true|true|%1|AJUSTE|AUTORIZADA").arg(proximo)});
    // The next number has to move on after the click; if it stayed the same, the increment would
    // have had no effect on numbering.
    EXPECT_NE(invoicing::proximo_numero_nf(p.conn(), QStringLiteral("NFCE")), proximo);
    // Listed as authorised with the key "AJUSTE".
    seleciona(w, p.valor("select max(id_nf_saida) from nf_saida").toInt(), QStringLiteral("AUTORIZADA"));
}

// Recovery takes an invoice whose authorisation did not reach the database and completes it from
// the XML file in the document folder. The five invoices cover the ways it can go: authorised
// already, file found, file missing, file without authorisation, and no number known.
TEST(TelaNfce, RecoveryFromTheDocumentFolder)
{
    Programa p(QStringLiteral("nfce_recupera"));
    p.sql("insert into nf_saida (id_nf_saida, num_pedido, modelo, demi) values (1, 80, '65', '2026-03-15'),"
          " (2, 81, '65', '2026-03-14'), (3, 82, '65', '2026-03-13'), (4, 83, '65', '2026-03-12'),"
          " (5, 84, '65', '2026-03-11')");
    // Invoice 5 gets no transmission row, so the list shows it with an empty status and no number.
    // Number 900 is held by invoice 3 and serves later as the number already taken.
    p.sql("insert into nf_saida_envios (id_nf_saida, status, nnf) values (1, 'ERRO', 98765), (2, 'ERRO', 4242),"
          " (3, 'AUTORIZADA', 900), (4, 'ERRO', 777)");
    const QString pasta = p.dfe + QStringLiteral("nfce/");
    const QString chave = escreveDocumento(pasta, "nfce_simples_troco.xml", 98765, QStringLiteral("2026-03-15T10:30:00-03:00"), 100);
    (void)escreveDocumento(pasta, "nfce_simples_troco.xml", 98766, QStringLiteral("2026-03-15T10:30:00-03:00"), 100);
    // Written without the final 100 that the two documents above pass, so this file carries no
    // authorisation. Its number 777 is the one of invoice 4.
    const QString semAutorizacao = escreveDocumento(pasta, "nfce_simples_troco.xml", 777, QStringLiteral("2026-03-15T10:30:00-03:00"));
    auto& w = p.janela<TfrmNfce>("TfrmNfce");
    w.lista();

    seleciona(w, 3, QStringLiteral("AUTORIZADA"));
    w.btn2Via->click();
    EXPECT_EQ(ultimoTexto(p), QStringLiteral("Nota já foi transmitida, tente reimprimir"));

    // The selected row's number finds the file; the authorised document becomes the invoice's first row.
    p.dialogs.clear();
    seleciona(w, 1, QStringLiteral("ERRO"));
    w.btn2Via->click();
    EXPECT_TRUE(p.dialogs.calls().isEmpty());
    const QStringList linha = p.linhas("select nnf, chave, status, (xml like '%<nfeProc%')::text from nf_saida_envios where id_nf_saida = 1");
    // Exactly one row is expected: the failed transmission does not stay beside the authorised
    // one. The stored XML must be the complete document with its protocol, which is why the query
    // looks for the nfeProc element.
    EXPECT_EQ(linha, QStringList {QStringLiteral("98765|%1|AUTORIZADA|true").arg(chave)});
    // A successful recovery also prints the invoice, without any dialog.
    EXPECT_EQ(p.impressoes, 1);

    // Number 4242 was not written to the folder, so the search by number finds nothing.
    seleciona(w, 2, QStringLiteral("ERRO"));
    w.btn2Via->click();
    EXPECT_EQ(ultimoTexto(p), QStringLiteral("Nota não encontrada na pasta"));

    // A file that holds no authorisation is asked for at the authority, which does not know it.
    p.sefaz.responder(QStringLiteral("NfeConsultaProtocolo"),
                      fiscal::nfe::testing::FakeSefaz::retConsSitNFe(
                          semAutorizacao, 217, QStringLiteral("Rejeição: NF-e não consta na base de dados da SEFAZ")));
    seleciona(w, 4, QStringLiteral("ERRO"));
    w.btn2Via->click();
    EXPECT_EQ(ultimoTexto(p),
              QStringLiteral("Nota encontrada na pasta porem não está autorizada e não foi possível fazer o download"));
    // The count covers the whole test so far. It therefore also proves that the recovery of
    // invoice 1 was done from the file alone, without asking the authority.
    EXPECT_EQ(p.sefaz.pedidos(QStringLiteral("NfeConsultaProtocolo")).size(), 1) << p.dialogs.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(p.valor("select status from nf_saida_envios where id_nf_saida = 4"), QStringLiteral("ERRO"));

    // Without a number the user types one; one another NFC-e holds is refused.
    seleciona(w, 5, QString());
    p.dialogs.answerInput(QStringLiteral("900"));
    w.btn2Via->click();
    EXPECT_EQ(ultimoTexto(p), QStringLiteral("Este número de nota já está associado a outra preparação de NFe"));
    // The empty status matches the row of an invoice that has no transmission, which is still so
    // because the refused number 900 wrote nothing that would change it.
    seleciona(w, 5, QString());
    p.dialogs.answerInput(QStringLiteral("98766"));
    w.btn2Via->click();
    // Invoice 5 had no transmission row to update, so the recovery has to create one with the
    // typed number 98766, whose authorised file was written at the start.
    EXPECT_EQ(p.linhas("select nnf, status from nf_saida_envios where id_nf_saida = 5"),
              QStringList {QStringLiteral("98766|AUTORIZADA")});
}

// Goes from the full case down to the empty list: file present, file missing, no authorised
// invoice, and no invoice at all. Each stage expects its own message, so the order in which the
// screen makes these checks matters.
TEST(TelaNfce, PrintCancelAndMailNeedTheAuthorisedFile)
{
    Programa p(QStringLiteral("nfce_imprime"));
    p.sql("insert into nf_saida (id_nf_saida, num_pedido, modelo, demi) values (1, 90, '65', '2026-03-15'),"
          " (2, 91, '65', '2026-03-14')");
    // Only invoice 1 gets a file. The key stored for invoice 2 belongs to no document in the
    // folder, so it is authorised in the database but cannot be printed, cancelled or mailed.
    const QString chave = escreveDocumento(p.dfe + QStringLiteral("nfce/"), "nfce_simples_troco.xml", 55,
                                           QStringLiteral("2026-03-15T10:30:00-03:00"), 100);
    p.sql(QStringLiteral("insert into nf_saida_envios (id_nf_saida, status, nnf, chave) values (1, 'AUTORIZADA', 55, '%1'),"
                         " (2, 'AUTORIZADA', 56, '35260311222333000181650010000000561123456786')")
              .arg(chave)
              .toUtf8()
              .constData());
    auto& w = p.janela<TfrmNfce>("TfrmNfce");
    w.lista();
    seleciona(w, 1, QStringLiteral("AUTORIZADA"));
    w.btnImprimir->click();
    EXPECT_EQ(p.impressoes, 1);
    EXPECT_TRUE(p.dialogs.calls().isEmpty());
    seleciona(w, 2, QStringLiteral("AUTORIZADA"));
    w.btnImprimir->click();
    EXPECT_EQ(ultimoTexto(p), QStringLiteral("NFCe não encontrada na pasta padrão das notas"));
    w.btnCancelar->click();
    EXPECT_EQ(ultimoTexto(p), QStringLiteral("NFCe não encontrada na pasta padrão das notas"));
    w.btnEmail->click();
    EXPECT_EQ(ultimoTexto(p), QStringLiteral("Arquivo XML não encontrado na pasta padrão das notas"));

    // (the fixture's authorised rows cleared past the database's guard, as only maintenance can)
    p.sql("set session_replication_role = replica; delete from nf_saida_envios;"
          " delete from nf_saida where id_nf_saida = 2; set session_replication_role = origin");
    // Invoice 1 is still there but has lost its transmissions, so the list is not empty and yet
    // holds nothing authorised. That gives other messages than the empty list further down.
    w.lista();
    p.dialogs.clear();
    w.btnImprimir->click();
    w.btnCancelar->click();
    EXPECT_EQ(p.dialogs.texts(), (QStringList {QStringLiteral("Nenhuma nota autorizada para imprimir"),
                                               QStringLiteral("Nenhuma nota autorizada para cancelar")}));
    p.sql("delete from nf_saida");
    w.lista();
    p.dialogs.clear();
    w.btnImprimir->click();
    w.btnEmail->click();
    EXPECT_EQ(p.dialogs.texts(), (QStringList {QStringLiteral("Nenhuma nota para ser reimpressa"),
                                               QStringLiteral("Nenhuma nota para ser enviada")}));
    EXPECT_EQ(p.dialogs.calls().last().title, QStringLiteral("alerta"));
}

// Sends a real message through a local SMTP server, from the question and the contact picker to
// the attachments and the subject.
TEST(TelaNfce, MailsTheXmlAndPdfToThePickedNfeContact)
{
    Programa p(QStringLiteral("nfce_email"));
    platform::net::testing::FakeSmtpServer smtp;
    platform::net::SmtpSettings config;
    config.host = QStringLiteral("127.0.0.1");
    config.port = smtp.port();
    config.timeoutMs = 5000;
    config.fromAddress = QStringLiteral("nfe@loja.com.br");
    platform::net::SmtpClient cliente(config);
    fiscal::TZUDaMailSmtp mail(cliente);
    // The component is given the address of a local object, so mail, and the client and server
    // behind it, must stay alive until the click has finished.
    p.componentes.ZUDaNFe1->MAIL = &mail;
    p.sql("insert into clientes (id_cliente, nome) values (5, 'MARIA')");
    // The two contacts differ in sector, so the picker's filter can be seen at work. The NFE
    // address is written in mixed case because the recipient is expected in lower case at the end.
    p.sql("insert into clientes_contatos (id_cliente, nome, setor, email) values (5, 'COMPRAS', 'COMPRAS', 'compras@cliente.com'),"
          " (5, 'FISCAL', 'NFE', 'Fiscal@Cliente.com')");
    p.sql("insert into pedidos (num_pedido, codigo_cliente) values (90, 5)");
    p.sql("insert into nf_saida (id_nf_saida, num_pedido, modelo, demi) values (1, 90, '65', '2026-03-15')");
    const QString pasta = p.dfe + QStringLiteral("nfce/");
    const QString chave = escreveDocumento(pasta, "nfce_simples_troco.xml", 55, QStringLiteral("2026-03-15T10:30:00-03:00"), 100);
    {
        // The inner block closes the file, which flushes it to disk before the screen looks for
        // it. The name must be the key followed by -nfe.pdf, beside the XML.
        QFile pdf(pasta + chave + QStringLiteral("-nfe.pdf"));
        ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
        pdf.write("%PDF-1.4\n");
    }
    p.sql(QStringLiteral("insert into nf_saida_envios (id_nf_saida, status, nnf, chave) values (1, 'AUTORIZADA', 55, '%1')")
              .arg(chave)
              .toUtf8()
              .constData());
    auto& w = p.janela<TfrmNfce>("TfrmNfce");
    w.lista();
    // The contact picker lists the NFE sector only; its row is picked.
    QStringList listados;
    // A repeating timer and not a single shot: the question comes before the picker, so the moment
    // the picker opens is not known in advance. The handler returns until the active modal window
    // is the picker.
    QTimer t;
    t.setInterval(0);
    QObject::connect(&t, &QTimer::timeout, [&] {
        auto* picker = dynamic_cast<registers::consultas::ui::TfrmClientes_Contato*>(QApplication::activeModalWidget());
        if (!picker)
            return;
        auto& q = p.banco.dm->dmgeral->qryClientes_Contatos;
        for (q.first(); !q.eof(); q.next())
            listados << q.fieldByName(QStringLiteral("email")).asString().trimmed();
        // The loop leaves the query past its last row, so it goes back to the first one before the
        // selection. Otherwise no contact would be current when the button handler runs.
        q.first();
        picker->btnSelecionarClick();
    });
    t.start();
    p.dialogs.answer(DialogButton::Ok);
    w.btnEmail->click();
    t.stop();
    EXPECT_EQ(p.dialogs.calls().first().text, QStringLiteral("Deseja enviar o xml para o email do cliente?"));
    EXPECT_EQ(listados, QStringList {QStringLiteral("Fiscal@Cliente.com")});
    // Must stop the test on failure, because first() is called next. The dialogs are printed with
    // it since the screen reports its reasons there.
    ASSERT_EQ(smtp.mails().size(), 1) << p.dialogs.texts().join(QLatin1Char('\n')).toStdString();
    const auto m = smtp.mails().first();
    EXPECT_EQ(m.rcptTo, QList<QByteArray> {"<fiscal@cliente.com>"});
    EXPECT_TRUE(m.data.contains((chave + QStringLiteral("-nfe.xml")).toLatin1()));
    EXPECT_TRUE(m.data.contains((chave + QStringLiteral("-nfe.pdf")).toLatin1()));
    EXPECT_EQ(invoicing::teste::assuntoEmail(m.data), QStringLiteral("NFCE nº 55 enviada por LOJA MODELO"))
        << m.data.left(800).toStdString();
}

// Takes an order past the cash desk and the identification so that the failure comes from building
// the invoice itself.
TEST(TelaNfce, AnIssueTheBuilderCannotSaveSaysSo)
{
    Programa p(QStringLiteral("nfce_builder"));
    p.sql("insert into clientes (id_cliente, nome, cpf) values (5, 'MARIA', '52998224725')");
    p.sql("insert into pedidos (num_pedido, codigo_cliente, total_liquido, situacao) values (61, 5, 10, 'ATENDIDO')");
    // This entry is what lets order 61 pass the cash desk check, without the setting used in the
    // cash entry test. It is also the one row that must remain at the end.
    p.sql("insert into caixa (tipo_registro, num_pedido, total) values ('VENDA', 61, 10)");
    auto& w = p.janela<TfrmNfce>("TfrmNfce");
    QTimer::singleShot(0, &w, [&] {
        // Index 2 demands a registered customer. MARIA's CPF is taken from the order into the
        // dialog, so the real save button accepts it and the issue carries on.
        w.gera()->cbbPresenca->setCurrentIndex(2);
        w.gera()->btnGravar->click();
    });
    EXPECT_FALSE(w.faz_nfce(61));
    // The order has no items: nothing is saved, and the screen says so after the builder's own reasons.
    EXPECT_EQ(ultimoTexto(p), QStringLiteral("Erro ao salvar a nota"));
    EXPECT_EQ(p.valor("select count(*) from nf_saida"), QStringLiteral("0"));
    EXPECT_EQ(p.valor("select count(*) from caixa"), QStringLiteral("1"));
}

// Each history as the program writes its rows, against the local authority: the alert after an order look-up,
// the NF-e save check, and what "Retransmitir" and "Excluir" may remove.
TEST(TelaNfce, TransmissionHistoriesDecideWhatIsKept)
{
    Programa p(QStringLiteral("nfce_historias"));
    const QString chave = QStringLiteral("35260311222333000181650010000000501000000504");
    struct Caso {
        const char* nome;
        const char* linhas;  // (status, cstat, chave) in the order written; %1 the key
        int consulta;        // the authority's answer when asked: 0 none scripted (it fails), -1 never asked
        bool autorizado;     // the alert and the save check see an authorised NFC-e
        // Whether retransmitting may remove the invoice. This is true only where the authority
        // answers that it does not know the key; a lookup that fails keeps the invoice, because it
        // may have been authorised all the same.
        bool removida;
        const char* status;  // the invoice's statuses afterwards
    };
    // The two "sem resposta" histories answered 217 and 100 start from the same rows and differ
    // only in that answer. With 217 the invoice can go. With 100 it stays, and its first row, the
    // one with the key, turns from ERRO to AUTORIZADA. Histories that already hold a final answer
    // are decided without asking.
    const Caso casos[] = {
        {"autorizada e depois erro", "('AUTORIZADA', '100', '%1'), ('ERRO', '0', null)", -1, true, false,
         "AUTORIZADA ERRO"},
        {"erro e depois autorizada", "('ERRO', null, '%1'), ('AUTORIZADA', '100', '%1')", -1, true, false,
         "ERRO AUTORIZADA"},
        {"sem resposta, a SEFAZ não conhece", "('ERRO', null, '%1'), ('ERRO', '0', null)", 217, false, true, ""},
        {"sem resposta, autorizada na SEFAZ", "('ERRO', null, '%1'), ('ERRO', '0', null)", 100, false, false,
         "AUTORIZADA ERRO"},
        {"sem resposta, a SEFAZ não responde", "('ERRO', null, '%1'), ('ERRO', '0', null)", 0, false, false, "ERRO ERRO"},
        {"denegada", "('DENEGADA', '110', '%1')", -1, false, false, "DENEGADA"},
        {"cancelada", "('AUTORIZADA', '100', '%1'), ('CANCELADA', '135', '%1')", -1, false, false,
         "AUTORIZADA CANCELADA"},
    };
    auto& w = p.janela<TfrmNfce>("TfrmNfce");
    int pedido = 500;
    for (const Caso& c : casos) {
        for (const bool retransmite : {false, true}) {
            SCOPED_TRACE(std::string(c.nome) + (retransmite ? " / Retransmitir" : " / Excluir"));
            // The number serves as order and invoice id alike and is new on every pass, so the
            // rows kept by earlier passes cannot mix with this one. The first history uses 501 and
            // 502, the last 513 and 514.
            ++pedido;
            p.sql(QStringLiteral("insert into pedidos (num_pedido) values (%1);"
                                 "insert into nf_saida (id_nf_saida, num_pedido, modelo, demi) values (%1, %1, '65', current_date);"
                                 "insert into nf_saida_pedidos (id_nf_saida, num_pedido) values (%1, %1);")
                      .arg(pedido)
                      .toUtf8()
                      .constData());
            QString linhas = QString::fromLatin1(c.linhas).arg(chave);
            // Puts the invoice id and number 50 in front of each tuple. In pass 505, ('ERRO', '0',
            // null) becomes (505, 50, 'ERRO', '0', null). This relies on each tuple starting with
            // a quoted status; one starting with null would be left without its first two values.
            linhas.replace(QStringLiteral("('"), QStringLiteral("(%1, 50, '").arg(pedido));
            p.sql((QStringLiteral("insert into nf_saida_envios (id_nf_saida, nnf, status, cstat, chave) values ") + linhas)
                      .toUtf8()
                      .constData());
            // Checked before any button is clicked, so it shows what the stored rows alone say.
            // That is why the history authorised only at the authority expects false here.
            EXPECT_EQ(pedidoGerouNfce(p.conn(), pedido), c.autorizado);
            GravacaoNfSaida g;
            g.pedido = QString::number(pedido);
            g.numPedido = pedido;
            g.natop = QStringLiteral("5102");
            // The minimal data may be refused for some other reason, so only the start of the
            // message is compared. No refusal at all becomes an empty text, which does not match
            // either.
            EXPECT_EQ(verificaGravacaoNfSaida(p.conn(), g).recusa.value_or(QString()).startsWith(u"Este pedido gerou NFC-e"),
                      c.autorizado);

            // The fake authority keeps the requests of all passes, so the count is taken before
            // the click and only the difference is judged.
            const qsizetype consultas = p.sefaz.pedidos(QStringLiteral("NfeConsultaProtocolo")).size();
            if (c.consulta == 217)
                p.sefaz.responder(QStringLiteral("NfeConsultaProtocolo"),
                                  fiscal::nfe::testing::FakeSefaz::retConsSitNFe(
                                      chave, 217, QStringLiteral("Rejeição: NF-e não consta na base de dados da SEFAZ")));
            else if (c.consulta == 100)
                p.sefaz.responder(QStringLiteral("NfeConsultaProtocolo"),
                                  fiscal::nfe::testing::FakeSefaz::retConsSitNFe(
                                      chave, 100, QStringLiteral("Autorizado o uso da NF-e"),
                                      fiscal::nfe::testing::FakeSefaz::protNFe(chave, 100, QStringLiteral("Autorizado o uso da NF-e"),
                                                                               QStringLiteral("135260000011111"), QStringLiteral("x"))));
            w.lista();
            // the row of the invoice, whichever status the list shows
            for (int l = 0; l < w.grdNfce->rowCount(); ++l) {
                w.qryNfce.setRecNo(l + 1);
                if (w.qryNfce.fieldByName(QStringLiteral("id_nf_saida")).asInteger() == pedido) {
                    w.grdNfce->setCurrentCell(l, 0);
                    break;
                }
            }
            p.dialogs.clear();
            p.dialogs.answer(DialogButton::Cancel);  // the deletion's question, and the identification after a retransmit
            if (retransmite)
                w.btnRetransmitir->click();
            else
                w.btnExcluir->click();
            // A lookup that fails still counts as one request, so 0 expects the same as 217 and
            // 100. Both buttons must ask, and just once, even though these histories have two
            // error rows.
            EXPECT_EQ(p.sefaz.pedidos(QStringLiteral("NfeConsultaProtocolo")).size() - consultas, c.consulta < 0 ? 0 : 1);
            // An invoice that has to stay must not be kept silently: the user gets at least one
            // dialog.
            if (!c.removida) {
                EXPECT_FALSE(p.dialogs.calls().isEmpty());
            }
            const bool removida = p.valor(QStringLiteral("select count(*) from nf_saida where id_nf_saida = %1").arg(pedido).toUtf8().constData())
                                  == QLatin1String("0");
            // "Excluir" asks first and was answered Cancel: only the retransmit removes what it may.
            EXPECT_EQ(removida, c.removida && retransmite);
            // For a removable history the remaining rows depend on the button, and the check above
            // covers that. Otherwise the statuses are joined in the order written, so a row added,
            // lost or changed shows up in the text.
            if (!c.removida) {
                EXPECT_EQ(p.valor(QStringLiteral("select coalesce(string_agg(trim(status), ' ' order by id_nf_saida_envio), '')"
                                                 " from nf_saida_envios where id_nf_saida = %1")
                                      .arg(pedido)
                                      .toUtf8()
                                      .constData()),
                          QString::fromLatin1(c.status));
            }
        }
    }
}
