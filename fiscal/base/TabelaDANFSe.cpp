/*
 * Holds the tables a DANFSe is printed from and fills the columns that need working out.
 * TabelasDANFSe builds one table per name, a caller appends a row, and the Colunas functions write
 * into that last row through Set. Once the rows are ready, CopiarPara hands the report a snapshot,
 * so Limpar can empty the originals for the next note.
 */
#include "fiscal/base/TabelaDANFSe.h"

#include "fiscal/base/TabelaDFe.h"

#include <QDir>
#include <QFile>

namespace kiv::fiscal {

void TabelaDANFSe::Set(const QString& campo, const QVariant& valor)
{
    const qsizetype i = m_campos.indexOf(campo);
    // A column this table lacks, or a table with no row yet, drops the value silently, so a
    // mistyped name shows up only as an empty column.
    if (i >= 0 && !m_linhas.isEmpty())
        m_linhas.last()[i] = valor;
}

QVariant TabelaDANFSe::Get(const QString& campo, int linha) const
{
    const qsizetype i = m_campos.indexOf(campo);
    return i < 0 || linha >= m_linhas.size() ? QVariant() : m_linhas.at(linha).at(i);
}

TabelasDANFSe::TabelasDANFSe(std::span<const std::pair<const char*, const char*>> definicao)
{
    for (const auto& [nome, campos] : definicao)
        m_tabelas[QString::fromLatin1(nome)] = std::make_unique<TabelaDANFSe>(QString::fromUtf8(campos).split(QLatin1Char(',')));
}

void TabelasDANFSe::Limpar()
{
    for (auto& [nome, t] : m_tabelas)
        t->Limpar();
}

std::unique_ptr<TabelasDANFSe::Copia> TabelasDANFSe::CopiarPara(platform::report::Report& r) const
{
    auto copia = std::make_unique<Copia>();
    for (const auto& [nome, t] : m_tabelas)
        (*copia)[nome] = *t;
    // The report gets the address of each table inside the copy, so this runs after the map is
    // filled and the caller must keep the copy alive.
    for (auto& [nome, t] : *copia)
        r.setDataSource(nome, &t);
    return copia;
}

QString DocumentoImpresso(const QString& cpfCnpj)
{
    if (cpfCnpj.isEmpty())
        return {};
    return cpfCnpj.size() < 12 ? FormatarCPF(cpfCnpj) : FormatarCNPJ(cpfCnpj);
}

QString CnpjImpresso(const QString& cnpj) { return cnpj.trimmed().isEmpty() ? QString() : FormatarCNPJ(cnpj); }

QString CaminhoPdf(QString pasta, const QString& nome)
{
    // Either slash counts as a separator, so a folder written Windows style does not get a second
    // one.
    if (!pasta.endsWith(QLatin1Char('/')) && !pasta.endsWith(QLatin1Char('\\')))
        pasta += QLatin1Char('/');
    QDir().mkpath(pasta);
    return pasta + nome;
}

QByteArray BytesDoLogo(const QString& logo)
{
    if (logo.isEmpty())
        return {};
    QFile f(logo);
    if (f.exists() && f.open(QIODevice::ReadOnly))
        return f.readAll();
    return logo.toUtf8();
}

void ColunasEnderecoImpresso(TabelaDANFSe& t)
{
    // Reads the last row, the one Set writes to, so the row must be appended and its address
    // columns filled beforehand.
    const auto g = [&](const char* c) { return t.Get(QString::fromLatin1(c), int(t.rowCount()) - 1).toString(); };
    t.Set(QStringLiteral("EnderecoImpresso"), enderecoImpresso(g("Endereco"), g("Numero"), g("Complemento"), g("Bairro")));
    t.Set(QStringLiteral("LocalidadeImpressa"), localidadeImpressa(g("xMunicipio"), g("UF"), g("CEP")));
}

void ColunasRetencao(TabelaDANFSe& sv, bool retido)
{
    sv.Set(QStringLiteral("DescricaoTotalRetDemo"), retido ? QStringLiteral("TOTAL RETENÇÕES") : QStringLiteral("TOTAL DEMONSTRATIVO"));
    sv.Set(QStringLiteral("DescriçãoTributosFederais"),
           retido ? QStringLiteral("RETENÇÕES DOS TRIBUTOS FEDERAIS") : QStringLiteral("DEMONSTRATIVO DOS TRIBUTOS FEDERAIS"));
}

void ColunasLogos(TabelaDANFSe& pa, const QString& logoPrestador, const QString& logoPrefeitura, bool expandeLogoMarca)
{
    // The flag is stored as text and inverted: "0" when the logo is to be expanded, "1" when it is
    // not.
    const QString expandido = expandeLogoMarca ? QStringLiteral("0") : QStringLiteral("1");
    pa.Set(QStringLiteral("Imagem"), logoPrestador);
    pa.Set(QStringLiteral("LogoExpandido"), expandido);
    pa.Set(QStringLiteral("LogoCarregado"), BytesDoLogo(logoPrestador));
    pa.Set(QStringLiteral("imgPrefeitura"), logoPrefeitura);
    pa.Set(QStringLiteral("LogoPrefExpandido"), expandido);
    pa.Set(QStringLiteral("LogoPrefCarregado"), BytesDoLogo(logoPrefeitura));
}

} // namespace kiv::fiscal
