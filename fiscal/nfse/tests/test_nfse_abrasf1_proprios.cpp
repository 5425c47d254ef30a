// The cities of ABRASF version 1 vendors whose services answer in layouts of their own (NFSeBrasil,
// NFEletronica, ...) through the component, against the local municipal server: each request as it goes on
// the wire, their own replies read into the response, their RPS and the NFS-e they return.
#include "fiscal/nfse/tests/CidadesTeste.h"

#include "fiscal/nfse/TNFSe.h"
#include "platform/xml/XmlDocument.h"

#include <QFile>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;
using F = soap::Forma;

// ---- NFSeBrasil ----------------------------------------------------------------------------------

#define KIV_NFSEBRASIL_USUARIO                                                                                 \
    "<codMunicipio xsi:type=\"xsd:string\">3106200</codMunicipio><cnpjPrestador xsi:type=\"xsd:string\">"      \
    "11222333000181</cnpjPrestador><hashValidador xsi:type=\"xsd:string\">chavedeacesso-77x1</hashValidador>"
// `op` and `parte` are joined to the text around them at compile time, so both must be string
// literals, not variables. One `op` names both the opening and the closing element, which keeps
// them in step, and the user's block always follows `parte`. A `%1` inside `parte` stays in the
// result as the place for the request's content.
#define KIV_NFSEBRASIL_OPERACAO(op, parte)                                                                     \
    "<urn:tm_lote_rps_service." op " soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">" parte \
    KIV_NFSEBRASIL_USUARIO "</urn:tm_lote_rps_service." op ">"

