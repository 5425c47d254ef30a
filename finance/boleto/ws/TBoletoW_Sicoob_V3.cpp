#include "TBoletoW_Sicoob_V3.h"

#include "finance/boleto/TZUDaBoleto.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace kiv::finance::boleto {

using platform::Decimal;
using T = TZUDaTipoOcorrencia;

namespace {

const QString kOrdemConsulta = QStringLiteral("Para sicoob seguir a ordem para o processo de consulta em lista");

// The movement step of the filter: the file identifier (low 32 bits) and the request code.
std::pair<qint32, int> passo(const TZUDaBoletoWSFiltroConsulta& f)
{
    bool ok = false;
    const qint64 i = f.Identificador.trimmed().toLongLong(&ok);
    return {ok ? static_cast<qint32>(static_cast<quint32>(static_cast<quint64>(i) & 0xFFFFFFFFu)) : 0, f.NumeroProtocolo};
}

} // namespace

TBoletoW_Sicoob_V3::TBoletoW_Sicoob_V3(TBoletoWS& ABoletoWS) : TBoletoW_Sicoob(ABoletoWS) {}

bool TBoletoW_Sicoob_V3::Enviar()
{
    // The bank's rate limit: two titles, then a second's pause.
    FQuantidadeMaximoEnvioIntervalo = 2;
    FIntervaloEnvio = 1000;
    return TBoletoW_Sicoob::Enviar();
}

void TBoletoW_Sicoob_V3::DefinirURL()
{
    const QString base = QStringLiteral("/cobranca-bancaria/") + Versao();
    FPURL->URLProducao = QLatin1String(sicoob::kHostApi) + base;
    FPURL->URLHomologacao = QLatin1String(sicoob::kHostSandbox) + QStringLiteral("/sicoob/sandbox") + base;
    const QString cliente = SoDigitos(Boleto().Cedente().CodigoCedente);
    const TOperacao op = Operacao();
    if (op == TOperacao::tpConsulta) {
        const auto [i, p] = passo(Boleto().Configuracoes().WebService.Filtro);
        if (i == 0 && p == 0) {
            FMetodoHTTP = TMetodoHTTP::htPOST;
            FPURL->SetPathURI(QStringLiteral("/boletos/movimentacoes"));
        } else if (i == 0 && p > 0) {
            FMetodoHTTP = TMetodoHTTP::htGET;
            FPURL->SetPathURI(QStringLiteral("/boletos/movimentacoes"),
                              {{QStringLiteral("numeroCliente"), cliente}, {QStringLiteral("codigoSolicitacao"), QString::number(p)}});
        } else if (i > 0 && p > 0) {
            FMetodoHTTP = TMetodoHTTP::htGET;
            FPURL->SetPathURI(QStringLiteral("/boletos/movimentacoes/download"),
                              {{QStringLiteral("numeroCliente"), cliente},
                               {QStringLiteral("codigoSolicitacao"), QString::number(p)},
                               {QStringLiteral("idArquivo"), QString::number(i)}});
        } else {
            throw EZUDaBoletoWSException(kOrdemConsulta);
        }
        return;
    }
    if (!FTitulo)
        return;
    const QString n = QStringLiteral("/boletos/") + sicoob::NossoNumeroConsulta(Boleto(), *FTitulo);
    switch (op) {
    case TOperacao::tpInclui:
        FPURL->SetPathURI(QStringLiteral("/boletos"));
        break;
    case TOperacao::tpBaixa:
        FPURL->SetPathURI(n + QStringLiteral("/baixar"));
        break;
    case TOperacao::tpConsultaDetalhe:
        FPURL->SetPathURI(QStringLiteral("/boletos"),
                          {{QStringLiteral("numeroCliente"), cliente},
                           {QStringLiteral("codigoModalidade"), QStringLiteral("1")},
                           {QStringLiteral("nossoNumero"), sicoob::NossoNumeroConsulta(Boleto(), *FTitulo)}});
        break;
    case TOperacao::tpAltera:
        switch (FTitulo->OcorrenciaOriginal.Tipo) {
        case T::toRemessaBaixar:
            FPURL->SetPathURI(n + QStringLiteral("/baixar"));
            break;
        case T::toRemessaProtestar:
        case T::toRemessaSustarProtesto:
            FPURL->SetPathURI(n + QStringLiteral("/protestos"));
            break;
        case T::toRemessaExcluirNegativacaoSerasaBaixar:
        case T::toRemessaPedidoNegativacao:
        case T::toRemessaExcluirNegativacaoBaixar:
            FPURL->SetPathURI(n + QStringLiteral("/negativacoes"));
            break;
        default:
            FPURL->SetPathURI(n);
            break;
        }
        break;
    default:
        break;
    }
}

