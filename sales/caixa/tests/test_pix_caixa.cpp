// The cash-desk PIX window from the program's registry, against a local provider: the charge, its QR
// code, the poll until paid, the print of the code.
#include "app/JanelasPrograma.h"
#include "payments/pix/TDMPix.h"
#include "payments/pix/TZUDaBRCode.h"
#include "payments/pix/TZUDaPixEndPoint.h"
#include "sales/caixa/ui/TfrmCaixa_Pix.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/report/Report.h"
#include "shell/MenuPrincipal.h"
#include "shell/ui/MenuJanelas.h"
#include "shell/uPermissoes.h"
#include "shell/ui/testing/TesteCadastro.h"
#include "payments/pix/tests/ProvedorTeste.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>

using namespace kiv;
using namespace kiv::payments::pix::testes;

namespace {

ScriptedReply json(int codigo, const QByteArray& corpo) { return {codigo, corpo, {{"Content-Type", "application/json"}}}; }

class CaixaPix : public shell::ui::testing::TesteCadastro {
protected:
    void SetUp() override
    {
        abreBanco(QStringLiteral("caixa_pix"));
        sql("delete from empresa; insert into empresa (fantasia, cidade, uf, cep) values ('LOJA', 'Porto Alegre', 'RS',"
            " '90010-000');"
            "insert into pix (nome, banco, ambiente, exibicao, chavepix, clientid)"
            " values ('SICREDI', 'SICREDI', 'HOMOLOGACAO', 'TELA', '12345678909', 'cliente')");
        protector = std::make_unique<platform::crypto::SecretProtector>(banco->dir.path() + QLatin1Char('/'));
        (void)protector->createSiteKey();
        sql(QStringLiteral("update pix set clientsecret = '%1'")
                .arg(protector->protect(QStringLiteral("segredo"), platform::crypto::SecretKind::DatabaseValue)));
        auto& geral = *dm->dmgeral;
        contexto = std::make_unique<programa::ContextoJanelas>(programa::ContextoJanelas{
            *dm, dialogs, *protector, banco->dir.path() + QLatin1Char('/'), banco->dir.path(),
            [&geral](const QString& codigo, const QString& coluna) {
                return shell::tem_permissao(geral.qryPermissao, codigo, coluna);
            },
            {}, {}, {}, {}, {}});
        janelas = std::make_unique<shell::ui::MenuJanelas>();
        programa::registraJanelasPrograma(*janelas, *contexto);
        w = dynamic_cast<sales::caixa::ui::TfrmCaixa_Pix*>(janelas->instancia(QStringLiteral("TfrmCaixa_Pix")));
        ASSERT_NE(w, nullptr);
        // The account's bank, reached on this machine.
        payments::pix::TZUDaPSPSicredi& sicredi = w->dmPix().ZUDaPSPSicredi1;
        sicredi.URLProducao = sicredi.URLHomologacao = server.url(QStringLiteral("/")).chopped(1);
        sicredi.Http().options().caFile = pki().caFile;
        sicredi.SetPFX(pki().client.pfx(kSenhaPfx));
        sicredi.SetSenhaPFX(kSenhaPfx);
        w->dmPix().ZUDaPixCD1.ValidarCopiaEColaAtivo = false;  // the local answers carry no signed location
        w->imprime = [this](platform::report::Report& r, bool preview, const QString& impressora) {
            r.prepare();
            impressos << QStringLiteral("%1 %2").arg(preview ? QStringLiteral("preview") : QStringLiteral("direto"), impressora);
        };
        w->edtValor->setText(QStringLiteral("12,50"));
        w->FormShow();
    }
    void TearDown() override
    {
        janelas.reset();
        contexto.reset();
        fechaBanco();
    }
    QJsonObject corpo(int n) const { return QJsonDocument::fromJson(server.requests().at(n).body).object(); }

    FakeHttpsServer server{pki().server.certificate, pki().server.key, true};
    std::unique_ptr<platform::crypto::SecretProtector> protector;
    std::unique_ptr<programa::ContextoJanelas> contexto;
    std::unique_ptr<shell::ui::MenuJanelas> janelas;
    sales::caixa::ui::TfrmCaixa_Pix* w = nullptr;
    QStringList impressos;
};

} // namespace