// Of the three calls here, the submission alone sets a form of its own, `F::CData`, as its last
// field. The query and the cancellation leave that field out and carry a bare number in `%1`
// rather than a document.
const Cidade kNFSeBrasil = {
    .nome = "NFSeBrasil",
    .provedor = "NFSeBrasil",
    .classe = "TZUDaNFSeProviderNFSeBrasil",
    .envelope = {QStringLiteral("xmlns:urn=\"urn:loterpswsdl\""),
                 QStringLiteral("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""),
                 QStringLiteral("xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"")},
    .forma = F::Texto,
    .emitir = {"Recepcionar", "urn:loterpswsdl#tm_lote_rps_service.importarLoteRPS",
               KIV_NFSEBRASIL_OPERACAO("importarLoteRPS", "<xml xsi:type=\"xsd:string\">%1</xml>"), {}, {}, F::CData},
    .consultarRps = {"ConsultarNFSeRps", "urn:loterpswsdl#tm_lote_rps_service.consultarRPS",
                     KIV_NFSEBRASIL_OPERACAO("consultarRPS", "<numeroRPS>%1</numeroRPS>")},
    .cancelar = {"CancelarNFSe", "urn:loterpswsdl#tm_lote_rps_service.cancelarNFSE",
                 KIV_NFSEBRASIL_OPERACAO("cancelarNFSE", "<numeroNFSE>%1</numeroNFSE>")},
};

// The action names `testarLoteRPS` while the body element is `testarLoteRPSRequest`, so the two
// strings cannot be built from one operation name. The call stands apart from `kNFSeBrasil` and is
// handed to `conferirPedido` beside it.
const Chamada kNFSeBrasilTeste = {"TesteEnvio", "urn:loterpswsdl#tm_lote_rps_service.testarLoteRPS",
                                  KIV_NFSEBRASIL_OPERACAO("testarLoteRPSRequest", "<xml xsi:type=\"xsd:string\">%1</xml>")};
// `%1` is the bare protocol, so a query for PROT-15 is expected as
// `<protocolo>PROT-15</protocolo>` followed by the user's block.
const Chamada kNFSeBrasilLote = {"ConsultarLote", "urn:loterpswsdl#tm_lote_rps_service.consultarLoteRPS",
                                 KIV_NFSEBRASIL_OPERACAO("consultarLoteRPS", "<protocolo>%1</protocolo>")};

// The service's answer: its reply escaped in "return".
QString retornoNFSeBrasil(const char* operacao, const QString& interno)
{
    // The operation is filled in before `sob` is called, and the element name travels together
    // with its namespace declaration in one string. For "cancelarNFSE" the name becomes
    // `ns1:tm_lote_rps_service.cancelarNFSEResponse`. Callers pass `interno` as plain markup or
    // text, not escaped by hand.
    return sob(QStringLiteral("ns1:tm_lote_rps_service.%1Response xmlns:ns1=\"urn:loterpswsdl\"").arg(QLatin1String(operacao)),
               QStringLiteral("return"), interno);
}

// A returned NFS-e as the service writes it: dates day first, decimals with a comma.
QString notaNFSeBrasil(const QString& numero)
{
    // A single `arg` fills each `%1`, so "301" gives the Id N301, the number 301 and the code
    // AB-301. The amounts are chosen so that sums can be checked: 12,30 + 0,70 gives 13,00 of
    // federal withholdings, and 1.234,56 less the 4,56 discount gives 1.230,00. The note names its
    // RPS by number and gives no series.
    return QStringLiteral(
               "<nota><xml><CompNfse><Nfse><InfNfse Id=\"N%1\"><Numero>%1</Numero><CodigoVerificacao>AB-%1</CodigoVerificacao>"
               "<DataEmissao>05/03/2025</DataEmissao><NumeroRps>7</NumeroRps><Competencia>202503</Competencia>"
               "<Servico><Valores><ValorServicos>R$ 1.234,56</ValorServicos><ValorPIS>12,30</ValorPIS>"
               "<ValorCOFINS>0,70</ValorCOFINS><ISSRetido>2</ISSRetido><ValorISS>61,73</ValorISS>"
               "<AliquotaServicos>5,00</AliquotaServicos><ValorDescontoIncondicionado>4,56</ValorDescontoIncondicionado>"
               "</Valores><ItemListaServico>0101</ItemListaServico><Discriminacao>Conserto &amp; revis&#227;o</Discriminacao>"
               "<CodigoMunicipio>3106200</CodigoMunicipio></Servico><PrestadorServico><IdentificacaoPrestador>"
               "<CNPJ>11222333000181</CNPJ></IdentificacaoPrestador><RazaoSocial>Oficina</RazaoSocial></PrestadorServico>"
               "</InfNfse></Nfse></CompNfse></xml></nota>")
        .arg(numero);
}

class NFSeBrasil : public CidadeTeste {
protected:
    // GoogleTest calls this before the body of each test, so the bodies can use `nfse` and
    // `servidor` with the city already chosen.
    void SetUp() override { escolher(kNFSeBrasil); }
};

// Sends the same two notes first as an asynchronous batch and then as a test submission, because
// the two modes differ in wrapper, namespace and form of the content. The notes are not cleared in
// between.
TEST_F(NFSeBrasil, LoteEmCDataComOsDadosDoUsuarioETesteEscapadoComNamespaces)
{
    // `typeid` on the dereferenced provider gives its run-time class. The text of `name()` depends
    // on the compiler and may have other characters around the class name, so the check searches
    // for the name instead of comparing for equality.
    ASSERT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String(kNFSeBrasil.classe)), -1);
    novaNota(QStringLiteral("7"));
    novaNota(QStringLiteral("8"));
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       retornoNFSeBrasil("importarLoteRPS", QStringLiteral("<RespostaLoteRps><status>1</status>"
                                                                           "<protocolo>PROT-15</protocolo><avisos><aviso>Lote em fila"
                                                                           "</aviso></avisos></RespostaLoteRps>")));
    // The batch number 15 has to turn up twice in the document, as the `Id` of `LoteRps` and as
    // `NumeroLote`. The answer is registered beforehand because the request goes out during this
    // call.
    nfse.Emitir(QStringLiteral("15"), TmodoEnvio::meLoteAssincrono, false);
    // `e` is a reference into the component, and the test submission below reads its result from
    // the same member. Checks on the batch therefore belong before the second `Emitir`.
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_EQ(e.Protocolo, QStringLiteral("PROT-15"));
    EXPECT_EQ(e.Situacao, QStringLiteral("1"));
    // `ASSERT` stops the test here if the notice is missing, so that `Alertas[0]` is not read from
    // an empty list.
    ASSERT_EQ(e.Alertas.Count(), 1);
    EXPECT_EQ(e.Alertas[0].Descricao, QStringLiteral("Lote em fila"));
    conferirPedido(kNFSeBrasil, kNFSeBrasil.emitir, e.ArquivoEnvio);
    // Fixes the order and the attributes of the batch header up to the first RPS. The CNPJ goes as
    // bare digits while the municipal registration keeps its punctuation, and `QuantidadeRps` is 2
    // for the notes 7 and 8.
    EXPECT_TRUE(e.ArquivoEnvio.startsWith(QStringLiteral(
        "<EnviarLoteRpsEnvio><LoteRps codMunicipio=\"3106200\" versao=\"1.00\" Id=\"15\"><NumeroLote>15</NumeroLote>"
        "<Cnpj>11222333000181</Cnpj><InscricaoMunicipal>12.345-6</InscricaoMunicipal><QuantidadeRps>2</QuantidadeRps>"
        "<ListaRps><Rps><InfRps Id=\"7\">")))
        << e.ArquivoEnvio.toStdString();

    // the test submission: the RPS list straight in the prefixed message, with both declarations, escaped
    servidor.responder(QStringLiteral("TesteEnvio"), Transporte::Soap11,
                       retornoNFSeBrasil("testarLoteRPS", QStringLiteral("<RespostaLoteRps><status>OK</status>"
                                                                         "<protocolo>sem</protocolo></RespostaLoteRps>")));
    nfse.Emitir(QStringLiteral("15"), TmodoEnvio::meTeste, false);
    const TNFSeEmiteResponse& t = nfse.WebService().Emite;
    ASSERT_EQ(t.Erros.Count(), 0) << primeiroErro(t);
    // "sem" has no digit and is dropped, whereas PROT-15 above was kept whole, letters included.
    EXPECT_TRUE(t.Protocolo.isEmpty()) << "a protocol without digits is none";
    conferirPedido(kNFSeBrasil, kNFSeBrasilTeste, t.ArquivoEnvio);
    // Parsing lets the root be checked both by its prefixed name and by the address that the
    // prefix resolves to, which a text comparison would not tie together.
    const XmlDocument teste = XmlDocument::parse(t.ArquivoEnvio);
    EXPECT_EQ(teste.root().name(), QStringLiteral("xs:EnviarLoteRpsEnvio"));
    EXPECT_EQ(teste.root().namespaceUri(), QStringLiteral("http://homologacao.nfsebrasil.net.br/nfse/rps/xsd/rps.xsd"));
    // No element name checked here shows whether the `xsi` declaration is present, so it is looked
    // for in the raw text.
    EXPECT_TRUE(t.ArquivoEnvio.contains(QStringLiteral("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"")));
    // The root holds just the two RPS: the number 15 given to `Emitir` and the rest of the batch
    // header have no element at this level in test mode.
    EXPECT_EQ(filhos(teste.root()), QStringLiteral("Rps,Rps"));
    conferirSemSegredos();
}

TEST_F(NFSeBrasil, ModosLimitesEMensagensDoServico)
{
    novaNota(QStringLiteral("7"));
    // Neither mode is offered for this city. Both must end in X001 before anything is sent, which
    // is why no answer is registered for them.
    for (const TmodoEnvio modo : {TmodoEnvio::meLoteSincrono, TmodoEnvio::meUnitario}) {
        nfse.Emitir(QStringLiteral("15"), modo, false);
        EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X001")});
    }
    // With note 7 already there, 50 more make 51, one above the limit. They are numbered 100 to
    // 149, so none repeats the 7.
    for (int i = 0; i < 50; ++i)
        novaNota(QString::number(100 + i));
    nfse.Emitir(QStringLiteral("15"), TmodoEnvio::meLoteAssincrono, false);
    ASSERT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X003")});
    EXPECT_EQ(nfse.WebService().Emite.Erros[0].Descricao,
              QStringLiteral("Conjunto de RPS transmitidos (máximo de 50 RPS) excedido. Quantidade atual: 51"));
    // Covers the three refused submissions above at once, so it has to stay ahead of the first
    // `Emitir` that reaches the server.
    EXPECT_TRUE(servidor.pedidos().isEmpty());

    // an empty batch number goes as it is; the town's messages have no code, and every one of a list counts
    nfse.NotasFiscais().Clear();
    // Starts again with one note, since the 51 of the previous step would be refused for the limit
    // before the batch number mattered.
    novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       retornoNFSeBrasil("importarLoteRPS",
                                         QStringLiteral("<RespostaLoteRps><status>0</status><erros><erro>CNPJ &amp; chave não "
                                                        "conferem</erro><erro>segundo</erro></erros></RespostaLoteRps>")));
    nfse.Emitir(QString(), TmodoEnvio::meLoteAssincrono, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    EXPECT_FALSE(e.Sucesso);
    ASSERT_EQ(e.Erros.Count(), 2);
    // Qt treats a null and an empty `QString` as equal, so this holds for either kind of missing
    // code.
    EXPECT_EQ(e.Erros[0].Codigo, QString());
    EXPECT_EQ(e.Erros[0].Descricao, QStringLiteral("CNPJ & chave não conferem"));
    EXPECT_EQ(e.Erros[1].Descricao, QStringLiteral("segundo"));
    // An empty element may be written as a pair of tags or closed in itself. Both are the same
    // XML, so either is accepted.
    EXPECT_TRUE(e.ArquivoEnvio.contains(QStringLiteral("<NumeroLote></NumeroLote>")) || e.ArquivoEnvio.contains(QStringLiteral("<NumeroLote/>")));

    // a reply that brings neither a protocol nor a message did not take the batch
    for (const QString& interno : {QString(), QStringLiteral("<RespostaLoteRps><status>1</status></RespostaLoteRps>"),
                                   QStringLiteral("<RespostaLoteRps><avisos><aviso>Em fila</aviso><aviso>outro</aviso></avisos>"
                                                  "</RespostaLoteRps>")}) {
        // The first case needs its own envelope with `<return/>`, as there is no inner reply to
        // wrap. The second has status 1, the same value as the accepted batch of the first test,
        // which shows that the status alone does not count as acceptance. The third has notices,
        // and they do not stand in for a protocol either.
        servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                           interno.isEmpty() ? QStringLiteral("<ns1:tm_lote_rps_service.importarLoteRPSResponse xmlns:ns1=\"urn:loterpswsdl\">"
                                                              "<return/></ns1:tm_lote_rps_service.importarLoteRPSResponse>")
                                             : retornoNFSeBrasil("importarLoteRPS", interno));
        nfse.Emitir(QStringLiteral("16"), TmodoEnvio::meLoteAssincrono, false);
        const TNFSeEmiteResponse& v = nfse.WebService().Emite;
        EXPECT_FALSE(v.Sucesso) << interno.toStdString();
        // Asks just for some error, so neither its code nor its wording is fixed by this test.
        EXPECT_GT(v.Erros.Count(), 0) << interno.toStdString();
        EXPECT_TRUE(v.Protocolo.isEmpty());
    }
    // Reads what the last round of the loop left behind, so the reply with the two notices must
    // remain the last in the list.
    EXPECT_EQ(nfse.WebService().Emite.Alertas.Count(), 2) << "every notice of the list";
}

TEST_F(NFSeBrasil, ConsultasPorProtocoloEPorRpsComOLeiauteDoServico)
{
    // a bare text of the service is its message
    servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11,
                       retornoNFSeBrasil("consultarLoteRPS", QStringLiteral("Protocolo <PROT-15> inexistente & expirado")));
    // The reply contains `<`, `>` and `&` as ordinary characters. Once the `return` is unescaped
    // the content is not a document, and the sentence must reach `Descricao` unchanged instead of
    // failing as broken XML.
    nfse.ConsultarLoteRps(QStringLiteral("PROT-15"));
    const TNFSeConsultaLoteRpsResponse& l = nfse.WebService().ConsultaLoteRps;
    ASSERT_EQ(l.Erros.Count(), 1);
    EXPECT_EQ(l.Erros[0].Descricao, QStringLiteral("Protocolo <PROT-15> inexistente & expirado"));
    EXPECT_FALSE(l.Sucesso);
    conferirPedido(kNFSeBrasil, kNFSeBrasilLote, l.ArquivoEnvio);

    // the notes of the batch; a note without its document ends the reading, the ones before stay
    servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11,
                       retornoNFSeBrasil("consultarLoteRPS", QStringLiteral("<RespostaLoteRps><status>4</status><notas>")
                                                                  + notaNFSeBrasil(QStringLiteral("301"))
                                                                  + QStringLiteral("<nota><numero>302</numero></nota>"
                                                                                   "</notas></RespostaLoteRps>")));
    // Note 301 comes complete, while the 302 has a number but no `xml` with its document. The
    // result is X203 together with one loaded note, so a caller can find both an error and usable
    // notes after the same query.
    nfse.ConsultarLoteRps(QStringLiteral("PROT-15"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaLoteRps), QStringList{QStringLiteral("X203")});
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));

    // Removes the 301 loaded by the batch query, so that the count of 1 checked below can come
    // from the RPS query alone.
    nfse.NotasFiscais().Clear();
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                       retornoNFSeBrasil("consultarRPS", QStringLiteral("<RespostaLoteRps><status>4</status><protocolo>PROT-15"
                                                                        "</protocolo><notas>")
                                                             + notaNFSeBrasil(QStringLiteral("301"))
                                                             + QStringLiteral("</notas></RespostaLoteRps>")));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    conferirPedido(kNFSeBrasil, kNFSeBrasil.consultarRps, r.ArquivoEnvio);
    // The content sent is the bare RPS number. The other two arguments of the query, "A" and "1",
    // have no place in this service's request.
    EXPECT_EQ(r.ArquivoEnvio, QStringLiteral("7"));
    EXPECT_EQ(r.Protocolo, QStringLiteral("PROT-15"));
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(r.idNota, QStringLiteral("N301"));
    EXPECT_EQ(r.CodigoVerificacao, QStringLiteral("AB-301"));
    // 05/03/2025 is 5 March. Read month first it would be 3 May, also a valid date, so a mix-up
    // would raise no error by itself.
    EXPECT_EQ(r.Data.date(), QDate(2025, 3, 5));
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
    const TNFSe& n = nfse.NotasFiscais().Items(0).NFSe();
    EXPECT_EQ(n.DataEmissao.date(), QDate(2025, 3, 5));
    // 202503 has a year and a month but no day, and is read as the first of that month.
    EXPECT_EQ(n.Competencia.date(), QDate(2025, 3, 1));
    EXPECT_EQ(n.IdentificacaoRps.Numero, QStringLiteral("7"));
    // The reply gives no series, and the "A" passed to the query is not copied into the note.
    EXPECT_EQ(n.IdentificacaoRps.Serie, QStringLiteral("1"));
    // "R$ 1.234,56" needs the currency sign and the thousands point removed and the comma turned
    // into the decimal point.
    EXPECT_EQ(n.Servico.Valores.ValorServicos, Decimal::parse(QStringLiteral("1234.56")));
    EXPECT_EQ(n.Servico.Valores.ValorPis, Decimal::parse(QStringLiteral("12.30")));
    // The sum of the two withholdings in the reply, 12.30 of PIS and 0.70 of COFINS.
    EXPECT_EQ(n.Servico.Valores.RetencoesFederais, Decimal::parse(QStringLiteral("13.00")));
    EXPECT_EQ(n.Servico.Valores.Aliquota, Decimal::parse(QStringLiteral("5")));
    // 1234.56 less the unconditional discount of 4.56. The 13.00 of federal withholdings and the
    // ISS of 61.73 are not taken off.
    EXPECT_EQ(n.Servico.Valores.ValorTotalNotaFiscal, Decimal::parse(QStringLiteral("1230.00")));
    // The service's `ISSRetido` 2 means that the tax is not withheld, which agrees with the ISS
    // staying out of the total above.
    EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNormal);
    // Two layers are undone here: the escaping of the whole reply inside "return", then the
    // `&amp;` and `&#227;` of the note's own document.
    EXPECT_EQ(n.Servico.Discriminacao, QStringLiteral("Conserto & revisão"));
    EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, QStringLiteral("11222333000181"));
    // The query also leaves the returned note on disk, with its path in `NomeArq`.
    EXPECT_TRUE(QFile::exists(nfse.NotasFiscais().Items(0).NomeArq));

    // the cancellation by the bare NFS-e number, read as the ABRASF reply the service sends in "return"
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11,
                       retornoNFSeBrasil("cancelarNFSE",
                                         QStringLiteral("<ConsultarNfseResposta><Cancelamento><Confirmacao><Pedido>"
                                                        "<InfPedidoCancelamento Id=\"C1\"><IdentificacaoNfse><Numero>301</Numero>"
                                                        "</IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento>"
                                                        "</InfPedidoCancelamento></Pedido><InfConfirmacaoCancelamento><Sucesso>"
                                                        "true</Sucesso><DataHora>2025-03-06T08:00:00</DataHora>"
                                                        "</InfConfirmacaoCancelamento></Confirmacao></Cancelamento>"
                                                        "</ConsultarNfseResposta>")));
    TInfCancelamento canc;
    canc.NumeroNFSe = QStringLiteral("301");
    // The reason is given to the component but does not travel: the expected request has room for
    // the NFS-e number alone.
    canc.CodCancelamento = QStringLiteral("1");
    nfse.CancelarNFSe(canc);
    const TNFSeCancelaNFSeResponse& x = nfse.WebService().CancelaNFSe;
    ASSERT_EQ(x.Erros.Count(), 0) << primeiroErro(x);
    // The word "Cancelado" is not in the reply. It is worked out from the confirmation.
    EXPECT_EQ(x.RetCancelamento.Situacao, QStringLiteral("Cancelado"));
    conferirPedido(kNFSeBrasil, kNFSeBrasil.cancelar, x.ArquivoEnvio);
    conferirSemSegredos();
}