void TBoletoW_Sicoob_V3::GerarDados()
{
    const TOperacao op = IniciarDados();
    const TZUDaCedente& c = Boleto().Cedente();
    auto chaves = [&c] {
        TBoletoWSJsonObjeto o;
        o.Add(QStringLiteral("numeroCliente"), sicoob::Inteiro(c.CodigoCedente, 0));
        o.Add(QStringLiteral("codigoModalidade"), sicoob::Inteiro(c.Modalidade, 1));
        return o;
    };
    FPDadosMsg.clear();
    if (op == TOperacao::tpConsulta) {
        const TZUDaBoletoWSFiltroConsulta& f = Boleto().Configuracoes().WebService.Filtro;
        const auto [i, p] = passo(f);
        if (i != 0 || p != 0)
            return;
        TBoletoWSJsonObjeto o;
        o.Add(QStringLiteral("numeroCliente"), sicoob::Inteiro(c.CodigoCedente, 0));
        using S = TZUDaIndicadorSituacaoBoleto;
        switch (f.indicadorSituacao) {
        case S::isbAberto:
            o.Add(QStringLiteral("tipoMovimento"), f.boletoVencido == TZUDaIndicadorBoletoVencido::ibvNao   ? 3
                                                   : f.boletoVencido == TZUDaIndicadorBoletoVencido::ibvSim ? 4
                                                                                                            : 1);
            break;
        case S::isbBaixado:
            o.Add(QStringLiteral("tipoMovimento"), 5);
            break;
        case S::isbCancelado:
            o.Add(QStringLiteral("tipoMovimento"), 6);
            break;
        case S::isbNenhum:
            break;
        }
        o.Add(QStringLiteral("dataInicial"), sicoob::Data(f.dataMovimento.DataInicio, true));
        o.Add(QStringLiteral("dataFinal"), sicoob::Data(f.dataMovimento.DataFinal, true));
        FPDadosMsg = o.toString();
        return;
    }
    if (!FTitulo)
        return;
    TZUDaTitulo& t = *FTitulo;
    switch (op) {
    case TOperacao::tpInclui:
        FMetodoHTTP = TMetodoHTTP::htPOST;
        FPDadosMsg = sicoob::Inclusao(Boleto(), t, true).toString();
        return;
    case TOperacao::tpBaixa:
        FMetodoHTTP = TMetodoHTTP::htPOST;
        FPDadosMsg = chaves().toString();
        return;
    case TOperacao::tpConsultaDetalhe:
        FMetodoHTTP = TMetodoHTTP::htGET;
        return;
    default:
        break;
    }
    FMetodoHTTP = TMetodoHTTP::htPATCH;
    TBoletoWSJsonObjeto o = chaves();
    TBoletoWSJsonObjeto dentro;
    switch (t.OcorrenciaOriginal.Tipo) {
    case T::toRemessaBaixar:
    case T::toRemessaProtestar:
    case T::toRemessaPedidoNegativacao:
        FMetodoHTTP = TMetodoHTTP::htPOST;
        break;
    case T::toRemessaExcluirNegativacaoSerasaBaixar:
        FMetodoHTTP = TMetodoHTTP::htDELETE;
        break;
    case T::toRemessaConcederAbatimento:
    case T::toRemessaCancelarAbatimento:
    case T::toRemessaAlterarValorAbatimento:
        dentro.Add(QStringLiteral("valorAbatimento"), t.ValorAbatimento);
        o.Add(QStringLiteral("abatimento"), dentro);
        break;
    case T::toRemessaConcederDesconto:
    case T::toRemessaAlterarDesconto:
        if (!t.DataDesconto.isValid()) {
            dentro.Add(QStringLiteral("tipoDesconto"), 0);
        } else if (t.TipoDesconto == TZUDaTipoDesconto::tdValorFixoAteDataInformada
                   || t.TipoDesconto == TZUDaTipoDesconto::tdPercentualAteDataInformada) {
            dentro.Add(QStringLiteral("tipoDesconto"), int(t.TipoDesconto));
            dentro.Add(QStringLiteral("dataPrimeiroDesconto"), sicoob::Data(t.DataDesconto, true));
            dentro.Add(QStringLiteral("valorPrimeiroDesconto"), t.ValorDesconto);
        }
        if (t.DataDesconto2.isValid()) {
            dentro.Add(QStringLiteral("dataSegundoDesconto"), sicoob::Data(t.DataDesconto2, true));
            dentro.Add(QStringLiteral("valorSegundoDesconto"), t.ValorDesconto2);
        }
        if (t.DataDesconto3.isValid()) {
            dentro.Add(QStringLiteral("dataTerceiroDesconto"), sicoob::Data(t.DataDesconto3, true));
            dentro.Add(QStringLiteral("valorTerceiroDesconto"), t.ValorDesconto3);
        }
        o.Add(QStringLiteral("desconto"), dentro);
        break;
    case T::toRemessaAlterarVencimento:
        if (t.Vencimento().isValid()) {
            dentro.Add(QStringLiteral("dataVencimento"), sicoob::Data(t.Vencimento(), true));
            o.Add(QStringLiteral("prorrogacaoVencimento"), dentro);
        }
        break;
    case T::toRemessaAlterarSeuNumero:
        dentro.Add(QStringLiteral("seuNumero"), sicoob::SeuNumero(Boleto(), t));
        dentro.Add(QStringLiteral("identificacaoBoletoEmpresa"), sicoob::IdentificacaoEmpresa(Boleto(), t));
        o.Add(QStringLiteral("seuNumero"), dentro);
        break;
    case T::toRemessaCobrarJurosMora:
    case T::toRemessaAlterarJurosMora:
        sicoob::GerarJuros(dentro, t, true);
        o.Add(QStringLiteral("jurosMora"), dentro);
        break;
    case T::toRemessaAlterarMulta:
        sicoob::GerarMulta(dentro, t, true);
        o.Add(QStringLiteral("multa"), dentro);
        break;
    default:
        break;
    }
    FPDadosMsg = o.toString();
}

