// Caixa's SOAP client against the fake bank: the envelope of each operation with its digest
// recomputed here on its own, the replies read into the return record, and a registration whose
// answer was lost looked up instead of sent twice.
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/ws/TBoletoW_Caixa.h"
#include "finance/boleto/ws/testing/ClienteWSTeste.h"
#include "finance/boleto/ws/testing/FakeBankApi.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <openssl/sha.h>

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::finance::boleto::testing::mensagemDe;
using kiv::finance::boleto::testing::FakeBankApi;
using kiv::finance::boleto::testing::RecordedRequest;
using kiv::platform::Decimal;

namespace {

// Drives the Caixa client through TBoletoWS::Enviar and checks both ends: the requests recorded by
// the fake bank and the return record filled from scripted replies. SetUp prepares one title that
// can be registered and a successful answer on the maintenance path; a test then changes the
// operation, a field or the script before it sends. corpo() takes out the clock and the digest so
// that the rest of an envelope can be compared as fixed text, and hands the digest back to be
// compared with a locally computed hash. It also keeps each digest in the fixture, where TearDown
// uses them to check the log.
const QByteArray kManutencao = "/sibar/ManutencaoCobrancaBancaria/Boleto/Externo";
const QByteArray kConsulta = "/sibar/ConsultaCobrancaBancaria/Boleto";

// Wraps a reply's DADOS in the header and outer return code common to the scripted answers.
// OPERACAO stays INCLUI_BOLETO even when the envelope serves a query or a write-off, so these
// tests pass without the echoed operation matching the request.
QByteArray envelope(const QByteArray& corpo)
{
    return R"(<?xml version="1.0" encoding="utf-8"?><soapenv:Envelope xmlns:soapenv="http://schemas.xmlsoap.org/soap/envelope/">)"
           "<soapenv:Body><manutencaocobrancabancaria:SERVICO_SAIDA><sibar_base:HEADER><VERSAO>3.0</VERSAO>"
           "<OPERACAO>INCLUI_BOLETO</OPERACAO><INDICE>0</INDICE><UNIDADE>1234</UNIDADE><DATA_HORA>20261201103000</DATA_HORA>"
           "</sibar_base:HEADER><COD_RETORNO>0</COD_RETORNO><ORIGEM_RETORNO>SIGCB</ORIGEM_RETORNO><MSG_RETORNO>OK</MSG_RETORNO>"
           + corpo + "</manutencaocobrancabancaria:SERVICO_SAIDA></soapenv:Body></soapenv:Envelope>";
}

// QRCODE is present whether or not PIX was requested. One test relies on this to see it ignored,
// another to see it read into EMV.
const QByteArray kIncluido = envelope(
    "<DADOS><CONTROLE_NEGOCIAL><ORIGEM_RETORNO>SIGCB</ORIGEM_RETORNO><COD_RETORNO>0</COD_RETORNO><NSU>998877</NSU>"
    "<MENSAGENS><RETORNO>(0) OPERACAO EFETUADA</RETORNO></MENSAGENS></CONTROLE_NEGOCIAL>"
    "<INCLUI_BOLETO><CODIGO_BARRAS>10492000000000000000000000000000000000000000</CODIGO_BARRAS>"
    "<LINHA_DIGITAVEL>10490.00000 00000.000000 00000.000000 0 00000000010000</LINHA_DIGITAVEL>"
    "<NOSSO_NUMERO>14000000000000123</NOSSO_NUMERO><URL>https://boletoonline.caixa.gov.br/x</URL>"
    "<QRCODE>00020101021226</QRCODE></INCLUI_BOLETO></DADOS>");

// The values differ from those SetUp gives the title (150.75 against 100.00, acceptance S against
// N, a monthly rate against a daily value), so a field copied from the title instead of read from
// the reply would show up.
QByteArray consultado(const QByteArray& situacao)
{
    return envelope("<DADOS><CONTROLE_NEGOCIAL><COD_RETORNO>0</COD_RETORNO></CONTROLE_NEGOCIAL><CONSULTA_BOLETO><TITULO>"
                    "<NUMERO_DOCUMENTO>DOC1</NUMERO_DOCUMENTO><DATA_VENCIMENTO>2027-01-15</DATA_VENCIMENTO>"
                    "<VALOR>150.75</VALOR><TIPO_ESPECIE>02</TIPO_ESPECIE><FLAG_ACEITE>S</FLAG_ACEITE>"
                    "<DATA_EMISSAO>2026-12-01</DATA_EMISSAO><VALOR_ABATIMENTO>0.00</VALOR_ABATIMENTO>"
                    "<CODIGO_MOEDA>9</CODIGO_MOEDA><IDENTIFICACAO_EMPRESA>DOC1</IDENTIFICACAO_EMPRESA>"
                    "<LINHA_DIGITAVEL>10490.00000</LINHA_DIGITAVEL><VALOR_PAGO>150.75</VALOR_PAGO>"
                    "<DATA_HORA_PAGAMENTO>2027-01-10T14:20:00</DATA_HORA_PAGAMENTO>"
                    "<JUROS_MORA><TIPO>TAXA_MENSAL</TIPO><DATA>2027-01-16</DATA><PERCENTUAL>2.5000</PERCENTUAL></JUROS_MORA>"
                    "<POS_VENCIMENTO><ACAO>PROTESTAR</ACAO><NUMERO_DIAS>5</NUMERO_DIAS></POS_VENCIMENTO>"
                    "<PAGADOR><CNPJ>22333444000155</CNPJ><RAZAO_SOCIAL>MERCADO &amp; CIA &lt;LTDA&gt;</RAZAO_SOCIAL>"
                    "<ENDERECO><LOGRADOURO>RUA A 10</LOGRADOURO><CIDADE>PORTO ALEGRE</CIDADE><UF>RS</UF></ENDERECO></PAGADOR>"
                    "<MULTA><DATA>2027-01-16</DATA><VALOR>0.00</VALOR><PERCENTUAL>2.0000</PERCENTUAL></MULTA>"
                    "<FICHA_COMPENSACAO><MENSAGENS><MENSAGEM>NAO RECEBER APOS 30 DIAS</MENSAGEM><MENSAGEM>OBRIGADO</MENSAGEM>"
                    "</MENSAGENS></FICHA_COMPENSACAO><SITUACAO>"
                    + situacao + "</SITUACAO></TITULO></CONSULTA_BOLETO></DADOS>");
}

// Encodes the 32 raw digest bytes, which gives 44 Base64 characters; encoding their hexadecimal
// text would give a different and longer string.
QString sha256Base64(const QByteArray& texto)
{
    unsigned char d[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(texto.constData()), size_t(texto.size()), d);
    // The length is passed explicitly because the digest is binary: it has no terminator and may
    // contain zero bytes.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(d), SHA256_DIGEST_LENGTH).toBase64());
}

// GoogleTest builds a new fixture for each test, so the recorded requests, the title list and the
// collected digests start empty every time.
class BoletoWSCaixa : public ::testing::Test {
protected:
    void SetUp() override
    {
        b.Banco().setTipoCobranca(TZUDaTipoCobranca::cobCaixaEconomica);
        TZUDaCedente& c = b.Cedente();
        c.CodigoCedente = QStringLiteral("123456");
        // Given with punctuation, while the digest is expected to use the 14 digits alone,
        // 11222333000181.
        c.setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
        // Four digits here, padded to five in the envelope: UNIDADE goes out as 01234.
        c.setAgencia(QStringLiteral("1234"));
        c.CedenteWS.ClientID = QStringLiteral("SGCBS02P");
        TZUDaWebService& ws = b.Configuracoes().WebService;
        ws.ArquivoCA = FakeBankApi::caFile();
        ws.UseCertificateHTTP = false;
        // Milliseconds. The lost-answer test lowers this to 400 so that a 3000 ms delay outlasts
        // it.
        ws.TimeOut = 4000;
        // Homologation would not do here: the refusal cases below expect this client to reject it
        // for lack of a URL.
        ws.Ambiente = TTipoAmbienteWS::tawsProducao;
        b.Configuracoes().Arquivos.LogNivel = TNivelLog::logParanoico;
        // Puts the log in the temporary folder, where TearDown looks for ArqBoletoWS.log.
        b.Configuracoes().Arquivos.PathGravarRegistro = pasta.path();
        // Scripted without an action name. Tests that need a different answer per operation pass
        // the SOAP action as well, because registration, change and write-off share this path.
        fake.responder("POST", kManutencao, FakeBankApi::xml(200, kIncluido));

        TZUDaTitulo& t = b.CriarTituloNaLista();
        // Sent as 14000000000000123: the prefix 14 followed by the number padded with zeros to 15
        // digits.
        t.NossoNumero = QStringLiteral("123");
        t.NumeroDocumento = QStringLiteral("DOC1");
        t.SeuNumero = QStringLiteral("DOC1");
        t.DataDocumento = QDate(2026, 12, 1);
        t.setVencimento(QDate(2027, 1, 15));
        t.setValorDocumento(Decimal::parse(u"100.00"));
        // Translated to TIPO_ESPECIE 02 on the way out and back to DM when a query is read.
        t.EspecieDoc = QStringLiteral("DM");
        t.CodigoMoraJuros = TZUDaCodigoJuros::cjValorDia;
        t.DataMoraJuros = QDate(2027, 1, 16);
        t.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.10");
        t.Sacado.CNPJCPF = QStringLiteral("22.333.444/0001-55");
        // The ampersand makes the expected envelope depend on XML escaping: it must appear as
        // &amp; in RAZAO_SOCIAL.
        t.Sacado.NomeSacado = QStringLiteral("MERCADO & CIA");
        // Street and number travel in one element, so LOGRADOURO is expected as RUA A 10.
        t.Sacado.Logradouro = QStringLiteral("RUA A");
        t.Sacado.Numero = QStringLiteral("10");
        t.Sacado.Bairro = QStringLiteral("CENTRO");
        t.Sacado.Cidade = QStringLiteral("PORTO ALEGRE");
        t.Sacado.UF = QStringLiteral("RS");
        t.Sacado.CEP = QStringLiteral("90000-000");
    }
    // Checks that no digest seen by corpo() was written to the log. Only requests passed through
    // corpo() are covered, so a new test has to call it for its digests to be checked. A log that
    // cannot be opened counts as empty text.
    void TearDown() override
    {
        QFile f(pasta.filePath(QStringLiteral("ArqBoletoWS.log")));
        const QString log = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        for (const QString& d : digests)
            EXPECT_FALSE(log.contains(d)) << d.toStdString();
    }
    // The one title created by SetUp. Its return record is where the tests read what the reply
    // produced.
    TZUDaTitulo& titulo() { return b.ListadeBoletos().Objects(0); }
    bool enviar()
    {
        // A new dispatcher for each send, over the same b, so settings and title state carry over
        // from one send to the next while the dispatcher's own state does not.
        TBoletoWS ws(b);
        return ws.Enviar();
    }
    // The body with its clock and digest taken out, and the digest it carried.
    QString corpo(const RecordedRequest& r, QString* digest = nullptr)
    {
        QString s = QString::fromUtf8(r.body);
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("<AUTENTICACAO>([^<]*)</AUTENTICACAO>")).match(s);
        if (digest)
            *digest = m.captured(1);
        // Recorded even when the caller did not ask for the digest, since TearDown needs it.
        digests << m.captured(1);
        // Only a clock of exactly 14 digits is replaced. One in another format stays in the text
        // and makes a whole-envelope comparison fail.
        s.replace(QRegularExpression(QStringLiteral("<DATA_HORA>\\d{14}</DATA_HORA>")), QStringLiteral("<DATA_HORA/>"));
        return s.replace(m.captured(0), QStringLiteral("<AUTENTICACAO/>"));
    }

