/*
 * Exchanges remittance and return files with the Barueri service, each file travelling as Base64
 * inside a small XML message. Sending first test-writes the notes to find fields that do not fit,
 * then adds header and trailer and uploads; the reply gives just a protocol. The situation query
 * exchanges that protocol for the name of the return file, and the batch query downloads that file
 * and either lists its error codes or stores the note. A cancellation is uploaded in the same way
 * and shares the reply handling. The services-taken query differs in that its reply holds the
 * notes as XML. The PMB004 parameter and the component's list of notes are shared by these steps.
 */
#include "fiscal/nfse/providers/issbarueri/TZUDaNFSeProviderISSBarueri.h"

#include "fiscal/base/XmlTexto.h"
#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASF.h"
#include "fiscal/nfse/providers/issbarueri/TNFSeISSBarueri.h"
#include "fiscal/nfse/webservice/CorpoSoap.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"
#include "platform/xml/XmlDocument.h"

#include <QUrl>
#include <QUrlQuery>

namespace kiv::fiscal::nfse {

using E = soap::Elemento;
using O = OperacaoWS;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

// The town's service namespace (the SOAP actions are it, "/" and the operation).
constexpr const char* kNamespace = "http://www.barueri.sp.gov.br/nfe";
// Its NFS-e viewing address in each environment.
constexpr const char* kVisualizacaoProducao = "https://www.barueri.sp.gov.br/nfe/xmlNFe.ashx";
constexpr const char* kVisualizacaoTeste = "https://testeeiss.barueri.sp.gov.br/nfe/xmlNFe.ashx";

// One known error of the return file. The code is text because 000 has leading zeros that matter;
// an empty correcao means there is no advice to give. The texts are UTF-8 and have to be read with
// fromUtf8.
struct CodigoErro {
    const char* codigo;
    const char* descricao;
    const char* correcao;
};
// The return file is read for its codes alone, so these texts are what explains an error to the
// user. Lookup goes from top to bottom: the order is free, but of two rows with the same code the
// first would win.
constexpr CodigoErro kCodigos[] = {
    {"100", "Tipo de Registro Inválido", "Informar Tipo Especificado: 1"},
    {"101", "Inscrição do Prestador de Serviços não encontrada na base de dados da PMB", ""},
    {"102", "Identificação da Remessa do Contribuinte inválida ou já informada em outro arquivo de remessa", ""},
    {"200", "Tipo de Registro Inválido", "Informar Tipo Especificado: 2"},
    {"201", "Tipo de RPS Inválido", "Informar Tipo Especificado: RPS / RPS-C"},
    {"202", "Número de Série do RPS Inválida", ""},
    {"203", "Número de Série da Nf-e Inválida", ""},
    {"204", "Número de RPS não Informado ou inválido. Numeração máxima permitida 0009999999", ""},
    {"205", "Número de RPS já enviado", ""},
    {"206", "Numero do RPS enviado em Duplicidade no Arquivo", ""},
    {"207", "NF-e não consta na base de dados da PMB, não pode ser cancelada/substituida", ""},
    {"208", "Data Inválida", "A data informada deverá estar no formato AAAAMMDD, ou seja, 4 dígitos para ano seguido de 2 dígitos para o mês seguido de 2 dígitos para o dia."},
    {"209", "Data de Emissão não poderá ser inferior a 09/09/2008", ""},
    {"210", "Data de Emissão do RPS não pode ser superior a Data de Hoje", ""},
    {"211", "Hora de Emissão do RPS Inválida", "A hora informada deverá estar no formato HHMMSS, ou seja, 2 dígitos para hora em seguida 2 dígitos para os minutos e e 2 dígitos para os segundos."},
    {"212", "Situação do RPS Inválida", "Informar a Situação Especificada: E para RPS Enviado / C para RPS Cancelado"},
    {"213", "Código do Motivo de Cancelamento Inválido", "Informar o Código Especificado: 01 para Extravio / 02 para Dados Incorretos / 03 para Substituição"},
    {"214", "Campo Descrição do Cancelamento não informado", ""},
    {"215", "NFe não pode ser cancelada, guia em aberto para nota fiscal correspondente", ""},
    {"216", "Código de Atividade não encontrada na base da PMB", ""},
    {"217", "Local da Prestação do Serviço Inválido", "Informar o Local Especificado:1 para serviço prestado no Município / 2 para serviço prestado fora do Município / 3 para serviço prestado fora do País"},
    {"218", "Serviço Prestado em Vias Públicas Inválido", "Informe 1 para serviço prestado em vias públicas / 2 para serviço não prestado em vias públicas."},
    {"219", "Campo Endereco do Serviço Prestado é obrigatório", ""},
    {"220", "Campo Número do Logradouro do Serviço Prestado é obrigatório", ""},
    {"221", "Campo Bairro do Serviço Prestado é obrigatório", ""},
    {"222", "Campo Cidade do Serviço Prestado é obrigatório", ""},
    {"223", "Campo UF do Serviço Prestado é obrigatório", ""},
    {"224", "Campo UF do Serviço Prestado invalido", ""},
    {"225", "Campo CEP do Serviço Prestado invalido", ""},
    {"226", "Quantidade de Serviço não deverá ser inferior a zero e/ou Quantidade de Serviço deverá ser numérico", ""},
    {"227", "Valor do Serviço não pode ser menor que zero e/ou Valor do Serviço deverá ser numérico", ""},
    {"228", "Reservado", ""},
    {"229", "Reservado", ""},
    {"230", "Valor Total das Retenções não deverá ser inferior a zero e/ou Valor Total das Retenções deverá ser numérico", ""},
    {"231", "Valor Total das Retenções não poderá ser superior ao Valor Total do serviço prestado", ""},
    {"232", "Valor Total dos Retenções não confere com os valores deduçoes informadas para este RPS", ""},
    {"233", "Identificador de tomodor estrangeiro inválido", "Informe 1 Para Tomador Estrangeiro 2 para Tomador Brasileiro"},
    {"234", "Código do Pais de Nacionalidade do Tomador Estrangeiro inválido", ""},
    {"235", "Identificador se Serviço Prestado é exportação inválido", "Informe 1 Para Serviço exportado 2 para Serviço não exportado."},
    {"236", "Indicador CPF/CNPJ Inválido", "Informar Indicador do CPF/CNPJ Especificado:1 para CPF / 2 para CNPJ"},
    {"237", "CPNJ do Tomador Inválido", ""},
    {"238", "Campo Nome ou Razão Social do Tomador de Serviços é Obrigatório", ""},
    {"239", "Campo Endereço do Tomador de Serviços é Obrigatório", ""},
    {"240", "Campo Número do Logradouro do Tomador de Serviços", ""},
    {"241", "Campo Bairro do Tomador de Serviços é Obrigatório", ""},
    {"242", "Campo Cidade do Tomador de Serviços é Obrigatório", ""},
    {"243", "Campo UF do Tomador de Serviços é Obrigatório", ""},
    {"244", "Campo UF do Tomador de Serviços Inválido", ""},
    {"245", "Campo CEP do Tomador de Serviços Inválido", ""},
    {"246", "Email do Tomador de Serviços Inválido", ""},
    {"247", "Campo Fatura deverá ser numérico", ""},
    {"248", "Valor da Fatura não deverá ser inferior a zero e/ou Valor da Fatura deverá ser numérico", ""},
    {"249", "Campo Forma de Pagamento não informado", ""},
    {"250", "Campo Discriminação de Serviço não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"251", "Valor Total do Serviço superior ao permitido (campo valor do serviço multiplicado pelo campo quantidade)", ""},
    {"252", "Data Inválida", ""},
    {"253", "NFe não pode ser cancelada, data de emissão superior a 90 dias", ""},
    {"254", "Nota Fiscal Já Cancelada", ""},
    {"255", "Nota Fiscal com valores zerados", "O valor da nota fiscal é calculado: (quantidade do serviço x preço unitário) + valor \"VN\" informado no registro 3. Esse resultado pode ser zero desde que o valor do serviço ou VN seja diferente de zero."},
    {"256", "Contribuinte com condição diferente de ativo", ""},
    {"257", "Nota Fiscal enviada em Duplicidade no Arquivo", ""},
    {"258", "NFe não pode ser cancelada ou substituida competência já encerrada", ""},
    {"259", "Data de Emissão do RPS refere-se a competência já encerrada", ""},
    {"260", "Código de Atividade não permitido", ""},
    {"261", "Código de Atividade Bloqueado", ""},
    {"262", "Situação do RPS \"R\" para correção de informação junto ao ADN, não permitida", ""},
    {"263", "Campo Endereco do Tomador é obrigatório", ""},
    {"264", "Campo Número do Logradouro do Tomador é obrigatório", ""},
    {"265", "Campo Bairro do Tomador é obrigatório", ""},
    {"266", "Campo Cidade do Tomador é obrigatório", ""},
    {"300", "Tipo de Registro Inválido", "Informar Tipo Especificado: 3"},
    {"301", "Código de Outros Valores Inválido", "Informar o Código Especificado: 01 - para IRRF 02 - para PIS/PASEP 03 - para COFINS 04 - para CSLL VN - para Valor não Incluso na Base de Cálculo (exceto tributos federais). Esse campo somado ao valor total dos serviços resulta no Valor total da nota."},
    {"302", "Caso seja retenção: Valor da Retenção não poderá ser menor/igual a zero Caso seja \"VN\" Valor deve ser diferente de zero", "Caso não tenha retenção não informar o registro ou informe um valor maior que zero. Se for \"VN\" informar um valor diferente de zero ou simplesmente não informe esse registro"},
    {"303", "Soma do serviço prestado e valor \"VN\" não poderá ser inferior a zero.", ""},
    {"304", "Código de Outros Valores envia", ""},
    {"305", "Conforme Lei Complementar 419 / 2017, ficam revogados, a partir de 30 de dezembro de 2017, todos os regimes especiais e soluções de consulta cujo resultado ermitiu redução do preço do serviço ou da base de cálculo do Imposto Sobre Serviço de Qualquer Natureza.", ""},
    {"400", "Tipo de Registro Inválido", "Informar Tipo Especificado: 9"},
    {"401", "Número de Linhas não confere com número de linhas do tipo 1,2,3 e 9 enviadas no arquivo", "Informe o número de linhas (tipo 1,2,3 e 9)"},
    {"402", "Valor Total dos Serviços não confere os valores de serviços enviados no arquivo", "Informar Somatória dos Valores Totais de Serviços Prestados (Soma dos valores dos serviços multiplicados pelas quantidades de cada serviço)"},
    {"403", "Valor Total das Retenções e Total de outros valores informados no registro 3 não confere com total informado", "Informar Somatória dos Valores Totais lançados no Registro tipo 3."},
    {"000", "Lay-Out do arquivo fora dos padrões", "O arquivo enviado não é um arquivo de Remessa da NFe de Barueri. Enviar um arquivo com os Registros: 1, 2, 9 e opcionalmente o registro tipo 3"},
    {"500", "Lay-Out do arquivo fora dos padrões", "Os registros válidos esperados no arquivo são tipo: 1,2,3 e 9"},
    {"600", "Lay-Out do arquivo fora dos padrões", "Deve haver apenas 1 registro tipo 9 e esse deve ser o último registro do arquivo"},
    {"700", "Quantidade de RPS superior ao padrão", "Enviar um arquivo com no máximo 1000 RPS"},
    {"800", "Tipo de Registro Inválido", "Informar Tipo Especificado: 4"},
    {"801", "Campo Optante Simples Nacional não informado e/ou fora dos padrões estabelecidos no layout", "Informar Situação do Prestador de Serviço / contribuinte perante o Simples Nacional: 1 - Não Optante; 2 - Optante - Microempreendedor Individual (MEI); 3 - Optante - Microempresa ou Empresa de Pequeno Porte (ME/EPP);"},
    {"802", "Campo Regime de Apuração Tributária pelo Simples Nacional do Prestador de Serviço não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"803", "Campo Código do País do local do Serviço Prestado não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"804", "Campo Código da Cidade do Local da Prestação do Serviço não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"805", "Campo Código Cidade do Tomador não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"806", "Campo NIF não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"807", "Campo Código NBS não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"808", "Campo Código de Endereço Postal - Tomador Estrangeiro não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"809", "Campo Estado/Província/Região - Tomador Estrangeiro não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"810", "Campo Vinculo entre as partes do negócio não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"811", "Campo Código de Endereço Postal - Serviço prestado no Exterior não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"812", "Campo Estado/Província/Região - Serviço prestado no Exterior não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"813", "Campo Nome do Evento não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"814", "Campo Data de início da atividade de evento não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"815", "Campo Data de fim da atividade de evento não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"816", "Campo Código de justificativa de cancelamento substituição: não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"817", "Campo Código Indicador da operação de fornecimento não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"818", "Campo Código de Classificação Tributária do IBS e da CBS não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"819", "Campo Código de Situação Tributária IBS CBS não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"820", "Campo Operação de uso ou consumo pessoal não informado e/ou fora dos padrões estabelecidos no layout",
     "Indicar se a operação da nota fiscal de serviços é de uso ou consumo pessoal. (O Art. 57 LC 214/2025 estabelece situação onde um bem ou serviço adquirido é de caráter pessoal.) Opções: 0=Não | 1=Sim"},
    {"821", "Campo Indicador do Destinatário do Serviço não informado e/ou fora dos padrões estabelecidos no layout", "Informar uma das opções abaixo: 0 – Destinatário é o próprio tomador/adquirente identificado na NFS-e (tomador=adquirente=destinatário); 1 – Destinatário não é o próprio adquirente, podendo ser outra pessoa, física ou jurídica (ou equiparada), ou um estabelecimento diferente do indicado como tomador (tomador=adquirente diferente destinatário);"},
    {"822", "Tipo de Registro Inválido", "Informar Tipo Especificado: 5"},
    {"823", "Campo Código e classificação do crédito presumido IBS e CBS não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"824", "Campo Tipo de Ente Governamental para o caso de aquisição de serviços pela administração pública não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"825", "Campo Tipo de Operação com entes Governamentais ou sobre bens imóveis não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"826", "Campo Chave da NFS-e referenciada não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"827", "Campo Código da Nomenclatura Comum do Mercosul - NCM do bem móvel objeto de locação não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"828", "Campo Descrição do bem móvel objeto de locação não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"829", "Campo Quantidade para bem móvel objeto de locação não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"830", "Campo Indicador de operação de doação não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"831", "Campo Destinatário do serviço é estrangeiro? não informado e/ou fora dos padrões estabelecidos no layout", "*Obrigatório somente quando: O campo \"Indicador do Destinatário do Serviço\" do Registro 4 é preenchido com \"1\". Opções: 1 - Sim; 2 - Não"},
    {"832", "Campo CPF/ CNPJ do Destinatário do Serviço não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"833", "Campo Razão Social / Nome do Destinatário do Serviço não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"834", "Campo Endereço Logradouro do Destinatário do Serviço não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"835", "Campo Numero Logradouro do Destinatário do Serviço não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"836", "Campo Complemento Logradouro do Destinatário do Serviço não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"837", "Campo Bairro Logradouro do Destinatário do Serviço não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"838", "Campo Cidade Logradouro do Destinatário do Serviço não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"839", "Campo Código da Cidade do Destinatário do Serviço não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"840", "Campo UF Logradouro do Destinatário do Serviço não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"841", "Campo Código do País do Destinatário do Serviço não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"842", "Campo CEP Logradouro do Destinatário do Serviço não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"843", "Campo e-mail do Destinatário do Serviço não informado e/ou fora dos padrões estabelecidos no layout",
     "Permitido no máximo 3 e-mails, usando o caracter \"|\" (pipe ou barra vertical) como delimitador de e-mail, sendo o primeiro considerado principal. * Poderá ser preenchido quando o campo Destinatário do Serviço do Registro 4 é preenchido com \"1\";"},
    {"844", "Campo NIF do Destinatário não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"845", "Campo Código de Endereço Postal - Destinatário Estrangeiro não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"846", "Campo Estado/Província/Região - Destinatário Estrangeiro não informado e/ou fora dos padrões estabelecidos no layout", ""},
    {"900", "Tamanho do Registro diferente da especificação do layout", "Reveja as posições/tamanho para cada registro, certifique-se que o tamanho dos registros conferem com o layout e contém o caracter de fim de linha conforme especificado no layout"},
    {"901", "Arquivo com ausência de um dos Registros: 1, 2 ou 9", "Reveja os registros do arquivo, certifique-se que todos registros mencionados estão presentes em seu arquivo. Também certifique-se que todos os registros do arquivo contém o caracter de fim de linha conforme especificado no layout"},
};

// Returns null for an unknown code. The pointer refers to the static table, so it stays valid and
// is not to be freed.
const CodigoErro* codigoErro(const QString& codigo)
{
    for (const CodigoErro& c : kCodigos)
        if (codigo.compare(QLatin1String(c.codigo), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

using SL = TSituacaoLoteRps;
// The town's codes for the state of an uploaded file, with the texts that
// TratarRetornoConsultaSituacao shows: code 2, for example, reads "Arquivo com Erros".
constexpr detail::Linha<SL> kSituacao[] = {{SL::sLoteNaoProcessado, "-2", "Aguardando Processamento"},
                                           {SL::sLoteEmProcessamento, "-1", "Em Processamento"},
                                           {SL::sLoteValidado, "0", "Arquivo Validado"},
                                           {SL::sLoteImportado, "1", "Arquivo Importado"},
                                           {SL::sLoteProcessadoErro, "2", "Arquivo com Erros"}};
using TT = TTipoTributacaoRPS;
constexpr detail::Linha<TT> kTributacao[] = {
    {TT::ttTribnoMun, "1"}, {TT::ttTribforaMun, "2"}, {TT::ttTribnoMunIsento, "3"}, {TT::ttTribnoMunSuspensa, "4"}};

// Builds a row from one operation name: NFeLoteStatusArquivo serves as element and as action, and
// NFeLoteStatusArquivoResult is where the reply is found. The message goes into nfe:MensagemXML as
// CDATA.
#define KIV_BARUERI(op, nome) {O::op, nome, nome, {nome "Result"}, soap::Forma::CData, "nfe:MensagemXML"}
// Recepcionar and Cancelar call the same operation, because a cancellation is uploaded as a
// remittance file too; the service tells them apart by the status letter inside the file.
constexpr LinhaOperacaoWS kOperacoes[] = {
    KIV_BARUERI(Recepcionar, "NFeLoteEnviarArquivo"),
    KIV_BARUERI(Cancelar, "NFeLoteEnviarArquivo"),
    KIV_BARUERI(ConsultarSituacao, "NFeLoteStatusArquivo"),
    KIV_BARUERI(ConsultarLote, "NFeLoteBaixarArquivo"),
    KIV_BARUERI(ConsultarNFSeServicoTomado, "ConsultaNFeRecebidaPeriodo"),
};
#undef KIV_BARUERI

// "nfe:OP" holding the schema version and the message as CDATA; the action the namespace and the operation.
class TZUDaNFSeXWebserviceISSBarueri : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap12> {
public:
    // FNs is settled once here, and both Acao and Namespaces use it, so the action and the
    // declaration of the nfe prefix refer to the same namespace.
    TZUDaNFSeXWebserviceISSBarueri(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, o, m, url, metodo), FNs(NamespaceDoServico(*o->Provider(), QString::fromLatin1(kNamespace)))
    {
    }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString&, const QString& AMSG) override
    {
        // As CDATA the message reaches the service as text: its own tags and namespace do not
        // become part of the envelope. Montar writes VersaoSchema first and the message after it.
        return soap::Montar(E::Grupo(QStringLiteral("nfe:") + QString::fromLatin1(l.elemento),
                                     {E::Com(QStringLiteral("nfe:VersaoSchema"), QStringLiteral("1")),
                                      E::Com(QString::fromLatin1(l.parametro), AMSG, l.forma)}));
    }
    QString Acao(const LinhaOperacaoWS& l) override { return FNs + QLatin1Char('/') + QString::fromLatin1(l.acao); }
    QStringList Namespaces(const LinhaOperacaoWS&) override { return {DeclaracaoNamespace(QStringLiteral("nfe"), FNs)}; }

private:
    QString FNs;
};

// The NFS-e at the town's viewing address: a plain GET of its link.
class TZUDaNFSeXWebserviceVisualizacao : public TZUDaNFSeXWebserviceNoSoap {
public:
    using TZUDaNFSeXWebserviceNoSoap::TZUDaNFSeXWebserviceNoSoap;
    // The whole request is in the URL given to the constructor, query included, so the original
    // message is cleared and Executar gets empty arguments.
    QString Baixar()
    {
        FPMsgOrig.clear();
        return Executar({}, {}, {}, {});
    }
};

QString textoFilho(const XmlNode& n, const char* nome) { return TZUDaNFSeProviderProprio::TextoFilho(n, nome); }

// The positions count from 1 and include both ends, as in a layout table: pos(linha, 7, 12) takes
// six characters starting at index 6.
QString pos(const QString& linha, int de, int ate) { return linha.mid(de - 1, ate - de + 1).trimmed(); }

} // namespace

// An unknown code gets "Desconhecido" as its text; the caller stores the code beside it, so the
// user can still look it up.
QString TZUDaNFSeProviderISSBarueri::CodigoErroDescricao(const QString& codigo)
{
    const CodigoErro* c = codigoErro(codigo);
    return c ? QString::fromUtf8(c->descricao) : QStringLiteral("Desconhecido");
}

// A known code without advice gives an empty text, while "Desconhecido" is kept for codes missing
// from the table.
QString TZUDaNFSeProviderISSBarueri::CodigoErroCorrecao(const QString& codigo)
{
    const CodigoErro* c = codigoErro(codigo);
    return c ? QString::fromUtf8(c->correcao) : QStringLiteral("Desconhecido");
}

// Error codes start at index 1970, so a line needs at least 1972 characters to hold two of them,
// and must begin with a known record type. The length is tested first, which keeps at(0) away from
// an empty line.
bool TZUDaNFSeProviderISSBarueri::EhLinhaComErros(const QString& linha)
{
    return linha.size() >= 1972 && QStringLiteral("123459").contains(linha.at(0));
}

void TZUDaNFSeProviderISSBarueri::Configuracao()
{
    // The base comes first so that the settings below are the ones that remain.
    TZUDaNFSeProviderProprio::Configuracao();
    // Its return-file table: 205 "Número de RPS já enviado".
    static constexpr std::string_view kRpsJaInformado[] = {"205"};
    // The array is static, so it still exists after this method returns, however FCodigos refers
    // to it.
    FCodigos.RpsJaInformado = kRpsJaInformado;
    TConfigGeral& g = FConfigGeral;
    // Stands for a line break inside the one-line records: the writer puts it in place of breaks
    // and the reader turns it back into CRLF.
    g.QuebradeLinha = QStringLiteral("|");
    g.Identificador.clear();
    g.UseCertificateHTTP = true;
    // An upload is answered with a protocol and not with the note, hence the asynchronous mode
    // and, below, the situation and batch queries that bring the result later.
    g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    g.ConsultaNFSe = false;
    g.FormatoArqRecibo = TFormatoArq::tfaTxt;
    // Agrees with code 700 of the table, which rejects a file with more than 1000 RPS.
    g.NumMaxRpsEnviar = 1000;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    s.EnviarLoteAssincrono = s.ConsultarSituacao = s.ConsultarLote = s.ConsultarServicoTomado = s.CancelarNfse = true;
    g.Particularidades.PermiteMaisDeUmServico = true;
    TConfigMsgDados& m = FConfigMsgDados;
    m.Prefixo = QStringLiteral("nfe");
    m.LoteRps.DocElemento = QStringLiteral("NFeLoteEnviarArquivo");
    m.ConsultarSituacao.DocElemento = QStringLiteral("NFeLoteStatusArquivo");
    m.ConsultarLote.DocElemento = QStringLiteral("NFeLoteBaixarArquivo");
    m.ConsultarNFSe.DocElemento = QStringLiteral("ConsultaNFeRecebidaPeriodo");
    m.GerarNSLoteRps = m.GerarPrestadorLoteRps = m.UsarNumLoteConsLote = false;
    SetXmlNameSpace(NamespaceDoServico(*this, QString::fromLatin1(kNamespace)));
    // The RPS is fixed-width text, so there is no XML schema check for it; PrepararEmitir checks
    // the field widths before anything is sent.
    FConfigSchemas.Validar = false;
    FCodigos.SituacaoLoteRps = {kSituacao, kSituacao, kSituacao, {}};
    FCodigos.TipoTributacaoRPS = {kTributacao, kTributacao, {}, {}};
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderISSBarueri, TNFSeW_ISSBarueri, TNFSeR_ISSBarueri)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderISSBarueri::CriarClienteWebService(TMetodo AMetodo)
{
    const QString url = GetWebServiceURL(AMetodo);
    // An operation without an address in the current environment is refused here, before a client
    // is made.
    if (url.isEmpty())
        throw ZADOdUVuDuriduvor(QStringLiteral("ERR_SEM_URL"));
    return std::make_unique<TZUDaNFSeXWebserviceISSBarueri>(&Componente(), AMetodo, url, QStringLiteral("POST"));
}

// Names the whole batch after its first note: by its IdentificacaoRemessa or, when that is empty,
// by its RPS number. Items(0) needs at least one note in the list, which callers have to make sure
// of.
QString TZUDaNFSeProviderISSBarueri::IdentificacaoRemessa() const
{
    const TNFSe& n = const_cast<TZUDaNFSeProviderISSBarueri*>(this)->Componente().NotasFiscais().Items(0).NFSe();
    // A cancelled note takes the date and the milliseconds of the moment: 17 May 2024 at 42 ms
    // gives 20240517042. That is 11 characters, just the width of the header field.
    if (n.StatusRps == TStatusRPS::srCancelado)
        return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddzzz"));
    return n.IdentificacaoRemessa.isEmpty() ? n.IdentificacaoRps.Numero : n.IdentificacaoRemessa;
}

// Every field must fit its width: a note whose RPS number, value or text would be cut is refused before
// anything is written or sent.
void TZUDaNFSeProviderISSBarueri::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    TNotasFiscais& notas = Componente().NotasFiscais();
    for (int i = 0; i < notas.Count(); ++i) {
        // A writer used for checking alone: its text is thrown away and its Estouros become
        // errors. The loop goes on after a bad note, so the user sees the problems of the whole
        // batch at once.
        TNFSeW_ISSBarueri w(notas.Items(i).NFSe(), *this);
        w.GerarXml();
        for (const QString& e : std::as_const(w.Estouros))
            AdicionarErro(Response, "X800", QStringLiteral("RPS %1: %2 não cabe no arquivo de remessa.").arg(notas.Items(i).NFSe().IdentificacaoRps.Numero, e));
    }
    // 11 is the width the header gives to the identification. The count is tested because
    // IdentificacaoRemessa reads the first note; an empty list goes on to the base method.
    if (notas.Count() > 0) {
        const QString id = IdentificacaoRemessa();
        if (id.size() > 11)
            AdicionarErro(Response, "X800", QStringLiteral("Identificação da remessa \"%1\" tem mais de 11 caracteres.").arg(id));
    }
    // The base method, which carries the preparation on, is reached when no note and no
    // identification was refused.
    if (Response.Erros.Count() > 0)
        return;
    TZUDaNFSeProviderProprio::PrepararEmitir(Response);
}

// Wraps a remittance file for upload, for a batch as well as for a cancellation. The const_cast is
// there to reach the component from a const method; the issuer's data are just read.
QString TZUDaNFSeProviderISSBarueri::MensagemArquivo(const QString& nome, const QString& arquivo) const
{
    const TEmitenteConfNFSe& e = const_cast<TZUDaNFSeProviderISSBarueri*>(this)->Componente().Configuracoes().Geral().Emitente;
    // Base64 carries the file's blanks and CRLF through the XML unchanged, which fixed-width lines
    // depend on. The text is encoded as UTF-8 first.
    return soap::Montar(E::Grupo(
        QStringLiteral("NFeLoteEnviarArquivo"),
        {E::Com(QStringLiteral("InscricaoMunicipal"), e.InscMun), E::Com(QStringLiteral("CPFCNPJContrib"), e.CNPJ),
         E::Com(QStringLiteral("NomeArquivoRPS"), nome), E::Com(QStringLiteral("ApenasValidaArq"), QStringLiteral("false")),
         E::Com(QStringLiteral("ArquivoRPSBase64"), QString::fromLatin1(arquivo.toUtf8().toBase64()))},
        {Declaracao({}, FConfigMsgDados.LoteRps.xmlns)}));
}

// Params.Xml arrives with the lines of the notes, each ended by CRLF, and leaves as the complete
// file with header and trailer. ArquivoEnvio receives the upload message built around it.
void TZUDaNFSeProviderISSBarueri::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params)
{
    TNotasFiscais& notas = Componente().NotasFiscais();
    const bool pmb004 = FConfigGeral.Params.TemParametro(QStringLiteral("PMB004"));
    const QString id = IdentificacaoRemessa();
    QStringList estouros;
    // Header and trailer use the same Linha class as the notes and share one overflow list, so one
    // test below covers both.
    barueri::Linha cab(QLatin1Char('1'), estouros);
    cab.Texto(Componente().Configuracoes().Geral().Emitente.InscMun, 7, "Inscrição municipal");
    // Both marks have six characters, so the identification stands at positions 15 to 25 in either
    // version of the file.
    cab.Cru(pmb004 ? QStringLiteral("PMB004") : QStringLiteral("PMB002"));
    cab.Zeros(id, 11, "Identificação da remessa");
    Decimal servicos, retencoes;
    for (int i = 0; i < notas.Count(); ++i) {
        const TValores& v = notas.Items(i).NFSe().Servico.Valores;
        servicos = servicos + v.ValorServicos;
        retencoes = retencoes + v.ValorIr + v.ValorPis + v.ValorCofins + v.ValorCsll;
    }
    // The trailer counts the lines the file has (header and trailer included): the town checks it against them.
    const int linhas = int(Params.Xml.count(QStringLiteral("\r\n"))) + 2;
    barueri::Linha fim(QLatin1Char('9'), estouros);
    fim.Zeros(QString::number(linhas), 7, "Número de linhas");
    fim.Valor(servicos, "Total dos serviços");
    fim.Valor(retencoes, "Total das retenções");
    // Leaves before Params.Xml and ArquivoEnvio are changed, so no half-built file is passed on.
    if (!estouros.isEmpty()) {
        for (const QString& e : std::as_const(estouros))
            AdicionarErro(Response, "X800", e + QStringLiteral(" não cabe no arquivo de remessa."));
        return;
    }
    // The header must come first and the trailer last: code 600 of the table rejects a file whose
    // type 9 is not the final record. The trailer gets its CRLF as well.
    Params.Xml = cab.texto() + QStringLiteral("\r\n") + Params.Xml + fim.texto() + QStringLiteral("\r\n");
    // The identification becomes part of the file name: 45 gives Rps-045.txt.
    Response.ArquivoEnvio = MensagemArquivo(QStringLiteral("Rps-0%1.txt").arg(id), Params.Xml);
}

void TZUDaNFSeProviderISSBarueri::ProcessarMensagemErros(const XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                                         const QString& AListTag, const QString&)
{
    // A reply without the list is no error in itself: Response stays as it was and the caller
    // decides what the absence means. The unnamed last parameter is not used, as the element name
    // is fixed below.
    const XmlNode l = RootNode.childByLocalName(AListTag);
    if (!l)
        return;
    // Each message of the list (the town may send more than one); "OK200" is none.
    QList<XmlNode> mensagens = l.childElements(QStringLiteral("MensagemRetorno"));
    // Without MensagemRetorno children the list element is read as a message itself, with its
    // Codigo and Mensagem directly inside.
    if (mensagens.isEmpty())
        mensagens << l;
    for (const XmlNode& m : std::as_const(mensagens)) {
        if (textoFilho(m, "Codigo") == u"OK200")
            continue;
        TNFSeEventoCollectionItem& i = Response.Erros.New();
        i.Codigo = textoFilho(m, "Codigo");
        i.Descricao = textoFilho(m, "Mensagem");
        i.Correcao = textoFilho(m, "Correcao");
    }
}

// Reads the reply to an upload, for sending and cancelling alike. Success means that the town took
// the file in, not that it accepted the notes; that is known after the situation and batch
// queries.
void TZUDaNFSeProviderISSBarueri::LerUpload(TNFSeWebserviceResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = AbrirRetorno(Response, doc);
    if (!raiz)
        return;
    // Read before the protocol is judged, so the connection error below is added only when the
    // town itself gave no reason.
    ProcessarMensagemErros(raiz, Response, QStringLiteral("ListaMensagemRetorno"), QStringLiteral("MensagemRetorno"));
    Response.Data = QDateTime::currentDateTime();
    Response.Protocolo = textoFilho(raiz, "ProtocoloRemessa");
    // A file taken gives its protocol: a reply without one or a message has not said so.
    if (Response.Erros.Count() == 0 && Response.Protocolo.isEmpty())
        AdicionarErro(Response, "X999", QStringLiteral("Erro de Conexão: o retorno não trouxe o protocolo da remessa."));
    // Set last, so that an error added for the missing protocol counts too.
    Response.Sucesso = Response.Erros.Count() == 0;
}

void TZUDaNFSeProviderISSBarueri::TratarRetornoEmitir(TNFSeEmiteResponse& Response) { LerUpload(Response); }
void TZUDaNFSeProviderISSBarueri::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) { LerUpload(Response); }

