// The older generation's DANFSe: its template given by file or by text, every note of the list in one
// document and one PDF per note, the receipt stub by provider, the PDF folder by the archive settings, and
// the columns the template reads beyond those of the stored-NFS-e test.
#include "fiscal/base/tests/TransporteTestPki.h"
#include "fiscal/nfse-legacy/component/ZUDaNFSe.h"
#include "fiscal/nfse-legacy/component/ZUDaNFSeDANFSeFR.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfselegado {
namespace {

// One title band holds the whole note, so each note takes one page and two notes give a two-page
// document. The number stands between NOTA- and -FIM, so a search for NOTA-41-FIM cannot match a
// longer number that merely begins with 41. The second text is what the receipt stub test looks
// for.
const char* const kModelo = R"(<?xml version="1.0" encoding="UTF-8"?>
<report title="DANFSe">
  <page size="A4" orientation="portrait" margins="10 10 10 10" font="DejaVu Sans" fontSize="8"/>
  <reportTitle name="Titulo" height="40">
    <text x="0" y="0" w="150" h="6">NOTA-[Identificacao.NumeroNFSe]-FIM</text>
    <text name="Memo23" x="0" y="10" w="150" h="6">CANHOTO-DO-RECIBO</text>
  </reportTitle>
</report>
)";

