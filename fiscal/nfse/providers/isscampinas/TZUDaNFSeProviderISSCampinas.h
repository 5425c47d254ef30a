// ISSCampinas: the ISSDSF layout and services with its own deduction texts, its digest's taxation and taker
// pieces, the batch's "transacao" from the note list, and empty "Erro" items ignored; and its towns on ABRASF
// 2.03, whose messages go without namespaces and rates with two decimals.
#pragma once

#include "fiscal/nfse/providers/issdsf/TZUDaNFSeProviderISSDSF.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderISSCampinas : public TZUDaNFSeProviderISSDSF {
public:
    using TZUDaNFSeProviderISSDSF::TZUDaNFSeProviderISSDSF;

    [[nodiscard]] QStringList PecasAssinatura(const TNFSe& n) const override;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    [[nodiscard]] bool TransacaoDoLote() override;
    [[nodiscard]] bool ErroVazioConta() const override { return false; }
};

class TZUDaNFSeProviderISSCampinas203 : public TZUDaNFSeProviderABRASFv2 {
public:
    using TZUDaNFSeProviderABRASFv2::TZUDaNFSeProviderABRASFv2;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
};

} // namespace kiv::fiscal::nfse
