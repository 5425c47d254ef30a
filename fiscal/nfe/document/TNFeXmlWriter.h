// Writer of the NF-e / NFC-e XML (layout 4.00 issued; 2.00, 3.00 and 3.10 still honoured).
#pragma once

#include "fiscal/base/TTimeZoneConf.h"
#include "fiscal/base/TZUDaXmlWriter.h"
#include "fiscal/nfe/NFeLayouts.h"
#include "fiscal/nfe/document/EscritaXml.h"
#include "fiscal/nfe/document/TNFe.h"

#include <QList>
#include <QString>

#include <concepts>
#include <deque>
#include <string>
#include <vector>

namespace kiv::fiscal::nfe {

namespace campos {
template <class G>
struct Campo;
}

inline constexpr const char* kNamespaceNFe = "http://www.portalfiscal.inf.br/nfe";

// The amounts the header totals add up, as an item's ICMS group writes them: an amount the group has no place for
// (a CST 40 item's base, a CSOSN 102 item's tax, any ICMS of a service item) is zero whatever the record holds.
struct ValoresICMSDoItem {
    platform::Decimal vBC, vICMS, vBCST, vICMSST, vFCP, vFCPST, vFCPSTRet, vICMSDeson, vICMSMonoReten;
};
[[nodiscard]] ValoresICMSDoItem ValoresICMSEscritos(const TNFe& nfe, const TDetCollectionItem& det);
// Whether the item carries the group of the ICMS due to the destination state.
[[nodiscard]] bool GrupoICMSUFDestEscrito(const TNFe& nfe, const TDetCollectionItem& det);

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

    // The document GerarXml wrote, as UTF-8 (no declaration, no self-closed elements): it is written
    // straight from the record, without building a tree.
    [[nodiscard]] const QByteArray& Xml() const { return FXml; }
    // Whether that text holds a Signature element (the record's, as the options asked).
    [[nodiscard]] bool AssinaturaGerada() const { return FAssinaturaGerada; }
    // Where infNFe stands in that text, [inicio, fim), and where the end tag of NFe begins, when the writer vouches
    // that infNFe is in canonical form as written (the default namespace declared on NFe alone) and NFe holds no
    // signature; all -1 otherwise (a prefix, a character whose escape here is not canonical form's, a CDATA...).
    struct TrechoCanonico {
        qsizetype inicio = -1, fim = -1, fimNFe = -1;
    };
    [[nodiscard]] const TrechoCanonico& InfNFeCanonico() const { return FInfNFeCanonico; }
    // The same text parsed, for callers that look into the tree; made on first use.
    [[nodiscard]] XmlDocument& Document();

    // A field written into the group being written (the CNPJ/CPF helpers of the base call it).
    XmlNode AddNode(TZUDaTipoCampo Tipo, const QString& ID, const QString& TAG, qint16 Min, qint16 Max,
                    qint16 Ocorrencia, const QVariant& Valor, const QString& Descricao = QString(),
                    bool ParseTextoXML = true, const QString& Atributo = QString()) override;

protected:
    std::unique_ptr<TZUDaXmlWriterOptions> CreateOptions() override;

private:
    using Tipo = TZUDaTipoCampo;

    // An element as the group routines hand it on. Elements are written in document order: a group
    // is open from its creation until it is appended to its parent, a field is written whole at once.
    // Null when nothing was written.
    class No {
    public:
        No() = default;
        [[nodiscard]] bool isNull() const { return m_id == 0; }
        void appendChild(const No& filho) const { m_w->Anexar(*this, filho); }
        void setAttribute(const QString& nome, const QString& valor) const { m_w->Atributo(*this, nome, valor); }
        void setAttribute(Nome nome, QStringView valor) const { m_w->Atributo(*this, nome, valor); }

    private:
        friend class TNFeXmlWriter;
        No(TNFeXmlWriter* w, qint64 id) : m_w(w), m_id(id) {}
        TNFeXmlWriter* m_w = nullptr;
        qint64 m_id = 0; // 0: nothing; -1: a field, already written; otherwise the open group's number
    };

