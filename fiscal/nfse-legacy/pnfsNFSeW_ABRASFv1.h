// The RPS of the ABRASF version 1 layout family and its providers' bends.
#pragma once

#include "fiscal/nfse-legacy/pnfsNFSeW.h"

namespace kiv::fiscal::nfselegado {

class TNFSeW_ABRASFv1 : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    QString ObterNomeArquivo() override { return NomeArquivoPeloId(); }
    bool GerarXml() override;

protected:
    const char* NomeClasse() const override { return "TNFSeW_ABRASFv1"; }

private:
    void GerarIdentificacaoRPS();
    void GerarValoresServico();
    void GerarServicoValores();
    void GerarPrestador();
    void GerarTomador();
    void GerarIntermediarioServico();
    void GerarConstrucaoCivil();
    void GerarCondicaoPagamento();
};

} // namespace kiv::fiscal::nfselegado
