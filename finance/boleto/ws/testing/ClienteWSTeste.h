#pragma once

// What the bank clients' tests share: the component set to speak to the fake bank (its authority
// trusted, no shop certificate, every line logged in a folder of the test), the log as written
// and its grep for the secrets a test used, the message of what a call raised, the header lines
// a client chose, a route answered by one reply from now on, a dispatcher that makes one client
// whatever the bank type, and readable QString failures.

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/ws/TBoletoWS.h"
#include "finance/boleto/ws/testing/FakeBankApi.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << l.join(QStringLiteral(" | ")).toStdString(); }

namespace kiv::finance::boleto::testing {

inline QString mensagemDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZUDaBoleto& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// The component set to speak to the fake bank, logging every line in `pasta` (to `nomeLog`, or
// the component's own file name when empty).
inline void PrepararParaFake(TZUDaBoleto& b, const QTemporaryDir& pasta, TTipoAmbienteWS ambiente,
                             const QString& nomeLog = QStringLiteral("ws.log"))
{
    TZUDaWebService& ws = b.Configuracoes().WebService;
    ws.ArquivoCA = FakeBankApi::caFile();
    ws.UseCertificateHTTP = false;
    ws.TimeOut = 4000;
    ws.Ambiente = ambiente;
    TZUDaArquivos& a = b.Configuracoes().Arquivos;
    a.LogNivel = TNivelLog::logParanoico;
    a.PathGravarRegistro = pasta.path();
    if (!nomeLog.isEmpty())
        a.NomeArquivoLog = nomeLog;
}

// The request text the bank's writer builds for the component's first title, without sending.
inline QString CorpoDoEscritor(TZUDaBoleto& b, TZUDaTipoCobranca banco)
{
    TBoletoWS ws(b);
    ws.SelecionarBanco(banco);
    ws.Escritor()->FTitulo = b.ListadeBoletos().Count() ? &b.ListadeBoletos().Objects(0) : nullptr;
    QString texto;
    ws.Escritor()->GerarRemessa(texto);
    return texto;
}

// The file's text; empty when it cannot be read.
inline QString LerArquivo(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The header lines a client chooses, in the order sent (the transport's own left out).
inline QStringList linhas(const RecordedRequest& r)
{
    static const QList<QByteArray> transporte{"host", "content-length", "connection", "user-agent", "accept-encoding"};
    QStringList l;
    for (const auto& [nome, valor] : r.headers)
        if (!transporte.contains(nome.toLower()))
            l << QString::fromUtf8(nome + ": " + valor);
    return l;
}

// This answer alone from now on (a queued one would wait behind the earlier ones).
inline std::function<ScriptedReply(const RecordedRequest&)> so(const ScriptedReply& r)
{
    return [r](const RecordedRequest&) { return r; };
}

// The title's nosso número as the bank's layout prints it, in digits.
inline QString nossoImpresso(const TZUDaBoleto& b, const TZUDaTitulo& t)
{
    QString d;
    for (const QChar c : b.Banco().BancoClass().MontarCampoNossoNumero(t))
        if (c.isDigit())
            d += c;
    return d;
}

// A bank client's test: the component set for the bank type, the fake's authority, the log at
// the debug level in a folder of its own; and, at the end, none of the secrets in that log.
class ClienteBancoTeste : public ::testing::Test {
protected:
    // The path of the token or key request: every other request is the service's.
    ClienteBancoTeste(TZUDaTipoCobranca tipo, TTipoAmbienteWS ambiente, QByteArray caminhoToken)
        : m_caminhoToken(std::move(caminhoToken))
    {
        b.Banco().setTipoCobranca(tipo);
        PrepararParaFake(b, pasta, ambiente);
    }
    void TearDown() override
    {
        const QString log = LerArquivo(pasta.filePath(QStringLiteral("ws.log")));
        for (const QString& s : segredos + fake.tokensEmitidos())
            EXPECT_FALSE(log.contains(s)) << s.toStdString();
    }
    // A title due on 15/01/2027 of 150.50 with a payer of Porto Alegre.
    TZUDaTitulo& novoTitulo(const QString& nossoNumero)
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.DataDocumento = QDate(2026, 12, 1);
        t.NossoNumero = nossoNumero;
        t.NumeroDocumento = QStringLiteral("77");
        t.setVencimento(QDate(2027, 1, 15));
        t.setValorDocumento(platform::Decimal::parse(u"150.50"));
        t.Sacado.NomeSacado = QStringLiteral("JOSÉ PAGADOR");
        t.Sacado.CNPJCPF = QStringLiteral("123.456.789-09");
        t.Sacado.Logradouro = QStringLiteral("RUA DAS FLORES");
        t.Sacado.Numero = QStringLiteral("45");
        t.Sacado.Cidade = QStringLiteral("PORTO ALEGRE");
        t.Sacado.UF = QStringLiteral("RS");
        t.Sacado.CEP = QStringLiteral("90010-000");
        return t;
    }
    bool enviar(TOperacao op)
    {
        b.Configuracoes().WebService.Operacao = op;
        TBoletoWS ws(b);
        return ws.Enviar();
    }
    [[nodiscard]] QList<RecordedRequest> servico() const
    {
        QList<RecordedRequest> r;
        for (const RecordedRequest& p : fake.pedidos())
            if (!p.path.startsWith(m_caminhoToken))
                r << p;
        return r;
    }
    [[nodiscard]] QString nosso(const TZUDaTitulo& t) const { return nossoImpresso(b, t); }
    // A refused token, one that is no JSON, and a reply without one: each fails the registration
    // of the titles in the list, and no request reaches the service.
    void conferirRecusasDoToken()
    {
        const struct {
            const char* nome;
            ScriptedReply resposta;
            const char* mensagem;
        } casos[] = {
            {"401", FakeBankApi::json(401, R"({"error":"invalid_client","error_description":"Credenciais invalidas"})"),
             "Falha na Autenticação: HTTP_Code=401 Erro=Credenciais invalidas"},
            {"não JSON", {200, "<html/>", {}, 0, false}, "Falha na Autenticação: HTTP_Code=200 Erro=<html/>"},
            {"sem token", FakeBankApi::json(200, R"({"token_type":"Bearer"})"), "Erro ao gerar token de Autenticação: "},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.nome);
            fake.roteiroToken(c.resposta);
            EXPECT_EQ(mensagemDe([&] { enviar(TOperacao::tpInclui); }), QString::fromUtf8(c.mensagem));
            EXPECT_TRUE(servico().isEmpty());
        }
    }

    QTemporaryDir pasta;
    TZUDaBoleto b;
    FakeBankApi fake;
    QStringList segredos;  // what the log must never hold

private:
    QByteArray m_caminhoToken;
};

template <typename W, typename R>
class DespachoCom : public TBoletoWS {
public:
    using TBoletoWS::TBoletoWS;

protected:
    void CriarCliente(const TBoletoWSBanco*) override
    {
        FBoletoWSClass = std::make_unique<W>(*this);
        FRetornoBanco = std::make_unique<R>(Boleto());
    }
};

// None of the secrets in the log file; when something was sent, the exchanges were logged.
inline void VerificarLog(const QString& arquivo, const QStringList& segredos, bool houveEnvio)
{
    const QString log = LerArquivo(arquivo);
    for (const QString& s : segredos)
        if (!s.isEmpty()) {
            EXPECT_FALSE(log.contains(s)) << s.toStdString();
        }
    if (houveEnvio) {
        EXPECT_TRUE(log.contains(QStringLiteral("Comando Enviar: "))) << "the exchanges were logged";
    }
}

// A test of one bank client against the fake: the component, its log folder, one send through
// the dispatcher and the reply record of a title.
class BancoFakeTeste : public ::testing::Test {
protected:
    bool enviar()
    {
        TBoletoWS ws(b);
        return ws.Enviar();
    }
    TZUDaBoletoRetornoWS& retorno(int i = 0) { return b.ListadeBoletos().Objects(i).RetornoWeb; }

