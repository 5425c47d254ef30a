// iiBrasil: one NFS-e per RPS on the standard call, nothing signed; the single RPS, the query by RPS, the
// cancellation and the replacement closed by the digest of their content and the access key; its RPS with
// the reform's values and the hotel's rooms; its replies' flat NFS-e group with the link in Base64, and the
// server's plain-text errors read as the town's message.
#include "fiscal/nfse/tests/Abrasf2Grupo2Teste.h"

#include "fiscal/nfse/TNFSe.h"
#include "platform/xml/XmlDocument.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;

// Holds an ampersand, so the tests also show that the link comes out of its Base64 form whole.
const QString kLink = QStringLiteral("https://nfse.cidade.exemplo/consulta?n=301&c=AB-1");

// The town's answer `raiz` with the flat NFS-e group of NFS-e 301.
QString informacoes(const char* raiz)
{
    // The placeholder %1 appears twice, so one argument names both the opening and the closing tag
    // and the reply fits any operation.
    return QStringLiteral("<%1 xmlns=\"%2\"><InformacoesNfse><NumeroNfse>301</NumeroNfse><SerieNfse>E</SerieNfse>"
                          "<CodigoVerificacao>AB-1</CodigoVerificacao><LinkNfse>%3</LinkNfse></InformacoesNfse></%1>")
        .arg(QLatin1String(raiz), kNs, QString::fromLatin1(kLink.toUtf8().toBase64()));
}

// What the digest must be: SHA-512 of the printable ASCII of the message's content before the digest,
// and the access key.
QString integridadeEsperada(const QString& mensagem)
{
    // The digest cannot cover itself, so the text is cut where its element begins. If that element
    // is absent, indexOf gives -1 and left(-1) returns the whole content.
    const QString conteudo = EntreAsTags(mensagem);
    QByteArray texto;
    // Code 33 is the first after the blank and 126 the last printable one. Characters outside the
    // range are dropped, not replaced: "a b" followed by a line break counts as "ab".
    for (const QChar c : conteudo.left(conteudo.indexOf(QLatin1String("<Integridade>"))))
        if (c.unicode() >= 33 && c.unicode() <= 126)
            texto.append(char(c.unicode()));
    // The key goes after the filtered text and is not filtered itself; another order would give
    // another digest.
    texto.append(kChaveAcessoTeste);
    // SHA-512 has 64 bytes, and toHex writes them as 128 lowercase digits, the form
    // conferirIntegridade asks for.
    return QString::fromLatin1(QCryptographicHash::hash(texto, QCryptographicHash::Sha512).toHex());
}

// Prepares the town for each test and adds the two steps they share: checking a message's digest
// and cancelling NFS-e 301.
class IiBrasil : public CidadeTeste {
protected:
    void SetUp() override
    {
        cidade.nome = "iiBrasil";
        cidade.provedor = "iiBrasil";
        cidade.envelope = {QStringLiteral("xmlns:nfse=\"http://nfse.abrasf.org.br\"")};
        // The version appears twice, as attribute and as element, and both say 2.04, matching the
        // provider class the first test looks for.
        cidade.cabecalho =
            QStringLiteral("<cabecalho versao=\"2.04\" xmlns=\"%1\"><versaoDados>2.04</versaoDados></cabecalho>").arg(kNs);
        // Comes last because it receives the town with the settings made above.
        escolher(cidade);
    }

    // The message ends with its digest, the last child of its document element, and the digest is right.
    void conferirIntegridade(const QString& mensagem, const char* raiz)
    {
        // Kept in the fixture's member, not a local: the tests go on reading the parsed message
        // from documento after this call.
        documento = XmlDocument::parse(mensagem);
        EXPECT_EQ(documento.root().localName(), QLatin1String(raiz));
        const QList<XmlNode> filhosRaiz = documento.root().childElements();
        // Guards last(), which must not be called on an empty list. A failure here leaves only
        // this helper; the calling test carries on.
        ASSERT_FALSE(filhosRaiz.isEmpty());
        EXPECT_EQ(filhosRaiz.last().localName(), QStringLiteral("Integridade"));
        const QString digest = filhosRaiz.last().text();
        EXPECT_EQ(digest.size(), 128);
        EXPECT_EQ(digest, digest.toLower());
        EXPECT_EQ(digest, integridadeEsperada(mensagem)) << mensagem.toStdString();
    }

