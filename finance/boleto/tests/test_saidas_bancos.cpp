// Every bank's output against the digests taken of it (saidas_bancos.txt): boleto fields, remittances,
// returns read, code tables and the PDF's text. The digests were taken once from the code as it stood
// before the banks' layouts were shared out; a difference names the bank and the section.

#include "SaidasBancos.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QMap<QString, QString> esperados()
{
    QMap<QString, QString> m;
    QFile f(QString::fromLocal8Bit(qgetenv("KIV_SOURCE_DIR")) + QStringLiteral("/finance/boleto/tests/saidas_bancos.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return m;
    for (const QByteArray& l : f.readAll().split('\n')) {
        const QList<QByteArray> p = l.trimmed().split(' ');
        if (p.size() == 3)
            m.insert(QString::fromLatin1(p[0] + ' ' + p[1]), QString::fromLatin1(p[2]));
    }
    return m;
}

class SaidasBancos : public ::testing::TestWithParam<int> {};

TEST_P(SaidasBancos, IguaisAsGuardadas)
{
    static const QMap<QString, QString> guardados = esperados();
    ASSERT_FALSE(guardados.isEmpty()) << "saidas_bancos.txt";
    const auto tipo = saidas::TZUDaTipoCobranca(GetParam());
    const QMap<QString, QString> s = saidas::secoes(tipo);
    for (auto it = s.cbegin(); it != s.cend(); ++it) {
        const QString chave = QString::number(GetParam()) + u' ' + it.key();
        SCOPED_TRACE(chave.toStdString());
        ASSERT_TRUE(guardados.contains(chave));
        EXPECT_EQ(saidas::hashDe(it.value()), guardados.value(chave)) << it.value().left(4000).toStdString();
    }
}

// Every collection type but none (0), to the last one.
INSTANTIATE_TEST_SUITE_P(Todos, SaidasBancos, ::testing::Range(1, int(saidas::TZUDaTipoCobranca::cobBancoAsaas) + 1));

} // namespace
