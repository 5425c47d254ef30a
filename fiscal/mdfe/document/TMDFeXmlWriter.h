// Writer of the MDF-e XML (layouts 1.00 and 3.00): computes the access key into the record and builds the document;
// content problems become alerts, never exceptions.
#pragma once

#include "fiscal/base/TTimeZoneConf.h"
#include "fiscal/base/TZUDaXmlWriter.h"
#include "fiscal/mdfe/document/TMDFe.h"

#include <QString>
#include <QVariant>

namespace kiv::fiscal::mdfe {

class TMDFeXmlWriterOptions : public TZUDaXmlWriterOptions {
public:
    bool AjustarTagNro = false;
    bool NormatizarMunicipios = false;
    TZUDaTagAssinatura GerarTagAssinatura = TZUDaTagAssinatura::taSomenteSeAssinada;
    QString PathArquivoMunicipios;
    bool ValidarInscricoes = false;
};

class TMDFeXmlWriter : public TZUDaXmlWriter {
public:
    // The record is not owned; it must outlive the writer.
    explicit TMDFeXmlWriter(TMDFe& AOwner);

    [[nodiscard]] TMDFeXmlWriterOptions& Opcoes();
    [[nodiscard]] TMDFe& MDFe() { return FMDFe; }

    QString ChaveMDFe;
    TVersaoMDFe VersaoDF = TVersaoMDFe::ve300;
    int IdCSRT = 0;
    QString CSRT;
    // Offsets of dhEmi, dhIniViagem, dhTrem and dhRecbto; the manifest loads the component's setting here.
    TTimeZoneConf TimeZoneConf;

    // The caller reads the document and ListaDeAlertas; the result says nothing. A model that is not a number
    // raises EConvertError before anything is built.
    bool GerarXml() override;
    // The key's digits followed by "-MDFe.xml".
    QString ObterNomeArquivo() override;
    // The document GerarXml built, as UTF-8 without declaration.
    [[nodiscard]] QByteArray Xml() { return Document().toXml(); }

protected:
    std::unique_ptr<TZUDaXmlWriterOptions> CreateOptions() override;

private:
    using T = TZUDaTipoCampo;

    XmlNode Grupo(const char* tag);
    XmlNode Campo(T tipo, const char* id, const char* tag, int min, int max, int ocorrencia, const QVariant& valor,
                  const char* descricao = "");
    static void Anexar(XmlNode& pai, const XmlNode& filho);
    void Alerta(const char* id, const char* tag, const char* descricao);  // "Conteúdo inválido"
    void Ocorrencias(qsizetype n, int maximo, const char* id, const char* tag);
    XmlNode CNPJCPF(const char* idCNPJ, const char* idCPF, const QString& valor, bool obrigatorio = true);
    // The date-time followed by the offset of the state of cUF; empty for the empty date.
    [[nodiscard]] QString DataHoraComFuso(const QDateTime& dt) const;
    [[nodiscard]] bool V300() const { return VersaoDF == TVersaoMDFe::ve300; }
    [[nodiscard]] double Versao() const { return FMDFe.infMDFe.versao; }
    // An access key without its letters, with the alert when it does not check.
    XmlNode Chave(const char* id, const char* tag, const QString& chave, const char* descricao);

    XmlNode GerarInfMDFe();
    XmlNode GerarIde();
    XmlNode GerarEmit();
    XmlNode GerarEnderEmit();
    void AjustarMunicipioUF(int& cMun, QString& xMun, QString& UF);
    XmlNode GerarInfModal();
    void GerarSeg(XmlNode& inf);
    XmlNode GerarProdPred();
    XmlNode GerarInfLocal(const char* tag, const TinfLocal& local);
    XmlNode GerarTot();
    void GerarLacres(XmlNode& inf);
    void GerarAutXML(XmlNode& inf);
    XmlNode GerarInfAdic();
    XmlNode GerarInfRespTec();
    XmlNode GerarProtMDFe();

    // Road modal.
    XmlNode GerarRodo();
    XmlNode GerarInfANTT();
    XmlNode GerarValePed();
    XmlNode GerarDisp(const TdispCollectionItem& d);
    XmlNode GerarInfContratante(const TinfContratanteCollectionItem& c);
    XmlNode GerarInfPag(const TinfPagCollectionItem& p);
    XmlNode GerarInfBanc(const TinfBanc& b);
    XmlNode GerarVeicTracao();
    XmlNode GerarVeicReboque(const TveicReboqueCollectionItem& r);
    XmlNode GerarProp(const Tprop& p);
    void GerarUFVeiculo(XmlNode& veiculo, const QString& uf);
    // Air, water and rail modals.
    XmlNode GerarAereo();
    XmlNode GerarAquav();
    XmlNode GerarFerrov();
    // Documents.
    XmlNode GerarInfDoc();
    XmlNode GerarInfMunDescarga(const TinfMunDescargaCollectionItem& m);
    XmlNode GerarInfCTe(const TinfCTeCollectionItem& c);
    XmlNode GerarInfCT(const TinfCTCollectionItem& c);
    XmlNode GerarInfNFe(const TinfNFeCollectionItem& n);
    XmlNode GerarInfNF(const TinfNFCollectionItem& n);
    XmlNode GerarInfMDFeTransp(const TinfMDFeTranspCollectionItem& m);
    void GerarInfUnidTransp(XmlNode& doc, const TinfUnidTranspCTeCollection& unidades);
    void GerarPeri(XmlNode& doc, const TPeriCTeCollection& peri);

    TMDFe& FMDFe;
};

} // namespace kiv::fiscal::mdfe
