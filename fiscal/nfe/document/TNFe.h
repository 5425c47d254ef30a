// The NF-e / NFC-e record: one struct per group of the official layout, members named like its tags.
// Zero, empty and the null date mean "not informed"; the writer decides each tag from them.
#pragma once

#include "fiscal/base/DFeEnums.h"
#include "fiscal/base/GruposDFe.h"
#include "fiscal/base/TSignature.h"
#include "fiscal/base/TZUDaColecao.h"
#include "fiscal/base/TinfRespTec.h"
#include "fiscal/nfe/NFeConversao.h"
#include "fiscal/nfe/TProcNFe.h"
#include "platform/decimal/Decimal.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace kiv::fiscal::nfe {

using platform::Decimal;

// ---- header groups -------------------------------------------------------------------------

struct TinfNFe {
    QString ID;
    // A double holds 4.0 exactly but 3.1 only approximately, so compare Versao with a double
    // literal or a tolerance, not with a value that went through float.
    double Versao = 0;
};

// AAMM stays text so that a leading zero survives: "0907" held as an int would become 907.
struct TRefNF {
    int cUF = 0;
    QString AAMM;
    QString CNPJ;
    int modelo = 0;
    int serie = 0;
    int nNF = 0;
};

// Unlike TRefNF, modelo is text here, so "04" keeps its zero. Copying between the two structs
// needs a conversion for that field.
struct TRefNFP {
    int cUF = 0;
    QString AAMM;
    QString CNPJCPF;
    QString IE;
    QString modelo;
    int serie = 0;
    int nNF = 0;
};

struct TRefECF {
    TpcnECFModRef modelo = TpcnECFModRef::ECFModRefVazio;
    QString nECF;
    QString nCOO;
};

// The possible kinds of reference sit side by side with no field naming the one in use. Code
// reading an item has to find out from which key or group was filled, and code reusing an item
// must clear the old kind first.
struct TNFrefCollectionItem {
    QString refNFe;
    QString refNFeSig;
    QString refCTe;
    TRefNF RefNF;
    TRefECF RefECF;
    TRefNFP RefNFP;
};
using TNFrefCollection = TZUDaColecao<TNFrefCollectionItem>;

struct TDFErefCollectionItem {
    QString refDFEChave;
};
using TDFErefCollection = TZUDaColecao<TDFErefCollectionItem>;

struct TgCompraGov {
    TtpEnteGov tpEnteGov = TtpEnteGov::tcgNenhum;
    Decimal pRedutor;
    TtpOperGov tpOperGov = TtpOperGov::togNenhum;
    TDFErefCollection refDFeAnt;
};

struct TgPagAntecipado {
    TDFErefCollection refNFe;
};

// Several enums here start at an ordinary value instead of an empty one, such as tnEntrada,
// doInterna and fnNormal. A forgotten assignment therefore looks like a deliberate choice, so set
// these fields explicitly when building a document.
struct TIde {
    int cUF = 0;
    int cNF = 0;
    QString natOp;
    // Same enum as indPag of a payment entry, but it starts at ipVista while the entry starts at
    // ipNenhum. An untouched header and an untouched payment do not mean the same.
    TpcnIndicadorPagamento indPag = TpcnIndicadorPagamento::ipVista;
    int modelo = 0;
    int serie = 0;
    int nNF = 0;
    QDateTime dEmi;
    // dSaiEnt and hSaiEnt are separate full QDateTime values, each null until set, so filling one
    // leaves the other not informed.
    QDateTime dSaiEnt;
    QDateTime hSaiEnt;
    TTipoNFe tpNF = TTipoNFe::tnEntrada;
    TpcnDestinoOperacao idDest = TpcnDestinoOperacao::doInterna;
    int cMunFG = 0;
    TNFrefCollection NFref;
    TZUDaTipoImpressao tpImp = TZUDaTipoImpressao::tiSemGeracao;
    TZUDaTipoEmissao tpEmis = TZUDaTipoEmissao::teNormal;
    int cDV = 0;
    // The default is production. Code preparing a test document must change this field itself.
    TZUDaTipoAmbiente tpAmb = TZUDaTipoAmbiente::taProducao;
    TpcnFinalidadeNFe finNFe = TpcnFinalidadeNFe::fnNormal;
    TpcnConsumidorFinal indFinal = TpcnConsumidorFinal::cfNao;
    TpcnPresencaComprador indPres = TpcnPresencaComprador::pcNao;
    TindIntermed indIntermed = TindIntermed::iiSemOperacao;
    QString cIndOp;
    TZUDaProcessoEmissao procEmi = TZUDaProcessoEmissao::peAplicativoContribuinte;
    QString verProc;
    QDateTime dhCont;
    QString xJust;
    QDateTime dPrevEntrega;
    int cMunFGIBS = 0;
    TtpNFDebito tpNFDebito = TtpNFDebito::tdNenhum;
    TtpNFCredito tpNFCredito = TtpNFCredito::tcNenhum;
    TgCompraGov gCompraGov;
    TgPagAntecipado gPagAntecipado;
};

