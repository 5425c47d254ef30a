// Taxpayer registry consultation and NFC-e security-code administration against the local authority.
#include "NFeWebServicesTeste.h"

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfe;
using namespace kiv::fiscal::nfe::testing;

namespace {

// These two message types are tested without a component: TConsCad turns its fields into request
// text, and TRetConsCad fills its fields from XmlRetorno when LerXML is called. The request names
// the taxpayer by exactly one identifier, so the order in which the builder chooses among IE, CNPJ
// and CPF matters.
TEST(CadastroMensagens, RequestAndReplyTexts)
{
    TConsCad c;
    c.UF = QStringLiteral("SP");
    c.Versao = QStringLiteral("2.00");
    c.CNPJ = QStringLiteral("11222333000181");
    EXPECT_EQ(c.GerarXML(), QStringLiteral("<ConsCad xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"2.00\">"
                                           "<infCons><xServ>CONS-CAD</xServ><UF>SP</UF><CNPJ>11222333000181</CNPJ>"
                                           "</infCons></ConsCad>"));
    EXPECT_EQ(ErrosContraEsquema(c.GerarXML(), QStringLiteral("consCad_v2.00.xsd")), QString());
    // The CNPJ set above is still there, yet the expected text goes straight from UF to IE and
    // closes the group, so an IE wins over a CNPJ.
    c.IE = QStringLiteral("110042490114");
    EXPECT_TRUE(c.GerarXML().contains(QStringLiteral("<UF>SP</UF><IE>110042490114</IE></infCons>")));
    // With no identifier at all the builder ends in its CPF branch and writes an empty element
    // instead of leaving it out or failing.
    TConsCad vazio;
    vazio.UF = QStringLiteral("SP");
    EXPECT_TRUE(vazio.GerarXML().contains(QStringLiteral("<CPF></CPF>")));

    // The registries drop leading zeros; the reader puts them back.
    TRetConsCad r;
    // The CNPJ arrives with 12 digits and must come back with 14, and the CPF arrives with 10 and
    // must come back with 11. The empty CNPJ given last belongs to the reply itself and not to a
    // taxpayer entry.
    r.XmlRetorno = FakeSefaz::retConsCad(111, QStringLiteral("Consulta cadastro com uma ocorrência"),
                                         QStringLiteral("SP"),
                                         FakeSefaz::infCad(QStringLiteral("110042490114"), QStringLiteral("122333000181"),
                                                           QStringLiteral("LOJA EXEMPLO LTDA"))
                                             + QStringLiteral("<infCad><IE>1</IE><CPF>1234567890</CPF></infCad>"),
                                         QStringLiteral("<CNPJ></CNPJ>"));
    ASSERT_TRUE(r.LerXML());
    EXPECT_EQ(r.versao, QStringLiteral("2.00"));
    EXPECT_EQ(r.cStat, 111);
    // Padding applies only to a value that exists: an empty CNPJ stays empty and does not become
    // fourteen zeros.
    EXPECT_TRUE(r.CNPJ.isEmpty());
    EXPECT_EQ(r.dhCons.toString(QStringLiteral("yyyy-MM-ddTHH:mm")), QStringLiteral("2026-03-16T09:00"));
    ASSERT_EQ(r.InfCad.size(), 2);
    EXPECT_EQ(r.InfCad[0].CNPJ, QStringLiteral("00122333000181"));
    EXPECT_EQ(r.InfCad[0].CNAE, 4751201);
    EXPECT_EQ(r.InfCad[0].dIniAtiv, QDate(2015, 6, 1));
    EXPECT_EQ(r.InfCad[0].cMun, 3550308);
    EXPECT_EQ(r.InfCad[0].CEP, QStringLiteral("01001000"));
    EXPECT_EQ(r.InfCad[1].CPF, QStringLiteral("01234567890"));
    // Unclosed XML makes LerXML return false; it does not throw, so a caller has to look at the
    // result.
    TRetConsCad ruim;
    ruim.XmlRetorno = QStringLiteral("<retConsCad><infCons>");
    EXPECT_FALSE(ruim.LerXML());
}

// The operation decides the shape of the request. A query carries only the CNPJ root, while a
// revocation must also say which code it means, in the dadosCsc group.
TEST(CSCMensagens, RequestAndReplyTexts)
{
    TAdmCSCNFCe a;
    a.Versao = QStringLiteral("1.00");
    a.tpAmb = TZUDaTipoAmbiente::taHomologacao;
    a.raizCNPJ = QStringLiteral("11222333");
    a.indOP = TpcnIndOperacao::ioConsultaCSC;
    EXPECT_EQ(a.GerarXML(), QStringLiteral("<admCscNFCe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">"
                                           "<tpAmb>2</tpAmb><indOp>1</indOp><raizCNPJ>11222333</raizCNPJ></admCscNFCe>"));
    // The same object is reused, so only the operation and the code data change. The id is written
    // with six digits: 2 becomes 000002.
    a.indOP = TpcnIndOperacao::ioRevogaCSC;
    a.idCsc = 2;
    a.codigoCsc = QStringLiteral("ABCDEF0123456789");
    EXPECT_TRUE(a.GerarXML().contains(QStringLiteral(
        "<indOp>3</indOp><raizCNPJ>11222333</raizCNPJ><dadosCsc><idCsc>000002</idCsc>"
        "<codigoCsc>ABCDEF0123456789</codigoCsc></dadosCsc></admCscNFCe>")));
    EXPECT_TRUE(TAdmCSCNFCe::ObterNomeArquivo().endsWith(QStringLiteral("-ped-csc.xml")));

    TRetAdmCSCNFCe r;
    // The three codes must keep the order of the reply, which is why the checks look at the last
    // one: index 2 holds id 3 and CCCC.
    r.XmlRetorno = FakeSefaz::retAdmCscNFCe(1, 150, QStringLiteral("Consulta realizada com sucesso"),
                                            {{1, QStringLiteral("AAAA")}, {2, QStringLiteral("BBBB")},
                                             {3, QStringLiteral("CCCC")}});
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.indOP, TpcnIndOperacao::ioConsultaCSC);
    EXPECT_EQ(r.tpAmb, TZUDaTipoAmbiente::taHomologacao);
    ASSERT_EQ(r.dadosCsc.size(), 3);
    EXPECT_EQ(r.dadosCsc[2].idCsc, 3);
    EXPECT_EQ(r.dadosCsc[2].codigoCsc, QStringLiteral("CCCC"));
}

