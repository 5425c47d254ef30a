// Offscreen pictures of the service order's closing window and its print for the documentation:
// os_screens <folder>
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "services/os/ImpressaoOS.h"
#include "services/ui/TfrmOS_Fechamento.h"
#include "shell/Tdmgeral.h"
#include "shell/TDMExtra.h"
#include "shell/TDMSeparado.h"
#include "shell/testing/BancoTeste.h"
#include "shell/ui/testing/Retrato.h"

#include <QApplication>

using namespace kiv;
using namespace kiv::shell::ui::testing;

// Fills a scratch database with one complete service order, then renders that order twice as PNG
// files in the folder given on the command line: first as the printed report, then as the closing
// window. Both pictures read order 512 through the connection and data modules reached from b.dm,
// so the seeding and the login have to come first. Nothing is asserted here; a wrong total or an
// empty box shows up only to whoever looks at the pictures.
int main(int argc, char** argv)
{
    // Comes before QApplication, because Qt chooses its platform plugin while the application
    // object is being constructed.
    usaOffscreen();
    QApplication app(argc, argv);
    const QDir pasta = pastaDestino(argc, argv);
    shell::testing::BancoTeste b(QStringLiteral("grabos"));
    // The ids are written out so the rows can point to each other, and the amounts agree.
    // Services: 2 x 50 + 1 x 30 = 130 gross, less 10 percent = 117 net. Parts from sales order 40:
    // 5 x 16 = 80, so the grand total is 117 + 80 = 197. Sales order 41, worth 3, is linked as
    // consumption and stays out of that total. The events of service 70 give 08:00-09:00 and
    // 10:00-11:30, two and a half hours. Change one figure and its sums must follow.
    b.sql("insert into empresa (razaosocial, fantasia, cnpj, inscest, endereco, numero, bairro, cidade, uf, cep, telefone1,"
          " email, id_produto_os) values ('OFICINA KIV LTDA', 'Oficina Kiv', '12345678000195', '123456', 'RUA DAS FLORES', '100',"
          " 'CENTRO', 'CAMPINAS', 'SP', '13010000', '1933334444', 'oficina@kiv.com.br', 90);"
          "insert into marca (codigo, marca) values (1, 'ACME');"
          "insert into produtos (id_produto, codigo_produto, descricao) values (10, 'P10', 'FILTRO DE AR'), (12, 'P12', 'ESTOPA');"
          "insert into clientes (id_cliente, nome, cpf, endereco, numero, bairro, cidade, uf) values"
          " (5, 'MARIA DA SILVA', '12345678901', 'AV BRASIL', '12', 'JARDIM', 'CAMPINAS', 'SP');"
          "insert into veiculos (id_veiculo, placa, modelo, fabricante, ano, cor, id_cliente, ativo) values"
          " (3, 'ABC1D23', 'GOL', 'VW', '2015', 'PRATA', 5, 'SIM');"
          "insert into tecnicos (codigo, nome, ativo) values (4, 'CARLOS', 'SIM');"
          "insert into vendedores (codigo, nome, ativo) values (6, 'JOAO', 'SIM');"
          "insert into condicaopag (codigo, descricao, parcelas, ativo) values (1, 'A VISTA', 0, 'SIM'), (3, '3X', 3, 'SIM');"
          "insert into modalidadepag (codigo, descricao, titulos, ativo) values (2, 'BOLETO', 'SIM', 'SIM'), (6, 'DINHEIRO', 'NAO', 'SIM');"
          "insert into msggarantiaos (id_msggarantiaos, nome, mensagem, ativo) values (1, 'G90', 'Garantia de 90 dias para os serviços.', 'SIM');"
          "insert into os_status (id_os_status, descricao, ativo, ordem) values (19, 'EM SERVICO', 'SIM', 3)"
          " on conflict (id_os_status) do nothing;"
          "insert into pedidos (num_pedido, codigo_cliente, situacao, total_liquido) values (40, 5, 'NAO ATENDIDO', 80),"
          " (41, 5, 'NAO ATENDIDO', 3);"
          "insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, preco, preco_original,"
          " desconto, total) values (40, 1, 10, 1, 5, 16, 16, 0, 80), (41, 1, 12, 1, 3, 1, 1, 0, 3);"
          "insert into os (id_os, id_cliente, id_veiculo, situacao, id_os_status, data_os, previsao_entrega, desconto, bruto,"
          " liquido, total_pecas, desconto_produto, liquido_geral, num_pedido_pecas, num_pedido_consumo, id_mens_garantia,"
          " id_vendedor, id_condicao_pagto, id_modalidadepag, ocorrencia, kilometragem) values (512, 5, 3, 'ABERTA', 19,"
          " current_date - 1, current_date, 10, 130, 117, 80, 0, 197, 40, 41, 1, 6, 3, 2, 'BARULHO AO FREAR', 84210);"
          "insert into os_servicos (id_os_servico, id_os, item_os, descricao, quantidade, preco, id_tecnico, status, box)"
          " values (70, 512, 1, 'ALINHAMENTO', 2, 50, 4, 'APROVADO', '01'), (71, 512, 2, 'BALANCEAMENTO', 1, 30, 4, 'APROVADO', '02');"
          "insert into os_eventos (id_os_servico, item_os, evento, data, horas) values"
          " (70, 1, 'INICIO', current_date, '08:00'), (70, 1, 'PARADA', current_date, '09:00'),"
          " (70, 1, 'REINICIO', current_date, '10:00'), (70, 1, 'FINALIZADO', current_date, '11:30');");
    b.abreLogin();

    // KIV_RECURSOS must be a string literal supplied by the build, since QStringLiteral accepts
    // nothing else. Today's date goes into the report and the order is dated relative to
    // current_date, so the picture differs from one day to the next.
    const services::os::ImpressaoOS dados(b.dm->dmgeral->UniConnection1, 512, {});
    auto r = dados.monta(QStringLiteral(KIV_RECURSOS), {}, QDate::currentDate());
    platform::report::exportPng(r, 0, pasta.filePath(QStringLiteral("os-impressao.png")), 110);

    // Declared ahead of the context and the window that receive it, so it is destroyed after them.
    platform::ui::testing::FakeDialogService dialogs;
    services::ui::ContextoOS c {shell::ui::CadastroContext {dialogs, *b.dm->dmgeral, *b.dm->DMSeparado, *b.dm->DMExtra, {}, {}, {}}};
    services::ui::TfrmOS_Fechamento fechamento(c);
    // The window gets its order here and not in the constructor, so this call has to precede the
    // picture.
    fechamento.abre(512, {});
    gravaComBarra(fechamento, pasta.filePath(QStringLiteral("os-fechamento.png")), "os-fechamento.png");
    return 0;
}
