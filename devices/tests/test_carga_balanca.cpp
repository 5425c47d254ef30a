// The scale load files: three products (with sector, tare, nutrition, recipe, keys, supplier and
// the other texts) and one operator written by every model, compared byte for byte with files
// laid out by hand from the record layouts (tests/data/carga); the checks, progress, refusals and
// field encodings.
#include "devices/TZUDaCargaBal.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kiv::devices;
using Mo = TZUDaCargaBalModelo;

namespace {

// Values enter as text, so 0.9 or 45.90 never passes through a binary double on its way to the
// Decimal. The truncation cases in FieldEncodings depend on the exact digits.
Decimal d(const char* t)
{
    return Decimal::parse(QString::fromLatin1(t));
}

// Fills the plain fields and the ones ending in 429, so either set has data to write. Sodium
// differs between them, 9.65 against 96.5, which makes a mix-up of the two sets visible in the
// digits. Two products call this and so share table code 5.
void nutricao(TZUDaCargaBalNutricional& n)
{
    n.Codigo = 5;
    n.Descricao = QStringLiteral("QUEIJO MINAS");
    n.Qtd = 30;
    n.PartInteira = 1;
    n.PartDecimal = TZUDaCargaBalNutriPartdecimal::tpPara12;
    n.MedCaseira = TZUDaCargaBalNutriMedCaseira::tpFatia;
    n.ValorEnergetico = 73;
    n.Carboidrato = d("0.9");
    n.Proteina = d("5.2");
    n.GorduraTotal = d("5.4");
    n.GorduraSaturada = d("3.3");
    n.Sodio = d("9.65");
    n.QtdeAutomaticaPorcao429 = true;
    n.QtdePorcEmb429 = 10;
    n.QtdePorcao429 = 30;
    n.PartIntMedidaCaseira429 = 1;
    n.PartDecMedidaCaseira429 = TZUDaCargaBalNutriPartdecimal429::tpPara12_429;
    n.MedCaseira429 = TZUDaCargaBalNutriMedCaseira429::tpXicaraCha429;
    n.ValorEnergetico429 = 73;
    n.Carboidrato429 = d("0.9");
    n.AcucaresTotais429 = d("0.9");
    n.Proteinas429 = d("5.2");
    n.GordurasTotais429 = d("5.4");
    n.GordurasSaturadas429 = d("3.3");
    n.Sodio429 = d("96.5");
    n.Lactose429 = d("0.9");
    n.AltoGordura429 = 1;
    n.ImprimeLactoseGalactose = 1;
    n.AcucaresTotaisEstendido429 = d("3");
    n.GordurasTotaisEstendido429 = d("18");
    n.ProteinasEstendido429 = d("17.3");
    n.ImprimeCamposEstendido = true;
}

void fornecedor(TZUDaCargaBalFornecedor& f)
{
    f.Codigo = 4;
    f.Observacao = QStringLiteral("FORNECEDOR");
    f.Descricao1 = QStringLiteral("LATICINIOS SERRA LTDA");
    f.Descricao2 = QStringLiteral("SERRA GAUCHA - RS");
}

// Products 123 and 8901 both take this tare, so code 2 reaches the generator twice with equal
// contents.
void tara(TZUDaCargaBalTaras& t)
{
    t.Codigo = 2;
    t.Descricao = QStringLiteral("POTE 500G");
    t.Valor = d("0.025");
    t.TipoTara = 1;
    t.ValorMaximoTara = d("0.1");
}

// Products 123 and 8901 share this text while leaving the recipe code at 0, so the code has to
// come from elsewhere; FieldEncodings shows CodigoReceita taking it from the product.
const QString kReceita = QStringLiteral("LEITE PASTEURIZADO, SAL E COALHO");

// Appends to both lists without clearing them. The order matters to the callers: the refusal cases
// change item 0, the second-run test deletes items 2 and 1, and the progress test spells out the
// three names. A change to any value here also has to be made in the expected files laid out by
// hand.
void preenche(TZUDaCargaBal& c)
{
    TZUDaCargaBalItem& a = c.Produtos().New();
    a.Codigo = 123;
    a.Descricao = QStringLiteral("QUEIJO MINAS FRESCAL");
    a.ValorVenda = d("45.90");
    a.ModeloEtiqueta = 1;
    a.Validade = 10;
    a.Setor = {1, QStringLiteral("FRIOS")};
    tara(a.Tara);
    nutricao(a.Nutricional);
    // The members are set by position: the code first, then the remark, and the recipe text last.
    // A reordering of the struct would silently move these strings to other fields.
    a.InformacaoExtra = {0, QStringLiteral("CONSERVAR REFRIGERADO"), kReceita};
    a.Teclado = {1, 1, 3};
    fornecedor(a.Fornecedor);
    a.Fracionador = {6, QStringLiteral("FRACIONADO"), QStringLiteral("FRACIONADO NA LOJA"), {}, {}};
    a.Conservacao = {7, QStringLiteral("CONSERVACAO"), QStringLiteral("MANTER ENTRE 2 E 8 GRAUS"), {}, {}};
    a.Extra1 = {8, QStringLiteral("ALERGICOS"), QStringLiteral("CONTEM LACTOSE"), {}, {}, {}, {}};
    a.Extra2 = {9, QStringLiteral("GLUTEN"), QStringLiteral("NAO CONTEM GLUTEN"), {}, {}, {}, {}};
    // The item holds these codes apart from the nested records, so each must repeat the code given
    // above: 2 from tara(), 4 from fornecedor(), then 6, 7, 8 and 9. The other products set only
    // the codes of the records they carry.
    a.CodigoTara = 2;
    a.CodigoFornecedor = 4;
    a.CodigoFracionador = 6;
    a.CodigoConservacao = 7;
    a.CodigoExtra1 = 8;
    a.CodigoExtra2 = 9;
    a.ImpEmbalagem = 0;
    a.EAN13Fornecedor = QStringLiteral("789123456789");

    // Sector 1 again, in other letters; the same nutrition table and supplier; a keyboard but no key.
    TZUDaCargaBalItem& b = c.Produtos().New();
    b.Codigo = 4567;
    // The accented letters make the character encoding of the files part of the byte comparison.
    b.Descricao = QStringLiteral("PÃO FRANCÊS");
    b.Tipo = TZUDaCargaBalTipoVenda::tpvUnidade;
    b.ValorVenda = d("0.75");
    b.ModeloEtiqueta = 2;
    b.Validade = 1;
    b.Lote = QStringLiteral("L2");
    b.Setor = {1, QStringLiteral("frios")};
    nutricao(b.Nutricional);
    b.Teclado = {2, 1, 0};
    fornecedor(b.Fornecedor);
    b.CodigoFornecedor = 4;

    // The same recipe under another code; the same tare; no nutrition.
    TZUDaCargaBalItem& e = c.Produtos().New();
    e.Codigo = 8901;
    // At 55 characters this is the longest description, which tries the cutting of description
    // fields. The progress message still carries it whole.
    e.Descricao = QStringLiteral("LINGUICA TOSCANA TEMPERADA COM ALHO E PIMENTA CALABRESA");
    e.ValorVenda = d("19.99");
    e.ModeloEtiqueta = 1;
    e.Validade = 30;
    e.TipoValidade = TZUDaCargaBalTipoValidade::tpvMeses;
    e.Setor = {2, QStringLiteral("ACOUGUE")};
    tara(e.Tara);
    e.InformacaoExtra = {0, QStringLiteral("CONSERVAR REFRIGERADO"), kReceita};
    e.Teclado = {2, 1, 5};
    e.CodigoTara = 2;

    // The only operator. Its code, password and minutes are short strings, and the full name runs
    // to 43 characters, so padding and cutting both come into play where a model writes operators.
    TZUDaCargaBalOperador& o = c.Operadores().New();
    o.Codigo = QStringLiteral("7");
    o.Nome = QStringLiteral("Ana Paula");
    o.Tipo = QLatin1Char('1');
    o.Bloqueado = QLatin1Char('N');
    o.Senha = QStringLiteral("12");
    o.Logoff = QLatin1Char('S');
    o.MinutosLogoff = QStringLiteral("5");
    o.NomeCompleto = QStringLiteral("Ana Paula Ferreira dos Santos Oliveira Lima");
    o.CodigoBarras = QStringLiteral("1234567890123");
}

// Reads raw bytes, so CR LF pairs survive for the comparison. A file that cannot be opened gives a
// marker text instead of an empty array, and so cannot pass for an empty file.
QByteArray conteudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The order in which the lists are written.
const char* const kOrdem[] = {"CADTXT.TXT", "TXITENS.TXT", "PRODUTOS.TXT", "RAMUZA_ORIGINAL.TXT", "ITENSMGV.TXT", "SETORTXT.TXT",
                              "DEPTO.TXT", "REC_ASS.TXT", "TXINFO.TXT", "RECEITAS.TXT", "NUTRI.TXT", "INFNUTRI.TXT",
                              "INFORMACOESNUTRICIONAIS.TXT", "PRODUTOSINFORMACOESNUTRICIONAIS.TXT", "PRODUTOSRECEITAS.TXT",
                              "TARA.TXT", "TXFORN.TXT", "FRACIONA.TXT", "CAMPEXT1.TXT", "CAMPEXT2.TXT", "CONSERVA.TXT",
                              "TXTECLAS.TXT", "Opecad.txt"};

// The parameter is an int because Range steps through numbers; the test casts it back to the
// model.
class PorModelo : public ::testing::TestWithParam<int> {};

TEST_P(PorModelo, FilesMatchTheLayoutsByteForByte)
{
    const auto modelo = static_cast<Mo>(GetParam());
    // KIV_SOURCE_DIR must point at the source tree. When it is unset the path starts at /devices
    // and the assertion below ends the test before anything is generated.
    const QDir esperado(qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/devices/tests/data/carga/") + nomeModeloCarga(modelo));
    ASSERT_TRUE(esperado.exists()) << esperado.path().toStdString();
    QTemporaryDir dir;
    TZUDaCargaBal carga;
    carga.Modelo = modelo;
    preenche(carga);
    carga.GerarArquivos(dir.path());

    QStringList nomes;
    // Builds the expected list by walking kOrdem and keeping the names found in the model's
    // folder, so the comparison checks the writing order as well as the names. A new kind of file
    // needs its place in kOrdem too.
    for (const char* n : kOrdem)
        if (esperado.exists(QString::fromLatin1(n)))
            nomes << dir.path() + QLatin1Char('/') + QString::fromLatin1(n);
    EXPECT_EQ(carga.ArquivosGerados(), nomes);
    // The loop below visits only the expected names, so an extra file that was written but not
    // reported would show up only in this count.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), esperado.entryList(QDir::Files).size());
    for (const QString& arquivo : esperado.entryList(QDir::Files)) {
        SCOPED_TRACE(arquivo.toStdString());
        // Splitting at LF leaves the CR on each line, where it is compared too. A closing LF
        // yields one last empty piece, so a lost final line end changes the number of pieces.
        const QList<QByteArray> nossas = conteudo(dir.filePath(arquivo)).split('\n');
        const QList<QByteArray> delas = conteudo(esperado.filePath(arquivo)).split('\n');
        EXPECT_EQ(nossas.size(), delas.size());
        // Stops at the shorter list to keep both indexes in range; a difference in length has
        // already been reported above.
        for (int i = 0; i < std::min(nossas.size(), delas.size()); ++i)
            EXPECT_EQ(nossas[i], delas[i]) << "line " << i + 1;
    }
}
// Range leaves out its upper end, so the models must be numbered from 0 to kModelosCarga - 1
// without gaps. The same name serves as data folder and as test suffix, so it has to be unique and
// made of characters gtest accepts in a test name.
INSTANTIATE_TEST_SUITE_P(Carga, PorModelo, ::testing::Range(0, kModelosCarga),
                         [](const auto& i) { return nomeModeloCarga(static_cast<Mo>(i.param)).toStdString(); });

// Returns the text of the load error, or an empty string when f ends normally. Another type of
// exception passes through and fails the test.
QString mensagem(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZUDaCargaBal& e) {
        return e.mensagem();
    }
    return {};
}

TEST(Carga, ChecksBeforeAnythingIsWritten)
{
    QTemporaryDir dir;
    TZUDaCargaBal carga;
    // One operator and no products: the operator alone must not satisfy the check for products
    // below.
    carga.Operadores().New();
    // The checks run in this order: a blank folder name, a folder that does not exist, then an
    // empty product list. A name of blanks counts as no name.
    EXPECT_EQ(mensagem([&] { carga.GerarArquivos(QStringLiteral("   ")); }), QStringLiteral("Informe o diretório onde serão gerados os arquivos de carga!"));
    EXPECT_EQ(mensagem([&] { carga.GerarArquivos(dir.filePath(QStringLiteral("nao"))); }), QStringLiteral("Diretorio informado não existe!"));
    EXPECT_EQ(mensagem([&] { carga.GerarArquivos(dir.path()); }), QStringLiteral("Não foram informados os produtos para a geração!"));
    preenche(carga);
    carga.GerarArquivos(dir.path());
    const QStringList antes = carga.ArquivosGerados();
    // With no model chosen, the starting model writes four files: the three listed in
    // AFileThatCannotBeMadeStopsTheRest and then NUTRI.TXT.
    EXPECT_EQ(antes.size(), 4);
    carga.Produtos().Clear();
    // A run refused by the first checks must leave the list of the previous run as it was, so the
    // list is not to be cleared before those checks pass.
    EXPECT_FALSE(mensagem([&] { carga.GerarArquivos(dir.path()); }).isEmpty());
    EXPECT_EQ(carga.ArquivosGerados(), antes);
}

TEST(Carga, ProgressOfOneGeneration)
{
    QTemporaryDir dir;
    TZUDaCargaBal carga;
    carga.Modelo = Mo::modToledoMGV6;
    preenche(carga);
    QStringList avisos;
    carga.OnProgresso = [&avisos](const QString& m, int atual, int total) {
        avisos << QStringLiteral("%1 %2/%3").arg(m).arg(atual).arg(total);
    };
    // The folder is passed with a closing slash here, and the last check of this test wants a
    // single slash before the file name.
    carga.GerarArquivos(dir.path() + QLatin1Char('/'));
    // Each product is announced before it is counted, so three products give 0/3, 1/3 and 2/3.
    // Operators are counted against their own total, 0/1, and the closing message goes back to the
    // products with 3/3. Product codes are padded to six digits.
    EXPECT_EQ(avisos, (QStringList {QStringLiteral("Iniciando a geração dos arquivos 0/3"),
                                    QStringLiteral("Gerando produto 000123 QUEIJO MINAS FRESCAL 0/3"),
                                    QStringLiteral("Gerando produto 004567 PÃO FRANCÊS 1/3"),
                                    QStringLiteral("Gerando produto 008901 LINGUICA TOSCANA TEMPERADA COM ALHO E PIMENTA CALABRESA 2/3"),
                                    QStringLiteral("Gerando operador 7 Ana Paula 0/1"), QStringLiteral("Terminado 3/3")}));
    EXPECT_TRUE(carga.ArquivosGerados().first().startsWith(dir.path() + QStringLiteral("/ITENSMGV.TXT")));
}

// A value cut to its leftmost digits would be another value on the scale: refused, naming the product.
TEST(Carga, ValuesThatDoNotFitAreRefused)
{
    // Each case changes one field of the first product. Where the field keeps its comma, the comma
    // takes a position: 1000000,00 has ten characters for nine positions. Whole numbers follow the
    // same rule, as 123456 has six digits for five and a validity of 1000 has four for three.
    const struct {
        const char* nome;
        Mo modelo;
        std::function<void(TZUDaCargaBalItem&)> muda;
        const char* mensagem;
    } casos[] = {
        {"FilizolaTara", Mo::modFilizola, [](TZUDaCargaBalItem& i) { i.Tara.Valor = d("10"); },
         "Produto 000123 QUEIJO MINAS FRESCAL: a tara 10 não cabe nas 4 posições do campo no arquivo de carga"},
        {"MgvPreco", Mo::modToledoMGV6, [](TZUDaCargaBalItem& i) { i.ValorVenda = d("10000.00"); },
         "Produto 000123 QUEIJO MINAS FRESCAL: o preço 10000 não cabe nas 6 posições do campo no arquivo de carga"},
        {"MgvTara", Mo::modToledoMGV5, [](TZUDaCargaBalItem& i) { i.Tara.Valor = d("1000"); },
         "Produto 000123 QUEIJO MINAS FRESCAL: a tara 1000 não cabe nas 6 posições do campo no arquivo de carga"},
        {"RamuzaNutriente", Mo::modRamuza, [](TZUDaCargaBalItem& i) { i.Nutricional.Proteina = d("12.5"); },
         "Produto 000123 QUEIJO MINAS FRESCAL: a proteína 12,5 não cabe nas 3 posições do campo no arquivo de carga"},
        {"RamuzaTara", Mo::modRamuza, [](TZUDaCargaBalItem& i) { i.Tara.Valor = d("10"); },
         "Produto 000123 QUEIJO MINAS FRESCAL: a tara 10 não cabe nas 5 posições do campo no arquivo de carga"},
        {"UranoCodigo", Mo::modUrano, [](TZUDaCargaBalItem& i) { i.Codigo = 123456; },
         "Produto 123456 QUEIJO MINAS FRESCAL: o código 123456 não cabe nas 5 posições do campo no arquivo de carga"},
        {"UranoPreco", Mo::modUranoS, [](TZUDaCargaBalItem& i) { i.ValorVenda = d("1000000"); },
         "Produto 000123 QUEIJO MINAS FRESCAL: o preço 1000000,00 não cabe nas 9 posições do campo no arquivo de carga"},
        {"URF32Preco", Mo::modUranoURF32, [](TZUDaCargaBalItem& i) { i.ValorVenda = d("1234567.8"); },
         "Produto 000123 QUEIJO MINAS FRESCAL: o preço 1234567,80 não cabe nas 9 posições do campo no arquivo de carga"},
        {"Validade", Mo::modFilizola, [](TZUDaCargaBalItem& i) { i.Validade = 1000; },
         "Produto 000123 QUEIJO MINAS FRESCAL: a validade 1000 não cabe nas 3 posições do campo no arquivo de carga"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir dir;
        TZUDaCargaBal carga;
        carga.Modelo = c.modelo;
        preenche(carga);
        // The change comes after the filling and touches item 0 only, so the other two products
        // stay valid and the message must name the first.
        c.muda(carga.Produtos().Items(0));
        EXPECT_EQ(mensagem([&] { carga.GerarArquivos(dir.path()); }), QString::fromUtf8(c.mensagem));
        // The refusal must come before the first file is created: the folder stays empty and no
        // name is reported, so a scale never gets half a load.
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
        EXPECT_TRUE(carga.ArquivosGerados().isEmpty());
    }
}

TEST(Carga, AFileThatCannotBeMadeStopsTheRest)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("NUTRI.TXT")));  // a folder in the file's place
    TZUDaCargaBal carga;
    preenche(carga);
    // Unlike a value that does not fit, this failure appears only while writing. The three files
    // finished before NUTRI.TXT stay on the list, and the exception ends the run there.
    EXPECT_THROW(carga.GerarArquivos(dir.path()), ErroArquivoCarga);
    EXPECT_EQ(carga.ArquivosGerados(), (QStringList {dir.filePath(QStringLiteral("CADTXT.TXT")), dir.filePath(QStringLiteral("SETORTXT.TXT")),
                                                     dir.filePath(QStringLiteral("REC_ASS.TXT"))}));
}

