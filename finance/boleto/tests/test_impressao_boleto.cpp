/*
 * Checks how boletos are printed: the component holds the titles, the linked printer merges them
 * with a report template, and the result is exported as PDF, HTML or JPG, written to a stream or
 * sent by e-mail. PDFs are judged from outside, by extracting their text and decoding the printed
 * symbols. Much of the rest concerns settings the printer changes for a single call, such as the
 * file name, the filter and the index of the single title, which must be back afterwards. The
 * standard payment messages and the instalment limits are tested here as well.
 */
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/TZUDaBoletoFCFR.h"

#include "platform/report/tests/ReportTestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::platform::Decimal;
namespace rt = kiv::platform::report::testing;

namespace {

// The delivered templates are found through this environment variable; without it the path becomes
// /resources.
QString fonte() { return QString::fromLocal8Bit(qgetenv("KIV_SOURCE_DIR")); }

// Returns the message of a boleto error, or an empty string when nothing was thrown. Exceptions of
// another kind pass through and fail the test.
template <typename F>
QString mensagemDe(F&& f)
{
    try {
        f();
    } catch (const EZUDaBoleto& e) {
        return e.message();
    }
    return {};
}

// A Sicredi component with a beneficiary, linked to a printer on the delivered template.
struct Impressao {
    // Declared first, so the folder is removed only after the printer and the component have been
    // destroyed.
    QTemporaryDir dir;
    TZUDaBoleto b;
    TZUDaBoletoFCFR fr;
    Impressao()
    {
        b.Banco().setTipoCobranca(TZUDaTipoCobranca::cobSicred);
        TZUDaCedente& c = b.Cedente();
        c.Nome = QStringLiteral("Loja Exemplo Ltda");
        c.setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
        c.setAgencia(QStringLiteral("0100"));
        c.AgenciaDigito = QStringLiteral("45");
        c.setConta(QStringLiteral("12345"));
        c.ContaDigito = QStringLiteral("6");
        c.CodigoCedente = QStringLiteral("54321");
        c.Cidade = QStringLiteral("Porto Alegre");
        c.CEP = QStringLiteral("90010000");
        // This link is what lets the component's own GerarPDF, GerarHTML and EnviarEmail reach the
        // printer.
        b.setZUDaBoletoFC(&fr);
        // Relative output names end up in this folder, so the tests leave nothing behind; the
        // templates come from the separate folder below.
        fr.PastaPrograma = dir.path();
        fr.PastaModelos = fonte() + QStringLiteral("/resources");
        fr.FastReportFile = QStringLiteral("dfe\\boleto.fr3");
        fr.IncorporarFontesPdf = true;
    }
    // Adds a title of 150.75 due on 10 March 2025. Number and wallet are assigned straight to the
    // fields, so the setters' rules on order and length play no part. The document number matters
    // beyond the print, since the file name of a single title is derived from it.
    TZUDaTitulo& titulo(const char* documento)
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.NumeroDocumento = QString::fromLatin1(documento);
        t.DataDocumento = QDate(2024, 5, 2);
        t.NossoNumero = QStringLiteral("00001");
        t.setVencimento(QDate(2025, 3, 10));
        t.setValorDocumento(Decimal::parse(u"150.75"));
        t.Carteira = QStringLiteral("1");
        t.Sacado.NomeSacado = QStringLiteral("José da Silva");
        t.Sacado.CNPJCPF = QStringLiteral("123.456.789-09");
        t.PercentualMulta = kiv::platform::Decimal::parse(u"2");
        return t;
    }
};

} // namespace

