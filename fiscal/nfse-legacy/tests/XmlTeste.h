// What the tests of this folder share: a document written for a provider, and its well-formedness.
#pragma once

#include "fiscal/nfse-legacy/pnfsNFSeW.h"

#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <functional>

namespace kiv::fiscal::nfselegado::teste {

// Well-formed, namespaces included.
inline bool bemFormado(const QString& xml)
{
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        r.readNext();
    return !r.hasError();
}

struct Escrita {
    QString xml;
    bool ok = false;
    QStringList alertas;
};

// The record written by the writer of the provider's layout family, as the document list does it.
inline Escrita escreve(TNFSe& n, TnfseProvedor provedor, const std::function<void(TNFSeWClass&)>& ajusta = {})
{
    TNFSeW w(n);
    w.SetLayOutXML(pnfsConversao::ProvedorToLayoutXML(provedor));
    TNFSeWClass& c = w.NFSeWClass();
    c.Provedor = provedor;
    if (ajusta)
        ajusta(c);
    Escrita e;
    e.ok = w.GerarXml();
    e.xml = c.Gerador.ArquivoFormatoXML;
    e.alertas = c.Gerador.ListaDeAlertas;
    return e;
}

} // namespace kiv::fiscal::nfselegado::teste
