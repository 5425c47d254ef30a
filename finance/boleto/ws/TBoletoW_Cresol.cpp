#include "TBoletoW_Cresol.h"

#include "finance/boleto/TZUDaBoleto.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace kiv::finance::boleto {

using platform::Decimal;

namespace {

// A date of the reply: empty is no date; a text that is no date stops the reading.
QDate lerData(const QJsonValue& v)
{
    const QString t = v.toString().trimmed();
    if (t.isEmpty())
        return {};
    const QDate d = DataAnoMesDia(t);
    if (!d.isValid())
        throw EZUDaBoletoWSException(QStringLiteral("Data inválida no retorno: ") + t);
    return d;
}

const QString kSemId = QStringLiteral("Não foi informado o ID do Boleto em Titulo.NossoNumeroCorrespondente");

} // namespace

QString& TBoletoW_Cresol::SegredoAplicacao()
{
    static QString segredo;
    return segredo;
}

TBoletoW_Cresol::TBoletoW_Cresol(TBoletoWS& ABoletoWS) : TBoletoWSRESTCertificado(ABoletoWS)
{
    FPAccept = QStringLiteral("application/json");
    FOAuth->URL().URLProducao = QStringLiteral("https://auth.cresol.com.br");
    FOAuth->URL().URLHomologacao = QStringLiteral("https://auth-hml.cresol.com.br");
    FOAuth->URL().SetPathURI(QStringLiteral("/auth/realms/cresol/protocol/openid-connect/token"));
    FOAuth->Payload = true;
}

void TBoletoW_Cresol::MontarParamsOAuth()
{
    const QString segredo = SegredoAplicacao().trimmed();
    if (segredo.isEmpty())
        throw EZUDaBoletoWSException(QStringLiteral("Segredo da aplicação (Cresol) não configurado"));
    FBoletoWS.Log().Segredo(segredo);
    const TZUDaCedenteWS& c = Boleto().Cedente().CedenteWS;
    FParamsOAuth = FormularioCodificado({{QStringLiteral("client_id"), QStringLiteral("cresolApi")},
                                         {QStringLiteral("scope"), c.Scope},
                                         {QStringLiteral("client_secret"), segredo},
                                         {QStringLiteral("username"), FOAuth->ClientID()},
                                         {QStringLiteral("password"), FOAuth->ClientSecret()},
                                         {QStringLiteral("grant_type"), QStringLiteral("password")}});
}

void TBoletoW_Cresol::DefinirAutorizacao()
{
    const QString chave = Boleto().Cedente().CedenteWS.KeyUser.trimmed();
    FPKeyUser = chave;
    FPAuthorization = AutorizacaoBearer();
}

void TBoletoW_Cresol::DefinirTipoConteudo() { FPContentType = QStringLiteral("application/json"); }

void TBoletoW_Cresol::GerarHeader()
{
    ClearHeaderParams();
    DefinirTipoConteudo();
    // A refused operation or a title without the bank's id stops here, before the token exchange.
    DefinirURL();
    DefinirAutorizacao();
}

