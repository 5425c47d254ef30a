// Infisc against the local municipal server: its ABRASF 2.01 and 2.03 generations (the header and the
// message as markup in the operation, no SOAPAction, the messages signed and checked by xmlsec1, a lost reply
// settled by the query by RPS) and its national-API generation (the DANFSe path, the rate of an optant).
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/testing/FakeApiNacional.h"
#include "fiscal/nfse/tests/CidadesTeste.h"

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;

const QString kAbrasf = QStringLiteral("http://www.abrasf.org.br/nfse.xsd");

const Cidade kInfisc201{.nome = "Infisc201", .provedor = "Infisc", .classe = "TZUDaNFSeProviderInfisc201",
                        .extra = QStringLiteral("Versao=2.01"), .assinados = {QStringLiteral("EnviarLoteRpsEnvio")}};
const Cidade kInfisc203{.nome = "Infisc203", .provedor = "Infisc", .classe = "TZUDaNFSeProviderInfisc203",
                        .extra = QStringLiteral("Versao=2.03"), .assinados = {QStringLiteral("EnviarLoteRpsEnvio")}};

QString resposta(const char* operacao, const QString& interno)
{
    return QStringLiteral("<%1Response xmlns=\"%2\">%3</%1Response>").arg(QLatin1String(operacao), kAbrasf, interno);
}

class Infisc : public CidadeTeste {};

// Both ABRASF generations: the batch as markup inside the operation in the ABRASF namespace, without a
// SOAPAction, signed (batch and RPS, each verified); 2.01's RPS id and header, 2.03's namespaces and rate;
// the lost reply settled by the query by RPS, one batch sent.
TEST_F(Infisc, GeracoesAbrasf)
{
    for (const Cidade* c : {&kInfisc201, &kInfisc203}) {
        SCOPED_TRACE(c->nome);
        nfse.NotasFiscais().Clear();
        escolher(*c);
        const bool v201 = c == &kInfisc201;
        TNotaFiscal& n = novaNota(QStringLiteral("7"));
        n.NFSe().Servico.Valores.Aliquota = Decimal(5);
        servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                           resposta("RecepcionarLoteRps", QStringLiteral("<EnviarLoteRpsResposta xmlns=\"%1\"><NumeroLote>9"
                                                                         "</NumeroLote><Protocolo>P-%2</Protocolo>"
                                                                         "</EnviarLoteRpsResposta>")
                                                              .arg(kAbrasf, QLatin1String(c->nome))));
        nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
        const TNFSeEmiteResponse& r = nfse.WebService().Emite;
        ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
        EXPECT_EQ(r.Protocolo, QStringLiteral("P-") + QLatin1String(c->nome));
        const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("Recepcionar")).last();
        EXPECT_TRUE(p.soapAction.isEmpty()) << p.soapAction.toStdString();
        const XmlDocument d = XmlDocument::parse(p.mensagem);
        EXPECT_EQ(d.root().name(), QStringLiteral("RecepcionarLoteRps"));
        EXPECT_TRUE(p.corpo.contains(QStringLiteral("xmlns=\"%1\"").arg(kAbrasf).toUtf8())) << p.corpo.toStdString();
        // 2.01's messages, of no namespace, say so under the envelope's default
        EXPECT_EQ(p.corpo.contains("<EnviarLoteRpsEnvio xmlns=\"\">"), v201) << p.corpo.toStdString();
        const XmlNode cab = d.root().childByLocalName(QStringLiteral("nfseCabecMsg")).childElements().value(0);
        EXPECT_EQ(cab.localName(), QStringLiteral("cabecalho"));
        EXPECT_EQ(cab.namespaceUri(), v201 ? QString() : kAbrasf);
        EXPECT_EQ(textoNo(cab, "versaoDados"), v201 ? QStringLiteral("2.01") : QStringLiteral("2.03"));
        const XmlNode envio = d.root().childByLocalName(QStringLiteral("nfseDadosMsg")).childElements().value(0);
        EXPECT_EQ(envio.localName(), QStringLiteral("EnviarLoteRpsEnvio"));
        const QString mensagem = QString::fromUtf8(XmlDocument::elementToXml(envio));
        conferirAssinaturas(*c, mensagem);
        const XmlDocument env = XmlDocument::parse(mensagem);
        const XmlNode rps = env.root().childByLocalName(QStringLiteral("LoteRps")).childByLocalName(QStringLiteral("ListaRps"))
                                .childByLocalName(QStringLiteral("Rps"));
        const XmlNode inf = rps.childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"));
        EXPECT_TRUE(bool(rps.childByLocalName(QStringLiteral("Signature"))));
        if (v201)
            EXPECT_EQ(inf.attribute(QStringLiteral("Id")).value_or(QString()), QStringLiteral("rps7A"));
        EXPECT_EQ(textoNo(inf, "Servico/Valores/Aliquota"), v201 ? QStringLiteral("5.0000") : QStringLiteral("5.00"));
        // the customer's country written for every customer
        EXPECT_NE(textoNo(inf, "Tomador/Endereco/CodigoPais"), QStringLiteral("<ausente>"));

        nfse.NotasFiscais().Clear();
        novaNota(QStringLiteral("8"));
        const qsizetype antes = servidor.pedidos(QStringLiteral("Recepcionar")).size();
        atrasar(QStringLiteral("Recepcionar"));
        nfse.Emitir(QStringLiteral("10"), TmodoEnvio::meLoteAssincrono, false);
        EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
        servidor.atenderSemRoteiro({});
        servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                           resposta("ConsultarNfsePorRps", QStringLiteral("<ConsultarNfseRpsResposta xmlns=\"%1\">%2"
                                                                          "</ConsultarNfseRpsResposta>")
                                                               .arg(kAbrasf, compNfse2(QStringLiteral("302"), QStringLiteral("8")))));
        nfse.ConsultarNFSePorRps(QStringLiteral("8"), QStringLiteral("A"), QStringLiteral("1"));
        const TNFSeConsultaNFSeporRpsResponse& q = nfse.WebService().ConsultaNFSeporRps;
        ASSERT_EQ(q.Erros.Count(), 0) << primeiroErro(q);
        EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("302"));
        EXPECT_EQ(servidor.pedidos(QStringLiteral("Recepcionar")).size(), antes + 1);
        const XmlDocument consulta = XmlDocument::parse(servidor.pedidos(QStringLiteral("ConsultarNFSeRps")).last().mensagem);
        EXPECT_EQ(consulta.root().name(), QStringLiteral("ConsultarNfsePorRps"));
        conferirSemSegredos();
    }
}

