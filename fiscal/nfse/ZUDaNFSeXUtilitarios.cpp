// The long NFS-e key, the service descriptions beside the program, element extraction by text and the
// provider by name.
#include "fiscal/nfse/ZUDaNFSeXConversao.h"
#include "fiscal/nfse/ListaServicos.h"

#include "fiscal/base/CodeTables.h"
#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/EZUDaException.h"
#include "platform/ini/LocalTextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <array>
#include <string_view>

namespace kiv::fiscal::nfse {

namespace {

// Blanks and control characters, as the layouts trim them.
QString aparar(QStringView s)
{
    qsizetype inicio = 0;
    qsizetype fim = s.size();
    while (inicio < fim && s.at(inicio).unicode() <= u' ')
        ++inicio;
    while (fim > inicio && s.at(fim - 1).unicode() <= u' ')
        --fim;
    return s.mid(inicio, fim - inicio).toString();
}

QStringList linhasDe(const QString& texto)
{
    QStringList linhas;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        linhas.append(texto.mid(inicio, i - inicio));
        if (c == u'\r' && i + 1 < texto.size() && texto.at(i + 1) == u'\n')
            ++i;
        inicio = i + 1;
    }
    if (inicio < texto.size())
        linhas.append(texto.mid(inicio));
    return linhas;
}

// Z(v, w): the decimal text zero-filled on the left to w characters, or its first w characters.
QString zeros(qint64 valor, int largura)
{
    const QString texto = QString::number(valor);
    if (texto.size() >= largura)
        return texto.left(largura);
    return QString(largura - texto.size(), u'0') + texto;
}

// Positions count from 1 and 0 means "not found", as the layouts' offsets do.
qsizetype pos(const QString& agulha, const QString& texto, qsizetype desde = 1)
{
    return texto.indexOf(agulha, desde - 1, Qt::CaseSensitive) + 1;
}

QString trecho(const QString& texto, qsizetype inicio, qsizetype fim)
{
    // From the start up to the end minus 2: the element up to its ">", or the content up to its "<".
    const qsizetype tamanho = fim - inicio - 1;
    if (inicio < 1 || tamanho <= 0)
        return {};
    return texto.mid(inicio - 1, tamanho);
}

QString maiusculas(const QString& s)
{
    // One character for one, so the positions found in it hold in the text as given.
    QString saida = s;
    for (QChar& c : saida)
        c = c.toUpper();
    return saida;
}

// The XML utility's extraction the prefix retry relies on: case ignored, and "<name" counts only when a
// blank or ">" follows the name.
QString extrairElemento(const QString& xml, const QString& nome, bool inteiro)
{
    const QString texto = maiusculas(xml);
    const QString alvo = maiusculas(nome);
    const QString abre = u'<' + alvo;
    qsizetype inicio = 0;
    for (qsizetype desde = 1;;) {
        const qsizetype p = pos(abre, texto, desde);
        if (p == 0)
            break;
        const qsizetype depois = p - 1 + abre.size();
        if (depois < texto.size() && (texto.at(depois) == u' ' || texto.at(depois) == u'>')) {
            inicio = p;
            break;
        }
        desde = p + 1;
    }
    qsizetype fim = 0;
    if (inicio > 0) {
        if (inteiro) {
            fim = pos(u'/' + alvo, texto) + alvo.size() + 3;
        } else {
            inicio = pos(QStringLiteral(">"), texto, inicio) + 1;
            fim = pos(u'/' + alvo + u'>', texto);
        }
    }
    return trecho(xml, inicio, fim);
}

// "pro" and the name, for every provider, in member order.
#define KIV_NFSE_NOME_PROVEDOR(m) std::string_view(#m),
constexpr std::array kNomesProvedores{KIV_NFSE_PROVEDORES(KIV_NFSE_NOME_PROVEDOR)};
#undef KIV_NFSE_NOME_PROVEDOR

} // namespace

