// Base of every fiscal-document XML writer: its DOM, options, alert list and AddNode.
#pragma once

#include "fiscal/base/DFeEnums.h"
#include "platform/xml/XmlDocument.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QUtf8StringView>
#include <QVariant>
#include <memory>

namespace kiv::fiscal {

class TSignature;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

class TZUDaXmlWriterOptions {
public:
    virtual ~TZUDaXmlWriterOptions() = default;

    QChar DecimalChar = QLatin1Char('.');
    bool SomenteValidar = false;
    bool RetirarEspacos = true;
    bool RetirarAcentos = true;
    bool IdentarXML = false;
    bool SuprimirDecimais = false;
    QString FormatoAlerta = QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
    QString QuebraLinha = QStringLiteral(";");
};

class TZUDaXmlWriter {
public:
    TZUDaXmlWriter();
    virtual ~TZUDaXmlWriter();
    TZUDaXmlWriter(const TZUDaXmlWriter&) = delete;
    TZUDaXmlWriter& operator=(const TZUDaXmlWriter&) = delete;

    [[nodiscard]] XmlDocument& Document() { return *FDocument; }
    [[nodiscard]] QStringList& ListaDeAlertas() { return FListaDeAlertas; }
    [[nodiscard]] const QStringList& ListaDeAlertas() const { return FListaDeAlertas; }
    [[nodiscard]] const QString& PrefixoPadrao() const { return FPrefixoPadrao; }
    void setPrefixoPadrao(const QString& p) { FPrefixoPadrao = p; }
    [[nodiscard]] TZUDaXmlWriterOptions& Opcoes() { Inicializar(); return *FOpcoes; }

    virtual QString ObterNomeArquivo() { return {}; }
    virtual bool GerarXml() = 0;

    // Element or a null node (left out). Never raises for bad data: problems become alerts.
    // Values: QString, integers, kiv::platform::Decimal, QDateTime, QDate, QTime or bool.
    virtual XmlNode AddNode(TZUDaTipoCampo Tipo, const QString& ID, const QString& TAG, qint16 Min, qint16 Max,
                            qint16 Ocorrencia, const QVariant& Valor, const QString& Descricao = QString(),
                            bool ParseTextoXML = true, const QString& Atributo = QString());
    void AdicionarAlerta(const QString& ID, const QString& TAG, const QString& Msg, const QString& Descricao);
    XmlNode AddNodeCNPJCPF(const QString& IDCNPJ, const QString& IDCPF, const QString& CNPJCPF, bool Obrigatorio,
                           bool PreencherZeros);
    XmlNode AddNodeCNPJ(const QString& ID, const QString& CNPJ, int cPais, bool Obrigatorio);
    XmlNode GerarSignature(const TSignature& signature);

    // Creates the options on first need (CreateOptions cannot run from our constructor).
    void Inicializar();

protected:
    virtual XmlNode CreateElement(const QString& AName, const QString& ANamespace = QString(),
                                  const QString& APrefix = QString());
    virtual std::unique_ptr<TZUDaXmlWriterOptions> CreateOptions() = 0;

    // AddNode with its names as UTF-8 views (the writers' literals, already trimmed): they become
    // strings only when there is an alert to report, the tag goes to the document as it is.
    XmlNode AddCampo(TZUDaTipoCampo Tipo, QUtf8StringView ID, QUtf8StringView TAG, qint16 Min, qint16 Max,
                     qint16 Ocorrencia, const QVariant& Valor, QUtf8StringView Descricao = {},
                     bool ParseTextoXML = true, QStringView Atributo = {});

    // A field's text as AddCampo writes it, its alerts already given; for writers that write text
    // straight out instead of building elements.
    struct CampoFormatado {
        enum Saida { Nada, Vazio, ComTexto } saida = Nada; // left out, empty element, element with text
        QString texto;
    };
    CampoFormatado FormatarCampo(TZUDaTipoCampo Tipo, QUtf8StringView ID, QUtf8StringView TAG, qint16 Min,
                                 qint16 Max, qint16 Ocorrencia, const QVariant& Valor, QUtf8StringView Descricao = {},
                                 bool ParseTextoXML = true);

    QStringList FListaDeAlertas;
    std::unique_ptr<XmlDocument> FDocument;
    std::unique_ptr<TZUDaXmlWriterOptions> FOpcoes;
    QString FPrefixoPadrao;
};

} // namespace kiv::fiscal
