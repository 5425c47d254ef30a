#include "finance/boleto/CamposCnab_p.h"
#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/banks/TipoDocumentoCnab_p.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

using namespace kiv::finance::boleto;

namespace {

// A 400-character detail record in the usual shape: type, registration, free text, amount,
// a constant filler and the sequence number at the end.
constexpr std::array kDetalhe{
    CnabField{1, 1, CnabFill::NumericConst, "1"},
    CnabField{2, 2, CnabFill::Numeric, "TipoInscricao"},
    CnabField{4, 14, CnabFill::Numeric, "CNPJCPF"},
    CnabField{18, 30, CnabFill::Alpha, "NomeSacado"},
    CnabField{48, 13, CnabFill::Numeric, "ValorDocumento"},
    CnabField{61, 334, CnabFill::AlphaConst, ""},
    CnabField{395, 6, CnabFill::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kDetalhe, 400).check == CnabLayoutCheck::Ok);

// Its tail is blank text, the part a right-trimming transfer drops.
constexpr std::array kCabecalho{
    CnabField{1, 1, CnabFill::NumericConst, "0"},
    CnabField{2, 6, CnabFill::Numeric, "Sequencial"},
    CnabField{8, 393, CnabFill::Alpha, "Texto"},
};

} // namespace

TEST(CnabRecord, RecusaTabelasIncoerentes)
{
    constexpr std::array lacuna{CnabField{1, 10, CnabFill::Alpha, "a"}, CnabField{12, 229, CnabFill::Alpha, "b"}};
    constexpr std::array sobreposto{CnabField{1, 10, CnabFill::Alpha, "a"}, CnabField{10, 231, CnabFill::Alpha, "b"}};
    constexpr std::array curto{CnabField{1, 10, CnabFill::Alpha, "a"}, CnabField{11, 229, CnabFill::Alpha, "b"}};
    constexpr std::array longo{CnabField{1, 10, CnabFill::Alpha, "a"}, CnabField{11, 231, CnabFill::Alpha, "b"}};
    constexpr std::array naoComeca{CnabField{2, 239, CnabFill::Alpha, "a"}};
    constexpr std::array larguraZero{CnabField{1, 0, CnabFill::Alpha, "a"}, CnabField{1, 240, CnabFill::Alpha, "b"}};
    constexpr std::array constanteLonga{CnabField{1, 2, CnabFill::AlphaConst, "ABC"}, CnabField{3, 238, CnabFill::Alpha, "b"}};
    constexpr std::array inteiro{CnabField{1, 240, CnabFill::Alpha, "a"}};

    struct Caso { const char* nome; std::span<const CnabField> campos; int tamanho; CnabLayoutCheck esperado; int campo; };
    const Caso casos[] = {
        {"lacuna", lacuna, 240, CnabLayoutCheck::Gap, 1},
        {"sobreposicao", sobreposto, 240, CnabLayoutCheck::Overlap, 1},
        {"total curto", curto, 240, CnabLayoutCheck::WrongTotal, 1},
        {"total longo", longo, 240, CnabLayoutCheck::WrongTotal, 1},
        {"nao comeca em 1", naoComeca, 240, CnabLayoutCheck::Gap, 0},
        {"largura zero", larguraZero, 240, CnabLayoutCheck::BadWidth, 0},
        {"constante longa", constanteLonga, 240, CnabLayoutCheck::LongConstant, 0},
        {"tamanho nem 240 nem 400", inteiro, 241, CnabLayoutCheck::BadLength, -1},
        {"240 inteiro num 400", inteiro, 400, CnabLayoutCheck::WrongTotal, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const CnabLayoutProblem p = checkCnabLayout(c.campos, c.tamanho);
        EXPECT_EQ(p.check, c.esperado);
        EXPECT_EQ(p.field, c.campo);
        EXPECT_THROW(CnabRecord(QStringLiteral("X"), c.campos, c.tamanho), CnabLayoutError);
    }
    EXPECT_NO_THROW(CnabRecord(QStringLiteral("X"), inteiro, 240));
}

TEST(CnabRecord, EscreveNasPosicoesELeDeVolta)
{
    const CnabRecord detalhe(QStringLiteral("Detalhe"), kDetalhe, 400);
    const CnabValues valores{
        {QStringLiteral("TipoInscricao"), QStringLiteral("2")},
        {QStringLiteral("CNPJCPF"), QStringLiteral("11222333000181")},
        {QStringLiteral("NomeSacado"), QStringLiteral("JOSÉ DA SILVA")},
        {QStringLiteral("ValorDocumento"), QStringLiteral("98765")},
        {QStringLiteral("Sequencial"), QStringLiteral("2")},
    };
    const QString linha = detalhe.write(valores);
    ASSERT_EQ(linha.size(), 400);
    EXPECT_EQ(linha.left(17), QStringLiteral("10211222333000181"));
    EXPECT_EQ(linha.mid(17, 30), QStringLiteral("JOSÉ DA SILVA                 "));
    EXPECT_EQ(linha.mid(47, 13), QStringLiteral("0000000098765"));
    EXPECT_EQ(linha.mid(60, 334), QString(334, QLatin1Char(' ')));
    EXPECT_EQ(linha.right(6), QStringLiteral("000002"));

    const CnabRecord::Read lido = detalhe.read(linha);
    EXPECT_TRUE(lido.errors.isEmpty());
    EXPECT_EQ(lido.values.value(QStringLiteral("NomeSacado")), QStringLiteral("JOSÉ DA SILVA"));
    EXPECT_EQ(lido.values.value(QStringLiteral("ValorDocumento")), QStringLiteral("0000000098765"));
    EXPECT_EQ(lido.values.value(QStringLiteral("Sequencial")), QStringLiteral("000002"));

    // A long text is cut to its field so it cannot push the following positions.
    CnabValues longo = valores;
    longo[QStringLiteral("NomeSacado")] = QString(45, QLatin1Char('A'));
    EXPECT_EQ(detalhe.write(longo).size(), 400);
}

TEST(CnabRecord, NumeroInvalidoNaoEhEscrito)
{
    const CnabRecord detalhe(QStringLiteral("Detalhe"), kDetalhe, 400);
    struct Caso { const char* nome; const char* valor; };
    const Caso casos[] = {{"com virgula", "987,65"}, {"negativo", "-1"}, {"maior que o campo", "12345678901234"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_THROW((void)detalhe.write({{QStringLiteral("ValorDocumento"), QString::fromLatin1(c.valor)}}),
                     ECnabCampo);
    }
}

TEST(CnabRecord, ArquivoComLinhasAparadasEUmCampoNaoNumerico)
{
    const CnabRecord cabecalho(QStringLiteral("Header"), kCabecalho, 400);
    const CnabRecord detalhe(QStringLiteral("Detalhe"), kDetalhe, 400);

    const QString boa = QStringLiteral("10211222333000181") + QStringLiteral("MARIA").leftJustified(30)
        + QStringLiteral("0000000001000") + QString(334, QLatin1Char(' ')) + QStringLiteral("000003");
    QString ruim = boa;
    ruim.replace(47, 13, QStringLiteral("00000000010X0"));
    ruim.replace(394, 6, QStringLiteral("000002"));
    const QStringList linhas{QStringLiteral("0000001RETORNO"), ruim, boa};

    const auto lidos = readCnabFile(linhas, [&](QStringView l) -> const CnabRecord* {
        if (l.startsWith(QLatin1Char('0'))) return &cabecalho;
        if (l.startsWith(QLatin1Char('1'))) return &detalhe;
        return nullptr;
    });
    ASSERT_EQ(lidos.size(), 3);
    // The right-trimmed header reads as if its blanks were there.
    EXPECT_TRUE(lidos[0].read.errors.isEmpty());
    EXPECT_EQ(lidos[0].read.values.value(QStringLiteral("Sequencial")), QStringLiteral("000001"));
    EXPECT_EQ(lidos[0].read.values.value(QStringLiteral("Texto")), QStringLiteral("RETORNO"));
    // The letter in the amount is reported with its position; the other fields are still read.
    ASSERT_EQ(lidos[1].read.errors.size(), 1);
    EXPECT_TRUE(lidos[1].read.errors[0].contains(QStringLiteral("posição 48")));
    EXPECT_FALSE(lidos[1].read.values.contains(QStringLiteral("ValorDocumento")));
    EXPECT_EQ(lidos[1].read.values.value(QStringLiteral("Sequencial")), QStringLiteral("000002"));
    // And the file goes on after it.
    EXPECT_EQ(lidos[2].line, 3);
    EXPECT_TRUE(lidos[2].read.errors.isEmpty());
    EXPECT_EQ(lidos[2].read.values.value(QStringLiteral("ValorDocumento")), QStringLiteral("0000000001000"));
}

// Two records read by the same names: each reader takes its own record's field, whichever record read
// last or was built where another had been; a name given twice is read from its last field, the earlier one
// standing in when the last is no number.
TEST(CnabRecord, CadaRegistroLeOSeuCampoPeloNome)
{
    constexpr std::array kA{CnabField{1, 5, CnabFill::Alpha, "Valor"}, CnabField{6, 5, CnabFill::Numeric, "Dup"},
                            CnabField{11, 5, CnabFill::Numeric, "Dup"}, CnabField{16, 385, CnabFill::Alpha, "_"}};
    constexpr std::array kB{CnabField{1, 10, CnabFill::Alpha, "_"}, CnabField{11, 5, CnabFill::Alpha, "Valor"},
                            CnabField{16, 385, CnabFill::Alpha, "_"}};
    const QString linha = QStringLiteral("AAAA 1111122X22BBBBB").leftJustified(400);
    QStringList erros;
    const CnabRecord a(QStringLiteral("A"), kA, 400);
    const CnabRecord b(QStringLiteral("B"), kB, 400);
    const CnabRecord::Read la = a.read(linha);
    const CnabRecord::Read lb = b.read(linha);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(LeitorCamposCnab(la.values, 2, erros).texto("Valor"), QStringLiteral("AAAA"));
        EXPECT_EQ(LeitorCamposCnab(lb.values, 2, erros).texto("Valor"), QStringLiteral("22X22"));
    }
    // one record built where the other was
    std::optional<CnabRecord> mesmoLugar;
    for (const bool ehA : {true, true, false}) {
        if (ehA)
            mesmoLugar.emplace(QStringLiteral("A"), kA, 400);
        else
            mesmoLugar.emplace(QStringLiteral("B"), kB, 400);
        const CnabRecord::Read l = mesmoLugar->read(linha);
        EXPECT_EQ(LeitorCamposCnab(l.values, 2, erros).texto("Valor"), ehA ? QStringLiteral("AAAA") : QStringLiteral("22X22"));
    }
    EXPECT_EQ(la.values.value(QStringLiteral("Dup")), QStringLiteral("11111")) << "the last Dup is no number";
    EXPECT_EQ(la.errors.size(), 1);
    EXPECT_FALSE(lb.values.contains(QStringLiteral("Dup")));
    EXPECT_EQ(LeitorCamposCnab(lb.values, 2, erros).inteiro("Dup"), std::nullopt);
    EXPECT_TRUE(erros.isEmpty());
}

// An amount in cents reads as the division by 100 gives it, to the representation: no trailing zeros past the point.
TEST(CnabRecord, CentavosComoADivisaoPorCem)
{
    constexpr std::array kValor{CnabField{1, 13, CnabFill::Alpha, "Valor"}, CnabField{14, 387, CnabFill::Alpha, "_"}};
    const CnabRecord r(QStringLiteral("V"), kValor, 400);
    QStringList erros;
    for (const char* centavos : {"0000000000000", "0000000000005", "0000000000050", "0000000000500", "0000000012345",
                                 "0000000012340", "0000000012300", "9999999999999", "             ", "1000000000000"}) {
        SCOPED_TRACE(centavos);
        const CnabRecord::Read lido = r.read(QString::fromLatin1(centavos).leftJustified(400));
        const kiv::platform::Decimal valor = LeitorCamposCnab(lido.values, 1, erros).valor("Valor");
        const qlonglong n = QString::fromLatin1(centavos).trimmed().toLongLong();
        const kiv::platform::Decimal dividido = kiv::platform::Decimal(n) / kiv::platform::Decimal(100);
        EXPECT_EQ(valor.toString(), dividido.toString());
        EXPECT_EQ(valor.scale(), dividido.scale());
    }
    EXPECT_TRUE(erros.isEmpty());
}

TEST(CnabRecord, LinhaLongaDemaisEhErroDoRegistro)
{
    const CnabRecord detalhe(QStringLiteral("Detalhe"), kDetalhe, 400);
    EXPECT_FALSE(detalhe.read(QString(401, QLatin1Char('1'))).errors.isEmpty());
}

// A bank's table laid over the detail above: a field replaced in its place, one field over two,
// two over one; one that leaves part of a field uncovered is refused as a gap.
TEST(CnabRecord, TabelaSobrepostaTrocaCamposInteiros)
{
    static constexpr auto sobre = cnab::sobrepor(kDetalhe, std::array{
                                                               CnabField{2, 16, CnabFill::ZeroText, "Documento"},
                                                               CnabField{48, 6, CnabFill::Numeric, "Codigo"},
                                                               CnabField{54, 7, CnabFill::NumericConst, "0000009"},
                                                           });
    static_assert(checkCnabLayout(sobre, 400).check == CnabLayoutCheck::Ok);
    const CnabRecord r(QStringLiteral("sobreposto"), sobre, 400);
    const QString linha = r.write({{QStringLiteral("Documento"), QStringLiteral("A1")},
                                   {QStringLiteral("NomeSacado"), QStringLiteral("JOSE")},
                                   {QStringLiteral("Codigo"), QStringLiteral("42")},
                                   {QStringLiteral("Sequencial"), QStringLiteral("7")}});
    EXPECT_EQ(linha.left(60), QStringLiteral("1") + QStringLiteral("A1").rightJustified(16, u'0')
                                  + QStringLiteral("JOSE").leftJustified(30) + QStringLiteral("000042") + QStringLiteral("0000009"));
    EXPECT_EQ(linha.right(6), QStringLiteral("000007"));

    static constexpr auto meioCoberto = cnab::sobrepor(kDetalhe, std::array{CnabField{48, 6, CnabFill::Numeric, "Codigo"}});
    static_assert(checkCnabLayout(meioCoberto, 400).check == CnabLayoutCheck::Gap);
}

// A species from a fixed-width column comes padded: it is the same species, bare or padded.
TEST(CnabEspecie, CodigoPelaTabelaDoBanco)
{
    using namespace kiv::finance::boleto::cnab;
    using kiv::finance::boleto::EZUDaBoleto;
    static constexpr EspecieCodigo kTabela[] = {{"DM", "01"}, {"NP", "02"}, {"DMI", "03"}};
    struct Caso {
        const char* especie;
        Sigla sigla;
        SemEspecie sem;
        const char* codigo;
    };
    const Caso casos[] = {
        {"DM", Sigla::Aparada, {}, "01"},
        {"DM  ", Sigla::Aparada, {}, "01"},
        {" DMI ", Sigla::Aparada, {}, "03"},
        {"dm", Sigla::Aparada, {}, "dm"},
        {" np", Sigla::QualquerCaixa, {}, "02"},
        {"CH ", Sigla::Aparada, {}, "CH"},
        {"CH ", Sigla::Aparada, {.codigo = "99"}, "99"},
        {"XYZ", Sigla::Aparada, {.recusaLonga = false}, "XYZ"},
        {"XYZ", Sigla::Aparada, {.codigo = "00"}, "00"},
        {" DM", Sigla::ComoVem, {.codigo = "00"}, "00"},
        {"DM", Sigla::ComoVem, {.codigo = "00"}, "01"},
        {"dmi ", Sigla::QualquerCaixa, {}, "03"},
        {" NP", Sigla::Aparada, {.recusa = "fora da tabela"}, "02"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(codigoDaEspecie(kTabela, QString::fromLatin1(c.especie), c.sigla, c.sem), QLatin1String(c.codigo)) << c.especie;
    EXPECT_THROW((void)codigoDaEspecie(kTabela, QStringLiteral("XYZ")), EZUDaBoleto) << "a third character would shift the record";
    EXPECT_THROW((void)codigoDaEspecie(kTabela, QStringLiteral(" DM "), Sigla::ComoVem), EZUDaBoleto);
    EXPECT_THROW((void)codigoDaEspecie(kTabela, QStringLiteral("CH"), Sigla::Aparada, {.codigo = "99", .recusa = "fora da tabela"}), EZUDaBoleto)
        << "a bank that takes nothing else refuses even where another would write its code";
}

TEST(CnabFile, CadaLinhaTerminaEmCrLf)
{
    EXPECT_EQ(cnabFileText({QStringLiteral("A"), QStringLiteral("B")}), QStringLiteral("A\r\nB\r\n"));
    EXPECT_EQ(cnabFileLines(QStringLiteral("A\r\nB\nC\r\n")),
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
}
