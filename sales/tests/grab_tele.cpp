// Offscreen pictures of the telephone-sales and telemarketing windows for the documentation:
// tele_screens <folder>
#include "sales/caixa/GravadorCaixa.h"
#include "sales/telefone/AtendimentoTele.h"
#include "sales/telefone/ui/TfrmAtendimento_Tele.h"
#include "sales/telemarketing/ui/TfrmTele_Marketing.h"
#include "sales/tests/ProgramaVendas.h"
#include "shell/ui/testing/Retrato.h"

#include <QApplication>
#include <QComboBox>
#include <QTableWidget>

using namespace kiv;
using namespace kiv::shell::ui::testing;

// The tele sale picks its customer and its freight out of the seeded rows by name, so the inserts
// have to stay ahead of the windows. After that one window at a time is shown, filled, pictured
// and hidden, and the pictures go to the folder worked out from the arguments.
int main(int argc, char** argv)
{
    // Has to run before the QApplication is built: Qt picks its platform plugin in that
    // constructor, and a later choice would have no effect.
    usaOffscreen();
    QApplication app(argc, argv);
    const QDir pasta = pastaDestino(argc, argv);
    sales::testing::ProgramaVendas p;
    // Dates are relative to current_date, so the pictures show the same ages whatever day they are
    // taken. The customer's latest order (12 days back) and latest contact (3 days back) agree
    // with the rows in pedidos and clientes_telemarketing. Seller 3, product 10 and brand 1 are
    // used but not inserted here, so they must already be in the database.
    p.banco.sql("insert into transportadoras (codigo, razao_social, ativo, taxa_minima) values (7, 'MOTO RAPIDA', 'SIM', 20);"
                "insert into frete (codigo, descricao, valor) values (1, 'CENTRO', 10), (2, 'BAIRROS', 15);"
                "insert into clientes (id_cliente, nome, ativo, vendedor, telefone1, telefone2, email, endereco, numero, bairro,"
                " cidade, tipo_cliente, data_ult_pedido, data_ult_historico) values"
                " (6, 'PADARIA SOL NASCENTE', 'SIM', 3, '1133334444', '1133335555', 'compras@padariasol.com.br', 'RUA DAS FLORES',"
                " '120', 'CENTRO', 'CAMPINAS', 'JURIDICA', current_date - 12, current_date - 3),"
                " (7, 'MERCADO BOA VISTA', 'SIM', 3, '1144445555', null, null, 'AV. BRASIL', '900', 'JARDIM', 'CAMPINAS',"
                " 'JURIDICA', current_date - 40, null);"
                "insert into tipo_historico (id_tipo_historico, tipo, ativo, dias_avanco) values (1, 'LIGACAO', 'SIM', 7);"
                "insert into clientes_telemarketing (id_cliente, data, hora, historico, id_tipo_historico, id_vendedor) values"
                " (6, current_date - 3, '10:20', 'PEDIU PRECO DE PARAFUSOS', 1, 3),"
                " (6, current_date - 20, '15:05', 'RETORNAR NA PROXIMA SEMANA', 1, 3);"
                "insert into pedidos (num_pedido, data_pedido, hora_pedido, codigo_cliente, codigo_vendedor, situacao, tipo_venda,"
                " total_liquido, origem) values (1, current_date - 12, '09:00', 6, 3, 'ATENDIDO', 'VENDA', 120, 'BALCÃO');"
                "insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, preco, total) values"
                " (1, 1, 10, 1, 2, 60, 120);");
    auto& conn = p.banco.dm->dmgeral->UniConnection1;
    p.banco.sql("update clientes set data_agendamento = current_date - 2, hora_agendamento = '14:30' where id_cliente = 6;"
                "update clientes set data_agendamento = current_date where id_cliente = 7");
    sales::caixa::GravadorCaixa lancamentos;
    (void)sales::telefone::abreCaixa(conn, lancamentos, 1, platform::Decimal(50), {});

    // The window belongs to janela, which keeps it alive to the end of main; tela is a plain view
    // of it for the members of the concrete class.
    auto janela = p.janelas.nova(QStringLiteral("TfrmAtendimento_Tele"));
    auto* tela = dynamic_cast<sales::telefone::ui::TfrmAtendimento_Tele*>(janela.get());
    tela->show();
    QApplication::processEvents();
    tela->novo();
    // findText gives -1 for a text that is not in the list, which would leave the order without a
    // customer, so the name must match the seeded one letter for letter.
    tela->cbbCliente->setCurrentIndex(tela->cbbCliente->findText(QStringLiteral("PADARIA SOL NASCENTE")));
    tela->cbbTipoEntrega->setCurrentText(QStringLiteral("ENTREGA"));
    tela->adicionaItem(10, 1);
    tela->adicionaItem(11, 2);
    // Setting the cell's text makes the table emit itemChanged, the same signal a typed edit
    // gives.
    tela->dbgrdd->item(0, 4)->setText(QStringLiteral("3"));
    tela->cbbFrete->setCurrentIndex(tela->cbbFrete->findText(QStringLiteral("CENTRO")));
    gravaComBarra(*tela, pasta.filePath(QStringLiteral("tele-entrega.png")), "tele-entrega.png");
    tela->hide();

    auto* tmk = dynamic_cast<sales::telemarketing::ui::TfrmTele_Marketing*>(p.janelas.instancia(QStringLiteral("TfrmTele_Marketing")));
    tmk->show();
    QApplication::processEvents();
    tmk->ultimo();
    tmk->primeiro();
    gravaComBarra(*tmk, pasta.filePath(QStringLiteral("tele-marketing.png")), "tele-marketing.png");
    tmk->hide();
    return 0;
}
