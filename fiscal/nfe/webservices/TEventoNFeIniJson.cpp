// The event request filled from its INI and JSON forms.
#include "fiscal/nfe/webservices/TEventoNFe.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeEnums.h"
#include "fiscal/nfe/NFeLayouts.h"
#include "fiscal/nfe/webservices/TextosNFe_p.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Numbers.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace kiv::fiscal::nfe {

namespace {

using E = TZUDaTipoEvento;

using detail::tipoEvento;

// The success flag of the conversion is dropped, so an unknown code raises nothing and gives
// whatever StrToTipoAutor returns for it.
TpcnTipoAutor autor(const QString& t)
{
    bool ok = false;
    return StrToTipoAutor(ok, t);
}

// Either mark as decimal separator, the other grouping thousands; anything else is 0.
Decimal decimalA(const QString& t)
{
    // A failed parse and a real zero look the same to the caller: text such as "abc", blanks and
    // an empty string all give 0 without an error.
    const std::optional<Decimal> d = Decimal::tryParse(t.trimmed());
    return d ? *d : Decimal();
}

// Used for the coordinates, which are kept as double; going through the decimal parser lets them
// follow the same separator rules as the amounts.
double realA(const QString& t) { return decimalA(t).toDouble(); }

// A JSON amount: its text when it came quoted, else the number as JSON wrote it (the shortest text of
// the double), so a reform amount never carries a binary fraction into the event.
Decimal decimalJ(const QJsonValue& v)
{
    // A quoted amount takes the same path as an INI amount, so both forms share one set of
    // separator rules.
    if (v.isString())
        return decimalA(v.toString());
    // Null, a boolean, an array, an object and an absent key are not numbers, so they count as 0.
    return v.isDouble() ? Decimal::fromDouble(v.toDouble(), 10).normalized() : Decimal();
}

// Day, month and year with "/", "-" or "." between them, an optional time; ISO texts are taken too.
QDateTime dataHoraIni(const QString& valor)
{
    const QString t = valor.trimmed();
    // A blank text and a lone "0" both mean "no date" and give a null date-time; they must leave
    // here, or they would reach the exception at the end.
    if (t.isEmpty() || t == QLatin1String("0"))
        return {};
    // The day comes first: "5/3/2024" is 5 March 2024. The time may stop at the minutes. A text
    // that starts with the year does not match and is left to the ISO reading below. The
    // expression is static so that it is compiled once.
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{4})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    if (const auto m = re.match(t); m.hasMatch()) {
        const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        // Groups that took no part in the match are empty and toInt() makes them 0, so
        // "05/03/2024" gets the time 00:00:00 and "05/03/2024 14:30" gets 14:30:00.
        const QTime h(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        // The pattern checks only the digits, so "31/02/2024" matches it but is no valid date; it
        // falls through, fails the ISO reading too and ends in the exception.
        if (d.isValid() && h.isValid())
            return QDateTime(d, h);
    }
    const QDateTime iso = QDateTime::fromString(t, Qt::ISODate);
    // Rebuilding the value from its date and time drops any offset and keeps the clock reading:
    // "2024-03-05T14:30:00-03:00" becomes 14:30 in local time, not a converted hour. The JSON
    // reader does the same.
    if (iso.isValid())
        return QDateTime(iso.date(), iso.time());
    // A date that is present but unreadable stops the whole reading, unlike an amount, which turns
    // into 0.
    throw EZUDaException(QStringLiteral("'%1' não é uma data e hora válida").arg(t));
}

// Takes ISO texts only and never raises: an absent key, a value that is not a string, or an
// unreadable text gives a null date-time. This is more lenient than dataHoraIni, which raises on
// unreadable text.
QDateTime dataHoraJson(const QJsonValue& v)
{
    const QDateTime iso = QDateTime::fromString(v.toString().trimmed(), Qt::ISODate);
    return iso.isValid() ? QDateTime(iso.date(), iso.time()) : QDateTime();
}

// Lets the list loops stop at a value that is filled in but holds no number, which decimalA would
// otherwise turn into an item of 0.
bool temDigito(const QString& s)
{
    for (const QChar c : s)
        if (c.isDigit())
            return true;
    return false;
}

// Guesses from the text alone whether it is a file name, without looking at the disk. It must be
// under 255 characters, hold no tag and no "{", and not have "[", "]" and "=" together. So
// "lote.ini" passes, while a JSON object fails on its brace and an INI text on its section and key
// marks.
bool formaDeArquivo(const QString& s)
{
    static const QRegularExpression tags(QStringLiteral("<[^>]+>"));
    return s.size() < 255 && !tags.match(s).hasMatch() && !s.contains(QLatin1Char('{'))
           && !(s.contains(QLatin1Char('[')) && s.contains(QLatin1Char(']')) && s.contains(QLatin1Char('=')));
}

// Backslash, x and two hexadecimal digits stand for that character.
QString decodificarEscapes(const QString& s)
{
    // The two digits give a code from 0 to 255, so "\x41" becomes "A" and "\x0A" a line break,
    // which lets a whole INI text travel on a single line.
    static const QRegularExpression re(QStringLiteral("\\\\x([0-9A-Fa-f]{2})"));
    QString out;
    qsizetype ultimo = 0;
    for (auto it = re.globalMatch(s); it.hasNext();) {
        const auto m = it.next();
        // Copies the plain text between the previous escape and this one; ultimo then moves past
        // the escape so that its four characters are not copied as well.
        out += s.mid(ultimo, m.capturedStart() - ultimo);
        out += QChar(m.captured(1).toInt(nullptr, 16));
        ultimo = m.capturedEnd();
    }
    // The tail after the last escape; with no escape at all, ultimo is still 0 and this is the
    // whole text.
    return out + s.mid(ultimo);
}

// Section names carry a number padded with zeros: secao("EVENTO", 1) gives "EVENTO001" and
// secao("autXML", 1, 2) gives "autXML01". A number longer than the width is written in full.
QString secao(const char* nome, int n, int largura = 3)
{
    return QString::fromLatin1(nome) + QStringLiteral("%1").arg(n, largura, 10, QLatin1Char('0'));
}

// A numbered list ends at the first section whose key is missing, blank or exactly "FIM" in
// capitals. The numbers must therefore run from 1 without a gap: if 002 is missing, 003 is never
// read.
bool fimDeLista(const std::optional<QString>& v) { return !v || v->trimmed().isEmpty() || v->trimmed() == QLatin1String("FIM"); }

// Reads the sections nome001, nome002 and so on, pairing each with the gControleEstoque section of
// the same number. The fields common to the item types are filled here; the callback receives the
// stock section's name and fills what differs between them.
template <typename Item, typename Estoque>
QList<Item> itensIni(const platform::IniFile& ini, const char* nome, Estoque estoque)
{
    QList<Item> r;
    for (int n = 1;; ++n) {
        const QString s = secao(nome, n);
        const std::optional<QString> nItem = ini.value(s, u"nItem");
        if (fimDeLista(nItem))
            break;
        Item it;
        // The key only has to be present for the item to count: text that is not a whole number
        // gives item number 0 and the item is still added.
        it.nItem = nItem->trimmed().toInt();
        it.vIBS = decimalA(ini.readString(s, u"vIBS"));
        it.vCBS = decimalA(ini.readString(s, u"vCBS"));
        // Called whether or not the section exists; without it the callback's reads fall back to
        // their defaults.
        estoque(secao("gControleEstoque", n), it.gControleEstoque);
        r << it;
    }
    return r;
}

// The JSON counterpart of itensIni. The array's length bounds the list, so there is no end mark;
// entries that are not objects are skipped and the rest move up, which matters to a caller that
// walks the same array again.
template <typename Item, typename Estoque>
QList<Item> itensJson(const QJsonArray& a, Estoque estoque)
{
    QList<Item> r;
    for (const QJsonValue& v : a) {
        if (!v.isObject())
            continue;
        const QJsonObject o = v.toObject();
        Item it;
        // toInt() accepts a JSON number only: 3 gives 3, but a quoted "3" gives 0. The amounts
        // below may come either way, through decimalJ.
        it.nItem = o.value(QStringLiteral("nItem")).toInt();
        it.vIBS = decimalJ(o.value(QStringLiteral("vIBS")));
        it.vCBS = decimalJ(o.value(QStringLiteral("vCBS")));
        // Without the object the callback is not called and the stock group keeps its initial zero
        // amounts and empty texts.
        if (o.value(QStringLiteral("gControleEstoque")).isObject())
            estoque(o.value(QStringLiteral("gControleEstoque")).toObject(), it.gControleEstoque);
        r << it;
    }
    return r;
}

// Fills one tax's credit group. When the group is absent, c keeps its initial values, cpNenhum and
// two zeros, so the caller need not test for it.
void lerCreditoJson(const QJsonValue& v, TgIBSgCBS& c)
{
    if (!v.isObject())
        return;
    const QJsonObject o = v.toObject();
    c.cCredPres = StrToCCredPres(o.value(QStringLiteral("cCredPres")).toString());
    c.pCredPres = decimalJ(o.value(QStringLiteral("pCredPres")));
    c.vCredPres = decimalJ(o.value(QStringLiteral("vCredPres")));
}

} // namespace

