// The program's window registry on a test database with a small shop: user 1 holds every right,
// two products in stock, a customer with credit data, a seller, conditions and modalities.
#pragma once

#include "app/JanelasPrograma.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/DataModules.h"
#include "shell/MenuPrincipal.h"
#include "shell/TDMExtra.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"
#include "shell/uPermissoes.h"

#include <memory>

namespace kiv::sales::testing {

// Member order matters: banco is built first because protector's initializer reads its directory,
// and contexto is declared last so that it is destroyed before the database, dialogs and protector
// it was built from. The unique_ptr member also makes the struct impossible to copy.
struct ProgramaVendas {
    shell::testing::BancoTeste banco {QStringLiteral("balcao")};
    platform::ui::testing::FakeDialogService dialogs;
    platform::crypto::SecretProtector protector {banco.dir.path() + QLatin1Char('/')};
    shell::ui::MenuJanelas janelas;
    std::unique_ptr<programa::ContextoJanelas> contexto;

    ProgramaVendas()
    {
        // User 1 is the id that the rights below and the seller's nome_de_usuario refer to, so
        // changing it here means changing it there too.
        banco.sql("insert into usuarios (idusuario, nome, ativo, atudemcaixa) values (1, 'ANA', 'SIM', 'BALCAO')");
        (void)shell::garanteProgramas(banco.dm->dmgeral->UniConnection1);
        // The rights come from a select over programas, one row per program, so programs added
        // later get none and an empty table gives none without an error. The other rows join by
        // code: estoque.codigo 10 is produtos.id_produto 10, not 'P10', and the company defaults
        // 5, 4 and 2 are the customer, condition and modality below. Product 12 alone has a
        // discount quantity and discounts. Condition 4 has 4 instalments, the first at 30 days and
        // then every 30, giving 30/60/90/120. After setval to 11, the next order number drawn is
        // 12.
        banco.sql("insert into acesso (usuarioid, programa, acesso, inclui, altera, exclui, master) "
                  "select 1, codigo, 'SIM', 'SIM', 'SIM', 'SIM', 'SIM' from programas;"
                  "insert into empresa (razaosocial, uf, vende_sem_estoque, tipo_desconto_produto, tipo_titulo_default,"
                  " condicao_pagamento_default, modalidade_pagamento_default, impressao_padrao, codigoclientedefault)"
                  " values ('LOJA', 'SP', 'NAO', '=', 1, 4, 2, 'VIDEO', 5);"
                  "insert into marca (codigo, marca) values (1, 'ACME'), (2, 'FORTE');"
                  "insert into nivel_grupo1 (codigo_grupo1, grupo1, venda_sem_estoque) values (1, 'GERAL', 'SIM');"
                  "insert into produtos (id_produto, codigo_produto, descricao, codigo_grupo1) values"
                  " (10, 'P10', 'PARAFUSO SEXTAVADO 1/4', 1), (11, 'P11', 'PORCA SEXTAVADA 1/4', 1),"
                  " (12, 'P12', 'ARRUELA LISA 1/4', 1);"
                  "insert into estoque (codigo, codigo_marca, estoque, estoque_oferta, preco_varejo, preco_atacado,"
                  " preco_custo, qtde_desconto, desconto_varejo, desconto_atacado) values"
                  " (10, 1, 50, 0, 60, 55, 30, 0, 0, 0), (11, 2, 40, 0, 40, 35, 20, 0, 0, 0),"
                  " (12, 1, 300, 0, 0.35, 0.30, 0.10, 100, 5, 5);"
                  "insert into comissao_prod (id_comissao_prod, descricao, desconto) values (1, 'PADRAO', 5);"
                  "insert into vendedores (codigo, nome, ativo, tabela_comissao, perm_desc_itens, nome_de_usuario) values"
                  " (3, 'JOAO', 'SIM', 1, 'SIM', 1);"
                  "insert into clientes (id_cliente, nome, ativo, preco_padrao, uf, vendedor) values"
                  " (5, 'MARIA DA SILVA', 'SIM', 'VAREJO', 'SP', 3);"
                  "insert into clientes_valor_credito (id_cliente, limite, localizacao, id_operacao_cobranca,"
                  " prazo_inatividade, num_max_dias) values (5, 5000, 1, 1, 0, 0);"
                  "insert into localizatitulo (codigo, descricao, dias) values (1, 'CARTEIRA', 0);"
                  "insert into tipostitulo (codigo, descricao, soma_credito) values (1, 'DUPLICATA', 'SIM');"
                  "insert into condicaopag (codigo, descricao, parcelas, percprimparc, diasprimparc, diasdemaisparc,"
                  " cobranca, ativo) values (4, '30/60/90/120', 4, 20, 30, 30, 'SIM', 'SIM'),"
                  " (1, 'A VISTA', 0, 100, 0, 0, 'NAO', 'SIM');"
                  "insert into modalidadepag (codigo, descricao, titulos, permite_desc, ativo) values"
                  " (2, 'BOLETO', 'SIM', 'SIM', 'SIM'), (6, 'DINHEIRO', 'NAO', 'SIM', 'SIM');"
                  "select setval('pedidos_num_pedido_seq', 11);");
        // Opened after the inserts so that user 1 and its rights are already there to be read.
        banco.abreLogin();
        banco.abreAcessos();
        banco.dm->DMExtra->qryProgramas.open();
        // The lambda below captures this by reference, which stays valid after the constructor
        // returns because it refers to the module owned through banco, not to a local object.
        auto& dm = *banco.dm->dmgeral;
        // The directory is passed twice, first with a trailing slash, as protector also gets it,
        // and then without. Permission checks go to qryPermissao, so they answer from the seeded
        // rights instead of a fixed yes.
        contexto = std::make_unique<programa::ContextoJanelas>(programa::ContextoJanelas {
            *banco.dm, dialogs, protector, banco.dir.path() + QLatin1Char('/'), banco.dir.path(),
            [&dm](const QString& codigo, const QString& coluna) { return shell::tem_permissao(dm.qryPermissao, codigo, coluna); },
            {}, {}, {}, {}, {}});
        // Comes last because it needs the finished context; from here on a test can use the
        // windows registered in janelas.
        programa::registraJanelasPrograma(janelas, *contexto);
    }
};

} // namespace kiv::sales::testing
