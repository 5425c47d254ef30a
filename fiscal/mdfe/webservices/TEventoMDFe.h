// The MDF-e event request (cancellation, closing, driver and document inclusion, payments, service confirmation):
// its record, its XML (eventoMDFe), its loading from XML and INI, and the reader of the authority's event answers.
#pragma once

#include "fiscal/base/DFeEventos.h"
#include "fiscal/base/TSignature.h"
#include "fiscal/base/TTimeZoneConf.h"
#include "fiscal/base/TZUDaColecao.h"
#include "fiscal/base/TZUDaXmlWriter.h"
#include "fiscal/mdfe/document/TMDFe.h"

#include <QDateTime>
#include <QString>
#include <cstdint>

namespace kiv::fiscal::mdfe {

struct TInfDocCollectionItem {
    int cMunDescarga = 0;
    QString xMunDescarga;
    QString chNFe;
};
using TInfDocCollection = TZUDaColecao<TInfDocCollectionItem>;

struct TInfViagens {
    int qtdViagens = 0;
    int nroViagem = 0;
};

struct TDetEvento {
    QString descEvento;
    QString nProt;
    QDateTime dtEnc;
    int cUF = 0;
    int cMun = 0;
    QString xJust;
    QString xNome;
    QString CPF;
    int cMunCarrega = 0;
    QString xMunCarrega;
    TInfDocCollection infDoc;
    TInfViagens infViagens;
    TinfPagCollection infPag;
    TIndicador indEncPorTerceiro = TIndicador::tiNao;
};

class TInfEvento : public TCamposInfEvento {
public:
    QString Id;
    QString CNPJCPF;
    QString chMDFe;
    TDetEvento detEvento;

    // The stored authority code, or when that is 0 the key's first two digits.
    [[nodiscard]] int cOrgao() const;
    [[nodiscard]] QString DescEvento() const;
    // The type's code, empty when it has none.
    [[nodiscard]] QString TipoEvento() const;
    [[nodiscard]] static QString DescricaoTipoEvento(TZUDaTipoEvento tipo);
};

struct TRetInfEvento : TCamposRetInfEvento {
    QString chMDFe;
};

struct TInfEventoCollectionItem {
    TInfEvento InfEvento;
    TSignature signature;
    TRetInfEvento RetInfEvento;
    QString XML;
};
using TInfEventoCollection = TZUDaColecao<TInfEventoCollectionItem>;
using TRetInfEventoCollection = TZUDaColecao<TRetInfEvento>;

// The authority's answer to an event, and the reader of stored event XML (procEventoMDFe, retEventoMDFe,
// eventoMDFe or evento).
class TRetEventoMDFe : public TCamposRetEvento {
public:
    TRetInfEventoCollection retEvento;
    TInfEvento InfEvento;
    TSignature signature;
    QString XML;
    QString XmlRetorno;

    // False for an empty or unreadable text; never raises.
    bool LerXml();
};

class TEventoMDFe : public TZUDaXmlWriter {
public:
    TEventoMDFe();

    std::int64_t idLote = 0;
    TInfEventoCollection Evento;
    QString Versao;
    QString XmlEnvio;
    // The offset written in dhEvento of layout 3.00; the event call loads the component's setting here.
    TTimeZoneConf TimeZoneConf;

    TInfEventoCollectionItem& New() { return Evento.New(); }
    // Writes the first event into XmlEnvio; true.
    bool GerarXml() override;
    // The first event's key and the type's file suffix; a type without one raises
    // "Obter nome do arquivo de Evento não Implementado!".
    QString ObterNomeArquivo(TZUDaTipoEvento tipo) const;
    using TZUDaXmlWriter::ObterNomeArquivo;
    bool LerXML(const QString& CaminhoArquivo);
    // Appends one event read from the text; the reader's result.
    bool LerXMLFromString(const QString& AXML);
    // Replaces the events by those of an INI text or file; true.
    bool LerFromIni(const QString& AIniString);

protected:
    std::unique_ptr<TZUDaXmlWriterOptions> CreateOptions() override;

private:
    XmlNode Grupo(const char* tag);
    XmlNode Campo(TZUDaTipoCampo tipo, const char* id, const char* tag, int min, int max, int ocorrencia,
                  const QVariant& valor, const char* descricao = "");
    void GerarDetalhe(XmlNode& det, const TInfEvento& e);
    XmlNode GerarInfPag(const TinfPagCollectionItem& p);
};

// The detail element and the schema of an event type; empty for types that have none.
[[nodiscard]] QString ElementoDetalheEventoMDFe(TZUDaTipoEvento tipo);
[[nodiscard]] TSchemaMDFe SchemaEventoMDFe(TZUDaTipoEvento tipo);

} // namespace kiv::fiscal::mdfe
