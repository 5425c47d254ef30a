// The component's document list: each entry's record, its generated and signed XML, schema check and file.
#pragma once

#include "fiscal/nfe/document/TNFe.h"

#include <QList>
#include <QString>
#include <memory>

namespace kiv::fiscal::nfe {

class TZUDaNFe;

class NotaFiscal {
public:
    explicit NotaFiscal(TZUDaNFe& owner) : m_owner(owner) {}

    TNFe NFe;
    QString NomeArq;
    QString Alertas;
    QString ErroValidacao;
    QString ErroValidacaoCompleto;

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
    bool GravarXML(const QString& NomeArquivo = {}, const QString& PathArquivo = {});
    QString CalcularNomeArquivoCompleto(QString NomeArquivo = {}, QString PathArquivo = {});

private:
    TZUDaNFe& m_owner;
    QString m_xmlOriginal;
    QString m_xmlAssinado;
};

class TNotasFiscais {
public:
    explicit TNotasFiscais(TZUDaNFe& owner) : m_owner(owner) {}

    NotaFiscal& Add();
    [[nodiscard]] int Count() const { return int(m_itens.size()); }
    [[nodiscard]] NotaFiscal& Items(int i) { return *m_itens.at(i); }
    void Clear() { m_itens.clear(); }
    void Assinar();
    void Validar();

private:
    TZUDaNFe& m_owner;
    std::vector<std::unique_ptr<NotaFiscal>> m_itens;
};

} // namespace kiv::fiscal::nfe
