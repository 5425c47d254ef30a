// The municipality's receipt of a batch of RPS: its number, the protocol it was taken under, when, the keys
// of the NFS-e some layouts issue at once, and the messages.
#pragma once

#include "fiscal/nfse-legacy/readers/pnfsCancNfseResposta.h"

namespace kiv::fiscal::nfselegado {

using TMsgRetornoEnvCollectionItem = TMsgRetornoCancCollectionItem;

struct TInfRec {
    QString NumeroLote;
    TDataHora DataRecebimento = 0;
    QString Protocolo;
    QString Sucesso;
    QList<TMsgRetornoEnvCollectionItem> MsgRetorno;
    TInformacoesLote InformacoesLote;
    QList<TChaveNFeRPS> ListaChaveNFeRPS; // in the answer's order
};

class TretEnvLote {
public:
    TLeitorXml Leitor;
    TInfRec InfRec;
    TnfseProvedor Provedor = TnfseProvedor::proNenhum;

    void setArquivo(const QString& resposta);
    // False, with the reason as a message, for an answer that is no document or a layout whose receipt
    // this program does not read; nothing is raised.
    bool LerXml();

private:
    TMsgRetornoEnvCollectionItem& Mensagem(const QString& codigo, const QString& texto, const QString& correcao);
    bool LerXml_ABRASF();
    bool LerXml_proSP();
};

} // namespace kiv::fiscal::nfselegado

namespace kiv::fiscal::nfselegado {

// The situation of a batch the municipality received: "1" not received, "2" not processed, "3" processed
// with errors, "4" processed (ABRASF), "Erro" when the answer reports an error.
struct TInfSit {
    QString NumeroLote;
    QString Situacao;
    QString Sucesso;
    QList<TMsgRetornoEnvCollectionItem> MsgRetorno;
};

class TretSitLote {
public:
    TLeitorXml Leitor;
    TInfSit InfSit;
    TnfseProvedor Provedor = TnfseProvedor::proNenhum;

    void setArquivo(const QString& resposta);
    bool LerXml();
};

} // namespace kiv::fiscal::nfselegado

namespace kiv::fiscal::nfselegado {

// The login of a provider that works in sessions (EL): the session's hash and the messages.
struct TInfAbrirSessao {
    QString HashIdent;
    QList<TMsgRetornoEnvCollectionItem> MsgRetorno;
};

class TretAbrirSessao {
public:
    TLeitorXml Leitor;
    TInfAbrirSessao InfAbrirSessao;
    TnfseProvedor Provedor = TnfseProvedor::proNenhum;
    void setArquivo(const QString& resposta);
    bool LerXml();
};

// The public address of an issued NFS-e.
class TretURL {
public:
    TLeitorXml Leitor;
    QString URL;
    TnfseProvedor Provedor = TnfseProvedor::proNenhum;
    void setArquivo(const QString& resposta);
    bool LerXml();
};

} // namespace kiv::fiscal::nfselegado