// Asks for the state of an uploaded file by the protocol LerUpload stored. Without one it records
// an error and returns before building a message.
void TZUDaNFSeProviderISSBarueri::PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& Response)
{
    if (Response.Protocolo.isEmpty()) {
        AdicionarErro(Response, "X101", QStringLiteral("Número do Protocolo não informado."));
        return;
    }
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    Response.ArquivoEnvio = soap::Montar(E::Grupo(QStringLiteral("NFeLoteStatusArquivo"),
                                                  {E::Com(QStringLiteral("InscricaoMunicipal"), e.InscMun),
                                                   E::Com(QStringLiteral("CPFCNPJContrib"), e.CNPJ),
                                                   E::Com(QStringLiteral("ProtocoloRemessa"), Response.Protocolo)},
                                                  {Declaracao({}, FConfigMsgDados.ConsultarSituacao.xmlns)}));
}

void TZUDaNFSeProviderISSBarueri::TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response)
{
    XmlDocument doc;
    // A reply that cannot be opened gives a null root, and the method leaves with the response as
    // AbrirRetorno left it.
    const XmlNode raiz = AbrirRetorno(Response, doc);
    if (!raiz)
        return;
    ProcessarMensagemErros(raiz, Response, QStringLiteral("ListaMensagemRetorno"), QStringLiteral("MensagemRetorno"));
    const XmlNode l = raiz.childByLocalName(QByteArrayView("ListaNfeArquivosRPS"));
    // Without the file list there is no state to report. Messages already read from the town stand
    // as the reason; the empty-reply error is added when there are none.
    if (!l) {
        if (Response.Erros.Count() == 0)
            AdicionarErro(Response, "X201", QStringLiteral("WebService retornou um XML vazio."));
        Response.Sucesso = false;
        return;
    }
    // The first 19 characters are yyyy-mm-ddThh:nn:ss; a fraction or a time zone after them is
    // dropped before parsing.
    Response.Data = QDateTime::fromString(textoFilho(l, "DataEnvioArq").left(19), Qt::ISODate);
    Response.NumeroRps = textoFilho(l, "CodigoRemessa");
    // Protocolo changes its meaning here: it held the protocol of the upload and now holds the
    // name of the return file, which is what PrepararConsultaLoteRps needs.
    Response.Protocolo = textoFilho(l, "NomeArqRetorno");
    Response.Situacao = textoFilho(l, "SituacaoArq");
    bool ok = false;
    // Situacao keeps the code as the town sent it, and the table gives its text: 1 becomes
    // "Arquivo Importado".
    Response.DescSituacao = SituacaoLoteRpsToDescr(StrToSituacaoLoteRps(ok, Response.Situacao));
    // Tells that the query worked. A file in state 2, with errors, still counts as success here
    // unless the town also sent a message, so callers have to look at Situacao.
    Response.Sucesso = Response.Erros.Count() == 0;
}

