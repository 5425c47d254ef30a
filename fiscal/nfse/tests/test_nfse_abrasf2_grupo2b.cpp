// More cities on ABRASF version 2, second group, each through the component against the local municipal
// server answering as its service does: the request on the wire against its golden, the replies read, a
// refusal, a page of the web server, a reply lost after the town recorded the RPS, the signatures checked
// by xmlsec1 and the saved files free of the issuer's secrets.
#include "fiscal/nfse/tests/Abrasf2Grupo2Teste.h"

#include "fiscal/nfse/TNFSe.h"
#include "platform/xml/XmlDocument.h"

#include <QDate>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;

// ---- Tecnos ----------------------------------------------------------------------------------------------

constexpr const char* kTempuri = "http://tempuri.org/";

// The NFS-e of the town inside tcCompNfse, as Tecnos returns it; `numero` and `rps` in place of 301 and 7.
QString notaTecnos(const char* numero = "301", const char* rps = "7")
{
    QString n = notaDaCidade();
    n.replace(QStringLiteral("<CompNfse>"), QStringLiteral("<CompNfse><tcCompNfse>"))
        .replace(QStringLiteral("</CompNfse>"), QStringLiteral("</tcCompNfse></CompNfse>"))
        .replace(QStringLiteral("</Servico>"), QStringLiteral("</Servico><OptanteSimplesNacional>1</OptanteSimplesNacional>"))
        .replace(QStringLiteral("<Numero>301</Numero>"), QStringLiteral("<Numero>%1</Numero>").arg(QLatin1String(numero)))
        .replace(QStringLiteral("<Numero>7</Numero>"), QStringLiteral("<Numero>%1</Numero>").arg(QLatin1String(rps)));
    return n;
}

QString listaTecnos(const char* raiz, const QString& notas)
{
    return QStringLiteral("<%1 xmlns=\"%2\"><ListaNfse>%3</ListaNfse></%1>").arg(QLatin1String(raiz), kNs, notas);
}

// The operation's answer: its Result holding the town's document escaped.
QString respostaTecnos(const char* operacao, const QString& documento)
{
    return QStringLiteral("<%1Response xmlns=\"%2\"><%1Result>%3</%1Result></%1Response>")
        .arg(QLatin1String(operacao), QLatin1String(kTempuri), documento.toHtmlEscaped());
}

Chamada chamadaTecnos(const char* servico, const char* operacao, std::string& acao, std::string& corpo)
{
    acao = std::string(kTempuri) + operacao;
    corpo = std::string("<") + operacao + " xmlns=\"" + kTempuri + "\"><remessa>%1</remessa></" + operacao + ">";
    return {servico, acao.c_str(), corpo.c_str()};
}

class Tecnos : public CidadeTeste {
protected:
    void SetUp() override
    {
        cidade.nome = "Tecnos";
        cidade.provedor = "Tecnos";
        cidade.assinados = {QStringLiteral("Pedido")};
        escolher(cidade);
        nfse.Configuracoes().Geral().Emitente.RazSocial = QStringLiteral("Oficina São José & Filhos <Ltda>");
    }

    XmlNode rpsDoLote(const QString& lote)
    {
        documento = XmlDocument::parse(lote);
        return documento.root().childByLocalName(QStringLiteral("LoteRps")).childByLocalName(QStringLiteral("ListaRps"))
            .childByLocalName(QStringLiteral("Rps"));
    }

    Cidade cidade;
    std::string textos[6];
};

