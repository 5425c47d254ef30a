// Offscreen pictures of the customer register for the documentation, over a throwaway database
// with the shipped structure: clientes_screens <folder>
#include "platform/ui/testing/FakeDialogService.h"
#include "registers/clientes/TfrmCad_Clientes.h"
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

using namespace kiv::clientes;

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

    kiv::shell::ui::testing::BancoTeste banco(QStringLiteral("clientes_telas"));
    PGconn* conn = banco.conn;
    auto& dm = *banco.dm;
    exec(conn,
         "insert into usuarios (idusuario, nome) values (1, 'ANA');"
         "insert into acesso (usuarioid, programa, acesso, inclui, altera, exclui, master) values"
         " (1, 'A0100', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM');"
         "insert into empresa (razaosocial, uf) values ('LOJA MODELO', 'SP');"
         "insert into statuscliente (codigo, descricao, venda, cor) values (1, 'NORMAL', 'SIM', 'clLime'),"
         " (2, 'BLOQUEADO', 'NAO', 'clRed');"
         "insert into vendedores (codigo, nome, ativo) values (1, 'CARLOS SOUZA', 'SIM');"
         "insert into representacoes (codigo, razao_social, ativo) values (1, 'REPRESENTA SUL LTDA', 'SIM');"
         "insert into segmercado (codigo, descricao) values (1, 'VAREJO');"
         "insert into localizatitulo (codigo, descricao, ativo) values (1, 'CARTEIRA', 'SIM');"
         "insert into operacaocobranca (codigo, descricao, ativo) values (1, 'SIMPLES', 'SIM');"
         "insert into condicaopag (codigo, descricao, ativo) values (1, '30/60 DIAS', 'SIM');"
         "insert into clientes (id_cliente, tipo_cliente, nome, fantasia, mala_direta, cep, endereco, numero,"
         " complemento, bairro, cidade, uf, codigo_municipio_ibge, preco_padrao, indicador_ie, inscricao, cpf,"
         " identidade, emissor, telefone1, celular, vendedor, representante, segmento, frete, optante_simples, mva,"
         " subs_tributario, dest_desc_nfe, consumidor_final, ativo, data_cadastro, data_nascimento)"
         " values (1, 'FISICA', 'MARIA APARECIDA DOS SANTOS', 'MARIA', 'NAO', '01310100', 'AV PAULISTA', '1000',"
         " 'AP 12', 'BELA VISTA', 'SAO PAULO', 'SP', '3550308', 'VAREJO', 'NÃO CONTRIBUINTE', 'NÃO CONTRIBUINTE',"
         " '52998224725', '123456789', 'SSP', '1133334444', '11987654321', 1, 1, 1, 'DESTINATARIO', 'SIM', 'NAO',"
         " 'NAO', 'NAO', 'SIM', 'SIM', '2026-01-15', '1980-05-20'),"
         " (2, 'JURIDICA', 'CASA DAS FERRAGENS LTDA', 'FERRAGENS', 'SIM', '30130010', 'RUA DA BAHIA', '55', '',"
         " 'CENTRO', 'BELO HORIZONTE', 'MG', '3106200', 'ATACADO', 'CONTRIBUINTE', '0623079040081', '', '', '',"
         " '3132221100', '', 1, 1, 1, 'EMITENTE', 'NAO', 'NAO', 'NAO', 'NAO', 'NAO', 'SIM', '2025-11-03', null);"
         "insert into clientes_valor_credito (id_cliente, status, limite, num_max_dias, localizacao,"
         " id_operacao_cobranca, cobra_despesa_bancaria, prazo_inatividade, desconto_produto, desconto_servico)"
         " values (1, 1, 2500, 30, 1, 1, 'NAO', 180, 5, 0), (2, 2, 0, 0, null, null, 'NAO', 0, 0, 0);"
         "insert into clientes_cobranca (id_cliente, cep, endereco, numero, bairro, cidade, uf, telefone1) values"
         " (1, '01310100', 'AV PAULISTA', '1000', 'BELA VISTA', 'SAO PAULO', 'SP', '1133334444');"
         "insert into clientes_condicao (id_cliente, id_condicao, valori, valorf) values (1, 1, 0, 99999.99);"
         "insert into clientes_credito (id_cliente, estado_civil, sexo) values (1, 'CASADO', 'F');");
    dm.dmgeral->qryLogin.setSql(QStringLiteral("select * from usuarios where idusuario = 1"));
    dm.dmgeral->qryLogin.open();
    dm.dmgeral->qryPermissao.setSql(QStringLiteral("select * from acesso where usuarioid = 1"));
    dm.dmgeral->qryPermissao.open();
    kiv::platform::ui::testing::FakeDialogService dialogs;
    kiv::shell::ui::CadastroContext ctx{dialogs, *dm.dmgeral, *dm.DMSeparado, *dm.DMExtra, {}, {}, {}};

    TfrmCad_Clientes w(ctx);
    w.show();
    dm.dmgeral->qryClientes.locate(QStringLiteral("id_cliente"), 1);
    w.pesq();
    QApplication::processEvents();
    if (!present(w).save(folder.filePath(QStringLiteral("clientes-ficha.png"))))
        qFatal("cannot write the customer page");
    w.pgcOpcoes->setCurrentWidget(w.tsCredito);
    QApplication::processEvents();
    if (!present(w).save(folder.filePath(QStringLiteral("clientes-credito.png"))))
        qFatal("cannot write the credit page");
    w.close();
    return 0;
}
