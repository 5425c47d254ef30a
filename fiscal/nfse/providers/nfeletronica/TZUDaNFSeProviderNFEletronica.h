// NFEletronica: ABRASF version 1 authenticated by the issuer's two keys in every call instead of a
// certificate; the batch as the ABRASF message, the other calls as short parameters; answers that are a
// plain text (a number, "EMITIDA", a link or a message) or the service's own NFS-e ("NFSE"), read by its
// reader. It offers the query by RPS, the query by number, the link query and the cancellation.
#pragma once

#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv1.h"

#include <array>

namespace kiv::fiscal::nfse {

class TNFSeW_NFEletronica : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;

    void Configuracao() override;
    void DefinirIDRps() override;
    XmlNode GerarServico() override;
    XmlNode GerarValores() override;
    XmlNode GerarTomador() override;
    XmlNode GerarIdentificacaoTomador() override;
    XmlNode GerarEnderecoTomador() override;

private:
    // The payment condition, which this layout writes inside "Tomador".
    XmlNode CondicaoPagamentoDoTomador();
};

class TNFSeR_NFEletronica : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;

    bool LerXml() override;
    bool VerificarSeNFSe(const QString& Xml) override;
    bool LerXmlNfse(const XmlNode& raiz) override;
    // The payment condition of the note's INI form: due date, instruction and due code.
    void LerINIExtra15(const platform::IniFile& Ini) override;

protected:
    // The service's NFS-e is read into the note it belongs to, over what its RPS gave.
    [[nodiscard]] bool LimparAntesDeLer() const override { return tpXML != TtpXML::txmlNFSe; }

private:
    void LerParte(const XmlNode& g, QString& nome, TIdentificacao& id, TEndereco& e, TContato& c,
                  const std::array<const char*, 11>& nomes);
};

class TZUDaNFSeProviderNFEletronica : public TZUDaNFSeProviderABRASFv1 {
public:
    using TZUDaNFSeProviderABRASFv1::TZUDaNFSeProviderABRASFv1;

    // The host of the service's public site, which its links name.
    static constexpr const char* kSite = "www.nfeletronica.com.br";

protected:
    KIV_NFSE_LAYOUT
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    QString GerarIdLote(const QString& ANumeroLote) override;
    [[nodiscard]] QStringList VaziosAceitos() const override;
    [[nodiscard]] bool CnpjComCpf() const override { return true; }
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void GerarMsgDadosConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void GerarMsgDadosConsultaNFSe(TNFSeConsultaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
    void PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) override;
    void GerarMsgDadosConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) override;
    void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
};

} // namespace kiv::fiscal::nfse