// Prints one title with payment data for the QR code and reads both symbols back, which shows that
// they can be scanned and not merely that something was drawn.
TEST(ImpressaoBoleto, PdfComCodigoDeBarrasEQrCode)
{
    Impressao p;
    TZUDaTitulo& t = p.titulo("NF-12/A");
    t.QrCode.emv = QStringLiteral("00020101021226850014br.gov.bcb.pix2563pix.exemplo/qr/v2/abc5204000053039865802BR5917LOJA EXEMPLO6012PORTO ALEGRE62070503***6304ABCD");
    p.fr.setNomeArquivo(p.dir.filePath(QStringLiteral("boleto.pdf")));
    const QString pdf = p.b.GerarPDF();
    EXPECT_EQ(pdf, p.dir.filePath(QStringLiteral("boleto.pdf")));
    const QString codigo = p.b.Banco().BancoClass().MontarCodigoBarras(t);
    // A boleto barcode has 44 digits; a shorter one would make the comparison below meaningless.
    ASSERT_EQ(codigo.size(), 44);
    const QStringList simbolos = rt::decodeSymbols(pdf, p.dir.path());
    EXPECT_TRUE(simbolos.contains(QStringLiteral("I2/5:") + codigo)) << simbolos.join(u'|').toStdString();
    EXPECT_TRUE(simbolos.contains(QStringLiteral("QR-Code:") + t.QrCode.emv)) << simbolos.join(u'|').toStdString();
    const QString texto = rt::pdfText(pdf);
    EXPECT_TRUE(texto.contains(u"Recibo do Pagador"));
    EXPECT_TRUE(texto.contains(u"150,75"));
    EXPECT_TRUE(texto.contains(u"Cobrar multa de 2,00%")) << "the standard messages are printed";
    const QString linha = p.b.Banco().BancoClass().MontarLinhaDigitavel(codigo, t);
    // Only the first group is searched for, five digits, a dot and five digits, which is eleven
    // characters.
    EXPECT_TRUE(texto.contains(linha.left(11))) << linha.toStdString();
}

