// The national-layout variants of the ABRASF version 2 vendors (first group) that carry the national documents
// over their own SOAP services, against the local municipal server: the request on the wire, the replies read
// as XML into the record, the town's messages, and a lost reply resolved by the query by DPS without a second send.
#include "fiscal/nfse/tests/CidadesTeste.h"

#include "fiscal/base/XmlTexto.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderPadraoNacional.h"
#include "platform/xml/XmlDocument.h"

#include <QFile>
#include <functional>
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

const QString kChaveNFSe = QStringLiteral("31062002211222333000181000000000012325031234567890");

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
    // A note of RPS `rps` alone, taken by the town and its reply lost (X999); the requests seen before it.
    qsizetype perderEmissao(const QString& rps)
    {
        nfse.NotasFiscais().Clear();
        novaNota(rps);
        const qsizetype antes = servidor.pedidos().size();
        atrasar(QStringLiteral("GerarNFSe"));
        nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false);
        EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
        return antes;
    }
    // The emissions the town saw from the `antes`-th request on.
    int emissoesDesde(qsizetype antes) const
    {
        int n = 0;
        for (const PedidoMunicipal& p : servidor.pedidos().mid(antes))
            n += p.servico == u"GerarNFSe" ? 1 : 0;
        return n;
    }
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
    const PedidoMunicipal pedido = servidor.pedidos()[0];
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
    const qsizetype antes = perderEmissao(QStringLiteral("8"));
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
    EXPECT_EQ(emissoesDesde(antes), 1);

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

// Digifred answers the services left to the national base in XML too: the event query's and the DF-e's documents
// read and saved, the town's messages kept, and an XML reply without them a failure of its service — never a
// JSON "not found" nor, for the parameters and the DANFSE, a success with nothing (or XML saved as the PDF).
TEST_F(ApiPropriaAbrasf2, DigifredEventosDFeParametrosEDanfseLidosEmXml)
{
    escolher(Cidade{.provedor = "Digifred", .extra = QStringLiteral("Versao=1.01\nParams=APIPropria:")});
    const QString evento =
        QStringLiteral("<evento xmlns=\"%1\" versao=\"1.01\"><infEvento Id=\"EVT%2%3\"><nSeqEvento>1</nSeqEvento>"
                       "<dhProc>2025-03-06T10:00:00-03:00</dhProc><pedRegEvento><infPedReg><chNFSe>%2</chNFSe></infPedReg>"
                       "</pedRegEvento></infEvento></evento>")
            .arg(QString::fromLatin1(TZUDaNFSeProviderPadraoNacional::kNamespace), kChaveNFSe, QStringLiteral("101101001"));
    const QString mensagem = QStringLiteral("<ListaMensagemRetorno><MensagemRetorno><Codigo>E31</Codigo><Mensagem>Recusado"
                                            "</Mensagem></MensagemRetorno></ListaMensagemRetorno>");
    QString resposta;
    servidor.atenderSemRoteiro([&](const PedidoMunicipal&) -> std::optional<ScriptedReply> {
        return soap11(QStringLiteral("<R><outputXML>%1</outputXML></R>").arg(resposta.toHtmlEscaped()));
    });
    struct Servico {
        const char* nome;
        std::function<const TNFSeWebserviceResponse&()> chamar;
        const char* semNada; // the service's code for an XML reply with nothing to read
        bool documentos;     // whether an event document is what it reads
    };
    const Servico servicos[] = {
        {"eventos", [&]() -> const TNFSeWebserviceResponse& { nfse.ConsultarEvento(kChaveNFSe); return nfse.WebService().ConsultarEvento; }, "X211", true},
        {"DF-e", [&]() -> const TNFSeWebserviceResponse& { nfse.ConsultarDFe(15); return nfse.WebService().ConsultarDFe; }, "X203", true},
        {"parâmetros", [&]() -> const TNFSeWebserviceResponse& { nfse.ConsultarParametros(TParamMunic::pmConvenio); return nfse.WebService().ConsultarParam; }, "X216", false},
        {"DANFSE", [&]() -> const TNFSeWebserviceResponse& { nfse.ObterDANFSE(kChaveNFSe); return nfse.WebService().ObterDANFSE; }, "X214", false}};
    for (const Servico& s : servicos) {
        SCOPED_TRACE(s.nome);
        resposta = QStringLiteral("<ConsultaResposta>%1</ConsultaResposta>").arg(mensagem);
        const TNFSeWebserviceResponse& r = s.chamar();
        EXPECT_FALSE(r.Sucesso);
        EXPECT_EQ(codigos(r), QStringList{QStringLiteral("E31")});

        resposta = QStringLiteral("<ConsultaResposta/>");
        s.chamar();
        EXPECT_FALSE(r.Sucesso);
        EXPECT_EQ(codigos(r), QStringList{QString::fromLatin1(s.semNada)});

        resposta = QStringLiteral("<ConsultaResposta><Eventos>%1</Eventos></ConsultaResposta>").arg(evento);
        s.chamar();
        EXPECT_EQ(r.Sucesso, s.documentos) << primeiroErro(r);
        if (!s.documentos)
            continue;
        ASSERT_EQ(r.Resumos.Count(), 1);
        EXPECT_EQ(r.Resumos[0].tpEvento, TtpEvento::teCancelamento);
        EXPECT_EQ(r.Resumos[0].idNota, kChaveNFSe);
        EXPECT_EQ(r.Resumos[0].nSeqEvento, 1);
        EXPECT_TRUE(r.PathNome.endsWith(QLatin1String("101101001-procEveNFSe.xml"))) << r.PathNome.toStdString();
        EXPECT_TRUE(QFile::exists(r.PathNome));
    }

    // A DF-e reply holding the town's NFS-e: loaded into the note of its DPS.
    nfse.NotasFiscais().Clear();
    TNotaFiscal& nota = novaNota(QStringLiteral("7"));
    resposta = QStringLiteral("<ConsultaResposta><LoteDFe>%1</LoteDFe></ConsultaResposta>").arg(nfseFeita(nota.GerarXML(), QStringLiteral("125")));
    nfse.ConsultarDFe(16);
    const TNFSeConsultarDFeResponse& d = nfse.WebService().ConsultarDFe;
    ASSERT_TRUE(d.Sucesso) << primeiroErro(d);
    ASSERT_EQ(d.Resumos.Count(), 1);
    EXPECT_EQ(d.Resumos[0].ChaveDFe, kChaveNFSe);
    EXPECT_EQ(d.Resumos[0].NumeroNota, QStringLiteral("125"));
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("125"));
}