// Registers SP and MT with the fake service on top of the common component setup, so a test can
// tell which state's registry received a request.
class CadastroTeste : public ComponenteNFeTeste {
protected:
    void SetUp() override
    {
        ComponenteNFeTeste::SetUp();
        sefaz.configurar(nfe, {QStringLiteral("SP"), QStringLiteral("MT")});
    }
};

// The setters keep the identifiers exclusive: setting a CNPJ clears the IE set before it. Clearing
// another identifier with an empty value is no new choice and must leave the CNPJ alone.
TEST_F(CadastroTeste, IdentifierSettersKeepOne)
{
    TNFeConsultaCadastro& c = nfe.WebServices().ConsultaCadastro;
    c.setIE(QStringLiteral("110042490114"));
    c.setCNPJ(QStringLiteral("11222333000181"));
    EXPECT_TRUE(c.IE().isEmpty());
    c.setCPF({});
    EXPECT_EQ(c.CNPJ(), QStringLiteral("11222333000181"));
}

// One service object is used for all the cases, so each pass also shows that nothing of the
// previous state or layout sticks to the next request.
TEST_F(CadastroTeste, EachStateIsAskedAtItsOwnRegistry)
{
    // corpo is the element expected directly in the SOAP body, and embrulhado says whether that
    // element in turn wraps an nfeDadosMsg.
    struct Caso {
        const char* nome;
        const char* uf;
        TpcnVersaoDF versao;
        const char* corpo;
        bool embrulhado;
        const char* cUFCabecalho;
    };
    // The two MT rows differ only in the layout. At 4.00 the body element is consultaCadastro with
    // nfeDadosMsg inside it; at 3.10 nfeDadosMsg is the body element itself and the header carries
    // code 51.
    const Caso casos[] = {
        {"SP, layout 4.00", "SP", TpcnVersaoDF::ve400, "nfeDadosMsg", false, ""},
        {"MT, layout 4.00: its own body element", "MT", TpcnVersaoDF::ve400, "consultaCadastro", true, ""},
        {"MT, layout 3.10: the header names MT", "MT", TpcnVersaoDF::ve310, "nfeDadosMsg", false, "51"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The layout has to be set before Executar, since it changes the envelope even for the
        // same state.
        nfe.Configuracoes().Geral().setVersaoDF(c.versao);
        const QString uf = QString::fromLatin1(c.uf);
        sefaz.responder(QStringLiteral("NfeConsultaCadastro"),
                        FakeSefaz::retConsCad(111, QStringLiteral("Consulta cadastro com uma ocorrência"), uf,
                                              FakeSefaz::infCad(QStringLiteral("110042490114"),
                                                                QStringLiteral("11222333000181"),
                                                                QStringLiteral("LOJA EXEMPLO LTDA"))));
        TNFeConsultaCadastro& ws = nfe.WebServices().ConsultaCadastro;
        ws.UF = uf;
        ws.setCNPJ(QStringLiteral("11222333000181"));
        EXPECT_TRUE(ws.Executar());
        // The request must go to the authority of the UF put on the query.
        EXPECT_EQ(sefaz.autorizadores().last(), uf);
        const PedidoSefaz p = sefaz.pedidos(QStringLiteral("NfeConsultaCadastro")).last();
        EXPECT_EQ(p.elementoCorpo, QString::fromLatin1(c.corpo));
        EXPECT_EQ(p.corpo.startsWith(QStringLiteral("<nfeDadosMsg")), c.embrulhado);
        EXPECT_EQ(p.cUFCabecalho, QString::fromLatin1(c.cUFCabecalho));
        EXPECT_EQ(p.valor(QStringLiteral("CNPJ")), QStringLiteral("11222333000181"));
        EXPECT_EQ(ws.cStat, 111);
        // cUF must follow the UF of the current case: 35 for SP and 51 for MT.
        EXPECT_EQ(ws.cUF, uf == QLatin1String("MT") ? 51 : 35);
        // The size is asserted because the next line indexes the list; a wrong size ends the whole
        // test, not just this case.
        ASSERT_EQ(ws.RetConsCad().InfCad.size(), 1);
        EXPECT_EQ(ws.RetConsCad().InfCad[0].xNome, QStringLiteral("LOJA EXEMPLO LTDA"));
    }
    // The loop ends on layout 3.10 and UF MT, so both are put back for the rejection. The CNPJ is
    // still the one set in the loop.
    nfe.Configuracoes().Geral().setVersaoDF(TpcnVersaoDF::ve400);
    sefaz.responder(QStringLiteral("NfeConsultaCadastro"),
                    FakeSefaz::retConsCad(259, QStringLiteral("Rejeição: CNPJ da consulta não cadastrado como contribuinte na UF"),
                                          QStringLiteral("SP")));
    TNFeConsultaCadastro& ws = nfe.WebServices().ConsultaCadastro;
    ws.UF = QStringLiteral("SP");
    // A rejection makes Executar return false and leaves the authority's text in Msg.
    EXPECT_FALSE(ws.Executar());
    EXPECT_EQ(ws.Msg(), QStringLiteral("Rejeição: CNPJ da consulta não cadastrado como contribuinte na UF"));
}

// Security codes are secrets, so this operation must leave no trace of them on disk or in the log,
// whatever the general settings say.
TEST_F(CadastroTeste, SecurityCodeAdministrationKeepsItsHeaderAndWritesNoFile)
{
    nfe.Configuracoes().Geral().setModeloDF(TpcnModeloDF::moNFCe);
    // Both kinds of saving are switched on, so the missing files checked below are due to this
    // service and not to the configuration.
    nfe.Configuracoes().Geral().Salvar = true;
    nfe.Configuracoes().WebServices().Salvar = true;
    sefaz.responder(QStringLiteral("AdministrarCSCNFCe"),
                    FakeSefaz::retAdmCscNFCe(2, 151, QStringLiteral("Novo CSC gerado com sucesso"),
                                             {{1, QStringLiteral("OLDCODE1234567890")},
                                              {2, QStringLiteral("NEWCODE1234567890")}}));
    EXPECT_TRUE(nfe.AdministrarCSC(QStringLiteral("11222333"), TpcnIndOperacao::ioNovoCSC));
    const PedidoSefaz p = sefaz.pedidos(QStringLiteral("AdministrarCSCNFCe")).last();
    EXPECT_EQ(p.soapAction.contains("CscNFCe/admCscNFCe"), true) << p.soapAction.toStdString();
    EXPECT_EQ(p.cUFCabecalho, QStringLiteral("35"));
    EXPECT_EQ(p.valor(QStringLiteral("indOp")), QStringLiteral("2"));
    EXPECT_EQ(p.valor(QStringLiteral("raizCNPJ")), QStringLiteral("11222333"));
    const TRetAdmCSCNFCe& r = nfe.WebServices().AdministrarCSCNFCe.retAdmCSCNFCe();
    ASSERT_EQ(r.dadosCsc.size(), 2);
    EXPECT_EQ(r.dadosCsc[1].codigoCsc, QStringLiteral("NEWCODE1234567890"));
    // The suffix csc.xml would also catch the request name ending in -ped-csc.xml; the second
    // check covers the SOAP envelopes.
    EXPECT_TRUE(ArquivosTerminadosEm(pasta.path(), QStringLiteral("csc.xml")).isEmpty());
    EXPECT_TRUE(ArquivosTerminadosEm(pasta.path(), QStringLiteral("csc-soap.xml")).isEmpty());
    // Only the start of the new code is searched for, so a shortened code in the log would be
    // found too. The as_const keeps the loop from detaching the Qt container.
    for (const QString& linha : std::as_const(log))
        EXPECT_FALSE(linha.contains(QLatin1String("NEWCODE"))) << linha.toStdString();

    sefaz.responder(QStringLiteral("AdministrarCSCNFCe"),
                    FakeSefaz::retAdmCscNFCe(3, 462, QStringLiteral("Rejeição: CSC informado não confere")));
    // On the component a rejection surfaces as a failure carrying the authority's text, unlike the
    // false returned by Executar in the registry test.
    EXPECT_EQ(Falha([&] { nfe.AdministrarCSC(QStringLiteral("11222333"), TpcnIndOperacao::ioRevogaCSC, 2,
                                             QStringLiteral("NEWCODE1234567890")); }),
              QStringLiteral("Rejeição: CSC informado não confere"));
    // The rejected request was still recorded, and its id shows the six-digit form on the way
    // through the component as well.
    EXPECT_EQ(sefaz.pedidos(QStringLiteral("AdministrarCSCNFCe")).last().valor(QStringLiteral("idCsc")),
              QStringLiteral("000002"));
}

} // namespace
