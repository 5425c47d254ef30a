// Base of every layout's NFS-e writer: what the provider hands it before it writes a record, the
// settings the layouts read, the service description built from the items, the code and rate
// formatting, and the IBS/CBS groups the national layout and its followers write.
#pragma once

#include "fiscal/base/DFeEnums.h"
#include "fiscal/base/TZUDaXmlWriter.h"
#include "fiscal/nfse/TNFSeGrupos.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"
#include "platform/ini/IniFile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace kiv::fiscal::nfse {

class TNFSe;
class IZUDaNFSeXProvider;

class TNFSeWClassOptions : public TZUDaXmlWriterOptions {
public:
    bool AjustarTagNro = true;
    bool NormatizarMunicipios = false;
    TZUDaTagAssinatura GerarTagAssinatura = TZUDaTagAssinatura::taSempre;
    QString PathArquivoMunicipios;
    bool ValidarInscricoes = false;
    bool ValidarListaServicos = false;
    bool GerarTodasSecoes = false;
    bool Documentar = false;
};

class TNFSeWClass : public TZUDaXmlWriter {
public:
    TNFSeWClass(TNFSe& ANFSe, IZUDaNFSeXProvider& AProvider);

    [[nodiscard]] TNFSe& NFSe() const { return FNFSe; }
    [[nodiscard]] IZUDaNFSeXProvider& Provider() const { return FpAOwner; }
    [[nodiscard]] TNFSeWClassOptions& Opcoes()
    {
        return static_cast<TNFSeWClassOptions&>(TZUDaXmlWriter::Opcoes());
    }

    // The record as INI text: the general form of the INI writer; the national layout has its own.
    virtual QString GerarIni();
    // The digits of the record's Id and ".xml".
    QString ObterNomeArquivo() override;

    TZUDaTipoAmbiente Ambiente = TZUDaTipoAmbiente::taProducao;
    int CodMunEmit = 0;
    QString CNPJPrefeitura;
    QString CNPJEmitente;
    // The issuer's credentials, for the layouts whose messages carry them.
    QString Usuario;
    QString Senha;
    QString ChaveAcesso;
    QString ChaveAutoriz;
    QString FraseSecreta;
    TnfseProvedor Provedor = TnfseProvedor::proNenhum;
    TVersaoNFSe VersaoNFSe = TVersaoNFSe::ve100;
    const platform::IniFile* IniParams = nullptr; // the municipality table the configuration holds
    TFormatoDiscriminacao FormatoDiscriminacao = TFormatoDiscriminacao::fdNenhum;
    // The state's offset ("-03:00") of a date-time; the provider hands the component's time-zone rule.
    std::function<QString(const QString& UF, const QDateTime&)> FusoHorario;
    // A layout whose document is not XML leaves its lines here; otherwise the document is the result.
    QString ConteudoTxt;

    // ---- the settings the layouts read (defaults from Configuracao) ----
    TZUDaTipoCampo FormatoEmissao = TZUDaTipoCampo::tcDatHor;
    TZUDaTipoCampo FormatoCompetencia = TZUDaTipoCampo::tcDatHor;
    TFormatoItemListaServico FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacao;
    TZUDaTipoCampo FormatoAliq = TZUDaTipoCampo::tcDe4;
    bool DivAliq100 = false;
    int NrMinExigISS = 1;
    int NrMaxExigISS = 1;
    int NrOcorrItemListaServico = 1;
    bool GerarIDRps = false;
    bool GerarNSRps = true;
    int NrOcorrtpOper = 0;
    int NrOcorrindDest = 1;
    int NrOcorrCST = 1;
    int NrOcorrcCredPres = 0;
    int NrOcorrCSTReg = 1;
    bool GerarDest = true;
    bool GerarTagImovel = true; // the property GerarImovel of the layouts (the name is the method's)
    bool GerargReeRepRes = true;
    bool GerarTribRegular = true;
    bool GerargDif = true;
    int NrOcorrtpAmb = 1;
    int NrOcorrindFinal = 0;
    int NrOcorrcIndOp = 1;
    int NrOcorrfinNFSe = 1;
    QString TagIBSCBS = QStringLiteral("IBSCBS");
    QString TagCST = QStringLiteral("CST");
    QString TagCSTReg = QStringLiteral("CSTReg");
    bool IDNFSeVazio = false;
    bool IDDPSVazio = false;
    bool GerarTagIBSCBSNFSe = false; // the property GerarIBSCBSNFSe of the layouts
    int TamMinimo = 1;
    int NrOcorrnNFSe = 1;
    // Text of the service-list table; given before CarregarIniParamsTab, it is not read again.
    QStringList ParamsTabW;