    QTemporaryDir pasta;
    TZUDaBoleto b;
    FakeBankApi fake;
};

// A bank API test against the fake, logging to the component's own file: one operation sent or its
// body built; after each test neither `segredos` nor a token the fake issued stands in the log.
class BancoApiTeste : public BancoFakeTeste {
protected:
    void TearDown() override
    {
        QStringList todos = segredos;
        todos << fake.tokensEmitidos();
        VerificarLog(pasta.filePath(QStringLiteral("ArqBoletoWS.log")), todos, false);
    }
    bool enviar(TOperacao op = TOperacao::tpInclui) { return EnviarOperacao(b, op); }
    QByteArray corpo(TOperacao op = TOperacao::tpInclui) { return CorpoDoPrimeiro(b, op); }

    QStringList segredos;  // what the log must never hold
};

// A client test in production, logging to "ws.log".
class ClienteWSTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepararParaFake(b, pasta, TTipoAmbienteWS::tawsProducao);
    }
    [[nodiscard]] QString log() const
    {
        return LerArquivo(pasta.filePath(QStringLiteral("ws.log")));
    }
    // None of the secrets in the log; and when the fake was spoken to, the exchanges were logged.
    void conferirLog(const QStringList& segredos) const
    {
        const QString texto = log();
        for (const QString& s : segredos)
            EXPECT_FALSE(!s.isEmpty() && texto.contains(s)) << s.toStdString();
        if (!fake.pedidos().isEmpty()) {
            EXPECT_TRUE(texto.contains(QStringLiteral("Comando Enviar: ")));
        }
    }
    TZUDaBoletoRetornoWS& retorno(int i = 0) { return b.ListadeBoletos().Objects(i).RetornoWeb; }
    void operacao(TOperacao op) { b.Configuracoes().WebService.Operacao = op; }

    QTemporaryDir pasta;
    TZUDaBoleto b;
    FakeBankApi fake;
};

// A SOAP bank test, logging to the component's own file.
class BoletoWSSoapTeste : public ::testing::Test {
protected:
    void prepararComponente(TZUDaTipoCobranca banco)
    {
        b.Banco().setTipoCobranca(banco);
        PrepararParaFake(b, pasta, TTipoAmbienteWS::tawsProducao, QString());
    }
    void conferirLog(const QStringList& segredos)
    {
        QFile f(pasta.filePath(QStringLiteral("ArqBoletoWS.log")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString log = QString::fromUtf8(f.readAll());
        for (const QString& s : segredos)
            EXPECT_FALSE(log.contains(s)) << s.toStdString();
    }
    TZUDaTitulo& titulo() { return b.ListadeBoletos().Objects(0); }
    bool enviar()
    {
        TBoletoWS ws(b);
        return ws.Enviar();
    }

    QTemporaryDir pasta;
    TZUDaBoleto b;
    FakeBankApi fake;
};

} // namespace kiv::finance::boleto::testing
