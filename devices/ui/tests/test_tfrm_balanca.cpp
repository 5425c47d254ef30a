// The scale load-file screen on a test database: the products with a short barcode exported to the
// chosen model's files, the rows whose code is no number listed and left out, the refusals shown.
#include "devices/ui/JanelasDevices.h"
#include "devices/ui/TfrmBalanca.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/TDMExtra.h"
#include "shell/testing/BancoTeste.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kiv;
using devices::ui::TfrmBalanca;
using platform::ui::testing::DialogKind;

namespace {

// The members are destroyed in reverse order, so the window goes first, while the dialogs and the
// database it refers to still exist. Keep w last.
struct Tela {
    shell::testing::BancoTeste banco {QStringLiteral("balanca_tela")};
    platform::ui::testing::FakeDialogService dialogs;
    QTemporaryDir pasta;
    std::unique_ptr<TfrmBalanca> w;

    Tela()
    {
        // Of the six codes three pass the query: 45678, A1 and 4567. A1 fails the conversion to a
        // number, which leaves two items, QUEIJO MINAS and PAO.
        banco.sql("insert into marca (codigo, marca) values (1, 'ACME'), (2, 'OUTRA');"
                  "insert into produtos (id_produto, descricao) values (1, 'QUEIJO MINAS'), (2, 'PRESUNTO'), (3, 'MORTADELA'),"
                  " (4, 'PAO'), (5, 'SEM CODIGO');"
                  "insert into estoque (codigo, codigo_marca, preco_varejo, validade) values (1, 1, 12.5, 10), (2, 1, 39.9, 20),"
                  " (3, 1, 15.0, 15), (4, 2, 0.75, 1), (5, 1, 3, 0);"
                  // 45678 and a 13-digit code of the same brand; A1 is no number; a code of the other
                  // brand is not the stock row's; an empty code is not exported.
                  "insert into produtos_codigo_barras (id_produto, id_marca, codigo_barras) values"
                  " (1, 1, '45678'), (1, 1, '7891234567895'), (2, 1, 'A1'), (3, 2, '111'), (4, 2, '4567'), (5, 1, '')");
        // Stands in for the folder browser and checks the title it is given. It captures this, so
        // a Tela must not be copied or moved.
        std::function<std::optional<QString>(QWidget*, const QString&)> escolhe = [this](QWidget*, const QString& titulo) {
            EXPECT_EQ(titulo, QStringLiteral("Selecione o diretório onde serão gerados os arquivos:"));
            return std::optional<QString>(pasta.path());
        };
        w = std::make_unique<TfrmBalanca>(devices::ui::ServicosBalanca {dialogs, banco.dm->DMExtra->qryConsultas, escolhe});
    }