// A reply to one of the national calls that is neither XML nor JSON (a gateway's text) is one error holding that
// text, as the other vendors' transports give it.
TEST_F(ApiPropriaAbrasf2, DigifredRespostaEmTextoDaChamadaNacional)
{
    escolher(Cidade{.provedor = "Digifred", .extra = QStringLiteral("Versao=1.01\nParams=APIPropria:")});
    servidor.atenderSemRoteiro([](const PedidoMunicipal&) -> std::optional<ScriptedReply> {
        ScriptedReply r;
        r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/plain")));
        r.body = "Servico temporariamente indisponivel";
        return r;
    });
    nfse.ConsultarEvento(kChaveNFSe);
    const TNFSeConsultarEventoResponse& r = nfse.WebService().ConsultarEvento;
    EXPECT_FALSE(r.Sucesso);
    ASSERT_EQ(codigos(r), QStringList{QStringLiteral("E9999")});
    EXPECT_EQ(r.Erros[0].Descricao, QStringLiteral("Servico temporariamente indisponivel"));
}

const QString kNsFiorilli = QStringLiteral("http://www.fiorilli.com.br/nfse-nacional");
const QString kNsNacional = QString::fromLatin1(TZUDaNFSeProviderPadraoNacional::kNamespace);

// The national NFS-e `numero` the town made of a DPS sent (its signature kept).
QString nfseDoDps(const QString& dps, const QString& numero)
{
    return QStringLiteral("<NFSe xmlns=\"%1\" versao=\"1.01\"><infNFSe Id=\"NFS%2\"><nNFSe>%3</nNFSe><dhProc>"
                          "2025-03-05T10:01:00-03:00</dhProc>%4</infNFSe></NFSe>")
        .arg(kNsNacional, kChaveNFSe, numero, SemDeclaracaoXml(dps));
}

ScriptedReply xmlDoFiorilli(const QString& corpo) { return soap11(corpo); }

