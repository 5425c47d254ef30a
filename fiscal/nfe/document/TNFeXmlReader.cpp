/*
 * Fills the note record that FNFe points to from the XML text in Arquivo. LerXml builds a tree of
 * the file, by the quick parser or else through the DOM layer, takes off an outer nfeProc or
 * procNFe, and stores Id and Versao before anything else of infNFe, because many readers branch on
 * the version. LerInfNFe then hands each group to its own reader, with ide before the items, since
 * the default IPI code depends on tpNF. Readers fetch single fields through the short helpers or
 * whole groups through field tables with lerCampos. Readers of optional groups accept a null node
 * and leave their part of the record as it was, except LerDest. Wrong structure is reported by
 * exceptions.
 */
#include "fiscal/nfe/document/TNFeXmlReader.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/TSignature.h"
#include "fiscal/base/XmlTexto.h"
#include "fiscal/nfe/document/LeituraXml.h"
#include "fiscal/nfe/document/NFeCampos.h"

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <cstring>
#include <iterator>
#include <limits>
#include <numeric>

#include <QHash>

namespace kiv::fiscal::nfe {

namespace {

using T = TZUDaTipoCampo;

// Names are compared without prefix or namespace: suppliers' files come with "ns0:ide" and the like.
NoXml F(const NoXml& n, const NomeXml& tag)
{
    // Callers test the result with isNull, which is how a missing element is told from an empty
    // one.
    return n.filho(tag);
}

// Content by field kind, as ObterConteudoNo reads an element of the DOM layer.
QVariant conteudo(const NoXml& n, TZUDaTipoCampo tipo)
{
    // A null node is read as empty text, so a missing element gets whatever ObterConteudoTexto
    // gives for "" in that kind.
    const QString t = n.isNull() ? QString() : n.text().trimmed();
    // No value back means the text does not fit the kind; that ends the whole reading with an
    // exception that quotes the node's name and its text.
    if (std::optional<QVariant> v = ObterConteudoTexto(t, tipo))
        return *std::move(v);
    throw EZUDaException(QStringLiteral("Node <") + n.localName() + QStringLiteral("> com conteúdo inválido. ") + t);
}

// A decimal as LerDecimalFlexivel reads it, straight from the text when written plainly ("12.34").
Decimal decimalDe(QStringView t)
{
    {
        // the plain form ("-", up to 18 digits, one "." at most) read here, as Decimal::tryParse reads it
        const QChar* q = t.data();
        // One past the last character; the view need not end in a zero, so the loop relies on this
        // bound alone.
        const QChar* const fim = q + t.size();
        // Only a minus is taken as a sign here. "+5" stops the loop at its first character and
        // goes on to the general reading below.
        const bool negativo = q < fim && *q == u'-';
        if (negativo)
            ++q;
        // Unsigned, so that a very long number wraps without undefined behaviour; a wrapped value
        // is never used, because more than 18 digits are turned away after the loop.
        std::uint64_t acc = 0;
        // Counts the digits on both sides of the point, leading zeros included, for the limit of
        // 18.
        int digitos = 0;
        // Stays at -1 until the point is met, then counts the digits after it. The one variable
        // thus answers both "was there a point" and "how many decimals".
        int casas = -1;
        // False for an empty view or a lone "-", which then fall to the general reading.
        bool simples = q < fim;
        for (; q < fim; ++q) {
            // The subtraction wraps for characters below '0' to a huge number, so the single test
            // d <= 9 covers both ends of the digit range.
            const unsigned d = unsigned(q->unicode()) - unsigned(u'0');
            if (d <= 9) {
                // "12.34" goes through here four times: acc ends at 1234, digitos at 4 and casas
                // at 2, which makes fromParts(1234, 2).
                acc = acc * 10 + d;
                ++digitos;
                casas += casas >= 0 ? 1 : 0;
            } else if (*q == u'.' && casas < 0) {
                // Reached for the first point only. With casas already at 0 or more, a second
                // point takes the branch below and ends the quick reading.
                casas = 0;
            } else {
                simples = false;
                break;
            }
        }
        // Eighteen digits stay below 10^18, which fits in 64 bits with room to spare. Asking for
        // at least one digit keeps out "." and "-.", while ".5" passes with one digit and one
        // decimal.
        if (simples && digitos > 0 && digitos <= 18) {
            const auto v = static_cast<platform::Int128>(acc);
            return Decimal::fromParts(negativo ? -v : v, casas < 0 ? 0 : casas);
        }
    }
    // Trimming is tried only when an end character could be a space: control codes and blank at
    // the bottom, everything from 0x7F up, such as the no-break space 0xA0. Text between printable
    // ASCII ends skips the call.
    if (!t.isEmpty() && (t.front().unicode() <= 0x20 || t.back().unicode() <= 0x20 || t.front().unicode() >= 0x7F ||
                         t.back().unicode() >= 0x7F))
        t = t.trimmed();
    // Empty or blank text gives the default Decimal, just as a missing element does.
    if (t.isEmpty())
        return {};
    // Decides between the strict and the flexible reading by the separators found.
    int separadores = 0;
    for (const QChar c : t)
        if (c == u'.' || c == u',') {
            // A comma, or a second point, needs the flexible reading: "1.234,56" passes its first
            // point and leaves here at the comma. What that reading cannot take becomes the
            // default Decimal.
            if (c == u',' || ++separadores > 1)
                return LerDecimalFlexivel(t.toString()).value_or(Decimal());
        }
    // Here the text has one point at most and no comma, for instance a number of more than 18
    // digits. A failed parse gives the default Decimal and not an exception, unlike conteudo.
    return Decimal::tryParse(t, QLatin1Char('.')).value_or(Decimal());
}
// A null pointer stands for a missing element throughout the table readers; an empty element comes
// as a pointer to an empty view.
Decimal decimalDe(const QStringView* t) { return t ? decimalDe(*t) : Decimal(); }

// An integer as ObterConteudoTexto reads one: its ASCII digits, negative after a leading minus, 0 when
// there are none or too many.
int inteiroDe(QStringView t)
{
    // Wider than the result, so that the digit which takes the value past the int range can still
    // be added and seen.
    qint64 v = 0;
    bool digito = false;
    for (const QChar c : t) {
        const char16_t u = c.unicode();
        // Other characters are skipped and do not end the number: "01310-100" gives 1310100.
        if (u >= u'0' && u <= u'9') {
            digito = true;
            // Growth stops once v is past the int maximum. The largest value before that step is
            // 2147483647, so v never exceeds about 2.1e10 and cannot overflow, however long the
            // text.
            if (v <= std::numeric_limits<int>::max())
                v = v * 10 + (u - u'0');
        }
    }
    // Too large a number reads as 0 and is not cut: "2147483648" reaches exactly that value, is
    // above the maximum and gives 0.
    if (!digito || v > std::numeric_limits<int>::max())
        v = 0;
    // The sign counts only as the very first character. Negating cannot overflow, because v is at
    // most the int maximum by now.
    return t.startsWith(u'-') ? -int(v) : int(v);
}

// Text for a code table's reading only: no copy, so never stored.
QString codigoDe(QStringView t) { return QString::fromRawData(t.data(), t.size()); }
// A missing element becomes a null QString, so that the code table answers for empty text.
QString codigoDe(const QStringView* t) { return t ? codigoDe(*t) : QString(); }
QString textoDe(const QStringView* t) { return t ? t->toString() : QString(); }
// Text for a code table's reading: one buffer reused. A reading that keeps the text shares the
// buffer, and the next value then gets one of its own.
const QString& textoDeCodigo(const QStringView* t, QString& buffer)
{
    // Handled apart so that a missing element yields a null string instead of what the buffer held
    // for the previous code.
    if (!t || t->isEmpty())
        return buffer = textoDe(t);
    buffer.resize(t->size());
    std::copy(t->begin(), t->end(), buffer.data());
    // This is the caller's buffer, not a new string: the text holds until the next call with the
    // same buffer.
    return buffer;
}

// The signature's values, as LerAssinaturaNo reads them.
void lerAssinatura(const NoXml& no, TSignature& signature)
{
    // An unsigned note leaves the signature members as they were.
    if (no.isNull())
        return;
    const auto texto = [](const NoXml& n) { return conteudo(n, TZUDaTipoCampo::tcStr).toString(); };
    const NoXml reference = no.childByLocalName("SignedInfo").childByLocalName("Reference");
    // A missing Reference and a missing URI attribute both end as an empty URI, without an error.
    signature.URI = reference.isNull() ? QString()
                                       : reference.attribute(QStringLiteral("URI")).value_or(QString()).trimmed();
    signature.DigestValue = texto(reference.childByLocalName("DigestValue"));
    signature.SignatureValue = texto(no.childByLocalName("SignatureValue"));
    signature.X509Certificate =
        texto(no.childByLocalName("KeyInfo").childByLocalName("X509Data").childByLocalName("X509Certificate"));
}

// How often the layouts (4.00 and 3.10) let a group repeat: a file with more is refused before
// any of it is read, so a hostile file cannot make the record grow past what a real note holds.
int maximoDeRepeticoes(const QString& tag)
{
    static const QHash<QString, int> maximos{
        {QStringLiteral("autXML"), 10},     {QStringLiteral("det"), 990},      {QStringLiteral("NFref"), 999},
        {QStringLiteral("refNFe"), 99},     {QStringLiteral("gCred"), 4},      {QStringLiteral("NVE"), 8},
        {QStringLiteral("DI"), 100},        {QStringLiteral("detExport"), 500}, {QStringLiteral("rastro"), 500},
        {QStringLiteral("med"), 500},       {QStringLiteral("arma"), 500},     {QStringLiteral("adi"), 999},
        {QStringLiteral("origComb"), 30},   {QStringLiteral("reboque"), 5},    {QStringLiteral("vol"), 5000},
        {QStringLiteral("lacres"), 5000},   {QStringLiteral("dup"), 120},      {QStringLiteral("detPag"), 100},
        {QStringLiteral("pag"), 100},       {QStringLiteral("obsCont"), 10},   {QStringLiteral("obsFisco"), 10},
        {QStringLiteral("procRef"), 100},   {QStringLiteral("forDia"), 31},    {QStringLiteral("deduc"), 10},
        {QStringLiteral("defensivo"), 20},
    };
    return maximos.value(tag, 999); // a group the table does not name: the layouts' usual ceiling
}

// The children of one name, counted before any is read.
struct Repetidos {
    // Null when the parent has no child of the name; the range is then empty.
    NoXml primeiro;
    qsizetype quantos = 0;
    // Just enough of an iterator for a range-based for. It follows the sibling links as the loop
    // advances, so no list of nodes is built.
    struct Iterador {
        NoXml no;
        const NoXml& operator*() const { return no; }
        Iterador& operator++()
        {
            no = no.proximoDeMesmoNome();
            return *this;
        }
        // The end is a null node, not a position, hence the sentinel type in place of a second
        // iterator.
        bool operator!=(std::default_sentinel_t) const { return !no.isNull(); }
    };
    [[nodiscard]] Iterador begin() const { return {primeiro}; }
    [[nodiscard]] std::default_sentinel_t end() const { return {}; }
};

// `primeiro`: n's first child of that name, null when none.
Repetidos todos(const NoXml& n, const NoXml& primeiro, const char* tag)
{
    // The whole chain is counted before returning, so a caller that loops over the result has read
    // nothing yet when the limit throws.
    Repetidos r{primeiro};
    for (NoXml c = r.primeiro; !c.isNull(); c = c.proximoDeMesmoNome())
        ++r.quantos;
    // Equal to the smallest limit in the table, gCred's 4. Up to four repetitions cannot break any
    // limit, so the usual short lists skip building a QString and looking it up.
    constexpr qsizetype kMenorMaximo = 4;
    if (r.quantos > kMenorMaximo) {
        const QString nome = QString::fromLatin1(tag);
        const int maximo = maximoDeRepeticoes(nome);
        // Five reboque groups pass, as the limit is 5; five gCred groups throw, as theirs is 4.
        if (r.quantos > maximo)
            throw EZUDaException(QStringLiteral("Arquivo xml incorreto: mais de %1 grupos %2 em %3")
                                     .arg(maximo).arg(nome, n.localName()));
    }
    return r;
}
// For callers that have only the parent. Filhos has the first child at hand already and calls the
// other overload with it.
Repetidos todos(const NoXml& n, const NomeXml& tag) { return todos(n, F(n, tag), tag.texto); }

// Text and decimals as ObterConteudoNo reads them, without a QVariant for each field; of an element
// (null when missing) or of a parent's first child of that name.
QString S(const NoXml& c)
{
    // Working room lent to textoAparado. The view it returns may lie in this local, so the text is
    // copied by toString before the function ends.
    QString espaco;
    return c.isNull() ? QString() : c.textoAparado(espaco).toString();
}
int I(const NoXml& c)
{
    // Also bounds the life of the view, which inteiroDe has finished with before the return. A
    // missing element, one without digits and one out of range all give 0.
    QString espaco;
    return c.isNull() ? 0 : inteiroDe(c.textoAparado(espaco));
}
Decimal D(const NoXml& c)
{
    // Missing, empty and unreadable text all give the default Decimal, so a caller cannot tell
    // them apart from the value.
    QString espaco;
    return c.isNull() ? Decimal() : decimalDe(c.textoAparado(espaco));
}
QDateTime DT(const NoXml& c, T tipo) { return conteudo(c, tipo).toDateTime(); }
QString S(const NoXml& n, const NomeXml& tag) { return S(F(n, tag)); }
int I(const NoXml& n, const NomeXml& tag) { return I(F(n, tag)); }
Decimal D(const NoXml& n, const NomeXml& tag) { return D(F(n, tag)); }
// The default kind is the plain date; fields with date and time have to ask for tcDatHor.
QDateTime DT(const NoXml& n, const NomeXml& tag, T tipo = T::tcDat) { return DT(F(n, tag), tipo); }

// Declared early because lerCampos needs it for the CNPJ/CPF rows, before its definition.
QString cnpjCpf(const NoXml& n);

// Where a child's name stands in a list of names known at compile time (the first place, when the
// list repeats a name); the list's size when it is not there. By the hash the tree keeps for each
// element, in a small table made at compile time: mostly one probe, with no branch that a binary
// search's unpredictable steps would cost.
template <const auto& Nomes>
std::size_t posicaoDoNome(const NoXml& c)
{
    // Doubles as the "not found" answer, so callers compare the result with the size of their
    // list.
    constexpr std::size_t N = std::size(Nomes);
    // Keeping the hash and the length in the slot lets a different name be turned down without
    // looking at its characters.
    struct Casa {
        std::uint32_t hash = 0;
        std::uint32_t tamanho = 0;
        std::size_t posicao = N; // N: free
    };
    // A power of two, so that & (M - 1) does the work of a modulo, and at least twice the number
    // of names, so that free slots remain and a probe for an unknown name must end. The 7 names of
    // kNomesDet give 16 slots, the 40 of kNomesProd give 128.
    constexpr std::size_t M = std::bit_ceil(std::max<std::size_t>(2 * N, 8));
    static constexpr auto tabela = [] {
        // A plain loop because strcmp cannot be called while the table is built at compile time.
        const auto igual = [](const char* a, const char* b) {
            for (; *a && *a == *b; ++a, ++b) {
            }
            return *a == *b;
        };
        std::array<Casa, M> t{};
        for (std::size_t r = 0; r < N; ++r) {
            const auto tamanho = std::char_traits<char>::length(Nomes[r]);
            // Has to be the same hash function that the tree applies to its element names,
            // otherwise the look-up would start at the wrong slot and miss names that are listed.
            const std::uint32_t h = hashDeNome(Nomes[r], qsizetype(tamanho));
            std::size_t k = h & (M - 1);
            // Linear probing: moves past slots taken by other names and stops at a free one or at
            // the same name.
            while (t[k].posicao != N && !(t[k].hash == h && igual(Nomes[t[k].posicao], Nomes[r])))
                k = (k + 1) & (M - 1);
            // Only a free slot is written, so a repeated name keeps its first position.
            if (t[k].posicao == N)
                t[k] = {h, std::uint32_t(tamanho), r};
        }
        return t;
    }();
    // The final word after equal hashes, since two different names can share one. The length goes
    // first, which also keeps the loop within both texts.
    const auto mesmo = [](QStringView nome, const Casa& casa) {
        if (nome.size() != qsizetype(casa.tamanho))
            return false;
        const char* tag = Nomes[casa.posicao];
        // The cast to unsigned char keeps a character above 127 from being sign-extended into a
        // different UTF-16 code.
        for (qsizetype k = 0; k < nome.size(); ++k)
            if (nome[k].unicode() != char16_t(static_cast<unsigned char>(tag[k])))
                return false;
        return true;
    };
    const std::uint32_t h = c.hashDoNome();
    // Without an end condition on purpose: it stops at the name or at the first free slot, and the
    // table's size guarantees that there is one. The mask wraps the probe from the last slot to
    // the first.
    for (std::size_t k = h & (M - 1);; k = (k + 1) & (M - 1)) {
        const Casa& casa = tabela[k];
        if (casa.posicao == N)
            return N;
        if (casa.hash == h && mesmo(c.nomeLocal(), casa))
            return casa.posicao;
    }
}

// The tag column of a field table as an array of its own, in the shape posicaoDoNome takes. The
// rows keep their order, so a position among the names is also the index of the row.
template <const auto& Tabela>
inline constexpr auto kTagsDe = [] {
    std::array<const char*, std::size(Tabela)> t{};
    for (std::size_t r = 0; r < t.size(); ++r)
        t[r] = Tabela[r].tag;
    return t;
}();

// A group read through its field table in one pass over its children: each child finds its row
// by name, instead of a look-up over the children for every field.
// `ler(row, text)` takes the trimmed text of the row's first element; `ausente(row)` gives a field
// without element what reading a missing element gives.
template <const auto& Tabela, typename Ler, typename Ausente>
void lerPorTabela(const NoXml& n, Ler ler, Ausente ausente)
{
    constexpr std::size_t N = std::size(Tabela);
    // Marks the rows that have had their element. It makes the first of several equal children
    // win, and shows afterwards which rows had none.
    std::bitset<N> visto;
    QString espaco;
    for (NoXml c = n.primeiroFilho(); !c.isNull(); c = c.proximoIrmao()) {
        const std::size_t r = posicaoDoNome<kTagsDe<Tabela>>(c);
        // Children the table does not name are passed over, not treated as errors, so one group
        // may be read through several tables in turn.
        if (r == N || visto[r])
            continue;
        visto.set(r);
        // The view may point into espaco, which the next child reuses; ler therefore has to copy
        // or convert the text before it returns.
        const QStringView texto = c.textoAparado(espaco);
        ler(Tabela[r], &texto);
    }
    // Runs after the walk, because only then is it known that a name does not occur. ausente may
    // itself search the group again, as lerCampos does for older names.
    for (std::size_t r = 0; r < N; ++r)
        if (!visto[r])
            ausente(Tabela[r]);
}

// The first child of each name of a group read by hand, found in one walk over its children; `f["x"]`
// is that of "x", a name the list must hold (checked at compile time).
template <const auto& Nomes>
class Filhos {
public:
    explicit Filhos(const NoXml& n) : m_pai(n)
    {
        for (NoXml c = n.primeiroFilho(); !c.isNull(); c = c.proximoIrmao())
            if (const std::size_t k = posicaoDoNome<Nomes>(c); k < N && m_nos[k].isNull())
                m_nos[k] = c;
    }
    // Turns the literal in f["x"] into an index while compiling, so that access at run time is a
    // plain array read.
    struct Nome {
        std::size_t k = 0;
        template <std::size_t M>
        consteval Nome(const char (&s)[M]) // NOLINT: literals convert
        {
            for (k = 0; k < N; ++k) {
                // Counts the matching characters, without the literal's closing zero, which M
                // includes.
                std::size_t j = 0;
                while (j + 1 < M && Nomes[k][j] == s[j])
                    ++j;
                // Both must end together. "cEAN" has M = 5 and matches "cEANTrib" for j = 4, but
                // the next character there is 'T' and not zero, so the search goes on.
                if (j + 1 == M && Nomes[k][j] == 0)
                    return;
            }
            // Reached only while compiling, where a throw makes the expression invalid; a misspelt
            // or unlisted name therefore stops the build.
            throw "a name not in the list";
        }
    };
    // Null when the group has no such child. The reference is into this object, so it must not
    // outlive it.
    [[nodiscard]] const NoXml& operator[](Nome nome) const { return m_nos[nome.k]; }
    // All children of that name, as todos(n, name) gives them.
    [[nodiscard]] Repetidos todos(Nome nome) const { return nfe::todos(m_pai, m_nos[nome.k], Nomes[nome.k]); }

private:
    static constexpr std::size_t N = std::size(Nomes);
    NoXml m_pai;
    std::array<NoXml, N> m_nos;
};

// The leaf groups the writer writes from a field table: each value by its member's kind.
template <const auto& Tabela, typename G>
void lerCampos(const NoXml& n, G& destino)
{
    // Sets one member from the text of its row, or from a null pointer when the element is
    // missing. Every table row lists its member in a variant, and the member's type picks the
    // conversion.
    const auto ler = [&](const auto& campo, const QStringView* t) {
        std::visit(
            [&](const auto& membro) {
                if constexpr (std::is_same_v<std::decay_t<decltype(membro)>, campos::Codigo<G>>) {
                    // Kept from call to call, so that reading a code does not allocate a string
                    // each time; one per thread because notes may be read on several.
                    thread_local QString buffer;
                    membro.ler(destino, textoDeCodigo(t, buffer));
                } else if constexpr (std::is_same_v<std::decay_t<decltype(membro)>, campos::Documento<G>>) {
                } else {
                    using Valor = std::remove_reference_t<decltype(destino.*membro)>;
                    // The type of the member decides, not the row's kind: decimals, texts and
                    // integers take their direct readings, and what remains is handled as a date.
                    if constexpr (std::is_same_v<Valor, Decimal>)
                        destino.*membro = decimalDe(t);
                    else if constexpr (std::is_same_v<Valor, QString>)
                        destino.*membro = textoDe(t);
                    else if constexpr (std::is_same_v<Valor, int>)
                        destino.*membro = t ? inteiroDe(*t) : 0;
                    else
                        destino.*membro = ObterConteudoTexto(textoDe(t), campo.tipo)->toDateTime();
                }
            },
            campo.membro);
    };
    // Attributes and the CNPJ/CPF choice first; the walk over the children leaves them.
    const auto especial = [](const auto& campo) {
        // These rows are filled in the loop below. Both callbacks of the walk have to skip them:
        // such a row normally has no child of its name, so the missing-element path would wipe the
        // value just read.
        return campo.atributo || std::holds_alternative<campos::Documento<G>>(campo.membro);
    };
    for (const auto& campo : Tabela) {
        // An attribute row fills either a code or a text member. A missing attribute reads as
        // empty text, as a missing element does.
        if (campo.atributo) {
            const QString valor = n.attribute(campo.tag.texto()).value_or(QString());
            if (const auto* c = std::get_if<campos::Codigo<G>>(&campo.membro))
                c->ler(destino, valor);
            else if (const auto* m = std::get_if<QString G::*>(&campo.membro))
                destino.**m = valor;
        } else if (const auto* d = std::get_if<campos::Documento<G>>(&campo.membro)) {
            // The row says whether a CPF is acceptable in place of the CNPJ; without idCPF a group
            // that has only a CPF leaves the member empty.
            destino.*(d->membro) = d->idCPF ? cnpjCpf(n) : S(n, "CNPJ");
        }
    }
    // A field missing under its name may stand under the name older layouts gave it.
    lerPorTabela<Tabela>(n, [&](const auto& campo, const QStringView* t) { if (!especial(campo)) ler(campo, t); },
                         [&](const auto& campo) {
        if (especial(campo))
            return;
        // Looked up only after the walk found no element under the current name, so the current
        // name wins when a file carries both.
        if (campo.tagAntiga) {
            const NoXml antigo = F(n, NomeXml::de(campo.tagAntiga));
            if (!antigo.isNull()) {
                // Declared in this block so that it is still alive while ler uses the view.
                QString espaco;
                const QStringView texto = antigo.textoAparado(espaco);
                ler(campo, &texto);
                return;
            }
        }
        // Neither name was found, and the member is still written, with the value for missing
        // text. Reading a group through a table thus overwrites the member of each ordinary row,
        // whatever the record held before.
        ler(campo, nullptr);
    });
}

// A code read through its table, which only compares the text: no copy of it.
template <typename Conversao>
auto L(const NoXml& c, Conversao conversao)
{
    // Required by the conversion but not looked at: for an unknown code the field takes whatever
    // the table returns, and no error is raised.
    bool ok = false;
    QString espaco;
    // The conversion runs while espaco is alive, on text that is not copied; it must return a
    // value that does not hold on to that text.
    return conversao(ok, c.isNull() ? QString() : codigoDe(c.textoAparado(espaco)));
}
template <typename Conversao>
auto L(const NoXml& n, const NomeXml& tag, Conversao conversao)
{
    return L(F(n, tag), conversao);
}

// PIS and COFINS are read alike; only the names after the tax differ.
struct TagsPisCofins {
    // The first four name the groups that lerPisCofins looks for, the last three the fields that
    // lerPisCofinsST reads.
    NomeXml aliq, qtde, nt, outr, p, v, indSoma;
};
// Filled by position, so the order has to follow the members of the struct.
constexpr TagsPisCofins kTagsPIS{"PISAliq", "PISQtde", "PISNT", "PISOutr", "pPIS", "vPIS", "indSomaPISST"};
constexpr TagsPisCofins kTagsCOFINS{"COFINSAliq", "COFINSQtde", "COFINSNT", "COFINSOutr",
                                    "pCOFINS",    "vCOFINS",    "indSomaCOFINSST"};

// Each group by the tax's rows; a file with several groups is read in this order, the last one winning.
template <const auto& CST, const auto& PorAliquota, const auto& PorQuantidade, const auto& Valor, typename G>
void lerPisCofins(const NoXml& g, const TagsPisCofins& t, G& destino);

// The members are passed one by one because the PIS and COFINS records spell them differently. All
// six are written, with zero or the table's answer for empty text where the element is missing.
template <typename Indicador, typename Conversao>
void lerPisCofinsST(const NoXml& g, const TagsPisCofins& t, Conversao conversao, Decimal& vBC, Decimal& aliquota,
                    Decimal& qBCProd, Decimal& vAliqProd, Decimal& valor, Indicador& indSoma)
{
    vBC = D(g, "vBC");
    aliquota = D(g, t.p);
    qBCProd = D(g, "qBCProd");
    vAliqProd = D(g, "vAliqProd");
    valor = D(g, t.v);
    indSoma = L(g, t.indSoma, conversao);
}

// Several field tables as one, so that a group they share is walked once (their fields are distinct).
template <const auto&... Tabelas>
constexpr auto juntar()
{
    using Linha = std::remove_cvref_t<decltype(*std::begin((Tabelas, ...)))>;
    // Sized to the sum of the tables. They must share one row type, because Linha is taken from a
    // single one of them.
    std::array<Linha, (std::size(Tabelas) + ...)> r{};
    // Where the next table goes: tables of 2, 3 and 1 rows are copied to positions 0, 2 and 5 of
    // six.
    std::size_t k = 0;
    ((std::copy(std::begin(Tabelas), std::end(Tabelas), r.begin() + k), k += std::size(Tabelas)), ...);
    return r;
}
// Gives the joined table an address known at compile time, which lerCampos needs since it takes
// its table as a template argument by reference.
template <const auto&... Tabelas>
inline constexpr auto kJuntas = juntar<Tabelas...>();

template <const auto& CST, const auto& PorAliquota, const auto& PorQuantidade, const auto& Valor, typename G>
void lerPisCofins(const NoXml& g, const TagsPisCofins& t, G& destino)
{
    // the first group of each name, found in one walk (a note has one)
    const NomeXml* nomes[] = {&t.aliq, &t.qtde, &t.nt, &t.outr};
    // One slot per name in nomes, in the same order; the indexes 0 to 3 below depend on it.
    std::array<NoXml, std::size(nomes)> v;
    for (NoXml c = g.primeiroFilho(); !c.isNull(); c = c.proximoIrmao())
        for (std::size_t k = 0; k < v.size(); ++k)
            if (c.chamado(*nomes[k])) {
                // A repeated group does not replace the first one. The names differ, so a match
                // ends the search through them.
                if (v[k].isNull())
                    v[k] = c;
                break;
            }
    // The joined table writes a value for each ordinary row, found or not. If the file has both
    // this group and the one in v[3], the later reading replaces even the fields it lacks.
    if (!v[0].isNull())
        lerCampos<kJuntas<CST, PorAliquota, Valor>>(v[0], destino);
    if (!v[1].isNull())
        lerCampos<kJuntas<CST, PorQuantidade, Valor>>(v[1], destino);
    // Only the CST is read here, so the amounts in the record stay as they are.
    if (!v[2].isNull())
        lerCampos<CST>(v[2], destino);
    // Reads the rows by rate and by quantity together; the form the group does not use ends as
    // zero.
    if (!v[3].isNull())
        lerCampos<kJuntas<CST, PorAliquota, PorQuantidade, Valor>>(v[3], destino);
}

QString cnpjCpf(const NoXml& n)
{
    // An empty CNPJ element counts as missing, so that the CPF is taken; with neither the result
    // is empty.
    const QString cnpj = S(n, "CNPJ");
    return cnpj.trimmed().isEmpty() ? S(n, "CPF") : cnpj;
}

// Character references left in names after parsing ("A&amp;ccedil;o" arrives as "A&ccedil;o").
QString DecodificarEntidades(const QString& texto)
{
    // Built once, on first use. The look-up minds upper and lower case, which is what tells
    // "Ccedil" from "ccedil".
    static const QHash<QString, char16_t> nomes = [] {
        QHash<QString, char16_t> h{{QStringLiteral("nbsp"), 0xA0}, {QStringLiteral("amp"), u'&'},
                                   {QStringLiteral("lt"), u'<'},    {QStringLiteral("gt"), u'>'},
                                   {QStringLiteral("quot"), u'"'},  {QStringLiteral("cent"), 0xA2},
                                   {QStringLiteral("pound"), 0xA3}, {QStringLiteral("yen"), 0xA5},
                                   {QStringLiteral("euro"), 0x20AC}, {QStringLiteral("copy"), 0xA9},
                                   {QStringLiteral("reg"), 0xAE}};
        // letras and codigos run in parallel: the letter at position i joined to sufixo is the
        // entity's name, and codigos[i] its character. "c" with "cedil" gives "ccedil", U+00E7.
        struct Acento { const char* sufixo; const char* letras; const char16_t* codigos; };
        static const Acento acentos[] = {
            {"grave", "AEIOUaeiou", u"\u00C0\u00C8\u00CC\u00D2\u00D9\u00E0\u00E8\u00EC\u00F2\u00F9"},
            {"acute", "AEIOUYaeiouy", u"\u00C1\u00C9\u00CD\u00D3\u00DA\u00DD\u00E1\u00E9\u00ED\u00F3\u00FA\u00FD"},
            {"circ", "AEIOUaeiou", u"\u00C2\u00CA\u00CE\u00D4\u00DB\u00E2\u00EA\u00EE\u00F4\u00FB"},
            {"tilde", "ANOano", u"\u00C3\u00D1\u00D5\u00E3\u00F1\u00F5"},
            {"uml", "AEIOUaeiouy", u"\u00C4\u00CB\u00CF\u00D6\u00DC\u00E4\u00EB\u00EF\u00F6\u00FC\u00FF"},
            {"cedil", "Cc", u"\u00C7\u00E7"},
        };
        for (const Acento& a : acentos)
            for (int i = 0; a.letras[i]; ++i)
                h.insert(QLatin1Char(a.letras[i]) + QLatin1String(a.sufixo), a.codigos[i]);
        return h;
    }();
    // Names without an ampersand, the usual case, come back without being rebuilt.
    if (!texto.contains(QLatin1Char('&')))
        return texto;
    QString out;
    qsizetype i = 0;
    while (i < texto.size()) {
        const QChar c = texto[i];
        // Position of the next semicolon after an ampersand; -1 for other characters and when
        // there is none, which fails the test below.
        const qsizetype fim = c == QLatin1Char('&') ? texto.indexOf(QLatin1Char(';'), i + 1) : -1;
        // Needs at least one character between the marks and at most 11, so a stray "&" with a
        // semicolon much later stays plain text. In "&ccedil;" the distance is 7.
        if (fim > i + 1 && fim - i <= 12) {
            const QString ref = texto.mid(i + 1, fim - i - 1);
            bool ok = false;
            uint codigo = 0;
            // "#xE7" is read in base 16 and "#231" in base 10; both give 231, the same character.
            if (ref.startsWith(QLatin1String("#x")) || ref.startsWith(QLatin1String("#X")))
                codigo = ref.mid(2).toUInt(&ok, 16);
            else if (ref.startsWith(QLatin1Char('#')))
                codigo = ref.mid(1).toUInt(&ok, 10);
            else if (const auto it = nomes.constFind(ref); it != nomes.constEnd()) {
                codigo = it.value();
                ok = true;
            }
            // Zero, numbers beyond the last Unicode code and the surrogate range are not
            // characters of their own; such a reference is left as written.
            if (ok && codigo > 0 && codigo <= 0x10FFFF && !(codigo >= 0xD800 && codigo <= 0xDFFF)) {
                // Going through UCS-4 lets a code above U+FFFF become its pair of UTF-16 units,
                // which a single QChar could not hold.
                out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&codigo), 1);
                // Resumes behind the semicolon, so what was decoded is not decoded again:
                // "&amp;lt;" gives "&lt;" and stops there.
                i = fim + 1;
                continue;
            }
        }
        // An ampersand that starts no known reference is copied alone, and the search goes on with
        // the character right after it.
        out += c;
        ++i;
    }
    return out;
}