// These defaults make an untouched address Brazilian. A foreign address must replace cPais and
// xPais together, since changing one leaves the other at 1058 or "BRASIL".
struct TenderEmit : TEnderecoDFe {
    int cPais = 1058;
    QString xPais = QStringLiteral("BRASIL");
};
// A distinct type that inherits the 1058 / "BRASIL" default, so a recipient abroad needs both
// fields overwritten too.
struct TEnderDest : TenderEmit {};

struct TEmit {
    QString CNPJCPF;
    QString xNome;
    QString xFant;
    TenderEmit EnderEmit;
    QString IE;
    QString IEST;
    QString IM;
    QString CNAE;
    // Changing the regime here does not touch the items: whether CST or CSOSN is filled in each
    // item's TICMS has to be kept consistent with it by the caller.
    TpcnCRT CRT = TpcnCRT::crtRegimeNormal;
    QString ISUFEmit;
};

struct TAvulsa {
    QString CNPJ;
    QString xOrgao;
    QString matr;
    QString xAgente;
    QString fone;
    QString UF;
    QString nDAR;
    QDateTime dEmi;
    Decimal vDAR;
    QString repEmi;
    QDateTime dPag;
};

struct TDest {
    QString CNPJCPF;
    QString idEstrangeiro;
    QString xNome;
    TEnderDest EnderDest;
    // Starts as a contributor, and an empty IE does not change that. A recipient without a
    // registration needs this set as well.
    TindIEDest indIEDest = TindIEDest::inContribuinte;
    QString IE;
    QString ISUF;
    QString IM;
    QString Email;
};

// Pick-up and delivery places: the address flat in the group, no country default.
struct TLocal : TEnderecoDFe {
    QString CNPJCPF;
    QString xNome;
    int cPais = 0;
    QString xPais;
    QString Email;
    QString IE;
};
// TRetirada and TEntrega are separate types over the same fields, so assigning one directly to the
// other does not compile. Their common part can be copied through TLocal.
struct TRetirada : TLocal {};
struct TEntrega : TLocal {};

struct TinfNFeSupl {
    QString qrCode;
    QString urlChave;
};

struct TinfPAA {
    QString CNPJPAA;
    QString SignatureValue;
    QString Modulus;
    QString Exponent;
};

// ---- tax-reform item groups ----------------------------------------------------------------

struct TgIS {
    // The codes are text because leading zeros count: "000" must not shrink to 0.
    QString CSTIS;
    QString cClassTribIS;
    Decimal vBCIS;
    Decimal pIS;
    Decimal adRemIS;
    QString uTrib;
    Decimal qTrib;
    Decimal vIS;
};

// TgDif, TgDevTrib and TgRed are reused by TgIBSUF, TgIBSMun and TgCBS. Each of those holds its
// own copy by value, so setting gIBSUF.gDif leaves gIBSMun.gDif and gCBS.gDif as they were.
struct TgDif {
    Decimal pDif;
    Decimal vDif;
};
struct TgDevTrib {
    Decimal pDevTrib;
    Decimal vDevTrib;
};
struct TgRed {
    Decimal pRedAliq;
    Decimal pAliqEfet;
};

struct TgIBSUF {
    Decimal pIBSUF;
    TgDif gDif;
    TgDevTrib gDevTrib;
    TgRed gRed;
    Decimal vIBSUF;
};

struct TgIBSMun {
    Decimal pIBSMun;
    TgDif gDif;
    TgDevTrib gDevTrib;
    TgRed gRed;
    Decimal vIBSMun;
};

struct TgALCZFMCBS {
    TtpALCZFMCBS tpALCZFMCBS = TtpALCZFMCBS::tpALCZFMCBSnOpInd;
    QString nProcSuframa;
    Decimal pAliqEfetRegCBS;
    Decimal vTribRegCBS;
};

struct TgCBS {
    Decimal pCBS;
    TgDif gDif;
    TgDevTrib gDevTrib;
    TgRed gRed;
    Decimal vCBS;
    TgALCZFMCBS gALCZFMCBS;
};

// pAliqEfetRegCBS and vTribRegCBS also exist in TgALCZFMCBS. The two pairs are independent, so
// check which group an expression goes through.
struct TgTribRegular {
    TCSTIBSCBS CSTReg = TCSTIBSCBS::cstNenhum;
    QString cClassTribReg;
    Decimal pAliqEfetRegIBSUF;
    Decimal vTribRegIBSUF;
    Decimal pAliqEfetRegIBSMun;
    Decimal vTribRegIBSMun;
    Decimal pAliqEfetRegCBS;
    Decimal vTribRegCBS;
};

struct TgTribCompraGov {
    Decimal pAliqIBSUF;
    Decimal vTribIBSUF;
    Decimal pAliqIBSMun;
    Decimal vTribIBSMun;
    Decimal pAliqCBS;
    Decimal vTribCBS;
};

