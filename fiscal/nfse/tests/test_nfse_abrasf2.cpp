// The ABRASF version 2 base over a small city layout (RPS writer, reader, SOAP 1.1 client) against the
// local municipal server: the emission in its modes, its checks, and the reading of its replies.
#include "fiscal/base/tests/TransporteTestPki.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TNFSeRClass.h"
#include "fiscal/nfse/TNFSeWClass.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"
#include "fiscal/nfse/testing/FakeServidorMunicipal.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebservice.h"
#include "platform/xml/XmlDocument.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfse {
namespace {

using testing::FakeServidorMunicipal;
using testing::Transporte;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

// Shared by the writer, the canned replies and the request assertions. kAttr further down is built
// from it at static initialization, which runs in order of definition within one source file, so
// this constant has to stay above kAttr.
const QString kNs = QStringLiteral("http://www.abrasf.org.br/nfse.xsd");

// A stand-alone writer that puts only the RPS number in the document. Tests using it therefore
// exercise the framing, signing and sending around the RPS, not the fields of a layout. The
// layout's own writer is used only when escritorDoLayout is set.
class Escritor : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    bool GerarXml() override
    {
        FDocument = std::make_unique<XmlDocument>();
        XmlNode rps = FDocument->createElement(QStringLiteral("Rps"), kNs);
        FDocument->setRoot(rps);
        XmlNode inf = FDocument->createElement(QStringLiteral("InfDeclaracaoPrestacaoServico"));
        // The Id sits on the element that gets signed: RPS 7 gives "R7". errosAssinatura names
        // this same element and attribute when it has xmlsec1 check the signature, so moving the
        // Id breaks that test.
        inf.setAttribute(QStringLiteral("Id"), QStringLiteral("R") + FNFSe.IdentificacaoRps.Numero);
        XmlNode r = FDocument->createElement(QStringLiteral("Rps"));
        XmlNode id = FDocument->createElement(QStringLiteral("IdentificacaoRps"));
        XmlNode n = FDocument->createElement(QStringLiteral("Numero"));
        n.setText(FNFSe.IdentificacaoRps.Numero);
        id.appendChild(n);
        r.appendChild(id);
        inf.appendChild(r);
        rps.appendChild(inf);
        return true;
    }
};

// Tells an issued note from an RPS by its structure and takes only the note's number. Whatever
// else the tests expect from a reply, such as the verification code or the RPS number of a
// summary, does not come from this reader.
class Leitor : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    bool LerXml() override
    {
        // FDocument is dereferenced on the next line, so the parse has to come first.
        ParsearArquivo();
        const XmlNode r = FDocument->root();
        // The lookups are chained without a check in between. For an RPS there is no Nfse child,
        // and the chain ends in a node that tests false, which is what selects txmlRPS below.
        const XmlNode inf = r.childByLocalName(QStringLiteral("Nfse")).childByLocalName(QStringLiteral("InfNfse"));
        tpXML = inf ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
        if (inf)
            FNFSe.Numero = inf.childByLocalName(QStringLiteral("Numero")).text();
        return true;
    }
};

// Funnels the services into chamar, ignoring the first argument. They have to be overridden one by
// one because the base calls a separate method for each service, and the emission test checks that
// every mode reaches the right one.
class Cliente : public TZUDaNFSeXWebserviceSoap11 {
public:
    using TZUDaNFSeXWebserviceSoap11::TZUDaNFSeXWebserviceSoap11;
    QString Recepcionar(const QString&, const QString& m) override { return chamar(m); }
    QString RecepcionarSincrono(const QString&, const QString& m) override { return chamar(m); }
    QString GerarNFSe(const QString&, const QString& m) override { return chamar(m); }
    QString TesteEnvio(const QString&, const QString& m) override { return chamar(m); }
    QString ConsultarLote(const QString&, const QString& m) override { return chamar(m); }
    QString ConsultarNFSePorRps(const QString&, const QString& m) override { return chamar(m); }
    QString ConsultarNFSePorFaixa(const QString&, const QString& m) override { return chamar(m); }
    QString ConsultarNFSeServicoPrestado(const QString&, const QString& m) override { return chamar(m); }
    QString ConsultarNFSeServicoTomado(const QString&, const QString& m) override { return chamar(m); }
    QString Cancelar(const QString&, const QString& m) override { return chamar(m); }
    QString SubstituirNFSe(const QString&, const QString& m) override { return chamar(m); }

private:
    QString chamar(const QString& m)
    {
        // The message is kept in FPMsgOrig before the call goes out. The same action is used for
        // all services, so what distinguishes two calls is the message itself and the method and
        // URL given when the client was built.
        FPMsgOrig = m;
        return Executar(QStringLiteral("urn:nfse"), m, {}, {});
    }
};

// Prefixes set by a city to check the framing; empty for the class's own settings.
struct Prefixos {
    // msg goes on the request root and on LoteRps, ts on the elements inside the lot such as
    // NumeroLote and CpfCnpj. MolduraComPrefixos fills the struct by position, so these two must
    // remain first and in this order.
    QString msg, ts;
    // When set, the lot query writes NumeroLote right after Protocolo.
    bool numLoteNaConsulta = false;
    // When set, a cancellation without a reason is refused with X110 before anything is sent.
    bool motivo = false;
    // Turns on the signature of the RPS and of the lot together.
    bool assinar = false;
    // When set, the base class's writer replaces Escritor, so the RPS carries its full set of
    // fields and their values get checked.
    bool escritorDoLayout = false;
};
// Global because the provider is created inside the component, out of a test's reach. Configuracao
// has read it by the time an Ambiente is constructed, so a test sets it before that and may reset
// it right after. The exception is escritorDoLayout, read when a writer is created, which must
// remain set until the emission is over. A test that leaves a value here changes the tests that
// follow.
Prefixos g_prefixos;

// The city under test: the ABRASF v2 base with its settings taken from g_prefixos and its writer,
// reader and client replaced by the small ones above. Everything else the tests observe is the
// behaviour of the base.
class Cidade : public TZUDaNFSeProviderABRASFv2 {
public:
    using TZUDaNFSeProviderABRASFv2::TZUDaNFSeProviderABRASFv2;

protected:
    void Configuracao() override
    {
        // The base settings are loaded first so that the assignments below have the last word.
        TZUDaNFSeProviderABRASFv2::Configuracao();
        // With this off, the refusals expected by ValoresRecusadosAntesDeAssinar still happen, so
        // they do not depend on this switch. Escritor's RPS, which has nothing but a number, also
        // gets through the emission.
        FConfigSchemas.Validar = false;
        FConfigMsgDados.Prefixo = g_prefixos.msg;
        FConfigMsgDados.PrefixoTS = g_prefixos.ts;
        FConfigMsgDados.UsarNumLoteConsLote = g_prefixos.numLoteNaConsulta;
        FConfigGeral.CancPreencherMotivo = g_prefixos.motivo;
        FConfigAssinar.Rps = FConfigAssinar.LoteRps = g_prefixos.assinar;
    }
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& n) override
    {
        // Evaluated at every creation of a writer, not once per provider, so the flag has to hold
        // for as long as the notes are being written.
        if (g_prefixos.escritorDoLayout)
            return TZUDaNFSeProviderABRASFv2::CriarGeradorXml(n);
        return std::make_unique<Escritor>(n, *this);
    }
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& n) override { return std::make_unique<Leitor>(n, *this); }
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo m) override
    {
        // The URL is resolved for the method at hand, which lets the local server answer services
        // independently even though the client sends one action for all.
        return std::make_unique<Cliente>(&Componente(), m, GetWebServiceURL(m), QStringLiteral("POST"));
    }
};

class Componente : public TZUDaNFSeX {
protected:
    // Overriding the creation here means Cidade is used whatever provider the city table names.
    std::shared_ptr<IZUDaNFSeXProvider> CriarProvider() override { return TZUDaNFSeXProvider::Criar<Cidade>(this); }
};

