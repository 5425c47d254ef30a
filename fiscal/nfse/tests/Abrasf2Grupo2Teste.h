// What the towns of the second group of ABRASF version 2 answer (the NFS-e 301 of RPS 7, a refusal with two
// messages, a cancellation) and the reply lost after the town recorded the RPS, shared by their suites.
#pragma once

#include "fiscal/nfse/tests/CidadesTeste.h"

namespace kiv::fiscal::nfse::teste {

inline const QString kNs = QStringLiteral("http://www.abrasf.org.br/nfse.xsd");

// The NFS-e 301 of RPS 7, its description with an HTML-named letter as some towns write it.
QString notaDaCidade();
// `raiz` holding the list with that NFS-e.
QString comNota(const char* raiz);
// `raiz` holding two messages of the town (E4 with its correction, E5).
QString recusa(const char* raiz);
QString cancelada();
// The text between the start and the end tag of the message's document element (after any declaration).
QString EntreAsTags(const QString& mensagem);
// The reply of `recusa` read: a failure with both messages in order, the first with its correction.
void ConferirRecusa(const TNFSeWebserviceResponse& e);
// The standard call's answer: the operation's response holding the reply escaped in outputXML.
QString padrao(const char* operacao, const QString& resposta);
// The standard call's body: %1 the message, %2 the header.
QString corpoPadrao(const char* operacao, const char* prefixo = "nfse");
// The town took the call and its answer never came (the service held it past the time-out): the query by
// RPS, answered with `consulta`, adopts the note, and the call is not made again.
void RespostaPerdida(Bancada& b, const char* servico, const QString& consulta);
// The batch of the note of RPS 7 sent to `servico`, answered with `resposta` holding NFS-e 301: no error, the
// town's description read into the note.
const TNFSeEmiteResponse& EmitidaPelaCidade(Bancada& b, const char* servico, const QString& resposta);
// What xmlsec1 says of the signatures of the batch's RPS (on InfDeclaracaoPrestacaoServico by "Id"); empty
// when they verify.
std::string ErrosAssinaturaDosRps(const QString& lote);
// The cancellation `pedido` answered with `resposta` goes as `cancelar` and carries a valid signature where the
// city signs; then the lost reply of `envio` resolved by the query by RPS answered with `consulta`, sent as
// `porRps`; no secret in the saved files.
void CancelamentoERespostaPerdida(Bancada& b, const Cidade& c, TInfCancelamento pedido, const Chamada& cancelar,
                                  const QString& resposta, const char* envio, const Chamada& porRps,
                                  const QString& consulta);

} // namespace kiv::fiscal::nfse::teste
