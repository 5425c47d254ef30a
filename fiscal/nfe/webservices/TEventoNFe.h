// NF-e events: the record of one event, the request batch (envEvento) with its reading back, and the reader
// of every text that carries an event (retEnvEvento, procEventoNFe, envEvento, evento, NFeDFe).
#pragma once

#include "fiscal/base/DFeEventos.h"
#include "fiscal/base/DFeEnums.h"
#include "fiscal/base/EZUDaException.h"
#include "fiscal/base/TSignature.h"
#include "fiscal/base/TTimeZoneConf.h"
#include "fiscal/base/TZUDaXmlWriter.h"
#include "fiscal/nfe/NFeConversao.h"
#include "fiscal/nfe/NFeLayouts.h"
#include "fiscal/nfe/document/TNFe.h"  // TautXMLCollectionItem and TDFeReferenciado, shared with the NF-e record
#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <cstdint>

namespace kiv::fiscal::nfe {

using platform::Decimal;

class EventoException : public EZUDaException {
public:
    using EZUDaException::EZUDaException;
};

struct TDestinatario {
    QString UF;
    QString CNPJCPF;
    QString idEstrangeiro;
    QString IE;
};

struct TitemPedidoCollectionItem {
    Decimal qtdeItem;
    int numItem = 0;
};

struct TdetPagCollectionItem {
    TpcnIndicadorPagamento indPag = TpcnIndicadorPagamento::ipVista;
    TpcnFormaPagamento tPag{};
    QString xPag;
    Decimal vPag;
    QDate dPag;
    QString CNPJPag;
    QString UFPag;
    QString CNPJIF;
    TpcnBandeiraCartao tBand{};
    QString cAut;
    QString CNPJReceb;
    QString UFReceb;
};

struct TgIBSgCBS {
    TcCredPres cCredPres = TcCredPres::cpNenhum;
    Decimal pCredPres;
    Decimal vCredPres;
};

struct TgCredPresCollectionItem {
    int nItem = 0;
    Decimal vBC;
    TgIBSgCBS gIBS;
    TgIBSgCBS gCBS;
};

struct TgCreditoCollectionItem {
    int nItem = 0;
    Decimal vCredIBS;
    Decimal vCredCBS;
};

struct TgControleEstoque {
    Decimal qConsumo;
    QString uConsumo;
};
struct TgControleEstoqueZFM {
    Decimal qtde;
    QString unidade;
};
struct TgControleEstoquePerecimento {
    Decimal qPerecimento;
    QString uPerecimento;
};
struct TgControleEstoquePerecimentoForn {
    Decimal qPerecimento;
    QString uPerecimento;
    Decimal vCBS;
    Decimal vIBS;
};
struct TgControleEstoqueItemNaoFornecido {
    Decimal qNaoFornecida;
    QString uNaoFornecida;
};
struct TgControleEstoqueImobilizacao {
    Decimal qImobilizado;
    QString uImobilizado;
};
struct TgControleEstoqueComb {
    Decimal qComb;
    QString uComb;
};

// The reform item lists share one shape: item number, the two tax values, a stock-control group.
template <typename Estoque>
struct TgItemReforma {
    int nItem = 0;
    Decimal vIBS;
    Decimal vCBS;
    Estoque gControleEstoque;
};
struct TgConsumoCollectionItem : TgItemReforma<TgControleEstoque> {
    TDFeReferenciado DFeReferenciado;
};
using TgConsumoZFMCollectionItem = TgItemReforma<TgControleEstoqueZFM>;
using TgPerecimentoCollectionItem = TgItemReforma<TgControleEstoquePerecimento>;
using TgPerecimentoFornCollectionItem = TgItemReforma<TgControleEstoquePerecimentoForn>;
using TgItemNaoFornecidoCollectionItem = TgItemReforma<TgControleEstoqueItemNaoFornecido>;
using TgImobilizacaoCollectionItem = TgItemReforma<TgControleEstoqueImobilizacao>;
using TgConsumoCombCollectionItem = TgItemReforma<TgControleEstoqueComb>;

// The details of an event: the union of the fields of every type (each type uses its own subset).
class TDetEvento {
public:
    QString versao;
    QString descEvento;
    QString xCorrecao;
    QString nProt;
    QString xJust;
    int cOrgaoAutor = 0;
    TpcnTipoAutor tpAutor{};
    QString verAplic;
    QDateTime dhEmi;
    TTipoNFe tpNF = TTipoNFe::tnEntrada;
    QString IE;
    TDestinatario dest;
    Decimal vNF;
    Decimal vICMS;
    Decimal vST;
    QList<TitemPedidoCollectionItem> itemPedido;
    QString idPedidoCancelado;
    QString chNFeRef;
    QDateTime dhEntrega;
    QString nDoc;
    QString xNome;
    double latGPS = 0;
    double longGPS = 0;
    QString hashComprovante;
    QDateTime dhHashComprovante;
    QString nProtEvento;
    QList<TautXMLCollectionItem> autXML;
    TAutorizacao tpAutorizacao = TAutorizacao::taNaoPermite;
    QDateTime dhTentativaEntrega;
    int nTentativa = 0;
    TtpMotivo tpMotivo = TtpMotivo::tmNaoEncontrado;
    QString xJustMotivo;
    QString hashTentativaEntrega;
    QDateTime dhHashTentativaEntrega;
    QString UF;
    QList<TdetPagCollectionItem> detPag;
    QString tpEventoAut;
    QList<TgCredPresCollectionItem> gCredPres;
    QList<TgConsumoCollectionItem> gConsumo;
    QList<TgPerecimentoCollectionItem> gPerecimento;
    QList<TgImobilizacaoCollectionItem> gImobilizacao;
    QList<TgConsumoCombCollectionItem> gConsumoComb;
    QList<TgCreditoCollectionItem> gCredito;
    TIndAceitacao indAceitacao = TIndAceitacao::iaNaoAceite;
    QList<TgConsumoZFMCollectionItem> gConsumoZFM;
    QList<TgPerecimentoFornCollectionItem> gPerecimentoForn;
    QList<TgItemNaoFornecidoCollectionItem> gItemNaoFornecido;
    QDate dPrevEntrega;

