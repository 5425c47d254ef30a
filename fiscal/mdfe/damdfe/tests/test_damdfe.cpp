// The DAMDFE of a road manifest with three keys in two municipalities: the datasets the form reads, in the formats
// the printed form asks for, and the PDF read back by pdftotext.
#include "fiscal/mdfe/damdfe/TZUDaMDFeDAMDFEFR.h"
#include "fiscal/mdfe/webservices/TEventoMDFe.h"
#include "fiscal/mdfe/webservices/TManifestos.h"
#include "fiscal/mdfe/webservices/TZUDaMDFe.h"
#include "fiscal/mdfe/document/TMDFe.h"
#include "platform/report/ReportExport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// GoogleTest finds PrintTo by argument-dependent lookup, so the overload has to stand in QString's
// own namespace, which these macros open and close when Qt is built with one. Without it a failed
// comparison would not show the string as plain quoted text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace kiv::fiscal::mdfe {

namespace {

// The 44-digit access key, read by position: 43 state, 2412 year and month, 11222333000181 issuer,
// 58 model, 001 series, 000000021 number, then 1, 12345678 and the check digit 5. Issuer, model,
// series and number agree with manifesto(); the month does not agree with its 2026 emission date,
// so a test can tell which of the two a value was taken from.
const QString kChave = QStringLiteral("43241211222333000181580010000000211123456785");

// Builds a new record on each call, so a test can alter its copy without touching the others.
// Ide.modal and Ide.tpEmis are left at their defaults; the dataset test counts on that default
// modal coming out as "1", the road.
TMDFe manifesto()
{
    TMDFe m;
    // The Id carries the "MDFe" prefix, which has to be dropped before the key is shown or used as
    // a file name: the dataset's Id is expected to equal kChave alone.
    m.infMDFe.Id = QStringLiteral("MDFe") + kChave;
    m.infMDFe.versao = 3;
    m.Ide.tpAmb = TZUDaTipoAmbiente::taHomologacao;
    m.Ide.tpEmit = TTpEmitenteMDFe::teTranspCargaPropria;
    m.Ide.modelo = QStringLiteral("58");
    m.Ide.serie = 1;
    m.Ide.nMDF = 21;
    m.Ide.dhEmi = QDateTime(QDate(2026, 12, 21), QTime(8, 30, 0));
    m.Ide.UFIni = QStringLiteral("RS");
    m.Ide.UFFim = QStringLiteral("SP");
    m.Ide.infMunCarrega.New().xMunCarrega = QStringLiteral("Porto Alegre");
    m.Ide.infPercurso.New().UFPer = QStringLiteral("SC");
    m.Ide.infPercurso.New().UFPer = QStringLiteral("PR");
    m.emit.CNPJCPF = QStringLiteral("11222333000181");
    m.emit.IE = QStringLiteral("0960123456");
    m.emit.xNome = QStringLiteral("EMPRESA TESTE LTDA");
    // The accent, the apostrophe and the lower case are all expected to go: the issuer's dataset
    // must hold "SAO PAULO DOESTE".
    m.emit.enderEmit.xMun = QStringLiteral("São Paulo d'Oeste");
    // The postal code is a number and so has no leading zero; the form must pad it back to eight
    // digits, 1001000 giving "01001-000".
    m.emit.enderEmit.CEP = 1001000;
    m.emit.enderEmit.UF = QStringLiteral("SP");
    // Lower case and without a hyphen, so the printed "ABC-1D23 / RS" proves the upper case, the
    // hyphen after three letters and the joining with the state.
    m.rodo.veicTracao.placa = QStringLiteral("abc1d23");
    m.rodo.veicTracao.RENAVAM = QStringLiteral("12345678901");
    m.rodo.veicTracao.UF = QStringLiteral("RS");
    auto& c = m.rodo.veicTracao.condutor.New();
    c.xNome = QStringLiteral("JOAO DA SILVA");
    c.CPF = QStringLiteral("52998224725");
    const std::pair<int, const char*> muns[] = {{3550308, "Sao Paulo"}, {3509502, "Campinas"}};
    const char* chaves[] = {"43241211222333000181550010000004511000004515", "43241211222333000181550010000004521000004520",
                            "43241211222333000181550010000004531000004526"};
    // The keys go to municipalities 0, 1 and 0. The datasets list documents by municipality, so
    // the second key ends up last: row 2 of Documentos is the key ending in 4520, under Campinas.
    for (int i = 0; i < 3; ++i) {
        const int mun = i == 1 ? 1 : 0;
        // Adds a municipality the first time its index comes up. One New() is enough because the
        // indexes first appear in rising order: the count is 0 for index 0, 1 for index 1, and
        // already 2 when index 0 returns.
        if (m.infDoc.infMunDescarga.Count() <= mun) {
            auto& d = m.infDoc.infMunDescarga.New();
            d.cMunDescarga = muns[mun].first;
            d.xMunDescarga = QString::fromLatin1(muns[mun].second);
        }
        auto& n = m.infDoc.infMunDescarga.Items(mun).infNFe.New();
        n.chNFe = QString::fromLatin1(chaves[i]);
        n.infUnidTransp.New().idUnidTransp = QStringLiteral("ABC1D23");
    }
    m.tot.qNFe = 3;
    // Parsed from text, so the amounts do not pass through binary floating point. The PDF test
    // looks for this one as "15.000,50".
    m.tot.vCarga = platform::Decimal::parse(QStringLiteral("15000.50"));
    m.tot.qCarga = platform::Decimal::parse(QStringLiteral("1234.5678"));
    m.tot.cUnid = TUnidMed::uKG;
    // The protocol line of the form joins this number and the receipt time below with three
    // spaces: "958260000000001   21/12/2026 08:31:12".
    m.procMDFe.nProt = QStringLiteral("958260000000001");
    m.procMDFe.dhRecbto = QDateTime(QDate(2026, 12, 21), QTime(8, 31, 12));
    m.procMDFe.cStat = 100;
    m.infMDFeSupl.qrCodMDFe = QStringLiteral("https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe=") + kChave + QStringLiteral("&tpAmb=2");
    return m;
}

// Runs an external tool and returns what it wrote to standard output, read as UTF-8. The tests use
// it for pdftotext and zbarimg, which must be on the path.
QString saida(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    // False when the program could not be started as well as when a minute has passed. The empty
    // text returned then makes the checks that look for a given text fail, instead of leaving the
    // test hanging.
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Points the printer at the road form and the given PDF folder. It returns the same object, so a
// caller can go on and replace one setting in the same statement, as the template error test does
// with FastFile.
TZUDaMDFeDAMDFEFR& impressora(TZUDaMDFeDAMDFEFR& d, const QString& pasta)
{
    // KIV_SOURCE_DIR must name the source root: when it is unset the folder becomes just
    // "/resources" and the relative form names are looked for there.
    d.PastaModelos = qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources");
    // This name has a backslash while the event form's name has a slash, so the template lookup
    // has to accept both separators.
    d.FastFile = QStringLiteral("dfe\\DANFeMDFe.fr3");
    d.PathPDF = pasta;
    return d;
}

// Loads the datasets directly, without a template, a component or a PDF folder, so a failure here
// lies in the conversion of the record and not in the form.
TEST(DAMDFE, DatasetsHoldTheRecordInTheFormsFormats)
{
    TZUDaMDFeDAMDFEFR d;
    const TMDFe m = manifesto();
    d.CarregaDados(m);
    // Twenty counts Eventos too, which CarregaDados leaves empty. Every dataset has to exist even
    // without rows, since the checks below ask for empty ones by name.
    EXPECT_EQ(d.Tabelas().size(), 20);
    struct Caso {
        const char* tabela;
        const char* campo;
        int linha;
        QString esperado;
    };
    // Each entry names a dataset, a column, a row and the text expected there. The numbers show
    // the padding: series 1 gives "001", number 21 gives "000.000.021" and version 3 gives "3.00".
    // In ModalRodo the driver's fields end in a line break because each driver adds one line to
    // the same field.
    const Caso casos[] = {
        {"Identificacao", "Id", 0, kChave},
        {"Identificacao", "Chave", 0, QStringLiteral("4324 1211 2223 3300 0181 5800 1000 0000 2111 2345 6785")},
        {"Identificacao", "Protocolo", 0, QStringLiteral("958260000000001   21/12/2026 08:31:12")},
        {"Identificacao", "serie", 0, QStringLiteral("001")},
        {"Identificacao", "nMDF", 0, QStringLiteral("000.000.021")},
        {"Identificacao", "tpAmb", 0, QStringLiteral("2")},
        {"Identificacao", "tpEmit", 0, QStringLiteral("2")},
        {"Identificacao", "modal", 0, QStringLiteral("1")},
        {"Identificacao", "qDescPeso", 0, QStringLiteral("PESO TOTAL (Kg)")},
        {"Emitente", "CNPJ", 0, QStringLiteral("11.222.333/0001-81")},
        {"Emitente", "xMun", 0, QStringLiteral("SAO PAULO DOESTE")},
        {"Emitente", "CEP", 0, QStringLiteral("01001-000")},
        {"Parametros", "Versao", 0, QStringLiteral("3.00")},
        {"MunCarrega", "xMunCarrega", 0, QStringLiteral("Porto Alegre")},
        {"Percurso", "UFPer", 1, QStringLiteral("PR")},
        {"Documentos", "Tipo", 0, QStringLiteral("NFe")},
        {"Documentos", "Chave", 2, QStringLiteral("4324 1211 2223 3300 0181 5500 1000 0004 5210 0000 4520")},
        {"Documentos", "xMunDescarga", 2, QStringLiteral("Campinas")},
        {"Documentos", "idUnidTransp", 1, QStringLiteral("ABC1D23")},
        {"ModalRodo", "placa", 0, QStringLiteral("ABC-1D23 / RS")},
        {"ModalRodo", "CPF", 0, QStringLiteral("529.982.247-25\r\n")},
        {"ModalRodo", "xNome", 0, QStringLiteral("JOAO DA SILVA\r\n")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tabela) + "." + c.campo);
        EXPECT_EQ(d.Tabela(QString::fromLatin1(c.tabela)).Get(QString::fromLatin1(c.campo), c.linha).toString(), c.esperado);
    }
    // One row per document over all the municipalities: two keys in the first and one in the
    // second.
    EXPECT_EQ(d.Tabela(QStringLiteral("Documentos")).rowCount(), 3);
    // Another modal's and the event's datasets stay empty for a road manifest.
    for (const char* vazia : {"ModalAereo", "ModalAqua", "ModalFerrov", "Eventos", "Seg", "Peri"})
        EXPECT_EQ(d.Tabela(QString::fromLatin1(vazia)).rowCount(), 0) << vazia;

    // A contingency record without a protocol number prints a notice in the protocol's place. Its
    // time is the emission's, 08:30:00, and not the receipt's 08:31:12, which the record still
    // holds.
    TMDFe contingencia = manifesto();
    contingencia.Ide.tpEmis = TZUDaTipoEmissao::teContingencia;
    contingencia.procMDFe.nProt.clear();
    // The same printer is loaded again, so the new rows have to replace the old ones; if they were
    // appended, the first row would still show the protocol of the earlier record.
    d.CarregaDados(contingencia);
    EXPECT_EQ(d.Tabela(QStringLiteral("Identificacao")).Get(QStringLiteral("Protocolo")).toString(),
              QStringLiteral("Impressão em contingência. Obrigatória a autorização em 168 horas após esta impressão (21/12/2026 08:30:00)"));
    // A protocol given on the printer wins over what the record yields, here over the contingency
    // notice.
    d.Protocolo = QStringLiteral("PROTOCOLO DADO");
    d.CarregaDados(contingencia);
    EXPECT_EQ(d.Tabela(QStringLiteral("Identificacao")).Get(QStringLiteral("Protocolo")).toString(), QStringLiteral("PROTOCOLO DADO"));
}

// Prints to a file and reads the text back with pdftotext, which covers the path from the record
// through the datasets and the form to the PDF.
TEST(DAMDFE, PdfIsNamedAfterTheKeyAndReadsBack)
{
    QTemporaryDir pasta;
    TZUDaMDFeDAMDFEFR d;
    impressora(d, pasta.path());
    // Both passes have the same key and so write the same file; the second must overwrite the
    // first for the cancelled mark to appear.
    for (const bool cancelado : {false, true}) {
        SCOPED_TRACE(cancelado);
        TMDFe m = manifesto();
        if (cancelado)
            m.procMDFe.cStat = 101;
        d.ImprimirDAMDFePDF(&m);
        // An ASSERT and not an EXPECT, as the checks below have nothing to read when the file is
        // elsewhere. The name is the bare key followed by "-mdfe.pdf".
        ASSERT_EQ(d.ArquivoPDF(), pasta.filePath(kChave + QStringLiteral("-mdfe.pdf")));
        ASSERT_TRUE(QFile::exists(d.ArquivoPDF()));
        // With -layout pdftotext keeps the texts of one printed line together, and the final "-"
        // sends the result to standard output, where saida() picks it up.
        const QString texto = saida(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), d.ArquivoPDF(), QStringLiteral("-")});
        EXPECT_TRUE(texto.contains(QLatin1String("DAMDFE"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QLatin1String("4324 1211 2223 3300 0181 5800 1000 0000 2111 2345 6785")));
        EXPECT_TRUE(texto.contains(QLatin1String("ABC-1D23 / RS")));
        EXPECT_TRUE(texto.contains(QLatin1String("JOAO DA SILVA")));
        EXPECT_TRUE(texto.contains(QLatin1String("4324 1211 2223 3300 0181 5500 1000 0004 5310 0000 4526")));
        EXPECT_TRUE(texto.contains(QLatin1String("15.000,50")));
        // Checked in both directions: status 100 must leave the mark out and status 101 must bring
        // it in.
        EXPECT_EQ(texto.contains(QLatin1String("MDF-e CANCELADO")), cancelado);
    }
    // Writes the first page as an image for viewing when the variable names a file; otherwise
    // nothing happens. The document is dereferenced without a null check because impressora() has
    // named a template.
    if (const QString destino = qEnvironmentVariable("KIV_TELA_DAMDFE"); !destino.isEmpty()) {
        const TMDFe m = manifesto();
        platform::report::exportPng(*d.PreparedReport(&m), 0, destino, 110);
    }
}

