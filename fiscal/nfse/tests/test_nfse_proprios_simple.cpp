// Simple against the local municipal server: the "Nota" RPS in "tNota" with the issuer's registration, login and
// password in each "tem:" call, the queries (by RPS settling a lost reply), the cancellation, and the layout.
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/simple/TNFSeSimple.h"
#include "fiscal/nfse/tests/CidadesTeste.h"

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;

// Shared by escolher, conferirPedido and conferirRpsSalvo, so the calls made and the checks on
// them use the same settings.
const Cidade kSimple{.nome = "Simple", .provedor = "Simple", .classe = "TZUDaNFSeProviderSimple", .forma = soap::Forma::Marcacao};

// Wraps the content as the service does: "ListarNotas" gives ListarNotasResponse around
// ListarNotasResult, with "tNota" inside. With escapado the inner part becomes text, so a "&amp;"
// in it is escaped twice and the reader has to decode it twice.
QString resposta(const char* operacao, const QString& conteudo, bool escapado = false)
{
    const QString interno = QStringLiteral("<tNota>%1</tNota>").arg(conteudo);
    return QStringLiteral("<%1Response xmlns=\"http://tempuri.org/\"><%1Result>%2</%1Result></%1Response>")
        .arg(QLatin1String(operacao), escapado ? interno.toHtmlEscaped() : interno);
}

// The values are picked for the reading test: a lower-case status, a receipt date one day before
// the issue date, a first item of 30.00 at 10.00 a unit, and a second with a unit value of zero.
// The message is decoded as UTF-8 because the town's texts may have accents.
QString notaDevolvida(const char* numero, const char* rps, const char* retorno = "Atualizado OK")
{
    return QStringLiteral("<Nota><sRetorno>%3</sRetorno><sContribuinte>11222333000181</sContribuinte><iRecibo>%2</iRecibo>"
                          "<dDataRecibo>2025-03-05</dDataRecibo><iNota>%1</iNota><sSerie>E</sSerie><dDataEmissao>2025-03-06T10:00:00"
                          "</dDataEmissao><sCodigoVerificador>CV%1</sCodigoVerificador><sSituacao>c</sSituacao><nValorTotal>30.00"
                          "</nValorTotal><tTomador><sNomeTomador>Cliente &amp; Cia</sNomeTomador><sTipoTomador>E</sTipoTomador></tTomador>"
                          "<nInss>1.50</nInss><tItens><Itens><iSequencia>1</iSequencia><iServico>0101</iServico><sCNAE>4520001</sCNAE>"
                          "<nValorServico>10.00</nValorServico><sDescricao>Troca;oleo</sDescricao><nValorTotal>30.00</nValorTotal></Itens>"
                          "<Itens><iSequencia>2</iSequencia><iServico>0102</iServico><nValorServico>0</nValorServico><nValorTotal>5.00"
                          "</nValorTotal></Itens></tItens><sObservacao1>Parte 1;</sObservacao1><sObservacao2>parte 2</sObservacao2></Nota>")
        .arg(QLatin1String(numero), QLatin1String(rps), QString::fromUtf8(retorno));
}

// The batch of the test's note as the layout's table gives it.
constexpr const char* kLote =
    "<tNota><Nota><sRetorno/><sContribuinte>11222333000181</sContribuinte><iRecibo>7</iRecibo><dDataRecibo>2025-03-05</dDataRecibo>"
    "<iNota>0</iNota><sSerie>A</sSerie><dDataEmissao>2025-03-05</dDataEmissao><sCodigoVerificador/><sSituacao>N</sSituacao><sSt>N"
    "</sSt><sTributacao>N</sTributacao><nValorTotal>100.00</nValorTotal><nValorIss>5.00</nValorIss><nValorBaseCalculo>0.00"
    "</nValorBaseCalculo><tTomador><sCPFTomador>12345678909</sCPFTomador><sNomeTomador>Cliente D'Avila &amp; Filhos</sNomeTomador>"
    "<sEnderecoTomador>Rua A</sEnderecoTomador><sEmailTomador>cliente@exemplo.com.br</sEmailTomador><sUfTomador>MG</sUfTomador>"
    "</tTomador><iLinhas>01</iLinhas><nIrAliquota>0.00</nIrAliquota><nIrValor>0.00</nIrValor><nPisPasep>0.00</nPisPasep><nCofins>"
    "0.00</nCofins><nInss>0.00</nInss><nCsll>0.00</nCsll><tItens><Itens><iSequencia>1</iSequencia><iServico>0101</iServico><sCNAE>"
    "4520001</sCNAE><nValorServico>100.00</nValorServico><sDescricao>Revisao &amp; &lt;troca&gt;</sDescricao><nAliquota>5.00"
    "</nAliquota><nValorIss>5.00</nValorIss><nValorTotal>100.00</nValorTotal></Itens></tItens><sObservacao1>Cliente \"VIP\" &amp; cia"
    "</sObservacao1></Nota></tNota>";

