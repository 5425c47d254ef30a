// The shared routines that need no database: texts, masks, prompts, windows, files, processes.
#include "platform/db/MemDataset.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/rotinas/uFuncoes.h"
#include "shell/ui/TfrmToast.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace kiv::shell;
using kiv::platform::ui::ValueKind;
using kiv::platform::ui::testing::DialogKind;
using kiv::platform::ui::testing::FakeDialogService;

// Calls the routines directly and compares what they return, display or write with literal values.
// Prompts go to a fake dialog service that is given its answer before the call and inspected
// through last() after it, so that order must be kept. The daily log is tested from inside a
// temporary folder because its path is relative to the current one. The export is handed an opener
// of the test's own, and the written file is read back by unpacking it.
TEST(Funcoes, TextsAndMasks)
{
    // `got` is filled while the table is built, so every routine has run before the first
    // comparison.
    struct Case {
        const char* name;
        QString got;
        QString expected;
    };
    // In the letters rows, "AB-12/K" turns A, B, "-" and "/" into zeros while the digits and K
    // stay, giving "000120K"; lower-case letters stay too. "EDUARDO DANTAS" guards against
    // lowering "E" or "DA" where they merely begin a word: a connective counts only as a whole
    // word. The md5 of "ç" is taken over its two UTF-8 bytes, so a Latin-1 conversion would fail
    // that row.
    const Case cases[] = {
        {"phone of 10 characters", mascara_telefone(QStringLiteral("5133334444")), QStringLiteral("(99)9999-9999;0;_")},
        {"phone of 11 characters", mascara_telefone(QStringLiteral("51999994444")), QStringLiteral("(99)99999-9999;0;_")},
        {"empty phone", mascara_telefone(QString()), QStringLiteral("(99)99999-9999;0;_")},
        {"cep add", formata_cep(QStringLiteral("01310100"), QStringLiteral("add")), QStringLiteral("01.310-100")},
        {"cep retira", formata_cep(QStringLiteral("01.310-100"), QStringLiteral("retira")), QStringLiteral("01310100")},
        {"cep other mode", formata_cep(QStringLiteral("01310100"), QStringLiteral("ADD")), QString()},
        {"cnpj", formata_cnpj(QStringLiteral("11222333000181")), QStringLiteral("11.222.333/0001-81")},
        {"cpf", formata_cpf(QStringLiteral("12345678909")), QStringLiteral("123.456.789-09")},
        {"letters to zero", troca_letras_por_zero(QStringLiteral("AB-12/K")), QStringLiteral("000120K")},
        {"letters not in the list", troca_letras_por_zero(QStringLiteral("KWYab_")), QStringLiteral("KWYab0")},
        {"connective in the middle", primeiras_maiusculas(QStringLiteral("pedido DE venda")), QStringLiteral("Pedido de Venda")},
        {"company name", primeiras_maiusculas(QStringLiteral("MARIA DA SILVA E FILHOS")),
         QStringLiteral("Maria da Silva e Filhos")},
        {"name beginning with a connective", primeiras_maiusculas(QStringLiteral("EDUARDO DANTAS")),
         QStringLiteral("Eduardo Dantas")},
        {"accents", primeiras_maiusculas(QStringLiteral("JOÃO DOS SANTOS ÁVILA")), QStringLiteral("João dos Santos Ávila")},
        {"md5 of empty", gera_md5(QString()), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e")},
        {"md5 of abc", gera_md5(QStringLiteral("abc")), QStringLiteral("900150983cd24fb0d6963f7d28e17f72")},
        {"md5 of utf-8 bytes", gera_md5(QStringLiteral("ç")), QStringLiteral("a151296c076e83387520ddab205d9fa1")},
    };
    for (const Case& c : cases) {
        // Every row fails at the same source line, so the name is what tells them apart in the
        // report.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.expected);
    }
    // An empty text passes as digits only; a caller that needs at least one digit has to test for
    // that itself.
    EXPECT_TRUE(somente_numeros(QString()));
    EXPECT_TRUE(somente_numeros(QStringLiteral("0123456789")));
    EXPECT_FALSE(somente_numeros(QStringLiteral("12a45")));
    EXPECT_FALSE(somente_numeros(QStringLiteral("١٢"))); // other scripts' digits are not 0 to 9
}

TEST(Funcoes, PromptsGoThroughTheDialogService)
{
    FakeDialogService dialogs;
    exibe_alerta(dialogs, QStringLiteral("Atenção"), QStringLiteral("Cliente bloqueado"), true);
    ASSERT_EQ(dialogs.calls().size(), 1);
    EXPECT_EQ(dialogs.last().kind, DialogKind::Alert);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Atenção"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Cliente bloqueado"));
    EXPECT_TRUE(dialogs.last().acknowledge);

    // Shared by both prompts below, so the cancelled one starts with "12,50" still in it.
    QVariant resultado;
    dialogs.answerInput(QStringLiteral("12,50"));
    entrada_valor(dialogs, QStringLiteral("Desconto"), QStringLiteral("Valor:"), 1, resultado, 200, QStringLiteral("#,##0.00"));
    EXPECT_EQ(dialogs.last().kind, DialogKind::ValuePrompt);
    EXPECT_EQ(dialogs.last().prompt.kind, ValueKind::Number);
    EXPECT_EQ(dialogs.last().prompt.editWidth, 200);
    EXPECT_EQ(dialogs.last().prompt.format, QStringLiteral("#,##0.00"));
    EXPECT_EQ(dialogs.last().prompt.title, QStringLiteral("Desconto"));
    // The text comes back as typed, comma included; turning it into a number is left to the
    // caller.
    EXPECT_EQ(resultado.toString(), QStringLiteral("12,50"));

    dialogs.cancelInput();
    entrada_valor(dialogs, QStringLiteral("Qtde"), QStringLiteral("Qtde:"), 0, resultado, 100, QString());
    EXPECT_EQ(dialogs.last().prompt.kind, ValueKind::Integer);
    // Cancelling overwrites the earlier "12,50" with an empty text instead of leaving it.
    EXPECT_EQ(resultado.toString(), QString());

    // 2024 is a leap year, so this is a real date, while 31/02 below is not.
    dialogs.answerInput(QStringLiteral("29/02/2024"));
    EXPECT_EQ(seleciona_data(dialogs), QDate(2024, 2, 29));
    EXPECT_EQ(dialogs.last().prompt.kind, ValueKind::Date);
    dialogs.cancelInput();
    EXPECT_TRUE(seleciona_data(dialogs).isNull());
    dialogs.answerInput(QStringLiteral("31/02/2024"));
    // The same null date as after a cancel, so the caller cannot tell the two apart.
    EXPECT_TRUE(seleciona_data(dialogs).isNull());
}