// One test's surroundings: a temporary folder, a local server and a component configured to use
// both. Members are destroyed in reverse order, so the component goes first, while the server and
// the folder still exist. Keep nfse declared last.
struct Ambiente {
    QTemporaryDir pasta;
    FakeServidorMunicipal servidor;
    Componente nfse;
    explicit Ambiente(int rps = 1)
    {
        TConfiguracoesNFSe& c = nfse.Configuracoes();
        // Both paths lie inside the temporary folder, so saved files disappear with the Ambiente
        // and the signature test can find them by walking that folder.
        c.Arquivos().setPathSalvar(pasta.filePath(QStringLiteral("salvar")));
        c.Arquivos().PathGer = pasta.filePath(QStringLiteral("nfse"));
        // Written with punctuation on purpose of the checks: requests must carry the bare digits,
        // 11222333000181.
        c.Geral().Emitente.CNPJ = QStringLiteral("11.222.333/0001-81");
        // The "<" makes escaping visible. Raw requests must show 12&lt;3, a parsed one gives back
        // 12<3, and the Id of a cancellation keeps just the digits, 123.
        c.Geral().Emitente.InscMun = QStringLiteral("12<3");
        // With both follow-up queries off, an emission or a cancellation makes a single request.
        // The tests that count requests, or that register a reply for one service only, rely on
        // this.
        c.Geral().ConsultaLoteAposEnvio = false;
        c.Geral().ConsultaAposCancelar = false;
        // The row names Ginfes as provider, yet Componente still creates Cidade. The table is
        // handed over before SetCodigoMunicipio selects the city it describes.
        servidor.configurar(nfse, servidor.tabelaMunicipio(3106200, QStringLiteral("Belo Horizonte"), QStringLiteral("MG"),
                                                            QStringLiteral("Ginfes")));
        c.Geral().SetCodigoMunicipio(3106200);
        // Numbers start at 7: one RPS gives 7, two give 7 and 8, and zero leaves the list empty.
        // Replies built with comp("301", "7") therefore belong to the first note, and those naming
        // RPS 8 to the second.
        for (int i = 0; i < rps; ++i)
            nfse.NotasFiscais().New().NFSe().IdentificacaoRps.Numero = QString::number(7 + i);
    }
    QStringList erros() { return codigos(nfse.WebService().Emite); }
    // Keeps the order of the list and any repetition, so comparing the result with an expected
    // list also checks in which order the errors were raised.
    static QStringList codigos(const TNFSeWebserviceResponse& r)
    {
        QStringList l;
        for (const TNFSeEventoCollectionItem& i : r.Erros)
            l << i.Codigo;
        return l;
    }
    // The body of the last request a service received. It is empty when the service was not
    // called, so a test looking for text in it fails with a message instead of reading past the
    // end of the list.
    QString pedido(const char* servico)
    {
        const QList<testing::PedidoMunicipal> p = servidor.pedidos(QString::fromLatin1(servico));
        return p.isEmpty() ? QString() : p.last().mensagem;
    }
};

// Builds one note of a reply. Number 301 yields Id N301 and verification code V301. With an RPS
// number the declaration identifies the RPS, in series A; with an empty one the declaration stays
// empty, and the note can only be matched by its own number.
QString comp(const QString& numero, const QString& rps)
{
    // The RPS number is already filled in here, before decl is placed in the outer text. The outer
    // arg call takes both values at once, so its markers are replaced in a single pass.
    const QString decl = rps.isEmpty() ? QString()
                                       : QStringLiteral("<Rps><IdentificacaoRps><Numero>%1</Numero><Serie>A</Serie>"
                                                        "</IdentificacaoRps></Rps>").arg(rps);
    return QStringLiteral("<CompNfse><Nfse><InfNfse Id=\"N%1\"><Numero>%1</Numero><CodigoVerificacao>V%1</CodigoVerificacao>"
                          "<DataEmissao>2025-03-05T10:00:00</DataEmissao><DeclaracaoPrestacaoServico>"
                          "<InfDeclaracaoPrestacaoServico>%2</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico>"
                          "</InfNfse></Nfse></CompNfse>")
        .arg(numero, decl);
}

// Namespace declaration for the root of a reply. It is given as an argument to the templates
// because it is already expanded and needs no further substitution.
const QString kAttr = QStringLiteral("xmlns=\"%1\"").arg(kNs);

