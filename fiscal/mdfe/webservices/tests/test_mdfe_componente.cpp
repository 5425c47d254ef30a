// The component and its manifest list without the authority: loading, file names, schema names, QR code, the
// printer link; the event request's XML, loading and INI form; the consultation messages.
#include "MDFeWebServicesTeste.h"

#include "fiscal/base/DFeTexto.h"
#include "fiscal/mdfe/document/TMDFeXmlWriter.h"

#include <QBuffer>

using namespace kiv::fiscal;
using namespace kiv::fiscal::mdfe;
using namespace kiv::fiscal::mdfe::testing;

namespace {

// Feeds the manifest list, the event request and the consultation messages with filled records,
// XML or INI text, and compares the XML, file names, schema names and error messages they give
// back. The fixture tests work on the component of ComponenteMDFeTeste, new for each test, whose
// list keeps what was loaded until the test clears it; the plain tests build their own objects.
// Texts are also handed to the xmllint and xmlsec checks, so the component is not judged by its
// own reader alone. The printer double records calls and holds its half of the link.
class ImpressoraDeTeste : public MDFeImpressoraDAMDFe {
public:
    // Borrowed: the double does not delete it, and null means that no component is linked.
    TZUDaMDFe* componente = nullptr;
    QStringList chamadas;
    TZUDaMDFe* ZUDaMDFe() const override { return componente; }
    // Stores the new component before calling either one, so a component that calls back during
    // the change already reads the new value. The comparisons with this keep the two setters from
    // calling each other without end.
    void SetZUDaMDFe(TZUDaMDFe* v) override
    {
        TZUDaMDFe* antigo = componente;
        componente = v;
        if (antigo && antigo->DAMDFE() == this)
            antigo->SetDAMDFE(nullptr);
        if (v && v->DAMDFE() != this)
            v->SetDAMDFE(this);
    }
    void ImprimirDAMDFe(const TMDFe* m) override { chamadas << (m ? m->infMDFe.Id : QStringLiteral("todos")); }
    // The PDF overrides do nothing and leave no trace, so a PDF call would not show in chamadas.
    void ImprimirDAMDFePDF(const TMDFe*) override {}
    void ImprimirDAMDFePDF(QIODevice&, const TMDFe*) override {}
    void ImprimirEVENTO(const TMDFe*) override { chamadas << QStringLiteral("evento"); }
    void ImprimirEVENTOPDF(const TMDFe*) override {}
    void ImprimirEVENTOPDF(QIODevice&, const TMDFe*) override {}
    QString PastaPDF() const override { return {}; }
    QString ArquivoPDF() const override { return {}; }
};

// Writes a filled record straight through the XML writer, without component or signature, to give
// the loading tests a plain text.
QString manifestoEscrito(void (*preencher)(TMDFe&))
{
    TMDFe m;
    preencher(m);
    TMDFeXmlWriter w(m);
    w.GerarXml();
    return QString::fromUtf8(w.Xml());
}

} // namespace