    // The series is a parameter so that a test can leave it empty and see the request refused. The
    // reason carries an ampersand and angle brackets, which have to be escaped in the message.
    void cancelarNota(const QString& serie)
    {
        TInfCancelamento c;
        c.NumeroNFSe = QStringLiteral("301");
        c.SerieNFSe = serie;
        c.CodCancelamento = QStringLiteral("2");
        c.MotCancelamento = QStringLiteral("Emitida em dobro & <errada>");
        c.CodMunicipio = kMunicipio;
        nfse.CancelarNFSe(c);
    }

    // A member because conferirPedido and conferirRpsSalvo are given the same town that SetUp
    // chose.
    Cidade cidade;
};

// Follows one note through its life on a single component: issued, found again by its RPS, then
// cancelled. For each message sent it checks the request and its digest.
TEST_F(IiBrasil, NotaUnitariaComIntegridadeConsultaPorRpsECancelamento)
{
    // The text of typeid is up to the compiler and may add to the class name, so the name is
    // searched for and not compared whole.
    EXPECT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String("TZUDaNFSeProvideriiBrasil204")),
              -1);
    novaNota(QStringLiteral("7"));
    // The reply must be in place before the call that uses it. Only GerarNFSe has one here, so
    // automatic mode has to choose the single-note call for one RPS.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11, padrao("GerarNfse", informacoes("GerarNfseResposta")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_TRUE(e.Sucesso);
    EXPECT_EQ(e.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(e.SerieNota, QStringLiteral("E"));
    EXPECT_EQ(e.CodigoVerificacao, QStringLiteral("AB-1"));
    EXPECT_EQ(e.Link, kLink);
    // The reply has to reach the note in the list as well, not just the response object.
    const TNFSe& nota = nfse.NotasFiscais().Items(0).NFSe();
    EXPECT_EQ(nota.Numero, QStringLiteral("301"));
    EXPECT_EQ(nota.CodigoVerificacao, QStringLiteral("AB-1"));
    const std::string gerar = corpoPadrao("GerarNfse").toStdString();
    conferirPedido(cidade, {"GerarNFSe", "http://nfse.abrasf.org.br/GerarNfse", gerar.c_str()}, e.ArquivoEnvio);
    EXPECT_FALSE(e.ArquivoEnvio.contains(QLatin1String("Signature")));
    conferirIntegridade(e.ArquivoEnvio, "GerarNfseEnvio");
    // Reads the document that conferirIntegridade has just parsed. The Id joins "Rps", the number
    // 7 and the series A.
    EXPECT_EQ(documento.root()
                  .childByLocalName(QStringLiteral("Rps"))
                  .childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"))
                  .attribute(QStringLiteral("Id")),
              QStringLiteral("Rps7A"));
    conferirRpsSalvo(cidade);

    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                       padrao("ConsultarNfsePorRps", informacoes("ConsultarNfseRpsResposta")));
    // The number and series are those of the note issued above.
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(r.Link, kLink);
    const std::string porRps = corpoPadrao("ConsultarNfsePorRps").toStdString();
    conferirPedido(cidade, {"ConsultarNFSeRps", "http://nfse.abrasf.org.br/ConsultarNfsePorRps", porRps.c_str()},
                   r.ArquivoEnvio);
    conferirIntegridade(r.ArquivoEnvio, "ConsultarNfseRpsEnvio");

    // the cancellation needs the NFS-e's series: without it nothing is sent
    cancelarNota({});
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X112")});
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("CancelarNFSe")).isEmpty());
    // Prepared only after the refused attempt, so the cancellation that succeeds is the one with
    // series E.
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11, padrao("CancelarNfse", cancelada()));
    cancelarNota(QStringLiteral("E"));
    const TNFSeCancelaNFSeResponse& x = nfse.WebService().CancelaNFSe;
    ASSERT_EQ(x.Erros.Count(), 0) << primeiroErro(x);
    EXPECT_TRUE(x.Sucesso);
    const std::string cancelar = corpoPadrao("CancelarNfse").toStdString();
    conferirPedido(cidade, {"CancelarNFSe", "http://nfse.abrasf.org.br/CancelarNfse", cancelar.c_str()}, x.ArquivoEnvio);
    conferirIntegridade(x.ArquivoEnvio, "CancelarNfseEnvio");
    EXPECT_FALSE(x.ArquivoEnvio.contains(QLatin1String("Signature")));
    conferirSemSegredos();
}

