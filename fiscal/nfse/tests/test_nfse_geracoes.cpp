// The vendors serving their towns in more than one layout generation (ABRASF version 1, version 2 and their
// own national-layout API) through the component, against the local municipal server answering as each
// vendor's service does: each call on the wire against its golden, the replies read, a refusal, an HTML page,
// a service that does not answer, the lost reply settled by the query by RPS; every signature checked by
// xmlsec1, every saved file free of the issuer's secrets.
#include "fiscal/nfse/tests/CidadesTeste.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;
using F = soap::Forma;

const QString kNsV2 = QStringLiteral("http://www.abrasf.org.br/nfse.xsd");

// The replies of a generation: the batch, the query by RPS, the cancellation, a refusal.
struct Respostas {
    bool v2 = false;
    QString ns;
    [[nodiscard]] QString lote() const
    {
        return QStringLiteral("<EnviarLoteRpsResposta xmlns=\"%1\"><NumeroLote>9</NumeroLote><DataRecebimento>"
                              "2025-03-05T10:00:00</DataRecebimento><Protocolo>PROT-1</Protocolo></EnviarLoteRpsResposta>")
            .arg(ns);
    }
    [[nodiscard]] QString rps() const
    {
        const QString n = v2 ? QStringLiteral("<ListaNfse>") + compNfse2(QStringLiteral("301"), QStringLiteral("7"))
                                   + QStringLiteral("</ListaNfse>")
                             : compNfse(QStringLiteral("301"), QStringLiteral("7"));
        return QStringLiteral("<ConsultarNfseRpsResposta xmlns=\"%1\">%2</ConsultarNfseRpsResposta>").arg(ns, n);
    }
    [[nodiscard]] QString cancelamento() const
    {
        const QString id = v2 ? QStringLiteral("<CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>")
                              : QStringLiteral("<Cnpj>11222333000181</Cnpj>");
        const QString pedido = QStringLiteral("<Pedido><InfPedidoCancelamento Id=\"C1\"><IdentificacaoNfse><Numero>301</Numero>%1"
                                              "<InscricaoMunicipal>123456</InscricaoMunicipal><CodigoMunicipio>3106200"
                                              "</CodigoMunicipio></IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento>"
                                              "</InfPedidoCancelamento></Pedido>")
                                   .arg(id);
        if (v2)
            return QStringLiteral("<CancelarNfseResposta xmlns=\"%1\"><RetCancelamento><NfseCancelamento><Confirmacao>%2"
                                  "<DataHora>2025-03-06T08:00:00</DataHora></Confirmacao></NfseCancelamento>"
                                  "</RetCancelamento></CancelarNfseResposta>")
                .arg(ns, pedido);
        return QStringLiteral("<CancelarNfseResposta xmlns=\"%1\"><Cancelamento><Confirmacao>%2<InfConfirmacaoCancelamento>"
                              "<Sucesso>true</Sucesso><DataHora>2025-03-06T08:00:00</DataHora></InfConfirmacaoCancelamento>"
                              "</Confirmacao></Cancelamento></CancelarNfseResposta>")
            .arg(ns, pedido);
    }
    [[nodiscard]] QString recusa(const QString& raiz) const
    {
        return QStringLiteral("<%1 xmlns=\"%2\"><ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo><Mensagem>RPS "
                              "&amp; lote recusados</Mensagem><Correcao>Confira o CNPJ.</Correcao></MensagemRetorno>"
                              "<MensagemRetorno><Codigo>E11</Codigo><Mensagem>Outro motivo</Mensagem></MensagemRetorno>"
                              "</ListaMensagemRetorno></%1>")
            .arg(raiz, ns);
    }
};

struct Geracao {
    Cidade c;
    Respostas r;
};

void PrintTo(const Geracao& g, std::ostream* os) { *os << g.c.nome; }

// ---- Abaco ----------------------------------------------------------------------------------------

constexpr QLatin1StringView kAbaco("http://www.e-nfs.com.br");