// Every sheet of a long manifest carries the issuer, the key with its barcode and the sheet number; the issuer's
// address prints only the parts it has.
TEST(DAMDFE, EverySheetHasItsHeaderAndTheAddressItsParts)
{
    struct Caso {
        const char* nome;
        const char* xLgr;
        const char* nro;
        const char* xCpl;
        const char* xBairro;
        int cep;
        const char* endereco;
        const char* localidade;
    };
    // The expected texts show how separators follow the parts: without street and number the
    // address is "CENTRO" alone, with no leading comma or dash, and a postal code of 0 drops the
    // "CEP:" label as well.
    const Caso casos[] = {
        {"full address", "RUA DAS FLORES", "100", "SALA 2", "CENTRO", 1001000, "RUA DAS FLORES, 100 SALA 2 - CENTRO",
         "SAO PAULO DOESTE - SP  CEP: 01001-000"},
        {"no street nor number", "", "", "", "CENTRO", 1001000, "CENTRO", "SAO PAULO DOESTE - SP  CEP: 01001-000"},
        {"town alone", "", "", "", "", 0, "", "SAO PAULO DOESTE - SP"},
    };
    QTemporaryDir pasta;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TMDFe m = manifesto();
        auto& e = m.emit.enderEmit;
        e.xLgr = QString::fromLatin1(c.xLgr);
        e.nro = QString::fromLatin1(c.nro);
        e.xCpl = QString::fromLatin1(c.xCpl);
        e.xBairro = QString::fromLatin1(c.xBairro);
        e.CEP = c.cep;
        auto& docs = m.infDoc.infMunDescarga.Items(0).infNFe;
        // Eighty more documents push the form onto a second sheet. The prefix has 30 digits and
        // the number is padded to 14, which makes the 44 of a key: the first ends in
        // 00000000001000.
        for (int i = 0; i < 80; ++i)
            docs.New().chNFe = QStringLiteral("432412112223330001815500100000%1").arg(1000 + i, 14, 10, QLatin1Char('0'));
        TZUDaMDFeDAMDFEFR d;
        impressora(d, pasta.path());
        // The pointer is not owned by the test: the document belongs to the printer, which has to
        // stay alive while its pages are read.
        platform::report::ReportDocument* doc = d.PreparedReport(&m);
        ASSERT_NE(doc, nullptr);
        const int paginas = doc->pageCount();
        // Fewer than two sheets would leave the checks on repeated headers and on the totals with
        // nothing to prove.
        ASSERT_GE(paginas, 2);
        for (int p = 0; p < paginas; ++p) {
            SCOPED_TRACE(p + 1);
            // Named objects are filed under their name and unnamed ones under their own text. So a
            // field is looked up by name to compare its value, while a fixed label is found by
            // asking whether its text is a key.
            QMap<QString, QString> textos;
            for (const auto& i : doc->renderPage(p).items)
                textos[i.objectName.isEmpty() ? i.text : i.objectName] = i.text;
            // The total is part of the text, so the number of sheets must be known before the
            // first is rendered: with two sheets they read "FOLHA 1/2" and "FOLHA 2/2".
            EXPECT_EQ(textos.value(QStringLiteral("memFolha")), QStringLiteral("FOLHA %1/%2").arg(p + 1).arg(paginas));
            EXPECT_EQ(textos.value(QStringLiteral("memEndereco")), QString::fromLatin1(c.endereco));
            EXPECT_EQ(textos.value(QStringLiteral("memLocalidade")), QString::fromLatin1(c.localidade));
            EXPECT_TRUE(textos.contains(QStringLiteral("CHAVE DE ACESSO: 4324 1211 2223 3300 0181 5800 1000 0000 2111 2345 6785")));
            EXPECT_EQ(textos.contains(QStringLiteral("VALOR DA CARGA")), p == 0) << "the totals on the first sheet only";
            const QString png = pasta.filePath(QStringLiteral("folha.png"));
            // Rendered finer than the viewing images, so that the narrow bars can be read. Each
            // sheet overwrites the same file.
            platform::report::exportPng(*doc, p, png, 200);
            const QString lidos = saida(QStringLiteral("zbarimg"), {QStringLiteral("-q"), png});
            // The prefix that zbarimg puts before each result matters: the QR code's address holds
            // the same key, so the key alone would not prove that the barcode was read.
            EXPECT_TRUE(lidos.contains(QStringLiteral("CODE-128:") + kChave)) << lidos.toStdString();
        }
    }
}

