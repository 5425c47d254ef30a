// SmarAPD's ABRASF generations against the local municipal server: 2.03 and 2.04's sub-version 1 (the message
// in CDATA inside "xml", no SOAPAction, the reply escaped in "return"), 2.04's ABRASF request; what each signs,
// verified by xmlsec1; a lost reply settled by the query by RPS.
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/smarapd/TZUDaNFSeProviderSmarAPD.h"
#include "fiscal/nfse/tests/CidadesTeste.h"

#include <QDirIterator>
#include <QProcess>

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;

const QString kAbrasf = QStringLiteral("http://www.abrasf.org.br/nfse.xsd");
const QString kServico = QStringLiteral("http://nfse.abrasf.org.br");

// One row of the generation table. cdata steers both the shape of the scripted reply and the
// checks on what was sent, so a wrong value breaks the two together; rpsAssinado is independent of
// it, since a generation can use the request form without signing each RPS.
struct Geracao {
    Cidade cidade;
    bool cdata;       // the CDATA form
    bool rpsAssinado; // each RPS signed
};

// The other tests pick rows by position: 0 for 2.03, 1 for plain 2.04 and 2 for sub-version 1. New
// rows therefore belong at the end. Sub-version 7 shares the request form with plain 2.04 but
// leaves the single RPS unsigned, which is why the two need separate rows.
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
    // The CDATA form starts the operation with a small letter and changes nothing else:
    // RecepcionarLoteRps becomes recepcionarLoteRps, and the reply's element
    // ns2:recepcionarLoteRpsResponse. The request form keeps the capital.
    QString op = QString::fromLatin1(operacao);
    if (cdata)
        op[0] = op[0].toLower();
    return sob(QStringLiteral("ns2:%1Response xmlns:ns2=\"%2\"").arg(op, kServico),
               cdata ? QStringLiteral("return") : QStringLiteral("outputXML"), interno);
}

// The fixture picks no municipality by itself, because the generation differs from test to test.
// Each test has to call escolher before it creates a note.
class SmarAPD : public CidadeTeste {};