// Fiorilli's national layout, 1.00 and 1.01: each DPS signed (1.00 in the town's namespace around a national
// "infDPS", 1.01 all national) and sent alone in "fio:RecepcionarDpsEnvio" or in the town's "nfse:LoteDps"; the
// town's message list with the DPS in each correction; the batch query in "fio:ConsultarLoteDpsEnvio"; the
// cancellation in "CancelarNFSeEnvio" (1.00); a lost reply resolved by the query by DPS — 1.00 the national API's,
// 1.01 the town's own "consultarNfse" — the note adopted and nothing sent again.
TEST_F(ApiPropriaAbrasf2, FiorilliDpsAssinadaLoteConsultasECancelamento)
{
    for (const char* versao : {"1.00", "1.01"}) {
        SCOPED_TRACE(versao);
        const bool v101 = qstrcmp(versao, "1.01") == 0;
        const Cidade fiorilli{.nome = "FiorilliAPI",
                              .provedor = "Fiorilli",
                              .classe = "",
                              .extra = QStringLiteral("Versao=%1\nParams=APIPropria:").arg(QLatin1String(versao)),
                              .assinados = {QStringLiteral("DPS")}};
        escolher(fiorilli);
        EXPECT_EQ(QString::fromLatin1(typeid(*nfse.Provider()).name()).contains(QLatin1String("FiorilliAPIPropria101")), v101);
        nfse.NotasFiscais().Clear();
        novaNota(QStringLiteral("7"));
        servidor.atenderSemRoteiro([&](const PedidoMunicipal& p) -> std::optional<ScriptedReply> {
            const XmlDocument d = XmlDocument::parse(p.mensagem);
            const QString dps = QString::fromUtf8(XmlDocument::elementToXml(d.root().childByLocalName(QStringLiteral("DPS"))));
            return xmlDoFiorilli(QStringLiteral("<RecepcionarDpsResposta><Protocolo>P-1</Protocolo>%1</RecepcionarDpsResposta>")
                                     .arg(nfseDoDps(dps, QStringLiteral("301"))));
        });
        nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false);
        const TNFSeEmiteResponse& e = nfse.WebService().Emite;
        ASSERT_TRUE(e.Sucesso) << primeiroErro(e);
        const PedidoMunicipal pedido = servidor.pedidos().last();
        EXPECT_EQ(pedido.servico, QStringLiteral("GerarNFSe"));
        EXPECT_EQ(pedido.soapAction, "recepcionarDPS");
        EXPECT_EQ(pedido.contentType, "text/xml; charset=utf-8");
        const XmlDocument corpo = XmlDocument::parse(pedido.mensagem);
        EXPECT_EQ(corpo.root().name(), QStringLiteral("fio:RecepcionarDpsEnvio"));
        EXPECT_TRUE(pedido.corpo.contains(QByteArray(QByteArray("xmlns:fio=\"") + kNsFiorilli.toUtf8())));
        const XmlNode dps = corpo.root().childByLocalName(QStringLiteral("DPS"));
        EXPECT_EQ(dps.namespaceUri(), v101 ? kNsNacional : kNsFiorilli);
        EXPECT_EQ(dps.childByLocalName(QStringLiteral("infDPS")).namespaceUri(), kNsNacional);
        conferirAssinaturas(fiorilli, e.ArquivoEnvio);
        EXPECT_EQ(e.Protocolo, QStringLiteral("P-1"));
        EXPECT_EQ(e.NumeroNota, QStringLiteral("301"));
        EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));

        // A refusal: the town's messages, the DPS each speaks of after its correction, "L000" an alert.
        servidor.atenderSemRoteiro([&](const PedidoMunicipal&) -> std::optional<ScriptedReply> {
            // 1.01 names each message in lower case.
            return xmlDoFiorilli(QStringLiteral(
                "<R><ListaMensagens><%1><Codigo>E31</Codigo><Mensagem>Serviço</Mensagem><Correcao>Ver</Correcao>"
                "<IdDPS>DPS7</IdDPS></%1><%1><Codigo>L000</Codigo><Mensagem>Aviso</Mensagem></%1>"
                "<%1><Mensagem>Sem código</Mensagem></%1></ListaMensagens></R>").arg(v101 ? "mensagem" : "Mensagem"));
        });
        nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false);
        EXPECT_FALSE(e.Sucesso);
        ASSERT_EQ(codigos(e), (QStringList{QStringLiteral("E31"), QString()}));
        EXPECT_EQ(e.Erros[0].Correcao, QStringLiteral("Ver DPS7"));
        ASSERT_EQ(e.Alertas.Count(), 1);
        EXPECT_EQ(e.Alertas[0].Codigo, QStringLiteral("L000"));

        // The batch: the DPS in the town's "nfse:LoteDps", its protocol the answer; then the batch query.
        servidor.atenderSemRoteiro([&](const PedidoMunicipal& p) -> std::optional<ScriptedReply> {
            if (p.servico == u"Recepcionar")
                return xmlDoFiorilli(QStringLiteral("<R><Protocolo>P-2</Protocolo></R>"));
            return std::nullopt;
        });
        nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
        ASSERT_TRUE(e.Sucesso) << primeiroErro(e);
        EXPECT_EQ(e.Protocolo, QStringLiteral("P-2"));
        EXPECT_EQ(servidor.pedidos().last().soapAction, "recepcionarLoteDps");
        const XmlDocument lote = XmlDocument::parse(servidor.pedidos().last().mensagem);
        const XmlNode loteDps = lote.root().childByLocalName(QStringLiteral("LoteDps"));
        EXPECT_EQ(loteDps.namespaceUri(), kNsFiorilli);
        EXPECT_EQ(filhos(loteDps), QStringLiteral("NumeroLote,CNPJ,IM,QuantidadeDps,ListaDps"));
        EXPECT_EQ(loteDps.childByLocalName(QStringLiteral("CNPJ")).text(), QStringLiteral("11222333000181"));
        EXPECT_EQ(filhos(loteDps.childByLocalName(QStringLiteral("ListaDps"))), QStringLiteral("DPS"));
        conferirAssinaturas(fiorilli, SemDeclaracaoXml(nfse.NotasFiscais().Items(0).XmlRps));

        const QString assinado = nfse.NotasFiscais().Items(0).XmlRps;
        servidor.atenderSemRoteiro([&](const PedidoMunicipal&) -> std::optional<ScriptedReply> {
            return xmlDoFiorilli(QStringLiteral("<R><Situacao>3</Situacao><ListaNfse>%1</ListaNfse></R>")
                                     .arg(nfseDoDps(assinado, QStringLiteral("302"))));
        });
        nfse.ConsultarLoteRps(QStringLiteral("P-2"), QStringLiteral("9"));
        const TNFSeConsultaLoteRpsResponse& l = nfse.WebService().ConsultaLoteRps;
        ASSERT_TRUE(l.Sucesso) << primeiroErro(l);
        EXPECT_EQ(l.Situacao, QStringLiteral("4"));
        EXPECT_EQ(servidor.pedidos().last().soapAction, "consultarLoteDps");
        const XmlDocument cl = XmlDocument::parse(servidor.pedidos().last().mensagem);
        EXPECT_EQ(cl.root().name(), QStringLiteral("fio:ConsultarLoteDpsEnvio"));
        EXPECT_EQ(filhos(cl.root()), QStringLiteral("CNPJ,IM,Protocolo"));
        EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("302"));

        // The town takes note 8 and the reply is lost: the query by DPS brings what it holds; one emission.
        const qsizetype antes = perderEmissao(QStringLiteral("8"));
        const QString tomado = nfse.NotasFiscais().Items(0).XmlRps;
        servidor.atenderSemRoteiro([&](const PedidoMunicipal& p) -> std::optional<ScriptedReply> {
            if (!p.servico.startsWith(QLatin1String("ConsultarNFSeRps")))
                return std::nullopt;
            if (!v101) {
                ScriptedReply r;
                r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
                r.body = QStringLiteral("{\"chaveAcesso\":\"%1\",\"idDps\":\"x\"}").arg(kChaveNFSe).toUtf8();
                return r;
            }
            return xmlDoFiorilli(QStringLiteral("<R><ListaNFSe>%1</ListaNFSe></R>").arg(nfseDoDps(tomado, QStringLiteral("303"))));
        });
        nfse.ConsultarNFSePorRps(QStringLiteral("8"), QStringLiteral("A"), QStringLiteral("1"));
        const TNFSeConsultaNFSeporRpsResponse& c = nfse.WebService().ConsultaNFSeporRps;
        ASSERT_TRUE(c.Sucesso) << primeiroErro(c);
        const PedidoMunicipal consulta = servidor.pedidos().last();
        if (v101) {
            EXPECT_EQ(consulta.soapAction, "consultarNfse");
            const XmlDocument q = XmlDocument::parse(consulta.mensagem);
            EXPECT_EQ(q.root().name(), QStringLiteral("fio:ConsultarNfseEnvio"));
            EXPECT_EQ(filhos(q.root()), QStringLiteral("CNPJ,IM,NumeroDPS,SerieDPS"));
            EXPECT_EQ(c.NumeroNota, QStringLiteral("303"));
            EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("303"));
        } else {
            EXPECT_EQ(consulta.metodo, "GET");
            EXPECT_EQ(consulta.servico, QStringLiteral("ConsultarNFSeRps/dps/DPS31062002112223330001810000A000000000000008"));
            EXPECT_EQ(c.idNota, kChaveNFSe);
            EXPECT_EQ(c.NumeroNota, QStringLiteral("123"));
        }
        EXPECT_EQ(emissoesDesde(antes), 1);
    }

    // 1.00's cancellation: the national request (version 1.01, national namespace) after the issuer's IM inside
    // the town's "CancelarNFSeEnvio".
    TInfEvento ev = eventoDeCancelamento();
    ev.pedRegEvento.chNFSe = QStringLiteral("31062002211222333000181000000000012325031234567890");
    escolher(Cidade{.provedor = "Fiorilli", .extra = QStringLiteral("Versao=1.00\nParams=APIPropria:")});
    servidor.atenderSemRoteiro([&](const PedidoMunicipal&) -> std::optional<ScriptedReply> {
        return xmlDoFiorilli(QStringLiteral("<R><ListaMensagens/></R>"));
    });
    nfse.EnviarEvento(ev);
    const TNFSeEnviarEventoResponse& r = nfse.WebService().EnviarEvento;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_TRUE(r.SucessoCanc);
    EXPECT_EQ(servidor.pedidos().last().soapAction, "cancelarNFSe");
    const XmlDocument canc = XmlDocument::parse(servidor.pedidos().last().mensagem);
    EXPECT_EQ(canc.root().localName(), QStringLiteral("CancelarNFSeEnvio"));
    EXPECT_EQ(canc.root().namespaceUri(), kNsFiorilli);
    EXPECT_EQ(filhos(canc.root()), QStringLiteral("IM,pedRegEvento"));
    const XmlNode pedReg = canc.root().childByLocalName(QStringLiteral("pedRegEvento"));
    EXPECT_EQ(pedReg.namespaceUri(), kNsNacional);
    EXPECT_EQ(pedReg.attribute(QStringLiteral("versao")), QStringLiteral("1.01"));

    // With "NaoAssinar" among the municipality's parameters the DPS go unsigned.
    escolher(Cidade{.provedor = "Fiorilli", .extra = QStringLiteral("Versao=1.00\nParams=APIPropria:|Assinar:NaoAssinar")});
    nfse.NotasFiscais().Clear();
    novaNota(QStringLiteral("9"));
    servidor.atenderSemRoteiro([&](const PedidoMunicipal&) -> std::optional<ScriptedReply> {
        return xmlDoFiorilli(QStringLiteral("<R><Protocolo>P-3</Protocolo></R>"));
    });
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    EXPECT_TRUE(nfse.WebService().Emite.Sucesso) << primeiroErro(nfse.WebService().Emite);
    EXPECT_FALSE(servidor.pedidos().last().mensagem.contains(QLatin1String("Signature")));
    conferirSemSegredos();
}

