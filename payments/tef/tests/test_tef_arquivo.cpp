// Numbered-field lines and files, typed readings and the response record.
#include "payments/tef/EZUDaTEFErro.h"
#include "payments/tef/TZUDaTEFArquivo.h"
#include "payments/tef/TZUDaTEFResp.h"

#include "payments/tef/tests/ImprimeQString.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace kiv::payments::tef;
using kiv::platform::Decimal;

namespace {

// An unreadable or missing file gives an empty array, the same as an empty file, so a check for
// non-empty bytes also covers the file being there.
QByteArray lerBytes(const QString& nome)
{
    QFile f(nome);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// chaveTEF fills both numbers with zeros on the left up to three digits. A longer id stays whole,
// so 1319 gives 1319-001, while a longer sequence is cut: 1000 becomes 100.
TEST(TefLinha, KeysAreFormattedAndRead)
{
    struct Caso {
        const char* nome;
        qint32 id;
        qint32 seq;
        const char* chave;
    };
    const Caso casos[] = {
        {"field 899 sequence 1", 899, 1, "899-001"},
        {"field 29 sequence 0", 29, 0, "029-000"},
        {"short id and sequence", 7, 12, "007-012"},
        {"four-digit id", 1319, 1, "1319-001"},
        {"large id", 1002, 0, "1002-000"},
        {"sequence over three digits keeps its first three", 1, 1000, "001-100"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(chaveTEF(c.id, c.seq), QString::fromLatin1(c.chave));
    }
}

// The line splits at the first blank-equals, so a later " = " stays in the value: "029-000 = A =
// B" gives "A = B". The key is kept as written, so "217-45" is not padded although its sequence
// reads as 45. Without the blank before the equals sign nothing is taken, not even the key, and a
// key that is not a number reads as id 0 and sequence 0.
TEST(TefLinha, LinesAreParsed)
{
    struct Caso {
        const char* nome;
        const char* linha;
        qint32 id;
        qint16 seq;
        const char* chave;
        const char* valor;
    };
    const Caso casos[] = {
        {"plain field", "899-001 = S", 899, 1, "899-001", "S"},
        {"value with separators inside", "029-000 = A = B", 29, 0, "029-000", "A = B"},
        {"short sequence", "217-45 = x", 217, 45, "217-45", "x"},
        {"key that is not a number keeps its value", "ABC = valor", 0, 0, "ABC", "valor"},
        {"line ending in blank-equals", "003-000 =", 3, 0, "003-000", ""},
        {"no separator", "003-000=1", 0, 0, "", ""},
        {"four-digit id", "1319-001 = 5", 1319, 1, "1319-001", "5"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TZUDaTEFLinha l;
        l.setLinha(QString::fromLatin1(c.linha));
        EXPECT_EQ(l.Identificacao(), c.id);
        EXPECT_EQ(l.Sequencia(), c.seq);
        EXPECT_EQ(l.Chave(), QString::fromLatin1(c.chave));
        EXPECT_EQ(l.Informacao().AsString(), QString::fromLatin1(c.valor));
    }
}

TEST(TefInformacao, TypedReadings)
{
    // A fixed reference date keeps the results independent of the day the test runs. It lends its
    // century to 010299, read as 1 February 2099, and its year to 2512143005, which carries only
    // day, month and time.
    const QDate hoje(2026, 12, 27);
    struct Caso {
        const char* nome;
        const char* valor;
        qint64 inteiro;
        Decimal numero;
        QDate data;
    };
    // AsFloat reads the digits as cents and ignores separators: "1.234,56" is 123456 cents, or
    // 1234.56. AsInteger accepts no separators and gives 0 for the same text, but it does accept
    // blanks around the digits. Text that does not fit a reading gives zero or a null date instead
    // of an error.
    const Caso casos[] = {
        {"cents", "4750", 4750, Decimal::parse(u"47.50"), {}},
        {"cents with separators", "1.234,56", 0, Decimal::parse(u"1234.56"), {}},
        {"integer with blanks", "  12 ", 12, Decimal::parse(u"0.12"), {}},
        {"not a number", "12A", 0, Decimal(), {}},
        {"one blank (absent field)", " ", 0, Decimal(), {}},
        {"eight-digit date", "25122026", 25122026, Decimal::parse(u"251220.26"), QDate(2026, 12, 25)},
        {"six-digit date takes this century", "010299", 10299, Decimal::parse(u"102.99"), QDate(2099, 2, 1)},
        {"invalid date", "31022026", 31022026, Decimal::parse(u"310220.26"), {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const TZUDaInformacao i{QString::fromLatin1(c.valor)};
        EXPECT_EQ(i.AsInteger(), c.inteiro);
        EXPECT_EQ(i.AsFloat(), c.numero);
        EXPECT_EQ(i.AsDate(hoje), c.data);
    }
    EXPECT_EQ(TZUDaInformacao(QStringLiteral("143005")).AsTime(), QTime(14, 30, 5));
    EXPECT_EQ(TZUDaInformacao(QStringLiteral("2512143005")).AsTimeStamp(hoje),
              QDateTime(QDate(2026, 12, 25), QTime(14, 30, 5)));
    // The SQL form starts with a four-digit year, so it needs no reference date.
    EXPECT_EQ(TZUDaInformacao(QStringLiteral("20261225143005")).AsTimeStampSQL(),
              QDateTime(QDate(2026, 12, 25), QTime(14, 30, 5)));
}

// Amounts are written as cents without a separator and with at least three digits, so 0.05 becomes
// "005". Half a cent rounds up: 1.005 is 100.5 cents and gives "101". Zero gives an empty text,
// and GravaInformacao removes a field that is given an empty value.
TEST(TefInformacao, TypedWritings)
{
    struct Caso {
        const char* nome;
        Decimal valor;
        const char* texto;
    };
    const Caso casos[] = {
        {"zero is empty", Decimal(), ""},
        {"five cents to three digits", Decimal::parse(u"0.05"), "005"},
        {"amount", Decimal::parse(u"47.5"), "4750"},
        {"rounded to the cent", Decimal::parse(u"1.005"), "101"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TZUDaInformacao i;
        i.setAsFloat(c.valor);
        EXPECT_EQ(i.AsString(), QString::fromLatin1(c.texto));
    }
    // One object takes the writings in turn, so the checks also show that a new value replaces the
    // earlier text. setAsDate puts the day first, setAsTimeStampSQL the year.
    TZUDaInformacao i;
    i.setAsDate(QDate(2026, 3, 7));
    EXPECT_EQ(i.AsString(), QStringLiteral("07032026"));
    i.setAsTime(QTime(9, 5, 1));
    EXPECT_EQ(i.AsString(), QStringLiteral("090501"));
    i.setAsTimeStampSQL(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 1)));
    EXPECT_EQ(i.AsString(), QStringLiteral("20260307090501"));
    // A null date empties the text instead of keeping the previous stamp.
    i.setAsDate(QDate());
    EXPECT_EQ(i.AsString(), QString());
}

// Lines are ordered as text, not by number: 1002-000 comes before 105-000 because the third
// character, 0, is below 5, and 899 ends up last although it is smaller than 1002 and 4029.
TEST(TefArquivo, FieldsAreWrittenSortedAndRemoved)
{
    TZUDaTEFArquivo a;
    a.GravaInformacao(899, 103, QStringLiteral("100"));
    a.GravaInformacao(105, 0, QStringLiteral("x"));
    a.GravaInformacao(1002, 0, QStringLiteral("y"));
    a.GravaInformacao(146, 0, QStringLiteral("z"));
    a.GravaInformacao(4029, 0, QStringLiteral("w"));
    // The same key again replaces the line, so five lines remain after six writes.
    a.GravaInformacao(146, 0, QStringLiteral("z"));
    EXPECT_EQ(a.linhas(), (QStringList{QStringLiteral("1002-000 = y"), QStringLiteral("105-000 = x"),
                                        QStringLiteral("146-000 = z"), QStringLiteral("4029-000 = w"),
                                        QStringLiteral("899-103 = 100")}));
    // A rewritten field goes back to its sorted place; an empty value removes it.
    a.GravaInformacao(QStringLiteral("105-000"), QStringLiteral("novo"));
    EXPECT_EQ(a.LeInformacao(105, 0).AsString(), QStringLiteral("novo"));
    a.GravaInformacao(105, 0, QString());
    EXPECT_EQ(a.AchaLinha(105, 0), -1);
    // An absent field reads as one blank, not as an empty text, and that blank converts to 0.
    // AchaLinha is what tells an absent field from a present one.
    EXPECT_EQ(a.LeInformacao(105, 0).AsString(), QStringLiteral(" "));
    EXPECT_EQ(a.LeInformacao(105, 0).AsInteger(), 0);
    EXPECT_EQ(a.Count(), 4);
}

TEST(TefArquivo, FileRoundTripKeepsLatin1AndUsesCrLf)
{
    QTemporaryDir dir;
    const QString nome = dir.filePath(QStringLiteral("r.tef"));
    TZUDaTEFArquivo a;
    a.GravaInformacao(30, 0, QStringLiteral("CARTÃO DÉBITO ç"));
    a.GravaInformacao(899, 1, QStringLiteral("N"));
    a.GravarArquivo(nome, true);
    // Letters with accents take one byte in Latin-1, and the last line also ends in CR LF. The
    // literal is split before BITO because B is a hexadecimal digit and would otherwise become
    // part of the \xC9 escape.
    EXPECT_EQ(lerBytes(nome), QByteArray("030-000 = CART\xC3O D\xC9""BITO \xE7\r\n899-001 = N\r\n"));

    TZUDaTEFArquivo b;
    b.LeArquivo(nome);
    EXPECT_EQ(b.linhas(), a.linhas());

    // An empty content does not overwrite an existing file.
    TZUDaTEFArquivo().GravarArquivo(nome, true);
    EXPECT_FALSE(lerBytes(nome).isEmpty());

    const QString faltando = dir.filePath(QStringLiteral("nada.tef"));
    // The exception is caught by hand, not just expected, so that the path inside its message can
    // be compared.
    try {
        b.LeArquivo(faltando);
        FAIL() << "no error for a missing file";
    } catch (const EZUDaTEFArquivo& e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Arquivo: %1 não encontrado").arg(faltando));
    }
    // b still held the two lines of the earlier read, so a count of 0 shows that a failed read
    // does not leave old content behind.
    EXPECT_EQ(b.Count(), 0);
}

// Unlike the field lines, these are written without padding or blanks and stay in the order of
// their first setting. A new value for 4029 replaces the old one in place.
TEST(TefParametros, NumberedValues)
{
    TZUDaTEFParametros p;
    p.setValueInfo(4029, QStringLiteral("5"));
    p.setValueInfo(17, QStringLiteral("abc"));
    EXPECT_EQ(p.ValueInfo(4029), QStringLiteral("5"));
    // 402 is the beginning of 4029 and must not match it. An absent number gives an empty text
    // here, not one blank.
    EXPECT_EQ(p.ValueInfo(402), QString());
    p.setValueInfo(4029, QStringLiteral("6"));
    EXPECT_EQ(p.linhas(), (QStringList{QStringLiteral("4029=6"), QStringLiteral("17=abc")}));
}

TEST(TefResp, PanGivesBinAndLastDigitsAndIsMasked)
{
    struct Caso {
        const char* nome;
        const char* pan;
        const char* bin;
        const char* ultimos;
        const char* guardado;
    };
    // setPAN fills the BIN, the last four digits and the stored number in one go. A number of
    // sixteen digits keeps six and four with six asterisks between them, and one already masked is
    // stored unchanged. The short cases yield one part only: 12345 gives last digits but no BIN,
    // 1234* a BIN but no last digits.
    const Caso casos[] = {
        {"masked six and four", "123456******7890", "123456", "7890", "123456******7890"},
        {"five digits", "12345", "", "2345", "12345"},
        {"four digits and an asterisk", "1234*", "1234", "", "1234*"},
        {"full number is held masked", "4111111111111111", "411111", "1111", "411111******1111"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TZUDaTEFResp r;
        r.setPAN(QString::fromLatin1(c.pan));
        EXPECT_EQ(r.BIN, QString::fromLatin1(c.bin));
        EXPECT_EQ(r.NFCeSAT.UltimosQuatroDigitos, QString::fromLatin1(c.ultimos));
        EXPECT_EQ(r.PAN(), QString::fromLatin1(c.guardado));
    }
}

TEST(TefResp, InternalFields)
{
    TZUDaTEFResp r;
    // The lines go through one by one, as when a file is read. A lower-case "s" in 899-001 counts
    // as sent, while "true" in 899-105 does not confirm. The amounts are cents, so 1000 and 250
    // make 12.50.
    const char* linhas[] = {"899-001 = s", "899-100 = CRT", "899-101 = 7", "899-102 = VENDA-9",
                            "899-103 = 1000", "899-103 = 250", "899-104 = REDE", "899-105 = true",
                            "899-500 = 3", "899-501 = 4", "899-502 = POS1", "899-503 = LOJA",
                            "899-999 = ignorado", "001-000 = outro"};
    TZUDaTEFLinha l;
    for (const char* t : linhas) {
        l.setLinha(QString::fromLatin1(t));
        r.ProcessarTipoInterno(l);
    }
    EXPECT_TRUE(r.CNFEnviado());
    EXPECT_EQ(r.Header(), QStringLiteral("CRT"));
    EXPECT_EQ(r.ID(), 7);
    EXPECT_EQ(r.DocumentoVinculado, QStringLiteral("VENDA-9"));
    EXPECT_EQ(r.ValorTotal, Decimal::parse(u"12.50")); // two amount lines add up
    EXPECT_EQ(r.Rede, QStringLiteral("REDE"));
    EXPECT_FALSE(r.Confirmar); // only "True" exactly
    EXPECT_EQ(r.IdPagamento, 3);
    EXPECT_EQ(r.IdRespostaFiscal, 4);
    EXPECT_EQ(r.SerialPOS, QStringLiteral("POS1"));
    EXPECT_EQ(r.Estabelecimento, QStringLiteral("LOJA"));

    // The setter also writes the field into the content, so the flag and the stored lines agree.
    r.setCNFEnviado(false);
    EXPECT_EQ(r.Conteudo().LeInformacao(899, 1).AsString(), QStringLiteral("N"));
}

TEST(TefResp, AssignMakesIndependentCopies)
{
    TZUDaTEFResp a;
    a.Rede = QStringLiteral("REDE");
    a.NSU = QStringLiteral("123");
    a.ValorTotal = Decimal::parse(u"10.5");
    a.setPAN(QStringLiteral("123456******7890"));
    a.Parcelas.append({QDate(2027, 1, 1), Decimal::parse(u"5.25"), QStringLiteral("P1")});
    a.CorrespBancarios.Itens.append(TZUDaTEFRespCB{});
    a.ImagemComprovante1aVia << QStringLiteral("linha");
    a.Conteudo().GravaInformacao(1, 0, QStringLiteral("x"));
    a.setCNFEnviado(true);
    // The blanks around the path are trimmed when it is set, so the copy below shows it without
    // them.
    a.setArqBackup(QStringLiteral("  /t/ZUDa_000.tef "));

    TZUDaTEFResp b;
    b.Assign(a);
    EXPECT_EQ(b.Rede, a.Rede);
    EXPECT_EQ(b.NSU, a.NSU);
    EXPECT_EQ(b.ValorTotal, a.ValorTotal);
    EXPECT_EQ(b.BIN, QStringLiteral("123456"));
    EXPECT_TRUE(b.CNFEnviado());
    EXPECT_EQ(b.ArqBackup(), QStringLiteral("/t/ZUDa_000.tef"));
    EXPECT_EQ(b.Conteudo().linhas(), a.Conteudo().linhas());
    EXPECT_EQ(b.ImagemComprovante1aVia, a.ImagemComprovante1aVia);
    // Changes made in the copy must not reach the source, neither inside a list element nor in the
    // list itself.
    b.Parcelas[0].Valor = Decimal(1);
    b.CorrespBancarios.Itens.clear();
    EXPECT_EQ(a.Parcelas[0].Valor, Decimal::parse(u"5.25"));
    EXPECT_EQ(a.CorrespBancarios.Itens.size(), 1);

    b.Clear();
    EXPECT_EQ(b.Conteudo().Count(), 0);
    // The cleared value is a blank character, not a null one.
    EXPECT_EQ(b.TipoPessoa, QLatin1Char(' '));
    EXPECT_TRUE(b.Parcelas.isEmpty());
    EXPECT_FALSE(b.CNFEnviado());
}

// A leading quote goes even when no closing one matches it, while a quote inside the text stays.
TEST(TefResp, RemoverAspas)
{
    EXPECT_EQ(TZUDaTEFResp::RemoverAspas(QStringLiteral("\"abc\"")), QStringLiteral("abc"));
    EXPECT_EQ(TZUDaTEFResp::RemoverAspas(QStringLiteral("\"abc")), QStringLiteral("abc"));
    EXPECT_EQ(TZUDaTEFResp::RemoverAspas(QStringLiteral("a\"b")), QStringLiteral("a\"b"));
}
