// The municipality's answer that carries NFS-e (generation, send, queries, substitution): each note it
// holds read by the document reader into an entry, the answer's batch, protocol and situation, and every
// message of the town once.
#pragma once

#include "fiscal/nfse-legacy/readers/pnfsCancNfseResposta.h"

#include <QList>
#include <QSet>

namespace kiv::fiscal::nfselegado {

using TMsgRetornoNFSeCollectionItem = TMsgRetornoCancCollectionItem;

struct TLerListaNFSeCollectionItem {
    TNFSe NFSe;
    TConfirmacaoCancelamento NFSeCancelamento;
    TSubstituicaoNfse NFSeSubstituicao;
};

struct TListaNFSe {
    QList<TLerListaNFSeCollectionItem> CompNFSe;
    QList<TMsgRetornoNFSeCollectionItem> MsgRetorno;
    QString Sucesso;
    TChaveNFeRPS ChaveNFeRPS;
};

class TRetornoNFSe {
public:
    TLeitorXml Leitor;
    TListaNFSe ListaNFSe;
    TnfseProvedor Provedor = TnfseProvedor::proNenhum;
    bool TabServicosExt = false;
    QString Protocolo;
    QString Situacao;
    QString PathIniCidades;
    // "Now" of the call, for the answers that carry no date; 0: this workstation's clock.
    TDataHora Agora = 0;

    // The answer's text (already taken out of its envelope); set Provedor first.
    void setArquivo(const QString& resposta);
    // False when a note of the answer could not be read (its reason a message), when a step met a value it
    // cannot take, or as the provider's own answer says; nothing is raised. One object serves one answer.
    bool LerXml();

private:
    bool eh(std::initializer_list<TnfseProvedor> ps) const;
    TDataHora Hoje() const;
    TMsgRetornoNFSeCollectionItem* Mensagem(const platform::xml::XmlNode& origem, const QString& codigo,
                                            const QString& texto, const QString& correcao);
    TLerListaNFSeCollectionItem& PrimeiraEntrada();
    bool LerDocumentos(bool& R);
    bool LerDocumento(const platform::xml::XmlNode& g);
    void LerMensagens(bool& R);
    void ChavesDe(TChaveNFeRPS& chave);

    QString m_texto; // the prepared answer
    QString m_versao;
    QString m_lote = QStringLiteral("0");
    TDataHora m_data = 0;
    QSet<const void*> m_lidas; // the elements already given as a message
};

} // namespace kiv::fiscal::nfselegado
