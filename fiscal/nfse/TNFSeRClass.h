// Base of every layout's NFS-e reader: the text to read, what the provider hands it, the kind of
// document it found, the IBS/CBS groups, the structured service description turned back into items,
// the code and rate helpers, the public link, and the general INI form.
#pragma once

#include "fiscal/base/DFeEnums.h"
#include "fiscal/base/TZUDaXmlReader.h"
#include "fiscal/nfse/TNFSeGrupos.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"
#include "platform/ini/IniFile.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace kiv::fiscal::nfse {

class TNFSe;
class IZUDaNFSeXProvider;

class TNFSeRClass : public TZUDaXmlReader {
public:
    TNFSeRClass(TNFSe& ANFSe, IZUDaNFSeXProvider& AProvider);

    [[nodiscard]] TNFSe& NFSe() const { return FNFSe; }
    [[nodiscard]] IZUDaNFSeXProvider& Provider() const { return FpAOwner; }

    bool LerXml() override;
    // The record from the INI text (or file) in Arquivo: the general form of the INI reader.
    virtual bool LerIni();

    TZUDaTipoAmbiente Ambiente = TZUDaTipoAmbiente::taProducao;
    TnfseProvedor Provedor = TnfseProvedor::proNenhum;
    const platform::IniFile* IniParams = nullptr;
    // Set by LerXml: RPS/DPS, NFS-e or mirror document.
    TtpXML tpXML = TtpXML::txmlRPS;
    QStringList ParamsTab;
    // The date the INI form's due dates take when the text gives none.
    std::function<QDateTime()> Agora = [] { return QDateTime::currentDateTime(); };

    // ---- what the layouts share (public: tests reach them) ----
    virtual void Configuracao();
    virtual bool VerificarSeNFSe(const QString& Xml);
    virtual QString NormatizarXml(const QString& Xml);
    void LerCampoLink();
    [[nodiscard]] QString ObterDescricaoServico(const QString& Codigo);
    [[nodiscard]] static Decimal NormatizarAliquota(const Decimal& Aliquota);
    [[nodiscard]] static QString AjustarCodigoServico(const QString& Codigo);
    [[nodiscard]] QString NormatizarItemListaServico(const QString& Codigo);
    void ObterCidadeUF(int CodigoIBGE, QString& UF, QString& Nome) const;
    void TratarDiscriminacao(const QString& Discriminacao);
    void CarregarIniParamsTab(bool UsarCarregado);

    virtual void LerIBSCBSDPS(const XmlNode& Node, TIBSCBSDPS& IBSCBS);
    // `indFinal` from its code (a layout may code "no" otherwise).
    [[nodiscard]] virtual TindFinal IndFinalDe(const QString& s) const;
    virtual void LerRefNFSe(const XmlNode& Node);
    virtual void LerDestinatario(const XmlNode& Node, TDadosdaPessoa& dest);
    virtual void LerEndereco(const XmlNode& Node, Tender& ender);
    virtual void LerImovel(const XmlNode& Node, TDadosimovel& imovel);
    virtual void LerEnderecoImovel(const XmlNode& Node, TenderImovel& ender);
    virtual void LerValoresIBSCBS(const XmlNode& Node, Tvalorestrib& valores);
    virtual void LerReeRepRes(const XmlNode& Node, TgReeRepRes& gReeRepRes);
    virtual void LerDFeNacional(const XmlNode& Node, TdFeNacional& dFeNacional);
    virtual void LerDocFiscalOutro(const XmlNode& Node, TdocFiscalOutro& docFiscalOutro);
    virtual void LerDocOutro(const XmlNode& Node, TdocOutro& docOutro);
    virtual void LerFornecedor(const XmlNode& Node, Tfornec& fornec);
    virtual void LerTrib(const XmlNode& Node, Ttrib& trib);
    virtual void LergIBSCBS(const XmlNode& Node, TgIBSCBS& gIBSCBS);
    virtual void LergTribRegular(const XmlNode& Node, TgTribRegular& gTribRegular);
    virtual void LergDif(const XmlNode& Node, TgDif& gDif);
    virtual void LerIniIBSCBSDPS(const platform::IniFile& Ini, TIBSCBSDPS& IBSCBS);
    virtual void LerIniValoresIBSCBS(const platform::IniFile& Ini, Tvalorestrib& valores);
    void LerIBSCBSNFSe(const XmlNode& Node, TIBSCBSNfse& IBSCBS);
    void LerIniIBSCBSNFSe(const platform::IniFile& Ini, TIBSCBSNfse& IBSCBS);

    // The general INI form, RPS and NFS-e paths.
    bool LerIniRps(const platform::IniFile& Ini);
    // The issuer's "DadosPrestador" section of an NFS-e's INI form (names, address, contact), when there is one.
    void LerIniDadosPrestador(const platform::IniFile& Ini);
    // The hotel's rooms ("Quartos001" ...), up to the first without its code or with "FIM".
    void LerIniQuartos(const platform::IniFile& Ini);
    virtual bool LerIniNFSe(const platform::IniFile& Ini);

protected:
    // Values of a child found by local name (an absent child gives the empty value).
    [[nodiscard]] static XmlNode Filho(const XmlNode& pai, const char* nome);
    [[nodiscard]] QString Texto(const XmlNode& pai, const char* nome);
    [[nodiscard]] Decimal Dec(const XmlNode& pai, const char* nome);
    [[nodiscard]] int Int(const XmlNode& pai, const char* nome);
    [[nodiscard]] QDateTime Data(const XmlNode& pai, const char* nome);
    // The INI text in Arquivo, or the file it names.
    [[nodiscard]] platform::IniFile CarregarIni() const;
    // For the own layouts: the line-break marker of the provider, the service table, and Arquivo parsed as
    // it came; raises "Arquivo xml não carregado." without a text and "Arquivo xml vazio." without a root.
    XmlNode CarregarRaiz();

    TNFSe& FNFSe;
    IZUDaNFSeXProvider& FpAOwner;
    QString FpQuebradeLinha;
    platform::IniFile FIniParamsTab;
    bool FIniParamsTabCarregado = false;
};

} // namespace kiv::fiscal::nfse
