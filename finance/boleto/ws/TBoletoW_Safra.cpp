/*
 * Talks to Safra's collection gateway in JSON: the request half fetches a password-grant token and
 * then either posts one title or reads titles back with a GET, and the reply half turns the answer
 * into return records. The current operation and the presence of FTitulo decide address, HTTP
 * method and body, so DefinirURL and GerarDados have to agree. LerRetorno serves a single title
 * and LerListaRetorno a list; both put query elements through lerTitulo, and both stop at the
 * rejections when the bank reports any.
 */
#include "TBoletoW_Safra.h"

#include "finance/boleto/TZUDaBoleto.h"
#include "platform/text/Numbers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kiv::finance::boleto {

using platform::Decimal;

// ---- writer ----

namespace {

const QString kBase = QStringLiteral("/gateway/cobrancas/v1");

// A date of zero is the first day of the date system, as the bank has always received it.
QString dataSafra(const QDate& d) { return (d.isValid() ? d : QDate(1899, 12, 30)).toString(Qt::ISODate); }

} // namespace

// Sets up just the token side. The collection addresses are put into FPURL by DefinirURL, so a
// change of host has to be made in both places.
TBoletoW_Safra::TBoletoW_Safra(TBoletoWS& ABoletoWS) : TBoletoWSREST(ABoletoWS)
{
    FPAccept = QStringLiteral("application/json");
    FOAuth->URL().URLProducao = QStringLiteral("https://api.safra.com.br");
    FOAuth->URL().URLHomologacao = QStringLiteral("https://api-hml.safra.com.br");
    FOAuth->URL().SetPathURI(QStringLiteral("/gateway/v1/oauth2/token"));
}

void TBoletoW_Safra::ObterTokenOAuth(QString& AToken)
{
    FOAuth->Payload = true;
    TBoletoWSREST::ObterTokenOAuth(AToken);
}

// This grant needs the client id, the API user and the client secret, which travels as the
// password. A blank user, or one of spaces only, stops here with an exception before any form is
// built.
void TBoletoW_Safra::MontarParamsOAuth()
{
    const TZUDaCedenteWS& c = Boleto().Cedente().CedenteWS;
    if (c.KeyUser.trimmed().isEmpty())
        throw EZUDaBoletoWSException(QStringLiteral("Usuário da API (KeyUser) não informado"));
    // Encoded, so a password holding "&" or "=" stays one value.
    FParamsOAuth = FormularioCodificado({{QStringLiteral("client_id"), FOAuth->ClientID()},
                                         {QStringLiteral("username"), c.KeyUser},
                                         {QStringLiteral("password"), FOAuth->ClientSecret()}})
                   + QStringLiteral("&refresh_token=&grant_type=password");
}

void TBoletoW_Safra::DefinirAutorizacao()
{
    FPAuthorization = AutorizacaoBearer();
    // A correlation id of its own for every request.
    FPIdentificador = QStringLiteral("Safra-Correlation-ID: ") + NovoIdRequisicao();
}

void TBoletoW_Safra::DefinirTipoConteudo() { FPContentType = QStringLiteral("application/json"); }

// Registration posts to the bare path. The other operations query the same path and tell their
// scope by parameters: branch and account alone, or these with the bank's number and the client's
// own number of one title.
void TBoletoW_Safra::DefinirURL()
{
    FPURL->URLProducao = QStringLiteral("https://api.safra.com.br") + kBase;
    FPURL->URLHomologacao = QStringLiteral("https://api-hml.safra.com.br") + kBase;
    if (Operacao() == TOperacao::tpInclui) {
        FPURL->SetPathURI(QStringLiteral("/boletos"));
        return;
    }
    const TZUDaCedente& c = Boleto().Cedente();
    if (!FTitulo) {
        // The whole list: both keys, even empty.
        FPURL->SetPathURI(QStringLiteral("/boletos?agencia=&conta="));
        return;
    }
    FPURL->SetPathURI(QStringLiteral("/boletos"), {{QStringLiteral("agencia"), c.Agencia()},
                                                   {QStringLiteral("conta"), c.Conta()},
                                                   {QStringLiteral("numero"), FTitulo->GetNossoNumero()},
                                                   {QStringLiteral("numeroCliente"), FTitulo->SeuNumero}});
}