// The synchronous batch in "remessa", each RPS signed inside tcDeclaracaoPrestacaoServico, the batch's own
// identifier; the NFS-e read out of tcCompNfse with OptanteSimplesNacional as the town wrote it; the query by
// RPS with the issuer's name; the cancellation signed, its identifier and the configured municipality.
TEST_F(Tecnos, EmissaoConsultaPorRpsECancelamento)
{
    EXPECT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String("TZUDaNFSeProviderTecnos201")), -1);
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    n.NFSe().OptanteSimplesNacional = TnfseSimNao::snSim;
    n.NFSe().PercentualCargaTributaria = Decimal::parse(QStringLiteral("12.5"));
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       respostaTecnos("mEnvioLoteRPSSincronoComRetornoLista",
                                      listaTecnos("EnviarLoteRpsSincronoResposta", notaTecnos())));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_TRUE(e.Sucesso);
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
    const TNFSe& lida = nfse.NotasFiscais().Items(0).NFSe();
    EXPECT_EQ(lida.Numero, QStringLiteral("301"));
    EXPECT_EQ(lida.Servico.Discriminacao, QStringLiteral("Revisão & peças"));
    // "1" in the town's document is the optant, read as written
    EXPECT_EQ(lida.OptanteSimplesNacional, TnfseSimNao::snSim);
    conferirPedido(cidade, chamadaTecnos("RecepcionarSincrono", "mEnvioLoteRPSSincronoComRetornoLista", textos[0], textos[1]),
                   e.ArquivoEnvio);

    const XmlNode rps = rpsDoLote(e.ArquivoEnvio);
    const QString ano = QString::number(QDate::currentDate().year());
    EXPECT_EQ(documento.root().childByLocalName(QStringLiteral("LoteRps")).attribute(QStringLiteral("Id")),
              QStringLiteral("1") + ano + QStringLiteral("11222333000181") + QStringLiteral("0000000000000009"));
    const XmlNode tc = rps.childByLocalName(QStringLiteral("tcDeclaracaoPrestacaoServico"));
    const XmlNode inf = tc.childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    EXPECT_EQ(inf.attribute(QStringLiteral("Id")), QStringLiteral("1112223330001810000000000000007"));
    EXPECT_EQ(inf.childByLocalName(QStringLiteral("OptanteSimplesNacional")).text(), QStringLiteral("1"));
    EXPECT_EQ(inf.childByLocalName(QStringLiteral("PercentualCargaTributaria")).text(), QStringLiteral("12.5"));
    EXPECT_TRUE(bool(tc.childByLocalName(QStringLiteral("Signature"))));
    EXPECT_EQ(errosAssinatura(e.ArquivoEnvio,
                              QStringLiteral("//*[local-name()='tcDeclaracaoPrestacaoServico']/*[local-name()='Signature']"),
                              {QStringLiteral("--id-attr:Id %1:InfDeclaracaoPrestacaoServico").arg(kNs)})
                  .toStdString(),
              std::string());
    conferirRpsSalvo(cidade);

    nfse.NotasFiscais().Clear();
    novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                       respostaTecnos("mConsultaNFSePorRPS", listaTecnos("ConsultarNfseRpsResposta", notaTecnos())));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    conferirPedido(cidade, chamadaTecnos("ConsultarNFSeRps", "mConsultaNFSePorRPS", textos[2], textos[3]), r.ArquivoEnvio);
    documento = XmlDocument::parse(r.ArquivoEnvio);
    const XmlNode prestador = documento.root().childByLocalName(QStringLiteral("Prestador"));
    EXPECT_EQ(filhos(prestador), QStringLiteral("CpfCnpj,RazaoSocial,InscricaoMunicipal"));
    EXPECT_EQ(prestador.childByLocalName(QStringLiteral("RazaoSocial")).text(),
              QStringLiteral("Oficina Sao Jose & Filhos <Ltda>"));

    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11, respostaTecnos("mCancelamentoNFSe", cancelada()));
    TInfCancelamento c;
    c.NumeroNFSe = QStringLiteral("301");
    c.CodCancelamento = QStringLiteral("2");
    c.MotCancelamento = QStringLiteral("Emitida em dobro & <errada> ]]> \"x\"");
    c.CodMunicipio = 1234567;
    nfse.CancelarNFSe(c);
    const TNFSeCancelaNFSeResponse& x = nfse.WebService().CancelaNFSe;
    ASSERT_EQ(x.Erros.Count(), 0) << primeiroErro(x);
    EXPECT_TRUE(x.Sucesso);
    conferirPedido(cidade, chamadaTecnos("CancelarNFSe", "mCancelamentoNFSe", textos[4], textos[5]), x.ArquivoEnvio);
    conferirAssinaturas(cidade, x.ArquivoEnvio);
    documento = XmlDocument::parse(x.ArquivoEnvio);
    const XmlNode pedido = documento.root().childByLocalName(QStringLiteral("Pedido"))
                               .childByLocalName(QStringLiteral("InfPedidoCancelamento"));
    EXPECT_EQ(pedido.attribute(QStringLiteral("Id")), QStringLiteral("11222333000181000000301"));
    EXPECT_EQ(filhos(pedido), QStringLiteral("IdentificacaoNfse,CodigoCancelamento,MotivoCancelamento"));
    EXPECT_EQ(textoNo(pedido, "IdentificacaoNfse/CodigoMunicipio"), QString::number(kMunicipio));
    EXPECT_EQ(textoNo(pedido, "MotivoCancelamento"), QStringLiteral("Emitida em dobro & <errada> ]]> \"x\""));
    conferirSemSegredos();

    // no reason, nothing sent
    const qsizetype antes = servidor.pedidos(QStringLiteral("CancelarNFSe")).size();
    c.MotCancelamento.clear();
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X110")});
    EXPECT_EQ(servidor.pedidos(QStringLiteral("CancelarNFSe")).size(), antes);
}

