// The component's manifest list: each entry's record, its generated and signed XML, schema check, file, prints and
// e-mail.
#pragma once

#include "fiscal/base/DFeCamposServicos.h"
#include "fiscal/mdfe/document/TMDFe.h"

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace kiv::fiscal::mdfe {

class TZUDaMDFe;

class TManifesto : public TCamposDocumento {
public:
    // A new record with the configuration's defaults: model 58, layout version, environment and emission form.
    explicit TManifesto(TZUDaMDFe& owner);

    TMDFe MDFe;

    [[nodiscard]] const QString& XMLOriginal() const { return m_xmlOriginal; }
    // Stored as UTF-8 text with its declaration; a text that holds a signature is also the signed text.
    void setXMLOriginal(const QString& Value);
    // Signs first when still unsigned.
    [[nodiscard]] const QString& XMLAssinado();
    // Loads the text into the record (as LerXML).
    void setXML(const QString& Value) { LerXML(Value); }

    // The key: infMDFe Id from its first two digits on.
    [[nodiscard]] QString NumID() const;
    [[nodiscard]] int cStat() const { return MDFe.procMDFe.cStat; }
    [[nodiscard]] const QString& Msg() const { return MDFe.procMDFe.xMotivo; }
    [[nodiscard]] bool Confirmado() const;
    [[nodiscard]] bool Processado() const;
    [[nodiscard]] bool Cancelado() const;

    // Reading: an MDFe or mdfeProc text (protocol and signature included) into the record; true.
    bool LerXML(const QString& AXML);
    // The INI form (text or a file name) into the record, then the XML is generated; true.
    bool LerArqIni(const QString& AIniString);

    // Building and checking.
    QString GerarXML();
    // The certificate must be the issuer's; the signed text is saved as the settings say.
    void Assinar();
    // The modal group and then the manifest against their schemas; a failure raises EZUDaMDFeException.
    void Validar();
    // False with ErroValidacao set when the signature does not hold; never raises for a bad signature.
    bool VerificarAssinatura();
    bool ValidarRegrasdeNegocios();

    // Writing.
    [[nodiscard]] QString GerarMDFeIni() const;
    bool GravarXML(const QString& NomeArquivo = {}, const QString& PathArquivo = {});
    // The XML as UTF-8, replacing what the stream held.
    bool GravarStream(QIODevice& AStream);
    // "<key>-mdfe.xml" in the configured manifest folder, or the given name and folder. A record without a key
    // raises "ID Inválido. Impossível Salvar XML".
    QString CalcularNomeArquivoCompleto(QString NomeArquivo = {}, QString PathArquivo = {});
    void Imprimir();
    void ImprimirPDF();
    bool ImprimirPDF(QIODevice& AStream);
    void EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem = nullptr,
                     bool EnviaPDF = true, const QStringList* sCC = nullptr, const QStringList* Anexos = nullptr,
                     const QStringList* sReplyTo = nullptr, bool ManterPDFSalvo = true,
                     const QStringList* sBCC = nullptr);

private:
    TZUDaMDFe& m_owner;
    QString m_xmlOriginal;
    QString m_xmlAssinado;
};

class TManifestos {
public:
    explicit TManifestos(TZUDaMDFe& owner) : m_owner(owner) {}

    [[nodiscard]] TZUDaMDFe& ZUDaMDFe() { return m_owner; }
    TManifesto& Add();
    TManifesto& Insert(int Index);
    [[nodiscard]] int Count() const { return int(m_itens.size()); }
    [[nodiscard]] bool isEmpty() const { return m_itens.empty(); }
    [[nodiscard]] TManifesto& Items(int i) { return *m_itens.at(std::size_t(i)); }
    [[nodiscard]] TManifesto& GetItem(int i) { return Items(i); }
    // Copies the given entry into the one at the index.
    void SetItem(int Index, const TManifesto& Value);
    void Clear() { m_itens.clear(); }

    void GerarMDFe();
    // Every entry in order; the first error stops.
    void Assinar();
    void Validar();
    bool VerificarAssinatura(QString& Erros);
    bool ValidarRegrasdeNegocios(QString& Erros);
    // Every manifest of the component through its printer.
    void Imprimir();
    void ImprimirPDF();
    void ImprimirPDF(QIODevice& AStream);
    // Every MDFe, mdfeProc, MDFeProc or procMDFe of the text becomes an entry, in text order; true when the list is
    // not empty at the end.
    bool LoadFromString(const QString& AXMLString, bool AGerarMDFe = false);
    bool LoadFromStream(QIODevice& AStream, bool AGerarMDFe = false);
    bool LoadFromFile(const QString& CaminhoArquivo, bool AGerarMDFe = false);
    bool LoadFromIni(const QString& AIniString);
    [[nodiscard]] QString GerarIni() const;
    // Every entry under the name and folder of the path (their defaults when empty), while the previous succeeded.
    bool GravarXML(const QString& PathNomeArquivo = {});

private:
    TZUDaMDFe& m_owner;
    std::vector<std::unique_ptr<TManifesto>> m_itens;
};

} // namespace kiv::fiscal::mdfe