    // A missing file reads as empty, just like a file without content. Where the difference
    // matters, the tests ask for the file's existence or list the folder.
    QByteArray arquivo(const char* nome)
    {
        QFile f(pasta.filePath(QString::fromLatin1(nome)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST(TfrmBalanca, ControlsAsCreated)
{
    Tela t;
    EXPECT_EQ(t.w->windowTitle(), QStringLiteral("Balança"));
    // The count and the first and last names pin the order of the list, whose index is used as the
    // enum value.
    ASSERT_EQ(t.w->cbbModelo->count(), 11);
    EXPECT_EQ(t.w->cbbModelo->itemText(0), QStringLiteral("modFilizola"));
    EXPECT_EQ(t.w->cbbModelo->itemText(10), QStringLiteral("modTriunfoRdc429"));
    EXPECT_EQ(t.w->cbbModelo->currentIndex(), 0);
    EXPECT_TRUE(t.w->edtDiretorio->text().isEmpty());
    for (const char* nome : {"pgc1", "ts1", "ts2", "lbl1", "lbl2", "lblStatus", "pb1", "btnGerarArquivo", "btn4", "mmo1", "btnEscolherDiretorio"})
        EXPECT_NE(t.w->findChild<QWidget*>(QLatin1String(nome)), nullptr) << nome;
    // The picker of Tela answers with its temporary folder, which must land in the field.
    t.w->btnEscolherDiretorioClick();
    EXPECT_EQ(t.w->edtDiretorio->text(), t.pasta.path());
}

TEST(TfrmBalanca, ExportsTheProductsWithAShortCode)
{
    Tela t;
    // Placed before show() so that the check below proves the log is cleared by the showing.
    t.w->mmo1->setPlainText(QStringLiteral("antigo"));
    t.w->show();
    EXPECT_TRUE(t.w->mmo1->toPlainText().isEmpty());  // emptied on every showing
    t.w->cbbModelo->setCurrentIndex(int(devices::TZUDaCargaBalModelo::modToledoMGV6));
    t.w->edtDiretorio->setText(t.pasta.path());
    t.w->btnGerarArquivoClick();
    EXPECT_EQ(t.dialogs.last().text, QStringLiteral("Arquivo gerado com sucesso!"));
    // A1 is listed and left out instead of going to the scale as code 0.
    EXPECT_EQ(t.w->mmo1->toPlainText(), QStringLiteral("PRESUNTO"));
    const QList<QByteArray> itens = t.arquivo("ITENSMGV.TXT").split('\n');
    ASSERT_EQ(itens.size(), 3) << t.arquivo("ITENSMGV.TXT").constData();  // two records and the end
    QByteArrayList cabecas;
    for (const QByteArray& l : itens.mid(0, 2))
        cabecas << l.left(18);
    // The query has no order by, so the records may come in either order. In 010045678001250010
    // the parts are 01, 0, 045678, 001250 for 12.50 and 010 for ten days: 18 characters.
    std::sort(cabecas.begin(), cabecas.end());
    // Department 01, by weight, the code, the price to the cent, the shelf life.
    EXPECT_EQ(cabecas, (QByteArrayList {"010004567000075001", "010045678001250010"}));
    // The name is padded to 40 characters: 5 letters and 35 spaces.
    EXPECT_EQ(t.arquivo("DEPTO.TXT"), QByteArray("01GERAL") + QByteArray(35, ' ') + "\r\n");
    // This asks for existence because arquivo() could not tell a missing file from an empty one.
    EXPECT_FALSE(QFile::exists(t.pasta.filePath(QStringLiteral("Opecad.txt"))));
    EXPECT_EQ(t.w->lblStatus->text(), QStringLiteral("Terminado"));
    EXPECT_EQ(t.w->pb1->value(), 2);
    EXPECT_TRUE(t.w->btnGerarArquivo->isEnabled());
    // The scope guard has run by the time the click handler returns, so the window can generate
    // again.
    EXPECT_FALSE(t.w->gerando());

    // Filizola: the price in seven digits, the sector record of sector 1.
    t.w->cbbModelo->setCurrentIndex(0);
    // A second run on the same window, which also goes through the clearing of the product list.
    t.w->btnGerarArquivoClick();
    const QByteArray cad = t.arquivo("CADTXT.TXT");
    // The description is padded to 22 characters, then come 0001250 for 12.50 and 010 for ten
    // days.
    EXPECT_TRUE(cad.contains("045678PQUEIJO MINAS          0001250010")) << cad.constData();
    EXPECT_TRUE(t.arquivo("SETORTXT.TXT").startsWith("GERAL       "));
}

TEST(TfrmBalanca, NothingToExportAndErrors)
{
    Tela t;
    // The folder is never created. The error comes from GerarArquivos, after the rows were read,
    // and is shown as a message, not as an alert.
    t.w->edtDiretorio->setText(t.pasta.filePath(QStringLiteral("nao_existe")));
    t.w->btnGerarArquivoClick();
    EXPECT_EQ(t.dialogs.last().kind, DialogKind::Message);
    EXPECT_EQ(t.dialogs.last().text, QStringLiteral("Ocorreu o seguinte erro:\r\nDiretorio informado não existe!"));

    // At two decimals 10000 becomes 1000000, seven digits for a field of six; 9999.99 is the
    // largest price that fits. The window runs its query on every click, so the change is seen
    // without a new window.
    t.banco.sql("update estoque set preco_varejo = 10000 where codigo = 1");
    t.w->edtDiretorio->setText(t.pasta.path());
    t.w->cbbModelo->setCurrentIndex(int(devices::TZUDaCargaBalModelo::modToledoMGV5));
    t.w->btnGerarArquivoClick();
    EXPECT_EQ(t.dialogs.last().text, QStringLiteral("Ocorreu o seguinte erro:\r\nProduto 045678 QUEIJO MINAS: o preço 10000 não "
                                                    "cabe nas 6 posições do campo no arquivo de carga"));
    // PAO alone would have fitted, yet no file is left behind: one bad price stops the whole
    // export.
    EXPECT_TRUE(QDir(t.pasta.path()).entryList(QDir::Files).isEmpty());

    // With no codes the query is empty, so the run stops at the alert before reaching the export.
    t.banco.sql("delete from produtos_codigo_barras");
    t.w->btnGerarArquivoClick();
    EXPECT_EQ(t.dialogs.last().kind, DialogKind::Alert);
    EXPECT_EQ(t.dialogs.last().title, QStringLiteral("Alerta"));
    EXPECT_EQ(t.dialogs.last().text, QStringLiteral("Nenhum produto para gerar o arquivo"));
    EXPECT_FALSE(t.dialogs.last().acknowledge);
}

TEST(TfrmBalanca, RegisteredUnderItsClassName)
{
    Tela t;
    QString nome;
    std::function<std::unique_ptr<QDialog>()> fabrica;
    // The callback only stores the name and the factory; no window exists until fabrica() runs.
    // The services refer to t, so t has to outlive the window.
    devices::ui::registraJanelasDevices(
        [&](const QString& classe, std::function<std::unique_ptr<QDialog>()> f) {
            nome = classe;
            fabrica = std::move(f);
        },
        [&t] { return devices::ui::ServicosBalanca {t.dialogs, t.banco.dm->DMExtra->qryConsultas}; });
    EXPECT_EQ(nome, QStringLiteral("TfrmBalanca"));
    // The temporary unique_ptr lives until the end of the full expression, so the window still
    // exists during the cast and is destroyed right after the check.
    EXPECT_NE(dynamic_cast<TfrmBalanca*>(fabrica().get()), nullptr);
}

} // namespace
