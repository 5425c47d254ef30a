/*
 * Checks how boletos are configured, filled, sent, mailed and printed, against a real test
 * database. The first two tests need only static look-ups; the others share a fixture that seeds
 * accounts, customers and two titles, and replaces the sending to the bank by a callback. A test
 * configures an account, generates a title's boleto, then inspects the component, the database row
 * or the PDF. Those going through ServicosBoletos wrap the same TDMFinanceiro, so its component
 * shows the result. Reading PDFs needs the pdftotext program, and the templates are found through
 * KIV_SOURCE_DIR.
 */
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/ws/TBoletoW_Cresol.h"
#include "finance/receber/ServicosBoletos.h"
#include "finance/receber/TDMFinanceiro.h"
#include "shell/testing/RelogioEstacao.h"
#include "fiscal/base/TZUDaMailSmtp.h"
#include "platform/net/SmtpClient.h"
#include "platform/net/testing/FakeSmtpServer.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/db/Connection.h"
#include "shell/ChaveSite.h"
#include "shell/testing/BancoTeste.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using kiv::finance::boleto::EZUDaBoleto;
using kiv::finance::boleto::TZUDaBoleto;
using kiv::finance::boleto::TZUDaTipoCobranca;
using kiv::finance::receber::TDMFinanceiro;
using kiv::platform::Decimal;
using kiv::platform::db::Connection;