// Runs the same single RPS through the sending modes and checks three things in each: which
// service is called, how the request is framed, and whether the notes in the reply are taken. The
// test mode uses the asynchronous envelope but goes to its own service.
TEST(NFSeABRASFv2, EmissaoPorModo)
{
    struct Caso {
        TmodoEnvio modo;
        const char* servico;
        const char* envio;
        const char* resposta;
        // True when the RPS travels inside LoteRps; the single mode puts it directly below the
        // root.
        bool lote;
        // True when ListaNfse is read from the reply. The server returns the same list in every
        // case, so a false here proves that the list was ignored and not merely absent.
        bool leLista;
    } casos[] = {
        {TmodoEnvio::meLoteSincrono, "RecepcionarSincrono", "EnviarLoteRpsSincronoEnvio", "EnviarLoteRpsSincronoResposta", true, true},
        {TmodoEnvio::meLoteAssincrono, "Recepcionar", "EnviarLoteRpsEnvio", "EnviarLoteRpsResposta", true, false},
        {TmodoEnvio::meUnitario, "GerarNFSe", "GerarNfseEnvio", "GerarNfseResposta", false, true},
        {TmodoEnvio::meTeste, "TesteEnvio", "EnviarLoteRpsEnvio", "EnviarLoteRpsResposta", true, false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.servico);
        Ambiente a;
        // the asynchronous reply carries a list too: it must not be read
        a.servidor.responder(QString::fromLatin1(k.servico), Transporte::Soap11,
                             QStringLiteral("<%1 %2><DataRecebimento>2025-03-05T09:00:00</DataRecebimento>"
                                            "<Protocolo>P-1</Protocolo><ListaNfse>%3</ListaNfse></%1>")
                                 .arg(QLatin1String(k.resposta), kAttr, comp(QStringLiteral("301"), QStringLiteral("7"))));
        // The reply must be registered before this call, since the request is made and its answer
        // read within it.
        a.nfse.Emitir(QStringLiteral("9"), k.modo, false);
        const TNFSeEmiteResponse& e = a.nfse.WebService().Emite;
        // The streamed text is evaluated only when the assertion fails, that is, when there is at
        // least one error, so indexing Erros[0] is within range.
        ASSERT_TRUE(a.erros().isEmpty()) << e.Erros[0].Descricao.toStdString();
        EXPECT_TRUE(e.Sucesso);
        EXPECT_EQ(e.Protocolo, QStringLiteral("P-1"));
        const QList<testing::PedidoMunicipal> pedidos = a.servidor.pedidos(QString::fromLatin1(k.servico));
        // A fatal assertion, because the lines below index the first request.
        ASSERT_EQ(pedidos.size(), 1);
        const XmlDocument d = XmlDocument::parse(pedidos[0].mensagem);
        const XmlNode raiz = d.root();
        EXPECT_EQ(raiz.localName(), QLatin1String(k.envio));
        EXPECT_EQ(raiz.namespaceUri(), kNs);
        if (k.lote) {
            const XmlNode lote = raiz.childByLocalName(QStringLiteral("LoteRps"));
            // The Id is derived from the lot number passed to Emitir: "9" becomes "Lote_9".
            EXPECT_EQ(lote.attribute(QStringLiteral("Id")).value_or(QString()), QStringLiteral("Lote_9"));
            EXPECT_EQ(lote.attribute(QStringLiteral("versao")).value_or(QString()), QStringLiteral("2.00"));
            EXPECT_EQ(lote.childByLocalName(QStringLiteral("NumeroLote")).text(), QStringLiteral("9"));
            EXPECT_EQ(lote.childByLocalName(QStringLiteral("CpfCnpj")).childByLocalName(QStringLiteral("Cnpj")).text(),
                      QStringLiteral("11222333000181"));
            // Compared after parsing, so the escaped text has become the configured value again.
            EXPECT_EQ(lote.childByLocalName(QStringLiteral("InscricaoMunicipal")).text(), QStringLiteral("12<3"));
            EXPECT_EQ(lote.childByLocalName(QStringLiteral("QuantidadeRps")).text(), QStringLiteral("1"));
            const XmlNode rps = lote.childByLocalName(QStringLiteral("ListaRps")).childByLocalName(QStringLiteral("Rps"));
            EXPECT_TRUE(rps.childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico")));
        } else {
            EXPECT_FALSE(raiz.childByLocalName(QStringLiteral("LoteRps")));
            EXPECT_TRUE(raiz.childByLocalName(QStringLiteral("Rps")).childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico")));
        }
        if (k.leLista) {
            // Number and code come from the single note in the list. The summary's RPS number and
            // series come from the declaration inside it, and RPS 7 ties the reply to the
            // component's first note, which receives the number 301.
            EXPECT_EQ(e.NumeroNota, QStringLiteral("301"));
            EXPECT_EQ(e.CodigoVerificacao, QStringLiteral("V301"));
            ASSERT_EQ(e.Resumos.Count(), 1);
            EXPECT_EQ(e.Resumos[0].NumeroRps, QStringLiteral("7"));
            EXPECT_EQ(e.Resumos[0].SerieRps, QStringLiteral("A"));
            EXPECT_EQ(a.nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
            EXPECT_FALSE(e.Resumos[0].NomeArq.isEmpty());
        } else {
            EXPECT_EQ(e.Resumos.Count(), 0);
            EXPECT_TRUE(e.NumeroNota.isEmpty());
        }
    }
}

// Refusals made before any request. An empty list gives X002, joined by X005 in the lot mode. The
// limit is 50 RPS for a lot and 1 for the single mode, so the table goes one over in both: 51 and
// 2. A missing lot number gives X111 even in the single mode, whose request has no LoteRps.
TEST(NFSeABRASFv2, ChecagensDoEnvio)
{
    struct Caso {
        TmodoEnvio modo;
        const char* lote;
        int rps;
        QStringList codigos;
        // The exact description of the first error, or null to check the codes alone.
        const char* texto;
    } casos[] = {
        {TmodoEnvio::meLoteSincrono, "1", 0, {QStringLiteral("X002"), QStringLiteral("X005")}, nullptr},
        {TmodoEnvio::meLoteAssincrono, "1", 51, {QStringLiteral("X003")},
         "Conjunto de RPS transmitidos (máximo de 50 RPS) excedido. Quantidade atual: 51"},
        {TmodoEnvio::meUnitario, "1", 2, {QStringLiteral("X003")},
         "Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: 2"},
        {TmodoEnvio::meUnitario, "1", 0, {QStringLiteral("X002")}, nullptr},
        {TmodoEnvio::meUnitario, "", 1, {QStringLiteral("X111")}, "Número do Lote não informado."},
        {TmodoEnvio::meLoteSincrono, "", 1, {QStringLiteral("X111")}, nullptr},
    };
    for (const Caso& k : casos) {
        Ambiente a(k.rps);
        a.nfse.Emitir(QString::fromLatin1(k.lote), k.modo, false);
        EXPECT_EQ(a.erros(), k.codigos) << k.rps;
        if (k.texto) {
            EXPECT_EQ(a.nfse.WebService().Emite.Erros[0].Descricao, QString::fromUtf8(k.texto));
        }
        // No service at all may have been called, hence the query without a service name.
        EXPECT_TRUE(a.servidor.pedidos().isEmpty());
        EXPECT_FALSE(a.nfse.WebService().Emite.Sucesso);
    }
}

// Pins how the synchronous reply is sorted into errors, alerts, summaries and protocol. A reply
// without ListaNfse adds X202 after any errors of the municipality's own, and an empty list gives
// X203. The protocol is kept in both cases.
TEST(NFSeABRASFv2, LeituraDaResposta)
{
    // Two messages with different fates: L000 has a text and becomes an alert, not an error, while
    // E10 has a code but no text and is dropped. The case expects one alert, no errors and the
    // note still read.
    const QString l000 = QStringLiteral("<ListaMensagemRetorno><MensagemRetorno><Codigo>L000</Codigo><Mensagem>Aviso</Mensagem>"
                                        "</MensagemRetorno><MensagemRetorno><Codigo>E10</Codigo></MensagemRetorno>"
                                        "</ListaMensagemRetorno>");
    struct Caso {
        const char* nome;
        QString corpo;
        QStringList erros;
        QStringList alertas;
        // How many notes were taken from the list. An item without Nfse ends the reading with no
        // error: in the last case note 301 is read, the second item stops the loop and 303 is not
        // reached, which leaves 1.
        int resumos;
        QString protocolo;
    } casos[] = {
        {"sem lista", QStringLiteral("<Protocolo>P</Protocolo>"), {QStringLiteral("X202")}, {}, 0, QStringLiteral("P")},
        {"lista vazia", QStringLiteral("<Protocolo>P</Protocolo><ListaNfse/>"), {QStringLiteral("X203")}, {}, 0,
         QStringLiteral("P")},
        {"alerta L000, mensagem sem texto largada", l000 + QStringLiteral("<ListaNfse>") + comp("301", "7") + "</ListaNfse>",
         {}, {QStringLiteral("L000")}, 1, {}},
        {"erro", QStringLiteral("<ListaMensagemRetorno><MensagemRetorno><Codigo>E4</Codigo><Mensagem>RPS já informado."
                                "</Mensagem><Correcao>Outro</Correcao></MensagemRetorno></ListaMensagemRetorno>"),
         {QStringLiteral("E4"), QStringLiteral("X202")}, {}, 0, {}},
        {"mensagem solta", QStringLiteral("<MensagemRetorno><Codigo>E5</Codigo><Mensagem>Falhou</Mensagem></MensagemRetorno>"),
         {QStringLiteral("E5"), QStringLiteral("X202")}, {}, 0, {}},
        {"alerta sem código", QStringLiteral("<ListaMensagemAlertaRetorno><MensagemRetorno><Mensagem>Atenção</Mensagem>"
                                             "</MensagemRetorno></ListaMensagemAlertaRetorno><ListaNfse>")
                                  + comp("301", "7") + "</ListaNfse>",
         {}, {QString()}, 1, {}},
        {"segunda nota pelo número da NFS-e", QStringLiteral("<ListaNfse>") + comp("301", "7") + comp("302", {})
                                                  + "</ListaNfse>",
         {}, {}, 2, {}},
        {"segunda sem Nfse para em silêncio", QStringLiteral("<ListaNfse>") + comp("301", "7")
                                                  + "<CompNfse><Outra/></CompNfse>" + comp("303", "8") + "</ListaNfse>",
         {}, {}, 1, {}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        Ambiente a(2);
        // The list holds RPS 7 and 8. Giving the second its note number beforehand lets a reply
        // for 302 that names no RPS find it by that number.
        a.nfse.NotasFiscais().Items(1).NFSe().Numero = QStringLiteral("302");
        a.servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                             QStringLiteral("<EnviarLoteRpsSincronoResposta %1>%2</EnviarLoteRpsSincronoResposta>")
                                 .arg(kAttr, k.corpo));
        a.nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteSincrono, false);
        const TNFSeEmiteResponse& e = a.nfse.WebService().Emite;
        EXPECT_EQ(a.erros(), k.erros);
        QStringList alertas;
        for (const TNFSeEventoCollectionItem& i : e.Alertas)
            alertas << i.Codigo;
        EXPECT_EQ(alertas, k.alertas);
        EXPECT_EQ(e.Resumos.Count(), k.resumos);
        EXPECT_EQ(e.Protocolo, k.protocolo);
        // Success follows the errors alone; the cases with alerts still succeed.
        EXPECT_EQ(e.Sucesso, k.erros.isEmpty());
        if (k.resumos == 2) {
            EXPECT_EQ(a.nfse.NotasFiscais().Count(), 2) << "matched, not added";
            EXPECT_EQ(a.nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
            // The second note's declaration was empty, so its summary has no RPS number even
            // though the note was matched.
            EXPECT_TRUE(e.Resumos[1].NumeroRps.isEmpty());
        }
    }
}

// Every element of a reply under the prefix `px`, bound to the layout's namespace on the root.
QString prefixada(const QString& xml, const QString& px)
{
    QString r = xml;
    // Matches the start of opening and closing tags only: "<Nfse>" becomes "<ns2:Nfse>" and
    // "</Nfse>" becomes "</ns2:Nfse>". Attributes such as Id are left without a prefix because no
    // "<" precedes them.
    r.replace(QRegularExpression(QStringLiteral("<(/?)([A-Za-z])")), QStringLiteral("<\\1") + px + QStringLiteral(":\\2"));
    // Turns the default declaration on the root into one for the prefix. Without it the prefixed
    // elements would have an undeclared prefix and the reply would not be namespace-well-formed.
    r.replace(QStringLiteral(" xmlns="), QStringLiteral(" xmlns:") + px + QLatin1Char('='));
    return r;
}

// Replies written with a prefix of the municipality's choosing read as those without one.
TEST(NFSeABRASFv2, RespostaComPrefixo)
{
    const QString sucesso = QStringLiteral("<EnviarLoteRpsSincronoResposta %1><Protocolo>P</Protocolo><ListaNfse>%2"
                                           "</ListaNfse></EnviarLoteRpsSincronoResposta>")
                                .arg(kAttr, comp("301", "7"));
    const QString falha = QStringLiteral("<EnviarLoteRpsSincronoResposta %1><ListaMensagemRetorno><MensagemRetorno>"
                                         "<Codigo>E4</Codigo><Mensagem>RPS já informado.</Mensagem></MensagemRetorno>"
                                         "<MensagemRetorno><Codigo>E160</Codigo><Mensagem>Outro.</Mensagem>"
                                         "</MensagemRetorno></ListaMensagemRetorno></EnviarLoteRpsSincronoResposta>")
                              .arg(kAttr);
    // The empty prefix sends the reply unchanged and serves as the reference for the two prefixed
    // runs.
    for (const char* px : {"", "ns2", "nfse"}) {
        SCOPED_TRACE(px);
        // Returns the whole Ambiente on the heap, since it cannot be copied and the caller still
        // has to inspect its component after the emission.
        const auto emitir = [&](const QString& corpo) {
            auto a = std::make_unique<Ambiente>();
            a->servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                                  *px ? prefixada(corpo, QString::fromLatin1(px)) : corpo);
            a->nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteSincrono, false);
            return a;
        };
        const auto ok = emitir(sucesso);
        EXPECT_TRUE(ok->erros().isEmpty()) << ok->erros().join(u',').toStdString();
        EXPECT_EQ(ok->nfse.WebService().Emite.Protocolo, QStringLiteral("P"));
        ASSERT_EQ(ok->nfse.WebService().Emite.Resumos.Count(), 1);
        EXPECT_EQ(ok->nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
        const auto erro = emitir(falha);
        // The municipality's messages come first, in the order of the reply; X202 is added after
        // them because this reply has no ListaNfse.
        EXPECT_EQ(erro->erros(), (QStringList{QStringLiteral("E4"), QStringLiteral("E160"), QStringLiteral("X202")}));
        EXPECT_EQ(erro->nfse.WebService().Emite.Erros[0].Descricao, QStringLiteral("RPS já informado."));
    }
}

// xmlsec1 on a saved file whose `elemento` carries the Id; empty when the signature holds.
QString errosAssinatura(const QString& arquivo, const char* elemento)
{
    QProcess p;
    // Merges standard error into the output, so the text returned on failure includes what xmlsec1
    // reports there.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // A signature refers to its element by Id, but without a DTD nothing marks that attribute as
    // an identifier. The --id-attr option does so for the element given as namespace, colon and
    // local name. The certificate chain is checked against the test CA.
    p.start(QStringLiteral("xmlsec1"), {QStringLiteral("--verify"), QStringLiteral("--id-attr:Id"),
                                         kNs + QLatin1Char(':') + QLatin1String(elemento), QStringLiteral("--trusted-pem"),
                                         fiscal::testing::pki().caFile, arquivo});
    // Also false when the program could not be started, so a machine without xmlsec1 gets a
    // non-empty result and a failing test, not a silent pass.
    if (!p.waitForFinished(60000))
        return QStringLiteral("xmlsec1 não terminou");
    return p.exitCode() == 0 ? QString() : QString::fromLocal8Bit(p.readAll());
}

// An emission with the web-service password set: the saved files are the documents as signed and
// answered (a date holding the password's digits too), and none of them holds the password.
TEST(NFSeABRASFv2, ArquivosSalvosComSenhaConferemEGuardamNenhumSegredo)
{
    // The first password is distinctive, so finding it in a file means it leaked. The second,
    // 2025, also occurs in the dates of the reply: blanking out the password's digits wherever
    // they appear would damage those dates, which the check on DataEmissao would catch.
    for (const char* senha : {"S3nh@Secreta", "2025"}) {
        SCOPED_TRACE(senha);
        g_prefixos = {};
        g_prefixos.assinar = true;
        Ambiente a;
        TEmitenteConfNFSe& e = a.nfse.Configuracoes().Geral().Emitente;
        e.WSSenha = QString::fromLatin1(senha);
        e.WSFraseSecr = QStringLiteral("frase do emissor");
        // Saving is switched on in the three groups of settings together, so the search below
        // covers the files each of them may write.
        a.nfse.Configuracoes().Arquivos().Salvar = true;
        a.nfse.Configuracoes().Geral().Salvar = true;
        a.nfse.Configuracoes().WebServices().Salvar = true;
        a.servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                             QStringLiteral("<EnviarLoteRpsSincronoResposta %1><Protocolo>P</Protocolo><ListaNfse>%2"
                                            "</ListaNfse></EnviarLoteRpsSincronoResposta>")
                                 .arg(kAttr, comp(QStringLiteral("301"), QStringLiteral("7"))));
        a.nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteSincrono, false);
        ASSERT_TRUE(a.erros().isEmpty()) << a.erros().join(u',').toStdString();
        const TNotaFiscal& nota = a.nfse.NotasFiscais().Items(0);
        QStringList arquivos;
        QDirIterator it(a.pasta.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            arquivos << it.next();
        // Guards the loop below, whose checks would pass without looking at anything if nothing
        // had been saved.
        ASSERT_GE(arquivos.size(), 5) << arquivos.join(u' ').toStdString();
        QString rps;
        for (const QString& caminho : std::as_const(arquivos)) {
            QFile f(caminho);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QString conteudo = QString::fromUtf8(f.readAll());
            // Only the distinctive password is searched for. The other one is legitimately present
            // in the dates, so its absence cannot be required.
            EXPECT_FALSE(conteudo.contains(QStringLiteral("S3nh@Secreta"))) << caminho.toStdString();
            EXPECT_FALSE(conteudo.contains(QStringLiteral("frase do emissor"))) << caminho.toStdString();
            // A mask in place of a value would mean the saved text differs from what was signed or
            // answered.
            EXPECT_FALSE(conteudo.contains(QStringLiteral("****"))) << caminho.toStdString();
            // Remembers the RPS file, whose signature is checked after the loop.
            if (caminho.endsWith(QLatin1String("-rps.xml")))
                rps = caminho;
            if (caminho.endsWith(QLatin1String("-nfse.xml")))
                EXPECT_TRUE(conteudo.contains(QStringLiteral("<DataEmissao>2025-03-05T10:00:00</DataEmissao>")));
        }
        ASSERT_FALSE(rps.isEmpty()) << arquivos.join(u' ').toStdString();
        QFile f(rps);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray salvo = f.readAll();
        // Compares bytes from disk with the XML held by the note. Any rewriting between signing
        // and saving would make this fail, as well as the signature check that follows. A search
        // rather than equality allows for text around the document.
        EXPECT_TRUE(salvo.contains(nota.XmlRps.toUtf8())) << "the saved RPS is the signed one";
        EXPECT_EQ(errosAssinatura(rps, "InfDeclaracaoPrestacaoServico"), QString());
    }
    g_prefixos = {};
}

// A whole RPS as the layout's writer writes it.
void rpsCompleto(TNFSe& n)
{
    // Fills an RPS that the layout's writer accepts as it stands. The cases of
    // ValoresRecusadosAntesDeAssinar start from it and spoil one field, so every value here has to
    // remain acceptable or they would report more than the one error they expect. Number 7 also
    // appears in the expected error text and in the reply.
    n.IdentificacaoRps.Numero = QStringLiteral("7");
    n.IdentificacaoRps.Serie = QStringLiteral("A");
    n.DataEmissao = n.Competencia = QDateTime(QDate(2025, 3, 5), QTime(10, 0));
    n.StatusRps = TStatusRPS::srNormal;
    n.OptanteSimplesNacional = TnfseSimNao::snNao;
    n.IncentivadorCultural = TnfseSimNao::snNao;
    n.Prestador.IdentificacaoPrestador.CpfCnpj = QStringLiteral("11222333000181");
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = QStringLiteral("123456");
    TDadosTomador& t = n.Tomador;
    // Eleven digits, so the customer is written as a Cpf; the provider's fourteen digits above are
    // a CNPJ.
    t.IdentificacaoTomador.CpfCnpj = QStringLiteral("12345678909");
    t.RazaoSocial = QStringLiteral("Cliente Teste");
    t.Endereco.Endereco = QStringLiteral("Av Afonso Pena");
    t.Endereco.Numero = QStringLiteral("1000");
    t.Endereco.Bairro = QStringLiteral("Centro");
    t.Endereco.CodigoMunicipio = QStringLiteral("3106200");
    t.Endereco.UF = QStringLiteral("MG");
    t.Endereco.CEP = QStringLiteral("30130003");
    TDadosServico& s = n.Servico;
    s.ItemListaServico = QStringLiteral("14.01");
    s.Discriminacao = QStringLiteral("Revisao do veiculo");
    s.CodigoMunicipio = QStringLiteral("3106200");
    s.ExigibilidadeISS = TnfseExigibilidadeISS::exiExigivel;
    s.MunicipioIncidencia = 3106200;
    s.Valores.ValorServicos = Decimal::parse(u"150.00");
    s.Valores.Aliquota = Decimal::parse(u"2");
    s.Valores.IssRetido = TnfseSituacaoTributaria::stNormal;
}

// Values the layout's schema refuses are stopped before anything is signed or sent, each naming its
// field; the whole RPS passes.
TEST(NFSeABRASFv2, ValoresRecusadosAntesDeAssinar)
{
    // One spoiled field per case, with the first spoiling nothing. The size cases exceed the
    // limits of 2000 and 150 characters. A CPF made of one blank counts as not given. Letters are
    // removed from the postal code before the check, so 3013A003 is reported as 3013003, seven
    // digits where eight are required.
    struct Caso {
        const char* nome;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*estragar)(TNFSe&);
        const char* erro; // the field the refusal names; null: nothing refused
    } casos[] = {
        {"whole", [](TNFSe&) {}, nullptr},
        {"negative services value", [](TNFSe& n) { n.Servico.Valores.ValorServicos = Decimal::parse(u"-10.00"); },
         "Servico/Valores/ValorServicos (\"-10.00\") deve ser um valor não negativo"},
        {"description over 2000 characters", [](TNFSe& n) { n.Servico.Discriminacao = QString(2500, QLatin1Char('x')); },
         "Servico/Discriminacao"},
        {"CPF of one digit", [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj = QStringLiteral("1"); },
         "Tomador/IdentificacaoTomador/CpfCnpj/Cpf (\"1\") deve ter 11 dígitos"},
        {"empty CPF of the customer", [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj = QStringLiteral(" "); },
         "Tomador/IdentificacaoTomador/CpfCnpj/Cpf não foi informado"},
        {"postal code with letters", [](TNFSe& n) { n.Tomador.Endereco.CEP = QStringLiteral("3013A003"); },
         "Tomador/Endereco/Cep (\"3013003\") deve ter 8 dígitos"},
        {"customer's name over the size", [](TNFSe& n) { n.Tomador.RazaoSocial = QString(151, QLatin1Char('N')); },
         "Tomador/RazaoSocial deve ter no máximo 150 caracteres"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        g_prefixos = {};
        g_prefixos.assinar = true;
        // Needed because Escritor writes only the number, so a bad value in another field would
        // not reach the document. The flag is reset only after the loop, since it is read when the
        // writer is created.
        g_prefixos.escritorDoLayout = true;
        // Starts with no notes, so the complete RPS added next is the only one in the lot.
        Ambiente a(0);
        TNFSe& n = a.nfse.NotasFiscais().New().NFSe();
        rpsCompleto(n);
        c.estragar(n);
        a.servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                             QStringLiteral("<EnviarLoteRpsSincronoResposta %1><Protocolo>P</Protocolo><ListaNfse>%2"
                                            "</ListaNfse></EnviarLoteRpsSincronoResposta>")
                                 .arg(kAttr, comp(QStringLiteral("301"), QStringLiteral("7"))));
        a.nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteSincrono, false);
        const TNFSeEmiteResponse& e = a.nfse.WebService().Emite;
        QStringList textos;
        for (const TNFSeEventoCollectionItem& i : e.Erros)
            textos << i.Codigo + QLatin1Char(' ') + i.Descricao;
        // The unspoiled case shows that the starting RPS passes and is sent once. Without it, the
        // refusals below could come from some other field.
        if (!c.erro) {
            EXPECT_TRUE(textos.isEmpty()) << textos.join(u'\n').toStdString();
            EXPECT_EQ(a.servidor.pedidos(QStringLiteral("RecepcionarSincrono")).size(), 1);
            continue;
        }
        ASSERT_EQ(textos.size(), 1) << textos.join(u'\n').toStdString();
        // The text is the code, the RPS number and then the path of the field, so a user with many
        // RPS can tell which one to correct.
        EXPECT_TRUE(textos[0].startsWith(QStringLiteral("X800 RPS 7: O campo "))) << textos[0].toStdString();
        EXPECT_TRUE(textos[0].contains(QString::fromUtf8(c.erro))) << textos[0].toStdString();
        EXPECT_TRUE(a.servidor.pedidos().isEmpty()) << "nothing is sent";
        // Signing was switched on for this run, so the missing Signature shows that the check
        // happened before it.
        EXPECT_FALSE(a.nfse.NotasFiscais().Items(0).XmlRps.contains(QLatin1String("Signature"))) << "nothing is signed";
    }
    g_prefixos = {};
}