// Asks for the return file. Protocolo must be the file name that the situation query stored, not
// the protocol of the upload: it is sent as NomeArqRetorno.
void TZUDaNFSeProviderISSBarueri::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    if (Response.Protocolo.isEmpty()) {
        AdicionarErro(Response, "X101", QStringLiteral("Número do Protocolo não informado."));
        return;
    }
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    Response.ArquivoEnvio = soap::Montar(E::Grupo(QStringLiteral("NFeLoteBaixarArquivo"),
                                                  {E::Com(QStringLiteral("InscricaoMunicipal"), e.InscMun),
                                                   E::Com(QStringLiteral("CPFCNPJContrib"), e.CNPJ),
                                                   E::Com(QStringLiteral("NomeArqRetorno"), Response.Protocolo)},
                                                  {Declaracao({}, FConfigMsgDados.ConsultarLote.xmlns)}));
}

// Decodes the downloaded file, turns its error codes into events and, when there are none, stores
// the note. The two outcomes have different layouts: a rejected file has its fields where the
// remittance put them, with the codes after them, while an accepted one follows the return layout
// that TNFSeR_ISSBarueri reads.
void TZUDaNFSeProviderISSBarueri::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = AbrirRetorno(Response, doc);
    if (!raiz)
        return;
    ProcessarMensagemErros(raiz, Response, QStringLiteral("ListaMensagemRetorno"), QStringLiteral("MensagemRetorno"));
    const QString base64 = textoFilho(raiz, "ArquivoRPSBase64");
    // Without a file there is nothing to decode. The town's own messages are kept as the reason,
    // and the empty-reply error is added when it gave none.
    if (base64.isEmpty()) {
        if (Response.Erros.Count() == 0)
            AdicionarErro(Response, "X201", QStringLiteral("WebService retornou um XML vazio."));
        Response.Sucesso = false;
        return;
    }
    // Base64 is plain ASCII, so toLatin1 loses nothing; the decoded bytes are read as UTF-8, the
    // encoding MensagemArquivo uses for sending.
    const QString arquivo = QString::fromUtf8(QByteArray::fromBase64(base64.toLatin1()));
    const QStringList linhas = arquivo.split(QStringLiteral("\r\n"));
    for (const QString& linha : linhas) {
        if (!EhLinhaComErros(linha))
            continue;
        for (const QString& item : linha.mid(1970).trimmed().split(QLatin1Char(';'))) {
            const QString codigo = item.trimmed();
            if (codigo.isEmpty())
                continue;
            TNFSeEventoCollectionItem& i = Response.Erros.New();
            i.Codigo = codigo;
            i.Descricao = CodigoErroDescricao(codigo);
            i.Correcao = CodigoErroCorrecao(codigo);
        }
    }
    // Has to be known before the file's shape is tested, because the code below uses it to decide
    // whether a further error is due and which layout applies.
    Response.Sucesso = Response.Erros.Count() == 0;
    // A file without its header and its note has not brought the NFS-e.
    if (linhas.size() < 2 || linhas.at(1).isEmpty()) {
        // A file that already brought error codes keeps those as its reason; "no NFS-e returned"
        // is added to a file without them.
        if (Response.Sucesso)
            AdicionarErro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        Response.Sucesso = false;
        return;
    }
    const QString& l1 = linhas.at(0);
    const QString& l2 = linhas.at(1);
    if (FConfigGeral.Params.TemParametro(QStringLiteral("PMB004")))
        Response.NumeroRps = Response.Sucesso ? pos(l2, 55, 64) : pos(l2, 16, 25);
    else
        Response.NumeroRps = l1.mid(qMax(qsizetype(0), l1.indexOf(QLatin1String("PMB002")))).trimmed().remove(QStringLiteral("PMB002"));
    // Starts as the downloaded text and is replaced if the town's XML can be had. Its first
    // character later decides which reader LerXml uses, so either content can be loaded.
    QString conteudo = arquivo;
    if (Response.Sucesso && l1.size() > 26) {
        Response.Situacao = QStringLiteral("1");
        Response.DescSituacao = QStringLiteral("Arquivo Importado");
        // Protocolo changes once more: from the name of the return file to the authenticity code
        // of the note, the same positions the reader stores as CodigoVerificacao. The link below
        // needs it.
        Response.Protocolo = pos(l2, 27, 50);
        Response.NumeroNota = pos(l2, 7, 12);
        Response.SerieRps = pos(l2, 51, 54);
        Response.SerieNota = pos(l2, 2, 6);
        Response.idNota = pos(l2, 1629, 1678);
        const QDate d = QDate::fromString(pos(l2, 13, 20), QStringLiteral("yyyyMMdd"));
        const QString h = pos(l2, 21, 26);
        // A note without a time gets midnight, and an invalid date gives an invalid QDateTime
        // whatever the time says.
        Response.Data = d.isValid() ? QDateTime(d, h.isEmpty() ? QTime(0, 0) : QTime::fromString(h, QStringLiteral("HHmmss"))) : QDateTime();
        const bool producao = FConfigGeral.Ambiente == TZUDaTipoAmbiente::taProducao;
        QUrl link(DoAmbiente(*this, &TWebserviceInfo::LinkURL, QString::fromLatin1(producao ? kVisualizacaoProducao : kVisualizacaoTeste)));
        QUrlQuery q;
        // The page finds the note by its authenticity code together with the customer's document,
        // which the return layout has at positions 94 to 107. QUrlQuery puts the two into the link
        // that is both kept in the response and fetched below.
        q.addQueryItem(QStringLiteral("codigoautenticidade"), Response.Protocolo);
        q.addQueryItem(QStringLiteral("numdoc"), pos(l2, 94, 107));
        link.setQuery(q);
        Response.Link = link.toString();
        // The note in the town's XML when its viewing address gives it; else the downloaded file stays the note's.
        try {
            // The download is an extra: a failure is caught below and costs neither the success of
            // the query nor the data read so far.
            TZUDaNFSeXWebserviceVisualizacao cliente(&Componente(), TMetodo::tmConsultarLinkNFSe, Response.Link, QStringLiteral("GET"),
                                                     QStringLiteral("text/xml"));
            const QString xml = cliente.Baixar();
            // An answer alone proves nothing, as an error page is an answer too; the XML is used
            // when it contains the expected element.
            if (xml.contains(QLatin1String("<ConsultarNfeServPrestadoResposta"))) {
                conteudo = SemDeclaracaoXml(xml);
                // The stored reply is replaced together with conteudo, so both show the same form
                // of the note.
                Response.ArquivoRetorno = xml;
            }
        } catch (const std::exception&) {
            // not reached, or not the note: the file read above is what the town gave
        }
    }
    // A rejected file brings no NFS-e: nothing is stored over (or beside) the notes.
    if (!Response.Sucesso)
        return;
    // The RPS number taken from the file links the note to the one in the component's list.
    TNotaFiscal* nota = Componente().NotasFiscais().FindByRps(Response.NumeroRps);
    // The note saved is the one CarregarXmlNFSe returns, not the one searched for; a null result
    // saves nothing.
    if (TNotaFiscal* guardada = CarregarXmlNFSe(nota, conteudo))
        SalvarXmlNfse(*guardada);
}