TEST_F(ComponenteMDFeTeste, EveryModalSignedPassesXmlsecAndTheSchema)
{
    void (*const modais[])(TMDFe&) = {PreencherRodoviarioTela, PreencherRodoviarioCompleto, PreencherAereo,
                                      PreencherAquaviario, PreencherFerroviario};
    for (void (*const preencher)(TMDFe&) : modais) {
        // Leaves one manifest in the list per turn. It also ends the reference m of the turn
        // before, so nothing may keep that across turns.
        mdfe.Manifestos().Clear();
        TManifesto& m = Carregar(preencher);
        SCOPED_TRACE(static_cast<int>(m.MDFe.Ide.modal));
        // Signing comes before validation, and the external checks below then read the text that
        // both steps worked on.
        m.Assinar();
        m.Validar();
        const QString xml = m.XMLAssinado();
        EXPECT_EQ(ErrosXmllint(xml, QStringLiteral("mdfe_v3.00.xsd")), QString());
        EXPECT_EQ(ErrosXmlsec(xml, QStringLiteral("infMDFe")), QString());
        QString alterado = xml;
        // Guards the replacement below: if the tag were missing, replace would change nothing and
        // the altered copy would still verify.
        ASSERT_TRUE(alterado.contains(QLatin1String("<tpAmb>2</tpAmb>")));
        alterado.replace(QLatin1String("<tpAmb>2</tpAmb>"), QLatin1String("<tpAmb>1</tpAmb>"));
        // tpAmb lies inside infMDFe, the signed part, so changing 2 to 1 must break the digest.
        // This also shows that the xmlsec check can fail, which gives the empty result above its
        // worth.
        EXPECT_NE(ErrosXmlsec(alterado, QStringLiteral("infMDFe")), QString());
        // A second component reads the signed text back, and the field lists of both records must
        // agree line by line, so a field lost in writing or in reading shows up by name.
        TZUDaMDFe outro;
        ASSERT_TRUE(outro.Manifestos().LoadFromString(xml));
        EXPECT_EQ(Campos(outro.Manifestos().Items(0).MDFe).join(QLatin1Char('\n')).toStdString(),
                  Campos(m.MDFe).join(QLatin1Char('\n')).toStdString());
    }
}