// Follows the template setting from empty to a name with no file. The print operations raise a
// message for each, while the two preparation methods return null when no template is named.
TEST(DAMDFE, TemplateErrorsSayWhich)
{
    QTemporaryDir pasta;
    TZUDaMDFeDAMDFEFR d;
    const TMDFe m = manifesto();
    // Returns the message of the printer's own exception, or an empty string when printing went
    // through. An exception of another type is not caught and fails the test.
    const auto mensagem = [&] {
        try {
            d.ImprimirDAMDFePDF(&m);
        } catch (const EZUDaMDFeDAMDFEFR& e) {
            return e.mensagem();
        }
        return QString();
    };
    EXPECT_EQ(mensagem(), QStringLiteral("Caminho do arquivo de impressão do DAMDFe não assinalado."));
    // Asked for its pages without a template, the printer has none to give.
    EXPECT_EQ(d.PreparedReport(&m), nullptr);
    // The event form has a setting of its own, so it is missing independently of the manifest's
    // form.
    EXPECT_EQ(d.PreparedReportEvento(), nullptr);
    // The upper-case extension must still mark the text as a file name; taken as template text, it
    // would not give the message about an invalid path. The message quotes the name as it was set.
    impressora(d, pasta.path()).FastFile = QStringLiteral("dfe/NAOEXISTE.FR3");
    EXPECT_EQ(mensagem(), QStringLiteral("Caminho do arquivo de impressão do DAMDFe \"dfe/NAOEXISTE.FR3\" inválido."));
    EXPECT_TRUE(pasta.isValid());
}

