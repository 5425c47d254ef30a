// What the NFS-e component and its notes call on the DANFSe printer linked to them. Header only, so the
// component holds a printer without linking the printers (which link the component).
#pragma once

#include "fiscal/nfse/ZUDaNFSeXConversao.h"

#include <QIODevice>
#include <QString>

namespace kiv::fiscal::nfse {

class TNFSe;
class TZUDaNFSeX;

class NFSeImpressoraDANFSe {
public:
    virtual ~NFSeImpressoraDANFSe() = default;
    // The link is kept both ways: setting either side sets the other; a printer that goes away tells
    // the component (TZUDaNFSeX::DANFSeRemovida) and a component that goes away clears the printer's.
    [[nodiscard]] virtual TZUDaNFSeX* ZUDaNFSe() const = 0;
    virtual void SetZUDaNFSe(TZUDaNFSeX* Value) = 0;
    virtual void SetProvedor(TnfseProvedor Value) = 0;
    virtual void SetProducao(TnfseSimNao Value) = 0;
    // A null record: every note of the linked component.
    virtual void ImprimirDANFSe(const TNFSe* NFSe = nullptr) = 0;
    virtual void ImprimirDANFSePDF(const TNFSe* NFSe = nullptr) = 0;
    virtual void ImprimirDANFSePDF(QIODevice& AStream, const TNFSe* NFSe = nullptr) = 0;
    // The file the last PDF export wrote.
    [[nodiscard]] virtual QString ArquivoPDF() const = 0;
};

} // namespace kiv::fiscal::nfse
