// The Giap "notaFiscal" document: provider and place of service, customer, one service item.
#pragma once

#include "fiscal/nfse-legacy/pnfsNFSeW.h"

namespace kiv::fiscal::nfselegado {

class TNFSeW_Giap : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    QString ObterNomeArquivo() override { return NomeArquivoPeloId(); }
    bool GerarXml() override;

protected:
    const char* NomeClasse() const override { return "TNFSeW_Giap"; }

private:
    void GerarCorpoNota();
    void GerarDadosPrestadorServico();
    void GerarDadosTomador();
    void GerarDetalheServico();
    void GerarItem();
    void Texto(const char* tag, int max, const QString& valor, int min = 1);
    void Valor(const char* tag, const Moeda& valor, int max);
};

} // namespace kiv::fiscal::nfselegado
