// The resource families of the PIX API, one end point each, owned by the provider client.
#pragma once

#include "payments/pix/TZUDaPIXCob.h"
#include "payments/pix/TZUDaPIXCobR.h"
#include "payments/pix/TZUDaPIXCobV.h"
#include "payments/pix/TZUDaPIXPix.h"
#include "payments/pix/TZUDaPIXRec.h"
#include "payments/pix/TZUDaPIXWebhook.h"

#include <QDateTime>
#include <QList>
#include <QPair>

namespace kiv::payments::pix {

// A forward declaration is enough because the header only holds a pointer and hands out a
// reference. Code that calls the client through psp() needs the full type.
class TZUDaPSP;

// Common base of the end points. A derived method describes its request as a Pedido, hands it to
// enviar() and reports a bool, while the details stay in Problema() and UltimoStatusHttp(). Those
// two, like the records of the derived classes, are state of the object and describe one request
// at a time, so read or copy them before the next call.
class TZUDaPixEndPoint {
public:
    TZUDaPixEndPoint(TZUDaPSP* AOwner, const QString& AEndPoint, bool exigePSP = true);
    virtual ~TZUDaPixEndPoint() = default;
    // Deleting the copy operations also suppresses the implicit moves, so an end point stays where
    // it was built: keep it as a member or behind a pointer, not by value in a container that
    // relocates its elements.
    TZUDaPixEndPoint(const TZUDaPixEndPoint&) = delete;
    TZUDaPixEndPoint& operator=(const TZUDaPixEndPoint&) = delete;

    [[nodiscard]] const QString& EndPoint() const { return m_endPoint; }
    // Returned as a mutable reference to the member, not a snapshot: a later Clear() also changes
    // what the holder of the reference sees.
    [[nodiscard]] TZUDaPIXProblema& Problema() { return m_problema; }
    // The HTTP status of the last request (0 when no answer came): a 404 says the provider holds no such resource.
    [[nodiscard]] int UltimoStatusHttp() const { return m_ultimoStatus; }
    // Resets the problem record and nothing else. m_ultimoStatus keeps its value here, so a status
    // read after this base Clear() is still that of the earlier request.
    virtual void Clear() { m_problema.Clear(); }

protected:
    // Describes one request. Every member has a default, so a caller fills in only what differs.
    // The query is a list of pairs rather than a map, which keeps the order of insertion and
    // allows a repeated name. Both schema pointers are borrowed: the struct frees nothing, and the
    // records must outlive the enviar() call.
    struct Pedido {
        QString metodo{};
        QStringList caminho{};
        QList<QPair<QString, QString>> consulta{};
        const TZUDaPIXSchema* corpo = nullptr;  // taken before the records are cleared
        // A single code, not a range: a request that succeeds with another one, such as 201
        // Created, has to set it.
        int sucesso = 200;
        TZUDaPIXSchema* resposta = nullptr;
    };
    // The request comes by value, so the caller's copy keeps its fields, but the pointers inside
    // still lead to the caller's records. The result is nodiscard because false is an ordinary
    // outcome that has to be handled.
    [[nodiscard]] bool enviar(Pedido p);
    void registrar(const QString& linha) const;
    // Dereferences without a test, so the owner must be non-null and still alive whenever a
    // request is made.
    [[nodiscard]] TZUDaPSP& psp() const { return *m_psp; }
    [[nodiscard]] bool isBacen() const;