TEST(Funcoes, ToastAndWindowCount)
{
    exibe_toast(QStringLiteral("Pedido gravado"));
    // Fatal on purpose: the pointer is dereferenced just below.
    ASSERT_NE(frmToast(), nullptr);
    auto* first = frmToast();
    EXPECT_EQ(first->lblMessage->text(), QStringLiteral("Pedido gravado"));
    EXPECT_EQ(first->FDuration, 3500u);
    exibe_toast(QStringLiteral("Outro"));
    EXPECT_EQ(frmToast(), first); // kept, not made again

    QWidget a;
    a.setWindowTitle(QStringLiteral("Cadastro de Clientes"));
    QWidget b;
    b.setWindowTitle(QStringLiteral("CLIENTES - Consulta"));
    // Shown and hidden again, while `a` was never shown; neither state may keep a window out of
    // the count.
    b.show();
    b.hide();
    const int antes = conta_janelas(QStringLiteral("cLiEnTeS"));
    EXPECT_EQ(antes, 2); // the hidden window counts too
    // Made after the first count, so the rise from 2 to 3 shows that the windows are counted
    // afresh at each call.
    QWidget c;
    c.setWindowTitle(QStringLiteral("clientes"));
    EXPECT_EQ(conta_janelas(QStringLiteral("Clientes")), 3);
    EXPECT_EQ(conta_janelas(QStringLiteral("fornecedores")), 0);
}

