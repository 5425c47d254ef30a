// The MDF-e record: one struct per group of the official layout (1.00 and 3.00 side by side), members named like its
// tags. Zero, empty and the null date mean "not informed"; the writer decides each tag from them.
#pragma once

#include "fiscal/base/DFeEnums.h"
#include "fiscal/base/GruposDFe.h"
#include "fiscal/base/TProcDFe.h"
#include "fiscal/base/TSignature.h"
#include "fiscal/base/TZUDaColecao.h"
#include "fiscal/base/TinfRespTec.h"
#include "fiscal/mdfe/MDFeConversao.h"
#include "platform/decimal/Decimal.h"

#include <QDateTime>
#include <QString>

namespace kiv::fiscal::mdfe {

using platform::Decimal;

// ---- identification and issuer ---------------------------------------------------------------

struct TinfMDFe {
    QString Id;        // "MDFe" + the 44-digit key
    // Read before Ide, since the reader takes indCanalVerde and indCarregaPosterior only when this
    // is 3 or more.
    double versao = 0; // layout version as a number: 1 or 3
};

struct TinfMunCarregaCollectionItem {
    int cMunCarrega = 0;
    QString xMunCarrega;
};
using TinfMunCarregaCollection = TZUDaColecao<TinfMunCarregaCollectionItem>;

struct TinfPercursoCollectionItem {
    QString UFPer;
};
using TinfPercursoCollection = TZUDaColecao<TinfPercursoCollectionItem>;

// Several enums here start from a real choice rather than from an empty value: a fresh record
// already says production, road modal and normal emission. Code that fills a manifest for another
// environment has to set tpAmb itself.
struct TIde {
    int cUF = 0;
    TZUDaTipoAmbiente tpAmb = TZUDaTipoAmbiente::taProducao;
    TTpEmitenteMDFe tpEmit = TTpEmitenteMDFe::teTransportadora;
    TTransportadorMDFe tpTransp = TTransportadorMDFe::ttNenhum;
    QString modelo;  // tag mod
    int serie = 0;
    int nMDF = 0;
    int cMDF = 0;
    int cDV = 0;
    // Selects which of rodo, aereo, aquav and ferrov the reader fills; the other three stay as
    // they were.
    TModalMDFe modal = TModalMDFe::moRodoviario;
    // The reader first stores this as written and, once cUF is known, passes it through the clock
    // rule of that state; dhIniViagem gets the same treatment.
    QDateTime dhEmi;
    TZUDaTipoEmissao tpEmis = TZUDaTipoEmissao::teNormal;
    TZUDaProcessoEmissao procEmi = TZUDaProcessoEmissao::peAplicativoContribuinte;
    QString verProc;
    QString UFIni;
    QString UFFim;
    TinfMunCarregaCollection infMunCarrega;
    TinfPercursoCollection infPercurso;
    QDateTime dhIniViagem;
    TIndicador indCanalVerde = TIndicador::tiNao;
    TIndicador indCarregaPosterior = TIndicador::tiNao;
};

// The common address plus an e-mail; the other fields the reader sets on it, such as xLgr and
// cMun, come from TEnderecoDFe.
struct TenderEmit : TEnderecoDFe {
    QString email;
};

struct Temit {
    QString CNPJCPF;
    QString IE;
    QString xNome;
    QString xFant;
    TenderEmit enderEmit;
};

// ---- road modal ------------------------------------------------------------------------------

struct TinfCIOTCollectionItem {
    QString CIOT;
    QString CNPJCPF;
};
using TinfCIOTCollection = TZUDaColecao<TinfCIOTCollectionItem>;

struct TinfContrato {
    QString NroContrato;
    Decimal vContratoGlobal;
};

// The reader copies CNPJCPF and idEstrangeiro independently, so code that needs to identify the
// party must look at both.
struct TinfContratanteCollectionItem {
    QString xNome;
    QString CNPJCPF;
    QString idEstrangeiro;
    TinfContrato infContrato;
};
using TinfContratanteCollection = TZUDaColecao<TinfContratanteCollectionItem>;

// Serves both layouts. From the 1.00 place under rodo the reader takes just the three texts, so
// vValePed and tpValePed keep their initial values there; from infANTT it takes all five fields.
struct TdispCollectionItem {
    QString CNPJForn;
    // Also receives the tag CPFPg when CNPJPg is empty, so it can hold a CPF.
    QString CNPJPg;
    QString nCompra;
    Decimal vValePed;
    TtpValePed tpValePed = TtpValePed::tvpNenhum;
};
using TdispCollection = TZUDaColecao<TdispCollectionItem>;

// Used twice: in TinfANTT for 3.00 and directly in Trodo for 1.00, where the reader does not look
// for categCombVeic.
struct TvalePed {
    TdispCollection disp;
    TcategCombVeic categCombVeic = TcategCombVeic::tcNenhum;
};

struct TCompCollectionItem {
    TComp tpComp = TComp::tcValePedagio;
    Decimal vComp;
    QString xComp;
};
using TCompCollection = TZUDaColecao<TCompCollectionItem>;

struct TInfPrazoCollectionItem {
    int nParcela = 0;
    QDateTime dVenc;
    Decimal vParcela;
};
using TInfPrazoCollection = TZUDaColecao<TInfPrazoCollectionItem>;

struct TinfBanc {
    QString codBanco;
    QString codAgencia;
    QString CNPJIPEF;
    QString PIX;
};

// One payment, with its components in Comp and its instalments in infPrazo. Both lists belong to
// the item, so a new payment starts with them empty.
struct TinfPagCollectionItem {
    QString xNome;
    QString CNPJCPF;
    QString idEstrangeiro;
    TCompCollection Comp;
    Decimal vContrato;
    TIndicador indAltoDesemp = TIndicador::tiNao;
    TIndPag indPag = TIndPag::ipVista;
    Decimal vAdiant;
    TIndicador indAntecipaAdiant = TIndicador::tiNao;
    TInfPrazoCollection infPrazo;
    TtpAntecip tpAntecip = TtpAntecip::taNenhum;
    TinfBanc infBanc;
};
using TinfPagCollection = TZUDaColecao<TinfPagCollectionItem>;

// Gathers what 3.00 keeps together for the road modal. RNTRC and valePed also exist in Trodo, at
// the 1.00 place, and the reader fills each from its own position without merging them.
struct TinfANTT {
    QString RNTRC;
    TinfCIOTCollection infCIOT;
    TinfContratanteCollection infContratante;
    TvalePed valePed;
    TinfPagCollection infPag;
};

// Owner data shared by the traction vehicle and the trailers. tpProp starts at tpTACAgregado even
// for a vehicle without an owner group, so it does not show by itself that an owner was informed.
struct Tprop {
    QString CNPJCPF;
    QString RNTRC;
    QString xNome;
    QString IE;
    QString UF;
    TtpProp tpProp = TtpProp::tpTACAgregado;
};

struct TcondutorCollectionItem {
    QString xNome;
    QString CPF;
};
using TcondutorCollection = TZUDaColecao<TcondutorCollectionItem>;

struct TveicTracao {
    QString cInt;
    QString placa;
    QString RENAVAM;
    int tara = 0;
    int capKG = 0;
    int capM3 = 0;
    Tprop prop;
    TcondutorCollection condutor;
    TTipoRodado tpRod = TTipoRodado::trNaoAplicavel;
    TTipoCarroceria tpCar = TTipoCarroceria::tcNaoAplicavel;
    QString UF;
};

// Repeats the fields of TveicTracao instead of sharing them, without condutor and tpRod. A vehicle
// tag common to both has to be added in both structs and in both reading paths, LerVeiculo and the
// trailer loop of LerRodo.
struct TveicReboqueCollectionItem {
    QString cInt;
    QString placa;
    QString RENAVAM;
    int tara = 0;
    int capKG = 0;
    int capM3 = 0;
    Tprop prop;
    TTipoCarroceria tpCar = TTipoCarroceria::tcNaoAplicavel;
    QString UF;
};
using TveicReboqueCollection = TZUDaColecao<TveicReboqueCollectionItem>;

using TlacresCollectionItem = TLacresCollectionItem;
using TlacresCollection = TLacresCollection;

// Holds both layouts side by side. The reader looks for the tags of both whatever versao says, so
// a value ends up in the place where its document had it.
struct Trodo {
    QString RNTRC;  // where layout 1.00 carries it
    QString CIOT;   // where layout 1.00 carries it
    TinfANTT infANTT;
    TveicTracao veicTracao;
    TveicReboqueCollection veicReboque;
    TvalePed valePed;  // where layout 1.00 carries it
    QString codAgPorto;
    TlacresCollection lacRodo;
};

// ---- air, water and rail modals --------------------------------------------------------------

struct Taereo {
    QString nac;
    QString matr;
    QString nVoo;
    QString cAerEmb;
    QString cAerDes;
    QDateTime dVoo;
};

struct TinfTermCarregCollectionItem {
    QString cTermCarreg;
    QString xTermCarreg;
};
struct TinfTermDescarregCollectionItem {
    QString cTermDescarreg;
    QString xTermDescarreg;
};
struct TinfEmbCombCollectionItem {
    QString cEmbComb;
    QString xBalsa;
};
struct TinfUnidCargaVaziaCollectionItem {
    QString idUnidCargaVazia;
    TUnidCarga tpUnidCargaVazia = TUnidCarga::ucContainer;
};
struct TinfUnidTranspVaziaCollectionItem {
    QString idUnidTranspVazia;
    TUnidTransp tpUnidTranspVazia = TUnidTransp::utRodoTracao;
};
using TinfTermCarregCollection = TZUDaColecao<TinfTermCarregCollectionItem>;
using TinfTermDescarregCollection = TZUDaColecao<TinfTermDescarregCollectionItem>;
using TinfEmbCombCollection = TZUDaColecao<TinfEmbCombCollectionItem>;
using TinfUnidCargaVaziaCollection = TZUDaColecao<TinfUnidCargaVaziaCollectionItem>;
using TinfUnidTranspVaziaCollection = TZUDaColecao<TinfUnidTranspVaziaCollectionItem>;

struct Taquav {
    QString CNPJAgeNav;
    QString irin;
    QString tpEmb;
    QString cEmbar;
    QString xEmbar;
    QString nViagem;  // tag nViag
    QString cPrtEmb;
    QString cPrtDest;
    QString prtTrans;
    TTipoNavegacao tpNav = TTipoNavegacao::tnInterior;
    TinfTermCarregCollection infTermCarreg;
    TinfTermDescarregCollection infTermDescarreg;
    TinfEmbCombCollection infEmbComb;
    TinfUnidCargaVaziaCollection infUnidCargaVazia;
    TinfUnidTranspVaziaCollection infUnidTranspVazia;
    QString MMSI;
};

struct TvagCollectionItem {
    Decimal pesoBC;
    Decimal pesoR;
    QString tpVag;
    QString serie;
    int nVag = 0;
    int nSeq = 0;
    Decimal TU;
};
using TvagCollection = TZUDaColecao<TvagCollectionItem>;

// In the XML vag is a sibling of trem, while the train's own fields and qVag sit inside trem; the
// record flattens the two levels into one.
struct Tferrov {
    QString xPref;
    QDateTime dhTrem;
    QString xOri;
    QString xDest;
    int qVag = 0;
    TvagCollection vag;
};

// ---- documents -------------------------------------------------------------------------------

struct TinfUnidCargaCollectionItem {
    TUnidCarga tpUnidCarga = TUnidCarga::ucContainer;
    QString idUnidCarga;
    TlacresCollection lacUnidCarga;
    Decimal qtdRat;
};
using TinfUnidCargaCollection = TZUDaColecao<TinfUnidCargaCollectionItem>;

// A transport unit holds its own seals and its cargo units, which in turn hold theirs. The five
// kinds of document in TinfMunDescargaCollectionItem all reuse this tree.
struct TinfUnidTranspCollectionItem {
    TUnidTransp tpUnidTransp = TUnidTransp::utRodoTracao;
    QString idUnidTransp;
    TlacresCollection lacUnidTransp;
    TinfUnidCargaCollection infUnidCarga;
    Decimal qtdRat;
};
using TinfUnidTranspCTeCollection = TZUDaColecao<TinfUnidTranspCollectionItem>;

struct TPeriCollectionItem {
    QString nONU;
    QString xNomeAE;
    QString xClaRisco;
    QString grEmb;
    QString qTotProd;
    QString qVolTipo;
};
using TPeriCTeCollection = TZUDaColecao<TPeriCollectionItem>;

struct TinfEntregaParcial {
    Decimal qtdTotal;
    Decimal qtdParcial;
};

struct TinfNFePrestParcialCollectionItem {
    QString chNFe;
};
using TinfNFePrestParcialCollection = TZUDaColecao<TinfNFePrestParcialCollectionItem>;

struct TinfCTeCollectionItem {
    QString chCTe;
    QString SegCodBarra;
    QString indReentrega;
    TinfUnidTranspCTeCollection infUnidTransp;
    TPeriCTeCollection peri;
    TinfEntregaParcial infEntregaParcial;
    TIndicadorEx indPrestacaoParcial = TIndicadorEx::tieNenhum;
    TinfNFePrestParcialCollection infNFePrestParcial;
};
using TinfCTeCollection = TZUDaColecao<TinfCTeCollectionItem>;

struct TinfCTCollectionItem {
    QString nCT;
    int serie = 0;
    int subser = 0;
    QDateTime dEmi;
    Decimal vCarga;
    TinfUnidTranspCTeCollection infUnidTransp;
};
using TinfCTCollection = TZUDaColecao<TinfCTCollectionItem>;

// Why an NF-e key cannot go in a manifest: once the letters in front are removed it is not 44 digits (capital
// letters allowed only where the issuer's CNPJ may hold them), or its last digit is not its check digit. Empty when
// it can.
QString MotivoChaveNFeRecusada(const QString& chave);

struct TinfNFeCollectionItem {
    // Holds 44 characters when it came through AdicionarNFe; the reader keeps the text of the tag.
    QString chNFe;
    QString SegCodBarra;
    QString indReentrega;
    TinfUnidTranspCTeCollection infUnidTransp;
    TPeriCTeCollection peri;
};
using TinfNFeCollection = TZUDaColecao<TinfNFeCollectionItem>;

struct TinfNFCollectionItem {
    QString CNPJ;
    QString UF;
    int nNF = 0;
    int serie = 0;
    QDateTime dEmi;
    Decimal vNF;
    int PIN = 0;
    TinfUnidTranspCTeCollection infUnidTransp;
};
using TinfNFCollection = TZUDaColecao<TinfNFCollectionItem>;

struct TinfMDFeTranspCollectionItem {
    QString chMDFe;
    QString indReentrega;
    TinfUnidTranspCTeCollection infUnidTransp;
    TPeriCTeCollection peri;
};
using TinfMDFeTranspCollection = TZUDaColecao<TinfMDFeTranspCollectionItem>;

// One unloading municipality with five separate lists of documents, one per kind. A manifest that
// unloads in two cities has two of these, and a document belongs to the city whose list holds it.
struct TinfMunDescargaCollectionItem {
    int cMunDescarga = 0;
    QString xMunDescarga;
    TinfCTeCollection infCTe;
    TinfCTCollection infCT;
    TinfNFeCollection infNFe;
    TinfNFCollection infNF;
    TinfMDFeTranspCollection infMDFeTransp;

