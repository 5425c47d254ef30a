// The stock sheet's save checks, its date stamps, photo names and the look-up's quote.
#include "registers/produtos/FichaEstoque.h"
#include "registers/produtos/FotosProduto.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <functional>
#include <ostream>

// googletest finds PrintTo through the namespace of its argument, so the function must stand where
// QString is declared. These macros open and close that namespace when Qt is built inside one.
// With it, a failed comparison prints readable text in quotes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

using namespace kiv::registers::produtos;
using kiv::platform::Decimal;

namespace {

// A sheet that passes every check, so that each case below spoils just what it names. The retail
// maximum of 10 is above the default of 5, and the wholesale maximum of 0 switches that comparison
// off although the default is 2.
FichaEstoque fichaValida()
{
    FichaEstoque f;
    f.tipoProduto = QStringLiteral("NORMAL");
    f.ativo = QStringLiteral("SIM");
    f.estoque = 3;
    f.descontoVarejo = 5;
    f.descontoVarejoMax = 10;
    f.descontoAtacado = 2;
    f.descontoAtacadoMax = 0;
    return f;
}

// Several cases break more than one rule on purpose, and the message returned shows which check
// comes first. The order is the ANP code, the repeated brand, the stock of an inactive row, and
// then the two discount maximums.
TEST(FichaEstoque, SaveChecksInTheirOrder)
{
    struct Caso {
        const char* nome;
        std::function<void(FichaEstoque&)> muda;
        // Handed to the check as a separate argument, since the sheet alone cannot tell whether
        // another row has the brand.
        bool marcaRepetida;
        const char* titulo;  // nullptr: saved
        const char* mensagem;
    };
    const std::vector<Caso> casos{
        {"valid sheet", [](FichaEstoque&) {}, false, nullptr, nullptr},
        {"fuel without ANP code",
         [](FichaEstoque& f) {
             f.tipoProduto = QStringLiteral("COMBUSTÍVEL");
             // Inactive with 3 in stock and with a repeated brand as well, yet the missing ANP
             // code is what gets reported.
             f.ativo = QStringLiteral("NAO");
         },
         true, "Alerta", "Código da ANP obrigatório"},
        {"fuel with ANP code", [](FichaEstoque& f) {
             f.tipoProduto = QStringLiteral("COMBUSTÍVEL");
             f.idAnp = 4;
         },
         false, nullptr, nullptr},
        {"brand already on the product", [](FichaEstoque& f) { f.ativo = QStringLiteral("NAO"); }, true, "Alerta",
         "Esta marca já está cadastrada para este produto"},
        {"deactivation with 0.6 in stock",
         [](FichaEstoque& f) {
             f.ativo = QStringLiteral("NAO");
             // 0.6 is refused and 0.5 in the next case is accepted, so a small remainder does not
             // block the deactivation.
             f.estoque = Decimal::parse(u"0.6");
         },
         false, "Alerta", "Produto com estoque não pode ser inativado, faça um acerto manual de estoque"},
        {"deactivation with 0.5 in stock",
         [](FichaEstoque& f) {
             f.ativo = QStringLiteral("NAO");
             f.estoque = Decimal::parse(u"0.5");
         },
         false, nullptr, nullptr},
        {"deactivation with negative stock",
         [](FichaEstoque& f) {
             f.ativo = QStringLiteral("NAO");
             // A quantity below zero does not block it either; the check looks for stock left over
             // and not for any difference from zero.
             f.estoque = -2;
         },
         false, nullptr, nullptr},
        {"retail maximum equal to the default discount", [](FichaEstoque& f) { f.descontoVarejoMax = 5; }, false,
         "Erro", "Valor do desconto varejo máximo deve ser maior que o desconto padrão"},
        {"wholesale maximum below the default discount", [](FichaEstoque& f) { f.descontoAtacadoMax = 1; }, false,
         "Erro", "Valor do desconto atacado máximo deve ser maior que o desconto padrão"},
        {"maximum 0 is never compared",
         [](FichaEstoque& f) {
             // 0 means that no maximum is set, so even a default discount of 50 passes.
             f.descontoVarejoMax = 0;
             f.descontoVarejo = 50;
         },
         false, nullptr, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Built anew for every case, so one change does not carry over into the next.
        FichaEstoque f = fichaValida();
        c.muda(f);
        const auto r = verificaFichaEstoque(f, c.marcaRepetida);
        if (c.titulo == nullptr) {
            EXPECT_FALSE(r.has_value());
        } else {
            // Stops the test here, because the lines below read the value inside the optional.
            ASSERT_TRUE(r.has_value());
            EXPECT_EQ(r->titulo, QString::fromUtf8(c.titulo));
            EXPECT_EQ(r->mensagem, QString::fromUtf8(c.mensagem));
        }
    }
}

TEST(FichaEstoque, DatesStampedForChangedPrices)
{
    const QDate hoje(2026, 12, 27);
    const PrecosFicha gravado{10, 15, 13, 12};
    // Only the third price differs, 13 against 14, so atualizadoa alone receives the date. 15.00
    // counts as equal to 15, because amounts are compared by value and not by their written
    // decimals.
    const auto d = datasAtualizacao(gravado, PrecosFicha{10, Decimal::parse(u"15.00"), 14, 12}, hoje);
    EXPECT_FALSE(d.atualizadoc.has_value());
    EXPECT_FALSE(d.atualizadov.has_value());
    EXPECT_EQ(d.atualizadoa, hoje);
    EXPECT_FALSE(d.atualizados.has_value());
    // Without a stored row there is nothing to compare with, so all four dates are set even though
    // the new prices are empty.
    const auto novo = datasAtualizacao(std::nullopt, PrecosFicha{}, hoje);
    EXPECT_TRUE(novo.atualizadoc && novo.atualizadov && novo.atualizadoa && novo.atualizados);
}

TEST(FichaEstoque, PhotoNameAndQuote)
{
    const QDateTime agora(QDate(2026, 3, 7), QTime(9, 5, 4, 32));
    // The name is day, month, two-digit year, hour, minute, second and three-digit milliseconds,
    // then the number and the extension in capitals: 070326, 090504, 032, 123 and JPEG. The number
    // is not padded, as the 5 below shows.
    EXPECT_EQ(nomeFotoProduto(agora, 123, QStringLiteral("/home/u/Fotos/peca.jpeg")),
              QStringLiteral("070326090504032123.JPEG"));
    EXPECT_EQ(nomeFotoProduto(agora, 5, QStringLiteral("C.png")), QStringLiteral("0703260905040325.PNG"));

    // The last argument decides the ending: true leaves the quote open for more text, while false
    // closes it with a line of dashes. The price gets a dot for thousands and two decimals, so
    // 1234.5 becomes 1.234,50.
    const QString comSimilares = cotacao(QStringLiteral("PARAFUSO"), QStringLiteral("P100"), QStringLiteral("ACME"),
                                         Decimal::parse(u"1234.5"), true);
    EXPECT_EQ(comSimilares, QStringLiteral("--- Cotação ---\r\nDescrição: PARAFUSO\r\nCódigo: P100\r\n"
                                           "Marca: ACME\r\nPreço: R$1.234,50\r\n"));
    EXPECT_EQ(cotacao(QStringLiteral("PARAFUSO"), QStringLiteral("P100"), QStringLiteral("ACME"), Decimal(7), false),
              QStringLiteral("--- Cotação ---\r\nDescrição: PARAFUSO\r\nCódigo: P100\r\n"
                             "Marca: ACME\r\nPreço: R$7,00\r\n--------------\r\n"));
}

TEST(FotosProduto, AddingAPictureKeepsThePickedFile)
{
    QTemporaryDir pasta;
    QTemporaryDir fora;
    const QDateTime agora(QDate(2026, 3, 7), QTime(9, 5, 4, 32));
    // ASSERT_TRUE returns from the function it stands in, which is just this lambda, and it
    // compiles here because the lambda returns nothing.
    auto cria = [](const QString& caminho) {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("jpeg");
    };
    // a file picked inside the photo folder itself stays where it is
    const QString dentro = QDir(pasta.path()).filePath(QStringLiteral("minha.jpg"));
    cria(dentro);
    // The copy is named from the time and the number 7, so it stands beside the original in the
    // same folder without replacing it.
    const auto r = copiaFotoProduto(pasta.path(), dentro, 7, agora);
    EXPECT_TRUE(r.erro.isEmpty()) << r.erro.toStdString();
    EXPECT_EQ(r.imagem, QStringLiteral("0703260905040327.JPG"));
    EXPECT_TRUE(QFile::exists(dentro));
    EXPECT_TRUE(QFile::exists(QDir(pasta.path()).filePath(r.imagem)));

    const QString externo = QDir(fora.path()).filePath(QStringLiteral("peca.PNG"));
    cria(externo);
    // One millisecond later and with number 8, the name ends in 033 and 8 instead of 032 and 7.
    const auto e = copiaFotoProduto(pasta.path(), externo, 8, agora.addMSecs(1));
    EXPECT_TRUE(e.erro.isEmpty());
    EXPECT_TRUE(QFile::exists(externo));
    EXPECT_TRUE(QFile::exists(QDir(pasta.path()).filePath(QStringLiteral("0703260905040338.PNG"))));

    const QString gif = QDir(fora.path()).filePath(QStringLiteral("anim.gif"));
    // The file really exists, so the refusal comes from its extension and not from a failed read.
    cria(gif);
    const auto g = copiaFotoProduto(pasta.path(), gif, 9, agora);
    EXPECT_EQ(g.erro, QStringLiteral("Arquivo com a extensão inválida (somente jpg, jpeg e png são aceitos)"));
    // the picked file and the two copies; nothing for the refused one
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files).size(), 3);
}

} // namespace
