// The document list: new entries' defaults, loading texts and files, signature check, saving and streams.
#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/EZUDaException.h"
#include "NFeWebServicesTeste.h"

#include "fiscal/base/DFeUtil.h"

#include "fiscal/base/TZUDaDFe.h"
#include "fiscal/base/XmlTexto.h"
#include "fiscal/nfe/document/tests/NFeFixtures.h"

#include <QBuffer>
#include <ctime>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfe;
using namespace kiv::fiscal::nfe::testing;

namespace {

// A mail component that keeps what it was asked to send.
class CaixaDeSaida : public TZUDaMail {
public:
    QStringList para, cc;
    QString assunto;
    QList<QPair<QString, QByteArray>> anexos;
    // Counts calls to Send. Clear leaves it alone, as it does statusAoEnviar, so the history
    // survives a reset of the message.
    int enviados = 0;
    QList<TStatusZUDaNFe> statusAoEnviar;
    // Must be set before Send is called: calling an empty std::function throws.
    std::function<TStatusZUDaNFe()> status;
    void Clear() override
    {
        para.clear();
        cc.clear();
        anexos.clear();
    }
    void AddAddress(const QString& a) override { para << a; }
    void AddCC(const QString& a) override { cc << a; }
    // Blind copies, reply addresses and the body are dropped, so a test cannot check them through
    // this class.
    void AddBCC(const QString&) override {}
    void AddReplyTo(const QString&) override {}
    void setSubject(const QString& s) override { assunto = s; }
    void setBody(const QString&, const QString&) override {}
    void ClearAttachments() override { anexos.clear(); }
    void AddAttachment(const QByteArray& c, const QString& nome) override { anexos << qMakePair(nome, c); }
    // A file attached by path is kept with empty contents, which tells it apart from one attached
    // as bytes.
    void AddAttachmentFile(const QString& p) override { anexos << qMakePair(p, QByteArray()); }
    void Send() override
    {
        ++enviados;
        // The status is read during the send, since the component has already changed it back by
        // the time the caller can look.
        statusAoEnviar << status();
    }
};

// Configuration is set before Add because a new entry takes its values at that moment.
TEST_F(ComponenteNFeTeste, NewEntriesTakeTheConfiguration)
{
    nfe.Configuracoes().Geral().setModeloDF(TpcnModeloDF::moNFCe);
    nfe.Configuracoes().Geral().FormaEmissao = TZUDaTipoEmissao::teOffLine;
    const NotaFiscal& n = nfe.NotasFiscais().Add();
    // The NFCe model in the configuration becomes 65 in the document.
    EXPECT_EQ(n.NFe.Ide.modelo, 65);
    EXPECT_EQ(n.NFe.Ide.tpNF, TTipoNFe::tnSaida);
    EXPECT_EQ(n.NFe.Ide.tpAmb, TZUDaTipoAmbiente::taHomologacao);
    EXPECT_EQ(n.NFe.Ide.tpEmis, TZUDaTipoEmissao::teOffLine);
    EXPECT_EQ(n.NFe.Ide.verProc, QStringLiteral("ZUDaNFe"));
    EXPECT_EQ(n.NFe.Emit.EnderEmit.nro, QStringLiteral("SEM NUMERO"));
    EXPECT_DOUBLE_EQ(n.NFe.infNFe.Versao, 4.0);
    // Inserting at position 0 puts the new entry in front of the one just added, which is
    // confirmed by address.
    NotaFiscal& primeiro = nfe.NotasFiscais().Insert(0);
    EXPECT_EQ(&nfe.NotasFiscais().Items(0), &primeiro);
}

// Follows the list through a sequence of loads. Loading appends, so each part that needs an empty
// list clears it first.
TEST_F(ComponenteNFeTeste, LoadingTextsFilesAndCheckingSignatures)
{
    NotaFiscal& a = Carregar(NormalComSTeIPI);
    // The number is changed before signing, so key and signature cover it. The two notes come from
    // one fixture and would share a key otherwise.
    a.NFe.Ide.nNF = 101;
    a.Assinar();
    NotaFiscal& b = Carregar(NormalComSTeIPI);
    b.NFe.Ide.nNF = 102;
    b.Assinar();
    const QString chaves[] = {a.NumID(), b.NumID()};
    // The declaration is removed because several documents are joined below, and XML allows one
    // only at the very start.
    const QString textoA = SemDeclaracaoXml(a.XMLOriginal());
    const QString textoB = SemDeclaracaoXml(b.XMLOriginal());
    const QString digestA = a.NFe.signature.DigestValue;  // the documents go with the list's Clear below
    QString erros;
    EXPECT_TRUE(nfe.NotasFiscais().VerificarAssinatura(erros)) << erros.toStdString();

    // Two bare documents with text between them, and one wrapped with its protocol.
    nfe.NotasFiscais().Clear();
    // Text between documents is skipped and does not make the load fail.
    EXPECT_TRUE(nfe.NotasFiscais().LoadFromString(textoA + QStringLiteral("\n lixo \n") + textoB));
    ASSERT_EQ(nfe.NotasFiscais().Count(), 2);
    EXPECT_EQ(nfe.NotasFiscais().Items(0).NumID(), chaves[0]);
    EXPECT_EQ(nfe.NotasFiscais().Items(1).NFe.Ide.nNF, 102);
    // The texts went in without a declaration, so the one found here was added by the load.
    EXPECT_TRUE(nfe.NotasFiscais().Items(1).XMLOriginal().startsWith(
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe")));
    EXPECT_TRUE(nfe.NotasFiscais().VerificarAssinatura(erros)) << erros.toStdString();

    // The protocol repeats the digest saved earlier, so it belongs to the document it is wrapped
    // with.
    const QString proc = QStringLiteral("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">") + textoA
                         + FakeSefaz::protNFe(chaves[0], 100, QStringLiteral("Autorizado o uso da NF-e"),
                                              QStringLiteral("135260000000001"), digestA)
                         + QStringLiteral("</nfeProc>");
    const QString arquivo = pasta.filePath(QStringLiteral("entrada.xml"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The three leading bytes are a UTF-8 byte order mark, which the load has to step over.
    f.write("\xEF\xBB\xBF" + proc.toUtf8());
    f.close();
    EXPECT_TRUE(nfe.NotasFiscais().LoadFromFile(arquivo));
    // Two entries from the text plus one from the file: the second load did not replace the first.
    ASSERT_EQ(nfe.NotasFiscais().Count(), 3);
    // Only an entry read from a file knows a file name; those loaded from text keep it empty.
    EXPECT_EQ(nfe.NotasFiscais().Items(2).NomeArq, arquivo);
    EXPECT_TRUE(nfe.NotasFiscais().Items(0).NomeArq.isEmpty());
    EXPECT_EQ(nfe.NotasFiscais().Items(2).NFe.procNFe.nProt, QStringLiteral("135260000000001"));
    EXPECT_TRUE(nfe.NotasFiscais().Items(2).Confirmada());

    // A changed value breaks the signature; the entry says which document.
    nfe.NotasFiscais().Clear();
    QString adulterado = textoB;
    adulterado.replace(QStringLiteral("<nNF>102</nNF>"), QStringLiteral("<nNF>103</nNF>"));
    // Guards the test itself: if the number had not been found, the text would still carry a valid
    // signature.
    ASSERT_NE(adulterado, textoB);
    nfe.NotasFiscais().LoadFromString(adulterado);
    EXPECT_FALSE(nfe.NotasFiscais().VerificarAssinatura(erros));
    // The message names 103, the number read from the altered text and not the one that was
    // signed.
    EXPECT_TRUE(erros.startsWith(QStringLiteral("Falha na validação da assinatura da nota: 103"))) << erros.toStdString();

    nfe.NotasFiscais().Clear();
    // Well-formed XML without a note gives false and adds nothing, so the list stays empty for the
    // next check.
    EXPECT_FALSE(nfe.NotasFiscais().LoadFromString(QStringLiteral("<outro/>")));
    // An empty list counts as a failure, with its own message, and not as a check that found no
    // errors.
    EXPECT_FALSE(nfe.NotasFiscais().VerificarAssinatura(erros));
    EXPECT_EQ(erros, QStringLiteral("Nenhuma NFe carregada"));

    // Many documents in one text, each its own entry, in order (after the protocol-wrapped one, bare ones).
    nfe.NotasFiscais().Clear();
    QString muitas = proc;
    for (int i = 0; i < 300; ++i)
        muitas += textoB;
    ASSERT_TRUE(nfe.NotasFiscais().LoadFromString(muitas));
    // One wrapped document and 300 bare ones give 301 entries, the last at index 300.
    EXPECT_EQ(nfe.NotasFiscais().Count(), 301);
    EXPECT_TRUE(nfe.NotasFiscais().Items(0).Confirmada());
    EXPECT_EQ(nfe.NotasFiscais().Items(300).NFe.Ide.nNF, 102);

    // A file is sized before it is read and decoded as it declares, or refused.
    const QString grande = pasta.filePath(QStringLiteral("grande.xml"));
    QFile g(grande);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    // One byte over the limit, made by resizing, so no real content has to be written.
    ASSERT_TRUE(g.resize(kiv::fiscal::kTamanhoMaximoXml + 1));
    g.close();
    EXPECT_THROW(nfe.NotasFiscais().LoadFromFile(grande), kiv::fiscal::EZUDaException);
    const QString torto = pasta.filePath(QStringLiteral("torto.xml"));
    QFile t(torto);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    // The byte 0xFF cannot occur in UTF-8, while the declaration promises UTF-8. The file must be
    // refused, not loaded with a replacement character.
    t.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + textoB.toUtf8().replace("<nNF>", "<nNF>\xff"));
    t.close();
    EXPECT_THROW(nfe.NotasFiscais().LoadFromFile(torto), kiv::fiscal::EZUDaException);
}

// Covers the two ways out of the list, a stream and a file, both fed from the XML generated first.
TEST_F(ComponenteNFeTeste, SavingTheListAndTheStream)
{
    NotaFiscal& n = Carregar(NormalComSTeIPI);
    n.GerarXML();
    QBuffer b;
    b.open(QIODevice::ReadWrite);
    // Old contents with the position left at their end: GravarStream has to replace them, not
    // append to them or leave a tail behind.
    b.write(QByteArray(5000, 'x'));
    EXPECT_TRUE(n.GravarStream(b));
    EXPECT_EQ(b.data(), n.XMLOriginal().toUtf8());

    const QString destino = pasta.filePath(QStringLiteral("saida"));
    // The folder saida does not exist yet, so saving has to create it.
    EXPECT_TRUE(nfe.NotasFiscais().GravarXML(destino + QStringLiteral("/nota.xml")));
    // Saving records the path in the entry as well.
    EXPECT_EQ(n.NomeArq, destino + QStringLiteral("/nota.xml"));
    EXPECT_TRUE(QFile::exists(n.NomeArq));
}

// Mailing needs a mail component, which is checked first and gives an error when none is set.
TEST_F(ComponenteNFeTeste, MailingADocumentSendsItsXml)
{
    NotaFiscal& n = Carregar(NormalComSTeIPI);
    EXPECT_EQ(Falha([&] { n.EnviarEmail(QStringLiteral("cliente@example.com"), QStringLiteral("Sua nota")); }),
              QStringLiteral("Componente ZUDaMail não associado"));
    CaixaDeSaida caixa;
    // Lets the mailbox see the component's status while Send is running.
    caixa.status = [this] { return nfe.Status(); };
    nfe.MAIL = &caixa;
    n.GerarXML();
    const QStringList copia{QStringLiteral("contador@example.com")};
    // With these arguments the message carries the XML alone, as the single attachment below
    // confirms.
    n.EnviarEmail(QStringLiteral("cliente@example.com"), QStringLiteral("Sua nota"), nullptr, false, &copia);
    EXPECT_EQ(caixa.enviados, 1);
    EXPECT_EQ(caixa.para, QStringList{QStringLiteral("cliente@example.com")});
    EXPECT_EQ(caixa.cc, copia);
    ASSERT_EQ(caixa.anexos.size(), 1);
    // The attachment is named after the key, and its bytes are the note's XML in UTF-8, with no
    // file read from disk.
    EXPECT_EQ(caixa.anexos[0].first, n.NumID() + QStringLiteral("-nfe.xml"));
    EXPECT_EQ(caixa.anexos[0].second, n.XMLOriginal().toUtf8());
    // The status is the mailing one during the send and idle again afterwards.
    EXPECT_EQ(caixa.statusAoEnviar, QList<TStatusZUDaNFe>{TStatusZUDaNFe::stNFeEmail});
    EXPECT_EQ(nfe.Status(), TStatusZUDaNFe::stIdle);
}

// The configuration reaches the rules: environment (252), emission form (570, 713) and UF (226).
TEST_F(ComponenteNFeTeste, BusinessRulesRunWithTheConfiguration)
{
    // Whole messages are kept, so a rule with the right number but other words fails the test.
    const QString r252 = QString::fromUtf8("252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do "
                                           "ambiente da NF-e difere do ambiente do Web Service)");
    const QString r570 = QString::fromUtf8("570-Rejeição: Tipo de Emissão 3, 6 ou 7 só é válido nas contingências SCAN/SVC");
    const QString r713 =
        QString::fromUtf8("713-Rejeição: Tipo de Emissão diferente de 6 ou 7 para contingência da SVC acessada");
    const QString r226 = QString::fromUtf8("226-Rejeição: Código da UF do Emitente diverge da UF autorizadora");
    struct Caso {
        const char* nome;
        TZUDaTipoAmbiente ambiente;
        TZUDaTipoEmissao forma;      // of the configuration
        TZUDaTipoEmissao tpEmisNota; // of the document
        const char* uf;
        // A rule that stands in neither list is left unchecked for that row, as 226 is in the
        // production row.
        QStringList presentes, ausentes;
    };
    // 570 and 713 mirror each other. An SVC note under a normal configuration raises the first, a
    // normal note under an SVC configuration the second, and SVC on both sides neither.
    const QList<Caso> casos = {
        {"everything agrees", TZUDaTipoAmbiente::taHomologacao, TZUDaTipoEmissao::teNormal, TZUDaTipoEmissao::teNormal,
         "SP", {}, {r252, r570, r713, r226}},
        {"production service", TZUDaTipoAmbiente::taProducao, TZUDaTipoEmissao::teNormal, TZUDaTipoEmissao::teNormal,
         "SP", {r252}, {r570, r713}},
        {"SVC document, normal configuration", TZUDaTipoAmbiente::taHomologacao, TZUDaTipoEmissao::teNormal,
         TZUDaTipoEmissao::teSVCAN, "SP", {r570}, {r713}},
        {"SVC configuration, normal document", TZUDaTipoAmbiente::taHomologacao, TZUDaTipoEmissao::teSVCAN,
         TZUDaTipoEmissao::teNormal, "SP", {r713}, {r570}},
        {"SVC on both sides", TZUDaTipoAmbiente::taHomologacao, TZUDaTipoEmissao::teSVCRS, TZUDaTipoEmissao::teSVCRS,
         "SP", {}, {r570, r713}},
        {"another UF authorises", TZUDaTipoAmbiente::taHomologacao, TZUDaTipoEmissao::teNormal,
         TZUDaTipoEmissao::teNormal, "RJ", {r226}, {r252}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        nfe.NotasFiscais().Clear();
        NotaFiscal& n = Carregar(NormalComSTeIPI);
        n.NFe.Ide.tpEmis = c.tpEmisNota;
        // The configuration is changed after the note was loaded and still has to reach the rules,
        // so they must read it when they run.
        auto& conf = nfe.Configuracoes();
        conf.WebServices().Ambiente = c.ambiente;
        conf.Geral().FormaEmissao = c.forma;
        conf.WebServices().setUF(QString::fromLatin1(c.uf));
        const bool ok = n.ValidarRegrasdeNegocios();
        const QString& erros = n.ErroRegrasdeNegocios;
        // Result and text must agree: true exactly when no error was written.
        EXPECT_EQ(ok, erros.isEmpty());
        if (!erros.isEmpty()) {
            // The text opens with a heading that ends in the note's number, on a line of its own.
            EXPECT_TRUE(erros.startsWith(QString::fromUtf8("Erro(s) nas Regras de negócios da NF-e: ")
                                         + QString::number(n.NFe.Ide.nNF) + QStringLiteral("\r\n")))
                << erros.toStdString();
        }
        // The line break is part of the search, so the message must end its line.
        for (const QString& r : c.presentes)
            EXPECT_TRUE(erros.contains(r + QStringLiteral("\r\n"))) << r.toStdString() << "\n" << erros.toStdString();
        // Searched without the line break, so the rule is found, and the test fails, wherever it
        // stands in the text.
        for (const QString& r : c.ausentes)
            EXPECT_FALSE(erros.contains(r)) << r.toStdString();
    }
}

// Before signing, the schema judges the text by its content: a whole note passes, one without its nature and CFOP
// is refused naming them, and neither is signed by the check.
TEST_F(ComponenteNFeTeste, TheSchemaJudgesAnUnsignedNoteByItsContent)
{
    for (const bool inteira : {true, false}) {
        SCOPED_TRACE(inteira ? "whole" : "without nature and CFOP");
        nfe.NotasFiscais().Clear();
        NotaFiscal& n = Carregar(NormalComSTeIPI);
        if (!inteira) {
            n.NFe.Ide.natOp.clear();
            // Cleared in every item, so no item is left that would still satisfy the schema.
            for (auto& d : n.NFe.Det)
                d.Prod.CFOP.clear();
        }
        // Generated after the changes, because Validar judges the generated text and not the
        // fields.
        n.GerarXML();
        const QString falha = Falha([&] { n.Validar(); });
        if (inteira) {
            EXPECT_EQ(falha, QStringLiteral("<nada>"));
        } else {
            // Both missing parts must be named, so validation may not stop at the first error.
            EXPECT_TRUE(falha.contains(QStringLiteral("natOp")) && falha.contains(QStringLiteral("CFOP"))) << falha.toStdString();
        }
        EXPECT_FALSE(XmlEstaAssinado(n.XMLOriginal()));
        // Validating must not save anything either, so no XML file may appear in the folder.
        EXPECT_EQ(ArquivosTerminadosEm(pasta.path(), QStringLiteral(".xml")), QStringList {});
    }
}

TEST_F(ComponenteNFeTeste, ListRulesNameEachFailureOnce)
{
    // Starts with leftover text to show that the call clears it. An empty list breaks no rule and
    // returns true.
    QString erros = QStringLiteral("antes");
    EXPECT_TRUE(nfe.NotasFiscais().ValidarRegrasdeNegocios(erros));
    EXPECT_TRUE(erros.isEmpty());

    nfe.Configuracoes().WebServices().Ambiente = TZUDaTipoAmbiente::taProducao;  // 252 for every entry
    NotaFiscal& a = Carregar(NormalComSTeIPI);
    NotaFiscal& b = Carregar(NormalComSTeIPI);  // the same document: the same text
    NotaFiscal& c = Carregar(NormalComSTeIPI);
    // The number is part of the heading of the error text, so this entry's text differs from the
    // other two.
    c.NFe.Ide.nNF += 1;  // another number in its header
    EXPECT_FALSE(nfe.NotasFiscais().ValidarRegrasdeNegocios(erros));
    ASSERT_FALSE(a.ErroRegrasdeNegocios.isEmpty());
    EXPECT_EQ(a.ErroRegrasdeNegocios, b.ErroRegrasdeNegocios);
    EXPECT_NE(a.ErroRegrasdeNegocios, c.ErroRegrasdeNegocios);
    // The first two entries have equal texts, which appear once, and the third follows in list
    // order. Each is closed by a line break.
    EXPECT_EQ(erros, a.ErroRegrasdeNegocios + QStringLiteral("\r\n") + c.ErroRegrasdeNegocios + QStringLiteral("\r\n"));
}

// Every way of printing must fail with a readable message when no printer is set.
TEST_F(ComponenteNFeTeste, PrintingWithoutAPrinterSaysWhichIsMissing)
{
    NotaFiscal& n = Carregar(NormalComSTeIPI);
    const QString lista = QString::fromUtf8("Componente DANFE não associado.");
    // The first two cases start at a single entry, whose message is spelled differently from that
    // of the list and the component. The prefix of each name decides below which spelling is
    // expected.
    const QList<std::pair<const char*, std::function<void()>>> casos = {
        {"entry print", [&] { n.Imprimir(); }},
        {"entry PDF", [&] { n.ImprimirPDF(); }},
        {"list print", [&] { nfe.NotasFiscais().Imprimir(); }},
        {"list cancelled", [&] { nfe.NotasFiscais().ImprimirCancelado(); }},
        {"list summary", [&] { nfe.NotasFiscais().ImprimirResumido(); }},
        {"list PDF", [&] { nfe.NotasFiscais().ImprimirPDF(); }},
        {"event", [&] { nfe.ImprimirEvento(); }},
        {"event PDF", [&] { nfe.ImprimirEventoPDF(); }},
        {"voiding", [&] { nfe.ImprimirInutilizacao(); }},
        {"voiding PDF", [&] { nfe.ImprimirInutilizacaoPDF(); }},
        {"event mail", [&] { nfe.EnviarEmailEvento(QStringLiteral("a@example.com"), QStringLiteral("Evento")); }},
    };
    for (const auto& [nome, f] : casos) {
        SCOPED_TRACE(nome);
        const bool entrada = QByteArray(nome).startsWith("entry");
        EXPECT_EQ(Falha(f), entrada ? QString::fromUtf8("Componente DANFe não associado.") : lista);
    }
    // The message follows the model in the configuration, even though the note was loaded before
    // the change.
    nfe.Configuracoes().Geral().setModeloDF(TpcnModeloDF::moNFCe);
    EXPECT_EQ(Falha([&] { n.Imprimir(); }), QString::fromUtf8("Componente DANFCe não associado."));
}

} // namespace

TEST_F(ComponenteNFeTeste, TheTxtFormIsEmptyButItsFilesAreWritten)
{
    // An empty list has nothing to write and answers false.
    EXPECT_FALSE(nfe.NotasFiscais().GravarTXT(pasta.filePath(QStringLiteral("vazia.txt"))));
    NotaFiscal& a = Carregar(NormalComSTeIPI);
    (void)Carregar(NormalComSTeIPI);
    EXPECT_EQ(a.GerarTXT(), QString());
    const QString lista = pasta.filePath(QStringLiteral("lote.txt"));
    ASSERT_TRUE(nfe.NotasFiscais().GravarTXT(lista));
    QFile f(lista);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The header line counts the two notes although each one's own text is empty. The file is
    // opened without text translation, so the line break is compared byte for byte.
    EXPECT_EQ(f.readAll(), QByteArray("NOTA FISCAL|2\r\n"));
    ASSERT_TRUE(a.GravarTXT(QStringLiteral("nota.xml"), pasta.path()));
    // The name was given with the ending .xml and the file is written with .txt. Existence is
    // checked separately because the size of a missing file would also read as 0.
    EXPECT_TRUE(QFileInfo::exists(pasta.filePath(QStringLiteral("nota.txt"))));
    EXPECT_EQ(QFileInfo(pasta.filePath(QStringLiteral("nota.txt"))).size(), 0);
}

// With two notes in the list, both exchange forms carry only the first.
TEST_F(ComponenteNFeTeste, TheListExchangesItsFirstDocumentAsIniAndJson)
{
    NotaFiscal& a = Carregar(NormalComSTeIPI);
    a.NFe.Ide.nNF = 201;
    a.GerarXML();
    NotaFiscal& b = Carregar(NormalComSTeIPI);
    b.NFe.Ide.nNF = 202;
    b.GerarXML();
    // The list's texts must equal those of its first entry, so the second note leaves no trace in
    // them.
    const QString ini = nfe.NotasFiscais().GerarIni();
    const QString json = nfe.NotasFiscais().GerarJSON();
    EXPECT_EQ(ini, a.GerarNFeIni());
    EXPECT_EQ(json, a.GerarJSON());
    const QString xml = a.XMLOriginal();

    // read into a fresh list, each form gives back the first document with its XML made again
    for (const bool porJson : {false, true}) {
        nfe.NotasFiscais().Clear();
        // Loading makes the XML again from the fields, so equal text shows that the form lost
        // nothing the XML needs.
        EXPECT_TRUE(porJson ? nfe.NotasFiscais().LoadFromJSON(json) : nfe.NotasFiscais().LoadFromIni(ini));
        ASSERT_EQ(nfe.NotasFiscais().Count(), 1);
        NotaFiscal& lida = nfe.NotasFiscais().Items(0);
        EXPECT_EQ(lida.NFe.Ide.nNF, 201);
        EXPECT_EQ(lida.XMLOriginal().toStdString(), xml.toStdString()) << (porJson ? "JSON" : "INI");
    }

    // a failed reading leaves its new entry in the list and no XML made
    EXPECT_THROW(nfe.NotasFiscais().LoadFromJSON(QStringLiteral("{\"NFe\":{}}")), EZUDaException);
    // The entry from the last successful load stays at index 0, and the failed one follows it.
    ASSERT_EQ(nfe.NotasFiscais().Count(), 2);
    EXPECT_TRUE(nfe.NotasFiscais().Items(1).XMLOriginal().isEmpty());
    nfe.NotasFiscais().Clear();
    // On an empty list both forms are empty texts, not errors.
    EXPECT_TRUE(nfe.NotasFiscais().GerarIni().isEmpty());
    EXPECT_TRUE(nfe.NotasFiscais().GerarJSON().isEmpty());
}

namespace {

// The component's clock with no zone set is its state's, at that offset, whatever the machine's zone: an event
// dated by it says the instant it was made; the manual zone keeps its own.
TEST_F(ComponenteNFeTeste, CurrentTimeWithoutAZoneSetIsTheStatesClock)
{
    // Puts the process's time zone back when the test ends, also when a check leaves early, so
    // later tests are not affected. The C library rereads TZ when tzset is called.
    struct Restaura {
        QByteArray tz = qgetenv("TZ");
        ~Restaura()
        {
            qputenv("TZ", tz);
            tzset();
        }
    } restaura;
    // The sign in Etc names is reversed, so this is two hours ahead of UTC. None of the rows
    // expects that offset, so a result taken from the machine would be noticed.
    qputenv("TZ", "Etc/GMT-2");
    tzset();
    const struct {
        const char* uf;
        TTimeZoneModoDeteccao modo;
        // For AC it is -18000, for SP -10800, and for the manual zone -14400 even though the state
        // is SP.
        int fuso;  // seconds from UTC of the clock read
    } casos[] = {
        {"AC", TTimeZoneModoDeteccao::tzSistema, -5 * 3600},
        {"SP", TTimeZoneModoDeteccao::tzSistema, -3 * 3600},
        {"SP", TTimeZoneModoDeteccao::tzManual, -4 * 3600},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.uf) + (c.modo == TTimeZoneModoDeteccao::tzManual ? " manual" : ""));
        nfe.Configuracoes().WebServices().setUF(QString::fromLatin1(c.uf));
        TTimeZoneConf& fuso = nfe.Configuracoes().WebServices().TimeZoneConf;
        fuso.setModoDeteccao(c.modo);
        if (c.modo == TTimeZoneModoDeteccao::tzManual)
            fuso.setTimeZoneStr(QStringLiteral("-04:00"));
        const QDateTime agora = DataHoraNoFusoConfigurado(nfe);
        const QDateTime utc = QDateTime::currentDateTimeUtc();
        // The clock text and the offset come from two different calls. Joined together they must
        // describe one instant, as they do when an event is dated.
        const QString escrito = agora.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
                                + fuso.TimeZoneParaUF(nfe.Configuracoes().WebServices().UFCodigo(), agora);
        const QDateTime lido = QDateTime::fromString(escrito, Qt::ISODate);
        EXPECT_EQ(lido.offsetFromUtc(), c.fuso) << escrito.toStdString();
        // The right offset on the wrong clock time would pass the check above, but would be hours
        // away here. Five seconds allow for the time between the two readings.
        EXPECT_LE(qAbs(lido.secsTo(utc)), 5) << escrito.toStdString();
    }
}

// The JSON form of a document made here carries the same offset as its XML, whatever zone the
// component is set to (the manual zone, the issuer's UF, the machine's).
TEST_F(ComponenteNFeTeste, JsonTimesCarryTheOffsetOfTheXml)
{
    struct Caso {
        const char* nome;
        TTimeZoneModoDeteccao modo;
        const char* fuso;
    };
    const Caso casos[] = {
        {"manual -04:00", TTimeZoneModoDeteccao::tzManual, "-04:00"},
        {"manual +01:00", TTimeZoneModoDeteccao::tzManual, "+01:00"},
        {"pela UF", TTimeZoneModoDeteccao::tzPCN, ""},
        {"do sistema", TTimeZoneModoDeteccao::tzSistema, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        nfe.NotasFiscais().Clear();
        TTimeZoneConf& fuso = nfe.Configuracoes().WebServices().TimeZoneConf;
        fuso.setModoDeteccao(c.modo);
        // Only the manual rows have a zone to set. In the other two it is worked out elsewhere,
        // and XML and JSON are merely required to agree.
        if (c.fuso[0])
            fuso.setTimeZoneStr(QString::fromLatin1(c.fuso));
        NotaFiscal& a = Carregar(NormalComSTeIPI);
        a.NFe.Ide.dEmi = QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9));  // the program's own clock time
        a.GerarXML();
        const QString xml = a.XMLOriginal();
        const qsizetype i = xml.indexOf(QStringLiteral("<dhEmi>"));
        ASSERT_GE(i, 0);
        // Skips the 7 characters of the tag and takes 25: 19 of date and time, as in
        // 2025-03-07T14:05:09, and 6 of offset.
        const QString dhXml = xml.mid(i + 7, 25);
        if (c.fuso[0])
            EXPECT_EQ(dhXml.right(6), QString::fromLatin1(c.fuso));
        const QString json = a.GerarJSON();
        // JSON writes the same time with milliseconds before the offset, so 14:05:09-04:00 in the
        // XML becomes 14:05:09.000-04:00. The expected text is built from the XML, which ties the
        // two forms together.
        EXPECT_TRUE(json.contains(QStringLiteral("\"dhEmi\":\"") + dhXml.left(19) + QStringLiteral(".000")
                                  + dhXml.right(6) + QLatin1Char('"')))
            << json.toStdString().substr(0, 400) << " / " << dhXml.toStdString();
    }
}

} // namespace