// Adds one condition at a time: the switch, then the component, then a manifest. The folder must
// stay the configured one until all three are there.
TEST(DAMDFE, PdfFolderSplitByTheFirstManifestWhenAsked)
{
    QTemporaryDir pasta;
    TZUDaMDFeDAMDFEFR d;
    impressora(d, pasta.path());
    // The expected folder ends in a slash although PathPDF was set without one, so PastaPDF() has
    // to add it.
    const QString base = pasta.path() + QLatin1Char('/');
    // Off, or without a component or a manifest, the folder is the configured one.
    EXPECT_EQ(d.PastaPDF(), base);
    d.UsaSeparadorPathPDF = true;
    EXPECT_EQ(d.PastaPDF(), base);
    TZUDaMDFe componente;
    d.SetZUDaMDFe(&componente);
    EXPECT_EQ(d.PastaPDF(), base);

    TMDFe m = manifesto();
    m.Ide.dhEmi = QDateTime(QDate(2026, 11, 30), QTime(10, 0));
    componente.Manifestos().Add().MDFe = m;
    // Taken by reference, so the settings changed below are the component's own and are seen by
    // the next call of PastaPDF().
    auto& arquivos = componente.Configuracoes().Arquivos();
    arquivos.SepararPorCNPJ = true;
    arquivos.SepararPorModelo = true;
    arquivos.setSepararPorMes(true);
    // The emission month only when the file settings say so; today's otherwise.
    arquivos.EmissaoPathMDFe = true;
    const QString cnpj = m.emit.CNPJCPF;
    // The levels come in the order issuer, model, month. The issuer is the bare 14 digits, not the
    // punctuated form that the datasets hold.
    EXPECT_EQ(d.PastaPDF(), base + cnpj + QStringLiteral("/MDFe/202611/"));
    arquivos.EmissaoPathMDFe = false;
    EXPECT_EQ(d.PastaPDF(), base + cnpj + QStringLiteral("/MDFe/") + QDate::currentDate().toString(QStringLiteral("yyyyMM"))
                                + QLatin1Char('/'));
    // The component is declared after the printer and is therefore destroyed first; unlinking it
    // keeps the printer from holding a pointer to an object that is gone.
    d.SetZUDaMDFe(nullptr);
}

