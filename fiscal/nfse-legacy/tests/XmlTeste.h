// What the tests of this folder share: a document written for a provider, and its well-formedness.
#pragma once

#include "fiscal/nfse-legacy/pnfsNFSeW.h"

#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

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

// A row of a writer's case table: what is changed in the record and what the document then holds.
struct Caso {
    const char* nome;
    std::function<void(TNFSe&)> prepara;
    std::vector<const char*> contem;
    std::vector<const char*> naoContem;
};

// One row of a case table: the fragments the document must and must not hold, and its well-formedness
// (inside `envelope`, an element that binds the prefixes the envelope of the request would bind).
inline void confere(const Escrita& e, const char* caso, const std::vector<const char*>& contem,
                    const std::vector<const char*>& naoContem, const QString& envelope = QString())
{
    for (const char* s : contem)
        EXPECT_TRUE(e.xml.contains(QString::fromUtf8(s))) << caso << ": " << s << "\n" << e.xml.toStdString();
    for (const char* s : naoContem)
        EXPECT_FALSE(e.xml.contains(QString::fromUtf8(s))) << caso << ": " << s;
    const QString documento =
        envelope.isEmpty() ? e.xml
                           : QStringLiteral("<e %1>").arg(envelope) + e.xml + QStringLiteral("</e>");
    EXPECT_TRUE(bemFormado(documento)) << caso;
}

} // namespace kiv::fiscal::nfselegado::teste
