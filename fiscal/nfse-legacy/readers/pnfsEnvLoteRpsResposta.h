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

    // "Now" for the layouts whose receipt carries no date; 0: this workstation's clock.
    TDataHora Agora = 0;

    // The answer's text (already taken out of its envelope); set Provedor first.
    void setArquivo(const QString& resposta);
    // False, with the reason as a message, for an answer that is no document or holds a value its kind
    // cannot take; nothing is raised. The SOAP faults are read after every layout.
    bool LerXml();

private:
    TDataHora AgoraOuRelogio() const;
    TMsgRetornoEnvCollectionItem& Mensagem(const QString& codigo, const QString& texto, const QString& correcao);
    [[nodiscard]] NovaMensagem Nova();
    void MensagensDosFilhos(const QString& lista, const QString& item, bool alerta, bool textoDoItem = false);
    bool LerXml_ABRASF();
    bool LerXML_proAssessorPublica();
    bool LerXml_proISSDSF();
    bool LerXml_proCTA();
    bool LerXml_proEquiplano();
    bool LerXML_proFriburgo();
    bool LerXml_proInfisc();
    bool LerXml_proEL();
    bool LerXml_proNFSeBrasil();
    bool LerXml_proGoverna();
    bool LerXml_proCONAM();
    bool LerXml_proSP();
    bool LerXML_proSmarapd();
    bool LerXML_proIPM();
    bool LerXML_proGeisWeb();
    bool LerXML_proGiap();
    bool LerXML_proSiat();
    bool LerXML_proSigIss();
};

} // namespace kiv::fiscal::nfselegado

// The batch-situation reader, which the sending services use with this one.
#include "fiscal/nfse-legacy/readers/pnfsConsSitLoteRpsResposta.h"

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
// The answer to the query of an NFS-e's public address.
struct TInfURL {
    TInformacoesLote InformacoesLote;
    QString URL; // empty until read
};

class TretURL {
public:
    TLeitorXml Leitor;
    TInfURL InfURL;
    TnfseProvedor Provedor = TnfseProvedor::proNenhum;
    void setArquivo(const QString& resposta);
    bool LerXml();
};

} // namespace kiv::fiscal::nfselegado
