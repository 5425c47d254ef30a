// The national-layout variants of the ABRASF version 2 vendors (first group) that carry the national documents
// over their own SOAP services, against the local municipal server: the request on the wire, the replies read
// as XML into the record, the town's messages, and a lost reply resolved by the query by DPS without a second send.
#include "fiscal/nfse/tests/CidadesTeste.h"

#include "fiscal/base/XmlTexto.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderPadraoNacional.h"
#include "platform/xml/XmlDocument.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::net::testing::ScriptedReply;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::FakeServidorMunicipal;
using testing::PedidoMunicipal;
using testing::Transporte;

const QString kChaveNFSe = QStringLiteral("31062002222233300018100000000012325030612345678");

ScriptedReply soap11(const QString& corpo)
{
    ScriptedReply r;
    r.status = 200;
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/xml; charset=utf-8")));
    r.body = FakeServidorMunicipal::envelope(Transporte::Soap11, corpo);
    return r;
}

// The national NFS-e the town makes of a document sent: its number and key set.
QString nfseFeita(QString enviado, const QString& numero)
{
    enviado = SemDeclaracaoXml(enviado);
    enviado.replace(QRegularExpression(QStringLiteral("<nNFSe>[^<]*</nNFSe>")),
                    QStringLiteral("<nNFSe>%1</nNFSe>").arg(numero));
    enviado.replace(QRegularExpression(QStringLiteral("<infNFSe Id=\"[^\"]*\"")),
                    QStringLiteral("<infNFSe Id=\"NFS%1\"").arg(kChaveNFSe));
    return enviado;
}

class ApiPropriaAbrasf2 : public CidadeTeste {
protected:
    // The documents of the "tns:param" of a Digifred call, as the town reads them.
    static QString parametro(const PedidoMunicipal& p)
    {
        const XmlDocument d = XmlDocument::parse(p.mensagem);
        return d.root().childByLocalName(QStringLiteral("param")).text();
    }
};

