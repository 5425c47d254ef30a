// The ABRASF version 2 reader: the RPS (InfDeclaracaoPrestacaoServico) and the NFS-e the municipality
// returns (CompNfse / Nfse / InfNfse, with the declaration, the cancellation and the substitution)
// into the record. It takes several names and nestings for one group; municipal readers override
// single group or value readers.
#pragma once

#include "fiscal/nfse/TNFSeRClass.h"

namespace kiv::fiscal::nfse {

class TNFSeR_ABRASFv2 : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;

    bool LerXml() override;
    virtual bool LerXmlNfse(const XmlNode& raiz);
    bool LerXmlRps(const XmlNode& raiz);

    // Value readers, so that a layout can change one date or number format.
    virtual QDateTime LerDataHoraCancelamento(const XmlNode& no);
    virtual QDateTime LerDataHora(const XmlNode& no);
    virtual QDateTime LerDataEmissao(const XmlNode& no);
    virtual QDateTime LerDataEmissaoRps(const XmlNode& no);
    virtual QDateTime LerCompetencia(const XmlNode& no);
    virtual int LerCodigoPaisServico(const XmlNode& no);
    virtual int LerCodigoPaisTomador(const XmlNode& no);
    // Group readers: each finds its group among the parent's children and does nothing without it.
    virtual void LerInfNfse(const XmlNode& no);
    virtual void LerPrestadorServico(const XmlNode& no);
    virtual void LerEnderecoPrestador(const XmlNode& no, const char* grupo);
    virtual void LerInfDeclaracaoPrestacaoServico(const XmlNode& no);
    virtual void LerListaServicos(const XmlNode& no);
    virtual void LerItemListaServicos(const XmlNode& lista);
    virtual void LerServico(const XmlNode& no);
    virtual void LerValores(const XmlNode& no);
    virtual void LerEnderecoTomador(const XmlNode& no);
    virtual void LerConstrucaoCivil(const XmlNode& no);

    // The INI form: one reader per section, in a fixed order; the Extra hooks are the places of
    // municipal sections.
    bool LerIni() override;
    virtual void LerINIIdentificacaoNFSe(const platform::IniFile& Ini);
    virtual void LerINIIdentificacaoRps(const platform::IniFile& Ini);
    virtual void LerINIRpsSubstituido(const platform::IniFile& Ini);
    virtual void LerININFSeCancelamento(const platform::IniFile& Ini);
    virtual void LerINIPrestador(const platform::IniFile& Ini);
    virtual void LerINITomador(const platform::IniFile& Ini);
    virtual void LerINIIntermediario(const platform::IniFile& Ini);
    virtual void LerINIConstrucaoCivil(const platform::IniFile& Ini);
    virtual void LerINIServico(const platform::IniFile& Ini);
    virtual void LerINIItens(const platform::IniFile& Ini);
    virtual void LerINIDetalheItem(const platform::IniFile&, TItemServicoCollectionItem&, int) {}
    virtual void LerINIFimItem(const platform::IniFile&, int) {}
    virtual void LerINIValores(const platform::IniFile& Ini);
    virtual void LerINIOrgaoGerador(const platform::IniFile& Ini);
    virtual void LerINIExtra1(const platform::IniFile&) {}
    virtual void LerINIExtra2(const platform::IniFile&) {}
    virtual void LerINIExtra3(const platform::IniFile&) {}
    virtual void LerINIExtra4(const platform::IniFile&) {}
    virtual void LerINIExtra5(const platform::IniFile&) {}
    virtual void LerINIExtra6(const platform::IniFile&) {}
    virtual void LerINIExtra7(const platform::IniFile&) {}
    virtual void LerINIExtra8(const platform::IniFile&) {}
    virtual void LerINIExtra9(const platform::IniFile&) {}
    virtual void LerINIExtra10(const platform::IniFile&) {}
    virtual void LerINIExtra11(const platform::IniFile&) {}
    virtual void LerINIExtra12(const platform::IniFile&) {}
    virtual void LerINIExtra13(const platform::IniFile&) {}
    virtual void LerINIExtra14(const platform::IniFile&) {}
    virtual void LerINIExtra15(const platform::IniFile&) {}
    virtual void LerINIExtra16(const platform::IniFile&) {}
    virtual void LerINIExtra17(const platform::IniFile&) {}
    void LerINITributacaoFederal(const platform::IniFile& Ini);

    void LerConfirmacao(const XmlNode& no);
    void LerInfConfirmacaoCancelamento(const XmlNode& no);
    void LerPedido(const XmlNode& no);
    void LerInfPedidoCancelamento(const XmlNode& no);
    void LerIdentificacaoNfse(const XmlNode& no);
    void LerNfseCancelamento(const XmlNode& no);
    void LerNfseSubstituicao(const XmlNode& no);
    void LerSubstituicaoNfse(const XmlNode& no);
    void LerDeclaracaoPrestacaoServico(const XmlNode& no);
    void LerRps(const XmlNode& no);
    void LerIdentificacaoRps(const XmlNode& no);
    void LerRpsSubstituido(const XmlNode& no);
    void LerPrestador(const XmlNode& no);
    void LerIdentificacaoPrestador(const XmlNode& no);
    void LerContatoPrestador(const XmlNode& no);
    void LerTomadorServico(const XmlNode& no);
    void LerIdentificacaoTomador(const XmlNode& no);
    void LerContatoTomador(const XmlNode& no);
    void LerIntermediario(const XmlNode& no);
    void LerIdentificacaoIntermediario(const XmlNode& no);
    void LerOrgaoGerador(const XmlNode& no);
    void LerValoresNfse(const XmlNode& no);

protected:
    [[nodiscard]] XmlNode FilhoOu(const XmlNode& pai, const char* nome, const char* outro) const;
    [[nodiscard]] QString CpfCnpjDe(const XmlNode& no);
    [[nodiscard]] QString ComQuebras(QString s) const;
    [[nodiscard]] QDateTime DataDe(const XmlNode& pai, const char* nome, TZUDaTipoCampo tipo);
    [[nodiscard]] Decimal Dec4(const XmlNode& pai, const char* nome);
    // Withheld ISS, federal retentions, net and total values of the service values.
    void ValoresDerivados(bool comTaxaTurismo);
};

} // namespace kiv::fiscal::nfse
