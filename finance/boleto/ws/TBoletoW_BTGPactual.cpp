#include "TBoletoW_BTGPactual.h"

#include "finance/boleto/TZUDaBoleto.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace kiv::finance::boleto {

using platform::Decimal;

namespace {

QString cep(const QString& texto)
{
    const QString d = SoDigitos(texto).rightJustified(8, QLatin1Char('0'), true);
    return d.left(5) + QLatin1Char('-') + d.right(3);
}

} // namespace

TBoletoW_BTGPactual::TBoletoW_BTGPactual(TBoletoWS& ABoletoWS) : TBoletoWSREST(ABoletoWS)
{
    FPAccept.clear();
    FOAuth->URL().URLProducao = QStringLiteral("https://id.btgpactual.com");
    FOAuth->URL().URLHomologacao = QStringLiteral("https://id.sandbox.btgpactual.com");
    FOAuth->URL().URLSandBox = FOAuth->URL().URLHomologacao;
    FOAuth->URL().SetPathURI(QStringLiteral("/oauth2/token"));
    FOAuth->Payload = true;
    // The Basic line carries the client id with an empty secret.
    FOAuth->ExigirClientSecret = false;
}

void TBoletoW_BTGPactual::ObterTokenOAuth(QString& AToken)
{
    FOAuth->Payload = true;
    TBoletoWSREST::ObterTokenOAuth(AToken);
}

void TBoletoW_BTGPactual::MontarParamsOAuth()
{
    FParamsOAuth = FormularioCodificado({{QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                                         {QStringLiteral("response_type"), QStringLiteral("code")},
                                         {QStringLiteral("client_id"), FOAuth->ClientID()},
                                         {QStringLiteral("prompt"), QStringLiteral("login")}});
}

void TBoletoW_BTGPactual::DefinirAutorizacao() { FPAuthorization = AutorizacaoBearer(); }

void TBoletoW_BTGPactual::DefinirTipoConteudo() { FPContentType = QStringLiteral("application/json"); }

void TBoletoW_BTGPactual::GerarHeader()
{
    ClearHeaderParams();
    AddHeaderParam(QStringLiteral("Accept-Encoding"), QStringLiteral("gzip, deflate, compress"));
    DefinirTipoConteudo();
}

void TBoletoW_BTGPactual::DefinirURL()
{
    FPURL->URLProducao = QStringLiteral("https://api.empresas.btgpactual.com/v1/bank-slips");
    FPURL->URLHomologacao = QStringLiteral("https://api.sandbox.empresas.btgpactual.com/v1/bank-slips");
    FPURL->URLSandBox = FPURL->URLHomologacao;
    const TOperacao op = Operacao();
    const TBoletoWSPares conta{{QStringLiteral("accountId"), Boleto().Cedente().Convenio.trimmed()}};
    if (!FTitulo) {
        if (op != TOperacao::tpConsulta)
            throw EZUDaBoletoWSException(OperacaoNaoImplementada(ClassName(), op));
        // The filter as query pairs after the account (the one URL builder joins them).
        const TZUDaBoletoWSFiltroConsulta& f = Boleto().Configuracoes().WebService.Filtro;
        TBoletoWSPares q = conta;
        q.append({QStringLiteral("limit"), QStringLiteral("1000")});
        if (f.indiceContinuidade > 0)
            q.append({QStringLiteral("limit"), TextoJson(QJsonValue(f.indiceContinuidade))});
        switch (f.indicadorSituacao) {
        case TZUDaIndicadorSituacaoBoleto::isbAberto:
            q.append({QStringLiteral("status"), QStringLiteral("CREATED")});
            break;
        case TZUDaIndicadorSituacaoBoleto::isbBaixado:
            q.append({QStringLiteral("status"), QStringLiteral("PAID")});
            break;
        case TZUDaIndicadorSituacaoBoleto::isbCancelado:
            q.append({QStringLiteral("status"), QStringLiteral("CANCELED")});
            break;
        default:
            break;
        }
        const struct {
            const TZUDaDataPeriodo& periodo;
            const char* inicio;
            const char* fim;
        } periodos[] = {{f.dataVencimento, "startDueDate", "endDueDate"},
                        {f.dataRegistro, "startDate", "endDate"},
                        {f.dataMovimento, "startPaymentDate", "endPaymentDate"}};
        for (const auto& p : periodos)
            if (p.periodo.DataInicio.isValid())
                q << std::pair{QString::fromLatin1(p.inicio), DataISO(p.periodo.DataInicio)}
                  << std::pair{QString::fromLatin1(p.fim), DataISO(p.periodo.DataFinal)};
        FMetodoHTTP = TMetodoHTTP::htGET;
        FPURL->SetPathURI(QStringLiteral("/"), q);
        return;
    }
    const QString id = FTitulo->NossoNumeroCorrespondente.trimmed();
    switch (op) {
    case TOperacao::tpInclui:
        FPURL->SetPathURI(QStringLiteral("/"), conta);
        return;
    case TOperacao::tpAltera:
    case TOperacao::tpBaixa:
    case TOperacao::tpCancelar:
        // Without the bank's id the request would address the account's list itself.
        if (id.isEmpty())
            throw EZUDaBoletoWSException(QStringLiteral("Não foi informado o ID do Boleto em Titulo.NossoNumeroCorrespondente"));
        FPURL->SetPathURI(QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(id)) + QLatin1Char('/'), conta);
        return;
    default:
        throw EZUDaBoletoWSException(OperacaoNaoImplementada(ClassName(), op));
    }
}