void TBoletoW_Cresol::DefinirURL()
{
    FPURL->URLProducao = QStringLiteral("https://api.cresol.com.br/cobranca/");
    FPURL->URLHomologacao = QStringLiteral("https://api-hml.cresol.com.br/cobranca/");
    FIdentificador = FTitulo ? SoDigitos(FTitulo->NossoNumeroCorrespondente) : QString();
    const TOperacao op = Operacao();
    const bool vencimento = FTitulo && FTitulo->OcorrenciaOriginal.Tipo == TZUDaTipoOcorrencia::toRemessaAlterarVencimento;
    // A request addressed to one registered title needs the bank's id of it.
    if (FIdentificador.isEmpty() && (op == TOperacao::tpConsultaDetalhe || op == TOperacao::tpBaixa || (op == TOperacao::tpAltera && vencimento)))
        throw EZUDaBoletoWSException(kSemId);
    switch (op) {
    case TOperacao::tpInclui:
        FPURL->SetPathURI(QStringLiteral("titulos/"));
        break;
    case TOperacao::tpAltera:
        FPURL->SetPathURI(vencimento ? QStringLiteral("titulos/") + FIdentificador : QString());
        break;
    case TOperacao::tpBaixa:
        FPURL->SetPathURI(QStringLiteral("titulos/") + FIdentificador + QStringLiteral("/operacao/baixar"));
        break;
    case TOperacao::tpConsultaDetalhe:
        FPURL->SetPathURI(QStringLiteral("titulos/") + FIdentificador);
        break;
    case TOperacao::tpConsulta: {
        const TZUDaBoletoWSFiltroConsulta& f = Boleto().Configuracoes().WebService.Filtro;
        TBoletoWSPares q{{QStringLiteral("page"), QString::number(static_cast<qint64>(f.indiceContinuidade))},
                         {QStringLiteral("size"), QStringLiteral("50")}};
        switch (f.indicadorSituacao) {
        case TZUDaIndicadorSituacaoBoleto::isbAberto:
            q.append({QStringLiteral("status"), QStringLiteral("EM_ABERTO")});
            break;
        case TZUDaIndicadorSituacaoBoleto::isbBaixado:
            q.append({QStringLiteral("status"), QStringLiteral("LIQUIDADO")});
            break;
        case TZUDaIndicadorSituacaoBoleto::isbCancelado:
            q.append({QStringLiteral("status"), QStringLiteral("BAIXADO_MANUALMENTE")});
            break;
        default:
            break;
        }
        if (f.dataVencimento.DataInicio.isValid())
            q << std::pair{QStringLiteral("dt_vencimento_ini"), DataISO(f.dataVencimento.DataInicio)}
              << std::pair{QStringLiteral("dt_vencimento_fim"), DataISO(f.dataVencimento.DataFinal)};
        if (f.dataMovimento.DataInicio.isValid())
            q << std::pair{QStringLiteral("dt_processamento_ini"), DataISO(f.dataMovimento.DataInicio)}
              << std::pair{QStringLiteral("dt_processamento_fim"), DataISO(f.dataMovimento.DataFinal)};
        FPURL->SetPathURI(QStringLiteral("titulos"), q);
        break;
    }
    default:
        throw EZUDaBoletoWSException(OperacaoNaoImplementada(ClassName(), op));
    }
}

void TBoletoW_Cresol::GerarDados()
{
    DefinirURL();
    FPDadosMsg.clear();
    switch (Operacao()) {
    case TOperacao::tpInclui:
        FMetodoHTTP = TMetodoHTTP::htPOST;
        FPDadosMsg = CorpoInclusao();
        break;
    case TOperacao::tpAltera: {
        FMetodoHTTP = TMetodoHTTP::htPUT;
        TBoletoWSJsonObjeto o;
        if (FTitulo && FTitulo->Vencimento().isValid())
            o.Add(QStringLiteral("dtVencimento"), DataISO(FTitulo->Vencimento()));
        FPDadosMsg = o.toString();
        break;
    }
    case TOperacao::tpBaixa:
        FMetodoHTTP = TMetodoHTTP::htPUT;
        break;
    default:
        FMetodoHTTP = TMetodoHTTP::htGET;
        break;
    }
}

