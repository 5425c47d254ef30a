// The Infisc NFS-e document, in its versions "1.00" and "1.1".
#pragma once

#include "fiscal/nfse-legacy/pnfsNFSeW.h"

namespace kiv::fiscal::nfselegado {

class TNFSeW_Infisc : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    QString ObterNomeArquivo() override { return NomeArquivoPeloId(); }
    bool GerarXml() override;

protected:
    const char* NomeClasse() const override { return "TNFSeW_Infisc"; }

private:
    void GerarIdentificacao(bool v11);
    void GerarPrestador(bool v11);
    void GerarTomador(bool v11);
    void GerarObra();
    void GerarTransportadora();
    void GerarItens(bool v11);
    void GerarRetencoesDoItem(const TItemServicoCollectionItem& item, bool v11);
    void GerarDespesas();
    void GerarTotais(bool v11);
    void GerarParcelas(bool v11);
    void GerarInformacoes(bool v11);

    // A text element; `min` 0 where a valid document may leave it empty.
    void Texto(const char* tag, int max, const QString& valor, int ocorrencia = 1, int min = 1);
    void Valor(const char* tag, const Moeda& valor, int ocorrencia);

    // Running sums of the items' ISS bases and amounts, for the totals of one document; kept exact.
    Moeda FdTotBCISS;
    Moeda FdTotISS;
};

} // namespace kiv::fiscal::nfselegado
