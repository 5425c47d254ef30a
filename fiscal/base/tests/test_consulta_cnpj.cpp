// Company-registry look-up against a local fake of the JSON services.
#include "TransporteTestPki.h"
#include "fiscal/base/lookups/TZUDaConsultaCNPJ.h"
#include "platform/net/testing/FakeHttpsServer.h"

#include <chrono>

#include <QBuffer>
#include <gtest/gtest.h>

using namespace kiv::fiscal;
using kiv::fiscal::testing::TransportePki;
using kiv::platform::net::testing::FakeHttpsServer;

namespace {

// GoogleTest builds a new fixture for each test, so every case starts with an empty request log
// and a look-up without data. That is why request indexes begin at 0.
class ConsultaCNPJ : public ::testing::Test {
protected:
    FakeHttpsServer servidor{TransportePki::instancia().servidor.certificate, TransportePki::instancia().servidor.key};
    TZUDaConsultaCNPJ consulta;

    void SetUp() override
    {
        QString base = servidor.url();
        // Drops the final slash of the server's address, since the request paths begin with one of
        // their own.
        base.chop(1);
        // All hosts lead to the same fake server. The /publico and /comercial suffixes keep two of
        // them apart, so a test can tell from the request path which one was chosen.
        consulta.Hosts = {base, base, base + QStringLiteral("/publico"), base + QStringLiteral("/comercial"), base};
        // The server's certificate comes from the throwaway authority, which the look-up has to be
        // told to trust.
        consulta.ArquivoCA = TransportePki::instancia().caFile;
    }
    QString mensagem(const QString& cnpj)
    {
        // Returns the error text so a test can compare it in one line; "<nada>" marks a call that
        // raised nothing, whatever Consulta returned.
        try {
            consulta.Consulta(cnpj);
        } catch (const EZUDaException& e) {
            return e.message();
        }
        return QStringLiteral("<nada>");
    }
};

} // namespace

TEST_F(ConsultaCNPJ, BrasilApiAnswerIsMapped)
{
    consulta.Provedor = TZUDaCNPJProvedorWS::cwsBrasilAPI;
    servidor.enqueue({200, R"({"cnpj":"11222333000181","razao_social":"EMPRESA TESTE LTDA","nome_fantasia":"TESTE",
        "cep":1310100,"descricao_tipo_de_logradouro":"AVENIDA","logradouro":"PAULISTA","numero":"1000",
        "municipio":"SAO PAULO","uf":"SP","codigo_municipio_ibge":3550308,"cnae_fiscal":4751201,
        "cnae_fiscal_descricao":"Comercio varejista","cnaes_secundarios":[{"codigo":9511800,"descricao":"Reparacao"}],
        "data_inicio_atividade":"2001-05-10","capital_social":1000.5,"opcao_pelo_simples":true,
        "qsa":[{"identificador_de_socio":2,"nome_socio":"FULANO","qualificacao_socio":"Socio-Administrador"}]})",
                      {}, 0, false});
    // The number is given with its punctuation, and the path checked next shows that only the 14
    // digits are sent.
    ASSERT_TRUE(consulta.Consulta(QStringLiteral("11.222.333/0001-81")));
    EXPECT_EQ(servidor.requests().at(0).path, QByteArray("/api/cnpj/v1/11222333000181"));
    EXPECT_EQ(servidor.requests().at(0).header("Accept"), QByteArray("application/json"));
    const auto& d = consulta.Dados;
    // The service sends the CEP as a number, 1310100, which has lost its leading zero; the mapping
    // restores it to eight digits.
    EXPECT_EQ(d.CEP, QStringLiteral("01310100"));
    // The street type and the street name arrive in separate fields and are joined with a space.
    EXPECT_EQ(d.Endereco, QStringLiteral("AVENIDA PAULISTA"));
    EXPECT_EQ(d.CNAE1, QStringLiteral("4751201 Comercio varejista"));
    EXPECT_EQ(d.CNAE2, QStringList{QStringLiteral("9511800 Reparacao")});
    // The state code is the first two digits of the municipality code: 3550308 gives 35.
    EXPECT_EQ(consulta.IBGE_UF(), QStringLiteral("35"));
    EXPECT_EQ(d.Abertura.date(), QDate(2001, 5, 10));
    EXPECT_DOUBLE_EQ(d.CapitalSocial, 1000.5);
    EXPECT_TRUE(d.Simples);
    ASSERT_EQ(d.QSA.size(), 1);
    EXPECT_EQ(d.QSA[0].Nome, QStringLiteral("FULANO"));
}

