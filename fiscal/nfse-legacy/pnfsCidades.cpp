/*
 * Finds the section of a municipality in "Cidades.ini" and turns its provider name into a
 * TnfseProvedor. SetConfigMunicipio and CodCidadeToProvedor open the file through abreCidades and
 * so raise when it is missing, while ConfiguracaoFaltante tests the same things itself and answers
 * with a text for the user. The three share the name lookup in ProvedorDoNome. Nothing is cached:
 * each call reads the file again, so an edited file counts from the next call.
 */
#include "fiscal/nfse-legacy/pnfsCidades.h"

#include "platform/ini/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kiv::fiscal::nfselegado {

EParametroNFSe::EParametroNFSe(const QString& mensagem) : std::runtime_error(mensagem.toStdString()) {}

namespace pnfsCidades {

namespace {

// A blank folder comes out as "/", the root, so a caller that accepts an empty folder has to put
// the program's folder in its place first.
QString comBarra(QString pasta)
{
    pasta = QDir::fromNativeSeparators(pasta.trimmed());
    if (!pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    return pasta;
}

platform::IniFile abreCidades(const QString& pasta)
{
    const QString arquivo = comBarra(pasta) + QStringLiteral("Cidades.ini");
    if (!QFileInfo(arquivo).isFile())
        throw EParametroNFSe(QStringLiteral("Arquivo de Parâmetro não encontrado: ") + arquivo);
    return platform::IniFile(arquivo);
}

} // namespace

TnfseProvedor ProvedorDoNome(const QString& nome)
{
    // This alias is tested before the table because the table knows the provider by its other
    // name.
    if (nome.trimmed().compare(QLatin1String("ISSFortaleza"), Qt::CaseInsensitive) == 0)
        return TnfseProvedor::proGINFES;
    bool ok = false;
    const TnfseProvedor p = pnfsConversao::StrToProvedor(ok, nome.trimmed());
    // The lookup hands back some provider even when it fails, so only `ok` tells a match from a
    // miss.
    return ok ? p : TnfseProvedor::proNenhum;
}

void SetConfigMunicipio(TConfigMunicipio& conf, QString& pastaIni, int codigo)
{
    if (pastaIni.trimmed().isEmpty())
        pastaIni = comBarra(QCoreApplication::applicationDirPath());
    const platform::IniFile ini = abreCidades(pastaIni);
    const QString secao = QString::number(codigo);
    const auto ler = [&](const char* chave, const QString& padrao = QString()) {
        return ini.readString(secao, QString::fromLatin1(chave), padrao);
    };
    conf.xProvedor = ler("Provedor");
    // xProvedor keeps the spelling of the file; ProvedorDoNome trims only its own copy.
    conf.Provedor = ProvedorDoNome(conf.xProvedor);
    conf.xMunicipio = ler("Nome");
    conf.xUF = ler("UF");
    conf.xNomeURL_H = ler("NomeURL_H");
    conf.xNomeURL_P = ler("NomeURL_P");
    conf.xLinkURL_H = ler("LinkURL_H");
    conf.xLinkURL_P = ler("LinkURL_P");
    conf.Banco_P = ler("Banco_P");
    conf.Banco_H = ler("Banco_H", QStringLiteral("BANCO_DEMONSTRACAO"));
    conf.VersaoDados = ler("VersaoDados");
    conf.VersaoAtrib = ler("VersaoAtrib");
    // Tested last so that the fields are already filled when it raises. A missing section ends
    // here too: its provider reads as empty, which gives proNenhum.
    if (conf.Provedor == TnfseProvedor::proNenhum)
        throw EParametroNFSe(QStringLiteral("Código do Municipio [%1] não Encontrado.").arg(secao));
}

QString ConfiguracaoFaltante(const QString& pastaCidades, const QString& pastaProvedor, int codigo)
{
    const QString pasta = comBarra(pastaCidades.trimmed().isEmpty() ? QCoreApplication::applicationDirPath() : pastaCidades);
    const QString cidades = pasta + QStringLiteral("Cidades.ini");
    if (!QFileInfo(cidades).isFile())
        return QStringLiteral("A configuração das prefeituras de NFS-e não está ao lado do programa: falta o arquivo %1.")
            .arg(QDir::toNativeSeparators(cidades));
    const platform::IniFile ini(cidades);
    const QString secao = QString::number(codigo);
    const QString provedor = ini.readString(secao, QStringLiteral("Provedor")).trimmed();
    const QString nome = ini.readString(secao, QStringLiteral("Nome")).trimmed();
    const QString uf = ini.readString(secao, QStringLiteral("UF")).trimmed();
    if (provedor.isEmpty() || ProvedorDoNome(provedor) == TnfseProvedor::proNenhum)
        return QStringLiteral("O município da empresa (código IBGE %1) não tem provedor de NFS-e conhecido em %2: acrescente ao"
                              " arquivo a seção [%1] com o provedor (Provedor=), o nome (Nome=) e a UF (UF=) da prefeitura.")
            .arg(secao, QDir::toNativeSeparators(cidades));
    // The file is named after the provider as spelled in "Cidades.ini", not after the enum value:
    // "ISSFortaleza" needs "ISSFortaleza.ini", although it maps to proGINFES.
    const QString arquivo =
        (pastaProvedor.trimmed().isEmpty() ? pasta : comBarra(pastaProvedor)) + provedor + QStringLiteral(".ini");
    if (QFileInfo(arquivo).isFile())
        return {};
    // The preposition belongs to the value because it changes with what is known: "de Juiz de Fora
    // (MG)", "de Juiz de Fora" without a UF, "do município 3136702" without a name.
    const QString cidade = nome.isEmpty() ? QStringLiteral("do município %1").arg(secao)
                                          : uf.isEmpty() ? QStringLiteral("de %1").arg(nome)
                                                         : QStringLiteral("de %1 (%2)").arg(nome, uf);
    // One arg() call with all three values replaces the markers in a single pass, so a "%1" inside
    // a name or path is not taken for a marker.
    return QStringLiteral("A prefeitura %1 atende a NFS-e pelo provedor %2, e o arquivo que configura esse provedor (os endereços"
                          " e as mensagens do serviço da prefeitura) não está ao lado do programa: falta %3. Sem ele a nota não"
                          " é cancelada nem consultada na prefeitura; a reimpressão funciona.")
        .arg(cidade, provedor, QDir::toNativeSeparators(arquivo));
}

TnfseProvedor CodCidadeToProvedor(const QString& pastaIni, const QString& codigo)
{
    return ProvedorDoNome(abreCidades(pastaIni).readString(codigo, QStringLiteral("Provedor")));
}

} // namespace pnfsCidades

} // namespace kiv::fiscal::nfselegado
