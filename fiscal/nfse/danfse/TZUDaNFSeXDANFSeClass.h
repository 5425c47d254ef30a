// Base of the printed service invoice (DANFSe): the settings every printing shares, the provider's and
// the customer's printing data, and the two-way link to the NFS-e component whose notes it prints.
#pragma once

#include "fiscal/base/TZUDaDFeReport.h"
#include "fiscal/nfse/NFSeImpressoraDANFSe.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeX;

struct TPrestadorConfig {
    QString RazaoSocial, NomeFantasia, InscricaoMunicipal, InscricaoEstadual, CNPJ, Endereco, Complemento, Municipio,
        UF, EMail, Fone, Logo, Numero, CEP, Bairro, CodigoMunicipio;
};

struct TTomadorConfig {
    QString InscricaoEstadual, InscricaoMunicipal, Fone, Endereco, Complemento, Email;
};

class TZUDaNFSeXDANFSeClass : public TZUDaDFeReport, public NFSeImpressoraDANFSe {
public:
    TZUDaNFSeXDANFSeClass();
    // Tells the linked component it goes away.
    ~TZUDaNFSeXDANFSeClass() override;
    TZUDaNFSeXDANFSeClass(const TZUDaNFSeXDANFSeClass&) = delete;
    TZUDaNFSeXDANFSeClass& operator=(const TZUDaNFSeXDANFSeClass&) = delete;

    [[nodiscard]] TZUDaNFSeX* ZUDaNFSe() const override { return FZUDaNFSe; }
    void SetZUDaNFSe(TZUDaNFSeX* Value) override;
    void SetProvedor(TnfseProvedor Value) override { Provedor = Value; }
    void SetProducao(TnfseSimNao Value) override { Producao = Value; }
    [[nodiscard]] QString ArquivoPDF() const override { return TZUDaDFeReport::ArquivoPDF(); }

    // Each raises its own name here; the report implements them.
    virtual void VisualizarDANFSe(const TNFSe* NFSe = nullptr);
    void ImprimirDANFSe(const TNFSe* NFSe = nullptr) override;
    void ImprimirDANFSePDF(const TNFSe* NFSe = nullptr) override;
    void ImprimirDANFSePDF(QIODevice& AStream, const TNFSe* NFSe = nullptr) override;

    // Customer data of a note into Tomador: a value the note leaves empty keeps the one there.
    void SetDadosTomador(const TNFSe& NFSe);
    void SetDadosTomador(int Index);
    // The per-document folder when UsaSeparadorPathPDF asks for it.
    QString AjustarPathPDF(const QString& pasta) override;

    TnfseSimNao Producao = TnfseSimNao::snSim;
    QString LogoNFSe;
    QString Prefeitura;
    QString OutrasInformacaoesImp;
    bool FormatarNumeroDocumentoNFSe = true;
    QString Atividade;
    bool Cancelada = false;
    bool ImprimeCanhoto = false;
    TTipoDANFSE TipoDANFSE = TTipoDANFSE::tpGeral;
    TnfseProvedor Provedor = TnfseProvedor::proNenhum;
    int TamanhoFonte = 6;
    TPrestadorConfig Prestador;
    TTomadorConfig Tomador;
    bool DataCompetenciaCompleta = false;

private:
    TZUDaNFSeX* FZUDaNFSe = nullptr;
};

} // namespace kiv::fiscal::nfse