// A reply that cannot be read has to end as an error on the response, not as an exception leaving
// Emitir or as a success.
TEST(NFSeABRASFv2, RespostaVaziaOuQuebrada)
{
    for (const QString& corpo : {QString(), QStringLiteral("<EnviarLoteRpsSincronoResposta")}) {
        Ambiente a;
        a.servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Xml, corpo);
        a.nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteSincrono, false);
        ASSERT_FALSE(a.erros().isEmpty());
        // Either code is accepted for both bodies, so the test does not fix which one belongs to
        // the empty reply and which to the broken one.
        EXPECT_TRUE(a.erros().contains(QStringLiteral("X201")) || a.erros().contains(QStringLiteral("X999")))
            << a.erros().join(u',').toStdString();
    }
}

TEST(NFSeABRASFv2, MolduraComPrefixos)
{
    // Filled by position: "nfse" for the message elements, "tc" for those of the RPS types.
    g_prefixos = {QStringLiteral("nfse"), QStringLiteral("tc")};
    Ambiente a;
    // Can be cleared already, because the provider took its settings while the Ambiente was being
    // constructed.
    g_prefixos = {};
    // The root is called r to show that the reader looks for ListaNfse below the root without
    // requiring a particular root name.
    a.servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                         QStringLiteral("<r %1><ListaNfse>%2</ListaNfse></r>").arg(kAttr, comp("301", "7")));
    a.nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteSincrono, false);
    ASSERT_TRUE(a.erros().isEmpty()) << a.erros().join(u',').toStdString();
    const QString m = a.servidor.pedidos(QStringLiteral("RecepcionarSincrono"))[0].mensagem;
    // one namespace for messages and RPS: only the message prefix is declared, the RPS prefix is used bare
    EXPECT_TRUE(m.contains(QStringLiteral("<nfse:EnviarLoteRpsSincronoEnvio xmlns:nfse=\"%1\">").arg(kNs))) << m.toStdString();
    // The change of prefix happens inside the lot: LoteRps still has the message prefix, while
    // NumeroLote and what follows use the other.
    EXPECT_TRUE(m.contains(QStringLiteral("<nfse:LoteRps Id=\"Lote_9\" versao=\"2.00\"><tc:NumeroLote>9</tc:NumeroLote>")))
        << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("<tc:CpfCnpj><tc:Cnpj>11222333000181</tc:Cnpj></tc:CpfCnpj>")));
}

