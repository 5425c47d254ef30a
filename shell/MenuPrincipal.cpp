/*
 * Holds the main menu as a constant table that ties caption paths to program codes and windows,
 * beside a second table of codes that have no menu entry. Small functions hand out these tables,
 * find one row in them or split its path. The program codes are gathered from both tables and then
 * from the configuration tool's entries, and the first appearance of a code decides its place and
 * its description. garanteProgramas uses that gathering to fill `programas`, through the server's
 * rights functions where the database has them and by direct inserts otherwise.
 */
#include "shell/MenuPrincipal.h"

#include "shell/DireitosServidor.h"
#include "shell/MenuConfigurador.h"

#include "platform/db/Connection.h"
#include "platform/db/SqlParams.h"

#include <QSet>

namespace kiv::shell {

namespace {

// Menu order; submenus appear in the order of their first entry.
constexpr ItemMenu kItens[] = {
    {u"Arquivos", u"Cadastros > Clientes", u"Clientes2", u"A0100", u"TfrmCad_Clientes", Acao::Janela, false, false},
    {u"Arquivos", u"Cadastros > Representações", u"Representaes1", u"A0200", u"TfrmCad_Representacoes", Acao::Janela, false, false},
    {u"Arquivos", u"Cadastros > Fornecedores", u"Fornecedores2", u"A0300", u"TfrmCad_Fornecedores", Acao::Janela, false, false},
    {u"Arquivos", u"Cadastros > Vendedores", u"Vendedores2", u"A0400", u"TfrmCad_Vendedores", Acao::Janela, false, false},
    {u"Arquivos", u"Cadastros > Produtos", u"Produtos2", u"A0500", u"TfrmCad_Produtos", Acao::Janela, false, false},
    {u"Arquivos", u"Cadastros > Transportadoras", u"ransportadoras3", u"A0600", u"TfrmCad_Transportadoras", Acao::Janela, false, false},
    {u"Arquivos", u"Cadastros > Bancos", u"Bancos1", u"A1880", u"TfrmCad_Bancos", Acao::Janela, false, false},
    {u"Arquivos", u"Cadastros > Serviços > Cadastro de Serviços", u"CadastrodeServios1", u"A0700", u"TfrmCad_Servicos", Acao::Janela, false, false},
    {u"Arquivos", u"Cadastros > Serviços > Cadastro de Veículos", u"CadastrodeVeiculos1", u"A0700", u"TfrmVeiculos", Acao::Janela, false, false},
    {u"Arquivos", u"Cadastros > Serviços > Cadastro de Técnicos", u"CadastrodeTcnicos1", u"A0800", u"TfrmCad_Tecnicos", Acao::Janela, false, false},
    {u"Arquivos", u"Cadastros > Serviços > Cadastro de Seguradoras", u"CadastrodeSeguradoras1", u"A0700", u"TfrmCad_Seguradoras", Acao::Janela, false, false},
    {u"Arquivos", u"Cadastros > Serviços > Grupos de Serviços", u"GruposdeServios1", u"A0700", u"TfrmCad_grupos_servicos", Acao::Janela, false, false},
    {u"Arquivos", u"Cadastros > Serviços > Comissões de Serviços", u"ComissesdeServios2", u"A0700", u"TfrmCad_Comissao_Servico", Acao::Janela, false, false},
    {u"Arquivos", u"Cadastros > Serviços > Código de Tributação Municipal", u"CdigodeTributacaoMunicipal1", u"A3300", u"TfrmCad_Codigo_Trib_Mun", Acao::Janela, false, false},
    {u"Arquivos", u"Cadastros > Serviços > Subitem da Lista de Serviços", u"SubitemdaListadeServios1", u"A3400", u"TfrmCad_Item_Lista_Servico", Acao::Janela, false, false},
    {u"Arquivos", u"Cadastros > Serviços > Mensagem de Garantia de Serviço", u"MensagemdeGarantiadeServio2", u"A0700", u"TfrmCad_Msg_Garantia_Servico", Acao::Janela, false, false},
    {u"Arquivos", u"Cadastros > Serviços > Mensagem NFSe", u"MensagemNFSe1", u"A3700", u"TfrmCad_Msg_Nfse", Acao::Janela, false, false},
    {u"Arquivos", u"Cadastros > Serviços > Checklist Serviços", u"miChecklistServios1", u"A3800", u"TfrmServico_Checklist", Acao::Janela, false, false},
    {u"Arquivos", u"Cadastros > Serviços > Checklist Entrada", u"ChecklistEntrada", u"A3800", u"TfrmEntrada_Checklist", Acao::Janela, false, false},
    {u"Arquivos", u"Cadastros > Serviços > Status da OS", u"StatusdaOS1", u"A0300", u"TfrmOs_Status", Acao::Janela, false, false},
    {u"Arquivos", u"Cadastros > Relatórios Personalizados", u"RelatriosPersonalizados3", u"", u"TfrmCad_Relatorios_Personalizados", Acao::Especial, false, false},
    {u"Arquivos", u"Cadastros > MDF-e Veículos", u"MDFEeVeculos1", u"A4300", u"TfrmCad_Mdfe_Veiculos", Acao::Janela, false, false},
    {u"Arquivos", u"Cadastros > MDF-e Condutores", u"MDFeCondutores1", u"A4400", u"TfrmCad_Mdfe_Condutores", Acao::Janela, false, false},
    {u"Arquivos", u"Tabelas > Materiais > Movimentos de Estoque (CFOP)", u"MovimentosdeEstoqueCFOP1", u"A1000", u"TfrmCad_Mov_Estoque", Acao::Janela, false, false},
    {u"Arquivos", u"Tabelas > Materiais > Motivos de Devolução", u"MotivosdeDevoluo2", u"A1110", u"TfrmCad_Motivo_Devolucao", Acao::Janela, false, false},
    {u"Arquivos", u"Tabelas > Materiais > Modalidades de Reembolso por Devolução", u"ModalidadesdeReembolsoporDevoluo1", u"A2850", u"TfrmCad_Modalidade_Reembolco", Acao::Janela, false, false},
    {u"Arquivos", u"Tabelas > Materiais > Unidades de Produtos", u"UnidadesdeProdutos3", u"A1150", u"TfrmCad_Unidade_Produtos", Acao::Janela, false, false},
    {u"Arquivos", u"Tabelas > Materiais > Marcas de Produtos", u"MarcasdeProdutos2", u"A1170", u"TfrmCad_Marca", Acao::Janela, false, false},
    {u"Arquivos", u"Tabelas > Materiais > Grupos de Produtos", u"GruposdeProdutos2", u"A2800", u"TfrmCad_Grupo_Produtos", Acao::Janela, false, false},
    {u"Arquivos", u"Tabelas > Materiais > ANP", u"ANP1", u"A0900", u"TfrmCad_Anp", Acao::Janela, false, false},
    {u"Arquivos", u"Tabelas > Financeiro > Tipos de Título", u"iposdeTtulo2", u"A1200", u"TfrmCad_Tipos_Titulo", Acao::Janela, false, false},
    {u"Arquivos", u"Tabelas > Financeiro > Localização de Título", u"LocalizaodeTtulo2", u"A1300", u"TfrmCad_Localizacao_Titulos", Acao::Janela, false, false},
    {u"Arquivos", u"Tabelas > Financeiro > Operações de Cobrança", u"OperaesdeCobrana2", u"A1400", u"TfrmCad_Operacao_Cobranca", Acao::Janela, false, false},
    {u"Arquivos", u"Tabelas > Financeiro > Despesas Financeiras", u"DespesasFinanceiras3", u"A1500", u"TfrmCad_Despesas_Financeiras", Acao::Janela, false, false},
    {u"Arquivos", u"Tabelas > Financeiro > Plano de Contas/Despesas", u"PlanodeContasCCusto1", u"A1600", u"TfrmCad_Plano_Conta_Despesa", Acao::Janela, false, false},
    {u"Arquivos", u"Tabelas > Financeiro > Filiais", u"Filiais1", u"A2650", u"TfrmCad_Filiais", Acao::Janela, false, false},
    {u"Arquivos", u"Tabelas > Financeiro > Cartões de Crédito", u"CartesdeCrdito2", u"A3100", u"TfrmCad_Cartao_Credito", Acao::Janela, false, false},
    {u"Arquivos", u"Tabelas > Financeiro > Tabela de Frete", u"abeladeFrete1", u"A1850", u"TfrmCad_Frete", Acao::Janela, false, false},
    {u"Arquivos", u"Tabelas > Financeiro > Modalidade de Pagamento", u"ModalidadedePagamento3", u"A2850", u"TfrmCad_Modalidade_Pagamento", Acao::Janela, false, false},
    {u"Arquivos", u"Tabelas > Financeiro > Prazo de Pagamento Cliente", u"PrazodePagamento2", u"A2850", u"TfrmCad_Prazo_Faturamento", Acao::Janela, false, false},
    {u"Arquivos", u"Tabelas > Financeiro > Prazo de Pagamento Fornecedor", u"PrazodePagamento1", u"A2850", u"TfrmCad_Prazo_Faturamento_fornec", Acao::Janela, false, false},
    {u"Arquivos", u"Tabelas > Financeiro > PIX", u"PIX1", u"A4000", u"TfrmCad_pix", Acao::Janela, false, false},
    {u"Arquivos", u"Tabelas > Tributário > Alíquota de ICMS Interestadual", u"AlquotadeICMSInterestadual3", u"A1900", u"TfrmCad_Icms_Externo", Acao::Janela, false, false},
    {u"Arquivos", u"Tabelas > Tributário > Classificação Fiscal (NCM)", u"ClassificaoFiscalNCM2", u"A3000", u"TfrmCad_Classificacao_Fiscal", Acao::Janela, false, false},
    {u"Arquivos", u"Tabelas > Tributário > Alíquota de ICMS Interna", u"AlquotadeICMSInterna2", u"A2100", u"TfrmCad_Icms_Interno", Acao::Janela, false, false},
    {u"Arquivos", u"Tabelas > Tributário > Código de Situação Tributária", u"CdigodeSituaoTributria3", u"A2200", u"TfrmCad_Cod_Situacao_Tributaria", Acao::Janela, false, false},
    {u"Arquivos", u"Tabelas > Tributário > Redução da Base de Cálculo", u"ReduodaBasedeClculo2", u"A2250", u"TfrmCad_Reducao_Base_Calculo", Acao::Janela, false, false},
    {u"Arquivos", u"Tabelas > Tributário > Cclasstrib", u"Cclasstrib1", u"A4100", u"TfrmCclasstrib", Acao::Janela, false, false},
    {u"Arquivos", u"Tabelas > Tributário > NBS", u"NBS1", u"A4100", u"TfrmCad_NBS", Acao::Janela, false, false},
    {u"Arquivos", u"Tabelas > Tributário > Tributação NFSe", u"ributaoNFSe1", u"A4200", u"TfrmTrib_Nfse", Acao::Janela, false, false},
    {u"Arquivos", u"Tabelas > Outros > Mensagem de Fechamento de Venda", u"MensagemdeFechamentodeVenda2", u"A2300", u"TfrmCad_Msg_Fechamento_Venda", Acao::Janela, false, false},
    {u"Arquivos", u"Tabelas > Outros > Status do Cliente", u"StatusdoCliente2", u"A2500", u"TfrmCad_Status_Cliente", Acao::Janela, false, false},
    {u"Arquivos", u"Tabelas > Outros > Segmento de Mercado", u"SegmentodeMercado2", u"A2600", u"TfrmCad_Segmento_Mercado", Acao::Janela, false, false},
    {u"Arquivos", u"Tabelas > Outros > Comissões e Descontos de Produtos", u"ComisseseDescontosdeProdutos2", u"A2700", u"TfrmCad_Comissao_Produto", Acao::Janela, false, false},
    {u"Arquivos", u"Tabelas > Outros > Campos Personalizados", u"CamposPersonalizados2", u"A3600", u"TfrmCad_Campo_Personalizado", Acao::Janela, false, false},
    {u"Arquivos", u"Tabelas > Outros > Mensagem de NFe", u"MensagemdeNFe1", u"A2300", u"TfrmCad_Msg_Nota_Fiscal", Acao::Janela, false, false},
    {u"Arquivos", u"Tabelas > Outros > Tipo Histórico", u"ipoHistrico1", u"", u"TfrmCad_Tipo_Historico", Acao::Janela, true, false},
    {u"Arquivos", u"Tabelas > Outros > Scripts", u"Scripts1", u"A2600", u"TfrmCad_Scripts", Acao::Janela, false, false},
    {u"Arquivos", u"Relatórios > Cadastros > Clientes > Clientes", u"Clientes6", u"R2700", u"TfrmRel_Clientes", Acao::Janela, false, false},
    {u"Arquivos", u"Relatórios > Cadastros > Clientes > Aniversariantes", u"Aniversariantes2", u"R2700", u"TfrmRel_Aniversariantes", Acao::Janela, false, false},
    {u"Arquivos", u"Relatórios > Cadastros > Clientes > Clientes s/ Movimento de Compra", u"mniClientesSMovCompra1", u"R4100", u"TfrmRel_Clientes_Movimento_Compra", Acao::Janela, false, false},
    {u"Arquivos", u"Relatórios > Cadastros > Representantes", u"Representantes2", u"R2800", u"TfrmRel_Representantes", Acao::Janela, false, false},
    {u"Arquivos", u"Relatórios > Cadastros > Fornecedores", u"Fornecedores4", u"R2900", u"TfrmRel_Fornecedores", Acao::Janela, false, false},
    {u"Arquivos", u"Relatórios > Cadastros > Vendedores", u"Vendedores4", u"R3000", u"TfrmRel_Vendedores", Acao::Janela, false, false},
    {u"Arquivos", u"Relatórios > Cadastros > Produtos > Produtos", u"Produtos6", u"R3100", u"TfrmRel_Produtos", Acao::Janela, false, false},
    {u"Arquivos", u"Relatórios > Cadastros > Produtos > Etiqueta de Gôndola", u"EtiquetaGmdolas1", u"", u"TfrmEtiqueta_Gondola", Acao::Janela, false, false},
    {u"Arquivos", u"Relatórios > Cadastros > Produtos > Lista de Preço", u"miListadePreo1", u"", u"TfrmRel_Lista_Preco", Acao::Janela, false, false},
    {u"Arquivos", u"Relatórios > Cadastros > Produtos > Lista CST e NCM", u"ListaCSTeNCM1", u"R3100", u"TfrmLista_CST_NCM", Acao::Janela, false, false},
    {u"Arquivos", u"Relatórios > Cadastros > Produtos > Produtos com CST 00 e ICMS 0", u"ProdutoscomCST00eICMS01", u"R3100", u"TfrmProdutos_cst_00_icm_0", Acao::Janela, false, false},
    {u"Arquivos", u"Relatórios > Cadastros > Transportadoras", u"ransportadoras4", u"R3200", u"TfrmRel_Transportadoras", Acao::Janela, false, false},
    {u"Arquivos", u"Relatórios > Cadastros > Serviços", u"Servios4", u"R3300", u"TfrmRel_Servicos", Acao::Janela, false, false},
    {u"Arquivos", u"Relatórios > Cadastros > Técnicos", u"ecnicos3", u"R3400", u"TfrmRel_Tecnicos", Acao::Janela, false, false},
    {u"Arquivos", u"Relatórios > Tabelas > Materiais > Movimentos de Estoque", u"MovimentosdeEstoque2", u"R0100", u"", Acao::RelatorioTabela, false, false},
    {u"Arquivos", u"Relatórios > Tabelas > Materiais > Motivos de Devolução", u"MotivosdeDevoluo4", u"R0200", u"", Acao::RelatorioTabela, false, false},
    {u"Arquivos", u"Relatórios > Tabelas > Materiais > Modalidade de Reembolso", u"ModalidadedeReembolso2", u"R0300", u"", Acao::RelatorioTabela, false, false},
    {u"Arquivos", u"Relatórios > Tabelas > Materiais > Unidades de Produtos", u"UnidadesdeProdutos4", u"R0400", u"", Acao::RelatorioTabela, false, false},
    {u"Arquivos", u"Relatórios > Tabelas > Materiais > Marcas", u"Marcas2", u"R0500", u"", Acao::RelatorioTabela, false, false},
    {u"Arquivos", u"Relatórios > Tabelas > Financeiro > Tipos de Títulos", u"iposdeTtulos2", u"R0600", u"", Acao::RelatorioTabela, false, false},
    {u"Arquivos", u"Relatórios > Tabelas > Financeiro > Localização de Títulos", u"LocalizaodeTtulos2", u"R0700", u"", Acao::RelatorioTabela, false, false},
    {u"Arquivos", u"Relatórios > Tabelas > Financeiro > Operações de Cobrança", u"OperaesdeCobrana4", u"R0800", u"", Acao::RelatorioTabela, false, false},
    {u"Arquivos", u"Relatórios > Tabelas > Financeiro > Despesas Financeiras", u"DespesasFinanceiras4", u"R0900", u"", Acao::RelatorioTabela, false, false},
    {u"Arquivos", u"Relatórios > Tabelas > Financeiro > Planos de Contas de Despesas", u"PlanosdeContasdeDespesas2", u"R1000", u"", Acao::RelatorioTabela, false, false},
    {u"Arquivos", u"Relatórios > Tabelas > Tributário > Alíquota de ICMS Interestadual", u"AlquotadeICMSInterestadual4", u"R1500", u"", Acao::RelatorioTabela, false, false},
    {u"Arquivos", u"Relatórios > Tabelas > Tributário > Classificação Fiscal (NCM)", u"ClassificaoFiscalNCM3", u"R1600", u"", Acao::RelatorioTabela, false, false},
    {u"Arquivos", u"Relatórios > Tabelas > Tributário > Alíquotas ICMS Internas", u"AlquotasICMSInternas2", u"1700", u"", Acao::RelatorioTabela, false, false},
    {u"Arquivos", u"Relatórios > Tabelas > Tributário > Código de Situação Tributária", u"CdigodeSituaoTributria4", u"R1800", u"", Acao::RelatorioTabela, false, false},
    {u"Arquivos", u"Relatórios > Tabelas > Tributário > Redução da Base de Calculo", u"ReduodaBasedCalculo2", u"R1900", u"", Acao::RelatorioTabela, false, false},
    {u"Arquivos", u"Relatórios > Tabelas > Faturamento > Prazos de Faturamento", u"PrazosdeFaturamento2", u"R1100", u"", Acao::RelatorioTabela, false, false},
    {u"Arquivos", u"Relatórios > Tabelas > Faturamento > Modalidades de Pagamento", u"ModalidadesdePagamento2", u"R1200", u"", Acao::RelatorioTabela, false, false},
    {u"Arquivos", u"Relatórios > Tabelas > Faturamento > Fretes", u"Fretes2", u"R1300", u"", Acao::RelatorioTabela, false, false},
    {u"Arquivos", u"Relatórios > Tabelas > Faturamento > Cartões de Crédito", u"CartesdeCrdito3", u"R1400", u"", Acao::RelatorioTabela, false, false},
    {u"Arquivos", u"Relatórios > Tabelas > Outros > Mensagem de Fechamento de Vendas", u"MensagemdeFechamentodeVendas2", u"R2000", u"", Acao::RelatorioTabela, false, false},
    {u"Arquivos", u"Relatórios > Tabelas > Outros > Mensagem de Garantia de Serviço", u"MensagemdeGarantiadeServio4", u"R2100", u"", Acao::RelatorioTabela, false, false},
    {u"Arquivos", u"Relatórios > Tabelas > Outros > Comissões de Produtos", u"ComissesdeProdutos2", u"R2400", u"", Acao::RelatorioTabela, false, false},
    {u"Arquivos", u"Relatórios > Tabelas > Outros > Status do Cliente", u"StatusdoCliente4", u"R2200", u"", Acao::RelatorioTabela, false, false},
    {u"Arquivos", u"Relatórios > Tabelas > Outros > Segmento de Mercado", u"SegmentodeMercado4", u"R2300", u"", Acao::RelatorioTabela, false, false},
    {u"Arquivos", u"Relatórios > Tabelas > Outros > Comissões de Serviços", u"ComissesdeServios4", u"R2500", u"", Acao::RelatorioTabela, false, false},
    {u"Arquivos", u"Relatórios > Tabelas > Outros > Grupos de Produtos", u"GruposdeProdutos4", u"R2600", u"", Acao::RelatorioTabela, false, false},
    {u"Arquivos", u"Manutenções > Manutenção de Preços", u"ManutenodePreos2", u"A3200", u"TfrmManutencao_Precos", Acao::Janela, false, false},
    {u"Arquivos", u"Manutenções > Manutenção do Cadastro", u"ManutenodoCadastro1", u"A3200", u"TfrmManutencao_Cadastros", Acao::Janela, false, false},
    {u"Arquivos", u"Manutenções > Manutenção Telemarketing", u"ManutenoTelemarketing1", u"B0100", u"TfrmManutencao_Tele_Marketing", Acao::Janela, false, false},
    {u"Arquivos", u"Manutenções > Manutenção Balança", u"ManutenoBalana1", u"A0500", u"TfrmBalanca", Acao::Janela, false, false},
    {u"Arquivos", u"Manutenções > Manutenção de Similares", u"ManutenodeSimilares1", u"", u"TfrmConversoes", Acao::Janela, false, false},
    {u"Arquivos", u"Manutenções > Atualização Preços da Filial", u"ATualizaoPreosdaFilial1", u"A3900", u"TfrmPreco_Filial", Acao::Janela, false, false},
    {u"Arquivos", u"Manutenções > Varnel", u"Pondex1", u"I0100", u"TfrmVarnel", Acao::Janela, false, false},
    {u"Atendimento", u"Balcão", u"Balco1", u"B0100", u"TfrmTela_Atendimento", Acao::Janela, false, false},
    {u"Atendimento", u"Tele Marketing", u"eleMarketing1", u"B0100", u"TfrmTele_Marketing", Acao::Especial, false, false},
    {u"Atendimento", u"Devoluções de Clientes", u"DevoluesdeClientes1", u"B0200", u"TfrmDevolucao_Mercadoria", Acao::Janela, true, false},
    {u"Atendimento", u"Relatórios > Pedidos > Relação de Pedidos", u"RelaodePedidos2", u"R3500", u"TfrmRel_Pedidos", Acao::Janela, false, false},
    {u"Atendimento", u"Relatórios > Pedidos > Pedidos Abaixo da Margem", u"Pedidosabaixodamargem1", u"R3500", u"TfrmRel_Pedidos_Abaixo_Margem_Min", Acao::Janela, false, false},
    {u"Atendimento", u"Relatórios > Pedidos > Produtos P/ Caixa", u"ProdutosPCaixa1", u"R4500", u"", Acao::Especial, false, false},
    {u"Atendimento", u"Relatórios > Pedidos > Relação para Carga", u"RelaoparaCarga1", u"R4700", u"", Acao::Especial, false, false},
    {u"Atendimento", u"Relatórios > Pedidos > Etiqueta Transportadora", u"EtiquetaTransportadora1", u"", u"TfrmEtiqueta_Transportadora", Acao::Janela, false, false},
    {u"Atendimento", u"Relatórios > Fretes Por Transportadora", u"FretesPorTransportadora1", u"", u"TfrmRel_Transportadora_Fretes", Acao::Janela, false, false},
    {u"Atendimento", u"Relatórios > Devoluções", u"Devolues2", u"R3600", u"TfrmRel_Devolucao", Acao::Janela, false, false},
    {u"Atendimento", u"Relatórios > Tele Marketing", u"eleMarketing5", u"R4400", u"TfrmRel_Tele_Marketing", Acao::Janela, false, false},
    {u"Atendimento", u"Relatórios > Emissão de Mala Direta > Para Aniversariantes", u"ParaAniversariantes1", u"", u"", Acao::Nada, false, false},
    {u"Atendimento", u"Relatórios > Emissão de Mala Direta > Convite de Retorno", u"ConvitedeRetorno1", u"", u"", Acao::Nada, false, false},
    {u"Serviços", u"Manutenção de OS", u"ManutenodeOS1", u"O0100", u"TfrmOS", Acao::Janela, false, false},
    {u"Serviços", u"Relatórios > Relação de OS Geradas", u"RelaodeOSGeradas1", u"O0200", u"TfrmRel_OS", Acao::Janela, false, false},
    {u"Serviços", u"Relatórios > Relação de OS Abertas", u"RelaodeOSAbertas1", u"O0200", u"TfrmRel_OS_Abertas", Acao::Janela, false, false},
    {u"Serviços", u"Relatórios > Relação de OS Fechadas", u"RelaodeOSFechadas1", u"O0200", u"TfrmRel_OS_Fechadas", Acao::Janela, false, false},
    {u"Serviços", u"Relatórios > Carga Horária de OS", u"CargaHorriadeOS1", u"O0200", u"TfrmRel_os_horas", Acao::Janela, false, false},
    {u"Serviços", u"Relatórios > Total de Carga Horária/Dia", u"otaldeCargaHorriaDia1", u"O0200", u"TfrmRel_OS_Total_Horas_Dia", Acao::Janela, false, false},
    {u"Serviços", u"Relatórios > Relação de OS por Cliente", u"RelaodeOSporCliente1", u"O0200", u"TfrmRel_OS_Clientes", Acao::Janela, false, false},
    {u"Serviços", u"Relatórios > Relação de OS por Placa", u"RelaodeOSporPlaca1", u"O0200", u"TfrmRel_OS_Placas", Acao::Janela, false, false},
    {u"Serviços", u"Relatórios > Resumo de Serviços Executados", u"ResumodeServiosExecutados1", u"O0200", u"TfrmRel_Resumo_Servicos", Acao::Janela, false, false},
    {u"Serviços", u"Relatórios > Relação de OS por Técnico", u"RelaodeOSporTcnico1", u"O0200", u"TfrmRel_OS_Tecnicos", Acao::Janela, false, false},
    {u"Serviços", u"Relatórios > Relação de OS não Faturadas", u"RelaodeOSnoFaturadas1", u"O0200", u"TfrmRel_OS_Nao_Faturadas", Acao::Janela, false, false},
    {u"Serviços", u"Relatórios > Previsão de Entrega de OS", u"PrevisodeEntregadeOS1", u"O0200", u"TfrmRel_OS_Previsao_Entrega", Acao::Janela, false, false},
    {u"Serviços", u"Relatórios > Relação de OS por Compras", u"RelaodeOSporCompras1", u"O0200", u"TfrmRel_OS_Compras_por_OS", Acao::Janela, false, false},
    {u"Serviços", u"Relatórios > Relatório de Rentabilidade da OS", u"RelatriodeRentabilidadedaOS1", u"O0200", u"TfrmRel_OS_Rentabilidade", Acao::Janela, false, false},
    {u"Serviços", u"Relatórios > Relação de Serviços por Grupo", u"RelaodeServiosporGrupo1", u"O0200", u"TfrmRel_OS_Servicos_por_Grupo", Acao::Janela, false, false},
    {u"Serviços", u"Relatórios > Apuração por Grupo de OS", u"mniFaturamento_Grupo", u"", u"TfrmRel_Faturamento_Grupo", Acao::Janela, false, false},
    {u"Materiais", u"Estoque > Entrada de NF", u"EntradadeNF2", u"E0100", u"TfrmNF_Entrada", Acao::Janela, false, false},
    {u"Materiais", u"Estoque > Conferência", u"Conferncia2", u"", u"TfrmNF_Entrada_Conferencia", Acao::Janela, false, false},
    {u"Materiais", u"Estoque > Analisar Custos", u"AnalisarCustos1", u"E0300", u"TfrmAnalisa_Custas", Acao::Janela, false, false},
    {u"Materiais", u"Estoque > Avaliação de Estoque", u"AvaliaodeEstoque2", u"E0400", u"TfrmEstoque_Avaliacao", Acao::Janela, false, false},
    {u"Materiais", u"Estoque > Rotinas Fiscais", u"RotinasFiscais1", u"E1100", u"TfrmRotinas_Fiscais", Acao::Janela, false, false},
    {u"Materiais", u"Estoque > Rotinas Especiais > Zerar Estoque Por Grupo", u"ZerarEstoquePorGrupo1", u"E0800", u"TfrmZerar_Estoque_Grupo", Acao::Janela, false, false},
    {u"Materiais", u"Estoque > Rotinas Especiais > Zerar Estoque Negativo", u"ZerarEstoqueNegativo1", u"E0900", u"TfrmZerar_Estoque_Negativo", Acao::Janela, false, false},
    {u"Materiais", u"Estoque > Rotinas Especiais > Exclusão de Produtos", u"ExclusodeProdutos1", u"E1000", u"TfrmExcluir_Produtos", Acao::Janela, false, false},
    {u"Materiais", u"Estoque > Levantamento de Estoque", u"LevantamentodeEstoque1", u"E0700", u"TfrmLevantamento_Estoque", Acao::Janela, false, false},
    {u"Materiais", u"Garantia/Devol à Fornecedores", u"GarantiaDevolFornecedores1", u"E1200", u"TfrmDevolucao_Garantia", Acao::Janela, false, false},
    {u"Materiais", u"Ordem de Compra", u"OrdemdeCompra3", u"E1300", u"TfrmOrdem_Compra", Acao::Janela, false, false},
    {u"Materiais", u"Relatórios > Estoque > Histórico de Movimentações", u"HistricodeMovimentaes1", u"E0500", u"TfrmHistorico_Movimentacao", Acao::Janela, false, false},
    {u"Materiais", u"Relatórios > Estoque > Movimentos de Estoque", u"MovimentosdeEstoque3", u"R4200", u"TfrmRel_Movimentacao_Estoque", Acao::Janela, true, false},
    {u"Materiais", u"Relatórios > Estoque > Posição Físico Financeiro", u"PosioFsicoFinanceiro2", u"R4300", u"TfrmRel_Fisico_Financeira", Acao::Janela, false, false},
    {u"Materiais", u"Relatórios > Estoque > Movimento do Produto", u"MovimentodoProduto1", u"R4000", u"TfrmRel_Movimento_Produto", Acao::Janela, false, false},
    {u"Materiais", u"Relatórios > Estoque > Produtos Sem Movimentação", u"ProdutosSemMovimentao1", u"R4600", u"TfrmRel_Produtos_Sem_Movimento", Acao::Janela, false, false},
    {u"Materiais", u"Relatórios > Estoque > Estoque Negativo/ Zerado", u"EstoqueNegativoZerado1", u"R3800", u"TfrmRel_Estoque_Negativo", Acao::Janela, false, false},
    {u"Materiais", u"Relatórios > Estoque > Produtos em Estoque Mínimo", u"ProdutosemEstoqueMnimo1", u"R440", u"TfrmRel_Estoque_Minimo", Acao::Janela, false, false},
    {u"Materiais", u"Relatórios > Estoque > Movimentos Compra X Venda", u"MovimentosCompraXVenda1", u"R4100", u"TfrmRel_Movimento_CFOP", Acao::Janela, false, false},
    {u"Materiais", u"Relatórios > Estoque > Movimentos por CST", u"MovimentosporCST1", u"R0100", u"TfrmRel_Movimento_CST", Acao::Janela, true, false},
    {u"Materiais", u"Relatórios > Estoque > Emissão de Lista", u"EmissodeLista2", u"R3100", u"TfrmRel_ProdutosCusto", Acao::Janela, false, false},
    {u"Materiais", u"Relatórios > Estoque > Estoque Simples", u"EstoqueSimples1", u"R3900", u"TfrmRel_Estoque", Acao::Janela, false, false},
    {u"Materiais", u"Relatórios > Estoque > Rel Produtos CST 00", u"RelProdutosCST001", u"", u"TfrmRel_Produtos_CST_00", Acao::Janela, false, false},
    {u"Materiais", u"Relatórios > Garantias e Devoluções > Produtos Pendentes", u"ProdutosPendentes1", u"R4600", u"TfrmRel_OG_Produtos_Pendentes", Acao::Janela, false, false},
    {u"Materiais", u"Relatórios > Garantias e Devoluções > Ordens Pendentes", u"OrdensPendentes2", u"R3800", u"TfrmRel_OG_Pendentes", Acao::Janela, false, false},
    {u"Materiais", u"Relatórios > Garantias e Devoluções > Ordens Recebidas", u"OrdensRecebidas2", u"R3800", u"TfrmRel_OG_Recebidas", Acao::Janela, false, false},
    {u"Materiais", u"Relatórios > Ordem de Compra > Produtos para Compra/ Reposição", u"ProdutosparaCompraReposio1", u"R3900", u"TfrmOrdem_Compra_Geracao2", Acao::Janela, false, false},
    {u"Materiais", u"Relatórios > Ordem de Compra > Produtos Pendentes para Entrega", u"ProdutosPendentesparaEntrega1", u"R3900", u"TfrmRel_Produtos_Pendentes", Acao::Janela, false, false},
    {u"Materiais", u"Relatórios > Ordem de Compra > Ordens de Compras Pendentes para Entrega", u"OrdensdeComprasPendentesparaEntrega1", u"R3900", u"TfrmRel_OC_Pendentes", Acao::Janela, false, false},
    {u"Materiais", u"Relatórios > Ordem de Compra > Ordens de Compras Recebidas", u"OrdensdeComprasRecebidas1", u"R3900", u"TfrmRel_OC_Recebidas", Acao::Janela, false, false},
    {u"Materiais", u"Relatórios > Ordem de Compra > Compras Por Período", u"ComprasPorPerodo2", u"R3900", u"TfrmRel_Compras_Por_Periodo", Acao::Janela, false, false},
    {u"Materiais", u"Relatórios > Ordem de Compra > Compras Por Fornecedor", u"ComprasPorFornecedor2", u"R3900", u"TfrmRel_Compras_Fornecedor", Acao::Janela, false, false},
    {u"Financeiro", u"Contas a Receber", u"ContasaReceber2", u"F0100", u"TfrmContas_Receber", Acao::Janela, false, false},
    {u"Financeiro", u"Contas a Pagar", u"ContasaPagar2", u"F0200", u"TfrmContas_Pagar", Acao::Especial, false, false},
    {u"Financeiro", u"Controle de Vales", u"ControledeVales1", u"F0300", u"TfrmVales", Acao::Janela, false, false},
    {u"Financeiro", u"Cobrança Bancária > Remessa/Manutenção", u"RemessaManuteno1", u"F0100", u"TfrmBoletos", Acao::Janela, false, false},
    {u"Financeiro", u"Cobrança Bancária > Processa Arq Retorno", u"ProcessaArqRetorno1", u"F0100", u"TfrmBoleto_Retorno", Acao::Janela, false, false},
    {u"Financeiro", u"Cobrança Bancária > Log", u"Log1", u"F0100", u"TfrmBoleto_Log", Acao::Janela, false, false},
    {u"Financeiro", u"Relatórios > Contas Receber > Diversos", u"Diversos3", u"R4000", u"TfrmRel_Contas_Receber", Acao::Janela, false, false},
    {u"Financeiro", u"Relatórios > Contas Receber > Títulos em Atraso", u"tulosemAtraso2", u"R4000", u"TfrmRel_Contas_Receber_Atraso", Acao::Janela, false, false},
    {u"Financeiro", u"Relatórios > Contas Receber > Cobrança ao Banco", u"mniCobranaaoBanco1", u"R4000", u"TfrmRel_Cobranca_Banco", Acao::Janela, false, false},
    {u"Financeiro", u"Relatórios > Contas Receber > Relação de Liquidações p/ Modalidades de Pagamentos", u"RelaodeLiquidaespModalidadesdePagamentos1", u"", u"TfrmRel_Modalidades", Acao::Janela, false, false},
    {u"Financeiro", u"Relatórios > Contas Pagar > Diversos", u"Diversos4", u"R4100", u"TfrmRel_Contas_Pagar", Acao::Janela, false, false},
    {u"Financeiro", u"Relatórios > Contas Pagar > Títulos em Atraso", u"tulosemAtraso3", u"R4100", u"TfrmRel_Contas_Pagar_Atraso", Acao::Janela, false, false},
    {u"Financeiro", u"Relatórios > Vales", u"Vales2", u"R4200", u"TfrmRel_Vales", Acao::Janela, false, false},
    {u"Faturamento", u"Produtos (NFe)", u"ProdutosNFe1", u"N0100", u"TfrmNF_Saida", Acao::Janela, false, false},
    {u"Faturamento", u"Serviços (NFSe)", u"ServiosNFSe1", u"A3200", u"TfrmNFSe", Acao::Janela, false, false},
    {u"Faturamento", u"MDFe", u"MDFe1", u"N0200", u"TfrmMdfe", Acao::Janela, false, false},
    {u"Faturamento", u"Zipar arquivos XML", u"ZipararquivosXML3", u"N0100", u"TfrmNF_Zipa", Acao::Janela, false, false},
    {u"Faturamento", u"Manutenção de NF", u"ManutenodeNF1", u"", u"TfrmManutencao_NF", Acao::Janela, false, false},
    {u"Faturamento", u"Relatórios > Nota de Produto > Notas Emitidas", u"NotasEmitidas2", u"N0100", u"TfrmRel_Notas_Fiscais_Emitidas_Nfe_Nfce", Acao::Janela, false, false},
    {u"Faturamento", u"Relatórios > Nota de Produto > Notas por CST (PIS/COFINS)", u"NotasporCSTPISCOFINS1", u"", u"TfrmNF_CST_Piscofins", Acao::Janela, true, false},
    {u"Faturamento", u"Relatórios > Nota de Produto > Notas por CST (ICMS)", u"NotasporCSTICMS1", u"", u"TfrmRel_NF_CST_ICM", Acao::Janela, true, false},
    {u"Faturamento", u"Relatórios > Nota de Produto > Notas por CFOP", u"NotasporCFOP1", u"N0100", u"TfrmRel_Notas_Cfop", Acao::Janela, false, false},
    {u"Faturamento", u"Relatórios > Nota de Produto > Notas de Monofásicos", u"NotasdeMonofsicos1", u"", u"TfrmRel_Fat_Produtos_Monofasicos", Acao::Janela, false, false},
    {u"Faturamento", u"Relatórios > Nota de Serviço > Notas Emitidas", u"NotasEmitidas1", u"N0100", u"TfrmRel_Nota_Servico", Acao::Janela, false, false},
    {u"Caixa", u"Lançamentos", u"Lanamentos2", u"C0100", u"TfrmCaixa", Acao::Janela, true, false},
    {u"Caixa", u"Visualiza Caixas", u"VisualizaCaixas2", u"C0100", u"TfrmCaixa_Visualiza", Acao::Janela, false, false},
    {u"Caixa", u"Tele Entrega", u"eleEntrega1", u"B0100", u"TfrmAtendimento_Tele", Acao::Janela, true, false},
    {u"Caixa", u"PDV", u"PDV2", u"C0100", u"TfrmPDV", Acao::Especial, false, false},
    {u"Caixa", u"NFCe", u"NFCe2", u"C0100", u"TfrmNfce", Acao::Janela, false, false},
    {u"Caixa", u"Zipar Arquivos XML", u"ZiparArquivosXML2", u"N0100", u"TfrmNF_Zipa", Acao::Janela, false, false},
    {u"Caixa", u"Relatórios > Relatório de NFCe Emitidas", u"RelatriodeNFCeEmitidas1", u"R4300", u"TfrmRel_Notas_Fiscais_Emitidas_Nfe_Nfce", Acao::Janela, false, false},
    {u"Caixa", u"Relatórios > Resumo do Caixa", u"ResumodoCaixa1", u"R4300", u"TfrmCaixa_Relatorios", Acao::Janela, false, false},
    {u"Caixa", u"Relatórios > Auditoria", u"Auditoria2", u"C0100", u"TfrmCaixa_Auditoria", Acao::Janela, false, false},
    {u"Caixa", u"Relatórios > Rel de Notas Emitidas p/ NCM", u"ReldeNF1", u"R4300", u"TfrmRel_Notas_Emitidas_NCM", Acao::Janela, false, false},
    {u"Gerenciais", u"Relatórios > Curva ABC", u"CurvaABC1", u"R4200", u"TfrmRel_Gerenciais", Acao::Janela, false, false},
    {u"Gerenciais", u"Relatórios > Compra/Venda por Marcas", u"CompraVendaporMarcas1", u"R4200", u"TfrmRel_Vendas_Marcas", Acao::Janela, true, false},
    {u"Gerenciais", u"Relatórios > Relatório de Comissão", u"RelatriodeComisso1", u"R4200", u"TfrmComissao_Vendedor", Acao::Janela, false, false},
    {u"Gerenciais", u"Relatórios > Produtos por Vendedor", u"ProdutosporVendedor1", u"R4200", u"TfrmProdutos_Vendedor", Acao::Janela, false, false},
    {u"Gerenciais", u"Relatórios > Resumo Financeiro de Vendas", u"ResumoFinanceirodeVendas1", u"R4300", u"TfrmRelatorio_Resumo_Financeiro_das_Vendas", Acao::Janela, false, true},
    {u"Gerenciais", u"Relatórios > Resumo Físico Financeiro de Vendas", u"ResumoFinanceiradeVendas1", u"R4300", u"TfrmRel_Resumo_Fisico_Vendas", Acao::Janela, false, true},
    {u"Gerenciais", u"Relatórios > Apuração de Resultado", u"ApuraodeResultado1", u"R4200", u"TfrmRel_Apuracao", Acao::Janela, false, false},
    {u"Gerenciais", u"Relatórios > Fluxo Financeiro", u"FluxoFinanceiro2", u"R4200", u"TfrmRel_Fluxo_Financeiro", Acao::Janela, false, false},
    {u"Gerenciais", u"Relatórios > Custo da Venda", u"CustodaVenda1", u"R4200", u"TfrmRel_Custo_Venda", Acao::Janela, false, false},
    {u"Gerenciais", u"Relatórios > Personalizados", u"Personalizados1", u"R4200", u"TfrmRel_Personalizado", Acao::Janela, false, false},
    {u"Gerenciais", u"Dashboard", u"Dashboard2", u"", u"TfrmDashboard", Acao::Janela, false, false},
    {u"Gerenciais", u"Arquivos", u"Arquivos2", u"", u"TfrmGerenciais_Arquivos", Acao::Janela, false, false},
    {u"Gerenciais", u"Relatórios Externos", u"RelatriosExternos1", u"", u"", Acao::Especial, false, false},
    {u"Extras", u"Ajuste", u"Ajuste2", u"", u"TfrmAjustes", Acao::Especial, false, false},
    {u"Extras", u"Loja Virtual (descontinuado)", u"LojaVirtual2", u"", u"", Acao::Nada, false, false},
    {u"Extras", u"Configurações", u"Configuraes1", u"Y0400", u"TfrmConfiguracao_Local", Acao::Janela, false, false},
    {u"Extras", u"Configurações Locais", u"ConfiguraesLocais1", u"Y0050", u"TfrmConfiguracao_Local", Acao::Janela, false, false},
    {u"Extras", u"Logs", u"Logs1", u"Y0300", u"TfrmLogs", Acao::Janela, false, false},
    {u"Extras", u"SQL", u"SQL2", u"", u"TfrmSQL", Acao::Especial, false, false},
    {u"Extras", u"Notificações", u"Notificaes1", u"", u"TfrmNotificacoes", Acao::Janela, true, false},
    {u"Extras", u"FTP", u"FTP1", u"", u"TfrmAtualizacao_FTP", Acao::Janela, false, false},
    {u"Extras", u"Sincronização", u"Sincronizao1", u"", u"TfrmSincronizacao_Resumo", Acao::Especial, false, false},
    {u"Extras", u"Python", u"testye1", u"A2600", u"Tfrmpython", Acao::Janela, false, false},
    {u"Ajuda", u"Mensagens", u"Mensagens2", u"", u"TfrmNoticias", Acao::Janela, false, false},
    {u"Ajuda", u"Pedir Suporte", u"PedirSuporte2", u"", u"TfrmSuporte", Acao::Janela, false, true},
    {u"Ajuda", u"Ultimas Atualizações", u"v1", u"", u"", Acao::Especial, false, false},
    {u"Ajuda", u"Sobre", u"Sobre2", u"", u"TfrmSobre", Acao::Janela, false, false},
};

// Codes checked by windows (their own code, not their menu entry's) and by the login.
constexpr ProgramaJanela kProgramasJanelas[] = {
    {u"A0550", u"Cadastro de Estoque"},
    {u"A3500", u"Relatórios Personalizados"},
    {u"A1100", u"Motivos de Devolução"},
    {u"A1700", u"Prazos de Faturamento"},
    {u"A1800", u"Modalidades de Pagamento"},
    {u"A2400", u"Mensagem de Garantia de Serviço"},
    {u"A2750", u"Faixas de Faturamento Serviços"},
    {u"A2900", u"Mensagem de Nota Fiscal"},
    {u"R3700", u"Relatório de Aniversariantes"},
    {u"E0600", u"Rotinas Fiscais"},
    {u"E1400", u"Conferência de NF Entrada"},
    {u"B0110", u"Markup do Pedido"},
    {u"B0300", u"Telemarketing de Todos os Vendedores"},
    {u"L0100", u"Recuperação do pedido"},
    {u"P0100", u"Liberações do PDV e do caixa"},
    {u"Y0500", u"Exportação via FTP"},
};

// The top-level captions are typed out in display order, not collected from the rows as
// menusConfigurador does with its own table. Each one is repeated letter for letter, accents
// included, as the first value of the rows that belong to it. A row under a new top-level name
// therefore needs that name here too, or menusPrincipais will not return it. Moving rows in kItens
// does not move a top-level menu; moving a name in this array does.
constexpr QStringView kMenus[] = {u"Arquivos", u"Atendimento", u"Serviços", u"Materiais", u"Financeiro",
                                  u"Faturamento", u"Caixa", u"Gerenciais", u"Extras", u"Ajuda"};

} // namespace

// Copies kMenus in order, each name with five blanks added at its end, so "Caixa" comes back with
// ten characters instead of five. A string returned here is not equal to the menu caption stored
// in a row until the blanks are taken off, which matters to code that pairs the two by text.
// Rights play no part here: the ten names come back whoever is logged in.
QStringList menusPrincipais()
{
    QStringList out;
    for (QStringView m : kMenus)
        out << m.toString() + QStringLiteral("     ");
    return out;
}

// Gives the whole table in menu order, including the rows with Acao::Nada and the rows with an
// empty code, so the caller has to look at those fields itself. The array has static storage: the
// span and the texts its rows point to stay valid for the whole run and need no copy. A row added
// to kItens reaches the callers and the code lists below without another edit.
std::span<const ItemMenu> itensMenu()
{
    // The span takes its length from the array's type, so no row count has to be kept in step with
    // the table.
    return kItens;
}

// Finds a row by its component name, because captions and codes both repeat: "Diversos" labels two
// entries of Financeiro, and A0700 serves several entries under Cadastros > Serviços. The name
// must be given as the table spells it, "ransportadoras3" and "eleMarketing1" among them. The
// result points into kItens, so the caller must not free it and may keep it for the whole run.
// Null means that the main menu has no such entry, and the caller has to test for it.
const ItemMenu* itemMenu(QStringView item)
{
    // The loop variable has to stay a reference: the address returned must be that of the table's
    // row, and a copy would be gone on return. The walk goes from the top, so if two rows had the
    // same name the lower one could not be reached from here. Give a new row a name of its own.
    for (const ItemMenu& i : kItens) {
        // Compares the text itself, case included and without prefix matching: "Log1" finds the
        // entry under Cobrança Bancária, "Logs1" the one under Extras, and "log1" nothing. An
        // empty name finds nothing either, since each row has a name.
        if (i.item == item)
            return &i;
    }
    // The configuration tool's table is not searched. "Usurios1", which only the tool has, ends
    // here with null. "Personalizados1" is in both tables, and this function gives the main menu's
    // row with R4200, while itemConfigurador gives the tool's row with Y5060.
    return nullptr;
}

// Cuts the caption path into its steps: "Cadastros > Serviços > Cadastro de Veículos" gives three
// strings, two submenus and then the entry's own caption. A path without a separator, such as
// "Balcão", gives a list of one. The list therefore has at least one element and its last one is
// the entry's caption, which garanteProgramas relies on. The top-level menu is not part of the
// path and has to be taken from the row.
QStringList caminhoItem(const ItemMenu& item)
{
    // The blanks belong to the separator. A ">" typed without them would stay inside a caption,
    // and the entry would lose a submenu level. A slash is plain text, so "Estoque Negativo/
    // Zerado" stays whole. Empty parts are kept by default, so a path that ended with the
    // separator would give an entry with an empty caption.
    return item.caminho.toString().split(QStringLiteral(" > "));
}

// These codes have no row in the main menu, so each brings the description that a menu row would
// supply through its caption. A row here is what puts such a code in codigosPrograma and in
// `programas`. A window that starts to check a new code needs a row here, unless a menu entry
// already carries that code.
std::span<const ProgramaJanela> programasJanelas()
{
    // Static data like the menu table, so the span may be kept. The order of the rows has one
    // effect in this code: it is the order in which these codes follow the menu's own in the
    // gathered lists.
    return kProgramasJanelas;
}

// Lists each program code once: first the menu's, then the windows', then the configuration
// tool's, so the list starts with A0100 and ends with Y5140. garanteProgramas walks the same three
// sources itself because it needs the descriptions as well. The two walks have to be kept in step:
// a new source of codes added only here would give codes that never get a row in `programas`. No
// database is involved, and the list is built anew on each call.
QStringList codigosPrograma()
{
    // Serves as the result and as the record of the codes already seen. Searching it is linear,
    // but it keeps the order of first appearance, which a hash set alone would lose.
    QStringList out;
    // The menu goes first, so a code shared with a later source keeps the place that the menu gave
    // it.
    for (const ItemMenu& i : kItens) {
        // A row is passed over for one of two reasons. Either it has no code, as with
        // "Conferência" and "Dashboard", and would put an empty string in the list, or its code
        // was taken from a row above. The six rows with A0700 leave one element, added at
        // "Cadastro de Serviços".
        if (!i.codigo.isEmpty() && !out.contains(i.codigo))
            out << i.codigo.toString();
    }
    // These come after the whole menu, so A0550 is not found next to A0500 but behind the last new
    // code of the menu rows.
    for (const ProgramaJanela& p : kProgramasJanelas) {
        // There is no test for an empty code, because each row of kProgramasJanelas has one; keep
        // it so, or an empty string gets into the list. As the tables stand, none of these codes
        // is also a menu code. The search starts to matter when one of them is given a menu entry:
        // the code is then still listed once, at the menu's place.
        if (!out.contains(p.codigo))
            out << p.codigo.toString();
    }
    // The tool's entries run from Y5010 to Y5150, codes that neither table above uses, so all
    // fifteen are added at the end. The code that opens the tool itself, Y0050, is not among them:
    // it is already in the list through the main menu's "Configurações Locais".
    for (const ItemConfigurador& i : itensConfigurador()) {
        // The same code on two entries of the tool would be listed once. As with the windows'
        // codes, an empty one is not filtered out, and no entry of the tool has one.
        if (!out.contains(i.codigo))
            out << i.codigo.toString();
    }
    // The list is in order of appearance and not sorted: R4100 stands between R2700 and R2800,
    // because "Clientes s/ Movimento de Compra" comes before "Representantes" in the menu. A
    // caller that shows the codes in code order has to sort them.
    return out;
}

// Sees to it that `programas` has a row for each code the program knows, and returns the number
// reported by the route taken. The codes and descriptions are gathered first. If the database has
// the server functions, the whole list goes to garanteProgramasServidor together with
// concedeNovos. Otherwise the missing rows are inserted from here, and concedeNovos has no effect.
// The direct route only adds: a stored code that the program no longer knows stays where it is,
// and a second run finds nothing missing and returns 0.
int garanteProgramas(platform::db::Connection& connection, bool concedeNovos)
{
    // Pairs of code and description in the order they were first met. The two containers have to
    // grow together, so junta alone fills them.
    QList<QPair<QString, QString>> programas;
    // The codes already in the list, so that a repeated code is found without walking through the
    // pairs. A hash set has no dependable order, hence the list beside it.
    QSet<QString> vistos;
    // Adds one code with its description to the list, unless the code is already there. The first
    // description offered is the one kept, so the order of the three loops below is a rule: a menu
    // caption wins over the windows' table, and both win over the tool's entries. B0100, for
    // example, is first met at "Manutenção Telemarketing" and gets that description; "Balcão",
    // "Tele Marketing" and "Tele Entrega", which share the code, are then dropped.
    const auto junta = [&](const QString& codigo, const QString& descricao) {
        // This one test covers all three sources. Without the first half, menu rows that have no
        // code, such as "Dashboard", would lead to a row with an empty code in `programas`.
        if (codigo.isEmpty() || vistos.contains(codigo))
            return;
        // The code alone decides what counts as a repeat. Two codes may share a description: R0100
        // and R4200 both become "Movimentos de Estoque", since each is first met under that
        // caption.
        vistos.insert(codigo);
        // Cuts by characters, not at a word: A2850 is first met at "Modalidades de Reembolso por
        // Devolução", 38 characters long, and goes on as "Modalidades de Reembolso por D". Shorter
        // texts are left as they are, and "Faixas de Faturamento Serviços", with exactly 30,
        // passes whole. The cut is made here so that both routes below get the same text.
        programas.append({codigo, descricao.left(30)});
    };
    // Takes the entry's caption without its submenus, so A0100 is described as "Clientes" and not
    // by its whole path. constLast needs a list that is not empty, which caminhoItem provides. It
    // gives a reference into a temporary list, which lives until the call to junta is over; junta
    // makes its own string from it.
    for (const ItemMenu& i : kItens)
        junta(i.codigo.toString(), caminhoItem(i).constLast());
    for (const ProgramaJanela& p : kProgramasJanelas)
        junta(p.codigo.toString(), p.descricao.toString());
    // Uses descricao and not the caption: Y5070 is described as "Admin - Filiais", while its entry
    // in the tool reads "Conf". Y0050, the code needed to log in to the tool, was already added by
    // the first loop and is described as "Configurações Locais".
    for (const ItemConfigurador& i : itensConfigurador())
        junta(i.codigo.toString(), i.descricao.toString());
    // Asked once the list is complete, so both routes work from the same codes and descriptions.
    // On this route nothing below runs: no select, no insert, and the number returned is the one
    // that garanteProgramasServidor gives. It is also the one place where concedeNovos is passed
    // on.
    if (temDireitosServidor(connection))
        return garanteProgramasServidor(connection, programas, concedeNovos);

    // A database the set-up has not prepared yet: the program's login still owns the table.
    QSet<QString> existentes;
    // Reads the stored codes once instead of asking for them one by one, so a table that is
    // already complete costs this single query and no insert. The empty braces stand for the
    // parameters, of which this statement has none.
    const auto result = connection.exec(QStringLiteral("select codigo from programas"), {},
                                        platform::db::Repeat::IfSafe);
    // Column 0 is the code, the one column selected. With an empty table the loop does not run,
    // existentes stays empty and the whole gathered list is inserted. Stored codes that the
    // program does not know also land in the set, where they have no effect.
    for (int r = 0; r < result.rows(); ++r)
        existentes.insert(result.text(r, 0));
    // Counts for the direct route alone; the server route has returned before this point.
    int inseridos = 0;
    // Goes through the list in gathering order, so on an empty table A0100 is inserted first and
    // Y5140 last. junta has let each code in once, so no code is sent twice in one run and
    // existentes does not have to be updated after an insert.
    for (const auto& [codigo, descricao] : programas) {
        // A stored code is left entirely alone, its description included. After a caption is
        // changed in kItens, a database that already has the code keeps the old description on
        // this route. The codes are compared as exact text, case included.
        if (existentes.contains(codigo))
            continue;
        // Declared inside the loop so that each insert starts from an empty set and carries just
        // the two values of its own row.
        platform::db::Params params;
        // The names have to match the placeholders :codigo and :descricao in the statement below.
        // The values are not pasted into its text, so a caption with an apostrophe needs no
        // doubling of quotes.
        params.add(QStringLiteral("codigo")).setValue(codigo);
        // Already cut to 30 characters by junta, so it needs no further shortening here.
        params.add(QStringLiteral("descricao")).setValue(descricao);
        // The conflict clause covers a code that another session inserts between the select above
        // and this statement: the server then skips the row without raising a duplicate error.
        // PostgreSQL accepts the clause only if codigo has a unique index or is the primary key.
        // Columns other than these two get their defaults. No transaction is begun in this
        // function, so a caller that wants all the codes or none has to see to that itself.
        connection.execSql(QStringLiteral("insert into programas (codigo, descricao) values (:codigo, :descricao)"
                                          " on conflict (codigo) do nothing"),
                           params);
        // Goes up once for each statement sent, without asking how many rows it touched. An insert
        // that the conflict clause turned into nothing is counted too.
        ++inseridos;
    }
    // The number of codes that were missing when the select ran: 0 if the table was complete, 1
    // if, say, only A0550 was absent.
    return inseridos;
}

} // namespace kiv::shell
