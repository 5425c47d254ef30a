// The documents the older NFS-e component works on: a stored NFS-e or RPS file cut into its documents,
// each read into a note; printing goes through the linked DANFSe printer.
#pragma once

#include "fiscal/nfse-legacy/pnfsNFSe.h"

#include <QIODevice>
#include <QString>

#include <memory>
#include <vector>

namespace kiv::fiscal::nfselegado {

class TZUDaNFSe;

class NotaFiscal {
public:
    explicit NotaFiscal(TZUDaNFSe& componente) : FComponente(componente) {}

    [[nodiscard]] TNFSe& NFSe() { return FNFSe; }
    [[nodiscard]] const TNFSe& NFSe() const { return FNFSe; }
    // Reads a document into the note; false with the reason in Erro() when it cannot be read.
    bool LerXML(const QString& xml);
    // The document as generated or loaded; setting it reads it into the note.
    [[nodiscard]] const QString& XML() const { return XMLOriginal; }
    bool SetXML(const QString& xml) { return LerXML(xml); }
    [[nodiscard]] const QString& Erro() const { return FErro; }
    [[nodiscard]] TnfseProvedor ProvedorLido() const { return FProvedorLido; }

    void Imprimir();
    void ImprimirPDF();

    // The RPS in the municipality's layout, from a fresh set of the settings' writer options; its alerts
    // in Alertas.
    QString GerarXML();
    // Generated and, when `assina`, signed (the element and reference by provider); saved when the settings
    // save and not only processed notes.
    void Assinar(bool assina);
    // Into `nome` in `pasta`; empty: "<identifier>-rps.xml" in the RPS folder. Raises EZUDaNFSeException
    // "ID Inválido. Impossível Salvar XML" for a note without number.
    bool GravarXML(const QString& nome = {}, const QString& pasta = {});
    [[nodiscard]] const QString& Alertas() const { return FAlertas; }
    // The note's XML into `stream`, emptied first, in the encoding its declaration names (UTF-8 when none).
    bool GravarStream(QIODevice& stream);
    // São Paulo's RPS signature (RSA-SHA1, Base64) into NFSe().Assinatura. A value longer than its field
    // raises EZUDaNFSeException instead of being cut.
    void GerarAssinaturaRps();
    // The fixed-width text that signature is made over.
    [[nodiscard]] QString TextoAssinaturaRps() const;
    // The note by e-mail: its XML as "<identifier>-nfse.xml" and, when asked, its DANFSe as PDF (deleted
    // afterwards unless kept). Raises EZUDaNFSeException "Componente ZUDaMail não associado" without mail.
    void EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList& sMensagem = {},
                     bool EnviaPDF = true, const QStringList& sCC = {}, const QStringList& Anexos = {},
                     const QStringList& sReplyTo = {}, bool ManterPDFSalvo = true);

    // This generation checks no business rules and no signature of its own: both always pass.
    bool VerificarAssinatura() { return true; }
    bool ValidarRegrasdeNegocios()
    {
        FErroRegrasdeNegocios.clear();
        return true;
    }
    [[nodiscard]] const QString& ErroRegrasdeNegocios() const { return FErroRegrasdeNegocios; }
    [[nodiscard]] bool Processada() const { return true; }
    [[nodiscard]] QString Msg() const { return {}; }

    QString XMLNFSe, XMLAssinado, XMLOriginal, NomeArq, NomeArqRps;
    bool Confirmada = false;

private:
    TZUDaNFSe& FComponente;
    TNFSe FNFSe;
    QString NomeCompleto(const QString& nome, const QString& pasta);
    // The signed element `inf` of the RPS given an Id when it has none; the attribute its signature names.
    QString ComIdentificador(const QString& inf);
    QString FErro;
    QString FAlertas;
    QString FErroRegrasdeNegocios;
    TnfseProvedor FProvedorLido = TnfseProvedor::proNenhum;
};

class TNotasFiscais {
public:
    explicit TNotasFiscais(TZUDaNFSe& componente) : FComponente(componente) {}