    // Raise before any request is made.
    static void exigirParametro(bool ok, const char* nome);
    // Static like the query helpers below: these work on their arguments alone and cannot reach
    // the records or the owner.
    static void exigirObjeto(const TZUDaPIXSchema& registro, const char* nome);
    // The listing query's shared parameters: dates as the API writes them, the payer's document.
    static void datas(QList<QPair<QString, QString>>& q, const QDateTime& inicio, const QDateTime& fim);
    // The query helpers take the list by reference, so one method can run several of them over the
    // same query before it goes into a Pedido.
    static void documento(QList<QPair<QString, QString>>& q, const QString& cpfCnpj);
    // The listing of charges and recurrences: dates, document, "locationPresente" and the status when there is one.
    static void listagemDeCobrancas(QList<QPair<QString, QString>>& q, const QDateTime& inicio, const QDateTime& fim,
                                    const QString& cpfCnpj, bool locationPresente, const QString& status);
    static void paginacao(QList<QPair<QString, QString>>& q, int pagAtual, int itensPorPagina, bool seDiferenteDeZero = false);
    // The API's booleans travel as words; QString::number would turn them into 1 and 0.
    static QString booleano(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

private:
    // Not owned: the defaulted destructor leaves it alone, so the client must outlive its end
    // points.
    TZUDaPSP* m_psp;
    QString m_endPoint;
    TZUDaPIXProblema m_problema;
    int m_ultimoStatus = 0;
};

// Received payments and their refunds. As in the other families, the records are public members
// held by value: the caller fills the request record before the call and reads the answer records
// afterwards.
class TZUDaPixEndPointPix : public TZUDaPixEndPoint {
public:
    explicit TZUDaPixEndPointPix(TZUDaPSP* AOwner);
    TZUDaPIX Pix;
    TZUDaPIXConsultados PixConsultados;
    TZUDaPIXDevolucao Devolucao;
    TZUDaPIXDevolucaoSolicitada DevolucaoSolicitada;
    // Replaces the base version, so the problem record is reset only when the override also calls
    // TZUDaPixEndPoint::Clear().
    void Clear() override;

    bool ConsultarPix(const QString& e2eid);
    // The optional arguments are positional: to choose a page, TxId and CpfCnpj must be passed
    // too, empty if unused.
    bool ConsultarPixRecebidos(const QDateTime& Inicio, const QDateTime& Fim, const QString& TxId = {},
                               const QString& CpfCnpj = {}, int PagAtual = 0, int ItensPorPagina = 100);
    // Both identifiers are QString, so the compiler accepts them in the wrong order: the payment's
    // comes first, the refund's second.
    bool SolicitarDevolucaoPix(const QString& e2eid, const QString& idDevolucao);
    bool ConsultarDevolucaoPix(const QString& e2eid, const QString& idDevolucao);

private:
    void conferirDevolucao(const QString& e2eid, const QString& idDevolucao) const;
};

class TZUDaPixEndPointCob : public TZUDaPixEndPoint {
public:
    explicit TZUDaPixEndPointCob(TZUDaPSP* AOwner);
    TZUDaPIXCobSolicitada CobSolicitada;
    TZUDaPIXCobGerada CobGerada;
    TZUDaPIXCobRevisada CobRevisada;
    TZUDaPIXCobCompleta CobCompleta;
    TZUDaPIXCobsConsultadas CobsConsultadas;
    void Clear() override;

    // TxId may be left out here, whereas the CobV family has no default for it when creating.
    bool CriarCobrancaImediata(const QString& TxId = {});
    bool RevisarCobrancaImediata(const QString& TxId);
    // Revisao 0 is also the default, so passing 0 explicitly cannot be told apart from leaving it
    // out.
    bool ConsultarCobrancaImediata(const QString& TxId, int Revisao = 0);
    // The default status is the empty member: stcNENHUM is ordinal 0 and its text is empty, while
    // stcATIVA is ordinal 1 and gives "ATIVA". An empty text is how listagemDeCobrancas sees that
    // there is no status.
    bool ConsultarCobrancas(const QDateTime& Inicio, const QDateTime& Fim, const QString& CpfCnpj = {},
                            bool LocationPresente = false,
                            TZUDaPIXStatusCobranca AStatus = TZUDaPIXStatusCobranca::stcNENHUM, int PagAtual = 0,
                            int ItensPorPagina = 100);
};

// Same shape as the Cob family with its own record types; every call on a single charge needs a
// TxId.
class TZUDaPixEndPointCobV : public TZUDaPixEndPoint {
public:
    explicit TZUDaPixEndPointCobV(TZUDaPSP* AOwner);
    TZUDaPIXCobVSolicitada CobVSolicitada;
    TZUDaPIXCobVGerada CobVGerada;
    TZUDaPIXCobVRevisada CobVRevisada;
    TZUDaPIXCobVCompleta CobVCompleta;
    TZUDaPIXCobsVConsultadas CobsVConsultadas;
    void Clear() override;