TEST_F(ConsultaCNPJ, ReceitaWsTokenAndErrors)
{
    consulta.Provedor = TZUDaCNPJProvedorWS::cwsReceitaWS;
    // For this provider the user name carries the token. With it set, the path gains /days/999 and
    // the request a Bearer header.
    consulta.Usuario = QStringLiteral("tok");
    servidor.enqueue({200, R"({"status":"OK","nome":"EMPRESA","cep":"01.310-100","atividade_principal":[{"code":"47.51-2-01","text":"Comercio"}]})",
                      {}, 0, false});
    ASSERT_TRUE(consulta.Consulta(QStringLiteral("11222333000181")));
    EXPECT_EQ(servidor.requests().at(0).path, QByteArray("/v1/cnpj/11222333000181/days/999"));
    EXPECT_EQ(servidor.requests().at(0).header("Authorization"), QByteArray("Bearer tok"));
    // Here the CEP comes as text with punctuation, "01.310-100", and ends in the same eight digits
    // as a numeric one.
    EXPECT_EQ(consulta.Dados.CEP, QStringLiteral("01310100"));
    EXPECT_EQ(consulta.Dados.CNAE1, QStringLiteral("47.51-2-01 Comercio"));

    // With the token gone, both the path suffix and the Authorization header must disappear, as
    // the second request shows.
    consulta.Usuario.clear();
    servidor.enqueue({429, R"({"status":"ERROR","message":"Too many requests, please try again later."})", {}, 0, false});
    // The text joins the HTTP status with the service's own message from the JSON body.
    EXPECT_EQ(mensagem(QStringLiteral("11222333000181")),
              QStringLiteral("Erro:429 - Too many requests, please try again later."));
    EXPECT_EQ(servidor.requests().at(1).path, QByteArray("/v1/cnpj/11222333000181"));
    EXPECT_TRUE(servidor.requests().at(1).header("Authorization").isEmpty());
    // The data of the last good look-up stay.
    EXPECT_EQ(consulta.Dados.RazaoSocial, QStringLiteral("EMPRESA"));
}

// A service that never stops, announces 600 MB or sends a gzip bomb is refused quickly and said so; the bomb
// is never inflated, and its bytes are no record of a company.
TEST_F(ConsultaCNPJ, RepliesPastTheBoundAreRefusedQuickly)
{
    namespace t = kiv::platform::net::testing;
    // Built from kMaxRespostaCNPJ, so the expected text follows the limit if it is changed.
    const QString grande = QStringLiteral("Erro de comunicação: Resposta maior que %1 bytes").arg(kMaxRespostaCNPJ);
    // An empty erro means that any error text is accepted, as long as the look-up raises one.
    const struct {
        const char* nome;
        t::ScriptedReply resposta;
        QString erro;
    } casos[] = {
        {"endless chunks", t::endlessChunkedReply(), grande},
        {"600 MB", t::hugeReply(), grande},
        {"gzip bomb", t::gzipBombReply(), {}},  // refused as no JSON, in the parser's words
    };
    consulta.Provedor = TZUDaCNPJProvedorWS::cwsBrasilAPI;
    // The cases share one server and one look-up object, so each also shows that the refusal
    // before it did not prevent the next request.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        servidor.enqueue(caso.resposta);
        // A steady clock is not moved by changes to the system time, so the measured span is real
        // elapsed time.
        const auto inicio = std::chrono::steady_clock::now();
        const QString m = mensagem(QStringLiteral("11222333000181"));
        if (caso.erro.isEmpty()) {
            EXPECT_NE(m, QStringLiteral("<nada>"));
        } else {
            EXPECT_EQ(m, caso.erro);
        }
        // Only an upper bound: it catches a client that keeps reading an endless reply, without
        // depending on exact timing.
        EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(10));
        // No look-up has succeeded in this test, so an empty name shows that nothing was taken
        // from the refused reply.
        EXPECT_TRUE(consulta.Dados.RazaoSocial.isEmpty());
    }
}

