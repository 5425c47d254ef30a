// ModernizacaoPublica 2.02: "def:" operations with header and message escaped and no SOAPAction, the RPS, the
// batch and the cancellation signed, its RPS identifier with the RPS type, every message of the town an
// error; its REST API on the national layout: the DPS as plain XML under Basic authentication, its failures
// read from the parsed JSON, the NFS-e of its reply as plain XML; the reply lost after the town recorded the RPS.
#include "fiscal/nfse/tests/Abrasf2Grupo2Teste.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/modernizacaopublica/TZUDaNFSeProviderModernizacaoPublicaAPIPropria.h"
#include "platform/xml/XmlDocument.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using platform::net::testing::ScriptedReply;
using testing::PedidoMunicipal;
using testing::Transporte;

QString resposta(const char* operacao, const QString& documento)
{
    return sob(QStringLiteral("%1Response").arg(QLatin1String(operacao)), QStringLiteral("%1Return").arg(QLatin1String(operacao)),
               documento);
}

QString chamada(const char* operacao)
{
    return QStringLiteral("<def:%1><Nfsecabecmsg>%3</Nfsecabecmsg><Nfsedadosmsg>%2</Nfsedadosmsg></def:%1>")
        .arg(QLatin1String(operacao), QStringLiteral("%1"), QStringLiteral("%2"));
}

class Modernizacao202 : public CidadeTeste {
protected:
    void SetUp() override
    {
        cidade.nome = "ModernizacaoPublica";
        cidade.provedor = "ModernizacaoPublica";
        cidade.envelope = {QStringLiteral("xmlns:def=\"http://nfse.abrasf.org.br\"")};
        cidade.cabecalho =
            QStringLiteral("<cabecalho versao=\"2.02\" xmlns=\"%1\"><versaoDados>2.02</versaoDados></cabecalho>").arg(kNs);
        cidade.assinados = {QStringLiteral("EnviarLoteRpsSincronoEnvio"), QStringLiteral("Pedido")};
        escolher(cidade);
    }
    Cidade cidade;
};

TEST_F(Modernizacao202, EmissaoAssinadaConsultaPorRpsCancelamentoERespostaPerdida)
{
    EXPECT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String("ModernizacaoPublica202")), -1);
    novaNota(QStringLiteral("7")).NFSe().IdentificacaoRps.Tipo = TTipoRPS::trRPS;
    const TNFSeEmiteResponse& e =
        EmitidaPelaCidade(*this, "RecepcionarSincrono", resposta("RecepcionarLoteRpsSincrono", comNota("EnviarLoteRpsSincronoResposta")));
    const std::string lote = chamada("RecepcionarLoteRpsSincrono").toStdString();
    conferirPedido(cidade, {"RecepcionarSincrono", "", lote.c_str()}, e.ArquivoEnvio);
    conferirAssinaturas(cidade, e.ArquivoEnvio);
    EXPECT_EQ(ErrosAssinaturaDosRps(e.ArquivoEnvio), std::string());
    documento = XmlDocument::parse(e.ArquivoEnvio);
    EXPECT_EQ(documento.root().childByLocalName(QStringLiteral("LoteRps")).childByLocalName(QStringLiteral("ListaRps"))
                  .childByLocalName(QStringLiteral("Rps")).childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"))
                  .childByLocalName(QStringLiteral("Rps")).attribute(QStringLiteral("Id")),
              QStringLiteral("rps7A1"));

    TInfCancelamento c;
    c.NumeroNFSe = QStringLiteral("301");
    c.CodCancelamento = QStringLiteral("2");
    c.CodMunicipio = kMunicipio;
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X110")});
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("CancelarNFSe")).isEmpty());
    c.MotCancelamento = QStringLiteral("Emitida em dobro & <errada>");
    const std::string cancelar = chamada("CancelarNfse").toStdString();
    const std::string porRps = chamada("ConsultarNfsePorRps").toStdString();
    CancelamentoERespostaPerdida(*this, cidade, c, {"CancelarNFSe", "", cancelar.c_str()}, resposta("CancelarNfse", cancelada()),
                                 "RecepcionarSincrono", {"ConsultarNFSeRps", "", porRps.c_str()},
                                 resposta("ConsultarNfsePorRps", comNota("ConsultarNfseRpsResposta")));
}

