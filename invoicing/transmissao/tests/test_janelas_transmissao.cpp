// The transmission windows as the program's registry opens them: the voiding window's defaults and refusals,
// the NFC-e error dialog's choices and the sandbox status chooser.
#include "app/JanelasPrograma.h"
#include "invoicing/transmissao/TransmissaoNFCe.h"
#include "invoicing/transmissao/ui/DanfeDaChave.h"
#include "invoicing/transmissao/ui/JanelasTransmissao.h"
#include "invoicing/transmissao/ui/TDMFaturamento.h"
#include "fiscal/nfe/danfe/TZUDaNFeDANFEFR.h"
#include "fiscal/nfe/document/TNFeXmlReader.h"
#include "fiscal/nfe/document/tests/NFeFixtures.h"
#include "fiscal/nfe/document/TNFeXmlWriter.h"
#include "fiscal/nfe/webservices/TNotasFiscais.h"
#include "invoicing/transmissao/ui/TfrmNfce_Erro.h"
#include "fiscal/base/TZUDaDFe.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/net/testing/FakeSmtpServer.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/ConfiguraComponentes.h"
#include "shell/testing/BancoTeste.h"
#include "fiscal/nfe/webservices/TZUDaNFe.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace kiv;
using namespace kiv::invoicing::transmissao;
using namespace kiv::invoicing::transmissao::ui;

namespace {

// A program in miniature: test database, recorded dialogs, secret protector and the window
// registry filled as the real program fills it. The order of members matters, since protector
// takes its path from banco.dir and the context refers to banco, dialogs and protector; all three
// must exist before it and outlive it.
struct Programa {
    shell::testing::BancoTeste banco {QStringLiteral("janelas_transmissao")};
    platform::ui::testing::FakeDialogService dialogs;
    platform::crypto::SecretProtector protector {banco.dir.path() + QLatin1Char('/')};
    shell::ui::MenuJanelas janelas;
    // Tests reach into this after registration to set componentes, and do so before asking for the
    // window that needs it.
    std::unique_ptr<programa::ContextoJanelas> contexto;