// Checks the generated RPS, reads it back, and then goes through the customers that change the
// layout: a foreign one and none at all.
TEST_F(NFSeBrasil, RpsSemNamespaceComServicoETomadorProprios)
{
    // `nota` is still used after `New()` adds another item further down, so the list must keep its
    // items in place as it grows. The reference is not used again after `Clear()`.
    TNotaFiscal& nota = novaNota(QStringLiteral("7"));
    nota.NFSe().OutrasInformacoes = QStringLiteral("Garantia de 90 dias");
    nota.NFSe().Tomador.Contato.Telefone = QStringLiteral("(31) 3333-4444");
    // This call comes first because `documento`, and later `nota.XmlRps`, are read as its results.
    XmlNode inf = rps(nota);
    EXPECT_TRUE(documento.root().namespaceUri().isEmpty());
    EXPECT_EQ(inf.attribute(QStringLiteral("Id")).value_or(QString()), QStringLiteral("7"));
    const XmlNode servico = inf.childByLocalName(QStringLiteral("Servico"));
    // The order of the names counts as well as their presence. `Observacoes`, inside the service,
    // carries the text set in `OutrasInformacoes`.
    EXPECT_EQ(filhos(servico),
              QStringLiteral("Valores,ItemListaServico,CodigoCnae,Discriminacao,Observacoes,CodigoMunicipio"));
    EXPECT_EQ(filhos(servico.childByLocalName(QStringLiteral("Valores"))),
              QStringLiteral("ValorServicos,ValorDeducoes,ValorPis,ValorCofins,ValorInss,ValorIr,ValorCsll,IssRetido,"
                             "ValorIss,OutrasRetencoes,Aliquota,DescontoIncondicionado,DescontoCondicionado"));
    // The rate goes as a percentage with two decimals, 5.00 and not 0.05.
    EXPECT_EQ(servico.childByLocalName(QStringLiteral("Valores")).childByLocalName(QStringLiteral("Aliquota")).text(),
              QStringLiteral("5.00"));
    const XmlNode tomador = inf.childByLocalName(QStringLiteral("Tomador"));
    EXPECT_EQ(filhos(tomador), QStringLiteral("IdentificacaoTomador,RazaoSocial,Endereco,Email,Telefone"));
    // "(31) 3333-4444" is reduced to its digits, and the reading back below returns that form, not
    // the punctuated one.
    EXPECT_EQ(tomador.childByLocalName(QStringLiteral("Telefone")).text(), QStringLiteral("3133334444"));
    EXPECT_EQ(filhos(tomador.childByLocalName(QStringLiteral("Endereco"))),
              QStringLiteral("Endereco,Numero,Complemento,Bairro,CodigoMunicipio,Uf,Cep"));

    // read back: e-mail and phone straight in the customer, the values with their decimal point
    TNotaFiscal& lida = nfse.NotasFiscais().New();
    // Reads into a separate, new note, so that the values checked next come from the XML and not
    // from what was set in `nota`.
    ASSERT_TRUE(lida.LerXML(nota.XmlRps));
    EXPECT_EQ(lida.NFSe().Tomador.Contato.Email, QStringLiteral("cliente@exemplo.com.br"));
    EXPECT_EQ(lida.NFSe().Tomador.Contato.Telefone, QStringLiteral("3133334444"));
    EXPECT_EQ(lida.NFSe().Servico.Valores.ValorServicos, Decimal::parse(QStringLiteral("100.00")));
    EXPECT_EQ(lida.NFSe().OutrasInformacoes, QStringLiteral("Garantia de 90 dias"));

    // a foreign customer is not identified; a note without customer has no "Tomador"; none is refused for
    // the e-mail and phone the layout always writes
    nota.NFSe().Tomador.Endereco.UF = QStringLiteral("EX");
    // The state "EX" is the one thing changed since the RPS above, which did have
    // `IdentificacaoTomador`.
    EXPECT_FALSE(rps(nota).childByLocalName(QStringLiteral("Tomador")).childByLocalName(QStringLiteral("IdentificacaoTomador")));
    nota.NFSe().Tomador = TDadosTomador();
    EXPECT_FALSE(rps(nota).childByLocalName(QStringLiteral("Tomador")));
    nfse.NotasFiscais().Clear();
    // The whole submission is run for a note without customer, since the checks made before
    // sending could refuse what the generator alone accepts.
    novaNota(QStringLiteral("7")).NFSe().Tomador = TDadosTomador();
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       retornoNFSeBrasil("importarLoteRPS", QStringLiteral("<RespostaLoteRps><protocolo>9</protocolo>"
                                                                           "</RespostaLoteRps>")));
    // The reply has a protocol and no status, and that is enough for the batch to count as
    // received.
    nfse.Emitir(QStringLiteral("15"), TmodoEnvio::meLoteAssincrono, false);
    EXPECT_EQ(nfse.WebService().Emite.Erros.Count(), 0) << primeiroErro(nfse.WebService().Emite);
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
