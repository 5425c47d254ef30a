// The later ABRASF version 1 vendors through the component, against the local municipal server: what each
// does of its own beside the table every version 1 city goes through, and the lost reply of an emission
// settled by the query by RPS before anything goes again.
#include "fiscal/nfse/tests/CidadesFornecedoresAbrasf1.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProviderManager.h"
#include "platform/xml/XmlDocument.h"

#include <QFile>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfse::teste {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;
using F = soap::Forma;

namespace {

constexpr QLatin1StringView kNsV1("http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd");
constexpr QLatin1StringView kServidorThema("http://server.nfse.thema.inf.br");

// The texts are constants: the table of every version 1 city reads these cities during its own start.

// The reply of a Thema operation: the ABRASF one escaped in "return".
QString retornoThema(const QString& operacao, const QString& interno)
{
    return sob(QStringLiteral("ns:%1Response xmlns:ns=\"%2\"").arg(operacao, kServidorThema), QStringLiteral("return"), interno);
}

} // namespace

#define KIV_THEMA_CORPO(op) "<" op " xmlns=\"http://server.nfse.thema.inf.br\"><xml>%1</xml></" op ">"
const Cidade& cidadeThema()
{
    static const Cidade c = {
        .nome = "Thema",
        .provedor = "Thema",
        .classe = "TZUDaNFSeProviderThema",
        .forma = F::Texto,
        .nsMensagens = QString(kNsV1),
        .emitir = {"Recepcionar", "urn:recepcionarLoteRpsLimitado", KIV_THEMA_CORPO("recepcionarLoteRpsLimitado"),
                   [](const QString& r) { return retornoThema(QStringLiteral("recepcionarLoteRpsLimitado"), r); }},
        .consultarRps = {"ConsultarNFSeRps", "urn:consultarNfsePorRps", KIV_THEMA_CORPO("consultarNfsePorRps"),
                         [](const QString& r) { return retornoThema(QStringLiteral("consultarNfsePorRps"), r); }},
        .cancelar = {"CancelarNFSe", "urn:cancelarNfse", KIV_THEMA_CORPO("cancelarNfse"),
                     [](const QString& r) { return retornoThema(QStringLiteral("cancelarNfse"), r); }},
        .assinados = {"Rps", "EnviarLoteRpsEnvio", "Pedido"},
    };
    return c;
}
#undef KIV_THEMA_CORPO

namespace {

// A Tinus city of a 1.0x version: the calls' element holding the message, the reply as their result.
Chamada chamadaTinus(const char* servico, const char* operacao, const QString& acaoBase)
{
    static QList<QByteArray> textos; // the texts the call points to live as long as the tests
    const QString op = QString::fromLatin1(operacao);
    textos << (acaoBase + QStringLiteral("/WSNFSE.%1.%1").arg(op)).toUtf8()
           << (QStringLiteral("<tin:") + op + QStringLiteral(">%1</tin:") + op + QLatin1Char('>')).toUtf8();
    return {servico, textos[textos.size() - 2].constData(), textos.last().constData(),
            [op](const QString& r) { return comoResultado(op + QStringLiteral("Response"), op + QStringLiteral("Result"), r); }};
}

Cidade cidadeTinus(const char* nome, const char* versao, const QString& nsEnvelope, const QString& acaoBase,
                   const QString& nsMensagens, QStringList assinados)
{
    return {.nome = nome,
            .provedor = "Tinus",
            .classe = qstrcmp(versao, "1.02") == 0 ? "TZUDaNFSeProviderTinus102" : "TZUDaNFSeProviderTinus",
            .extra = QStringLiteral("Versao=") + QLatin1String(versao),
            .envelope = {QStringLiteral("xmlns:tin=\"%1\"").arg(nsEnvelope)},
            .forma = F::Marcacao,
            .nsMensagens = nsMensagens,
            .emitir = chamadaTinus("Recepcionar", "RecepcionarLoteRps", acaoBase),
            .consultarRps = chamadaTinus("ConsultarNFSeRps", "ConsultarNfsePorRps", acaoBase),
            .cancelar = chamadaTinus("CancelarNFSe", "CancelarNfse", acaoBase),
            .assinados = std::move(assinados)};
}

constexpr QLatin1StringView kTinusProducao("http://www.tinus.com.br");
constexpr QLatin1StringView kTinusHomologacao("http://www2.tinus.com.br");
constexpr QLatin1StringView kNsRaiz("http://www.abrasf.org.br/nfse.xsd");

} // namespace