QString ObterDescricaoServicoExterna(const QString& codigo)
{
    return ObterDescricaoServicoExterna(codigo, QCoreApplication::applicationDirPath());
}

QString ObterDescricaoServicoExterna(const QString& codigo, const QString& pasta)
{
    const QString arquivo = QDir(aparar(pasta)).filePath(QStringLiteral("TabServicos.txt"));
    if (codigo.isEmpty() || !QFileInfo(arquivo).isFile())
        return {};
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EZUDaException(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(arquivo, f.errorString()));
    const QByteArray bytes = f.readAll();
    // A byte-order mark names the encoding; otherwise the workstation's code page (or UTF-8 typed on Linux).
    const auto marcada = QStringConverter::encodingForData(bytes);
    QString texto;
    if (marcada && *marcada != QStringConverter::Utf8)
        texto = QStringDecoder(*marcada).decode(bytes);
    else
        texto = platform::decodeLocalText(bytes);
    QString resultado;
    for (const QString& linha : linhasDe(texto)) {
        const qsizetype p = linha.indexOf(codigo, 0, Qt::CaseSensitive);
        if (p < 0)
            continue;
        resultado = aparar(QString(linha).remove(p, codigo.size()));
        if (!resultado.isEmpty())
            break;
    }
    return resultado;
}

QStringList TextoTabServicos(const QString& arquivo)
{
    QFile f(arquivo);
    if (!arquivo.isEmpty() && f.open(QIODevice::ReadOnly))
        return DeCodePage(f.readAll()).split(QLatin1Char('\n'));
    QStringList linhas;
    for (const ServicoDaLista& s : ListaServicos()) {
        linhas << u'[' + QLatin1String(s.codigo) + u']';
        linhas << QStringLiteral("Descricao=") + QString::fromUtf8(s.descricao);
    }
    return linhas;
}

QString GerarChaveNFSe(int codigoUF, const QString& cnpjCpf, int modelo, const QDateTime& dataEmissao,
                       qint64 numero)
{
    // An empty date is day zero of the stored dates (30/12/1899).
    const QDate dia = dataEmissao.isValid() ? dataEmissao.date() : QDate(1899, 12, 30);
    return zeros(codigoUF, 2) + dia.toString(QStringLiteral("yyMM")) + cnpjCpf + zeros(modelo, 2) + zeros(numero, 15);
}

QString ExtrairTagXml(const QString& xml, const QString& nome, bool inteiro, bool comPrefixo)
{
    qsizetype inicio = pos(u'<' + nome, xml);
    qsizetype fim = 0;
    if (inicio > 0) {
        if (inteiro) {
            // Not "/name>": the plain "/name" the layouts were written against; its length and "</>" past it.
            fim = pos(u'/' + nome, xml) + nome.size() + 3;
        } else {
            inicio = pos(QStringLiteral(">"), xml, inicio) + 1;
            fim = pos(u'/' + nome + u'>', xml);
        }
    }
    if (fim == 0 && comPrefixo) {
        const qsizetype doisPontos = pos(u':' + nome, xml);
        if (doisPontos <= 1)
            return {};
        QString prefixo;
        for (qsizetype i = doisPontos - 1; i >= 1; --i) {
            prefixo.prepend(xml.at(i - 1));
            if (i == 1 || xml.at(i - 2) == u'<')
                break;
        }
        return extrairElemento(xml, prefixo + u':' + nome, inteiro);
    }
    return trecho(xml, inicio, fim);
}

TnfseProvedor StrToProvedor(const QString& nome)
{
    const QString procurado = QStringLiteral("pro") + nome;
    for (std::size_t i = 0; i < kNomesProvedores.size(); ++i)
        if (fiscal::detail::igualAoCodigo(procurado, kNomesProvedores[i], Qt::CaseInsensitive))
            return static_cast<TnfseProvedor>(i);
    return TnfseProvedor::proNenhum;
}

} // namespace kiv::fiscal::nfse