// Fiorilli's DPS sizes its fields by the town's layout: the DPS number one digit shorter than the national one
// (a longer number is an alert naming "nDPS"), the place of emission copied as the note gives it.
TEST_F(ApiPropriaAbrasf2, FiorilliTamanhosDoDpsDoMunicipio)
{
    for (const char* versao : {"1.00", "1.01"}) {
        SCOPED_TRACE(versao);
        escolher(Cidade{.provedor = "Fiorilli", .extra = QStringLiteral("Versao=%1\nParams=APIPropria:").arg(QLatin1String(versao))});
        struct Caso {
            const char* numero;
            const char* local;
            bool alerta;
            const char* localEscrito;
        };
        for (const Caso& c : {Caso{"12345678901234", "", false, "3106200"}, Caso{"123456789012345", "", true, "3106200"},
                              Caso{"7", "3550308", false, "3550308"}}) {
            SCOPED_TRACE(c.numero);
            nfse.NotasFiscais().Clear();
            TNotaFiscal& nota = novaNotaNacional(QStringLiteral("7"));
            nota.NFSe().IdentificacaoRps.Numero = QLatin1String(c.numero);
            nota.NFSe().cLocEmi = QLatin1String(c.local);
            const XmlDocument dps = XmlDocument::parse(nota.GerarXML());
            const XmlNode inf = dps.root().childByLocalName(QStringLiteral("infDPS"));
            EXPECT_EQ(inf.childByLocalName(QStringLiteral("nDPS")).text(), QLatin1String(c.numero));
            EXPECT_EQ(inf.childByLocalName(QStringLiteral("cLocEmi")).text(), QLatin1String(c.localEscrito));
            EXPECT_EQ(nota.Alertas().contains(QLatin1String("nDPS")), c.alerta) << nota.Alertas().toStdString();
        }
    }
}