// Wraps a body in a root bound to the layout's namespace. The three values are substituted in one
// pass, so a marker inside corpo would be left as it is.
QString resposta(const char* raiz, const QString& corpo)
{
    return QStringLiteral("<%1 %2>%3</%1>").arg(QLatin1String(raiz), kAttr, corpo);
}

TEST(NFSeABRASFv2, ConsultaDoLote)
{
    {
        Ambiente a(0);
        // Without a protocol the query stops at X101 and nothing is sent.
        a.nfse.ConsultarLoteRps({});
        EXPECT_EQ(Ambiente::codigos(a.nfse.WebService().ConsultaLoteRps), QStringList{QStringLiteral("X101")});
        EXPECT_TRUE(a.servidor.pedidos().isEmpty());
    }
    g_prefixos.numLoteNaConsulta = true;
    Ambiente a(0);
    g_prefixos = {};
    // A note of a different shape from comp's: the RPS identification sits directly in InfNfse,
    // there is no verification code, and the note is both cancelled and replaced by 306. It covers
    // the second place where the RPS number is looked for.
    const QString canceladaESubstituida = QStringLiteral(
        "<CompNfse><Nfse><InfNfse><Numero>305</Numero><IdentificacaoRps><Numero>9</Numero></IdentificacaoRps></InfNfse>"
        "</Nfse><NfseCancelamento><Confirmacao><DataHora>2025-03-06T08:00:00</DataHora></Confirmacao></NfseCancelamento>"
        "<NfseSubstituicao><SubstituicaoNfse><NfseSubstituidora>306</NfseSubstituidora></SubstituicaoNfse>"
        "</NfseSubstituicao></CompNfse>");
    a.servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11,
                         resposta("ConsultarLoteRpsResposta", QStringLiteral("<Situacao>4</Situacao><ListaNfse>")
                                                                  + comp(QStringLiteral("301"), QStringLiteral("7"))
                                                                  + canceladaESubstituida + QStringLiteral("</ListaNfse>")));
    a.nfse.ConsultarLoteRps(QStringLiteral("P-1"), QStringLiteral("9"));
    const TNFSeConsultaLoteRpsResponse& r = a.nfse.WebService().ConsultaLoteRps;
    ASSERT_TRUE(Ambiente::codigos(r).isEmpty()) << r.Erros[0].Descricao.toStdString();
    // Checked on the raw text, hence the escaped registration. NumeroLote appears because its flag
    // was set before this Ambiente was created.
    EXPECT_TRUE(a.pedido("ConsultarLote").contains(
        QStringLiteral("<Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>12&lt;3"
                       "</InscricaoMunicipal></Prestador><Protocolo>P-1</Protocolo><NumeroLote>9</NumeroLote>")))
        << a.pedido("ConsultarLote").toStdString();
    EXPECT_EQ(r.Situacao, QStringLiteral("4"));
    ASSERT_EQ(r.Resumos.Count(), 2);
    EXPECT_EQ(r.Resumos[0].NumeroRps, QStringLiteral("7")) << "from the declaration";
    EXPECT_EQ(r.Resumos[1].NumeroRps, QStringLiteral("9")) << "straight from InfNfse";
    // The response has a single code for the whole list, and a later note overwrites it. The last
    // note here has none, so the result is empty and not V301.
    EXPECT_EQ(r.CodigoVerificacao, QString()) << "the last note's";
    EXPECT_TRUE(r.SucessoCanc);
    EXPECT_EQ(r.NumNotaSubstituidora, QStringLiteral("306"));
    // The note is cancelled as well as replaced, and the description given is that of the
    // replacement.
    EXPECT_EQ(r.DescSituacao, QStringLiteral("Nota Substituida"));
    // The list was empty, so both notes were added from the reply.
    EXPECT_EQ(a.nfse.NotasFiscais().Count(), 2);

    // Replies with something missing. A broken document gives X999 and situation 3. A good note
    // followed by an empty CompNfse gives X203 and situation 4, and the first note is kept. No
    // list at all gives X202 and leaves the situation empty.
    struct Caso {
        QString corpo;
        QStringList erros;
        QString situacao;
        int notas;
    } casos[] = {
        {QStringLiteral("<ConsultarLoteRpsResposta"), {QStringLiteral("X999")}, QStringLiteral("3"), 0},
        {resposta("ConsultarLoteRpsResposta", QStringLiteral("<ListaNfse>") + comp(QStringLiteral("301"), QStringLiteral("7"))
                                                  + QStringLiteral("<CompNfse/></ListaNfse>")),
         {QStringLiteral("X203")}, QStringLiteral("4"), 1},
        {resposta("ConsultarLoteRpsResposta", {}), {QStringLiteral("X202")}, QString(), 0},
    };
    for (const Caso& k : casos) {
        Ambiente b(0);
        b.servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11, k.corpo);
        b.nfse.ConsultarLoteRps(QStringLiteral("P-1"));
        const TNFSeConsultaLoteRpsResponse& q = b.nfse.WebService().ConsultaLoteRps;
        EXPECT_EQ(Ambiente::codigos(q), k.erros);
        EXPECT_EQ(q.Situacao, k.situacao);
        EXPECT_EQ(b.nfse.NotasFiscais().Count(), k.notas);
    }
}

