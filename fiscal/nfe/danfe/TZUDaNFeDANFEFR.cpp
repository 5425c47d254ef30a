/*
 * Prints and exports the page DANFE, the DANFCe, events and number voiding by handing the request
 * to the printer's own report engine. The page printer adds loops: with a null note it selects one
 * document or event after another through a one-based index in the base class, which the engine
 * reads while preparing. The exports to a file copy the engine's resulting path into m_arquivoPDF,
 * so after a loop it names the last file. The receipt printer and the stream exports make a single
 * call and leave the selection as they find it.
 */
#include "fiscal/nfe/danfe/TZUDaNFeDANFEFR.h"

#include "fiscal/nfe/webservices/TNotasFiscais.h"

namespace kiv::fiscal::nfe {

namespace {

// Throws instead of handing on a null link, so callers can use the reference unchecked.
TZUDaNFe& componente(TZUDaDFeDANFeReport& r)
{
    if (!r.ZUDaNFe())
        throw EZUDaNFeDANFEFR(QStringLiteral("Propriedade ZUDaNFe não assinalada."));
    return *r.ZUDaNFe();
}

// Called before a loop starts: an empty event list would otherwise print nothing and report no
// error.
int eventos(TZUDaDFeDANFeReport& r)
{
    TZUDaNFe& c = componente(r);
    if (c.EventoNFe().Evento.isEmpty())
        throw EZUDaNFeDANFEFR(QStringLiteral("Evento não foi assinalado."));
    return int(c.EventoNFe().Evento.size());
}

// The document selection is put back after a loop, so a later print is not steered by this one.
struct GuardaIndice {
    // A reference to the owner's own field; the destructor writes the old value back also when the
    // engine throws in the middle of a loop.
    int& indice;
    int valor;
    explicit GuardaIndice(int& i) : indice(i), valor(i) {}
    ~GuardaIndice() { indice = valor; }
};

} // namespace

TZUDaNFeDANFEFR::~TZUDaNFeDANFEFR() = default;

void TZUDaNFeDANFEFR::ImprimirDANFE(const TNFe* NFE) { FEngine->ImprimirDANFE(NFE); }
void TZUDaNFeDANFEFR::ImprimirDANFEResumido(const TNFe* NFE) { FEngine->ImprimirDANFEResumido(NFE); }
void TZUDaNFeDANFEFR::ImprimirINUTILIZACAO(const TNFe* NFE) { FEngine->ImprimirINUTILIZACAO(NFE); }
void TZUDaNFeDANFEFR::ImprimirDANFEPDF(QIODevice& AStream, const TNFe* ANFe) { FEngine->ImprimirDANFEPDF(ANFe, &AStream); }
void TZUDaNFeDANFEFR::ImprimirEVENTOPDF(QIODevice& AStream, const TNFe* ANFe) { FEngine->ImprimirEVENTOPDF(ANFe, &AStream); }
void TZUDaNFeDANFEFR::ImprimirINUTILIZACAOPDF(QIODevice& AStream, const TNFe* ANFe)
{
    FEngine->ImprimirINUTILIZACAOPDF(ANFe, &AStream);
}

// One file per document.
void TZUDaNFeDANFEFR::ImprimirDANFEPDF(const TNFe* NFE)
{
    if (NFE) {
        FEngine->ImprimirDANFEPDF(NFE);
        m_arquivoPDF = FEngine->ArquivoExportado();
        return;
    }
    auto& notas = componente(*this).NotasFiscais();
    GuardaIndice guarda(FIndexImpressaoIndividual);
    // One-based, since zero or less means the whole list to PrepareReport. With three notes the
    // engine runs for 1, 2 and 3.
    for (int i = 1; i <= notas.Count(); ++i) {
        FIndexImpressaoIndividual = i;
        FEngine->ImprimirDANFEPDF(nullptr);
        m_arquivoPDF = FEngine->ArquivoExportado();
    }
}

// Each event is a report of its own, with its document's tables or, when its document is not in the list, none.
void TZUDaNFeDANFEFR::ImprimirEVENTO(const TNFe* NFE)
{
    GuardaIndice guarda(FIndexImpressaoEventosIndividual);
    if (NFE) {
        // A call with a note prints the first event alone, and the guard then puts the selection
        // back.
        FIndexImpressaoEventosIndividual = 1;
        FEngine->ImprimirEVENTO(NFE);
        return;
    }
    const int n = eventos(*this);
    for (int i = 1; i <= n; ++i) {
        FIndexImpressaoEventosIndividual = i;
        FEngine->ImprimirEVENTO(nullptr);
    }
}

void TZUDaNFeDANFEFR::ImprimirEVENTOPDF(const TNFe* NFE)
{
    if (NFE) {
        FIndexImpressaoEventosIndividual = 1;
        FEngine->ImprimirEVENTOPDF(NFE);
        m_arquivoPDF = FEngine->ArquivoExportado();
    } else {
        const int n = eventos(*this);
        for (int i = 1; i <= n; ++i) {
            FIndexImpressaoEventosIndividual = i;
            FEngine->ImprimirEVENTOPDF(nullptr);
            m_arquivoPDF = FEngine->ArquivoExportado();
        }
    }
    // Zero is no selection; the engine then takes event 1.
    FIndexImpressaoEventosIndividual = 0;
}

void TZUDaNFeDANFEFR::ImprimirINUTILIZACAOPDF(const TNFe* NFE)
{
    FEngine->ImprimirINUTILIZACAOPDF(NFE);
    m_arquivoPDF = FEngine->ArquivoExportado();
}

TZUDaNFeDANFCEFR::~TZUDaNFeDANFCEFR() = default;

void TZUDaNFeDANFCEFR::ImprimirDANFE(const TNFe* NFE) { FEngine->ImprimirDANFE(NFE); }
void TZUDaNFeDANFCEFR::ImprimirDANFEResumido(const TNFe* NFE) { FEngine->ImprimirDANFEResumido(NFE); }
void TZUDaNFeDANFCEFR::ImprimirEVENTO(const TNFe* NFE) { FEngine->ImprimirEVENTO(NFE); }
void TZUDaNFeDANFCEFR::ImprimirINUTILIZACAO(const TNFe* NFE) { FEngine->ImprimirINUTILIZACAO(NFE); }

// With a null note this is one export: a selection of zero or less puts the listed documents
// together in a single file.
void TZUDaNFeDANFCEFR::ImprimirDANFEPDF(const TNFe* NFE)
{
    FEngine->ImprimirDANFEPDF(NFE);
    m_arquivoPDF = FEngine->ArquivoExportado();
}
void TZUDaNFeDANFCEFR::ImprimirEVENTOPDF(const TNFe* NFE)
{
    FEngine->ImprimirEVENTOPDF(NFE);
    m_arquivoPDF = FEngine->ArquivoExportado();
}
void TZUDaNFeDANFCEFR::ImprimirINUTILIZACAOPDF(const TNFe* NFE)
{
    FEngine->ImprimirINUTILIZACAOPDF(NFE);
    m_arquivoPDF = FEngine->ArquivoExportado();
}
void TZUDaNFeDANFCEFR::ImprimirDANFEPDF(QIODevice& AStream, const TNFe* ANFe) { FEngine->ImprimirDANFEPDF(ANFe, &AStream); }
void TZUDaNFeDANFCEFR::ImprimirEVENTOPDF(QIODevice& AStream, const TNFe* ANFe) { FEngine->ImprimirEVENTOPDF(ANFe, &AStream); }
void TZUDaNFeDANFCEFR::ImprimirINUTILIZACAOPDF(QIODevice& AStream, const TNFe* ANFe)
{
    FEngine->ImprimirINUTILIZACAOPDF(ANFe, &AStream);
}

} // namespace kiv::fiscal::nfe