// %1 marks the place of the batch, ahead of the issuer's registration, login and password. The
// queries go the other way round, with the issuer's data first and their own fields after it.
constexpr const char* kCorpoEmissao =
    "<tem:LeRPSeGravaNota xmlns:tem=\"http://tempuri.org/\">%1<iCMC>12.345-6</iCMC><sLogin>usuario.oficina</sLogin><sSenha>"
    "S3nh@&lt;Secreta&gt;&amp;</sSenha></tem:LeRPSeGravaNota>";

// Adds to the common fixture a note with one service item and an observation, whose values are
// those that kLote shows in the layout's form.
class Simple : public CidadeTeste {
protected:
    void SetUp() override { escolher(kSimple); }
    TNotaFiscal& nota(const QString& numero)
    {
        TNotaFiscal& n = novaNota(numero);
        TItemServicoCollectionItem& i = n.NFSe().Servico.ItemServico.New();
        // Written without its dot, as 0101 in iServico of kLote.
        i.ItemListaServico = QStringLiteral("01.01");
        i.CodigoCnae = QStringLiteral("4520001");
        // The writer drops the accent and escapes the markup, so kLote expects "Revisao" followed
        // by the escaped ampersand and angle brackets.
        i.Descricao = QStringLiteral("Revisão & <troca>");
        i.ValorUnitario = i.ValorTotal = Decimal::parse(u"100");
        i.Aliquota = Decimal::parse(u"5");
        i.ValorISS = Decimal::parse(u"5");
        // Goes to the first observation slice; the quotes are left as they are in element text,
        // and the ampersand is escaped.
        n.NFSe().OutrasInformacoes = QStringLiteral("Cliente \"VIP\" & cia");
        return n;
    }
    // The parsed document is held by the fixture so that it outlives this call; after a further
    // call the caller works with the newly returned root.
    XmlNode escrito(TNotaFiscal& n)
    {
        documento = XmlDocument::parse(n.GerarXML());
        return documento.root();
    }
};

// The batch in "tNota" inside "tem:LeRPSeGravaNota" with the issuer's data after it (each value escaped), an empty
// action; "Atualizado OK" is no error, and the number the town gave is kept with the RPS.
TEST_F(Simple, EmissaoEmLote)
{
    nota(QStringLiteral("7"));
    // Replies are scripted under the service's name, while the operation inside the envelope has
    // its own: RecepcionarSincrono answers with LeRPSeGravaNota.
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11, resposta("LeRPSeGravaNota", notaDevolvida("301", "7")));
    // The "9" given here has no element in kLote. The RPS number 7 travels as iRecibo, and iNota
    // goes as 0 because the town has yet to give the number.
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(nfse.NotasFiscais().FindByRps(QStringLiteral("7"))->NFSe().Numero, QStringLiteral("301"));
    EXPECT_EQ(nfse.NotasFiscais().FindByRps(QStringLiteral("7"))->NFSe().CodigoVerificacao, QStringLiteral("CV301"));
    // Checks three things in one call: the service, the empty action, and the body with the batch
    // in its place.
    conferirPedido(kSimple, Chamada{.servico = "RecepcionarSincrono", .acao = "", .corpo = kCorpoEmissao}, QString::fromLatin1(kLote));
    // The envelope kept in the response still shows the password's element, but not its value. The
    // value is looked for in its escaped form, which is how it would appear in XML.
    EXPECT_TRUE(r.EnvelopeEnvio.contains(QLatin1String("<sSenha>")));
    EXPECT_FALSE(r.EnvelopeEnvio.contains(QString::fromLatin1(kSenhaTeste).toHtmlEscaped()));
    conferirRpsSalvo(kSimple);
    conferirSemSegredos();
}