bool TRetornoEnvio_Sicoob_V3::LerRetorno(TZUDaBoletoRetornoWS& retorno)
{
    const TOperacao op = FZUDaBoleto.Configuracoes().WebService.Operacao;
    if (FZUDaTitulo)
        retorno.DadosRet.IDBoleto.NossoNum = FZUDaTitulo->NossoNumero;
    const bool resultado = sicoob::IniciarLeitura(*this, retorno, op);
    if (FRetWS.trimmed().isEmpty())
        return resultado;
    QJsonParseError erro{};
    const QJsonDocument doc = QJsonDocument::fromJson(FRetWS.toUtf8(), &erro);
    if (erro.error != QJsonParseError::NoError || !doc.isObject()) {
        // What the bank said stays readable for the user.
        retorno.CriarRejeicaoLista().Mensagem = FRetWS;
        return false;
    }
    retorno.JSON = FRetWS;
    const QJsonObject o = doc.object();
    sicoob::RejeicoesMensagens(o, retorno);
    if (retorno.ListaRejeicao().Count() > 0)
        return resultado;
    if (op == TOperacao::tpInclui || op == TOperacao::tpConsultaDetalhe)
        sicoob::LerBoleto(o.value(QStringLiteral("resultado")).toObject(), retorno, FZUDaTitulo,
                          op == TOperacao::tpConsultaDetalhe, true);
    return resultado;
}

bool TRetornoEnvio_Sicoob_V3::LerListaRetorno()
{
    const TOperacao op = FZUDaBoleto.Configuracoes().WebService.Operacao;
    TZUDaBoletoRetornoWS& primeiro = FZUDaBoleto.CriarRetornoWebNaLista();
    primeiro.HTTPResultCode = HTTPResultCode;
    primeiro.JSONEnvio = FEnvWS;
    primeiro.Header.Operacao = op;
    if (FZUDaTitulo)
        primeiro.DadosRet.IDBoleto.NossoNum = FZUDaTitulo->NossoNumero;
    if (FRetWS.trimmed().isEmpty())
        return true;
    QJsonParseError erro{};
    const QJsonObject o = QJsonDocument::fromJson(FRetWS.toUtf8(), &erro).object();
    if (erro.error != QJsonParseError::NoError)
        throw EZUDaBoletoWSException(erro.errorString());
    primeiro.JSON = FRetWS;
    const QJsonObject resultado = o.value(QStringLiteral("resultado")).toObject();
    if (HTTPResultCode >= 400) {
        sicoob::RejeicoesLista(o, primeiro);
    } else if (HTTPResultCode >= 200) {
        primeiro.MsgRetorno = resultado.value(QStringLiteral("mensagem")).toString();
        if (resultado.contains(QStringLiteral("quantidadeArquivo")))
            primeiro.MsgRetorno += QStringLiteral("-Quantidade de arquivos :")
                                   + sicoob::Texto(resultado.value(QStringLiteral("quantidadeArquivo")));
    }
    if (primeiro.ListaRejeicao().Count() > 0 || op != TOperacao::tpConsulta)
        return true;
    const auto [i, p] = passo(FZUDaBoleto.Configuracoes().WebService.Filtro);
    if (i == 0 && p == 0) {
        primeiro.DadosRet.TituloRet.NossoNumeroCorrespondente = sicoob::Texto(resultado.value(QStringLiteral("codigoSolicitacao")));
    } else if (i == 0 && p > 0) {
        bool usarPrimeiro = true;
        for (const QJsonValue& v : resultado.value(QStringLiteral("idArquivos")).toArray()) {
            TZUDaBoletoRetornoWS& r = usarPrimeiro ? primeiro : FZUDaBoleto.CriarRetornoWebNaLista();
            usarPrimeiro = false;
            r.Header.Operacao = op;
            r.DadosRet.TituloRet.NossoNumeroCorrespondente = sicoob::Texto(v);
        }
    } else if (i > 0 && p > 0) {
        return lerMovimentos(primeiro, resultado);
    }
    return true;
}

