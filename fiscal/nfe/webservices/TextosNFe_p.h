#pragma once
// Small text rules the NF-e requests and their readers share.

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/nfe/NFeLayouts.h"
#include "fiscal/nfe/webservices/TEventoNFe.h"
#include "platform/xml/XmlDocument.h"

#include <QString>
#include <utility>

namespace kiv::fiscal::nfe::detail {

// A CNPJ or CPF as the documents carry it: ASCII letters and digits only, the letters in capitals.
inline QString letrasEDigitosMaiusculos(const QString& s)
{
    QString out;
    for (const QChar c : s)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            out += c.toUpper();
    return out;
}

// A child's trimmed text by local name; empty when the parent or the child is absent.
inline QString texto(const platform::xml::XmlNode& pai, const char* nome)
{
    return pai.isNull() ? QString() : pai.childByLocalName(QByteArrayView(nome)).text().trimmed();
}

// Codes read from files and replies, whether or not the code was known.
inline TZUDaTipoAmbiente ambiente(const QString& t)
{
    bool ok = false;
    return CodigoToTipoAmbiente(ok, t);
}

inline TZUDaTipoEvento tipoEvento(const QString& t)
{
    bool ok = false;
    return StrToTpEvento(ok, t);
}

// The payment group's plain texts, which the XML, INI and JSON forms of an event read alike.
inline constexpr std::pair<const char*, QString TdetPagCollectionItem::*> kTextosDetPag[] = {
    {"xPag", &TdetPagCollectionItem::xPag},           {"CNPJPag", &TdetPagCollectionItem::CNPJPag},
    {"UFPag", &TdetPagCollectionItem::UFPag},         {"CNPJIF", &TdetPagCollectionItem::CNPJIF},
    {"cAut", &TdetPagCollectionItem::cAut},           {"CNPJReceb", &TdetPagCollectionItem::CNPJReceb},
    {"UFReceb", &TdetPagCollectionItem::UFReceb},
};

template <typename Ler>
void lerTextosDetPag(TdetPagCollectionItem& p, Ler ler)
{
    for (const auto& [nome, campo] : kTextosDetPag)
        p.*campo = ler(nome);
}

} // namespace kiv::fiscal::nfe::detail