TEST(Carga, ASecondRunReplacesTheFiles)
{
    QTemporaryDir dir;
    TZUDaCargaBal carga;
    carga.Modelo = Mo::modToledo;
    preenche(carga);
    carga.GerarArquivos(dir.path());
    // The higher index goes first. Deleting item 1 first would move item 2 down to index 1, and
    // index 2 would no longer exist.
    carga.Produtos().Delete(2);
    carga.Produtos().Delete(1);
    carga.GerarArquivos(dir.path());
    // One CR LF means one record: the two deleted products are gone and the new line was not
    // appended to the three old ones. The 322 bytes checked next include that line end.
    EXPECT_EQ(conteudo(dir.filePath(QStringLiteral("TXITENS.TXT"))).count("\r\n"), 1);
    EXPECT_EQ(conteudo(dir.filePath(QStringLiteral("TXITENS.TXT"))).size(), 322);
}

TEST(Carga, FramedRecordsWithALongChecksum)
{
    QTemporaryDir dir;
    TZUDaCargaBal carga;
    carga.Modelo = Mo::modUrano;
    TZUDaCargaBalItem& i = carga.Produtos().New();
    i.Codigo = 42;
    i.Descricao = QStringLiteral("X");
    i.ValorVenda = d("12.5");
    // The length is chosen by its sum: 615 times 122, the code of z, is 75030, already above 65535
    // (FFFF), so the checksum needs a fifth hexadecimal digit whatever the other characters are.
    i.InformacaoExtra.Receita = QString(615, QLatin1Char('z'));
    carga.GerarArquivos(dir.path());
    // Records end in CR LF, so splitting at CR leaves the LF at the head of every later piece. The
    // first piece has none, and its offsets can be used directly.
    const QList<QByteArray> linhas = conteudo(dir.filePath(QStringLiteral("PRODUTOS.TXT"))).split('\r');
    ASSERT_EQ(linhas.size(), 3);  // item, recipe, and what follows the last CR LF
    const QByteArray item = linhas[0];
    EXPECT_EQ(item.mid(2, 5), QByteArray("00042"));
    // Nine positions with the comma among them: 12.5 becomes 12,50 and is filled with zeros on the
    // left.
    EXPECT_EQ(item.mid(28, 9), QByteArray("000012,50"));
    // The recipe record: 12, STX, the 40 common characters, 209 blanks, 615 letters, then a sum of
    // more than FFFF in five digits, and ETX.
    const QByteArray receita = linhas[1].mid(1);  // after the LF of the line before
    // The parts add up to 872: 2 leading bytes, 40 common characters, 209 blanks, 615 letters, 5
    // checksum digits and 1 ETX.
    EXPECT_EQ(receita.size(), 872);
    // The sum covers the two leading bytes, the blanks and the letters; the loop adds the 40
    // common characters from the record itself, so their content is not checked here. The checksum
    // digits and ETX stay out of it.
    qint64 soma = 12 + 2 + 209 * ' ' + 615 * 'z';
    for (const char c : receita.mid(2, 40))
        soma += static_cast<unsigned char>(c);
    // The digits start at 866, which is 2 + 40 + 209 + 615. QByteArray::number gives lowercase
    // hexadecimal, hence toUpper before comparing.
    EXPECT_EQ(receita.mid(866, 5), QByteArray::number(soma, 16).toUpper());
    EXPECT_EQ(receita.back(), '\x03');
}