void TBoletoW_BTGPactual::GerarDados()
{
    FPDadosMsg.clear();
    const TOperacao op = Operacao();
    if (!FTitulo) {
        if (op != TOperacao::tpConsulta)
            throw EZUDaBoletoWSException(OperacaoNaoImplementada(ClassName(), op));
        FMetodoHTTP = TMetodoHTTP::htGET;
        return;
    }
    // The bank's id is checked here, before the token is asked for.
    if (op == TOperacao::tpAltera || op == TOperacao::tpBaixa || op == TOperacao::tpCancelar)
        DefinirURL();
    switch (op) {
    case TOperacao::tpInclui:
        FMetodoHTTP = TMetodoHTTP::htPOST;
        FPDadosMsg = CorpoInclusao();
        break;
    case TOperacao::tpAltera:
        FMetodoHTTP = TMetodoHTTP::htPUT;
        FPDadosMsg = CorpoAlteracao();
        break;
    case TOperacao::tpBaixa:
    case TOperacao::tpCancelar:
        FMetodoHTTP = TMetodoHTTP::htDELETE;
        break;
    default:
        throw EZUDaBoletoWSException(OperacaoNaoImplementada(ClassName(), op));
    }
}

TBoletoWSJsonObjeto TBoletoW_BTGPactual::Juros() const
{
    const TZUDaTitulo& t = *FTitulo;
    QString tipo;
    switch (t.CodigoMoraJuros) {
    case TZUDaCodigoJuros::cjValorDia:
    case TZUDaCodigoJuros::cjValorMensal:
        tipo = QStringLiteral("FIXED_VALUE");
        break;
    case TZUDaCodigoJuros::cjIsento:
        tipo = QStringLiteral("NOT_APPLICABLE");
        break;
    default:
        tipo = QStringLiteral("PERCENTAGE");
        break;
    }
    TBoletoWSJsonObjeto mora;
    mora.Add(QStringLiteral("value"), t.ValorMoraJuros).Add(QStringLiteral("type"), tipo);
    TBoletoWSJsonObjeto j;
    j.Add(QStringLiteral("arrears"), mora);
    if (t.PercentualMulta > 0)
        j.Add(QStringLiteral("value"), t.PercentualMulta);
    else
        j.Add(QStringLiteral("value"), QStringLiteral("0.00"));
    j.Add(QStringLiteral("type"), t.MultaValorFixo ? QStringLiteral("FIXED_VALUE") : QStringLiteral("PERCENTAGE"));
    return j;
}