// Every generation runs in the same component and against the same server, so notes and logged
// requests carry over from one turn to the next. Each turn has two halves: a batch that is
// answered, then one whose reply is lost and which the query by RPS settles.
TEST_F(SmarAPD, GeracoesAbrasf)
{
    for (const Geracao& g : kGeracoes) {
        SCOPED_TRACE(g.cidade.nome);
        // The previous turn leaves its RPS 8 in the list. Without this it would go out again with
        // the new batch, and Items(0) further down would point at the wrong note.
        nfse.NotasFiscais().Clear();
        escolher(g.cidade);
        // The flags cannot tell 2.03 from 2.04 with sub-version 1, as both rows hold true and
        // false. The layout differs between them all the same, so the name decides.
        const bool v203 = QLatin1String(g.cidade.nome) == QLatin1String("SmarAPD203");
        TNotaFiscal& n = novaNota(QStringLiteral("7"));
        n.NFSe().Servico.Valores.Aliquota = Decimal(5);
        // the RPS: the rate with two places; 2.04 names the customer TomadorServico and writes no country
        documento = XmlDocument::parse(n.GerarXML());
        const XmlNode inf = documento.root().childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"));
        EXPECT_EQ(textoNo(inf, "Servico/Valores/Aliquota"), QStringLiteral("5.00"));
        EXPECT_EQ(bool(inf.childByLocalName(QStringLiteral("TomadorServico"))), !v203);
        // The marker "<ausente>" stands for a path that does not exist, which keeps a missing
        // element apart from one that is present but empty.
        if (!v203)
            EXPECT_EQ(textoNo(inf, "TomadorServico/Endereco/CodigoPais"), QStringLiteral("<ausente>"));

        // The reply has to be scripted before Emitir, which sends and reads the answer within the
        // same call. Its protocol P-1 is what the response must hand back.
        servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                           resposta(g.cdata, "RecepcionarLoteRps",
                                    QStringLiteral("<EnviarLoteRpsResposta xmlns=\"%1\"><NumeroLote>9</NumeroLote><Protocolo>P-1"
                                                   "</Protocolo></EnviarLoteRpsResposta>").arg(kAbrasf)));
        nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
        const TNFSeEmiteResponse& r = nfse.WebService().Emite;
        // A failed ASSERT leaves the whole test, so the generations after this one are not run;
        // the trace set at the top of the loop tells which one stopped it.
        ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
        EXPECT_EQ(r.Protocolo, QStringLiteral("P-1"));
        // The log grows over all the turns, so the request of this turn is the last one, not the
        // first.
        const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("Recepcionar")).last();
        const XmlDocument d = XmlDocument::parse(p.mensagem);
        QString mensagem;
        if (g.cdata) {
            EXPECT_TRUE(p.soapAction.isEmpty()) << p.soapAction.toStdString();
            EXPECT_EQ(d.root().name(), QStringLiteral("nfse:recepcionarLoteRps"));
            // This looks at the raw body because parsing hides the difference: CDATA and escaped
            // text both come back as the same string.
            EXPECT_TRUE(p.corpo.contains("<xml><![CDATA[")) << p.corpo.toStdString();
            mensagem = textoNo(d.root(), "xml");
        } else {
            EXPECT_EQ(p.soapAction, (kServico + QStringLiteral("/RecepcionarLoteRps")).toUtf8());
            EXPECT_EQ(d.root().name(), QStringLiteral("nfse:RecepcionarLoteRpsRequest"));
            mensagem = textoNo(d.root(), "nfseDadosMsg");
            // The header travels as text too, so it is parsed on its own to prove that it is a
            // whole document.
            EXPECT_TRUE(XmlDocument::parse(textoNo(d.root(), "nfseCabecMsg")).root());
        }
        // The signatures are checked on the message taken out of its wrapping, which is the
        // document that was signed, and not on the call around it.
        conferirAssinaturas(g.cidade, mensagem);
        const XmlDocument env = XmlDocument::parse(mensagem);
        const XmlNode rps = env.root().childByLocalName(QStringLiteral("LoteRps")).childByLocalName(QStringLiteral("ListaRps"))
                                .childByLocalName(QStringLiteral("Rps"));
        // The search covers the direct children of the first Rps, so the signature of the batch,
        // which lies elsewhere, cannot be mistaken for one of the RPS.
        EXPECT_EQ(bool(rps.childByLocalName(QStringLiteral("Signature"))), g.rpsAssinado);

        nfse.NotasFiscais().Clear();
        novaNota(QStringLiteral("8"));
        // The count is taken relative to this point, since the log already holds the requests of
        // earlier turns.
        const qsizetype antes = servidor.pedidos(QStringLiteral("Recepcionar")).size();
        atrasar(QStringLiteral("Recepcionar"));
        nfse.Emitir(QStringLiteral("10"), TmodoEnvio::meLoteAssincrono, false);
        EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
        servidor.atenderSemRoteiro({});
        // The answer to the query gives NFS-e 302 for RPS 8, showing that the batch whose reply
        // was lost did reach the municipality. The operation is ConsultarNfsePorRps while the
        // document inside is ConsultarNfseRpsResposta; the two names differ and must not be evened
        // out.
        servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                           resposta(g.cdata, "ConsultarNfsePorRps",
                                    QStringLiteral("<ConsultarNfseRpsResposta xmlns=\"%1\">%2</ConsultarNfseRpsResposta>")
                                        .arg(kAbrasf, compNfse2(QStringLiteral("302"), QStringLiteral("8")))));
        nfse.ConsultarNFSePorRps(QStringLiteral("8"), QStringLiteral("A"), QStringLiteral("1"));
        const TNFSeConsultaNFSeporRpsResponse& q = nfse.WebService().ConsultaNFSeporRps;
        ASSERT_EQ(q.Erros.Count(), 0) << primeiroErro(q);
        EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("302"));
        // One request more than before means that neither the lost reply nor the query sent the
        // batch again. A repeat could issue the same RPS twice.
        EXPECT_EQ(servidor.pedidos(QStringLiteral("Recepcionar")).size(), antes + 1);
        conferirSemSegredos();
    }
}