// The digest covers only the printable ASCII of the content: blanks, line breaks and accented letters of a
// value leave it as it was; the batch gets none.
TEST_F(IiBrasil, IntegridadeSoDosCaracteresImprimiveisENadaNoLote)
{
    // Sends the same RPS twice with only the description changed, then once as a batch. The number
    // 7 is used again because a different one would change the content and so the digest.
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11, padrao("GerarNfse", informacoes("GerarNfseResposta")));
    n.NFSe().Servico.Discriminacao = QStringLiteral("Revisao");
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false);
    // The digest is the last child of the root, so its text can be taken without naming the
    // element.
    const QString sem = XmlDocument::parse(nfse.WebService().Emite.ArquivoEnvio)
                            .root().childElements().last().text();
    // Without clearing, the first note would still be in the list for the second issue.
    nfse.NotasFiscais().Clear();
    novaNota(QStringLiteral("7")).NFSe().Servico.Discriminacao = QStringLiteral("Revisão\n  ");
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false);
    const QString com = XmlDocument::parse(nfse.WebService().Emite.ArquivoEnvio)
                            .root().childElements().last().text();
    // The filter would cut "Revisão" to "Reviso", which is not "Revisao", so equal digests also
    // require the accented letter to go into the message as a plain "a". The line break and the
    // two blanks fall outside the range.
    EXPECT_EQ(sem, com);
    conferirIntegridade(nfse.WebService().Emite.ArquivoEnvio, "GerarNfseEnvio");

    // A refusal is enough as the reply, since only the message sent is examined.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       padrao("RecepcionarLoteRps", recusa("EnviarLoteRpsResposta")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    // Shows that the batch really went out; otherwise the missing digest below would prove
    // nothing.
    ASSERT_FALSE(servidor.pedidos(QStringLiteral("Recepcionar")).isEmpty());
    EXPECT_FALSE(nfse.WebService().Emite.ArquivoEnvio.contains(QLatin1String("Integridade")));
}

// The town's messages, a page of its web server, an empty reply and its plain-text errors.
TEST_F(IiBrasil, MensagensPaginaHtmlETextoSemMarcacao)
{
    // Runs one note through a series of bad replies; in each case the call must end with an error
    // and without success.
    novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11, padrao("GerarNfse", recusa("GerarNfseResposta")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    // A reference to the component's own response object, so after each later Emitir it shows the
    // newest result.
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ConferirRecusa(e);

    // the server's own error text, with or without a declaration before it
    for (const QString& corpo : {QStringLiteral("Erro interno: chave & CNPJ"),
                                 QStringLiteral("<?xml version=\"1.0\"?>Erro interno: chave & CNPJ")}) {
        // Sent without a SOAP envelope. The bare ampersand makes the body invalid as XML, yet the
        // text has to come back unchanged, and without the declaration when there is one.
        servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Xml, corpo);
        nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
        EXPECT_FALSE(e.Sucesso);
        // More errors may follow, but the server's text must be the first. Its code is empty
        // because the text carries none.
        ASSERT_GE(e.Erros.Count(), 1);
        EXPECT_EQ(e.Erros[0].Codigo, QString());
        EXPECT_EQ(e.Erros[0].Descricao, QStringLiteral("Erro interno: chave & CNPJ"));
    }

    // An empty body has its own message, and it must be the only error.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Xml, QString());
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(e.Sucesso);
    ASSERT_EQ(e.Erros.Count(), 1);
    EXPECT_TRUE(e.Erros[0].Descricao.contains(QLatin1String("XML vazio"))) << primeiroErro(e);

    // For a web page sent with status 503 only failure and some error are required; the wording is
    // left open.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Xml,
                       QStringLiteral("<!DOCTYPE html><html><head><title>503 Indisponível</title></head></html>"), 503);
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(e.Sucesso);
    EXPECT_GT(e.Erros.Count(), 0);

    // a reply without the NFS-e group is no success
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                       padrao("ConsultarNfsePorRps", QStringLiteral("<ConsultarNfseRpsResposta xmlns=\"%1\"/>").arg(kNs)));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_FALSE(nfse.WebService().ConsultaNFSeporRps.Sucesso);
    // The envelope and response element are well formed and carry no error of the town, so the
    // component has to raise X202 itself.
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSeporRps), QStringList{QStringLiteral("X202")});
    conferirSemSegredos();
}

