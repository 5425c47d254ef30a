/*
 * Checks the writing of amounts in words and the settings and output paths of the document report.
 * The amount tests set unit words or a language, pass a decimal value and compare the whole
 * phrase, which covers joining words, plurals and rounding together. The report tests read
 * settings back after out-of-range or combined values, since the setters adjust what they are
 * given. Printing is tested without a device: callbacks record which output was called and with
 * which options.
 */
#include "fiscal/base/EZUDaException.h"
#include "fiscal/base/TZUDaDFeReport.h"
#include "fiscal/base/lookups/TZUDaExtenso.h"
#include "platform/report/ReportDocument.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

using namespace kiv::fiscal;
using kiv::platform::Decimal;

namespace {
// Amounts are parsed from text, so values such as 1345.67 arrive exactly and no binary rounding
// disturbs the cents.
Decimal d(const char* s) { return Decimal::parse(QString::fromLatin1(s)); }

// Sets the four unit words by hand. The setters keep each other's words here, unlike the first
// change made after a named language, which clears the other three.
TZUDaExtenso formulario()
{
    TZUDaExtenso e;
    e.setStrMoeda("Real");
    e.setStrMoedas("Reais");
    e.setStrCentavo("Centavo");
    e.setStrCentavos("Centavos");
    return e;
}
} // namespace

TEST(TZUDaExtenso, FormsWithTheirUnitWords)
{
    // The joining words depend on what follows. Without cents the hundreds join the thousands with
    // "e"; with cents a comma takes that place and "e" moves to the cents. "de" appears when
    // nothing follows the millions. 1999.999 is rounded to two places first and becomes 2000.00,
    // and a negative amount reads as zero.
    const std::pair<const char*, const char*> casos[] = {
        {"1", "Um Real"},
        {"100", "Cem Reais"},
        {"121", "Cento e Vinte e Um Reais"},
        {"1345", "Um Mil e Trezentos e Quarenta e Cinco Reais"},
        {"1345.67", "Um Mil, Trezentos e Quarenta e Cinco Reais e Sessenta e Sete Centavos"},
        {"1000000", "Um Milhão de Reais"},
        {"2000000", "Dois Milhões de Reais"},
        {"1000", "Um Mil Reais"},
        {"1001000", "Um Milhão, Um Mil Reais"},
        {"0.50", "Zero e Cinquenta Centavos"},
        {"0.01", "Zero e Um Centavo"},
        {"0", "Zero"},
        {"1999.999", "Dois Mil Reais"},
        {"-5", "Zero"},
        {"999999999999.99",
         "Novecentos e Noventa e Nove Bilhões, Novecentos e Noventa e Nove Milhões, Novecentos e Noventa e Nove "
         "Mil, Novecentos e Noventa e Nove Reais e Noventa e Nove Centavos"},
    };
    for (const auto& [valor, texto] : casos) {
        // A new object for each row, so that no value or setting carries over from the row before.
        TZUDaExtenso e = formulario();
        EXPECT_EQ(e.ValorToTexto(d(valor), TZUDaExtensoFormato::extPadrao), QString::fromUtf8(texto)) << valor;
    }
    TZUDaExtenso e = formulario();
    // Without the leading zero, an amount below one starts with its cents, and an amount of zero
    // gives no text at all.
    e.setZeroAEsquerda(false);
    e.setValor(d("0.50"));
    EXPECT_EQ(e.Texto(), QStringLiteral("Cinquenta Centavos"));
    e.setValor(d("0"));
    EXPECT_EQ(e.Texto(), QString());
}