// The cancellation is a file of its own: the note's RPS marked cancelled, without header or trailer. Only the note
// named is cancelled: none found is a refusal, never another note of the list.
void TZUDaNFSeProviderISSBarueri::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    const TInfCancelamento& c = Response.InfCancelamento;
    TNotasFiscais& notas = Componente().NotasFiscais();
    // The four checks run one after another without returning, so all the missing data are
    // reported together.
    if (c.NumeroNFSe.isEmpty())
        AdicionarErro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
    if (c.CodCancelamento.isEmpty())
        AdicionarErro(Response, "X109", QStringLiteral("Código de Cancelamento não informado."));
    if (c.MotCancelamento.isEmpty())
        AdicionarErro(Response, "X110", QStringLiteral("Motivo do Cancelamento não informado."));
    if (notas.Count() == 0)
        AdicionarErro(Response, "X002", QStringLiteral("Nenhum RPS adicionado ao componente."));
    if (Response.Erros.Count() > 0) {
        Response.Sucesso = false;
        return;
    }
    // An RPS number above zero has preference over the NFS-e number. The chosen number decides
    // which search is used and also goes into the file name: 123 gives Rps-Canc-123.txt.
    const QString id = c.NumeroRps > 0 ? QString::number(c.NumeroRps) : c.NumeroNFSe;
    TNotaFiscal* nota = c.NumeroRps > 0 ? notas.FindByRps(id) : notas.FindByNFSe(id);
    if (!nota) {
        AdicionarErro(Response, "X800", QStringLiteral("Nenhuma nota do componente corresponde a %1 %2: nada foi enviado.")
                                            .arg(c.NumeroRps > 0 ? QStringLiteral("o RPS") : QStringLiteral("a NFS-e"), id));
        Response.Sucesso = false;
        return;
    }
    // A reference to the note in the component's list, not a copy: the status, reason and code set
    // below stay with it after this call.
    TNFSe& n = nota->NFSe();
    // This status makes GerarRegistro2 write C instead of E and fill the cancellation fields, so
    // it has to be set before the record is generated.
    n.StatusRps = TStatusRPS::srCancelado;
    n.MotivoCancelamento = c.MotCancelamento;
    n.CodigoCancelamento = c.CodCancelamento;
    // The same trial run as in PrepararEmitir, made after the changes because the reason and the
    // code have widths of their own, 180 and 2.
    TNFSeW_ISSBarueri w(n, *this);
    w.GerarXml();
    if (!w.Estouros.isEmpty()) {
        for (const QString& e : std::as_const(w.Estouros))
            AdicionarErro(Response, "X800", QStringLiteral("RPS %1: %2 não cabe no arquivo de remessa.").arg(n.IdentificacaoRps.Numero, e));
        Response.Sucesso = false;
        return;
    }
    // Rebuilds the note's text now that it is marked cancelled; an XmlRps made earlier would still
    // hold the line of a normal RPS.
    nota->GerarXML();
    SalvarXmlRps(*nota);
    // XmlRps holds fixed-width lines here, despite its name. They go into the same upload message
    // as a batch.
    Response.ArquivoEnvio = MensagemArquivo(QStringLiteral("Rps-Canc-%1.txt").arg(id), SemDeclaracaoXml(nota->XmlRps));
}

