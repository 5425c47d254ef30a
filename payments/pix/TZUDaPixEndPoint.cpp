#include "payments/pix/TZUDaPixEndPoint.h"

#include "fiscal/base/TZUDaValidador.h"
#include "payments/pix/TZUDaPSP.h"
#include "payments/pix/ZUDaPIXRegras.h"
#include "payments/pix/ZUDaPIXUtil.h"

namespace kiv::payments::pix {

namespace {

QString juntar(const QStringList& partes) { return partes.join(QStringLiteral(", ")); }

} // namespace

// ---- the base

TZUDaPixEndPoint::TZUDaPixEndPoint(TZUDaPSP* AOwner, const QString& AEndPoint, bool exigePSP)
    : m_psp(AOwner), m_endPoint(AEndPoint)
{
    if (!AOwner && exigePSP)
        throw EZUDaPixException(QStringLiteral("Componente ZUDaPSP não atribuido"));
}

bool TZUDaPixEndPoint::isBacen() const { return m_psp && m_psp->IsBacen(); }

void TZUDaPixEndPoint::registrar(const QString& linha) const { m_psp->RegistrarLog(linha, 2); }

void TZUDaPixEndPoint::exigirParametro(bool ok, const char* nome)
{
    if (!ok)
        throw EZUDaPixException(
            QStringLiteral("Parâmetros %1 inválido ou não informado").arg(QString::fromLatin1(nome)));
}

void TZUDaPixEndPoint::exigirObjeto(const TZUDaPIXSchema& registro, const char* nome)
{
    if (registro.IsEmpty())
        throw EZUDaPixException(QStringLiteral("Objeto %1 não preenchido").arg(QString::fromLatin1(nome)));
}

void TZUDaPixEndPoint::datas(QList<QPair<QString, QString>>& q, const QDateTime& inicio, const QDateTime& fim)
{
    // the value as it stands, with a literal Z: no zone is converted
    q.append({QStringLiteral("inicio"), PIXDateTimeToStr(inicio, 0)});
    q.append({QStringLiteral("fim"), PIXDateTimeToStr(fim, 0)});
}

void TZUDaPixEndPoint::documento(QList<QPair<QString, QString>>& q, const QString& cpfCnpj)
{
    const QString d = regras::alfanumericoMaiusculo(cpfCnpj);
    if (d.isEmpty())
        return;
    regras::exigir(fiscal::ValidarCNPJouCPF(d));
    q.append({d.size() > 11 ? QStringLiteral("cnpj") : QStringLiteral("cpf"), d});
}

void TZUDaPixEndPoint::listagemDeCobrancas(QList<QPair<QString, QString>>& q, const QDateTime& inicio,
                                           const QDateTime& fim, const QString& cpfCnpj, bool locationPresente,
                                           const QString& status)
{
    datas(q, inicio, fim);
    documento(q, cpfCnpj);
    q.append({QStringLiteral("locationPresente"), booleano(locationPresente)});
    // The none status has the empty text and is not sent.
    if (!status.isEmpty())
        q.append({QStringLiteral("status"), status});
}

void TZUDaPixEndPoint::paginacao(QList<QPair<QString, QString>>& q, int pagAtual, int itensPorPagina,
                                 bool seDiferenteDeZero)
{
    if (seDiferenteDeZero ? pagAtual != 0 : pagAtual > 0)
        q.append({QStringLiteral("paginacao.paginaAtual"), QString::number(pagAtual)});
    if (seDiferenteDeZero ? itensPorPagina != 0 : itensPorPagina > 0)
        q.append({QStringLiteral("paginacao.itensPorPagina"), QString::number(itensPorPagina)});
}

bool TZUDaPixEndPoint::enviar(Pedido p)
{
    // The body is taken first: the records, the request's own included, are cleared before sending.
    const QByteArray corpo = p.corpo ? p.corpo->AsJSON().trimmed().toUtf8() : QByteArray();
    Clear();
    m_ultimoStatus = 0;
    TZUDaPSP& s = *m_psp;
    s.PrepararHTTP();
    for (const QString& c : p.caminho)
        s.PathParams().append(c);
    for (const auto& [nome, valor] : p.consulta)
        s.QueryParams().Values(nome, valor);
    if (p.corpo) {
        QByteArray ajustado = corpo;
        s.AjustarCorpoRequisicao(p.metodo, m_endPoint, ajustado);
        s.SetCorpo(ajustado, "application/json");
    }
    QByteArray resposta;
    int codigo = 0;
    (void)s.AcessarEndPoint(p.metodo, m_endPoint, resposta, codigo);
    m_ultimoStatus = codigo;
    const bool ok = codigo == p.sucesso;
    if (ok) {
        if (p.resposta)
            p.resposta->SetAsJSON(QString::fromUtf8(resposta));
    } else {
        s.TratarRetornoComErro(codigo, resposta, m_problema);
    }
    return ok;
}

// ---- /pix

TZUDaPixEndPointPix::TZUDaPixEndPointPix(TZUDaPSP* AOwner) : TZUDaPixEndPoint(AOwner, QStringLiteral("/pix"))
{
    for (TZUDaPIXSchema* r : std::initializer_list<TZUDaPIXSchema*>{&Pix, &PixConsultados, &Devolucao, &DevolucaoSolicitada})
        r->SetIsBacen(isBacen());
}

void TZUDaPixEndPointPix::Clear()
{
    TZUDaPixEndPoint::Clear();
    Pix.Clear();
    PixConsultados.Clear();
    Devolucao.Clear();
    DevolucaoSolicitada.Clear();
}

bool TZUDaPixEndPointPix::ConsultarPix(const QString& e2eid)
{
    registrar(QStringLiteral("ConsultarPix( ") + e2eid + u" )");
    const QString id = e2eid.trimmed();
    exigirParametro(!id.isEmpty(), "e2eid");
    if (isBacen())
        regras::exigir(ValidarEndToEndIdPix(id));
    return enviar({.metodo = QStringLiteral("GET"), .caminho = {id}, .resposta = &Pix});
}

bool TZUDaPixEndPointPix::ConsultarPixRecebidos(const QDateTime& Inicio, const QDateTime& Fim, const QString& TxId,
                                                const QString& CpfCnpj, int PagAtual, int ItensPorPagina)
{
    registrar(QStringLiteral("ConsultarPixRecebidos( ") +
              juntar({PIXDateTimeToStr(Inicio, 0), PIXDateTimeToStr(Fim, 0), TxId, CpfCnpj, QString::number(PagAtual), QString::number(ItensPorPagina)}) +
              u" )");
    QList<QPair<QString, QString>> q;
    datas(q, Inicio, Fim);
    if (!TxId.trimmed().isEmpty()) {
        q.append({QStringLiteral("txid"), TxId.trimmed()});
        q.append({QStringLiteral("txIdPresente"), QStringLiteral("true")});
    }
    documento(q, CpfCnpj);
    paginacao(q, PagAtual, ItensPorPagina);
    return enviar({.metodo = QStringLiteral("GET"), .consulta = q, .resposta = &PixConsultados});
}

void TZUDaPixEndPointPix::conferirDevolucao(const QString& e2eid, const QString& idDevolucao) const
{
    exigirParametro(!e2eid.trimmed().isEmpty(), "e2eid");
    exigirParametro(!(isBacen() && idDevolucao.trimmed().isEmpty()), "idDevolucao");
}

bool TZUDaPixEndPointPix::SolicitarDevolucaoPix(const QString& e2eid, const QString& idDevolucao)
{
    registrar(QStringLiteral("SolicitarDevolucaoPix( ") + juntar({e2eid, idDevolucao}) + u" )");
    conferirDevolucao(e2eid, idDevolucao);
    exigirObjeto(DevolucaoSolicitada, "DevolucaoSolicitada");
    return enviar({.metodo = QStringLiteral("PUT"),
                   .caminho = {e2eid.trimmed(), QStringLiteral("devolucao"), idDevolucao.trimmed()},
                   .corpo = &DevolucaoSolicitada,
                   .sucesso = 201,
                   .resposta = &Devolucao});
}

bool TZUDaPixEndPointPix::ConsultarDevolucaoPix(const QString& e2eid, const QString& idDevolucao)
{
    registrar(QStringLiteral("ConsultarDevolucaoPix( ") + juntar({e2eid, idDevolucao}) + u" )");
    conferirDevolucao(e2eid, idDevolucao);
    return enviar({.metodo = QStringLiteral("GET"),
                   .caminho = {e2eid.trimmed(), QStringLiteral("devolucao"), idDevolucao.trimmed()},
                   .resposta = &Devolucao});
}

// ---- /cob

namespace {

// A charge's copy-and-paste code: made from the location when the provider sends none, then checked.
void copiaECola(TZUDaPSP& psp, TZUDaPIXSchema& gerada, const QString& location, const QString& txId, bool exigeLocation)
{
    TZUDaPSPHost* host = psp.ZUDaPixCD();
    if (gerada.text("pixCopiaECola").isEmpty() && host && !location.isEmpty() && !host->RecebedorNome().isEmpty() &&
        !host->RecebedorCidade().isEmpty()) {
        try {
            gerada.setText("pixCopiaECola", host->GerarQRCodeDinamico(location));
        } catch (const std::exception&) {
            // The provider's answer stands; the code is only a convenience here.
        }
    }
    if (!psp.IsBacen() || !host || !host->ValidarCopiaECola())
        return;
    if (exigeLocation && location.isEmpty())
        throw EZUDaPixException(
            QStringLiteral("Falha de seguranca: resposta sem \"location\". Verifique se a resposta foi adulterada"));
    psp.VerificarSegurancaCopiaECola(gerada.text("pixCopiaECola"), location, txId);
}

} // namespace

TZUDaPixEndPointCob::TZUDaPixEndPointCob(TZUDaPSP* AOwner) : TZUDaPixEndPoint(AOwner, QStringLiteral("/cob"))
{
    for (TZUDaPIXSchema* r : std::initializer_list<TZUDaPIXSchema*>{&CobSolicitada, &CobGerada, &CobRevisada,
                                                                    &CobCompleta, &CobsConsultadas})
        r->SetIsBacen(isBacen());
}

void TZUDaPixEndPointCob::Clear()
{
    TZUDaPixEndPoint::Clear();
    CobSolicitada.Clear();
    CobGerada.Clear();
    CobRevisada.Clear();
    CobCompleta.Clear();
    CobsConsultadas.Clear();
}

bool TZUDaPixEndPointCob::CriarCobrancaImediata(const QString& TxId)
{
    registrar(QStringLiteral("CriarCobrancaImediata( ") + TxId + u" )");
    exigirObjeto(CobSolicitada, "CobSolicitada");
    const QString id = TxId.trimmed();
    Pedido p{.metodo = id.isEmpty() ? QStringLiteral("POST") : QStringLiteral("PUT"),
             .corpo = &CobSolicitada,
             .sucesso = 201,
             .resposta = &CobGerada};
    if (!id.isEmpty())
        p.caminho = {id};
    if (!enviar(p))
        return false;
    copiaECola(psp(), CobGerada, CobGerada.text("location"), id, true);
    return true;
}

bool TZUDaPixEndPointCob::RevisarCobrancaImediata(const QString& TxId)
{
    registrar(QStringLiteral("RevisarCobrancaImediata( ") + TxId + u" )");
    exigirParametro(!TxId.trimmed().isEmpty(), "txid");
    exigirObjeto(CobRevisada, "CobRevisada");
    return enviar({.metodo = QStringLiteral("PATCH"), .caminho = {TxId.trimmed()}, .corpo = &CobRevisada,
                   .resposta = &CobGerada});
}

bool TZUDaPixEndPointCob::ConsultarCobrancaImediata(const QString& TxId, int Revisao)
{
    registrar(QStringLiteral("ConsultarCobrancaImediata( ") + juntar({TxId, QString::number(Revisao)}) + u" )");
    exigirParametro(!TxId.trimmed().isEmpty(), "txid");
    Pedido p{.metodo = QStringLiteral("GET"), .caminho = {TxId.trimmed()}, .resposta = &CobCompleta};
    if (Revisao != 0)
        p.consulta.append({QStringLiteral("revisao"), QString::number(Revisao)});
    return enviar(p);
}

bool TZUDaPixEndPointCob::ConsultarCobrancas(const QDateTime& Inicio, const QDateTime& Fim, const QString& CpfCnpj,
                                             bool LocationPresente, TZUDaPIXStatusCobranca AStatus, int PagAtual,
                                             int ItensPorPagina)
{
    registrar(QStringLiteral("ConsultarCobrancas( ") +
              juntar({PIXDateTimeToStr(Inicio, 0), PIXDateTimeToStr(Fim, 0), CpfCnpj, booleano(LocationPresente), PIXStatusCobrancaToStr(AStatus),
                      QString::number(PagAtual), QString::number(ItensPorPagina)}) +
              u" )");
    QList<QPair<QString, QString>> q;
    listagemDeCobrancas(q, Inicio, Fim, CpfCnpj, LocationPresente, PIXStatusCobrancaToStr(AStatus));
    paginacao(q, PagAtual, ItensPorPagina);
    return enviar({.metodo = QStringLiteral("GET"), .consulta = q, .resposta = &CobsConsultadas});
}

// ---- /cobv

TZUDaPixEndPointCobV::TZUDaPixEndPointCobV(TZUDaPSP* AOwner) : TZUDaPixEndPoint(AOwner, QStringLiteral("/cobv"))
{
    for (TZUDaPIXSchema* r : std::initializer_list<TZUDaPIXSchema*>{&CobVSolicitada, &CobVGerada, &CobVRevisada,
                                                                    &CobVCompleta, &CobsVConsultadas})
        r->SetIsBacen(isBacen());
}

void TZUDaPixEndPointCobV::Clear()
{
    TZUDaPixEndPoint::Clear();
    CobVSolicitada.Clear();
    CobVGerada.Clear();
    CobVRevisada.Clear();
    CobVCompleta.Clear();
    CobsVConsultadas.Clear();
}

bool TZUDaPixEndPointCobV::CriarCobranca(const QString& TxId)
{
    registrar(QStringLiteral("CriarCobrancaVencimento( ") + TxId + u" )");
    exigirParametro(!TxId.trimmed().isEmpty(), "txid");
    exigirObjeto(CobVSolicitada, "CobVSolicitada");
    if (!enviar({.metodo = QStringLiteral("PUT"), .caminho = {TxId.trimmed()}, .corpo = &CobVSolicitada,
                 .sucesso = 201, .resposta = &CobVGerada}))
        return false;
    copiaECola(psp(), CobVGerada, CobVGerada.object("loc").text("location"), TxId.trimmed(), false);
    return true;
}

bool TZUDaPixEndPointCobV::RevisarCobranca(const QString& TxId)
{
    registrar(QStringLiteral("RevisarCobranca(") + TxId + u')');
    exigirParametro(!TxId.trimmed().isEmpty(), "txid");
    exigirObjeto(CobVRevisada, "CobVRevisada");
    return enviar({.metodo = QStringLiteral("PATCH"), .caminho = {TxId.trimmed()}, .corpo = &CobVRevisada,
                   .resposta = &CobVGerada});
}

bool TZUDaPixEndPointCobV::ConsultarCobranca(const QString& TxId, int Revisao)
{
    registrar(QStringLiteral("ConsultarCobrancaVencimento( ") + juntar({TxId, QString::number(Revisao)}) + u" )");
    exigirParametro(!TxId.trimmed().isEmpty(), "txid");
    Pedido p{.metodo = QStringLiteral("GET"), .caminho = {TxId.trimmed()}, .resposta = &CobVCompleta};
    if (Revisao != 0)
        p.consulta.append({QStringLiteral("revisao"), QString::number(Revisao)});
    return enviar(p);
}

bool TZUDaPixEndPointCobV::ConsultarCobrancas(const QDateTime& aInicio, const QDateTime& aFim, const QString& aCpfCnpj,
                                              bool aLocationPresente, TZUDaPIXStatusCobranca aStatus, int aPagAtual,
                                              int aItensPorPagina)
{
    registrar(QStringLiteral("ConsultarCobrancas(%1, %2, %3, %4, %5, %6, %7)")
                  .arg(PIXDateTimeToStr(aInicio, 0), PIXDateTimeToStr(aFim, 0), aCpfCnpj, booleano(aLocationPresente), PIXStatusCobrancaToStr(aStatus))
                  .arg(aPagAtual)
                  .arg(aItensPorPagina));
    QList<QPair<QString, QString>> q;
    listagemDeCobrancas(q, aInicio, aFim, aCpfCnpj, aLocationPresente, PIXStatusCobrancaToStr(aStatus));
    paginacao(q, aPagAtual, aItensPorPagina);
    return enviar({.metodo = QStringLiteral("GET"), .consulta = q, .resposta = &CobsVConsultadas});
}

// ---- /rec

TZUDaPixEndPointRec::TZUDaPixEndPointRec(TZUDaPSP* AOwner) : TZUDaPixEndPoint(AOwner, QStringLiteral("/rec"))
{
    for (TZUDaPIXSchema* r : std::initializer_list<TZUDaPIXSchema*>{&RecorrenciaSolicitada, &RecorrenciaGerada,
                                                                    &RecorrenciaRevisada, &RecorrenciaCompleta,
                                                                    &RecorrenciasConsultadas})
        r->SetIsBacen(isBacen());
}

void TZUDaPixEndPointRec::Clear()
{
    RecorrenciaSolicitada.Clear();
    RecorrenciaGerada.Clear();
    RecorrenciaRevisada.Clear();
    RecorrenciaCompleta.Clear();
    RecorrenciasConsultadas.Clear();
}

bool TZUDaPixEndPointRec::CriarRecorrencia()
{
    registrar(QStringLiteral("CriarRecorrencia"));
    exigirObjeto(RecorrenciaSolicitada, "RecorrenciaSolicitada");
    return enviar({.metodo = QStringLiteral("POST"), .corpo = &RecorrenciaSolicitada, .sucesso = 201,
                   .resposta = &RecorrenciaGerada});
}

bool TZUDaPixEndPointRec::RevisarRecorrencia(const QString& aIdRec)
{
    registrar(QStringLiteral("RevisarRecorrencia(idRec: %1)").arg(aIdRec));
    exigirParametro(!aIdRec.trimmed().isEmpty(), "idRec");
    exigirObjeto(RecorrenciaRevisada, "RecorrenciaRevisada");
    return enviar({.metodo = QStringLiteral("PATCH"), .caminho = {aIdRec.trimmed()}, .corpo = &RecorrenciaRevisada,
                   .resposta = &RecorrenciaGerada});
}

bool TZUDaPixEndPointRec::ConsultarRecorrencia(const QString& aIdRec, const QString& aTxId)
{
    registrar(QStringLiteral("ConsultarRecorrencia(%1)").arg(aIdRec));
    exigirParametro(!aIdRec.trimmed().isEmpty(), "idRec");
    Pedido p{.metodo = QStringLiteral("GET"), .caminho = {aIdRec.trimmed()}, .resposta = &RecorrenciaCompleta};
    if (!aTxId.trimmed().isEmpty())
        p.consulta.append({QStringLiteral("txid"), aTxId.trimmed()});
    return enviar(p);
}

bool TZUDaPixEndPointRec::ConsultarRecorrencias(const QDateTime& aInicio, const QDateTime& aFim,
                                                const QString& aCpfCnpj, bool aLocationPresente,
                                                TZUDaPIXStatusRecorrencia aStatus, const QString& aConvenio,
                                                int aPagAtual, int aItensPorPagina)
{
    registrar(QStringLiteral("ConsultarRecorrencias(%1, %2, %3, %4, %5, %6, %7, %8)")
                  .arg(PIXDateTimeToStr(aInicio, 0), PIXDateTimeToStr(aFim, 0), aCpfCnpj, booleano(aLocationPresente),
                       PIXStatusRecorrenciaToStr(aStatus), aConvenio)
                  .arg(aPagAtual)
                  .arg(aItensPorPagina));
    QList<QPair<QString, QString>> q;
    listagemDeCobrancas(q, aInicio, aFim, aCpfCnpj, aLocationPresente, PIXStatusRecorrenciaToStr(aStatus));
    if (!aConvenio.trimmed().isEmpty())
        q.append({QStringLiteral("convenio"), aConvenio.trimmed()});
    paginacao(q, aPagAtual, aItensPorPagina);
    return enviar({.metodo = QStringLiteral("GET"), .consulta = q, .resposta = &RecorrenciasConsultadas});
}

// ---- /solicrec

TZUDaPixEndPointSolicRec::TZUDaPixEndPointSolicRec(TZUDaPSP* AOwner)
    : TZUDaPixEndPoint(AOwner, QStringLiteral("/solicrec"))
{
    for (TZUDaPIXSchema* r : std::initializer_list<TZUDaPIXSchema*>{&SolicitacaoSolicitada, &SolicitacaoGerada,
                                                                    &SolicitacaoCompleta, &SolicitacaoRevisada})
        r->SetIsBacen(isBacen());
}

void TZUDaPixEndPointSolicRec::Clear()
{
    SolicitacaoSolicitada.Clear();
    SolicitacaoGerada.Clear();
    SolicitacaoCompleta.Clear();
    SolicitacaoRevisada.Clear();
}

bool TZUDaPixEndPointSolicRec::CriarSolicitacaoConfirmacao()
{
    registrar(QStringLiteral("CriarSolicitacaoConfirmacao"));
    exigirObjeto(SolicitacaoSolicitada, "SolicitacaoSolicitada");
    return enviar({.metodo = QStringLiteral("POST"), .corpo = &SolicitacaoSolicitada, .sucesso = 201,
                   .resposta = &SolicitacaoGerada});
}

bool TZUDaPixEndPointSolicRec::RevisarSolicitacao(const QString& aIdSolicRec)
{
    registrar(QStringLiteral("RevisarSolicitacao(idSolicRec: %1)").arg(aIdSolicRec));
    exigirParametro(!aIdSolicRec.trimmed().isEmpty(), "idSolicRec");
    exigirObjeto(SolicitacaoRevisada, "SolicitacaoRevisada");
    return enviar({.metodo = QStringLiteral("PATCH"), .caminho = {aIdSolicRec.trimmed()},
                   .corpo = &SolicitacaoRevisada, .sucesso = 201, .resposta = &SolicitacaoGerada});
}

bool TZUDaPixEndPointSolicRec::ConsultarSolicitacao(const QString& aIdSolicRec)
{
    registrar(QStringLiteral("ConsultarSolicitacao(%1)").arg(aIdSolicRec));
    exigirParametro(!aIdSolicRec.trimmed().isEmpty(), "idSolicRec");
    return enviar({.metodo = QStringLiteral("GET"), .caminho = {aIdSolicRec.trimmed()},
                   .resposta = &SolicitacaoCompleta});
}

// ---- /locrec

TZUDaPixEndPointLocRec::TZUDaPixEndPointLocRec(TZUDaPSP* AOwner) : TZUDaPixEndPoint(AOwner, QStringLiteral("/locrec"))
{
    for (TZUDaPIXSchema* r : std::initializer_list<TZUDaPIXSchema*>{&LocationGerada, &LocationCompleta,
                                                                    &LocationsConsultadas})
        r->SetIsBacen(isBacen());
}

void TZUDaPixEndPointLocRec::Clear()
{
    LocationGerada.Clear();
    LocationCompleta.Clear();
    LocationsConsultadas.Clear();
}

bool TZUDaPixEndPointLocRec::CriarLocation()
{
    registrar(QStringLiteral("CriarLocation"));
    return enviar({.metodo = QStringLiteral("POST"), .sucesso = 201, .resposta = &LocationGerada});
}

bool TZUDaPixEndPointLocRec::DesvincularLocation(qint64 aId)
{
    registrar(QStringLiteral("DesvincularLocation(Id: %1)").arg(aId));
    exigirParametro(aId != 0, "Id");
    return enviar({.metodo = QStringLiteral("DELETE"), .caminho = {QString::number(aId), QStringLiteral("idRec")},
                   .resposta = &LocationCompleta});
}

bool TZUDaPixEndPointLocRec::ConsultarLocation(qint64 aId)
{
    registrar(QStringLiteral("ConsultarLocation(%1)").arg(aId));
    exigirParametro(aId != 0, "Id");
    return enviar({.metodo = QStringLiteral("GET"), .caminho = {QString::number(aId)}, .resposta = &LocationCompleta});
}

bool TZUDaPixEndPointLocRec::ConsultarLocations(const QDateTime& aInicio, const QDateTime& aFim, bool idRecPresente,
                                                const QString& aConvenio, int aPagAtual, int aItensPorPagina)
{
    registrar(QStringLiteral("ConsultarLocations(%1, %2, %3, %4, %5, %6)")
                  .arg(PIXDateTimeToStr(aInicio, 0), PIXDateTimeToStr(aFim, 0), booleano(idRecPresente), aConvenio)
                  .arg(aPagAtual)
                  .arg(aItensPorPagina));
    QList<QPair<QString, QString>> q;
    datas(q, aInicio, aFim);
    q.append({QStringLiteral("idRecPresente"), booleano(idRecPresente)});
    if (!aConvenio.trimmed().isEmpty())
        q.append({QStringLiteral("convenio"), aConvenio.trimmed()});
    paginacao(q, aPagAtual, aItensPorPagina);
    return enviar({.metodo = QStringLiteral("GET"), .consulta = q, .resposta = &LocationsConsultadas});
}

// ---- /cobr

TZUDaPixEndPointCobR::TZUDaPixEndPointCobR(TZUDaPSP* AOwner) : TZUDaPixEndPoint(AOwner, QStringLiteral("/cobr"))
{
    for (TZUDaPIXSchema* r : std::initializer_list<TZUDaPIXSchema*>{&CobRSolicitada, &CobRGerada, &CobRRevisada,
                                                                    &CobRCompleta, &CobsRConsultadas})
        r->SetIsBacen(isBacen());
}

void TZUDaPixEndPointCobR::Clear()
{
    TZUDaPixEndPoint::Clear();
    CobRSolicitada.Clear();
    CobRGerada.Clear();
    CobRRevisada.Clear();
    CobRCompleta.Clear();
    CobsRConsultadas.Clear();
}

bool TZUDaPixEndPointCobR::CriarCobranca(const QString& TxId)
{
    registrar(QStringLiteral("CriarCobrancaRecorrente(txid: %1)").arg(TxId));
    exigirObjeto(CobRSolicitada, "CobRSolicitada");
    const QString id = TxId.trimmed();
    Pedido p{.metodo = id.isEmpty() ? QStringLiteral("POST") : QStringLiteral("PUT"),
             .corpo = &CobRSolicitada,
             .sucesso = 201,
             .resposta = &CobRGerada};
    if (!id.isEmpty())
        p.caminho = {id};
    return enviar(p);
}

bool TZUDaPixEndPointCobR::RevisarCobranca(const QString& TxId)
{
    registrar(QStringLiteral("RevisarCobrancaRecorrente(txId: %1)").arg(TxId));
    exigirParametro(!TxId.trimmed().isEmpty(), "txid");
    exigirObjeto(CobRRevisada, "CobRRevisada");
    return enviar({.metodo = QStringLiteral("PATCH"), .caminho = {TxId.trimmed()}, .corpo = &CobRRevisada,
                   .resposta = &CobRGerada});
}

bool TZUDaPixEndPointCobR::ConsultarCobranca(const QString& TxId)
{
    registrar(QStringLiteral("ConsultarCobrancaRecorrente(txId: %1)").arg(TxId));
    exigirParametro(!TxId.trimmed().isEmpty(), "txid");
    return enviar({.metodo = QStringLiteral("GET"), .caminho = {TxId.trimmed()}, .resposta = &CobRCompleta});
}

bool TZUDaPixEndPointCobR::SolicitarRetentativa(const QString& TxId, const QDate& aDataLiquidacao)
{
    const QString data = aDataLiquidacao.isValid() ? aDataLiquidacao.toString(QStringLiteral("yyyy-MM-dd")) : QString();
    registrar(QStringLiteral("SolicitarRetentativa(txId: %1; data: %2)").arg(TxId, data));
    exigirParametro(!TxId.trimmed().isEmpty(), "txid");
    exigirParametro(aDataLiquidacao.isValid(), "DataLiquidacao");
    return enviar({.metodo = QStringLiteral("POST"), .caminho = {TxId.trimmed(), QStringLiteral("retentativa"), data},
                   .sucesso = 201, .resposta = &CobRCompleta});
}

bool TZUDaPixEndPointCobR::ConsultarCobrancas(const QDateTime& aInicio, const QDateTime& aFim, const QString& idRec,
                                              const QString& aCpfCnpj, TZUDaPIXStatusRegistroCobranca aStatus,
                                              const QString& aConvenio, int aPagAtual, int aItensPorPagina)
{
    registrar(QStringLiteral("ConsultarCobrancasRecorrentes(%1, %2, %3, %4, %5, %6, %7, %8)")
                  .arg(PIXDateTimeToStr(aInicio, 0), PIXDateTimeToStr(aFim, 0), idRec, aCpfCnpj, PIXStatusRegistroCobrancaToStr(aStatus), aConvenio)
                  .arg(aPagAtual)
                  .arg(aItensPorPagina));
    QList<QPair<QString, QString>> q;
    datas(q, aInicio, aFim);
    if (!idRec.trimmed().isEmpty())
        q.append({QStringLiteral("idRec"), idRec.trimmed()});
    documento(q, aCpfCnpj);
    if (!aConvenio.trimmed().isEmpty())
        q.append({QStringLiteral("convenio"), aConvenio.trimmed()});
    if (aStatus != TZUDaPIXStatusRegistroCobranca::srcNENHUM)
        q.append({QStringLiteral("status"), PIXStatusRegistroCobrancaToStr(aStatus)});
    paginacao(q, aPagAtual, aItensPorPagina);
    return enviar({.metodo = QStringLiteral("GET"), .consulta = q, .resposta = &CobsRConsultadas});
}

// ---- webhooks

TZUDaPixEndPointWebhook::TZUDaPixEndPointWebhook(TZUDaPSP* AOwner)
    : TZUDaPixEndPoint(AOwner, QStringLiteral("/webhook"), false)
{
}

void TZUDaPixEndPointWebhook::Clear()
{
    TZUDaPixEndPoint::Clear();
    WebhookSolicitado.Clear();
    WebhookConsultado.Clear();
    WebhooksConsultados.Clear();
}

bool TZUDaPixEndPointWebhook::ConfigurarWebhook(const QString& aChave)
{
    registrar(QStringLiteral("ConfigurarWebhook(aChave: %1)").arg(aChave));
    exigirParametro(!aChave.trimmed().isEmpty(), "Chave");
    exigirObjeto(WebhookSolicitado, "WebhookSolicitado");
    return enviar({.metodo = QStringLiteral("PUT"), .caminho = {aChave.trimmed()}, .corpo = &WebhookSolicitado});
}

bool TZUDaPixEndPointWebhook::ConsultarWebhook(const QString& aChave)
{
    registrar(QStringLiteral("ConsultarWebhook(aChave: %1)").arg(aChave));
    exigirParametro(!aChave.trimmed().isEmpty(), "Chave");
    return enviar({.metodo = QStringLiteral("GET"), .caminho = {aChave.trimmed()}, .resposta = &WebhookConsultado});
}

bool TZUDaPixEndPointWebhook::CancelarWebhook(const QString& aChave)
{
    registrar(QStringLiteral("CancelarWebhook(aChave: %1)").arg(aChave));
    exigirParametro(!aChave.trimmed().isEmpty(), "Chave");
    return enviar({.metodo = QStringLiteral("DELETE"), .caminho = {aChave.trimmed()}, .sucesso = 204});
}

bool TZUDaPixEndPointWebhook::ConsultarWebhooks(const QDateTime& aInicio, const QDateTime& aFim, int aPagAtual,
                                                int aItensPorPagina)
{
    registrar(QStringLiteral("ConsultarWebhooks(Inicio: %1, Fim: %2, PagAtual: %3, ItensPorPag: %4)")
                  .arg(PIXDateTimeToStr(aInicio, 0), PIXDateTimeToStr(aFim, 0))
                  .arg(aPagAtual)
                  .arg(aItensPorPagina));
    QList<QPair<QString, QString>> q;
    datas(q, aInicio, aFim);
    paginacao(q, aPagAtual, aItensPorPagina, true);
    return enviar({.metodo = QStringLiteral("GET"), .consulta = q, .resposta = &WebhooksConsultados});
}

TZUDaPixEndPointWebhookRec::TZUDaPixEndPointWebhookRec(TZUDaPSP* AOwner)
    : TZUDaPixEndPoint(AOwner, QStringLiteral("/webhookrec"), false)
{
}

void TZUDaPixEndPointWebhookRec::Clear()
{
    TZUDaPixEndPoint::Clear();
    WebhookRecSolicitado.Clear();
    WebhookRecConsultado.Clear();
}

bool TZUDaPixEndPointWebhookRec::ConfigurarWebhookRec()
{
    registrar(QStringLiteral("ConfigurarWebhookRec"));
    exigirObjeto(WebhookRecSolicitado, "WebhookRecSolicitado");
    return enviar({.metodo = QStringLiteral("PUT"), .caminho = {psp().ChavePIX()}, .corpo = &WebhookRecSolicitado});
}

bool TZUDaPixEndPointWebhookRec::ConsultarWebhookRec()
{
    registrar(QStringLiteral("ConsultarWebhookRec"));
    return enviar({.metodo = QStringLiteral("GET"), .resposta = &WebhookRecConsultado});
}

bool TZUDaPixEndPointWebhookRec::CancelarWebhookRec()
{
    registrar(QStringLiteral("CancelarWebhookRec"));
    return enviar({.metodo = QStringLiteral("DELETE"), .sucesso = 204});
}

TZUDaPixEndPointWebhookCobR::TZUDaPixEndPointWebhookCobR(TZUDaPSP* AOwner)
    : TZUDaPixEndPoint(AOwner, QStringLiteral("/webhookcobr"))
{
}

void TZUDaPixEndPointWebhookCobR::Clear()
{
    TZUDaPixEndPoint::Clear();
    WebhookCobRSolicitado.Clear();
    WebhookCobRConsultado.Clear();
}

QString TZUDaPixEndPointWebhookCobR::chave() const
{
    const QString c = psp().ChavePIX().trimmed();
    if (c.isEmpty())
        throw EZUDaPixException(QStringLiteral("Chave Pix não informada"));
    return c;
}

bool TZUDaPixEndPointWebhookCobR::ConfigurarWebhookCobR()
{
    registrar(QStringLiteral("ConfigurarWebhookCobR"));
    const QString c = chave();
    exigirObjeto(WebhookCobRSolicitado, "WebhookCobRSolicitado");
    return enviar({.metodo = QStringLiteral("PUT"), .caminho = {c}, .corpo = &WebhookCobRSolicitado});
}

bool TZUDaPixEndPointWebhookCobR::ConsultarWebhookCobR()
{
    registrar(QStringLiteral("ConsultarWebhookCobR"));
    return enviar({.metodo = QStringLiteral("GET"), .caminho = {chave()}, .resposta = &WebhookCobRConsultado});
}

bool TZUDaPixEndPointWebhookCobR::CancelarWebhookCobR()
{
    registrar(QStringLiteral("CancelarWebhookCobR"));
    return enviar({.metodo = QStringLiteral("DELETE"), .caminho = {chave()}, .sucesso = 204});
}

} // namespace kiv::payments::pix