struct TgIBSCBS {
    Decimal vBC;
    Decimal vIBS;
    TgIBSUF gIBSUF;
    TgIBSMun gIBSMun;
    TgCBS gCBS;
    TgTribRegular gTribRegular;
    TgTribCompraGov gTribCompraGov;
};

// Here both rates come before both amounts, while TgMonoReten and TgMonoRet alternate rate and
// amount. All the fields are Decimal, so a positional initializer copied from one of those would
// compile and put an amount in adRemCBS. Assign by name.
struct TgMonoPadrao {
    Decimal qBCMono;
    Decimal adRemIBS;
    Decimal adRemCBS;
    Decimal vIBSMono;
    Decimal vCBSMono;
};
struct TgMonoReten {
    Decimal qBCMonoReten;
    Decimal adRemIBSReten;
    Decimal vIBSMonoReten;
    Decimal adRemCBSReten;
    Decimal vCBSMonoReten;
};
struct TgMonoRet {
    Decimal qBCMonoRet;
    Decimal adRemIBSRet;
    Decimal vIBSMonoRet;
    Decimal adRemCBSRet;
    Decimal vCBSMonoRet;
};
struct TgMonoDif {
    Decimal pDifIBS;
    Decimal vIBSMonoDif;
    Decimal pDifCBS;
    Decimal vCBSMonoDif;
};

struct TgIBSCBSMono {
    TgMonoPadrao gMonoPadrao;
    TgMonoReten gMonoReten;
    TgMonoRet gMonoRet;
    TgMonoDif gMonoDif;
    // The two item totals are plain fields. Changing an amount in one of the groups above does not
    // update them.
    Decimal vTotIBSMonoItem;
    Decimal vTotCBSMonoItem;
};

struct TgTransfCred {
    Decimal vIBS;
    Decimal vCBS;
};

struct TgAjusteCompet {
    QDateTime competApur;
    Decimal vIBS;
    Decimal vCBS;
};

struct TgEstornoCred {
    Decimal vIBSEstCred;
    Decimal vCBSEstCred;
};

struct TgIBSCBSCredPres {
    Decimal pCredPres;
    Decimal vCredPres;
    Decimal vCredPresCondSus;
};

// vBCCredPres is held once and serves both credit groups, while the rates and amounts are kept
// apart in gIBSCredPres and gCBSCredPres.
struct TgCredPresOper {
    Decimal vBCCredPres;
    TcCredPres cCredPres = TcCredPres::cpNenhum;
    TgIBSCBSCredPres gIBSCredPres;
    TgIBSCBSCredPres gCBSCredPres;
};

struct TCredPresIBSZFM {
    QDateTime competApur;
    TTpCredPresIBSZFM tpCredPresIBSZFM = TTpCredPresIBSZFM::tcpNenhum;
    Decimal vCredPresIBSZFM;
};

// Groups for different tax situations coexist here as values, so they are present in memory even
// when unused. An unused one must stay at its defaults, because zero is what tells the writer that
// it was not informed. When CST changes on an existing item, reset the groups that no longer
// apply.
struct TIBSCBS {
    TCSTIBSCBS CST = TCSTIBSCBS::cstNenhum;
    QString cClassTrib;
    TIndicadorEx indDoacao = TIndicadorEx::tieNenhum;
    TgIBSCBS gIBSCBS;
    TgIBSCBSMono gIBSCBSMono;
    TgTransfCred gTransfCred;
    TgAjusteCompet gAjusteCompet;
    TgEstornoCred gEstornoCred;
    TgCredPresOper gCredPresOper;
    TCredPresIBSZFM gCredPresIBSZFM;
};

// ---- items ---------------------------------------------------------------------------------

struct TNVECollectionItem {
    QString NVE;
};
using TNVECollection = TZUDaColecao<TNVECollectionItem>;

struct TAdiCollectionItem {
    int nAdicao = 0;
    int nSeqAdi = 0;
    QString cFabricante;
    Decimal vDescDI;
    QString nDraw;
};
using TAdiCollection = TZUDaColecao<TAdiCollectionItem>;

// One declaration owns its list of additions by value, so copying or removing the declaration
// takes adi with it.
struct TDICollectionItem {
    QString nDi;
    QDateTime dDi;
    QString xLocDesemb;
    QString UFDesemb;
    QDateTime dDesemb;
    // Like tpIntermedio below, this starts at a real option, so it cannot show whether the
    // declaration was filled.
    TpcnTipoViaTransp tpViaTransp = TpcnTipoViaTransp::tvMaritima;
    Decimal vAFRMM;
    TpcnTipoIntermedio tpIntermedio = TpcnTipoIntermedio::tiContaPropria;
    QString CNPJ;
    QString UFTerceiro;
    QString cExportador;
    TAdiCollection adi;
};
using TDICollection = TZUDaColecao<TDICollectionItem>;

struct TdetExportCollectionItem {
    QString nDraw;
    QString nRE;
    QString chNFe;
    Decimal qExport;
};
using TdetExportCollection = TZUDaColecao<TdetExportCollectionItem>;

