// The municipality's answer to a cancellation, whatever its provider's layout: whether and when the NFS-e
// was cancelled, what the answer echoes of the request, the notes it reports cancelled and its messages.
#pragma once

#include "fiscal/nfse-legacy/pnfsNFSe.h"
#include "fiscal/nfse-legacy/readers/pnfsLeitorXml.h"

#include <QList>

#include <functional>

namespace kiv::fiscal::nfselegado {

struct TMsgRetornoCancCollectionItem {
    QString Codigo;
    QString Mensagem;
    QString Correcao;
    TMsgRetornoIdentificacaoRps IdentificacaoRps;
    TChaveNFeRPS ChaveNFeRPS;
    // A warning the town adds to an answer (an alert, "already cancelled"): it does not refuse anything.
    bool Alerta = false;
};
using TMsgRetornoCancCollection = QList<TMsgRetornoCancCollectionItem>;
// How a reader adds a message to its own answer's list (the steps every answer shares use it).
using NovaMensagem = std::function<TMsgRetornoCancCollectionItem&(const QString& codigo, const QString& texto,
                                                                  const QString& correcao)>;

struct TNotasCanceladasCollectionItem {
    QString NumeroNota;
    QString CodigoVerficacao;
    QString InscricaoMunicipalPrestador;
};

struct TInfCanc {
    TPedidoCancelamento Pedido;
    TDataHora DataHora = 0; // 0: the answer reports no cancellation date
    QString Confirmacao;
    QString Sucesso;
    QString Protocolo;
    QString MsgCanc;
    TMsgRetornoCancCollection MsgRetorno;
    QList<TNotasCanceladasCollectionItem> NotasCanceladas;
    TInformacoesLote InformacoesLote;
};

class TretCancNFSe {
public:
    TLeitorXml Leitor;
    TInfCanc InfCanc;
    TnfseProvedor Provedor = TnfseProvedor::proNenhum;
    QString VersaoXML;
    // "Now" for the layouts whose answer carries no date, in the time zone the call was made in; 0: this
    // workstation's clock.
    TDataHora Agora = 0;

    // The answer's text (already taken out of its envelope).
    void setArquivo(const QString& resposta);
    // Reads the answer by the provider's layout. An answer that is no document, or holds a value its kind
    // cannot take, gives false with the reason as a message of the list; nothing is raised.
    bool LerXml();

private:
    TDataHora AgoraOuRelogio() const;
    TMsgRetornoCancCollectionItem& Mensagem(const QString& codigo, const QString& texto, const QString& correcao);
    [[nodiscard]] NovaMensagem Nova();
    void MensagensDe(int nivel, const QString& tag);
    bool eh(std::initializer_list<TnfseProvedor> ps) const;

    bool LerXml_ABRASF();
    bool LerXml_proISSDSF();
    bool LerXML_proEquiplano();
    bool LerXml_proInfisc();
    bool LerXml_proEL();
    bool LerXml_proSMARAPD(const char* palavra);
    bool LerXml_proGeisWeb();
    bool LerXml_proGIAP();
    bool LerXml_proSP();
    bool LerXml_proCONAM();
    bool LerXML_proEGoverneISS();
    bool LerXml_proGoverna();
    bool LerXml_proIPM();
    bool LerXml_proSigISS();
};

} // namespace kiv::fiscal::nfselegado