// Each modal fills its own dataset only; the waterway lists follow the record whatever the modal.
TEST(DAMDFE, EachModalFillsItsOwnDataset)
{
    struct Caso {
        TModalMDFe modal;
        const char* tabela;
        const char* campo;
        QString esperado;
    };
    // Expected values for the three modals other than road; the road's own columns are covered by
    // the dataset test.
    const Caso casos[] = {
        {TModalMDFe::moAereo, "ModalAereo", "matr", QStringLiteral("PRABC")},
        {TModalMDFe::moAereo, "ModalAereo", "dVoo", QStringLiteral("2026-12-22T00:00:00.000")},
        {TModalMDFe::moAquaviario, "ModalAqua", "CNPJAgeNav", QStringLiteral("11.222.333/0001-81")},
        {TModalMDFe::moAquaviario, "ModalAqua", "nViag", QStringLiteral("77")},
        {TModalMDFe::moFerroviario, "ModalFerrov", "xPref", QStringLiteral("T123")},
        {TModalMDFe::moFerroviario, "ModalFerrov", "qVag", QStringLiteral("2")},
        {TModalMDFe::moFerroviario, "ModalFerrovVagoes", "nVag", QStringLiteral("4501")},
        {TModalMDFe::moFerroviario, "ModalFerrovVagoes", "TU", QStringLiteral("12.5")},
    };
    // Fills the groups of all the modals in every record and changes only Ide.modal. A dataset
    // that stays empty then proves that the modal decides, and not a lack of data.
    const auto registro = [](TModalMDFe modal) {
        TMDFe m = manifesto();
        m.aereo.matr = QStringLiteral("PRABC");
        m.aereo.dVoo = QDateTime(QDate(2026, 12, 22), QTime(0, 0));
        m.aquav.CNPJAgeNav = QStringLiteral("11222333000181");
        m.aquav.nViagem = QStringLiteral("77");
        m.ferrov.xPref = QStringLiteral("T123");
        m.ferrov.qVag = 2;
        // Two wagons, 4501 and 4502, so that the wagon dataset has two rows where the others
        // checked have one.
        for (int i = 0; i < 2; ++i) {
            auto& v = m.ferrov.vag.New();
            v.nVag = 4501 + i;
            v.TU = platform::Decimal::parse(QStringLiteral("12.5"));
        }
        auto& vazia = m.aquav.infUnidCargaVazia.New();
        vazia.idUnidCargaVazia = QStringLiteral("CONT1");
        vazia.tpUnidCargaVazia = TUnidCarga::ucPallet;
        m.aquav.infUnidTranspVazia.New().tpUnidTranspVazia = TUnidTransp::utRodoReboque;
        m.aquav.infTermCarreg.New().cTermCarreg = QStringLiteral("TERM01");
        m.Ide.modal = modal;
        return m;
    };
    const char* modais[] = {"ModalRodo", "ModalAereo", "ModalAqua", "ModalFerrov", "ModalFerrovVagoes"};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tabela) + "." + c.campo);
        TZUDaMDFeDAMDFEFR d;
        d.CarregaDados(registro(c.modal));
        const TabelaDAMDFe& t = d.Tabela(QString::fromLatin1(c.tabela));
        const QVariant v = t.Get(QString::fromLatin1(c.campo));
        // These datasets keep dates and decimals in their own types, so each is turned into a
        // fixed text before comparing. The flight date keeps its time part and the wagon's 12.5
        // has no local formatting.
        const QString texto = v.metaType() == QMetaType::fromType<QDateTime>()            ? v.toDateTime().toString(Qt::ISODateWithMs)
                              : v.metaType() == QMetaType::fromType<platform::Decimal>() ? v.value<platform::Decimal>().toString()
                                                                                         : v.toString();
        EXPECT_EQ(texto, c.esperado);
        EXPECT_EQ(t.rowCount(), QString::fromLatin1(c.tabela) == QLatin1String("ModalFerrovVagoes") ? 2 : 1);
        for (const char* outra : modais) {
            // The railway fills two datasets, so both names beginning with "ModalFerrov" are left
            // out of the check for emptiness when that modal is chosen. ModalRodo is checked in
            // every case, although the record has a vehicle and a driver.
            const bool doModal = QString::fromLatin1(outra) == QLatin1String(c.tabela)
                                 || (c.modal == TModalMDFe::moFerroviario && QByteArray(outra).startsWith("ModalFerrov"));
            if (!doModal) {
                EXPECT_EQ(d.Tabela(QString::fromLatin1(outra)).rowCount(), 0) << outra;
            }
        }
        // Lists that do not depend on the modal, so they are checked in each case. Their types are
        // shown as a code and a name.
        EXPECT_EQ(d.Tabela(QStringLiteral("InfUnidCargaVazia")).Get(QStringLiteral("tpUnidCargaVazia")).toString(),
                  QStringLiteral("3 - Pallet"));
        EXPECT_EQ(d.Tabela(QStringLiteral("InfUnidTranspVazia")).Get(QStringLiteral("tpUnidTranspVazia")).toString(),
                  QStringLiteral("2 - Carreta"));
        EXPECT_EQ(d.Tabela(QStringLiteral("TermCarrega")).Get(QStringLiteral("cTermCarreg")).toString(), QStringLiteral("TERM01"));
    }

    // The printed form shows the modal's own block.
    QTemporaryDir pasta;
    TZUDaMDFeDAMDFEFR d;
    impressora(d, pasta.path());
    // Texts expected on paper for each modal. "NÚMERO 4502" is the second wagon, which shows that
    // the form goes past the first row.
    const std::pair<TModalMDFe, QStringList> impressos[] = {
        {TModalMDFe::moAereo, {QStringLiteral("MODAL AÉREO DE CARGA"), QStringLiteral("MATRÍCULA: PRABC")}},
        {TModalMDFe::moAquaviario, {QStringLiteral("MODAL AQUAVIÁRIO DE CARGA"), QStringLiteral("AGÊNCIA DE NAVEGAÇÃO: 11.222.333/0001-81"),
                                    QStringLiteral("UNIDADE DE CARGA VAZIA: CONT1 (3 - Pallet)")}},
        {TModalMDFe::moFerroviario, {QStringLiteral("MODAL FERROVIÁRIO DE CARGA"), QStringLiteral("PREFIXO: T123"),
                                     QStringLiteral("NÚMERO 4502")}},
    };
    // One printer serves all three records, so nothing of the previous modal may remain. They
    // share a key, hence each PDF replaces the last and is read before the next is made.
    for (const auto& [modal, textos] : impressos) {
        const TMDFe m = registro(modal);
        d.ImprimirDAMDFePDF(&m);
        const QString texto = saida(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), d.ArquivoPDF(), QStringLiteral("-")});
        for (const QString& t : textos)
            EXPECT_TRUE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();
        // The record still holds the plate, so its absence shows that the road block was left out
        // because of the modal.
        EXPECT_FALSE(texto.contains(QLatin1String("ABC-1D23 / RS")));
    }
    if (const QString destino = qEnvironmentVariable("KIV_TELA_DAMDFE_FERROV"); !destino.isEmpty()) {
        const TMDFe m = registro(TModalMDFe::moFerroviario);
        platform::report::exportPng(*d.PreparedReport(&m), 0, destino, 110);
    }
}