// Batch data for medicines also appears in TMedCollectionItem. The lists are independent, and
// filling one does not fill the other.
struct TRastroCollectionItem {
    QString nLote;
    Decimal qLote;
    QDateTime dFab;
    QDateTime dVal;
    QString cAgreg;
};
using TRastroCollection = TZUDaColecao<TRastroCollectionItem>;

struct TMedCollectionItem {
    QString cProdANVISA;
    QString xMotivoIsencao;
    QString nLote;
    Decimal qLote;
    QDateTime dFab;
    QDateTime dVal;
    Decimal vPMC;
};
using TMedCollection = TZUDaColecao<TMedCollectionItem>;

struct TArmaCollectionItem {
    TpcnTipoArma tpArma = TpcnTipoArma::taUsoPermitido;
    QString nSerie;
    QString nCano;
    QString descr;
};
using TArmaCollection = TZUDaColecao<TArmaCollectionItem>;

struct TCredPresumidoCollectionItem {
    QString cCredPresumido;
    Decimal pCredPresumido;
    Decimal vCredPresumido;
};
using TCredPresumidoCollection = TZUDaColecao<TCredPresumidoCollectionItem>;

// TProd embeds this struct by value, so it exists for goods that are not vehicles. tpOP and
// condVeic already hold real options by default, so test a text field such as chassi to see
// whether the group is in use.
struct TveicProd {
    TpcnTipoOperacao tpOP = TpcnTipoOperacao::toVendaConcessionaria;
    QString chassi;
    QString cCor;
    QString xCor;
    QString pot;
    QString Cilin;
    // Weights are text in this struct but Decimal in TVolCollectionItem, so they need parsing
    // before any arithmetic or comparison.
    QString pesoL;
    QString pesoB;
    QString nSerie;
    QString tpComb;
    QString nMotor;
    QString CMT;
    QString dist;
    int anoMod = 0;
    int anoFab = 0;
    QString tpPint;
    int tpVeic = 0;
    int espVeic = 0;
    QString VIN;
    TpcnCondicaoVeiculo condVeic = TpcnCondicaoVeiculo::cvAcabado;
    QString cMod;
    QString cCorDENATRAN;
    int lota = 0;
    int tpRest = 0;

    // Printed description of tpComb ("02 - GASOLINA"); a code outside the table comes back unchanged.
    [[nodiscard]] QString CombDescricao() const;
};

struct TCIDE {
    Decimal qBCProd;
    Decimal vAliqProd;
    Decimal vCIDE;
};
struct TICMSComb {
    Decimal vBCICMS;
    Decimal vICMS;
    Decimal vBCICMSST;
    Decimal vICMSST;
};
struct TICMSInter {
    Decimal vBCICMSSTDest;
    Decimal vICMSSTDest;
};
struct TICMSCons {
    Decimal vBCICMSSTCons;
    Decimal vICMSSTCons;
    QString UFcons;
};
struct Tencerrante {
    int nBico = 0;
    int nBomba = 0;
    int nTanque = 0;
    // Zero can be a genuine opening reading, so vEncIni alone does not prove that the group is
    // empty.
    Decimal vEncIni;
    Decimal vEncFin;
};
struct TorigCombCollectionItem {
    TindImport indImport = TindImport::iiNacional;
    int cUFOrig = 0;
    Decimal pOrig;
};
using TorigCombCollection = TZUDaColecao<TorigCombCollectionItem>;

// Embedded by value in every TProd like the vehicle group. The enum-free fields start empty or
// zero, so cProdANP different from 0 is a usable sign of content.
struct TComb {
    int cProdANP = 0;
    Decimal pMixGN;
    QString descANP;
    Decimal pGLP;
    Decimal pGNn;
    Decimal pGNi;
    Decimal vPart;
    QString CODIF;
    Decimal qTemp;
    QString UFcons;
    TCIDE CIDE;
    TICMSComb ICMS;
    TICMSInter ICMSInter;
    TICMSCons ICMSCons;
    Tencerrante encerrante;
    Decimal pBio;
    TorigCombCollection origComb;
};