    // Declared first and therefore destroyed last, so the folder outlives both b and the fake
    // bank.
    QTemporaryDir pasta;
    TZUDaBoleto b;
    FakeBankApi fake;
    QStringList digests;
};

// Registers the default title and compares the whole envelope, then its digest, then the record
// read from the reply.
TEST_F(BoletoWSCaixa, InclusaoComEnvelopeCompletoEDigestDosDadosDoTitulo)
{
    ASSERT_TRUE(enviar());
    const QList<RecordedRequest> p = fake.pedidos();
    // One request means that no login or token call precedes the registration. The assertion also
    // protects the p[0] accesses below.
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0].path, kManutencao);
    // The quotation marks are part of the header value, as SOAP 1.1 writes it.
    EXPECT_EQ(p[0].header("SOAPAction"), QByteArray("\"INCLUI_BOLETO\""));
    EXPECT_EQ(p[0].header("Content-Type"), QByteArray("text/xml"));
    QString digest;
    // Compared as one string, so element order counts as much as content. Several values are never
    // set in SetUp and come out as defaults: FLAG_ACEITE N, DEVOLVER with 0 days, a zero rebate
    // and the whole PAGAMENTO group.
    EXPECT_EQ(corpo(p[0], &digest).toStdString(),
              QStringLiteral(
                  R"(<soapenv:Envelope xmlns:soapenv="http://schemas.xmlsoap.org/soap/envelope/"><soapenv:Body>)"
                  R"(<manutencaocobrancabancaria:SERVICO_ENTRADA xmlns:manutencaocobrancabancaria="http://caixa.gov.br/sibar/manutencao_cobranca_bancaria/boleto/externo" xmlns:sib="http://caixa.gov.br/sibar">)"
                  "<sib:HEADER><VERSAO>3.0</VERSAO><AUTENTICACAO/><USUARIO_SERVICO>SGCBS02P</USUARIO_SERVICO>"
                  "<OPERACAO>INCLUI_BOLETO</OPERACAO><SISTEMA_ORIGEM>SIGCB</SISTEMA_ORIGEM><UNIDADE>01234</UNIDADE>"
                  "<DATA_HORA/></sib:HEADER><DADOS><INCLUI_BOLETO><CODIGO_BENEFICIARIO>123456</CODIGO_BENEFICIARIO>"
                  "<TITULO><NOSSO_NUMERO>14000000000000123</NOSSO_NUMERO><NUMERO_DOCUMENTO>DOC1</NUMERO_DOCUMENTO>"
                  "<DATA_VENCIMENTO>2027-01-15</DATA_VENCIMENTO><VALOR>100.00</VALOR><TIPO_ESPECIE>02</TIPO_ESPECIE>"
                  "<FLAG_ACEITE>N</FLAG_ACEITE><DATA_EMISSAO>2026-12-01</DATA_EMISSAO><JUROS_MORA><TIPO>VALOR_POR_DIA</TIPO>"
                  "<DATA>2027-01-16</DATA><VALOR>0.10</VALOR></JUROS_MORA><VALOR_ABATIMENTO>0.00</VALOR_ABATIMENTO>"
                  "<POS_VENCIMENTO><ACAO>DEVOLVER</ACAO><NUMERO_DIAS>0</NUMERO_DIAS></POS_VENCIMENTO><CODIGO_MOEDA>9</CODIGO_MOEDA>"
                  "<PAGADOR><CNPJ>22333444000155</CNPJ><RAZAO_SOCIAL>MERCADO &amp; CIA</RAZAO_SOCIAL><ENDERECO>"
                  "<LOGRADOURO>RUA A 10</LOGRADOURO><BAIRRO>CENTRO</BAIRRO><CIDADE>PORTO ALEGRE</CIDADE><UF>RS</UF>"
                  "<CEP>90000000</CEP></ENDERECO></PAGADOR><IDENTIFICACAO_EMPRESA>DOC1</IDENTIFICACAO_EMPRESA>"
                  "<PAGAMENTO><QUANTIDADE_PERMITIDA>1</QUANTIDADE_PERMITIDA><TIPO>NAO_ACEITA_VALOR_DIVERGENTE</TIPO>"
                  "<PERCENTUAL_MINIMO>0.0000</PERCENTUAL_MINIMO><PERCENTUAL_MAXIMO>0.0000</PERCENTUAL_MAXIMO></PAGAMENTO>"
                  "</TITULO></INCLUI_BOLETO></DADOS></manutencaocobrancabancaria:SERVICO_ENTRADA>"
                  "</soapenv:Body></soapenv:Envelope>")
                  .toStdString());
    // Code in 7, "14" and the number in 15, due date, cents in 15, CNPJ in 14.
    EXPECT_EQ(digest, sha256Base64("0123456" "14000000000000123" "15012027" "000000000010000" "11222333000181"));
    // SetUp does not set this quantity; after the send the title holds the same 1 that went out in
    // QUANTIDADE_PERMITIDA.
    EXPECT_EQ(titulo().QtdePagamentoParcial, 1);

    const TZUDaBoletoRetornoWS& r = titulo().RetornoWeb;
    EXPECT_EQ(r.HTTPResultCode, 200);
    EXPECT_EQ(r.CodRetorno, QStringLiteral("0"));
    // Taken from the outer MSG_RETORNO. The text inside CONTROLE_NEGOCIAL goes to
    // ControleNegocial.Retorno instead, and the two must not be mixed up.
    EXPECT_EQ(r.MsgRetorno, QStringLiteral("OK"));
    // DATA_HORA 20261201103000 is read as year, month, day, hour, minute and second without
    // separators.
    EXPECT_EQ(r.Header.Data_Hora, QDateTime(QDate(2026, 12, 1), QTime(10, 30)));
    EXPECT_EQ(r.DadosRet.ControleNegocial.NSU, QStringLiteral("998877"));
    EXPECT_EQ(r.DadosRet.ControleNegocial.Retorno, QStringLiteral("(0) OPERACAO EFETUADA"));
    EXPECT_EQ(r.DadosRet.IDBoleto.LinhaDig, QStringLiteral("10490.00000 00000.000000 00000.000000 0 00000000010000"));
    EXPECT_EQ(r.DadosRet.IDBoleto.NossoNum, QStringLiteral("14000000000000123"));
    EXPECT_TRUE(r.DadosRet.TituloRet.EMV.isEmpty());  // no PIX asked
    // Despite its name, this field holds the XML that was sent.
    EXPECT_TRUE(r.JSONEnvio.contains(QStringLiteral("<INCLUI_BOLETO>")));
}

