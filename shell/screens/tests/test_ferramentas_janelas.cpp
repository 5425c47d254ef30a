// The about, support, news and certificate windows.
#include "platform/db/MemDataset.h"
#include "platform/db/MySqlConnection.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/screens/TfrmEscolhe_Certificado.h"
#include "shell/screens/TfrmNoticias.h"
#include "shell/screens/TfrmSobre.h"
#include "shell/screens/TfrmSuporte.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace kiv::shell;
using kiv::platform::ui::testing::FakeDialogService;

namespace {

// Presses both update buttons for each situation and compares either the alert or the exact list
// of services called. The station button must work only away from the database server, the server
// button only on it, and neither while the agent is running.
TEST(Sobre, UpdatesOnlyWhereTheyBelong)
{
    struct Caso {
        const char* nome;
        const char* servidor;
        bool agente;
        const char* estacao;     // alert of "Atualizar estação", "" when it goes on
        const char* servidorMsg; // alert of "Atualizar servidor", "" when it goes on
    };
    // The machine counts as the server when the database host is localhost or its own name. The
    // second case gives CAIXA01 against a computer named caixa01, so letter case must not matter.
    const Caso casos[] = {
        {"no servidor", "localhost", false, "Opção apenas para as estações", ""},
        {"no servidor pelo nome", "CAIXA01", false, "Opção apenas para as estações", ""},
        {"na estacao", "servidor-loja", false, "", "Opção apenas para o servidor"},
        {"agente aberto", "servidor-loja", true, "Kiv aberto", "Kiv aberto"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        FakeDialogService dialogs;
        // Collects the service calls in order, so comparing the list checks both what ran and in
        // which sequence.
        QStringList feito;
        ServicosSobre s;
        s.versao = [] { return QStringLiteral("2.1.20261221"); };
        s.processo_em_execucao = [&](const QString& t) {
            EXPECT_EQ(t, QStringLiteral("Kiv_servidor"));
            return c.agente;
        };
        s.servidor_banco = [&] { return QString::fromLatin1(c.servidor); };
        s.nome_computador = [] { return QStringLiteral("caixa01"); };
        s.inicia_atualizador = [&] { feito << QStringLiteral("estacao"); };
        s.baixaAtualizador = [&] { feito << QStringLiteral("baixa"); };
        s.executa_atualizador_baixado = [&] { feito << QStringLiteral("executa"); };
        s.encerra = [&] { feito << QStringLiteral("encerra"); };
        TfrmSobre w(dialogs, s);
        w.FormShow();
        EXPECT_EQ(w.lblVersao->text(), QStringLiteral("2.1.20261221"));
        w.btnAtualizar_EstacaoClick();
        // Looks at the first character: an empty text means that no alert is expected and the
        // update goes on.
        if (*c.estacao) {
            EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.estacao));
        } else {
            EXPECT_EQ(feito, (QStringList{QStringLiteral("estacao"), QStringLiteral("encerra")}));
            EXPECT_FALSE(w.btnAtualizar_Estacao->isEnabled());
        }
        // Both records are emptied so the server button is judged only by what it does itself.
        feito.clear();
        dialogs.clear();
        w.FormShow();
        w.btnAtualizar_ServidorClick();
        if (*c.servidorMsg) {
            EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.servidorMsg));
            EXPECT_TRUE(feito.isEmpty());
        } else {
            // Order matters here: the updater is downloaded, then started, and the program ends
            // only after that.
            EXPECT_EQ(feito, (QStringList{QStringLiteral("baixa"), QStringLiteral("executa"), QStringLiteral("encerra")}));
        }
    }
}

// The download step reports the bad signature by throwing. The exception must come out of the
// click, and neither starting the updater nor ending the program may follow; both hooks set the
// same flag, so either one would show.
TEST(Sobre, FailedSignatureStartsNothing)
{
    FakeDialogService dialogs;
    bool executou = false;
    ServicosSobre s;
    // localhost makes this machine the server, so the click gets past that check and reaches the
    // download.
    s.servidor_banco = [] { return QStringLiteral("localhost"); };
    s.baixaAtualizador = [] { throw std::runtime_error("assinatura inválida"); };
    s.executa_atualizador_baixado = [&] { executou = true; };
    s.encerra = [&] { executou = true; };
    TfrmSobre w(dialogs, s);
    EXPECT_THROW(w.btnAtualizar_ServidorClick(), std::runtime_error);
    EXPECT_FALSE(executou);
}