QList<TBoletoWSJsonObjeto> TBoletoW_BTGPactual::Descontos() const
{
    const TZUDaTitulo& t = *FTitulo;
    QList<TBoletoWSJsonObjeto> lista;
    const QPair<QDate, Decimal> descontos[] = {{t.DataDesconto, t.ValorDesconto}, {t.DataDesconto2, t.ValorDesconto2}, {t.DataDesconto3, t.ValorDesconto3}};
    for (const auto& [dia, valor] : descontos)
        if (dia.isValid()) {
            TBoletoWSJsonObjeto d;
            d.Add(QStringLiteral("value"), valor).Add(QStringLiteral("type"), QStringLiteral("FIXED_VALUE")).Add(QStringLiteral("dueDate"), DataISO(dia));
            lista << d;
        }
    return lista;
}

QString TBoletoW_BTGPactual::CorpoInclusao()
{
    TZUDaTitulo& t = *FTitulo;
    if (t.Parcela() < 1)
        t.setParcela(1);
    TBoletoWSJsonObjeto o;
    o.Add(QStringLiteral("amount"), t.ValorDocumento()).Add(QStringLiteral("dueDate"), DataISO(t.Vencimento()));
    if (t.DataLimitePagto.isValid())
        o.Add(QStringLiteral("overDueDate"), DataISO(t.DataLimitePagto));
    o.Add(QStringLiteral("referenceNumber"), t.SeuNumero);
    const QString descricao = t.Mensagem.join(QStringLiteral("\r\n")).trimmed();
    if (!descricao.isEmpty())
        o.Add(QStringLiteral("description"), descricao);
    const TZUDaSacado& s = t.Sacado;
    TBoletoWSJsonObjeto endereco;
    endereco.Add(QStringLiteral("zipCode"), cep(s.CEP))
        .Add(QStringLiteral("city"), s.Cidade)
        .Add(QStringLiteral("state"), s.UF)
        .Add(QStringLiteral("street"), s.Logradouro)
        .Add(QStringLiteral("number"), s.Numero);
    TBoletoWSJsonObjeto pagador;
    pagador.Add(QStringLiteral("name"), s.NomeSacado.trimmed()).Add(QStringLiteral("taxId"), LetrasEDigitos(s.CNPJCPF)).Add(QStringLiteral("address"), endereco);
    o.Add(QStringLiteral("payer"), pagador);
    o.Add(QStringLiteral("installments"), t.Parcela());
    o.Add(QStringLiteral("interests"), Juros());
    const QList<TBoletoWSJsonObjeto> descontos = Descontos();
    if (t.ValorDesconto > Decimal() && !descontos.isEmpty())
        o.Add(QStringLiteral("discounts"), descontos);
    o.Add(QStringLiteral("ourNumber"), t.SeuNumero);
    TBoletoWSJsonObjeto pix;
    pix.Add(QStringLiteral("generateEmbeddedQrCode"), Boleto().Cedente().CedenteWS.IndicadorPix);
    o.Add(QStringLiteral("pixInfo"), pix);
    return o.toString();
}

QString TBoletoW_BTGPactual::CorpoAlteracao() const
{
    const TZUDaTitulo& t = *FTitulo;
    TBoletoWSJsonObjeto o;
    o.Add(QStringLiteral("amount"), t.ValorDocumento())
        .Add(QStringLiteral("dueDate"), DataISO(t.Vencimento()))
        .Add(QStringLiteral("interests"), Juros())
        .Add(QStringLiteral("discounts"), Descontos());
    return o.toString();
}

// ---- reader ----

namespace {

const struct {
    int status;
    const char* mensagem;
} kSemCorpo[] = {
    {401, "Não autorizado/Autenticado"},
    {403, "Não Autorizado"},
    {404, "Informação não encontrada"},
    {406, "O recurso de destino não possui uma representação atual que seria aceitável"},
    {500, "Erro de Servidor, Aplicação está fora"},
    {501, "O servidor não oferece suporte à funcionalidade necessária para atender à solicitação"},
};

} // namespace

