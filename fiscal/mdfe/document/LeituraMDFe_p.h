/*
 * Each typed reader picks one child through filho and passes it to ObterConteudoNo with the
 * matching field type, then converts the result; filhos serves the groups that repeat. Nothing
 * here reports an absent tag, so a caller that must tell missing from empty has to test the node
 * itself.
 */
#pragma once
// How the MDF-e readers (the document and the authority's replies) take a child's value: by local name,
// an absent child read as empty.

#include "fiscal/base/XmlTexto.h"
#include "platform/decimal/Decimal.h"

#include <QDateTime>
#include <QList>

namespace kiv::fiscal::mdfe::lerxml {

inline XmlNode filho(const XmlNode& pai, const char* nome)
{
    return pai.isNull() ? XmlNode() : pai.childByLocalName(QByteArrayView(nome));
}

// Keeps document order and looks at direct children only, so a tag of the same name nested deeper
// is not returned.
inline QList<XmlNode> filhos(const XmlNode& pai, const char* nome)
{
    QList<XmlNode> r;
    if (!pai.isNull())
        for (const XmlNode& n : pai.childElements())
            if (n.hasLocalName(QByteArrayView(nome)))
                r << n;
    return r;
}

inline QString texto(const XmlNode& pai, const char* nome)
{
    return ObterConteudoNo(filho(pai, nome), TZUDaTipoCampo::tcStr).toString();
}
inline int inteiro(const XmlNode& pai, const char* nome)
{
    return ObterConteudoNo(filho(pai, nome), TZUDaTipoCampo::tcInt).toInt();
}
inline QDateTime data(const XmlNode& pai, const char* nome)
{
    return ObterConteudoNo(filho(pai, nome), TZUDaTipoCampo::tcDat).toDateTime();
}
inline QDateTime dataHora(const XmlNode& pai, const char* nome)
{
    return ObterConteudoNo(filho(pai, nome), TZUDaTipoCampo::tcDatHor).toDateTime();
}
// Callers pass tipo when the field has a scale other than the tcDe2 default.
inline platform::Decimal decimal(const XmlNode& pai, const char* nome, TZUDaTipoCampo tipo = TZUDaTipoCampo::tcDe2)
{
    return ObterConteudoNo(filho(pai, nome), tipo).value<platform::Decimal>();
}

} // namespace kiv::fiscal::mdfe::lerxml