namespace {

// The name must match exactly, case included: "ITAU" gives 6 but "Itau" gives 0, and "SICRED"
// gives 8 while the longer "SICREDI" gives 0. Zero is also the answer for an empty name.
TEST(BoletoTabelas, TipoDeCobrancaPeloNome)
{
    const struct {
        const char* nome;
        int tipo;
    } casos[] = {
        {"SICRED", 8}, {"SICREDI", 0}, {"Itau", 0}, {"ITAU", 6}, {"BANCODOBRASIL", 1},
        {"BancoDoNordeste", 0}, {"BANCODONORDESTE", 13}, {"BRB", 14}, {"", 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(static_cast<int>(TDMFinanceiro::banco_para_tipo_cobranca(QString::fromUtf8(c.nome))), c.tipo) << c.nome;
}

// Unknown codes must still give a readable text that carries the code, with a different wording
// for occurrences and for rejections.
TEST(BoletoTabelas, TextosDeOcorrenciaERejeicao)
{
    EXPECT_EQ(TDMFinanceiro::descricao_ocorrencia_retorno(QStringLiteral("06")), QStringLiteral("Liquidação"));
    EXPECT_EQ(TDMFinanceiro::descricao_ocorrencia_retorno(QStringLiteral("99")),
              QStringLiteral("Ocorrência não identificado Cod 99"));
    // No code at all means no rejection text, unlike the unknown code 77 below.
    EXPECT_EQ(TDMFinanceiro::descricao_rejeicao_retorno(QString()), QString());
    EXPECT_EQ(TDMFinanceiro::descricao_rejeicao_retorno(QStringLiteral("09")), QStringLiteral("Nosso Número duplicado"));
    EXPECT_EQ(TDMFinanceiro::descricao_rejeicao_retorno(QStringLiteral("77")),
              QStringLiteral("Erro não identificado - Cod 77"));
}

// Gives each test a seeded database and a TDMFinanceiro whose sends stay inside the process. A
// test shapes the bank's answer through resposta and counts the attempts in envios.
class BoletosReceber : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The seed below inserts fixed ids such as account 1 and title 10, so each test has to
        // start from a database without those rows.
        db = kiv::shell::testing::bancoComEstrutura(QStringLiteral("receber"));
        kiv::shell::testing::conectaTeste(conn, db);
        segredos = std::make_unique<kiv::platform::crypto::SecretProtector>(dir.path() + QLatin1Char('/'));
        // The site key is set up before the seed, because the seed already protects a secret.
        kiv::shell::garanteChaveSite(conn, *segredos);
        // The rows differ on purpose. Account 1 is an API account with fine, interest and protest
        // days; 3 and 4 are CNAB; 5 has a name that no bank answers to. Title 10 belongs to a
        // company and to an order and carries a bank fee, while title 11 belongs to a person and
        // has no order. The mixed case and accents of the bank names are part of what is tested.
        sql(QStringLiteral(
            "insert into empresa (razaosocial, fantasia, cnpj, endereco, numero, bairro, cidade, uf, cep) values"
            " ('LOJA LTDA', 'LOJA', '11222333000181', 'RUA A', '10', 'CENTRO', 'PORTO', 'RS', '90000-000');"
            "insert into clientes (id_cliente, nome, cgc, cpf, endereco, numero, bairro, cidade, uf, cep) values"
            " (1, 'MARIA', '', '123.456.789-09', 'RUA B', '5', 'BAIRRO', 'CANOAS', 'RS', '92000-000'),"
            " (2, 'FERRO SA', '22.333.444/0001-55', '', 'RUA C', '7', 'BAIRRO', 'CANOAS', 'RS', '92000-000');"
            "insert into bancos (codigo, banco, agencia, agencia_digito, conta, conta_digito, convenio, cedente, carteira, especie_dcto, multa, juros,"
            " dias_protesto, dias_negativacao, tipo_boleto, ambiente, local, api_clientid, api_clientsecret) values"
            " (1, 'Banco do Brasil', '1234', '3', '56789', '0', '1234567', '999', '17', 'DM', 2, 3, 5, 10, 'API', 'SANDBOX',"
            " 'Pagável em qualquer banco', 'cli', :segredo),"
            " (2, 'Caixa', '1', '', '2', '', '', '', '', '', 0, 0, 0, 0, '', '', '', '', ''),"
            " (3, 'sicredi', '0101', '', '12345', '1', '', '888', '1', 'DMI', 1, 6, 0, 0, 'CNAB', '', '', '', ''),"
            " (4, 'Itaú', '0057', '', '12345', '6', '', '', '109', 'DM', 0, 0, 0, 0, 'CNAB', '', '', '', ''),"
            " (5, 'Banco Sem Boleto', '1', '', '2', '', '', '', '', '', 0, 0, 0, 0, '', '', '', '', ''),"
            " (6, 'Caixa Sicob', '1', '', '2', '', '', '', '', '', 0, 0, 0, 0, '', '', '', '', ''),"
            " (7, 'Banestes', '1', '', '2', '', '', '', '', '', 0, 0, 0, 0, '', '', '', '', ''),"
            " (8, 'Banco da Amazônia', '1', '', '2', '', '1234', '', '', '', 0, 0, 0, 0, '', '', '', '', ''),"
            " (9, 'mercantil', '1', '', '2', '', '', '', '', '', 0, 0, 0, 0, '', '', '', '', '');"
            "insert into pedidos (num_pedido, data_pedido) values (5678, '2026-11-30');"
            "insert into contas_receber (id_contas_receber, id_cliente, num_pedido, titulo, valor, despesa_bancaria,"
            " data_vencimento, status, boleto, numero_no_banco, id_banco) values"
            " (10, 2, 5678, '000005678-001/001', 100.00, 2.50, '2027-01-15', 'NORMAL', 'GERADO', '0000987654', 1),"
            " (11, 1, null, 'AVULSO', 50.00, 0, '2027-02-01', 'NORMAL', 'GERADO', '00077', 3);"),
            segredos->protect(QStringLiteral("s3gr3d0"), kiv::platform::crypto::SecretKind::DatabaseValue));
        // The protector is passed as a plain pointer, so the fixture keeps owning it and must keep
        // it alive as long as dm.
        dm = std::make_unique<TDMFinanceiro>(conn, segredos.get());
        dm->ZUDaBoletoFCFR1.PastaModelos = QString::fromLocal8Bit(qgetenv("KIV_SOURCE_DIR")) + QStringLiteral("/resources");
        dm->ZUDaBoletoFCFR1.setNomeArquivo(dir.filePath(QStringLiteral("boleto.pdf")));
        // Stands in for the call to the bank. The attempt is counted before the reply is shaped,
        // so a send that gets no answer counts too. With resposta unset the boleto comes back
        // untouched.
        dm->enviaBanco = [this](TZUDaBoleto& b) {
            ++envios;
            ambiente = b.Configuracoes().WebService.Ambiente;
            if (resposta)
                resposta(b);
        };
    }

    // Runs several statements separated by semicolons. The split knows nothing of quotes, so no
    // literal in the text may contain a semicolon. The secret is bound only to statements that
    // mention :segredo, since the others have no such parameter.
    void sql(const QString& texto, const QString& segredo = {})
    {
        for (const QString& comando : texto.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            kiv::platform::db::Params p;
            if (comando.contains(QLatin1String(":segredo")))
                p.add(QStringLiteral("segredo")).setValue(segredo);
            conn.execSql(comando, p);
        }
    }
    // The boleto as the program writes it to PDF, read back as text (empty when it cannot be read).
    QString textoDoPdf(kiv::finance::receber::ServicosBoletos& boletos, const QString& nome, bool colunas = false)
    {
        const QString pdf = dir.filePath(nome + QStringLiteral(".pdf"));
        boletos.gravaPDF(pdf, false);
        QProcess leitor;
        leitor.start(QStringLiteral("pdftotext"), colunas ? QStringList{QStringLiteral("-layout"), pdf, QStringLiteral("-")}
                                                          : QStringList{pdf, QStringLiteral("-")});
        // Fails when the program cannot be started or takes over 30 seconds. It is an EXPECT, so
        // the caller still gets whatever text was read.
        EXPECT_TRUE(leitor.waitForFinished(30000)) << nome.toStdString();
        return QString::fromUtf8(leitor.readAllStandardOutput());
    }
    // A missing row and a null value both come back as an empty string, so a test cannot tell them
    // apart by this.
    QString valor(const QString& texto)
    {
        const auto r = conn.exec(texto, {}, kiv::platform::db::Repeat::Never);
        return r.rows() && !r.isNull(0, 0) ? r.text(0, 0) : QString();
    }

    // The order of the members matters: they are destroyed from last to first, so dm goes before
    // the protector and the connection it was built on, and the temporary directory goes last.
    QTemporaryDir dir;
    QString db;
    Connection conn;
    std::unique_ptr<kiv::platform::crypto::SecretProtector> segredos;
    std::unique_ptr<TDMFinanceiro> dm;
    // Fills in the bank's reply on the boleto being sent; set by the tests that need an answer.
    std::function<void(TZUDaBoleto&)> resposta;
    int envios = 0;
    kiv::finance::boleto::TTipoAmbienteWS ambiente {};
};

// One component is configured again and again, so each step also shows that the previous account's
// data is replaced.
TEST_F(BoletosReceber, ConfiguraBoletoAceitaOsTresBancosEmQualquerCaixa)
{
    dm->configura_boleto(1);
    // A reference and not a copy: the checks further down read the assignor as it stands after
    // later configurations.
    auto& c = dm->ZUDaBoleto1.Cedente();
    EXPECT_EQ(dm->ZUDaBoleto1.Banco().TipoCobranca(), TZUDaTipoCobranca::cobBancoDoBrasil);
    EXPECT_EQ(c.Nome, QStringLiteral("LOJA LTDA"));
    EXPECT_EQ(c.CodigoCedente, QStringLiteral("999"));
    // The stored secret is the protected form; the component gets the value.
    EXPECT_NE(valor(QStringLiteral("select api_clientsecret from bancos where codigo=1")), QStringLiteral("s3gr3d0"));
    EXPECT_EQ(c.CedenteWS.ClientSecret, QStringLiteral("s3gr3d0"));
    EXPECT_EQ(dm->ZUDaBoleto1.Configuracoes().WebService.TimeOut, 60000);

    // Cresol's application secret: kept protected in the account, opened for its client, and an
    // account without one leaves none behind.
    sql(QStringLiteral("update bancos set api_segredoaplicacao = :segredo where codigo = 1"),
        segredos->protect(QStringLiteral("app-s3gr3d0"), kiv::platform::crypto::SecretKind::DatabaseValue));
    // The account was read before its new secret was stored, so it has to be configured again to
    // pick it up.
    dm->configura_boleto(1);
    EXPECT_NE(valor(QStringLiteral("select api_segredoaplicacao from bancos where codigo=1")), QStringLiteral("app-s3gr3d0"));
    // The secret is read from the class and not from an object, so it outlives a change of
    // account. That is why configuring account 3, which has none, must clear it.
    EXPECT_EQ(kiv::finance::boleto::TBoletoW_Cresol::SegredoAplicacao(), QStringLiteral("app-s3gr3d0"));
    dm->configura_boleto(3);
    EXPECT_TRUE(kiv::finance::boleto::TBoletoW_Cresol::SegredoAplicacao().isEmpty());
    // Returns to a known account, so that the refused one below has a state to be compared with.
    dm->configura_boleto(1);

    try {
        dm->configura_boleto(5);
        FAIL() << "a bank without boletos accepted";
    } catch (const EZUDaBoleto& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Banco com erro de configuração, abortando geração"));
    }
    // The refusal must come before anything is changed: bank and assignor are still those of
    // account 1.
    EXPECT_EQ(dm->ZUDaBoleto1.Banco().TipoCobranca(), TZUDaTipoCobranca::cobBancoDoBrasil);
    EXPECT_EQ(c.Nome, QStringLiteral("LOJA LTDA"));

    dm->configura_boleto(2);
    EXPECT_EQ(dm->ZUDaBoleto1.Banco().TipoCobranca(), TZUDaTipoCobranca::cobCaixaEconomica);
    dm->configura_boleto(3);
    EXPECT_EQ(dm->ZUDaBoleto1.Banco().TipoCobranca(), TZUDaTipoCobranca::cobSicred);
    dm->configura_boleto(4);
    EXPECT_EQ(dm->ZUDaBoleto1.Banco().TipoCobranca(), TZUDaTipoCobranca::cobItau);
    // "Caixa Sicob" contains the name of account 2, "Caixa", yet must give a different type, so a
    // match on the beginning of the name would not do.
    const std::pair<int, TZUDaTipoCobranca> outros[] = {{6, TZUDaTipoCobranca::cobCaixaSicob}, {7, TZUDaTipoCobranca::cobBanestes},
                                                        {8, TZUDaTipoCobranca::cobBancoDaAmazonia}, {9, TZUDaTipoCobranca::cobBancoMercantil}};
    for (const auto& [id, tipo] : outros) {
        dm->configura_boleto(id);
        EXPECT_EQ(dm->ZUDaBoleto1.Banco().TipoCobranca(), tipo) << id;
    }
}

// The instructions are printed in words in the PDF as the program writes it, the account's interest among them; an
// account without interest prints none.
TEST_F(BoletosReceber, OPdfDoBoletoTrazOsJurosDaConta)
{
    // The amounts follow from the seeded rates on a title of about 100: a rate of 3 gives roughly
    // 3.00 a month, which is 0.10 a day over 30 days, and a rate of 6 gives 0.20. Account 4 has a
    // rate of 0, marked here by an empty text.
    const struct {
        const char* banco;
        int id;
        const char* nossoNumero;
        const char* juros;  // a day's interest on the title, from the account's monthly rate
    } casos[] = {{"Banco do Brasil", 1, "0000987654", "0,10"}, {"Sicredi", 3, "00078", "0,20"}, {"Itaú", 4, "12345678", ""}};
    kiv::finance::receber::ServicosBoletos boletos(*dm);
    sql(QStringLiteral("update bancos set agencia_digito='5' where agencia_digito=''"));  // the printed form asks for it
    for (const auto& c : casos) {
        SCOPED_TRACE(c.banco);
        // The same title is moved from account to account, with a bank number of the length that
        // suits each one.
        sql(QStringLiteral("update contas_receber set id_banco=%1, numero_no_banco='%2' where id_contas_receber=10")
                .arg(c.id)
                .arg(QLatin1String(c.nossoNumero)));
        boletos.configuraBoleto(c.id);
        boletos.geraBoleto(10, true);
        // Collapsing white space joins lines, so the sentence is found even where the slip wraps
        // it.
        const QString texto = textoDoPdf(boletos, QStringLiteral("juros-%1").arg(c.id)).simplified();
        const QString juros = QStringLiteral("Cobrar juros de R$ %1 por dia de atraso para pagamento após o vencimento.");
        // Without interest the check looks only for the opening words, so a sentence with any
        // amount, zero included, would fail.
        if (*c.juros)
            EXPECT_TRUE(texto.contains(juros.arg(QLatin1String(c.juros)))) << texto.toStdString();
        else
            EXPECT_FALSE(texto.contains(QLatin1String("Cobrar juros"))) << texto.toStdString();
    }
}

// Follows the seeded values of title 10, its customer and account 1 into the fields of the boleto,
// then does the same for a title without an order.
TEST_F(BoletosReceber, GeraBoletoPreencheOTituloDaLista)
{
    dm->configura_boleto(1);
    dm->gera_boleto(10, true);
    // An ASSERT, because the next line takes element 0 and needs it to exist.
    ASSERT_EQ(dm->ZUDaBoleto1.ListadeBoletos().Count(), 1);
    const auto& b = dm->ZUDaBoleto1.ListadeBoletos().Objects(0);
    // The number is stored on the title as well as set on the boleto. Its first part is the order,
    // 5678; the 654 matches the last three digits of the seeded bank number 0000987654.
    EXPECT_EQ(valor(QStringLiteral("select boleto_dcto from contas_receber where id_contas_receber=10")),
              QStringLiteral("5678-654"));
    EXPECT_EQ(b.NumeroDocumento, QStringLiteral("5678-654"));
    EXPECT_EQ(b.SeuNumero, QStringLiteral("5678-654"));
    // The bank fee is part of the amount charged: 100.00 plus 2.50.
    EXPECT_EQ(b.ValorDocumento(), Decimal::parse(u"102.50"));
    EXPECT_EQ(b.ValorMoraJuros, kiv::platform::Decimal::parse(u"0.10"));
    // The account's rate is printed as the amount per day it became, not as an exempt code's empty rate.
    EXPECT_EQ(b.CodigoMoraJuros, kiv::finance::boleto::TZUDaCodigoJuros::cjValorDia);
    QStringList instrucoes;
    // The printed instruction is built from the amount and its code together, so this catches a
    // right amount paired with a wrong code.
    dm->ZUDaBoleto1.AdicionarMensagensPadroes(dm->ZUDaBoleto1.ListadeBoletos().Objects(0), instrucoes);
    EXPECT_TRUE(instrucoes.contains(QStringLiteral("Cobrar juros de R$ 0,10 por dia de atraso para pagamento após o vencimento.")))
        << instrucoes.join(u'|').toStdString();
    EXPECT_EQ(b.PercentualMulta, kiv::platform::Decimal::parse(u"2.0"));
    EXPECT_EQ(b.Vencimento(), QDate(2027, 1, 15));
    EXPECT_EQ(b.DataMoraJuros, QDate(2027, 1, 15));
    // The days are counted from the due date of 15 January: 5 days to protest give the 20th, and
    // the 10 days below give the 25th.
    EXPECT_EQ(b.DataProtesto(), QDate(2027, 1, 20));
    EXPECT_EQ(b.DataNegativacao(), QDate(2027, 1, 25));
    // Customer 2 has a CNPJ and an empty CPF, which makes it a company. The number loses its
    // punctuation: 22.333.444/0001-55 becomes 22333444000155.
    EXPECT_EQ(b.Sacado.Pessoa, kiv::finance::boleto::TZUDaPessoa::pJuridica);
    EXPECT_EQ(b.Sacado.CNPJCPF, QStringLiteral("22333444000155"));
    EXPECT_EQ(b.LocalPagamento, QStringLiteral("Pagável em qualquer banco"));
    EXPECT_EQ(b.EspecieDoc, QStringLiteral("DM"));

    // Without an order the document number is the title's id; a natural person by CPF.
    dm->configura_boleto(3);
    dm->gera_boleto(11, false);
    // The element is fetched again because the list was filled anew; the count below shows that
    // the first boleto did not stay in it.
    const auto& s = dm->ZUDaBoleto1.ListadeBoletos().Objects(0);
    EXPECT_EQ(dm->ZUDaBoleto1.ListadeBoletos().Count(), 1);
    EXPECT_EQ(s.NumeroDocumento, QStringLiteral("11"));
    EXPECT_EQ(s.Sacado.Pessoa, kiv::finance::boleto::TZUDaPessoa::pFisica);
    EXPECT_EQ(s.Sacado.CNPJCPF, QStringLiteral("12345678909"));
    // Not an API bank: nothing goes out, the status stays.
    EXPECT_EQ(envios, 0);
    EXPECT_EQ(valor(QStringLiteral("select boleto from contas_receber where id_contas_receber=11")),
              QStringLiteral("GERADO"));

    try {
        // No title has this id, so the call must throw instead of leaving an empty boleto.
        dm->gera_boleto(999, false);
        FAIL();
    } catch (const EZUDaBoleto& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Título não encontrado"));
    }
}

// Plays possible bank replies against title 10 and checks the status stored for each. The
// digitable line decides acceptance, not the HTTP code alone: 201 with the line is accepted, 201
// without it stays in processing.
TEST_F(BoletosReceber, RegistroNoBancoPelaResposta)
{
    const struct {
        const char* caso;
        int codigo;  // 0: no reply
        bool linha;  // the bank's line in the reply
        bool rejeita;
        const char* status;
        const char* erro;  // the start of the message
    } casos[] = {
        {"aceito", 201, true, false, "ACEITO", nullptr},
        {"200 com os dados do banco", 200, true, false, "ACEITO", nullptr},
        {"200 rejeita", 200, false, true, "REJEITADO", "HTTP_Result=200\r\nRejeicao\r\nCampo=vencimento\r\nCodigo=4874\r\n"
                                                        "Versao=1\r\nMensagem=Data inválida\r\nOcorrencia=\r\nValor=\r\n"},
        {"201 sem os dados do banco", 201, false, false, "EM PROCESSAMENTO", "Não veio retorno do banco"},
        {"sem resposta", 0, false, false, "EM PROCESSAMENTO", "Não veio retorno do banco"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Puts the title back to GERADO, because one left as ACEITO by the previous case would not
        // be sent again.
        sql(QStringLiteral("update contas_receber set boleto='GERADO' where id_contas_receber=10;"
                           "delete from boletos_envios"));
        // The case is captured by reference, so the callback is good only for its own pass and is
        // set anew in each.
        resposta = [&c](TZUDaBoleto& b) {
            auto& r = b.ListadeBoletos().Objects(0).RetornoWeb;
            r.HTTPResultCode = c.codigo;
            r.JSON = QStringLiteral("{\"segredo\":\"resposta inteira\"}");
            if (c.linha)
                r.DadosRet.IDBoleto.LinhaDig = QStringLiteral("00190.00009");
            if (c.rejeita) {
                // Adds an entry to the reply's rejection list. Ocorrencia and Valor are left
                // unset, and the expected message shows them as empty.
                auto& j = r.CriarRejeicaoLista();
                j.Campo = QStringLiteral("vencimento");
                j.Codigo = QStringLiteral("4874");
                j.Versao = QStringLiteral("1");
                j.Mensagem = QStringLiteral("Data inválida");
            }
        };
        dm->configura_boleto(1);
        QString erro;
        // The exception is kept as text instead of ending the case, because the status must be
        // written even when the call throws.
        try {
            dm->gera_boleto(10, false);
        } catch (const EZUDaBoleto& e) {
            erro = e.message();
        }
        // Where a message is expected only its beginning is compared, cut to the same number of
        // characters. The length is taken after decoding, as an accented letter is more than one
        // byte in UTF-8.
        EXPECT_EQ(erro.left(c.erro ? int(QString::fromUtf8(c.erro).size()) : 0), c.erro ? QString::fromUtf8(c.erro) : QString())
            << erro.toStdString();
        EXPECT_EQ(valor(QStringLiteral("select boleto from contas_receber where id_contas_receber=10")),
                  QString::fromUtf8(c.status));
        // The account's text SANDBOX must have reached the component by the time of the send.
        EXPECT_EQ(ambiente, kiv::finance::boleto::TTipoAmbienteWS::tawsSandBox);
    }
    // One attempt per case: neither a rejection nor silence leads to an automatic second send.
    EXPECT_EQ(envios, 5);

    // Accepted or printed only: never sent again, status kept.
    sql(QStringLiteral("update contas_receber set boleto='ACEITO' where id_contas_receber=10"));
    // Here the stored status blocks the send; in the second call below it is the true argument
    // that does, although the status would allow it.
    dm->gera_boleto(10, false);
    sql(QStringLiteral("update contas_receber set boleto='GERADO' where id_contas_receber=10"));
    dm->gera_boleto(10, true);
    EXPECT_EQ(envios, 5);
    EXPECT_EQ(valor(QStringLiteral("select boleto from contas_receber where id_contas_receber=10")),
              QStringLiteral("GERADO"));
}

// Customer 2 has no contacts in the seed and title 999 does not exist. Both end in a warning to
// the user and not in an exception, unlike gera_boleto with an unknown title.
TEST_F(BoletosReceber, EmailSemContatoOuSemTituloAvisa)
{
    QStringList avisos;
    dm->alerta = [&avisos](const QString& titulo, const QString& texto) { avisos << titulo + QLatin1Char('|') + texto; };
    dm->envia_boleto_email(10);
    dm->envia_boleto_email(999);
    EXPECT_EQ(avisos, (QStringList{QStringLiteral("Alerta|Cliente sem email cadastrado"),
                                   QStringLiteral("Alerta|Título não encontrado")}));
}

// Sends a real message over a local connection to a fake server, then checks the recipients, the
// attachment and the state left in the component.
TEST_F(BoletosReceber, EmailLevaOBoletoRegistradoAoContatoDaNota)
{
    kiv::platform::net::testing::FakeSmtpServer servidor;
    kiv::platform::net::SmtpSettings config;
    config.host = QStringLiteral("127.0.0.1");
    config.port = servidor.port();
    config.timeoutMs = 5000;
    config.fromAddress = QStringLiteral("loja@loja.com.br");
    const kiv::platform::net::SmtpClient cliente(config);
    kiv::fiscal::TZUDaMailSmtp mail(cliente);
    // A plain pointer to a local object, while dm belongs to the fixture and outlives it. No mail
    // may be sent through dm after this test's body ends.
    dm->ZUDaBoleto1.MAIL = &mail;
    QStringList avisos;
    // Warnings and ordinary messages go to the same list, so one entry with the success text also
    // proves that no warning was raised.
    dm->alerta = [&avisos](const QString&, const QString& texto) { avisos << texto; };
    dm->mensagem = [&avisos](const QString& texto) { avisos << texto; };
    // Two contacts and two submissions of the invoice are stored so that a choice has to be made:
    // the address expected below is that of sector NFE, and only one submission is authorised.
    sql(QStringLiteral("insert into clientes_contatos (id_cliente, setor, email) values (2, 'COMPRAS', 'outro@ferro.com'),"
                       " (2, 'NFE', 'Fiscal@Ferro.com');"
                       "insert into nf_saida (id_nf_saida) values (40);"
                       "insert into nf_saida_envios (id_nf_saida, status, nnf) values (40, 'REJEITADA', 7), (40, 'AUTORIZADA', 123);"
                       "update contas_receber set id_nf_saida=40, obs_boleto='Não receber após o vencimento'"
                       " where id_contas_receber=10"));
    // The component was last set up for another bank: the e-mail still carries the title's own.
    dm->configura_boleto(3);
    dm->envia_boleto_email(10);
    EXPECT_EQ(avisos, QStringList{QStringLiteral("Boleto enviado com sucesso")}) << avisos.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(servidor.mails().size(), 1);
    const auto m = servidor.mails().first();
    // The address is expected twice among the recipients, as typed in the contact and in lower
    // case.
    EXPECT_TRUE(m.rcptTo.contains("<Fiscal@Ferro.com>")) << m.rcptTo.join(' ').toStdString();
    EXPECT_TRUE(m.rcptTo.contains("<fiscal@ferro.com>")) << m.rcptTo.join(' ').toStdString();
    EXPECT_TRUE(m.data.contains("Boleto da Trevano"));
    EXPECT_TRUE(m.data.contains(".pdf"));
    // Account 3 was configured just before the call, so finding Banco do Brasil here shows that
    // the account was taken from the title itself.
    EXPECT_EQ(dm->ZUDaBoleto1.Banco().TipoCobranca(), TZUDaTipoCobranca::cobBancoDoBrasil);
    const auto& b = dm->ZUDaBoleto1.ListadeBoletos().Objects(0);
    EXPECT_EQ(b.NossoNumero, QStringLiteral("0000987654"));
    EXPECT_EQ(b.Mensagem, QStringList{QStringLiteral("Não receber após o vencimento")});
    // Mailing leaves the registration status as it was.
    EXPECT_EQ(valor(QStringLiteral("select boleto from contas_receber where id_contas_receber=10")),
              QStringLiteral("GERADO"));
}

// Goes through registration and printing in the order the service needs: configure the account,
// generate and send, then write the file.
TEST_F(BoletosReceber, BoletoDaNotaGravadoEmPdf)
{
    kiv::finance::receber::ServicosBoletos nota(*dm);
    // Code 201 together with a digitable line is the reply that counts as accepted, as the status
    // check at the end confirms.
    resposta = [](TZUDaBoleto& b) {
        auto& r = b.ListadeBoletos().Objects(0).RetornoWeb;
        r.HTTPResultCode = 201;
        r.DadosRet.IDBoleto.LinhaDig = QStringLiteral("00190.00009");
    };
    nota.configuraBoleto(1);
    nota.geraBoleto(10, false);
    const QString pdf = dir.filePath(QStringLiteral("nfe_123-1.pdf"));
    nota.gravaPDF(pdf, false);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    EXPECT_EQ(valor(QStringLiteral("select boleto from contas_receber where id_contas_receber=10")),
              QStringLiteral("ACEITO"));
}

// The PDF as the program writes it keeps its text, so a customer can copy the digitable line into a banking app.
TEST_F(BoletosReceber, OPdfDoBoletoTrazALinhaDigitavelComoTexto)
{
    // The bank numbers differ in length because the banks do: 5 digits for Sicredi, 15 for Caixa.
    const struct {
        const char* banco;
        int id;
        const char* nossoNumero;  // as long as the bank takes it
    } casos[] = {{"Banco do Brasil", 1, "0000987654"}, {"Sicredi", 3, "00078"}, {"Itaú", 4, "12345678"},
                 {"Caixa", 40, "000000000000077"},  {"Bradesco", 41, "00000000077"},
                 {"Santander", 42, "000000000077"},     {"Sicoob", 43, "0000077"},
                 {"Banrisul", 44, "00000077"}};
    kiv::finance::receber::ServicosBoletos boletos(*dm);
    // Adds accounts from 40 upwards, clear of the seeded 1 to 9. All of them have a branch digit,
    // so the update that follows changes only seeded accounts.
    sql(QStringLiteral(
        "insert into bancos (codigo, banco, agencia, agencia_digito, conta, conta_digito, convenio, cedente, carteira,"
        " especie_dcto, multa, juros, dias_protesto, dias_negativacao, tipo_boleto, ambiente, local, api_clientid,"
        " api_clientsecret) values"
        " (40, 'Caixa', '1234', '5', '123456', '7', '123456', '123456', 'RG', 'DM', 0, 0, 0, 0, 'CNAB', '', '', '', ''),"
        " (41, 'Bradesco', '1234', '5', '0123456', '7', '', '', '09', 'DM', 0, 0, 0, 0, 'CNAB', '', '', '', ''),"
        " (42, 'Santander', '1234', '5', '01234567', '8', '1234567', '1234567', '101', 'DM', 0, 0, 0, 0, 'CNAB', '',"
        " '', '', ''),"
        " (43, 'Sicoob', '4321', '5', '12345', '6', '123456', '123456', '1', 'DM', 0, 0, 0, 0, 'CNAB', '', '', '', ''),"
        " (44, 'Banrisul', '0123', '5', '1234567', '8', '1234567', '1234567890123', '1', 'DM', 0, 0, 0, 0, 'CNAB', '',"
        " '', '', '')"));
    sql(QStringLiteral("update bancos set agencia_digito='5' where agencia_digito=''"));  // the printed form asks for it
    for (const auto& c : casos) {
        SCOPED_TRACE(c.banco);
        sql(QStringLiteral("update contas_receber set id_banco=%1, numero_no_banco='%2' where id_contas_receber=10")
                .arg(c.id)
                .arg(QLatin1String(c.nossoNumero)));
        boletos.configuraBoleto(c.id);
        boletos.geraBoleto(10, true);
        const auto& t = dm->ZUDaBoleto1.ListadeBoletos().Objects(0);
        const auto& banco = dm->ZUDaBoleto1.Banco().BancoClass();
        // The expected line is computed by the bank's own class from the same boleto. The test
        // therefore compares the print with the component and holds no fixed line per bank.
        const QString linha = banco.MontarLinhaDigitavel(banco.MontarCodigoBarras(t), t);
        // Dots and spaces are removed before counting the 47 digits. It is an ASSERT because an
        // empty line would be found in any text and let the next check pass.
        ASSERT_EQ(QString(linha).remove(QRegularExpression(QStringLiteral("[^0-9]"))).size(), 47) << linha.toStdString();
        const QString texto = textoDoPdf(boletos, QStringLiteral("boleto-%1").arg(c.id)).simplified();
        // White space is collapsed on both sides, so the gaps between the groups of the line need
        // not match exactly.
        EXPECT_TRUE(texto.contains(linha.simplified())) << linha.toStdString() << "\n" << texto.toStdString();
    }
}

// A payer registered without an address gets no line of bare separators (", - - -/") on the slip.
TEST_F(BoletosReceber, PagadorSemEnderecoNaoImprimeSeparadores)
{
    kiv::finance::receber::ServicosBoletos boletos(*dm);
    // The state is left filled in on purpose: the slip must then show RS alone, with no separators
    // around it.
    sql(QStringLiteral("update bancos set agencia_digito='5' where codigo=3;"
                       "update contas_receber set id_banco=3, numero_no_banco='00078' where id_contas_receber=10;"
                       "update clientes set endereco='', numero='', bairro='', cidade='', cep='' where id_cliente=2"));
    boletos.configuraBoleto(3);
    boletos.geraBoleto(10, true);
    // The text keeps its layout and is not simplified, because the last check works on whole
    // lines.
    const QString texto = textoDoPdf(boletos, QStringLiteral("sem-endereco"), true);
    // Also guards the next check: if the PDF could not be read, its text would be empty and would
    // contain no separators either.
    EXPECT_TRUE(texto.contains(QStringLiteral("FERRO SA"))) << texto.toStdString();
    // Matches a comma before a dash, two dashes in a row or a dash before a slash, with or without
    // blanks between. A dash between digits, as in 92000-000, does not match.
    EXPECT_FALSE(texto.contains(QRegularExpression(QStringLiteral(",\\s*-|-\\s*-|-\\s*/")))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("^\\s*RS\\s*$"),
                                                  QRegularExpression::MultilineOption)))
        << texto.toStdString();
}