// The town made the note and its answer never came: the query by RPS gives its number, nothing is sent twice.
TEST_F(IiBrasil, RespostaPerdidaResolvidaPelaConsultaPorRps)
{
    // The shared scenario gets the operation whose answer is lost and the reply to the query that
    // follows. The link is checked here because it comes from this town's flat group.
    RespostaPerdida(*this, "GerarNFSe", padrao("ConsultarNfsePorRps", informacoes("ConsultarNfseRpsResposta")));
    EXPECT_EQ(nfse.WebService().ConsultaNFSeporRps.Link, kLink);
}

// The range query writes its last number and finds its answer under its own element.
TEST_F(IiBrasil, ConsultaPorFaixa)
{
    servidor.responder(QStringLiteral("ConsultarNFSePorFaixa"), Transporte::Soap11,
                       padrao("ConsultarNfsePorFaixa",
                              QStringLiteral("<ConsultarNfsePorFaixaResposta xmlns=\"%1\"><ListaNfse>%2</ListaNfse>"
                                             "</ConsultarNfsePorFaixaResposta>")
                                  .arg(kNs, notaDaCidade())));
    // First and last number are equal, so the range holds one note; the final number must still be
    // written.
    nfse.ConsultarNFSePorFaixa(QStringLiteral("301"), QStringLiteral("301"));
    const TNFSeConsultaNFSeResponse& q = nfse.WebService().ConsultaNFSe;
    ASSERT_EQ(q.Erros.Count(), 0) << primeiroErro(q);
    EXPECT_TRUE(q.ArquivoEnvio.contains(QLatin1String("<NumeroNfseFinal>301</NumeroNfseFinal>"))) << q.ArquivoEnvio.toStdString();
    EXPECT_EQ(servidor.pedidos(QStringLiteral("ConsultarNFSePorFaixa")).last().cabecalho("SOAPAction"),
              QByteArray("http://nfse.abrasf.org.br/ConsultarNfsePorFaixa"));
    // Unlike the query by RPS, this one carries no digest.
    EXPECT_FALSE(q.ArquivoEnvio.contains(QLatin1String("Integridade")));
    // The answer is looked for at the end of the list, so the count is checked first: with none,
    // the index would be -1.
    ASSERT_GT(nfse.NotasFiscais().Count(), 0);
    EXPECT_EQ(nfse.NotasFiscais().Items(nfse.NotasFiscais().Count() - 1).NFSe().Numero, QStringLiteral("301"));
}

