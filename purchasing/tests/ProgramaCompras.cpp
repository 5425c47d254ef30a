/*
 * Builds the program's window registry over a logged-in test database, and can fill that database
 * with one invoice whose rows agree with each other. The constructor prepares the user and the
 * access data, then the context, then the registered windows. The context works on the struct's
 * own members, so the object has to stay in place while its windows are in use.
 */
#include "purchasing/tests/ProgramaCompras.h"

#include "shell/MenuPrincipal.h"
#include "shell/TDMExtra.h"
#include "shell/Tdmgeral.h"
#include "shell/uPermissoes.h"

namespace kiv::purchasing::testing {

ProgramaCompras::ProgramaCompras()
{
    banco.usuarioComTodosOsAcessos();
    banco.abreLogin();
    banco.abreAcessos();
    banco.dm->DMExtra->qryProgramas.open();
    auto& dm = *banco.dm->dmgeral;
    // The rights lambda asks qryPermissao at the time of the call. The overlay lambda likewise
    // reads loading when called, so a test can set that pointer after construction.
    contexto = std::make_unique<programa::ContextoJanelas>(programa::ContextoJanelas{
        *banco.dm, dialogs, protector, banco.dir.path() + QLatin1Char('/'), banco.dir.path(),
        [&dm](const QString& codigo, const QString& coluna) { return shell::tem_permissao(dm.qryPermissao, codigo, coluna); },
        {}, [this] { return loading; }, {}, {}, {}});
    programa::registraJanelasPrograma(janelas, *contexto);
}

// Ids are fixed, so call this once per database; a second call would insert the same rows again.
void ProgramaCompras::notaPostada()
{
    // Invoice id 20 ties items, instalment, stock ledger and title together. The total adds up:
    // 352 in goods, less 4 discount, plus 30 IPI and 47.95 ST, is 425.95, which the instalment and
    // the title repeat. Item two is one box of 12, so 52 / 12 gives the unit value 4.3333 and the
    // ledger holds 12. Product 10's cost is (300 + 30 + 47.95) / 2, rounded to 188.98. Taking the
    // ledger quantities off the stock of 7 and 13 leaves 5 and 1.
    banco.sql(
        "insert into empresa (razaosocial, uf, confere_entrada_nf, atualiza_cp_entrada, tipo_entrada, icms_entrada,"
        " ipi_entrada, st_entrada, piscofins_entrada, cp_localizacao, cp_operacao_cobranca, cp_tipo_titulo,"
        " planocontadespesa) values ('LOJA', 'SP', 'NAO', 'SIM', 'SIMPLES', 'SIM', 'SIM', 'SIM', 'SIM', 1, 2, 3, '1.01');"
        "insert into movimentoestoque (codigo, descricao, estoque, informapreco, informaforn) values"
        " ('1102', 'COMPRA', 'SIM', 'SIM', 'SIM'), ('1403', 'COMPRA ST', 'SIM', 'SIM', 'SIM');"
        "insert into marca (codigo, marca) values (1, 'ACME');"
        "insert into produtos (id_produto, codigo_produto, descricao, multiplo_entrada) values"
        " (10, '10', 'PASTILHA DE FREIO', 1), (11, '11', 'FLUIDO DOT4', 12);"
        "insert into estoque (codigo, codigo_marca, estoque, preco_custo, preco_varejo) values"
        " (10, 1, 7, 188.98, 180), (11, 1, 13, 36, 55);"
        "insert into fornecedores (codigo, razao_social, cgc, uf, ativo) values"
        " (7, 'OFICINA EXEMPLO LTDA', '11222333000181', 'SP', 'SIM');"
        "insert into transportadoras (codigo, razao_social, cgc) values (3, 'TRANSPORTES RAPIDOS LTDA', '12345678000195');"
        "insert into nf_entrada (id_nf_entrada, id_fornecedor, numero_nf, serie, mod, chave, data_emissao, data_saida,"
        " natop, tipo_entrada, status, transportadora, vbc, vicms, vbcst, vst, vprod, vfrete, vseg, voutro, vdesc, vipi,"
        " vnf, qvol, pesob, xml) values (20, 7, 1234, '1', '55', 'NFe35260311222333000181550010000012341123456780',"
        " '2026-03-15', '2026-03-16', '1403', 'XML', 'LIBERADA', 3, 336, 60.48, 566.37, 47.95, 352, 0, 0, 0, 4, 30,"
        " 425.95, 2, 4, '<NFe/>');"
        "insert into nf_entrada_itens (id_nf_entrada, codigo_prod_fornec, descricao_original, id_produto, id_marca, cean,"
        " ncm, cfop, ucom, qcom, vuncom, vprod, qtde_real, valor_real, qtde_conferida, vfrete, vseg, voutro, vdesc, cst,"
        " picms, vbc, vicms, pmvast, vbcst, picmsst, vicmsst, i_vipi) values"
        " (20, 'P001', 'PASTILHA DE FREIO DIANTEIRA', 10, 1, '7891000315507', '87083090', '1403', 'UN', 2, 150, 300, 2,"
        "  150, 2, 0, 0, 0, 0, '10', 18, 300, 54, 71.78, 566.37, 18, 47.95, 30),"
        " (20, 'P002', 'FLUIDO DE FREIO DOT4 CX', 11, 1, '7891000315508', '38190000', '1102', 'CX', 1, 52, 52, 12,"
        "  4.3333333333, 12, 0, 0, 0, 4, '00', 18, 36, 6.48, 0, 0, 0, 0, 0);"
        "insert into nf_entrada_faturas (id_nf_entrada, ndup, dvenc, vdup) values (20, '001', '2026-04-15', 425.95);"
        "insert into estoque_movimentacao (id_produto, codigo_marca, qtde, tipo_dcto, num_documento,"
        " codigo_movimento_estoque, id_nf_entrada) values (10, 1, 2, 'NF', '1234', '1403', 20),"
        " (11, 1, 12, 'NF', '1234', '1102', 20);"
        "insert into contas_pagar (titulo, id_fornecedor, valor, id_nf_entrada, status) values"
        " ('1234001', 7, 425.95, 20, 'NORMAL')");
}

} // namespace kiv::purchasing::testing
