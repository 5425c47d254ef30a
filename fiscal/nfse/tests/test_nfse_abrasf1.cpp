// The ABRASF version 1 base over a small city layout of its own (RPS writer, reader, SOAP 1.1 client),
// against the local municipal server: batch send, situation polling, batch query and cancellation.
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TNFSeRClass.h"
#include "fiscal/nfse/TNFSeWClass.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv1.h"
#include "fiscal/nfse/testing/FakeServidorMunicipal.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebservice.h"
#include "platform/xml/XmlDocument.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfse {
namespace {

using testing::FakeServidorMunicipal;
using testing::Transporte;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

// The namespace comes from the provider's own constant, so the writer and the replies built below
// follow it when it changes. These tests therefore prove that both sides agree on the namespace,
// not that its text is right.
const QString kNs = QString::fromLatin1(TZUDaNFSeProviderABRASFv1::kNamespace);

// Writes the smallest RPS these tests need: an Rps root holding InfRps, and in it the RPS number.
// RPS 7 becomes an InfRps with the Id "R7", and no other field of the note reaches the XML.
class Escritor : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    // Builds a new document on each call, so a second generation does not pile up on the first.
    // The root is placed in the document first, and each inner element is filled before it is
    // appended to its parent. Only the root is given kNs explicitly. There is no failing path: the
    // result is true even when the RPS number is empty.
    bool GerarXml() override
    {
        FDocument = std::make_unique<XmlDocument>();
        XmlNode rps = FDocument->createElement(QStringLiteral("Rps"), kNs);
        FDocument->setRoot(rps);
        XmlNode inf = FDocument->createElement(QStringLiteral("InfRps"));
        inf.setAttribute(QStringLiteral("Id"), QStringLiteral("R") + FNFSe.IdentificacaoRps.Numero);
        XmlNode id = FDocument->createElement(QStringLiteral("IdentificacaoRps"));
        XmlNode n = FDocument->createElement(QStringLiteral("Numero"));
        n.setText(FNFSe.IdentificacaoRps.Numero);
        id.appendChild(n);
        inf.appendChild(id);
        rps.appendChild(inf);
        return true;
    }
};

// Reads back the two numbers the tests compare, the one of the NFS-e and the one of the RPS it
// came from. It finds elements by local name, which is what lets the prefixed replies of
// RespostaComPrefixo go through the same code.
class Leitor : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    // Accepts the NFS-e at two depths. With CompNfse as the root, the Nfse child is found and
    // InfNfse is taken from it; with Nfse itself as the root, there is no such child and the root
    // is searched directly. Without an InfNfse the document counts as an RPS and the note's fields
    // are left as they were. ParsearArquivo has to run first, because the root is taken from
    // FDocument.
    bool LerXml() override
    {
        ParsearArquivo();
        XmlNode r = FDocument->root();
        const XmlNode nfse = r.childByLocalName(QStringLiteral("Nfse"));
        const XmlNode inf = (nfse ? nfse : r).childByLocalName(QStringLiteral("InfNfse"));
        tpXML = inf ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
        if (inf) {
            FNFSe.Numero = inf.childByLocalName(QStringLiteral("Numero")).text();
            FNFSe.IdentificacaoRps.Numero = inf.childByLocalName(QStringLiteral("IdentificacaoRps"))
                                                .childByLocalName(QStringLiteral("Numero"))
                                                .text();
        }
        return true;
    }
};

// Sends the four services over SOAP 1.1 without any wrapper of its own. Each override drops its
// first argument and hands the message unchanged to chamar, so the body on the wire is exactly the
// XML that the provider built.
class Cliente : public TZUDaNFSeXWebserviceSoap11 {
public:
    using TZUDaNFSeXWebserviceSoap11::TZUDaNFSeXWebserviceSoap11;
    QString Recepcionar(const QString&, const QString& m) override { return chamar(m); }
    QString ConsultarSituacao(const QString&, const QString& m) override { return chamar(m); }
    QString ConsultarLote(const QString&, const QString& m) override { return chamar(m); }
    QString Cancelar(const QString&, const QString& m) override { return chamar(m); }

private:
    // Stores the message in FPMsgOrig before the call, so it is already kept if Executar does not
    // return normally. The four services share the one action "urn:nfse".
    QString chamar(const QString& m)
    {
        FPMsgOrig = m;
        return Executar(QStringLiteral("urn:nfse"), m, {}, {});
    }
};

