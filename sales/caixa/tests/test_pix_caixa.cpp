// The cash-desk PIX window from the program's registry, against a local provider over mutual TLS
// with the account's PFX and its password: the charge, its QR code, the poll until paid, the print
// of the code, no charge left payable, the journal and its settlement at the next start, the time-out.
#include "app/JanelasPrograma.h"
#include "payments/pix/TDMPix.h"
#include "payments/pix/TZUDaBRCode.h"
#include "payments/pix/TZUDaPixEndPoint.h"
#include "sales/caixa/DiarioPagamentos.h"
#include "sales/caixa/ui/JanelasPix.h"
#include "sales/caixa/ui/TfrmCaixa_Pix.h"
#include "sales/caixa/ui/TfrmCaixa_Pix_Recebidos.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/report/Report.h"
#include "shell/MenuPrincipal.h"
#include "shell/ui/MenuJanelas.h"
#include "shell/uPermissoes.h"
#include "shell/ui/testing/TesteCadastro.h"
#include "payments/pix/tests/ProvedorTeste.h"
#include "sales/caixa/BancoCaixa.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QElapsedTimer>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QJsonArray>
#include <algorithm>
#include <map>
#include <mutex>
#include <functional>
#include "shell/testing/BancoTeste.h"

using namespace kiv;
using namespace kiv::payments::pix::testes;
using kiv::platform::net::testing::RecordedRequest;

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
        // The account's certificate as the register keeps it: a PFX file and its protected password.
        const QString pfx = banco->dir.filePath(QStringLiteral("cliente.pfx"));
        QFile arquivo(pfx);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(pki().client.pfx(kSenhaPfx));
        arquivo.close();
        const auto protegido = [this](const QString& v) {
            return protector->protect(v, platform::crypto::SecretKind::DatabaseValue);
        };
        sql(QStringLiteral("update pix set clientsecret = '%1', arqcertificadopfx = '%2', senhacertificadopfx = '%3'")
                .arg(protegido(QStringLiteral("segredo")), pfx, protegido(QString::fromLatin1(kSenhaPfx))));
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
        w->dmPix().ZUDaPixCD1.ValidarCopiaEColaAtivo = false;  // the local answers carry no signed location
        w->imprime = [this](platform::report::Report& r, bool preview, const QString& impressora) {
            r.prepare();
            impressos << QStringLiteral("%1 %2").arg(preview ? QStringLiteral("preview") : QStringLiteral("direto"), impressora);
        };
        w->edtValor->setText(QStringLiteral("12,50"));
        w->contexto = sales::caixa::ContextoPix{QStringLiteral("CAIXA"), QStringLiteral("CAIXA-1-X"), 5807, 3, 1};
        // The txids the scripted answers name, in the order the window draws them.
        w->novoTxid = [this] { return txids.isEmpty() ? sales::caixa::novoTxidPix() : txids.takeFirst(); };
        w->FormShow();
    }
    void TearDown() override
    {
        janelas.reset();
        contexto.reset();
        fechaBanco();
    }
    QJsonObject corpo(int n) const { return QJsonDocument::fromJson(server.requests().at(n).body).object(); }
    // The requests after the token, as "METHOD path".
    QStringList pedidos(qsizetype desde = 0) const
    {
        QStringList out;
        const auto todos = server.requests();
        for (qsizetype i = desde; i < todos.size(); ++i)
            if (!todos.at(i).path.startsWith("/oauth"))
                out << QString::fromLatin1(todos.at(i).method + ' ' + todos.at(i).path);
        return out;
    }
    // The journal as "txid state end-to-end".
    QStringList diario()
    {
        QStringList out;
        for (const auto& l : sales::caixa::detalhe::linhas(dm->dmgeral->UniConnection1,
                                                           QStringLiteral("select txid, situacao, coalesce(end_to_end, '') as e"
                                                                          " from diario_pagamentos order by id_diario_pagamento")))
            out << QString(l.value(QStringLiteral("txid")) + u' ' + l.value(QStringLiteral("situacao")) + u' '
                           + l.value(QStringLiteral("e"))).trimmed();
        return out;
    }
    void cobrancaCriada(const char* txid)
    {
        txids << QString::fromLatin1(txid);
        server.enqueue(json(201, QByteArray(R"({"txid":")") + txid + R"(","pixCopiaECola":"000201)" + txid
                                     + R"(","status":"ATIVA"})"));
    }
    void situacao(const char* txid, const char* status, const char* e2e = nullptr)
    {
        QByteArray corpo = QByteArray(R"({"txid":")") + txid + R"(","status":")" + status + '"';
        if (e2e)
            corpo += QByteArray(R"(,"pix":[{"endToEndId":")") + e2e + R"(","valor":"12.50"}])";
        server.enqueue(json(200, corpo + '}'));
    }

    FakeHttpsServer server{pki().server.certificate, pki().server.key, true};
    std::unique_ptr<platform::crypto::SecretProtector> protector;
    std::unique_ptr<programa::ContextoJanelas> contexto;
    std::unique_ptr<shell::ui::MenuJanelas> janelas;
    sales::caixa::ui::TfrmCaixa_Pix* w = nullptr;
    QStringList impressos;
    QStringList txids;
};

} // namespace