// A Coplan call as the town answers it: the operation's response element, "outputXML" holding the reply in CDATA.
ScriptedReply respostaCoplan(const QString& operacao, const QString& interno)
{
    return soap11(QStringLiteral("<%1><outputXML><![CDATA[%2]]></outputXML></%1>").arg(operacao, interno));
}

// The message a Coplan call carries in "trib1:nfseDadosMsg".
QString dadosCoplan(const PedidoMunicipal& p)
{
    const XmlDocument d = XmlDocument::parse(p.mensagem);
    return d.root().childElements().value(0).childByLocalName(QStringLiteral("nfseDadosMsg")).text();
}

// Coplan's DPS service: the national DPS, signed, bare inside "GerarNfseEnvio" (a batch wraps it in "LoteDps"),
// header and message in CDATA inside its "nfse_web." operations, the namespace of the homologation service; the town's
// ABRASF reply holding the national NFS-e; a lost reply resolved by "ConsultarNfseDpsEnvio" naming the DPS by its
// 45-character id, nothing sent again; the cancellation signed in "nfse_ws." under the "ANFSE_WEB." action; the
// national API's own calls as JSON, without an envelope.
TEST_F(ApiPropriaAbrasf2, CoplanDpsEmMensagensAbrasfConsultaPorDpsECancelamento)
{
    const Cidade coplan{.nome = "CoplanAPI",
                        .provedor = "Coplan",
                        .classe = "TZUDaNFSeProviderCoplanAPIPropria",
                        .extra = QStringLiteral("Versao=1.01\nParams=APIPropria:"),
                        .assinados = {QStringLiteral("DPS"), QStringLiteral("Pedido")}};
    escolher(coplan);
    EXPECT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String("CoplanAPIPropria")), -1);
    novaNota(QStringLiteral("7"));
    servidor.atenderSemRoteiro([&](const PedidoMunicipal& p) -> std::optional<ScriptedReply> {
        const XmlDocument d = XmlDocument::parse(dadosCoplan(p));
        const QString dps = QString::fromUtf8(XmlDocument::elementToXml(d.root().childByLocalName(QStringLiteral("DPS"))));
        return respostaCoplan(QStringLiteral("Gerarnfseresponse"),
                              QStringLiteral("<GerarNfseResposta><ListaNfse><CompNfse>%1</CompNfse></ListaNfse></GerarNfseResposta>")
                                  .arg(nfseDoDps(dps, QStringLiteral("301"))));
    });
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_TRUE(e.Sucesso) << primeiroErro(e);
    const PedidoMunicipal pedido = servidor.pedidos().last();
    EXPECT_EQ(pedido.soapAction, "Tributarioaction/ANFSE_WEB.GERARNFSE");
    EXPECT_TRUE(pedido.contentType.startsWith("text/xml"));
    EXPECT_TRUE(pedido.corpo.contains("xmlns:trib1=\"Tributario_HOMOLOGACAO_FULL\"")) << pedido.corpo.toStdString();
    EXPECT_TRUE(pedido.corpo.contains("<trib1:nfseDadosMsg><![CDATA[<GerarNfseEnvio"));
    const XmlDocument corpo = XmlDocument::parse(pedido.mensagem);
    EXPECT_EQ(corpo.root().name(), QStringLiteral("trib:nfse_web.GERARNFSE"));
    const QString dados = dadosCoplan(pedido);
    const XmlDocument msg = XmlDocument::parse(dados);
    EXPECT_EQ(msg.root().localName(), QStringLiteral("GerarNfseEnvio"));
    EXPECT_EQ(filhos(msg.root()), QStringLiteral("DPS"));
    EXPECT_EQ(msg.root().childByLocalName(QStringLiteral("DPS")).namespaceUri(), kNsNacional);
    conferirAssinaturas(coplan, dados);
    EXPECT_EQ(e.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));

    // A refusal: the town's errors, "L000" an alert, a code without text dropped.
    servidor.atenderSemRoteiro([&](const PedidoMunicipal&) -> std::optional<ScriptedReply> {
        return respostaCoplan(QStringLiteral("Gerarnfseresponse"),
                              QStringLiteral("<GerarNfseResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E4</Codigo>"
                                             "<Mensagem>Tomador</Mensagem></MensagemRetorno><MensagemRetorno><Codigo>L000"
                                             "</Codigo><Mensagem>Aviso</Mensagem></MensagemRetorno><MensagemRetorno>"
                                             "<Codigo>E5</Codigo></MensagemRetorno></ListaMensagemRetorno></GerarNfseResposta>"));
    });
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false);
    EXPECT_FALSE(e.Sucesso);
    EXPECT_EQ(codigos(e).value(0), QStringLiteral("E4"));
    EXPECT_FALSE(codigos(e).contains(QStringLiteral("E5")));
    ASSERT_EQ(e.Alertas.Count(), 1);
    EXPECT_EQ(e.Alertas[0].Codigo, QStringLiteral("L000"));

    // A synchronous batch: the DPS unsigned in "LoteDps"/"ListaDps", counted.
    servidor.atenderSemRoteiro([&](const PedidoMunicipal& p) -> std::optional<ScriptedReply> {
        const XmlDocument d = XmlDocument::parse(dadosCoplan(p));
        const XmlNode lista = d.root().childByLocalName(QStringLiteral("LoteDps")).childByLocalName(QStringLiteral("ListaDps"));
        const QString dps = QString::fromUtf8(XmlDocument::elementToXml(lista.childByLocalName(QStringLiteral("DPS"))));
        return respostaCoplan(QStringLiteral("Recepcionarlotedpssincronoresponse"),
                              QStringLiteral("<EnviarLoteDpsSincronoResposta><Protocolo>P-5</Protocolo><ListaNfse><CompNfse>%1"
                                             "</CompNfse></ListaNfse></EnviarLoteDpsSincronoResposta>")
                                  .arg(nfseDoDps(dps, QStringLiteral("302"))));
    });
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteSincrono, false);
    ASSERT_TRUE(e.Sucesso) << primeiroErro(e);
    EXPECT_EQ(servidor.pedidos().last().soapAction, "Tributarioaction/ANFSE_WEB.RECEPCIONARLOTEDPSSINCRONO");
    const XmlDocument lote = XmlDocument::parse(dadosCoplan(servidor.pedidos().last()));
    EXPECT_EQ(lote.root().localName(), QStringLiteral("EnviarLoteDpsSincronoEnvio"));
    const XmlNode loteDps = lote.root().childByLocalName(QStringLiteral("LoteDps"));
    EXPECT_EQ(filhos(loteDps), QStringLiteral("NumeroLote,Prestador,QuantidadeDps,ListaDps"));
    EXPECT_EQ(loteDps.childByLocalName(QStringLiteral("QuantidadeDps")).text(), QStringLiteral("1"));
    EXPECT_FALSE(dadosCoplan(servidor.pedidos().last()).contains(QLatin1String("Signature")));
    EXPECT_EQ(e.NumeroNota, QStringLiteral("302"));

    // The town takes note 8 and the reply is lost: the query by DPS names it by its id; one emission.
    const qsizetype antes = perderEmissao(QStringLiteral("8"));
    const QString tomado = nfse.NotasFiscais().Items(0).XmlRps;
    servidor.atenderSemRoteiro([&](const PedidoMunicipal& p) -> std::optional<ScriptedReply> {
        if (p.servico != u"ConsultarNFSeRps")
            return std::nullopt;
        return respostaCoplan(QStringLiteral("Consultarnfsepordpsresponse"),
                              QStringLiteral("<ConsultarNfseRpsResposta><CompNfse>%1</CompNfse></ConsultarNfseRpsResposta>")
                                  .arg(nfseDoDps(tomado, QStringLiteral("303"))));
    });
    nfse.ConsultarNFSePorRps(QStringLiteral("8"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& c = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_TRUE(c.Sucesso) << primeiroErro(c);
    EXPECT_EQ(c.NumeroNota, QStringLiteral("303"));
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("303"));
    EXPECT_EQ(servidor.pedidos().last().soapAction, "Tributarioaction/ANFSE_WS.CONSULTARNFSEPORDPS");
    const XmlDocument q = XmlDocument::parse(dadosCoplan(servidor.pedidos().last()));
    EXPECT_EQ(q.root().localName(), QStringLiteral("ConsultarNfseDpsEnvio"));
    EXPECT_EQ(filhos(q.root()), QStringLiteral("IdentificacaoDPS,Prestador"));
    EXPECT_EQ(q.root().childByLocalName(QStringLiteral("IdentificacaoDPS")).text().size(), 45);
    EXPECT_EQ(emissoesDesde(antes), 1);

    // Cancellation: signed, the reason left out of the request.
    servidor.atenderSemRoteiro([&](const PedidoMunicipal&) -> std::optional<ScriptedReply> {
        return respostaCoplan(QStringLiteral("Cancelarnfseresponse"),
                              QStringLiteral("<CancelarNfseResposta><RetCancelamento><NfseCancelamento><Confirmacao><DataHora>"
                                             "2025-03-06T10:00:00</DataHora></Confirmacao></NfseCancelamento></RetCancelamento>"
                                             "</CancelarNfseResposta>"));
    });
    TInfCancelamento canc;
    canc.NumeroNFSe = QStringLiteral("301");
    canc.CodCancelamento = QStringLiteral("1");
    canc.MotCancelamento = QStringLiteral("Erro & <duplicidade>");
    canc.CodMunicipio = kMunicipio;
    nfse.CancelarNFSe(canc);
    const TNFSeCancelaNFSeResponse& x = nfse.WebService().CancelaNFSe;
    ASSERT_TRUE(x.Sucesso) << primeiroErro(x);
    EXPECT_EQ(x.RetCancelamento.Situacao, QStringLiteral("Cancelado"));
    const PedidoMunicipal cancelamento = servidor.pedidos(QStringLiteral("CancelarNFSe")).last();
    EXPECT_EQ(cancelamento.soapAction, "Tributarioaction/ANFSE_WEB.CANCELARNFSE");
    EXPECT_EQ(XmlDocument::parse(cancelamento.mensagem).root().name(), QStringLiteral("trib:nfse_ws.CANCELARNFSE"));
    const QString pedidoCanc = dadosCoplan(cancelamento);
    EXPECT_FALSE(pedidoCanc.contains(QLatin1String("duplicidade")));
    conferirAssinaturas(coplan, pedidoCanc);
    // Then the note asked for by number: the range query, "ConsultarNfseEnvio".
    const XmlDocument faixa = XmlDocument::parse(dadosCoplan(servidor.pedidos().last()));
    EXPECT_EQ(faixa.root().localName(), QStringLiteral("ConsultarNfseEnvio"));
    EXPECT_EQ(filhos(faixa.root()), QStringLiteral("Prestador,Faixa,Pagina"));

    // The services taken by a taker: the parties asked for in the query; a listed note's cancellation read.
    servidor.atenderSemRoteiro([&](const PedidoMunicipal&) -> std::optional<ScriptedReply> {
        return respostaCoplan(QStringLiteral("Consultarnfseservicotomadoresponse"),
                              QStringLiteral("<ConsultarNfseServicoTomadoResposta><ListaNfse><CompNfse>%1<NfseCancelamento>"
                                             "<Confirmacao><DataHora>2025-03-07T08:00:00</DataHora></Confirmacao>"
                                             "</NfseCancelamento></CompNfse></ListaNfse></ConsultarNfseServicoTomadoResposta>")
                                  .arg(nfseDoDps(tomado, QStringLiteral("303"))));
    });
    nfse.WebService().ConsultaNFSe.Clear();
    TInfConsultaNFSe& tq = nfse.WebService().ConsultaNFSe.InfConsultaNFSe;
    tq.tpConsulta = TtpConsulta::tcServicoTomado;
    tq.NumeroIniNFSe = QStringLiteral("303");
    tq.CNPJTomador = QStringLiteral("11222333000181");
    tq.Pagina = 1;
    nfse.ConsultarNFSe();
    const TNFSeConsultaNFSeResponse& tr = nfse.WebService().ConsultaNFSe;
    ASSERT_TRUE(tr.Sucesso) << primeiroErro(tr);
    EXPECT_EQ(tr.DescSituacao, QStringLiteral("Nota Cancelada"));
    EXPECT_EQ(servidor.pedidos().last().soapAction, "Tributarioaction/ANFSE_WS.CONSULTARNFSESERVICOTOMADO");
    EXPECT_EQ(filhos(XmlDocument::parse(dadosCoplan(servidor.pedidos().last())).root()),
              QStringLiteral("Prestador,NumeroNfse,Tomador,Pagina"));

    // Substitution: the signed cancellation request and the new DPS in "SubstituicaoNfse"; both notes read back.
    nfse.NotasFiscais().Clear();
    novaNota(QStringLiteral("9"));
    servidor.atenderSemRoteiro([&](const PedidoMunicipal& p) -> std::optional<ScriptedReply> {
        const XmlDocument d = XmlDocument::parse(dadosCoplan(p));
        const XmlNode novo = d.root().childByLocalName(QStringLiteral("SubstituicaoNfse")).childByLocalName(QStringLiteral("DPS"));
        const QString dps = QString::fromUtf8(XmlDocument::elementToXml(novo));
        return respostaCoplan(QStringLiteral("Substituirnfseresponse"),
                              QStringLiteral("<SubstituirNfseResposta><RetSubstituicao><NfseSubstituida><CompNfse>%1</CompNfse>"
                                             "</NfseSubstituida><NfseSubstituidora><CompNfse>%2</CompNfse></NfseSubstituidora>"
                                             "</RetSubstituicao></SubstituirNfseResposta>")
                                  .arg(nfseDoDps(tomado, QStringLiteral("301")), nfseDoDps(dps, QStringLiteral("304"))));
    });
    nfse.SubstituirNFSe(canc);
    const TNFSeSubstituiNFSeResponse& sr = nfse.WebService().SubstituiNFSe;
    ASSERT_TRUE(sr.Sucesso) << primeiroErro(sr);
    EXPECT_EQ(sr.NumNotaSubstituida, QStringLiteral("301"));
    EXPECT_EQ(sr.NumNotaSubstituidora, QStringLiteral("304"));
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("304"));
    const PedidoMunicipal substituicao = servidor.pedidos(QStringLiteral("SubstituirNFSe")).last();
    EXPECT_EQ(substituicao.soapAction, "Tributarioaction/ANFSE_WEB.SUBSTITUIRNFSE");
    const QString subst = dadosCoplan(substituicao);
    const XmlDocument sd = XmlDocument::parse(subst);
    EXPECT_EQ(sd.root().localName(), QStringLiteral("SubstituirNfseEnvio"));
    EXPECT_EQ(filhos(sd.root().childByLocalName(QStringLiteral("SubstituicaoNfse"))), QStringLiteral("Pedido,DPS"));
    conferirAssinaturas(Cidade{.assinados = {QStringLiteral("Pedido")}}, subst);

    // The national API's query by key: JSON, no envelope, by GET.
    servidor.atenderSemRoteiro([&](const PedidoMunicipal&) -> std::optional<ScriptedReply> {
        ScriptedReply r;
        r.status = 404;
        r.body = "{\"erros\":[{\"codigo\":\"E2\",\"descricao\":\"nada\"}]}";
        return r;
    });
    nfse.ConsultarNFSePorChave(kChaveNFSe);
    EXPECT_EQ(servidor.pedidos().last().contentType, "application/json");
    EXPECT_EQ(servidor.pedidos().last().metodo, "GET");
    EXPECT_FALSE(nfse.WebService().ConsultaNFSe.Sucesso);
    conferirSemSegredos();
}