// Joins the version 1 base with the writer, reader and client above. Nothing of the batch, polling
// or cancellation logic is overridden, so what the tests observe there is the behaviour of the
// base class.
class Cidade : public TZUDaNFSeProviderABRASFv1 {
public:
    using TZUDaNFSeProviderABRASFv1::TZUDaNFSeProviderABRASFv1;

protected:
    // The base runs first and the two settings follow, since in the other order the base could
    // overwrite them. Schema validation is off because this layout is much smaller than a real
    // RPS. CancPreencherMotivo is on for the cancellation, which gives a reason containing an
    // ampersand.
    void Configuracao() override
    {
        TZUDaNFSeProviderABRASFv1::Configuracao();
        FConfigSchemas.Validar = false;
        FConfigGeral.CancPreencherMotivo = true;
    }
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& n) override { return std::make_unique<Escritor>(n, *this); }
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& n) override { return std::make_unique<Leitor>(n, *this); }
    // A client is made for one method at a time: the address is looked up for that method and
    // handed over together with it.
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo m) override
    {
        return std::make_unique<Cliente>(&Componente(), m, GetWebServiceURL(m), QStringLiteral("POST"));
    }
};

// Hands out Cidade whatever the municipality table says. The rows configured in these tests name
// another supplier, and the tests still run on the small layout above.
class Componente : public TZUDaNFSeX {
protected:
    std::shared_ptr<IZUDaNFSeXProvider> CriarProvider() override { return TZUDaNFSeXProvider::Criar<Cidade>(this); }
};

// Gives one NFS-e as the town would list it. The first argument fills both places marked %1:
// comp("301", "7") gives the Id "N301", the number 301 and the RPS number 7.
QString comp(const QString& numero, const QString& rps)
{
    return QStringLiteral("<CompNfse><Nfse><InfNfse Id=\"N%1\"><Numero>%1</Numero><CodigoVerificacao>XYZ</CodigoVerificacao>"
                          "<IdentificacaoRps><Numero>%2</Numero><Serie>A</Serie></IdentificacaoRps></InfNfse></Nfse></CompNfse>")
        .arg(numero, rps);
}