TEST_F(CaixaPix, ChargeQrCodeAndPollUntilPaid)
{
    EXPECT_EQ(w->cbbPsp->currentText(), QStringLiteral("SICREDI"));
    EXPECT_FALSE(w->imgQrCode->isVisible());
    server.enqueue(token("tok", 3600));
    txids << QStringLiteral("abcdefghijklmnopqrstuvwxyz123");
    // No code in the answer: the window builds it from the location and the receiver.
    server.enqueue(json(201, R"({"txid":"abcdefghijklmnopqrstuvwxyz123","location":"pix.example.com/qr/v2/9d36",)"
                             R"("status":"ATIVA"})"));
    w->btnGerarClick();
    ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    const QJsonObject pedido = corpo(1);
    // Created under the program's own txid.
    EXPECT_EQ(server.requests().at(1).method, QByteArray("PUT"));
    EXPECT_EQ(server.requests().at(1).path, QByteArray("/api/v2/cob/abcdefghijklmnopqrstuvwxyz123"));
    EXPECT_EQ(pedido.value(u"chave").toString(), QStringLiteral("12345678909"));
    EXPECT_EQ(pedido.value(u"calendario").toObject().value(u"expiracao").toInt(), 3600);
    EXPECT_EQ(pedido.value(u"valor").toObject().value(u"original").toString(), QStringLiteral("12.50"));
    EXPECT_EQ(w->edtStatus->text(), QStringLiteral("Gerado"));
    EXPECT_EQ(w->edtTxid->text(), QStringLiteral("abcdefghijklmnopqrstuvwxyz123"));
    // The PFX from the register's file, opened with its stored password.
    EXPECT_FALSE(server.requests().at(1).clientCertificateDer.isEmpty());
    EXPECT_EQ(diario(), QStringList{QStringLiteral("abcdefghijklmnopqrstuvwxyz123 ATIVA")});
    EXPECT_EQ(value("select valor || ' ' || num_pedido || ' ' || num_caixa || ' ' || identificador from diario_pagamentos"),
              QStringLiteral("12.50 5807 3 CAIXA-1-X"));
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
    EXPECT_EQ(w->endToEnd(), QStringLiteral("E1"));
    EXPECT_EQ(diario(), QStringList{QStringLiteral("abcdefghijklmnopqrstuvwxyz123 PAGA E1")});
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
    cobrancaCriada("t1t1t1t1t1t1t1t1t1t1t1t1t1");
    w->btnGerarClick();
    EXPECT_EQ(impressos, QStringList{QStringLiteral("direto BOBINA")});
    // The second "Gerar" removes the first charge; the provider then refuses the new one: its reason is
    // shown and nothing prints.
    situacao("t1t1t1t1t1t1t1t1t1t1t1t1t1", "ATIVA");
    situacao("t1t1t1t1t1t1t1t1t1t1t1t1t1", "REMOVIDA_PELO_USUARIO_RECEBEDOR");
    txids << QStringLiteral("t2t2t2t2t2t2t2t2t2t2t2t2t2");
    server.enqueue(json(503, R"({"title":"Serviço indisponível","detail":"Tente mais tarde"})"));
    w->btnGerarClick();
    EXPECT_EQ(impressos, QStringList{QStringLiteral("direto BOBINA")});
    // A 5xx may have created it: it stays journaled and is asked about first.
    EXPECT_EQ(ultimo(), QStringLiteral("Não foi possível gerar a cobrança PIX\nServiço indisponível: Tente mais tarde\n"
                                       "A cobrança t2t2t2t2t2t2t2t2t2t2t2t2t2 será consultada no provedor antes de outra ser criada."));
    EXPECT_EQ(w->edtStatus->text(), QString());
    EXPECT_FALSE(w->imgQrCode->isVisible());
    EXPECT_EQ(diario(), (QStringList{QStringLiteral("t1t1t1t1t1t1t1t1t1t1t1t1t1 CANCELADA"),
                                     QStringLiteral("t2t2t2t2t2t2t2t2t2t2t2t2t2 ATIVA")}));
    server.enqueue(json(404, R"({"title":"Cobrança não encontrada","status":404,"detail":"Nenhuma cobrança com este txid"})"));
    w->btnCancelarClick();
    EXPECT_EQ(w->modalResult(), platform::ui::ModalResult::Cancel);
}

// "Gerar", "Gerar", "Cancelar": each charge left is removed at the provider before the next step, so
// none stays payable.
TEST_F(CaixaPix, NoChargeLeftPayable)
{
    server.enqueue(token("tok", 3600));
    cobrancaCriada("aaaaaaaaaaaaaaaaaaaaaaaaaa");
    w->btnGerarClick();
    situacao("aaaaaaaaaaaaaaaaaaaaaaaaaa", "ATIVA");
    situacao("aaaaaaaaaaaaaaaaaaaaaaaaaa", "REMOVIDA_PELO_USUARIO_RECEBEDOR");
    cobrancaCriada("bbbbbbbbbbbbbbbbbbbbbbbbbb");
    w->btnGerarClick();
    EXPECT_EQ(w->edtTxid->text(), QStringLiteral("bbbbbbbbbbbbbbbbbbbbbbbbbb"));
    situacao("bbbbbbbbbbbbbbbbbbbbbbbbbb", "ATIVA");
    situacao("bbbbbbbbbbbbbbbbbbbbbbbbbb", "REMOVIDA_PELO_USUARIO_RECEBEDOR");
    w->btnCancelarClick();
    ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(w->modalResult(), platform::ui::ModalResult::Cancel);
    EXPECT_EQ(pedidos(), (QStringList{QStringLiteral("PUT /api/v2/cob/aaaaaaaaaaaaaaaaaaaaaaaaaa"), QStringLiteral("GET /api/v2/cob/aaaaaaaaaaaaaaaaaaaaaaaaaa"),
                                      QStringLiteral("PATCH /api/v2/cob/aaaaaaaaaaaaaaaaaaaaaaaaaa"), QStringLiteral("PUT /api/v2/cob/bbbbbbbbbbbbbbbbbbbbbbbbbb"),
                                      QStringLiteral("GET /api/v2/cob/bbbbbbbbbbbbbbbbbbbbbbbbbb"),
                                      QStringLiteral("PATCH /api/v2/cob/bbbbbbbbbbbbbbbbbbbbbbbbbb")}));
    for (const int n : {3, 6})
        EXPECT_EQ(corpo(n).value(u"status").toString(), QStringLiteral("REMOVIDA_PELO_USUARIO_RECEBEDOR"));
    EXPECT_EQ(diario(), (QStringList{QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaaaa CANCELADA"),
                                     QStringLiteral("bbbbbbbbbbbbbbbbbbbbbbbbbb CANCELADA")}));
}

