// Offscreen pictures of the reference registers for the documentation, over a throwaway database
// with the shipped structure: registers_screens <folder>
#include "platform/ui/testing/FakeDialogService.h"
#include "registers/CadastrosAuxiliares.h"
#include "registers/TfrmCad_Classificacao_Fiscal.h"
#include "registers/TfrmCad_Grupos2.h"
#include "shell/DataModules.h"
#include "shell/TDMExtra.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/tests/BancoTeste.h"

#include <QApplication>
#include <QDir>
#include "platform/ui/DbGrid.h"
#include <QPainter>
#include <QTabWidget>
#include <libpq-fe.h>

using namespace kiv::registers;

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

    kiv::shell::ui::testing::BancoTeste banco(QStringLiteral("registros_telas"));
    PGconn* conn = banco.conn;
    auto& dm = *banco.dm;
    exec(conn,
         "insert into usuarios (idusuario, nome) values (1, 'ANA');"
         "insert into acesso (usuarioid, programa, acesso, inclui, altera, exclui) values"
         " (1, 'A1000', 'SIM', 'SIM', 'SIM', 'SIM'), (1, 'A1600', 'SIM', 'SIM', 'SIM', 'SIM'),"
         " (1, 'A1200', 'SIM', 'SIM', 'SIM', 'SIM'), (1, 'A3000', 'SIM', 'SIM', 'SIM', 'SIM');"
         "insert into movimentoestoque values"
         " ('1102', 'COMPRA PARA COMERCIALIZACAO', 'NF', 'SIM', 'NAO', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM',"
         "  'NAO', 'NORMAL', 'SIM'),"
         " ('1202', 'DEVOLUCAO DE VENDA', 'NF', 'SIM', 'NAO', 'SIM', 'SIM', 'SIM', 'NAO', 'NAO', 'NAO', 'NAO',"
         "  'NORMAL', 'SIM'),"
         " ('5102', 'VENDA DE MERCADORIA ADQUIRIDA DE TERCEIROS', 'NF', 'SIM', 'NAO', 'SIM', 'SIM', 'SIM', 'NAO',"
         "  'NAO', 'NAO', 'NAO', 'NORMAL', 'SIM'),"
         " ('5405', 'VENDA COM SUBSTITUICAO TRIBUTARIA', 'NF', 'NAO', 'NAO', 'SIM', 'SIM', 'SIM', 'NAO', 'NAO',"
         "  'NAO', 'NAO', 'SIMPLES', 'SIM'),"
         " ('5927', 'BAIXA POR PERDA OU ROUBO', 'AJ', 'NAO', 'NAO', 'SIM', 'SIM', 'NAO', 'SIM', 'NAO', 'NAO',"
         "  'NAO', 'NAO', 'NAO');"
         "insert into planocontadespesa values"
         " ('01001', 'ALUGUEL', 'SIM', 'NAO', 'SIM', 'FIXA'), ('01002', 'AGUA E ESGOTO', 'SIM', 'NAO', 'SIM', 'FIXA'),"
         " ('01003', 'ENERGIA ELETRICA', 'SIM', 'NAO', 'SIM', 'VARIAVEL'),"
         " ('02001', 'FRETES SOBRE COMPRAS', 'SIM', 'SIM', 'SIM', 'VARIAVEL'),"
         " ('03001', 'SALARIOS', 'NAO', 'SIM', 'SIM', 'FIXA');"
         "insert into tipostitulo (descricao, soma_credito, gera_boleto, ativo) values"
         " ('BOLETO BANCARIO', 'SIM', 'SIM', 'SIM'), ('CARTEIRA', 'SIM', 'NAO', 'SIM'),"
         " ('CHEQUE PRE-DATADO', 'SIM', 'NAO', 'SIM'), ('DUPLICATA', 'SIM', 'SIM', 'SIM'),"
         " ('PROMISSORIA', 'NAO', 'NAO', 'SIM'), ('VALE', 'NAO', 'NAO', 'NAO');");
    dm.dmgeral->qryPermissao.setSql(QStringLiteral("select * from acesso where usuarioid = 1"));
    dm.dmgeral->qryPermissao.open();
    kiv::platform::ui::testing::FakeDialogService dialogs;

    auto grava = [&](const char* classe, const char* arquivo, bool grade, const char* codigo = nullptr) {
        kiv::shell::ui::CadastroContext ctx{dialogs, *dm.dmgeral, *dm.DMSeparado, *dm.DMExtra, {}, {}, {}};
        TfrmCad_Auxiliar w(descritorAuxiliar(classe), ctx);
        w.show();
        if (codigo)
            w.query().locate(QStringLiteral("codigo"), QString::fromLatin1(codigo));
        if (grade)
            w.pgcOpcoes->setCurrentWidget(w.tsGeral);
        QApplication::processEvents();
        if (!present(w).save(folder.filePath(QString::fromLatin1(arquivo))))
            qFatal("cannot write %s", arquivo);
        w.close();
    };
    grava("TfrmCad_Mov_Estoque", "registro-movimento-estoque.png", false, "5102");
    grava("TfrmCad_Plano_Conta_Despesa", "registro-plano-contas.png", false, "02001");
    grava("TfrmCad_Tipos_Titulo", "registro-tipos-titulo.png", true);

    exec(conn,
         "insert into classificacao_fiscal (classificacao, descricao, aliquota_importacao, mod_det_bc_st, cest,"
         " imposto_federal, imposto_importado, imposto_estadual, imposto_municipal, diferimento, entrada_aliq_ipi,"
         " entrada_aliq_pis, entrada_aliq_cofins, entrada_cst_ipi, entrada_cst_pis, entrada_cst_cofins,"
         " saida_aliq_ipi, saida_aliq_pis, saida_aliq_cofins, saida_cst_ipi, saida_cst_pis, saida_cst_cofins) values"
         " ('82054000', 'CHAVES DE FENDA', 0, '4', '0802200', 15.45, 22.45, 18, 0, 'NAO', 0, 1.65, 7.6, '49', '50',"
         "  '50', 0, 0.65, 3, '53', '01', '01'),"
         " ('84672100', 'FURADEIRAS ELETRICAS MANUAIS', 0, '4', '0800900', 14.88, 20.1, 18, 0, 'NAO', 5, 1.65, 7.6,"
         "  '00', '50', '50', 5, 0.65, 3, '50', '01', '01'),"
         " ('85444900', 'FIOS E CABOS ELETRICOS', 0, '4', '1200100', 13.45, 19.2, 18, 0, 'NAO', 0, 1.65, 7.6, '49',"
         "  '50', '50', 0, 0.65, 3, '53', '01', '01');"
         "insert into icmexterno (uforigem, ufdestino) values ('SP', 'SP'), ('SP', 'RJ'), ('SP', 'MG');");
    {
        kiv::shell::ui::CadastroContext ctx{dialogs, *dm.dmgeral, *dm.DMSeparado, *dm.DMExtra, {}, {}, {}};
        TfrmCad_Classificacao_Fiscal ncm(ctx);
        ncm.show();
        ncm.query().locate(QStringLiteral("classificacao"), QStringLiteral("84672100   "));
        QApplication::processEvents();
        if (!present(ncm).save(folder.filePath(QStringLiteral("registro-ncm.png"))))
            qFatal("cannot write the NCM register");
        ncm.close();
    }

    exec(conn,
         "insert into nivel_grupo1 (grupo1) values ('FERRAMENTAS'), ('ELETRICA'), ('HIDRAULICA'), ('PINTURA'),"
         " ('JARDINAGEM');"
         "insert into nivel_grupo2 (grupo2, codigo_grupo1) values ('MANUAIS', 1), ('ELETRICAS', 1),"
         " ('MEDICAO', 1), ('ACESSORIOS', 1), ('FIOS E CABOS', 2);"
         "insert into nivel_grupo3 (grupo3, codigo_grupo2) values ('ALICATES', 1), ('CHAVES DE FENDA', 1),"
         " ('MARTELOS', 1), ('SERROTES', 1), ('TRENAS', 3);"
         "insert into produtos (descricao, codigo_grupo1, codigo_grupo2, codigo_grupo3)"
         " select 'PRODUTO ' || i, 1 + i % 5, case when i % 5 = 0 then 1 + i % 4 end,"
         " case when i % 5 = 0 then 1 + i % 4 end from generate_series(0, 86) i;");
    TfrmCad_Grupos2 arvore(dialogs, *dm.dmgeral, *dm.DMExtra, [](const QString&, const QString&) { return true; });
    arvore.show();
    arvore.niveis[0].qry.locate(QStringLiteral("codigo_grupo1"), 1);
    arvore.gradeClick(1);
    arvore.niveis[1].qry.locate(QStringLiteral("codigo_grupo2"), 1);
    arvore.gradeClick(2);
    arvore.niveis[0].grade->reload();
    arvore.niveis[1].grade->reload();
    QApplication::processEvents();
    if (!present(arvore).save(folder.filePath(QStringLiteral("registro-arvore-grupos.png"))))
        qFatal("cannot write the group tree");
    return 0;
}