// The town's texts: "Atualizado OK" and "Nota Cancelada" are no error, any other (an empty one too) is one; a reply
// escaped inside its result reads alike; an HTML page and an empty result are failures.
TEST_F(Simple, MensagensEFalhas)
{
    // Each row pairs a reply with the error descriptions it must give, in order. In the second row
    // the empty sRetorno yields an error with an empty text; in the third the sRetornoCanc
    // outweighs the empty sRetorno.
    const struct {
        const char* notas;
        QStringList erros;
    } casos[] = {
        {"<Nota><sRetorno>Atualizado OK</sRetorno></Nota>", {}},
        {"<Nota><sRetorno>CNPJ &amp; IM inválidos</sRetorno></Nota><Nota><sRetorno/></Nota>",
         {QStringLiteral("CNPJ & IM inválidos"), QString()}},
        {"<Nota><sRetorno/><sRetornoCanc>Nota Cancelada</sRetornoCanc></Nota>", {}},
    };
    // One RPS serves for the six emissions of the loop, as these replies bring no note number to
    // give it.
    nota(QStringLiteral("7"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.notas);
        // The same content is sent as markup and then as escaped text, and both must give the same
        // errors.
        for (const bool escapado : {false, true}) {
            servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                               resposta("LeRPSeGravaNota", QString::fromUtf8(c.notas), escapado));
            nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
            const TNFSeEmiteResponse& r = nfse.WebService().Emite;
            // The town's messages are compared by description, because its replies have no code to
            // compare.
            QStringList textos;
            for (const TNFSeEventoCollectionItem& e : r.Erros)
                textos << e.Descricao;
            EXPECT_EQ(textos, c.erros);
            // Success must follow from the error list alone here: a reply with "Atualizado OK"
            // counts as accepted even without a note number.
            EXPECT_EQ(r.Sucesso, c.erros.isEmpty());
        }
    }
    // An empty "tNota" has neither a note nor a message, so nothing confirms the emission and it
    // ends in X203.
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11, resposta("LeRPSeGravaNota", {}));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X203")});
    // The page comes outside any SOAP envelope and with status 500, so it is reported as a
    // transport failure, X999, and not as a message of the town.
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Xml,
                       QStringLiteral("<!DOCTYPE html><html><head><title>Erro</title></head></html>"), 500);
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
}

// The reply is lost after the town took the batch: the query by RPS (the receipt date that of the RPS held) finds
// the note, and the batch went once.
TEST_F(Simple, RespostaPerdidaConsultaPorRps)
{
    // The recovery below depends on this service being offered by the provider.
    EXPECT_TRUE(nfse.Configuracoes().Geral().ServicosDisponibilizados.ConsultarRps);
    nota(QStringLiteral("7"));
    // The batch arrives and is recorded, but the reply is too late, so the emission ends without
    // knowing whether a note exists.
    atrasar(QStringLiteral("RecepcionarSincrono"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11, resposta("ConsultaNotaporRPS", notaDevolvida("301", "7")));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    // The note found is merged into the RPS already held. Its number then shows that the RPS has
    // been issued.
    EXPECT_EQ(nfse.NotasFiscais().Count(), 1);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    // The batch must have gone once: repeating it after the lost reply could issue a second note
    // for RPS 7.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("RecepcionarSincrono")).size(), 1);
    const XmlNode m = raizDo(QStringLiteral("ConsultarNFSeRps"));
    EXPECT_EQ(m.name(), QStringLiteral("tem:ConsultaNotaporRPS"));
    // filhos gives the names of the children in document order, so this fixes both the set of
    // fields and their sequence.
    EXPECT_EQ(filhos(m), QStringLiteral("iCMC,sLogin,sSenha,iRPS,sCPFCNPJ,dDataRecibo"));
    // The caller doesn't pass this date: it is taken from the RPS that the component holds, and it
    // goes without a time.
    EXPECT_EQ(textoEm(m, "dDataRecibo"), QStringLiteral("2025-03-05"));
    EXPECT_EQ(textoEm(m, "sCPFCNPJ"), QStringLiteral("11222333000181"));
    EXPECT_EQ(servidor.pedidos(QStringLiteral("ConsultarNFSeRps")).last().soapAction, QByteArray());

    // The town that does not hold the RPS says so; an RPS the component does not hold has no receipt date.
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                       resposta("ConsultaNotaporRPS", QStringLiteral("<Nota><sRetorno>RPS não encontrado</sRetorno></Nota>")));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_FALSE(nfse.WebService().ConsultaNFSeporRps.Sucesso);
    // The town's refusal is a plain text, so the error has a description and an empty code.
    EXPECT_EQ(nfse.WebService().ConsultaNFSeporRps.Erros[0].Codigo, QString());
    // RPS 8 was not loaded, so the date the message requires can't be found and the query stops
    // with X136. A caller must load the RPS before asking for it.
    nfse.ConsultarNFSePorRps(QStringLiteral("8"), QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSeporRps), QStringList{QStringLiteral("X136")});
    conferirSemSegredos();
}