void TBoletoW_Safra::GerarHeader()
{
    DefinirTipoConteudo();
    if (FTitulo)
        FPKeyUser.clear();
}

void TBoletoW_Safra::GerarDados()
{
    switch (Operacao()) {
    case TOperacao::tpInclui:
        FMetodoHTTP = TMetodoHTTP::htPOST;
        FPDadosMsg = CorpoInclusao();
        break;
    case TOperacao::tpConsulta:
    case TOperacao::tpConsultaDetalhe:  // the lookup of a registration whose answer was lost
        FMetodoHTTP = TMetodoHTTP::htGET;
        // Emptied so that nothing left from an earlier registration goes out with the GET.
        FPDadosMsg.clear();
        break;
    default:
        throw EZUDaBoletoWSException(OperacaoNaoImplementada(ClassName(), Operacao()));
    }
}

// Builds the registration from the inside out: the title first, then its optional discount and
// fine groups, then payer and message, and last the branch and account around them.
QString TBoletoW_Safra::CorpoInclusao()
{
    if (!FTitulo)
        throw EZUDaBoletoWSException(QStringLiteral("Nenhum título informado para registro"));
    TZUDaTitulo& t = *FTitulo;
    const TZUDaCedente& c = Boleto().Cedente();
    const bool producao = FDFeSSL->Ambiente == TTipoAmbienteWS::tawsProducao;
    // The check digit joins the account number in production only: account 1234 with digit 5 goes
    // out as 12345 there and as 1234 in the other environments.
    QString textoConta = platform::wholeNumberText(c.Conta());
    if (producao)
        textoConta += c.ContaDigito;

    TBoletoWSJsonObjeto doc;
    // Texts are cut to fixed lengths before they go out; a SeuNumero of PEDIDO-00012, for example,
    // becomes PEDIDO-000.
    doc.Add(QStringLiteral("numero"), SoDigitos(Boleto().Banco().BancoClass().MontarCampoNossoNumero(t)).left(15))
        .Add(QStringLiteral("numeroCliente"), t.SeuNumero.left(10))
        .Add(QStringLiteral("diasDevolucao"), 90)
        .Add(QStringLiteral("especie"), QStringLiteral("01"))
        .Add(QStringLiteral("dataVencimento"), dataSafra(t.Vencimento()))
        .Add(QStringLiteral("valor"), t.ValorDocumento())
        .Add(QStringLiteral("codigoMoeda"), 9)
        .Add(QStringLiteral("quantidadeDiasProtesto"), t.DiasDeProtesto())
        .Add(QStringLiteral("campoLivre"), QString())
        .Add(QStringLiteral("fidc"), 0)
        .Add(QStringLiteral("danfe"), QString())
        .Add(QStringLiteral("valorAbatimento"), t.ValorAbatimento);

    // The group appears only when the three amounts add up to more than zero. Inside it a discount
    // counts when its date is valid, whatever its amount, so a dated discount of zero is sent and
    // an undated one is left out.
    if (t.ValorDesconto + t.ValorDesconto2 + t.ValorDesconto3 > Decimal()) {
        TBoletoWSJsonObjeto d;
        const struct {
            const char* sufixo;
            QDate data;
            Decimal valor;
        } descontos[] = {{"", t.DataDesconto, t.ValorDesconto},
                         {"2", t.DataDesconto2, t.ValorDesconto2},
                         {"3", t.DataDesconto3, t.ValorDesconto3}};
        for (const auto& x : descontos)
            if (x.data.isValid()) {
                d.Add(QStringLiteral("data") + QLatin1String(x.sufixo), dataSafra(x.data));
                d.Add(QStringLiteral("valor") + QLatin1String(x.sufixo), x.valor.round(2, platform::RoundingMode::HalfEven));
            }
        // The key as the bank reads it, with its trailing blank.
        d.Add(QStringLiteral("tipoDesconto "), 1);
        doc.Add(QStringLiteral("desconto"), d);
    }

    if (t.PercentualMulta + t.ValorMoraJuros > 0) {
        TBoletoWSJsonObjeto m;
        if (t.PercentualMulta > 0) {
            Decimal taxa = t.PercentualMulta;
            if (t.MultaValorFixo) {
                // The fine is an amount: as a rate of the title's value.
                if (t.ValorDocumento().isZero())
                    throw EZUDaBoletoWSException(QStringLiteral("Multa em valor fixo exige o valor do documento"));
                // A fine of 10.00 on a title of 300.00 gives 1000 / 300 = 3.3333333333, sent as
                // 3.33. The check above keeps a title without a value from reaching the division.
                taxa = Decimal::divide(taxa * Decimal(100), t.ValorDocumento(), 10).round(2, platform::RoundingMode::HalfEven);
            }
            m.Add(QStringLiteral("dataMulta"), dataSafra(t.DataMulta)).Add(QStringLiteral("taxaMulta"), taxa);
        }
        // The interest fields go out even when only the fine opened the group; the rate is then
        // zero, and a missing interest date becomes 1899-12-30 through dataSafra.
        m.Add(QStringLiteral("dataJuros"), dataSafra(t.DataMoraJuros))
            .Add(QStringLiteral("taxaJuros"), t.ValorMoraJuros);
        doc.Add(QStringLiteral("multa"), m);
    }

    const TZUDaSacado& s = t.Sacado;
    // Letters stay in the document, as a CNPJ may contain them. Exactly 11 characters make the
    // payer a person (F); another length, an empty document included, makes it a company (J).
    const QString documento = LetrasEDigitos(s.CNPJCPF);
    TBoletoWSJsonObjeto endereco;
    // Street, number and complement are joined first and cut to 40 afterwards, so a long street
    // pushes out the complement and then the number. An empty complement leaves the last comma in
    // place.
    endereco.Add(QStringLiteral("logradouro"), QString(s.Logradouro + QStringLiteral(", ") + s.Numero + QStringLiteral(", ") + s.Complemento).left(40))
        .Add(QStringLiteral("bairro"), s.Bairro.left(10))
        .Add(QStringLiteral("cidade"), s.Cidade.left(15))
        .Add(QStringLiteral("uf"), s.UF)
        .Add(QStringLiteral("cep"), SoDigitos(s.CEP));
    TBoletoWSJsonObjeto pagador;
    pagador.Add(QStringLiteral("nome"), s.NomeSacado.left(40))
        .Add(QStringLiteral("tipoPessoa"), documento.size() == 11 ? QStringLiteral("F") : QStringLiteral("J"))
        .Add(QStringLiteral("numeroDocumento"), documento)
        .Add(QStringLiteral("email"), s.Email.left(50))
        .Add(QStringLiteral("endereco"), endereco);
    doc.Add(QStringLiteral("pagador"), pagador);
    TBoletoWSJsonObjeto mensagem;
    mensagem.Add(QStringLiteral("posicao"), 1).Add(QStringLiteral("mensagem"), QString());
    doc.Add(QStringLiteral("mensagem"), mensagem);

    TBoletoWSJsonObjeto corpo;
    corpo.Add(QStringLiteral("agencia"), c.Agencia()).Add(QStringLiteral("conta"), textoConta).Add(QStringLiteral("documento"), doc);
    return corpo.toString();
}

