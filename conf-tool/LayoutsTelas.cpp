/*
 * Keeps the column layout of each screen grid as rows of the table `telas`: which fields it has,
 * with their captions, order, widths and masks. A fixed list of queries, one per grid name, tells
 * which fields a grid can offer; camposFonte opens the query just to read its column names, and
 * adicionaCampos turns chosen names into rows. linhasTela gives the order the other functions rely
 * on, by position and then by id. Moving a row, adding fields and restoring the default each write
 * inside a transaction, so a layout is not left half changed.
 */
#include "conf-tool/LayoutsTelas.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace kiv::conf_tool {

using platform::db::Connection;
using platform::db::Repeat;

namespace {

// The customers and the counter items keep every field of their source: the line that once joined
// "PRECO_PADRAO" and "LIMITE" into one, and the quotes that once swallowed "num_pedido" and
// "codigo_produto", are written out.
constexpr FonteTela kFontes[] = {
    {u"ATENDIMENTO_GRADE",
     "select p.*,v.nome as vendedor, c.nome as cliente from pedidos as p\n"
     "left join vendedores as v on v.codigo=p.codigo_vendedor\n"
     "left join clientes as c on c.id_cliente=p.codigo_cliente\n"
     "where 1=0"},
    {u"ATENDIMENTO_ITENS",
     "select 0 as id_produto, 0 as codigo_marca, 0 as item_pedido, 0 as quantidade, 0 as preco,\n"
     "0 as preco_original, 0 as desconto, 0 as total, '' as num_pedido, 0 as codigo_produto, '' as descricao, 0 as MARCA, 0 as quantidade_devolvida,\n"
     "0 as desc_maior, 0 as st, 0 as ipi, 0 as inf_adicionais\n"
     "where 1=0"},
    {u"CLIENTES",
     "select c.id_cliente,c.NOME,FANTASIA,c.CEP,c.ENDERECO,c.NUMERO,c.COMPLEMENTO,c.BAIRRO,c.CIDADE,c.UF,c.CPF,c.IDENTIDADE,c.EMISSOR,c.DATA_EMISSAO,\n"
     "c.CGC,c.INSCRICAO,c.TELEFONE1,c.TELEFONE2,c.DATA_NASCIMENTO,MALA_DIRETA,seg.descricao as segmento,c.EMAIL,c.DATA_CADASTRO,CODIGO_MUNICIPIO_IBGE,\n"
     "OPTANTE_SIMPLES,TIPO_CLIENTE, FRETE, c.ATIVO, PRECO_PADRAO,\n"
     "LIMITE,cp1.descricao as condicao1,VALOR_COMPRA1,cp2.descricao as condicao2, VALOR_COMPRA2, cp3.descricao as condicao3, VALOR_COMPRA3,\n"
     "NUM_MAX_DIAS,LOCALIZACAO, STATUS,DESCONTO_PRODUTO, DESCONTO_SERVICO,  PRAZO_INATIVIDADE, v.nome as vendedor, r.razao_social as representante\n"
     "from CLIENTES AS c\n"
     "left join clientes_credito as cc on c.id_cliente=cc.id_cliente\n"
     "left join clientes_valor_credito as cvc on c.id_cliente= cvc.id_cliente\n"
     "left join condicaopag as cp1 on cvc.condicao1=cp1.codigo\n"
     "left join condicaopag as cp2 on cvc.condicao2=cp2.codigo\n"
     "left join condicaopag as cp3 on cvc.condicao3=cp3.codigo\n"
     "left join vendedores as v on v.codigo=c.vendedor\n"
     "left join representacoes as r on r.codigo=c.representante\n"
     "left join segmercado as seg on seg.codigo=c.segmento\n"
     "where 1=0"},
    {u"CLIENTES_CONSULTA",
     "select c.NOME,FANTASIA,c.CEP,c.ENDERECO,c.NUMERO,c.COMPLEMENTO,c.BAIRRO,c.CIDADE,c.UF,c.CPF,c.IDENTIDADE,c.EMISSOR,c.DATA_EMISSAO,\n"
     "c.CGC,c.INSCRICAO,c.TELEFONE1,c.TELEFONE2,c.DATA_NASCIMENTO,MALA_DIRETA,SEGMENTO,c.EMAIL,c.DATA_CADASTRO,CODIGO_MUNICIPIO_IBGE,\n"
     "OPTANTE_SIMPLES,TIPO_CLIENTE, FRETE, c.ATIVO, PRECO_PADRAO,\n"
     "LIMITE,cp1.descricao as condicao1,VALOR_COMPRA1,cp2.descricao as condicao2, VALOR_COMPRA2, cp3.descricao as condicao3, VALOR_COMPRA3,\n"
     "NUM_MAX_DIAS,LOCALIZACAO, STATUS,DESCONTO_PRODUTO, DESCONTO_SERVICO,  PRAZO_INATIVIDADE, v.nome as vendedor, r.razao_social as representante\n"
     "from CLIENTES AS c\n"
     "left join clientes_credito as cc on c.id_cliente=cc.id_cliente\n"
     "left join clientes_valor_credito as cvc on c.id_cliente= cvc.id_cliente\n"
     "left join condicaopag as cp1 on cvc.condicao1=cp1.codigo\n"
     "left join condicaopag as cp2 on cvc.condicao2=cp2.codigo\n"
     "left join condicaopag as cp3 on cvc.condicao3=cp3.codigo\n"
     "left join vendedores as v on v.codigo=c.vendedor\n"
     "left join representacoes as r on r.codigo=c.representante\n"
     "where 1=0"},
    {u"FORNECEDORES",
     "select * FROM FORNECEDORES\n"
     "where 1=0"},
    {u"LOCALIZA_TITULO",
     "select * from localizatitulo\n"
     "where 1=0"},
    {u"MANUTENCAO_PRECOS",
     "select 0 as grupo1,0 as grupo2,0 as grupo3,0 as codigo_produto,0 as descricao, 0 as marca,\n"
     "0 as codigo_original,0 as local_estoque,0 as unidadeentrada,0 as multiplo_entrada,\n"
     "0 as unidadesaida,0 as peso_liquido,0 as peso_bruto,0 as aplicacao,0 as tabela_clas_fiscal,\n"
     "0 as codigo_reduzido,0 as ncm,0 as largura, 0 as altura, 0 as comprimento, 0 as est_deposito,\n"
     "0 as estoque,0 as preco_custo,0 as atualizadoc,0 as preco_varejo,0 as atualizadov,0 as preco_atacado, \n"
     "0 as atualizadoa,0 as custo_medio,0 as codigo_fabrica,0 as desconto_varejo,0 as desconto_atacado,\n"
     "0 as qtde_desconto,0 as est_minimo,0 as ponto_reposicao,0 as markup_varejo,0 as markup_atacado,0 as data_ultima_compra,\n"
     "0 as qtd_comprada,0 as preco_compra,0 as codigo_fornec_ult_compra,0 as disposicao,0 as tipo_produto,0 as site,0 as origem,\n"
     "0 as desconto_varejo_max,0 as desconto_atacado_max,0 as preco_site,0 as atualizados,0 as desconto_site,0 as markup_site,\n"
     "0 as preco_liquido_varejo,0 as tributa_ipi,0 as st_especial,0 as validade,0 as atualizado_site,0 as ativo,\n"
     "0 as img, 0 as preco_varejo_liquido, 0 as preco_atacado_liquido,0 as preco_site_liquido"},
    {u"OC_GERACAO_PRODUTO",
     "select 0 as codigo_produto,0 as descricao, 0 as marca, 0 as local,\n"
     "0 as unidade_entrada, 0 as unidade_saida, 0 as estoque, 0 as estoque_minimo, 0 as repor,\n"
     "0 as sugerida, 0 as qtde, 0 as preco_custo, 0 as data_ult_compra,\n"
     "0 as qtde_ult_compra, 0 as fornecedor_ult_compra, 0 as preco_venda,\n"
     "0 as custo_total, 0 as markup_varejo, 0 as markup_atacado"},
    {u"OPERACAO_COBRANCA",
     "select * from operacaocobranca\n"
     "where 1=0"},
    {u"PEDIDOS",
     "select distinct(p.num_pedido), cx.hora as hora_caixa, cx.data as data_caixa, data_pedido, hora_pedido, c.nome as cliente, \n"
     "v.nome as vendedor, t.razao_social as transportadora, rp.razao_social as representante, total_liquido, p.codigo_modalidade, p.codigo_cond_pag, \n"
     "p.tipo_venda, p.situacao, modelo, nnf, p.valor_frete, m.descricao as modalidade, cp.descricao as condicao, p.origem\n"
     "from pedidos as p\n"
     "left join clientes as c on p.codigo_cliente=c.id_cliente\n"
     "left join nf_saida_pedidos as np on p.num_pedido=np.num_pedido\n"
     "left join nf_saida as n on n.id_nf_saida=np.id_nf_saida\n"
     "left join nf_saida_envios as e on n.id_nf_saida=e.id_nf_saida and nnf is not null\n"
     "left join modalidadepag as m on m.codigo=p.codigo_modalidade\n"
     "left join condicaopag as cp on cp.codigo=p.codigo_cond_pag\n"
     "left join caixa as cx on cx.num_pedido=p.num_pedido\n"
     "left join vendedores as v on v.codigo=p.codigo_vendedor\n"
     "left join transportadoras as t on t.codigo=p.codigo_transportadora\n"
     "left join representacoes as rp on rp.codigo=p.codigo_representante\n"
     "where 1=0"},
    {u"PRAZO_PAG_CLIENTE",
     "select * from condicaopag\n"
     "where 1=0"},
    {u"PRAZO_PAG_FORNEC",
     "select * from condicaopag_fornec\n"
     "where 1=0"},
    {u"PRODUTOS",
     "select Grupo1, Grupo2, Grupo3, estoque_oferta, ID_PRODUTO, CODIGO_PRODUTO,p.DESCRICAO,DESCRICAO_REDUZIDA,\n"
     "CODIGO_ORIGINAL,LOCAL_ESTOQUE,ue.abreviatura as unidade_entrada,MULTIPLO_ENTRADA,us.abreviatura as unidade_saida,icminterno.descricao,\n"
     "CODSITUACAOTRIB.descricao as TABELA_SIT_TRIBUTARIA, est_deposito,\n"
     "reducao.descricao as TABELA_RED_BASE_CALC,PESO_LIQUIDO,PESO_BRUTO,APLICACAO,classificacao_fiscal.classificacao as TABELA_CLAS_FISCAL,CODIGO_REDUZIDO,e.ATIVO,PAGA_COMISSAO,\n"
     "0 as preco_liquido_varejo, 0 as preco_liquido_atacado,0 as imagem, 0 as markup_oferta_varejo,0 as markup_oferta_atacado,\n"
     "m.marca, ESTOQUE, PRECO_CUSTO, PRECO_VAREJO, PRECO_ATACADO, CUSTO_MEDIO, codigo_fabrica, desconto_varejo,\n"
     "desconto_atacado, qtde_desconto, est_minimo, ponto_reposicao, markup_atacado, markup_varejo,\n"
     "data_ultima_compra, qtd_comprada, preco_compra, disposicao, tipo_produto, atualizadoc, atualizadov, atualizadoa, atualizado_site\n"
     "from produtos as p\n"
     "left join estoque as e on p.id_produto=e.codigo\n"
     "left join marca as m on e.codigo_marca=m.codigo\n"
     "left join unidadeprod as ue on p.unidade_entrada=ue.codigo\n"
     "left join unidadeprod as us on p.unidade_saida=us.codigo\n"
     "left join icminterno on p.tabela_icm=icminterno.codigo\n"
     "left join CODSITUACAOTRIB on p.tabela_sit_tributaria=CODSITUACAOTRIB.codigo\n"
     "left join reducao on p.tabela_red_base_calc=reducao.codigo\n"
     "left join classificacao_fiscal on p.ncm= classificacao_fiscal.classificacao\n"
     "left join nivel_grupo1 as ng1 on p.codigo_grupo1=ng1.codigo_grupo1\n"
     "left join nivel_grupo2 as ng2 on p.codigo_grupo2= ng2.codigo_grupo2\n"
     "left join nivel_grupo3 as ng3 on p.codigo_grupo3= ng3.codigo_grupo3\n"
     "where 1=0"},
    {u"PRODUTOS_COMPRA",
     "select Grupo1, Grupo2, Grupo3, 0 as nstatus, p.ID_PRODUTO, CODIGO_PRODUTO,p.DESCRICAO,DESCRICAO_REDUZIDA,\n"
     "CODIGO_ORIGINAL,LOCAL_ESTOQUE,ue.abreviatura as unidade_entrada,MULTIPLO_ENTRADA,us.abreviatura as unidade_saida,icminterno.descricao,\n"
     "CODSITUACAOTRIB.descricao as TABELA_SIT_TRIBUTARIA,est_deposito,\n"
     "reducao.descricao as TABELA_RED_BASE_CALC,PESO_LIQUIDO,PESO_BRUTO,APLICACAO,classificacao_fiscal.classificacao as TABELA_CLAS_FISCAL,CODIGO_REDUZIDO,e.ATIVO,PAGA_COMISSAO,\n"
     "m.marca, ESTOQUE, PRECO_CUSTO, PRECO_VAREJO, PRECO_ATACADO, CUSTO_MEDIO, codigo_fabrica, desconto_varejo,\n"
     "desconto_atacado, qtde_desconto, est_minimo, ponto_reposicao, markup_atacado, markup_varejo,\n"
     "data_ultima_compra, qtd_comprada, preco_compra, disposicao, tipo_produto, f.fantasia as fornecedor, atualizado_site\n"
     "from produtos as p\n"
     "left join estoque as e on p.id_produto=e.codigo\n"
     "left join marca as m on e.codigo_marca=m.codigo\n"
     "left join unidadeprod as ue on p.unidade_entrada=ue.codigo\n"
     "left join unidadeprod as us on p.unidade_saida=us.codigo\n"
     "left join icminterno on p.tabela_icm=icminterno.codigo\n"
     "left join CODSITUACAOTRIB on p.tabela_sit_tributaria=CODSITUACAOTRIB.codigo\n"
     "left join reducao on p.tabela_red_base_calc=reducao.codigo\n"
     "left join classificacao_fiscal on p.ncm= classificacao_fiscal.classificacao\n"
     "left join nivel_grupo1 as ng1 on p.codigo_grupo1=ng1.codigo_grupo1\n"
     "left join nivel_grupo2 as ng2 on p.codigo_grupo2= ng2.codigo_grupo2\n"
     "left join nivel_grupo3 as ng3 on p.codigo_grupo3= ng3.codigo_grupo3\n"
     "left join fornecedores as f on f.codigo=e.codigo_fornec_ult_compra\n"
     "where 1=0"},
    {u"PRODUTOS_VENDA",
     "select Grupo1, Grupo2, Grupo3, estoque_oferta, ne.status as nstatus, p.ID_PRODUTO, CODIGO_PRODUTO,p.DESCRICAO,DESCRICAO_REDUZIDA,\n"
     "CODIGO_ORIGINAL,LOCAL_ESTOQUE,ue.abreviatura as unidade_entrada,MULTIPLO_ENTRADA,us.abreviatura as unidade_saida,icminterno.descricao,\n"
     "CODSITUACAOTRIB.descricao as TABELA_SIT_TRIBUTARIA,est_deposito,diametro,\n"
     "reducao.descricao as TABELA_RED_BASE_CALC,PESO_LIQUIDO,PESO_BRUTO,APLICACAO,\n"
     "classificacao_fiscal.classificacao as TABELA_CLAS_FISCAL,CODIGO_REDUZIDO,e.ATIVO,PAGA_COMISSAO, e.origem,\n"
     "0 as preco_liquido_varejo, 0 as preco_liquido_atacado, 0.0 as ipi,  0 as imagens,\n"
     "m.marca, ESTOQUE, PRECO_CUSTO, PRECO_VAREJO, PRECO_ATACADO, CUSTO_MEDIO, codigo_fabrica, desconto_varejo,\n"
     "desconto_atacado, qtde_desconto, est_minimo, ponto_reposicao, markup_atacado, markup_varejo,\n"
     "data_ultima_compra, qtd_comprada, preco_compra, disposicao, tipo_produto,\n"
     "0 as dias_defasado_varejo , 0 as dias_defasado_atacado, atualizadoc, atualizadov, atualizadoa, \n"
     "atualizado_site\n"
     "from produtos as p\n"
     "left join estoque as e on p.id_produto=e.codigo\n"
     "left join marca as m on e.codigo_marca=m.codigo\n"
     "left join unidadeprod as ue on p.unidade_entrada=ue.codigo\n"
     "left join unidadeprod as us on p.unidade_saida=us.codigo\n"
     "left join nf_entrada_itens as nei on nei.id_produto=e.codigo\n"
     "left join nf_entrada as ne on ne.id_nf_entrada=nei.id_nf_entrada \n"
     "left join icminterno on p.tabela_icm=icminterno.codigo\n"
     "left join CODSITUACAOTRIB on p.tabela_sit_tributaria=CODSITUACAOTRIB.codigo\n"
     "left join reducao on p.tabela_red_base_calc=reducao.codigo\n"
     "left join classificacao_fiscal on p.ncm= classificacao_fiscal.classificacao\n"
     "left join nivel_grupo1 as ng1 on p.codigo_grupo1=ng1.codigo_grupo1\n"
     "left join nivel_grupo2 as ng2 on p.codigo_grupo2= ng2.codigo_grupo2\n"
     "left join nivel_grupo3 as ng3 on p.codigo_grupo3= ng3.codigo_grupo3\n"
     "where 1=0"},
    {u"REPRESENTACOES",
     "select CODIGO, RAZAO_SOCIAL, CEP, ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, CIDADE, UF, CGC, INSCRICAO, CPF, RG, TELEFONE1,\n"
     "TELEFONE2, FAX, EMAIL, SITE, r.DATA_CADASTRO, OBSERVACAO, AGENCIA, BANCO, CONTA, c.descricao, TIPO, PERC_PAGO_FATURAMENTO,\n"
     "PERC_PAGO_LIQUIDACAO, ATIVO, c.descricao as tabela_comissao\n"
     "from representacoes as r\n"
     "left join comissao_prod as c on r.tabela_comissao=c.id_comissao_prod\n"
     "where 1=0"},
    {u"SERVICOS",
     "select * FROM SERVICOS\n"
     "where 1=0"},
    {u"TECNICOS",
     "select * FROM TECNICOS\n"
     "where 1=0"},
    {u"TIPO_TITULO",
     "select * from tipostitulo\n"
     "where 1=0"},
    {u"TRANSPORTADORAS",
     "select * FROM TRANSPORTADORAS\n"
     "where 1=0"},
    {u"VENDEDORES",
     "select CODIGO,v.NOME,u.nome as usuario,CEP,ENDERECO,NUMERO,COMPLEMENTO,BAIRRO,CIDADE,UF,CPF,CGC,TELEFONE,CELULAR,EMAIL,CAD_CLIENTE,\n"
     "CAD_PRODUTO,INTERNO,c.descricao as Tabela_comissao,BANCO,AGENCIA,CONTA,ADMISSAO,ANIVERSARIO,v.DATA_CADASTRO,PERC_PAGO_FATURAMENTO,PERC_PAGO_LIQUIDACAO,v.ATIVO\n"
     "from vendedores as v\n"
     "left join usuarios as u on v.nome_de_usuario=u.idusuario\n"
     "left join comissao_prod as c on c.id_comissao_prod=v.tabela_comissao\n"
     "where 1=0"},
};

// One column of a built-in layout, held as plain literals so that the whole table can be
// constexpr; layoutPadrao turns the entries into rows of `telas`.
struct Padrao {
    // Read as Latin-1 by layoutPadrao, so field names here stay plain ASCII.
    const char* campo;
    // Read as UTF-8, unlike the field name, because captions carry accents, as "Endereço" does.
    const char* exibicao;
    // Stored as it stands, starting from 0. Only the relative order matters when the layout is
    // read, so a gap in the numbers does not disturb it.
    int posicao;
    // Becomes the row's `largura`, the same column gravaLinha overwrites when the user changes the
    // width.
    int largura;
};

// No row has position 2.
constexpr Padrao kPadraoClientes[] = {
    {"nome", "Nome", 0, 40},        {"fantasia", "Fantasia", 1, 20}, {"endereco", "Endereço", 3, 30},
    {"cidade", "Cidade", 4, 20},    {"uf", "UF", 5, 2},              {"telefone", "Telefone1", 6, 20},
    {"cpf", "CPF", 7, 20},          {"cgc", "CNPJ", 8, 20},          {"vendedor", "Vendedor", 9, 20},
    {"segmento", "Segmento", 10, 20},
};

// Adds one row to a layout. `largura` is a QVariant so that a row can be stored with no width:
// adicionaCampos passes an empty one, layoutPadrao a number. It opens no transaction, so the
// callers, which insert several rows in a loop, hold one around it.
void insere(Connection& conn, QStringView tabela, const QString& campo, const QString& exibicao, int posicao,
            const QVariant& largura)
{
    // The grid's name goes into both `tela` and `tabela` from the one parameter. Every later read
    // and delete here filters on `tabela`, so that column has to be filled. `mascara` is left out
    // and gets a value only through gravaLinha.
    conn.execSql(QStringLiteral("insert into telas (tela, tabela, campo, campo_exibicao, posicao, largura, ok)\n"
                                "values (:tabela, :tabela, :campo, :exibicao, :posicao, :largura, 'SIM')"),
                 {{QStringLiteral("tabela"), tabela.toString()},
                  {QStringLiteral("campo"), campo},
                  {QStringLiteral("exibicao"), exibicao},
                  {QStringLiteral("posicao"), posicao},
                  {QStringLiteral("largura"), largura}});
}

// Writes a single position without looking at the other rows. Moving a row takes two of these
// calls, which is why troca wraps them in a transaction.
void posiciona(Connection& conn, int id, int posicao)
{
    conn.execSql(QStringLiteral("update telas set posicao = :p where id_tela = :id"),
                 {{QStringLiteral("p"), posicao}, {QStringLiteral("id"), id}});
}

// Moves row `id` one place, up with a `passo` of -1 and down with +1, by shifting it and its
// neighbour in opposite directions. An id that is not in this grid's layout is never matched, so
// nothing is written.
void troca(Connection& conn, QStringView tabela, int id, int passo)
{
    // The neighbour is found by its place in this sorted list, not by searching for position - 1
    // or + 1, so a removed row between the two does not hide it. The list is also a snapshot: both
    // updates below work from the positions as they were before either was written.
    const QList<LinhaTela> linhas = linhasTela(conn, tabela);
    for (int i = 0; i < linhas.size(); ++i) {
        if (linhas.at(i).id != id)
            continue;
        // An index in the sorted list, not a stored position: with the row at index 4, up looks at
        // index 3 and down at index 5.
        const int vizinho = i + passo;
        if (vizinho < 0 || vizinho >= linhas.size())
            return;   // the first row has no "up", the last no "down"
        // Both rows change or neither does; with one update alone the two would share a position.
        platform::db::Transaction t(conn);
        // The neighbour goes the opposite way. Where the positions differ by 1 this is an exact
        // exchange: moving the row at 4 up past the one at 3 gives the neighbour 3 - (-1) = 4 and
        // the row itself 4 + (-1) = 3.
        posiciona(conn, linhas.at(vizinho).id, linhas.at(vizinho).posicao - passo);
        posiciona(conn, id, linhas.at(i).posicao + passo);
        t.commit();
        return;
    }
}

} // namespace