QString TBoletoW_Cresol::CorpoInclusao()
{
    if (!FTitulo)
        throw EZUDaBoletoWSException(QStringLiteral("Nenhum título informado para registro"));
    TZUDaTitulo& t = *FTitulo;
    const TZUDaSacado& s = t.Sacado;
    bool especieNumero = false;
    const int especie = t.EspecieDoc.trimmed().toInt(&especieNumero);
    const QString documento = LetrasEDigitos(s.CNPJCPF);
    bool cepNumero = false;
    const qint64 cep = s.CEP.trimmed().toLongLong(&cepNumero);
    TBoletoWSJsonObjeto o;
    o.Add(QStringLiteral("idEmissao"), 2)
        .Add(QStringLiteral("idEspecie"), especieNumero ? especie : 2)
        .Add(QStringLiteral("tipoPagador"), documento.size() == 11 ? QStringLiteral("0") : QStringLiteral("1"))
        .Add(QStringLiteral("docPagador"), documento)
        .Add(QStringLiteral("pagadorNome"), s.NomeSacado.left(50))
        .Add(QStringLiteral("pagadorEndereco"), s.Logradouro)
        .Add(QStringLiteral("pagadorEnderecoNumero"), s.Numero)
        .Add(QStringLiteral("pagadorBairro"), s.Bairro)
        .Add(QStringLiteral("pagadorCep"), cepNumero ? cep : 0)
        .Add(QStringLiteral("pagadorCidade"), s.Cidade)
        .Add(QStringLiteral("pagadorUf"), s.UF)
        .Add(QStringLiteral("numeroDocumento"), t.NumeroDocumento)
        .Add(QStringLiteral("dtVencimento"), DataISO(t.Vencimento()))
        .Add(QStringLiteral("dtDocumento"), DataISO(t.DataDocumento))
        .Add(QStringLiteral("valorNominal"), t.ValorDocumento());
    if (!t.NossoNumero.isEmpty())
        o.Add(QStringLiteral("nossoNumero"), t.NossoNumero);
    if (t.ValorDesconto > Decimal())
        o.Add(QStringLiteral("valorDesconto"), t.ValorDesconto);
    QString codigoMora = t.CodigoMora.trimmed();
    if (codigoMora.isEmpty()) {
        codigoMora = t.CodigoMoraJuros == TZUDaCodigoJuros::cjValorDia     ? QStringLiteral("1")
                     : t.CodigoMoraJuros == TZUDaCodigoJuros::cjTaxaMensal ? QStringLiteral("2")
                                                                           : QStringLiteral("3");
        // The layout takes no "3" (exempt): the title keeps no code then, and is sent exempt.
        if (Boleto().Banco().BancoClass().CodigosMoraAceitos.contains(codigoMora))
            t.setCodigoMora(codigoMora);
    }
    const Decimal juros = t.ValorMoraJuros;
    switch (codigoMora.toInt()) {
    case 0:
    case 3:
        o.Add(QStringLiteral("cdTipoJuros"), QStringLiteral("ISENTO")).Add(QStringLiteral("valorJuros"), 0);
        break;
    case 1:
        o.Add(QStringLiteral("cdTipoJuros"), QStringLiteral("VALOR_FIXO")).Add(QStringLiteral("valorJuros"), juros);
        break;
    case 2:
        o.Add(QStringLiteral("cdTipoJuros"), QStringLiteral("VALOR_PERCENTUAL")).Add(QStringLiteral("valorJuros"), juros);
        break;
    default:
        break;
    }
    if (t.PercentualMulta <= 0)
        o.Add(QStringLiteral("cdTipoMulta"), QStringLiteral("ISENTO")).Add(QStringLiteral("valorMulta"), 0);
    else
        o.Add(QStringLiteral("cdTipoMulta"), t.MultaValorFixo ? QStringLiteral("VALOR_FIXO") : QStringLiteral("VALOR_PERCENTUAL"))
            .Add(QStringLiteral("valorMulta"), t.PercentualMulta);
    if (t.DiasDeNegativacao() > 0)
        o.Add(QStringLiteral("nrDiasNegativacaoSerasa"), t.DiasDeNegativacao());
    if (t.DiasDeProtesto() > 0)
        o.Add(QStringLiteral("nrProtestoDias"), t.DiasDeProtesto());
    return QLatin1Char('[') + o.toString() + QLatin1Char(']');
}

// ---- reader ----

