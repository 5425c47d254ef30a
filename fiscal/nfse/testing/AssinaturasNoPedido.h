// The signatures of what reached the local municipal server, verified by xmlsec1 as they arrived: the
// documents a request carries (its message, those inside it escaped, in CDATA, in Base64 or gzip, in form
// parts or JSON texts) and each signature of a document by the Id its reference names.
#pragma once

#include "fiscal/nfse/testing/FakeServidorMunicipal.h"
#include "platform/xml/XmlDocument.h"

#include <QString>
#include <QStringList>

namespace kiv::fiscal::nfse::testing {

// The output of xmlsec1 verifying `xpath`'s signature ("--id-attr:<attr> <ns>:<element>" items in `idAttr`);
// empty when it verifies.
QString ErrosXmlsec(const QString& xml, const QString& xpathAssinatura, const QStringList& idAttr);
// The element below `n` whose Id, id or ID attribute holds `valor`, and that attribute's name.
bool ElementoPorId(const platform::xml::XmlNode& n, const QString& valor, platform::xml::XmlNode& achado, QString& atributo);
// Every signature of the document verified where it stands; one text per signature that does not verify.
// `vistas` adds the signatures found.
QStringList ErrosDasAssinaturas(const QString& documento, int* vistas = nullptr);
// The documents a request carries as it reached the town.
QStringList DocumentosDoPedido(const PedidoMunicipal& p);
// `documentos` with each of the `mensagens` (the messages the provider built) that one carries as elements inside
// the call around it taken out as the town takes it, as a document of its own: the call is no part of what was
// signed. A document with a signature outside the message is judged whole as well.
QStringList MensagensTiradasDaChamada(const QStringList& documentos, const QStringList& mensagens);
// The documents a text is or carries (a run of elements read as the content of one).
QStringList DocumentosDoTexto(const QString& texto);

} // namespace kiv::fiscal::nfse::testing