// Each 2.04 municipality keeps its own sub-version: a second component set up with sub-version 1 does not
// change the form the first one sends.
TEST_F(SmarAPD, SubVersaoDeCadaComponente)
{
    // The order matters: the component under test is set up first and the one with sub-version 1
    // second. A sub-version held in common would be overwritten by the second, and the first would
    // then send the CDATA form.
    escolher(kGeracoes[1].cidade);
    Bancada outra;
    outra.escolher(kGeracoes[2].cidade);
    novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       resposta(false, "RecepcionarLoteRps",
                                QStringLiteral("<EnviarLoteRpsResposta xmlns=\"%1\"><Protocolo>P-1</Protocolo></EnviarLoteRpsResposta>").arg(kAbrasf)));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    ASSERT_EQ(nfse.WebService().Emite.Erros.Count(), 0) << primeiroErro(nfse.WebService().Emite);
    // The SOAPAction is enough to tell the forms apart, as the CDATA form sends it empty.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("Recepcionar")).last().soapAction, (kServico + QStringLiteral("/RecepcionarLoteRps")).toUtf8());
    EXPECT_TRUE(outra.servidor.pedidos().isEmpty());
}

// 2.03 writes the rate also when it is zero.
TEST_F(SmarAPD, AliquotaZero203)
{
    escolher(kGeracoes[0].cidade);
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    // A default Decimal is zero, and the expected text is "0.00" rather than a missing element.
    n.NFSe().Servico.Valores.Aliquota = Decimal();
    documento = XmlDocument::parse(n.GerarXML());
    EXPECT_EQ(textoNo(documento.root().childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico")), "Servico/Valores/Aliquota"),
              QStringLiteral("0.00"));
}


// ---- 1.00, the own layout -----------------------------------------------------------------------------

const Cidade kSmarAPD100{.nome = "SmarAPD", .provedor = "SmarAPD", .classe = "TZUDaNFSeProviderSmarAPD",
                         .extra = QStringLiteral("Versao=1.00"), .assinados = {QStringLiteral("tbnfd")}};
const QString kSil = QStringLiteral("http://webservice.smarapd.com.br/nfd");

// Escaping the whole inner text lets a caller pass several documents side by side, as the batch
// query does with three, while the envelope stays well formed. The three values are filled in by
// one arg call, so a percent sign inside the inner text is not taken for a placeholder.
QString retorno(const char* operacao, const QString& interno)
{
    return QStringLiteral("<ns2:%1Response xmlns:ns2=\"%2\"><return>%3</return></ns2:%1Response>")
        .arg(QLatin1String(operacao), kSil, interno.toHtmlEscaped());
}

// The digest comes from the openssl program and not from the code under test, so a mistake there
// cannot confirm itself. The machine needs openssl on its path; without it the result is empty and
// the comparisons fail. The 20 raw bytes of SHA-1 become 28 characters of Base64.
QString sha1Openssl(const QByteArray& texto)
{
    QProcess p;
    p.start(QStringLiteral("openssl"), {QStringLiteral("dgst"), QStringLiteral("-sha1"), QStringLiteral("-binary")});
    p.write(texto);
    // openssl reads its input to the end before it writes the digest. With the channel left open
    // it would keep waiting, and so would the next line until its time limit.
    p.closeWriteChannel();
    p.waitForFinished();
    return QString::fromLatin1(p.readAllStandardOutput().toBase64());
}

class SmarAPD100 : public CidadeTeste {
protected:
    void SetUp() override { escolher(kSmarAPD100); }
    // Builds on novaNota by adding one item, because this layout writes its services item by item.
    // The reference points to the note in the component's list, so a test can still change it
    // before generating or sending.
    TNotaFiscal& nota(const QString& rps)
    {
        TNotaFiscal& n = novaNota(rps);
        TItemServicoCollectionItem& i = n.NFSe().Servico.ItemServico.New();
        // The ampersand and the angle brackets are there on purpose: the description must survive
        // the escaping of the RPS and then that of the batch carried as text.
        i.Descricao = QStringLiteral("Pintura & <funilaria>");
        i.CodServ = QStringLiteral("1401");
        i.Quantidade = Decimal(1);
        i.ValorUnitario = Decimal::parse(u"1.5");
        i.Aliquota = Decimal(5);
        n.NFSe().DataEmissaoRps = n.NFSe().DataEmissao;
        return n;
    }
    // Reads a value from the last request to a service, which must have received at least one. It
    // also leaves that request in documento, and the tests rely on this: the checks after a call
    // to enviado read the same message until the next call replaces it.
    QString enviado(const QString& servico, const char* caminho)
    {
        documento = XmlDocument::parse(servidor.pedidos(servico).last().mensagem);
        return textoNo(documento.root(), caminho);
    }
};

// The batch: "tbnfd" holding a bare "nfd" per note, signed once (xmlsec1), sent as text inside the call's "nfd"
// beside the user and the password's digest (openssl's, of the upper-cased password), never the password; the
// receipt read; no query by RPS, a lost reply leaves the batch to the user, one sent.
TEST_F(SmarAPD100, LoteAssinadoEUsuario)
{
    nota(QStringLiteral("7"));
    nota(QStringLiteral("8"));
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       retorno("nfdEntrada", QStringLiteral("<nfd><recibo><codrecibo>R-77</codrecibo><datahora>05/03/2025</datahora>"
                                                            "</recibo></nfd>")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.Protocolo, QStringLiteral("R-77"));
    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("Recepcionar")).last();
    EXPECT_TRUE(p.soapAction.isEmpty());
    EXPECT_FALSE(p.corpo.contains(kSenhaTeste));
    const QString hash = sha1Openssl(QString::fromLatin1(kSenhaTeste).toUpper().toLatin1());
    // The password goes in here in small letters and the expected digest was made from capitals,
    // so equality proves that HashSenha ignores case.
    EXPECT_EQ(TZUDaNFSeProviderSmarAPD::HashSenha(QString::fromLatin1(kSenhaTeste).toLower()), hash);
    EXPECT_EQ(enviado(QStringLiteral("Recepcionar"), "hashSenha"), hash);
    EXPECT_EQ(documento.root().name(), QStringLiteral("sil:nfdEntrada"));
    EXPECT_EQ(filhos(documento.root()), QStringLiteral("cpfUsuario,hashSenha,nfd"));
    // What comes out is text, already unescaped once by the parse of the call. It has to be parsed
    // again to reach the notes and the signature.
    const QString lote = textoNo(documento.root(), "nfd");
    const XmlDocument d = XmlDocument::parse(lote);
    EXPECT_EQ(filhos(d.root()), QStringLiteral("nfd,nfd,Signature"));
    EXPECT_TRUE(d.root().childElements().value(0).namespaceUri().isEmpty());
    // The second note of the batch must be RPS 8, so the batch keeps the order in which the notes
    // were added.
    EXPECT_EQ(textoNo(d.root().childElements().value(1), "numerort"), QStringLiteral("8"));
    conferirAssinaturas(kSmarAPD100, lote);
    // the digest that stands for the password is no more kept than the password
    for (QDirIterator it(pasta.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        QFile f(it.next());
        // A file that cannot be opened would otherwise read as empty and pass for one without the
        // digest.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains(hash.toLatin1())) << f.fileName().toStdString();
    }

    // With this service switched off, the loss below cannot be settled the way the ABRASF
    // generations do it.
    EXPECT_FALSE(nfse.Configuracoes().Geral().ServicosDisponibilizados.ConsultarRps);
    const qsizetype antes = servidor.pedidos(QStringLiteral("Recepcionar")).size();
    atrasar(QStringLiteral("Recepcionar"));
    nfse.Emitir(QStringLiteral("10"), TmodoEnvio::meLoteAssincrono, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    EXPECT_EQ(servidor.pedidos(QStringLiteral("Recepcionar")).size(), antes + 1);
    servidor.atenderSemRoteiro({});
    // a retention the note does not state is not sent as withheld
    nfse.NotasFiscais().Items(0).NFSe().Servico.Valores.IssRetido = TnfseSituacaoTributaria::stNenhum;
    nfse.Emitir(QStringLiteral("11"), TmodoEnvio::meLoteAssincrono, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    // Both failures give X999, so the count is what separates them: the lost reply added one
    // request, while the unstated retention was refused before anything was sent.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("Recepcionar")).size(), antes + 1);
    nfse.NotasFiscais().Items(0).NFSe().Servico.Valores.IssRetido = TnfseSituacaoTributaria::stNormal;
    // The call itself succeeds and the refusal is plain text within the answer, so Sucesso has to
    // follow from the content and not from the transport.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       retorno("nfdEntrada", QStringLiteral("<return>Erro: RPS já enviado</return>")));
    nfse.Emitir(QStringLiteral("11"), TmodoEnvio::meLoteAssincrono, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    conferirSemSegredos();
}

// The register's rules, case by case, and the RPS read back as written.
TEST_F(SmarAPD100, Rps)
{
    // One case changes the standard note through preparar and lists paths with their expected
    // text. A null value demands that the element be absent, an empty string that it be there
    // without text.
    struct Caso {
        const char* nome;
        std::function<void(TNFSe&)> preparar;
        std::vector<std::pair<const char*, const char*>> esperado;
    };
    // The note's own number decides what identifies it: without one, numeronfd is 0 and numerort
    // carries RPS 7; with 15, numeronfd is 15 and numerort disappears. The person type is F, O for
    // municipality 9999999, or J for a CNPJ, whose punctuation is dropped. Amounts use a comma,
    // with four places in the unit value: 1.5 gives 1,5000. Without items tbservico is still
    // written, but empty.
    const std::vector<Caso> casos = {
        {"sem numero", [](TNFSe&) {},
         {{"numeronfd", "0"}, {"numerort", "7"}, {"dataemissaort", "05/03/2025"}, {"tppessoa", "F"}, {"pis", "0,00"},
          {"totaldeducoesconstrucao", nullptr}, {"tbservico/servico/valorunitario", "1,5000"}, {"tbservico/servico/impostoretido", "false"},
          {"fatorgerador", "032025"}, {"tbfatura", nullptr}, {"ceptomador", "30110000"}}},
        {"com numero, exterior, natureza 400",
         [](TNFSe& n) {
             n.Numero = QStringLiteral("15");
             n.Tomador.Endereco.CodigoMunicipio = QStringLiteral("9999999");
             n.NaturezaOperacao = TnfseNaturezaOperacao::no400;
             n.Servico.Valores.ValorDeducoes = Decimal(3);
         },
         {{"numeronfd", "15"}, {"numerort", nullptr}, {"tppessoa", "O"}, {"tbservico/servico/impostoretido", "i"},
          {"totaldeducoesconstrucao", "3,00"}, {"codnaturezaoperacao", "400"}}},
        {"CNPJ, retencao desconhecida, sem itens",
         [](TNFSe& n) {
             n.Tomador.IdentificacaoTomador.CpfCnpj = QStringLiteral("11.222.333/0001-81");
             n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stNenhum;
             n.Servico.ItemServico.Clear();
         },
         {{"tppessoa", "J"}, {"tbservico", ""}, {"cpfcnpjtomador", "11222333000181"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        nfse.NotasFiscais().Clear();
        TNotaFiscal& n = nota(QStringLiteral("7"));
        c.preparar(n.NFSe());
        documento = XmlDocument::parse(n.GerarXML());
        EXPECT_EQ(documento.root().localName(), QStringLiteral("nfd"));
        for (const auto& [caminho, valor] : c.esperado)
            EXPECT_EQ(textoNo(documento.root(), caminho), valor ? QString::fromUtf8(valor) : QStringLiteral("<ausente>")) << caminho;
    }
    nfse.NotasFiscais().Clear();
    TNotaFiscal& n = nota(QStringLiteral("7"));
    n.NFSe().NaturezaOperacao = TnfseNaturezaOperacao::no101;
    n.NFSe().Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao;
    // Called for its effect on the note: it fills XmlRps, which LerXML reads back below.
    n.GerarXML();
    TNFSe lida;
    TtpXML tipo{};
    QString tratado;
    nfse.Provider()->LerXML(n.XmlRps, lida, tipo, tratado);
    EXPECT_EQ(tipo, TtpXML::txmlRPS);
    EXPECT_EQ(lida.NaturezaOperacao, TnfseNaturezaOperacao::no101);
    EXPECT_EQ(lida.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stRetencao);
    // The competence is written as month and year, 032025, so the day is lost and the first of the
    // month comes back although the note is dated the 5th.
    EXPECT_EQ(lida.Competencia.date(), QDate(2025, 3, 1));
    EXPECT_EQ(lida.Servico.ItemServico[0].ValorUnitario, Decimal::parse(u"1.5"));
}

// The batch query: three notes loaded, the number of the last one kept, the letterhead split, the items
// summed; the link and its key; the cancellation signed (xmlsec1) and sent as text.
TEST_F(SmarAPD100, ConsultaLinkECancelamento)
{
    // The component already holds RPS 7, which the reply contains as well. The count of 3 after
    // the query, and not 4, shows that the note is not doubled.
    nota(QStringLiteral("7"));
    // Builds one note of the reply. The number is used twice, so 301 also gives the key CV-301.
    // The two items differ on purpose: the second has no unit value, so the total of 50 must come
    // from the item totals, 20 + 30, and not from quantity times price.
    const auto nf = [](const char* numero, const char* rps, const char* situacao) {
        return QStringLiteral("<tbnfd><nfdok><NewDataSet><NOTA_FISCAL><NumeroNota>%1</NumeroNota><ChaveValidacao>CV-%1</ChaveValidacao>"
                              "<DataEmissao>2025-03-05</DataEmissao><SituacaoNf>%3</SituacaoNf><NumeroRps>%2</NumeroRps>"
                              "<TimbreContribuinteLinha1>Oficina</TimbreContribuinteLinha1><TimbreContribuinteLinha2>Rua das Flores, 10 - Centro"
                              "</TimbreContribuinteLinha2><TimbreContribuinteLinha3>MG - Belo Horizonte - MG</TimbreContribuinteLinha3>"
                              "<TimbreContribuinteLinha4>Inscricao Municipal: 123456 CPF/CNPJ: 11222333000181</TimbreContribuinteLinha4>"
                              "<ImpostoRetido>false</ImpostoRetido><ITENS><Quantidade>2</Quantidade><Servico>Troca</Servico><ValorUnitario>"
                              "10,00</ValorUnitario><ValorTotal>20,00</ValorTotal><Aliquota>5,00</Aliquota></ITENS><ITENS><Quantidade>1"
                              "</Quantidade><Servico>Revisao</Servico><ValorTotal>30,00</ValorTotal><Aliquota>2,00</Aliquota></ITENS>"
                              "</NOTA_FISCAL></NewDataSet></nfdok></tbnfd>")
            .arg(QLatin1String(numero), QLatin1String(rps), QLatin1String(situacao));
    };
    // The three documents follow each other with no common root, so the text inside "return" is
    // not one XML document and the reader has to cope with that.
    servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11,
                       retorno("nfdSaida", nf("301", "7", "Normal") + nf("302", "8", "Cancelada") + nf("303", "9", "Normal")));
    nfse.ConsultarLoteRps(QStringLiteral("R-77"));
    const TNFSeConsultaLoteRpsResponse& l = nfse.WebService().ConsultaLoteRps;
    ASSERT_TRUE(l.Sucesso) << primeiroErro(l);
    EXPECT_EQ(l.NumeroNota, QStringLiteral("303"));
    ASSERT_EQ(nfse.NotasFiscais().Count(), 3);
    const TNFSe& a = nfse.NotasFiscais().FindByRps(QStringLiteral("7"))->NFSe();
    EXPECT_EQ(a.Numero, QStringLiteral("301"));
    EXPECT_EQ(a.Prestador.Endereco.Endereco, QStringLiteral("Rua das Flores"));
    EXPECT_EQ(a.Prestador.Endereco.Numero, QStringLiteral("10"));
    EXPECT_EQ(a.Prestador.Endereco.Bairro, QStringLiteral("Centro"));
    // The third line of the letterhead is "MG - Belo Horizonte - MG", so the city is the middle
    // part and the state must not be glued to it.
    EXPECT_EQ(a.Prestador.Endereco.xMunicipio, QStringLiteral("Belo Horizonte"));
    EXPECT_EQ(a.Prestador.Endereco.UF, QStringLiteral("MG"));
    EXPECT_EQ(a.Prestador.IdentificacaoPrestador.CpfCnpj, QStringLiteral("11222333000181"));
    EXPECT_EQ(a.Servico.Valores.ValorServicos, Decimal(50));
    EXPECT_EQ(a.Servico.Valores.Aliquota, Decimal(2));
    EXPECT_EQ(a.Servico.Discriminacao, QStringLiteral("Troca\r\nRevisao"));
    EXPECT_EQ(nfse.NotasFiscais().FindByRps(QStringLiteral("8"))->NFSe().SituacaoNfse, TStatusNFSe::snCancelado);
    EXPECT_EQ(XmlDocument::parse(enviado(QStringLiteral("ConsultarLote"), "recibo")).root().name(), QStringLiteral("recibo"));
    // This query sends the registration with its punctuation, whereas the link query further down
    // sends the digits alone, 123456.
    EXPECT_EQ(textoNo(documento.root(), "inscricaoMunicipal"), QStringLiteral("12.345-6"));

    TInfConsultaLinkNFSe i;
    i.NumeroNFSe = QStringLiteral("301");
    i.SerieNFSe = QStringLiteral("E");
    // The ampersand of the address is escaped here and once more by retorno. It takes two rounds
    // of parsing to get back the single one expected in Link.
    servidor.responder(QStringLiteral("ConsultarLinkNFSe"), Transporte::Soap11,
                       retorno("urlNfd", QStringLiteral("<util><urlAutenticidade>https://s.teste/nfd?n=301&amp;chave=ABCDEF123456XYZ"
                                                        "</urlAutenticidade></util>")));
    nfse.ConsultarLinkNFSe(i);
    const TNFSeConsultaLinkNFSeResponse& k = nfse.WebService().ConsultaLinkNFSe;
    ASSERT_TRUE(k.Sucesso) << primeiroErro(k);
    EXPECT_EQ(k.Link, QStringLiteral("https://s.teste/nfd?n=301&chave=ABCDEF123456XYZ"));
    // The key is cut to its first twelve characters: ABCDEF123456XYZ in the address gives
    // ABCDEF123456.
    EXPECT_EQ(k.Protocolo, QStringLiteral("ABCDEF123456"));
    EXPECT_EQ(enviado(QStringLiteral("ConsultarLinkNFSe"), "inscricaoMunicipal"), QStringLiteral("123456"));

    TInfCancelamento c;
    c.NumeroNFSe = QStringLiteral("301");
    nfse.CancelarNFSe(c);
    // A cancellation without a reason ends in X110; the same object succeeds below once the reason
    // is filled in.
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X110")});
    c.MotCancelamento = QStringLiteral("Valor <errado> & duplicado");
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11, retorno("nfdEntradaCancelar", QStringLiteral("<ok/>")));
    nfse.CancelarNFSe(c);
    ASSERT_TRUE(nfse.WebService().CancelaNFSe.Sucesso) << primeiroErro(nfse.WebService().CancelaNFSe);
    const QString pedido = enviado(QStringLiteral("CancelarNFSe"), "nfd");
    const XmlDocument cd = XmlDocument::parse(pedido);
    EXPECT_EQ(textoNo(cd.root(), "motivocancelamento"), QStringLiteral("Valor <errado> & duplicado"));
    // The signature must be a direct child of the root nfd. An empty result means that the check
    // found no error.
    EXPECT_EQ(errosAssinatura(pedido, QStringLiteral("/*[local-name()='nfd']/*[local-name()='Signature']"), {}), QString());
    // Written out by hand because retorno would escape the content, and this refusal carries
    // Codigo and Descricao as real elements inside "return". The municipality's code C1 must reach
    // the caller unchanged.
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11,
                       QStringLiteral("<ns2:nfdEntradaCancelarResponse xmlns:ns2=\"%1\"><return><Codigo>C1</Codigo><Descricao>Nota inexistente"
                                      "</Descricao></return></ns2:nfdEntradaCancelarResponse>").arg(kSil));
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("C1")});
    conferirSemSegredos();
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
