// The ISSFortaleza RPS: the ABRASF version 1 RPS with the NBS code, the building site's address, the event
// ("Eventos"), the export group ("Exportacao") and the IBS/CBS group ("IbsCbs") in the city's own element
// names; the reader takes them back (the export group is written only).
#pragma once

#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"

namespace kiv::fiscal::nfse {

class TNFSeW_ISSFortaleza : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    using TNFSeW_ABRASFv1::GerarDestinatario;
    using TNFSeW_ABRASFv1::GerarImovel;

    void Configuracao() override;
    XmlNode GerarIBSCBSDPS(const TIBSCBSDPS& IBSCBS) override;
    XmlNode GerarDestinatario(const TDadosdaPessoa& dest) override;
    XmlNode GerarImovel(const TDadosimovel& imovel) override;
    XmlNode GerarValoresIBSCBS(const Tvalorestrib& valores) override;
    QList<XmlNode> GerarDocumentos() override;
    XmlNode GerargIBSCBS(const TgIBSCBS& gIBSCBS) override;
    XmlNode GerargTribRegular(const TgTribRegular& gTribRegular) override;
    XmlNode GerarInfRps() override;
    XmlNode GerarServico() override;
    XmlNode GerarConstrucaoCivil() override;
    XmlNode GerarAtividadeEvento() override;
    XmlNode GerarEnderecoEvento() override;
    XmlNode GerarComercioExterior() override;

private:
    // The identification of a party: CpfCnpj, else Nif, else NaoNif.
    void Identificacao(XmlNode& pai, const QString& cnpjCpf, const QString& nif, TNaoNIF naoNif);
    // An address of the building site or of the event (texts, "Uf" its letters).
    XmlNode Endereco(const TEndereco& e, bool evento);
};

class TNFSeR_ISSFortaleza : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;

    void LerServico(const XmlNode& no) override;
    void LerConstrucaoCivil(const XmlNode& no) override;
    // The IBS/CBS group and the event of an RPS.
    void LerXmlExtra1(const XmlNode& inf) override;
    void LerXmlExtra2(const XmlNode& inf) override;

private:
    void LerEnderecoTexto(const XmlNode& no, TEndereco& e);
    void LerDestinatarioFortaleza(const XmlNode& no, TDadosdaPessoa& dest);
    void LerImovelFortaleza(const XmlNode& no, TDadosimovel& imovel);
    void LerValoresFortaleza(const XmlNode& no, Tvalorestrib& valores);
    void LerDocumentosFortaleza(const XmlNode& no, TgReeRepRes& g);
    void LerTribFortaleza(const XmlNode& no, TgIBSCBS& g);
    [[nodiscard]] QString DocumentoPessoa(const XmlNode& no);
};

} // namespace kiv::fiscal::nfse
