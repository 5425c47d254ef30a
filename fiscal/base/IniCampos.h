// The fields of the fiscal documents' INI forms: tables of (key, aliases, form, field) that both directions of a
// form walk, and the reading and writing of their values.
#pragma once

#include "fiscal/base/EZUDaException.h"
#include "platform/decimal/Decimal.h"
#include "platform/ini/IniFile.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

namespace kiv::fiscal::ini {

using platform::Decimal;

// ---- value forms ---------------------------------------------------------------------------

QString decimalIni(const Decimal& d);    // shortest form, decimal comma
QString realIni(double d);               // up to 15 significant digits, decimal comma
Decimal decimalDeIni(const QString& texto, const Decimal& padrao = Decimal());  // tolerant
QString dataIni(const QDateTime& d);     // dd/mm/yyyy; the empty date is 30/12/1899
QString dataHoraIni(const QDateTime& d); // date, blank, hh:nn:ss; midnight leaves the time out
QString dataHoraFixaIni(const QDateTime& d); // always with the time
// "0" or empty: the empty date. Day, month, year split by "/", "-" or "."; else EZUDaException.
QDateTime dataHoraDeIni(const QString& texto);
// Decimal integer, or hexadecimal after "0x"; anything else the default.
int inteiroDeIni(const QString& texto, int padrao);
// Decimal integer, or EZUDaException.
int inteiroEstrito(const QString& texto);

// The writer's value escape: a backslash, CR and LF become "\\", "\r" and "\n", so no value spans
// lines; a backslash before an "x" also gets "\e" (nothing), so the text stays clear of the "\xHH"
// escapes of inline INI input. The reader undoes exactly these and leaves any other backslash as it is.
QString escaparValor(const QString& v);
QString desescaparValor(const QString& v);

// ---- the INI being written -----------------------------------------------------------------

class IniSaida {
public:
    // A key written again keeps its first place and takes the new value.
    void gravar(const QString& secao, const QString& chave, const QString& valor);
    [[nodiscard]] QString texto() const;  // CR LF lines, no blank lines

private:
    struct Secao {
        QString nome;
        QList<QPair<QString, QString>> chaves;
    };
    QList<Secao> m_secoes;
};

// ---- the INI being read --------------------------------------------------------------------

class IniEntrada {
public:
    explicit IniEntrada(const platform::IniFile& ini) : m_ini(ini) {}
    [[nodiscard]] bool existe(const QString& secao) const { return m_ini.sectionExists(secao); }
    [[nodiscard]] bool tem(const QString& secao, const QString& chave) const { return m_ini.valueExists(secao, chave); }
    // The first present name of `nomes` (highest precedence first) gives the value; none: the default.
    [[nodiscard]] QString texto(const QString& secao, const QStringList& nomes, const QString& padrao = QString()) const;

private:
    const platform::IniFile& m_ini;
};

// ---- field tables --------------------------------------------------------------------------

enum class Escrita { Sempre, Nunca, SeNaoVazio };

template <typename G>
struct Campo {
    QString chave;
    QStringList aliases;  // read after the key, in order of precedence
    std::function<QString(const G&)> escrever;
    // Gets the chosen text, or nothing when no name is present (the field then takes its default).
    std::function<void(G&, const QString* texto)> ler;
    Escrita escrita = Escrita::Sempre;
    bool lido = true;
    QStringList leitura = {};  // when set, the whole list of names read, highest precedence first
    std::function<bool(const G&)> quando = {};  // when set, the key is written only when it holds

    Campo& escritoSe(std::function<bool(const G&)> f) { quando = std::move(f); return *this; }

    Campo& alias(QStringList a) { aliases = std::move(a); return *this; }
    Campo& lidoComo(QStringList nomes) { leitura = std::move(nomes); return *this; }
    Campo& escritaQuando(Escrita e) { escrita = e; return *this; }
    Campo& naoLido() { lido = false; return *this; }

