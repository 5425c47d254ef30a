// Offscreen pictures of the reference registers for the documentation, over a throwaway database
// with the shipped structure: registers_screens <folder>
#include "platform/ui/DbGrid.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "registers/ui/CadastrosAuxiliares.h"
#include "registers/ui/TfrmCad_Classificacao_Fiscal.h"
#include "registers/ui/TfrmCad_Grupos2.h"
#include "shell/DataModules.h"
#include "shell/TDMExtra.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"
#include "shell/ui/testing/Retrato.h"

#include <QApplication>
#include <QTabWidget>

using namespace kiv::registers;
using namespace kiv::registers::ui;
using kiv::shell::testing::BancoTeste;
using namespace kiv::shell::ui::testing;

// Seeds and photographs in three rounds over one database: the auxiliary registers, the fiscal
// classification and the group tree. Each round inserts its rows before opening its windows, so
// the order of the blocks matters.
int main(int argc, char** argv)
{
    // Has to come before the QApplication, because Qt picks its platform plugin when that object
    // is constructed.
    usaOffscreen();
    QApplication app(argc, argv);
    const QDir folder = pastaDestino(argc, argv);

    BancoTeste banco(QStringLiteral("registros_telas"));
    // The data modules belong to banco, so this reference and every window built on it are valid
    // only while banco lives.
    auto& dm = *banco.dm;
    // All these literals join into one string of several statements. The inserts into
    // movimentoestoque and planocontadespesa name no columns, so their values follow the column
    // order of the tables and must be adapted if that order changes. User 1 gets every right on
    // the four programs listed.
    banco.sql(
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
    // Comes after the inserts into usuarios and acesso, so that the rights are already stored when
    // access is opened.
    banco.abreAcessos();
    // One fake dialog service serves all the windows, since offscreen there is nobody to answer a
    // real dialog.
    kiv::platform::ui::testing::FakeDialogService dialogs;

    // Opens one auxiliary register, optionally moves to a record or switches to the general tab,
    // and saves its picture. classe selects the descriptor, so a single window class serves all
    // three registers. The window is local and is gone before the next call.
    auto grava = [&](const char* classe, const char* arquivo, bool grade, const char* codigo = nullptr) {
        // The last three context members are left value-initialised, as these pictures supply
        // nothing for them.
        kiv::shell::ui::CadastroContext ctx{dialogs, *dm.dmgeral, *dm.DMSeparado, *dm.DMExtra, {}, {}, {}};
        TfrmCad_Auxiliar w(descritorAuxiliar(classe), ctx);
        w.show();
        if (codigo)
            w.query().locate(QStringLiteral("codigo"), QString::fromLatin1(codigo));
        if (grade)
            w.pgcOpcoes->setCurrentWidget(w.tsGeral);
        // Lets pending layout and paint events run, so the picture shows the record or tab just
        // selected.
        QApplication::processEvents();
        gravaComBarra(w, folder.filePath(QString::fromLatin1(arquivo)), arquivo);
        w.close();
    };
    // The code must be one of the rows seeded above: 5102 is the third of the five movements. The
    // last call passes no code and so stays on whatever record the window opens with.
    grava("TfrmCad_Mov_Estoque", "registro-movimento-estoque.png", false, "5102");
    grava("TfrmCad_Plano_Conta_Despesa", "registro-plano-contas.png", false, "02001");
    grava("TfrmCad_Tipos_Titulo", "registro-tipos-titulo.png", true);

    banco.sql(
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
        // The block gives this window its own context and destroys both before the group tree is
        // seeded.
        kiv::shell::ui::CadastroContext ctx{dialogs, *dm.dmgeral, *dm.DMSeparado, *dm.DMExtra, {}, {}, {}};
        TfrmCad_Classificacao_Fiscal ncm(ctx);
        ncm.show();
        // The row was inserted with 8 digits, but the search value has 3 trailing spaces, 11
        // characters in all, the form in which a blank-padded column returns it.
        ncm.query().locate(QStringLiteral("classificacao"), QStringLiteral("84672100   "));
        QApplication::processEvents();
        gravaComBarra(ncm, folder.filePath(QStringLiteral("registro-ncm.png")), "the NCM register");
        ncm.close();
    }

    // The numeric parents assume that keys start at 1 in the fresh database, so FERRAMENTAS is 1
    // and MANUAIS is 1. The series 0 to 86 makes 87 products spread over five groups by i % 5.
    // Only multiples of 5 get the lower levels, and those all fall in group 1: i = 10 gives group
    // 1 with 3 and 3 below it, while i = 7 gives group 3 and nulls. That leaves 18 products
    // classified at all three levels.
    banco.sql("insert into nivel_grupo1 (grupo1) values ('FERRAMENTAS'), ('ELETRICA'), ('HIDRAULICA'), ('PINTURA'),"
              " ('JARDINAGEM');"
              "insert into nivel_grupo2 (grupo2, codigo_grupo1) values ('MANUAIS', 1), ('ELETRICAS', 1),"
              " ('MEDICAO', 1), ('ACESSORIOS', 1), ('FIOS E CABOS', 2);"
              "insert into nivel_grupo3 (grupo3, codigo_grupo2) values ('ALICATES', 1), ('CHAVES DE FENDA', 1),"
              " ('MARTELOS', 1), ('SERROTES', 1), ('TRENAS', 3);"
              "insert into produtos (descricao, codigo_grupo1, codigo_grupo2, codigo_grupo3)"
              " select 'PRODUTO ' || i, 1 + i % 5, case when i % 5 = 0 then 1 + i % 4 end,"
              " case when i % 5 = 0 then 1 + i % 4 end from generate_series(0, 86) i;");
    // The permission function grants everything, so no access row is needed for the tree.
    TfrmCad_Grupos2 arvore(dialogs, *dm.dmgeral, *dm.DMExtra, [](const QString&, const QString&) { return true; });
    arvore.show();
    // The tree is opened from the top down: find group 1, click its grid, then find subgroup 1 and
    // click that. The click argument is one more than the index in niveis.
    arvore.niveis[0].qry.locate(QStringLiteral("codigo_grupo1"), 1);
    arvore.gradeClick(1);
    arvore.niveis[1].qry.locate(QStringLiteral("codigo_grupo2"), 1);
    arvore.gradeClick(2);
    // Both upper grids are reloaded once the two selections are made and before events are
    // processed, so the picture is taken from their final state.
    arvore.niveis[0].grade->reload();
    arvore.niveis[1].grade->reload();
    QApplication::processEvents();
    gravaComBarra(arvore, folder.filePath(QStringLiteral("registro-arvore-grupos.png")), "the group tree");
    return 0;
}