    No Abrir(Nome tag);
    // A name made at run time, kept until the next document.
    Nome Guardar(QByteArrayView nome);
    void Anexar(const No& pai, const No& filho);
    // A field a base helper wrote is already in place.
    void Anexar(const No&, const XmlNode&) {}
    void Atributo(const No& no, const QString& nome, const QString& valor);
    void Atributo(const No& no, Nome nome, QStringView valor);
    No Folha(const No& pai, Nome tag, const CampoFormatado& campo);
    // Whether a field of `pai` is written at all (a field of no group is lost, as an element never
    // appended was); raises when `pai` is not the group being written.
    bool DentroDe(const No& pai, const char* tag)
    {
        if (pai.m_id == 0)
            return false;
        if (pai.m_id < 0 || FAbertos.empty() || FAbertos.back().id != pai.m_id) [[unlikely]]
            ForaDoGrupo(tag);
        return true;
    }
    [[noreturn]] static void ForaDoGrupo(const char* tag);
    // A field whose text is ready and needs no escaping, after `zeros` leading zeros.
    No FolhaPronta(const No& pai, Nome tag, const char* texto, int n, int zeros);

    // A field of the group `pai`; a left-out tag writes nothing. The typed forms format the common
    // case without a QVariant and hand any case with an alert to the general one.
    No Add(const No& pai, Tipo tipo, const char* id, Nome tag, int min, int max, int ocorrencia,
           const QVariant& valor, const char* descricao = "");
    No Add(const No& pai, Tipo tipo, const char* id, Nome tag, int min, int max, int ocorrencia,
           const platform::Decimal& valor, const char* descricao = "");
    No Add(const No& pai, Tipo tipo, const char* id, Nome tag, int min, int max, int ocorrencia,
           const QString& valor, const char* descricao = "");
    template <typename I>
        requires std::same_as<I, int>
    No Add(const No& pai, Tipo tipo, const char* id, Nome tag, int min, int max, int ocorrencia, I valor,
           const char* descricao = "")
    {
        return AddInt(pai, tipo, id, tag, min, max, ocorrencia, valor, descricao);
    }
    No AddInt(const No& pai, Tipo tipo, const char* id, Nome tag, int min, int max, int ocorrencia, int valor,
              const char* descricao);
    // The rows of a leaf group's field table, in order, those of later layouts left out of older ones.
    // `exigir` false: the rows required from a layout version on stay optional in that one too.
    template <class G, std::size_t N>
    void EscreverCampos(const No& g, const G& valores, const campos::Campo<G> (&tabela)[N], bool exigir = true);
    void AlertaOcorrencias(const char* id, const char* tag, int maximo, const char* descricao);
    void GerarSignatureTexto(const TSignature& signature);
    [[nodiscard]] double Versao() const { return FNFe.infNFe.Versao; }
    [[nodiscard]] int Modelo() const { return FNFe.Ide.modelo; }
    [[nodiscard]] QString DataHoraComFuso(const QDateTime& dt) const;
    [[nodiscard]] bool CompraGovernamental() const;

    No GerarInfNFe(qsizetype& inicio);
    No GerarIde();
    void GerarNFref(No& ide);
    No GerarRefNF(const TRefNF& ref);
    No GerarRefNFP(const TRefNFP& ref);
    No GerarRefECF(const TRefECF& ref);
    No GerarCompraGov();
    No GerarPagAntecipado();
    No GerarEmit();
    No GerarEnderEmit();
    No GerarAvulsa();
    No GerarDest();
    No GerarEnderDest(QString& UF);
    No GerarLocal(const TLocal& local, Nome nome, char letra);
    void GerarAutXML(No& infNFe);
    No GerarAgropecuario();
    void AjustarMunicipioUF(int& cMun, QString& xMun, QString& UF, int cPais);

    void GerarDet(No& infNFe);
    No GerarProd(int i);
    void GerarDI(No& prod, const TProd& p);
    void GerarDetExport(No& prod, const TProd& p);
    void GerarRastro(No& prod, const TProd& p);
    No GerarVeicProd(const TveicProd& v);
    void GerarMed(No& prod, const TProd& p);
    void GerarArma(No& prod, const TProd& p);
    No GerarComb(const TComb& c);
    No GerarCIDE(const TCIDE& c);

