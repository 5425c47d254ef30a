// Tables of (member, kind, field) that both directions of the NF-e JSON form walk.
#pragma once

#include "fiscal/base/EZUDaException.h"
#include "fiscal/base/TTimeZoneConf.h"
#include "fiscal/nfe/document/TNFe.h"
#include "platform/decimal/Decimal.h"

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace kiv::fiscal::nfe::json {

using platform::Decimal;
// Members keep the order in which they are added: the form gives each group's order.
using J = nlohmann::ordered_json;

// Limits of the reader: a text, a nesting or a list beyond them is refused before it costs much.
inline constexpr qsizetype kTamanhoMaximo = 32 * 1024 * 1024;
inline constexpr int kProfundidadeMaxima = 24;
inline constexpr std::size_t kElementosMaximos = 10000;

// What a group's row may look at besides its own group: the whole document (the issuer's regime
// and the model when writing, the operation type already read when reading), and where the reader
// is, for its messages.
struct Contexto {
    const TNFe* nfe = nullptr;
    // The component's time-zone setting: times go out with the offset the XML gives them.
    const TTimeZoneConf* fuso = nullptr;
    QStringList caminho;

    [[nodiscard]] QString onde(const char* membro) const;
    [[noreturn]] void falha(const char* membro, const QString& problema) const;
};

// One row: how the member goes out and how it comes in.
template <typename G>
struct Membro {
    const char* nome = "";
    std::function<void(const G&, J&, const Contexto&)> gravar;
    std::function<void(G&, const J&, Contexto&)> ler;

    // A row of a group's base serves every group built on it (the documents share groups from fiscal/base).
    template <typename D>
        requires(std::is_base_of_v<G, D> && !std::is_same_v<G, D>)
    operator Membro<D>() const
    {
        return {nome, gravar, ler};
    }
};

template <typename G>
using Tabela = std::vector<Membro<G>>;

template <typename G>
void gravarTabela(const Tabela<G>& t, const G& g, J& obj, const Contexto& c)
{
    for (const Membro<G>& m : t)
        if (m.gravar)
            m.gravar(g, obj, c);
}

template <typename G>
void lerTabela(const Tabela<G>& t, G& g, const J& obj, Contexto& c)
{
    for (const Membro<G>& m : t)
        if (m.ler)
            m.ler(g, obj, c);
}

// ---- values --------------------------------------------------------------------------------

// The member, or null when it is absent or holds null.
const J* achar(const J& obj, const char* nome);

QString lerTexto(const J* v, const Contexto& c, const char* nome);
int lerInteiro(const J* v, const Contexto& c, const char* nome);
Decimal lerNumero(const J* v, const Contexto& c, const char* nome);
Decimal lerNumero4(const J* v, const Contexto& c, const char* nome);
QDateTime lerData(const J* v, const Contexto& c, const char* nome);
QDateTime lerDataHora(const J* v, const Contexto& c, const char* nome);
// The member as an object or array; absent or null: null. Any other kind is refused.
const J* lerObjeto(const J& obj, const char* nome, const Contexto& c);
const J* lerLista(const J& obj, const char* nome, const Contexto& c);

J jTexto(const QString& s);
J jNumero(const Decimal& d);
J jData(const QDateTime& d);
J jDataHora(const QDateTime& d, const Contexto& c);

bool branco(const QString& s);  // empty, or only blanks and control characters
inline bool positivo(const Decimal& d) { return d > Decimal(); }
inline bool naoZero(const Decimal& d) { return d != Decimal(); }

// ---- rows ----------------------------------------------------------------------------------

template <typename G, typename M>
Membro<G> texto(const char* nome, M G::*m)
{
    return {nome, [=](const G& g, J& o, const Contexto&) { o[nome] = jTexto(g.*m); },
            [=](G& g, const J& o, Contexto& c) { g.*m = lerTexto(achar(o, nome), c, nome); }};
}

template <typename G>
Membro<G> inteiro(const char* nome, int G::*m)
{
    return {nome, [=](const G& g, J& o, const Contexto&) { o[nome] = g.*m; },
            [=](G& g, const J& o, Contexto& c) { g.*m = lerInteiro(achar(o, nome), c, nome); }};
}

template <typename G>
Membro<G> numero(const char* nome, Decimal G::*m)
{
    return {nome, [=](const G& g, J& o, const Contexto&) { o[nome] = jNumero(g.*m); },
            [=](G& g, const J& o, Contexto& c) { g.*m = lerNumero(achar(o, nome), c, nome); }};
}

// Kept with four places, the nearest value taken (ties to the even neighbour).
template <typename G>
Membro<G> numero4(const char* nome, Decimal G::*m)
{
    return {nome, [=](const G& g, J& o, const Contexto&) { o[nome] = jNumero(g.*m); },
            [=](G& g, const J& o, Contexto& c) { g.*m = lerNumero4(achar(o, nome), c, nome); }};
}

template <typename G>
Membro<G> data(const char* nome, QDateTime G::*m)
{
    return {nome, [=](const G& g, J& o, const Contexto&) { o[nome] = jData(g.*m); },
            [=](G& g, const J& o, Contexto& c) { g.*m = lerData(achar(o, nome), c, nome); }};
}

template <typename G>
Membro<G> dataHora(const char* nome, QDateTime G::*m)
{
    return {nome, [=](const G& g, J& o, const Contexto& c) { o[nome] = jDataHora(g.*m, c); },
            [=](G& g, const J& o, Contexto& c) { g.*m = lerDataHora(achar(o, nome), c, nome); }};
}

// Lenient code: matched as given, then upper-cased; a text that is no code gives what the
// conversion gives for it. An absent member reads as `padrao`.
template <typename G, typename E>
Membro<G> codigo(const char* nome, E G::*m, QString (*para)(E), E (*de)(bool&, const QString&),
                 const char* padrao = "")
{
    return {nome, [=](const G& g, J& o, const Contexto&) { o[nome] = jTexto(para(g.*m)); },
            [=](G& g, const J& o, Contexto& c) {
                const J* v = achar(o, nome);
                const QString t = v ? lerTexto(v, c, nome) : QString::fromLatin1(padrao);
                bool ok = false;
                E e = de(ok, t);
                if (!ok)
                    e = de(ok, t.toUpper());
                g.*m = e;
            }};
}

// Strict code: a text that is no code fails the load with the conversion's own message.
template <typename G, typename E>
Membro<G> codigoEstrito(const char* nome, E G::*m, QString (*para)(E), E (*de)(const QString&))
{
    return {nome, [=](const G& g, J& o, const Contexto&) { o[nome] = jTexto(para(g.*m)); },
            [=](G& g, const J& o, Contexto& c) { g.*m = de(lerTexto(achar(o, nome), c, nome)); }};
}

// The member written only when `quando` holds for the group; read as always.
template <typename G>
Membro<G> se(std::function<bool(const G&)> quando, Membro<G> m)
{
    auto g0 = std::move(m.gravar);
    m.gravar = [quando, g0](const G& g, J& o, const Contexto& c) {
        if (quando(g))
            g0(g, o, c);
    };
    return m;
}

// Written only; read only.
template <typename G>
Membro<G> soGravado(Membro<G> m)
{
    m.ler = {};
    return m;
}
template <typename G>
Membro<G> soLido(Membro<G> m)
{
    m.gravar = {};
    return m;
}

// A row of a member group, seen from the group that holds it.
template <typename G, typename S>
Membro<G> em(S G::*sub, Membro<S> m)
{
    Membro<G> out;
    out.nome = m.nome;
    if (m.gravar)
        out.gravar = [sub, f = m.gravar](const G& g, J& o, const Contexto& c) { f(g.*sub, o, c); };
    if (m.ler)
        out.ler = [sub, f = m.ler](G& g, const J& o, Contexto& c) { f(g.*sub, o, c); };
    return out;
}

template <typename G, typename S>
Tabela<G> em(S G::*sub, const Tabela<S>& t)
{
    Tabela<G> out;
    for (const Membro<S>& m : t)
        out.push_back(em(sub, m));
    return out;
}

// A condition on the group that holds a sub-group: the sub-group's condition, seen from above.
template <typename S>
using Condicao = std::function<bool(const S&)>;

// A group of its own object: written when `quando` holds (always without it), read when present.
// The table may be that of a base of the group's type (the addresses and places share theirs).
template <typename G, typename S, typename T>
Membro<G> objeto(const char* nome, S G::*sub, const Tabela<T>& (*tabela)(), Condicao<S> quando = {})
{
    return {nome,
            [=](const G& g, J& o, const Contexto& c) {
                if (quando && !quando(g.*sub))
                    return;
                J filho = J::object();
                gravarTabela(tabela(), static_cast<const T&>(g.*sub), filho, c);
                o[nome] = std::move(filho);
            },
            [=](G& g, const J& o, Contexto& c) {
                if (const J* filho = lerObjeto(o, nome, c)) {
                    c.caminho << QString::fromLatin1(nome);
                    lerTabela(tabela(), static_cast<T&>(g.*sub), *filho, c);
                    c.caminho.removeLast();
                }
            }};
}

// An object whose members are fields of the group itself: written when `quando` holds, read when
// present.
template <typename G>
Membro<G> plano(const char* nome, Tabela<G> tabela, Condicao<G> quando = {})
{
    auto t = std::make_shared<const Tabela<G>>(std::move(tabela));
    return {nome,
            [=](const G& g, J& o, const Contexto& c) {
                if (quando && !quando(g))
                    return;
                J filho = J::object();
                gravarTabela(*t, g, filho, c);
                o[nome] = std::move(filho);
            },
            [=](G& g, const J& o, Contexto& c) {
                if (const J* filho = lerObjeto(o, nome, c)) {
                    c.caminho << QString::fromLatin1(nome);
                    lerTabela(*t, g, *filho, c);
                    c.caminho.removeLast();
                }
            }};
}

enum class Lista { Limpa, Acrescenta };

// Walks the elements of an array member; each must be an object.
void paraCadaElemento(const J& lista, const char* nome, Contexto& c, const std::function<void(const J&)>& f);

// A list of its own array, one object per entry: written when not empty, read into new entries.
// With `semVazios`, an entry that gives an empty object gives no element.
template <typename G, typename L, typename T>
Membro<G> lista(const char* nome, L G::*m, const Tabela<T>& (*tabela)(), Lista modo, bool semVazios = false)
{
    return {nome,
            [=](const G& g, J& o, const Contexto& c) {
                const L& l = g.*m;
                if (l.isEmpty())
                    return;
                J a = J::array();
                for (const auto& item : l) {
                    J e = J::object();
                    gravarTabela(tabela(), static_cast<const T&>(item), e, c);
                    if (!semVazios || !e.empty())
                        a.push_back(std::move(e));
                }
                o[nome] = std::move(a);
            },
            [=](G& g, const J& o, Contexto& c) {
                L& l = g.*m;
                if (modo == Lista::Limpa)
                    l.clear();
                if (const J* a = lerLista(o, nome, c))
                    paraCadaElemento(*a, nome, c, [&](const J& e) {
                        lerTabela(tabela(), static_cast<T&>(l.emplaceBack()), e, c);
                    });
            }};
}

// Letters and digits of a document number: a formatted "99.888.777/0001-00" counts 14.
int tamanhoDocumento(const QString& v);

// The single CNPJCPF field of a group as its "CNPJ" or "CPF" member: "CNPJ" for 14 characters,
// "CPF" for 11 (and, when `vazioComoCNPJ`, "CNPJ" for an empty field too), neither otherwise; the
// marks of a formatted number are not counted, and the field goes out as it is. Read from "CNPJ"
// when present, else from "CPF" when present, else left as it is.
template <typename G>
Membro<G> cnpjCpf(QString G::*m, bool vazioComoCNPJ = false)
{
    return {"CNPJ",
            [=](const G& g, J& o, const Contexto&) {
                const QString& v = g.*m;
                const int n = tamanhoDocumento(v);
                if (n == 14 || (vazioComoCNPJ && v.isEmpty()))
                    o["CNPJ"] = jTexto(v);
                else if (n == 11)
                    o["CPF"] = jTexto(v);
            },
            [=](G& g, const J& o, Contexto& c) {
                if (const J* v = achar(o, "CNPJ"))
                    g.*m = lerTexto(v, c, "CNPJ");
                else if (const J* v2 = achar(o, "CPF"))
                    g.*m = lerTexto(v2, c, "CPF");
            }};
}

} // namespace kiv::fiscal::nfe::json