// The queries by number and by period (a range query goes as the period); two notes of a reply load two notes;
// none is X203.
TEST_F(Simple, ConsultasPorNumeroEPeriodo)
{
    // The same filter is filled step by step, so each call passes the earlier check and meets the
    // next one.
    TInfConsultaNFSe i;
    i.tpConsulta = TtpConsulta::tcPorNumero;
    nfse.ConsultarNFSeGenerico(i);
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSe), QStringList{QStringLiteral("X108")});
    i.NumeroIniNFSe = QStringLiteral("301");
    // Two "Nota" elements are joined inside one "tNota", which is how the service returns more
    // than one note.
    servidor.responder(QStringLiteral("ConsultarNFSe"), Transporte::Soap11,
                       resposta("ConsultaNota", notaDevolvida("301", "7") + notaDevolvida("302", "8")));
    nfse.ConsultarNFSeGenerico(i);
    ASSERT_TRUE(nfse.WebService().ConsultaNFSe.Sucesso) << primeiroErro(nfse.WebService().ConsultaNFSe);
    // No RPS was created in this test, so there is nothing to merge into and both notes are added
    // to the list.
    EXPECT_EQ(nfse.NotasFiscais().Count(), 2);
    EXPECT_EQ(filhos(raizDo(QStringLiteral("ConsultarNFSe"))), QStringLiteral("iCMC,sLogin,sSenha,iNota,sCPFCNPJ"));

    // The number 301 stays in the filter, but a query by period ignores it and asks for its dates:
    // X115 without the initial one, X116 without the final one.
    i.tpConsulta = TtpConsulta::tcPorPeriodo;
    nfse.ConsultarNFSeGenerico(i);
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSe), QStringList{QStringLiteral("X115")});
    i.DataInicial = QDateTime(QDate(2025, 3, 1), QTime(0, 0));
    nfse.ConsultarNFSeGenerico(i);
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSe), QStringList{QStringLiteral("X116")});
    i.DataFinal = QDateTime(QDate(2025, 3, 31), QTime(0, 0));
    // The period query is served as ConsultarNFSePorFaixa, and its operation in the envelope is
    // ListarNotas.
    servidor.responder(QStringLiteral("ConsultarNFSePorFaixa"), Transporte::Soap11, resposta("ListarNotas", {}));
    nfse.ConsultarNFSeGenerico(i);
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSe), QStringList{QStringLiteral("X203")});
    const XmlNode m = raizDo(QStringLiteral("ConsultarNFSePorFaixa"));
    EXPECT_EQ(m.name(), QStringLiteral("tem:ListarNotas"));
    EXPECT_EQ(filhos(m), QStringLiteral("iCMC,sLogin,sSenha,dDataInicial,dDataFinal,sCPFCNPJ"));
    // The date goes as year, month and day, with the midnight of the filter left out.
    EXPECT_EQ(textoEm(m, "dDataFinal"), QStringLiteral("2025-03-31"));
}