    bool CriarCobranca(const QString& TxId);
    bool RevisarCobranca(const QString& TxId);
    bool ConsultarCobranca(const QString& TxId, int Revisao = 0);
    bool ConsultarCobrancas(const QDateTime& aInicio, const QDateTime& aFim, const QString& aCpfCnpj = {},
                            bool aLocationPresente = false,
                            TZUDaPIXStatusCobranca aStatus = TZUDaPIXStatusCobranca::stcNENHUM, int aPagAtual = 0,
                            int aItensPorPagina = 100);
};

class TZUDaPixEndPointRec : public TZUDaPixEndPoint {
public:
    explicit TZUDaPixEndPointRec(TZUDaPSP* AOwner);
    TZUDaPIXRecSolicitada RecorrenciaSolicitada;
    TZUDaPIXRecGerada RecorrenciaGerada;
    TZUDaPIXRecRevisada RecorrenciaRevisada;
    TZUDaPIXRecCompleta RecorrenciaCompleta;
    TZUDaPIXRecsConsultadas RecorrenciasConsultadas;
    void Clear() override;

    // Takes no argument, so what to create must already be in the request record.
    bool CriarRecorrencia();
    bool RevisarRecorrencia(const QString& aIdRec);
    bool ConsultarRecorrencia(const QString& aIdRec, const QString& aTxId = {});
    // aConvenio stands between the status and the paging, so the paging arguments sit one place
    // later than in the charge listings.
    bool ConsultarRecorrencias(const QDateTime& aInicio, const QDateTime& aFim, const QString& aCpfCnpj = {},
                               bool aLocationPresente = false,
                               TZUDaPIXStatusRecorrencia aStatus = TZUDaPIXStatusRecorrencia::strNENHUM,
                               const QString& aConvenio = {}, int aPagAtual = 0, int aItensPorPagina = 100);
};

// The created and the consulted request share one type but have separate fields, so one answer
// need not overwrite the other.
class TZUDaPixEndPointSolicRec : public TZUDaPixEndPoint {
public:
    explicit TZUDaPixEndPointSolicRec(TZUDaPSP* AOwner);
    TZUDaPIXSolicitacaoRecSolicitada SolicitacaoSolicitada;
    TZUDaPIXSolicitacaoRecCompleta SolicitacaoGerada;
    TZUDaPIXSolicitacaoRecCompleta SolicitacaoCompleta;
    TZUDaPIXSolicitacaoRecRevisada SolicitacaoRevisada;
    void Clear() override;

    bool CriarSolicitacaoConfirmacao();
    bool RevisarSolicitacao(const QString& aIdSolicRec);
    bool ConsultarSolicitacao(const QString& aIdSolicRec);
};

// Locations are addressed by a 64-bit number, not by text as in the other families, and creating
// one involves no request record.
class TZUDaPixEndPointLocRec : public TZUDaPixEndPoint {
public:
    explicit TZUDaPixEndPointLocRec(TZUDaPSP* AOwner);
    TZUDaPIXRecLocationGerada LocationGerada;
    TZUDaPIXRecLocation LocationCompleta;
    TZUDaPIXRecLocConsultadas LocationsConsultadas;
    void Clear() override;