// A workstation on another day than the shop's state prints the shop's day as the boleto's dates.
TEST_F(BoletosReceber, DatasDoBoletoSaoODiaDaLojaPeloServidor)
{
    kiv::shell::testing::EstacaoEmOutroDia estacao;
    estacao.mudaPara(-3 * 3600);
    // The expected day is asked of the database server in the shop's time zone, so the
    // workstation's clock plays no part in it.
    const QDate diaDaLoja =
        QDate::fromString(valor(QStringLiteral("select (now() at time zone 'America/Sao_Paulo')::date::text")), Qt::ISODate);
    ASSERT_TRUE(diaDaLoja.isValid());
    // A precondition: were both days equal, a boleto dated from the workstation's clock would pass
    // unnoticed.
    ASSERT_NE(QDate::currentDate(), diaDaLoja);
    kiv::finance::receber::ServicosBoletos boletos(*dm);
    sql(QStringLiteral("update contas_receber set id_banco=3, numero_no_banco='00078' where id_contas_receber=10"));
    boletos.configuraBoleto(3);
    boletos.geraBoleto(10, true);
    const auto& t = dm->ZUDaBoleto1.ListadeBoletos().Objects(0);
    EXPECT_EQ(t.DataDocumento, diaDaLoja);
    // This field carries a time as well, and only its day is compared.
    EXPECT_EQ(t.DataProcessamento.date(), diaDaLoja);
}