    // A row of a group's base serves every group built on it (the documents share groups from fiscal/base).
    template <typename D>
        requires(std::is_base_of_v<G, D> && !std::is_same_v<G, D>)
    operator Campo<D>() const
    {
        return {chave, aliases, escrever, ler, escrita, lido, leitura, quando};
    }
};

template <typename G>
using Tabela = std::vector<Campo<G>>;

template <typename G, typename M>
Campo<G> texto(const char* chave, M G::*m, QString padrao = QString())
{
    return {QString::fromLatin1(chave), {}, [m](const G& g) { return g.*m; },
            [m, padrao](G& g, const QString* t) { g.*m = t ? *t : padrao; }};
}

// A text field set only when the chosen value is not empty; else it keeps what it holds.
template <typename G, typename M>
Campo<G> textoSeDado(const char* chave, M G::*m)
{
    return {QString::fromLatin1(chave), {}, [m](const G& g) { return g.*m; },
            [m](G& g, const QString* t) { if (t && !t->isEmpty()) g.*m = *t; }};
}

template <typename G, typename M>
Campo<G> inteiro(const char* chave, M G::*m, int padrao = 0)
{
    return {QString::fromLatin1(chave), {}, [m](const G& g) { return QString::number(g.*m); },
            [m, padrao](G& g, const QString* t) { g.*m = t ? inteiroDeIni(*t, padrao) : padrao; }};
}

template <typename G>
Campo<G> decimal(const char* chave, Decimal G::*m)
{
    return {QString::fromLatin1(chave), {}, [m](const G& g) { return decimalIni(g.*m); },
            [m](G& g, const QString* t) { g.*m = t ? decimalDeIni(*t) : Decimal(); }};
}

template <typename G>
Campo<G> real(const char* chave, double G::*m)
{
    return {QString::fromLatin1(chave), {}, [m](const G& g) { return realIni(g.*m); },
            [m](G& g, const QString* t) { g.*m = t ? decimalDeIni(*t).toDouble() : 0.0; }};
}

template <typename G>
Campo<G> dataHora(const char* chave, QDateTime G::*m)
{
    return {QString::fromLatin1(chave), {}, [m](const G& g) { return dataHoraIni(g.*m); },
            [m](G& g, const QString* t) { g.*m = t ? dataHoraDeIni(*t) : QDateTime(); }};
}

template <typename G>
Campo<G> data(const char* chave, QDateTime G::*m)
{
    return {QString::fromLatin1(chave), {}, [m](const G& g) { return dataIni(g.*m); },
            [m](G& g, const QString* t) { g.*m = t ? dataHoraDeIni(*t) : QDateTime(); }};
}

// Lenient code: `de` gets (ok, text) and gives the first member for a text that is no code;
// matched without regard to case by trying the text as given and upper-cased.
template <typename G, typename E>
Campo<G> codigo(const char* chave, E G::*m, QString (*para)(E), E (*de)(bool&, const QString&), QString padrao)
{
    return {QString::fromLatin1(chave), {}, [m, para](const G& g) { return para(g.*m); },
            [m, de, padrao](G& g, const QString* t) {
                const QString v = t ? *t : padrao;
                bool ok = false;
                E e = de(ok, v);
                if (!ok)
                    e = de(ok, v.toUpper());
                g.*m = e;
            }};
}

// Strict code: a text that is no code raises the conversion's own failure.
template <typename G, typename E>
Campo<G> codigoEstrito(const char* chave, E G::*m, QString (*para)(E), E (*de)(const QString&), QString padrao = QString())
{
    return {QString::fromLatin1(chave), {}, [m, para](const G& g) { return para(g.*m); },
            [m, de, padrao](G& g, const QString* t) { g.*m = de(t ? *t : padrao); }};
}

template <typename G>
void gravarCampos(IniSaida& out, const QString& secao, const G& g, const Tabela<G>& tabela)
{
    for (const Campo<G>& c : tabela) {
        if (c.escrita == Escrita::Nunca || (c.quando && !c.quando(g)))
            continue;
        const QString v = c.escrever(g);
        if (c.escrita == Escrita::SeNaoVazio && v.isEmpty())
            continue;
        out.gravar(secao, c.chave, v);
    }
}

template <typename G>
void lerCampos(const IniEntrada& in, const QString& secao, G& g, const Tabela<G>& tabela)
{
    for (const Campo<G>& c : tabela) {
        if (!c.lido)
            continue;
        QStringList nomes = c.leitura;
        if (nomes.isEmpty())
            nomes = QStringList{c.chave} + c.aliases;
        std::optional<QString> achado;
        for (const QString& n : nomes) {
            if (in.tem(secao, n)) {
                achado = in.texto(secao, {n});
                break;
            }
        }
        c.ler(g, achado ? &*achado : nullptr);
    }
}

// A key of a member group, seen from the group that holds it.
template <typename G, typename S>
Campo<G> em(S G::*membro, Campo<S> c)
{
    Campo<G> out;
    out.chave = c.chave;
    out.aliases = c.aliases;
    out.escrita = c.escrita;
    out.lido = c.lido;
    out.leitura = c.leitura;
    out.escrever = [membro, f = c.escrever](const G& g) { return f(g.*membro); };
    out.ler = [membro, f = c.ler](G& g, const QString* t) { f(g.*membro, t); };
    if (c.quando)
        out.quando = [membro, f = c.quando](const G& g) { return f(g.*membro); };
    return out;
}

// "Base" plus the number zero-padded to `largura` digits; a longer number is cut to its first digits.
QString secaoNumerada(const QString& base, int numero, int largura);

} // namespace kiv::fiscal::ini