    bool CriarLocation();
    bool DesvincularLocation(qint64 aId);
    bool ConsultarLocation(qint64 aId);
    // idRecPresente is a plain bool, so "not asked for" and "false" are the same value to this
    // method.
    bool ConsultarLocations(const QDateTime& aInicio, const QDateTime& aFim, bool idRecPresente = false,
                            const QString& aConvenio = {}, int aPagAtual = 0, int aItensPorPagina = 100);
};

class TZUDaPixEndPointCobR : public TZUDaPixEndPoint {
public:
    explicit TZUDaPixEndPointCobR(TZUDaPSP* AOwner);
    TZUDaPIXCobRSolicitada CobRSolicitada;
    TZUDaPIXCobRGerada CobRGerada;
    TZUDaPIXCobRRevisada CobRRevisada;
    TZUDaPIXCobRCompleta CobRCompleta;
    TZUDaPIXCobsRConsultadas CobsRConsultadas;
    void Clear() override;

    bool CriarCobranca(const QString& TxId = {});
    bool RevisarCobranca(const QString& TxId);
    bool ConsultarCobranca(const QString& TxId);
    // Takes a QDate, so the new settlement is a calendar day with no time or zone.
    bool SolicitarRetentativa(const QString& TxId, const QDate& aDataLiquidacao);
    // idRec comes before aCpfCnpj, unlike the other listings, where the document follows the
    // dates. Both are QString, so a call copied from another family still compiles with the
    // document in the wrong place.
    bool ConsultarCobrancas(const QDateTime& aInicio, const QDateTime& aFim, const QString& idRec = {},
                            const QString& aCpfCnpj = {},
                            TZUDaPIXStatusRegistroCobranca aStatus = TZUDaPIXStatusRegistroCobranca::srcNENHUM,
                            const QString& aConvenio = {}, int aPagAtual = 0, int aItensPorPagina = 100);
};

class TZUDaPixEndPointWebhook : public TZUDaPixEndPoint {
public:
    explicit TZUDaPixEndPointWebhook(TZUDaPSP* AOwner);
    TZUDaPIXWebhookRequest WebhookSolicitado;
    TZUDaPIXWebhookCobResponse WebhookConsultado;
    TZUDaPIXWebhookConsultados WebhooksConsultados;
    void Clear() override;

    bool ConfigurarWebhook(const QString& aChave);
    bool ConsultarWebhook(const QString& aChave);
    bool CancelarWebhook(const QString& aChave);
    // The default page size here is 0, not the 100 of the other listings.
    bool ConsultarWebhooks(const QDateTime& aInicio, const QDateTime& aFim, int aPagAtual = 0,
                           int aItensPorPagina = 0);
};

// No method takes a key, unlike TZUDaPixEndPointWebhook, where each webhook belongs to one.
class TZUDaPixEndPointWebhookRec : public TZUDaPixEndPoint {
public:
    explicit TZUDaPixEndPointWebhookRec(TZUDaPSP* AOwner);
    TZUDaPIXWebhookRequest WebhookRecSolicitado;
    TZUDaPIXWebhookResponse WebhookRecConsultado;
    void Clear() override;

    bool ConfigurarWebhookRec();
    bool ConsultarWebhookRec();
    bool CancelarWebhookRec();
};

class TZUDaPixEndPointWebhookCobR : public TZUDaPixEndPoint {
public:
    explicit TZUDaPixEndPointWebhookCobR(TZUDaPSP* AOwner);
    TZUDaPIXWebhookRequest WebhookCobRSolicitado;
    TZUDaPIXWebhookResponse WebhookCobRConsultado;
    void Clear() override;

    bool ConfigurarWebhookCobR();
    bool ConsultarWebhookCobR();
    bool CancelarWebhookCobR();

private:
    // The public methods take no key from the caller; this private accessor supplies it.
    [[nodiscard]] QString chave() const;
};

} // namespace kiv::payments::pix