    // Adds the NF-e of the key, kept without the letters in front, once the key holds (see MotivoChaveNFeRecusada);
    // otherwise adds nothing and raises EZUDaMDFeException with the reason.
    TinfNFeCollectionItem& AdicionarNFe(const QString& chave);
};
using TinfMunDescargaCollection = TZUDaColecao<TinfMunDescargaCollectionItem>;

struct TinfDoc {
    TinfMunDescargaCollection infMunDescarga;
};

// ---- insurance, totals and the rest ------------------------------------------------------------

struct TAverCollectionItem {
    QString nAver;
};
using TAverCollection = TZUDaColecao<TAverCollectionItem>;

struct TSegCollectionItem {
    TRspSegMDFe respSeg = TRspSegMDFe::rsEmitente;
    QString CNPJCPF;
    QString xSeg;
    QString CNPJ;
    QString nApol;
    TAverCollection aver;
};
using TSegCollection = TZUDaColecao<TSegCollectionItem>;

// Totals as declared. Adding a document to infDoc does not change them: after one AdicionarNFe on
// an empty record qNFe is still 0, and it is up to the caller to make it 1.
struct Ttot {
    int qCTe = 0;
    int qCT = 0;
    int qNFe = 0;
    int qNF = 0;
    int qMDFe = 0;
    Decimal vCarga;
    TUnidMed cUnid = TUnidMed::uM3;
    Decimal qCarga;
};

struct TinfMDFeSupl {
    // Held without CDATA marks; the reader takes them out.
    QString qrCodMDFe;
};

// Used for both ends of the trip in TprodPred; the level infLotacao that encloses them in the XML
// has no struct of its own.
struct TinfLocal {
    int CEP = 0;
    Decimal latitude;
    Decimal longitude;
};

struct TprodPred {
    TCarga tpCarga = TCarga::tcGranelSolido;
    QString xProd;
    QString cEAN;
    QString NCM;
    TinfLocal infLocalCarrega;
    TinfLocal infLocalDescarrega;
};

// Groups are held by value, so none can be null: presence has to be judged from the fields, and
// copying the record copies each group.
struct TMDFeGrupos {
    TinfMDFe infMDFe;
    TIde Ide;
    Temit emit;
    Trodo rodo;
    Taereo aereo;
    Taquav aquav;
    Tferrov ferrov;
    TinfDoc infDoc;
    TSegCollection seg;
    Ttot tot;
    TlacresCollection lacres;
    TautXMLCollection autXML;
    TinfAdic infAdic;
    TinfRespTec infRespTec;
    TinfMDFeSupl infMDFeSupl;
    TprodPred prodPred;
    TSignature signature;
};

// The authorisation group of a manifest: version "3.00", the wrapper "mdfeProc" around "MDFe".
class TProcMDFe : public TProcDFe {
public:
    TProcMDFe();
    // Starts from the default constructor, so the base gets its version and names before Assign
    // runs, and the base's own copy constructor is not used.
    TProcMDFe(const TProcMDFe& s) : TProcMDFe() { Assign(s); }
    // Goes through Assign like the copy constructor, so both copy the same fields.
    TProcMDFe& operator=(const TProcMDFe& s)
    {
        Assign(s);
        return *this;
    }
};

// Adds the protocol to the groups. It declares no copy operations of its own, so copying goes
// member by member and procMDFe is copied through its Assign.
class TMDFe : public TMDFeGrupos {
public:
    TProcMDFe procMDFe;
};

} // namespace kiv::fiscal::mdfe
