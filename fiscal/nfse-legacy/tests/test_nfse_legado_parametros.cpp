// The municipality's parameters read from "Cidades.ini" and the provider's file, and the DANFSe's tables.
#include "fiscal/nfse-legacy/component/ZUDaNFSe.h"
#include "fiscal/nfse-legacy/component/ZUDaNFSeDANFSeFR.h"
#include "platform/xml/XmlDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfselegado {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;

// Makes the folder chain first, since opening a QFile for writing does not create missing folders.
// WriteOnly alone truncates, so a second call with the same path replaces the text. The file is
// flushed and closed when f goes out of scope, so the bytes are on disk before the caller has
// anything read them.
void grava(const QString& arquivo, const QByteArray& texto)
{
    QDir().mkpath(QFileInfo(arquivo).path());
    QFile f(arquivo);
    // A gtest ASSERT needs a void function and leaves that function alone: if the file cannot be
    // opened, nothing is written but SetUp still goes on to its next line.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
}

// Gives the message of an EZUDaException thrown by f, or a null string when f returns normally. An
// exception of another type passes through to gtest, so an empty result means that nothing was
// thrown or that the message itself was empty.
QString mensagemDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZUDaException& e) {
        return e.message();
    }
    return {};
}

// Gives each test its own folder of parameter files and its own component. Members are built in
// the order written and destroyed in reverse, so the component is gone before the folder is
// removed.
class Parametros : public ::testing::Test {
public:
    QTemporaryDir pasta;
    TZUDaNFSe nfse;
    // A reference into nfse, not a copy: what a test sets through g is what the component works
    // with. It must stay declared below nfse, because its initialiser calls into it.
    TGeralConfNFSe& g = nfse.Configuracoes().Geral();

    void SetUp() override
    {
        // One section per municipality code. The first two name a provider whose file is written
        // below; the third names one that has no file and is not known. The second also carries a
        // VersaoDados, which competes with the one in its provider's file.
        grava(pasta.filePath(QStringLiteral("Cidades.ini")),
              "[2304400]\nProvedor=ISSFortaleza\nNome=Fortaleza\nUF=CE\nNomeURL_P=fortaleza\nNomeURL_H=homfortaleza\n\n"
              "[3550308]\nProvedor=WebISS\nNome=Sao Paulo\nUF=SP\nVersaoDados=9.99\n\n"
              "[1111111]\nProvedor=NaoExiste\n");
        // Keys ending in _2304400 belong to that town, the others are generic, and the mix is
        // deliberate: Schemas has both kinds, URL_P only a generic key, URL_H only town keys.
        // Gerar skips Texto2 and Cancelar has a FIM in third place, to show the two ways a
        // numbered text ends.
        grava(pasta.filePath(QStringLiteral("ISSFortaleza.ini")),
              "[Geral]\nQuebradeLinha=ENTER\nPrefixo3= ns3: \n\n[XML]\nVersaoXML=1.00\nVersaoDados=1.00\n\n"
              "[Schemas]\nServicoEnviar=generico.xsd\nCabecalho_2304400=cab.xsd\nServicoCancelar_2304400=canc.xsd\n\n"
              "[URL_P]\nRecepcaoLoteRPS=https://%NomeURL_P%.test/lote\n\n"
              "[URL_H]\nRecepcaoLoteRPS_2304400=https://%NomeURL_H%.test/h\nCancelaNFSe_2304400=https://%NomeURL_H%.test/c\n\n"
              "[SoapAction]\nCancelar=urn:cancelar\n\n"
              "[Cancelar]\nTexto1=<a>\nTexto2=%DadosMsg%\nTexto3=FIM\nTexto4=</a>\n\n"
              "[Gerar]\nTexto1=<g>\nTexto3=</g>\n\n"
              "[LinkNFSe]\nProducao=*******\nProducao_2304400=https://%NomeURL_P%.test/n\n");
        grava(pasta.filePath(QStringLiteral("WebISS.ini")), "[XML]\nVersaoXML=2.02\nVersaoDados=2.02\nLayout=ABRASFv2\n");
        // Both paths must be set before setCodigoMunicipio is called, since that call is what
        // looks the files up.
        g.PathIniCidades = pasta.path();
        g.PathIniProvedor = pasta.path();
    }
};

