// Offscreen pictures of the PIX accounts register, the cash-desk PIX window and the register's PIX
// received for the documentation,
// over a throwaway database with the shipped structure: pix_screens <folder>
#include "payments/pix/TDMPix.h"
#include "sales/caixa/ui/TfrmCad_pix.h"
#include "sales/caixa/ui/TfrmCaixa_Pix.h"
#include "sales/caixa/ui/TfrmCaixa_Pix_Recebidos.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/report/Barcode.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/DataModules.h"
#include "shell/TDMExtra.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"
#include "shell/ui/testing/Retrato.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

using kiv::shell::testing::BancoTeste;
using namespace kiv::shell::ui::testing;

// Builds a throwaway database with a user, the access rights and two PIX accounts, opens the data
// modules on it and then photographs three windows in turn. Each window lives in its own block, so
// it is destroyed before the next one is created, while the database, the data modules, the secret
// protector and the fake dialogs outlive them all. No bank is contacted: the QR code is built
// locally from a fixed location text.
int main(int argc, char** argv)
{
    usaOffscreen();
    QApplication app(argc, argv);
    const QDir folder = pastaDestino(argc, argv);

    BancoTeste banco(QStringLiteral("pix_telas"));
    // A reference into the test database object, so that object has to stay alive as long as the
    // windows below use the data modules.
    auto& dm = *banco.dm;
    // The register window works under program code A4000, hence the program row and the four
    // rights for user 1. The two accounts differ in bank, environment and display mode, so the
    // list has variety to show.
    banco.sql("insert into usuarios (idusuario, nome) values (1, 'ANA');"
              "insert into programas (codigo, descricao) values ('A4000', 'CADASTRO DE PIX');"
              "insert into acesso (usuarioid, programa, acesso, inclui, altera, exclui) values"
              " (1, 'A4000', 'SIM', 'SIM', 'SIM', 'SIM');"
              "insert into empresa (razaosocial, fantasia, cidade, uf, cep) values ('LOJA MODELO LTDA', 'LOJA MODELO',"
              " 'Porto Alegre', 'RS', '90010-000');"
              "insert into pix (nome, banco, cnpj, ambiente, exibicao, chavepix, clientid, arqcertificadopfx,"
              " arquivochaveprivada) values"
              " ('CAIXA SICREDI', 'SICREDI', '01181521000155', 'PRODUCAO', 'TELA', 'pix@lojamodelo.com.br',"
              "  'lojamodelo-app', '/etc/kiv/pix/sicredi.pem', '/etc/kiv/pix/sicredi.key'),"
              " ('BALCAO BB', 'BANCO BRASIL', '00000000000191', 'HOMOLOGACAO', 'IMPRESSORA', '+5551999990000',"
              "  'bb-lojamodelo', '/etc/kiv/pix/bb.pfx', '')");
    // The log-in, program and access data are opened only now that their rows exist. Opened before
    // the inserts, they would not hold the new user's rights.
    banco.abreLogin();
    dm.DMExtra->qryProgramas.open();
    banco.abreAcessos();
    // The protector works in the test database's temporary folder, and its site key is created
    // before the PIX module receives it, so no real key of the workstation is touched.
    kiv::platform::crypto::SecretProtector segredos(banco.dir.path() + QLatin1Char('/'));
    (void)segredos.createSiteKey();
    kiv::payments::pix::TDMPix dmPix(dm.dmgeral->UniConnection1, segredos);
    kiv::platform::ui::testing::FakeDialogService dialogs;

    {
        kiv::shell::ui::CadastroContext ctx{dialogs, *dm.dmgeral, *dm.DMSeparado, *dm.DMExtra, {}, {}, {}};
        kiv::sales::caixa::ui::TfrmCad_pix cadastro(ctx, dmPix);
        cadastro.resize(820, 520);
        cadastro.show();
        cadastro.FormShow();
        // Typed after FormShow, so that whatever the window loads on showing cannot replace the
        // two texts.
        cadastro.edtClientSecret->setText(QStringLiteral("segredo-do-banco"));
        cadastro.edtSenhaCertificado->setText(QStringLiteral("senha"));
        cadastro.pgcOpcoes->setCurrentWidget(cadastro.tsDetalhe);
        gravaComBarra(cadastro, folder.filePath(QStringLiteral("pix-cadastro.png")), "the PIX accounts register");
    }
    {
        kiv::sales::caixa::ui::TfrmCaixa_Pix caixa(dmPix, dialogs, banco.dir.path() + QLatin1Char('/'));
        // The amount is in the field before the window is shown, as it would be when the desk
        // opens it for a sale.
        caixa.edtValor->setText(QStringLiteral("12,50"));
        caixa.show();
        caixa.FormShow();
        // The window after "Gerar", without a bank: the code a charge would carry.
        dmPix.configura_recebedor_pix();
        // A PIX payload names its receiver, so the receiver is configured just before the code is
        // built. The same string then feeds both the copy-and-paste field and the QR image, which
        // therefore agree.
        const QString codigo = dmPix.ZUDaPixCD1.GerarQRCodeDinamico(
            QStringLiteral("pix.example.com/qr/v2/cobv/9d36b84fc70b478fb95c12729b90ca25"), {}, {});
        caixa.mmCopiaECola->setPlainText(codigo);
        // The image is made at the smallest module size and enlarged to the label. Keeping the
        // aspect ratio leaves the modules square.
        caixa.imgQrCode->setPixmap(QPixmap::fromImage(kiv::platform::report::qrCodeImage(codigo, 1))
                                       .scaled(caixa.imgQrCode->size(), Qt::KeepAspectRatio));
        caixa.imgQrCode->setVisible(true);
        caixa.edtStatus->setText(QStringLiteral("Gerado"));
        caixa.adjustSize();
        gravaComBarra(caixa, folder.filePath(QStringLiteral("pix-caixa.png")), "the cash-desk PIX window");
    }
    {
        banco.sql("insert into diario_pagamentos (tipo, txid, id_pix, valor, origem, num_pedido, num_caixa, id_usuario, situacao,"
                  " end_to_end, valor_pago, criado) values"
                  " ('PIX', '7d2c1f0a9b8e4c3d2a1f0e9d8c', 1, 45.90, 'CAIXA', 5801, 1, 1, 'VENDA', 'E01181521202612271012a1b2c3d4e5', 45.90,"
                  "  current_date + time '10:12:05'),"
                  " ('PIX', '8e3d2a1b0c9f5d4e3b2a1f0e9d', 2, 12.50, 'PDV', 5802, 1, 1, 'CANCELADA', null, null,"
                  "  current_date + time '10:40:31'),"
                  " ('PIX', '9f4e3b2c1d0a6e5f4c3b2a1f0e', 2, 12.50, 'PDV', 5803, 1, 1, 'VENDA', 'E00000000202612271041f6e5d4c3b2', 12.50,"
                  "  current_date + time '10:41:02'),"
                  " ('PIX', 'a05f4c3d2e1b7f6a5d4c3b2a1f', 1, 80.00, 'CAIXA', null, 1, 1, 'SEM VENDA', 'E01181521202612271133c9d8e7f6a5', 80.00,"
                  "  current_date + time '11:33:47')");
        // The four payments cover different situations: two tied to a sale, one cancelled with
        // neither an end-to-end id nor a paid amount, and one paid but without an order. Their
        // times are added to the current date, so they fall on the day asked for below whenever
        // the program runs.
        kiv::sales::caixa::ui::TfrmCaixa_Pix_Recebidos recebidos(dm.dmgeral->UniConnection1);
        recebidos.mostra(QDate::currentDate(), 1);
        recebidos.show();
        gravaComBarra(recebidos, folder.filePath(QStringLiteral("pix-recebidos.png")), "the register's PIX received");
    }
    return 0;
}