// The zeros are lost because the value has already been through an int: "055" was read as 55 and
// comes out as "55". A missing element, read as 0, comes out as "0".
QString digitosSemZeros(int v) { return QString::number(v); }

// The ICMS fields of whichever group the note carries (the groups share their names).
// Every member of TICMS but motRedAdRem has its row: a group's missing fields are reset in one copy.
struct LeituraICMS {
    // Has to be called tag, as in the field tables, because kTagsDe collects the names through
    // that member.
    const char* tag;
    // Gets a null pointer for a missing element and still sets the member; icmsAusente relies on
    // this. Lambdas without captures convert to this plain pointer, which allows a constexpr
    // table.
    void (*ler)(TICMS&, const QStringView*);
};
// Children find their row by name, so the order of rows does not matter for reading. Codes go
// through codigoDe without a copy, while fields kept as text use textoDe, since codigoDe's result
// must not be stored.
constexpr LeituraICMS kLeituraICMS[] = {
    {"orig", [](TICMS& c, const QStringView* t) { bool ok = false; c.orig = CodigoToOrigemMercadoria(ok, codigoDe(t)); }},
    {"CST", [](TICMS& c, const QStringView* t) { bool ok = false; c.CST = CodigoToCSTIcms(ok, codigoDe(t)); }},
    {"CSOSN", [](TICMS& c, const QStringView* t) { bool ok = false; c.CSOSN = CodigoToCSOSNIcms(ok, codigoDe(t)); }},
    {"modBC", [](TICMS& c, const QStringView* t) { bool ok = false; c.modBC = StrToDeterminacaoBaseIcms(ok, codigoDe(t)); }},
    {"pRedBC", [](TICMS& c, const QStringView* t) { c.pRedBC = decimalDe(t); }},
    {"vBC", [](TICMS& c, const QStringView* t) { c.vBC = decimalDe(t); }},
    {"pICMS", [](TICMS& c, const QStringView* t) { c.pICMS = decimalDe(t); }},
    {"vICMSOp", [](TICMS& c, const QStringView* t) { c.vICMSOp = decimalDe(t); }},
    {"pDif", [](TICMS& c, const QStringView* t) { c.pDif = decimalDe(t); }},
    {"vICMSDif", [](TICMS& c, const QStringView* t) { c.vICMSDif = decimalDe(t); }},
    {"vICMS", [](TICMS& c, const QStringView* t) { c.vICMS = decimalDe(t); }},
    {"vBCFCP", [](TICMS& c, const QStringView* t) { c.vBCFCP = decimalDe(t); }},
    {"pFCP", [](TICMS& c, const QStringView* t) { c.pFCP = decimalDe(t); }},
    {"vFCP", [](TICMS& c, const QStringView* t) { c.vFCP = decimalDe(t); }},
    {"modBCST", [](TICMS& c, const QStringView* t) { bool ok = false; c.modBCST = StrToDeterminacaoBaseIcmsST(ok, codigoDe(t)); }},
    {"pMVAST", [](TICMS& c, const QStringView* t) { c.pMVAST = decimalDe(t); }},
    {"pRedBCST", [](TICMS& c, const QStringView* t) { c.pRedBCST = decimalDe(t); }},
    {"vBCST", [](TICMS& c, const QStringView* t) { c.vBCST = decimalDe(t); }},
    {"pICMSST", [](TICMS& c, const QStringView* t) { c.pICMSST = decimalDe(t); }},
    {"vICMSST", [](TICMS& c, const QStringView* t) { c.vICMSST = decimalDe(t); }},
    {"vBCFCPST", [](TICMS& c, const QStringView* t) { c.vBCFCPST = decimalDe(t); }},
    {"pFCPST", [](TICMS& c, const QStringView* t) { c.pFCPST = decimalDe(t); }},
    {"vFCPST", [](TICMS& c, const QStringView* t) { c.vFCPST = decimalDe(t); }},
    {"UFST", [](TICMS& c, const QStringView* t) { c.UFST = textoDe(t); }},
    {"pBCOp", [](TICMS& c, const QStringView* t) { c.pBCOp = decimalDe(t); }},
    {"vBCSTRet", [](TICMS& c, const QStringView* t) { c.vBCSTRet = decimalDe(t); }},
    {"vICMSSTRet", [](TICMS& c, const QStringView* t) { c.vICMSSTRet = decimalDe(t); }},
    {"vICMSDeson", [](TICMS& c, const QStringView* t) { c.vICMSDeson = decimalDe(t); }},
    {"vBCFCPSTRet", [](TICMS& c, const QStringView* t) { c.vBCFCPSTRet = decimalDe(t); }},
    {"pFCPSTRet", [](TICMS& c, const QStringView* t) { c.pFCPSTRet = decimalDe(t); }},
    {"vFCPSTRet", [](TICMS& c, const QStringView* t) { c.vFCPSTRet = decimalDe(t); }},
    {"pST", [](TICMS& c, const QStringView* t) { c.pST = decimalDe(t); }},
    {"motDesICMS", [](TICMS& c, const QStringView* t) { bool ok = false; c.motDesICMS = StrToMotivoDesoneracaoICMS(ok, codigoDe(t)); }},
    {"pCredSN", [](TICMS& c, const QStringView* t) { c.pCredSN = decimalDe(t); }},
    {"vCredICMSSN", [](TICMS& c, const QStringView* t) { c.vCredICMSSN = decimalDe(t); }},
    {"vBCSTDest", [](TICMS& c, const QStringView* t) { c.vBCSTDest = decimalDe(t); }},
    {"vICMSSTDest", [](TICMS& c, const QStringView* t) { c.vICMSSTDest = decimalDe(t); }},
    {"pRedBCEfet", [](TICMS& c, const QStringView* t) { c.pRedBCEfet = decimalDe(t); }},
    {"vBCEfet", [](TICMS& c, const QStringView* t) { c.vBCEfet = decimalDe(t); }},
    {"pICMSEfet", [](TICMS& c, const QStringView* t) { c.pICMSEfet = decimalDe(t); }},
    {"vICMSEfet", [](TICMS& c, const QStringView* t) { c.vICMSEfet = decimalDe(t); }},
    {"vICMSSubstituto", [](TICMS& c, const QStringView* t) { c.vICMSSubstituto = decimalDe(t); }},
    {"vICMSSTDeson", [](TICMS& c, const QStringView* t) { c.vICMSSTDeson = decimalDe(t); }},
    {"motDesICMSST", [](TICMS& c, const QStringView* t) { bool ok = false; c.motDesICMSST = StrToMotivoDesoneracaoICMS(ok, codigoDe(t)); }},
    {"pFCPDif", [](TICMS& c, const QStringView* t) { c.pFCPDif = decimalDe(t); }},
    {"vFCPDif", [](TICMS& c, const QStringView* t) { c.vFCPDif = decimalDe(t); }},
    {"vFCPEfet", [](TICMS& c, const QStringView* t) { c.vFCPEfet = decimalDe(t); }},
    {"adRemICMS", [](TICMS& c, const QStringView* t) { c.adRemICMS = decimalDe(t); }},
    {"vICMSMono", [](TICMS& c, const QStringView* t) { c.vICMSMono = decimalDe(t); }},
    {"adRemICMSReten", [](TICMS& c, const QStringView* t) { c.adRemICMSReten = decimalDe(t); }},
    {"vICMSMonoReten", [](TICMS& c, const QStringView* t) { c.vICMSMonoReten = decimalDe(t); }},
    {"vICMSMonoDif", [](TICMS& c, const QStringView* t) { c.vICMSMonoDif = decimalDe(t); }},
    {"adRemICMSRet", [](TICMS& c, const QStringView* t) { c.adRemICMSRet = decimalDe(t); }},
    {"vICMSMonoRet", [](TICMS& c, const QStringView* t) { c.vICMSMonoRet = decimalDe(t); }},
    {"qBCMono", [](TICMS& c, const QStringView* t) { c.qBCMono = decimalDe(t); }},
    {"qBCMonoReten", [](TICMS& c, const QStringView* t) { c.qBCMonoReten = decimalDe(t); }},
    {"pRedAdRem", [](TICMS& c, const QStringView* t) { c.pRedAdRem = decimalDe(t); }},
    {"qBCMonoRet", [](TICMS& c, const QStringView* t) { c.qBCMonoRet = decimalDe(t); }},
    {"vICMSMonoOp", [](TICMS& c, const QStringView* t) { c.vICMSMonoOp = decimalDe(t); }},
    {"cBenefRBC", [](TICMS& c, const QStringView* t) { c.cBenefRBC = textoDe(t); }},
    {"indDeduzDeson",
     [](TICMS& c, const QStringView* t) {
         // Only the exact texts "1" and "0" decide; a missing element or any other text gives
         // tieNenhum.
         c.indDeduzDeson = t && *t == QLatin1String("1")   ? TIndicadorEx::tieSim
                           : t && *t == QLatin1String("0") ? TIndicadorEx::tieNao
                                                           : TIndicadorEx::tieNenhum;
     }},
};

