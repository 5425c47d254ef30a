/*
 * Holds the fixed catalogue of printable reference-table lists and turns one entry of it into a
 * loaded report. A caller takes an entry from the whole list or looks it up by code, then builds
 * the prepared report from it. The constructor opens the data first, then picks and loads the
 * template, and last binds the data sources and two texts to it. One entry, the product groups,
 * has no statement of its own and goes through a branch with three queries. The catalogue is
 * constant static data, so the spans and pointers handed out stay valid while the program runs.
 */
#include "shell/screens/RelatoriosTabelas.h"

#include "platform/report/TemplateLocator.h"

namespace kiv::shell {

namespace {

// The values follow the field order of RelatorioTabela. Rows are not in code order (R1500 to R1900
// stand before R1100, and R2400 before R2200), so a code can't be turned into an index or searched
// by halving. The fields are views that own no text, so a new row must also use literals or other
// storage that lives as long as the table. An empty fourth value, as in R0300, means that the list
// has no customised template.
constexpr RelatorioTabela kRelatorios[] = {
    {u"R0100", u"Materiais > Movimentos de Estoque", u"select * from movimentoestoque order by codigo", u"relatorios\\personalizados\\movimento_estoque.fr3", u"relatorios\\TABELAS\\movimento_estoque.fr3", u"RELAÇÃO DE CÓDIGOS DE MOVIMENTO DE ESTOQUE"},
    {u"R0200", u"Materiais > Motivos de Devolução", u"select * from MOTIVODEVOLUCAO order by descricao", u"relatorios\\personalizados\\motivo_devolucao.fr3", u"relatorios\\tabelas\\motivo_devolucao.fr3", u"RELAÇÃO DE MOTIVO DE DEVOLUÇÃO"},
    {u"R0300", u"Materiais > Modalidade de Reembolso", u"select * from modalidade_reembolco", u"", u"relatorios\\modalidade_reembolco.fr3", u"RELAÇÃO DE MODALIDADES DE REEMBOLÇO"},
    {u"R0400", u"Materiais > Unidades de Produtos", u"select * from unidadeprod order by descricao", u"", u"relatorios\\unidade_produtos.fr3", u"RELAÇÃO DE UNIDADES DE PRODUTOS"},
    {u"R0500", u"Materiais > Marcas", u"select * from marca order by marca", u"", u"relatorios\\MARCAS.fr3", u"RELAÇÃO DE MARCAS"},
    {u"R0600", u"Financeiro > Tipos de Títulos", u"select * from tipostitulo", u"relatorios\\personalizados\\tipos_titulo.fr3", u"relatorios\\tabelas\\tipos_titulo.fr3", u"RELAÇÃO DE TIPOS DE TÍTULOS"},
    {u"R0700", u"Financeiro > Localização de Títulos", u"select * from localizatitulo", u"relatorios\\personalizados\\localiza_titulo.fr3", u"relatorios\\tabelas\\localiza_titulo.fr3", u"RELAÇÃO DE LOCALIZAÇÃO DE TÍITULOS"},
    {u"R0800", u"Financeiro > Operações de Cobrança", u"select * from operacaocobranca", u"relatorios\\personalizados\\operacao_cobranca.fr3", u"relatorios\\tabelas\\operacao_cobranca.fr3", u"RELAÇÃO DE OPERAÇÕES DE COBRANÇA"},
    {u"R0900", u"Financeiro > Despesas Financeiras", u"select * from despesafinanc", u"relatorios\\personalizados\\despesa_financeira.fr3", u"relatorios\\tabelas\\despesa_financeira.fr3", u"RELAÇÃO DE DESPESAS FINANCEIRAS"},
    {u"R1000", u"Financeiro > Planos de Contas de Despesas", u"select * from planocontadespesa order by codigo", u"relatorios\\personalizados\\plano_conta_despesa.fr3", u"relatorios\\tabelas\\plano_conta_despesa.fr3", u"RELAÇÃO DE PLANOS DE CONTAS DE DESPESAS"},
    {u"R1500", u"Tributário > Alíquota de ICMS Interestadual", u"select * from ICMEXTERNO", u"relatorios\\personalizados\\icms_interestadual.fr3", u"relatorios\\tabelas\\icms_interestadual.fr3", u"RELAÇÃO DE ICMS INTERESTADUAL"},
    {u"R1600", u"Tributário > Classificação Fiscal (NCM)", u"select * from classificacao_fiscal order by classificacao", u"relatorios\\personalizados\\classificacao_fiscal.fr3", u"relatorios\\tabelas\\classificacao_fiscal.fr3", u"RELAÇÃO DE ALIQUOTAS DE IPI"},
    {u"1700", u"Tributário > Alíquotas ICMS Internas", u"select * from icminterno", u"relatorios\\personalizados\\icms_interna.fr3", u"relatorios\\tabelas\\icms_interna.fr3", u"RELAÇÃO DE ALIQUOTAS DE ICMS INTERNA"},
    {u"R1800", u"Tributário > Código de Situação Tributária", u"select * from CODSITUACAOTRIB", u"relatorios\\personalizados\\codigo_situacao_tributaria.fr3", u"relatorios\\tabelas\\codigo_situacao_tributaria.fr3", u"RELAÇÃO DOS CÓDIGOS DE SITUAÇÃO TRIBUTÁRIA"},
    {u"R1900", u"Tributário > Redução da Base de Calculo", u"select * from REDUCAO", u"relatorios\\personalizados\\reducao_base_calculo.fr3", u"relatorios\\reducao_base_calculo.fr3", u"RELAÇÃO DA REDUÇÃO DA BASE DE CÁLCULO"},
    {u"R1100", u"Faturamento > Prazos de Faturamento", u"select * from condicaopag", u"relatorios\\personalizados\\condicao_pagamento.fr3", u"relatorios\\condicao_pagamento.fr3", u"RELAÇÃO DE CONDIÇÕES DE PAGAMENTO"},
    {u"R1200", u"Faturamento > Modalidades de Pagamento", u"select * from modalidadepag", u"relatorios\\personalizados\\modalidade_pagamento.fr3", u"relatorios\\tabelas\\modalidade_pagamento.fr3", u"RELAÇÃO DE MODALIDADES DE PAGAMENTO"},
    {u"R1300", u"Faturamento > Fretes", u"select * from frete", u"relatorios\\personalizados\\frete.fr3", u"relatorios\\frete.fr3", u"RELAÇÃO DE FRETES"},
    {u"R1400", u"Faturamento > Cartões de Crédito", u"select * from cartao_credito", u"relatorios\\personalizados\\cartao_credito.fr3", u"relatorios\\tabelas\\cartao_credito.fr3", u"RELAÇÃO DOS CARTÕES DE CRÉDITO"},
    {u"R2000", u"Outros > Mensagem de Fechamento de Vendas", u"select * from MSGFECHAORC", u"relatorios\\personalizados\\mensagem_fecha_venda.fr3", u"relatorios\\tabelas\\mensagem_fecha_venda.fr3", u"RELAÇÃO DE MENSAGENS DE FECHAMENTO DE VENDA"},
    {u"R2100", u"Outros > Mensagem de Garantia de Serviço", u"select * from MSGGARANTIAOS", u"relatorios\\personalizados\\mensagem_garantia_servico.fr3", u"relatorios\\tabelas\\mensagem_garantia_servico.fr3", u"RELAÇÃO DE MENSAGENS DE GARANTIA DE SERVIÇO"},
    {u"R2400", u"Outros > Comissões de Produtos", u"select f.desconto1, f.desconto2, f.desconto3, f.comissao1, f.comissao2, f.comissao3, c.id_comissao_prod, c.descricao, f.valor1, f.valor2, c.data_cadastro\nfrom COMISSAO_prod as c, comissao_prod_faixas as f\nwhere c.id_comissao_prod=f.id_comissao_prod", u"relatorios\\personalizados\\comissao_produto.fr3", u"relatorios\\tabelas\\comissao_produto.fr3", u"RELAÇÃO DE COMISSÕES DE PRODUTOS"},
    {u"R2200", u"Outros > Status do Cliente", u"select * from statuscliente", u"relatorios\\personalizados\\status_cliente.fr3", u"relatorios\\tabelas\\status_cliente.fr3", u"RELAÇÃO DE STATUS DE CLIENTE"},
    {u"R2300", u"Outros > Segmento de Mercado", u"select * from SEGMERCADO", u"relatorios\\personalizados\\segmento_mercado.fr3", u"relatorios\\tabelas\\segmento_mercado.fr3", u"RELAÇÃO DE SEGMENTOS DE MERCADO"},
    {u"R2500", u"Outros > Comissões de Serviços", u"select f.desconto1, f.desconto2, f.desconto3, f.comissao1, f.comissao2, f.comissao3, c.id_comissao_serv, c.descricao, f.valor1, f.valor2, c.data_cadastro\nfrom COMISSAO_serv as c, comissao_serv_faixas as f\nwhere c.id_comissao_serv=f.id_comissao_serv", u"relatorios\\personalizados\\comissao_servico.fr3", u"relatorios\\tabelas\\comissao_servico.fr3", u"RELAÇÃO DE COMISSÕES DE SERVIÇOS"},
    {u"R2600", u"Outros > Grupos de Produtos", u"", u"relatorios\\personalizados\\grupos.fr3", u"relatorios\\tabelas\\grupos.fr3", u"RELAÇÃO DE GRUPOS DE PRODUTOS"},
};

// Must equal the code of the row whose statement is empty. If the two drift apart, the constructor
// takes the ordinary branch for that row and opens a query with no SQL.
constexpr QStringView kGrupos = u"R2600";

} // namespace

// The span views the table itself, without a copy and in the order written above.
std::span<const RelatorioTabela> relatoriosTabelas()
{
    return kRelatorios;
}

// Compares one row after another and returns the first match, or null for an unknown code, so the
// caller must test the result before using it. The comparison is exact and case-sensitive: "r0100"
// does not find "R0100".
const RelatorioTabela* relatorioDaTabela(QStringView codigo)
{
    for (const RelatorioTabela& r : kRelatorios) {
        if (r.codigo == codigo)
            return &r;
    }
    return nullptr;
}

// An error while opening a query or loading the template leaves the constructor as an exception,
// and the members built so far are destroyed with it. A finished object therefore has its data
// open and its report loaded.
RelatorioTabelaPreparado::RelatorioTabelaPreparado(const RelatorioTabela& relatorio,
                                                   platform::db::Connection& connection, const QString& pastaBase,
                                                   const QString& fantasia)
{
    using platform::report::DatasetDataSource;
    // All three queries get the same setup, though the second and third are opened only for the
    // product groups.
    qryRel_Tabelas.setConnection(connection);
    qryRel_Tabelas2.setConnection(connection);
    qryRel_Tabelas3.setConnection(connection);
    qryRel_Tabelas.setName(QStringLiteral("qryRel_Tabelas"));
    qryRel_Tabelas2.setName(QStringLiteral("qryRel_Tabelas2"));
    qryRel_Tabelas3.setName(QStringLiteral("qryRel_Tabelas3"));
    qryRel_Tabelas.setReadOnly(true);
    qryRel_Tabelas2.setReadOnly(true);
    qryRel_Tabelas3.setReadOnly(true);

    // The branch depends on the code, not on the statement being empty. The result is used twice,
    // for opening the queries and for binding their sources, and both places must agree.
    const bool grupos = relatorio.codigo == kGrupos;
    if (grupos) {
        // Each level is read whole and sorted by its own column. No condition or parameter here
        // ties the rows of one level to those of the next.
        qryRel_Tabelas.setSql(QStringLiteral("select * from nivel_grupo1"));
        qryRel_Tabelas.addSql(QStringLiteral("order by grupo1 asc"));
        qryRel_Tabelas2.setSql(QStringLiteral("select * from nivel_grupo2"));
        qryRel_Tabelas2.addSql(QStringLiteral("order by grupo2 asc"));
        qryRel_Tabelas3.setSql(QStringLiteral("select * from nivel_grupo3"));
        qryRel_Tabelas3.addSql(QStringLiteral("order by grupo3 asc"));
        qryRel_Tabelas.open();
        qryRel_Tabelas2.open();
        qryRel_Tabelas3.open();
    } else {
        // The data is opened before the template is looked for, so a failing statement is reported
        // before any report file is loaded.
        qryRel_Tabelas.setSql(relatorio.sql.toString());
        qryRel_Tabelas.open();
    }

    const platform::report::TemplateLocator locator(pastaBase);
    // For R0400 the first argument is empty, which leaves only the standard path. The chosen path
    // is kept so that arquivo() can tell which template was used.
    m_arquivo = locator.choose(relatorio.personalizado.toString(), relatorio.padrao.toString());
    // report() dereferences this optional without a test, which holds because the constructor
    // either fills it here or throws.
    m_report.emplace(platform::report::Report::fromFile(m_arquivo));
    // The report gets a bare pointer, so this object must own the source for as long as the report
    // exists. Members are destroyed in reverse order of declaration: the report goes first, then
    // the sources, then the queries they read. Keep that order in the class.
    m_fonte1 = std::make_unique<DatasetDataSource>(qryRel_Tabelas);
    m_report->setDataSource(QStringLiteral("frxDBRel_Tabelas"), m_fonte1.get());
    // For the other lists m_fonte2 and m_fonte3 stay null and their names are not bound.
    if (grupos) {
        m_fonte2 = std::make_unique<DatasetDataSource>(qryRel_Tabelas2);
        m_fonte3 = std::make_unique<DatasetDataSource>(qryRel_Tabelas3);
        m_report->setDataSource(QStringLiteral("frxDBRel_Tabelas2"), m_fonte2.get());
        m_report->setDataSource(QStringLiteral("frxDBRel_Tabelas3"), m_fonte3.get());
    }
    // The texts can be set only now, since they belong to the template loaded above.
    m_report->setText(QStringLiteral("memo5"), fantasia);
    m_report->setText(QStringLiteral("memo12"), relatorio.titulo.toString());
}

} // namespace kiv::shell