// Runs change, write-off and detailed query through one table, then the settings that must be
// refused. Only the change signs the title's due date and value; write-off and query put 8 and 15
// zeros in those places.
TEST_F(BoletoWSCaixa, CadaOperacaoComSuaAcaoCaminhoEVersao)
{
    const struct {
        TOperacao op;
        const char* acao;
        QByteArray caminho;
        const char* versao;
        // A fragment the body must contain. For the change it stops at the opening TITULO tag; for
        // the other two it is the complete group, which shows that they carry nothing beyond code
        // and number.
        const char* grupo;
        const char* digest;  // after code and number
    } casos[] = {
        {TOperacao::tpAltera, "ALTERA_BOLETO", kManutencao, "3.0", "<ALTERA_BOLETO><CODIGO_BENEFICIARIO>123456</CODIGO_BENEFICIARIO><TITULO>",
         "15012027" "000000000010000"},
        {TOperacao::tpBaixa, "BAIXA_BOLETO", kManutencao, "3.0",
         "<BAIXA_BOLETO><CODIGO_BENEFICIARIO>123456</CODIGO_BENEFICIARIO><NOSSO_NUMERO>14000000000000123</NOSSO_NUMERO></BAIXA_BOLETO>",
         "00000000" "000000000000000"},
        {TOperacao::tpConsultaDetalhe, "CONSULTA_BOLETO", kConsulta, "5.4",
         "<CONSULTA_BOLETO><CODIGO_BENEFICIARIO>123456</CODIGO_BENEFICIARIO><NOSSO_NUMERO>14000000000000123</NOSSO_NUMERO></CONSULTA_BOLETO>",
         "00000000" "000000000000000"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.acao);
        b.Configuracoes().WebService.Operacao = c.op;
        // The registration reply serves all three operations, because only the success of the send
        // is checked here and not what was read.
        fake.responder("POST", c.caminho, FakeBankApi::xml(200, kIncluido), c.acao);
        ASSERT_TRUE(enviar());
        // The fake bank keeps the requests of earlier rounds, so the current one is the last.
        const RecordedRequest p = fake.pedidos().last();
        EXPECT_EQ(p.path, c.caminho);
        EXPECT_EQ(p.header("SOAPAction"), "\"" + QByteArray(c.acao) + "\"");
        QString digest;
        const QString s = corpo(p, &digest);
        EXPECT_TRUE(s.contains(QStringLiteral("<VERSAO>") + QString::fromLatin1(c.versao) + QStringLiteral("</VERSAO>")));
        EXPECT_TRUE(s.contains(QStringLiteral("<OPERACAO>") + QString::fromLatin1(c.acao) + QStringLiteral("</OPERACAO>")));
        EXPECT_TRUE(s.contains(QString::fromLatin1(c.grupo))) << s.toStdString();
        // A registration carries the issue date, but none of these operations may, not even the
        // change, which also has a TITULO group.
        EXPECT_EQ(s.contains(QStringLiteral("<DATA_EMISSAO>")), false);
        // For the write-off the hashed text is 0123456, 14000000000000123, 00000000,
        // 000000000000000 and 11222333000181 joined without separators.
        EXPECT_EQ(digest, sha256Base64(QByteArray("0123456" "14000000000000123") + c.digest + "11222333000181"));
    }

    // Refused before anything is sent.
    const qsizetype antes = fake.pedidos().size();
    const struct {
        const char* nome;
        std::function<void()> prepara;
        const char* mensagem;
    } recusas[] = {
        {"lista", [this] { b.Configuracoes().WebService.Operacao = TOperacao::tpConsulta; },
         "Metodo tpConsulta nao Implementado utilizar tpConsultaDetalhe."},
        {"homologação", [this] { b.Configuracoes().WebService.Ambiente = TTipoAmbienteWS::tawsHomologacao; },
         "A URL Homologação não foi definida para o metodo"},
        {"sem usuário", [this] { b.Cedente().CedenteWS.ClientID.clear(); }, "Usuário do serviço (ClientID) não informado"},
        {"beneficiário", [this] { b.Cedente().CodigoCedente = QStringLiteral("12A"); }, "Código do beneficiário inválido: 12A"},
    };
    for (const auto& r : recusas) {
        SCOPED_TRACE(r.nome);
        // All four settings return to valid values before each case, so a refusal has one cause.
        // Without this, the tpConsulta left by the first case would still be set in the second.
        b.Configuracoes().WebService.Operacao = TOperacao::tpInclui;
        b.Configuracoes().WebService.Ambiente = TTipoAmbienteWS::tawsProducao;
        b.Cedente().CedenteWS.ClientID = QStringLiteral("SGCBS02P");
        b.Cedente().CodigoCedente = QStringLiteral("123456");
        r.prepara();
        // The message is compared whole; fromUtf8 is needed because the expected texts contain
        // accented letters.
        EXPECT_EQ(mensagemDe([this] { enviar(); }), QString::fromUtf8(r.mensagem));
    }
    EXPECT_EQ(fake.pedidos().size(), antes);
}