// A view of the static table, so it stays valid for the whole run and the caller has nothing to
// free.
std::span<const FonteTela> fontesTelas()
{
    return kFontes;
}

// Looks a grid up by its exact name, upper case included. The pointer leads into the static table,
// so it must not be deleted and does not expire; null means that no source query is listed under
// that name.
const FonteTela* fonteTela(QStringView tabela)
{
    for (const FonteTela& f : kFontes)
        if (f.tabela == tabela)
            return &f;
    return nullptr;
}

// The names come from the database's own answer, not from parsing the SQL. A source written as
// "select *" therefore offers whatever columns its table has at that moment, and one with aliases
// offers the aliases.
QStringList camposFonte(Connection& conn, QStringView tabela)
{
    const FonteTela* f = fonteTela(tabela);
    // A grid without a source has no fields to offer; returning here also keeps the null pointer
    // from being used below.
    if (!f)
        return {};
    // Sources ending in "where 1=0" return no rows but still describe their columns.
    // MANUTENCAO_PRECOS and OC_GERACAO_PRODUTO have no such clause and yield a single row of
    // zeros, which does no harm because only the names are read.
    platform::db::Query q(conn, QString::fromUtf8(f->sql));
    q.setReadOnly(true);
    q.open();
    return q.fieldNames();
}

