// The component's document list: each entry's record, its generated and signed XML, schema check and file.
#pragma once

#include "fiscal/base/DFeCamposServicos.h"
#include "fiscal/nfe/danfe/NFeImpressoraDANFe.h"
#include "fiscal/nfe/document/TNFe.h"

#include <QIODevice>
#include <QList>
#include <QString>
#include <memory>

namespace kiv::platform::crypto {
struct XmlCanonicalSpan;
}

namespace kiv::fiscal::nfe {

class TZUDaNFe;

class NotaFiscal : public TCamposDocumento {
public:
    explicit NotaFiscal(TZUDaNFe& owner) : m_owner(owner) {}

    TNFe NFe;

    [[nodiscard]] const QString& XMLOriginal() const { return m_xmlOriginal; }
    // Stored as UTF-8 with its declaration; a text that holds a signature is also the signed text.
    void setXMLOriginal(const QString& Value);
    // Signs first when still unsigned.
    [[nodiscard]] const QString& XMLAssinado();

    // The access key: infNFe.ID without its letters.
    [[nodiscard]] QString NumID() const;
    [[nodiscard]] bool Confirmada() const;
    [[nodiscard]] bool Processada() const;
    [[nodiscard]] bool Cancelada() const;

    QString GerarXML();
    void Assinar();
    void Validar();
    // False with ErroValidacao set when the signature does not check out; never raises.
    bool VerificarAssinatura();
    // The authority's rejection rules, checked here; false with the list in ErroRegrasdeNegocios.
    bool ValidarRegrasdeNegocios();
    // Reads an NFe or nfeProc text (protocol and signature included) into the record; always true.
    bool LerXML(const QString& AXML);
    // The INI and JSON forms: text or a file name. Reading fills the record and regenerates its XML; a reader's
    // failure is raised, the record keeps what was read and no XML is made.
    bool LerArqIni(const QString& AIniString);
    [[nodiscard]] QString GerarNFeIni() const;
    bool LerJSON(const QString& AJSONString);
    [[nodiscard]] QString GerarJSON() const;
    bool GravarXML(const QString& NomeArquivo = {}, const QString& PathArquivo = {});
    // The TXT form is not produced: its text is always empty, and GravarTXT writes that under the name with ".txt".
    [[nodiscard]] QString GerarTXT() const { return {}; }
    bool GravarTXT(const QString& NomeArquivo = {}, const QString& PathArquivo = {});
    // The document's XML as UTF-8, replacing what the stream held.
    bool GravarStream(QIODevice& AStream);
    // The XML as attachment "<key>-nfe.xml", with the DANFE PDF when asked and a printer is linked; that PDF is
    // deleted afterwards unless it is to be kept.
    void EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem = nullptr,
                     bool EnviaPDF = true, const QStringList* sCC = nullptr, const QStringList* Anexos = nullptr,
                     const QStringList* sReplyTo = nullptr, bool ManterPDFSalvo = true,
                     const QStringList* sBCC = nullptr);
    QString CalcularNomeArquivoCompleto(QString NomeArquivo = {}, QString PathArquivo = {});
    // This document's DANFE through the component's printer.
    void Imprimir();
    void ImprimirPDF();
    bool ImprimirPDF(QIODevice& AStream);

private:
    NFeImpressoraDANFe& impressora();
    // The writer's bytes of the record, with the UTF-8 declaration; `assinado` tells whether it wrote a signature,
    // `trecho` (when given) what the writer vouches for about infNFe, its begin left -1 when nothing.
    QByteArray gerarBytes(bool& assinado, platform::crypto::XmlCanonicalSpan* trecho = nullptr);
    TZUDaNFe& m_owner;
    QString m_xmlOriginal;
    QString m_xmlAssinado;
};

class TNotasFiscais {
public:
    explicit TNotasFiscais(TZUDaNFe& owner) : m_owner(owner) {}

    // A new entry with the defaults of the configuration (model, layout version, environment, emission form).
    NotaFiscal& Add();
    NotaFiscal& Insert(int Index);
    [[nodiscard]] int Count() const { return int(m_itens.size()); }
    [[nodiscard]] NotaFiscal& Items(int i) { return *m_itens.at(i); }
    void Clear() { m_itens.clear(); }
    void GerarNFe();
    void Assinar();
    void Validar();
    bool VerificarAssinatura(QString& Erros);
    // Every entry's rules; a failure text shared by several entries is listed once.
    bool ValidarRegrasdeNegocios(QString& Erros);
    // Every document of the component through its printer.
    void Imprimir();
    void ImprimirCancelado();
    void ImprimirResumido();
    void ImprimirPDF();
    void ImprimirResumidoPDF();
    void ImprimirPDF(QIODevice& AStream);
    void ImprimirResumidoPDF(QIODevice& AStream);
    // Every NFe, nfeProc or procNFe of the text becomes an entry; true when the list is not empty at the end.
    bool LoadFromString(const QString& AXMLString, bool AGerarNFe = false);
    bool LoadFromStream(QIODevice& AStream, bool AGerarNFe = false);
    bool LoadFromFile(const QString& CaminhoArquivo, bool AGerarNFe = false);
    // A new entry read from the INI or JSON form; it stays in the list when the reading fails. True when the
    // list is not empty afterwards.
    bool LoadFromIni(const QString& AIniString);
    bool LoadFromJSON(const QString& AJSONString);
    // The form of the first entry; empty for an empty list.
    [[nodiscard]] QString GerarIni() const;
    [[nodiscard]] QString GerarJSON() const;
    // Saves every entry under the name and folder of the path (defaults when empty).
    bool GravarXML(const QString& APathNomeArquivo = {});
    // The entries' TXT texts under the header "NOTA FISCAL|" and their count; false for an empty list.
    bool GravarTXT(const QString& APathNomeArquivo = {});

private:
    NFeImpressoraDANFe& impressora();
    std::unique_ptr<NotaFiscal> nova();
    TZUDaNFe& m_owner;
    std::vector<std::unique_ptr<NotaFiscal>> m_itens;
};

} // namespace kiv::fiscal::nfe