    // ---- what the layouts share (public: tests and the INI form reach them) ----
    // A row of an element table (rps::Escrever), written as AddNode writes it; its names are the table's
    // literals, which (ASCII, no blanks around) go to the element as they are, not made strings each RPS.
    XmlNode AddLinha(TZUDaTipoCampo Tipo, const char* ID, const char* TAG, qint16 Min, qint16 Max, qint16 Ocorrencia,
                     const QVariant& Valor, const char* Descricao);
    virtual void Configuracao();
    virtual void DefinirIDRps();
    virtual void DefinirIDDeclaracao();
    void GerarDiscriminacao();
    [[nodiscard]] static QString FormatarItemServico(const QString& Codigo, TFormatoItemListaServico Formato);
    [[nodiscard]] static Decimal NormatizarAliquota(const Decimal& Aliquota, bool DivPor100);
    void ObterCidadeUF(int CodigoIBGE, QString& UF, QString& Nome) const;
    void CarregarIniParamsTab(bool UsarCarregado);
    [[nodiscard]] QString ObterDescricaoServico(const QString& Codigo);

    virtual XmlNode GerarCNPJ(const QString& CNPJ);
    virtual XmlNode GerarCPFCNPJ(const QString& CpfCnpj);
    virtual XmlNode GerarIBSCBSDPS(const TIBSCBSDPS& IBSCBS);
    // The code of `indFinal` (a layout may code "no" otherwise).
    [[nodiscard]] virtual QString IndFinalTexto(TindFinal v) const;
    virtual XmlNode GerarDestinatario(const TDadosdaPessoa& dest);
    virtual XmlNode GerarImovel(const TDadosimovel& imovel);
    virtual XmlNode GerarValoresIBSCBS(const Tvalorestrib& valores);
    // The IBS/CBS values followed by the NFS-e's place of incidence, reduction and base (the towns that want them).
    XmlNode GerarValoresIBSCBSComIncidencia(const Tvalorestrib& valores);
    virtual QList<XmlNode> GerarDocumentos();
    virtual XmlNode GerargIBSCBS(const TgIBSCBS& gIBSCBS);
    virtual XmlNode GerargTribRegular(const TgTribRegular& gTribRegular);
    virtual void GerarIniIBSCBS(platform::IniFile& Ini, const TIBSCBSDPS& IBSCBS);
    virtual void GerarIniValoresIBSCBS(platform::IniFile& Ini, const Tvalorestrib& valores);
    XmlNode GerarIBSCBSNFSe();
    XmlNode GerarRefNFSe(const TgRefNFSeCollection& gRefNFSe);
    XmlNode GerarEndereco(const Tender& ender);
    XmlNode GerarEnderecoCEP(const TenderImovel& ender);
    XmlNode GerarDFeNacional(const TdFeNacional& d);
    XmlNode GerarDocFiscalOutro(const TdocFiscalOutro& d);
    XmlNode GerarDocOutro(const TdocOutro& d);
    XmlNode GerarFornecedor(const Tfornec& f);
    XmlNode GerarTrib(const Ttrib& trib);
    void GerarIniIBSCBSNFSe(platform::IniFile& Ini, const TIBSCBSNfse& IBSCBS);
    // Whether the record's DPS carries the IBS/CBS group.
    [[nodiscard]] bool TemIBSCBS() const;
    // Whether the record has a customer to write: an identification, address or contact, or a name
    // other than the one reading gives a customer the document lacked.
    [[nodiscard]] bool TemTomador() const;

protected:
    std::unique_ptr<TZUDaXmlWriterOptions> CreateOptions() override { return std::make_unique<TNFSeWClassOptions>(); }

    // Element helpers: a group, and a leaf appended when AddNode gives one.
    XmlNode Grupo(const QString& nome) { return CreateElement(nome); }
    void Anexar(XmlNode& pai, XmlNode filho)
    {
        if (filho)
            pai.appendChild(filho);
    }
    void Campo(XmlNode& pai, TZUDaTipoCampo Tipo, const QString& Tag, int Min, int Max, int Ocorrencia,
               const QVariant& Valor, const QString& Descricao = {})
    {
        Anexar(pai, AddNode(Tipo, QStringLiteral("#1"), Tag, qint16(Min), qint16(Max), qint16(Ocorrencia), Valor,
                            Descricao));
    }
    // The party's document: CNPJ or CPF, else NIF, else cNaoNIF.
    void GerarDocumentoPessoa(XmlNode& pai, const QString& CNPJCPF, const QString& NIF, TNaoNIF cNaoNIF);

    TNFSe& FNFSe;
    IZUDaNFSeXProvider& FpAOwner;
    platform::IniFile FIniParamsTab;
    bool FIniParamsTabCarregado = false;
};

// Reals of the INI form and the service description: at most 15 significant digits, no trailing zeros.
[[nodiscard]] QString TextoDecimalGeral(const Decimal& valor, QChar separador = QLatin1Char('.'));

} // namespace kiv::fiscal::nfse
