// The situation of a batch the municipality received, whatever its provider's layout: the batch number,
// the situation code and the messages.
#pragma once

#include "fiscal/nfse-legacy/readers/pnfsCancNfseResposta.h"

namespace kiv::fiscal::nfselegado {

// A message of the situation answer: the common message plus the NFS-e it is about and the situation
// that came with it.
struct TMsgRetornoSitCollectionItem : TMsgRetornoCancCollectionItem {
    QString chvAcessoNFSe;
    QString sit;
};
using TMsgRetornoSitCollection = QList<TMsgRetornoSitCollectionItem>;

// Situacao: "1" not received, "2" not processed, "3" processed with errors, "4" processed (ABRASF and the
// layouts turned into its codes), "Erro" when the answer reports an error, otherwise the provider's own.
struct TInfSit {
    QString NumeroLote;
    QString Situacao;
    QString Sucesso;
    TMsgRetornoSitCollection MsgRetorno;
    TInformacoesLote InformacoesLote;
};

class TretSitLote {
public:
    TLeitorXml Leitor;
    TInfSit InfSit;
    TnfseProvedor Provedor = TnfseProvedor::proNenhum;

    // The answer's text (already taken out of its envelope); set Provedor first.
    void setArquivo(const QString& resposta);
    // An answer that is no document, or holds a value its kind cannot take, gives false with the reason as
    // a message and Situacao "Erro"; nothing is raised. proIssDSF, proNFSeBrasil and proSiat read nothing.
    bool LerXml();

private:
    TMsgRetornoSitCollectionItem& Mensagem(const QString& codigo, const QString& texto, const QString& correcao);
    [[nodiscard]] NovaMensagem Nova();
    bool LerXml_ABRASF();
    bool LerXML_proAssessorPublico();
    bool LerXml_proCONAM();
    bool LerXML_proEquiplano();
    bool LerXML_proInfisc();
    bool LerXML_proEL();
    bool LerXml_proSP();
};

} // namespace kiv::fiscal::nfselegado