// A payment that reached the provider before the cancel is taken: the window closes with OK and the
// journal holds it; so it is when the removal is refused because the charge was paid meanwhile.
TEST_F(CaixaPix, PaymentBeforeTheCancelIsTaken)
{
    for (const bool recusada : {false, true}) {
        SCOPED_TRACE(recusada);
        sql("delete from diario_pagamentos");
        w->FormShow();
        if (!recusada)
            server.enqueue(token("tok", 3600));
        cobrancaCriada("cccccccccccccccccccccccccc");
        w->btnGerarClick();
        if (recusada) {
            situacao("cccccccccccccccccccccccccc", "ATIVA");
            server.enqueue(json(400, R"({"title":"Cobrança não pode ser removida","detail":"Já paga"})"));
        }
        situacao("cccccccccccccccccccccccccc", "CONCLUIDA", "E2E-PAGO");
        w->btnCancelarClick();
        EXPECT_EQ(w->modalResult(), platform::ui::ModalResult::Ok);
        EXPECT_EQ(w->endToEnd(), QStringLiteral("E2E-PAGO"));
        EXPECT_EQ(diario(), QStringList{QStringLiteral("cccccccccccccccccccccccccc PAGA E2E-PAGO")});
        EXPECT_EQ(dialogs.last().text, QStringLiteral("O pagamento PIX desta cobrança já foi recebido"));
    }
}

// A stop after the code was shown and after the payment: the next start removes the open charge,
// keeps the paid one for the operator when no sale holds it, attaches the one a recorded sale holds;
// a second start asks the provider nothing.
TEST_F(CaixaPix, NextStartSettlesEachChargeOnce)
{
    server.enqueue(token("tok", 3600));
    cobrancaCriada("dddddddddddddddddddddddddd");
    w->btnGerarClick();
    cobrancaCriada("eeeeeeeeeeeeeeeeeeeeeeeeee");
    cobrancaCriada("ffffffffffffffffffffffffff");
    auto& conn = dm->dmgeral->UniConnection1;
    const int idPix = value("select id_pix from pix").toInt();
    // Two more charges of the same till, as a stop leaves them: one paid with no sale, one whose
    // sale was recorded (its row holds the end-to-end id).
    auto& cob = w->dmPix().ZUDaPixCD1.PSP()->epCob();
    const auto cria = [&cob] {
        cob.CobSolicitada.Clear();
        cob.CobSolicitada.setText("chave", QStringLiteral("12345678909"));
        cob.CobSolicitada.object("valor").setAmount("original", platform::Decimal(20));
        return cob.CriarCobrancaImediata();
    };
    ASSERT_TRUE(cria());
    sales::caixa::registraCobrancaPix(conn, QStringLiteral("eeeeeeeeeeeeeeeeeeeeeeeeee"), idPix, platform::Decimal(20), w->contexto);
    ASSERT_TRUE(cria());
    sales::caixa::registraCobrancaPix(conn, QStringLiteral("ffffffffffffffffffffffffff"), idPix, platform::Decimal(30), w->contexto);
    sales::caixa::registraPagamentoPix(conn, QStringLiteral("ffffffffffffffffffffffffff"), QStringLiteral("E2E-F"), platform::Decimal(30));
    sql("insert into caixa (id_caixa, tipo_registro, num_pedido) values (900, 'VENDA', 5807);"
        "insert into caixa_modalidades (id_caixa, valor, tef_nsu) values (900, 30, 'E2E-F')");
    // Another till's open charge is that till's.
    sql("insert into diario_pagamentos (tipo, txid, id_pix, valor, id_usuario, situacao) values ('PIX', 'outro', 1, 5, 2, 'ATIVA')");
    auto inicio = server.requests().size();

    situacao("dddddddddddddddddddddddddd", "ATIVA");
    situacao("dddddddddddddddddddddddddd", "REMOVIDA_PELO_USUARIO_RECEBEDOR");
    situacao("eeeeeeeeeeeeeeeeeeeeeeeeee", "CONCLUIDA", "E2E-E");
    sales::caixa::ui::liquidaPix(w->dmPix(), dialogs, 1);
    EXPECT_EQ(pedidos(inicio), (QStringList{QStringLiteral("GET /api/v2/cob/dddddddddddddddddddddddddd"),
                                      QStringLiteral("PATCH /api/v2/cob/dddddddddddddddddddddddddd"),
                                      QStringLiteral("GET /api/v2/cob/eeeeeeeeeeeeeeeeeeeeeeeeee")}));
    EXPECT_EQ(diario(), (QStringList{QStringLiteral("dddddddddddddddddddddddddd CANCELADA"),
                                     QStringLiteral("eeeeeeeeeeeeeeeeeeeeeeeeee SEM VENDA E2E-E"),
                                     QStringLiteral("ffffffffffffffffffffffffff VENDA E2E-F"), QStringLiteral("outro ATIVA")}));
    EXPECT_EQ(value("select id_caixa from diario_pagamentos where txid = 'ffffffffffffffffffffffffff'"), QStringLiteral("900"));
    EXPECT_EQ(dialogs.last().text,
              QStringLiteral("PIX E2E-E de R$ 12,50 recebido sem venda gravada (txid eeeeeeeeeeeeeeeeeeeeeeeeee)"));

    const auto avisos = dialogs.calls().size();
    inicio = server.requests().size();
    sales::caixa::ui::liquidaPix(w->dmPix(), dialogs, 1);
    EXPECT_TRUE(pedidos(inicio).isEmpty());
    EXPECT_EQ(dialogs.calls().size(), avisos);

    // The register's reconciliation list: its PIX rows of the one journal, not its card lines.
    sales::caixa::registraCartaoAprovado(conn, {2, platform::Decimal(99), QStringLiteral("000123"), QStringLiteral("A1"),
                                                QStringLiteral("REDE")},
                                         w->contexto);
    sales::caixa::ui::TfrmCaixa_Pix_Recebidos lista(conn);
    lista.mostra(QDate::currentDate(), 3);
    ASSERT_EQ(lista.grdPix->rowCount(), 3);
    EXPECT_EQ(lista.grdPix->item(1, 4)->text(), QStringLiteral("Pago sem venda: conferir"));
    EXPECT_EQ(lista.lblTotal->text(), QStringLiteral("Total recebido em PIX: R$ 50,00"));
}