// An Abaco call: header and message escaped in the operation's ".Execute" element, the reply escaped in
// "Outputxml".
Chamada chamadaAbaco(const char* servico, const char* operacao)
{
    static QList<QByteArray> textos; // the texts the call points to live as long as the tests
    const QString op = QString::fromLatin1(operacao);
    QString corpo = QStringLiteral("<e:OP.Execute><e:Nfsecabecmsg>%2</e:Nfsecabecmsg><e:Nfsedadosmsg>%1</e:Nfsedadosmsg>"
                                   "</e:OP.Execute>");
    corpo.replace(QStringLiteral("OP"), op);
    textos << (QString(kAbaco) + QStringLiteral("action/A") + op.toUpper() + QStringLiteral(".Execute")).toUtf8() << corpo.toUtf8();
    return {servico, textos[textos.size() - 2].constData(), textos.last().constData(),
            [op](const QString& r) { return sob(QStringLiteral("%1.ExecuteResponse xmlns=\"%2\"").arg(op, kAbaco),
                                                QStringLiteral("Outputxml"), r); }};
}

Geracao abaco(const char* nome, const char* classe, const char* versao, bool v2)
{
    const char* prefixo = v2 ? "A24_" : "";
    auto op = [prefixo](const char* o) {
        static QList<QByteArray> nomes;
        nomes << QByteArray(prefixo) + o;
        return nomes.last().constData();
    };
    const QString nsMsg = v2 ? kNsV2 : qstrcmp(versao, "1.01") == 0 ? QString() : QString(kAbaco);
    return {{.nome = nome,
             .provedor = "Abaco",
             .classe = classe,
             .extra = QStringLiteral("Versao=") + QLatin1String(versao),
             .envelope = {QStringLiteral("xmlns:e=\"%1\"").arg(kAbaco)},
             .forma = F::Texto,
             .cabecalho = QStringLiteral("<cabecalho versao=\"201001\" xmlns=\"%1\"><versaoDados>%2</versaoDados></cabecalho>")
                              .arg(v2 ? kNsV2 : QString(kAbaco), v2 ? QStringLiteral("2.04") : QStringLiteral("V2010")),
             .nsMensagens = nsMsg,
             .emitir = chamadaAbaco("Recepcionar", op("RecepcionarLoteRPS")),
             .consultarRps = chamadaAbaco("ConsultarNFSeRps", op("ConsultarNfsePorRps")),
             .cancelar = chamadaAbaco("CancelarNFSe", op("CancelarNfse")),
             .assinados = v2 ? QStringList{QStringLiteral("Rps"), QStringLiteral("Pedido")}
                             : QStringList{QStringLiteral("EnviarLoteRpsEnvio")}},
            {v2, nsMsg}};
}

const Geracao kGeracoes[] = {
    abaco("Abaco100", "TZUDaNFSeProviderAbaco", "1.00", false),
    abaco("Abaco101", "TZUDaNFSeProviderAbaco101", "1.01", false),
    abaco("Abaco204", "TZUDaNFSeProviderAbaco204", "2.04", true),
};

// ---- every generation -----------------------------------------------------------------------------

// Every signature in the message verified by xmlsec1 (its reference by the Id, id or ID attribute), and each
// element the vendor signs found signed where the message holds it.
void conferirAssinado(const Cidade& c, const QString& mensagem)
{
    const XmlDocument doc = XmlDocument::parse(mensagem);
    QList<XmlNode> assinaturas;
    QStringList assinados;
    QStringList presentes{doc.root().localName()};
    QStringList ids;
    const std::function<void(const XmlNode&)> coletar = [&](const XmlNode& n) {
        for (const char* a : {"Id", "id", "ID"})
            if (n.attribute(QString::fromLatin1(a)))
                ids << QStringLiteral("--id-attr:%1 %2%3")
                           .arg(QString::fromLatin1(a), n.namespaceUri().isEmpty() ? QString() : n.namespaceUri() + u':',
                                n.localName());
        for (const XmlNode& f : n.childElements()) {
            presentes << f.localName();
            if (f.localName() == u"Signature") {
                assinaturas << f;
                assinados << n.localName();
            }
            coletar(f);
        }
    };
    coletar(doc.root());
    ids.removeDuplicates();
    for (const QString& e : c.assinados)
        if (presentes.contains(e)) {
            EXPECT_TRUE(assinados.contains(e)) << e.toStdString() << " sem assinatura";
        }
    for (qsizetype i = 0; i < assinaturas.size(); ++i)
        EXPECT_EQ(errosAssinatura(mensagem, QStringLiteral("(//*[local-name()='Signature'])[%1]").arg(i + 1), ids).toStdString(),
                  std::string())
            << assinados[i].toStdString();
}