// The layout of one grid in display order; troca finds neighbours by this order and adicionaCampos
// counts its rows. Rows are returned whatever their `ok` holds, so a caller that cares about that
// column tests it itself.
QList<LinhaTela> linhasTela(Connection& conn, QStringView tabela)
{
    // ties in position keep the order the rows were added in
    const auto r = conn.exec(QStringLiteral("select id_tela, campo, campo_exibicao, posicao, largura, mascara, ok\n"
                                            "from telas where TABELA= :tabela order by posicao, id_tela"),
                             {{QStringLiteral("tabela"), tabela.toString()}}, Repeat::IfSafe);
    QList<LinhaTela> out;
    // Values are taken by column number, so the select list above and these indexes must change
    // together: 0 is the id, 3 the position, 4 the width, 6 `ok`. Text that is not a number, such
    // as an empty width, becomes 0 through toInt.
    for (int i = 0; i < r.rows(); ++i)
        out.append({r.text(i, 0).toInt(), r.text(i, 1), r.text(i, 2), r.text(i, 3).toInt(), r.text(i, 4).toInt(),
                    r.text(i, 5), r.text(i, 6)});
    return out;
}

// Appends the fields in the order given, each with its own name as the caption and no width until
// gravaLinha sets them. The list is not compared with the rows already there, so choosing what to
// add is up to the caller.
void adicionaCampos(Connection& conn, QStringView tabela, const QStringList& campos)
{
    platform::db::Transaction t(conn);
    // Numbering goes on from the row count: with rows at 0 to 3 the first new field gets 4 and the
    // next 5. After the default customers layout, which has ten rows and ends at position 10, the
    // first new field also gets 10 and follows "Segmento" because ties are ordered by id.
    int posicao = int(linhasTela(conn, tabela).size());
    for (const QString& campo : campos)
        insere(conn, tabela, campo, campo, posicao++, QVariant());
    // Reached only when every field went in, so a failed insert does not leave part of the list
    // behind.
    t.commit();
}