    NotaFiscal& Add();
    NotaFiscal& Insert(int indice);
    [[nodiscard]] int Count() const { return int(FItens.size()); }
    [[nodiscard]] NotaFiscal& Items(int i) { return *FItens.at(size_t(i)); }
    void Clear() { FItens.clear(); }

    // The file's documents, each a new note. A file that is no document, holds none, or a document that
    // cannot be read, gives false with the reason in Erro(); the notes read before stay. The bytes are
    // UTF-8, or Windows-1252 when they are not. RPS read are generated again in the town's layout when
    // `AGerarNFSe`.
    bool LoadFromFile(const QString& caminho, bool AGerarNFSe = false);
    // The same from the start of a stream to its end; no file names are set.
    bool LoadFromStream(QIODevice& stream, bool AGerarNFSe = false);
    bool LoadFromString(const QString& xml, bool AGerarNFSe = false);
    [[nodiscard]] const QString& Erro() const { return FErro; }

    void Imprimir();
    void ImprimirPDF();
    // Every note's XML generated, in order.
    void GerarNFSe();
    // Every note generated and, when `assina`, signed; São Paulo's notes get their RPS signature first.
    void Assinar(bool assina);
    bool VerificarAssinatura(QString& Erros)
    {
        Erros.clear();
        return true;
    }
    bool ValidarRegrasdeNegocios(QString& Erros)
    {
        Erros.clear();
        for (auto& n : FItens)
            n->ValidarRegrasdeNegocios();
        return true;
    }
    // Each note into `PathNomeArquivo` (a folder and a file name, either may be empty, taken from the
    // defaults then). A file name given for more than one note is refused, not overwritten note by note.
    bool GravarXML(const QString& PathNomeArquivo = {});
    // The batch against the schema file; raises EZUDaNFSeException with the reasons when it does not pass.
    void ValidarLote(const QString& XMLLote, const QString& NomeArqSchema);
    // The empty-element form of the signature's algorithm elements, where the provider wants it.
    [[nodiscard]] QString AplicarTagTransform(const QString& xml) const;
    // The batch in UTF-8 form (XMLLoteOriginal) and, when `Assina`, signed (XMLLoteAssinado): the signature
    // in `docElemento` over `infElemento`, with the node path, the namespaces of that path and the Id given.
    QString AssinarLote(const QString& XMLLote, const QString& docElemento, const QString& infElemento, bool Assina,
                        const QString& SignatureNode = {}, const QString& SelectionNamespaces = {},
                        const QString& IdSignature = {});
    // The same for any request, leaving the list's own texts alone; an empty text stays empty.
    QString AssinarXML(const QString& AXML, const QString& docElemento, const QString& infElemento, bool Assina,
                       const QString& SignatureNode = {}, const QString& SelectionNamespaces = {},
                       const QString& IdSignature = {});
    // The signer's call every document of the list goes through: the reference attribute of the settings, or
    // `referencia` when given.
    [[nodiscard]] QString Assinatura(const QString& xml, const QString& docElemento, const QString& infElemento,
                                     const QString& SignatureNode = {}, const QString& SelectionNamespaces = {},
                                     const QString& IdSignature = {}, const QString& referencia = {}) const;
    // The text under one UTF-8 declaration: kept when its declaration already names UTF-8, else any
    // declaration it has is replaced.
    [[nodiscard]] static QString FormaUTF8(const QString& xml);
    [[nodiscard]] const QString& ErroValidacao() const { return FErroValidacao; }
    [[nodiscard]] const QString& ErroValidacaoCompleto() const { return FErroValidacaoCompleto; }
    [[nodiscard]] const QString& Alertas() const { return FAlertas; }

    bool Transacao = false;
    QString NumeroLote;
    QString XMLLoteOriginal, XMLLoteAssinado;

private:
    TZUDaNFSe& FComponente;
    std::vector<std::unique_ptr<NotaFiscal>> FItens;
    QString FErro;
    QString FErroValidacao, FErroValidacaoCompleto, FAlertas;
};

} // namespace kiv::fiscal::nfselegado