class Geracoes : public CidadeTeste, public ::testing::WithParamInterface<Geracao> {
protected:
    const Cidade& cidade() const { return GetParam().c; }
    const Respostas& respostas() const { return GetParam().r; }
    void SetUp() override { escolher(cidade()); }
    void cancelar()
    {
        TInfCancelamento canc;
        canc.NumeroNFSe = QStringLiteral("301");
        canc.CodCancelamento = QStringLiteral("1");
        canc.MotCancelamento = QStringLiteral("Erro & <duplicidade> ]]> \"fim\"");
        canc.CodVerificacao = QStringLiteral("XYZ-9");
        canc.DataEmissaoNFSe = QDateTime(QDate(2024, 5, 2), QTime(9, 0));
        canc.CodMunicipio = kMunicipio;
        nfse.CancelarNFSe(canc);
    }
};

TEST_P(Geracoes, OFabricanteEntregaAClasseDaGeracao)
{
    ASSERT_NE(nfse.Provider(), nullptr);
    const QString nome = QString::fromLatin1(typeid(*nfse.Provider()).name());
    EXPECT_TRUE(nome.endsWith(QString::number(qstrlen(cidade().classe)) + QLatin1String(cidade().classe))
                || nome.endsWith(QLatin1String(cidade().classe) + u'E'))
        << nome.toStdString();
}

TEST_P(Geracoes, LoteConsultaPorRpsECancelamentoComoOServicoEspera)
{
    const Cidade& c = cidade();
    novaNota(QStringLiteral("7"));
    servidor.responder(QString::fromLatin1(c.emitir.servico), c.transporte, c.emitir.resposta(respostas().lote()));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_TRUE(e.Sucesso);
    EXPECT_EQ(e.Protocolo, QStringLiteral("PROT-1"));
    conferirPedido(c, c.emitir, e.ArquivoEnvio);
    conferirAssinado(c, e.ArquivoEnvio);
    conferirRpsSalvo(c);

    nfse.NotasFiscais().Clear();
    novaNota(QStringLiteral("7"));
    servidor.responder(QString::fromLatin1(c.consultarRps.servico), c.transporte, c.consultarRps.resposta(respostas().rps()));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Servico.Discriminacao, QStringLiteral("Conserto & revisão"));
    conferirPedido(c, c.consultarRps, r.ArquivoEnvio);
    conferirAssinado(c, r.ArquivoEnvio);

    servidor.responder(QString::fromLatin1(c.cancelar.servico), c.transporte, c.cancelar.resposta(respostas().cancelamento()));
    cancelar();
    const TNFSeCancelaNFSeResponse& x = nfse.WebService().CancelaNFSe;
    ASSERT_EQ(x.Erros.Count(), 0) << primeiroErro(x);
    EXPECT_TRUE(x.Sucesso);
    EXPECT_TRUE(x.RetCancelamento.DataHora.isValid());
    conferirPedido(c, c.cancelar, x.ArquivoEnvio);
    conferirAssinado(c, x.ArquivoEnvio);
    conferirSemSegredos();
}

