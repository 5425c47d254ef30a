// The national-standard writer: the DPS the company signs and sends, the whole NFS-e for the municipal
// systems that issue it in the national layout, and the national INI form.
#pragma once

#include "fiscal/nfse/TNFSeWClass.h"

namespace kiv::fiscal::nfse {

class TNFSeW_PadraoNacional : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;

    bool GerarXml() override;
    QString GerarIni() override;
    // The complete NFS-e, not attached to the document.
    XmlNode GerarXmlNFSe();

    [[nodiscard]] static QString GerarIdDPS(const QString& CodMun, const QString& CpfCnpj, const QString& Serie,
                                            const QString& Numero);
    [[nodiscard]] static QString GerarIdNFSe(const QString& CodMun, const QString& AmbGer, const QString& CpfCnpj,
                                             const QString& NumNFSe, const QString& UF, const QDateTime& Emissao,
                                             qint64 Codigo);
    [[nodiscard]] int ObterCodigoMunicipioEmissao() const;

    virtual XmlNode GerarXmlDPS();
    virtual XmlNode GerarInfDPS();
    virtual XmlNode GerarPrestador();
    virtual XmlNode GerarEnderecoNacionalTomador();
    virtual XmlNode GerarServico();
    virtual XmlNode GerarCodigoServico();
    virtual XmlNode GerarObra();
    virtual XmlNode GerarEnderecoExteriorObra();
    virtual XmlNode GerarAtividadeEvento();
    virtual XmlNode GerarFornecedorDeducao(int Indice);
    virtual XmlNode GerarTributacaoMunicipal();
    // "cLocEmi" of the DPS.
    virtual void GerarLocalEmissao(XmlNode& infDPS);

protected:
    // The document begun: settings, (with `parametros`) the service table's parameters, the DPS's id, the root
    // "DPS" in `ns` with its version.
    XmlNode IniciarDPS(const QString& ns, bool parametros);

    QString FpVersao;
    QString LSecao;
    // Where a vendor's DPS sizes its fields otherwise.
    int TamMaxNDPS = 15;
    bool SerieTamanhoMinimoFixo = false;

private:
    [[nodiscard]] QString DataComFuso(const QDateTime& d) const;
    void GerarIdentificacao(XmlNode& pai, const TIdentificacao& id);
    XmlNode GerarPessoa(const char* tag, const TIdentificacao& id, const QString& nome, const TEndereco& end,
                        const TContato& contato, bool nomeObrigatorio);
    XmlNode GerarEnderecoParte(const TEndereco& e, bool nacionalDoTomador);
    void GerarLinhasEndereco(XmlNode& pai, const TEndereco& e);
    XmlNode GerarValores();
    XmlNode GerarDocDedRed(int Indice);
    XmlNode GerarTributacaoFederal();
    XmlNode GerarTotalTributos();
    XmlNode GerarInfNFSe();
    XmlNode GerarEmitente();
    XmlNode GerarValoresNFSe();
    [[nodiscard]] QString Namespace() const;
};

// What in a DPS the national schema would refuse, as messages that name the field: the series and
// numbers, masked phones and postal codes, codes of the wrong form, rates out of range, addresses
// without their kind and required fields left empty. Empty when the DPS can go.
[[nodiscard]] QStringList CriticarDPSNacional(const QString& xmlDPS, const TNFSe& NFSe);

} // namespace kiv::fiscal::nfse