// Each bank's boleto as the receivables screen prints it (no embedded fonts, no fills): one a sheet, the payment
// slip at the foot of the page at the banks' height, the beneficiary's address with the parts it has, the
// digitable line as laid out and the barcode read back from the PDF.
TEST(ImpressaoBoleto, FichaAoPeDaFolhaComEnderecoDoBeneficiario)
{
    // The last field is the address line expected from the parts before it. A missing part must
    // take its separator with it: without a number and complement no comma remains, and without
    // street, district and state only the town and postal code are left.
    struct Caso {
        const char* nome;
        TZUDaTipoCobranca banco;
        const char* carteira;
        const char* logradouro;
        const char* numero;
        const char* complemento;
        const char* bairro;
        const char* uf;
        const char* endereco;
    };
    const Caso casos[] = {
        {"Sicredi, full address", TZUDaTipoCobranca::cobSicred, "1", "Rua dos Andradas", "1000", "sala 2", "Centro", "RS",
         "Rua dos Andradas, 1000 sala 2 - Centro - Porto Alegre/RS - CEP: 90010000"},
        {"Banco do Brasil, no number nor complement", TZUDaTipoCobranca::cobBancoDoBrasil, "17", "Av. Ipiranga", "", "",
         "Azenha", "RS", "Av. Ipiranga - Azenha - Porto Alegre/RS - CEP: 90010000"},
        {"Banrisul, town and CEP alone", TZUDaTipoCobranca::cobBanrisul, "1", "", "", "", "", "", "Porto Alegre - CEP: 90010000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Impressao p;
        p.b.Banco().setTipoCobranca(c.banco);
        TZUDaCedente& ced = p.b.Cedente();
        // Set for each bank, though the cases differ in whether their barcode uses it.
        ced.Convenio = QStringLiteral("1234567");
        ced.Logradouro = QString::fromUtf8(c.logradouro);
        ced.NumeroRes = QString::fromUtf8(c.numero);
        ced.Complemento = QString::fromUtf8(c.complemento);
        ced.Bairro = QString::fromUtf8(c.bairro);
        ced.UF = QString::fromUtf8(c.uf);
        p.fr.IncorporarFontesPdf = false;
        p.fr.IncorporarBackgroundPdf = false;
        TZUDaTitulo& t = p.titulo("NF-12/A");
        t.Carteira = QString::fromLatin1(c.carteira);
        // A second title is needed to show that each one gets its own page. It has the same
        // number, due date and amount as the first.
        p.titulo("NF-13/A").Carteira = QString::fromLatin1(c.carteira);

        auto& r = p.fr.PreparedReport();
        ASSERT_EQ(r.pageCount(), 2) << "one boleto a sheet";
        // The page is taken by value, so the checks below do not depend on the report staying as
        // it is.
        const auto pagina = r.renderPage(0);
        // Finds a printed object by its name in the template. A missing one is recorded as a
        // failure and replaced by an empty item, so the remaining checks still run.
        const auto item = [&](const char* nome) {
            for (const auto& i : pagina.items)
                if (i.objectName == QLatin1String(nome))
                    return i;
            ADD_FAILURE() << nome << " not printed";
            return kiv::platform::report::RenderedItem{};
        };
        const double corte = item("linCorte").rect.top();
        // The slip is measured up to the bottom margin, not to the edge of the paper.
        const double fim = pagina.size.height() - pagina.margins.bottom();
        EXPECT_GE(fim - corte, 95.0) << "slip from the cut line to the foot of the page";
        EXPECT_LE(fim - corte, 108.0);
        const QRectF barras = item("bcCodBarras").rect;
        EXPECT_GT(barras.top(), corte);
        EXPECT_GT(barras.bottom(), pagina.size.height() - 25) << "the barcode at the foot of the slip";
        EXPECT_LE(barras.bottom(), fim);
        const QString codigo = p.b.Banco().BancoClass().MontarCodigoBarras(t);
        // Compared with the complete digitable line, where the PDF test looks for its first group
        // only.
        EXPECT_EQ(item("memLinhaDigitavel").text, p.b.Banco().BancoClass().MontarLinhaDigitavel(codigo, t));
        EXPECT_EQ(item("memEnderecoCedente").text, QString::fromUtf8(c.endereco));
        EXPECT_EQ(item("memEnderecoCedenteRecibo").text, QString::fromUtf8(c.endereco));

        p.fr.setNomeArquivo(p.dir.filePath(QStringLiteral("boleto.pdf")));
        const QStringList simbolos = rt::decodeSymbols(p.b.GerarPDF(), p.dir.path());
        // The whole list is compared, so a QR code printed without payment data would fail here
        // too.
        EXPECT_EQ(simbolos, QStringList{QStringLiteral("I2/5:") + codigo});
    }
}

// Looks at the data sets handed to the template instead of the printed page. They are filled while
// the report is prepared, so PreparedReport has to run before they are read.
TEST(ImpressaoBoleto, Dados)
{
    Impressao p;
    p.titulo("1");
    p.titulo("2").QrCode.emv = QStringLiteral("EMV2");
    p.titulo("3");
    // The index counts from 0, so 1 selects the second title and the data set holds that row
    // alone.
    p.fr.IndiceImprimirIndividual = 1;
    (void)p.fr.PreparedReport();
    ASSERT_EQ(p.fr.DadosTitulo().rowCount(), 1);
    const int numero = int(p.fr.DadosTitulo().fieldNames().indexOf(QStringLiteral("NumeroDocumento")));
    EXPECT_EQ(p.fr.DadosTitulo().value(0, numero).toString(), QStringLiteral("2"));
    const int digito = int(p.fr.DadosBanco().fieldNames().indexOf(QStringLiteral("Digito")));
    EXPECT_EQ(p.fr.DadosBanco().value(0, digito).toString(), QStringLiteral("X")) << "Sicredi's digit 10";

    // Without PIX data the QR code is not drawn.
    p.fr.IndiceImprimirIndividual = 0;
    auto& r = p.fr.PreparedReport();
    bool qr = false;
    for (const auto& item : r.renderPage(0).items)
        qr = qr || item.objectName == QLatin1String("ImgEmvQrcode");
    EXPECT_FALSE(qr);
}

// Covers the ways a template can be given and the errors that stop a print before any output.
TEST(ImpressaoBoleto, ModeloEErros)
{
    Impressao p;
    p.titulo("1");
    // A name made only of spaces counts as not assigned.
    p.fr.FastReportFile = QStringLiteral("   ");
    EXPECT_EQ(mensagemDe([&] { (void)p.fr.PreparedReport(); }),
              QStringLiteral("Caminho ou o arquivo de impressão do boleto não assinalado."));
    p.fr.FastReportFile = QStringLiteral("dfe\\nao_existe.fr3");
    EXPECT_EQ(mensagemDe([&] { (void)p.fr.PreparedReport(); }),
              QStringLiteral("Caminho do arquivo de impressão do boleto \"dfe\\nao_existe.fr3\" inválido."));
    // The property also accepts the report's text itself in place of a file name. The loading call
    // then returns false, and the report is still prepared with one page for the one title.
    p.fr.FastReportFile = QStringLiteral(
        "<report><page size=\"A4\"/><masterData dataset=\"Titulo\" height=\"5\"><text x=\"0\" y=\"0\" w=\"50\" h=\"5\">[NumeroDocumento]</text></masterData></report>");
    EXPECT_FALSE(p.fr.CarregaFastReportFile());
    EXPECT_EQ(p.fr.PreparedReport().pageCount(), 1);

    TZUDaBoleto vazio;
    TZUDaBoletoFCFR fr;
    vazio.setZUDaBoletoFC(&fr);
    // Linking works in both directions: the printer knows its component without a second call.
    EXPECT_EQ(fr.ZUDaBoleto(), &vazio);
    fr.PrinterName = QStringLiteral("Térmica");
    fr.setNomeArquivo(QStringLiteral("/tmp/x.pdf"));
    // The failed export must leave the printer as it was; filter, preview and printer name are
    // checked right after it.
    EXPECT_EQ(mensagemDe([&] { (void)fr.GerarPDF(); }), QStringLiteral("Lista de Boletos está vazia"));
    EXPECT_EQ(fr.Filtro, TZUDaBoletoFCFiltro::fiNenhum);
    EXPECT_TRUE(fr.MostrarPreview);
    EXPECT_EQ(fr.PrinterName, QStringLiteral("Térmica"));
    TZUDaBoleto semImpressora;
    EXPECT_EQ(mensagemDe([&] { semImpressora.Imprimir(); }), QStringLiteral("Nenhum componente \"ZUDaBoletoFC\" associado"));
}

// Covers the limits and clean-up of simple settings, the names given to exported files and the
// protected PDF.
TEST(ImpressaoBoleto, NomesEExportacoes)
{
    Impressao p;
    EXPECT_EQ(p.fr.NumCopias(), 1);
    // Negative counts are raised to 0.
    p.fr.setNumCopias(-3);
    EXPECT_EQ(p.fr.NumCopias(), 0);
    // The trailing space and slash are removed, so the file name can be appended with a single
    // separator.
    p.fr.setDirLogo(QStringLiteral("/opt/logos/ "));
    EXPECT_EQ(p.fr.DirLogo(), QStringLiteral("/opt/logos"));
    EXPECT_EQ(p.fr.ArquivoLogo(), QStringLiteral("/opt/logos/748.bmp"));

    p.titulo("1");
    p.titulo("2");
    p.titulo("12/AB-7");
    const QString base = p.dir.filePath(QStringLiteral("bol.pdf"));
    p.fr.setNomeArquivo(base);
    // The third title has the document 12/AB-7. Only its digits go into the name, giving
    // bol_127.pdf, which keeps the slash out of the path.
    const QString individual = p.fr.GerarPDF(2);
    EXPECT_EQ(individual, p.dir.filePath(QStringLiteral("bol_127.pdf")));
    EXPECT_TRUE(QFile::exists(individual));
    // The suffix applies to that one export; the base name returns, and the index goes back to -1,
    // meaning the whole list.
    EXPECT_EQ(p.fr.NomeArquivo(), base);
    EXPECT_EQ(p.fr.IndiceImprimirIndividual, -1);

    // A stream is always a PDF, and the filter comes back.
    p.fr.Filtro = TZUDaBoletoFCFiltro::fiHTML;
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    p.fr.Imprimir(&buf);
    EXPECT_TRUE(buf.data().startsWith("%PDF"));
    EXPECT_EQ(p.fr.Filtro, TZUDaBoletoFCFiltro::fiHTML);
    p.fr.Filtro = TZUDaBoletoFCFiltro::fiNenhum;

    // A bare name is completed with the program folder, and each export below replaces the
    // extension with its own.
    p.fr.setNomeArquivo(QStringLiteral("rel.pdf"));
    p.b.GerarHTML();
    EXPECT_EQ(p.fr.NomeArquivo(), p.dir.filePath(QStringLiteral("rel.html")));
    EXPECT_TRUE(QFile(p.fr.NomeArquivo()).size() > 1000);
    p.b.GerarJPG();
    // An image holds one page, so the first keeps the plain name and later ones add their page
    // number.
    EXPECT_TRUE(QFile::exists(p.dir.filePath(QStringLiteral("rel.jpg"))));
    EXPECT_TRUE(QFile::exists(p.dir.filePath(QStringLiteral("rel_3.jpg")))) << "three boletos take three pages";

    p.fr.PdfSenha = QStringLiteral("1234");
    p.fr.setNomeArquivo(QStringLiteral("protegido.pdf"));
    const QString protegido = p.b.GerarPDF();
    // Without the password no text can be extracted; with it the file opens and printing is
    // allowed.
    EXPECT_TRUE(rt::pdfText(protegido).isEmpty());
    EXPECT_TRUE(rt::run(QStringLiteral("pdfinfo"), {QStringLiteral("-upw"), QStringLiteral("1234"), protegido}).contains(u"print:yes"));
}

// Builds a title that triggers each of the six messages and checks both their wording and their
// order.
TEST(BoletoMensagens, MensagensPadroes)
{
    TZUDaBoleto b;
    b.Banco().setTipoCobranca(TZUDaTipoCobranca::cobSicred);
    TZUDaTitulo& t = b.CriarTituloNaLista();
    t.setVencimento(QDate(2025, 3, 10));
    t.setValorDocumento(Decimal(200));
    // Five days after the due date, counted as calendar days.
    t.setDataProtesto(QDate(2025, 3, 15));
    t.ValorAbatimento = Decimal(5);
    // With the type below this is a percentage: 10% of 200.00 is the 20,00 in the message.
    t.ValorDesconto = Decimal(10);
    t.TipoDesconto = TZUDaTipoDesconto::tdPercentualAteDataInformada;
    t.DataDesconto = QDate(2025, 3, 1);
    // This code decides over the type below it: 2 means a monthly rate. The title starts out
    // exempt and is changed to the monthly type when the messages are built, so the call is not
    // read-only.
    t.CodigoMora = QStringLiteral("2");
    t.CodigoMoraJuros = TZUDaCodigoJuros::cjIsento;
    t.ValorMoraJuros = kiv::platform::Decimal::parse(u"2.5");
    t.DataMoraJuros = t.Vencimento();
    t.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    // Turns the 2 above from a percentage into an amount, so the message says R$ 2,00 and not 2%.
    t.MultaValorFixo = true;
    // 9 April is 30 days after 10 March.
    t.DataLimitePagto = QDate(2025, 4, 9);
    QStringList l;
    b.AdicionarMensagensPadroes(t, l);
    const QStringList esperado{
        QStringLiteral("Protestar em 5 dias corridos após o vencimento"),
        QStringLiteral("Conceder abatimento de R$ 5,00"),
        QStringLiteral("Conceder desconto de R$ 20,00 para pagamento até 01/03/2025"),
        QStringLiteral("Cobrar juros de 2,5% ao mês de atraso para pagamento após o vencimento."),
        QStringLiteral("Cobrar multa de R$ 2,00 para pagamento após o vencimento."),
        QStringLiteral("Não Receber após 30 dias do vencimento."),
    };
    EXPECT_EQ(l, esperado);
    EXPECT_EQ(t.CodigoMoraJuros, TZUDaCodigoJuros::cjTaxaMensal);
    // With the standard messages switched off the list is left untouched.
    b.ImprimirMensagemPadrao = false;
    QStringList nada;
    b.AdicionarMensagensPadroes(t, nada);
    EXPECT_TRUE(nada.isEmpty());
}

namespace {

// Mail component that records what it is given and sends nothing. Clear leaves the attachments
// alone, because the interface has a separate call for them, and the count of sent messages is
// never reset. Attachments are stored with the name first, although they arrive with the content
// first.
struct MailDeTeste : kiv::fiscal::TZUDaMail {
    QStringList para, cc, bcc, responder;
    QString assunto, html, texto;
    QList<QPair<QString, QByteArray>> anexos;
    QStringList arquivos;
    int enviados = 0;
    void Clear() override { para.clear(); cc.clear(); bcc.clear(); responder.clear(); assunto.clear(); html.clear(); texto.clear(); }
    void AddAddress(const QString& a) override { para << a; }
    void AddCC(const QString& a) override { cc << a; }
    void AddBCC(const QString& a) override { bcc << a; }
    void AddReplyTo(const QString& a) override { responder << a; }
    void setSubject(const QString& s) override { assunto = s; }
    void setBody(const QString& h, const QString& t) override { html = h; texto = t; }
    void ClearAttachments() override { anexos.clear(); arquivos.clear(); }
    void AddAttachment(const QByteArray& c, const QString& n) override { anexos.append({n, c}); }
    void AddAttachmentFile(const QString& p) override { arquivos << p; }
    void Send() override { ++enviados; }
};

} // namespace

// Sends through the component twice with the same mail object, first one title as PDF and then the
// whole list as HTML.
TEST(ImpressaoBoleto, EnviarEmail)
{
    Impressao p;
    p.titulo("55");
    p.titulo("77");
    EXPECT_EQ(mensagemDe([&] { p.b.EnviarEmail(QStringLiteral("a@x"), QStringLiteral("s"), {}, true); }),
              QStringLiteral("Componente ZUDaMail não associado"));
    MailDeTeste mail;
    p.b.MAIL = &mail;
    p.fr.setNomeArquivo(p.dir.filePath(QStringLiteral("boleto.pdf")));
    p.fr.IndiceImprimirIndividual = 1;
    p.b.EnviarEmail(QStringLiteral("\"Silva; José\" <jose@x.com>; ana@y.com, b@z"), QStringLiteral("Seu boleto"),
                    {QStringLiteral("<p>Segue o <b>boleto</b>.</p>")}, true, {QStringLiteral("cc@x")});
    EXPECT_EQ(mail.para, (QStringList{QStringLiteral("\"Silva; José\" <jose@x.com>"), QStringLiteral("ana@y.com, b@z")}));
    EXPECT_EQ(mail.texto, QStringLiteral("Segue o boleto."));
    ASSERT_EQ(mail.anexos.size(), 1);
    EXPECT_EQ(mail.anexos.first().first, QStringLiteral("boleto_77.pdf")) << "the single title's own file";
    EXPECT_TRUE(mail.anexos.first().second.startsWith("%PDF"));
    EXPECT_EQ(mail.cc, QStringList{QStringLiteral("cc@x")});
    EXPECT_EQ(mail.enviados, 1);

    p.fr.IndiceImprimirIndividual = -1;
    // Without semicolons the comma separates. The recipients and the attachment are only the new
    // ones, so both were cleared before this second message; the last argument false asks for HTML
    // instead of PDF.
    p.b.EnviarEmail(QStringLiteral("a@x,b@y"), QStringLiteral("s"), {}, false);
    EXPECT_EQ(mail.para, (QStringList{QStringLiteral("a@x"), QStringLiteral("b@y")}));
    EXPECT_TRUE(mail.anexos.first().first.endsWith(QLatin1String(".html")));
}

// Instalment numbers are limited only when the linked printer uses the carnê layout. The second
// half covers printing and mailing called on a title, which go through its owner.
TEST(ImpressaoBoleto, ParcelasDoCarneEImpressaoDoTitulo)
{
    // Without a carnê printer any instalment is kept.
    TZUDaBoleto solto;
    TZUDaTitulo& livre = solto.CriarTituloNaLista();
    livre.setParcela(5);
    livre.setTotalParcelas(3);
    EXPECT_EQ(livre.Parcela(), 5);

    Impressao p;
    TZUDaTitulo& t = p.titulo("10");
    p.fr.LayOut = TZUDaBolLayOut::lPadrao;
    t.setParcela(5);
    // Brought back to 1 before the layout changes, since a current instalment of 5 would block the
    // total of 3.
    t.setParcela(1);
    p.fr.LayOut = TZUDaBolLayOut::lCarne;
    t.setTotalParcelas(3);
    // The current instalment may equal the total. Beyond that, either setter refuses and keeps the
    // old value: 4 of 3 leaves 3, and lowering the total to 2 leaves 3 as well.
    t.setParcela(3);
    EXPECT_EQ(mensagemDe([&] { t.setParcela(4); }), QStringLiteral("Numero da Parcela Atual deve ser menor que o Total de Parcelas do Carnê"));
    EXPECT_EQ(t.Parcela(), 3);
    EXPECT_EQ(mensagemDe([&] { t.setTotalParcelas(2); }),
              QStringLiteral("Numero da Parcela Atual deve ser menor ou igual o Total de Parcelas do Carnê"));
    EXPECT_EQ(t.TotalParcelas(), 3);
    p.fr.LayOut = TZUDaBolLayOut::lPadrao;

    // A title prints only itself through its owner.
    p.titulo("20");
    p.fr.setNomeArquivo(p.dir.filePath(QStringLiteral("bol.pdf")));
    // The title finds its own position in the owner's list and exports only itself, hence the 20
    // in the file name.
    const QString pdf = p.b.ListadeBoletos().Objects(1).GerarPDF();
    EXPECT_EQ(pdf, p.dir.filePath(QStringLiteral("bol_20.pdf")));
    EXPECT_TRUE(QFile::exists(pdf));
    // A title reports the missing mail component in other words than the component does.
    EXPECT_EQ(mensagemDe([&] { t.EnviarEmail(QStringLiteral("a@x"), QStringLiteral("s"), {}, true); }),
              QStringLiteral("Nenhum componente \"ZUDaMail\" associado"));
    // Fails at the last step, after the attachment was added, to show that the single-title index
    // is reset on the error path too. If it stayed set, the next export would contain only this
    // title.
    struct MailQueFalha : MailDeTeste {
        void Send() override { throw EZUDaBoleto(QStringLiteral("servidor recusou")); }
    } falha;
    p.b.MAIL = &falha;
    EXPECT_EQ(mensagemDe([&] { t.EnviarEmail(QStringLiteral("a@x"), QStringLiteral("s"), {}, true); }), QStringLiteral("servidor recusou"));
    EXPECT_EQ(p.fr.IndiceImprimirIndividual, -1) << "the single title is cleared after a failure too";
    ASSERT_EQ(falha.anexos.size(), 1);
    EXPECT_EQ(falha.anexos.first().first, QStringLiteral("bol_10.pdf"));

    TZUDaBoleto semImpressora;
    TZUDaTitulo& s = semImpressora.CriarTituloNaLista();
    EXPECT_EQ(mensagemDe([&] { s.Imprimir(); }), QStringLiteral("Nenhum componente \"ZUDaBoletoFC\" associado"));
    EXPECT_EQ(mensagemDe([&] { (void)s.GerarPDF(); }), QStringLiteral("Nenhum componente \"ZUDaBoletoFC\" associado"));
    TZUDaBoletoFCFR fr;
    TZUDaBoleto vazio;
    vazio.setZUDaBoletoFC(&fr);
    // Having an owner does not put a title in the owner's list. It therefore has no index to print
    // by, and that is reported before the missing mail component.
    TZUDaTitulo fora(&vazio);
    EXPECT_EQ(mensagemDe([&] { fora.Imprimir(); }), QStringLiteral("Nenhum Título encontrado na Lista de Boletos"));
    EXPECT_EQ(mensagemDe([&] { fora.EnviarEmail(QStringLiteral("a@x"), QStringLiteral("s"), {}, true); }),
              QStringLiteral("Nenhum Título encontrado na Lista de Boletos"));
}
