// What the ISSDSF and Siat readers share: their flat layouts code the operation and the taxation as
// letters, give municipalities as TOM codes and list items and deductions the same way.
#pragma once

#include "fiscal/nfse-legacy/pnfsNFSe.h"
#include "fiscal/nfse-legacy/readers/pnfsLeitorXml.h"

namespace kiv::fiscal::nfselegado::pnfsISSDSF {

// "N" normal, "C" cancelled; any other text normal.
TnfseStatusRPS Status(const QString& s);
// "A" normal, "R" withheld; any other text normal. The RPS and the NFS-e read it alike.
TnfseSituacaoTributaria Recolhimento(const QString& s);
// The TOM code as an IBGE code; "-1" for a code no table holds, also for one that is not a number.
QString TomParaIbge(const QString& tom);
// The enumerations decided by the operation (O) and taxation (T) letters, both upper case. The RPS
// decides the nature of the operation by the letters; the NFS-e by where the service was rendered.
void Derivados(TNFSe& n, const QString& O, const QString& T, bool nfse);
// Every "Item" of the document (sought in the whole text), its total added to the services' value.
void Itens(TLeitorXml& l, TNFSe& n);
void Deducoes(TLeitorXml& l, TNFSe& n);
// The rows the RPS and the NFS-e share; `nfse` chooses where the two differ.
void Compartilhados(TLeitorXml& l, TNFSe& n, bool nfse);
// The note of a "Notas", "Nota" or "ConsultaNFSe" reply, without its totals; false when the reply has none.
bool Nota(TLeitorXml& l, TNFSe& n);
// The ISS from the rate when the document gives none, the net value and the base, alike for the RPS
// and the NFS-e.
void Totais(TNFSe& n);

} // namespace kiv::fiscal::nfselegado::pnfsISSDSF