// Finds the INI text, reads the batch number, then adds one event for each EVENTO section. In each
// event the common fields come first, because the type read there selects the specific ones in the
// switch. The batch is emptied before the input is checked, so a rejected input also leaves it
// empty.
bool TEventoNFe::LerFromIni(const QString& AIniString, bool CCe)
{
    Evento.clear();
    QString texto;
    // Content is tested before the file name, and on the text as it came, before the escapes are
    // decoded: the brackets and the equals sign must appear literally for it to count as INI text.
    if (AIniString.contains(QLatin1Char('[')) && AIniString.contains(QLatin1Char(']'))
        && AIniString.contains(QLatin1Char('='))) {
        // Only a text passed directly has its escapes decoded; the content of a file is used as it
        // stands.
        texto = decodificarEscapes(AIniString);
    } else if (formaDeArquivo(AIniString)) {
        QFile f(AIniString);
        if (!f.exists() || !f.open(QIODevice::ReadOnly))
            throw EZUDaException(QStringLiteral("Arquivo: %1 não encontrado.").arg(AIniString));
        texto = QString::fromUtf8(f.readAll());
    } else {
        // Reached by a text that is neither INI content nor shaped like a file name, such as one
        // holding "{" or one of 255 characters or more without the INI marks.
        throw EZUDaException(QStringLiteral("String INI informada não é válida."));
    }
    const platform::IniFile ini = platform::IniFile::fromText(texto);
    // The conversion functions require this flag, but nothing in this method tests it: an unknown
    // code leaves the field with whatever the function returns.
    bool ok = false;
    // The batch number comes from the EVENTO section, with the CCE section's as its default and 0
    // as the last resort.
    idLote = platform::longOrZero(
        ini.readString(u"EVENTO", u"idLote", ini.readString(u"CCE", u"idLote", QStringLiteral("0"))));

    for (int n = 1;; ++n) {
        const QString s = secao("EVENTO", n);
        const std::optional<QString> chave = ini.value(s, u"chNFe");
        if (fimDeLista(chave))
            break;
        const auto txt = [&](const char16_t* k, const QString& padrao = {}) { return ini.readString(s, k, padrao); };
        // e and d refer into the item that New() returned, so they must not be kept past the next
        // New(), which may move the items of the list. If a later line raises, this event stays in
        // the batch partly filled.
        TInfEvento& e = New().InfEvento;
        TDetEvento& d = e.detEvento;
        e.chNFe = *chave;
        // An absent key stores 0, the value that stands for "no body given"; TInfEvento::cOrgao()
        // then works from the UF of the key.
        e.setcOrgao(ini.readInteger(s, u"cOrgao", 0));
        e.CNPJ = txt(u"CNPJ");
        e.dhEvento = dataHoraIni(txt(u"dhEvento"));
        // With CCe set, tpEvento in the text is ignored, and the switch below follows the forced
        // type.
        e.tpEvento = CCe ? E::teCCe : tipoEvento(txt(u"tpEvento"));
        e.nSeqEvento = ini.readInteger(s, u"nSeqEvento", 1);
        e.versaoEvento = txt(u"versaoEvento", QStringLiteral("1.00"));
        d.cOrgaoAutor = ini.readInteger(s, u"cOrgaoAutor", 0);
        d.verAplic = txt(u"verAplic", QStringLiteral("1.0"));
        // An EPEC describes a whole note, so it takes its own fields and none of the common texts
        // of the other branch.
        if (e.tpEvento == E::teEPECNFe) {
            d.tpAutor = autor(txt(u"tpAutor", QStringLiteral("1")));
            d.dhEmi = dataHoraIni(txt(u"dhEmi"));
            d.tpNF = CodigoToTipoNFe(ok, txt(u"tpNF", QStringLiteral("1")));
            d.IE = txt(u"IE");
            // DEST has no number: there is one such section for the whole text, and each EPEC
            // event in it reads the same recipient.
            d.dest.UF = ini.readString(u"DEST", u"DestUF");
            d.dest.CNPJCPF = ini.readString(u"DEST", u"DestCNPJCPF");
            d.dest.IE = ini.readString(u"DEST", u"DestIE");
            d.vNF = decimalA(txt(u"vNF"));
            d.vICMS = decimalA(txt(u"vICMS"));
            d.vST = decimalA(txt(u"vST"));
        } else {
            // These texts are read for every type except EPEC, whether the type uses them or not.
            // That is why teCCe and teCancelamento have no case in the switch: what they need is
            // already here.
            d.xCorrecao = txt(u"xCorrecao");
            d.setxCondUso(txt(u"xCondUso"));
            d.nProt = txt(u"nProt");
            d.xJust = txt(u"xJust");
            d.chNFeRef = txt(u"chNFeRef");
            d.nProtEvento = txt(u"nProtEvento");
        }
        // Reads tpAutor only for the cases that call it; for the others the field keeps its
        // initial value. The argument is the code assumed when the key is absent, "1" unless the
        // case passes another.
        const auto tpAutor = [&](const char* padrao = "1") { d.tpAutor = autor(txt(u"tpAutor", QString::fromLatin1(padrao))); };
        switch (e.tpEvento) {
        case E::tePedProrrog1:
        case E::tePedProrrog2:
            for (int i = 1;; ++i) {
                const QString si = secao("itemPedido", i);
                const std::optional<QString> q = ini.value(si, u"qtdeItem");
                // The quantity, not the item number, decides where this list ends: a section with
                // numItem but no digit in qtdeItem closes it.
                if (fimDeLista(q) || !temDigito(*q))
                    break;
                d.itemPedido << TitemPedidoCollectionItem{decimalA(*q), ini.readInteger(si, u"numItem", 0)};
            }
            break;
        case E::teCanPedProrrog1:
        case E::teCanPedProrrog2: d.idPedidoCancelado = txt(u"idPedidoCancelado"); break;
        case E::teComprEntregaNFe:
            tpAutor();
            d.dhEntrega = dataHoraIni(txt(u"dhEntrega"));
            d.nDoc = txt(u"nDoc");
            d.xNome = txt(u"xNome");
            d.latGPS = realA(txt(u"latGPS"));
            d.longGPS = realA(txt(u"longGPS"));
            d.hashComprovante = txt(u"hashComprovante");
            d.dhHashComprovante = dataHoraIni(txt(u"dhHashComprovante"));
            break;
        case E::teCancComprEntregaNFe:
            tpAutor();
            d.nProtEvento = txt(u"nProtEvento");
            break;
        case E::teAtorInteressadoNFe:
            tpAutor();
            d.tpAutorizacao = StrToAutorizacao(ok, txt(u"tpAutorizacao"));
            for (int i = 1;; ++i) {
                const std::optional<QString> doc = ini.value(secao("autXML", i, 2), u"CNPJCPF");
                // A document that comes out empty from letrasEDigitosMaiusculos ends the list just
                // as "FIM" does, so no blank entry is added.
                if (fimDeLista(doc) || detail::letrasEDigitosMaiusculos(*doc).isEmpty())
                    break;
                d.autXML << TautXMLCollectionItem{detail::letrasEDigitosMaiusculos(*doc)};
            }
            break;
        case E::teInsucessoEntregaNFe:
            // Reads again the key already read above with default 0, because for this type an
            // absent key must give 92. The cancellation of this event below does the same.
            d.cOrgaoAutor = ini.readInteger(s, u"cOrgaoAutor", 92);
            d.dhTentativaEntrega = dataHoraIni(txt(u"dhTentativaEntrega"));
            d.nTentativa = ini.readInteger(s, u"nTentativa", 1);
            d.tpMotivo = StrToTipoMotivo(ok, txt(u"tpMotivo", QStringLiteral("1")));
            d.xJustMotivo = txt(u"xJustMotivo");
            d.latGPS = realA(txt(u"latGPS"));
            d.longGPS = realA(txt(u"longGPS"));
            d.hashTentativaEntrega = txt(u"hashTentativaEntrega");
            d.dhHashTentativaEntrega = dataHoraIni(txt(u"dhHashTentativaEntrega"));
            d.UF = txt(u"UF");
            break;
        case E::teCancInsucessoEntregaNFe:
            d.cOrgaoAutor = ini.readInteger(s, u"cOrgaoAutor", 92);
            d.nProtEvento = txt(u"nProtEvento");
            break;
        case E::teConcFinanceira:
            for (int i = 1;; ++i) {
                const QString si = secao("detPag", i);
                const std::optional<QString> v = ini.value(si, u"vPag");
                // The amount decides the end of the payments: a detPag section without a digit in
                // vPag is not read, and neither are those after it.
                if (fimDeLista(v) || !temDigito(*v))
                    break;
                const auto t = [&](const char16_t* k, const QString& padrao = {}) { return ini.readString(si, k, padrao); };
                TdetPagCollectionItem p;
                p.indPag = StrToIndPag(ok, t(u"indPag"));
                p.tPag = StrToFormaPagamento(ok, t(u"tPag", QStringLiteral("01")));
                // The plain text fields are filled by a helper shared with the JSON reader; the
                // lambda hides from it where the value of a key comes from.
                detail::lerTextosDetPag(p, [&](const char* k) { return ini.readString(si, QString::fromLatin1(k)); });
                p.vPag = decimalA(*v);
                // Goes through the date-time reader for its day-first format, then drops the time.
                // An empty key gives a null date and an unreadable one raises.
                p.dPag = dataHoraIni(t(u"dPag")).date();
                p.tBand = StrToBandeiraCartao(ok, t(u"tBand"));
                d.detPag << p;
            }
            break;
        case E::teCancConcFinanceira: d.nProtEvento = txt(u"nProtEvento"); break;
        case E::teCancGenerico: d.tpEventoAut = txt(u"tpEventoAut"); break;
        case E::tePagIntegLibCredPresAdq: tpAutor(); break;
        case E::teImporALCZFM:
            tpAutor();
            // The sections have the same name as those of teDestItemConsPessoal, but the stock
            // keys differ: qtde and unidade here, qConsumo and uConsumo there. The event type
            // alone tells which pair applies.
            d.gConsumoZFM = itensIni<TgConsumoZFMCollectionItem>(ini, "gConsumo", [&](const QString& se, auto& c) {
                c.qtde = decimalA(ini.readString(se, u"qtde"));
                c.unidade = ini.readString(se, u"unidade");
            });
            break;
        case E::tePerecPerdaRouboFurtoTranspContratFornec:
            tpAutor();
            d.gPerecimentoForn =
                itensIni<TgPerecimentoFornCollectionItem>(ini, "gPerecimento", [&](const QString& se, auto& c) {
                    c.qPerecimento = decimalA(ini.readString(se, u"qPerecimento"));
                    c.uPerecimento = ini.readString(se, u"uPerecimento");
                    // The stock group of this type has tax amounts of its own, apart from the
                    // item's vIBS and vCBS that itensIni has already read.
                    c.vIBS = decimalA(ini.readString(se, u"vIBS"));
                    c.vCBS = decimalA(ini.readString(se, u"vCBS"));
                });
            break;
        case E::teFornecNaoRealizPagAntec:
            tpAutor();
            d.gItemNaoFornecido =
                itensIni<TgItemNaoFornecidoCollectionItem>(ini, "gItemNaoFornecido", [&](const QString& se, auto& c) {
                    c.qNaoFornecida = decimalA(ini.readString(se, u"qNaoFornecida"));
                    c.uNaoFornecida = ini.readString(se, u"uNaoFornecida");
                });
            break;
        case E::teSolicApropCredPres:
            tpAutor();
            for (int i = 1;; ++i) {
                const QString si = secao("gCredPres", i);
                const std::optional<QString> nItem = ini.value(si, u"nItem");
                if (fimDeLista(nItem))
                    break;
                TgCredPresCollectionItem it;
                it.nItem = nItem->trimmed().toInt();
                it.vBC = decimalA(ini.readString(si, u"vBC"));
                // The credit groups share the number of their item: gCredPres002 goes with gIBS002
                // and gCBS002. A missing section leaves that tax at cpNenhum with zero amounts.
                const auto credito = [&](const char* grupo, TgIBSgCBS& c) {
                    const QString sg = secao(grupo, i);
                    if (!ini.sectionExists(sg))
                        return;
                    c.cCredPres = StrToCCredPres(ini.readString(sg, u"cCredPres"));
                    c.pCredPres = decimalA(ini.readString(sg, u"pCredPres"));
                    c.vCredPres = decimalA(ini.readString(sg, u"vCredPres"));
                };
                credito("gIBS", it.gIBS);
                credito("gCBS", it.gCBS);
                d.gCredPres << it;
            }
            break;
        case E::teDestItemConsPessoal: {
            tpAutor();
            d.gConsumo = itensIni<TgConsumoCollectionItem>(ini, "gConsumo", [&](const QString& se, auto& c) {
                c.qConsumo = decimalA(ini.readString(se, u"qConsumo"));
                c.uConsumo = ini.readString(se, u"uConsumo");
            });
            // A second pass is needed because the callback of itensIni sees only the stock
            // section. List positions start at 0 and sections at 1, so position 0 takes
            // DFeReferenciado001.
            for (int i = 0; i < d.gConsumo.size(); ++i) {
                const QString sr = secao("DFeReferenciado", i + 1);
                d.gConsumo[i].DFeReferenciado.nItem = ini.readInteger(sr, u"nItem", 0);
                d.gConsumo[i].DFeReferenciado.chaveAcesso = ini.readString(sr, u"chaveAcesso");
            }
            break;
        }
        case E::tePerecPerdaRouboFurtoTranspContratAqu:
            tpAutor();
            d.gPerecimento = itensIni<TgPerecimentoCollectionItem>(ini, "gPerecimento", [&](const QString& se, auto& c) {
                c.qPerecimento = decimalA(ini.readString(se, u"qPerecimento"));
                c.uPerecimento = ini.readString(se, u"uPerecimento");
            });
            break;
        case E::teAceiteDebitoApuracaoNotaCredito:
            tpAutor();
            d.indAceitacao = StrToIndAceitacao(txt(u"indAceitacao", QStringLiteral("0")));
            break;
        case E::teImobilizacaoItem:
            tpAutor();
            d.gImobilizacao = itensIni<TgImobilizacaoCollectionItem>(ini, "gImobilizacao", [&](const QString& se, auto& c) {
                c.qImobilizado = decimalA(ini.readString(se, u"qImobilizado"));
                c.uImobilizado = ini.readString(se, u"uImobilizado");
            });
            break;
        case E::teSolicApropCredCombustivel:
            tpAutor();
            d.gConsumoComb = itensIni<TgConsumoCombCollectionItem>(ini, "gConsumoComb", [&](const QString& se, auto& c) {
                c.qComb = decimalA(ini.readString(se, u"qComb"));
                c.uComb = ini.readString(se, u"uComb");
            });
            break;
        case E::teSolicApropCredBensServicos:
            tpAutor();
            for (int i = 1;; ++i) {
                const QString si = secao("gCredito", i);
                const std::optional<QString> nItem = ini.value(si, u"nItem");
                if (fimDeLista(nItem))
                    break;
                d.gCredito << TgCreditoCollectionItem{nItem->trimmed().toInt(), decimalA(ini.readString(si, u"vCredIBS")),
                                                      decimalA(ini.readString(si, u"vCredCBS"))};
            }
            break;
        case E::teManifPedTransfCredIBSSucessao:
        case E::teManifPedTransfCredCBSSucessao:
            // The only cases in this method whose default author is not "1"; a given tpAutor still
            // wins.
            tpAutor("8");
            d.indAceitacao = StrToIndAceitacao(txt(u"indAceitacao"));
            break;
        case E::teAtualizacaoDataPrevisaoEntrega:
            tpAutor();
            d.dPrevEntrega = dataHoraIni(txt(u"dPrevEntrega")).date();
            break;
        default: break;
        }
    }
    return true;
}