TEST(TZUDaExtenso, Languages)
{
    TZUDaExtenso e;
    // Choosing a language supplies its own unit words, so none are set here. It also changes the
    // number words: this one writes "Hum Mil" where the custom form above writes "Um Mil".
    e.setIdioma(TZUDaExtensoIdioma::idiPortuguesBr);
    EXPECT_EQ(e.ValorToTexto(d("1500"), TZUDaExtensoFormato::extPadrao), QStringLiteral("Hum Mil e Quinhentos Reais"));
    EXPECT_EQ(e.ValorToTexto(d("1999.999"), TZUDaExtensoFormato::extPadrao), QStringLiteral("Dois Mil Reais"));
    // The weight format reads three decimals as grams, so 1.234 has 234 of them. The value 2.0004
    // rounds to 2.000 and the grams are left out.
    EXPECT_EQ(e.ValorToTexto(d("1.234"), TZUDaExtensoFormato::extQuilo),
              QStringLiteral("Um Quilo e Duzentos e Trinta e Quatro Gramas"));
    EXPECT_EQ(e.ValorToTexto(d("2.0004"), TZUDaExtensoFormato::extQuilo), QStringLiteral("Dois Quilos"));
    e.setIdioma(TZUDaExtensoIdioma::idiIngles);
    EXPECT_EQ(e.ValorToTexto(d("21.05"), TZUDaExtensoFormato::extDolar),
              QStringLiteral("Twenty and One Dollars and Five Cents"));
    e.setIdioma(TZUDaExtensoIdioma::idiEspanhol);
    EXPECT_EQ(e.ValorToTexto(d("2000000"), TZUDaExtensoFormato::extPadrao), QStringLiteral("Dos Millones de Reales"));
}

TEST(TZUDaExtenso, LimitsAndState)
{
    TZUDaExtenso e = formulario();
    EXPECT_EQ(e.ValorToTexto(d("5"), TZUDaExtensoFormato::extPadrao), QStringLiteral("Cinco Reais"));
    EXPECT_EQ(e.ValorToTexto(d("0"), TZUDaExtensoFormato::extPadrao), QStringLiteral("Zero"));
    // The limit lies just above 999999999999.99, the largest amount in the table of forms.
    try {
        e.setValor(d("1000000000000"));
        ADD_FAILURE();
    } catch (const EZUDaException& ex) {
        EXPECT_EQ(ex.message(), QStringLiteral("Valor acima do permitido"));
    }
    // The refused amount was not stored, so the text still belongs to the zero set before it.
    EXPECT_EQ(e.Texto(), QStringLiteral("Zero"));

    TZUDaExtenso pt;
    pt.setIdioma(TZUDaExtensoIdioma::idiPortuguesBr);
    EXPECT_EQ(pt.StrMoedas(), QStringLiteral("Reais"));
    // Changing one word of a named language switches the object to custom and empties the other
    // three, so a caller has to set all four again.
    pt.setStrMoeda("Peso");
    EXPECT_EQ(pt.Idioma(), TZUDaExtensoIdioma::idiCustom);
    EXPECT_EQ(pt.StrMoeda(), QStringLiteral("Peso"));
    EXPECT_EQ(pt.StrMoedas(), QString());
    EXPECT_EQ(pt.StrCentavo(), QString());
    EXPECT_EQ(pt.StrCentavos(), QString());
}

TEST(TZUDaDFeReport, NumberFormatsAndSettings)
{
    TZUDaDFeReport r;
    r.CasasDecimais().setvUnCom(3);
    EXPECT_EQ(r.FormatarValorUnitario(d("9876.5")), QStringLiteral("9.876,500"));
    // A whole quantity is printed without decimals unless the second argument asks for them, while
    // a fractional one gets its two places.
    EXPECT_EQ(r.FormatarQuantidade(d("3")), QStringLiteral("3"));
    EXPECT_EQ(r.FormatarQuantidade(d("2.5")), QStringLiteral("2,50"));
    EXPECT_EQ(r.FormatarQuantidade(d("3"), true), QStringLiteral("3,00"));
    // In mask mode the mask decides the number of decimals. It is written with "," for thousands
    // and "." for decimals, yet the output uses the Brazilian separators.
    r.CasasDecimais().Formato = TDetFormato::tdetMascara;
    r.CasasDecimais().MaskAliquota = ",0.0000";
    EXPECT_EQ(r.FormatarAliquota(d("18")), QStringLiteral("18,0000"));
    // Out-of-range decimal places are moved to the nearest limit, 0 or 10, rather than refused.
    // The number of copies likewise does not go below 1.
    r.CasasDecimais().setvUnCom(12);
    EXPECT_EQ(r.CasasDecimais().vUnCom(), 10);
    r.CasasDecimais().setqCom(-1);
    EXPECT_EQ(r.CasasDecimais().qCom(), 0);
    r.setNumCopias(-2);
    EXPECT_EQ(r.NumCopias(), 1);

    // With no path set, the folder is "pdf" beside the executable. Qt needs a QCoreApplication
    // object to find that location.
    EXPECT_EQ(r.PathPDF(), QDir(QCoreApplication::applicationDirPath()).filePath("pdf") + QDir::separator());
    // A path that ends in a file name is split: the folder goes to PathPDF with its final
    // separator, and the name to NomeDocumento.
    r.setPathPDF("/tmp/notas/danfe.pdf");
    EXPECT_EQ(r.PathPDF(), QStringLiteral("/tmp/notas/"));
    EXPECT_EQ(r.NomeDocumento(), QStringLiteral("danfe.pdf"));
    r.setNomeDocumento("nota123");
    EXPECT_EQ(r.NomeDocumento(), QStringLiteral("nota123.pdf"));
    // The split works from this setter too, so giving a name with a folder replaces the path set
    // earlier. A bare name just gains the .pdf ending.
    r.setNomeDocumento("/srv/pdf/x.pdf");
    EXPECT_EQ(r.PathPDF(), QStringLiteral("/srv/pdf/"));
    EXPECT_EQ(r.NomeDocumento(), QStringLiteral("x.pdf"));
}

