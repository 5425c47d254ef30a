#include "TBoletoW_BancoBrasil_API.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TZUDaBancoBrasil.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kiv::finance::boleto {

using platform::Decimal;

namespace {

QString data(const QDate& d) { return d.isValid() ? d.toString(Qt::ISODate) : QString(); }

QDate leData(const QJsonValue& v) { return QDate::fromString(v.toString(), Qt::ISODate); }

Decimal leValor(const QJsonValue& v)
{
    const QString texto = v.isDouble() ? QString::number(v.toDouble(), 'f', 2) : v.toString();
    const auto d = Decimal::tryParse(texto);
    return d ? *d : Decimal();
}

QString texto(const QJsonValue& v) { return v.isDouble() ? QString::number(v.toDouble(), 'f', 0) : v.toString(); }

QString valor2(const Decimal& d) { return d.toFixed(2, QLatin1Char('.'), platform::RoundingMode::HalfEven); }

QString nossoNumeroAPI(const TZUDaBoleto& boleto, const TZUDaTitulo& titulo)
{
    if (const auto* bb = dynamic_cast<const TZUDaBancoBrasil*>(&boleto.Banco().BancoClass()))
        return bb->MontarNossoNumeroCompleto(titulo).trimmed();
    return titulo.NossoNumero;
}

// The bank's complaints: a list "erros" of fields, codes and messages.
void lerErros(const QJsonObject& o, TZUDaBoletoRetornoWS& retorno, TRetornoEnvioClass& leitor)
{
    const QJsonArray erros = o.value(QStringLiteral("erros")).toArray();
    for (const QJsonValue& v : erros) {
        const QJsonObject e = v.toObject();
        TZUDaBoletoRejeicao& r = retorno.CriarRejeicaoLista();
        r.Campo = e.value(QStringLiteral("campo")).toString();
        r.Codigo = texto(e.value(QStringLiteral("codigo")));
        r.Versao = texto(e.value(QStringLiteral("versao")));
        r.Mensagem = e.value(QStringLiteral("mensagem")).toString();
        r.Ocorrencia = e.value(QStringLiteral("ocorrencia")).toString();
        r.Valor = texto(e.value(QStringLiteral("valor")));
        if (leitor.Msg.isEmpty()) {
            leitor.CodRetorno = r.Codigo.toInt();
            leitor.Msg = r.Mensagem;
        }
    }
}

} // namespace

TBoletoW_BancoBrasil_API::TBoletoW_BancoBrasil_API(TBoletoWS& ABoletoWS) : TBoletoWSREST(ABoletoWS)
{
    FOAuth->URL().URLProducao = QStringLiteral("https://oauth.bb.com.br");
    FOAuth->URL().URLHomologacao = QStringLiteral("https://oauth.hm.bb.com.br");
    FOAuth->URL().URLSandBox = FOAuth->URL().URLHomologacao;
    FOAuth->URL().SetPathURI(QStringLiteral("/oauth/token"));
}

void TBoletoW_BancoBrasil_API::MontarParamsOAuth()
{
    ConfigurarCertificadoHTTP();
    // The scope only when the account has one.
    TBoletoWSPares pares{{QStringLiteral("grant_type"), FOAuth->GrantType()}};
    const QString scope = Boleto().Cedente().CedenteWS.Scope.trimmed();
    if (!scope.isEmpty())
        pares.append({QStringLiteral("scope"), scope});
    FParamsOAuth = FormularioCodificado(pares);
}

void TBoletoW_BancoBrasil_API::DefinirAutorizacao()
{
    FPAuthorization = AutorizacaoBearer();
    const QString chave = Boleto().Cedente().CedenteWS.KeyUser.trimmed();
    FPKeyUser = chave.isEmpty() ? QString() : QStringLiteral("X-Developer-Application-Key: ") + chave;
    FPIdentificador = Operacao() == TOperacao::tpInclui && FTitulo
                          ? QStringLiteral("X-Idempotency-Key: ") + QString::fromUtf8(ChaveIdempotencia(*FTitulo))
                          : QString();
}

void TBoletoW_BancoBrasil_API::DefinirURL()
{
    FPURL->URLProducao = QStringLiteral("https://api.bb.com.br/cobrancas/v2");
    FPURL->URLHomologacao = QStringLiteral("https://api.hm.bb.com.br/cobrancas/v2");
    FPURL->URLSandBox = FPURL->URLHomologacao;
    if (Operacao() == TOperacao::tpInclui) {
        FMetodoHTTP = TMetodoHTTP::htPOST;
        FPURL->SetPathURI(QStringLiteral("/boletos"));
        return;
    }
    if (Operacao() != TOperacao::tpConsulta)
        throw EZUDaBoletoWSException(OperacaoNaoImplementada(ClassName(), Operacao()));
    const TZUDaBoletoWSFiltroConsulta& f = Boleto().Configuracoes().WebService.Filtro;
    FMetodoHTTP = TMetodoHTTP::htGET;
    FPURL->SetPathURI(
        QStringLiteral("/boletos"),
        {{QStringLiteral("indicadorSituacao"),
          f.indicadorSituacao == TZUDaIndicadorSituacaoBoleto::isbBaixado ? QStringLiteral("B") : QStringLiteral("A")},
         {QStringLiteral("numeroConvenio"), Boleto().Cedente().Convenio.trimmed()},
         {QStringLiteral("dataMovimentoInicial"), data(f.dataMovimento.DataInicio)},
         {QStringLiteral("dataMovimentoFinal"), data(f.dataMovimento.DataFinal)},
         {QStringLiteral("indice"), QString::number(static_cast<qint64>(f.indiceContinuidade))}});
}

