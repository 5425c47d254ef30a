// What the transmissions do with the NF-e component, over the real one. Tests derive from it only to stand in
// for the network's own failures (a time-out) that the local authority cannot produce.
#pragma once

#include "fiscal/nfe/webservices/TNotasFiscais.h"
#include "fiscal/nfe/webservices/TZUDaNFe.h"
#include "shell/ConfiguraComponentes.h"

#include <QString>

namespace kiv::invoicing::transmissao {

class EmissorDFe {
public:
    explicit EmissorDFe(fiscal::nfe::TZUDaNFe& nfe) : m_nfe(nfe) {}
    virtual ~EmissorDFe() = default;

    [[nodiscard]] fiscal::nfe::TZUDaNFe& componente() { return m_nfe; }
    [[nodiscard]] bool temDocumento() const { return m_nfe.NotasFiscais().Count() > 0; }
    // The document the invoicing works on: the first of the list.
    [[nodiscard]] fiscal::nfe::NotaFiscal& nota() { return m_nfe.NotasFiscais().Items(0); }

    // Builds and signs the XML of the loaded documents.
    virtual void gerar() { m_nfe.NotasFiscais().GerarNFe(); }
    // The loaded documents as the authority will judge them, before anything is signed or saved: its rejection
    // rules (each naming its item), then the schema (naming the field). Empty when they may go.
    [[nodiscard]] QString confere();
    // Batch "1", no printing, synchronous, not zipped.
    virtual void enviar() { m_nfe.Enviar(QStringLiteral("1"), false, true, false); }
    // The loaded document's status at the authority.
    virtual void consultar() { m_nfe.Consultar(); }
    // The status at the authority of the document with this key, whatever is loaded (the list is emptied):
    // the code, 0 when no answer came, and the authority's text or the failure.
    struct Situacao {
        int cStat = 0;
        QString motivo;
    };
    virtual Situacao consultarChave(const QString& chave);
    // The waits between consultations block the window, as the authority's answer is awaited synchronously.
    virtual void aguardar(int ms);

    [[nodiscard]] int cStat() { return nota().NFe.procNFe.cStat; }
    [[nodiscard]] QString xMotivo() { return nota().NFe.procNFe.xMotivo; }
    // The 44 digits of the document Id without its "NFe" prefix.
    [[nodiscard]] QString chave() { return nota().NFe.infNFe.ID.mid(3, 44); }
    [[nodiscard]] int nNF() { return nota().NFe.Ide.nNF; }
    [[nodiscard]] QString xml() { return nota().XMLOriginal(); }

    // The operator's chosen certificate takes effect: the next signature and connection use it.
    void aplicaCertificado(const shell::CertificadoComponentes& c);

private:
    fiscal::nfe::TZUDaNFe& m_nfe;
};

} // namespace kiv::invoicing::transmissao
