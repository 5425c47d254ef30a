// The service invoices the NFS-e component works on: each note holds its record with the texts it had
// (RPS/DPS sent, NFS-e received, mirror copy), its file names and whether the authority confirmed it.
#pragma once

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace kiv::platform::xml {
class XmlDocument;
}

namespace kiv::fiscal::nfse {

class TZUDaNFSeX;
class TConfiguracoesNFSe;

class TNotaFiscal {
public:
    explicit TNotaFiscal(TZUDaNFSeX& AOwner);
    TNotaFiscal(const TNotaFiscal&) = delete;
    TNotaFiscal& operator=(const TNotaFiscal&) = delete;

    [[nodiscard]] TNFSe& NFSe() { return FNFSe; }
    [[nodiscard]] const TNFSe& NFSe() const { return FNFSe; }
    [[nodiscard]] TZUDaNFSeX& ZUDaNFSe() const { return FZUDaNFSe; }
    [[nodiscard]] const QString& Alertas() const { return FAlertas; }

    QString NomeArq;
    QString NomeArqRps;
    bool Confirmada = false;
    QString XmlRps;
    QString XmlEspelho;

    // The stored NFS-e text, with a UTF-8 declaration in front when it declares none.
    [[nodiscard]] QString XmlNfse() const;
    // Reads the text into the record, then keeps the text itself.
    void setXmlNfse(const QString& AValue);
    // The text as stored (what the readers and the file operations keep).
    [[nodiscard]] const QString& XmlNfseArmazenado() const { return FXmlNfse; }
    void definirXmlNfse(const QString& AValue) { FXmlNfse = AValue; }

    // The record as RPS/DPS text through the provider's writer, into XmlRps; warnings into Alertas. `arvore`,
    // when given, receives the writer's tree of that text (none for a text format).
    QString GerarXML(platform::xml::XmlDocument* arvore = nullptr);
    // The text into the record through the provider's reader; the text is kept by the kind found.
    bool LerXML(const QString& AXML);
    bool LerArqIni(const QString& AIniString);
    QString GerarNFSeIni();

    bool GravarXML(const QString& NomeArquivo = {}, const QString& PathArquivo = {}, TtpXML aTipo = TtpXML::txmlNFSe);
    // `NomeArquivo`, or the identifier + "-rps.xml", in `PathArquivo` or the RPS folder of the issuer.
    QString CalcularNomeArquivoCompleto(const QString& NomeArquivo = {}, const QString& PathArquivo = {});
    // The NFS-e text (the RPS when there is none, which the note then keeps) into the stream, UTF-8.
    bool GravarStream(QIODevice& AStream);

    void Imprimir();
    void ImprimirPDF();
    void ImprimirPDF(QIODevice& AStream);
    void EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem = nullptr,
                     bool EnviaPDF = true, const QStringList* sCC = nullptr, const QStringList* Anexos = nullptr,
                     const QStringList* sReplyTo = nullptr, bool ManterPDFSalvo = true,
                     const QStringList* sBCC = nullptr);

private:
    TZUDaNFSeX& FZUDaNFSe;
    TNFSe FNFSe;
    QString FAlertas;
    QString FXmlNfse;
};

class TNotasFiscais {
public:
    explicit TNotasFiscais(TZUDaNFSeX& AOwner);
    TNotasFiscais(const TNotasFiscais&) = delete;
    TNotasFiscais& operator=(const TNotasFiscais&) = delete;

    // Plain values for the program; the services neither read nor write them.
    bool Transacao = false;
    QString NumeroLote;
    QString XMLLoteOriginal;
    QString XMLLoteAssinado;
    [[nodiscard]] const QString& Alertas() const { return FAlertas; }

    [[nodiscard]] TZUDaNFSeX& ZUDaNFSe() const { return FZUDaNFSe; }
    [[nodiscard]] TConfiguracoesNFSe& Configuracoes() const;

    TNotaFiscal& New();
    int Add(std::unique_ptr<TNotaFiscal> ANota);
    void Insert(int Index, std::unique_ptr<TNotaFiscal> ANota);
    [[nodiscard]] TNotaFiscal& Items(int Index) const;
    void SetItem(int Index, std::unique_ptr<TNotaFiscal> ANota);
    [[nodiscard]] int Count() const { return int(m_notas.size()); }
    void Clear() { m_notas.clear(); }
    [[nodiscard]] QString GetNamePath() const { return QStringLiteral("NotaFiscal"); }

    void GerarNFSe();
    [[nodiscard]] QString GerarIni();

    void Imprimir();
    void ImprimirPDF();
    void ImprimirPDF(QIODevice& AStream);

    // The first note, in the list's order, whose key equals that of the arguments; the list keeps its
    // order. RPS and NFS-e numbers compare as numbers (0 when not one); the issuer-series-number key
    // as text, each part zero-filled (14, 5 and 15 characters).
    [[nodiscard]] TNotaFiscal* FindByRps(const QString& ANumRPS) const;
    [[nodiscard]] TNotaFiscal* FindByNFSe(const QString& ANumNFSe) const;
    [[nodiscard]] TNotaFiscal* FindByCnpjCpfSerieRps(const QString& CnpjCpf, const QString& Serie,
                                                     const QString& ANumRPS) const;

    // One document each: a new note read by the provider's reader. True when the list holds a note.
    bool LoadFromFile(const QString& CaminhoArquivo, bool AGerarNFSe = true);
    bool LoadFromStream(QIODevice& AStream, bool AGerarNFSe = true);
    bool LoadFromString(const QString& AXMLString, bool AGerarNFSe = true);
    bool LoadFromIni(const QString& AIniString);
    // A file read as one document; its notes named by their identifier.
    bool LoadFromLoteNfse(const QString& CaminhoArquivo);
    // A text of many NFS-e, one note per NFS-e element of the first kind found.
    bool LoadFromLoteNfseStream(QIODevice& AStream);
    bool LoadFromLoteNfseString(const QString& AXMLString);

    // Every note's NFS-e file; all under one name when given (each overwriting the last).
    bool GravarXML(const QString& PathNomeArquivo = {});

private:
    TZUDaNFSeX& FZUDaNFSe;
    QString FAlertas;
    std::vector<std::unique_ptr<TNotaFiscal>> m_notas;
};

} // namespace kiv::fiscal::nfse