// What each field gets when its element is missing, worked out once: the codes' readings of an
// empty text build strings.
const TICMS& icmsAusente()
{
    // Runs each row's reader on a null pointer once and keeps the result for later groups. It is
    // const, so threads can copy from it at the same time.
    static const TICMS vazio = [] {
        TICMS c;
        for (const LeituraICMS& campo : kLeituraICMS)
            campo.ler(c, nullptr);
        return c;
    }();
    return vazio;
}

} // namespace

// Makes the function of the unnamed namespace above reachable from other source files.
QString campos::DecodificarEntidades(const QString& texto) { return nfe::DecodificarEntidades(texto); }

// Problems with the destination or the structure are thrown. The result is true at each return
// here, including that of a wrapper that holds no NFe.
bool TNFeXmlReader::LerXml()
{
    if (!FNFe)
        throw EZUDaException(QStringLiteral("Destino não informado, informe a classe [TNFe] de destino."));
    if (Arquivo.isEmpty())
        throw EZUDaException(QStringLiteral("Arquivo xml da Nfe não carregado."));
    // Our own documents and most suppliers' are read in one pass; the rest (prefixes, document types,
    // broken files) go through the DOM layer, which also gives the messages for broken input.
    // One tree per thread, kept between readings: its room is made once, not paged in for every file.
    thread_local ArvoreXml arvore;
    // Empties the tree on every way out, exceptions included, because a thread_local object would
    // otherwise keep the last file's contents until the next reading. Nodes taken from the tree
    // must not be used after LerXml ends.
    struct Soltar {
        ArvoreXml& a;
        ~Soltar() { a.soltar(); }
    } soltar{arvore};
    // On refusal ParsearArquivo builds FDocument and its content is copied into the same kind of
    // tree, so the readers below need to know only NoXml.
    if (!arvore.ler(Arquivo)) {
        ParsearArquivo();
        arvore.copiar(FDocument->root());
    }

    const NoXml raiz = arvore.raiz();
    // Without a wrapper the root itself is taken as the note.
    NoXml doc = raiz;
    // By local name, so that a supplier's "ns0:nfeProc" is unwrapped too.
    if (raiz.localName() == QLatin1String("nfeProc") || raiz.localName() == QLatin1String("procNFe")) {
        // Read before the note is looked for, so the protocol is stored even when the wrapper
        // contains no NFe.
        LerProtNFe(F(raiz, "protNFe"));
        doc = F(raiz, "NFe");
    }
    // A wrapper without a note is accepted as finished, whereas a note without infNFe is an error.
    if (doc.isNull())
        return true;
    const NoXml inf = F(doc, "infNFe");
    if (inf.isNull())
        throw EZUDaException(QStringLiteral("Arquivo xml incorreto."));
    const std::optional<QString> id = inf.attribute(QStringLiteral("Id"));
    if (!id)
        throw EZUDaException(QStringLiteral("Não encontrei o atributo: Id"));
    // Stored as the attribute has it, without trimming, unlike the version below.
    FNFe->infNFe.ID = *id;
    const std::optional<QString> versao = inf.attribute(QStringLiteral("versao"));
    if (!versao)
        throw EZUDaException(QStringLiteral("Não encontrei o atributo: versao"));
    // Goes through the flexible decimal reading so that blanks around the number do no harm; a
    // text that is no number is an error here, not zero, because the choice of fields depends on
    // it.
    const std::optional<Decimal> v = LerDecimalFlexivel(versao->trimmed());
    if (!v)
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(*versao));
    // Must be set before LerInfNFe: the readers of ide, dest, prod, the ISSQN totals and the
    // payments compare it with 3.00 or 4.00.
    FNFe->infNFe.Versao = v->toDouble();

    LerInfNFe(inf);
    // Looked up in doc, since infNFeSupl stands beside infNFe and not inside it. The same holds
    // for Signature.
    LerInfNFeSupl(F(doc, "infNFeSupl"));
    // The published schema places infPAA last inside infNFe; a copy beside infNFe is still taken.
    const NoXml paa = F(inf, "infPAA");
    LerInfPAA(paa.isNull() ? F(doc, "infPAA") : paa);
    lerAssinatura(F(doc, "Signature"), FNFe->signature);
    return true;
}

