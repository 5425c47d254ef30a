// What the ABRASF readers of both versions share: the reading of the document (RPS or NFS-e, found by
// local name), the cancellation and substitution blocks, the RPS identification, the parties'
// contacts, the public body and the building work, and the INI sections alike in both. The version 1
// and 2 readers hold only what differs; a municipal reader overrides single group or value readers.
#pragma once

#include "fiscal/nfse/TNFSeRClass.h"

namespace kiv::fiscal::nfse {

// The INI sections a version reader reads in its own form (TNFSeABRASFIni.cpp).
#define KIV_NFSE_ABRASF_LEITURAS_INI                                                                          \
    bool LerIni() override;                                                                                    \
    void LerINIIdentificacaoRps(const platform::IniFile& Ini) override;                                        \
    void LerINIPrestador(const platform::IniFile& Ini) override;                                               \
    void LerINITomador(const platform::IniFile& Ini) override;                                                 \
    void LerINIIntermediario(const platform::IniFile& Ini) override;                                           \
    void LerINIServico(const platform::IniFile& Ini) override;                                                 \
    void LerINIValores(const platform::IniFile& Ini) override;

class TNFSeR_ABRASF : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;

    bool LerXml() override;
    // The nature of the operation: empty gives noNenhum, an unknown code raises.
    [[nodiscard]] static TnfseNaturezaOperacao NaturezaDe(const QString& s);
    // The NFS-e (under an optional tcCompNfse), its cancellation, substitution and public link.
    virtual bool LerXmlNfse(const XmlNode& raiz);
    virtual bool LerXmlRps(const XmlNode& raiz) = 0;

    // Value readers, so that a layout can change one date format or element name.
    virtual QDateTime LerDataHora(const XmlNode& no);
    virtual QDateTime LerDataHoraCancelamento(const XmlNode& no);
    virtual QDateTime LerDataEmissao(const XmlNode& no);
    virtual QDateTime LerDataEmissaoRps(const XmlNode& no);
    virtual QDateTime LerCompetencia(const XmlNode& no);
    // Group readers of each version.
    virtual void LerInfNfse(const XmlNode& no) = 0;
    virtual void LerServico(const XmlNode& no) = 0;
    virtual void LerValores(const XmlNode& no) = 0;
    virtual void LerPrestadorServico(const XmlNode& no) = 0;
    virtual void LerEnderecoPrestador(const XmlNode& no, const char* grupo) = 0;

    virtual void LerNfseCancelamento(const XmlNode& no) = 0;
    void LerPedido(const XmlNode& no);
    void LerInfPedidoCancelamento(const XmlNode& no);
    void LerIdentificacaoNfse(const XmlNode& no);
    void LerInfConfirmacaoCancelamento(const XmlNode& no);
    void LerNfseSubstituicao(const XmlNode& no);
    void LerSubstituicaoNfse(const XmlNode& no);
    void LerIdentificacaoRps(const XmlNode& no);
    void LerRpsSubstituido(const XmlNode& no);
    void LerPrestador(const XmlNode& no);
    virtual void LerIdentificacaoPrestador(const XmlNode& no) = 0;
    void LerContatoPrestador(const XmlNode& no);
    // A provider's group found by the version: identification, names, address, contact.
    void LerGrupoPrestador(const XmlNode& g);
    // The customer (TomadorServico or Tomador): name, foreign id, identification, address, contact.
    void LerTomador(const XmlNode& no);
    virtual void LerIdentificacaoTomador(const XmlNode& no);
    virtual void LerEnderecoTomador(const XmlNode& no) = 0;
    void LerContatoTomador(const XmlNode& no);
    void LerOrgaoGerador(const XmlNode& no);
    virtual void LerConstrucaoCivil(const XmlNode& no);
    // Whether the record is emptied before the document is read into it.
    [[nodiscard]] virtual bool LimparAntesDeLer() const { return true; }
    // The building-site group under the name the layout spells it.
    void LerGrupoConstrucaoCivil(const XmlNode& no, const char* nome);

