// What the NF-e component and its document list call on the printer linked to them. Header only, so the
// component can hold a printer without linking the printers (which themselves link the component).
#pragma once

#include "fiscal/base/DFeEnums.h"

#include <QIODevice>
#include <QString>

namespace kiv::fiscal::nfe {

class TNFe;
class TZUDaNFe;

class NFeImpressoraDANFe {
public:
    virtual ~NFeImpressoraDANFe() = default;
    // The link is kept both ways: setting either side sets the other, and a printer or component that goes away
    // clears the other's link.
    [[nodiscard]] virtual TZUDaNFe* ZUDaNFe() const = 0;
    virtual void SetZUDaNFe(TZUDaNFe* Value) = 0;
    [[nodiscard]] virtual TZUDaTipoImpressao TipoDANFE() const = 0;
    [[nodiscard]] virtual QString ClassName() const = 0;
    // A null document: every document of the linked component.
    virtual void ImprimirDANFE(const TNFe* ANFe = nullptr) = 0;
    virtual void ImprimirDANFECancelado(const TNFe* ANFe = nullptr) = 0;
    virtual void ImprimirDANFEResumido(const TNFe* ANFe = nullptr) = 0;
    virtual void ImprimirDANFEPDF(const TNFe* ANFe = nullptr) = 0;
    virtual void ImprimirDANFEPDF(QIODevice& AStream, const TNFe* ANFe = nullptr) = 0;
    virtual void ImprimirDANFEResumidoPDF(const TNFe* ANFe = nullptr) = 0;
    virtual void ImprimirDANFEResumidoPDF(QIODevice& AStream, const TNFe* ANFe = nullptr) = 0;
    virtual void ImprimirEVENTO(const TNFe* ANFe = nullptr) = 0;
    virtual void ImprimirEVENTOPDF(const TNFe* ANFe = nullptr) = 0;
    virtual void ImprimirEVENTOPDF(QIODevice& AStream, const TNFe* ANFe = nullptr) = 0;
    virtual void ImprimirINUTILIZACAO(const TNFe* ANFe = nullptr) = 0;
    virtual void ImprimirINUTILIZACAOPDF(const TNFe* ANFe = nullptr) = 0;
    virtual void ImprimirINUTILIZACAOPDF(QIODevice& AStream, const TNFe* ANFe = nullptr) = 0;
    // Position (from 1) of the document the next individual PDF holds; 0 or less: all.
    virtual void SelecionarDocumento(int posicao) = 0;
    [[nodiscard]] virtual QString ArquivoPDFGerado() const = 0;
};

} // namespace kiv::fiscal::nfe