// Builds the query for services taken from the filters that were given. Nothing is refused here:
// absent filters are left out, and the page number is sent in any case.
void TZUDaNFSeProviderISSBarueri::PrepararConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response)
{
    const TInfConsultaNFSe& c = Response.InfConsultaNFSe;
    QList<E> filhos;
    if (!c.CNPJTomador.isEmpty())
        filhos << E::Com(QStringLiteral("CPFCNPJTomador"), c.CNPJTomador);
    // The dates go as a pair or not at all; a single valid date is left out, since one end does
    // not make a period.
    if (c.DataInicial.isValid() && c.DataFinal.isValid())
        filhos << E::Com(QStringLiteral("DataInicial"), c.DataInicial.toString(QStringLiteral("yyyy-MM-dd")))
               << E::Com(QStringLiteral("DataFinal"), c.DataFinal.toString(QStringLiteral("yyyy-MM-dd")));
    if (!c.CNPJPrestador.isEmpty())
        filhos << E::Com(QStringLiteral("CPFCNPJPrestador"), c.CNPJPrestador);
    filhos << E::Com(QStringLiteral("Pagina"), QString::number(c.Pagina));
    Response.Metodo = TMetodo::tmConsultarNFSeServicoTomado;
    Response.ArquivoEnvio = soap::Montar(E::Grupo(QStringLiteral("NFeRecebidaPeriodo"), filhos, {Declaracao({}, FConfigMsgDados.ConsultarNFSe.xmlns)}));
}