TEST_F(Parametros, MunicipalityAndProviderFiles)
{
    g.setCodigoMunicipio(0);
    EXPECT_EQ(g.Provedor(), TnfseProvedor::proNenhum) << "code 0 loads nothing";

    // This one call finds the town's section, takes the provider from it and then loads the
    // provider's file; the expectations below need no further step.
    g.setCodigoMunicipio(2304400);
    EXPECT_EQ(g.Provedor(), TnfseProvedor::proGINFES) << "ISSFortaleza is the provider named Ginfes";
    EXPECT_EQ(g.xProvedor(), "ISSFortaleza");
    EXPECT_EQ(g.ConfigGeral.QuebradeLinha, "\r\n");
    EXPECT_EQ(g.ConfigGeral.Prefixo3, "ns3:") << "trimmed";
    // ISSFortaleza.ini has no Layout key, so this name is worked out while loading. WebISS.ini
    // further down states its layout itself.
    EXPECT_EQ(g.ConfigXML.Layout, "ABRASFv1") << "ABRASF with version 1.00";
    EXPECT_EQ(g.ConfigSchemas.Cabecalho, "cab.xsd");
    EXPECT_EQ(g.ConfigSchemas.ServicoCancelar, "canc.xsd");
    EXPECT_TRUE(g.ConfigSchemas.ServicoEnviar.isEmpty()) << "the town's set replaces the generic one whole";
    EXPECT_EQ(g.ConfigURL.ProRecepcaoLoteRPS, "https://fortaleza.test/lote");
    EXPECT_EQ(g.ConfigURL.ProCancelaNFSe, "https://fortaleza.test/lote") << "every address defaults to the batch's";
    // CancelaNFSe has a town key of its own in URL_H and keeps it, ending in /c. HomConsultaURL
    // has none, so it falls back to the RecepcaoLoteRPS address, ending in /h.
    EXPECT_EQ(g.ConfigURL.HomCancelaNFSe, "https://homfortaleza.test/c");
    EXPECT_EQ(g.ConfigURL.HomConsultaURL, "https://homfortaleza.test/h");
    EXPECT_EQ(g.ConfigSoapAction.Cancelar, "urn:cancelar");
    // The SoapAction section has no Gerar key; an action left out of the file reads as an
    // asterisk, not as an empty text.
    EXPECT_EQ(g.ConfigSoapAction.Gerar, "*");
    // Texto1 and Texto2 are joined with nothing between them, and Texto4 is never reached because
    // Texto3 is FIM. %DadosMsg% stays in the envelope as a mark; loading does not fill it.
    EXPECT_EQ(g.ConfigEnvelope.Cancelar.Envelope, "<a>%DadosMsg%") << "a text ends at FIM";
    EXPECT_EQ(g.ConfigEnvelope.Gerar.Envelope, "<g>") << "and at the first key missing";
    // Neither the group tag nor the document element comes from the ini file; both are supplied by
    // the loading code.
    EXPECT_EQ(g.ConfigEnvelope.Cancelar.TagGrupo, "CancelarNfseEnvio");
    EXPECT_EQ(g.ConfigEnvelope.Cancelar.DocElemento, "Pedido");
    // The town's own link is taken instead of the generic row of asterisks, and then has its mark
    // filled like the other addresses.
    EXPECT_EQ(g.ConfigGeral.ProLinkNFSe, "https://fortaleza.test/n");

    // Loading a second town into the same object must replace what the first one left. Cidades.ini
    // gives 9.99 and WebISS.ini gives 2.02, and the town's value is the one kept.
    g.setCodigoMunicipio(3550308);
    EXPECT_EQ(g.ConfigXML.VersaoDados, "9.99") << "the municipality's version first";
    EXPECT_EQ(g.ConfigXML.Layout, "ABRASFv2");

    // The two codes fail for different reasons, a section with an unknown provider and no section
    // at all, yet they share one message text.
    const struct {
        int codigo;
        const char* mensagem;
    } falhas[] = {{1111111, "Código do Municipio [1111111] não Encontrado."},
                  {2222222, "Código do Municipio [2222222] não Encontrado."}};
    for (const auto& f : falhas) {
        try {
            g.setCodigoMunicipio(f.codigo);
            ADD_FAILURE() << f.codigo;
        } catch (const EParametroNFSe& e) {
            EXPECT_EQ(e.mensagem(), QString::fromUtf8(f.mensagem));
        }
    }
    // This town loaded without trouble above. Failing now shows that the provider's file is looked
    // for again on a repeated call and not remembered from the first.
    QFile::remove(pasta.filePath(QStringLiteral("WebISS.ini")));
    try {
        g.setCodigoMunicipio(3550308);
        ADD_FAILURE() << "no provider file";
    } catch (const EParametroNFSe& e) {
        // Only the beginning is compared; whatever follows the colon is shown if the check fails.
        EXPECT_TRUE(e.mensagem().startsWith(QString::fromUtf8("Arquivo de Parâmetro não encontrado: "))) << e.mensagem().toStdString();
    }
}