TEST(NFSeABRASFv2, ConsultaPorRps)
{
    Ambiente a(2);
    // With no RPS number the query stops at X102. The same component is then used for a valid
    // query, whose error list must be empty, so the earlier error may not linger.
    a.nfse.ConsultarNFSePorRps({}, {}, {});
    EXPECT_EQ(Ambiente::codigos(a.nfse.WebService().ConsultaNFSeporRps), QStringList{QStringLiteral("X102")});
    a.servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                         resposta("ConsultarNfseRpsResposta", comp(QStringLiteral("302"), QStringLiteral("8"))));
    a.nfse.ConsultarNFSePorRps(QStringLiteral("8"), {}, {});
    const TNFSeConsultaNFSeporRpsResponse& r = a.nfse.WebService().ConsultaNFSeporRps;
    ASSERT_TRUE(Ambiente::codigos(r).isEmpty()) << r.Erros[0].Descricao.toStdString();
    // The series and type were not given, yet they are written as empty elements and not left out.
    EXPECT_TRUE(a.pedido("ConsultarNFSeRps")
                    .contains(QStringLiteral("<IdentificacaoRps><Numero>8</Numero><Serie/><Tipo/>"
                                             "</IdentificacaoRps><Prestador>")))
        << a.pedido("ConsultarNFSeRps").toStdString();
    EXPECT_EQ(r.NumeroNota, QStringLiteral("302"));
    EXPECT_EQ(r.CodigoVerificacao, QStringLiteral("V302"));
    // The reply names RPS 8, which is the second of the two notes in the list. That note receives
    // the number 302 and no third one is added.
    ASSERT_EQ(a.nfse.NotasFiscais().Count(), 2) << "the RPS's note takes it";
    EXPECT_EQ(a.nfse.NotasFiscais().Items(1).NFSe().Numero, QStringLiteral("302"));
}