// Copies the authorisation data into procNFe. Without infProt nothing in procNFe is touched.
void TNFeXmlReader::LerProtNFe(const NoXml& no)
{
    const NoXml inf = F(no, "infProt");
    if (inf.isNull())
        return;
    TProcNFe& p = FNFe->procNFe;
    p.tpAmb = L(inf, "tpAmb", CodigoToTipoAmbiente);
    p.verAplic = S(inf, "verAplic");
    p.chNFe = S(inf, "chNFe");
    // Date and time in one field; a text that does not fit stops the reading with an exception,
    // while cStat and cMsg fall back to 0.
    p.dhRecbto = DT(inf, "dhRecbto", T::tcDatHor);
    p.nProt = S(inf, "nProt");
    p.digVal = S(inf, "digVal");
    p.cStat = I(inf, "cStat");
    p.xMotivo = S(inf, "xMotivo");
    p.cMsg = I(inf, "cMsg");
    p.xMsg = S(inf, "xMsg");
}

void TNFeXmlReader::LerInfNFe(const NoXml& inf)
{
    // Comes first for a reason: LerImposto later picks the default IPI code by Ide.tpNF.
    LerIde(F(inf, "ide"));
    LerEmit(F(inf, "emit"));
    LerAvulsa(F(inf, "avulsa"));
    // Called with a null node too, because a missing recipient still has to set indIEDest.
    LerDest(F(inf, "dest"));
    LerLocal(F(inf, "retirada"), FNFe->Retirada);
    LerLocal(F(inf, "entrega"), FNFe->Entrega);
    for (const NoXml& a : todos(inf, "autXML"))
        FNFe->autXML.New().CNPJCPF = cnpjCpf(a);
    // The count is complete here, so a file with more than 990 items is refused before the first
    // one is read.
    const Repetidos itens = todos(inf, "det");
    // LerDet appends, so the room covers the items already in the list as well as the new ones.
    FNFe->Det.reserve(FNFe->Det.size() + itens.quantos);
    for (const NoXml& d : itens)
        LerDet(d);
    LerTotal(F(inf, "total"));
    LerTransp(F(inf, "transp"));
    // Gets infNFe itself, as cobr and pag are separate children of it.
    LerCobrPag(inf);
    if (const NoXml n = F(inf, "infIntermed"); !n.isNull())
        lerCampos<campos::kInfIntermed>(n, FNFe->infIntermed);
    LerInfAdic(F(inf, "infAdic"));
    if (const NoXml n = F(inf, "exporta"); !n.isNull()) {
        TExporta& e = FNFe->exporta;
        e.UFembarq = S(n, "UFEmbarq");
        e.xLocEmbarq = S(n, "xLocEmbarq");
        e.UFSaidaPais = S(n, "UFSaidaPais");
        e.xLocExporta = S(n, "xLocExporta");
        e.xLocDespacho = S(n, "xLocDespacho");
    }
    if (const NoXml n = F(inf, "compra"); !n.isNull())
        lerCampos<campos::kCompra>(n, FNFe->compra);
    LerCana(F(inf, "cana"));
    if (const NoXml n = F(inf, "infRespTec"); !n.isNull()) {
        TinfRespTec& r = FNFe->infRespTec;
        // Two tables fill the same record, each from its own walk over the children, and the CSRT
        // pair follows by hand.
        lerCampos<campos::kRespTecCNPJ>(n, r);
        lerCampos<campos::kRespTecContato>(n, r);
        // Kept as a number, so "01" becomes 1.
        r.idCSRT = I(n, "idCSRT");
        r.hashCSRT = S(n, "hashCSRT");
    }
    LerAgropecuario(F(inf, "agropecuario"));
}