// The PIX rows journaled before the one journal of electronic payments are copied into it by the
// structure update's data step, each once however often it runs; the next start settles them there.
TEST_F(CaixaPix, OldPixJournalRowsAreCopiedOnce)
{
    sql("insert into pix_cobranca (txid, id_pix, valor, origem, num_caixa, id_usuario, situacao, end_to_end, valor_pago)"
        " values ('antiga1', 1, 7.5, 'CAIXA', 3, 1, 'PAGA', 'E2E-ANTIGA', 7.5), ('antiga2', 1, 4, 'PDV', 3, 1, 'CANCELADA', null, null)");
    QFile arquivo(qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/schema/data/0004_diario_pagamentos.sql"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray copia = arquivo.readAll();
    sql(copia.constData());
    sql(copia.constData());
    EXPECT_EQ(value("select string_agg(tipo || ' ' || txid || ' ' || situacao || ' ' || coalesce(end_to_end, '-') || ' ' || valor,"
                    " '; ' order by txid) from diario_pagamentos"),
              QStringLiteral("PIX antiga1 PAGA E2E-ANTIGA 7.50; PIX antiga2 CANCELADA - 4.00"));
    sales::caixa::ui::liquidaPix(w->dmPix(), dialogs, 1);
    EXPECT_EQ(value("select situacao from diario_pagamentos where txid = 'antiga1'"), QStringLiteral("SEM VENDA"));
}

// A provider slower than the configured time-out: the creation fails with its reason within it; the
// charge it may have made stays journaled under its txid.
TEST_F(CaixaPix, SlowProviderHitsTheTimeOut)
{
    w->dmPix().defineTimeOut(1);
    w->FormShow();
    server.enqueue(token("tok", 3600));
    txids << QStringLiteral("gggggggggggggggggggggggggg");
    server.enqueue({201, R"({"txid":"gggggggggggggggggggggggggg","status":"ATIVA"})", {{"Content-Type", "application/json"}}, 4000});
    QElapsedTimer relogio;
    relogio.start();
    w->btnGerarClick();
    EXPECT_LT(relogio.elapsed(), 3500);
    EXPECT_TRUE(ultimo().startsWith(QStringLiteral("Não foi possível gerar a cobrança PIX\n"))) << ultimo().toStdString();
    EXPECT_EQ(w->edtStatus->text(), QString());
    EXPECT_EQ(diario(), QStringList{QStringLiteral("gggggggggggggggggggggggggg ATIVA")});
}

// A workstation without the site key cannot open the client secret: it says so and asks the provider nothing.
TEST_F(CaixaPix, MissingSiteKeyIsReportedAsSuch)
{
    ASSERT_TRUE(QFile::remove(protector->siteKeyFilePath()));
    w->btnGerar->click();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith(QStringLiteral("Chave do site não encontrada"))) << errors.first().toStdString();
    EXPECT_TRUE(server.requests().isEmpty());
}

