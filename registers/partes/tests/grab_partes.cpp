// Offscreen picture of the supplier register for the documentation, over a throwaway database
// with the shipped structure: partes_screens <folder>
#include "platform/ui/testing/FakeDialogService.h"
#include "registers/partes/TfrmCad_Fornecedores.h"
#include "shell/DataModules.h"
#include "shell/TDMExtra.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/tests/BancoTeste.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTabWidget>
#include <libpq-fe.h>

using namespace kiv::registers::partes;

namespace {

// The window with a plain title bar on a neutral backdrop, as it shows on a desktop.
QImage present(QWidget& window)
{
    window.grab();
    const QPixmap body = window.grab();
    const int margin = 24;
    const int bar = 30;
    QImage out(body.width() + 2 * margin, body.height() + bar + 2 * margin, QImage::Format_ARGB32_Premultiplied);
    out.fill(QColor(0xE9, 0xEC, 0xEF));
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect title(margin, margin, body.width(), bar);
    p.fillRect(title, QColor(0xFF, 0xFF, 0xFF));
    p.setPen(QColor(0x1f, 0x29, 0x33));
    QFont f = window.font();
    f.setPixelSize(13);
    p.setFont(f);
    p.drawText(title.adjusted(12, 0, -40, 0), Qt::AlignVCenter | Qt::AlignLeft, window.windowTitle());
    p.setPen(QPen(QColor(0x52, 0x60, 0x6d), 1.4));
    const QPoint c(title.right() - 18, title.center().y());
    p.drawLine(c + QPoint(-5, -5), c + QPoint(5, 5));
    p.drawLine(c + QPoint(5, -5), c + QPoint(-5, 5));
    p.drawPixmap(margin, margin + bar, body);
    p.setPen(QColor(0xB8, 0xC0, 0xCA));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(margin - 0.5, margin - 0.5, body.width(), body.height() + bar));
    return out;
}

void exec(PGconn* conn, const char* sql)
{
    PGresult* r = PQexec(conn, sql);
    if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
        qFatal("%s", PQresultErrorMessage(r));
    PQclear(r);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));

    kiv::shell::ui::testing::BancoTeste banco(QStringLiteral("partes_telas"));
    auto& dm = *banco.dm;
    exec(banco.conn,
         "insert into usuarios (idusuario, nome) values (1, 'ANA');"
         "insert into acesso (usuarioid, programa, acesso, inclui, altera, exclui) values"
         " (1, 'A0300', 'SIM', 'SIM', 'SIM', 'SIM');"
         "insert into planocontadespesa (codigo, descricao) values ('02001', 'FRETES SOBRE COMPRAS'),"
         " ('04001', 'MERCADORIAS PARA REVENDA');"
         "insert into fornecedores (tipo_fornecedor, ativo, data_cadastro, razao_social, fantasia, cgc, inscricao, cep,"
         " endereco, numero, bairro, cidade, uf, codigo_municipio_ibge, telefone1, telefone2, fax, email, site,"
         " contribuinte, optante_simples, plano_de_contas, compra_minima) values"
         " ('JURIDICA', 'SIM', '2024-03-11', 'ALFA DISTRIBUIDORA DE FERRAMENTAS LTDA', 'ALFA FERRAMENTAS',"
         "  '11222333000181', '0960012345', '90010000', 'RUA DOS ANDRADAS', '1234', 'CENTRO HISTORICO',"
         "  'PORTO ALEGRE', 'RS', '4314902', '5132214455', '5132214456', '51999887766', 'compras@alfa.com.br',"
         "  'www.alfa.com.br', 'SIM', 'NAO', '04001', 1500),"
         " ('JURIDICA', 'SIM', '2023-08-02', 'BRASIL PARAFUSOS S/A', 'BRASPAR', '11444777000161', 'ISENTO',"
         "  '01310100', 'AVENIDA PAULISTA', '900', 'BELA VISTA', 'SAO PAULO', 'SP', '3550308', '1133445566', null,"
         "  null, 'vendas@braspar.com.br', null, 'SIM', 'NAO', '04001', 800),"
         " ('FISICA', 'NAO', '2021-05-20', 'CARLOS EDUARDO SOUZA', 'CARLOS SOUZA', null, null, '88010000',"
         "  'RUA FELIPE SCHMIDT', '55', 'CENTRO', 'FLORIANOPOLIS', 'SC', '4205407', '48988776655', null, null,"
         "  null, null, 'NAO', 'SIM', null, 0),"
         " ('JURIDICA', 'SIM', '2022-11-30', 'DELTA TINTAS E VERNIZES LTDA', 'DELTA TINTAS', '45723174000110',"
         "  '0960054321', '95010000', 'RUA SINIMBU', '77', 'CENTRO', 'CAXIAS DO SUL', 'RS', '4305108', '5430223344',"
         "  null, null, 'delta@tintas.com.br', null, 'SIM', 'SIM', '02001', 300),"
         " ('JURIDICA', 'SIM', '2020-01-15', 'ELETRO SUL COMERCIO DE MATERIAIS ELETRICOS', 'ELETRO SUL',"
         "  '60701190000104', '0960011111', '90020000', 'AVENIDA BORGES DE MEDEIROS', '410', 'CENTRO',"
         "  'PORTO ALEGRE', 'RS', '4314902', '5132256677', null, null, null, null, 'SIM', 'NAO', '04001', 500);");
    dm.dmgeral->qryPermissao.setSql(QStringLiteral("select * from acesso where usuarioid = 1"));
    dm.dmgeral->qryPermissao.open();
    kiv::platform::ui::testing::FakeDialogService dialogs;
    kiv::shell::ui::CadastroContext ctx{dialogs, *dm.dmgeral, *dm.DMSeparado, *dm.DMExtra, {}, {}, {}};
    TfrmCad_Fornecedores w(ctx);
    w.show();
    w.Tabela().locate(QStringLiteral("fantasia"), QStringLiteral("ALFA FERRAMENTAS"));
    QApplication::processEvents();
    if (!present(w).save(folder.filePath(QStringLiteral("fornecedores.png"))))
        qFatal("cannot write fornecedores.png");
    w.close();
    return 0;
}