// Digifred's national layout: the whole NFS-e, unsigned and without the environment, in the CDATA parameter of
// "tns:GerarNfse" (a "]]>" of the description split so the section stays whole); the town's XML answer read, its
// messages sorted into errors and alerts; a lost reply resolved by the query by DPS read as XML (not taken for a
// missing JSON document), nothing sent again; the event to "CancelarNfse" or, for a substitution, "SubstituirNfse".
TEST_F(ApiPropriaAbrasf2, DigifredNotaNacionalEmCDataConsultaPorDpsEmXmlEEventos)
{
    const Cidade digifred{.nome = "DigifredAPI",
                          .provedor = "Digifred",
                          .classe = "TZUDaNFSeProviderDigifredAPIPropria",
                          .extra = QStringLiteral("Versao=1.01\nParams=APIPropria:")};
    escolher(digifred);
    EXPECT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String("DigifredAPIPropria")), -1);

    // Emission: the town answers with the NFS-e it made, escaped in "outputXML".
    novaNota(QStringLiteral("7"));
    QString enviado;
    servidor.atenderSemRoteiro([&](const PedidoMunicipal& p) -> std::optional<ScriptedReply> {
        enviado = parametro(p);
        const QString resposta = QStringLiteral("<GerarNfseResposta><protocolo>P-1</protocolo><status>100</status>%1"
                                                "</GerarNfseResposta>")
                                     .arg(nfseFeita(enviado, QStringLiteral("123")));
        return soap11(QStringLiteral("<tns:GerarNfseResponse xmlns:tns=\"urn:t\"><outputXML>%1</outputXML></tns:GerarNfseResponse>")
                          .arg(resposta.toHtmlEscaped()));
    });
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_TRUE(e.Sucesso) << primeiroErro(e);
    ASSERT_EQ(servidor.pedidos().size(), 1);
    const PedidoMunicipal& pedido = servidor.pedidos()[0];
    EXPECT_EQ(pedido.soapAction, "GerarNfse");
    EXPECT_TRUE(pedido.contentType.startsWith("text/xml")) << pedido.contentType.toStdString();
    EXPECT_TRUE(pedido.mensagem.contains(QLatin1String("<tns:GerarNfse"))) << pedido.mensagem.toStdString();
    const XmlDocument nota = XmlDocument::parse(enviado);
    EXPECT_EQ(nota.root().localName(), QStringLiteral("NFSe"));
    EXPECT_EQ(nota.root().childByLocalName(QStringLiteral("infNFSe")).attribute(QStringLiteral("Id")), QString());
    EXPECT_FALSE(enviado.contains(QLatin1String("<tpAmb>")));
    EXPECT_FALSE(enviado.contains(QLatin1String("Signature")));
    EXPECT_TRUE(enviado.contains(QStringLiteral("<motor> ]]>").toHtmlEscaped())) << enviado.toStdString();
    EXPECT_EQ(e.Protocolo, QStringLiteral("P-1"));
    EXPECT_EQ(e.NumeroNota, QStringLiteral("123"));
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("123"));

    // A refusal: every message kept, "L000" among the alerts.
    servidor.atenderSemRoteiro([&](const PedidoMunicipal&) -> std::optional<ScriptedReply> {
        const QString resposta = QStringLiteral(
            "<GerarNfseResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E12</Codigo><Mensagem>CNAE inválido"
            "</Mensagem><Correcao>Informe</Correcao></MensagemRetorno><MensagemRetorno><Codigo>E13</Codigo><Mensagem>"
            "Alíquota</Mensagem></MensagemRetorno><MensagemRetorno><Codigo>L000</Codigo><Mensagem>Aviso</Mensagem>"
            "</MensagemRetorno><MensagemRetorno><Codigo>E99</Codigo></MensagemRetorno></ListaMensagemRetorno>"
            "</GerarNfseResposta>");
        return soap11(QStringLiteral("<GerarNfseResponse><outputXML>%1</outputXML></GerarNfseResponse>").arg(resposta.toHtmlEscaped()));
    });
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false);
    EXPECT_FALSE(e.Sucesso);
    EXPECT_EQ(codigos(e), (QStringList{QStringLiteral("E12"), QStringLiteral("E13")}));
    ASSERT_EQ(e.Alertas.Count(), 1);
    EXPECT_EQ(e.Alertas[0].Codigo, QStringLiteral("L000"));

    // An answer with neither the note nor a message is no success.
    servidor.atenderSemRoteiro([&](const PedidoMunicipal&) -> std::optional<ScriptedReply> {
        return soap11(QStringLiteral("<GerarNfseResponse><outputXML></outputXML></GerarNfseResponse>"));
    });
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false);
    EXPECT_EQ(codigos(e), QStringList{QStringLiteral("X203")});

    // The town takes note 8 and the reply is lost: the query by DPS (its id made of the RPS asked for) brings the
    // NFS-e the town made, in XML, adopted into the note; the emission was sent once.
    nfse.NotasFiscais().Clear();
    novaNota(QStringLiteral("8"));
    const qsizetype antes = servidor.pedidos().size();
    atrasar(QStringLiteral("GerarNFSe"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false);
    EXPECT_EQ(codigos(e), QStringList{QStringLiteral("X999")});
    const QString tomado = parametro(servidor.pedidos().last());
    servidor.atenderSemRoteiro([&](const PedidoMunicipal& p) -> std::optional<ScriptedReply> {
        if (!p.servico.startsWith(QLatin1String("ConsultarNFSeRps/dps/")))
            return std::nullopt;
        const QString resposta = QStringLiteral("<ConsultarNfseRpsResposta><CompNfse>%1</CompNfse></ConsultarNfseRpsResposta>")
                                     .arg(nfseFeita(tomado, QStringLiteral("124")));
        return soap11(QStringLiteral("<ConsultarResponse><outputXML>%1</outputXML></ConsultarResponse>").arg(resposta.toHtmlEscaped()));
    });
    nfse.ConsultarNFSePorRps(QStringLiteral("8"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& c = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_TRUE(c.Sucesso) << primeiroErro(c);
    EXPECT_EQ(c.NumeroNota, QStringLiteral("124"));
    EXPECT_EQ(c.idNota, kChaveNFSe);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("124"));
    const PedidoMunicipal consulta = servidor.pedidos().last();
    EXPECT_EQ(consulta.metodo, "GET");
    EXPECT_EQ(consulta.servico, QStringLiteral("ConsultarNFSeRps/dps/DPS31062002112223330001810000A000000000000008"));
    int emissoes = 0;
    for (const PedidoMunicipal& p : servidor.pedidos().mid(antes))
        emissoes += p.servico == u"GerarNFSe" ? 1 : 0;
    EXPECT_EQ(emissoes, 1);

    // The town does not hold it: its own message, not a DPS "not found" of a reply misread.
    servidor.atenderSemRoteiro([&](const PedidoMunicipal&) -> std::optional<ScriptedReply> {
        const QString resposta = QStringLiteral("<ConsultarNfseRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E160"
                                                "</Codigo><Mensagem>DPS não encontrada</Mensagem></MensagemRetorno>"
                                                "</ListaMensagemRetorno></ConsultarNfseRpsResposta>");
        return soap11(QStringLiteral("<ConsultarResponse><outputXML>%1</outputXML></ConsultarResponse>").arg(resposta.toHtmlEscaped()));
    });
    nfse.ConsultarNFSePorRps(QStringLiteral("8"), QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_FALSE(c.Sucesso);
    EXPECT_EQ(codigos(c), QStringList{QStringLiteral("E160")});

    // Events: none without the key; the cancellation to "CancelarNfse", the substitution's to "SubstituirNfse",
    // the reason escaped, the number of the NFS-e taken from its key.
    TInfEvento ev = eventoDeCancelamento();
    nfse.EnviarEvento(ev);
    EXPECT_EQ(codigos(nfse.WebService().EnviarEvento), QStringList{QStringLiteral("X004")});

    const QString chNFSe = QStringLiteral("31062002211222333000181000000000012325031234567890");
    ev.pedRegEvento.chNFSe = chNFSe;
    ev.pedRegEvento.nPedRegEvento = 1;
    const struct {
        TtpEvento tipo;
        const char* operacao;
        const char* resposta;
        const char* filhos;
    } eventos[] = {{TtpEvento::teCancelamento, "CancelarNfse", "CancelarNfseResposta", "xDesc,cMotivo,xMotivo"},
                   {TtpEvento::teCancelamentoSubstituicao, "SubstituirNfse", "SubstituirNfseResposta",
                    "xDesc,cMotivo,xMotivo,chSubstituta"}};
    for (const auto& k : eventos) {
        SCOPED_TRACE(k.operacao);
        ev.pedRegEvento.tpEvento = k.tipo;
        ev.pedRegEvento.chSubstituta = chNFSe;
        QString evento;
        servidor.atenderSemRoteiro([&](const PedidoMunicipal& p) -> std::optional<ScriptedReply> {
            evento = parametro(p);
            return soap11(QStringLiteral("<R><outputXML>%1</outputXML></R>")
                              .arg(QStringLiteral("<%1><protocolo>P-9</protocolo></%1>").arg(QLatin1String(k.resposta)).toHtmlEscaped()));
        });
        nfse.EnviarEvento(ev);
        const TNFSeEnviarEventoResponse& r = nfse.WebService().EnviarEvento;
        ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
        EXPECT_EQ(r.Protocolo, QStringLiteral("P-9"));
        EXPECT_EQ(servidor.pedidos().last().soapAction, QByteArray(k.operacao));
        const XmlDocument d = XmlDocument::parse(evento);
        EXPECT_EQ(d.root().localName(), QStringLiteral("evento"));
        const XmlNode inf = d.root().childByLocalName(QStringLiteral("infEvento"));
        EXPECT_EQ(filhos(inf), QStringLiteral("verAplic,ambGer,nSeqEvento,dhProc,nDFSe,pedRegEvento"));
        EXPECT_EQ(inf.childByLocalName(QStringLiteral("nDFSe")).text(), QStringLiteral("123"));
        const XmlNode pedRegInf = inf.childByLocalName(QStringLiteral("pedRegEvento")).childByLocalName(QStringLiteral("infPedReg"));
        EXPECT_EQ(pedRegInf.childByLocalName(QStringLiteral("CNPJAutor")).text(), QStringLiteral("11222333000181"));
        const XmlNode motivo = pedRegInf.childElements().last();
        EXPECT_EQ(filhos(motivo), QString::fromLatin1(k.filhos));
        EXPECT_EQ(motivo.childByLocalName(QStringLiteral("xMotivo")).text(), QStringLiteral("Erro <grave> & na emissao"));
        EXPECT_FALSE(evento.contains(QLatin1String("Signature")));
    }
    EXPECT_EQ(XmlDocument::parse(servidor.pedidos().last().mensagem).root().localName(), QStringLiteral("SubstituirNfse"));
    conferirSemSegredos();
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
