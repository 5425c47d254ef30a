// The ABRASF version 1 reader: the RPS (Rps / InfRps) and the NFS-e the municipality returns
// (CompNfse or tcCompNfse / Nfse / InfNfse, with the cancellation and substitution blocks) into the
// record. Municipal readers override single group or value readers.
#pragma once

#include "fiscal/nfse/TNFSeRClass.h"

namespace kiv::fiscal::nfse {

class TNFSeR_ABRASFv1 : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;

    bool LerXml() override;
    bool LerXmlNfse(const XmlNode& raiz);
    virtual bool LerXmlRps(const XmlNode& raiz);

    virtual QDateTime LerDataHoraCancelamento(const XmlNode& no);
    virtual QDateTime LerDataHora(const XmlNode& no);
    virtual QDateTime LerDataEmissao(const XmlNode& no);
    virtual QDateTime LerDataEmissaoRps(const XmlNode& no);
    virtual QDateTime LerCompetencia(const XmlNode& no);
    virtual void LerInfNfse(const XmlNode& no);
    virtual void LerServico(const XmlNode& no);
    virtual void LerValores(const XmlNode& no);
    virtual void LerTomador(const XmlNode& no);
    virtual void LerConstrucaoCivil(const XmlNode& no);
    // Groups a municipal layout adds to its RPS, read at the end.
    virtual void LerXmlExtra1(const XmlNode&) {}
    virtual void LerXmlExtra2(const XmlNode&) {}
    virtual void LerXmlExtra3(const XmlNode&) {}
    virtual void LerXmlExtra4(const XmlNode&) {}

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
    virtual void LerINIDetalheItem(const platform::IniFile&, int) {}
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

    void LerConfirmacao(const XmlNode& no);
    void LerInfConfirmacaoCancelamento(const XmlNode& no);
    void LerPedido(const XmlNode& no);
    void LerInfPedidoCancelamento(const XmlNode& no);
    void LerIdentificacaoNfse(const XmlNode& no);
    void LerNfseCancelamento(const XmlNode& no);
    void LerNfseSubstituicao(const XmlNode& no);
    void LerSubstituicaoNfse(const XmlNode& no);
    void LerIdentificacaoRps(const XmlNode& no);
    void LerRpsSubstituido(const XmlNode& no);
    void LerPrestador(const XmlNode& no);
    void LerPrestadorServico(const XmlNode& no);
    void LerIdentificacaoPrestador(const XmlNode& no);
    void LerEnderecoPrestador(const XmlNode& no, const char* grupo);
    void LerContatoPrestador(const XmlNode& no);
    void LerIdentificacaoTomador(const XmlNode& no);
    void LerEnderecoTomador(const XmlNode& no);
    void LerContatoTomador(const XmlNode& no);
    void LerIntermediarioServico(const XmlNode& no);
    void LerOrgaoGerador(const XmlNode& no);
    void LerItensServico(const XmlNode& no);

private:
    [[nodiscard]] XmlNode FilhoOu(const XmlNode& pai, const char* nome, const char* outro) const;
    // "Cpf" of "CpfCnpj", else its "Cnpj"; over 11 characters, made 14 with leading zeros.
    [[nodiscard]] QString Documento(const XmlNode& no);
    [[nodiscard]] QString ComQuebras(QString s) const;
    void LerEnderecoParte(const XmlNode& g, TEndereco& e, bool comPais);
    // Steps of the body from the RPS date on; run again on the outer node when the provider is missing.
    void LerCorpo(const XmlNode& corpo);
    void LerNatureza(const XmlNode& no);
};

} // namespace kiv::fiscal::nfse