TEST_F(ComponenteMDFeTeste, ManifestListLoadsNamesAndChecks)
{
    // Two documents one after the other: two entries, in text order.
    const QString dois = manifestoEscrito(PreencherAereo) + manifestoEscrito(PreencherFerroviario);
    // One declaration followed by two root elements is not a well-formed document as a whole, so
    // the list has to cut the text into manifests itself.
    EXPECT_TRUE(mdfe.Manifestos().LoadFromString(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + dois));
    ASSERT_EQ(mdfe.Manifestos().Count(), 2);
    EXPECT_EQ(mdfe.Manifestos().Items(0).MDFe.Ide.modal, TModalMDFe::moAereo);
    EXPECT_EQ(mdfe.Manifestos().Items(1).MDFe.Ide.modal, TModalMDFe::moFerroviario);
    EXPECT_TRUE(mdfe.Manifestos().Items(0).XMLOriginal().startsWith(
        QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?><MDFe")));
    // Fails only when the load answers true and the count is no longer two; after a false answer
    // the count is not looked at.
    EXPECT_FALSE(mdfe.Manifestos().LoadFromString(QStringLiteral("<nada/>")) && mdfe.Manifestos().Count() != 2);

    // Checks of an empty list; a record without a key names no file.
    mdfe.Manifestos().Clear();
    QString erros;
    // An empty list fails the signature check with a message but passes the business rules.
    EXPECT_FALSE(mdfe.Manifestos().VerificarAssinatura(erros));
    EXPECT_EQ(erros, QStringLiteral("Nenhum MDFe carregado"));
    // erros still holds the message of the signature check here, so the empty text expected next
    // shows that this call clears it.
    EXPECT_TRUE(mdfe.Manifestos().ValidarRegrasdeNegocios(erros));
    EXPECT_EQ(erros, QString());
    TManifesto& m = Carregar();
    // The freshly filled record has no Id until GerarXML sets it, so the refusal has to be tested
    // before that call.
    EXPECT_EQ(Falha([&] { m.CalcularNomeArquivoCompleto(); }), QStringLiteral("ID Inválido. Impossível Salvar XML"));
    m.GerarXML();
    EXPECT_EQ(m.CalcularNomeArquivoCompleto(),
              pasta.filePath(QStringLiteral("mdfe/")) + QString::fromLatin1(kChaveManifesto) + QStringLiteral("-mdfe.xml"));
    // The second argument takes the place of the configured folder and gets its separator added;
    // the empty first one leaves the name to the key.
    EXPECT_EQ(m.CalcularNomeArquivoCompleto({}, QStringLiteral("/tmp/x")),
              QStringLiteral("/tmp/x/") + QString::fromLatin1(kChaveManifesto) + QStringLiteral("-mdfe.xml"));
    // The rules as configured: RS in homologation.
    EXPECT_TRUE(m.ValidarRegrasdeNegocios()) << m.ErroRegrasdeNegocios.toStdString();

    // A stream gets the text as UTF-8, as its declaration says.
    m.MDFe.infAdic.infCpl = QStringLiteral("entrega até às 18h");
    m.GerarXML();
    mdfe.Configuracoes().Geral().RetirarAcentos = false;
    // Generated again after the switch, so that the text checked below was made with accents kept.
    m.GerarXML();
    QBuffer b;
    b.open(QIODevice::ReadWrite);
    // Puts old bytes in the buffer and leaves its position after them. The exact comparison below
    // fails if GravarStream appends instead of replacing.
    b.write("lixo anterior");
    m.GravarStream(b);
    EXPECT_EQ(QString::fromUtf8(b.data()), m.XMLOriginal());
    // The bytes C3 A9 and C3 A0 are é and à in UTF-8; a Latin-1 text would hold E9 and E0.
    EXPECT_TRUE(b.data().contains("at\xc3\xa9 \xc3\xa0s"));

    // The INI form of the first entry and a new entry from it.
    const QString ini = mdfe.Manifestos().GerarIni();
    EXPECT_TRUE(ini.contains(QLatin1String("[DESC001]")));
    // Loading adds to the list, so the manifest the INI came from stays at index 0 and the new
    // entry is at index 1, with the same key.
    EXPECT_TRUE(mdfe.Manifestos().LoadFromIni(ini));
    EXPECT_EQ(mdfe.Manifestos().Items(1).NumID(), QString::fromLatin1(kChaveManifesto));
}

TEST_F(ComponenteMDFeTeste, SchemaNamesQrCodeAndPrinterLink)
{
    const QString pastaEsquemas = PastaEsquemasMDFe();
    EXPECT_EQ(mdfe.GerarNomeArqSchema(TLayOutMDFe::LayMDFeRecepcao, 3.00), pastaEsquemas + QStringLiteral("mdfe_v3.00.xsd"));
    EXPECT_EQ(mdfe.GerarNomeArqSchema(TLayOutMDFe::LayMDFeEvento, 3.00),
              pastaEsquemas + QStringLiteral("eventoMDFe_v3.00.xsd"));
    // The modal's schema is chosen by the element found inside infModal: rodo gives the road
    // schema, and an infModal with nothing in it gives a name starting with Erro rather than an
    // exception.
    EXPECT_EQ(mdfe.GerarNomeArqSchemaModal(QStringLiteral("<infModal versaoModal=\"3.00\"><rodo>x</rodo></infModal>"), 3.00),
              pastaEsquemas + QStringLiteral("mdfeModalRodoviario_v3.00.xsd"));
    EXPECT_EQ(mdfe.GerarNomeArqSchemaModal(QStringLiteral("<infModal></infModal>"), 3.00),
              pastaEsquemas + QStringLiteral("Erro_v3.00.xsd"));
    // Version 0 gives an empty name even though aereo is a known modal.
    EXPECT_EQ(mdfe.GerarNomeArqSchemaModal(QStringLiteral("<infModal><aereo/></infModal>"), 0), QString());
    EXPECT_EQ(mdfe.GerarNomeArqSchemaEvento(TSchemaMDFe::schevEncMDFe, 3.00),
              pastaEsquemas + QStringLiteral("evEncMDFe_v3.00.xsd"));
    // Each event type to its own schema.
    EXPECT_EQ(TZUDaMDFe::IdentificaSchema(QStringLiteral("<infEvento><tpEvento>110115</tpEvento>")),
              TSchemaMDFe::schevInclusaoDFeMDFe);
    EXPECT_EQ(TZUDaMDFe::IdentificaSchema(QStringLiteral("<infEvento><tpEvento>110111</tpEvento>")),
              TSchemaMDFe::schevCancMDFe);
    EXPECT_EQ(TZUDaMDFe::IdentificaSchema(QStringLiteral("<infEvento><tpEvento>110118</tpEvento>")),
              TSchemaMDFe::schevAlteracaoPagtoServMDFe);
    EXPECT_EQ(TZUDaMDFe::IdentificaSchema(QStringLiteral("<MDFe><infMDFe>")), TSchemaMDFe::schMDFe);

    TMDFe m;
    PreencherRodoviarioTela(m);
    m.infMDFe.Id = QStringLiteral("MDFe") + QString::fromLatin1(kChaveManifesto);
    m.Ide.tpAmb = TZUDaTipoAmbiente::taHomologacao;
    // The Id carries the prefix MDFe, but the address takes just the 44 digits. Homologation
    // becomes tpAmb=2.
    EXPECT_EQ(mdfe.GetURLQRCode(m), QStringLiteral("https://dfe-portal.svrs.local/mdfe/qrCode?chMDFe=")
                                        + QString::fromLatin1(kChaveManifesto) + QStringLiteral("&tpAmb=2"));
    EXPECT_EQ(mdfe.GetURLConsulta(43, TZUDaTipoAmbiente::taProducao),
              QStringLiteral("https://dfe-portal.svrs.local/MDFe/consulta"));

    // The link holds both ways; printing without a printer is refused; a confirmed send prints once.
    EXPECT_EQ(Falha([&] { mdfe.ImprimirEvento(); }), QStringLiteral("Componente DAMDFE não associado."));
    {
        // The printer dies at the end of this block while the component lives on, so the link must
        // be cut before then or the component would keep a dangling pointer.
        ImpressoraDeTeste impressora;
        mdfe.SetDAMDFE(&impressora);
        // Only the component's setter was called, so a filled pointer here shows that it told the
        // printer.
        EXPECT_EQ(impressora.componente, &mdfe);
        Autorizar();
        EXPECT_EQ(impressora.chamadas, QStringList{QStringLiteral("MDFe") + QString::fromLatin1(kChaveManifesto)});
        mdfe.SetDAMDFE(nullptr);
        EXPECT_EQ(impressora.componente, nullptr);
    }
}

TEST(EventoMDFe, XmlOfTheFirstEvent)
{
    TEventoMDFe ev;
    ev.Versao = QStringLiteral("3.00");
    ev.TimeZoneConf.setModoDeteccao(TTimeZoneModoDeteccao::tzPCN);
    ev.New();
    ev.New().InfEvento.tpEvento = TZUDaTipoEvento::teCancelamento;
    // Taken after both New calls, so it holds even if adding an event moves the earlier ones.
    TInfEvento& e = ev.Evento.first().InfEvento;
    e.chMDFe = QStringLiteral("MDFe") + QString::fromLatin1(kChaveManifesto);
    e.tpEvento = TZUDaTipoEvento::teEncerramento;
    e.nSeqEvento = 1;
    e.dhEvento = DataHora(QDate(2026, 3, 16), QTime(8, 0));
    e.detEvento.indEncPorTerceiro = TIndicador::tiSim;
    ev.GerarXml();
    // Only the first is written; a key with its letters still gives a 54-character id ending in "01".
    EXPECT_EQ(e.Id, QStringLiteral("ID110112") + QString::fromLatin1(kChaveManifesto) + QStringLiteral("01"));
    EXPECT_EQ(ev.XmlEnvio.count(QLatin1String("<infEvento")), 1);
    // No author: the key's issuer; the state's offset in layout 3.00; the flag of a closing by a third party.
    EXPECT_TRUE(ev.XmlEnvio.contains(QLatin1String("<CNPJ>11222333000181</CNPJ>")));
    EXPECT_TRUE(ev.XmlEnvio.contains(QLatin1String("<dhEvento>2026-03-16T08:00:00-03:00</dhEvento>")));
    EXPECT_TRUE(ev.XmlEnvio.contains(QLatin1String("<indEncPorTerceiro>1</indEncPorTerceiro>")));
    EXPECT_FALSE(ev.XmlEnvio.contains(QLatin1Char('\n')));
    // The key goes in without its letters, so it is a valid key of 44 digits.
    EXPECT_TRUE(ev.XmlEnvio.contains(QStringLiteral("<chMDFe>%1</chMDFe>").arg(QString::fromLatin1(kChaveManifesto))));
    EXPECT_FALSE(ev.ListaDeAlertas().join(QLatin1Char('\n')).contains(QStringLiteral("Chave de MDF-e inválida")));
    // The file name uses chMDFe as the event holds it, followed by the suffix.
    EXPECT_EQ(ev.ObterNomeArquivo(TZUDaTipoEvento::teEncerramento), e.chMDFe + QStringLiteral("-ped-eve.xml"));
    EXPECT_EQ(Falha([&] { (void)ev.ObterNomeArquivo(TZUDaTipoEvento::teCCe); }),
              QStringLiteral("Obter nome do arquivo de Evento não Implementado!"));

    // A series of an individual issuer writes the CPF held in the CNPJ's place; another layout, no offset.
    TEventoMDFe cpf;
    cpf.Versao = QStringLiteral("1.00");
    TInfEvento& c = cpf.New().InfEvento;
    // Digits 23 to 25 are the series, 912, which makes the issuer an individual. The 14 digits
    // 00052998224725 then lose their three leading zeros and go out as an 11-digit CPF.
    c.chMDFe = QStringLiteral("43260300052998224725589120000000151482139071");
    c.CNPJCPF = QStringLiteral("00052998224725");
    c.tpEvento = TZUDaTipoEvento::teCancelamento;
    c.dhEvento = DataHora(QDate(2026, 3, 16), QTime(8, 0));
    cpf.GerarXml();
    EXPECT_TRUE(cpf.XmlEnvio.contains(QLatin1String("<CPF>52998224725</CPF>")));
    // The closing tag right after the seconds shows that no offset was written.
    EXPECT_TRUE(cpf.XmlEnvio.contains(QLatin1String("<dhEvento>2026-03-16T08:00:00</dhEvento>")));
}

TEST(EventoMDFe, LoadedFromXmlAndIni)
{
    const QString chave = QString::fromLatin1(kChaveManifesto);
    TEventoMDFe ev;
    // The two-argument arg fills both %1 and the %2 in one pass, so the Id and chMDFe carry the
    // same key.
    EXPECT_TRUE(ev.LerXMLFromString(
        QStringLiteral("<evento><infEvento Id=\"ID110114%1%2\"><cOrgao>43</cOrgao><tpAmb>2</tpAmb><CPF>52998224725</CPF>"
                       "<chMDFe>%1</chMDFe><dhEvento>2026-03-16T08:00:00-03:00</dhEvento><tpEvento>110114</tpEvento>"
                       "<nSeqEvento>1</nSeqEvento><detEvento versaoEvento=\"3.00\"><evIncCondutorMDFe>"
                       "<descEvento>Inclusao Condutor</descEvento><condutor><xNome>ANA</xNome><CPF>52998224725</CPF>"
                       "</condutor></evIncCondutorMDFe></detEvento></infEvento></evento>")
            .arg(chave, QStringLiteral("01"))));
    ASSERT_EQ(ev.Evento.Count(), 1);
    const TInfEvento& e = ev.Evento.first().InfEvento;
    EXPECT_EQ(e.tpEvento, TZUDaTipoEvento::teInclusaoCondutor);
    EXPECT_EQ(e.CNPJCPF, QStringLiteral("52998224725"));
    EXPECT_EQ(e.detEvento.xNome, QStringLiteral("ANA"));
    EXPECT_EQ(e.versaoEvento, QStringLiteral("3.00"));
    // An authorised event without its event element cannot be read.
    EXPECT_FALSE(ev.LerXMLFromString(QStringLiteral("<procEventoMDFe versao=\"3.00\"><retEventoMDFe/></procEventoMDFe>")));

    TEventoMDFe ini;
    // The second section has an empty chMDFe and makes no event, and the infPag002 section must
    // not end up in the first one. nSeqEvento is left out, so the 1 checked below is the default.
    ini.LerFromIni(QStringLiteral("[EVENTO]\nidLote=9\n[EVENTO001]\nchMDFe=%1\ntpEvento=110112\ndtEnc=16/03/2026\n"
                                  "cUF=35\ncMun=3550308\nnProt=958260000000001\n[EVENTO002]\nchMDFe=\n"
                                  "[infPag002]\nCNPJCPF=11222333000181\n")
                       .arg(chave));
    EXPECT_EQ(ini.idLote, 9);
    ASSERT_EQ(ini.Evento.Count(), 1);
    const TInfEvento& i = ini.Evento.first().InfEvento;
    EXPECT_EQ(i.tpEvento, TZUDaTipoEvento::teEncerramento);
    EXPECT_EQ(i.nSeqEvento, 1);
    EXPECT_EQ(i.detEvento.cMun, 3550308);
    EXPECT_EQ(i.detEvento.dtEnc.date(), QDate(2026, 3, 16));
    EXPECT_TRUE(i.detEvento.infPag.isEmpty());
    // Runs at once on a fresh object, so events read above cannot hide the result: a section
    // without a key adds none.
    EXPECT_TRUE([] {
        TEventoMDFe vazio;
        vazio.LerFromIni(QStringLiteral("[EVENTO001]\nxJust=sem chave\n"));
        return vazio.Evento.isEmpty();
    }());
}

TEST(MDFeMensagens, ConsultationRequestsAndReplies)
{
    TConsMDFeNaoEnc n;
    n.tpAmb = TZUDaTipoAmbiente::taHomologacao;
    n.Versao = QStringLiteral("3.00");
    // The punctuation is dropped and the digits left choose the element: 14 give CNPJ, 11 give
    // CPF.
    n.CNPJCPF = QStringLiteral("11.222.333/0001-81");
    EXPECT_TRUE(n.GerarXML().contains(QLatin1String("<CNPJ>11222333000181</CNPJ>")));
    n.CNPJCPF = QStringLiteral("529.982.247-25");
    EXPECT_TRUE(n.GerarXML().contains(QLatin1String("<CPF>52998224725</CPF>")));
    // The object now holds the CPF, so this is the form of the request that the schema checks.
    EXPECT_EQ(ErrosXmllint(n.GerarXML(), QStringLiteral("consMDFeNaoEnc_v3.00.xsd")), QString());

    // A situation other than 100, 101 and 132 does not take the protocol it carries.
    const QString chave = QString::fromLatin1(kChaveManifesto);
    TRetConsSitMDFe r(QStringLiteral("3.00"));
    r.XmlRetorno = FakeSefazMDFe::retConsSitMDFe(chave, 217, QStringLiteral("Rejeição: MDF-e não consta"),
                                                 FakeSefazMDFe::protMDFe(chave, 100, QStringLiteral("x"),
                                                                         QStringLiteral("958260000000001"), {}));
    // Reading succeeds although the authority refused: the result tells whether the reply could be
    // read, and cStat holds the refusal.
    EXPECT_TRUE(r.LerXml());
    EXPECT_EQ(r.cStat, 217);
    EXPECT_TRUE(r.XMLprotMDFe.isEmpty());
    EXPECT_TRUE(r.protMDFe.nProt.isEmpty());
    TRetConsSitMDFe vazio(QStringLiteral("3.00"));
    // With no reply text set there is nothing to read, and LerXml answers false instead of
    // raising.
    EXPECT_FALSE(vazio.LerXml());
}
