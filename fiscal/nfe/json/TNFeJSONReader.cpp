/*
 * Turns a text, or the content of a named file, into a JSON tree and copies it into an existing
 * NF-e record. LerJSON resolves the input, checks its outer brackets, parses it under size and
 * depth bounds, and requires "NFe" and "infNFe" before the group tables fill the record;
 * "infNFeSupl" is optional. The path kept in Contexto follows the levels entered, so that errors
 * can name a member such as "NFe.infNFe.det[1]".
 */
#include "fiscal/nfe/json/TNFeJSONReader.h"

#include "fiscal/nfe/json/NFeJsonGrupos.h"
#include "platform/ini/LocalTextFile.h"

#include <QFile>
#include <QFileInfo>

namespace kiv::fiscal::nfe {

namespace {

using namespace json;

bool pareceJson(const QString& s)
{
    // Looks at the two ends only: {x} passes here and is refused later by the parser.
    const QString t = s.trimmed();
    return (t.startsWith(u'{') && t.endsWith(u'}')) || (t.startsWith(u'[') && t.endsWith(u']'));
}

// A text is a file name only when it is nothing else: not XML, not INI, not JSON, and short.
bool formaDeArquivo(const QString& s)
{
    const bool xml = s.contains(u'<') && s.contains(u'>');
    const bool ini = s.contains(u'[') && s.contains(u']') && s.contains(u'=');
    return !s.isEmpty() && !xml && !ini && !pareceJson(s) && s.size() < 255;
}

QString textoDe(const QString& entrada)
{
    if (!formaDeArquivo(entrada))
        return entrada;
    const QFileInfo info(entrada);
    // A missing file gives an empty text, which LerJSON then reports as invalid JSON.
    if (!info.isFile())
        return {};
    if (info.size() > kTamanhoMaximo)
        throw EZUDaException(QStringLiteral("Arquivo JSON grande demais: %1").arg(entrada));
    QFile f(entrada);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return platform::decodeLocalText(f.readAll());
}

J analisar(const QString& texto)
{
    // The bound counts UTF-8 bytes, not QString units: "é" is one unit but two bytes.
    const QByteArray bytes = texto.toUtf8();
    if (bytes.size() > kTamanhoMaximo)
        throw EZUDaException(QStringLiteral("Texto JSON grande demais: mais de %1 bytes").arg(kTamanhoMaximo));
    // the parser keeps its own stack, and this bound keeps the tree shallow
    const J::parser_callback_t profundidade = [](int nivel, J::parse_event_t, J&) {
        if (nivel > kProfundidadeMaxima)
            throw EZUDaException(
                QStringLiteral("Objeto JSON incorreto: mais de %1 níveis de objetos e listas").arg(kProfundidadeMaxima));
        // True keeps the value being parsed; false would silently drop it from the tree.
        return true;
    };
    try {
        return J::parse(bytes.cbegin(), bytes.cend(), profundidade);
    } catch (const nlohmann::json::exception& e) {
        throw EZUDaException(QStringLiteral("String JSON inválida: %1").arg(QString::fromUtf8(e.what())));
    }
}

EZUDaException semChave(const char* chave)
{
    return EZUDaException(QStringLiteral("Objeto JSON incorreto. Chave \"%1\" não encontrada").arg(QLatin1String(chave)));
}

} // namespace

bool TNFeJSONReader::LerJSON(const QString& AJSONString)
{
    const QString texto = textoDe(AJSONString);
    if (!pareceJson(texto))
        throw EZUDaException(QStringLiteral("String JSON informada não é válida"));
    const J raiz = analisar(texto.trimmed());
    if (!raiz.is_object())
        throw EZUDaException(QStringLiteral("Objeto JSON incorreto ou inválido"));

    Contexto c;
    c.nfe = NFe;
    const J* nfe = lerObjeto(raiz, "NFe", c);
    if (!nfe)
        throw semChave("NFe");
    c.caminho << QStringLiteral("NFe");
    const J* infNFe = lerObjeto(*nfe, "infNFe", c);
    if (!infNFe)
        throw semChave("infNFe");
    c.caminho << QStringLiteral("infNFe");
    lerTabela(tabelaInfNFe(), static_cast<TNFeGrupos&>(*NFe), *infNFe, c);
    // Steps back to "NFe", so that errors below start with "NFe.infNFeSupl".
    c.caminho.removeLast();
    if (const J* supl = lerObjeto(*nfe, "infNFeSupl", c)) {
        c.caminho << QStringLiteral("infNFeSupl");
        lerTabela(tabelaInfNFeSupl(), NFe->infNFeSupl, *supl, c);
    }
    return true;
}

} // namespace kiv::fiscal::nfe