// Takes the JSON text or a file name and walks envEvento, its evento array, then infEvento and
// detEvento of each entry. The shape checks come before the batch number and the list are touched,
// so an input they reject leaves the previous batch in place.
bool TEventoNFe::LerFromJSON(const QString& AJSONString)
{
    QString texto = AJSONString;
    // A short array such as "[]" has no brace and would pass for a file name, hence the extra test
    // on its first character.
    if (formaDeArquivo(AJSONString) && !AJSONString.trimmed().startsWith(QLatin1Char('['))) {
        QFile f(AJSONString);
        // A file that is missing or cannot be opened becomes an empty text, which the next test
        // rejects; the caller gets the message about an invalid JSON string, not one about the
        // file.
        texto = f.exists() && f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    const QString t = texto.trimmed();
    if (!((t.startsWith(QLatin1Char('{')) && t.endsWith(QLatin1Char('}')))
          || (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))))
        throw EZUDaException(QStringLiteral("String JSON informada não é válida"));
    const QJsonDocument doc = QJsonDocument::fromJson(t.toUtf8());
    // Malformed JSON gives a null document and an array gives one that is not an object; both end
    // here, although the array passed the test on the outer marks.
    if (!doc.isObject())
        throw EZUDaException(QStringLiteral("Objeto JSON incorreto ou inválido"));
    const auto faltando = [](const char* chave) {
        return EZUDaException(QStringLiteral("Objeto JSON incorreto. Chave \"%1\" não encontrada").arg(QLatin1String(chave)));
    };
    const QJsonObject raiz = doc.object();
    if (!raiz.value(QStringLiteral("envEvento")).isObject())
        throw faltando("envEvento");
    const QJsonObject env = raiz.value(QStringLiteral("envEvento")).toObject();
    if (!env.value(QStringLiteral("evento")).isArray())
        throw faltando("evento");
    const QJsonValue lote = env.value(QStringLiteral("idLote"));
    // A number passes through a double, exact for whole values up to 9007199254740992; a quoted
    // batch number is converted from its text.
    idLote = lote.isDouble() ? qint64(lote.toDouble()) : platform::longOrZero(lote.toString());
    bool ok = false;
    Evento.clear();
    for (const QJsonValue& v : env.value(QStringLiteral("evento")).toArray()) {
        if (!v.isObject())
            continue;
        const QJsonObject ev = v.toObject();
        // Versao belongs to the batch, not to the event, so the last object in the array decides
        // it. An entry skipped just below for lack of infEvento has set it too.
        Versao = ev.value(QStringLiteral("versao")).toString();
        if (!ev.value(QStringLiteral("infEvento")).isObject())
            continue;
        const QJsonObject inf = ev.value(QStringLiteral("infEvento")).toObject();
        TInfEvento& e = New().InfEvento;
        TDetEvento& d = e.detEvento;
        // Going through a variant lets a code come as a number or as text: 110110 and "110110"
        // both give "110110". An absent key gives an empty text.
        const auto s = [](const QJsonObject& o, const char* k) { return o.value(QLatin1String(k)).toVariant().toString(); };
        e.setcOrgao(inf.value(QStringLiteral("cOrgao")).toVariant().toInt());
        e.CNPJ = s(inf, "CNPJ");
        e.chNFe = s(inf, "chNFe");
        e.dhEvento = dataHoraJson(inf.value(QStringLiteral("dhEvento")));
        e.tpEvento = tipoEvento(s(inf, "tpEvento"));
        const int seq = s(inf, "nSeqEvento").toInt(&ok);
        // An absent or non-numeric sequence counts as the first event of its kind, the same
        // default as in the INI form.
        e.nSeqEvento = ok ? seq : 1;
        e.versaoEvento = s(inf, "versaoEvento").trimmed().isEmpty() ? QStringLiteral("1.00") : s(inf, "versaoEvento");
        // The event is already in the batch at this point and stays there with default details,
        // whereas an entry without infEvento is never added.
        if (!inf.value(QStringLiteral("detEvento")).isObject())
            continue;
        const QJsonObject det = inf.value(QStringLiteral("detEvento")).toObject();
        const auto n = [&](const char* k) { return det.value(QLatin1String(k)).toDouble(); };
        const auto dec = [](const QJsonObject& o, const char* k) { return decimalJ(o.value(QLatin1String(k))); };
        // Fields at the head of most of the cases below. Passing false leaves tpAutor at its
        // initial value, for the types that do not read an author from the JSON.
        const auto cabecalho = [&](bool comAutor = true) {
            d.cOrgaoAutor = det.value(QStringLiteral("cOrgaoAutor")).toVariant().toInt();
            if (comAutor)
                d.tpAutor = autor(s(det, "tpAutor"));
            d.verAplic = s(det, "verAplic");
        };
        d.versao = s(det, "versao");
        d.descEvento = s(det, "descEvento");
        switch (e.tpEvento) {
        case E::teCCe:
            d.xCorrecao = s(det, "xCorrecao");
            d.setxCondUso(s(det, "xCondUso"));
            break;
        case E::teCancelamento:
            d.nProt = s(det, "nProt");
            d.xJust = s(det, "xJust");
            break;
        case E::teManifDestDesconhecimento:
        case E::teManifDestOperNaoRealizada: d.xJust = s(det, "xJust"); break;
        case E::teEPECNFe: {
            cabecalho();
            d.dhEmi = dataHoraJson(det.value(QStringLiteral("dhEmi")));
            d.tpNF = CodigoToTipoNFe(ok, s(det, "tpNF"));
            d.IE = s(det, "IE");
            d.vNF = dec(det, "vNF");
            d.vICMS = dec(det, "vICMS");
            const QJsonObject dest = det.value(QStringLiteral("dest")).toObject();
            d.dest = {s(dest, "UF"), s(dest, "CNPJCPF"), s(dest, "idEstrangeiro"), s(dest, "IE")};
            // The totals are accepted in two places: beside dest, or inside it. Only when vNF and
            // vICMS are both zero outside are the values in dest used, and vST comes along with
            // them.
            if (d.vNF.isZero() && d.vICMS.isZero()) {
                d.vNF = dec(dest, "vNF");
                d.vICMS = dec(dest, "vICMS");
                d.vST = dec(dest, "vST");
            }
            break;
        }
        case E::tePedProrrog1:
        case E::tePedProrrog2:
            d.nProt = s(det, "nProt");
            for (const QJsonValue& i : det.value(QStringLiteral("itemPedido")).toArray())
                if (i.isObject())
                    d.itemPedido << TitemPedidoCollectionItem{dec(i.toObject(), "qtdeItem"),
                                                              i.toObject().value(QStringLiteral("numItem")).toInt()};
            break;
        case E::teCanPedProrrog1:
        case E::teCanPedProrrog2:
            d.idPedidoCancelado = s(det, "idPedidoCancelado");
            d.nProt = s(det, "nProt");
            break;
        case E::teCancSubst:
            cabecalho();
            d.xJust = s(det, "xJust");
            d.chNFeRef = s(det, "chNFeRef");
            break;
        case E::teComprEntregaNFe:
            cabecalho();
            d.dhEntrega = dataHoraJson(det.value(QStringLiteral("dhEntrega")));
            d.nDoc = s(det, "nDoc");
            d.xNome = s(det, "xNome");
            d.latGPS = n("latGPS");
            d.longGPS = n("longGPS");
            d.hashComprovante = s(det, "hashComprovante");
            d.dhHashComprovante = dataHoraJson(det.value(QStringLiteral("dhHashComprovante")));
            break;
        case E::teCancComprEntregaNFe:
            cabecalho();
            d.nProtEvento = s(det, "nProtEvento");
            break;
        case E::teAtorInteressadoNFe:
            cabecalho();
            d.tpAutorizacao = StrToAutorizacao(ok, s(det, "tpAutorizacao"));
            d.setxCondUso(s(det, "xCondUso"));
            if (det.value(QStringLiteral("autXML")).isObject())
                d.autXML << TautXMLCollectionItem{s(det.value(QStringLiteral("autXML")).toObject(), "CNPJCPF")};
            break;
        case E::teInsucessoEntregaNFe:
            cabecalho(false);
            d.dhTentativaEntrega = dataHoraJson(det.value(QStringLiteral("dhTentativaEntrega")));
            d.nTentativa = det.value(QStringLiteral("nTentativa")).toVariant().toInt();
            d.tpMotivo = StrToTipoMotivo(ok, s(det, "tpMotivo"));
            d.xJustMotivo = s(det, "xJustMotivo");
            d.latGPS = n("latGPS");
            d.longGPS = n("longGPS");
            d.hashTentativaEntrega = s(det, "hashTentativaEntrega");
            d.dhHashTentativaEntrega = dataHoraJson(det.value(QStringLiteral("dhHashTentativaEntrega")));
            break;
        case E::teCancInsucessoEntregaNFe:
            cabecalho(false);
            d.nProtEvento = s(det, "nProtEvento");
            break;
        case E::teConcFinanceira:
            for (const QJsonValue& pv : det.value(QStringLiteral("detPag")).toArray()) {
                if (!pv.isObject())
                    continue;
                const QJsonObject o = pv.toObject();
                TdetPagCollectionItem p;
                p.indPag = StrToIndicadorPagamento(s(o, "indPag"));
                p.tPag = StrToFormaPagamento(ok, s(o, "tPag"));
                detail::lerTextosDetPag(p, [&](const char* k) { return s(o, k); });
                p.vPag = dec(o, "vPag");
                p.dPag = dataHoraJson(o.value(QStringLiteral("dPag"))).date();
                // A last attempt to read the text as a bare date; if that fails too, the payment
                // is still added, with a null date and no error.
                if (!p.dPag.isValid())
                    p.dPag = QDate::fromString(s(o, "dPag"), Qt::ISODate);
                p.tBand = StrToBandeiraCartao(ok, s(o, "tBand"));
                d.detPag << p;
            }
            break;
        case E::teCancConcFinanceira:
            // Only the application version is read here, not the whole head, so cOrgaoAutor and
            // tpAutor keep their initial values.
            d.verAplic = s(det, "verAplic");
            d.nProtEvento = s(det, "nProtEvento");
            break;
        case E::teCancGenerico:
            cabecalho(false);
            d.nProtEvento = s(det, "nProtEvento");
            d.tpEventoAut = s(det, "tpEventoAut");
            break;
        case E::tePagIntegLibCredPresAdq: cabecalho(); break;
        case E::teImporALCZFM:
            cabecalho();
            d.gConsumoZFM = itensJson<TgConsumoZFMCollectionItem>(
                det.value(QStringLiteral("gConsumo")).toArray(), [&](const QJsonObject& o, auto& c) {
                    c.qtde = decimalJ(o.value(QStringLiteral("qtde")));
                    c.unidade = s(o, "unidade");
                });
            break;
        case E::tePerecPerdaRouboFurtoTranspContratFornec:
            cabecalho();
            d.gPerecimentoForn = itensJson<TgPerecimentoFornCollectionItem>(
                det.value(QStringLiteral("gPerecimento")).toArray(), [&](const QJsonObject& o, auto& c) {
                    c.qPerecimento = decimalJ(o.value(QStringLiteral("qPerecimento")));
                    c.uPerecimento = s(o, "uPerecimento");
                    c.vIBS = decimalJ(o.value(QStringLiteral("vIBS")));
                    c.vCBS = decimalJ(o.value(QStringLiteral("vCBS")));
                });
            break;
        case E::teFornecNaoRealizPagAntec:
            cabecalho();
            d.gItemNaoFornecido = itensJson<TgItemNaoFornecidoCollectionItem>(
                det.value(QStringLiteral("gItemNaoFornecido")).toArray(), [&](const QJsonObject& o, auto& c) {
                    c.qNaoFornecida = decimalJ(o.value(QStringLiteral("qNaoFornecida")));
                    c.uNaoFornecida = s(o, "uNaoFornecida");
                });
            break;
        case E::teSolicApropCredPres:
            cabecalho();
            for (const QJsonValue& cv : det.value(QStringLiteral("gCredPres")).toArray()) {
                if (!cv.isObject())
                    continue;
                const QJsonObject o = cv.toObject();
                TgCredPresCollectionItem it;
                it.nItem = o.value(QStringLiteral("nItem")).toInt();
                it.vBC = decimalJ(o.value(QStringLiteral("vBC")));
                lerCreditoJson(o.value(QStringLiteral("gIBS")), it.gIBS);
                lerCreditoJson(o.value(QStringLiteral("gCBS")), it.gCBS);
                d.gCredPres << it;
            }
            break;
        case E::teDestItemConsPessoal: {
            cabecalho();
            d.gConsumo = itensJson<TgConsumoCollectionItem>(
                det.value(QStringLiteral("gConsumo")).toArray(), [&](const QJsonObject& o, auto& c) {
                    c.qConsumo = decimalJ(o.value(QStringLiteral("qConsumo")));
                    c.uConsumo = s(o, "uConsumo");
                });
            const QJsonArray gs = det.value(QStringLiteral("gConsumo")).toArray();
            // i counts only the objects, just as itensJson kept only the objects. In an array of
            // object, 5, object, the second object has index 1 in both, so its reference lands on
            // the right item; counting every entry would give 2.
            int i = 0;
            for (const QJsonValue& g : gs) {
                if (!g.isObject())
                    continue;
                const QJsonObject ref = g.toObject().value(QStringLiteral("DFeReferenciado")).toObject();
                // The braces follow the member order of TDFeReferenciado, the key before the item
                // number. An item without the reference object gets an empty key and 0.
                if (i < d.gConsumo.size())
                    d.gConsumo[i].DFeReferenciado = {s(ref, "chaveAcesso"), ref.value(QStringLiteral("nItem")).toInt()};
                ++i;
            }
            break;
        }
        case E::tePerecPerdaRouboFurtoTranspContratAqu:
            cabecalho();
            d.gPerecimento = itensJson<TgPerecimentoCollectionItem>(
                det.value(QStringLiteral("gPerecimento")).toArray(), [&](const QJsonObject& o, auto& c) {
                    c.qPerecimento = decimalJ(o.value(QStringLiteral("qPerecimento")));
                    c.uPerecimento = s(o, "uPerecimento");
                });
            break;
        // The three types have the same details, so one case serves them; their different defaults
        // in the INI form do not apply here.
        case E::teAceiteDebitoApuracaoNotaCredito:
        case E::teManifPedTransfCredIBSSucessao:
        case E::teManifPedTransfCredCBSSucessao:
            cabecalho();
            d.indAceitacao = StrToIndAceitacao(s(det, "indAceitacao"));
            break;
        case E::teImobilizacaoItem:
            cabecalho();
            d.gImobilizacao = itensJson<TgImobilizacaoCollectionItem>(
                det.value(QStringLiteral("gImobilizacao")).toArray(), [&](const QJsonObject& o, auto& c) {
                    c.qImobilizado = decimalJ(o.value(QStringLiteral("qImobilizado")));
                    c.uImobilizado = s(o, "uImobilizado");
                });
            break;
        case E::teSolicApropCredCombustivel:
            cabecalho();
            d.gConsumoComb = itensJson<TgConsumoCombCollectionItem>(
                det.value(QStringLiteral("gConsumoComb")).toArray(), [&](const QJsonObject& o, auto& c) {
                    c.qComb = decimalJ(o.value(QStringLiteral("qComb")));
                    c.uComb = s(o, "uComb");
                });
            break;
        case E::teSolicApropCredBensServicos:
            cabecalho();
            for (const QJsonValue& cv : det.value(QStringLiteral("gCredito")).toArray())
                if (cv.isObject())
                    d.gCredito << TgCreditoCollectionItem{cv.toObject().value(QStringLiteral("nItem")).toInt(),
                                                          decimalJ(cv.toObject().value(QStringLiteral("vCredIBS"))),
                                                          decimalJ(cv.toObject().value(QStringLiteral("vCredCBS")))};
            break;
        case E::teAtualizacaoDataPrevisaoEntrega:
            cabecalho();
            // The first ten characters are the date of an ISO text, so "2024-03-05T00:00:00" is
            // read as 5 March 2024; anything else gives a null date without an error.
            d.dPrevEntrega = QDate::fromString(s(det, "dPrevEntrega").left(10), Qt::ISODate);
            break;
        // The types without a case keep only versao and descEvento from their details.
        default: break;
        }
    }
    // The result is never false: rejected input raises, and an empty evento array gives true with
    // an empty batch.
    return true;
}

} // namespace kiv::fiscal::nfe