// Version 1.00's requests are all named "Arg": its batch signature is checked in its own case.
const Cidade& cidadeTinus100()
{
    static const Cidade c = cidadeTinus("Tinus100", "1.00", kTinusHomologacao, kTinusProducao, kTinusHomologacao,
                                        {QStringLiteral("Rps"), QStringLiteral("Pedido")});
    return c;
}

const Cidade& cidadeTinus101()
{
    static const Cidade c = cidadeTinus("Tinus101", "1.01", kTinusHomologacao, kTinusProducao, kTinusHomologacao,
                                        {QStringLiteral("Rps"), QStringLiteral("EnviarLoteRpsEnvio"), QStringLiteral("Pedido")});
    return c;
}

const Cidade& cidadeTinus102()
{
    static const Cidade c = cidadeTinus("Tinus102", "1.02", kNsRaiz, kNsRaiz, kNsRaiz,
                                        {QStringLiteral("Rps"), QStringLiteral("EnviarLoteRpsEnvio"), QStringLiteral("Pedido")});
    return c;
}

namespace {

// ---- the lost reply of an emission ---------------------------------------------------------------

struct Perda {
    const Cidade& (*cidade)();
    TmodoEnvio modo;
    const char* servico; // the address the mode's call goes to
};

class RespostaPerdida : public CidadeTeste, public ::testing::WithParamInterface<Perda> {
protected:
    void SetUp() override { escolher(GetParam().cidade()); }
};

// The town takes the batch and the connection drops before its answer: the core's question (the query by RPS) finds the
// NFS-e, the note is adopted and the emission went out once.
TEST_P(RespostaPerdida, AConsultaPorRpsAchaANotaSemSegundoEnvio)
{
    const Cidade& c = GetParam().cidade();
    novaNota(QStringLiteral("7"));
    servidor.derrubar(QString::fromLatin1(GetParam().servico));
    nfse.Emitir(QStringLiteral("9"), GetParam().modo, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});

    servidor.responder(QString::fromLatin1(c.consultarRps.servico), c.transporte,
                       c.consultarRps.resposta(QStringLiteral("<ConsultarNfseRpsResposta xmlns=\"%1\">").arg(c.nsMensagens)
                                               + compNfse(QStringLiteral("301"), QStringLiteral("7"))
                                               + QStringLiteral("</ConsultarNfseRpsResposta>")));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_TRUE(r.Sucesso);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(servidor.pedidos(QString::fromLatin1(GetParam().servico)).size(), 1);
    conferirSemSegredos();
}

INSTANTIATE_TEST_SUITE_P(Fornecedores, RespostaPerdida,
                         ::testing::Values(Perda{&cidadeThema, TmodoEnvio::meLoteSincrono, "RecepcionarSincrono"},
                                           Perda{&cidadeTinus100, TmodoEnvio::meLoteAssincrono, "Recepcionar"},
                                           Perda{&cidadeTinus102, TmodoEnvio::meLoteAssincrono, "Recepcionar"}),
                         [](const ::testing::TestParamInfo<Perda>& i) { return std::string(i.param.cidade().nome); });

// ---- Thema ----------------------------------------------------------------------------------------

class Thema : public CidadeTeste {
protected:
    void SetUp() override { escolher(cidadeThema()); }
};