// The cancellation's checks in order; its message dated the day it is made, the reason one value.
TEST_F(Simple, Cancelamento)
{
    // The checks run in the order number X108, series X112, reason X110. Filling one field between
    // calls shows each of them in turn.
    TInfCancelamento c;
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X108")});
    c.NumeroNFSe = QStringLiteral("301");
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X112")});
    c.SerieNFSe = QStringLiteral("E");
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X110")});
    // The reason mixes a tag, an ampersand and the end mark of a CDATA section, which would break
    // the message if they weren't escaped; the parsed request must give the text back unchanged.
    c.MotCancelamento = QStringLiteral("Erro <grave> & ]]> na nota");
    // The reply is written out by hand because its content is "tCancelamentoNota" and not the
    // "tNota" that resposta() puts in.
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11,
                       QStringLiteral("<CancelarNotaResponse xmlns=\"http://tempuri.org/\"><CancelarNotaResult><tCancelamentoNota>"
                                      "<CancelamentoNota><sRetornoCanc>Nota Cancelada</sRetornoCanc></CancelamentoNota>"
                                      "</tCancelamentoNota></CancelarNotaResult></CancelarNotaResponse>"));
    nfse.CancelarNFSe(c);
    ASSERT_TRUE(nfse.WebService().CancelaNFSe.Sucesso) << primeiroErro(nfse.WebService().CancelaNFSe);
    const XmlNode m = raizDo(QStringLiteral("CancelarNFSe"));
    // As in the emission, the message proper comes first and the issuer's data after it.
    EXPECT_EQ(filhos(m), QStringLiteral("tCancelamentoNota,iCMC,sLogin,sSenha"));
    const XmlNode cn = m.childByLocalName(QStringLiteral("tCancelamentoNota")).childByLocalName(QStringLiteral("CancelamentoNota"));
    EXPECT_EQ(filhos(cn), QStringLiteral("sRetornoCanc,sContribuinteCanc,iNotaCanc,sSerieCanc,dDataCancelamento,sMotivoCanc"));
    // The request has no date field filled by the test; the provider supplies the current day.
    EXPECT_EQ(textoEm(cn, "dDataCancelamento"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(textoEm(cn, "sMotivoCanc"), QStringLiteral("Erro <grave> & ]]> na nota"));

    // An empty result has no error text, but it doesn't confirm the cancellation either, so it
    // must not pass as success.
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11,
                       QStringLiteral("<CancelarNotaResponse xmlns=\"http://tempuri.org/\"><CancelarNotaResult/></CancelarNotaResponse>"));
    nfse.CancelarNFSe(c);
    EXPECT_FALSE(nfse.WebService().CancelaNFSe.Sucesso);
    conferirSemSegredos();
}

// The layout: the observation slices (250 characters in three; none in one empty slice; more than ten slices
// refused before anything is sent), the items and their count, the customer abroad, a number that is not one.
TEST_F(Simple, Leiaute)
{
    TNotaFiscal& n = nota(QStringLiteral("7"));
    // 250 characters fall into slices of 100, 100 and 50; the checks below take the first two
    // together and the third by itself.
    n.NFSe().OutrasInformacoes = QString(250, QLatin1Char('a'));
    n.NFSe().Tomador.TomadorExterior = TnfseSimNao::snSim;
    // The punctuation is removed on writing, so sCPFTomador holds the 14 digits.
    n.NFSe().Tomador.IdentificacaoTomador.CpfCnpj = QStringLiteral("12.345.678/0001-90");
    XmlNode d = escrito(n);
    EXPECT_EQ(textoEm(d, "sObservacao1").size() + textoEm(d, "sObservacao2").size(), 200);
    EXPECT_EQ(textoEm(d, "sObservacao3").size(), 50);
    EXPECT_EQ(textoEm(d, "sObservacao4"), QStringLiteral("<ausente>"));
    EXPECT_EQ(textoEm(d, "tTomador/sTipoTomador"), QStringLiteral("E"));
    EXPECT_EQ(textoEm(d, "tTomador/sCPFTomador"), QStringLiteral("12345678000190"));
    EXPECT_EQ(textoEm(d, "iLinhas"), QStringLiteral("01"));
    // With no observation the first slice is still written, empty, and the second is absent; with
    // no items the count is "00", in two digits like the "01" above.
    n.NFSe().OutrasInformacoes.clear();
    n.NFSe().Servico.ItemServico.Clear();
    d = escrito(n);
    EXPECT_EQ(textoEm(d, "sObservacao1"), QString());
    EXPECT_EQ(textoEm(d, "sObservacao2"), QStringLiteral("<ausente>"));
    EXPECT_EQ(textoEm(d, "iLinhas"), QStringLiteral("00"));
    EXPECT_EQ(filhos(d.childByLocalName(QStringLiteral("tItens"))), QString());

    // At 100 characters a slice, 1200 would need twelve, two above the limit of ten. The emission
    // is refused with X800 instead of cutting the text.
    n.NFSe().OutrasInformacoes = QString(1200, QLatin1Char('b'));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X800")});
    // The long observation is removed first, so that the second X800 can come from the RPS number
    // alone.
    n.NFSe().OutrasInformacoes.clear();
    // The layout's receipt number is numeric, so "A-12" can't be written there and the emission
    // stops.
    n.NFSe().IdentificacaoRps.Numero = QStringLiteral("A-12");
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X800")});
    // Both refusals happened while the XML was being built: the server has no request on record.
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("RecepcionarSincrono")).isEmpty());

    bool ok = false;
    // A kind of taxation with no letter in this layout gives an empty string, not a substitute
    // letter.
    EXPECT_EQ(nfse.Provider()->TipoTributacaoRPSToStr(TTipoTributacaoRPS::ttTribforaMunIsento), QString());
    // The letter is accepted in lower case too, and ok tells that it was recognised.
    EXPECT_EQ(nfse.Provider()->StrToTipoTributacaoRPS(ok, QStringLiteral("t")), TTipoTributacaoRPS::ttExpServicos);
    EXPECT_TRUE(ok);
}