TEST_F(CaixaPix, ChargeQrCodeAndPollUntilPaid)
{
    EXPECT_EQ(w->cbbPsp->currentText(), QStringLiteral("SICREDI"));
    EXPECT_FALSE(w->imgQrCode->isVisible());
    server.enqueue(token("tok", 3600));
    // No code in the answer: the window builds it from the location and the receiver.
    server.enqueue(json(201, R"({"txid":"abcdefghijklmnopqrstuvwxyz123","location":"pix.example.com/qr/v2/9d36",)"
                             R"("status":"ATIVA"})"));
    w->btnGerarClick();
    ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    const QJsonObject pedido = corpo(1);
    EXPECT_EQ(server.requests().at(1).method, QByteArray("POST"));
    EXPECT_EQ(pedido.value(u"chave").toString(), QStringLiteral("12345678909"));
    EXPECT_EQ(pedido.value(u"calendario").toObject().value(u"expiracao").toInt(), 3600);
    EXPECT_EQ(pedido.value(u"valor").toObject().value(u"original").toString(), QStringLiteral("12.50"));
    EXPECT_EQ(w->edtStatus->text(), QStringLiteral("Gerado"));
    EXPECT_EQ(w->edtTxid->text(), QStringLiteral("abcdefghijklmnopqrstuvwxyz123"));
    payments::pix::TZUDaPIXQRCodeDinamico codigo;
    codigo.SetAsString(w->mmCopiaECola->toPlainText());
    EXPECT_EQ(codigo.URL(), QStringLiteral("pix.example.com/qr/v2/9d36"));
    EXPECT_EQ(codigo.MerchantName(), QStringLiteral("LOJA"));
    EXPECT_TRUE(impressos.isEmpty());  // "TELA" prints nothing

    // The painted code reads back as the copy-and-paste text.
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("qr.png"));
    ASSERT_TRUE(w->qrCode().scaled(w->qrCode().size() * 8).save(png));
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png});
    ASSERT_TRUE(zbar.waitForFinished(20000));
    EXPECT_EQ(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), w->mmCopiaECola->toPlainText());

    w->btnContinuarClick();
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Alerta"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Pagamento ainda não foi efetuado"));
    EXPECT_EQ(w->modalResult(), platform::ui::ModalResult::None);

    server.enqueue(json(500, R"({"title":"Indisponível","detail":"Tente de novo"})"));
    w->tmrConsulta.trigger();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Erro ao consultar cobrança\nIndisponível\nTente de novo"));
    server.enqueue(json(200, R"({"txid":"abcdefghijklmnopqrstuvwxyz123","status":"ATIVA"})"));
    w->tmrConsulta.trigger();
    EXPECT_EQ(w->edtStatus->text(), QStringLiteral("Gerado"));
    server.enqueue(json(200, R"({"txid":"abcdefghijklmnopqrstuvwxyz123","status":"CONCLUIDA",)"
                             R"("pix":[{"endToEndId":"E1","valor":"12.50"}]})"));
    w->tmrConsulta.trigger();
    EXPECT_EQ(w->edtStatus->text(), QStringLiteral("Aprovado"));
    EXPECT_EQ(w->modalResult(), platform::ui::ModalResult::Ok);
    EXPECT_TRUE(w->tmrConsulta.isEnabled());
    const auto& paga = w->dmPix().ZUDaPixCD1.PSP()->epCob().CobCompleta;
    EXPECT_EQ(paga.array("pix")[0].text("endToEndId"), QStringLiteral("E1"));
    EXPECT_EQ(server.requests().last().path, QByteArray("/api/v2/cob/abcdefghijklmnopqrstuvwxyz123"));
}

TEST_F(CaixaPix, PrintsTheCodeOncePerChargeWhenTheAccountSaysSo)
{
    sql("update pix set exibicao = 'IMPRESSORA'");
    QFile conf(banco->dir.filePath(QStringLiteral("conf.ini")));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("[NFCE]\r\nPREVIEW=1\r\nIMPRESSORA=BOBINA\r\n");
    conf.close();
    // The template delivered beside the program.
    ASSERT_TRUE(QDir(banco->dir.path()).mkpath(QStringLiteral("relatorios/caixa")));
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/relatorios/caixa/pix.fr3"),
                            banco->dir.filePath(QStringLiteral("relatorios/caixa/pix.fr3"))));
    w->FormShow();
    server.enqueue(token("tok", 3600));
    server.enqueue(json(201, R"({"txid":"t1t1t1t1t1t1t1t1t1t1t1t1t1","pixCopiaECola":"000201","status":"ATIVA"})"));
    // A refused charge still prints (nothing changes on screen).
    server.enqueue(json(400, R"({"title":"Erro","detail":"Chave"})"));
    w->btnGerarClick();
    w->btnGerarClick();
    EXPECT_EQ(impressos, (QStringList{QStringLiteral("direto BOBINA"), QStringLiteral("direto BOBINA")}));
    EXPECT_EQ(w->mmCopiaECola->toPlainText(), QStringLiteral("000201"));
    w->btnCancelarClick();
    EXPECT_EQ(w->modalResult(), platform::ui::ModalResult::Cancel);
}