    // The INI form: one reader per section, in the layout's order (LerIni); the Extra hooks are the
    // places of municipal sections.
    bool LerIni() override = 0;
    virtual void LerINIIdentificacaoNFSe(const platform::IniFile& Ini);
    virtual void LerINIIdentificacaoRps(const platform::IniFile& Ini) = 0;
    virtual void LerINIRpsSubstituido(const platform::IniFile& Ini);
    virtual void LerININFSeCancelamento(const platform::IniFile& Ini);
    virtual void LerINIPrestador(const platform::IniFile& Ini) = 0;
    virtual void LerINITomador(const platform::IniFile& Ini) = 0;
    virtual void LerINIIntermediario(const platform::IniFile& Ini) = 0;
    virtual void LerINIConstrucaoCivil(const platform::IniFile& Ini);
    virtual void LerINIServico(const platform::IniFile& Ini) = 0;
    virtual void LerINIItens(const platform::IniFile& Ini);
    // What a layout reads of an item's own keys, and at its end.
    virtual void LerINIDetalheItem(const platform::IniFile&, TItemServicoCollectionItem&, int) {}
    virtual void LerINIFimItem(const platform::IniFile&, int) {}
    virtual void LerINIValores(const platform::IniFile& Ini) = 0;
    virtual void LerINIOrgaoGerador(const platform::IniFile& Ini);
#define KIV_NFSE_INI_EXTRA(n) virtual void LerINIExtra##n(const platform::IniFile&) {}
    KIV_NFSE_INI_EXTRA(1) KIV_NFSE_INI_EXTRA(2) KIV_NFSE_INI_EXTRA(3) KIV_NFSE_INI_EXTRA(4) KIV_NFSE_INI_EXTRA(5)
    KIV_NFSE_INI_EXTRA(6) KIV_NFSE_INI_EXTRA(7) KIV_NFSE_INI_EXTRA(8) KIV_NFSE_INI_EXTRA(9) KIV_NFSE_INI_EXTRA(10)
    KIV_NFSE_INI_EXTRA(11) KIV_NFSE_INI_EXTRA(12) KIV_NFSE_INI_EXTRA(13) KIV_NFSE_INI_EXTRA(14)
    KIV_NFSE_INI_EXTRA(15) KIV_NFSE_INI_EXTRA(16) KIV_NFSE_INI_EXTRA(17)
#undef KIV_NFSE_INI_EXTRA

protected:
    [[nodiscard]] XmlNode FilhoOu(const XmlNode& pai, const char* nome, const char* outro) const;
    // "Cpf" inside "CpfCnpj", else its "Cnpj".
    [[nodiscard]] QString CpfCnpjDe(const XmlNode& no);
    // The document of a party's identification group, as the version writes it.
    [[nodiscard]] virtual QString DocumentoDe(const XmlNode& no) { return CpfCnpjDe(no); }
    [[nodiscard]] QString ComQuebras(QString s) const;
    [[nodiscard]] QDateTime DataDe(const XmlNode& pai, const char* nome, TZUDaTipoCampo tipo);
    [[nodiscard]] Decimal Dec4(const XmlNode& pai, const char* nome);
    void LerNumeroRps(const XmlNode& no, const char* grupo, TIdentificacaoRps& rps);
    // The service's item (read from `item`) with its description, its CNAE and municipal codes, its text
    // and its municipality (else the one it was rendered in), as both versions read them.
    void LerCodigosServico(const XmlNode& g, const QString& item);
    // Decimal elements of a group read into the record's fields, with two places or with four.
    template <class R>
    struct ElementoDecimal {
        const char* nome;
        Decimal R::*campo;
        bool quatroCasas = false;
    };
    template <class R, std::size_t N>
    void LerDecimais(const XmlNode& g, R& r, const ElementoDecimal<R> (&tabela)[N])
    {
        for (const ElementoDecimal<R>& e : tabela)
            r.*e.campo = e.quatroCasas ? Dec4(g, e.nome) : Dec(g, e.nome);
    }
    [[nodiscard]] static QString SemAmp(QString s);
    // An address group: the street (or `outraRua`), number, complement, district, municipality (or
    // `outroMunicipio`), state (or `outraUf`, else the municipality's) and postal code; a null name
    // has no alternative.
    void LerEnderecoDe(const XmlNode& g, TEndereco& e, const char* outraRua, const char* outroMunicipio,
                       const char* outraUf);
    // The INI steps in the layout's order, then the IBS/CBS groups.
    using PassoIni = void (TNFSeR_ABRASF::*)(const platform::IniFile&);
    // The INI form: the sections both versions share, then `passos` in the version's order.
    bool LerIniNaOrdem(std::initializer_list<PassoIni> passos);
};

} // namespace kiv::fiscal::nfse