TEST_F(Tecnos, RecusaPaginaHtmlERespostaPerdida)
{
    novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       respostaTecnos("mEnvioLoteRPSSincronoComRetornoLista", recusa("EnviarLoteRpsSincronoResposta")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    ConferirRecusa(nfse.WebService().Emite);

    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Xml,
                       QStringLiteral("<!DOCTYPE html><html><head><title>503 Indisponível</title></head></html>"), 503);
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_GT(nfse.WebService().Emite.Erros.Count(), 0);

    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11, QString(), 500);
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_GT(nfse.WebService().Emite.Erros.Count(), 0);

    RespostaPerdida(*this, "RecepcionarSincrono",
                    respostaTecnos("mConsultaNFSePorRPS", listaTecnos("ConsultarNfseRpsResposta", notaTecnos())));
    conferirSemSegredos();
}

// Every entry of the list read: the incomplete one reported, the notes before and after it loaded and saved;
// the messages of the first list only, "A0000" an alert.
TEST_F(Tecnos, TodaALista)
{
    novaNota(QStringLiteral("7"));
    novaNota(QStringLiteral("8"));
    const QString quebrada = QStringLiteral("<CompNfse><Nfse><InfNfse><Numero>999</Numero></InfNfse></Nfse></CompNfse>");
    const QString mensagens = QStringLiteral(
        "<ListaMensagemRetorno><MensagemRetorno><Codigo>A0000</Codigo><Mensagem>Processado</Mensagem></MensagemRetorno>"
        "<MensagemRetorno><Codigo>E10</Codigo><Mensagem>Aviso do lote</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
        "<ListaMensagemRetornoLote><MensagemRetorno><Codigo>E11</Codigo><Mensagem>Outra</Mensagem></MensagemRetorno>"
        "</ListaMensagemRetornoLote>");
    QString resposta = listaTecnos("EnviarLoteRpsSincronoResposta", notaTecnos() + quebrada + notaTecnos("302", "8"));
    resposta.replace(QStringLiteral("<ListaNfse>"), mensagens + QStringLiteral("<ListaNfse>"));
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       respostaTecnos("mEnvioLoteRPSSincronoComRetornoLista", resposta));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    EXPECT_FALSE(e.Sucesso);
    EXPECT_EQ(codigos(e), (QStringList{QStringLiteral("E10"), QStringLiteral("X203")}));
    ASSERT_EQ(e.Alertas.Count(), 1);
    EXPECT_EQ(e.Alertas[0].Codigo, QStringLiteral("A0000"));
    EXPECT_TRUE(e.Erros[1].Descricao.contains(QLatin1String("tcCompNfse"))) << e.Erros[1].Descricao.toStdString();
    ASSERT_EQ(e.Resumos.Count(), 2);
    EXPECT_EQ(nfse.NotasFiscais().FindByRps(QStringLiteral("7"))->NFSe().Numero, QStringLiteral("301"));
    EXPECT_EQ(nfse.NotasFiscais().FindByRps(QStringLiteral("8"))->NFSe().Numero, QStringLiteral("302"));
    int salvas = 0;
    for (QDirIterator it(pasta.path(), {QStringLiteral("*-nfse.xml")}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext(); it.next())
        ++salvas;
    EXPECT_EQ(salvas, 2);
}

