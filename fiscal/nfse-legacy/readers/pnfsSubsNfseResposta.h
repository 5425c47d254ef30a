// The municipality's answer to the substitution of an NFS-e: its messages and the note that replaces it.
#pragma once

#include "fiscal/nfse-legacy/pnfsNFSe.h"
#include "fiscal/nfse-legacy/readers/pnfsLeitorXml.h"

#include <QList>

namespace kiv::fiscal::nfselegado {

struct TMsgRetornoSubsCollectionItem {
    QString Codigo;
    QString Mensagem;
    QString Correcao;
};
using TMsgRetornoSubsCollection = QList<TMsgRetornoSubsCollectionItem>;

struct TNotaSubstituidoraCollectionItem {
    QString NumeroNota;
    QString CodigoVerficacao;
    QString InscricaoMunicipalPrestador;
};
using TNotaSubstituidoraCollection = QList<TNotaSubstituidoraCollectionItem>;

class TretSubsNFSe {
public:
    TLeitorXml Leitor;
    TMsgRetornoSubsCollection MsgRetorno;
    TNotaSubstituidoraCollection NotaSubstituidora;
    TnfseProvedor Provedor = TnfseProvedor::proNenhum;

    // The answer's text (already taken out of its envelope); set Provedor first.
    void setArquivo(const QString& resposta);
    // One message per message of the town, the replacing note when the answer holds it. False for the
    // layouts without a substitution answer, and for an answer that is no document (its reason a message);
    // nothing is raised. The lists are never emptied: one object serves one answer.
    bool LerXml();

private:
    TMsgRetornoSubsCollectionItem& Mensagem(const QString& codigo, const QString& texto, const QString& correcao);
    bool LerXml_ABRASF();
};

} // namespace kiv::fiscal::nfselegado