void TZUDaNFSeProviderISSBarueri::TratarRetornoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response)
{
    // Emptied before the reply is opened, so the list holds nothing but what this query brings,
    // and stays empty when the reply cannot be read.
    Componente().NotasFiscais().Clear();
    XmlDocument doc;
    const XmlNode raiz = AbrirRetorno(Response, doc);
    if (!raiz)
        return;
    ProcessarMensagemErros(raiz, Response, QStringLiteral("ListaMensagemRetorno"), QStringLiteral("MensagemRetorno"));
    XmlNode lista = raiz.childByLocalName(QByteArrayView("ListaNfe"));
    // The notes may stand in ListaNfe or directly under the root. Messages can be in either place
    // too, so the list is searched for them as well, but only when it is a separate element;
    // otherwise the root's messages would be added twice.
    if (!lista)
        lista = raiz;
    else
        ProcessarMensagemErros(lista, Response, QStringLiteral("ListaMensagemRetorno"), QStringLiteral("MensagemRetorno"));
    const QList<XmlNode> notas = lista.childElements(QStringLiteral("CompNfe"));
    // A reply without notes fails in any case. The town's messages explain it when there are some;
    // the general error is added when there are none.
    if (notas.isEmpty()) {
        if (Response.Erros.Count() == 0)
            AdicionarErro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        Response.Sucesso = false;
        return;
    }
    for (const XmlNode& n : notas) {
        const QString numero = textoFilho(n.childByLocalName(QByteArrayView("Nfe")).childByLocalName(QByteArrayView("InfNFe")), "NumeroNfe");
        // The list was cleared above, so a match can only be a note loaded earlier in this loop,
        // that is, a number repeated in the reply.
        TNotaFiscal* nota = Componente().NotasFiscais().FindByNFSe(numero);
        // Each CompNfe is cut out as a document of its own, one of the root elements that LerXml
        // accepts, and the note that results is saved at once.
        if (TNotaFiscal* guardada = CarregarXmlNFSe(nota, QString::fromUtf8(XmlDocument::elementToXml(n))))
            SalvarXmlNfse(*guardada);
    }
    // Messages from the town make the query a failure even though the notes it brought have been
    // loaded and saved.
    Response.Sucesso = Response.Erros.Count() == 0;
}

} // namespace kiv::fiscal::nfse