TEST(Funcoes, RunningProcessesAndComputerName)
{
    // This test program itself is running.
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // Upper-cased so that the match succeeds only if case is ignored.
    EXPECT_TRUE(processo_em_execucao(self.toUpper()));
    EXPECT_FALSE(processo_em_execucao(QStringLiteral("nenhum_programa_com_este_nome_xyz")));
    // gethostname() need not terminate a name it cuts short; the zeroed array and the size less
    // one keep the last byte zero.
    char host[256] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(nome_computador(), QString::fromLocal8Bit(host));
}

// Makes a temporary folder the current one for the length of a test. TearDown() runs before the
// members are destroyed, so the process has left the folder by the time QTemporaryDir removes it.
class DailyLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = QDir::currentPath();
        // A fatal failure here keeps the test body from running, so no log lands in the folder the
        // tests were started from.
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
    }
    void TearDown() override { QDir::setCurrent(previous); }
    QTemporaryDir dir;
    QString previous;
};

TEST_F(DailyLogTest, WritesOnlyWhenTheSettingIsSim)
{
    // A fixed moment with one-digit day, month, hour, minute and second, so that missing zero
    // padding would show in the file name or the line.
    const QDateTime manha(QDate(2026, 3, 5), QTime(8, 4, 9));
    grava_log_diario(QStringLiteral("NAO"), QStringLiteral("nfe"), QStringLiteral("ignorado"), manha);
    // The setting is tested before anything touches the disk, so not even the folder appears.
    EXPECT_FALSE(QDir(dir.path()).exists(QStringLiteral("logs")));

    grava_log_diario(QStringLiteral("SIM"), QStringLiteral("nfe"), QStringLiteral("Enviando lote"), manha);
    // 08:04:09 plus 61 seconds is 08:05:10 on the same day, hence the same file.
    grava_log_diario(QStringLiteral("SIM"), QStringLiteral("nfe"), QStringLiteral("Autorizado"), manha.addSecs(61));
    grava_log_diario(QStringLiteral("SIM"), QStringLiteral("nfe"), QStringLiteral("Outro dia"), manha.addDays(1));
    QFile f(dir.filePath(QStringLiteral("logs/nfe_05032026.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Comparing the whole content also proves that the refused line and the next day's line are
    // not in this file.
    EXPECT_EQ(f.readAll(), QByteArray("08:04:09 - Enviando lote\n08:05:10 - Autorizado\n"));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("logs/nfe_06032026.txt"))));

    // A folder where the file should be: the error reaches the caller.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("logs/erro_05032026.txt")));
    EXPECT_THROW(grava_log_diario(QStringLiteral("SIM"), QStringLiteral("erro"), QStringLiteral("x"), manha), FuncoesError);

    // A full disk takes the line only when the file is flushed: that is an error too, not a line written.
    if (QFileInfo::exists(QStringLiteral("/dev/full"))) {
        // Through the link the open succeeds, so this exercises the check after the write, where
        // the folder above exercised the one at the open.
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), dir.filePath(QStringLiteral("logs/cheio_05032026.txt"))));
        EXPECT_THROW(grava_log_diario(QStringLiteral("SIM"), QStringLiteral("cheio"), QStringLiteral("x"), manha), FuncoesError);
    }
}

namespace {

// Returns one entry of a zip archive, which is what a spreadsheet file is, from the standard
// output of `unzip -p`. The arguments go as a list, with no shell to quote for. If the program
// cannot be started the result is empty, so callers check for that before looking inside.
QByteArray unzipEntry(const QString& file, const QString& entry)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, entry});
    p.waitForFinished();
    return p.readAllStandardOutput();
}

} // namespace