// Every national-layout variant: a web server's HTML page, a 500 without a message and an empty reply to the
// emission are failures with a code, never a success.
TEST_F(ApiPropriaAbrasf2, PaginaHtmlErro500ERespostaVaziaNuncaSaoSucesso)
{
    const struct {
        const char* provedor;
        const char* versao;
    } cidades[] = {{"Digifred", "1.01"}, {"Fiorilli", "1.00"}, {"Fiorilli", "1.01"}, {"Coplan", "1.01"}};
    const struct {
        const char* caso;
        int status;
        QByteArray tipo;
        QByteArray corpo;
    } respostas[] = {
        {"página", 502, "text/html", "<!DOCTYPE html><html><head><title>Bad Gateway</title></head><body>x</body></html>"},
        {"500 sem mensagens", 500, "text/xml", ""},
        {"vazia", 200, "text/xml", ""},
    };
    for (const auto& c : cidades) {
        escolher(Cidade{.provedor = c.provedor,
                        .extra = QStringLiteral("Versao=%1\nParams=APIPropria:").arg(QLatin1String(c.versao))});
        for (const auto& r : respostas) {
            SCOPED_TRACE(std::string(c.provedor) + " " + c.versao + " " + r.caso);
            servidor.atenderSemRoteiro([&](const PedidoMunicipal&) -> std::optional<ScriptedReply> {
                ScriptedReply s;
                s.status = r.status;
                s.headers.append(qMakePair(QByteArray("Content-Type"), r.tipo));
                s.body = r.corpo;
                return s;
            });
            nfse.NotasFiscais().Clear();
            novaNota(QStringLiteral("7"));
            nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false);
            const TNFSeEmiteResponse& e = nfse.WebService().Emite;
            EXPECT_FALSE(e.Sucesso);
            EXPECT_FALSE(codigos(e).isEmpty());
            EXPECT_TRUE(nfse.NotasFiscais().Items(0).NFSe().Numero.isEmpty());
        }
    }
}