TEST_F(Parametros, DanfseTables)
{
    TZUDaNFSeDANFSeFR danfse;
    danfse.SetZUDaNFSe(&nfse);
    TNFSe n;
    n.IdentificacaoRps.Numero = QStringLiteral("4567");
    n.IdentificacaoRps.Serie = QStringLiteral("A");
    n.Numero = QStringLiteral("88");
    n.Competencia = QStringLiteral("2024-03-01T00:00:00");
    // Dates are a count of days since 30 December 1899 with the time as a fraction: 5 March 2024
    // is day 45356, and the added 0.5 is noon, which is why 12:00:00 is printed below.
    n.DataEmissao = QDate(1899, 12, 30).daysTo(QDate(2024, 3, 5)) + 0.5;
    n.Tomador.IdentificacaoTomador.CpfCnpj = QStringLiteral("12345678909");
    n.Servico.ItemListaServico = QStringLiteral("14.01");
    // A new note starts with Producao at snSim, so it has to be turned off here for the
    // homologation warning to appear.
    n.Producao = TnfseSimNao::snNao;
    // Captures danfse by reference and looks the table up at the moment of the call, so the same
    // lambda shows the result of the latest CarregarDadosNFSe.
    const auto id = [&](const char* campo) {
        return danfse.Tabela(QStringLiteral("Identificacao")).Get(QString::fromLatin1(campo)).toString();
    };
    const auto par = [&](const char* campo) {
        return danfse.Tabela(QStringLiteral("Parametros")).Get(QString::fromLatin1(campo)).toString();
    };
    // The provider decides how the fields are formatted while the tables are filled, so it is set
    // before CarregarDadosNFSe; changing it afterwards calls for another load.
    danfse.Provedor = TnfseProvedor::proGINFES;
    danfse.CarregarDadosNFSe(n);
    // The row's id is the RPS number followed directly by its series: 4567 and A.
    EXPECT_EQ(id("id"), "4567A");
    EXPECT_EQ(id("Numero"), "4567") << "the NFS-e's mask is not the RPS's";
    // The number is padded to fifteen digits with a point after the fourth: 88 becomes
    // 0000.00000000088.
    EXPECT_EQ(id("NumeroNFSe"), "0000.00000000088");
    EXPECT_EQ(id("Competencia"), "01/03/2024");
    EXPECT_EQ(id("DataEmissao"), "05/03/2024 12:00:00") << "Ginfes prints the time";
    EXPECT_EQ(danfse.Tabela(QStringLiteral("Tomador")).Get(QStringLiteral("CpfCnpj")).toString(), "123.456.789-09");
    // What the note does not give is not printed as zeros.
    EXPECT_EQ(danfse.Tabela(QStringLiteral("Prestador")).Get(QStringLiteral("Cnpj")).toString(), "");
    EXPECT_EQ(danfse.Tabela(QStringLiteral("Prestador")).Get(QStringLiteral("CEP")).toString(), "");
    EXPECT_EQ(par("Mensagem0"), QString::fromUtf8("AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"));
    EXPECT_EQ(par("LogoExpandido"), "1");
    EXPECT_EQ(danfse.Tabela(QStringLiteral("ItensServico")).rowCount(), 0);

    // The same date as before now prints without its time. With Producao on, the homologation text
    // no longer takes the message's place and the cancellation shows.
    danfse.Provedor = TnfseProvedor::proISSNet;
    n.Cancelada = TnfseSimNao::snSim;
    n.Producao = TnfseSimNao::snSim;
    danfse.FormatarNumeroDocumentoNFSe = false;
    danfse.CarregarDadosNFSe(n);
    EXPECT_EQ(id("DataEmissao"), "05/03/2024");
    EXPECT_EQ(id("Numero"), "4567");
    EXPECT_EQ(par("Mensagem0"), "NFSe CANCELADA");

    // For this provider the service description comes from the item code, 14.01 looked up as 1401,
    // and the note's own text "outra" is passed over. The cancellation wording differs from
    // ISSNet's too.
    danfse.Provedor = TnfseProvedor::proEL;
    n.Servico.xItemListaServico = QStringLiteral("outra");
    n.OptanteSimplesNacional = TnfseSimNao::snSim;
    n.OptanteSimplesNacionalInformado = true;
    danfse.CarregarDadosNFSe(n);
    EXPECT_EQ(danfse.Tabela(QStringLiteral("Servicos")).Get(QStringLiteral("xItemListaServico")).toString(),
              pnfsConversao::ItemListaServicoToDescricao(QStringLiteral("1401")));
    EXPECT_EQ(par("Mensagem0"), "CANCELADA");
    EXPECT_EQ(par("OptanteSimplesNacional"), "Optante");

    // The note still has no provider data of its own. The empty Prestador fields of the first load
    // are now filled from the configured issuer, reached through the component given to
    // SetZUDaNFSe.
    nfse.Configuracoes().Geral().Emitente.DadosEmitente.Endereco = QStringLiteral("Rua do Emitente");
    nfse.Configuracoes().Geral().Emitente.CNPJ = QStringLiteral("11222333000181");
    danfse.CarregarDadosNFSe(n);
    EXPECT_EQ(danfse.Tabela(QStringLiteral("Prestador")).Get(QStringLiteral("Endereco")).toString(), "Rua do Emitente");
    EXPECT_EQ(danfse.Tabela(QStringLiteral("Prestador")).Get(QStringLiteral("Cnpj")).toString(), "11.222.333/0001-81");

    EXPECT_THROW(danfse.VisualizarDANFSe(), EZUDaException);
    // Attaching a second printer must also clear the pointer held by the first, so that the link
    // is never one-sided. Both are locals and are destroyed before the fixture's component.
    TZUDaNFSeDANFSeFR outro;
    outro.SetZUDaNFSe(&nfse);
    EXPECT_EQ(danfse.ZUDaNFSe(), nullptr) << "the component has one printer";
    EXPECT_EQ(nfse.DANFSE(), &outro);
}