// Each account is inserted and configured in turn, so the only thing that varies between passes is
// the bank's name.
TEST_F(BoletosReceber, ConfiguraBoletoDosBancosNoEstiloBradescoESafra)
{
    struct Banco { int codigo; const char* nome; TZUDaTipoCobranca tipo; };
    // Several names contain another bank's name: "Safra Bradesco" must not end as "Safra", nor
    // "Sicoob Banco do Brasil" as the plain Banco do Brasil. The whole name has to decide.
    const Banco bancos[] = {
        {21, "Sicoob Bradesco", TZUDaTipoCobranca::cobBradescoSICOOB}, {22, "Safra Bradesco", TZUDaTipoCobranca::cobSafraBradesco},
        {23, "Bic", TZUDaTipoCobranca::cobBicBanco}, {24, "Safra", TZUDaTipoCobranca::cobBancoSafra},
        {25, "Banco do Nordeste", TZUDaTipoCobranca::cobBancoDoNordeste}, {26, "Uniprime", TZUDaTipoCobranca::cobUniprime},
        {27, "Ailos", TZUDaTipoCobranca::cobBancoAilos}, {28, "Sicoob Banco do Brasil", TZUDaTipoCobranca::cobBancoDoBrasilSICOOB},
        {29, "Cresol SC/RS", TZUDaTipoCobranca::cobBancoCresolSCRS},
    };
    for (const Banco& b : bancos) {
        kiv::platform::db::Params p;
        // The name is bound as a parameter, which spares any quoting of its text inside the SQL.
        p.add(QStringLiteral("codigo")).setValue(b.codigo);
        p.add(QStringLiteral("banco")).setValue(QString::fromUtf8(b.nome));
        conn.execSql(QStringLiteral("insert into bancos (codigo, banco, agencia, agencia_digito, conta, conta_digito, convenio, cedente,"
                                    " carteira, especie_dcto, multa, juros, dias_protesto, dias_negativacao, tipo_boleto, ambiente, local,"
                                    " api_clientid, api_clientsecret) values (:codigo, :banco, '0057', '', '12345', '6', '', '', '09', 'DM',"
                                    " 0, 0, 0, 0, 'CNAB', '', '', '', '')"),
                     p);
        dm->configura_boleto(b.codigo);
        EXPECT_EQ(dm->ZUDaBoleto1.Banco().TipoCobranca(), b.tipo) << b.nome;
    }
}

