// Clean-up of a municipality's reply before it is read, the service-list file beside the program and the
// key of a service invoice. The reply is parsed and written again, never edited as text: contents stay
// as the municipality sent them.
#pragma once

#include "fiscal/nfse-legacy/pnfsConversao.h"

#include <QString>

namespace kiv::fiscal::nfselegado::pnfsConversao {

// Each clean-up answers the rewritten document; a text that does not parse comes back unchanged with
// the parser's message in `erro` (empty when it parsed).

// Element names lose the prefixes the replies use ("ns1:" … "tipos:"); declarations and attributes stay.
// For proNFSeBrasil, proSigCorp and proMegaSoft a CDATA section holding a document becomes that
// document's elements; for proGoverna element names lose "tc" and "ts"; for proEgoverneISS a text
// written "http//" reads "https://".
QString RemovePrefixosXml(const QString& xml, TnfseProvedor provedor, QString* erro = nullptr);
// The known default-namespace declarations of the ABRASF, ISSNet and FISS-LEX schemas, and xmlns="".
QString RemoveNamespacesXml(const QString& xml, QString* erro = nullptr);
QString RemoveXmlLang(const QString& xml, TnfseProvedor provedor, QString* erro = nullptr); // xml:lang="pt-BR"
// Blanks and carriage returns at the two ends of every text between tags; line feeds stay.
QString RemoveEspacosEntreTags(const QString& xml, QString* erro = nullptr);
// "1" when the reply has a "Cidade" element, else "2".
QString LayoutRetornoPorTagCidade(const QString& xml);

// The description of a service code from "TabServicos.txt" in `pasta` (the program's folder when empty):
// the first line whose first field is the whole code gives the rest of the line, trimmed.
QString ItemListaServicoToDescricaoArquivo(const QString& codigo, const QString& pasta = QString());

// State (2), YYMM of the issue date (4), the CNPJ, model (2) and number (15), with no separators. A
// value wider than its field, or negative, gives the empty text: a key is never cut.
QString MontaChaveNFSe(int cUF, const QString& cnpj, int modelo, double dataEmissao, qint64 numero);

} // namespace kiv::fiscal::nfselegado::pnfsConversao
