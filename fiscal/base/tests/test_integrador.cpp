// File exchange with the fiscal integrator: a fake integrator program works in temporary folders on a clock of the
// test, so the waits of half a minute take no time.
#include "fiscal/base/integrator/TEnviarPagamento.h"
#include "fiscal/base/integrator/TZUDaIntegrador.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace kiv::fiscal;

namespace {

// Everything runs on one thread: the exchange polls for its answer, each sleep calls Dormir, and
// Dormir lets the fake integrator act on the two folders before the exchange looks again. A test
// sets `integradorFalso` to decide when and what to answer, or leaves it empty for an integrator
// that is not there.
class IntegradorTeste : public ::testing::Test {
protected:
    // Declared ahead of `integrador`, so the folders are removed after it is destroyed.
    QTemporaryDir entrada, saida;
    TZUDaIntegrador integrador;
    // In milliseconds. It moves on only in Dormir, so a wait that polled the clock without
    // sleeping would never reach its limit.
    std::int64_t relogio = 0;
    // Runs whenever the exchange sleeps, with the test clock already moved on.
    std::function<void()> integradorFalso;

    void SetUp() override
    {
        TComandoIntegrador& c = integrador.ComandoIntegrador();
        c.setPastaInput(entrada.path());
        c.setPastaOutput(saida.path());
        // Relogio and Dormir have to be replaced together: with a real clock and a sleep that
        // returns at once, the exchange would spin through its waits in real time.
        c.Relogio = [this] { return relogio; };
        c.Dormir = [this](int ms) {
            relogio += ms;
            if (integradorFalso)
                integradorFalso();
        };
        // A fixed session number lets the tests know both the end of the request's file name and
        // the identifier an answer must carry to be taken.
        integrador.OnGetNumeroSessao = [](int& n) { n = 4242; };
        integrador.NomeComponente = QStringLiteral("NFe");
        // Set with true as second argument, the method appears as HNfeStatusServico in the request
        // and as hnfestatusservico- at the start of the file name.
        integrador.SetNomeMetodo(QStringLiteral("NfeStatusServico"), true);
        // Each entry is name=value. The second value holds markup characters, which have to come
        // out escaped in the request.
        integrador.Parametros = {QStringLiteral("versaoDados=4.00"), QStringLiteral("dados=<a>&</a>")};
    }

    // Bare file names, read afresh from the disk on each call. Whoever deletes one has to join it
    // to the folder path again.
    QStringList pedidos() const { return QDir(entrada.path()).entryList(QDir::Files); }

    // The file is closed when `f` goes out of scope, so the answer is complete before the exchange
    // polls again. Calling this twice with the same name overwrites the first file, which lets a
    // fake answer at every sleep without piling files up.
    void responder(int sessao, const QString& corpo, const QString& nome = QStringLiteral("resp.xml")) const
    {
        QFile f(QDir(saida.path()).filePath(nome));
        f.open(QIODevice::WriteOnly);
        f.write(QStringLiteral("<Integrador><Identificador><Valor>%1</Valor></Identificador>%2</Integrador>")
                    .arg(sessao)
                    .arg(corpo)
                    .toLatin1());
    }
};

} // namespace

