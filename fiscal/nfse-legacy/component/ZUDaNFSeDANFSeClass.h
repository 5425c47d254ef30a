// The printed service invoice (DANFSe) of the older generation: the settings every printer shares and the
// two-way link to the component whose notes it prints.
#pragma once

#include "fiscal/base/TZUDaDFeReport.h"
#include "fiscal/nfse-legacy/pnfsNFSe.h"

namespace kiv::fiscal::nfselegado {

class TZUDaNFSe;

enum class TTipoDANFSE : std::uint8_t { tpPadrao, tpIssDSF, tpFiorilli, tpAdm };

class TZUDaNFSeDANFSeClass : public TZUDaDFeReport {
public:
    TZUDaNFSeDANFSeClass() = default;
    ~TZUDaNFSeDANFSeClass() override;
    TZUDaNFSeDANFSeClass(const TZUDaNFSeDANFSeClass&) = delete;
    TZUDaNFSeDANFSeClass& operator=(const TZUDaNFSeDANFSeClass&) = delete;

    [[nodiscard]] TZUDaNFSe* ZUDaNFSe() const { return FZUDaNFSe; }
    // Links both ways; the former component lets go of this printer.
    void SetZUDaNFSe(TZUDaNFSe* componente);

    // Each raises its own name here; the report implements the last two.
    virtual void VisualizarDANFSe(const TNFSe* NFSe = nullptr);
    virtual void ImprimirDANFSe(const TNFSe* NFSe = nullptr);
    virtual void ImprimirDANFSePDF(const TNFSe* NFSe = nullptr);
    // The per-document folders of the settings when UsaSeparadorPathPDF asks for them.
    QString AjustarPathPDF(const QString& pasta) override;

    QString PrestLogo, Prefeitura, RazaoSocial, UF, Endereco, Complemento, Fone, Municipio, OutrasInformacaoesImp,
        InscMunicipal, EMail_Prestador, CNPJ_Prestador, T_InscEstadual, T_InscMunicipal, T_Fone, T_Endereco,
        T_Complemento, T_Email, Atividade;
    bool Cancelada = false;
    bool ImprimeCanhoto = false;
    TTipoDANFSE TipoDANFSE = TTipoDANFSE::tpPadrao;
    TnfseProvedor Provedor = TnfseProvedor::proNenhum;
    int TamanhoFonte = 6;
    bool FormatarNumeroDocumentoNFSe = true;

private:
    TZUDaNFSe* FZUDaNFSe = nullptr;
};

} // namespace kiv::fiscal::nfselegado
