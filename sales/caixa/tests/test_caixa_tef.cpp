// Card payments at the cash desk against a real PostgreSQL and the stand-in PayGo Web library: what
// a payment sends for each modality, a card sale recorded with its TEF data, a declined card, a stop
// between the approval and the recording, the reversal of a recorded card payment, cheques, the
// modality edit and the card choice.
#include "payments/tef/paygo/TZUDaTEFAPIClassPayGoWeb.h"
#include "payments/tef/paygo/ZUDaPayGoCodigos.h"
#include "payments/tef/paygo/ZUDaPayGoConstantes.h"
#include "payments/tef/TZUDaTEFArquivo.h"
#include "payments/tef/tests/FakePGWeb.h"
#include "payments/tef/txt/TZUDaTEFAPIClassTXT.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/ini/IniFile.h"
#include "shell/Gravacao.h"
#include "sales/caixa/BalcaoCaixa.h"
#include "sales/caixa/ui/BoletosCaixa.h"
#include "sales/caixa/GravacaoVenda.h"
#include "sales/caixa/ModalidadesCaixa.h"
#include "sales/caixa/PagamentoTef.h"
#include "sales/caixa/RegistroCaixa.h"
#include "sales/caixa/ui/TfrmCaixa.h"
#include "sales/caixa/ui/TfrmCaixa_Cartoes.h"
#include "sales/pdv/PagamentoTefPdv.h"
#include "shell/testing/ConexaoTeste.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

using namespace kiv::sales::caixa;
using namespace kiv::sales::caixa::ui;
using namespace kiv::payments::tef;
using namespace kiv::payments::tef::paygo;
using kiv::platform::Decimal;
using kiv::platform::db::Connection;

// Google Test finds PrintTo by argument-dependent lookup, so it has to live in the namespace of
// QString. The two macros open that namespace when Qt is built with one and expand to nothing
// otherwise. With it, a failed EXPECT_EQ on a QString shows readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// Amounts are written with a dot here ("12.5"), unlike the window fields, which take and show a
// comma ("65,00"). Going through text keeps the value exact, with no binary rounding on the way.
Decimal d(const char* s) { return Decimal::parse(QString::fromLatin1(s)); }

// The host's answer for an approved charge that waits for its confirmation.
void aprovar(Programa& p, const char* nsu = "000123")
{
    // Each info call prepares one field of the answer, and the tests follow some of them to the
    // database: INFO_AUTEXTREF becomes tef_nsu, INFO_AUTHSYST ("REDE") becomes tef_bandeira, and
    // the "AUT77" under 70 becomes tef_autorizacao. Changing a value here breaks the assertions
    // that repeat it.
    p.info(pw::INFO_REQNUM, "42");
    p.info(pw::INFO_AUTLOCREF, "LOC42");
    p.info(pw::INFO_AUTEXTREF, nsu);
    p.info(pw::INFO_VIRTMERCH, "LOJA1");
    p.info(pw::INFO_AUTHSYST, "REDE");
    p.info(pw::INFO_CNFREQ, "1");
    // This total is fixed: tests that charge 100, 30 or 10 get the same 6500 back, so it must not
    // be taken as a check of the amount that was sent.
    p.info(pw::INFO_TOTAMNT, "6500");
    p.info(49, "20240110123000");
    p.info(70, "AUT77");
    // The doubled backslashes make these escapes plain characters in the answer, not control
    // characters. The sale test expects "COMPROVANTE" followed by a real line break in the
    // database, so the conversion happens on the way there and is covered by that test.
    p.info(82, "COMPROVANTE\\x0D\\x0ACARTAO 5555********8884");
}

// Google Test builds a new fixture object for each test, so alertas and logs start empty and SetUp
// runs again. Inside one test everything is shared: tests that loop over cases on the same
// database have to undo their own rows between cases.
class CaixaTefTest : public kiv::shell::testing::ConexaoTeste {
public:
    void SetUp() override
    {
        criaBanco(QStringLiteral("caixatef"));
        // The tests depend on the wording and flags of these rows. The modality's description
        // (CREDITO, DEBITO, BANRI) and its tef flag (SIM, NAO, PERGUNTA) decide what a charge
        // sends. Order 5807 is one unit at 65, so its item, gross and net totals agree, and 65 is
        // the amount that covers it.
        sql("insert into empresa (razaosocial, fantasia, uf, tipo_titulo_default, juros_cartao)"
            " values ('LOJA KIV LTDA', 'LOJA KIV', 'SP', 1, 'LOJA');"
            "insert into usuarios (idusuario, nome) values (1, 'ANA');"
            "insert into modalidadepag (codigo, descricao, caixa, estoque, titulos, cheque, controla_recebiveis,"
            " tipo_modalidade, ativo, tef) values"
            " (1, 'DINHEIRO', 'SIM', 'SIM', 'NAO', 'NAO', 'NAO', 'NORMAL', 'SIM', 'NAO'),"
            " (2, 'CARTAO CREDITO', 'SIM', 'SIM', 'NAO', 'NAO', 'NAO', 'NORMAL', 'SIM', 'SIM'),"
            " (3, 'CARTAO DEBITO', 'SIM', 'SIM', 'NAO', 'NAO', 'NAO', 'NORMAL', 'SIM', 'SIM'),"
            " (4, 'BANRICOMPRAS DEBITO', 'SIM', 'SIM', 'NAO', 'NAO', 'NAO', 'NORMAL', 'SIM', 'SIM'),"
            " (5, 'DEBITO PERGUNTA', 'SIM', 'SIM', 'NAO', 'NAO', 'NAO', 'NORMAL', 'SIM', 'PERGUNTA'),"
            " (6, 'CHEQUE', 'SIM', 'SIM', 'NAO', 'SIM', 'NAO', 'NORMAL', 'SIM', 'NAO'),"
            " (7, 'CREDIARIO', 'SIM', 'SIM', 'SIM', 'NAO', 'NAO', 'NORMAL', 'SIM', 'NAO');"
            "insert into condicaopag (codigo, descricao, parcelas, diasprimparc, diasdemaisparc, cobranca, ativo) values"
            " (1, 'A VISTA', 0, 0, 0, 'NAO', 'SIM');"
            "insert into clientes (id_cliente, nome, ativo, cpf) values (5, 'MARIA', 'SIM', '11144477735');"
            "insert into localizatitulo (codigo, descricao, dias) values (1, 'BANCO', 0), (2, 'CARTEIRA', 0);"
            "insert into tipostitulo (codigo, descricao, soma_credito) values (1, 'DUPLICATA', 'SIM'), (2, 'CHEQUE', 'NAO');"
            "insert into operacaocobranca (codigo, descricao) values (1, 'CARTEIRA');"
            "insert into marca (codigo, marca) values (1, 'ACME');"
            "insert into produtos (id_produto, codigo_produto, descricao, codigo_grupo1) values (10, 'P10', 'PARAFUSO', 1);"
            "insert into estoque (codigo, codigo_marca, estoque, estoque_oferta, preco_varejo, preco_atacado, preco_custo,"
            " qtde_desconto, desconto_varejo, desconto_atacado) values (10, 1, 10, 0, 65, 60, 30, 0, 0, 0);"
            "insert into pedidos (num_pedido, data_pedido, codigo_cliente, codigo_vendedor, codigo_cond_pag, situacao,"
            " total_bruto, total_liquido, valor_frete, tipo_entrega, origem, tipo_venda) values"
            " (5807, current_date, 5, 3, 1, 'NAO ATENDIDO', 65, 65, 0, 'RETIRA', 'BALCAO', 'PEDIDO');"
            "insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, preco, desconto, total)"
            " values (5807, 1, 10, 1, 1, 65, 0, 65);");
        // Opens the register of user 1 with a zero opening amount. It needs the user inserted
        // above, and the sales built by venda() carry the returned register. Tests reach its row
        // through tipo_registro = 'ABERTURA', for instance to close it.
        caixa = abreCaixa(*conn, 1, Decimal()).caixa;
        // A fatal failure in SetUp makes Google Test skip the test body, so no test runs on
        // without an open register.
        ASSERT_NE(caixa.idCaixa, 0);
    }




