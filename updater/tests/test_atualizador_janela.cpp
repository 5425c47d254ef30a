// The updater's window: it cannot be left by the user, says what stopped it, and asks before trying again
// when a file was in use.
#include "updater/TForm1.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kiv::updater;

TEST(JanelaAtualizador, SaysWhatStoppedItAndAsksBeforeTryingAgain)
{
    QTemporaryDir pasta;
    TForm1 w(pasta.path());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Atualização"));
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    QStringList avisos;
    w.avisa = [&](const QString& m) { avisos << m; };
    w.atualiza();
    EXPECT_EQ(avisos, QStringList{QStringLiteral("Arquivo ini local não encontrado")});
    EXPECT_EQ(w.result(), QDialog::Rejected);

    // A release that does not verify is reported, not tried again.
    int perguntas = 0;
    QFile f(QDir(pasta.path()).filePath(QStringLiteral("conf.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[GERAL]\nCAMINHO_SERVIDOR=/nao/existe\nASSINANTE_ATUALIZACAO=00\n");
    f.close();
    w.perguntaDeNovo = [&](const QString& m) {
        ++perguntas;
        EXPECT_TRUE(m.startsWith(QStringLiteral("A versão em")) || m.startsWith(QStringLiteral("Arquivo em uso")));
        return perguntas < 2;
    };
    avisos.clear();
    w.atualiza();
    EXPECT_EQ(perguntas, 0) << "a release that does not verify is not tried again";
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos.first().contains(QStringLiteral("não está assinada")));
}