TEST(Carga, FieldEncodings)
{
    // The sign takes one of the positions and the zeros go before it, giving 00-5 and not -005.
    EXPECT_EQ(FormatarNumero(-5, 4), QStringLiteral("00-5"));
    // A number too wide gives no value at all, and the caller must turn that into a refusal. The
    // text functions below cut to the width instead.
    EXPECT_EQ(FormatarNumero(98765, 3), std::nullopt);
    EXPECT_EQ(FormatarNumero(42, 6, QLatin1Char(' ')), QStringLiteral("    42"));
    EXPECT_EQ(CompletarDireita(QStringLiteral("Queijo Minas"), 5), QStringLiteral("Queij"));
    EXPECT_EQ(CompletarDireita(QString(), 3), QStringLiteral("   "));
    EXPECT_EQ(CompletarEsquerda(QStringLiteral("L2"), 4), QStringLiteral("00L2"));
    // Padding goes on the left, but a text that is too long still keeps its leftmost characters.
    EXPECT_EQ(CompletarEsquerda(QStringLiteral("ABCDEF"), 4), QStringLiteral("ABCD"));
    EXPECT_EQ(FormatarValor(d("45.6"), 3, 1), QStringLiteral("456"));
    EXPECT_EQ(FormatarValor(d("987.6"), 3, 1), std::nullopt);
    // Digits beyond the asked decimals are dropped, not rounded: 98.765 with two decimals gives
    // 9876, and below 1.15 with one gives 11 and 2.35 gives 23. The only rounding is the one to
    // four places shown after them.
    EXPECT_EQ(FormatarValor(d("98.765"), 7, 2), QStringLiteral("0009876"));
    EXPECT_EQ(FormatarValor(d("1.15"), 5, 1), QStringLiteral("00011"));
    EXPECT_EQ(FormatarValor(d("2.35"), 3, 1), QStringLiteral("023"));
    EXPECT_EQ(FormatarValor(d("0.00005"), 5, 4), QStringLiteral("00000"));  // to 4 places, ties to even
    EXPECT_EQ(FormatarValor(d("0.00015"), 5, 4), QStringLiteral("00002"));
    // Twelve characters would end inside Silva, so the cut goes back to the blank before it and
    // drops that blank too.
    EXPECT_EQ(CortarNaPalavra(QStringLiteral("Maria da Silva Santos"), 12), QStringLiteral("Maria da"));
    EXPECT_EQ(PrimeiraPalavra(QStringLiteral("Maria da Silva")), QStringLiteral("Maria"));

    TZUDaCargaBalItem item;
    item.Codigo = 25;
    item.InformacaoExtra.Receita = QStringLiteral("0123456789");
    // CodigoReceita also stores its answer in the item, as the next check shows, so calling it
    // changes the product. Here the recipe takes the product's own code, 25.
    EXPECT_EQ(item.CodigoReceita(Mo::modToledoMGV6), 25);
    EXPECT_EQ(item.InformacaoExtra.Codigo, 25);
    item.InformacaoExtra.Receita = QStringLiteral("ab");
    item.InformacaoExtra.Codigo = 77;
    // With a text as short as ab there is no recipe to refer to: the answer is 0, and the 77 set
    // just before is overwritten.
    EXPECT_EQ(item.CodigoReceita(Mo::modFilizola), 0);
    EXPECT_EQ(item.InformacaoExtra.Codigo, 0);
    item.InformacaoExtra.Codigo = 77;
    EXPECT_EQ(item.CodigoReceita(Mo::modUrano), 77);  // a model that keys nothing by it
    EXPECT_EQ(textoModeloCarga(Mo::modTriunfoRdc429), QStringLiteral("Triunfo MGV5 Ver2 RDC429"));
}

} // namespace