// Reads the identification group. Fields that belong only to later layouts are skipped for an
// older version and keep what the record held.
void TNFeXmlReader::LerIde(const NoXml& n)
{
    if (n.isNull())
        return;
    TIde& ide = FNFe->Ide;
    const double ver = FNFe->infNFe.Versao;
    ide.cUF = I(n, "cUF");
    ide.cNF = I(n, "cNF");
    // A zero code must survive a new key: below -1 the key builder writes 00000000 instead of drawing one.
    if (ide.cNF == 0)
        ide.cNF = -2;
    ide.natOp = S(n, "natOp");
    // This conversion takes the text alone, without an ok flag, so it cannot go through L.
    ide.indPag = StrToIndicadorPagamento(S(n, "indPag"));
    ide.modelo = I(n, "mod");
    ide.serie = I(n, "serie");
    ide.nNF = I(n, "nNF");
    // From 3.00 on the layout has date and time together in dhEmi and dhSaiEnt. Before that dates
    // stand alone, and the time of leaving is a separate element read as tcHor into hSaiEnt.
    if (ver >= 3.00) {
        ide.dEmi = DT(n, "dhEmi", T::tcDatHor);
        ide.dSaiEnt = DT(n, "dhSaiEnt", T::tcDatHor);
    } else {
        ide.dEmi = DT(n, "dEmi");
        ide.dSaiEnt = DT(n, "dSaiEnt");
        ide.hSaiEnt = conteudo(F(n, "hSaiEnt"), T::tcHor).toDateTime();
    }
    ide.dPrevEntrega = DT(n, "dPrevEntrega");
    ide.tpNF = L(n, "tpNF", CodigoToTipoNFe);
    // Not assigned for layouts before 3.00, instead of being set to the table's answer for empty
    // text.
    if (ver >= 3.00)
        ide.idDest = L(n, "idDest", StrToDestinoOperacao);
    ide.cMunFG = I(n, "cMunFG");
    ide.cMunFGIBS = I(n, "cMunFGIBS");
    ide.tpImp = L(n, "tpImp", CodigoToTipoImpressao);
    ide.tpEmis = L(n, "tpEmis", CodigoToTipoEmissao);
    ide.cDV = I(n, "cDV");
    ide.tpAmb = L(n, "tpAmb", CodigoToTipoAmbiente);
    ide.finNFe = L(n, "finNFe", StrToFinalidadeNFe);
    // The debit and credit kinds are looked for only from 4.00 on.
    if (ver >= 4.00) {
        ide.tpNFDebito = StrTotpNFDebito(S(n, "tpNFDebito"));
        ide.tpNFCredito = StrTotpNFCredito(S(n, "tpNFCredito"));
    }
    if (ver >= 3.00) {
        ide.indFinal = L(n, "indFinal", StrToConsumidorFinal);
        ide.indPres = L(n, "indPres", StrToPresencaComprador);
    }
    if (ver >= 4.00)
        ide.indIntermed = L(n, "indIntermed", StrToIndIntermed);
    ide.procEmi = L(n, "procEmi", CodigoToProcessoEmissao);
    ide.verProc = S(n, "verProc");
    ide.dhCont = DT(n, "dhCont", T::tcDatHor);
    ide.xJust = S(n, "xJust");
    ide.cIndOp = S(n, "cIndOp");
    // Each NFref becomes an entry of its own, with 999 as the most that are accepted.
    for (const NoXml& r : todos(n, "NFref"))
        LerNFref(r);
    LerGCompraGov(F(n, "gCompraGov"));
    LerGPagAntecipado(F(n, "gPagAntecipado"));
}

// Adds one entry to the list of referenced documents. The text keys come out empty when their
// element is missing, while the record of a group that is not there stays as New made it.
void TNFeXmlReader::LerNFref(const NoXml& n)
{
    TNFrefCollectionItem& r = FNFe->Ide.NFref.New();
    r.refNFe = S(n, "refNFe");
    r.refNFeSig = S(n, "refNFeSig");
    if (const NoXml g = F(n, "refNF"); !g.isNull()) {
        r.RefNF.cUF = I(g, "cUF");
        r.RefNF.AAMM = conteudo(F(g, "AAMM"), T::tcEsp).toString();
        r.RefNF.CNPJ = S(g, "CNPJ");
        r.RefNF.modelo = I(g, "mod");
        r.RefNF.serie = I(g, "serie");
        r.RefNF.nNF = I(g, "nNF");
    }
    if (const NoXml g = F(n, "refNFP"); !g.isNull()) {
        r.RefNFP.cUF = I(g, "cUF");
        r.RefNFP.AAMM = conteudo(F(g, "AAMM"), T::tcEsp).toString();
        // This group may name its issuer by CNPJ or by CPF, unlike refNF just above, which takes
        // only the CNPJ.
        r.RefNFP.CNPJCPF = cnpjCpf(g);
        r.RefNFP.IE = conteudo(F(g, "IE"), T::tcEsp).toString();
        // The model is text in this record but is normalised through a number, so "04" is stored
        // as "4".
        r.RefNFP.modelo = digitosSemZeros(I(g, "mod"));
        r.RefNFP.serie = I(g, "serie");
        r.RefNFP.nNF = I(g, "nNF");
    }
    r.refCTe = S(n, "refCTe");
    if (const NoXml g = F(n, "refECF"); !g.isNull()) {
        r.RefECF.modelo = L(g, "mod", StrToECFModRef);
        r.RefECF.nECF = S(g, "nECF");
        r.RefECF.nCOO = S(g, "nCOO");
    }
}

// Appends to refDFeAnt and sets the other fields. A note without the group leaves gCompraGov
// alone.
void TNFeXmlReader::LerGCompraGov(const NoXml& n)
{
    if (n.isNull())
        return;
    TgCompraGov& g = FNFe->Ide.gCompraGov;
    g.tpEnteGov = StrToTpEnteGov(S(n, "tpEnteGov"));
    g.pRedutor = D(n, "pRedutor");
    g.tpOperGov = StrToTpOperGov(S(n, "tpOperGov"));
    // The key is the text of the repeated element itself, not of a child, so the node is read
    // directly. The table of limits does not name refDFeAnt, hence 999 applies.
    for (const NoXml& r : todos(n, "refDFeAnt"))
        g.refDFeAnt.New().refDFEChave = conteudo(r, T::tcStr).toString();
}

void TNFeXmlReader::LerGPagAntecipado(const NoXml& n)
{
    if (n.isNull())
        return;
    // Same pattern as refDFeAnt, but refNFe has its own limit of 99.
    for (const NoXml& r : todos(n, "refNFe"))
        FNFe->Ide.gPagAntecipado.refNFe.New().refDFEChave = conteudo(r, T::tcStr).toString();
}

// Fills the issuer by two tables with IE read between them, then the address from its nested
// group.
void TNFeXmlReader::LerEmit(const NoXml& n)
{
    if (n.isNull())
        return;
    TEmit& e = FNFe->Emit;
    lerCampos<campos::kEmitIdentificacao>(n, e);
    e.IE = S(n, "IE");
    lerCampos<campos::kEmitRegistros>(n, e);
    LerEnderEmit(F(n, "enderEmit"), e.EnderEmit);
}

// Shared by the issuer's and the recipient's address, so the defaults for the country at the end
// hold for both.
void TNFeXmlReader::LerEnderEmit(const NoXml& n, TenderEmit& e)
{
    if (n.isNull())
        return;
    e.xLgr = S(n, "xLgr");
    e.nro = S(n, "nro");
    e.xCpl = S(n, "xCpl");
    e.xBairro = S(n, "xBairro");
    e.cMun = I(n, "cMun");
    e.xMun = S(n, "xMun");
    e.UF = S(n, "UF");
    // Kept as an integer without leading zeros: "01310100" becomes 1310100, and whoever prints it
    // has to pad it again.
    e.CEP = I(n, "CEP");
    e.cPais = I(n, "cPais");
    e.xPais = S(n, "xPais");
    e.fone = S(n, "fone");
    // Code and name are completed separately: a missing code becomes 1058 even if the file names a
    // country, and a missing name becomes BRASIL even if it gives a code.
    if (e.cPais == 0)
        e.cPais = 1058;
    if (e.xPais.isEmpty())
        e.xPais = QStringLiteral("BRASIL");
}

// dEmi and dPag use the plain date kind, so unreadable text in either stops the reading; vDAR
// falls back to zero instead.
void TNFeXmlReader::LerAvulsa(const NoXml& n)
{
    if (n.isNull())
        return;
    TAvulsa& a = FNFe->Avulsa;
    a.CNPJ = S(n, "CNPJ");
    a.xOrgao = S(n, "xOrgao");
    a.matr = S(n, "matr");
    a.xAgente = S(n, "xAgente");
    a.fone = S(n, "fone");
    a.UF = S(n, "UF");
    a.nDAR = S(n, "nDAR");
    a.dEmi = DT(n, "dEmi");
    a.vDAR = D(n, "vDAR");
    a.repEmi = S(n, "repEmi");
    a.dPag = DT(n, "dPag");
}

void TNFeXmlReader::LerDest(const NoXml& n)
{
    TDest& d = FNFe->Dest;
    // A note may come without a recipient. It is then marked as a non-contributor, and the other
    // fields of Dest are left alone.
    if (n.isNull()) {
        d.indIEDest = TindIEDest::inNaoContribuinte;
        return;
    }
    const double ver = FNFe->infNFe.Versao;
    d.CNPJCPF = cnpjCpf(n);
    // Layouts before 3.00 have neither idEstrangeiro nor indIEDest, so the record's values stay
    // for them.
    if (ver >= 3.00)
        d.idEstrangeiro = S(n, "idEstrangeiro");
    // Some files escape accents twice, and after parsing the name still holds text such as
    // "&ccedil;"; this second step turns it into the letter.
    d.xNome = DecodificarEntidades(S(n, "xNome"));
    if (ver >= 3.00)
        d.indIEDest = L(n, "indIEDest", CodigoToIndIEDest);
    d.IE = S(n, "IE");
    d.ISUF = S(n, "ISUF");
    // read in every layout: the writer writes it in every layout too
    d.IM = S(n, "IM");
    d.Email = S(n, "email");
    LerEnderEmit(F(n, "enderDest"), d.EnderDest);
}

