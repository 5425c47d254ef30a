// What the tests of this folder share: a document written for a provider, and its well-formedness.
#pragma once

#include "fiscal/nfse-legacy/pnfsNFSeW.h"

#include <QDate>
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

// A date (and time) as the record's day count.
inline double dia(int a, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDate(1899, 12, 30).daysTo(QDate(a, m, d)) + (h * 3600 + min * 60 + s) / 86400.0;
}

// A plain ABRASF invoice with access data that must never reach a document.
inline TNFSe notaAbrasf()
{
    TNFSe n;
    n.IdentificacaoRps.Numero = "A-12";
    n.IdentificacaoRps.Serie = "S1";
    n.DataEmissao = dia(2024, 3, 5, 14, 30, 15);
    n.Servico.Valores.ValorServicos = Moeda::parse(u"100.5");
    n.Servico.Valores.ValorIss = Moeda::parse(u"5.03");
    n.Servico.Valores.BaseCalculo = Moeda::parse(u"100.50");
    n.Servico.Valores.Aliquota = 5;
    n.Servico.ItemListaServico = "01.01";
    n.Servico.CodigoCnae = "6201-5/01";
    n.Servico.Discriminacao = "Analise & projeto <fase 1>";
    n.Servico.CodigoMunicipio = "3550308";
    n.Prestador.Cnpj = "12.345.678/0001-95";
    n.Prestador.InscricaoMunicipal = "998877";
    n.Prestador.Senha = "SENHA-SECRETA-1";
    n.Prestador.Token = "TOKEN-SECRETO-2";
    n.Prestador.FraseSecreta = "FRASE-SECRETA-3";
    n.Prestador.ChaveAcesso = "CHAVE-SECRETA-4";
    n.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09";
    n.Tomador.RazaoSocial = "Maria D'Ávila";
    n.Tomador.Endereco.Endereco = "Rua A";
    n.Tomador.Endereco.Numero = "10";
    n.Tomador.Endereco.CodigoMunicipio = "3550308";
    n.Tomador.Endereco.UF = "SP";
    n.Tomador.Endereco.CEP = "01001-000";
    n.Tomador.Contato.Email = "maria@example.com";
    return n;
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