TEST_F(Thema, LoteSincronoProprioPelaOperacaoDoTamanho)
{
    for (int i = 0; i < 3; ++i)
        novaNota(QString::number(7 + i));
    const QString lista = QStringLiteral("<EnviarLoteRpsResposta xmlns=\"%1\"><ListaNfse>%2%3</ListaNfse>"
                                         "</EnviarLoteRpsResposta>")
                              .arg(kNsV1, compNfse(QStringLiteral("301"), QStringLiteral("7")),
                                   compNfse(QStringLiteral("302"), QStringLiteral("8")));
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       retornoThema(QStringLiteral("recepcionarLoteRpsLimitado"), lista));
    nfse.Emitir(QStringLiteral("12"), TmodoEnvio::meLoteSincrono, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_TRUE(e.Sucesso);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    EXPECT_EQ(nfse.NotasFiscais().Items(1).NFSe().Numero, QStringLiteral("302"));
    EXPECT_TRUE(QFile::exists(nfse.NotasFiscais().Items(1).NomeArq));
    Chamada sincrono = cidadeThema().emitir;
    sincrono.servico = "RecepcionarSincrono";
    conferirPedido(cidadeThema(), sincrono, e.ArquivoEnvio);
    conferirAssinaturas(cidadeThema(), e.ArquivoEnvio);
    const XmlDocument msg = XmlDocument::parse(e.ArquivoEnvio);
    EXPECT_EQ(msg.root().localName(), QStringLiteral("EnviarLoteRpsEnvio"));
    EXPECT_EQ(msg.root().namespaceUri(), kNsV1);
    const XmlNode lote = msg.root().childByLocalName(QStringLiteral("LoteRps"));
    EXPECT_EQ(lote.attribute(QStringLiteral("id")).value_or(QString()), QStringLiteral("Lote_12"));
    EXPECT_EQ(filhos(lote), QStringLiteral("NumeroLote,Cnpj,InscricaoMunicipal,QuantidadeRps,ListaRps"));
    // the markup travels as the text of "xml": the wire holds the message's "<" as "&lt;" and its "&" as "&amp;"
    const QString fio = QString::fromUtf8(servidor.pedidos(QStringLiteral("RecepcionarSincrono")).last().corpo);
    EXPECT_TRUE(fio.contains(QLatin1String("<xml>&lt;EnviarLoteRpsEnvio"))) << fio.toStdString();

    // four notes go by the other operation, the asynchronous batch as well
    novaNota(QStringLiteral("10"));
    for (const auto& [modo, servico] : {std::pair{TmodoEnvio::meLoteSincrono, "RecepcionarSincrono"},
                                        std::pair{TmodoEnvio::meLoteAssincrono, "Recepcionar"}}) {
        nfse.Emitir(QStringLiteral("12"), modo, false);
        const testing::PedidoMunicipal p = servidor.pedidos(QString::fromLatin1(servico)).last();
        EXPECT_EQ(QString::fromUtf8(p.soapAction), QStringLiteral("urn:recepcionarLoteRps"));
        EXPECT_TRUE(QString::fromUtf8(p.corpo).contains(QLatin1String("<recepcionarLoteRps xmlns=")));
    }

    // the unit and test sends build the batch, and the service has no operation for them: nothing goes
    const qsizetype enviados = servidor.pedidos().size();
    nfse.NotasFiscais().Clear();
    novaNota(QStringLiteral("7"));
    for (const TmodoEnvio modo : {TmodoEnvio::meUnitario, TmodoEnvio::meTeste}) {
        nfse.Emitir(QStringLiteral("12"), modo, false);
        EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
        EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    }
    nfse.NotasFiscais().Clear();
    nfse.Emitir(QStringLiteral("12"), TmodoEnvio::meLoteSincrono, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X002")});
    EXPECT_EQ(servidor.pedidos().size(), enviados);

    // a synchronous reply without its list is no emission
    novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       retornoThema(QStringLiteral("recepcionarLoteRpsLimitado"),
                                    QStringLiteral("<EnviarLoteRpsResposta xmlns=\"%1\"/>").arg(kNsV1)));
    nfse.Emitir(QStringLiteral("12"), TmodoEnvio::meLoteSincrono, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X202")});
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    conferirSemSegredos();
}

TEST_F(Thema, RpsValoresSempreEscritosEObraDoServico)
{
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    n.NFSe().ConstrucaoCivil.Art = QStringLiteral("ART-1");
    XmlNode inf = rps(n);
    const XmlNode valores = inf.childByLocalName(QStringLiteral("Servico")).childByLocalName(QStringLiteral("Valores"));
    for (const char* e : {"ValorPis", "ValorCofins", "ValorInss", "ValorIr", "ValorCsll"})
        EXPECT_EQ(valores.childByLocalName(QByteArrayView(e)).text(), QStringLiteral("0.00")) << e;
    EXPECT_EQ(valores.childByLocalName(QStringLiteral("Aliquota")).text(), QStringLiteral("0.0500"));
    EXPECT_FALSE(inf.childByLocalName(QStringLiteral("ContrucaoCivil"))) << "no work code, no group";

    n.NFSe().ConstrucaoCivil.CodigoObra = QStringLiteral("OBRA-9");
    inf = rps(n);
    const XmlNode obra = inf.childByLocalName(QStringLiteral("ContrucaoCivil"));
    ASSERT_TRUE(obra);
    EXPECT_EQ(filhos(obra), QStringLiteral("CodigoObra,Art"));
    EXPECT_FALSE(inf.childByLocalName(QStringLiteral("ConstrucaoCivil")));

    // read back by the service's spelling only
    TNotaFiscal& lida = nfse.NotasFiscais().New();
    ASSERT_TRUE(lida.LerXML(n.XmlRps));
    EXPECT_EQ(lida.NFSe().ConstrucaoCivil.CodigoObra, QStringLiteral("OBRA-9"));
    EXPECT_EQ(lida.NFSe().ConstrucaoCivil.Art, QStringLiteral("ART-1"));
    QString outra = n.XmlRps;
    outra.replace(QLatin1String("ContrucaoCivil"), QLatin1String("ConstrucaoCivil"));
    TNotaFiscal& grafiaComum = nfse.NotasFiscais().New();
    ASSERT_TRUE(grafiaComum.LerXML(outra));
    EXPECT_TRUE(grafiaComum.NFSe().ConstrucaoCivil.CodigoObra.isEmpty());

    // the service's descriptions of the nature of operation, the common ones elsewhere
    const IZUDaNFSeXProvider& p = *nfse.Provider();
    EXPECT_EQ(p.NaturezaOperacaoDescricao(TnfseNaturezaOperacao::no56), QStringLiteral("5.6 - Isento"));
    EXPECT_EQ(p.NaturezaOperacaoDescricao(TnfseNaturezaOperacao::no59), QStringLiteral("5.9 - "));
    EXPECT_EQ(p.NaturezaOperacaoDescricao(TnfseNaturezaOperacao::no66), QStringLiteral("6.6 - Imune"));
    EXPECT_EQ(p.NaturezaOperacaoDescricao(TnfseNaturezaOperacao::no1),
              CodigosProvedor().NaturezaOperacaoDescricao(TnfseNaturezaOperacao::no1));
}

TEST_F(Thema, CancelamentoLidoPelaDataDoServico)
{
    const auto resposta = [](const QString& confirmacao) {
        QString comp = compNfse(QStringLiteral("301"), QStringLiteral("7"));
        comp.replace(QLatin1String("</Nfse>"), QStringLiteral("</Nfse><NfseCancelamento><Confirmacao>%1</Confirmacao>"
                                                              "</NfseCancelamento>")
                                                   .arg(confirmacao));
        return retornoThema(QStringLiteral("consultarNfsePorRps"),
                            QStringLiteral("<ConsultarNfseRpsResposta xmlns=\"%1\">%2</ConsultarNfseRpsResposta>").arg(kNsV1, comp));
    };
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                       resposta(QStringLiteral("<DataHoraCancelamento>2025-03-06T08:00:00</DataHoraCancelamento>")));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_EQ(r.DescSituacao, QStringLiteral("Nota Cancelada"));
    EXPECT_EQ(r.DataCanc.date(), QDate(2025, 3, 6));
    EXPECT_TRUE(r.SucessoCanc);

    // a confirmation without the service's time is no cancellation (the ABRASF inner group is not read)
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                       resposta(QStringLiteral("<InfConfirmacaoCancelamento><Sucesso>true</Sucesso><DataHora>"
                                               "2025-03-06T08:00:00</DataHora></InfConfirmacaoCancelamento>")));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_TRUE(nfse.WebService().ConsultaNFSeporRps.DescSituacao.isEmpty());
    EXPECT_FALSE(nfse.WebService().ConsultaNFSeporRps.SucessoCanc);
}