TEST_P(Geracoes, RecusaPaginaHtmlRespostaVaziaEServicoMudo)
{
    const Cidade& c = cidade();
    const QString servico = QString::fromLatin1(c.emitir.servico);
    novaNota(QStringLiteral("7"));
    const auto emitir = [&] {
        nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
        EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
        return codigos(nfse.WebService().Emite);
    };

    servidor.responder(servico, c.transporte, c.emitir.resposta(respostas().recusa(QStringLiteral("EnviarLoteRpsResposta"))));
    EXPECT_EQ(emitir(), (QStringList{QStringLiteral("E10"), QStringLiteral("E11")}));
    EXPECT_EQ(nfse.WebService().Emite.Erros[0].Descricao, QStringLiteral("RPS & lote recusados"));
    EXPECT_EQ(nfse.WebService().Emite.Erros[0].Correcao, QStringLiteral("Confira o CNPJ."));

    servidor.responder(servico, Transporte::Xml,
                       QStringLiteral("<!DOCTYPE html><html><head><title>502 Bad Gateway</title></head><body></body></html>"),
                       502);
    EXPECT_FALSE(emitir().isEmpty());

    servidor.responder(servico, c.transporte,
                       c.emitir.resposta(QStringLiteral("<EnviarLoteRpsResposta xmlns=\"%1\"/>").arg(respostas().ns)));
    EXPECT_FALSE(emitir().isEmpty());

    servidor.responder(servico, c.transporte, c.emitir.resposta(respostas().lote()), 500);
    EXPECT_EQ(emitir(), QStringList{QStringLiteral("X999")});

    atrasar(servico);
    EXPECT_EQ(emitir(), QStringList{QStringLiteral("X999")});
    conferirSemSegredos();
}

// The town takes the batch and the connection drops: the query by RPS finds the note, adopted, one send.
TEST_P(Geracoes, RespostaPerdidaResolvidaPelaConsultaPorRps)
{
    const Cidade& c = cidade();
    novaNota(QStringLiteral("7"));
    servidor.derrubar(QString::fromLatin1(c.emitir.servico));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});

    servidor.responder(QString::fromLatin1(c.consultarRps.servico), c.transporte, c.consultarRps.resposta(respostas().rps()));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_TRUE(r.Sucesso);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    EXPECT_EQ(servidor.pedidos(QString::fromLatin1(c.emitir.servico)).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Fornecedores, Geracoes, ::testing::ValuesIn(kGeracoes),
                         [](const ::testing::TestParamInfo<Geracao>& i) { return std::string(i.param.c.nome); });

// ---- what each vendor does of its own ---------------------------------------------------------------

const Geracao& geracao(const char* nome)
{
    for (const Geracao& g : kGeracoes)
        if (qstrcmp(g.c.nome, nome) == 0)
            return g;
    throw std::invalid_argument(nome);
}

class Casos : public CidadeTeste {
protected:
    void escolherGeracao(const char* nome, const QString& extra = {})
    {
        Cidade c = geracao(nome).c;
        c.extra += extra;
        escolher(c);
    }
};

TEST_F(Casos, AbacoIdsDoLoteEDoRpsENamespaceDa101)
{
    for (const char* nome : {"Abaco100", "Abaco101"}) {
        SCOPED_TRACE(nome);
        escolherGeracao(nome);
        nfse.NotasFiscais().Clear();
        novaNota(QStringLiteral("0001-5"));
        servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                           geracao(nome).c.emitir.resposta(geracao(nome).r.lote()));
        nfse.Emitir(QStringLiteral("12"), TmodoEnvio::meLoteAssincrono, false);
        ASSERT_EQ(nfse.WebService().Emite.Erros.Count(), 0) << primeiroErro(nfse.WebService().Emite);
        documento = XmlDocument::parse(nfse.WebService().Emite.ArquivoEnvio);
        const XmlNode raiz = documento.root();
        const XmlNode lote = raiz.childByLocalName(QStringLiteral("LoteRps"));
        EXPECT_EQ(lote.attribute(QStringLiteral("id")).value_or(QString()), QStringLiteral("L12"));
        const XmlNode inf = lote.childByLocalName(QStringLiteral("ListaRps"))
                                .childByLocalName(QStringLiteral("Rps"))
                                .childByLocalName(QStringLiteral("InfRps"));
        EXPECT_EQ(inf.attribute(QStringLiteral("id")).value_or(QString()), QStringLiteral("00015A"));
        EXPECT_EQ(raiz.namespaceUri(), geracao(nome).r.ns);
        EXPECT_EQ(inf.namespaceUri(), geracao(nome).r.ns);
        // the header keeps Abaco's namespace in both
        EXPECT_NE(QString::fromUtf8(servidor.pedidos(QStringLiteral("Recepcionar")).last().corpo)
                      .indexOf(QStringLiteral("&lt;cabecalho versao=\"201001\" xmlns=\"%1\"&gt;").arg(kAbaco)),
                  -1);
    }
}