namespace {

// A provider that keeps its charges, answering /cob in the PIX API's published shape; it can drop the
// answer to the next PUT, after acting or before.
class PspComCobrancas {
public:
    enum class Perda { Nenhuma, DepoisDeCriar, AntesDeCriar, Erro500DepoisDeCriar };
    explicit PspComCobrancas(FakeHttpsServer& s)
    {
        s.setResponder([this](const RecordedRequest& r) { return responde(r); });
    }
    Perda perdeProximoPut = Perda::Nenhuma;
    // How many of the next queries / removals answer 500 without acting.
    int falhamGets = 0, falhamPatches = 0;
    // Runs on the server's thread when a PUT (or a GET) arrives, before the provider acts on it.
    std::function<void()> aoReceberPut, aoReceberGet;
    // The charges the provider made, and those still payable.
    int criadas() const
    {
        std::lock_guard l(m_m);
        return int(m_cobs.size());
    }
    int ativas() const
    {
        std::lock_guard l(m_m);
        return int(std::count_if(m_cobs.begin(), m_cobs.end(), [](const auto& c) {
            return c.second.value(QStringLiteral("status")).toString() == QLatin1String("ATIVA");
        }));
    }
    void paga(const QString& e2e)
    {
        std::lock_guard l(m_m);
        for (auto& [txid, c] : m_cobs) {
            c.insert(QStringLiteral("status"), QStringLiteral("CONCLUIDA"));
            const QJsonValue valor = c.value(QStringLiteral("valor")).toObject().value(QStringLiteral("original"));
            c.insert(QStringLiteral("pix"), QJsonArray{QJsonObject{{QStringLiteral("endToEndId"), e2e}, {QStringLiteral("valor"), valor}}});
        }
    }

private:
    static ScriptedReply resposta(int codigo, const QJsonObject& o)
    {
        return {codigo, QJsonDocument(o).toJson(QJsonDocument::Compact), {{"Content-Type", "application/json"}}};
    }
    static ScriptedReply problema(int codigo, const char* tipo, const char* titulo)
    {
        return resposta(codigo, {{QStringLiteral("type"), QString(QStringLiteral("https://pix.bcb.gov.br/api/v2/error/") + QLatin1String(tipo))},
                                 {QStringLiteral("title"), QString::fromUtf8(titulo)},
                                 {QStringLiteral("status"), codigo},
                                 {QStringLiteral("detail"), QString::fromUtf8(titulo)}});
    }
    ScriptedReply responde(const RecordedRequest& r)
    {
        std::unique_lock l(m_m);
        if (auto& aoReceber = r.method == "PUT" ? aoReceberPut : aoReceberGet; aoReceber && (r.method == "PUT" || r.method == "GET")) {
            const auto antes = std::exchange(aoReceber, {});
            l.unlock();
            antes();
            l.lock();
        }
        if (r.path.startsWith("/oauth"))
            return token("tok", 3600);
        const QString txid = QString::fromLatin1(r.path.mid(r.path.lastIndexOf('/') + 1));
        const auto c = m_cobs.find(txid);
        if (r.method == "PUT") {
            const Perda perda = std::exchange(perdeProximoPut, Perda::Nenhuma);
            if (perda == Perda::AntesDeCriar)
                return {0, {}, {}, 0, true};
            if (c != m_cobs.end())
                return problema(400, "CobOperacaoInvalida", "Cobrança já existe com este txid.");
            QJsonObject cob = QJsonDocument::fromJson(r.body).object();
            cob.insert(QStringLiteral("txid"), txid);
            cob.insert(QStringLiteral("status"), QStringLiteral("ATIVA"));
            cob.insert(QStringLiteral("revisao"), 0);
            cob.insert(QStringLiteral("location"), QString(QStringLiteral("pix.example.com/qr/v2/") + txid));
            cob.insert(QStringLiteral("pixCopiaECola"), QString(QStringLiteral("000201") + txid));
            m_cobs[txid] = cob;
            if (perda == Perda::DepoisDeCriar)
                return {0, {}, {}, 0, true};
            if (perda == Perda::Erro500DepoisDeCriar)
                return problema(500, "ServicoIndisponivel", "Serviço indisponível");
            return resposta(201, cob);
        }
        if (r.method == "GET" && falhamGets > 0) {
            --falhamGets;
            return problema(500, "ServicoIndisponivel", "Serviço indisponível");
        }
        if (r.method == "PATCH" && falhamPatches > 0) {
            --falhamPatches;
            return problema(500, "ServicoIndisponivel", "Serviço indisponível");
        }
        if (c == m_cobs.end())
            return problema(404, "CobNaoEncontrado", "Cobrança não encontrada.");
        if (r.method == "PATCH") {
            if (c->second.value(QStringLiteral("status")).toString() != QLatin1String("ATIVA"))
                return problema(400, "CobOperacaoInvalida", "Cobrança não está ativa.");
            c->second.insert(QStringLiteral("status"), QJsonDocument::fromJson(r.body).object().value(QStringLiteral("status")));
        }
        return resposta(200, c->second);
    }

    mutable std::mutex m_m;
    std::map<QString, QJsonObject> m_cobs;
};

} // namespace

