// The MDF-e component against the local national authoriser: status, the synchronous reception with its mdfeProc,
// closing, cancellation and driver inclusion events with their procEventoMDFe, consultation, the manifests not
// closed and the distribution; the refusals, rejections and a time-out with their messages.
#include "MDFeWebServicesTeste.h"

#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/DFeUtil.h"
#include "fiscal/mdfe/document/TMDFeXmlWriter.h"
#include "fiscal/nfe/testing/FakeSefaz.h"
#include "fiscal/base/DFeDistribuicao.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>

using namespace kiv::fiscal;
using namespace kiv::fiscal::mdfe;
using namespace kiv::fiscal::mdfe::testing;

namespace {

// Scripts the local authoriser's reply for a service, calls the component, and then checks both
// the request that arrived and what the component kept, raised or saved. The reply must be set
// before the call, and a later one for the same service replaces it. Event tests begin with
// Autorizar, which leaves the authorised manifest loaded, because an event is refused when its key
// is not in the list. Requests and saved texts go through the schema and signature checks, and
// errors are compared by their message through Falha. The protocol below is the one expected after
// Autorizar, and scripted replies repeat it.
const QString kProtocolo = QStringLiteral("958260000000001");

// Cuts one group out of an event and makes it a document of its own. Inside the event it inherits
// the namespace from an outer element, so the copy has to declare it or the group's schema would
// not recognise it. The group must be present and its opening tag must carry no attributes.
QString detalhe(const QString& evento, const QString& grupo)
{
    const qsizetype a = evento.indexOf(QLatin1Char('<') + grupo + QLatin1Char('>'));
    const QString fim = QStringLiteral("</") + grupo + QLatin1Char('>');
    const qsizetype b = evento.indexOf(fim, a);
    // The + 2 counts the angle brackets of the opening tag: evEncMDFe has 9 letters, so its
    // content starts 11 characters after a and is b - a - 11 long.
    return QLatin1Char('<') + grupo + QStringLiteral(" xmlns=\"http://www.portalfiscal.inf.br/mdfe\">")
           + evento.mid(a + grupo.size() + 2, b - a - grupo.size() - 2) + fim;
}

} // namespace

TEST_F(ComponenteMDFeTeste, StatusOfTheService)
{
    // The last argument is the mean time the authority reports, in seconds, which the component is
    // to take over below.
    sefaz.responder(QStringLiteral("MDFeStatusServico"),
                    FakeSefazMDFe::retConsStatServMDFe(107, QStringLiteral("Servico em Operacao"), 3));
    TMDFeStatusServico& s = mdfe.WebServices().StatusServico;
    // Must be on before Executar: the reply's 3 seconds then become a wait of 3 * 1000 = 3000
    // milliseconds.
    mdfe.Configuracoes().WebServices().AjustaAguardaConsultaRet = true;
    EXPECT_TRUE(s.Executar());
    EXPECT_EQ(s.cStat, 107);
    EXPECT_EQ(s.xMotivo, QStringLiteral("Servico em Operacao"));
    EXPECT_EQ(mdfe.Configuracoes().WebServices().AguardarConsultaRet, 3000u);
    EXPECT_EQ(mdfe.Status(), TStatusZUDaMDFe::stMDFeIdle);
    // value(0) gives an empty request when none arrived, so the checks below fail with a message
    // instead of reading past the list.
    const PedidoSefaz p = sefaz.pedidos(QStringLiteral("MDFeStatusServico")).value(0);
    EXPECT_EQ(p.elementoCorpo, QStringLiteral("mdfeDadosMsg"));
    // The state travels in the SOAP header, as 43, and the body must not repeat it.
    EXPECT_EQ(p.cUFCabecalho, QStringLiteral("43"));
    EXPECT_EQ(ErrosXmllint(p.corpo, QStringLiteral("consStatServMDFe_v3.00.xsd")), QString());
    EXPECT_FALSE(p.corpo.contains(QLatin1String("<cUF>")));

    sefaz.responder(QStringLiteral("MDFeStatusServico"),
                    FakeSefazMDFe::retConsStatServMDFe(108, QStringLiteral("Servico Paralisado Momentaneamente")));
    // A paused service is an answer, not an error: Executar gives false without raising, and cStat
    // still holds the 108.
    EXPECT_FALSE(s.Executar());
    EXPECT_EQ(s.cStat, 108);
}