TEST_F(IntegradorTeste, LateAnswerAfterOneRewrite)
{
    // Distinct request names in order of appearance. The fake looks after every sleep, so the same
    // file is met many times and has to be counted once.
    QStringList vistos;
    bool respondido = false;
    integradorFalso = [&] {
        for (const QString& p : pedidos())
            if (!vistos.contains(p))
                vistos.append(p);
        // Seven seconds lies past the rewrite at five, so the second file name has been seen
        // before the answer comes. `respondido` keeps the fake from answering again after the
        // exchange has consumed the file.
        if (relogio >= 7000 && !respondido) {
            // The integrator takes the request and answers.
            for (const QString& p : pedidos())
                QFile::remove(QDir(entrada.path()).filePath(p));
            // After the C++ escapes the text begins with a backslash and a quote. Both are missing
            // from the payload expected below, so the exchange strips them.
            responder(4242, QStringLiteral("<Resposta><retorno>\\\"4242|0|Ok|||x|PHJldD4=</retorno></Resposta>"));
            respondido = true;
        }
    };
    const QString payload = integrador.Enviar(true);
    EXPECT_EQ(payload, QStringLiteral("4242|0|Ok|||x|PHJldD4="));
    // The payload is split at the bars and empty fields count: 4242, 0, Ok, two empty ones, x and
    // PHJldD4= make seven, with the last at index 6.
    EXPECT_EQ(integrador.Respostas.size(), 7);
    EXPECT_EQ(integrador.Respostas.value(6), QStringLiteral("PHJldD4="));
    // The first file was deleted after five seconds and written again under a time suffix; no .tmp stays.
    ASSERT_EQ(vistos.size(), 2) << vistos.join(' ').toStdString();
    EXPECT_TRUE(vistos[0].startsWith(QStringLiteral("hnfestatusservico-")));
    EXPECT_TRUE(vistos[0].endsWith(QStringLiteral("-4242.xml")));
    // chopped(4) takes off ".xml", so the second name must be the first one's stem followed by a
    // hyphen and something more.
    EXPECT_TRUE(vistos[1].startsWith(vistos[0].chopped(4) + QLatin1Char('-')));
    EXPECT_TRUE(pedidos().isEmpty());
    // The fake deletes nothing from the output folder, so the answer was removed by the exchange
    // after reading it.
    EXPECT_TRUE(QDir(saida.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(IntegradorTeste, NoAnswerTimesOutAndLeavesOtherSessionsAlone)
{
    // An answer for session 1111 is waiting before the request goes out. It must be neither taken
    // as the answer to 4242 nor deleted.
    responder(1111, QStringLiteral("<Resposta><retorno>outra</retorno></Resposta>"), QStringLiteral("outra.xml"));
    integrador.ComandoIntegrador().Timeout = 10;  // below the minimum of 25 s
    try {
        integrador.Enviar(true);
        // Reached only if Enviar returns. FAIL leaves the test function at once, so the checks
        // below do not run on a state they were not written for.
        FAIL() << "no time-out";
    } catch (const EComandoIntegradorException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Sem Resposta do Integrador"));
    }
    EXPECT_TRUE(integrador.ErroTimeout());
    // A limit of 10 taken literally would stop near 10000 ms. The upper bound allows less than one
    // second of overshoot from the last sleep.
    EXPECT_GE(relogio, 25000);
    EXPECT_LT(relogio, 26000);
    // No fake is set here, so the exchange itself withdrew the unanswered request.
    EXPECT_TRUE(pedidos().isEmpty());
    EXPECT_TRUE(QFile::exists(QDir(saida.path()).filePath(QStringLiteral("outra.xml"))));
}

TEST_F(IntegradorTeste, RequestTextVerdictAndPayloads)
{
    const QString req = integrador.MontarRequisicao(4242);
    EXPECT_EQ(req, QStringLiteral("<Integrador><Identificador><Valor>4242</Valor></Identificador>"
                                  "<Componente Nome=\"NFe\"><Metodo Nome=\"HNfeStatusServico\"><Parametros>"
                                  "<Parametro><Nome>versaoDados</Nome><Valor>4.00</Valor></Parametro>"
                                  "<Parametro><Nome>dados</Nome><Valor>&lt;a&gt;&amp;&lt;/a&gt;</Valor></Parametro>"
                                  "</Parametros></Metodo></Componente></Integrador>"));

    struct Caso {
        const char* nome;
        QString corpo;
        QString esperado;
    };
    // Carries a `retorno` as well. With the code EE the caller still gets the whole XML back and
    // not the x inside, as the second row expects.
    const QString ee = QStringLiteral("<IntegradorResposta><Codigo>EE</Codigo><Valor>falha</Valor></IntegradorResposta>"
                                      "<Resposta><retorno>x</retorno></Resposta>");
    for (const Caso& c : {Caso{"retorno", QStringLiteral("<Resposta><retorno>a|b</retorno></Resposta>"), "a|b"},
                          Caso{"EE", ee,
                               QStringLiteral("<Integrador><Identificador><Valor>4242</Valor></Identificador>") + ee
                                   + QStringLiteral("</Integrador>")}}) {
        SCOPED_TRACE(c.nome);
        // Holds `c` by reference, which is fine because EnviaComando runs within the same turn of
        // the loop and the next turn puts a new function in place.
        integradorFalso = [&] { responder(4242, c.corpo); };
        EXPECT_EQ(integrador.ComandoIntegrador().EnviaComando(4242, QStringLiteral("cmd"), req), c.esperado);
    }
    // Reads the verdict of the latest exchange, so the EE row has to stay last in the list.
    EXPECT_EQ(integrador.ComandoIntegrador().IntegradorResposta().Codigo, QStringLiteral("EE"));
}

// ---- VFP-e payment messages ------------------------------------------------------------------------------------

TEST_F(IntegradorTeste, PaymentRequestValuesAndAnswer)
{
    TEnviarPagamento p;
    p.ChaveAcessoValidador = QStringLiteral("25CFE38D-3B92-46C0-91CA-CFF751A82D3D");
    p.ValorTotalVenda = 10.5;
    p.HabilitarMultiplosPagamentos = true;
    p.EmitirCupomNFCE = true;
    EXPECT_TRUE(p.AsXMLString().contains(
        QStringLiteral("<Parametro><Nome>ValorTotalVenda</Nome><Valor>10.50</Valor></Parametro>")));
    EXPECT_TRUE(p.AsXMLString().contains(QStringLiteral("<Nome>HabilitarMultiplosPagamentos</Nome><Valor>true</Valor>")));
    // This flag was not set above: an unset one is still written, as false.
    EXPECT_TRUE(p.AsXMLString().contains(QStringLiteral("<Nome>HabilitarControleAntiFraude</Nome><Valor>false</Valor>")));
    EXPECT_TRUE(p.AsXMLString().contains(QStringLiteral(
        "<Componente Nome=\"VFP-e\"><Metodo Nome=\"EnviarPagamento\"><Construtor><Parametros><Parametro>"
        "<Nome>chaveAcessoValidador</Nome><Valor>25CFE38D-3B92-46C0-91CA-CFF751A82D3D</Valor>")));
    // The key decides how the amount is written. With the test key the same 10.5 is sent as 10,5
    // with a comma and no padding, with the other key as 10.50.
    p.ChaveAcessoValidador = QString::fromLatin1(kChaveValidadorTeste);
    EXPECT_TRUE(p.AsXMLString().contains(QStringLiteral("<Nome>ValorTotalVenda</Nome><Valor>10,5</Valor>")));
    // Clear resets the amount but leaves EmitirCupomNFCE as it was set.
    p.Clear();
    EXPECT_TRUE(p.EmitirCupomNFCE);
    EXPECT_DOUBLE_EQ(p.ValorTotalVenda, 0);

    // The exchange: request file named after the method, the answer read into the record.
    QStringList vistos;
    integradorFalso = [&] {
        // Taken before answering. The same name may be added at several sleeps, which does no harm
        // because only the first entry is compared.
        vistos += pedidos();
        responder(4242, QStringLiteral("<IdPagamento>77</IdPagamento><Mensagem>ok</Mensagem>"
                                       "<StatusPagamento>Aprovado</StatusPagamento>"));
    };
    TStatusPagamento status;
    QStringList log;
    integrador.OnGravarLog = [&log](const QString& linha, bool& tratado) {
        log << linha;
        // Tells the integrator that the line has been dealt with by this handler.
        tratado = true;
    };
    status.ChaveAcessoValidador = QStringLiteral("25CFE38D-3B92-46C0-91CA-CFF751A82D3D");
    auto r = integrador.EnviarStatusPagamento(status);
    // the key is a credential: the log keeps only its end
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.join(u'\n').contains(QStringLiteral("<Valor>********************************2D3D</Valor>")))
        << log.join(u'\n').toStdString();
    // The line found above proves the masking in one place. This loop looks for the start of the
    // key in every line, so a second, unmasked mention would be caught.
    for (const QString& linha : log)
        EXPECT_FALSE(linha.contains(QStringLiteral("25CFE38D"))) << linha.toStdString();
    ASSERT_FALSE(vistos.isEmpty());
    // SetUp left another method name in the integrator, so EnviarStatusPagamento puts its own in
    // before the file is named.
    EXPECT_EQ(vistos.first(), QStringLiteral("enviarstatuspagamento-4242.xml"));
    EXPECT_EQ(status.Identificador, 4242);
    EXPECT_TRUE(r->XML().contains(QStringLiteral("Aprovado")));

    TRetornoRespostaFiscal fiscal;
    // Not XML at all: a bare text is taken whole as the identifier.
    fiscal.setXML(QStringLiteral("918273"));
    EXPECT_EQ(fiscal.IdRespostaFiscal, QStringLiteral("918273"));
    TRespostaPagamento pag;
    pag.setXML(QStringLiteral("<Integrador><IDPagamento>77</IDPagamento><Mensagem>ok</Mensagem></Integrador>"));
    EXPECT_EQ(pag.IDPagamento, 77);
    EXPECT_EQ(pag.Mensagem, QStringLiteral("ok"));
}