// Two Erro of the list are two errors, an "L000" among them too; no alert.
TEST_F(Modernizacao202, ErrosDaCidadeSaoTodosErros)
{
    novaNota(QStringLiteral("7"));
    servidor.responder(
        QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
        resposta("RecepcionarLoteRpsSincrono",
                 QStringLiteral("<EnviarLoteRpsSincronoResposta xmlns=\"%1\"><ListaMensagemRetorno><Erro><ErroID>L000"
                                "</ErroID><ErroMensagem>Aviso &amp; nota</ErroMensagem></Erro><Erro><ErroID>E2</ErroID>"
                                "<ErroMensagem>CNPJ inv&aacute;lido</ErroMensagem><ErroSolucao>Corrija</ErroSolucao></Erro>"
                                "</ListaMensagemRetorno></EnviarLoteRpsSincronoResposta>")
                     .arg(kNs)));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    EXPECT_FALSE(e.Sucesso);
    EXPECT_EQ(e.Alertas.Count(), 0);
    ASSERT_GE(e.Erros.Count(), 2);
    EXPECT_EQ(codigos(e).mid(0, 2), (QStringList{QStringLiteral("L000"), QStringLiteral("E2")}));
    EXPECT_EQ(e.Erros[0].Descricao, QStringLiteral("Aviso & nota"));
    EXPECT_EQ(e.Erros[1].Descricao, QStringLiteral("CNPJ inválido"));
    EXPECT_EQ(e.Erros[1].Correcao, QStringLiteral("Corrija"));

    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Xml,
                       QStringLiteral("<!DOCTYPE html><html><head><title>502 Bad Gateway</title></head></html>"), 502);
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_GT(nfse.WebService().Emite.Erros.Count(), 0);
}

// ---- the national-layout API ---------------------------------------------------------------------------------

// The key of NFS-e 301 (its number at positions 24 to 36).
const QString kChave = QStringLiteral("31062002211222333000181") + QStringLiteral("0000000000301") + QStringLiteral("25031234567890");

// The national NFS-e 301 the API makes of DPS 7.
QString nfseNacional()
{
    return QStringLiteral("<NFSe xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.01\"><infNFSe Id=\"NFS%1\">"
                          "<xLocEmi>Belo Horizonte</xLocEmi><nNFSe>301</nNFSe><dhProc>2025-03-05T10:01:00-03:00</dhProc>"
                          "<DPS versao=\"1.01\"><infDPS Id=\"DPS1\"><serie>1</serie><nDPS>7</nDPS></infDPS></DPS>"
                          "</infNFSe></NFSe>")
        .arg(kChave);
}

ScriptedReply json(const QJsonObject& o, int status = 200)
{
    ScriptedReply r;
    r.status = status;
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    r.body = QJsonDocument(o).toJson(QJsonDocument::Compact);
    return r;
}

class ModernizacaoApi : public CidadeTeste {
protected:
    void SetUp() override
    {
        Cidade c;
        c.nome = "ModernizacaoPublicaAPI";
        c.provedor = "ModernizacaoPublica";
        c.extra = QStringLiteral("Versao=1.01\nParams=APIPropria:");
        escolher(c);
    }
    // The emission of the note of RPS 7 answered with `corpo` (text as it comes, with `status`).
    const TNFSeEmiteResponse& emitir(const QByteArray& corpo, int status = 200)
    {
        nfse.NotasFiscais().Clear();
        novaNotaNacional(QStringLiteral("7"));
        servidor.atenderSemRoteiro([corpo, status](const PedidoMunicipal& p) -> std::optional<ScriptedReply> {
            if (p.servico != u"GerarNFSe")
                return std::nullopt;
            ScriptedReply r;
            r.status = status;
            r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
            r.body = corpo;
            return r;
        });
        nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false);
        return nfse.WebService().Emite;
    }
};

