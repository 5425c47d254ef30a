/*
 * Builds the HTTP requests for Banrisul's boleto collection API and reads its JSON replies back
 * into return objects. For the current operation, GerarDados picks the HTTP method and the body,
 * DefinirURL the address and GerarHeader the headers, so an operation has to be handled in both
 * switches to be usable. The writer works on the title in FTitulo, and the bank's key for it comes
 * from ChaveTitulo. On the reading side, LerRetorno fills one return from a single-title reply,
 * while LerListaRetorno fills one for each boleto of a list. Bank errors are stored as rejections
 * in the return, and the reader still answers true for them.
 */
#include "TBoletoW_Banrisul.h"

#include "TBoletoWSJson.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "platform/text/Numbers.h"

namespace kiv::finance::boleto {

using namespace wsjson;
using platform::Decimal;

namespace {

const QString kProducao = QStringLiteral("https://api.banrisul.com.br");
const QString kDesenvolvimento = QStringLiteral("https://api-dev.banrisul.com.br");
const QString kVersao503 = QStringLiteral("ERRO INTERNO BB");
const QString kOcorrencia503 = QStringLiteral("ERRO INTERNO nos servidores do Banco Banrisul.");

QString iso(const QDate& d) { return Data(d, QStringLiteral("yyyy-MM-dd")); }
// The list filter's dates go day first with dots, 5 March 2024 as "05.03.2024", unlike the
// year-first dates of the request body. An invalid QDate gives an empty string.
QString dmy(const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }
// Amounts and rates become text with a fixed number of decimals and a dot: 1234.5 with n = 2 gives
// "1234.50".
QString casas(const Decimal& d, int n) { return d.toFixed(n, QLatin1Char('.')); }

// Turns the title's document kind into the bank's two-digit code. The code is the abbreviation's
// position in the table, so "DM" at index 2 gives "02" and "RC" at index 17 gives "17".
QString especie(const QString& e)
{
    // The order is the mapping: inserting or moving an entry changes the code sent for those after
    // it. The empty string holds place 0 so that "CH" is 1.
    static const QStringList tabela{
        QString(),           QStringLiteral("CH"),  QStringLiteral("DM"),  QStringLiteral("DMI"), QStringLiteral("DS"),
        QStringLiteral("DSI"), QStringLiteral("DR"),  QStringLiteral("LC"),  QStringLiteral("NCC"), QStringLiteral("NCE"),
        QStringLiteral("NCI"), QStringLiteral("NCR"), QStringLiteral("NP"),  QStringLiteral("NPR"), QStringLiteral("TM"),
        QStringLiteral("TS"),  QStringLiteral("NS"),  QStringLiteral("RC"),  QStringLiteral("FAT"), QStringLiteral("ND"),
        QStringLiteral("AP"),  QStringLiteral("ME"),  QStringLiteral("PC")};
    qsizetype codigo = e.isEmpty() ? -1 : tabela.indexOf(e);
    // Text not found in the table is taken as a code already in digits, so "4" and "04" both give
    // "04".
    if (codigo < 1)
        codigo = platform::intOrZero(e);
    return QString::number(codigo).rightJustified(2, QLatin1Char('0'), true);
}

// "YYYY-MM-DD" by its positions; anything else is no date.
QDate lerData(const J& o, const char* nome)
{
    // The separators are not checked. Missing or non-numeric parts turn into 0, and a QDate with
    // month or day 0 is invalid, so an absent field leaves an invalid date.
    const QString s = Texto(o, nome);
    return QDate(s.mid(0, 4).toInt(), s.mid(5, 2).toInt(), s.mid(8, 2).toInt());
}

QString estado(const QString& codigo)
{
    static const QHash<QString, QString> tabela{
        {QStringLiteral("A"), QStringLiteral("ATIVO")},
        {QStringLiteral("B"), QStringLiteral("BAIXADO POR PAGAMENTO")},
        {QStringLiteral("D"), QStringLiteral("BAIXADO POR DEVOLUÇÃO")},
        {QStringLiteral("L"), QStringLiteral("LIQUIDADO")},
        {QStringLiteral("R"), QStringLiteral("REEMBOLSADO")},
        {QStringLiteral("T"), QStringLiteral("TRANSFERIDO PARA CL")},
        {QStringLiteral("P"), QStringLiteral("PROTESTADO")},
    };
    // A letter outside the table gives an empty description; the letter itself is still kept by
    // situacao.
    return tabela.value(codigo);
}

// Appends one rejection per element and adds nothing when the member is not an array. Since it
// only appends, LerListaRetorno can run it on two members in turn.
void ocorrencias(TZUDaBoletoRetornoWS& r, const J& lista)
{
    if (!lista.is_array())
        return;
    for (const J& e : lista) {
        TZUDaBoletoRejeicao& j = r.CriarRejeicaoLista();
        j.Codigo = Texto(e, "codigo");
        j.Mensagem = Texto(e, "mensagem");
        j.Ocorrencia = Texto(e, "complemento");
    }
}

// Handles the error reply that is a single object instead of a list. A non-empty "error" is what
// marks it; without one no rejection is created, so it can be called on a good reply.
void erroGeral(TZUDaBoletoRetornoWS& r, const J& o)
{
    if (Texto(o, "error").isEmpty())
        return;
    TZUDaBoletoRejeicao& j = r.CriarRejeicaoLista();
    j.Codigo = Texto(o, "statusCode");
    j.Versao = Texto(o, "error");
    j.Mensagem = Texto(o, "message");
}

void situacao(TZUDaBoletoTituloRet& t, const J& o)
{
    // Keeps the bank's letter as well as its description, because both readers branch on the
    // letter afterwards.
    t.CodigoEstadoTituloCobranca = Texto(o, "situacao_banrisul");
    t.EstadoTituloCobranca = estado(t.CodigoEstadoTituloCobranca);
}

} // namespace

QString TRetornoEnvio_Banrisul::TrataNossoNumero(const QString& ANossoNumero)
{
    // Pads with zeros on the left to 10 characters: "12345678" becomes "0012345678". Longer text
    // is cut to its first 10 characters, and empty stays empty rather than becoming ten zeros.
    return ANossoNumero.isEmpty() ? QString() : ANossoNumero.rightJustified(10, QLatin1Char('0'), true);
}

// ---- writer ----

TBoletoW_Banrisul::TBoletoW_Banrisul(TBoletoWS& ABoletoWS) : TBoletoWSREST(ABoletoWS)
{
    FPAccept = QStringLiteral("application/json");
    // Homologation runs on the production host; the environment letter tells them apart.
    FOAuth->URL().URLProducao = FOAuth->URL().URLHomologacao = kProducao;
    // The token hosts are set here once, while DefinirURL sets the collection hosts with their own
    // base path.
    FOAuth->URL().URLSandBox = kDesenvolvimento;
    FOAuth->URL().SetPathURI(QStringLiteral("/auth/oauth/v2/token"));
    FOAuth->Payload = true;
}

QString TBoletoW_Banrisul::LetraAmbiente() const
{
    // Every environment other than production gives "T", homologation included, and this letter is
    // what separates it from production on the shared host.
    return FDFeSSL->Ambiente == TTipoAmbienteWS::tawsProducao ? QStringLiteral("P") : QStringLiteral("T");
}

QString TBoletoW_Banrisul::ChaveTitulo() const
{
    // The formatted nosso número reduced to its digits. It identifies the title in the addresses
    // and in the registration body; without a title it is empty.
    return FTitulo ? Digitos(Boleto().Banco().BancoClass().MontarCampoNossoNumero(*FTitulo)) : QString();
}

void TBoletoW_Banrisul::ObterTokenOAuth(QString& AToken)
{
    // Set again before each token request, so the base class finds it true even if it was changed
    // after construction.
    FOAuth->Payload = true;
    TBoletoWSREST::ObterTokenOAuth(AToken);
}

void TBoletoW_Banrisul::MontarParamsOAuth()
{
    ConfigurarCertificadoHTTP();
    // The token request's parameters are form-encoded, unlike the JSON bodies of the collection
    // calls.
    FParamsOAuth = FormularioCodificado({{QStringLiteral("grant_type"), QStringLiteral("client_credentials")},
                                         {QStringLiteral("scope"), QStringLiteral("boletos")}});
}

void TBoletoW_Banrisul::DefinirAutorizacao() { FPAuthorization = AutorizacaoBearer(); }

void TBoletoW_Banrisul::DefinirTipoConteudo() { FPContentType = QStringLiteral("application/json"); }

void TBoletoW_Banrisul::GerarHeader()
{
    DefinirTipoConteudo();
    // Clears what an earlier request left, so headers do not pile up when the object is used
    // again.
    ClearHeaderParams();
    AddHeaderParam(QStringLiteral("bergs-beneficiario"), Boleto().Cedente().Convenio.trimmed());
    // Changes and write-offs carry the environment letter in a header. A registration carries it
    // in its body instead, see CorpoInclusao.
    if (Operacao() == TOperacao::tpAltera || Operacao() == TOperacao::tpBaixa)
        AddHeaderParam(QStringLiteral("bergs-ambiente"), LetraAmbiente());
}

void TBoletoW_Banrisul::GerarDados()
{
    // Emptied first because the write-off and the queries set no body; otherwise they would send
    // the previous operation's.
    FPDadosMsg.clear();
    using O = TZUDaTipoOcorrencia;
    switch (Operacao()) {
    case TOperacao::tpInclui:
        FMetodoHTTP = TMetodoHTTP::htPOST;
        FPDadosMsg = CorpoInclusao();
        break;
    case TOperacao::tpAltera: {
        FMetodoHTTP = TMetodoHTTP::htPATCH;
        // Without a title the type falls back to a registration, which neither branch accepts, so
        // the call ends in the exception below and FTitulo is not dereferenced.
        const O tipo = FTitulo ? FTitulo->OcorrenciaOriginal.Tipo : O::toRemessaRegistrar;
        J o;
        // Only the changed field goes in the body. DefinirURL names the kind of change in
        // tipo_alteracao, so a new kind needs a branch here and its code there.
        if (tipo == O::toRemessaAlterarVencimento)
            o["titulo"]["data_vencimento"] = texto(iso(FTitulo->Vencimento()));
        else if (tipo == O::toRemessaAlterarValorAbatimento)
            o["titulo"]["instrucoes"]["abatimento"]["valor"] = texto(casas(FTitulo->ValorAbatimento, 2));
        else
            throw EZUDaBoletoWSException(
                ClassName()
                + QStringLiteral("Operação %1 nao Implementado para este Banco")
                      .arg(QStringLiteral(" RequisicaoAltera/Operação/tpAltera para ocorrência ")
                           + QString::number(static_cast<int>(tipo))));
        FPDadosMsg = Gravar(o);
        break;
    }
    case TOperacao::tpBaixa:
        // The write-off has no body: the address names the title and the action.
        FMetodoHTTP = TMetodoHTTP::htPOST;
        break;
    case TOperacao::tpConsulta:
    case TOperacao::tpConsultaDetalhe:
        FMetodoHTTP = TMetodoHTTP::htGET;
        break;
    default:
        throw EZUDaBoletoWSException(OperacaoNaoImplementada(ClassName(), Operacao()));
    }
}

void TBoletoW_Banrisul::DefinirURL()
{
    FPURL->URLProducao = FPURL->URLHomologacao = kProducao + QStringLiteral("/cobranca/v1");
    FPURL->URLSandBox = kDesenvolvimento + QStringLiteral("/cobranca/v1");
    const QString boleto = QStringLiteral("/boletos/") + ChaveTitulo();
    switch (Operacao()) {
    case TOperacao::tpInclui:
        FPURL->SetPathURI(QStringLiteral("/boletos"));
        break;
    case TOperacao::tpAltera:
        // Needs a title, since its occurrence is read here. A due date change is "06" and
        // everything else "04", which fits the abatement because GerarDados refuses other kinds.
        FPURL->SetPathURI(boleto, {{QStringLiteral("tipo_id"), QStringLiteral("NOSSO_NUMERO")},
                                   {QStringLiteral("tipo_alteracao"),
                                    FTitulo->OcorrenciaOriginal.Tipo == TZUDaTipoOcorrencia::toRemessaAlterarVencimento
                                        ? QStringLiteral("06")
                                        : QStringLiteral("04")}});
        break;
    case TOperacao::tpBaixa:
        FPURL->SetPathURI(boleto + QStringLiteral("/baixar"));
        break;
    case TOperacao::tpConsultaDetalhe:
        FPURL->SetPathURI(boleto);
        break;
    case TOperacao::tpConsulta: {
        const TZUDaBoletoWSFiltroConsulta& f = Boleto().Configuracoes().WebService.Filtro;
        // The list query must state a situation, so an unset indicator is refused before a request
        // is built.
        if (f.indicadorSituacao == TZUDaIndicadorSituacaoBoleto::isbNenhum)
            throw EZUDaBoletoWSException(ClassName()
                                         + QStringLiteral(" Obrigatório informar o indicadorSituacao diferente de isbNenhum. "));
        // Only isbBaixado asks for written-off titles; each other indicator that gets this far
        // asks for the open ones, "A".
        TBoletoWSPares q{
            {QStringLiteral("situacao_titulo"),
             f.indicadorSituacao == TZUDaIndicadorSituacaoBoleto::isbBaixado ? QStringLiteral("B") : QStringLiteral("A")}};
        if (f.codigoEstadoTituloCobranca > 0)
            q.append({QStringLiteral("situacao_pagamento"), QString::number(f.codigoEstadoTituloCobranca)});
        q.append({QStringLiteral("pagador.cpf_cnpj"), LetrasEDigitos(f.cnpjCpfPagador)});
        const std::pair<const char*, const TZUDaDataPeriodo*> periodos[] = {
            {"data_baixa", &f.dataMovimento}, {"data_vencimento", &f.dataVencimento}, {"data_registro", &f.dataRegistro}};
        // Each period adds its start and end, so data_baixa gives data_baixa_inicial and
        // data_baixa_final. The pairs are added even for unset dates, with an empty value.
        for (const auto& [nome, p] : periodos) {
            q.append({QString::fromLatin1(nome) + QStringLiteral("_inicial"), dmy(p->DataInicio)});
            q.append({QString::fromLatin1(nome) + QStringLiteral("_final"), dmy(p->DataFinal)});
        }
        // The page goes only from 1 up; an index below that leaves the parameter out.
        if (f.indiceContinuidade >= 1)
            q.append({QStringLiteral("paginacao.pagina_atual"), QString::number(static_cast<qint64>(f.indiceContinuidade))});
        FPURL->SetPathURI(QStringLiteral("/boletos"), q);
        break;
    }
    default:
        throw EZUDaBoletoWSException(OperacaoNaoImplementada(ClassName(), Operacao()));
    }
}

QString TBoletoW_Banrisul::CorpoInclusao() const
{
    if (!FTitulo)
        return {};
    TZUDaTitulo& t = *FTitulo;
    J titulo;
    // The number must be an integer that fits 64 bits, or the registration is refused. Empty
    // counts as 0, and so does "000".
    const QString nosso = t.GetNossoNumero().trimmed();
    bool inteiro = true;
    const qint64 numeroNosso = nosso.isEmpty() ? 0 : nosso.toLongLong(&inteiro);
    if (!inteiro)
        throw EZUDaBoletoWSException(QStringLiteral("'%1' não é um número inteiro válido").arg(nosso));
    // A zero number is left out of the body. Otherwise the key from ChaveTitulo is sent, not the
    // raw number checked above.
    if (numeroNosso > 0)
        titulo["nosso_numero"] = texto(ChaveTitulo());
    titulo["seu_numero"] = texto(t.NumeroDocumento);
    titulo["data_emissao"] = texto(iso(t.DataDocumento));
    titulo["data_vencimento"] = texto(iso(t.Vencimento()));
    titulo["valor_nominal"] = texto(casas(t.ValorDocumento(), 2));
    titulo["especie"] = texto(especie(t.EspecieDoc));
    titulo["id_titulo_empresa"] = texto(MaiusculasAZ(t.SeuNumero).trimmed().left(25));

    const TZUDaSacado& s = t.Sacado;
    const QString documento = LetrasEDigitos(s.CNPJCPF);
    J p;
    // The type follows from the length alone: 11 characters, a CPF, is a person "F", and any other
    // length, empty included, is a company "J".
    p["tipo_pessoa"] = documento.size() == 11 ? "F" : "J";
    p["cpf_cnpj"] = texto(documento);
    p["nome"] = texto(s.NomeSacado.trimmed().left(40));
    // The 35-character limit applies to street, comma and number joined together.
    p["endereco"] = texto(QString(s.Logradouro + QLatin1Char(',') + s.Numero).trimmed().left(35));
    p["cep"] = texto(Digitos(s.CEP));
    p["cidade"] = texto(s.Cidade.trimmed().left(15));
    p["uf"] = texto(s.UF);
    p["aceite"] = t.Aceite == TZUDaAceiteTitulo::atSim ? "A" : "N";
    titulo["pagador"] = p;

    J instrucoes;
    J juros;
    // Without interest only code 3 is sent, with no date, value or rate.
    if (t.ValorMoraJuros <= 0) {
        juros["codigo"] = 3;
    } else {
        // The code goes back to the title, as the bank was told it.
        if (t.CodigoMora.isEmpty())
            t.setCodigoMora(t.CodigoMoraJuros == TZUDaCodigoJuros::cjValorDia      ? QStringLiteral("1")
                            : t.CodigoMoraJuros == TZUDaCodigoJuros::cjTaxaMensal ? QStringLiteral("2")
                                                                                   : QStringLiteral("3"));
        // A CodigoMora already on the title wins over CodigoMoraJuros, and one that is not a
        // number falls back to 3.
        bool ok = false;
        int codigo = t.CodigoMora.toInt(&ok);
        if (!ok)
            codigo = 3;
        juros["codigo"] = codigo;
        juros["data"] = texto(iso(t.DataMoraJuros));
        // ValorMoraJuros is an amount or a rate depending on the code: 0.33 with code 1 goes as
        // valor "0.33", while 1 with code 2 goes as taxa "1.00".
        if (codigo == 1)
            juros["valor"] = texto(casas(t.ValorMoraJuros, 2));
        else if (codigo == 2)
            juros["taxa"] = texto(casas(t.ValorMoraJuros, 2));
    }
    instrucoes["juros"] = juros;
    if (t.DataMulta.isValid()) {
        // 0 is no fine, 1 a fixed amount and 2 a rate. PercentualMulta holds the figure in both
        // cases, and MultaValorFixo says which it is. With 0 the date is left out too.
        const int codigo = t.PercentualMulta <= 0 ? 0 : (t.MultaValorFixo ? 1 : 2);
        J multa;
        multa["codigo"] = codigo;
        if (codigo > 0)
            multa["data"] = texto(iso(t.DataMulta));
        // An amount takes two decimals and a rate one, so 2 is sent as valor "2.00" or as taxa
        // "2.0".
        if (codigo == 1)
            multa["valor"] = texto(casas(t.PercentualMulta, 2));
        else if (codigo == 2)
            multa["taxa"] = texto(casas(t.PercentualMulta, 1));
        instrucoes["multa"] = multa;
    }
    if (t.DataDesconto.isValid()) {
        using D = TZUDaTipoDesconto;
        J desconto;
        // The code is the enum's own numeric value, so reordering TZUDaTipoDesconto would change
        // what the bank receives.
        desconto["codigo"] = static_cast<int>(t.TipoDesconto);
        desconto["data"] = texto(iso(t.DataDesconto));
        // ValorDesconto is sent as an amount for these two types and as a rate for the next two.
        // Other types send only the code and the date.
        if (t.TipoDesconto == D::tdValorFixoAteDataInformada || t.TipoDesconto == D::tdValorAntecipacaoDiaCorrido)
            desconto["valor"] = texto(casas(t.ValorDesconto, 2));
        else if (t.TipoDesconto == D::tdPercentualAteDataInformada || t.TipoDesconto == D::tdPercentualSobreValorNominalDiaCorrido)
            desconto["taxa"] = texto(casas(t.ValorDesconto, 2));
        instrucoes["desconto"] = desconto;
    }
    // The protest block is always sent: code 1 with the number of days when the title has a
    // protest date, code 3 without a term when it has none.
    J protesto;
    if (t.DataProtesto().isValid()) {
        protesto["prazo"] = t.DiasDeProtesto();
        protesto["codigo"] = 1;
    } else {
        protesto["codigo"] = 3;
    }
    instrucoes["protesto"] = protesto;
    titulo["instrucoes"] = instrucoes;

    J parcial;
    if (t.TipoPagamento == TTipo_Pagamento::tpAceita_Valores_entre_Minimo_Maximo) {
        // A minimum amount decides the form of both limits. With 50 and 200 the type is 2 and the
        // limits go as valor_min "50.00" and valor_max "200.00"; without a minimum amount, the
        // percentages above zero go instead.
        const bool minimo = t.ValorMinPagamento > Decimal();
        parcial["autoriza"] = 2;
        parcial["codigo"] = 2;
        parcial["tipo"] = minimo && t.ValorMaxPagamento > Decimal() ? 2 : 1;
        parcial["quantidade"] = t.QtdePagamentoParcial;
        if (minimo)
            parcial["valor_min"] = texto(casas(t.ValorMinPagamento, 2));
        else if (t.PercentualMinPagamento > Decimal())
            parcial["percentual_min"] = texto(casas(t.PercentualMinPagamento, 2));
        if (minimo)
            parcial["valor_max"] = texto(casas(t.ValorMaxPagamento, 2));
        else if (t.PercentualMaxPagamento > Decimal())
            parcial["percentual_max"] = texto(casas(t.PercentualMaxPagamento, 2));
    } else {
        parcial["autoriza"] = 1;
        parcial["codigo"] = 3;
    }
    titulo["pag_parcial"] = parcial;
    // Asks for a boleto that can also be paid by PIX. The member is absent when the indicator is
    // off.
    if (Boleto().Cedente().CedenteWS.IndicadorPix)
        titulo["hibrido"]["autoriza"] = "S";

    J o;
    o["ambiente"] = texto(LetraAmbiente());
    o["titulo"] = titulo;
    return Gravar(o);
}

// ---- reader ----

bool TRetornoEnvio_Banrisul::LerRetorno(TZUDaBoletoRetornoWS& r)
{
    const TOperacao op = FZUDaBoleto.Configuracoes().WebService.Operacao;
    r.HTTPResultCode = HTTPResultCode;
    r.JSONEnvio = FEnvWS;
    r.Header.Operacao = op;
    // With no body there is nothing to parse, so the rejections come from the HTTP status alone.
    if (FRetWS.isEmpty()) {
        RejeicoesSemCorpo(r, HTTPResultCode, kVersao503, kOcorrencia503);
        return true;
    }
    const J o = Ler(FRetWS);
    r.JSON = Gravar(o);
    if (HTTPResultCode >= 400) {
        ocorrencias(r, Membro(o, "ocorrencias"));
        // The general error is read only when the list gave nothing, so one failure is not
        // recorded twice.
        if (r.ListaRejeicao().Count() == 0)
            erroGeral(r, o);
    }
    const bool inclui = op == TOperacao::tpInclui, baixa = op == TOperacao::tpBaixa, detalhe = op == TOperacao::tpConsultaDetalhe;
    // The reply to a change stops here with its status and JSON only; a rejected request leaves
    // the title's fields untouched.
    if (r.ListaRejeicao().Count() > 0 || !(inclui || baixa || detalhe))
        return true;
    try {
        const J& ti = Membro(o, "titulo");
        TZUDaBoletoTituloRet& t = r.DadosRet.TituloRet;
        TZUDaBoletoIDBoleto& id = r.DadosRet.IDBoleto;
        // The barcode, the typeable line and the nosso número are stored in both the title and the
        // boleto's id, so the two agree.
        t.CodBarras = id.CodBarras = Texto(ti, "codigo_barras");
        t.LinhaDig = id.LinhaDig = Texto(ti, "linha_digitavel");
        t.NossoNumero = id.NossoNum = TrataNossoNumero(Texto(ti, "nosso_numero"));
        if (!baixa)
            t.NossoNumeroCorrespondente = t.NossoNumero;
        t.Contrato = Texto(Membro(ti, "beneficiario"), "codigo");
        const J& hibrido = Membro(ti, "hibrido");
        // The PIX data is read for a registration and a detail query, and only if the reply has
        // the object.
        if (!baixa && hibrido.is_object()) {
            t.UrlPix = Texto(hibrido, "location");
            t.TxId = Texto(hibrido, "txid");
            t.EMV = Texto(hibrido, "copia_cola");
        }
        // Registration and write-off end here; the fields below are filled from the detail query
        // alone.
        if (!detalhe)
            return true;
        t.Carteira = Texto(ti, "carteira");
        t.NumeroDocumento = Texto(ti, "seu_numero");
        t.DataRegistro = lerData(ti, "data_emissao");
        t.Vencimento = lerData(ti, "data_vencimento");
        t.ValorDocumento = Dinheiro(ti, "valor_nominal");
        situacao(t, ti);
        // The payment figures are read only for a settled title, "L".
        if (t.CodigoEstadoTituloCobranca == QLatin1String("L")) {
            t.DataMovimento = t.DataDocumento = lerData(ti, "data_emissao");
            const J& ops = Membro(ti, "operacoes");
            t.DataCredito = lerData(ops, "data_credito");
            t.DataBaixa = lerData(ops, "data_pagamento");
            t.ValorAtual = Dinheiro(ops, "valor_pagamento");
            t.ValorPago = Dinheiro(ops, "valor_cobrado");
            t.ValorRecebido = Dinheiro(ops, "valor_creditado_debitado");
            t.ValorMoraJuros = Dinheiro(ops, "valor_juros_recebido");
            t.ValorDesconto = Dinheiro(ops, "valor_desconto_utilizado");
            // When the bank reports no discount, the shortfall counts as one: a title of 100.00
            // with 95.00 received gives 5.00. A discount the bank did report is kept.
            if (t.ValorDocumento > t.ValorRecebido && t.ValorDesconto <= Decimal())
                t.ValorDesconto = t.ValorDocumento - t.ValorRecebido;
        }
        const J& p = Membro(ti, "pagador");
        t.Sacado.CNPJCPF = Texto(p, "cpf_cnpj");
        t.Sacado.NomeSacado = Texto(p, "nome");
        t.Sacado.Logradouro = Texto(p, "endereco");
        t.Sacado.CEP = Texto(p, "cep");
        t.Sacado.Cidade = Texto(p, "cidade");
        t.Sacado.UF = Texto(p, "uf");
    } catch (const std::exception&) {
        // False means that reading the title threw; fields assigned before that keep their values.
        return false;
    }
    return true;
}

bool TRetornoEnvio_Banrisul::LerListaRetorno()
{
    TZUDaBoletoRetornoWS& primeiro = FZUDaBoleto.CriarRetornoWebNaLista();
    primeiro.HTTPResultCode = HTTPResultCode;
    primeiro.JSONEnvio = FEnvWS;
    // Copied before the loop, where it stands in for the number of an entry that has none.
    const QString nossoAtual = FZUDaTitulo ? FZUDaTitulo->NossoNumero : QString();
    if (FZUDaTitulo)
        primeiro.DadosRet.IDBoleto.NossoNum = nossoAtual;
    if (FRetWS.isEmpty()) {
        RejeicoesSemCorpo(primeiro, HTTPResultCode, kVersao503, kOcorrencia503);
        return true;
    }
    const J o = Ler(FRetWS);
    primeiro.JSON = Gravar(o);
    // Unlike LerRetorno, this looks for errors whatever the HTTP status, in both lists and in the
    // general form.
    ocorrencias(primeiro, Membro(o, "ocorrencias"));
    ocorrencias(primeiro, Membro(o, "erros"));
    erroGeral(primeiro, o);
    const J& boletos = Membro(o, "boletos");
    // One rejection is enough to skip the boletos, and a reply without the array leaves just the
    // first return.
    if (primeiro.ListaRejeicao().Count() > 0 || !boletos.is_array())
        return true;
    RetornosDaLista lista(FZUDaBoleto, primeiro);
    for (const J& e : boletos) {
        // Each entry asks for its own return, so the references below are valid for this entry
        // only.
        TZUDaBoletoRetornoWS& r = lista.Proximo();
        TZUDaBoletoTituloRet& t = r.DadosRet.TituloRet;
        TZUDaBoletoIDBoleto& id = r.DadosRet.IDBoleto;
        t.CodBarras = id.CodBarras = Texto(e, "codigo_barras");
        t.LinhaDig = id.LinhaDig = Texto(e, "linha_digitavel");
        QString nosso = Texto(e, "nosso_numero");
        if (nosso.isEmpty() && FZUDaTitulo)
            nosso = nossoAtual;
        // The number is kept here as the bank sent it; the 10-character form goes to
        // NossoNumeroCorrespondente. "12345678" is stored as such and as "0012345678".
        t.NossoNumero = id.NossoNum = nosso;
        t.NossoNumeroCorrespondente = TrataNossoNumero(nosso);
        t.SeuNumero = Texto(e, "seu_numero");
        t.Vencimento = lerData(e, "data_vencimento");
        t.ValorDocumento = Dinheiro(e, "valor_nominal");
        t.Carteira = Texto(e, "carteira");
        t.DataRegistro = lerData(e, "data_registro");
        situacao(t, e);
        const QString s = t.CodigoEstadoTituloCobranca;
        const J& op = Membro(e, "operacoes");
        if (s == QLatin1String("B") || s == QLatin1String("L") || s == QLatin1String("D")) {
            // A settled title takes its payment date, while "B" and "D" take the write-off date.
            t.DataMovimento = t.DataBaixa = lerData(op, s == QLatin1String("L") ? "data_pagamento" : "data_baixa");
            t.DataCredito = lerData(op, "data_credito");
            t.ValorPago = Dinheiro(op, "valor_pagamento");
            if (t.ValorPago <= Decimal())
                t.ValorPago = t.ValorDocumento;
            if (s != QLatin1String("D")) {
                // The difference between face value and payment becomes a discount or interest: of
                // 100.00, a payment of 95.00 gives a discount of 5.00 and one of 103.00 gives
                // interest of 3.00. A figure already above zero is kept, and returned titles, "D",
                // are left out.
                if (t.ValorDocumento > t.ValorPago && t.ValorDesconto <= Decimal())
                    t.ValorDesconto = t.ValorDocumento - t.ValorPago;
                if (t.ValorPago > t.ValorDocumento && t.ValorMoraJuros <= Decimal())
                    t.ValorMoraJuros = t.ValorPago - t.ValorDocumento;
            }
        } else if (s == QLatin1String("R") || s == QLatin1String("T") || s == QLatin1String("P")) {
            // For these states the movement date is the day the reply is read, so reading the same
            // reply on another day gives another date.
            t.DataMovimento = QDate::currentDate();
        }
        const J& p = Membro(e, "pagador");
        t.Sacado.CNPJCPF = Texto(p, "cpf_cnpj");
        t.Sacado.NomeSacado = Texto(p, "nome");
    }
    return true;
}

} // namespace kiv::finance::boleto