// Its identifier, the service data in tcDadosServico with the IBS/CBS values, the country of the service, the
// foreign trade, the building work and the customer's address in their own element sets.
TEST_F(Tecnos, RpsDaCidade)
{
    TNotaFiscal& n = novaNota(QStringLiteral("57"));
    TNFSe& r = n.NFSe();
    r.Servico.CodigoPais = 1058;
    const auto inf = [&] {
        n.GerarXML();
        documento = XmlDocument::parse(n.XmlRps);
        return documento.root().childByLocalName(QStringLiteral("tcDeclaracaoPrestacaoServico"))
            .childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    };
    EXPECT_EQ(inf().attribute(QStringLiteral("Id")), QStringLiteral("1112223330001810000000000000057"));
    EXPECT_EQ(inf().namespaceUri(), kNs);
    EXPECT_EQ(textoNo(inf(), "Competencia"), QStringLiteral("2025-03-05T10:00:00"));
    const XmlNode dados = inf().childByLocalName(QStringLiteral("Servico")).childByLocalName(QStringLiteral("tcDadosServico"));
    ASSERT_TRUE(bool(dados)) << n.XmlRps.toStdString();
    EXPECT_FALSE(filhos(dados.childByLocalName(QStringLiteral("Valores"))).contains(QLatin1String("Ibs")));
    EXPECT_TRUE(filhos(dados).contains(QLatin1String("CodigoMunicipio,CodigoPais,ExigibilidadeISS"))) << filhos(dados).toStdString();
    EXPECT_FALSE(filhos(dados).contains(QLatin1String("ComercioExterior")));
    EXPECT_EQ(textoNo(dados, "ItemListaServico"), QStringLiteral("1.01"));

    r.IBSCBS.valores.Cbs = Decimal::parse(QStringLiteral("0.9"));
    r.Servico.CodigoPais = 840;
    r.Servico.comExt.tpMoeda = 220;
    r.Servico.comExt.vServMoeda = Decimal::parse(QStringLiteral("19.5"));
    r.ConstrucaoCivil.Art = QStringLiteral("ART-1");
    r.OutrasInformacoes = QStringLiteral("Garantia & <3> meses");
    const XmlNode i = inf();
    const XmlNode d = i.childByLocalName(QStringLiteral("Servico")).childByLocalName(QStringLiteral("tcDadosServico"));
    EXPECT_TRUE(filhos(d.childByLocalName(QStringLiteral("Valores"))).endsWith(QLatin1String("Cbs")));
    EXPECT_EQ(textoNo(d, "Valores/Cbs"), QStringLiteral("0.90"));
    EXPECT_EQ(textoNo(d, "CodigoPais"), QStringLiteral("0840"));
    EXPECT_EQ(textoNo(d, "CodigoPaisPrestacao"), QStringLiteral("0840"));
    EXPECT_EQ(textoNo(d, "ComercioExterior/TipoMoeda"), QStringLiteral("220"));
    EXPECT_EQ(textoNo(d, "ComercioExterior/ValorServicoMoeda"), QStringLiteral("19.50"));
    EXPECT_TRUE(filhos(d.childByLocalName(QStringLiteral("ComercioExterior"))).endsWith(QLatin1String("EnviarMdic")));
    const XmlNode obra = i.childByLocalName(QStringLiteral("ConstrucaoCivil"));
    EXPECT_EQ(filhos(obra), QStringLiteral("LocalConstrucao,CodigoObra,Art,ReformaCivil,EstadoObra,CidadeObra,NumeroObra,"
                                           "BairroObra,CepObra,ComplementoObra"));
    EXPECT_EQ(textoNo(obra, "NumeroObra"), QStringLiteral("0"));
    EXPECT_EQ(textoNo(i, "OutrasInformacoes"), QStringLiteral("Garantia & <3> meses"));
    const XmlNode end = i.childByLocalName(QStringLiteral("Tomador")).childByLocalName(QStringLiteral("Endereco"));
    EXPECT_EQ(filhos(end), QStringLiteral("Endereco,Numero,Complemento,Bairro,CodigoMunicipio,Uf,CodigoPais,Cep"));
    EXPECT_EQ(textoNo(end, "Cep"), QStringLiteral("30110000"));
    EXPECT_EQ(filhos(i).section(QLatin1Char(','), -2), QStringLiteral("NumeroParcelas,TipoRetencaoPisCofins"));

    // the work read back from a returned NFS-e
    QString devolvida = notaTecnos();
    devolvida.replace(QStringLiteral("</Servico>"),
                      QStringLiteral("</Servico><ConstrucaoCivil><LocalConstrucao>Galpão</LocalConstrucao><CodigoObra>O-1"
                                     "</CodigoObra><Art>ART-1</Art><ReformaCivil>1</ReformaCivil><Cib>77</Cib><EstadoObra>MG"
                                     "</EstadoObra><CidadeObra>3106200</CidadeObra><NumeroObra>12</NumeroObra></ConstrucaoCivil>"));
    TNFSe lida;
    TtpXML tipo{};
    QString tratado;
    ASSERT_TRUE(nfse.Provider()->LerXML(devolvida, lida, tipo, tratado));
    EXPECT_EQ(lida.ConstrucaoCivil.LocalConstrucao, QStringLiteral("Galpão"));
    EXPECT_EQ(lida.ConstrucaoCivil.Cib, 77);
    EXPECT_EQ(lida.ConstrucaoCivil.ReformaCivil, TnfseSimNao::snSim);
    EXPECT_EQ(lida.ConstrucaoCivil.Endereco.Numero, QStringLiteral("12"));
    EXPECT_EQ(lida.OptanteSimplesNacional, TnfseSimNao::snSim);
}

