// The first day's test services as a person runs them: what they put beside the program while they run, the
// authority the program is given answering on their addresses, and the program folder as it was once they end.
#include "fiscal/nfse/testing/FakeServidorMunicipal.h"
#include "platform/ini/CertificateListFile.h"
#include "platform/net/HttpError.h"
#include "platform/net/HttpsClient.h"
#include "platform/xml/XmlDocument.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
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

// The services started on `servicos` (and beside `programa` when given), once they say they are up.
bool inicia(QProcess& p, const QStringList& argumentos)
{
    p.start(qEnvironmentVariable("KIV_SERVICOS_TESTE"), argumentos);
    if (!p.waitForStarted())
        return false;
    QByteArray saida;
    while (!saida.contains('\n') && p.waitForReadyRead(30000))
        saida += p.readAllStandardOutput();
    EXPECT_TRUE(saida.contains("Serviços de teste no ar")) << saida.toStdString() << p.readAllStandardError().toStdString();
    return saida.contains("Serviços de teste no ar");
}

// The text at a path of local names below `no`.
QString em(platform::xml::XmlNode no, std::initializer_list<const char*> caminho)
{
    for (const char* passo : caminho)
        no = no ? no.childByLocalName(QByteArrayView(passo)) : no;
    return no ? no.text() : QStringLiteral("(ausente)");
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
    ASSERT_TRUE(inicia(p, {servicos.path(), QStringLiteral("--pasta-programa"), programa.path(), QStringLiteral("--horas"),
                           QStringLiteral("1")}));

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
    const auto depois = platform::CertificateListFile::read(programa.filePath(QStringLiteral("certificados.ini")), QDate::currentDate());
    ASSERT_EQ(depois.size(), 1) << "no entry of the test certificate is left";
    EXPECT_EQ(depois.at(0).caminho, anterior.caminho);
}

