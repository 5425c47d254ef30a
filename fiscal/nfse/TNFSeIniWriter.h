// The INI form of a service-invoice record (the general form; the national layout writes its own).
#pragma once

#include "fiscal/nfse/TNFSeWClass.h"

namespace kiv::fiscal::nfse {

class TNFSeIniWriter : public TNFSeWClass {
public:
    TNFSeIniWriter(TNFSe& ANFSe, IZUDaNFSeXProvider& AProvider);

    bool GerarXml() override { return false; }
    QString GerarIni() override { return GerarArquivoIni(); }
    // The INI text of the record; never fails on empty data.
    QString GerarArquivoIni();

    bool GerarSecaoOpcional = false;
    bool Documentar = false;

    virtual void GerarIniIBSCBSDPS(platform::IniFile& Ini);
    virtual void GerarIniValoresDPS(platform::IniFile& Ini, const Tvalorestrib& valores);
    void GerarIniIBSCBSNFSe(platform::IniFile& Ini);

private:
    // One key; the section is created with its first key.
    void Escrever(platform::IniFile& Ini, const QString& chave, const QString& valor);
    void Doc(platform::IniFile& Ini, const QString& secao, const QString& chave, const QString& texto);
    void Fim(platform::IniFile& Ini, const QString& secao);
    // The "optional section" comment, then whether the section is written.
    bool Opcional(platform::IniFile& Ini, const QString& secao, const QString& frase, bool gatilho);
    void DocIndice(platform::IniFile& Ini, const QString& secao, int largura);

    void GerarIniIdentificacaoNFSe(platform::IniFile& Ini);
    void GerarIniEmitente(platform::IniFile& Ini);
    void GerarIniValoresNFSe(platform::IniFile& Ini);
    void GerarIniNFSeCancelamento(platform::IniFile& Ini);
    void GerarIniIdentificacaoRps(platform::IniFile& Ini);
    void GerarIniNFSeSubstituicao(platform::IniFile& Ini);
    void GerarIniRpsSubstituido(platform::IniFile& Ini);
    void GerarIniPrestador(platform::IniFile& Ini);
    void GerarIniTomador(platform::IniFile& Ini);
    void GerarIniIntermediario(platform::IniFile& Ini);
    void GerarIniItens(platform::IniFile& Ini);
    void GerarIniServico(platform::IniFile& Ini);
    void GerarIniEnderecoServico(platform::IniFile& Ini, int Indice, const TEndereco& e);
    void GerarIniOrgaoGerador(platform::IniFile& Ini);
    void GerarIniDocumentosDeducao(platform::IniFile& Ini);
    void GerarIniTribMun(platform::IniFile& Ini);
    void GerarIniTribFederal(platform::IniFile& Ini);
    void GerarIniTotTrib(platform::IniFile& Ini);
    void GerarIniDeducoes(platform::IniFile& Ini);
    void GerarIniGruposServico(platform::IniFile& Ini);
    void GerarIniListasProvedor(platform::IniFile& Ini);
    void GerarIniEmail(platform::IniFile& Ini);
    void GerarIniTransportadora(platform::IniFile& Ini);
    void GerarIniCondicaoPagamento(platform::IniFile& Ini);

    QString LSecao;
};

} // namespace kiv::fiscal::nfse