// Serves both the pick-up and the delivery place; the caller chooses the record. Unlike
// LerEnderEmit it puts in no default country, so a missing cPais stays 0.
void TNFeXmlReader::LerLocal(const NoXml& n, TLocal& l)
{
    if (n.isNull())
        return;
    l.CNPJCPF = cnpjCpf(n);
    l.xNome = DecodificarEntidades(S(n, "xNome"));
    l.xLgr = S(n, "xLgr");
    l.nro = S(n, "nro");
    l.xCpl = S(n, "xCpl");
    l.xBairro = S(n, "xBairro");
    l.cMun = I(n, "cMun");
    l.xMun = S(n, "xMun");
    l.UF = S(n, "UF");
    l.CEP = I(n, "CEP");
    l.cPais = I(n, "cPais");
    l.xPais = S(n, "xPais");
    l.fone = S(n, "fone");
    l.Email = S(n, "email");
    l.IE = S(n, "IE");
}

void TNFeXmlReader::LerInfNFeSupl(const NoXml& n)
{
    if (n.isNull())
        return;
    QString qr = S(n, "qrCode");
    // The markers can reach this point as ordinary text when the file had them escaped. The first
    // of each is cut out by its length, 9 and 3 characters, and the address between them remains.
    if (const qsizetype i = qr.indexOf(QLatin1String("<![CDATA[")); i >= 0)
        qr.remove(i, 9);
    if (const qsizetype i = qr.indexOf(QLatin1String("]]>")); i >= 0)
        qr.remove(i, 3);
    FNFe->infNFeSupl.qrCode = qr;
    FNFe->infNFeSupl.urlChave = S(n, "urlChave");
}

// Called with the infPAA found inside infNFe or, failing that, the one beside it. The signature
// values change only when PAASignature, and for the key RSAKeyValue, are there.
void TNFeXmlReader::LerInfPAA(const NoXml& n)
{
    if (n.isNull())
        return;
    TinfPAA& p = FNFe->infPAA;
    p.CNPJPAA = S(n, "CNPJPAA");
    if (const NoXml s = F(n, "PAASignature"); !s.isNull()) {
        p.SignatureValue = S(s, "SignatureValue");
        if (const NoXml k = F(s, "RSAKeyValue"); !k.isNull()) {
            p.Modulus = S(k, "Modulus");
            p.Exponent = S(k, "Exponent");
        }
    }
}

} // namespace kiv::fiscal::nfe