bool TRetornoEnvio_BTGPactual::LerRetorno(TZUDaBoletoRetornoWS& r)
{
    const TOperacao op = FZUDaBoleto.Configuracoes().WebService.Operacao;
    r.JSONEnvio = FEnvWS;
    r.HTTPResultCode = HTTPResultCode;
    r.Header.Operacao = op;
    if (FRetWS.isEmpty()) {
        for (const auto& c : kSemCorpo)
            if (c.status == HTTPResultCode) {
                TZUDaBoletoRejeicao& j = r.CriarRejeicaoLista();
                j.Codigo = QString::number(c.status);
                j.Mensagem = QString::fromUtf8(c.mensagem);
                j.Ocorrencia = j.Codigo + QStringLiteral(" - ") + j.Mensagem;
            }
        return true;
    }
    QJsonParseError erro{};
    const QJsonDocument d = QJsonDocument::fromJson(FRetWS.toUtf8(), &erro);
    if (erro.error != QJsonParseError::NoError || !d.isArray())
        throw EZUDaBoletoWSException(QStringLiteral("Retorno inválido do banco: ") + erro.errorString());
    const QJsonArray a = d.array();
    r.JSON = QString::fromUtf8(d.toJson(QJsonDocument::Compact));
    if (a.isEmpty())
        return HTTPResultCode < 300;  // an error reply that says nothing
    const QJsonObject o = a.first().toObject();
    if (HTTPResultCode >= 300) {
        const QJsonArray erros = o.value(QStringLiteral("_errors")).toArray();
        if (!erros.isEmpty()) {
            r.CodRetorno = TextoJson(o.value(QStringLiteral("_errorCode")));
            r.MsgRetorno = o.value(QStringLiteral("_message")).toString();
            for (const QJsonValue& v : erros) {
                const QJsonObject e = v.toObject();
                TZUDaBoletoRejeicao& j = r.CriarRejeicaoLista();
                j.Codigo = TextoJson(e.value(QStringLiteral("_code")));
                j.Campo = e.value(QStringLiteral("_field")).toString();
                j.Mensagem = e.value(QStringLiteral("_message")).toString();
            }
        }
        return true;
    }
    if (op != TOperacao::tpInclui || HTTPResultCode != 202)
        return true;
    TZUDaBoletoTituloRet& t = r.DadosRet.TituloRet;
    t.NossoNumero = TextoJson(o.value(QStringLiteral("ourNumber"))) + TextoJson(o.value(QStringLiteral("ourNumberDigit")));
    t.SeuNumero = TextoJson(o.value(QStringLiteral("bankSlipId")));
    t.Vencimento = QDate::fromString(o.value(QStringLiteral("dueDate")).toString(), QStringLiteral("yyyy-MM-dd"));
    t.DataDocumento = QDate::fromString(o.value(QStringLiteral("createdAt")).toString(), QStringLiteral("yyyy-MM-dd"));
    t.ValorDocumento = ValorJson(o.value(QStringLiteral("amount")));
    t.EstadoTituloCobranca = o.value(QStringLiteral("status")).toString();
    t.LinhaDig = o.value(QStringLiteral("digitableLine")).toString();
    t.CodBarras = o.value(QStringLiteral("barCode")).toString();
    const QString correlacao = TextoJson(o.value(QStringLiteral("correlationId")));
    if (!correlacao.isEmpty())
        t.NossoNumeroCorrespondente = correlacao;
    const QJsonValue pix = o.value(QStringLiteral("pixInfo"));
    t.EMV = pix.isObject() ? QString::fromUtf8(QJsonDocument(pix.toObject()).toJson(QJsonDocument::Compact)) : TextoJson(pix);
    TZUDaBoletoIDBoleto& id = r.DadosRet.IDBoleto;
    id.IDBoleto = t.NossoNumeroCorrespondente;
    id.CodBarras = t.CodBarras;
    id.LinhaDig = t.LinhaDig;
    id.NossoNum = t.NossoNumero;
    return true;
}

} // namespace kiv::finance::boleto