// The rows after it keep their positions, which leaves a gap in the numbering. Reading is not
// affected, as linhasTela sorts by position and does not expect consecutive numbers.
void removeLinha(Connection& conn, int id)
{
    conn.execSql(QStringLiteral("delete from telas where id_tela = :id"), {{QStringLiteral("id"), id}});
}

// Clears the layout of one grid and leaves the others alone. It opens no transaction of its own,
// so inside layoutPadrao the delete belongs to that function's transaction.
void removeTodas(Connection& conn, QStringView tabela)
{
    conn.execSql(QStringLiteral("delete from telas where tabela = :tabela"), {{QStringLiteral("tabela"), tabela.toString()}});
}

// Up means towards the lower position, hence the step of -1.
void sobe(Connection& conn, QStringView tabela, int id)
{
    troca(conn, tabela, id, -1);
}

// Down means towards the higher position, hence the step of +1.
void desce(Connection& conn, QStringView tabela, int id)
{
    troca(conn, tabela, id, +1);
}

// Stores what can be edited on a row: caption, mask and width, all three written each time, so the
// caller passes the current value of any it does not mean to change. The field name and the
// position stay as they are; order changes go through sobe and desce.
void gravaLinha(Connection& conn, int id, const QString& exibicao, const QString& mascara, int largura)
{
    conn.execSql(QStringLiteral("update telas set campo_exibicao = :e, mascara = :m, largura = :l where id_tela = :id"),
                 {{QStringLiteral("e"), exibicao},
                  {QStringLiteral("m"), mascara},
                  {QStringLiteral("l"), largura},
                  {QStringLiteral("id"), id}});
}

// Throws away the grid's current rows, edited captions and masks included, and writes the built-in
// ones in their place. Only "CLIENTES" has a built-in layout; for any other name,
// "CLIENTES_CONSULTA" among them, the result is an empty layout to be filled with adicionaCampos.
void layoutPadrao(Connection& conn, QStringView tabela)
{
    // Opened before the delete, so that the old layout is given up only together with the arrival
    // of the new one.
    platform::db::Transaction t(conn);
    // Has to come before the inserts: it deletes by grid name and would take the new rows with it.
    removeTodas(conn, tabela);
    if (tabela == u"CLIENTES") {
        // Inserted in ascending position, so the ids should follow the display order as well,
        // which is what settles a tie if a later field gets the same position.
        for (const Padrao& p : kPadraoClientes)
            insere(conn, tabela, QString::fromLatin1(p.campo), QString::fromUtf8(p.exibicao), p.posicao, p.largura);
    }
    t.commit();
}

} // namespace kiv::conf_tool
