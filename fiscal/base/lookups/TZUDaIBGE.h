// IBGE state and municipality tables: look-ups by code and name, filled from the public data
// service and kept in a local cache file.
#pragma once

#include "fiscal/base/EZUDaException.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace kiv::fiscal {

class EZUDaIBGEException : public EZUDaException {
public:
    using EZUDaException::EZUDaException;
};

class TZUDaIBGEUF {
public:
    TZUDaIBGEUF() { Clear(); }
    void Clear();

    bool CidadesCarregadas = false;
    double Area = 0;
    QString CodRegiao;
    int CodUF = 0;
    QString Nome;
    int Populacao = 0;
    QString Regiao;
    QString UF;

    [[nodiscard]] QString AsString() const;
    // Raises EZUDaIBGEException "Linha de UF inválida: %s".
    void setAsString(const QString& linha);
};

class TZUDaIBGECidade {
public:
    int CodMunicipio = 0;
    QString Municipio;
    int CodUF = 0;
    QString MunicipioIdx;
    QString UF;
    double Area = 0;
    int Populacao = 0;

    // Copies everything but the search key.
    void Assign(const TZUDaIBGECidade& origem);
    [[nodiscard]] QString AsString() const;
    // Raises EZUDaIBGEException "Linha de Cidade inválida: %s".
    void setAsString(const QString& linha);
};

class TZUDaIBGEUFs {
public:
    void Add(const TZUDaIBGEUF& uf);
    void Clear();
    [[nodiscard]] qsizetype Count() const { return m_itens.size(); }
    TZUDaIBGEUF& operator[](qsizetype i) { return m_itens[i]; }
    const TZUDaIBGEUF& operator[](qsizetype i) const { return m_itens[i]; }
    [[nodiscard]] int Find(int codUF);
    [[nodiscard]] int Find(const QString& uf) const;
    [[nodiscard]] int UFToCodUF(const QString& uf) const;
    void SortCodUF();
    void SortNome();
    void AddFromJSonStr(const QString& json);
    void ParseJSonStat(const QString& json);

private:
    QList<TZUDaIBGEUF> m_itens;
    int m_sortOrder = 0;
};

class TZUDaIBGECidades {
public:
    void Add(const TZUDaIBGECidade& c);
    int Copy(const TZUDaIBGECidade& c);
    void Clear();
    [[nodiscard]] qsizetype Count() const { return m_itens.size(); }
    TZUDaIBGECidade& operator[](qsizetype i) { return m_itens[i]; }
    const TZUDaIBGECidade& operator[](qsizetype i) const { return m_itens[i]; }
    [[nodiscard]] const TZUDaIBGECidade& at(qsizetype i) const { return m_itens.at(i); }
    // Index of the first entry equal to the key (Exact), else of the first one not less; -1 past the end.
    int Find(const QString& municipioIdx, bool exact);
    int Find(int codMunicipio, bool exact);
    void SortByCodMunicipio();
    void SortByMunicipio();
    void AddFromJSonStr(const QString& json, bool ignorarCaixaEAcentos);
    void ParseJSonStat(const QString& json);

private:
    QList<TZUDaIBGECidade> m_itens;
    int m_sortOrder = 0;
};

class TZUDaIBGE {
public:
    using LerGravarCache = std::function<void(QStringList& ConteudoCache, bool& Tratado)>;

    TZUDaIBGE();
    virtual ~TZUDaIBGE() = default;

    // Address of the public data service; the paths are fixed.
    QString URLBase = QStringLiteral("https://servicodados.ibge.gov.br");
    int TimeOut = 30000;  // ms
    // Authorities the service's certificate must chain to (PEM file); empty: the system's. Only https is spoken.
    QString ArquivoCA;
    // When no cache file exists yet, fill the tables from the municipality list built into the program.
    bool UsarTabelaInicial = true;

    [[nodiscard]] QString CacheArquivo();
    void setCacheArquivo(const QString& arquivo) { m_cacheArquivo = arquivo; }
    int CacheDiasValidade = 0;
    [[nodiscard]] bool IgnorarCaixaEAcentos() const { return m_ignorarCaixaEAcentos; }
    void setIgnorarCaixaEAcentos(bool v);
    std::function<void(TZUDaIBGE&)> OnBuscaEfetuada;
    LerGravarCache OnGravarCache;
    LerGravarCache OnLerCache;

    [[nodiscard]] TZUDaIBGEUFs& ListaUFs() { return m_listaUFs; }
    [[nodiscard]] TZUDaIBGECidades& ListaCidades() { return m_listaCidades; }
    [[nodiscard]] const TZUDaIBGECidades& Cidades() const { return m_cidadesEncontradas; }

    void ObterUFs();
    void ObterCidades();
    void ObterCidades(int codUF);
    void ObterCidades(const QString& uf);
    int UFToCodUF(const QString& uf);
    int BuscarPorCodigo(int codMun);
    int BuscarPorcUF(int cUF);
    int BuscarPorUF(const QString& uf);
    int BuscarPorNome(const QString& cidade, const QString& uf = QString(), bool exata = false);
    void ObterEstatisticasUF();
    void ObterEstatisticasCidades(const QString& listaMunicipios);
    void ObterEstatisticasCidade(int codMunicipio);
    void ObterEstatisticasCidadesUF(int codUF);
    void ObterEstatisticasCidadesUF(const QString& uf);
    void CarregarCache();
    void SalvarCache();
    void SalvarCidades(QStringList& linhas);
    void SalvarCidades(QIODevice& stream);
    void SalvarCidades(const QString& arquivo, bool overwrite = true);

    // Search key of a name under the current setting.
    [[nodiscard]] QString ChaveBusca(const QString& nome) const;

protected:
    struct Resposta {
        QByteArray corpo;
        bool utf8 = false;
    };
    // GET of a path under URLBase. Raises EZUDaIBGEException on a transport error or a status
    // outside 200-299.
    virtual Resposta HTTPGet(const QString& path, bool comCompressao);

private:
    QString baixar(const QString& path, bool comCompressao);
    void carregarTabelaInicial();

    QString m_cacheArquivo = QStringLiteral("ZUDaIBGE.txt");
    bool m_cacheLido = false;
    bool m_ignorarCaixaEAcentos = false;
    TZUDaIBGECidades m_listaCidades;
    TZUDaIBGECidades m_cidadesEncontradas;
    TZUDaIBGEUFs m_listaUFs;
};

} // namespace kiv::fiscal