    [[nodiscard]] const QString& xCondUso() const { return m_xCondUso; }
    // An empty text stores the standard conditions of use of a correction letter.
    void setxCondUso(const QString& value);

private:
    QString m_xCondUso;
};

class TInfEvento : public TCamposInfEvento {
public:
    QString id;
    QString CNPJ;
    QString chNFe;
    TDetEvento detEvento;

    // The stored body, else the key's UF (0 when the key does not start with digits).
    [[nodiscard]] int cOrgao() const;
    [[nodiscard]] int cOrgaoArmazenado() const { return m_cOrgao; }
    [[nodiscard]] QString TipoEvento() const;
    // The text written into descEvento; empty for types without one.
    [[nodiscard]] QString DescEvento() const;
    // The display text of a type; "Não Definido" for types without one.
    [[nodiscard]] static QString DescricaoTipoEvento(TZUDaTipoEvento tipo);
};

struct TRetchNFePendCollectionItem {
    QString ChavePend;
};

// XML: the result's infEvento; for a registered event the sending service puts the procEventoNFe there.
class TRetInfEvento : public TCamposRetInfEvento {
public:
    QString chNFe;
    int cOrgaoAutor = 0;
    QList<TRetchNFePendCollectionItem> chNFePend;
};

struct TInfEventoCollectionItem {
    TInfEvento InfEvento;
    TSignature signature;
    TRetInfEvento RetInfEvento;
    QString XML;
};

class TEventoNFe : public TZUDaXmlWriter {
public:
    std::int64_t idLote = 0;
    QString Versao = QStringLiteral("1.00");
    QList<TInfEventoCollectionItem> Evento;
    // Offsets of the date-times; the component loads its setting here.
    TTimeZoneConf TimeZoneConf;
    QString XmlEnvio;

    TInfEventoCollectionItem& New();
    // Builds XmlEnvio and each event's id. Always true: problems are alerts in ListaDeAlertas().
    bool GerarXml() override;
    bool GerarXML() { return GerarXml(); }
    [[nodiscard]] const QStringList& Alertas() const { return ListaDeAlertas(); }
    // File name of a request of this type; EventoException for a type without one.
    using TZUDaXmlWriter::ObterNomeArquivo;
    [[nodiscard]] QString ObterNomeArquivo(TZUDaTipoEvento tipo) const;
    // Appends one event read from the text (a request, a stored procEventoNFe, an evento, ...).
    bool LerXMLFromString(const QString& AXML);
    // The same from a file; file errors raise.
    bool LerXML(const QString& CaminhoArquivo);
    // The batch from its INI form (the text itself, or a file name); `CCe` makes every event a correction letter.
    // Problems raise; events read before stay.
    bool LerFromIni(const QString& AIniString, bool CCe = false);
    // The batch from its JSON form (the text itself, or a file name). Problems raise.
    bool LerFromJSON(const QString& AJSONString);

protected:
    std::unique_ptr<TZUDaXmlWriterOptions> CreateOptions() override;

private:
    using Tipo = TZUDaTipoCampo;
    XmlNode adicionar(XmlNode& pai, Tipo tipo, const char* id, const char* tag, int min, int max, int ocorrencia,
                const QVariant& valor, const char* descricao = "");
    void alertaOcorrencias(const char* tag, int maximo);
    QString dataHoraComFuso(const QDateTime& dt, int codigoUF) const;
    QString dataHoraDaUF(const QDateTime& dt, const QString& uf) const;
    XmlNode GerarInfEvento(TInfEvento& e);
    void gerarDetalhe(XmlNode& det, const TInfEvento& e, const QString& chave);
    void gerarDetalheReforma(XmlNode& det, const TInfEvento& e);
    void gerarEPEC(XmlNode& det, const TInfEvento& e, const QString& chave);
    void gerarDetPag(XmlNode& det, const TdetPagCollectionItem& p);
    void cabecalhoReforma(XmlNode& det, const TDetEvento& d, const char* idOrgao, const char* idAutor);
};

// Reader of the authority's reply and of every other document that carries an NF-e event.
class TRetEventoNFe : public TCamposRetEvento {
public:
    QList<TRetInfEvento> retEvento;
    TInfEvento InfEvento;
    TSignature signature;
    QString XML;
    QString XmlRetorno;
    // Adds what it reads to what the object holds. Never raises: a failure gives false with what was read so far.
    bool LerXml();
};

// Where an event goes: the layout of the service and the authority's section of the services table.
struct RotaEvento {
    TLayOut layout;
    QString autorizador;
};
// `modeloNFCe`: the configured model is NFC-e; `ufChave`: the abbreviation of the key's UF.
RotaEvento RotearEvento(TZUDaTipoEvento tipo, TZUDaTipoEmissao formaEmissao, bool modeloNFCe, int ufConfigurada,
                        const QString& ufChave);

// The schema of the batch of an event type (schErro for a type the sending service does not send).
TSchemaNFe schemaDoEvento(TZUDaTipoEvento tipo);

} // namespace kiv::fiscal::nfe