// With PIX on, the version rises from 3.0 to 3.2, a TIPO element follows the number, and only one
// discount is sent.
TEST_F(BoletoWSCaixa, PixHibridoEVinteDigitosNoDigest)
{
    b.Cedente().CedenteWS.IndicadorPix = true;
    titulo().NossoNumero = QStringLiteral("14000000000000999");  // 17 characters: kept in the digest and the elements
    titulo().ValorDesconto = Decimal::parse(u"5.00");
    titulo().DataDesconto = QDate(2027, 1, 10);
    titulo().TipoDesconto = TZUDaTipoDesconto::tdValorFixoAteDataInformada;
    // Set so that its absence can be observed: the fragment expected below closes DESCONTOS right
    // after the first discount.
    titulo().ValorDesconto2 = Decimal::parse(u"2.00");
    titulo().DataDesconto2 = QDate(2027, 1, 12);
    ASSERT_TRUE(enviar());
    QString digest;
    const QString s = corpo(fake.pedidos().last(), &digest);
    EXPECT_TRUE(s.contains(QStringLiteral("<VERSAO>3.2</VERSAO>")));
    EXPECT_TRUE(s.contains(QStringLiteral("<NOSSO_NUMERO>14000000000000999</NOSSO_NUMERO><TIPO>HIBRIDO</TIPO>")));
    // With PIX the second discount is not sent.
    EXPECT_TRUE(s.contains(QStringLiteral("<DESCONTOS><DESCONTO><DATA>2027-01-10</DATA><VALOR>5.00</VALOR></DESCONTO></DESCONTOS>")));
    // Neither PIX nor the discount enters the digest: the value stays at 10000 cents although 5.00
    // may be deducted. The text has 7 + 17 + 8 + 15 + 14 = 61 characters.
    EXPECT_EQ(digest, sha256Base64("0123456" "14000000000000999" "15012027" "000000000010000" "11222333000181"));
    EXPECT_EQ(titulo().RetornoWeb.DadosRet.TituloRet.EMV, QStringLiteral("00020101021226"));
}