// The service and values in the town's order with the reform's CBS and IBS; the rooms last, none without
// them, the alert past 999 with every room still written; a room through the INI form and back.
TEST_F(IiBrasil, ServicoValoresEQuartos)
{
    // Works on one note in stages: no rooms, one room, the INI form, then 1000 rooms. Each stage
    // builds on the record left by the one before.
    TNotaFiscal& n = novaNota(QStringLiteral("12"));
    TNFSe& r = n.NFSe();
    r.Servico.CodigoTributacaoNacional = QStringLiteral("010101");
    r.Servico.Valores.Aliquota = Decimal::parse(QStringLiteral("2.5"));
    // The amounts go in the IBSCBS group of the record, while the rates below go in the one under
    // infNFSe; the XML puts both in the same Valores element.
    r.IBSCBS.valores.Cbs = Decimal::parse(QStringLiteral("0.90"));
    r.IBSCBS.valores.IbsMunicipal = Decimal::parse(QStringLiteral("0.10"));
    r.infNFSe.IBSCBS.valores.fed.pCBS = Decimal::parse(QStringLiteral("0.9"));
    r.infNFSe.IBSCBS.valores.mun.pIBSMun = Decimal::parse(QStringLiteral("0.1"));
    // Refreshes XmlRps, so it must run again after every change to the record and before the next
    // parse.
    n.GerarXML();
    documento = XmlDocument::parse(n.XmlRps);
    XmlNode inf = documento.root().childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    EXPECT_EQ(inf.attribute(QStringLiteral("Id")), QStringLiteral("Rps12A"));
    const XmlNode servico = inf.childByLocalName(QStringLiteral("Servico"));
    // Compares the complete list of children in order, so an element that is added, missing or
    // moved fails the test.
    EXPECT_EQ(filhos(servico), QStringLiteral("Valores,IssRetido,ResponsavelRetencao,ItemListaServico,CodigoCnae,CodigoTributacaoNacional,"
                                              "Discriminacao,CodigoMunicipio"));
    const XmlNode valores = servico.childByLocalName(QStringLiteral("Valores"));
    EXPECT_EQ(filhos(valores), QStringLiteral("ValorServicos,ValorCbs,ValorIbs,ValorIss,Aliquota,AliquotaCbs,AliquotaIbs"));
    // Rates are written with two decimals: 2.5 becomes 2.50, and 0.9 below becomes 0.90.
    EXPECT_EQ(valores.childByLocalName(QStringLiteral("Aliquota")).text(), QStringLiteral("2.50"));
    EXPECT_EQ(valores.childByLocalName(QStringLiteral("AliquotaCbs")).text(), QStringLiteral("0.90"));
    // A group with nothing to say must be absent, not present and empty.
    EXPECT_FALSE(bool(inf.childByLocalName(QStringLiteral("Quartos"))));
    EXPECT_FALSE(bool(inf.childByLocalName(QStringLiteral("OptanteSimplesNacional"))));
    EXPECT_EQ(inf.childByLocalName(QStringLiteral("TomadorServico")).localName(), QStringLiteral("TomadorServico"));

    // A reference to the room inside the record, used again further down as the model for the
    // other rooms.
    TQuartoCollectionItem& q = r.Quartos.New();
    q.CodigoInternoQuarto = 14;
    q.QtdHospedes = 2;
    // The time is midnight and is not written; the XML shows the day alone.
    q.CheckIn = QDateTime(QDate(2025, 3, 1), QTime(0, 0));
    q.QtdDiarias = 4;
    q.ValorDiaria = Decimal::parse(QStringLiteral("180.5"));
    n.GerarXML();
    documento = XmlDocument::parse(n.XmlRps);
    // Looked up again because documento now holds a new document; the earlier node belongs to the
    // previous one.
    inf = documento.root().childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    EXPECT_EQ(inf.childElements().last().localName(), QStringLiteral("Quartos"));
    const XmlNode quarto = inf.childByLocalName(QStringLiteral("Quartos")).childByLocalName(QStringLiteral("Quarto"));
    // The element is QtdDiaria although the field is QtdDiarias, so the two must not be matched by
    // name.
    EXPECT_EQ(filhos(quarto), QStringLiteral("CodigoInternoQuarto,QtdHospedes,CheckIn,QtdDiaria,ValorDiaria"));
    EXPECT_EQ(quarto.childByLocalName(QStringLiteral("CheckIn")).text(), QStringLiteral("2025-03-01"));
    EXPECT_EQ(quarto.childByLocalName(QStringLiteral("ValorDiaria")).text(), QStringLiteral("180.50"));
    // One room raises no alert, which ties the alert further down to the number of rooms.
    EXPECT_TRUE(n.Alertas().isEmpty()) << n.Alertas().toStdString();

    // through the INI form and back
    const QString ini = n.GerarNFSeIni();
    // A separate note, so the room found in it can only have come from the INI text.
    TNotaFiscal& lida = nfse.NotasFiscais().New();
    ASSERT_TRUE(lida.LerArqIni(ini));
    ASSERT_EQ(lida.NFSe().Quartos.Count(), 1) << ini.toStdString();
    EXPECT_EQ(lida.NFSe().Quartos[0].QtdDiarias, 4);
    EXPECT_EQ(lida.NFSe().Quartos[0].ValorDiaria, Decimal::parse(QStringLiteral("180.50")));

    // Adds 999 copies to the first room, giving 1000, one past the limit. Since q refers to that
    // first room, New must leave existing items where they are.
    while (r.Quartos.Count() < 1000)
        r.Quartos.New() = q;
    n.GerarXML();
    documento = XmlDocument::parse(n.XmlRps);
    inf = documento.root().childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    // Passing the limit only warns: all 1000 rooms are in the XML and none is cut off.
    EXPECT_EQ(inf.childByLocalName(QStringLiteral("Quartos")).childElements().size(), 1000);
    EXPECT_TRUE(n.Alertas().contains(QStringLiteral("Máximo 999"))) << n.Alertas().toStdString();
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
