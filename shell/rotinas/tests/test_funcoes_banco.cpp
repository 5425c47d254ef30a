// The shared routines that read the database or send e-mail, against a real PostgreSQL with the
// shipped structure and a local SMTP server.
#include "platform/net/SmtpClient.h"
#include "platform/net/testing/FakeSmtpServer.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/DataModules.h"
#include "shell/rotinas/uFuncoes.h"
#include "shell/testing/ModulosTeste.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

using namespace kiv::shell;
using kiv::platform::net::SmtpClient;
using kiv::platform::net::SmtpSettings;
using kiv::platform::net::testing::FakeSmtpServer;
using kiv::platform::ui::testing::FakeDialogService;

namespace {

// Runs the routines through the data module that the base fixture provides and compares the
// results with rows the test inserted or with what the server answers directly. The routines work
// on queries kept in that module, so calls within a test share their state, and several are
// repeated to show that nothing of the earlier one remains. Mail goes to a fake server on the
// loopback address, whose list of received messages is then inspected.
class FuncoesBancoTest : public kiv::shell::testing::ModulosTeste {
protected:
    FuncoesBancoTest() : ModulosTeste(QStringLiteral("funcoes")) {}
    // Dereferences `dm` unchecked, so it is for use once the fixture is set up.
    Tdmgeral& geral() { return *dm->dmgeral; }
};

} // namespace

TEST_F(FuncoesBancoTest, ServerDateAndTime)
{
    EXPECT_EQ(data_servidor(geral()).toString(Qt::ISODate), value("select current_date"));
    // localtime(0) has no fraction of a second, which the "HH:mm:ss" pattern could not read.
    const QTime antes = QTime::fromString(value("select localtime(0)"), QStringLiteral("HH:mm:ss"));
    const QTime hora = hora_servidor(geral());
    // secsTo() gives 0 when either time is invalid, which would pass the tolerance below.
    ASSERT_TRUE(hora.isValid());
    // The two times come from separate statements, so a few seconds may lie between them; secsTo()
    // is signed, hence the absolute value.
    EXPECT_LE(std::abs(antes.secsTo(hora)), 5) << hora.toString().toStdString();
}

TEST_F(FuncoesBancoTest, SettingsByCode)
{
    // Doubled quotes stand for one inside an SQL literal: the third code is stored as x' or '1.
    sql("insert into configuracao (codigo, valor, descricao) values ('C001', 'SIM', 'a'), ('C002', 'NAO', 'b'),"
        " ('x'' or ''1', 'INJETADO', 'c')");
    EXPECT_EQ(le_configuracao(geral(), QStringLiteral("C002")), QStringLiteral("NAO"));
    EXPECT_EQ(le_configuracao(geral(), QStringLiteral("C001")), QStringLiteral("SIM"));
    // Nothing here separates a missing code from one whose value is empty: QString() equals any
    // empty text.
    EXPECT_EQ(le_configuracao(geral(), QStringLiteral("C999")), QString());
    EXPECT_EQ(le_configuracao(geral(), QStringLiteral("c001")), QString()); // the code is matched exactly
    // A quote in the code is only a character of the code.
    EXPECT_EQ(le_configuracao(geral(), QStringLiteral("x' or '1")), QStringLiteral("INJETADO"));
    // No such code exists, so any value returned would mean the text had been read as a condition.
    EXPECT_EQ(le_configuracao(geral(), QStringLiteral("C' or '1")), QString());
}

