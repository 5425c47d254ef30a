// The Agili RPS, versions 1.00 and 2.00 (one writer; `VersaoNFSe` chooses).
#pragma once

#include "fiscal/nfse-legacy/pnfsNFSeW.h"

namespace kiv::fiscal::nfselegado {

class TNFSeW_Agili : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    QString ObterNomeArquivo() override { return NomeArquivoPeloId(); }
    bool GerarXml() override;
    // The CNAE laid into the version's mask when it has seven digits, else its bare digits.
    [[nodiscard]] QString FormatarCnae(const QString& cnae) const;

protected:
    const char* NomeClasse() const override { return "TNFSeW_Agili"; }

private:
    [[nodiscard]] bool v100() const { return VersaoNFSe == TVersaoNFSe::ve100; }
    void GerarIdentificacaoPrestador();
    void GerarRps();
    void GerarTomador();
    void GerarEnderecoTomador();
    void GerarIntermediario();
    void GerarValores();
    void GerarListaServico();
    void GerarCpfCnpj(const char* id, const QString& documento);
    // The issuer's IBGE code as a number; one that is not is named in the alerts (0 then).
    int MunicipioPrestador();
    int m_municipio = 0;
};

namespace pnfsNFSeW_Agili {
QString TipoRPSToStr(TnfseTipoRPS v);
QString SimNaoToStr(TnfseSimNao v);
QString RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao v);
QString ExigibilidadeISSToStr(TnfseExigibilidadeISS v);
QString ResponsavelRetencaoToStr(TnfseResponsavelRetencao v);
// The federal list item of a service item: 1401 gives "14.01", 0702 "7.02", 7 "7".
QString CodigoItem(const QString& codLCServ);
} // namespace pnfsNFSeW_Agili

} // namespace kiv::fiscal::nfselegado