    Programa()
    {
        contexto = std::make_unique<programa::ContextoJanelas>(programa::ContextoJanelas {
            *banco.dm, dialogs, protector, banco.dir.path() + QLatin1Char('/'), banco.dir.path(), {}, {}, {}, {}, {}, {}});
        // Registers the windows by class name; instancia then hands them out under that name.
        programa::registraJanelasPrograma(janelas, *contexto);
    }
};

TEST(JanelasTransmissao, VoidingWindowDefaultsAndTheFirstMissingField)
{
    Programa p;
    // The registry returns a general dialog pointer. The cast gives null if the name is unknown or
    // leads to another class, and the assertion stops the test before it is used.
    auto* w = dynamic_cast<TfrmInutilizacao_Num*>(p.janelas.instancia(QStringLiteral("TfrmInutilizacao_Num")));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Inutilização de Numeração"));
    EXPECT_EQ(w->edtModelo->text(), QStringLiteral("55"));
    EXPECT_EQ(w->edtSerie->text(), QStringLiteral("001"));
    w->edtAno->setText(QStringLiteral("26"));
    // Clears a default that was already there. With model 55 still in place and the year and both
    // numbers filled, the series is the first field found missing.
    w->edtSerie->clear();
    w->edtNumIni->setText(QStringLiteral("10"));
    w->edtNumFim->setText(QStringLiteral("12"));
    // Calls the handler directly, so the dialog need not be shown and no event loop is needed.
    w->btnEnviarClick();
    ASSERT_EQ(p.dialogs.calls().size(), 1);
    EXPECT_EQ(p.dialogs.calls().first().text, QStringLiteral("Campo série obrigatório"));
    // The window is kept: what was typed stays for the next showing.
    EXPECT_EQ(p.janelas.instancia(QStringLiteral("TfrmInutilizacao_Num")), w);
    // The same pointer comes back with the year still typed, so a window must not count on
    // starting blank when it is opened again.
    EXPECT_EQ(w->edtAno->text(), QStringLiteral("26"));
}

TEST(JanelasTransmissao, EventWindowsRefuseWithoutADocument)
{
    Programa p;
    for (const char* classe : {"TfrmNF_Cancelamento", "TfrmCarta_Correcao"}) {
        SCOPED_TRACE(classe);
        // Both classes share the one dialog recorder; without this the second would see two calls.
        p.dialogs.clear();
        QDialog* w = p.janelas.instancia(QString::fromLatin1(classe));
        ASSERT_TRUE(w);
        // The two windows are handled alike through the object names btnEnviar and mmoMotivo, so
        // renaming either widget breaks this test at run time, not at compile time.
        auto* enviar = w->findChild<QPushButton*>(QStringLiteral("btnEnviar"));
        ASSERT_TRUE(enviar);
        // The reason has 27 characters, above the minimum of 15 for a cancellation, so the refusal
        // must be about the missing document and not about the text.
        w->findChild<QPlainTextEdit*>(QStringLiteral("mmoMotivo"))->setPlainText(QStringLiteral("Erro na digitacao do pedido"));
        enviar->click();
        ASSERT_EQ(p.dialogs.calls().size(), 1);
        EXPECT_EQ(p.dialogs.calls().first().text, QStringLiteral("Selecione uma nota antes"));
    }
    // Checks that the name is known without creating the window.
    EXPECT_TRUE(p.janelas.registrada(QStringLiteral("TfrmGera_NFe")));
}

TEST(JanelasTransmissao, TransmissionWindowShowsInHomologationAndNeedsADocument)
{
    Programa p;
    shell::ComponentesPrograma componentes;
    // Must come before instancia, as the window works on these components.
    p.contexto->componentes = &componentes;
    // Starts from production so that the change to homologation on showing can be seen.
    componentes.ZUDaNFe1->Configuracoes().WebServices().Ambiente = fiscal::TZUDaTipoAmbiente::taProducao;
    auto* w = dynamic_cast<TfrmGera_NFe*>(p.janelas.instancia(QStringLiteral("TfrmGera_NFe")));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Gera NFe"));
    w->FormShow();
    EXPECT_EQ(componentes.ZUDaNFe1->Configuracoes().WebServices().Ambiente, fiscal::TZUDaTipoAmbiente::taHomologacao)
        << "showing the window sets homologation; only Transmitir sets it from the setting";
    EXPECT_TRUE(w->btnTransmitir->isEnabled());
    // The batch is still empty, which ends in a message and in NaoEnviada, with the button enabled
    // again so that the user can retry.
    w->btnTransmitirClick();
    ASSERT_EQ(p.dialogs.calls().size(), 1);
    EXPECT_EQ(p.dialogs.calls().first().text, QStringLiteral("ERRO: Nenhuma NF-e adicionada ao Lote"));
    EXPECT_EQ(w->ultimoDesfecho, std::optional<DesfechoNFe>(DesfechoNFe::NaoEnviada));
    EXPECT_TRUE(w->btnTransmitir->isEnabled());

    // A document the authority's rules take and no certificate at this workstation: the message says what is
    // missing and where to set it up, without the component's own names.
    fiscal::nfe::TNFe& doc = componentes.ZUDaNFe1->NotasFiscais().Add().NFe;
    fiscal::nfe::testing::NormalComSTeIPI(doc);
    fiscal::nfe::testing::ComoAAutoridadeAceita(doc);
    // The document's own environment has to agree with the one the window has set on the
    // component.
    doc.Ide.tpAmb = fiscal::TZUDaTipoAmbiente::taHomologacao;
    // The schemas the program ships and its XML library, as the start-up sets them: the note is checked against
    // them before it is signed.
    auto& conf = componentes.ZUDaNFe1->Configuracoes();
    conf.Arquivos().setPathSchemas(qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/schemas/nfe/PL_010_V1.30/"));
    conf.Geral().setSSLXmlSignLib(fiscal::TSSLXmlSignLib::xsLibXml2);
    // Drops the empty-batch message, so first() below is the message of this second attempt.
    p.dialogs.clear();
    w->btnTransmitirClick();
    ASSERT_FALSE(p.dialogs.calls().isEmpty());
    EXPECT_EQ(p.dialogs.calls().first().text,
              QStringLiteral("Erro ao transmitir NFe: "
                             "Nenhum certificado digital configurado nesta estação: cadastre-o em Extras > Configurações Locais,"
                             " aba \"Certificados\"."));
}

// Drives two modal dialogs, the error dialog of the NFC-e and the status chooser, and checks what
// each gives back for its buttons and for being dismissed.
TEST(JanelasTransmissao, NfceErrorDialogCarriesTheChoice)
{
    struct Caso {
        const char* nome;
        const char* botao;  // empty: closed with the close box
        const char* escolha;
    };
    const Caso casos[] = {
        {"retry", "btn1", kTentarNovamente},
        {"ticket", "btn2", kImprimirTicket},
        {"close box", "", ""},
    };
    // One dialog serves all the cases. The close box comes last, after the ticket button, so a
    // choice left over from the previous showing would be caught: it must give an empty string.
    TfrmNfce_Erro w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Erro"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // escolha blocks in its own event loop until the dialog closes, so the click has to be
        // queued before the call. The timer fires once that loop runs, and the references captured
        // stay valid because escolha has not returned yet.
        QTimer::singleShot(0, &w, [&] {
            EXPECT_EQ(w.mmo1->toPlainText(), QStringLiteral("Falha na conexão com a sefaz verifique sua internet."));
            if (c.botao[0])
                w.findChild<QPushButton*>(QString::fromLatin1(c.botao))->click();
            else
                w.close();
        });
        EXPECT_EQ(w.escolha(QStringLiteral("Falha na conexão com a sefaz verifique sua internet.")),
                  QString::fromLatin1(c.escolha));
    }

    TfrmNf_Status st;
    EXPECT_EQ(st.cbb1->currentText(), QStringLiteral("AUTORIZADA"));
    QTimer::singleShot(0, &st, [&] {
        st.cbb1->setCurrentIndex(1);
        st.btnOK->click();
    });
    EXPECT_EQ(st.escolha(), std::optional<QString>(QStringLiteral("DENEGADA")));
    // The second entry is still selected from the previous showing, yet Cancel gives nullopt and
    // not DENEGADA.
    QTimer::singleShot(0, &st, [&] { st.btnCancelar->click(); });
    EXPECT_EQ(st.escolha(), std::nullopt);
}

// "Imprimir NF": the authorised XML from the document folder, or the one the user picks; one not
// authorised, or none, only says so.
TEST(JanelasTransmissao, DanfeOfAnAuthorisedInvoiceByItsKey)
{
    Programa p;
    const QString pasta = p.banco.dir.path() + QLatin1Char('/');
    {
        // The inner block closes the file at its end, so the settings are on disk before
        // TDMFaturamento is given the path.
        QFile ini(pasta + QStringLiteral("conf.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // CAMINHO_DFE makes the temporary folder the document folder, under which the invoices sit
        // in nfe/. LASER1 is the printer name the preview must end up with.
        ini.write(QStringLiteral("[GERAL]\nCAMINHO_DFE=%1\n[NFE]\nIMPRESSORA=LASER1\n").arg(pasta).toUtf8());
    }
    ASSERT_TRUE(QDir(pasta).mkpath(QStringLiteral("nfe")));
    QFile modelo(QString::fromLocal8Bit(qgetenv("KIV_SOURCE_DIR")) + QStringLiteral("/fiscal/nfe/document/tests/data/nfe_icms_regime_normal.xml"));
    ASSERT_TRUE(modelo.open(QIODevice::ReadOnly));
    fiscal::nfe::TNFe nfe;
    fiscal::nfe::TNFeXmlReader r(&nfe);
    r.Arquivo = QString::fromUtf8(modelo.readAll());
    ASSERT_TRUE(r.LerXml());
    // The Id of an NF-e is "NFe" followed by the 44-digit key; dropping three characters leaves
    // the key, which also names the file.
    const QString chave = nfe.infNFe.ID.mid(3);
    // Writes the sample invoice with a protocol of the given status, 100 for authorised and 110
    // for denied. The reason text says authorised in both cases, so a refusal has to come from the
    // code and not from the words.
    const auto grava = [&](int cStat, const QString& arquivo) {
        nfe.procNFe.chNFe = chave;
        nfe.procNFe.nProt = QStringLiteral("135260000012345");
        nfe.procNFe.cStat = cStat;
        nfe.procNFe.xMotivo = QStringLiteral("Autorizado o uso da NF-e");
        nfe.procNFe.dhRecbto = QDateTime(QDate(2026, 3, 10), QTime(10, 5));
        nfe.procNFe.tpAmb = fiscal::TZUDaTipoAmbiente::taHomologacao;
        fiscal::nfe::TNFeXmlWriter w(nfe);
        w.GerarXml();
        QFile f(arquivo);
        // Inside a lambda a failed assertion leaves the lambda alone; the test goes on and fails
        // at the later checks.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(w.Xml());
    };

    shell::ComponentesPrograma componentes;
    componentes.danfe->PastaModelos() = QString::fromLocal8Bit(qgetenv("KIV_SOURCE_DIR")) + QStringLiteral("/resources");
    QStringList previas;
    // Takes the place of the preview window and keeps the page count of each document, so the size
    // of previas is the number of previews made.
    componentes.danfe->Saida().previsualizar = [&](platform::report::ReportDocument& doc, const QString&) {
        previas << QString::number(doc.pageCount());
    };
    TDMFaturamento dm(p.banco.dm->dmgeral->UniConnection1, componentes, pasta + QStringLiteral("conf.ini"));
    QStringList mensagens;
    QString escolhido;
    int escolhas = 0;
    EscolhasDanfe e;
    e.mensagem = [&](const QString& t) { mensagens << t; };
    // escolhido is captured by reference: changing it between calls changes what the user picks,
    // and an empty string is a cancelled pick.
    e.escolheArquivo = [&] {
        ++escolhas;
        return escolhido;
    };

    // In the folder and authorised: the preview, on the local NF-e printer, taxes per item.
    grava(100, pasta + QStringLiteral("nfe/") + chave + QStringLiteral("-nfe.xml"));
    imprimeDanfeDaChave(dm, chave, e);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'|').toStdString();
    ASSERT_EQ(previas.size(), 1);
    EXPECT_NE(previas.first(), QStringLiteral("0"));
    EXPECT_EQ(componentes.danfe->Impressora, QStringLiteral("LASER1"));
    EXPECT_TRUE(componentes.danfe->ExibeTotalTributosItem);
    // With the file in the folder the user is not asked for one.
    EXPECT_EQ(escolhas, 0);

    // Not in the folder: the user is told and picks the file; a denied one is refused.
    QFile::remove(pasta + QStringLiteral("nfe/") + chave + QStringLiteral("-nfe.xml"));
    escolhido = pasta + QStringLiteral("outra.xml");
    // Saved under an unrelated name outside nfe/, so it can be reached through the pick and not by
    // the key.
    grava(110, escolhido);
    imprimeDanfeDaChave(dm, chave, e);
    EXPECT_EQ(mensagens, (QStringList {QStringLiteral("Nota não localizada na pasta, localize o xml manualmente"),
                                       QStringLiteral("Nota não autorizada")}));
    // No second preview: the denied invoice was read but not shown.
    EXPECT_EQ(previas.size(), 1);

    // The pick cancelled: nothing is loaded.
    mensagens.clear();
    escolhido.clear();
    imprimeDanfeDaChave(dm, chave, e);
    EXPECT_EQ(mensagens.last(), QStringLiteral("Nota não localizada"));
    // One pick for the denied file and one for the cancelled dialog; the counter runs across the
    // whole test.
    EXPECT_EQ(escolhas, 2);
    EXPECT_EQ(previas.size(), 1);
}

TEST(JanelasTransmissao, TheInvoiceMailGoesOverTheProgramsMailSettings)
{
    Programa p;
    // The two company names differ so that the From header checked at the end shows which one is
    // used: the trade name.
    p.banco.sql("insert into empresa (razaosocial, fantasia) values ('LOJA MODELO LTDA', 'LOJA MODELO')");
    platform::net::testing::FakeSmtpServer smtp;
    shell::ComponentesPrograma componentes;
    TDMFaturamento dm(p.banco.dm->dmgeral->UniConnection1, componentes, p.banco.dir.filePath(QStringLiteral("conf.ini")));
    ASSERT_TRUE(dm.ZUDaNFe1.MAIL) << "without a mail component every invoice e-mail fails";
    // The settings as the settings window leaves them when the message goes, not when the module was made.
    componentes.email.host = QStringLiteral("127.0.0.1");
    // The fake server chooses its port, so it is read from there and not fixed.
    componentes.email.porta = smtp.port();
    componentes.email.remetente = QStringLiteral("nfe@loja.com.br");
    fiscal::TZUDaMail& mail = *dm.ZUDaNFe1.MAIL;
    mail.Clear();
    mail.AddAddress(QStringLiteral("maria@cliente.com"));
    mail.setSubject(QStringLiteral("NFE"));
    mail.setBody(QString(), QStringLiteral("NFE enviada por LOJA MODELO"));
    mail.Send();
    ASSERT_EQ(smtp.mails().size(), 1);
    // The sender is checked twice: the bare address in the SMTP envelope here, and the address
    // with the company's name in the message header next.
    EXPECT_EQ(smtp.mails().first().mailFrom, QByteArray("<nfe@loja.com.br>"));
    EXPECT_TRUE(smtp.mails().first().data.contains("From: \"LOJA MODELO\" <nfe@loja.com.br>"))
        << smtp.mails().first().data.left(400).toStdString();
}

// Shows a loaded invoice without sending it, then follows the page picture through three wheel
// steps and a PDF export.
TEST(JanelasTransmissao, TransmissionPreviewShowsEveryPageZoomsWithTheWheelAndExportsWhatItShows)
{
    Programa p;
    shell::ComponentesPrograma componentes;
    p.contexto->componentes = &componentes;
    componentes.danfe->PastaModelos() = qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources");
    fiscal::nfe::NotaFiscal& nota = componentes.ZUDaNFe1->NotasFiscais().Add();
    // The document is filled before FormShow, because showing the window builds the preview from
    // it.
    fiscal::nfe::testing::NormalComSTeIPI(nota.NFe);
    auto* w = dynamic_cast<TfrmGera_NFe*>(p.janelas.instancia(QStringLiteral("TfrmGera_NFe")));
    ASSERT_TRUE(w);
    w->FormShow();
    ASSERT_GE(w->relatorio().pageCount(), 1);
    // The watermark is looked for among all text items of the first page, as its position there is
    // of no interest.
    bool marca = false;
    for (const auto& item : w->relatorio().renderPage(0).items)
        marca = marca || item.text.contains(QStringLiteral("Pré visualização de NFE, não tem valor fiscal"));
    EXPECT_TRUE(marca) << "the preview carries the watermark";
    EXPECT_TRUE(componentes.danfe->MarcaDaguaMSG.isEmpty()) << "and the printer's watermark is cleared after it";
    // Width at the starting zoom of 1.0, the measure for the larger and smaller pictures below.
    const int largura = w->imgPagina->pixmap().width();
    EXPECT_GT(largura, 0);

    // Sends a wheel event straight to the viewport, where Qt delivers it for a scroll area. 120 is
    // one notch of a usual wheel, up when positive. sendEvent returns after the event is handled,
    // so zoom can be read at once.
    const auto roda = [w](int passo) {
        QWidget* area = w->frxPreview1->viewport();
        QWheelEvent e(QPointF(10, 10), area->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, passo), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area, &e);
    };
    roda(120);
    EXPECT_DOUBLE_EQ(w->zoom(), 1.05);
    EXPECT_GT(w->imgPagina->pixmap().width(), largura);
    roda(-120);
    roda(-120);
    // A notch changes the zoom by 0.05: 1.05 after one up, then 1.00 and 0.95 after two down. The
    // comparison allows for rounding in the last digits.
    EXPECT_DOUBLE_EQ(w->zoom(), 0.95);
    EXPECT_LT(w->imgPagina->pixmap().width(), largura);

    const QString nome = p.banco.dir.filePath(QStringLiteral("danfe"));
    // The name is given without an extension; the export adds .pdf, as the file opened below
    // shows.
    w->escolheArquivo = [nome] { return nome; };
    w->btnExportarClick();
    QFile pdf(nome + QStringLiteral(".pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF-"));
    EXPECT_TRUE(p.dialogs.calls().isEmpty());
    w->escolheArquivo = [] { return QString(); };
    // Closed before it is removed, since Windows does not delete an open file. It has to be gone,
    // or the check after the cancelled dialog would find the first export.
    pdf.close();
    QFile::remove(nome + QStringLiteral(".pdf"));
    w->btnExportarClick();
    EXPECT_FALSE(QFile::exists(nome + QStringLiteral(".pdf"))) << "a cancelled dialog writes nothing";
}

} // namespace