namespace {

void estado(const QString& status, TZUDaBoletoTituloRet& t)
{
    const QString s = status.toUpper();
    if (s.contains(QLatin1String("EM_ABERTO")))
        t.CodigoEstadoTituloCobranca = QStringLiteral("1");
    if (s.contains(QLatin1String("BAIXADO_MANUALMENTE")))
        t.CodigoEstadoTituloCobranca = QStringLiteral("7");
    if (s.contains(QLatin1String("LIQUIDADO")))
        t.CodigoEstadoTituloCobranca = QStringLiteral("6");
}

QString seuNumero(const QJsonObject& o)
{
    const QString n = TextoJson(o.value(QStringLiteral("NumeroDocumento")));
    return n.isEmpty() ? SoDigitos(TextoJson(o.value(QStringLiteral("nossoNumero")))) : n;
}

void identificacao(const QJsonObject& o, TZUDaBoletoRetornoWS& r)
{
    TZUDaBoletoIDBoleto& id = r.DadosRet.IDBoleto;
    TZUDaBoletoTituloRet& t = r.DadosRet.TituloRet;
    id.IDBoleto = TextoJson(o.value(QStringLiteral("id")));
    id.CodBarras = o.value(QStringLiteral("codigoBarras")).toString();
    id.LinhaDig = o.value(QStringLiteral("linhaDigitavel")).toString();
    id.NossoNum = TextoJson(o.value(QStringLiteral("nossoNumero")));
    t.NossoNumero = id.NossoNum;
    t.CodBarras = id.CodBarras;
    t.LinhaDig = id.LinhaDig;
    t.Vencimento = lerData(o.value(QStringLiteral("dtVencimento")));
    t.ValorDocumento = ValorJson(o.value(QStringLiteral("valorNominal")));
    t.SeuNumero = seuNumero(o);
}

void lerTitulo(const QJsonObject& o, TZUDaBoletoRetornoWS& r)
{
    identificacao(o, r);
    TZUDaBoletoTituloRet& t = r.DadosRet.TituloRet;
    t.PercentualMulta = o.value(QStringLiteral("cdTipoMulta")).toString() != QLatin1String("ISENTO")
                            ? ValorJson(o.value(QStringLiteral("valorMulta")))
                            : Decimal();
    const QString juros = o.value(QStringLiteral("cdTipoJuros")).toString();
    if (juros == QLatin1String("ISENTO")) {
        t.CodigoMoraJuros = TZUDaCodigoJuros::cjIsento;
        t.ValorMoraJuros = Decimal();
    } else {
        t.CodigoMoraJuros = juros == QLatin1String("VALOR_FIXO") ? TZUDaCodigoJuros::cjValorDia : TZUDaCodigoJuros::cjTaxaMensal;
        t.ValorMoraJuros = ValorJson(o.value(QStringLiteral("valorJuros")));
    }
    t.DataRegistro = lerData(o.value(QStringLiteral("dtDocumento")));
    t.EstadoTituloCobranca = o.value(QStringLiteral("status")).toString();
    estado(t.EstadoTituloCobranca, t);
    TZUDaBoletoSacadoRet& s = t.Sacado;
    s.NomeSacado = o.value(QStringLiteral("pagadorNome")).toString();
    s.Cidade = o.value(QStringLiteral("pagadorCidade")).toString();
    s.UF = o.value(QStringLiteral("pagadorUf")).toString();
    s.Bairro = o.value(QStringLiteral("pagadorBairro")).toString();
    s.CEP = TextoJson(o.value(QStringLiteral("pagadorCep")));
    s.Numero = TextoJson(o.value(QStringLiteral("pagadorEnderecoNumero")));
    s.Logradouro = o.value(QStringLiteral("pagadorEndereco")).toString();
    s.CNPJCPF = TextoJson(o.value(QStringLiteral("docPagador")));
    if (t.CodigoEstadoTituloCobranca != QLatin1String("6")) {
        t.DataCredito = QDate();
        t.ValorPago = Decimal();
        t.DataMovimento = t.DataRegistro;
        return;
    }
    for (const QJsonValue& v : o.value(QStringLiteral("ocorrencias")).toArray()) {
        const QJsonObject e = v.toObject();
        if (e.value(QStringLiteral("tipo")).toString() != QLatin1String("C"))
            continue;
        t.DataMovimento = lerData(e.value(QStringLiteral("dtOcorrencia")));
        t.DataBaixa = t.DataMovimento;
        t.DataCredito = lerData(e.value(QStringLiteral("dtCredito")));
        t.ValorPago = ValorJson(e.value(QStringLiteral("valor")));
    }
}

void rejeitar(const QJsonObject& o, TZUDaBoletoRetornoWS& r)
{
    TZUDaBoletoRejeicao& j = r.CriarRejeicaoLista();
    j.Codigo = TextoJson(o.value(QStringLiteral("code")));
    j.Mensagem = o.value(QStringLiteral("message")).toString();
}

} // namespace

