#include "fiscal/base/RegrasLayoutsNFSe.h"

#include "fiscal/base/TGerador.h"
#include "fiscal/base/TZUDaXmlWriter.h"
#include "platform/text/Digits.h"

namespace kiv::fiscal {

namespace {

struct Linha {
    TipoDeducaoDSF tipo;
    const char* texto;
};

constexpr Linha kTiposDeducaoDSF[] = {
    {TipoDeducaoDSF::Materiais, "Despesas com Materiais"},
    {TipoDeducaoDSF::SubEmpreitada, "Despesas com Subempreitada"},
    {TipoDeducaoDSF::SubEmpreitada, "Despesas com Sub-empreitada"},
    {TipoDeducaoDSF::Valor, "Deducao de Valor"},
    {TipoDeducaoDSF::Veiculacao, "Servicos de Veiculacao e Divulgacao"},
};

} // namespace

QString TextoTipoDeducaoDSF(TipoDeducaoDSF tipo)
{
    // The first text of a kind is the one written.
    for (const Linha& l : kTiposDeducaoDSF)
        if (l.tipo == tipo)
            return QString::fromLatin1(l.texto);
    return {};
}

TipoDeducaoDSF TipoDeducaoDSFDe(const QString& texto)
{
    for (const Linha& l : kTiposDeducaoDSF)
        if (texto.compare(QLatin1String(l.texto), Qt::CaseInsensitive) == 0)
            return l.tipo;
    return TipoDeducaoDSF::Nenhum;
}

std::optional<std::pair<int, int>> ItemESubItemEquiplano(const QString& codigo, int minimoDigitos)
{
    QString digitos = platform::digitsOf(codigo);
    bool ok = false;
    const int n = digitos.toInt(&ok);
    if (!ok)
        return std::nullopt;
    const QString s = QString::number(n);
    if (s.size() < minimoDigitos)
        return std::nullopt;
    const int item = n <= 999 ? 1 : 2;
    return std::make_pair(s.left(item).toInt(), s.mid(item, 2).toInt());
}

QString TipoDocumentoEquiplano(const QString& digitos, const QString& estrangeiro)
{
    if (!estrangeiro.trimmed().isEmpty())
        return QStringLiteral("3");
    return digitos.size() == 14 ? QStringLiteral("2") : QStringLiteral("1");
}

QString TipoDocumentoGiap(const QString& digitos) { return digitos.size() == 11 ? QStringLiteral("F") : QStringLiteral("J"); }

} // namespace kiv::fiscal

namespace kiv::fiscal {

namespace {
QString descricaoDe(const char* d) { return *d ? QString::fromUtf8(d) : QString(); }
} // namespace

EscritaDomNFSe::EscritaDomNFSe(TZUDaXmlWriter& w, platform::xml::XmlNode raiz,
                               std::function<platform::xml::XmlNode(const QString&)> grupo, const char* idNosGrupos)
    : m_w(w), m_grupo(std::move(grupo)), m_idNosGrupos(idNosGrupos)
{
    m_abertos.push_back(std::move(raiz));
}

void EscritaDomNFSe::campo(TZUDaTipoCampo tipo, const char* nome, int min, int max, int ocorrencia, const QVariant& valor,
                           const char* descricao, bool tratar)
{
    const char* id = m_abertos.size() > 1 ? m_idNosGrupos : "#1";
    if (platform::xml::XmlNode n = m_w.AddNode(tipo, QString::fromLatin1(id), QString::fromLatin1(nome), qint16(min),
                                               qint16(max), qint16(ocorrencia), valor, descricaoDe(descricao), tratar))
        m_abertos.back().appendChild(n);
}

void EscritaDomNFSe::abrir(const char* nome) { m_abertos.push_back(m_grupo(QString::fromLatin1(nome))); }

void EscritaDomNFSe::fechar()
{
    platform::xml::XmlNode g = m_abertos.back();
    m_abertos.pop_back();
    m_abertos.back().appendChild(g);
}

void EscritaGeradorNFSe::campo(TZUDaTipoCampo tipo, const char* nome, int min, int max, int ocorrencia, const QVariant& valor,
                               const char* descricao, bool tratar)
{
    m_g.wCampo(tipo, QString(), QString::fromLatin1(nome), min, max, ocorrencia, valor, descricaoDe(descricao), tratar);
}

void EscritaGeradorNFSe::abrir(const char* nome)
{
    m_abertos.append(QString::fromLatin1(nome));
    m_g.wGrupo(m_abertos.last());
}

void EscritaGeradorNFSe::fechar() { m_g.wGrupo(QLatin1Char('/') + m_abertos.takeLast()); }

} // namespace kiv::fiscal
