// The national-standard reader: the DPS and the issued NFS-e (with the DPS it carries) into the record,
// and the national INI form.
#pragma once

#include "fiscal/nfse/TNFSeRClass.h"

namespace kiv::fiscal::nfse {

class TNFSeR_PadraoNacional : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;

    bool LerXml() override;
    bool LerIni() override;
    virtual void LerINIEmitente(const platform::IniFile& Ini);

    // TipoXML of the last INI read.
    QString FpTipoXML;

private:
    // One reader per group: each finds its group among the parent's children and does nothing without it.
    void LerXmlNfse(const XmlNode& raiz);
    void LerXmlDps(const XmlNode& raiz);
    void LerinfNFSe(const XmlNode& raiz);
    void LerEmitente(const XmlNode& inf);
    void LerEnderecoEmitente(const XmlNode& emit);
    void LerValoresNFSe(const XmlNode& inf);
    void LerDPS(const XmlNode& inf);
    void LerinfDPS(const XmlNode& pai);
    void LerSubstituicao(const XmlNode& inf);
    void LerPrestador(const XmlNode& inf);
    void LerRegimeTributacao(const XmlNode& prest);
    void LerTomador(const XmlNode& inf);
    void LerIntermediario(const XmlNode& inf);
    void LerParte(const XmlNode& no, TIdentificacao& id, QString& nome, TEndereco& end, TContato& contato,
                  bool prestador, bool nomeMunicipio);
    void LerEnderecoParte(const XmlNode& end, TEndereco& e, bool prestador, bool nomeMunicipio);
    void LerEnderecoLocal(const XmlNode& end, TEndereco& e);
    void LerServico(const XmlNode& inf);
    void LerLocalPrestacao(const XmlNode& serv);
    void LerCodigoServico(const XmlNode& serv);
    void LerComercioExterior(const XmlNode& serv);
    void LerLocacaoSublocacao(const XmlNode& serv);
    void LerObra(const XmlNode& serv);
    void LerAtividadeEvento(const XmlNode& serv);
    void LerExploracaoRodoviaria(const XmlNode& serv);
    void LerInformacoesComplementares(const XmlNode& serv);
    void LerItensPedido(const XmlNode& infoCompl);
    void LerValores(const XmlNode& inf);
    void LerValoresServico(const XmlNode& valores);
    void LerDescontos(const XmlNode& valores);
    void LerDeducaoReducao(const XmlNode& valores);
    void LerDocumentosDeducao(const XmlNode& documentos);
    void LerNFSeMunicipal(const XmlNode& docDedRed, TDocDeducaoCollectionItem& i);
    void LerNFNFS(const XmlNode& docDedRed, TDocDeducaoCollectionItem& i);
    void LerFornecedorDeducao(const XmlNode& docDedRed, TDocDeducaoCollectionItem& i);
    void LerTributacao(const XmlNode& valores);
    void LerTributacaoMunicipal(const XmlNode& trib);
    void LerBeneficioMunicipal(const XmlNode& tribMun);
    void LerExigibilidadeSuspensa(const XmlNode& tribMun);
    void LerTributacaoFederal(const XmlNode& trib);
    void LerPisCofins(const XmlNode& tribFed);
    void LerTotalTributos(const XmlNode& trib);
    void LerValorTotalTributos(const XmlNode& totTrib);
    void LerPercentualTotalTributos(const XmlNode& totTrib);
    void ValoresDerivados();

    // The INI paths.
    void LerIniNFSeNacional(const platform::IniFile& Ini);
    void LerIniDPSNacional(const platform::IniFile& Ini);
    void LerINIIdentificacaoNFSe(const platform::IniFile& Ini);
    void LerINIIdentificacaoRps(const platform::IniFile& Ini);
    void LerININFSeSubstituicao(const platform::IniFile& Ini);
    void LerINIValoresNFSe(const platform::IniFile& Ini);
    void LerINIParte(const platform::IniFile& Ini, const QString& secao, TIdentificacao& id, QString& nome,
                     TEndereco& e, TContato& c, bool prestador, bool fornecedor);
    void LerINIPrestador(const platform::IniFile& Ini);
    void LerINIServico(const platform::IniFile& Ini);
    void LerINIGruposServico(const platform::IniFile& Ini);
    void LerINIValores(const platform::IniFile& Ini);
    void LerINIDocumentosDeducoes(const platform::IniFile& Ini);
    void LerINITributos(const platform::IniFile& Ini);
    void ValoresDerivadosIni();
};

} // namespace kiv::fiscal::nfse
