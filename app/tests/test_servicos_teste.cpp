// The first day's test services as a person runs them: what they put beside the program while they run, the
// authority the program is given answering on their addresses, and the program folder as it was once they end.
#include "platform/ini/CertificateListFile.h"
#include "platform/net/HttpError.h"
#include "platform/net/HttpsClient.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <csignal>

using namespace kiv;

namespace {

QByteArray le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void grava(const QString& caminho, const QByteArray& conteudo)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

} // namespace

TEST(ServicosDeTeste, ApontamOProgramaEnquantoRodamEDevolvemAPastaComoEstava)
{
    QTemporaryDir raiz;
    const QDir servicos(raiz.filePath(QStringLiteral("servicos")));
    const QDir programa(raiz.filePath(QStringLiteral("bin")));
    ASSERT_TRUE(programa.mkpath(QStringLiteral(".")));
    // The shop's own addresses file and an earlier certificate stay the shop's.
    grava(programa.filePath(QStringLiteral("ZUDaNFeServicos.ini")), "[NFe_SP_P]\r\nproprio=1\r\n");
    platform::CertificateEntry anterior;
    anterior.nome = QStringLiteral("A1 da loja");
    anterior.caminho = QStringLiteral("/loja/a1.pfx");
    anterior.validade = QDate(2030, 1, 1);
    platform::CertificateListFile::write(programa.filePath(QStringLiteral("certificados.ini")), {anterior});

    QProcess p;
    p.start(qEnvironmentVariable("KIV_SERVICOS_TESTE"),
            {servicos.path(), QStringLiteral("--pasta-programa"), programa.path(), QStringLiteral("--horas"), QStringLiteral("1")});
    ASSERT_TRUE(p.waitForStarted());
    QByteArray saida;
    while (!saida.contains('\n') && p.waitForReadyRead(30000))
        saida += p.readAllStandardOutput();
    ASSERT_TRUE(saida.contains("Serviços de teste no ar")) << saida.toStdString() << p.readAllStandardError().toStdString();

    // The NF-e addresses beside the program name the service that answers, and only the authority the program is
    // given, with the shop's certificate, gets it to answer.
    const QString tabela = QString::fromUtf8(le(programa.filePath(QStringLiteral("ZUDaNFeServicos.ini"))));
    const QString status = QRegularExpression(QStringLiteral("\\[NFe_SP_H\\][^\\[]*?NfeStatusServico_4\\.00=(\\S+)")).match(tabela).captured(1);
    ASSERT_FALSE(status.isEmpty()) << tabela.left(200).toStdString();
    EXPECT_FALSE(le(programa.filePath(QStringLiteral("ZUDaNFSeXServicos.ini"))).isEmpty());
    const QString autoridades = servicos.filePath(QStringLiteral("autoridades.pem"));
    platform::net::HttpsOptions opcoes;
    opcoes.clientPfx = le(servicos.filePath(QStringLiteral("certificado-a1.pfx")));
    opcoes.clientPfxPassword = "senha-teste";
    const QByteArray pedido =
        "<soap12:Envelope xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body>"
        "<nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\"><consStatServ versao=\"4.00\""
        " xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ></consStatServ>"
        "</nfeDadosMsg></soap12:Body></soap12:Envelope>";
    const platform::net::HttpRequest envio {"POST", status, pedido, {{"Content-Type", platform::net::kSoap12ContentType}}};
    {
        // The machine's own authorities alone do not hold the services'.
        platform::net::HttpsOptions semAutoridade = opcoes;
        semAutoridade.caFile = QStringLiteral("/etc/ssl/certs/ca-certificates.crt");
        EXPECT_THROW(platform::net::HttpsClient(semAutoridade).send(envio), platform::net::HttpError);
    }
    opcoes.caFile = autoridades;
    EXPECT_TRUE(platform::net::HttpsClient(opcoes).send(envio).body.contains("<cStat>107</cStat>"));

    const auto lista = platform::CertificateListFile::read(programa.filePath(QStringLiteral("certificados.ini")), QDate::currentDate());
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista.at(0).caminho, anterior.caminho);
    EXPECT_EQ(lista.at(1).caminho, servicos.absoluteFilePath(QStringLiteral("certificado-a1.pfx")));

    // Ctrl+C: the shop's file back as it was, the test services' files gone from beside the program.
    ::kill(static_cast<pid_t>(p.processId()), SIGINT);
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(le(programa.filePath(QStringLiteral("ZUDaNFeServicos.ini"))), QByteArray("[NFe_SP_P]\r\nproprio=1\r\n"));
    EXPECT_FALSE(QFile::exists(programa.filePath(QStringLiteral("ZUDaNFSeXServicos.ini"))));
    EXPECT_FALSE(QFile::exists(autoridades)) << "the program started afterwards trusts the machine's authorities only";
}