// ---- reader ----

namespace {

// One element of a query reply into a return record.
void lerTitulo(const QJsonObject& e, TZUDaBoletoRetornoWS& r)
{
    // Barcode, typeable line and bank number are written both to the slip's identification and to
    // the title data; a change to one of them has to fill both places.
    TZUDaBoletoIDBoleto& id = r.DadosRet.IDBoleto;
    TZUDaBoletoTituloRet& t = r.DadosRet.TituloRet;
    id.CodBarras = e.value(QStringLiteral("codigoBarras")).toString();
    t.CodBarras = id.CodBarras;
    id.LinhaDig = e.value(QStringLiteral("linhaDigitavel")).toString();
    t.LinhaDig = id.LinhaDig;
    id.NossoNum = TextoJson(e.value(QStringLiteral("nossoNumero")));
    t.NossoNumero = id.NossoNum;
    // The content list is read without paging, so no record announces a further page.
    r.indicadorContinuidade = false;
    t.Vencimento = DataAnoMesDia(e.value(QStringLiteral("dataVencimento")).toString());
    t.ValorDocumento = ValorJson(e.value(QStringLiteral("valorNominal")));
    t.ValorAtual = t.ValorDocumento;
    t.ValorPago = ValorJson(e.value(QStringLiteral("valorTotalRecebimento")));
    t.ValorMoraJuros = ValorJson(e.value(QStringLiteral("mora")).toObject().value(QStringLiteral("valor")));
    t.PercentualMulta = ValorJson(e.value(QStringLiteral("multa")).toObject().value(QStringLiteral("taxa")));
    t.SeuNumero = TextoJson(e.value(QStringLiteral("seuNumero")));
    t.DataRegistro = DataAnoMesDia(e.value(QStringLiteral("dataEmissao")).toString());
    t.EstadoTituloCobranca = e.value(QStringLiteral("situacao")).toString();
    // The moment of the last status stands in for several dates: it becomes the movement and
    // credit date here and, for the closed statuses tested at the end, the write-off date too.
    t.DataMovimento = DataAnoMesDia(e.value(QStringLiteral("dataHoraSituacao")).toString());
    t.DataCredito = t.DataMovimento;
    const QJsonObject p = e.value(QStringLiteral("pagador")).toObject();
    t.Sacado.NomeSacado = p.value(QStringLiteral("nome")).toString();
    t.Sacado.Cidade = p.value(QStringLiteral("cidade")).toString();
    t.Sacado.UF = p.value(QStringLiteral("uf")).toString();
    t.Sacado.Bairro = p.value(QStringLiteral("bairro")).toString();
    t.Sacado.CEP = TextoJson(p.value(QStringLiteral("cep")));
    t.Sacado.Numero = TextoJson(p.value(QStringLiteral("numero")));
    t.Sacado.Logradouro = p.value(QStringLiteral("logradouro")).toString();
    t.Sacado.CNPJCPF = TextoJson(p.value(QStringLiteral("cpfCnpj")));
    const QString situacao = t.EstadoTituloCobranca;
    if (situacao == QLatin1String("CANCELADO") || situacao == QLatin1String("EXPIRADO") || situacao == QLatin1String("PAGO")) {
        t.ValorPago = t.ValorDocumento;
        t.DataBaixa = t.DataMovimento;
    }
}

void rejeicao(TZUDaBoletoRetornoWS& r, const QString& codigo, const QString& versao, const QString& mensagem)
{
    TZUDaBoletoRejeicao& j = r.CriarRejeicaoLista();
    j.Codigo = codigo;
    j.Versao = versao;
    j.Mensagem = mensagem;
}

} // namespace