TEST_F(FuncoesBancoTest, IbgeCode)
{
    // Canoas is in both states with different codes, so a match by name alone could return 9999999
    // for RS.
    sql("insert into uf_ibge (id_uf_ibge, uf, sigla, codigo) values (43, 'Rio Grande do Sul', 'RS', '43'),"
        " (42, 'Santa Catarina', 'SC', '42');"
        "insert into municipio_ibge (id_uf_ibge, municipio, codigo) values (43, 'Porto Alegre', '4314902'),"
        " (43, 'Canoas', '4304606'), (42, 'Florianópolis', '4205407'), (42, 'Canoas', '9999999')");
    int consultas = 0;
    // For calls that must settle without the look-up: it counts its uses, and its refusal would
    // leave the code empty.
    const ConsultaMunicipio nunca = [&](int, const QString&) {
        ++consultas;
        return false;
    };
    // Starts as junk, so a result that was never assigned would show.
    QString codigo = QStringLiteral("lixo");
    busca_codigo_ibge(geral(), QStringLiteral("RS"), QStringLiteral("Canoas"), codigo, nunca);
    EXPECT_EQ(codigo, QStringLiteral("4304606")); // the state's own Canoas
    busca_codigo_ibge(geral(), QStringLiteral("XX"), QStringLiteral("Canoas"), codigo, nunca);
    // The code found by the previous call must be cleared, not carried over.
    EXPECT_EQ(codigo, QString());
    EXPECT_EQ(consultas, 0); // unknown state: no window

    // Misspelt city: the look-up sees only the state's municipalities; cancelling gives nothing.
    int idVisto = 0;
    QStringList vistos;
    // The very query the routine filters, so the callbacks see what a look-up window would see.
    auto& municipios = geral().qryMunicipio_Ibge;
    const ConsultaMunicipio cancela = [&](int id, const QString& nome) {
        idVisto = id;
        vistos << nome;
        for (municipios.first(); !municipios.eof(); municipios.next())
            vistos << municipios.fieldByName(QStringLiteral("municipio")).asString();
        return false;
    };
    busca_codigo_ibge(geral(), QStringLiteral("RS"), QStringLiteral("Porto Alegr"), codigo, cancela);
    EXPECT_EQ(codigo, QString());
    EXPECT_EQ(idVisto, 43);
    // First the name as typed, then the rows in the query's name order. Florianópolis and the
    // second Canoas are missing because the filter holds state 43 only.
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("Porto Alegr"), QStringLiteral("Canoas"), QStringLiteral("Porto Alegre")}));
    EXPECT_FALSE(municipios.isActive());

    // Keeps the look-up's contract: the wanted row is left current, and true is returned only if
    // it was found.
    const ConsultaMunicipio escolhe = [&](int, const QString&) {
        return municipios.locate(QStringLiteral("municipio"), QStringLiteral("Porto Alegre"));
    };
    busca_codigo_ibge(geral(), QStringLiteral("RS"), QStringLiteral("porto alegre"), codigo, escolhe);
    EXPECT_EQ(codigo, QStringLiteral("4314902"));
    // The next call sees every state again.
    busca_codigo_ibge(geral(), QStringLiteral("SC"), QStringLiteral("Florianópolis"), codigo, nunca);
    EXPECT_EQ(codigo, QStringLiteral("4205407"));
}

TEST_F(FuncoesBancoTest, EmailThroughTheMailComponent)
{
    // The two names differ so that the From header shows which one is used.
    sql("insert into empresa (razaosocial, fantasia) values ('Comercial Ltda', 'Loja Exemplo')");
    FakeSmtpServer server;
    SmtpSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = server.port();
    s.fromAddress = QStringLiteral("vendas@loja.com.br");
    s.timeoutMs = 5000;
    const SmtpClient ZUDaMail1(s);
    FakeDialogService dialogs;
    const QString anexo = dir.filePath(QStringLiteral("boleto.pdf"));
    QFile f(anexo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4");
    // Closed before sending, so the bytes are in the file when the attachment is read.
    f.close();

    envia_email(geral(), ZUDaMail1, dialogs, QStringLiteral("Cliente@Exemplo.COM"), QStringLiteral("BOLETO DO PEDIDO 12"),
                QStringLiteral("<b>Olá</b>"), {anexo});
    // envia_email returns nothing and reports failure only by dialog, so an empty list means it
    // was sent; otherwise the texts are printed.
    EXPECT_TRUE(dialogs.calls().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
    ASSERT_EQ(server.mails().size(), 1);
    const auto mail = server.mails().first();
    EXPECT_EQ(mail.mailFrom, "<vendas@loja.com.br>");
    EXPECT_EQ(mail.rcptTo, QList<QByteArray>{"<cliente@exemplo.com>"});
    EXPECT_TRUE(mail.data.contains("Subject: Boleto do Pedido 12\r\n")) << mail.data.toStdString();
    EXPECT_TRUE(mail.data.contains("From: \"Loja Exemplo\" <vendas@loja.com.br>\r\n"));
    EXPECT_TRUE(mail.data.contains("filename=\"boleto.pdf\""));

    // A second message carries nothing of the first.
    envia_email(geral(), ZUDaMail1, dialogs, QStringLiteral("outro@exemplo.com"), QStringLiteral("x"), QStringLiteral("y"), {});
    ASSERT_EQ(server.mails().size(), 2);
    EXPECT_EQ(server.mails()[1].rcptTo, QList<QByteArray>{"<outro@exemplo.com>"});
    EXPECT_FALSE(server.mails()[1].data.contains("boleto.pdf"));

    // Nobody listening: the reason in a message box.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0 and bind() picks a free one. getsockname() reads it back, and
    // closing the socket leaves a port number with no listener.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    ::close(fd);
    SmtpSettings fora = s;
    fora.port = ntohs(addr.sin_port);
    envia_email(geral(), SmtpClient(fora), dialogs, QStringLiteral("a@b.com"), QStringLiteral("x"), QStringLiteral("y"), {});
    // Both sends above raised no dialog, so the single call is this failure.
    ASSERT_EQ(dialogs.calls().size(), 1);
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("Falha ao enviar o e-mail: "))) << dialogs.last().text.toStdString();
    EXPECT_EQ(server.mails().size(), 2);
}