bool TRetornoEnvio_Cresol::LerRetorno(TZUDaBoletoRetornoWS& r)
{
    r.JSONEnvio = FEnvWS;
    r.HTTPResultCode = HTTPResultCode;
    if (FRetWS.trimmed().isEmpty())
        return true;
    try {
        QString texto = FRetWS;
        if (texto.startsWith(QLatin1Char('['))) {
            const QJsonArray a = QJsonDocument::fromJson(texto.toUtf8()).array();
            if (a.size() > 1)
                throw EZUDaBoletoWSException(QStringLiteral("Retorno com mais de um título."));
            texto = QString::fromUtf8(QJsonDocument(a.first().toObject()).toJson(QJsonDocument::Compact));
        }
        r.JSON = texto;
        QJsonObject o;
        if (!LerObjetoJson(texto, o))
            return false;
        if (HTTPResultCode != 200) {
            rejeitar(o, r);
            return true;
        }
        if (r.ListaRejeicao().Count() > 0)
            return true;
        const TOperacao op = FZUDaBoleto.Configuracoes().WebService.Operacao;
        if (op == TOperacao::tpInclui) {
            identificacao(o, r);
            TZUDaBoletoTituloRet& t = r.DadosRet.TituloRet;
            t.EspecieDoc = TextoJson(o.value(QStringLiteral("idEspecie")));
            t.DataDocumento = lerData(o.value(QStringLiteral("dtDocumento")));
            t.ValorDesconto = ValorJson(o.value(QStringLiteral("valorDesconto")));
            t.NossoNumeroCorrespondente = r.DadosRet.IDBoleto.IDBoleto;
            // Later changes and write-offs address the title by this id.
            if (FZUDaTitulo)
                FZUDaTitulo->NossoNumeroCorrespondente = t.NossoNumeroCorrespondente;
        } else if (op == TOperacao::tpConsultaDetalhe && !TextoJson(o.value(QStringLiteral("id"))).isEmpty()) {
            lerTitulo(o, r);
            r.indicadorContinuidade = false;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TRetornoEnvio_Cresol::LerListaRetorno()
{
    TZUDaBoletoRetornoWS& primeiro = FZUDaBoleto.CriarRetornoWebNaLista();
    primeiro.HTTPResultCode = HTTPResultCode;
    if (FRetWS.trimmed().isEmpty())
        return true;
    try {
        QJsonObject o;
        if (!LerObjetoJson(FRetWS, o))
            return false;
        primeiro.JSON = FRetWS;
        switch (HTTPResultCode) {
        case 200: {
            if (o.contains(QStringLiteral("last")))
                primeiro.indicadorContinuidade = !o.value(QStringLiteral("last")).toBool();
            if (primeiro.indicadorContinuidade && o.contains(QStringLiteral("number")))
                primeiro.proximoIndice = o.value(QStringLiteral("number")).toInt() + 1;
            const QJsonArray conteudo = o.value(QStringLiteral("content")).toArray();
            if (conteudo.isEmpty()) {
                TZUDaBoletoRejeicao& j = primeiro.CriarRejeicaoLista();
                j.Codigo = QStringLiteral("00");
                j.Mensagem = QStringLiteral("Lista de retorno vazia!");
            }
            for (qsizetype i = 0; i < conteudo.size(); ++i) {
                TZUDaBoletoRetornoWS& r = RegistroDaLista(FZUDaBoleto, primeiro, i);
                r.indicadorContinuidade = primeiro.indicadorContinuidade;
                r.proximoIndice = primeiro.proximoIndice;
                const QJsonObject e = conteudo.at(i).toObject();
                lerTitulo(e, r);
                r.DadosRet.TituloRet.NossoNumeroCorrespondente = TextoJson(e.value(QStringLiteral("id")));
            }
            break;
        }
        case 207:
        case 400:
        case 406:
        case 500:
            rejeitar(o, primeiro);
            break;
        default:
            break;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace kiv::finance::boleto
