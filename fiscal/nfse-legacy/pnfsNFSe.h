// The older generation's record of one service invoice: the RPS and what the municipality returned for
// it. Every part is a member, so any path through it is always there; lists own their items.
#pragma once

#include "fiscal/base/TZUDaColecao.h"
#include "fiscal/nfse-legacy/pnfsConversao.h"
#include "platform/decimal/Decimal.h"

#include <QByteArray>
#include <QString>

namespace kiv::fiscal::nfselegado {

using Moeda = platform::Decimal; // currency: exact, never a double
using TDataHora = double; // days since 30 December 1899, the time as the fraction; 0 is no date

// One identifier in a record of its own, so that the note, the cancellation request, its
// confirmation and the substitution each carry a separate ID under the same path, InfID.ID.
struct TInfID {
    QString ID;
};

// Serves twice in TNFSe, for the note's own RPS and for RpsSubstituido. Number and series are
// text, so leading zeros and letters survive as given.
struct TIdentificacaoRps {
    QString Numero;
    QString Serie;
    TnfseTipoRPS Tipo = TnfseTipoRPS::trRPS;
};

// Names an issued note inside a cancellation request. The four parts are text: a CNPJ or a
// registration turned into a number would lose its leading zeros.
struct TIdentificacaoNfse {
    QString Numero;
    QString Cnpj;
    QString InscricaoMunicipal;
    QString CodigoMunicipio;
};

struct TEndereco {
    // A plain flag that filling the other fields does not raise: code that fills an address and
    // wants it known as given sets this too.
    bool EnderecoInformado = false;
    QString TipoLogradouro;
    QString Endereco;
    QString Numero;
    QString Complemento;
    QString TipoBairro;
    QString Bairro;
    QString CodigoMunicipio;
    QString UF;
    QString CEP;
    QString xMunicipio;
    // Zero until set, and a number, unlike CodigoMunicipio, which is text and starts empty.
    int CodigoPais = 0;
    QString xPais;
};

struct TContato {
    QString Telefone;
    QString Email;
    QString DDD;
    QString TipoTelefone;
};

// The access data (Token, Senha, FraseSecreta, ChaveAcesso, Key, Auth) are filled at call time from the
// protected settings; no writer puts them into a document.
struct TIdentificacaoPrestador {
    QString Cnpj;
    QString InscricaoMunicipal;
    QString Token;
    QString Senha;
    QString FraseSecreta;
    int cUF = 0;
    QString InscricaoEstadual;
    QString ChaveAcesso;
    int Usuario = 0;
    QString CNPJ_Prefeitura;
    Moeda ValorReceitaBruta;
    TDataHora DataInicioAtividade = 0;
    QString RazaoSocial;
    QString Fantasia;
    TEndereco Endereco;
    QString Telefone;
    QString Email;
    QString crc_estado;
    QString crc;
    QString Key;
    QString Auth;
    QString RequestId;
    int Resposta = 0;
};

// RazaoSocial and Endereco exist both here and inside IdentificacaoPrestador. They are separate
// storage and nothing links them, so the code that fills the record and the code that reads it
// must agree on which one they use.
struct TDadosPrestador {
    TIdentificacaoPrestador IdentificacaoPrestador;
    QString RazaoSocial;
    QString NomeFantasia;
    TEndereco Endereco;
    TContato Contato;
};

struct TIdentificacaoTomador {
    QString CpfCnpj;
    QString InscricaoMunicipal;
    QString InscricaoEstadual;
    QString DocTomadorEstrangeiro;
    QString Tipo;
};

struct TDadosTomador {
    TIdentificacaoTomador IdentificacaoTomador;
    QString RazaoSocial;
    TEndereco Endereco;
    TContato Contato;
    // Starts at yes, as does TomadorExterior below. A record left untouched therefore states both,
    // so code that means no has to write snNao itself.
    TnfseSimNao AtualizaTomador = TnfseSimNao::snSim;
    TnfseSimNao TomadorExterior = TnfseSimNao::snSim;
    QString NifTomador;
};

struct TIdentificacaoIntermediarioServico {
    QString RazaoSocial;
    QString CpfCnpj;
    QString InscricaoMunicipal;
    // Starts at stRetencao, while the member of the same name in TValores starts at stNormal. The
    // two are independent, and a fresh note holds a different value in each.
    TnfseSituacaoTributaria IssRetido = TnfseSituacaoTributaria::stRetencao;
    QString EMail;
};

struct TIdentificacaoOrgaoGerador {
    QString CodigoMunicipio;
    QString Uf;
};

// Sits inside TConfirmacaoCancelamento, which sits inside TNFSe: the number of the cancelled note
// is reached as NfseCancelamento.Pedido.IdentificacaoNfse.Numero. On a note never cancelled that
// path reads as an empty text.
struct TPedidoCancelamento {
    TInfID InfID;
    TIdentificacaoNfse IdentificacaoNfse;
    QString CodigoCancelamento;
};

struct TConfirmacaoCancelamento {
    TInfID InfID;
    TPedidoCancelamento Pedido;
    // Zero until a confirmation time is set. Otherwise whole days plus a fraction: 45000.75 is 15
    // March 2023 at 18:00.
    TDataHora DataHora = 0;
};

struct TSubstituicaoNfse {
    TInfID InfID;
    QString NfseSubstituidora;
};

// The amounts of the whole service. Nothing here computes or checks: ValorLiquidoNfse, BaseCalculo
// and ValorIss do not follow when ValorServicos changes, so code that changes one amount also sets
// those that depend on it.
struct TValores {
    Moeda ValorServicos;
    Moeda ValorDeducoes;
    Moeda ValorPis;
    Moeda ValorCofins;
    Moeda ValorInss;
    Moeda ValorIr;
    Moeda ValorCsll;
    TnfseSituacaoTributaria IssRetido = TnfseSituacaoTributaria::stNormal;
    Moeda ValorIss;
    Moeda OutrasRetencoes;
    Moeda BaseCalculo;
    // The seven rates from here to AliquotaCsll are doubles, unlike the amounts. A rate such as
    // 0.1 has no exact binary form, so testing two of them for equality can fail. The type does
    // not fix whether a rate is a percentage or a fraction.
    double Aliquota = 0;
    double AliquotaSN = 0;
    double AliquotaPis = 0;
    double AliquotaCofins = 0;
    double AliquotaInss = 0;
    double AliquotaIr = 0;
    double AliquotaCsll = 0;
    Moeda OutrosDescontos;
    Moeda ValorLiquidoNfse;
    Moeda ValorIssRetido;
    Moeda DescontoCondicionado;
    Moeda DescontoIncondicionado;
    QString JustificativaDeducao;
    // A member apart from OutrasRetencoes above, though the names are close: setting one leaves
    // the other at its former value.
    Moeda valorOutrasRetencoes;
    QString DescricaoOutrasRetencoes;
    Moeda ValorRepasse;
    Moeda ValorDespesasNaoTributaveis;
    Moeda ValorTotalRecebido;
    Moeda ValorTotalTributos;
};

// One line of the service list. ValorTotal is not derived from Quantidade and ValorUnitario: 3 at
// 12.50 gives 37.50 only if the code that fills the item stores 37.50.
struct TItemServicoCollectionItem {
    QString Descricao;
    // A Moeda although it is no currency: an exact decimal holds a quantity such as 0.1 without a
    // binary rounding error.
    Moeda Quantidade;
    Moeda ValorUnitario;
    Moeda ValorTotal;
    double Aliquota = 0;
    Moeda ValorIss;
    Moeda BaseCalculo;
    Moeda ValorDeducoes;
    Moeda ValorServicos;
    Moeda DescontoCondicionado;
    Moeda DescontoIncondicionado;
    QString Discriminacao;
    TnfseSimNao Tributavel = TnfseSimNao::snSim;
    Moeda ValorCsll;
    Moeda ValorPis;
    Moeda ValorCofins;
    Moeda ValorInss;
    Moeda ValorIr;
    Moeda QuantidadeDiaria;
    Moeda ValorTaxaTurismo;
    QString Codigo;
    QString CodServ;
    QString CodLCServ;
    // Text with a default of its own. TipoUnidade below is a separate choice that starts at
    // tuHora, so setting one of the two does not bring the other into line.
    QString Unidade = QStringLiteral("UN");
    Moeda AlicotaISSST;
    Moeda ValorISSST;
    Moeda pRetIR;
    Moeda vBCCSLL;
    Moeda pRetINSS;
    Moeda vBCINSS;
    Moeda vBCPISPASEP;
    Moeda vBCCOFINS;
    Moeda vBCRetIR;
    Moeda pRetCSLL;
    Moeda vDed;
    Moeda pRetPISPASEP;
    Moeda pRetCOFINS;
    Moeda vRed;
    TUnidade TipoUnidade = TUnidade::tuHora;
    QString ItemListaServico;
};
using TItemServicoCollection = TZUDaColecao<TItemServicoCollectionItem>;

// PercentualDeduzir and ValorDeduzir are stored side by side, and neither is worked out from the
// other. The basis and the kind both start at none, so an item just added states no deduction
// until they are set.
struct TDeducaoCollectionItem {
    TnfseDeducaoPor DeducaoPor = TnfseDeducaoPor::dpNenhum;
    TnfseTipoDeducao TipoDeducao = TnfseTipoDeducao::tdNenhum;
    QString CpfCnpjReferencia;
    QString NumeroNFReferencia;
    Moeda ValorTotalReferencia;
    Moeda PercentualDeduzir;
    Moeda ValorDeduzir;
};
using TDeducaoCollection = TZUDaColecao<TDeducaoCollectionItem>;

// Joins the totals of the service (Valores) with its lines (ItemServico) and deductions (Deducao).
// The totals are not summed from the lists: adding an item leaves Valores as it was.
// ItemListaServico exists both here and in each item.
struct TDadosServico {
    TValores Valores;
    QString ItemListaServico;
    QString CodigoCnae;
    QString CodigoTributacaoMunicipio;
    QString xCodigoTributacaoMunicipio;
    QString Discriminacao;
    QString CodigoMunicipio;
    int CodigoPais = 0;
    TnfseExigibilidadeISS ExigibilidadeISS = TnfseExigibilidadeISS::exiExigivel;
    // Zero until set. A number here, while CodigoMunicipio above is text, so comparing the two
    // takes a conversion.
    int MunicipioIncidencia = 0;
    QString NumeroProcesso;
    QString xItemListaServico;
    TItemServicoCollection ItemServico;
    TnfseResponsavelRetencao ResponsavelRetencao = TnfseResponsavelRetencao::ptTomador;
    QString Descricao;
    TDeducaoCollection Deducao;
    TOperacao Operacao = TOperacao::toSemDeducao;
    TTributacao Tributacao = TTributacao::ttIsentaISS;
    QString UFPrestacao;
    Moeda ValorCargaTributaria;
    Moeda PercentualCargaTributaria;
    QString FonteCargaTributaria;
};

// Repeats four names of TValores in separate storage: TNFSe holds these as ValoresNfse and the
// others under Servico.Valores, and writing one set leaves the other unchanged.
struct TValoresNfse {
    Moeda BaseCalculo;
    double Aliquota = 0;
    Moeda ValorIss;
    Moeda ValorLiquidoNfse;
};

struct TDadosConstrucaoCivil {
    QString CodigoObra;
    QString Art;
    QString LogradouroObra;
    QString ComplementoObra;
    QString NumeroObra;
    QString BairroObra;
    QString CEPObra;
    QString CodigoMunicipioObra;
    QString UFObra;
    int CodigoPaisObra = 0;
    QString xPaisObra;
    QString nCei;
    QString nProj;
    QString nMatri;
    QString nNumeroEncapsulamento;
};

struct TParcelasCollectionItem {
    // Each instalment carries its own condition and inherits nothing from TCondicaoPagamento; both
    // start at cpAVista.
    TnfseCondicaoPagamento Condicao = TnfseCondicaoPagamento::cpAVista;
    int Parcela = 0;
    TDataHora DataVencimento = 0;
    Moeda Valor;
};
using TParcelasCollection = TZUDaColecao<TParcelasCollectionItem>;

// The count and the list are filled separately: adding to Parcelas does not raise QtdParcela, and
// a list with items beside a count of 0 puts no instalment into the document. Set both together.
struct TCondicaoPagamento {
    TnfseCondicaoPagamento Condicao = TnfseCondicaoPagamento::cpAVista;
    int QtdParcela = 0; // 0 or less: no instalments are written
    TParcelasCollection Parcelas;
};

struct TemailCollectionItem {
    QString emailCC;
};
using TemailCollection = TZUDaColecao<TemailCollectionItem>;

struct TDadosTransportadora {
    QString xNomeTrans;
    QString xCpfCnpjTrans;
    QString xInscEstTrans;
    QString xPlacaTrans;
    QString xEndTrans;
    int cMunTrans = 0;
    QString xMunTrans;
    QString xUFTrans;
    int cPaisTrans = 0;
    QString xPaisTrans;
    TnfseFrete vTipoFreteTrans = TnfseFrete::tfPrestador;
};

struct TDespesaCollectionItem {
    QString nItemDesp;
    QString xDesp;
    TDataHora dDesp = 0;
    Moeda vDesp;
};
using TDespesaCollection = TZUDaColecao<TDespesaCollectionItem>;

struct TAssinaComChaveParamsCollectionItem {
    QString Param;
    QString Conteudo;
};
using TAssinaComChaveParamsCollection = TZUDaColecao<TAssinaComChaveParamsCollectionItem>;

// QtdDiarias and ValorDiaria are kept apart, with no total: 3 days at 200.00 become 600.00 only in
// code that multiplies them.
struct TQuartoCollectionItem {
    int CodigoInternoQuarto = 0;
    int QtdHospedes = 0;
    TDataHora CheckIn = 0;
    int QtdDiarias = 0;
    Moeda ValorDiaria;
};
using TQuartoCollection = TZUDaColecao<TQuartoCollectionItem>;

// Reply records, filled by the reply readers.
struct TMsgRetornoIdentificacaoRps {
    // The same three fields as TIdentificacaoRps, but in a type of its own: the compiler does not
    // let one be assigned to the other, so they are compared or copied field by field.
    QString Numero;
    QString Serie;
    TnfseTipoRPS Tipo = TnfseTipoRPS::trRPS;
};

struct TInformacoesLote {
    QString NumeroLote;
    QString InscricaoPrestador;
    QString CPFCNPJRemetente;
    TDataHora DataEnvioLote = 0;
    // Zero before a reply is read into the record, which is also what a reply that counts no notes
    // leaves here.
    int QtdNotasProcessadas = 0;
    int TempoProcessamento = 0;
    Moeda ValorTotalServico;
};

struct TChaveNFeRPS {
    QString InscricaoPrestador;
    QString Numero;
    QString CodigoVerificacao;
    QString Link;
    QString NumeroRPS;
    QString SerieRPS;
};

// The root that holds the other records. A freshly made note is not neutral: besides empty texts
// and zero dates it states snSim for Producao and DeducaoMateriais, and for the customer's
// AtualizaTomador and TomadorExterior. Code that fills a note sets these where no is meant, since
// nothing tells a default from a value someone chose.
struct TNFSe {
    QString NomeArq;
    TInfID InfID;
    TIdentificacaoRps IdentificacaoRps;
    // Separate from DataEmissaoRps and HoraEmissaoRps; none of the three is derived from another.
    // Its fraction can already hold a time of day.
    TDataHora DataEmissao = 0;
    TDataHora DataEmissaoRps = 0;
    TnfseNaturezaOperacao NaturezaOperacao = TnfseNaturezaOperacao::no1;
    TnfseRegimeEspecialTributacao RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retNenhum;
    TnfseSimNao OptanteSimplesNacional = TnfseSimNao::snNao;
    bool OptanteSimplesNacionalInformado = false; // the document states the flag (printed only then)
    TnfseSimNao OptanteMEISimei = TnfseSimNao::snNao;
    TDataHora DataOptanteSimplesNacional = 0;
    TnfseLogradouroLocalPrestacaoServico LogradouLocalPrestacaoServico =
        TnfseLogradouroLocalPrestacaoServico::llpTomador;
    TnfseSimNao IncentivadorCultural = TnfseSimNao::snNao;
    TnfseSimNao Producao = TnfseSimNao::snSim;
    TnfseStatusRPS Status = TnfseStatusRPS::srNormal;
    TIdentificacaoRps RpsSubstituido; // an empty number: none
    QString SeriePrestacao;
    TDadosServico Servico;
    TQuartoCollection Quartos;
    // The issuer appears twice: here as a TIdentificacaoPrestador, and in PrestadorServico as a
    // TDadosPrestador that wraps a second one. Filling one leaves the other empty.
    TIdentificacaoPrestador Prestador;
    TDadosTomador Tomador;
    TIdentificacaoIntermediarioServico IntermediarioServico;
    TDadosConstrucaoCivil ConstrucaoCivil;
    TnfseSimNao DeducaoMateriais = TnfseSimNao::snSim;
    TCondicaoPagamento CondicaoPagamento;
    QString Numero;
    QString CodigoVerificacao;
    QString Competencia;
    QString NfseSubstituida;
    QString OutrasInformacoes;
    Moeda ValorCredito;
    TDadosPrestador PrestadorServico;
    TIdentificacaoOrgaoGerador OrgaoGerador;
    TValoresNfse ValoresNfse;
    QString Autenticador;
    QString Link;
    TDespesaCollection Despesa;
    QString NumeroLote;
    QString Protocolo;
    TDataHora dhRecebimento = 0;
    QString Situacao;
    // Bytes and not QString, so the document keeps its own encoding and holding it here involves
    // no text conversion.
    QByteArray XML; // as stored
    TConfirmacaoCancelamento NfseCancelamento;
    QString NfseSubstituidora;
    QString MotivoCancelamento;
    QString ChaveNFSe;
    TnfseTEmissao TipoEmissao = TnfseTEmissao::teNormalNFSe;
    TnfseTEmpreitadaGlobal EmpreitadaGlobal = TnfseTEmpreitadaGlobal::EgOutros;
    QString ModeloNFSe = QStringLiteral("55");
    // Not tied to NfseCancelamento: filling the confirmation does not turn this to yes, and a yes
    // here does not mean that a confirmation date is present.
    TnfseSimNao Cancelada = TnfseSimNao::snNao;
    TDadosTransportadora Transportadora;
    TnfseCanhoto Canhoto = TnfseCanhoto::tcNenhum;
    TemailCollection email;
    QString TipoRecolhimento;
    TnfseRegRec RegRec = TnfseRegRec::regNenhum;
    TnfseFrmRec FrmRec = TnfseFrmRec::frmNenhum;
    TnfseTTributacaoRPS TipoTributacaoRPS = TnfseTTributacaoRPS::ttTribnoMun;
    QString Assinatura;
    QString InformacoesComplementares;
    TAssinaComChaveParamsCollection AssinaComChaveParams;
    double PercentualCargaTributaria = 0;
    double ValorCargaTributaria = 0;
    double PercentualCargaTributariaMunicipal = 0;
    double ValorCargaTributariaMunicipal = 0;
    double PercentualCargaTributariaEstadual = 0;
    double ValorCargaTributariaEstadual = 0;
    int id_sis_legado = 0;
    TDataHora HoraEmissaoRps = 0;
};

} // namespace kiv::fiscal::nfselegado