// Toll vouchers: the older layout's list (no values) wins over the ANTT group's (with values), one line each.
TEST(DAMDFE, TollVouchersOneLineEach)
{
    // Two equal vouchers but for the purchase number, so a missing or merged line would show in
    // every column.
    TMDFe m = manifesto();
    for (int i = 0; i < 2; ++i) {
        auto& v = m.rodo.infANTT.valePed.disp.New();
        v.CNPJForn = QStringLiteral("11222333000181");
        v.CNPJPg = QStringLiteral("11444777000161");
        v.nCompra = QStringLiteral("C%1").arg(i + 1);
        v.vValePed = platform::Decimal::parse(QStringLiteral("1234.5"));
    }
    TZUDaMDFeDAMDFEFR d;
    d.CarregaDados(m);
    // This reference is read again after the second load, so CarregaDados has to refill the same
    // table object and not put another in its place.
    const TabelaDAMDFe& t = d.Tabela(QStringLiteral("ModalRodo"));
    // All vouchers share one field, each ending in a line break, the last one too. The columns
    // stay level on the form because voucher n is line n in each of them; 1234.5 becomes
    // "1.234,50" in the last.
    EXPECT_EQ(t.Get(QStringLiteral("CNPJForn")).toString(), QStringLiteral("11.222.333/0001-81\r\n11.222.333/0001-81\r\n"));
    EXPECT_EQ(t.Get(QStringLiteral("nCompra")).toString(), QStringLiteral("C1\r\nC2\r\n"));
    EXPECT_EQ(t.Get(QStringLiteral("vValePed")).toString(), QStringLiteral("1.234,50\r\n1.234,50\r\n"));
    // A single entry in this list is enough to set aside both of the other group's vouchers, which
    // the record still holds. The value column must then be fully empty, not keep the earlier
    // amounts.
    m.rodo.valePed.disp.New().nCompra = QStringLiteral("ANTIGO");
    d.CarregaDados(m);
    EXPECT_EQ(t.Get(QStringLiteral("nCompra")).toString(), QStringLiteral("ANTIGO\r\n"));
    EXPECT_EQ(t.Get(QStringLiteral("vValePed")).toString(), QString());
}

// The program's preview, or its printer with the chosen printer, copies and dialog.
TEST(DAMDFE, PreviewOrPrinterAsTheSwitchesSay)
{
    QTemporaryDir pasta;
    TZUDaMDFeDAMDFEFR d;
    impressora(d, pasta.path());
    const TMDFe m = manifesto();
    // Preview is on by default, and with no function in Saida to show it the call has to raise
    // instead of doing nothing.
    EXPECT_THROW(d.ImprimirDAMDFe(&m), EZUDaMDFeDAMDFEFR);
    QStringList previas;
    QList<OpcoesImpressao> impressos;
    // The callbacks only record what they receive. Title and page count are joined into one text,
    // so "DAMDFE 1" checks both.
    d.Saida.previsualizar = [&](platform::report::ReportDocument& doc, const QString& titulo) {
        previas << titulo + QStringLiteral(" %1").arg(doc.pageCount());
    };
    d.Saida.imprimir = [&](platform::report::ReportDocument&, const OpcoesImpressao& o) { impressos << o; };
    d.ImprimirDAMDFe(&m);
    EXPECT_EQ(previas, QStringList {QStringLiteral("DAMDFE 1")});
    // From here the same call goes to the printer function: first with the default settings, then
    // with all of them changed.
    d.MostraPreview = false;
    d.ImprimirDAMDFe(&m);
    d.Impressora = QStringLiteral("Expedicao");
    d.NumCopias = 3;
    d.MostraSetup = true;
    d.NomeDocumento = QStringLiteral("manifesto");
    d.ImprimirDAMDFe(&m);
    ASSERT_EQ(impressos.size(), 2);
    // No printer named: the system's default one.
    EXPECT_EQ(impressos[0].impressora, QString());
    EXPECT_EQ(impressos[0].copias, 1);
    EXPECT_FALSE(impressos[0].mostraDialogo);
    EXPECT_EQ(impressos[1].impressora, QStringLiteral("Expedicao"));
    EXPECT_EQ(impressos[1].copias, 3);
    EXPECT_TRUE(impressos[1].mostraDialogo);
    EXPECT_EQ(impressos[1].documento, QStringLiteral("manifesto"));
    // Still the single preview from before, so printing does not show one as well.
    EXPECT_EQ(previas.size(), 1);
}