namespace {
// The smallest form that can be passed to an output: one A4 page in millimetres with nothing drawn
// on it. The title is what the preview case checks.
struct FormularioPronto final : kiv::platform::report::ReportDocument {
    int pageCount() override { return 1; }
    QSizeF pageSize(int) override { return {210, 297}; }
    kiv::platform::report::RenderedPage renderPage(int) override { return {}; }
    QString title() override { return QStringLiteral("DANFE 123"); }
};
} // namespace

// A prepared form goes to the preview under its title or to the printer with the printer's options, and is
// refused, naming what is missing, when the program gave no such output.
TEST(TZUDaDFeReport, FormToThePreviewOrThePrinter)
{
    // Which output is asked for, which callbacks exist, and the error text and recorded call
    // expected from that combination.
    struct Caso {
        bool previa;
        bool comPrevia;
        bool comImpressora;
        const char* erro;
        const char* chamada;
    } casos[] = {
        {true, true, true, "", "previa DANFE 123"},
        {true, false, true, "Visualização de impressão não disponível.", ""},
        {false, true, true, "", "imprime HP|2|DANFE"},
        {false, true, false, "Impressão não disponível.", ""},
    };
    for (const Caso& c : casos) {
        QString chamada;
        SaidaImpressao saida;
        // A callback is assigned just when the row provides that output; otherwise it stays empty,
        // which is how mostra learns that the output is unavailable.
        if (c.comPrevia)
            saida.previsualizar = [&](kiv::platform::report::ReportDocument&, const QString& t) { chamada = QStringLiteral("previa ") + t; };
        if (c.comImpressora)
            saida.imprimir = [&](kiv::platform::report::ReportDocument&, const OpcoesImpressao& o) {
                chamada = QStringLiteral("imprime %1|%2|%3").arg(o.impressora).arg(o.copias).arg(o.documento);
            };
        FormularioPronto doc;
        // The result is the error text, empty on success. A missing output is reported and not
        // replaced by the other one, even when that one is present.
        EXPECT_EQ(saida.mostra(doc, c.previa, opcoesImpressao(QStringLiteral("HP"), 2, false, QStringLiteral("DANFE"))),
                  QString::fromUtf8(c.erro))
            << c.previa << c.comPrevia << c.comImpressora;
        // On a refusal this must still be empty, which proves that neither callback ran.
        EXPECT_EQ(chamada, QString::fromUtf8(c.chamada));
    }

    // The printer's name without the blanks a setting kept, and never fewer than one copy.
    struct Opcoes {
        const char* impressora;
        int copias;
        const char* nome;
        int vias;
    } opcoes[] = {{" HP LaserJet ", 0, "HP LaserJet", 1}, {"", -3, "", 1}, {"PDF", 3, "PDF", 3}};
    for (const Opcoes& o : opcoes) {
        // Copies of 0 and -3 both become 1, while 3 is kept. The dialog flag and the document name
        // pass through unchanged.
        const OpcoesImpressao x = opcoesImpressao(QString::fromLatin1(o.impressora), o.copias, true, QStringLiteral("NF 1"));
        EXPECT_EQ(x.impressora, QString::fromLatin1(o.nome));
        EXPECT_EQ(x.copias, o.vias);
        EXPECT_TRUE(x.mostraDialogo);
        EXPECT_EQ(x.documento, QStringLiteral("NF 1"));
    }
}