// The frame's group tags by operation and provider, and a note's RPS taken out of its document as an element.
class Sonda : public TNFSeWebService {
public:
    using TNFSeWebService::TNFSeWebService;
    // Sets the protected fields that MontarTagsGrupo reads, then returns the opening and closing
    // tags it leaves behind. The namespace text starts with a space because it is placed straight
    // after the tag name.
    QPair<QString, QString> tags(TLayOutNFSe layout, TnfseProvedor provedor)
    {
        FLayout = layout;
        FProvedor = provedor;
        FTagGrupo = QStringLiteral("Grupo");
        FNameSpaceDad = QStringLiteral(" xmlns=\"urn:g\"");
        FPrefixo3 = QStringLiteral("p3:");
        MontarTagsGrupo();
        return {FTagI, FTagF};
    }
    QString lista(TnfseProvedor provedor, const QStringList& xmls, bool assinado, TVersaoNFSe versao = TVersaoNFSe::ve100,
                  TLayOutNFSe layout = TLayOutNFSe::LayNfseRecepcaoLote)
    {
        FProvedor = provedor;
        FVersaoNFSe = versao;
        FLayout = layout;
        // The list is a field that normally grows with each note, so it is emptied first;
        // otherwise one call would carry the notes of the one before.
        FvNotas.clear();
        for (const QString& x : xmls)
            assinado ? AnexarRpsAssinado(x) : AnexarRpsOriginal(x);
        return FvNotas;
    }
};

