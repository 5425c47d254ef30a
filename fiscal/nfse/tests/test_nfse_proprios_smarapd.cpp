// SmarAPD's ABRASF generations against the local municipal server: 2.03 and 2.04's sub-version 1 (the message
// in CDATA inside "xml", no SOAPAction, the reply escaped in "return"), 2.04's ABRASF request; what each signs,
// verified by xmlsec1; a lost reply settled by the query by RPS.
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/tests/CidadesTeste.h"

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;

const QString kAbrasf = QStringLiteral("http://www.abrasf.org.br/nfse.xsd");
const QString kServico = QStringLiteral("http://nfse.abrasf.org.br");

struct Geracao {
    Cidade cidade;
    bool cdata;       // the CDATA form
    bool rpsAssinado; // each RPS signed
};

const Geracao kGeracoes[] = {
    {{.nome = "SmarAPD203", .provedor = "SmarAPD", .classe = "TZUDaNFSeProviderSmarAPD203", .extra = QStringLiteral("Versao=2.03"),
      .assinados = {QStringLiteral("EnviarLoteRpsEnvio")}},
     true, false},
    {{.nome = "SmarAPD204", .provedor = "SmarAPD", .classe = "TZUDaNFSeProviderSmarAPD204", .extra = QStringLiteral("Versao=2.04"),
      .assinados = {QStringLiteral("EnviarLoteRpsEnvio")}},
     false, true},
    {{.nome = "SmarAPD204-1", .provedor = "SmarAPD", .classe = "TZUDaNFSeProviderSmarAPD204",
      .extra = QStringLiteral("Versao=2.04\nParams=SubVersao:1"), .assinados = {QStringLiteral("EnviarLoteRpsEnvio")}},
     true, false},
    {{.nome = "SmarAPD204-7", .provedor = "SmarAPD", .classe = "TZUDaNFSeProviderSmarAPD204",
      .extra = QStringLiteral("Versao=2.04\nParams=SubVersao:7"), .assinados = {QStringLiteral("EnviarLoteRpsEnvio")}},
     false, false},
};

// The reply as the form carries it: escaped inside "return", or inside "outputXML" of the operation's response.
QString resposta(bool cdata, const char* operacao, const QString& interno)
{
    QString op = QString::fromLatin1(operacao);
    if (cdata)
        op[0] = op[0].toLower();
    return sob(QStringLiteral("ns2:%1Response xmlns:ns2=\"%2\"").arg(op, kServico),
               cdata ? QStringLiteral("return") : QStringLiteral("outputXML"), interno);
}

class SmarAPD : public CidadeTeste {};

TEST_F(SmarAPD, GeracoesAbrasf)
{
    for (const Geracao& g : kGeracoes) {
        SCOPED_TRACE(g.cidade.nome);
        nfse.NotasFiscais().Clear();
        escolher(g.cidade);
        const bool v203 = QLatin1String(g.cidade.nome) == QLatin1String("SmarAPD203");
        TNotaFiscal& n = novaNota(QStringLiteral("7"));
        n.NFSe().Servico.Valores.Aliquota = Decimal(5);
        // the RPS: the rate with two places; 2.04 names the customer TomadorServico and writes no country
        documento = XmlDocument::parse(n.GerarXML());
        const XmlNode inf = documento.root().childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"));
        EXPECT_EQ(textoNo(inf, "Servico/Valores/Aliquota"), QStringLiteral("5.00"));
        EXPECT_EQ(bool(inf.childByLocalName(QStringLiteral("TomadorServico"))), !v203);
        if (!v203)
            EXPECT_EQ(textoNo(inf, "TomadorServico/Endereco/CodigoPais"), QStringLiteral("<ausente>"));

        servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                           resposta(g.cdata, "RecepcionarLoteRps",
                                    QStringLiteral("<EnviarLoteRpsResposta xmlns=\"%1\"><NumeroLote>9</NumeroLote><Protocolo>P-1"
                                                   "</Protocolo></EnviarLoteRpsResposta>").arg(kAbrasf)));
        nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
        const TNFSeEmiteResponse& r = nfse.WebService().Emite;
        ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
        EXPECT_EQ(r.Protocolo, QStringLiteral("P-1"));
        const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("Recepcionar")).last();
        const XmlDocument d = XmlDocument::parse(p.mensagem);
        QString mensagem;
        if (g.cdata) {
            EXPECT_TRUE(p.soapAction.isEmpty()) << p.soapAction.toStdString();
            EXPECT_EQ(d.root().name(), QStringLiteral("nfse:recepcionarLoteRps"));
            EXPECT_TRUE(p.corpo.contains("<xml><![CDATA[")) << p.corpo.toStdString();
            mensagem = textoNo(d.root(), "xml");
        } else {
            EXPECT_EQ(p.soapAction, (kServico + QStringLiteral("/RecepcionarLoteRps")).toUtf8());
            EXPECT_EQ(d.root().name(), QStringLiteral("nfse:RecepcionarLoteRpsRequest"));
            mensagem = textoNo(d.root(), "nfseDadosMsg");
            EXPECT_TRUE(XmlDocument::parse(textoNo(d.root(), "nfseCabecMsg")).root());
        }
        conferirAssinaturas(g.cidade, mensagem);
        const XmlDocument env = XmlDocument::parse(mensagem);
        const XmlNode rps = env.root().childByLocalName(QStringLiteral("LoteRps")).childByLocalName(QStringLiteral("ListaRps"))
                                .childByLocalName(QStringLiteral("Rps"));
        EXPECT_EQ(bool(rps.childByLocalName(QStringLiteral("Signature"))), g.rpsAssinado);

        nfse.NotasFiscais().Clear();
        novaNota(QStringLiteral("8"));
        const qsizetype antes = servidor.pedidos(QStringLiteral("Recepcionar")).size();
        atrasar(QStringLiteral("Recepcionar"));
        nfse.Emitir(QStringLiteral("10"), TmodoEnvio::meLoteAssincrono, false);
        EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
        servidor.atenderSemRoteiro({});
        servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                           resposta(g.cdata, "ConsultarNfsePorRps",
                                    QStringLiteral("<ConsultarNfseRpsResposta xmlns=\"%1\">%2</ConsultarNfseRpsResposta>")
                                        .arg(kAbrasf, compNfse2(QStringLiteral("302"), QStringLiteral("8")))));
        nfse.ConsultarNFSePorRps(QStringLiteral("8"), QStringLiteral("A"), QStringLiteral("1"));
        const TNFSeConsultaNFSeporRpsResponse& q = nfse.WebService().ConsultaNFSeporRps;
        ASSERT_EQ(q.Erros.Count(), 0) << primeiroErro(q);
        EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("302"));
        EXPECT_EQ(servidor.pedidos(QStringLiteral("Recepcionar")).size(), antes + 1);
        conferirSemSegredos();
    }
}

// 2.03 writes the rate also when it is zero.
TEST_F(SmarAPD, AliquotaZero203)
{
    escolher(kGeracoes[0].cidade);
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    n.NFSe().Servico.Valores.Aliquota = Decimal();
    documento = XmlDocument::parse(n.GerarXML());
    EXPECT_EQ(textoNo(documento.root().childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico")), "Servico/Valores/Aliquota"),
              QStringLiteral("0.00"));
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
