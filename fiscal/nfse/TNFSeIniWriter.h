// The INI form of a service-invoice record (the general form; the national layout writes its own).
#pragma once

#include "fiscal/nfse/NFSeIniCampos.h"
#include "fiscal/nfse/TNFSeWClass.h"

#include <QDateTime>
#include <QList>
#include <QPair>

#include <functional>
#include <span>

namespace kiv::fiscal::nfse {

class TNFSeIniWriter : public TNFSeWClass {
public:
    TNFSeIniWriter(TNFSe& ANFSe, IZUDaNFSeXProvider& AProvider);

    bool GerarXml() override { return false; }
    QString GerarIni() override { return GerarArquivoIni(); }
    // The INI text of the record; never fails on empty data. A record without items is left with one
    // empty item (the later renderings then write that item).
    QString GerarArquivoIni();

    bool GerarSecaoOpcional = false;
    bool Documentar = false;
    // The date written for the empty due, payment and receipt dates.
    std::function<QDateTime()> Agora = [] { return QDateTime::currentDateTime(); };

    virtual void GerarIniIBSCBSDPS();
    virtual void GerarIniValoresDPS(const Tvalorestrib& valores);
    void GerarIniIBSCBSNFSe();

private:
    struct Secao {
        QString nome;
        QList<QPair<QString, QString>> valores;
    };

    // One key of the current section (LSecao); the section is created with its first key and a key
    // written again keeps its place.
    void Escrever(const QString& chave, const QString& valor);
    void Escrever(const char* chave, const QString& valor) { Escrever(QString::fromLatin1(chave), valor); }
    void Abrir(const QString& nome) { LSecao = nome; }
    void Fim() { Escrever("ZUDaPularLinha", QStringLiteral("PL")); }
    void DocF(int n, const QString& texto);
    // The "optional section" comment, then whether the section is written.
    bool Opcional(const QString& frase, bool gatilho);
    void DocIndice(int largura);
    [[nodiscard]] QString Texto(const QString& valor) const;
    [[nodiscard]] QString ComQuebra(const QString& valor) const;
    // A list of sections named `nome` and the index in `largura` digits: the first one holds the index's note (and,
    // when documented, `nota`), each item is its own section ended by a blank line and then `depois` runs.
    template <class Lista, class Item, class Depois>
    void EscreverLista(const QString& nome, int largura, const Lista& lista, const QString& nota, Item&& item,
                       Depois&& depois);
    template <class Lista, class Item>
    void EscreverLista(const QString& nome, int largura, const Lista& lista, const QString& nota, Item&& item)
    {
        EscreverLista(nome, largura, lista, nota, item, [](const auto&, int) {});
    }
    template <class Lista, class Item>
    void EscreverLista(const QString& nome, int largura, const Lista& lista, Item&& item)
    {
        EscreverLista(nome, largura, lista, QString(), item);
    }
    // The keys of the rows, each with its field as the form writes it.
    template <class R>
    void EscreverCampos(const R& r, std::span<const ini::CampoIni<R>> campos);

    void GerarIniIdentificacaoNFSe();
    void GerarIniEmitente();
    void GerarIniValoresNFSe();
    void GerarIniNFSeCancelamento();
    void GerarIniIdentificacaoRps();
    void GerarIniNFSeSubstituicao();
    void GerarIniRpsSubstituido();
    void GerarIniPrestador();
    void GerarIniTomador();
    void GerarIniIntermediario();
    void GerarIniItens();
    void GerarIniServico();
    void GerarIniEnderecoServico(int Indice, const TEndereco& e);
    void GerarIniOrgaoGerador();
    void GerarIniDocumentosDeducao();
    void GerarIniFornecedor(int Indice, const TInfoPessoa& f);
    void GerarIniTribMun();
    void GerarIniTribFederal();
    void GerarIniTotTrib();
    void GerarIniDeducoes();
    void GerarIniLocacaoSubLocacao();
    void GerarIniRodoviaria();
    void GerarIniComercioExterior();
    void GerarIniConstrucaoCivil();
    void GerarIniEvento();
    void GerarIniInformacoesComplementares();
    void GerarIniItemPedido();
    void GerarIniQuartos();
    void GerarIniDespesas();
    void GerarIniGenericos();
    void GerarIniImpostos();
    void GerarIniEmail();
    void GerarIniTransportadora();
    void GerarIniCondicaoPagamento();
    void GerarIniParcelas();

    QString LSecao;
    QList<Secao> FSecoes;
};

} // namespace kiv::fiscal::nfse
