// The service invoice in every form it takes (RPS or DPS before issue, the issued NFS-e, the mirror copy):
// what the screens fill, every writer reads and every reader fills. Its groups are TNFSeGrupos.h.
#pragma once

#include "fiscal/nfse/TNFSeGrupos.h"

namespace kiv::fiscal::nfse {

// The name reading gives a customer the document does not name (for the printed form); a writer takes
// a customer with that name and nothing else for no customer, so a document gains none on a round trip.
[[nodiscard]] inline QString TomadorNaoIdentificado() { return QStringLiteral("Tomador Não Identificado"); }

// A code as read: one the table does not know is kept as written (in `original`, the value left at its
// "none" member) instead of refusing the document, and written back as it was.
template <class E>
inline void LerCodigoConhecido(const QString& texto, E& valor, QString& original, bool (*tentar)(const QString&, E&),
                               E nenhum)
{
    original.clear();
    if (!tentar(texto, valor)) {
        valor = nenhum;
        original = texto;
    }
}
template <class E>
[[nodiscard]] inline QString CodigoConhecido(E valor, const QString& original, QString (*texto)(E), E nenhum)
{
    return valor == nenhum && !original.isEmpty() ? original : texto(valor);
}

// The IBS/CBS situation code and the presumed-credit code, each kept as read.
inline void LerCSTIBSCBS(const QString& texto, TCSTIBSCBS& cst, QString& original)
{
    LerCodigoConhecido(texto, cst, original, &TryStrToCSTIBSCBS, TCSTIBSCBS::cstNenhum);
}
[[nodiscard]] inline QString CodigoCSTIBSCBS(TCSTIBSCBS cst, const QString& original)
{
    return CodigoConhecido(cst, original, &CSTIBSCBSToStr, TCSTIBSCBS::cstNenhum);
}
inline void LerCCredPres(const QString& texto, TcCredPres& c, QString& original)
{
    LerCodigoConhecido(texto, c, original, &TryStrToCCredPres, TcCredPres::cpNenhum);
}
[[nodiscard]] inline QString CodigoCCredPres(TcCredPres c, const QString& original)
{
    return CodigoConhecido(c, original, &CCredPresToStr, TcCredPres::cpNenhum);
}

class TNFSe : public TNFSeGrupos {
public:
    TNFSe() { Clear(); }

    // Readies the record for the next document: the number, dates, flags and the lists of items,
    // deductions, instalments, rooms, e-mails, expenses and generic fields. Parties, service data, the
    // IBS/CBS groups, IdentificacaoRps' number and series and the other lists keep what they hold:
    // readers overwrite what they read.
    void Clear();

    // The public address of the issued note from the template of the environment (`Ambiente` 0 is
    // production), its placeholders filled from the parameters and, where a parameter is empty, from
    // the record. Empty without parameters.
    [[nodiscard]] QString LinkNFSe(const TLinkNFSeParam* LinkNFSeParam) const;
};

} // namespace kiv::fiscal::nfse
