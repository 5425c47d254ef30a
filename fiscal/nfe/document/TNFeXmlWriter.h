// Writer of the NF-e / NFC-e XML (layout 4.00 issued; 2.00, 3.00 and 3.10 still honoured).
#pragma once

#include "fiscal/base/TTimeZoneConf.h"
#include "fiscal/base/TZUDaXmlWriter.h"
#include "fiscal/nfe/NFeLayouts.h"
#include "fiscal/nfe/document/TNFe.h"

#include <QList>
#include <QString>

namespace kiv::fiscal::nfe {

inline constexpr const char* kNamespaceNFe = "http://www.portalfiscal.inf.br/nfe";

class TNFeXmlWriterOptions : public TZUDaXmlWriterOptions {
public:
    bool AjustarTagNro = false;
    bool GerarTagIPIparaNaoTributado = true;
    bool NormatizarMunicipios = false;
    TZUDaTagAssinatura GerarTagAssinatura = TZUDaTagAssinatura::taSomenteSeAssinada;
    QString PathArquivoMunicipios;
    bool ValidarInscricoes = false;
    bool ValidarListaServicos = false;
    bool CamposFatObrigatorios = true;
    TForcarGeracaoTag ForcarGerarTagRejeicao938 = TForcarGeracaoTag::fgtNunca;
    TForcarGeracaoTag ForcarGerarTagRejeicao906 = TForcarGeracaoTag::fgtNunca;
};

class TNFeXmlWriter : public TZUDaXmlWriter {
public:
    // Tags and texts that tell PIS from COFINS (defined with the writer).
    struct EsquemaPisCofins;
    // The record is not owned; it must outlive the writer.
    explicit TNFeXmlWriter(TNFe& AOwner);

    [[nodiscard]] TNFeXmlWriterOptions& Opcoes();
    [[nodiscard]] TNFe& NFe() { return FNFe; }

    int IdCSRT = 0;
    QString CSRT;
    TpcnVersaoDF VersaoDF = TpcnVersaoDF::ve400;
    TpcnModeloDF ModeloDF = TpcnModeloDF::moNFe;
    TZUDaTipoAmbiente tpAmb = TZUDaTipoAmbiente::taProducao;
    TZUDaTipoEmissao tpEmis = TZUDaTipoEmissao::teNormal;

    // Offsets of dhEmi, dhSaiEnt, dhCont and dhRecbto; the owning component loads its setting here.
    TTimeZoneConf TimeZoneConf;

    // Always false: the caller judges the document by ListaDeAlertas().
    bool GerarXml() override;
    QString ObterNomeArquivo() override;

protected:
    std::unique_ptr<TZUDaXmlWriterOptions> CreateOptions() override;

private:
    using Tipo = TZUDaTipoCampo;

    // AddNode plus append; a left-out tag adds nothing.
    XmlNode Add(XmlNode& pai, Tipo tipo, const char* id, const char* tag, int min, int max, int ocorrencia,
                const QVariant& valor, const char* descricao = "");
    void AlertaOcorrencias(const char* id, const char* tag, int maximo, const char* descricao);
    static void Anexar(XmlNode& pai, const XmlNode& filho)
    {
        if (!filho.isNull())
            pai.appendChild(filho);
    }
    [[nodiscard]] double Versao() const { return FNFe.infNFe.Versao; }
    [[nodiscard]] int Modelo() const { return FNFe.Ide.modelo; }
    [[nodiscard]] QString DataHoraComFuso(const QDateTime& dt) const;
    [[nodiscard]] bool CompraGovernamental() const;

    XmlNode GerarInfNFe();
    XmlNode GerarIde();
    void GerarNFref(XmlNode& ide);
    XmlNode GerarRefNF(const TRefNF& ref);
    XmlNode GerarRefNFP(const TRefNFP& ref);
    XmlNode GerarRefECF(const TRefECF& ref);
    XmlNode GerarCompraGov();
    XmlNode GerarPagAntecipado();
    XmlNode GerarEmit();
    XmlNode GerarEnderEmit();
    XmlNode GerarAvulsa();
    XmlNode GerarDest();
    XmlNode GerarEnderDest(QString& UF);
    XmlNode GerarLocal(const TLocal& local, const char* nome, char letra);
    void GerarAutXML(XmlNode& infNFe);
    XmlNode GerarAgropecuario();
    void AjustarMunicipioUF(int& cMun, QString& xMun, QString& UF, int cPais);