// Checks the order of download, signature check and start. The program runs only when it is there
// and signed; otherwise whatever is on disk is deleted.
TEST(Suporte, RemoteSupportRunsOnlyWhenSigned)
{
    struct Caso {
        const char* nome;
        bool existe;
        bool baixaFalha;
        bool assinado;
        const char* esperado;
    };
    // The third case has a valid signature and still expects no start, because the download failed
    // and there is no file. In the fourth the file was already there, so nothing is downloaded,
    // and the failed signature gets it deleted.
    const Caso casos[] = {
        {"baixado e assinado", false, false, true, "baixa executa"},
        {"ja existe e assinado", true, false, true, "executa"},
        {"download falha em silencio", false, true, true, "baixa apaga"},
        {"assinatura falha", true, false, false, "apaga"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        FakeDialogService dialogs;
        QStringList feito;
        // Stands for the file on disk: the download and delete hooks change it, so a later
        // question gets the current answer and not the case's starting value.
        bool existe = c.existe;
        ServicosSuporte s;
        s.existe_programa = [&] { return existe; };
        s.baixa_programa = [&] {
            feito << QStringLiteral("baixa");
            // Thrown before existe is set, as a download that leaves no file.
            if (c.baixaFalha)
                throw std::runtime_error("sem rede");
            existe = true;
        };
        s.apaga_programa = [&] {
            feito << QStringLiteral("apaga");
            existe = false;
        };
        s.assinatura_valida = [&] { return c.assinado; };
        s.executa_programa = [&] { feito << QStringLiteral("executa"); };
        TfrmSuporte w(dialogs, s);
        w.btn1Click();
        EXPECT_EQ(feito.join(QLatin1Char(' ')), QString::fromLatin1(c.esperado));
        // Only the bad signature tells the user something; the failed download stays silent,
        // although it starts nothing either.
        EXPECT_EQ(dialogs.calls().size(), c.assinado ? 0 : 1);
    }
}

// The message travels as a query parameter, so its spaces must arrive as plus signs.
TEST(Suporte, ChatLinkCarriesTheText)
{
    FakeDialogService dialogs;
    QString aberto;
    ServicosSuporte s;
    s.enderecoChat = QStringLiteral("https://chat.kiv.example/suporte");
    s.abre_link = [&](const QString& u) { aberto = u; };
    TfrmSuporte w(dialogs, s);
    w.img3Click();
    EXPECT_EQ(aberto, QStringLiteral("https://chat.kiv.example/suporte?text=Preciso+de+ajuda+com+o+Kiv"));
}

// The connection is never opened, so showing the window must give the fallback text instead of an
// error.
TEST(Noticias, WithoutTheCentralDatabase)
{
    kiv::platform::db::MySqlConnection central;
    TfrmNoticias w(central);
    w.FormShow();
    EXPECT_EQ(w.mmo1->toPlainText(), QStringLiteral("Sem Internet"));
}

// The caller learns the choice through the dataset it passed in: after selecting, the current row
// is the chosen certificate; after Fechar, the dataset is closed and there is no current row to
// take by mistake.
TEST(EscolheCertificado, FecharLeavesNoCurrentCertificate)
{
    kiv::platform::db::MemDataset cds;
    cds.addField(QStringLiteral("certificado"), kiv::platform::db::FieldType::String, 60);
    cds.addField(QStringLiteral("senha"), kiv::platform::db::FieldType::String, 255);
    cds.addField(QStringLiteral("nome"), kiv::platform::db::FieldType::String, 60);
    cds.addField(QStringLiteral("validade"), kiv::platform::db::FieldType::Date);
    cds.addField(QStringLiteral("url"), kiv::platform::db::FieldType::String, 250);
    cds.addField(QStringLiteral("caminho"), kiv::platform::db::FieldType::String, 250);
    cds.createDataset();
    for (const char* s : {"AAA", "BBB"}) {
        cds.append();
        cds.fieldByName(QStringLiteral("certificado")).setAsString(QString::fromLatin1(s));
        cds.post();
    }
    TfrmEscolhe_Certificado w(cds);
    w.FormShow();
    // Moves back to AAA, because the loop above left the last appended row, BBB, as the current
    // one.
    cds.first();
    w.btnSelecionarClick();
    EXPECT_EQ(w.modalResult(), kiv::platform::ui::ModalResult::Ok);
    EXPECT_EQ(cds.fieldByName(QStringLiteral("certificado")).asString(), QStringLiteral("AAA"));
    w.btnFecharClick();
    EXPECT_FALSE(cds.isActive());
}

} // namespace