TEST(NFSeABRASFv2, ConsultasDeNFSe)
{
    const QDateTime ini(QDate(2025, 3, 1), QTime(0, 0));
    const QDateTime fim(QDate(2025, 3, 31), QTime(0, 0));
    // The note stands directly below the root. The queries disagree on this shape: the range query
    // answers X202, while the query of services taken reads the note from the root.
    const QString semLista = resposta("Resposta", comp(QStringLiteral("301"), QStringLiteral("7")));
    const QString comLista = resposta("Resposta", QStringLiteral("<ListaNfse>") + comp(QStringLiteral("301"), QStringLiteral("7"))
                                                      + comp(QStringLiteral("302"), {}) + QStringLiteral("</ListaNfse>"));
    // Each case calls one query and checks a part of its request. A range whose ends are equal
    // once the punctuation is removed, "1.234" and "1234", is sent without NumeroNfseFinal. A
    // period with only its initial date is left out altogether.
    struct Caso {
        const char* nome;
        // A std::function and not a plain pointer, because some of the lambdas capture the dates.
        std::function<void(TZUDaNFSeX&)> consultar;
        const char* servico;
        QString resposta;
        QString contem;
        QString naoContem;
        QStringList erros;
        int notas;
    } casos[] = {
        {"faixa de um número só", [](TZUDaNFSeX& n) { n.ConsultarNFSePorFaixa(QStringLiteral("1.234"), QStringLiteral("1234"), 2); },
         "ConsultarNFSePorFaixa", comLista,
         QStringLiteral("<ConsultarNfseFaixaEnvio xmlns=\"%1\"><Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
                        "<InscricaoMunicipal>12&lt;3</InscricaoMunicipal></Prestador><Faixa><NumeroNfseInicial>1234"
                        "</NumeroNfseInicial></Faixa><Pagina>2</Pagina></ConsultarNfseFaixaEnvio>").arg(kNs),
         QStringLiteral("NumeroNfseFinal"), {}, 2},
        {"faixa sem lista", [](TZUDaNFSeX& n) { n.ConsultarNFSePorFaixa(QStringLiteral("1"), QStringLiteral("5")); },
         "ConsultarNFSePorFaixa", semLista, QStringLiteral("<NumeroNfseFinal>5</NumeroNfseFinal>"), {},
         {QStringLiteral("X202")}, 0},
        {"prestados com só a data inicial",
         [ini](TZUDaNFSeX& n) { n.ConsultarNFSeServicoPrestadoPorPeriodo(ini, {}, 1, TtpPeriodo::tpEmissao); },
         "ConsultarNFSeServicoPrestado", comLista, QStringLiteral("</Prestador><Pagina>1</Pagina>"), QStringLiteral("Periodo"),
         {}, 2},
        {"prestados por tomador na competência",
         [ini, fim](TZUDaNFSeX& n) {
             // The empty second argument leaves InscricaoMunicipal out of Tomador, which then has
             // only the CpfCnpj.
             n.ConsultarNFSeServicoPrestadoPorTomador(QStringLiteral("123.456.789-09"), {}, 1, ini, fim,
                                                      TtpPeriodo::tpCompetencia);
         },
         "ConsultarNFSeServicoPrestado", comLista,
         QStringLiteral("<PeriodoCompetencia><DataInicial>2025-03-01</DataInicial><DataFinal>2025-03-31</DataFinal>"
                        "</PeriodoCompetencia><Tomador><CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj></Tomador>"),
         {}, {}, 2},
        {"tomados sem lista leem a raiz",
         [ini, fim](TZUDaNFSeX& n) {
             // Here the issuer is the one asking, so its data goes into Consulente, and Prestador
             // holds the company passed in, with its registration 55.
             n.ConsultarNFSeServicoTomadoPorPrestador(QStringLiteral("99.888.777/0001-66"), QStringLiteral("55"), 1, ini,
                                                      fim, TtpPeriodo::tpEmissao);
         },
         "ConsultarNFSeServicoTomado", semLista,
         QStringLiteral("<ConsultarNfseServicoTomadoEnvio xmlns=\"%1\"><Consulente><CpfCnpj><Cnpj>11222333000181</Cnpj>"
                        "</CpfCnpj><InscricaoMunicipal>12&lt;3</InscricaoMunicipal></Consulente><PeriodoEmissao>"
                        "<DataInicial>2025-03-01</DataInicial><DataFinal>2025-03-31</DataFinal></PeriodoEmissao>"
                        "<Prestador><CpfCnpj><Cnpj>99888777000166</Cnpj></CpfCnpj><InscricaoMunicipal>55"
                        "</InscricaoMunicipal></Prestador><Pagina>1</Pagina>").arg(kNs),
         {}, {}, 1},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // Starts with three notes so that the count below shows they were discarded: only what the
        // reply brought remains, which is none in the X202 case.
        Ambiente a(3);
        a.servidor.responder(QString::fromLatin1(k.servico), Transporte::Soap11, k.resposta);
        k.consultar(a.nfse);
        const TNFSeConsultaNFSeResponse& r = a.nfse.WebService().ConsultaNFSe;
        EXPECT_EQ(Ambiente::codigos(r), k.erros);
        const QString m = a.pedido(k.servico);
        EXPECT_TRUE(m.contains(k.contem)) << m.toStdString();
        // The check is skipped for an empty text, since every string contains the empty one and
        // the assertion would always fail.
        if (!k.naoContem.isEmpty()) {
            EXPECT_FALSE(m.contains(k.naoContem)) << m.toStdString();
        }
        EXPECT_EQ(a.nfse.NotasFiscais().Count(), k.notas) << "the list starts empty";
        if (k.notas == 2) {
            EXPECT_EQ(a.nfse.NotasFiscais().Items(1).NFSe().Numero, QStringLiteral("302"));
            EXPECT_EQ(r.Resumos.Count(), 2);
        }
    }
    Ambiente a;
    // The query by key ends in X001 without a request.
    a.nfse.ConsultarNFSePorChave(QStringLiteral("3106200"));
    EXPECT_EQ(Ambiente::codigos(a.nfse.WebService().ConsultaNFSe), QStringList{QStringLiteral("X001")});
    EXPECT_TRUE(a.servidor.pedidos().isEmpty());
}

QString respostaCancelamento(const QString& pedido, const QString& confirmacao)
{
    // The request's Pedido is placed in the confirmation first, and the result then goes into the
    // surrounding elements.
    return resposta("CancelarNfseResposta",
                    QStringLiteral("<RetCancelamento><NfseCancelamento>%1</NfseCancelamento></RetCancelamento>")
                        .arg(confirmacao.arg(pedido)));
}