void TBoletoW_BancoBrasil_API::DefinirTipoConteudo()
{
    FPContentType = Operacao() == TOperacao::tpInclui ? QStringLiteral("application/json") : QString();
}

void TBoletoW_BancoBrasil_API::GerarHeader() {}

void TBoletoW_BancoBrasil_API::GerarDados()
{
    if (Operacao() == TOperacao::tpInclui && FTitulo)
        FPDadosMsg = QString::fromUtf8(CorpoInclusao(*FTitulo));
}

QByteArray TBoletoW_BancoBrasil_API::CorpoInclusao(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = Boleto().Cedente();
    QJsonObject o;
    o.insert(QStringLiteral("numeroConvenio"), c.Convenio.trimmed());
    o.insert(QStringLiteral("numeroCarteira"), titulo.Carteira.trimmed());
    o.insert(QStringLiteral("numeroVariacaoCarteira"), c.Modalidade.trimmed());
    o.insert(QStringLiteral("dataEmissao"), data(titulo.DataDocumento));
    o.insert(QStringLiteral("dataVencimento"), data(titulo.Vencimento()));
    o.insert(QStringLiteral("valorOriginal"), valor2(titulo.ValorDocumento()));
    o.insert(QStringLiteral("codigoAceite"), titulo.Aceite == TZUDaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N"));
    o.insert(QStringLiteral("especie"), titulo.EspecieDoc.trimmed());
    o.insert(QStringLiteral("numeroTituloBeneficiario"), titulo.SeuNumero.trimmed());
    o.insert(QStringLiteral("numeroDocumento"), titulo.NumeroDocumento.trimmed());
    o.insert(QStringLiteral("nossoNumero"), nossoNumeroAPI(Boleto(), titulo));
    if (!titulo.Mensagem.isEmpty())
        o.insert(QStringLiteral("mensagem"), titulo.Mensagem.join(QLatin1Char(' ')));
    if (titulo.ValorMoraJuros > 0) {
        QJsonObject j;
        j.insert(QStringLiteral("valorDia"), valor2(Decimal::fromDouble(titulo.ValorMoraJuros)));
        j.insert(QStringLiteral("dataInicio"), data(titulo.DataMoraJuros.isValid() ? titulo.DataMoraJuros : titulo.Vencimento()));
        o.insert(QStringLiteral("juros"), j);
    }
    if (titulo.PercentualMulta > 0) {
        QJsonObject m;
        m.insert(QStringLiteral("percentual"), valor2(Decimal::fromDouble(titulo.PercentualMulta)));
        m.insert(QStringLiteral("dataInicio"), data(titulo.Vencimento().addDays(1)));
        o.insert(QStringLiteral("multa"), m);
    }
    if (titulo.DataProtesto().isValid())
        o.insert(QStringLiteral("dataProtesto"), data(titulo.DataProtesto()));
    if (titulo.DataNegativacao().isValid())
        o.insert(QStringLiteral("dataNegativacao"), data(titulo.DataNegativacao()));
    const TZUDaSacado& s = titulo.Sacado;
    QJsonObject p;
    p.insert(QStringLiteral("tipoInscricao"), s.Pessoa == TZUDaPessoa::pFisica ? 1 : 2);
    p.insert(QStringLiteral("numeroInscricao"), SoDigitos(s.CNPJCPF));
    p.insert(QStringLiteral("nome"), s.NomeSacado.trimmed());
    p.insert(QStringLiteral("endereco"), QString(s.Logradouro.trimmed() + QLatin1Char(' ') + s.Numero.trimmed()).trimmed());
    p.insert(QStringLiteral("bairro"), s.Bairro.trimmed());
    p.insert(QStringLiteral("cidade"), s.Cidade.trimmed());
    p.insert(QStringLiteral("uf"), s.UF.trimmed());
    p.insert(QStringLiteral("cep"), SoDigitos(s.CEP));
    o.insert(QStringLiteral("pagador"), p);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

bool TRetornoEnvio_BancoBrasil_API::LerRetorno(TZUDaBoletoRetornoWS& retorno)
{
    const QByteArray corpo = FRetWS.toUtf8();
    const int status = HTTPResultCode;
    CodRetorno = 0;
    Msg.clear();
    retorno.HTTPResultCode = status;
    retorno.JSON = FRetWS;
    retorno.JSONEnvio = FEnvWS;
    const QJsonObject o = QJsonDocument::fromJson(corpo).object();
    lerErros(o, retorno, *this);
    if (status < 200 || status > 299) {
        if (retorno.ListaRejeicao().Count() == 0) {
            TZUDaBoletoRejeicao& r = retorno.CriarRejeicaoLista();
            r.Codigo = QString::number(status);
            r.Mensagem = o.value(QStringLiteral("mensagem")).toString();
            CodRetorno = status;
            Msg = r.Mensagem;
        }
        return true;
    }
    TZUDaBoletoTituloRet& t = retorno.DadosRet.TituloRet;
    TZUDaBoletoIDBoleto& id = retorno.DadosRet.IDBoleto;
    id.NossoNum = o.value(QStringLiteral("nossoNumero")).toString();
    id.CodBarras = o.value(QStringLiteral("codigoBarras")).toString();
    id.LinhaDig = o.value(QStringLiteral("linhaDigitavel")).toString();
    t.NossoNumero = id.NossoNum;
    t.CodBarras = id.CodBarras;
    t.LinhaDig = id.LinhaDig;
    const QJsonObject pix = o.value(QStringLiteral("qrCode")).toObject();
    t.EMV = pix.value(QStringLiteral("emv")).toString();
    t.UrlPix = pix.value(QStringLiteral("url")).toString();
    t.TxId = pix.value(QStringLiteral("txId")).toString();
    return true;
}

bool TRetornoEnvio_BancoBrasil_API::LerListaRetorno()
{
    TZUDaBoleto& boleto = FZUDaBoleto;
    const QByteArray corpo = FRetWS.toUtf8();
    const int status = HTTPResultCode;
    CodRetorno = 0;
    Msg.clear();
    const QJsonObject o = QJsonDocument::fromJson(corpo).object();
    if (status < 200 || status > 299) {
        TZUDaBoletoRetornoWS& r = boleto.CriarRetornoWebNaLista();
        r.HTTPResultCode = status;
        r.JSON = QString::fromUtf8(corpo);
        lerErros(o, r, *this);
        if (Msg.isEmpty()) {
            CodRetorno = status;
            Msg = QStringLiteral("HTTP %1").arg(status);
        }
        throw EZUDaBoleto(Msg);
    }
    const bool continua = o.value(QStringLiteral("indicadorContinuidade")).toString() == QLatin1String("S");
    const int proximo = o.value(QStringLiteral("proximoIndice")).toInt();
    const QJsonArray boletos = o.value(QStringLiteral("boletos")).toArray();
    for (const QJsonValue& v : boletos) {
        const QJsonObject b = v.toObject();
        TZUDaBoletoRetornoWS& r = boleto.CriarRetornoWebNaLista();
        r.HTTPResultCode = status;
        r.JSON = QString::fromUtf8(QJsonDocument(b).toJson(QJsonDocument::Compact));
        r.indicadorContinuidade = continua;
        r.proximoIndice = proximo;
        TZUDaBoletoTituloRet& t = r.DadosRet.TituloRet;
        t.NossoNumero = texto(b.value(QStringLiteral("nossoNumero")));
        t.SeuNumero = texto(b.value(QStringLiteral("seuNumero")));
        t.DataRegistro = leData(b.value(QStringLiteral("dataRegistro")));
        t.Vencimento = leData(b.value(QStringLiteral("dataVencimento")));
        t.DataCredito = leData(b.value(QStringLiteral("dataCredito")));
        t.DataMovimento = leData(b.value(QStringLiteral("dataMovimento")));
        t.ValorDocumento = leValor(b.value(QStringLiteral("valorOriginal")));
        t.ValorPago = leValor(b.value(QStringLiteral("valorPago")));
        t.ValorMoraJuros = leValor(b.value(QStringLiteral("valorJuros")));
        t.ValorMulta = leValor(b.value(QStringLiteral("valorMulta")));
        t.ValorOutrasDespesas = leValor(b.value(QStringLiteral("valorOutros")));
        t.ValorDesconto = leValor(b.value(QStringLiteral("valorDesconto")));
        t.NossoNumeroCorrespondente = texto(b.value(QStringLiteral("numeroCorrespondente")));
        t.Carteira = texto(b.value(QStringLiteral("carteira")));
        t.Modalidade = b.value(QStringLiteral("variacaoCarteira")).toInt();
        t.CodigoEstadoTituloCobranca = texto(b.value(QStringLiteral("codigoEstado")));
        t.EstadoTituloCobranca = b.value(QStringLiteral("estado")).toString();
        t.Contrato = texto(b.value(QStringLiteral("contrato")));
        t.EMV = b.value(QStringLiteral("emv")).toString();
        t.LinhaDig = b.value(QStringLiteral("linhaDigitavel")).toString();
    }
    return true;
}

} // namespace kiv::finance::boleto