// ---- Tinus ----------------------------------------------------------------------------------------

class Tinus : public CidadeTeste {};

TEST_F(Tinus, Versao100ChamaTodoPedidoDeArgEAssinaOLote)
{
    escolher(cidadeTinus100());
    novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       cidadeTinus100().emitir.resposta(QStringLiteral("<EnviarLoteRpsResposta xmlns=\"%1\"><Protocolo>P-3"
                                                                       "</Protocolo></EnviarLoteRpsResposta>")
                                                            .arg(kTinusHomologacao)));
    nfse.Emitir(QStringLiteral("3"), TmodoEnvio::meLoteAssincrono, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_EQ(e.Protocolo, QStringLiteral("P-3"));
    const XmlDocument lote = XmlDocument::parse(e.ArquivoEnvio);
    EXPECT_EQ(lote.root().name(), QStringLiteral("Arg"));
    EXPECT_EQ(lote.root().namespaceUri(), kTinusHomologacao) << "homologation's namespace, signed as it goes";
    EXPECT_EQ(filhos(lote.root()), QStringLiteral("LoteRps,Signature"));
    Cidade c = cidadeTinus100();
    c.assinados = {QStringLiteral("Rps"), QStringLiteral("Arg")};
    conferirAssinaturas(c, e.ArquivoEnvio);

    // every other request as well, whatever its element was
    servidor.responder(QStringLiteral("ConsultarSituacao"), Transporte::Soap11,
                       comoResultado(QStringLiteral("ConsultarSituacaoLoteRpsResponse"), QStringLiteral("ConsultarSituacaoLoteRpsResult"),
                                     QStringLiteral("<ConsultarSituacaoLoteRpsResposta><NumeroLote>3</NumeroLote><Situacao>4"
                                                    "</Situacao></ConsultarSituacaoLoteRpsResposta>")));
    nfse.ConsultarSituacao(QStringLiteral("P-3"), QStringLiteral("3"));
    const TNFSeConsultaSituacaoResponse& s = nfse.WebService().ConsultaSituacao;
    ASSERT_EQ(s.Erros.Count(), 0) << primeiroErro(s);
    EXPECT_EQ(s.Situacao, QStringLiteral("4"));
    EXPECT_EQ(XmlDocument::parse(s.ArquivoEnvio).root().name(), QStringLiteral("Arg"));
    EXPECT_EQ(QString::fromUtf8(servidor.pedidos(QStringLiteral("ConsultarSituacao")).last().soapAction),
              QStringLiteral("http://www.tinus.com.br/WSNFSE.ConsultarSituacaoLoteRps.ConsultarSituacaoLoteRps"));
    conferirSemSegredos();
}

