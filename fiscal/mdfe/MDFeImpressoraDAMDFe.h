// What the MDF-e component and its manifest list call on the DAMDFE printer linked to them. Header only, so the
// component can hold a printer without linking the printers (which themselves link the component).
#pragma once

#include <QIODevice>
#include <QString>

namespace kiv::fiscal::mdfe {

class TMDFe;
class TZUDaMDFe;

class MDFeImpressoraDAMDFe {
public:
    virtual ~MDFeImpressoraDAMDFe() = default;
    // The link is kept both ways: setting either side sets the other, and a printer or component that goes away
    // clears the other's link.
    [[nodiscard]] virtual TZUDaMDFe* ZUDaMDFe() const = 0;
    virtual void SetZUDaMDFe(TZUDaMDFe* Value) = 0;
    // A null record: every manifest of the linked component.
    virtual void ImprimirDAMDFe(const TMDFe* AMDFe = nullptr) = 0;
    // Writes "<key>-mdfe.pdf" into PastaPDF() (when no document name is set) and leaves its name in ArquivoPDF().
    virtual void ImprimirDAMDFePDF(const TMDFe* AMDFe = nullptr) = 0;
    virtual void ImprimirDAMDFePDF(QIODevice& AStream, const TMDFe* AMDFe = nullptr) = 0;
    // The events held by the linked component's event request.
    virtual void ImprimirEVENTO(const TMDFe* AMDFe = nullptr) = 0;
    virtual void ImprimirEVENTOPDF(const TMDFe* AMDFe = nullptr) = 0;
    virtual void ImprimirEVENTOPDF(QIODevice& AStream, const TMDFe* AMDFe = nullptr) = 0;
    // The folder the PDF files go to, with its trailing separator.
    [[nodiscard]] virtual QString PastaPDF() const = 0;
    // The last PDF file written.
    [[nodiscard]] virtual QString ArquivoPDF() const = 0;
};

} // namespace kiv::fiscal::mdfe