TEST_F(Tecnos, CodigosDaCidade)
{
    IZUDaNFSeXProvider& p = *nfse.Provider();
    using RE = TnfseRegimeEspecialTributacao;
    using RR = TnfseResponsavelRetencao;
    EXPECT_EQ(p.RegimeEspecialTributacaoToStr(RE::retNenhum), QStringLiteral("0"));
    EXPECT_EQ(p.RegimeEspecialTributacaoDescricao(RE::retMicroempresarioIndividual),
              QStringLiteral("5 - Microempresário Individual (MEI)"));
    EXPECT_EQ(p.RegimeEspecialTributacaoToStr(RE::retLucroReal), QString());
    bool ok = true;
    EXPECT_EQ(p.StrToRegimeEspecialTributacao(ok, QStringLiteral("6")), RE::retMicroempresarioEmpresaPP);
    EXPECT_TRUE(ok);
    EXPECT_EQ(p.StrToRegimeEspecialTributacao(ok, QStringLiteral("9")), RE::retNenhum);
    EXPECT_FALSE(ok);
    EXPECT_EQ(p.ResponsavelRetencaoToStr(RR::rtNenhum), QStringLiteral("1"));
    EXPECT_EQ(p.ResponsavelRetencaoToStr(RR::rtIntermediario), QStringLiteral("3"));
    EXPECT_EQ(p.ResponsavelRetencaoToStr(RR::rtPrestador), QString());
    EXPECT_EQ(p.ResponsavelRetencaoDescricao(RR::rtTomador), QStringLiteral("2 - Tomador"));
    EXPECT_EQ(p.StrToResponsavelRetencao(ok, QStringLiteral("3")), RR::rtIntermediario);
    EXPECT_TRUE(ok);
    EXPECT_EQ(p.StrToResponsavelRetencao(ok, QStringLiteral("0")), RR::rtNenhum);
    EXPECT_FALSE(ok);
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