// The national API's stand-in makes each DPS into its NFS-e as the API does: the issuer, the taker and the service
// as sent, the municipality by its name, the tax and the net value worked out from the values sent.
TEST(ServicosDeTeste, ANfseAutorizadaEDaDpsRecebida)
{
    QTemporaryDir raiz;
    const QDir servicos(raiz.filePath(QStringLiteral("servicos")));
    QProcess p;
    ASSERT_TRUE(inicia(p, {servicos.path(), QStringLiteral("--municipio"), QStringLiteral("4314902"), QStringLiteral("--nome-municipio"),
                           QStringLiteral("Porto Alegre"), QStringLiteral("--uf"), QStringLiteral("RS"), QStringLiteral("--horas"),
                           QStringLiteral("1")}));
    const QString tabela = QString::fromUtf8(le(servicos.filePath(QStringLiteral("ZUDaNFSeXServicos.ini"))));
    const QString gerar = QRegularExpression(QStringLiteral("HomGerarNFSe=(\\S+)")).match(tabela).captured(1);
    ASSERT_FALSE(gerar.isEmpty()) << tabela.toStdString();
    platform::net::HttpsOptions opcoes;
    opcoes.clientPfx = le(servicos.filePath(QStringLiteral("certificado-a1.pfx")));
    opcoes.clientPfxPassword = "senha-teste";
    opcoes.caFile = servicos.filePath(QStringLiteral("autoridades.pem"));

    struct Caso {
        const char* nome;
        const char* tpRetISSQN;
        const char* vTotalRet;
        const char* vLiq;
    };
    // 300,00 of service, 50,00 unconditional and 10,00 conditional discount, 5 % ISS on 250,00, 3,00 income tax withheld.
    const Caso casos[] = {
        {"ISS withheld by the taker", "2", "15.50", "224.50"},
        {"ISS not withheld", "1", "3.00", "237.00"},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ++n;
        const QString dps = QStringLiteral(
            "<DPS xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.01\"><infDPS Id=\"DPS43149022112223330001810000100000000000000%1\">"
            "<tpAmb>2</tpAmb><dhEmi>2026-12-31T08:00:00-03:00</dhEmi><verAplic>Kiv</verAplic><serie>1</serie><nDPS>%1</nDPS>"
            "<dCompet>2026-12-31</dCompet><tpEmit>1</tpEmit><cLocEmi>4314902</cLocEmi><prest><CNPJ>11222333000181</CNPJ>"
            "<fone>5133334444</fone><email>oficina@exemplo.com.br</email><regTrib><opSimpNac>1</opSimpNac><regEspTrib>0</regEspTrib>"
            "</regTrib></prest><toma><CPF>12345678909</CPF><xNome>Maria da Silva</xNome></toma><serv><locPrest>"
            "<cLocPrestacao>4314902</cLocPrestacao></locPrest><cServ><cTribNac>140101</cTribNac><xDescServ>Revisão do veículo"
            "</xDescServ></cServ></serv><valores><vServPrest><vServ>300.00</vServ></vServPrest><vDescCondIncond>"
            "<vDescIncond>50.00</vDescIncond><vDescCond>10.00</vDescCond></vDescCondIncond><trib><tribMun><tribISSQN>1</tribISSQN>"
            "<tpRetISSQN>%2</tpRetISSQN><pAliq>5.00</pAliq></tribMun><tribFed><vRetIRRF>3.00</vRetIRRF></tribFed><totTrib>"
            "<indTotTrib>0</indTotTrib></totTrib></trib></valores></infDPS></DPS>")
                                .arg(n)
                                .arg(QLatin1String(c.tpRetISSQN));
        const QByteArray corpo = QJsonDocument(QJsonObject {{QStringLiteral("dpsXmlGZipB64"),
                                                             fiscal::nfse::testing::FakeServidorMunicipal::documentoNacional(dps)}})
                                     .toJson(QJsonDocument::Compact);
        const auto r = platform::net::HttpsClient(opcoes).send(
            {"POST", gerar + QStringLiteral("/nfse"), corpo, {{"Content-Type", "application/json"}}});
        ASSERT_EQ(r.status, 201) << r.body.constData();
        const auto doc = platform::xml::XmlDocument::parse(
            fiscal::nfse::testing::FakeServidorMunicipal::lerDocumentoNacional(r.body, "nfseXmlGZipB64"));
        const platform::xml::XmlNode inf = doc.root().childByLocalName(QByteArrayView("infNFSe"));
        const QStringList obtido {em(inf, {"xLocEmi"}),           em(inf, {"xLocPrestacao"}),        em(inf, {"cLocIncid"}),
                                  em(inf, {"emit", "CNPJ"}),      em(inf, {"emit", "fone"}),         em(inf, {"emit", "email"}),
                                  em(inf, {"valores", "vBC"}),    em(inf, {"valores", "pAliqAplic"}), em(inf, {"valores", "vISSQN"}),
                                  em(inf, {"valores", "vTotalRet"}), em(inf, {"valores", "vLiq"}),
                                  em(inf, {"DPS", "infDPS", "toma", "xNome"})};
        const QStringList esperado {QStringLiteral("Porto Alegre"), QStringLiteral("Porto Alegre"), QStringLiteral("4314902"),
                                    QStringLiteral("11222333000181"), QStringLiteral("5133334444"),
                                    QStringLiteral("oficina@exemplo.com.br"), QStringLiteral("250.00"), QStringLiteral("5.00"),
                                    QStringLiteral("12.50"), QString::fromLatin1(c.vTotalRet), QString::fromLatin1(c.vLiq),
                                    QStringLiteral("Maria da Silva")};
        EXPECT_EQ(obtido, esperado);
        // The service's national description, from the federal list's item 14.01.
        EXPECT_TRUE(em(inf, {"xTribNac"}).startsWith(QStringLiteral("Lubrificacao, limpeza"))) << em(inf, {"xTribNac"}).toStdString();
        // A provider issuing its own DPS sends no name: none is made up for it.
        EXPECT_EQ(em(inf, {"emit", "xNome"}), QStringLiteral("(ausente)"));
    }
    ::kill(static_cast<pid_t>(p.processId()), SIGINT);
    ASSERT_TRUE(p.waitForFinished(30000));
}