    // The program's TEF component as the invoicing module and the cash wiring set it up, in the
    // stand-in library's program folder.
    struct Tef {
        // The lambdas set below capture this, and the services keep the address of componente, so
        // a Tef must stay where it was built: copying or moving it would leave them pointing at
        // the old object.
        Tef(CaixaTefTest& t, Programa& programa, ConfiguracaoTef configuracao = {})
            : p(programa), componente(programa.pasta()), cfg(std::move(configuracao))
        {
            componente.QuandoFinalizarOperacao = [](TZUDaTEFResp&) {};
            componente.QuandoExibirMensagem = [this](const QString& m, TZUDaTEFAPITela, int) { mensagens << m; };
            // Any menu the client raises is answered with its first item, so an operation never
            // waits for an operator.
            componente.QuandoPerguntarMenu = [](const QString&, const QStringList&, int& item) { item = 0; };
            // Accepts the field with whatever value it already holds: only the validated flag is
            // set, and the value and the last flag are left alone.
            componente.QuandoPerguntarCampo = [](const TZUDaTEFAPIDefinicaoCampo&, QString&, bool& validado, bool&) {
                validado = true;
            };
            // Tells the client whether a stored sale holds the charge of this document. At a start
            // this separates a pending charge that has to be undone from one that must be kept,
            // which the stop tests below check both ways.
            componente.QuandoVerificarVendaGravada = [this, &t](const QString& documento) {
                return vendaTefGuardada(*t.conn, componente, documento);
            };
            s = std::make_shared<ServicosTef>();
            s->tef = &componente;
            s->conn = t.conn.get();
            // The configuration is read through cfg at each call and returned as a copy, so the
            // services see the value cfg has at that moment.
            s->configuracao = [this] { return cfg; };
            // Records each question and answers with resposta. A test that wants a refusal sets
            // resposta to false after building the Tef and before the charge.
            s->confirma = [this](const QString& pergunta) {
                perguntas << pergunta;
                return resposta;
            };
            s->mensagem = [this](const QString& m) { caixas << m; };
            // Only the preview flag of each printed report is kept, so tests can tell that
            // something was printed but not what it said.
            s->saida = [this](kiv::platform::report::Report&, bool previa, const QString&) { impressos << previa; };
            // Has to come after s->tef and s->configuracao are set, because it reads the settings
            // and applies them to the component. The client object reached through TEF() on the
            // next line is the one chosen here.
            configura_tef(*s);
            // static_cast does no check at run time, so this helper only fits a configuration that
            // selects the PayGo Web client. Replacing Aguardar with an empty function takes the
            // real waiting out of the tests.
            static_cast<TZUDaTEFAPIClassPayGoWeb&>(componente.TEF()).TEFPayGoAPI().Aguardar = [](int) {};
        }
        void iniciar()
        {
            // The calls made while starting are thrown away, so later counts and searches in
            // lidas() see only what the test itself caused. Tests that want to see what a start
            // sends call inicializa_tef directly instead.
            inicializa_tef(*s);
            p.limparChamadas();
        }
        // A reference, so the Programa must outlive the Tef. The restart tests use this: they
        // destroy one Tef and build another on the same Programa, which keeps the work folder and
        // the prepared answers.
        Programa& p;
        TZUDaTEFAPI componente;
        ConfiguracaoTef cfg;
        std::shared_ptr<ServicosTef> s;
        QStringList mensagens, perguntas, caixas;
        QList<bool> impressos;
        bool resposta = true;
    };

    ServicosCaixa servicos(Tef& tef)
    {
        ServicosCaixa s;
        // Every window built from these services works on the fixture's own connection. A test
        // that needs a second till or station replaces conn with a connection of its own.
        s.conn = conn.get();
        s.usuario = [] { return UsuarioCaixa {1, QStringLiteral("ANA"), QString()}; };
        s.alerta = [this](const QString&, const QString& texto) { alertas << texto; };
        // Any yes/no question a window asks through this hook gets yes. It is separate from
        // tef.resposta, which answers the questions of the card payment.
        s.confirma = [](const QString&, const QString&) { return true; };
        // One log entry is flattened to "table|description|reason", the form the modality edit
        // test compares as a whole.
        s.gravaLog = [this](const QString& tabela, const QString& descricao, const QString& motivo) {
            logs << tabela + QLatin1Char('|') + descricao + QLatin1Char('|') + motivo;
        };
        s.tef = tef.s;
        return s;
    }

    // Order 5807 (65,00) in one line of the modality.
    VendaCaixa venda(int modalidade, const char* valor = "65")
    {
        // hora is left unset. Tests that save through the recording window can leave it so, while
        // tests that call gravaVenda themselves fill it first.
        VendaCaixa v;
        v.caixa = caixa;
        v.idUsuario = 1;
        v.numPedido = 5807;
        // The totals stay at 65 whatever valor says. With a smaller amount the line covers only a
        // part, and the test adds the rest: venda(2, "30") is completed by a line of 35.
        v.totalPedido = v.totalLiquido = v.totalParcial = d("65");
        v.idCondicao = 1;
        LinhaPagamento l;
        l.idModalidade = modalidade;
        l.valor = d(valor);
        v.linhas = {l};
        return v;
    }

    QStringList arquivosTef(Programa& p)
    {
        // The folder name is appended without a separator, so pasta() has to end with one. Only
        // the "ZUDa_*.tef" files count as charges still in the journal; the ".jnl" file that the
        // cut approval test writes does not match.
        return QDir(p.pasta() + QStringLiteral("tef")).entryList({QStringLiteral("ZUDa_*.tef")}, QDir::Files);
    }

    Caixa caixa;
    QStringList alertas, logs;
};

} // namespace

// The cash desk's boleto: at the "BANCO_PADRAO" account the title is numbered there and its boleto
// built by finance's routine; an unknown bank name is refused before the title is touched; no
// setting leaves the title's own account.
TEST_F(CaixaTefTest, BoletoDoCaixaNoBancoPadrao)
{
    // Titles 70 and 71 are the two instalments of one order and get their boletos in turn. Title
    // 72 belongs to another order and has to come through the refused case and the case with no
    // setting unchanged.
    sql("insert into bancos (codigo, banco, carteira) values (9, 'SICREDI', '1');"
        "insert into contas_receber (id_contas_receber, titulo, id_cliente, valor, data_vencimento, data_emissao, status)"
        " values (70, '000005807-001/002', 5, 32.50, current_date + 30, current_date, 'NORMAL'),"
        " (71, '000005807-002/002', 5, 32.50, current_date + 60, current_date, 'NORMAL'),"
        " (72, '000005900-001/001', 5, 10, current_date + 30, current_date, 'NORMAL')");
    kiv::finance::receber::TDMFinanceiro fin(*conn);
    QString banco;
    // banco is captured by reference, so each case changes the setting without building
    // BoletosCaixa again. The setting is therefore read when a boleto is made and not when the
    // object is created.
    BoletosCaixa boletos(*conn, fin, [&banco] { return banco; });
    // numerado is "account|number at the bank|boleto state", and "||" means that all three columns
    // are empty. The order of the cases matters: title 70 takes number 1 of account 9, so title 71
    // must get number 2.
    const struct {
        const char* banco;
        int titulo;
        const char* erro;
        const char* numerado;
    } casos[] = {
        {"SICREDI", 70, "", "9|1|GERADO"},
        {"SICREDI", 71, "", "9|2|GERADO"},
        {"XPTO", 72, "Banco padrão nas configurações locais inválido", "||"},
        {"", 72, "", "||"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.titulo);
        banco = QString::fromLatin1(c.banco);
        QString erro;
        // The exception becomes plain text, so one comparison covers both success (empty text) and
        // refusal, and the row is checked afterwards in both cases.
        try {
            boletos.geraBoleto(c.titulo, false);
        } catch (const std::exception& e) {
            erro = QString::fromUtf8(e.what());
        }
        EXPECT_EQ(erro, QString::fromUtf8(c.erro));
        EXPECT_EQ(conn->selectValue(QStringLiteral("select coalesce(id_banco::text, '') || '|' || coalesce(numero_no_banco, '') || '|'"
                                                   " || coalesce(boleto, '') from contas_receber where id_contas_receber = :i"),
                                    {{QStringLiteral("i"), c.titulo}})
                      .toString(),
                  QString::fromLatin1(c.numerado));
        if (erro.isEmpty()) {
            // The list must hold one boleto after each success. If boletos piled up between calls,
            // title 71 would show two here.
            EXPECT_EQ(fin.ZUDaBoleto1.ListadeBoletos().Count(), 1);
        }
    }
}