TEST_F(ComponenteMDFeTeste, SendIsAuthorisedSignedAndSaved)
{
    QStringList estados;
    // Set before the send so that the first change is caught as well. The exact list below also
    // shows that preparing the manifest adds no status of its own.
    mdfe.OnStatusChange = [&] { estados << QString::number(int(mdfe.Status())); };
    const QString chave = Autorizar();
    TManifesto& m = mdfe.Manifestos().Items(0);
    EXPECT_EQ(mdfe.WebServices().Enviar.cStat, 100);
    EXPECT_EQ(mdfe.WebServices().Enviar.Protocolo, kProtocolo);
    // The synchronous answer fills Retorno too, so callers that read the result there find it
    // without a second request.
    EXPECT_EQ(mdfe.WebServices().Retorno.cStat, 100);
    EXPECT_TRUE(m.Confirmado());
    EXPECT_EQ(m.MDFe.procMDFe.nProt, kProtocolo);
    EXPECT_EQ(estados, (QStringList{QString::number(int(TStatusZUDaMDFe::stMDFeRecepcao)),
                                    QString::number(int(TStatusZUDaMDFe::stMDFeIdle))}));

    // What went: the signed manifest, compressed, to the synchronous service.
    const PedidoSefaz p = sefaz.pedidos(QStringLiteral("MDFeRecepcaoSinc")).value(0);
    // The body is the manifest itself, with no batch element around it and no XML declaration
    // before it.
    EXPECT_TRUE(p.corpo.startsWith(QLatin1String("<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe")));
    EXPECT_EQ(ErrosXmllint(p.corpo, QStringLiteral("mdfe_v3.00.xsd")), QString());
    EXPECT_EQ(ErrosXmlsec(p.corpo, QStringLiteral("infMDFe")), QString());
    EXPECT_TRUE(p.soapAction.isEmpty() || p.soapAction.contains("MDFeRecepcaoSinc/mdfeRecepcao"));
    // The QR code outside the signed part, with the key and the environment.
    EXPECT_TRUE(p.corpo.contains(QStringLiteral("<qrCodMDFe><![CDATA[https://dfe-portal.svrs.local/mdfe/qrCode?chMDFe=")
                                 + chave + QStringLiteral("&tpAmb=2]]></qrCodMDFe>")));

    // What came back: the manifest joined with its protocol, in the manifest folder.
    EXPECT_TRUE(m.XMLOriginal().startsWith(
        QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?><mdfeProc xmlns=\"http://www.portalfiscal.inf.br/mdfe\" "
                      "versao=\"3.00\"><MDFe xmlns")));
    EXPECT_EQ(ErrosXmllint(m.XMLOriginal(), QStringLiteral("procMDFe_v3.00.xsd")), QString());
    // Joining the protocol must leave infMDFe untouched; a changed character inside it would break
    // the signature made before the send.
    EXPECT_EQ(ErrosXmlsec(m.XMLOriginal(), QStringLiteral("infMDFe")), QString());
    const QString arquivo = pasta.filePath(QStringLiteral("mdfe/") + chave + QStringLiteral("-mdfe.xml"));
    // The file and the text in memory must be the same, so a later print or event works from what
    // was saved.
    EXPECT_EQ(LerTexto(arquivo), m.XMLOriginal());

    // The saved file loads back as one manifest with its protocol and its file name.
    mdfe.Manifestos().Clear();
    EXPECT_TRUE(mdfe.Manifestos().LoadFromFile(arquivo));
    ASSERT_EQ(mdfe.Manifestos().Count(), 1);
    EXPECT_EQ(mdfe.Manifestos().Items(0).MDFe.procMDFe.nProt, kProtocolo);
    EXPECT_EQ(mdfe.Manifestos().Items(0).NomeArq, arquivo);
    // The signature has to survive the trip to disk and back, not just the fields.
    EXPECT_TRUE(mdfe.Manifestos().Items(0).VerificarAssinatura());
}