TEST_F(Casos, AbacoAliquotaDivididaSalvoNaoDividir100)
{
    for (const auto& [extra, esperado] : {std::pair{"", "0.05"}, std::pair{"\nParams=NaoDividir100:1", "5"}}) {
        SCOPED_TRACE(extra);
        escolherGeracao("Abaco100", QString::fromLatin1(extra));
        nfse.NotasFiscais().Clear();
        TNotaFiscal& n = novaNota(QStringLiteral("7"));
        const XmlNode inf = rps(n);
        const QString aliquota =
            inf.childByLocalName(QStringLiteral("Servico")).childByLocalName(QStringLiteral("Valores")).childByLocalName(QStringLiteral("Aliquota")).text();
        EXPECT_EQ(Decimal::parse(aliquota), Decimal::parse(QString::fromLatin1(esperado))) << aliquota.toStdString();
        EXPECT_EQ(inf.childByLocalName(QStringLiteral("Servico")).childByLocalName(QStringLiteral("ItemListaServico")).text(),
                  QStringLiteral("101"));
    }
}

TEST_F(Casos, Abaco204ConsultaPorFaixaPrestadorNoLoteESemServicosSincronos)
{
    escolherGeracao("Abaco204");
    novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11, geracao("Abaco204").c.emitir.resposta(geracao("Abaco204").r.lote()));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    ASSERT_EQ(nfse.WebService().Emite.Erros.Count(), 0) << primeiroErro(nfse.WebService().Emite);
    documento = XmlDocument::parse(nfse.WebService().Emite.ArquivoEnvio);
    EXPECT_EQ(filhos(documento.root().childByLocalName(QStringLiteral("LoteRps"))),
              QStringLiteral("NumeroLote,Prestador,QuantidadeRps,ListaRps"));

    const Chamada faixa = chamadaAbaco("ConsultarNFSePorFaixa", "A24_ConsultarNfsePorFaixa");
    servidor.responder(QStringLiteral("ConsultarNFSePorFaixa"), Transporte::Soap11,
                       faixa.resposta(QStringLiteral("<ConsultarNfsePorFaixaResposta xmlns=\"%1\"><ListaNfse>%2</ListaNfse>"
                                                     "</ConsultarNfsePorFaixaResposta>")
                                          .arg(kNsV2, compNfse2(QStringLiteral("301"), QStringLiteral("7")))));
    TInfConsultaNFSe& q = nfse.WebService().ConsultaNFSe.InfConsultaNFSe;
    q.tpConsulta = TtpConsulta::tcPorFaixa;
    q.NumeroIniNFSe = q.NumeroFinNFSe = QStringLiteral("301");
    q.Pagina = 1;
    nfse.ConsultarNFSe();
    const TNFSeConsultaNFSeResponse& r = nfse.WebService().ConsultaNFSe;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_EQ(QString::fromUtf8(servidor.pedidos(QStringLiteral("ConsultarNFSePorFaixa")).last().soapAction),
              QString(kAbaco) + QStringLiteral("action/AA24_CONSULTARNFSEPORFAIXA.Execute"));
    documento = XmlDocument::parse(r.ArquivoEnvio);
    const XmlNode f = documento.root().childByLocalName(QStringLiteral("Faixa"));
    EXPECT_EQ(f.childByLocalName(QStringLiteral("NumeroNfseFinal")).text(), QStringLiteral("301"));
    ASSERT_GE(nfse.NotasFiscais().Count(), 1);

    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteSincrono, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_GT(nfse.WebService().Emite.Erros.Count(), 0);
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("RecepcionarSincrono")).isEmpty());
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
