// Offscreen pictures of the register and look-up windows for the documentation, over a throwaway
// database with the shipped structure: shell_ui_cadastro_screens <folder>
#include "platform/ui/DbEdit.h"
#include "platform/ui/Edit.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/DataModules.h"
#include "shell/ui/TfrmConsulta_Produtos_2.h"
#include "shell/testing/BancoTeste.h"
#include "shell/ui/testing/Retrato.h"
#include "shell/ui/tests/CadastroTeste.h"

#include <QApplication>
#include <QTabWidget>
#include <QToolButton>

using namespace kiv::shell;
using namespace kiv::shell::ui;
using kiv::shell::testing::BancoTeste;
using namespace kiv::shell::ui::testing;

// Takes three pictures over one database. The windows live in separate blocks, so the register is
// gone before the product rows are added and the look-up window opens.
int main(int argc, char** argv)
{
    // Qt picks its platform while QApplication is being constructed, so a later call would have no
    // effect.
    usaOffscreen();
    QApplication app(argc, argv);
    const QDir folder = pastaDestino(argc, argv);

    BancoTeste banco(QStringLiteral("telas"));
    auto& dm = *banco.dm;
    banco.sql(kEmbalagensSql);
    // Adds codes 6 to 10 to the five starting rows. The rights row grants user 1 everything on
    // Z9000, the code the register sets for itself, so its buttons appear enabled.
    banco.sql("insert into embalagens (descricao, sigla, tipo, validade, ativo) values"
              " ('CAIXA PAPELAO 60X40', 'CX60', 'CAIXA', '2027-05-31', 'SIM'),"
              " ('FARDO 6 UNIDADES', 'FD06', 'FARDO', '2026-11-30', 'SIM'),"
              " ('PACOTE 1KG', 'PC1K', 'PACOTE', '2027-08-31', 'SIM'),"
              " ('CAIXA TERMICA 12L', 'CXT12', 'CAIXA', '2028-02-29', 'SIM'),"
              " ('SACO 50KG', 'SC50', 'SACO', '2026-10-31', 'SIM');"
              "insert into usuarios (idusuario, nome) values (1, 'ANA');"
              "insert into acesso (usuarioid, programa, acesso, inclui, altera, exclui)"
              " values (1, 'Z9000', 'SIM', 'SIM', 'SIM', 'SIM');");

    // Called once the user and rights rows are stored, which the register depends on to open.
    banco.abreAcessos();
    kiv::platform::ui::testing::FakeDialogService dialogs;

    {
        TfrmCad_Embalagens cad({dialogs, *dm.dmgeral, *dm.DMSeparado, *dm.DMExtra, {}, {}, {}},
                               dm.dmgeral->UniConnection1);
        cad.show();
        QCoreApplication::processEvents();
        // Rows come in code order, so the form picture shows PACOTE 500G, in edit state.
        cad.qryEmbalagens.setRecNo(3);
        cad.btnModificarClick();
        // Lets pending layout, focus and paint events run before the picture is taken.
        QCoreApplication::processEvents();
        comBarraDeTitulo(cad).save(folder.filePath(QStringLiteral("cadastro-ficha.png")));
        // Cancelling the query directly avoids the question btnCancela would ask, so the next two
        // calls bring the window back to browsing. That has to happen before the search box is
        // used, because the grid page is disabled during an edit.
        cad.qryEmbalagens.cancel();
        cad.habilita(false);
        cad.habilita_navegacao(true);
        cad.pgcOpcoes->setCurrentWidget(cad.tsGeral);
        cad.edtPesquisa->setFocus();
        // Three of the ten descriptions contain CAIXA. The record is chosen after the filter is in
        // place, since filtering changes which rows are there.
        cad.edtPesquisa->setText(QStringLiteral("CAIXA"));
        cad.qryEmbalagens.setRecNo(2);
        QCoreApplication::processEvents();
        comBarraDeTitulo(cad).save(folder.filePath(QStringLiteral("cadastro-pesquisa.png")));
        cad.close();
    }
    // The stock rows refer to products by number, and the products refer to groups and units, so
    // the referenced rows go in first. The telas rows give the look-up grid its columns: field,
    // caption, width, position and number mask.
    banco.sql(
        "insert into marca (codigo, marca, ativo) values (1, 'CIS', 'SIM'), (2, 'BELENUS', 'SIM'), (3, 'VONDER', 'SIM');"
        "insert into nivel_grupo1 (codigo_grupo1, grupo1) values (1, 'FIXACAO'), (2, 'FERRAMENTAS');"
        "insert into unidadeprod (codigo, descricao, abreviatura) values (1, 'UNIDADE', 'UN'), (2, 'CAIXA', 'CX');"
        "insert into produtos (id_produto, codigo_produto, descricao, aplicacao, codigo_grupo1, unidade_saida) values"
        " (1, '1001', 'PARAFUSO SEXTAVADO 1/4 X 1', 'ACO ZINCADO', 1, 2),"
        " (2, '1002', 'PARAFUSO SEXTAVADO 5/16 X 1.1/2', 'ACO ZINCADO', 1, 2),"
        " (3, '1003', 'PARAFUSO ALLEN M6 X 20', 'ACO CARBONO', 1, 2),"
        " (4, '1004', 'PARAFUSO PHILIPS 4,2 X 32', 'CHIPBOARD', 1, 2),"
        " (5, '1010', 'PARAFUSO AUTOBROCANTE 12 X 3/4', 'TELHA METALICA', 1, 2),"
        " (6, '2001', 'CHAVE PARAFUSADEIRA 12V', 'BATERIA LITIO', 2, 1),"
        " (7, '1020', 'PARAFUSO FRANCES 5/16 X 3', 'GALVANIZADO', 1, 1),"
        " (8, '1021', 'PARAFUSO MADEIRA CABECA CHATA 5 X 50', 'BICROMATIZADO', 1, 2);"
        "insert into estoque (codigo, codigo_marca, ativo, estoque, preco_varejo, preco_atacado, desconto_varejo) values"
        " (1, 1, 'SIM', 48, 18.90, 16.50, 0), (2, 1, 'SIM', 12, 24.60, 21.90, 5), (3, 2, 'SIM', 30, 32.40, 29.00, 0),"
        " (4, 2, 'SIM', 75, 14.80, 12.90, 0), (5, 1, 'SIM', 20, 41.00, 37.50, 0), (6, 3, 'SIM', 4, 389.90, 359.00, 0),"
        " (7, 1, 'SIM', 150, 1.35, 1.10, 0), (8, 2, 'SIM', 9, 22.70, 19.90, 0);"
        "insert into telas (tabela, campo, campo_exibicao, largura, posicao, mascara) values"
        " ('PRODUTOS_COMPRA', 'codigo_produto', 'Código', 8, 1, null),"
        " ('PRODUTOS_COMPRA', 'descricao', 'Descrição', 40, 2, null),"
        " ('PRODUTOS_COMPRA', 'aplicacao', 'Aplicação', 20, 3, null),"
        " ('PRODUTOS_COMPRA', 'marca', 'Marca', 12, 4, null),"
        " ('PRODUTOS_COMPRA', 'unidade_saida', 'Un.', 4, 5, null),"
        " ('PRODUTOS_COMPRA', 'estoque', 'Estoque', 8, 6, '#,##0'),"
        " ('PRODUTOS_COMPRA', 'preco_varejo', 'Varejo', 10, 7, 'R$ #,##0.00'),"
        " ('PRODUTOS_COMPRA', 'preco_atacado', 'Atacado', 10, 8, 'R$ #,##0.00');");
    {
        // Created after the inserts, so the group list can offer FIXACAO.
        TfrmConsulta_Produtos_2 produtos(dialogs, *dm.dmgeral, nullptr);
        produtos.show();
        QCoreApplication::processEvents();
        // Seven of the eight products meet both criteria. CHAVE PARAFUSADEIRA 12V meets neither:
        // it belongs to FERRAMENTAS, and its description has PARAFUSA, not PARAFUSO.
        produtos.edtDescricao->setText(QStringLiteral("PARAFUSO"));
        produtos.cbbGrupo1->setCurrentIndex(produtos.cbbGrupo1->findText(QStringLiteral("FIXACAO")));
        produtos.btnPesquisaClick();
        // Needs the rows of the search just run, so it can't move above it.
        produtos.cdsPesquisa_Produto.setRecNo(3);
        QCoreApplication::processEvents();
        comBarraDeTitulo(produtos).save(folder.filePath(QStringLiteral("consulta-produtos-simples.png")));
    }
    return 0;
}