    No GerarImposto(int i);
    No GerarIPI(int i);
    No GerarII(int i);
    struct ValoresPisCofins {
        platform::Decimal vBC, aliquota, valor, qBCProd, vAliqProd;
    };
    template <const auto& CST, const auto& PorAliquota, const auto& PorQuantidade, const auto& Valor, class G>
    No GerarPisCofins(const EsquemaPisCofins& e, const G& valores, const QString& cst, const ValoresPisCofins& p);
    No GerarPisCofinsST(const EsquemaPisCofins& e, const ValoresPisCofins& p, bool indSomaInformado,
                             const QString& indSoma);
    No GerarPIS(int i);
    No GerarPISST(int i);
    No GerarCOFINS(int i);
    No GerarCOFINSST(int i);
    No GerarISSQN(int i);
    No GerarImpostoDevol(int i);
    No GerarObsItem(int i);
    void GerarGCred(No& prod, const TProd& p);

    No GerarICMS(int index);
    No GerarICMSUFDest(int index);
    [[nodiscard]] bool GerarTagRejeicao938();
    [[nodiscard]] bool GerarTagRejeicao906();

    No GerarTotal();
    No GerarICMSTot();
    No GerarISSQNtot();
    No GerarRetTrib();
    No GerarISTot(const TISTot& t);
    No GerarIBSCBSTot(const TIBSCBSTot& t);
    No GerarIBSTot(const TgIBSTot& t);
    No GerarIBSUFTot(const TgIBSUFTot& t);
    No GerarIBSMunTot(const TgIBSMunTot& t);
    No GerarCBSTot(const TgCBSTot& t);
    No GerarMonoTot(const TgMono& t);
    No GerarEstornoCredTot(const TgEstornoCred& t);

    No GerarTransp();
    void GerarPag(No& inf);
    No GerarDetPag(const TpagCollectionItem& p, Nome nome);
    No GerarCobr();
    No GerarInfIntermed();

    No GerarInfAdic();
    No GerarExporta();
    No GerarCompra();
    No GerarCana();
    No GerarInfRespTec();
    No GerarProtNFe();

    No GerarIS(const TgIS& g);
    No GerarIBSCBS(const TIBSCBS& g);
    No GerarGrupoIBSCBS(const TgIBSCBS& g);
    No GerarIBSUF(const TgIBSUF& g);
    No GerarIBSMun(const TgIBSMun& g);
    No GerarCBS(const TgCBS& g);
    void GerarDifDevRed(No& g, const TgDif& dif, const TgDevTrib& dev, const TgRed& red);
    No GerarDif(const TgDif& g);
    No GerarDevTrib(const TgDevTrib& g);
    No GerarRed(const TgRed& g);
    No GerarTribRegular(const TgTribRegular& g);
    No GerarTribCompraGov(const TgTribCompraGov& g);
    No GerarIBSCBSMono(const TgIBSCBSMono& g);
    No GerarTransfCred(const TgTransfCred& g);
    No GerarAjusteCompet(const TgAjusteCompet& g);
    No GerarEstornoCred(const TgEstornoCred& g);
    No GerarCredPresOper(const TgCredPresOper& g);
    No GerarCredPres(const TgIBSCBSCredPres& g, Nome nome);
    No GerarCredPresIBSZFM(const TCredPresIBSZFM& g);
    No GerarDFeReferenciado(const TDFeReferenciado& g);

    TNFe& FNFe;
    bool FpUsar_tcDe4 = false;
    Tipo FormatoValor4ou2 = Tipo::tcDe2;
    Tipo FormatoValor10ou4 = Tipo::tcDe4;
    Tipo FormatoAliq4ou2 = Tipo::tcDe4;
    QString FpChaveNFe;
    bool FpGerarGrupoIBSCBSTot = false;

    struct Aberto {
        qint64 id;
        Nome tag;
    };
    EscritaXml FSaida;
    QByteArray FXml;
    bool FAssinaturaGerada = false;
    TrechoCanonico FInfNFeCanonico;
    std::vector<Aberto> FAbertos;
    qint64 FUltimoId = 0;
    std::deque<QByteArray> FNomesGuardados;
    bool FDocumentoLido = false;
};

} // namespace kiv::fiscal::nfe