// Runs pdftotext with "-" as the output file, so the text comes back on standard output and no
// file is left behind. An empty result means either a page without text or a tool that did not
// run.
QString texto(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // False when the tool never started as well as when it takes more than 60 seconds; both give
    // empty text instead of stopping the test.
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Two notes, 41 and 42, in a list linked to the component, with previews caught by a callback.
// Tests change the provider, template and folder as they need; gtest builds a new fixture for each
// test, so nothing carries over.
class DanfseLegado : public ::testing::Test {
protected:
    // Declared first, so it is destroyed last, and the folder outlives whatever works in it. In
    // the same way danfse goes before nfse, whose address it was given.
    QTemporaryDir pasta;
    TZUDaNFSe nfse;
    TZUDaNFSeDANFSeFR danfse;
    // One entry per preview, holding its page count. Joined, "2" means one document of two pages,
    // while "1,1" would mean one document per note.
    QStringList previas;

    void SetUp() override
    {
        danfse.SetZUDaNFSe(&nfse);
        danfse.setPathPDF(pasta.filePath(QStringLiteral("pdf")));
        // Records the page count instead of showing anything. It captures the fixture by
        // reference, so it may only be called while the fixture lives.
        danfse.Saida.previsualizar = [&](platform::report::ReportDocument& d, const QString&) {
            previas << QString::number(d.pageCount());
        };
        for (const char* numero : {"41", "42"}) {
            // A reference to the note inside the list, so the assignments below fill the stored
            // note and not a copy.
            TNFSe& n = nfse.NotasFiscais().Add().NFSe();
            n.Numero = QLatin1String(numero);
            // Gives 741 and 742, unlike the note's own number, so a file name such as 41B-nfse.pdf
            // shows that the note's number was used, together with the RPS series.
            n.IdentificacaoRps.Numero = QStringLiteral("7") + QLatin1String(numero);
            n.IdentificacaoRps.Serie = QStringLiteral("B");
            n.CodigoVerificacao = QStringLiteral("CV");
            // Dates are days counted from 30 December 1899, so 14 July 2023 becomes 45121. The
            // folder test relies on this month being 202307.
            n.DataEmissao = QDate(1899, 12, 30).daysTo(QDate(2023, 7, 14));
        }
        // The searches below expect the number exactly as the note holds it, as in NOTA-41-FIM.
        danfse.FormatarNumeroDocumentoNFSe = false;
    }
    // Writes the bytes into the temporary folder and returns the full path. The file is closed
    // when the function returns, so its content is complete before the caller uses the path.
    QString arquivo(const char* nome, const QByteArray& conteudo)
    {
        const QString f = pasta.filePath(QLatin1String(nome));
        QFile a(f);
        EXPECT_TRUE(a.open(QIODevice::WriteOnly));
        a.write(conteudo);
        return f;
    }
};

// FastFile has two readings: a value ending in .fr3, in any case, is a path, and any other value
// that is not blank is the template itself. The table covers both readings and the two refusals.
TEST_F(DanfseLegado, TemplateByFileOrByTextAndWhatIsMissing)
{
    // Both files hold the same valid template, so only the extension can make their results
    // differ.
    const QString maiusculas = arquivo("modelo.FR3", kModelo);
    const QString semExtensao = arquivo("modelo.xml", kModelo);
    // With the preview on, printing ends in the fixture's callback, which is how the test sees the
    // pages.
    danfse.MostraPreview = true;
    const struct {
        const char* caso;
        QString fastFile;
        QString erro; // "<nada>": printed
    } casos[] = {
        {"a file whose extension is in capitals", maiusculas, QStringLiteral("<nada>")},
        {"the template's own text", QString::fromUtf8(kModelo), QStringLiteral("<nada>")},
        {"blank", QStringLiteral("   "), QString::fromUtf8("Caminho do arquivo de impressão do DANFSe não assinalado.")},
        {"a .fr3 that is not there", pasta.filePath(QStringLiteral("falta.fr3")),
         QString::fromUtf8("Caminho do arquivo de impressão do DANFSe \"%1\" inválido.").arg(pasta.filePath(QStringLiteral("falta.fr3")))},
    };
    for (const auto& c : casos) {
        danfse.FastFile = c.fastFile;
        // The list grows with each preview, so it is emptied before each case to count that case
        // alone.
        previas.clear();
        EXPECT_EQ(fiscal::testing::mensagem([&] { danfse.ImprimirDANFSe(); }), c.erro) << c.caso;
        // A printed case must give exactly one preview with both notes, and a refused one must
        // give none.
        EXPECT_EQ(previas.join(QLatin1Char(',')).toStdString(), c.erro == QLatin1String("<nada>") ? "2" : "") << c.caso;
    }
    danfse.FastFile = semExtensao;
    EXPECT_ANY_THROW(danfse.ImprimirDANFSe()) << "a name without .fr3 is the template's text, even when such a file exists";
    EXPECT_EQ(fiscal::testing::mensagem([&] { danfse.VisualizarDANFSe(); }), QStringLiteral("VisualizarDANFSe"));

    // A second component that was never given a TZUDaNFSe. Its template is valid at first, so the
    // error can only come from the missing link.
    TZUDaNFSeDANFSeFR solto;
    solto.FastFile = QString::fromUtf8(kModelo);
    EXPECT_EQ(fiscal::testing::mensagem([&] { solto.ImprimirDANFSe(); }),
              QString::fromUtf8("Propriedade ZUDaNFSe não assinalada."));
    EXPECT_THROW((void)solto.PreparedReport(), EZUDaNFSeDANFSeFR);
    // With a blank template the same unlinked component returns null instead of throwing, so
    // PreparedReport looks at the template before it looks at the link.
    solto.FastFile = QStringLiteral(" ");
    EXPECT_EQ(solto.PreparedReport(), nullptr) << "no template: nothing prepared";
    danfse.FastFile = QString::fromUtf8(kModelo);
    // An assertion that stops the test here, because the next line dereferences the pointer.
    ASSERT_NE(danfse.PreparedReport(), nullptr);
    EXPECT_EQ(danfse.PreparedReport()->pageCount(), 2);
    // The template is still valid and the link still set, so only the empty list can explain that
    // neither an error nor a preview appears.
    nfse.NotasFiscais().Clear();
    previas.clear();
    EXPECT_EQ(fiscal::testing::mensagem([&] { danfse.ImprimirDANFSe(); }), QStringLiteral("<nada>"))
        << "an empty list prints nothing";
    EXPECT_TRUE(previas.isEmpty());
}

// Every note of the list in one document, the first note's pages first, written once per note under its
// identifier; one document name for all writes one file.
TEST_F(DanfseLegado, EveryNoteInOneDocumentAndOnePdfPerNote)
{
    // With no note given, the whole list is printed: there is one file per note, but each file
    // holds the pages of both notes.
    danfse.FastFile = QString::fromUtf8(kModelo);
    danfse.ImprimirDANFSePDF();
    const QString primeiro = pasta.filePath(QStringLiteral("pdf/41B-nfse.pdf"));
    const QString segundo = pasta.filePath(QStringLiteral("pdf/42B-nfse.pdf"));
    // After several files the property keeps the path of the last one written.
    EXPECT_EQ(danfse.ArquivoPDF(), segundo);
    for (const QString& f : {primeiro, segundo}) {
        const QString t = texto(f);
        // indexOf gives -1 for a missing text, so a >= 0 together with b > a proves that both
        // notes are there and that 41 comes before 42.
        const qsizetype a = t.indexOf(QLatin1String("NOTA-41-FIM"));
        const qsizetype b = t.indexOf(QLatin1String("NOTA-42-FIM"));
        EXPECT_TRUE(a >= 0 && b > a) << f.toStdString() << "\n" << t.toStdString();
    }

    // A path ending in a file name sets the folder and the document name at once: folder "um",
    // file Lote.pdf. Both notes then go to that one name, so the folder must hold a single file.
    danfse.setPathPDF(pasta.filePath(QStringLiteral("um/Lote.pdf")));
    danfse.ImprimirDANFSePDF();
    EXPECT_EQ(danfse.ArquivoPDF().toStdString(), pasta.filePath(QStringLiteral("um/Lote.pdf")).toStdString());
    EXPECT_EQ(QDir(pasta.filePath(QStringLiteral("um"))).entryList(QDir::Files), QStringList{QStringLiteral("Lote.pdf")});

    danfse.setPathPDF(pasta.filePath(QStringLiteral("so")));
    // With the document name empty, the file is named after the note again, here 42B-nfse.pdf.
    danfse.setNomeDocumento({});
    // Items counts from 0, so this is note 42. Passing a note replaces the whole list as the thing
    // to print.
    danfse.ImprimirDANFSePDF(&nfse.NotasFiscais().Items(1).NFSe());
    EXPECT_EQ(danfse.ArquivoPDF(), pasta.filePath(QStringLiteral("so/42B-nfse.pdf")));
    EXPECT_FALSE(texto(danfse.ArquivoPDF()).contains(QLatin1String("NOTA-41"))) << "one note given, that note only";
}

// ImprimeCanhoto decides for GINFES, where the stub follows the switch both ways. For EL the
// switch is off and the stub still appears, because the template's text is left as it is.
TEST_F(DanfseLegado, ReceiptStubByProvider)
{
    danfse.FastFile = QString::fromUtf8(kModelo);
    danfse.setPathPDF(pasta.filePath(QStringLiteral("canhoto")));
    const struct {
        TnfseProvedor provedor;
        bool imprime;
        bool aparece;
    } casos[] = {
        {TnfseProvedor::proGINFES, false, false},
        {TnfseProvedor::proGINFES, true, true},
        {TnfseProvedor::proEL, false, true}, // the template's own choice
    };
    for (const auto& c : casos) {
        danfse.Provedor = c.provedor;
        danfse.ImprimeCanhoto = c.imprime;
        // The cases print the same note into the same folder, so the text is read straight after
        // each print, before the next case writes again.
        danfse.ImprimirDANFSePDF(&nfse.NotasFiscais().Items(0).NFSe());
        EXPECT_EQ(texto(danfse.ArquivoPDF()).contains(QLatin1String("CANHOTO-DO-RECIBO")), c.aparece)
            << int(c.provedor) << " " << c.imprime;
    }
}

// The PDF folder with the archive settings' subfolders: by the note's date or today's.
TEST_F(DanfseLegado, PdfFolderByTheArchiveSettings)
{
    // A reference to the linked component's own settings; changing them here changes what PathPDF
    // returns without setting the folder again.
    TArquivosConfNFSe& a = nfse.Configuracoes().Arquivos();
    a.setSepararPorMes(true);
    // The monthly subfolder set above is expected in the PDF folder together with this switch.
    danfse.UsaSeparadorPathPDF = true;
    // Ends in a slash because PathPDF is expected to end in one. Separators are normalised on both
    // sides so the comparison also holds where the native one is a backslash.
    const QString base = QDir::fromNativeSeparators(pasta.filePath(QStringLiteral("pdf/")));
    EXPECT_EQ(QDir::fromNativeSeparators(danfse.PathPDF()), base + QDate::currentDate().toString(QStringLiteral("yyyyMM")) + QLatin1Char('/'))
        << "today's month, not the note's";
    // Switches the month from today's to the note's: 14 July 2023 gives the subfolder 202307.
    a.EmissaoPathNFSe = true;
    EXPECT_EQ(QDir::fromNativeSeparators(danfse.PathPDF()), base + QStringLiteral("202307/"));
    // With the note's date asked for and no note to take it from, the subfolder is dropped and
    // today's month does not take its place.
    nfse.NotasFiscais().Clear();
    EXPECT_EQ(QDir::fromNativeSeparators(danfse.PathPDF()), base) << "no note: the folder as set";
}

// The columns the stored-NFS-e test does not read: the credit line, the second logo's switch, empty
// documents, Adm's and EL's forms, the description's line breaks, the items' masks and the carrier.
TEST_F(DanfseLegado, ColumnsByProviderAndTheItemsMasks)
{
    // This note never enters the list; CarregarDadosNFSe receives it directly and fills the
    // tables, so the columns can be read without printing anything.
    TNFSe n;
    // The marker appears in capitals and in small letters, while the configured one below is in
    // small letters, so both must become a line break.
    n.Servico.Discriminacao = QStringLiteral("linha 1|BR|linha 2|br|fim");
    n.Servico.CodigoMunicipio = QStringLiteral("3550308");
    // A different town from CodigoMunicipio, so a column that read the wrong one of the two fields
    // would show it.
    n.Servico.MunicipioIncidencia = 3304557;
    n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao;
    n.OptanteSimplesNacional = TnfseSimNao::snSim;
    n.OptanteSimplesNacionalInformado = true;
    n.TipoRecolhimento = QStringLiteral("A vista");
    n.NaturezaOperacao = TnfseNaturezaOperacao::no2;
    TItemServicoCollectionItem i;
    i.Descricao = QStringLiteral("Peca");
    i.Quantidade = Moeda::parse(u"2.5");
    // Above a thousand on purpose, so that the thousands separator shows in the mask; 2.5 times
    // 9876.5 is the 24691.25 of the total.
    i.ValorUnitario = Moeda::parse(u"9876.5");
    i.ValorTotal = Moeda::parse(u"24691.25");
    i.Aliquota = 2;
    // The same amount as the unit value, so the two columns differ only by their mask: 9.876,50
    // against 9876,50.
    i.ValorISSST = Moeda::parse(u"9876.5");
    n.Servico.ItemServico.push_back(i);
    n.Transportadora.vTipoFreteTrans = TnfseFrete::tfTomador;
    nfse.Configuracoes().WebServices().QuebradeLinha = QStringLiteral("|br|");

    // Asks for the table at each call, so it reads what the latest CarregarDadosNFSe left there.
    // The result is text, because the masks are part of what is checked.
    const auto campo = [&](const char* tabela, const char* nome) {
        return danfse.Tabela(QLatin1String(tabela)).Get(QLatin1String(nome)).toString();
    };
    // The provider has to be set before the load, since the columns are filled according to it;
    // changing it afterwards calls for another load.
    danfse.Provedor = TnfseProvedor::proAdm;
    // An empty Sistema gives the default credit line; the EL part below sets its own and must get
    // it back unchanged.
    danfse.Sistema.clear();
    danfse.CarregarDadosNFSe(n);
    EXPECT_EQ(campo("Parametros", "Sistema"), QStringLiteral("Projeto ZUDa - KIV"));
    EXPECT_EQ(campo("Parametros", "LogoPrefExpandido"), QStringLiteral("1"));
    // The note has neither a customer document nor a provider telephone, so these columns must be
    // empty, without the punctuation of a mask.
    EXPECT_TRUE(campo("Tomador", "CpfCnpj").isEmpty());
    EXPECT_TRUE(campo("Prestador", "Telefone").isEmpty());
    EXPECT_EQ(campo("Servicos", "Discriminacao"), QStringLiteral("linha 1\rlinha 2\rfim")) << "the marker in any case";
    EXPECT_EQ(campo("Servicos", "DescricaoTotalRetDemo"), QString::fromUtf8("TOTAL RETENÇÕES"));
    EXPECT_EQ(campo("Parametros", "OptanteSimplesNacional"), QStringLiteral("Simples Nacinal / MEI"));
    // Adm shows the town code as the note holds it, while EL turns the same code into the town's
    // name.
    EXPECT_EQ(campo("Parametros", "CodigoMunicipio"), QStringLiteral("3550308"));
    EXPECT_EQ(campo("Parametros", "MunicipioIncidencia"), pnfsConversao::CodIBGEToCidade(3304557));
    EXPECT_EQ(campo("Parametros", "TipoRecolhimento"), QStringLiteral("A vista"));
    // The quantity keeps only the decimals it has, 2,5, while the rate below is padded to two, so
    // 2 becomes 2,00.
    EXPECT_EQ(campo("ItensServico", "Quantidade"), QStringLiteral("2,5"));
    EXPECT_EQ(campo("ItensServico", "ValorUnitario"), QStringLiteral("9.876,50"));
    EXPECT_EQ(campo("ItensServico", "ValorTotal"), QStringLiteral("24.691,25"));
    EXPECT_EQ(campo("ItensServico", "ValorISSST"), QStringLiteral("9876,50"));
    EXPECT_EQ(campo("ItensServico", "Aliquota"), QStringLiteral("2,00"));
    EXPECT_EQ(danfse.Tabela(QStringLiteral("Transportadora")).Get(QStringLiteral("TipoFrete")).toInt(), 1);

    // The same note loaded again for another provider, so each column that differs from the checks
    // above does so because of the provider or of Sistema.
    danfse.Provedor = TnfseProvedor::proEL;
    danfse.Sistema = QStringLiteral("Kiv 3");
    danfse.CarregarDadosNFSe(n);
    EXPECT_EQ(campo("Parametros", "Sistema"), QStringLiteral("Kiv 3"));
    EXPECT_EQ(campo("Parametros", "CodigoMunicipio"), pnfsConversao::CodIBGEToCidade(3550308));
    EXPECT_EQ(campo("Parametros", "MunicipioIncidencia"), QString::fromUtf8("Fora do Município"));
    EXPECT_EQ(campo("Parametros", "TipoRecolhimento"), QStringLiteral("Retido na Fonte"));
    EXPECT_EQ(campo("Parametros", "RegimeEspecialTributacao"), QString::fromUtf8("Tributação Normal"));

    danfse.Provedor = TnfseProvedor::proGINFES;
    // For GINFES the town of incidence comes from this field, not from MunicipioIncidencia, which
    // still holds 3304557. The expected name is therefore the one for code 0.
    n.Servico.CodigoMunicipio = QStringLiteral("abc");
    danfse.CarregarDadosNFSe(n);
    EXPECT_EQ(campo("Parametros", "OptanteSimplesNacional"), QStringLiteral("Sim"));
    EXPECT_EQ(campo("Parametros", "MunicipioIncidencia"), pnfsConversao::CodIBGEToCidade(0)) << "no number counts as 0";
}

// A stored note printed with the program's template says what the note says: the Simples flag only when its
// element is there, on a line of its own; no separators, labels or CEP of zeros for an address it leaves empty.
TEST_F(DanfseLegado, OTemplateImprimeSoOQueANotaDiz)
{
    // Builds a whole query response: %1 takes the Simples element or nothing, %2 the content of
    // the customer group. Both go in through one arg call, so a percent sign in the first text
    // would not be taken for the second place.
    const auto nota = [](const QString& optante, const QString& tomador) {
        return QStringLiteral("<ConsultarNfseRpsResposta xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\"><CompNfse><Nfse>"
                              "<InfNfse Id=\"n7\"><Numero>7</Numero><CodigoVerificacao>AB12</CodigoVerificacao>"
                              "<DataEmissao>2026-12-01T09:15:00</DataEmissao><IdentificacaoRps><Numero>150</Numero><Serie>1</Serie>"
                              "<Tipo>1</Tipo></IdentificacaoRps>%1<Servico><Valores><ValorServicos>80.00</ValorServicos>"
                              "</Valores><ItemListaServico>14.01</ItemListaServico><Discriminacao>REVISAO</Discriminacao>"
                              "<CodigoMunicipio>1302603</CodigoMunicipio></Servico><PrestadorServico><IdentificacaoPrestador>"
                              "<Cnpj>11222333000181</Cnpj><InscricaoMunicipal>998877</InscricaoMunicipal></IdentificacaoPrestador>"
                              "<RazaoSocial>OFICINA LTDA</RazaoSocial><Endereco><Endereco>RUA A</Endereco><Numero>10</Numero>"
                              "<Bairro>CENTRO</Bairro><Uf>AM</Uf><Cep>69005000</Cep></Endereco><Contato><Email>loja@kiv.com.br"
                              "</Email></Contato></PrestadorServico><TomadorServico>%2</TomadorServico></InfNfse></Nfse></CompNfse>"
                              "</ConsultarNfseRpsResposta>")
            .arg(optante, tomador);
    };
    const QString comEndereco = QStringLiteral("<IdentificacaoTomador><CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj></IdentificacaoTomador>"
                                               "<RazaoSocial>JOAO</RazaoSocial><Endereco><Endereco>AV B</Endereco><Numero>5</Numero>"
                                               "<Bairro>ALEIXO</Bairro><Uf>AM</Uf><Cep>69060000</Cep></Endereco>");
    // The same customer without the Endereco group, so an address separator or CEP in the print
    // could only come from the template or from defaults.
    const QString semEndereco = QStringLiteral("<IdentificacaoTomador><CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj></IdentificacaoTomador>"
                                               "<RazaoSocial>JOAO</RazaoSocial>");
    struct Caso {
        const char* nome;
        QString xml;
        QStringList tem;
        QStringList naoTem;
    };
    // The last case lists what an empty address could leave behind: ", -" from the separators,
    // 00000-000 from a masked CEP of zeros, and the CEP label with nothing after it. The first
    // shows the mask at work, 69060000 printed as 69060-000.
    const Caso casos[] = {
        {"optante", nota(QStringLiteral("<OptanteSimplesNacional>1</OptanteSimplesNacional>"), comEndereco),
         {QStringLiteral("Optante do Simples Nacional: Sim"), QStringLiteral("E-mail: loja@kiv.com.br"),
          QStringLiteral("RUA A, 10 - CENTRO"), QStringLiteral("AV B, 5 - ALEIXO"), QStringLiteral("CEP: 69060-000")},
         {}},
        {"não optante", nota(QStringLiteral("<OptanteSimplesNacional>2</OptanteSimplesNacional>"), comEndereco),
         {QString::fromUtf8("Optante do Simples Nacional: Não")}, {}},
        {"sem o elemento, tomador sem endereço", nota(QString(), semEndereco),
         {QStringLiteral("E-mail: loja@kiv.com.br"), QStringLiteral("JOAO")},
         {QStringLiteral("Optante do Simples"), QStringLiteral(", -"), QStringLiteral("00000-000"), QStringLiteral("CEP:  ")}},
    };
    // Needs KIV_SOURCE_DIR in the environment; without it the path would begin at /resources.
    danfse.FastFile = qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/relatorios/nfse/DANFSE_legado.fr3");
    // The reader knows the layout by the town's provider.
    arquivo("Cidades.ini", "[1302603]\nProvedor=Abaco\nNome=Manaus\nUF=AM\n");
    // Takes the folder, not the file. It must be set before the first load, and the section name
    // has to match the CodigoMunicipio in the response, 1302603.
    nfse.Configuracoes().Geral().PathIniCidades = pasta.path();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each PDF holds the whole list, so the fixture's notes and the previous case's note must
        // go first or their text would mix with this one's.
        nfse.NotasFiscais().Clear();
        ASSERT_TRUE(nfse.NotasFiscais().LoadFromString(c.xml)) << nfse.NotasFiscais().Erro().toStdString();
        // All the cases carry note number 7, so each one gets a folder of its own.
        danfse.setPathPDF(pasta.filePath(QString::fromUtf8(c.nome)));
        danfse.ImprimirDANFSePDF();
        const QString t = texto(danfse.ArquivoPDF());
        // The absence checks below would pass on empty text, so an unreadable PDF has to stop the
        // test here.
        ASSERT_FALSE(t.isEmpty()) << danfse.ArquivoPDF().toStdString();
        for (const QString& e : c.tem)
            EXPECT_TRUE(t.contains(e)) << e.toStdString() << "\n" << t.toStdString();
        for (const QString& e : c.naoTem)
            EXPECT_FALSE(t.contains(e)) << e.toStdString() << "\n" << t.toStdString();
        // The flag is not on the e-mail's line.
        for (const QString& linha : t.split(QLatin1Char('\n')))
            EXPECT_FALSE(linha.contains(QLatin1String("E-mail")) && linha.contains(QLatin1String("Optante"))) << linha.toStdString();
    }
}

} // namespace
} // namespace kiv::fiscal::nfselegado