struct TProd {
    QString cProd;
    // The item number travels with the product data and starts at 0, not at a list position. Code
    // that builds or reorders items has to keep it right.
    int nItem = 0;
    QString cEAN;
    QString cBarra;
    QString xProd;
    QString NCM;
    TNVECollection NVE;
    QString EXTIPI;
    QString CFOP;
    QString uCom;
    Decimal qCom;
    Decimal vUnCom;
    Decimal vProd;
    QString cEANTrib;
    QString cBarraTrib;
    QString uTrib;
    // The taxable unit has its own quantity and price beside the commercial one. Selling 2 boxes
    // at 60.00 may be taxed as 24 bottles at 5.00; both give 120.00. Changing qCom or vUnCom does
    // not adjust qTrib or vUnTrib.
    Decimal qTrib;
    Decimal vUnTrib;
    Decimal vFrete;
    Decimal vSeg;
    Decimal vDesc;
    Decimal vOutro;
    // Items count towards the document total by default, so one that must stay out has to be
    // switched explicitly.
    TpcnIndicadorTotal IndTot = TpcnIndicadorTotal::itSomaTotalNFe;
    TDICollection DI;
    QString xPed;
    QString nItemPed;
    TdetExportCollection detExport;
    TRastroCollection rastro;
    TveicProd veicProd;
    TMedCollection med;
    TArmaCollection arma;
    TComb comb;
    QString nRECOPI;
    QString nFCI;
    QString CEST;
    TpcnIndEscala indEscala = TpcnIndEscala::ieNenhum;
    QString CNPJFab;
    QString cBenef;
    TCredPresumidoCollection CredPresumido;
    TIndicadorEx indBemMovelUsado = TIndicadorEx::tieNenhum;
    // TCredPresIBSZFM, inside the item's taxes, has a field of the same name and type. Setting one
    // does not set the other.
    TTpCredPresIBSZFM tpCredPresIBSZFM = TTpCredPresIBSZFM::tcpNenhum;
};

// One flat struct serves the different ICMS situations. CST and CSOSN both start empty, and the
// one that is filled selects which of the many amounts matter; the others should stay zero.
struct TICMS {
    TOrigemMercadoria orig = TOrigemMercadoria::oeNacional;
    TCSTIcms CST = TCSTIcms::cstVazio;
    TCSOSNIcms CSOSN = TCSOSNIcms::csosnVazio;
    // modBC and modBCST start at real options, so read them together with the base and amount
    // fields instead of as a sign that a base exists.
    TpcnDeterminacaoBaseIcms modBC = TpcnDeterminacaoBaseIcms::dbiMargemValorAgregado;
    Decimal pRedBC;
    Decimal vBC;
    Decimal pICMS;
    Decimal vICMS;
    TpcnDeterminacaoBaseIcmsST modBCST = TpcnDeterminacaoBaseIcmsST::dbisPrecoTabelado;
    Decimal pMVAST;
    Decimal pRedBCST;
    Decimal vBCST;
    Decimal pICMSST;
    Decimal vICMSST;
    QString UFST;
    Decimal pBCOp;
    Decimal vBCSTRet;
    Decimal vICMSSTRet;
    // The default is a concrete reason, as it is for motDesICMST. Whether there is relief at all
    // has to be judged from vICMSDeson or vICMSSTDeson.
    TpcnMotivoDesoneracaoICMS motDesICMS = TpcnMotivoDesoneracaoICMS::mdiTaxi;
    Decimal pCredSN;
    Decimal vCredICMSSN;
    Decimal vBCSTDest;
    Decimal vICMSSTDest;
    Decimal vICMSDeson;
    Decimal vICMSOp;
    Decimal pDif;
    Decimal vICMSDif;
    Decimal vBCFCP;
    Decimal pFCP;
    Decimal vFCP;
    Decimal vBCFCPST;
    Decimal pFCPST;
    Decimal vFCPST;
    Decimal vBCFCPSTRet;
    Decimal pFCPSTRet;
    Decimal vFCPSTRet;
    Decimal pST;
    Decimal pRedBCEfet;
    Decimal vBCEfet;
    Decimal pICMSEfet;
    Decimal vICMSEfet;
    Decimal vICMSSubstituto;
    Decimal vICMSSTDeson;
    TpcnMotivoDesoneracaoICMS motDesICMSST = TpcnMotivoDesoneracaoICMS::mdiTaxi;
    Decimal pFCPDif;
    Decimal vFCPDif;
    Decimal vFCPEfet;
    Decimal adRemICMS;
    Decimal vICMSMono;
    Decimal qBCMono;
    Decimal adRemICMSReten;
    Decimal vICMSMonoReten;
    Decimal qBCMonoReten;
    Decimal pRedAdRem;
    TmotRedAdRem motRedAdRem = TmotRedAdRem::motTranspColetivo;
    Decimal vICMSMonoOp;
    Decimal vICMSMonoDif;
    Decimal adRemICMSRet;
    Decimal vICMSMonoRet;
    Decimal qBCMonoRet;
    TIndicadorEx indDeduzDeson = TIndicadorEx::tieNenhum;
    QString cBenefRBC;
};

struct TIPI {
    QString clEnq;
    QString CNPJProd;
    QString cSelo;
    int qSelo = 0;
    QString cEnq;
    // ipi00 is a real situation, not an empty marker, so an untouched TIPI cannot be recognized by
    // its CST.
    TpcnCstIpi CST = TpcnCstIpi::ipi00;
    Decimal vBC;
    Decimal qUnid;
    Decimal vUnid;
    Decimal pIPI;
    Decimal vIPI;
};

struct TII {
    Decimal vBc;
    Decimal vDespAdu;
    Decimal vII;
    Decimal vIOF;
};