// A reply counts as a cancellation only when it has a DataHora, found either inside Confirmacao or
// directly in NfseCancelamento. Without it there is no error, but the situation and success stay
// empty and no document is saved.
TEST(NFSeABRASFv2, Cancelamento)
{
    struct Caso {
        const char* nome;
        QString confirmacao; // %1 takes the request's Pedido
        QString situacao;
        // True when the cancellation is confirmed and its document must have been written to disk.
        bool documento;
    } casos[] = {
        {"com Confirmacao", QStringLiteral("<Confirmacao>%1<DataHora>2025-03-06T08:00:00</DataHora></Confirmacao>"),
         QStringLiteral("Cancelado"), true},
        {"DataHora direto no NfseCancelamento", QStringLiteral("%1<DataHora>2025-03-06T08:00:00</DataHora>"),
         QStringLiteral("Cancelado"), true},
        {"sem data", QStringLiteral("<Confirmacao>%1</Confirmacao>"), QString(), false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        Ambiente a(0);
        // The reply is computed from the request, since it has to return the very Pedido that was
        // sent. The lambda captures by reference, which holds because it runs during CancelarNFSe,
        // within this iteration.
        a.servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11,
                             [&](const testing::PedidoMunicipal& p) -> QString {
                                 const XmlDocument d = XmlDocument::parse(p.mensagem);
                                 return respostaCancelamento(QString::fromUtf8(XmlDocument::elementToXml(
                                                                 d.root().childByLocalName(QStringLiteral("Pedido")))),
                                                             k.confirmacao);
                             });
        TInfCancelamento canc;
        canc.NumeroNFSe = QStringLiteral("301");
        canc.CodCancelamento = QStringLiteral("1");
        // Reason, series and verification code are filled in so that the assertion on the request
        // can show they are left out by default. The city code, in contrast, is sent.
        canc.MotCancelamento = QStringLiteral("Erro");
        canc.SerieNFSe = QStringLiteral("A");
        canc.CodVerificacao = QStringLiteral("V301");
        canc.CodMunicipio = 3106200;
        a.nfse.CancelarNFSe(canc);
        const TNFSeCancelaNFSeResponse& r = a.nfse.WebService().CancelaNFSe;
        ASSERT_TRUE(Ambiente::codigos(r).isEmpty()) << r.Erros[0].Descricao.toStdString();
        const QString& m = r.ArquivoEnvio;
        // The Id joins the digits of the CNPJ, of the municipal registration and of the note:
        // 11222333000181, then 123 from "12<3", then 301.
        EXPECT_TRUE(m.contains(QStringLiteral(
            "<Pedido><InfPedidoCancelamento Id=\"Canc_11222333000181123301\" xmlns=\"%1\"><IdentificacaoNfse><Numero>301</Numero>"
            "<CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>12&lt;3</InscricaoMunicipal>"
            "<CodigoMunicipio>3106200</CodigoMunicipio></IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento>"
            "</InfPedidoCancelamento></Pedido>").arg(kNs)))
            << "no series, reason or code by default: " << m.toStdString();
        EXPECT_EQ(r.RetCancelamento.Situacao, k.situacao);
        EXPECT_EQ(r.RetCancelamento.Sucesso, k.documento ? QStringLiteral("Sim") : QString());
        // Read from the Pedido in the reply, and expected even in the case without a date, where
        // the cancellation itself is not confirmed.
        EXPECT_EQ(r.RetCancelamento.Pedido.InfID.ID, QStringLiteral("Canc_11222333000181123301"));
        EXPECT_EQ(r.RetCancelamento.Pedido.IdentificacaoNfse.Cnpj, QStringLiteral("11222333000181"));
        EXPECT_EQ(r.RetCancelamento.Pedido.IdentificacaoNfse.CodigoMunicipio, QStringLiteral("3106200"));
        EXPECT_EQ(r.PathNome.isEmpty(), !k.documento);
        if (k.documento) {
            EXPECT_TRUE(r.PathNome.endsWith(QLatin1String("Canc_11222333000181123301-procCancNFSe.xml")));
            QFile f(r.PathNome);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // The saved file is not the reply as received: its root is Cancelamento in the
            // layout's namespace, with Pedido and DataHora directly below it. The result is the
            // same whether or not the reply had a Confirmacao.
            const XmlDocument d = XmlDocument::parse(QString::fromUtf8(f.readAll()));
            EXPECT_EQ(d.root().localName(), QStringLiteral("Cancelamento"));
            EXPECT_EQ(d.root().namespaceUri(), kNs);
            EXPECT_TRUE(d.root().childByLocalName(QStringLiteral("Pedido")).childByLocalName(QStringLiteral("InfPedidoCancelamento")));
            EXPECT_EQ(d.root().childByLocalName(QStringLiteral("DataHora")).text(), QStringLiteral("2025-03-06T08:00:00"));
        }
    }
    // With the reason made mandatory, the request below, which gives none, stops at X110.
    g_prefixos.motivo = true;
    Ambiente a(0);
    g_prefixos = {};
    TInfCancelamento canc;
    canc.NumeroNFSe = QStringLiteral("301");
    canc.CodCancelamento = QStringLiteral("1");
    a.nfse.CancelarNFSe(canc);
    EXPECT_EQ(Ambiente::codigos(a.nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X110")});
    EXPECT_TRUE(a.servidor.pedidos().isEmpty());
}

// A replacement cancels one note and issues another in a single request, so it takes exactly the
// note in canc and one RPS from the list; two RPS are refused with X003.
TEST(NFSeABRASFv2, Substituicao)
{
    TInfCancelamento canc;
    canc.NumeroNFSe = QStringLiteral("301");
    canc.CodCancelamento = QStringLiteral("2");
    {
        Ambiente a(2);
        a.nfse.SubstituirNFSe(canc);
        EXPECT_EQ(Ambiente::codigos(a.nfse.WebService().SubstituiNFSe), QStringList{QStringLiteral("X003")});
        EXPECT_EQ(a.nfse.WebService().SubstituiNFSe.Erros[0].Descricao,
                  QStringLiteral("Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: 2"));
        EXPECT_TRUE(a.servidor.pedidos().isEmpty());
    }
    // The two notes in the reply are read separately. When the new one is missing, X207 is raised
    // but the replaced number 301 is still reported. Without RetSubstituicao the result is X205
    // and both numbers are empty.
    struct Caso {
        const char* nome;
        QString corpo;
        QStringList erros;
        QString substituida, substituidora;
    } casos[] = {
        {"inteira", QStringLiteral("<RetSubstituicao><NfseSubstituida>%1</NfseSubstituida><NfseSubstituidora>%2"
                                   "</NfseSubstituidora></RetSubstituicao>")
                        .arg(comp(QStringLiteral("301"), {}), comp(QStringLiteral("310"), QStringLiteral("7"))),
         {}, QStringLiteral("301"), QStringLiteral("310")},
        {"sem a substituidora", QStringLiteral("<RetSubstituicao><NfseSubstituida>%1</NfseSubstituida></RetSubstituicao>")
                                    .arg(comp(QStringLiteral("301"), {})),
         {QStringLiteral("X207")}, QStringLiteral("301"), {}},
        {"sem retorno", {}, {QStringLiteral("X205")}, {}, {}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        Ambiente a;
        a.servidor.responder(QStringLiteral("SubstituirNFSe"), Transporte::Soap11, resposta("SubstituirNfseResposta", k.corpo));
        a.nfse.SubstituirNFSe(canc);
        const TNFSeSubstituiNFSeResponse& r = a.nfse.WebService().SubstituiNFSe;
        EXPECT_EQ(Ambiente::codigos(r), k.erros);
        const XmlDocument d = XmlDocument::parse(a.pedido("SubstituirNFSe"));
        EXPECT_EQ(d.root().localName(), QStringLiteral("SubstituirNfseEnvio"));
        const XmlNode sub = d.root().childByLocalName(QStringLiteral("SubstituicaoNfse"));
        // Derived from the number of the RPS being issued, 7, and not from the note being
        // replaced.
        EXPECT_EQ(sub.attribute(QStringLiteral("Id")).value_or(QString()), QStringLiteral("Sub_7"));
        const QList<XmlNode> filhos = sub.childElements();
        // The order matters as well as the count: the cancellation request comes first and the new
        // RPS second.
        ASSERT_EQ(filhos.size(), 2);
        EXPECT_EQ(filhos[0].localName(), QStringLiteral("Pedido"));
        EXPECT_EQ(filhos[0].childByLocalName(QStringLiteral("InfPedidoCancelamento"))
                      .childByLocalName(QStringLiteral("CodigoCancelamento")).text(),
                  QStringLiteral("2"));
        EXPECT_EQ(filhos[1].localName(), QStringLiteral("Rps"));
        EXPECT_EQ(r.NumNotaSubstituida, k.substituida);
        EXPECT_EQ(r.NumNotaSubstituidora, k.substituidora);
        if (!k.substituida.isEmpty()) {
            // The code belongs to the replaced note, even in the complete case, where the new note
            // brought V310.
            EXPECT_EQ(r.CodigoVerificacao, QStringLiteral("V301"));
            // The replaced note was not in the list before the call, which held only RPS 7, so the
            // reading of the reply put it there.
            EXPECT_TRUE(a.nfse.NotasFiscais().FindByNFSe(QStringLiteral("301")));
        }
    }
}

// A service this provider does not offer is reported by an exception, unlike the refusals above,
// which are items in the response's error list.
TEST(NFSeABRASFv2, ServicosNaoOferecidos)
{
    Ambiente a;
    try {
        a.nfse.ConsultarSituacao(QStringLiteral("P-1"));
        // FAIL returns from the test function instead of throwing, so the catch below cannot
        // swallow it.
        FAIL() << "raised nothing";
    } catch (const EZUDaException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Serviço Preparar Consulta Situacao não implementado para este provedor."));
    }
    // The status must be back to idle although the call was left by an exception, otherwise the
    // component would look busy afterwards.
    EXPECT_EQ(a.nfse.Status(), TStatusZUDaNFSe::stNFSeIdle);
    EXPECT_TRUE(a.servidor.pedidos().isEmpty());
}

} // namespace
} // namespace kiv::fiscal::nfse