TEST(NFSeABRASFv1, EnviaAcompanhaConsultaECancela)
{
    QTemporaryDir pasta;
    // The folder and the server are declared before the component, so the component is destroyed
    // first, while both of them still exist.
    FakeServidorMunicipal servidor;
    Componente nfse;
    TConfiguracoesNFSe& c = nfse.Configuracoes();
    c.Arquivos().setPathSalvar(pasta.filePath(QStringLiteral("salvar")));
    c.Arquivos().PathGer = pasta.filePath(QStringLiteral("nfse"));
    c.Geral().Emitente.CNPJ = QStringLiteral("11.222.333/0001-81");
    // The registration holds a character that XML must escape. It has to come back from the sent
    // batch as "12<3", while the cancellation Id further down keeps just its digits, 123.
    c.Geral().Emitente.InscMun = QStringLiteral("12<3");
    c.Geral().ConsultaLoteAposEnvio = true;
    QList<int> esperas;
    // Takes the place of the real wait between polls: it notes the requested milliseconds and
    // returns at once, so the test does not sleep.
    nfse.Aguardar = [&](int ms) {
        esperas << ms;
        return true;
    };
    servidor.configurar(nfse, servidor.tabelaMunicipio(3106200, QStringLiteral("Belo Horizonte"), QStringLiteral("MG"),
                                                        QStringLiteral("Ginfes")));
    c.Geral().SetCodigoMunicipio(3106200);
    ASSERT_NE(nfse.Provider(), nullptr);
    nfse.NotasFiscais().New().NFSe().IdentificacaoRps.Numero = QStringLiteral("7");

    const QString msg = QStringLiteral("xmlns=\"%1\"").arg(kNs);
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       QStringLiteral("<EnviarLoteRpsResposta %1><NumeroLote>9</NumeroLote><DataRecebimento>2025-03-05T10:00:00"
                                      "</DataRecebimento><Protocolo>PROT-1</Protocolo></EnviarLoteRpsResposta>").arg(msg));
    // Two answers are registered for the same service. The first poll gets situation 2 and the
    // second gets 4, which ends the polling; that is why exactly two requests are expected below.
    servidor.responder(QStringLiteral("ConsultarSituacao"), Transporte::Soap11,
                       QStringLiteral("<ConsultarSituacaoLoteRpsResposta %1><NumeroLote>9</NumeroLote><Situacao>2</Situacao>"
                                      "</ConsultarSituacaoLoteRpsResposta>").arg(msg));
    servidor.responder(QStringLiteral("ConsultarSituacao"), Transporte::Soap11,
                       QStringLiteral("<ConsultarSituacaoLoteRpsResposta %1><NumeroLote>9</NumeroLote><Situacao>4</Situacao>"
                                      "</ConsultarSituacaoLoteRpsResposta>").arg(msg));
    servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11,
                       QStringLiteral("<ConsultarLoteRpsResposta %1><ListaNfse>%2</ListaNfse></ConsultarLoteRpsResposta>")
                           .arg(msg, comp(QStringLiteral("301"), QStringLiteral("7"))));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);

    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    // The streamed text is evaluated only when the assertion fails, so Erros[0] is not touched
    // while the list is empty.
    ASSERT_EQ(e.Erros.Count(), 0) << e.Erros[0].Descricao.toStdString();
    EXPECT_EQ(e.Protocolo, QStringLiteral("PROT-1"));
    const QList<testing::PedidoMunicipal> envio = servidor.pedidos(QStringLiteral("Recepcionar"));
    ASSERT_EQ(envio.size(), 1);
    const XmlDocument lote = XmlDocument::parse(envio[0].mensagem);
    EXPECT_EQ(lote.root().localName(), QStringLiteral("EnviarLoteRpsEnvio"));
    const XmlNode loteRps = lote.root().childByLocalName(QStringLiteral("LoteRps"));
    EXPECT_EQ(loteRps.attribute(QStringLiteral("Id")).value_or(QString()), QStringLiteral("Lote_9"));
    EXPECT_EQ(loteRps.childByLocalName(QStringLiteral("Cnpj")).text(), QStringLiteral("11222333000181"));
    EXPECT_EQ(loteRps.childByLocalName(QStringLiteral("InscricaoMunicipal")).text(), QStringLiteral("12<3"));
    EXPECT_EQ(loteRps.childByLocalName(QStringLiteral("QuantidadeRps")).text(), QStringLiteral("1"));
    EXPECT_EQ(servidor.pedidos(QStringLiteral("ConsultarSituacao")).size(), 2) << "polled until processed";
    const TNFSeConsultaLoteRpsResponse& l = nfse.WebService().ConsultaLoteRps;
    EXPECT_EQ(l.Erros.Count(), 0);
    EXPECT_EQ(l.Situacao, QStringLiteral("4"));
    EXPECT_EQ(l.NumeroNota, QStringLiteral("301"));
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));

    // The reply is built from the request: the InfPedidoCancelamento that arrived is copied into
    // the confirmation. The number and Id checked in the response are therefore the ones the
    // component itself wrote. The request is parsed here, so the ampersand of the reason must have
    // been escaped.
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11, [&](const testing::PedidoMunicipal& p) -> QString {
        const XmlDocument d = XmlDocument::parse(p.mensagem);
        const XmlNode inf = d.root().childByLocalName(QStringLiteral("Pedido")).childByLocalName(QStringLiteral("InfPedidoCancelamento"));
        return QStringLiteral("<CancelarNfseResposta %1><Cancelamento><Confirmacao><Pedido>")
                   .arg(msg)
               + QString::fromUtf8(XmlDocument::elementToXml(inf))
               + QStringLiteral("</Pedido><InfConfirmacaoCancelamento><Sucesso>true</Sucesso><DataHora>2025-03-06T08:00:00"
                                "</DataHora></InfConfirmacaoCancelamento></Confirmacao></Cancelamento></CancelarNfseResposta>");
    });
    TInfCancelamento canc;
    canc.NumeroNFSe = QStringLiteral("301");
    canc.CodCancelamento = QStringLiteral("1");
    canc.MotCancelamento = QStringLiteral("Erro & duplicidade");
    nfse.CancelarNFSe(canc);
    const TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe;
    ASSERT_EQ(r.Erros.Count(), 0) << r.Erros[0].Descricao.toStdString();
    EXPECT_EQ(r.RetCancelamento.Situacao, QStringLiteral("Cancelado"));
    EXPECT_EQ(r.RetCancelamento.Pedido.IdentificacaoNfse.Numero, QStringLiteral("301"));
    // The Id joins the digits of the CNPJ, those of the registration and the NFS-e number:
    // 11222333000181, then 123 from "12<3", then 301. The saved file takes its name from the same
    // Id.
    EXPECT_EQ(r.RetCancelamento.Pedido.InfID.ID, QStringLiteral("Canc_11222333000181123301"));
    EXPECT_TRUE(r.PathNome.endsWith(QLatin1String("Canc_11222333000181123301-procCancNFSe.xml")));
}