TEST_F(Parametros, GroupTagsAndTheBatchList)
{
    using L = TLayOutNFSe;
    using P = TnfseProvedor;
    Sonda s(nfse, nfse.NotasFiscais());
    const struct {
        L layout;
        P provedor;
        const char* inicio;
        const char* fim;
    } casos[] = {
        {L::LayNfseRecepcaoLote, P::proABRASFv2, "<Grupo xmlns=\"urn:g\">", "</Grupo>"},
        {L::LayNfseRecepcaoLote, P::proSimplISS, "<Grupo>", "</Grupo>"},
        {L::LayNfseRecepcaoLote, P::proIPM, "", ""},
        {L::LayNfseConsultaLote, P::proSP, "<Grupo xmlns=\"http://www.prefeitura.sp.gov.br/nfe\">", "</Grupo>"},
        {L::LayNfseConsultaNfseRps, P::proDBSeller, "<ConsultarNfsePorRps><Grupo xmlns=\"urn:g\">", "</Grupo></ConsultarNfsePorRps>"},
        {L::LayNfseConsultaNfseRps, P::proSJP, "<Grupo xmlns=\"urn:g\" Id=\"consultar\">", "</Grupo>"},
        {L::LayNfseCancelaNfse, P::proDBSeller, "<CancelarNfse><Grupo xmlns=\"urn:g\">", "</Grupo></CancelarNfse>"},
        {L::LayNfseCancelaNfse, P::proBetha, "", ""},
        {L::LayNfseGerar, P::proSMARAPD, "", "</Grupo>"},
        {L::LayNfseSubstituiNfse, P::proABRASFv2, "<Grupo xmlns=\"urn:g\"><p3:SubstituicaoNfse>", "</p3:SubstituicaoNfse></Grupo>"},
        {L::LayNfseAbrirSessao, P::proEL, "", ""},
    };
    // One probe serves the whole table, so MontarTagsGrupo has to clear old tags itself: the IPM
    // row expects two empty texts right after SimplISS has left a pair.
    for (const auto& c : casos) {
        const auto [i, f] = s.tags(c.layout, c.provedor);
        EXPECT_EQ(i, QLatin1String(c.inicio)) << int(c.layout) << "/" << int(c.provedor);
        EXPECT_EQ(f, QLatin1String(c.fim)) << int(c.layout) << "/" << int(c.provedor);
    }
    // The first RPS carries an XML declaration and an escaped end tag inside its text, while the
    // second has neither. Cutting the element out by searching unescaped text for its end tag
    // would stop too early.
    const QString rps1 = QStringLiteral("<?xml version=\"1.0\"?><Rps xmlns=\"urn:a\"><InfRps Id=\"r1\"><Numero>1</Numero>"
                                        "<Discriminacao>texto com &lt;/Rps&gt; dentro</Discriminacao></InfRps></Rps>");
    const QString rps2 = QStringLiteral("<Rps xmlns=\"urn:a\"><InfRps Id=\"r2\"><Numero>2</Numero></InfRps></Rps>");
    const QString lista = s.lista(P::proABRASFv1, {rps1, rps2}, false);
    // The count sees the two RPS elements alone: InfRps has other letters after its bracket, and
    // the escaped tag has no bracket at all.
    EXPECT_EQ(lista.count(QLatin1String("<Rps")), 2);
    EXPECT_TRUE(lista.contains(QLatin1String("texto com &lt;/Rps&gt; dentro"))) << "a text that looks like an end tag stays text";
    // For IPM a later note replaces the earlier one instead of joining it.
    EXPECT_EQ(s.lista(P::proIPM, {QStringLiteral("<nfse><a>1</a></nfse>"), QStringLiteral("<nfse><a>2</a></nfse>")}, false),
              QStringLiteral("<nfse><a>2</a></nfse>"));
    // Thirteen characters are exactly the fixed beginning, colon included; the detail after it is
    // not compared.
    EXPECT_EQ(mensagemDe([&] { s.lista(P::proABRASFv1, {QStringLiteral("<Rps>")}, false); }).left(13), QStringLiteral("RPS inválido:"));
}