// ---- items ----------------------------------------------------------------------------------
namespace kiv::fiscal::nfe {

// A child of det used through f["..."] has to be listed here, or the build stops. The order is
// free, as the names are found by hash.
constexpr const char* kNomesDet[] = {"infAdProd", "prod", "imposto", "impostoDevol", "obsItem", "vItem",
                                     "DFeReferenciado"};

void TNFeXmlReader::LerDet(const NoXml& n)
{
    // The new entry is appended first and filled in place through this reference.
    TDetCollectionItem& item = FNFe->Det.New();
    // Numbered by position; the nItem attribute is not trusted.
    item.Prod.nItem = FNFe->Det.Count();
    // One walk finds all the groups of the item; the readers below get their node from it, null
    // when missing.
    const Filhos<kNomesDet> f(n);
    item.infAdProd = S(f["infAdProd"]);
    LerProd(f["prod"], item.Prod);
    LerImposto(f["imposto"], item);
    if (const NoXml& d = f["impostoDevol"]; !d.isNull()) {
        item.pDevol = D(d, "pDevol");
        // The returned IPI amount sits one level deeper, in impostoDevol/IPI/vIPIDevol, and is
        // stored directly in the item.
        if (const NoXml ipi = F(d, "IPI"); !ipi.isNull())
            item.vIPIDevol = D(ipi, "vIPIDevol");
    }
    LerObsItem(f["obsItem"], item);
    // Set for each item, to the default Decimal when the element is missing.
    item.vItem = D(f["vItem"]);
    if (const NoXml& r = f["DFeReferenciado"]; !r.isNull()) {
        item.DFeReferenciado.chaveAcesso = S(r, "chaveAcesso");
        item.DFeReferenciado.nItem = I(r, "nItem");
    }
}

// At item level there is one obsCont and one obsFisco, read into single records; the lists of the
// same names in infAdic are handled by LerInfAdic.
void TNFeXmlReader::LerObsItem(const NoXml& n, TDetCollectionItem& item)
{
    if (n.isNull())
        return;
    if (const NoXml o = F(n, "obsCont"); !o.isNull())
        lerCampos<campos::kObsItemCont>(o, item.obsCont);
    if (const NoXml o = F(n, "obsFisco"); !o.isNull())
        lerCampos<campos::kObsItemFisco>(o, item.obsFisco);
}

// The fields and groups of prod, read by hand below.
constexpr const char* kNomesProd[] = {
    "cProd", "cEAN", "cBarra", "xProd", "NCM", "CEST", "indEscala", "CNPJFab", "cBenef", "gCred",
    "tpCredPresIBSZFM", "EXTIPI", "CFOP", "uCom", "qCom", "vUnCom", "vProd", "cEANTrib", "cBarraTrib", "uTrib",
    "qTrib", "vUnTrib", "vFrete", "vSeg", "vDesc", "vOutro", "indTot", "xPed", "nItemPed", "nRECOPI", "nFCI",
    "indBemMovelUsado", "NVE", "DI", "detExport", "rastro", "veicProd", "med", "arma", "comb"};

// Fills the product by hand from the positions Filhos found, then its repeated groups, and last
// the fuel data. The names used must be in kNomesProd.
void TNFeXmlReader::LerProd(const NoXml& n, TProd& p)
{
    if (n.isNull())
        return;
    // Guards the fields that came with layout 4.00; for older notes they are not assigned at all.
    const bool v4 = FNFe->infNFe.Versao >= 4.00;
    const Filhos<kNomesProd> f(n);
    p.cProd = S(f["cProd"]);
    p.cEAN = S(f["cEAN"]);
    p.cBarra = S(f["cBarra"]);
    p.xProd = S(f["xProd"]);
    p.NCM = S(f["NCM"]);
    p.CEST = S(f["CEST"]);
    if (v4) {
        p.indEscala = L(f["indEscala"], StrToIndEscala);
        p.CNPJFab = S(f["CNPJFab"]);
        p.cBenef = S(f["cBenef"]);
        // The limit of four is checked before the first group is read, so a product with five is
        // refused as a whole.
        for (const NoXml& g : f.todos("gCred"))
            lerCampos<campos::kGCred>(g, p.CredPresumido.New());
    }
    p.tpCredPresIBSZFM = StrToTpCredPresIBSZFM(S(f["tpCredPresIBSZFM"]));
    p.EXTIPI = S(f["EXTIPI"]);
    p.CFOP = S(f["CFOP"]); // as a text field: read as written
    p.uCom = S(f["uCom"]);
    p.qCom = D(f["qCom"]);
    p.vUnCom = D(f["vUnCom"]);
    p.vProd = D(f["vProd"]);
    p.cEANTrib = S(f["cEANTrib"]);
    p.cBarraTrib = S(f["cBarraTrib"]);
    p.uTrib = S(f["uTrib"]);
    p.qTrib = D(f["qTrib"]);
    p.vUnTrib = D(f["vUnTrib"]);
    p.vFrete = D(f["vFrete"]);
    p.vSeg = D(f["vSeg"]);
    p.vDesc = D(f["vDesc"]);
    p.vOutro = D(f["vOutro"]);
    p.IndTot = L(f["indTot"], StrToIndicadorTotal);
    p.xPed = S(f["xPed"]);
    p.nItemPed = S(f["nItemPed"]);
    p.nRECOPI = S(f["nRECOPI"]);
    p.nFCI = S(f["nFCI"]);
    p.indBemMovelUsado = L(f["indBemMovelUsado"], CodigoToIndicadorEx);
    // The code is the text of the NVE element itself, so there is no field table for it.
    for (const NoXml& g : f.todos("NVE"))
        p.NVE.New().NVE = conteudo(g, T::tcStr).toString();
    // The list is emptied first so that it ends with just this file's groups; detExport, rastro,
    // med and arma are treated the same way.
    p.DI.Clear();
    for (const NoXml& g : f.todos("DI"))
        LerDI(g, p);
    p.detExport.Clear();
    for (const NoXml& g : f.todos("detExport")) {
        // One entry takes the fields of both detExport and its nested exportInd.
        TdetExportCollectionItem& e = p.detExport.New();
        lerCampos<campos::kDetExport>(g, e);
        if (const NoXml ind = F(g, "exportInd"); !ind.isNull())
            lerCampos<campos::kExportInd>(ind, e);
    }
    p.rastro.Clear();
    for (const NoXml& g : f.todos("rastro"))
        lerCampos<campos::kRastro>(g, p.rastro.New());
    // The node may be null here; the reader tests it, as LerComb does below.
    LerVeicProd(f["veicProd"], p.veicProd);
    p.med.Clear();
    for (const NoXml& g : f.todos("med"))
        lerCampos<campos::kMed>(g, p.med.New());
    p.arma.Clear();
    for (const NoXml& g : f.todos("arma"))
        lerCampos<campos::kArma>(g, p.arma.New());
    LerComb(f["comb"], p.comb);
}

// Adds one import declaration to the product, together with its nested adi entries.
void TNFeXmlReader::LerDI(const NoXml& n, TProd& p)
{
    TDICollectionItem& di = p.DI.New();
    lerCampos<campos::kDI>(n, di);
    // The acquirer may be given by CNPJ or CPF, but the record has the one member for both.
    di.CNPJ = cnpjCpf(n);
    lerCampos<campos::kDIAposAdquirente>(n, di);
    // Belongs to this declaration alone; up to 999 adi groups are taken for each.
    di.adi.Clear();
    for (const NoXml& g : todos(n, "adi"))
        lerCampos<campos::kAdi>(g, di.adi.New());
}

void TNFeXmlReader::LerVeicProd(const NoXml& n, TveicProd& v)
{
    if (!n.isNull())
        lerCampos<campos::kVeicProd>(n, v);
}

// Reads the fuel data, mixing single fields with nested groups. A nested group that is missing
// leaves its record as it was.
void TNFeXmlReader::LerComb(const NoXml& n, TComb& c)
{
    if (n.isNull())
        return;
    c.cProdANP = I(n, "cProdANP");
    // The layout names it pMixGN, as the writer writes it; "qMixGN" is still taken from older readers' files.
    c.pMixGN = D(n, "pMixGN");
    // Zero stands for both a missing element and a written 0, so either sends the reading to the
    // older name; if that is missing too, the result is zero again.
    if (c.pMixGN.isZero())
        c.pMixGN = D(n, "qMixGN");
    c.descANP = S(n, "descANP");
    c.pGLP = D(n, "pGLP");
    c.pGNn = D(n, "pGNn");
    c.pGNi = D(n, "pGNi");
    c.vPart = D(n, "vPart");
    c.CODIF = conteudo(F(n, "CODIF"), T::tcEsp).toString();
    c.qTemp = D(n, "qTemp");
    c.UFcons = S(n, "UFCons");
    c.ICMSCons.UFcons = S(n, "UFcons");
    if (const NoXml g = F(n, "CIDE"); !g.isNull())
        lerCampos<campos::kCIDE>(g, c.CIDE);
    if (const NoXml g = F(n, "encerrante"); !g.isNull())
        lerCampos<campos::kEncerrante>(g, c.encerrante);
    c.pBio = D(n, "pBio");
    for (const NoXml& g : todos(n, "origComb"))
        lerCampos<campos::kOrigComb>(g, c.origComb.New());
    if (const NoXml g = F(n, "ICMSComb"); !g.isNull())
        lerCampos<campos::kICMSComb>(g, c.ICMS);
    if (const NoXml g = F(n, "ICMSInter"); !g.isNull())
        lerCampos<campos::kICMSInter>(g, c.ICMSInter);
    if (const NoXml g = F(n, "ICMSCons"); !g.isNull())
        lerCampos<campos::kICMSCons>(g, c.ICMSCons);
}

// ---- item taxes -----------------------------------------------------------------------------

void TNFeXmlReader::LerImposto(const NoXml& n, TDetCollectionItem& item)
{
    if (n.isNull())
        return;
    // Static so that the array has a fixed address and can serve as the template argument of
    // Filhos.
    static constexpr const char* nomes[] = {"vTotTrib", "ICMS",   "ICMSUFDest", "IPI", "II", "PIS",
                                            "PISST",    "COFINS", "COFINSST",   "ISSQN", "IS", "IBSCBS"};
    const Filhos<nomes> f(n);
    TImposto& imp = item.Imposto;
    imp.vTotTrib = D(f["vTotTrib"]);
    if (const NoXml& icms = f["ICMS"]; !icms.isNull()) {
        // The order is the order of reading, and the last two places must stay ICMSPart and
        // ICMSST: the code below finds them by counting back from the end.
        static constexpr const char* variantes[] = {
            "ICMS00", "ICMS02", "ICMS10", "ICMS15", "ICMS20", "ICMS30", "ICMS40", "ICMS51", "ICMS53", "ICMS60", "ICMS61",
            "ICMS70", "ICMS90", "ICMSSN101", "ICMSSN102", "ICMSSN201", "ICMSSN202", "ICMSSN500", "ICMSSN900",
            "ICMSPart", "ICMSST"};
        // the groups there are, found in one walk over the children, read in the order above
        std::array<NoXml, std::size(variantes)> presentes;
        for (NoXml c = icms.primeiroFilho(); !c.isNull(); c = c.proximoIrmao())
            if (const std::size_t k = posicaoDoNome<variantes>(c); k < presentes.size() && presentes[k].isNull())
                presentes[k] = c;
        // LerICMS starts by resetting the fields, so if a file has two groups the later one in the
        // list stands alone and nothing is merged.
        for (const NoXml& g : presentes)
            if (!g.isNull())
                LerICMS(g, imp.ICMS);
        using C = TCSTIcms;
        // ICMSPart writes the ordinary codes 10 and 90 in its CST, so only the group's name shows
        // the difference. The separate enum values keep that knowledge once the XML is gone.
        if (!presentes[std::size(variantes) - 2].isNull()) { // ICMSPart
            if (imp.ICMS.CST == C::cst10)
                imp.ICMS.CST = C::cstPart10;
            else if (imp.ICMS.CST == C::cst90)
                imp.ICMS.CST = C::cstPart90;
        } else if (!presentes[std::size(variantes) - 1].isNull()) { // ICMSST
            // The same for ICMSST with the codes 41 and 60; other codes are kept as read.
            if (imp.ICMS.CST == C::cst41)
                imp.ICMS.CST = C::cstRep41;
            else if (imp.ICMS.CST == C::cst60)
                imp.ICMS.CST = C::cstRep60;
        }
    }
    if (const NoXml& g = f["ICMSUFDest"]; !g.isNull())
        lerCampos<campos::kICMSUFDest>(g, imp.ICMSUFDest);
    if (const NoXml& g = f["IPI"]; !g.isNull()) {
        TIPI& ipi = imp.IPI;
        lerCampos<campos::kIPI>(g, ipi);
        // A starting value for an IPI group with neither IPITrib nor IPINT: 53 for an incoming
        // note, 03 otherwise. It has to stand before those two groups, whose own CST then replaces
        // it.
        ipi.CST = FNFe->Ide.tpNF == TTipoNFe::tnEntrada ? TpcnCstIpi::ipi53 : TpcnCstIpi::ipi03;
        if (const NoXml t = F(g, "IPITrib"); !t.isNull()) {
            lerCampos<campos::kIPICST>(t, ipi);
            // Both forms of calculation are read one after the other; a field of the form not used
            // gets the value for a missing element.
            lerCampos<campos::kIPIPorAliquota>(t, ipi);
            lerCampos<campos::kIPIPorUnidade>(t, ipi);
            lerCampos<campos::kIPIValor>(t, ipi);
        }
        // The untaxed group carries nothing but its CST, so the amounts are not touched.
        if (const NoXml t = F(g, "IPINT"); !t.isNull())
            lerCampos<campos::kIPICST>(t, ipi);
    }
    if (const NoXml& g = f["II"]; !g.isNull())
        lerCampos<campos::kII>(g, imp.II);
    if (const NoXml& g = f["PIS"]; !g.isNull()) {
        // PIS and COFINS share one routine: the field tables choose the members, and kTagsPIS
        // gives the names of the groups to look for.
        lerPisCofins<campos::kPISCST, campos::kPISPorAliquota, campos::kPISPorQuantidade, campos::kPISValor>(
            g, kTagsPIS, imp.PIS);
    }
    if (const NoXml& g = f["PISST"]; !g.isNull()) {
        TPISST& p = imp.PISST;
        // PISST has no group per kind of taxation, so its fields are read straight from the
        // element.
        lerPisCofinsST(g, kTagsPIS, StrToIndSomaPISST, p.vBc, p.pPis, p.qBCProd, p.vAliqProd, p.vPIS, p.indSomaPISST);
    }
    if (const NoXml& g = f["COFINS"]; !g.isNull()) {
        lerPisCofins<campos::kCOFINSCST, campos::kCOFINSPorAliquota, campos::kCOFINSPorQuantidade,
                     campos::kCOFINSValor>(g, kTagsCOFINS, imp.COFINS);
    }
    if (const NoXml& g = f["COFINSST"]; !g.isNull()) {
        TCOFINSST& p = imp.COFINSST;
        lerPisCofinsST(g, kTagsCOFINS, StrToIndSomaCOFINSST, p.vBC, p.pCOFINS, p.qBCProd, p.vAliqProd, p.vCOFINS,
                       p.indSomaCOFINSST);
    }
    if (const NoXml& g = f["ISSQN"]; !g.isNull()) {
        TISSQN& s = imp.ISSQN;
        lerCampos<campos::kISSQN>(g, s);
        // Read by hand between the two tables and always as text.
        s.cListServ = S(g, "cListServ");
        lerCampos<campos::kISSQNAposLista>(g, s);
    }
    // Both readers accept a null node, so no test is needed here.
    LerIS(f["IS"], imp.ISel);
    LerIBSCBS(f["IBSCBS"], imp.IBSCBS);
}

void TNFeXmlReader::LerICMS(const NoXml& n, TICMS& c)
{
    // the fields the group lacks take what reading a missing element gives, all at once
    const TmotRedAdRem motRedAdRem = c.motRedAdRem;
    // Sets the whole record in one assignment instead of clearing field by field, so nothing from
    // an earlier group or reading remains.
    c = icmsAusente();
    // Put back because the assignment has just overwritten it and no row of the table covers it.
    c.motRedAdRem = motRedAdRem;
    // The callback for missing rows is empty on purpose: those values are already in place from
    // the copy.
    lerPorTabela<kLeituraICMS>(
        n, [&c](const LeituraICMS& campo, const QStringView* t) { campo.ler(c, t); }, [](const LeituraICMS&) {});
    // The reason for a reduction is read only when there is one; with pRedAdRem at zero the
    // earlier value stays.
    if (!c.pRedAdRem.isZero())
        c.motRedAdRem = L(n, "motRedAdRem", StrToMotRedAdRem);
}

// ---- tax-reform groups ----------------------------------------------------------------------

void TNFeXmlReader::LerIS(const NoXml& n, TgIS& g)
{
    if (n.isNull())
        return;
    lerCampos<campos::kIS>(n, g);
    lerCampos<campos::kISBase>(n, g);
    // the published schema names the specific rate pISEspec; older files carry adRemIS
    if (F(n, "pISEspec").isNull())
        g.adRemIS = D(n, "adRemIS");
    // Each of these tables walks the same children again and takes only the names it lists.
    lerCampos<campos::kISUnidade>(n, g);
    lerCampos<campos::kISValor>(n, g);
}

// Reads the header fields from the element itself and then the groups below it. Those the note
// does not carry leave their records unchanged.
void TNFeXmlReader::LerIBSCBS(const NoXml& n, TIBSCBS& g)
{
    if (n.isNull())
        return;
    lerCampos<campos::kIBSCBSCabecalho>(n, g);
    LerGIBSCBS(F(n, "gIBSCBS"), g.gIBSCBS);
    LerGIBSCBSMono(F(n, "gIBSCBSMono"), g.gIBSCBSMono);
    if (const NoXml t = F(n, "gTransfCred"); !t.isNull())
        lerCampos<campos::kTransfCred>(t, g.gTransfCred);
    if (const NoXml t = F(n, "gAjusteCompet"); !t.isNull())
        lerCampos<campos::kAjusteCompet>(t, g.gAjusteCompet);
    LerGEstornoCred(F(n, "gEstornoCred"), g.gEstornoCred);
    if (const NoXml t = F(n, "gCredPresOper"); !t.isNull()) {
        lerCampos<campos::kCredPresOper>(t, g.gCredPresOper);
        // The IBS and the CBS credit have the same fields, so one reader serves both; the caller
        // chooses the target.
        LerGCredPres(F(t, "gIBSCredPres"), g.gCredPresOper.gIBSCredPres);
        LerGCredPres(F(t, "gCBSCredPres"), g.gCredPresOper.gCBSCredPres);
    }
    if (const NoXml t = F(n, "gCredPresIBSZFM"); !t.isNull())
        lerCampos<campos::kCredPresIBSZFM>(t, g.gCredPresIBSZFM);
}

// gIBSUF, gIBSMun and gCBS are built alike: rate, the three adjustment groups gDif, gDevTrib and
// gRed, then the value. A change to one usually has to be made in all three.
void TNFeXmlReader::LerGIBSCBS(const NoXml& n, TgIBSCBS& g)
{
    if (n.isNull())
        return;
    lerCampos<campos::kGIBSCBSBase>(n, g);
    if (const NoXml u = F(n, "gIBSUF"); !u.isNull()) {
        lerCampos<campos::kGIBSUFAliquota>(u, g.gIBSUF);
        LerGDif(F(u, "gDif"), g.gIBSUF.gDif);
        LerGDevTrib(F(u, "gDevTrib"), g.gIBSUF.gDevTrib);
        LerGRed(F(u, "gRed"), g.gIBSUF.gRed);
        lerCampos<campos::kGIBSUFValor>(u, g.gIBSUF);
    }
    if (const NoXml m = F(n, "gIBSMun"); !m.isNull()) {
        lerCampos<campos::kGIBSMunAliquota>(m, g.gIBSMun);
        LerGDif(F(m, "gDif"), g.gIBSMun.gDif);
        LerGDevTrib(F(m, "gDevTrib"), g.gIBSMun.gDevTrib);
        LerGRed(F(m, "gRed"), g.gIBSMun.gRed);
        lerCampos<campos::kGIBSMunValor>(m, g.gIBSMun);
    }
    // Read from gIBSCBS itself, not from one of the groups inside it.
    lerCampos<campos::kGIBSCBSValor>(n, g);
    if (const NoXml c = F(n, "gCBS"); !c.isNull()) {
        lerCampos<campos::kGCBSAliquota>(c, g.gCBS);
        LerGDif(F(c, "gDif"), g.gCBS.gDif);
        LerGDevTrib(F(c, "gDevTrib"), g.gCBS.gDevTrib);
        LerGRed(F(c, "gRed"), g.gCBS.gRed);
        // Occurs only under gCBS, so it has no counterpart in the two IBS groups.
        if (const NoXml z = F(c, "gALCZFMCBS"); !z.isNull()) {
            g.gCBS.gALCZFMCBS.tpALCZFMCBS = StrToTpALCZFMCBS(S(z, "tpALCZFMCBS"));
            g.gCBS.gALCZFMCBS.nProcSuframa = S(z, "nProcSuframa");
            g.gCBS.gALCZFMCBS.pAliqEfetRegCBS = D(z, "pAliqEfetRegCBS");
            g.gCBS.gALCZFMCBS.vTribRegCBS = D(z, "vTribRegCBS");
        }
        lerCampos<campos::kGCBSValor>(c, g.gCBS);
    }
    if (const NoXml r = F(n, "gTribRegular"); !r.isNull())
        lerCampos<campos::kTribRegular>(r, g.gTribRegular);
    if (const NoXml r = F(n, "gTribCompraGov"); !r.isNull())
        lerCampos<campos::kTribCompraGov>(r, g.gTribCompraGov);
}

// Used for the state, the municipal and the CBS part alike; a missing group leaves its target as
// it was.
void TNFeXmlReader::LerGDif(const NoXml& n, TgDif& g)
{
    if (!n.isNull())
        lerCampos<campos::kDif>(n, g);
}

void TNFeXmlReader::LerGDevTrib(const NoXml& n, TgDevTrib& g)
{
    if (n.isNull())
        return;
    g.pDevTrib = D(n, "pDevTrib");
    g.vDevTrib = D(n, "vDevTrib");
}

void TNFeXmlReader::LerGRed(const NoXml& n, TgRed& g)
{
    if (!n.isNull())
        lerCampos<campos::kRed>(n, g);
}

// The four groups are independent tests and not alternatives, so an item may carry several at
// once; the totals come from the parent element.
void TNFeXmlReader::LerGIBSCBSMono(const NoXml& n, TgIBSCBSMono& g)
{
    if (n.isNull())
        return;
    if (const NoXml m = F(n, "gMonoPadrao"); !m.isNull())
        lerCampos<campos::kMonoPadrao>(m, g.gMonoPadrao);
    if (const NoXml m = F(n, "gMonoReten"); !m.isNull())
        lerCampos<campos::kMonoReten>(m, g.gMonoReten);
    if (const NoXml m = F(n, "gMonoRet"); !m.isNull())
        lerCampos<campos::kMonoRet>(m, g.gMonoRet);
    if (const NoXml m = F(n, "gMonoDif"); !m.isNull())
        lerCampos<campos::kMonoDif>(m, g.gMonoDif);
    lerCampos<campos::kIBSCBSMonoTotais>(n, g);
}

// Serves both the item's IBSCBS group and the note's IBSCBSTot, which use the same record type.
void TNFeXmlReader::LerGEstornoCred(const NoXml& n, TgEstornoCred& g)
{
    if (!n.isNull())
        lerCampos<campos::kEstornoCred>(n, g);
}

// A null node is accepted because LerIBSCBS passes on its look-ups without testing them.
void TNFeXmlReader::LerGCredPres(const NoXml& n, TgIBSCBSCredPres& g)
{
    if (n.isNull())
        return;
    lerCampos<campos::kCredPres>(n, g);
}

} // namespace kiv::fiscal::nfe

