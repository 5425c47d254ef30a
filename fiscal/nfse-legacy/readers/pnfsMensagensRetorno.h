// The message steps the readers of the municipalities' answers share: a layout's list read one way
// whichever answer (sending, situation, cancellation) carries it. Each message goes through the reader's
// own `nova(codigo, texto, correcao)`, so it lands in that answer's list.
#pragma once

#include "fiscal/nfse-legacy/readers/pnfsCancNfseResposta.h"

#include <QList>

namespace kiv::fiscal::nfselegado {

// A message appended to an answer's list, the list's own item returned for the rest of its fields.
template <class Item>
Item& AcrescentaMensagem(QList<Item>& lista, const QString& codigo, const QString& texto, const QString& correcao)
{
    Item i;
    i.Codigo = codigo;
    i.Mensagem = texto;
    i.Correcao = correcao;
    lista.append(i);
    return lista.last();
}

// An answer as its reader reads it: without the prefixes, xml:lang (but Curitiba's) and namespaces. The clean-ups
// parse and write the answer again; they never edit its contents.
QString RespostaPreparada(const QString& resposta, TnfseProvedor provedor);

// The reader's own time where it was given one, else the clock's, as a day count.
TDataHora AgoraOuRelogio(TDataHora agora);

// Why an answer is no document: empty, or the parser's message.
QString MotivoRespostaInvalida(const TLeitorXml& leitor);

// Every `tag` of `nivel` as a message of its Codigo, Mensagem and Correcao; how many there were.
template <class Nova>
int MensagensRetorno(TLeitorXml& l, int nivel, const QString& tag, Nova&& nova)
{
    int k = 1;
    for (; l.rExtrai(nivel, tag, k); ++k)
        nova(l.rStr(QStringLiteral("Codigo")), l.rStr(QStringLiteral("Mensagem")), l.rStr(QStringLiteral("Correcao")));
    return k - 1;
}

// The current group as a message (Codigo, Mensagem, Correcao) with the RPS it names.
TMsgRetornoCancCollectionItem& MensagemComRps(TLeitorXml& l, const NovaMensagem& nova);

// Equiplano's "mensagemRetorno": its errors, then its alerts.
void MensagensEquiplano(TLeitorXml& l, const NovaMensagem& nova);

// CONAM's "Messages" inside the root already found: each "Message" by its Id and Description.
void MensagensConam(TLeitorXml& l, const NovaMensagem& nova);

// EL's "mensagens" ("cccc - mensagem"): the code is the first four characters, the message what follows
// the separator; the first one without a message ends the list.
void MensagensEL(TLeitorXml& l, const NovaMensagem& nova);

// GeisWeb's "Msg" items of `nivel`: the code in "Erro", the text in "Status".
void MensagensGeisWeb(TLeitorXml& l, int nivel, const NovaMensagem& nova);

// GIAP's "messages" of one note: code and text are attributes, the correction what follows the last ':'.
void MensagensGiap(const platform::xml::XmlNode& nota, const NovaMensagem& nova);

// GIAP's "nfeResposta": `nota(aceita)` for each "notaFiscal", its group current, then a refused one's messages;
// false without the root, else whether the last note was accepted ("statusEmissao" 200).
template <class Nota>
bool NotasGiap(TLeitorXml& l, const NovaMensagem& nova, Nota&& nota)
{
    if (!l.rExtrai(1, QStringLiteral("nfeResposta")))
        return false;
    bool aceita = false;
    for (int k = 1; l.rExtrai(2, QStringLiteral("notaFiscal"), k); ++k) {
        const platform::xml::XmlNode grupo = l.Grupo();
        aceita = l.rStr(QStringLiteral("statusEmissao")) == QLatin1String("200");
        nota(aceita);
        if (!aceita)
            MensagensGiap(grupo, nova);
    }
    return aceita;
}

// The note's and the RPS's keys inside the k-th `tag` of `nivel`; `numero` names the note's number.
void ChavesNFeRPS(TLeitorXml& l, int nivel, const QString& tag, int k, TChaveNFeRPS& c, const char* numero);

// The SP layout's alerts, then its errors, at level 2 of the root already found, each with its keys.
void MensagensSP(TLeitorXml& l, const NovaMensagem& nova);

// Infisc's reasons: a code only for the "Error" ones, the digits of their first word.
QString CodigoMotivoInfisc(const QString& motivo);

// Infisc's refusal of a whole request ("sit" 200): its reason with the CNPJ and the time it names.
void MensagemRecusaInfisc(TLeitorXml& l, const NovaMensagem& nova);

// SP's "InformacoesLote", the group already found; `quantidade` names the count of notes as that answer has it.
void InformacoesLoteSP(TLeitorXml& l, TInformacoesLote& i, const char* quantidade);

} // namespace kiv::fiscal::nfselegado