bool TRetornoEnvio_Sicoob_V3::lerMovimentos(TZUDaBoletoRetornoWS& primeiro, const QJsonObject& resultado)
{
    const QString arquivo = resultado.value(QStringLiteral("arquivo")).toString();
    if (arquivo.isEmpty())
        return true;
    const QByteArray zipado = QByteArray::fromBase64(arquivo.toLatin1());
    // Inflated at most to the size of a reply; a larger file is refused, not read.
    const QByteArray bytes = DescomprimirResposta(zipado, TBoletoWSHttp::kMaxResposta);
    const bool comprimido = zipado.startsWith("PK\x03\x04") || zipado.startsWith("\x1f\x8b")
                            || (zipado.size() > 1 && static_cast<unsigned char>(zipado.at(0)) == 0x78);
    if (bytes == zipado && comprimido)
        return false;
    QJsonParseError erro{};
    const QJsonDocument doc = QJsonDocument::fromJson(TextoDaResposta(bytes).toUtf8(), &erro);
    if (erro.error != QJsonParseError::NoError || !doc.isArray())
        return false;
    static const QHash<QString, QString> siglas{
        {QStringLiteral("LIQUI"), QStringLiteral("LIQUIDADO")}, {QStringLiteral("ENTR"), QStringLiteral("EM ABERTO")},
        {QStringLiteral("PROR"), QStringLiteral("PRORROGADO")}, {QStringLiteral("AVENC"), QStringLiteral("A VENCER")},
        {QStringLiteral("VENC"), QStringLiteral("VENCIDO")},     {QStringLiteral("BAIX"), QStringLiteral("BAIXADO")}};
    bool usarPrimeiro = true;
    for (const QJsonValue& v : doc.array()) {
        const QJsonObject m = v.toObject();
        TZUDaBoletoRetornoWS& r = usarPrimeiro ? primeiro : FZUDaBoleto.CriarRetornoWebNaLista();
        usarPrimeiro = false;
        auto s = [&m](const char* k) { return sicoob::Texto(m.value(QLatin1String(k))); };
        auto d = [&m](const char* k) { return sicoob::TextoParaData(m.value(QLatin1String(k)).toString()); };
        auto val = [&m](const char* k) { return sicoob::Valor(m.value(QLatin1String(k))); };
        TZUDaBoletoTituloRet& t = r.DadosRet.TituloRet;
        r.Header.Operacao = TOperacao::tpConsulta;
        r.Header.setContaCorrente(s("numeroContaCorrente"));
        if (m.contains(QStringLiteral("codigoBarras"))) {
            r.DadosRet.IDBoleto.CodBarras = t.CodBarras = s("codigoBarras");
            r.indicadorContinuidade = false;
        }
        t.Vencimento = d("dataVencimentoTitulo");
        t.DataRegistro = d("dataInicioMovimento");
        t.ValorDocumento = val("valorTitulo");
        t.ValorPago = val("valorLiquido");
        t.ValorMoraJuros = val("valorMora");
        t.ValorOutrasDespesas = val("valorTarifaMovimento");
        t.ValorDesconto = val("valorDesconto");
        t.ValorAbatimento = val("valorAbatimento");
        t.SeuNumero = s("seuNumero");
        r.DadosRet.IDBoleto.NossoNum = t.NossoNumero = s("numeroTitulo");
        t.DataMovimento = t.DataBaixa = d("dataLiquidacao");
        t.DataCredito = d("dataPrevisaoCredito");
        t.EMV = s("qrCode");
        const QString sigla = s("siglaMovimento");
        if (siglas.contains(sigla))
            t.EstadoTituloCobranca = siglas.value(sigla);
        if (sigla == QLatin1String("LIQUI") || sigla == QLatin1String("BAIX"))
            t.CodigoEstadoTituloCobranca = s("tipoOpFinanceira");
    }
    return true;
}

} // namespace kiv::finance::boleto