// ---- totals, transport, billing, payment and closing groups ---------------------------------
namespace kiv::fiscal::nfe {

// Reads the note's totals as the file states them; nothing is added up or compared with the items
// here.
void TNFeXmlReader::LerTotal(const NoXml& n)
{
    if (n.isNull())
        return;
    TTotal& t = FNFe->Total;
    if (const NoXml g = F(n, "ICMSTot"); !g.isNull())
        lerCampos<campos::kICMSTot>(g, t.ICMSTot);
    if (const NoXml g = F(n, "ISSQNtot"); !g.isNull()) {
        TISSQNtot& s = t.ISSQNtot;
        lerCampos<campos::kISSQNtot>(g, s);
        // Layouts before 3.00 lack these fields, so they are left out for them.
        if (FNFe->infNFe.Versao >= 3.00) {
            s.dCompet = DT(g, "dCompet");
            s.vDeducao = D(g, "vDeducao");
            s.vOutro = D(g, "vOutro");
            s.vDescIncond = D(g, "vDescIncond");
            s.vDescCond = D(g, "vDescCond");
            s.vISSRet = D(g, "vISSRet");
            QString codigo = S(g, "cRegTrib");
            // A missing regime is handed to the table as "0" and not as empty text, so that it
            // gets the table's answer for that code.
            if (codigo.isEmpty())
                codigo = QStringLiteral("0");
            bool ok = false;
            s.cRegTrib = CodigoToRegTribISSQN(ok, codigo);
        }
    }
    if (const NoXml g = F(n, "retTrib"); !g.isNull())
        lerCampos<campos::kRetTrib>(g, t.retTrib);
    if (const NoXml g = F(n, "ISTot"); !g.isNull())
        t.ISTot.vIS = D(g, "vIS");
    LerIBSCBSTot(F(n, "IBSCBSTot"), t.IBSCBSTot);
    // Stands directly in total, beside the groups and not in one of them.
    t.vNFTot = D(n, "vNFTot");
}

// Follows the nesting of the file: the state and municipal parts lie inside gIBS, next to its own
// sums, while gCBS, gMono and gEstornoCred are children of the element itself.
void TNFeXmlReader::LerIBSCBSTot(const NoXml& n, TIBSCBSTot& t)
{
    if (n.isNull())
        return;
    t.vBCIBSCBS = D(n, "vBCIBSCBS");
    if (const NoXml g = F(n, "gIBS"); !g.isNull()) {
        if (const NoXml u = F(g, "gIBSUF"); !u.isNull())
            lerCampos<campos::kIBSUFTot>(u, t.gIBS.gIBSUFTot);
        if (const NoXml m = F(g, "gIBSMun"); !m.isNull())
            lerCampos<campos::kIBSMunTot>(m, t.gIBS.gIBSMunTot);
        t.gIBS.vIBS = D(g, "vIBS");
        t.gIBS.vCredPres = D(g, "vCredPres");
        t.gIBS.vCredPresCondSus = D(g, "vCredPresCondSus");
    }
    if (const NoXml g = F(n, "gCBS"); !g.isNull())
        lerCampos<campos::kCBSTot>(g, t.gCBS);
    if (const NoXml g = F(n, "gMono"); !g.isNull())
        lerCampos<campos::kMonoTot>(g, t.gMono);
    LerGEstornoCred(F(n, "gEstornoCred"), t.gEstornoCred);
}

// The transport mode and the single groups are written over the record, whereas trailers and
// volumes are lists that are emptied and built again.
void TNFeXmlReader::LerTransp(const NoXml& n)
{
    if (n.isNull())
        return;
    TTransp& t = FNFe->Transp;
    lerCampos<campos::kTranspModalidade>(n, t);
    lerCampos<campos::kTranspVagaoBalsa>(n, t);
    if (const NoXml g = F(n, "transporta"); !g.isNull())
        lerCampos<campos::kTransporta>(g, t.Transporta);
    if (const NoXml g = F(n, "retTransp"); !g.isNull())
        lerCampos<campos::kRetTransp>(g, t.retTransp);
    if (const NoXml g = F(n, "veicTransp"); !g.isNull())
        lerCampos<campos::kVeicTransp>(g, t.veicTransp);
    t.Reboque.Clear();
    // The trailer entry is passed as its base TveicTransp, because lerCampos takes the record type
    // from its argument and the table's member pointers have to fit that type.
    for (const NoXml& g : todos(n, "reboque"))
        lerCampos<campos::kReboque>(g, static_cast<TveicTransp&>(t.Reboque.New()));
    t.Vol.Clear();
    for (const NoXml& g : todos(n, "vol")) {
        TVolCollectionItem& v = t.Vol.New();
        lerCampos<campos::kVol>(g, v);
        // Seals belong to their volume, so the list is cleared and counted for each vol
        // separately.
        v.Lacres.Clear();
        for (const NoXml& l : todos(g, "lacres"))
            lerCampos<campos::kLacres>(l, v.Lacres.New());
    }
}

void TNFeXmlReader::LerCobrPag(const NoXml& inf)
{
    if (const NoXml c = F(inf, "cobr"); !c.isNull()) {
        if (const NoXml f = F(c, "fat"); !f.isNull())
            lerCampos<campos::kFat>(f, FNFe->Cobr.Fat);
        FNFe->Cobr.Dup.Clear();
        for (const NoXml& d : todos(c, "dup"))
            lerCampos<campos::kDup>(d, FNFe->Cobr.Dup.New());
    }
    const double ver = FNFe->infNFe.Versao;
    // In 4.00 there is one pag holding the change and a detPag for each payment. In 3.x pag itself
    // repeats under infNFe, one for each payment. For older layouts the payments are not touched.
    if (ver >= 4.00) {
        FNFe->pag.Clear();
        if (const NoXml p = F(inf, "pag"); !p.isNull()) {
            FNFe->pag.vTroco = D(p, "vTroco");
            for (const NoXml& d : todos(p, "detPag"))
                LerPagamento(d);
        }
    } else if (ver >= 3.00) {
        FNFe->pag.Clear();
        for (const NoXml& p : todos(inf, "pag"))
            LerPagamento(p);
    }
}

// Takes a detPag of layout 4.00 or a pag of 3.x. The fields of the nested card go into the same
// entry, so a payment without a card keeps what New gave them.
void TNFeXmlReader::LerPagamento(const NoXml& n)
{
    TpagCollectionItem& p = FNFe->pag.New();
    lerCampos<campos::kDetPag>(n, p);
    lerCampos<campos::kDetPagProcessador>(n, p);
    if (const NoXml c = F(n, "card"); !c.isNull())
        lerCampos<campos::kCartao>(c, p);
}

// When the group is there its three lists are rebuilt from the file, with at most 10, 10 and 100
// entries; when it is missing they stay as they were.
void TNFeXmlReader::LerInfAdic(const NoXml& n)
{
    if (n.isNull())
        return;
    TInfAdic& a = FNFe->InfAdic;
    lerCampos<campos::kInfAdic>(n, a);
    a.obsCont.Clear();
    for (const NoXml& o : todos(n, "obsCont"))
        lerCampos<campos::kObsCont>(o, a.obsCont.New());
    a.obsFisco.Clear();
    for (const NoXml& o : todos(n, "obsFisco"))
        lerCampos<campos::kObsFisco>(o, a.obsFisco.New());
    a.procRef.Clear();
    for (const NoXml& o : todos(n, "procRef"))
        lerCampos<campos::kProcRef>(o, a.procRef.New());
}

// Three tables read the header, the totals and the values from the same element; the daily
// supplies and the deductions are lists rebuilt from their groups.
void TNFeXmlReader::LerCana(const NoXml& n)
{
    if (n.isNull())
        return;
    Tcana& c = FNFe->cana;
    lerCampos<campos::kCanaCabecalho>(n, c);
    lerCampos<campos::kCanaTotais>(n, c);
    lerCampos<campos::kCanaValores>(n, c);
    c.fordia.Clear();
    // The layout requires "dia"; a missing or bad one is an error, not day 0.
    for (const NoXml& f : todos(n, "forDia"))
        lerCampos<campos::kForDia>(f, c.fordia.New());
    // Cleared and refilled like fordia, with at most 10 entries against its 31.
    c.deduc.Clear();
    for (const NoXml& d : todos(n, "deduc"))
        lerCampos<campos::kDeduc>(d, c.deduc.New());
}

// Adds one entry for each defensivo, 20 at most, and reads the single transit guide.
void TNFeXmlReader::LerAgropecuario(const NoXml& n)
{
    if (n.isNull())
        return;
    Tagropecuario& a = FNFe->agropecuario;
    for (const NoXml& d : todos(n, "defensivo")) {
        TdefensivoCollectionItem& i = a.defensivo.New();
        i.nReceituario = S(d, "nReceituario");
        i.CPFRespTec = S(d, "CPFRespTec");
    }
    if (const NoXml g = F(n, "guiaTransito"); !g.isNull()) {
        a.guiaTransito.UFGuia = S(g, "UFGuia");
        a.guiaTransito.tpGuia = StrTotpGuia(S(g, "tpGuia"));
        a.guiaTransito.serieGuia = S(g, "serieGuia");
        // Text in the record, but passed through an int first, so "000123" is stored as "123" and
        // a missing number as "0".
        a.guiaTransito.nGuia = digitosSemZeros(I(g, "nGuia"));
    }
}

} // namespace kiv::fiscal::nfe
