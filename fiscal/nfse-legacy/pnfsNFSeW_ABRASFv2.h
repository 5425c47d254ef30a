// The RPS of the ABRASF version 2 layout family: one declaration of service, bent by each provider.
#pragma once

#include "fiscal/nfse-legacy/pnfsNFSeW.h"

namespace kiv::fiscal::nfselegado {

class TNFSeW_ABRASFv2 : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    QString ObterNomeArquivo() override { return NomeArquivoPeloId(); }
    bool GerarXml() override;

protected:
    const char* NomeClasse() const override { return "TNFSeW_ABRASFv2"; }

private:
    void GerarInfDeclaracaoPrestacaoServico();
    void GerarIdentificacaoRps();
    void GerarCompetencia();
    void GerarServico();
    void GerarListaServicos();
    void GerarListaItensServico();
    void GerarValoresServico();
    void GerarPrestador();
    void GerarTomador();
    void GerarEnderecoExterior();
    void GerarIntermediario();
    void GerarConstrucaoCivil();

    void GerarId();
    QString AberturaDeclaracao() const;
    QString AberturaRps() const;
    // ` <Identificador>="<valor>"`, or nothing when the writer has no attribute name.
    QString ComId(const QString& valor) const;
    QString Discriminacao(const QString& texto) const;
    // The town's code of the service (not of the issuer), on which several bends turn.
    bool MunicipioServico(const char* codigo) const;
};

} // namespace kiv::fiscal::nfselegado