TEST(Funcoes, ExportsADatasetToASheet)
{
    using kiv::platform::db::FieldType;
    kiv::platform::db::MemDataset ds;
    // Labels differ from field names, so the search for "Código" below shows which of the two
    // heads the column.
    ds.addField(QStringLiteral("codigo"), FieldType::Integer).setDisplayLabel(QStringLiteral("Código"));
    ds.addField(QStringLiteral("nome"), FieldType::String, 40).setDisplayLabel(QStringLiteral("Nome do cliente"));
    ds.createDataset();
    FakeDialogService dialogs;
    QStringList abertos;
    // Stands in for the desktop: it notes the path and reports success without starting a program.
    const auto abrir = [&](const QString& p) {
        abertos << p;
        return true;
    };
    EXPECT_TRUE(exporta_excel(ds, dialogs, abrir).isEmpty()); // nothing for an empty dataset
    EXPECT_TRUE(abertos.isEmpty());

    const QStringList nomes{QStringLiteral("ANA"), QStringLiteral("BRUNO"), QStringLiteral("CÉLIA")};
    // Three records and the row of labels make four rows in the sheet.
    for (int i = 0; i < nomes.size(); ++i) {
        ds.append();
        ds.fieldByName(QStringLiteral("codigo")).setAsInteger(i + 1);
        ds.fieldByName(QStringLiteral("nome")).setAsString(nomes[i]);
        ds.post();
    }
    // Leaves the cursor on the last record; an export that started from the current one would
    // write a single record.
    ds.last();
    const QString file = exporta_excel(ds, dialogs, abrir);
    ASSERT_FALSE(file.isEmpty());
    EXPECT_EQ(abertos, QStringList{file});
    // Others on the machine see neither the folder nor the file.
    const QFileDevice::Permissions grupoEOutros = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // The mask keeps only the group and other bits, and none may be set.
    EXPECT_EQ(QFile::permissions(file) & grupoEOutros, QFileDevice::Permissions());
    EXPECT_EQ(QFile::permissions(QFileInfo(file).absolutePath()) & grupoEOutros, QFileDevice::Permissions());
    // The file must sit in a folder of its own, not straight in the shared temporary one.
    EXPECT_NE(QFileInfo(file).absolutePath(), QDir::tempPath());
    EXPECT_EQ(QFileInfo(QFileInfo(file).absolutePath()).ownerId(), ::getuid());
    EXPECT_TRUE(dialogs.calls().isEmpty());
    const QByteArray sheet = unzipEntry(file, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QString strings = QString::fromUtf8(unzipEntry(file, QStringLiteral("xl/sharedStrings.xml")));
    ASSERT_FALSE(sheet.isEmpty());
    for (int r = 1; r <= 4; ++r)
        EXPECT_TRUE(sheet.contains(QByteArray("<row r=\"" + QByteArray::number(r) + "\""))) << r;
    // A fifth row would mean a record written twice or a blank one added.
    EXPECT_FALSE(sheet.contains("<row r=\"5\""));
    EXPECT_TRUE(sheet.contains("<c r=\"A4\"")); // the third record, though the dataset stood on it
    EXPECT_TRUE(sheet.contains("<cols>"));
    // The texts are looked for in the shared strings, since the sheet's cells refer to them by
    // index.
    for (const QString& s : QStringList{QStringLiteral("Código"), QStringLiteral("Nome do cliente"), nomes[0], nomes[2]})
        EXPECT_TRUE(strings.contains(s)) << s.toStdString();
    QFile::remove(file);

    // No program to open it.
    EXPECT_TRUE(exporta_excel(ds, dialogs, [](const QString&) { return false; }).isEmpty());
    // The earlier exports raised no dialog, so this one call belongs to the opener that returned
    // false.
    ASSERT_EQ(dialogs.calls().size(), 1);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Erro ao gerar o arquivo, verifique se o excel está instalado corretamente"));
}