// A form given as text is a template; a key that is not digits never becomes a file name.
TEST(DAMDFE, TemplateTextAndUnsafeKeys)
{
    QTemporaryDir pasta;
    TZUDaMDFeDAMDFEFR d;
    impressora(d, pasta.path());
    // The text does not end in ".fr3", so it is read as the template itself even though
    // PastaModelos is set. The bracketed part is replaced by the dataset's formatted value,
    // "000.000.021".
    d.FastFile = QStringLiteral("<report title=\"T\"><page size=\"A4\"/><reportTitle height=\"10\">"
                                "<text x=\"0\" y=\"0\" w=\"100\" h=\"5\">MODELO EM TEXTO [Identificacao.nMDF]</text>"
                                "</reportTitle></report>");
    TMDFe m = manifesto();
    d.ImprimirDAMDFePDF(&m);
    EXPECT_TRUE(saida(QStringLiteral("pdftotext"), {d.ArquivoPDF(), QStringLiteral("-")}).contains(QLatin1String("MODELO EM TEXTO 000.000.021")));
    // Without its prefix this Id would give a file name that climbs out of the PDF folder. It must
    // raise, naming the identification as the cause.
    m.infMDFe.Id = QStringLiteral("MDFe43/../../x");
    try {
        d.ImprimirDAMDFePDF(&m);
        ADD_FAILURE() << "a key with a path was taken as a file name";
    } catch (const EZUDaMDFeDAMDFEFR& e) {
        EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("Identificação imprópria para nome de arquivo"))) << e.mensagem().toStdString();
    }
    // The one file is from the first print, so the refused key left nothing behind in the folder.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList {kChave + QStringLiteral("-mdfe.pdf")});
}