TEST_F(ComponenteMDFeTeste, RejectionsAndRefusals)
{
    // Tested first, while the list is still empty.
    EXPECT_EQ(Falha([&] { mdfe.Enviar(1); }), QStringLiteral("ERRO: Nenhum MDF-e adicionado ao Lote"));
    Carregar();
    // The same manifest twice is enough: the limit counts the entries in the list, and 2 is over
    // the maximum of 1.
    Carregar();
    EXPECT_EQ(Falha([&] { mdfe.Enviar(1); }),
              QStringLiteral("ERRO: Conjunto de MDF-e transmitidos (máximo de 1 MDF-e) excedido. Quantidade atual: 2"));
    mdfe.Manifestos().Clear();

    // Refused by the authority: the reason is the error, and nothing of the manifest changes.
    TManifesto& m = Carregar();
    sefaz.responder(QStringLiteral("MDFeRecepcaoSinc"),
                    FakeSefazMDFe::rejeitarManifesto(611, QStringLiteral("Rejeição: Existe MDF-e não encerrado")));
    EXPECT_EQ(Falha([&] { mdfe.Enviar(1); }), QStringLiteral("Rejeição: Existe MDF-e não encerrado"));
    EXPECT_EQ(mdfe.WebServices().Enviar.cStat, 611);
    // The reason is kept in Retorno as well as raised, so a caller that caught the error can still
    // read it.
    EXPECT_EQ(mdfe.WebServices().Retorno.xMotivo, QStringLiteral("Rejeição: Existe MDF-e não encerrado"));
    // 0 is the value of a protocol that was not filled in, which tells a refused manifest from an
    // authorised one.
    EXPECT_EQ(m.MDFe.procMDFe.cStat, 0);
    EXPECT_FALSE(m.XMLOriginal().contains(QLatin1String("mdfeProc")));

    // Refused here, before anything is sent: another environment, a plate the schema refuses.
    const int pedidos = sefaz.pedidos().size();
    m.MDFe.Ide.tpAmb = TZUDaTipoAmbiente::taProducao;
    EXPECT_EQ(Falha([&] { mdfe.Enviar(1); }),
              QStringLiteral("Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                             "(Configuracoes.WebServices.Ambiente)"));
    // Put back so that the plate is the one thing wrong in the next attempt; otherwise the
    // environment check would answer first.
    m.MDFe.Ide.tpAmb = TZUDaTipoAmbiente::taHomologacao;
    // The hyphen breaks the plate's format in the schema. The plate belongs to the road modal, so
    // the error comes from the modal's validation, and its text must name the field.
    m.MDFe.rodo.veicTracao.placa = QStringLiteral("ABC-1D2");
    const QString erro = Falha([&] { mdfe.Enviar(1); });
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Falha na validação do Modal do Manifesto: 15\r\n"))) << erro.toStdString();
    EXPECT_TRUE(erro.contains(QLatin1String("placa"))) << erro.toStdString();
    EXPECT_EQ(sefaz.pedidos().size(), pedidos);
}

TEST_F(ComponenteMDFeTeste, ProtocolWhoseDigestDiffersIsRefused)
{
    Carregar();
    // The reply is built from the request so that its key is right and the digest alone is wrong.
    sefaz.responder(QStringLiteral("MDFeRecepcaoSinc"), [](const PedidoSefaz& p) {
        // Id="MDFe is 8 characters long, so the 44 digits of the key start 8 places after the
        // match.
        const QString chave = p.corpo.mid(p.corpo.indexOf(QLatin1String("Id=\"MDFe")) + 8, 44);
        return FakeSefazMDFe::retMDFe(100, QStringLiteral("Autorizado o uso do MDF-e"),
                                      FakeSefazMDFe::protMDFe(chave, 100, QStringLiteral("Autorizado o uso do MDF-e"),
                                                              kProtocolo, QStringLiteral("OUTRODIGEST=")));
    });
    // The key does not exist until the XML is generated, so it is generated here to build the
    // expected message.
    const QString chave = [&] {
        TManifesto& m = mdfe.Manifestos().Items(0);
        m.GerarXML();
        return m.NumID();
    }();
    EXPECT_EQ(Falha([&] { mdfe.Enviar(1); }), QStringLiteral("DigestValue do documento ") + chave
                                                  + QStringLiteral(" não confere."));
    // Status 100 is not enough: a protocol for other content must not make the manifest count as
    // authorised.
    EXPECT_FALSE(mdfe.Manifestos().Items(0).Confirmado());
}

TEST_F(ComponenteMDFeTeste, AnAuthorityThatDoesNotAnswerTimesOut)
{
    Carregar();
    mdfe.Configuracoes().WebServices().setTimeOut(300);
    // The reply is held back by 5000 against a limit of 300, a wide margin that keeps a slow
    // machine from changing the outcome.
    sefaz.responder(QStringLiteral("MDFeRecepcaoSinc"), FakeSefazMDFe::autorizar(), 5000);
    EXPECT_EQ(Falha([&] { mdfe.Enviar(1); }), QStringLiteral("Connection Time Out"));
    // The error goes to the log too, with the prefix ERRO, besides being raised.
    EXPECT_TRUE(log.contains(QStringLiteral("ERRO: Connection Time Out")));
    EXPECT_FALSE(mdfe.Manifestos().Items(0).Confirmado());
}

TEST_F(ComponenteMDFeTeste, ClosingIsRegisteredSignedAndSaved)
{
    // Has to be on before the event is sent, since the file is written while the answer is
    // handled.
    mdfe.Configuracoes().Arquivos().SalvarEvento = true;
    const QString chave = Autorizar();
    EventoEncerramento(chave, kProtocolo);
    sefaz.responder(QStringLiteral("RecepcaoEvento"), FakeSefazMDFe::registrarEvento());
    EXPECT_TRUE(mdfe.EnviarEvento(1));

    const PedidoSefaz p = sefaz.pedidos(QStringLiteral("RecepcaoEvento")).value(0);
    EXPECT_EQ(ErrosXmllint(p.corpo, QStringLiteral("eventoMDFe_v3.00.xsd")), QString());
    // The event's own group is checked apart, against the schema of its type, in addition to the
    // schema of the whole event.
    EXPECT_EQ(ErrosXmllint(detalhe(p.corpo, QStringLiteral("evEncMDFe")), QStringLiteral("evEncMDFe_v3.00.xsd")),
              QString());
    EXPECT_EQ(ErrosXmlsec(p.corpo, QStringLiteral("infEvento")), QString());
    EXPECT_TRUE(p.corpo.contains(QStringLiteral("<dhEvento>2026-03-16T08:59:00-03:00</dhEvento>")));
    // When the issuer closes the manifest itself the flag is left out, not written as 0.
    EXPECT_FALSE(p.corpo.contains(QLatin1String("indEncPorTerceiro")));
    EXPECT_EQ(p.cUFCabecalho, QStringLiteral("43"));

    // The answer is kept in two places: the service holds the reply as read, and each matched
    // event gets its result in RetInfEvento, checked below.
    const TRetEventoMDFe& r = mdfe.WebServices().EnvEvento.EventoRetorno();
    ASSERT_EQ(r.retEvento.Count(), 1);
    EXPECT_EQ(r.retEvento.first().cStat, 135);
    const TRetInfEvento& ret = mdfe.EventoMDFe().Evento.first().RetInfEvento;
    EXPECT_EQ(ret.cStat, 135);
    EXPECT_EQ(ret.nProt, QStringLiteral("958260000000099"));
    // XML is the event as sent joined with the authority's answer, so it must fit the joined
    // schema and the signature over infEvento must still verify.
    EXPECT_EQ(ErrosXmllint(ret.XML, QStringLiteral("procEventoMDFe_v3.00.xsd")), QString());
    EXPECT_EQ(ErrosXmlsec(ret.XML, QStringLiteral("infEvento")), QString());
    // The file is named after the event's Id without its ID letters: type, key and the two-digit
    // sequence 01.
    const QString nome = QStringLiteral("110112") + chave + QStringLiteral("01-procEventoMDFe.xml");
    EXPECT_TRUE(ret.NomeArquivo.endsWith(QStringLiteral("/") + nome)) << ret.NomeArquivo.toStdString();
    // The saved file has the XML declaration in front, while the text in memory does not.
    EXPECT_EQ(LerTexto(ret.NomeArquivo), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + ret.XML);
}

TEST_F(ComponenteMDFeTeste, CancellationTakesItsProtocolFromTheConsultation)
{
    const QString chave = Autorizar();
    // Cancelamento consults the manifest before it builds the event, so this service needs a reply
    // as well as the event's.
    sefaz.responder(QStringLiteral("MDFeConsultaProtocolo"),
                    FakeSefazMDFe::retConsSitMDFe(chave, 100, QStringLiteral("Autorizado o uso do MDF-e"),
                                                  FakeSefazMDFe::protMDFe(chave, 100, QStringLiteral("Autorizado"),
                                                                          kProtocolo, {})));
    sefaz.responder(QStringLiteral("RecepcaoEvento"), FakeSefazMDFe::registrarEvento());
    EXPECT_TRUE(mdfe.Cancelamento(QStringLiteral("Cancelado por erro de digitacao"), 1));
    const PedidoSefaz consulta = sefaz.pedidos(QStringLiteral("MDFeConsultaProtocolo")).value(0);
    EXPECT_EQ(ErrosXmllint(consulta.corpo, QStringLiteral("consSitMDFe_v3.00.xsd")), QString());
    const PedidoSefaz p = sefaz.pedidos(QStringLiteral("RecepcaoEvento")).value(0);
    EXPECT_EQ(ErrosXmllint(detalhe(p.corpo, QStringLiteral("evCancMDFe")), QStringLiteral("evCancMDFe_v3.00.xsd")),
              QString());
    // The cancelling event has to name the protocol of the authorisation, not one of its own.
    EXPECT_EQ(p.valor(QStringLiteral("nProt")), kProtocolo);
    EXPECT_EQ(p.valor(QStringLiteral("tpEvento")), QStringLiteral("110111"));
    EXPECT_EQ(mdfe.EventoMDFe().Evento.first().RetInfEvento.cStat, 135);

    // Asked again, the authority answers 101: the manifest records it and keeps its authorised text.
    const QString antes = mdfe.Manifestos().Items(0).XMLOriginal();
    // The reply gives situation 101 while the protocol inside still says 100, together with the
    // cancelling event, as for a manifest first authorised and then cancelled.
    sefaz.responder(QStringLiteral("MDFeConsultaProtocolo"),
                    FakeSefazMDFe::retConsSitMDFe(
                        chave, 101, QStringLiteral("Cancelamento de MDF-e homologado"),
                        FakeSefazMDFe::protMDFe(chave, 100, QStringLiteral("Autorizado"), kProtocolo, {}),
                        FakeSefazMDFe::procEventoMDFe(chave, QStringLiteral("110111"), 1, 135,
                                                      QStringLiteral("Evento registrado"), QStringLiteral("958260000000099"),
                                                      QStringLiteral("<evCancMDFe><descEvento>Cancelamento</descEvento>"
                                                                     "</evCancMDFe>"))));
    EXPECT_TRUE(mdfe.Consultar());
    TManifesto& m = mdfe.Manifestos().Items(0);
    // The manifest takes the 101 of the situation, not the 100 of the protocol that came with it.
    EXPECT_EQ(m.cStat(), 101);
    EXPECT_TRUE(m.Cancelado());
    EXPECT_EQ(m.XMLOriginal(), antes);
    // For a cancelled manifest Protocolo is that of the event, ending in 99, and not that of the
    // authorisation, ending in 01.
    EXPECT_EQ(mdfe.WebServices().Consulta.Protocolo, QStringLiteral("958260000000099"));
    EXPECT_EQ(mdfe.WebServices().Consulta.procEventoMDFe.Count(), 1);
}

TEST_F(ComponenteMDFeTeste, DriverInclusionAndRefusedEvents)
{
    const QString chave = Autorizar();
    mdfe.EventoMDFe().Evento.Clear();
    // A reference into the component's event list, used until the list is cleared near the end of
    // the test. The key and the author are left blank on purpose for the send to fill.
    TInfEvento& e = mdfe.EventoMDFe().New().InfEvento;
    e.tpEvento = TZUDaTipoEvento::teInclusaoCondutor;
    e.dhEvento = DataHora(QDate(2026, 3, 16), QTime(9, 30));
    e.detEvento.xNome = QStringLiteral("PEDRO ALVES");
    e.detEvento.CPF = QStringLiteral("52998224725");
    sefaz.responder(QStringLiteral("RecepcaoEvento"), FakeSefazMDFe::registrarEvento());
    EXPECT_TRUE(mdfe.EnviarEvento(2));
    // The only loaded manifest gives the key and the author.
    EXPECT_EQ(e.chMDFe, chave);
    EXPECT_EQ(e.CNPJCPF, QStringLiteral("11222333000181"));
    const PedidoSefaz p = sefaz.pedidos(QStringLiteral("RecepcaoEvento")).value(0);
    EXPECT_EQ(ErrosXmllint(detalhe(p.corpo, QStringLiteral("evIncCondutorMDFe")),
                           QStringLiteral("evIncCondutorMDFe_v3.00.xsd")),
              QString());

    // A refused event raises the authority's reason; one for a key not loaded is refused here.
    sefaz.responder(QStringLiteral("RecepcaoEvento"),
                    FakeSefazMDFe::registrarEvento({}, 631, QStringLiteral("Rejeição: Duplicidade de evento")));
    EXPECT_EQ(Falha([&] { mdfe.EnviarEvento(3); }), QStringLiteral("Rejeição: Duplicidade de evento"));
    e.chMDFe = QString::fromLatin1(kChaveMDFeTransp);
    EXPECT_EQ(Falha([&] { mdfe.EnviarEvento(4); }),
              QStringLiteral("Não existe MDFe com a chave [") + QString::fromLatin1(kChaveMDFeTransp)
                  + QStringLiteral("] carregado"));
    mdfe.EventoMDFe().Evento.Clear();
    // With no events the send stops before a key is looked up. e is no longer valid after the
    // Clear above.
    EXPECT_EQ(Falha([&] { mdfe.EnviarEvento(5); }), QStringLiteral("ERRO: Nenhum Evento adicionado ao Lote"));
}

TEST_F(ComponenteMDFeTeste, CancellationThatFailsItsSchemaKeepsTheCause)
{
    Autorizar();
    const QString chave = mdfe.Manifestos().Items(0).NumID();
    // The consultation must succeed, so that the failure falls on the event and not on the step
    // before it.
    sefaz.responder(QStringLiteral("MDFeConsultaProtocolo"),
                    FakeSefazMDFe::retConsSitMDFe(chave, 100, QStringLiteral("Autorizado o uso do MDF-e"),
                                                  FakeSefazMDFe::protMDFe(chave, 100, QStringLiteral("Autorizado"),
                                                                          kProtocolo, {})));
    // Five characters are too few for the justification in the schema. The message must start with
    // the validation's own words, so that the caller learns the cause.
    const QString erro = Falha([&] { mdfe.Cancelamento(QStringLiteral("curta"), 1); });
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Falha na validação dos dados do Evento: "))) << erro.toStdString();
    // The event was refused here, after the consultation but before reaching the event service.
    EXPECT_TRUE(sefaz.pedidos(QStringLiteral("RecepcaoEvento")).isEmpty());
    // The list is cleared inside the call, so the cancellation finds no manifest and stops at that
    // check.
    EXPECT_EQ(Falha([&] {
                  mdfe.Manifestos().Clear();
                  mdfe.Cancelamento(QStringLiteral("qualquer justificativa"));
              }),
              QStringLiteral("ERRO: Nenhum MDF-e Informado!"));
}

TEST_F(ComponenteMDFeTeste, ConsultationByKeyNotClosedListAndDistribution)
{
    mdfe.Configuracoes().Arquivos().SalvarEvento = true;
    // Nothing is loaded yet and no key is given, so there is nothing to ask about.
    EXPECT_EQ(Falha([&] { mdfe.Consultar(); }), QStringLiteral("ERRO: Nenhum MDF-e ou Chave Informada!"));
    // The key has 43 digits, one short of 44: the final check digit is missing.
    EXPECT_EQ(Falha([&] { mdfe.Consultar(QStringLiteral("4326031122233300018158001000000015148213907")); }),
              QStringLiteral("Chave \"4326031122233300018158001000000015148213907\" inválida."));

    // A key discards the loaded manifests; the events of the answer are saved under their ids.
    Carregar();
    const QString chave = QString::fromLatin1(kChaveManifesto);
    sefaz.responder(QStringLiteral("MDFeConsultaProtocolo"),
                    FakeSefazMDFe::retConsSitMDFe(
                        chave, 132, QStringLiteral("Encerramento de MDF-e homologado"),
                        FakeSefazMDFe::protMDFe(chave, 100, QStringLiteral("Autorizado"), kProtocolo, {}),
                        FakeSefazMDFe::procEventoMDFe(chave, QStringLiteral("110112"), 1, 135,
                                                      QStringLiteral("Evento registrado"), QStringLiteral("958260000000077"),
                                                      QStringLiteral("<evEncMDFe><descEvento>Encerramento</descEvento>"
                                                                     "</evEncMDFe>"))));
    // The key is accepted with its letters MDFe in front.
    EXPECT_TRUE(mdfe.Consultar(QStringLiteral("MDFe") + chave, true));
    EXPECT_EQ(mdfe.Manifestos().Count(), 0);
    EXPECT_EQ(mdfe.WebServices().Consulta.cStat, 132);
    // As with a cancellation, Protocolo is that of the closing event, ending in 77, and not that
    // of the authorisation in the same reply.
    EXPECT_EQ(mdfe.WebServices().Consulta.Protocolo, QStringLiteral("958260000000077"));
    EXPECT_EQ(sefaz.pedidos(QStringLiteral("MDFeConsultaProtocolo")).value(0).cUFCabecalho, QStringLiteral("43"));
    const QStringList salvos = QDir(pasta.filePath(QStringLiteral("eventos"))).entryList(QDir::Files);
    // The whole folder listing is compared, so a second file or another name would fail as well.
    EXPECT_EQ(salvos, QStringList{QStringLiteral("110112") + chave + QStringLiteral("01-procEventoMDFe.xml")});

    // The manifests not closed of a CNPJ given with its punctuation.
    sefaz.responder(QStringLiteral("MDFeConsNaoEnc"),
                    FakeSefazMDFe::retConsMDFeNaoEnc(111, QStringLiteral("Consulta MDF-e não encerrados localizou MDF-e"),
                                                     {{chave, kProtocolo}}));
    EXPECT_TRUE(mdfe.ConsultarMDFeNaoEnc(QStringLiteral("11.222.333/0001-81")));
    const PedidoSefaz n = sefaz.pedidos(QStringLiteral("MDFeConsNaoEnc")).value(0);
    EXPECT_EQ(n.valor(QStringLiteral("CNPJ")), QStringLiteral("11222333000181"));
    EXPECT_EQ(ErrosXmllint(n.corpo, QStringLiteral("consMDFeNaoEnc_v3.00.xsd")), QString());
    ASSERT_EQ(mdfe.WebServices().ConsMDFeNaoEnc.InfMDFe.Count(), 1);
    EXPECT_EQ(mdfe.WebServices().ConsMDFeNaoEnc.InfMDFe.first().nProt, kProtocolo);
    // A rejection such as 215 raises its reason, whereas 111 above gives true.
    sefaz.responder(QStringLiteral("MDFeConsNaoEnc"),
                    FakeSefazMDFe::retConsMDFeNaoEnc(215, QStringLiteral("Rejeição: Falha no schema XML")));
    EXPECT_EQ(Falha([&] { mdfe.ConsultarMDFeNaoEnc(QStringLiteral("11222333000181")); }),
              QStringLiteral("Rejeição: Falha no schema XML"));

    // The distribution: an authorised manifest is saved under its key; by key the service is not there.
    TMDFe autorizado;
    PreencherRodoviarioTela(autorizado);
    // Both fields are set before the text is generated, so the document that is distributed is
    // that of an authorised manifest.
    autorizado.procMDFe.nProt = kProtocolo;
    autorizado.procMDFe.cStat = 100;
    TMDFeXmlWriter w(autorizado);
    w.GerarXml();
    sefaz.responder(QStringLiteral("MDFeDistDFeInt"),
                    nfe::testing::FakeSefaz::retDistDFeInt(
                        138, QStringLiteral("Documento localizado"), QStringLiteral("000000000000010"),
                        QStringLiteral("000000000000010"),
                        nfe::testing::FakeSefaz::docZip(QStringLiteral("000000000000010"),
                                                        QStringLiteral("procMDFe_v3.00.xsd"), w.Xml())));
    EXPECT_TRUE(mdfe.DistribuicaoDFePorUltNSU(QStringLiteral("11222333000181"), QStringLiteral("0")));
    TDistribuicaoDFe& d = mdfe.WebServices().DistribuicaoDFe;
    // ListaArqs holds the bare file name, while NomeArq of the document has a path that can be
    // opened.
    EXPECT_EQ(d.ListaArqs, QStringList{chave + QStringLiteral("-mdfe.xml")});
    ASSERT_EQ(d.retDistDFeInt().docZip.size(), 1);
    EXPECT_TRUE(QFile::exists(d.retDistDFeInt().docZip.first().NomeArq));
    QString motivo;
    const int antes = sefaz.pedidos().size();
    // This refusal does not raise: it gives false, with the reason put in the caller's string, and
    // the count below shows that no request was made.
    EXPECT_FALSE(mdfe.DistribuicaoDFePorChaveMDFe(QStringLiteral("11222333000181"), chave, &motivo));
    EXPECT_EQ(motivo, QStringLiteral("Aguardando a SEFAZ implementar esse recurso já existente para a NF-e."));
    EXPECT_EQ(sefaz.pedidos().size(), antes);
}

TEST_F(ComponenteMDFeTeste, RepliesAreReadAsTheyCameAndNameOnlySafeFiles)
{
    // A reply sent as escaped text is read, one level: references of its own markup stay text. Real markup is
    // read as it is.
    QString escapada = FakeSefazMDFe::retConsMDFeNaoEnc(111, QStringLiteral("Localizou &lt;1&gt; &amp; mais"),
                                                         {{QString::fromLatin1(kChaveManifesto), kProtocolo}});
    // The ampersand goes first, or those of the new &lt; and &gt; would be escaped again. The
    // message's &lt;1&gt; becomes &amp;lt;1&amp;gt;; undoing one level gives &lt;1&gt;, which the
    // XML reader turns into <1>. Undoing two would make <1> a tag.
    escapada.replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('>'), QLatin1String("&gt;"));
    TMDFeConsultaMDFeNaoEnc& n = mdfe.WebServices().ConsMDFeNaoEnc;
    sefaz.responder(QStringLiteral("MDFeConsNaoEnc"), escapada);
    EXPECT_TRUE(mdfe.ConsultarMDFeNaoEnc(QStringLiteral("11222333000181")));
    EXPECT_EQ(n.cStat, 111);
    EXPECT_EQ(n.xMotivo, QStringLiteral("Localizou <1> & mais"));
    EXPECT_EQ(n.InfMDFe.Count(), 1);
    // The same kind of message in a reply that is not escaped: undoing a level here would turn the
    // text into markup.
    sefaz.responder(QStringLiteral("MDFeConsNaoEnc"),
                    FakeSefazMDFe::retConsMDFeNaoEnc(112, QStringLiteral("Nenhum &lt;1&gt; &amp; nada")));
    // 112, no manifest found, is a good answer and gives true like 111.
    EXPECT_TRUE(mdfe.ConsultarMDFeNaoEnc(QStringLiteral("11222333000181")));
    EXPECT_EQ(n.xMotivo, QStringLiteral("Nenhum <1> & nada"));

    // An event id of a reply that is not one names no file: the event is saved under the time, in its folder.
    mdfe.Configuracoes().Arquivos().SalvarEvento = true;
    Carregar();
    const QString chave = QString::fromLatin1(kChaveManifesto);
    // The event type in this reply is a path, and the file name is otherwise built from the
    // event's Id.
    sefaz.responder(QStringLiteral("MDFeConsultaProtocolo"),
                    FakeSefazMDFe::retConsSitMDFe(
                        chave, 132, QStringLiteral("Encerramento de MDF-e homologado"),
                        FakeSefazMDFe::protMDFe(chave, 100, QStringLiteral("Autorizado"), kProtocolo, {}),
                        FakeSefazMDFe::procEventoMDFe(chave, QStringLiteral("../../../fora"), 1, 135,
                                                      QStringLiteral("Evento registrado"), QStringLiteral("958260000000077"),
                                                      QStringLiteral("<evEncMDFe><descEvento>Encerramento</descEvento>"
                                                                     "</evEncMDFe>"))));
    EXPECT_TRUE(mdfe.Consultar(chave, true));
    QStringList todos;
    // Walks the whole temporary folder, so a file saved in the wrong subfolder is found too and
    // listed if the check fails.
    QDirIterator it(pasta.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        todos << QDir(pasta.path()).relativeFilePath(it.next());
    const QStringList eventos = todos.filter(QStringLiteral("procEventoMDFe"));
    ASSERT_EQ(eventos.size(), 1) << todos.join(QLatin1Char(' ')).toStdString();
    // The name must be 14 digits, year to second, directly in eventos, with nothing taken from the
    // reply's text.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^eventos/\\d{14}-procEventoMDFe\\.xml$")).match(eventos.first()).hasMatch())
        << eventos.first().toStdString();
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("fora"))));
    // The pieces of ../ climb out of the folder one level at a time, so the place next to it is
    // checked as well.
    EXPECT_FALSE(QDir(pasta.path()).exists(QStringLiteral("../fora")));
}