// The range reply closed with an opening tag where the closing one belongs is read after the mend; the town's
// refusal is kept with its messages.
TEST_F(Infisc, RespostaDaFaixaReparadaERecusa)
{
    escolher(kInfisc201);
    servidor.responder(QStringLiteral("ConsultarNFSePorFaixa"), Transporte::Xml,
                       testing::FakeServidorMunicipal::envelope(Transporte::Soap11, QStringLiteral("<ConsultarNfseFaixaResponse xmlns=\"%1\">"
                                                                                          "<ConsultarNfseFaixaResposta><ListaNfse>%2</ListaNfse>"
                                                                                          "<ConsultarNfseFaixaResposta></ConsultarNfseFaixaResponse>")
                                                                               .arg(kAbrasf, compNfse2(QStringLiteral("301"), QStringLiteral("7")))));
    nfse.ConsultarNFSePorFaixa(QStringLiteral("301"), QStringLiteral("301"));
    const TNFSeConsultaNFSeResponse& f = nfse.WebService().ConsultaNFSe;
    EXPECT_EQ(f.Erros.Count(), 0) << primeiroErro(f);
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));

    novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       resposta("RecepcionarLoteRps", soap::ListaMensagem(QStringLiteral("EnviarLoteRpsResposta"), QStringLiteral("E10"),
                                                                          QStringLiteral("RPS já informado & <recusado>"))));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_EQ(codigos(r), QStringList{QStringLiteral("E10")});
    EXPECT_EQ(r.Erros[0].Descricao, QStringLiteral("RPS já informado & <recusado>"));
    conferirSemSegredos();
}

// The national-API generation: the national DPS and calls, the DANFSe under "/nfse/pdf/" by GET, and the
// rate of an optant without ISS withholding written even when zero.
TEST_F(Infisc, ApiPropria)
{
    escolher(Cidade{.nome = "InfiscAPIPropria", .provedor = "Infisc", .extra = QStringLiteral("Versao=1.01\nParams=APIPropria:")});
    EXPECT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String("InfiscAPIPropria")), -1);
    testing::FakeApiNacional api(servidor);
    TNotaFiscal& n = novaNotaNacional(QStringLiteral("7"));
    n.NFSe().OptanteSN = TOptanteSN::osnOptanteMEEPP;
    n.NFSe().Servico.Valores.tribMun.pAliq = Decimal();
    documento = XmlDocument::parse(n.GerarXML());
    XmlNode trib;
    for (XmlNode e = documento.root(); e; e = e.childElements().value(0))
        if (XmlNode t = e.childByLocalName(QStringLiteral("valores")).childByLocalName(QStringLiteral("trib")); t) {
            trib = t.childByLocalName(QStringLiteral("tribMun"));
            break;
        }
    ASSERT_TRUE(trib);
    EXPECT_EQ(textoNo(trib, "pAliq"), QStringLiteral("0.00"));
    n.NFSe().OptanteSN = TOptanteSN::osnNaoOptante;
    documento = XmlDocument::parse(n.GerarXML());
    EXPECT_FALSE(documento.toXml().contains("<pAliq>"));

    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    ASSERT_TRUE(nfse.WebService().Emite.Sucesso) << primeiroErro(nfse.WebService().Emite);
    const QString chave = testing::FakeApiNacional::chave(1);
    nfse.ObterDANFSE(chave);
    const QList<testing::PedidoMunicipal> pedidos = servidor.pedidos();
    const testing::PedidoMunicipal& p = pedidos.last();
    EXPECT_EQ(p.metodo, "GET");
    EXPECT_EQ(p.servico, QStringLiteral("ObterDANFSE/nfse/pdf/") + chave);
    nfse.ObterDANFSE(QString());
    EXPECT_EQ(codigos(nfse.WebService().ObterDANFSE), QStringList{QStringLiteral("X118")});
    EXPECT_EQ(servidor.pedidos().size(), pedidos.size());
    conferirSemSegredos();
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