    void GerarDet(XmlNode& infNFe);
    XmlNode GerarProd(int i);
    void GerarDI(XmlNode& prod, const TProd& p);
    void GerarDetExport(XmlNode& prod, const TProd& p);
    void GerarRastro(XmlNode& prod, const TProd& p);
    XmlNode GerarVeicProd(const TveicProd& v);
    void GerarMed(XmlNode& prod, const TProd& p);
    void GerarArma(XmlNode& prod, const TProd& p);
    XmlNode GerarComb(const TComb& c);
    XmlNode GerarCIDE(const TCIDE& c);

    XmlNode GerarImposto(int i);
    XmlNode GerarIPI(int i);
    XmlNode GerarII(int i);
    struct ValoresPisCofins {
        platform::Decimal vBC, aliquota, valor, qBCProd, vAliqProd;
    };
    XmlNode GerarPisCofins(const EsquemaPisCofins& e, const QString& cst, const ValoresPisCofins& p);
    XmlNode GerarPisCofinsST(const EsquemaPisCofins& e, const ValoresPisCofins& p, bool indSomaInformado,
                             const QString& indSoma);
    XmlNode GerarPIS(int i);
    XmlNode GerarPISST(int i);
    XmlNode GerarCOFINS(int i);
    XmlNode GerarCOFINSST(int i);
    XmlNode GerarISSQN(int i);
    XmlNode GerarImpostoDevol(int i);
    XmlNode GerarObsItem(int i);
    void GerarGCred(XmlNode& prod, const TProd& p);

    XmlNode GerarICMS(int index);
    XmlNode GerarICMSUFDest(int index);
    [[nodiscard]] bool GerarTagRejeicao938();
    [[nodiscard]] bool GerarTagRejeicao906();

    XmlNode GerarTotal();
    XmlNode GerarICMSTot();
    XmlNode GerarISSQNtot();
    XmlNode GerarRetTrib();
    XmlNode GerarISTot(const TISTot& t);
    XmlNode GerarIBSCBSTot(const TIBSCBSTot& t);
    XmlNode GerarIBSTot(const TgIBSTot& t);
    XmlNode GerarIBSUFTot(const TgIBSUFTot& t);
    XmlNode GerarIBSMunTot(const TgIBSMunTot& t);
    XmlNode GerarCBSTot(const TgCBSTot& t);
    XmlNode GerarMonoTot(const TgMono& t);
    XmlNode GerarEstornoCredTot(const TgEstornoCred& t);

    XmlNode GerarTransp();
    QList<XmlNode> GerarPag();
    XmlNode GerarDetPag(const TpagCollectionItem& p, const char* nome);
    XmlNode GerarCobr();
    XmlNode GerarInfIntermed();

    XmlNode GerarInfAdic();
    XmlNode GerarExporta();
    XmlNode GerarCompra();
    XmlNode GerarCana();
    XmlNode GerarInfRespTec();
    XmlNode GerarProtNFe();

    XmlNode GerarIS(const TgIS& g);
    XmlNode GerarIBSCBS(const TIBSCBS& g);
    XmlNode GerarGrupoIBSCBS(const TgIBSCBS& g);
    XmlNode GerarIBSUF(const TgIBSUF& g);
    XmlNode GerarIBSMun(const TgIBSMun& g);
    XmlNode GerarCBS(const TgCBS& g);
    void GerarDifDevRed(XmlNode& g, const TgDif& dif, const TgDevTrib& dev, const TgRed& red);
    XmlNode GerarDif(const TgDif& g);
    XmlNode GerarDevTrib(const TgDevTrib& g);
    XmlNode GerarRed(const TgRed& g);
    XmlNode GerarTribRegular(const TgTribRegular& g);
    XmlNode GerarTribCompraGov(const TgTribCompraGov& g);
    XmlNode GerarIBSCBSMono(const TgIBSCBSMono& g);
    XmlNode GerarTransfCred(const TgTransfCred& g);
    XmlNode GerarAjusteCompet(const TgAjusteCompet& g);
    XmlNode GerarEstornoCred(const TgEstornoCred& g);
    XmlNode GerarCredPresOper(const TgCredPresOper& g);
    XmlNode GerarCredPres(const TgIBSCBSCredPres& g, const char* nome);
    XmlNode GerarCredPresIBSZFM(const TCredPresIBSZFM& g);
    XmlNode GerarDFeReferenciado(const TDFeReferenciado& g);

    TNFe& FNFe;
    bool FpUsar_tcDe4 = false;
    Tipo FormatoValor4ou2 = Tipo::tcDe2;
    Tipo FormatoValor10ou4 = Tipo::tcDe4;
    Tipo FormatoAliq4ou2 = Tipo::tcDe4;
    QString FpChaveNFe;
    bool FpGerarGrupoIBSCBSTot = false;
};

} // namespace kiv::fiscal::nfe