TEST_F(ComponenteMDFeTeste, CertificateOfAnotherIssuerSignsNothingEvenThroughTheHook)
{
    TManifesto& m = Carregar();
    // Another issuer than the holder of the certificate, which is the one thing wrong with this
    // manifest.
    m.MDFe.emit.CNPJCPF = QStringLiteral("11444777000161");
    bool chamado = false;
    // The hook gets the XML by reference and could change or sign it, so the certificate check has
    // to come before it. The comment it adds and the flag would both show a call.
    mdfe.SSL().AntesDeAssinar = [&](QString& xml, const QString&, const QString&, const QString&, const QString&,
                                    const QString&) {
        chamado = true;
        xml += QStringLiteral("<!-- assinado fora -->");
    };
    // An authorising reply is ready, so a send that slipped through would succeed and fail the
    // test.
    sefaz.responder(QStringLiteral("MDFeRecepcaoSinc"), FakeSefazMDFe::autorizar());
    EXPECT_EQ(Falha([&] { mdfe.Enviar(1); }),
              QStringLiteral("O CNPJ do Documento é diferente do CNPJ do Certificado Digital"));
    EXPECT_FALSE(chamado);
    EXPECT_TRUE(sefaz.pedidos().isEmpty());
    // The text left in the manifest must not carry a signature after the refusal.
    EXPECT_FALSE(XmlEstaAssinado(m.XMLOriginal()));
}