// Room for two ways of charging: a percentage over vBC, or an amount per unit over qBCProd. vPIS
// is stored as given, so 200 units at 0.05 need 10.00 written by the caller.
struct TPIS {
    TCSTPis CST = TCSTPis::pis01;
    Decimal vBC;
    Decimal pPIS;
    Decimal vPIS;
    Decimal qBCProd;
    Decimal vAliqProd;
};

struct TPISST {
    // The spelling is vBc and pPis here but vBC and pPIS in TPIS. C++ tells them apart, so code or
    // templates shared by the two structs cannot use one member name.
    Decimal vBc;
    Decimal pPis;
    Decimal qBCProd;
    Decimal vAliqProd;
    Decimal vPIS;
    TIndSomaPISST indSomaPISST = TIndSomaPISST::ispNenhum;
};

struct TCOFINS {
    TCSTCofins CST = TCSTCofins::cof01;
    Decimal vBC;
    Decimal pCOFINS;
    Decimal vCOFINS;
    // vAliqProd comes before qBCProd here, the reverse of TPIS. Both are Decimal, so a positional
    // initializer taken from TPIS would swap them without a compile error.
    Decimal vAliqProd;
    Decimal qBCProd;
};

struct TCOFINSST {
    Decimal vBC;
    Decimal pCOFINS;
    Decimal qBCProd;
    Decimal vAliqProd;
    Decimal vCOFINS;
    TIndSomaCOFINSST indSomaCOFINSST = TIndSomaCOFINSST::iscNenhum;
};

struct TISSQN {
    Decimal vBC;
    Decimal vAliq;
    Decimal vISSQN;
    int cMunFG = 0;
    QString cListServ;
    TpcnISSQNcSitTrib cSitTrib = TpcnISSQNcSitTrib::ISSQNcSitTribVazio;
    Decimal vDeducao;
    Decimal vOutro;
    Decimal vDescIncond;
    Decimal vDescCond;
    // indISSRet and indIncentivo both start at yes. A service item without retention or incentive
    // must set them to the negative option.
    TpcnindISSRet indISSRet = TpcnindISSRet::iirSim;
    Decimal vISSRet;
    TpcnindISS indISS = TpcnindISS::iiExigivel;
    QString cServico;
    int cMun = 0;
    int cPais = 0;
    QString nProcesso;
    TindIncentivo indIncentivo = TindIncentivo::iiSim;
};

struct TICMSUFDest {
    Decimal vBCUFDest;
    Decimal vBCFCPUFDest;
    Decimal pFCPUFDest;
    Decimal pICMSUFDest;
    Decimal pICMSInter;
    Decimal pICMSInterPart;
    Decimal vFCPUFDest;
    Decimal vICMSUFDest;
    Decimal vICMSUFRemet;
};

// ICMS and ISSQN, like the other taxes, live side by side with nothing preventing both from being
// filled. The caller decides which apply and leaves the rest at their defaults.
struct TImposto {
    Decimal vTotTrib;
    TICMS ICMS;
    TIPI IPI;
    TII II;
    TPIS PIS;
    TPISST PISST;
    TCOFINS COFINS;
    TCOFINSST COFINSST;
    TISSQN ISSQN;
    TICMSUFDest ICMSUFDest;
    TgIS ISel;
    TIBSCBS IBSCBS;
};

struct TobsItem {
    QString xCampo;
    QString xTexto;
};

struct TDFeReferenciado {
    QString chaveAcesso;
    int nItem = 0;
};

struct TDetCollectionItem {
    TProd Prod;
    TImposto Imposto;
    Decimal pDevol;
    Decimal vIPIDevol;
    QString infAdProd;
    // An item has room for one note of each kind, while TInfAdic holds lists of them for the whole
    // document. The types differ although the fields match, so copy xCampo and xTexto one by one.
    TobsItem obsCont;
    TobsItem obsFisco;
    Decimal vItem;
    TDFeReferenciado DFeReferenciado;
};
using TDetCollection = TZUDaColecao<TDetCollectionItem>;

// ---- totals and closing groups -------------------------------------------------------------

struct TICMSTot {
    // These totals are stored, not summed from Det, so a change to an item calls for recalculating
    // them. Some names differ from the item's: the sum of ICMS.vICMSST goes into vST.
    Decimal vBC, vICMS, vICMSDeson, vFCPUFDest, vICMSUFDest, vICMSUFRemet, vFCP, vBCST, vST, vFCPST, vFCPSTRet,
        vProd, vFrete, vSeg, vDesc, vII, vIPI, vIPIDevol, vPIS, vCOFINS, vOutro, vNF, vTotTrib, vICMSMono,
        vICMSMonoReten, vICMSMonoRet, qBCMono, qBCMonoReten, qBCMonoRet;
};

struct TISSQNtot {
    Decimal vServ;
    Decimal vBC;
    Decimal vISS;
    Decimal vPIS;
    Decimal vCOFINS;
    QDateTime dCompet;
    Decimal vDeducao;
    Decimal vOutro;
    Decimal vDescIncond;
    Decimal vDescCond;
    Decimal vISSRet;
    // Starts at a real regime, so the amounts or dCompet, not this field, show whether the group
    // was filled.
    TRegTribISSQN cRegTrib = TRegTribISSQN::RTISSMicroempresaMunicipal;
};