TEST_F(CaixaTefTest, WhatAPaymentSendsForEachModality)
{
    struct Caso {
        const char* nome;
        int modalidade;
        int parcelas;
        const char* juros;
        QStringList presentes, ausentes;
    };
    // lidas() is the text of the calls the library received, so a parameter is looked for as
    // "PW_iAddParam(60,3)". A prefix such as "PW_iAddParam(59," in ausentes matches any value,
    // which proves that the parameter was not sent at all.
    const QString p = QStringLiteral("PW_iAddParam");
    // Parameter 60 carries the instalments: 3 gives (60,3), 0 is raised to (60,1), and debit
    // ignores the 4 it is given and sends (60,1). For credit in instalments parameter 59 follows
    // juros_cartao: LOJA sends 2, EMITENTE sends 4. Modality 4 contains both BANRI and DEBITO and
    // must not send the 59 and 41 of ordinary debit, so BANRI has to be tested first.
    const Caso casos[] = {
        {"credit, no instalments counts as one", 2, 0, "EMITENTE", {p + "(59,1)", p + "(60,1)", p + "(41,1)", p + "(53,AUT1)"}, {}},
        {"credit in instalments, store's interest", 2, 3, "LOJA", {p + "(59,2)", p + "(60,3)"}, {}},
        {"credit in instalments, issuer's interest", 2, 3, "EMITENTE", {p + "(59,4)", p + "(60,3)"}, {}},
        {"debit", 3, 4, "EMITENTE", {p + "(59,1)", p + "(60,1)", p + "(41,2)"}, {}},
        {"BANRI before DEBITO", 4, 2, "LOJA", {p + "(60,1)"}, {p + "(59,", p + "(41,"}},
        {"asked by the library", 5, 3, "LOJA", {}, {p + "(59,", p + "(60,", p + "(41,"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        (void)conn->exec(QStringLiteral("update empresa set juros_cartao = :j"), {{QStringLiteral("j"), QString::fromLatin1(c.juros)}},
                         kiv::platform::db::Repeat::Never);
        Programa programa;
        // The fields are given by position. "AUT1" comes back as parameter 53 in the first case,
        // and the final true turns on automatic confirmation; the next test passes false there and
        // gets a question.
        Tef tef(*this, programa, ConfiguracaoTef {QStringLiteral("AUT1"), 0, 1, true});
        tef.iniciar();
        // Prepared after iniciar, so the approval is there for the charge below and does not mix
        // with what the start itself exchanges.
        aprovar(programa);
        EXPECT_TRUE(pagamento_tef(*tef.s, c.modalidade, c.parcelas, d("100"), QStringLiteral("CAIXA-1-X")));
        const QString lidas = programa.lidas();
        for (const QString& s : c.presentes) {
            EXPECT_TRUE(lidas.contains(s)) << s.toStdString() << " in " << lidas.toStdString();
        }
        for (const QString& s : c.ausentes) {
            EXPECT_FALSE(lidas.contains(s)) << s.toStdString() << " in " << lidas.toStdString();
        }
        // Confirmed automatically: no question, and the pin-pad tells the customer.
        EXPECT_TRUE(tef.perguntas.isEmpty());
        // The bracket is left open after the code because the arguments that follow are of no
        // interest here; the comma keeps the code from matching a longer number.
        EXPECT_TRUE(lidas.contains(QStringLiteral("PW_iConfirmation(%1,").arg(PWCNF_CNF_AUTO))) << lidas.toStdString();
        EXPECT_TRUE(lidas.contains(QStringLiteral("Pagamento realizado com sucesso"))) << lidas.toStdString();
    }
}

TEST_F(CaixaTefTest, ConfirmationAskedWhenNotAutomatic)
{
    // Both answers start from the same approval by the host. "No" must therefore send a reversal
    // code for a charge already approved, make pagamento_tef return false and show the error on
    // the pin-pad.
    for (const bool sim : {true, false}) {
        SCOPED_TRACE(sim);
        Programa programa;
        Tef tef(*this, programa, ConfiguracaoTef {QString(), 0, 1, false});
        tef.resposta = sim;
        tef.iniciar();
        aprovar(programa);
        EXPECT_EQ(pagamento_tef(*tef.s, 2, 1, d("10"), QStringLiteral("CAIXA-1-Y")), sim);
        // Comparing the whole list also proves that the question is asked exactly once.
        EXPECT_EQ(tef.perguntas, QStringList {QStringLiteral("Confirma a Transação ?")});
        const QString lidas = programa.lidas();
        EXPECT_TRUE(lidas.contains(QStringLiteral("PW_iConfirmation(%1,").arg(sim ? PWCNF_CNF_MANU_AUT : PWCNF_REV_MANU_AUT)))
            << lidas.toStdString();
        EXPECT_TRUE(lidas.contains(sim ? QStringLiteral("Pagamento realizado com sucesso") : QStringLiteral("Erro no pagamento")))
            << lidas.toStdString();
    }
}

TEST_F(CaixaTefTest, CardSaleRecordedWithItsTefData)
{
    Programa programa;
    Tef tef(*this, programa);
    tef.iniciar();
    aprovar(programa);
    VendaCaixa vc = venda(2);
    // The window writes its results back into vc, as the check of vc.linhas further down shows, so
    // vc must outlive the window.
    TfrmCaixa_Grava janela(servicos(tef), vc, PedidoCaixa(), false);
    // The save is called directly and the window is never shown; its outcome is read from
    // result().
    janela.grava();
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_TRUE(alertas.isEmpty()) << alertas.join(u'\n').toStdString();
    const auto r = conn->exec(QStringLiteral("select cm.valor, cm.tef_nsu, cm.tef_autorizacao, cm.tef_bandeira,"
                                             " cm.tef_comprovante_cli from caixa_modalidades cm join caixa c on c.id_caixa = cm.id_caixa"
                                             " where c.num_pedido = 5807 and c.tipo_registro = 'VENDA'"),
                              {}, kiv::platform::db::Repeat::IfSafe);
    // Fatal on purpose: the column checks below read row 0 and make no sense without exactly one
    // sale line.
    ASSERT_EQ(r.rows(), 1);
    EXPECT_EQ(Decimal::parse(r.text(0, 0)), d("65"));
    EXPECT_EQ(r.text(0, 1), QStringLiteral("000123"));
    EXPECT_EQ(r.text(0, 2), QStringLiteral("AUT77"));
    EXPECT_EQ(r.text(0, 3), QStringLiteral("REDE"));
    EXPECT_TRUE(r.text(0, 4).startsWith(QStringLiteral("COMPROVANTE\n"))) << r.text(0, 4).toStdString();
    EXPECT_EQ(vc.linhas.first().ok, QStringLiteral("SIM"));
    // The sale is committed: its charge left the journal and its receipt was printed.
    EXPECT_EQ(arquivosTef(programa), QStringList());
    EXPECT_FALSE(tef.impressos.isEmpty());
    EXPECT_EQ(v(QStringLiteral("select trim(situacao) from pedidos where num_pedido = 5807")), QStringLiteral("ATENDIDO"));
}

TEST_F(CaixaTefTest, DeclinedCardRecordsNothing)
{
    Programa programa;
    Tef tef(*this, programa);
    tef.iniciar();
    // Only the cancel result is prepared, without any approval fields, so the charge ends with
    // nothing to confirm. The missing PW_iConfirmation below checks exactly that.
    programa.terminar(pw::RET_CANCEL);
    VendaCaixa vc = venda(2);
    TfrmCaixa_Grava janela(servicos(tef), vc, PedidoCaixa(), false);
    janela.grava();
    EXPECT_NE(janela.result(), QDialog::Accepted);
    EXPECT_EQ(alertas, QStringList {QStringLiteral("Não foi processado todos os pagamentos")});
    EXPECT_EQ(vc.linhas.first().ok, QStringLiteral("NAO"));
    // The button has to stay usable, as saving again is how the cashier retries the refused line.
    EXPECT_TRUE(janela.btn1->isEnabled());
    EXPECT_EQ(v(QStringLiteral("select count(*) from caixa where num_pedido = 5807")), QStringLiteral("0"));
    EXPECT_EQ(v(QStringLiteral("select count(*) from caixa_modalidades")), QStringLiteral("0"));
    EXPECT_FALSE(programa.lidas().contains(QStringLiteral("PW_iConfirmation(")));
    // A declined payment puts nothing on the pin-pad from the point of sale.
    EXPECT_FALSE(programa.lidas().contains(QStringLiteral("Pagamento realizado")));
}

// Two card lines, the second declined: the first stays taken, and "Gravar" again sends only the
// second; the two charges are 1.5 s apart.
TEST_F(CaixaTefTest, SecondCardDeclinedThenOnlyItIsSentAgain)
{
    Programa programa;
    Tef tef(*this, programa);
    tef.iniciar();
    aprovar(programa, "000201");
    // Results are used in the order they are queued. The explicit RET_OK belongs to the first
    // charge; without it the first charge would take the RET_CANCEL meant for the second.
    programa.terminar(pw::RET_OK);
    programa.terminar(pw::RET_CANCEL);
    VendaCaixa vc = venda(2, "30");
    LinhaPagamento debito;
    debito.idModalidade = 3;
    debito.valor = d("35");
    // 30 + 35 = 65 covers the order exactly, so the refused card is the only reason the sale is
    // not recorded.
    vc.linhas.append(debito);
    TfrmCaixa_Grava janela(servicos(tef), vc, PedidoCaixa(), false);
    QList<int> pausas;
    // Records the pause instead of waiting. Two charges give one pause of 1500, which shows that
    // the wait lies between charges and not after each one.
    janela.aguarda = [&pausas](int ms) { pausas << ms; };
    janela.grava();
    EXPECT_EQ(pausas, QList<int> {1500});
    EXPECT_EQ(vc.linhas[0].ok, QStringLiteral("SIM"));
    EXPECT_EQ(vc.linhas[1].ok, QStringLiteral("NAO"));
    EXPECT_EQ(v(QStringLiteral("select count(*) from caixa where num_pedido = 5807")), QStringLiteral("0"));
    // A new approval with its own NSU, so the final query can tell which attempt each line came
    // from.
    aprovar(programa, "000202");
    programa.limparChamadas();
    janela.grava();
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_EQ(programa.lidas().count(QStringLiteral("PW_iNewTransac(33);")), 1) << programa.lidas().toStdString();
    // "000201" comes from the first attempt and "000202" from the second. If the first card had
    // been charged again, its line would carry the later NSU.
    EXPECT_EQ(v(QStringLiteral("select string_agg(tef_nsu, ',' order by id_caixa_modalidades) from caixa_modalidades")),
              QStringLiteral("000201,000202"));
}

// The cash desk keeps what was charged when the recording fails, so "C&onfirmar" again does not
// charge the card twice; dropping the order undoes the charge at the acquirer.
TEST_F(CaixaTefTest, CashDeskKeepsTheChargeOfAnUnrecordedSaleAndUndoesItWhenDropped)
{
    Programa programa;
    Tef tef(*this, programa);
    tef.iniciar();
    aprovar(programa, "000301");
    ServicosCaixa s = servicos(tef);
    s.aberturaCaixa = [] { return QStringLiteral("Desconectado"); };
    s.liberacao = [](const QString&, const QString&, const QString&) { return true; };
    // The desk is built from a copy of the services, so the hooks above have to be set on s before
    // this line.
    TfrmCaixa desk(s);
    desk.aguardaCobrancas = [](int) {};
    desk.show();
    desk.edt1->setText(QStringLiteral("5807"));
    desk.pesquisaPedido();
    desk.dblkcbbModalidade->setCurrentIndex(desk.dblkcbbModalidade->findData(QStringLiteral("2")));
    desk.Edit5->setText(QStringLiteral("65,00"));
    // Adding the line that covers the order confirms it: the recording window opens. The card is
    // charged, then the register is closed under it, so the recording is refused; the window is left.
    bool abriu = false;
    // adiciona() opens the recording window modally and does not return until it closes. The timer
    // has to be armed beforehand; it then fires inside the window's own event loop, where the test
    // can act on it.
    QTimer::singleShot(0, [this, &abriu] {
        auto* grava = dynamic_cast<TfrmCaixa_Grava*>(QApplication::activeModalWidget());
        abriu = grava != nullptr;
        // If some other modal window came up, such as an error, it is closed here. Otherwise
        // adiciona() would never return and the test would hang.
        if (auto* m = QApplication::activeModalWidget(); m && !grava)
            m->close();
        if (!grava)
            return;
        // The register was still open when the order was called up and the window appeared, so the
        // charge goes through. Only the recording then finds the register closed, which gives the
        // state this test needs: a card approved for a sale that was not saved.
        sql("update caixa set hora_fechamento = '18:00' where tipo_registro = 'ABERTURA'");
        grava->grava();
        // The failed save leaves the window open, so it has to be dismissed for adiciona() to
        // return with the charged line.
        grava->reject();
    });
    desk.adiciona();
    EXPECT_TRUE(abriu) << alertas.join(u'\n').toStdString();
    EXPECT_TRUE(alertas.contains(QStringLiteral("Caixa não está aberto"))) << alertas.join(u'\n').toStdString();
    ASSERT_EQ(desk.linhas().size(), 1);
    EXPECT_EQ(desk.linhas().first().ok, QStringLiteral("SIM"));
    EXPECT_EQ(desk.linhas().first().nsu, QStringLiteral("000301"));
    EXPECT_EQ(programa.lidas().count(QStringLiteral("PW_iNewTransac(33);")), 1);
    programa.limparChamadas();
    // An answer for the reversal that cancela() sends, with an NSU of its own so that it cannot be
    // confused with the charge's "000301".
    programa.info(pw::INFO_AUTEXTREF, "000399");
    desk.cancela();
    EXPECT_TRUE(programa.lidas().contains(QStringLiteral("PW_iNewTransac(34);"))) << programa.lidas().toStdString();
    EXPECT_TRUE(desk.linhas().isEmpty());
    EXPECT_EQ(v(QStringLiteral("select count(*) from caixa where num_pedido = 5807")), QStringLiteral("0"));
}

// The order's total changes at the counter after its PIX was received: the save is refused, the cash
// desk reads the order again and keeps the PIX; the cashier finishes with another line for the rest,
// or cancels, which leaves the PIX in the journal for the operator instead of blocking the till.
TEST_F(CaixaTefTest, OrderChangedAfterItsPixWasReceived)
{
    sql("insert into modalidadepag (codigo, descricao, caixa, estoque, titulos, cheque, controla_recebiveis,"
        " tipo_modalidade, ativo, tef) values (8, 'PIX', 'SIM', 'SIM', 'NAO', 'NAO', 'NAO', 'PIX', 'SIM', 'NAO')");
    // A second connection plays the counter. Its update is committed on its own and is visible to
    // the till's next read.
    auto outra = conecta();
    struct Caso {
        const char* nome;
        const char* total;
        const char* falta;    // what the cash desk asks for after reading the order again
        bool termina;         // with a cash line for the rest; else cancelled
        const char* diario;
    };
    // The missing amount is the new total less the PIX already received: 80 - 65 = 15,00. With a
    // total of 50 the difference is negative and the field shows 0,00, so no line can make the
    // sums agree and the cashier can only cancel.
    const Caso casos[] = {
        {"total maior", "80", "15,00", true, "PIX VENDA 65.00"},
        {"total menor", "50", "0,00", false, "PIX SEM VENDA 65.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Programa programa;
        Tef tef(*this, programa);
        ServicosCaixa s = servicos(tef);
        s.aberturaCaixa = [] { return QStringLiteral("Desconectado"); };
        // Takes the place of the PIX window. It writes the charge and its payment to the journal
        // as a received PIX would, and then changes the order's total, so the change falls between
        // the payment and the save.
        s.tomaPagamento = [&](LinhaPagamento& linha, const ContextoPix& contexto, QWidget*) {
            registraCobrancaPix(*conn, QStringLiteral("txid-pedido-alterado"), 0, linha.valor, contexto);
            registraPagamentoPix(*conn, QStringLiteral("txid-pedido-alterado"), QStringLiteral("E2E-ALTERADO"), linha.valor);
            // The line carries the same identifier that was registered with the payment, which
            // ties the sale line to its journal entry.
            linha.nsu = QStringLiteral("E2E-ALTERADO");
            // Meanwhile the counter changes the order.
            (void)outra->exec(QStringLiteral("update pedidos set total_bruto = :t, total_liquido = :t where num_pedido = 5807"),
                              {{QStringLiteral("t"), QString::fromLatin1(c.total)}}, kiv::platform::db::Repeat::Never);
            return true;
        };
        TfrmCaixa desk(s);
        desk.show();
        desk.edt1->setText(QStringLiteral("5807"));
        desk.pesquisaPedido();
        // Arms the next recording window before adiciona() opens it modally. A save that works
        // closes the window by itself, so reject() is called only while it is still visible.
        const auto grava = [](bool reject) {
            QTimer::singleShot(0, [reject] {
                if (auto* g = dynamic_cast<TfrmCaixa_Grava*>(QApplication::activeModalWidget())) {
                    g->grava();
                    if (reject && g->isVisible())
                        g->reject();
                }
            });
        };
        desk.dblkcbbModalidade->setCurrentIndex(desk.dblkcbbModalidade->findData(QStringLiteral("8")));
        desk.Edit5->setText(QStringLiteral("65,00"));
        // Clears the alerts of the previous case, so contains() and last() below speak only of
        // this save.
        alertas.clear();
        grava(true);
        desk.adiciona();
        EXPECT_TRUE(alertas.contains(kiv::shell::kRegistroAlterado)) << alertas.join(u'\n').toStdString();
        EXPECT_EQ(alertas.last(), QStringLiteral("O pedido 5807 foi alterado no balcão: o total passou de R$ 65,00 para R$ %1,00."
                                                 " Os pagamentos da lista foram mantidos; ajuste os outros pagamentos e grave de novo.")
                                      .arg(QString::fromLatin1(c.total)));
        EXPECT_EQ(desk.Edit5->text(), QString::fromLatin1(c.falta));
        ASSERT_EQ(desk.linhas().size(), 1);
        EXPECT_EQ(desk.linhas().first().ok, QStringLiteral("SIM"));
        if (c.termina) {
            desk.dblkcbbModalidade->setCurrentIndex(desk.dblkcbbModalidade->findData(QStringLiteral("1")));
            desk.Edit5->setText(QString::fromLatin1(c.falta));
            grava(false);
            desk.adiciona();
            // The PIX keeps its 65 and the cash line adds 15, which together make the new total of
            // 80 that the next check reads from the register.
            EXPECT_EQ(v(QStringLiteral("select string_agg(id_modalidade_pagamento || '=' || valor, ' ' order by id_modalidade_pagamento)"
                                       " from caixa_modalidades")),
                      QStringLiteral("1=15.00 8=65.00"));
            EXPECT_EQ(v(QStringLiteral("select total from caixa where tipo_registro = 'VENDA'")), QStringLiteral("80.00"));
        } else {
            desk.cancela();
            EXPECT_EQ(v(QStringLiteral("select count(*) from caixa where tipo_registro = 'VENDA'")), QStringLiteral("0"));
            EXPECT_TRUE(desk.linhas().isEmpty());
        }
        // With a recorded sale the journal entry becomes "VENDA". After the cancel it becomes "SEM
        // VENDA": the money was received, so the entry stays for someone to settle.
        EXPECT_EQ(v(QStringLiteral("select tipo || ' ' || situacao || ' ' || valor_pago from diario_pagamentos")),
                  QString::fromLatin1(c.diario));
        // Both cases share one database, so the order goes back to 65 and unsold here. The
        // modality lines are deleted before the register rows they refer to.
        sql("delete from caixa_modalidades; delete from caixa where tipo_registro = 'VENDA'; delete from diario_pagamentos;"
            " delete from estoque_movimentacao; update pedidos set situacao = 'NAO ATENDIDO', total_bruto = 65, total_liquido = 65");
    }
}

// Two tills calling up one order: the second is refused before it can take a payment, and takes the
// order once the first lets go of it.
TEST_F(CaixaTefTest, TwoTillsCallingUpOneOrder)
{
    Programa programa;
    Tef tef(*this, programa);
    sql("insert into usuarios (idusuario, nome) values (2, 'BIA')");
    // The second till needs a connection of its own, as a real one has. PostgreSQL does not make a
    // session wait for its own locks, so two windows on one connection could not show a conflict
    // between tills.
    auto outra = conecta();
    ASSERT_NE(abreCaixa(*outra, 2, Decimal()).caixa.idCaixa, 0);
    ServicosCaixa s2 = servicos(tef);
    s2.conn = outra.get();
    s2.usuario = [] { return UsuarioCaixa {2, QStringLiteral("BIA"), QString()}; };
    auto primeiro = std::make_unique<TfrmCaixa>(servicos(tef));
    TfrmCaixa segundo(s2);
    primeiro->edt1->setText(QStringLiteral("5807"));
    primeiro->pesquisaPedido();
    primeiro->pesquisaPedido();   // called up again on its own till: still its own
    EXPECT_EQ(primeiro->Edit2->text(), QStringLiteral("MARIA"));
    segundo.edt1->setText(QStringLiteral("5807"));
    segundo.pesquisaPedido();
    EXPECT_EQ(alertas.last(), kPedidoEmOutroCaixa);
    EXPECT_EQ(segundo.Edit2->text(), QString());
    // Cancelling releases the order. The second till then calls it up with the number still in its
    // field and without being reopened.
    primeiro->cancela();
    alertas.clear();
    segundo.pesquisaPedido();
    EXPECT_EQ(segundo.Edit2->text(), QStringLiteral("MARIA")) << alertas.join(u'\n').toStdString();
}

// A stop after the approval and before the recording leaves the charge in the journal: the next
// start undoes it, as no sale holds it; once the sale holds it nothing is sent.
// A stop between the card approval and the recording: the payments journal holds the approved line
// from the approval on; at the restart the TEF client undoes the charge of a sale never recorded and
// the settlement marks its line undone, once; a recorded sale's line is held by the sale.
TEST_F(CaixaTefTest, StopBetweenApprovalAndRecordingUndoesTheCharge)
{
    // Flattens the journal to one line of text per entry. An approved card not yet sold reads
    // "CARTAO PAGA 000123 65.00", then the register number and "-"; the last field turns into the
    // register entry's id once a sale holds it.
    const auto diario = [this] {
        return v(QStringLiteral("select string_agg(tipo || ' ' || situacao || ' ' || nsu || ' ' || valor || ' ' || num_caixa"
                                " || ' ' || coalesce(id_caixa::text, '-'), '; ' order by id_diario_pagamento) from diario_pagamentos"));
    };
    // The document in this context is the same text given to pagamento_tef, so the journal line
    // and the card charge name the same sale.
    const ContextoPix contexto {QStringLiteral("CAIXA"), QStringLiteral("CAIXA-1-Z"), 5807, caixa.numCaixa, 1};
    const QString numCaixa = QString::number(caixa.numCaixa);
    for (const bool gravada : {false, true}) {
        SCOPED_TRACE(gravada);
        // Declared outside the inner block, so the work folder survives when the Tef is destroyed.
        // That is what makes the next Tef behave like the program started again after a stop.
        Programa programa;
        QString idCaixa = QStringLiteral("-");
        {
            Tef tef(*this, programa);
            tef.iniciar();
            aprovar(programa);
            VendaCaixa vc = venda(2);
            ASSERT_TRUE(pagamento_tef(*tef.s, 2, 1, d("65"), QStringLiteral("CAIXA-1-Z"), contexto));
            EXPECT_EQ(diario(), QStringLiteral("CARTAO PAGA 000123 65.00 %1 -").arg(numCaixa));
            // The sale is saved with gravaVenda and not through the window, because a save through
            // the window also clears the charge from the TEF files. Here the stop has to fall
            // between those two steps.
            if (gravada) {
                const DadosTef dados = dadosUltimaResposta(tef.componente);
                vc.linhas[0].ok = QStringLiteral("SIM");
                vc.linhas[0].nsu = dados.nsu;
                vc.linhas[0].bandeira = dados.bandeira;
                vc.hora = QStringLiteral("10:00:00");
                const auto r = gravaVenda(*conn, vc, {});
                ASSERT_EQ(r.erro, QString());
                idCaixa = QString::number(r.idCaixa);
            }
            ASSERT_EQ(arquivosTef(programa).size(), 1);
        } // the program stops before clearing the journal
        const QString antes = diario();
        EXPECT_EQ(antes, QStringLiteral("CARTAO %1 000123 65.00 %2 %3").arg(gravada ? QStringLiteral("VENDA") : QStringLiteral("PAGA"), numCaixa, idCaixa));
        // The answer for the reversal that the first restart may send. The client built next is
        // never started, so the answer is still waiting when the restarts begin.
        programa.info(pw::INFO_REQNUM, "99");
        programa.info(pw::INFO_AUTLOCREF, "LOC99");
        programa.info(pw::INFO_AUTEXTREF, "000999");
        {
            // A start whose TEF client could not start: the line waits for a later one.
            Tef parado(*this, programa);
            const auto r = liquidaPagamentos(*conn, 1, {}, [&](const QString& nsu, const QString& rede) {
                return cobrancaNoTef(*parado.s, nsu, rede);
            });
            // An unstarted client cannot say whether the charge still stands, so the line is
            // reported as a failure and left as it was. When the sale is recorded the line is
            // already settled and counts no failure.
            EXPECT_EQ(r.falhas.size(), gravada ? 0 : 1);
            EXPECT_EQ(diario(), antes);
        }
        // The second pass proves that the undo happens once: with gravada false the first start
        // sends the cancellation and settles the line, and the second finds nothing left to do.
        for (int reinicio = 1; reinicio <= 2; ++reinicio) {
            SCOPED_TRACE(reinicio);
            programa.limparChamadas();
            Tef depois(*this, programa);
            // Started directly and not through iniciar(), which would wipe the calls this loop
            // examines.
            inicializa_tef(*depois.s);
            const QString lidas = programa.lidas();
            const bool cancelou = lidas.contains(QStringLiteral("PW_iNewTransac(34);"));
            EXPECT_EQ(cancelou, !gravada && reinicio == 1) << lidas.toStdString();
            EXPECT_EQ(arquivosTef(programa), QStringList());
            // Settlement runs after the client's start on purpose. The start is what undoes the
            // charge, and only then can cobrancaNoTef report it gone, so that the line is marked
            // CANCELADA.
            const auto r = liquidaPagamentos(*conn, 1, {}, [&](const QString& nsu, const QString& rede) {
                return cobrancaNoTef(*depois.s, nsu, rede);
            });
            EXPECT_EQ(r.canceladas, !gravada && reinicio == 1 ? 1 : 0);
            EXPECT_TRUE(r.semVenda.isEmpty() && r.falhas.isEmpty());
            EXPECT_EQ(diario(), QStringLiteral("CARTAO %1 000123 65.00 %2 %3")
                                    .arg(gravada ? QStringLiteral("VENDA") : QStringLiteral("CANCELADA"), numCaixa, idCaixa));
        }
        sql("delete from caixa_modalidades; delete from caixa where tipo_registro = 'VENDA';"
            " update pedidos set situacao = 'NAO ATENDIDO'; delete from diario_pagamentos");
    }

    // A line the TEF client still keeps after its start (its undo failed) is told to the operator, once.
    registraCartaoAprovado(*conn, {2, d("12.5"), QStringLiteral("000777"), QStringLiteral("A1"), QStringLiteral("REDE")}, contexto);
    // Answers that the client still keeps the charge, as after an undo that failed. Settlement may
    // then neither mark the line cancelled nor leave it pending in silence.
    const auto guardado = [](const QString&, const QString&) { return std::optional<bool>(true); };
    const auto r = liquidaPagamentos(*conn, 1, {}, guardado);
    EXPECT_EQ(r.semVenda, QStringList {QStringLiteral("Cartão REDE NSU 000777 de R$ 12,50 aprovado sem venda gravada e não desfeito pelo TEF")});
    // The first run moved the line from PAGA to SEM VENDA, so the second run has nothing to tell.
    // This is what keeps the operator from getting the same warning at each start.
    EXPECT_TRUE(liquidaPagamentos(*conn, 1, {}, guardado).semVenda.isEmpty());
    EXPECT_EQ(diario(), QStringLiteral("CARTAO SEM VENDA 000777 12.50 %1 -").arg(numCaixa));
}

// "Desfazimento TEF" of a recorded card payment: the acquirer's reversal, then the withdrawal;
// refused before the acquirer is asked when the register is closed; a declined reversal writes
// nothing.
TEST_F(CaixaTefTest, ReversalOfARecordedCardPayment)
{
    // The sale is written straight into the tables, with date and register number copied from the
    // opening row, so that the payment belongs to the register the reversal checks.
    sql("insert into caixa (id_usuario, tipo_registro, data, hora, num_caixa, num_pedido, total, operacao)"
        " select 1, 'VENDA', data, '10:00:00', num_caixa, 5807, 65, '+' from caixa where tipo_registro = 'ABERTURA';"
        "insert into caixa_modalidades (id_caixa, valor, id_modalidade_pagamento, tef_nsu, tef_autorizacao, tef_bandeira)"
        " select id_caixa, 65, 2, '000123', 'AUT77', 'REDE' from caixa where tipo_registro = 'VENDA'");
    const int pagamento = v(QStringLiteral("select id_caixa_modalidades from caixa_modalidades")).toInt();
    // Counts withdrawals that match in type, note, amount and modality. The expected values run 0
    // after the refusal by the acquirer, 1 after the reversal, and still 1 after the attempt on
    // the closed register.
    const QString retiradas = QStringLiteral("select count(*) from caixa c join caixa_modalidades cm on cm.id_caixa = c.id_caixa"
                                             " where c.tipo_registro = 'RETIRADA' and c.obs = 'TEF cancelado'"
                                             " and cm.valor = 65 and cm.id_modalidade_pagamento = 2");
    {
        // Declined at the acquirer.
        Programa programa;
        Tef tef(*this, programa);
        tef.iniciar();
        programa.terminar(pw::RET_CANCEL);
        const auto r = desfazPagamentoTef(*tef.s, pagamento, QDate::currentDate(), 1);
        EXPECT_FALSE(r.cancelado);
        EXPECT_EQ(v(retiradas), QStringLiteral("0"));
    }
    {
        Programa programa;
        Tef tef(*this, programa);
        tef.iniciar();
        aprovar(programa, "000555");
        const auto r = desfazPagamentoTef(*tef.s, pagamento, QDate(2024, 1, 10), 1);
        EXPECT_EQ(r.erro, QString());
        EXPECT_TRUE(r.cancelado);
        const QString lidas = programa.lidas();
        EXPECT_TRUE(lidas.contains(QStringLiteral("PW_iNewTransac(34);"))) << lidas.toStdString();
        EXPECT_EQ(v(retiradas), QStringLiteral("1"));
        // The receipt names the payment that was undone (000123), not the NSU the reversal itself
        // received (000555).
        EXPECT_TRUE(r.comprovante.contains(QStringLiteral("NSU: 000123")));
        EXPECT_TRUE(r.comprovante.contains(QStringLiteral("Valor: R$ 65,00")));
        EXPECT_TRUE(r.comprovante.contains(QStringLiteral("Modalidade: CARTAO CREDITO")));
        EXPECT_TRUE(r.comprovante.contains(QStringLiteral("Pedido: 5807")));
        EXPECT_EQ(r.comprovante.first(), QStringLiteral("Cancelamento de TEF"));
        EXPECT_EQ(r.comprovante.last(), QStringLiteral("** Sistema KIV **"));
        const auto recibo = relatorioCancelamentoTef(r.comprovante);
        // The report has one memo per receipt line, numbered from 1, so finding the memo with the
        // number of the last line shows that none was dropped.
        EXPECT_TRUE(recibo.hasObject(QStringLiteral("memo%1").arg(r.comprovante.size())));
    }
    {
        sql("update caixa set hora_fechamento = '18:00' where tipo_registro = 'ABERTURA'");
        Programa programa;
        Tef tef(*this, programa);
        tef.iniciar();
        aprovar(programa);
        const auto r = desfazPagamentoTef(*tef.s, pagamento, QDate::currentDate(), 1);
        EXPECT_EQ(r.erro, QStringLiteral("O caixa do pagamento está fechado: o cancelamento TEF só é lançado em um caixa aberto"));
        EXPECT_FALSE(programa.lidas().contains(QStringLiteral("PW_iNewTransac(34);")));
        EXPECT_EQ(v(retiradas), QStringLiteral("1"));
    }
}

// The cheque window is answered before the sale's transaction opens: while it is open, another
// station locks the register and the order and records a sale of its own without waiting.
TEST_F(CaixaTefTest, ChequeLineRecordsItsCheques)
{
    Programa programa;
    Tef tef(*this, programa);
    ServicosCaixa s = servicos(tef);
    struct Caso {
        const char* numero;
        const char* valor;
        int cliente;
        QString erro;
    };
    // Each row breaks one rule and keeps the other fields valid, so a single message is expected.
    // The line is for 65,00, which makes 70,00 too much; client 0 stands for no client chosen.
    const Caso recusas[] = {
        {"100", "70,00", 5, QStringLiteral("Valor do cheque maior que o valor indicado no caixa")},
        {"100", "0,00", 5, QStringLiteral("Valor do cheque precisa ser maior que zero.")},
        {"", "10,00", 5, QStringLiteral("Digite o número do cheque")},
        {"100", "10,00", 0, QStringLiteral("Escolha um cliente.")},
    };
    sql("insert into pedidos (num_pedido, data_pedido, codigo_cliente, codigo_vendedor, codigo_cond_pag, situacao,"
        " total_bruto, total_liquido, valor_frete, tipo_entrega, origem, tipo_venda) values"
        " (5808, current_date, 5, 3, 1, 'ATENDIDO', 10, 10, 0, 'RETIRA', 'BALCAO', 'PEDIDO')");
    auto outra = conecta();
    // Starts as a non-empty text on purpose. If the callback never reached the other station's
    // sale, the check for an empty error after the window would fail.
    QString outraVenda = QStringLiteral("não gravou");
    bool abriu = false;
    VendaCaixa vc = venda(6);
    PedidoCaixa pedido;
    pedido.numPedido = 5807;
    pedido.idCliente = 5;
    TfrmCaixa_Grava grava(s, vc, pedido, false);
    // The callback captures by reference and runs while grava.grava() is blocked by the cheque
    // window, so the locals it uses are still alive.
    QTimer::singleShot(0, [&] {
        auto* janela = dynamic_cast<TfrmCaixa_Cheque*>(QApplication::activeModalWidget());
        abriu = janela != nullptr;
        if (!janela)
            return;
        EXPECT_EQ(janela->DBLkCbbLocalizacao_Titulo->currentText(), QStringLiteral("CARTEIRA"));
        EXPECT_EQ(janela->DBCbbTipo_titulo->currentText(), QStringLiteral("CHEQUE"));
        EXPECT_EQ(janela->DBLkcbbOperacao_cobranca->currentText(), QStringLiteral("CARTEIRA"));
        EXPECT_EQ(janela->dblkcbb1->currentData().toInt(), 5);
        EXPECT_EQ(janela->edt2->text(), QStringLiteral("65,00"));
        for (const Caso& c : recusas) {
            janela->edtNumero->setText(QString::fromLatin1(c.numero));
            janela->edt2->setText(QString::fromLatin1(c.valor));
            janela->dblkcbb1->setCurrentIndex(c.cliente ? janela->dblkcbb1->findData(c.cliente) : -1);
            alertas.clear();
            janela->gravar();
            EXPECT_EQ(alertas, QStringList {c.erro});
        }
        janela->dblkcbb1->setCurrentIndex(janela->dblkcbb1->findData(5));
        janela->edtNumero->setText(QStringLiteral("100"));
        janela->edtBanco->setText(QStringLiteral("001"));
        janela->edt2->setText(QStringLiteral("40,00"));
        // 40,00 of 65,00 leaves 25,00 to cover, so the window stays open for a second cheque. The
        // next one brings the sum to 65,00 and lets the sale go on.
        janela->gravar();
        // A question open holds no lock.
        {
            // NOWAIT makes PostgreSQL report an error at once if another session holds the row,
            // where a plain lock would block the test forever. The block ends this transaction
            // before gravaVenda uses the same connection.
            kiv::platform::db::Transaction t(*outra);
            (void)outra->selectValue(QStringLiteral("select 1 from caixa where tipo_registro = 'ABERTURA' for update nowait"));
            (void)outra->selectValue(QStringLiteral("select 1 from pedidos where num_pedido = 5807 for update nowait"));
        }
        VendaCaixa v2 = venda(1, "10");
        v2.numPedido = 5808;
        v2.totalPedido = v2.totalLiquido = v2.totalParcial = d("10");
        v2.hora = QStringLiteral("10:00:00");
        outraVenda = gravaVenda(*outra, v2, {}).erro;
        // The first cheque has been accepted but exists only in memory; the titles are written
        // together with the sale.
        EXPECT_EQ(v(QStringLiteral("select count(*) from contas_receber")), QStringLiteral("0")) << "written only by the save";
        janela->edtNumero->setText(QStringLiteral("101"));
        janela->edt2->setText(QStringLiteral("25,00"));
        janela->gravar();
    });
    grava.grava();
    ASSERT_TRUE(abriu);
    EXPECT_EQ(outraVenda, QString());
    EXPECT_TRUE(grava.gravada) << alertas.join(u'\n').toStdString();
    const auto t = conn->exec(QStringLiteral("select titulo, valor, chq_numero, chq_banco, status, id_cliente, localizacao, num_pedido"
                                             " from contas_receber order by titulo"),
                              {}, kiv::platform::db::Repeat::IfSafe);
    // Two cheques make two titles, but they belong to a single payment line, so caixa_modalidades
    // is expected to hold just one row for modality 6.
    ASSERT_EQ(t.rows(), 2);
    EXPECT_EQ(t.text(0, 0), QStringLiteral("100"));
    EXPECT_EQ(Decimal::parse(t.text(0, 1)), d("40"));
    EXPECT_EQ(t.text(0, 2), QStringLiteral("100"));
    EXPECT_EQ(t.text(0, 3), QStringLiteral("001"));
    EXPECT_EQ(t.text(0, 4), QStringLiteral("NORMAL"));
    EXPECT_EQ(t.text(0, 5), QStringLiteral("5"));
    EXPECT_EQ(t.text(0, 6), QStringLiteral("2"));
    EXPECT_EQ(t.text(0, 7), QStringLiteral("5807"));
    EXPECT_EQ(Decimal::parse(t.text(1, 1)), d("25"));
    EXPECT_EQ(v(QStringLiteral("select count(*) from caixa_modalidades where id_modalidade_pagamento = 6")), QStringLiteral("1"));
    // The sale of order 5807 and the one the other station recorded for order 5808 while the
    // window was open.
    EXPECT_EQ(v(QStringLiteral("select count(*) from caixa where tipo_registro = 'VENDA'")), QStringLiteral("2"));

    // A cheque line that reaches the save without its cheques is refused, nothing written.
    sql("delete from contas_receber; delete from caixa_modalidades; delete from caixa where tipo_registro = 'VENDA'");
    // Built without the window and so without cheques. It checks that gravaVenda enforces the rule
    // itself and does not rely on the window having asked.
    VendaCaixa sem = venda(6);
    sem.hora = QStringLiteral("10:00:00");
    EXPECT_EQ(gravaVenda(*conn, sem, {}).erro,
              QStringLiteral("A modalidade de pagamento escolhida exige o cadastro do cheque que será utilizado como pagamento!"));
    EXPECT_EQ(v(QStringLiteral("select count(*) from caixa where tipo_registro = 'VENDA'")), QStringLiteral("0"));
}

TEST_F(CaixaTefTest, ModalityEditChecksAndLogs)
{
    sql("insert into caixa (id_usuario, tipo_registro, data, hora, num_caixa, num_pedido, total, operacao)"
        " select 1, 'VENDA', data, '10:00:00', num_caixa, 5807, 65, '+' from caixa where tipo_registro = 'ABERTURA';"
        "insert into caixa_modalidades (id_caixa, valor, id_modalidade_pagamento)"
        " select id_caixa, 65, 1 from caixa where tipo_registro = 'VENDA'");
    const int id = v(QStringLiteral("select id_caixa_modalidades from caixa_modalidades")).toInt();
    Programa programa;
    Tef tef(*this, programa);
    TfrmEditaModalidade janela(servicos(tef), id);
    janela.show();
    // Every modality, active or not, by description.
    sql("update modalidadepag set ativo = 'NAO' where codigo = 3");
    // The list is filled when the window is shown, so it is hidden and shown again to pick up the
    // change made to modality 3.
    janela.hide();
    janela.show();
    EXPECT_GE(janela.dblkcbbCODIGO_MODALIDADE->findData(3), 0);
    // Modality 7 has titulos = 'SIM': switching to it would call for receivables that the recorded
    // entry never created, so the change is refused with nothing written or logged.
    janela.dblkcbbCODIGO_MODALIDADE->setCurrentIndex(janela.dblkcbbCODIGO_MODALIDADE->findData(7));
    janela.alterar();
    EXPECT_EQ(alertas, QStringList {QStringLiteral("Não é possível alterar para uma modalidade que gere contas a receber")});
    EXPECT_EQ(v(QStringLiteral("select id_modalidade_pagamento from caixa_modalidades")), QStringLiteral("1"));
    EXPECT_TRUE(logs.isEmpty());
    // Modality 3 was made inactive above and is still accepted, because the edit corrects past
    // entries.
    janela.dblkcbbCODIGO_MODALIDADE->setCurrentIndex(janela.dblkcbbCODIGO_MODALIDADE->findData(3));
    janela.alterar();
    EXPECT_EQ(v(QStringLiteral("select id_modalidade_pagamento from caixa_modalidades")), QStringLiteral("3"));
    EXPECT_EQ(logs, QStringList {QStringLiteral("CAIXA|MODIFICADO A MODALIDADE DE PAGAMENTO: DINHEIRO PARA A MODALIDADE: "
                                                "CARTAO DEBITO DO LANÇAMENTO NO CAIXA= %1|MODIFICAÇÃO")
                                     .arg(id)});
    EXPECT_EQ(janela.result(), QDialog::Accepted);
}

TEST_F(CaixaTefTest, CardChoiceOffersTheAcceptedInstalments)
{
    sql("insert into cartao_credito (id_cartao_credito, cartao, id_cliente, aceita_parc1, aceita_parc3, aceita_parc10)"
        " values (1, 'AMEX', 8, 'SIM', 'SIM', 'SIM'), (2, 'BANDEIRA Z', 9, 'NAO', 'NAO', 'NAO')");
    Programa programa;
    Tef tef(*this, programa);
    TfrmCaixa_Cartoes janela(servicos(tef));
    // The amount has to be in the label before show(), since the instalment table is worked out
    // from it at that point.
    janela.lbl4->setText(QStringLiteral("100,00"));
    janela.show();
    ASSERT_EQ(janela.dbgrdCartoes->count(), 2);
    const auto tabela = [&janela] {
        QStringList out;
        for (int r = 0; r < janela.cds1->rowCount(); ++r)
            out << janela.cds1->item(r, 0)->text() + QLatin1Char('/') + janela.cds1->item(r, 1)->text();
        return out;
    };
    // The first operator accepts 1, 3 and 10 instalments, so only those rows appear: 100/1 =
    // 100,00, 100/3 = 33,33 rounded to cents, and 100/10 = 10,00.
    EXPECT_EQ(tabela(), (QStringList {QStringLiteral("01/100,00"), QStringLiteral("03/33,33"), QStringLiteral("10/10,00")}));
    EXPECT_EQ(janela.lbl6->text(), QStringLiteral("AMEX"));
    // Row 1 is the "03" row, so parcelas() must return the instalment count 3 and not the row
    // index.
    janela.cds1->selectRow(1);
    janela.gravar();
    EXPECT_TRUE(janela.ok());
    EXPECT_EQ(janela.parcelas(), 3);
    EXPECT_EQ(janela.idCliente(), 8);
    // Moving to an operator that accepts none rebuilds an empty table.
    janela.show();
    janela.dbgrdCartoes->setCurrentRow(1);
    EXPECT_EQ(tabela(), QStringList());
    janela.gravar();
    EXPECT_EQ(alertas, QStringList {QStringLiteral("Escolha um cartão para finalizar")});
    // The earlier choice had left ok() true. It must be false after the refused one, or a caller
    // would go on with the previous card.
    EXPECT_FALSE(janela.ok());
}

// The PDV's charge hooks over the same routines: an approved charge fills the line's result and
// stays in the journal while the operator's kept sale holds it, so a restart leaves it alone; a
// dropped sale's charge is cancelled and leaves the journal.
TEST_F(CaixaTefTest, PdvHooksChargeKeepAndUndo)
{
    Programa programa;
    // Declared outside the block because it stands for the sale kept for the operator: it survives
    // the stop and still identifies the charge when the sale is dropped later.
    kiv::sales::pdv::LinhaPdv linha;
    linha.idModalidade = 3;
    linha.valor = d("30");
    {
        Tef tef(*this, programa);
        tef.iniciar();
        aprovar(programa, "000321");
        kiv::sales::pdv::ServicosPdv s;
        auto pdv = std::make_shared<kiv::sales::pdv::PagamentoTefPdv>(tef.s, 1);
        kiv::sales::pdv::ligaTefPdv(s, pdv, {}, {});
        const auto c = s.cobra(linha, false);
        ASSERT_TRUE(c.aprovada);
        EXPECT_EQ(c.nsu, QStringLiteral("000321"));
        EXPECT_EQ(c.autorizacao, QStringLiteral("AUT77"));
        EXPECT_EQ(c.bandeira, QStringLiteral("REDE"));
        EXPECT_TRUE(c.comprovante.startsWith(QStringLiteral("COMPROVANTE")));
        EXPECT_EQ(arquivosTef(programa).size(), 1);
        // The charge hook returns its result and the test copies it to the line. desfazCobranca
        // later receives only this line, so it has to carry the data that identifies the charge.
        linha.okTef = QStringLiteral("SIM");
        linha.nsu = c.nsu;
        linha.autorizacao = c.autorizacao;
        linha.bandeira = c.bandeira;
    } // stop with the sale kept for the operator
    // The kept sale as stored for the user. Its line names the NSU and network of the approved
    // charge, and this is how the next start finds that the charge still has an owner.
    sql("insert into pdv_venda_aberta (id_usuario, conteudo) values (1,"
        " '{\"itens\": [], \"linhas\": [{\"nsu\": \"000321\", \"ok_tef\": \"SIM\", \"bandeira\": \"REDE\"}]}')");
    programa.limparChamadas();
    Tef depois(*this, programa);
    // Started directly, so a cancellation sent during the start would show up in the check below.
    inicializa_tef(*depois.s);
    EXPECT_FALSE(programa.lidas().contains(QStringLiteral("PW_iNewTransac(34);"))) << programa.lidas().toStdString();
    // Dropped: the charge is cancelled at the acquirer.
    programa.limparChamadas();
    kiv::sales::pdv::ServicosPdv s;
    kiv::sales::pdv::ligaTefPdv(s, std::make_shared<kiv::sales::pdv::PagamentoTefPdv>(depois.s, 1), {}, {});
    programa.info(pw::INFO_AUTEXTREF, "000999");
    EXPECT_TRUE(s.desfazCobranca(linha));
    EXPECT_TRUE(programa.lidas().contains(QStringLiteral("PW_iNewTransac(34);"))) << programa.lidas().toStdString();
}

// A charge of the sale whose approval came cut before its NSU (the journal such a cut leaves in the work
// folder): before that sale is charged again the operator is told which charge to check; "No" charges
// nothing and asks again next time, "Yes" charges once and the next start does not tell it again; a
// charge of another sale asks nothing. The warning says what the journal knows, never blanks.
TEST_F(CaixaTefTest, ACutApprovalIsResolvedBeforeTheSaleIsChargedAgain)
{
    struct Caso {
        const char* nome;
        const char* venda;    // the sale charged now
        bool resposta;        // the operator's answer
        int cobrancas;        // charges that reached the acquirer
        int avisosNoInicio;   // warnings of the next start
    };
    // A "no" leaves the cut charge open, so the next start warns again. A "yes" settles it: one
    // charge now and no warning later. The third case has a different document, so it is charged
    // without a question while the warning about the first sale is still due.
    const Caso casos[] = {
        {"same sale, not checked yet", "CAIXA1-261231100000000", false, 0, 1},
        {"same sale, checked", "CAIXA1-261231100000000", true, 1, 0},
        {"another sale", "CAIXA1-261231100500000", false, 1, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Programa programa;
        Tef tef(*this, programa);
        tef.iniciar();
        tef.resposta = c.resposta;
        // Builds the record by hand: operation, document, amount, time and the reason for the cut,
        // with no NSU or authorisation, which the warning has to say in words.
        TZUDaTEFArquivo cortada;
        cortada.GravaInformacao(899, 100, QStringLiteral("CRT"));
        cortada.GravaInformacao(899, 102, QStringLiteral("CAIXA1-261231100000000"));
        cortada.GravaInformacao(899, 950, QStringLiteral("65.00"));
        cortada.GravaInformacao(899, 951, QStringLiteral("31/12/2026 10:00:00"));
        cortada.GravaInformacao(899, 952, QStringLiteral("a resposta do serviço de pagamento veio cortada"));
        const QString arq = tef.componente.DiretorioTrabalho() + QStringLiteral("/ZUDa_leitura_20261231100000000.jnl");
        // Written after iniciar, so this start has not yet seen it and the first mention comes
        // from the charge below.
        cortada.GravarArquivo(arq, true);
        aprovar(programa, "000301");
        programa.terminar(pw::RET_OK);
        const bool cobrou = pagamento_tef(*tef.s, 2, 1, d("65"), QString::fromLatin1(c.venda));
        EXPECT_EQ(cobrou, c.cobrancas == 1);
        EXPECT_EQ(programa.lidas().count(QStringLiteral("PW_iNewTransac(33);")), c.cobrancas) << programa.lidas().toStdString();
        const bool mesmaVenda = QString::fromLatin1(c.venda) == QLatin1String("CAIXA1-261231100000000");
        // The list must hold the warning alone. The default configuration confirms the payment
        // without asking; a confirmation question would add a second entry when the answer is
        // "yes".
        ASSERT_EQ(tef.perguntas.size(), mesmaVenda ? 1 : 0) << tef.perguntas.join(u'|').toStdString();
        if (mesmaVenda) {
            const QString& aviso = tef.perguntas.first();
            EXPECT_TRUE(aviso.startsWith(QStringLiteral("A resposta do TEF da venda CAIXA1-261231100000000 (valor 65,00, em 31/12/2026"
                                                        " 10:00:00, sem NSU nem autorização na resposta) não foi lida até o fim:"
                                                        " a resposta do serviço de pagamento veio cortada.")))
                << aviso.toStdString();
            // Two spaces after "NSU" would mean that the message was filled in with an empty
            // number.
            EXPECT_FALSE(aviso.contains(QStringLiteral("NSU  "))) << aviso.toStdString();
        }
        EXPECT_EQ(v(QStringLiteral("select count(*) from diario_pagamentos where nsu = '000301'")), QString::number(c.cobrancas));

        // The next start tells only what the operator has not answered yet.
        desinicializa_tef(*tef.s);
        QStringList avisos;
        // Set before the client starts again, because the warnings are raised during that start.
        tef.componente.QuandoAvisoOperador = [&avisos](const QString& m) { avisos << m; };
        inicializa_tef(*tef.s);
        EXPECT_EQ(avisos.filter(QStringLiteral("da venda CAIXA1-261231100000000 (valor 65,00")).size(), c.avisosNoInicio)
            << avisos.join(u'|').toStdString();
        sql("delete from diario_pagamentos");
    }
}

// The file exchange's manager and folders come from the local settings: PayGo's manager writes where
// the settings say; with nothing set, the standard manager keeps its own folders.
TEST(ConfiguracaoTefLocal, FileExchangeManagerAndFoldersReachTheClient)
{
    using kiv::payments::tef::txt::TZUDaTEFAPIClassTXT;
    using kiv::payments::tef::txt::TZUDaTEFTXTModelo;
    QTemporaryDir dir;
    // Both paths end with a slash, because the file names are appended to them directly, as the
    // comparisons with ArqReq and ArqResp show.
    const QString req = dir.filePath(QStringLiteral("req/")), resp = dir.filePath(QStringLiteral("resp/"));
    struct Caso {
        const char* nome;
        QString ini;
        TZUDaTEFTXTModelo modelo;
        QString gerenciador;
        bool pastasDaConfiguracao;
    };
    const Caso casos[] = {
        {"PayGo with folders", QStringLiteral("GERENCIADOR=PayGo\nPASTA_REQUISICAO=%1\nPASTA_RESPOSTA=%2\n").arg(req, resp),
         TZUDaTEFTXTModelo::teftxtPayGo, QStringLiteral("PayGo"), true},
        {"standard manager with folders",
         QStringLiteral("GERENCIADOR=Gerenciador Padrão\nPASTA_REQUISICAO=%1\nPASTA_RESPOSTA=%2\n").arg(req, resp),
         TZUDaTEFTXTModelo::teftxtGerenciadorPadrao, QStringLiteral("Gerenciador Padrão"), true},
        {"nothing set", QString(), TZUDaTEFTXTModelo::teftxtGerenciadorPadrao, QStringLiteral("Gerenciador Padrão"), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString conf = dir.filePath(QStringLiteral("conf.ini"));
        {
            // The block closes the file, which writes its contents out before the settings are
            // read. Truncate removes the previous case's text, so the "nothing set" case really
            // has no folder keys.
            QFile f(conf);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(("[TEF]\nMODELO=tefTXT\n" + c.ini).toUtf8());
        }
        const ConfiguracaoTef lida = leConfiguracaoTef(conf);
        TZUDaTEFAPI tef(dir.path());
        ServicosTef s;
        s.tef = &tef;
        s.configuracao = [&] { return lida; };
        configura_tef(s);
        // The cast is checked here, since the test has to prove that the MODELO setting really
        // produced the file exchange client.
        auto* txt = dynamic_cast<TZUDaTEFAPIClassTXT*>(&tef.TEF());
        ASSERT_NE(txt, nullptr);
        EXPECT_EQ(txt->Modelo(), c.modelo);
        EXPECT_EQ(txt->TEFTXT().ModeloTEF(), c.gerenciador);
        if (c.pastasDaConfiguracao) {
            EXPECT_EQ(txt->TEFTXT().ArqReq(), req + txt->TEFTXT().Config().ArqReq());
            EXPECT_EQ(txt->TEFTXT().ArqResp(), resp + txt->TEFTXT().Config().ArqResp());
        } else {
            // With nothing set the paths must not fall in the test's folder, and the directory
            // must not be empty either: the manager's own default stays in force.
            EXPECT_FALSE(txt->TEFTXT().ArqReq().startsWith(dir.path()));
            EXPECT_FALSE(txt->TEFTXT().Config().DirReq().isEmpty());
        }
    }
}

// The local settings choose the client and its terminal data; a model name nobody knows stops the
// start with a message naming it, instead of running the wrong client.
TEST(ConfiguracaoTefLocal, ModelChosenBySettingsAndUnknownNameRefused)
{
    QTemporaryDir dir;
    const QString conf = dir.filePath(QStringLiteral("conf.ini"));
    {
        QFile f(conf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[TEF]\nMODELO=tefDirectPin\nSERVIDOR=127.0.0.1:60906\nPORTA_PINPAD=/dev/ttyS3\nEMPRESA=E1\n"
                "FILIAL=F2\nTERMINAL=T3\nBIBLIOTECA=/opt/tef\nCERTIFICADO=/etc/kiv/tef.pem\nAMBIENTE=Produção\n"
                "PARAM_COMUNICACAO=[ParmsClient=1=11222333000181]\n");
    }
    const ConfiguracaoTef lida = leConfiguracaoTef(conf);
    EXPECT_EQ(lida.modelo, QStringLiteral("tefDirectPin"));
    // A settings file that does not exist gives the PayGo Web model. This differs from a model
    // that is present but empty, which is refused further down.
    EXPECT_EQ(leConfiguracaoTef(dir.filePath(QStringLiteral("nenhum.ini"))).modelo, QStringLiteral("tefApiPayGoWeb"));
    {
        // The company code as the settings window keeps it: protected, and read back in clear.
        const kiv::platform::crypto::SecretProtector segredos(dir.path());
        kiv::platform::IniFile ini(conf);
        ini.writeString(u"TEF", u"EMPRESA", segredos.protect(QStringLiteral("token-parceiro"),
                                                               kiv::platform::crypto::SecretKind::LocalSetting));
        // The settings are read from the file again, so the change has to be saved before each
        // read.
        ini.save();
        EXPECT_EQ(leConfiguracaoTef(conf, &segredos).empresa, QStringLiteral("token-parceiro"));
        // Without the protector the read still returns, but the value must not come out in clear.
        EXPECT_NE(leConfiguracaoTef(conf).empresa, QStringLiteral("token-parceiro"));
        ini.writeString(u"TEF", u"EMPRESA", QStringLiteral("E1"));
        ini.save();
    }

    struct Caso {
        const char* modelo;
        std::optional<TZUDaTEFAPITipo> esperado;
    };
    // "TEFTXT" is accepted, so letter case does not matter. "tefApiNenhum" is the name of a real
    // enum value but means no client, so it is refused like an unknown or empty name.
    for (const Caso& c : {Caso {"tefDirectPin", TZUDaTEFAPITipo::tefDirectPin}, Caso {"TEFTXT", TZUDaTEFAPITipo::tefTXT},
                          Caso {"tefApiPayGoWeb", TZUDaTEFAPITipo::tefApiPayGoWeb}, Caso {"Rede X", std::nullopt},
                          Caso {"", std::nullopt}, Caso {"tefApiNenhum", std::nullopt}}) {
        SCOPED_TRACE(c.modelo);
        TZUDaTEFAPI tef(dir.path());
        ConfiguracaoTef cfg = lida;
        cfg.modelo = QString::fromLatin1(c.modelo);
        ServicosTef s;
        s.tef = &tef;
        s.configuracao = [&] { return cfg; };
        if (!c.esperado) {
            try {
                configura_tef(s);
                // Reached only if no exception came; without it a silently accepted model would
                // pass the test.
                ADD_FAILURE() << "an unknown model was accepted";
            } catch (const EZUDaTEFErro& e) {
                EXPECT_TRUE(e.mensagem().contains(QStringLiteral("\"%1\"").arg(cfg.modelo))) << e.what();
            }
            // After a refusal the component still has no client, so nothing can be charged through
            // a wrong one.
            EXPECT_EQ(tef.Modelo(), TZUDaTEFAPITipo::tefApiNenhum);
            continue;
        }
        configura_tef(s);
        EXPECT_EQ(tef.Modelo(), *c.esperado);
        EXPECT_EQ(tef.PathDLL(), QStringLiteral("/opt/tef")) << "set after the model, on the new client";
        EXPECT_EQ(tef.DadosTerminal.EnderecoServidor, QStringLiteral("127.0.0.1:60906"));
        EXPECT_EQ(tef.DadosTerminal.PortaPinPad, QStringLiteral("/dev/ttyS3"));
        // The three codes are joined, so one comparison catches a missing code as well as two that
        // were swapped.
        EXPECT_EQ(tef.DadosTerminal.CodEmpresa + tef.DadosTerminal.CodFilial + tef.DadosTerminal.CodTerminal,
                  QStringLiteral("E1F2T3"));
        EXPECT_EQ(tef.CertificadoServidor, QStringLiteral("/etc/kiv/tef.pem"));
        EXPECT_EQ(tef.DadosTerminal.Ambiente, TZUDaTEFAPIAmbiente::ambProducao);
        // The value contains brackets and further equals signs. It must arrive whole, so the line
        // is split at the first equals sign only and the bracket is not taken for a new section.
        EXPECT_EQ(tef.DadosTerminal.ParamComunicacao, QStringLiteral("[ParmsClient=1=11222333000181]"));
        EXPECT_FALSE(tef.DadosAutomacao.NomeAplicacao().isEmpty());
        EXPECT_FALSE(tef.DadosAutomacao.VersaoAplicacao().isEmpty());
    }
}