// The codes 21 to 27 are also used by the test before this one, which works only because the tests
// do not see each other's rows.
TEST_F(BoletosReceber, ConfiguraBoletoDosBancosDoTerceiroGrupo)
{
    const struct {
        int codigo;
        const char* nome;
        TZUDaTipoCobranca tipo;
    } casos[] = {
        {20, "Daycoval", TZUDaTipoCobranca::cobDaycoval},     {21, "inter", TZUDaTipoCobranca::cobBancoInter},
        {22, "BS2", TZUDaTipoCobranca::cobBS2},               {23, "Vórtx", TZUDaTipoCobranca::cobBancoVortx},
        {24, "BTG Pactual", TZUDaTipoCobranca::cobBTGPactual}, {25, "Money Plus", TZUDaTipoCobranca::cobMoneyPlus},
        {26, "Sulcredi", TZUDaTipoCobranca::cobBancoSulcredi}, {27, "CRESOL", TZUDaTipoCobranca::cobBancoCresol},
    };
    for (const auto& c : casos) {
        kiv::platform::db::Params p;
        p.add(QStringLiteral("codigo")).setValue(c.codigo);
        p.add(QStringLiteral("banco")).setValue(QString::fromUtf8(c.nome));
        // Fewer columns are given than in the test above: rates, days, boleto type and environment
        // take the table's defaults, and configuring must cope with that.
        conn.execSql(QStringLiteral("insert into bancos (codigo, banco, agencia, agencia_digito, conta, conta_digito, carteira)"
                                    " values (:codigo, :banco, '0001', '9', '12345', '6', '09')"),
                     p);
        dm->configura_boleto(c.codigo);
        EXPECT_EQ(dm->ZUDaBoleto1.Banco().TipoCobranca(), c.tipo) << c.nome;
        // Only the last four characters are compared, so a branch number padded on the left to a
        // bank's own width still passes.
        EXPECT_EQ(dm->ZUDaBoleto1.Cedente().Agencia().right(4), QStringLiteral("0001")) << c.nome;
    }
}

} // namespace