TEST_F(BoletoWSCaixa, ConsultaDetalhadaLidaNoRetorno)
{
    // Situation texts and the codes they map to. Lower case is accepted, and an unknown text gives
    // an empty code instead of an error.
    const struct {
        const char* situacao;
        const char* codigo;
    } situacoes[] = {{"EM ABERTO", "01"},         {"BAIXA POR DEVOLUCAO", "07"}, {"BAIXA POR PROTESTO", "13"},
                     {"ENVIADO AO CARTORIO", "02"}, {"LIQUIDADO NO CARTORIO", "10"}, {"TITULO JA PAGO NO DIA", "06"},
                     {"liquidado", "06"},         {"OUTRA", ""}};
    for (const auto& s : situacoes)
        EXPECT_EQ(CodigoSituacaoCaixa(QString::fromLatin1(s.situacao)), QString::fromLatin1(s.codigo)) << s.situacao;

    b.Configuracoes().WebService.Operacao = TOperacao::tpConsultaDetalhe;
    fake.responder("POST", kConsulta, FakeBankApi::xml(200, consultado("LIQUIDADO")));
    ASSERT_TRUE(enviar());
    const TZUDaBoletoTituloRet& t = titulo().RetornoWeb.DadosRet.TituloRet;
    EXPECT_EQ(t.EstadoTituloCobranca, QStringLiteral("LIQUIDADO"));
    EXPECT_EQ(t.CodigoEstadoTituloCobranca, QStringLiteral("06"));
    // The query reply has no message text in CONTROLE_NEGOCIAL, and this field ends up holding the
    // situation.
    EXPECT_EQ(titulo().RetornoWeb.DadosRet.ControleNegocial.Retorno, QStringLiteral("LIQUIDADO"));
    EXPECT_EQ(t.ValorDocumento, Decimal::parse(u"150.75"));
    EXPECT_EQ(t.ValorPago, Decimal::parse(u"150.75"));
    EXPECT_EQ(t.Vencimento, QDate(2027, 1, 15));
    // Comes from DATA_HORA_PAGAMENTO, with the time of day dropped.
    EXPECT_EQ(t.DataCredito, QDate(2027, 1, 10));
    EXPECT_EQ(t.EspecieDoc, QStringLiteral("DM"));
    EXPECT_EQ(t.Aceite, TZUDaAceiteTitulo::atSim);
    EXPECT_EQ(t.CodigoMoraJuros, TZUDaCodigoJuros::cjTaxaMensal);
    // The reply says 2.5000; the comparison is by numeric value, so trailing zeros do not matter.
    EXPECT_EQ(t.ValorMoraJuros, Decimal::parse(u"2.5"));
    EXPECT_EQ(t.CodigoNegativacao, TZUDaCodigoNegativacao::cnProtestarCorrido);
    EXPECT_EQ(t.DiasDeProtesto, 5);
    // The entities in the reply must be decoded, giving back the plain ampersand and angle
    // brackets.
    EXPECT_EQ(t.Sacado.NomeSacado, QStringLiteral("MERCADO & CIA <LTDA>"));
    EXPECT_EQ(t.Sacado.CNPJCPF, QStringLiteral("22333444000155"));
    // MULTA arrives with both a value of 0.00 and a percentage of 2.0000, and the percentage
    // decides the kind.
    EXPECT_EQ(t.CodigoMulta, TZUDaCodigoMulta::cmPercentual);
    EXPECT_EQ(t.PercentualMulta, kiv::platform::Decimal::parse(u"2.0"));
    // Both MENSAGEM elements are kept, in the order of the reply.
    EXPECT_EQ(t.Mensagem, (QStringList{QStringLiteral("NAO RECEBER APOS 30 DIAS"), QStringLiteral("OBRIGADO")}));
}