// Closing, cancellation and driver inclusion on the event form, with the manifest's issuer when it is loaded.
TEST(DAMDFE, EventFormPrintsEachEventOfTheList)
{
    QTemporaryDir pasta;
    // Declared before the printer and so destroyed after it; the printer keeps only a pointer to
    // it.
    TZUDaMDFe componente;
    TZUDaMDFeDAMDFEFR d;
    impressora(d, pasta.path());
    // The checks below depend on the order in which printing looks for what it needs: the event
    // template, then the component, then at least one event. Each step supplies one of them and
    // expects the message about the next.
    const auto mensagem = [&] {
        try {
            d.ImprimirEVENTOPDF();
        } catch (const EZUDaMDFeDAMDFEFR& e) {
            return e.mensagem();
        }
        return QString();
    };
    EXPECT_EQ(mensagem(), QStringLiteral("Caminho do arquivo de impressão do EVENTO não assinalado."));
    d.FastFileEvento = QStringLiteral("dfe/NAOHA.fr3");
    EXPECT_EQ(mensagem(), QStringLiteral("Caminho do arquivo de impressão do EVENTO \"dfe/NAOHA.fr3\" inválido."));
    d.FastFileEvento = QStringLiteral("dfe/DANFeMDFeEvento.fr3");
    EXPECT_EQ(mensagem(), QStringLiteral("Propriedade ZUDaMDFe não assinalada."));
    d.SetZUDaMDFe(&componente);
    EXPECT_EQ(mensagem(), QStringLiteral("Evento não foi assinalado."));

    // Adds an event with the fields common to all three and returns a reference into the
    // component's list, so what a caller sets afterwards reaches the stored event.
    const auto novo = [&](TZUDaTipoEvento tipo, TZUDaTipoAmbiente amb) -> TInfEventoCollectionItem& {
        TInfEventoCollectionItem& item = componente.EventoMDFe().New();
        item.InfEvento.chMDFe = kChave;
        item.InfEvento.tpEvento = tipo;
        item.InfEvento.tpAmb = amb;
        item.InfEvento.nSeqEvento = 1;
        item.InfEvento.versaoEvento = QStringLiteral("3.00");
        item.InfEvento.dhEvento = QDateTime(QDate(2026, 12, 22), QTime(17, 5, 0));
        // The type code comes from TipoEvento(), so tpEvento has to be set before this line. The
        // Id is "ID", the six-digit type, the key and the two-digit sequence "01".
        item.InfEvento.Id = QStringLiteral("ID") + item.InfEvento.TipoEvento() + kChave + QStringLiteral("01");
        item.RetInfEvento.cStat = 135;
        item.RetInfEvento.xMotivo = QStringLiteral("Evento registrado e vinculado a MDF-e");
        item.RetInfEvento.nProt = QStringLiteral("958260000000777");
        return item;
    };
    TInfEventoCollectionItem& enc = novo(TZUDaTipoEvento::teEncerramento, TZUDaTipoAmbiente::taProducao);
    enc.InfEvento.detEvento.nProt = QStringLiteral("958260000000001");
    enc.InfEvento.detEvento.cMun = 3550308;
    enc.InfEvento.detEvento.cUF = 35;
    enc.InfEvento.detEvento.dtEnc = QDateTime(QDate(2026, 12, 22), QTime(17, 4, 0));
    novo(TZUDaTipoEvento::teCancelamento, TZUDaTipoAmbiente::taProducao).InfEvento.detEvento.xJust =
        QStringLiteral("Carga devolvida ao remetente antes da viagem");
    TInfEventoCollectionItem& cond = novo(TZUDaTipoEvento::teInclusaoCondutor, TZUDaTipoAmbiente::taProducao);
    cond.InfEvento.detEvento.xNome = QStringLiteral("MARIA SOUZA");
    cond.InfEvento.detEvento.CPF = QStringLiteral("11144477735");

    EXPECT_EQ(mensagem(), QString());
    // Three events go into one PDF, named after the first event's Id without its "ID": 110112, the
    // key and 01.
    const QString id = QStringLiteral("110112") + kChave + QStringLiteral("01");
    EXPECT_EQ(d.ArquivoPDF(), pasta.filePath(id + QStringLiteral("-procEventoMDFe.pdf")));
    const TabelaDAMDFe& ev = d.Tabela(QStringLiteral("Eventos"));
    ASSERT_EQ(ev.rowCount(), 3);
    struct Caso {
        int linha;
        const char* campo;
        QString esperado;
    };
    // No manifest is loaded yet, so model, series, number and month can come only from the key:
    // "2412" gives "12/24" although the events are of 2026. The number is padded but not
    // punctuated here. nProtEvento is the protocol in the closing's details, ending in 001, not
    // the event's own ending in 777, and a CPF that is absent stays empty.
    const Caso casos[] = {
        {0, "DescricaoTipoEvento", QStringLiteral("ENCERRAMENTO")},
        {0, "Modelo", QStringLiteral("58")},
        {0, "Serie", QStringLiteral("001")},
        {0, "Numero", QStringLiteral("000000021")},
        {0, "MesAno", QStringLiteral("12/24")},
        {0, "ChaveAcesso", QStringLiteral("4324 1211 2223 3300 0181 5800 1000 0000 2111 2345 6785")},
        {0, "cOrgao", QStringLiteral("43")},
        {0, "tpAmb", QStringLiteral("PRODUÇÃO")},
        {0, "TipoEvento", QStringLiteral("110112")},
        {0, "nProtEvento", QStringLiteral("958260000000001")},
        {0, "cMun", QStringLiteral("3550308")},
        {1, "DescricaoTipoEvento", QStringLiteral("CANCELAMENTO DO MDF-e")},
        {1, "xJust", QStringLiteral("Carga devolvida ao remetente antes da viagem")},
        {1, "CPF", QString()},
        {2, "CPF", QStringLiteral("111.444.777-35")},
        {2, "xNome", QStringLiteral("MARIA SOUZA")},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ev.Get(QString::fromLatin1(c.campo), c.linha).toString(), c.esperado) << c.linha << " " << c.campo;

    // Without a manifest loaded the issuer is not printed; with one, its data is.
    const QString semManifesto = saida(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), d.ArquivoPDF(), QStringLiteral("-")});
    for (const char* t : {"ENCERRAMENTO", "CANCELAMENTO DO MDF-e", "INCLUSAO CONDUTOR", "Carga devolvida ao remetente antes da viagem",
                          "MARIA SOUZA", "111.444.777-35", "3550308", "4324 1211 2223 3300 0181 5800 1000 0000 2111 2345 6785",
                          "958260000000777"})
        EXPECT_TRUE(semManifesto.contains(QString::fromUtf8(t))) << t << "\n" << semManifesto.toStdString();
    // The key holds the issuer's number but not its name, so the name must be absent until a
    // manifest is loaded.
    EXPECT_FALSE(semManifesto.contains(QLatin1String("EMPRESA TESTE LTDA")));
    EXPECT_FALSE(semManifesto.contains(QStringLiteral("HOMOLOGAÇÃO")));
    componente.Manifestos().Add().MDFe = manifesto();
    d.ImprimirEVENTOPDF();
    EXPECT_TRUE(saida(QStringLiteral("pdftotext"), {d.ArquivoPDF(), QStringLiteral("-")}).contains(QLatin1String("EMPRESA TESTE LTDA")));

    // A homologation event marks that preparation only.
    componente.EventoMDFe().Evento.first().InfEvento.tpAmb = TZUDaTipoAmbiente::taHomologacao;
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    // The stream version needs an open, writable device and writes the whole PDF into it; "%PDF"
    // is how such a file begins.
    d.ImprimirEVENTOPDF(pdf);
    EXPECT_TRUE(pdf.data().startsWith("%PDF"));
    d.ImprimirEVENTOPDF();
    const QString homologacao = saida(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), d.ArquivoPDF(), QStringLiteral("-")});
    EXPECT_TRUE(homologacao.contains(QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL")));
    EXPECT_TRUE(homologacao.contains(QStringLiteral("HOMOLOGAÇÃO - SEM VALOR FISCAL")));
    // The manifest loaded above is itself a homologation one, yet the mark has to disappear: on
    // this form it follows the event's tpAmb and not the manifest's.
    componente.EventoMDFe().Evento.first().InfEvento.tpAmb = TZUDaTipoAmbiente::taProducao;
    d.ImprimirEVENTOPDF();
    EXPECT_FALSE(saida(QStringLiteral("pdftotext"), {d.ArquivoPDF(), QStringLiteral("-")}).contains(QStringLiteral("HOMOLOGAÇÃO")));
    // Printed on the chosen printer; the document name is the manifest's, never the events' job name.
    QList<OpcoesImpressao> impressos;
    d.Saida.imprimir = [&](platform::report::ReportDocument&, const OpcoesImpressao& o) { impressos << o; };
    d.MostraPreview = false;
    d.Impressora = QStringLiteral("Expedicao");
    d.NumCopias = 2;
    d.NomeDocumento = QStringLiteral("manifesto");
    // Printer and copies are shared with the manifest form, while the document name must arrive
    // empty although NomeDocumento is set.
    d.ImprimirEVENTO();
    ASSERT_EQ(impressos.size(), 1);
    EXPECT_EQ(impressos[0].impressora, QStringLiteral("Expedicao"));
    EXPECT_EQ(impressos[0].copias, 2);
    EXPECT_EQ(impressos[0].documento, QString());
    d.NomeDocumento.clear();
    if (const QString destino = qEnvironmentVariable("KIV_TELA_DAMDFE_EVENTO"); !destino.isEmpty())
        platform::report::exportPng(*d.PreparedReportEvento(), 0, destino, 110);
    d.SetZUDaMDFe(nullptr);
}

} // namespace
} // namespace kiv::fiscal::mdfe
