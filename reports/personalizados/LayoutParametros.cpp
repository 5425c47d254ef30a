/*
 * Turns the JSON description of a script's parameter page into a list of fields, checking them in
 * order and stopping at the first that breaks a rule. leCampos does the reading; leLayout drops
 * the fields read so far when it reports an error. Text that does not parse as JSON gives neither
 * fields nor an error, while JSON of the wrong shape gives a message, with the field's position
 * counted from 1.
 */
#include "reports/personalizados/LayoutParametros.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

namespace kiv::reports::personalizados {

namespace {

// The types that take a value. A field of another type is kept too, but only its label and type
// are read.
const QStringList kTipos {QStringLiteral("data"), QStringLiteral("inteiro"), QStringLiteral("string"),
                          QStringLiteral("combo")};

// Numbers and strings both become text: 5 and "5" give "5". Other kinds, such as true or null,
// give an empty text.
QString textoDe(const QJsonValue& v)
{
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 17);
    return v.toString();
}

LayoutLido leCampos(const QString& texto);

} // namespace

bool CampoLayout::temEntrada() const
{
    return kTipos.contains(tipo);
}

LayoutLido leLayout(const QString& texto)
{
    LayoutLido lido = leCampos(texto);
    if (!lido.erro.isEmpty())
        lido.campos.clear(); // a refused layout builds nothing
    return lido;
}

namespace {

LayoutLido leCampos(const QString& texto)
{
    LayoutLido lido;
    QJsonParseError falha;
    const QJsonDocument doc = QJsonDocument::fromJson(texto.toUtf8(), &falha);
    if (falha.error != QJsonParseError::NoError)
        return lido;
    if (!doc.isArray()) {
        lido.erro = QStringLiteral("O layout do script não é uma lista de campos.");
        return lido;
    }
    // "cidade_1" passes; "1cidade", an accented letter or an empty name does not.
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QSet<QString> nomes;
    const QJsonArray itens = doc.array();
    for (qsizetype i = 0; i < itens.size(); ++i) {
        const QString posicao = QStringLiteral("Campo %1 do layout: ").arg(i + 1);
        if (!itens.at(i).isObject()) {
            lido.erro = posicao + QStringLiteral("não é um objeto.");
            return lido;
        }
        const QJsonObject o = itens.at(i).toObject();
        if (!o.value(QStringLiteral("label")).isString() || !o.value(QStringLiteral("tipo")).isString()) {
            lido.erro = posicao + QStringLiteral("faltam \"label\" ou \"tipo\".");
            return lido;
        }
        CampoLayout c;
        c.label = o.value(QStringLiteral("label")).toString();
        c.tipo = o.value(QStringLiteral("tipo")).toString();
        if (c.temEntrada()) {
            // A missing name reads as empty and is refused by the pattern below.
            c.nomeCampo = o.value(QStringLiteral("nome_campo")).toString();
            if (!identificador.match(c.nomeCampo).hasMatch()) {
                lido.erro = posicao + QStringLiteral("\"nome_campo\" inválido.");
                return lido;
            }
            // Values reach the script in a dict keyed by name, where a second field of the same
            // name would replace the first.
            if (nomes.contains(c.nomeCampo)) {
                lido.erro = posicao + QStringLiteral("\"nome_campo\" %1 repetido.").arg(c.nomeCampo);
                return lido;
            }
            nomes.insert(c.nomeCampo);
        }
        if (c.tipo == u"inteiro") {
            const QJsonValue d = o.value(QStringLiteral("default"));
            if (!d.isString() && !d.isDouble()) {
                lido.erro = posicao + QStringLiteral("falta \"default\".");
                return lido;
            }
            c.padrao = textoDe(d);
        } else if (c.tipo == u"string") {
            // Optional: when missing it stays empty, with no error.
            c.placeholder = o.value(QStringLiteral("placeholder")).toString();
        } else if (c.tipo == u"combo") {
            // The list must be there but may be empty.
            if (!o.value(QStringLiteral("opcoes")).isArray()) {
                lido.erro = posicao + QStringLiteral("falta \"opcoes\".");
                return lido;
            }
            for (const QJsonValue& v : o.value(QStringLiteral("opcoes")).toArray())
                c.opcoes << textoDe(v);
        }
        lido.campos.append(c);
    }
    return lido;
}

} // namespace

} // namespace kiv::reports::personalizados
