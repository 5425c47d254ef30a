// Offscreen pictures of the PIX accounts register and the cash-desk PIX window for the documentation,
// over a throwaway database with the shipped structure: pix_screens <folder>
#include "payments/pix/TDMPix.h"
#include "sales/caixa/ui/TfrmCad_pix.h"
#include "sales/caixa/ui/TfrmCaixa_Pix.h"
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

int main(int argc, char** argv)
{
    usaOffscreen();
    QApplication app(argc, argv);
    const QDir folder = pastaDestino(argc, argv);

    BancoTeste banco(QStringLiteral("pix_telas"));
    auto& dm = *banco.dm;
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
    banco.abreLogin();
    dm.DMExtra->qryProgramas.open();
    banco.abreAcessos();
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
        cadastro.edtClientSecret->setText(QStringLiteral("segredo-do-banco"));
        cadastro.edtSenhaCertificado->setText(QStringLiteral("senha"));
        cadastro.pgcOpcoes->setCurrentWidget(cadastro.tsDetalhe);
        gravaComBarra(cadastro, folder.filePath(QStringLiteral("pix-cadastro.png")), "the PIX accounts register");
    }
    {
        kiv::sales::caixa::ui::TfrmCaixa_Pix caixa(dmPix, dialogs, banco.dir.path() + QLatin1Char('/'));
        caixa.edtValor->setText(QStringLiteral("12,50"));
        caixa.show();
        caixa.FormShow();
        // The window after "Gerar", without a bank: the code a charge would carry.
        dmPix.configura_recebedor_pix();
        const QString codigo = dmPix.ZUDaPixCD1.GerarQRCodeDinamico(
            QStringLiteral("pix.example.com/qr/v2/cobv/9d36b84fc70b478fb95c12729b90ca25"), {}, {});
        caixa.mmCopiaECola->setPlainText(codigo);
        caixa.imgQrCode->setPixmap(QPixmap::fromImage(kiv::platform::report::qrCodeImage(codigo, 1))
                                       .scaled(caixa.imgQrCode->size(), Qt::KeepAspectRatio));
        caixa.imgQrCode->setVisible(true);
        caixa.edtStatus->setText(QStringLiteral("Gerado"));
        caixa.adjustSize();
        gravaComBarra(caixa, folder.filePath(QStringLiteral("pix-caixa.png")), "the cash-desk PIX window");
    }
    return 0;
}