// The result tells whether the answer could be read, not whether the bank accepted the title: a
// refusal returns true with its reasons in the rejection list. An empty answer also returns true,
// with just the status and the sent text recorded.
bool TRetornoEnvio_Safra::LerRetorno(TZUDaBoletoRetornoWS& r)
{
    r.JSONEnvio = FEnvWS;
    r.HTTPResultCode = HTTPResultCode;
    if (FRetWS.isEmpty())
        return true;
    QJsonObject o;
    if (!LerObjetoJson(FRetWS, o))
        return false;
    r.JSON = QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
    // Each status has its own error shape: 400 and 415 carry a list, 404 a single error with
    // Portuguese keys and 422 a single one with English keys. For the last two, an empty code adds
    // no rejection.
    switch (HTTPResultCode) {
    case 400:
    case 415:
        // One rejection per violation. The reason inválido for property cep with value 0 reads:
        // inválido de cep Valor :0.
        for (const QJsonValue& v : o.value(QStringLiteral("violacoes")).toArray()) {
            const QJsonObject e = v.toObject();
            rejeicao(r, TextoJson(e.value(QStringLiteral("codigo"))), e.value(QStringLiteral("parametro")).toString(),
                     e.value(QStringLiteral("razao")).toString() + QStringLiteral(" de ") + e.value(QStringLiteral("propriedade")).toString()
                         + QStringLiteral(" Valor :") + TextoJson(e.value(QStringLiteral("valor"))));
        }
        break;
    case 404:
        if (!TextoJson(o.value(QStringLiteral("codigo"))).isEmpty())
            rejeicao(r, TextoJson(o.value(QStringLiteral("codigo"))), o.value(QStringLiteral("parametro")).toString(),
                     o.value(QStringLiteral("mensagem")).toString());
        break;
    case 422:
        if (!TextoJson(o.value(QStringLiteral("code"))).isEmpty())
            rejeicao(r, TextoJson(o.value(QStringLiteral("code"))), QString(), o.value(QStringLiteral("message")).toString());
        break;
    default:
        break;
    }
    // A refusal ends the reading, so no title field is filled from an error body.
    if (r.ListaRejeicao().Count() > 0)
        return true;
    const TOperacao op = FZUDaBoleto.Configuracoes().WebService.Operacao;
    if (op == TOperacao::tpInclui && o.value(QStringLiteral("data")).isObject()) {
        const QJsonObject d = o.value(QStringLiteral("data")).toObject();
        TZUDaBoletoIDBoleto& id = r.DadosRet.IDBoleto;
        TZUDaBoletoTituloRet& t = r.DadosRet.TituloRet;
        id.CodBarras = d.value(QStringLiteral("codigoBarras")).toString();
        id.NossoNum = TextoJson(d.value(QStringLiteral("numero")));
        t.SeuNumero = TextoJson(d.value(QStringLiteral("numeroCliente")));
        t.CodBarras = id.CodBarras;
        t.LinhaDig = id.LinhaDig;
        t.NossoNumero = id.NossoNum;
    } else if (op == TOperacao::tpConsultaDetalhe) {
        // The lookup of one title: what the bank holds of it, when anything.
        const QJsonArray conteudo = o.value(QStringLiteral("content")).toArray();
        // An empty content list is a valid answer too: the method still returns true, and the
        // title fields stay untouched.
        if (!conteudo.isEmpty())
            lerTitulo(conteudo.first().toObject(), r);
    }
    return true;
}