struct TretTrib {
    Decimal vRetPIS, vRetCOFINS, vRetCSLL, vBCIRRF, vIRRF, vBCRetPrev, vRetPrev;
};

struct TISTot {
    Decimal vIS;
};

struct TgIBSUFTot {
    Decimal vDif;
    Decimal vDevTrib;
    Decimal vIBSUF;
};
struct TgIBSMunTot {
    Decimal vDif;
    Decimal vDevTrib;
    Decimal vIBSMun;
};
struct TgIBSTot {
    TgIBSUFTot gIBSUFTot;
    TgIBSMunTot gIBSMunTot;
    Decimal vIBS;
    Decimal vCredPres;
    Decimal vCredPresCondSus;
};
struct TgCBSTot {
    Decimal vDif;
    Decimal vDevTrib;
    Decimal vCBS;
    Decimal vCredPres;
    Decimal vCredPresCondSus;
};
struct TgMono {
    Decimal vIBSMono, vCBSMono, vIBSMonoReten, vCBSMonoReten, vIBSMonoRet, vCBSMonoRet;
};
struct TIBSCBSTot {
    Decimal vBCIBSCBS;
    TgIBSTot gIBS;
    TgCBSTot gCBS;
    TgMono gMono;
    // Reuses the item's type, but as a separate value: the item reversals are not accumulated here
    // by themselves.
    TgEstornoCred gEstornoCred;
};

struct TTotal {
    TICMSTot ICMSTot;
    TISSQNtot ISSQNtot;
    TretTrib retTrib;
    TISTot ISTot;
    TIBSCBSTot IBSCBSTot;
    // Separate from ICMSTot.vNF. Writing one leaves the other unchanged, so code that updates
    // totals must handle both.
    Decimal vNFTot;
};

struct TTransporta {
    QString CNPJCPF;
    QString xNome;
    QString IE;
    QString xEnder;
    QString xMun;
    QString UF;
};

struct TretTransp {
    Decimal vServ;
    Decimal vBCRet;
    Decimal pICMSRet;
    Decimal vICMSRet;
    QString CFOP;
    int cMunFG = 0;
};

struct TveicTransp {
    QString placa;
    QString UF;
    QString RNTC;
};
// Has the tractor's fields but its own type, so a TveicTransp cannot be passed where a collection
// item is required.
struct TReboqueCollectionItem : TveicTransp {};
using TReboqueCollection = TZUDaColecao<TReboqueCollectionItem>;

struct TVolCollectionItem {
    int qVol = 0;
    QString esp;
    QString marca;
    QString nVol;
    Decimal pesoL;
    Decimal pesoB;
    TLacresCollection Lacres;
};
using TVolCollection = TZUDaColecao<TVolCollectionItem>;

struct TTransp {
    // The default names the issuer as paying the freight. A document without transport must say so
    // explicitly.
    TpcnModalidadeFrete modFrete = TpcnModalidadeFrete::mfContaEmitente;
    TTransporta Transporta;
    TretTransp retTransp;
    TveicTransp veicTransp;
    TVolCollection Vol;
    TReboqueCollection Reboque;
    QString vagao;
    QString balsa;
};

struct TFat {
    QString nFat;
    Decimal vOrig;
    Decimal vDesc;
    // Not derived from the two fields above: with vOrig 100.00 and vDesc 10.00 the caller writes
    // 90.00.
    Decimal vLiq;
};
struct TDupCollectionItem {
    QString nDup;
    QDateTime dVenc;
    Decimal vDup;
};
using TDupCollection = TZUDaColecao<TDupCollectionItem>;
struct TCobr {
    TFat Fat;
    TDupCollection Dup;
};

struct TpagCollectionItem {
    TpcnIndicadorPagamento indPag = TpcnIndicadorPagamento::ipNenhum;
    // A fresh entry already reads as cash, so adding one and filling only vPag records a cash
    // payment.
    TpcnFormaPagamento tPag = TpcnFormaPagamento::fpDinheiro;
    QString xPag;
    Decimal vPag;
    TtpIntegra tpIntegra = TtpIntegra::tiNaoInformado;
    QString CNPJ;
    TpcnBandeiraCartao tBand = TpcnBandeiraCartao::bcNaoInformado;
    QString cAut;
    QDateTime dPag;
    QString CNPJPag;
    QString UFPag;
    QString CNPJReceb;
    QString idTermPag;
};
// The change given travels with the list and is copied with it.
struct TpagCollection : TZUDaColecao<TpagCollectionItem> {
    // Passing the list by value as its base collection type would slice this field off, so keep
    // the TpagCollection type in signatures.
    Decimal vTroco;
};

struct TinfIntermed {
    QString CNPJ;
    QString idCadIntTran;
};