// The signed DPS on one line, posted as JSON's content type to the API's own address with Basic authentication;
// the NFS-e of the reply as plain XML loaded into the note; the key from "chave_acesso" first.
TEST_F(ModernizacaoApi, DpsEmXmlComBasicENotaDaResposta)
{
    EXPECT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String("ModernizacaoPublicaAPIPropria")), -1);
    QJsonObject o;
    o.insert(QStringLiteral("dataHoraProcessamento"), QStringLiteral("2025-03-05T10:01:00"));
    o.insert(QStringLiteral("chave_acesso"), kChave);
    o.insert(QStringLiteral("chaveAcesso"), QStringLiteral("outra"));
    o.insert(QStringLiteral("xml"), nfseNacional());
    const TNFSeEmiteResponse& e = emitir(QJsonDocument(o).toJson(QJsonDocument::Compact));
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_TRUE(e.Sucesso);
    EXPECT_EQ(e.Link, kChave);
    EXPECT_EQ(e.CodigoVerificacao, kChave);
    EXPECT_EQ(e.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    ASSERT_EQ(servidor.pedidos().size(), 1);
    const PedidoMunicipal p = servidor.pedidos()[0];
    EXPECT_EQ(p.servico, QStringLiteral("GerarNFSe"));
    EXPECT_EQ(p.metodo, "POST");
    EXPECT_TRUE(p.contentType.startsWith("application/json")) << p.contentType.toStdString();
    EXPECT_EQ(p.cabecalho("Authorization"),
              QByteArray("Basic ") + QByteArray(QByteArray(kUsuarioTeste) + QByteArray(":") + QByteArray(kSenhaTeste)).toBase64());
    const QString corpo = QString::fromUtf8(p.corpo);
    EXPECT_FALSE(corpo.contains(QLatin1Char('\n')));
    const XmlDocument dps = XmlDocument::parse(corpo);
    EXPECT_EQ(dps.root().localName(), QStringLiteral("DPS"));
    EXPECT_TRUE(bool(dps.root().childByLocalName(QStringLiteral("Signature"))));
    conferirSemSegredos();

    // without the user nothing is sent
    nfse.Configuracoes().Geral().Emitente.WSUser.clear();
    const qsizetype antes = servidor.pedidos().size();
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_EQ(servidor.pedidos().size(), antes);
}

// "sucesso": false is a failure whatever the blanks of the JSON; a text that merely holds those words is not; a
// member with only a code takes the reply's message; a reply that is not JSON is one error with its text.
TEST_F(ModernizacaoApi, FalhaLidaDoJson)
{
    const auto descricao = [](const TNFSeEmiteResponse& e) { return e.Erros.Count() ? e.Erros[0].Descricao : QString(); };
    for (const QByteArray& corpo : {QByteArray(R"({"sucesso":false,"mensagem":"CPF do tomador inválido"})"),
                                    QByteArray(R"({ "sucesso" : false, "mensagem" : "CPF do tomador inválido" })")}) {
        const TNFSeEmiteResponse& e = emitir(corpo);
        EXPECT_FALSE(e.Sucesso) << corpo.toStdString();
        EXPECT_EQ(codigos(e), QStringList{QStringLiteral("E9999")}) << corpo.toStdString();
        EXPECT_EQ(descricao(e), QStringLiteral("CPF do tomador inválido"));
    }
    EXPECT_EQ(RespostaModernizacaoPublica(QStringLiteral(R"({"mensagem":"\"sucesso\":false","chaveAcesso":"K"})")),
              QStringLiteral(R"({"mensagem":"\"sucesso\":false","chaveAcesso":"K"})"));

    const TNFSeEmiteResponse& e = emitir(R"({"erro":"E55","mensagem":"Série inválida"})");
    EXPECT_EQ(codigos(e), QStringList{QStringLiteral("E55")});
    EXPECT_EQ(descricao(e), QStringLiteral("Série inválida"));
    EXPECT_FALSE(e.Sucesso);

    emitir("Internal Server Error", 200);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("E9999")});
    EXPECT_EQ(descricao(nfse.WebService().Emite), QStringLiteral("Internal Server Error"));
    emitir("", 200);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_TRUE(descricao(nfse.WebService().Emite).contains(QLatin1String("vazio"))) << descricao(nfse.WebService().Emite).toStdString();
    emitir(R"({"xml":"<NFSe><sem/></NFSe>"})");
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
}

// The town took the DPS and its answer never came: the query by the DPS id (made of the RPS asked for) on the
// national address gives the note's key and number; nothing is sent twice.
TEST_F(ModernizacaoApi, RespostaPerdidaResolvidaPelaConsultaDaDps)
{
    novaNotaNacional(QStringLiteral("7"));
    atrasar(QStringLiteral("GerarNFSe"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    servidor.atenderSemRoteiro([](const PedidoMunicipal& p) -> std::optional<ScriptedReply> {
        if (!p.servico.startsWith(QLatin1String("ConsultarNFSeRps/dps/")))
            return std::nullopt;
        QJsonObject o;
        o.insert(QStringLiteral("chaveAcesso"), kChave);
        o.insert(QStringLiteral("idDps"), p.servico.section(QLatin1Char('/'), -1));
        return json(o);
    });
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.idNota, kChave);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    const PedidoMunicipal q = servidor.pedidos().last();
    EXPECT_EQ(q.metodo, "GET");
    EXPECT_TRUE(q.servico.startsWith(QLatin1String("ConsultarNFSeRps/dps/DPS3106200"))) << q.servico.toStdString();
    int envios = 0;
    for (const PedidoMunicipal& p : servidor.pedidos())
        envios += p.servico == u"GerarNFSe" ? 1 : 0;
    EXPECT_EQ(envios, 1);
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