// The first record exists before the answer is read, so the status, the sent text and a rejection
// have a place even when no title follows.
bool TRetornoEnvio_Safra::LerListaRetorno()
{
    TZUDaBoletoRetornoWS& primeiro = FZUDaBoleto.CriarRetornoWebNaLista();
    primeiro.HTTPResultCode = HTTPResultCode;
    primeiro.JSONEnvio = FEnvWS;
    if (FRetWS.isEmpty())
        return true;
    QJsonObject o;
    if (!LerObjetoJson(FRetWS, o))
        return false;
    primeiro.JSON = QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
    const QString codigo = TextoJson(o.value(QStringLiteral("codigo")));
    // For a list query, a 400 is read from the top-level codigo, unlike the violacoes list that
    // LerRetorno expects for the same status.
    if ((HTTPResultCode == 400 || HTTPResultCode == 404) && !codigo.isEmpty())
        rejeicao(primeiro, codigo, o.value(QStringLiteral("parametro")).toString(), o.value(QStringLiteral("mensagem")).toString());
    if (primeiro.ListaRejeicao().Count() > 0)
        return true;
    const QJsonArray conteudo = o.value(QStringLiteral("content")).toArray();
    for (qsizetype i = 0; i < conteudo.size(); ++i) {
        TZUDaBoletoRetornoWS& r = RegistroDaLista(FZUDaBoleto, primeiro, i);
        lerTitulo(conteudo.at(i).toObject(), r);
    }
    return true;
}

} // namespace kiv::finance::boleto