// Coplan's cancellation kept: the request sent and the town's date saved as "<Id>-procCancNFSe", the Id as the reply
// quotes it or, when it quotes none, as it was sent; elements whose names carry the service's knowledge base's name
// read without it (values untouched).
TEST_F(ApiPropriaAbrasf2, CoplanCancelamentoGuardadoENomesDaBaseDoServico)
{
    escolher(Cidade{.provedor = "Coplan", .extra = QStringLiteral("Versao=1.01\nParams=APIPropria:")});
    const QString base = QStringLiteral("GX_KB_Tributario_Tributario");
    struct Caso {
        const char* nome;
        QString pedido; // what the reply quotes of the request
        QString id;
    } casos[] = {{"sem pedido citado", QString(), QString()},
                 {"pedido citado",
                  QStringLiteral("<Pedido><InfPedidoCancelamento Id=\"Canc_CITADO\"><IdentificacaoNfse><Numero>301</Numero>"
                                 "</IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento></Pedido>"),
                  QStringLiteral("Canc_CITADO")}};
    TInfCancelamento canc;
    canc.NumeroNFSe = QStringLiteral("301");
    canc.CodCancelamento = QStringLiteral("1");
    canc.CodMunicipio = kMunicipio;
    for (Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        servidor.atenderSemRoteiro([&](const PedidoMunicipal&) -> std::optional<ScriptedReply> {
            return respostaCoplan(QStringLiteral("Cancelarnfseresponse") + base,
                                  QStringLiteral("<CancelarNfseResposta%1><RetCancelamento%1><NfseCancelamento%1><%1Confirmacao>"
                                                 "%2<DataHora>2025-03-06T10:00:00</DataHora><Obs>%1</Obs></%1Confirmacao>"
                                                 "</NfseCancelamento%1></RetCancelamento%1></CancelarNfseResposta%1>")
                                      .arg(base, c.pedido));
        });
        nfse.CancelarNFSe(canc);
        const TNFSeCancelaNFSeResponse& x = nfse.WebService().CancelaNFSe;
        ASSERT_TRUE(x.Sucesso) << primeiroErro(x);
        EXPECT_EQ(x.RetCancelamento.DataHora, QDateTime(QDate(2025, 3, 6), QTime(10, 0)));
        if (c.id.isEmpty()) {
            const XmlDocument enviado = XmlDocument::parse(x.ArquivoEnvio);
            c.id = enviado.root().childByLocalName(QStringLiteral("Pedido")).childByLocalName(QStringLiteral("InfPedidoCancelamento"))
                       .attribute(QStringLiteral("Id")).value_or(QString());
            EXPECT_TRUE(c.id.startsWith(QLatin1String("Canc_"))) << c.id.toStdString();
        }
        EXPECT_EQ(x.RetCancelamento.Pedido.InfID.ID, c.id);
        EXPECT_TRUE(x.PathNome.endsWith(c.id + QStringLiteral("-procCancNFSe.xml"))) << x.PathNome.toStdString();
        QFile arquivo(x.PathNome);
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << x.PathNome.toStdString();
        const XmlDocument doc = XmlDocument::parse(arquivo.readAll());
        EXPECT_EQ(doc.root().localName(), QStringLiteral("Cancelamento"));
        EXPECT_EQ(filhos(doc.root()), QStringLiteral("Pedido,DataHora"));
        // The request saved is the one signed and sent.
        EXPECT_TRUE(doc.root().childByLocalName(QStringLiteral("Pedido")).childByLocalName(QStringLiteral("Signature")));
    }
    conferirSemSegredos();
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