TEST_F(ConsultaCNPJ, CnpjWsAddressAndStateRegistration)
{
    consulta.Provedor = TZUDaCNPJProvedorWS::cwsCNPJWS;
    consulta.Usuario = QStringLiteral("chave");
    // The three registrations differ so that just one fits: 111 is active in SP, 222 is in SP but
    // inactive, and 333 is active in another state.
    servidor.enqueue({200, R"({"razao_social":"EMPRESA","capital_social":"150000.00","simples":{"simples":"Sim","mei":"Não"},
        "estabelecimento":{"cnpj":"11222333000181","tipo_logradouro":"Rua","logradouro":"RUA DAS FLORES","ddd1":"11",
        "telefone1":"33334444","estado":{"sigla":"SP"},"cidade":{"nome":"Sao Paulo","ibge_id":3550308},
        "inscricoes_estaduais":[{"inscricao_estadual":"111","ativo":true,"estado":{"sigla":"SP"}},
                                {"inscricao_estadual":"222","ativo":false,"estado":{"sigla":"SP"}},
                                {"inscricao_estadual":"333","ativo":true,"estado":{"sigla":"RJ"}}]}})",
                      {}, 0, false});
    ASSERT_TRUE(consulta.Consulta(QStringLiteral("11222333000181")));
    // With a token set the /comercial host is used, and the token travels in the x_api_token
    // header.
    EXPECT_EQ(servidor.requests().at(0).path, QByteArray("/comercial/cnpj/11222333000181"));
    EXPECT_EQ(servidor.requests().at(0).header("x_api_token"), QByteArray("chave"));
    // The street name already begins with its type, "Rua" against "RUA", so the type is not put in
    // front again; the comparison ignores case.
    EXPECT_EQ(consulta.Dados.Endereco, QStringLiteral("RUA DAS FLORES"));
    // Area code and number are joined without a separator: "11" and "33334444".
    EXPECT_EQ(consulta.Dados.Telefone, QStringLiteral("1133334444"));
    EXPECT_EQ(consulta.Dados.InscricaoEstadual, QStringLiteral("111"));
    // This service sends the capital as text, "150000.00", where the BrasilAPI reply above has a
    // JSON number; both must end as a double.
    EXPECT_DOUBLE_EQ(consulta.Dados.CapitalSocial, 150000.0);
    // "Sim" and "Não" are the words this service uses for true and false.
    EXPECT_TRUE(consulta.Dados.Simples);
    EXPECT_FALSE(consulta.Dados.Mei);
}

TEST_F(ConsultaCNPJ, InvalidCnpjOrNoProviderNeverReachesTheNetwork)
{
    consulta.Provedor = TZUDaCNPJProvedorWS::cwsBrasilAPI;
    // The check digits of this number would have to be 81, not 00, so it is rejected before a
    // request is made.
    EXPECT_EQ(mensagem(QStringLiteral("11222333000100")), QStringLiteral("CNPJ inválido."));
    consulta.Provedor = TZUDaCNPJProvedorWS::cwsNenhum;
    // Having no provider is not raised as an error: the call just returns false.
    EXPECT_FALSE(consulta.Consulta(QStringLiteral("11222333000181")));
    // One check covers both calls above, because no reply was queued and neither may contact the
    // server.
    EXPECT_TRUE(servidor.requests().isEmpty());
}

TEST_F(ConsultaCNPJ, CaptchaIsRefusedWithoutAProviderAndNeverAskedByTheServices)
{
    int pedidos = 0;
    // The handler counts its calls and would supply an answer, so a count still at zero in the end
    // proves that nobody asked for one.
    consulta.OnSolicitarCaptcha = [&pedidos](QString& texto) {
        ++pedidos;
        texto = QStringLiteral("ABCD");
    };
    QBuffer imagem;
    imagem.open(QIODevice::ReadWrite);
    // Written as try and catch because the message is compared too, which EXPECT_THROW alone does
    // not allow.
    try {
        consulta.Captcha(&imagem);
        ADD_FAILURE() << "sem provedor a captcha devia ser recusada";
    } catch (const EZUDaConsultaCNPJException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Utilize comunicação via WebServices."));
    }

    // Once a provider is set, the same call is accepted but leaves the image empty.
    consulta.Provedor = TZUDaCNPJProvedorWS::cwsMinhaReceita;
    consulta.Captcha(&imagem);
    EXPECT_EQ(imagem.size(), 0);
    servidor.enqueue({200, R"({"cnpj":"11222333000181","razao_social":"EMPRESA TESTE LTDA"})", {}, 0, false});
    // The captcha text is passed on purpose: it must neither change the request path nor stop the
    // look-up.
    ASSERT_TRUE(consulta.Consulta(QStringLiteral("11222333000181"), QStringLiteral("ignorada")));
    EXPECT_EQ(consulta.Dados.RazaoSocial, QStringLiteral("EMPRESA TESTE LTDA"));
    // An ASSERT, so the test stops here rather than reading the first entry of an empty list.
    ASSERT_EQ(servidor.requests().size(), 1);  // the captcha made no request of its own
    EXPECT_EQ(servidor.requests().at(0).path, QByteArray("/11222333000181"));
    EXPECT_EQ(pedidos, 0);
}
