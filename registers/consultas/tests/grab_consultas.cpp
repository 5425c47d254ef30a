// Offscreen picture of the customer look-up for the documentation, over a throwaway database with
// the shipped structure: consultas_screens <folder>
#include "platform/ui/testing/FakeDialogService.h"
#include "registers/consultas/TfrmConsulta_Clientes.h"
#include "shell/DataModules.h"
#include "shell/TDMExtra.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/tests/BancoTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPainter>
#include <libpq-fe.h>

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
    for (int i = 8; i > 0; --i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 5));
        p.drawRoundedRect(QRectF(margin - i, margin - i + 3, body.width() + 2 * i, body.height() + bar + 2 * i), 8, 8);
    }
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

    kiv::shell::ui::testing::BancoTeste banco(QStringLiteral("consultas_telas"));
    auto& dm = *banco.dm;
    exec(banco.conn,
         "insert into vendedores (codigo, nome, ativo) values (1, 'MARCOS', 'SIM'), (2, 'JULIANA', 'SIM');"
         "insert into clientes (id_cliente, nome, fantasia, cidade, uf, telefone1, celular, cpf, cgc, ativo, vendedor)"
         " values"
         " (101, 'ANA PAULA FERREIRA', null, 'PORTO ALEGRE', 'RS', '5132214455', '51998761234', '39053344705', null,"
         "  'SIM', 1),"
         " (102, 'CONSTRUTORA ALVORADA LTDA', 'ALVORADA', 'CANOAS', 'RS', '5134761200', null, null, '11444777000161',"
         "  'SIM', 2),"
         " (103, 'FERRAGENS SAO JORGE LTDA', 'SAO JORGE', 'NOVO HAMBURGO', 'RS', '5135942233', null, null,"
         "  '11222333000181', 'SIM', 1),"
         " (104, 'JOAO CARLOS DA SILVA', null, 'GRAVATAI', 'RS', null, '51991234567', '52998224725', null, 'SIM', 2),"
         " (105, 'MADEIREIRA DOIS IRMAOS', 'DOIS IRMAOS', 'DOIS IRMAOS', 'RS', '5135641010', null, null,"
         "  '00000000000191', 'SIM', 1),"
         " (106, 'MARIA HELENA SOUZA', null, 'SAO LEOPOLDO', 'RS', '5135903344', null, '11144477735', null, 'SIM', 2),"
         " (107, 'PEDRO HENRIQUE COSTA', null, 'ESTEIO', 'RS', '5134732020', null, '12345678909', null, 'SIM', 1);"
         "insert into clientes_valor_credito (id_cliente, limite) values (101, 1500), (102, 25000), (103, 12000),"
         " (104, 800), (105, 6000), (106, 2000), (107, 0);"
         "insert into telas (tabela, campo, campo_exibicao, largura, posicao, mascara) values"
         " ('CLIENTES_CONSULTA', 'id_cliente', 'Código', 7, 1, null),"
         " ('CLIENTES_CONSULTA', 'nome', 'Nome', 34, 2, null),"
         " ('CLIENTES_CONSULTA', 'fantasia', 'Fantasia', 14, 3, null),"
         " ('CLIENTES_CONSULTA', 'cidade', 'Cidade', 16, 4, null),"
         " ('CLIENTES_CONSULTA', 'uf', 'UF', 3, 5, null),"
         " ('CLIENTES_CONSULTA', 'telefone1', 'Telefone', 14, 6, '(99)9999-9999;0;_'),"
         " ('CLIENTES_CONSULTA', 'limite', 'Limite', 11, 7, '#,##0.00'),"
         " ('CLIENTES_CONSULTA', 'vendedor', 'Vendedor', 10, 8, null)");
    kiv::platform::ui::testing::FakeDialogService dialogs;
    kiv::shell::ui::CadastroContext ctx{dialogs, *dm.dmgeral, *dm.DMSeparado, *dm.DMExtra, {}, {}, {}};
    ctx.tem_permissao = [](const QString&, const QString&) { return true; };
    kiv::consultas::TfrmConsulta_Clientes w(ctx);
    w.show();
    w.qryConsulta_Clientes.locate(QStringLiteral("id_cliente"), 103);
    QApplication::processEvents();
    if (!present(w).save(folder.filePath(QStringLiteral("consulta-clientes.png"))))
        qFatal("cannot write consulta-clientes.png");
    w.close();
    return 0;
}