// Reading a returned note: the cancelled status in any case, the customer abroad, the items (a quantity from the
// total and the unit value; one when there is no unit value), the observations joined, the line-break mark read back.
TEST_F(Simple, Leitura)
{
    TNotaFiscal& n = nfse.NotasFiscais().New();
    // The reader takes a bare "Nota" as its root, without the "tNota" and the envelope around it.
    ASSERT_TRUE(n.LerXML(notaDevolvida("301", "7")));
    const TNFSe& r = n.NFSe();
    EXPECT_EQ(r.tpXML, TtpXML::txmlNFSe);
    EXPECT_EQ(r.Numero, QStringLiteral("301"));
    // The reply has a lower-case "c", which must count as cancelled just as the capital does.
    EXPECT_EQ(r.SituacaoNfse, TStatusNFSe::snCancelado);
    // The date comes from dDataEmissao, the 6th, and not from the receipt date, the 5th; its time
    // of 10:00 is dropped and midnight is kept.
    EXPECT_EQ(r.DataEmissao, QDateTime(QDate(2025, 3, 6), QTime(0, 0)));
    EXPECT_EQ(r.Tomador.TomadorExterior, TnfseSimNao::snSim);
    EXPECT_EQ(r.Tomador.RazaoSocial, QStringLiteral("Cliente & Cia"));
    ASSERT_EQ(r.Servico.ItemServico.Count(), 2);
    // The reply has no quantity, so it is worked out: a total of 30.00 over a unit value of 10.00
    // gives 3.
    EXPECT_EQ(r.Servico.ItemServico[0].Quantidade, Decimal::parse(u"3"));
    EXPECT_EQ(r.Servico.ItemServico[0].Descricao, QStringLiteral("Troca\r\noleo"));
    // The unit value is 0, so the division can't be made; the quantity falls back to 1 and the
    // total of 5.00 still stands for one unit.
    EXPECT_EQ(r.Servico.ItemServico[1].Quantidade, Decimal::parse(u"1"));
    // The activity code belongs to the first item and isn't copied to the service as a whole.
    EXPECT_EQ(r.Servico.CodigoCnae, QString());
    // Of the federal taxes the reply has just the INSS of 1.50, so that is the whole sum.
    EXPECT_EQ(r.Servico.Valores.RetencoesFederais, Decimal::parse(u"1.5"));
    // The slices are joined with nothing between them, "Parte 1;" and "parte 2", and the ";" then
    // becomes CR LF.
    EXPECT_EQ(r.OutrasInformacoes, QStringLiteral("Parte 1\r\nparte 2"));
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
