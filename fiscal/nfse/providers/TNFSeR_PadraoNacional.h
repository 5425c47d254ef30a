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
    void LerinfNFSe(const XmlNode& raiz);
    void LerEmitente(const XmlNode& inf);
    void LerValoresNFSe(const XmlNode& inf);
    void LerinfDPS(const XmlNode& pai);
    void LerSubstituicao(const XmlNode& inf);
    void LerPrestador(const XmlNode& inf);
    void LerParte(const XmlNode& no, TIdentificacao& id, QString& nome, TEndereco& end, TContato& contato,
                  bool prestador, bool nomeMunicipio);
    void LerEnderecoParte(const XmlNode& end, TEndereco& e, bool prestador, bool nomeMunicipio);
    void LerEnderecoLocal(const XmlNode& end, TEndereco& e);
    void LerServico(const XmlNode& inf);
    void LerValores(const XmlNode& inf);
    void LerDocumentosDeducao(const XmlNode& documentos);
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
