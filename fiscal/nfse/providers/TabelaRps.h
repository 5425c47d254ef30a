// The element tables of the ABRASF RPS writers: one row per element or group, in the layout's order,
// each with its kind, sizes, occurrence rule and alert texts. A municipal layout changes a rule by
// changing the writer's field the row points at, or replaces a group by overriding its operation.
#pragma once

#include "fiscal/nfse/TNFSeWClass.h"
#include "platform/text/Digits.h"

#include <QList>
#include <QVariant>

#include <span>

namespace kiv::fiscal::nfse::rps {

template <class W>
struct Linha {
    const char* tag = "";
    TZUDaTipoCampo tipo = TZUDaTipoCampo::tcStr;
    qint16 min = 0;
    qint16 max = 0;
    int W::*regra = nullptr; // the writer's occurrence field; `fixa` when there is none
    int fixa = 0;
    const char* id = "";
    const char* descricao = "";
    QVariant (*valor)(W&) = nullptr;
    // The kind or the sizes held in a setting (FormatoAliq, FormatoCompetencia, the ISS requirement).
    TZUDaTipoCampo TNFSeWClass::*tipoDe = nullptr;
    int TNFSeWClass::*minDe = nullptr;
    int TNFSeWClass::*maxDe = nullptr;
    // A group or hook in place of an element, and the condition under which it is called.
    XmlNode (W::*grupo)() = nullptr;
    QList<XmlNode> (W::*lista)() = nullptr;
    bool (*quando)(W&) = nullptr;
};

template <class W>
void Escrever(W& w, XmlNode& pai, std::span<const Linha<W>> tabela)
{
    for (const Linha<W>& l : tabela) {
        if (l.quando && !l.quando(w))
            continue;
        if (l.grupo) {
            if (XmlNode n = (w.*l.grupo)())
                pai.appendChild(n);
            continue;
        }
        if (l.lista) {
            for (XmlNode& n : (w.*l.lista)())
                pai.appendChild(n);
            continue;
        }
        const int regra = l.regra ? w.*l.regra : l.fixa;
        if (regra < 0)
            continue; // never written, never validated
        const TZUDaTipoCampo tipo = l.tipoDe ? w.*l.tipoDe : l.tipo;
        const qint16 min = l.minDe ? qint16(w.*l.minDe) : l.min;
        const qint16 max = l.maxDe ? qint16(w.*l.maxDe) : l.max;
        if (XmlNode n = w.AddLinha(tipo, l.id, l.tag, min, max, qint16(regra), l.valor(w), l.descricao))
            pai.appendChild(n);
    }
}

// A group element holding the rows of the table.
template <class W, std::size_t N>
XmlNode Grupo(W& w, XmlNode r, const Linha<W> (&tabela)[N])
{
    Escrever<W>(w, r, tabela);
    return r;
}

inline QVariant qv(const Decimal& d) { return QVariant::fromValue(d); }
inline QVariant qv(const QString& s) { return QVariant(s); }
inline QVariant qv(int i) { return QVariant(i); }
inline QVariant qv(const QDateTime& d) { return QVariant(d); }

[[nodiscard]] inline QString Digitos(const QString& s) { return platform::digitsOf(s); }

} // namespace kiv::fiscal::nfse::rps

// A value of the record for a table row of the writer `W` (the alias of the file that uses it).
#define KIV_VALOR(...)                                                                                         \
    [](W& w) -> QVariant {                                                                                     \
        const TNFSe& n = w.NFSe();                                                                             \
        (void)n;                                                                                               \
        return ::kiv::fiscal::nfse::rps::qv(__VA_ARGS__);                                                      \
    }