TEST_F(Tinus, SimplesNacionalComAliquotaESemValorDoIss)
{
    escolher(cidadeTinus101());
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    const auto valores = [&] {
        return rps(n).childByLocalName(QStringLiteral("Servico")).childByLocalName(QStringLiteral("Valores"));
    };
    EXPECT_EQ(valores().childByLocalName(QStringLiteral("ValorIss")).text(), QStringLiteral("5.00"));
    EXPECT_EQ(valores().childByLocalName(QStringLiteral("Aliquota")).text(), QStringLiteral("0.0500"));
    n.NFSe().OptanteSimplesNacional = TnfseSimNao::snSim;
    n.NFSe().Servico.Valores.Aliquota = Decimal();
    EXPECT_FALSE(valores().childByLocalName(QStringLiteral("ValorIss")));
    EXPECT_EQ(valores().childByLocalName(QStringLiteral("Aliquota")).text(), QStringLiteral("0.0000"));
}

TEST_F(Tinus, SoAsVersoesDoFornecedor)
{
    EXPECT_EQ(TZUDaNFSeXProviderManager::Linha(TnfseProvedor::proTinus, TVersaoNFSe::ve200, false), nullptr);
    for (const TVersaoNFSe v : {TVersaoNFSe::ve100, TVersaoNFSe::ve101, TVersaoNFSe::ve102}) {
        const LinhaFabricaProvedor* l = TZUDaNFSeXProviderManager::Linha(TnfseProvedor::proTinus, v, false);
        ASSERT_NE(l, nullptr);
        EXPECT_NE(l->criar, nullptr);
    }
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