struct TobsContCollectionItem {
    QString xCampo;
    QString xTexto;
};
using TobsContCollection = TZUDaColecao<TobsContCollectionItem>;
struct TobsFiscoCollectionItem {
    QString xCampo;
    QString xTexto;
};
using TobsFiscoCollection = TZUDaColecao<TobsFiscoCollectionItem>;
struct TprocRefCollectionItem {
    QString nProc;
    TpcnIndicadorProcesso indProc = TpcnIndicadorProcesso::ipSEFAZ;
    TtpAto tpAto = TtpAto::taNenhum;
};
using TprocRefCollection = TZUDaColecao<TprocRefCollectionItem>;

// The base TinfAdic differs from this name only in the case of one letter. Copying by value into
// the base type compiles but drops the three lists below.
struct TInfAdic : TinfAdic {
    TobsContCollection obsCont;
    TobsFiscoCollection obsFisco;
    TprocRefCollection procRef;
};

struct TExporta {
    QString UFembarq;
    QString xLocEmbarq;
    QString UFSaidaPais;
    QString xLocExporta;
    QString xLocDespacho;
};

struct TCompra {
    QString xNEmp;
    QString xPed;
    QString xCont;
};

struct TForDiaCollectionItem {
    // The day is stored with the entry, so its place in the list does not define it; 0 means it
    // was not set.
    int dia = 0;
    Decimal qtde;
};
using TForDiaCollection = TZUDaColecao<TForDiaCollectionItem>;
struct TDeducCollectionItem {
    QString xDed;
    Decimal vDed;
};
using TDeducCollection = TZUDaColecao<TDeducCollectionItem>;

struct Tcana {
    QString safra;
    QString ref;
    TForDiaCollection fordia;
    // The quantities and amounts here are stored independently of fordia and deduc, so editing
    // either list requires updating them.
    Decimal qTotMes;
    Decimal qTotAnt;
    Decimal qTotGer;
    TDeducCollection deduc;
    Decimal vFor;
    Decimal vTotDed;
    Decimal vLiqFor;
};

struct TdefensivoCollectionItem {
    QString nReceituario;
    QString CPFRespTec;
};
using TdefensivoCollection = TZUDaColecao<TdefensivoCollectionItem>;
struct TguiaTransito {
    QString UFGuia;
    TtpGuia tpGuia = TtpGuia::tpgNenhum;
    QString serieGuia;
    QString nGuia;
};
struct Tagropecuario {
    TdefensivoCollection defensivo;
    TguiaTransito guiaTransito;
};

// ---- the document --------------------------------------------------------------------------

// Every group of the document that copies by value; TNFe adds the protocol, which copies by Assign.
struct TNFeGrupos {
    TinfNFe infNFe;
    TIde Ide;
    TEmit Emit;
    TAvulsa Avulsa;
    TDest Dest;
    TRetirada Retirada;
    TEntrega Entrega;
    TautXMLCollection autXML;
    // Items are held by value with their products and taxes, so copying the groups duplicates them
    // along with the header.
    TDetCollection Det;
    TTotal Total;
    TTransp Transp;
    TCobr Cobr;
    // The derived type matters: declared as the plain collection, the field would lose the change
    // given.
    TpagCollection pag;
    TinfIntermed infIntermed;
    TInfAdic InfAdic;
    TExporta exporta;
    TCompra compra;
    Tcana cana;
    TinfNFeSupl infNFeSupl;
    TSignature signature;
    TinfRespTec infRespTec;
    Tagropecuario agropecuario;
    TinfPAA infPAA;
};

// A new group placed in TNFeGrupos is copied with no further work. A member added directly to this
// class must be handled in both the copy constructor and Assign, or copies will miss it. Copying a
// TNFe into a TNFeGrupos leaves the protocol behind.
class TNFe : public TNFeGrupos {
public:
    // Declaring a copy constructor suppresses the implicit default one, so it has to be requested.
    TNFe() = default;
    // The base copies the groups, then procNFe is default-constructed and filled through Assign.
    // Because copying is user-declared, no move operations are generated, and moving a TNFe
    // performs this same copy.
    TNFe(const TNFe& source) : TNFeGrupos(source) { procNFe.Assign(source.procNFe); }
    // Delegates to Assign so that both ways of replacing a document follow the same steps.
    TNFe& operator=(const TNFe& source)
    {
        Assign(source);
        return *this;
    }

    TProcNFe procNFe;

    // A fully independent copy of every group, collections included.
    void Assign(const TNFe& source)
    {
        // Assigning a document to itself ends here, before the groups and the protocol would be
        // copied onto themselves.
        if (this == &source)
            return;
        // The cast selects the assignment of the base. A plain *this = source would call
        // operator=, which calls Assign again, and recurse without end.
        static_cast<TNFeGrupos&>(*this) = source;
        // The base assignment above does not reach procNFe; without this call the target would
        // keep its previous protocol beside the new groups.
        procNFe.Assign(source.procNFe);
    }
};

} // namespace kiv::fiscal::nfe