// Replies written with a prefix of the municipality's choosing read as those without one: the batch
// query's NFS-e list and its error list.
TEST(NFSeABRASFv1, RespostaComPrefixo)
{
    const QString ns = QStringLiteral("xmlns=\"%1\"").arg(kNs);
    const QString sucesso = QStringLiteral("<ConsultarLoteRpsResposta %1><ListaNfse>%2</ListaNfse></ConsultarLoteRpsResposta>")
                                .arg(ns, comp(QStringLiteral("301"), QStringLiteral("7")));
    const QString falha = QStringLiteral("<ConsultarLoteRpsResposta %1><ListaMensagemRetorno><MensagemRetorno><Codigo>E10"
                                         "</Codigo><Mensagem>Lote inexistente.</Mensagem><Correcao>Confira.</Correcao>"
                                         "</MensagemRetorno><MensagemRetorno><Codigo>E11</Codigo><Mensagem>Outro.</Mensagem>"
                                         "</MensagemRetorno></ListaMensagemRetorno></ConsultarLoteRpsResposta>")
                              .arg(ns);
    // Puts the prefix on opening and closing tags, then turns the default namespace into a
    // prefixed one. With "ns2", <Numero>301</Numero> becomes <ns2:Numero>301</ns2:Numero> and
    // xmlns= becomes xmlns:ns2=. Both steps are needed: prefixed tags without the new declaration
    // would have an unbound prefix.
    const auto prefixada = [](QString xml, const QString& px) {
        xml.replace(QRegularExpression(QStringLiteral("<(/?)([A-Za-z])")), QStringLiteral("<\\1") + px + QStringLiteral(":\\2"));
        return xml.replace(QStringLiteral(" xmlns="), QStringLiteral(" xmlns:") + px + QLatin1Char('='));
    };
    for (const char* px : {"", "ns2", "tc"}) {
        SCOPED_TRACE(px);
        for (const bool ok : {true, false}) {
            // Server and component are new for each prefix and outcome, so a note or an error read
            // in one round cannot satisfy the checks of the next.
            FakeServidorMunicipal servidor;
            Componente nfse;
            servidor.configurar(nfse, servidor.tabelaMunicipio(3106200, QStringLiteral("Belo Horizonte"), QStringLiteral("MG"),
                                                                QStringLiteral("Ginfes")));
            nfse.Configuracoes().Geral().SetCodigoMunicipio(3106200);
            // This test sets no temporary folder, so saving is turned off.
            nfse.Configuracoes().Arquivos().Salvar = false;
            const QString corpo = ok ? sucesso : falha;
            servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11,
                               *px ? prefixada(corpo, QString::fromLatin1(px)) : corpo);
            nfse.ConsultarLoteRps(QStringLiteral("PROT-1"), QStringLiteral("9"));
            const TNFSeConsultaLoteRpsResponse& l = nfse.WebService().ConsultaLoteRps;
            QStringList codigos;
            for (const TNFSeEventoCollectionItem& i : l.Erros)
                codigos << i.Codigo;
            if (ok) {
                EXPECT_TRUE(codigos.isEmpty()) << codigos.join(u',').toStdString();
                EXPECT_EQ(l.NumeroNota, QStringLiteral("301"));
                // No note was created here, so the single one in the list was built from the
                // reply.
                ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
                EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
            } else {
                EXPECT_EQ(codigos, (QStringList{QStringLiteral("E10"), QStringLiteral("E11")}));
                ASSERT_GT(l.Erros.Count(), 0);
                EXPECT_EQ(l.Erros[0].Correcao, QStringLiteral("Confira."));
            }
        }
    }
}

TEST(NFSeABRASFv1, RecusasDoEnvio)
{
    FakeServidorMunicipal servidor;
    Componente nfse;
    servidor.configurar(nfse, servidor.tabelaMunicipio(3106200, QStringLiteral("Belo Horizonte"), QStringLiteral("MG"),
                                                        QStringLiteral("Ginfes")));
    nfse.Configuracoes().Geral().SetCodigoMunicipio(3106200);
    // An empty batch number and an empty list of notes give three codes in one call, so the checks
    // add up instead of stopping at the first. Their order is part of what is tested.
    nfse.Emitir({}, TmodoEnvio::meAutomatico, false);
    QStringList codigos;
    for (const TNFSeEventoCollectionItem& i : nfse.WebService().Emite.Erros)
        codigos << i.Codigo;
    EXPECT_EQ(codigos, (QStringList{QStringLiteral("X111"), QStringLiteral("X002"), QStringLiteral("X005")}));
    // With one blank note and a batch number, the unit mode leaves a single refusal, X001. The
    // last check covers both calls: neither of them reached the server.
    nfse.NotasFiscais().New();
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    ASSERT_EQ(nfse.WebService().Emite.Erros.Count(), 1);
    EXPECT_EQ(nfse.WebService().Emite.Erros[0].Codigo, QStringLiteral("X001"));
    EXPECT_TRUE(servidor.pedidos().isEmpty());
}

} // namespace
} // namespace kiv::fiscal::nfse