// The answer to the creation is lost (the connection dropped after the provider acted, before it acted, or a
// 500 after it acted); then "Gerar" again, or "Cancelar", or nothing, and the program starts again. The
// provider ends with one charge at most, none left payable once the window let go of it, and the journal
// with that one txid.
TEST_F(CaixaPix, ALostCreationIsAskedForByItsTxidAndNeverMadeTwice)
{
    using Perda = PspComCobrancas::Perda;
    struct Caso {
        const char* nome;
        Perda perda;
        const char* depois;   // "Gerar", "Cancelar", "Pago" (paid, then "Gerar") or "" (the program stops)
        int criadas;
        const char* status;   // the window's, after that
        const char* diarioAntesDoInicio;
    };
    const Caso casos[] = {
        {"acted, Gerar adopts", Perda::DepoisDeCriar, "Gerar", 1, "Gerado", "ATIVA"},
        {"500 after acting, Gerar adopts", Perda::Erro500DepoisDeCriar, "Gerar", 1, "Gerado", "ATIVA"},
        {"never reached, Gerar sends the same txid", Perda::AntesDeCriar, "Gerar", 1, "Gerado", "ATIVA"},
        {"acted, Cancelar removes it", Perda::DepoisDeCriar, "Cancelar", 1, "", "CANCELADA"},
        {"acted and paid, Gerar takes the payment", Perda::DepoisDeCriar, "Pago", 1, "Aprovado", "PAGA"},
        {"acted, the program stops", Perda::DepoisDeCriar, "", 1, "", "ATIVA"},
        {"never reached, the program stops", Perda::AntesDeCriar, "", 0, "", "ATIVA"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        PspComCobrancas limpo(server);
        sql("delete from diario_pagamentos");
        w->FormShow();
        limpo.perdeProximoPut = c.perda;
        w->btnGerarClick();
        ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        const QStringList jornal = diario();
        ASSERT_EQ(jornal.size(), 1);
        const QString txid = jornal[0].section(u' ', 0, 0);
        EXPECT_EQ(jornal[0], txid + QStringLiteral(" ATIVA"));
        EXPECT_EQ(txid.size(), 32);
        EXPECT_TRUE(ultimo().startsWith(QStringLiteral("Não foi possível gerar a cobrança PIX\n"))) << ultimo().toStdString();
        EXPECT_TRUE(ultimo().endsWith(QStringLiteral("A cobrança %1 será consultada no provedor antes de outra ser criada.").arg(txid)))
            << ultimo().toStdString();
        EXPECT_EQ(w->edtStatus->text(), QString());

        const QString depois = QString::fromLatin1(c.depois);
        if (depois == u"Pago")
            limpo.paga(QStringLiteral("E2E-PAGO"));
        if (depois == u"Gerar" || depois == u"Pago")
            w->btnGerarClick();
        else if (depois == u"Cancelar")
            w->btnCancelarClick();
        ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        EXPECT_EQ(limpo.criadas(), c.criadas);
        EXPECT_EQ(w->edtStatus->text(), QString::fromLatin1(c.status));
        if (depois == u"Gerar")
            EXPECT_EQ(w->edtTxid->text(), txid);
        if (depois == u"Pago")
            EXPECT_EQ(w->endToEnd(), QStringLiteral("E2E-PAGO"));
        EXPECT_EQ(diario().value(0).section(u' ', 0, 1), txid + u' ' + QLatin1String(c.diarioAntesDoInicio));

        // The next start settles the one txid: removed when payable, cancelled when the provider never made it.
        sales::caixa::ui::liquidaPix(w->dmPix(), dialogs, 1);
        EXPECT_EQ(limpo.criadas(), c.criadas);
        EXPECT_EQ(limpo.ativas(), 0);
        const QString fim = diario().value(0);
        EXPECT_TRUE(fim.startsWith(txid + (depois == u"Pago" ? QStringLiteral(" SEM VENDA") : QStringLiteral(" CANCELADA"))))
            << fim.toStdString();
        EXPECT_EQ(diario().size(), 1);
    }
}

// Careless amounts at "Gerar": each refused with its value named, nothing asked of the provider, nothing journaled.
TEST_F(CaixaPix, CarelessAmountsAreRefusedBeforeAnythingIsSent)
{
    const struct {
        const char* valor;
        const char* mensagem;
    } casos[] = {
        {"", "O valor \"\" não é um número: a cobrança PIX não foi gerada."},
        {"abc", "O valor \"abc\" não é um número: a cobrança PIX não foi gerada."},
        {"12,50 reais", "O valor \"12,50 reais\" não é um número: a cobrança PIX não foi gerada."},
        {"-5,00", "O valor \"-5,00\" não pode ser cobrado em PIX: informe um valor maior que zero."},
        {"0,00", "O valor \"0,00\" não pode ser cobrado em PIX: informe um valor maior que zero."},
        {"12,505", "O valor \"12,505\" não pode ser cobrado em PIX: informe no máximo duas casas decimais."},
        // Within numeric(15,2), beyond the ten integer digits the PIX API takes.
        {"10.000.000.000,00", "O valor \"10.000.000.000,00\" não pode ser cobrado em PIX: o limite de uma cobrança é"
                              " R$ 9.999.999.999,99."},
        // Beyond numeric(15,2) too.
        {"99.999.999.999.999.999,00", "O valor \"99.999.999.999.999.999,00\" não pode ser cobrado em PIX: o limite de uma"
                                      " cobrança é R$ 9.999.999.999,99."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        w->FormShow();
        w->edtValor->setText(QString::fromUtf8(c.valor));
        w->btnGerarClick();
        ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        EXPECT_EQ(ultimo(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(w->edtStatus->text(), QString());
    }
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(value("select count(*) from diario_pagamentos"), QStringLiteral("0"));
    // The routine refuses them too, whoever calls it.
    auto& psp = *w->dmPix().ZUDaPixCD1.PSP();
    for (const char* v : {"-0.01", "0", "0.001", "10000000000", "9999999999999999999"}) {
        SCOPED_TRACE(v);
        const auto r = sales::caixa::criaCobrancaPix(dm->dmgeral->UniConnection1, psp, sales::caixa::novoTxidPix(), 1,
                                                     platform::Decimal::parse(QString::fromLatin1(v)), w->contexto, false);
        EXPECT_EQ(r.desfecho, sales::caixa::DesfechoCriacaoPix::Recusada);
        EXPECT_TRUE(r.erro.startsWith(QStringLiteral("O valor \"%1\" não pode ser cobrado em PIX").arg(QString::fromLatin1(v).replace(u'.', u','))))
            << r.erro.toStdString();
    }
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(value("select count(*) from diario_pagamentos"), QStringLiteral("0"));
    // The largest amount the provider takes goes.
    PspComCobrancas psp2(server);
    w->FormShow();
    w->edtValor->setText(QStringLiteral("9.999.999.999,99"));
    w->btnGerarClick();
    EXPECT_EQ(w->edtStatus->text(), QStringLiteral("Gerado")) << ultimo().toStdString();
    EXPECT_EQ(value("select valor from diario_pagamentos"), QStringLiteral("9999999999.99"));
}

namespace {

// A second workstation on the same database: its own connection, PIX module and window, charging the same sale.
struct Estacao {
    std::unique_ptr<platform::db::Connection> conn;
    std::unique_ptr<payments::pix::TDMPix> dm;
    std::unique_ptr<sales::caixa::ui::TfrmCaixa_Pix> w;
};

} // namespace

class CaixaPixDuasEstacoes : public CaixaPix {
protected:
    Estacao outraEstacao()
    {
        Estacao e;
        e.conn = shell::testing::conexaoTeste(banco->db);
        e.dm = std::make_unique<payments::pix::TDMPix>(*e.conn, *protector);
        e.w = std::make_unique<sales::caixa::ui::TfrmCaixa_Pix>(*e.dm, dialogs, banco->dir.path() + QLatin1Char('/'));
        payments::pix::TZUDaPSPSicredi& sicredi = e.dm->ZUDaPSPSicredi1;
        sicredi.URLProducao = sicredi.URLHomologacao = server.url(QStringLiteral("/")).chopped(1);
        sicredi.Http().options().caFile = pki().caFile;
        e.dm->ZUDaPixCD1.ValidarCopiaEColaAtivo = false;
        e.w->imprime = w->imprime;
        e.w->edtValor->setText(QStringLiteral("12,50"));
        e.w->contexto = w->contexto;
        e.w->FormShow();
        return e;
    }
    // The start-up settlement of the operator's rows at a station, as the program runs it.
    static sales::caixa::LiquidacaoPix liquida(payments::pix::TDMPix& dmPix)
    {
        return sales::caixa::liquidaPagamentos(dmPix.conexao(), 1, [&dmPix](int idPix) {
            dmPix.configura_recebedor_pix();
            dmPix.configura_psp_pix(idPix);
            return dmPix.ZUDaPixCD1.PSP();
        });
    }
    QString ativas() { return value("select count(*) from diario_pagamentos where situacao = 'ATIVA'"); }
};

// Two stations on one sale's PIX at once, the second pressing "Gerar" or starting up while the first's charge is
// being sent or shown: the provider holds one charge, the journal one row ATIVA, the first station's shown code
// stays payable, and the second is told which charge holds the sale; once the first lets go, the second's
// "Gerar" removes nothing the customer could still pay twice.
TEST_F(CaixaPixDuasEstacoes, OneSaleOneChargeAcrossStations)
{
    Estacao b = outraEstacao();
    // Both stations start up at once after a stop left the code shown: one settles the charge, the other leaves it.
    {
        PspComCobrancas outro(server);
        w->FormShow();
        w->btnGerarClick();
        const QString aberta = w->edtTxid->text();
        w->FormShow();   // as a stop leaves it
        std::optional<sales::caixa::LiquidacaoPix> daB;
        qsizetype pedidosAntes = -1, pedidosDepois = -1;
        outro.aoReceberGet = [&] {
            pedidosAntes = server.requests().size();
            b.dm->defineTimeOut(1);
            daB = liquida(*b.dm);
            pedidosDepois = server.requests().size();
        };
        const auto daA = liquida(w->dmPix());
        ASSERT_TRUE(daB.has_value());
        EXPECT_EQ(pedidosDepois, pedidosAntes);
        EXPECT_EQ(daB->canceladas + daB->falhas.size(), 0) << daB->falhas.join(u'\n').toStdString();
        EXPECT_EQ(daA.canceladas, 1);
        EXPECT_EQ(outro.ativas(), 0);
        EXPECT_EQ(value(QStringLiteral("select situacao from diario_pagamentos where txid = '%1'").arg(aberta)), QStringLiteral("CANCELADA"));
        sql(QStringLiteral("delete from diario_pagamentos where txid = '%1'").arg(aberta));
    }
    b.dm->defineTimeOut(30);
    PspComCobrancas psp(server);
    // B starts up while A's creation is at the provider.
    std::optional<sales::caixa::LiquidacaoPix> daOutra;
    qsizetype pedidosAntes = -1, pedidosDepois = -1;
    psp.aoReceberPut = [&] {
        pedidosAntes = server.requests().size();
        b.dm->defineTimeOut(1);   // a request of B's would wait on this very answer
        daOutra = liquida(*b.dm);
        pedidosDepois = server.requests().size();
    };
    w->btnGerarClick();
    ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    ASSERT_TRUE(daOutra.has_value());
    EXPECT_EQ(pedidosDepois, pedidosAntes);   // B asked the provider nothing about A's charge
    EXPECT_TRUE(daOutra->falhas.isEmpty()) << daOutra->falhas.join(u'\n').toStdString();
    EXPECT_EQ(daOutra->canceladas, 0);
    EXPECT_EQ(w->edtStatus->text(), QStringLiteral("Gerado"));
    const QString txid = w->edtTxid->text();
    EXPECT_EQ(diario(), QStringList{txid + QStringLiteral(" ATIVA")});

    // B's "Gerar" and a later start of B, while A shows the code.

    b.dm->defineTimeOut(30);
    b.w->btnGerarClick();
    EXPECT_EQ(ultimo(), QStringLiteral("A cobrança PIX %1 desta venda está aberta em outra estação; conclua-a ou cancele-a lá."
                                       " Nenhuma outra foi criada.")
                            .arg(txid));
    EXPECT_EQ(b.w->edtStatus->text(), QString());
    const auto depois = liquida(*b.dm);
    EXPECT_EQ(depois.canceladas, 0);
    EXPECT_EQ(psp.criadas(), 1);
    EXPECT_EQ(psp.ativas(), 1);
    EXPECT_EQ(diario(), QStringList{txid + QStringLiteral(" ATIVA")});

    // A gives up; then B charges the sale: one payable charge at a time.
    w->btnCancelarClick();
    w->close();
    EXPECT_EQ(psp.ativas(), 0);
    b.w->btnGerarClick();
    ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(b.w->edtStatus->text(), QStringLiteral("Gerado")) << ultimo().toStdString();
    EXPECT_EQ(psp.criadas(), 2);
    EXPECT_EQ(psp.ativas(), 1);
    EXPECT_EQ(ativas(), QStringLiteral("1"));
    // And A, back on the sale, is told of B's.
    w->FormShow();
    w->btnGerarClick();
    EXPECT_TRUE(ultimo().startsWith(QStringLiteral("A cobrança PIX %1 desta venda está aberta em outra estação")
                                        .arg(b.w->edtTxid->text())))
        << ultimo().toStdString();
    EXPECT_EQ(psp.criadas(), 2);

    // At the point of sale the sale is the operator's: another operator's sale at the other station is charged.
    b.w->btnCancelarClick();
    b.w->close();
    const sales::caixa::ContextoPix pdv{QStringLiteral("PDV"), {}, 0, 3, 1};
    w->contexto = pdv;
    w->FormShow();
    w->btnGerarClick();
    EXPECT_EQ(w->edtStatus->text(), QStringLiteral("Gerado")) << ultimo().toStdString();
    b.w->contexto = pdv;
    b.w->contexto.idUsuario = 2;
    b.w->FormShow();
    b.w->btnGerarClick();
    EXPECT_EQ(b.w->edtStatus->text(), QStringLiteral("Gerado")) << ultimo().toStdString();
    b.w->contexto.idUsuario = 1;
    b.w->btnCancelarClick();
    b.w->close();
    b.w->FormShow();
    b.w->btnGerarClick();
    EXPECT_TRUE(ultimo().startsWith(QStringLiteral("A cobrança PIX %1 desta venda está aberta em outra estação").arg(w->edtTxid->text())))
        << ultimo().toStdString();
    EXPECT_EQ(psp.criadas(), 4);
    EXPECT_EQ(psp.ativas(), 1);
}

// A 500 from the provider on the creation, on the query of a lost answer and on the removal: the journal row stays
// ATIVA, no second charge is made while the first may be payable (at this station or the other), and the step is
// done once when the provider answers again.
TEST_F(CaixaPixDuasEstacoes, FiveHundredsLeaveTheRowAndNeverASecondCharge)
{
    using Perda = PspComCobrancas::Perda;
    const QString naoConsultou = QStringLiteral("Não foi possível consultar no provedor a cobrança PIX %1, enviada antes sem"
                                                " resposta; nenhuma outra foi criada.\nServiço indisponível: Serviço indisponível");
    {
        SCOPED_TRACE("500 on the creation, then 500 on the query");
        PspComCobrancas psp(server);
        sql("delete from diario_pagamentos");
        w->FormShow();
        psp.perdeProximoPut = Perda::Erro500DepoisDeCriar;
        w->btnGerarClick();
        const QString txid = diario().value(0).section(u' ', 0, 0);
        EXPECT_EQ(diario(), QStringList{txid + QStringLiteral(" ATIVA")});
        Estacao b = outraEstacao();
        b.w->btnGerarClick();
        EXPECT_TRUE(ultimo().startsWith(QStringLiteral("A cobrança PIX %1 desta venda está aberta em outra estação").arg(txid)));
        EXPECT_EQ(liquida(*b.dm).canceladas, 0);
        psp.falhamGets = 1;
        w->btnGerarClick();
        EXPECT_EQ(ultimo(), naoConsultou.arg(txid));
        EXPECT_EQ(psp.criadas(), 1);
        EXPECT_EQ(diario(), QStringList{txid + QStringLiteral(" ATIVA")});
        w->btnGerarClick();
        EXPECT_EQ(w->edtStatus->text(), QStringLiteral("Gerado"));
        EXPECT_EQ(w->edtTxid->text(), txid);
        EXPECT_EQ(psp.criadas(), 1);
        w->btnCancelarClick();
        w->close();
    }
    {
        SCOPED_TRACE("500 on the removal at Cancelar, then Gerar at either station");
        PspComCobrancas psp(server);
        sql("delete from diario_pagamentos");
        w->FormShow();
        w->btnGerarClick();
        const QString txid = w->edtTxid->text();
        psp.falhamPatches = 1;
        w->btnCancelarClick();
        EXPECT_EQ(ultimo(), QStringLiteral("Não foi possível cancelar a cobrança PIX no provedor\nServiço indisponível: Serviço"
                                           " indisponível\nEla será conferida na próxima abertura do programa."));
        w->close();
        EXPECT_EQ(diario(), QStringList{txid + QStringLiteral(" ATIVA")});
        EXPECT_EQ(psp.ativas(), 1);
        // The other station takes the sale up: the charge left open is ended before another is made.
        Estacao b = outraEstacao();
        psp.falhamPatches = 1;
        b.w->btnGerarClick();
        EXPECT_TRUE(ultimo().startsWith(QStringLiteral("A cobrança PIX %1 desta venda pode estar ativa no provedor e não foi"
                                                       " cancelada; nenhuma outra foi criada.\n")
                                            .arg(txid)))
            << ultimo().toStdString();
        EXPECT_EQ(psp.criadas(), 1);
        EXPECT_EQ(diario(), QStringList{txid + QStringLiteral(" ATIVA")});
        b.w->btnGerarClick();
        EXPECT_EQ(b.w->edtStatus->text(), QStringLiteral("Gerado"));
        EXPECT_EQ(psp.criadas(), 2);
        EXPECT_EQ(psp.ativas(), 1);
        EXPECT_EQ(diario(), (QStringList{txid + QStringLiteral(" CANCELADA"), b.w->edtTxid->text() + QStringLiteral(" ATIVA")}));
        b.w->btnCancelarClick();
        b.w->close();
    }
    {
        SCOPED_TRACE("500 on the removal at the second Gerar of one window");
        PspComCobrancas psp(server);
        sql("delete from diario_pagamentos");
        w->FormShow();
        w->btnGerarClick();
        const QString txid = w->edtTxid->text();
        psp.falhamPatches = 2;
        w->btnGerarClick();
        EXPECT_TRUE(ultimo().startsWith(QStringLiteral("A cobrança PIX %1 desta venda pode estar ativa").arg(txid)))
            << ultimo().toStdString();
        EXPECT_EQ(psp.criadas(), 1);
        EXPECT_EQ(psp.ativas(), 1);
        EXPECT_EQ(ativas(), QStringLiteral("1"));
        w->close();
    }
    {
        SCOPED_TRACE("500 on the removal at the start-up settlement");
        PspComCobrancas psp(server);
        sql("delete from diario_pagamentos");
        w->FormShow();
        w->btnGerarClick();
        const QString txid = w->edtTxid->text();
        w->FormShow();   // as a stop leaves it: the code shown, the sale let go
        Estacao b = outraEstacao();
        psp.falhamPatches = 1;
        const auto r = liquida(*b.dm);
        EXPECT_EQ(r.falhas, QStringList{txid + QStringLiteral(": Serviço indisponível: Serviço indisponível")});
        EXPECT_EQ(diario(), QStringList{txid + QStringLiteral(" ATIVA")});
        EXPECT_EQ(liquida(*b.dm).canceladas, 1);
        EXPECT_EQ(psp.ativas(), 0);
        EXPECT_EQ(diario(), QStringList{txid + QStringLiteral(" CANCELADA")});
    }
}
