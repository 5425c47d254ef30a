/*
 * Turns the state on record for an invoice into a yes or no on removing it, asking the authority
 * only when a send was attempted with a full key. An answer showing that the document exists there
 * is written to the send register before the caller gets its refusal. The result starts out as
 * refused, so only the two branches that set livre let the removal go ahead.
 */
#include "invoicing/transmissao/LiberaRemocao.h"

#include "invoicing/transmissao/EmissorDFe.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace kiv::invoicing::transmissao {

namespace {

constexpr int kNaoConsta = 217;  // the authority holds no document with the key

bool denegada(int c) { return c == 110 || c == 205 || c == 301 || c == 302 || c == 303; }

// The authority's outcome written on the invoice's first row (or a row of its own), as a send would have.
void registra(platform::db::Connection& conn, int idNfSaida, const DocumentoNota& doc, int cStat, int idUsuario)
{
    platform::db::Transaction t(conn);
    RegistroEnvios envios(conn);
    const DataHora agora = dataHoraServidor(conn);
    // An existing first row is updated in place and keeps its number; without one, an empty row is
    // filled and inserted.
    LinhaEnvio l = envios.primeira(idNfSaida).value_or(LinhaEnvio {});
    l.idNfSaida = idNfSaida;
    if (!l.nnf)
        l.nnf = doc.nnf;
    l.chave = doc.chave;
    l.cstat = QString::number(cStat);
    // A cancelled document also gets the authorised status on this row, with its real code in
    // cstat; the second row, written in the same transaction without the XML, carries the
    // cancellation.
    l.status = QString::fromUtf8(denegada(cStat) ? kStatusDenegada : kStatusAutorizada);
    l.data = agora.data;
    l.hora = agora.hora;
    l.idUsuario = idUsuario;
    if (l.id)
        envios.atualiza(l);
    else
        l.id = envios.insere(l);
    if (fiscal::nfe::TZUDaNFe::CstatCancelada(cStat)) {
        LinhaEnvio c = l;
        c.status = QString::fromUtf8(kStatusCancelada);
        c.xml.clear();
        (void)envios.insere(c);
    }
    t.commit();
}

} // namespace

LiberacaoRemocao liberaRemocao(platform::db::Connection& conn, EmissorDFe& emissor, int idNfSaida, int idUsuario)
{
    LiberacaoRemocao r;
    const DocumentoNota doc = RegistroEnvios(conn).documento(idNfSaida);
    r.estado = doc.estado;
    if (doc.estado == EstadoDocumento::SemEnvio || (doc.estado == EstadoDocumento::Tentado && doc.chave.size() != 44)) {
        r.livre = true;
        return r;
    }
    // A settled state is refused on the record alone, without a query and with an empty message,
    // so the caller has to go by estado.
    if (doc.estado != EstadoDocumento::Tentado)
        return r;
    r.consultada = true;
    const EmissorDFe::Situacao s = emissor.consultarChave(doc.chave);
    if (s.cStat == kNaoConsta) {
        r.livre = true;
        return r;
    }
    const bool cancelada = fiscal::nfe::TZUDaNFe::CstatCancelada(s.cStat);
    if (fiscal::nfe::TZUDaNFe::CstatProcessado(s.cStat) || cancelada || denegada(s.cStat)) {
        registra(conn, idNfSaida, doc, s.cStat, idUsuario);
        r.estado = cancelada           ? EstadoDocumento::Cancelado
                   : denegada(s.cStat) ? EstadoDocumento::Denegado
                                       : EstadoDocumento::Autorizado;
        r.mensagem = QStringLiteral("A nota %1 consta na SEFAZ (%2 - %3): a situação foi registrada na nota, que não pode "
                                    "ser excluída nem transmitida de novo")
                         .arg(doc.nnf.value_or(0))
                         .arg(s.cStat)
                         .arg(s.motivo);
        return r;
    }
    // With no conclusive answer the state stays an attempt and nothing is recorded, so a later
    // call asks again. A zero cStat leaves only the reason in the brackets.
    r.mensagem = QStringLiteral("Não foi possível confirmar na SEFAZ que a nota %1 não foi autorizada (%2). A nota não foi "
                                "excluída; tente novamente quando a SEFAZ responder")
                     .arg(doc.nnf.value_or(0))
                     .arg(s.cStat ? QStringLiteral("%1 - %2").arg(s.cStat).arg(s.motivo) : s.motivo);
    return r;
}

} // namespace kiv::invoicing::transmissao