TEST_F(BoletoWSCaixa, RegistroSemRespostaEConsultadoNaoReenviado)
{
    b.Configuracoes().WebService.TimeOut = 400;
    // Only the registration is delayed. The lookup goes to the other path and is answered within
    // the 400 ms.
    fake.demorar("POST", kManutencao, 3000, "INCLUI_BOLETO");
    fake.responder("POST", kConsulta, FakeBankApi::xml(200, consultado("EM ABERTO")), "CONSULTA_BOLETO");
    // Succeeds although the registration timed out, because the lookup found the title at the
    // bank.
    EXPECT_TRUE(enviar());
    EXPECT_EQ(fake.pedidos("POST", kManutencao, "INCLUI_BOLETO").size(), 1);
    EXPECT_EQ(fake.pedidos("POST", kConsulta, "CONSULTA_BOLETO").size(), 1);
    EXPECT_EQ(titulo().RetornoWeb.DadosRet.TituloRet.CodigoEstadoTituloCobranca, QStringLiteral("01"));
    // The lookup must leave the caller's operation as it was; otherwise the next enviar() in this
    // test would query instead of register.
    EXPECT_EQ(b.Configuracoes().WebService.Operacao, TOperacao::tpInclui);

    // A server error leaves the outcome unknown: the bank is asked, and when its query fails too
    // the settings object's error comes back and nothing is sent a second time.
    fake.demorar("POST", kManutencao, 0, "INCLUI_BOLETO");
    fake.responder("POST", kManutencao, [](const RecordedRequest&) { return FakeBankApi::xml(500, "<erro/>"); }, "INCLUI_BOLETO");
    fake.responder("POST", kConsulta, [](const RecordedRequest&) { return FakeBankApi::xml(500, "<erro/>"); }, "CONSULTA_BOLETO");
    // The longer limit returns so that the second half fails because of the 500 replies and not a
    // timeout.
    b.Configuracoes().WebService.TimeOut = 4000;
    EXPECT_TRUE(mensagemDe([this] { enviar(); }).contains(QStringLiteral("Erro HTTP: 500")));
    // The counts are cumulative: one registration and one query from the first half plus one of
    // each from this one.
    EXPECT_EQ(fake.pedidos("POST", kManutencao, "INCLUI_BOLETO").size(), 2);
    EXPECT_EQ(fake.pedidos("POST", kConsulta, "CONSULTA_BOLETO").size(), 2);
    EXPECT_EQ(titulo().RetornoWeb.Desfecho, TZUDaDesfechoWS::dwsIncerto);
}

} // namespace