// The RPS list in the forms these towns' batches take, made on each RPS's tags: a value naming an element or
// a namespace stays as typed, and the list inside its batch is XML.
TEST_F(Parametros, RpsListFormsByProvider)
{
    using P = TnfseProvedor;
    using V = TVersaoNFSe;
    Sonda s(nfse, nfse.NotasFiscais());
    // Holds the very tags that the provider forms rename, strip or rewrite, so a replacement made
    // on the raw text would damage it.
    const QString valor = QStringLiteral("<RPS xmlns=\"\"> <Rps><InfRps> <InfDeclaracaoPrestacaoServico> & \"x\"");
    const QString texto = valor.toHtmlEscaped();
    const QString sp = QStringLiteral("<RPS><Assinatura>A%1</Assinatura><Discriminacao>") + texto + QStringLiteral("</Discriminacao></RPS>");
    // The Id "d%1" differs from the number, which makes Friburgo's change from d1 to 1 visible.
    // QString::arg fills both %1 marks in one call, and the value holds no percent sign that it
    // could mistake for another.
    const QString agili = QStringLiteral("<Rps xmlns=\"urn:a\"><InfDeclaracaoPrestacaoServico Id=\"d%1\"><Rps><Numero>%1</Numero></Rps>"
                                         "<Discriminacao>") + texto + QStringLiteral("</Discriminacao></InfDeclaracaoPrestacaoServico></Rps>");
    const QString brasil = QStringLiteral("<Rps xmlns:xs=\"urn:xs\"><InfRps><Numero>%1</Numero><Discriminacao>") + texto
                           + QStringLiteral("</Discriminacao></InfRps></Rps>");
    const struct {
        const char* caso;
        P provedor;
        V versao;
        bool assinado;
        QString nota;
        const char* lote;     // the batch element around the list, with its namespaces
        const char* elemento; // each RPS's element in the batch
        QString ns;           // and its namespace there
        const char* inicio;   // the list as it begins
    } casos[] = {
        {"SP: each RPS in no namespace", P::proSP, V::ve100, false, sp, "<L xmlns=\"http://www.prefeitura.sp.gov.br/nfe\">", "RPS", {},
         "<RPS xmlns=\"\"><Assinatura>A1</Assinatura>"},
        {"NotaBlu: each RPS in no namespace", P::proNotaBlu, V::ve100, false, sp, "<L xmlns=\"http://nfse.blumenau.sc.gov.br\">", "RPS", {},
         "<RPS xmlns=\"\">"},
        {"CTA: each RPS in no namespace", P::proCTA, V::ve100, false, sp, "<ns1:L xmlns:ns1=\"urn:lote\" xmlns=\"urn:outro\">", "RPS", {},
         "<RPS xmlns=\"\">"},
        {"Agili v2: the declaration renamed", P::proAgiliv2, V::ve200, false, agili, "<L>", "DeclaracaoPrestacaoServico",
         QStringLiteral("urn:a"), "<DeclaracaoPrestacaoServico xmlns=\"urn:a\" Id=\"d1\"><Rps><Numero>1</Numero>"},
        {"Agili: the declaration renamed", P::proAgili, V::ve100, false, agili, "<L>", "DeclaracaoPrestacaoServico", QStringLiteral("urn:a"),
         "<DeclaracaoPrestacaoServico xmlns=\"urn:a\" Id=\"d1\">"},
        {"NFSeBrasil: one bare Rps per note", P::proNFSeBrasil, V::ve100, false, brasil, "<L>", "Rps", {}, "<Rps><InfRps><Numero>1</Numero>"},
        {"Friburgo: the declaration identified by its number", P::proFriburgo, V::ve200, true, agili, "<L>", "Rps", QStringLiteral("urn:a"),
         "<Rps xmlns=\"urn:a\"><InfDeclaracaoPrestacaoServico Id=\"1\"><Rps><Numero>1</Numero>"},
    };
    for (const auto& c : casos) {
        const QString lista = s.lista(c.provedor, {c.nota.arg(1), c.nota.arg(2)}, c.assinado, c.versao);
        EXPECT_TRUE(lista.startsWith(QLatin1String(c.inicio))) << c.caso << ": " << lista.toStdString();
        const QString lote = QLatin1String(c.lote);
        // Takes the batch's tag name for the closing tag: up to the first space when there are
        // attributes, so "<ns1:L xmlns..." gives ns1:L, otherwise the whole tag less its two
        // brackets, so "<L>" gives L.
        const QString nome = lote.mid(1, lote.indexOf(QLatin1Char(' ')) > 0 ? lote.indexOf(QLatin1Char(' ')) - 1 : lote.size() - 2);
        const QString batch = lote + lista + QStringLiteral("</") + nome + QLatin1Char('>');
        XmlDocument doc;
        // The document is declared outside the macro so that it outlives it. A batch that does not
        // parse ends the test here, as the checks below need its root.
        ASSERT_NO_THROW(doc = XmlDocument::parse(batch)) << c.caso << ": " << batch.toStdString();
        const QList<XmlNode> rps = doc.root().childElements();
        ASSERT_EQ(rps.size(), 2) << c.caso << ": one element per note: " << batch.toStdString();
        for (const XmlNode& r : rps) {
            EXPECT_EQ(r.localName(), QLatin1String(c.elemento)) << c.caso;
            // An empty xmlns on the RPS cancels the batch's default namespace. Without it the SP,
            // NotaBlu and CTA elements would take on the namespace declared around them.
            EXPECT_EQ(r.namespaceUri(), c.ns) << c.caso << ": " << batch.toStdString();
            // Searches depth first and returns the first match. A null string means not found in
            // this branch, which lets the search go on to the next sibling. It is a std::function
            // because the lambda calls itself.
            std::function<QString(const XmlNode&)> discriminacao = [&](const XmlNode& n) -> QString {
                if (n.localName() == QLatin1String("Discriminacao"))
                    return n.text();
                for (const XmlNode& f : n.childElements())
                    if (const QString t = discriminacao(f); !t.isNull())
                        return t;
                return {};
            };
            // Parsing undoes one level of escaping, so equality shows both that no tag inside the
            // value was touched and that it was not escaped twice.
            EXPECT_EQ(discriminacao(r), valor) << c.caso << ": the value as typed";
        }
    }
    // An Id of the declaration's own stays with its value changed to the number, once.
    const QString outro = s.lista(P::proFriburgo, {agili.arg(3)}, true, V::ve200);
    EXPECT_EQ(outro.count(QLatin1String("Id=")), 1) << outro.toStdString();
    EXPECT_TRUE(outro.contains(QLatin1String("<InfDeclaracaoPrestacaoServico Id=\"3\">"))) << outro.toStdString();
    // The Sigep form belongs to its generation only; elsewhere the RPS goes as it is.
    EXPECT_TRUE(s.lista(P::proSigep, {brasil.arg(4)}, false, V::ve200).startsWith(QLatin1String("<Rps xmlns:xs")));
}

} // namespace
} // namespace kiv::fiscal::nfselegado
